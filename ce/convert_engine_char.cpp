// CConvertEngine: classes and codes of reading characters, readings that
// may be registered, launchable clause strings, candidate classes, and the
// links to the session's romaji-kana and key-top procedures.
#include <cstddef>
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/soto/cmanager.h"
#include "common/hinsi_view.h"
#include "platform/cm_functable.h"

namespace {

// A JIS X 0208 low byte and the reading byte it maps to.
struct JisPair {
  unsigned char reading;
  unsigned char jis;
};

// Row 0x21 symbols.
constexpr JisPair kSymbolTbl[] = {
    {0x20, 0x21}, {0x21, 0x2A}, {0x22, 0x49}, {0x23, 0x74}, {0x24, 0x70}, {0x25, 0x73},
    {0x26, 0x75}, {0x27, 0x47}, {0x28, 0x4A}, {0x29, 0x4B}, {0x2A, 0x76}, {0x2B, 0x5C},
    {0x2C, 0x24}, {0x2D, 0x5D}, {0x2E, 0x25}, {0x2F, 0x3F}, {0x3A, 0x27}, {0x3B, 0x28},
    {0x3C, 0x63}, {0x3D, 0x61}, {0x3E, 0x64}, {0x3F, 0x29}, {0x40, 0x77}, {0x5B, 0x4E},
    {0x5C, 0x6F}, {0x5D, 0x4F}, {0x5E, 0x30}, {0x5F, 0x32}, {0x60, 0x2E}, {0x7B, 0x50},
    {0x7C, 0x43}, {0x7D, 0x51}, {0x7E, 0x31}, {0xA1, 0x23}, {0xA2, 0x56}, {0xA3, 0x57},
    {0xA4, 0x22}, {0xA5, 0x26}, {0xDE, 0x2B}, {0xDF, 0x2C},
};
static_assert(sizeof kSymbolTbl / sizeof kSymbolTbl[0] == 40, "40 symbols");

// Rows 0x24 and 0x25 (hiragana and katakana share their low bytes):
// plain kana, with the extension codes 0xE0-0xE4 for ゐ, ゑ, ヵ, ヶ, ゎ.
constexpr JisPair kKanaTbl[] = {
    {0xB1, 0x22}, {0xB2, 0x24}, {0xB3, 0x26}, {0xB4, 0x28}, {0xB5, 0x2A}, {0xB6, 0x2B},
    {0xB7, 0x2D}, {0xB8, 0x2F}, {0xB9, 0x31}, {0xBA, 0x33}, {0xBB, 0x35}, {0xBC, 0x37},
    {0xBD, 0x39}, {0xBE, 0x3B}, {0xBF, 0x3D}, {0xC0, 0x3F}, {0xC1, 0x41}, {0xC2, 0x44},
    {0xC3, 0x46}, {0xC4, 0x48}, {0xC5, 0x4A}, {0xC6, 0x4B}, {0xC7, 0x4C}, {0xC8, 0x4D},
    {0xC9, 0x4E}, {0xCA, 0x4F}, {0xCB, 0x52}, {0xCC, 0x55}, {0xCD, 0x58}, {0xCE, 0x5B},
    {0xCF, 0x5E}, {0xD0, 0x5F}, {0xD1, 0x60}, {0xD2, 0x61}, {0xD3, 0x62}, {0xD4, 0x64},
    {0xD5, 0x66}, {0xD6, 0x68}, {0xD7, 0x69}, {0xD8, 0x6A}, {0xD9, 0x6B}, {0xDA, 0x6C},
    {0xDB, 0x6D}, {0xDC, 0x6F}, {0xDD, 0x73}, {0xA6, 0x72}, {0xA7, 0x21}, {0xA8, 0x23},
    {0xA9, 0x25}, {0xAA, 0x27}, {0xAB, 0x29}, {0xAC, 0x63}, {0xAD, 0x65}, {0xAE, 0x67},
    {0xAF, 0x43}, {0xE0, 0x70}, {0xE1, 0x71}, {0xE2, 0x75}, {0xE3, 0x76}, {0xE4, 0x6E},
};

// Voiced kana: the reading byte before the voicing mark 0xDE.
constexpr JisPair kDakuonTbl[] = {
    {0xB3, 0x74}, {0xB6, 0x2C}, {0xB7, 0x2E}, {0xB8, 0x30}, {0xB9, 0x32}, {0xBA, 0x34},
    {0xBB, 0x36}, {0xBC, 0x38}, {0xBD, 0x3A}, {0xBE, 0x3C}, {0xBF, 0x3E}, {0xC0, 0x40},
    {0xC1, 0x42}, {0xC2, 0x45}, {0xC3, 0x47}, {0xC4, 0x49}, {0xCA, 0x50}, {0xCB, 0x53},
    {0xCC, 0x56}, {0xCD, 0x59}, {0xCE, 0x5C},
};

// Semi-voiced kana: the reading byte before the mark 0xDF.
constexpr JisPair kHandakuonTbl[] = {
    {0xCA, 0x51}, {0xCB, 0x54}, {0xCC, 0x57}, {0xCD, 0x5A}, {0xCE, 0x5D},
};

// JIS codes with a fixed answer; the first pair with the code wins.
struct SpecialCode {
  int result;
  unsigned short jis;
};
constexpr SpecialCode kSpecialTbl[] = {
    {0x20DE, 0x212B}, {0x20DF, 0x212C}, {0xDE20, 0x212B}, {0xDF20, 0x212C},
    {0xDEB3, 0x2574}, {0x20B0, 0x213C}, {0xB020, 0x213C},
};

constexpr int kMarkNone = 0x20;
constexpr int kMarkVoiced = 0xDE;
constexpr int kMarkSemiVoiced = 0xDF;

template <size_t N>
int LookUp(const JisPair (&table)[N], unsigned char jis, int mark) {
  for (const JisPair& p : table) {
    if (p.jis == jis) return (mark << 8) | p.reading;
  }
  return -1;
}

// The longest reading that may be registered as a word.
constexpr int kMaxDicYomi = 32;

}  // namespace

int CConvertEngine::GetYomiCharKindA(unsigned char c) {
  if (c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0xA0)) return 0;
  if (c >= 0x30 && c <= 0x39) return 0x04;
  if (c >= 0x41 && c <= 0x5A) return 0x42;
  if (c >= 0x61 && c <= 0x7A) return 0x02;
  if (c < 0x7F) return 0x08;
  if (c <= 0xA5) return 0x28;
  if (c <= 0xDF) return 0x01;
  if (c <= 0xE4) return 0x200;
  return 0;
}

int CConvertEngine::sc7(unsigned short jis) {
  if ((jis >> 8) != 0x23) return -1;
  unsigned char low = static_cast<unsigned char>(jis);
  if ((low >= 0x30 && low <= 0x39) || (low >= 0x41 && low <= 0x5A) ||
      (low >= 0x61 && low <= 0x7A)) {
    return (kMarkNone << 8) | low;
  }
  return -1;
}

int CConvertEngine::sconve(unsigned short jis) const {
  if (ZenkakuCodeRule & 0x1) {
    if (jis == 0x2141) return (kMarkNone << 8) | '~';
    if (jis == 0x2131) return -1;
  }
  if (ZenkakuCodeRule & 0x2) {
    if (jis == 0x212E) return -1;
    if (jis == 0x2146) return (kMarkNone << 8) | '`';
  }
  if (ZenkakuCodeRule & 0x4) {
    if (jis == 0x2176) return -1;
    if (jis == 0x2228) return (kMarkNone << 8) | '*';
  }
  for (const SpecialCode& s : kSpecialTbl) {
    if (s.jis == jis) return s.result;
  }
  const unsigned char row = static_cast<unsigned char>(jis >> 8);
  const unsigned char low = static_cast<unsigned char>(jis);
  if (row == 0x24 || row == 0x25) {
    int r = LookUp(kKanaTbl, low, kMarkNone);
    if (r < 0) r = LookUp(kDakuonTbl, low, kMarkVoiced);
    if (r < 0) r = LookUp(kHandakuonTbl, low, kMarkSemiVoiced);
    if (r >= 0) return r;
  } else if (row == 0x21) {
    int r = LookUp(kSymbolTbl, low, kMarkNone);
    if (r >= 0) return r;
  }
  return sc7(jis);
}

int CConvertEngine::GetCurrentKanaFilterMode() const {
  if (ExpressionMode != 256 || HenMode == 1 || ExtensionState != 0) return 0;
  return WrittenKanaFilterMode >= 1 && WrittenKanaFilterMode <= 7 ? WrittenKanaFilterMode : 0;
}

int CConvertEngine::CheckDicOkYomi(const unsigned char* reading, int mode) {
  if (reading == nullptr) return 0;
  int n = 0;
  while (n <= kMaxDicYomi && reading[n] != 0) ++n;
  if (n == 0 || n > kMaxDicYomi) return 0;
  for (int i = 0; i < n; ++i) {
    const unsigned char c = reading[i];
    if (!((c >= 0x21 && c <= 0x7E) || (c >= 0xA1 && c <= 0xE4))) return 0;
    if (mode != 0) continue;
    // Sentence punctuation cannot be part of a registered reading.
    static constexpr char kPunctuation[] = "!\"(),.?[]{|}";
    if (std::memchr(kPunctuation, c, sizeof kPunctuation - 1) != nullptr) return 0;
    // The kana full stop, brackets and comma stand for sentence structure.
    if (c >= 0xA1 && c <= 0xA4) return 0;
    // A long-vowel or voicing mark cannot begin a word.
    if (i == 0 && (c == 0xB0 || c == 0xDE || c == 0xDF)) return 0;
  }
  return 1;
}

short CConvertEngine::ChangeReadKeyTop(short a1, short a2, short a4, unsigned char* a5,
                                       unsigned char* a6, unsigned char* a7, short* a8,
                                       unsigned char* a10, unsigned char* a11, unsigned char* a12) {
  if (Manager == nullptr) return 0;
  short discard = 0;
  return Manager->ChangeKanaReadSource(a1, a2, 0, a4, a5, a6, a7, a8, &discard, a10, a11, a12);
}

short CConvertEngine::RomaKanaEx(const unsigned char* roma, const unsigned char* attr,
                                 const unsigned char* flags, short length, unsigned char* kana,
                                 unsigned char* kanaAttr, unsigned char* kanaFlags, short* kanaLen,
                                 short* consumed, short* offsets, unsigned char replaceFirst) {
  if (Manager == nullptr) {
    if (kanaLen != nullptr) *kanaLen = 0;
    if (consumed != nullptr) *consumed = 0;
    return 0;
  }
  short result = Manager->RomKanEx(roma, attr, flags, length, kana, kanaAttr, kanaFlags, kanaLen,
                                   consumed, offsets);
  if (replaceFirst != 0 && kana != nullptr && kanaLen != nullptr && *kanaLen > 0) {
    // Input support: a full stop, comma, middle dot or long-vowel mark
    // after a digit (the one just before the new reading, or the byte
    // before it in the new reading) becomes its ASCII form.
    kana[0] = Manager->CharReplace(replaceFirst, kana[0]);
    for (short i = 1; i < *kanaLen; ++i) kana[i] = Manager->CharReplace(kana[i - 1], kana[i]);
  }
  return result;
}

int CConvertEngine::IsExecBunsetuStr(const WCHAR* text, int length, DWORD tangoNo, int flag,
                                     WCHAR* label) const {
  if ((tangoNo & 0x1000000) == 0 || flag != 0 || text == nullptr) return 0;
  if (Manager == nullptr || cmft_FuncTablep == nullptr) return 0;
  auto wcsnicmp = cmft::Entry<CMFT_WcsncmpFn>(CMFT_WCSNICMP);
  if (wcsnicmp == nullptr) return 0;
  const unsigned short e = Manager->GetExecSubstMode();
  const bool launch = ((e & 0x1) && length > 4 && wcsnicmp(text, u"http:", 5) == 0) ||
                      ((e & 0x2) && length > 6 && wcsnicmp(text, u"mailto:", 7) == 0);
  if (!launch) return 0;
  if (label != nullptr) {
    static constexpr WCHAR kLaunch[] = u"起動";
    for (size_t i = 0; i < sizeof kLaunch / sizeof kLaunch[0]; ++i) label[i] = kLaunch[i];
  }
  return 1;
}

int CConvertEngine::isNonStandardCode(WCHAR /*c*/, WORD attr) const {
  const int k = GetKouseiEnvDepCharKind();
  if ((attr & 0x4000) && (k & 0x2) && !(attr & 0x2000)) return 1;
  if ((attr & 0x8000) && (k & 0x1)) return 1;
  if ((attr & 0x2000) && (k & 0x4)) return 1;
  return 0;
}

DWORD CConvertEngine::GetKohoInfo(DWORD tangoNo, const BYTE* hinsi, DWORD kind) {
  if (tangoNo & (0x8000000 | 0x200000 | 0x100000)) return 0;
  if (tangoNo & 0x400000) {
    if ((tangoNo & 0x80000) == 0) return 0x2000000;
    if (kind == 3) return 0xC000000;
    if (kind & 0x2) return 0x4000000;
    if (kind & 0x1) return 0x8000000;
    return 0;
  }
  if (tangoNo & (0x80000000u | 0x20000000 | 0x4000000 | 0x1000000)) return 0;
  if (hinsi == nullptr) return 0x80000000u;
  const BYTE origin = HinsiView(hinsi).Origin();
  if (origin & 0x10) return 0x40000000;
  if (origin & hinbit::kAutoKinds) return 0x20000000;
  return 0x80000000u;
}
