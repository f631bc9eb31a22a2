// CManager: reading a reading again another way, without retyping. Every
// reading byte remembers how it was typed: with which key and shift state
// on a kana keyboard, or from which romaji letters. Kana typed on kana keys
// become the letters on the same keys and back; kana typed as romaji become
// their romaji letters, and letters typed as letters become kana by the
// romaji rules. The re-read part replaces the old one and converts again.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/soto/cmanager.h"
#include "ce/soto/session_data_block.h"

namespace {

constexpr short kKanaToLetter = 1, kLetterToKana = 0, kEachOther = 2;
constexpr short kRedoReading = 0x2000;  // the decision history's reading of a clause
constexpr DWORD kPlainClause = 0x84000000;
constexpr int kReadingRoom = 200;    // reading bytes of a composition
constexpr int kWork = 301;           // re-read characters (letters can outgrow the reading)
constexpr int kKeyRows = SESSION_KEYTOP_COMMON + SESSION_KEYTOP_BOARD;
constexpr unsigned char kTableEnd = 0xFF;
constexpr unsigned char kYenKana = 0xDB;  // the kana whose key also carries a backslash

// Source bits of a reading byte.
constexpr unsigned char kSrcShift1 = 0x01, kSrcShift2 = 0x02, kSrcBackslash = 0x08,
                        kSrcLetterTyped = 0x10, kSrcNeverRoma = 0x20, kSrcNotKey = 0x40;
// Attribute bits.
constexpr unsigned char kAttrKana = 0x01, kAttrAlnum = 0x04, kAttrHalf = 0x08,
                        kAttrLetterTyped = 0x20, kAttrDigit = 0x80;

bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

// ---- Function-number commands ----------------------------------------------------------------

void CManager::CnvReadKtoA() { CnvReadAxK(kKanaToLetter); }
void CManager::CnvReadAtoK() { CnvReadAxK(kLetterToKana); }
void CManager::CnvReadAorK() { CnvReadAxK(kEachOther); }

unsigned char CManager::getFormerKana(unsigned char byte) {
  const CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr || ce->FormerKanaMode != 1) return byte;
  for (int i = 0; i < 5; ++i) {
    if (ce->FormerKanaKeys[i] == byte) return static_cast<unsigned char>(0xE0 + i);
  }
  return byte;
}

// ---- The part to re-read -----------------------------------------------------------------------

void CManager::ChangeReadPreProc(short* len, short* cursor) {
  CConvertEngine* ce = m_pConvertEngine;
  if (m_editState == kEditReading) {
    AmriPut();
    *len = ce->CurKanaLen;
  } else if (m_editState == kEditKugiri) {
    *len = m_yomiCsr;
  } else {
    YomiPut();
    m_yomiCsr = ce->CurKanaLen;
    if (ce->HenMode == 2 && ce->Knblst < ce->CurKanaLen) NokriHen();
    *len = ce->CurBunsetuNum > 0 ? ce->pKanaStopTbl[1] : ce->CurKanaLen;
  }
  *cursor = m_yomiCsr;
}

short CManager::ReReadLen() const {
  const CConvertEngine* ce = m_pConvertEngine;
  if (m_editState == kEditReading) return ce->CurKanaLen;
  if (m_editState == kEditKugiri) return m_yomiCsr;
  return ce->CurBunsetuNum > 0 ? ce->pKanaStopTbl[1] : ce->CurKanaLen;
}

// ---- Kana typing: the key-top table ---------------------------------------------------------------

int CManager::KeyTopRows(KEYTOPDATA* rows) const {
  if (m_pMapData == nullptr) return 0;
  std::memcpy(rows, m_pMapData->KeyTopCommon, sizeof m_pMapData->KeyTopCommon);
  std::memcpy(rows + SESSION_KEYTOP_COMMON, m_pMapData->KeyTopBoard,
              sizeof m_pMapData->KeyTopBoard);
  return kKeyRows;
}

short CManager::ChangeKanaReadSource(short kind, short len, short cursor, short /*room*/,
                                     unsigned char* kana, unsigned char* attr,
                                     unsigned char* source, short* outLen, short* outCursor,
                                     unsigned char* outKana, unsigned char* outAttr,
                                     unsigned char* outSource) {
  if (kana == nullptr || attr == nullptr || source == nullptr || outKana == nullptr ||
      outAttr == nullptr || outSource == nullptr || len < 0) {
    return 0;
  }
  KEYTOPDATA rows[kKeyRows];
  const int n = KeyTopRows(rows);
  short count = 0;
  for (short i = 0; i < len; ++i) {
    unsigned char c = kana[i];
    outKana[i] = c;
    outAttr[i] = attr[i];
    outSource[i] = source[i];
    if (source[i] & kSrcNotKey) continue;
    const bool kanaSide = (CConvertEngine::GetYomiCharKindA(c) & (0x01 | 0x20 | 0x200)) != 0;
    const bool toLetter = kind == kKanaToLetter ? kanaSide : kind == kLetterToKana ? false : kanaSide;
    const bool toKana = kind == kLetterToKana ? !kanaSide : kind == kKanaToLetter ? false : !kanaSide;
    unsigned char to = 0;
    if (toLetter) {
      // The key that carries the kana, shifted or not as it was typed.
      for (int r = 0; r < n && rows[r].byKana != kTableEnd; ++r) {
        if (rows[r].byKana != c && getFormerKana(rows[r].byShiftKana) != c) continue;
        const bool one = ((source[i] & kSrcShift1) != 0) != ((source[i] & kSrcShift2) != 0);
        const bool shifted = IsLetter(rows[r].byKey) ? one : (source[i] & kSrcShift2) != 0;
        to = shifted ? rows[r].byShiftKey : rows[r].byKey;
        break;
      }
      if (to != 0 && c == kYenKana && to == '\\') outSource[i] |= kSrcBackslash;
    } else if (toKana) {
      // The key that carries the letter; the backslash that came from the
      // kana key's twin goes back to that key.
      bool skip = c == '\\' && (source[i] & kSrcBackslash);
      for (int r = 0; r < n && rows[r].byKey != kTableEnd; ++r) {
        if (rows[r].byKey != c && rows[r].byShiftKey != c) continue;
        if (skip) {
          skip = false;
          continue;
        }
        to = (source[i] & kSrcShift2) ? getFormerKana(rows[r].byShiftKana) : rows[r].byKana;
        break;
      }
      if (to != 0) {
        outSource[i] &= static_cast<unsigned char>(~kSrcBackslash);
        if ((outAttr[i] & kAttrAlnum) && !(outAttr[i] & (kAttrHalf | kAttrLetterTyped)))
          outAttr[i] = static_cast<unsigned char>((outAttr[i] & ~kAttrAlnum) | kAttrKana);
      }
    }
    if (to == 0) continue;
    outKana[i] = to;
    if (to >= '0' && to <= '9') {
      outAttr[i] |= kAttrDigit;
    } else {
      outAttr[i] &= static_cast<unsigned char>(~kAttrDigit);
    }
    ++count;
  }
  if (outLen != nullptr) *outLen = len;
  if (outCursor != nullptr) *outCursor = cursor;
  return count;
}

// ---- Romaji typing ----------------------------------------------------------------------------

short CManager::ChangeRomaReadSource(short kind, short len, short cursor, short room,
                                     const unsigned char* kana, const unsigned char* attr,
                                     const unsigned char* source, const unsigned char* roma,
                                     const short* adjust, short* outLen, short* outCursor,
                                     unsigned char* outKana, unsigned char* outAttr,
                                     unsigned char* outSource, int outMax) {
  auto romaAt = [&](short p) { return static_cast<int>(RomaValue(adjust[p]) - RomaValue(adjust[0])); };
  // 2: never changed; 1: a letter typed as a letter; 0: kana and the signs
  // a romaji unit can hold.
  auto cls = [&](short d) {
    const unsigned char c = kana[d];
    if (source[d] & kSrcNeverRoma) return 2;
    if (source[d] & kSrcLetterTyped) return 1;
    const int k = CConvertEngine::GetYomiCharKindA(c);
    if ((k & (0x01 | 0x200)) || std::strchr(",-./[]", c) != nullptr) return c != 0 ? 0 : 2;
    return 2;
  };
  const int limit = std::min<int>(len + room, outMax);
  short count = 0;
  int p = 0;
  short d = 0;
  while (d < len) {
    const int k = cls(d);
    if (k == 0 && kind != kLetterToKana) {
      // The kana's romaji unit becomes its letters.
      short e = static_cast<short>(d + 1);
      while (e < len && adjust[e] == kRomaInUnit) ++e;
      short from = d;
      while (from > 0 && adjust[from] == kRomaInUnit) --from;
      const int r0 = romaAt(from), r1 = romaAt(e);
      const int letters = r1 - r0;
      if (letters <= 0 || adjust[from] == kRomaInUnit || p + letters + (len - e) > limit) break;
      for (int j = 0; j < letters; ++j) {
        outKana[p + j] = roma[r0 + j];
        outAttr[p + j] = static_cast<unsigned char>(attr[d] | kAttrLetterTyped);
        outSource[p + j] = static_cast<unsigned char>(source[d] | kSrcLetterTyped);
      }
      p += letters;
      d = e;
      ++count;
    } else if (k == 1 && kind != kKanaToLetter) {
      // The run of letters typed as letters is read by the romaji rules.
      while (d < len && cls(d) == 1 && p < limit) {
        outKana[p] = kana[d];
        outAttr[p] = static_cast<unsigned char>(attr[d] & ~kAttrLetterTyped);
        outSource[p] = static_cast<unsigned char>(source[d] & ~kSrcLetterTyped);
        ++p;
        ++d;
        ++count;
      }
    } else {
      if (p >= limit) break;
      outKana[p] = kana[d];
      outAttr[p] = attr[d];
      outSource[p] = source[d];
      ++p;
      ++d;
    }
  }
  // What the walk did not reach stays as it was: nothing typed is lost.
  for (; d < len && p < outMax; ++d, ++p) {
    outKana[p] = kana[d];
    outAttr[p] = attr[d];
    outSource[p] = source[d];
  }
  *outLen = static_cast<short>(p);
  // The cursor: the characters up to the romaji at the old cursor, as the
  // romaji-kana conversion will make them.
  if (cursor >= len) {
    *outCursor = static_cast<short>(p);
  } else {
    short at = cursor;
    while (at < len && adjust[at] == kRomaInUnit) ++at;
    const short upTo = static_cast<short>(std::min(romaAt(at), p));
    short consumed = 0;
    const short made = GetRomKanMakeCtr(outKana, outAttr, upTo, &consumed);
    *outCursor = static_cast<short>(made + (upTo - consumed));
  }
  return count;
}

// ---- Replacing the re-read part -----------------------------------------------------------------

void CManager::ChangeReadProc(short kind, short len, short /*cursor*/, short newLen, short newCursor,
                              const unsigned char* kana, const unsigned char* attr,
                              const unsigned char* source) {
  CConvertEngine* ce = m_pConvertEngine;
  // The old part goes and the new one takes its place, through the romaji
  // rules with its tail finished; when it does not fit, the reading is put
  // back as it was.
  const short kanaLen = ce->CurKanaLen, romaLen = ce->CurRomaLen;
  const int romaEnd = std::min<int>(romaLen, CE_MAX_ROMA);
  unsigned char keepKana[CE_MAX_KANA], keepAttr[CE_MAX_KANA], keepSource[CE_MAX_KANA],
      keepRoma[CE_MAX_ROMA + 1];
  short keepAdjust[CE_MAX_KANA + 1];
  std::memcpy(keepKana, ce->pKanaString, kanaLen);
  std::memcpy(keepAttr, ce->pKanaAttribute, kanaLen);
  std::memcpy(keepSource, ce->pKanaReadSource, kanaLen);
  std::memcpy(keepRoma, ce->pRomaString, romaEnd);
  std::memcpy(keepAdjust, ce->pRomaAdjust, sizeof(short) * (kanaLen + 1));
  const short keepCsr = m_yomiCsr;
  KanaStrDelete(0, len);
  m_yomiCsr = 0;
  unsigned char rk[kWork + 1], rkAttr[kWork + 1], rkSource[kWork + 1];
  short offsets[kWork + 2];
  short made = 0, consumed = 0;
  const short take = static_cast<short>(std::min<int>(newLen, kWork - 1));
  RomKanEx(kana, attr, source, static_cast<short>(take | 0x8000), rk, rkAttr, rkSource, &made,
           &consumed, offsets);
  made = std::min<short>(made, kWork);
  consumed = std::min(consumed, take);
  if ((made == 0 && newLen > 0) ||
      KanaStrInsert(made, consumed, rk, rkAttr, rkSource, kana, offsets) == 0) {
    std::memcpy(ce->pKanaString, keepKana, kanaLen);
    std::memcpy(ce->pKanaAttribute, keepAttr, kanaLen);
    std::memcpy(ce->pKanaReadSource, keepSource, kanaLen);
    std::memcpy(ce->pRomaString, keepRoma, romaEnd);
    std::memcpy(ce->pRomaAdjust, keepAdjust, sizeof(short) * (kanaLen + 1));
    ce->CurKanaLen = kanaLen;
    ce->CurRomaLen = romaLen;
    m_yomiCsr = keepCsr;
    Bell();
    return;
  }
  const short change = static_cast<short>(ce->CurKanaLen - kanaLen);
  auto unitStart = [&](short p) {
    p = std::clamp<short>(p, 0, ce->CurKanaLen);
    return ce->pRomaAdjust[p] == kRomaInUnit ? OnShort(p) : p;
  };
  if (m_editState == kEditReading) {
    BstSift(0);
    m_yomiCsr = unitStart(newCursor);
    RevertOverCheck(1);
    // The re-read letters stay in the reading with their marks (taken back
    // as pending romaji they could not be read back).
    if (m_yomiCsr < ce->CurKanaLen) YomiAmri();
    // Letters read as kana on kana keys: the kana lock follows.
    if (ce->KanaInputMode == 1 && (kind == kLetterToKana || kind == kEachOther) &&
        !(ce->InputAttr & kAttrAlnum) &&
        !(CurrentInputAttr() & kAttrAlnum)) {
      AutoKanaLock(16);
    }
  } else if (m_editState == kEditKugiri) {
    m_henYomiLen = static_cast<short>(m_henYomiLen + change);
    m_yomiCsr = m_henYomiLen < newCursor ? m_henYomiLen : unitStart(newCursor);
    RevertOverCheck(8);
  } else {
    m_yomiCsr = ce->CurKanaLen;
    if (change != 0) {
      for (short i = 1; i <= ce->CurBunsetuNum; ++i)
        ce->pKanaStopTbl[i] = static_cast<short>(ce->pKanaStopTbl[i] + change);
    }
    if (kind != kRedoReading) {
      XhenProc();
      return;
    }
    // The decision history gives the clause its reading back: it stays as
    // it is, a plain clause, without a new analysis.
    const short clause = ce->PreBunsetuNum;
    HTBL2& w = ce->pWordInfo[0];
    w.clear();
    w.WordHyoLen = static_cast<BYTE>(ce->pMentionStopTbl[1] - ce->pMentionStopTbl[0]);
    w.TangoNo = kPlainClause;
    if (clause < CE_MAX_BUNSETU) {
      ce->CatStatetbl[clause] = ce->CatPostbl[clause] = ce->CatOwnptbl[clause] = 0;
      ce->CatOthptbl[clause] = ce->CatOwnLentbl[clause] = ce->CatOthLentbl[clause] = 0;
    }
    m_svfkactr = static_cast<short>(ce->pKanaStopTbl[1] - ce->pKanaStopTbl[0]);
    m_svfkactrRm = SetSvfkactr_rm(ce->pRomaAdjust[ce->pKanaStopTbl[0]],
                                  ce->pRomaAdjust[ce->pKanaStopTbl[1]]);
    m_svMaxJiritsuLen = 0;
    m_svJiritsuLen = 0;
    if (m_pAnalysis != nullptr) m_pAnalysis->sepainit(0, 0, 0);
    ce->Knblst = ce->Knyest = ce->CurBunsetuNum > 0 ? ce->pKanaStopTbl[ce->CurBunsetuNum]
                                                    : ce->CurKanaLen;
  }
}

// ---- The commands and the buffer form -------------------------------------------------------------

void CManager::CnvReadAxK(short kind) {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady()) return;
  // In reading input the pending characters enter the reading first; when
  // nothing is re-read they go back to wait as they were.
  struct Kept {
    unsigned char kana[CE_MAX_KANA], attr[CE_MAX_KANA], source[CE_MAX_KANA];
    unsigned char roma[CE_MAX_ROMA + 1];
    short adjust[CE_MAX_KANA + 1];
    unsigned char ibuf[cmanager::kIbufSize], ibufAttr[cmanager::kIbufSize], ibufSrc[cmanager::kIbufSize];
    short kanaLen, romaLen, csr, pending, ibufPos;
  };
  const bool reading = m_editState == kEditReading;
  std::unique_ptr<Kept> kept;
  if (reading) {
    kept.reset(new (std::nothrow) Kept);
    if (kept == nullptr) return;
    kept->kanaLen = ce->CurKanaLen;
    kept->romaLen = static_cast<short>(std::min<int>(ce->CurRomaLen, CE_MAX_ROMA));
    std::memcpy(kept->kana, ce->pKanaString, kept->kanaLen);
    std::memcpy(kept->attr, ce->pKanaAttribute, kept->kanaLen);
    std::memcpy(kept->source, ce->pKanaReadSource, kept->kanaLen);
    std::memcpy(kept->roma, ce->pRomaString, kept->romaLen);
    std::memcpy(kept->adjust, ce->pRomaAdjust, sizeof(short) * (kept->kanaLen + 1));
    std::memcpy(kept->ibuf, m_ibuf, cmanager::kIbufSize);
    std::memcpy(kept->ibufAttr, m_ibufAttr, cmanager::kIbufSize);
    std::memcpy(kept->ibufSrc, m_ibufSrc, cmanager::kIbufSize);
    kept->csr = m_yomiCsr;
    kept->pending = m_pendingRoma;
    kept->ibufPos = m_ibufPos;
  }
  short len = 0, cursor = 0;
  ChangeReadPreProc(&len, &cursor);
  const short room = static_cast<short>(
      std::max(0, kReadingRoom - ce->CurKanaLen - ce->PreKanaLen));
  unsigned char kana[kWork + 1] = {}, attr[kWork + 1] = {}, source[kWork + 1] = {};
  short newLen = 0, newCursor = 0, changed = 0;
  if (len > 0 && ce->KanaInputMode) {
    changed = ChangeKanaReadSource(kind, len, cursor, room, ce->pKanaString, ce->pKanaAttribute,
                                   ce->pKanaReadSource, &newLen, &newCursor, kana, attr, source);
  } else if (len > 0) {
    changed = ChangeRomaReadSource(kind, len, cursor, room, ce->pKanaString, ce->pKanaAttribute,
                                   ce->pKanaReadSource, ce->pRomaString, ce->pRomaAdjust, &newLen,
                                   &newCursor, kana, attr, source, kWork);
  }
  if (changed > 0) {
    ChangeReadProc(kind, len, cursor, newLen, newCursor, kana, attr, source);
    SysDisp();
    return;
  }
  m_pendingRoma = 0;
  if (kept != nullptr) {
    std::memcpy(ce->pKanaString, kept->kana, kept->kanaLen);
    std::memcpy(ce->pKanaAttribute, kept->attr, kept->kanaLen);
    std::memcpy(ce->pKanaReadSource, kept->source, kept->kanaLen);
    std::memcpy(ce->pRomaString, kept->roma, kept->romaLen);
    std::memcpy(ce->pRomaAdjust, kept->adjust, sizeof(short) * (kept->kanaLen + 1));
    std::memcpy(m_ibuf, kept->ibuf, cmanager::kIbufSize);
    std::memcpy(m_ibufAttr, kept->ibufAttr, cmanager::kIbufSize);
    std::memcpy(m_ibufSrc, kept->ibufSrc, cmanager::kIbufSize);
    ce->CurKanaLen = kept->kanaLen;
    ce->CurRomaLen = kept->romaLen;
    m_yomiCsr = kept->csr;
    m_pendingRoma = kept->pending;
    m_ibufPos = kept->ibufPos;
  }
}

int CManager::CnvReadAxK_Buf(short kind, unsigned char* kana, unsigned char* attr,
                             unsigned char* source) {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady() || kana == nullptr || attr == nullptr || source == nullptr) return 0;
  const short len = ReReadLen();
  const short cursor = m_yomiCsr;
  const short room = static_cast<short>(
      std::max(0, kReadingRoom - ce->CurKanaLen - ce->PreKanaLen));
  short newLen = 0, newCursor = 0;
  if (ce->KanaInputMode) {
    return ChangeKanaReadSource(kind, len, cursor, room, ce->pKanaString, ce->pKanaAttribute,
                                ce->pKanaReadSource, &newLen, &newCursor, kana, attr, source);
  }
  // The caller's buffers hold 200 bytes: the letters stop there.
  return ChangeRomaReadSource(kind, len, cursor, room, ce->pKanaString, ce->pKanaAttribute,
                              ce->pKanaReadSource, ce->pRomaString, ce->pRomaAdjust, &newLen,
                              &newCursor, kana, attr, source, kReadingRoom);
}
