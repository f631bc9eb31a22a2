// CAnalysis: the boundary shift. Two paths that cover the same reading and
// cut it apart differently between a front clause (set x) and a back
// clause (set y = x + 1) are compared, and the answer says which one is
// preferred and how firmly. A fixed cascade decides: marked words, the
// forced boundaries, a particle ending, a suffix against a particle of the
// same sound, the costs, the reading-pattern
// rules, and last the final tests. The first stage or rule that answers
// ends the cascade, so their order is behaviour.
//
// The notation of the rules: FP, BP the front and back clause of path p,
// FQ, BQ of path q, TP and TQ the paths' row answers (set 3). A clause's
// tail is its reading after the word (L - S).
#include "ce/convert_engine.h"
#include "ce/naka/ancillary_price.h"
#include "ce/naka/analysis.h"
#include "ce/naka/sep_hinsi.h"
#include "ce/naka/sep_rule_clause.h"
#include "ce/naka/sep_sel_tables.h"
#include "ce/naka/yomi_kana.h"
#include "ce/naka/yomi_literal.h"
#include "platform/mstring.h"

namespace {

using namespace yomi;
using namespace yomi::literals;
using sep::Clause;
using sep::HasCoreNounBits;
using sep::HasNounBits;
using sep::HasPredicateBits;
using sep::HasStrongPredicateBits;

bool Marked(const Clause& c) { return c.exists() && ((c.h[4] & 0x20) || (c.h[6] & 0x40)); }
bool Settogo(const Clause& c) { return c.exists() && c.ans->bySettouCode != 0; }
bool NounOrNa(const Clause& c) { return c.h[13] != 0 || (c.h[14] & 0x02); }
// The inflection-form byte of the clause's last word.
int KatuKei(const Clause& c) { return c.exists() ? c.ans->abyFuzoClass[0] : 0; }

}  // namespace

short CAnalysis::SepSelCheckTable(short x, short y, short p, short q, const unsigned char* pat) {
  if (pat == nullptr) return 0;
  const Clause FP = sep::ClauseOf(*this, x, p), BP = sep::ClauseOf(*this, y, p);
  const Clause FQ = sep::ClauseOf(*this, x, q), BQ = sep::ClauseOf(*this, y, q);
  if (FP.S != FQ.S || FP.L <= FQ.L) return 0;
  int n = 0;
  while (pat[n] != 0) ++n;
  const auto bar = [pat, n](int from) {
    for (int k = from; k < n; ++k) {
      if (pat[k] == kPatternBar) return k;
    }
    return -1;
  };
  const int bar1 = bar(0);
  if (bar1 < 0) return 0;
  const int bar2 = bar(bar1 + 1);
  const int lenA = bar1;
  const int lenB = (bar2 < 0 ? n : bar2) - bar1 - 1;
  const unsigned char* A = pat;
  const unsigned char* B = pat + bar1 + 1;
  // In q the front clause ends with A and the back clause starts with B.
  if (FQ.tail() < lenA) return 0;
  for (int k = 0; k < lenA; ++k) {
    if (FQ.at(FQ.L - lenA + k) != A[k]) return 0;
  }
  if (FP.tail() < lenA + lenB || BQ.L < lenB) return 0;
  for (int k = 0; k < lenB; ++k) {
    if (BQ.at(k) != B[k]) return 0;
  }
  if (bar2 < 0) return 1;
  // In p the front clause took B over and the back clause starts with C.
  const unsigned char* C = pat + bar2 + 1;
  const int lenC = n - bar2 - 1;
  if (FP.tail() != FQ.tail() + lenB || BP.L < lenC) return 0;
  for (int k = 0; k < lenC; ++k) {
    if (BP.at(k) != C[k]) return 0;
  }
  return 1;
}

short CAnalysis::SepSelShiftSuffix(short x, short y, short p, short q) {
  // 国産か|した against 国産|化した, 東京と|に against 東京|都に: the
  // two paths read the same noun, one with particles after it, the other
  // bare with a suffix word after it that reads the particles' first
  // syllables. Each path's two clauses are priced as the clause pick
  // prices a word with its particles: the words' cost bytes and the
  // ancillary words' prices, both seven steps a decade of the language
  // model's probability. Where the suffix reading is the likelier one the
  // answer is firm, since the later rules know nothing of suffixes; where
  // the particle is (か of 何か, と of 友達と) the later stages decide as
  // before: answering firmly for the particle too took 東京都で, which a
  // third path read whole, apart into 東京と|で.
  if (GetYomiPos(static_cast<short>(y + 1), p) != GetYomiPos(static_cast<short>(y + 1), q) ||
      m_pYomi == nullptr)
    return 0;
  const auto plainNoun = [](const Clause& c) {
    return c.h[13] != 0 && c.E <= c.S && c.ans->bySettouLen == 0 && c.ans->bySuusiLen == 0;
  };
  const auto price = [this](const Clause& c) {
    const short cost = SepSelGetCost(c.set, c.path);
    if (cost < 1) return -1;
    return cost + ancprice::Price(m_pYomi + c.pos, c.S, c.L, ancprice::Opening::kAfterWord);
  };
  // s reads the noun bare and the suffix, n the noun with particles.
  const auto compare = [&](short n, short s) {
    const Clause FN = sep::ClauseOf(*this, x, n), BN = sep::ClauseOf(*this, y, n);
    const Clause FS = sep::ClauseOf(*this, x, s), BS = sep::ClauseOf(*this, y, s);
    if (!FN.exists() || !BN.exists() || !FS.exists() || !BS.exists()) return 0;
    if (FN.pos != FS.pos || FN.S != FS.S || FS.L != FS.S || FN.tail() <= 0 || !plainNoun(FN) ||
        !plainNoun(FS) || BS.S < 1 || BS.S > FN.tail())
      return 0;
    if (!IsTotalHinSetubi(y, s) || IsTotalHinSetubi(y, n)) return 0;
    const TANGO_INF* tN = GetTango(x, n);
    const TANGO_INF* tS = GetTango(x, s);
    if (tN == nullptr || tS == nullptr || tN->dwInfo != tS->dwInfo) return 0;
    const int fn = price(FN), bn = price(BN), fs = price(FS), bs = price(BS);
    if (fn < 0 || bn < 0 || fs < 0 || bs < 0) return 0;
    return fs + bs < fn + bn ? 1 : fn + bn < fs + bs ? -1 : 0;
  };
  if (compare(p, q) > 0) return 112;
  if (compare(q, p) > 0) return 111;
  return 0;
}

short CAnalysis::SepSelShift(short x, short y, short p, short q, short cP, short cQ) {
  // 1. Both paths cover the same reading with both clauses.
  if (GetYomiLen(ANS_SUM, p) != GetYomiLen(ANS_SUM, q)) return 0;
  const Clause FP = sep::ClauseOf(*this, x, p), BP = sep::ClauseOf(*this, y, p);
  const Clause FQ = sep::ClauseOf(*this, x, q), BQ = sep::ClauseOf(*this, y, q);
  if (!FP.exists() || !BP.exists() || !FQ.exists() || !BQ.exists()) return 0;
  const Clause TP = sep::ClauseOf(*this, ANS_ROW, p), TQ = sep::ClauseOf(*this, ANS_ROW, q);
  const short next = static_cast<short>(y + 1);
  const bool sameEnd = GetYomiPos(next, p) == GetYomiPos(next, q);

  // 2. Fewer marked words win.
  const int markedP = Marked(FP) + Marked(BP) + (x == ANS_A ? Marked(TP) : 0);
  const int markedQ = Marked(FQ) + Marked(BQ) + (x == ANS_A ? Marked(TQ) : 0);
  if (markedQ < markedP) return 112;
  if (markedP < markedQ) return 0;

  // 3. Forced boundaries.
  const auto force = [this, y, p, q](const unsigned char* table, int whole, short& fP, short& fQ) {
    fP = SepSelRefTable(table, y, p, q, whole);
    fQ = SepSelRefTable(table, y, q, p, whole);
    return fP != 0 || fQ != 0;
  };
  short fP = 0, fQ = 0;
  const short style = Style();
  if (!force(pucSepSelShiftForceData2, 1, fP, fQ) && !force(pucSepSelShiftForceData, 0, fP, fQ)) {
    if (!((style & 0x1000) && force(pucSepSelShiftForceDataHanasi, 0, fP, fQ)) &&
        (style & 0x2000))
      force(pucSepSelShiftForceDataBungo, 0, fP, fQ);
  }
  if (sameEnd && fP == 0 && fQ == 1) return 12;
  if (sameEnd && fP == 1 && fQ == 0) return 0;

  // 4. A back clause that is a sentence-ending particle.
  if (BP.h[14] & 0x04) {
    const int end = m_pEngine != nullptr ? m_pEngine->CurKanaLen : m_nYomiLen;
    const bool inside = (BP.tail() == 0 || sep::IsKanaCode(BP.at(BP.L - 1))) && BP.pos + BP.L < end;
    if (!inside) {
      const int k = KatuKei(FP);
      if ((FP.L == FP.E && HasNounBits(FP.h)) || (!(k & 0x01) && (k & 0x30))) return 11;
    }
  }

  // 5. A suffix against a particle of the same sound.
  if (const short r = SepSelShiftSuffix(x, y, p, q); r != 0) return r;

  // 6. Costs.
  if (SepSelShiftCost(x, y, p, q, cP, cQ) == 112) return 112;

  // 7. Reading patterns, in order.
  const auto pat = [this, x, y, p, q](const Literal& k) {
    return SepSelCheckTable(x, y, p, q, k.b) != 0;
  };
  const auto adverb = [this](const Clause& c) { return IsTotalHinHukusi(c.set, c.path) != 0; };
  const auto adnominal = [this](const Clause& c) { return IsTotalHinRentai(c.set, c.path) != 0; };
  const auto suffix = [this](const Clause& c) { return IsTotalHinSetubi(c.set, c.path) != 0; };
  const auto particle = [this](const Clause& c) { return IsTotalHinJosi(c.set, c.path) != 0; };
  const auto demerit = [this](const Clause& c) {
    return TotalHinBits(c.set, c.path, TOTALHIN_DEMERIT) != 0;
  };
  const auto lengthType = [this](const Clause& c) {
    return GetTangoLengthType(c.set, c.path, nullptr);
  };
  const auto jiPos = [this](const Clause& c) { return SepSelGetJiPos(c.set, c.path); };
  const auto notationsDiffer = [this, x, p, q]() {
    const TANGO_INF* a = GetTango(x, p);
    const TANGO_INF* b = GetTango(x, q);
    return a != nullptr && b != nullptr && yystrcmp_w(a->wzHyoki, b->wzHyoki) != 0;
  };
  const bool samePos = FP.pos == FQ.pos;

  // 6.1 - 6.5
  if (pat("ﾄ|ｶﾞ|"_shift) && !adverb(BP) && !(FQ.tail() >= 2 && Ends(FQ, "ｺﾄ"_yomi))) return 12;
  if (pat("ﾅ|ﾄ|"_shift) || pat("ﾅｶﾞﾗ|ﾆ"_shift)) return 12;
  if (pat("|ｿｳ|"_shift) && !pat("|ｿｳ|ｲ"_shift) && !pat("|ｿｳ|ﾕ"_shift)) return 2;
  if (pat("ﾄ|ｶ|ﾀ"_shift) || pat("ﾄﾉ|ﾐ|"_shift) || pat("ｦ|ｼﾃ|"_shift) || pat("ﾆ|ｼﾀ|"_shift) ||
      pat("ﾆ|ｱﾙ|"_shift) || pat("ﾓ|ｶﾞ|"_shift))
    return 2;
  if (pat("|ﾖﾘ|ﾔｽ"_shift) && (BP.h[15] & 0x02)) return 1;
  // 6.6 A bare noun before a lone ﾅ.
  if (sameEnd && FP.J <= FQ.J && HasCoreNounBits(FP.h) && sep::ModoriLen(FP.h) == 0 &&
      FP.L == FP.S && Is(BP, "ﾅ"_yomi) &&
      !((BQ.L == 2 && Starts(BQ, "ﾐ"_yomi)) ||
        (BQ.L == 3 && (Starts(BQ, "ｵﾝ"_yomi) || Starts(BQ, "ﾃｷ"_yomi)))))
    return 11;
  // 6.7 A past form before ｷ...
  if (sameEnd && BQ.pos < BP.pos &&
      ((FP.L - FP.E > 1 && Ends(FP, "ﾃﾀ"_yomi)) || (FP.L - FP.E > 2 && Ends(FP, "ﾃﾞﾀ"_yomi)) ||
       adnominal(FP)) &&
      BP.L > 3 && Starts(BP, "ｷ"_yomi) &&
      ((BP.S > 2 && HasPredicateBits(BP.h)) || BP.S == 1) &&
      !(BQ.S == 3 && Starts(BQ, "ﾔﾙｷ"_yomi))) {
    const auto vowelNaSiSu = [](unsigned char c) { return OneOf(c, {kA, kNa, kSi, kSu}); };
    if (Starts(BP, "ｷﾃﾞｲ"_yomi) || (Starts(BP, "ｷｶﾞ"_yomi) && vowelNaSiSu(BP.at(3))) ||
        (Starts(BP, "ｷﾓ"_yomi) && vowelNaSiSu(BP.at(2))))
      return 11;
  }
  // 6.8 Two nouns in front.
  if (FP.h[13] != 0 && FQ.h[13] != 0) {
    if (pat("ﾉ|ﾆ"_shift) || pat("ﾉ|ﾊ"_shift) || pat("ﾉ|ﾃﾞ"_shift)) return 12;
    if (pat("ﾉ|ｶﾞ"_shift) && !(BP.L >= 2 && (Starts(BP, "ｲｲ"_yomi) || Starts(BP, "ｷﾆ"_yomi))))
      return 12;
    if (pat("ｶﾗ|ﾆ"_shift) || pat("ﾄﾉ|ﾃﾞ|"_shift)) return 12;
    if (!pat("ｼﾞｬ|ﾅｲ|"_shift) && !pat("ﾏﾃﾞﾆ|ﾅｲ|"_shift) && !(BP.h[15] & 0x02) &&
        !(BQ.h[15] & 0x02) && TP.exists() && TQ.exists() &&
        !(FP.S == 1 && Starts(FP, "ﾏ"_yomi)) && (TQ.h[13] == 0 || lengthType(TQ) != 3) &&
        (BQ.tail() == 0 || !Ends(BQ, "ｶ"_yomi)) && TQ.tail() <= TP.tail() && pat("|ﾅｲ|"_shift))
      return 2;
  }
  // 6.9, 6.10
  if (BP.h[13] != 0 && BQ.h[13] != 0) {
    if (HasPredicateBits(FP.h) && HasPredicateBits(FQ.h) && pat("ﾀﾞ|ﾆ|"_shift)) return 12;
    if (pat("ｱﾙ|ﾄ|"_shift)) return 2;
  }
  if (FP.h[13] != 0 && FQ.h[13] != 0 && BQ.h[13] != 0) {
    if (pat("ﾉ|ﾄ|"_shift)) return BP.h[13] != 0 ? 12 : 2;
    if (pat("ﾉ|ﾓ|"_shift)) return 12;
    if (pat("ﾉ|ﾐ|"_shift)) return 2;
  }
  // 6.11 - 6.18
  if (sameEnd && pat("|ﾆ|ﾃﾞ"_shift)) return 1;
  if (sameEnd && pat("|ﾆ|"_shift) && !pat("|ﾆ|ｾﾝ"_shift) && HasCoreNounBits(BP.h) &&
      !(BP.h[13] & 0x20) && (BQ.h[13] & 0x20))
    return 1;
  if (HasCoreNounBits(BQ.h) && pat("ﾄ|ﾓ|"_shift) && (FP.tail() < 3 || FP.at(FP.L - 3) != kKo) &&
      !Starts(BP, "ﾆ"_yomi) && !Starts(BP, "ﾉ"_yomi) && !Starts(BP, "ﾖ"_yomi))
    return 2;
  if (FQ.h[13] != 0 && FQ.L == FQ.S && BQ.S == 3 && pat("|ﾄﾓ|ﾅｯ"_shift)) return 1;
  if (HasPredicateBits(BP.h) && HasPredicateBits(BQ.h) && pat("ﾃ|ﾊ|ｲﾀ"_shift)) return 1;
  if (BP.S == 1 && pat("|ﾅｲ|ﾀ"_shift)) return 12;
  if (BP.S == 1 && (BP.L == 1 || !sep::IsKanaCode(BP.at(1))) && pat("ﾄ|ｷｷ"_shift) &&
      !(FQ.tail() >= 2 && Ends(FQ, "ﾉﾄ"_yomi)))
    return 12;
  if (NounOrNa(FP) && NounOrNa(FQ) && pat("|ｶｶﾞ"_shift)) return 12;
  // 6.19 - 6.21
  if (adverb(FP) && HasStrongPredicateBits(FQ.h) && pat("ｼﾖｳ|ﾄ|"_shift) && notationsDiffer())
    return 11;
  if ((FP.h[13] & 0xCC) && (FQ.h[14] & 0x03) && pat("ﾀﾞ|ﾄ|"_shift) && notationsDiffer()) return 11;
  if (FP.h[13] != 0 && FQ.h[13] != 0 && HasPredicateBits(BP.h) && HasPredicateBits(BQ.h) &&
      FP.tail() > 2 && FQ.tail() == FP.tail() - 3 && FQ.S == FP.S + 2 && Ends(FP, "ﾀﾞﾄ"_yomi))
    return 1;
  // 6.22 Word ends of the back clauses (or of the clauses after them).
  {
    const Clause RP = sameEnd ? BP : sep::ClauseOf(*this, next, p);
    const Clause RQ = sameEnd ? BQ : sep::ClauseOf(*this, next, q);
    const short jP = SepSelGetJiPos(RP.set, p), jQ = SepSelGetJiPos(RQ.set, q);
    if (jP <= jQ &&
        ((adnominal(FQ) && !suffix(FQ)) || (FQ.tail() >= 3 && Ends(FQ, "ﾃﾞﾉ"_yomi))) &&
        BP.h[13] != 0 && BQ.h[13] != 0 && BP.pos - BQ.pos == 1 && FP.tail() > 0 &&
        Ends(FP, "ﾆ"_yomi))
      return !(BQ.h[13] & 0x80) || (BQ.h[12] & 0xFE) == 0 ? 12 : 2;
  }
  // 6.23 Suffix rule.
  {
    const short sP = SepSelChkTable(pucSepSelSetubiData, y, p);
    const short sQ = SepSelChkTable(pucSepSelSetubiData, x, q);
    const bool suffixP = !(FP.h[0] & 0x08) && (sP == 1 || sP == 2) && !demerit(FP);
    if ((FP.h[13] & 0xCC) && FP.tail() == 0 && (BP.h[13] & 0xCC) && !suffixP) {
      const Clause before = sep::ClauseOf(*this, static_cast<short>(x - 1), q);
      if ((sQ == 1 || sQ == 2) && (FQ.h[13] & 0xCC) && FQ.tail() == 0 &&
          ((BQ.h[13] & 0xC0) || (BQ.h[14] & 0x02) || adverb(BQ)) && !demerit(BQ) &&
          !(BP.tail() < BQ.tail() && BQ.at(BQ.S) == kKa) && (before.h[13] & 0xCC) &&
          !(before.h[0] & 0x08) && before.tail() == 0)
        return 2;
    }
  }
  // 6.24 - 6.25
  if (FP.h[13] != 0 && FP.S == 3 && HasStrongPredicateBits(FQ.h) && FQ.S == 1 && FQ.E == 1 &&
      Starts(FP, "ﾐﾃｲ"_yomi))
    return 2;
  if (Settogo(FP) && FP.L > 3 && FP.h[13] != 0 && FQ.tail() > 0 && Ends(FP, "ﾆｼﾞｯ"_yomi) &&
      Starts(BP, "ｼ"_yomi))
    return 2;
  // 6.26 A demonstrative in front.
  if ((FP.h[14] & 0x40) && FP.S == 2 &&
      (Starts(FP, "ｺﾉ"_yomi) || Starts(FP, "ｿﾉ"_yomi) || Starts(FP, "ｱﾉ"_yomi)) &&
      (FQ.h[13] != 0 || (FQ.h[14] & 0x10))) {
    bool keep = true;
    if ((BP.h[13] != 0 || (BP.h[15] & 0x02)) && HasNounBits(BQ.h)) keep = false;
    if ((BP.h[15] & 0x20) && HasStrongPredicateBits(BQ.h)) keep = false;
    if ((FQ.S == 4 && Starts(FQ, "ｿﾉｺﾞ"_yomi)) || (FQ.S == 3 && Is(FQ, "ｿﾉﾀ"_yomi)) ||
        (FQ.L > 3 && (HasAt(FQ, 2, "ﾄｷ"_yomi) || HasAt(FQ, 2, "ﾐﾉ"_yomi))))
      keep = true;
    if (FQ.S == 3 && FQ.L == 3 && HasAt(FQ, 1, "ﾉﾋ"_yomi)) {
      if (lengthType(BP) != 3) return 1;
    } else if (!keep) {
      return 11;
    }
  }
  // 6.27 - 6.31
  if (HasPredicateBits(FP.h) && HasPredicateBits(BP.h) && FP.tail() > 1 && Ends(FP, "ｶﾗ"_yomi)) {
    const bool exempt = (HasStrongPredicateBits(BP.h) && BP.S == 2 &&
                         (Starts(BP, "ﾄｲ"_yomi) || Starts(BP, "ﾏｾ"_yomi))) ||
                        (adnominal(FQ) && BQ.h[13] != 0 && !particle(BQ));
    if (!exempt && !(BP.h[15] & 0x08)) return 1;
  }
  if (HasPredicateBits(BP.h) && HasPredicateBits(BQ.h) && pat("|ﾊ|ｲｷ"_shift)) return 1;
  if ((FP.h[13] & 0xCC) && (FQ.h[13] & 0xCC) && HasStrongPredicateBits(BP.h) &&
      HasStrongPredicateBits(BQ.h) && FQ.L == FQ.S && pat("|ﾓ|ｳｹ"_shift))
    return 1;
  if (pat("ｲ|ﾅﾗ|ﾅ"_shift)) return 1;
  if ((BP.h[15] & 0x80) && BP.S == 1 && (BQ.h[15] & 0x80) && BQ.S == 2 &&
      (pat("|ﾊ|ﾅｼ"_shift) || pat("|ﾊ|ﾅｽ"_shift)))
    return 2;
  // 6.32 - 6.35 Fronts that start together.
  if (samePos && FQ.L == 2 && FP.S == 4 && Starts(FP, "ﾂｷｺﾞ"_yomi)) return 2;
  if (samePos && !Settogo(BP) && Settogo(BQ) && FP.L - FQ.L == 1 && FP.E == FQ.E &&
      Starts(BQ, "ﾆ"_yomi) && (FQ.tail() < 2 || !Ends(FQ, "ｶﾗ"_yomi)) &&
      ((BP.h[13] & 0xC0) || IsTotalHinSettou(y, p) || (BP.h[13] & 0x01)))
    // The word itself is ﾌﾞﾝﾉ (a numeral's fraction): the ﾆ after it, which
    // the other path's back clause starts with, is the next numeral. The
    // clause runs on past the word, so the test reads up to the word's end.
    return FP.S - FP.J == 4 && HasAt(FP, FP.J, "ﾌﾞﾝﾉ"_yomi) ? 102 : 101;
  if (samePos && Settogo(FP) && FQ.L < FP.L && (FP.h[13] & 0x04) && BP.S == 2 &&
      Starts(BP, "ﾓﾉ"_yomi))
    return 1;
  if (samePos && (FP.h[13] & 0xC0) && (FQ.h[13] & 0xC0) && pat("|ｶﾞ|ﾜｶﾞ"_shift)) return 2;
  // 6.36 - 6.38
  if ((FP.h[13] & 0x20) && (FQ.h[13] & 0x20) && BQ.S == 3 && pat("|ｶﾞ|ﾀ"_shift)) return 2;
  if (adnominal(FQ) && BQ.S == 5 && !(FQ.S == 1 && Starts(FQ, "ﾓ"_yomi)) &&
      Starts(BQ, "ｲｼﾞｮｳ"_yomi))
    return 2;
  if (HasPredicateBits(FP.h) && HasPredicateBits(FQ.h) && adnominal(FP) &&
      HasCoreNounBits(BP.h) && !Settogo(BQ) && FQ.L > FQ.E && FP.S == FQ.S && FQ.L < FP.L &&
      jiPos(BP) <= jiPos(BQ) && (FP.L - FQ.L > 1 || Ends(FP, "ｲ"_yomi)) &&
      !(FP.tail() >= 2 && (Ends(FP, "ﾀｲ"_yomi) || Ends(FP, "ｷﾀ"_yomi) || Ends(FP, "ｲﾙ"_yomi) ||
                           Ends(FP, "ｲﾀ"_yomi))) &&
      (HasPredicateBits(BQ.h) || (adnominal(FQ) && BQ.h[13] != 0) ||
       (FQ.tail() > 0 && Ends(FQ, "ﾃ"_yomi) && BQ.h[13] != 0)))
    return 2;
  // 6.39 - 6.44
  if (sameEnd && jiPos(BQ) < jiPos(BP) && FP.h[13] != 0 && FP.tail() > 1 &&
      Ends(FP, "ｶﾞ"_yomi) && HasPredicateBits(BP.h) && BQ.h[13] != 0 && BQ.tail() > 1 &&
      HasAt(BQ, BQ.S, "ｶﾞ"_yomi))
    return 1;
  if (sameEnd && FP.h[13] != 0 && FP.tail() == 1 && Ends(FP, "ﾄ"_yomi) && Is(BP, "ﾆ"_yomi) &&
      (FP.L < 3 || !Ends(FP, "ｺﾞﾄ"_yomi)))
    return 1;
  if (sameEnd && (FQ.h[13] & 0x20) && FQ.at(0) >= '0' && FQ.at(0) <= '9' &&
      !(FP.L > 2 && Ends(FP, "ﾃﾞｼ"_yomi)) && !Settogo(FQ) && FQ.tail() > 0 && Settogo(FP) &&
      FP.L == FP.S)
    return 101;
  if ((Settogo(FP) && Settogo(FQ)) || (FP.L == 4 && Starts(FP, "ｲｸﾂ"_yomi))) {
    if (FP.L == FQ.L + 1 && FP.S == FQ.S && Ends(FP, "ｶ"_yomi) && Is(BP, "ﾉ"_yomi)) return 1;
  }
  if (Is(BP, "ﾉ"_yomi) &&
      ((FP.tail() > 1 && Ends(FP, "ﾘ"_yomi) && FP.L - FQ.L == 1) ||
       (FP.tail() > 2 && Ends(FP, "ｽﾞ"_yomi) && FP.L - FQ.L == 2)))
    return 1;
  if (HasStrongPredicateBits(FP.h) && FP.L > FP.E && Ends(FP, "ﾚ"_yomi) && Is(BP, "ﾆ"_yomi))
    return 1;
  // 6.45 - 6.49
  if (sameEnd && pat("|ﾃﾞ|ｽ"_shift)) return 2;
  if (sameEnd && FQ.tail() > 0 && pat("|ｶ|ﾏﾃﾞﾊ"_shift)) return 1;
  if (sameEnd && !Settogo(FP) && !Settogo(FQ) && (FQ.h[13] & 0xC0) && lengthType(FQ) == 1 &&
      GetOnsetuLen(x, q) < 3 && FQ.L == FQ.S && ((BQ.h[13] & 0xCC) || (BQ.h[15] & 0x20)) &&
      !particle(FQ)) {
    const short jP = jiPos(BP), jQ = jiPos(BQ);
    if (jQ < jP && m_pYomi != nullptr &&
        GetOnsetuLen(m_pYomi + jQ, static_cast<short>(jP - jQ)) >= 2 &&
        (!(FP.h[13] & 0xC0) || jiPos(FP) != jiPos(FQ)))
      return 101;
  }
  if (NounOrNa(FP) && FP.tail() > 0 && FQ.tail() > 0 && FQ.L == FP.S && sameEnd &&
      jiPos(BP) <= jiPos(BQ) + 1 && !Ends(FQ, "ｶ"_yomi) && BP.h[13] != 0 && !Settogo(BQ) &&
      FQ.h[13] != 0 && BQ.h[13] != 0)
    return 2;
  if ((FP.h[13] != 0 || (FP.h[14] & 0x80)) && (FQ.h[13] != 0 || (FQ.h[14] & 0x80)) &&
      HasPredicateBits(BP.h) && HasPredicateBits(BQ.h) && pat("|ﾄ|ﾜﾚ"_shift))
    return 2;
  // 6.50 An adnominal dependency of the front clause.
  if (FP.kakari == 7 && BQ.pos < BP.pos &&
      (!(BP.h[14] & 0x40) || SepSelChkTable(pucSepSelDenyRentaiData, y, p) == 9) &&
      adnominal(FQ) && (BQ.h[13] & 0xC0) && FQ.ans->abyFuzoEnd[1] == 0 &&
      !(FP.S == 4 && Starts(FP, "ｿﾉｺﾞ"_yomi)))
    return 2;
  // 6.51 A noun cut back by its modori length.
  if (sameEnd && FP.h[13] != 0 && BP.h[13] != 0 && FQ.h[13] != 0 && BQ.h[13] != 0 &&
      FP.L == FP.S && FQ.L == FQ.S && (FP.h[7] & 0x40) && sep::ModoriLen(FP.h) != 0 &&
      FP.S - sep::ModoriLen(FP.h) == FQ.S && !demerit(FQ) && !demerit(BQ))
    return 102;
  // 6.52 Path p's own run of three clauses.
  for (short s = 0; s <= 1; ++s) {
    const Clause A = sep::ClauseOf(*this, s, p);
    const Clause B = sep::ClauseOf(*this, static_cast<short>(s + 1), p);
    const Clause C = sep::ClauseOf(*this, static_cast<short>(s + 2), p);
    if (!A.exists() || !B.exists() || !C.exists()) continue;
    if (s < x - 1 && FP.rowNo == FQ.rowNo) continue;
    if (Is(C, "ﾉ"_yomi) || Is(C, "ﾆ"_yomi) || (C.S == 3 && Starts(C, "ﾅﾄﾞ"_yomi))) {
      if (A.tail() > 0 && B.tail() > 0 &&
          ((Ends(A, "ｶ"_yomi) && Ends(B, "ｶ"_yomi)) || (Ends(A, "ﾘ"_yomi) && Ends(B, "ﾘ"_yomi))))
        return 1;
    }
    if ((s == x || s + 1 == x) && A.h[13] != 0 && A.tail() > 0 && Ends(A, "ﾉ"_yomi) &&
        Is(B, "ｳﾁ"_yomi) && !Starts(C, "ﾆ"_yomi) && C.h[13] != 0 && !Settogo(C))
      return 1;
  }
  // 6.53
  if (sameEnd && FP.L == FQ.L + 1 && adnominal(FQ) && (BQ.h[15] & 0x20) && BQ.S == 1 &&
      Starts(BQ, "ｶ"_yomi) &&
      (((FP.h[15] & 0x28) && (FQ.h[15] & 0x28)) ||
       (FQ.tail() >= 2 && Ends(FQ, "ｽﾙ"_yomi) && Starts(BP, "ｼﾅｲ"_yomi))))
    return 1;

  // 7. Final tests.
  const short r = SepSelIsRokuiin(x, p, q, 0);
  if (r == 2) return 112;
  if (r == 1) return 101;
  short f = SepSelEvalModification(x, p, q);
  if (f == 0) f = SepSelSettogoYuusen(x, y, p, q);
  if (f == 0) f = SepSelShiftByFzSum(x, y, p, q);
  return f != 0 ? static_cast<short>(100 + f) : 0;
}

short CAnalysis::SepSelGetFzHyoka(short set, short i) {
  const Clause c = sep::ClauseOf(*this, set, i);
  if (!c.exists() || c.reading == nullptr) return 0;
  int k = c.E;
  if (k < c.L && c.at(k) == kRe) ++k;
  if (c.L - k >= 2 && HasAt(c, k, "ｻﾚ"_yomi)) k += 2;
  if (c.L - k >= 2 && c.at(k) == kMa && OneOf(c.at(k + 1), {kSi, kSu, kSe})) k += 2;
  short w = k < c.L ? GetOnsetuLen(c.reading + c.pos + k, static_cast<short>(c.L - k)) : 0;
  if (TotalHinBits(set, i, TOTALHIN_DEMERIT)) ++w;
  return w;
}

short CAnalysis::SepSelShiftByFzSum(short x, short y, short p, short q) {
  const Clause FP = sep::ClauseOf(*this, x, p), BP = sep::ClauseOf(*this, y, p);
  const Clause FQ = sep::ClauseOf(*this, x, q), BQ = sep::ClauseOf(*this, y, q);
  if (!FP.exists() || !BP.exists() || !FQ.exists() || !BQ.exists()) return 0;
  const auto demerit = [this](const Clause& c) {
    return TotalHinBits(c.set, c.path, TOTALHIN_DEMERIT) != 0;
  };
  const auto lengthType = [this](const Clause& c) {
    return GetTangoLengthType(c.set, c.path, nullptr);
  };
  // 1. Demerit words.
  if (demerit(BP)) return 0;
  if (demerit(FP) && !((BP.h[15] & 0x08) && (BQ.h[15] & 0x20))) return 0;

  // 2. The back clause of p is what q's front clause took over.
  const short next = static_cast<short>(y + 1);
  if (GetYomiPos(next, p) == GetYomiPos(next, q) && !Settogo(FP)) {
    const bool ancillaryLike =
        (FP.h[13] == 0 && IsTotalHinJosi(y, p)) ||
        Is(BP, "ﾄ"_yomi) || Is(BP, "ﾅ"_yomi) || Is(BP, "ﾉ"_yomi) || Is(BP, "ﾊ"_yomi) ||
        Is(BP, "ｶﾞ"_yomi) || Is(BP, "ﾃﾞ"_yomi) || Is(BP, "ﾅﾘ"_yomi) || Is(BP, "ﾍﾞｸ"_yomi) ||
        (BP.S == 2 && Starts(BP, "ｺｿ"_yomi));
    bool flag = FP.E == FP.L && BQ.tail() >= BP.L && ancillaryLike;
    const auto plain = [](const Clause& c) {
      return !HasPredicateBits(c.h) || (c.h[15] & 0x20);
    };
    if (plain(FP) && plain(BQ) && GetOnsetuLen(y, p) > 1 &&
        SepSelGetJiPos(x, p) >= SepSelGetJiPos(y, q))
      flag = true;
    if (FP.h[13] != 0 && FQ.h[13] != 0 && FP.tail() > 0 && FP.S >= FQ.L + BQ.E) flag = true;
    const int k = KatuKei(FP);
    if (HasPredicateBits(FP.h) && (k & 0x0C)) flag = flag && (k & 0xF3) != 0;
    if ((IsTotalHinRentai(x, q) && FQ.E == FQ.L && BQ.h[13] != 0) || IsTotalHinHukusiT(x, q) ||
        ((FP.h[15] & 0x20) && FQ.L + BQ.S >= FP.L) || (FP.L > 2 && Ends(FP, "ﾅｲ"_yomi)))
      flag = false;
    if (flag && !(Is(FQ, "ﾄ"_yomi) && !Settogo(BQ))) return 11;
  }

  // 3. The ancillary weights of four noun clauses.
  if (HasCoreNounBits(FP.h) && HasCoreNounBits(BP.h) && HasCoreNounBits(FQ.h) &&
      HasCoreNounBits(BQ.h) && !IsTotalHinHukusi(y, q) && !(BQ.h[13] & 0x0C) &&
      !(BQ.S == 2 && Starts(BQ, "ﾄｳ"_yomi)) && FP.tail() >= FQ.tail() && BP.tail() < BQ.tail()) {
    short eP = static_cast<short>(SepSelGetFzHyoka(x, p) + SepSelGetFzHyoka(y, p));
    short eQ = static_cast<short>(SepSelGetFzHyoka(x, q) + SepSelGetFzHyoka(y, q));
    if (x == ANS_A && y == ANS_B) {
      const Clause TP = sep::ClauseOf(*this, ANS_ROW, p), TQ = sep::ClauseOf(*this, ANS_ROW, q);
      if (TP.exists() && TQ.exists()) {
        if (HasPredicateBits(TP.h) != HasPredicateBits(TQ.h)) return 0;
        eP = static_cast<short>(eP + SepSelGetFzHyoka(ANS_ROW, p));
        eQ = static_cast<short>(eQ + SepSelGetFzHyoka(ANS_ROW, q));
      }
    }
    const unsigned char bq = BQ.at(BQ.S), bq1 = BQ.at(BQ.S + 1);
    if (eP < eQ) {
      const unsigned char c = FP.at(FP.S), n = FP.at(FP.S + 1);
      const bool shortTail = FP.tail() <= 1;
      if (FQ.tail() < FP.tail() && (c != kKa || (!shortTail && n == kDakuten)) &&
          (shortTail || !Ends(FP, "ﾆﾄ"_yomi)) && (shortTail || !(c == kSmallTu && n == kTe)))
        return 1;
      if (BP.tail() < BQ.tail() && bq == kKa &&
          (BQ.tail() <= 1 || (bq1 != kRa && bq1 != kDakuten)) &&
          !(Starts(BQ, "ｼ"_yomi) && Ends(FP, "ｼ"_yomi)))
        return lengthType(BP) == 3 ? 0 : 1;
    }
    if (eP == eQ && bq == kKa) {
      if (BQ.tail() > 1 && OneOf(bq1, {kSi, kMo, kRa, kDakuten})) return 0;
      if (!(FP.L == FP.S + 1 && Ends(FP, "ｶ"_yomi)) && (BQ.tail() > 1 || lengthType(FQ) == 1))
        return 1;
    }
  }
  return 0;
}
