// The recorder of typing errors: the one-error comparison, the romaji stop
// tables, what a commit stores against a conversion thrown away, and the
// BackSpace watch over a commit.
#include "ce/soto/correct_by_history.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "../reading_text.h"
#include "ce/correct_history.h"

namespace {

using quibtest::R;
using quibtest::U;
using Pattern = CCorrectByHistory::CorrectPattern;

TEST(CorrectByHistory, IsCorrectFindsOneTypingError) {
  const struct {
    const char *mistyped, *corrected;
    int found;
    Pattern pattern;
    int pos, len;
  } cases[] = {
      {"kiasha", "kaisha", 1, CCorrectByHistory::CorrectSwap, 1, 2},
      // Neighbours that look swapped but are followed by a different rest:
      // the walk goes on from the next place and judges there.
      {"aba", "ba", 1, CCorrectByHistory::CorrectDelete, 1, 1},
      {"abxd", "baxe", 0, CCorrectByHistory::CorrectNone, 0, 0},
      {"abcx", "bacx", 1, CCorrectByHistory::CorrectSwap, 0, 2},
      {"kaisya", "kaisha", 1, CCorrectByHistory::CorrectReplace, 4, 1},
      {"kaissha", "kaisha", 1, CCorrectByHistory::CorrectDelete, 4, 1},
      {"kaiha", "kaisha", 1, CCorrectByHistory::CorrectInsert, 3, 1},
      {"kaishaa", "kaisha", 1, CCorrectByHistory::CorrectDelete, 6, 1},  // one too many at the end
      {"kaish", "kaisha", 1, CCorrectByHistory::CorrectInsert, 5, 1},    // one missing at the end
      {"kaisha", "kaisha", 0, CCorrectByHistory::CorrectNone, 0, 0},
      {"kisyha", "kaisha", 0, CCorrectByHistory::CorrectNone, 0, 0},
      {"kai", "kaisha", 0, CCorrectByHistory::CorrectNone, 0, 0},
  };
  for (const auto& c : cases) {
    Pattern pattern = CCorrectByHistory::CorrectSwap;
    int pos = -1, len = -1;
    EXPECT_EQ(c.found, CCorrectByHistory::IsCorrect(c.mistyped, c.corrected, pattern, pos, len))
        << c.mistyped;
    EXPECT_EQ(c.pattern, pattern) << c.mistyped;
    EXPECT_EQ(c.pos, pos) << c.mistyped;
    EXPECT_EQ(c.len, len) << c.mistyped;
  }
}

TEST(CorrectByHistory, RomajiStopTablesAreRelativeToTheFirstEntry) {
  const struct {
    const char* what;
    std::vector<short> adjust;
    std::vector<short> table;
  } cases[] = {
      {"an inner kana repeats the offset before it", {10, 12, 13, -1, 16}, {0, 2, 3, 3, 6}},
      {"a first inner kana counts from 0", {-1, 2}, {0, 2}},
      {"12-bit negative values are sign-extended and end the table", {0, 2, 0x0FFE, 5}, {0, 2}},
      {"a value below the first ends the table", {4, 6, 3, 8}, {0, 2}},
      {"nothing to read", {}, {}},
  };
  for (const auto& c : cases) {
    std::vector<short> out = {99};  // appended to
    MakeRomaStopTable(out, c.adjust.data(), static_cast<int>(c.adjust.size()));
    std::vector<short> expected = {99};
    expected.insert(expected.end(), c.table.begin(), c.table.end());
    EXPECT_EQ(expected, out) << c.what;
  }
  std::vector<short> out;
  MakeRomaStopTable(out, nullptr, 3);
  const short one[] = {0};
  MakeRomaStopTable(out, one, -1);
  EXPECT_TRUE(out.empty());
}

// One clause of a commit: its reading, notation, the word's notation
// units, the reading after the stem (the ending among it), the ending, and
// the word code and attribute.
struct Clause {
  std::u16string reading, notation;
  int wordUnits = -1;  // -1: the whole notation
  int after = 0, ending = 0;
  DWORD word = 0;
  BYTE attr = 0x21;
};

class CorrectRecordingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    area_.assign(CCorrectHistory::kAreaSize, 0);
    CCorrectHistory init;
    ASSERT_EQ(1, init.Initialize(area_.data(), static_cast<DWORD>(area_.size())));
  }

  // The romaji adjustment array of romaji typed as units: one entry per
  // unit's first kana, -1 for the other kana of a unit, and the end.
  static std::vector<short> Adjust(const std::vector<std::pair<int, int>>& units, int end) {
    std::vector<short> a;
    for (const auto& [at, kana] : units) {
      a.push_back(static_cast<short>(at));
      for (int k = 1; k < kana; ++k) a.push_back(-1);
    }
    a.push_back(static_cast<short>(end));
    return a;
  }

  void Cancel(const std::string& romaji, const std::vector<short>& adjust, const std::string& kana) {
    ASSERT_EQ(1, recorder_.SetCancelConvertString(U(romaji), static_cast<int>(romaji.size()),
                                                  adjust.data(), U(kana),
                                                  static_cast<int>(kana.size())));
  }

  int Commit(const std::string& romaji, const std::vector<short>& adjust,
             const std::vector<Clause>& clauses, int skip = 0) {
    std::string kana;
    std::u16string notation;
    std::vector<short> kanaStop = {0}, hyokiStop = {0};
    std::vector<HTBL2> words;
    for (const Clause& c : clauses) {
      kana += R(c.reading);
      notation += c.notation;
      kanaStop.push_back(static_cast<short>(kana.size()));
      hyokiStop.push_back(static_cast<short>(2 * notation.size()));
      HTBL2 w{};
      w.WordHyoLen = static_cast<BYTE>(2 * (c.wordUnits < 0 ? c.notation.size() : c.wordUnits));
      w.FuzoYomiLen = static_cast<BYTE>(c.after);
      w.EnchoLen = static_cast<BYTE>(c.ending);
      w.TangoNo = c.word;
      w.TangoAttr = c.attr;
      words.push_back(w);
    }
    CCorrectHistory ring;
    EXPECT_EQ(1, ring.SetData(area_.data(), static_cast<DWORD>(area_.size())));
    return recorder_.SetKakuteiString(
        U(romaji), static_cast<int>(romaji.size()), adjust.data(), U(kana),
        static_cast<int>(kana.size()), kanaStop.data(),
        reinterpret_cast<const unsigned short*>(notation.data()),
        static_cast<int>(notation.size()), hyokiStop.data(), words.data(),
        static_cast<int>(clauses.size()), skip, ring);
  }

  std::vector<CCorrectHistory::tag_Record> Records() {
    std::vector<CCorrectHistory::tag_Record> out;
    CCorrectHistory ring;
    EXPECT_EQ(1, ring.SetData(area_.data(), static_cast<DWORD>(area_.size())));
    CCorrectHistory::tag_Record r;
    while (ring.GetRecord(r)) {
      out.push_back(r);
      if (!ring.SetCurrentPosition(CRing::Previous)) break;
    }
    return out;
  }

  std::vector<unsigned char> area_;
  CCorrectByHistory recorder_;
};

// kiasha thrown away, kaisha committed: the swap is inside the word, whose
// two readings are stored with its notation, stem and attribute.
TEST_F(CorrectRecordingTest, ACommitAfterADiscardedTypingErrorStoresTheWord) {
  const std::vector<short> adjust = Adjust({{0, 1}, {2, 1}, {3, 2}}, 6);  // ka i sha / ki a sha
  Cancel("kiasha", adjust, R(u"ｷｱｼｬ"));
  ASSERT_EQ(1, Commit("kaisha", adjust, {{u"ｶｲｼｬ", u"会社", -1, 0, 0, 0, 0x2A}}));
  const auto records = Records();
  ASSERT_EQ(1u, records.size());
  EXPECT_EQ(R(u"ｷｱｼｬ"), records[0].strYomi);
  EXPECT_EQ(R(u"ｶｲｼｬ"), records[0].strCorrectYomi);
  EXPECT_EQ(u"会社", records[0].strHyoki);
  EXPECT_EQ(4, records[0].nGokanLen);
  EXPECT_EQ(0x2A, records[0].byHinsi);
  // The record as the ring keeps it: the lengths, stem and attribute, the
  // two readings and the notation big-endian.
  CCorrectHistory ring;
  ASSERT_EQ(1, ring.SetData(area_.data(), static_cast<DWORD>(area_.size())));
  std::vector<unsigned char> bytes(ring.GetRecordContentSize());
  ASSERT_EQ(8u + 4 + 4 + 4, bytes.size());
  ASSERT_EQ(1, ring.GetRecordContent(bytes.data()));
  const std::vector<unsigned char> header = {4, 4, 2, 4, 0x2A, 0, 0, 0};
  EXPECT_EQ(header, std::vector<unsigned char>(bytes.begin(), bytes.begin() + 8));
  EXPECT_EQ(R(u"ｷｱｼｬｶｲｼｬ"), std::string(bytes.begin() + 8, bytes.begin() + 16));
  EXPECT_EQ((std::vector<unsigned char>{0x4F, 0x1A, 0x79, 0x3E}),
            std::vector<unsigned char>(bytes.begin() + 16, bytes.end()));
  EXPECT_TRUE(recorder_.CanceledYomi().empty()) << "the commit used the discarded conversion";
  EXPECT_EQ(1, recorder_.KakuteiRecording());
}

TEST_F(CorrectRecordingTest, WhatACommitStoresDependsOnWhereTheErrorIs) {
  // hanashita: stem ﾊﾅ, ending ｼ, ancillary ﾀ.
  const std::vector<short> spoken = Adjust({{0, 1}, {2, 1}, {4, 1}, {7, 1}}, 9);
  const Clause hanashita{u"ﾊﾅｼﾀ", u"話した", 2, 2, 1};
  const std::vector<short> company = Adjust({{0, 1}, {2, 1}, {3, 2}}, 6);
  const struct {
    const char* what;
    std::string romaji;
    std::u16string kana;
    std::vector<short> adjust;
    std::string committed;
    std::vector<short> committedAdjust;
    Clause clause;
    std::vector<std::u16string> stored;  // mistyped, corrected reading and notation
    int stem;
  } cases[] = {
      {"an error reaching into the ending stores stem and ending", "hansahita", u"ﾊﾝｻﾋﾀ",
       Adjust({{0, 1}, {2, 1}, {3, 1}, {5, 1}, {7, 1}}, 9), "hanashita", spoken, hanashita,
       {u"ﾊﾝｻﾋ", u"ﾊﾅｼ", u"話し"}, 2},
      {"an error in the ancillary words alone stores nothing", "hanashite", u"ﾊﾅｼﾃ", spoken,
       "hanashita", spoken, hanashita, {}, 0},
      {"a word taken from the committed-string history is never recorded", "kiasha", u"ｷｱｼｬ",
       company, "kaisha", company, {u"ｶｲｼｬ", u"会社", -1, 0, 0, 0x400000}, {}, 0},
      {"a candidate added outside the analysis is never recorded", "kiasha", u"ｷｱｼｬ", company,
       "kaisha", company, {u"ｶｲｼｬ", u"会社", -1, 0, 0, 0x4000000}, {}, 0},
      {"romaji under 3 bytes prove nothing", "ak", u"ｱｸ", Adjust({{0, 1}, {1, 1}}, 2), "ka",
       Adjust({{0, 1}}, 2), {u"ｶ", u"蚊"}, {}, 0},
      {"two edits store nothing", "kisyha", u"ｷｼｭﾊ", company, "kaisha", company,
       {u"ｶｲｼｬ", u"会社"}, {}, 0},
  };
  for (const auto& c : cases) {
    SetUp();
    CCorrectByHistory fresh;
    recorder_ = fresh;
    Cancel(c.romaji, c.adjust, R(c.kana));
    Commit(c.committed, c.committedAdjust, {c.clause});
    const auto records = Records();
    if (c.stored.empty()) {
      EXPECT_TRUE(records.empty()) << c.what;
      continue;
    }
    ASSERT_EQ(1u, records.size()) << c.what;
    EXPECT_EQ(R(c.stored[0]), records[0].strYomi) << c.what;
    EXPECT_EQ(R(c.stored[1]), records[0].strCorrectYomi) << c.what;
    EXPECT_EQ(c.stored[2], records[0].strHyoki) << c.what;
    EXPECT_EQ(c.stem, records[0].nGokanLen) << c.what;
  }
}

TEST_F(CorrectRecordingTest, ASkippedCommitOnlyForgetsTheDiscardedConversion) {
  const std::vector<short> adjust = Adjust({{0, 1}, {2, 1}, {3, 2}}, 6);
  Cancel("kaisha", adjust, R(u"ｶｲｼｬ"));
  ASSERT_EQ(1, Commit("kaisha", adjust, {{u"ｶｲｼｬ", u"会社"}}));
  Cancel("kiasha", adjust, R(u"ｷｱｼｬ"));
  EXPECT_EQ(0, Commit("kaisha", adjust, {{u"ｶｲｼｬ", u"会社"}}, 1));
  EXPECT_TRUE(Records().empty());
  EXPECT_TRUE(recorder_.CanceledYomi().empty());
  EXPECT_EQ(u"会社", recorder_.KakuteiHyoki()) << "the commit before stays watched";
}

// Three clauses committed; BackSpaces take notation units back from the end.
TEST_F(CorrectRecordingTest, BackSpacesOverWholeClausesMakeThemTheDiscardedConversion) {
  // kaisha niha iku: 会社|には|行く
  const std::vector<short> adjust =
      Adjust({{0, 1}, {2, 1}, {3, 2}, {6, 1}, {8, 1}, {10, 1}, {11, 1}}, 13);
  ASSERT_EQ(1, Commit("kaishanihaiku", adjust,
                      {{u"ｶｲｼｬ", u"会社"}, {u"ﾆﾊ", u"には"}, {u"ｲｸ", u"行く", 1, 1, 1}}));
  const struct {
    std::u16string canceled;  // empty: cleared
    std::string romaji;
  } steps[] = {
      {u"", ""},            // inside 行く
      {u"ｲｸ", "iku"},       // exactly the last clause
      {u"", ""},            // inside には
      {u"ﾆﾊｲｸ", "nihaiku"},  // the last two
      {u"", ""},
      {u"ｶｲｼｬﾆﾊｲｸ", "kaishanihaiku"},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    recorder_.RecordCorrection();
    EXPECT_EQ(R(steps[i].canceled), recorder_.CanceledYomi()) << "BackSpace " << i + 1;
    EXPECT_EQ(steps[i].romaji, recorder_.CanceledRoma()) << "BackSpace " << i + 1;
  }
  EXPECT_EQ((std::vector<short>{0, 2, 3, 3, 6, 8, 10, 11, 13}), recorder_.CanceledRomaStop());
  // Past the whole commit: the watch ends and the commit is dropped.
  recorder_.RecordCorrection();
  EXPECT_EQ(0, recorder_.KakuteiRecording());
  EXPECT_TRUE(recorder_.KakuteiHyoki().empty());

  // The clause taken back, retyped with an error fixed, is checked
  // against the new commit.
  SetUp();
  CCorrectByHistory fresh;
  recorder_ = fresh;
  ASSERT_EQ(1, Commit("kaishanihaiku", adjust,
                      {{u"ｶｲｼｬ", u"会社"}, {u"ﾆﾊ", u"には"}, {u"ｲｸ", u"行く", 1, 1, 1}}));
  recorder_.RecordCorrection();
  recorder_.RecordCorrection();
  recorder_.RecordCorrection();
  recorder_.RecordCorrection();
  ASSERT_EQ(R(u"ﾆﾊｲｸ"), recorder_.CanceledYomi());
  recorder_.StopRecordBackspace();
  recorder_.StopRecordCorrection();
  EXPECT_TRUE(recorder_.CanceledYomi().empty()) << "no commit watched any more";
}

}  // namespace
