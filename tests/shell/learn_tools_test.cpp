// The learning tools' arguments: each value one argument, the quoted
// values refused when they could break out of their quotes.
#include "shell/learn_tools.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(LearnToolsTest, ArgumentsCarryEachValueWholeAndLeaveOutWhatIsAbsent) {
  EXPECT_EQ((std::vector<std::string>{"/DSET2", "/READ0\"C:\\My Docs\\a b.txt\"", "/TITLE\"Report 1\"", "/HWND77",
                                      "/LRN1"}),
            LearnWordArguments(2, "C:\\My Docs\\a b.txt", "Report 1", 77, 1));
  // An empty title drops its argument, while a 0 is a value like others and is still written, as
  // in /HWND0 and /LRN0.
  EXPECT_EQ((std::vector<std::string>{"/DSET0", "/READ0\"a.txt\"", "/HWND0", "/LRN0"}),
            LearnWordArguments(0, "a.txt", "", 0, 0))
      << "without a title";
  EXPECT_EQ((std::vector<std::string>{"/READ0\"t.txt\"", "/DAR0\"u.dic\"", "/HWND5"}),
            RegAbbrevArguments("t.txt", "u.dic", 5));
  EXPECT_EQ((std::vector<std::string>{"/READ0\"t.txt\"", "/HWND5"}), RegAbbrevArguments("t.txt", "", 5));
}

TEST(LearnToolsTest, TextsThatCouldLeaveTheirQuotesAreRefused) {
  // Set into /READ0"...", the third text would close the quote after a and begin a separate
  // /DELFILE argument. Line breaks and tabs are refused as well, but an empty text passes: an
  // empty title or dictionary is simply left out.
  const struct {
    const char* text;
    bool ok;
  } cases[] = {{"C:\\Docs\\a b.txt", true}, {"", true},      {"a\" /DELFILE \"b", false},
               {"a\nb", false},            {"a\tb", false}, {"名前.txt", true}};
  for (const auto& c : cases) EXPECT_EQ(c.ok, IsToolText(c.text)) << c.text;
}

}  // namespace
