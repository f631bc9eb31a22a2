// CAnalysis: the clause-extension test. When the two alternatives of a
// clause (one per route) differ in length and the clause after it is a
// three-kanji word, the segmentation and the phrase analysis ask whether
// the longer alternative is preferred.
#include "ce/naka/analysis.h"
#include "ce/naka/cat_kh.h"
#include "ce/naka/sep_rule_clause.h"
#include "ce/naka/sep_sel_tables.h"
#include "ce/naka/yomi_kana.h"

namespace {

using namespace yomi;
using sep::Clause;

}  // namespace

short CAnalysis::SepSelChkBunsetuPlus(short s, short k) {
  const short before = static_cast<short>(s - 1), after = static_cast<short>(s + 1);
  const CAT_KH* cat = GetCat(s, 0);
  if (cat != nullptr && cat->nKind != 0) return 0;
  if (GetYomiPos(after, kRouteSlots) >= GetYomiPos(after, 0)) return 0;
  const Clause C0 = sep::ClauseOf(*this, before, 0);
  const Clause C4 = sep::ClauseOf(*this, before, kRouteSlots);
  const Clause N = sep::ClauseOf(*this, s, 0);
  short result = 0;
  if (C4.L < C0.L && C4.L > 0 && N.h[13] != 0 && GetTangoLengthType(s, 0, nullptr) == 3) {
    result = 1;
    const bool plainC0 = C0.ans->bySettouCode == 0 && GetTangoLengthType(before, 0, nullptr) <= 2 &&
                         (C0.h[0] & 0x07) == 0;
    const bool bareN = ((N.h[0] & 0x07) != 0 && (N.h[12] & 0xFE) == 0) || N.begins({kSa, kI}) ||
                       N.begins({kKi, kSmallYu, kU});
    const Clause Nk = k != -1 ? sep::ClauseOf(*this, s, k) : Clause{};
    if ((IsTotalHinRentai(before, 0) && C0.L == C0.E) ||
        (C4.S < C0.S && GetOnsetuLen(before, 0) < 3) ||
        (plainC0 && (((C4.h[14] & 0x02) && C0.tail() < C4.tail()) ||
                     (C0.tail() == 0 && C4.tail() == 0 && bareN))) ||
        N.begins({kI, kTi}) ||
        (k != -1 && (GetTangoLengthType(s, k, nullptr) <= 1 || Nk.tail() > 0)))
      result = 0;
  }
  // Words that may be cut short, at the boundaries the alternatives draw.
  if (k != -1) {
    if (GetYomiPos(s, 0) == GetYomiPos(after, kRouteSlots) &&
        SepSpdChkTable(pucMakeShortWord, GetYomiPos(s, kRouteSlots)) != 0)
      result = 1;
    if (SepSpdChkTable(pucMakeShortWord, GetYomiPos(after, k)) != 0) result = 1;
  } else {
    if (SepSpdChkTable(pucMakeShortWord, GetYomiPos(after, kRouteSlots)) != 0) result = 1;
    const int n = N.h[0] & 0x07;
    if (n != 0 && N.exists() &&
        SepSpdChkTable(pucMakeShortWord, static_cast<short>(N.pos + N.S - n)) != 0)
      result = 1;
  }
  return result;
}
