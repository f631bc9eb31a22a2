// Where `quib type --windows` places the input method's windows: a point
// given on the command line, or the terminal's own window.
#include "host/terminal_window.h"

#include <gtest/gtest.h>

namespace {

TEST(TerminalWindow, APointIsTwoDecimalNumbersAndNothingElse) {
  const struct {
    const char* text;
    bool ok;
    int x, y;
  } cases[] = {
      {"300,400", true, 300, 400}, {"-20,5", true, -20, 5}, {"010,08", true, 10, 8},
      {"300", false, 0, 0},        {"3,4,5", false, 0, 0}, {"a,b", false, 0, 0},
      {",4", false, 0, 0},         {"4,", false, 0, 0},    {"99999,1", false, 0, 0},
  };
  for (const auto& c : cases) {
    int x = -1, y = -1;
    EXPECT_EQ(c.ok, quibhost::ParseScreenPoint(c.text, &x, &y)) << c.text;
    if (c.ok) {
      EXPECT_EQ(c.x, x) << c.text;
      EXPECT_EQ(c.y, y) << c.text;
    }
  }
}

// What is no window number is refused before any display is asked.
TEST(TerminalWindow, AWindowIdMustBeAPositiveNumber) {
  for (const char* id : {"", "0", "-5", "window", "12x", "0x"}) {
    quibhost::ScreenRect rect;
    EXPECT_FALSE(quibhost::TerminalWindowRect(id, &rect)) << id;
  }
}

}  // namespace
