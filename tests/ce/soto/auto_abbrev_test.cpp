// The completion shown while typing: when it searches, when it shows, what
// it learns from completions passed over.
#include "ce/soto/auto_abbrev.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../history_block.h"
#include "../reading_text.h"
#include "ce/abbrev_delete_word.h"
#include "ce/convert_engine.h"
#include "ce/decision_history.h"

namespace {

using quibtest::Clause;
using quibtest::HistoryBlock;
using quibtest::R;
using quibtest::U;

class AutoPeer : public CAutoAbbrev {
 public:
  using CAutoAbbrev::CAutoAbbrev;
  int Hit() const { return m_bHit; }
};

class AutoAbbrevTest : public ::testing::Test {
 protected:
  AutoAbbrevTest() : engine_(nullptr) { engine_.AbbrevAddRireki = 1; }

  // Each call adds a block and keeps the earlier ones, so a test can make a further history while
  // the first is still in use.
  std::unique_ptr<CDecisionHistory> Make(const std::vector<Clause>& clauses, int source) {
    blocks_.push_back(std::make_unique<HistoryBlock>());
    for (const Clause& c : clauses) blocks_.back()->Add(c);
    int ok = 1;
    auto h = std::make_unique<CDecisionHistory>(blocks_.back()->get(), source, &ok);
    EXPECT_EQ(ok, 1);
    return h;
  }
  // The completion object is built anew each time, so failed romaji and passed-over completions
  // from an earlier Build do not carry over. There is no delete list here.
  void Build(const std::vector<Clause>& h0, const std::vector<Clause>& h1, int mode) {
    history0_ = Make(h0, 0);
    history1_ = h1.empty() ? nullptr : Make(h1, 1);
    auto_ = std::make_unique<AutoPeer>(&engine_, history0_.get(), history1_.get(), nullptr, mode);
  }
  // What is shown after typing: kana input types the reading bytes as keys.
  std::u16string Type(const std::string& reading, const std::string& keys) {
    WCHAR notation[201] = {};
    if (!auto_->GetAutoAbbrevString(U(reading), nullptr, static_cast<int>(reading.size()),
                                    U(keys), static_cast<int>(keys.size()), 0, nullptr, notation))
      return u"";
    std::u16string s;
    // The call returns no length, so the text is read up to its terminating zero.
    for (int i = 0; notation[i] != 0; ++i) s += static_cast<char16_t>(notation[i]);
    return s;
  }
  std::u16string TypeKana(const std::u16string& kana) { return Type(R(kana), R(kana)); }

  // auto_ is declared last and so destroyed first, before the histories it points to and the
  // blocks under them.
  CConvertEngine engine_;
  std::vector<std::unique_ptr<HistoryBlock>> blocks_;
  std::unique_ptr<CDecisionHistory> history0_;
  std::unique_ptr<CDecisionHistory> history1_;
  std::unique_ptr<AutoPeer> auto_;
};

TEST_F(AutoAbbrevTest, TheModeDecidesHowMuchIsTypedBeforeASearch) {
  Build({{u"ｶｲｷﾞｼﾂ", u"会議室"}}, {}, 0);
  EXPECT_EQ(TypeKana(u"ｶｲ"), u"");
  // Hit tells whether a search found something, apart from what was shown. It separates a search
  // not made from a completion found but held back.
  EXPECT_EQ(auto_->Hit(), 0) << "mode 0 does not search two kana";
  auto_->SetAutoAbbrevMode(2);
  EXPECT_EQ(TypeKana(u"ｶｲ"), u"会議室");
  EXPECT_EQ(auto_->Hit(), 1);
  auto_->SetAutoAbbrevMode(7);
  EXPECT_EQ(auto_->GetAutoAbbrevMode(), 0) << "an unknown mode is mode 0";
}

TEST_F(AutoAbbrevTest, ACompletionShorterThanTheModeAsksIsNotShown) {
  Build({{u"abcdxyz", u"abcdxyz"}}, {}, 0);
  EXPECT_EQ(Type("abcd", "abcd"), u"abcdxyz");
  Build({{u"abcdxyz", u"ABC"}}, {}, 0);
  EXPECT_EQ(Type("abcd", "abcd"), u"") << "three units where mode 0 needs four";
  // The search did find ABC, so the hit stays set; only the display is refused for its length.
  EXPECT_EQ(auto_->Hit(), 1);
}

TEST_F(AutoAbbrevTest, ARomajiThatFoundNothingIsNotSearchedAgainUntilABracketComesFirst) {
  Build({{u"ｱ", u"亜"}}, {}, 2);
  EXPECT_EQ(Type("ab", "ab"), u"");
  // The history learns abcd meanwhile; typing on after ab makes no search.
  auto later = Make({{u"abcdef", u"abcdef"}}, 0);
  // SetHistory swaps the history but leaves the failed ab in force, so abc, which begins with it,
  // finds nothing although abcdef is now there.
  auto_->SetHistory(later.get(), nullptr, nullptr);
  EXPECT_EQ(Type("abc", "abc"), u"");
  const std::u16string bracketed = Type("(abc", "(abc");
  EXPECT_EQ(bracketed.substr(1), u"abcdef") << "a bracket first clears the failed romaji";
  EXPECT_EQ(Type("abc", "abc"), u"abcdef");
  // The local history ends with this test body, before auto_ does, so the fixture's own is put
  // back.
  auto_->SetHistory(history0_.get(), nullptr, nullptr);
}

TEST_F(AutoAbbrevTest, AHistoryOneCompletionPassedOverTwiceGivesWayUntilCommitted) {
  Build({{u"ｶｲｼｬｲﾝ", u"会社員"}}, {{u"ｶｲｷﾞｼﾂ", u"会議室"}}, 2);
  // The best hit of history 1 is preferred. Typing on to ｶｲｼ rules out ｶｲｷﾞｼﾂ, which counts as
  // passing 会議室 over; after the second time ｶｲ shows 会社員.
  EXPECT_EQ(TypeKana(u"ｶｲ"), u"会議室");
  EXPECT_EQ(TypeKana(u"ｶｲｼ"), u"会社員");  // passed over once
  EXPECT_EQ(TypeKana(u"ｶｲ"), u"会議室");
  EXPECT_EQ(TypeKana(u"ｶｲｼ"), u"会社員");  // twice
  EXPECT_EQ(TypeKana(u"ｶｲ"), u"会社員") << "history 0's best instead";
  // Committing 会議室 clears its count, so the same two kana offer it again.
  auto_->NotifyConfirmation(reinterpret_cast<const WCHAR*>(u"会議室"), 3);
  EXPECT_EQ(TypeKana(u"ｶｲ"), u"会議室");
}

TEST_F(AutoAbbrevTest, TheTwentyFirstPassedOverCompletionDropsTheOldest) {
  Build({{u"ｱ", u"亜"}}, {}, 2);
  // The texts run from 0x4E00 to 0x4E14. The list holds 20, so the last one pushes out 0x4E00 and
  // 0x4E01 becomes the front.
  for (int i = 0; i < 21; ++i) {
    const WCHAR text[2] = {static_cast<WCHAR>(0x4E00 + i), 0};
    auto_->disableKoho(text, 1, 2);
  }
  const auto& list = auto_->DisabledList();
  ASSERT_EQ(list.size(), 20u);
  EXPECT_EQ(list.front().pHyoki[0], 0x4E01);
  EXPECT_EQ(list.back().pHyoki[0], 0x4E00 + 20);
  // Passing one over again moves it to the end and counts it.
  const WCHAR again[2] = {0x4E05, 0};
  // 0x4E05 is still in the list, so it is moved and its count goes to 2, the count at which a
  // completion is treated as disabled. The reference taken above sees the change.
  auto_->disableKoho(again, 1, 2);
  EXPECT_EQ(list.back().pHyoki[0], 0x4E05);
  EXPECT_EQ(list.back().wCount, 2);
  EXPECT_EQ(auto_->isDisabledKoho(again, 1), 1);
}

TEST_F(AutoAbbrevTest, AcceptingTheShownCompletionGivesExactlyIt) {
  // Two clauses begin with ｶｲ. 会議室 is the newest, at position 0, and the low eleven bits checked
  // below show that accepting takes this entry and not 会議室前.
  Build({{u"ｶｲｷﾞｼﾂﾏｴ", u"会議室前"}, {u"ｱ", u"亜"}, {u"ｶｲｷﾞｼﾂ", u"会議室"}}, {}, 2);
  const std::string kai = R(u"ｶｲ");
  EXPECT_EQ(TypeKana(u"ｶｲ"), u"会議室");
  WCHAR notation[201] = {};
  HTBL2 info;
  ASSERT_EQ(auto_->GetAbbrevFirst(U(kai), 2, nullptr, U(kai), 2, 0, nullptr, notation, &info, 0), 1);
  EXPECT_EQ(std::u16string(notation, notation + 3), u"会議室");
  EXPECT_EQ(info.TangoNo & 0x7FF, 0u);
  // Suspended: nothing is shown until the display starts again.
  auto_->SuspendAutoAbbrev();
  EXPECT_EQ(TypeKana(u"ｶｲ"), u"");
  auto_->Init();
  // Init lifts the suspension, and the same reading shows its completion again.
  EXPECT_EQ(TypeKana(u"ｶｲ"), u"会議室");
}

}  // namespace
