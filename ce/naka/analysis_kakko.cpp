// CAnalysis: bracket and symbol conversion. A bracket or a symbol typed as
// a reading code converts to a list of alternative characters, and short
// symbol sequences (arrows, ellipses, double slashes) to their own lists;
// the character the user chooses moves to the front of its list. The
// learned orders live in memory only: the engine keeps the bracket and
// symbol records, the analyser its copy of the extended table, and
// InitKakkoHenkanData puts the built-in order back.
#include <cstring>
#include <new>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/kakko_hyoki.h"
#include "ce/naka/yomi_kana.h"
#include "common/text_units.h"

namespace {

using namespace yomi;

struct KakkoData {
  unsigned char open, close;
  const char16_t* opens;
  const char16_t* closes;
};

// The four bracket pairs, in their initial order.
const KakkoData kKakko[kKakkoCount] = {
    {kOpenKagi, kCloseKagi, u"「『【‘“［｛〈《（〔｢[{(\"'", u"」』】’”］｝〉》）〕｣]})\"'"},
    {'[', ']', u"［「『【‘“｛〈《（〔[｢{(\"'", u"］」』】’”｝〉》）〕]｣})\"'"},
    {'(', ')', u"（〔｛〈《「『【‘“［({｢[\"'", u"）〕｝〉》」』】’”］)}｣]\"'"},
    {'{', '}', u"｛〈《「『【‘“［（〔{｢[(\"'", u"｝〉》」』】’”］）〕}｣])\"'"},
};

struct KigouData {
  unsigned char code;
  const char16_t* hyoki;
};

// The nineteen symbols, in their initial order.
const KigouData kKigou[kKigouCount] = {
    {'"', u"”“’‘\"'"},    {kTen, u"、，､,"},        {kMaru, u"。．？！…‥｡.?!"},
    {',', u"，、,､"},     {'.', u"．。？！…‥.｡?!"}, {kChoon, u"ー－～±―ｰ-"},
    {'-', u"－ー～±―-ｰ"}, {'\'', u"’‘”“'\""},       {'`', u"｀‘`"},
    {'*', u"＊×※*"},      {'+', u"＋±+"},           {'/', u"／・＼÷…‥/･"},
    {'<', u"＜≦≪<"},      {'=', u"＝≠≡≒〓="},       {'>', u"＞≧≫>"},
    {'\\', u"￥＼\\"},    {'~', u"～￣~"},          {kNakaguro, u"・…‥／＼÷･/"},
    {'|', u"｜∥|"},
};

// The extended symbol table: each reading (ｰ>, ->, <ｰ, <-, ･･･, ///, ･･,
// //) as its length and its codes, then its notations as a length and the
// units, ended by 0; the table ends with a 0 length.
// clang-format off
const WCHAR kKigouEx[] = {
    2, kChoon, '>',  2, 0x30FC, 0xFF1E,  2, 0xFF70, 0x003E,  1, 0x2192,  0,
    2, '-', '>',     2, 0xFF0D, 0xFF1E,  2, 0xFF70, 0x003E,  1, 0x2192,  0,
    2, '<', kChoon,  2, 0xFF1C, 0x30FC,  2, 0x003C, 0xFF70,  1, 0x2190,  0,
    2, '<', '-',     2, 0xFF1C, 0xFF0D,  2, 0x003C, 0x002D,  1, 0x2190,  0,
    3, kNakaguro, kNakaguro, kNakaguro,
        3, 0x30FB, 0x30FB, 0x30FB,  3, 0xFF65, 0xFF65, 0xFF65,  1, 0x2026,
        3, 0xFF0F, 0xFF0F, 0xFF0F,  3, 0x002F, 0x002F, 0x002F,  0,
    3, '/', '/', '/',
        3, 0xFF0F, 0xFF0F, 0xFF0F,  3, 0x002F, 0x002F, 0x002F,  3, 0x30FB, 0x30FB, 0x30FB,
        3, 0xFF65, 0xFF65, 0xFF65,  1, 0x2026,  0,
    2, kNakaguro, kNakaguro,
        2, 0x30FB, 0x30FB,  2, 0xFF65, 0xFF65,  1, 0x2025,  2, 0xFF0F, 0xFF0F,  2, 0x002F, 0x002F,  0,
    2, '/', '/',
        2, 0xFF0F, 0xFF0F,  2, 0x002F, 0x002F,  2, 0x30FB, 0x30FB,  2, 0xFF65, 0xFF65,  1, 0x2025,  0,
    0,  // the end of the table
};
// clang-format on

// Limits of the extended table, which learning rewrites.
constexpr int kKigouExEntries = 100;
constexpr int kKigouExNotations = 100;
constexpr int kKigouExYomiMax = 32;
constexpr int kKigouExHyokiMax = 31;

// The longest built-in list (a bracket list) as an output list: four
// bytes per unit, and its end.
constexpr int kHenkanBufUnits = (kKakkoHyokiMax * 4 + 2) / 2;

// The codes that are symbols besides the nineteen.
bool InSymbolRanges(unsigned char c) {
  return (c >= 0x20 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) ||
         (c >= 0x7B && c <= 0x7E) || (c >= kMaru && c <= kTen);
}

// Moves entry k of a list of `n` units to the front.
void ToFront(WCHAR* list, int n, int k) {
  if (k <= 0 || k >= n) return;
  const WCHAR chosen = list[k];
  std::memmove(list + 1, list, k * sizeof(WCHAR));
  list[0] = chosen;
}

}  // namespace

const char16_t kOpenKakkoHyoki[] = u"「『【‘“［｛〈《（〔｢[{(\"'";
const char16_t kCloseKakkoHyoki[] = u"」』】’”］｝〉》）〕｣]})\"'";

int CAnalysis::InitKakkoHenkanData() {
  if (m_pEngine != nullptr) {
    for (int i = 0; i < kKakkoCount; ++i) {
      KAKKO_CNV& r = m_pEngine->m_aKakkoCnv[i];
      r = KAKKO_CNV{};
      r.byOpen = kKakko[i].open;
      r.byClose = kKakko[i].close;
      std::memcpy(r.wzOpen, kKakko[i].opens, quibtext::UnitLength(kKakko[i].opens, kKakkoHyokiMax) * 2);
      std::memcpy(r.wzClose, kKakko[i].closes, quibtext::UnitLength(kKakko[i].closes, kKakkoHyokiMax) * 2);
    }
    for (int i = 0; i < kKigouCount; ++i) {
      KIGOU_CNV& r = m_pEngine->m_aKigouCnv[i];
      r = KIGOU_CNV{};
      r.byCode = kKigou[i].code;
      std::memcpy(r.wzHyoki, kKigou[i].hyoki, quibtext::UnitLength(kKigou[i].hyoki, kKigouHyokiMax) * 2);
    }
  }
  if (m_pHenkanBuf == nullptr) m_pHenkanBuf = new (std::nothrow) WCHAR[kHenkanBufUnits]();
  if (m_pKigouExData == nullptr)
    m_pKigouExData = new (std::nothrow) WCHAR[sizeof kKigouEx / sizeof kKigouEx[0]];
  if (m_pHenkanBuf == nullptr || m_pKigouExData == nullptr) return 0;
  std::memcpy(m_pKigouExData, kKigouEx, sizeof kKigouEx);
  return 1;
}

// ---- Brackets -------------------------------------------------------------------

int CAnalysis::IsOpenKakko(unsigned char code) const {
  if (m_pEngine == nullptr) return 0;
  for (const KAKKO_CNV& r : m_pEngine->m_aKakkoCnv) {
    if (r.byOpen == code) return 1;
  }
  return 0;
}

int CAnalysis::IsCloseKakko(unsigned char code) const {
  if (m_pEngine == nullptr) return 0;
  for (const KAKKO_CNV& r : m_pEngine->m_aKakkoCnv) {
    if (r.byClose == code) return 1;
  }
  return 0;
}

int CAnalysis::IsKakko(unsigned char code) const {
  return IsOpenKakko(code) || IsCloseKakko(code) ? 1 : 0;
}

bool CAnalysis::KakkoOn() const { return m_pEngine != nullptr && m_pEngine->KakkoTransMode != 0; }

// A reading that begins with a bracket of the kind asked and holds no
// other bracket.
int CAnalysis::KakkoYomi(const unsigned char* yomi, short len, bool open) const {
  if (!KakkoOn() || len < 1 || !(open ? IsOpenKakko(yomi[0]) : IsCloseKakko(yomi[0]))) return 0;
  for (short k = 1; k < len; ++k) {
    if (IsKakko(yomi[k])) return 0;
  }
  return 1;
}

int CAnalysis::IsOpenKakkoYomi(const unsigned char* yomi, short len) const {
  return KakkoYomi(yomi, len, true);
}

int CAnalysis::IsCloseKakkoYomi(const unsigned char* yomi, short len) const {
  return KakkoYomi(yomi, len, false);
}

int CAnalysis::IsKakkoYomi(const unsigned char* yomi, short len) const {
  return len == 1 && (IsOpenKakkoYomi(yomi, len) || IsCloseKakkoYomi(yomi, len)) ? 1 : 0;
}

int CAnalysis::IsMatchKakko(unsigned char open, unsigned char close) const {
  if (m_pEngine == nullptr) return 0;
  for (const KAKKO_CNV& r : m_pEngine->m_aKakkoCnv) {
    if (r.byOpen == open && r.byClose == close) return 1;
  }
  return 0;
}

const WCHAR* CAnalysis::GetKakkoHenkanHyoki(unsigned char code) {
  if (!KakkoOn() || m_pHenkanBuf == nullptr) return nullptr;
  for (const KAKKO_CNV& r : m_pEngine->m_aKakkoCnv) {
    if (r.byOpen == code) return HenkanList(r.wzOpen, kKakkoHyokiMax);
    if (r.byClose == code) return HenkanList(r.wzClose, kKakkoHyokiMax);
  }
  return nullptr;
}

// A list of one-character notations into the output buffer.
const WCHAR* CAnalysis::HenkanList(const WCHAR* list, int max) {
  const int n = quibtext::UnitLength(list, max);
  WCHAR* out = m_pHenkanBuf;
  for (int k = 0; k < n; ++k) {
    *out++ = 1;
    *out++ = list[k];
  }
  *out = 0;
  return m_pHenkanBuf;
}

WCHAR CAnalysis::GetMatchKakkoHyoki(WCHAR c) {
  for (int k = 0; kOpenKakkoHyoki[k] != 0; ++k) {
    if (kOpenKakkoHyoki[k] == c) return kCloseKakkoHyoki[k];
  }
  for (int k = 0; kCloseKakkoHyoki[k] != 0; ++k) {
    if (kCloseKakkoHyoki[k] == c) return kOpenKakkoHyoki[k];
  }
  return 0;
}

void CAnalysis::SetKakkoOrder(KAKKO_CNV* record, short k) {
  ToFront(record->wzOpen, quibtext::UnitLength(record->wzOpen, kKakkoHyokiMax), k);
  ToFront(record->wzClose, quibtext::UnitLength(record->wzClose, kKakkoHyokiMax), k);
}

int CAnalysis::GakuKakkoOrder(unsigned char code, WCHAR chosen) {
  if (m_pEngine == nullptr) return 0;
  for (KAKKO_CNV& r : m_pEngine->m_aKakkoCnv) {
    const WCHAR* list = r.byOpen == code ? r.wzOpen : r.byClose == code ? r.wzClose : nullptr;
    if (list == nullptr) continue;
    const int n = quibtext::UnitLength(list, kKakkoHyokiMax);
    for (int k = 0; k < n; ++k) {
      if (list[k] == chosen) {
        SetKakkoOrder(&r, static_cast<short>(k));
        return 1;
      }
    }
    return 0;
  }
  return 0;
}

// ---- Symbols ----------------------------------------------------------------------

// The entry of a reading in the extended table: 1 with its notation list,
// 0 when the reading only begins an entry's, -1 otherwise and for a table
// whose entries exceed the limits.
int CAnalysis::GetKigouEx(const unsigned char* yomi, short len, const WCHAR** list) const {
  const WCHAR* p = m_pKigouExData;
  if (p == nullptr) return -1;
  int answer = -1;
  for (int entry = 0; entry < kKigouExEntries && *p != 0; ++entry) {
    const int n = *p++;
    if (n > kKigouExYomiMax) return -1;
    bool same = len > 0 && len <= n;
    for (int k = 0; same && k < len; ++k) same = (p[k] & 0xFF) == yomi[k];
    p += n;
    if (same && len == n) {
      if (list != nullptr) *list = p;
      return 1;
    }
    if (same) answer = 0;
    // Skip the notation list.
    int notations = 0;
    while (*p != 0) {
      if (*p > kKigouExHyokiMax || ++notations > kKigouExNotations) return -1;
      p += *p + 1;
    }
    ++p;
  }
  return answer;
}

int CAnalysis::IsKigou(unsigned char code) const {
  if (m_pEngine != nullptr) {
    for (const KIGOU_CNV& r : m_pEngine->m_aKigouCnv) {
      if (r.byCode == code) return 1;
    }
  }
  return InSymbolRanges(code) ? 1 : 0;
}

int CAnalysis::IsKigouYomi(const unsigned char* yomi, short len) const {
  if (!KakkoOn()) return 0;
  if (GetKigouEx(yomi, len, nullptr) == 1) return 1;
  return len == 1 && IsKigou(yomi[0]) ? 1 : 0;
}

int CAnalysis::CheckKigouExYomi(const unsigned char* yomi, const unsigned char* attr, short start,
                                short end) const {
  for (short k = start; k <= end; ++k) {
    if (attr[k] & 0x10) return -1;  // a fixed form is not converted
  }
  return GetKigouEx(yomi + start, static_cast<short>(end - start + 1), nullptr);
}

const WCHAR* CAnalysis::GetKigouHenkanHyoki(const unsigned char* yomi, short len) {
  if (!KakkoOn()) return nullptr;
  const WCHAR* list = nullptr;
  if (GetKigouEx(yomi, len, &list) == 1) return list;
  if (len != 1 || m_pHenkanBuf == nullptr) return nullptr;
  for (const KIGOU_CNV& r : m_pEngine->m_aKigouCnv) {
    if (r.byCode == yomi[0]) return HenkanList(r.wzHyoki, kKigouHyokiMax);
  }
  if (!InSymbolRanges(yomi[0])) return nullptr;
  // The code's full-width and, when it differs, half-width form.
  WCHAR full[4] = {}, half[4] = {};
  const int nFull = m_pEngine->ReadToStringW(2, yomi, 1, full);
  const int nHalf = m_pEngine->ReadToStringW(4, yomi, 1, half);
  WCHAR* out = m_pHenkanBuf;
  *out++ = static_cast<WCHAR>(nFull);
  for (int k = 0; k < nFull; ++k) *out++ = full[k];
  if (nHalf != nFull || std::memcmp(full, half, nFull * sizeof(WCHAR)) != 0) {
    *out++ = static_cast<WCHAR>(nHalf);
    for (int k = 0; k < nHalf; ++k) *out++ = half[k];
  }
  *out = 0;
  return m_pHenkanBuf;
}

int CAnalysis::GakuKigouOrder(const unsigned char* yomi, short len, const WCHAR* chosen,
                              short chosenLen) {
  const WCHAR* found = nullptr;
  if (GetKigouEx(yomi, len, &found) == 1) {
    // Rotate the chosen notation to the front of the entry's list.
    WCHAR* list = m_pKigouExData + (found - m_pKigouExData);
    WCHAR* p = list;
    for (int k = 0; k < kKigouExNotations && *p != 0; ++k) {
      const int n = *p;
      if (n == chosenLen && std::memcmp(p + 1, chosen, n * sizeof(WCHAR)) == 0) {
        if (p != list) {
          WCHAR moved[kKigouExHyokiMax + 1];
          std::memcpy(moved, p, (n + 1) * sizeof(WCHAR));
          std::memmove(list + n + 1, list, (p - list) * sizeof(WCHAR));
          std::memcpy(list, moved, (n + 1) * sizeof(WCHAR));
        }
        break;
      }
      p += n + 1;
    }
    return 1;
  }
  if (m_pEngine == nullptr || len < 1 || chosenLen < 1) return 0;
  for (KIGOU_CNV& r : m_pEngine->m_aKigouCnv) {
    if (r.byCode != yomi[0]) continue;
    const int n = quibtext::UnitLength(r.wzHyoki, kKigouHyokiMax);
    for (int k = 0; k < n; ++k) {
      if (r.wzHyoki[k] == chosen[0]) {
        ToFront(r.wzHyoki, n, k);
        return 1;
      }
    }
    return 0;
  }
  return 0;
}

