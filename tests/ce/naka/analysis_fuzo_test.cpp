// The ancillary-word grammar machinery on a small grammar set made by the
// test in the tables' own format: the two lookups, the inflection-ending
// and ancillary-word parses of candidate rows, and the connection tests.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"

namespace {

// Reading codes of half-width katakana text (ASCII as itself).
std::string Yomi(const std::u16string& kana) {
  std::string out;
  // U+FF61 goes to 0xA1 and later characters keep their distance, so ｶ (U+FF76) becomes 0xB6. One
  // character gives one byte, and the voicing mark is a character of its own: ｶﾞ is two codes,
  // 0xB6 0xDE. The lengths and positions in the tests below count these codes, not syllables.
  for (char16_t c : kana) out += static_cast<char>(c >= 0xFF61 ? c - 0xFF61 + 0xA1 : c);
  return out;
}

// One ancillary word of a row: its number and its 7 class bytes.
struct Word {
  int number;
  // Build writes no entry length into a row, so a vector that is not 7 bytes long would shift each
  // entry after it in the same row.
  std::vector<unsigned char> cls;
};

// A grammar set in the format of the built-in ones: rows of a key, the
// terminator 0x80 + n and the entries, in key order; the first-byte index;
// the connection matrix from a list of (word, follower) pairs.
class FixtureSet {
 public:
  // Appends one inflection-ending row: the key, the entry count in the terminator, then the
  // entries back to back. Nothing sorts the rows later, so calls must come in key order, with a
  // key before the longer keys that begin with it (ｸ before ｸﾚ).
  FixtureSet& Katu(const std::u16string& key, std::vector<std::vector<unsigned char>> entries) {
    std::vector<unsigned char> row = Key(key, entries.size());
    for (const auto& e : entries) row.insert(row.end(), e.begin(), e.end());
    katu_.push_back(row);
    return *this;
  }
  FixtureSet& Fuzo(const std::u16string& key, std::vector<Word> words) {
    std::vector<unsigned char> row = Key(key, words.size());
    for (const Word& w : words) {
      // The number is stored low byte first and ahead of the class bytes. A lookup result has them
      // the other way round, class bytes and then number, so a row entry cannot be compared with a
      // FUZODATA byte for byte.
      row.push_back(static_cast<unsigned char>(w.number & 0xFF));
      row.push_back(static_cast<unsigned char>(w.number >> 8));
      row.insert(row.end(), w.cls.begin(), w.cls.end());
    }
    fuzo_.push_back(row);
    return *this;
  }
  // Only notes the pair; the bit is set in Build, so a pair added later has no effect until the
  // next Build. Both numbers must be below the word count given to Build, because they are used
  // unchecked to compute a bit position.
  FixtureSet& Follows(int word, int follower) {
    pairs_.push_back({word, follower});
    return *this;
  }

  // Derives the arrays from katu_, fuzo_ and pairs_ and returns a table that points into them. It
  // clears what it derived before, so it can be called repeatedly with the same result. The
  // returned pointer belongs to this object, and a further Build may move the arrays behind it. At
  // least one ancillary-word row is needed, since the index falls back to row rows - 1.
  const FUZO_TABLE* Build(int words) {
    rows_.clear();
    at_.clear();
    index_.clear();
    head_.clear();
    tail_.clear();
    base_.clear();
    // Both kinds of row share one byte array and one offset array, endings first. The
    // ancillary-word offsets therefore start katu_.size() elements into at_, which is where the
    // table's second offset pointer is set.
    for (const auto* kind : {&katu_, &fuzo_}) {
      for (const auto& r : *kind) {
        // The offset is taken before the row is appended, so it is the position of the row's first
        // key byte.
        at_.push_back(static_cast<uint32_t>(rows_.size()));
        rows_.insert(rows_.end(), r.begin(), r.end());
      }
    }
    const int rows = static_cast<int>(fuzo_.size());
    for (int c = kFuzoIndexFirst; c < kFuzoIndexFirst + kFuzoIndexCount; ++c) {
      int first = 0;
      while (first < rows && fuzo_[first][0] < c) ++first;
      // The index gives the first row whose key starts at or above the code. The fixture's rows
      // start with 0x2C, 0xB6, 0xC0, 0xC3 and 0xC9: ﾁ (0xC1) has no key of its own and gets row 3,
      // ﾃﾞｽ, while ﾝ (0xDD) is past the last key and gets row 4 instead of an index beyond the
      // end.
      index_.push_back(static_cast<WORD>(first < rows ? first : rows - 1));
    }
    // One row of `words` bits per word.
    for (int p = 0; p < words; ++p) {
      // Head and tail are the first and last follower a row covers, and base is the bit where it
      // starts. Here a row spans the full range 0 to words - 1, so no follower falls outside it
      // and the bit alone decides.
      head_.push_back(0);
      tail_.push_back(words - 1);
      base_.push_back(p * words);
    }
    // Rounded up to whole bytes: 6 words need 36 bits, hence 5 bytes with 4 bits spare.
    bits_.assign((words * words + 7) / 8, 0);
    // Bits count from the top of each byte. For ｶﾞ (1) followed by the comma (4) with 6 words, the
    // position is 1 * 6 + 4 = 10, which is byte 1, mask 0x80 >> 2 = 0x20.
    for (auto [p, q] : pairs_) bits_[(p * words + q) / 8] |= 0x80 >> ((p * words + q) % 8);
    // The data pointers are taken after the last push_back, because a vector that grows moves its
    // contents and would leave an earlier pointer dangling.
    set_ = FUZO_TABLE{static_cast<WORD>(katu_.size()),
                      static_cast<WORD>(rows),
                      rows_.data(),
                      at_.data(),
                      at_.data() + katu_.size(),
                      index_.data(),
                      head_.data(),
                      tail_.data(),
                      base_.data(),
                      bits_.data(),
                      static_cast<WORD>(words)};
    return &set_;
  }

 private:
  // The terminator both ends the key and carries the entry count: ｸ with three entries starts 0xB8
  // 0x83. It stays distinct from key codes because ASCII lies below 0x80 and kana start at 0xA1,
  // which holds for counts up to 0x20.
  static std::vector<unsigned char> Key(const std::u16string& key, size_t n) {
    const std::string k = Yomi(key);
    std::vector<unsigned char> row(k.begin(), k.end());
    row.push_back(static_cast<unsigned char>(kFuzoRowTerminator + n));
    return row;
  }

  // The rows as the test added them. These and pairs_ are the input and survive a Build; the
  // arrays below are rebuilt from them.
  std::vector<std::vector<unsigned char>> katu_, fuzo_;
  std::vector<unsigned char> rows_;
  std::vector<uint32_t> at_;
  std::vector<WORD> index_;
  std::vector<int32_t> head_, tail_, base_;
  std::vector<unsigned char> bits_;
  std::vector<std::pair<int, int>> pairs_;
  // Holds raw pointers into the vectors above. A copy of a built FixtureSet would still point at
  // the arrays of the original until its own Build.
  FUZO_TABLE set_{};
};

// Word numbers and classes of the fixture.
enum { kGa = 1, kNo = 2, kDesu = 3, kComma = 4, kTa = 5, kWords = 6 };
// Byte 5 is the word's end class, which a row records when it takes the word. This value and
// kGenitive differ in nothing but its lowest bit, 0x81 against 0x80, so a different outcome for ｶﾞ
// and ﾉ at a phrase end comes from that bit.
const std::vector<unsigned char> kAfterNoun = {0x21, 0, 0, 0, 0x01, 0x81, 0};
// The genitive ﾉ may not end a phrase.
const std::vector<unsigned char> kGenitive = {0x21, 0, 0, 0, 0x01, 0x80, 0};
// Bytes 2 and 4 carry the verb class and the form, as in the godan continuative case of the
// connection test below, where 0xC0 and 0x40 meet a stem's 0x80 and 0x40.
const std::vector<unsigned char> kAfterRenyou = {0, 0, 0xC0, 0, 0x40, 0x20, 0};
// A godan ending of the ka row (conclusive and attributive), an adjective's
// continuative and a nidan conclusive: the three entries of "ｸ".
const std::vector<std::vector<unsigned char>> kKu = {
    {0x00, 0x80, 0x00, 0x40, 0x10, 0x30},
    {0x00, 0x02, 0x00, 0x00, 0x00, 0x40},
    {0x00, 0x00, 0xC0, 0x40, 0x00, 0x20},
};

// Gives each test an analysis object wired to the small grammar set and to an engine whose style
// and boundary fields the test sets directly. Tests fill rows of the candidate table by hand, call
// one parse step and read the rows back. GoogleTest builds a new fixture for each test, so state
// carries over between the cases inside a test but not from one test to another.
class AnalysisFuzoTest : public ::testing::Test {
 protected:
  AnalysisFuzoTest() : analysis_(&engine_, nullptr, nullptr, nullptr) {
    // Rows are chained in key order, endings first and then words. ｸ and ｸﾚ give a key that
    // another one extends, and ﾃﾞｽ gives a key that takes three codes to complete. The two pairs
    // let the comma follow ｶﾞ and ﾃﾞｽ; it may not follow ﾉ.
    set_.Katu(u"ｸ", kKu)
        .Katu(u"ｸﾚ", {{0x00, 0x80, 0x00, 0x40, 0x10, 0x08}})
        .Katu(u"ﾛ", {{0x00, 0x40, 0x00, 0x00, 0x00, 0x04}})
        .Fuzo(u",", {{kComma, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0}}})
        .Fuzo(u"ｶﾞ", {{kGa, kAfterNoun}})
        .Fuzo(u"ﾀ", {{kTa, kAfterRenyou}})
        .Fuzo(u"ﾃﾞｽ", {{kDesu, kAfterNoun}})
        .Fuzo(u"ﾉ", {{kNo, kGenitive}})
        .Follows(kGa, kComma)
        .Follows(kDesu, kComma);
    // The set is installed after ParseFuzoInit, here and wherever a test calls it again, so the
    // parses that follow use the test's set whatever the call leaves in m_pFuzoTbl.
    analysis_.ParseFuzoInit();
    analysis_.m_pFuzoTbl = set_.Build(kWords);
    // The rows the tests write through m_pKhTbl are needed from here on. A GoogleTest ASSERT
    // cannot be used in a constructor, so a failure is recorded and construction goes on.
    EXPECT_EQ(1, analysis_.NakaNewMemory());
    // One slot of the table is used. Row 0 holds the row under parse, and the tests look for rows
    // the parses add from 1 up to kKhTblSlotRows, the same end as set here.
    analysis_.m_nKohoFirst = 0;
    analysis_.m_nKohoEnd = kKhTblSlotRows;
  }

  // A complete noun row of `len` codes in row 0.
  KHTBL* Noun(int len) {
    // Clearing the row drops the words and the state an earlier case left in it. Stem end,
    // inflection end and row length are all `len`, as a noun has no ending, and byte 13 is set to
    // 0x80 as its class. A length of 0 gives a seed row, where words start at the beginning of the
    // reading. Other rows of the table are left as they are.
    KHTBL* row = &analysis_.m_pKhTbl[0];
    std::memset(row, 0, sizeof *row);
    row->byState = KHSTATE_COMPLETE;
    row->byKind = 0x80;
    row->realln = row->byStemEnd = row->byGobiEnd = static_cast<BYTE>(len);
    row->abyHinsi[13] = 0x80;
    return row;
  }
  // Parses the row at each further end up to the reading's length; the
  // results of each extension.
  std::vector<int> Extend(KHTBL* row, const std::string& reading, int from) {
    // Plays the part of a caller that lengthens the clause one code at a time: byParseEnd is moved
    // first, then the row is parsed up to it. `from` is normally the stem length plus 1. For ﾔﾏﾃﾞｽ
    // from 3 the ends are 3, 4 and 5, giving three results.
    std::vector<int> results;
    for (int end = from; end <= static_cast<int>(reading.size()); ++end) {
      row->byParseEnd = static_cast<BYTE>(end);
      results.push_back(
          analysis_.ParseFuzokugo(row, reinterpret_cast<const unsigned char*>(reading.data())));
      // A closed row takes no further words, so the result list can be shorter than the number of
      // positions; its last element then belongs to the call that closed the row.
      if (row->byState == KHSTATE_CLOSED) break;
    }
    return results;
  }

  // Members are built in this order and destroyed in reverse. The engine must stand before the
  // analysis object, which receives its address in the constructor, and the set's arrays outlive
  // the object that points to them.
  FixtureSet set_;
  CConvertEngine engine_{nullptr};
  CAnalysis analysis_;
};

TEST_F(AnalysisFuzoTest, LookupsFindWholeKeysAndTellWhetherLongerKeysBeginWithTheText) {
  const struct {
    const char* name;
    bool katu;
    std::u16string text;
    int entries;
    // Separate from the entry count, since the two are independent: ｸ is a key and also begins ｸﾚ
    // (3 and 1), ｸﾚ is a key that nothing extends (1 and 0), ﾃﾞ is no key but begins ﾃﾞｽ (0 and
    // 1). A parse needs this flag to know whether waiting for another code can still help.
    int more;
  } cases[] = {
      {"an ending that longer endings begin with", true, u"ｸ", 3, 1},
      {"an ending no longer one begins with", true, u"ｸﾚ", 1, 0},
      {"no ending and none begins so", true, u"ｸﾞﾗ", 0, 0},
      {"a word", false, u"ｶﾞ", 1, 0},
      {"only the beginning of a word", false, u"ﾃﾞ", 0, 1},
      {"the beginning of a word's key", false, u"ﾃ", 0, 1},
      {"a first code no key has", false, u"ﾁ", 0, 0},
      {"a first code past every key", false, u"ﾝ", 0, 0},
      {"the last row", false, u"ﾉ", 1, 0},
  };
  for (const auto& c : cases) {
    const std::string text = Yomi(c.text);
    const auto* t = reinterpret_cast<const unsigned char*>(text.data());
    // Neither expected value is -1, so a lookup that returns without writing the flag fails the
    // check.
    int more = -1;
    if (c.katu) {
      // Endings come back as plain 6-byte entries, words as FUZODATA elements, hence the two
      // buffers. Each has room for kFuzoRowEntries, the capacity the lookups are given no other
      // word of.
      unsigned char out[kFuzoRowEntries][kKatuEntryLen];
      EXPECT_EQ(c.entries, analysis_.SearchKatuGobi(out, &more, t, static_cast<WORD>(text.size())))
          << c.name;
    } else {
      FUZODATA out[kFuzoRowEntries];
      EXPECT_EQ(c.entries, analysis_.SearchFuzokugo(out, &more, t, static_cast<WORD>(text.size())))
          << c.name;
    }
    EXPECT_EQ(c.more, more) << c.name;
  }

  // Elements are the class bytes, then the number, in the row's order.
  FUZODATA out[kFuzoRowEntries];
  int more = 0;
  const unsigned char ga[] = {0xB6, 0xDE};
  ASSERT_EQ(1, analysis_.SearchFuzokugo(out, &more, ga, 2));
  EXPECT_EQ(kGa, out[0].wFuzoNo);
  EXPECT_EQ(0, std::memcmp(out[0].abyClass, kAfterNoun.data(), kFuzoClassLen));
  unsigned char endings[kFuzoRowEntries][kKatuEntryLen];
  const unsigned char ku[] = {0xB8};
  // The third entry is compared below, so a wrong entry width or a wrong start after the
  // terminator would show as shifted bytes.
  ASSERT_EQ(3, analysis_.SearchKatuGobi(endings, &more, ku, 1));
  EXPECT_EQ(0, std::memcmp(endings[2], kKu[2].data(), kKatuEntryLen));

  // The index has no entry for a first byte 0xFF: it searches the last
  // rows without reading past the index.
  const unsigned char high[] = {0xFF};
  EXPECT_EQ(0, analysis_.SearchFuzokugo(out, &more, high, 1));
}

TEST_F(AnalysisFuzoTest, ARowStaysOpenWhileItsWordIsOnlyBegunAndTakesItWhenComplete) {
  const std::string reading = Yomi(u"ﾔﾏﾃﾞｽ");
  KHTBL* row = Noun(2);
  // At ends 3 and 4 the text after the noun is ﾃ and ﾃﾞ, mere beginnings of ﾃﾞｽ, and the row stays
  // open without a word. At end 5 the key is complete and the word is taken. The result is 1 in
  // both situations, so the fields checked next are what tells them apart.
  EXPECT_EQ((std::vector<int>{1, 1, 1}), Extend(row, reading, 3));
  EXPECT_EQ(KHSTATE_COMPLETE, row->byState) << "open after the word";
  EXPECT_EQ(5, row->realln) << "the row now reaches past ﾃﾞｽ";
  EXPECT_EQ(1, row->byFuzoCnt);
  EXPECT_EQ(5, row->abyFuzoEnd[0]);
  EXPECT_EQ(0x81, row->abyFuzoClass[0]) << "the word's end class";
  // Class byte 0 of the word lands in byte 17 of the row. The noun's own class in byte 13 is not
  // touched by this, which the test of the kept row below relies on.
  EXPECT_EQ(0x21, row->abyHinsi[17]) << "the first word's class bytes become the state";

  // A text that neither is nor begins a key closes the row.
  const std::string stray = Yomi(u"ﾔﾏﾎ");
  row = Noun(2);
  // No key starts with ﾎ, so the first call returns 0 and the loop stops there.
  EXPECT_EQ(std::vector<int>{0}, Extend(row, stray, 3));
  EXPECT_EQ(KHSTATE_CLOSED, row->byState);
}

TEST_F(AnalysisFuzoTest, ASecondWordJoinsOnlyWhereTheMatrixAllowsIt) {
  const struct {
    const char* name;
    std::u16string reading;
    int words;
    bool open;
  } cases[] = {
      {"ｶﾞ may be followed by ,", u"ﾔﾏｶﾞ,", 2, true},
      {"ﾉ may not", u"ﾔﾏﾉ,", 1, false},
  };
  // The comma's class bytes are almost all 0xFF, so a class check would hardly turn it away; the
  // matrix bit makes the difference. After ｶﾞ the bit is 1 * 6 + 4 = 10, which is set. After ﾉ it
  // is 2 * 6 + 4 = 16, which is clear, so the row closes and keeps its single word.
  for (const auto& c : cases) {
    analysis_.ParseFuzoInit();
    analysis_.m_pFuzoTbl = set_.Build(kWords);
    const std::string reading = Yomi(c.reading);
    KHTBL* row = Noun(2);
    Extend(row, reading, 3);
    EXPECT_EQ(c.open, row->byState == KHSTATE_COMPLETE) << c.name;
    EXPECT_EQ(c.words, row->byFuzoCnt) << c.name;
  }
  const std::string reading = Yomi(u"ﾔﾏｶﾞ,");
  KHTBL* row = Noun(2);
  Extend(row, reading, 3);
  // The reading has five codes: the noun ends at 2, ｶﾞ at 4 and the comma at 5. Taking a word
  // moves the earlier ones up by one index, in the end positions and the end classes alike.
  EXPECT_EQ(5, row->abyFuzoEnd[0]) << "newest first";
  EXPECT_EQ(4, row->abyFuzoEnd[1]);
  EXPECT_EQ(0x01, row->abyFuzoClass[0]);
  EXPECT_EQ(0x81, row->abyFuzoClass[1]);

  const std::string genitive = Yomi(u"ﾔﾏﾉ");
  row = Noun(2);
  Extend(row, genitive, 3);
  // The end position and the mark share one byte, 0x43 here. Code that wants the position must
  // mask out 0x40 first.
  EXPECT_EQ(3 | 0x40, row->abyFuzoEnd[0]) << "marked: may not end a phrase";
}

// A longer word from the same start (ﾄｶ after ﾄ) takes the row's place; the
// shorter parse, where its word may end a phrase, stays as a closed row of
// its own, so that a shorter clause can end after ﾄ (記者と|カメラマン rather
// than 記者 alone once ﾄｶ is dropped).
TEST_F(AnalysisFuzoTest, AShorterWordALongerOneReplacedStaysAsAClosedRow) {
  // These numbers hide the file-level ones inside this test: kNo is 3 here and 2 outside. They are
  // valid only with the local set and its count of 5.
  enum { kTo = 1, kToka = 2, kNo = 3, kNoni = 4, kCount = 5 };
  FixtureSet set;
  // No pair is added, so the matrix is empty and no word may follow another. ﾄｶ can then only come
  // from the single key ﾄｶ, never from ﾄ and a second word.
  set.Fuzo(u"ﾄ", {{kTo, kAfterNoun}})
      .Fuzo(u"ﾄｶ", {{kToka, kAfterNoun}})
      .Fuzo(u"ﾉ", {{kNo, kGenitive}})
      .Fuzo(u"ﾉﾆ", {{kNoni, kAfterNoun}});
  // The other rows of the slot: free, or all taken.
  const auto fill = [this](bool taken) {
    // Row 0 is skipped because it holds the row under parse. Taken rows get length 1, so they
    // cannot be mistaken for a kept parse of length 3 and can be counted again afterwards. A case
    // with stem 0 would have a shorter length of 1 as well, so it must not be combined with taken
    // rows.
    for (int r = 1; r < kKhTblSlotRows; ++r) {
      KHTBL& row = analysis_.m_pKhTbl[r];
      std::memset(&row, 0, sizeof row);
      if (taken) {
        row.byState = KHSTATE_CLOSED;
        row.realln = row.byStemEnd = 1;
      }
    }
  };
  const auto closedRows = [this](int len) {
    int n = 0;
    for (int r = 1; r < kKhTblSlotRows; ++r) {
      const KHTBL& row = analysis_.m_pKhTbl[r];
      if (row.byState == KHSTATE_CLOSED && row.realln == len) ++n;
    }
    return n;
  };
  const struct {
    const char* name;
    std::u16string reading;
    int stem;
    bool taken;
    int kept;  // closed rows of the shorter parse's length
  } cases[] = {
      {"ﾄ replaced by ﾄｶ", u"ﾔﾏﾄｶ", 2, false, 1},
      {"ﾉ may not end a phrase", u"ﾔﾏﾉﾆ", 2, false, 0},
      {"a seed row has no word to end", u"ﾄｶ", 0, false, 0},
      {"no free row: nothing is overwritten", u"ﾔﾏﾄｶ", 2, true, 0},
  };
  // For ﾔﾏﾄｶ the row takes ﾄ at end 3. At end 4 the longer key ﾄｶ matches from the same start, 2,
  // so row 0 goes on with length 4 and a copy of length 3 remains. For ﾔﾏﾉﾆ the end class of ﾉ is
  // 0x80, which may not end a phrase, and no copy is made.
  for (const auto& c : cases) {
    analysis_.ParseFuzoInit();
    analysis_.m_pFuzoTbl = set.Build(kCount);
    fill(c.taken);
    const std::string reading = Yomi(c.reading);
    KHTBL* row = Noun(c.stem);
    Extend(row, reading, c.stem + 1);
    EXPECT_EQ(static_cast<int>(reading.size()), row->realln) << c.name << ": the longer word";
    // The count stays at 1 because the longer word replaces the shorter one; it is not added after
    // it.
    EXPECT_EQ(1, row->byFuzoCnt) << c.name;
    // Holds because the shorter word in these readings, ﾄ or ﾉ, is a single code.
    const int shorter = c.stem + 1;
    EXPECT_EQ(c.kept, closedRows(shorter)) << c.name;
    if (c.taken) {
      // The filler rows are still there in full number, so the parse gave up the copy rather than
      // reuse one of them.
      EXPECT_EQ(kKhTblSlotRows - 1, closedRows(1)) << c.name;
    }
  }

  // The kept row is the row as the shorter parse left it.
  analysis_.ParseFuzoInit();
  analysis_.m_pFuzoTbl = set.Build(kCount);
  fill(false);
  const std::string reading = Yomi(u"ﾔﾏﾄｶ");
  KHTBL* row = Noun(2);
  Extend(row, reading, 3);
  const KHTBL* kept = nullptr;
  // The row's place in the slot is not fixed by the test, so it is found by its state. The first
  // case above has already shown that this reading leaves one such row.
  for (int r = 1; r < kKhTblSlotRows; ++r) {
    if (analysis_.m_pKhTbl[r].byState != KHSTATE_FREE) kept = &analysis_.m_pKhTbl[r];
  }
  ASSERT_NE(nullptr, kept);
  EXPECT_EQ(3, kept->realln);
  // The copy keeps the parse end of the shorter parse, 3, although the call that made it was
  // working at end 4.
  EXPECT_EQ(3, kept->byParseEnd);
  EXPECT_EQ(2, kept->byStemEnd);
  EXPECT_EQ(1, kept->byFuzoCnt);
  EXPECT_EQ(3, kept->abyFuzoEnd[0]);
  EXPECT_EQ(0x81, kept->abyFuzoClass[0]);
  EXPECT_EQ(0x80, kept->abyHinsi[13]) << "the word's class";
  EXPECT_EQ(0x21, kept->abyHinsi[17]) << "the state after ﾄ";
}

TEST_F(AnalysisFuzoTest, AnAncillaryWordNeverCrossesTheBoundaryPosition) {
  // The phrase starts at 0; ｶﾞ spans reading positions 2 and 3.
  const struct {
    short boundary;
    bool matched;
  } cases[] = {{0, true}, {2, true}, {3, false}, {4, true}};
  // A boundary refuses the word only when it falls strictly inside it. ｶﾞ runs from 2 to 4, so 2
  // and 4 touch its edges and are allowed, while 3 lies between its two codes. 0 lies before the
  // word and has no effect.
  for (const auto& c : cases) {
    engine_.m_nFuzoPreLen = c.boundary;
    const std::string reading = Yomi(u"ﾔﾏｶﾞ");
    KHTBL* row = Noun(2);
    Extend(row, reading, 3);
    EXPECT_EQ(c.matched ? 1 : 0, row->byFuzoCnt) << "boundary " << c.boundary;
  }
  // The same at a phrase further into the reading.
  engine_.m_nFuzoPreLen = 9;
  // The values agree with a phrase start of 5 + 1 = 6. ｶﾞ then covers reading positions 8 and 9,
  // and the boundary 9 separates its two codes just as 3 did above.
  analysis_.m_nKnblst[0] = 5;
  analysis_.m_nParaOfs = 1;
  const std::string reading = Yomi(u"ﾔﾏｶﾞ");
  KHTBL* row = Noun(2);
  Extend(row, reading, 3);
  EXPECT_EQ(0, row->byFuzoCnt);
}

TEST_F(AnalysisFuzoTest, TheNinetyFirstParseRecordOverwritesTheFirst) {
  KHTBL* row = Noun(2);
  row->byParseEnd = 3;
  // One push more than the stack holds. Each record carries its push number in byStart, so the
  // slot it ended up in can be read off.
  for (int k = 0; k < kFuzoStackSize + 1; ++k) {
    // m_FuzoWork is the record being prepared, and FuzoSetFuzoKoho stores it on the stack.
    // Starting from an empty one keeps the previous push out of the next.
    analysis_.m_FuzoWork = FUZO_STACK{};
    analysis_.m_FuzoWork.byStart = static_cast<BYTE>(k);
    analysis_.FuzoSetFuzoKoho(row, nullptr, 0);
  }
  // The counter runs on and does not wrap; the slot does. The last push therefore sits in slot 0
  // while slot 1 still has push number 1. Code that reads the stack must not use the counter
  // directly as an index.
  EXPECT_EQ(kFuzoStackSize + 1, analysis_.m_nFuzoStack);
  EXPECT_EQ(kFuzoStackSize, analysis_.m_aFuzoStack[0].byStart);
  EXPECT_EQ(1, analysis_.m_aFuzoStack[1].byStart);
  // The record was stored with no words (null and 0), and its last-word index is -1, one below the
  // first valid index.
  EXPECT_EQ(-1, analysis_.m_aFuzoStack[0].nLastFuzo);
  EXPECT_EQ(0, analysis_.m_aFuzoStack[0].bDone);
}

TEST_F(AnalysisFuzoTest, AStemRowGetsARowForEachEndingItsClassesAccept) {
  const struct {
    const char* name;
    std::u16string reading;
    // Goes into byte 15 of the stem and is matched with byte 1 of the ending entries, since an
    // entry fills bytes 14 to 19 of a row. For ｸ, 0x80 picks the first of the three entries and
    // 0x02 the second; the third has nothing in that byte, so one row results each time.
    BYTE class15;
    int rows;  // inflected rows made
    bool closed;
  } cases[] = {
      {"a godan stem takes its ka-row ending", u"ｶｸ", 0x80, 1, false},
      {"an adjective stem takes its continuative", u"ﾀｶｸ", 0x02, 1, false},
      {"an ichidan imperative", u"ﾐﾛ", 0x40, 1, false},
      {"but not after the stem ｳ", u"ｳﾛ", 0x40, 0, false},
      {"no ending and none begins so", u"ｶﾎ", 0x80, 0, true},
  };
  for (const auto& c : cases) {
    // The whole table is cleared, as rows made for the previous case would otherwise be counted as
    // results of this one.
    std::memset(analysis_.m_pKhTbl, 0, sizeof(KHTBL) * kKhTblRows);
    const std::string reading = Yomi(c.reading);
    const int end = static_cast<int>(reading.size());
    KHTBL* stem = &analysis_.m_pKhTbl[0];
    stem->byState = KHSTATE_STEM;
    stem->byKind = 0x20;
    // The stem stops one code before the end of the reading, leaving the last code as the ending
    // to look up; the row's length and parse end already include it.
    stem->byStemEnd = stem->byGobiEnd = static_cast<BYTE>(end - 1);
    stem->realln = stem->byParseEnd = static_cast<BYTE>(end);
    stem->abyHinsi[15] = c.class15;
    analysis_.m_nCurLen = static_cast<SHORT>(end);
    analysis_.ParseKatuGobi(stem, reinterpret_cast<const unsigned char*>(reading.data()));
    int made = 0;
    for (int r = 1; r < kKhTblSlotRows; ++r) {
      const KHTBL& row = analysis_.m_pKhTbl[r];
      if (row.byState == KHSTATE_FREE) continue;
      ++made;
      EXPECT_EQ(KHSTATE_COMPLETE, row.byState) << c.name;
      EXPECT_EQ(end, row.realln) << c.name;
      EXPECT_EQ(end, row.byGobiEnd) << c.name;
      EXPECT_EQ(end - 1, row.byStemEnd) << c.name;
      // With no ancillary word attached yet, the last byte of the ending entry serves as the row's
      // end class, so the phrase-end check has a form to judge for a bare inflected word too.
      EXPECT_EQ(row.abyHinsi[19], row.abyFuzoClass[0]) << c.name << ": the form is its end class";
    }
    EXPECT_EQ(c.rows, made) << c.name;
    // A stem is closed only when the text is no ending and begins none. After ｳﾛ it stays open
    // although no row was made, because ﾛ itself is a key and was refused by the exception for
    // this stem.
    EXPECT_EQ(c.closed, stem->byState == KHSTATE_CLOSED) << c.name;
  }
}

TEST_F(AnalysisFuzoTest, AnInflectedRowCarriesItsEndingAsPartOfSpeechBytes) {
  const std::string reading = Yomi(u"ｶｸ");
  KHTBL* stem = &analysis_.m_pKhTbl[0];
  stem->byState = KHSTATE_STEM;
  stem->byKind = 0x20;
  stem->byStemEnd = stem->byGobiEnd = 1;
  stem->realln = stem->byParseEnd = 2;
  stem->abyHinsi[15] = 0x80;
  // The entry overwrites bytes 14 to 19. Byte 13 lies just before them, so a copy that started one
  // byte early would destroy this value.
  stem->abyHinsi[13] = 0x11;  // kept by the copy
  analysis_.m_nCurLen = 2;
  analysis_.ParseKatuGobi(stem, reinterpret_cast<const unsigned char*>(reading.data()));
  const KHTBL& row = analysis_.m_pKhTbl[1];
  ASSERT_EQ(KHSTATE_COMPLETE, row.byState);
  EXPECT_EQ(0, std::memcmp(row.abyHinsi + 14, kKu[0].data(), kKatuEntryLen));
  EXPECT_EQ(0x11, row.abyHinsi[13]);
  EXPECT_EQ(0x20, row.byKind);
}

TEST_F(AnalysisFuzoTest, ConnectionOfTheFirstWordByClassAndStyle) {
  const struct {
    const char* name;
    // j is the connection state of the word before, f the class bytes of the word to join. A
    // shared bit in byte 0 is enough by itself. A shared bit in byte 2 also needs a matching form
    // in byte 4: 0x80 with 0x40 against 0x02 fails, with 0x40 against 0x40 it joins. A match in
    // byte 4 alone is not enough, as the second case shows.
    std::vector<unsigned char> j, f;
    short style;
    int ok;
  } cases[] = {
      {"shared word-class bit", {0x20, 0, 0, 0, 0}, {0x21, 0, 0, 0, 0}, 0, 1},
      {"no shared class", {0x20, 0, 0, 0, 0x01}, {0x40, 0x01, 0, 0, 0x01}, 0, 0},
      {"shared class but no form", {0, 0, 0x80, 0, 0x40}, {0, 0, 0x80, 0, 0x02}, 0, 0},
      {"godan continuative", {0, 0, 0x80, 0, 0x40}, {0, 0, 0xC0, 0, 0x40}, 0, 1},
      {"ichidan contracted form in the standard style",
       {0, 0, 0x40, 0, 0x0A},
       {0, 0, 0x40, 0, 0x08},
       0,
       1},
      {"the same in the colloquial style", {0, 0, 0x40, 0, 0x0A}, {0, 0, 0x40, 0, 0x08}, 0x1000, 0},
      {"a word made for the contracted form",
       {0, 0, 0x40, 0, 0x0A},
       {0, 0, 0x40, 0, 0x0A},
       0x1000,
       1},
      {"adjective forms must agree in the variant bit",
       {0, 0, 0x02, 0, 0x42},
       {0, 0, 0x02, 0, 0x40},
       0,
       0},
  };
  for (const auto& c : cases) {
    engine_.ExpressionStyle = c.style;
    // The cases give five bytes of the seven. Clearing the full length first keeps the rest at
    // zero, so no bits of the previous case take part.
    std::memset(analysis_.m_byJiritsuConn, 0, kFuzoClassLen);
    std::memcpy(analysis_.m_byJiritsuConn, c.j.data(), c.j.size());
    unsigned char f[kFuzoClassLen] = {};
    std::memcpy(f, c.f.data(), c.f.size());
    EXPECT_EQ(c.ok, analysis_.FuzoJiritugoRensetuOK(f)) << c.name;
  }
}

TEST_F(AnalysisFuzoTest, WhetherAWordMayEndAPhrase) {
  const struct {
    const char* name;
    // These are class bytes 5 and 6. The form alone does not settle the answer: 0x08 is refused in
    // style 0 and accepted in 0x2000, and 0x0A is refused in style 0 and accepted in 0x1000. In
    // the last case byte 6 is set and the word may not end a phrase.
    unsigned char end, final;
    short style;
    int ok;
  } cases[] = {
      {"a conclusive form", 0x30, 0, 0, 1},
      {"a continuative form", 0x80, 0, 0, 0},
      {"a hypothetical form", 0x08, 0, 0, 0},
      {"a hypothetical form in the literary style", 0x08, 0, 0x2000, 1},
      {"a contracted hypothetical", 0x0A, 0, 0, 0},
      {"the same in a colloquial style", 0x0A, 0, 0x1000, 1},
      {"a word marked not to end", 0x01, 0x01, 0, 0},
  };
  for (const auto& c : cases) {
    engine_.ExpressionStyle = c.style;
    unsigned char f[kFuzoClassLen] = {0, 0, 0, 0, 0, c.end, c.final};
    EXPECT_EQ(c.ok, analysis_.FuzoEndOK(f)) << c.name;
  }
}

TEST_F(AnalysisFuzoTest, JunctionExceptionsRejectReadingsTheClassesWouldJoin) {
  const struct {
    const char* name;
    std::u16string reading;
    // Positions in codes, with the ending between them. ﾍﾞﾝｷｮｳｼｾ has eight codes: the stem ends at
    // 6, the ending ｼ at 7, and ｾ is the code after the junction.
    int stem, gobi;
    BYTE b15, b19;
    short style;
    int reject;
  } cases[] = {
      // A sahen ending followed by ｾ, which only follows ｻ.
      {"sahen ｼ then ｾ", u"ﾍﾞﾝｷｮｳｼｾ", 6, 7, 0x20, 0x80, 0, 1},
      {"sahen ｻ then ｾ", u"ﾍﾞﾝｷｮｳｻｾ", 6, 7, 0x20, 0x80, 0, 0},
      // An adjective's continuative ｷ before ﾝ.
      {"adjective ｷ then ﾝ", u"ﾖｷﾝ", 1, 2, 0x02, 0x40, 0, 1},
      // A hypothetical ending before ﾋ: a rule of three regional styles.
      {"hypothetical then ﾋ, standard style", u"ｶｹﾋ", 1, 2, 0x08, 0, 0, 0},
      {"hypothetical then ﾋ, regional style", u"ｶｹﾋ", 1, 2, 0x08, 0, 0x1008, 1},
  };
  for (const auto& c : cases) {
    engine_.ExpressionStyle = c.style;
    const std::string reading = Yomi(c.reading);
    analysis_.m_nYomiLen = static_cast<SHORT>(reading.size());
    KHTBL row{};
    row.byStemEnd = static_cast<BYTE>(c.stem);
    row.byGobiEnd = static_cast<BYTE>(c.gobi);
    row.realln = static_cast<BYTE>(c.gobi);
    row.abyHinsi[15] = c.b15;
    row.abyHinsi[19] = c.b19;
    // The word to be joined starts where the inflection ends. The function gets the reading, the
    // row and this start, with the reading's length set above as the limit for looking ahead.
    analysis_.m_FuzoWork.byStart = static_cast<BYTE>(c.gobi);
    EXPECT_EQ(c.reject, analysis_.JiritugoRensetuException(
                            &row, reinterpret_cast<const unsigned char*>(reading.data())))
        << c.name;
  }
}

// Each junction exception with a reading it rejects and a neighbour that
// differs in the one respect the rule turns on (a code, a class bit, the
// ending or the style). The junction is the bar of the reading; the row's
// bytes 13 to 19 are given, its length is its inflection end unless set.
TEST_F(AnalysisFuzoTest, EachJunctionExceptionRejectsItsReadingAndPassesItsNeighbour) {
  // The regional styles are 0x1000 plus one further bit. The case names give them in decimal: 4100
  // is 0x1004, 4104 is 0x1008, 4112 is 0x1010, 4128 is 0x1020 and 4224 is 0x1080. kLit does not
  // contain the 0x1000 bit.
  constexpr int kStd = 0, kColl = 0x1000, kKY = 0x1004, kCS = 0x1008, kKS = 0x1010,
                kCH = 0x1020, kKT = 0x1040, kHT = 0x1080, kLit = 0x2000;
  struct Bytes {
    // Named after the index in abyHinsi that each value is copied to, so the order of the members
    // must stay 13 to 19.
    BYTE b13, b14, b15, b16, b17, b18, b19;
  };
  const Bytes sahen{0, 0, 0x20, 0, 0, 0, 0};     // a sa-row ending
  const Bytes hypo{0, 0, 0x08, 0, 0, 0, 0};      // a hypothetical form
  const Bytes adj{0, 0, 0x02, 0, 0, 0, 0};       // an adjective
  // The 0x40 in byte 19 matters as much as the class in byte 15: the neighbour case of rule B4
  // drops it, and ｲ before ﾃﾞ is then no longer rejected.
  const Bytes godan{0, 0, 0x40, 0, 0, 0, 0x40};  // a five-row verb
  const struct {
    const char* rule;
    const char16_t* reading;  // '|' marks the junction
    // Stem end and inflection end, in codes. In ｱｼﾞ|ｻｾ the values 1 and 3 make ｼﾞ the ending, two
    // codes because of the voicing mark, and rule B1 rejects it. With 2 and 3 the ending is a
    // single code and the reading passes.
    int s, g;
    Bytes b;
    int style;
    int reject;
    // Needed where a rule looks at the length of the row and not at its ending: ﾖ|ｿｳ is rejected
    // with length 1 and passes with length 2, everything else being equal.
    int rend = -1;  // the row's length; its inflection end when -1
  } cases[] = {
      {"A1 ｾ after a sa-row ending but ｻ", u"ｱｲｼ|ﾚ", 2, 3, sahen, kStd, 1},
      {"A1 ... after ｻ", u"ｱｲｻ|ﾚ", 2, 3, sahen, kStd, 0},
      {"A1 ｴ in style 4224", u"ｱｲｼ|ｴ", 2, 3, sahen, kHT, 1},
      {"A1 ... in the colloquial style", u"ｱｲｼ|ｴ", 2, 3, sahen, kColl, 0},
      {"A1 ﾅ after ｻ", u"ｱｲｻ|ﾅ", 2, 3, sahen, kStd, 1},
      {"A1 ... after ｼ", u"ｱｲｼ|ﾅ", 2, 3, sahen, kStd, 0},
      {"A2 ﾗﾚ", u"ｱｲｼ|ﾗﾚ", 2, 3, sahen, kStd, 1},
      {"A2 ... after a bare ..ｼ in style 4128", u"ｱｲｼ|ﾗﾚ", 3, 3, hypo, kCH, 0},
      {"A2 ﾇ", u"ｱｲｼ|ﾇ", 2, 3, sahen, kStd, 1},
      {"A2 ｽﾞ", u"ｱｲｼ|ｽﾞ", 2, 3, sahen, kStd, 1},
      {"A2 ... ｽ alone", u"ｱｲｼ|ｽ", 2, 3, sahen, kStd, 0},
      {"A2 ｻﾞﾙ", u"ｱｲｼ|ｻﾞﾙ", 2, 3, sahen, kStd, 1},
      {"A2 ... ｻﾞﾚ", u"ｱｲｼ|ｻﾞﾚ", 2, 3, sahen, kStd, 0},
      {"A2 ﾝ", u"ｱｲｼ|ﾝ", 2, 3, sahen, kStd, 1},
      {"A2 ... ﾝｼｬ in style 4100", u"ｱｲｼ|ﾝｼｬ", 2, 3, sahen, kKY, 0},
      {"A2 ... ﾝﾁｬ in style 4104", u"ｱｲｼ|ﾝﾁｬ", 2, 3, sahen, kCS, 0},
      {"A3 ﾅ after ｾ", u"ｱｲｾ|ﾅ", 2, 3, sahen, kStd, 1},
      {"A3 ... at the reading's end in style 4104", u"ｱｲｾ|ﾅ", 2, 3, sahen, kCS, 0},
      {"A4 ﾏｲ after ｾ", u"ｱｲｾ|ﾏｲ", 2, 3, sahen, kStd, 1},
      {"A4 ... after ｼ", u"ｱｲｼ|ﾏｲ", 2, 3, sahen, kStd, 0},
      {"A4 ﾖｳ after ｾ", u"ｱｲｾ|ﾖｳ", 2, 3, sahen, kStd, 1},
      {"A4 ... after ｼ", u"ｱｲｼ|ﾖｳ", 2, 3, sahen, kStd, 0},
      {"A4 ｼ after ｽ", u"ｱｲｽ|ｼ", 2, 3, sahen, kStd, 1},
      {"A4 ... after ｸ", u"ｱｲｸ|ｼ", 2, 3, sahen, kStd, 0},
      {"A5 ﾅﾝ in style 4100", u"ｱｲｼ|ﾅﾝ", 2, 3, sahen, kKY, 1},
      {"A5 ... ﾅﾝﾀﾞ", u"ｱｲｼ|ﾅﾝﾀﾞ", 2, 3, sahen, kKY, 0},
      {"A6 ﾈﾊﾞ", u"ｱｲｼ|ﾈﾊﾞ", 2, 3, sahen, kStd, 1},
      {"A6 ... in style 4224", u"ｱｲｼ|ﾈﾊﾞ", 2, 3, sahen, kHT, 0},
      {"A6 ﾆｬ in style 4128", u"ｱｲｼ|ﾆｬ", 2, 3, sahen, kCH, 1},
      {"A6 ... in the standard style", u"ｱｲｼ|ﾆｬ", 2, 3, sahen, kStd, 0},
      {"A7 ﾀﾞｯ in style 4104", u"ｱｲｼ|ﾀﾞｯ", 2, 3, sahen, kCS, 1},
      {"A7 ... in the standard style", u"ｱｲｼ|ﾀﾞｯ", 2, 3, sahen, kStd, 0},
      {"A7 ｼ after ｼ in style 4104", u"ｱｲｼ|ｼ", 2, 3, sahen, kCS, 1},
      {"A7 ... after ｻ", u"ｱｲｻ|ｼ", 2, 3, sahen, kCS, 0},
      {"A7 ｿ after ｾ", u"ｱｲｾ|ｿ", 2, 3, sahen, kCS, 1},
      {"A7 ... in the standard style", u"ｱｲｾ|ｿ", 2, 3, sahen, kStd, 0},
      {"A7 ｻ after ｾ", u"ｱｲｾ|ｻ", 2, 3, sahen, kCS, 1},
      {"A7 ... ｻﾞ", u"ｱｲｾ|ｻﾞ", 2, 3, sahen, kCS, 0},
      {"A7 a final ｽ after ｾ", u"ｱｲｾ|ｽ", 2, 3, sahen, kCS, 1},
      {"A7 ... ｽﾙ", u"ｱｲｾ|ｽﾙ", 2, 3, sahen, kCS, 0},
      {"A7 ﾏｰ after ｻ", u"ｱｲｻ|ﾏｰ", 2, 3, sahen, kCS, 1},
      {"A7 ... ﾏｽ", u"ｱｲｻ|ﾏｽ", 2, 3, sahen, kCS, 0},
      {"B1 ｻｾ after ｼﾞ", u"ｱｼﾞ|ｻｾ", 1, 3, {0, 0, 0x10, 0, 0, 0, 0}, kStd, 1},
      {"B1 ... a one-code ending", u"ｱｼﾞ|ｻｾ", 2, 3, {0, 0, 0x10, 0, 0, 0, 0}, kStd, 0},
      {"B2 ﾃ after a two-code ending", u"ｱﾏｶｯ|ﾃ", 2, 4, adj, kStd, 1},
      {"B2 ... in style 4112", u"ｱﾏｶｯ|ﾃ", 2, 4, adj, kKS, 0},
      {"B2 ﾝ after ｷ", u"ｱﾏｷ|ﾝ", 2, 3, adj, kStd, 1},
      {"B2 ... after ｸ", u"ｱﾏｸ|ﾝ", 2, 3, adj, kStd, 0},
      {"B2 ｿｳ after a one-code row", u"ﾖ|ｿｳ", 1, 1, adj, kStd, 1, 1},
      {"B2 ... a row of two", u"ﾖ|ｿｳ", 1, 1, adj, kStd, 0, 2},
      {"B2 punctuation after a bare stem", u"ﾖ|､", 1, 1, adj, kStd, 1},
      {"B2 ... after a long ..ｼ", u"ｱﾀﾗｼ|､", 4, 4, adj, kStd, 0},
      {"B2 ... with byte 15 of 4 and more", u"ﾖ|､", 1, 1, {0, 0, 0x06, 0, 0, 0, 0}, kStd, 0},
      {"B2 ﾄ in the literary style", u"ﾖ|ﾄ", 1, 1, adj, kLit, 1},
      {"B2 ... in the standard style", u"ﾖ|ﾄ", 1, 1, adj, kStd, 0},
      {"B3 ﾁ after ｳ", u"ｶｳ|ﾁ", 1, 2, {0, 0, 0x80, 0, 0, 0x20, 0x02}, kStd, 1},
      {"B3 ... without the form bits", u"ｶｳ|ﾁ", 1, 2, {0, 0, 0x80, 0, 0, 0x20, 0}, kStd, 0},
      {"B3 ﾝ after ｻ", u"ｶｻ|ﾝﾃﾞ", 1, 2, {0, 0, 0x80, 0, 0x10, 0, 0x80}, kStd, 1},
      {"B3 ... before ﾊ", u"ｶｻ|ﾝﾊ", 1, 2, {0, 0, 0x80, 0, 0x10, 0, 0x80}, kStd, 0},
      {"B3 ... ﾝﾄ after ｼｻ, colloquial", u"ｼｻ|ﾝﾄ", 1, 2, {0, 0, 0x80, 0, 0x10, 0, 0x80},
       kColl, 1},
      {"B4 ﾃﾞ after ｲ", u"ｶｲ|ﾃﾞ", 2, 2, godan, kStd, 1},
      {"B4 ... without the form bit", u"ｶｲ|ﾃﾞ", 2, 2, {0, 0, 0x40, 0, 0, 0, 0}, kStd, 0},
      {"B4 ｷﾙ after ｲ", u"ｶｲ|ｷﾙ", 2, 2, godan, kStd, 1},
      {"B4 ... ｷﾀ", u"ｶｲ|ｷﾀ", 2, 2, godan, kStd, 0},
      {"B4 after ｳ", u"ｶｳ|ﾀ", 2, 2, godan, kStd, 1},
      {"B4 ... after ﾖｳ in style 4104", u"ﾖｳ|ﾀ", 2, 2, godan, kCS, 0},
      {"B5 ｼﾏ after a two-code ending", u"ｼｽﾞｶﾀﾞ|ｼﾏ", 4, 6, {0, 0x02, 0, 0, 0, 0, 0x40}, kStd,
       1},
      {"B5 ... without the form bit", u"ｼｽﾞｶﾀﾞ|ｼﾏ", 4, 6, {0, 0x02, 0, 0, 0, 0, 0}, kStd, 0},
      {"B6 ｼ after a sa-row ending, literary", u"ｱｲｼ|ｼ", 2, 3, sahen, kLit, 1},
      {"B6 ... standard", u"ｱｲｼ|ｼ", 2, 3, sahen, kStd, 0},
      {"B6 ﾃ after ｸ, literary", u"ﾖｸ|ﾃ", 1, 2, {0, 0, 0x04, 0, 0, 0, 0x20}, kLit, 1},
      {"B6 ... a final ﾅ", u"ﾖｸ|ﾅ", 1, 2, {0, 0, 0x04, 0, 0, 0, 0x20}, kLit, 0},
      {"B6 after ﾌ, literary", u"ｶﾌ|ﾀ", 2, 2, godan, kLit, 1},
      {"B6 ... standard", u"ｶﾌ|ﾀ", 2, 2, godan, kStd, 0},
      {"B6 ﾊ after ｸ, literary", u"ﾖｸ|ﾊ", 1, 2, {0, 0, 0x02, 0, 0, 0, 0x10}, kLit, 1},
      {"B6 ... ﾊﾞ after ｲ", u"ﾖｲ|ﾊﾞ", 1, 2, {0, 0, 0x02, 0, 0, 0, 0x10}, kLit, 0},
      {"C1a ﾉ", u"ｶｶ|ﾉ", 1, 2, {0, 0, 0x80, 0, 0, 0, 0x80}, kColl, 1},
      {"C1a ... standard", u"ｶｶ|ﾉ", 1, 2, {0, 0, 0x80, 0, 0, 0, 0x80}, kStd, 0},
      {"C1 after ﾝ", u"ｼﾝ|ﾀ", 1, 2, {0, 0, 0x80, 0, 0, 0x80, 0x80}, kColl, 1},
      {"C1 ... ﾅｶ", u"ｼﾝ|ﾅｶ", 1, 2, {0, 0, 0x80, 0, 0, 0x80, 0x80}, kColl, 0},
      {"C1 ﾉ after ﾝ", u"ｼﾝ|ﾉ", 1, 2, {0, 0, 0x80, 0, 0, 0x80, 0x80}, kColl, 1},
      {"C1 ... in style 4112", u"ｼﾝ|ﾉ", 1, 2, {0, 0, 0x80, 0, 0, 0x80, 0x80}, kKS, 0},
      {"C1b ﾈﾝ", u"ｶｶ|ﾈﾝ", 1, 2, {0, 0, 0x80, 0, 0, 0, 0x80}, kColl, 1},
      {"C1b ... in style 4128", u"ｶｶ|ﾈﾝ", 1, 2, {0, 0, 0x80, 0, 0, 0, 0x80}, kCH, 0},
      {"C1c ｶｲ after ｳ", u"ｶｳ|ｶｲ", 1, 2, {0, 0, 0x80, 0, 0x80, 0, 0x20}, kColl, 1},
      {"C1c ... standard", u"ｶｳ|ｶｲ", 1, 2, {0, 0, 0x80, 0, 0x80, 0, 0x20}, kStd, 0},
      {"C1c ﾅｻｲ", u"ｶｶ|ﾅｻｲ", 1, 2, {0, 0, 0x80, 0, 0, 0, 0x80}, kColl, 1},
      {"C1c ... ﾅｻﾚ", u"ｶｶ|ﾅｻﾚ", 1, 2, {0, 0, 0x80, 0, 0, 0, 0x80}, kColl, 0},
      {"C1c ﾍﾞ in style 4224", u"ｶｶ|ﾍﾞ", 1, 2, {0, 0, 0x80, 0, 0, 0, 0x80}, kHT, 1},
      {"C1c ... colloquial", u"ｶｶ|ﾍﾞ", 1, 2, {0, 0, 0x80, 0, 0, 0, 0x80}, kColl, 0},
      {"C2 ﾀﾗ after a noun", u"ﾔﾏ|ﾀﾗ", 2, 2, {0x80, 0, 0, 0, 0, 0, 0}, kColl, 1},
      {"C2 ... after ﾝ", u"ﾎﾝ|ﾀﾗ", 2, 2, {0x80, 0, 0, 0, 0, 0, 0}, kColl, 0},
      {"C3 ﾃｸ after ﾋ", u"ｶﾋ|ﾃｸ", 2, 2, godan, kColl, 1},
      {"C3 ... standard", u"ｶﾋ|ﾃｸ", 2, 2, godan, kStd, 0},
      {"C3 ﾁﾏ after ｲ", u"ｶｲ|ﾁﾏ", 2, 2, godan, kColl, 1},
      {"C3 ... ﾁﾗ", u"ｶｲ|ﾁﾗ", 2, 2, godan, kColl, 0},
      {"C3 ﾃﾝ after ｲ", u"ｶｲ|ﾃﾝ", 2, 2, godan, kColl, 1},
      {"C3 ... in style 4112", u"ｶｲ|ﾃﾝ", 2, 2, godan, kKS, 0},
      {"C4 ﾃ after a noun, regional", u"ﾔﾏ|ﾃ", 2, 2, {0x80, 0, 0, 0, 0, 0, 0}, kKS, 1},
      {"C4 ... colloquial", u"ﾔﾏ|ﾃ", 2, 2, {0x80, 0, 0, 0, 0, 0, 0}, kColl, 0},
      {"C4 after ｲ", u"ｶｲ|ﾀ", 2, 2, {0, 0, 0, 0x20, 0, 0, 0x40}, kKS, 1},
      {"C4 ... after ｸ", u"ｶｸ|ﾀ", 2, 2, {0, 0, 0, 0x20, 0, 0, 0x40}, kKS, 0},
      {"C4 ﾅｱ", u"ｶｸ|ﾅｱ", 2, 2, adj, kKS, 1},
      {"C4 ... after ｼ", u"ｶｼ|ﾅｱ", 2, 2, adj, kKS, 0},
      {"D1 ﾝ after ｲﾏ", u"ｲﾏ|ﾝ", 1, 2, {0, 0, 0x80, 0, 0, 0, 0x80}, kKS, 1},
      {"D1 ... colloquial", u"ｲﾏ|ﾝ", 1, 2, {0, 0, 0x80, 0, 0, 0, 0x80}, kColl, 0},
      {"D2 ﾝﾖ after ｾ", u"ｶｾ|ﾝﾖ", 2, 2, {0, 0, 0x40, 0, 0, 0, 0x80}, kKS, 1},
      {"D2 ... in style 4128", u"ｶｾ|ﾝﾖ", 2, 2, {0, 0, 0x40, 0, 0, 0, 0x80}, kCH, 0},
      {"D2 ﾋﾝ after ｸ", u"ｶｸ|ﾋﾝ", 2, 2, godan, kKS, 1},
      {"D2 ... after ｷ", u"ｶｷ|ﾋﾝ", 2, 2, godan, kKS, 0},
      {"D2 ｲ after ﾈ", u"ﾈ|ｲ", 1, 1, godan, kKS, 1},
      {"D2 ... after ﾐ", u"ﾐ|ｲ", 1, 1, godan, kKS, 0},
      {"D2 ｴ after ﾐ", u"ﾐ|ｴ", 1, 1, godan, kKS, 1},
      {"D2 ... after ﾈ", u"ﾈ|ｴ", 1, 1, godan, kKS, 0},
      {"D2 ｼﾏ after ﾃﾞ", u"ﾃﾞ|ｼﾏ", 2, 2, godan, kKS, 1},
      {"D2 ... after ｸ", u"ｶｸ|ｼﾏ", 2, 2, godan, kKS, 0},
      {"D3 ﾍ after ﾖ", u"ｶﾖ|ﾍ", 1, 2, hypo, kKS, 1},
      {"D3 ... ﾋ after ｲ", u"ｶｲ|ﾋ", 1, 2, hypo, kKS, 0},
      {"D4 ﾔｸ after ﾊ", u"ﾊ|ﾔｸ", 1, 1, {0, 0x80, 0, 0, 0, 0, 0}, kKS, 1},
      {"D4 ... ﾔﾗ", u"ﾊ|ﾔﾗ", 1, 1, {0, 0x80, 0, 0, 0, 0, 0}, kKS, 0},
      {"D5 ｰﾍﾅ after ｹ", u"ｹ|ｰﾍﾅ", 1, 1, {0, 0, 0x04, 0, 0, 0, 0}, kKS, 1},
      {"D5 ... ｰﾍﾝ", u"ｹ|ｰﾍﾝ", 1, 1, {0, 0, 0x04, 0, 0, 0, 0}, kKS, 0},
      {"D5 ... ｰﾍﾅ in style 4104", u"ｹ|ｰﾍﾅ", 1, 1, {0, 0, 0x04, 0, 0, 0, 0}, kCS, 0},
      {"D5 ﾀ after ｹ", u"ｹ|ﾀ", 1, 1, {0, 0, 0x04, 0, 0, 0, 0}, kKS, 1},
      {"D5 ... ｴ", u"ｹ|ｴ", 1, 1, {0, 0, 0x04, 0, 0, 0, 0}, kKS, 0},
      {"E1 ｶﾗ", u"ﾐﾀ|ｶﾗ", 1, 2, {0, 0, 0x80, 0, 0, 0, 0x02}, kHT, 1},
      {"E1 ... after ｯ of a row with byte 18", u"ﾐｯ|ｶﾗ", 1, 2, {0, 0, 0x80, 0, 0, 0x80, 0x02},
       kHT, 0},
      {"E1 ｯﾀ after ﾋﾗ", u"ﾋﾗ|ｯﾀ", 1, 2, {0, 0, 0x80, 0, 0x40, 0, 0x80}, kHT, 1},
      {"E1 ... colloquial", u"ﾋﾗ|ｯﾀ", 1, 2, {0, 0, 0x80, 0, 0x40, 0, 0x80}, kColl, 0},
      {"E1 ｻ after a two-code ending", u"ｶｶｯ|ｻ", 1, 3, {0, 0, 0x80, 0, 0x08, 0, 0x80}, kKT, 1},
      {"E1 ... without byte 17's bit", u"ｶｶｯ|ｻ", 1, 3, {0, 0, 0x80, 0, 0, 0, 0x80}, kKT, 0},
      {"E1 after ｲｸ", u"ｲｸ|ﾀ", 1, 2, {0, 0, 0x02, 0, 0, 0, 0x02}, kHT, 1},
      {"E1 ... ﾈ", u"ｲｸ|ﾈ", 1, 2, {0, 0, 0x02, 0, 0, 0, 0x02}, kHT, 0},
      {"E1 ﾖｲ after ｹ", u"ｹ|ﾖｲ", 1, 1, godan, kHT, 1},
      {"E1 ... ﾖｸ", u"ｹ|ﾖｸ", 1, 1, godan, kHT, 0},
      {"E1 ｺ after ｯ", u"ｶｯ|ｺ", 2, 2, godan, kHT, 1},
      {"E1 ... ﾃ", u"ｶｯ|ﾃ", 2, 2, godan, kHT, 0},
      {"E1 ﾈ after a one-code row", u"ﾐ|ﾈ", 1, 1, {0, 0, 0x01, 0, 0, 0, 0}, kHT, 1, 1},
      {"E1 ... a noun", u"ﾐ|ﾈ", 1, 1, {0x80, 0, 0x01, 0, 0, 0, 0}, kHT, 0, 1},
      {"E2 ｾﾝ after ﾐ", u"ﾐ|ｾﾝ", 1, 1, godan, kCH, 1},
      {"E2 ... ｾﾃ", u"ﾐ|ｾﾃ", 1, 1, godan, kCH, 0},
      {"E2 ﾈ after a one-code row", u"ﾐ|ﾈ", 1, 1, {0, 0, 0, 0x01, 0, 0, 0}, kCH, 1, 1},
      {"E2 ... in style 4112", u"ﾐ|ﾈ", 1, 1, {0, 0, 0, 0x01, 0, 0, 0}, kKS, 0, 1},
      {"E2 a final ｶ", u"ﾐﾀ|ｶ", 1, 2, {0, 0, 0x80, 0, 0, 0, 0x42}, kCH, 1},
      {"E2 ... byte 19 not exactly 0x42", u"ﾐﾀ|ｶ", 1, 2, {0, 0, 0x80, 0, 0, 0, 0x43}, kCH, 0},
      {"E2 ﾏｯｼ", u"ｶｸ|ﾏｯｼ", 2, 2, {0, 0, 0, 0x20, 0, 0, 0x40}, kCH, 1},
      {"E2 ... ﾏｯﾃ", u"ｶｸ|ﾏｯﾃ", 2, 2, {0, 0, 0, 0x20, 0, 0, 0x40}, kCH, 0},
      {"E4 ｾﾝ after ﾐ in style 4104", u"ﾐ|ｾﾝ", 1, 1, godan, kCS, 1},
      {"E4 ... in style 4112", u"ﾐ|ｾﾝ", 1, 1, godan, kKS, 0},
      {"E4 ｮｳ after ｷ", u"ｷ|ｮｳ", 1, 1, godan, kCS, 1},
      {"E4 ... after ﾐ", u"ﾐ|ｮｳ", 1, 1, godan, kCS, 0},
      {"E4 ｰﾍﾝ after ｺ", u"ｺ|ｰﾍﾝ", 1, 1, {0, 0, 0x04, 0, 0, 0, 0}, kCS, 1},
      {"E4 ... ｰﾍﾅ", u"ｺ|ｰﾍﾅ", 1, 1, {0, 0, 0x04, 0, 0, 0, 0}, kCS, 0},
      {"E4 ﾍ after ｼｰ", u"ｼｰ|ﾍ", 1, 2, hypo, kCS, 1},
      {"E4 ... in style 4112", u"ｼｰ|ﾍ", 1, 2, hypo, kKS, 0},
  };
  for (const auto& c : cases) {
    std::u16string text = c.reading;
    // Each character becomes one code, so the index of the bar in the text is also the position of
    // the junction in the converted reading once the bar is removed.
    const auto bar = text.find(u'|');
    ASSERT_NE(std::u16string::npos, bar) << c.rule;
    text.erase(bar, 1);
    const std::string reading = Yomi(text);
    engine_.ExpressionStyle = static_cast<short>(c.style);
    analysis_.m_nYomiLen = static_cast<SHORT>(reading.size());
    KHTBL row{};
    row.byStemEnd = static_cast<BYTE>(c.s);
    row.byGobiEnd = static_cast<BYTE>(c.g);
    row.realln = static_cast<BYTE>(c.rend >= 0 ? c.rend : c.g);
    const BYTE bytes[] = {c.b.b13, c.b.b14, c.b.b15, c.b.b16, c.b.b17, c.b.b18, c.b.b19};
    // Fills bytes 13 to 19 in one copy; the bytes before them stay zero from the initialisation of
    // the row.
    std::memcpy(&row.abyHinsi[13], bytes, sizeof bytes);
    analysis_.m_FuzoWork = FUZO_STACK{};
    analysis_.m_FuzoWork.byStart = static_cast<BYTE>(bar);
    EXPECT_EQ(c.reject, analysis_.JiritugoRensetuException(
                            &row, reinterpret_cast<const unsigned char*>(reading.data())))
        << c.rule;
  }
}

TEST_F(AnalysisFuzoTest, TotalPartOfSpeechOfRowsEndingTogether) {
  const struct {
    // Two rows share end 4 and stem 3, one has the same end with a shorter stem, and one has the
    // same stem with another end. Each has its own bit in byte 13, so the total shows exactly
    // which rows went into it.
    BYTE end, stem, b13;
  } rows[] = {{4, 2, 0x01}, {4, 3, 0x02}, {4, 3, 0x04}, {5, 3, 0x08}};
  for (int r = 0; r < 4; ++r) {
    KHTBL& row = analysis_.m_pKhTbl[r];
    row.byState = KHSTATE_COMPLETE;
    row.realln = rows[r].end;
    row.byStemEnd = rows[r].stem;
    row.abyHinsi[13] = rows[r].b13;
  }
  unsigned char out[kHinVecLen];
  analysis_.GetTotalHin(4, 3, out);
  // 0x02 and 0x04 are combined by OR. The row with stem 2 (0x01) and the row ending at 5 (0x08)
  // are left out.
  EXPECT_EQ(0x06, out[13]);
  analysis_.GetTotalHin(4, 2, out);
  EXPECT_EQ(0x01, out[13]);
  // A stem of -1 asks for the longest stem found at that end. That is 3 here, so the result equals
  // the first call and is not the union over both stems, which would be 0x07.
  analysis_.GetTotalHin(4, -1, out);
  EXPECT_EQ(0x06, out[13]) << "the longest stem among the rows that end there";
  analysis_.GetTotalHin(6, -1, out);
  // No row ends at 6. The buffer still held 0x06 from the call before, so zero shows that it is
  // cleared even when nothing matches.
  EXPECT_EQ(0x00, out[13]);
}

TEST(AnalysisFuzoSets, TheStyleChoosesTheSet) {
  // Addresses are compared, so the function must return the built-in table itself. The last check
  // passes the literary style 0x2000 together with a first argument of 1 and still expects the
  // standard table: that argument takes precedence over the style.
  EXPECT_EQ(&HyoujunFuzoTable, FuzoTableForStyle(0, 0));
  EXPECT_EQ(&HyoujunFuzoTable, FuzoTableForStyle(0, 0x1234)) << "any other style";
  EXPECT_EQ(&HyoujunFuzoTable, FuzoTableForStyle(1, 0x2000)) << "compound-word conversion";
}

}  // namespace
