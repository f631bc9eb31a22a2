// The explanation of the current candidate: the session's copy, opening
// and closing it with function numbers 224 and 225, clearing it, and what
// the display fill reports of it.
#include <gtest/gtest.h>

#include "ce/explain_view.h"
#include "key_session.h"

namespace {

using quibtest::Data;
using quibtest::Peer;

class ExplainTest : public quibtest::KeySession {
 protected:
  // An explanation of one line, handed over as proof-reading does.
  void Explained(const WCHAR* text = u"誤用") {
    CExplainView view;
    view.Add(text, nullptr, 2, EXPLAIN_LINE_HEADING, 0);
    session_->setExplainData(view);
  }
};

TEST_F(ExplainTest, OpeningClosingAndClearingChangeOnlyWhatIsThere) {
  auto& d = Data(session_);
  // Never set: nothing to open, close or clear, and no change reported.
  d.m_explainChanged = 0;
  Peer::Run(session_, 224);
  Peer::Run(session_, 225);
  Peer::clearExplainData(session_);
  EXPECT_EQ(0, d.m_explainChanged);
  EXPECT_EQ(0, d.m_explainShow);

  // Without the explanation view in use the data is not kept.
  d.m_useExplainView = 0;
  Explained();
  EXPECT_EQ(0, d.m_explainExist);
  d.m_useExplainView = 1;
  Explained();
  ASSERT_NE(nullptr, d.m_pExplainData);
  EXPECT_EQ(1, d.m_pExplainData->GetDataNum()) << "a copy of the view";
  EXPECT_EQ(1, d.m_explainExist);
  EXPECT_EQ(1, d.m_explainChanged);

  Peer::Run(session_, 225);
  EXPECT_EQ(1, d.m_explainChanged) << "closing what is not open changes nothing";
  Peer::Run(session_, 224);
  EXPECT_EQ(1, d.m_explainShow);
  EXPECT_EQ(2, d.m_explainChanged);
  EXPECT_EQ(1, d.m_explainRequest);
  Peer::Run(session_, 225);
  EXPECT_EQ(0, d.m_explainShow);
  EXPECT_EQ(2, d.m_explainRequest);

  Peer::Run(session_, 224);
  d.m_explainChanged = 0;
  Peer::clearExplainData(session_);
  EXPECT_EQ(1, d.m_explainChanged) << "the data went";
  EXPECT_EQ(0, d.m_explainExist);
  EXPECT_EQ(0, d.m_explainShow);
  EXPECT_EQ(0, d.m_pExplainData->GetDataNum());
  d.m_explainChanged = 2;
  Peer::clearExplainData(session_);
  EXPECT_EQ(2, d.m_explainChanged) << "clearing again leaves the change as it was";
}

TEST_F(ExplainTest, TheHostSeesTheViewOpenAndClose) {
  Clauses({{u"ｷｼｬ", u"記者"}});
  Explained();
  QUIBCEPACKET p = Key(QUIBCE_KEY_HOME);  // 224 in a converted clause
  ASSERT_EQ(224, Data(session_).m_fno);
  const auto* x = static_cast<const QUIBCEEXTRA*>(p.pExtra);
  ASSERT_NE(nullptr, x);
  EXPECT_EQ(1u, x->dwExplainEventValid);
  EXPECT_EQ(1u, x->dwExplainShow);
  EXPECT_EQ(1u, x->dwExplainEvent) << "opened";
  EXPECT_NE(0, p.wCandWndFlags & 0x0010);
  EXPECT_EQ(Data(session_).m_pExplainData, x->pExplainData);
  p = Key(QUIBCE_KEY_SHIFT | QUIBCE_KEY_HOME);  // 225
  x = static_cast<const QUIBCEEXTRA*>(p.pExtra);
  EXPECT_EQ(1u, x->dwExplainEventValid);
  EXPECT_EQ(0u, x->dwExplainShow);
  EXPECT_EQ(2u, x->dwExplainEvent) << "gone";
  EXPECT_NE(0, p.wCandWndFlags & 0x0040);
  p = Key(QUIBCE_KEY_SHIFT | QUIBCE_KEY_HOME);
  EXPECT_EQ(0u, static_cast<const QUIBCEEXTRA*>(p.pExtra)->dwExplainEventValid)
      << "nothing changed";
}

}  // namespace
