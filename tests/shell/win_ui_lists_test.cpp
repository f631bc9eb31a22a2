// Conversion lists for an application: strings stored into a candidate
// list within the caller's bytes, the combinations of several clauses'
// candidates, and lists of the real engine asked for their size first.
#include "shell/win_ui_lists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shell/win_ui_ctrlr.h"
#include "win_ui_ctrlr_fixture.h"

namespace {

std::vector<std::u16string> Strings(const CANDIDATELIST* list) {
  std::vector<std::u16string> out;
  const auto* base = reinterpret_cast<const BYTE*>(list);
  for (DWORD i = 0; i < list->dwCount; ++i) {
    out.emplace_back(reinterpret_cast<const char16_t*>(base + list->dwOffset[i]));
  }
  return out;
}

TEST(CandidateListStoreTest, StringsAreStoredWhileTheyFit) {
  const std::vector<std::u16string> strings = {u"会議", u"懐疑"};
  const DWORD header = 24 + 4 * 2;
  const DWORD one = 3 * 2 + 2;  // the first string, its NUL and the closing NUL
  std::vector<BYTE> buffer(256, 0xCC);
  auto* list = reinterpret_cast<CANDIDATELIST*>(buffer.data());

  struct Case {
    const char* name;
    DWORD size, answer, count;
  };
  const Case cases[] = {
      {"room for both", 256, header + 12, 2},
      {"the header and exactly one string", header + one, header + 6, 1},
      {"one byte less: no string", header + one - 1, header, 0},
      {"a byte after the header: nothing", header + 1, 0, 0},
  };
  for (const Case& c : cases) {
    std::fill(buffer.begin(), buffer.end(), 0xCC);
    EXPECT_EQ(c.answer, StoreCandidateStrings(list, c.size, strings, true)) << c.name;
    if (c.answer == 0) continue;
    EXPECT_EQ(c.count, list->dwCount) << c.name;
    EXPECT_EQ(c.count, list->dwPageSize) << c.name;
    EXPECT_EQ(1u, list->dwStyle) << c.name;
    EXPECT_EQ(c.answer, list->dwSize) << c.name;
    if (c.count < 2) {
      EXPECT_EQ(0u, list->dwOffset[1]) << c.name << ": an entry without its string";
    } else {
      EXPECT_EQ(strings, Strings(list)) << c.name;
    }
  }
}

TEST(CandidateListStoreTest, CombinationsTurnTheFirstClauseFastestUpToTheEstimate) {
  EXPECT_EQ((std::vector<std::u16string>{u"AX", u"BX", u"AY", u"BY"}),
            CombineClauses({{u"A", u"B"}, {u"X", u"Y"}}, 8192));

  std::vector<std::vector<std::u16string>> clauses(3);
  for (int i = 0; i < 10; ++i) clauses[0].push_back(std::u16string(1, static_cast<char16_t>(u'0' + i)));
  clauses[1] = {u"a", u"b", u"c"};
  clauses[2] = {u"x", u"y"};
  const std::vector<std::u16string> all = CombineClauses(clauses, 8192);
  ASSERT_EQ(60u, all.size());
  EXPECT_EQ(u"0ax", all[0]);
  EXPECT_EQ(u"1ax", all[1]);
  EXPECT_EQ(u"0bx", all[10]);
  EXPECT_EQ(u"9cy", all[59]);

  // Each string adds 2 * 3 + 6 = 12 to the estimate that starts at 29.
  EXPECT_EQ(5u, CombineClauses(clauses, 29 + 5 * 12).size()) << "stops once the estimate is reached";
  EXPECT_TRUE(CombineClauses({{u"A"}, {}}, 8192).empty()) << "a clause without candidates";
}

using ConversionListTest = WinUICtrlrTest;

TEST_F(ConversionListTest, ASizeQueryGivesTheSizeThatHoldsTheSameStrings) {
  auto ui = Initialised();
  const WCHAR* reading = reinterpret_cast<const WCHAR*>(u"かいぎ");
  const DWORD size = ui->GetConversionListW(reading, nullptr, 0);
  ASSERT_GT(size, 24u) << "a list of candidates";
  std::vector<BYTE> buffer(size, 0);
  auto* list = reinterpret_cast<CANDIDATELIST*>(buffer.data());
  EXPECT_EQ(size, ui->GetConversionListW(reading, list, size));
  const std::vector<std::u16string> strings = Strings(list);
  ASSERT_FALSE(strings.empty());
  for (const std::u16string& t : strings) EXPECT_EQ(3u, t.size()) << "each covers the whole reading";
  EXPECT_EQ(size, 24 + 4 * strings.size() + [&] {
    size_t bytes = 0;
    for (const std::u16string& t : strings) bytes += 2 * (t.size() + 1);
    return bytes + 2;
  }()) << "header, strings and the closing NUL";
  EXPECT_EQ(0u, ui->GetConversionListW(nullptr, list, size));
  EXPECT_EQ(0, ImmGetCompositionStringW(imc_, GCS_COMPSTR, nullptr, 0)) << "the user's composition is untouched";
}

}  // namespace
