// The keys that type a line of `quib convert`.
#include "host/convert_session.h"

#include <gtest/gtest.h>

namespace {

using quibhost::KeyPress;

// Each row lists the expected keys in order: a direct character carries its UTF-16 unit in
// `character`, the other keys have a code and 0 there. Katakana lies 0x60 above hiragana, so カ
// 0x30AB becomes 0x304B and ド 0x30C9 becomes 0x3069, while ー stays 0x30FC.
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
      {"a space in romaji is the character", "a b", {{'a', 0}, {QUIBCE_KEY_DIRECT_CHAR, 0x20}, {'b', 0}}},
      {"among kana, letters are letters and digits their keys", "aか2（",
       {{QUIBCE_KEY_DIRECT_CHAR, 'a'}, {QUIBCE_KEY_DIRECT_CHAR, 0x304B}, {'2', 0},
        {QUIBCE_KEY_DIRECT_CHAR, 0xFF08}}},
  };
  for (const auto& c : cases) {
    std::vector<KeyPress> keys;
    std::string error;
    ASSERT_TRUE(quibhost::KeysOfReading(c.line, &keys, &error)) << c.what << ": " << error;
    // Must end the test on a mismatch, since the loop below indexes both lists by the length of
    // `keys`.
    ASSERT_EQ(c.keys.size(), keys.size()) << c.what;
    for (size_t i = 0; i < keys.size(); ++i) {
      EXPECT_EQ(c.keys[i].code, keys[i].code) << c.what << ", key " << i;
      EXPECT_EQ(c.keys[i].character, keys[i].character) << c.what << ", key " << i;
    }
  }
}

// A refused line must return false and also fill `error`, which starts empty for each row.
TEST(KeysOfReading, LinesThatAreNoReading) {
  const struct {
    const char* what;
    std::string line;
  } cases[] = {
      {"empty", ""},
      {"kanji, which no composition holds", "漢字"},
      {"a tab, kept out of the composition", "\tか"},
      {"bytes that are not UTF-8", "\xff\xfe"},
  };
  for (const auto& c : cases) {
    std::vector<KeyPress> keys;
    std::string error;
    EXPECT_FALSE(quibhost::KeysOfReading(c.line, &keys, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

// A piece is a run of keys plus the characters behind it that cannot be composed. Several such
// characters in a row stay with the same piece, so the emoji after 】 opens no third one.
TEST(PiecesOfReading, CharactersNoCompositionHoldsEndAPiece) {
  std::vector<quibhost::ReadingPiece> pieces;
  std::string error;
  // Accepts only "ka", so the two runs of letters take different paths: ka becomes character keys,
  // xy direct characters.
  const auto romaji = [](const std::u16string& letters) { return letters == u"ka"; };
  ASSERT_TRUE(quibhost::PiecesOfReading("ka【xy】😀", romaji, &pieces, &error)) << error;
  ASSERT_EQ(2u, pieces.size());
  // ka is romaji; 【 ends the piece.
  ASSERT_EQ(2u, pieces[0].keys.size());
  EXPECT_EQ('k', pieces[0].keys[0].code);
  ASSERT_EQ(1u, pieces[0].after.size());
  EXPECT_EQ(0x3010, pieces[0].after[0].character);
  // xy is no romaji: letters as typed; 】 and both halves of the pair follow.
  ASSERT_EQ(2u, pieces[1].keys.size());
  EXPECT_EQ(QUIBCE_KEY_DIRECT_CHAR, pieces[1].keys[0].code);
  EXPECT_EQ('x', pieces[1].keys[0].character);
  ASSERT_EQ(3u, pieces[1].after.size());
  // U+1F600 less 0x10000 is 0xF600; its upper ten bits, 0x3D, give 0xD83D and its lower ten,
  // 0x200, give 0xDE00.
  EXPECT_EQ(0xD83D, pieces[1].after[1].character);
  EXPECT_EQ(0xDE00, pieces[1].after[2].character);
  EXPECT_FALSE(quibhost::PiecesOfReading("", romaji, &pieces, &error));
}

// Beside kana, letters are the text's own even where they would make kana
// (/etc/.login, sun, n): only a line without kana is asked for romaji.
TEST(PiecesOfReading, LettersBesideKanaAreLetters) {
  // Says yes to any letters, so letters that still arrive as direct characters owe it to the kana
  // in the line.
  const auto romaji = [](const std::u16string&) { return true; };
  const struct {
    const char* line;
    bool typedAsRomaji;
  } cases[] = {
      {"ka", true},
      {"ka【】", true},
      {"kaの", false},
      {"/etc/.login をつかう", false},
      {"n がない", false},
      {"カラム n", false},
  };
  for (const auto& c : cases) {
    std::vector<quibhost::ReadingPiece> pieces;
    std::string error;
    ASSERT_TRUE(quibhost::PiecesOfReading(c.line, romaji, &pieces, &error)) << c.line << ": " << error;
    for (const auto& piece : pieces) {
      for (const KeyPress& key : piece.keys) {
        // Setting bit 0x20 folds capitals onto small letters ('K' 0x4B becomes 0x6B), so one range
        // covers both. Characters such as / and . match neither test.
        const bool letterKey = key.code < 0x80 && ((key.code | 0x20) >= 'a' && (key.code | 0x20) <= 'z');
        const bool directLetter = key.code == QUIBCE_KEY_DIRECT_CHAR && key.character < 0x80 &&
                                  ((key.character | 0x20) >= 'a' && (key.character | 0x20) <= 'z');
        // The googletest macros guard against a dangling else, so the else below belongs to this
        // if.
        if (c.typedAsRomaji) EXPECT_FALSE(directLetter) << c.line;
        else EXPECT_FALSE(letterKey) << c.line;
      }
    }
  }
}

}  // namespace
