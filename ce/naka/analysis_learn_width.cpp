// CAnalysis: the learners that need no clause description: width learning
// of a committed character (katakana, alphabet, digits and the symbols
// under width learning) and the word classes that co-occurrence learning
// gives a learning target.
#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "platform/core/ucs_unity.h"
#include "platform/ucs_width.h"

namespace {

// The width groups: their shift in the per-class switches and in the
// width-learning word.
constexpr int kKatakana = 0;
constexpr int kAlphabet = 8;
constexpr int kDigits = 16;
// Tested after the switches are shifted down by the group, so alphabet learning is the bit 0x400
// of ZnhnHykType and digit learning the bit 0x40000.
constexpr DWORD kGroupLearns = 0x04;
constexpr size_t kHanKigoMax = 38;  // symbols the half-width list holds at most

// Numeral-notation kinds: the full-width and half-width forms of one notation.
constexpr int kNumeralFull = 6;
constexpr int kNumeralHalf = 7;

bool Learns(const CConvertEngine& ce, int group) { return ((ce.ZnhnHykType >> group) & kGroupLearns) != 0; }

// Each group owns two bits, 1 for half width and 2 for full width, and the other groups keep
// theirs. For digits and full width, the bits 0x30000 are cleared and 0x20000 is set.
void SetChoice(CConvertEngine& ce, int group, bool full) {
  ce.ZnhnLrnData = (ce.ZnhnLrnData & ~(0x3u << group)) | (static_cast<DWORD>(full ? 2 : 1) << group);
}

}  // namespace

// Alphabet, digits and katakana are tried in that order, and the first group that is both switched
// on and flagged in the attributes is the only one stored. Bit 0x80 of the attributes means full
// width; the result is 1 when a choice was stored.
int CAnalysis::SetZnhnLrnANKType(int attributes) {
  if (m_pEngine == nullptr) return 0;
  CConvertEngine& ce = *m_pEngine;
  const bool full = (attributes & 0x80) != 0;
  if (Learns(ce, kAlphabet) && (attributes & 0x02)) {
    SetChoice(ce, kAlphabet, full);
    return 1;
  }
  if (Learns(ce, kDigits) && (attributes & 0x04)) {
    SetChoice(ce, kDigits, full);
    // Both remembered numeral kinds follow the digit width: 7 becomes 6 for full width and 6
    // becomes 7 for half width, while other kinds stay as they are.
    for (int* kind : {&ce.ZnhnLrnAnkType, &ce.ZnhnLrnAnkType2}) {
      if (full && *kind == kNumeralHalf) *kind = kNumeralFull;
      if (!full && *kind == kNumeralFull) *kind = kNumeralHalf;
    }
    return 1;
  }
  if (Learns(ce, kKatakana) && (attributes & 0x01)) {
    SetChoice(ce, kKatakana, full);
    return 1;
  }
  return 0;
}

// Stores the choice without asking whether alphabet learning is switched on, unlike
// SetZnhnLrnANKType.
void CAnalysis::SetAlphaZnhnLrn(bool fullWidth) {
  if (m_pEngine != nullptr) SetChoice(*m_pEngine, kAlphabet, fullWidth);
}

// The learned list names the symbols wanted in half width, so a half-width commit adds to it and a
// full-width commit removes from it.
int CAnalysis::SetZnhnLrnKigoType(WCHAR character, int attributes) {
  if (m_pEngine == nullptr || !(attributes & 0x28)) return 0;
  CConvertEngine& ce = *m_pEngine;
  const WORD rule = static_cast<WORD>(ce.ZenkakuCodeRule);
  const DWORD half = UCSZenToUCSHan(character, 1, rule);
  const WCHAR h = static_cast<WCHAR>(half & 0xFFFF);
  // A character that the conversion leaves unchanged goes on only if it is flagged as half width
  // already.
  if (h == character && !(half & kHanAlready)) return 0;
  const unsigned char c = static_cast<unsigned char>(UCSToAscii(h, rule) & 0xFF);
  // Code 0x20 counts for a real space alone; another character that comes out as 0x20 must not be
  // learnt as one.
  if (c == 0x20 && h != u' ') return 0;
  if (!CConvertEngine::SymbolListHas(ce.ZnhnLrnKigo, sizeof ce.ZnhnLrnKigo, c)) return 0;

  // A bracket learns with its partner.
  static const unsigned char kPairs[][2] = {{'(', ')'}, {'{', '}'}, {'[', ']'}, {0xA2, 0xA3}};
  unsigned char unit[2] = {c, 0};
  int units = 1;
  for (const auto& p : kPairs) {
    if (c == p[0] || c == p[1]) {
      unit[0] = p[0];
      unit[1] = p[1];
      units = 2;
    }
  }
  unsigned char* list = ce.ZnhnLrnKigoLearned;
  const size_t size = sizeof ce.ZnhnLrnKigoLearned;
  if (attributes & 0x80) {
    for (int u = 0; u < units; ++u) {
      size_t n = CConvertEngine::SymbolListLen(list, size);
      // The index stays put after a removal, because the next code has moved into its place; the
      // shift carries the terminating zero along.
      for (size_t i = 0; i < n;) {
        if (list[i] == unit[u]) {
          for (size_t j = i; j + 1 <= n && j + 1 < size; ++j) list[j] = list[j + 1];
          --n;
        } else {
          ++i;
        }
      }
    }
  } else if (!CConvertEngine::SymbolListHas(list, size, unit[0])) {
    const size_t n = CConvertEngine::SymbolListLen(list, size);
    // The partners of a pair are added together or not at all: with 37 codes held a single symbol
    // still fits, but a bracket pair would make 39 and leaves the list unchanged.
    if (n + units > kHanKigoMax) return 0;
    for (int u = 0; u < units; ++u) list[n + u] = unit[u];
    list[n + units] = 0;
  }
  SetZnhnLrnKigoTypeData();
  return 1;
}

void CAnalysis::SetZnhnLrnUnityType() {
  if (m_pEngine != nullptr) m_pEngine->SetZnhnLrnUnityType();
}

void CAnalysis::SetZnhnLrnKigoTypeData() {
  if (m_pEngine != nullptr) m_pEngine->SetZnhnLrnKigoTypeData();
}

// ---- Word classes of co-occurrence learning ----------------------------------------

int CAnalysis::GakHinChk(const tagGAKTGT* t) {
  const BYTE* P = t->abyHinsi;
  // Without the inflection bits tested here the class is 2, 3 or 4, the first match deciding; the
  // rest of the method gives 1 or 2.
  if (P[15] == 0 && (P[16] == 0 || P[16] == 4) && !(P[14] & 0x03)) {
    if (P[13] & (0xCC | 0x20)) return 2;
    if ((P[14] & (0x80 | 0x10 | 0x40)) || (P[13] & 0x02)) return 3;
    return 4;
  }
  // Lengths that do not fit the buffer or each other give an empty tail, which fails both checks
  // below.
  const int n = t->dwFuzoLen <= t->dwYomiLen && t->dwYomiLen <= sizeof t->abyYomi
                    ? static_cast<int>(t->dwFuzoLen)
                    : 0;
  const unsigned char* anc = t->abyYomi + (n > 0 ? t->dwYomiLen - n : 0);
  if ((P[15] & 0x30) && (P[13] & 0xC0) && GakYogenSahenChk(anc, static_cast<short>(n)) != 1) return 2;
  if ((P[14] & 0x02) && (P[13] & 0xC0) && GakYogenKeidouChk(anc, static_cast<short>(n)) != 1) return 2;
  return 1;
}

int CAnalysis::GakYogenRentaiChk(const tagGAKTGT* t) {
  const DWORD n = t->dwFuzoLen;
  if (n == 0 || t->dwYomiLen == 0 || t->dwYomiLen > sizeof t->abyYomi) return 0;
  DWORD at = t->dwYomiLen - 1;
  unsigned char c = t->abyYomi[at];
  // A voicing mark belongs to the code before it, so in a tail of several codes that code is
  // judged instead.
  if (n > 1 && (c == 0xDE || c == 0xDF) && at > 0) c = t->abyYomi[at - 1];
  switch (c) {
    case 0xB2: case 0xB3: case 0xB8: case 0xBD: case 0xC0: case 0xC2:
    case 0xC5: case 0xC7: case 0xCC: case 0xD1: case 0xD9:
      return 1;
    default:
      return 0;
  }
}

int CAnalysis::GakYogenSahenChk(const unsigned char* codes, short length) {
  if (codes == nullptr) return 0;
  if (length >= 1 && (codes[0] == 0xBB || codes[0] == 0xBC || codes[0] == 0xBD)) return 1;
  // The three-code opening counts only when at least one more code follows it.
  return length >= 4 && codes[0] == 0xC3 && codes[1] == 0xDE && codes[2] == 0xB7 ? 1 : 0;
}

int CAnalysis::GakYogenKeidouChk(const unsigned char* codes, short length) {
  if (codes == nullptr) return 0;
  if (length >= 1 && codes[0] == 0xC5) return 1;
  return length >= 2 && codes[0] == 0xC0 && codes[1] == 0xDE ? 1 : 0;
}

// Units are learnt from left to right, so in a notation of mixed widths the last unit of a group
// settles that group's choice. The unity type is refreshed once, after all units.
void CAnalysis::GZenHanLearn(const WCHAR* notation, int units) {
  if (m_pEngine == nullptr || notation == nullptr) return;
  for (int i = 0; i < units; ++i) {
    WORD attr = 0;
    const int a = GetUCSStringAttrForConvert(0, notation + i, 1, &attr, m_pEngine->ZenkakuCodeRule);
    SetZnhnLrnANKType(a);
    SetZnhnLrnKigoType(notation[i], a);
  }
  SetZnhnLrnUnityType();
}
