// CAnalysis::JiritugoRensetuException: the readings at which the first
// ancillary word of a row may not join the independent word although the
// class bytes let it, by the style of the grammar in force.
//
// The junction is where the ancillary word starts; P2 and P1 are the two
// codes before it, C0 the code at it, N1 to N3 the codes after it (0 past
// the end of the reading). The rules run in order: the first that rejects
// or accepts ends the test, a jump goes forward.
#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/yomi_kana.h"

namespace {

using namespace yomi;

// Each regional style is 0x1000 plus one bit of its own, so the rules can compare for equality or
// test groups by mask: 0x3C covers kKY, kCS, kKS and kCH, and 0xFC covers all six. A style that
// also carries 0x2000 equals none of these constants.
constexpr int kStandard4096 = 0x1000;
constexpr int kKY = 0x1004;  // 4100
constexpr int kCS = 0x1008;  // 4104
constexpr int kKS = 0x1010;  // 4112
constexpr int kCH = 0x1020;  // 4128
constexpr int kKT = 0x1040;  // 4160
constexpr int kHT = 0x1080;  // 4224

// A code of 0, meaning outside the reading, matches none of the lists used here, so rules that
// care about the end of the reading test for 0 separately.
bool In(unsigned char c, std::initializer_list<unsigned char> codes) {
  for (unsigned char k : codes) {
    if (c == k) return true;
  }
  return false;
}

bool Punct(unsigned char c) { return IsPunctuation(c); }

// kNext settles nothing by itself: it leaves the current step at once, skipping that step's
// remaining rules, and the next step takes over. An early kNext is therefore an exemption from the
// rules below it.
enum class Step { kReject, kAccept, kNext };

// What the rules read of the row and around the junction.
struct Junction {
  // The dakuten is a code of its own, so a voiced syllable fills two fields: だ at the junction is
  // c0 = kTa with n1 = kDakuten, and で before it is p2 = kTe with p1 = kDakuten.
  unsigned char p2, p1, c0, n1, n2, n3;
  // g - s is the length of the inflection ending in codes. rend can lie beyond g: FuzoSetKoho
  // moves realln to the end of a completed word, while s and g stay put when a longer word is
  // tried from the same start.
  int s, g, rend;  // stem end, inflection end, the row's reading length
  // Bytes 13 to 19 of the row's part-of-speech vector. Comparisons such as b19 >= 0x40 mean that
  // at least one of the two top bits is set.
  int b13, b14, b15, b16, b17, b18, b19;
  int style;
  bool noEnd() const { return g == s; }
  bool end1() const { return g - s == 1; }
  bool end2() const { return g - s == 2; }
  bool someEnd() const { return g != s; }
  bool literary() const { return (style & 0x2000) != 0; }
  bool condA() const { return ((b15 & 0x20) && end1()) || ((b15 & 0x08) && noEnd()); }
  // P1 among the i-row codes, or a voiced ｷ, or P2 ｼ or ﾋ.
  bool iRowBefore() const {
    // ｼ or ﾋ at P2 counts whatever code follows it, which takes in じ and び but also しゃ; ｷ at P2
    // counts only when P1 is the dakuten.
    return In(p1, {kI, kKi, kTi, kNi, kHi, kMi, kRi}) || (p1 == kDakuten && p2 == kKi) ||
           p2 == kSi || p2 == kHi;
  }
};

// A: rows whose ending is a sa-row or zahen form.
Step StepA(const Junction& j) {
  if (!j.condA()) return Step::kNext;
  const auto p1 = j.p1, c0 = j.c0, n1 = j.n1, n2 = j.n2, n3 = j.n3;
  const int style = j.style;
  // After さ the passive and causative れ and せ go on; after any other code, as in し + れ, they are
  // rejected.
  if (p1 != kSa && (c0 == kSe || c0 == kRe)) return Step::kReject;
  if (p1 != kSa && c0 == kE && style == kHT) return Step::kReject;
  if (p1 == kSa && c0 == kNa) return Step::kReject;
  // Negative forms such as ず, ぬ, ざる and ん belong after せ: せ + ず skips this block, し + ず is
  // rejected in it.
  if (p1 != kSe) {
    if (c0 == kRa && n1 == kRe)
      return style == kCH && (j.b15 & 0x08) && j.noEnd() && p1 == kSi ? Step::kNext : Step::kReject;
    if (c0 == kNu || (c0 == kSu && n1 == kDakuten)) return Step::kReject;
    if (c0 == kSa && n1 == kDakuten && n2 == kRu) return Step::kReject;
    // ん after a code other than せ is rejected unless a regional style has a contraction for it
    // after し, such as んさ or んしゃ in kKY and kCS, or んちゃ in kCS alone.
    if (c0 == kN) {
      if ((style == kKY || style == kCS) && p1 == kSi &&
          ((n1 == kSi && n2 == kSmallYa) || n1 == kSa))
        return Step::kNext;
      if (style == kCS && p1 == kSi && n1 == kTi && n2 == kSmallYa) return Step::kNext;
      if (style == kCH && (j.b15 & 0x08) && j.noEnd() && p1 == kSi) return Step::kNext;
      return Step::kReject;
    }
  }
  // せ + ない is rejected in every style. What survives is regional: なん in kKY, and in kCS, kKS and
  // kCH also なか or a な that ends the reading.
  if (p1 == kSe && c0 == kNa) {
    if (style == kKY && n1 == kN) return Step::kNext;
    if ((style == kCS || style == kKS || style == kCH) && (n1 == 0 || n1 == kN || n1 == kKa))
      return Step::kNext;
    return Step::kReject;
  }
  // The condition on P1 comes down to "not し": し + まい goes on, せ + まい is rejected. よう on the next
  // rule is treated the same way.
  if ((p1 == kSe || p1 != kSi) && c0 == kMa && n1 == kI) return Step::kReject;
  if (p1 != kSi && c0 == kYo && n1 == kU) return Step::kReject;
  if (p1 == kSu && c0 == kSi) return Step::kReject;
  // Of the words that begin with なん after し, this style keeps just なんだ, and that one leaves the
  // step here without meeting the later rules.
  if (style == kKY && p1 == kSi && c0 == kNa && n1 == kN)
    return n2 == kTa && n3 == kDakuten ? Step::kNext : Step::kReject;
  if (style != kHT && style != kCH && p1 == kSi && c0 == kNe && n1 == kHa && n2 == kDakuten)
    return Step::kReject;
  if ((style == kCH || style == kCS) && p1 != kSe && c0 == kNi && n1 == kSmallYa)
    return Step::kReject;
  if (style == kCS) {
    if (p1 != kSe && (c0 == kSa || c0 == kTa) && n1 == kDakuten && n2 == kSmallTu)
      return Step::kReject;
    if (p1 != kSa && (c0 == kSi || c0 == kSe)) return Step::kReject;
    if (p1 == kSe && c0 == kSo) return Step::kReject;
    if (p1 == kSe && c0 == kSa && n1 != kDakuten) return Step::kReject;
    // n1 == 0 limits this to a bare す at the end of the reading, so せ + ず, whose n1 is the
    // dakuten, is not caught.
    if (p1 == kSe && c0 == kSu && n1 == 0) return Step::kReject;
    if (p1 == kSa && c0 == kMa && In(n1, {kSmallA, kChoon, kA})) return Step::kReject;
  }
  return Step::kNext;
}

// B: all rows; the standard and literary styles end here.
Step StepB(const Junction& j) {
  const auto p2 = j.p2, p1 = j.p1, c0 = j.c0, n1 = j.n1;
  const int style = j.style;
  // A two-code ending of ｼ and dakuten is the single syllable じ, so this rejects じ + させ.
  if ((j.b15 & 0x10) && j.end2() && p2 == kSi && p1 == kDakuten && c0 == kSa && n1 == kSe)
    return Step::kReject;
  if (j.b15 & 0x02) {
    if (j.end2() && p1 != kKu && c0 == kTe && style != kKS && style != kCS) return Step::kReject;
    if (j.end1() && p1 == kKi && c0 == kN) return Step::kReject;
    if (j.noEnd()) {
      if (j.rend == 1 && In(p1, {kU, kNa, kYo}) && c0 == kSo && n1 == kU) return Step::kReject;
      // Bit 0x02 of b15 is already known to be set, so b15 < 4 leaves only the values 2 and 3. The
      // rules inside thus spare rows that also carry one of the higher class bits.
      if (j.b15 < 4 && j.b16 < 8 && (j.b14 & 0x03) == 0) {
        // A stem ending in し escapes only when it is longer than two codes: with s = 3 it goes on,
        // with s = 2 it is rejected before punctuation or や.
        if ((Punct(c0) || c0 == kYa) && !(p1 == kSi && j.s > 2)) return Step::kReject;
        if (p1 != kSi && c0 == kTo && j.literary()) return Step::kReject;
      }
    }
  }
  if ((j.b15 & 0x80) && j.end1()) {
    if ((j.b18 & 0x20) && (j.b19 & 0x42) && p1 == kU && c0 == kTi) return Step::kReject;
    // Standard here means none of 0x1000, the regional bits or the literary bit. Such a style
    // loses さ + ん unless は follows; the other styles lose just しさ + んと.
    const bool standard = (style & 0x10FC) == 0 && (style & 0x2000) == 0;
    if ((j.b17 & 0x10) && (j.b19 & 0x80) && p1 == kSa && c0 == kN && n1 != kHa &&
        (standard || (n1 == kTo && p2 == kSi)))
      return Step::kReject;
  }
  if ((j.b15 & 0x40) && j.noEnd()) {
    if ((j.b19 & 0x40) && (p1 == kHi || p1 == kI) && c0 == kTe && n1 == kDakuten)
      return Step::kReject;
    if ((j.b19 & 0x40) && ((p2 == kTe && p1 == kDakuten) || p1 == kHi || p1 == kI) &&
        ((c0 == kKi && In(n1, {kRi, kRu, kRe})) || (c0 == kYo && In(n1, {kI, kKu, kKe}))))
      return Step::kReject;
    // In kCS a row ending in よう or ょう is spared; in the other styles a final う is enough to
    // reject, whatever word follows.
    if (j.b19 >= 0x40 && p1 == kU && (style != kCS || (p2 != kYo && p2 != kSmallYo)))
      return Step::kReject;
  }
  if ((j.b14 & 0x02) && j.end2() && (j.b19 & 0x40) && j.s > 1 && c0 == kSi && n1 == kMa)
    return Step::kReject;
  if (j.literary()) {
    if (j.condA() && p1 != kSe && c0 == kSi) return Step::kReject;
    if ((j.b15 & 0x04) && (j.b19 & 0x20) && p1 == kKu) {
      // A whitelist, unlike most rules here: after く the word must be punctuation, a な that closes
      // the reading or stands before punctuation, らし, べ or まし. く + べ goes on, く + と is rejected.
      const bool allowed = Punct(c0) || (c0 == kNa && (n1 == 0 || Punct(n1))) ||
                           (c0 == kRa && n1 == kSi) || (c0 == kHe && n1 == kDakuten) ||
                           (c0 == kMa && n1 == kSi);
      if (!allowed) return Step::kReject;
    }
    if (j.noEnd() && (j.b15 & 0x40) && j.b19 >= 0x40 && (p1 == kHu || p1 == kNu))
      return Step::kReject;
    // は after き is left alone. After い it needs a dakuten or す next, so いば and いはず go on; after
    // other codes it is rejected.
    if ((j.b15 & 0x02) && (j.b19 & 0x10) && c0 == kHa && p1 != kKi &&
        (p1 != kI || (n1 != kDakuten && n1 != kSu)))
      return Step::kReject;
  }
  // Bit 0x1000 alone decides who goes on, so the later steps can rely on it being set. This must
  // stay the last rule of the step, since accepting skips everything after it.
  if ((style & 0x1000) == 0) return Step::kAccept;
  return Step::kNext;
}

// C: colloquial and regional styles.
Step StepC(const Junction& j) {
  const auto p2 = j.p2, p1 = j.p1, c0 = j.c0, n1 = j.n1, n2 = j.n2;
  const int style = j.style;
  if (j.b15 & 0x80) {
    // Where step 1 goes on: 'a', 'b' or 'c'.
    char from = 'a';
    // The letter tells which later tests still apply: 'a' meets both, 'b' skips the one against の,
    // and 'c' skips that and the one against ねん. The end1 rules at the bottom run for all three.
    if (j.noEnd()) {
      from = 'b';
    } else if (j.end1() && (j.b18 & 0x80) && (j.b19 & 0x80) && p1 == kN) {
      if (c0 == kNa && In(n1, {kI, kKi, kKu, kKe})) {
        from = 'b';
      } else if (!((c0 == kNa && n1 == kKa) || (c0 == kNe && n1 == kE))) {
        // Pairs allowed after ん in particular styles. They need 'c' because the general tests
        // below would undo them: in kKS, んの would fall to the の test and んねん to the ねん test.
        const bool regional =
            ((style == kKS || style == kCH) && c0 == kNe && n1 == kN) ||
            ((style == kKS || style == kCH || style == kHT) && c0 == kNo) ||
            ((style == kHT || style == kKT) && (c0 == kNe || (c0 == kHe && n1 == kDakuten))) ||
            (style == kKY && c0 == kNa && n1 == kSmallTu && n2 == kSe) ||
            (style == kCH && c0 == kNa && ((n1 == kSa && n2 == kI) || n1 == 0 || Punct(n1)));
        if (!regional) return Step::kReject;
        from = 'c';
      }
    } else if (j.end1() && (j.b18 & 0x80) && !(j.b19 & 0x80)) {
      from = 'b';
    }
    if (from == 'a' && (j.b19 & 0x80) && c0 == kNo) return Step::kReject;
    // With kCH taken out, the mask leaves plain 0x1000, kKY, kCS and kKS. kKT and kHT have no bit
    // in 0x3C and pass.
    if (from != 'c' && (style == kStandard4096 || (style & 0x3C)) && j.someEnd() &&
        (j.b19 & 0x80) && c0 == kNe && n1 == kN && style != kCH)
      return Step::kReject;
    if (j.end1()) {
      if ((j.b17 & 0x80) && (j.b19 & 0x20) && p1 == kU && c0 == kKa && n1 == kI)
        return Step::kReject;
      if ((j.b19 & 0x80) && p1 != kN && c0 == kNa && n1 == kSa && n2 == kI) return Step::kReject;
      if ((j.b19 & 0x80) && p1 != kN && c0 == kHe && n1 == kDakuten &&
          (style == kHT || style == kKT))
        return Step::kReject;
    }
  }
  if ((j.b13 & 0xEC) && p1 != kN && c0 == kTa && n1 == kRa) return Step::kReject;
  if (j.b15 & 0x40) {
    if (j.noEnd() && (j.b19 & 0x40)) {
      if (p1 == kHi && c0 == kTe && n1 == kKu) return Step::kReject;
      if ((p1 == kHi || p1 == kI) && c0 == kTi && n1 == kMa) return Step::kReject;
    }
    if (style != kKS && j.noEnd() && (j.b19 & 0x40) && (p1 == kI || p1 == kHi) && c0 == kTe &&
        n1 == kN)
      return Step::kReject;
  }
  if (style != kStandard4096) {
    // て without a dakuten goes on after ん, except when the ん follows な.
    if ((j.b13 & 0xEC) && (p1 != kN || p2 == kNa) && c0 == kTe && n1 != kDakuten)
      return Step::kReject;
    // The two-code case catches readings that are still one syllable: きゃ and ぎ both take two
    // codes.
    if ((j.b16 & 0x20) && j.noEnd() && (j.b19 & 0x40) &&
        (j.rend == 1 || In(p1, {kI, kU, kO}) ||
         (j.rend == 2 && In(p1, {kSmallYa, kSmallYu, kSmallYo, kDakuten}))))
      return Step::kReject;
    if ((j.b15 & 0x02) && j.noEnd() && c0 == kNa &&
        ((p1 != kSi && (n1 == kSmallA || n1 == kA)) || j.rend == 1))
      return Step::kReject;
  }
  return Step::kNext;
}

// D: the regional styles 4104, 4112 and 4128.
Step StepD(const Junction& j) {
  const int style = j.style;
  // Other styles go straight to StepE, which has the rules for kHT and kKT.
  if (style != kCS && style != kKS && style != kCH) return Step::kNext;
  const auto p2 = j.p2, p1 = j.p1, c0 = j.c0, n1 = j.n1, n2 = j.n2;
  if ((j.b15 & 0x80) && j.end1() && (j.b19 & 0x80) && p2 == kI && p1 == kMa && c0 == kN)
    return Step::kReject;
  if (j.b15 & 0x40) {
    // The first case that applies decides.
    if (j.noEnd() && (j.b19 & 0x80) && p1 == kSe && c0 == kN && n1 == kYo) {
      if (style != kCH) return Step::kReject;
    } else if (j.b19 >= 0x40 && c0 == kHi && n1 == kN) {
      if (j.rend <= 1 || !j.iRowBefore()) return Step::kReject;
    } else if (j.b19 >= 0x40 && (c0 == kI || (c0 == kChoon && n1 == kHi))) {
      if (j.rend == 1 && In(p1, {kNi, kNe, kHi, kHe, kE})) return Step::kReject;
      if (j.rend == 0) return Step::kReject;
      if (j.rend > 1 && !j.iRowBefore()) return Step::kReject;
    } else if (j.b19 >= 0x40 && c0 == kE) {
      if (j.rend == 1 && p1 != kNe) return Step::kReject;
      if (j.rend > 1 && j.iRowBefore()) return Step::kReject;
    } else if ((j.b19 & 0x40) && c0 == kSi && n1 == kMa) {
      if (j.rend == 1 || (j.rend == 2 && p2 == kTe && p1 == kDakuten)) return Step::kReject;
    }
  }
  // しー is spared for ひ here, but StepE still rejects へ after it in kCS.
  if ((j.b15 & 0x08) && j.end1() &&
      ((c0 == kHi && p1 != kI && !(p2 == kSi && p1 == kChoon)) || (p1 == kYo && c0 == kHe)))
    return Step::kReject;
  if ((j.b14 & 0x80) && p1 == kHa && c0 == kYa && !In(n1, {kSmallTu, kRa, kRi, kRe, kRo}))
    return Step::kReject;
  // After a bare け what may follow is え, ーへん, or in kCS also ーへな.
  if ((j.b15 & 0x04) && j.noEnd() && p1 == kKe) {
    if (c0 == kChoon) {
      if (!(n1 == kHe && (n2 == kN || (style == kCS && n2 == kNa)))) return Step::kReject;
    } else if (c0 != kE) {
      return Step::kReject;
    }
  }
  return Step::kNext;
}

// E: the last rules of the colloquial and regional styles.
Step StepE(const Junction& j) {
  const auto p2 = j.p2, p1 = j.p1, c0 = j.c0, n1 = j.n1, n2 = j.n2;
  const int style = j.style;
  if (style == kHT || style == kKT) {
    if ((j.b15 & 0x80) && j.end1()) {
      if ((j.b19 & 0x42) && c0 == kKa && n1 == kRa && (!(j.b18 & 0x80) || p1 != kSmallTu))
        return Step::kReject;
      if ((j.b19 & 0x80) && c0 == kSmallTu && (n1 == kTe || n1 == kTa) && (j.b17 & 0x40) &&
          p2 == kHi)
        return Step::kReject;
    }
    if ((j.b15 & 0x80) && j.end2() && (j.b17 & 0x08) && (j.b19 & 0x80) && c0 == kSa)
      return Step::kReject;
    // A one-code ending with g == 2 means a one-code stem, so the whole form is いく, and only words
    // starting with ね may join it.
    if ((j.b15 & 0x02) && j.end1() && j.g == 2 && (j.b19 & 0x42) && p2 == kI && p1 == kKu &&
        c0 != kNe)
      return Step::kReject;
    if (j.noEnd()) {
      if ((j.b15 & 0x40) && j.s == 1 && j.b19 >= 0x40 && p1 == kKe && c0 == kYo && n1 == kI)
        return Step::kReject;
      if ((j.b15 & 0x40) && j.b19 >= 0x40 && p1 == kSmallTu && c0 != kTa && c0 != kTe)
        return Step::kReject;
      if (((j.b15 & 0x03) || (j.b16 & 0x03)) && !(j.b13 & 0xCC) && j.rend == 1 && c0 == kNe)
        return Step::kReject;
    }
  }
  if (style == kCH) {
    if ((j.b15 & 0x40) && j.noEnd() && j.g == 1 && j.b19 >= 0x40 && (c0 == kSe || c0 == kNe) &&
        n1 == kN)
      return Step::kReject;
    if (((j.b15 & 0x03) || (j.b16 & 0x03)) && j.noEnd() && !(j.b13 & 0xCC) && j.rend == 1 &&
        c0 == kNe)
      return Step::kReject;
    // b19 is compared for equality, so a row with any further bit set is not affected. か is caught
    // only where it ends the reading or stands before punctuation.
    if ((j.b15 & 0x80) && j.end1() && j.b19 == 0x42 && c0 == kKa && (n1 == 0 || Punct(n1)) &&
        p1 != kSmallTu)
      return Step::kReject;
    if ((j.b16 & 0x20) && j.noEnd() && (j.b19 & 0x40) && j.rend > 1 && c0 == kMa &&
        n1 == kSmallTu && n2 == kSi)
      return Step::kReject;
  }
  // kHT, kKT, kCH, kKY, kKS and plain 0x1000 are accepted here; the rules below are for kCS alone.
  if (style != kCS) return Step::kAccept;
  if ((j.b15 & 0x40) && j.noEnd() && j.g == 1 && j.b19 >= 0x40 &&
      ((c0 == kSe && n1 == kN) || (p1 != kMi && c0 == kSmallYo && (n1 == kChoon || n1 == kU))))
    return Step::kReject;
  if ((j.b15 & 0x04) && j.noEnd() && p1 == kKo && c0 == kChoon && n1 == kHe && n2 == kN)
    return Step::kReject;
  if ((j.b15 & 0x08) && j.end1() && p2 == kSi && p1 == kChoon && c0 == kHe) return Step::kReject;
  return Step::kAccept;
}

}  // namespace

// Returns 1 to forbid the join. FuzoRensetuOK asks this for a row's first word, after the class
// bytes agreed. The word itself is not passed in, so the verdict is the same for all entries found
// under one text. m_FuzoWork must already hold the record being parsed, since the junction comes
// from its byStart.
int CAnalysis::JiritugoRensetuException(const KHTBL* row, const unsigned char* yomi) {
  // The codes around the junction; the reading ends at the segmentation's
  // reading end.
  const int at = m_FuzoWork.byStart;
  // The limit is the end of the whole reading, not the row's byParseEnd, so N1 to N3 can be codes
  // the parse has not reached yet. A rule can thus reject a short word because of what follows it.
  const int limit = m_nYomiLen - ParaPos();
  // The lower bound matters for a junction at 0 or 1, where P2, or both P2 and P1, lie before the
  // reading and read as 0.
  auto code = [&](int k) -> unsigned char { return k >= 0 && k < limit ? yomi[k] : 0; };
  Junction j;
  j.p2 = code(at - 2);
  j.p1 = code(at - 1);
  j.c0 = code(at);
  j.n1 = code(at + 1);
  j.n2 = code(at + 2);
  j.n3 = code(at + 3);
  j.s = row->byStemEnd;
  j.g = row->byGobiEnd;
  j.rend = row->realln;
  const BYTE* h = row->abyHinsi;
  j.b13 = h[13];
  j.b14 = h[14];
  j.b15 = h[15];
  j.b16 = h[16];
  j.b17 = h[17];
  j.b18 = h[18];
  j.b19 = h[19];
  // The cast keeps a style with its top bit set from turning negative when widened to int.
  j.style = static_cast<unsigned short>(Style());
  // The order is part of the rules: StepB accepts styles without 0x1000, which keeps them out of
  // the three steps after it, and a rejection in an earlier step cannot be taken back by a later
  // one.
  for (Step (*step)(const Junction&) : {StepA, StepB, StepC, StepD, StepE}) {
    const Step verdict = step(j);
    if (verdict == Step::kReject) return 1;
    if (verdict == Step::kAccept) return 0;
  }
  return 0;
}
