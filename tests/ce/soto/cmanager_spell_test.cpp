// Spelling candidates of a clause typed as Latin letters, over the stand-in
// spell-check library: the decoration of the candidate list, which clauses
// are checked, and the spelling list with its letter-case forms.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "edit_session.h"
#include "fake_spell_link.h"

namespace {

using quibtest::Data;
using quibtest::Peer;

// Runs the session's spell-check procedures through Peer while a fake library supplies the status
// and the suggestions. The decoration tests check the flag returned, the text written and the
// result the session keeps, and that a clause unfit for checking never reaches the library. The
// list tests run a decoration check on the misspelled word first, then have the list procedures
// build candidates from the suggestions and compare texts, word numbers and the starting position.
constexpr DWORD kAppended = 0x4000000;  // a candidate the list procedures appended

class SpellTest : public quibtest::EditSession {
 protected:
  void SetUp() override {
    EditSession::SetUp();
    link_.Attach(session_);
    fake_ = link_.fake();
  }
  void Suggest(const std::vector<std::string>& words) { link_.Suggest(words); }
  // A converted clause typed as the letters `word`, its candidates.
  void LetterClause(const std::string& word, const std::vector<std::u16string>& candidates) {
    // The reading is first made of as many half-width kana as the word has letters, which gives
    // the clause its length; the letters then overwrite those bytes one for one.
    Clauses({{std::u16string(word.size(), u'ｱ'), candidates[0]}});
    std::memcpy(ce_->KanaString, word.data(), word.size());
    std::memset(ce_->KanaAttribute, 0x20, word.size());
    Compose(2);
    Candidates(candidates);
    // With no ancillary length the whole reading counts as the word. A test that needs an
    // ancillary part sets it after this helper has run.
    for (size_t i = 0; i < candidates.size(); ++i) ce_->KohoTable[i].FuzoYomiLen = 0;
  }
  std::u16string Decoration() const {
    return std::u16string(reinterpret_cast<const char16_t*>(Data(session_).m_kohoDecoStr));
  }

  quibtest::FakeSpellLink link_;
  FakeSpellControl* fake_ = nullptr;
};

// The return value tells whether a decoration was written, and m_spellChkResult separately keeps
// the outcome of the check. They can differ: the 101-letter suggestion writes nothing, yet the
// result is 2 as for the other misspelled words.
TEST_F(SpellTest, TheFirstSuggestionDecoratesTheList) {
  const std::string tooLong(101, 'x');
  const struct {
    const char* what;
    std::u16string word;
    int toFull, status;
    std::vector<std::string> suggestions;
    int written, result;
    std::u16string decoration;
  } cases[] = {
      {"a misspelled word", u"recieve", 0, 2, {"receive", "relieve"}, 1, 2, u"receive"},
      {"in full width", u"recieve", 1, 2, {"receive"}, 1, 2, u"ｒｅｃｅｉｖｅ"},
      {"a full-width word is checked in half width", u"ｒｅｃｉｅｖｅ", 0, 2, {"receive"}, 1, 2,
       u"receive"},
      {"a correct word", u"receive", 0, 1, {}, 0, 1, u""},
      {"a one-character word is not checked", u"x", 0, 2, {"a"}, 0, 0, u""},
      {"a suggestion over 100 units is not shown cut", u"recieve", 0, 2, {tooLong}, 0, 2, u""},
  };
  for (const auto& c : cases) {
    // Text left by the row before would otherwise pass for output, or spoil the rows that expect
    // an empty string.
    Data(session_).m_kohoDecoStr[0] = 0;
    fake_->status = c.status;
    Suggest(c.suggestions);
    EXPECT_EQ(c.written, Peer::GetSpellCheckDecoration(session_, c.word.c_str(), c.toFull))
        << c.what;
    EXPECT_EQ(c.result, Data(session_).m_spellChkResult) << c.what;
    EXPECT_EQ(c.decoration, Decoration()) << c.what;
  }
}

// The first two rows pass the conditions for a check, and each later row breaks one of them.
TEST_F(SpellTest, OnlyAPlainWordTypedAsLettersIsChecked) {
  Suggest({"receive"});
  const struct {
    const char* what;
    std::string reading;
    std::vector<std::u16string> candidates;
    // Applied after LetterClause, which rewrites the letters and their attributes and would undo a
    // change made earlier.
    void (*spoil)(CConvertEngine*, cmanager::SessionData&);
    int answer;
    bool checked;
  } cases[] = {
      {"letters with a Latin candidate", "recieve", {u"recieve", u"レシーブ"}, nullptr, 1, true},
      {"a full-width Latin candidate", "recieve", {u"ｒｅｃｉｅｖｅ"}, nullptr, 1, true},
      {"a kana byte in the word part", "reci\xB1ve", {u"reciあve"}, nullptr, 0, false},
      {"no Latin candidate", "recieve", {u"レシーブ"}, nullptr, 0, false},
      {"a letter typed in kana input", "recieve", {u"recieve"},
       [](CConvertEngine* ce, cmanager::SessionData&) { ce->KanaAttribute[2] |= 0x10; }, 0,
       false},
      {"a word of the dictionary's own kinds", "recieve", {u"recieve"},
       [](CConvertEngine* ce, cmanager::SessionData&) { ce->WordInfo[0].TangoNo = 0x20000; },
       0, false},
      {"checking off", "recieve", {u"recieve"},
       [](CConvertEngine* ce, cmanager::SessionData&) { ce->SpellCheckMode = 0; }, 0, false},
  };
  for (const auto& c : cases) {
    ce_->SpellCheckMode = 1;
    LetterClause(c.reading, c.candidates);
    if (c.spoil != nullptr) c.spoil(ce_, Data(session_));
    // The fake's counter runs on across rows, so a row compares it with its own starting value. A
    // refused clause must leave it unchanged, not merely answer 0.
    const int checks = fake_->checks;
    EXPECT_EQ(c.answer, Peer::EijiGetSpellCheckDecoration(session_)) << c.what;
    EXPECT_EQ(c.checked ? checks + 1 : checks, fake_->checks) << c.what;
    if (c.checked) {
      // The library gets half-width letters even when the candidate is in full width.
      EXPECT_STREQ("recieve", fake_->text) << c.what;
    }
  }
  // The ancillary reading of the candidates is not part of the word.
  ce_->SpellCheckMode = 1;
  LetterClause("recievewo", {u"recieveを"});
  ce_->KohoTable[0].FuzoYomiLen = 2;
  // The seven letters of the word fill bytes 0 to 6, so bytes 7 and 8 are the two that FuzoYomiLen
  // cuts off: 9 - 2 = 7.
  ce_->KanaString[7] = 0xA6;  // ｦ
  ce_->KanaString[8] = 0xA6;
  EXPECT_EQ(0, Peer::EijiGetSpellCheckDecoration(session_)) << "no Latin candidate";
  Candidates({u"recieve", u"recieveを"});
  // The lengths are given again because the candidate list has just been replaced.
  ce_->KohoTable[0].FuzoYomiLen = 2;
  ce_->KohoTable[1].FuzoYomiLen = 2;
  EXPECT_EQ(1, Peer::EijiGetSpellCheckDecoration(session_));
  EXPECT_STREQ("recieve", fake_->text);
}

// Of the four suggestions the 101-letter one is dropped, so the folded list has 3 entries and the
// expanded one 4 + 5 + 4 = 13. Forms that come out alike are kept: "email" stands twice, as the
// suggestion itself and as its lower-case form.
TEST_F(SpellTest, TheSpellingListHoldsEachSuggestionInItsCaseForms) {
  LetterClause("emial", {u"emial"});
  Suggest({"email", "e-mail", std::string(101, 'x'), "Emil"});
  // The check has to succeed before the lists below are built, hence the ASSERT.
  ASSERT_EQ(1, Peer::GetSpellCheckDecoration(session_, u"emial", 0));
  const struct {
    short expand;
    std::vector<std::u16string> list;
  } cases[] = {
      {0, {u"email", u"e-mail", u"Emil"}},
      {1,
       {u"email", u"email", u"EMAIL", u"Email",                     // no symbol: four forms
        u"e-mail", u"e-mail", u"E-MAIL", u"E-mail", u"E-Mail",      // a hyphen: five
        u"Emil", u"emil", u"EMIL", u"Emil"}},
  };
  for (const auto& c : cases) {
    Data(session_).m_aaExpandMode = c.expand;
    Peer::NextHenSpellCheck1st(session_, 0);
    EXPECT_EQ(c.list, CandidateTexts()) << "expanded " << c.expand;
    EXPECT_EQ(0x84100000u | kAppended, ce_->KohoTable[0].TangoNo) << "a suggestion's first form";
    // Only in the expanded list is entry 1 another form of the first suggestion; folded, it is the
    // next suggestion. The two word numbers differ in the bit 0x8000000.
    if (c.expand) {
      EXPECT_EQ(0x8C100000u | kAppended, ce_->KohoTable[1].TangoNo) << "its other forms";
    }
  }
  // In full width.
  Data(session_).m_aaExpandMode = 0;
  Peer::NextHenSpellCheck1st(session_, 1);
  // Entry 1 of the folded list is e-mail, which shows that the hyphen is widened along with the
  // letters.
  EXPECT_EQ(u"ｅ－ｍａｉｌ", CandidateTexts()[1]);
  // Checking off: an empty list.
  ce_->SpellCheckMode = 0;
  Peer::NextHenSpellCheck1st(session_, 0);
  EXPECT_EQ(0, Data(session_).m_kohoCount);
}

// m_aaExpandPos is read by the mode being entered: a suggestion number when the list is expanded,
// a place in the expanded list when it is folded. Both count from 0.
TEST_F(SpellTest, TheListStartsAtTheSuggestionTheExpansionWasOn) {
  LetterClause("emial", {u"emial"});
  Suggest({"email", "e-mail", "Emil"});
  ASSERT_EQ(1, Peer::GetSpellCheckDecoration(session_, u"emial", 0));
  auto& d = Data(session_);
  // Expanded, the suggestion number gives its first form's place.
  d.m_aaExpandMode = 1;
  d.m_aaExpandPos = 2;
  Peer::NextHenSpellCheck1st(session_, 0);
  EXPECT_EQ(9, d.m_kohoCsrInit) << "4 forms of email, 5 of e-mail";
  // Folded, the position in the expanded list gives its suggestion.
  d.m_aaExpandMode = 0;
  // Places 0 to 3 are the forms of email and 4 to 8 those of e-mail, so place 6 leads back to
  // suggestion 1.
  d.m_aaExpandPos = 6;
  Peer::NextHenSpellCheck1st(session_, 0);
  EXPECT_EQ(1, d.m_kohoCsrInit) << "position 6 is a form of e-mail";
}

TEST_F(SpellTest, SpellingCandidatesOfAClauseKeepItsAncillaryLength) {
  LetterClause("recieve", {u"recieve", u"レシーブ"});
  // Only the second candidate has the length 3, while the first keeps 0. Both new entries must
  // show 3, so the length is carried over to them and is not just what the table held before.
  ce_->KohoTable[1].FuzoYomiLen = 3;
  ce_->ZnhnUnityType = 0;  // letters keep the width they are given
  Suggest({"receive", "relieve"});
  ASSERT_EQ(1, Peer::GetSpellCheckDecoration(session_, u"recieve", 0));
  // This procedure takes no width argument. The list is in full width although the check above
  // asked for half width.
  Peer::NextEijiHenSpellCheck1st(session_);
  ASSERT_EQ((std::vector<std::u16string>{u"ｒｅｃｅｉｖｅ", u"ｒｅｌｉｅｖｅ"}), CandidateTexts())
      << "in full width unless letters are unified to half width";
  for (int i = 0; i < 2; ++i) EXPECT_EQ(3, ce_->KohoTable[i].FuzoYomiLen) << i;
}

TEST_F(SpellTest, SpellingIsOfferedOutsideADecisionHistoryReplica) {
  EXPECT_EQ(1, Peer::GetSpellCheck1stComposition(session_));
  Data(session_).m_decHisReplicaFlg = 1;
  EXPECT_EQ(0, Peer::GetSpellCheck1stComposition(session_));
  // The replica flag is still set here, so after-conversion must outweigh it.
  Data(session_).m_atHenMode = 1;
  EXPECT_EQ(1, Peer::GetSpellCheck1stComposition(session_)) << "after-conversion";
}

}  // namespace
