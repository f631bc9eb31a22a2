// The incremental candidates read through the side-candidate list of an
// input context's private block: locking, the page of the cursor, the
// dictionaries with hits, and a selection told to the engine, the list and
// the user-interface window.
#include "ui/increment_accessor.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/quibce_packet.h"
#include "platform/core/win/win_layer_api.h"
#include "platform/imm.h"
#include "platform/windows.h"
#include "shell/ime_blocks.h"
#include "support/hosted_test.h"

namespace {

// The tests run a CIncrementAccessor against a real input context whose private block points at a
// candidate list owned by the fixture. Candidates fills that list and stores its address in the
// block, so it has to run before a Lock that is expected to succeed. After that, results are read
// through the accessor and compared with the list contents and the block's lock count. Escapes
// land in this global vector, which SetUp empties so that one test's records don't reach the next.
std::vector<std::pair<UINT, WORD>> g_escapes;
// The data pointer is cast whatever the escape code is, so an escape sent while this hook is set
// must carry a QUIBCEPACKET.
LRESULT RecordEscape(HIMC, UINT escape, LPVOID data) {
  g_escapes.emplace_back(escape, static_cast<QUIBCEPACKET*>(data)->wArg[0]);
  return 1;
}

class IncrementAccessorTest : public quibtest::HostedTest {
 protected:
  void SetUp() override {
    quibwin::testing::ForceMode(true);
    g_escapes.clear();
    ImmSetImeEscape(RecordEscape);
    context_ = ImmCreateContext();
    ASSERT_NE(nullptr, context_);
    input_ = ImmLockIMC(context_);
    // Resizing can return a different handle, so it is stored back, and it happens before Info()
    // caches a pointer into the block.
    input_->hPrivate = ImmReSizeIMCC(input_->hPrivate, sizeof(_tagQUIBINFO));
  }
  void TearDown() override {
    // The block must not keep the address of list_, a fixture member. Calling Info() here also
    // takes the fixture's lock if the test never did, which balances the unlock below.
    Info()->pBywayList = nullptr;
    ImmUnlockIMCC(input_->hPrivate);
    ImmUnlockIMC(context_);
    ImmDestroyContext(context_);
    ImmSetImeEscape(nullptr);
  }
  // The private block, locked once by the fixture for its own reads.
  _tagQUIBINFO* Info() {
    // Caching the pointer means the fixture adds just one to the lock count, however often Info()
    // is called.
    if (!info_) info_ = static_cast<_tagQUIBINFO*>(ImmLockIMCC(input_->hPrivate));
    return info_;
  }
  DWORD Locks() { return ImmGetIMCCLockCount(input_->hPrivate); }
  // Appends n candidates with values derived from the index: i = 2 gives 候補c with IDs 20 and -2.
  // Only index 1 has a comment text.
  void Candidates(int n, int cursor) {
    for (int i = 0; i < n; ++i) {
      const std::u16string text = u"候補" + std::u16string(1, static_cast<char16_t>(u'a' + i));
      list_.Add(text.c_str(), BYWAY_INCREMENTAL, 0, 0, i == 1 ? u"注" : nullptr, static_cast<SHORT>(i * 10),
                static_cast<SHORT>(-i), 0);
    }
    list_.SetCursorPos(cursor);
    Info()->pBywayList = &list_;
  }

  HIMC context_ = nullptr;
  INPUTCONTEXT* input_ = nullptr;
  _tagQUIBINFO* info_ = nullptr;
  CBywayCandidateMgr list_;
};

TEST_F(IncrementAccessorTest, LockingTheSideCandidateList) {
  // Takes the fixture's own lock before base is read; otherwise the first Info() inside Candidates
  // would shift the later counts by one.
  Info();
  const DWORD base = Locks();
  CIncrementAccessor accessor;
  EXPECT_EQ(0, accessor.Lock(input_)) << "no side-candidate list";
  EXPECT_EQ(base, Locks()) << "nothing stays locked";
  EXPECT_EQ(0, accessor.Unlock());
  EXPECT_EQ(0, accessor.GetCount());
  EXPECT_EQ(-1, accessor.GetSelectIndex());
  EXPECT_EQ(nullptr, accessor.GetCandStrW(0));

  Candidates(3, 1);
  ASSERT_EQ(1, accessor.Lock(input_));
  ASSERT_EQ(1, accessor.Lock(input_));
  EXPECT_EQ(base + 1, Locks()) << "one lock of the block for both";
  EXPECT_EQ(1, accessor.Unlock());
  EXPECT_EQ(3, accessor.GetCount()) << "still held";
  // Index -1 means the candidate at the cursor, here 1.
  EXPECT_EQ(u"候補b", std::u16string(accessor.GetCandStrW(-1)));
  EXPECT_EQ(u"注", std::u16string(accessor.GetCommentStrW(1)));
  EXPECT_EQ(nullptr, accessor.GetCommentStrW(0));
  EXPECT_EQ(20, accessor.GetYoureiID(2));
  EXPECT_EQ(-2, accessor.GetYoureiSubID(2));
  // Zero is also the genuine ID of candidate 0, so the value alone doesn't tell the two apart.
  EXPECT_EQ(0, accessor.GetYoureiID(7)) << "no such candidate";
  EXPECT_EQ(nullptr, accessor.GetCandStrW(3));
  EXPECT_EQ(1, accessor.Unlock());
  EXPECT_EQ(base, Locks());
  EXPECT_EQ(0, accessor.GetCount());
  EXPECT_EQ(0, accessor.Unlock());
  {
    // The scope ends with two Locks outstanding, leaving the release to the destructor.
    CIncrementAccessor dropped;
    ASSERT_EQ(1, dropped.Lock(input_));
    ASSERT_EQ(1, dropped.Lock(input_));
  }
  EXPECT_EQ(base, Locks()) << "an accessor that goes unlocks the block once";
}

TEST_F(IncrementAccessorTest, ThePageOfTheCursor) {
  struct Case {
    int count, cursor, start;
  };
  // The start is the cursor rounded down to a multiple of ten: 17 gives 10, 9 stays on the first
  // page and 20 opens the last one. No cursor (-1) gives 0.
  const Case cases[] = {{23, 17, 10}, {23, -1, 0}, {23, 9, 0}, {23, 20, 20}, {5, 4, 0}};
  for (const Case& c : cases) {
    // The list outlives each case and Candidates only appends, so without this the second case
    // would hold 46 entries.
    list_.Reset();
    list_.m_wNoSelection = 1;
    Candidates(c.count, c.cursor);
    CIncrementAccessor accessor;
    ASSERT_EQ(1, accessor.Lock(input_));
    EXPECT_EQ(c.start, accessor.GetPageStartIndex()) << c.count << " " << c.cursor;
    EXPECT_EQ(10, accessor.GetPageSize());
    accessor.Unlock();
  }
}

TEST_F(IncrementAccessorTest, TheDictionariesWithHits) {
  Candidates(2, 0);
  auto dic = [](int no, int hits) {
    auto* d = new CDicInfo;
    d->DicNo = no;
    d->HitCnt = hits;
    return d;
  };
  // Only 7 and 9 have hits, so hit indexes 0 and 1 correspond to list positions 1 and 3.
  list_.m_DicSetInfo.DicList = {dic(4, 0), dic(7, 3), dic(2, 0), dic(9, 1)};
  CIncrementAccessor accessor;
  EXPECT_EQ(-1, accessor.GetNarrowDicID()) << "nothing locked";
  ASSERT_EQ(1, accessor.Lock(input_));
  EXPECT_EQ(2, accessor.GetHitDicCount());
  ASSERT_NE(nullptr, accessor.GetHitDicInfo(0));
  EXPECT_EQ(7, accessor.GetHitDicInfo(0)->DicNo) << "a dictionary without hits is passed over";
  EXPECT_EQ(9, accessor.GetHitDicInfo(1)->DicNo);
  EXPECT_EQ(nullptr, accessor.GetHitDicInfo(2));
  // This field holds a dictionary number, while the accessor answers with a position among the
  // dictionaries with hits: 9 is fourth in the list but gives 1.
  list_.m_DicSetInfo.nEndValue = 9;
  EXPECT_EQ(1, accessor.GetNarrowDicIndex());
  list_.m_DicSetInfo.nEndValue = 4;
  EXPECT_EQ(-1, accessor.GetNarrowDicIndex()) << "narrowed to a dictionary without hits";
  list_.m_DicSetInfo.nEndValue = -1;
  EXPECT_EQ(-1, accessor.GetNarrowDicIndex());
  accessor.Unlock();
}

LRESULT Plain(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(h, m, w, l); }

TEST_F(IncrementAccessorTest, ASelectionReachesTheEngineTheListAndTheWindow) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = Plain;
  wc.lpszClassName = "QuibIncrementUI";
  ASSERT_NE(0, RegisterClassExA(&wc));
  HWND ui = CreateWindowExA(0, "QuibIncrementUI", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  Candidates(12, 0);
  CIncrementAccessor accessor;
  accessor.Init(ui);
  ASSERT_EQ(1, accessor.Lock(input_));
  accessor.SelectCand(context_, 11);
  EXPECT_EQ(11, accessor.GetSelectIndex());
  EXPECT_EQ(10, accessor.GetPageStartIndex());
  ASSERT_EQ(1u, g_escapes.size());
  EXPECT_EQ(0xC3Du, g_escapes[0].first);
  EXPECT_EQ(11, g_escapes[0].second);
  MSG msg;
  // Peeking returns at once, so a missing message fails the test instead of hanging it. It also
  // shows that the message is posted, since a sent one would go straight to the window procedure.
  ASSERT_TRUE(PeekMessageA(&msg, ui, 0, 0, PM_REMOVE));
  EXPECT_EQ(1162u, msg.message);
  // Without a context nothing goes to the engine; past the end the cursor stays.
  accessor.SelectCand(nullptr, 12);
  EXPECT_EQ(1u, g_escapes.size());
  EXPECT_EQ(11, accessor.GetSelectIndex());
  accessor.Unlock();
  DestroyWindow(ui);
  // A class can't be unregistered while a window of it exists, hence the order.
  UnregisterClassA("QuibIncrementUI", nullptr);
}

}  // namespace
