// CAnalysis: the dependency rules of the grammar styles. The selection
// scores how well one clause modifies the next; in a colloquial style
// (the style word has 0x1000, the regional ones one of 0x04 to 0x80 as
// well) and in the literary style (0x2000) a few word pairs that the
// general rules misjudge get their score raised, lowered or set outright
// here, and a few words get the demerit flag of the word summary.
//
// A score set to a value (0, -5, -7) replaces what came before; later
// rules of the same call still add to it.
#include "ce/naka/analysis.h"
#include "ce/naka/yomi_kana.h"
#include "ce/naka/yomi_match.h"
#include "common/hinsi_view.h"

namespace {

using namespace yomi;

// One answer as the rules read it: the record (its own vector bytes
// through Pos), the word's part-of-speech vector (V), its reading and the
// three lengths.
struct Side {
  // All pointers start null and all lengths 0, so a Side for which no answer was found reports
  // Missing(), and the callers return before anything indexes it.
  const CKohoCommon* a = nullptr;
  const BYTE* v = nullptr;
  const unsigned char* y = nullptr;
  int len = 0, stem = 0, infl = 0;

  // Once this returns false, the rules index v and y with no further null checks. An empty reading
  // counts as missing too.
  bool Missing() const { return a == nullptr || v == nullptr || y == nullptr || len == 0; }
  // Gives 0 for a position outside the answer, so a rule may ask for stem, stem + 1 or stem - 1
  // without its own range check.
  unsigned char At(int k) const { return k >= 0 && k < len ? y[k] : 0; }
  bool Begins(Codes c) const { return yomi::Begins(y, len, c); }
  bool Ends(Codes c) const { return yomi::Ends(y, len, c); }
  // Counts codes, not kana: a dakuten is a code of its own. With len 5 and stem 3 the result is 2,
  // which is just room for ﾊﾞ.
  int AfterStem() const { return len - stem; }
  int AfterInfl() const { return len - infl; }
  bool BeginsAfterInfl(Codes c) const { return yomi::Begins(y + infl, len - infl, c); }
  bool BeginsAfterStem(Codes c) const { return yomi::Begins(y + stem, len - stem, c); }
  // The classes by the vector and by the answer's own vector bytes.
  bool Verb() const { return (v[15] & 0xFC) || (v[16] & 0xF8); }
  // The masks here and in Verb() are disjoint, and bit 0x04 of byte 16 belongs to neither. A word
  // with bits in both sets passes both tests.
  bool Adjective() const { return (v[15] & 0x03) || (v[16] & 0x03); }
  CHinsiConstView Pos() const { return HinsiView(a->abyHinsi); }
  // Same masks as Verb(), but read from the vector bytes in the answer record instead of v. The
  // two sources are separate, so swapping one test for the other can change which rules fire.
  bool VerbByAnswer() const { return (Pos().VerbClass() & 0xFC) || (Pos().VerbClass2() & 0xF8); }
  // The code after the inflection is c, and is the last code or is
  // followed by a punctuation code.
  bool EndsAfterInflWith(unsigned char c) const {
    // The order of the tests keeps the reads inside the answer. With infl 3 and len 4 only y[3] is
    // compared; with len 5 or more y[4] must be punctuation, and whatever follows it is not looked
    // at.
    return infl < len && y[infl] == c && (infl + 1 == len || IsPunctuation(y[infl + 1]));
  }
  // Ends with ｼﾞ (two codes after the inflection at least), or with ｼﾞ and
  // a punctuation code (three at least): two chances of 10 each.
  int EndsWithJi() const {
    int hits = 0;
    if (AfterInfl() >= 2 && Ends({kSi, kDakuten})) ++hits;
    // For infl 2 and len 5 this wants ｼ at y[2], the dakuten at y[3] and punctuation at y[4].
    if (AfterInfl() >= 3 && len >= 3 && y[len - 3] == kSi && y[len - 2] == kDakuten &&
        IsPunctuation(y[len - 1]))
      ++hits;
    // GroupE multiplies this count by 10, while GroupF only asks whether it is above zero and
    // takes off 10 once.
    return hits;
  }
};

// Gathers one answer for the rules. The Side holds pointers, not copies, so it is meant to be used
// within the call that read it. When there is no answer the default Side is returned and Missing()
// is true.
Side Read(CAnalysis& an, short set, short i) {
  Side s;
  const CKohoCommon* ans = an.GetAns(set, i);
  if (ans == nullptr) return s;
  s.a = ans;
  s.v = an.GetTngVec(set, i);
  // The reading starts at the answer's first code, so indexes into y are relative to the answer,
  // as stem and infl are.
  s.y = an.GetYomiFrom(set, i);
  s.len = ans->realln;
  s.stem = ans->byStemEnd;
  s.infl = ans->byGobiEnd;
  return s;
}

// The five verb readings that never depend on the modifier, in both the
// literary and the regional colloquial styles.
bool VerbHeadRefused(const Side& m, const Side& h) {
  // The head must be a verb by v in all five cases. The last three also need an ending on the
  // modifier: ﾊ before ﾂｹﾞﾝ, ﾍ before ｲｷﾝ, ｶﾞ before ｸｲﾝ. The length limits count the dakuten, so
  // ﾊｾﾞﾝ needs four codes.
  if (!h.Verb()) return false;
  return (h.len >= 3 && h.Begins({kMo}) && h.Ends({kSe, kN})) ||
         (h.len >= 4 && (h.Begins({kHa, kSe, kDakuten, kN}) || h.Begins({kHa, kKe, kDakuten, kN}))) ||
         (m.Ends({kHa}) && h.len > 3 && h.Begins({kTu, kKe, kDakuten, kN})) ||
         (m.Ends({kHe}) && h.len > 2 && h.Begins({kI, kKi, kN})) ||
         (m.len >= 2 && m.Ends({kKa, kDakuten}) && h.len >= 3 && h.Begins({kKu, kI, kN}));
}

// Rule E8 on one side: the code after the inflection is ﾁ, as the last
// code or before a punctuation code or ｸ.
bool TiAfterInfl(const Side& x) {
  // Differs from EndsAfterInflWith(kTi) only in also accepting ｸ as the next code, with anything
  // after it.
  return x.infl < x.len && x.y[x.infl] == kTi &&
         (x.infl + 1 == x.len || IsPunctuation(x.y[x.infl + 1]) || x.y[x.infl + 1] == kKu);
}

// Rule E4 on the modifier.
bool RiAtStem(const Side& m) {
  // With infl equal to stem the word has no inflection codes, so the ﾘ tested here is the first
  // code after the word itself.
  return (m.v[15] & 0x40) && m.len > m.stem && m.infl == m.stem && m.y[m.stem] == kRi;
}

// Rules D8 and D9.
bool BaAfterStem(const Side& m) {
  // ﾊﾞ takes two codes, so exactly two codes after the stem means that nothing else stands between
  // the stem and the ending.
  return m.v[13] != 0 && m.AfterStem() == 2 && m.Ends({kHa, kDakuten});
}
bool MoareBa(const Side& h) { return h.len > 4 && h.Begins({kMo, kA, kRe, kHa, kDakuten}); }

// Content-like heads of rules F1 and H1.
bool ContentLike(const Side& h) {
  // Reads only the answer's own vector bytes, not v. GroupF and GroupH use it to choose the heads
  // whose ｹ after the inflection sets the score to -5.
  return (h.Pos().NounClass() & 0xCC) || (h.Pos().OtherClass() & 0x80) || h.VerbByAnswer();
}

// Runs for every colloquial style, before the other groups. Its rules only add or subtract and do
// not exclude each other, but a later group that sets the score discards their sum.
void GroupA(const Side& m, const Side& h, short& s) {
  // One code after the stem means that only ﾍ is outside it. With len 5 and stem 4, ﾍ is y[4], and
  // ｺﾄ at y[2] and y[3] belongs to the stem.
  if (m.AfterStem() == 1 && m.len > 4 && m.Ends({kKo, kTo, kHe}) && (m.v[13] & 0xC0) &&
      h.Begins({kI}))
    s -= 10;
  if (((h.v[15] & 0x40) || (h.v[13] & 0x80)) && h.len > 4 &&
      h.Begins({kTe, kDakuten, kO, kKu, kRe}) && m.Verb() && m.len > 2 && m.Ends({kI}))
    s -= 5;
  // At length 5, offset 2 leaves exactly three codes, so this tests for the ending ﾅﾄｺ.
  if (m.len == 5 && Begins(m.y + 2, 3, {kNa, kTo, kKo}) && (m.v[13] & 0xC0) && h.Begins({kRo}))
    s -= 6;
  if (m.len > 2 && m.Ends({kTo, kKo, kRo}) && m.Adjective() && h.len > 2 &&
      h.Begins({kNa, kTo, kDakuten}))
    s += 5;
  if (m.len > 1 && m.Ends({kI}) && h.len > 3 &&
      (h.Begins({kKo, kTo, kSu, kRu}) || h.Begins({kKo, kTo, kSi, kTa}) ||
       h.Begins({kKo, kTo, kSi, kMa}) || h.Begins({kKo, kTo, kSi, kYo}) ||
       h.Begins({kKo, kTo, kI, kU})))
    s -= 20;
  if (m.len > 3 && m.infl > 1 && m.Ends({kNa, kKu}) && m.Verb() && h.Begins({kNa, kSmallTu}))
    s += 10;
}

// The caller enters with any of the bits 0xFC, but the first block needs one of 0x3C. A style
// whose only regional bit is 0x40 or 0x80 therefore gets just the last two rules.
void GroupB(short style, const Side& m, const Side& h, short& s) {
  if (style & 0x3C) {
    if ((h.v[15] & 0x40) && h.len >= 3 && (h.Begins({kNo, kMe, kN}) || h.Begins({kNa, kMe, kN})))
      s -= 10;
    else if ((h.v[13] & 0x04) && h.len > 2 && h.Begins({kSe, kN}))
      s += 1;
    // Discards what GroupA and the rule above added, but later groups still apply. In style
    // 0x1010, a score of 12 for the modifier ﾖｳ and the verb ﾊｾﾞﾝ becomes 0 here, and GroupC then
    // makes it 1.
    if (VerbHeadRefused(m, h)) s = 0;
    if ((h.v[13] & 0x80) && h.len > 2 && h.Begins({kI, kKa, kN}) && m.Adjective() && m.len > 2 &&
        m.Ends({kU, kTe}))
      s += 5;
    if ((h.v[15] & 0x08) && h.len > 1 && h.Begins({kSi}) && m.Adjective() && m.len > 4 &&
        (m.Ends({kSi, kSmallYu, kU}) || m.Ends({kKi, kSmallYu, kU})))
      s += 10;
  }
  if ((h.v[13] & 0x80) && h.len > 5 && h.Begins({kRa, kN, kKa, kSmallTu, kTa, kRa})) s -= 10;
  if (m.Verb() && m.len > 1 && m.Ends({kN}) && h.len > 0 && ((h.v[14] & 0x7C) || h.v[13] != 0) &&
      h.Begins({kMa}))
    s += 10;
}

// One else-if chain, so at most one rule changes the score and the order decides which. Moving a
// branch can change the result for pairs that match several.
void GroupC(const Side& m, const Side& h, short& s) {
  // The length test comes before the read of y[infl], which would otherwise lie past the answer
  // when nothing follows the inflection.
  const bool naAfterInflM = m.Verb() && m.AfterInfl() == 1 && m.y[m.infl] == kNa;
  const bool naAfterInflH = h.Verb() && h.AfterInfl() == 1 && h.y[h.infl] == kNa;
  // Being first, this shields the pair from the zeroing rules below: ﾖｳ before a verb with a
  // single ﾅ after its inflection gains 1 instead of being set to 0.
  if (m.len == 2 && m.Begins({kYo, kU}) && h.Verb()) {
    s += 1;
  } else if ((h.len >= 4 && h.Begins({kNa, kI, kTo, kI})) ||
             (h.len >= 4 && h.Begins({kI, kTo, kI, kU}) && m.Ends({kNa}))) {
    s = 0;
  } else if (naAfterInflM || naAfterInflH) {
    s = 0;
  } else if ((h.v[15] & 0x08) && h.len >= 4 &&
             (h.Begins({kSi, kI, kHe, kN}) || h.Begins({kSi, kI, kHi, kN}))) {
    s += 10;
  } else if (h.AfterInfl() > 0 && h.At(h.stem) == kTe &&
             (h.stem + 1 == h.len || h.At(h.stem + 1) == kNa || IsPunctuation(h.At(h.stem + 1))) &&
             ((h.Pos().NounClass() & 0xCC) || (h.Pos().NounClass() & 0x20))) {
    // The ﾃ is looked for right after the stem, not after the inflection, and must be last or
    // stand before ﾅ or punctuation. The two noun masks together amount to 0xEC.
    s = 0;
  } else if ((h.v[15] & 0x40) && h.len >= 4 && h.Begins({kTu, kDakuten, kKe, kTe})) {
    s -= 5;
  } else if (m.Verb() && m.AfterStem() >= 2 && m.Ends({kHe, kN})) {
    s -= 3;
  } else if ((h.v[15] & 0x02) && h.len >= 4 && h.Begins({kNe, kHa, kDakuten, kNa})) {
    s = 0;
  } else if ((h.v[15] & 0x40) && h.AfterStem() > 2 && h.At(h.stem - 1) == kKe &&
             h.BeginsAfterStem({kChoon, kHe, kN})) {
    // The stem itself must end in ｹ, with ｰﾍﾝ following it. For a stem of 0, At(-1) gives 0
    // instead of reading before the answer.
    s -= 8;
  }
}

// First a chain in which at most one rule fires, then three rules that are tested whatever the
// chain did.
void GroupD(const Side& m, const Side& h, short& s) {
  if (m.len >= 2 && m.Ends({kI}) && h.len >= 2 && h.Begins({kSmallTu, kKo}) &&
      (h.v[13] & 0xCC)) {
    s = 0;
  } else if ((h.v[15] & 0x80) && h.len > 5 && h.Begins({kTo, kTo, kDakuten, kKu, kSi, kSmallYo})) {
    s = 0;
  } else if ((m.v[15] & 0x02) && m.len >= 5 && m.Begins({kHa, kYa, kKu, kDakuten, kNe})) {
    s -= 10;
  } else if (h.Verb() && h.len >= 3 && h.Begins({kI, kKe, kDakuten})) {
    s += 10;
  } else if (m.Verb() && m.len >= 4 && m.Ends({kTe, kTa, kDakuten})) {
    s -= 5;
  } else if ((h.v[15] & 0x80) && h.len >= 5 &&
             (h.Begins({kKa, kTa, kDakuten, kSmallTu, kTa}) ||
              h.Begins({kKa, kTa, kDakuten, kSmallTu, kTe}) ||
              h.Begins({kTa, kTa, kDakuten, kSmallTu, kTa}) ||
              h.Begins({kTa, kTa, kDakuten, kSmallTu, kTe}) ||
              h.Begins({kMo, kTa, kTa, kDakuten, kSmallTu, kTa}) ||
              h.Begins({kMo, kTa, kTa, kDakuten, kSmallTu, kTe}))) {
    s -= 5;
  }
  if ((h.Pos().VerbClass() & 0xC0) && (h.Pos().Form() & 0x40) && h.infl < h.len && h.y[h.infl] == kSu) s -= 5;
  // This and the next rule override everything before them. No group after this one runs for style
  // 0x1080, so a 0 set here is the final score.
  if (BaAfterStem(m)) s = 0;
  if (MoareBa(h)) s = 0;
}

// Every rule here is tested in turn, so a set value wipes earlier changes and later rules build on
// it. With no other match, a score of 8 falls to 5 for a modifier in ｹﾝ, becomes 0 for a head with
// ﾁ after its inflection, and ends at -10 if the modifier's Form() is 6.
void GroupE(const Side& m, const Side& h, short& s) {
  if ((m.v[14] & 0x02) && m.AfterStem() == 1 && m.y[m.stem] == kKa) s = 0;
  if (BaAfterStem(m)) s = 0;
  if (MoareBa(h)) s = 0;
  if (RiAtStem(m)) s = 0;
  if (h.AfterStem() > 2 && h.BeginsAfterStem({kSmallTu, kTa, kI})) s = 0;
  if (m.AfterStem() >= 2 && m.Ends({kKe, kN})) s -= 3;
  if (h.len == 5 && h.stem == 2 && h.Begins({kTe, kDakuten, kTi, kSmallYo, kU})) s -= 3;
  if (TiAfterInfl(h)) s = 0;
  if (TiAfterInfl(m)) s = 0;
  if ((h.Pos().VerbClass2() & 0x40) && (h.Pos().Form() & 0x30)) s = 0;
  // An infl of 2 makes ﾜｲ or ｶｾ the whole word up to the end of its inflection, not just the
  // beginning of a longer one.
  if (m.Ends({kHa}) && (h.Pos().NounClass() & 0x80) && h.len > 1 && h.infl == 2 &&
      (h.Begins({kWa, kI}) || h.Begins({kKa, kSe})))
    s = 0;
  if ((m.Pos().OtherClass() & 0x40) && m.infl == 3 && m.Begins({kNo, kSa, kN})) s = 0;
  if ((h.Pos().OtherClass() & 0x40) && h.infl == 3 && h.Begins({kNo, kSa, kN})) s = 0;
  // Bit 0x02 of OtherClass() blocks the rule for both alternatives, including a head that
  // qualifies through VerbClass().
  if (((h.Pos().VerbClass() & 0x20) || (h.Pos().OtherClass() & 0x80)) && !(h.Pos().OtherClass() & 0x02) &&
      h.stem == h.infl && h.AfterInfl() == 1 && h.y[h.infl] == kSu)
    s -= 10;
  // Compares the whole Form() value with 6 instead of testing bits as other rules do. The same
  // test on the modifier is separate, so a pair that meets both loses 20.
  if (h.VerbByAnswer() && h.Pos().Form() == 6) s -= 10;
  if (m.VerbByAnswer() && m.Pos().Form() == 6) s -= 10;
  if ((h.Pos().VerbClass() & 0x80) && (h.Pos().Form() & 0x40) && h.AfterInfl() >= 2 &&
      h.BeginsAfterInfl({kNa, kI}))
    s -= 10;
  s -= static_cast<short>(10 * h.EndsWithJi());
  if (h.stem == 3 && (h.Pos().OtherClass() & 0x80) && h.Begins({kNa, kSi, kTe})) s = 0;
  if (h.len > 5 && h.Begins({kTo, kKa, kNa, kN, kTo, kKa})) s = 0;
  // The last ancillary word (newest end first in the end list) is one
  // code, ｹ or ｷ, of an end class with bit 0x01; a final punctuation code
  // may follow it.
  const int count = h.a->byFuzoCnt;
  if (count > 0) {
    const int end = h.a->abyFuzoEnd[0] & 0x3F;
    // The last ancillary word starts where the one before it ends, or at the end of the inflection
    // when it is the only one. With infl 3, one word and an end of 4, the word is the single code
    // y[3].
    const int start = count > 1 ? (h.a->abyFuzoEnd[1] & 0x3F) : h.infl;
    const bool lastOrPunct = end == h.len || (end + 1 == h.len && IsPunctuation(h.y[end]));
    // A width of 1 together with end <= len puts start below len, so y[start] is inside the answer
    // when it is read.
    if (end - start == 1 && end <= h.len && (h.y[start] == kKe || h.y[start] == kKi) &&
        (h.a->abyFuzoClass[0] & 0x01) && lastOrPunct)
      s = 0;
  }
  if ((h.Pos().NounClass() & 0x80) && h.stem == 3 && h.Begins({kKa, kDakuten, kTo})) s = -5;
  if (((h.Pos().NounClass() & 0x80) || (h.Pos().OtherClass() & 0x80)) && h.EndsAfterInflWith(kKe)) s = -5;
  // Last rule for style 0x1004, so its 0 also replaces a -5 set just above.
  if (h.len > 3 && h.stem == 1 && h.Begins({kKo, kI, kKe, kN})) s = 0;
}

// The fourth reading code after the inflection, which may lie past the
// head answer in the reading.
unsigned char FourthAfterInfl(CAnalysis& an, short set, short i, const Side& h) {
  // Turns the answer-relative index into a position in the whole reading: an answer at 10 with
  // infl 2 gives 15. The limit is therefore the end of the reading, not of the answer, and past it
  // the result is 0.
  const int pos = an.GetYomiPos(set, i) + h.infl + 3;
  return an.m_pYomi != nullptr && pos < an.m_nYomiLen ? an.m_pYomi[pos] : 0;
}

// Runs after GroupC and before GroupG. Branches that assign discard the sums of the earlier
// groups, while those that subtract keep them.
void GroupF(CAnalysis& an, short hset, short i, const Side& m, const Side& h, short& s) {
  const int na = h.AfterInfl();
  const bool verbAns = h.VerbByAnswer();
  // The first of rules 1 to 11 that applies ends the list.
  if (ContentLike(h) && h.EndsAfterInflWith(kKe)) {
    s = -5;
  } else if ((h.Pos().VerbClass() & 0x80) && (h.Pos().Form() & 0x40) && h.EndsAfterInflWith(kN)) {
    s = -7;
  } else if ((h.Pos().VerbClass() & 0x80) && h.len > 3 && h.At(h.stem) == kSa && h.EndsAfterInflWith(kN)) {
    s -= 5;
  } else if (verbAns && (h.Pos().Form() & 0x30) && h.BeginsAfterInfl({kTa, kDakuten}) &&
             (na == 2 ||
              (na == 3 &&
               (IsPunctuation(h.y[h.infl + 2]) || h.y[h.infl + 2] == kYo || h.y[h.infl + 2] == kKa)) ||
              (na == 4 && h.y[h.infl + 2] == kTa) || FourthAfterInfl(an, hset, i, h) == kDakuten)) {
    // What follows ﾀﾞ decides: nothing, one code that is punctuation, ﾖ or ｶ, or two codes
    // beginning with ﾀ. Failing these, a dakuten as fourth code after the inflection is enough,
    // even when it belongs to the next clause.
    s = -7;
  } else if (h.EndsWithJi() > 0) {
    s -= 10;
  } else if (na > 3 && h.BeginsAfterInfl({kN, kKa, kDakuten, kI})) {
    s -= 10;
  } else if ((h.Pos().VerbClass() & 0x80) && (h.Pos().Row1() & 0x10) && h.infl > 2 &&
             (h.Begins({kNo, kSi, kSmallYa}) || h.Begins({kMo, kSi, kSmallYa}))) {
    s -= 10;
  } else if ((h.Pos().VerbClass() & 0x40) && h.infl > 1 && h.len > 5 &&
             h.BeginsAfterInfl({kN, kTa, kDakuten})) {
    s -= 10;
  } else if ((h.Pos().VerbClass() & 0x80) && na >= 2 && h.BeginsAfterInfl({kSmallTu, kKa})) {
    s -= 8;
  } else if ((h.Pos().VerbClass() & 0xC0) && na > 0 && (h.Pos().Form() & 0x04) && h.y[h.infl] == kSi) {
    s = 0;
  } else if (h.Verb() && h.len > 4 && h.Begins({kHa, kMa, kRu, kTe, kDakuten})) {
    s -= 10;
  } else if ((h.v[15] & 0x40) && h.len > 2 && h.Begins({kHe, kTo, kN})) {
    s -= 10;
  }
  if (h.len >= 3 && h.Begins({kTi, kSmallYo, kU}) && m.len >= 2 && m.Verb() && m.Ends({kTe}))
    s += 10;
  // Tested after the chain and the ﾁｮｳ rule, so it cancels both.
  if (RiAtStem(m)) s = 0;
}

void GroupG(const Side& m, const Side& h, short& s) {
  // The lambda's own h hides the head, so each call judges one side by that side's bytes alone.
  // Row1() must equal 0x10 here, whereas GroupF and GroupH only test that bit.
  const auto iAtStem = [](const Side& x, const Side& h) {
    return (h.Pos().VerbClass() & 0x80) && h.Pos().Row1() == 0x10 && (h.Pos().Form() & 0x40) &&
           x.At(x.stem) == kI;
  };
  if (iAtStem(h, h)) s = 0;
  if (iAtStem(m, m)) s = 0;
  if ((h.Pos().VerbClass() & 0x80) && h.len > 3 && h.infl == 3 &&
      (h.Begins({kMo, kRa, kI}) || h.Begins({kMo, kYa, kI}) || h.Begins({kKu, kRa, kI})))
    s = 0;
  // ﾅｶﾞｲ is four codes because of the dakuten, hence infl 4, and at least one more code must
  // follow.
  if ((m.Pos().VerbClass() & 0x80) && m.len > 4 && m.infl == 4 && m.Begins({kNa, kKa, kDakuten, kI})) s = 0;
  if ((h.v[13] & 0x80) && h.len > 2 && h.Begins({kI, kKe, kN}) && (m.Verb() || m.Adjective()) &&
      m.len > 2 && m.Ends({kTo, kKo}))
    s += 5;
}

// Last group for style 0x1008, so it works on what groups A, B, C and G left.
void GroupH(const Side& m, const Side& h, short& s) {
  if (ContentLike(h) && h.EndsAfterInflWith(kKe)) {
    s = -5;
  } else if (h.Pos().VerbClass() & 0x80) {
    if ((h.Pos().Row1() & 0x10) && h.infl > 2 &&
        (h.Begins({kNo, kSi, kSmallYa}) || h.Begins({kMo, kSi, kSmallYa})))
      s -= 10;
    else if (h.AfterInfl() > 2 && h.BeginsAfterInfl({kTa, kDakuten, kSmallTu}))
      s -= 10;
  }
  if ((h.v[15] & 0x02) && h.len > 1 && h.Begins({kNa, kI}) && m.Adjective() && m.len > 1 &&
      (m.Pos().Form() & 0x30) && m.Ends({kI}))
    s += 10;
  if ((h.v[15] & 0x40) && h.len > 3 && h.Begins({kNi, kSe, kNi, kSmallYa})) s -= 5;
  if (m.Verb() && h.len > 3 && h.Begins({kA, kI, kKe, kN})) s -= 2;
  if ((h.v[14] & 0x7C) && h.len > 2 && h.Begins({kTe, kDakuten, kSu}) && m.Verb() && m.len > 4 &&
      m.AfterInfl() > 2 && (m.Pos().Form() & 0x40) && m.BeginsAfterInfl({kTi, kSmallYu, kU}))
    s -= 10;
  if (m.Verb() && m.AfterInfl() > 0 && h.len > 2 && h.Begins({kI, kKa, kN})) {
    if (m.Ends({kRa})) s += 5;
    if (m.Ends({kNa})) s += 5;
  }
  if (m.Verb() && m.AfterInfl() > 0 && m.Ends({kA}) && h.len >= 3 && (h.v[15] & 0x08) &&
      h.Begins({kSe, kMa}))
    s += 5;
  if (h.Adjective() && h.len >= 5 && h.infl == 1 && h.Begins({kYo, kU, kNi, kNa})) s -= 5;
  // These two rules drop everything summed so far, and only the rules below can move the score
  // away from 0. If the modifier then has ﾝｻｲ after its inflection, the result is -15.
  if (TiAfterInfl(h)) s = 0;
  if (TiAfterInfl(m)) s = 0;
  if ((m.Pos().VerbClass() & 0x30) && m.AfterInfl() > 2 && m.BeginsAfterInfl({kN, kSa, kI})) s -= 15;
  // The largest single increase among these rules.
  if (m.Verb() && m.AfterInfl() > 0 && m.Ends({kTe}) && h.len >= 2 && (h.v[14] & 0x10) &&
      h.Begins({kTu, kKa}))
    s += 20;
  if (m.AfterInfl() > 0 && m.Ends({kNo}) && h.len > 4 && h.Begins({kRi, kYu, kU, kTe, kDakuten}))
    s += 10;
  if (h.Verb() && h.len > 3 && h.AfterInfl() > 2 && h.BeginsAfterInfl({kTu, kRo, kU})) s -= 10;
}

}  // namespace

// Changes the caller's score in place and leaves it alone when either answer is missing. The rules
// that set 0 at the top come before the additive ones, so those still count from 0.
void CAnalysis::SepSelKakariBungo(short mset, short hset, short i, short* score, short*) {
  const Side m = Read(*this, mset, i), h = Read(*this, hset, i);
  if (m.Missing() || h.Missing() || score == nullptr) return;
  short& s = *score;
  if (m.len >= 2 && m.Ends({kHa}) && (h.v[13] & 0x80) && h.len > 2 &&
      h.Begins({kHe, kDakuten, kRu}))
    s = 0;
  if (h.len > 4 && (h.v[13] & 0x80) && h.stem == 3 && h.Begins({kTo, kMi, kE, kTa, kRi})) s = 0;
  if (m.len >= 2 && m.Ends({kKi}) && h.len > 2 && h.Begins({kTa, kRi, kTe})) s = 0;
  if (h.len > 2 && (h.v[15] & 0xC0) && (h.Begins({kNi, kTu, kKi}) || h.Begins({kNi, kTu, kKe})))
    s = 0;
  if (h.len > 1 && ((h.v[14] & 0x02) || (h.v[13] & 0x80)) && h.Begins({kYa, kU})) s += 10;
  if (m.len > 1 && (m.v[14] & 0x80) && (m.v[15] & 0x02) && m.Begins({kI, kTo})) s += 10;
  if (m.len > 2 && (m.v[15] & 0x80) && (m.Ends({kU, kTa}) || m.Ends({kU, kTe}))) s -= 5;
  if (h.len > 3 && (h.v[15] & 0x40) && h.Begins({kKa, kSi, kKe, kDakuten})) s -= 10;
  if (h.len > 4 && (h.v[15] & 0x80) && h.Begins({kNo, kSa, kSi, kTa, kRu})) s -= 10;
  if (h.len > 3 && (h.v[15] & 0x80) && h.Begins({kNo, kSi, kTe, kN})) s -= 10;
  if (h.len > 4 && ((h.v[15] & 0x80) || (h.v[16] & 0x40)) && h.Begins({kNo, kTa, kMa, kHa}))
    s += 5;
  // The first code is left open: any reading with ﾏｳ as its second and third codes matches.
  if (h.len > 2 && (h.v[15] & 0x80) && h.y[1] == kMa && h.y[2] == kU) s -= 20;
  if (h.len > 2 && (h.v[15] & 0x40) && (h.Begins({kNo, kMe, kN}) || h.Begins({kNa, kMe, kN})))
    s -= 10;
  if (h.len > 2 && (h.v[13] & 0x04) && h.Begins({kSe, kN})) s += 1;
  // Stands last here, unlike in GroupB, so its 0 overrides every addition above and is what the
  // caller gets.
  if (VerbHeadRefused(m, h)) s = 0;
}

// Some groups are chosen by mask and others by the exact style. 0x1020 runs A, B, C, F and G;
// 0x1008 runs A, B, C, G and H. A style with two regional bits, such as 0x1018, equals none of the
// listed values and gets only A and B. The call order matters because many rules assign.
void CAnalysis::SepSelKakariHanasi(short mset, short hset, short i, short* score, short*) {
  const Side m = Read(*this, mset, i), h = Read(*this, hset, i);
  if (m.Missing() || h.Missing() || score == nullptr) return;
  short& s = *score;
  const short style = Style();
  GroupA(m, h, s);
  if (style & 0xFC) GroupB(style, m, h, s);
  if (style == 0x1010 || style == 0x1020 || style == 0x1008) GroupC(m, h, s);
  if (style == 0x1080) GroupD(m, h, s);
  if (style == 0x1004) GroupE(m, h, s);
  if (style == 0x1020) GroupF(*this, hset, i, m, h, s);
  if (style == 0x1020 || style == 0x1008) GroupG(m, h, s);
  if (style == 0x1008) GroupH(m, h, s);
}

// Returns a flag and touches no score. At least three codes after the stem ensure that ﾃﾖﾘ lies
// wholly outside it.
short CAnalysis::SepSelGentenBungo(short set, short i) {
  const Side x = Read(*this, set, i);
  if (x.Missing()) return 0;
  return x.AfterStem() >= 3 && x.Ends({kTe, kYo, kRi}) ? 1 : 0;
}

short CAnalysis::SepSelGentenHanasi(short set, short i) {
  const Side x = Read(*this, set, i);
  if (x.Missing()) return 0;
  const short style = Style();
  if (style == 0x1004) {
    // Stem 2 and infl 3 split the reading into the stem ｻﾙ and the inflection ｸ; other words
    // beginning with the same codes do not count.
    if (x.len >= 3 && x.stem == 2 && x.infl == 3 && x.Begins({kSa, kRu, kKu})) return 1;
    // Nothing may follow the inflection, and the inflection must be exactly the two codes ｼｲ.
    if ((x.v[15] & 0x20) && x.len == x.infl && x.infl - x.stem == 2 &&
        Begins(x.y + x.stem, 2, {kSi, kI}))
      return 1;
    // More than three codes means something must stand between the inflection and ﾁｭｳ: with infl
    // 2, a length of 5 fails and 6 passes.
    if (x.AfterInfl() > 3 && x.Ends({kTi, kSmallYu, kU})) return 1;
  } else if (style == 0x1020) {
    // ﾀﾞｹﾄﾞ is five codes, since each dakuten counts.
    if ((x.Pos().VerbClass() & 0xC0) && x.infl >= 2 && x.AfterInfl() >= 5 &&
        x.BeginsAfterInfl({kTa, kDakuten, kKe, kTo, kDakuten}))
      return 1;
  }
  return 0;
}
