/*
 * Checks a history of reading corrections that lives entirely in one caller-owned byte area. The
 * fixture formats the area once, and its helpers then attach a new CCorrectHistory to it for one
 * operation, so nothing but the bytes carries state from step to step. Records are appended at the
 * newest end and numbered backwards from 0. The tests compare two ways of finding a typed reading,
 * a walk through the ring and a search table built beforehand, and feed the resulting numbers to
 * Learn. A view must be attached with SetData before use, and a table must be created before a
 * search that takes it.
 */
#include "ce/correct_history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Record = CCorrectHistory::tag_Record;

// Readings in reading code: half-width katakana bytes.
const std::string kKa = "\xB6";                      // ｶ
const std::string kGa = "\xB6\xDE";                  // ｶﾞ
const std::string kGakkou = "\xB6\xDE\xAF\xBA\xB3";  // ｶﾞｯｺｳ

// The default stem length of 1 fits any corrected reading that is not empty, so a test can ignore
// it. nIndex stays unset because it is a result of reading, not part of what is stored.
Record Make(const std::string& yomi, const std::string& correct, const std::u16string& hyoki,
            int gokan = 1, BYTE hinsi = 7) {
  Record r;
  r.strYomi = yomi;
  r.strCorrectYomi = correct;
  r.strHyoki = hyoki;
  r.nGokanLen = gokan;
  r.byHinsi = hinsi;
  return r;
}

// nIndex is left out on purpose: it tells how far back a record lies and changes with every
// append, while these five fields are the stored content.
bool SameFields(const Record& a, const Record& b) {
  return a.strYomi == b.strYomi && a.strCorrectYomi == b.strCorrectYomi &&
         a.strHyoki == b.strHyoki && a.nGokanLen == b.nGokanLen && a.byHinsi == b.byHinsi;
}

// The pointer borrows the string's buffer, so the string has to live until the call that uses it
// returns.
const unsigned char* Bytes(const std::string& s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

class CorrectHistoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    area.assign(CCorrectHistory::kAreaSize, 0);
    CCorrectHistory init;
    // A fatal failure here keeps the test body from running on an area that was never formatted.
    ASSERT_EQ(1, init.Initialize(area.data(), DWORD(area.size())));
  }
  // Every operation on a fresh view, as the callers do it.
  int Add(const Record& r) {
    CCorrectHistory h;
    EXPECT_EQ(1, h.SetData(area.data(), DWORD(area.size())));
    return h.AddRecord(r);
  }
  int Search(const std::string& reading, Record* found) {
    CCorrectHistory h;
    EXPECT_EQ(1, h.SetData(area.data(), DWORD(area.size())));
    return h.SearchByYomi(Bytes(reading), int(reading.size()), *found);
  }
  // Returns -1 when no table can be built, which keeps that failure apart from the 0 of a search
  // without a match.
  int TableSearch(const std::string& reading, Record* found) {
    CCorrectHistory h;
    EXPECT_EQ(1, h.SetData(area.data(), DWORD(area.size())));
    CCorrectHistory::SearchTable_tag table;
    if (!h.CreateSearchTable(table)) return -1;
    return h.SearchByYomi(Bytes(reading), int(reading.size()), *found, table);
  }
  // Collects from newest to oldest, so an element's position equals its nIndex. It expects
  // GetRecord to succeed at each step and therefore suits histories whose records are all
  // readable.
  std::vector<Record> All() {
    std::vector<Record> all;
    CCorrectHistory h;
    EXPECT_EQ(1, h.SetData(area.data(), DWORD(area.size())));
    if (!h.SetCurrentPosition(CRing::Newest)) return all;
    do {
      Record r;
      EXPECT_EQ(1, h.GetRecord(r));
      all.push_back(r);
    } while (h.SetCurrentPosition(CRing::Previous));
    return all;
  }

  std::vector<BYTE> area;
};

// The content takes 8 fixed bytes, 1 and 2 reading bytes and 2 bytes for one notation unit, 13 in
// all. The frame adds a two-byte length before and after it, and that length counts itself: 13 + 4
// = 17 = 0x11. The data area starts at offset 24.
TEST_F(CorrectHistoryTest, StoresTheRecordLayoutBigEndian) {
  ASSERT_EQ(1, Add(Make(kKa, kGa, u"\u86FE", 1, 0x2A)));
  // Ring frame, then a, b, n, stem, part of speech, three zero bytes,
  // the two readings and the notation unit big-endian.
  const std::vector<BYTE> expected = {0x00, 0x11, 1,    2,    1,    1,    0x2A, 0,   0,
                                      0,    0xB6, 0xB6, 0xDE, 0x86, 0xFE, 0x00, 0x11};
  EXPECT_EQ(expected, std::vector<BYTE>(area.begin() + 24, area.begin() + 24 + 17));
  EXPECT_EQ(0x12, area[0]);
  EXPECT_EQ(0x7C, area[3]);
  const auto all = All();
  ASSERT_EQ(1u, all.size());
  EXPECT_TRUE(SameFields(Make(kKa, kGa, u"\u86FE", 1, 0x2A), all[0]));
  EXPECT_EQ(0, all[0].nIndex);
}

TEST_F(CorrectHistoryTest, LongNotationSurvivesTheRoundTrip) {
  std::u16string hyoki;
  // The units differ from each other and run from 0x8000 to 0xE03E. From i = 233 to 253 they fall
  // into the surrogate range without forming pairs, so the notation has to be stored unit by unit
  // and not converted as text.
  for (int i = 0; i < 255; ++i) hyoki.push_back(char16_t(0x8000 + i * 97));
  const Record r = Make(std::string(255, '\xB1'), std::string(255, '\xB2'), hyoki, 255);
  ASSERT_EQ(1, Add(r));
  const auto all = All();
  ASSERT_EQ(1u, all.size());
  EXPECT_TRUE(SameFields(r, all[0]));
}

TEST_F(CorrectHistoryTest, RefusesRecordsThatCannotBeStored) {
  struct Case {
    const char* name;
    Record record;
  };
  // The lengths are stored in single bytes, hence the refusal at 256. kGa is two bytes long, so a
  // stem of 3 exceeds it by one.
  const Case cases[] = {
      {"empty typed reading", Make("", kGa, u"x")},
      {"empty corrected reading", Make(kKa, "", u"x")},
      {"empty notation", Make(kKa, kGa, u"")},
      {"stem length 0", Make(kKa, kGa, u"x", 0)},
      {"stem longer than the corrected reading", Make(kKa, kGa, u"x", 3)},
      {"typed reading of 256 bytes", Make(std::string(256, '\xB1'), kGa, u"x")},
      {"corrected reading of 256 bytes", Make(kKa, std::string(256, '\xB1'), u"x")},
      {"notation of 256 units", Make(kKa, kGa, std::u16string(256, u'x'))},
  };
  // A refusal has to leave every byte alone, header included, so the whole area is compared and
  // not just the record count.
  const std::vector<BYTE> before = area;
  for (const Case& c : cases) EXPECT_EQ(0, Add(c.record)) << c.name;
  EXPECT_EQ(before, area);
}

// An append is compared with the newest record and no other. The sequence a, a, b, a therefore
// stores a, b, a: the second a is refused, the last one is not.
TEST_F(CorrectHistoryTest, SameCorrectionTwiceInARowIsStoredOnce) {
  const Record a = Make(kKa, kGa, u"a"), b = Make(kGa, kKa, u"b");
  ASSERT_EQ(1, Add(a));
  EXPECT_EQ(0, Add(a));
  ASSERT_EQ(1u, All().size());
  ASSERT_EQ(1, Add(b));
  EXPECT_EQ(1, Add(a)) << "equal to an older record, not the newest";
  EXPECT_EQ(3u, All().size());
  // Differs from the newest record in the part of speech alone, 8 against 7.
  Record differentStem = a;
  differentStem.byHinsi = 8;
  EXPECT_EQ(1, Add(differentStem)) << "every stored field counts";
}

TEST_F(CorrectHistoryTest, MatchDoesNotSplitAKanaFromItsVoicedMark) {
  ASSERT_EQ(1, Add(Make(kGa, "\xB6\xDE\xB6", u"ga")));
  ASSERT_EQ(1, Add(Make(kKa, "\xB6\xB6", u"ka")));  // newer, but ends before the mark
  Record found;
  // The walk meets the newer record B6 first. It equals the first byte of the reading, but the
  // next byte is the mark DE, so it is passed over and the older B6 DE at index 1 matches.
  ASSERT_EQ(1, Search(kGakkou, &found));
  EXPECT_EQ(kGa, found.strYomi);
  EXPECT_EQ(1, found.nIndex);
  ASSERT_EQ(1, TableSearch(kGakkou, &found));
  EXPECT_EQ(kGa, found.strYomi);
  EXPECT_EQ(1, found.nIndex);
  // The shorter record matches where no mark follows.
  ASSERT_EQ(1, Search(kKa + "\xB2", &found));
  EXPECT_EQ(kKa, found.strYomi);
  // Here the reading ends together with the record, so there is no following byte that could be a
  // mark.
  ASSERT_EQ(1, Search(kKa, &found));
  EXPECT_EQ(kKa, found.strYomi);
  EXPECT_EQ(0, Search("\xB1", &found));
  EXPECT_EQ(0, TableSearch("\xB1", &found));
}

// Both stored readings are prefixes of the one searched for. Age decides between them, not length,
// and adding the long one again makes it win.
TEST_F(CorrectHistoryTest, NewestMatchWinsWhicheverIsLonger) {
  const std::string kaki = "\xB6\xB7";  // ｶｷ
  ASSERT_EQ(1, Add(Make(kaki, "\xB6\xB7\xB8", u"long")));
  ASSERT_EQ(1, Add(Make(kKa, "\xB8", u"short")));
  Record found;
  ASSERT_EQ(1, Search(kaki + "\xB1", &found));
  EXPECT_EQ(u"short", found.strHyoki);
  ASSERT_EQ(1, TableSearch(kaki + "\xB1", &found));
  EXPECT_EQ(u"short", found.strHyoki);
  ASSERT_EQ(1, Add(Make(kaki, "\xB6\xB7\xB9", u"long again")));
  ASSERT_EQ(1, Search(kaki + "\xB1", &found));
  EXPECT_EQ(u"long again", found.strHyoki);
}

TEST_F(CorrectHistoryTest, SearchesRefuseEmptyInputAndEmptyHistory) {
  Record found;
  CCorrectHistory h;
  ASSERT_EQ(1, h.SetData(area.data(), DWORD(area.size())));
  // Pointer and length are valid here, so the 0 can come from nothing but the missing records.
  EXPECT_EQ(0, h.SearchByYomi(Bytes(kKa), 1, found)) << "empty history";
  CCorrectHistory::SearchTable_tag table;
  EXPECT_EQ(0, h.CreateSearchTable(table));
  ASSERT_EQ(1, h.AddRecord(Make(kKa, kGa, u"x")));
  EXPECT_EQ(0, h.SearchByYomi(nullptr, 1, found));
  EXPECT_EQ(0, h.SearchByYomi(Bytes(kKa), 0, found));
  ASSERT_EQ(1, h.CreateSearchTable(table));
  EXPECT_EQ(0, h.SearchByYomi(nullptr, 1, found, table));
  EXPECT_EQ(0, h.SearchByYomi(Bytes(kKa), -1, found, table));
}

TEST_F(CorrectHistoryTest, SearchLeavesTheViewOnTheFoundRecord) {
  ASSERT_EQ(1, Add(Make(kKa, kGa, u"one")));
  ASSERT_EQ(1, Add(Make("\xB1", kGa, u"two")));
  CCorrectHistory h;
  ASSERT_EQ(1, h.SetData(area.data(), DWORD(area.size())));
  Record found, current;
  // The match is the older of two records. GetRecord without another SetCurrentPosition must
  // return it, which a view still standing on the newest record would not do.
  ASSERT_EQ(1, h.SearchByYomi(Bytes(kKa), 1, found));
  ASSERT_EQ(1, h.GetRecord(current));
  EXPECT_EQ(u"one", current.strHyoki);
}

TEST_F(CorrectHistoryTest, LearnAddsTheRecordKStepsBackAsTheNewest) {
  for (char c = 0; c < 4; ++c) ASSERT_EQ(1, Add(Make(std::string(1, char(0xB1 + c)), kGa, u"x")));
  const std::vector<BYTE> before = area;
  {
    CCorrectHistory h;
    ASSERT_EQ(1, h.SetData(area.data(), DWORD(area.size())));
    // Record 0 is already the newest, so Learn reports success without writing; the comparison of
    // the area below depends on that.
    EXPECT_EQ(1, h.Learn(0));
    EXPECT_EQ(0, h.Learn(-1));
  }
  {
    CCorrectHistory h;
    ASSERT_EQ(1, h.SetData(area.data(), DWORD(area.size())));
    // Four records have the indexes 0 to 3.
    EXPECT_EQ(0, h.Learn(4)) << "beyond the oldest record";
  }
  EXPECT_EQ(before, area);
  CCorrectHistory h;
  ASSERT_EQ(1, h.SetData(area.data(), DWORD(area.size())));
  // Index 2 counts back from B4 over B3 to B2. Afterwards the order from the newest is B2, B4, B3,
  // B2, B1, which puts the older copy at index 3.
  ASSERT_EQ(1, h.Learn(2));
  const auto all = All();
  ASSERT_EQ(5u, all.size());
  EXPECT_EQ("\xB2", all[0].strYomi) << "the second record is the newest again";
  EXPECT_EQ("\xB2", all[3].strYomi) << "its older copy stays";
}

// After the ring wraps, overwritten corrections are gone, and the indexes
// of both searches count the reachable records only, as Learn expects.
TEST_F(CorrectHistoryTest, AfterAWrapIndexesCountReachableRecords) {
  // Records of 8 + 2 + 2 + 2 * 100 = 212 content bytes (216 framed): the
  // 4,072-byte data area holds 18 of them.
  const std::u16string hyoki(100, u'h');
  // i / 40 is 0 throughout, so the first byte alone tells the 30 readings apart. Their 30 * 216 =
  // 6,480 bytes exceed the data area and force the wrap.
  for (int i = 0; i < 30; ++i) {
    const std::string yomi = {char(0xB1 + i % 40), char(0xB1 + i / 40)};
    ASSERT_EQ(1, Add(Make(yomi, "\xB1\xB1", hyoki)));
  }
  const auto all = All();
  ASSERT_LT(all.size(), 19u);
  ASSERT_GT(all.size(), 10u);
  EXPECT_EQ(char(0xB1 + 29), all[0].strYomi[0]);

  CCorrectHistory h;
  ASSERT_EQ(1, h.SetData(area.data(), DWORD(area.size())));
  CCorrectHistory::SearchTable_tag table;
  ASSERT_EQ(1, h.CreateSearchTable(table));
  for (int i = 0; i < 30; ++i) {
    const std::string yomi = {char(0xB1 + i % 40), char(0xB1 + i / 40)};
    Record walk, indexed;
    // Record i has 29 - i newer ones, which is its index. With 18 records left, i = 12 has index
    // 17 and is found, while i = 11 would need index 18 and is gone.
    const int reachable = 29 - i < int(all.size());
    EXPECT_EQ(reachable, Search(yomi, &walk)) << i;
    EXPECT_EQ(reachable, h.SearchByYomi(Bytes(yomi), 2, indexed, table)) << i;
    if (!reachable) continue;
    EXPECT_EQ(29 - i, walk.nIndex);
    EXPECT_EQ(29 - i, indexed.nIndex);
  }
  // Learn given such an index re-adds that very record.
  Record oldest;
  const std::string oldestYomi = all.back().strYomi;
  ASSERT_EQ(1, Search(oldestYomi, &oldest));
  CCorrectHistory learner;
  ASSERT_EQ(1, learner.SetData(area.data(), DWORD(area.size())));
  ASSERT_EQ(1, learner.Learn(oldest.nIndex));
  EXPECT_EQ(oldestYomi, All()[0].strYomi);
}

TEST_F(CorrectHistoryTest, UnreadableRecordsAreSkippedAndStillCounted) {
  ASSERT_EQ(1, Add(Make(kKa, kGa, u"old")));
  {
    // A ring record whose content does not add up to a correction.
    CCorrectHistory h;
    ASSERT_EQ(1, h.SetData(area.data(), DWORD(area.size())));
    // The first three bytes promise 8 + 5 + 1 + 2 = 16 bytes of content, but there are 9.
    const BYTE bad[] = {5, 1, 1, 1, 0, 0, 0, 0, 0xB1};
    // The cast reaches the ring's own AddRecord, which takes raw bytes; the one in CCorrectHistory
    // hides it and accepts a correction record.
    ASSERT_EQ(1, static_cast<CRing&>(h).AddRecord(bad, sizeof bad));
  }
  // An unreadable newest record does not stop an append.
  ASSERT_EQ(1, Add(Make("\xB1", kGa, u"new")));
  CCorrectHistory h;
  ASSERT_EQ(1, h.SetData(area.data(), DWORD(area.size())));
  CCorrectHistory::SearchTable_tag table;
  ASSERT_EQ(1, h.CreateSearchTable(table));
  Record found;
  ASSERT_EQ(1, h.SearchByYomi(Bytes(kKa), 1, found, table));
  EXPECT_EQ(2, found.nIndex) << "the unreadable record still counts as a step";
  // From the newest, the order is new, unreadable, old. The walk stops at index 1, while the table
  // found the same record at index 2.
  EXPECT_EQ(0, Search(kKa, &found)) << "a ring walk ends at the unreadable record";
}

}  // namespace
