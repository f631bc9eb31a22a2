// The normal candidate accessor over a candidate block laid out as the
// user-interface controller writes it.
#include "ui/cand_accessor.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/imm.h"
#include "support/cand_block.h"
#include "support/hosted_test.h"

namespace {

// Two input contexts serve these tests. context_ stays locked from SetUp to TearDown, so input_
// stays usable and the lock count of its hCandInfo can be read in between, while other_ is the
// second context a held accessor has to refuse. A test writes a CandBlock into a context first and
// then locks the accessor on it, because the getters answer from the list that is held.
class CandAccessorTest : public quibtest::HostedTest {
 protected:
  void SetUp() override {
    context_ = ImmCreateContext();
    ASSERT_NE(nullptr, context_);
    other_ = ImmCreateContext();
    input_ = ImmLockIMC(context_);
  }
  // The lock taken in SetUp is given back before its context is destroyed, since input_ points
  // into that context.
  void TearDown() override {
    ImmUnlockIMC(context_);
    ImmDestroyContext(other_);
    ImmDestroyContext(context_);
  }

  HIMC context_ = nullptr;
  HIMC other_ = nullptr;
  INPUTCONTEXT* input_ = nullptr;
};

TEST_F(CandAccessorTest, ReadsEveryCandidatesWordsInPlace) {
  quibtest::CandBlock block;
  // Candidate 1 alone carries a comment and the values 1, 7 and -2, which come back from
  // IsSubstitute, GetYoureiID and GetYoureiSubID. Candidate 0 has none of them and so shows the
  // default.
  block.Add({u"今日"}).Add({u"京", u"みやこ", 1, 7, -2}).Add({u"強"});
  block.selection = 2;
  block.pageSize = 9;
  block.ext.dwListKind = 4;
  block.ext.dwSecondKind = 1;
  block.WriteTo(context_);

  CNormalCandAccessor accessor;
  ASSERT_EQ(1, accessor.Lock(input_));
  EXPECT_EQ(3, accessor.GetCount());
  EXPECT_EQ(2, accessor.GetSelectIndex());
  EXPECT_EQ(9, accessor.GetPageSize());
  EXPECT_EQ(4, accessor.GetCandState());
  EXPECT_EQ(1, accessor.GetSortState());
  EXPECT_EQ(1, accessor.IsVisible());
  EXPECT_EQ(std::u16string(u"京"), reinterpret_cast<const char16_t*>(accessor.GetCandStrW(1)));
  EXPECT_EQ(std::u16string(u"強"), reinterpret_cast<const char16_t*>(accessor.GetCandStrW(2)));
  EXPECT_EQ(1, accessor.IsSubstitute(1));
  EXPECT_EQ(0, accessor.IsSubstitute(0));
  EXPECT_EQ(-2, accessor.GetYoureiSubID(1)) << "a 16-bit id keeps its sign";

  // With 3 candidates the comment of candidate 1 is word 19 of the offset
  // area (6n + 1) and its usage-example id word 25 (8n + 1).
  const auto* list = accessor.GetList();
  // The words are read here without the accessor's getters, so a mistake shared by writer and
  // getter would still show. A text word is a byte offset from the start of the list, while an id
  // word is the value itself.
  const DWORD* words = list->dwOffset;
  EXPECT_EQ(std::u16string(u"みやこ"),
            reinterpret_cast<const char16_t*>(reinterpret_cast<const BYTE*>(list) + words[19]));
  EXPECT_EQ(std::u16string(u"みやこ"), reinterpret_cast<const char16_t*>(accessor.GetCommentStrW(1)));
  EXPECT_EQ(7, static_cast<int>(words[25]));
  EXPECT_EQ(7, accessor.GetYoureiID(1));
  accessor.Unlock();
}

TEST_F(CandAccessorTest, NestedLocksShareOneAndAnotherContextIsRefused) {
  quibtest::CandBlock block;
  block.Texts({u"a", u"b"}).WriteTo(context_);
  INPUTCONTEXT* second = ImmLockIMC(other_);

  CNormalCandAccessor accessor;
  ASSERT_EQ(1, accessor.Lock(input_));
  // A second Lock on the same context nests and needs an Unlock of its own.
  EXPECT_EQ(1, accessor.Lock(input_));
  EXPECT_EQ(0, accessor.Lock(second)) << "another context while the first is held";
  EXPECT_EQ(2, accessor.GetCount()) << "the first stays held";
  EXPECT_EQ(1, accessor.Unlock());
  EXPECT_EQ(2, accessor.GetCount()) << "one Unlock of two keeps the list";
  // One of the two accessor locks is left, so the component is still locked once. The count has to
  // reach 0 with the last Unlock, or the block would stay locked after its reader is done.
  EXPECT_EQ(1, ImmGetIMCCLockCount(input_->hCandInfo));
  EXPECT_EQ(1, accessor.Unlock());
  EXPECT_EQ(0, accessor.GetCount()) << "the second releases it";
  EXPECT_EQ(0, ImmGetIMCCLockCount(input_->hCandInfo));
  // An extra Unlock answers 1 and must not upset the bookkeeping, which the successful Lock right
  // after it shows.
  EXPECT_EQ(1, accessor.Unlock()) << "unlocking an unlocked accessor";
  EXPECT_EQ(1, accessor.Lock(second)) << "free again for any context";
  accessor.Unlock();
  EXPECT_EQ(0, accessor.Lock(nullptr));
  ImmUnlockIMC(other_);
}

TEST_F(CandAccessorTest, AnUnlockedAccessorAnswersItsUnlockedValues) {
  CNormalCandAccessor accessor;
  EXPECT_EQ(0, accessor.GetCount());
  // The selection answers -1 and not 0, because 0 would be a valid index of a first candidate.
  EXPECT_EQ(-1, accessor.GetSelectIndex());
  EXPECT_EQ(0, accessor.GetPageStartIndex());
  EXPECT_EQ(0, accessor.GetPageSize());
  EXPECT_EQ(0, accessor.GetSortState());
  EXPECT_EQ(nullptr, accessor.GetBusyuSortData());
  EXPECT_EQ(0, accessor.IsVisible());
  EXPECT_EQ(0, accessor.GetYoureiID(0));
  EXPECT_EQ(0, accessor.GetYoureiSubID(0));
  EXPECT_EQ(0, accessor.GetCandState());
  EXPECT_EQ(0, accessor.IsSubstitute(0));
  EXPECT_EQ(nullptr, accessor.GetDrmIF());
  EXPECT_EQ(nullptr, accessor.GetCandStrW(0));
  EXPECT_EQ(nullptr, accessor.GetCommentStrW(0));
}

TEST_F(CandAccessorTest, DestructionReleasesAHeldLock) {
  quibtest::CandBlock block;
  block.Texts({u"a"}).WriteTo(context_);
  {
    CNormalCandAccessor accessor;
    ASSERT_EQ(1, accessor.Lock(input_));
    // Two locks and no Unlock: the destructor has to release the whole nesting, not one level of
    // it.
    accessor.Lock(input_);
  }
  EXPECT_EQ(0, ImmGetIMCCLockCount(input_->hCandInfo));
}

// The scoped lock: the context and the accessor for the scope, nothing left
// locked after it, also when the accessor refuses.
TEST_F(CandAccessorTest, AScopedLockHoldsTheListForItsScopeOnly) {
  quibtest::CandBlock block;
  block.Texts({u"a", u"b"}).WriteTo(context_);
  CNormalCandAccessor accessor;
  {
    LockedAccessor lock(context_, &accessor);
    EXPECT_TRUE(lock.locked);
    // The accessor is declared outside the scope, so the count of 0 further down comes from the
    // released lock and not from a destroyed accessor.
    EXPECT_EQ(2, accessor.GetCount());
    EXPECT_EQ(1, ImmGetIMCCLockCount(input_->hCandInfo));
  }
  EXPECT_EQ(0, accessor.GetCount());
  EXPECT_EQ(0, ImmGetIMCCLockCount(input_->hCandInfo));

  INPUTCONTEXT* second = ImmLockIMC(other_);
  // Now the accessor holds other_, which makes the scoped lock on context_ fail. That failed
  // attempt must still give back what it locked of context_.
  ASSERT_EQ(1, accessor.Lock(second));
  {
    LockedAccessor refused(context_, &accessor);
    EXPECT_FALSE(refused.locked) << "the accessor holds another context";
  }
  EXPECT_EQ(0, ImmGetIMCCLockCount(input_->hCandInfo));
  accessor.Unlock();
  ImmUnlockIMC(other_);
  // The temporary is destroyed at the end of the statement, so its destructor too runs with a null
  // context, and on the next line with a null accessor.
  EXPECT_FALSE(LockedAccessor(nullptr, &accessor).locked);
  EXPECT_FALSE(LockedAccessor(context_, nullptr).locked);
}

}  // namespace
