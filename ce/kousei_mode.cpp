#include "ce/kousei_mode.h"

namespace {

// Default mode and number of modes of each kind, in kind order.
struct KindDefault {
  int def;
  int max;
};
constexpr KindDefault kDefaults[CKouseiMode::kKindCount] = {
    {1, 3},    // 0 master switch
    {1, 3},    // 1 dropped-ra
    {1, 3},    // 2 inserted-sa
    {1, 3},    // 3 honorifics
    {1, 2},    // 4 humble/respectful mix-up
    {1, 2},    // 5 misused words
    {1, 2},    // 6 kana usage
    {1, 2},    // 7 correction of confirmed text
    {15, 16},  // 8 consecutive particles (bits)
    {1, 2},    // 9 modifier relations
    {1, 2},    // 10 negation
    {0, 2},    // 11 broken expressions
    {0, 5},    // 12 writing-style unification
    {0, 2},    // 13 passive voice
    {1, 2},    // 14 usage examples
    {1, 3},    // 15 notation rules
    {0, 2},    // 16 trade names
    {1, 2},    // 17 changed names
    {0, 2},    // 18 homophone warnings
    {8, 16},   // 19 environment-dependent characters
    {1, 8},    // 20 environment-dependent character sets (bits)
    {0, 2},    // 21 environment-dependent characters in user words
    {0, 8},    // 22 character code (bits)
    {0, 2},    // 23 character restriction
    {1, 3},    // 24 print-standard forms
    {0, 2},    // 25 print standard in user words
};

}  // namespace

CKouseiMode::CKouseiMode() { Init(); }

void CKouseiMode::Init() {
  for (int k = 0; k < kKindCount; ++k) {
    m_entry[k].def = kDefaults[k].def;
    m_entry[k].max = kDefaults[k].max;
    m_entry[k].mode = kDefaults[k].def;
  }
}

int CKouseiMode::SetOrgMode(kousei_kind k, int m) {
  if (IsKind(k) && m >= 0 && m < m_entry[k].max) m_entry[k].mode = m;
  return 0;
}

int CKouseiMode::GetOrgMode(kousei_kind k) const { return IsKind(k) ? m_entry[k].mode : 0; }

int CKouseiMode::GetModeMax(kousei_kind k) const { return IsKind(k) ? m_entry[k].max : 1; }

int CKouseiMode::GetCurrentMode(kousei_kind k) const {
  if (!IsKind(k)) return 0;
  const int chosen = m_entry[k].mode;
  const int master = m_entry[KOUSEI_MODE].mode;
  switch (k) {
    case KOUSEI_ENVDEPCHAR_KIND:
    case KOUSEI_ENVDEPCHAR_USER:
    case KOUSEI_PRINTSTANDARD_USER:
      return chosen;
    case KOUSEI_ENVDEPCHAR:
      if (master == 1) return chosen;
      if (master == 2) return chosen == 1 ? 2 : chosen;
      return 1;
    default:
      break;
  }
  if (master == 1) return chosen;
  if (master != 2) return 0;
  // Strong proof-reading: a kind that is off takes its default, and the
  // kinds whose default is off are switched on.
  int r = chosen != 0 ? chosen : m_entry[k].def;
  if (r == 0 && (k == KOUSEI_BROKEN || k == KOUSEI_BUNTAI || k == KOUSEI_SYOUHYOU ||
                 k == KOUSEI_DOUONGO_SITEKI)) {
    r = 1;
  }
  if (k == KOUSEI_JOSI) return m_entry[k].def;
  if (k == KOUSEI_HOWTO) return 2;
  return r;
}
