/*
 * Exercises CDecisionBunsetu, a view that interprets the bytes of a single clause record: reading,
 * notation, stem, ending, kind and part of speech. The helper View builds the bytes, keeps them
 * alive and attaches the view to them. The tests go from consistency checks and bounded reads over
 * lengths, particles, verb forms and dependency values to comparisons with typed input. A
 * comparison gives its answer in two parts, a return value and a status fetched afterwards with
 * GetLastCmpStatus, and some of them also depend on two process-wide switches.
 */
#include "ce/decision_bunsetu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/htbl.h"
#include "history_block.h"
#include "reading_text.h"

namespace {

using quibtest::Clause;
using quibtest::R;
using quibtest::Record;
using quibtest::U;

constexpr int kNoLimit = CDecisionBunsetu::kNoLimit;
constexpr int kNoun = 1;
constexpr int kGodan = 24;    // a five-row verb
constexpr int kIchidan = 33;  // a one-row verb
constexpr int kNone = 0;      // no part-of-speech bits

// A view on its own copy of a clause record, exactly as long as the record.
class View {
 public:
  // The view receives a pointer into bytes_, so the bytes are filled in before the constructor
  // body runs and stay a member for as long as the view is used.
  explicit View(const Clause& c, int index = 0, int source = 0) : bytes_(Record(c)) {
    view.setBunsetuData(index, source, bytes_.data(), static_cast<int>(bytes_.size()));
  }
  // Hands over -1 in place of the size, so records built byte by byte go in without an explicit
  // length.
  explicit View(std::vector<unsigned char> bytes) : bytes_(std::move(bytes)) {
    view.setBunsetuData(0, 0, bytes_.data(), -1);
  }
  // Fetches the whole 20-byte table for each call; the index has to be from 0 to 19.
  unsigned char Hinsi(int byte) {
    unsigned char t[20];
    view.GetHinsi(t);
    return t[byte];
  }
  CDecisionBunsetu view;

 private:
  std::vector<unsigned char> bytes_;
};

// The switches are process-wide; each test leaves them as it found them.
class Switches {
 public:
  Switches(int caseFold, int dakutenYure) {
    CDecisionBunsetu::m_bCaseFold = caseFold;
    CDecisionBunsetu::m_bDakutenYure = dakutenYure;
  }
  // Writes the fixed values 1 and 0, not saved ones. Tests without a Switches object rely on these
  // values, and an inner object would end the settings of an outer one.
  ~Switches() {
    CDecisionBunsetu::m_bCaseFold = 1;
    CDecisionBunsetu::m_bDakutenYure = 0;
  }
};

TEST(DecisionBunsetuTest, ConsistentRecords) {
  auto offByOne = Record({u"ﾎﾝ", u"本"});
  // The last byte of a record repeats its length, so raising it by one breaks the record while all
  // other bytes stay correct.
  ++offByOne.back();
  auto withKind = [](int kind) { return Record({u"ﾎﾝ", u"本", -1, 0, -1, kind}); };
  // Some refusals rest on a comparison of two parts. In ｶｸ with 書くよ, one reading byte but two
  // notation units follow the stem. In ﾎﾝﾆ with 本, the stem claims two notation units where there
  // is one. A clause without a reading passes with kinds 4 and 5 and fails with kind 1.
  const struct {
    const char* name;
    std::vector<unsigned char> record;
    int valid;
  } cases[] = {
      {"a noun", Record({u"ﾎﾝ", u"本"}), 1},
      {"a verb with its ending", Record({u"ｶｸ", u"書く", 1, 1, 1, 1, kGodan}), 1},
      {"no reading, kind 4", Record({u"", u"。", 0, 0, 1, 4}), 1},
      {"no reading, kind 5", Record({u"", u"A", 0, 0, 1, 5}), 1},
      {"no reading, kind 1", Record({u"", u"A", 0, 0, 1, 1}), 0},
      {"kind 4 with a shorter stem notation", Record({u"ｱｲ", u"あい", -1, 0, 1, 4}), 0},
      {"trailing length off by one", offByOne, 0},
      {"kind 0", withKind(0), 0},
      {"kind 6", withKind(6), 0},
      {"61 reading bytes", Record({std::u16string(61, u'ｱ'), u"あ", 1, 0, 0}), 0},
      {"more notation than reading behind the stem", Record({u"ｶｸ", u"書くよ", 1, 0, 1}), 0},
      {"an ending longer than the attached part", Record({u"ｶｸ", u"書く", 1, 2, 1}), 0},
      {"no notation", Record({u"ﾎﾝ", u""}), 0},
      {"stem notation beyond the notation", Record({u"ﾎﾝﾆ", u"本", 2, 0, 2}), 0},
      {"101 notation units", Record({u"ｱ", std::u16string(101, u'あ')}), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(View(c.record).view.IsValidData(), c.valid) << c.name;
}

TEST(DecisionBunsetuTest, AViewNeverReadsBeyondItsRecord) {
  // A header that promises 60 reading bytes and 50 notation units on a
  // record of 20 bytes, in a buffer of exactly that size.
  std::unique_ptr<unsigned char[]> record(new unsigned char[20]);
  // The header takes 7 bytes, which leaves 13 of the 20 for the promised 60 reading bytes.
  const unsigned char header[] = {60, 50, 30, 40, 45, 1, 0};
  std::memcpy(record.get(), header, sizeof header);
  std::memset(record.get() + 7, 0xB1, 13);
  CDecisionBunsetu view(3, 0, record.get(), 20);
  EXPECT_EQ(view.IsValidData(), 0);
  // The reading is clipped to the 20 - 7 = 13 bytes that are there, and nothing remains for the
  // notation.
  EXPECT_EQ(view.GetKanaLen(0, kNoLimit), 13);
  EXPECT_EQ(view.GetMentionLen(0, kNoLimit), 0);
  unsigned char reading[256];
  view.GetKanaString(reading);
  EXPECT_EQ(view.GetMentionString()[0], 0);
  // The calls without an expectation are made for their memory accesses alone. Since the heap
  // buffer ends exactly with the record, a memory checker can report any read beyond it.
  unsigned char t[20];
  view.GetHinsi(t);
  view.GetKakariByJidura(1, 5);
  HTBL2 entry;
  view.GetWordInfo(&entry, 1, 5);
  const std::string longer(40, '\xB1');
  // All 13 available bytes match and the input goes on, which kCmpWhole accepts; the status is -1
  // because the input does not end within the clause.
  EXPECT_EQ(view.CmpWithYomi(U(longer), 40, CDecisionBunsetu::kCmpWhole), 1);
  EXPECT_EQ(view.GetLastCmpStatus(), -1);
  EXPECT_EQ(view.CmpWithHyoki(u"あ", 1, 0), 0);
  // A record shorter than its header reads as empty.
  CDecisionBunsetu stub(0, 0, record.get(), 5);
  EXPECT_EQ(stub.GetKanaLen(0, kNoLimit), 0);
  EXPECT_EQ(stub.IsValidData(), 0);
}

TEST(DecisionBunsetuTest, ALimitCutsTrailingPunctuationNotTheAttachedWords) {
  const Clause verb{u"ｶｸﾖ｡", u"書くよ。", 1, 1, 1, 1, kGodan};
  const Clause noun{u"ﾎﾝﾆﾜ", u"本には", 2, 0, 1, 1, kNoun};
  const Clause stop{u"ﾎﾝﾆ｡", u"本に。", 2, 0, 1, 1, kNoun};
  // Behind the verb's stem ｶ stand ｸﾖ｡, three bytes. A limit of 0 or 1 removes the full stop and
  // keeps ｸﾖ, since the ending and the words attached to it stay together. A noun can stand
  // without its particles, so limit 0 drops them, but a limit of 1 inside ﾆﾜ keeps both.
  const struct {
    const char* name;
    Clause clause;
    int limit;  // from the end of the stem
    int attached;
  } cases[] = {
      {"verb, limit inside its attached words", verb, 1, 2},
      {"verb, limit 0", verb, 0, 2},
      {"verb, no cut", verb, 5, 3},
      {"noun and particles, limit 0", noun, 0, 0},
      {"noun and particles, limit inside them", noun, 1, 2},
      {"noun and particles, limit beyond", noun, 5, 2},
      {"noun and a full stop, limit before it", stop, 1, 1},
      {"noun and a full stop, limit after it", stop, 2, 2},
  };
  for (const auto& c : cases) {
    View v(c.clause);
    EXPECT_EQ(v.view.GetLastFuzoLen(c.limit), c.attached) << c.name;
    // GetLastFuzoLen counts its limit from the end of the stem, GetKanaLen from the start of the
    // clause, so the stem length is added. For the verb and limit 0 this gives GetKanaLen(1, 1) =
    // 1 + 2 = 3.
    EXPECT_EQ(v.view.GetKanaLen(1, c.limit + v.view.GetGokanLen()),
              v.view.GetGokanLen() + c.attached)
        << c.name;
  }
  View v(verb);
  EXPECT_EQ(v.view.GetMentionLen(1, 3), 3) << "書くよ: one unit less than the whole";
  EXPECT_EQ(v.view.GetMentionLen(0, kNoLimit), 4);
  View n(noun);
  // Limit 2 is the length of the stem ﾎﾝ and leaves 0 for the particles, so their notation goes as
  // well.
  EXPECT_EQ(n.view.GetMentionLen(1, 2), 1) << "the stem alone";
  EXPECT_EQ(n.view.GetKatuGobiLen(1, 2), 0);
}

TEST(DecisionBunsetuTest, AOneKanaParticleCarriesTheMarkOnlyWhenWrittenInKana) {
  // の, ノ and 乃 share the reading ﾉ, so the notation has to decide. ｶﾞ counts as one kana despite
  // its two bytes, a full stop behind the particle does not matter, and a clause of kind 3 is a
  // particle even when written 迄. The mark is the top bit of byte 4.
  const struct {
    const char* name;
    Clause clause;
    int mark;
    int josi;
  } cases[] = {
      {"の", {u"ﾉ", u"の", -1, 0, -1, 1, kNone}, 1, 1},
      {"ノ", {u"ﾉ", u"ノ", -1, 0, -1, 1, kNone}, 1, 1},
      {"乃", {u"ﾉ", u"乃", -1, 0, -1, 1, kNone}, 0, 0},
      {"が", {u"ｶﾞ", u"が", -1, 0, -1, 1, kNone}, 1, 1},
      {"は", {u"ﾊ", u"は", -1, 0, -1, 1, kNone}, 1, 1},
      {"の and a full stop", {u"ﾉ｡", u"の。", -1, 0, -1, 1, kNone}, 1, 1},
      {"a particle clause", {u"ﾏﾃﾞ", u"迄", -1, 0, -1, 3, kNone}, 1, 1},
      {"と as a noun", {u"ﾄ", u"と", -1, 0, -1, 1, kNoun}, 1, 1},
      {"手", {u"ﾃ", u"手", -1, 0, -1, 1, kNoun}, 0, 0},
      {"a two-kana word", {u"ﾉﾉ", u"のの", -1, 0, -1, 1, kNone}, 0, 0},
  };
  for (const auto& c : cases) {
    View v(c.clause);
    unsigned char t[20];
    v.view.GetHinsi(t);
    EXPECT_EQ(t[4] >> 7, c.mark) << c.name;
    EXPECT_EQ(v.view.IsJosi(t), c.josi) << c.name;
  }
}

// The form lands in byte 19 of the table and follows from the reading of the ending. The notation
// is the same 書 in all cases, even for ﾐ, and has no influence. Several bits can be set at once:
// ｶｯ gives the 0x40 of ｶｷ plus 0x02, and the one-row verb without an ending gives 0x80 and 0x40
// together.
TEST(DecisionBunsetuTest, ConjugationFormFromTheEnding) {
  const struct {
    std::u16string reading;
    int ending;
    int hinsi;
    int form;
  } cases[] = {
      {u"ｶｶ", 1, kGodan, 0x80},   {u"ｶｷ", 1, kGodan, 0x40},   {u"ｶｸ", 1, kGodan, 0x30},
      {u"ｶｹ", 1, kGodan, 0x0C},   {u"ｶｯ", 1, kGodan, 0x42},   {u"ｶｲ", 1, kGodan, 0x40},
      {u"ﾐ", 0, kIchidan, 0xC0},  {u"ﾐﾙ", 1, kIchidan, 0x30}, {u"ﾐﾚ", 1, kIchidan, 0x08},
      {u"ﾐﾛ", 1, kIchidan, 0x04},
  };
  for (const auto& c : cases) {
    // The stem is what the ending leaves over: 2 - 1 = 1 for ｶｶ and 1 - 0 = 1 for ﾐ.
    View v(
        {c.reading, u"書", static_cast<int>(c.reading.size()) - c.ending, c.ending, 1, 1, c.hinsi});
    EXPECT_EQ(v.Hinsi(19), c.form) << R(c.reading);
  }
}

TEST(DecisionBunsetuTest, DependencyRouteAndWordInformation) {
  // The dependency value changes with the particle at the end, for example 8 for ﾎﾝﾉ and 2 for
  // ﾎﾝｦ, while the route stays with the stem: 0x80 for the nouns, 0x20 for the verbs.
  const struct {
    const char* name;
    Clause clause;
    int kakari;
    int route;
  } cases[] = {
      {"a noun alone", {u"ﾎﾝ", u"本"}, 4, 0x80},
      {"a noun and の", {u"ﾎﾝﾉ", u"本の", 2, 0, 1}, 8, 0x80},
      {"a noun and を", {u"ﾎﾝｦ", u"本を", 2, 0, 1}, 2, 0x80},
      {"a noun and は", {u"ﾎﾝﾊ", u"本は", 2, 0, 1}, 7, 0x80},
      {"a verb, terminal", {u"ｶｸ", u"書く", 1, 1, 1, 1, kGodan}, 8, 0x20},
      {"a verb and て", {u"ｶｲﾃ", u"書いて", 1, 1, 1, 1, kGodan}, 2, 0x20},
  };
  for (const auto& c : cases) {
    View v(c.clause);
    EXPECT_EQ(v.view.GetKakariByJidura(0, kNoLimit), c.kakari) << c.name;
    EXPECT_EQ(v.view.GetRoute(), c.route) << c.name;
  }

  View verb({u"ｶｸ", u"書く", 1, 1, 1, 1, kGodan}, 5, CDecisionBunsetu::kSourceHistory);
  HTBL2 entry;
  entry.Settogo = 9;
  // The return value is the route, the same one that is stored in the entry.
  EXPECT_EQ(verb.view.GetWordInfo(&entry, 0, kNoLimit), 0x20);
  EXPECT_EQ(entry.WordHyoLen, 2);
  EXPECT_EQ(entry.FuzoYomiLen, 1);
  // The clause index 5 sits in the low bits. The upper bits depend on the source: the same index
  // from the learning source gives 0xC0402005 below.
  EXPECT_EQ(entry.TangoNo, 0x80402005u);
  EXPECT_EQ(entry.HinsiInfo[15], 0x80);
  EXPECT_EQ(entry.HinsiInfo[19], 0x30);
  EXPECT_EQ(entry.EnchoLen, 1);
  EXPECT_EQ(entry.Kakari, 8);
  EXPECT_EQ(entry.Route, 0x20);
  EXPECT_EQ(entry.TangoAttr, 0);
  EXPECT_EQ(entry.Settogo, 0) << "the entry is cleared first";

  View learned({u"ﾎﾝ", u"本"}, 5, CDecisionBunsetu::kSourceLearning);
  EXPECT_EQ(learned.view.GetHyokiNo(), 0xC0402005u);
  // 2047 is 0x7FF, so eleven low bits are filled and the index still does not touch the 0x2000
  // above them.
  View far({u"ﾎﾝ", u"本"}, 2047, CDecisionBunsetu::kSourceHistory);
  EXPECT_EQ(far.view.GetHyokiNo(), 0x80402000u | 2047);
}

TEST(DecisionBunsetuTest, ReadingComparisons) {
  const Clause school{u"ｶﾞｯｺｳ", u"学校"};
  constexpr int kWhole = CDecisionBunsetu::kCmpWhole;
  constexpr int kExtend = CDecisionBunsetu::kCmpExtend;
  constexpr int kNoPrefix = CDecisionBunsetu::kCmpNoPrefix;
  // Status 1 means that the input ends inside the reading, 0 that both end together. The -1
  // accompanies a refusal but also an accepted input that is longer than the clause, so the return
  // value has to be looked at as well. ｶﾞｯｺｳﾞ is refused even with kCmpWhole, because the clause
  // would end between ｳ and its mark.
  const struct {
    const char* name;
    std::u16string input;
    int flags;
    int yure;
    int result;
    int status;
  } cases[] = {
      {"a prefix", u"ｶﾞｯ", 0, 0, 1, 1},
      {"the whole", u"ｶﾞｯｺｳ", 0, 0, 1, 0},
      {"ending before a voiced mark", u"ｶ", 0, 0, 0, -1},
      {"ending before a voiced mark, allowed", u"ｶ", 0, 1, 1, 1},
      {"a longer input", u"ｶﾞｯｺｳﾆ", 0, 0, 0, -1},
      {"a longer input, whole reading", u"ｶﾞｯｺｳﾆ", kWhole, 0, 1, -1},
      {"a longer input, extending", u"ｶﾞｯｺｳﾆ", kExtend, 0, 1, -1},
      {"a longer input going on with a mark", u"ｶﾞｯｺｳﾞ", kWhole, 0, 0, -1},
      {"a prefix refused", u"ｶﾞｯ", kNoPrefix, 0, 0, -1},
      {"a different reading", u"ｶﾞｯｷ", 0, 0, 0, -1},
  };
  for (const auto& c : cases) {
    Switches s(1, c.yure);
    View v(school);
    const std::string input = R(c.input);
    EXPECT_EQ(v.view.CmpWithYomi(U(input), static_cast<int>(input.size()), c.flags), c.result)
        << c.name;
    EXPECT_EQ(v.view.GetLastCmpStatus(), c.status) << c.name;
  }

  // Readings that pending romaji may still become must continue the clause.
  const struct {
    const char* name;
    std::u16string next;
    int result;
    int status;
  } continued[] = {
      {"continues", u"ｺ", 1, 1},
      {"ends the clause", u"ｺｳ", 1, 0},
      {"does not continue", u"ｷ", 0, -1},
      {"runs past the clause", u"ｺｳﾆ", 0, -1},
  };
  for (const auto& c : continued) {
    View v(school);
    std::string next = R(c.next);
    // The list holds plain pointers into next, so the string must neither change nor go away
    // before the comparison is done.
    std::vector<unsigned char*> list = {reinterpret_cast<unsigned char*>(&next[0])};
    const std::string input = R(u"ｶﾞｯ");
    EXPECT_EQ(v.view.CmpWithYomi(U(input), 3, &list, 0), c.result) << c.name;
    EXPECT_EQ(v.view.GetLastCmpStatus(), c.status) << c.name;
  }
  View v(school);
  std::string next = R(u"ｺ");
  std::vector<unsigned char*> list = {reinterpret_cast<unsigned char*>(&next[0])};
  const std::string whole = R(u"ｶﾞｯｺｳ");
  // The input already covers the whole reading, so ｺ would belong to a following clause. That is
  // accepted, unlike ｺｳﾆ above, which starts inside the clause and runs out of it.
  EXPECT_EQ(v.view.CmpWithYomi(U(whole), 5, &list, 0), 1);
  EXPECT_EQ(v.view.GetLastCmpStatus(), -1) << "an exact match with romaji pending goes on";
}

TEST(DecisionBunsetuTest, RomajiAndNotationComparisons) {
  View v({u"ｴｰﾋﾞｰｼｰ", u"ａｂｃ", -1, 0, -1});
  // The half-width input matches the full-width notation whatever the switch says; folding decides
  // just about upper and lower case. That is why "ab" matches without it and "A" does not.
  const struct {
    const char* name;
    const char* romaji;
    int caseFold;
    int result;
    int status;
  } cases[] = {
      {"a full-width small letter, folding", "A", 1, 1, 1},
      {"a full-width small letter, not folding", "A", 0, 0, -1},
      {"the same case without folding", "ab", 0, 1, 1},
      {"all of it", "ABC", 1, 1, 0},
      {"longer than the notation", "ABCD", 1, 0, -1},
      {"a kana byte", "\xB1", 1, 0, -1},
  };
  for (const auto& c : cases) {
    Switches s(c.caseFold, 0);
    const int length = static_cast<int>(std::strlen(c.romaji));
    EXPECT_EQ(v.view.CmpWithRomaji(U(c.romaji), length, 0), c.result) << c.name;
    EXPECT_EQ(v.view.GetLastCmpStatus(), c.status) << c.name;
  }
  EXPECT_EQ(v.view.CmpWithHyoki(u"ａｂ", 2, 0), 1);
  EXPECT_EQ(v.view.GetLastCmpStatus(), 1);
  EXPECT_EQ(v.view.CmpWithHyoki(u"ａｂ", 2, CDecisionBunsetu::kCmpNoPrefix), 0);
  // Case folding is on again at this point, since the Switches of the loop are gone, and ＡＢ is
  // still refused.
  EXPECT_EQ(v.view.CmpWithHyoki(u"ＡＢ", 2, 0), 0) << "notations compare exactly";

  View word({u"ｶｸ", u"書く", 1, 1, 1, 1, kGodan});
  const std::string stem = R(u"ｶ");
  // Reading and notation are both held against the stem. ｶ and 書 cover it completely, which gives
  // status 0 although the clause goes on with its ending.
  EXPECT_EQ(word.view.CmpWithYomiHyoki(U(stem), 1, u"書", 1, 0), 1);
  EXPECT_EQ(word.view.GetLastCmpStatus(), 0);
  EXPECT_EQ(word.view.CmpWithYomiHyoki(U(stem), 1, u"描", 1, 0), 0);
}

}  // namespace
