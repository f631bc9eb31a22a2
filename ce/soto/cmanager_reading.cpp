// CManager: the editing state and the reading buffers.
//
// The reading of a composition lives in the engine's buffers: per kana
// position a reading byte, an attribute byte, a source byte and the offset
// in the romaji of the unit that produced it (-1 inside a unit). The
// working pointers of the engine (pKanaString, ...) start at the editable
// part; the clauses before them are fixed but still shown. Every operation
// here keeps the reading within 200 bytes and its romaji within 300 bytes
// of the whole composition, and every copy within the buffer it writes.
#include <algorithm>
#include <cstring>

#include "ce/associate_data_mgr.h"
#include "ce/byway_candidate_mgr.h"
#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/cmnt_manager.h"
#include "ce/naka/recover.h"
#include "ce/naka/sep_addr.h"
#include "ce/soto/cmanager.h"

namespace {

// Limit for the romaji of the whole composition: it is compared with PreRomaLen plus CurRomaLen,
// so the fixed clauses use up part of it.
constexpr int kMaxRoma = CE_MAX_ROMA;

}  // namespace

// Gate for the code that reads or edits the reading. Only the allocation flag and two of the
// working pointers are tested; pKanaStopTbl, for one, is not, which is why GetKohoStringW checks
// it separately.
bool CManager::ReadingReady() const {
  const CConvertEngine* ce = m_pConvertEngine;
  return ce != nullptr && ce->BigBufAllocated && ce->pKanaString != nullptr &&
         ce->pRomaAdjust != nullptr;
}

// Steps left to the start of a romaji unit by skipping entries marked kRomaInUnit. With offsets
// {0, -1, 3}, position 2 gives 0, and so does position 1, which lies inside that unit;
// KanaStrDelete relies on this to widen a range to the left. A position of 0 or less comes back
// unchanged.
short CManager::OnShort(short pos) {
  if (pos <= 0 || !ReadingReady()) return pos;
  const short* adjust = m_pConvertEngine->pRomaAdjust;
  short p = static_cast<short>(pos - 1);
  while (p > 0 && adjust[p] == kRomaInUnit) --p;
  return p;
}

// Steps right to the start of the next unit, or to the end of the reading if there is none. With
// offsets {0, -1, 3} and a reading of 3, position 0 gives 2 and position 2 gives 3.
short CManager::OnLong(short pos) {
  if (!ReadingReady()) return pos;
  const short len = m_pConvertEngine->CurKanaLen;
  if (pos >= len) return len;
  const short* adjust = m_pConvertEngine->pRomaAdjust;
  short p = static_cast<short>(pos + 1);
  while (p < len && adjust[p] == kRomaInUnit) ++p;
  return p;
}

// The working pointers start behind the fixed clauses, so what those clauses hold is no longer
// available: with a limit of 200 and 30 fixed bytes, 170 remain. This holds only while PreKanaLen
// matches the offset of pKanaString.
short CManager::KanaRoom() const {
  return static_cast<short>(CE_MAX_KANA - m_pConvertEngine->PreKanaLen);
}

short CManager::RomaRoom() const {
  return static_cast<short>(kMaxRoma - m_pConvertEngine->PreRomaLen);
}

// Moves the three parallel byte arrays together. pRomaAdjust is not touched, so the caller must
// shift the offsets itself. A move that does not fit is dropped without a sign to the caller, so
// lengths have to be checked beforehand.
void CManager::KanaMov(short to, short from, short count) {
  if (!ReadingReady() || count <= 0 || to < 0 || from < 0) return;
  CConvertEngine* ce = m_pConvertEngine;
  // pKanaString and pKanaAttribute hold KanaRoom() bytes; pKanaReadSource
  // as many within its own array.
  const short room = KanaRoom();
  if (to + count > room || from + count > room) return;
  std::memmove(ce->pKanaString + to, ce->pKanaString + from, count);
  std::memmove(ce->pKanaAttribute + to, ce->pKanaAttribute + from, count);
  std::memmove(ce->pKanaReadSource + to, ce->pKanaReadSource + from, count);
}

// Same contract as KanaMov for the romaji bytes, but without the ReadingReady test: the engine and
// its buffers must already be known to exist.
void CManager::RomaMov(short to, short from, short count) {
  if (count <= 0 || to < 0 || from < 0) return;
  const short room = RomaRoom();
  if (to + count > room || from + count > room) return;
  std::memmove(m_pConvertEngine->pRomaString + to, m_pConvertEngine->pRomaString + from, count);
}

// Must run before CurKanaLen is raised, since it starts at the entry at the old length. That entry
// is the end mark, which holds the romaji length, and it has to move too.
void CManager::AdjustShiftRight(short from, short count, short romaCount) {
  // Entries from YomiLen down to `from` move right by count, each offset
  // that is not inside a unit growing by romaCount.
  CConvertEngine* ce = m_pConvertEngine;
  short* adjust = ce->pRomaAdjust;
  // Runs from the top down so that no entry is overwritten before it is read. Offsets {0, 2, 4}
  // with from 1, count 1 and romaCount 2 become {0, 2, 4, 6}; entry 1 is then stale and the caller
  // fills it.
  for (short i = ce->CurKanaLen; i >= from; --i) {
    const short v = adjust[i];
    adjust[i + count] = v == kRomaInUnit ? kRomaInUnit : static_cast<short>(v + romaCount);
  }
}

// Inserts at the cursor and moves the cursor behind the new text. The offsets in adjust count from
// the start of the inserted romaji, not of the composition. Returns 0 with the reading unchanged
// when either total would pass its limit; nothing is inserted in part.
int CManager::KanaStrInsert(short count, short romaCount, const unsigned char* kana,
                            const unsigned char* attr, const unsigned char* source,
                            const unsigned char* roma, const short* adjust) {
  if (!ReadingReady() || count < 0 || romaCount < 0) return 0;
  CConvertEngine* ce = m_pConvertEngine;
  if (m_yomiCsr > ce->CurKanaLen) m_yomiCsr = ce->CurKanaLen;
  if (m_yomiCsr < 0) m_yomiCsr = 0;
  if (ce->PreKanaLen + ce->CurKanaLen + count > CE_MAX_KANA ||
      ce->PreRomaLen + ce->CurRomaLen + romaCount > kMaxRoma) {
    return 0;
  }
  const short c = m_yomiCsr;
  // At the end of the reading this entry is the end mark and equals CurRomaLen, so appending and
  // inserting can use the same r.
  const short r = ce->pRomaAdjust[c];
  const bool inside = c < ce->CurKanaLen;
  if (inside) {
    // Both moves use the old lengths, so they have to come before the copies below and before the
    // lengths are raised.
    KanaMov(static_cast<short>(c + count), c, static_cast<short>(ce->CurKanaLen - c));
    RomaMov(static_cast<short>(r + romaCount), r, static_cast<short>(ce->CurRomaLen - r));
  }
  std::memcpy(ce->pKanaString + c, kana, count);
  std::memcpy(ce->pKanaAttribute + c, attr, count);
  std::memcpy(ce->pKanaReadSource + c, source, count);
  std::memcpy(ce->pRomaString + r, roma, romaCount);
  ce->CurRomaLen = static_cast<short>(ce->CurRomaLen + romaCount);
  if (inside) AdjustShiftRight(c, count, romaCount);
  for (short j = 0; j < count; ++j) {
    // An incoming map may mark a position inside a unit either with kMapInUnit or with a negative
    // value; both are stored as kRomaInUnit.
    const bool inUnit = adjust[j] == cmanager::kMapInUnit || adjust[j] < 0;
    ce->pRomaAdjust[c + j] = inUnit ? kRomaInUnit : static_cast<short>(r + adjust[j]);
  }
  // When appending, AdjustShiftRight has not run, so the new end mark is written here from the
  // romaji length already raised above.
  if (!inside) ce->pRomaAdjust[c + count] = ce->CurRomaLen;
  ce->CurKanaLen = static_cast<short>(ce->CurKanaLen + count);
  m_yomiCsr = static_cast<short>(m_yomiCsr + count);
  return 1;
}

// Deletes the positions from `from` up to but not including `to`, after clipping them to the
// reading. Returns 0 if nothing is left to delete. More than asked may go, because a partly
// covered romaji unit is removed whole.
int CManager::KanaStrDelete(short from, short to) {
  if (!ReadingReady()) return 0;
  CConvertEngine* ce = m_pConvertEngine;
  const short len = ce->CurKanaLen;
  if (to > len) to = len;
  if (from < 0) from = 0;
  if (to <= from) return 0;  // nothing asked to be deleted
  short* adjust = ce->pRomaAdjust;
  // A range boundary inside a romaji unit widens to the whole unit.
  if (from < len && adjust[from] == kRomaInUnit) from = OnShort(from);
  if (to < len && adjust[to] == kRomaInUnit) to = OnLong(to);
  if (from == to) return 0;
  const short n = static_cast<short>(to - from);
  if (to == len) {
    // Cutting the tail needs no bytes moved: the offset at `from` already equals the romaji that
    // stays, and the entry becomes the new end mark.
    ce->CurKanaLen = from;
    ce->CurRomaLen = adjust[from];
  } else {
    // Offsets {0, -1, 3, 5} with positions 1 to 2 asked for: the range widens to 0 to 2, f is 0
    // and g is 3. Two kana and three romaji bytes go, the offsets become {0, 2}, and the lengths
    // are 1 and 2.
    const short f = adjust[from], g = adjust[to];
    KanaMov(from, to, static_cast<short>(len - to));
    RomaMov(f, g, static_cast<short>(ce->CurRomaLen - g));
    // Goes up to and including len so that the end mark is rebased as well; CurRomaLen is read
    // from it afterwards.
    for (short i = to; i <= len; ++i) {
      const short v = adjust[i];
      adjust[i - n] = v == kRomaInUnit ? kRomaInUnit : static_cast<short>(v - (g - f));
    }
    ce->CurKanaLen = static_cast<short>(len - n);
    ce->CurRomaLen = adjust[ce->CurKanaLen];
  }
  // A cursor behind the range moves back with the text; one inside it
  // lands where the range was.
  if (m_yomiCsr >= to) {
    // Compared with the widened range, not the one asked for. With 2 to 5 removed, a cursor at 7
    // goes to 4, one at 3 goes to 2, and one at 1 stays.
    m_yomiCsr = static_cast<short>(m_yomiCsr - n);
  } else if (m_yomiCsr > from) {
    m_yomiCsr = from;
  }
  if (m_yomiCsr > ce->CurKanaLen) m_yomiCsr = ce->CurKanaLen;
  return 1;
}

void CManager::IbufMov(short to, short from, short count) {
  if (count <= 0 || to < 0 || from < 0) return;
  if (to + count > cmanager::kIbufSize || from + count > cmanager::kIbufSize) return;
  std::memmove(m_ibuf + to, m_ibuf + from, count);
  std::memmove(m_ibufAttr + to, m_ibufAttr + from, count);
  std::memmove(m_ibufSrc + to, m_ibufSrc + from, count);
}

void CManager::YomiPut2() {
  if (m_pendingRoma == 0) return;
  RkbufIns(m_pendingRoma);
  // Whatever is still waiting is finished off (a final n, for example).
  if (m_pendingRoma != 0) RkbufIns(static_cast<short>(m_pendingRoma | kRkFlush));
}

// Puts the characters still waiting into the reading unconverted, each one stored both as a
// reading byte and as its own romaji byte. If the reading is not ready or they do not fit, they
// are all discarded. Either way nothing is waiting afterwards.
void CManager::YomiAmri() {
  const short n = m_pendingRoma;
  if (n == 0 || !ReadingReady()) {
    m_ibufPos = 0;
    if (n != 0) m_pendingRoma = 0;
    return;
  }
  CConvertEngine* ce = m_pConvertEngine;
  if (m_yomiCsr > ce->CurKanaLen) m_yomiCsr = ce->CurKanaLen;
  if (ce->PreKanaLen + ce->CurKanaLen + n > CE_MAX_KANA ||
      ce->PreRomaLen + ce->CurRomaLen + n > kMaxRoma) {
    m_pendingRoma = 0;
    m_ibufPos = 0;
    return;
  }
  // One kana position and one romaji byte per waiting character.
  const short c = m_yomiCsr;
  const short r = ce->pRomaAdjust[c];
  RomaMov(static_cast<short>(r + n), r, static_cast<short>(ce->CurRomaLen - r));
  std::memcpy(ce->pRomaString + r, m_ibuf, n);
  ce->CurRomaLen = static_cast<short>(ce->CurRomaLen + n);
  KanaMov(static_cast<short>(c + n), c, static_cast<short>(ce->CurKanaLen - c));
  // Also serves the append case, where only the end mark moves. Offsets {0, 2, 4} with the cursor
  // at 2 and two characters waiting: the end mark goes to entry 4 as 6, and the loop below sets
  // entries 2 and 3 to 4 and 5.
  AdjustShiftRight(c, n, n);
  std::memcpy(ce->pKanaString + c, m_ibuf, n);
  std::memcpy(ce->pKanaAttribute + c, m_ibufAttr, n);
  std::memcpy(ce->pKanaReadSource + c, m_ibufSrc, n);
  for (short j = 0; j < n; ++j) ce->pRomaAdjust[c + j] = static_cast<short>(r + j);
  ce->CurKanaLen = static_cast<short>(ce->CurKanaLen + n);
  m_yomiCsr = static_cast<short>(m_yomiCsr + n);
  m_pendingRoma = 0;
  m_ibufPos = 0;
}

// Conversion comes first, and only what it leaves waiting goes in raw through YomiAmri, so
// m_pendingRoma is 0 on return.
void CManager::YomiPut() {
  if (m_pendingRoma == 0) return;
  YomiPut2();
  YomiAmri();
}

// Empties the waiting input into the reading, but leaves the cursor where the insertion point was
// instead of behind the inserted text.
void CManager::AmriPut() {
  if (m_pendingRoma == 0) {
    m_ibufPos = 0;
    ClampCursor();
    return;
  }
  if (m_ibufAttr[0] & 0x04) {
    // Romaji shown as typed: what lies before the insertion point goes in
    // first, then the rest, and the cursor stays between the two.
    const short n = m_pendingRoma, pos = std::min<short>(m_ibufPos, n);
    m_pendingRoma = pos;
    YomiPut2();
    YomiAmri();
    // YomiAmri reads the waiting characters from the start of m_ibuf, so the second part has to
    // move to the front first. With 5 waiting and the insertion point at 2, the first 2 go in,
    // then the other 3 move down.
    std::memmove(m_ibuf, m_ibuf + pos, n - pos);
    m_pendingRoma = static_cast<short>(n - pos);
    m_ibufPos = 0;
    // Saved between the two parts: YomiPut moves the cursor behind the second part, and restoring
    // it leaves that part to the right.
    const short csr = m_yomiCsr;
    YomiPut();
    m_yomiCsr = csr;
  } else {
    // Both are saved first, because YomiPut moves the cursor and sets m_ibufPos back to 0.
    // ClampCursor below holds the sum within the reading.
    const short csr = m_yomiCsr, pos = m_ibufPos;
    YomiPut();
    m_yomiCsr = static_cast<short>(csr + pos);
  }
  ClampCursor();
}

void CManager::ClampCursor() {
  if (m_pConvertEngine == nullptr) return;
  if (m_yomiCsr > m_pConvertEngine->CurKanaLen) m_yomiCsr = m_pConvertEngine->CurKanaLen;
  if (m_yomiCsr < 0) m_yomiCsr = 0;
}

// Inserts text at m_dspBase and pushes the tail to the right. m_dspBase itself does not move, so
// another call with the same base puts its text in front of this one.
void CManager::SetDspBuf(short fixed, short length, short tailLength, const WCHAR* text) {
  // Offsets are in bytes of DspBuf; the text and its tail stay within the
  // 200 bytes of the display.
  unsigned char* buf = reinterpret_cast<unsigned char*>(m_dspBuf);
  if (m_dspBase < 0 || m_dspBase > kDspBytes) return;
  // The text has priority over the tail. With 200 bytes, base 190, length 8 and tail 6, the text
  // keeps its 8 bytes and the tail is cut to the 2 that still fit.
  length = std::max<short>(0, std::min<short>(length, static_cast<short>(kDspBytes - m_dspBase)));
  tailLength = std::max<short>(
      0, std::min<short>(tailLength, static_cast<short>(kDspBytes - m_dspBase - length)));
  tailLength = std::min<short>(tailLength, static_cast<short>(kDspBytes - m_dspBase));
  const short newIns = static_cast<short>(m_dspBase + length);
  // The tail must move before the text is copied, as the copy overwrites the place where it lay.
  std::memmove(buf + newIns, buf + m_dspBase, tailLength);
  std::memmove(m_dspBufAttr + newIns, m_dspBufAttr + m_dspBase, tailLength);
  if (length > 0) std::memcpy(buf + m_dspBase, text, length);
  const BYTE attribute = static_cast<BYTE>(fixed ? kKoteiCol : kInputHenCol);
  std::memset(m_dspBufAttr + m_dspBase, attribute, length);
  m_dspIns = static_cast<short>(m_dspIns + length);
  m_dspBufLen = static_cast<short>(std::min<int>(m_dspBufLen + length, kDspBytes));
}

// Moves the working pointers back to the start of their arrays, which is right only when no
// clauses are fixed in front; ClearEditVals zeroes the Pre lengths before calling it. The zero in
// RomaAdjust[0] is the end mark of an empty reading, so the next insertion starts at romaji offset
// 0.
void CManager::BufPtrReset() {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr || !ce->BigBufAllocated) return;
  ce->pKanaString = ce->KanaString;
  ce->pKanaAttribute = ce->KanaAttribute;
  ce->pKanaReadSource = ce->KanaReadSource;
  ce->pRomaString = ce->RomaString;
  ce->pRomaAdjust = ce->RomaAdjust;
  ce->pMentionString = ce->MentionString;
  ce->pKanaStopTbl = ce->KanaStopTbl;
  ce->pMentionStopTbl = ce->MentionStopTbl;
  ce->pWordInfo = ce->WordInfo;
  ce->RomaAdjust[0] = 0;
  ce->KanaStopTbl[0] = 0;
  ce->MentionStopTbl[0] = 0;
  m_dspBuf[0] = 0;
}

// `first` counts from the focused clause, and everything from there to the end of the tables is
// cleared. With two clauses before the focus, -1 starts at clause 1, and -5 is held at 0. If one
// of the tables is missing, none is changed.
void CManager::ClearGakuTbl(short first) {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr || ce->bunGakuTbl == nullptr || ce->bunGakuTblDic == nullptr ||
      ce->Yl1stKohoTbl == nullptr || ce->PastYlmaxDicKohoTbl == nullptr ||
      ce->PastYlmaxAllKohoTbl == nullptr) {
    return;
  }
  for (int i = std::max(0, ce->PreBunsetuNum + first); i < CE_MAX_BUNSETU; ++i) {
    ce->bunGakuTbl[i] = 0;
    ce->bunGakuTblDic[i] = static_cast<unsigned char>(ce->SysDicFileNo);
    ce->Yl1stKohoTbl[i] = 0;
    ce->PastYlmaxDicKohoTbl[i] = 0;
    ce->PastYlmaxAllKohoTbl[i] = 0;
  }
}

// Resets the composition while tolerating a missing engine or helper object. It does not set
// m_editState; that is left to the caller.
void CManager::ClearEditVals() {
  CConvertEngine* ce = m_pConvertEngine;
  CRecover* recover = m_pAnalysis != nullptr ? m_pAnalysis->m_pRecover : nullptr;
  if (recover != nullptr) recover->RecInit();
  // The composition in the engine: no clauses, no reading, nothing fixed
  // in front, no candidates.
  if (ce != nullptr) {
    // The reference worker reads the candidates: its run stops before
    // they go.
    ResetDrmSearchInfo();
    ce->Knblst = ce->Knyest = 0;
    ce->CurMentionLen = ce->CurBunsetuNum = 0;
    ce->CurKanaLen = ce->CurRomaLen = 0;
    ce->PreKanaLen = ce->PreMentionLen = ce->PreBunsetuNum = ce->PreRomaLen = 0;
    ce->InitKoho();
  }
  m_kakariReq = 0;
  m_kohoPageEnd = m_kohoPageTop = m_kohoCurrent = m_kohoCount = 0;
  m_svfkactr = m_svfkactrRm = 0;
  m_svMaxJiritsuLen = m_svMaxJiritsuLenPrev = m_svJiritsuLen = m_svJiritsuLenPrev = 0;
  m_gakuKind = 0;
  m_ibufPos = m_yomiCsr = m_pendingRoma = 0;
  BufPtrReset();
  m_fukuFlg = m_fukuKind = 0;
  m_henYomiLen = 0;
  m_undoBubun = 0;
  // PreBunsetuNum is already 0 here, so this clears the tables from their first entry. Called
  // earlier, it would leave the entries of the fixed clauses.
  ClearGakuTbl(0);
  if (ce != nullptr) {
    if (ce->CatStatetbl != nullptr) ce->CatStatetbl[0] = 0;
    ce->PreKariFlg = 0;
  }
  ClearRomanShiftMode();
  if (ce != nullptr && m_henOverride) {
    // A conversion mode set for one composition goes back.
    ce->HenMode = m_savedHenMode;
    // Clearing the flag makes the restore happen once; a later reset then leaves HenMode alone.
    m_henOverride = 0;
    modmsg();
  }
  ClearAutoAbbrevString();
  if (m_pCmntManager != nullptr) m_pCmntManager->initYoureiCmnt();
  m_spellDecoration = 0;
  if (m_pAnalysis != nullptr) m_pAnalysis->NakaDeleteMemory();
  if (ce != nullptr) ce->WideTblTopNo = 0;
  if (m_pAnalysis != nullptr && m_pAnalysis->m_pAddrMgr != nullptr) {
    m_pAnalysis->m_pAddrMgr->initializeClauseCache(0);
  }
  if (m_pAssociateDataMgr != nullptr) m_pAssociateDataMgr->Clear();
  if (m_assocShown) {
    m_assocShown = 0;
    m_assocAvailable = 0;
    clearKohoGroupList();
  }
  m_kohoGroupPrev = 0;
  m_kohoGroupNext = -1;
  m_dicNameFlg = 0;
  m_dicAddrFlg = 0;
  m_abbrevExpandFlg = 0;
  m_abbrevFirstTangoNo = 0;
  m_kohoCsrInit = 0;
  m_aaExpandPos = 0;
  m_dicClosed = 0;
}

// While m_prfCorrectFlg is set the buffer is kept, even through VlInit. Otherwise it is freed and
// the pointer nulled, so repeated calls do no harm.
void CManager::FreeCorrectStrBuf() {
  if (m_prfCorrectFlg) return;
  delete[] m_pCorrectStrBuf;
  m_pCorrectStrBuf = nullptr;
}

// Has to bear being run twice in a row: on an empty composition TbrSet reaches it through VlInit
// and then calls it again.
void CManager::EndSideModesOfReset() {
  m_kohoSortKind = 0;
  m_kohoSorted = 0;
  ClearKohoSortOrg();
  if (m_pAnalysis != nullptr) m_pAnalysis->EndYokunitaDouongoKohoMode();
  m_reCnvFlg = 0;
  m_reCnvHitLen = 0;
  m_reCnvBusy = 0;
  DeInitDecHisReplica();
}

// Full reset, on top of ClearEditVals. m_editState is not changed here, so a caller has to set it,
// as TbrSet does, or work it out from the emptied lengths, as StateAfterRemoval does.
void CManager::VlInit() {
  ClearEditVals();
  EndSideModesOfReset();
  m_busyuNo = 0;
  m_busyuSubNo = 0;
  m_busyuWndKey = 0;
  delete[] m_pBusyuData;
  m_pBusyuData = nullptr;
  FreeCorrectStrBuf();
  if (m_pBywayCandidateMgr != nullptr) m_pBywayCandidateMgr->Reset();
  m_canclKugiriFlg = 0;
  m_kanaAtohenActive = 0;
  m_gakuTblKeep = 0;
}

void CManager::TbrSet() {
  const CConvertEngine* ce = m_pConvertEngine;
  // Waiting romaji counts as content: with an empty reading but characters still pending, nothing
  // is reset and the edit state stays.
  if ((ce == nullptr || ce->CurKanaLen == 0) && m_pendingRoma == 0) {
    VlInit();
    m_editState = kEditEmpty;
  }
  m_resultKind = 5;
  EndSideModesOfReset();
}

void CManager::SetKnblst(short pos) {
  if (m_pConvertEngine != nullptr) m_pConvertEngine->Knblst = pos;
}
short CManager::GetKnblst() { return m_pConvertEngine != nullptr ? m_pConvertEngine->Knblst : 0; }
void CManager::SetKnyest(short pos) {
  if (m_pConvertEngine != nullptr) m_pConvertEngine->Knyest = pos;
}
short CManager::GetKnyest() { return m_pConvertEngine != nullptr ? m_pConvertEngine->Knyest : 0; }

short CManager::Hpcal(short index) {
  // -1 for an index outside the table: no offset into the text buffer.
  const CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr || ce->KohoTable == nullptr || index < 0 || index >= ce->KohoCount) return -1;
  return static_cast<short>(ce->KohoTable[index].HyokiPos);
}

// Copies the notation of a candidate and, if asked, the end of the clause's reading behind it.
// `out` must hold 101 units, the terminator included. Returns the units written without the
// terminator, or 0 with an empty string for an index outside either count.
short CManager::GetKohoStringW(short withTail, short index, WCHAR* out) {
  constexpr int kMaxUnits = 100;
  out[0] = 0;
  const CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr || ce->KohoTable == nullptr || ce->KohoBuf == nullptr || index < 0 ||
      index >= m_kohoCount || index >= ce->KohoCount) {
    return 0;
  }
  const HTBL& row = ce->KohoTable[index];
  // The notation lies in the text buffer; it is read no further than the
  // buffer's end.
  int units = std::min(row.WordHyoLen / 2, kMaxUnits);
  const int end = row.HyokiPos + 2 * units;
  // With a buffer of 100 bytes, a notation of 8 bytes at position 96 would end at 104, so only 2
  // of its 4 units are read.
  if (end > ce->KohoBufMax) units = std::max(0, (ce->KohoBufMax - row.HyokiPos) / 2);
  std::memcpy(out, ce->KohoBuf + row.HyokiPos, units * sizeof(WCHAR));
  const int tail = row.FuzoYomiLen;
  if (withTail && tail != 0 && ReadingReady() && ce->pKanaStopTbl != nullptr) {
    // The tail is taken from the end of the first clause, or of the whole reading when there are
    // no clauses. With the end at 5 and a tail of 2, the bytes at 3 and 4 are converted; units
    // beyond the 100 are cut off.
    const int clauseEnd = ce->CurBunsetuNum > 0 ? ce->pKanaStopTbl[1] : ce->CurKanaLen;
    const int from = std::max(0, clauseEnd - tail);
    WCHAR kana[2 * CE_MAX_KANA + 1];
    const int n = ce->hkcvt_w(1, ce->pKanaString + from, clauseEnd - from, kana);
    const int room = kMaxUnits - units;
    const int take = std::min(n, room);
    std::memcpy(out + units, kana, take * sizeof(WCHAR));
    units += take;
  }
  out[units] = 0;
  return static_cast<short>(units);
}

// A clause counts as affected by its own state or by that of a direct neighbour: the one before
// reaches it through bits 1 or 2 of its CatPostbl entry, the one after through bits 4 or 8. The
// index counts from the first clause of the composition, fixed ones included.
int CManager::IsCatEffectBunsetu(short n) {
  const CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr || ce->CatStatetbl == nullptr || ce->CatPostbl == nullptr || n < 0) return 0;
  const int all = ce->PreBunsetuNum + ce->CurBunsetuNum;
  if (n >= all) return 0;
  if (ce->CatStatetbl[n]) return 1;
  if (n > 0 && ce->CatStatetbl[n - 1] && (ce->CatPostbl[n - 1] & (1 | 2))) return 1;
  if (n + 1 < all && ce->CatStatetbl[n + 1] && (ce->CatPostbl[n + 1] & (4 | 8))) return 1;
  return 0;
}

void CManager::SetSorenariKanaInfo(short count, const unsigned char* src, unsigned char* kana,
                                   unsigned char* attr, unsigned char* source) {
  const CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr) return;
  const bool learnedFull = ((ce->ZnhnLrnData >> 8) & 0x02) != 0;
  // Bit 0x200 is enough by itself; bit 0x400 counts only together with the learned bit. Without
  // ZnhnUnityType neither has an effect.
  const bool alphaFull = ce->ZnhnUnityType != 0 && ((ce->ZnhnHykType & 0x200) != 0 ||
                                                     ((ce->ZnhnHykType & 0x400) != 0 && learnedFull));
  for (short i = 0; i < count; ++i) {
    kana[i] = src[i];
    BYTE a = ce->InputAttr;
    if (CConvertEngine::GetYomiCharKindA(src[i]) & (0x02 | 0x08)) {
      // Bit 0x08 is added only while m_reCnvBusy is set and alphaFull is false. An InputAttr of
      // 0x04 thus gives 0x2C in that case and 0x24 otherwise.
      a = static_cast<BYTE>(a | ((m_reCnvBusy == 0 || alphaFull) ? 0x20 : 0x28));
    }
    attr[i] = a;
    source[i] = 0xE0;
  }
}

void CManager::ClearWordInfoCmntLen(short from, short to) {
  if (m_pCmntManager == nullptr) return;
  for (short n = from; n < to; ++n) {
    m_pCmntManager->clearWordCmntStr(n);
    m_pCmntManager->clearKouseiCmntStr(n);
  }
}

short CManager::GetWordInfoCmntLen(short from, short to) {
  if (m_pCmntManager == nullptr) return 0;
  int sum = 0;
  for (short n = from; n < to; ++n) {
    sum += CommentDisplayWidth(m_pCmntManager->getCmntStrLen(n));
  }
  return static_cast<short>(sum);
}

// Returns 0 if nothing had to change, 1 if dropping the conversion was enough, and 2 if the
// reading was cut as well. A result of 0 from InHychk_w is taken as fitting, any other as the
// position to cut at.
short CManager::RevertOverCheck(short kind) {
  if (!ReadingReady()) return 0;
  CConvertEngine* ce = m_pConvertEngine;
  // Comment widths are doubled to match the byte count of the notation: 180 bytes and a width of 5
  // make 190, which leaves 10 of a limit of 200.
  int used = ce->PreMentionLen + 2 * GetWordInfoCmntLen(0, ce->PreBunsetuNum);
  auto cutTo = [&](short cut) {
    ce->CurKanaLen = cut;
    m_yomiCsr = cut;
    ce->CurRomaLen = ce->pRomaAdjust[cut];
  };
  if (kind == 1) {
    // The room is held at 0 because a negative value would turn into a huge unsigned one, -2 into
    // 65534, and everything would seem to fit.
    const short cut = InHychk_w(0, ce->CurKanaLen, static_cast<unsigned short>(
                                                       std::max(0, m_inpMaxLen - used)));
    if (cut == 0) return 0;
    cutTo(cut);
    return 2;
  }
  if (kind != 8) return 0;
  used += ce->CurMentionLen;
  const short over = used >= m_inpMaxLen
                         ? 1
                         : InHychk_w(0, m_henYomiLen, static_cast<unsigned short>(m_inpMaxLen - used));
  if (over == 0) return 0;
  // The conversion is dropped and the reading measured again alone.
  used -= ce->CurMentionLen;
  ce->CurBunsetuNum = 0;
  ce->CurMentionLen = 0;
  m_henYomiLen = ce->CurKanaLen;
  ce->CurRomaLen = ce->pRomaAdjust[ce->CurKanaLen];
  const short cut = InHychk_w(0, m_henYomiLen,
                              static_cast<unsigned short>(std::max(0, m_inpMaxLen - used)));
  if (cut == 0) return 1;
  m_henYomiLen = cut;
  cutTo(cut);
  return 2;
}

// Distance from start to end, never negative; -1 in either one means there is no value and gives
// 0. A start of 0x0FFE is read as -2, so with an end of 3 the result is 5.
short CManager::SetSvfkactr_rm(short start, short end) {
  if (start == -1 || end == -1) return 0;
  // A value with bits 0x0F00 all set is a negative offset whose flag bits
  // were cleared.
  auto value = [](short v) {
    return (v & 0x0F00) == 0x0F00 ? static_cast<short>(v | static_cast<short>(0xF000)) : v;
  };
  const int d = value(end) - value(start);
  return static_cast<short>(d > 0 ? d : 0);
}

// Returns 1 if the lengths differ from the saved ones. A saved kana length of 0 means there is
// nothing to compare, and a saved romaji length of 0 or less leaves the romaji out.
int CManager::ChkSvfkactr(short kanaLen, short romaLen) {
  if (m_svfkactr == 0) return 0;
  if (m_svfkactr != kanaLen) return 1;
  return m_svfkactrRm > 0 && m_svfkactrRm != romaLen ? 1 : 0;
}

// Derives the limits from one character count. With m_inputMax 40 and no cap from mode 2,
// m_inpMaxDsp is 78 and m_inpMaxLen is 80, or 81 with option bit 0x02. They must be worked out
// again when HenMode, InputAttr or the option changes.
void CManager::SetInpMax() {
  const CConvertEngine* ce = m_pConvertEngine;
  const BYTE inputAttr = ce != nullptr ? ce->InputAttr : 0;
  m_inpMax = m_inputMax != 0 ? m_inputMax : kInputMaxHigh;
  if (ce != nullptr && ce->HenMode == 2 && m_inpMax > kInpMaxAuto && (inputAttr & 0x04) == 0) {
    m_inpMax = kInpMaxAuto;
  }
  m_inpMaxDsp = static_cast<short>(2 * (m_inpMax - 1));
  m_inpMaxIbuf = (inputAttr & 0x04) ? m_inpMax : kInpMaxIbufDefault;
  m_inpMaxLen = static_cast<short>(2 * m_inpMax + ((m_optWord & 0x02) ? 1 : 0));
}

void CManager::KeyConve() {
  m_kanjiInputOn = m_kanjiInputMode == 1 ? 1 : 0;
  if (m_fno == -1) {
    // Bit 0x200 has to be read before the mask removes it: 0x0241 gives m_shiftMoji 1 and key code
    // 0x41. With any other m_fno the key code stays as it is.
    m_shiftMoji = (m_keyCode & 0x200) ? 1 : 0;
    m_keyCode = static_cast<WORD>(m_keyCode & 0xFF);
  } else {
    m_shiftMoji = 0;
  }
}
