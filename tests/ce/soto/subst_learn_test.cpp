// Substitution learning: the followed text, the edits that change it, and
// the tests and dictionary search that decide on a proposal, over the
// stand-in engine module with a scripted lexicon that counts requests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../reading_text.h"
#include "ce/soto/subst_learn.h"
#include "common/dic_request.h"
#include "platform/cm_functable.h"
#include "platform/core/quib_dic.h"
#include "support/host_fixture.h"
#include "quib_test_paths.h"

namespace {

using quibtest::R;

typedef void (*LexiconOnFn)(int, DWORD);
typedef void (*LexiconFileFn)(DWORD, const char*);
typedef void (*LexiconLearnFn)(DWORD, DWORD);
typedef void (*LexiconWordFn)(DWORD, const char*, const char16_t*, int, DWORD);
typedef DWORD (*LexiconActiveFn)();
typedef int (*LexiconCountFn)(DWORD);

std::string Text(const CSubstLearn::CClauseString& s) {
  std::u16string h;
  s.GetHyoki(h);
  std::string out;
  for (int i = 0; i < s.Count(); ++i) {
    if (i) out += "|";
    for (char16_t c : s.At(i).Hyoki) out += static_cast<char>(c);
    out += "(" + s.At(i).Yomi + ")";
  }
  return out;
}

// Insertion and deletion over the clauses: the notation moves, a split
// clause loses its reading, and a clause left empty goes.
TEST(SubstLearnClauses, InsertAndDeleteWorkOnNotationPositionsAcrossClauses) {
  const auto made = [] {
    CSubstLearn::CClauseString s;
    s.Insert(0, "ab", "", u"AB");
    s.Insert(2, "cd", "", u"CD");
    return s;
  };
  const struct {
    const char* what;
    bool insert;
    int pos, count;
    int result;
    const char* after;
  } cases[] = {
      {"before a clause", true, 2, 0, 1, "AB(ab)|X(x)|CD(cd)"},
      {"at the start", true, 0, 0, 1, "X(x)|AB(ab)|CD(cd)"},
      {"inside a clause: split without readings", true, 1, 0, 1, "A()|X(x)|B()|CD(cd)"},
      {"past the end: appended", true, 9, 0, 1, "AB(ab)|CD(cd)|X(x)"},
      {"a negative position", true, -1, 0, 0, "AB(ab)|CD(cd)"},
      {"across a clause end, readings stay", false, 1, 2, 1, "A(ab)|D(cd)"},
      {"a whole clause goes", false, 0, 2, 1, "CD(cd)"},
      {"more than there is", false, 3, 5, 1, "AB(ab)|C(cd)"},
      {"a negative position", false, -1, 1, 0, "AB(ab)|CD(cd)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CSubstLearn::CClauseString s = made();
    EXPECT_EQ(c.result, c.insert ? s.Insert(c.pos, "x", "", u"X") : s.Delete(c.pos, c.count));
    EXPECT_EQ(c.after, Text(s));
  }
  CSubstLearn::CClauseString s = made();
  EXPECT_EQ(u'C', s.HyokiAt(2));
  EXPECT_EQ(0, s.HyokiAt(4));
  EXPECT_EQ(0, s.HyokiAt(-1));
}

class SubstLearnTest : public ::testing::Test {
 protected:
  SubstLearnTest() : dic_(fixture_.mng(), 0) {}

  void SetUp() override {
    fixture_.Set("ServerModules", QUIB_TEST_FAKE_MODULE_DIR);
    quibtest::HostFixture::ResetPathCaches();
    module_ = cmft::Entry<CMFT_DlopenFn>(CMFT_DLOPEN)(QUIB_TEST_FAKE_MODULE_DIR "/quibx3de.so", 1);
    ASSERT_NE(nullptr, module_);
    const auto sym = cmft::Entry<CMFT_DlsymFn>(CMFT_DLSYM);
    on_ = reinterpret_cast<LexiconOnFn>(sym(module_, "FakeEngine_LexiconOn"));
    file_ = reinterpret_cast<LexiconFileFn>(sym(module_, "FakeEngine_LexiconFile"));
    learn_ = reinterpret_cast<LexiconLearnFn>(sym(module_, "FakeEngine_LexiconLearn"));
    word_ = reinterpret_cast<LexiconWordFn>(sym(module_, "FakeEngine_LexiconWord"));
    active_ = reinterpret_cast<LexiconActiveFn>(sym(module_, "FakeEngine_LexiconActive"));
    count_ = reinterpret_cast<LexiconCountFn>(sym(module_, "FakeEngine_LexiconCount"));
    ASSERT_TRUE(on_ && file_ && learn_ && word_ && active_ && count_);
    // The default set 0 holds the system words; the user works on set 1.
    on_(1, 0);
    ChangeActiveDicSet(&dic_, kActive);
    file_(0, "/dic/quib20.dic");
    Word(0, u"ﾕﾐ", u"弓", 1);
    Word(0, u"ｺ", u"子", 2);
    Word(0, u"ｼ", u"子", 2);
    Word(0, u"ｼ", u"市", 2);
    Word(0, u"ﾕﾐｺ", u"由美子", 30);
  }
  void TearDown() override {
    if (on_ != nullptr) on_(0, 0);
    if (module_) cmft::Entry<CMFT_DlcloseFn>(CMFT_DLCLOSE)(module_);
  }

  void Word(DWORD set, const std::u16string& kana, const std::u16string& hyoki, DWORD hinsi) {
    const std::string yomi = R(kana);
    word_(set, yomi.c_str(), hyoki.data(), static_cast<int>(hyoki.size()), hinsi);
  }
  // ゆみこ converted as ユミ子 (two clauses) and thrown away.
  void Start(CSubstLearn& s, const std::u16string& notation = u"ユミ子",
             const std::vector<short>& hyokiStop = {0, 2, 3}) {
    std::vector<HTBL2> info(hyokiStop.size() - 1);
    const std::vector<short> yomiStop = hyokiStop.size() == 3 ? std::vector<short>{0, 2, 3}
                                                              : std::vector<short>{0, 3};
    ASSERT_EQ(1, s.StartCorrection(R(u"ﾕﾐｺ"), yomiStop, "yumiko", notation, hyokiStop, info));
  }
  // One committed clause.
  void Commit(CSubstLearn& s, const std::u16string& kana, const std::string& roma,
              const std::u16string& notation, std::vector<short> romaStop = {}) {
    const std::string yomi = R(kana);
    if (romaStop.empty()) {
      for (size_t i = 0; i <= yomi.size(); ++i) {
        romaStop.push_back(static_cast<short>(i * roma.size() / yomi.size()));
      }
    }
    s.InsertCorrectedString(yomi, {0, static_cast<short>(yomi.size())}, roma, romaStop, notation,
                            {0, static_cast<short>(notation.size())}, std::vector<HTBL2>(1));
  }

  static constexpr DWORD kActive = 1;
  quibtest::HostFixture fixture_;
  CQuibDic dic_;
  void* module_ = nullptr;
  LexiconOnFn on_ = nullptr;
  LexiconFileFn file_ = nullptr;
  LexiconLearnFn learn_ = nullptr;
  LexiconWordFn word_ = nullptr;
  LexiconActiveFn active_ = nullptr;
  LexiconCountFn count_ = nullptr;
};

// The substitution the learner is for: ゆみこ came out as ユミ子, so the
// user converted ゆみ to 弓 and し to 子: ゆみこ → 弓子 is proposed, spelled
// by two words (part of speech 9), and the active set is as before.
TEST_F(SubstLearnTest, ADifferentReadingConvertedInPiecesProposesTheDiscardedReading) {
  CSubstLearn s(nullptr, &dic_);
  Start(s);
  Commit(s, u"ﾕﾐ", "yumi", u"弓");
  EXPECT_EQ(0, s.SuggestOn) << "弓 alone spells no more than part of the reading";
  Commit(s, u"ｼ", "shi", u"子");
  ASSERT_EQ(1, s.SuggestOn);
  EXPECT_EQ(1, s.IsExistTango());
  EXPECT_EQ(R(u"ﾕﾐｺ"), s.SuggestTango.Yomi);
  EXPECT_EQ(u"弓子", s.SuggestTango.Hyoki);
  EXPECT_EQ(9, s.SuggestTango.Hinsi);
  EXPECT_EQ(kActive, active_());
  CSubstLearn::Info info;
  EXPECT_EQ(1, s.GetCorrectInfo(info));
  EXPECT_EQ(1, info.State);
  // Hiding keeps the word; the correction goes on.
  s.CancelSuggest();
  EXPECT_EQ(0, s.IsExistTango());
  EXPECT_EQ(1, s.Correcting);
  // The same search again is answered from the cache.
  const int lookups = count_(DICANL_GET_HINSI);
  CSubstLearn::Tango again;
  EXPECT_EQ(1, s.IsPossibleHyokiForYomi(again));
  EXPECT_EQ(u"弓子", again.Hyoki);
  EXPECT_EQ(lookups, count_(DICANL_GET_HINSI));
}

TEST_F(SubstLearnTest, NoProposalWhereTheTextIsNoNewWordForTheReading) {
  const struct {
    const char* what;
    std::u16string kana;
    std::string roma;
    std::u16string notation;
    DWORD learning;
  } cases[] = {
      {"learning off in the default set", u"ﾕﾐｺ", "yumiko", u"弓子", 0},
      {"the notation unchanged", u"ﾕﾐｺ", "yumiko", u"ユミ子", 1},
      {"the reading merely in kana", u"ﾕﾐ", "yumi", u"ゆみこ", 1},
      {"the same reading converted again", u"ﾕﾐｺ", "yumiko", u"弓子", 1},
      {"a typing error in the romaji", u"ﾕﾐｺｵ", "yumikoo", u"弓子", 1},
      {"a hiragana ending", u"ﾕﾐｺﾉ", "yumikono", u"弓子の", 1},
      {"a symbol ending", u"ﾕﾐｺ!", "yumiko!", u"弓子！", 1},
      {"no words spell it", u"ﾕﾐｼ", "yumishi", u"弓師", 1},
      {"already among the reading's words", u"ﾕﾐｴ", "yumie", u"由美子", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    learn_(0, c.learning);
    CSubstLearn s(nullptr, &dic_);
    Start(s);
    Commit(s, c.kana, c.roma, c.notation);
    EXPECT_EQ(0, s.SuggestOn);
    EXPECT_EQ(1, s.Correcting);
    EXPECT_EQ(kActive, active_()) << "the active set is put back";
  }
}

// The proposal itself must be a word: a reading of at most 32 bytes
// without punctuation, spaces or control bytes, a notation of at most 100
// printable units.
TEST_F(SubstLearnTest, AProposalMustBeAWellFormedWordTheDefaultSetLacks) {
  CSubstLearn s(nullptr, &dic_);
  const struct {
    const char* what;
    std::string yomi;
    std::u16string hyoki;
    int result;
  } cases[] = {
      {"a new word", R(u"ﾕﾐｺ"), u"弓子", 1},
      {"already there", R(u"ﾕﾐｺ"), u"由美子", 0},
      {"33 bytes", std::string(33, 'a'), u"弓", 0},
      {"32 bytes", std::string(32, 'a'), u"弓", 1},
      {"a full stop", R(u"ﾕﾐ｡"), u"弓", 0},
      {"a comma", "a,b", u"弓", 0},
      {"a space", "a b", u"弓", 0},
      {"a control byte", "a\tb", u"弓", 0},
      {"starts with the prolonged mark", R(u"ｰﾐ"), u"弓", 0},
      {"starts with a sound mark", R(u"ﾞﾐ"), u"弓", 0},
      {"a control unit", R(u"ﾕﾐ"), u"弓\n", 0},
      {"101 units", R(u"ﾕﾐ"), std::u16string(101, u'弓'), 0},
      {"empty", "", u"弓", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CSubstLearn::Tango t;
    t.Yomi = c.yomi;
    t.Hyoki = c.hyoki;
    EXPECT_EQ(c.result, s.IsSuggestTarget(t));
    EXPECT_EQ(kActive, active_());
  }
}

// Leading clauses left as they were, up to one that ends in ancillary
// words, are cut off: the rest of the reading is paired with the rest.
TEST_F(SubstLearnTest, UnchangedLeadingClausesWithParticlesAreCutOff) {
  CSubstLearn s(nullptr, &dic_);
  std::vector<HTBL2> info(2);
  info[0].FuzoYomiLen = 1;  // 姉の
  ASSERT_EQ(1, s.StartCorrection(R(u"ｱﾈﾉﾕﾐｺ"), {0, 3, 6}, "anenoyumiko", u"姉のユミ子", {0, 2, 5},
                                 info));
  Commit(s, u"ｱﾈﾉ", "aneno", u"姉の");
  Commit(s, u"ﾕﾐ", "yumi", u"弓");
  Commit(s, u"ｼ", "shi", u"子");
  ASSERT_EQ(1, s.SuggestOn);
  EXPECT_EQ(R(u"ﾕﾐｺ"), s.SuggestTango.Yomi);
  EXPECT_EQ(u"弓子", s.SuggestTango.Hyoki);
}

// The name set can give the word its own part of speech; a set that does
// not exist is not searched (nor closed).
TEST_F(SubstLearnTest, TheNameSetGivesThePartOfSpeechAndAMissingSetIsNotSearched) {
  {
    ChangeActiveDicSet(&dic_, 0);
    CSubstLearn s(nullptr, &dic_);
    Start(s);
    EXPECT_EQ(-1, s.NmDicSetNo);
    EXPECT_EQ(-1, s.TkDicSetNo);
    Commit(s, u"ﾕﾐ", "yumi", u"弓");
    Commit(s, u"ｼ", "shi", u"子");
    EXPECT_EQ(1, s.SuggestOn);
    EXPECT_EQ(0, count_(DICCMN_CLOSE)) << "only the default set, which was active, was searched";
    EXPECT_EQ(0u, active_());
    ChangeActiveDicSet(&dic_, kActive);
  }
  file_(4, "/home/u/QUIB20_NAMES.DIC");
  Word(4, u"ﾕﾐｺ", u"弓子", 41);
  CSubstLearn s(nullptr, &dic_);
  Start(s);
  EXPECT_EQ(4, s.NmDicSetNo);
  Commit(s, u"ﾕﾐ", "yumi", u"弓");
  Commit(s, u"ｼ", "shi", u"子");
  ASSERT_EQ(1, s.SuggestOn);
  EXPECT_EQ(41, s.SuggestTango.Hinsi);
  EXPECT_EQ(kActive, active_());
}

// However the words branch, one proposal costs at most 101 spelling
// searches, shared by the sets.
TEST_F(SubstLearnTest, TheSpellingSearchStopsAfterAHundredAndOneCalls) {
  std::u16string kana, hyoki;
  for (int n = 1; n <= 12; ++n) {
    kana += u"ｱ";
    hyoki += u"亜";
    Word(0, kana, hyoki, 1);
  }
  ChangeActiveDicSet(&dic_, 0);
  CSubstLearn s(nullptr, &dic_);
  const std::string yomi = R(kana);
  const std::u16string asked = hyoki + u"鬱";  // nothing spells the last unit
  unsigned long hinsi = 0;
  int calls = 0;
  EXPECT_EQ(0, s.IsProperHyokiForYomiMain(reinterpret_cast<const unsigned char*>(yomi.data()),
                                          static_cast<int>(yomi.size()), asked.data(),
                                          static_cast<int>(asked.size()), hinsi, calls, s.DefCache));
  EXPECT_EQ(101, calls);
  EXPECT_LE(s.DefCache.size(), 500u);
  EXPECT_LT(count_(DICANL_GET_HINSI), 101 * 12) << "repeated sub-problems come from the cache";
}

// The correction cursor and the edits of the committed text.
TEST_F(SubstLearnTest, EditsInsideTheFollowedTextMoveTheCursorAndMarkItEdited) {
  CSubstLearn s(nullptr, &dic_);
  Start(s);
  Commit(s, u"ﾕﾐ", "yumi", u"弓");
  Commit(s, u"ｺ", "ko", u"子");
  s.Left();
  EXPECT_EQ(1, s.CsrFromEnd);
  // A commit at the cursor goes in before 子 and marks the text edited.
  Commit(s, u"ｼ", "shi", u"市");
  EXPECT_EQ(1, s.Edited);
  std::u16string h;
  s.Clauses.GetHyoki(h);
  EXPECT_EQ(u"弓市子", h);
  // The same reading reached by an edit is tested: 弓子 again after the
  // BackSpace over 市.
  s.Backspace();
  s.Clauses.GetHyoki(h);
  EXPECT_EQ(u"弓子", h);
  EXPECT_EQ(1, s.SuggestOn);
  // Moving out of the text ends the correction: past its start, past its
  // end, and BackSpace at its start.
  const struct {
    const char* what;
    int lefts, rights;
    bool backspace, del;
  } outs[] = {
      {"left past the start", 3, 0, false, false},
      {"right past the end", 0, 1, false, false},
      {"BackSpace at the start", 2, 0, true, false},
      {"Delete at the end", 0, 0, false, true},
  };
  for (const auto& c : outs) {
    SCOPED_TRACE(c.what);
    CSubstLearn t(nullptr, &dic_);
    Start(t);
    Commit(t, u"ﾕﾐ", "yumi", u"弓");
    Commit(t, u"ｼ", "shi", u"子");
    for (int i = 0; i < c.lefts; ++i) t.Left();
    for (int i = 0; i < c.rights; ++i) t.Right();
    if (c.backspace) t.Backspace();
    if (c.del) t.Delete();
    EXPECT_EQ(0, t.Correcting);
    EXPECT_TRUE(t.OrgYomi.empty());
  }
}

TEST_F(SubstLearnTest, ASurrogatePairMovesAndGoesAsOneCharacter) {
  const std::u16string pair = u"\U00020B9F";  // one character, two units
  for (bool backspace : {true, false}) {
    SCOPED_TRACE(backspace ? "BackSpace" : "Delete");
    CSubstLearn s(nullptr, &dic_);
    Start(s);
    Commit(s, u"ﾕﾐ", "yumi", u"弓" + pair);
    Commit(s, u"ｺ", "ko", u"子");
    s.Left();
    if (!backspace) s.Left();
    EXPECT_EQ(backspace ? 1 : 3, s.CsrFromEnd);
    backspace ? s.Backspace() : s.Delete();
    std::u16string h;
    s.Clauses.GetHyoki(h);
    EXPECT_EQ(u"弓子", h);
    EXPECT_EQ(1, s.CsrFromEnd);
    EXPECT_EQ(1, s.Correcting);
  }
}

TEST_F(SubstLearnTest, AFifthClauseOrAnUndoneProposalEndsTheCorrection) {
  CSubstLearn s(nullptr, &dic_);
  Start(s);
  for (int i = 0; i < 4; ++i) Commit(s, u"ｼ", "shi", u"市");
  EXPECT_EQ(1, s.Correcting);
  Commit(s, u"ｼ", "shi", u"市");
  EXPECT_EQ(0, s.Correcting) << "five clauses are no substitution";
  // Taking the whole text back keeps following unless a proposal stood.
  CSubstLearn t(nullptr, &dic_);
  Start(t);
  Commit(t, u"ﾕﾐ", "yumi", u"弓");
  t.Undo(1);
  EXPECT_EQ(1, t.Correcting);
  Commit(t, u"ﾕﾐ", "yumi", u"弓");
  Commit(t, u"ｼ", "shi", u"子");
  ASSERT_EQ(1, t.SuggestOn);
  t.Undo(1);
  EXPECT_EQ(1, t.Correcting) << "text is left";
  t.Undo(1);
  EXPECT_EQ(0, t.Correcting) << "emptied while a proposal stood";
}

// A conversion that cannot be followed starts nothing.
TEST_F(SubstLearnTest, ACorrectionStartsOnlyFromAWholeConversion) {
  CSubstLearn s(nullptr, &dic_);
  const std::vector<HTBL2> info(1);
  EXPECT_EQ(0, s.StartCorrection("", {0, 0}, "", u"弓", {0, 1}, info));
  EXPECT_EQ(0, s.StartCorrection(R(u"ﾕﾐ"), {0, 2}, "yumi", u"", {0, 0}, info));
  EXPECT_EQ(0, s.StartCorrection(R(u"ﾕﾐ"), {0, 2}, "yumi", u"弓", {0, 1}, {}));
  CSubstLearn none(nullptr, nullptr);
  EXPECT_EQ(0, none.StartCorrection(R(u"ﾕﾐ"), {0, 2}, "yumi", u"弓", {0, 1}, info));
  EXPECT_EQ(1, s.StartCorrection(R(u"ﾕﾐ"), {0, 2}, "yumi", u"弓", {0, 1}, info));
  EXPECT_EQ(1, s.StartCorrection(R(u"ｼ"), {0, 1}, "shi", u"市", {0, 1}, info))
      << "a running correction goes on";
  EXPECT_EQ(R(u"ﾕﾐ"), s.OrgYomi);
}

}  // namespace
