// CManager: typed characters into kana. RomKanEx turns a run of typed
// characters into reading bytes through the session's romaji-kana rules;
// RkbufIns puts what it made into the reading at the cursor, with the
// romaji behind it and the in-line display of what is typed. Also here:
// punctuation typed after digits, the kana filter of converted clauses and
// the capital-letter helpers of completion.
#include <algorithm>
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/roma_kana.h"
#include "ce/soto/cmanager.h"

namespace {

constexpr int kRomKanInputMax = 300;
// Bounds what one call may write: at most this many bytes to kana, kanaAttr and kanaFlags, and one
// entry more to offsets.
constexpr int kRomKanOutputMax = CE_MAX_KANA;
// The low 14 bits of the length argument are the character count; bit 15 is the finish flag.
// 0x8003 means three characters with finish set.
constexpr unsigned short kCountMask = 0x3FFF;

// Attribute bits of a typed character.
constexpr BYTE kAttrShowRoma = 0x04;
constexpr BYTE kAttrKeep = 0x20;      // a letter or sign that stays as typed
constexpr BYTE kAttrShiftKeep = 0x40;  // a shifted letter that stays a letter
constexpr BYTE kAttrDigit = 0x80;

bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

// Each bit of byKutoKind keeps one kind of kana punctuation, the two brackets sharing bit 2; a
// clear bit gives the ASCII sign instead. With 6, 0xA1 to 0xA3 stay, while 0xA4 becomes ',' and
// 0xA5 becomes '/'. Without map data the mode is 15 and all five stay.
unsigned char CManager::CnvKanaKanKutouten(unsigned char c) const {
  const BYTE mode = m_pMapData != nullptr ? m_pMapData->byKutoKind : 15;
  switch (c) {
    case 0xA1:
      return (mode & 4) ? c : '.';
    case 0xA2:
      return (mode & 2) ? c : '[';
    case 0xA3:
      return (mode & 2) ? c : ']';
    case 0xA4:
      return (mode & 8) ? c : ',';
    case 0xA5:
      return (mode & 1) ? c : '/';
    default:
      return c;
  }
}

// Cuts the input into runs of equal attribute and either copies a run or sends it through
// m_pRomaKana. offsets gets one entry per output byte, the index of the character it came from or
// kMapInUnit for a byte that belongs to the unit before it, and a closing entry with the end of
// the input used. If "ka" makes one byte, offsets is {0, 2}.
short CManager::RomKanEx(const unsigned char* src, const unsigned char* attr,
                         const unsigned char* flags, short length, unsigned char* kana,
                         unsigned char* kanaAttr, unsigned char* kanaFlags, short* kanaLen,
                         short* consumed, short* offsets) {
  short produced = 0, used = 0;
  if (offsets != nullptr) offsets[0] = 0;
  const int n = std::min<int>(static_cast<unsigned short>(length) & kCountMask, kRomKanInputMax);
  const bool finish = (static_cast<unsigned short>(length) & 0x8000) != 0;
  const CConvertEngine* ce = m_pConvertEngine;
  const bool kanaTyping = ce != nullptr && ce->KanaInputMode == 1;
  // The reading byte before the cursor, which a first voiced mark may join.
  bool haveBefore = false;
  unsigned char before = 0, beforeAttr = 0, beforeSource = 0;
  // A voiced mark typed first can belong to a kana already in the reading, so that byte is fetched
  // with its attribute and source; at the start of the reading there is nothing to join.
  if (ReadingReady() && m_yomiCsr > 0 && m_yomiCsr <= ce->CurKanaLen) {
    haveBefore = true;
    before = ce->pKanaString[m_yomiCsr - 1];
    beforeAttr = ce->pKanaAttribute[m_yomiCsr - 1];
    beforeSource = ce->pKanaReadSource[m_yomiCsr - 1];
  }
  // The walk stops where something is left unconsumed, so that what it
  // consumed is always the front of the input: the caller moves exactly
  // those characters into the romaji.
  bool stopped = false;
  int p = 0;
  while (p < n && !stopped && produced < kRomKanOutputMax) {
    const BYTE a = attr[p];
    int end = p + 1;
    while (end < n && attr[end] == a) ++end;
    // kAttrFixed alone does not exempt a run from the romaji rules, it needs kAttrShowRoma as
    // well. In kana typing no run goes through them.
    const bool passThrough = ((a & kAttrFixed) && (a & kAttrShowRoma)) || (a & kAttrKeep) ||
                             (a & kAttrShiftKeep) || kanaTyping;
    if (passThrough) {
      for (int i = p; i < end; ++i) {
        const unsigned char c = src[i];
        if (c < 0x20 || produced >= kRomKanOutputMax) {
          stopped = true;  // a control character ends the run unconsumed
          break;
        }
        const unsigned char out = kanaTyping && c >= 0xA1 && c <= 0xA5 ? CnvKanaKanKutouten(c) : c;
        bool joins = false;
        // Within a run the neighbour is the byte just written. The first byte of a later run joins
        // nothing, because its attribute differs from the one before; only the very first
        // character is checked against the reading.
        if (i > p) {
          joins = dakschk(kana[produced - 1], out) != 0;
        } else if (i == 0 && haveBefore) {
          joins = beforeAttr == a && dakschk(before, out) != 0;
        }
        kana[produced] = out;
        kanaAttr[produced] = a;
        kanaFlags[produced] = flags[i];
        if (offsets != nullptr) {
          offsets[produced] = joins ? cmanager::kMapInUnit : static_cast<short>(i);
          // The closing entry is rewritten after each byte, so the map is complete wherever the
          // run breaks off.
          offsets[produced + 1] = static_cast<short>(i + 1);
        }
        ++produced;
        ++used;
      }
      p = end;
      continue;
    }
    // A romaji run through the session's rules; the converter writes its
    // kana straight behind the output so far.
    const int runLen = end - p;
    // One mark per character of the run, taken from bit 0x02 of its flags. The run is never longer
    // than n, which is capped at the size of this array.
    BYTE marks[kRomKanInputMax];
    for (int i = 0; i < runLen; ++i) marks[i] = (flags[p + i] & 0x02) ? 1 : 0;
    short positions[kRomKanOutputMax + 1];
    DWORD room = static_cast<DWORD>(kRomKanOutputMax - produced);
    // Goes in as the free space and comes back as the number of kana bytes made.
    DWORD made = room;
    DWORD mode = 0;
    // When another run follows, no later letter can complete this one, so it is flushed even
    // without the finish flag; only the last run may be left waiting.
    if (end < n || finish) mode |= CRomaKana::kFlush;
    if (m_rmRcvMode == 0) mode |= CRomaKana::kStrict;
    int letters = 0;
    if (m_pRomaKana != nullptr) {
      letters = m_pRomaKana->RomaToKana(src + p, kana + produced, static_cast<DWORD>(runLen), &made,
                                        positions, marks, mode);
    }
    // A count outside the run, or no converter at all, is taken as nothing converted, and any
    // output is dropped with it.
    if (letters <= 0 || letters > runLen) {
      letters = 0;
      made = 0;
    }
    made = std::min(made, room);
    for (DWORD k = 0; k < made; ++k) {
      const int at = produced + static_cast<int>(k);
      const unsigned char c = kana[at];
      bool joins = true;
      // Such a byte copies attribute and flags from the byte before it, so that a unit never
      // carries mixed ones.
      if (k > 0 && (positions[k] < 0 || dakschk(kana[at - 1], c))) {
        // The later kana of a unit, or a voiced mark on the kana before.
        kanaAttr[at] = kanaAttr[at - 1];
        kanaFlags[at] = kanaFlags[at - 1];
      } else if (at == 0 && haveBefore && beforeAttr == a && dakschk(before, c)) {
        kanaAttr[at] = a;
        // The mark takes the source of the kana in the reading, not that of its own key, since the
        // two form one unit.
        kanaFlags[at] = beforeSource;
      } else {
        joins = false;
        const int from = p + std::max<int>(0, positions[k]);
        kanaAttr[at] = attr[from];
        kanaFlags[at] = flags[from];
      }
      // Digits the rules produce are marked whichever branch set the attribute: 0x01 becomes 0x81.
      if (c >= '0' && c <= '9') kanaAttr[at] = static_cast<unsigned char>(kanaAttr[at] | kAttrDigit);
      if (offsets != nullptr) {
        offsets[at] = joins ? cmanager::kMapInUnit : static_cast<short>(p + std::max<int>(0, positions[k]));
      }
    }
    produced = static_cast<short>(produced + made);
    used = static_cast<short>(used + letters);
    if (offsets != nullptr) offsets[produced] = static_cast<short>(p + letters);
    int taken = letters;
    if (m_rmRcvMode == 0 && letters < runLen) {
      // Characters no rule converts stay in the reading as typed, up to the
      // last one that is not a letter; letters behind it may still form
      // romaji.
      int last = -1;
      // With "k1s" left over, last is the index of '1': 'k' and '1' go into the reading as typed
      // and 's' waits. If only letters are left, last stays -1 and nothing is taken here.
      for (int i = p + letters; i < end; ++i) {
        if (!IsLetter(src[i])) last = i;
      }
      for (int i = p + letters; i <= last && produced < kRomKanOutputMax; ++i) {
        kana[produced] = src[i];
        kanaAttr[produced] = attr[i];
        kanaFlags[produced] = flags[i];
        if (offsets != nullptr) {
          offsets[produced] = static_cast<short>(i);
          offsets[produced + 1] = static_cast<short>(i + 1);
        }
        ++produced;
        ++used;
        ++taken;
      }
    }
    // Characters left over in this run must not be overtaken by a later run, or the consumed ones
    // would no longer be the front of the input.
    if (taken < runLen) stopped = true;
    p = end;
  }
  if (kanaLen != nullptr) *kanaLen = produced;
  if (consumed != nullptr) *consumed = used;
  return produced;
}

// A trial run of RomKanEx that returns how many kana bytes the characters would make and changes
// nothing in the reading. A negative len counts as 0, which also keeps the finish bit clear.
short CManager::GetRomKanMakeCtr(const unsigned char* chars, const unsigned char* attrs, short len,
                                 short* consumed) {
  const short n = static_cast<short>(std::min<int>(std::max<int>(len, 0), CE_MAX_KANA));
  unsigned char sources[CE_MAX_KANA] = {};
  unsigned char kana[kRomKanInputMax + 1], kanaAttr[kRomKanInputMax + 1],
      kanaFlags[kRomKanInputMax + 1];
  short made = 0, used = 0;
  short map[kRomKanInputMax + 2];
  RomKanEx(chars, attrs, sources, n, kana, kanaAttr, kanaFlags, &made, &used, map);
  if (consumed != nullptr) *consumed = used;
  return std::min<short>(made, CE_MAX_KANA);
}

// The mask bits add up: 1 tests for letters, 2 for digits, 4 for signs, which include the space
// and the kana punctuation 0xA1 to 0xA5. With mask 0 the answer is 0.
int CManager::IsAlpNumSig(unsigned char c, int mask) {
  if ((mask & 1) && ((c >= 0x41 && c <= 0x5A) || (c >= 0x61 && c <= 0x7A))) return 1;
  if ((mask & 2) && c >= 0x30 && c <= 0x39) return 1;
  if ((mask & 4) && ((c >= 0x20 && c <= 0x2F) || (c >= 0x3A && c <= 0x41) ||
                     (c >= 0x5B && c <= 0x61) || (c >= 0x7B && c <= 0x7F) ||
                     (c >= 0xA1 && c <= 0xA5))) {
    return 1;
  }
  return 0;
}

// Returns the character's own bit if m_autoRecType3 has it set, otherwise 0. CharReplace switches
// on these values, so both must change together. They are not the bits of byKutoKind.
int CManager::IsReplaceChar(unsigned char c) const {
  int bit = 0;
  switch (c) {
    case 0xA1:
      bit = 1;
      break;
    case 0xA4:
      bit = 2;
      break;
    case 0xA5:
      bit = 4;
      break;
    case 0xB0:
      bit = 8;
      break;
    default:
      return 0;
  }
  return (m_autoRecType3 & bit) ? bit : 0;
}

// Punctuation changes only straight after a digit: 0xA1 after '3' becomes '.'. The prolonged-sound
// mark 0xB0 becomes '-' after a letter, digit or sign. With InputSupportMode 0 nothing changes.
unsigned char CManager::CharReplace(unsigned char previous, unsigned char current) {
  const CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr || ce->InputSupportMode == 0) return current;
  switch (IsReplaceChar(current)) {
    case 1:
      return IsAlpNumSig(previous, 2) ? '.' : current;
    case 2:
      return IsAlpNumSig(previous, 2) ? ',' : current;
    case 4:
      return IsAlpNumSig(previous, 2) ? '/' : current;
    case 8:
      return IsAlpNumSig(previous, 7) ? '-' : current;
    default:
      return current;
  }
}

// Converts the front of m_ibuf, checks that everything fits, and only then changes the reading,
// the waiting characters and the display. count goes to RomKanEx as it is, so it may carry the
// finish bit.
void CManager::RkbufIns(short count) {
  if (!ReadingReady()) return;
  CConvertEngine* ce = m_pConvertEngine;
  ClampCursor();
  const short c = m_yomiCsr;
  RomKanEx(m_ibuf, m_ibufAttr, m_ibufSrc, count, m_rkKana, m_rkAttr, m_rkSource, &m_rkKanaCnt,
           &m_rkRomaCnt, m_romaAdjustTmp);
  const short k = m_rkKanaCnt, rc = std::min<short>(m_rkRomaCnt, m_pendingRoma);
  if (k > 0) {
    if (c > 0) m_rkKana[0] = CharReplace(ce->pKanaString[c - 1], m_rkKana[0]);
    // Works left to right on bytes already replaced, so two 0xB0 after '1' both become '-', while
    // of two 0xA1 only the first becomes '.'. Each byte is swapped for one byte, so the offsets
    // stay right.
    for (short j = 1; j < k; ++j) m_rkKana[j] = CharReplace(m_rkKana[j - 1], m_rkKana[j]);
  }
  // Kana beyond the characters they replace widen the display. Three kana from one character give
  // a surplus of 2 and need 4 free places up to m_inpMaxDsp.
  const int surplus = k - rc;
  if (ce->PreKanaLen + ce->CurKanaLen + k > CE_MAX_KANA ||
      ce->PreRomaLen + ce->CurRomaLen + rc > CE_MAX_ROMA ||
      (surplus > 0 && m_inpMaxDsp - static_cast<short>(m_compDisplayLen) < 2 * surplus)) {
    Bell();
    // On overflow the reading stays as it was, but all waiting characters are dropped and the
    // inline display is marked invalid.
    m_pendingRoma = 0;
    m_ibufPos = 0;
    m_dspBufValid = 0;
    return;
  }
  // Must be taken before KanaStrInsert, while CurKanaLen still describes the old reading.
  const bool inside = c < ce->CurKanaLen;
  KanaStrInsert(k, rc, m_rkKana, m_rkAttr, m_rkSource, m_ibuf, m_romaAdjustTmp);
  m_pendingRoma = static_cast<short>(m_pendingRoma - rc);
  m_ibufPos = static_cast<short>(std::max(0, m_ibufPos - rc));
  // A kana typed in front of a voiced mark takes the mark into its unit.
  const short last = static_cast<short>(c + k - 1), next = static_cast<short>(c + k);
  // A mark already in a unit is skipped. Otherwise the cursor steps over it so as not to stand
  // inside the unit: one kana inserted at 2 before a mark at 3 leaves the cursor one place further
  // on.
  if (inside && k > 0 && next < ce->CurKanaLen && ce->pRomaAdjust[next] != kRomaInUnit &&
      dakschk(ce->pKanaString[last], ce->pKanaString[next])) {
    ce->pRomaAdjust[next] = kRomaInUnit;
    ++m_yomiCsr;
  }
  // Has to run before the display update, which reads the waiting characters from m_ibuf[0] on.
  IbufMov(0, rc, m_pendingRoma);
  UpdateInlineDisplay(c, k);
}

void CManager::UpdateInlineDisplay(short c, short k) {
  CConvertEngine* ce = m_pConvertEngine;
  // If m_dspIns is no longer where the last update left it, the text between m_dspBase and
  // m_dspIns cannot be taken for that step's text, so nothing is replaced.
  if (!m_dspBufValid || !m_inlineDsp || m_dspIns != m_dspPrev) return;
  if (c < ce->CurKanaLen && dakchk(ce->pKanaString[c])) return;
  // Checks base <= insertion point <= length <= capacity, which the two moves below rely on for
  // their byte counts.
  if (m_dspBase < 0 || m_dspIns < m_dspBase || m_dspBufLen < m_dspIns || m_dspBufLen > kDspBytes) return;
  unsigned char* buf = reinterpret_cast<unsigned char*>(m_dspBuf);
  // The text the last step showed for its kana and pending characters goes.
  const short tail = static_cast<short>(m_dspBufLen - m_dspIns);
  m_dspMark = m_dspBase;
  // Positions are bytes, and the attributes move in step with the text. With base 4, insertion
  // point 10 and length 14, the 4 tail bytes move to 4 and the length becomes 8.
  std::memmove(buf + m_dspBase, buf + m_dspIns, tail);
  std::memmove(m_dspBufAttr + m_dspBase, m_dspBufAttr + m_dspIns, tail);
  m_dspBufLen = static_cast<short>(m_dspBufLen - (m_dspIns - m_dspBase));
  m_dspIns = m_dspBase;
  // The new kana as they show...
  WCHAR text[2 * CE_MAX_ROMA + 2];
  int units = 0;
  if (k > 0) ce->inhyget_w(c, k, text, &units);
  const short base = m_dspBase;
  SetDspBuf(0, static_cast<short>(2 * units), tail, text);
  if (k > 0) katrset(c, k, m_dspBufAttr + base, static_cast<short>(kDspBytes - base));
  // The base moves behind the new kana, so the next update replaces only the waiting characters
  // and leaves these kana standing.
  m_dspBase = m_dspIns;
  // ...and what still waits behind them.
  if (m_pendingRoma > 0) {
    WCHAR pending[2 * cmanager::kIbufSize + 2];
    int n = (m_ibufAttr[0] & 0x08) ? ce->HanCvts_w(m_ibuf, m_pendingRoma, pending)
                                     : ce->hkcvt_w(0, m_ibuf, m_pendingRoma, pending);
    if (ce->ZnhnUnityType != 0) {
      WCHAR unified[2 * cmanager::kIbufSize + 2];
      short len = 0;
      // At most 100 units are unified; if that fails or the result is too long, the text is shown
      // as first converted.
      const short take = static_cast<short>(std::min(n, 100));
      if (ce->UCSZenOrHanUnityString(pending, take, unified, &len, 100, 0) >= 0 && len <= 100) {
        std::memcpy(pending, unified, len * sizeof(WCHAR));
        n = len;
      }
    }
    SetDspBuf(m_ibufAttr[0] & 0x10, static_cast<short>(2 * n), tail, pending);
  }
  if (m_dspBufLen / 2 < cmanager::Editing::kDspUnits) m_dspBuf[m_dspBufLen / 2] = 0;
  // Lets the next call recognise an insertion point that nothing else has moved.
  m_dspPrev = m_dspIns;
}

void CManager::FilterKanaComposition() {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady() || ce->GetCurrentKanaFilterMode() == 0 || ce->pMentionString == nullptr ||
      ce->pMentionStopTbl == nullptr || ce->pWordInfo == nullptr) {
    return;
  }
  const int clauses = ce->CurBunsetuNum;
  // Work from copies of the notation and its clause table while the live
  // ones are rewritten clause by clause.
  unsigned char notation[kNotationBytes + 2];
  short stops[CE_MAX_BUNSETU + 1];
  const int room = kNotationBytes - ce->PreMentionLen;
  if (clauses <= 0 || clauses > CE_MAX_BUNSETU || room <= 0) return;
  // A filtered clause may be longer than its source, so writing it in place would run over clauses
  // not yet read.
  std::memcpy(notation, ce->pMentionString, std::min<int>(room, ce->CurMentionLen));
  std::memcpy(stops, ce->pMentionStopTbl, (clauses + 1) * sizeof(short));
  int pos = 0;
  for (int k = 0; k < clauses; ++k) {
    const int s = std::max(0, std::min<int>(stops[k], room));
    const int e = std::max(s, std::min<int>(stops[k + 1], room));
    HTBL2& info = ce->pWordInfo[k];
    // Lengths are in bytes, two to a character; clearing the low bit keeps the split on a whole
    // character.
    const int wordBytes = std::min<int>(info.WordHyoLen & ~1, e - s);
    const int restBytes = (e - s - wordBytes) & ~1;
    WCHAR word[101] = {}, rest[101] = {};
    std::memcpy(word, notation + s, wordBytes);
    std::memcpy(rest, notation + s + wordBytes, restBytes);
    int newWord = wordBytes / 2, newRest = restBytes / 2;
    BYTE mark1 = 0, mark2 = 0;
    const bool keep = k == 0 && m_kohoCurrent >= 1;
    if (!keep) {
      mark1 = static_cast<BYTE>(ce->FilterKanaString(word, wordBytes / 2, &newWord, 1));
      mark2 = static_cast<BYTE>(ce->FilterKanaString(rest, restBytes / 2, &newRest, 1));
    }
    // Bytes the later clauses need unfiltered. With room 200, pos 100, a filtered clause of 80
    // bytes and 30 remaining, 210 exceeds the room and the clause keeps its text. Later clauses
    // can therefore always fall back to theirs.
    const int remaining = (stops[clauses] - e) > 0 ? std::min<int>(stops[clauses], room) - e : 0;
    if (keep || pos + 2 * (newWord + newRest) + remaining > room) {
      // The clause keeps its text when the filtered one would not fit.
      std::memcpy(word, notation + s, wordBytes);
      std::memcpy(rest, notation + s + wordBytes, restBytes);
      newWord = wordBytes / 2;
      newRest = restBytes / 2;
      mark1 = mark2 = 0;
    } else {
      info.WordHyoLen = static_cast<BYTE>(2 * newWord);
      info.KanaFilterMark1 = mark1;
      info.KanaFilterMark2 = mark2;
    }
    ce->pMentionStopTbl[k] = static_cast<short>(pos);
    std::memcpy(ce->pMentionString + pos, word, 2 * newWord);
    std::memcpy(ce->pMentionString + pos + 2 * newWord, rest, 2 * newRest);
    pos += 2 * (newWord + newRest);
  }
  // The closing stop and CurMentionLen must agree, as the last clause ends there.
  ce->pMentionStopTbl[clauses] = static_cast<short>(pos);
  ce->CurMentionLen = static_cast<short>(pos);
}

// Needs the first lengthA bytes of both readings to be equal and free of kana 0xA6 to 0xDF,
// otherwise returns 0. The caller's mask must hold 100 bytes; it is cleared even then.
int CManager::chkCapitalInYomi(const unsigned char* yomiA, short lengthA,
                               const unsigned char* yomiB, short lengthB, unsigned char* mask) {
  constexpr int kMask = 100;
  std::memset(mask, 0, kMask);
  const int la = std::min<int>(std::max<int>(lengthA, 0), kMask);
  const int lb = std::min<int>(std::max<int>(lengthB, 0), kMask);
  if (std::memcmp(yomiA, yomiB, la) != 0) return 0;
  for (int i = 0; i < la; ++i) {
    if (yomiB[i] >= 0xA6 && yomiB[i] <= 0xDF) return 0;
  }
  bool all = true;
  for (int i = 0; i < lb; ++i) {
    if (yomiA[i] >= 'A' && yomiA[i] <= 'Z') {
      mask[i] = 1;
    } else {
      all = false;
    }
  }
  // If no byte other than a capital was met, the whole mask is set, so that a notation longer than
  // the reading is capitalised to its end.
  if (all) std::memset(mask, 1, kMask);
  return 1;
}

// Applies the mask position by position, to ASCII and full-width small letters alike: 0xFF41
// becomes 0xFF21. Other characters stay, and nothing past the mask's 100 entries is touched.
int CManager::replaceHyoki2Capital(WCHAR* notation, short length, const unsigned char* mask) {
  const int n = std::min<int>(std::max<int>(length, 0), 100);
  for (int i = 0; i < n; ++i) {
    if (!mask[i]) continue;
    const WCHAR c = notation[i];
    if (c >= u'a' && c <= u'z') notation[i] = static_cast<WCHAR>(c - 0x20);
    if (c >= 0xFF41 && c <= 0xFF5A) notation[i] = static_cast<WCHAR>(c - 0x20);
  }
  return 1;
}
