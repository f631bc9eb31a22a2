// The keys that type a line of `quib convert`.
#include "host/convert_session.h"

#include <gtest/gtest.h>

namespace {

using quibhost::KeyPress;

TEST(KeysOfReading, KanaAndRomajiLines) {
  const struct {
    const char* what;
    std::string line;
    std::vector<KeyPress> keys;
  } cases[] = {
      {"hiragana as direct characters", "かな",
       {{QUIBCE_KEY_DIRECT_CHAR, 0x304B}, {QUIBCE_KEY_DIRECT_CHAR, 0x306A}}},
      {"katakana typed as the hiragana of the reading, the long mark kept", "カード",
       {{QUIBCE_KEY_DIRECT_CHAR, 0x304B}, {QUIBCE_KEY_DIRECT_CHAR, 0x30FC},
        {QUIBCE_KEY_DIRECT_CHAR, 0x3069}}},
      {"a comma and a full stop belong to the reading", "あ、。",
       {{QUIBCE_KEY_DIRECT_CHAR, 0x3042}, {QUIBCE_KEY_DIRECT_CHAR, 0x3001},
        {QUIBCE_KEY_DIRECT_CHAR, 0x3002}}},
      {"romaji as character keys", "ka-",
       {{'k', 0}, {'a', 0}, {'-', 0}}},
      {"a capital letter with Shift", "Ab", {{QUIBCE_KEY_SHIFT | 'A', 0}, {'b', 0}}},
  };
  for (const auto& c : cases) {
    std::vector<KeyPress> keys;
    std::string error;
    ASSERT_TRUE(quibhost::KeysOfReading(c.line, &keys, &error)) << c.what << ": " << error;
    ASSERT_EQ(c.keys.size(), keys.size()) << c.what;
    for (size_t i = 0; i < keys.size(); ++i) {
      EXPECT_EQ(c.keys[i].code, keys[i].code) << c.what << ", key " << i;
      EXPECT_EQ(c.keys[i].character, keys[i].character) << c.what << ", key " << i;
    }
  }
}

TEST(KeysOfReading, LinesThatAreNoReading) {
  const struct {
    const char* what;
    std::string line;
  } cases[] = {
      {"empty", ""},
      {"kanji", "漢字"},
      {"romaji mixed with kana", "kaな"},
      {"a space inside romaji", "ka na"},
      {"a tab", "\tか"},
      {"bytes that are not UTF-8", "\xff\xfe"},
  };
  for (const auto& c : cases) {
    std::vector<KeyPress> keys;
    std::string error;
    EXPECT_FALSE(quibhost::KeysOfReading(c.line, &keys, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

}  // namespace
