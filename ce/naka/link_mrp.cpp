/*
 * Builds one clause record from text that another analyser has already split into morphemes and
 * tagged, reading forward or backward from a cursor. CreateBunsetu checks the offsets, finds the
 * morpheme at the cursor and takes in neighbours as long as AddBunsetu joins them. SetDataMember
 * then adds up the lengths and sets the word class, after which the word is looked up and its
 * class bits are narrowed by the ending. Offset arrays have one entry more than there are
 * morphemes: morpheme i runs from entry i to entry i + 1. The record and the lengths are members,
 * so each call overwrites the last result.
 */
#include "ce/naka/link_mrp.h"

#include <algorithm>
#include <cstring>

#include "ce/naka/analysis.h"
#include "ce/naka/bunmyaku.h"
#include "common/hinsi_view.h"
#include "common/minor_hinsi.h"
#include "common/text_units.h"
#include "platform/kana_tables.h"

namespace {

// Classes of the feeding analyser's part-of-speech codes.
bool IsJiritu(int c) { return c >= 1 && c <= 78; }
// The classes do not overlap, except that IsKutou is a subset of IsKigou. Codes 0 and 380 to 391
// belong to none, so such a morpheme passes no class test.
bool IsHojo(int c) { return (c >= 79 && c <= 104) || (c >= 415 && c <= 455); }
bool IsGobi(int c) { return (c >= 105 && c <= 150) || (c >= 456 && c <= 524); }
bool IsFuzo(int c) { return c >= 151 && c <= 379; }
bool IsKigou(int c) { return c >= 392 && c <= 414; }
bool IsKutou(int c) { return c == 393 || c == 394 || c == 399; }
bool IsGobiFuzo(int c) { return IsGobi(c) || IsFuzo(c); }
constexpr int kUserNumeral = 23;
constexpr int kTeinei = 33;
constexpr int kNounLikeLast = 22;

constexpr WCHAR wcPercent1[] = {0x0025, 0};
constexpr WCHAR wcPercent2[] = {0xFF05, 0};

// These limits also size the local word buffers in CreateBunsetu.
constexpr int kNotationMax = 100;  // units of the independent morpheme
constexpr int kReadingMax = 32;    // bytes of its reading, and of the ancillary part

constexpr unsigned char kI = 0xB2, kU = 0xB3, kKu = 0xB8, kSu = 0xBD, kTa = 0xC0, kTsu = 0xC2,
                        kNa = 0xC5, kNu = 0xC7, kFu = 0xCC, kMu = 0xD1, kRu = 0xD9;

bool IsMark(unsigned char c) { return c == kDakuten || c == kHandakuten; }

// The morpheme's code, 0 outside the text.
int CodeAt(const WORD* codes, int i, int count) { return i >= 0 && i < count ? codes[i] : 0; }

// The morpheme's notation is exactly the one-character text.
bool TextIs(const WCHAR* notation, const int* no, int i, const WCHAR* text) {
  return no[i + 1] - no[i] == 1 && notation[no[i]] == text[0];
}

// Returns 4 for an independent word, a symbol or an unclassed code, 1 for an inflection ending,
// and 2 for other dependent parts. An ending right after an auxiliary belongs to that auxiliary
// and counts as 2: code 105 gives 1 after code 1, but 2 after code 79. That test must therefore
// come before the plain ending test.
int ChkMrpType(int code, const WORD* codes, int i) {
  if (IsJiritu(code)) return 4;
  if (i > 0 && codes[i - 1] != 0 && IsHojo(codes[i - 1]) && IsGobi(code)) return 2;
  if (IsGobi(code)) return 1;
  if (!IsHojo(code) && !IsFuzo(code)) return 4;
  return 2;
}

// Lengths are stored in bytes of the record, so 300 is kept as 255 instead of wrapping to 44.
BYTE Clamp(int n) { return static_cast<BYTE>(std::min(n, 255)); }

}  // namespace

CLinkMrp::CLinkMrp(CAnalysis* analysis) : m_pAnalysis(analysis) {}
CLinkMrp::~CLinkMrp() = default;

// Finds the morpheme that starts at the cursor when reading forward, or ends there when reading
// backward. With offsets 0, 2, 5 and the cursor at 2 the result is 1 forward and 0 backward. A
// cursor inside a morpheme, such as 3, gives -1.
int CLinkMrp::GetCsrPos(const int* offsets, int textLength, int cursor, int count, int direction) {
  if ((cursor == 0 && direction == -1) || (cursor == textLength && direction == 1) || count < 0)
    return -1;
  if (direction != 1 && direction != -1) return -1;
  for (int i = 0; i <= count; ++i) {
    if (offsets[i] == cursor) return direction == 1 ? i : i - 1;
  }
  return -1;
}

// Tells whether the morpheme at p and its neighbour in the reading direction belong to one clause.
// The pair is put in text order first, so most rules need not know the direction.
int CLinkMrp::AddBunsetu(const Input& in, int p) const {
  const bool forward = in.direction == 1;
  const int left = CodeAt(in.codes, forward ? p : p - 1, in.count);
  const int right = CodeAt(in.codes, forward ? p + 1 : p, in.count);
  // A numeral and its percent sign form one clause read forward only.
  const int sign = forward ? p + 1 : p;
  if ((forward ? p + 2 < in.count : p + 1 < in.count) &&
      (TextIs(in.notation, in.no, sign, wcPercent1) || TextIs(in.notation, in.no, sign, wcPercent2)) &&
      left == kUserNumeral)
    return forward ? 1 : 0;
  // Punctuation is taken along when reading backward, to reach the clause before it, but ends the
  // clause when reading forward.
  if (IsKutou(right)) return forward ? 0 : 1;
  if (left == kTeinei && IsJiritu(right)) return forward ? 1 : 0;
  // An auxiliary joins whatever precedes it. An ending or ancillary word joins only after an
  // independent word, an auxiliary or another of its own group, so never after a symbol.
  if (IsHojo(right)) return 1;
  if (IsHojo(left) && IsGobiFuzo(right)) return 1;
  if (IsJiritu(left) && IsGobiFuzo(right)) return 1;
  if (IsGobiFuzo(left) && IsGobiFuzo(right)) return 1;
  return 0;
}

// Fills the record from morphemes start to end and returns the index of the last one of type 4,
// whose class code and reading stand for the word. Returns -1 if there is none or if a class
// cannot be converted. The length members are added to, so the caller must have zeroed them.
int CLinkMrp::SetDataMember(const Input& in, int start, int end) {
  HTBL2& e = m_record;
  int f = -1;
  int encho = 0, fuzo = 0, stemBytes = 0;
  m_readingStart = in.ro[start];
  m_notationStart = in.no[start];
  for (int i = start; i <= end; ++i) {
    const int type = ChkMrpType(in.codes[i], in.codes, i);
    const int readingLen = in.ro[i + 1] - in.ro[i];
    const int notationLen = in.no[i + 1] - in.no[i];
    if (type == 4) {
      const int code = CvtTesselHinCode2QuibHinCode(in.codes[i]);
      if (code == 0) return -1;
      CAnalysis::CatChkUsrHin(e.HinsiInfo, static_cast<BYTE>(code & 0xFF));
      e.TangoAttr = static_cast<BYTE>(code);
      m_hinsiCode = static_cast<WORD>(code);
      f = i;
    }
    m_readingLen += readingLen;
    m_notationLen += notationLen;
    // Only the first two morphemes are sorted by type; from the third on every reading counts as
    // ancillary. Readings of 4, 2 and 2 bytes with types 4, 1 and 2 give EnchoLen 2 and
    // FuzoYomiLen 4.
    if (i <= start + 1) {
      if (type == 1) {
        encho += readingLen;
        fuzo += readingLen;
      } else if (type == 4) {
        stemBytes += 2 * notationLen;
      } else {
        fuzo += readingLen;
      }
    } else {
      fuzo += readingLen;
    }
  }
  e.EnchoLen = Clamp(encho);
  e.FuzoYomiLen = Clamp(fuzo);
  e.WordHyoLen = Clamp(stemBytes);
  return f;
}

// The order of the tests matters: the two top bits of h[13] outrank the inflecting classes, which
// outrank the remaining bits. So h[13] = 0x20 alone gives 128, but together with h[15] = 0x80 it
// gives 32.
BYTE CLinkMrp::GetRoute(const BYTE* h) {
  if (h[13] > 63) return 128;
  if (h[15] >= 4 || h[16] > 7 || ((h[15] | h[16]) & 0x03) || (h[14] & 0x02)) return 32;
  if ((h[13] & 0xEC) || (h[14] & 0x80)) return 128;
  return 64;
}

// Tests whether the last kana can end a form that modifies a noun. A voicing mark is a byte of its
// own, so for ｸﾞ the byte before the mark is tested.
int CLinkMrp::YogenRentaiChk(const unsigned char* reading, int length) {
  if (reading == nullptr || length < 1) return 0;
  unsigned char c = reading[length - 1];
  if (IsMark(c) && length > 1) c = reading[length - 2];
  switch (c) {
    case kI: case kU: case kKu: case kSu: case kTa: case kTsu:
    case kNa: case kNu: case kFu: case kMu: case kRu:
      return 1;
    default:
      return 0;
  }
}

// The stricter test: the whole part after the word must be inflection ending, and it must fit one
// of the word's own classes. Bytes past the end read as 0, so c1 == 0 means an ending of one byte.
int CLinkMrp::YogenRentaiKatuyoChk(const unsigned char* reading, const HTBL2& e) {
  const int n = e.FuzoYomiLen;
  if (reading == nullptr || e.EnchoLen != n || n == 0) return 0;
  const unsigned char c0 = reading[0], c1 = n > 1 ? reading[1] : 0, c2 = n > 2 ? reading[2] : 0;
  const BYTE k = HinsiView(e.HinsiInfo).VerbClass();
  if (c1 == 0 && (((k & 0x02) && c0 == kI) ||
                  ((HinsiView(e.HinsiInfo).OtherClass() & hinbit::kAdjectivalNoun) && c0 == kNa)))
    return 1;
  if ((k & 0x80) && (c1 == 0 || (IsMark(c1) && c2 == 0))) {
    switch (c0) {
      case kU: case kKu: case kSu: case kTsu: case kNu: case kFu: case kMu: case kRu:
        return 1;
      default:
        break;
    }
  }
  if ((k & 0x40) && c0 == kRu && c1 == 0) return 1;
  if ((k & 0x20) && c0 == kSu && c1 == kRu) return 1;
  if ((k & 0x10) && c0 == kSu && c1 == kDakuten && c2 == kRu) return 1;
  return 0;
}

// A return of 0 covers both rejected input and a clause whose word got no number; in the second
// case the outputs and the record are filled all the same.
int CLinkMrp::CreateBunsetu(const WCHAR* notation, const unsigned char* reading, int count,
                            int cursor, const int* notationOffsets, const int* readingOffsets,
                            const WORD* codes, int direction, int& readingStart, int& readingLen,
                            int& notationStart, int& notationLen, HTBL2*& record) {
  m_readingLen = 0;
  m_notationLen = 0;
  if (notation == nullptr || reading == nullptr || notationOffsets == nullptr ||
      readingOffsets == nullptr || codes == nullptr || count < 1)
    return 0;
  // The offsets come from the application: every one is checked before the
  // texts are indexed with it.
  const int units = quibtext::UnitLength(notation);
  const int bytes = quibtext::UnitLength(reading);
  // Starting at 0, never falling and ending within the text together prove that every offset lies
  // within it.
  if (notationOffsets[0] != 0 || readingOffsets[0] != 0) return 0;
  for (int i = 0; i < count; ++i) {
    if (notationOffsets[i + 1] < notationOffsets[i] || readingOffsets[i + 1] < readingOffsets[i])
      return 0;
  }
  if (notationOffsets[count] > units || readingOffsets[count] > bytes) return 0;

  const Input in{notation, reading, count, notationOffsets, readingOffsets, codes, direction};
  int p = GetCsrPos(notationOffsets, units, cursor, count, direction);
  if (p < 0 || p >= count) return 0;
  int start = 0, end = 0;
  if (direction == -1) {
    // Reading backward from inside the text, the cursor must stand at a clause boundary: an
    // independent word or symbol follows, or the morpheme before it has a code from 1 to 22.
    if (cursor != notationOffsets[count]) {
      const int after = CodeAt(codes, p + 1, count);
      const int before = codes[p];
      if (!IsJiritu(after) && !IsKigou(after) && !(before >= 1 && before <= kNounLikeLast)) return 0;
    }
    end = p;
  } else {
    start = p;
  }
  m_record.clear();
  // The caller gets a pointer to the member, which this object keeps owning.
  record = &m_record;
  // A neighbour outside the text never joins.
  while ((direction == 1 ? p + 1 < count : p > 0) && AddBunsetu(in, p)) p += direction;
  if (direction == -1) start = p; else end = p;
  if (end < start) return 0;

  const int f = SetDataMember(in, start, end);
  if (f < 0 || f >= count) return 0;
  readingStart = static_cast<int>(m_readingStart);
  readingLen = static_cast<int>(m_readingLen);
  notationStart = static_cast<int>(m_notationStart);
  notationLen = static_cast<int>(m_notationLen);
  const int fUnits = notationOffsets[f + 1] - notationOffsets[f];
  const int fBytes = readingOffsets[f + 1] - readingOffsets[f];
  // Must come before the copies below, which rely on the word fitting the fixed buffers with a
  // terminator.
  if (m_notationLen <= 0 || fUnits > kNotationMax || fBytes > kReadingMax) return 0;

  HTBL2& e = m_record;
  BYTE* h = e.HinsiInfo;
  int result = 0;
  if (m_pAnalysis != nullptr && m_pAnalysis->m_pEngine != nullptr) {
    CAnalysis& a = *m_pAnalysis;
    unsigned char word[kReadingMax + 1] = {};
    std::memcpy(word, reading + readingOffsets[f], fBytes);
    WCHAR wordNotation[kNotationMax + 1] = {};
    std::memcpy(wordNotation, notation + notationOffsets[f], fUnits * sizeof(WCHAR));
    a.CheckDic();
    // DicGet takes no arguments: the mode and the reading have to be set in the analysis object
    // before the call.
    a.m_nLookMode = 1;
    std::memset(a.m_szLookYomi, 0, sizeof a.m_szLookYomi);
    std::memcpy(a.m_szLookYomi, word, fBytes);
    a.DicGet();
    a.m_Except.init(0, a.m_pEngine, a.m_pDic);
    if (a.m_pBunmyaku != nullptr &&
        a.m_pBunmyaku->RepCommonDicGet(word, wordNotation, static_cast<BYTE>(m_hinsiCode & 0xFF),
                                       &e.TangoNo)) {
      result = 1;
    }
  }
  // A word that was not found but has this class bit still counts as a success, marked by the high
  // bits of its number.
  if (!result && (h[13] & 0x20)) {
    result = 1;
    e.TangoNo |= 0xA0000000;
  }
  if (h[13] & 0xCC) h[17] |= 0x20;
  e.Route = GetRoute(h);

  const int fuzo = e.FuzoYomiLen;
  if (fuzo != 0) {
    // A FuzoYomiLen that was capped at 255 is refused here too, so the tail below always lies
    // within the clause's reading.
    if (fuzo > kReadingMax || fuzo > m_readingLen) return 0;
    const unsigned char* tail = reading + m_readingStart + m_readingLen - fuzo;
    const bool inflects = h[15] > 3 || h[16] > 7 || ((h[15] | h[16]) & 0x03) || (h[14] & 0x02);
    if (inflects) {
      if (YogenRentaiChk(tail, fuzo)) {
        e.Kakari = 8;
        if (YogenRentaiKatuyoChk(tail, e)) h[19] = 16;
      }
    } else if ((h[13] & 0x40) && (h[15] & 0x20)) {
      if (CAnalysis::GakYogenSahenChk(tail, static_cast<short>(fuzo)))
        h[13] = static_cast<BYTE>(h[13] & ~0x40);
      else
        h[15] = static_cast<BYTE>(h[15] & ~0x20);
    }
    // The word has both a class that does not inflect and one that does, and the ending decides
    // which stays. With just these two bits set, a positive check leaves route 32 and a negative
    // one 128.
    if ((h[13] & 0x80) && (h[14] & 0x02)) {
      if (CAnalysis::GakYogenKeidouChk(tail, static_cast<short>(fuzo)))
        h[13] = static_cast<BYTE>(h[13] & ~0x80);
      else
        h[14] = static_cast<BYTE>(h[14] & ~0x02);
    }
    // Worked out again because the class bits may just have changed.
    e.Route = GetRoute(h);
  } else if (h[13] > 63) {
    // With nothing after the word the inflecting classes are dropped. The route need not be
    // renewed, as h[13] above 63 gives 128 before those bits are looked at.
    h[14] = static_cast<BYTE>(h[14] & ~0x02);
    h[15] = h[16] = 0;
  }
  return result;
}
