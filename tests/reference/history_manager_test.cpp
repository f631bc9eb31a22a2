/*
 * Drives the search history through its public calls, with small entries that carry nothing but a
 * keyword, so that an expectation can name the entry it means. Entries are added by pointer and
 * read back by position relative to the current one. Three things are held fixed: the list never
 * grows past its limit while the first entry ever added stays reachable, adding after a step back
 * discards what lay ahead, and clearing forgets the origin but not the serial count.
 */
#include "reference/history_manager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// An entry whose result's keyword names it.
CHistory Entry(const std::u16string& keyword) {
  CDrmSearchResult result;
  result.SetSearchKeyword(keyword.c_str());
  return CHistory(&result);
}

// A null entry becomes "(none)", so a missing entry shows up as a failed comparison and not as a
// crash.
std::u16string KeywordOf(const CHistory* entry) {
  return entry ? std::u16string(entry->GetSearchResult()->GetSearchKeyword()) : u"(none)";
}

TEST(HistoryManagerTest, TheNewestStayAndTheOriginIsTheFirstEverAdded) {
  CHistoryManager history(30);
  for (int i = 0; i < 31; ++i) {
    // The keywords run from kA (i = 0) to k_ (i = 30), because 'A' is 65 and 65 + 30 is 95, the
    // underscore.
    const CHistory entry = Entry(u"k" + std::u16string(1, static_cast<char16_t>(u'A' + i)));
    EXPECT_EQ(i < 30 ? i + 1 : 30, history.AddHistory(&entry));
  }
  EXPECT_EQ(30, history.GetHistoryCount());
  EXPECT_EQ(u"kB", KeywordOf(history.GetStartHistory())) << "the oldest went";
  EXPECT_EQ(u"kA", KeywordOf(history.GetOrgHistory()));
  EXPECT_EQ(u"k_", KeywordOf(history.GetCurrentHistory())) << "the newest is current";
  EXPECT_EQ(0, history.CheckStartHistoryIsOrgHistory());
  // kA has already left the list of 30, so this move has to bring back an entry kept apart from
  // it.
  EXPECT_EQ(u"kA", KeywordOf(history.MoveOrg()));
  EXPECT_EQ(1, history.GetHistoryCount()) << "the origin alone";
  EXPECT_EQ(1, history.CheckStartHistoryIsOrgHistory());
  EXPECT_EQ(1, history.GetOrgHistory()->GetSerial()) << "the origin keeps its number";
  EXPECT_EQ(u"kA", KeywordOf(history.MoveOrg())) << "again: the oldest is the origin";
  EXPECT_EQ(1, history.GetHistoryCount());
}

TEST(HistoryManagerTest, AddingAfterMovingBackDropsTheEntriesAfterTheCurrentOne) {
  CHistoryManager history(30);
  for (const char16_t* k : {u"A", u"B", u"C"}) {
    const CHistory entry = Entry(k);
    history.AddHistory(&entry);
  }
  EXPECT_EQ(nullptr, history.MoveNext()) << "on the last";
  EXPECT_EQ(u"B", KeywordOf(history.GetPrevHistory(0))) << "the one before the current";
  EXPECT_EQ(u"A", KeywordOf(history.GetPrevHistory(1)));
  EXPECT_EQ(nullptr, history.GetPrevHistory(2));
  EXPECT_EQ(u"B", KeywordOf(history.MovePrev()));
  EXPECT_EQ(u"A", KeywordOf(history.MovePrev()));
  EXPECT_EQ(nullptr, history.MovePrev()) << "on the first";
  EXPECT_EQ(u"A", KeywordOf(history.GetCurrentHistory())) << "the index stays";
  EXPECT_EQ(2, history.GetNextHistoryCount());
  EXPECT_EQ(u"C", KeywordOf(history.GetNextHistory(1)));
  const CHistory d = Entry(u"D");
  // The current entry is A here, so B and C go and D follows A, which makes the count 2 and not 4.
  EXPECT_EQ(2, history.AddHistory(&d));
  EXPECT_EQ(u"A", KeywordOf(history.GetStartHistory()));
  EXPECT_EQ(u"D", KeywordOf(history.GetEndHistory()));
  EXPECT_EQ(u"D", KeywordOf(history.GetCurrentHistory()));
  EXPECT_EQ(1, history.GetPrevHistoryCount());
  EXPECT_EQ(0, history.GetNextHistoryCount());
  EXPECT_EQ(-1, history.AddHistory(nullptr));
}

TEST(HistoryManagerTest, ClearStartsANewSeriesAndSerialNumbersGoOn) {
  CHistoryManager history(30);
  EXPECT_EQ(nullptr, history.MoveOrg());
  EXPECT_EQ(nullptr, history.MoveNext());
  EXPECT_EQ(nullptr, history.MovePrev());
  const CHistory a = Entry(u"A");
  const CHistory b = Entry(u"B");
  history.AddHistory(&a);
  history.AddHistory(&b);
  history.Clear();
  EXPECT_EQ(nullptr, history.GetOrgHistory());
  EXPECT_EQ(nullptr, history.GetCurrentHistory());
  EXPECT_EQ(0, history.GetPrevHistoryCount());
  const CHistory c = Entry(u"C");
  history.AddHistory(&c);
  EXPECT_EQ(u"C", KeywordOf(history.GetOrgHistory())) << "a new origin";
  // A and B took the numbers 1 and 2 before the clearing, so C gets 3.
  EXPECT_EQ(3, history.GetCurrentHistory()->GetSerial());
  EXPECT_EQ(0, c.GetSerial()) << "the caller's entry is copied, not taken";
}

}  // namespace
