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
  for (char16_t c : kana) out += static_cast<char>(c >= 0xFF61 ? c - 0xFF61 + 0xA1 : c);
  return out;
}

// One ancillary word of a row: its number and its 7 class bytes.
struct Word {
  int number;
  std::vector<unsigned char> cls;
};

// A grammar set in the format of the built-in ones: rows of a key, the
// terminator 0x80 + n and the entries, in key order; the first-byte index;
// the connection matrix from a list of (word, follower) pairs.
class FixtureSet {
 public:
  FixtureSet& Katu(const std::u16string& key, std::vector<std::vector<unsigned char>> entries) {
    std::vector<unsigned char> row = Key(key, entries.size());
    for (const auto& e : entries) row.insert(row.end(), e.begin(), e.end());
    katu_.push_back(row);
    return *this;
  }
  FixtureSet& Fuzo(const std::u16string& key, std::vector<Word> words) {
    std::vector<unsigned char> row = Key(key, words.size());
    for (const Word& w : words) {
      row.push_back(static_cast<unsigned char>(w.number & 0xFF));
      row.push_back(static_cast<unsigned char>(w.number >> 8));
      row.insert(row.end(), w.cls.begin(), w.cls.end());
    }
    fuzo_.push_back(row);
    return *this;
  }
  FixtureSet& Follows(int word, int follower) {
    pairs_.push_back({word, follower});
    return *this;
  }

  const FUZO_TABLE* Build(int words) {
    ptr_.clear();
    index_.clear();
    head_.clear();
    tail_.clear();
    base_.clear();
    for (auto& r : katu_) ptr_.push_back(r.data());
    for (auto& r : fuzo_) ptr_.push_back(r.data());
    const int rows = static_cast<int>(fuzo_.size());
    for (int c = kFuzoIndexFirst; c < kFuzoIndexFirst + kFuzoIndexCount; ++c) {
      int first = 0;
      while (first < rows && fuzo_[first][0] < c) ++first;
      index_.push_back(static_cast<WORD>(first < rows ? first : rows - 1));
    }
    // One row of `words` bits per word.
    for (int p = 0; p < words; ++p) {
      head_.push_back(0);
      tail_.push_back(words - 1);
      base_.push_back(p * words);
    }
    bits_.assign((words * words + 7) / 8, 0);
    for (auto [p, q] : pairs_) bits_[(p * words + q) / 8] |= 0x80 >> ((p * words + q) % 8);
    set_ = FUZO_TABLE{static_cast<WORD>(katu_.size()),
                      static_cast<WORD>(rows),
                      ptr_.data(),
                      ptr_.data() + katu_.size(),
                      index_.data(),
                      head_.data(),
                      tail_.data(),
                      base_.data(),
                      bits_.data(),
                      static_cast<WORD>(words)};
    return &set_;
  }

 private:
  static std::vector<unsigned char> Key(const std::u16string& key, size_t n) {
    const std::string k = Yomi(key);
    std::vector<unsigned char> row(k.begin(), k.end());
    row.push_back(static_cast<unsigned char>(kFuzoRowTerminator + n));
    return row;
  }

  std::vector<std::vector<unsigned char>> katu_, fuzo_;
  std::vector<const unsigned char*> ptr_;
  std::vector<WORD> index_;
  std::vector<int32_t> head_, tail_, base_;
  std::vector<unsigned char> bits_;
  std::vector<std::pair<int, int>> pairs_;
  FUZO_TABLE set_{};
};

// Word numbers and classes of the fixture.
enum { kGa = 1, kNo = 2, kDesu = 3, kComma = 4, kTa = 5, kWords = 6 };
const std::vector<unsigned char> kAfterNoun = {0x21, 0, 0, 0, 0x01, 0x81, 0};
// The genitive ﾉ may not end a phrase.
const std::vector<unsigned char> kGenitive = {0x21, 0, 0, 0, 0x01, 0x80, 0};
const std::vector<unsigned char> kAfterRenyou = {0, 0, 0xC0, 0, 0x40, 0x20, 0};
// A godan ending of the ka row (conclusive and attributive), an adjective's
// continuative and a nidan conclusive: the three entries of "ｸ".
const std::vector<std::vector<unsigned char>> kKu = {
    {0x00, 0x80, 0x00, 0x40, 0x10, 0x30},
    {0x00, 0x02, 0x00, 0x00, 0x00, 0x40},
    {0x00, 0x00, 0xC0, 0x40, 0x00, 0x20},
};

class AnalysisFuzoTest : public ::testing::Test {
 protected:
  AnalysisFuzoTest() : analysis_(&engine_, nullptr, nullptr, nullptr) {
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
    analysis_.ParseFuzoInit();
    analysis_.m_pFuzoTbl = set_.Build(kWords);
    EXPECT_EQ(1, analysis_.NakaNewMemory());
    analysis_.m_nKohoFirst = 0;
    analysis_.m_nKohoEnd = kKhTblSlotRows;
  }

  // A complete noun row of `len` codes in row 0.
  KHTBL* Noun(int len) {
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
    std::vector<int> results;
    for (int end = from; end <= static_cast<int>(reading.size()); ++end) {
      row->byParseEnd = static_cast<BYTE>(end);
      results.push_back(
          analysis_.ParseFuzokugo(row, reinterpret_cast<const unsigned char*>(reading.data())));
      if (row->byState == KHSTATE_CLOSED) break;
    }
    return results;
  }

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
    int more = -1;
    if (c.katu) {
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
  EXPECT_EQ((std::vector<int>{1, 1, 1}), Extend(row, reading, 3));
  EXPECT_EQ(KHSTATE_COMPLETE, row->byState) << "open after the word";
  EXPECT_EQ(5, row->realln) << "the row now reaches past ﾃﾞｽ";
  EXPECT_EQ(1, row->byFuzoCnt);
  EXPECT_EQ(5, row->abyFuzoEnd[0]);
  EXPECT_EQ(0x81, row->abyFuzoClass[0]) << "the word's end class";
  EXPECT_EQ(0x21, row->abyHinsi[17]) << "the first word's class bytes become the state";

  // A text that neither is nor begins a key closes the row.
  const std::string stray = Yomi(u"ﾔﾏﾎ");
  row = Noun(2);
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
  EXPECT_EQ(5, row->abyFuzoEnd[0]) << "newest first";
  EXPECT_EQ(4, row->abyFuzoEnd[1]);
  EXPECT_EQ(0x01, row->abyFuzoClass[0]);
  EXPECT_EQ(0x81, row->abyFuzoClass[1]);

  const std::string genitive = Yomi(u"ﾔﾏﾉ");
  row = Noun(2);
  Extend(row, genitive, 3);
  EXPECT_EQ(3 | 0x40, row->abyFuzoEnd[0]) << "marked: may not end a phrase";
}

TEST_F(AnalysisFuzoTest, AnAncillaryWordNeverCrossesTheBoundaryPosition) {
  // The phrase starts at 0; ｶﾞ spans reading positions 2 and 3.
  const struct {
    short boundary;
    bool matched;
  } cases[] = {{0, true}, {2, true}, {3, false}, {4, true}};
  for (const auto& c : cases) {
    engine_.m_nFuzoPreLen = c.boundary;
    const std::string reading = Yomi(u"ﾔﾏｶﾞ");
    KHTBL* row = Noun(2);
    Extend(row, reading, 3);
    EXPECT_EQ(c.matched ? 1 : 0, row->byFuzoCnt) << "boundary " << c.boundary;
  }
  // The same at a phrase further into the reading.
  engine_.m_nFuzoPreLen = 9;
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
  for (int k = 0; k < kFuzoStackSize + 1; ++k) {
    analysis_.m_FuzoWork = FUZO_STACK{};
    analysis_.m_FuzoWork.byStart = static_cast<BYTE>(k);
    analysis_.FuzoSetFuzoKoho(row, nullptr, 0);
  }
  EXPECT_EQ(kFuzoStackSize + 1, analysis_.m_nFuzoStack);
  EXPECT_EQ(kFuzoStackSize, analysis_.m_aFuzoStack[0].byStart);
  EXPECT_EQ(1, analysis_.m_aFuzoStack[1].byStart);
  EXPECT_EQ(-1, analysis_.m_aFuzoStack[0].nLastFuzo);
  EXPECT_EQ(0, analysis_.m_aFuzoStack[0].bDone);
}

TEST_F(AnalysisFuzoTest, AStemRowGetsARowForEachEndingItsClassesAccept) {
  const struct {
    const char* name;
    std::u16string reading;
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
    std::memset(analysis_.m_pKhTbl, 0, sizeof(KHTBL) * kKhTblRows);
    const std::string reading = Yomi(c.reading);
    const int end = static_cast<int>(reading.size());
    KHTBL* stem = &analysis_.m_pKhTbl[0];
    stem->byState = KHSTATE_STEM;
    stem->byKind = 0x20;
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
      EXPECT_EQ(row.abyHinsi[19], row.abyFuzoClass[0]) << c.name << ": the form is its end class";
    }
    EXPECT_EQ(c.rows, made) << c.name;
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
    analysis_.m_FuzoWork.byStart = static_cast<BYTE>(c.gobi);
    EXPECT_EQ(c.reject, analysis_.JiritugoRensetuException(
                            &row, reinterpret_cast<const unsigned char*>(reading.data())))
        << c.name;
  }
}

TEST_F(AnalysisFuzoTest, TotalPartOfSpeechOfRowsEndingTogether) {
  const struct {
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
  EXPECT_EQ(0x06, out[13]);
  analysis_.GetTotalHin(4, 2, out);
  EXPECT_EQ(0x01, out[13]);
  analysis_.GetTotalHin(4, -1, out);
  EXPECT_EQ(0x06, out[13]) << "the longest stem among the rows that end there";
  analysis_.GetTotalHin(6, -1, out);
  EXPECT_EQ(0x00, out[13]);
}

TEST(AnalysisFuzoSets, TheStyleChoosesTheSet) {
  EXPECT_EQ(&HyoujunFuzoTable, FuzoTableForStyle(0, 0));
  EXPECT_EQ(&HyoujunFuzoTable, FuzoTableForStyle(0, 0x1234)) << "any other style";
  EXPECT_EQ(&HyoujunFuzoTable, FuzoTableForStyle(1, 0x2000)) << "compound-word conversion";
}

}  // namespace
