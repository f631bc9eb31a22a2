// CAnalysis: the rule sets of candidate pruning: rows with ancillary words
// (the readings that end a row inside a word), numerals and counters, and
// the colloquial and literary styles. Each answers 1 when the row must be
// cleared; some style rules instead change the row's inflection state.
// Readings are taken from the phrase start (pos).
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/yomi_kana.h"
#include "common/hinsi_view.h"

namespace {

using namespace yomi;
using Codes = std::initializer_list<unsigned char>;

// Codes that rule a row out when one of them stands directly after the numeral, where the counter
// should begin.
const unsigned char kMigiTbl[] = {0x22, 0x29, 0x3E, 0x5D, 0x7D, kCloseKagi};

// A prefix test: p may go on after the pattern. The length is compared first, so no code past p +
// n is read, and a zero or negative n fails for a non-empty pattern.
bool At(const unsigned char* p, int n, Codes codes) {
  if (n < static_cast<int>(codes.size())) return false;
  int k = 0;
  for (unsigned char c : codes) {
    if (p[k++] != c) return false;
  }
  return true;
}

// The length test must come before At, or a short run would be read from before its first code.
bool Ends(const unsigned char* p, int n, Codes codes) {
  const int len = static_cast<int>(codes.size());
  return n >= len && At(p + n - len, len, codes);
}

bool OneOf(unsigned char c, Codes codes) {
  for (unsigned char k : codes) {
    if (c == k) return true;
  }
  return false;
}

// What the rules read of a row, with codes that are 0 outside the reading
// (from the phrase start).
struct RowView {
  const unsigned char* y;  // the reading from the phrase start
  // Counts what is left of the whole reading, not of the row. A rule can therefore look at codes
  // behind the row's end; where a pattern must lie inside the row, the rule compares l as well.
  int limit;               // codes of the reading from the phrase start
  int s, i, l;             // stem end, inflection end, total length
  BYTE b13, b14, b15, b16;
  BYTE st0, st1, form;  // the inflection state
  int style;
  // Positions before the start or past the end give 0, so a comparison with a kana simply fails
  // there. A test by != comes out true instead, which is why many rules check a length first.
  unsigned char at(int k) const { return k >= 0 && k < limit ? y[k] : 0; }
  // The codes from position k (within the reading).
  bool is(int k, Codes codes) const { return k >= 0 && At(y + k, limit - k, codes); }
};

// The view is a snapshot. Rules that change the inflection state write to the row itself, and v
// keeps the old values, so later steps that need the new state must read the row again.
RowView View(const KHTBL* row, const unsigned char* y, int limit, int style) {
  RowView v;
  v.y = y;
  v.limit = limit;
  v.s = row->byStemEnd;
  v.i = row->byGobiEnd;
  v.l = row->realln;
  const CHinsiConstView vec(row->abyHinsi);
  v.b13 = vec.NounClass();
  v.b14 = vec.OtherClass();
  v.b15 = vec.VerbClass();
  v.b16 = vec.VerbClass2();
  v.st0 = vec.Row1();
  v.st1 = vec.Row2();
  v.form = vec.Form();
  v.style = style;
  return v;
}

// The comparisons test bit sets: over 3 means some bit from 0x04 up is set in b15, and over 7
// means some bit from 0x08 up is set in b16.
bool Verb(const RowView& v) { return v.b15 > 3 || v.b16 > 7; }
bool Kutou(unsigned char c) { return IsPunctuation(c); }

// The shared rule of styles 0x1004 and 0x1020: ｲｯﾃｷ followed by ｹ.
bool IttekiRule(const RowView& v) {
  // The stem must be exactly the four codes ｲｯﾃｷ. The row then has to end at the ｹ (length 5) or
  // at one punctuation code after it (length 6); a longer tail leaves the row alone.
  if (!(v.b13 & 0x80) || v.s != 4 || !v.is(0, {kI, kSmallTu, kTe, kKi})) return false;
  if (v.l == 5 && v.at(4) == kKe) return true;
  return v.l == 6 && v.at(4) == kKe && Kutou(v.at(5));
}

}  // namespace

// Usable only inside a CAnalysis method, since it reads m_pYomi, m_nYomiLen and Style(). The limit
// shrinks by pos, so position 0 of the view is the phrase start. The cast keeps the low 16 bits of
// the style, which the rules compare with values such as 0x1004.
#define QUIB_RULE_VIEW(row, pos) \
  View(row, m_pYomi + (pos), m_nYomiLen - (pos), static_cast<unsigned short>(Style()))

// ---- Rows with ancillary words (step 11 of the pruning) -------------------------------

short CAnalysis::KillKohoFuzoRules(KHTBL* row, short pos) {
  const RowView v = QUIB_RULE_VIEW(row, pos);
  const int s = v.s, l = v.l;
  const unsigned char last = v.at(s - 1), t = v.at(s);
  const int style = v.style;
  const bool literary = style == 0x2000;
  // 1, 2, 3
  if (l >= 3 && (v.b15 & 0x80) && (v.st1 & 0x80) && last == kA && v.is(s, {kRa, kNa})) return 1;
  if ((v.b15 & 0x80) && (v.st1 & 0x10) && last == kYu && t == kSmallTu) return 1;
  if (s == 1) {
    // Needs l over 3 although ｱﾝﾅ has three codes: a row that is just ｱﾝﾅ stays, and only one with
    // a longer tail is cleared.
    if (l > 3 && (v.b15 & 0x80) && (v.st1 & 0x80) &&
        (v.is(0, {kA, kN, kNa}) || v.is(0, {kA, kN, kNe, kE})))
      return 1;
    if (l > 4 && (v.b15 & 0x80) && v.is(2, {kN, kTo, kNo})) return 1;
  }
  // 4. A negative ﾝ after a godan mizen form.
  int goOn = 0;  // 6 or 8: the rule to go on with
  // The row has to end its inflection right before ﾝ, with no ﾊ after it. Stems ending in ｵ, ｶ, ﾗ,
  // ﾙ, ﾀﾞ or ｺﾜ are exempt, and so is ﾅ when it is not the whole stem.
  if ((v.b15 & 0x80) && (v.st0 & 0x10) && (v.form & 0x80) && v.at(v.i) == kN &&
      v.at(v.i + 1) != kHa && !OneOf(last, {kO, kKa, kRa, kRu}) &&
      !((s > 1 && last == kNa) ||
        (s >= 2 && (v.is(s - 2, {kTa, kDakuten}) || v.is(s - 2, {kKo, kWa}))))) {
    // Styles without any of the bits 0x3C keep stems in ﾖｺﾞ. The literary style also keeps ﾆｶﾞ
    // and, by the last test, stems ending in ｺ, ﾅ or ﾛ; other styles of this branch clear the
    // rest.
    if (!(style & 0x3C)) {
      const bool kept = (s > 2 && v.is(s - 3, {kYo, kKo, kDakuten})) ||
                        (literary && s > 2 && v.is(s - 3, {kNi, kKa, kDakuten}));
      if (!kept) {
        if (!literary) return 1;
        if (!OneOf(last, {kKo, kNa, kRo})) return 1;
      }
    } else {
      // With one of the bits 0x3C set, ﾛ, ﾆｶﾞ and ﾖｺﾞ are kept. The one-code stem ｻ and the stem
      // ｵｺ also get through here, though a later rule may still clear them.
      const bool kept =
          last == kRo ||
          (s > 2 && (v.is(s - 3, {kNi, kKa, kDakuten}) || v.is(s - 3, {kYo, kKo, kDakuten})));
      if (!kept) {
        if (s == 1 && v.at(0) == kSa)
          goOn = 8;
        else if (s == 2 && v.is(0, {kO, kKo}))
          goOn = 6;
        else
          return 1;
      }
    }
  }
  // 5
  if (goOn == 0 && s == 3 && (v.b15 & 0x40)) {
    if (l > 4 && v.is(0, {kTe, kDakuten, kKi, kTa, kI})) return 1;
    if (l > 3 && v.is(0, {kNi, kTa, kTe, kN})) return 1;
    // Tests the low byte only: the literary style 0x2000 has 0 there and falls under this rule,
    // while 0x1004 and the styles above it do not.
    if (l > 3 && v.is(0, {kTa, kNo, kMe, kN}) && (style & 0xFF) < 4) return 1;
  }
  // 6, 7
  if (goOn != 8) {
    // The mask 0xFC covers the low-byte bits from 0x04 to 0x80, so the rule is off in the styles
    // that have one of them, and in the literary style.
    if (s >= 2 && l > 2 && (v.b15 & 0x40) && v.is(s - 2, {kNo, kKe}) && t == kN &&
        !(style & 0xFC) && !literary)
      return 1;
    if (s == 2 && v.i == 3 && l > 3 && (v.b15 & 0x80) && v.is(0, {kTa, kKa, kRa, kSi})) return 1;
  }
  // 8
  if ((v.b15 & 0x20) && l > 5 && v.is(0, {kSo, kN, kNa, kSa, kI, kTo})) return 1;
  if ((v.b15 & 0x80) && (v.st1 & 0x80) && l > 4 && v.is(0, {kKi, kTa, kRi, kTa, kI})) return 1;
  if ((v.b15 & 0x20) && l > 6 && v.is(0, {kTo, kDakuten, kN, kNa, kSa, kI, kTo})) return 1;
  // 9
  if (s > 3 && l > 4 && (v.b15 & 0x02) && last == kI && t != kI && v.at(s - 2) != kWa &&
      !(((style & 0xC0) && (t == kKa || t == kKu)) || (style == 0x1008 && t == kKa)))
    return 1;
  // A stem ending in ﾖ must not be followed by ｿ in this class, whatever the length or style.
  if ((v.b15 & 0x02) && last == kYo && t == kSo) return 1;
  // 10
  if (literary && KillKohoBungoFz(row, pos) == 1) return 1;
  // Tests a bit where the literary style is compared as a whole, so 0x1004, 0x1008 and the others
  // with 0x1000 all come here. An answer of 0 can still leave the row with changed inflection
  // state.
  if ((style & 0x1000) && KillKohoHanasiFz(row, pos) == 1) return 1;
  // 11. Compound-word conversion cuts long tails back.
  if (m_pEngine != nullptr && m_pEngine->HenMode == 1 &&
      (m_pEngine->FukugougoTransKind == 1 || m_pEngine->FukugougoTransKind == 0)) {
    // The length before any cut. The tail patterns are matched against it, and the new length is
    // counted back from it.
    const int old = row->realln;
    const unsigned char* y = v.y;
    // Drops ancillary words one at a time until the row is no longer than len or has none left.
    // Only "longer than len" is tested, so a row may end shorter than asked.
    auto cutTo = [this, row](int len) {
      while (row->byFuzoCnt > 0 && row->realln > len) DropFuzo(row, 1);
    };
    const int after = old - s;
    if (after > 3) {
      // Here ﾄ is kept and ｼﾀｶ goes: with a stem of 2 and a length of 6 the tail is 4 codes, and
      // the limit becomes 3. ﾄｷﾖﾘ below loses all four codes, so its limit would be 2, the stem
      // end.
      if (Ends(y, old, {kTo, kSi, kTa, kKa})) {
        cutTo(old - 3);
      } else if (Ends(y, old, {kTo, kKi, kYo, kRi})) {
        cutTo(old - 4);
      } else if (after >= 5 && row->byGobiEnd == s &&
                 (Ends(y, old, {kSi, kTa, kKa, kSi}) || Ends(y, old, {kSi, kTa, kRo, kU}) ||
                  Ends(y, old, {kSi, kTe, kRu, kYo}))) {
        // At least five codes follow the stem and no inflection was read, so taking off four still
        // leaves a limit one code past the stem.
        cutTo(old - 4);
      } else if (row->byGobiEnd == s && Ends(y, old, {kSi, kYo, kU})) {
        cutTo(old - 3);
      }
    }
    // Reads realln afresh, because the cut above may have shortened the row and v.l still holds
    // the old length.
    if (row->realln - s >= 2 && Ends(y, row->realln, {kKa, kNa}) && row->byFuzoCnt > 0)
      DropFuzo(row, 1);
  }
  return 0;
}

// ---- Numerals and counters ------------------------------------------------------------

short CAnalysis::KillKohoSusi(short pos, KHTBL* row) {
  // Tested before the view is built, since the view points into the reading.
  if (m_pYomi == nullptr) return 0;
  const RowView v = QUIB_RULE_VIEW(row, pos);
  // The stem consists of prefix (w codes), numeral (n codes) and counter (the remaining g). With w
  // = 3, n = 2 and a stem end of 7, the counter has 2 codes. Only the low four bits of the prefix
  // code number the prefix.
  const int n = row->bySuusiLen, w = row->bySettouLen, d = row->bySettouCode & 0x0F;
  const int s = v.s, g = s - w - n;
  const unsigned char* num = v.y + w;      // the numeral
  const unsigned char* counter = num + n;  // the counter
  const unsigned char x = v.at(w + n);
  // Three kinds of test follow: the numeral as a whole, the end of the numeral, and the counter as
  // a whole. A counter that merely begins with the pattern fails counterIs, because g must equal
  // the pattern length.
  auto numeralIs = [&](Codes codes) {
    return n == static_cast<int>(codes.size()) && At(num, n, codes);
  };
  auto numeralEnds = [&](Codes codes) { return Ends(num, n, codes); };
  auto counterIs = [&](Codes codes) {
    return g == static_cast<int>(codes.size()) && At(counter, g, codes);
  };
  // 1.
  if (n > 0) {
    for (unsigned char m : kMigiTbl) {
      if (x == m) return 1;
    }
    // Prefixes 3, 4, 6 and 8 are the era names ｼｮｳﾜ, ﾀｲｼｮｳ, ﾍｲｾｲ and ﾒｲｼﾞ, so what follows the
    // number has to start with ﾈ, as ﾈﾝ does.
    if ((d == 3 || d == 4 || d == 6 || d == 8) && x != kNe) return 1;
    if ((n == 4 && v.is(0, {kSe, kN, kKo, kDakuten})) ||
        (n == 3 && (v.is(0, {kSe, kDakuten, kN}) || v.is(0, {kTi, kSmallYo, kU}))) ||
        (n == 4 && v.is(0, {kSa, kN, kSe, kN})))
      return 1;
    // ｵｸ is refused as a numeral directly after ﾆ or ｦ. The test pos > 0 guards the look at the
    // code before the phrase.
    if (n == 2 && pos > 0 && (m_pYomi[pos - 1] == kNi || m_pYomi[pos - 1] == kWo) &&
        v.is(0, {kO, kKu}))
      return 1;
    // With no prefix, the five numeral codes are two of any kind plus ﾋｬｸ, as in ﾅﾅﾋｬｸ, and the ｲ
    // at position 5 is the first counter code. n < s makes sure that this ｲ belongs to the stem.
    if (n == 5 && n < s && v.is(2, {kHi, kSmallYa, kKu, kI})) return 1;
  }
  // 2. The word after a prefix.
  if (d != 0) {
    // Everything in the stem after the prefix, numeral and counter together. The patterns are
    // prefixes of it, so a longer word starting with ﾁｮｳ or ﾛｯ is cleared too.
    const int word = s - w;
    if ((word > 2 && At(num, word, {kTi, kSmallYo, kU})) ||
        (word > 1 && (At(num, word, {kO, kSmallTu}) || At(num, word, {kRo, kSmallTu}))) ||
        (word > 2 && At(num, word, {kNi, kO, kSmallTu})) ||
        (word > 3 && (At(num, word, {kNi, kSi, kDakuten, kSmallTu}) ||
                      At(num, word, {kSi, kSi, kDakuten, kSmallTu}))))
      return 1;
  }
  // 3.
  if (row->byFuzoCnt > 0 && s == 2 && (v.b13 & 0x20) && v.is(0, {kI, kSmallTu, kSmallTu, kTe}))
    return 1;
  // 4. Two-code numerals.
  if (n == 2) {
    // These pairs are refused because the number and the counter do not join in this form: ﾊｲ
    // becomes ﾊﾞｲ after ｻﾝ, for instance.
    if ((numeralIs({kHi, kTo}) || numeralIs({kSa, kN})) && counterIs({kHa, kI})) return 1;
    if (numeralIs({kHi, kTo}) && counterIs({kTo, kU})) return 1;
    if (numeralIs({kNa, kN}) && counterIs({kTe})) return 1;
  }
  // 5. After ﾏﾝ only these counters.
  if (d == 7) {
    // ﾈﾝ may go on, as in ﾈﾝｶﾝ, because it is matched with At. The others must be the entire
    // counter.
    const bool allowed = counterIs({kSa, kI}) || (g >= 2 && At(counter, g, {kNe, kN})) ||
                         counterIs({kSi, kSmallYu, kU, kNe, kN}) ||
                         counterIs({kKa, kKe, kDakuten, kTu}) || counterIs({kNi, kTi}) ||
                         counterIs({kKa});
    if (!allowed) return 1;
  }
  // 6. Numeral endings.
  if (n != 3) {
    if (n > 4 && counterIs({kSi, kDakuten, kSmallYu, kU})) return 1;
    if (n > 5 && numeralEnds({kI, kSmallTu, kSe, kN, kI, kSmallTu})) return 1;
  }
  // Compares the numeral itself, so it also works behind a prefix, where the test from the phrase
  // start in step 1 sees the prefix codes.
  if (numeralIs({kSe, kDakuten, kN})) return 1;
  if (n >= 3 && numeralEnds({kKi, kSmallYu, kU}) && counterIs({kKe})) return 1;
  if (n > 0 && numeralEnds({kNi}) && counterIs({kTu})) return 1;
  if (n >= 2 && numeralEnds({kSe, kN}) && counterIs({kTu})) return 1;
  if (n >= 4 && numeralEnds({kSi, kDakuten, kSmallYu, kU}) && counterIs({kTe})) return 1;
  if (n >= 2 && numeralEnds({kSe, kN}) && counterIs({kKo, kU, kSi, kDakuten})) return 1;
  // An ending test covers longer numbers as well: both ｻﾝ and ｼﾞｭｳｻﾝ are refused before ﾎ.
  if (numeralEnds({kSa, kN}) && (counterIs({kHo}) || counterIs({kKa, kI, kTi, kSmallYo, kU})))
    return 1;
  if (n > 3) {
    if (numeralEnds({kNi, kTi, kSmallYo, kU}) && counterIs({kSe, kN})) return 1;
    if (numeralEnds({kSi, kDakuten, kSmallYu, kU}) && counterIs({kTi, kSmallYo, kU})) return 1;
  }
  if (n > 5 && numeralEnds({kNi, kSi, kDakuten, kSmallYu, kU, kNi}) &&
      counterIs({kSe, kSmallTu, kTo}))
    return 1;
  // 7, 8, 9, 10.
  if (d == 9 && counterIs({kHu, kDakuten, kN, kNo}) && s < v.l && v.at(s) == kNi) return 1;
  if (d == 1 || d == 2) {
    // ｺﾞｺﾞ and ｺﾞｾﾞﾝ need a clock time. ｺﾞｺﾞｻﾝｼﾞ has w = 4, n = 2 and s = 8, so g is 2 and ｼﾞ
    // matches; a counter such as ｼﾞｶﾝ passes as well, since only its start is compared.
    if (g <= 1 || !At(counter, g, {kSi, kDakuten})) return 1;
  }
  // Matches the whole seven-code stem from the phrase start, whether or not a numeral or prefix
  // was found in it.
  if (s == 7 && v.is(0, {kKi, kSmallYu, kU, kTa, kI, kKa, kI})) return 1;
  if (n == 2 && counterIs({kTu, kMe}) &&
      (numeralIs({kHi, kTo}) || numeralIs({kHu, kTa}) || numeralIs({kNa, kNa})))
    return 1;
  return 0;
}

// ---- The styles -------------------------------------------------------------------------

short CAnalysis::KillKohoHanasiKatu(KHTBL* row, short pos) {
  const RowView v = QUIB_RULE_VIEW(row, pos);
  const int s = v.s, i = v.i, l = v.l, style = v.style;
  if (style == 0x1004) {
    // The stem ﾇｯ stays only with an empty inflection and ｶ as the next code.
    if ((v.b15 & 0x02) && s == 2 && v.is(0, {kNu, kSmallTu}) && !(i == 2 && v.at(2) == kKa))
      return 1;
    if ((v.b15 & 0x40) && s == 5 &&
        (v.is(0, {kO, kN, kSi, kSmallYa, kRe}) || v.is(0, {kSi, kN, kSi, kSmallYa, kRe})))
      return 1;
    // ﾃﾞｹ can be split in two ways, stem ﾃﾞ with ending ｹ or stem ﾃﾞｹ, and both are cleared when
    // the row stops there or goes on with punctuation or ﾆ.
    if (l > 2 && v.is(0, {kTe, kDakuten, kKe}) && (l <= 3 || Kutou(v.at(3)) || v.at(3) == kNi) &&
        (((v.b16 & 0x40) && s == 2 && i == 3) || ((v.b15 & 0x40) && s == 3)))
      return 1;
    if ((v.b15 & 0x80) && (v.st1 & 0x80) && s == 3 && l > 3 && v.is(0, {kKo, kDakuten, kTa}) &&
        !(i == 4 && (v.at(3) == kRu || v.at(3) == kSmallTu)))
      return 1;
    if ((v.b15 & 0x80) && (v.st0 & 0x01) && s == 2 && i == 3 && v.is(0, {kKe, kSi}) &&
        !OneOf(v.at(2), {kMa, kMe, kN}))
      return 1;
  }
  if (style == 0x1004 || style == 0x1008) {
    if ((v.b15 & 0x80) && (v.st1 & 0x08) && s == 4 &&
        (v.is(0, {kSi, kN, kSi, kSmallYa}) || v.is(0, {kO, kN, kSi, kSmallYa}))) {
      const unsigned char fifth = v.at(4);
      const bool ok =
          fifth == kSmallTu || fifth == kRu || (fifth == kI && v.is(0, {kO, kN, kSi, kSmallYa}));
      if (l < 5 || !ok) return 1;
    }
    if ((v.b15 & 0x80) && (v.st1 & 0x08) && s == 3 && v.is(0, {kSi, kN, kSa}) &&
        (l < 4 || !OneOf(v.at(3), {kSmallTu, kI, kRu})))
      return 1;
  }
  return 0;
}

// Clears nothing: in the literary style the inflection alone gives no reason to drop a row.
short CAnalysis::KillKohoBungoKatu(KHTBL*, short) { return 0; }

short CAnalysis::KillKohoBungoFz(KHTBL* row, short pos) {
  const RowView v = QUIB_RULE_VIEW(row, pos);
  // ｳﾃﾞ after the stem takes three codes. Unless the stem ends in ｺ, more than four must follow
  // it, so ｳﾃﾞ with at most one code behind it is kept.
  if (v.l > 4 && (v.b15 & 0x80) && (v.st0 & 0x03) &&
      (v.is(v.s, {kU, kTe, kDakuten}) && (v.at(v.s - 1) == kKo || v.l - v.s > 4)))
    return 1;
  // The row stays, but loses one bit of its first inflection state byte. The write goes to the
  // row, not to v.
  if (v.l >= 3 && (v.b15 & hinbit::kGodan) && v.is(0, {kE, kMa, kU}))
    HinsiView(row->abyHinsi).Row1() &= ~0x01;
  return 0;
}

short CAnalysis::KillKohoHanasiFz(KHTBL* row, short pos) {
  const RowView v = QUIB_RULE_VIEW(row, pos);
  const int s = v.s, i = v.i, l = v.l, d = l - i, style = v.style;
  // References into the row, so that clearing a bit in steps 3, 9 and 11 takes effect there at
  // once; v.st0 and v.st1 do not follow.
  BYTE& st0 = HinsiView(row->abyHinsi).Row1();
  BYTE& st1 = HinsiView(row->abyHinsi).Row2();
  const unsigned char before = v.at(s - 1);
  bool toFive = false;
  // 1.
  if (((v.b15 | v.b16) & 0x03) && s == i && v.at(s) == kNa) {
    if (s == 2 && v.is(0, {kKa, kI})) return 1;
    if (before == kNa || before == kNo) {
      // The pattern plus the last stem code gives ｷﾀﾅ, ｽｸﾅ or ｱﾌﾞﾅ (or the same with ﾉ). These
      // stems may stand before ﾅ; others in ﾅ or ﾉ may not.
      const bool kept = (s == 3 && (v.is(0, {kKi, kTa}) || v.is(0, {kSu, kKu}))) ||
                        (s == 4 && v.is(0, {kA, kHu, kDakuten}));
      if (!kept) return 1;
    }
  } else {
    // 2.
    const bool bits = !(v.b15 & 0x80) || ((v.st0 & 0x04) && (v.form & 0x40));
    if (s != 1) {
      if (s == 3 && l >= 4 && (v.b15 & 0x40) && v.is(0, {kU, kRa, kMe, kN})) return 1;
    } else if (bits && l >= 4) {
      if (v.is(0, {kSi, kNi, kYo}) && v.at(3) != kSmallTu) {
        if (style == 0x1008)
          toFive = true;
        else
          return 1;
      }
    } else if (!bits) {
      // 3.
      if (l >= 4 && (v.b15 & 0x80) && (v.st1 & 0x80) && v.is(0, {kA, kSmallTu, kTo}) &&
          style != 0x1004 && style != 0x1008) {
        // Outside styles 0x1004 and 0x1008, ｱｯﾄ is not cleared; it loses this state bit and passes
        // over step 4.
        st1 &= ~0x80;
        toFive = true;
      } else if (l >= 3 && (v.b15 & 0x80) && (v.st1 & 0x80) && v.is(0, {kHo, kN, kNo})) {
        return 1;
      }
    }
  }
  // 4.
  if (!toFive && (v.b15 & 0x20) && l > 4 && v.is(0, {kKo, kTo, kSi, kYo}) && !Kutou(v.at(4)))
    return 1;
  const BYTE b15 = v.b15, b16 = v.b16, b13 = v.b13;
  // Taken from the row again, since step 3 may have removed bit 0x80 after v was filled.
  const BYTE s1 = HinsiView(row->abyHinsi).Row2();
  // 5. Style 0x1004.
  if (style == 0x1004) {
    if (s == 1 && l >= 2 && (b15 & 0x02) && v.is(0, {kI, kKa})) return 1;
    if ((b15 & 0x20) && i - s == 1 && v.at(s) == kSe && i < l && v.at(i) == kRu) return 1;
    if ((b15 & 0x80) && (s1 & 0x80) && s == 2 && v.is(0, {kSi, kSmallYo}) &&
        !(i == 3 && v.at(2) == kSmallTu && (v.form == 0x42 || v.form == 6)))
      return 1;
    if ((b15 & 0x02) && s == 2 && v.is(0, {kNu, kSmallTu}) && !(i == 2 && v.at(2) == kKa)) return 1;
    if ((b15 & 0x80) && (s1 & 0x08) && i - s == 1 && v.at(s) == kI && d >= 2 && v.is(i, {kNa, kI}))
      return 1;
    // ｯｼｬ right after the inflection is accepted only behind ｻ. That ｻ is the single inflection
    // code in one class and the whole one-code stem in the other.
    if (l > 4 && v.is(i, {kSmallTu, kSi, kSmallYa}) &&
        (((b15 & 0x20) && i - s == 1 && v.at(s) != kSa) ||
         ((b15 & 0x08) && s == 1 && i == 1 && v.at(0) != kSa)))
      return 1;
    if ((b15 & 0x40) && s == 5 &&
        (v.is(0, {kO, kN, kSi, kSmallYa, kRe}) || v.is(0, {kSi, kN, kSi, kSmallYa, kRe})) &&
        (l < 6 || v.at(5) != kN))
      return 1;
    if ((b15 & 0x80) && (v.form & 0x80) && d >= 3 && v.is(i, {kNa, kSmallTu, kSe}) &&
        !(i - s == 1 && v.at(s) == kN))
      return 1;
    if (l >= 3 && v.is(0, {kTe, kDakuten, kKe}) && (l == 3 || Kutou(v.at(3)) || v.at(3) == kNi) &&
        (((b16 & 0x40) && s == 2 && i == 3) || ((b15 & 0x40) && s == 3)))
      return 1;
    if ((b15 & 0x80) && (s1 & 0x80) && s == 3 && l >= 4 && v.is(0, {kKo, kDakuten, kTa}) &&
        !(i == 4 && (v.at(3) == kRu || v.at(3) == kSmallTu)))
      return 1;
    if (IttekiRule(v)) return 1;
    if ((b15 & 0x80) && (st0 & 0x01) && s == 2 && i == 3 && v.is(0, {kKe, kSi}) &&
        !OneOf(v.at(2), {kMa, kMe, kN}))
      return 1;
    if ((b15 & 0x02) && s == 2 && i == 2 && l >= 4 && v.is(0, {kHu, kKa, kKa, kTi})) return 1;
  }
  // 6. Styles 0x1004 and 0x1008.
  if (style == 0x1004 || style == 0x1008) {
    if ((b15 & 0x80) && (s1 & 0x08)) {
      if (s == 4 && (v.is(0, {kSi, kN, kSi, kSmallYa}) || v.is(0, {kO, kN, kSi, kSmallYa}))) {
        const unsigned char fifth = v.at(4);
        const bool ok = OneOf(fifth, {kSmallTu, kRa, kRu}) ||
                        (fifth == kI && v.is(0, {kSi, kN, kSi, kSmallYa}));
        if (l <= 4 || !ok) return 1;
      }
      if (s == 3 && v.is(0, {kSi, kN, kSa}) && (l < 4 || !OneOf(v.at(3), {kSmallTu, kI, kRu})))
        return 1;
    }
    // "ｻ" or "ｼｬ" (and "ﾁｬ" where tya says so), then ｯ, ｲ or ﾙ.
    auto sahen = [&](int from, int longLen, int shortLen, bool tya) {
      // The lengths are counted from the stem end, not from "from". After ｾﾝ, ｻﾙ needs 2 + 2 = 4
      // codes and ｼｬﾙ needs 2 + 3 = 5, which are the numbers the caller passes.
      const bool sa =
          l - s >= shortLen && v.at(from) == kSa && OneOf(v.at(from + 1), {kSmallTu, kI, kRu});
      const bool sya = l - s >= longLen &&
                       (v.is(from, {kSi, kSmallYa}) || (tya && v.is(from, {kTi, kSmallYa}))) &&
                       OneOf(v.at(from + 2), {kSmallTu, kI, kRu});
      return sa || sya;
    };
    // After ｾﾝ a match of sahen clears the row, whereas for ｼﾝ in the next two rules the same
    // match lets it stay.
    if ((b15 & 0x20) && l - s > 1 && i - s == 1 && v.is(s, {kSe, kN}) && sahen(s + 2, 5, 4, false))
      return 1;
    if ((b15 & 0x08) && l >= 2 && v.is(0, {kSi, kN})) {
      const bool free = s == i && sahen(s + 1, 4, 3, true);
      // A row with ｼﾝ survives in two ways: by a sahen match, or by ｻﾝ directly after the ﾝ.
      if (!free && !(l - s >= 3 && s == i && v.is(s + 1, {kSa, kN}))) return 1;
    }
    if ((b15 & 0x20) && l - s > 1 && i - s == 1 && v.is(s, {kSi, kN})) {
      const bool free = sahen(s + 2, 5, 4, true);
      if (!free && !(l - s >= 4 && v.is(s + 2, {kSa, kN}))) return 1;
    }
  }
  // 7. Styles 0x1010 and 0x1008.
  if (style == 0x1010 || style == 0x1008) {
    if ((b15 & 0x40) && s == 3 && l >= 4 && v.is(0, {kKa, kI, kSe}) &&
        (v.at(3) == kE || v.at(3) == kChoon))
      return 1;
    if ((b15 & 0x04) && s == 1 && (l == 2 || l == 3) &&
        (v.is(0, {kKo, kE}) || (style == 0x1010 && v.is(0, {kKe, kE}))))
      return 1;
  }
  // 8. Style 0x1020.
  if (style == 0x1020) {
    if ((b15 & 0x40) && s == 2 && d >= 3 && v.is(0, {kWa, kNi, kTa, kSmallTu})) return 1;
    if ((b15 & 0x08) && l == 2 && s == i && v.is(0, {kSi, kN})) return 1;
    if ((b16 & 0x20) && s == i && v.is(s, {kKa, kDakuten})) return 1;
    if (IttekiRule(v)) return 1;
    // The pattern has seven codes but six in the row are enough: the last one, ﾆ, may come from
    // the reading behind the row.
    if ((b15 & 0x80) && l - s > 5 && v.is(s, {kSmallTu, kTo, kKa, kN, kTo, kKu, kNi})) return 1;
    if (d > 4 && Verb(v) && (v.is(i, {kTu, kN, kTa, kN, kTo}) || v.is(i, {kTe, kN, kTa, kN, kTo})))
      return 1;
    if ((b15 & 0x40) && d >= 2 && i < l && v.form == 4 && v.at(i - 1) == kRo &&
        v.at(i) == kSmallTu && (v.at(i + 1) == kSe || v.at(i + 1) == kSa))
      return 1;
    if ((b15 & 0x40) && i < l && v.form == 4 && v.at(i - 1) == kYo && v.at(i) == kSi) return 1;
    if ((b15 & 0x80) && i < l && i > 2 && v.is(i - 3, {kTa, kTa, kKe}) && v.at(i) == kSi) return 1;
    if ((b15 & 0xC0) && i < l && i > 1 && v.form == 10 &&
        !OneOf(v.at(i - 1), {kChoon, kA, kSmallA})) {
      const unsigned char c = v.at(i);
      // ｾ is tolerated only as the start of ｾﾝ; at the end of the row or before another code it
      // clears the row.
      if (OneOf(c, {kSi, kSu, kTa}) || (c == kSe && d == 1) ||
          (c == kSe && d >= 2 && v.at(i + 1) != kN))
        return 1;
    }
    if ((b15 & 0x80) && l > 4 && v.is(0, {kSi, kKa, kDakuten, kSa, kN})) return 1;
    if (b13 & 0xCC) {
      if (l == 2 && v.is(0, {kNi, kKe})) return 1;
      if (l == 3 && v.is(0, {kNi, kKe}) && Kutou(v.at(3))) return 1;
    }
    if ((b15 & 0x80) && l > 4 &&
        (v.is(0, {kKo, kN, kNa, kSa, kI}) || v.is(0, {kSo, kN, kNa, kSa, kI}) ||
         v.is(0, {kKo, kTo, kDakuten, kMo, kU})))
      return 1;
  }
  // 9. Styles 0x1020 and 0x1008: the godan ren'you state of an ｲ ending.
  if ((style == 0x1020 || style == 0x1008) && (b15 & 0x80)) {
    // From here to the end of step 9 the row is not cleared. It only loses bit 0x10 of its state,
    // and each test can do this independently of the others.
    if ((st0 & 0x10) && v.at(s) == kI) {
      const bool clear =
          OneOf(before, {kO, kKa, kTa, kNo, kHi, kHu, kMa, kMi, kMe, kMo, kYo}) ||
          (s == 1 && v.at(0) == kNa) ||
          (s >= 2 && ((before == kNa && v.at(s - 2) != kHa) || v.is(s - 2, {kKa, kWa}))) ||
          (s >= 3 && (v.is(s - 3, {kKo, kKa, kDakuten}) || v.is(s - 3, {kKa, kDakuten, kI}))) ||
          (s == 2 && (v.is(0, {kMo, kU}) || v.is(0, {kMe, kI})));
      if (clear) st0 &= ~0x10;
    }
    if (s != 0 && v.at(s) == kI) {
      const unsigned char n1 = v.at(s + 1), n2 = v.at(s + 2);
      // ｲ keeps the bit only before ﾀ, ﾁ, ﾃ or ﾄ. At the end of the reading n1 is 0, so the bit
      // goes there too.
      if (!OneOf(n1, {kTa, kTi, kTe, kTo})) st0 &= ~0x10;
      if ((n1 == kTe || n1 == kTo) && OneOf(n2, {kSmallTu, kChoon, kU, kKi, kKe, kKo}))
        st0 &= ~0x10;
      // ｲﾃｶ is accepted only as part of ｲﾃｶﾗ.
      if (v.is(s, {kI, kTe, kKa}) && v.at(s + 3) != kRa) st0 &= ~0x10;
    }
    if (i > 1 && v.is(s, {kI, kTi})) {
      if (d == 1 || (d == 2 && Kutou(v.at(i + 1))) ||
          (d >= 3 && v.at(i + 1) != kSmallYo && v.at(i + 1) != kSmallYa))
        st0 &= ~0x10;
    }
    if (v.is(s, {kI, kTi, kSmallYo}) && (d == 2 || (d == 3 && Kutou(v.at(i + 2))))) st0 &= ~0x10;
  }
  // 10. Style 0x1008.
  if (style == 0x1008) {
    if ((b15 & 0x40) && (v.form & 0x40) && d >= 2 && i < l &&
        (v.at(i - 1) == kU || v.at(i - 1) == kChoon)) {
      const unsigned char c = v.at(i);
      // After an ending in ｳ or ｰ, only punctuation, ﾃ, ﾝ or ﾀ may follow. ﾀ no longer counts when
      // ｯ comes next and the row has at least three codes after the inflection.
      const bool kept =
          Kutou(c) || c == kTe || c == kN || (c == kTa && (v.at(i + 1) != kSmallTu || d < 3));
      if (!kept) return 1;
    }
    if (((b15 | b16) & 0x03) && l >= 2 && v.is(0, {kE, kU})) return 1;
    if ((b15 & 0x08) && l >= 3 && v.is(0, {kSi, kSa}) && v.at(2) != kE) return 1;
    if ((b15 & 0x20) && d >= 2 && i < l && v.is(s, {kSi, kSa}) && v.at(s + 2) != kE) return 1;
    if (b15 & 0x08) {
      if (l == 2 && v.is(0, {kSi, kSu})) return 1;
      if (l == 3 && v.is(0, {kSi, kSu}) && (Kutou(v.at(2)) || v.at(2) == kDakuten)) return 1;
      // Either sign spares the row, ｷ in third place or a voicing mark in fourth, so ｼｽｷﾞ stays.
      if (l >= 4 && v.is(0, {kSi, kSu}) && v.at(2) != kKi && v.at(3) != kDakuten) return 1;
    }
    if ((b15 & 0x20) && v.is(s, {kSi, kSu})) {
      const unsigned char n1 = v.at(s + 2), n2 = v.at(s + 3);
      if (d == 1 || (d == 2 && (Kutou(n1) || n1 == kDakuten)) ||
          (d >= 3 && n1 != kKi && n2 != kDakuten))
        return 1;
    }
    if ((b15 & 0x08) && l >= 2 && v.is(0, {kSe, kSu}) && !(l >= 3 && v.at(2) == kDakuten)) return 1;
    if ((b15 & 0x20) && i < l && v.is(s, {kSe, kSu}) && !(l >= 2 && v.at(s + 2) == kDakuten))
      return 1;
    auto ma = [](unsigned char c) { return c == kSmallA || c == kChoon || c == kA; };
    if (b15 & 0x08) {
      if (l == 3 && v.is(0, {kSi, kMa}) && ma(v.at(2))) return 1;
      // A drawn-out ﾏ is allowed only if ｾ follows, as in ｼﾏｱｾ. The next block does the same for
      // rows with a stem, counting from the stem end.
      if (l >= 4 && v.is(0, {kSi, kMa}) && ma(v.at(2)) && v.at(3) != kSe) return 1;
    }
    if ((b15 & 0x20) && v.is(s, {kSi, kMa}) && ma(v.at(s + 2))) {
      if (d == 2) return 1;
      if (d >= 3 && v.at(s + 3) != kSe) return 1;
    }
  }
  // 11. Styles 0x1040 and 0x1080.
  if ((style & 0xFF) <= 63) return 0;
  if ((b15 & 0x80) && l > 4 && v.is(0, {kSo, kU, kSu, kHe, kDakuten})) return 1;
  if ((b15 & 0x02) && l >= 4 && d >= 3 && v.at(s) == kN) return 1;
  if ((b15 & 0x80) && l >= 3 && i < l && (v.form & 0x40) && v.at(s + 1) == kKa) {
    if (v.at(s) != kSmallTu) return 1;
    // ｯｶ after the stem is the accepted form: the row stays, but its whole first state byte is
    // emptied.
    st0 = 0;
  }
  return 0;
}
