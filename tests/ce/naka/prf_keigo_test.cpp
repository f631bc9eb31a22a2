// The honorific checks of proof-reading over a session's composition: the
// endings a verb takes back when its auxiliary れる/られる goes, the
// double-honorific rows (おっしゃられる, お読みに + なられる), the humble-word
// tables and their matching, the confusion rows (伺われます, 伺って +
// いただく, 伺って + くださる) with their candidates, explanations and jump
// positions, and the frame both checks share.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ce/kousei_mode.h"
#include "ce/naka/analysis.h"
#include "ce/naka/bunsetu.h"
#include "ce/naka/keitaiso.h"
#include "ce/naka/prf_fixture.h"
#include "ce/naka/prf_keigo.h"
#include "ce/naka/prf_records.h"

namespace {

using quibtest::PrfTest;
using quibtest::S;

// Part-of-speech bytes of the words the tests lay out.
using Hinsi = std::vector<std::pair<int, BYTE>>;
// Each pair is a byte index in the word's part-of-speech data and the value laid there. As the
// cases below use them, byte 15 holds the conjugation: 0x80 godan, 0x40 ichidan, 0x20 sahen, 0x10
// zahen. In byte 5, 0x04 marks a respectful word and 0x10 a humble one. Without 0x80 in byte 19 a
// verb does not take れる, and no notation without the auxiliary is made for it.
const Hinsi kOssharu = {{5, 0x04}, {15, 0x80}, {18, 0x08}, {19, 0x80}};  // おっしゃる, いらっしゃる
const Hinsi kUkagau = {{5, 0x10}, {15, 0x80}, {17, 0x80}, {19, 0xC0}};   // 伺う (わ row)
const Hinsi kItadaku = {{15, 0x80}, {17, 0x40}, {19, 0x40}};             // いただく (か row)
const Hinsi kKudasaru = {{15, 0x80}, {18, 0x08}, {19, 0x40}};            // くださる
// The plain ら row is 0x80 of byte 18, which gives なります; the 0x08 of おっしゃる and くださる is the special
// row, which gives おっしゃいます. A stem may carry both (0x88), and then the respectful bit decides
// which one counts.
const Hinsi kNaru = {{15, 0x80}, {18, 0x80}, {19, 0x80}};                // なる (ら row)
const Hinsi kParticleNoun = {{5, 0x08}};                                 // a noun with its particle

using List = std::vector<tag_KEITAISO>;

// Lays out clauses, hands the checks a scripted morpheme list instead of a parsed one, and
// collects what they leave behind. A list passed to Keigo or Kondou must therefore agree with the
// reading laid out: each record's end counts reading units from the start of the clause.
class KeigoTest : public PrfTest {
 protected:
  // The base fixture has to be set up first, because the mode is switched on in the state it
  // creates.
  void SetUp() override {
    PrfTest::SetUp();
    Mode(CKouseiMode::KOUSEI_KEIGO, 1);
  }
  // The morpheme list of a clause as the parser leaves it, cleared past its
  // records.
  struct Parse {
    // The zeroed tail is part of the contract: a record whose end is 0 closes the list, so stale
    // records behind the last one would be read as further morphemes.
    tag_KEITAISO list[tag_KEITAISO::kListSize] = {};
    short count = 0;
    explicit Parse(const List& l) {
      for (size_t i = 0; i < l.size(); ++i) list[i] = l[i];
      count = static_cast<short>(l.size());
    }
  };
  PrfKeigoClause At(const CBunsetu& view, short k) { return PrfKeigoClauseAt(view, k); }

  // What a check left: its answer, the comment on the clause, the
  // replacement text and lead, the explanation.
  struct Result {
    // The values start empty and are copied out of the check's records in Run, so a Result stays
    // usable after the next Run has cleared the comments. lead counts the notation units replaced
    // in front of the checked clause; 0 means that the replacement stays inside it.
    int answer = 0;
    std::u16string comment, text;
    int lead = 0;
    LONG kind = 0;
    std::u16string first;
  };
  Result Keigo(short k, const List& l, int flag = 1) { return Run(k, l, flag, false); }
  Result Kondou(short k, const List& l, int flag = 1) { return Run(k, l, flag, true); }
  // With flag 1 the check may attach its comment to the clause; with 0 it behaves as for a
  // replacement request, which answers and fills the record but leaves the clause without a
  // comment.
  Result Run(short k, const List& l, int flag, bool kondou) {
    // Comments persist on the clauses between runs, so they are cleared here; otherwise an answer
    // of 0 could still show the comment of the run before.
    cmnt_->initCmnt(0);
    CBunsetu view(ce_, session_, k);
    Parse p(l);
    // Zeroed so that a row which writes no replacement reads back as an empty text and a lead of
    // 0.
    tag_PRFREPLACE record{};
    tag_PRF_EXPLAININFO explain;
    Result r;
    r.answer = kondou ? analysis_->PrfChkKenjougoKondou(view, p.count, p.list, record, explain, flag)
                      : analysis_->PrfChkKeigo(view, p.count, p.list, record, explain, flag);
    r.comment = Comment(k);
    r.text = S(record.wzText);
    r.lead = record.wLeadLen;
    r.kind = explain.kind;
    r.first = explain.first;
    return r;
  }
  // The jump position of the first row that accepts the clause with the
  // list given (the jump request parses the clause itself).
  short RowPos(const tagPRF_KEIGO_ROW* table, short k, const List& l) {
    // Goes to the row table directly and so never asks whether the mode is on; the tests of the
    // mode call the analysis methods instead. The table ends at the row whose check is null.
    CBunsetu view(ce_, session_, k);
    Parse p(l);
    for (const tagPRF_KEIGO_ROW* row = table; row->check != nullptr; ++row) {
      // Positions are counted in reading units from the start of the composition, not in notation
      // units. After 先生が the next clause is at 6, since ｾﾝｾｲｶﾞ has six units with the voiced mark
      // counted on its own, although the notation has three.
      if (row->check(At(view, k), p.count, p.list)) return row->position(view, ce_->KanaStopTbl);
    }
    return 0;
  }
  short KeigoPos(short k, const List& l) { return RowPos(PrfKeigoSimple, k, l); }
  short KondouPos(short k, const List& l) { return RowPos(PrfKenjougoKondou, k, l); }

  // The single clause おっしゃられる: stem おっしゃ, ending ら, the
  // auxiliary ﾚﾙ ending the clause.
  void Ossharareru() {
    Clauses({{u"ｵｯｼｬﾗﾚﾙ", u"おっしゃられる"}});
    // The arguments are the clause, the notation units of the stem, the reading units of the
    // ancillary part, how many of those are the verb's own ending, the word number and the part of
    // speech. Here ﾗﾚﾙ is 3 units, of which ﾗ is the ending, so the verb ends at 5 of 7 and a
    // matching list is {5}, {7}.
    Word(0, 4, 3, 1, 0x10, kOssharu);
  }
  // お読みに + なられる.
  void OyominiNarareru(const Hinsi& naru = kNaru) {
    Clauses({{u"ｵﾖﾐﾆ", u"お読みに"}, {u"ﾅﾗﾚﾙ", u"なられる"}});
    // The stem お読み is three notation units and ﾆ is the whole ancillary part, with no ending of
    // its own.
    Word(0, 3, 1, 0, 0x10, {{5, 0x05}});
    // The part of speech is a parameter so that a test can make なる satisfy the first row as well.
    Word(1, 1, 3, 1, 0x10, naru);
  }
};

// Builds the text a row writes when it offers several words: an opening mark, the candidates with
// a separator between neighbours, and a closing mark. One candidate would still get both marks,
// which is why a row that offers a single text is compared without this helper.
std::u16string Group(const std::vector<std::u16string>& candidates) {
  std::u16string s(1, static_cast<char16_t>(PRF_GROUP_OPEN));
  for (size_t i = 0; i < candidates.size(); ++i) {
    if (i > 0) s += static_cast<char16_t>(PRF_GROUP_SEPARATOR);
    s += candidates[i];
  }
  return s + static_cast<char16_t>(PRF_GROUP_CLOSE);
}

// ---- The notation without the auxiliary ------------------------------------------------

TEST_F(KeigoTest, TheVerbTakesBackTheEndingOfItsAuxiliary) {
  // What follows the auxiliary picks the form the verb takes back. In 書かれよう the verb ends at 2 and
  // れ at 3, and ﾖｳ is left; 書 takes the o-row こ and keeps only う, giving 書こう. In 見られます nothing is
  // inserted, since an ichidan stem needs no ending before ます.
  const struct {
    const char* what;
    std::u16string reading, notation;
    int stemUnits, fuzo, encho;
    Hinsi hinsi;
    List list;
    std::u16string cut;  // empty: no notation
  } cases[] = {
      {"a terminal auxiliary: the form 0x33", u"ｵｯｼｬﾗﾚﾙ", u"おっしゃられる", 4, 3, 1, kOssharu,
       {{5, 0x00}, {7, 0x20}}, u"おっしゃる"},
      {"ﾏｽ: the i-row of the row of くださる", u"ｵｯｼｬﾗﾚﾏｽ", u"おっしゃられます", 4, 4, 1, kOssharu,
       {{5, 0x00}, {6, 0x40}, {8, 0x20}}, u"おっしゃいます"},
      {"ﾏｽ after a sahen word: し", u"ｱﾝﾅｲｻﾚﾏｽ", u"案内されます", 2, 4, 1, {{15, 0x20}, {19, 0x80}},
       {{5, 0x00}, {6, 0x40}, {8, 0x20}}, u"案内します"},
      {"ﾏｽ after a sahen word written with いたす", u"ｱﾝﾅｲｲﾀｻﾚﾏｽ", u"案内いたされます", 2, 6, 3,
       {{15, 0x20}, {19, 0x80}}, {{7, 0x00}, {8, 0x40}, {10, 0x20}}, u"案内いたします"},
      {"ﾏｽ after an ichidan verb: no ending", u"ﾐﾗﾚﾏｽ", u"見られます", 1, 4, 0, {{15, 0x40}, {19, 0x80}},
       {{1, 0x00}, {3, 0x40}, {5, 0x20}}, u"見ます"},
      {"ﾖｳ: the o-row and the よ dropped", u"ｶｶﾚﾖｳ", u"書かれよう", 1, 4, 1,
       {{15, 0x80}, {17, 0x40}, {19, 0x80}}, {{2, 0x00}, {3, 0x40}, {5, 0x20}}, u"書こう"},
      {"ﾀ: the euphonic ending of the わ row", u"ｲﾜﾚﾀ", u"言われた", 1, 3, 1,
       {{15, 0x80}, {17, 0x80}, {19, 0x80}}, {{2, 0x00}, {3, 0x40}, {4, 0x20}}, u"言った"},
      {"an ancillary word no row names", u"ｵｯｼｬﾗﾚﾉﾆ", u"おっしゃられのに", 4, 4, 1, kOssharu,
       {{5, 0x00}, {6, 0x40}, {8, 0x20}}, u""},
      {"a continuing auxiliary with nothing after it", u"ｵｯｼｬﾗﾚ", u"おっしゃられ", 4, 2, 1, kOssharu,
       {{5, 0x00}, {6, 0x40}}, u""},
      {"a verb that does not take れる", u"ｵｯｼｬﾗﾚﾙ", u"おっしゃられる", 4, 3, 1,
       {{15, 0x80}, {18, 0x08}}, {{5, 0x00}, {7, 0x20}}, u""},
      {"two godan rows", u"ｲﾜﾚﾙ", u"言われる", 1, 3, 1, {{15, 0x80}, {17, 0x80}, {18, 0x80}, {19, 0x80}},
       {{2, 0x00}, {4, 0x20}}, u""},
      // The analyser leaves both ら rows for a stem before ら.
      {"both ら rows of a respectful verb: the special row", u"ｵｯｼｬﾗﾚﾏｽ", u"おっしゃられます", 4, 4,
       1, {{5, 0x04}, {15, 0x80}, {18, 0x88}, {19, 0x80}}, {{5, 0x00}, {6, 0x40}, {8, 0x20}},
       u"おっしゃいます"},
      {"both ら rows of another verb: the plain row", u"ﾅﾗﾚﾏｽ", u"なられます", 1, 4, 1,
       {{15, 0x80}, {18, 0x88}, {19, 0x80}}, {{2, 0x00}, {3, 0x40}, {5, 0x20}}, u"なります"},
  };
  for (const auto& c : cases) {
    Clauses({{c.reading, c.notation}});
    Word(0, c.stemUnits, c.fuzo, c.encho, 0x10, c.hinsi);
    CBunsetu view(ce_, session_, 0);
    // The list is rebuilt for each case, so no record of a longer case survives behind a shorter
    // one.
    Parse p(c.list);
    std::u16string cut;
    const bool made = MakeRareruCutHyoki(*analysis_, At(view, 0), p.count, p.list, cut);
    // An empty expectation stands for a refusal. The text is then not read from cut, because what
    // a failed call leaves there is not part of its contract.
    EXPECT_EQ(!c.cut.empty(), made) << c.what;
    EXPECT_EQ(c.cut, made ? cut : u"") << c.what;
  }
}

TEST_F(KeigoTest, TheEndingOfAFormAndARow) {
  // The ending depends on the form code and on the one row the word's bits name. Bits of two rows
  // normally give no ending, but some pairs count as one row: わ with 0x20 of byte 18 still gives う
  // and か with 0x10 still gives い, while わ with that same 0x10 gives null.
  const struct {
    const char* what;
    Hinsi hinsi;
    WORD code;
    const char16_t* ending;  // null: none
  } cases[] = {
      {"no form", {{15, 0x80}, {17, 0x80}}, 0, nullptr},
      {"the euphonic form of the な row", {{15, 0x80}, {17, 0x04}}, 0x26, u"ん"},
      {"わ with byte 18's う row is one row", {{15, 0x80}, {17, 0x80}, {18, 0x20}}, 0x23, u"う"},
      {"か with byte 18's row of 行く is one row", {{15, 0x80}, {17, 0x40}, {18, 0x10}}, 0x26, u"い"},
      {"わ with the row of 行く is two", {{15, 0x80}, {17, 0x80}, {18, 0x10}}, 0x23, nullptr},
      {"the は row has no o-row form", {{15, 0x80}, {18, 0x40}}, 0x25, nullptr},
      {"a form without a euphonic bit", {{15, 0x80}, {17, 0x80}}, 0x08, nullptr},
      {"godan before ichidan", {{15, 0xC0}, {17, 0x01}}, 0x33, u"む"},
      {"ichidan in the e-row form", {{15, 0x04}}, 0x24, u"れ"},
      {"a zahen verb", {{15, 0x10}}, 0x50, u"ずれ"},
      {"a sahen word past its six forms", {{15, 0x20}}, 0x70, nullptr},
      {"a noun", {{14, 0x02}}, 0x33, nullptr},
  };
  for (const auto& c : cases) {
    // The text is the same for all cases; only the part-of-speech bytes and the form code vary.
    Clauses({{u"ｱｱ", u"亜亜"}});
    Word(0, 1, 1, 1, 0x10, c.hinsi);
    CBunsetu view(ce_, session_, 0);
    const char16_t* got = getKatuGobi(At(view, 0), c.code);
    EXPECT_EQ(c.ending == nullptr, got == nullptr) << c.what;
    // Both pointers must be non-null before they are compared as strings, since building or
    // comparing a string from a null pointer is undefined. The expectation above has already
    // reported a mismatch.
    if (c.ending != nullptr && got != nullptr) {
      EXPECT_EQ(std::u16string(c.ending), got) << c.what;
    }
  }
}

// ---- Double honorifics ---------------------------------------------------------------

TEST_F(KeigoTest, ARespectfulVerbWithRareruIsADoubleHonorific) {
  // The reading has eight units: the stem ｲﾗｯｼｬ takes 5, the ending ﾗ brings the verb to 6, and ﾚﾙ
  // ends at 8.
  Clauses({{u"ｲﾗｯｼｬﾗﾚﾙ", u"いらっしゃられる"}});
  Word(0, 5, 3, 1, 0x10, kOssharu);
  const List terminal = {{6, 0x00}, {8, 0x20}};
  const Result r = Keigo(0, terminal);
  EXPECT_EQ(1, r.answer);
  EXPECT_EQ(u"二重敬語「→いらっしゃる」", r.comment);
  EXPECT_EQ(u"いらっしゃる", r.text);
  EXPECT_EQ(PRF_EXPL_NIJUU_KEIGO, r.kind);
  EXPECT_EQ(5, KeigoPos(0, terminal)) << "the jump lands on the ending ら";

  // An ancillary word after the auxiliary that no ending row names: the
  // comment names the verb and れる, and nothing is offered.
  Clauses({{u"ｲﾗｯｼｬﾗﾚﾙﾉﾆ", u"いらっしゃられるのに"}});
  Word(0, 5, 5, 1, 0x10, kOssharu);
  // The auxiliary ends at 8 and ﾉﾆ at 10. Since no ending can be chosen before ﾉﾆ, the check still
  // reports the double honorific but falls back to naming its two parts.
  const List noRow = {{6, 0x00}, {8, 0x10}, {10, 0x01}};
  const Result named = Keigo(0, noRow);
  EXPECT_EQ(u"二重敬語「いらっしゃる」＋「れる」", named.comment);
  EXPECT_EQ(u"", named.text);
}

TEST_F(KeigoTest, WhatTheDoubleHonorificRowsPassOver) {
  // 召される: 召す takes れる itself.
  Clauses({{u"ﾒｻﾚﾙ", u"召される"}});
  // The word has the respectful bit, is godan and takes れる, just like おっしゃる, so neither a missing
  // bit nor the conjugation class explains the refusal.
  Word(0, 1, 3, 1, 0x10, {{5, 0x04}, {15, 0x80}, {17, 0x10}, {19, 0x80}});
  EXPECT_EQ(0, Keigo(0, {{2, 0x00}, {4, 0x20}}).answer) << "召される";
  // An auxiliary of class bit 0x04 is not the honorific れる.
  Ossharareru();
  // The same clause with class 0x20 is accepted elsewhere in these tests; the added bit 0x04 alone
  // turns the answer to 0.
  EXPECT_EQ(0, Keigo(0, {{5, 0x00}, {7, 0x24}}).answer) << "class 0x04";
  // なられる with nothing before it.
  Clauses({{u"ﾅﾗﾚﾙ", u"なられる"}});
  // The row for なられる needs an expression such as お読みに in the clause before, and the first row
  // needs the respectful bit, which なる lacks here. Neither can accept the clause.
  Word(0, 1, 3, 1, 0x10, kNaru);
  EXPECT_EQ(0, Keigo(0, {{2, 0x00}, {4, 0x20}}).answer) << "なられる at position 0";
  // A zahen verb never passes the first row.
  Clauses({{u"ｼﾝｼﾞﾗﾚﾙ", u"信じられる"}});
  // Respectful bit and れる bit are both set, so the conjugation in byte 15 is what keeps this verb
  // out. ｼﾞ takes two reading units, hence an ending of 2 and a verb that ends at 4.
  Word(0, 1, 5, 2, 0x10, {{5, 0x04}, {15, 0x10}, {19, 0x80}});
  EXPECT_EQ(0, Keigo(0, {{4, 0x00}, {7, 0x20}}).answer) << "a zahen verb";
}

TEST_F(KeigoTest, OyominiNarareruIsCommentedOnItsSecondClause) {
  OyominiNarareru();
  const Result r = Keigo(1, {{2, 0x00}, {4, 0x20}});
  EXPECT_EQ(1, r.answer);
  // The comment shows the expression over both clauses, while the replacement covers just the
  // checked one; お読みに stays as it is written.
  EXPECT_EQ(u"二重敬語「→お読みになる」", r.comment);
  EXPECT_EQ(u"なる", r.text) << "the second clause is replaced";
  EXPECT_EQ(PRF_EXPL_NIJUU_KEIGO, r.kind);
  // ｵﾖﾐﾆ is 4 reading units and the stem ﾅ one more, so ら is at 5.
  EXPECT_EQ(5, KeigoPos(1, {{2, 0x00}, {4, 0x20}})) << "ら of なられる, after お読みに";
  EXPECT_EQ(0, Keigo(1, {{2, 0x00}, {4, 0x24}}).answer) << "an auxiliary of class 0x04";
}

// ---- The frame -------------------------------------------------------------------

TEST_F(KeigoTest, TheFirstAcceptingRowDecides) {
  // なられる laid out as a respectful verb too: both rows accept it, the
  // first one comments.
  Hinsi both = kNaru;
  // The added bit satisfies the first row's condition, and the layout still satisfies the second.
  // The comment therefore shows which row was asked first: →なる comes from the first, →お読みになる would
  // come from the second. Reordering the table would change this result.
  both.push_back({5, 0x04});
  OyominiNarareru(both);
  EXPECT_EQ(u"二重敬語「→なる」", Keigo(1, {{2, 0x00}, {4, 0x20}}).comment);
}

TEST_F(KeigoTest, TheModeTheFlagAndTheReplacementRequest) {
  Ossharareru();
  const List terminal = {{5, 0x00}, {7, 0x20}};
  // Without a comment (the replacement request's flag) the check still
  // answers and fills the record.
  const Result quiet = Keigo(0, terminal, 0);
  EXPECT_EQ(1, quiet.answer);
  EXPECT_EQ(u"", quiet.comment);
  EXPECT_EQ(u"おっしゃる", quiet.text);
  EXPECT_EQ(4, KeigoPos(0, terminal));

  // With the mode off, the check, the jump position and the replacement request must all answer 0.
  // They are called on the analysis itself because the rows are reached in RowPos without the
  // mode.
  Mode(CKouseiMode::KOUSEI_KEIGO, 0);
  EXPECT_EQ(0, Keigo(0, terminal).answer);
  EXPECT_EQ(u"", Comment(0));
  CBunsetu view(ce_, session_, 0);
  const Parse parsed(terminal);
  EXPECT_EQ(0, analysis_->PrfChkKeigoPos(view, parsed.count, parsed.list));
  tag_PRFREPLACE record{};
  EXPECT_EQ(0, analysis_->PrfGetReplaceInfoKeigo(view, record));
  // The refused request leaves the zeroed record untouched, so the caller sees an empty text.
  EXPECT_EQ(0, record.wzText[0]);
}

TEST_F(KeigoTest, AReplacementRequestNeedsAText) {
  // The replacement request parses the clause itself: script nothing, the
  // analyser's own grammar decides. Either way an offered text names its
  // length and the clause it replaces, and a row that writes none gives 0.
  Ossharareru();
  CBunsetu view(ce_, session_, 0);
  tag_PRFREPLACE record{};
  const int answer = analysis_->PrfGetReplaceInfoKeigo(view, record);
  if (answer == 1) {
    EXPECT_EQ(u"おっしゃる", S(record.wzText));
    // Both lengths are in notation units: おっしゃる has 5 and the clause おっしゃられる that it replaces has
    // 7.
    EXPECT_EQ(5, record.wTextLen);
    EXPECT_EQ(7, record.wReplaceLen);
  } else {
    EXPECT_EQ(0, record.wTextLen);
  }
  EXPECT_EQ(u"", Comment(0)) << "a replacement request attaches no comment";
}

// ---- The humble-word tables -------------------------------------------------------

TEST(KeigoTableTest, HalfWidthKatakanaBecomesReadingCodes) {
  std::string out;
  // Half-width katakana map one to one onto the single-byte codes of JIS X 0201, so five units
  // give five bytes; ｲ becomes 0xB2.
  EXPECT_EQ(1, CvtHankanaToYomi(u"ｲﾗｯｼｬ", 5, out));
  EXPECT_EQ(std::string("\xB2\xD7\xAF\xBC\xAC"), out);
  std::string digits;
  // Digits and Latin letters pass through unchanged, which the code part of a list item relies on.
  EXPECT_EQ(1, CvtHankanaToYomi(u"1E", 2, digits));
  EXPECT_EQ("1E", digits);
  std::string kana;
  // Full-width kana has no such code and fails the conversion as a whole.
  EXPECT_EQ(0, CvtHankanaToYomi(u"いらっしゃ", 5, kana));
}

TEST(KeigoTableTest, AReplacementListParses) {
  std::vector<tagPRF_REPLACEKOHO> k;
  // The list opens with a comma and a count, then has items of the form readings:notations:code.
  // Slashes split the first two parts into pieces that belong together by position, here ｵﾀｽﾞﾈﾆ
  // with お尋ねに and ﾅ with な. The code is two hexadecimal digits.
  ParseReplaceKoho(u",3,ｵﾀｽﾞﾈﾆ/ﾅ:お尋ねに/な:1E,ｲﾗｯｼｬ:いらっしゃ:F5", k);
  ASSERT_EQ(2u, k.size()) << "a count above the items stops after the last";
  EXPECT_EQ((std::vector<std::u16string>{u"お尋ねに", u"な"}), k[0].notations);
  EXPECT_EQ(2u, k[0].readings.size());
  EXPECT_EQ(0x1E, k[0].code);
  EXPECT_EQ(0xF5, k[1].code);

  // A malformed item yields no entry at all rather than a partial one. A bad code digit is the
  // exception: in 1G the 1 gives 0x10 and G adds nothing.
  const struct {
    const char* what;
    std::u16string list;
    size_t count;
    int code;
  } cases[] = {
      {"a code digit that is no hexadecimal digit counts 0", u",1,ｱ:亜:1G", 1, 0x10},
      {"pieces that do not pair up", u",1,ｱ/ｲ:亜:0", 0, 0},
      {"a reading piece that does not convert", u",1,あ:亜:0", 0, 0},
      {"no second colon", u",1,ｱ:亜", 0, 0},
      {"no second comma", u",1", 0, 0},
  };
  for (const auto& c : cases) {
    std::vector<tagPRF_REPLACEKOHO> out;
    ParseReplaceKoho(c.list, out);
    // Has to stop the test on a mismatch, because the next lines index the first entry.
    ASSERT_EQ(c.count, out.size()) << c.what;
    if (c.count == 1) {
      EXPECT_EQ(c.code, out[0].code) << c.what;
    }
  }
  std::vector<std::u16string> pieces;
  // An empty piece between two slashes is kept. Dropping it would shift the later pieces, and
  // readings and notations are paired by position.
  DivideSlash(u"a//b", pieces);
  EXPECT_EQ((std::vector<std::u16string>{u"a", u"", u"b"}), pieces);
}

TEST_F(KeigoTest, AHumbleWordIsFoundByItsStemAndTheFirstUnitsOfItsNotation) {
  Clauses({{u"ｳｶｶﾞﾜﾚﾙ", u"伺われる"}});
  Word(0, 1, 3, 1, 0x10, kUkagau);
  CBunsetu view(ce_, session_, 0);
  KenjougoMatch m;
  // The key is found through the stem's notation, so the inflected ending われる does not matter. The
  // match must succeed before its fields are read.
  ASSERT_EQ(1, SearchKenjougoTable(ctblReplaceKenjougoRareru, At(view, 0), &m));
  EXPECT_EQ(u"伺う", m.key) << "only 伺 is compared";
  EXPECT_EQ(0, m.split);

  // お目に + かかります: one word over two clauses.
  Clauses({{u"ｵﾒﾆ", u"お目に"}, {u"ｶｶﾘﾏｽ", u"かかります"}});
  Word(0, 2, 1);
  // The key is longer than this clause's stem かか, so the match has to continue into お目に in front
  // of it. That sets split to 1 and makes the word count as two clauses.
  Word(1, 2, 3, 1, 0x10, {{5, 0x10}, {15, 0x80}, {18, 0x80}, {19, 0x40}});
  CBunsetu split(ce_, session_, 1);
  ASSERT_EQ(1, SearchKenjougoTable(ctblReplaceKenjougoRareru, At(split, 1), &m));
  EXPECT_EQ(u"お目にかかる", m.key);
  EXPECT_EQ(1, m.split);
  EXPECT_EQ(2, cntKenjougoBunsetu(At(split, 1), ctblReplaceKenjougoRareru));

  // ご + 拝見なさる: the prefix clause counts; 拝顕 is not 拝見.
  const struct {
    const char* what;
    std::u16string prefixReading, prefixNotation, notation;
    int count;
  } cases[] = {
      {"ご + 拝見なさる", u"ｺﾞ", u"ご", u"拝見なさる", 2},
      {"read ｵ, written ご", u"ｵ", u"ご", u"拝見なさる", 2},
      {"not a prefix", u"ｺﾞ", u"碁", u"拝見なさる", 1},
      {"拝顕 matches nothing", u"ｺﾞ", u"ご", u"拝顕なさる", 0},
  };
  for (const auto& c : cases) {
    Clauses({{c.prefixReading, c.prefixNotation}, {u"ﾊｲｹﾝﾅｻﾙ", c.notation}});
    // The prefix bit is set in all four cases, 碁 included, so it is the notation ご that makes the
    // clause count as a prefix.
    Word(0, 1, 0, 0, 0x10, {{13, 0x01}});
    Word(1, 2, 3, 0, 0x10, {{5, 0x10}, {15, 0x20}});
    CBunsetu v(ce_, session_, 1);
    // 0 means that no humble word was found, 1 that it stands alone, 2 that the clause in front
    // belongs to it.
    EXPECT_EQ(c.count, cntKenjougoBunsetu(At(v, 1), ctblReplaceKenjougoRareru)) << c.what;
  }
}

// ---- The confusion rows ----------------------------------------------------------

class KondouTest : public KeigoTest {
 protected:
  void SetUp() override {
    KeigoTest::SetUp();
    // Must come after the inherited set-up, which switches this mode on. The confusion rows write
    // different candidates when it is on, so these tests start with it off and one of them turns
    // it on deliberately.
    Mode(CKouseiMode::KOUSEI_KEIGO, 0);
    Mode(CKouseiMode::KOUSEI_KENJOUGO_KONDOU, 1);
  }
  // [before +] 伺って + いただく.
  void UkagatteItadaku(const std::u16string& reading = u"", const std::u16string& notation = u"",
                       const Hinsi& hinsi = kParticleNoun) {
    std::vector<Clause> clauses;
    if (!reading.empty()) clauses.push_back({reading, notation});
    clauses.push_back({u"ｳｶｶﾞｯﾃ", u"伺って"});
    clauses.push_back({u"ｲﾀﾀﾞｸ", u"いただく"});
    Clauses(clauses);
    int k = 0;
    if (!reading.empty()) Word(k++, static_cast<int>(notation.size()) - 1, 1, 0, 0x10, hinsi);
    // ｯﾃ is the ancillary part of 伺って, and ｯ is the verb's euphonic ending. The last clause is the
    // one the check is run on.
    Word(k++, 1, 2, 1, 0x10, kUkagau);
    Word(k, 3, 1, 1, 0x10, kItadaku);
  }
  // The expected candidates for 伺って with a given auxiliary. The first four attach the tail
  // directly to the respectful form; the last keeps its own te-form in front of it.
  static std::vector<std::u16string> UkagauItadaku(const std::u16string& tail) {
    return {u"お尋ね" + tail, u"お訪ね" + tail, u"お聞き" + tail, u"おいで" + tail,
            u"いらっしゃって" + tail};
  }
};

TEST_F(KondouTest, AHumbleWordBeforeRareruGetsTheRespectfulWordsInItsInflection) {
  Clauses({{u"ｾﾝｾｲｶﾞ", u"先生が"}, {u"ｳｶｶﾞﾜﾚﾏｽ", u"伺われます"}});
  Word(0, 2, 2, 0, 0x10, kParticleNoun);
  Word(1, 1, 4, 1, 0x10, kUkagau);
  const List list = {{5, 0x00}, {6, 0x40}, {8, 0x20}};
  const Result r = Kondou(1, list);
  EXPECT_EQ(1, r.answer);
  EXPECT_EQ(u"謙譲語と尊敬語の混同", r.comment);
  // Each candidate is inflected to fit the ます left after れ: になる gives になります, and いらっしゃる, of the
  // special ら row, gives いらっしゃいます.
  EXPECT_EQ(Group({u"お尋ねになります", u"お訪ねになります", u"お聞きになります", u"おいでになります",
                   u"いらっしゃいます"}),
            r.text);
  // The humble word is in the checked clause itself, so nothing in front of it is replaced.
  EXPECT_EQ(0, r.lead);
  EXPECT_EQ(PRF_EXPL_KENJOU_RARERU, r.kind);
  EXPECT_EQ(u"「伺う」", r.first);
  EXPECT_EQ(6, KondouPos(1, list)) << "the humble word's clause";
}

TEST_F(KondouTest, TheRowOfNasaruCoversThePrefixClause) {
  Clauses({{u"ｾﾝｾｲｶﾞ", u"先生が"}, {u"ｺﾞ", u"ご"}, {u"ﾊｲｹﾝﾅｻﾙ", u"拝見なさる"}});
  Word(0, 2, 2, 0, 0x10, kParticleNoun);
  Word(1, 1, 0, 0, 0x10, {{13, 0x01}});
  Word(2, 2, 3, 0, 0x10, {{5, 0x10}, {15, 0x20}});
  const List list = {{4, 0x00}, {7, 0x20}};
  const Result r = Kondou(2, list);
  EXPECT_EQ(u"謙譲語と尊敬語の混同", r.comment);
  EXPECT_EQ(0u, r.text.find(std::u16string(1, static_cast<char16_t>(PRF_GROUP_OPEN)) + u"ご覧にな"));
  // The lead is in notation units, so ご counts 1, although its reading ｺﾞ has two units.
  EXPECT_EQ(1, r.lead) << "the clause ご";
  EXPECT_EQ(6, KondouPos(2, list)) << "the jump lands on ご";
  // A sahen word with an ending before なさる is not taken.
  Word(2, 2, 3, 1, 0x10, {{5, 0x10}, {15, 0x20}});
  EXPECT_EQ(0, Kondou(2, list).answer);
}

TEST_F(KondouTest, AHumbleVerbInTeFormBeforeItadaku) {
  UkagatteItadaku();
  const Result r = Kondou(1, {{4, 0x00}});
  EXPECT_EQ(1, r.answer);
  EXPECT_EQ(u"謙譲語と尊敬語の混同", r.comment);
  EXPECT_EQ(Group(UkagauItadaku(u"いただく")), r.text);
  // The replacement starts one clause before the checked one and the candidates contain the whole
  // expression. With a lead of 0, 伺って would remain in front of the chosen text.
  EXPECT_EQ(3, r.lead) << "伺って is replaced too";
  EXPECT_EQ(PRF_EXPL_KENJOU_ITADAKU, r.kind);
  EXPECT_EQ(u"「伺う」", r.first);
}

TEST_F(KondouTest, AParticleEarlierInTheSentenceDecidesTheItadakuRow) {
  // A を before the expression within the same sentence silences the row and a に does not. The
  // search back ends at the sentence mark, so the を of the third case no longer counts.
  const struct {
    const char* what;
    std::vector<Clause> before;
    bool reported;
  } cases[] = {
      {"を earlier in the sentence", {{u"ｾﾝｾｲｦ", u"先生を"}}, false},
      {"に earlier in the sentence", {{u"ｾﾝｾｲﾆ", u"先生に"}}, true},
      {"を in the sentence before", {{u"ｾﾝｾｲｦ", u"先生を"}, {u"｡", u"。"}}, true},
  };
  for (const auto& c : cases) {
    std::vector<Clause> clauses = c.before;
    clauses.push_back({u"ｳｶｶﾞｯﾃ", u"伺って"});
    clauses.push_back({u"ｲﾀﾀﾞｸ", u"いただく"});
    Clauses(clauses);
    int k = 0;
    Word(k++, 2, 1, 0, 0x10, kParticleNoun);
    // Just the third case has a second clause before the expression, the full stop.
    if (c.before.size() > 1) Word(k++, 1, 0);
    Word(k++, 1, 2, 1, 0x10, kUkagau);
    Word(k, 3, 1, 1, 0x10, kItadaku);
    // k was not advanced after the last word, so it is the index of いただく.
    EXPECT_EQ(c.reported ? 1 : 0, Kondou(static_cast<short>(k), {{4, 0x00}}).answer) << c.what;
  }
}

TEST_F(KondouTest, KudasaruTakesItsOwnMakerAndTheDoubleHonorificWithTheOtherMode) {
  // 先生が + 伺って + くださる: the plain くださる row.
  Clauses({{u"ｾﾝｾｲｶﾞ", u"先生が"}, {u"ｳｶｶﾞｯﾃ", u"伺って"}, {u"ｸﾀﾞｻﾙ", u"くださる"}});
  Word(0, 2, 2, 0, 0x10, kParticleNoun);
  Word(1, 1, 2, 1, 0x10, kUkagau);
  Word(2, 3, 1, 1, 0x10, kKudasaru);
  const Result plain = Kondou(2, {{5, 0x00}});
  EXPECT_EQ(u"謙譲語と尊敬語の混同", plain.comment);
  EXPECT_EQ(Group(UkagauItadaku(u"くださる")), plain.text);
  EXPECT_EQ(PRF_EXPL_KENJOU_KUDASARU, plain.kind);
  EXPECT_EQ(3, plain.lead);
  // The position is where the humble word begins, not the checked clause: the 6 reading units of
  // ｾﾝｾｲｶﾞ come before 伺って.
  EXPECT_EQ(6, KondouPos(2, {{5, 0x00}})) << "the jump lands on 伺って";

  // くださられる: with the double-honorific check off the candidates keep
  // the clause as written; with it on they take it without られ.
  Clauses({{u"ｾﾝｾｲｶﾞ", u"先生が"}, {u"ｳｶｶﾞｯﾃ", u"伺って"}, {u"ｸﾀﾞｻﾗﾚﾙ", u"くださられる"}});
  Word(0, 2, 2, 0, 0x10, kParticleNoun);
  Word(1, 1, 2, 1, 0x10, kUkagau);
  // The bits of おっしゃる are used because the clause must count as a respectful verb that takes れる;
  // those of くださる above lack both bits, and the double-honorific check would not accept it.
  Hinsi rareru = kOssharu;
  Word(2, 3, 3, 1, 0x10, rareru);
  const List list = {{5, 0x00}, {7, 0x20}};
  EXPECT_EQ(Group(UkagauItadaku(u"くださられる")), Kondou(2, list).text);
  Mode(CKouseiMode::KOUSEI_KEIGO, 1);
  // The same clause and list as before, so the changed tail comes from the mode alone.
  EXPECT_EQ(Group(UkagauItadaku(u"くださる")), Kondou(2, list).text);

  // に before the expression makes くださる right for 伺う.
  Clauses({{u"ｾﾝｾｲﾆ", u"先生に"}, {u"ｳｶｶﾞｯﾃ", u"伺って"}, {u"ｸﾀﾞｻﾙ", u"くださる"}});
  Word(0, 2, 1, 0, 0x10, kParticleNoun);
  Word(1, 1, 2, 1, 0x10, kUkagau);
  Word(2, 3, 1, 1, 0x10, kKudasaru);
  // The opposite of the いただく row, where a に leaves the report in place.
  EXPECT_EQ(0, Kondou(2, {{5, 0x00}}).answer);
}

TEST_F(KondouTest, AHumbleVerbWithoutARowIsOfferedAsItIs) {
  // 参じて + いただく: a humble verb (byte 5 bit 0x20) that no row names.
  Clauses({{u"ｻﾝｼﾞﾃ", u"参じて"}, {u"ｲﾀﾀﾞｸ", u"いただく"}});
  // ｼﾞﾃ is 3 units, of which ｼﾞ is the ending, so the stem is 参 alone.
  Word(0, 1, 3, 2, 0x10, {{5, 0x20}, {15, 0x10}, {19, 0x40}});
  Word(1, 3, 1, 1, 0x10, kItadaku);
  const Result r = Kondou(1, {{4, 0x00}});
  EXPECT_EQ(u"謙譲語と尊敬語の混同", r.comment);
  EXPECT_EQ(u"参いただく", r.text) << "the stem and the rest after the te-form, no choice group";
  EXPECT_EQ(PRF_EXPL_OGO_ITADAKU, r.kind);
}

TEST_F(KondouTest, TheModesAndAMissingRecord) {
  UkagatteItadaku();
  Mode(CKouseiMode::KOUSEI_KENJOUGO_KONDOU, 0);
  EXPECT_EQ(0, Kondou(1, {{4, 0x00}}).answer);
  CBunsetu view(ce_, session_, 1);
  const Parse parsed({{4, 0x00}});
  EXPECT_EQ(0, analysis_->PrfChkKenjougoKondouPos(view, parsed.count, parsed.list));
  Mode(CKouseiMode::KOUSEI_KENJOUGO_KONDOU, 1);
  // Rows 3 and 4 need a replacement record to comment at all.
  tag_PRF_EXPLAININFO explain;
  tag_KEITAISO list[tag_KEITAISO::kListSize] = {{4, 0x00}};
  // The rows are addressed by index, so a row inserted before this one would change which row is
  // tested. The check accepts the clause first, which shows that the empty comment below comes
  // from the null record and not from a refusal.
  ASSERT_EQ(1, PrfKenjougoKondou[3].check(At(view, 1), 1, list));
  EXPECT_EQ(u"", PrfKenjougoKondou[3].comment(*analysis_, view, 1, list, nullptr, explain));
}

}  // namespace
