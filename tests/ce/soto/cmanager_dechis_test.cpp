// What the user committed before, as compositions and candidates: the
// replica of the host's histories, the history texts built from it within
// the composition's limits, the redo of the last commit with the older
// sentences as its candidates, and a composition or result made one clause.
// The histories are written here as a desktop writes them.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../fixed_clock.h"
#include "ce/decision_history.h"
#include "ce/history_word.h"
#include "ce/kousei_mode.h"
#include "ce/qbtime_format.h"
#include "ce/reading_text.h"
#include "ce/soto/auto_abbrev.h"
#include "ce/soto/cmanager.h"
#include "ce/soto/fwdmatch/dic_engine.h"
#include "common/varaz_commondata.h"
#include "edit_session.h"
#include "platform/core/decision_stock.h"

namespace {

using quibtest::Data;
using quibtest::Peer;
using quibtest::R;

constexpr short kSentence = 100;
constexpr short kApplyCompletion = 1, kApplyRedo = 2;
constexpr DWORD kAppended = 0x4000000;  // a candidate the list procedures appended

// One clause of a commit: reading (half-width katakana; empty for none),
// notation, and the stem's reading bytes and notation units (-1 the
// whole).
struct C {
  std::u16string reading, notation;
  int stem = -1, stemNotation = -1;
};

// A history as a desktop keeps it, written one commit at a time.
class History {
 public:
  History() : block_(new tag_DecData()) {
    std::memset(block_.get(), 0, sizeof(tag_DecData));
    ResetDecData(block_.get());
    stock_.Init(block_.get());
  }
  // One commit: its first clause starts a sentence, the others go on.
  History& Commit(const std::vector<C>& clauses) {
    static const unsigned char kNoun[20] = {};
    for (size_t i = 0; i < clauses.size(); ++i) {
      const C& c = clauses[i];
      const std::string reading = R(c.reading);
      const int r = static_cast<int>(reading.size()), n = static_cast<int>(c.notation.size());
      std::vector<WCHAR> notation(c.notation.begin(), c.notation.end());
      EXPECT_EQ(1, stock_.AddRecord(static_cast<unsigned char>(r), static_cast<unsigned char>(n), 0,
                                    static_cast<unsigned char>(c.stem < 0 ? r : c.stem),
                                    static_cast<unsigned char>(c.stemNotation < 0 ? n : c.stemNotation),
                                    i == 0 ? 5 : 1,
                                    reinterpret_cast<const unsigned char*>(reading.data()),
                                    notation.data(), kNoun))
          << "clause " << i;
    }
    return *this;
  }
  tag_DecData* get() { return block_.get(); }

 private:
  std::unique_ptr<tag_DecData> block_;
  CDecisionStock stock_;
};

// One text as GetDecHisUserComposition gives it.
struct Text {
  int found = 0;
  std::string reading;
  std::u16string notation;
  std::vector<short> readingStops, notationStops;
  short next = -1, start = -1;
};

class HistoryCandidatesTest : public quibtest::EditSession {
 protected:
  Text Get(History& history, short start, short count = kSentence, int fuzoOnly = 0) {
    int ok = 1;
    CDecisionHistory his(history.get(), CDecisionBunsetu::kSourceHistory, &ok);
    EXPECT_EQ(1, ok);
    unsigned char reading[201] = {};
    WCHAR notation[101] = {};
    short readingStops[102] = {}, notationStops[102] = {};
    short readingLen = 0, notationLen = 0;
    Text t;
    t.found = Peer::GetDecHisUserComposition(session_, &his, start, &t.next, reading, &readingLen,
                                             readingStops, notation, &notationLen, notationStops,
                                             &t.start, fuzoOnly, count);
    if (t.found) {
      t.reading.assign(reinterpret_cast<const char*>(reading), readingLen);
      t.notation.assign(reinterpret_cast<const char16_t*>(notation), notationLen);
      EXPECT_EQ(0, notation[notationLen]) << "the notation is terminated";
      for (short k = 0; k <= 100; ++k) {
        t.readingStops.push_back(readingStops[k]);
        t.notationStops.push_back(notationStops[k]);
        if (k > 0 && readingStops[k] == readingLen) break;
      }
    }
    return t;
  }
  // Puts the host's two blocks in force as the redo (or the completion)
  // command would.
  void Replica(History* history, History* learning = nullptr, short apply = kApplyRedo) {
    Data(session_).m_decHisApplyMode = apply;
    Peer::InitDecHisReplica(session_, history != nullptr ? history->get() : nullptr,
                            learning != nullptr ? learning->get() : nullptr, 1);
  }
};

TEST_F(HistoryCandidatesTest, ASentenceIsTheNewestCommitsClausesWithinTheTextLimits) {
  const std::u16string seventy(70, u'ｱ');
  const std::u16string sixty(60, u'亜');
  const struct {
    const char* what;
    std::vector<std::vector<C>> commits;  // oldest first
    short start;
    int found;
    std::string reading;
    std::u16string notation;
    std::vector<short> readingStops, notationStops;
    short next;
  } cases[] = {
      {"the clauses of one commit, oldest first",
       {{{u"ｱｲ", u"愛"}}, {{u"ｶﾝｼﾞ", u"漢字"}, {u"ｦ", u"を"}}},
       0, 1, R(u"ｶﾝｼﾞｦ"), u"漢字を", {0, 4, 5}, {0, 2, 3}, 2},
      {"an older sentence from its own start", {{{u"ｱｲ", u"愛"}}, {{u"ｶﾝｼﾞ", u"漢字"}, {u"ｦ", u"を"}}},
       2, 1, R(u"ｱｲ"), u"愛", {0, 2}, {0, 1}, 3},
      {"the reading would pass 200 bytes: the clauses that fit",
       {{{seventy, u"一"}, {seventy, u"二"}, {seventy, u"三"}}},
       0, 1, R(seventy + seventy), u"二三", {0, 70, 140}, {0, 1, 2}, 2},
      {"the notation would pass 100 units", {{{u"ｲ", sixty}, {u"ﾛ", sixty}}},
       0, 1, R(u"ﾛ"), sixty, {0, 1}, {0, 60}, 1},
      {"not even the newest clause fits", {{{std::u16string(201, u'ｱ'), u"長"}}}, 0, 0, "", u"", {}, {}, -1},
      {"a notation without reading reads as a space", {{{u"", u"★"}, {u"ﾉ", u"の"}}},
       0, 1, R(u" ﾉ"), u"★の", {0, 1, 2}, {0, 1, 2}, 2},
      {"past the oldest record", {{{u"ｱｲ", u"愛"}}}, 1, 0, "", u"", {}, {}, -1},
  };
  for (const auto& c : cases) {
    History history;
    for (const auto& commit : c.commits) history.Commit(commit);
    const Text t = Get(history, c.start);
    ASSERT_EQ(c.found, t.found) << c.what;
    if (!c.found) continue;
    EXPECT_EQ(c.reading, t.reading) << c.what;
    EXPECT_EQ(c.notation, t.notation) << c.what;
    EXPECT_EQ(c.readingStops, t.readingStops) << c.what;
    EXPECT_EQ(c.notationStops, t.notationStops) << c.what;
    EXPECT_EQ(c.next, t.next) << c.what;
    EXPECT_EQ(c.start, t.start) << c.what;
  }
}

TEST_F(HistoryCandidatesTest, ATextWithARestrictedCharacterGivesWayToTheNextOlderOne) {
  History history;
  history.Commit({{u"ｱｲ", u"愛"}}).Commit({{u"ｶﾞｲｼﾞ", u"外\uE001"}});
  EXPECT_EQ(u"外\uE001", Get(history, 0).notation) << "allowed while the check is off";
  // Private-use characters restricted, in the user's own texts too.
  ce_->KouseiMode->SetOrgMode(CKouseiMode::KOUSEI_ENVDEPCHAR, 4);
  ce_->KouseiMode->SetOrgMode(CKouseiMode::KOUSEI_ENVDEPCHAR_KIND, 0x4);
  ce_->KouseiMode->SetOrgMode(CKouseiMode::KOUSEI_ENVDEPCHAR_USER, 1);
  const Text t = Get(history, 0);
  ASSERT_EQ(1, t.found);
  EXPECT_EQ(u"愛", t.notation);
  EXPECT_EQ(1, t.start) << "where the text offered starts";
  EXPECT_EQ(2, t.next);
}

TEST_F(HistoryCandidatesTest, ACompletionTextTakesCountedClausesCutToTheComposition) {
  History history;
  // 山に|学校へ: each a stem and a particle.
  history.Commit({{u"ﾔﾏﾆ", u"山に", 2, 1}, {u"ｶﾞｯｺｳﾍ", u"学校へ", 5, 2}});
  SetPlainReading(20);
  Text t = Get(history, 0, 2);
  EXPECT_EQ(u"山に学校へ", t.notation) << "two whole clauses";
  t = Get(history, 0, 2, 1);
  EXPECT_EQ(R(u"ﾆｶﾞｯｺｳﾍ"), t.reading) << "the oldest gives its ancillary part only";
  EXPECT_EQ(u"に学校へ", t.notation);
  EXPECT_EQ((std::vector<short>{0, 1, 7}), t.readingStops);
  EXPECT_EQ((std::vector<short>{0, 1, 4}), t.notationStops);
  // The composition's reading ends inside the newest clause's particle.
  SetPlainReading(5);
  t = Get(history, 0, 1);
  EXPECT_EQ(R(u"ｶﾞｯｺｳ"), t.reading);
  EXPECT_EQ(u"学校", t.notation);
  EXPECT_EQ((std::vector<short>{0, 5}), t.readingStops);
  EXPECT_EQ((std::vector<short>{0, 2}), t.notationStops);
}

TEST_F(HistoryCandidatesTest, TheReplicaIsInForceOnlyWithGoodBlocks) {
  History history, learning;
  history.Commit({{u"ｱｲ", u"愛"}});
  auto& d = Data(session_);
  // The host answered without a block.
  d.m_decHisApplyMode = kApplyRedo;
  QUIBCEPACKET p = {};
  ASSERT_EQ(1, QUIBcmmu(QUIBCE_REQ_SET_RESULT_STC_CLASS, session_, &p));
  EXPECT_EQ(0, d.m_decHisReplicaFlg);
  EXPECT_EQ(0, d.m_decHisApplyMode);
  // A snapshot builds the objects without putting them in force.
  d.m_decHisApplyMode = 7;
  p = {};
  p.pArg[0] = history.get();
  p.pArg[1] = learning.get();
  ASSERT_EQ(1, QUIBcmmu(QUIBCE_REQ_SET_RESULT_STC_CLASS, session_, &p));
  EXPECT_EQ(0, d.m_decHisReplicaFlg);
  EXPECT_NE(nullptr, d.m_pDecHisReplica);
  EXPECT_NE(nullptr, d.m_pDecHisReplica2);
  EXPECT_NE(nullptr, d.m_pDecHisDelWord);
  // A command's build puts them in force; ending the command keeps them.
  Replica(&history, &learning);
  EXPECT_EQ(1, d.m_decHisReplicaFlg);
  d.m_spellDecoration = 1;
  Peer::DeInitDecHisReplicaCall(session_, 0);
  EXPECT_EQ(0, d.m_decHisReplicaFlg);
  EXPECT_EQ(0, d.m_decHisApplyMode);
  EXPECT_EQ(0, d.m_spellDecoration);
  EXPECT_NE(nullptr, d.m_pDecHisReplica);
  // The next build frees and rebuilds them; a block that is no history
  // keeps the replica out of force.
  learning.get()->dwValid = 0;
  Replica(&history, &learning);
  EXPECT_EQ(0, d.m_decHisReplicaFlg);
  EXPECT_NE(nullptr, d.m_pDecHisReplica);
  Replica(&history);
  EXPECT_EQ(1, d.m_decHisReplicaFlg) << "one block is enough";
  EXPECT_EQ(nullptr, d.m_pDecHisReplica2);
  Peer::DeInitDecHisReplicaCall(session_, 1);
  EXPECT_EQ(nullptr, d.m_pDecHisReplica);
  EXPECT_EQ(nullptr, d.m_pDecHisDelWord);
}

TEST_F(HistoryCandidatesTest, RedoMakesTheLastCommitOneClauseWithTheOlderOnesAsCandidates) {
  History history;
  history.Commit({{u"ｱｲ", u"愛"}})
      .Commit({{u"ﾜﾀｼﾊ", u"私は", 3, 1}})
      .Commit({{u"ｶﾞｸｾｲ", u"学生"}, {u"ﾃﾞｽ", u"です"}});
  SetPlainReading(0);
  Data(session_).m_editState = kEditEmpty;
  Replica(&history);
  ASSERT_EQ(1, Peer::GetDecHis1stComposition(session_, 1));
  EXPECT_EQ(R(u"ｶﾞｸｾｲﾃﾞｽ"), Reading());
  EXPECT_EQ(u"学生です", Notation());
  EXPECT_EQ(1, ce_->CurBunsetuNum) << "the sentence is one clause";
  EXPECT_EQ(0x84400000u, ce_->pWordInfo[0].TangoNo);
  EXPECT_EQ(1u, ce_->pWordInfo[0].WordSrc);
  EXPECT_EQ(8, ce_->pWordInfo[0].WordHyoLen);
  EXPECT_EQ(kEditConverted, Data(session_).m_editState);

  Peer::NextHenDecHis1st(session_);
  EXPECT_EQ((std::vector<std::u16string>{u"学生です", u"私は", u"愛"}), CandidateTexts());
  const short* work = Data(session_).m_pDecHisWork.get();
  ASSERT_NE(nullptr, work);
  EXPECT_EQ((std::vector<short>{0, 2, 3}), std::vector<short>(work, work + 3));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(0x10u, ce_->KohoTable[i].KohoSrc) << i;
    EXPECT_EQ(0x80400000u | kAppended, ce_->KohoTable[i].TangoNo) << i;
    EXPECT_EQ(0x40, ce_->KohoTable[i].RowFlag & 0x40) << i << ": shown with its own reading";
  }
  unsigned char reading[201];
  ASSERT_EQ(4, Peer::GetDecHisKohoYomi(session_, 1, reading));
  EXPECT_EQ(R(u"ﾜﾀｼﾊ"), std::string(reinterpret_cast<char*>(reading), 4));
  EXPECT_EQ(0, Peer::GetDecHisKohoYomi(session_, 3, reading)) << "past the list";
}

TEST_F(HistoryCandidatesTest, TheRedoListEndsAtAHundredOrAtATextThatDoesNotFit) {
  History many;
  for (int i = 0; i < 105; ++i) many.Commit({{u"ｱ", std::u16string(1, static_cast<char16_t>(u'一' + i))}});
  SetPlainReading(1);
  Replica(&many);
  Peer::NextHenDecHis1st(session_);
  ASSERT_EQ(100, Data(session_).m_kohoCount);
  EXPECT_EQ(std::u16string(1, static_cast<char16_t>(u'一' + 104)), CandidateTexts()[0]) << "newest first";
  EXPECT_EQ(99, Data(session_).m_pDecHisWork[99]);

  History blocked;
  blocked.Commit({{u"ｱｲ", u"愛"}}).Commit({{std::u16string(201, u'ｱ'), u"長"}}).Commit({{u"ｲﾇ", u"犬"}});
  Replica(&blocked);
  Peer::NextHenDecHis1st(session_);
  EXPECT_EQ((std::vector<std::u16string>{u"犬"}), CandidateTexts());
}

TEST_F(HistoryCandidatesTest, ACompletionOrRedoIsCommittedAsTheClausesItCameFrom) {
  History history;
  history.Commit({{u"ﾔﾏﾆ", u"山に", 2, 1}, {u"ﾉﾎﾞﾙ", u"登る"}});
  SetPlainReading(0);
  Replica(&history);
  // The completion stands as one clause with the history's word code.
  auto completion = [&](const std::u16string& notation, int oldest, int count) {
    std::string reading = R(u"ﾔﾏﾆﾉﾎﾞﾙ");
    std::u16string text = notation;
    ASSERT_EQ(1, Peer::CnvFake(session_, static_cast<short>(reading.size()),
                               reinterpret_cast<unsigned char*>(&reading[0]),
                               static_cast<short>(2 * text.size()), &text[0], 0, nullptr, nullptr));
    HistoryWord w;
    w.oldest = oldest;
    w.count = count;
    ce_->pWordInfo[0].TangoNo = PackHistoryWord(w, 0x84400000);
    ce_->pWordInfo[0].WordSrc = 0;
  };
  completion(u"山に登る", 1, 2);
  ASSERT_EQ(1, Peer::DecHisWordExpand(session_, 0));
  ASSERT_EQ(2, ce_->CurBunsetuNum);
  EXPECT_EQ(3, ce_->pKanaStopTbl[1]);
  EXPECT_EQ(u"山に登る", Notation());
  completion(u"山に昇る", 1, 2);
  ASSERT_EQ(1, Peer::DecHisWordExpand(session_, 0));
  EXPECT_EQ(u"山に昇る", Notation()) << "the notation as committed";
  completion(u"山に登る", 5, 2);
  EXPECT_EQ(0, Peer::DecHisWordExpand(session_, 0)) << "the clauses left the history";

  // A redo candidate: split when it is the history's sentence, not when edited.
  ASSERT_EQ(1, Peer::GetDecHis1stComposition(session_, 1));
  Peer::NextHenDecHis1st(session_);
  Data(session_).m_kohoCurrent = 0;
  ASSERT_EQ(1, Peer::DecHisWordExpand(session_, 0));
  EXPECT_EQ(2, ce_->CurBunsetuNum);
  EXPECT_EQ(1u, ce_->pWordInfo[1].WordSrc);
  ASSERT_EQ(1, Peer::GetDecHis1stComposition(session_, 1));
  Peer::NextHenDecHis1st(session_);
  Data(session_).m_kohoCurrent = 0;
  ce_->CurMentionLen = 6;  // the notation was edited
  EXPECT_EQ(0, Peer::DecHisWordExpand(session_, 0));
}

// The redo commits the sentence as the clauses it was first committed as:
// made one clause, the history would keep it as one record and the next
// redo could no longer tell its clauses apart.
TEST_F(HistoryCandidatesTest, ARedoIsCommittedAsTheClausesOfItsFirstCommit) {
  History history;
  history.Commit({{u"ｶﾞｸｾｲ", u"学生"}, {u"ﾃﾞｽ", u"です"}});
  SetPlainReading(0);
  Data(session_).m_editState = kEditEmpty;
  Replica(&history);
  ASSERT_EQ(1, Peer::GetDecHis1stComposition(session_, 1));
  Peer::NextHenDecHis1st(session_);
  Data(session_).m_kohoCurrent = 0;
  Peer::ZenkakuteiProc(session_);
  EXPECT_EQ(2, ce_->DecBunsetuCnt);
  EXPECT_EQ(2, Data(session_).m_resultClauseCount);
  EXPECT_EQ(5, ce_->DEC_KanaStopTbl[1]);
  EXPECT_EQ(8, ce_->DecYomiLen);
  EXPECT_EQ(8, ce_->DecHyokiLen) << "学生です";
  EXPECT_EQ(4, ce_->DEC_MentionStopTbl[1]);
}

// Each narrowing leaves the completion object's other sources out and sets
// the prediction engine's option; an unknown one switches every source on.
TEST_F(HistoryCandidatesTest, TheNarrowingOfIncrementalCandidatesSetsTheSources) {
  auto& d = Data(session_);
  EXPECT_EQ(1, Peer::SetIncrementalKohoSubMode(session_, 1, 5, 0)) << "no object yet";
  CDicAutoAbbrev* a = Peer::AutoAbbrevForHistory(session_);
  ASSERT_NE(nullptr, a);
  const struct {
    int narrow;
    unsigned long dic;
    int excel;
    short dicAbbrevMode;
    int sub, narrowed, chosen, option, historyOff, predictionOff, postalOff, result;
  } rows[] = {
      {1, 5, 1, 0, 2, 0, 0xFF, -1, 1, 0, 1, 1},    // spreadsheet-function input
      {0, 5, 0, 4, 1, 0, 0xFF, -1, 0, 0, 0, 1},    // no narrowing, prediction allowed
      {1, 0xFF, 0, 0, 1, 0, 0xFF, -1, 0, 1, 0, 1}, // no narrowing, prediction not allowed
      {1, 0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 1},        // a dictionary of the set
      {1, 29, 0, 0, 1, 1, 29, 29, 1, 0, 1, 1},
      {1, 0xFE, 0, 0, 1, 1, 0xFE, 0xFE, 0, 1, 1, 1},  // the decision history
      {1, 0xFD, 0, 0, 1, 1, 0xFD, 0xFD, 1, 1, 0, 1},  // postal codes
      {1, 30, 0, 4, 1, 0, 0xFF, -1, 0, 0, 0, 0},      // unknown: all on
      {1, 252, 0, 0, 1, 0, 0xFF, -1, 0, 0, 0, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << "narrow " << r.narrow << " dic " << r.dic << " excel " << r.excel);
    ce_->DicAbbrevMode = r.dicAbbrevMode;
    a->m_nSubMode = 9;
    a->m_nNarrowFlag = a->m_nPredictOff = a->m_nZipOff = 9;
    d.m_increNarrowFlg = 9;
    d.m_increNarrowDic = 9;
    a->SetNarrowDicOption(0, 0);
    EXPECT_EQ(r.result, Peer::SetIncrementalKohoSubMode(session_, r.narrow, r.dic, r.excel));
    EXPECT_EQ(r.sub, a->m_nSubMode);
    EXPECT_EQ(r.narrowed, d.m_increNarrowFlg);
    EXPECT_EQ(r.chosen, d.m_increNarrowDic);
    // The prediction engine takes the option: a dictionary of the set, or
    // the history's number for none of them; a postal narrowing is not its
    // own and leaves it off.
    const auto* dar = dynamic_cast<const dicmatch::CQuibDarEngine*>(a->PredictEngine());
    ASSERT_NE(nullptr, dar);
    const bool engineNarrows = r.option >= 0 && r.option != 0xFD;
    EXPECT_EQ(engineNarrows ? 1 : 0, dar->IsNarrowDic());
    if (engineNarrows) {
      EXPECT_EQ(r.option == 0xFE ? -1 : r.option, dar->GetNarrowDicNo());
    }
    EXPECT_EQ(r.historyOff, a->m_nNarrowFlag);
    EXPECT_EQ(r.predictionOff, a->m_nPredictOff);
    EXPECT_EQ(r.postalOff, a->m_nZipOff);
  }
}

// Completion conversion: the first completion of the typed reading found in
// the history becomes the composition as one clause, the others its list;
// a reading without a completion leaves the composition as it was.
TEST_F(HistoryCandidatesTest, TheFirstCompletionBecomesTheCompositionAndTheOthersItsList) {
  History history;
  history.Commit({{u"ｶｲｷﾞｼﾂ", u"会議室"}}).Commit({{u"ｶｲｼｬｲﾝ", u"会社員"}});
  ce_->AbbrevAddRireki = 1;
  SetReading(R(u"ｻｲ"), "sai", {0, 2, 3});
  Replica(&history, nullptr, kApplyCompletion);
  EXPECT_EQ(0, Peer::GetDecHis1stComposition(session_, 1));
  EXPECT_EQ(0, ce_->CurBunsetuNum) << "untouched";
  EXPECT_EQ(R(u"ｻｲ"), Reading());

  SetReading(R(u"ｶｲ"), "kai", {0, 2, 3});
  ASSERT_EQ(1, Peer::GetDecHis1stComposition(session_, 1));
  ASSERT_EQ(1, ce_->CurBunsetuNum);
  EXPECT_EQ(R(u"ｶｲ"), Reading()) << "the typed reading stays";
  const std::u16string first = Notation();
  EXPECT_TRUE(first == u"会社員" || first == u"会議室") << std::string(first.begin(), first.end());
  EXPECT_NE(0u, ce_->pWordInfo[0].TangoNo & 0x400000) << "a completion";
  EXPECT_EQ(0x10u, ce_->pWordInfo[0].KohoSrc) << "taken from the history";
  EXPECT_EQ(6, Peer::AutoAbbrevForHistory(session_)->GetDicAbbrevMode())
      << "the session's dictionary completion mode handed over";

  Peer::NextHenDecHis1st(session_);
  const std::vector<std::u16string> list = CandidateTexts();
  ASSERT_EQ(2u, list.size());
  EXPECT_EQ(first, list[0]);
  EXPECT_EQ(first == u"会社員" ? u"会議室" : u"会社員", list[1]);
}

// What was typed in front of the completion (a bracket) stays in front of
// it, and a commit rebuilds it as a clause of its own before the history's.
TEST_F(HistoryCandidatesTest, ATypedPartStandsBeforeTheCompletionsClauses) {
  History history;
  history.Commit({{u"ｶｲｷﾞｼﾂ", u"会議室"}});
  ce_->AbbrevAddRireki = 1;
  SetReading(R(u"｢ｶｲ"), "[kai", {0, 1, 3, 4});
  Replica(&history, nullptr, kApplyCompletion);
  ASSERT_EQ(1, Peer::GetDecHis1stComposition(session_, 1));
  const std::u16string shown = Notation();
  ASSERT_EQ(4u, shown.size()) << std::string(shown.begin(), shown.end());
  EXPECT_EQ(u"会議室", shown.substr(1));
  CDicAutoAbbrev* a = Peer::AutoAbbrevForHistory(session_);
  EXPECT_EQ(1, a->GetSuffixKanaLen());
  EXPECT_EQ(1, a->GetSuffixHyokiLen());
  ASSERT_EQ(1, Peer::DecHisWordExpand(session_, 0));
  ASSERT_EQ(2, ce_->CurBunsetuNum);
  EXPECT_EQ(shown, Notation());
  EXPECT_EQ(1, ce_->pKanaStopTbl[1]);
  EXPECT_EQ(2, ce_->pMentionStopTbl[1]);
  EXPECT_EQ(6, ce_->pWordInfo[1].WordHyoLen) << "the history's clause, 会議室";
}

// A dictionary completion is described by the completion object's word
// services; while no dictionary holds completion words there is nothing to
// rebuild and the composition stays as it is.
TEST_F(HistoryCandidatesTest, ADictionaryCompletionWithoutItsWordIsNotRebuilt) {
  History history;
  history.Commit({{u"ｱｲ", u"愛"}});
  SetPlainReading(0);
  Replica(&history, nullptr, kApplyCompletion);
  ASSERT_NE(nullptr, Peer::AutoAbbrevForHistory(session_));
  std::string reading = R(u"ｷｮｳﾊ");
  std::u16string text = u"今日は";
  ASSERT_EQ(1, Peer::CnvFake(session_, static_cast<short>(reading.size()),
                             reinterpret_cast<unsigned char*>(&reading[0]),
                             static_cast<short>(2 * text.size()), &text[0], 0, nullptr, nullptr));
  ce_->pWordInfo[0].TangoNo = 0x84480000;
  ce_->pWordInfo[0].WordSrc = 0;
  EXPECT_EQ(0, Peer::DecHisWordExpand(session_, 0));
  EXPECT_EQ(1, ce_->CurBunsetuNum);
  EXPECT_EQ(u"今日は", Notation());
}

// A dictionary completion (today's date here) is committed as its word: one
// clause, or two when a typed part stands in front of it; the word's record
// comes from the completion object and spans the word's notation alone.
TEST_F(HistoryCandidatesTest, ADictionaryCompletionBecomesOneClauseTwoWithATypedPart) {
  quibtest::FixedClock clock(2006, 5, 3, 9, 5);
  S_VARAZ_DATEFORMATLIST formats{};
  formats.Count = 1;
  formats.Format[0] = qbtime::MakeFormatCode(5, 0, 3);
  ce_->SetDateFormatList(&formats);
  ce_->NowDateGuess = 1;
  ce_->AbbrevAddRireki = 1;
  History history;
  history.Commit({{u"ｱｲ", u"愛"}});
  const std::u16string date = u"2006年5月3日(水) 9時05分";
  const struct {
    const char* what;
    std::string reading, romaji;
    std::vector<short> offsets;
    short clauses;
  } cases[] = {
      {"the word alone", "2006", "2006", {0, 1, 2, 3, 4}, 1},
      {"behind a typed part", R(u"｢") + "2006", "[2006", {0, 1, 2, 3, 4, 5}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetReading(c.reading, c.romaji, c.offsets);
    Replica(&history, nullptr, kApplyCompletion);
    ASSERT_EQ(1, Peer::GetDecHis1stComposition(session_, 1));
    const std::u16string shown = Notation();
    ASSERT_EQ(0x480000u, ce_->pWordInfo[0].TangoNo & 0x480000u) << "a dictionary word";
    ASSERT_EQ(1, Peer::DecHisWordExpand(session_, 0));
    ASSERT_EQ(c.clauses, ce_->CurBunsetuNum);
    EXPECT_EQ(shown, Notation());
    EXPECT_EQ(date, shown.substr(shown.size() - date.size()));
    EXPECT_EQ(2 * date.size(), ce_->pWordInfo[c.clauses - 1].WordHyoLen);
    if (c.clauses == 2) {
      EXPECT_EQ(1, ce_->pKanaStopTbl[1]) << "the typed part's reading";
      EXPECT_EQ(2, ce_->pMentionStopTbl[1]) << "and its notation";
    }
  }
}

TEST_F(HistoryCandidatesTest, ACommittedResultBecomesOneClause) {
  ce_->DecBunsetuCnt = 2;
  ce_->DecYomiLen = 5;
  ce_->DecHyokiLen = 6;
  ce_->DEC_KanaStopTbl[1] = 3;
  ce_->DEC_WordInfo[0].FuzoYomiLen = 1;
  ce_->DEC_CatStatetbl[0] = 1;
  Peer::ResultRound1Bunsetu(session_, 0, 0);
  EXPECT_EQ(1, ce_->DecBunsetuCnt);
  EXPECT_EQ(5, ce_->DEC_KanaStopTbl[1]);
  EXPECT_EQ(6, ce_->DEC_MentionStopTbl[1]);
  EXPECT_EQ(6, ce_->DEC_WordInfo[0].WordHyoLen);
  EXPECT_EQ(0, ce_->DEC_WordInfo[0].FuzoYomiLen);
  EXPECT_EQ(0x84000000u, ce_->DEC_WordInfo[0].TangoNo);
  EXPECT_EQ(0, ce_->DEC_CatStatetbl[0]);
  const auto& d = Data(session_);
  EXPECT_EQ(1, d.m_resultClauseCount);
  EXPECT_EQ(2, d.m_undoJyflg) << "undo gives back one clause in the conversion state";
  EXPECT_EQ(5, d.m_undoKnblst);
  EXPECT_EQ(5, d.m_undoKnyest);
  EXPECT_EQ(0, d.m_undoKakuBunsetuCnt);
  EXPECT_EQ(1, d.m_undoBstSiftReq);
}

}  // namespace
