// CAnalysis: prefix priority, a final test of the boundary shift. When the
// front clause of the first path is a prefix word such as ﾀｲ or ﾘｮｳ that
// stands as a clause of its own before a noun, that path is preferred,
// unless one of a list of objections holds.
#include "ce/naka/analysis.h"
#include "ce/naka/sep_hinsi.h"
#include "ce/naka/sep_rule_clause.h"
#include "ce/naka/sep_sel_tables.h"
#include "ce/naka/yomi_literal.h"

namespace {

using namespace yomi;
using namespace yomi::literals;
using sep::Clause;

}  // namespace

// Walks a packed table whose entries are a code byte, a length byte and that many reading bytes.
// The first entry equal to y in length and bytes gives its code; no match, a null y or a len below
// 1 gives 0.
short SepSelChkSettouTable(const unsigned char* y, int len) {
  if (y == nullptr || len <= 0) return 0;
  // The end mark is tested only where a code byte is due, so each pass must leave e exactly on the
  // next entry.
  for (const unsigned char* e = pucSepSelSettouData; *e != kSepTableEnd;) {
    const unsigned char code = *e++;
    const int n = *e++;
    const unsigned char* reading = e;
    // Stepping over the reading before the length test keeps the walk aligned when the entry is
    // skipped.
    e += n;
    if (n != len) continue;
    bool same = true;
    for (int k = 0; k < n && same; ++k) same = reading[k] == y[k];
    if (same) return code;
  }
  return 0;
}

// Returns 1 when path p is preferred, which SepSelShift turns into 101. A 0 is no vote for q: the
// cascade goes on to SepSelShiftByFzSum.
short CAnalysis::SepSelSettogoYuusen(short x, short y, short p, short q) {
  const Clause FP = sep::ClauseOf(*this, x, p), BP = sep::ClauseOf(*this, y, p);
  const Clause FQ = sep::ClauseOf(*this, x, q), BQ = sep::ClauseOf(*this, y, q);
  if (!FP.exists() || !BP.exists() || !FQ.exists() || !BQ.exists() || FP.reading == nullptr)
    return 0;
  if (FP.ans->bySettouCode != 0 || BP.ans->bySettouCode != BQ.ans->bySettouCode) return 0;
  if (!IsTotalHinSettou(x, p)) return 0;
  if (!(BP.h[13] & 0xE0) && !(BP.h[14] & 0x02)) return 0;
  if (SepSelChkTable(pucSepSelDenySettouData, x, q) != 0) return 0;
  // The length runs to the clause end, not the word end, so a prefix word with a tail finds no
  // entry of its length and the rule drops out.
  const short m = SepSelChkSettouTable(FP.reading + FP.pos + FP.J, FP.L - FP.J);
  if (m != 1 && m != 2) return 0;

  const auto demerit = [this](const Clause& c) {
    return TotalHinBits(c.set, c.path, TOTALHIN_DEMERIT) != 0;
  };
  const auto lengthType = [this](const Clause& c) {
    return GetTangoLengthType(c.set, c.path, nullptr);
  };
  bool objection = SepSelGetJiPos(ANS_ROW, p) < SepSelGetJiPos(ANS_ROW, q);
  if (lengthType(BP) == 3 && sep::ModoriLen(BP.h) == 0) objection = true;
  if (demerit(BP) && !demerit(BQ)) objection = true;
  if ((FQ.h[13] & 0xC0) && lengthType(FQ) == 3) objection = true;
  if (IsTotalHinHukusi(x, q)) objection = true;

  // The clauses that follow, one pair at a time, until the paths meet.
  const int pairs = y == ANS_ROW ? 1 : 2;
  // On the second pass both sets move on by one, so the back clauses of the first pass become the
  // fronts.
  for (int i = 0; i < pairs; ++i) {
    const short a = static_cast<short>(x + i), b = static_cast<short>(y + i);
    const Clause AP = sep::ClauseOf(*this, a, p), B1 = sep::ClauseOf(*this, b, p);
    const Clause AQ = sep::ClauseOf(*this, a, q), B2 = sep::ClauseOf(*this, b, q);
    // Only the second pass can fail here, since BP and BQ were checked on entry.
    if (!B1.exists() || !B2.exists()) {
      objection = true;
      break;
    }
    if (B2.tail() == 0 && (IsTotalHinHukusi(b, q) || (B2.h[14] & 0x20))) {
      objection = true;
      break;
    }
    if (B2.S == 2 && Starts(B2, "ｶﾀ"_yomi)) {
      objection = true;
      break;
    }
    // Both paths cut at the same place from here, so later clauses cannot count against p. The two
    // tests above still apply at the meeting point.
    if (B1.pos == B2.pos) break;
    if (B1.ans->bySettouCode != B2.ans->bySettouCode) {
      objection = true;
      break;
    }
    const bool bareNounBefore = (AQ.h[13] & 0xC0) && !(AQ.h[0] & 0x08) && AQ.tail() == 0;
    bool suffixAfter = false;
    if (B2.h[13] != 0 || (B2.h[14] & 0x02)) {
      const short code = SepSelChkTable(pucSepSelSetubiData, b, q);
      // Code 6 alone is waived after ﾄﾞｳ, three bytes with its voicing mark; codes 1 to 5 still
      // count there.
      suffixAfter = code >= 1 && code <= 6 &&
                    !(AP.S == 3 && Starts(AP, "ﾄﾞｳ"_yomi) && code == 6);
    }
    if (!suffixAfter && (B2.h[13] & 0x08) && GetTangoHyokiLen(b, q) == 2)
      suffixAfter = GetOnsetuLen(B2.reading + B2.pos, static_cast<short>(B2.S)) > 2;
    if (bareNounBefore && suffixAfter) {
      objection = true;
      break;
    }
    // Prefix code 2 is stricter: the noun bit is enough, without suffixAfter.
    if (m == 2 && bareNounBefore && (B2.h[13] & 0x08)) {
      objection = true;
      break;
    }
    if (IsTotalHinRentai(a, q) && B2.h[13] != 0) {
      objection = true;
      break;
    }
    if (demerit(B1) && !demerit(B2)) {
      objection = true;
      break;
    }
  }

  if (y == ANS_B) {
    const Clause P2 = sep::ClauseOf(*this, ANS_B, p), P3 = sep::ClauseOf(*this, ANS_ROW, p);
    const Clause Q3 = sep::ClauseOf(*this, ANS_ROW, q);
    const short p3 = GetYomiPos(ANS_ROW, p), q3 = GetYomiPos(ANS_ROW, q);
    // With different row starts, this comparison counts only if p's middle clause has a tail.
    if ((p3 == q3 || P2.tail() > 0) && SepSelGetJiPos(ANS_B, p) < SepSelGetJiPos(ANS_B, q))
      objection = true;
    if (p3 < q3 && (lengthType(P2) == 3 || lengthType(P3) == 3)) objection = true;
    if (IsTotalHinHukusiT(ANS_B, q) && sep::HasPredicateBits(Q3.h)) return 0;
  }
  return objection ? 0 : 1;
}
