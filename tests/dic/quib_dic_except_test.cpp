// The exception-word list: the automaton over tables made by the table
// builder, the rule data, the built-in table, and the cancel ring.
#include "dic/quib_dic_except.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "common/dic_request.h"
#include "dic/dic_bytes.h"
#include "dic/exception_table.h"
#include "tools/mkexctable/exc_automaton.h"

namespace {

using Bytes = std::vector<BYTE>;

// Reading codes of a few half-width katakana.
const char kA[] = "\xB1", kI[] = "\xB2", kU[] = "\xB3", kKa[] = "\xB6", kKi[] = "\xB7",
           kKu[] = "\xB8";

// The steps are clause lengths in codes: {2, 1} cuts a reading of three codes after the second,
// and a leading 0 puts a boundary before the first code. The steps need not cover the whole
// reading.
mkexc::ExcRule Rule(const std::string& codes, std::vector<uint8_t> steps, uint8_t modes = 0x1F,
                    bool start = false) {
  mkexc::ExcRule rule;
  rule.codes = codes;
  rule.steps = std::move(steps);
  rule.modes = modes;
  rule.startsClause = start;
  return rule;
}

Bytes Build(const std::vector<mkexc::ExcRule>& rules) {
  std::vector<uint8_t> table;
  std::string error;
  // A refused list is reported with the builder's message but does not end the test; the callers
  // that assert on loading the result stop there.
  EXPECT_TRUE(mkexc::BuildExceptTable(rules, &table, &error)) << error;
  return Bytes(table.begin(), table.end());
}

tagEXCGET Request() {
  tagEXCGET get;
  // All zero means the start state with nothing pending, so each new request begins a new text.
  memset(&get, 0, sizeof get);
  return get;
}

// Feeds one code; the search's result.
int Feed(CQuibDicExcept& list, tagEXCGET& get, char code) {
  // The search keeps its place in the request between calls, so one text must be fed through one
  // request, with just the code changed.
  get.byCode = static_cast<BYTE>(code);
  return list.Search(&get);
}

// Four words over A, I, U, KA, KI, KU: "KI KU" ends inside "KA KI KU U".
std::vector<mkexc::ExcRule> SmallRules() {
  // Rule numbers are positions in this list counted from 1. I U also ends A I U, which gives a
  // code at which two readings end together and the longer one has to win.
  return {
      Rule(std::string(kA) + kI + kU, {2, 1}, 0x01, true),  // 1
      Rule(std::string(kI) + kU, {2}, 0x02),                // 2
      Rule(std::string(kKa) + kKi + kKu + kU, {0, 4}),      // 3
      Rule(std::string(kKi) + kKu, {1}, 0x04),              // 4
  };
}

// Compares the automaton with a slow search over the whole text so far, step by step, on 50 random
// texts of 40 codes. The slow search shares no code with the table, so an error in the builder or
// in the engine shows as a difference.
TEST(ExceptAutomaton, EveryStepAnswersTheLongestRuleEndingThereAndTheDepthThatMayStillGrow) {
  std::vector<mkexc::ExcRule> rules = SmallRules();
  Bytes table = Build(rules);
  CQuibDicExcept list;
  ASSERT_EQ(1, list.LoadExceptData(table.data(), static_cast<DWORD>(table.size())));

  // Brute force: after the text t, the rule is the longest reading that t
  // ends with, the depth that of the longest end of t that begins a longer
  // reading.
  auto expected = [&rules](const std::string& t, int* rule, size_t* depth) {
    *rule = 0;
    *depth = 0;
    size_t best = 0;
    for (size_t n = 0; n < rules.size(); ++n) {
      const std::string& w = rules[n].codes;
      // Two different readings of the same length cannot both end the text, so there are no ties.
      // After A I U, rule 1 sets best to 3 and rule 2, with length 2, no longer passes.
      if (w.size() <= t.size() && t.compare(t.size() - w.size(), w.size(), w) == 0 &&
          w.size() > best) {
        best = w.size();
        *rule = static_cast<int>(n + 1);
      }
    }
    // The longest reading has 4 codes and an end must be shorter than the reading it begins, so 8
    // is more than enough.
    for (size_t len = std::min<size_t>(t.size(), 8); len > 0; --len) {
      std::string end = t.substr(t.size() - len);
      for (const mkexc::ExcRule& r : rules) {
        // The reading must be strictly longer: a finished reading has nothing left to wait for.
        // After A I U the depth is 0, as neither I U nor U begins a longer one.
        if (r.codes.size() > len && r.codes.compare(0, len, end) == 0) {
          *depth = len;
          return;
        }
      }
    }
  };

  // The last code is in none of the readings, so it throws the automaton back to the start in the
  // middle of a text.
  const std::string alphabet = std::string(kA) + kI + kU + kKa + kKi + kKu + "\xA0";
  // The fixed seed gives the same texts on every run, so a failure can be repeated.
  std::mt19937 random(7);
  for (int run = 0; run < 50; ++run) {
    tagEXCGET get = Request();
    std::string fed;
    for (int step = 0; step < 40; ++step) {
      char code = alphabet[random() % alphabet.size()];
      fed += code;
      int rule;
      size_t depth;
      expected(fed, &rule, &depth);
      // A marker, set again before each step, shows whether the search writes a rule number when
      // no rule ends.
      get.nRuleId = 0xEEEE;
      int result = Feed(list, get, code);
      ASSERT_EQ(rule != 0 ? 1 : 0, result) << "after " << fed.size() << " codes of run " << run;
      ASSERT_EQ(depth, get.nPending) << "after " << fed.size() << " codes of run " << run;
      if (rule != 0) {
        EXPECT_EQ(rule, get.nRuleId);
        EXPECT_EQ(rules[rule - 1].codes.size(), get.nRuleLen);
        EXPECT_EQ(rules[rule - 1].modes, get.byMode);
      } else {
        EXPECT_EQ(0xEEEE, get.nRuleId) << "no rule, no rule number";
      }
    }
  }
}

TEST(ExceptAutomaton, AStateWithoutSuccessorsIsNeverTheOneToGoOnFrom) {
  Bytes table = Build(SmallRules());
  CQuibDicExcept list;
  ASSERT_EQ(1, list.LoadExceptData(table.data(), static_cast<DWORD>(table.size())));
  tagEXCGET get = Request();
  EXPECT_EQ(0, Feed(list, get, '\xC0')) << "a code no state has";
  // The request stays usable after a code that leads nowhere; the next codes are fed without
  // clearing it.
  EXPECT_EQ(0, get.nNode);
  EXPECT_EQ(0, get.nPending);

  EXPECT_EQ(0, Feed(list, get, kA[0]));
  EXPECT_EQ(1, get.nPending);
  EXPECT_EQ(0, Feed(list, get, kI[0]));
  EXPECT_EQ(2, get.nPending);
  // A I U is a leaf: its rule is reported, the search goes on from the
  // start state (no reading continues I U or U).
  ASSERT_EQ(1, Feed(list, get, kU[0]));
  EXPECT_EQ(1, get.nRuleId);
  EXPECT_EQ(0, get.nNode);
  EXPECT_EQ(0, get.nPending);

  // KA KI KU: the state carries the rule of KI KU, which ends there.
  get = Request();
  Feed(list, get, kKa[0]);
  Feed(list, get, kKi[0]);
  ASSERT_EQ(1, Feed(list, get, kKu[0]));
  // The state is three codes deep, but the longest reading that ends here is KI KU, so the rule
  // length is 2 while the depth is 3. A match can thus be reported while a longer one is still
  // open.
  EXPECT_EQ(4, get.nRuleId);
  EXPECT_EQ(2, get.nRuleLen);
  EXPECT_EQ(3, get.nPending) << "KA KI KU U may still follow";

  // A state with bit 15 set, or outside the states, is the start state.
  get = Request();
  get.nNode = 0x8001;
  EXPECT_EQ(0, Feed(list, get, kI[0]));
  EXPECT_EQ(1, get.nPending);
  // The same request goes on with only its state replaced, so the depth left by the last step must
  // not matter either.
  get.nNode = 0x7FFF;
  EXPECT_EQ(0, Feed(list, get, kA[0]));
  EXPECT_EQ(1, get.nPending);
}

TEST(ExceptAutomaton, RuleDataGivesTheClauseLengthsAndTheClauseStartMark) {
  Bytes table = Build(SmallRules());
  CQuibDicExcept list;
  ASSERT_EQ(1, list.LoadExceptData(table.data(), static_cast<DWORD>(table.size())));
  struct Case {
    const char* name;
    WORD rule;
    int result;
    WORD steps;
    BYTE first, second, mark;
  } cases[] = {
      {"two lengths, starts a clause", 1, 1, 2, 2, 1, 1},
      {"one length", 2, 1, 1, 2, 0, 0},
      {"a boundary at the start, then a clause", 3, 1, 2, 0, 4, 0},
      {"rule 0 is none", 0, 0, 0, 0, 0, 0},
      {"past the last rule", 5, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    tagEXCGET get = Request();
    // No search has run on this request: the rule number alone selects the data.
    get.nRuleId = c.rule;
    ASSERT_EQ(c.result, list.Get(&get)) << c.name;
    // A refused rule promises nothing about the other fields, so the zeros in those rows are not
    // compared.
    if (c.result == 0) continue;
    EXPECT_EQ(c.steps, get.nStepCnt) << c.name;
    EXPECT_EQ(c.first, get.abyStep[0]) << c.name;
    EXPECT_EQ(c.second, get.abyStep[1]) << c.name;
    EXPECT_EQ(c.mark, get.byFlag) << c.name;
  }
}

TEST(ExceptAutomaton, ATableIsLoadedOnceAndABadOneIsRefused) {
  Bytes table = Build(SmallRules());
  tagEXCGET get = Request();
  // Code and rule number are both valid for the small table, so the refusals below come from the
  // missing table and not from the request.
  get.byCode = static_cast<BYTE>(kA[0]);
  get.nRuleId = 1;

  CQuibDicExcept unloaded;
  EXPECT_EQ(0, unloaded.Search(&get));
  EXPECT_EQ(0, unloaded.Get(&get));
  EXPECT_EQ(0, unloaded.GetCancel(&get));
  EXPECT_EQ(0, unloaded.SetCancel(&get));

  struct Case {
    const char* name;
    // These are offsets into the built image, so a change to the table layout moves them; the last
    // one comes to 21.
    size_t at;
    BYTE value;
  } damaged[] = {
      {"format 2", 0, 2},
      {"a state record of 7 bytes", 3, 7},
      {"more states than the bytes hold", 4, 0x7F},
      {"a successor past the states", 9 + 2 * 5 + 8 * 0 + 2, 0x40},
  };
  for (const Case& c : damaged) {
    // Damage goes into a fresh copy, so each case has one wrong byte.
    Bytes bad = table;
    bad[c.at] = c.value;
    CQuibDicExcept list;
    EXPECT_EQ(0, list.LoadExceptData(bad.data(), static_cast<DWORD>(bad.size()))) << c.name;
    EXPECT_EQ(0, list.IsLoaded()) << c.name << ": a later call tries again";
    // The same list then takes the good table, which shows that a failed load leaves nothing
    // behind that blocks the next one.
    EXPECT_EQ(1, list.LoadExceptData(table.data(), static_cast<DWORD>(table.size()))) << c.name;
  }
  CQuibDicExcept list;
  EXPECT_EQ(0, list.LoadExceptData(table.data(), 20)) << "cut short";

  ASSERT_EQ(1, list.LoadExceptData(table.data(), static_cast<DWORD>(table.size())));
  Bytes other = Build({Rule(kU, {1})});
  // Loading again answers 1 although the new table is ignored, so the result does not tell which
  // table is in use. The other table has one rule, and the count below stays at 4.
  EXPECT_EQ(1, list.LoadExceptData(other.data(), static_cast<DWORD>(other.size())));
  EXPECT_EQ(4, list.GetList().GetRuleCount()) << "the first table stays";
  list.Clear();
  EXPECT_EQ(0, list.Search(&get)) << "a cleared list has no rules";
  EXPECT_EQ(0, list.Get(&get));
}

TEST(ExceptAutomaton, TheBuiltInTableFindsItsWords) {
  CQuibDicExcept list;
  ASSERT_EQ(1, list.LoadExceptData());
  EXPECT_EQ(1, list.IsLoaded());
  // "ﾄﾆｶｸ" stands as one clause of four codes wherever it begins.
  tagEXCGET get = Request();
  // A code for no kana comes first, so the word is found in the middle of a text; it does not
  // count in the rule length of 4.
  Feed(list, get, '\xA0');
  Feed(list, get, '\xC4');
  Feed(list, get, '\xC6');
  Feed(list, get, '\xB6');
  ASSERT_EQ(1, Feed(list, get, '\xB8'));
  EXPECT_EQ(4, get.nRuleLen);
  ASSERT_EQ(1, list.Get(&get));
  EXPECT_EQ(1, get.nStepCnt);
  EXPECT_EQ(4, get.abyStep[0]);
  EXPECT_EQ(1, get.byFlag);
}

// Some limits depend on the neighbouring fields: a length of 0 is refused when it stands alone but
// accepted before another length, as in rule 3 of the small list. The mode word 0x40 sets bit 6,
// the first one outside the range.
TEST(ExceptTableBuilder, RefusesListsTheEngineCouldNotUse) {
  struct Case {
    const char* name;
    std::vector<mkexc::ExcRule> rules;
  } cases[] = {
      {"no rules", {}},
      {"an empty reading", {Rule("", {1})}},
      {"a repeated reading", {Rule(kA, {1}), Rule(kA, {1})}},
      {"a code the analyser never feeds", {Rule("\xA1", {1})}},
      {"longer than 64 codes", {Rule(std::string(65, kA[0]), {1})}},
      {"no clause length", {Rule(kA, {})}},
      {"a single length of 0", {Rule(kA, {0})}},
      {"modes outside bits 0 to 5", {Rule(kA, {1}, 0x40)}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> table;
    std::string error;
    EXPECT_FALSE(mkexc::BuildExceptTable(c.rules, &table, &error)) << c.name;
    // A refusal must come with a message.
    EXPECT_FALSE(error.empty()) << c.name;
  }
}

TEST(ExceptTableBuilder, ReadsTheTextForm) {
  struct Case {
    const char* name;
    const char* line;
    bool ok;
    std::string codes;
    // A slash closes a clause, and the length counts codes, with the voiced mark as a code of its
    // own: the first line gives 4 and 1 for its five codes. In the fourth line no slash follows
    // the last code, so it is part of the reading but adds no length.
    std::vector<uint8_t> steps;
    bool start;
  } cases[] = {
      {"two clauses", "ﾂｷﾞﾉ/ﾋ/ 0x1F", true, "\xC2\xB7\xDE\xC9\xCB", {4, 1}, false},
      {"a clause start", "ｿﾉﾀ/ 0x01 start", true, "\xBF\xC9\xC0", {3}, true},
      {"a boundary first", "/ｼﾞｬ/ 0x02", true, "\xBC\xDE\xAC", {0, 3}, false},
      {"the code for no kana", "ﾃﾞｽ/_ 0x01", true, "\xC3\xDE\xBD\xA0", {3}, false},
      {"three clauses", "ｱ/ｲ/ｳ/ 0x01", false, "", {}, false},
      {"an empty clause", "ｱ//ｲ 0x01", false, "", {}, false},
      {"hiragana", "あ/ 0x01", false, "", {}, false},
      {"decimal modes", "ｱ/ 31", false, "", {}, false},
      {"an unknown flag", "ｱ/ 0x01 begin", false, "", {}, false},
  };
  for (const Case& c : cases) {
    mkexc::ExcRule rule;
    std::string error;
    ASSERT_EQ(c.ok, mkexc::ParseExcRule(c.line, &rule, &error)) << c.name << ": " << error;
    // What a refused line leaves in the rule is not defined here, so the expected fields of those
    // rows are not compared.
    if (!c.ok) continue;
    EXPECT_EQ(c.codes, rule.codes) << c.name;
    EXPECT_EQ(c.steps, rule.steps) << c.name;
    EXPECT_EQ(c.start, rule.startsClause) << c.name;
  }
}

// --- The cancel ring --------------------------------------------------------

class ExceptCancel : public ::testing::Test {
 protected:
  void SetUp() override {
    table_ = Build(SmallRules());
    // The image is a member, so its bytes stay alive as long as the list that was loaded from
    // them.
    ASSERT_EQ(1, list_.LoadExceptData(table_.data(), static_cast<DWORD>(table_.size())));
    list_.SetCancelBuffer(buffer_);
  }

  int Set(const std::string& word, DWORD off) {
    tagEXCGET get = Request();
    // Any valid rule number will do. The entries are told apart by the word and its length, and
    // the tests use words that are not readings of rule 1.
    get.nRuleId = 1;
    get.nRuleLen = static_cast<WORD>(word.size());
    get.pYomi = reinterpret_cast<unsigned char*>(const_cast<char*>(word.data()));
    // Nonzero switches the word off, 0 switches it on again.
    get.bCancel = off;
    return list_.SetCancel(&get);
  }
  int IsOff(const std::string& word) {
    tagEXCGET get = Request();
    get.nRuleId = 1;
    get.nRuleLen = static_cast<WORD>(word.size());
    get.pYomi = reinterpret_cast<unsigned char*>(const_cast<char*>(word.data()));
    // The marker shows that the flag is written for both answers; it must agree with the result.
    get.bCancel = 0xEE;
    int result = list_.GetCancel(&get);
    EXPECT_EQ(static_cast<DWORD>(result), get.bCancel);
    return result;
  }

  Bytes table_;
  CQuibDicExcept list_;
  // The list works in this buffer directly, which lets the tests look at entries as they are
  // stored. Zeros make an empty ring.
  BYTE buffer_[kExcCancelBufSize] = {};
};

TEST_F(ExceptCancel, WordsAreSwitchedOffAndOnAndStoredTransformed) {
  const std::string word = "\xB1\xB2\xB3";
  EXPECT_EQ(0, IsOff(word));
  ASSERT_EQ(1, Set(word, 1));
  EXPECT_EQ(1, IsOff(word));
  EXPECT_EQ(0, IsOff("\xB1\xB2")) << "another length";
  // An entry is a size byte followed by the codes, and the size counts itself: 1 + 3 is 4.
  EXPECT_EQ(4, buffer_[0]);
  // Codes are not kept as they are but as their difference from a fixed key.
  EXPECT_EQ(static_cast<BYTE>(kExcCancelKey - 0xB1), buffer_[1]);

  Bytes area(kExcCancelAreaSize, 0xEE);
  list_.StoreCancelArea(area.data());
  EXPECT_EQ((Bytes{0, 0, 0, 4, 4}), Bytes(area.begin(), area.begin() + 5))
      << "oldest offset, then write offset, big-endian, then the ring";

  // Off twice, on once: still off (the second copy counts).
  ASSERT_EQ(1, Set(word, 1));
  ASSERT_EQ(1, Set(word, 0));
  EXPECT_EQ(1, IsOff(word));
  // 0x84 is the old 4 with the top bit set, so a dead entry still tells its size.
  EXPECT_EQ(0x84, buffer_[0]) << "the first copy no longer counts";
  ASSERT_EQ(1, Set(word, 0));
  EXPECT_EQ(0, IsOff(word));

  // A rule number outside the rules is refused; a word of 65 bytes is
  // never switched off.
  tagEXCGET get = Request();
  // The table has four rules, so 9 is out of range for both calls.
  get.nRuleId = 9;
  get.nRuleLen = 3;
  get.pYomi = reinterpret_cast<unsigned char*>(const_cast<char*>(word.data()));
  EXPECT_EQ(0, list_.GetCancel(&get));
  EXPECT_EQ(0, list_.SetCancel(&get));
  const std::string longWord(65, '\xB1');
  // The call still answers 1, so a caller cannot learn from the result that the word was not
  // switched off. The next lines show that 64 codes is the longest that works.
  EXPECT_EQ(1, Set(longWord, 1));
  EXPECT_EQ(0, IsOff(longWord));
  EXPECT_EQ(1, Set(std::string(64, '\xB1'), 1));
  EXPECT_EQ(1, IsOff(std::string(64, '\xB1')));

  // The list travels through a table image.
  list_.StoreCancelArea(area.data());
  BYTE other[kExcCancelBufSize] = {};
  CQuibDicExcept back;
  ASSERT_EQ(1, back.LoadExceptData(table_.data(), static_cast<DWORD>(table_.size())));
  // The buffer has to be given first, because loading the area copies the ring into it.
  back.SetCancelBuffer(other);
  back.LoadCancelArea(area.data());
  EXPECT_EQ(list_.GetList().GetCancelWrite(), back.GetList().GetCancelWrite());
  EXPECT_EQ(0, memcmp(buffer_, other, kExcRingSize));
}

TEST_F(ExceptCancel, TheRingWrapsAndDropsItsOldestEntriesFirst) {
  // Words of 1 to 64 codes, each told apart by its first two bytes. After
  // every append the words still off are exactly the newest ones, and
  // they fill the ring but for the room of at most two entries.
  std::mt19937 random(11);
  std::vector<std::string> words;
  for (int n = 0; n < 600; ++n) {
    // Lengths run from 2 to 64, since the first two bytes are overwritten to identify the word.
    size_t length = 2 + random() % 63;
    std::string word(length, static_cast<char>(0xA6 + random() % 40));
    // The two bytes hold the remainder and the quotient by 50, which is unique for 600 words: word
    // 123 gets 23 and 2, each added to 0xA6.
    word[0] = static_cast<char>(0xA6 + n % 50);
    word[1] = static_cast<char>(0xA6 + n / 50);
    words.push_back(word);
    ASSERT_EQ(1, Set(word, 1));

    size_t kept = 0;
    size_t bytes = 0;
    // Counts back from the newest word to the first one that is on again.
    while (kept < words.size() && IsOff(words[words.size() - 1 - kept])) {
      // One more byte for the size in front of the codes.
      bytes += words[words.size() - 1 - kept].size() + 1;
      ++kept;
    }
    ASSERT_GE(kept, 1u) << "the newest word after " << n + 1;
    // Nothing older may still be off; a leftover entry read after a wrap would show here.
    for (size_t older = kept; older < words.size(); ++older) {
      ASSERT_EQ(0, IsOff(words[words.size() - 1 - older]))
          << "word " << words.size() - 1 - older << " came back after " << n + 1;
    }
    if (kept < words.size()) {
      // The largest entry takes 65 bytes, so once something has been dropped the ring may lack at
      // most 130 bytes of being full.
      ASSERT_GE(bytes + 2 * 65, kExcRingSize) << "entries dropped too early after " << n + 1;
    }
    ASSERT_LE(bytes, kExcRingSize);
  }
}

// Loads random bytes as a saved list and then works on it. The answers are ignored, since nothing
// sensible can be expected of them; what counts is that both positions stay within the ring after
// each step.
TEST_F(ExceptCancel, DamagedListsStayInsideTheRing) {
  Bytes area(kExcCancelAreaSize);
  std::mt19937 random(3);
  for (int run = 0; run < 300; ++run) {
    // The two positions are random as well, so without the step below most runs would be likely to
    // start from an unusable pair.
    for (BYTE& b : area) b = static_cast<BYTE>(random());
    if (run % 3 == 0) {
      // Positions inside the ring over random entries.
      Word2Byte_BE(static_cast<WORD>(random() % 1021), area.data());
      Word2Byte_BE(static_cast<WORD>(random() % 1021), area.data() + 2);
    }
    list_.LoadCancelArea(area.data());
    EXPECT_LE(list_.GetList().GetCancelWrite(), kExcRingSize);
    for (int op = 0; op < 20; ++op) {
      std::string word(1 + random() % 64, static_cast<char>(0xA6 + random() % 50));
      if (random() % 2) {
        Set(word, random() % 2);
      } else {
        IsOff(word);
      }
      EXPECT_LE(list_.GetList().GetCancelWrite(), kExcRingSize);
      EXPECT_LE(list_.GetList().GetCancelOldest(), kExcRingSize);
    }
  }
  // Positions past the ring empty it.
  Word2Byte_BE(5000, area.data());
  // Only the oldest position was set to 5000; the write position is whatever the last run left.
  // One bad position is enough to set both to 0.
  list_.LoadCancelArea(area.data());
  EXPECT_EQ(0, list_.GetList().GetCancelWrite());
  EXPECT_EQ(0, list_.GetList().GetCancelOldest());
}

}  // namespace
