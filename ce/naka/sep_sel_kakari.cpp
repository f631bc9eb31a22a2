// CAnalysis: the dependency value of one clause on the next within a path,
// the boundary adjustments of that value, and the modori length of a
// clause.
//
// The value says how naturally the earlier clause A modifies the later
// clause B; higher is better. A fixed rule tree over the two clauses'
// classes, dependency code, prefixes and readings gives a base value (the
// first rule group that applies decides), and a list of adjustments in
// fixed order moves it; a word with the dependency demerit costs 5 as the
// earlier and 7 as the later clause at the very end. The order of the
// rules is the behaviour: a later rule never runs once an earlier one
// decided.
#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/sep_rule_clause.h"
#include "ce/naka/sep_sel_tables.h"
#include "ce/naka/yomi_kana.h"

namespace {

using namespace yomi;
using sep::Clause;

constexpr int kNoValue = -1000;  // no rule of the group applied

// Noun-like later clause: byte 13 with a bit of 0xCC or 0x20.
bool NounBits(const BYTE* v) { return (v[13] & 0xEC) != 0; }

// Neither a verb nor an adjective by bytes 15 and 16.
bool NoVerbOrAdjective(const BYTE* v) { return !sep::IsVerb(v) && !sep::IsAdjective(v); }

// The syllables of a clause's word (after its prefixes, up to its end).
short WordMorae(const Clause& c) {
  // A clause whose S does not lie past J has no word bytes and counts as 0 syllables, which also
  // keeps a negative length out of the cast. With J 2 and S 5 the three bytes from offset 2 are
  // counted.
  if (c.reading == nullptr || c.S <= c.J) return 0;
  return CAnalysis::GetOnsetuLen(c.reading + c.pos + c.J, static_cast<short>(c.S - c.J));
}

// Counts from the start of the clause, so prefixes are included, unlike WordMorae. upTo is an
// offset within the clause, not a position in the whole reading.
short Morae(const Clause& c, int upTo) {
  if (c.reading == nullptr || upTo <= 0) return 0;
  return CAnalysis::GetOnsetuLen(c.reading + c.pos, static_cast<short>(upTo));
}

// Covers small ぁ to ん; the iteration and prolonged sound marks lie outside and count as not
// hiragana. Rule 4e uses it to find a の that stands between two other kinds of character.
bool IsHiragana(WCHAR c) { return c >= 0x3041 && c <= 0x3093; }

}  // namespace

// The pair (A of set s1, B of set s2) of path p with what the rules read of
// the path's neighbours: the reference path and its clauses, the partner.
struct CAnalysis::KakariPair {
  CAnalysis& an;
  short s1, s2, p;
  Clause A, B;
  // Both are path numbers. ref is the path whose clauses the rules compare with, and partner
  // supplies the other cut of the later clause in adjustment 3.
  short ref = 0, partner = 0;
  // The meaning depends on s1: for ANS_A it is true for any path of the reference route, for a
  // later set only for the reference path itself.
  bool self = false;
  // The demerit flags act twice: several base branches lower their value for them, and the last
  // adjustment subtracts their fixed cost again.
  bool gA = false, gB = false;
  int kA = 0;
  // 0 means no numeral prefix. Adjustment 4 also separates codes up to 15 from those above, and
  // tests the low four bits on their own.
  int SA = 0, SB = 0;
  int hA = 0, hB = 0;
  // End offsets (K) and class bits (KK) of the first three ancillary entries of A. A zero offset
  // is read as "no such entry", so K1 != 0 means that at least a second one follows the word.
  int K0 = 0, K1 = 0, K2 = 0, KK0 = 0, KK1 = 0, KK2 = 0;

  KakariPair(CAnalysis& analysis, short set1, short set2, short path)
      : an(analysis), s1(set1), s2(set2), p(path) {
    A = sep::ClauseOf(an, s1, p);
    B = sep::ClauseOf(an, s2, p);
    if (s1 == ANS_A) {
      // The route with the longer ANS_A reading becomes the reference, and a tie keeps path 0.
      // Lengths 3 and 5 give ref kRouteSlots and partner 0.
      ref = an.GetYomiLen(ANS_A, kRouteSlots) > an.GetYomiLen(ANS_A, 0) ? kRouteSlots : 0;
      self = p / kRouteSlots == ref / kRouteSlots;
      partner = static_cast<short>(ref == 0 ? kRouteSlots : 0);
    } else {
      // Rounds p down to the first slot of its route. Path kRouteSlots + 2 gives ref kRouteSlots
      // and partner kRouteSlots + 1.
      ref = static_cast<short>(p - p % kRouteSlots);
      self = p == ref;
      partner = static_cast<short>(ref + 1);
    }
    // The fields below read through ans, so they are filled only when both clauses exist.
    // Otherwise they keep their zero defaults, and SepSelKakari must test exists() before it uses
    // the pair.
    if (!A.exists() || !B.exists()) return;
    gA = an.SepSelIsKkrGenten(s1, p) != 0;
    gB = an.SepSelIsKkrGenten(s2, p) != 0;
    kA = A.kakari;
    SA = A.ans->bySettouCode;
    SB = B.ans->bySettouCode;
    hA = an.GetTangoHyokiLen(s1, p);
    hB = an.GetTangoHyokiLen(s2, p);
    K0 = A.ans->abyFuzoEnd[0];
    K1 = A.ans->abyFuzoEnd[1];
    K2 = A.ans->abyFuzoEnd[2];
    KK0 = A.ans->abyFuzoClass[0];
    KK1 = A.ans->abyFuzoClass[1];
    KK2 = A.ans->abyFuzoClass[2];
  }
  // The earlier clause is read through h but the later one through v. Rules that need the other
  // vector name A.v or B.h explicitly, so the two are not interchangeable.
  const BYTE* a() const { return A.h; }
  const BYTE* b() const { return B.v; }
  bool particleB() const { return an.IsTotalHinJosi(s2, p) != 0; }
  short lengthTypeB() const { return an.GetTangoLengthType(s2, p, nullptr); }
  Clause refA() const { return sep::ClauseOf(an, s1, ref); }
  Clause refB() const { return sep::ClauseOf(an, s2, ref); }
  short curPath(int k) const { return an.m_nRouteSlot[k]; }
  // Without an engine the end is 0, so a clause that starts at position 0 or later is not taken as
  // lying in the committed prefix.
  short prefixEnd() const { return an.m_pEngine != nullptr ? an.m_pEngine->m_nFuzoPreLen : 0; }
  // The clause of set s1 in path 0 starts inside the committed prefix.
  bool frontInPrefix() const { return an.GetYomiPos(s1, 0) < prefixEnd(); }
};

// A missing clause gives 0, which an existing pair can also score, so the result alone does not
// tell the two apart. The pair is built once and shared by both steps; the base must be computed
// first because the adjustment step can clear bits in the vector of the later clause.
short CAnalysis::SepSelKakari(short s1, short s2, short p) {
  KakariPair k(*this, s1, s2, p);
  if (!k.A.exists() || !k.B.exists()) return 0;
  short x = SepSelKakariBase(k);
  return SepSelKakariAdjust(k, x);
}

// Walks the rule groups from special to general and returns from the first that decides; the
// result lies between 0 and 25. A group may match its outer test and still fall through, as 4c
// does when A has a tail, so a new return inside a group also hides the groups after it.
short CAnalysis::SepSelKakariBase(KakariPair& k) {
  const Clause& A = k.A;
  const Clause& B = k.B;
  const BYTE* a = k.a();
  const BYTE* b = k.b();
  const short s1 = k.s1, s2 = k.s2, p = k.p;
  const int LA = A.L, JA = A.S, EA = A.E, LB = B.L, JB = B.S, EB = B.E;
  const int tailA = A.tail(), tailB = B.tail();
  const bool particleB = k.particleB();

  // 1. A predicate that ends the sentence.
  if ((b[14] & 0x04) &&
      ((tailB > 0 && !sep::IsKanaCode(B.at(LB - 1))) ||
       (m_pEngine != nullptr && B.pos + LB >= m_pEngine->CurKanaLen))) {
    // A noun-like A without ancillaries gets 25 at once. Otherwise the class of its first
    // ancillary decides: 0x10 alone gives 25, while 0x11 (bit 0x01 set) and 0 (neither bit of
    // 0x30) give 7.
    if (EA == LA && (a[13] != 0 || (a[14] & (0x80 | 0x01 | 0x7C)))) return 25;
    return (k.KK0 & 0x01) || !(k.KK0 & 0x30) ? 7 : 25;
  }
  // 2.
  if (k.kA == 16 && (b[13] & 0x20)) return 25;

  // 3. An adnominal before a noun.
  const bool nominalB = IsTotalHinMeisi(s2, p) || b[13] >= 64 || (b[13] & 0x20) ||
                        (b[13] & 0x03) || (b[14] & 0x80) || (b[14] & 0x01) ||
                        ((b[14] & 0x7C) && !(b[14] & 0x08));
  // The tests in this group overlap, so their order matters. An A that runs three bytes past E,
  // ends in ﾀｲ and has no second ancillary gets 10 from the ﾀｲ test, although the length test near
  // the end would give it 11.
  if (IsTotalHinRentai(s1, p) && nominalB && !((b[14] & 0x20) && B.begins({kTo}))) {
    const unsigned char c = A.at(JA);
    const auto particlePair = [&]() -> short { return k.gB && !particleB ? 11 : 13; };
    // The value from this table is a set of bits, unlike the tables below whose values are
    // compared as numbers. Bit 0x02 rejects a predicate A, bit 0x04 an A with a bit of 0x7C in
    // byte 14.
    const short c2 = SepSelChkTable(pucSepSelDenyYougenData, s1, p);
    if (((c2 & 0x02) && sep::IsPredicate(A.v)) || ((c2 & 0x04) && (a[14] & 0x7C))) return 1;
    if (LA == 2 && A.begins({kI, kI})) return 22;
    // Together with the next test this settles where ...ｲｶﾀ is cut: ...ｲ before ｶﾀ scores 14,
    // while a cut before ｲｶﾀ scores 1.
    if (JB == 2 && B.begins({kKa, kTa}) && LA > 0 && A.ends({kI})) return 14;
    if (JB == 3 && B.begins({kI, kKa, kTa})) return 1;
    if (IsTotalHinHukusi(s1, p) && tailA == 2 && A.at(JA - 1) == kU && OneOf(c, {kSi, kSu, kSe}) &&
        !A.ends({kNi}))
      return particlePair();
    // The voiced mark is a byte of its own, so ｿﾞｸ has a word length of 3, not 2. The byte counts
    // in these rules depend on that.
    if (tailA > 0 && JB == 3 && A.ends({kNo}) && B.begins({kSo, kDakuten, kKu})) return 2;
    if (tailA >= 2 && JB == 1 && A.ends({kSi, kTa}) && B.begins({kI})) return 2;
    if (k.K1 == 0 && LA - EA > 1 && A.ends({kTa, kI})) return 10;
    if (LA - EA >= 4 && (A.ends({kTo, kSi, kNa, kI}) || A.ends({kTo, kHa, kNa, kI}))) return 2;
    if (tailA >= 3 && A.ends({kNi, kI, kTa})) return 2;
    if (k.self && LA - EA >= 3 && A.ends({kSi, kTa})) return 2;
    if ((LA - EA >= 2 && A.ends({kTe, kRu})) || (LA - EA >= 3 && A.ends({kTe, kDakuten, kRu})))
      return 2;
    if (tailA >= 2 && (A.ends({kI, kI}) || A.ends({kKu, kRu}) || A.ends({kTo, kNo}))) return 2;
    // A third ancillary gives 3 in any case. A second one does too, unless the bytes at E are the
    // ﾚ or ﾗﾚ that fits the class of the verb; those forms go on to the tests below.
    if (k.K2 != 0) return 3;
    if (k.K1 != 0 && !((a[15] & 0x80) && A.at(EA) == kRe) &&
        !((a[15] & 0x40) && A.beginsAt(EA, {kRa, kRe})))
      return 3;
    if ((a[15] & 0xC0) && LA - EA >= 3) return 5;
    // K0 - EA is the byte length of the first ancillary, so E 3 and K0 5 match.
    if ((IsTotalHinHukusi(s1, p) || (a[14] & 0x02) || (a[15] & 0x02)) && k.K0 - EA == 2) return 5;
    if (LA - EA >= 2 && JB == 3 && B.begins({kTo, kNa, kI})) return 5;
    if ((tailA >= 2 && A.ends({kKi, kRu})) ||
        ((a[15] & 0x02) && A.ends({kKi}) && !(JA == 1 && A.begins({kNa}))))
      return 9;
    if ((sep::IsPredicate(A.v) || k.kA != 8) && Morae(A, LA) <= 2 && k.lengthTypeB() == 3 &&
        sep::ModoriLen(b) == 0)
      return 10;
    if (LA == 3 && A.begins({kKo, kKu, kNa}) && B.begins({kI})) return 10;
    if (EB == 2 && B.begins({kYo, kKu})) return 10;
    if (LA == 2 && A.begins({kSu, kKu}) && B.begins({kU})) return 10;
    // What reaches this point is an ordinary adnominal pair: more than two bytes after E give 11,
    // fewer give 13, or 11 when B has the demerit and is no particle.
    if (LA - EA > 2) return 11;
    return particlePair();
  }

  // 4a. Adverbs.
  const bool hukusiT = IsTotalHinHukusiT(s1, p) != 0;
  if (hukusiT || (IsTotalHinHukusi(s1, p) && tailA == 1 && (A.ends({kTo}) || A.ends({kNi})))) {
    // A word of the hukusiT kind is looked up by its reading over the whole clause length, another
    // adverb by set and path. The value t then acts in two places: 1 spares a short adverb in the
    // test for strong, 7 lowers the result.
    const short t = hukusiT ? SepSelChkTable(pucSepSelHukusiData, GetYomiFrom(s1, p),
                                             static_cast<short>(LA), 0)
                            : SepSelChkTable(pucSepSelHukusiData, s1, p);
    short v;
    // A ﾆ tail before something that is no predicate gives 2. ｲﾏﾀﾞ + ﾆ and ﾂﾈ + ﾆ are excepted and
    // go on to the tests below.
    if (tailA > 0 && A.ends({kNi}) && !(JA == 4 && A.begins({kI, kMa, kTa, kDakuten, kNi})) &&
        !(JA == 2 && A.begins({kTu, kNe, kNi})) && !sep::IsPredicate(b)) {
      v = 2;
    } else if ((p == k.curPath(0) && tailA == 0 && A.ends({kWo, kKa})) ||
               (p == k.curPath(1) && B.begins({kNi}) && B.at(1) != kN && B.at(1) != kChoon)) {
      v = 9;
    } else {
      const Clause r = k.refA();
      // Matches a B such as ﾄｲｯﾃ, where ｲｯﾃ follows the first byte. ﾄｲｯﾃｲｯﾀ does not match,
      // because ｲ and then ｯ or a byte from ｶ to ｺ come after the ﾃ.
      const bool itte = LB >= 4 && B.beginsAt(1, {kI, kSmallTu, kTe}) &&
                        !(LB > 5 && B.at(4) == kI &&
                          ((B.at(5) >= kKa && B.at(5) <= kKo) || B.at(5) == kSmallTu));
      // 21 needs a gain over the reference path: a different word end, or a reference clause that
      // is no adverb, and a pair that reaches past the reference clause. A word of up to three
      // syllables before neither verb nor adjective also needs t 1 or a final ﾆ.
      const bool strong =
          (k.self || JA != r.S || !IsTotalHinHukusi(s1, k.ref)) &&
          !((JB == 2 && B.begins({kHa, kSi})) || (JB == 3 && B.beginsAt(1, {kYa, kMe}))) &&
          !itte && hukusiT && r.L < LA + EB &&
          !(t != 1 && A.at(JA - 1) != kNi && WordMorae(A) <= 3 && NoVerbOrAdjective(b));
      v = strong ? 21 : 14;
    }
    if (k.gB && !particleB) v = v == 21 ? 17 : v == 14 ? 11 : v;
    // Works on the value the line above left. With both a demerit and t 7, 21 has already become
    // 17 and stays there, and 14 has become 11; without the demerit 21 becomes 14.
    if (t == 7) v = v == 21 ? 14 : v == 14 ? 11 : v;
    return v;
  }

  // 4b. Predicate pairs.
  if ((k.kA == 2 || k.kA == 3 || k.kA == 9) && sep::IsPredicate(b)) {
    // Five exceptions close the pair, and any one of them gives 2 before the reference path is
    // looked at.
    const bool open =
        !(k.K1 != 0 && (k.KK1 & 0x10) && A.ends({kNi})) &&
        !(k.K2 != 0 && (k.KK2 & 0x10) && A.ends({kNi, kTo})) &&
        (!(b[15] & 0x20) || k.hB != 1 || (WordMorae(B) > 1 && (tailA == 0 || !A.ends({kSi})))) &&
        !(k.kA == 9 && LB >= 2 && B.begins({kNa, kI})) &&
        !(LA == 3 && LB > 0 && A.begins({kI, kKa, kDakuten}) && B.begins({kI}));
    if (!open) return 2;
    const Clause r = k.refA();
    short v;
    // The arms of this chain end in two ways. Those that set v go on to the demerit step after the
    // chain; those that return give a low value that the demerit does not touch at this stage.
    if (p == k.curPath(2) && k.hA > 1 && ((a[15] & 0x40) || ((a[15] & 0x20) && A.ends({kSi}))) &&
        LB > 2 && B.begins({kYo, kU})) {
      v = 9;
    } else if (r.kakari == 7 && k.kA == 3) {
      v = 22;
    } else if (k.kA == 2 && sep::IsVerb(b) && JB == 1 && B.begins({kHa}) &&
               !(LB >= 3 && B.beginsAt(1, {kI, kTe}) && !(LB > 3 && B.at(3) == kMo))) {
      // The one-byte word ﾊ is rejected, but ﾊｲﾃ escapes through the inner test and goes on down
      // the chain. ﾊｲﾃﾓ does not escape.
      return 2;
    } else if ((tailA > 2 && (A.ends({kKa, kKa, kDakuten}) || A.ends({kKa, kTe, kDakuten}))) ||
               (tailA > 3 && A.ends({kKa, kRa, kTe, kDakuten}))) {
      return 5;
    } else if ((r.kakari == 3 || r.kakari == 9) && k.kA == 2 && (a[15] >= 4 || a[16] >= 8) &&
               LA == EA) {
      v = 9;
    } else if (((b[15] & 0x80) && A.ends({kNi}) && B.begins({kO})) ||
               (EB == 2 && B.begins({kI, kI}))) {
      v = 12;
    } else if (tailA >= 2 && A.ends({kKa, kDakuten}) &&
               !((B.begins({kI}) && B.at(1) != kU) || B.begins({kSu}) || (b[15] & 0x20) ||
                 ((b[15] & 0x40) && LB == JB) || (tailA > 2 && A.at(LA - 3) == kKa))) {
      v = 12;
    } else if (LA > 3 && JA == 3 && A.begins({kMa, kTa, kDakuten, kNi})) {
      // ﾏﾀﾞ with ﾆ as its tail, the cut that would split ﾏﾀﾞﾆ, is refused outright.
      return 0;
    } else if (tailA >= 2 && A.ends({kTe, kDakuten}) && JB == 1 && B.begins({kMa}) &&
               (B.h[15] & 0x80) && (B.h[17] & 0x10)) {
      return 2;
    } else {
      v = 10;
    }
    if (!particleB) {
      // The deductions exclude each other, and that of A wins. From 10 this leaves 6 with a
      // demerit on A, with or without one on B, and 8 with one on B alone.
      if (k.gA)
        v = static_cast<short>(v - 4);
      else if (k.gB)
        v = static_cast<short>(v - 2);
    }
    return v;
  }

  // 4c. Suffixes.
  const Clause before = sep::ClauseOf(*this, static_cast<short>(s1 - 1), p);
  // Dependency code 22 counts as a suffix only if the clause before it in the same path has bit
  // 0x20 of byte 13 and no tail.
  if (IsTotalHinSetubi(s1, p) ||
      (k.kA == 22 && before.exists() && (before.v[13] & 0x20) && before.tail() == 0)) {
    if (tailA == 0 && (NounBits(b) || (b[14] & 0x02))) {
      if (k.lengthTypeB() < 3) {
        short v;
        if (k.hB == 1 && B.begins({kKa, kDakuten}) && JB == 2)
          return 2;
        else if (SepSelChkTable(pucSepSelSetubiData, s1, p) == 9)
          v = 11;
        else
          v = 20;
        // The two possible values map to 17 and 9, so the distance between an ordinary suffix and
        // one marked 9 in the table is kept.
        if (k.gB && !particleB) v = v == 20 ? 17 : 9;
        return v;
      }
      return k.hA == 1 ? 6 : 5;
    }
  }

  // 4d. Prefixes.
  if (IsTotalHinSettou(s1, p) && NounBits(b)) {
    if (SepSelChkTable(pucSepSelSettouData, s1, p) == 9) return 3;
    // A prefix that starts inside the committed prefix before a B with bit 0x20 gets 11 instead of
    // 8, but only after the table has had its chance to refuse it with 3.
    if (A.pos < k.prefixEnd() && (b[13] & 0x20)) return 11;
    return 8;
  }

  // 4e. A counter clause before a suffix.
  if (k.kA == 4 && k.SB == 0 && IsTotalHinSetubi(s2, p)) {
    const short t = SepSelChkTable(pucSepSelSetubiData, s2, p);
    short v;
    const TANGO_INF* word = GetTango(s1, p);
    const WCHAR* w = word != nullptr ? word->wzHyoki : nullptr;
    // Table value 8 counts like 9 only when the written form of A is longer than two characters.
    if (t == 9 || (t == 8 && k.hA > 2)) {
      v = 11;
      if (!particleB) v = k.gA ? 7 : k.gB ? 9 : v;
    } else if ((a[13] & 0x20) && SepSelChkTable(pucSepSelSuusiData, s1, p) != 0) {
      v = 1;
    } else if (k.hA == 3 && w != nullptr && w[1] == u'の' && !IsHiragana(w[0]) &&
               !IsHiragana(w[2])) {
      // Catches a three-character word such as 木の葉, with の between two characters that are not
      // hiragana. The length test of 3 comes first, so w[2] still lies within the word.
      v = 1;
    } else if (JB == 1 && B.begins({kI}) && A.ends({kI})) {
      v = 5;
    } else if (t == 1 || t == 3) {
      v = 23;
    } else {
      v = 21;
      if (!particleB) v = k.gA ? 15 : k.gB ? 17 : v;
    }
    // Runs after the whole chain, so an A that is also a prefix loses 1 from any of its values: 23
    // becomes 22, and 1 becomes 0.
    if (IsTotalHinSettou(s1, p)) --v;
    return v;
  }

  // 4f. A bare noun before a noun.
  if (a[13] != 0 && tailA == 0 && NounBits(b)) {
    const short t = SepSelChkTable(pucSepSelNotIchikanjiData, s2, p);
    if (k.hB == 1 && JB == 2 && B.begins({kKa, kDakuten})) return 2;
    // A longer noun before a one-character word is weak unless the table gives that word 1 or 3,
    // the values that let it stand as the later clause.
    if (k.hA > 1 && k.hB == 1 && t != 1 && t != 3) return (b[13] & 0x20) ? 6 : 5;
    if (k.hB == 3 && p == k.curPath(1) && JB == 5 && B.begins({kTe, kDakuten})) return 2;
    if (JB == 3 && p != k.curPath(0) && B.begins({kSi, kYo, kU})) return 2;
    const Clause rb = k.refB();
    if (!IsTotalHinJosi(s1, p) && !k.self && k.refA().kakari == 5 && rb.exists() &&
        rb.v[13] != 0 && SepSelChkTable(pucSepSelSettouData, s2, k.ref) == 9)
      return 5;
    if ((a[13] & 0x20) && SepSelChkTable(pucSepSelSuusiData, s1, p) != 0) return 1;
    if ((b[13] & 0x20) && SepSelChkTable(pucSepSelSuusiData, s2, p) != 0) return 2;
    // The particle test stands before the demerit tests, so a particle B gets 11 even if either
    // word has the demerit.
    if (particleB) return 11;
    if (k.gA) return 7;
    if (k.gB) return 9;
    return 11;
  }

  // 4g. Other pairs.
  if (k.kA != 7 || (b[14] & 0x08) || (b[13] < 64 && (b[13] & 0x0C))) {
    if (LA - EA > 2 && A.ans->byFuzoCnt <= 2 && A.ends({kTa, kDakuten, kKe})) return 5;
    if (k.kA == 1) {
      // The demerit deduction is again exclusive: ｵﾖﾋﾞ gives 21, or 16 with a demerit on A, or 18
      // with one on B only.
      short v = LA == 4 && A.begins({kO, kYo, kHi, kDakuten}) ? 21 : (a[14] & 0x20) ? 12 : 10;
      if (!particleB) v = static_cast<short>(k.gA ? v - 5 : k.gB ? v - 3 : v);
      return v;
    }
    if ((k.kA == 6 || k.kA == 22 || (IsTotalHinSetubi(s1, p) && tailA == 0)) && NounBits(b))
      return 10;
    // Once this test holds, the block returns on every way through it. The tests after the block
    // therefore see only noun-like B words that are neither adverb nor predicate.
    if (IsTotalHinRentai(s1, p) || k.kA == 3 || !NounBits(b) || IsTotalHinHukusi(s2, p) ||
        (b[14] & 0x7C) || sep::IsPredicate(b)) {
      if (a[13] != 0 && tailA == 0) {
        // 255 has the bits of 0x18 set, so a B that is neither adverb nor suffix and has no bit of
        // 0x7C skips the check below. Of the words that do enter it, only ｺﾉ gets 7, and only ﾄｱﾙ
        // passes on to the later tests.
        const int f = IsTotalHinHukusi(s2, p) || (b[14] & 0x7C) ? b[14]
                      : IsTotalHinSetubi(s2, p)                  ? b[14]
                                                                 : 255;
        if (!(f & 0x18)) {
          if (JB == 2 && B.begins({kKo, kNo})) return 7;
          if (JB != 3) return 5;
          if (!B.begins({kTo, kA, kRu})) return 5;
        }
      }
      if (a[13] != 0) {
        if (sep::IsPredicate(b) && tailA == 1 && A.ends({kNo}) &&
            !(LB >= 2 && B.begins({kNa, kI})) &&
            !((B.h[15] & 0x80) && ((B.begins({kHo, kDakuten}) && JB == 2) ||
                                   (B.begins({kKo}) && JB == 1))))
          return 4;
        if (tailA == 2 && A.ends({kKa, kRa})) return 4;
      }
      if (a[13] >= 64 && tailA == 0 && (b[15] & 0x20)) return B.begins({kMo}) ? 2 : 5;
      if (p == k.curPath(1) && (a[13] < 64 || tailA > 0) && A.ends({kTa, kDakuten}) &&
          !B.begins({kTo}))
        return 2;
      if (k.kA == 3 && k.K1 == 0 && A.ends({kKa, kDakuten}) &&
          !(tailA > 2 && A.at(LA - 3) == kKa) && !(b[13] & 0x08))
        return GetTangoLengthType(s1, p, nullptr) > 1 && WordMorae(B) > 2 ? 6 : 4;
      if (tailA >= 2 && A.ends({kHo, kTo, kDakuten}) && IsTotalHinHukusi(s2, p)) return 4;
      if (a[13] != 0 && tailA == 0 && sep::IsPredicate(b)) {
        if (LB > 3 && B.begins({kTe, kDakuten, kTa, kRa})) return 4;
        if (JB == 2 && B.begins({kTo, kNa})) return 2;
        // For ｷﾉｳ before ﾊｲ the third byte of B decides: ﾊｲｯ... gives 21, anything else 3.
        if (LA == 3 && A.begins({kKi, kNo, kU}) && JB == 2 && EB == 3 && B.begins({kHa, kI}))
          return B.at(2) == kSmallTu ? 21 : 3;
        return 3;
      }
      if ((b[15] & 0x80) && JB == 2 && B.begins({kHa, kSi}) &&
          ((tailA > 0 && A.ends({kKa})) || (tailA >= 2 && A.ends({kKo, kTo})) ||
           (tailA >= 3 && (A.ends({kTa, kDakuten, kTo}) || A.ends({kTu, kI, kTe}) ||
                           A.ends({kNa, kTo, kDakuten})))))
        return 2;
      if (!k.self && JB == 1 && B.begins({kNi})) return 1;
      // The default of 3 can fall in three steps: ﾘ gives 2, table value 9 takes 1, and a ﾃﾀ or
      // ﾃﾞﾀ ending takes another, which leaves 0.
      short m = (b[15] & 0x20) && B.begins({kRi}) ? 2 : 3;
      if ((b[14] & 0x40) && SepSelChkTable(pucSepSelDenyRentaiData, s2, p) == 9) --m;
      if ((tailA >= 2 && A.ends({kTe, kTa})) || (tailA >= 3 && A.ends({kTe, kDakuten, kTa})))
        return static_cast<short>(m - 1);
      return m;
    }
    if (tailA == 1 && A.ends({kTo}) && B.begins({kKa}) && B.at(1) != kDakuten) return 3;
    if (tailA > 2 && A.ends({kYo, kU, kNa})) return 3;
    if (LA > 3 && A.ends({kI, kE, kHa, kDakuten})) return 11;
    if ((a[14] & 0x03) && tailA == 0 && Morae(B, EB) > 2) return 3;
    if (tailA > 2 && A.ends({kNo, kNa, kRa})) return 1;
    return 2;
  }

  // 4h. Dependency code 7 before a noun.
  const auto w = [&]() -> short { return particleB ? 11 : k.gA ? 7 : k.gB ? 9 : 11; };
  // Without this test these two-byte words could reach the last line of the method and get up to
  // 21; here they stay at 11 or below.
  if (b[13] != 0 && JB == 2 &&
      (B.begins({kA, kKu}) || B.begins({kKa, kTa}) || B.begins({kKe, kN}) ||
       B.begins({kSi, kMo}) || B.begins({kTu, kNo}) || B.begins({kYa, kKu})))
    return w();
  if (WordMorae(B) < 2 && !sep::IsPredicate(b) &&
      !(JB == 1 && (B.begins({kTo}) || B.begins({kTe})))) {
    // A word of one syllable survives only when it is written with one character and the clause
    // has at least two syllables, as when a particle follows it. ﾂﾉ and ﾔｸ as whole clauses are
    // refused.
    if (k.hB != 1 || Morae(B, LB) < 2 ||
        (LB == 2 && (B.begins({kTu, kNo}) || B.begins({kYa, kKu}))))
      return 0;
    return w();
  }
  return particleB ? 21 : k.gA ? 15 : k.gB ? 17 : 21;
}

// Works through three variables: x up to rule 8, y for the tail rule, z from the particle rule on.
// Some rules add to the value and others replace it, so moving a replacing rule discards whatever
// ran before it.
short CAnalysis::SepSelKakariAdjust(KakariPair& k, short x) {
  const Clause& A = k.A;
  const Clause& B = k.B;
  const BYTE* a = k.a();
  // Taken as a writable pointer because rule 4 clears the high bits of b[0] in place. Doing so
  // again changes nothing more, so scoring the same pair repeatedly does not make the bits drift.
  BYTE* b = GetTngVec(k.s2, k.p);
  if (b == nullptr) b = const_cast<BYTE*>(k.b());
  const short s1 = k.s1, s2 = k.s2, p = k.p;
  const int LA = A.L, JA = A.S, EA = A.E, LB = B.L, JB = B.S;
  const int tailA = A.tail(), tailB = B.tail();
  const bool particleB = k.particleB();

  // 1. A single-kanji word without a tail.
  if ((a[13] != 0 || !A.FirstIsKana()) && !(a[13] & 0x20) && k.hA == 1 && tailA == 0 &&
      !IsTotalHinHukusiT(s1, p) && (!IsTotalHinSetubi(s2, p) || (a[0] & 0x08)) &&
      (!IsTotalHinHukusi(s2, p) || b[13] >= 64)) {
    const bool exempt = (LA == 2 && A.begins({kKa, kDakuten})) ||
                        (LA == 1 && (A.begins({kNo}) || A.begins({kTo}) || A.begins({kNi})));
    if (!exempt) {
      const short t = SepSelChkTable(pucSepSelNotIchikanjiData, s1, p);
      // Table value 1 or 2 lets a single character stand as the earlier clause, but that does not
      // help before a predicate, before unvoiced ﾄ or ﾊ, or before a B whose length type is above
      // 2.
      if ((t != 1 && t != 2) || sep::IsPredicate(b) ||
          (B.begins({kTo}) && B.at(1) != kDakuten) || (B.begins({kHa}) && B.at(1) != kDakuten) ||
          k.lengthTypeB() > 2)
        --x;
    }
  }
  // 2. A one-character predicate without a tail.
  if (sep::IsPredicate(A.v) && k.hA == 1 && tailA == 0) --x;
  // 3. A one-character later clause cut where the kernel cut it first.
  const Clause partnerB = sep::ClauseOf(*this, s2, k.partner);
  // Values above 12 are exempt, so a strong base such as 13 or 21 is not pulled down by a short B.
  if (GetLocalKugiri(s1, p) == 0 && x <= 12 && k.hB == 1 && !(b[13] & 0x0C) &&
      (tailB == 0 || (tailB == 1 && !sep::IsKanaCode(B.at(LB - 1)))) &&
      (!partnerB.exists() || partnerB.ans->bySettouCode == 0) &&
      !(JB == 2 && (B.begins({kI, kTi}) || B.begins({kSe, kN}) || B.begins({kTa, kDakuten}) ||
                    B.begins({kTi, kSmallYa}))) &&
      !(JB == 1 && B.begins({kNi}))) {
    const short type = k.lengthTypeB();
    // A one-syllable word loses 10, so 11 becomes 1. A longer word of length type 1 loses at most
    // 1 through the second test.
    if (WordMorae(B) == 1 ||
        ((b[14] & 0x10) && type == 1 && !(IsTotalHinRentai(s1, p) && B.begins({kKo}))))
      x = static_cast<short>(x - 10);
    else if (type == 1 && ((b[13] & 0x02) || k.hA == 3))
      --x;
  }
  // 4. Numeral prefixes.
  if (k.SA != 0 || k.SB != 0) {
    // Most arms replace x, whatever the base rules found. Only a later prefix code below 16
    // without a prefix on A subtracts from it.
    const int PA = A.J;
    if (k.SB != 0 && JB > 5 && B.begins({kTa, kDakuten, kI}) && B.endsAt(JB, {kE, kN})) {
      x = -1;
    } else if (k.SA > 15 && JA - PA == 3 && A.beginsAt(PA, {kTi, kSmallYo, kU}) &&
               ((b[13] & 0x20) || k.SB > 15)) {
      x = 12;
    } else if (k.SA != 0 && k.SB != 0) {
      x = k.self && k.SA <= 15 && (k.SB & 0x0F) == 0 ? 2 : 0;
    } else if (k.SA > 15) {
      x = JA - PA == 3 && A.beginsAt(PA, {kKa, kI, kKi}) ? 0 : 1;
    } else if (k.SB < 16) {
      x = static_cast<short>(x - 5);
    } else {
      x = 1;
    }
    // The feedback rules no longer see a prefixed later clause.
    if (k.SB != 0) b[0] &= 0x0F;
  }
  // 5, 6. Prefixes of the committed clause.
  if (k.frontInPrefix() && (a[13] & 0x04)) x = 1;
  // Read without the negation, this gives 0 to a B that has bit 0x04 but not 0x08, lies below 64,
  // and has neither a numeral prefix nor the suffix class, unless a word with bit 0x20 stands
  // before it in the committed prefix.
  if (!(k.SB != 0 || !(b[13] & 0x04) || b[13] >= 64 || (b[13] & 0x08) ||
        IsTotalHinSetubi(s2, p) || (k.frontInPrefix() && (a[13] & 0x20)))) {
    x = 0;
  } else if (x > 0 && tailB >= 2 && NounBits(b) && B.beginsAt(JB, {kSmallTu, kTe})) {
    x = 1;
  }
  // 7.
  if (s2 == ANS_ROW && p == k.curPath(1) && x > 0 && tailB >= 2 && (b[13] & (0xCC | 0x20 | 0x80)) &&
      B.beginsAt(JB, {kSmallTu, kTa, kRa}))
    x = 1;
  // Unlike the two rules before it this one does not ask for x > 0, so ﾆﾁｮｳ is also raised from 0
  // or below to 1.
  if (p == k.curPath(1) && B.begins({kNi, kTi, kSmallYo, kU})) x = 1;
  // 8.
  if ((b[14] & 0x08) || k.kA == 32) x = static_cast<short>(x - 2);
  // 9. The shape of A's tail.
  short y = x;
  // Must come first: its ｶ ending would also match the next arm, and the pair would lose 2 instead
  // of gaining 1.
  if (sep::IsVerb(A.v) && (b[15] & 0x08) && EA < LA && A.ends({kKa})) {
    y = static_cast<short>(x + 1);
  } else if ((LA - EA == 1 && A.ends({kKa})) ||
             (LA - EA == 2 && !sep::IsPredicate(b) && A.ends({kKa, kTo})) ||
             (LA - EA == 2 && A.ends({kKa, kNo})) || (LA - EA >= 3 && A.ends({kKa, kTo, kKa}))) {
    y = static_cast<short>(x - 2);
  }
  // 10. Particles.
  short z = y;
  // The +1 survives in two cases only: ﾖﾘ after an A that ends in neither ｲｳ nor ｦﾓ, and ﾉ after a
  // tail ending in ﾓ. An ordinary particle takes the last arm instead, so 11 falls to 1.
  if (particleB) {
    z = static_cast<short>(y + 1);
    if (LB > 1 && B.begins({kYo, kRi})) {
      if ((LA >= 2 && A.ends({kI, kU})) || A.ends({kWo, kMo})) z = static_cast<short>(y - 2);
    } else if (JB == 2 && !A.ends({kKa}) && B.begins({kNa, kRi})) {
      z = tailA == 0 ? 20 : y;
    } else if (!(tailA > 0 && A.ends({kMo}) && JB == 1 && B.begins({kNo}))) {
      z = JB == 3 && B.begins({kHa, kSu, kDakuten}) ? y : static_cast<short>(y - 10);
    }
  } else if (IsTotalHinJosi(s1, p) ||
             (LA == 1 && (A.begins({kTo}) || A.begins({kNi}) || A.begins({kNo})))) {
    // Mirrors the block above for an A that is itself a particle without ancillaries. Before a
    // predicate it gains 11, or 9 if it begins with ﾓ; the one-byte word ｶ gains nothing, and a
    // numeral prefix on B takes 3 back.
    if (k.K0 == 0 && sep::IsPredicate(b)) {
      if (JA == 1 && A.begins({kKa}))
        z = y;
      else if (A.begins({kMo}))
        z = static_cast<short>(y + 9);
      else
        z = static_cast<short>(y + 11);
      if (k.SB != 0) z = static_cast<short>(z - 3);
    }
  }
  // 11 to 16.
  if ((a[3] & 0x10) && a[13] >= 64 && k.K0 == 0 && sep::IsPredicate(b)) z = static_cast<short>(z + 9);
  if ((a[13] & 0xCC) && b[13] >= 64 && tailA == 1 && A.ends({kYa}) && WordMorae(B) > 1 && tailB > 0 &&
      (B.at(JB) == kYa || B.at(JB) == kTo))
    ++z;
  if (sep::IsVerb(A.v) && !(a[15] & 0x20) && (k.KK0 & 0x40) && (k.K1 == 0 || k.K2 == 0) && JB == 2 &&
      B.begins({kKa, kTa}) && z <= 10)
    z = 11;
  // Sets a floor of 5, not a fixed value. It becomes 21 when the word of A ends where that of the
  // reference path does and the reference clause has code 7.
  if ((a[13] & 0x80) && (a[12] & 0x80) && tailA == 0 && (b[13] & 0x80) && (b[12] & 0x40)) {
    if (z < 5) z = 5;
    const Clause r = k.refA();
    if (!k.self && JA == r.S && r.kakari == 7) z = 21;
  }
  if (a[13] >= 64 && tailA > 0 && A.ends({kTo}) && JB == 2 && B.begins({kTe, kDakuten})) z = 1;
  if (b[14] & 0x20) {
    // The limit of 9 keeps the bonus from lifting pairs that are already good: 9 becomes 11, 10
    // stays. ｵﾖﾋﾞ is then set to 11 whatever came before.
    if (z <= 9 && !(JB == 4 && B.begins({kSo, kU, kSi, kTe}))) z = static_cast<short>(z + 2);
    if (JB == 4 && B.begins({kO, kYo, kHi, kDakuten})) z = 11;
  }
  // 17, 18.
  if (z < 0) z = 0;
  // Runs on a value already raised to at least 0, and only one arm applies, so 21 becomes 11 and
  // is not lowered again to 9. 11 becomes 9 and 0 becomes -1, while 1 to 5 and 13 stay.
  if (SepSelIsModori(s1, p) != 0) {
    if (z == 21)
      z = 11;
    else if (k.gA && z == 15)
      z = 7;
    else if (z == 12)
      z = 10;
    else if (z == 0)
      z = -1;
    else if (z > 5 && z != 13)
      z = static_cast<short>(z - 2);
  }
  // 19. A one-byte later clause of the reference path before ｶﾉ.
  if (!k.self && GetYomiPos(static_cast<short>(s2 + 1), k.ref) ==
                     GetYomiPos(static_cast<short>(s2 + 1), p)) {
    const Clause ra = k.refA();
    const Clause rb = k.refB();
    // Returns at once, so neither demerit is subtracted from the -5.
    if (ra.exists() && ra.tail() > 0 && rb.L == 1 && LB > 2 && B.ends({kKa, kNo}) &&
        ((ra.v[13] >= 64 && sep::ModoriLen(ra.v) == 0) ||
         (sep::IsPredicate(A.v) && JB == 2 && B.begins({kTo, kKa}))))
      return -5;
  }
  // 20. The demerit of either word.
  if (k.gA) z = static_cast<short>(z - 5);
  // Both costs can apply to one pair, and no floor follows them: from -1 the result can fall to
  // -13.
  if (k.gB) z = static_cast<short>(z - 7);
  return z;
}

// Adds to the caller's value in place and leaves it untouched if either clause is missing. Its
// steps are independent, so several can apply to one pair.
void CAnalysis::SepSelKakariControl(short s1, short s2, short p, short& value) {
  const Clause A = sep::ClauseOf(*this, s1, p);
  const Clause B = sep::ClauseOf(*this, s2, p);
  if (!A.exists() || !B.exists()) return;
  const int JB = B.S, tailA = A.tail();
  if ((JB == 3 && B.begins({kSi, kTe, kKi})) || (JB == 4 && B.begins({kTa, kI, kYo, kU})) ||
      (JB == 5 && B.begins({kRo, kU, kTo, kDakuten, kU})))
    value = static_cast<short>(value + 7);
  if (tailA >= 2 && A.ends({kMa, kSu})) value = static_cast<short>(value - 14);
  if (JB == 1 && B.E == 1 && B.begins({kRi})) value = static_cast<short>(value - 6);
  if (A.L == 2 && A.begins({kKi, kNo}) && B.begins({kU})) value = static_cast<short>(value - 2);
  // Endings that rarely end a clause that modifies the next.
  static const struct {
    Codes codes;
    // Set for endings in ｶ. If B starts with the voiced mark, the ｶ is really the first half of ｶﾞ
    // cut at the boundary, and the ending does not count.
    bool notVoicedAfter;
  } kEndings[] = {
      {{kI, kU, kKa}, true},   {{kKa, kRa, kNi}, false},          {{kSi, kRo}, false},
      {{kNi, kTo}, false},     {{kNi, kTo, kKa}, false},          {{kTe, kDakuten, kSi, kTa}, false},
      {{kYo, kU}, false},      {{kYo, kU, kKa}, true},            {{kSu, kRa}, false},
      {{kYa, kRa}, false},     {{kMo, kKa}, false},               {{kO, kRi}, false},
  };
  // Stops at the first match, so a tail costs 2 at most once. As the rows have the same cost,
  // their order does not change the result.
  for (const auto& e : kEndings) {
    if (tailA >= static_cast<int>(e.codes.size()) && A.ends(e.codes) &&
        !(e.notVoicedAfter && B.at(0) == kDakuten)) {
      value = static_cast<short>(value - 2);
      break;
    }
  }
  // The clauses are charged separately, so a pair in which both have the mark loses 40.
  for (const BYTE* v : {A.v, B.v}) {
    const int low = v[7] & 0x0F;
    if (low == 1 || low == 2) value = static_cast<short>(value - 20);
  }
}

// Returns the modori length or 0, so the scoring can use it as a flag. 0 also stands for a missing
// clause and for a word the filters below leave out.
short CAnalysis::SepSelIsModori(short set, short p) {
  const Clause c = sep::ClauseOf(*this, set, p);
  if (!c.exists()) return 0;
  const BYTE* v = c.v;
  if (v[13] == 0 && !(v[14] & 0x83) && !(v[15] & 0x20)) return 0;
  const int d = sep::ModoriLen(v);
  // The length counts only for words written with more than two characters. A length of 2 is
  // ignored when ﾃｷ directly precedes the end of the word.
  if (d != 0 && GetTangoHyokiLen(set, p) > 2 && !(d == 2 && c.endsAt(c.S, {kTe, kKi})))
    return static_cast<short>(d);
  return 0;
}
