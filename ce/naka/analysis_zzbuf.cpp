// CAnalysis: the candidate writer. The current word (notation, flags,
// information bytes, meaning codes, priority, data) becomes one entry of
// the engine's candidate list: refused by the character filters and the
// duplicate check, filled in at the end of the list with its text appended
// to the text buffer, and moved to the place the placement rules give.
// Around it the width variants and the alphabet variants of the candidate
// are written the same way, and comments are attached to entries later.
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/cmnt_kind.h"
#include "ce/naka/koho_text.h"
#include "common/hinsi_view.h"
#include "platform/mstring.h"

using namespace kohotext;

namespace {

constexpr int kCmntMax = 100;  // units of all comment lines of an entry
constexpr WCHAR kCmntSeparator = 0x000A;

bool IsAsciiLetter(WCHAR c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
// Covers the ASCII letters and their full-width forms, U+FF21 to U+FF3A and U+FF41 to U+FF5A.
// Accented letters don't count.
bool IsLatinLetter(WCHAR c) {
  return IsAsciiLetter(c) || (c >= 0xFF21 && c <= 0xFF3A) || (c >= 0xFF41 && c <= 0xFF5A);
}

}  // namespace

// The reading is stored from the start of the input, so the current clause begins ParaPos() codes
// in. KohoYomiAtr applies the same shift, which keeps index i of both pointing at the same code.
// Callers must test for null.
unsigned char* CAnalysis::KohoYomi() const {
  return m_pYomi != nullptr ? m_pYomi + ParaPos() : nullptr;
}

unsigned char* CAnalysis::KohoYomiAtr() const {
  return m_pYomiAtr != nullptr ? m_pYomiAtr + ParaPos() : nullptr;
}

// Writes kWordInfoLen + 1 bytes, the last one zero, so out must have room for the extra byte.
void CAnalysis::WordInfo20(BYTE* out) const {
  std::memcpy(out, m_byWordInfo, kWordInfoLen);
  out[kWordInfoLen] = 0;
}

// Takes over bytes from the current KHTBL row, but only for flags with no bit of kRowClassMask and
// a row index inside the table; otherwise the entry keeps what ZzbufWriteSub put there. EnchoLen
// is a difference of two ends in the row: a stem end of 3 and a gobi end of 5 give 2.
void CAnalysis::SetRowClassBytes(HTBL& entry, DWORD flags) const {
  if ((flags & kRowClassMask) != 0 || m_pKhTbl == nullptr || m_nKohoCur < 0 ||
      m_nKohoCur >= kKhTblSlotRows)
    return;
  const KHTBL& row = m_pKhTbl[m_nKohoCur];
  entry.Route = row.byKind;
  entry.EnchoLen = static_cast<BYTE>(row.byGobiEnd - row.byStemEnd);
  if (HinsiView(row.abyHinsi).VerbClass() != 0 || (HinsiView(row.abyHinsi).VerbClass2() & ~0x04) != 0 ||
      (HinsiView(row.abyHinsi).OtherClass() & 0x03) != 0)
    HinsiView(entry.HinsiInfo).Form() = HinsiView(row.abyHinsi).Form();
}

// The offset counts from PreBunsetuNum and may be negative to reach earlier clauses. With
// PreBunsetuNum 3 and CurBunsetuNum 2, offset -1 gives record 2, while offset 2 gives index 5,
// which is past the end and returns null.
HTBL2* CAnalysis::KohoClauseRecord(int offset) const {
  const CConvertEngine* ce = m_pEngine;
  if (ce == nullptr || ce->WordInfo == nullptr) return nullptr;
  const int clause = ce->PreBunsetuNum + offset;
  if (clause < 0 || clause >= ce->PreBunsetuNum + ce->CurBunsetuNum || clause >= CE_MAX_BUNSETU)
    return nullptr;
  return ce->WordInfo + clause;
}

// Joins the stored notation with the kana of the last FuzoYomiLen codes of the reading, since an
// entry stores only the length of its tail. WordHyoLen is in bytes, two per unit. out needs
// kHyokiMax + 1 units, and the caller must have checked the engine and KohoBuf.
int CAnalysis::KohoDisplayText(const HTBL& entry, WCHAR* out, bool filtered) {
  const CConvertEngine* ce = m_pEngine;
  int n = entry.WordHyoLen / 2;
  if (n > kHyokiMax) n = kHyokiMax;
  ReadUnits(ce->KohoBuf + entry.HyokiPos, n, out);
  const int tail = entry.FuzoYomiLen;
  const unsigned char* yomi = KohoYomi();
  if (tail > 0 && yomi != nullptr && tail <= m_nYomiLen && n < kHyokiMax) {
    int t = Yomi2Hyoki(yomi + m_nYomiLen - tail, static_cast<unsigned short>(tail), out + n,
                       static_cast<unsigned short>(kHyokiMax - n), 0, 1, nullptr);
    if (filtered && ce->GetCurrentKanaFilterMode() != 0) {
      int f = t;
      if (ce->FilterKanaString(out + n, t, &f, 1) != 0 && n + f <= kHyokiMax) t = f;
    }
    n += t;
  }
  out[n] = 0;
  return n;
}

// The result is cleared first so that a word the filter leaves alone doesn't inherit the code of
// the word before it. ZzbufWriteSub stores the code in ExtByte1.
void CAnalysis::KohoKanaFilter() {
  m_nKohoFilter = 0;
  int filtered = m_nHyokiLen;
  const int filter = m_pEngine->FilterKanaString(m_wzHyoki, m_nHyokiLen, &filtered, 1);
  if (filter != 0) {
    m_nHyokiLen = static_cast<SHORT>(filtered);
    m_nKohoFilter = static_cast<SHORT>(filter);
  }
}

// Returns -1 only when the table or the text buffer can't grow. A refused word returns 0 just like
// a written one, so a caller that needs the difference must compare KohoCount before and after.
short CAnalysis::ZzbufWriteSub(short len, int report, int sub, short* pos, const WCHAR* /*cmnt*/,
                               short* subPos) {
  CConvertEngine* ce = m_pEngine;
  if (ce == nullptr || m_nHyokiLen < 0 || m_nHyokiLen > kHyokiMax || len < 0 || len > m_nYomiLen)
    return 0;
  m_wzHyoki[m_nHyokiLen] = 0;
  DWORD flags = m_dwWordInfo | (sub ? kSubKoho : 0);
  m_nKohoExtra = 0;
  BYTE info[kAnsHinVecLen];
  WordInfo20(info);

  // Characters the user's proof-reading settings keep out of the list.
  if (ce->GetKouseiEnvDepCharMode() == 4 && ce->GetKouseiEnvDepCharKind() != 0 &&
      ce->ChkCharCode(m_wzHyoki, flags, info, 0))
    return 0;
  if (ce->IsStopKohoByNonPrintStd(m_wzHyoki, m_nHyokiLen, 0, info)) return 0;

  if (SameCheck(len, report, sub, pos, subPos) != 1) return 0;

  // The unified width of the notation, unless a variant is being made or
  // the dictionary asks to keep the first words of the reading as they are.
  if (ce->ZnhnUnityStage != 4 && !((flags & 0x20000000) && (flags & kRunningNumber) <= 6) &&
      SepUniChkRemakeZenHanHyoki(m_wzHyoki, m_nHyokiLen, flags, info, sub, KohoYomiAtr(),
                                 m_nYomiLen)) {
    SepUniRemakeZnhnHyoki(m_wzHyoki, &m_nHyokiLen, &m_dwWordInfo);
    // The remake gets m_dwWordInfo by pointer and may change it, so flags is built again from it.
    flags = m_dwWordInfo | (sub ? kSubKoho : 0);
  }

  const short n = ce->KohoCount;
  const int units = m_nHyokiLen;
  const int imi = m_nImiCount < 0 ? 0 : m_nImiCount > kImiMax ? kImiMax : m_nImiCount;
  // Both calls come before any pointer into the table or the buffer is taken, because growing may
  // move them. Three units with two meaning codes ask for 6 + 2 + 3 bytes, of which 8 are then
  // used. On failure KohoCount is still n, so no half-made entry shows.
  if (!ce->ResizeKohoTable(n + 1) || ce->KohoTable == nullptr ||
      !ce->ResizeKohoBuf(ce->KohoBufUsed + 2 * units + imi + 3) || ce->KohoBuf == nullptr)
    return -1;

  HTBL& e = ce->KohoTable[n];
  e.clear();
  e.WordHyoLen = static_cast<BYTE>(2 * units);
  // The codes of the reading that the word doesn't cover: a reading of 5 with len 3 leaves a tail
  // of 2. The check of len at the top keeps this from going negative.
  e.FuzoYomiLen = static_cast<BYTE>(m_nYomiLen - len);
  e.TangoNo = flags;
  std::memcpy(e.HinsiInfo, info, sizeof e.HinsiInfo);
  // The whole value is compared, so a word with any bit besides kDerived still has these four
  // bytes masked.
  if (flags != kDerived) {
    for (int b = 13; b <= 16; ++b) e.HinsiInfo[b] &= m_byKkrHin[b];
  }
  e.TangoAttr = m_byHyokiKind;
  // A default, which SetRowClassBytes replaces below when a table row applies.
  e.Route = 0x80;
  e.RowFlag = static_cast<BYTE>(m_nKohoExtra);
  e.Kakari = static_cast<BYTE>(m_nKohoKakari);
  e.CmntLen = static_cast<BYTE>(imi);
  if (m_WordData.DataLen > 0) e.BunData = m_WordData;
  // The start of the text identifies the entry even after it moves in the table; ZzbufWriteCore
  // finds its variants by it.
  e.HyokiPos = static_cast<WORD>(ce->KohoBufUsed);
  e.Priority = m_dwWordPriority;
  unsigned char* text = ce->KohoBuf + ce->KohoBufUsed;
  WriteUnits(m_wzHyoki, units, text);
  std::memcpy(text + 2 * units, m_abyImi, imi);
  ce->KohoBufUsed = static_cast<short>(ce->KohoBufUsed + 2 * units + imi);

  // The kana filter of literary mode: what it changed in the notation and
  // in the tail kana.
  if (ce->GetCurrentKanaFilterMode() != 0) {
    // A filter code given from outside takes precedence over the one KohoKanaFilter found.
    e.ExtByte1 = static_cast<BYTE>(m_nKohoGivenFilter != 0 ? m_nKohoGivenFilter : m_nKohoFilter);
    const int tail = e.FuzoYomiLen;
    const unsigned char* yomi = KohoYomi();
    if (tail > 0 && yomi != nullptr && m_nYomiLen - tail >= 0) {
      // Only the filter's code is kept. The kana is dropped, as KohoDisplayText makes it again
      // from the reading.
      WCHAR kana[kHyokiUnits + 1];
      const int k = Yomi2Hyoki(yomi + m_nYomiLen - tail, static_cast<unsigned short>(tail), kana,
                               kHyokiMax, 0, 1, nullptr);
      int filtered = k;
      e.ExtByte2 = static_cast<BYTE>(ce->FilterKanaString(kana, k, &filtered, 1));
    }
  }
  SetRowClassBytes(e, flags);
  // Must follow the masking of HinsiInfo and SetRowClassBytes, which may still change the bytes it
  // reads.
  e.KohoInfo = CConvertEngine::GetKohoInfo(flags, e.HinsiInfo, 0);

  // KohoCount is still n here, so the new entry at index n isn't yet counted in the list. A
  // sub-candidate reports its place through subPos whatever report says; a main candidate needs
  // report set.
  const short p = GetKohoPos(len, sub, pos);
  if (sub) {
    if (subPos != nullptr) *subPos = p;
  } else if (report && pos != nullptr) {
    *pos = p;
  }
  if (p < n) {
    // Entries p to n - 1 move up by one; a sub-candidate whose main
    // candidate moved follows it.
    HTBL moved = ce->KohoTable[n];
    for (int k = n; k > p; --k) ce->KohoTable[k] = ce->KohoTable[k - 1];
    ce->KohoTable[p] = moved;
    // The bounds fit a GroupTop counted from 1. With p = 2 and n = 4, the values 3 and 4 stand for
    // entries 2 and 3, which have just moved to 3 and 4, so they become 4 and 5.
    for (int k = 0; k <= n; ++k) {
      HTBL& s = ce->KohoTable[k];
      if (IsSub(s) && s.GroupTop > p && s.GroupTop <= n) ++s.GroupTop;
    }
  }
  ce->KohoCount = static_cast<short>(n + 1);
  return 0;
}

// Writes the word, then its width variants. Since a refused word also returns 0, the variants are
// tried for it too. m_wzHyoki and m_nHyokiLen may be left changed; ZzbufWrite puts them back.
short CAnalysis::ZzbufWriteCore(short len, int report, int sub, short* pos, const WCHAR* cmnt,
                                short* subPos) {
  CConvertEngine* ce = m_pEngine;
  if (ce == nullptr) return 0;
  if (ZzbufWriteSub(len, report, sub, pos, cmnt, subPos) == -1) return -1;

  const unsigned char* yomi = KohoYomi();
  const unsigned char* attr = KohoYomiAtr();
  if ((m_dwWordInfo & 0x20000000) || yomi == nullptr || len <= 0) return 0;
  if (IsKakkoYomi(yomi, len)) return 0;
  // A symbol gets no width variants when the first entry has no tail, or a tail of one code that
  // KutouCheck accepts.
  if (IsKigouYomi(yomi, len) && ce->KohoCount > 0) {
    const int tail = ce->KohoTable[0].FuzoYomiLen;
    if (tail == 0 || (tail == 1 && KutouCheck(yomi[len]))) return 0;
  }
  for (int i = 0; attr != nullptr && i < len; ++i) {
    if (attr[i] & 0x10) return 0;
  }
  BYTE info[kAnsHinVecLen];
  WordInfo20(info);
  if (SepUniChkRemakeZenHanHyoki(m_wzHyoki, m_nHyokiLen, m_dwWordInfo, info, sub, nullptr, 0))
    SepUniRemakeZnhnHyoki(m_wzHyoki, &m_nHyokiLen, &m_dwWordInfo);

  // The full-width variant first, then the half-width variant of what the
  // first pass left.
  for (const int full : {1, 0}) {
    WordInfo20(info);
    if (!chkMakeZenHanHyoki(m_wzHyoki, m_nHyokiLen, m_dwWordInfo, info, sub, attr, len,
                            m_byHyokiKind))
      continue;
    ce->ZnhnUnityStage = 4;
    if (!makeZenHanHyoki(full, m_wzHyoki, &m_nHyokiLen)) continue;
    ce->ZnhnUnityStage = 3;
    const DWORD kept = m_dwWordInfo;
    const BYTE keptKind = m_byWordInfo[7];
    // The variant of a main candidate goes in as kDerived unless bit 0x80000000 is set; a
    // sub-candidate keeps its own flags. Both values are restored right after the write, so the
    // second pass starts from the word's own.
    if (!sub) {
      if (!(m_dwWordInfo & 0x80000000)) m_dwWordInfo = kDerived;
      m_byWordInfo[7] |= 0x03;
    }
    const short before = ce->KohoCount;
    const short textPos = ce->KohoBufUsed;
    // With report 0 the variant's place doesn't overwrite *pos, which still belongs to the main
    // candidate.
    const short written = ZzbufWriteSub(len, 0, sub, pos, nullptr, nullptr);
    m_dwWordInfo = kept;
    m_byWordInfo[7] = keptKind;
    if (written == -1) {
      ce->ZnhnUnityStage = 3;
      return -1;
    }
    // A variant placed before the main candidate moves it one down.
    if (report && !sub && pos != nullptr && ce->KohoCount > before) {
      // The variant is the entry whose text starts where the buffer ended before the write. With
      // the main candidate at 3, a variant placed at 3 pushes it to 4, while one at 5 leaves *pos
      // alone.
      for (short k = 0; k < ce->KohoCount; ++k) {
        if (ce->KohoTable[k].HyokiPos == static_cast<WORD>(textPos)) {
          if (k <= *pos) ++*pos;
          break;
        }
      }
    }
  }
  // Also ends the stage 4 left by a pass in which makeZenHanHyoki made nothing.
  ce->ZnhnUnityStage = 3;
  return 0;
}

short CAnalysis::ZzbufWrite(short len, int report, int sub, short* pos, const WCHAR* cmnt,
                            short* subPos) {
  CConvertEngine* ce = m_pEngine;
  if (ce == nullptr || m_nHyokiLen < 0 || m_nHyokiLen > kHyokiMax) return 0;
  const short keptExtra = ce->ZnhnHykExtraflg[1];
  const BYTE keptKind = m_byWordInfo[7];
  KohoKanaFilter();
  const DWORD keptInfo = m_dwWordInfo;
  WCHAR copy[kHyokiUnits];
  // The copy is taken after the kana filter, so the filtered notation is what the alphabet
  // variants start from and what the word keeps at the end.
  const short copyLen = m_nHyokiLen;
  std::memcpy(copy, m_wzHyoki, sizeof(WCHAR) * copyLen);
  copy[copyLen] = 0;

  short result = ZzbufWriteCore(len, report, sub, pos, cmnt, subPos);

  const unsigned char* yomi = KohoYomi();
  const unsigned char* attr = KohoYomiAtr();
  bool variants = result != -1 && !sub && ce->EijiCaseExpand != 0 && yomi != nullptr &&
                  attr != nullptr && len > 0 &&
                  !ce->IsExecBunsetuStr(copy, copyLen, m_dwWordInfo, ce->PreBunsetuNum, nullptr);
  for (int i = 0; variants && i < len; ++i) variants = !(attr[i] & 0x10);
  if (variants) {
    // Alphabet variants need both an ASCII letter in the reading with attribute 0x20 or 0x04 and a
    // Latin letter in the notation. A word read in kana but written in letters gets none.
    bool typed = false;  // a letter typed in alphabet mode
    for (int i = 0; i < len && !typed; ++i)
      typed = IsAsciiLetter(yomi[i]) && (attr[i] & (0x20 | 0x04));
    bool latin = false, ascii = false;
    for (int i = 0; i < copyLen; ++i) {
      latin = latin || IsLatinLetter(copy[i]);
      ascii = ascii || IsAsciiLetter(copy[i]);
    }
    variants = typed && latin;
    if (variants) {
      if (!(m_dwWordInfo & (0x80000000 | kDerived))) m_dwWordInfo = kDerived;
      m_byWordInfo[7] = 3;
      // The reading itself, in the width of the dictionary's letters.
      const int base = ParaPos();
      // IsAlphaYomi takes positions in the whole reading, the last one included: base 4 and len 3
      // give 4 to 6. yomi already has the base added.
      if (IsAlphaYomi(base, base + len - 1)) {
        // One ASCII letter is enough to choose the half-width conversion, even in a mixed
        // notation.
        m_nHyokiLen = static_cast<SHORT>(ascii ? ce->HanCvts_w(yomi, len, m_wzHyoki)
                                               : ce->hkcvt_w(0, yomi, len, m_wzHyoki));
        ce->ZnhnHykExtraflg[1] = 1;
        if (ZzbufWriteCore(len, 0, 0, nullptr, nullptr, nullptr) == -1) result = -1;
      }
      m_byWordInfo[7] = 3;
      // The earlier value returns only if one of the low five bits of the kind was set; a kind of
      // 0x20 gives 1.
      ce->ZnhnHykExtraflg[1] = (keptKind & 0x1F) != 0 ? keptExtra : 1;
      for (const int kind : {3, 4, 1, 2}) {
        if (result == -1) break;
        // Each kind starts from the copy again, because the conversion works in place and
        // ZzbufWriteCore may alter the notation.
        std::memcpy(m_wzHyoki, copy, sizeof(WCHAR) * (copyLen + 1));
        m_nHyokiLen = copyLen;
        if (CConvertEngine::UCSCapitalCvtString(kind, m_wzHyoki, m_nHyokiLen, m_wzHyoki) &&
            ZzbufWriteCore(len, 0, 0, nullptr, nullptr, nullptr) == -1)
          result = -1;
      }
    }
  }
  // The variants leave the current word as it was written.
  ce->ZnhnHykExtraflg[1] = keptExtra;
  m_dwWordInfo = keptInfo;
  m_byWordInfo[7] = keptKind;
  std::memcpy(m_wzHyoki, copy, sizeof(WCHAR) * (copyLen + 1));
  m_nHyokiLen = copyLen;
  return result;
}

// Returns 0 only when the buffer can't grow. Bad arguments, a comment already present and a full
// entry all return 1 with nothing changed.
int CAnalysis::AddCmnt2Koho(short entry, const WCHAR* text) {
  CConvertEngine* ce = m_pEngine;
  if (ce == nullptr || text == nullptr || entry < 0 || entry >= ce->KohoCount ||
      ce->KohoBuf == nullptr)
    return 1;
  HTBL& e = ce->KohoTable[entry];
  const int have = e.KohoYomiTextLen;
  const int at = CmntOffset(e);
  WCHAR present[kCmntMax + 1] = {};
  ReadUnits(ce->KohoBuf + at, have < kCmntMax ? have : kCmntMax, present);
  int n = 0;
  while (n < kCmntMax && text[n] != 0) ++n;
  if (IsSameCommentExist(text, static_cast<short>(n), present, static_cast<short>(have))) return 1;
  if (have > 0) {
    // The separator counts toward the limit. With 95 units present, a text of 10 is cut to 4, as
    // 95 + 1 + 4 = 100; with 99 present nothing is left of it and the entry stays as it is.
    if (have + 1 > kCmntMax) return 1;
    if (have + 1 + n > kCmntMax) n = kCmntMax - 1 - have;
  }
  if (n <= 0) return 1;

  const int size = 2 * n + (have > 0 ? 2 : 0);
  if (!ce->ResizeKohoBuf(ce->KohoBufUsed + size)) return 0;
  // An offset, not a pointer, so it holds even if the resize moved the buffer.
  const int end = at + 2 * have;  // the insertion point: behind the entry's comment
  // The ranges overlap, hence memmove. It must run before KohoBufUsed grows, as the old value
  // gives the number of bytes to move. The entries whose text lies at or behind the gap then get
  // their HyokiPos raised by the same size.
  std::memmove(ce->KohoBuf + end + size, ce->KohoBuf + end, ce->KohoBufUsed - end);
  ce->KohoBufUsed = static_cast<short>(ce->KohoBufUsed + size);
  for (int k = 0; k < ce->KohoCount; ++k) {
    if (ce->KohoTable[k].HyokiPos >= end) ce->KohoTable[k].HyokiPos += static_cast<WORD>(size);
  }
  unsigned char* out = ce->KohoBuf + end;
  if (have > 0) {
    WriteUnits(&kCmntSeparator, 1, out);
    out += 2;
  }
  WriteUnits(text, n, out);
  // Counted in units, separators included, unlike WordHyoLen, which is in bytes.
  e.KohoYomiTextLen = static_cast<BYTE>(have + (have > 0 ? 1 : 0) + n);
  return 1;
}

// Takes one entry out and closes the gap: from 1 to 3, entries 2 and 3 become 1 and 2. The texts
// stay in place in KohoBuf, as each entry carries its HyokiPos along. Returns 0 when nothing
// moved.
int CAnalysis::moveKoho(unsigned short from, unsigned short to) {
  CConvertEngine* ce = m_pEngine;
  if (from == to || ce == nullptr || from >= ce->KohoCount || to >= ce->KohoCount) return 0;
  HTBL moved = ce->KohoTable[from];
  if (from < to) {
    for (int k = from; k < to; ++k) ce->KohoTable[k] = ce->KohoTable[k + 1];
  } else {
    for (int k = from; k > to; --k) ce->KohoTable[k] = ce->KohoTable[k - 1];
  }
  ce->KohoTable[to] = moved;
  return 1;
}

// Gives the notation with its unfiltered tail kana and returns its length in units. On failure a
// non-null out holds an empty string.
int CAnalysis::getHyokiAtKoho(int entry, WCHAR* out) {
  const CConvertEngine* ce = m_pEngine;
  if (out == nullptr) return 0;
  out[0] = 0;
  if (ce == nullptr || entry < 0 || entry >= ce->KohoCount || ce->KohoBuf == nullptr) return 0;
  return KohoDisplayText(ce->KohoTable[entry], out, false);
}
