/*
 * Tests the history ring of a tag_DecData, where CDecisionStock appends committed strings as
 * records and the cursor of CDecision walks over them. The fixture binds a store to a freshly
 * reset block, its helpers turn records back into text, and the tests compare a walk with what was
 * stored. SetCurrentPosition takes 0 for the newest record, 1 for a step older and 2 for a step
 * newer. A record's last two bytes hold its length, which is how a walk gets back from the write
 * position; the tests on wrapping, damage and conversion turn on this.
 */
#include "platform/core/decision.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/htbl.h"
#include "common/quibce_packet.h"
#include "platform/core/decision_stock.h"

namespace {

// A fresh block as a desktop makes it, with a store over it.
class History : public ::testing::Test {
 protected:
  void SetUp() override {
    block_.reset(new tag_DecData());
    std::memset(block_.get(), 0, sizeof(tag_DecData));
    // The zeroing has to come before ResetDecData, which sets the ring size that later calls
    // check; in the other order the block would be left with a ring size of 0.
    ResetDecData(block_.get());
    ASSERT_EQ(1, stock_.Init(block_.get()));
  }

  // The notation of every record from the newest back to the oldest.
  static std::vector<std::u16string> WalkBack(CDecision& cursor) {
    std::vector<std::u16string> texts;
    // Position 0 fails on an empty block, so an empty vector means no records. When the walk ends
    // the cursor still stands on the oldest record, because the failed step does not move it.
    if (!cursor.SetCurrentPosition(0)) return texts;
    do {
      texts.push_back(NotationOf(cursor));
    } while (cursor.SetCurrentPosition(1));
    return texts;
  }
  static std::u16string NotationOf(const CDecision& cursor) {
    BYTE record[DECISION_MAX_RECORD];
    unsigned long length = cursor.GetCurrentData(record);
    // The marker keeps a record that can't be read apart from one whose notation is empty.
    if (length == 0) return u"<none>";
    std::u16string text;
    for (int i = 0; i < record[1]; ++i) {
      // The notation follows the 7 header bytes and the reading, high byte first. With a reading
      // of 2 bytes, unit 0 is in bytes 9 and 10.
      const BYTE* unit = record + 7 + record[0] + 2 * i;
      text.push_back(static_cast<char16_t>(unit[0] << 8 | unit[1]));
    }
    return text;
  }
  // A notation of n units that names its number.
  static std::u16string Text(int number, int n) {
    // n must be at least 1, because the first unit is overwritten with the letter. Letters repeat
    // after 26 numbers, so the length has to tell 0 from 26.
    std::u16string text(static_cast<size_t>(n), u'x');
    text[0] = static_cast<char16_t>(u'A' + number % 26);
    return text;
  }
  int StoreNoYomi(const std::u16string& text) {
    return stock_.StoreHistoryNoYomi(this, text.data(), text.size());
  }

  // Declared before stock_, so it is destroyed after it and the store does not outlive its block.
  std::unique_ptr<tag_DecData> block_;
  CDecisionStock stock_;
};

TEST_F(History, AnEmptyBlockHasNoRecordsAndCopiesEmpty) {
  EXPECT_EQ(0, stock_.SetCurrentPosition(0));
  // A false count is planted: the copy must report the records it finds, 0, and not repeat the 7.
  block_->dwCount = 7;
  tag_DecData* copy = stock_.BearReplica();
  ASSERT_NE(nullptr, copy);
  EXPECT_EQ(0u, copy->dwCount);
  EXPECT_EQ(0u, copy->dwWritePos);
  EXPECT_EQ(DECDATA_RING_SIZE, copy->dwRingSize);
  std::free(copy);
}

TEST_F(History, RecordsOfTheStringsTheUserCommits) {
  const std::u16string space = u" ";
  const std::u16string wideSpace = u"\u3000";
  EXPECT_EQ(0, StoreNoYomi(space)) << "a lone space is not stored";
  EXPECT_EQ(0, StoreNoYomi(wideSpace));
  // These two lines pin the limit: 101 units are refused and 100 are stored.
  EXPECT_EQ(0, StoreNoYomi(std::u16string(101, u'x'))) << "101 units without reading";
  EXPECT_EQ(1, StoreNoYomi(std::u16string(100, u'y')));
  EXPECT_EQ(1, StoreNoYomi(u"同じ"));
  EXPECT_EQ(1, StoreNoYomi(u"同じ")) << "no duplicate test";
  const char badReading[] = "\xB1\x1F";
  EXPECT_EQ(0, stock_.StoreHistoryStr(this, u"あ?", 2, badReading, 2))
      << "a reading byte below 0x20 refuses the record";
  EXPECT_EQ(1, stock_.StoreHistoryStr(this, u"書く", 2, "\xB6\xB8", 2));
  std::vector<std::u16string> walk = WalkBack(stock_);
  ASSERT_EQ(4u, walk.size());
  EXPECT_EQ(u"書く", walk[0]);
  EXPECT_EQ(u"同じ", walk[1]);
  EXPECT_EQ(u"同じ", walk[2]);
  EXPECT_EQ(std::u16string(100, u'y'), walk[3]);

  // The kind of a string without reading tells whether its context went on.
  BYTE record[DECISION_MAX_RECORD];
  stock_.SetCurrentPosition(0);
  stock_.SetCurrentPosition(1);
  // 7 header bytes, 2 units of 2 bytes and 3 closing bytes make 14.
  ASSERT_EQ(14u, stock_.GetCurrentData(record));
  EXPECT_EQ(4, record[5]) << "same context";
  stock_.ContextChanged();
  StoreNoYomi(u"新");
  stock_.SetCurrentPosition(0);
  stock_.GetCurrentData(record);
  EXPECT_EQ(5, record[5]) << "a new context starts";
}

TEST_F(History, ARecordFillingTheRingEndsThereAndTheNextWraps) {
  // 58 records of 210 bytes and one of 108 fill the 12,288 bytes exactly.
  for (int i = 0; i < 58; ++i) ASSERT_EQ(1, StoreNoYomi(Text(i, 100)));
  // A record without reading takes 10 bytes besides its units, so 100 units give 210 bytes and 49
  // give 108; 58 * 210 + 108 = 12,288.
  ASSERT_EQ(1, StoreNoYomi(Text(58, 49)));
  // The position stays at the end of the ring and the wrapped flag stays clear until another
  // record is stored.
  EXPECT_EQ(DECDATA_RING_SIZE, block_->dwWritePos);
  EXPECT_EQ(0u, block_->dwFlags & DECDATA_FLAG_WRAPPED);
  EXPECT_EQ(59u, WalkBack(stock_).size());

  ASSERT_EQ(1, StoreNoYomi(Text(59, 20)));
  // 20 units make 50 bytes. They destroy only the start of record 0, since record 1 begins at byte
  // 210, so 58 old records and the new one remain.
  EXPECT_EQ(50u, block_->dwWritePos) << "the next record starts at the ring's start";
  EXPECT_NE(0u, block_->dwFlags & DECDATA_FLAG_WRAPPED);
  std::vector<std::u16string> walk = WalkBack(stock_);
  ASSERT_EQ(59u, walk.size()) << "the first record was overwritten";
  EXPECT_EQ(Text(59, 20), walk.front());
  EXPECT_EQ(Text(1, 100), walk.back()) << "the oldest intact record";
}

TEST_F(History, AWrappedRingWalksBothWaysAndCopiesOldestFirst) {
  // Lengths run from 30 to 69 units, 70 to 148 bytes. The 200 records need 21,800 bytes, which is
  // more than the ring holds. Letter and length together repeat only after 520 numbers, so no two
  // notations are equal.
  for (int i = 0; i < 200; ++i) ASSERT_EQ(1, StoreNoYomi(Text(i, 30 + i % 40)));
  ASSERT_NE(0u, block_->dwFlags & DECDATA_FLAG_WRAPPED);
  std::vector<std::u16string> back = WalkBack(stock_);
  ASSERT_GT(back.size(), 10u);
  // Forwards from the oldest gives the same records in commit order.
  std::vector<std::u16string> forth;
  // No positioning is needed here, because WalkBack left this same cursor on the oldest record. A
  // new call with 0 would start the forward walk at the newest one and find nothing.
  forth.push_back(NotationOf(stock_));
  while (stock_.SetCurrentPosition(2)) forth.push_back(NotationOf(stock_));
  ASSERT_EQ(back.size(), forth.size());
  for (size_t i = 0; i < back.size(); ++i) EXPECT_EQ(back[back.size() - 1 - i], forth[i]);
  EXPECT_EQ(Text(199, 30 + 199 % 40), back.front());

  tag_DecData* copy = stock_.BearReplica();
  ASSERT_NE(nullptr, copy);
  EXPECT_EQ(back.size(), copy->dwCount);
  EXPECT_EQ(0u, copy->dwFlags & DECDATA_FLAG_WRAPPED);
  CDecision cursor;
  ASSERT_EQ(1, cursor.Init(copy));
  EXPECT_EQ(back, WalkBack(cursor)) << "the copy holds the same records";
  unsigned long start, length;
  // The empty loop runs the cursor down to the oldest record, whose place in the ring is checked
  // next.
  while (cursor.SetCurrentPosition(1)) {
  }
  ASSERT_EQ(1, cursor.GetCurrentData(start, length));
  EXPECT_EQ(0u, start) << "the oldest record starts the copy's ring";
  // BearReplica hands over memory that the caller releases with free. The cursor still reads from
  // it, so this comes after the last check.
  std::free(copy);
}

TEST_F(History, ADamagedLengthStopsTheCursorInsideTheRing) {
  for (int i = 0; i < 3; ++i) StoreNoYomi(Text(i, 5));
  // The newest record's own length is overwritten with a value no record
  // can have.
  unsigned long w = block_->dwWritePos;
  // Three records of 20 bytes put the write position at 60, so bytes 58 and 59 are the newest
  // record's length and now read 65,535. Positioning on the newest record still succeeds; reading
  // it, stepping past it and copying the block fail.
  block_->Ring[w - 2] = 0xFF;
  block_->Ring[w - 1] = 0xFF;
  ASSERT_EQ(1, stock_.SetCurrentPosition(0));
  EXPECT_EQ(0u, stock_.GetCurrentData(nullptr));
  EXPECT_EQ(0, stock_.SetCurrentPosition(1));
  EXPECT_EQ(nullptr, stock_.BearReplica());
  // The store was bound while the size was valid, so the refusal shows that the size is checked
  // again when the cursor is placed.
  block_->dwRingSize = DECDATA_RING_SIZE + 1;
  EXPECT_EQ(0, stock_.SetCurrentPosition(0)) << "a ring larger than the block is refused";
}

TEST_F(History, OlderRecordsAreConvertedToTheCurrentForm) {
  // Two version-5 records: 7 raw part-of-speech bytes before the length.
  std::vector<BYTE> ring;
  auto add = [&](const char* reading, const std::u16string& text) {
    size_t start = ring.size();
    BYTE r = static_cast<BYTE>(std::strlen(reading));
    BYTE n = static_cast<BYTE>(text.size());
    ring.insert(ring.end(), {r, n, 0, r, n, 5, 0});
    ring.insert(ring.end(), reading, reading + r);
    for (char16_t u : text)
      ring.insert(ring.end(), {static_cast<BYTE>(u >> 8), static_cast<BYTE>(u)});
    ring.insert(ring.end(), 7, 0);
    // The length counts its own two bytes: 7 + 2 + 4 + 7 + 2 = 22 for both records here.
    size_t length = ring.size() + 2 - start;
    ring.push_back(static_cast<BYTE>(length >> 8));
    ring.push_back(static_cast<BYTE>(length));
  };
  add("\xB6\xB8", u"書く");
  add("\xD6\xD0", u"読み");
  std::memcpy(block_->Ring, ring.data(), ring.size());
  block_->dwWritePos = static_cast<DWORD>(ring.size());
  // The conversion works in place and sets the count itself; the test filled in only the ring and
  // the write position.
  ASSERT_EQ(1, stock_.UpdateData(5));
  EXPECT_EQ(2u, block_->dwCount);
  EXPECT_EQ(ring.size() - 12, block_->dwWritePos) << "each record is 6 bytes shorter";
  std::vector<std::u16string> walk = WalkBack(stock_);
  ASSERT_EQ(2u, walk.size());
  EXPECT_EQ(u"読み", walk[0]);
  EXPECT_EQ(u"書く", walk[1]);
  BYTE record[DECISION_MAX_RECORD];
  stock_.SetCurrentPosition(0);
  // A reading of 2 bytes, 2 units of 2 bytes and 10 further bytes make 16. Bytes 14 and 15 hold
  // that length, high byte first.
  ASSERT_EQ(2u + 4 + 10, stock_.GetCurrentData(record));
  EXPECT_EQ(0, record[14]);
  EXPECT_EQ(16, record[15]) << "the new length closes the record";
}

// A committed clause as the request packet carries it.
struct PacketClauses {
  std::u16string text;
  std::string reading;
  std::vector<DWORD> textAt, readingAt;
  std::vector<HTBL2> entries;
  // Fill points the packet into the members above, so they must not be resized or moved while the
  // packet is in use. Changing an entry in place, as the test does, is fine.
  QUIBCEPACKET packet = {};

  void Fill(WORD continuation) {
    packet.pResultText = text.data();
    packet.pResultReading = reinterpret_cast<BYTE*>(reading.data());
    packet.pResultClause = textAt.data();
    packet.pResultReadingClause = readingAt.data();
    packet.pDecWordInfo = entries.data();
    packet.wResultClauseCount = static_cast<WORD>(entries.size());
    packet.wPreCommitOrg = continuation;
  }
};

TEST_F(History, SymbolBracketsOfAClauseGetRecordsOfTheirOwn) {
  PacketClauses c;
  c.text = u"「ABC」";
  // The literal is split because A, B and C are hex digits and would otherwise be read as part of
  // the escape before them.
  c.reading =
      "\xA2"
      "ABC"
      "\xA3";
  // Both offset lists hold one entry more than there are clauses: the start of the clause and the
  // end of the last one, 5 units and 5 reading bytes.
  c.textAt = {0, 5};
  c.readingAt = {0, 5};
  c.entries.resize(1);
  // The word's length is in bytes: 5 units of 2 bytes.
  c.entries[0].WordHyoLen = 10;
  c.entries[0].TangoNo = 0x84000000;  // a joined clause, no marker
  c.Fill(1);
  ASSERT_EQ(1, stock_.StoreHistory(this, &c.packet));

  struct Expected {
    std::u16string text;
    BYTE reading, kind;
  };
  // Listed newest first, so the store wrote the opening bracket, the letters and then the closing
  // bracket. Only the first one written has kind 5.
  const Expected expected[] = {{u"」", 1, 1}, {u"ABC", 3, 1}, {u"「", 1, 5}};
  BYTE record[DECISION_MAX_RECORD];
  ASSERT_EQ(1, stock_.SetCurrentPosition(0));
  for (const Expected& e : expected) {
    EXPECT_EQ(e.text, NotationOf(stock_));
    stock_.GetCurrentData(record);
    EXPECT_EQ(e.reading, record[0]) << "reading length of " << e.text.size() << " units";
    EXPECT_EQ(e.kind, record[5]) << "kind of the record";
    stock_.SetCurrentPosition(1);
  }
  EXPECT_EQ(0, stock_.SetCurrentPosition(1)) << "three records and no more";

  c.entries[0].TangoNo = 0x400000;  // an abbreviation word is kept whole
  ASSERT_EQ(1, stock_.StoreHistory(this, &c.packet));
  stock_.SetCurrentPosition(0);
  EXPECT_EQ(u"「ABC」", NotationOf(stock_));
  stock_.GetCurrentData(record);
  EXPECT_EQ(2, record[5]) << "same context, continued, plain word";

  c.packet.pDecWordInfo = nullptr;
  EXPECT_EQ(0, stock_.StoreHistory(this, &c.packet)) << "a missing field";
}

}  // namespace
