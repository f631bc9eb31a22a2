// The dictionary-match layer over a scripted engine: what a search keeps of
// the words the engine lists, the listing modes it asks for, the clause
// stops of words of several clauses, and the small text helpers.
#include "ce/soto/fwdmatch/dic_match.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../../reading_text.h"
#include "../abbdic1/completion_fixture.h"
#include "ce/soto/fwdmatch/dic_engine.h"
#include "common/htbl.h"
#include "support/host_fixture.h"

namespace {

using quibtest::R;
using quibtest::U;

// One answer of the engine: a status and, for status 0, a word.
struct Listed {
  // Statuses other than 0 carry no word, so their reading and notation are left empty and are not
  // looked at.
  unsigned long status;
  std::string reading;
  std::u16string notation;
  DWORD hinsi = 0;
  DWORD kind = 0;
  std::vector<tagCMNTPAC> comments = {};
};

// Gives its answers in order, whatever mode is asked, and records the
// modes; the words it gives are listed in the listing engine, whose
// comment and learning services it keeps.
class ScriptedEngine : public quibtest::ListEngine {
 public:
  std::vector<Listed> answers;
  std::vector<unsigned long> modes;
  size_t at = 0;  // the next answer

  // The listing starts open because the search layer refuses a closed engine before it asks for
  // anything.
  ScriptedEngine() { open = true; }
  // The mode is recorded but does not influence the answer, so a test fixes the answers and then
  // checks which modes the search chose. Running out of answers returns false, which ends the
  // listing.
  bool Search(unsigned long mode, unsigned long* status) override {
    modes.push_back(mode);
    if (at >= answers.size()) return false;
    const Listed& a = answers[at++];
    *status = a.status;
    if (a.status != 0) return true;
    // The word replaces the whole list of the base engine, whose own search then makes it the
    // current word. Comment and learning calls that follow therefore refer to the word just given.
    words.assign(1, {a.reading, a.notation, a.hinsi, a.kind, a.comments});
    // The base search writes its status here, so that it does not replace the scripted status
    // given to the caller.
    unsigned long listed = 0;
    return ListEngine::Search(dicmatch::DIC_LIST_START, &listed);
  }
};

using quibtest::CommentRecord;

class DicMatchTest : public ::testing::Test {
 protected:
  // engine_ is declared before match_, so it exists when its address is passed here and outlives
  // the matcher.
  DicMatchTest() : match_(&engine_, nullptr, 4096) { match_.m_nResultKind = 0; }

  // The notations kept by a search of the typed reading.
  std::vector<std::u16string> Hits(const std::u16string& typed,
                                   const std::vector<std::string>& possible = {},
                                   bool givePossible = false) {
    // Rewinds the script and forgets old modes, so each call replays the answers from the first
    // one.
    engine_.at = 0;
    engine_.modes.clear();
    // The list holds bare pointers into these copies, so the copies must stay alive and unchanged
    // until Search returns.
    std::vector<std::string> storage = possible;
    std::vector<unsigned char*> list;
    for (std::string& s : storage) list.push_back(reinterpret_cast<unsigned char*>(s.data()));
    const std::string r = R(typed);
    // With no possible continuations Search is given a null list instead of an empty one, as the
    // cases below tell a search with a list from one without.
    result_ = match_.Search(U(r), static_cast<int>(r.size()), U(r), static_cast<int>(r.size()),
                            0, givePossible || !possible.empty() ? &list : nullptr);
    std::vector<std::u16string> out;
    for (int i = 0; i < match_.GetSearchHitNum(); ++i) out.push_back(match_.GetMentionString(i));
    return out;
  }

  quibtest::HostFixture host_;  // the clause readings convert through the host
  ScriptedEngine engine_;
  CForwardMatch match_;
  // Starts at -1, which differs from the two results tested here: 1 for a search that ran and 0
  // for a closed engine.
  int result_ = -1;
};

using Notations = std::vector<std::u16string>;

TEST_F(DicMatchTest, ForwardAndCompleteMatchOfTheTypedReading) {
  // Each row offers one dictionary entry against one typed reading. The list in `possible` holds
  // what the pending letters may still become.
  struct Case {
    const char* name;
    int forward;
    int kanaKey;
    std::u16string typed;
    std::u16string entry;
    std::vector<std::string> possible;
    bool accepted;
  };
  // A reading takes one byte per half-width character and a voiced mark is a byte of its own, so
  // ｶﾞｯｺｳ begins with the very byte of a typed ｶ. The byte after the typed part has to be examined
  // to tell ｶ from ｶﾞ.
  const Case cases[] = {
      {"a longer entry, forward", 1, 0, u"ｶｲ", u"ｶｲｷﾞ", {}, true},
      {"a longer entry, complete match without a list", 0, 0, u"ｶｲ", u"ｶｲｷﾞ", {}, true},
      {"complete match refuses any list, even one the entry satisfies", 0, 0, u"ｶｲ", u"ｶｲｷﾞ",
       {R(u"ｷﾞ")}, false},
      {"a voiced mark after a kana key may follow", 1, 1, u"ｶ", u"ｶﾞｯｺｳ", {}, true},
      {"a voiced mark after romaji belongs to another kana", 1, 0, u"ｶ", u"ｶﾞｯｺｳ", {}, false},
      {"a kana that takes no mark never accepts one", 1, 1, u"ｱ", u"ｱﾞ", {}, false},
      {"the pending letters match capitals with case folding", 1, 0, u"ｱ", u"ｱKA", {"ka"}, true},
      {"an entry as long as the typed reading is refused with a list", 1, 0, u"ｱ", u"ｱ",
       {"ka"}, false},
      {"pending letters the entry does not continue with", 1, 0, u"ｱ", u"ｱｲ", {"ka"}, false},
      {"a listed kana followed by a mark of another kana", 1, 0, u"ｱ", u"ｱｶﾞ", {R(u"ｶ")}, false},
      {"a listed kana that ends the entry", 1, 0, u"ｱ", u"ｱｶ", {R(u"ｲ"), R(u"ｶ")}, true},
      {"an entry that differs below the typed reading", 1, 0, u"ｶｲ", u"ｶｱ", {}, false},
      {"an entry that differs above the typed reading", 1, 0, u"ｶｲ", u"ｶｼｬ", {}, false},
  };
  for (const Case& c : cases) {
    // Both switches stay set on the shared matcher, so each row has to write both.
    match_.m_bForwardMatch = c.forward;
    match_.m_bKanaKeyInput = c.kanaKey;
    engine_.answers = {{0, R(c.entry), u"語"}};
    const Notations hits = Hits(c.typed, c.possible);
    EXPECT_EQ(hits.size(), c.accepted ? 1u : 0u) << c.name;
    // Refusing the entry is not an error: the search still answers 1, just without hits.
    EXPECT_EQ(result_, 1) << c.name;
  }
}

TEST_F(DicMatchTest, ListingModesFollowWhatWasAcceptedAndSkipsEndTheSearch) {
  // In step with the modes below: START gives 貝, ONLY gives 会, ONLY gives status 1, NEXTYOMI gives
  // the refused 蚊亜, NEXTYOMI gives status 3, NEXT gives 会議 and ONLY gives status 7. The last
  // answer, 開始, is not reached.
  engine_.answers = {{0, R(u"ｶｲ"), u"貝"},   {0, R(u"ｶｲ"), u"会"}, {1, "", u""},
                     {0, R(u"ｶｱ"), u"蚊亜"}, {3, "", u""},          {0, R(u"ｶｲｷﾞ"), u"会議"},
                     {7, "", u""},           {0, R(u"ｶｲｼ"), u"開始"}};
  EXPECT_EQ(Hits(u"ｶｲ"), (Notations{u"貝", u"会", u"会議"}));
  using namespace dicmatch;
  EXPECT_EQ(engine_.modes,
            (std::vector<unsigned long>{DIC_LIST_START, DIC_LIST_ONLY, DIC_LIST_ONLY,
                                        DIC_LIST_NEXTYOMI, DIC_LIST_NEXTYOMI, DIC_LIST_NEXT,
                                        DIC_LIST_ONLY}))
      << "status 7 ends the listing";

  // Sixty answers are more than the limit, so it is the count of skips and not the end of the
  // script that stops the search.
  engine_.answers.assign(60, Listed{3, "", u""});
  Hits(u"ｶ");
  EXPECT_EQ(engine_.modes.size(), 50u) << "the search gives up after 50 skips";
}

TEST_F(DicMatchTest, OverlongInputAndAClosedEngine) {
  // A matching word is ready, so the empty result must come from the length of the input.
  engine_.answers = {{0, R(u"ｶｲ"), u"貝"}};
  EXPECT_TRUE(Hits(std::u16string(33, u'ｱ')).empty());
  EXPECT_EQ(result_, 1) << "33 bytes: no hits, but no failure";
  // The length is checked before the engine is asked for anything.
  EXPECT_TRUE(engine_.modes.empty());

  engine_.open = false;
  EXPECT_TRUE(Hits(u"ｶｲ").empty());
  // A closed engine is a failure, result 0, whereas overlong input above answered 1.
  EXPECT_EQ(result_, 0);
  EXPECT_EQ(match_.GetLastError(nullptr), 1);
}

TEST_F(DicMatchTest, HitsGiveTheirWordInformationAndAnInvalidIndexGivesNothing) {
  // The last two numbers are the part of speech and the word kind, which GetWordInfo and
  // GetTangoKind have to give back.
  engine_.answers = {{0, R(u"ｶｲ"), u"貝", 5, 2}, {0, R(u"ｶｲｷﾞ"), u"会議", 1, 0}};
  ASSERT_EQ(Hits(u"ｶｲ").size(), 2u);
  HTBL2 info;
  ASSERT_EQ(match_.GetWordInfo(1, &info), 1);
  EXPECT_EQ(info.TangoNo, 0x481001u);
  // Counted in bytes: the two UTF-16 units of 会議 make 4.
  EXPECT_EQ(info.WordHyoLen, 4);
  EXPECT_EQ(info.HinsiInfo[13], 0x80);
  EXPECT_EQ(info.Route, 0x80);
  // The same entry is filled again, so the 0 expected in HinsiInfo[13] also shows that the 0x80 of
  // the other hit does not linger.
  ASSERT_EQ(match_.GetWordInfo(0, &info), 1);
  EXPECT_EQ(info.HinsiInfo[12], 0x10) << "part of speech 5";
  EXPECT_EQ(info.HinsiInfo[13], 0);
  EXPECT_EQ(match_.GetTangoKind(0), 2);
  // ｶ, ｲ, ｷ and the voiced mark count one byte each.
  EXPECT_EQ(match_.GetKanaLen(1), 4);

  // A value left on purpose, so that clearing by the failed call can be seen.
  info.TangoNo = 7;
  EXPECT_EQ(match_.GetWordInfo(2, &info), 0);
  EXPECT_EQ(info.TangoNo, 0u) << "the entry is cleared";
  EXPECT_EQ(info.Route, 0);
  // Both buffers start with an x for the same reason: an invalid index must leave an empty string,
  // not old text.
  unsigned char reading[40] = {'x'};
  WCHAR notation[101] = {u'x'};
  EXPECT_EQ(match_.GetKanaString(-1, reading), 0);
  EXPECT_EQ(reading[0], 0);
  EXPECT_EQ(match_.GetMentionString(2, notation), 0);
  EXPECT_EQ(notation[0], 0);
  // The overload without a buffer answers null instead, so its callers have to test the pointer.
  EXPECT_EQ(match_.GetKanaString(2), nullptr);
  EXPECT_EQ(match_.GetMentionLen(2), 0);
  EXPECT_EQ(match_.GetClauseNum(2), 0);
  // Index 0 is valid here, but a word of a single clause has no stops.
  EXPECT_EQ(match_.GetKanaStopVec(0), nullptr);

  // The index is that of the hit, and the engine receives the word found there: hit 1 is ｶｲｷﾞ.
  EXPECT_EQ(match_.LearnWord(1), 1);
  EXPECT_EQ(engine_.learned, (std::vector<std::string>{R(u"ｶｲｷﾞ")}));
  EXPECT_EQ(match_.LearnWord(5), 0);
}

TEST_F(DicMatchTest, AWordOfSeveralClausesTakesItsStopsFromItsClauseRecord) {
  struct Case {
    const char* name;
    // Comma-separated ends of the clauses, the notation's in UTF-16 units and the reading's in
    // bytes. 会議室へ has 4 units, so "2,4" splits it into 会議 and 室へ; ｶｲｷ and ｼﾂ are 3 and 2 bytes,
    // which gives "3,5".
    std::u16string notationStops, readingStops;
    std::vector<std::u16string> pieces;
    std::u16string notation;
    bool valid;
  };
  // Only the first row is consistent. Each of the others departs from it so that one check fails,
  // such as "3,6" for readings that come to 5 bytes.
  const Case cases[] = {
      {"two clauses", u"2,4", u"3,5", {u"ｶｲｷ", u"ｼﾂ"}, u"会議室へ", true},
      {"stops that do not rise", u"2,2", u"3,5", {u"ｶｲｷ", u"ｼﾂ"}, u"会議室へ", false},
      {"lists of different sizes", u"4", u"3,5", {u"ｶｲｷ", u"ｼﾂ"}, u"会議室へ", false},
      {"a notation that is not the last stop", u"2,3", u"3,5", {u"ｶｲｷ", u"ｼﾂ"}, u"会議室へ",
       false},
      {"readings that are not the last stop", u"2,4", u"3,6", {u"ｶｲｷ", u"ｼﾂ"}, u"会議室へ", false},
      {"an empty number", u"2,,4", u"3,5", {u"ｶｲｷ", u"ｼﾂ"}, u"会議室へ", false},
      {"a reading past 32 bytes", u"2,4", u"3,40",
       {u"ｶｲｷ", u"ｼｼｼｼｼｼｼｼｼｼｼｼｼｼｼｼｼｼｼｼｼｼｼｼｼｼｼｼｼｼｼｼｼｼｼｼｼ"}, u"会議室へ", false},
  };
  match_.m_nResultKind = 2;
  match_.m_bForwardMatch = 0;
  for (const Case& c : cases) {
    // The record's extra strings have a fixed order: notation stops, reading stops, then one
    // reading per clause.
    std::vector<std::u16string> extra = {c.notationStops, c.readingStops};
    extra.insert(extra.end(), c.pieces.begin(), c.pieces.end());
    engine_.answers = {{0, R(u"ｶｲｷｼﾂ"), c.notation, 0, 0, {CommentRecord(130, u"", extra)}}};
    const Notations hits = Hits(u"ｶｲｷｼﾂ");
    // A faulty clause record costs the whole word; it is not kept as a word of one clause.
    ASSERT_EQ(hits.size(), c.valid ? 1u : 0u) << c.name;
    if (!c.valid) continue;
    EXPECT_EQ(match_.GetClauseNum(0), 2);
    // The vectors start with an added 0, so clause i runs from entry i to entry i + 1 and two
    // clauses need three entries.
    EXPECT_EQ(*match_.GetMentionStopVec(0), (std::vector<DWORD>{0, 2, 4}));
    EXPECT_EQ(*match_.GetKanaStopVec(0), (std::vector<DWORD>{0, 3, 5}));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(match_.GetKanaString(0))),
              R(u"ｶｲｷｼﾂ"));
  }
}

TEST_F(DicMatchTest, PredictionWordsCarryTheirDisplayStartLength) {
  CPredictDic predict(&engine_, nullptr, 8192);
  predict.m_nResultKind = 1;
  // The comment is in the tools' form: the prefix and "1;" make it kind 129, and the 3 after the
  // semicolon is the length expected below. The literal is split so that the digit does not join
  // the hexadecimal escape.
  engine_.answers = {{0, R(u"ｱﾘｶﾞﾄｳ"), u"有難う", 0, 0, {CommentRecord(254, u"\x7F\x7F" u"1;3")}}};
  const std::string r = R(u"ｱﾘ");
  // The typed ｱﾘ is 2 bytes and the display start is 3, so that length comes from the comment and
  // not from the input.
  ASSERT_EQ(predict.Search(U(r), 2, U(r), 2, 0, nullptr), 1);
  ASSERT_EQ(predict.GetSearchHitNum(), 1);
  EXPECT_EQ(predict.GetDispStartKanaLen(0), 3);
  HTBL2 info;
  predict.GetWordInfo(0, &info);
  EXPECT_EQ(info.TangoNo, 0x482000u);
}

TEST(DicMatchTextTest, CommentsWrittenByTheDictionaryTools) {
  struct Case {
    const char* name;
    WORD kind;
    std::u16string text;
    WORD kindAfter;
    std::u16string textAfter;  // for 129: the units after the value
    int value;                 // for 129: the first unit
  };
  // In the converted rows the digit decides the new kind, 1 giving 129 and 2 giving 130. "1;12"
  // first loses its prefix, leaving "12"; then the number 12 overwrites the first unit, so a "2"
  // remains behind it.
  const Case cases[] = {
      {"display start length", 254, u"\x7F\x7F" u"1;12", 129, u"2", 12},
      {"word of several clauses", 255, u"\x7F\x7F" u"2;x", 130, u"x", 0},
      {"kind past 4 stays", 254, u"\x7F\x7F" u"5;x", 254, u"\x7F\x7F" u"5;x", 0},
      {"no semicolon stays", 254, u"\x7F\x7F" u"1x", 254, u"\x7F\x7F" u"1x", 0},
      {"another kind stays", 3, u"\x7F\x7F" u"1;12", 3, u"\x7F\x7F" u"1;12", 0},
  };
  for (const Case& c : cases) {
    tagCMNTPAC record = CommentRecord(c.kind, c.text);
    // A non-zero mark makes it visible that conversion to kind 129 also clears this field.
    record.dwMark = 5;
    unofficialSystemComment(&record);
    EXPECT_EQ(record.wKind, c.kindAfter) << c.name;
    if (c.kindAfter == 129) {
      EXPECT_EQ(record.wzCmnt[0], c.value) << c.name;
      // Reading starts one unit in because the first unit is now a number and not text.
      EXPECT_EQ(std::u16string(record.wzCmnt + 1), c.textAfter) << c.name;
      EXPECT_EQ(record.dwMark, 0u) << c.name;
    } else {
      EXPECT_EQ(std::u16string(record.wzCmnt), c.textAfter) << c.name;
    }
  }
}

TEST(DicMatchTextTest, DecimalNumbers) {
  struct Case {
    std::u16string text;
    int length;
    int value;
  };
  // A length of 0 or -1 takes the whole string, while 2 cuts "345" to 34. One foreign character
  // makes the result 0, as in "1a". Twenty nines wrap round: 10^20 - 1 modulo 2^32 is 1661992959.
  const Case cases[] = {{u"-12", 0, -12}, {u"1a", 0, 0},   {u"345", 2, 34},
                        {u"7", -1, 7},    {u"", 0, 0},     {u"99999999999999999999", 0, 1661992959}};
  for (const Case& c : cases)
    EXPECT_EQ(atoiW(c.text.c_str(), c.length), c.value) << std::string(c.text.begin(), c.text.end());
  // Equal although the bytes differ, because letter case is ignored when looking for a difference.
  EXPECT_EQ(yomincmp(U("KA"), U("ka"), 2), 0);
  EXPECT_EQ(yomincmp(U("kb"), U("ka"), 2), 1);
  EXPECT_EQ(yomincmp(U("A"), U("b"), 1), -1) << "the raw bytes decide the sign";
}

}  // namespace
