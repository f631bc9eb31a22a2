/*
 * Checks the romaji to kana converter together with the rule table it works on. The fixture hands
 * Init a zeroed table with the fill flag, so tests start from the default rules. Converter and
 * test share that table: edits made through the converter are checked directly in the table's
 * fields. Expected kana are written as half-width katakana and brought to the one-byte codes by
 * RC. ExpectConsistent works out offsets, order and buckets afresh from the rules, while a byte
 * comparison with stRKDefault shows that a refused or undone edit left no trace.
 */
#include "ce/roma_kana.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Half-width katakana in UTF-8 (as the tests are written) to reading code.
std::string RC(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char c = utf8[i];
    if (c < 0x80) {
      out.push_back(char(c));
      ++i;
      continue;
    }
    // A byte of 0x80 or more is taken as the start of a three-byte sequence, so both following
    // bytes must be there. EF BD B1 gives 0xF000 | 0xF40 | 0x31 = 0xFF71, which the next line
    // turns into 0xA1 + 0x10 = 0xB1, the code of ｱ.
    const unsigned cp = ((c & 0x0F) << 12) | ((utf8[i + 1] & 0x3F) << 6) | (utf8[i + 2] & 0x3F);
    out.push_back(char(0xA1 + (cp - 0xFF61)));
    i += 3;
  }
  return out;
}

// The pointer borrows the string's buffer. A temporary such as U(RC("ｸ")) lasts until the end of
// the full expression, so it can be a call argument but must not be stored. Lengths are passed
// separately.
const unsigned char* U(const std::string& s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

// Checks what every edit must keep: sorted texts following each other in
// the pool, and buckets that agree with the rules.
void ExpectConsistent(const tag_RomaKanaInfo& t) {
  // Stops before the loops could index past the rule array. An ASSERT here leaves only this
  // helper; the calling test carries on.
  ASSERT_LE(t.dwNumber, kRKMaxRules);
  DWORD offset = 0;
  std::u16string previous;
  for (DWORD i = 0; i < t.dwNumber; ++i) {
    const tag_RomaKanaRule& r = t.Rule[i];
    ASSERT_EQ(offset, r.wOffset) << "rule " << i;
    // A rule's romaji and kana lie side by side in the pool without a separator, so the two
    // lengths alone tell where one ends and the next begins.
    const std::u16string text(t.wcText + offset, r.byRomaLen + r.byKanaLen);
    if (i > 0) {
      // The comparison is strict and goes by UTF-16 unit, so a text stored twice fails as well as
      // a wrong order.
      EXPECT_LT(previous, text) << "rule " << i << " out of order";
    }
    previous = text;
    offset += r.byRomaLen + r.byKanaLen;
  }
  // A bucket packs the index of its first rule into the high 16 bits and the number of its rules
  // into the low 16. An empty bucket still carries the count of rules before it. A first unit
  // below 0x20 belongs to no bucket but moves all starts: if the only rule began with 0x1D, bucket
  // 0 would have to be (1 << 16) | 0.
  for (DWORD b = 0; b < kRKBuckets; ++b) {
    DWORD start = 0, n = 0;
    for (DWORD i = 0; i < t.dwNumber; ++i) {
      const WCHAR first = t.wcText[t.Rule[i].wOffset];
      if (first < 0x20 + b) ++start;
      if (first == 0x20 + b) ++n;
    }
    EXPECT_EQ((start << 16) | n, t.dwIndex[b]) << "bucket of character " << 0x20 + b;
  }
}

class RomaKanaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    table = std::make_unique<tag_RomaKanaInfo>();
    std::memset(table.get(), 0, sizeof *table);
    table->dwFlags = kRKFlagFillDefault;
    // Init works on the caller's table and changes it in place. A fatal failure here keeps the
    // test body from running on a converter without rules.
    ASSERT_EQ(1, rk.Init(table.get()));
  }

  struct Result {
    std::string kana;
    std::string pending;
    std::vector<short> positions;
  };

  // Room counts output units without the terminator, which is why both buffers are one element
  // longer. Marks holds one digit for each romaji character; an empty string passes a null
  // pointer, which is a different input from all zeros.
  Result Convert(const std::string& romaji, DWORD flags, const std::string& marks = "",
                 DWORD room = 200) {
    // The fillers 0xEE and 99 make an unwritten element visible: a missing terminator would leave
    // 0xEE at kana[n].
    std::vector<unsigned char> kana(room + 1, 0xEE);
    std::vector<short> positions(room + 1, 99);
    std::vector<BYTE> markBytes;
    for (char m : marks) markBytes.push_back(m == '1');
    // Goes in as the room and comes back as the number of units written.
    DWORD n = room;
    const int converted =
        rk.RomaToKana(U(romaji), kana.data(), DWORD(romaji.size()), &n, positions.data(),
                      marks.empty() ? nullptr : markBytes.data(), flags);
    EXPECT_EQ(0, kana[n]) << "output terminated";
    Result r;
    r.kana.assign(reinterpret_cast<const char*>(kana.data()), n);
    // The return value counts the romaji used up, so the rest is what a caller would pass again
    // with the next key. For "kk" it is 1, leaving "k".
    r.pending = romaji.substr(converted);
    // Takes one element more than there are kana units, because the last position is the end of
    // the converted romaji.
    r.positions.assign(positions.begin(), positions.begin() + n + 1);
    return r;
  }

  int Set(const std::string& romaji, const std::string& kanaUtf8, DWORD flags = 0) {
    const std::string kana = RC(kanaUtf8);
    return rk.SetRomaConstruction(U(romaji), DWORD(romaji.size()), U(kana), DWORD(kana.size()),
                                  flags);
  }

  // Declared before the converter, so it is destroyed after it and the converter's table outlives
  // the converter.
  std::unique_ptr<tag_RomaKanaInfo> table;
  CRomaKanaAbbrevA rk;
};

TEST_F(RomaKanaTest, DefaultTableIsFilledOnInit) {
  EXPECT_EQ(245, rk.GetNumber());
  EXPECT_EQ(kRKFlagCaseless, table->dwFlags) << "the default's flags replace the table's";
  // Compares the whole structure, so unused records and the unused end of the pool must match too,
  // not just the 245 rules.
  EXPECT_EQ(0, std::memcmp(table.get(), &stRKDefault, sizeof stRKDefault));
  ExpectConsistent(stRKDefault);
}

struct ConversionCase {
  const char* name;
  const char* romaji;
  const char* marks;  // '1' for a character typed with the mark flag
  DWORD flags;
  const char* kana;     // half-width katakana, UTF-8
  const char* pending;  // romaji left for the next call
};

// Kana and pending together account for the input: "nk" uses up n for ﾝ and leaves k to begin the
// next rule. Without kFlush an unfinished prefix is held back; with it the prefix comes out as
// letters, except that a lone or trailing n becomes ﾝ unless kStrict is given too.
const ConversionCase kConversions[] = {
    {"kya gives ｷｬ", "kya", "", 0, "ｷｬ", ""},
    {"kk makes a small tsu and keeps k pending", "kk", "", 0, "ｯ", "k"},
    {"nk gives ﾝ and keeps k pending", "nk", "", 0, "ﾝ", "k"},
    {"a lone n stays pending", "n", "", 0, "", "n"},
    {"a lone n becomes ﾝ on flush", "n", "", CRomaKana::kFlush, "ﾝ", ""},
    {"a trailing n after kana becomes ﾝ on flush", "kan", "", CRomaKana::kFlush, "ｶﾝ", ""},
    {"a strict flush leaves a trailing n as typed", "kan", "",
     CRomaKana::kFlush | CRomaKana::kStrict, "ｶn", ""},
    {"shi gives ｼ", "shi", "", 0, "ｼ", ""},
    {"si gives ｼ", "si", "", 0, "ｼ", ""},
    {"SHI gives ｼ: the default table ignores case", "SHI", "", 0, "ｼ", ""},
    {"a whole sentence", "kyouhaiitenkidesune", "", 0, "ｷｮｳﾊｲｲﾃﾝｷﾃﾞｽﾈ", ""},
    {"nn gives one ﾝ", "konnnitiha", "", 0, "ｺﾝﾆﾁﾊ", ""},
    {"n' keeps n from the vowel", "kan'i", "", 0, "ｶﾝｲ", ""},
    {"doubled t before ta", "matta", "", 0, "ﾏｯﾀ", ""},
    {"voiced kana take two units", "vuxa", "", 0, "ｳﾞｧ", ""},
    {"punctuation", "[ka.]", "", 0, "｢ｶ｡｣", ""},
    {"a letter without rules passes through", "qa", "", 0, "qｱ", ""},
    {"a pending prefix waits for more input", "ky", "", 0, "", "ky"},
    {"flush puts a pending prefix out as typed", "ky", "", CRomaKana::kFlush, "ky", ""},
    {"strict stops at a letter without rules", "qa", "", CRomaKana::kStrict, "", "qa"},
    {"strict doubles a consonant before a vowel", "kka", "", CRomaKana::kStrict, "ｯｶ", ""},
    {"strict doubles a consonant before a rule", "kkya", "", CRomaKana::kStrict, "ｯｷｬ", ""},
    {"strict keeps a double that leads to no vowel", "kkt", "", CRomaKana::kStrict, "", "kkt"},
    {"a marked a without a rule stays a letter", "a", "1", 0, "a", ""},
    {"unmarked letters convert as usual with marks given", "ka", "00", 0, "ｶ", ""},
};

TEST_F(RomaKanaTest, ConvertsWithTheDefaultRules) {
  // One converter serves all cases without a reset, so a conversion must leave nothing behind that
  // alters the next one.
  for (const ConversionCase& c : kConversions) {
    const Result r = Convert(c.romaji, c.flags, c.marks);
    EXPECT_EQ(RC(c.kana), r.kana) << c.name;
    EXPECT_EQ(c.pending, r.pending) << c.name;
  }
}

TEST_F(RomaKanaTest, PositionsMarkWhereEachKanaUnitStartsInTheRomaji) {
  // ｷ starts at 0, and ｬ gets -1 because it is the second unit of the same rule. The small tsu
  // comes from the k at 3, ｶ from "ka" at 4, and 6 is the end.
  EXPECT_EQ((std::vector<short>{0, -1, 3, 4, 6}), Convert("kyakka", 0).positions);
  EXPECT_EQ((std::vector<short>{0, 1, 2, 3}), Convert("kyn", CRomaKana::kFlush).positions);
  EXPECT_EQ((std::vector<short>{0, 2}), Convert("kak", 0).positions) << "k stays pending";
}

TEST_F(RomaKanaTest, OutputStopsWhereTheRoomEnds) {
  const Result r = Convert("kyaka", 0, "", 1);
  EXPECT_EQ("", r.kana) << "ｷｬ does not fit into one unit";
  EXPECT_EQ("kyaka", r.pending);
  // ｶ takes one of the two units and ｷｬ needs two more, so conversion stops with a unit still
  // free: a rule's kana are written whole or not at all.
  const Result r2 = Convert("kakya", 0, "", 2);
  EXPECT_EQ(RC("ｶ"), r2.kana);
  EXPECT_EQ("kya", r2.pending);
}

TEST_F(RomaKanaTest, UtfSixteenFormConvertsAlike) {
  // A second converter on the table already filled by SetUp. This class takes and gives UTF-16, so
  // its output compares directly with a Unicode literal and does not pass through RC.
  CRomaKana base;
  ASSERT_EQ(1, base.Init(table.get()));
  const std::u16string romaji = u"kyouha";
  WCHAR kana[16];
  DWORD n = 15;
  EXPECT_EQ(6, base.RomaToKana(romaji.data(), kana, DWORD(romaji.size()), &n, nullptr, nullptr, 0));
  EXPECT_EQ(u"ｷｮｳﾊ", std::u16string(kana, n));
}

TEST_F(RomaKanaTest, MarkedRulesApplyOnlyAfterTheOldOptionalRules) {
  EXPECT_EQ("a", Convert("a", 0, "1").kana);
  // The third argument switches on rules for marked vowels. They sit beside the ordinary ones, so
  // only a character whose mark is set gives the small kana; in "ya" the mark belongs to the a
  // alone.
  ASSERT_EQ(1, rk.AddOldRule(0, 0, 0x1 | 0x2));
  EXPECT_EQ(RC("ｧ"), Convert("a", 0, "1").kana);
  EXPECT_EQ(RC("ｱ"), Convert("a", 0, "0").kana) << "an unmarked a is still ｱ";
  EXPECT_EQ(RC("ｬ"), Convert("ya", 0, "01").kana);
  EXPECT_EQ(RC("ﾔ"), Convert("ya", 0, "00").kana);
  ExpectConsistent(*table);
  ASSERT_EQ(1, rk.AddOldRule(0, 0, 0));
  EXPECT_EQ("a", Convert("a", 0, "1").kana) << "clearing the bit removes the rule";
  // Removing the optional rules must also restore the records and pool text they had moved or
  // taken up.
  EXPECT_EQ(0, std::memcmp(table.get(), &stRKDefault, sizeof stRKDefault));
}

TEST_F(RomaKanaTest, OptionalNasalRules) {
  ASSERT_EQ(1, rk.AddOldRule(0x01 | 0x10, 0, 0));
  // Read as sa, mn, ma: the pair mn gives a single ﾝ.
  EXPECT_EQ(RC("ｻﾝﾏ"), Convert("samnma", 0).kana);
  EXPECT_EQ(RC("ﾝ"), Convert("n-", 0).kana);
  ExpectConsistent(*table);
}

struct EditCase {
  const char* name;
  const char* romaji;
  const char* kana;
  DWORD flags;
  int result;
  int error;
  int count;  // rules afterwards
};

// No rule may be the beginning of another, since the shorter one would apply before the longer
// could be completed. Both directions are refused: "k" begins "ka", and "kyaa" begins with "kya".
// A refused edit changes neither the count nor a byte of the table.
TEST_F(RomaKanaTest, AddingRulesReportsConflicts) {
  const EditCase cases[] = {
      {"k begins other rules", "k", "ｸ", 0, 0, CRomaKana::kErrPrefix, 245},
      {"kya exists", "kya", "ｷｬ", 0, 0, CRomaKana::kErrSame, 245},
      {"kyaa begins with a rule", "kyaa", "ｷｬｱ", 0, 0, CRomaKana::kErrPrefix, 245},
      {"romaji over four units", "kkkkk", "ｸ", 0, 0, CRomaKana::kErrLength, 245},
      {"kana over six units", "qq", "ｱｱｱｱｱｱｱ", 0, 0, CRomaKana::kErrLength, 245},
      {"a new rule", "qq", "ｸ", 0, 1, CRomaKana::kErrNone, 246},
      {"replacing kya", "kya", "ｶ", CRomaKana::kReplace, 1, CRomaKana::kErrNone, 245},
  };
  for (const EditCase& c : cases) {
    *table = stRKDefault;
    // The table was just overwritten behind the converter, so it is attached again; each case thus
    // starts from 245 rules whatever the one before did.
    ASSERT_EQ(1, rk.Init(table.get()));
    EXPECT_EQ(c.result, Set(c.romaji, c.kana, c.flags)) << c.name;
    EXPECT_EQ(c.error, rk.GetError()) << c.name;
    EXPECT_EQ(c.count, rk.GetNumber()) << c.name;
    ExpectConsistent(*table);
    if (!c.result) {
      EXPECT_EQ(0, std::memcmp(table.get(), &stRKDefault, sizeof stRKDefault)) << c.name;
    }
  }
}

TEST_F(RomaKanaTest, ReplacingRemovesEveryRuleInTheWay) {
  ASSERT_EQ(1, Set("k", "ｸ", CRomaKana::kReplace));
  EXPECT_EQ(245 - 12 + 1, rk.GetNumber()) << "k{31}, ka ... kyu make way";
  ExpectConsistent(*table);
  // The rule for a doubled k was among the twelve removed, so kk is now simply k twice and no
  // small tsu appears.
  EXPECT_EQ(RC("ｸｸ"), Convert("kk", 0).kana);
  // The conflict the other way round: here the shorter existing rule nn has to go to make room for
  // the longer one.
  ASSERT_EQ(1, Set("nnn", "ﾝﾝ", CRomaKana::kReplace));
  EXPECT_EQ(RC("ﾝﾝ"), Convert("nnn", 0).kana);
  ExpectConsistent(*table);
}

TEST_F(RomaKanaTest, AddThenEraseRestoresTheTable) {
  ASSERT_EQ(1, Set("qq", "ｸ"));
  ASSERT_EQ(1, Set("{", "｢"));  // a bucket behind the letters
  ASSERT_EQ(1, Set("!", "ｰ"));  // in front of every other rule
  ASSERT_EQ(1, Set("zzz", "ｻﾞｻﾞ"));
  EXPECT_EQ(0, Set("lyaa", "ｬ")) << "lya is a rule";
  // The unit 0x1D in front of a character makes the rule apply to that character typed with its
  // mark, as the conversion of a marked q below shows. The prefix counts towards the length, hence
  // 2.
  const std::string marked = "\x1Dq";  // a first unit below every bucket
  ASSERT_EQ(1, rk.SetRomaConstruction(U(marked), 2, U(RC("ｸ")), 1, 0));
  // The 245 defaults and the five accepted rules; the refused "lyaa" adds nothing.
  EXPECT_EQ(250, rk.GetNumber());
  ExpectConsistent(*table);
  EXPECT_EQ(RC("ｸ｢ｰｻﾞｻﾞ"), Convert("qq{!zzz", 0).kana);
  EXPECT_EQ(RC("ｸ"), Convert("q", 0, "1").kana);

  for (const char* romaji : {"qq", "{", "!", "zzz"}) {
    EXPECT_EQ(1, rk.EraseRomaConstruction(U(romaji), DWORD(std::strlen(romaji)))) << romaji;
  }
  ASSERT_EQ(1, rk.EraseRomaConstruction(U(marked), 2));
  EXPECT_EQ(0, rk.EraseRomaConstruction(U(std::string("qq")), 2)) << "already gone";
  EXPECT_EQ(0, rk.EraseRomaConstruction(U(std::string("k")), 1)) << "not a rule of its own";
  EXPECT_EQ(245, rk.GetNumber());
  EXPECT_EQ(0, std::memcmp(table.get(), &stRKDefault, sizeof stRKDefault));
}

TEST_F(RomaKanaTest, CaselessTableStoresRomajiInLowerCase) {
  ASSERT_EQ(1, Set("QA", "ｸｧ"));
  unsigned char kana[8];
  DWORD n = 0;
  // The length is purely an output: it goes in as 0 and still comes back as 2.
  ASSERT_EQ(1, rk.GetRomaConstruction(U(std::string("qa")), 2, kana, &n));
  EXPECT_EQ(RC("ｸｧ"), std::string(reinterpret_cast<char*>(kana), n));
  EXPECT_EQ(RC("ｸｧ"), Convert("Qa", 0).kana);
  EXPECT_EQ(0, rk.GetRomaConstruction(U(std::string("qb")), 2, kana, &n));
}

TEST_F(RomaKanaTest, ExtensionCodesAreKeptAsUnitsAndRestored) {
  const std::string kana = "\xB3\xE0";
  ASSERT_EQ(1, rk.SetRomaConstruction(U(std::string("qv")), 2, U(kana), 2, 0));
  EXPECT_NE(0u, table->dwFlags & kRKFlagFormerKana);
  const tag_RomaKanaRule* rule = nullptr;
  // No default rule begins with q, so the one match is the rule just added.
  for (DWORD i = 0; i < table->dwNumber; ++i) {
    if (table->wcText[table->Rule[i].wOffset] == 'q') rule = &table->Rule[i];
  }
  ASSERT_NE(nullptr, rule);
  // Two units of romaji and one for 0xB3 come first, so offset 3 is the unit that stands for 0xE0.
  // It is stored as 16 and turned back into 0xE0 on output.
  EXPECT_EQ(WCHAR(16), table->wcText[rule->wOffset + 3]);
  EXPECT_EQ(kana, Convert("qv", 0).kana);
  unsigned char out[8];
  DWORD n = 0;
  ASSERT_EQ(1, rk.GetRomaConstruction(U(std::string("qv")), 2, out, &n));
  EXPECT_EQ(kana, std::string(reinterpret_cast<char*>(out), n));
}

TEST_F(RomaKanaTest, TableFullAndPoolFullAreRefused) {
  // Pool: long rules until the text no longer fits.
  int added = 0;
  // The last three letters count in base 26, so i = 27 gives "qabb". Equal length and distinct
  // text rule out prefix conflicts, and at 4 + 6 units a rule the pool has to run out before the
  // records do.
  for (int i = 0; i < 600 && rk.GetError() == CRomaKana::kErrNone; ++i) {
    const std::string romaji = {'q', char('a' + i / 676 % 26), char('a' + i / 26 % 26),
                                char('a' + i % 26)};
    if (Set(romaji, "ｱｱｱｱｱｱ")) ++added;
  }
  EXPECT_EQ(CRomaKana::kErrPoolFull, rk.GetError());
  EXPECT_GT(added, 100);
  ExpectConsistent(*table);

  // Count: short rules on an empty table.
  ASSERT_EQ(1, rk.EraseAll());
  // Three units a rule keep the pool from filling first. In this numbering "zz" would be 675, so
  // as long as the limit is not above that it is a new text and can be refused for the count
  // alone.
  for (int i = 0; i < int(kRKMaxRules); ++i) {
    const std::string romaji = {char('a' + i / 26), char('a' + i % 26)};
    ASSERT_EQ(1, Set(romaji, "ｱ")) << i;
  }
  EXPECT_EQ(0, Set("zz", "ｱ"));
  EXPECT_EQ(CRomaKana::kErrFull, rk.GetError());
  ExpectConsistent(*table);
}

TEST_F(RomaKanaTest, InitChecksTheTable) {
  CRomaKanaA other;
  EXPECT_EQ(0, other.Init(nullptr));
  auto t = std::make_unique<tag_RomaKanaInfo>(stRKDefault);
  t->dwNumber = 551;
  EXPECT_EQ(0, other.Init(t.get()));
  EXPECT_EQ(0, other.GetNumber());
  *t = stRKDefault;
  // The table is restored from the default before each of these changes, so every refusal has a
  // single cause.
  t->Rule[3].byRomaLen = 0;
  EXPECT_EQ(0, other.Init(t.get())) << "a record of no romaji";
  *t = stRKDefault;
  t->Rule[244].wOffset = 3299;
  EXPECT_EQ(0, other.Init(t.get())) << "a text outside the pool";
  *t = stRKDefault;
  // Bucket 0x41 belongs to character 0x20 + 0x41 = 0x61, the letter a. Start 240 and count 10
  // would reach rule 250 of 245.
  t->dwIndex[0x41] = (240u << 16) | 10;
  EXPECT_EQ(0, other.Init(t.get())) << "a bucket past the rules";
  // After the failed Init calls the converter holds no table, so an edit is refused with an error
  // of its own.
  EXPECT_EQ(0, other.SetRomaConstruction(U(std::string("qq")), 2, U(RC("ｸ")), 1, 0));
  EXPECT_EQ(CRomaKana::kErrNoTable, other.GetError());

  // An empty table without the fill flag is cleared and converts nothing.
  std::memset(t.get(), 0x5A, sizeof *t);
  t->dwNumber = 0;
  t->dwFlags = kRKFlagCaseless;
  ASSERT_EQ(1, other.Init(t.get()));
  EXPECT_EQ(0, other.GetNumber());
  // The buckets held 0x5A5A5A5A before Init, so zeros here show that it cleared them itself.
  for (DWORD b = 0; b < kRKBuckets; ++b) EXPECT_EQ(0u, t->dwIndex[b]);
  unsigned char kana[8];
  DWORD n = 7;
  EXPECT_EQ(2, other.RomaToKana(U(std::string("ka")), kana, 2, &n, nullptr, nullptr, 0));
  EXPECT_EQ("ka", std::string(reinterpret_cast<char*>(kana), n));
}

TEST_F(RomaKanaTest, AddStructFormatReplacesTheTableOnlyWhenItIsSound) {
  auto source = std::make_unique<tag_RomaKanaInfo>(stRKDefault);
  ASSERT_EQ(1, rk.EraseAll());
  ASSERT_EQ(
      1, rk.AddStructFormat(245, kRKFlagCaseless, source->dwIndex, source->Rule, source->wcText));
  EXPECT_EQ(0, std::memcmp(table.get(), &stRKDefault, sizeof stRKDefault));

  ASSERT_EQ(1, rk.EraseAll());
  // A copy of the emptied table, against which the refusals below are checked as a group.
  const tag_RomaKanaInfo before = *table;
  EXPECT_EQ(0, rk.AddStructFormat(0, 2, source->dwIndex, source->Rule, source->wcText));
  EXPECT_EQ(0, rk.AddStructFormat(551, 2, source->dwIndex, source->Rule, source->wcText));
  EXPECT_EQ(0, rk.AddStructFormat(245, 2, nullptr, source->Rule, source->wcText));
  source->Rule[10].wOffset += 1;
  EXPECT_EQ(0, rk.AddStructFormat(245, 2, source->dwIndex, source->Rule, source->wcText))
      << "texts that do not follow each other";
  // Each fault is undone before the next is planted, so a refusal cannot come from an earlier one.
  source->Rule[10] = stRKDefault.Rule[10];
  source->Rule[20].byKanaLen = 7;
  EXPECT_EQ(0, rk.AddStructFormat(245, 2, source->dwIndex, source->Rule, source->wcText));
  source->Rule[20] = stRKDefault.Rule[20];
  EXPECT_EQ(0, rk.AddStructFormat(100, 2, source->dwIndex, source->Rule, source->wcText))
      << "buckets that reach past 100 rules";
  EXPECT_EQ(0, std::memcmp(table.get(), &before, sizeof before));
}

TEST_F(RomaKanaTest, PunctuationOfTheOlderFormat) {
  ASSERT_EQ(1, rk.AddOldKutouten(0));
  EXPECT_EQ(",.[]/", Convert(",.[]/", 0).kana);
  // All five punctuation rules are gone, and their characters pass through as typed.
  EXPECT_EQ(240, rk.GetNumber());
  ASSERT_EQ(1, rk.AddOldKutouten(0x4));
  EXPECT_EQ(RC("｡") + ",", Convert(".,", 0).kana);
  // Four bits bring back five rules, so the bits do not match the characters one to one.
  ASSERT_EQ(1, rk.AddOldKutouten(0xF));
  EXPECT_EQ(0, std::memcmp(table.get(), &stRKDefault, sizeof stRKDefault));
}

TEST_F(RomaKanaTest, ImportsTheOlderRuleFormat) {
  auto roma = [](int a, int b, int c) {
    // Five bits a letter, a being 1 and 0 meaning no letter: 'k', 'y' gives 11 << 10 | 25 << 5 =
    // 0x2F20. Bit 15 stays free for the doubled-consonant flag.
    return WORD((a - 0x60) << 10 | (b ? b - 0x60 : 0) << 5 | (c ? c - 0x60 : 0));
  };
  // Kana needs exactly one code for each vowel in the order a, i, u, e, o. Small holds three bits
  // for each vowel in the same order, so 6 << 6 belongs to u; both words are stored low byte
  // first.
  auto record = [](WORD r, std::vector<BYTE> kana, WORD small) {
    RMKN_TBL t{};
    t.Roma[0] = BYTE(r);
    t.Roma[1] = BYTE(r >> 8);
    for (int i = 0; i < 5; ++i) t.Kana[i] = kana[i];
    t.Small[0] = BYTE(small);
    t.Small[1] = BYTE(small >> 8);
    return t;
  };
  // The import gets a pointer and no count, so the last record, whose romaji is 0, has to end the
  // list.
  const std::vector<RMKN_TBL> old = {
      record(0x1234, {1, 1, 1, 1, 1}, 0),  // record 0 is not read
      // k: ｶ ｷ ｸ ｹ ｺ (0xB6 - 0xA5 = 17 ...), with the doubled rule
      record(WORD(roma('k', 0, 0) | 0x8000), {17, 18, 19, 20, 21}, 0),
      // ky: ｷ followed by small ｬ, ｭ, ｮ
      record(roma('k', 'y', 0), {18 | 0x40, 0, 18 | 0x40, 0, 18 | 0x40},
             WORD(5 | 6 << 6 | 7 << 12)),
      record(roma('g', 0, 0), {0x80 | 6, 0, 0, 0, 0}, 0),    // ｶﾞ
      record(roma('p', 0, 0), {0x80 | '6', 0, 0, 0, 0}, 0),  // ﾊﾟ
      record(roma('w', 0, 0), {0, 0, 0, 0, 0x80 | '5'}, 0),  // wo ｦ
      record(roma('q', 0, 0), {12, 0, 0, 0, 0}, 0x8000),     // small tsu in front: ｯｱ
      record(roma('v', 0, 0), {0x80 | '0', 0, 0, 0, 0}, 0),  // extension code 0xE0
      record(0, {0, 0, 0, 0, 0}, 0),
  };
  ASSERT_EQ(1, rk.EraseAll());
  ASSERT_EQ(1, rk.AddOldStruct(old.data()));
  // Nine rules come from the import itself, which is why "a-" and "nn" convert below without a
  // record. Then k gives five vowels and its doubled rule, ky three, and the other five records
  // one each: 23.
  EXPECT_EQ(9 + 6 + 3 + 1 + 1 + 1 + 1 + 1, rk.GetNumber());
  ExpectConsistent(*table);
  struct Case {
    const char* romaji;
    std::string kana;
  };
  const Case cases[] = {
      {"ka", RC("ｶ")},   {"kko", RC("ｯｺ")}, {"kya", RC("ｷｬ")}, {"kyo", RC("ｷｮ")},
      {"kyu", RC("ｷｭ")}, {"ga", RC("ｶﾞ")},  {"pa", RC("ﾊﾟ")},  {"wo", RC("ｦ")},
      {"qa", RC("ｯｱ")},  {"va", "\xE0"},    {"a-", RC("ｱｰ")},  {"nn", RC("ﾝ")},
  };
  for (const Case& c : cases) EXPECT_EQ(c.kana, Convert(c.romaji, 0).kana) << c.romaji;
  EXPECT_EQ(RC("kyｲ"), Convert("kyi", 0).kana) << "a 0 code makes no rule";
}

TEST_F(RomaKanaTest, TrailingNIsOnlyReplacedWhenItWasLeftPending) {
  ASSERT_EQ(1, Set("qin", "ｷﾝｸﾞ"));
  // The typed n was used up by the rule. A flush that looked only at the last key would wrongly
  // put ﾝ over the end of ｸﾞ.
  EXPECT_EQ(RC("ｷﾝｸﾞ"), Convert("qin", CRomaKana::kFlush).kana);
}

TEST_F(RomaKanaTest, PossibleKanaOfAPendingPrefix) {
  using List = CRomaKanaAbbrevA::KanaList;
  const List* ky = rk.RomaToPossibleKanaList(U(std::string("ky")), nullptr, 2);
  ASSERT_NE(nullptr, ky);
  // The typed letters are listed too, and come first because the order goes by byte value and
  // ASCII lies below the kana codes.
  EXPECT_EQ((List{"ky", RC("ｷｨ"), RC("ｷｪ"), RC("ｷｬ"), RC("ｷｭ"), RC("ｷｮ")}), *ky);

  // After k alone, a doubled k (kka) is possible: every reading also comes
  // with a small tsu in front.
  const List* k = rk.RomaToPossibleKanaList(U(std::string("k")), nullptr, 1);
  ASSERT_NE(nullptr, k);
  EXPECT_EQ(24u, k->size());
  EXPECT_TRUE(std::is_sorted(k->begin(), k->end()));
  EXPECT_EQ(1, std::count(k->begin(), k->end(), RC("ｶ")));
  EXPECT_EQ(1, std::count(k->begin(), k->end(), RC("ｯｶ")));
  EXPECT_EQ(1, std::count(k->begin(), k->end(), "k"));

  // After n, nn is a rule of its own: the nasal and doubled rules are no
  // possibilities, and ﾝ (from n' and nn) is listed once.
  const List* n = rk.RomaToPossibleKanaList(U(std::string("n")), nullptr, 1);
  ASSERT_NE(nullptr, n);
  EXPECT_EQ((List{"n", RC("ﾅ"), RC("ﾆ"), RC("ﾆｨ"), RC("ﾆｪ"), RC("ﾆｬ"), RC("ﾆｭ"), RC("ﾆｮ"), RC("ﾇ"),
                  RC("ﾈ"), RC("ﾉ"), RC("ﾝ")}),
            *n);

  // Romaji that converts answers its one reading.
  const List* ka = rk.RomaToPossibleKanaList(U(std::string("kak")), nullptr, 3);
  ASSERT_NE(nullptr, ka);
  // The k still pending after ｶ adds no readings of its own.
  EXPECT_EQ((List{RC("ｶ")}), *ka);
  const unsigned char shifted[] = {0x02};
  const List* a = rk.RomaToPossibleKanaList(U(std::string("a")), shifted, 1);
  ASSERT_NE(nullptr, a);
  EXPECT_EQ((List{"a"}), *a) << "a shifted a stays a letter";
}

TEST_F(RomaKanaTest, PossibleKanaListKeepsOneCopyOfEachString) {
  using List = CRomaKanaAbbrevA::KanaList;
  rk.EnablePossibleKanaList();
  const std::string b = RC("ｶ");
  // With 1 as second argument the string is also stored with a small tsu in front, which is why
  // inserting ｯｶ below reports 0, already there.
  EXPECT_EQ(1, rk.insertPossibleKanaList(U(b), 1));
  EXPECT_EQ(0, rk.insertPossibleKanaList(U(b)));
  EXPECT_EQ(0, rk.insertPossibleKanaList(U(RC("ｯｶ"))));
  EXPECT_EQ(1, rk.insertPossibleKanaList(U(std::string("a"))));
  const List* list = rk.RomaToPossibleKanaList(U(std::string("q")), nullptr, 0);
  ASSERT_NE(nullptr, list);
  EXPECT_TRUE(list->empty()) << "a new list for every call";
}

}  // namespace
