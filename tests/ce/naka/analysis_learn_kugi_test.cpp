// Segmentation and compound-word learning of a committed clause: the joined
// word it registers in the user dictionary (and the next conversion of the
// same reading dividing it as the user did), the clauses it leaves alone,
// the segmentation information, the compound English check and the
// spreading of reading attributes onto the typed romaji.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ce/naka/analysis_dic_fixture.h"
#include "ce/naka/gak_par.h"
#include "ce/naka/learn_clause.h"

namespace {

using quibtest::Yomi;

// Default flags of the clauses built here. Cases that need other behaviour add a bit to them
// (0x01000000) or replace them outright (0x84000000, 0x08000000).
constexpr DWORD kPlainWord = 0x80000000;
// Bound on the sepamain calls in Convert, so that a conversion that never reports its end fails
// the test instead of hanging it.
constexpr int kCallLimit = 100;

using Clause = quibtest::LearnClause;

// Slot 0 of par_ is the clause being learned and slot 1 the one before it, the reverse of reading
// order. The tests that call Learn work on the hand-built work_; the GakuMain test detaches it and
// fills the engine's tables instead.
class LearnKugiTest : public quibtest::SegmentationFixture {
 protected:
  void SetUp() override {
    SegmentationFixture::SetUp();
    Register(u"ﾜﾀｼ", u"私");
    work_.pPar = par_;
    work_.pTgt = tgt_;
    work_.pInf = inf_;
    work_.dwDefaultDic = analysis_.GetDefaultDic();
    // Equal to the default dictionary so that clauses can be joined; the case that sets 5 here
    // expects nothing to be registered.
    work_.dwClauseDic = work_.dwDefaultDic;
    work_.nCount = 2;
    analysis_.m_pGakuWork = &work_;
  }
  void TearDown() override {
    // work_ is a member of this class and is destroyed before the inherited analysis_, so the raw
    // pointer to it is taken away first.
    analysis_.m_pGakuWork = nullptr;
    SegmentationFixture::TearDown();
  }

  // A clause: its word (the reading less `fuzo` codes) written `hyoki`
  // less the tail's `fuzo` characters, typed one romaji letter per code.
  static Clause Make(const std::u16string& kana, const std::u16string& hyoki, int fuzo = 0,
                     DWORD flags = kPlainWord) {
    Clause c;
    c.yomi = Yomi(kana);
    c.hyoki = hyoki;
    c.word.TangoNo = flags;
    c.word.FuzoYomiLen = static_cast<BYTE>(fuzo);
    // WordHyoLen is in bytes, two per UTF-16 unit: 試験に with one ancillary character gives 2 * (3 -
    // 1) = 4. The tail must have as many characters as codes, and fuzo must not exceed the length
    // of the notation.
    c.word.WordHyoLen = static_cast<BYTE>(2 * (hyoki.size() - fuzo));
    c.word.HinsiInfo[13] = 0x40;
    c.roma = std::string(c.yomi.size(), 'a');
    // One entry more than there are codes, so that the last code has an end position too: four
    // codes give 0, 1, 2, 3, 4.
    for (size_t i = 0; i <= c.yomi.size(); ++i) c.romaPos.push_back(static_cast<short>(i));
    c.attr.assign(c.yomi.size() + 1, 0);
    return c;
  }
  void Describe(int slot, Clause& c) { quibtest::DescribeClause(par_[slot], c, slot); }
  // Learns clause 1 (`now`) joined with clause 0 (`before`) inside one
  // learning transaction.
  int Learn(Clause& before, Clause& now, WORD type = GAKU_KUGIRI | 0x0001) {
    Describe(1, before);
    Describe(0, now);
    // Set anew on each call because GKugiMain may change it; the copula case goes in as 0x0601 and
    // must come out as 0x0001.
    work_.wType = type;
    tagDICGET get{};
    // EXPECT rather than ASSERT, so that a failure here does not leave the function early and
    // LrnEnd is still reached. The result is handed back for the caller to judge.
    EXPECT_NE(0, analysis_.LrnStart(&get));
    const int result = analysis_.GKugiMain(1);
    EXPECT_NE(0, analysis_.LrnEnd(&get));
    return result;
  }
  // The first word the dictionaries have for a reading, as a notation
  // lookup finds it (empty: none).
  std::u16string Word(const std::u16string& kana) {
    Look(kana, 2);
    OpenFilter();
    analysis_.m_nHyokiMax = 100;
    // Anything but 1 from DicGet becomes an empty string, which is how the tests show that a
    // reading was not registered.
    return analysis_.DicGet() == 1 ? Current() : std::u16string();
  }
  // The clauses a conversion of the whole reading gives.
  std::vector<std::u16string> Convert(const std::u16string& kana) {
    Compose(kana, 1);
    std::vector<std::u16string> out;
    for (int calls = 0; calls < kCallLimit; ++calls) {
      const short r = analysis_.sepamain();
      // Bit 0x02 says that a clause is ready in OutHyoki, bit 0x20 that the conversion is over.
      // One call may return both, so the clause is taken before the end is tested. OutHyokiLen is
      // in bytes: 山試験 is 6, hence 3 characters.
      if (r & 0x02) out.emplace_back(engine_.OutHyoki, engine_.OutHyokiLen / 2);
      if (r & 0x20) return out;
    }
    ADD_FAILURE() << "the conversion did not end";
    return out;
  }

  tag_GAK_WORK work_;
  tag_GAK_PAR par_[3];
  tagGAKTGT tgt_[3] = {};
  tagGAKINF inf_[2] = {};
};

TEST_F(LearnKugiTest, TwoClausesTheUserJoinedAreOneClauseOnTheNextConversion) {
  // The starting point: three clauses before any learning. Without it the two clauses expected
  // later would not prove that the joined word made the difference.
  ASSERT_EQ((std::vector<std::u16string>{u"山", u"試験", u"私"}), Convert(u"ﾔﾏﾃｽﾄﾜﾀｼ"));
  // The user made 山試験 one clause and committed it with its particle.
  Clause yama = Make(u"ﾔﾏ", u"山");
  Clause test = Make(u"ﾃｽﾄﾆ", u"試験に", 1);
  // The particle's code is cut from the reading and its character from the notation: ﾔﾏ and ﾃｽﾄ
  // make five codes, 山 and 試験 three characters.
  EXPECT_EQ(1, Learn(yama, test));
  EXPECT_EQ(u"山試験", Word(u"ﾔﾏﾃｽﾄ"))
      << "the clause before and the committed word, without its particle";
  EXPECT_EQ((std::vector<std::u16string>{u"山試験", u"私"}), Convert(u"ﾔﾏﾃｽﾄﾜﾀｼ"));
  // A compound word is registered the same way.
  Clause kuibu = Make(u"ｸｲﾌﾞ", u"杭部");
  // Here yama is the later clause, although it was the earlier one above; Learn describes both
  // slots again on each call.
  EXPECT_EQ(1, Learn(kuibu, yama, GAKU_KUGIRI | GAKU_FUKUGO | 0x0001));
  EXPECT_EQ(u"杭部山", Word(u"ｸｲﾌﾞﾔﾏ"));
}

TEST_F(LearnKugiTest, ACommitWhoseBoundaryTheUserMovedTeachesTheNextConversion) {
  // The committed composition as the session leaves it: 山 | 試験に, the
  // second clause marked for segmentation learning with the one before.
  analysis_.m_pGakuWork = nullptr;
  // The copy of the notation below writes through pMentionString, so it has to point at the buffer
  // first.
  engine_.pMentionString = engine_.MentionString;
  engine_.pKanaReadSource = engine_.KanaReadSource;
  engine_.pRomaString = engine_.RomaString;
  const std::string yomi = Yomi(u"ﾔﾏﾃｽﾄﾆ");
  const std::u16string hyoki = u"山試験に";
  std::memcpy(engine_.pKanaString, yomi.data(), yomi.size());
  std::memcpy(engine_.pMentionString, hyoki.data(), 2 * hyoki.size());
  // Entry i is where clause i starts and entry i + 1 where it ends, so two clauses take three
  // entries. The reading counts codes (2, then 2 + 4 = 6), the notation bytes (山 ends at 2, all
  // four characters at 8).
  const short stops[] = {0, 2, 6}, hyokiStops[] = {0, 2, 8};
  for (int i = 0; i < 3; ++i) {
    engine_.KanaStopTbl[i] = stops[i];
    engine_.MentionStopTbl[i] = hyokiStops[i];
  }
  for (int i = 0; i < 2; ++i) {
    engine_.WordInfo[i].clear();
    engine_.WordInfo[i].TangoNo = kPlainWord;
    engine_.WordInfo[i].HinsiInfo[13] = 0x40;
    // Both clauses come from the default dictionary, the same condition that SetUp arranges
    // through dwClauseDic.
    engine_.bunGakuTblDic[i] = static_cast<unsigned char>(analysis_.GetDefaultDic());
  }
  engine_.WordInfo[0].WordHyoLen = 2;
  engine_.WordInfo[1].WordHyoLen = 4;
  // The word's 4 bytes run from 2 to 6 and leave に, bytes 6 to 8, as the tail that this one
  // ancillary code stands for.
  engine_.WordInfo[1].FuzoYomiLen = 1;
  engine_.bunGakuTbl[0] = 0;
  engine_.bunGakuTbl[1] = GAKU_KUGIRI | 0x0001;
  // The argument is the number of clauses. The test opens no learning transaction of its own here,
  // unlike Learn.
  ASSERT_EQ(1, analysis_.GakuMain(2));
  EXPECT_EQ((std::vector<std::u16string>{u"山試験", u"私"}), Convert(u"ﾔﾏﾃｽﾄﾜﾀｼ"));
  EXPECT_EQ((std::vector<std::u16string>{u"山", u"私"}), Convert(u"ﾔﾏﾜﾀｼ")) << "other readings as before";
}

TEST_F(LearnKugiTest, ClausesThatAreNotJoined) {
  // change alters the clauses, the work area or the engine after the defaults are in place, and
  // nullptr leaves them alone. typeAfter is the learning type GKugiMain must leave behind. The
  // first case has 30 + 3 = 33 codes.
  const struct {
    const char* what;
    std::u16string before, beforeHyoki, now, nowHyoki;
    int fuzo;
    WORD type;
    void (*change)(Clause& before, Clause& now, tag_GAK_WORK& work, CConvertEngine& ce);
    WORD typeAfter;
  } cases[] = {
      {"a joined reading of 33 codes", u"ﾔﾏﾔﾏﾔﾏﾔﾏﾔﾏﾔﾏﾔﾏﾔﾏﾔﾏﾔﾏﾔﾏﾔﾏﾔﾏﾔﾏﾔﾏ", u"山", u"ﾃｽﾄ", u"試験", 0,
       0x0401, nullptr, 0x0401},
      {"a bare copula in hiragana after a noun", u"ﾔﾏ", u"山", u"ﾃﾞｽ", u"です", 0, 0x0601, nullptr,
       0x0001},
      {"a word of the clause before that never joins", u"ﾔﾏ", u"山", u"ﾃｽﾄ", u"試験", 0, 0x0401,
       [](Clause& b, Clause&, tag_GAK_WORK&, CConvertEngine&) { b.word.TangoNo |= 0x01000000; },
       0x0401},
      {"a word marked in its ninth information byte", u"ﾔﾏ", u"山", u"ﾃｽﾄ", u"試験", 0, 0x0401,
       [](Clause&, Clause& n, tag_GAK_WORK&, CConvertEngine&) { n.word.HinsiInfo[9] = 0x08; }, 0x0401},
      {"a word of another dictionary", u"ﾔﾏ", u"山", u"ﾃｽﾄ", u"試験", 0, 0x0401,
       [](Clause&, Clause&, tag_GAK_WORK& w, CConvertEngine&) { w.dwClauseDic = 5; }, 0x0401},
      {"a clause joined already", u"ﾔﾏ", u"山", u"ﾃｽﾄ", u"試験", 0, 0x0401,
       [](Clause&, Clause& n, tag_GAK_WORK&, CConvertEngine&) { n.word.TangoNo = 0x84000000; }, 0x0401},
      {"a word with a comment while such words are not joined", u"ﾔﾏ", u"山", u"ﾃｽﾄ", u"試験", 0,
       0x0401,
       [](Clause& b, Clause&, tag_GAK_WORK&, CConvertEngine& ce) {
         b.word.KohoSrc = 1;
         ce.CmntKugiriLearn = 0;
       },
       0x0401},
  };
  for (const auto& c : cases) {
    Clause before = Make(c.before, c.beforeHyoki);
    Clause now = Make(c.now, c.nowHyoki, c.fuzo);
    // The changes made by a case outlast it, so the switch and the dictionary are put back each
    // time. Otherwise dictionary 5 would stay in force and later cases would be left unjoined for
    // the wrong reason.
    engine_.CmntKugiriLearn = 1;
    work_.dwClauseDic = work_.dwDefaultDic;
    if (c.change != nullptr) c.change(before, now, work_, engine_);
    // The result is 1 although nothing is joined, so only the learning type and the lookup below
    // tell the outcome.
    EXPECT_EQ(1, Learn(before, now, c.type)) << c.what;
    EXPECT_EQ(c.typeAfter, work_.wType) << c.what;
    // Every case has fuzo 0, so the two whole readings together are what a join would have
    // registered.
    EXPECT_EQ(u"", Word(c.before + c.now)) << c.what;
  }
  // The same word with a comment is joined when the switch is on.
  Clause before = Make(u"ﾔﾏ", u"山");
  Clause now = Make(u"ﾃｽﾄ", u"試験");
  before.word.KohoSrc = 1;
  engine_.CmntKugiriLearn = 1;
  EXPECT_EQ(1, Learn(before, now));
  // The loop has just found no word for this reading, so the one found now comes from this call.
  EXPECT_EQ(u"山試験", Word(u"ﾔﾏﾃｽﾄ"));
}

TEST_F(LearnKugiTest, TheLiteraryStyleWithAKanaRestrictionLocksLearning) {
  // The passing rows pair mode 0 with filter 0x01 and mode 2 with 0x04, both in style 0x2000.
  // Filter 0x07 contains both of those bits, so in the rows that use it the mode or the style is
  // what turns the answer to false.
  const struct {
    short henMode, style;
    WORD filter;
    bool on;
  } cases[] = {
      {0, 0x2000, 0x01, true},   {2, 0x2000, 0x04, true},  {1, 0x2000, 0x07, false},
      {0, 0x1000, 0x07, false},  {0, 0x2000, 0x00, false}, {0, 0x2000, 0x08, false},
  };
  for (const auto& c : cases) {
    engine_.HenMode = c.henMode;
    engine_.ExpressionStyle = c.style;
    engine_.WrittenKanaFilterMode = c.filter;
    EXPECT_EQ(c.on, analysis_.LiteraryStyleOn())
        << "mode " << c.henMode << " style " << c.style << " filter " << c.filter;
  }
}

TEST_F(LearnKugiTest, TheSegmentationInformationIsTheCommittedWord) {
  const struct {
    const char* what;
    std::u16string kana, hyoki;
    int fuzo;
    BYTE yomiLen;  // 0: no information
    // Counted in characters and compared with byKugiri2: 試験 is 2 here though its WordHyoLen is 4.
    // Not checked when yomiLen is 0.
    BYTE hyokiLen;
  } cases[] = {
      {"the word without its particle", u"ﾃｽﾄﾆ", u"試験に", 1, 3, 2},
      {"a word starting with a long-vowel mark", u"ｰﾃ", u"ーて", 0, 0, 2},
      {"a word without a notation", u"ﾃｽﾄ", u"", 0, 0, 0},
  };
  for (const auto& c : cases) {
    Clause before = Make(u"ﾔﾏ", u"山");
    Clause now = Make(c.kana, c.hyoki, c.fuzo);
    Describe(1, before);
    Describe(0, now);
    tagKGRINF info{};
    // A value none of the cases expects, so that a length of 0 must have been written by
    // GKugiSetInf and is not left over from the zeroed structure.
    info.byYomiLen = 9;
    EXPECT_EQ(1, analysis_.GKugiSetInf(&info)) << c.what;
    EXPECT_EQ(c.yomiLen, info.byYomiLen) << c.what;
    // With no information only the zero length counts; the other fields are not looked at.
    if (c.yomiLen == 0) continue;
    EXPECT_EQ(Yomi(c.kana).substr(0, c.yomiLen), std::string(reinterpret_cast<char*>(info.abyYomi)))
        << c.what;
    EXPECT_EQ(c.hyokiLen, info.byKugiri2) << c.what;
  }
}

TEST_F(LearnKugiTest, ReadingAttributesSpreadOverTheRomajiTypedForEachCode) {
  // ｶ typed "ka", ﾝ typed "nn", a position inside a typed unit (-1), ｱ "a".
  const short pos[] = {10, 12, 14, -1, 15};
  const unsigned char a1[] = {1, 2, 3, 4}, a2[] = {5, 6, 7, 8};
  unsigned char o1[8] = {}, o2[8] = {};
  // The positions start at 10, so the output index is the position less 10. Letters 10 and 11 take
  // attribute 1, and 12 and 13 take 2. Letter 14 belongs to the third and fourth codes together
  // and takes the fourth's, so 3 and 7 do not appear. The count is 15 - 10 = 5.
  EXPECT_EQ(5, CAnalysis::KanaAtrToRomaAtr(o1, o2, pos, a1, a2, 4, 8));
  EXPECT_EQ(0, std::memcmp(o1, "\x01\x01\x02\x02\x04", 5));
  EXPECT_EQ(0, std::memcmp(o2, "\x05\x05\x06\x06\x08", 5));
  // Room for three letters ends between the two letters of the second code.
  EXPECT_EQ(3, CAnalysis::KanaAtrToRomaAtr(o1, o2, pos, a1, a2, 4, 3)) << "no more than the room";
}

TEST_F(LearnKugiTest, TheCompoundEnglishCheck) {
  const struct {
    const char* what;
    std::u16string before, now;
    void (*change)(Clause& before, Clause& now);
    int result;
    short length;  // when the result is 1
  } cases[] = {
      {"the romaji reads as the same two clauses", u"ab", u"cd", nullptr, 0, 0},
      {"the clause before is one code", u"b", u"cd", nullptr, 0, 0},
      {"the clause before ends in a kana", u"aｶ", u"cd", nullptr, 0, 0},
      {"typed in alphabet mode", u"ab", u"cd", [](Clause& b, Clause&) { b.attr[0] = 0x10; }, 0, 0},
      {"romaji typed for the word starts with no letter", u"ab", u"cd",
       [](Clause&, Clause& n) { n.roma[0] = '-'; }, 0, 0},
      {"an address word", u"ab", u"cd", [](Clause& b, Clause&) { b.word.TangoNo = 0x08000000; }, 0, 0},
      {"romaji too long to be checked", u"ab", u"cd",
       [](Clause& b, Clause&) { b.roma.assign(300, 'a'); }, 1, 0},
  };
  for (const auto& c : cases) {
    Clause before = Make(c.before, c.before);
    Clause now = Make(c.now, c.now);
    // Letters are their own romaji.
    before.roma = before.yomi;
    now.roma = now.yomi;
    // Runs after the romaji is set, because two cases edit it and their changes would be
    // overwritten otherwise.
    if (c.change != nullptr) c.change(before, now);
    Describe(1, before);
    Describe(0, now);
    // Set after Describe so that the length is that of the romaji, 300 letters in the last case,
    // and not of the two codes.
    par_[1].nRomaLen = static_cast<short>(before.roma.size());
    unsigned char reading[40] = {};
    // Starts at -1 so that the 0 expected with result 1 must have been written by the check.
    short length = -1;
    EXPECT_EQ(c.result, analysis_.GFukueiChk(reading, &length)) << c.what;
    if (c.result == 1) {
      EXPECT_EQ(c.length, length) << c.what;
    }
  }
}

}  // namespace
