// CAnalysis: numbers as words. A span typed as digits, or read aloud in
// kana (ｻﾝｾﾞﾝﾛｯﾋﾟｬｸ), is offered as a numeral: the probe of the phrase
// analysis learns that the span is one (or may become one), and each
// notation lookup of the span makes its next notation kind (digits, kanji,
// comma grouping, ...) the current word.
//
// The kana parser keeps two buffers of 13 decimal places, one value per
// place (0 empty, 1 to 9, 11 for a one read aloud): W, the term of the last
// word, and D, the total. A unit after a digit, or after a smaller or equal
// unit, multiplies: when the places of D at and below the term's top are
// empty the term simply joins D (三千 + 二百), otherwise the unit applies to
// what came before it as well (十万, 三千二百万) and that part of D moves
// up. The part that moves is the group below the last large unit already
// written, never the large units themselves: 一億二千万 moves 二千 to
// 二千万 and leaves 一億 where it is.
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/yomi_kana.h"
#include "common/hinsi_view.h"

namespace {

using namespace yomi;

constexpr int kPlaces = 13;              // decimal places of a kana numeral
constexpr int kDigitsMax = 13;           // longest number typed as digits with every kind
constexpr unsigned char kSpokenOneDigit = 11;  // a place holding a one read aloud
constexpr short kModeProbe = 1;
constexpr short kModeNochkNext = 8;
constexpr int kKanaLastKind = 7;
constexpr int kDigitLastKind = 10;
constexpr DWORD kKindMask = 0x1FFFF;
constexpr DWORD kNumeralWord = 0x20000000;
constexpr DWORD kKanaNumeralWord = 0x28000000;

// The numeral words in the order they are tried: a longer word before the
// shorter one it begins with (ﾖﾝ before ﾖ, ｼﾁ and ｼﾞｭｳ before ｼ).
struct NumeralWord {
  unsigned char len;
  unsigned char codes[4];
  bool unit;    // value is a power of ten
  short value;  // the digit, or the power
};
const NumeralWord kWords[] = {
    {2, {kRe, kI}, false, 0},                            // ﾚｲ
    {3, {kSe, kDakuten, kRo}, false, 0},                 // ｾﾞﾛ
    {2, {kI, kSmallTu}, false, 1},                       // ｲｯ
    {2, {kI, kTi}, false, 1},                            // ｲﾁ
    {1, {kNi}, false, 2},                                // ﾆ
    {2, {kSa, kN}, false, 3},                            // ｻﾝ
    {4, {kSi, kDakuten, kSmallYu, kU}, true, 1},         // ｼﾞｭｳ
    {2, {kYo, kN}, false, 4},                            // ﾖﾝ
    {1, {kYo}, false, 4},                                // ﾖ
    {2, {kKo, kDakuten}, false, 5},                      // ｺﾞ
    {2, {kRo, kSmallTu}, false, 6},                      // ﾛｯ
    {2, {kRo, kKu}, false, 6},                           // ﾛｸ
    {2, {kSi, kTi}, false, 7},                           // ｼﾁ
    {2, {kNa, kNa}, false, 7},                           // ﾅﾅ
    {2, {kHa, kSmallTu}, false, 8},                      // ﾊｯ
    {2, {kHa, kTi}, false, 8},                           // ﾊﾁ
    {3, {kKi, kSmallYu, kU}, false, 9},                  // ｷｭｳ
    {1, {kKu}, false, 9},                                // ｸ
    {4, {kSi, kDakuten, kSmallYu, kSmallTu}, true, 1},   // ｼﾞｭｯ
    {1, {kSi}, false, 4},                                // ｼ
    {3, {kHi, kSmallYa, kSmallTu}, true, 2},             // ﾋｬｯ
    {3, {kHi, kSmallYa, kKu}, true, 2},                  // ﾋｬｸ
    {4, {kHi, kDakuten, kSmallYa, kKu}, true, 2},        // ﾋﾞｬｸ
    {4, {kHi, kHandakuten, kSmallYa, kKu}, true, 2},     // ﾋﾟｬｸ
    {2, {kSe, kN}, true, 3},                             // ｾﾝ
    {3, {kSe, kDakuten, kN}, true, 3},                   // ｾﾞﾝ
    {2, {kMa, kN}, true, 4},                             // ﾏﾝ
    {2, {kO, kKu}, true, 8},                             // ｵｸ
    {3, {kTi, kSmallYo, kU}, true, 12},                  // ﾁｮｳ
};
constexpr int kWordCount = sizeof kWords / sizeof kWords[0];
static_assert(kWordCount == 29, "one row per numeral word");

// Rows the sequence rules name.
enum : int {
  kRowRei = 0, kRowZero = 1, kRowIt = 2, kRowIti = 3, kRowSan = 5, kRowYo = 8, kRowRokk = 10, kRowHakk = 14, kRowKu9 = 17,
  kRowJutt = 18, kRowSi4 = 19, kRowHyakk = 20, kRowByaku = 22, kRowPyaku = 23, kRowSen = 24, kRowZen = 25, kRowMan = 26,
  kRowOku = 27, kRowTyou = 28
};

// Whether word `w` may follow word `prev` (-1 when it stands first).
bool MayFollow(int prev, int w) {
  if (prev < 0) {
    // ﾋﾞｬｸ and ﾋﾟｬｸ only follow ｻﾝ, ﾛｯ or ﾊｯ, so they do not start a number.
    return w != kRowByaku && w != kRowPyaku && w != kRowRei && w != kRowZero && w != kRowYo && w != kRowKu9 && w != kRowSi4 && w != kRowZen &&
           w != kRowMan && w != kRowOku && w != kRowTyou;
  }
  const NumeralWord& p = kWords[prev];
  const NumeralWord& c = kWords[w];
  if (!p.unit && !c.unit) return false;
  if (prev == w) return false;
  if (w == kRowRei || w == kRowZero) return false;
  if ((w == kRowByaku || w == kRowZen) && prev != kRowSan) return false;
  if (w == kRowPyaku && prev != kRowRokk && prev != kRowHakk) return false;
  if ((w == kRowSen || w == kRowZen) && p.unit && prev != kRowSen && prev != kRowZen && prev != kRowMan &&
      prev != kRowOku && prev != kRowTyou)
    return false;
  if (prev == kRowJutt || prev == kRowHyakk) return false;
  if (w == kRowMan && (prev == kRowOku || prev == kRowTyou)) return false;
  if (w == kRowOku && prev == kRowTyou) return false;
  return true;
}

// The highest non-empty place of the first `n` places, -1 when all are
// empty.
int Top(const unsigned char* p, int n = kPlaces) {
  for (int i = n - 1; i >= 0; --i) {
    if (p[i] != 0) return i;
  }
  return -1;
}

// Each empty place of `d` takes the value of `w` there.
void AddInto(unsigned char* d, const unsigned char* w) {
  for (int i = 0; i < kPlaces; ++i) {
    if (d[i] == 0) d[i] = w[i];
  }
}

// Moves the places below `limit` up by `k` (every place that leaves them is
// known to be empty).
void ShiftUp(unsigned char* p, int k, int limit) {
  for (int i = limit - 1; i >= 0; --i) p[i] = i >= k ? p[i - k] : 0;
}

// Makes room in `d` for the term whose top digit lands at place `top`
// after a unit of power k; false when the sequence is not a number.
// `floor` is the power of the last large unit written (0 none).
bool KansuujiSft(int top, int k, unsigned char* d, int floor) {
  if (d[top] != 0) return false;        // the place is taken (二千三千)
  if (Top(d, top + 1) < 0) return true;  // the term fits below what came before
  // The unit multiplies what came before it: only the large units do
  // (十百 and 二十三百 are no numbers), and only the group below the last
  // larger unit moves.
  if (k < 4) return false;
  const int limit = floor > k ? floor : kPlaces;
  const int places = Top(d, limit) + 1;
  if (places > k || places + k > limit) return false;
  if (k == 8 && places >= 5) return false;
  ShiftUp(d, k, limit);
  return true;
}

}  // namespace

short CAnalysis::SuusiYomi(unsigned char* digits, const unsigned char* yomi) {
  std::memset(digits, 0, kSusiYomiRoom);
  unsigned char w[kPlaces] = {};
  unsigned char d[kPlaces] = {};
  int prev = -1;
  int floor = 0;
  bool failed = false;
  short result = 1;
  const int len = yomi != nullptr ? static_cast<int>(std::strlen(reinterpret_cast<const char*>(yomi))) : 0;
  if (len == 0) result = -1;
  for (int pos = 0; pos < len && result == 1;) {
    int found = -1;
    for (int r = 0; r < kWordCount; ++r) {
      const NumeralWord& word = kWords[r];
      int i = 0;
      while (i < word.len && pos + i < len && yomi[pos + i] == word.codes[i]) ++i;
      if (i == word.len) {
        found = r;
        break;
      }
      if (pos + i == len) {  // the reading ends inside this word
        result = 0;
        break;
      }
    }
    if (result != 1) break;
    if (found < 0 || !MayFollow(prev, found)) {
      result = -1;
      break;
    }
    const NumeralWord& word = kWords[found];
    if (!word.unit) {
      std::memset(w, 0, sizeof w);
      w[0] = found == kRowIt || found == kRowIti ? kSpokenOneDigit : static_cast<unsigned char>(word.value);
    } else {
      const int k = word.value;
      if (prev < 0 || !kWords[prev].unit || kWords[prev].value <= k) {
        const int top = Top(w);
        if (top < 0) {
          w[k] = 1;
        } else if (top + 1 <= kPlaces - k) {
          ShiftUp(w, k, kPlaces);
        }
        if (!KansuujiSft(Top(w), k, d, floor)) failed = true;
        AddInto(d, w);
        if (k >= 4) floor = k;
      } else {
        std::memset(w, 0, sizeof w);
        w[k] = 1;
        AddInto(d, w);
      }
    }
    prev = found;
    pos += word.len;
  }
  // A sequence whose places collide is no number: it answers as one that
  // is not a numeral, so that the probe does not take it for one.
  if (result == 1 && failed) result = -1;
  if (result == 1) {
    AddInto(d, w);
    int n = 0;
    for (int i = Top(d); i >= 0; --i)
      digits[n++] = d[i] == kSpokenOneDigit ? ';' : static_cast<unsigned char>('0' + d[i]);
    if (n == 0) result = -1;
  }
  if (m_nLookMode == kModeProbe) {
    if (result == 1) HinsiView(m_byLookHin).NounClass() |= 0x20;
    return result;
  }
  return result == 1 ? 1 : -1;
}

short CAnalysis::SuusiHenkan() {
  if (m_pEngine == nullptr || m_nLookEnd < m_nLookStart) return -1;
  const CConvertEngine& ce = *m_pEngine;
  const bool probe = m_nLookMode == kModeProbe;
  const int len = m_nLookEnd - m_nLookStart + 1;
  if (len >= kLookYomiRoom) return -1;

  // Typed digits carry their attribute on every code; any other reading is
  // read as kana.
  bool kana = m_pYomiAtr == nullptr;
  for (int k = m_nLookStart; k <= m_nLookEnd && !kana; ++k) kana = !(m_pYomiAtr[k] & 0x80);
  const unsigned char* number = m_szLookYomi;
  int count = len;
  if (kana) {
    if (probe || m_nSusiKohoCnt == 0) {
      const short parsed = SuusiYomi(m_szSusiYomiBuf, m_szLookYomi);
      if (probe || parsed == -1) return parsed;
    }
    number = m_szSusiYomiBuf;
    count = static_cast<int>(std::strlen(reinterpret_cast<const char*>(m_szSusiYomiBuf)));
    if (count == 0) return -1;
  } else {
    // Only digits go to the formatter.
    for (int i = 0; i < len; ++i) {
      if (number[i] < '0' || number[i] > '9') return -1;
    }
  }
  if (probe) {
    HinsiView(m_byLookHin).NounClass() |= 0x20;
    return 1;
  }

  if (!kana && count > kDigitsMax) {
    if ((m_dwWordInfo & kKindMask) != 0) return -1;
    m_dwWordInfo = 0;
    SuusiOut(SuusiHyokiMake(0, static_cast<short>(count), number), 0);
    return 1;
  }

  ++m_nSusiKohoCnt;
  if (count == 0) return -1;
  const int first = static_cast<int>(kana ? ce.KanSusiHyokiType : ce.SusiHyokiType);
  int kind;
  if (m_nSusiKohoCnt == 1) {
    kind = first;
  } else {
    kind = static_cast<int>(m_dwWordInfo & kKindMask);
    if (m_nSusiKohoCnt == 2 && kind == first + 1) kind = 0;
    if (kind > (kana ? kKanaLastKind : kDigitLastKind)) {
      m_nSusiKohoCnt = 0;
      return -1;
    }
  }
  if (kind < 0 || kind > kDigitLastKind) {
    m_nSusiKohoCnt = 0;
    return -1;
  }
  m_dwWordInfo = static_cast<DWORD>(kind);
  SuusiOut(SuusiHyokiMake(static_cast<short>(kind), static_cast<short>(count), number),
           kana ? 1 : 0);
  return 1;
}

void CAnalysis::SuusiOut(short bytes, short fromKana) {
  if (m_pEngine == nullptr) return;
  int units = bytes / 2;
  if (units < 0) units = 0;
  if (units > kHyokiUnits - 1) units = kHyokiUnits - 1;
  std::memcpy(m_wzHyoki, m_pEngine->SusiHyoki, units * sizeof(WCHAR));
  m_wzHyoki[units] = 0;
  m_nHyokiLen = static_cast<SHORT>(units);
  m_nImiCount = 0;
  m_dwCatWord = 0;
  m_WordData.clear();
  m_dwWordPriority = 0;
  m_byWordInfo[9] |= 0x04;
  m_byWordInfo[13] = 0x20;
  m_byHyokiKind = 13;
  m_dwWordInfo |= fromKana ? kKanaNumeralWord : kNumeralWord;
}
