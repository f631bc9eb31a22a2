// Stepping through the candidate list with the convert key and its reverse:
// when the candidate window opens, when the clause shows its reading, the
// rebuild of a short list, the page keys, and the chosen candidate taken
// into the clause. The conversion and the analyser's list are scripted:
// the clause ｶﾝｼﾞ converts to 漢字 and its list holds `size` candidates.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "edit_session.h"

namespace {

using quibtest::Data;
using quibtest::Peer;

constexpr short kWndNone = -1;
constexpr short kWndOpen = static_cast<short>(0x8000);

// What a step leaves: the cursor, the edit state and the window request.
struct Shown {
  int cursor;
  short state, wnd;
  bool operator==(const Shown& o) const {
    return cursor == o.cursor && state == o.state && wnd == o.wnd;
  }
};

std::ostream& operator<<(std::ostream& os, const Shown& s) {
  return os << "{cursor " << s.cursor << ", state " << s.state << ", window " << std::hex << s.wnd
            << std::dec << "}";
}

class KohoStepTest : public quibtest::EditSession {
 protected:
  void SetUp() override {
    EditSession::SetUp();
    ce_->HenMode = 0;
  }

  // Types ｶﾝｼﾞ and converts it; the list the analyser gives the clause
  // holds `size` candidates, the clause itself first, then 候1, 候2, ...
  // (candidate k covering the reading but its last kana ｼﾞ when `tails`).
  void Converted(int size, bool tails = false) {
    size_ = size;
    tails_ = tails;
    builds_ = 0;
    Data(session_).m_wndRequest = kWndNone;  // the window of an earlier list is gone
    Type("kanji");
    Script({{4, u"漢字"}});
    const auto scripted = Data(session_).m_segmentStep;
    Data(session_).m_segmentStep = [this, scripted] {
      if (ce_->m_nSepKind != 2) return scripted();
      ++builds_;
      for (int k = ce_->KohoCount; k < size_; ++k) Append(k);
      return static_cast<short>(0x20);
    };
    Key(QUIBCE_KEY_SPACE);
    ASSERT_EQ(kEditConverted, Data(session_).m_editState);
  }
  void Append(int k) {
    const std::u16string text = u"候" + std::u16string(1, static_cast<char16_t>(u'0' + k));
    ASSERT_TRUE(ce_->ResizeKohoTable(k + 1));
    ASSERT_TRUE(ce_->ResizeKohoBuf(ce_->KohoBufUsed + 4));
    HTBL& e = ce_->KohoTable[k];
    e.clear();
    e.WordHyoLen = 4;
    e.FuzoYomiLen = tails_ ? 2 : 0;
    e.TangoNo = 0x100u + k;
    e.HyokiPos = static_cast<WORD>(ce_->KohoBufUsed);
    std::memcpy(ce_->KohoBuf + ce_->KohoBufUsed, text.data(), 4);
    ce_->KohoBufUsed = static_cast<short>(ce_->KohoBufUsed + 4);
    ce_->KohoCount = static_cast<short>(k + 1);
  }
  Shown Step(WORD key = QUIBCE_KEY_SPACE) {
    Key(key);
    return {Data(session_).m_kohoCurrent, Data(session_).m_editState, Data(session_).m_wndRequest};
  }

  int size_ = 0;
  bool tails_ = false;
  int builds_ = 0;
};

TEST_F(KohoStepTest, TheWindowOpensAtThePressThatKohoSw1Names) {
  const struct {
    const char* what;
    short sw1;
    int size;
    std::vector<Shown> steps;
  } cases[] = {
      {"press 2 of a list of three: the first step opens it", 2, 3, {{1, 7, kWndOpen}}},
      {"press 3 of four: in line first, then open", 3, 4, {{1, 2, kWndNone}, {2, 7, kWndOpen}}},
      {"a list of two opens only for its groups", 2, 2, {{1, 2, kWndNone}}},
      {"below 2 it never opens: round through the reading", 1, 3,
       {{1, 2, kWndNone}, {2, 2, kWndNone}, {0, 3, kWndNone}, {0, 2, kWndNone}}},
  };
  for (const auto& c : cases) {
    Data(session_).m_kohoSw1 = c.sw1;
    Data(session_).m_kohoSw2 = 1;
    Converted(c.size);
    for (size_t k = 0; k < c.steps.size(); ++k) EXPECT_EQ(c.steps[k], Step()) << c.what << ", step " << k + 1;
    Key(QUIBCE_KEY_ENTER);
  }
}

TEST_F(KohoStepTest, ASingleCandidateShowsTheReadingAndThenTheExtendedList) {
  Data(session_).m_kohoSw2 = 1;
  Converted(1);
  EXPECT_EQ((Shown{0, 3, kWndNone}), Step());
  EXPECT_EQ(u"かんじ", Notation()) << "the clause shows its reading";
  EXPECT_EQ(1, builds_);
  size_ = 2;  // the extended run finds one more form
  EXPECT_EQ((Shown{0, 2, kWndNone}), Step());
  EXPECT_EQ(2, builds_) << "rebuilt once";
  EXPECT_EQ(1, ce_->GetKohoExtendMode());
  EXPECT_EQ(u"漢字", Notation()) << "its first candidate again";

  // Without KohoSw2 the reading has no place in the round.
  Key(QUIBCE_KEY_ENTER);
  Data(session_).m_kohoSw2 = 0;
  Converted(1);
  EXPECT_EQ((Shown{0, 2, kWndNone}), Step());
}

TEST_F(KohoStepTest, StepsBackToTheReadingOrRoundToTheLast) {
  Data(session_).m_kohoSw1 = 0;
  auto back = [&] {
    Peer::PrevHen(session_);
    return Shown{Data(session_).m_kohoCurrent, Data(session_).m_editState, Data(session_).m_wndRequest};
  };
  for (BYTE sw2 : {1, 0}) {
    Data(session_).m_kohoSw2 = sw2;
    Converted(3);
    Step();
    EXPECT_EQ((Shown{0, 2, kWndNone}), back());
    if (sw2) {
      EXPECT_EQ((Shown{0, 3, kWndNone}), back()) << "back from the first: the reading";
      EXPECT_EQ((Shown{2, 2, kWndNone}), back()) << "back from the reading: the last candidate";
    } else {
      EXPECT_EQ((Shown{2, 2, kWndNone}), back()) << "round to the last candidate";
    }
    Key(QUIBCE_KEY_ENTER);
  }
}

TEST_F(KohoStepTest, StepBackWithoutAListDoesNothing) {
  Converted(3);
  Data(session_).m_scripted.Clear();
  Peer::PrevHen(session_);
  EXPECT_EQ(kEditConverted, Data(session_).m_editState);
  EXPECT_FALSE(Data(session_).m_scripted.Called("ReportAssociateChangeCandidate"))
      << "no candidate shown again";
}

TEST_F(KohoStepTest, PageKeysRoundAtBothEnds) {
  Converted(5);
  Data(session_).m_kohoPageMax = 2;
  Step();
  Data(session_).m_editState = kEditCandidateList;
  Data(session_).m_kohoCurrent = 4;
  Peer::SnppSet(session_);
  ASSERT_EQ(4, Data(session_).m_kohoPageTop);
  Peer::XnextHen(session_);
  EXPECT_EQ(0, Data(session_).m_kohoCurrent) << "after the last page the first";
  EXPECT_EQ(0, Data(session_).m_kohoPageTop);
  EXPECT_EQ(2, Data(session_).m_kohoPageEnd);
  Peer::XprevHen(session_);
  EXPECT_EQ(4, Data(session_).m_kohoPageTop) << "before the first page the last";
  EXPECT_EQ(5, Data(session_).m_kohoPageEnd);
  EXPECT_EQ(4, Data(session_).m_kohoCurrent);
  EXPECT_EQ(u"候4", Notation());
}

TEST_F(KohoStepTest, TheChosenCandidateBecomesTheClauseWithItsTail) {
  Converted(3, true);
  Step();
  EXPECT_EQ(u"候1じ", Notation()) << "the kana its reading leaves follow it";
  const HTBL2& w = ce_->WordInfo[0];
  EXPECT_EQ(0x101u, w.TangoNo);
  EXPECT_EQ(4, w.WordHyoLen);
  EXPECT_EQ(2, w.FuzoYomiLen);
  EXPECT_EQ(6, ce_->MentionStopTbl[1]);
  EXPECT_EQ(6, ce_->CurMentionLen);
}

}  // namespace
