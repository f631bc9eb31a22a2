// Completion while typing: the width type of a call, the completion offered
// as a side candidate after every edit and as the decoration of a list,
// completion conversion, the side-candidate command, and the document feed.
// The histories are synthetic blocks handed over as the host would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "../fixed_clock.h"
#include "../history_block.h"
#include "ce/byway_candidate_mgr.h"
#include "ce/convert_engine.h"
#include "ce/qbtime_format.h"
#include "ce/soto/auto_abbrev.h"
#include "ce/soto/cmanager.h"
#include "common/varaz_commondata.h"
#include "edit_session.h"

namespace {

using quibtest::Data;
using quibtest::HistoryBlock;
using quibtest::Peer;
using quibtest::R;

constexpr WORD kFnSideCommit = 60, kFnCaseExpansion = 66, kFnCompletion = 158;
constexpr short kShowAgain = static_cast<short>(0x8010);

class CompletionTest : public quibtest::EditSession {
 protected:
  void SetUp() override {
    EditSession::SetUp();
    ce_->AbbrevAddRireki = 1;      // the histories are searched
    ce_->AutoAbbrevFrequency = 2;  // from two typed kana
  }
  // The host's histories as the snapshot request builds them: there, not
  // in force.
  void Histories(const std::vector<quibtest::Clause>& clauses) {
    history_ = HistoryBlock();
    for (const quibtest::Clause& c : clauses) history_.Add(c);
    Peer::InitDecHisReplica(session_, history_.get(), nullptr, 0);
  }
  std::vector<std::u16string> SideTexts() const {
    std::vector<std::u16string> out;
    const CBywayCandidateMgr* list = Data(session_).m_pBywayCandidateMgr;
    for (int i = 0; list != nullptr && i < list->GetDataNum(); ++i) {
      const CBywayCandidateStr* c = list->GetBywayCandidateStr(i);
      out.push_back(c != nullptr && c->m_pText != nullptr
                        ? std::u16string(reinterpret_cast<const char16_t*>(c->m_pText))
                        : u"");
    }
    return out;
  }
  DWORD SideType(int i) const {
    const CBywayCandidateStr* c = Data(session_).m_pBywayCandidateMgr->GetBywayCandidateStr(i);
    return c != nullptr ? c->m_dwType : 0;
  }
  std::u16string Offered() const {
    return std::u16string(reinterpret_cast<const char16_t*>(Data(session_).m_abbrevText));
  }
  void Run(short fno) { Peer::Run(session_, fno); }

  HistoryBlock history_;
};

TEST_F(CompletionTest, TheWidthTypeFollowsTheFirstCharacterForTheCall) {
  const struct {
    unsigned char attr;
    DWORD before, during;
  } cases[] = {
      {0x01, 0x10101, 0x10101},  // hiragana: nothing fixed
      {0x12, 0x10101, 0x10102},  // katakana in a fixed mode: full-width katakana
      {0x1A, 0x00002, 0x00001},  // half-width katakana in a fixed mode
      {0x14, 0x00000, 0x20200},  // full-width letters and digits in a fixed mode
      {0x1C, 0x20202, 0x10102},  // half-width
      {0x2C, 0x00201, 0x00101},  // letters typed as letters: half-width letters
  };
  for (const auto& c : cases) {
    ce_->ZnhnHykType = c.before;
    DWORD saved = 0;
    Peer::SetHnznTypeTemp(session_, &saved, 1, &c.attr, 1);
    EXPECT_EQ(c.during, ce_->ZnhnHykType) << std::hex << int(c.attr);
    Peer::SetHnznTypeTemp(session_, &saved, 0, nullptr, 0);
    EXPECT_EQ(c.before, ce_->ZnhnHykType) << "restored";
  }
}

TEST_F(CompletionTest, EachEditOffersTheCompletionOfTheReadingAsASideCandidate) {
  Histories({{u"ｶｲｷﾞｼﾂ", u"会議室"}});
  SetReading(R(u"ｶｲ"), "kai", {0, 2, 3});
  Data(session_).m_increYomiLen = 3;
  Peer::MakePredictKoho(session_);
  EXPECT_EQ((std::vector<std::u16string>{u"会議室"}), SideTexts());
  EXPECT_EQ(DWORD{BYWAY_PREDICT}, SideType(0));
  EXPECT_EQ(u"会議室", Offered());
  EXPECT_EQ(1, Data(session_).m_abbrevBywayCnt);
  EXPECT_EQ(1, Data(session_).m_autoAbbrevFlg);
  EXPECT_EQ(0, Data(session_).m_increYomiLen) << "the incremental state starts afresh";

  // Today's date completes a year typed in digits: it is offered with the
  // date bit.
  {
    quibtest::FixedClock clock(2006, 5, 3, 9, 5);
    S_VARAZ_DATEFORMATLIST formats{};
    formats.Count = 1;
    formats.Format[0] = qbtime::MakeFormatCode(5, 0, 3);
    ce_->SetDateFormatList(&formats);
    ce_->NowDateGuess = 1;
    SetReading("2006", "2006", {0, 1, 2, 3, 4}, 0x24);
    Peer::MakePredictKoho(session_);
    ASSERT_EQ(1u, SideTexts().size());
    EXPECT_EQ(u"2006年5月3日(水) 9時05分", SideTexts()[0]);
    EXPECT_EQ(DWORD{BYWAY_PREDICT | BYWAY_DATE}, SideType(0));
    ce_->NowDateGuess = 0;
    SetReading(R(u"ｶｲ"), "kai", {0, 2, 3});
  }

  // With the cursor inside the reading nothing is offered.
  Data(session_).m_yomiCsr = 1;
  Peer::MakePredictKoho(session_);
  EXPECT_TRUE(SideTexts().empty());
  EXPECT_EQ(u"", Offered());
  // Nor for a reading the history does not complete.
  SetReading(R(u"ｻｲ"), "sai", {0, 2, 3});
  Peer::MakePredictKoho(session_);
  EXPECT_TRUE(SideTexts().empty());
  EXPECT_EQ(u"", Offered());
  EXPECT_EQ(0, Data(session_).m_abbrevBywayCnt);

  // The host hears when an offered completion goes away (its empty text
  // alone would not tell it), and only then.
  Data(session_).m_yomiCsr = 3;
  SetReading(R(u"ｶｲ"), "kai", {0, 2, 3});
  Peer::MakePredictKoho(session_);
  ASSERT_EQ(u"会議室", Offered());
  SetReading(R(u"ｻｲ"), "sai", {0, 2, 3});
  Data(session_).m_changeBits = 0;
  Peer::MakePredictKoho(session_);
  EXPECT_EQ(u"", Offered());
  EXPECT_EQ(QUIBCE_CHG_ABBREV, Data(session_).m_changeBits & QUIBCE_CHG_ABBREV);
  Data(session_).m_changeBits = 0;
  Peer::MakePredictKoho(session_);
  EXPECT_EQ(0, Data(session_).m_changeBits & QUIBCE_CHG_ABBREV) << "nothing was offered";
}

// While a reading is typed the host is asked once for its histories (the
// completion offered beside the composition needs them): only a session of
// a desktop asks, and an answer without blocks is taken as the answer.
TEST_F(CompletionTest, TypingAsksTheDesktopsHostOnceForItsHistories) {
  auto& d = Data(session_);
  auto asks = [&] {
    d.m_resultKind = 0;
    d.m_decHisApplyMode = 0;
    Peer::GetSnapShotHistory(session_);
    return d.m_resultKind == 17 && d.m_decHisApplyMode == 7;
  };
  SetReading(R(u"ｶ"), "ka", {0, 2});
  EXPECT_FALSE(asks()) << "no desktop";
  d.m_desktopHistories = 1;
  const struct {
    const char* what;
    short completion, before, editState;
    DWORD incremental;
    bool asked;
  } cases[] = {
      {"typing", 1, 0, 1, 0, true},
      {"incremental candidates alone", 0, 0, 1, 1, true},
      {"neither completion nor incremental candidates", 0, 0, 1, 0, false},
      {"a clause in front", 1, 1, 1, 0, false},
      {"converted", 1, 0, 2, 0, false},
  };
  for (const auto& c : cases) {
    ce_->AutoAbbrevMode = c.completion;
    ce_->PreBunsetuNum = c.before;
    d.m_editState = c.editState;
    d.m_incrementalMode = c.incremental;
    EXPECT_EQ(c.asked, asks()) << c.what;
  }
  ce_->AutoAbbrevMode = 1;
  ce_->PreBunsetuNum = 0;
  d.m_editState = kEditReading;
  d.m_incrementalMode = 0;
  // The host keeps no histories: its answer builds no history object, and
  // the next key does not ask again.
  ASSERT_TRUE(asks());
  Peer::InitDecHisReplica(session_, nullptr, nullptr, 0);
  EXPECT_EQ(0, d.m_decHisReplicaFlg);
  EXPECT_FALSE(asks());
  // A reset of the editing state drops the replica: the next reading asks.
  Peer::DeInitDecHisReplicaCall(session_, 1);
  EXPECT_TRUE(asks());
}

TEST_F(CompletionTest, OnlyAOneClauseCompositionIsDecoratedWithItsFirstCompletion) {
  Histories({{u"ｶｲｷﾞｼﾂ", u"会議室"}});
  auto& d = Data(session_);
  auto decoration = [&] { return std::u16string(reinterpret_cast<const char16_t*>(d.m_kohoDecoStr)); };
  // The clause's list as the conversion made it.
  const std::vector<std::u16string> list = {u"貝"};
  const struct {
    const char* what;
    short clauses, before;
    const char* kana;
    std::vector<std::u16string> list;
    int found;
    std::u16string shown;  // the decoration after the call
  } cases[] = {
      {"one clause", 1, 0, "kai", list, 1, u"会議室"},
      {"two clauses", 2, 0, "kai", list, 0, u"前"},
      {"a clause committed in front", 1, 1, "kai", list, 0, u"前"},
      {"no completion of the reading: the decoration stays", 1, 0, "sai", list, 0, u"前"},
      {"the completion is already listed", 1, 0, "kai", {u"会議室", u"貝"}, 0, u"前"},
  };
  for (const auto& c : cases) {
    SetReading(std::string(c.kana) == "kai" ? R(u"ｶｲ") : R(u"ｻｲ"), c.kana, {0, 2, 3});
    Candidates(c.list);
    ce_->CurBunsetuNum = c.clauses;
    ce_->PreBunsetuNum = c.before;
    d.m_editState = kEditConverted;
    std::memcpy(d.m_kohoDecoStr, u"前", 4);
    EXPECT_EQ(c.found, Peer::GetCandAbbrevDecoration(session_)) << c.what;
    EXPECT_EQ(c.shown, decoration()) << c.what;
  }
}

TEST_F(CompletionTest, ClearingTheCompletionTellsTheHostOnlyWhenOneWasOffered) {
  auto& d = Data(session_);
  d.m_changeBits = 0;
  Peer::ClearAutoAbbrevString(session_);
  EXPECT_EQ(0, d.m_changeBits) << "nothing offered";
  std::memcpy(d.m_abbrevText, u"会議室", 8);
  d.m_autoAbbrevFlg = 1;
  Peer::ClearAutoAbbrevString(session_);
  EXPECT_EQ(QUIBCE_CHG_ABBREV, d.m_changeBits);
  EXPECT_EQ(0, d.m_abbrevText[0]);
  EXPECT_EQ(0, d.m_autoAbbrevFlg);
}

TEST_F(CompletionTest, CompletionConversionAsksForTheHistoriesAndFallsBackToTheReading) {
  SetReading(R(u"ｻｲ"), "sai", {0, 2, 3});
  Run(kFnCompletion);
  EXPECT_EQ(17, Data(session_).m_resultKind) << "the host is asked for its histories";
  EXPECT_EQ(1, Data(session_).m_decHisApplyMode);
  // The host's answer holds no completion of the reading.
  HistoryBlock history;
  history.Add({u"ｶｲｷﾞｼﾂ", u"会議室"});
  Peer::CnvComplement(session_, history.get(), nullptr);
  EXPECT_EQ(kEditReading, Data(session_).m_editState) << "back to the reading";
  EXPECT_EQ(0, ce_->CurBunsetuNum);
  EXPECT_EQ("sai", Romaji() + Pending()) << "as it was typed";
  EXPECT_EQ(0, Data(session_).m_decHisApplyMode);
  EXPECT_EQ(0, Data(session_).m_decHisReplicaFlg);

  // With one, the completion is the composition and the others its list.
  history.Add({u"ｶｲｼｬｲﾝ", u"会社員"});
  Data(session_).m_pendingRoma = 0;
  SetReading(R(u"ｶｲ"), "kai", {0, 2, 3});
  Run(kFnCompletion);
  Peer::CnvComplement(session_, history.get(), nullptr);
  EXPECT_NE(kEditReading, Data(session_).m_editState) << "converted, its list shown";
  EXPECT_EQ(1, ce_->CurBunsetuNum);
  const std::vector<std::u16string> list = CandidateTexts();
  for (const char16_t* text : {u"会議室", u"会社員"}) {
    EXPECT_NE(list.end(), std::find(list.begin(), list.end(), text)) << "listed";
  }
}

TEST_F(CompletionTest, TheSideCommandCommitsTheOnlyCompletionWhenNothingIsSelected) {
  Histories({{u"ｶｲｷﾞｼﾂ", u"会議室"}});
  SetReading(R(u"ｶｲ"), "kai", {0, 2, 3});
  Peer::MakePredictKoho(session_);
  auto& d = Data(session_);
  ASSERT_EQ(1, d.m_pBywayCandidateMgr->GetDataNum());
  d.m_incrementalMode = 1;
  d.m_bywayNoSelSw = 1;
  d.m_pBywayCandidateMgr->SetCursorPos(-1);
  Run(kFnSideCommit);
  EXPECT_EQ(u"会議室", std::u16string(reinterpret_cast<const char16_t*>(ce_->DEC_MentionString),
                                   ce_->DecHyokiLen / 2));
  EXPECT_EQ(-1, d.m_abbrevBywaySel);
}

TEST_F(CompletionTest, TheSideCommandWithNothingToTakeRefusesOrLearnsOnly) {
  auto& d = Data(session_);
  // No side list before any typing: the substitution learning alone.
  Compose(0);
  d.m_wndRequest = -1;
  Run(kFnSideCommit);
  EXPECT_EQ(-1, d.m_wndRequest) << "no refusal in the empty state";
  EXPECT_EQ(-1, d.m_abbrevBywaySel);
  // A candidate pointing at a clause the focus cannot reach.
  SetReading(R(u"ｶｲ"), "kai", {0, 2, 3});
  ASSERT_NE(nullptr, d.m_pBywayCandidateMgr);
  d.m_pBywayCandidateMgr->Reset();
  d.m_pBywayCandidateMgr->Add(reinterpret_cast<const WCHAR*>(u"界"), BYWAY_DOUONGO, 0, 5, nullptr,
                              0, 0, 0);
  d.m_pBywayCandidateMgr->SetCursorPos(0);
  Run(kFnSideCommit);
  EXPECT_EQ(0x2019, d.m_wndRequest);
  EXPECT_EQ(-1, d.m_abbrevBywaySel);
}

// Incremental candidates: the completions of the reading so far in the side
// list, made again only when the reading or the pending keys changed, and
// the reading left as it was typed.
TEST_F(CompletionTest, IncrementalCandidatesFollowTheReadingWhileItChanges) {
  auto& d = Data(session_);
  Histories({{u"ｶｲｷﾞｼﾂ", u"会議室"}, {u"ｶｲｼｬｲﾝ", u"会社員"}});
  d.m_incrementalMode = 1;
  SetReading(R(u"ｶｲ"), "kai", {0, 2, 3});
  ASSERT_EQ(1, Peer::MakeIncrementalKoho(session_, 0, 0, 0, 0));
  const std::vector<std::u16string> both = SideTexts();
  for (const char16_t* text : {u"会議室", u"会社員"}) {
    EXPECT_NE(both.end(), std::find(both.begin(), both.end(), text)) << "offered";
  }
  for (size_t i = 0; i < both.size(); ++i) EXPECT_EQ(DWORD{BYWAY_INCREMENTAL}, SideType(int(i)));
  EXPECT_EQ(static_cast<int>(both.size()), d.m_abbrevBywayCnt);
  EXPECT_EQ(R(u"ｶｲ"), Reading()) << "the reading as typed";
  EXPECT_EQ(0, ce_->CurBunsetuNum);
  EXPECT_EQ(kEditReading, d.m_editState);
  EXPECT_EQ(0, d.m_decHisApplyMode);
  EXPECT_EQ(2, d.m_increYomiLen);

  // The same reading again: the list stays as it was.
  d.m_pBywayCandidateMgr->SetCursorPos(1);
  d.m_bywayDspStat = 1;
  ASSERT_EQ(1, Peer::MakeIncrementalKoho(session_, 0, 0, 0, 0));
  EXPECT_EQ(both, SideTexts());
  EXPECT_EQ(1, d.m_pBywayCandidateMgr->GetCursor()) << "not made again";

  // None with the cursor inside the reading, after committed clauses, in
  // conversion mode 2; an empty reading empties the list and its strings.
  d.m_yomiCsr = 1;
  EXPECT_EQ(0, Peer::MakeIncrementalKoho(session_, 0, 0, 0, 0));
  EXPECT_TRUE(SideTexts().empty());
  d.m_yomiCsr = 2;
  ce_->PreBunsetuNum = 1;
  EXPECT_EQ(0, Peer::MakeIncrementalKoho(session_, 0, 0, 0, 1));
  EXPECT_TRUE(SideTexts().empty());
  ce_->PreBunsetuNum = 0;
  ce_->HenMode = 2;
  EXPECT_EQ(0, Peer::MakeIncrementalKoho(session_, 0, 0, 0, 1));
  ce_->HenMode = 0;
  ASSERT_EQ(1, Peer::MakeIncrementalKoho(session_, 0, 0, 0, 1));
  EXPECT_EQ(both, SideTexts());
  SetReading("", "", {0});
  Peer::MakeIncrementalKoho(session_, 0, 0, 0, 0);
  EXPECT_TRUE(SideTexts().empty());
  EXPECT_EQ(0, d.m_increYomiLen);
  EXPECT_EQ(0, d.m_abbrevBywayCnt);

  // Today's date among the completions of a year carries the date bit
  // beside the incremental one.
  quibtest::FixedClock clock(2006, 5, 3, 9, 5);
  S_VARAZ_DATEFORMATLIST formats{};
  formats.Count = 1;
  formats.Format[0] = qbtime::MakeFormatCode(5, 0, 3);
  ce_->SetDateFormatList(&formats);
  ce_->NowDateGuess = 1;
  SetReading("2006", "2006", {0, 1, 2, 3, 4}, 0x24);
  ASSERT_EQ(1, Peer::MakeIncrementalKoho(session_, 0, 0, 0, 1));
  const std::vector<std::u16string> dates = SideTexts();
  const auto date = std::find(dates.begin(), dates.end(), u"2006年5月3日(水) 9時05分");
  ASSERT_NE(dates.end(), date);
  EXPECT_EQ(DWORD{BYWAY_INCREMENTAL | BYWAY_DATE}, SideType(static_cast<int>(date - dates.begin())));
}

// Case expansion switches the case forms of the list it applies to and
// builds that list again; pressed twice it is back where it was.
TEST_F(CompletionTest, CaseExpansionSwitchesTheListItAppliesToAndBack) {
  auto& d = Data(session_);
  Histories({{u"ｶｲｷﾞｼﾂ", u"会議室"}, {u"ｶｲｼｬｲﾝ", u"会社員"}});
  d.m_incrementalMode = 1;
  SetReading(R(u"ｶｲ"), "kai", {0, 2, 3});
  ASSERT_EQ(1, Peer::MakeIncrementalKoho(session_, 0, 0, 0, 0));
  const std::vector<std::u16string> side = SideTexts();
  ASSERT_FALSE(side.empty());
  for (short expected : {1, 0}) {
    Run(kFnCaseExpansion);
    EXPECT_EQ(expected, d.m_aaExpandMode) << "the side candidates";
    EXPECT_EQ(1, d.m_abbrevExpandFlg);
    EXPECT_EQ(side, SideTexts()) << "made again with no case forms to add";
    EXPECT_EQ(kEditReading, d.m_editState);
    EXPECT_EQ(0, d.m_aaExpandPos);
  }

  // A completion list shown by completion conversion is built again.
  d.m_abbrevExpandFlg = 0;
  Run(kFnCompletion);
  HistoryBlock history;
  history.Add({u"ｶｲｷﾞｼﾂ", u"会議室"});
  history.Add({u"ｶｲｼｬｲﾝ", u"会社員"});
  Peer::CnvComplement(session_, history.get(), nullptr);
  ASSERT_EQ(1, ce_->CurBunsetuNum);
  const std::vector<std::u16string> list = CandidateTexts();
  ASSERT_FALSE(list.empty());
  for (short expected : {1, 0}) {
    Run(kFnCaseExpansion);
    EXPECT_EQ(expected, d.m_aaExpandMode) << "the completion list";
    EXPECT_EQ(1, d.m_abbrevExpandFlg);
    EXPECT_EQ(kShowAgain, d.m_kohoDspReq) << "the list shown again";
    EXPECT_EQ(list, CandidateTexts());
  }

  // Sorted, the list stays as the user ordered it.
  d.m_kohoSortKind = 1;
  Run(kFnCaseExpansion);
  EXPECT_EQ(0, d.m_aaExpandMode);
}

class DocumentFeedTest : public quibtest::EditSession {};

// The text that follows in the document is converted with the reading;
// kept as a clause of its own it is taken off again, joined to the
// reading's clauses the conversion runs once more without it.
TEST_F(DocumentFeedTest, TheFedTextIsTakenOffOrTheConversionRunsWithoutIt) {
  auto& d = Data(session_);
  const std::string fed = R(u"ｶﾞ");
  auto feed = [&] {
    SetReading(R(u"ｱｲ"), "ai", {0, 1, 2});
    std::memcpy(d.m_sfixYomi, fed.data(), fed.size());
    d.m_sfixYomiLen = static_cast<short>(fed.size());
    std::memcpy(d.m_sfixHyoki, u"が", 2);
    d.m_sfixHyokiLen = 2;
    ce_->bDocFeedAddMode = 1;
  };
  feed();
  Script({{2, u"愛"}, {1, u"が", 1, 0x04}});
  Peer::DocFeedLoopStc(session_);
  EXPECT_EQ(1, ce_->CurBunsetuNum) << "the fed clause is taken off";
  EXPECT_EQ(u"愛", Notation());
  EXPECT_EQ(R(u"ｱｲ"), Reading());
  EXPECT_EQ(2, d.m_yomiCsr);
  EXPECT_EQ(2, calls_);

  // The analysis joined the fed text to the reading: once more without it.
  feed();
  Script({{3, u"愛が", 0, 0, true}, {2, u"藍"}});
  Peer::DocFeedLoopStc(session_);
  EXPECT_EQ(1, ce_->CurBunsetuNum);
  EXPECT_EQ(u"藍", Notation());
  EXPECT_EQ(R(u"ｱｲ"), Reading());
  EXPECT_EQ(1, ce_->bDocFeedAddMode) << "the mode stays for the next conversion";

  // A clause that reads like the fed text but has another notation is not it.
  feed();
  Script({{2, u"愛"}, {1, u"蛾", 1, 0x04, true}, {2, u"藍"}});
  Peer::DocFeedLoopStc(session_);
  EXPECT_EQ(u"藍", Notation());
}

}  // namespace
