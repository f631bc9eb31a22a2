// CAnalysis: two tests on a pair of paths that cut a reading differently
// around a numeral or counter prefix: which side the pair leans to by two
// reading lists, and whether the pair is decided for the earlier path.
#include "ce/naka/analysis.h"
#include "ce/naka/sep_rule_clause.h"
#include "ce/naka/sep_sel_tables.h"
#include "ce/naka/yomi_kana.h"

namespace {

using namespace yomi;
using sep::Clause;

}  // namespace

// Gives 0 unless p opens with a prefixed clause without a tail, and q makes its first cut earlier
// yet ends its second clause no sooner. The flag case and the reading lists give 1; only the
// closing position comparison gives 2.
short CAnalysis::SepSelIsRokuiin(short set, short p, short q, short flag) {
  if (p == q) return 0;
  const short next = static_cast<short>(set + 1), after = static_cast<short>(set + 2);
  if (GetYomiPos(after, q) < GetYomiPos(after, p)) return 0;
  // First cuts at 4 for p and 2 for q pass; equal cuts give 0.
  if (GetYomiPos(next, q) >= GetYomiPos(next, p)) return 0;
  const Clause P = sep::ClauseOf(*this, set, p);
  const Clause Q = sep::ClauseOf(*this, set, q);
  const Clause P2 = sep::ClauseOf(*this, next, p);
  const Clause Q2 = sep::ClauseOf(*this, next, q);
  if (!P2.exists() || !Q2.exists() || !P.exists()) return 0;
  if (P.ans->bySettouCode == 0) return 0;
  if (P2.ans->bySettouCode == 0 && P2.v[13] != 0 && Q2.ans->bySettouCode != 0) return 0;
  if (P.tail() != 0) return 0;
  if (flag != 0 && (Q.h[13] & 0x20) && Q.tail() > 0) return 1;
  if (Q.L != P.J) return 0;
  const short o = SepSelChkTable(pucSepSelJosusiData, next, p);
  // ｲｼﾞｮｳ (code 1) counts either way, ﾌﾞﾝ (code 2) only with flag set.
  if (sep::IsNominal(P2.v) && (o == 1 || (o == 2 && flag != 0)) &&
      SepSelChkTable(pucSepSelJosusiData, set, p) != 9)
    return 1;
  // ﾃﾝﾁｮｳ (code 1) settles on 1, while ﾊﾂｷﾞ (code 2) forces 0 before the fallback below could give
  // 2.
  const short r = SepSelChkTable(pucSepSelRokuiinData, next, q);
  if (r == 1) return 1;
  if (r == 2) return 0;
  if (!sep::IsPredicate(Q2.v) || (Q2.v[14] & 0x02))
    return SepSelGetJiPos(next, q) < SepSelGetJiPos(next, p) ? 0 : 2;
  return 0;
}

// Only a tie can be decided: neighbouring slots of equal value, both opening with a prefix and
// ending their second clause at the same position.
short CAnalysis::SepSelEvalModification(short set, short p, short q) {
  if (set == ANS_B) {
    if (p % kRouteSlots != 0 || q != p + 1 || !SlotOkIndex(p) || !SlotOkIndex(q) ||
        m_nSlotValue[q] != m_nSlotValue[p])
      return 0;
  } else {
    if (!SlotOkIndex(p) || !SlotOkIndex(q)) return 0;
    // Outside ANS_B the tie lies between the routes' best entries, say 0 for p's route and 1 for
    // q's.
    const short c = m_nRouteBest[p / kRouteSlots];
    if (c < 0 || c % kRouteSlots != 0 || m_nRouteBest[q / kRouteSlots] != c + 1 ||
        m_nRouteValue[q / kRouteSlots] != m_nRouteValue[p / kRouteSlots])
      return 0;
  }
  const short after = static_cast<short>(set + 2);
  if (GetYomiPos(after, p) != GetYomiPos(after, q)) return 0;
  const Clause P = sep::ClauseOf(*this, set, p);
  const Clause Q = sep::ClauseOf(*this, set, q);
  const Clause P2 = sep::ClauseOf(*this, static_cast<short>(set + 1), p);
  if (!P.exists() || !Q.exists() || P.ans->bySettouCode == 0 || Q.ans->bySettouCode == 0 ||
      Q.E >= P.S)
    return 0;
  // Differing values decide at once, so the word list matters only when they agree.
  if (P.J != Q.J) return 1;
  // Words that a numeral and its counter run into (ﾈﾝｻｲ of 年祭...).
  static const Codes kWords[] = {
      {kSi, kDakuten, kKe, kDakuten, kN, kSi, kSmallYu},
      {kNe, kN, kSa, kI},
      {kNe, kN, kKi, kNe, kN},
      {kNe, kN, kSe, kI, kRi, kTu},
      {kKa, kI, kKi, kTo, kDakuten, kU},
  };
  if (P2.exists()) {
    for (const Codes& w : kWords) {
      const int n = static_cast<int>(w.size());
      // ﾈﾝｻｲ has four codes, so four must remain in the reading; this is tested before Begins
      // reads the buffer.
      if (P.L + P2.L >= n && m_pYomi != nullptr && P.pos + P.J + n <= m_nYomiLen &&
          Begins(m_pYomi + P.pos + P.J, n, w))
        return 0;
    }
  }
  return 1;
}
