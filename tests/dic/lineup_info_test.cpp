// Candidate order lists: the order of a record's words and the candidate
// order of a reading with its chained groups.
#include "dic/lineup_info.h"

#include <gtest/gtest.h>

#include <vector>

#include "dic/dic_error.h"
#include "dic/dic_lib_unix.h"

namespace {

using Bytes = std::vector<BYTE>;

// Lists the entries as Get answers them. Deleted marks do not show here, so tests check those
// through IsDeletedAt.
std::vector<WORD> Entries(const CLineupInfo& info) {
  std::vector<WORD> out;
  for (WORD i = 0; i < info.GetCount(); ++i) out.push_back(info.Get(i));
  return out;
}

// Serves the candidate lists. For a CLineupInfo the plain overload above is preferred. Chain bits
// stay visible in the result, while the kLineupFlag bit has to be read through GetEntry.
template <typename List>
std::vector<WORD> Entries(const List& list) {
  std::vector<WORD> out;
  for (WORD i = 0; i < list.GetCount(); ++i) out.push_back(list.Get(i));
  return out;
}

TEST(LineupInfo, StoredFormRoundTripsWithDeletedMarks) {
  CLineupInfo info;
  info.Add(2, 0);
  info.Add(0, 1);
  info.Add(1, 0);
  Bytes stored(info.GetDataSize());
  ASSERT_EQ(1, info.GetData(stored.data()));
  // The count comes first, then one word per entry, all high byte first. The deleted mark is the
  // top bit, so word 0 is stored as 0x80, 0.
  EXPECT_EQ((Bytes{0, 3, 0, 2, 0x80, 0, 0, 1}), stored);
  CLineupInfo back;
  ASSERT_EQ(1, back.SetData(stored.data(), static_cast<DWORD>(stored.size())));
  EXPECT_EQ((std::vector<WORD>{2, 0, 1}), Entries(back));
  EXPECT_EQ(1, back.IsDeletedAt(1));
  EXPECT_EQ(0xFFFF, back.Get(3)) << "at the count";

  // Three entries need 2 + 2 * 3 = 8 bytes.
  EXPECT_EQ(0, back.SetData(stored.data(), 7)) << "entries past the bytes";
  EXPECT_EQ(static_cast<DWORD>(DICERR_DAMAGED), dGetLastError());
  Bytes many = {0x02, 0x01};  // 513
  many.resize(2 + 2 * 513);
  // A count of 513 is over the limit of 512 and is refused without counting as damage. The 99 set
  // here shows that the call itself resets the error to none.
  dSetLastError(99);
  EXPECT_EQ(0, back.SetData(many.data(), static_cast<DWORD>(many.size())));
  EXPECT_EQ(static_cast<DWORD>(DICERR_NONE), dGetLastError());
}

TEST(LineupInfo, RemoveRenumbersTheWordsAfterIt) {
  CLineupInfo info;
  for (WORD i = 0; i < 6; ++i) info.Add(i, 0);
  // The argument is a word number, not a position. Word 3 goes, and 4 and 5 become 3 and 4, so the
  // list stays a gapless numbering of the remaining words.
  ASSERT_EQ(1, info.Remove(3));
  EXPECT_EQ((std::vector<WORD>{0, 1, 2, 3, 4}), Entries(info));
  EXPECT_EQ(0, info.Remove(9));
}

TEST(LineupInfo, InsertIntoAFullListDropsTheLast) {
  CLineupInfo info;
  for (WORD i = 0; i < kLineupMax; ++i) ASSERT_EQ(1, info.Add(i, 0));
  EXPECT_EQ(0, info.Add(600, 0));
  // Add refuses when the list is full, but Insert makes room: the words 0 to 511 move up by one
  // and 511 falls off, leaving 510 at the end.
  ASSERT_EQ(1, info.Insert(0, 600, 0));
  EXPECT_EQ(kLineupMax, info.GetCount());
  EXPECT_EQ(600, info.Get(0));
  EXPECT_EQ(510, info.Get(kLineupMax - 1));
  EXPECT_EQ(0, info.Insert(kLineupMax, 700, 0)) << "the new entry would be dropped itself";
  EXPECT_EQ(0, info.Insert(kLineupMax + 1, 700, 0));
}

TEST(LineupInfo, MoveAndMarks) {
  CLineupInfo info;
  for (WORD i = 0; i < 5; ++i) info.Add(i, 0);
  // The first argument is the target position and the second the word number.
  ASSERT_EQ(1, info.Move(1, 4));
  EXPECT_EQ((std::vector<WORD>{0, 4, 1, 2, 3}), Entries(info));
  // The position is the one the word has after the move: 4 leaves index 1, the words behind it
  // close up, and it ends at index 4.
  ASSERT_EQ(1, info.Move(4, 4)) << "towards a later position";
  EXPECT_EQ((std::vector<WORD>{0, 1, 2, 3, 4}), Entries(info));
  EXPECT_EQ(0, info.Move(0, 9));
  // Delete only sets the mark and the word keeps its place, unlike Remove. The order is 0 to 4
  // again here, so word 2 is also at index 2.
  ASSERT_EQ(1, info.Delete(2));
  EXPECT_EQ(1, info.IsDeletedAt(2));
  ASSERT_EQ(1, info.Undelete(2));
  EXPECT_EQ(0, info.IsDeletedAt(2));
  EXPECT_EQ(-1, info.GetIndex(9));
}

// Entries of a candidate list: chained user words carry kind 21.
constexpr WORD kChain = 0x8000;
// 0x5400 is 21 << 10, the kind above a 10-bit number, so n has to stay below 1024. User(10) is
// 0x540A.
constexpr WORD User(WORD n) { return static_cast<WORD>(0x5400 | n); }

TEST(LineupKohoEx, AChainedGroupMovesWhole) {
  CLineupKohoEx list;
  // 1, 2, [3 4 5], 6
  for (WORD e : {WORD(1), WORD(2), WORD(3 | kChain), WORD(4 | kChain), WORD(5), WORD(6)}) {
    ASSERT_EQ(1, list.Add(e, 0));
  }
  // The chain bit says that the next entry belongs to the same group, and the last member goes
  // without it. Numbers are matched without the bit, so 4 finds 4 | kChain.
  ASSERT_EQ(1, list.Move(0, 4)) << "a member's number moves its group";
  EXPECT_EQ((std::vector<WORD>{3 | kChain, 4 | kChain, 5, 1, 2, 6}), Entries(list));
  // From any member the answer is the index where the next group starts, and -1 when no group
  // follows.
  EXPECT_EQ(3, list.GetNextIndex(0));
  EXPECT_EQ(3, list.GetNextIndex(2));
  EXPECT_EQ(-1, list.GetNextIndex(5));
  EXPECT_EQ(3 | kChain, list.GetLrnTgt(5)) << "the head of the group";
  EXPECT_EQ(0xFFFF, list.GetLrnTgt(9));

  // The single entry 1 moves from index 3 to the end, and the group in front of it is untouched.
  ASSERT_EQ(1, list.Move(5, 1)) << "towards a later position";
  EXPECT_EQ((std::vector<WORD>{3 | kChain, 4 | kChain, 5, 2, 6, 1}), Entries(list));
  EXPECT_EQ(0, list.Move(0, 9));
}

TEST(LineupKohoEx, UserWordsJoinTheGroupOfTheirCandidate) {
  CLineupKohoEx list;
  list.Add(1, 0);
  list.Add(2, 0);
  // The new word goes to the end of the group of candidate 1. The former last member gains the
  // chain bit and the new one has none, so candidate 2 stays outside.
  ASSERT_EQ(1, list.AddUserTango(User(10), 1, 1));
  ASSERT_EQ(1, list.AddUserTango(User(11), 0, 1));
  ASSERT_EQ(1, list.AddUserTango(User(12), 0, 1));
  EXPECT_EQ((std::vector<WORD>{1 | kChain, User(10) | kChain, User(11) | kChain, User(12), 2}),
            Entries(list));
  EXPECT_EQ(kLineupFlag, list.GetEntry(1) & kLineupFlag) << "the caller's flag";
  EXPECT_EQ(1 | kChain, list.GetLrnTgt(User(12)));
}

TEST(LineupKohoEx, ChainBitsJoinAndSplitGroups) {
  CLineupKohoEx list;
  for (WORD e : {WORD(1), WORD(2), WORD(3)}) list.Add(e, e == 2);
  // Works on an index: the bit on entry 0 ties entry 1 to it. Clearing it splits them again, and
  // the next group starts at 1.
  ASSERT_EQ(1, list.SetChain(0, 1));
  EXPECT_EQ((std::vector<WORD>{1 | kChain, 2, 3}), Entries(list));
  EXPECT_EQ(2, list.GetNextIndex(0)) << "1 and 2 are one group now";
  EXPECT_EQ(kLineupFlag, list.GetEntry(1) & kLineupFlag) << "the flag stays";
  ASSERT_EQ(1, list.SetChain(0, 0));
  EXPECT_EQ(1, list.GetNextIndex(0));
  EXPECT_EQ(0, list.SetChain(3, 1)) << "past the end";
}

TEST(LineupKohoEx, GrowsAndCopies) {
  CLineupKohoEx list;
  for (WORD i = 0; i < 1500; ++i) ASSERT_EQ(1, list.Add(i, 0));
  CLineupKohoEx copy;
  ASSERT_EQ(1, copy.Copy(list));
  EXPECT_EQ(1500, copy.GetCount());
  EXPECT_EQ(1499, copy.Get(1499));
  ASSERT_EQ(1, copy.Insert(0, 7000, 1));
  // After the insert at the front there are 1501 entries, and a position past the end is refused.
  EXPECT_EQ(0, copy.Insert(1600, 7000, 1));
  copy.Init();
  EXPECT_EQ(0, copy.GetCount());
}

TEST(LineupKoho, FixedListPutsTheBareNumberWhenMovingLater) {
  CLineupKoho list;
  list.Add(1);
  list.Add(static_cast<WORD>(2 | kChain));
  list.Add(3);
  // Word 2 goes from index 1 to index 2 and arrives as plain 2, where the growing list would have
  // kept its bits.
  ASSERT_EQ(1, list.Move(2, 2));
  EXPECT_EQ((std::vector<WORD>{1, 3, 2}), Entries(list)) << "the chain bit is not carried";
  ASSERT_EQ(1, list.Move(0, 3));
  EXPECT_EQ((std::vector<WORD>{3, 1, 2}), Entries(list));
  // Three entries exist already, so counting from 3 fills the list exactly to kMax. After that Add
  // fails while Insert still succeeds and the count stays.
  for (int i = 3; i < CLineupKoho::kMax; ++i) ASSERT_EQ(1, list.Add(static_cast<WORD>(i + 10)));
  EXPECT_EQ(0, list.Add(5));
  ASSERT_EQ(1, list.Insert(0, 5));
  EXPECT_EQ(CLineupKoho::kMax, list.GetCount());
}

}  // namespace
