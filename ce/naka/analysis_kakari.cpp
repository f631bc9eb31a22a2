// CAnalysis: the dependency test of a candidate row. Whether the row can
// really end a clause of a dependency class here is decided by an ordered
// list of reading rules on its stem, inflection ending and first ancillary
// words, weighed against the clause before the phrase and against the
// union of the rows of the same length; the style rules of the clause
// segmentation have the last word.
#include "ce/expression_style.h"
#include "ce/naka/analysis.h"
#include "ce/naka/yomi_kana.h"
#include "common/hinsi_view.h"

namespace {

using namespace yomi;
using Codes = std::initializer_list<unsigned char>;

// Covers bits 2 to 5; the whole-value styles 0x1008, 0x1010 and 0x1020 tested further down each
// set one of them.
constexpr int kStyleRegionalBits = 0x3C;

// The phrase's reading, read by position from the phrase start: 0 outside
// the reading.
class Reading {
 public:
  Reading(const unsigned char* phrase, int avail) : m_y(phrase), m_avail(avail) {}
  unsigned char operator()(int at) const { return at >= 0 && at < m_avail ? m_y[at] : 0; }
  // The codes from `at` are the given ones.
  bool At(int at, Codes codes) const {
    int k = 0;
    for (unsigned char c : codes) {
      if ((*this)(at + k++) != c) return false;
    }
    return true;
  }
  bool Starts(Codes codes) const { return At(0, codes); }

 private:
  const unsigned char* m_y;
  int m_avail;
};

bool Punctuation(unsigned char c) { return IsPunctuation(c); }
bool OneOf(unsigned char c, Codes codes) {
  for (unsigned char x : codes) {
    if (c == x) return true;
  }
  return false;
}

// What the ancillary-word rules decided.
enum class Mark { kNone, kMarked };

}  // namespace

// Returns 0 to refuse the row and 1 to let it pass, which is also the answer when there is no
// table, reading or valid row to judge.
short CAnalysis::PassKakari2(short, short) {
  if (m_pKhTbl == nullptr || m_pYomi == nullptr || m_nKohoCur < 0 || m_nKohoCur >= kKhTblRows)
    return 1;
  const KHTBL& row = m_pKhTbl[m_nKohoCur];
  const short pos = ParaPos();
  const Reading y(m_pYomi + pos, m_nYomiLen - pos);
  // Offsets from the phrase start. With S = 2, I = 3 and L = 5, codes 0 and 1 are the stem, 2 is
  // the inflection ending, and 3 and 4 are ancillary words. So y(S) is the first code after the
  // stem and y(I) the first ancillary one.
  const int S = row.byStemEnd, I = row.byGobiEnd, L = row.realln;
  const BYTE p15 = HinsiView(row.abyHinsi).VerbClass();
  if (row.byFuzoCnt > 0) {
    // Refuses "ya" after a class with bit 0x02, sparing phrases that begin "yoiyara".
    if (L > S && y(I) == kYa && (p15 & 0x02) && !(L >= 4 && y.Starts({kYo, kI, kYa, kRa})))
      return 0;
    if (S >= 1 && L > S && y(I) == kYa && (p15 & 0x40) && HinsiView(m_byUnionHin).NounClass() >= 0x40)
      return 0;
  }
  if (L - S > 1) {
    // The voicing mark is a code of its own, so "naga" has a stem of 3 codes, while "too" and
    // "kura" have 2. Other stems with a longer tail pass at once.
    const bool suspect = (S == 3 && y.Starts({kNa, kKa, kDakuten})) ||
                         (S == 2 && (y.Starts({kTo, kO}) || y.Starts({kKu, kRa})));
    if (!suspect) return 1;
    // Looks for "sou" right after the stem, but spares "souna" if the "na" lies within the row: S
    // = 2 needs L of at least 5 for that.
    if (y.At(S, {kSo, kU}) && (L - S < 3 || y(S + 2) != kNa) && (p15 & 0x02)) {
      BYTE total[kHinVecLen];
      GetTotalHin(static_cast<short>(L), static_cast<short>(S), total);
      // More than 3 means that some bit from 0x04 up is set, and more than 7 some bit from 0x08
      // up.
      if (total[15] > 3 || total[16] > 7) return 0;
    }
  }
  return 1;
}

// Returns 0 to refuse the current row and 1 to accept it. The first rule that returns decides, so
// moving a rule changes which rows the later ones see; an early 1 skips the style rules as well.
short CAnalysis::PassKakari(short c, short level) {
  if (m_pKhTbl == nullptr || m_pYomi == nullptr || m_nKohoCur < 0 || m_nKohoCur >= kKhTblRows)
    return 1;
  const KHTBL& row = m_pKhTbl[m_nKohoCur];
  // The clause before the phrase sits one step back. If that slot is not valid there is nothing to
  // weigh the row against, and it passes.
  const short slot = static_cast<short>(m_nParaStep - 1);
  if (!SlotOkIndex(slot)) return 1;
  const KHSUB& B = m_aAnsB[slot];
  const CHinsiConstView BPos(B.abyHinsi);
  const short pos = ParaPos();
  const Reading y(m_pYomi + pos, m_nYomiLen - pos);
  const int S = row.byStemEnd, I = row.byGobiEnd, L = row.realln, d = L - S;
  const int n = row.byFuzoCnt;
  const BYTE* P = row.abyHinsi;
  // P holds the class bytes of this row, U those of the union and T those from GetTotalHin.
  // Comparisons on them are bit tests in disguise: P13 > 63 asks for 0x40 or 0x80, so 0x24 (36)
  // fails and 0x40 (64) passes.
  const BYTE P13 = P[13], P14 = P[14], P15 = P[15], P16 = P[16];
  const BYTE state1 = P[18], form = P[19];
  const BYTE Z15 = row.abyFuzoClass[0];
  const BYTE* U = m_byUnionHin;
  const BYTE U13 = U[13], U14 = U[14], U15 = U[15], U16 = U[16];
  BYTE T[kHinVecLen];
  GetTotalHin(static_cast<short>(L), -1, T);
  const int style = Style();
  const bool colloquial = (style & kStyleColloquial) != 0;
  const bool literary = (style & kStyleLiterary) != 0;
  const bool regional = (style & kStyleRegionalBits) != 0;
  const bool adjectival = ((P15 | P16) & 0x03) != 0;
  const short rowNo = m_nKohoCur;
  const short ofs = m_nParaOfs;

  // 1. After a clause that asks for a noun-like head.
  if ((B.byKakari & 0x16) && (BPos.NounClass() & hinbit::kCounterKinds) && (B.abyHinsi[9] & 0x04) &&
      B.byFuzoCnt == 0 && (P13 & 0x0C)) {
    bool mark = false;
    if (S == 1 && n > 0 && (y.Starts({kHi}) || (y.Starts({kKo}) && y(I) == kNo))) mark = true;
    if (S == 2 && ((n > 0 && y.Starts({kSo, kU})) || (n > 2 && y.Starts({kSi, kTa})))) mark = true;
    // A tail of two or more codes is refused unless it opens with "koto", "moto" or "da". Those
    // openings are spared from this test only; a marked stem is still refused by the next one.
    if (d > 1 && !y.At(I, {kKo, kTo}) && !y.At(I, {kMo, kTo}) && !y.At(I, {kTa, kDakuten}))
      return 0;
    if (mark) return 0;
  }
  // 2.
  if ((P13 & 0x0C) && S < L && y(I) == kKa && (d == 1 || (y(I + 1) != kRa && y(I + 1) != kDakuten)))
    return 0;
  // 3.
  if (level == 1 && c == 5 && L == S) return 0;
  // A row with a prefix code never reaches the rules below.
  if (row.bySettouCode != 0) return 0;
  if (S <= 1) {
    if ((c == 10 || c == 3) && n > 1) return 0;
    if (c == 8 && (BPos.NounClass() & hinbit::kNumeral)) return 0;
  }
  // 4.
  if (adjectival && state1 > 31) return regional && L >= 3 && S == 2 && y.Starts({kE, kRo}) ? 1 : 0;
  // 5.
  if (L == S && S == I && (P15 & 0x02)) return 0;
  // An adjectival row with "si" after the stem skips this whole group.
  if (!(adjectival && y(S) == kSi)) {
    if ((c == 1 || c == 2) && (level == 0 || level == 2 || level == 4) && adjectival &&
        (y(S) != kI || (L - I > 1 && y.At(I, {kYo, kU})))) {
      if (S < 3) return 0;
      // A stem ending in "rasi" is accepted here and now, so no later rule can refuse it.
      if (y.At(S - 2, {kRa, kSi})) return 1;
    }
    if (level == 1 && S == 2) {
      if (L >= 3 && y.At(S - 2, {kSi, kTa, kI}) && (P15 & 0x80)) return 0;
    } else if (level == 4 && S == 2) {
      // S is 2 here, so this matches "omoi" from the phrase start. Whether it is refused depends
      // on the classes of the clause before it.
      if (L >= 3 && y.At(S - 2, {kO, kMo, kI}) && (P15 & 0x02) &&
          (BPos.VerbClass() > 3 || BPos.VerbClass2() > 7 || ((BPos.VerbClass() | BPos.VerbClass2()) & 0x03) ||
           (BPos.OtherClass() & 0x42)))
        return 0;
    } else if (S == 3 && L <= 5 && y.At(S - 3, {kKi, kSmallYo, kU, kSi}) && (P15 & 0x20)) {
      // After "kyou" + "si", rows of 4 and 5 codes part ways: 4 is refused, while 5 is accepted if
      // its first ancillary code is in the range tested below and is not "ni". Otherwise it goes
      // on to the later rules.
      if (L != 5) return 0;
      const unsigned char at = y(I);
      if (at > kTen && at <= kHandakuten && at != kNi) return 1;
    }
  }
  // 6.
  if (d > 1 && y(S) == kChoon && (P15 & 0x02) && U13 > 63) {
    // A long vowel mark after the stem settles the row here either way. Only the stem "e" can
    // pass, and only if no punctuation follows the inflection ending.
    if (!(L >= 3 && S == 1 && y.Starts({kE}))) return 0;
    return Punctuation(y(I)) ? 0 : 1;
  }
  // 7.
  if (S == 2) {
    if (L >= 3 && y.Starts({kKa, kKo}) && y(S) == kU && (P15 & 0x80)) return 0;
    if (L == 3 && y.Starts({kKo, kTo}) && y(S) == kSi && (P15 & 0x20)) return 0;
  }
  // The style helpers answer 1 to refuse, the reverse of this method's own result.
  if (literary && PassKakariBungo(c, level, rowNo, ofs) == 1) return 0;
  if (colloquial && PassKakariHanasi(c, level, rowNo, ofs) == 1) return 0;
  // Rows without ancillary words are finished. From here on n is above 0.
  if (n == 0) return 1;

  // 8. The ancillary words: a rule that marks fails the row.
  const unsigned char a1 = y(I + 1);
  // The first rule that returns ends the list. Returning kUnmarked spares the row from the
  // remaining rules here, but the style rules after the lambda still apply.
  auto rules = [&]() -> Mark {
    const Mark kMarked = Mark::kMarked, kUnmarked = Mark::kNone;
    // 1, 2.
    if (d >= 2 && y.At(I, {kSmallTu, kTe}) && (P13 > 63 || (P13 & 0x20))) return kMarked;
    // "Nagara" is refused unless the row has one of the four listed bits of class byte 15.
    if (d > 3 && y.At(I, {kNa, kKa, kDakuten, kRa}) && !(P15 & (0x04 | 0x08 | 0x40 | 0x80)))
      return kMarked;
    // 3: "ni" after a verb ends the list either way.
    if (y(I) == kNi && (P15 & 0x42)) {
      const bool spared = (d > 2 && S > 2 && a1 == kKu) ||
                          (S == 1 && y.Starts({kE}) && I == 2 && y(S) == kRu) ||
                          (L - I > 1 && a1 == kSmallYa) ||
                          (L >= 5 && I == 4 && y.Starts({kHa, kDakuten, kRe, kRu}));
      return spared ? kUnmarked : kMarked;
    }
    // 4: none. A verb that goes on with a conjunctive or adnominal
    // ancillary word (読ん + で, 見る + と, 来た + から) is a predicate after
    // an object or a complement as much as one that ends there; refusing it
    // left a noun of the same reading (四 + で, 勝手) the stretch in the
    // first pass.
    // 5.
    if (P13 == 0 || S != 3) {
      if (S == 1 && ((y.Starts({kKo}) && y.At(S, {kU, kKa})) ||
                     (y.Starts({kE}) && y(S) == kN && a1 == kDakuten)))
        return kMarked;
      if (S == 2 && y.Starts({kKa, kKu}) && y(S) == kSa && (P15 & 0x20)) return kMarked;
    }
    if (P13 != 0 && S == 3 && L > 4 && y.Starts({kYa, kTo, kU, kNo}) && y(4) != kMi) return kMarked;
    // 6.
    if (d > 1 && y.At(I, {kTo, kSu}) && (U15 & 0x20)) return kMarked;
    // 7.
    if (d >= 2 && y.At(I, {kKa, kNa}) && (P13 > 63 || (P14 & 0x80))) return kMarked;
    if ((P14 & 0x02) && d == 1 && Punctuation(y(I))) return kMarked;
    if (S == 2 && L > 5 && y.Starts({kTe, kTu}) && y.At(I, {kTa, kDakuten, kSmallTu}) &&
        (y(I + 3) == kTe || y(I + 3) == kTa) && P13 > 63)
      return kMarked;
    // 8: "toshi" or "-sare" after a noun ends the list.
    if ((y.At(I, {kTo, kSi}) && d > 1) || (y.At(I + 1, {kSa, kRe}) && d > 2)) {
      // Both sides have to agree: the row has noun bit 0x80 and the union has bit 0x20 in byte 15.
      // "Mio" alone is refused without this, on the noun class of the row.
      const bool verbalNoun = (P13 & 0x80) && (U15 & 0x20);
      if (S == 2 && y.Starts({kMi, kO}) && P13 > 63) return kMarked;
      if (S == 3 && y.Starts({kSi, kKo, kDakuten}) && verbalNoun) return kMarked;
      // Takes stems of 3 or more codes where the code before the ancillary words is "n" or the
      // long vowel mark, unless a voicing mark stands just before it.
      if (S >= 3 && y(I - 2) != kDakuten && (y(I - 1) == kN || y(I - 1) == kChoon) && verbalNoun)
        return kMarked;
      if (S == 3 && y.Starts({kHo, kHandakuten, kSu}) && verbalNoun) return kMarked;
      if (colloquial && S == 3 && y.Starts({kTe, kDakuten, kChoon}) && verbalNoun) return kMarked;
      return kUnmarked;
    }
    // 9.
    if (y.At(I, {kTo, kSu}) && d > 1 && S == 2 && y.Starts({kMi, kO}) && P13 >= 64) return kMarked;
    if (S == 1 && L >= 5 && y.Starts({kSo}) && y(S) == kU && y.At(I, {kSi, kDakuten, kSmallYa}) &&
        (P15 & 0x80))
      return kMarked;
    if (S == 2 && L >= 4 && y.Starts({kI, kMa}) && y.At(I, {kSi, kTa}) &&
        ((P13 & 0x80) || (P14 & 0x80)))
      return kMarked;
    // 10.
    if (d > 4 && y.At(I, {kTa, kDakuten, kN, kTe}) && (P15 & 0x80)) return kMarked;
    // 11.
    if (S == 2 && L >= 4 && y.Starts({kTo, kSi}) && y(S) == kSi && y(I) == kTa &&
        ((P13 & 0x80) || (P15 & 0x20)) && (U13 & 0x80))
      return kMarked;
    if (S >= 2 && d > 4 && y.At(I, {kTa, kDakuten, kSo, kU}) && (P13 & 0x80) && (U15 & 0x80))
      return kMarked;
    if (S > 2 && d >= 3 && y.At(I, {kSu, kKi, kDakuten}) && (P14 & 0x02) && (U15 & 0x80))
      return kMarked;
    if (S == 5 && L > 6 && y.Starts({kO, kO, kSu, kKi, kDakuten}) &&
        (y.At(I, {kTe, kDakuten}) || Z15 == 3) && P13 > 63 && (U15 & 0x02))
      return kMarked;
    // 12.
    if (S == 1 && L >= 4) {
      if (y.Starts({kKo}) && y(S) == kKu && y.At(I, {kNa, kI}) && (P15 & 0x02) && (U13 & 0x80))
        return kMarked;
      if ((y.Starts({kYo}) || y.Starts({kNo})) && y.At(I, {kMi, kTa, kI}) && P13 != 0 &&
          (U13 & 0x80))
        return kMarked;
      if (y.Starts({kKo}) && y.At(I, {kTo, kNa}) && OneOf(y(I + 2), {kSmallTu, kRi, kRu}) &&
          (P13 & 0xCC) && (U13 & 0x80))
        return kMarked;
    }
    // 13.
    if (d >= 2 && y.At(S, {kMo, kTo}) && !(d >= 3 && y(S + 2) == kDakuten) && P13 != 0 && U13 != 0)
      return kMarked;
    // 14.
    if (S == 2 && d >= 3 && y.Starts({kRo, kKu, kKa, kDakuten}) &&
        OneOf(y(4), {kSa, kSi, kSu, kSe}) && !(L > 5 && y(5) == kDakuten) && P13 != 0 &&
        (U15 & 0x20))
      return kMarked;
    // 15.
    if (S == 2 && d >= 2 && y.Starts({kA, kRa, kSo, kU}) && (L < 5 || y(4) != kNa) &&
        (P15 & 0x02) && (T[15] > 3 || T[16] > 7))
      return kMarked;
    if (S == 2 && L >= 4 && y.Starts({kHo, kSo, kKu}) && (P15 & 0x02) && (T[15] & 0x20))
      return kMarked;
    if (S == 2 && L >= 5 &&
        (y.Starts({kSi, kTa, kNo, kTa, kDakuten}) || y.Starts({kSi, kTa, kNo, kTe, kDakuten})) &&
        (P13 != 0 || (P14 & 0x81)))
      return kMarked;
    // 16.
    if (S == 2 && d >= 2 && y.Starts({kTa, kI, kHa}) && OneOf(y(3), {kSa, kSi, kSu, kSe}) &&
        (L < 5 || y(4) != kDakuten) && (P13 != 0 || (P14 & 0x81)) && (T[15] & 0x20))
      return kMarked;
    if (S == 2 && L >= 4 && y.Starts({kTa, kI, kSi, kTa}) && !(L >= 5 && y(4) == kDakuten) &&
        (P15 > 3 || P16 > 7) && (T[13] != 0 || (T[14] & 0x81)))
      return kMarked;
    // 17.
    if (S == 3 && L >= 5 && y.Starts({kKa, kYo, kU, kNo}) && y(4) != kMi &&
        !(P13 == 0 && !(P14 & 0x83)))
      return kMarked;
    if (S == 1 && L > 3 && y.Starts({kHa, kTa, kDakuten, kSi}) && !(L > 4 && y(4) == kDakuten) &&
        (P13 & 0x0C))
      return kMarked;
    // 18.
    if (d == 1 && Punctuation(y(I)) && (P15 & 0x02)) return kMarked;
    if (d > 0 && y(I) == kYa && (P15 & 0x02)) return kMarked;
    if (d >= 3 && y.At(I, {kSmallTu, kTa, kRa}) && (P13 > 63 || (P13 & 0x20))) return kMarked;
    // 19.
    if (d >= 3 && y.At(I, {kTe, kDakuten, kMo}) && (P15 & 0x40) && (U13 & 0x80)) return kMarked;
    if (S > 0 && d >= 2 && y(S) == kI && y(I) == kMo && (P15 & 0x02) && (U13 & 0x80))
      return kMarked;
    // 20.
    if (d >= 3 && y.At(I, {kNa, kSa}) && (P15 & 0x20) &&
        !(U15 < 4 && U16 < 8 && !((U15 | U16) & 0x03) && !(U14 & 0x02)))
      return kMarked;
    if (y.At(I, {kNa, kRi}) && ((adjectival && L - S > 2) || ((P13 & 0x0C) && L - S > 1)) &&
        (U13 & 0xCC))
      return kMarked;
    // 21: a final "no" after an adjective ends the list either way.
    if (L - I == 1 && y(I) == kNo && adjectival && (U13 & 0xCC)) {
      // Four codes with the stem "samu" or "sema", then "i" and "no". Being spared also skips the
      // remaining rules of the list.
      const bool spared = L == 4 && (y.Starts({kSa, kMu}) || y.Starts({kSe, kMa})) && y(S) == kI;
      return spared ? kUnmarked : kMarked;
    }
    // 22 and 23: "n" after a verb.
    if (y(I) == kN && (P15 >= 4 || P16 >= 8) && U13 != 0) {
      // This leaves the list, whereas the spared cases below merely avoid the mark and go on to
      // the rules by level. Styles are compared as whole values, so another style bit would turn
      // these exceptions off.
      if ((style == 0x1008 || style == 0x1010 || style == 0x1020) && y.Starts({kSe})) return kUnmarked;
      const bool western = style == 0x1010 || style == 0x1008;
      const bool spared = (L >= 4 && S >= 2 && y.Starts({kTo, kO}) && y(S) == kRa) ||
                          (western && L - I >= 5 && y.At(I + 1, {kKa, kSmallTu, kTa, kRa})) ||
                          (western && y.Starts({kKo}) && S == 1 && (P15 & 0x04) &&
                           (L == 2 || (L == 3 && y(I + 1) == kWa) ||
                            (L == 4 && y(I + 1) == kWa && (y(I + 2) == kMaru || y(I + 2) == '.'))));
      if (!spared) return kMarked;
    } else {
      // A row that opens its ancillary words with "n" gets here only if it lacks the verb bits or
      // the union's noun byte is 0. The three forms find "sen" split across the ending, "sasen",
      // and "sen" after the ending.
      if ((d >= 2 && y(S) == kSe && y(I) == kN) || (L - I >= 3 && y.At(I, {kSa, kSe, kN})) ||
          (L - I >= 2 && y.At(I, {kSe, kN}))) {
        if (P15 >= 4 || P16 >= 8 || (P14 & 0x80)) return kMarked;
      }
      if (S >= 1) {
        if (d > 0 && y(I) == kYa && (P15 & 0x40) && (U13 & 0x80)) return kMarked;
        if (L - I > 0 && y(I) == kHa && (P15 > 3 || P16 > 7) && (form & 0x40)) return kMarked;
      }
      if (d > 2 && y.At(I, {kSi, kDakuten, kSmallYa}) && (P13 & 0x0C) && (U13 & 0x80) &&
          !(S == 2 && y.Starts({kKo, kU})))
        return kMarked;
    }
    // 24: by level.
    if (level == 4) {
      if (S == 1 && L >= 5 && y.Starts({kI}) && y.At(S, {kI, kN}) &&
          (y(S + 2) == kTe || y(S + 2) == kTa) && (P15 & 0x02) && (U13 & 0x80))
        return kMarked;
    } else if (level == 1) {
      if (S > 1 && d > 3 && y.At(S, {kKa, kSmallTu}) && y.At(I, {kTa, kRi}) && (P15 & 0x02) &&
          (U15 & 0x80))
        return kMarked;
      // "Mo" is spared before "no" and, if the row has no inflection ending, before an s-row code.
      // The "no" may lie beyond the row, since a1 is read from the whole reading.
      if (d > 0 && y(I) == kMo && (P15 & 0xC0) && (U13 & 0x80) &&
          !(d >= 2 && S == I && OneOf(a1, {kSi, kSu, kSe})) && a1 != kNo)
        return kMarked;
      // Finds "imouto" cut into pieces, with its "i" as the last code of the stem.
      if (S >= 1 && d > 2 && y.At(S - 1, {kI, kMo}) && y.At(I, {kU, kTo}) && (P15 & 0x80) &&
          (U13 & 0x80))
        return kMarked;
      if (d >= 2 && (U13 & 0x80) &&
          ((S >= 1 && y.At(I, {kSo, kU}) && ((P15 & 0x78) || (P13 & 0x40))) ||
           ((S == 1 || (U15 & 0x38)) && y(S) == kSo && y(I) == kU && (P15 & 0x80))))
        return kMarked;
      // Wider than the test above, as U13 may now have 0x40 in place of 0x80. Sparing "kawa" helps
      // only rows that the test above has let through.
      if (d >= 2 && S >= 1 && (y.At(I, {kSo, kU}) || (y(S) == kSo && y(I) == kU)) &&
          ((P15 & 0xF8) || (P13 & 0x40)) && U13 > 63 && !(S == 2 && y.Starts({kKa, kWa})))
        return kMarked;
      if (S >= 1 && d >= 2 && y.At(I, {kTa, kRu}) && (P14 & 0x03) && U13 > 63) return kMarked;
      if (d > 0 && S == I && S >= 1 && y(I) == kKa && (P14 & 0x03) && U13 > 63) return kMarked;
      if (d > 2 && y(S) == kI && y.At(I, {kTa, kN}) && (P15 & 0x80) && U13 > 63) return kMarked;
      if (L - I > 1 && y.At(I, {kYo, kU}) && (U13 & 0xCC)) {
        if (I > 1 && (P15 & 0x80) && (form & 0x40)) return kMarked;
        if (I == 1 && (P15 & 0x40) && y.Starts({kKi})) return kMarked;
      }
    } else if (I >= 2 && L >= 4 && y.At(I, {kSmallTu, kTe})) {
      // True when P15 is 0, P16 is 0 or 4 and bit 0x02 of P14 is clear, that is, for a row with no
      // verb or adjective bits there.
      const bool plain = P15 < 4 && P16 < 8 && !((P15 | P16) & 0x03) && !(P14 & 0x02);
      if (!plain && (U13 & 0x80) && (form & 0x04)) return kMarked;
    }
    return kUnmarked;
  };
  bool marked = rules() == Mark::kMarked;

  // 9. The style rules of rows with ancillary words.
  if (literary && !marked) marked = PassKakariBungoFz(c, level, rowNo, ofs) == 1;
  if (colloquial) {
    // The next line assigns to marked, so a mark made earlier has to return here or it would be
    // lost.
    if (marked) return 0;
    marked = PassKakariHanasiFz(c, level, rowNo, ofs) == 1;
  }
  return marked ? 0 : 1;
}
