// CAnalysis: the style rules of the dependency test. While phrase analysis
// builds a clause's candidates it asks, per candidate row, whether the
// dependency of the clause before may land on it; in the colloquial,
// regional and literary styles these rules refuse some candidates by their
// reading around the word's end and extension, their part-of-speech bytes
// and those of the clause before (the picker's union vector). Each answers
// 1 when a rule refuses the candidate.
//
// Style words: 4096 colloquial; 4112, 4128, 4224, 4100, 4104 and 4160
// regional; 8192 literary.
#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/sep_hinsi.h"
#include "ce/naka/yomi_kana.h"
#include "ce/naka/yomi_match.h"

namespace {

using namespace yomi;

// What a rule of a group decides.
enum class Verdict {
  kGoOn,      // the rule does not hold: the next rule is tried
  kRefuse,    // the rule holds: the group ends with a refusal
  kEndGroup,  // the group ends and leaves the answer as it was
  kPass,      // the group ends and takes back a refusal of an earlier group
};

// The candidate under test with the reading around it. Bytes outside the
// reading read as 0, so a pattern never matches past its end.
struct Candidate {
  const unsigned char* y;
  int yomiLen;
  // s, W and E are positions in the whole reading: the clause's start, its word end and its
  // extension's end. L, J and X are lengths counted from s, and t and u are what remains of the
  // clause after W and after E. With s 10, J 2, X 3 and L 5, W is 12, E is 13, t is 3 and u is 2.
  int s, L, J, X, W, E, t, u;
  // The bytes are unsigned flag sets: a test >= 128 asks for the top bit and >= 64 for either of
  // the top two, so both are masks and not rankings.
  const BYTE* R;  // the candidate's part-of-speech bytes (20)
  // Three bytes fewer than R: a rule may index K up to 16, but R up to 19.
  const BYTE* K;  // the clause before's (17)
  const KHTBL* row;
  short testKind;

  // Negative positions read as 0 too, so a rule may look at W - 1 or count back from the clause's
  // end without a check of its own.
  unsigned char At(int p) const { return p >= 0 && p < yomiLen ? y[p] : 0; }
  // The match is bounded by the reading, not by the clause, and can run on into the kana after s +
  // L. Rules therefore pair it with a test of t, u or L that covers the codes they need. A voicing
  // mark is a code of its own: ﾃﾝ needs two codes, ﾃﾞﾝ three.
  bool Is(int p, Codes codes) const {
    int k = 0;
    for (unsigned char c : codes) {
      if (At(p + k++) != c) return false;
    }
    return true;
  }
  bool P(int p) const { return IsPunctuation(At(p)); }
  // The clause's last bytes are the codes.
  bool EndsIn(Codes codes) const { return Is(s + L - static_cast<int>(codes.size()), codes); }
  // The clause ends in the codes followed by one punctuation code.
  bool EndsInThenP(Codes codes) const {
    // The punctuation takes position s + L - 1 and the codes end just before it. With s 0, L 6 and
    // two codes, position 5 must be punctuation while 3 and 4 hold the codes.
    return P(s + L - 1) && Is(s + L - 1 - static_cast<int>(codes.size()), codes);
  }
};

bool VerbOrAdj(const BYTE* v) { return sep::IsVerb(v) || sep::IsAdjective(v); }

// The ﾃﾝ, ﾄﾝ, ﾃﾞﾝ and ﾄﾞﾝ rule of two regional styles: it ends its group
// either way, refusing or taking a refusal back by the word's first byte
// and the byte at its end.
Verdict TenRule(const Candidate& c) {
  const bool pattern =
      (c.u >= 2 && (c.Is(c.E, {kTe, kN}) || c.Is(c.E, {kTo, kN}))) ||
      (c.u >= 3 && (c.Is(c.E, {kTe, kDakuten, kN}) || c.Is(c.E, {kTo, kDakuten, kN})));
  if (!pattern || !sep::IsVerb(c.R) || !(c.K[13] & 0xCC)) return Verdict::kGoOn;
  const unsigned char a = c.At(c.s), b = c.At(c.W);
  // ｲｯﾃﾝ with J 1 and X 2 has ｲ at s, ｯ at W and ﾃ at E, so it takes a refusal back; ﾖﾝﾃﾞﾝ does so
  // through ﾖ and ﾝ. The kana between s and W are not compared, so a longer word with the same two
  // bytes passes as well.
  if ((a == kI && b == kSmallTu) || (a == kYo && b == kN)) return Verdict::kPass;
  // ﾓ with ｳ and ｲ with ｳ pass only when bit 0x20 of byte 16 is set; without it they reach the
  // refusal below.
  if ((c.R[16] & 0x20) && ((a == kMo && b == kU) || (a == kI && b == kU))) return Verdict::kPass;
  return Verdict::kRefuse;
}

bool TouRule(const Candidate& c) {
  return ((c.u >= 2 && c.Is(c.E, {kTo, kU})) || (c.u >= 3 && c.Is(c.E, {kTo, kDakuten, kU}))) &&
         c.R[15] >= 64 && c.K[13] >= 64;
}

bool NaoYaRule(const Candidate& c) {
  return c.J == 2 && c.L > 2 && c.Is(c.s, {kNa, kO}) && c.Is(c.E, {kYa}) && c.R[14] >= 128 &&
         c.K[13] >= 128;
}

// Apart from the word, this differs from NaoYaRule in the byte tested on the clause before: 15
// here, 13 there.
bool KaetteYaRule(const Candidate& c) {
  return c.J == 4 && c.L > 4 && c.Is(c.s, {kKa, kE, kSmallTu, kTe}) && c.Is(c.E, {kYa}) &&
         c.R[14] >= 128 && c.K[15] >= 128;
}

// Rules that two regional styles share (groups E and F).
bool ShinaiDeyoRule(const Candidate& c) {
  // Only the clause's first three codes are compared with ｼﾅｲ; where the word ends is not tested.
  // ﾃﾞﾖ takes three codes, hence u > 2.
  return c.u > 2 && c.Is(c.s, {kSi, kNa, kI}) && c.Is(c.E, {kTe, kDakuten, kYo}) &&
         c.R[13] >= 128 && (c.K[15] & 0x08);
}

// Both spellings of the long sound count, ﾛｳ and ﾛｰ, and u > 1 keeps the second code inside the
// clause.
bool RouRule(const Candidate& c) {
  const unsigned char next = c.At(c.E + 1);
  return c.u > 1 && c.Is(c.E, {kRo}) && (next == kU || next == kChoon) && sep::IsVerb(c.R) &&
         (c.K[13] & 0xCC);
}

// ｹﾞ is two codes, so ﾀｹﾞﾅ needs four and u must be above 3.
bool TakenaRule(const Candidate& c) {
  return c.u > 3 && c.Is(c.E, {kTa, kKe, kDakuten, kNa}) && sep::IsVerb(c.R) &&
         sep::IsAdjective(c.K);
}

bool GaRule(const Candidate& c) {
  return c.u > 1 && c.Is(c.E, {kKa, kDakuten}) && (c.R[16] & 0x20) && c.K[15] >= 128;
}

bool MaiRule(const Candidate& c) {
  return c.u > 1 && c.Is(c.E, {kMa, kI}) && c.R[15] >= 128 && (c.R[19] & 0x40) &&
         (c.K[13] & 0xCC);
}

// Turns a group's last test into its verdict. When it fails the result is kGoOn, which changes
// nothing in the final answer, just like kEndGroup.
Verdict Refuse(bool holds) { return holds ? Verdict::kRefuse : Verdict::kGoOn; }

// Groups of PassKakariHanasiFz. Each tries its rules in order.
Verdict GroupA(const Candidate& c) {
  const BYTE *R = c.R, *K = c.K;
  if (c.t >= 2 && c.Is(c.E, {kTa, kRa}) && (R[13] & 0xE0)) return Verdict::kRefuse;
  if (c.t >= 1 && c.Is(c.E, {kSa}) && (R[13] & 0x0C) && c.row->abyFuzoClass[0] == 3)
    return Verdict::kRefuse;
  if (c.t > 2 && c.Is(c.W, {kN}) && c.Is(c.E, {kNa, kI}) && R[15] >= 128 && K[13] >= 128)
    return Verdict::kRefuse;
  if (c.t > 2 && c.J == 2 && c.Is(c.s, {kE, kI}) && c.Is(c.E, {kKa, kDakuten, kYa}) &&
      R[13] >= 128 && K[15] >= 128)
    return Verdict::kRefuse;
  if (c.L > 5 && c.u > 3 && c.Is(c.E, {kSmallTu, kHo, kHandakuten}) && sep::IsPredicate(R) &&
      K[13] != 0)
    return Verdict::kRefuse;
  // For this test kind and these bytes the two shapes below decide alone: if neither matches, the
  // group ends and the ｵﾓｲ and ｺﾄｼ rules further down are not tried.
  if (c.testKind == 1 && R[15] >= 128 && K[13] >= 64) {
    // The tail lengths are exact. ｯﾀﾝ is three codes and ﾝﾀﾞﾝ four, so t of 4 or 5 means that one
    // more code follows the pattern.
    if ((c.t == 4 && c.Is(c.W, {kSmallTu}) && c.Is(c.E, {kTa, kN})) ||
        (c.t == 5 && c.Is(c.W, {kN}) && c.Is(c.E, {kTa, kDakuten, kN})))
      return Verdict::kRefuse;
    return Verdict::kEndGroup;
  }
  // ｵﾓｲﾃﾞ is refused but ｵﾓｲﾃﾞｽ is spared. With X 3 the ｽ is the clause's sixth code, so L >= 6
  // keeps a ｽ that belongs to the next clause from counting.
  if (c.J == 2 && c.L > 4 && c.Is(c.s, {kO, kMo}) && c.Is(c.W, {kI}) &&
      c.Is(c.E, {kTe, kDakuten}) && (R[15] & 0x02) && K[13] >= 128)
    return c.L >= 6 && c.At(c.E + 2) == kSu ? Verdict::kEndGroup : Verdict::kRefuse;
  const unsigned char atE = c.At(c.E);
  // ｺﾄｼ is refused before ﾓ or ﾆ, or when the fourth and last code of the clause is punctuation.
  return Refuse(c.J == 2 && c.L >= 4 && c.Is(c.s, {kKo, kTo}) && c.Is(c.W, {kSi}) &&
                (R[15] & 0x20) && (atE == kMo || atE == kNi || (c.L == 4 && c.P(c.E))));
}

Verdict GroupB(const Candidate& c) {
  const BYTE *R = c.R, *K = c.K;
  const unsigned char next = c.At(c.E + 1);
  // When more than one code follows the word, ﾃ must stand before ﾅ or punctuation; ﾃｲ, for
  // example, goes on to the next rules.
  if (c.Is(c.E, {kTe}) && (c.t == 1 || (c.t > 1 && (next == kNa || c.P(c.E + 1)))) &&
      (R[13] & 0xEC) && sep::IsVerb(K))
    return Verdict::kRefuse;
  if (c.u > 1 && c.Is(c.E, {kN}) && (next == kNi || next == kHa) && VerbOrAdj(R) && (K[13] & 0xCC))
    return Verdict::kRefuse;
  if (c.L > 3 && c.X > 2 && c.testKind == 4 && c.Is(c.s, {kYu, kU, kKo}) && c.Is(c.E, {kTo}) &&
      R[13] >= 128 && sep::IsVerb(K))
    return Verdict::kRefuse;
  if (c.L > 3 && c.X > 2 && c.Is(c.s, {kYu, kU, kTa}) && c.Is(c.E, {kNo}) && R[13] >= 128 &&
      sep::IsVerb(K))
    return Verdict::kRefuse;
  // ﾅ straight after the word refuses, except in ﾅｯﾃ. That exception does not hold for the word
  // ﾀｶ: ﾀｶﾅｯﾃ is refused by the inner test, while another word with ﾅｯﾃ goes on to the rules
  // below.
  if (c.t >= 2 && c.X == c.J && c.Is(c.E, {kNa}) && sep::IsAdjective(R) && sep::IsPredicate(K)) {
    if (!(c.u >= 3 && c.Is(c.E, {kNa, kSmallTu, kTe}))) return Verdict::kRefuse;
    if (c.X == 2 && c.Is(c.s, {kTa, kKa})) return Verdict::kRefuse;
  }
  if (c.X == 3 && c.L >= 4 && c.Is(c.s, {kI, kKa, kN}) && c.Is(c.E, {kNa}) &&
      (R[13] != 0 || (R[14] & 0x02)) && K[15] >= 128)
    return Verdict::kRefuse;
  return Refuse(c.L >= 4 && c.J == 3 && c.Is(c.s, {kSi, kTa, kI}) && c.Is(c.E, {kNa}) &&
                R[13] >= 128 && (K[15] & 0x08));
}

Verdict GroupC1(const Candidate& c) {
  const BYTE *R = c.R, *K = c.K;
  const unsigned char next = c.At(c.E + 1);
  if (c.t > 1 && c.L > 2 && c.Is(c.E, {kHa, kDakuten}) && (R[13] & 0xEC)) return Verdict::kRefuse;
  // The first code, the code at the word end and those at the extension's end are tested apart.
  // ｴｷﾀｲ fits with J 1 and X 2, and a longer word that starts with ｴ can fit too.
  if (c.t > 2 && c.L > 3 && c.Is(c.s, {kE}) && c.Is(c.W, {kKi}) && c.Is(c.E, {kTa, kI}) &&
      R[15] >= 128 && K[13] >= 128)
    return Verdict::kRefuse;
  if (c.t > 2 && c.L > 3 && c.Is(c.s, {kTo}) && c.Is(c.W, {kU}) && c.Is(c.E, {kSi, kSmallYo}) &&
      R[15] >= 128 && K[13] >= 128)
    return Verdict::kRefuse;
  if (c.t > 2 && c.L > 3 && c.Is(c.s, {kI}) && c.Is(c.E, {kSmallTu, kSi, kSmallYo}) && R[13] >= 64)
    return Verdict::kRefuse;
  if (c.t > 2 && c.L > 3 && c.Is(c.E, {kTa, kDakuten, kRa}) && R[13] >= 64 && sep::IsVerb(K))
    return Verdict::kRefuse;
  if (c.u > 2 && c.L > 4 && c.Is(c.E, {kHa, kDakuten, kRi}) && sep::IsVerb(R) && K[13] >= 64)
    return Verdict::kRefuse;
  if (c.t > 1 && c.L > 2 && c.Is(c.W, {kN}) && c.Is(c.E, {kNo}) && R[15] >= 128 && K[13] != 0)
    return Verdict::kRefuse;
  if (c.t > 2 && c.L > 3 && c.Is(c.E, {kTe, kTa, kDakuten}) && (R[15] & 0x40))
    return Verdict::kRefuse;
  if (c.u > 0 && c.Is(c.E, {kI}) && (R[19] & 0x20) && sep::IsVerb(R) && K[13] >= 64)
    return Verdict::kRefuse;
  // A voicing mark after ｽ makes it ｽﾞ, a different ending. Then the group ends, so none of the
  // rules below can refuse it; with u 1 the mark would lie outside the clause and is ignored.
  if (c.u > 0 && c.Is(c.E, {kSu}) && (R[19] & 0x60) && sep::IsVerb(R) && K[13] >= 64)
    return c.u == 1 || next != kDakuten ? Verdict::kRefuse : Verdict::kEndGroup;
  if (c.u > 1 && c.Is(c.E, {kSmallTu}) && (next == kTe || next == kTa) && R[19] >= 128 &&
      R[15] >= 128 && !(K[13] & 0x04))
    return Verdict::kRefuse;
  if (c.Is(c.s, {kSi}) && (R[15] & 0x08) &&
      ((c.u > 0 && c.Is(c.E, {kSu})) || (c.u > 1 && c.Is(c.E, {kTe, kDakuten}))))
    return Verdict::kRefuse;
  if (c.u > 2 && c.Is(c.E, {kTa, kDakuten, kSu}) && (R[13] & 0xCC) && K[15] >= 128)
    return Verdict::kRefuse;
  if (c.L > 4 && c.u > 2 && c.Is(c.s, {kKo}) && c.Is(c.W, {kU}) && c.Is(c.E, {kTe, kDakuten, kN}) &&
      (K[13] & 0xCC) && R[15] >= 128)
    return Verdict::kRefuse;
  // Under the same test kind and bytes GroupA may have ended without refusing, as it knows only
  // the ﾀﾝ and ﾀﾞﾝ shapes. This group still runs and refuses ｯﾃﾝ, three codes, and ﾝﾃﾞﾝ, four,
  // whatever follows them.
  return Refuse(c.testKind == 1 && R[15] >= 128 && K[13] >= 64 &&
                ((c.t > 2 && c.Is(c.W, {kSmallTu}) && c.Is(c.E, {kTe, kN})) ||
                 (c.t >= 4 && c.Is(c.W, {kN}) && c.Is(c.E, {kTe, kDakuten, kN}))));
}

Verdict GroupC2(const Candidate& c) {
  const BYTE *R = c.R, *K = c.K;
  const unsigned char next = c.At(c.E + 1);
  if (TouRule(c)) return Verdict::kRefuse;
  if (((c.u >= 2 && c.Is(c.E, {kTe, kN})) || (c.u >= 3 && c.Is(c.E, {kTe, kDakuten, kN}))) &&
      R[15] >= 64 && K[13] >= 64) {
    // ｲｯﾃﾝ is spared unless punctuation comes right after ﾝ. With J 1, t >= 3 covers just ｯﾃﾝ, so
    // the byte at E + 2 may already belong to the next clause.
    if (c.t >= 3 && c.Is(c.s, {kI}) && c.Is(c.W, {kSmallTu}) && c.Is(c.E, {kTe, kN}) &&
        !c.P(c.E + 2))
      return Verdict::kEndGroup;
    return Verdict::kRefuse;
  }
  // A single ﾅ refuses, but ﾅﾄ, ﾅﾉ and ﾅﾝ are left to the later rules.
  if (c.Is(c.E, {kNa}) && (c.t == 1 || (c.t > 1 && !OneOf(next, {kTo, kNo, kN}))) && R[13] != 0 &&
      (K[14] & 0x02))
    return Verdict::kRefuse;
  if (c.t >= 3 && c.Is(c.W, {kN}) && c.Is(c.E, {kNe, kN}) && R[15] >= 128 && K[13] >= 128) {
    // ﾝﾈﾝ is judged by the code before it: after ｵ or ｱ the group ends with no refusal, after any
    // other code it refuses.
    const unsigned char before = c.At(c.W - 1);
    return before == kO || before == kA ? Verdict::kEndGroup : Verdict::kRefuse;
  }
  if (c.J == 2 && c.Is(c.s, {kSi, kI}) && (R[15] & 0x40) && (K[15] & 0x08)) return Verdict::kRefuse;
  if (c.J == 1 && c.L > 2 && c.Is(c.W, {kI}) && c.Is(c.E, {kYa}) && (R[15] & 0x02) &&
      (K[15] & 0x04))
    return Verdict::kRefuse;
  if (c.Is(c.W, {kI}) && c.Is(c.E, {kTe}) &&
      (c.t == 2 || (c.t > 2 && (next == kNa || c.P(c.E + 1)))) && sep::IsAdjective(R) &&
      sep::IsVerb(K))
    return Verdict::kRefuse;
  if (NaoYaRule(c) || KaetteYaRule(c)) return Verdict::kRefuse;
  if (c.t >= 3 && c.Is(c.E, {kTo, kNa}) && sep::IsVerb(R) && (K[13] & 0xCC))
    return Verdict::kRefuse;
  if (c.L >= 3 && c.J == 1 && c.Is(c.s, {kSi, kChoon}) && c.Is(c.E, {kTo}) && (R[15] & 0x08) &&
      (K[13] & 0xCC))
    return Verdict::kRefuse;
  // W - 1 is the word's last code, so this is a word ending in ｲ with ﾔ after it. Words starting
  // with ｵﾓ end the group instead, which also skips the ｴｰ rule below.
  if (c.t > 0 && c.At(c.W - 1) == kI && c.Is(c.E, {kYa}) && R[13] >= 128 && (K[15] & 0x02))
    return c.Is(c.s, {kO, kMo}) ? Verdict::kEndGroup : Verdict::kRefuse;
  return Refuse(c.L >= 3 && c.J == 2 && c.Is(c.s, {kE, kChoon}) && sep::IsAdjective(K));
}

// Every rule here either refuses or goes on, so their order does not affect the answer. Adding one
// that ends the group would change that.
Verdict GroupD(const Candidate& c) {
  const BYTE* R = c.R;
  const unsigned char next = c.At(c.E + 1);
  const bool pred = sep::IsPredicate(R);
  if (R[13] >= 128 && c.t >= 3 &&
      (c.Is(c.E, {kHa, kDakuten, kI}) || c.Is(c.E, {kSmallTu, kTi, kSmallYa})))
    return Verdict::kRefuse;
  if (R[13] >= 128 && c.t > 1 && c.Is(c.E, {kTa, kI})) return Verdict::kRefuse;
  if (R[13] >= 128 && c.t > 2 && c.Is(c.E, {kSmallTu, kTa, kI})) return Verdict::kRefuse;
  if (pred && (R[19] & 0x20) && c.u >= 2 && (c.Is(c.E, {kKe, kN}) || c.Is(c.E, {kTa, kI})))
    return Verdict::kRefuse;
  if (pred && (R[19] & 0x20) && c.u > 2 && c.Is(c.E, {kHa, kDakuten, kI})) return Verdict::kRefuse;
  if (R[13] >= 128 && c.J == 2 && c.Is(c.s, {kA, kTu})) return Verdict::kRefuse;
  if (R[13] >= 128 && c.J == 2 && c.Is(c.s, {kSi, kRo}) && c.u > 1 && c.Is(c.E, {kSi, kKa}))
    return Verdict::kRefuse;
  // The exceptions ﾖｶ, ｱﾂｶ and ｼﾛｼｶ only escape this rule and can still be refused by a later one.
  // ｱﾂ as a two-code word with the top bit of byte 13 set was already refused above.
  if ((R[15] & 0x02) && c.X == c.J && c.u > 0 && c.Is(c.E, {kKa}) &&
      !(c.X == 1 && c.Is(c.s, {kYo})) && !(c.X == 2 && c.Is(c.s, {kA, kTu})) &&
      !(c.J == 3 && c.Is(c.s, {kSi, kRo, kSi})))
    return Verdict::kRefuse;
  // X - J of 2 makes ｶｯ the whole extension, with ﾀ as the first code after it.
  if ((R[14] & 0x02) && c.X - c.J == 2 && c.u > 0 && c.Is(c.W, {kKa, kSmallTu}) && c.Is(c.E, {kTa}))
    return Verdict::kRefuse;
  if (R[13] != 0 && c.X == c.J && c.u > 1 && c.Is(c.E, {kHa, kDakuten})) return Verdict::kRefuse;
  if ((R[15] & 0x40) && c.X == c.J && c.u > 1 && c.Is(c.E, {kRo, kU})) return Verdict::kRefuse;
  if ((R[15] & 0x40) && c.X == c.J && c.Is(c.E, {kRi})) return Verdict::kRefuse;
  if (TouRule(c)) return Verdict::kRefuse;
  // u must cover both codes, and the punctuation in the second form, so that ｸｻ lies wholly after
  // the extension and is not part of the word.
  if ((c.u >= 2 && c.EndsIn({kKu, kSa})) || (c.u >= 3 && c.EndsInThenP({kKu, kSa})))
    return Verdict::kRefuse;
  if (pred && c.u > 2 && c.Is(c.E, {kTi, kSmallYo, kU})) return Verdict::kRefuse;
  if (pred && c.Is(c.E, {kTi}) && (c.u == 1 || (c.u > 1 && (c.P(c.E + 1) || next == kKu))))
    return Verdict::kRefuse;
  if (c.u > 2 && c.Is(c.E, {kKe, kDakuten, kNa})) return Verdict::kRefuse;
  if (((R[15] & 0x20) || R[14] >= 128) && !(R[14] & 0x02) && c.X == c.J && c.u > 0 &&
      c.Is(c.E, {kSu}) && (c.u == 1 || next == kSmallTu || c.P(c.E + 1)))
    return Verdict::kRefuse;
  if (c.u > 1 && c.Is(c.E, {kSi, kDakuten}) && (c.u == 2 || c.P(c.E + 2))) return Verdict::kRefuse;
  // ﾄﾞ refuses when it closes the clause or stands before punctuation. ｲｯﾄﾞ, with a one-code word
  // and ｯ as its extension, is exempt.
  if (c.u > 1 && c.Is(c.E, {kTo, kDakuten}) && (c.u == 2 || c.P(c.E + 2)) &&
      !(c.J == 1 && c.X == 2 && c.Is(c.s, {kI, kSmallTu})))
    return Verdict::kRefuse;
  if (R[13] >= 128 && c.u > 1 && c.Is(c.E, {kSmallTu, kTi})) return Verdict::kRefuse;
  if (R[15] >= 128 && (R[17] & 0x40) && c.L > 4 && c.J == 1 && c.X == 2 &&
      c.Is(c.s, {kSu, kI, kTi, kSmallYo, kKu}))
    return Verdict::kRefuse;
  if (R[13] != 0) {
    // ｻｰ, ﾈｰ and ﾖｰ are tried in turn, each at the clause's very end or just before a closing
    // punctuation code.
    for (unsigned char v : {kSa, kNe, kYo}) {
      if ((c.u > 1 && c.EndsIn({v, kChoon})) || (c.u > 2 && c.EndsInThenP({v, kChoon})))
        return Verdict::kRefuse;
    }
  }
  if (R[14] >= 128 && c.J == 2 && c.X == 2 && c.L > 3 && c.Is(c.s, {kKo, kU, kTi, kSmallYa}))
    return Verdict::kRefuse;
  if (R[14] >= 128 && c.u > 1 && c.Is(c.E, {kKe, kN}) && (c.u == 2 || c.P(c.E + 2)))
    return Verdict::kRefuse;
  if ((R[13] >= 128 || R[14] >= 128) && c.Is(c.E, {kKe}) &&
      (c.u == 1 || (c.u == 2 && c.P(c.E + 1))))
    return Verdict::kRefuse;
  if (R[13] != 0 && c.X == c.J && c.u > 2 && c.Is(c.E, {kRa, kSi, kKa})) return Verdict::kRefuse;
  if (R[13] != 0 && c.J == 2 && c.X == 2 && c.L > 4 && c.Is(c.s, {kKo, kDakuten}) &&
      c.Is(c.E, {kTo, kNa}))
    return Verdict::kRefuse;
  if (R[15] >= 128 && (R[17] & 0x40) && c.J == 1 && c.X == 2 && c.L > 3 &&
      c.Is(c.s, {kTu, kI, kTa, kTi}))
    return Verdict::kRefuse;
  if (sep::IsVerb(R) && c.u > 2 && c.Is(c.E, {kU, kTe, kDakuten})) return Verdict::kRefuse;

  // The last ancillary word is a single ｹ or ｷ with the form bit 0x01.
  const int cnt = c.row->byFuzoCnt;
  const unsigned char last = c.At(c.s + c.L - 1);
  const bool kekiLast = cnt >= 1 && (last == kKe || last == kKi);
  // Two ancillary words are required here because the punctuation counts as one and the ｹ or ｷ as
  // the other.
  const bool kekiThenP = cnt >= 2 && c.L >= 2 && c.P(c.s + c.L - 1) &&
                         (c.At(c.s + c.L - 2) == kKe || c.At(c.s + c.L - 2) == kKi);
  if (kekiLast || kekiThenP) {
    // The ancillary words are stored from the last to the first, so p is 1 when entry 0 is the
    // punctuation and must be skipped.
    const int p = c.P(c.s + c.L - 1) ? 1 : 0;
    const int e = c.row->abyFuzoEnd[p] & 0x3F;
    // The word starts where the one before it ends, at entry p + 1, or at the extension's end when
    // it is the first. With cnt 2, X 2 and closing punctuation, p is 1 and b is 2; an end of 3
    // then gives a one-code word. The counts tested above keep p + 1 below cnt.
    const int b = cnt - p == 1 ? c.X : (c.row->abyFuzoEnd[p + 1] & 0x3F);
    const unsigned char w = c.At(c.s + b);
    if (e - b == 1 && (w == kKe || w == kKi) && (c.row->abyFuzoClass[p] & 0x01))
      return Verdict::kRefuse;
  }
  return Verdict::kGoOn;
}

Verdict GroupE(const Candidate& c) {
  const BYTE *R = c.R, *K = c.K;
  // ｹﾞﾝ, ｶﾞｲ and ｶﾞﾝ are three codes each. The word ｲｲ with bit 0x02 of byte 15 ends the group
  // instead, so the later rules cannot refuse it either.
  if (c.u >= 3 && VerbOrAdj(R) && (K[13] & 0xCC) &&
      (c.Is(c.E, {kKe, kDakuten, kN}) || c.Is(c.E, {kKa, kDakuten, kI}) ||
       c.Is(c.E, {kKa, kDakuten, kN})))
    return c.X == 2 && (R[15] & 0x02) && c.At(c.s) == kI && c.At(c.W) == kI ? Verdict::kEndGroup
                                                                            : Verdict::kRefuse;
  if (c.u >= 2 && c.Is(c.E, {kWa, kI}) && VerbOrAdj(R) && (K[13] & 0xCC)) return Verdict::kRefuse;
  if (c.u >= 1 && c.Is(c.E, {kKe}) && ((R[13] & 0xCC) || R[14] >= 128)) return Verdict::kRefuse;
  // ｻﾞ or ｼﾞ must close the clause or stand before punctuation. A clause that starts with ﾅ and
  // has ｲ at the word end, such as ﾅｲ, is spared.
  if (c.u > 1 && (c.Is(c.E, {kSa, kDakuten}) || c.Is(c.E, {kSi, kDakuten})) &&
      (c.u == 2 || c.P(c.E + 2)) && VerbOrAdj(R))
    return c.X > 1 && c.Is(c.s, {kNa}) && c.Is(c.W, {kI}) ? Verdict::kEndGroup : Verdict::kRefuse;
  if (c.u > 1 && c.Is(c.E, {kNe, kE}) && sep::IsAdjective(R)) return Verdict::kRefuse;
  if (c.u > 0 && c.Is(c.E, {kN}) && R[15] >= 128 && (R[19] & 0x40)) return Verdict::kRefuse;
  if (c.u > 0 && c.Is(c.E, {kRa}) && sep::IsVerb(R) && (K[13] & 0xCC)) return Verdict::kRefuse;
  if (c.Is(c.E, {kTe, kDakuten}) && (c.u == 2 || (c.u == 3 && c.P(c.E + 2))) &&
      sep::IsAdjective(R) && (K[13] & 0xCC))
    return Verdict::kRefuse;
  if (ShinaiDeyoRule(c)) return Verdict::kRefuse;
  // Any verdict other than kGoOn is final for the group, so the rules below never see a clause
  // that TenRule has decided, not even one it passed.
  const Verdict ten = TenRule(c);
  if (ten != Verdict::kGoOn) return ten;
  if (RouRule(c) || TakenaRule(c) || GaRule(c)) return Verdict::kRefuse;
  if (c.u > 0 && c.X == 3 && c.Is(c.s, {kI, kKa}) && c.Is(c.W, {kSu}) && c.Is(c.E, {kKa}) &&
      R[15] >= 128)
    return Verdict::kRefuse;
  if (MaiRule(c)) return Verdict::kRefuse;
  if (c.t > 2 && c.J == 2 && c.Is(c.s, {kI, kKa}) && c.Is(c.W, {kN}) && c.Is(c.E, {kNo}) &&
      R[15] >= 128)
    return Verdict::kRefuse;
  if (c.t > 1 && c.L > 3 && c.Is(c.E, {kTa, kDakuten}) && (R[15] & 0x02) && sep::IsVerb(K)) {
    // Three cases are spared: ﾀﾞｹ, ｲ at both the clause start and the word end, and ﾅ followed by
    // ｲ around the word end. J != 0 keeps W - 1 from reaching into the clause before.
    if ((c.t > 2 && c.At(c.E + 2) == kKe) || (c.At(c.s) == kI && c.At(c.W) == kI) ||
        (c.J != 0 && c.At(c.W - 1) == kNa && c.At(c.W) == kI))
      return Verdict::kEndGroup;
    return Verdict::kRefuse;
  }
  return Refuse((R[15] & 0x40) && c.X == c.J && c.Is(c.E, {kRi}));
}

Verdict GroupF(const Candidate& c) {
  const BYTE *R = c.R, *K = c.K;
  const unsigned char next = c.At(c.E + 1);
  if (ShinaiDeyoRule(c)) return Verdict::kRefuse;
  // TenRule comes before the shared rules, so a clause that it passes is not tested by RouRule,
  // TakenaRule or any other rule below.
  const Verdict ten = TenRule(c);
  if (ten != Verdict::kGoOn) return ten;
  if (RouRule(c) || TakenaRule(c) || GaRule(c) || MaiRule(c)) return Verdict::kRefuse;
  if (TouRule(c) || NaoYaRule(c) || KaetteYaRule(c)) return Verdict::kRefuse;
  if (R[13] != 0 && c.X == c.J && c.u > 2 && c.Is(c.E, {kHa, kDakuten, kChoon}))
    return Verdict::kRefuse;
  // This and the next rule share one pattern; a row is refused if it is a verb or has either of
  // the bits 0x0C in byte 13.
  if (c.u > 2 && c.Is(c.E, {kSi, kDakuten, kSmallYo}) && sep::IsVerb(R)) return Verdict::kRefuse;
  if (c.u > 2 && c.Is(c.E, {kSi, kDakuten, kSmallYo}) && (R[13] & 0x0C)) return Verdict::kRefuse;
  if (c.u > 2 && c.Is(c.s, {kSi, kSmallYo, kU}) && c.Is(c.E, {kSi, kSmallYo, kU}) && (R[13] & 0x40))
    return Verdict::kRefuse;
  if (c.L > 4 && c.X == 4 && c.Is(c.s, {kE, kI, kKa, kDakuten}) && c.Is(c.E, {kYo}) && R[13] != 0 &&
      sep::IsAdjective(K))
    return Verdict::kRefuse;
  if (c.L >= 3 && c.X == 2 && c.Is(c.s, {kE, kI}) && R[13] != 0 && sep::IsAdjective(K))
    return Verdict::kRefuse;
  if (c.X >= 2 && c.Is(c.E, {kI}) && R[15] >= 128 && R[19] >= 128) return Verdict::kRefuse;
  if (sep::IsVerb(R) &&
      ((c.u > 0 && c.Is(c.E, {kTi}) && (R[19] & 0x20)) || (c.u > 1 && c.Is(c.E, {kTa, kTi}))))
    return Verdict::kRefuse;
  if (c.L > 3 && c.X == 2 && c.Is(c.E, {kKa, kE}) && R[13] != 0 && sep::IsVerb(K))
    return Verdict::kRefuse;
  if (c.L > 4 && c.u > 3 && c.X == 2 &&
      (c.Is(c.s, {kI, kKa}) || c.Is(c.s, {kI, kKe}) || c.Is(c.s, {kSi, kRa})) &&
      c.Is(c.E, {kNa, kN, kTa, kDakuten}) && R[13] != 0 && sep::IsVerb(K))
    return Verdict::kRefuse;
  if (c.L > 3 && c.u > 1 && c.X == 2 && (c.Is(c.s, {kI, kKa}) || c.Is(c.s, {kI, kKe})) &&
      c.Is(c.E, {kNi, kSmallYa}) && R[13] != 0 && sep::IsVerb(K))
    return Verdict::kRefuse;
  if (c.u >= 2 && c.X == 3 && c.Is(c.s, {kKo}) && c.Is(c.W, {kSmallTu, kKi}) &&
      c.Is(c.E, {kSmallYo, kU}) && R[15] >= 128)
    return Verdict::kRefuse;
  if (c.u >= 4 && c.X == 2 && c.Is(c.s, {kYo}) && c.Is(c.W, {kN}) &&
      c.Is(c.E, {kSi, kDakuten, kSmallYu, kU}) && R[15] >= 128)
    return Verdict::kRefuse;
  return Refuse(sep::IsPredicate(R) && c.Is(c.E, {kTi}) &&
                (c.u == 1 || (c.u >= 2 && (c.P(c.E + 1) || next == kKu))));
}

Verdict GroupG(const Candidate& c) {
  // Is() does not stop at the clause's end, so this keeps clauses of one or two codes from
  // matching with the kana of the next: ﾖﾝﾈ, for instance, needs all three codes.
  if (c.L <= 2) return Verdict::kGoOn;
  const BYTE *R = c.R, *K = c.K;
  if ((c.Is(c.s, {kYo}) || c.Is(c.s, {kHo})) && c.Is(c.W, {kN}) && c.Is(c.E, {kNe}) && R[15] >= 128)
    return Verdict::kRefuse;
  return Refuse(c.u > 1 && c.Is(c.s, {kHe}) && c.Is(c.E, {kRa, kSe}) && (R[15] & 0x40) &&
                K[15] >= 128);
}

}  // namespace

// The candidate row `row` of the phrase at `offset` from the clause start,
// or false when the row is none of the table's.
static bool MakeCandidate(const CAnalysis& a, short row, short offset, short testKind,
                          Candidate& c) {
  // On false all four PassKakari methods answer 0, so a bad row, a missing table or a missing
  // reading never refuses a candidate.
  if (a.m_pKhTbl == nullptr || a.m_pYomi == nullptr || row < 0 || row >= kKhTblRows) return false;
  const KHTBL& r = a.m_pKhTbl[row];
  c.row = &r;
  c.y = a.m_pYomi;
  c.yomiLen = a.m_nYomiLen;
  // The start is route 0's current position plus the caller's offset, which makes s, W and E
  // indexes into the whole reading.
  c.s = a.GetKnblst(a.m_nRouteSlot[0]) + offset;
  c.L = r.realln;
  c.J = r.byStemEnd;
  c.X = r.byGobiEnd;
  c.W = c.s + c.J;
  c.E = c.s + c.X;
  c.t = c.L - c.J;
  c.u = c.L - c.X;
  c.R = r.abyHinsi;
  // Like y, row and R, this points into the analysis's own data and is not a copy: the candidate
  // is valid only while the table, the reading and the union vector stay unchanged.
  c.K = a.m_byUnionHin;
  c.testKind = testKind;
  return true;
}

// The first two arguments are not used; the style is read from the analysis itself. Each rule
// names the exact style words it serves, so other styles get 0.
short CAnalysis::PassKakariHanasi(short, short, short row, short offset) {
  Candidate c{};
  if (!MakeCandidate(*this, row, offset, 0, c)) return 0;
  const short S = Style();
  const BYTE *R = c.R, *K = c.K;
  if ((S == 4112 || S == 4128) && c.J == 3 && c.L > 2 && c.Is(c.s, {kSi, kTo, kU}) &&
      ((R[13] & 0xCC) || (R[14] & 0x03)) && (K[15] & 0x08))
    return 1;
  // Byte 19 is compared as a whole value here and in the next rule, unlike the bit tests on it
  // elsewhere: further bits set beside 10 or 6 make the rule fail.
  if ((S == 4100 || S == 4104 || S == 4128) && sep::IsVerb(R) && R[19] == 10) return 1;
  // ｲｯﾄﾞ is exempt in this style, as it is in GroupD's ﾄﾞ rule; an exemption dropped in one of
  // them would still hold in the other.
  if (S == 4100 && sep::IsVerb(R) && R[19] == 6 &&
      !(c.J == 1 && c.X == 2 && c.Is(c.s, {kI, kSmallTu}) && c.u >= 2 &&
        c.Is(c.E, {kTo, kDakuten})))
    return 1;
  if (S == 4224 && R[15] >= 128 && K[13] >= 64 && c.t > 1 && c.Is(c.W, {kTe, kDakuten})) return 1;
  if (S == 4128 && (R[15] & 0x08) && c.L > 1 && c.X == 1 && c.Is(c.s, {kSi, kN})) return 1;
  // ﾅｹﾞ is three codes, so with an extension of exactly one code the ｸ at W is that whole
  // extension.
  if ((S == 4160 || S == 4224) && sep::IsAdjective(R) && c.L > 3 && c.X - c.J == 1 &&
      c.Is(c.s, {kNa, kKe, kDakuten}) && c.Is(c.W, {kKu}))
    return 1;
  return 0;
}

// Unlike PassKakariHanasi this does not look at the style, so it must be asked only for the
// literary one.
short CAnalysis::PassKakariBungo(short, short, short row, short offset) {
  Candidate c{};
  if (!MakeCandidate(*this, row, offset, 0, c)) return 0;
  const BYTE *R = c.R, *K = c.K;
  if (c.J == 2 && c.L > 1 && c.Is(c.s, {kSe, kSi}) && R[13] >= 128 && (K[15] & 0x08)) return 1;
  if (R[16] >= 64 && ((K[15] & 0x40) || (K[16] & 0x08))) return 1;
  // ｽ at the word end refuses, but ｽﾙ and ｽﾚ do not. With t below 2 the ｽ is the clause's last
  // code, so a ﾙ that opens the next clause does not save it.
  if (c.L > 1 && c.Is(c.W, {kSu}) && (R[15] & 0x20) && K[15] >= 128 &&
      (c.t < 2 || (c.At(c.W + 1) != kRu && c.At(c.W + 1) != kRe)))
    return 1;
  return 0;
}

// Any one of the joined conditions refuses, and none can take a refusal back. The pair of byte 16
// tests is also in PassKakariBungo and has to be changed in both. In the ﾅﾅ rule the third code
// must be ﾗ, ﾘ, ﾙ or ﾚ, hence t > 2.
short CAnalysis::PassKakariBungoFz(short, short, short row, short offset) {
  Candidate c{};
  if (!MakeCandidate(*this, row, offset, 0, c)) return 0;
  const BYTE *R = c.R, *K = c.K;
  const bool refused =
      (c.t > 1 && c.Is(c.E, {kTa, kRi}) && R[13] != 0 && sep::IsPredicate(K)) ||
      ((K[16] & 0x08) && R[16] >= 64) ||
      (c.J == 2 && K[15] >= 128 && R[13] >= 128 && c.L > 2 && c.Is(c.s, {kTa, kMa}) &&
       c.Is(c.E, {kHe})) ||
      (c.J == 2 && c.L > 3 && c.Is(c.s, {kI, kTo}) && c.Is(c.E, {kNa, kMu}) && K[15] >= 128 &&
       R[13] >= 64) ||
      (c.J == 2 && c.L > 4 && c.Is(c.s, {kI, kTo}) && c.Is(c.E, {kNa, kMe}) && K[15] >= 128 &&
       R[13] >= 64) ||
      (c.t > 2 && c.Is(c.E, {kNa, kNa}) && OneOf(c.At(c.E + 2), {kRa, kRi, kRu, kRe}) &&
       R[13] >= 64 && (K[14] & 0x02)) ||
      (c.t > 0 && c.Is(c.E, {kU}) && R[19] >= 128 && R[15] >= 128 && sep::IsAdjective(K)) ||
      (c.L > 3 && c.J == 2 && c.Is(c.s, {kA, kN}) && c.Is(c.E, {kNa, kRu}) && (R[13] & 0xCC)) ||
      (c.t > 1 && c.Is(c.E, {kSi, kTe}) && (K[15] & 0x20) && (R[13] & 0xCC)) ||
      (c.t > 1 && c.Is(c.E, {kTa, kRu}) && R[13] != 0 && sep::IsVerb(K));
  return refused ? 1 : 0;
}

// Runs the groups that the style selects and combines their verdicts. 4096 gets A alone; 4112 gets
// A, B and C2; 4128 A, B, C2 and E; 4224 A, B, C1 and G; 4100 A, B and D; 4104 A, B and F; 4160 A,
// B and G.
short CAnalysis::PassKakariHanasiFz(short, short testKind, short row, short offset) {
  Candidate c{};
  if (!MakeCandidate(*this, row, offset, testKind, c)) return 0;
  const short S = Style();
  const int low = S & 0xFF;
  bool refused = false;
  const auto run = [&refused](Verdict v) {
    if (v == Verdict::kRefuse) refused = true;
    // kPass comes only from TenRule, in groups E and F. They must run after A, B and C2, because a
    // pass clears only what was refused before it.
    if (v == Verdict::kPass) refused = false;
  };
  run(GroupA(c));
  // The low byte alone tells the regional styles apart: it is 0 for 4096, which skips this group,
  // and 4 for 4100, which runs it.
  if (low & 0xFC) run(GroupB(c));
  if (S == 4224) run(GroupC1(c));
  if (S == 4112 || S == 4128) run(GroupC2(c));
  if (S == 4100) run(GroupD(c));
  if (S == 4128) run(GroupE(c));
  if (S == 4104) run(GroupF(c));
  // Holds for 4160 and 4224, whose low bytes are 0x40 and 0x80. Neither runs E or F, so a refusal
  // from this group is never cleared.
  if (low & 0xC0) run(GroupG(c));
  return refused ? 1 : 0;
}
