// The word-class and sentence-end tests that the proof-reading checks
// share, the repeated-particle, modifier-chain, style, double-negation and
// colloquial-expression checks, over clauses of a session's composition.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ce/kousei_mode.h"
#include "ce/naka/analysis.h"
#include "ce/naka/bunsetu.h"
#include "ce/naka/cmnt_manager.h"
#include "ce/naka/keitaiso.h"
#include "ce/naka/prf_records.h"
#include "ce/soto/key_session.h"

namespace {

using quibtest::Data;

// Base fixture for the proof-reading tests. A test first lays out clauses through `Clauses` or
// `Readings`, then patches their word records with `Word`, and at last builds a `CBunsetu` view
// and asks the analysis object. The checks thus run on hand-made word data, and a test decides
// which part-of-speech bits they see.
class PrfWordTest : public quibtest::KeySession {
 protected:
  void SetUp() override {
    // The base set-up has to come first: the lines below read the analysis and comment objects out
    // of `session_` and write through `ce_`. Both pointers are borrowed from the session, so
    // nothing here frees them.
    KeySession::SetUp();
    analysis_ = Data(session_).m_pAnalysis;
    ASSERT_NE(nullptr, analysis_);
    cmnt_ = Data(session_).m_pCmntManager;
    ASSERT_NE(nullptr, cmnt_);
    // Proof-reading is switched on as a whole here; the derived fixtures then set the mode of the
    // single check they test.
    ce_->KouseiMode->SetOrgMode(CKouseiMode::KOUSEI_MODE, 1);
  }
  // The proof-reading comment of clause k (its own units).
  std::u16string Comment(int k) {
    const WCHAR* text = cmnt_->getKouseiCmntStr(static_cast<short>(k));
    const int n = cmnt_->getKouseiCmntStrLen(static_cast<short>(k));
    // The length counts UTF-16 units, not bytes. A null text becomes an empty string, so tests can
    // compare with u"" whether or not a comment exists.
    return text == nullptr ? u"" : std::u16string(reinterpret_cast<const char16_t*>(text), n);
  }
  // The word of clause k: ancillary and ending lengths, word number and
  // part-of-speech bytes (index, value); the stem notation is the clause's
  // whole notation unless `stemUnits` says otherwise.
  HTBL2& Word(int k, int fuzo, DWORD no = 0x10, std::vector<std::pair<int, BYTE>> hinsi = {},
              int encho = 0, int stemUnits = -1) {
    // The record is changed in place, so `Word` belongs after `Clauses`. Part-of-speech bytes not
    // named in `hinsi` keep what they held before, and the returned reference lets a caller set
    // further fields, as the formal-noun test does with `Kakari`.
    HTBL2& w = ce_->WordInfo[k];
    w.FuzoYomiLen = static_cast<BYTE>(fuzo);
    w.EnchoLen = static_cast<BYTE>(encho);
    w.TangoNo = no;
    // The stem length is stored in bytes, two per UTF-16 unit. For 犬は with one ancillary unit, a
    // test passes 2 - 1 = 1 and the field becomes 2. A negative value leaves the field as it is.
    if (stemUnits >= 0) w.WordHyoLen = static_cast<BYTE>(2 * stemUnits);
    for (const auto& [i, v] : hinsi) w.HinsiInfo[i] = v;
    return w;
  }

  // Clauses whose readings may hold ASCII (letters, digits, symbols) as
  // well as half-width katakana.
  void Readings(const std::vector<Clause>& clauses) {
    // The clauses are laid out with ｱ in the place of each ASCII unit, in a copy, and the real
    // codes are written into the reading afterwards. The caller's clauses stay unchanged and still
    // tell which positions to patch.
    std::vector<Clause> kana = clauses;
    for (Clause& c : kana) {
      for (char16_t& u : c.reading) {
        if (u < 0x80) u = u'ｱ';
      }
    }
    Clauses(kana);
    // One position runs through all clauses, because their readings lie end to end in `KanaString`
    // with one code per unit. In ｲｸ followed by 2ｶｲ, the digit belongs to clause 1 but is written
    // at position 2.
    size_t at = 0;
    for (const Clause& c : clauses) {
      for (char16_t u : c.reading) {
        if (u < 0x80) ce_->KanaString[at] = static_cast<unsigned char>(u);
        ++at;
      }
    }
  }

  // Set in `SetUp` from the session's data; both stay null if an assertion there stops the set-up
  // early.
  CAnalysis* analysis_ = nullptr;
  CCmntManager* cmnt_ = nullptr;
};

// The word number and the part-of-speech bytes decide together. Byte 13 carries the class bits for
// dictionary words, while the cases with a high word number leave the bytes alone and turn on the
// number, the ancillary length and the kind of character in the clause.
TEST_F(PrfWordTest, Nouns) {
  const struct {
    const char* what;
    Clause clause;
    int fuzo;
    DWORD no;
    std::vector<std::pair<int, BYTE>> hinsi;
    int encho;
    bool noun;
  } cases[] = {
      {"a noun of the dictionary", {u"ｲﾇﾊ", u"犬は"}, 1, 0x10, {{13, 0x80}}, 0, true},
      {"... unless byte 4 bit 0x80 says otherwise", {u"ｲﾇﾊ", u"犬は"}, 1, 0x10, {{13, 0x80}, {4, 0x80}}, 0, false},
      {"において written as a noun is a particle", {u"ﾆｵｲﾃ", u"において"}, 0, 0x10, {{13, 0x80}}, 0, false},
      {"a word of class 0x40 without ending", {u"ｺﾚ", u"これ"}, 0, 0x10, {{13, 0x40}}, 0, true},
      {"... with an ending it inflects", {u"ｶｸ", u"書く"}, 0, 0x10, {{13, 0x40}}, 1, false},
      {"no noun bit", {u"ｶｸ", u"書く"}, 0, 0x10, {{13, 0x10}}, 0, false},
      {"a source word", {u"ｲﾇ", u"犬"}, 0, 0x04000000, {}, 0, true},
      {"... but 0x84000000", {u"ｲﾇ", u"犬"}, 0, 0x84000000, {}, 0, false},
      {"a closing mark with ancillary words", {u"｣ﾉ", u"」の"}, 1, 0x80000000, {}, 0, true},
      {"letters with ancillary words", {u"ABﾉ", u"ABの"}, 1, 0x80000000, {}, 0, true},
      {"a dash with ancillary words", {u"-ﾉ", u"-の"}, 1, 0x80000000, {}, 0, false},
      {"a closing mark alone", {u"｣", u"」"}, 0, 0x80000000, {}, 0, false},
  };
  for (const auto& c : cases) {
    Readings({c.clause});
    // The ancillary part of these words has as many notation units as reading codes, so the stem
    // is the notation minus `fuzo`: for ABの it is 3 - 1 = 2 units.
    Word(0, c.fuzo, c.no, c.hinsi, c.encho, static_cast<int>(c.clause.notation.size()) - c.fuzo);
    CBunsetu view(ce_, session_, 0);
    EXPECT_EQ(c.noun, analysis_->IsMeishi(view)) << c.what;
  }
}

// ｺﾄ after its modifier is a formal noun: after a word that modifies it
// (byte 14 bit 0x40) in both modes; the strict mode wants a noun with の or
// a dictionary word that depends on it (dependency 8), the lax one refuses
// only a bare noun before it.
TEST_F(PrfWordTest, FormalNouns) {
  const struct {
    const char* what;
    Clause before;
    int beforeFuzo;
    DWORD beforeNo;
    std::vector<std::pair<int, BYTE>> beforeHinsi;
    // The dependency value is stored in the preceding word's `Kakari`, not in the word under test.
    // The two verb cases 8 and 2 differ in nothing else, and only the strict answer changes
    // between them.
    BYTE kakari;
    bool strict, lax;
  } cases[] = {
      {"after a modifier", {u"ﾀﾉｼｲ", u"楽しい"}, 0, 0x10, {{13, 0x10}, {14, 0x40}}, 0, true, true},
      {"after a noun with の", {u"ｲﾇﾉ", u"犬の"}, 1, 0x10, {{13, 0x80}}, 0, true, true},
      {"after a bare noun", {u"ｲﾇ", u"犬"}, 0, 0x10, {{13, 0x80}}, 0, false, false},
      {"after a verb that depends on it", {u"ｶｸ", u"書く"}, 0, 0x10, {{13, 0x10}}, 8, true, true},
      {"after a verb of other dependency", {u"ｶｸ", u"書く"}, 0, 0x10, {{13, 0x10}}, 2, false, true},
      {"after a word past the dictionary's numbers", {u"ｶｸ", u"書く"}, 0, 0x20000, {{13, 0x10}}, 8,
       false, true},
  };
  for (const auto& c : cases) {
    Clauses({c.before, {u"ｺﾄｶﾞ", u"ことが"}});
    Word(0, c.beforeFuzo, c.beforeNo, c.beforeHinsi, 0, static_cast<int>(c.before.notation.size()) - c.beforeFuzo)
        .Kakari = c.kakari;
    // The stem length is given outright because が is two reading codes (ｶﾞ) but one notation unit.
    // `fuzo` is therefore 2 while the stem こと is also 2 of the 3 notation units.
    Word(1, 2, 0x10, {{13, 0x80}}, 0, 2);
    CBunsetu view(ce_, session_, 1);
    EXPECT_EQ(c.strict, analysis_->IsKeishikiMeishi(view, 1)) << c.what;
    EXPECT_EQ(c.lax, analysis_->IsKeishikiMeishi(view, 0)) << c.what;
  }
  // Never the first clause, a clause without ancillary part, another
  // notation of the reading, or a word below class 0x40.
  const struct {
    const char* what;
    std::vector<Clause> clauses;
    short at;
    int fuzo;
    BYTE cls;
  } never[] = {
      {"the first clause", {{u"ｺﾄｶﾞ", u"ことが"}}, 0, 2, 0x80},
      {"no ancillary part", {{u"ﾀﾉｼｲ", u"楽しい"}, {u"ｺﾄ", u"こと"}}, 1, 0, 0x80},
      {"琴 is no formal noun", {{u"ﾀﾉｼｲ", u"楽しい"}, {u"ｺﾄｶﾞ", u"琴が"}}, 1, 2, 0x80},
      {"a class below 0x40", {{u"ﾀﾉｼｲ", u"楽しい"}, {u"ｺﾄｶﾞ", u"ことが"}}, 1, 2, 0x20},
  };
  for (const auto& c : never) {
    Clauses(c.clauses);
    // The clause before gets byte 14 bit 0x40, which the table above shows to be enough in both
    // modes. A refusal must then come from the property the case names, not from an unsuitable
    // modifier.
    if (c.clauses.size() > 1) Word(0, 0, 0x10, {{14, 0x40}});
    Word(c.at, c.fuzo, 0x10, {{13, c.cls}}, 0, static_cast<int>(c.clauses[c.at].notation.size()) - c.fuzo);
    CBunsetu view(ce_, session_, c.at);
    EXPECT_FALSE(analysis_->IsKeishikiMeishi(view, 0)) << c.what;
    EXPECT_FALSE(analysis_->IsKeishikiMeishi(view, 1)) << c.what;
  }
}

// The tested clause is always clause 0. What follows it matters as well as its own last character:
// 行く is an end before a full stop, but not before kana, a digit or an opening bracket.
TEST_F(PrfWordTest, SentenceEnds) {
  const struct {
    const char* what;
    std::vector<Clause> clauses;
    bool end;
  } cases[] = {
      {"a full stop begins the next clause", {{u"ｲｸ", u"行く"}, {u"｡", u"。"}}, true},
      {"an opening bracket begins it", {{u"ｲｸ", u"行く"}, {u"｢ｲﾇ", u"「犬"}}, false},
      {"kana begin it", {{u"ｲｸ", u"行く"}, {u"ｲﾇ", u"犬"}}, false},
      {"the clause ends in a full stop", {{u"ｲｸ｡", u"行く。"}, {u"ｲﾇ", u"犬"}}, true},
      {"the last clause ends in kana", {{u"ｲｸ", u"行く"}}, false},
      {"the last clause ends in a symbol", {{u"ｲｸ!", u"行く!"}}, true},
      {"a digit goes on", {{u"ｲｸ", u"行く"}, {u"2ｶｲ", u"2回"}}, false},
  };
  for (const auto& c : cases) {
    // `Readings` is needed here rather than `Clauses`, since two of the cases hold an ASCII
    // exclamation mark or digit in the reading.
    Readings(c.clauses);
    CBunsetu view(ce_, session_, 0);
    EXPECT_EQ(c.end, analysis_->PrfIsBunmatu(view)) << c.what;
  }
}

TEST_F(PrfWordTest, ConjunctiveParticles) {
  const struct {
    const char* what;
    std::u16string reading;
    // A record holds the reading position where its morpheme ends and a class byte; the morpheme
    // starts where the record before it ended. For ｱﾙﾉﾆ, {2, 0x10} covers codes 0 and 1 and {4,
    // 0x01} covers ﾉﾆ. A voiced mark is a code of its own, so ﾉﾃﾞ after ｱﾙ ends at 5.
    std::vector<tag_KEITAISO> list;
    short i;
    // The two queries overlap but neither contains the other. まで and a のに with more behind it
    // count for the custom one alone, while class 0x11 and ずに count for the plain one alone.
    bool particle, custom;
  } cases[] = {
      {"a final のに after an attributive form", u"ｱﾙﾉﾆ", {{2, 0x10}, {4, 0x01}}, 1, true, true},
      {"a final ので after a conclusive form", u"ｱﾙﾉﾃﾞ", {{2, 0x20}, {5, 0x01}}, 1, true, true},
      {"のに with more behind it", u"ｱﾙﾉﾆﾓ", {{2, 0x10}, {4, 0x01}, {5, 0x01}}, 1, false, true},
      {"class 0x11", u"ｶｲﾃ", {{2, 0x40}, {3, 0x11}}, 1, true, false},
      {"から after a conclusive form", u"ｲｸｶﾗ", {{2, 0x20}, {4, 0x01}}, 1, true, true},
      {"から after a particle", u"ｲﾇﾆｶﾗ", {{2, 0x00}, {3, 0x01}, {5, 0x01}}, 2, false, true},
      {"から after a plain noun", u"ｲﾇｶﾗ", {{2, 0x00}, {4, 0x01}}, 1, false, true},
      {"ながら", u"ｲｷﾅｶﾞﾗ", {{2, 0x40}, {6, 0x01}}, 1, true, true},
      {"ちゃ after a continuative form", u"ｲｯﾁｬ", {{2, 0x40}, {4, 0x01}}, 1, true, true},
      {"ずに", u"ｲｶｽﾞﾆ", {{2, 0x00}, {4, 0x40}, {5, 0x21}}, 2, true, false},
      {"a last record of class 0x05 after class 0x20", u"ｲｹﾊﾞ", {{2, 0x20}, {4, 0x05}}, 1, true, false},
      {"... not the last one", u"ｲｹﾊﾞﾓ", {{2, 0x20}, {4, 0x05}, {5, 0x01}}, 1, false, false},
      {"しか is an adverbial particle", u"ｲﾇｼｶ", {{2, 0x00}, {4, 0x01}}, 1, false, false},
      {"まで is none", u"ｲﾇﾏﾃﾞ", {{2, 0x00}, {5, 0x01}}, 1, false, true},
      {"the independent word", u"ｲﾇ", {{2, 0x00}}, 0, false, false},
  };
  for (const auto& c : cases) {
    // The notation is the same in all cases, so only the reading, the records and the index can
    // tell them apart.
    Clauses({{c.reading, u"x"}});
    std::vector<tag_KEITAISO> list = c.list;
    // The queries take no record count, so the array is filled up to its full size with zero
    // records. Reading past the real ones then finds defined values, which matters for rules that
    // depend on a record being the last.
    list.resize(tag_KEITAISO::kListSize, tag_KEITAISO{0, 0});
    CBunsetu view(ce_, session_, 0);
    EXPECT_EQ(c.particle, analysis_->IsSetuzokuJosi(view, c.i, list.data())) << c.what;
    EXPECT_EQ(c.custom, analysis_->IsSetuzokuJosiCustom(view, c.i, list.data())) << c.what;
  }
}

// The repeated-particle check as the pass runs it: from the last clause to
// the first, its state carried along. Each clause is a noun with an
// ancillary part of the given number of reading codes.
class PrfJyoshiTest : public PrfWordTest {
 protected:
  // The second value of each pair is the ancillary length in reading codes, not in written
  // characters: の counts 1, but で counts 2 because ﾃﾞ is two codes. The word records are written
  // after the clauses they belong to.
  void Nouns(const std::vector<std::pair<Clause, int>>& clauses) {
    std::vector<Clause> plain;
    for (const auto& c : clauses) plain.push_back(c.first);
    Clauses(plain);
    for (size_t k = 0; k < clauses.size(); ++k) {
      Word(static_cast<int>(k), clauses[k].second, 0x10, {{13, 0x80}});
    }
  }
  // Runs the check over every clause with the particle-type bits
  // `particles`; the comments of all clauses.
  std::vector<std::u16string> Walk(int particles) {
    // The argument is a bit mask of the particles to look at. Bit 0x02 stands for で in the tests
    // below: 0x02 alone finds a repeated で, and 0x0D, with just that bit missing from 0x0F, does
    // not.
    ce_->KouseiMode->SetOrgMode(CKouseiMode::KOUSEI_JOSI, particles);
    cmnt_->initCmnt(0);
    CBunsetu view(ce_, session_);
    const short n = view.GetTotal();
    // One state object has to serve the whole walk, as a run of particles is spread over several
    // calls. It is local, so a run found in one walk cannot leak into the next one.
    tag_PRF_STATE state;
    // The counter is signed on purpose: the loop ends when it drops to -1.
    for (short k = static_cast<short>(n - 1); k >= 0; --k) {
      view.SetCurrentPos(k);
      analysis_->PrfChkJyoshiRenzoku(view, 0, nullptr, state);
    }
    // Comments are collected after the walk, not during it. A run is complete only once its
    // earliest clause is reached, yet its comment stands on a later clause that was visited
    // before.
    std::vector<std::u16string> out;
    for (short k = 0; k < n; ++k) out.push_back(Comment(k));
    return out;
  }
};

// The limit depends on the particle: two の in a row are accepted and the third is too many, while
// the second で already is. The comment goes to the last clause of the run, not to the word that
// follows it.
TEST_F(PrfJyoshiTest, ARunPastItsLimitIsCommentedOnItsLatestClause) {
  using V = std::vector<std::u16string>;
  Nouns({{{u"ﾄｳｷｮｳﾉ", u"東京の"}, 1}, {{u"ｶｲｼｬﾉ", u"会社の"}, 1}, {{u"ﾌﾞﾁｮｳﾉ", u"部長の"}, 1}, {{u"ﾑｽｺ", u"息子"}, 0}});
  EXPECT_EQ((V{u"", u"", u"「の」の連続", u""}), Walk(0x0F)) << "three の: the later one";
  Nouns({{{u"ｶｲｼｬﾉ", u"会社の"}, 1}, {{u"ﾌﾞﾁｮｳﾉ", u"部長の"}, 1}, {{u"ﾑｽｺ", u"息子"}, 0}});
  EXPECT_EQ((V{u"", u"", u""}), Walk(0x0F)) << "two の are within the limit";
  Nouns({{{u"ｲｴﾃﾞ", u"家で"}, 2}, {{u"ﾍﾔﾃﾞ", u"部屋で"}, 2}, {{u"ﾈﾙ", u"寝る"}, 0}});
  EXPECT_EQ((V{u"", u"「で」の連続", u""}), Walk(0x02)) << "two で with the particle's bit";
  Nouns({{{u"ｲｴﾃﾞ", u"家で"}, 2}, {{u"ﾍﾔﾃﾞ", u"部屋で"}, 2}, {{u"ﾈﾙ", u"寝る"}, 0}});
  EXPECT_EQ((V{u"", u"", u""}), Walk(0x0D)) << "... and without it";
  // A noun with ようで is no で of place; a bare noun inside the run keeps it.
  Nouns({{{u"ｲｴﾉﾖｳﾃﾞ", u"家のようで"}, 5}, {{u"ﾍﾔﾃﾞ", u"部屋で"}, 2}, {{u"ﾈﾙ", u"寝る"}, 0}});
  // The ancillary part ﾉﾖｳﾃﾞ is five codes and still ends in ﾃﾞ. Matching the ending alone would
  // count two で here, so the ﾖｳ before it has to be looked at too.
  EXPECT_EQ((V{u"", u"", u""}), Walk(0x0F)) << "ようで";
  Nouns({{{u"ｲｴﾃﾞ", u"家で"}, 2}, {{u"ｶﾞｯｺｳ", u"学校"}, 0}, {{u"ﾍﾔﾃﾞ", u"部屋で"}, 2}, {{u"ﾈﾙ", u"寝る"}, 0}});
  // 学校 has no ancillary part, so it neither adds to the count nor ends the run; the two で around
  // it still make a pair.
  EXPECT_EQ((V{u"", u"", u"「で」の連続", u""}), Walk(0x0F)) << "a bare noun between";
}

TEST_F(PrfJyoshiTest, TheParticleAClauseEndsIn) {
  const struct {
    const char* what;
    Clause clause;
    int fuzo;
    // `first` is the particle's index: 0 for の, 2 for が, 3 for を and -1 for none. `ga` is the
    // count `Chk1Jyoshi` gives when asked for index 2. An ancillary part that is just が counts
    // once even though it is both its start and its end.
    short ga, first;
  } cases[] = {
      {"が alone", {u"ｲﾇｶﾞ", u"犬が"}, 2, 1, 2},
      {"が at both ends counts twice", {u"ｲﾇｶﾞﾉｶﾞ", u"犬がのが"}, 5, 2, 2},
      {"の", {u"ｲﾇﾉ", u"犬の"}, 1, 0, 0},
      {"だの is no の of a noun", {u"ｲﾇﾀﾞﾉ", u"犬だの"}, 3, 0, -1},
      {"を", {u"ｲﾇｦ", u"犬を"}, 1, 0, 3},
      {"no ancillary part", {u"ｲﾇ", u"犬"}, 0, 0, -1},
  };
  for (const auto& c : cases) {
    Nouns({{c.clause, c.fuzo}});
    CBunsetu view(ce_, session_, 0);
    EXPECT_EQ(c.ga, analysis_->Chk1Jyoshi(view, 2)) << c.what;
    EXPECT_EQ(c.first, analysis_->PrfIsJyoshi(view, 0, nullptr)) << c.what;
  }
}

// The modifier-chain check as the pass runs it, from the last clause to
// the first; each clause comes with its word and its morpheme list.
class PrfSyusyokuTest : public PrfWordTest {
 protected:
  // All that is needed to lay out one clause and to call a check on it. `list` holds the real
  // records without padding, because its size is later passed on as the record count.
  struct Part {
    Clause clause;
    int fuzo;
    std::vector<std::pair<int, BYTE>> hinsi;
    std::vector<tag_KEITAISO> list;
    int stemUnits = -1;  // the stem notation's units (-1: the whole notation)
  };
  // Runs `check` over the clauses from the last to the first, as the
  // proof-reading pass does, and gives each clause's comment.
  using Check = std::function<void(CBunsetu&, short, tag_KEITAISO*, tag_PRF_STATE&)>;
  // All clauses and words are in place before the first check runs, so a check may look at the
  // neighbours of its clause in either direction.
  std::vector<std::u16string> WalkWith(const std::vector<Part>& parts, const Check& check) {
    std::vector<Clause> clauses;
    for (const Part& p : parts) clauses.push_back(p.clause);
    Clauses(clauses);
    for (size_t k = 0; k < parts.size(); ++k)
      Word(static_cast<int>(k), parts[k].fuzo, 0x10, parts[k].hinsi, 0, parts[k].stemUnits);
    cmnt_->initCmnt(0);
    CBunsetu view(ce_, session_);
    tag_PRF_STATE state;
    for (short k = static_cast<short>(parts.size() - 1); k >= 0; --k) {
      // A copy for each call: the check gets a pointer it could write through, and the parts are
      // constants shared by several walks of a test.
      std::vector<tag_KEITAISO> list = parts[k].list;
      // The count has to be taken before the padding. After the resize it would be `kListSize`,
      // and the check would take the zero records for morphemes.
      const short count = static_cast<short>(list.size());
      list.resize(tag_KEITAISO::kListSize, tag_KEITAISO{0, 0});
      view.SetCurrentPos(k);
      check(view, count, list.data(), state);
    }
    std::vector<std::u16string> out;
    for (size_t k = 0; k < parts.size(); ++k) out.push_back(Comment(static_cast<int>(k)));
    return out;
  }
  std::vector<std::u16string> Walk(const std::vector<Part>& parts) {
    return WalkWith(parts, [&](CBunsetu& view, short count, tag_KEITAISO* list, tag_PRF_STATE& state) {
      analysis_->PrfChkSyusyoku(view, count, list, state);
    });
  }
  // 赤い and 古い (attributive forms), 大きな (a word that modifies by itself),
  // 犬の (a noun with の), 小屋 (a bare noun).
  const Part akai{{u"ｱｶｲ", u"赤い"}, 0, {}, {{3, 0x10}}};
  const Part furui{{u"ﾌﾙｲ", u"古い"}, 0, {}, {{3, 0x10}}};
  // The record's class is 0x00, so what makes 大きな a modifier is byte 14 bit 0x40 of the word. In
  // 赤い and 古い it is the other way round: the word has no bits set and the record carries 0x10.
  const Part ookina{{u"ｵｵｷﾅ", u"大きな"}, 0, {{14, 0x40}}, {{4, 0x00}}};
  const Part inuno{{u"ｲﾇﾉ", u"犬の"}, 1, {{13, 0x80}}, {{2, 0x00}, {3, 0x01}}};
  const Part koya{{u"ｺﾔ", u"小屋"}, 0, {{13, 0x80}}, {{2, 0x00}}};
};

TEST_F(PrfSyusyokuTest, AChainWithANounAndNoIsCommentedWhereItEnds) {
  using V = std::vector<std::u16string>;
  // The chain is 赤い, 大きな, 犬の: three modifying clauses, one of them a noun with の. Its comment
  // stands on the last modifier, index 2, and not on 小屋, the noun it leads to.
  EXPECT_EQ((V{u"", u"", u"修飾語の連続", u""}), Walk({akai, ookina, inuno, koya}));
  EXPECT_EQ((V{u"", u"", u"", u""}), Walk({akai, ookina, furui, koya}))
      << "three modifiers without a noun with の";
  EXPECT_EQ((V{u"", u"", u""}), Walk({ookina, inuno, koya})) << "two clauses are no chain";
  // Word data and records equal those of `inuno`; just the full stop is added. The missing comment
  // therefore comes from the sentence end and not from a different word.
  const Part ending{{u"ｲﾇﾉ｡", u"犬の。"}, 1, {{13, 0x80}}, {{2, 0x00}, {3, 0x01}}};
  EXPECT_EQ((V{u"", u"", u"", u""}), Walk({akai, ookina, ending, koya}))
      << "a chain ending a sentence is none";
}

// この and ない carry the same byte 14 bit as 大きな and are still refused, so the bit alone does not
// decide. A noun with の is refused as well, although it is part of a chain; the chain check has to
// recognise it apart from this query.
TEST_F(PrfSyusyokuTest, WhatModifies) {
  const struct {
    const char* what;
    Part part;
    bool rentai;
  } cases[] = {
      {"an attributive form", akai, true},
      {"a word that modifies by itself", ookina, true},
      {"この", {{u"ｺﾉ", u"この"}, 0, {{14, 0x40}}, {{2, 0x00}}}, false},
      {"ない", {{u"ﾅｲ", u"ない"}, 0, {{14, 0x40}}, {{2, 0x00}}}, false},
      {"a noun with の", inuno, false},
      {"a verb with ない after a continuative form", {{u"ｺﾅｲ", u"来ない"}, 2, {}, {{1, 0x40}, {3, 0x10}}}, false},
      {"... after a form of class 0x80", {{u"ｺﾅｲ", u"来ない"}, 2, {}, {{1, 0x80}, {3, 0x10}}}, true},
  };
  for (const auto& c : cases) {
    Clauses({c.part.clause});
    Word(0, c.part.fuzo, 0x10, c.part.hinsi);
    std::vector<tag_KEITAISO> list = c.part.list;
    // Taken before the padding, as in `WalkWith`, so that the query sees just the real records.
    const auto count = static_cast<unsigned short>(list.size());
    list.resize(tag_KEITAISO::kListSize, tag_KEITAISO{0, 0});
    CBunsetu view(ce_, session_, 0);
    EXPECT_EQ(c.rentai, analysis_->IsRentai(view, count, list.data())) << c.what;
  }
  // と言う (the stem ｲ, its ending in the ancillary part) modifies only
  // where a chain starts.
  Clauses({{u"ﾄｲｳ", u"という"}});
  Word(0, 1, 0x10);
  // The elements after the two given ones are value-initialised, which has the same effect as the
  // zero padding of the other lists.
  tag_KEITAISO list[tag_KEITAISO::kListSize] = {{2, 0x00}, {3, 0x10}};
  CBunsetu view(ce_, session_, 0);
  EXPECT_TRUE(analysis_->IsJyoshiTukiWord(view));
  EXPECT_TRUE(analysis_->IsRentaiStartOnly(view, 2, list));
}

// The style check as the pass runs it, from the last clause to the first,
// in a style mode; each clause with its word and its morpheme list.
class PrfBuntaiTest : public PrfSyusyokuTest {
 protected:
  // Hides the `Walk` of the base fixture and runs the style check in its place. Mode 1 looks for a
  // change of style, mode 2 comments polite ends and mode 3 plain ones.
  std::vector<std::u16string> Walk(int mode, const std::vector<Part>& parts) {
    ce_->KouseiMode->SetOrgMode(CKouseiMode::KOUSEI_BUNTAI, mode);
    positions_.clear();
    return WalkWith(parts, [&](CBunsetu& view, short count, tag_KEITAISO* list, tag_PRF_STATE& state) {
      analysis_->PrfChkBuntai(view, count, list, state);
      // Read right after each call, before the next clause can change it. As the walk runs
      // backwards, inserting at the front makes `positions_[k]` belong to clause k.
      positions_.insert(positions_.begin(), analysis_->m_nBuntaiPos);
    });
  }
  std::vector<short> positions_;  // the style position each call left
  // 本です。 (polite), 犬だ。 (plain), いきません (polite, ません).
  const Part desu{{u"ﾎﾝﾃﾞｽ｡", u"本です。"}, 4, {{13, 0x80}}, {{2, 0x00}, {5, 0x20}}};
  // ﾀﾞ covers codes 2 and 3, so its record ends at 4, the position the change-of-style test
  // expects.
  const Part da{{u"ｲﾇﾀﾞ｡", u"犬だ。"}, 3, {{13, 0x80}}, {{2, 0x00}, {4, 0x20}}};
  const Part masen{{u"ｲｷﾏｾﾝ｡", u"行きません。"}, 4, {}, {{2, 0x40}, {4, 0x40}, {5, 0x20}}};
};

TEST_F(PrfBuntaiTest, AChangeOfStyleIsCommentedOnThePlainEnd) {
  using V = std::vector<std::u16string>;
  EXPECT_EQ((V{u"", u"文体が変化"}), Walk(1, {desu, da})) << "polite, then plain";
  // This has to be read before the next walk. The value is the end of the だ record in ｲﾇﾀﾞ｡: two
  // codes for 犬 and two for ﾀﾞ give 4.
  EXPECT_EQ(4, analysis_->m_nBuntaiPosSaved) << "the plain end's position: after だ";
  // The order matters: a polite end after a plain one draws no comment, so the check is not
  // symmetric.
  EXPECT_EQ((V{u"", u""}), Walk(1, {da, desu})) << "plain, then polite";
  EXPECT_EQ((V{u"", u""}), Walk(1, {desu, desu}));
}

TEST_F(PrfBuntaiTest, TheWantedStyleCommentsTheOther) {
  using V = std::vector<std::u16string>;
  // The text names the style of the clause it stands on: in mode 2 the polite 行きません is marked
  // ですます調 and the plain 犬だ is left alone. Mode 3 turns this round for the same two clauses.
  EXPECT_EQ((V{u"ですます調", u""}), Walk(2, {masen, da})) << "mode 2: polite ends";
  // ｲｷ ends at 2, ﾏｾ at 4 and ﾝ at 5, so the position is the end of the last record and still lies
  // before the full stop.
  EXPECT_EQ(5, positions_[0]) << "ません: the position follows the ん";
  EXPECT_EQ((V{u"", u"である調"}), Walk(3, {masen, da})) << "mode 3: plain ends";
  const Part nano{{u"ｲﾇﾅﾉ｡", u"犬なの。"}, 3, {{13, 0x80}}, {{2, 0x00}, {4, 0x01}}};
  const Part ka{{u"ｲﾇｶ｡", u"犬か。"}, 2, {{13, 0x80}}, {{2, 0x00}, {3, 0x01}}};
  EXPECT_EQ((V{u"である調", u"である調"}), Walk(3, {nano, ka})) << "a noun with なの, with か";
  // The position need not be the end of a record. ﾅﾉ is a single record from 2 to 4, and 3 lies
  // inside it, between ﾅ and ﾉ.
  EXPECT_EQ(3, positions_[0]) << "なの: before the の";
  // Not at a sentence end: nothing is plain.
  const Part daMid{{u"ｲﾇﾀﾞ", u"犬だ"}, 2, {{13, 0x80}}, {{2, 0x00}, {4, 0x20}}};
  // Neither clause is a sentence end: kana follow the first, and the second is the last clause but
  // ends in kana without a mark. だ in the middle of a sentence is thus not held against the style.
  const Part kara{{u"ｶﾗ", u"から"}, 0, {}, {{2, 0x01}}};
  EXPECT_EQ((V{u"", u""}), Walk(3, {daMid, kara}));
}

// Bit 0x04 is set in both 行け (0x04) and 行けば (0x0C), so the bit is not enough for an imperative.
TEST_F(PrfBuntaiTest, Imperatives) {
  const struct {
    const char* what;
    Part part;
    short i;
    bool imperative;
  } cases[] = {
      {"行け", {{u"ｲｹ｡", u"行け。"}, 1, {}, {{2, 0x04}}}, 0, true},
      {"行けば is a condition", {{u"ｲｹﾊﾞ", u"行けば"}, 3, {}, {{2, 0x0C}, {4, 0x01}}}, 0, false},
      {"a plain form", {{u"ｲｸ｡", u"行く。"}, 1, {}, {{2, 0x20}}}, 0, false},
  };
  for (const auto& c : cases) {
    Clauses({c.part.clause});
    Word(0, c.part.fuzo, 0x10, c.part.hinsi);
    std::vector<tag_KEITAISO> list = c.part.list;
    list.resize(tag_KEITAISO::kListSize, tag_KEITAISO{0, 0});
    CBunsetu view(ce_, session_, 0);
    EXPECT_EQ(c.imperative, analysis_->IsMeirei(view, c.i, list.data())) << c.what;
  }
}

// The double-negation check as the pass runs it, from the last clause to
// the first. Records: a verb stem (0x40), ない (0x20), particles (0x01),
// a sentence-final particle (0x03).
class PrfHiteiTest : public PrfBuntaiTest {
 protected:
  // No mode is set here, unlike in the style fixture. The parts of the base fixtures stay usable,
  // and the tests mix 赤い and 小屋 in between the negations.
  std::vector<std::u16string> Walk(const std::vector<Part>& parts) {
    return WalkWith(parts, [&](CBunsetu& view, short count, tag_KEITAISO* list, tag_PRF_STATE& state) {
      analysis_->PrfChkHitei(view, count, list, state);
    });
  }
  const Part ikanai{{u"ｲｶﾅｲ", u"行かない"}, 3, {}, {{2, 0x40}, {4, 0x20}}};
  const Part shiranai{{u"ｼﾗﾅｲ", u"知らない"}, 3, {}, {{2, 0x40}, {4, 0x20}}};
  const Part shinai{{u"ｼﾅｲ", u"しない"}, 2, {}, {{1, 0x40}, {3, 0x20}}};
  // 訳ではない: a formal noun after a verb, then ではない.
  const Part wakedehanai{{u"ﾜｹﾃﾞﾊﾅｲ", u"訳ではない"}, 5, {{13, 0x80}}, {{2, 0x00}, {4, 0x01}, {5, 0x01}, {7, 0x20}}};
  // A clause of its own that ends the sentence, used to close the one-clause examples.
  const Part stop{{u"｡", u"。"}, 0, {}, {{1, 0x00}}};
};

TEST_F(PrfHiteiTest, TwoNegationsOfASentenceAreCommentedOnTheLaterOne) {
  using V = std::vector<std::u16string>;
  // The walk meets the later negation first, so the check must remember it in the state until an
  // earlier clause brings the second one. The comment still goes to the later clause, which has
  // been passed by then.
  EXPECT_EQ((V{u"", u"否定の連続"}), Walk({shinai, wakedehanai})) << "しない訳ではない";
  EXPECT_EQ((V{u"", u"否定の連続"}), Walk({ikanai, shiranai}));
  EXPECT_EQ((V{u"", u"", u"否定の連続"}), Walk({ikanai, akai, shiranai}))
      << "an adjective between keeps the chain";
  EXPECT_EQ((V{u"", u"", u""}), Walk({ikanai, koya, shiranai})) << "a noun between breaks it";
  EXPECT_EQ((V{u"", u""}), Walk({ikanai, akai})) << "one negation";
  const Part ikanaiyo{{u"ｲｶﾅｲﾖ", u"行かないよ"}, 4, {}, {{2, 0x40}, {4, 0x20}, {5, 0x03}}};
  // ﾖ is a separate record (4 to 5, class 0x03) behind ない. The sentence is finished there, so the
  // negation in the next clause belongs to another one.
  EXPECT_EQ((V{u"", u""}), Walk({ikanaiyo, shiranai})) << "a sentence-final particle ends the chain";
  const Part ikanaika{{u"ｲｶﾅｲｶ", u"行かないか"}, 4, {}, {{2, 0x40}, {4, 0x20}, {5, 0x03}}};
  // 行かないか has the same record classes and positions as 行かないよ above; just the last letter differs.
  // As the later clause it is met first, and it must not be kept waiting for an earlier negation.
  EXPECT_EQ((V{u"", u""}), Walk({shiranai, ikanaika})) << "an invitation waits for no other negation";
  // Within one clause: the words between decide.
  const Part wakeda{{u"ｲｶﾅｲﾜｹﾃﾞﾊﾅｲ", u"行かない訳ではない"}, 10, {},
                    {{2, 0x40}, {4, 0x20}, {6, 0x00}, {9, 0x01}, {11, 0x20}}};
  EXPECT_EQ((V{u"否定の連続", u""}), Walk({wakeda, stop})) << "わけでは does not break the chain";
  const Part wakega{{u"ｲｶﾅｲﾜｹｶﾞﾅｲ", u"行かない訳がない"}, 9, {},
                    {{2, 0x40}, {4, 0x20}, {6, 0x00}, {8, 0x01}, {10, 0x20}}};
  // The classes of the five records are the same as in the example before, 0x40, 0x20, 0x00, 0x01,
  // 0x20. What separates わけでは from わけが is therefore the reading of the particle record, not its
  // class.
  EXPECT_EQ((V{u"", u""}), Walk({wakega, stop})) << "わけが does";
}

TEST_F(PrfHiteiTest, ObligationsAreNoDoubleNegation) {
  using V = std::vector<std::u16string>;
  const Part nebanaranai{{u"ｲｶﾈﾊﾞﾅﾗﾅｲ", u"行かねばならない"}, 8, {}, {{2, 0x40}, {5, 0x80}, {7, 0x40}, {9, 0x20}}};
  // Two negative forms stand in this one clause: ﾈﾊﾞ, codes 2 to 4 with class 0x80, and ﾅｲ, codes
  // 7 and 8 with class 0x20. Together they express an obligation, so they do not count as a pair.
  EXPECT_EQ((V{u"", u""}), Walk({nebanaranai, stop})) << "ねばならない in one clause";
  const Part nakya{{u"ｲｶﾅｷｬ", u"行かなきゃ"}, 4, {}, {{2, 0x40}, {5, 0x80}}};
  const Part naranai{{u"ﾅﾗﾅｲ", u"ならない"}, 3, {}, {{2, 0x40}, {4, 0x20}}, 1};
  EXPECT_EQ((V{u"", u""}), Walk({nakya, naranai})) << "なきゃ ならない";
  const Part komaranai{{u"ｺﾏﾗﾅｲ", u"困らない"}, 3, {}, {{3, 0x40}, {5, 0x20}}};
  // The first clause is the same なきゃ as before. The exemption hangs on the verb that follows: ならない
  // completes an obligation, while 困らない is a negation in its own right and makes a pair.
  EXPECT_EQ((V{u"", u"否定の連続"}), Walk({nakya, komaranai})) << "なきゃ 困らない";
}

// Which records are a negation: auxiliaries, a negative adjective, and
// the apologies that look like one.
TEST_F(PrfHiteiTest, WhatNegates) {
  const struct {
    const char* what;
    Part part;
    short i;
    // Tells the query whether another negation is already waiting. 問題ない counts only with 1, あり得ない
    // counts even with 0, and 少ない does not count even with 1, although all three words carry byte
    // 15 bit 0x02.
    int pending;
    bool hitei;
  } cases[] = {
      {"ない after a verb", ikanai, 1, 0, true},
      {"ん of a conclusive form", {{u"ｲｶﾝ", u"行かん"}, 2, {}, {{2, 0x40}, {3, 0x20}}}, 1, 0, true},
      {"ん of another class", {{u"ｲｶﾝ", u"行かん"}, 2, {}, {{2, 0x40}, {3, 0x04}}}, 1, 0, false},
      {"すまなかった", {{u"ｽﾏﾅｶｯﾀ", u"すまなかった"}, 4, {}, {{2, 0x40}, {5, 0x40}, {6, 0x20}}}, 1, 0, false},
      {"申し訳ない", {{u"ﾓｳｼﾜｹﾅｲ", u"申し訳ない"}, 2, {{13, 0x80}}, {{5, 0x00}, {7, 0x20}}}, 1, 0, false},
      {"ない by itself", {{u"ﾅｲ", u"ない"}, 1, {{15, 0x02}}, {{2, 0x20}}, 1}, 0, 0, true},
      {"なくなった is a change",
       {{u"ﾅｸﾅｯﾀ", u"なくなった"}, 4, {{15, 0x02}}, {{2, 0x40}, {4, 0x40}, {5, 0x20}}, 1}, 0, 0, false},
      {"問題ない while a negation waits", {{u"ﾓﾝﾀﾞｲﾅｲ", u"問題ない"}, 1, {{15, 0x02}}, {{7, 0x20}}, 3}, 0, 1, true},
      {"... and alone", {{u"ﾓﾝﾀﾞｲﾅｲ", u"問題ない"}, 1, {{15, 0x02}}, {{7, 0x20}}, 3}, 0, 0, false},
      {"あり得ない", {{u"ｱﾘｴﾅｲ", u"あり得ない"}, 1, {{15, 0x02}}, {{5, 0x20}}, 4}, 0, 0, true},
      {"an adjective of no table", {{u"ｽｸﾅｲ", u"少ない"}, 1, {{15, 0x02}}, {{4, 0x20}}, 2}, 0, 1, false},
  };
  for (const auto& c : cases) {
    Clauses({c.part.clause});
    // The stem length matters in the adjective cases, where ない is part of the word itself: 問題ない
    // has a stem of 3 units and one ancillary unit, い.
    Word(0, c.part.fuzo, 0x10, c.part.hinsi, 0, c.part.stemUnits);
    std::vector<tag_KEITAISO> list = c.part.list;
    list.resize(tag_KEITAISO::kListSize, tag_KEITAISO{0, 0});
    CBunsetu view(ce_, session_, 0);
    EXPECT_EQ(c.hitei, analysis_->IsHitei(view, c.i, list.data(), c.pending)) << c.what;
  }
}

// The colloquial-expression check and its corrections. A correction
// starts, as the pass's does, from the clause's reading as the working
// reading of the record.
class PrfBrokenTest : public PrfSyusyokuTest {
 protected:
  void SetUp() override {
    PrfSyusyokuTest::SetUp();
    // Set after the base set-up, which creates the engine state and switches proof-reading on.
    ce_->KouseiMode->SetOrgMode(CKouseiMode::KOUSEI_BROKEN, 1);
  }
  void TearDown() override {
    // Two of the tests change the expression style of the engine, and one leaves it set. It is put
    // back while `ce_` is still valid, before the base fixture tears the session down.
    ce_->ExpressionStyle = 0;
    PrfSyusyokuTest::TearDown();
  }
  // The clauses, clause 0's morpheme list and a record ready for its
  // correction.
  void Ready(const std::vector<Part>& parts) {
    std::vector<Clause> clauses;
    for (const Part& p : parts) clauses.push_back(p.clause);
    Clauses(clauses);
    for (size_t k = 0; k < parts.size(); ++k)
      Word(static_cast<int>(k), parts[k].fuzo, 0x10, parts[k].hinsi, 0, parts[k].stemUnits);
    // Zeroing the whole record also drops the clause kept by an earlier correction, so `Ready`
    // must not be called between a correction and its restore.
    std::memset(&record_, 0, sizeof record_);
    CBunsetu view(ce_, session_, 0);
    std::memcpy(record_.szWorkYomi, view.GetKanaString(), view.GetKanaLen());
    // The working reading is split like the clause: stem codes first, ancillary codes after them.
    // ｲｸｹﾄﾞ has 5 codes and an ancillary length of 4, which leaves a stem of 1.
    record_.nWorkGokanLen = static_cast<SHORT>(view.GetKanaLen() - parts[0].fuzo);
    record_.nWorkFuzoLen = static_cast<SHORT>(parts[0].fuzo);
    list_ = parts[0].list;
    // The number of real records, taken before the zero padding; `Run` and the direct calls of the
    // check pass it on.
    count_ = static_cast<short>(list_.size());
    list_.resize(tag_KEITAISO::kListSize, tag_KEITAISO{0, 0});
    cmnt_->initCmnt(0);
  }
  // Clause 0 as it stands: reading (half-width katakana), notation and
  // ancillary length.
  struct Now {
    std::u16string reading, notation;
    int fuzo;
    bool operator==(const Now& o) const {
      return reading == o.reading && notation == o.notation && fuzo == o.fuzo;
    }
    // `ASSERT_NE` compares whole snapshots and needs this operator beside the equality above.
    bool operator!=(const Now& o) const { return !(*this == o); }
  };
  Now State() {
    // A new view each time, so that the snapshot shows the clause after a correction and not what
    // an older view was set up with.
    CBunsetu view(ce_, session_, 0);
    Now now{u"", u"", view.GetWordInfo()->FuzoYomiLen};
    // Single-byte half-width katakana run from 0xA1 in the same order as the Unicode ones from
    // U+FF61, so a constant offset converts them: ｲ is 0xB2, and 0xB2 - 0xA1 + 0xFF61 is 0xFF72.
    // This holds for katakana codes, not for ASCII in a reading.
    for (short k = 0; k < view.GetKanaLen(); ++k)
      now.reading.push_back(static_cast<char16_t>(view.GetKanaString()[k] - 0xA1 + 0xFF61));
    now.notation.assign(reinterpret_cast<const char16_t*>(view.GetMentionString()), view.GetMentionLen() / 2);
    return now;
  }
  using Correct = int (CAnalysis::*)(CBunsetu&, short, const tag_KEITAISO*, tag_PRFREPLACE*);
  // Calls one correction directly through a member pointer, with clause 0, the prepared list and
  // the record. The style test of `PrfCorrectBroken` is thus not part of these calls.
  int Run(Correct correct) {
    CBunsetu view(ce_, session_, 0);
    return (analysis_->*correct)(view, count_, list_.data(), &record_);
  }

  // Holds no defined contents until `Ready` clears and fills it.
  tag_PRFREPLACE record_;
  std::vector<tag_KEITAISO> list_;
  short count_ = 0;

  // 行くけど: a verb (its stem 行 reads ｲ) and けど.
  const Part ikukedo{{u"ｲｸｹﾄﾞ", u"行くけど"}, 4, {}, {{2, 0x20}, {5, 0x11}}, 1};
  const Part ii{{u"ｲｲ", u"いい"}, 1, {{15, 0x02}}, {{2, 0x20}}, 1};
  const Part dame{{u"ﾀﾞﾒ", u"だめ"}, 0, {{13, 0x80}}, {{3, 0x00}}};
};

TEST_F(PrfBrokenTest, TheCorrectionsWriteTheWrittenForm) {
  using A = CAnalysis;
  const struct {
    const char* what;
    // Clause 0 is the one corrected. A second clause is there just for なきゃ, whose written form
    // depends on what follows: なければ before いい, なくては before the noun だめ.
    std::vector<Part> parts;
    Correct correct;
    // The ancillary length has to move with the reading. けど to けれど adds one code, so 4 becomes 5;
    // ばっかり to ばかり drops one, so 7 becomes 6. A length left unchanged would put the border between
    // stem and ending in the wrong place.
    Now after;
  } cases[] = {
      {"けど after a verb", {ikukedo}, &A::PrfCorrectBrokenMorph, {u"ｲｸｹﾚﾄﾞ", u"行くけれど", 5}},
      {"ちゃ before う",
       {{{u"ｲｯﾁｬｳ", u"行っちゃう"}, 4, {}, {{2, 0x40}, {4, 0x11}, {5, 0x20}}, 1}},
       &A::PrfCorrectBrokenChauTesimau,
       {u"ｲｯﾃｼﾏｳ", u"行ってしまう", 5}},
      {"ちゃ at the end",
       {{{u"ｲｯﾁｬ", u"行っちゃ"}, 3, {}, {{2, 0x40}, {4, 0x11}}, 1}},
       &A::PrfCorrectBrokenChaTeha,
       {u"ｲｯﾃﾊ", u"行っては", 3}},
      {"なきゃ before いい",
       {{{u"ｲｶﾅｷｬ", u"行かなきゃ"}, 4, {}, {{2, 0x40}, {5, 0x80}}, 1}, ii},
       &A::PrfCorrectBrokenMorph,
       {u"ｲｶﾅｹﾚﾊﾞ", u"行かなければ", 6}},
      {"なきゃ before a noun",
       {{{u"ｲｶﾅｷｬ", u"行かなきゃ"}, 4, {}, {{2, 0x40}, {5, 0x80}}, 1}, dame},
       &A::PrfCorrectBrokenMorph,
       {u"ｲｶﾅｸﾃﾊ", u"行かなくては", 5}},
      {"ん for ない",
       {{{u"ｼﾗﾝ", u"知らん"}, 2, {{15, 0x80}, {19, 0x80}}, {{2, 0x40}, {3, 0x20}}, 1}},
       &A::PrfCorrectBrokenHiteiNn,
       {u"ｼﾗﾅｲ", u"知らない", 3}},
      {"ん for の",
       {{{u"ｲｸﾝﾀﾞ", u"行くんだ"}, 4, {{19, 0x10}}, {{2, 0x20}, {3, 0x01}, {5, 0x20}}, 1}},
       &A::PrfCorrectBrokenHatuon,
       {u"ｲｸﾉﾀﾞ", u"行くのだ", 4}},
      {"てる", {{{u"ﾐﾃﾙ", u"見てる"}, 2, {}, {{1, 0x40}, {2, 0x11}, {3, 0x20}}, 1}},
       &A::PrfCorrectBrokenInuki,
       {u"ﾐﾃｲﾙ", u"見ている", 3}},
      {"っちゃ keeps its っ",
       {{{u"ｲｯﾁｬ", u"言っちゃ"}, 3, {}, {{1, 0x40}, {4, 0x01}}, 1}},
       &A::PrfCorrectBrokenMorph,
       {u"ｲｯﾃﾊ", u"言っては", 3}},
      {"ばっかり (a shorter written form)",
       {{{u"ｱｿﾌﾞﾊﾞｯｶﾘ", u"遊ぶばっかり"}, 7, {}, {{4, 0x20}, {9, 0x01}}, 1}},
       &A::PrfCorrectBrokenMorph,
       {u"ｱｿﾌﾞﾊﾞｶﾘ", u"遊ぶばかり", 6}},
  };
  for (const auto& c : cases) {
    // Prepared anew for each case, since a correction rewrites both the clause and the record.
    Ready(c.parts);
    EXPECT_EQ(1, Run(c.correct)) << c.what;
    const Now now = State();
    EXPECT_EQ(c.after.reading, now.reading) << c.what;
    EXPECT_EQ(c.after.notation, now.notation) << c.what;
    EXPECT_EQ(c.after.fuzo, now.fuzo) << c.what;
    // The corrected notation is kept in the record as well as in the clause, with its length
    // counted in UTF-16 units, and the two must agree.
    EXPECT_EQ(c.after.notation, std::u16string(reinterpret_cast<const char16_t*>(record_.wzText), record_.wTextLen))
        << c.what << ": the record's text";
  }
}

TEST_F(PrfBrokenTest, WhatIsCommented) {
  const struct {
    const char* what;
    Part part;
    // A whole replacement for the word number. 0x10 | 0x01000000 keeps the number of the first
    // case and adds one flag, which alone turns the comment off.
    DWORD no;
    bool commented;
  } cases[] = {
      {"けど", ikukedo, 0x10, true},
      {"... of a word that takes no correction", ikukedo, 0x10 | 0x01000000, false},
      {"ん for の", {{u"ｲｸﾝﾀﾞ", u"行くんだ"}, 4, {{19, 0x10}}, {{2, 0x20}, {3, 0x01}, {5, 0x20}}, 1}, 0x10, true},
      {"うるんだ: its ん is the word's",
       {{u"ｳﾙﾝﾀﾞ", u"うるんだ"}, 4, {{19, 0x10}}, {{2, 0x40}, {3, 0x01}, {5, 0x20}}, 1}, 0x10, false},
      {"ん before こと is no ない",
       {{u"ｼﾗﾝｺﾄ", u"知らんこと"}, 4, {{15, 0x80}, {19, 0x80}}, {{2, 0x40}, {3, 0x20}, {5, 0x00}}, 1}, 0x10, false},
      {"a plain verb", {{u"ｲｸ", u"行く"}, 1, {}, {{2, 0x20}}, 1}, 0x10, false},
  };
  for (const auto& c : cases) {
    Ready({c.part});
    // Has to follow `Ready`, which writes the number 0x10 into every word.
    ce_->WordInfo[0].TangoNo = c.no;
    CBunsetu view(ce_, session_, 0);
    // The return value and the stored comment are tested separately, because the pass needs both
    // to agree: 1 goes with a comment and 0 with none.
    EXPECT_EQ(c.commented ? 1 : 0, analysis_->PrfChkBroken(view, count_, list_.data())) << c.what;
    EXPECT_EQ(c.commented ? u"くだけた表現" : u"", Comment(0)) << c.what;
  }
}

TEST_F(PrfBrokenTest, ACorrectionThatCannotBeMadeWholeChangesNothing) {
  const unsigned char a = 0xB1;  // ｱ
  // Two findings; the earlier one no longer stands in the working reading
  // (the later one, rewritten first, would have been written).
  Ready({{{u"ｲｸｹﾄﾞｹﾄﾞ", u"行くけどけど"}, 7, {}, {{2, 0x20}, {5, 0x11}, {8, 0x11}}, 1}});
  Now before = State();
  // Code 3 is the ﾄ of the first ｹﾄﾞ (codes 2 to 4), while the second one (codes 5 to 7) is still
  // intact. The clause must stay as it was even though one of the two findings could be rewritten.
  record_.szWorkYomi[3] = a;
  EXPECT_EQ(0, Run(&CAnalysis::PrfCorrectBrokenMorph)) << "a stale position";
  EXPECT_EQ(before, State());
  // The written form would not fit the working reading.
  Ready({ikukedo});
  before = State();
  // Fills the rest of the buffer from code 5 up to the last byte but one and leaves a single zero
  // at the end. けれど is one code longer than けど, so the rewritten reading would need the place of
  // that zero.
  std::memset(record_.szWorkYomi + 5, a, sizeof record_.szWorkYomi - 6);
  EXPECT_EQ(0, Run(&CAnalysis::PrfCorrectBrokenMorph)) << "no room";
  EXPECT_EQ(before, State());
}

// A clause commented in the standard style is not rewritten once a
// regional or literary style is set (the check itself is off under any
// style other than the standard one).
TEST_F(PrfBrokenTest, RegionalAndLiteraryStylesNeverCorrect) {
  for (short style : {4100, 8192}) {
    // The round before leaves its style set, and the first call of the check below must find the
    // standard style to make its comment.
    ce_->ExpressionStyle = 0;
    Ready({ikukedo});
    const Now before = State();
    CBunsetu view(ce_, session_, 0);
    EXPECT_EQ(1, analysis_->PrfChkBroken(view, count_, list_.data())) << style;
    ce_->ExpressionStyle = style;
    // The comment from the call above already exists, so this shows that the correction tests the
    // style itself and does not rely on the check having been off.
    EXPECT_EQ(0, analysis_->PrfCorrectBroken(view, &record_)) << style;
    EXPECT_EQ(before, State()) << style;
    EXPECT_EQ(0, analysis_->PrfChkBroken(view, count_, list_.data())) << style;
  }
}

TEST_F(PrfBrokenTest, RestoreGivesTheClauseBack) {
  Ready({ikukedo});
  const Now before = State();
  // The correction keeps the clause as it found it (here under a style that
  // stops it there), then rewrites it.
  ce_->ExpressionStyle = 8192;
  CBunsetu view(ce_, session_, 0);
  // The result is not tested here; the call is made for the copy of the clause it puts into the
  // record. The style set above keeps it from rewriting anything.
  analysis_->PrfCorrectBroken(view, &record_);
  ce_->ExpressionStyle = 0;
  ASSERT_EQ(1, Run(&CAnalysis::PrfCorrectBrokenMorph));
  // Without a real change, the restore below would appear to work even if it did nothing.
  ASSERT_NE(before, State());
  // A new view for the restore, because the clause was rewritten through the separate view inside
  // `Run`. The record is the same one throughout and carries the kept clause from the first call
  // to this one.
  CBunsetu again(ce_, session_, 0);
  EXPECT_EQ(1, analysis_->PrfRestoreBroken(again, &record_));
  EXPECT_EQ(before, State());
}

}  // namespace
