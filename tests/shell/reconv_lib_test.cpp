// Reconversion scopes and the reading-list module built with the system.
#include "shell/reconv_lib.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/hosted_test.h"
#include "quib_test_paths.h"

namespace {

// Both start and end are inclusive indices: a whole five-character text is 0 to 4.
struct ScopeCase {
  const char* name;
  std::u16string text;
  int cursor;
  bool feed;  // the document-feedback search (else reconversion)
  int start, end;
};

TEST(ReconvScope, SearchesStopAtBreaksAndFarParticles) {
  const std::u16string run(60, u'あ');
  const std::u16string kanji(30, u'漢');
  // は with a kanji on each side, 11 and 4 characters before the cursor.
  const std::u16string far = kanji.substr(0, 5) + u"は" + kanji.substr(0, 14);
  // In far the particle is at index 5 and the cursor at 16, so the scope starts just after it, at
  // 6. Here it is at index 12 with the cursor at 17, too close to cut, and the scope stays 0 to
  // 19.
  const std::u16string near = kanji.substr(0, 12) + u"は" + kanji.substr(0, 7);
  // The 100-character runs show the limits: with the cursor at 50, reconversion reaches 30
  // characters each way (20 to 80) and document feedback 25 (25 to 75). In the 60-character run
  // the cursor at 30 would reach 60, so the end is held at the last index, 59.
  const ScopeCase cases[] = {
      {"cursor 0 starts at 0", u"日本語です", 0, false, 0, 4},
      {"cursor on the last character ends at the last", u"日本語です", 4, false, 0, 4},
      {"a full stop ends the scope before テ", u"日本語。テスト", 4, false, 4, 6},
      {"a full stop between digits does not", u"値は3.14です", 4, true, 0, 7},
      {"a particle ten characters before the cursor", far, 16, false, 6, 19},
      {"a particle 4 characters before the cursor", near, 17, false, 0, 19},
      {"a run shorter than the limits gives the whole text", run, 30, false, 0, 59},
      {"reconversion limits inside a long run", std::u16string(100, u'あ'), 50, false, 20, 80},
      {"document-feedback limits inside a long run", std::u16string(100, u'あ'), 50, true, 25,
       75},
  };
  for (const ScopeCase& c : cases) {
    // Neither -1 is a valid index, so a result that was not written cannot pass for one.
    int start = -1, end = -1;
    const int count = static_cast<int>(c.text.size());
    const int ok = c.feed ? RcvGetScopeFeed(c.text.c_str(), count, c.cursor, &start, &end)
                          : RcvGetScopeRcv(c.text.c_str(), count, c.cursor, &start, &end);
    EXPECT_EQ(1, ok) << c.name;
    EXPECT_EQ(c.start, start) << c.name;
    EXPECT_EQ(c.end, end) << c.name;
  }
  int start = -1, end = -1;
  EXPECT_EQ(0, RcvGetScopeRcv(u"", 0, 0, &start, &end)) << "an empty text";
  EXPECT_EQ(0, RcvGetScopeFeed(u"abc", 3, 4, &start, &end)) << "a cursor past the text";
  // After the two failing calls both results read 0, not the -1 they started with.
  EXPECT_EQ(0, start);
  EXPECT_EQ(0, end);
}

// The module as the build leaves it in the dictionary folder.
const std::string kDicFolder = QUIB_TEST_BINARY_DIR "/dic";
const std::string kModule = "QUIB20MC.DLL";

// The module is reset on both sides of each test so that one loaded under an earlier test's
// folders is not carried over; TearDown also replaces the names with empty ones.
class ReadingModule : public quibtest::HostedTest {
 protected:
  void SetUp() override { ResetReconvLibForTest(); }
  void TearDown() override {
    ResetReconvLibForTest();
    InitReconvLib("", "", "", "", "", "");
  }
  // The dictionary folder stays the same and only the load folder varies, so a failed load can be
  // put down to that argument.
  static void Name(const std::string& loadFolder) {
    InitReconvLib(kDicFolder.c_str(), loadFolder.c_str(), "", kModule.c_str(), "QUIB20MP.LEX",
                  "QUIB20MU.LEX");
  }
  // A clause's reading runs from its own offset up to the next one, so the table holds one entry
  // more than there are clauses, and clause must be below dwClauseCount.
  static std::string Reading(const tag_RECONVERTDATA& data, int clause) {
    const DWORD from = data.dwReadOffset[clause], to = data.dwReadOffset[clause + 1];
    return std::string(data.szReading + from, data.szReading + to);
  }
};

TEST_F(ReadingModule, ReadsATextClauseByClause) {
  Name(kDicFolder);
  tag_RECONVERTDATA data = {};
  const std::u16string text = u"日本語を変換する";
  // copy() adds no terminator; the zeroed record supplies it.
  text.copy(data.wzText, text.size());
  int error = 0;
  ASSERT_EQ(1, GetReadStrW(&data, false, &error));
  ASSERT_EQ(2u, data.dwClauseCount);
  EXPECT_EQ("\xC6\xCE\xDD\xBA\xDE\xA6", Reading(data, 0)) << "ﾆﾎﾝｺﾞｦ";
  EXPECT_EQ("\xCD\xDD\xB6\xDD\xBD\xD9", Reading(data, 1)) << "ﾍﾝｶﾝｽﾙ";
  // Text offsets count characters and reading offsets count bytes: each clause has four
  // characters, giving 0, 4, 8, and six half-width kana bytes, giving 0, 6, 12. The voiced mark in
  // ｺﾞ takes a byte of its own.
  for (int k = 0; k <= 2; ++k) {
    EXPECT_EQ(4u * k, data.dwTextOffset[k]) << "text offset " << k;
    EXPECT_EQ(6u * k, data.dwReadOffset[k]) << "reading offset " << k;
  }
  EXPECT_EQ(0, data.wClauseCode[0]);
  EXPECT_EQ(0, data.wClauseData[2]);
  EXPECT_STREQ("\xC6\xCE\xDD\xBA\xDE\xA6\xCD\xDD\xB6\xDD\xBD\xD9", data.szReading);
}

TEST_F(ReadingModule, ListsTheDistinctReadingsOfAWord) {
  Name(kDicFolder);
  // A null buffer of size 0 asks for the size only. The second call gets a buffer twice that large
  // and must still return the same size, not the buffer's.
  const int half = GetReadListW(u"日本", nullptr, 0, true, nullptr);
  ASSERT_GT(half, 0);
  std::vector<BYTE> block(2 * half);
  ASSERT_EQ(half, GetReadListW(u"日本", block.data(), static_cast<int>(block.size()), true,
                               nullptr));
  DWORD count, count2, first;
  std::memcpy(&count, block.data() + 8, 4);
  std::memcpy(&count2, block.data() + 20, 4);
  std::memcpy(&first, block.data() + 24, 4);
  ASSERT_GE(count, 1u);
  EXPECT_LE(count, 10u);
  EXPECT_EQ(count, count2);
  std::vector<std::string> readings;
  // The offset table starts at byte 24 with four bytes an entry, so entry 2 is at byte 32. Each
  // entry counts from the start of the block and leads to a terminated string.
  for (DWORD k = 0; k < count; ++k) {
    DWORD at;
    std::memcpy(&at, block.data() + 24 + 4 * k, 4);
    readings.emplace_back(reinterpret_cast<const char*>(block.data() + at));
  }
  EXPECT_NE(readings.end(), std::find(readings.begin(), readings.end(), "\xC6\xCE\xDD"))
      << "ﾆﾎﾝ among the readings";
  // adjacent_find compares neighbours only, so equal readings must be brought together first.
  std::sort(readings.begin(), readings.end());
  EXPECT_EQ(readings.end(), std::adjacent_find(readings.begin(), readings.end()))
      << "each reading once";
}

TEST_F(ReadingModule, LoadsOnlyFromItsFolder) {
  // A copy of the module in the working folder is never taken, whatever
  // folder the module is named with.
  quibtest::TempDir work;
  // With a loadable copy in the working folder, a search by bare name or relative path would
  // succeed, so the failures below mean something.
  std::filesystem::copy_file(kDicFolder + "/" + kModule, work.File(kModule));
  // The working folder belongs to the whole process and must be put back for later tests. The loop
  // uses EXPECT, so the restoring chdir is reached even when a check fails.
  const std::string previous = std::filesystem::current_path();
  ASSERT_EQ(0, chdir(work.path().c_str()));
  tag_RECONVERTDATA data = {};
  data.wzText[0] = u'字';
  int error = 0;
  for (const std::string& folder : {std::string(""), std::string("."), kDicFolder + "/none"}) {
    // Without a reset in each round, the outcome for the previous folder could answer for this
    // one.
    ResetReconvLibForTest();
    Name(folder);
    EXPECT_EQ(0, GetReadStrW(&data, false, &error)) << "load folder \"" << folder << "\"";
    EXPECT_EQ(0, GetReadListW(u"字", nullptr, 0, true, nullptr));
  }
  ASSERT_EQ(0, chdir(previous.c_str()));
}

}  // namespace
