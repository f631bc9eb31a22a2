// CAnalysis: the dependency score of one clause on the next for the
// three-clause evaluation. A decision tree over the two clauses' word
// classes, dependency code and readings gives a base value (the first
// branch that applies decides), a list of additive adjustments follows in
// fixed order, and last the rules of the colloquial and literary styles.
#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/sep_hinsi.h"
#include "ce/naka/sep_rule_clause.h"
#include "ce/naka/sep_sel_tables.h"
#include "ce/naka/yomi_kana.h"

namespace {

using namespace yomi;
using sep::Clause;

bool Pred(const BYTE* h) { return sep::HasPredicateBits(h); }
bool Pred4(const BYTE* h) { return sep::HasStrongPredicateBits(h); }
bool CoreNoun(const BYTE* h) { return sep::HasCoreNounBits(h); }
bool NounBits(const BYTE* h) { return sep::HasNounBits(h); }

// The syllables of a clause's reading up to offset n.
short MoraeTo(const Clause& c, int n) {
  // Returns 0 without a reading or for an offset of 0 or less; otherwise counts from the start of
  // the clause, prefixes included.
  if (c.reading == nullptr || n <= 0) return 0;
  return CAnalysis::GetOnsetuLen(c.reading + c.pos, static_cast<short>(n));
}

}  // namespace

// Scores one link between neighbouring clauses. The caller adds such links along a path, so a pair
// that cannot be judged returns a neutral 0. Unlike SepSelKakari it sets no floor, and several
// endings give negative values.
short CAnalysis::SepSelKakari3(short a, short b, short p) {
  const Clause A = sep::ClauseOf(*this, a, p);
  const Clause B = sep::ClauseOf(*this, b, p);
  if (A.L == 0 || !B.exists()) return 0;
  // 0xA6 is ｦ, the first kana letter of the half-width set; the codes just below it are
  // punctuation. A pair whose B starts with such a code, or whose A has one at the end of its
  // tail, gets no score.
  if (B.at(0) < 0xA6) return 0;
  if (A.tail() > 0 && A.at(A.L - 1) < 0xA6) return 0;
  // B has a successor only while it is not in the last row; otherwise C stays empty and the one
  // adjustment that looks at three clauses is skipped.
  const Clause C = b < ANS_ROW ? sep::ClauseOf(*this, static_cast<short>(b + 1), p) : Clause{};
  const BYTE* ha = A.h;
  const BYTE* hb = B.h;
  const int K = A.kakari;
  const int tailA = A.tail(), tailB = B.tail();
  const BYTE* fuzo = A.ans->abyFuzoEnd;
  const BYTE* katu = A.ans->abyFuzoClass;
  const bool settoA = A.ans->bySettouCode != 0, settoB = B.ans->bySettouCode != 0;
  // Words with a numeral prefix or bit 0x20 get length 0 rather than their real one, so the tests
  // for one or two characters below pass them by.
  const int nA = settoA || (ha[13] & 0x20) ? 0 : GetTangoHyokiLen(a, p);
  const int nB = settoB || (hb[13] & 0x20) ? 0 : GetTangoHyokiLen(b, p);
  const bool whole = A.L == A.S;  // no tail on A
  const auto wordCode = [this, p](const unsigned char* table, short set) {
    return SepSelChkTable(table, set, p);
  };
  // A's word part is the three bytes ﾁｮｳ before a numeral or counter B.
  const bool chou = A.S - A.J == 3 && A.beginsAt(A.J, {kTi, kSmallYo, kU}) &&
                    ((hb[13] & 0x20) || (B.ans->bySettouCode & 0xF0));

  short V = 0;
  bool baseDone = false;
  // The lambda lets the first matching rule leave the tree with a plain return while the
  // adjustments after it still run. Rule order therefore matters as much as the conditions.
  const auto base = [&]() -> short {
    // 1. A particle that ends a sentence.
    const int end = m_pEngine != nullptr ? m_pEngine->CurKanaLen : m_nYomiLen;
    // The rule is skipped only when B both ends before the end of the reading and has no tail or
    // one that closes with a kana. A closing mark or the end of the reading is enough to count as
    // the end of the sentence.
    if ((hb[14] & 0x04) &&
        !((tailB == 0 || sep::IsKanaCode(B.at(B.L - 1))) && B.pos + B.L < end))
      return (A.L == A.E && NounBits(ha)) || (!(katu[0] & 0x01) && (katu[0] & 0x30)) ? 10 : 5;
    // 2 to 9.
    if ((ha[13] & 0x20) && whole && ((hb[13] & 0x24) || settoB)) return 10;
    if (K == 1) return 10;
    if (A.L == 1 && (A.begins({kTo}) || A.begins({kNi}))) return settoB ? 5 : 10;
    if (IsTotalHinHukusiT(a, p)) {
      // A predicate raises the value to 11, except after ｲｾﾞﾝ. ｺｳ then loses 1 in either case, so
      // it gives 10 before a predicate and 9 otherwise.
      short v = !Pred(hb) ? 10 : (A.S == 4 && A.begins({kI, kSe, kDakuten, kN}) ? 10 : 11);
      if (A.S == 2 && A.begins({kKo, kU})) --v;
      return v;
    }
    if ((ha[13] & 0xC0) && (ha[3] & 0x10) && whole && Pred(hb)) return 10;
    if ((IsTotalHinSetubi(a, p) || (ha[13] & 0xCC) || (ha[13] & 0x20) || (ha[14] & 0x02)) && whole &&
        (hb[14] & 0x20))
      return 10;
    if (Pred4(ha) && (katu[0] & 0x40) && B.S == 2 && B.begins({kKa, kTa})) return 10;
    if ((ha[13] & 0x40) && whole && B.S == 5 && B.begins({kSi, kHa, kSi, kDakuten, kMe})) return 10;
    // 10. A suffix pair.
    if (((ha[13] & 0xCC) || IsTotalHinSetubi(a, p)) && !(ha[0] & 0x08) && whole &&
        IsTotalHinSetubi(b, p)) {
      // ﾅﾝ before ｶﾉ or ｶﾆ is settled before the table lookup, so the table entry of the suffix
      // plays no part in it.
      if (A.S >= 2 && A.begins({kNa, kN}) && B.S == 1 && B.L == 2 &&
          (B.begins({kKa, kNo}) || B.begins({kKa, kNi})))
        return 5;
      const short t = wordCode(pucSepSelSetubiData, b);
      if (t >= 7 && t <= 9) return 5;
      if (B.S == 2 && (B.begins({kTo, kU}) || B.begins({kTe, kKi}) || B.begins({kSe, kI}))) return 11;
      return 10;
    }
    // 11. A prefix.
    if (IsTotalHinSettou(a, p) && (CoreNoun(hb) || (hb[15] & 0x20))) {
      // The table lowers either start value: 10 becomes 5 for entry 9 and 9 for entry 7, and 5
      // becomes 0 or 4.
      short v = !IsTotalHinSettou(b, p) && hb[13] != 0 ? 10 : 5;
      const short t = wordCode(pucSepSelSettouData, a);
      if (t == 9) v = static_cast<short>(v - 5);
      if (t == 7) v = static_cast<short>(v - 1);
      return v;
    }
    // 12. A noun without a tail before a noun.
    if (ha[13] != 0 && whole && CoreNoun(hb)) {
      short g;
      // g is the path to compare with, chosen by the longer ANS_A reading. A tie goes to the
      // second route here, while KakariPair keeps path 0 on a tie.
      if (a == ANS_A)
        g = GetYomiLen(ANS_A, 0) <= GetYomiLen(ANS_A, kRouteSlots) ? kRouteSlots : 0;
      else
        g = static_cast<short>(p - p % kRouteSlots);
      // Suffixes and particles count as length 0, so the one-character rules below apply to
      // independent words only.
      const int nA2 = IsTotalHinSetubi(a, p) || IsTotalHinJosi(a, p) ? 0 : nA;
      const int nB2 = IsTotalHinJosi(b, p) ? 0 : nB;
      const short t = wordCode(pucSepSelSettouData, b);
      if ((settoB || (hb[13] & 0x04) || (hb[13] & 0x20)) && !chou) return 5;
      if (IsTotalHinJosi(b, p) && !(B.S == 2 && (B.begins({kYo, kRi}) || B.begins({kNa, kRi}))))
        return 5;
      if ((ha[13] & 0x80) && (ha[12] & 0x80) && (hb[13] & 0x80) && (hb[12] & 0x40)) return 10;
      if (tailB >= 3 && B.ends({kKa, kKa, kDakuten})) return 9;
      if ((ha[13] & 0x20) && wordCode(pucSepSelSuusiData, a) == 9) return 5;
      if ((hb[13] & 0x20) && wordCode(pucSepSelSuusiData, b) == 9) return 5;
      // In this table 1 lets a single character stand on either side, 2 only as the earlier clause
      // and 3 only as the later one. That is why this test takes 1 or 3 and the one for A below
      // takes 1 or 2.
      const auto byB = [&]() -> short {
        const short c = wordCode(pucSepSelNotIchikanjiData, b);
        return c == 1 || c == 3 ? 10 : 5;
      };
      const bool su = A.S == 1 && A.begins({kSu});
      // Two single characters side by side are accepted. If ｽ or a prefix entry blocks that, the
      // pair falls to the next test, where the entry of A alone gives 10 or 6.
      if (nA2 == 1 && nB2 == 1 && (!IsTotalHinSettou(b, p) || t == 1 || t == 2) && !su) return 10;
      if (nA2 == 1) {
        const short c = wordCode(pucSepSelNotIchikanjiData, a);
        return c == 1 || c == 2 ? 10 : 6;
      }
      if (nA2 == 2 && nB2 == 1) {
        const Clause G = sep::ClauseOf(*this, a, g);
        // A two-character word before a single one gets 10 without the table if the reference path
        // cuts A at another length, its word there has length type 3, and one of the low three
        // bits of its first byte is set.
        if (A.L != G.L && GetTangoLengthType(a, g, nullptr) == 3 && (G.v[0] & 0x07)) return 10;
        return byB();
      }
      if (nB2 == 1) return byB();
      return 10;
    }
    // 13 to 15.
    if (((ha[13] & 0xCC) || IsTotalHinSetubi(a, p)) && (ha[0] & 0x08) && whole &&
        IsTotalHinSetubi(b, p))
      return 5;
    if (ha[13] != 0 && whole && IsTotalHinHukusi(b, p)) return 5;
    if (IsTotalHinRentai(a, p) && CoreNoun(hb)) {
      // The deductions add up. A pair starting at 10 falls to 5 if byte 13 of B is 0, and to 4 if
      // A is also a strong predicate of more than two syllables without bit 0x20.
      short v = fuzo[1] == 0 ? 10 : 5;
      if (hb[13] == 0) v = static_cast<short>(v - 5);
      if (Pred4(ha) && !(ha[15] & 0x20) && MoraeTo(A, A.S) > 2) --v;
      // This return and the next leave at once, so the deduction for ﾃﾞｼﾀ is not added to theirs.
      if ((IsTotalHinHukusi(a, p) || (ha[14] & 0x02) || (ha[15] & 0x02)) && fuzo[1] == 0 &&
          fuzo[0] - A.E == 2)
        return static_cast<short>(v - 5);
      if ((ha[15] & 0x02) && A.at(A.S) == kKi && !(A.S == 1 && A.begins({kNa})))
        return static_cast<short>(v - 5);
      if (tailA > 3 && A.ends({kTe, kDakuten, kSi, kTa})) v = static_cast<short>(v - 5);
      return v;
    }
    // 16. By dependency code, before a predicate.
    if (Pred(hb) && K == 2) {
      // Only the first matching arm of the chain counts. ｼﾞ as B costs 10, so a start of 10 ends
      // at 0 and a start of 5, with a numeral prefix on a predicate A, at -5.
      short v = Pred(ha) && settoA ? 5 : 10;
      if (Pred4(hb) && B.S == 2 && B.begins({kSi, kDakuten})) {
        v = static_cast<short>(v - 10);
      } else if (Pred4(ha) && whole) {
        v = static_cast<short>(v - 5);
      } else if ((whole || A.ends({kSi}) || A.ends({kTe})) && ((hb[15] & 0x20) || (hb[14] & 0x02))) {
        v = static_cast<short>(v - 5);
      } else if (tailA >= 2 && A.ends({kKa, kWo})) {
        v = static_cast<short>(v - 5);
      } else if (Pred4(hb) && B.S == 1 && B.begins({kHa})) {
        v = static_cast<short>(v - 5);
      } else if (Pred(ha) && !((ha[15] & 0x02) && tailA == 1 && A.ends({kKu})) &&
                 !(tailA == 1 && A.ends({kSi})) && !((ha[15] & 0x80) && tailA == 1 && A.ends({kNi}))) {
        --v;
      }
      return v;
    }
    // A long tail in ﾃﾞ gives 5, but not when ﾏ stands before it: ﾏﾃﾞ keeps 10.
    if (Pred(hb) && K == 3)
      return tailA > 4 && A.ends({kTe, kDakuten}) && A.at(A.L - 3) != kMa ? 5 : 10;
    if (Pred(hb) && K == 9) {
      if ((ha[14] & 0x02) && tailA > 2 && A.ends({kTa, kDakuten, kTo})) return 0;
      if (tailA >= 2 && A.at(A.L - 2) == kNo) return 5;
      return (hb[15] & 0x02) ? 5 : 9;
    }
    // 17. Other codes.
    if (Pred4(ha) && A.L - A.E == 2 && A.ends({kTe, kDakuten}) && Pred(hb))
      return (hb[15] & 0x20) || (hb[14] & 0x02) ? 5 : 10;
    if (Pred(ha) && IsTotalHinRentai(a, p) && Pred4(hb) && B.S == 2 && B.begins({kTo, kI})) return 11;
    if (ha[13] != 0 && whole && Pred4(hb) && B.S == 2 && B.begins({kTo, kI})) return 11;
    const int k = katu[0];
    // Comparing with the full mask asks for both bits together: bit 0x01 and a second bit that
    // names the kind of ancillary. A class with just one of them goes on to the later rules.
    if (IsTotalHinHukusi(a, p) && tailA == 1 && ((k & 0x05) == 0x05 || (k & 0x21) == 0x21))
      return Pred(hb) ? 10 : 5;
    if (ha[13] != 0 && (k & 0x09) == 0x09) {
      short v = tailA < 2 ? 10 : 5;
      // A one-byte tail starts at 10, a longer one at 5, and one arm at most takes 5 off. ﾀﾁ as B
      // then costs 1 more, so the result can be 10, 9, 5, 4, 0 or -1.
      if (tailA >= 2 && (A.at(A.S) == kNo || A.at(A.S) == kTo || A.at(A.L - 2) == kTe)) {
        v = static_cast<short>(v - 5);
      } else if (settoB) {
        v = static_cast<short>(v - 5);
      } else if (IsTotalHinJosi(b, p) && B.L == B.S) {
        // The empty arm after this one keeps v unchanged for a predicate B and for a word that is
        // not exactly one syllable, so only one-syllable words reach the last two arms.
        v = static_cast<short>(v - 5);
      } else if (Pred(hb) || MoraeTo(B, B.S) != 1) {
      } else if (B.S == 1 && (B.begins({kTo}) || B.begins({kI}))) {
        return v;
      } else {
        v = static_cast<short>(v - 5);
      }
      if (B.S == 2 && B.begins({kTa, kTi})) --v;
      return v;
    }
    if ((k & 0x05) == 0x05 && ha[13] != 0 && tailA == 1) return Pred(hb) ? 10 : 5;
    if ((k & 0x41) == 0x41 && ha[13] != 0 && tailA == 1 &&
        ((hb[15] & 0x02) || Pred4(hb) || IsTotalHinHukusi(b, p)))
      return 5;
    if (ha[13] != 0) {
      if ((tailA == 1 && (A.ends({kMo}) || A.ends({kYa}))) ||
          (tailA == 2 && (A.ends({kNi, kHa}) || A.ends({kNi, kMo}))) ||
          (tailA == 3 && A.ends({kTe, kDakuten, kHa}) && !settoB) ||
          (tailA == 2 && A.ends({kSi, kKa}) && Pred(hb)))
        return 5;
      // A tail ｶ normally gives 0. The exception is a parallel ...ｶ ...ｶﾉ: the last test reads the
      // byte just after clause B, which has to be ﾉ.
      if (tailA == 1 && A.ends({kKa}))
        return hb[13] != 0 && tailB == 1 && B.at(B.S) == kKa && B.at(B.L) == kNo ? 10 : 0;
    }
    if (Pred(ha) && tailA > 1 && A.ends({kTa, kMe})) return 1;
    if (ha[13] != 0 && whole) return (hb[14] & 0x02) && nB == 2 ? 6 : 5;
    if (IsTotalHinRentai(a, p)) return fuzo[1] == 0 ? 5 : 0;
    if ((K == 3 || K == 9) && (hb[13] != 0 || IsTotalHinHukusi(b, p) || (hb[14] & 0x40))) {
      // The byte before the last one of A is tested, so for code 9 a tail whose last two bytes
      // start with ﾆ, ﾗ or ﾓ gives 0 instead of 5.
      const unsigned char c = A.at(A.L - 2);
      return K == 9 && (c == kNi || c == kRa || c == kMo) ? 0 : 5;
    }
    if (K == 2 && (hb[13] != 0 || (hb[14] & 0x40) || (hb[14] & 0x20) || IsTotalHinHukusi(b, p)))
      return Pred4(ha) && fuzo[0] != 0 && A.ends({kNi}) ? 0 : 5;
    // 17.14.
    if (Pred4(ha) && A.L - A.E == 2 && A.ends({kTe, kDakuten}) && CoreNoun(hb)) return 0;
    if (sep::IsKanaCode(A.at(0)) && ha[15] == 0 && !(ha[16] & 0xFB) && A.L == A.E && CoreNoun(hb))
      return 5;
    if (B.S == 3 && B.begins({kTe, kDakuten, kSu})) return 5;
    if (ha[13] != 0 && tailA > 0 && A.ends({kNo}) && B.S == 2 && B.begins({kYo, kSi})) return 5;
    // From here on only the ending of A decides, and it is reached only when neither class nor
    // dependency code did. These endings seldom lead on to the next clause, hence 1 or -5; any
    // other gives 0.
    if (tailA >= 2 && A.ends({kNa, kRa})) return 1;
    if (tailA >= 3 && (A.beginsAt(A.S, {kTa, kDakuten, kNo}) || A.ends({kTa, kDakuten, kNo})))
      return -5;
    if (tailA >= 3 && A.ends({kTe, kDakuten, kMo})) return 1;
    if (tailA >= 3 && A.ends({kNa, kSa, kI})) return -5;
    if (tailA >= 2 && A.ends({kMo, kTo})) return -5;
    return 0;
  };
  V = base();
  (void)baseDone;

  // Adjustments, in order.
  if (tailA > 0 && (hb[13] & 0x0C) && !(hb[13] & 0xC0) && !settoB) V = static_cast<short>(V - 5);
  // Makes up for the low base of an adverb ending in ｳ that is used as a verb with ｼ, ｽ or ｾ. An A
  // that is also adnominal and has no third ancillary gains 6 instead of 5.
  if (IsTotalHinHukusi(a, p) && tailA > 1 && A.at(A.S - 1) == kU &&
      (A.at(A.S) == kSi || A.at(A.S) == kSu || A.at(A.S) == kSe) && !A.ends({kNi}))
    V = static_cast<short>(V + (IsTotalHinRentai(a, p) && fuzo[2] == 0 ? 6 : 5));
  // A numeral prefix on A costs 6, except for ﾁｮｳ before a numeral and for a word starting with ｲ.
  // Without a tail, bit 0x02 of byte 15 in B also lifts the cost.
  if (settoA && (tailA > 0 || !(hb[15] & 0x02)) && !chou &&
      !(A.S > A.J && A.at(A.J) == kI))
    V = static_cast<short>(V - 6);
  if (K == 3 && Pred(ha) && fuzo[2] != 0) V = static_cast<short>(V - 5);
  if (K == 2 && ha[13] != 0 && (A.ends({kNo}) || A.ends({kNi}) || A.ends({kTe})) && fuzo[1] != 0)
    V = static_cast<short>(V - 5);
  // Rewards a chain in which A and B are both adnominal and a noun follows in C. It is the one
  // rule here that looks past the pair, so the same A and B can score differently in two paths.
  if (C.exists() && C.h[13] != 0 && IsTotalHinRentai(a, p) && IsTotalHinRentai(b, p) &&
      (((ha[14] & 0x40) && fuzo[1] == 0 && B.ans->abyFuzoEnd[1] == 0) ||
       (ha[13] != 0 && (katu[0] & 0x41) && Pred(hb) && B.ans->abyFuzoEnd[1] == 0)))
    V = static_cast<short>(V + 5);
  if ((ha[13] & 0x80) && A.L == 4 && A.begins({kSo, kRe, kKa, kDakuten})) ++V;
  if (fuzo[0] != 0) {
    // The exceptions name endings in which ｶ belongs to a longer form, such as ﾀﾞｶ and ｼｶ, and B
    // words such as ﾄｳ that may follow a question.
    if (fuzo[1] != 0 && A.ends({kKa}) && (CoreNoun(hb) || (hb[14] & 0x40)) &&
        !(tailA >= 3 && A.ends({kTa, kDakuten, kKa})) && !(tailA >= 2 && A.ends({kSi, kKa})) &&
        !(B.S == 2 && B.begins({kTo, kU})) && !(B.S == 4 && B.begins({kTo, kDakuten, kU, kKa})) &&
        !(B.S >= 3 && B.begins({kNa, kTo, kDakuten}))) {
      const unsigned char c = A.at(A.L - 2);
      // ﾄｶ and ﾉｶ cost 5, any other ending in ｶ costs 10.
      V = static_cast<short>(V - (c == kTo || c == kNo ? 5 : 10));
    } else if (fuzo[2] != 0 && A.ends({kKa, kTo}) && CoreNoun(hb)) {
      V = static_cast<short>(V - 5);
    }
  }
  if ((ha[13] != 0 || (ha[14] & 0x02)) && tailA > 1 && A.ends({kTa, kDakuten}) && !B.begins({kTo}))
    V = static_cast<short>(V - 5);
  if (hb[13] != 0 && tailB > 0 && B.at(B.S) == kSmallTu) V = static_cast<short>(V - 5);
  if (A.L == 3 && B.begins({kTo, kMo, kNi})) V = static_cast<short>(V + 5);
  // For the same readings SepSelKakariAdjust sets its value to 1, while here the pair gains 5. The
  // two scores are separate scales, and a change to one does not carry over to the other.
  if ((ha[13] & 0xC0) && tailA > 0 && A.ends({kTo}) && B.S == 2 && B.begins({kTe, kDakuten}))
    V = static_cast<short>(V + 5);
  if (tailA > 4 && A.ends({kTe, kDakuten, kSi, kSmallYo, kU})) V = static_cast<short>(V - 5);
  // ｼﾖｳ and ﾅｲﾖｳ are left out. The second is tested inside the block, so it skips the deduction
  // without being tried against the ﾖｳｶ arm.
  if (tailA >= 2 && A.ends({kYo, kU}) && A.at(A.L - 3) != kSi) {
    if (!(tailA >= 4 && A.ends({kNa, kI, kYo, kU}))) V = static_cast<short>(V - 5);
  } else if (tailA >= 3 && A.ends({kYo, kU, kKa}) && A.at(A.L - 4) != kSi) {
    V = static_cast<short>(V - 5);
  }
  if (tailA > 3 && A.ends({kTe, kDakuten, kMo, kTo})) V = static_cast<short>(V - 5);
  if (fuzo[0] != 0 && !(fuzo[0] & 0x40) && fuzo[1] != 0 && A.at(fuzo[1]) == kMo &&
      !(katu[1] & 0x01) && (katu[1] & 0x10))
    V = static_cast<short>(V - 5);
  // Both style bits may be set. The two rule sets then run in this order on the same V, and the
  // flag passes from the first to the second, so it must start at 0.
  const short style = Style();
  short flag = 0;
  if (style & 0x1000) SepSelKakariHanasi(a, b, p, &V, &flag);
  if (style & 0x2000) SepSelKakariBungo(a, b, p, &V, &flag);
  return V;
}

// ---- The three-clause evaluation -------------------------------------------

void CAnalysis::SepSelSetTotalKkr(short* marks) {
  // Path totals are measured against the best path of the first route. If that index is out of
  // range, the penalty for fewer word syllables is skipped altogether.
  const short best = m_nSelRouteBest[0];
  // end is a position in the whole reading, not a length. The count starts at the ANS_A clause of
  // path p and is 0 when end does not lie behind it.
  const auto moraeTo = [this](short p, short end) -> short {
    const short from = GetYomiPos(ANS_A, p);
    if (m_pYomi == nullptr || end <= from) return 0;
    return GetOnsetuLen(m_pYomi + from, static_cast<short>(end - from));
  };
  short mB2 = 0, mB3 = 0;
  if (SlotOkIndex(best)) {
    mB2 = moraeTo(best, SepSelGetJiPos(ANS_B, best));
    mB3 = moraeTo(best, SepSelGetJiPos(ANS_ROW, best));
  }
  for (short p = 0; p < kSlotCount; ++p) {
    const bool third = GetYomiLen(ANS_ROW, p) > 0;
    short total = SepSelKakari3(ANS_A, ANS_B, p);
    // The second link counts only if the third clause starts before the point where path 0 ends,
    // so a path cannot gain from a clause beyond that range. The mark costs its 1 only together
    // with this link.
    if (third && GetYomiPos(ANS_ROW, p) < GetYomiPos(ANS_END, 0)) {
      total = static_cast<short>(total + SepSelKakari3(ANS_B, ANS_ROW, p));
      if (marks != nullptr && marks[p] != 0) --total;
    }
    // Word bonuses of the clauses that start before path 0's same clause ends.
    for (short s = ANS_A; s <= ANS_ROW; ++s) {
      if (s == ANS_ROW && !third) continue;
      if (GetYomiPos(s, p) >= GetYomiPos(static_cast<short>(s + 1), 0)) continue;
      const Clause c = sep::ClauseOf(*this, s, p);
      if (!c.exists()) continue;
      // Starts afresh for each clause, and its parts add up: bit 0x60 with the demerit gives 1 - 5
      // = -4.
      short bonus = 0;
      if (c.h[14] & 0x60) ++bonus;
      if (c.tail() > 3 && c.ends({kTo, kNo, kTe, kDakuten})) bonus = static_cast<short>(bonus - 10);
      if (c.h[14] & 0x08) bonus = static_cast<short>(bonus - 5);
      if (c.L == 1 && c.begins({kTu})) bonus = static_cast<short>(bonus - 5);
      if (SepSelIsKkrGenten(s, p) != 0) bonus = static_cast<short>(bonus - 5);
      if ((c.L == 3 && c.S == 2 && c.begins({kTa, kI, kSi})) ||
          (c.L == 3 && c.begins({kRa, kSi, kKi})) ||
          (c.L == 4 && c.begins({kO, kYo, kHi, kDakuten})))
        bonus = static_cast<short>(bonus + 5);
      total = static_cast<short>(total + bonus);
    }
    // A path that reaches as far as the best with fewer syllables of words.
    if (SlotOkIndex(best) && GetYomiLen(ANS_SUM, p) >= GetYomiLen(ANS_SUM, best)) {
      // With a reference of 9 syllables, 5 or fewer cost 10, 6 or 7 cost 5, and 8 or more cost
      // nothing.
      const auto penalty = [](short m, short ref) -> short {
        return m <= ref - 4 ? 10 : m <= ref - 2 ? 5 : 0;
      };
      short cut = penalty(moraeTo(p, SepSelGetJiPos(ANS_ROW, p)), mB3);
      // If the third clause starts where that of the best path does, the count up to the second
      // word can replace the first penalty. The two are not added, so a 10 may also drop to 5.
      if (GetYomiPos(ANS_ROW, p) == GetYomiPos(ANS_ROW, best)) {
        const short second = penalty(moraeTo(p, SepSelGetJiPos(ANS_B, p)), mB2);
        if (second != 0) cut = second;
      }
      total = static_cast<short>(total - cut);
    }
    m_nSlotScore[p] = total;
  }
  for (short p = 0; p < kSlotCount; ++p) {
    // Moves the window one clause back: the link from ANS_CUR into ANS_A comes in and the one from
    // ANS_B to ANS_ROW is taken out. Word bonuses and penalties in the total remain.
    m_nSlotScoreFront[p] = static_cast<SHORT>(SepSelKakari3(ANS_CUR, ANS_A, p) + m_nSlotScore[p] -
                                              SepSelKakari3(ANS_B, ANS_ROW, p));
  }
}

// Needs the totals that SepSelSetTotalKkr stores in m_nSlotScore, so that must run first. It may
// replace the best and second path of a route, then compares the two routes: 1 favours the best of
// the second route, -1 that of the first, 0 neither.
short CAnalysis::SepSelEvaluate3(short* marks) {
  const auto len = [this](short p) { return GetYomiLen(ANS_SUM, p); };
  const short* total = m_nSlotScore;
  // The syllables of d reading bytes from position at.
  const auto morae = [this](short at, short d) -> short {
    // The range is checked against the reading length, so a difference that runs past the end
    // counts as 0 syllables.
    if (m_pYomi == nullptr || d <= 0 || at < 0 || at + d > m_nYomiLen) return 0;
    return GetOnsetuLen(m_pYomi + at, d);
  };
  bool changed[kRouteCount] = {};
  for (short g = 0; g < kRouteCount; ++g) {
    const short b = m_nSelRouteBest[g];
    // A negative index means the route has no best path; its entries are left alone and it cannot
    // be marked as changed.
    if (b < 0) continue;
    const short f = static_cast<short>(g * kRouteSlots);
    short standing[kRouteSlots] = {}, bonus[kRouteSlots] = {};
    for (short k = 0; k < kRouteSlots; ++k) {
      const short p = static_cast<short>(f + k);
      // The best starts at 2 and the second at 1, so neither loses its place by order alone. A
      // path of equal length that leads by 8 gains 10: with a best total of 10, an unmarked path
      // with 18 reaches at least 10 and wins.
      standing[k] = p == b ? 2 : p == m_nSelRouteSecond[g] ? 1 : 0;
      if (len(p) == len(b) && (marks == nullptr || marks[p] == 0) && total[p] >= total[b] + 8)
        standing[k] = static_cast<short>(standing[k] + 10);
      // A path that ends earlier can only gain this bonus, not the one above. It must fall short
      // by fewer than three syllables, lead by more than 12 and be strong in its own right.
      const short d = static_cast<short>(len(b) - len(p));
      if (d > 0 && morae(GetYomiPos(ANS_END, p), d) < 3 &&
          GetYomiPos(ANS_ROW, f) < GetYomiPos(ANS_END, p) && total[p] - total[b] > 12 &&
          (total[p] >= 18 || (total[p] >= 8 && GetOnsetuLen(ANS_SUM, p) >= 9)))
        bonus[k] = 10;
    }
    // A new best by standing; ties go to the later slot.
    if (b % kRouteSlots != 3) {
      // Starting from the current best keeps it unless slot 0, 1 or 2 reaches its standing. A best
      // in slot 3 is not contested at all.
      short c = b;
      for (short k = 0; k < 3; ++k) {
        if (standing[c - f] <= standing[k]) c = static_cast<short>(f + k);
      }
      if (c != b) {
        // The old best becomes the second, and the former second is dropped. This must happen
        // before the new best is stored only in the sense that b still holds the old index.
        m_nSelRouteSecond[g] = b;
        m_nSelRouteBest[g] = c;
      }
    }
    const short nb = m_nSelRouteBest[g];
    if (nb % kRouteSlots != 3) {
      short c = nb;
      for (short k = 0; k < 3; ++k) {
        // Repeats the choice with the bonus for shorter paths but does not move the best. The
        // outcome only sets changed, which later stops this route from losing to a shorter path of
        // the other one.
        if (standing[c - f] + bonus[c - f] <= standing[k] + bonus[k]) c = static_cast<short>(f + k);
      }
      changed[g] = c != nb;
    }
  }

  // The two routes' bests against each other.
  const short b0 = m_nSelRouteBest[0], b1 = m_nSelRouteBest[1];
  // Comparing the routes needs a third clause on both sides. The new best and second paths set
  // above remain in place even when this returns 0.
  if (b0 < 0 || b1 < 0 || GetYomiLen(ANS_ROW, b0) == 0 || GetYomiLen(ANS_ROW, b1) == 0) return 0;
  const short d = static_cast<short>(len(b0) - len(b1));
  const short k = static_cast<short>(total[b1] - total[b0]);
  const auto strong = [&](short p) {
    return total[p] >= 18 || (total[p] >= 8 && GetOnsetuLen(ANS_SUM, p) >= 9);
  };
  if (d >= 0 && GetYomiPos(ANS_ROW, b0) < GetYomiPos(ANS_END, b1)) {
    // With equal reach a lead of 8 is enough: totals of 5 and 13 give 1, while 5 and 12 give 0.
    if (d == 0) return k > 7 ? 1 : 0;
    // The first route reaches further here, so the shorter path wins only under strict terms: at
    // most two syllables missing, a lead of 13 or more, a strong total, overlapping cuts, and no
    // change pending in the first route.
    return !changed[0] && morae(GetYomiPos(ANS_END, b1), d) <= 2 &&
                   SepSelGetJiPos(ANS_B, b0) > GetYomiPos(ANS_ROW, b1) &&
                   GetYomiPos(ANS_END, b1) > GetYomiPos(ANS_ROW, 0) && k >= 13 && strong(b1)
               ? 1
               : 0;
  }
  if (d > 0) return 0;
  if (GetYomiPos(ANS_ROW, b1) < GetYomiPos(ANS_END, b0)) {
    const short d2 = static_cast<short>(-d), k2 = static_cast<short>(-k);
    // The same tests with the roles exchanged; both differences were negated above so that the
    // limits read alike.
    if (d2 == 0) return k2 > 7 ? -1 : 0;
    return !changed[1] && morae(GetYomiPos(ANS_END, b0), d2) <= 2 &&
                   SepSelGetJiPos(ANS_B, b1) > GetYomiPos(ANS_ROW, b0) &&
                   GetYomiPos(ANS_END, b0) > GetYomiPos(ANS_ROW, kRouteSlots) && k2 >= 13 &&
                   strong(b0)
               ? -1
               : 0;
  }
  return 0;
}
