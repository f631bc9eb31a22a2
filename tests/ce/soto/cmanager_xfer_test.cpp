// The script forms of the focused clause: hiragana, katakana, the romaji
// as typed and half width, from a conversion, from reading input and in the
// delimiting state; long sources converted 32 bytes at a time without
// splitting a unit; the notation limit over the clauses behind.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "edit_session.h"

namespace {

using quibtest::Data;
using quibtest::Peer;

constexpr short kHiragana = 3, kKatakana = 4, kRomaji = 5, kHalf = 6, kHalfFirst = 7;
constexpr short kShorter = 53;  // the delimiter one unit left

// Readings are counted in bytes of half-width kana, where a voiced mark takes a byte of its own,
// and notations in UTF-16 bytes. So kanji has a reading of 4 bytes (ｶﾝｼﾞ) but a notation of 6
// bytes as カンジ.
class XferTest : public quibtest::ConvertedSession {
 protected:
  // Restarts the session first, so that a loop can call it for each row without state left from
  // the row before. A failed assertion in here leaves only this helper; the calling test runs on.
  void Typed(const std::string& keys) {
    TearDown();
    SetUp();
    Type(keys);
    ASSERT_EQ(kEditReading, Data(session_).m_editState);
  }
  // The table holds one entry more than there are clauses: a leading 0, then the end of each
  // clause in bytes.
  std::vector<short> MentionStops() const {
    return std::vector<short>(ce_->pMentionStopTbl, ce_->pMentionStopTbl + ce_->CurBunsetuNum + 1);
  }
};

TEST_F(XferTest, EachKindWritesItsFormAndKeepsTheClauseBehind) {
  const struct {
    const char* what;
    short kind, state;
    std::u16string form;
  } cases[] = {
      {"hiragana", kHiragana, 2, u"かんじ"},
      {"katakana", kKatakana, 2, u"カンジ"},
      {"the romaji as typed", kRomaji, 2, u"ｋａｎｊｉ"},
      {"half width of the reading", kHalf, 2, u"ｶﾝｼﾞ"},
      {"half width asked first", kHalfFirst, 2, u"ｶﾝｼﾞ"},
      {"half width over the romaji shown", kHalf, 5, u"kanji"},
  };
  for (const auto& c : cases) {
    Converted("kanjiha", {{4, u"漢字"}, {1, u"は"}});
    // The state is written straight into the session, because it decides what half width is made
    // from: kHalf gives ｶﾝｼﾞ in state 2 but kanji in state 5.
    Data(session_).m_editState = c.state;
    EXPECT_EQ(0, Peer::XferChg(session_, c.kind)) << c.what;
    EXPECT_EQ(c.form + u"は", Notation()) << c.what;
    // Two bytes for each UTF-16 unit: かんじ ends at 6, ｶﾝｼﾞ at 8 and ｋａｎｊｉ at 10. The clause は
    // behind must move with it and end 2 bytes later.
    const short bytes = static_cast<short>(2 * c.form.size());
    EXPECT_EQ((std::vector<short>{0, bytes, static_cast<short>(bytes + 2)}), MentionStops())
        << c.what;
    EXPECT_EQ(bytes, Data(session_).m_atHenHyokiLen) << c.what;
    EXPECT_EQ(4, ce_->pKanaStopTbl[1]) << c.what << ": the clause keeps its reading";
    EXPECT_EQ(0, Data(session_).m_bstOverFlg) << c.what;
  }
}

TEST_F(XferTest, AShortenedKatakanaHeadLeavesTheRestHiragana) {
  Converted("kanji", {{4, u"漢字"}});
  Data(session_).m_atHenCutFlg = 1;
  // The cut counts reading bytes: 2 covers ｶﾝ, which becomes カン, while the remaining ｼﾞ is written
  // as じ.
  Data(session_).m_atHenCutLen = 2;
  Peer::XferChg(session_, kKatakana);
  EXPECT_EQ(u"カンじ", Notation());
  EXPECT_EQ(4, Data(session_).m_atHenHyokiLen) << "the katakana head alone";
  // A head as long as the clause is no cut.
  Converted("kanji", {{4, u"漢字"}});
  Data(session_).m_atHenCutFlg = 1;
  Data(session_).m_atHenCutLen = 4;
  Peer::XferChg(session_, kKatakana);
  EXPECT_EQ(u"カンジ", Notation());
}

TEST_F(XferTest, InReadingInputTheWholeReadingBecomesOneClause) {
  Typed("kanjiha");
  EXPECT_EQ(0, Peer::XferChg(session_, kKatakana));
  EXPECT_EQ(1, ce_->CurBunsetuNum);
  // Five reading bytes (ｶﾝｼﾞﾊ) make only four characters, hence the notation stop at 8 and not at
  // 10.
  EXPECT_EQ(5, ce_->pKanaStopTbl[1]);
  EXPECT_EQ(u"カンジハ", Notation());
  EXPECT_EQ((std::vector<short>{0, 8}), MentionStops());
  Typed("kanji");
  Peer::XferChg(session_, kRomaji);
  EXPECT_EQ(u"ｋａｎｊｉ", Notation()) << "all of the romaji";
}

// Sources over 32 bytes: the delimiting state takes the reading and only
// the part up to the delimiter is converted.
TEST_F(XferTest, ALongSourceIsConvertedUpToADelimiterAt32) {
  // With ga behind it the reading is 33 bytes long, and byte 32 falls between ｶ and its mark.
  const std::string a31(31, 'a');
  const struct {
    const char* what;
    std::string keys;
    short kind;
    // Both are counted in reading bytes, even for romaji, where the limit of 32 applies to the
    // letters: 17 times ka is 34 letters, 16 units use up exactly 32, and the delimiter therefore
    // stands at 16 of 17.
    short delimiter, delimited;
    std::u16string form;
  } cases[] = {
      {"40 kana: 32 of them", std::string(40, 'a'), kHiragana, 32, 40, std::u16string(32, u'あ')},
      {"32 falls inside ｶﾞ: the delimiter goes before it", a31 + "ga", kKatakana, 31, 33,
       std::u16string(31, u'ア')},
      {"34 romaji letters: the units whose romaji ends within 32", [] {
         std::string s;
         for (int i = 0; i < 17; ++i) s += "ka";
         return s;
       }(),
       kRomaji, 16, 17, [] {
         std::u16string s;
         for (int i = 0; i < 16; ++i) s += u"ｋａ";
         return s;
       }()},
  };
  for (const auto& c : cases) {
    Typed(c.keys);
    EXPECT_EQ(0, Peer::XferChg(session_, c.kind)) << c.what;
    EXPECT_EQ(kEditKugiri, Data(session_).m_editState) << c.what;
    EXPECT_EQ(c.delimiter, Data(session_).m_yomiCsr) << c.what;
    EXPECT_EQ(c.delimited, Data(session_).m_henYomiLen) << c.what;
    EXPECT_EQ(c.delimited, ce_->CurKanaLen) << c.what << ": no reading lost";
    // Stops the test before the clause table is read at an entry that exists only if a clause was
    // made.
    ASSERT_EQ(1, ce_->CurBunsetuNum) << c.what;
    EXPECT_EQ(c.delimiter, ce_->pKanaStopTbl[1]) << c.what;
    EXPECT_EQ(c.form, Notation()) << c.what;
  }
}

TEST_F(XferTest, ALongFirstClauseOfAConversionIsDelimitedBeforeTheClausesBehind) {
  Converted(std::string(40, 'a') + "i", {{40, std::u16string(20, u'亜')}, {1, u"胃"}});
  Peer::XferChg(session_, kHiragana);
  EXPECT_EQ(kEditKugiri, Data(session_).m_editState);
  EXPECT_EQ(32, Data(session_).m_yomiCsr);
  EXPECT_EQ(40, Data(session_).m_henYomiLen) << "the first clause alone was taken out";
  // The 40 bytes taken out and the 1 byte of the clause behind: the reading stays whole, although
  // the 8 kana past the delimiter have no notation for now.
  EXPECT_EQ(41, ce_->CurKanaLen);
  ASSERT_EQ(2, ce_->CurBunsetuNum);
  EXPECT_EQ(std::u16string(32, u'あ') + u"胃", Notation());
  EXPECT_EQ((std::vector<short>{0, 64, 66}), MentionStops());
  EXPECT_EQ(32, ce_->pKanaStopTbl[1]);
}

TEST_F(XferTest, InTheDelimitingStateTheReadingUpToTheDelimiterBecomesANewFirstClause) {
  // 亜|胃|鵜|絵尾: entering takes あいう, the delimiter after あ.
  Converted("aiueo", {{1, u"亜"}, {1, u"胃"}, {1, u"鵜"}, {2, u"絵尾"}});
  Peer::Run(session_, kShorter);
  ASSERT_EQ(kEditKugiri, Data(session_).m_editState);
  ASSERT_EQ(1, ce_->CurBunsetuNum);
  // Read after the delimiting state was entered, when 絵尾 has become clause 0; the new clause in
  // front must push this word to index 1.
  const DWORD behind = ce_->pWordInfo[0].TangoNo;
  // A mark on the clause behind: if the table were not shifted along with the clauses, the 1 would
  // still be found at index 0.
  ce_->CatStatetbl[0] = 1;
  EXPECT_EQ(0, Peer::XferChg(session_, kKatakana));
  ASSERT_EQ(2, ce_->CurBunsetuNum);
  EXPECT_EQ(u"ア絵尾", Notation());
  EXPECT_EQ((std::vector<short>{0, 2, 6}), MentionStops());
  EXPECT_EQ(1, ce_->pKanaStopTbl[1]);
  EXPECT_EQ(behind, ce_->pWordInfo[1].TangoNo) << "the clause behind keeps its word";
  EXPECT_EQ(2, ce_->pWordInfo[0].WordHyoLen);
  EXPECT_EQ(0, ce_->CatStatetbl[0]) << "the new clause has no co-occurrence choice";
  EXPECT_EQ(1, ce_->CatStatetbl[1]) << "the one behind keeps its own";
  EXPECT_EQ(5, ce_->CurKanaLen) << "the reading stays whole";
  // The delimited part is still あいう, though only its first kana has become a clause.
  EXPECT_EQ(3, Data(session_).m_henYomiLen);
}

// The focused clause ｶﾝｼﾞ (字) grows by two units; the notation behind it
// reaches 200 bytes.
TEST_F(XferTest, TheClausesBehindAreCutAtTheNotationLimit) {
  const std::u16string pair = u"\U0002000B";
  const struct {
    const char* what;
    std::u16string second, third;
    // The focused clause grows from 2 to 6 bytes, which leaves 194 for the rest. 97 kana fill that
    // exactly, so x gets nothing; 96 kana leave 2 bytes, half of the pair, so the end stays at
    // 198; 95 kana leave 4 bytes, enough for xy.
    short clauses, notation;
    std::u16string last;
  } cases[] = {
      {"the last clause cut to nothing goes", std::u16string(97, u'あ'), u"x", 2, 200, u"あ"},
      {"a cut inside a surrogate pair leaves it whole", std::u16string(96, u'あ') + pair, u"", 2,
       198, u"あ"},
      {"a clause cut in part keeps what fits", std::u16string(95, u'あ'), u"xyz", 3, 200, u"あxy"},
  };
  for (const auto& c : cases) {
    std::vector<quibtest::ScriptedClause> clauses = {{4, u"字"}, {1, c.second}};
    if (!c.third.empty()) clauses.push_back({1, c.third});
    Converted(c.third.empty() ? "kanjia" : "kanjiai", clauses);
    // Every case starts at 198 bytes, so it is the growth of the focused clause that passes the
    // limit, not the setup.
    ASSERT_LE(ce_->CurMentionLen, 200) << c.what;
    EXPECT_EQ(0, Peer::XferChg(session_, kKatakana)) << c.what;
    EXPECT_EQ(c.clauses, ce_->CurBunsetuNum) << c.what;
    EXPECT_EQ(c.notation, ce_->CurMentionLen) << c.what;
    EXPECT_EQ(c.notation, ce_->pMentionStopTbl[ce_->CurBunsetuNum]) << c.what;
    EXPECT_EQ(c.last, Notation().substr(Notation().size() - c.last.size())) << c.what;
    EXPECT_EQ(u"カンジ", Notation().substr(0, 3)) << c.what;
    // In the first case the reading shrinks from 6 bytes to 5. A reading left longer than the last
    // clause end would belong to no clause.
    EXPECT_EQ(ce_->pKanaStopTbl[ce_->CurBunsetuNum], ce_->CurKanaLen)
        << c.what << ": a dropped clause takes its reading along";
  }
}

TEST_F(XferTest, AFormThatDoesNotFitTheLimitIsRefusedAndWritesNothing) {
  // 196 bytes of notation in the clause before the focused one.
  Converted("akanji", {{1, std::u16string(98, u'亜')}, {4, u"字"}});
  Data(session_).m_inpMaxLen = 0;  // the focus may pass the display limit
  ASSERT_EQ(1, Peer::MoveBunProc(session_, 1));  // the focus on the second clause
  // The limit covers the clauses before the focus too: 196 bytes and the 6 of かんじ would make 202.
  ASSERT_EQ(196, ce_->PreMentionLen);
  ASSERT_EQ(u"字", Notation());
  EXPECT_EQ(1, Peer::XferChg(session_, kHiragana));
  EXPECT_EQ(1, Data(session_).m_bstOverFlg);
  EXPECT_EQ(u"字", Notation());
  EXPECT_EQ(2, ce_->pMentionStopTbl[1]);
}

// A chosen candidate is written even so, cut at the limit (never inside a
// surrogate pair), and the overflow is marked.
TEST_F(XferTest, ACandidatePastTheLimitIsCutAndMarked) {
  Converted("akanji", {{1, std::u16string(98, u'亜')}, {4, u"字"}});
  Data(session_).m_inpMaxLen = 0;
  ASSERT_EQ(1, Peer::MoveBunProc(session_, 1));
  const std::u16string candidate = u"候\U0002000B補";
  // Both tables get their room before the entry is referenced and the text is copied in.
  ASSERT_TRUE(ce_->ResizeKohoTable(1));
  ASSERT_TRUE(ce_->ResizeKohoBuf(static_cast<int>(2 * candidate.size())));
  HTBL& e = ce_->KohoTable[0];
  e.clear();
  // Lengths and positions of candidates are in bytes: four UTF-16 units give 8, and 196 + 8 passes
  // the limit.
  e.WordHyoLen = static_cast<BYTE>(2 * candidate.size());
  e.HyokiPos = 0;
  std::memcpy(ce_->KohoBuf, candidate.data(), 2 * candidate.size());
  ce_->KohoBufUsed = e.WordHyoLen;
  // The engine and the session each keep a candidate count, so the test sets both.
  ce_->KohoCount = 1;
  Data(session_).m_kohoCount = 1;
  Data(session_).m_kohoCurrent = 0;
  // Kind 0 writes the current candidate instead of a script form. It returns 0 even when the text
  // was cut, so only the overflow flag tells of the loss; a refused script form returns 1.
  EXPECT_EQ(0, Peer::XferChg(session_, 0));
  EXPECT_EQ(1, Data(session_).m_bstOverFlg);
  EXPECT_EQ(u"候", Notation()) << "two bytes of room would split the pair";
  EXPECT_EQ(1, ce_->CurBunsetuNum);
}

}  // namespace
