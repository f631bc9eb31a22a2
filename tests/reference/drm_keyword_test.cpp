// The keyword forms the reference search tries: English base forms in
// their order, letter-case variants, and the width tests, over an engine
// that records what it was asked.
#include "reference/drm_keyword.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "reference/rm_ex_if.h"

namespace {

// Answers the keys it holds with their 1-based place in `keys`, anything
// else with -1 (as a list: with its first entry, found nothing), and records
// every keyword asked for.
class RecordingEngine : public CRmExIF {
 public:
  explicit RecordingEngine(std::vector<std::u16string> keys, bool list = false)
      : CRmExIF(nullptr, 0), keys_(std::move(keys)), list_(list) {}
  int Dic_SearchKeywordW(const WCHAR* keyword, int) override {
    // The keyword is recorded before the lookup, so asked holds misses as well as hits, in the
    // order they were tried.
    asked.emplace_back(keyword);
    // Set ahead of the loop so that the early return of a hit leaves the count at 1. The code
    // after the loop takes it back to 0 for a miss.
    found_ = 1;
    for (size_t i = 0; i < keys_.size(); ++i) {
      if (keys_[i] == keyword) return static_cast<int>(i) + 1;
    }
    found_ = 0;
    // In list mode a miss returns 1, the same number a real hit on the first key gives. A caller
    // can tell the two apart only by asking Dic_SearchCount, which is 0 after a miss.
    return list_ && !keys_.empty() ? 1 : -1;
  }
  int Dic_SearchCount() override { return found_; }
  std::vector<std::u16string> asked;

 private:
  std::vector<std::u16string> keys_;
  bool list_;
  int found_ = 0;
};

// With the list engine "studie" and "studi" both come back as 1 with a count of 0, and the search
// must go on to "study", the second key, for a result of 2. If the return value alone were
// believed, it would stop at "studie". With only "stud" held, each form misses that way and the
// result is -1.
TEST(SearchOriginalFormTest, AListsNearestEntryIsNoBaseForm) {
  RecordingEngine hit({u"stud", u"study"}, true);
  EXPECT_EQ(2, searchOriginalForm(&hit, u"studied", 0));
  EXPECT_EQ((std::vector<std::u16string>{u"studie", u"studi", u"study"}), hit.asked);
  RecordingEngine miss({u"stud"}, true);
  EXPECT_EQ(-1, searchOriginalForm(&miss, u"studied", 0));
}

// Each row checks the forms asked and their order as well as the result, since the search ends at
// its first hit. With keys "x" and "study", "studies" asks "studie", misses, then finds "study" in
// place 2. With both "boxe" and "box" held, "boxes" stops at "boxe", and "box" is not asked.
TEST(SearchOriginalFormTest, TriesTheBaseFormsOfTheFirstRuleThatFits) {
  const struct {
    std::u16string word;
    int fullWidth;
    std::vector<std::u16string> keys;
    std::vector<std::u16string> asked;
    int result;
  } cases[] = {
      {u"studies", 0, {u"x", u"study"}, {u"studie", u"study"}, 2},
      {u"studied", 0, {u"study"}, {u"studie", u"studi", u"study"}, 1},
      {u"stopped", 0, {u"stop"}, {u"stopp", u"stop"}, 1},
      {u"running", 0, {u"run"}, {u"run"}, 1},
      {u"boxes", 0, {}, {u"boxe", u"box", u"boxis"}, -1},
      {u"boxes", 0, {u"boxe", u"box"}, {u"boxe"}, 1},
      {u"BOXES", 0, {u"BOX"}, {u"BOXE", u"BOX"}, 1},
      {u"analyses", 0, {u"analysis"}, {u"analysis"}, 1},
      {u"wolves", 0, {u"wolf"}, {u"wolve", u"wolf"}, 1},
      {u"happiest", 0, {u"happy"}, {u"happie", u"happy"}, 1},
      {u"bigger", 0, {u"big"}, {u"big"}, 1},
      {u"dying", 0, {u"die"}, {u"dy", u"die"}, 1},
      {u"John's", 0, {u"John"}, {u"John"}, 1},
      {u"Mrs.", 0, {u"Mr."}, {u"Mr."}, 1},  // "s." keeps its stop
      {u"as", 0, {u"a"}, {u"a"}, 1},       // two characters: without the s
      {u"s", 0, {u"s"}, {}, -1},           // one character: no rule
      {u"ed", 0, {}, {}, -1},              // shorter than the rule's minimum
      {u"dog", 0, {u"do"}, {}, -1},        // no ending of the table
      // Full width: the endings and the appended texts are widened.
      {u"ＢＯＸＥＳ", 1, {}, {u"ＢＯＸＥ", u"ＢＯＸ", u"ＢＯｘｉｓ"}, -1},
      {u"ｓｔｕｄｉｅｓ", 1, {u"ｓｔｕｄｙ"}, {u"ｓｔｕｄｉｅ", u"ｓｔｕｄｙ"}, 1},
      {u"ｂｏｘｅｓ", 0, {}, {}, -1},  // full-width endings are not taken as half width
  };
  for (const auto& c : cases) {
    // Copying the 16-bit units into a std::string narrows them, so the label is readable for the
    // ASCII words but not for the full-width ones. It serves failure messages and has no part in
    // the checks.
    SCOPED_TRACE(std::string(c.word.begin(), c.word.end()));
    // A new engine for each row starts with an empty record; a shared one would carry the previous
    // word's forms into the comparison.
    RecordingEngine engine(c.keys);
    EXPECT_EQ(c.result, searchOriginalForm(&engine, c.word.c_str(), c.fullWidth));
    EXPECT_EQ(c.asked, engine.asked);
  }
}

// The limit lies between 255 and 256 characters. 254 letters and an "s" make 255, which is
// accepted, and the form without the "s" reaches the engine with 254. One letter more is refused
// before the engine is asked, and so is a null word or a null engine.
TEST(SearchOriginalFormTest, AWordTooLongForTheWorkingBufferIsRefused) {
  RecordingEngine engine({});
  const std::u16string longest = std::u16string(254, u'a') + u"s";
  EXPECT_EQ(-1, searchOriginalForm(&engine, longest.c_str(), 0));
  ASSERT_EQ(1u, engine.asked.size());
  EXPECT_EQ(254u, engine.asked[0].size());
  // Emptied so that the check after the longer word shows that call asked nothing.
  engine.asked.clear();
  const std::u16string over = std::u16string(255, u'a') + u"s";
  EXPECT_EQ(-1, searchOriginalForm(&engine, over.c_str(), 0));
  EXPECT_TRUE(engine.asked.empty());
  EXPECT_EQ(-1, searchOriginalForm(&engine, nullptr, 0));
  // The casts choose between the two overloads; a plain nullptr would fit both pointer types and
  // not compile.
  EXPECT_EQ(-1, searchOriginalForm(static_cast<CDrmEngineRep*>(nullptr), u"boxes", 0));
  EXPECT_EQ(-1, searchOriginalForm(static_cast<CDrmEngine*>(nullptr), u"boxes", 0));
}

// The step variable carries the position from call to call, and a return of 0 ends the series.
// Variants equal to the input are left out: "Box" yields "BOX" and "box" but not "Box". Equal
// variants are not merged with each other, so "box" yields "Box" twice. The half-width forms come
// before the full-width ones.
TEST(GenerateEngKeywordTest, GivesTheLetterCaseVariantsThatChangeSomething) {
  const struct {
    std::u16string half, full;
    std::vector<std::u16string> variants;
  } cases[] = {
      {u"Box", u"Ｂｏｘ", {u"BOX", u"box", u"ＢＯＸ", u"ｂｏｘ"}},
      {u"box", u"ｂｏｘ", {u"BOX", u"Box", u"Box", u"ＢＯＸ", u"Ｂｏｘ", u"Ｂｏｘ"}},
      {u"123", u"１２３", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.half.begin(), c.half.end()));
    std::vector<std::u16string> got;
    WCHAR out[16];
    int step = 0;
    while (generateEngKeyword(c.half.c_str(), c.full.c_str(), out, &step)) {
      got.emplace_back(out);
      // Ends the loop if step runs past its final value of 8, rather than collecting variants for
      // as long as the function returns them.
      ASSERT_LE(step, 8);
    }
    EXPECT_EQ(c.variants, got);
    EXPECT_EQ(8, step);
    EXPECT_EQ(0, generateEngKeyword(c.half.c_str(), c.full.c_str(), out, &step)) << "stays done";
  }
}

// The two tests are not opposites: mixed widths, kanji and half-width kana give 0 for both. The
// ideographic space U+3000 counts as full width, and U+FF5F is accepted while its neighbour U+FF60
// is not.
TEST(KeywordWidthTest, AlphabetTestsAndWidening) {
  const struct {
    const WCHAR* text;
    int half, full;
  } cases[] = {
      {u"Box 1", 1, 0},
      {u"Ｂｏｘ\u3000１", 0, 1},
      {u"ｂoｘ", 0, 0},
      {u"今日", 0, 0},
      {u"ｶﾅ", 0, 0},  // half-width kana are neither
      {u"\uFF5F", 0, 1},
      {u"\uFF60", 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.half, isHankakuAlphabet(c.text));
    EXPECT_EQ(c.full, isZenkakuAlphabet(c.text));
  }
  WCHAR out[16];
  // The returned pointer is compared, so the function must hand back the converted text as well as
  // fill the buffer. The last argument chooses the width: 0 keeps "Ab1!" as it is, 1 widens
  // letters, digit and punctuation alike.
  EXPECT_EQ(std::u16string(u"Ab1!"), TransHorZAlphabet(out, u"Ab1!", 0));
  EXPECT_EQ(std::u16string(u"Ａｂ１！"), TransHorZAlphabet(out, u"Ab1!", 1));
}

// Rows that set bits for two rules pin down their order: with bytes 12 and 14 both set, the word
// gets 0x4000000 and not 0x8000000. The inflection flags do combine, as Ka5 and Ra5 do in
// 0x1000102. Those words leave out the ending length 3, while the other rows keep it in their low
// bits. The value 0x14 in byte 7 still counts as kind 4, so the higher bits do not spoil it.
TEST(DrmSearchInfoWordTest, TheFirstRuleThatAppliesGivesTheWord) {
  // Part-of-speech bytes as (index, value) pairs.
  const struct {
    const char* what;
    DWORD tangoNo;
    std::vector<std::pair<int, BYTE>> bytes;
    DWORD word;
  } cases[] = {
      {"nothing named: the ending length", 12, {}, 3},
      {"width variant", 0x8000000, {{7, 0x14}}, 3 | 0x2000000},
      {"script variant of the other number", 0x88000000, {{7, 0x06}}, 3 | 0x2000000},
      {"variant kind outside 4 to 6", 0x8000000, {{7, 0x07}}, 3},
      {"a variant kind without the variant number", 0x8000001, {{7, 0x04}}, 3},
      {"byte 12", 12, {{12, 0x20}, {14, 0x08}}, 3 | 0x4000000},
      {"byte 14", 12, {{14, 0x08}, {15, 0x40}}, 3 | 0x8000000},
      {"Wa5 by byte 18 under the gate", 12, {{18, 0x20}, {15, 0x80}}, 0x1000001},
      {"Ka5 without the gate", 12, {{17, 0x40}}, 3},
      {"Ka5 and Ra5 under the byte-16 gate", 12, {{17, 0x40}, {18, 0x08}, {16, 0x40}},
       0x1000102},
      {"Za2 needs byte 16's gate, not byte 15's", 12, {{18, 0x04}, {15, 0x80}}, 3},
      {"Za2 with it", 12, {{18, 0x04}, {16, 0x80}}, 0x1000400},
      {"1Dan and Keiyou need no gate", 12, {{15, 0x40}, {15, 0x02}}, 0x1002000 | 0x20000},
      {"Nahen and Rahen", 12, {{16, 0x18}}, 0x1080000 | 0x100000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BYTE hinsi[20] = {};
    // The values are merged with OR because a row may name one byte twice: 0x40 and 0x02 for byte
    // 15 make 0x42. A plain assignment would lose the first.
    for (const auto& b : c.bytes) hinsi[b.first] |= b.second;
    EXPECT_EQ(c.word, DrmSearchInfoWord(3, c.tangoNo, hinsi));
  }
}

}  // namespace
