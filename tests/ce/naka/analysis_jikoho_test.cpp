// The candidate list of the clause in focus, built by a next-candidate
// run over a small dictionary made by the test and the standard grammar
// set: the current candidate first, the words of its own stem length, the
// longer and then the shorter stems, address forms of a postal code, and
// the after-conversion forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "ce/fixed_clock.h"
#include "ce/naka/analysis_dic_fixture.h"
#include "ce/naka/cmnt_kind.h"
#include "ce/naka/koho_list_fixture.h"
#include "ce/naka/sep_addr.h"

namespace {

using quibtest::Yomi;
using Strings = std::vector<std::u16string>;

class AnalysisJikohoTest : public quibtest::AnalysisDicFixture {
 protected:
  void SetUp() override {
    AnalysisDicFixture::SetUp();
    analysis_.NakaInit();
    ASSERT_EQ(1, analysis_.NakaNewMemory());
    ASSERT_EQ(1, engine_.InitKoho());
    engine_.m_nSepKind = 2;  // the next candidate of the current clause
  }

  // The clause reading, and the current candidate as the session puts it
  // at index 0: a notation covering `covered` codes.
  void Clause(const std::u16string& kana, const std::u16string& current, int covered,
              unsigned char attr = 0) {
    yomi_ = Yomi(kana);
    attr_.assign(yomi_.size() + 8, attr);
    yomi_.append(8, '\0');
    analysis_.m_pYomi = reinterpret_cast<unsigned char*>(yomi_.data());
    analysis_.m_pYomiAtr = attr_.data();
    analysis_.m_nYomiLen = static_cast<SHORT>(Yomi(kana).size());
    HTBL& e0 = engine_.KohoTable[0];
    e0.clear();
    e0.WordHyoLen = static_cast<BYTE>(2 * current.size());
    e0.FuzoYomiLen = static_cast<BYTE>(analysis_.m_nYomiLen - covered);
    e0.TangoNo = 0x80000000;
    for (size_t i = 0; i < current.size(); ++i) {
      engine_.KohoBuf[2 * i] = static_cast<unsigned char>(current[i] & 0xFF);
      engine_.KohoBuf[2 * i + 1] = static_cast<unsigned char>(current[i] >> 8);
    }
    engine_.KohoCount = 1;
    engine_.KohoBufUsed = static_cast<short>(2 * current.size());
  }
  // The typed romaji of the clause, one reading code per letter pair.
  void Romaji(const std::string& roma, std::vector<short> map) {
    roma_ = roma;
    map_ = std::move(map);
    engine_.pRomaString = reinterpret_cast<unsigned char*>(roma_.data());
    engine_.pRomaAdjust = map_.data();
  }
  // Phrase assembly of slot 1 in the next-candidate run, which ends in
  // the candidate list.
  void Run() {
    analysis_.m_nParaStep = 1;
    analysis_.ParaInit(0);
    analysis_.m_nSettouCnt = 0;
    EXPECT_EQ(0, analysis_.ParaMake());
  }
  // A candidate row of the first slot covering the whole clause.
  void Row(int r, int stemEnd) {
    KHTBL& row = analysis_.m_pKhTbl[r];
    row = KHTBL{};
    row.byState = KHSTATE_COMPLETE;
    row.byKind = 0x80;
    row.realln = static_cast<BYTE>(analysis_.m_nYomiLen);
    row.byStemEnd = static_cast<BYTE>(stemEnd);
    row.byGobiEnd = static_cast<BYTE>(stemEnd);
    row.abyHinsi[13] = 0x80;
  }
  std::u16string Text(int i) {
    WCHAR out[kHyokiUnits + 1];
    return std::u16string(out, analysis_.getHyokiAtKoho(i, out));
  }
  Strings Texts() {
    Strings out;
    for (int i = 0; i < engine_.KohoCount; ++i) out.push_back(Text(i));
    return out;
  }
  // The entries in the order they were written (their texts lie in the
  // buffer in that order).
  Strings WriteOrder() {
    std::vector<int> order;
    for (int i = 0; i < engine_.KohoCount; ++i) order.push_back(i);
    std::sort(order.begin(), order.end(), [this](int a, int b) {
      return engine_.KohoTable[a].HyokiPos < engine_.KohoTable[b].HyokiPos;
    });
    Strings out;
    for (int i : order) out.push_back(Text(i));
    return out;
  }
  static Strings Sorted(Strings s) {
    std::sort(s.begin(), s.end());
    return s;
  }
  int Find(const Strings& list, const std::u16string& text) {
    const auto it = std::find(list.begin(), list.end(), text);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
  }

  std::string yomi_, roma_;
  std::vector<unsigned char> attr_;
  std::vector<short> map_;
};

TEST_F(AnalysisJikohoTest, ANextCandidateRunListsTheWordsOfTheReadingAndItsAfterConversionForms) {
  Register(u"ｶ", u"欠", quibtest::kGodanKa);
  Register(u"ｶｸ", u"角");
  Register(u"ｶｸ", u"核");
  Clause(u"ｶｸ", u"書", 1);  // 書く: the verb stem and its ending
  Romaji("kaku", {0, 2, 4});
  engine_.KohoAthenAddMode = 0x07;  // hiragana, katakana, full-width romaji
  Run();
  // The words as they were read: the current candidate's own stem length
  // (書く itself is not listed again), then the longer stem, then the
  // after-conversion forms.
  const Strings written = WriteOrder();
  ASSERT_EQ(9u, written.size());
  EXPECT_EQ((Strings{u"書く", u"欠く"}), Strings(written.begin(), written.begin() + 2));
  EXPECT_EQ(Sorted({u"角", u"核"}), Sorted(Strings(written.begin() + 2, written.begin() + 4)));
  EXPECT_EQ((Strings{u"かく", u"カク", u"ｋａｋｕ", u"ＫＡＫＵ"}),
            Strings(written.begin() + 4, written.end() - 1));
  EXPECT_EQ(u"Ｋａｋｕ", written.back());

  // Shown: the current candidate first, the learned dictionary words by
  // their priority, the derived forms behind them with each case variant
  // right behind its base.
  const Strings list = Texts();
  EXPECT_EQ(u"書く", list[0]);
  EXPECT_EQ(Sorted({u"欠く", u"核", u"角"}), Sorted(Strings(list.begin() + 1, list.begin() + 4)));
  for (int i = 2; i < 4; ++i) {
    EXPECT_GE(engine_.KohoTable[i - 1].Priority, engine_.KohoTable[i].Priority) << i;
  }
  EXPECT_EQ((Strings{u"かく", u"カク", u"ｋａｋｕ", u"ＫＡＫＵ", u"Ｋａｋｕ"}),
            Strings(list.begin() + 4, list.end()));
  EXPECT_EQ(0, engine_.ZnhnUnityStage) << "no list is being built any more";
}

TEST_F(AnalysisJikohoTest, LongerStemsFollowTheCurrentStemLengthAndShorterOnesComeLast) {
  Register(u"ｸ", u"九");
  Register(u"ｸｲ", u"悔");
  Clause(u"ｸｲﾌﾞ", u"句意", 2);  // 句意 + ぶ
  Row(0, 1);
  Row(1, 4);
  Row(2, 2);
  EXPECT_EQ(0, analysis_.Jikoho());
  const Strings written = WriteOrder();
  ASSERT_EQ(5u, written.size());
  EXPECT_EQ(u"句意ぶ", written[0]);
  EXPECT_EQ(u"悔ぶ", written[1]) << "stem length 2 first";
  EXPECT_EQ(Sorted({u"久伊部", u"杭部"}), Sorted(Strings(written.begin() + 2, written.begin() + 4)))
      << "then the longest, 4";
  EXPECT_EQ(u"九いぶ", written[4]) << "then the shorter, 1";
  EXPECT_EQ(4, engine_.m_nKohoLongest);
  EXPECT_EQ(2, engine_.m_nKohoFirstLen);
}

TEST_F(AnalysisJikohoTest, ARowEndingInAWordThatMayNotEndAPhraseIsNotListed) {
  // ｶｲｲﾝ: 会員, and 怪異 with one ancillary ﾝ behind it. Where that word
  // may not end a phrase (the の of 僕んち) the row glues a stray ん to the
  // noun and gives no candidate; where it may, the candidate stands.
  Register(u"ｶｲｲﾝ", u"会員");
  Register(u"ｶｲｲ", u"怪異");
  for (const bool phraseEnd : {false, true}) {
    Clause(u"ｶｲｲﾝ", u"会員", 4);
    Row(0, 4);
    Row(1, 3);
    analysis_.m_pKhTbl[1].byFuzoCnt = 1;
    analysis_.m_pKhTbl[1].abyFuzoEnd[0] = phraseEnd ? 4 : 4 | 0x40;
    EXPECT_EQ(0, analysis_.Jikoho());
    const Strings list = Texts();
    EXPECT_EQ(u"会員", list[0]);
    EXPECT_EQ(phraseEnd ? 1 : -1, Find(list, u"怪異ん")) << "may end a phrase: " << phraseEnd;
  }
}

TEST_F(AnalysisJikohoTest, APostalCodeOffersTheShortenedAddressBeforeTheFullOneWhenAsked) {
  // A postal-code word, taken into the user dictionary with its part of
  // speech in analysis form: a place name (bytes 12, 13) of the
  // postal-code kind (byte 7).
  std::string reading = "123-4567";
  std::u16string notation = u"東京都港区芝公園";
  BYTE form[20] = {};
  form[7] = 3;
  form[12] = 0x10;
  form[13] = 0x80;
  tagDICGET get{};
  get.pYomi = reinterpret_cast<unsigned char*>(reading.data());
  get.pwzHyoki = notation.data();
  get.pHinsi = form;
  ASSERT_EQ(1, analysis_.AppendWordTorikomi(&get, 0xFFFFFFFF, nullptr));

  for (const BYTE order : {1, 0}) {
    engine_.AddrOutputMode = 2;
    engine_.AddrOutputLearned = order;
    engine_.PreBunsetuNum = 0;
    engine_.CurBunsetuNum = 1;
    Clause(u"123-4567", u"１２３－４５６７", 8);
    Row(0, 8);
    EXPECT_EQ(0, analysis_.Jikoho());
    const Strings list = Texts();
    ASSERT_EQ(3u, list.size()) << "order " << int{order};
    if (order == 1) {
      EXPECT_EQ((Strings{u"１２３－４５６７", u"港区芝公園", u"東京都港区芝公園"}), list);
    } else {
      EXPECT_EQ((Strings{u"１２３－４５６７", u"東京都港区芝公園", u"港区芝公園"}), list);
    }
    EXPECT_EQ(std::u16string(u"東京都"), analysis_.m_pAddrMgr->getPrefectureStr(0))
        << "the prefecture is kept for learning";
  }
}

TEST_F(AnalysisJikohoTest, AReadingTypedInAlphabetModeGetsOnlyItsRomajiForms) {
  Clause(u"abc", u"ａｂｃ", 3, 0x20);
  Romaji("abc", {0, 1, 2, 3});
  engine_.KohoAthenAddMode = 0x1F;
  ASSERT_EQ(0, analysis_.atoHenkanMake(0x1F, 0));
  const Strings list = Texts();
  for (const std::u16string& t : list) {
    for (char16_t c : t) {
      EXPECT_FALSE((c >= 0x3041 && c <= 0x30F6) || (c >= 0xFF61 && c <= 0xFF9F)) << "no kana";
    }
  }
  for (const std::u16string t : {u"ＡＢＣ", u"Ａｂｃ", u"abc", u"ABC", u"Abc"}) {
    EXPECT_NE(-1, Find(list, t));
  }
  EXPECT_EQ(1, std::count(list.begin(), list.end(), u"ａｂｃ")) << "all small is the base form";
}

TEST_F(AnalysisJikohoTest, AnUnregisteredReadingLosesItsTrailingParticlesOneByOne) {
  Clause(u"ﾎｹﾞﾆﾊ", u"ほげには", 5);
  analysis_.ParseFuzoInit();
  engine_.KohoCount = 0;  // no current candidate yet
  engine_.KohoBufUsed = 0;
  ASSERT_EQ(0, analysis_.KataMake());
  const Strings list = Texts();
  ASSERT_GE(list.size(), 3u);
  // The whole reading, then the reading without each particle in turn
  // (shown with the particle as tail kana).
  EXPECT_EQ((Strings{u"ホゲニハ", u"ホゲニは", u"ホゲには"}),
            Strings(list.begin(), list.begin() + 3));
}

TEST_F(AnalysisJikohoTest, AClauseEndingInAFullStopShowsTheStopBehindTheCandidate) {
  // The current candidate spelled the stop itself.
  Clause(u"ｶｸ｡", u"角。", 3);
  EXPECT_EQ(0, analysis_.Jikoho());
  EXPECT_EQ(2, engine_.KohoTable[0].WordHyoLen) << "one unit less";
  EXPECT_EQ(1, engine_.KohoTable[0].FuzoYomiLen);
  EXPECT_EQ(u"角。", Text(0)) << "the stop comes back as tail kana";

  // A text under reconversion is offered without its stop too.
  Clause(u"ｶｸ｡", u"角", 2);
  const std::u16string before = u"書く。";
  engine_.m_pReconvOrg = before.c_str();
  EXPECT_EQ(0, analysis_.Jikoho());
  engine_.m_pReconvOrg = nullptr;
  const Strings list = Texts();
  const int i = Find(list, u"書く。");
  ASSERT_NE(-1, i);
  EXPECT_EQ(4, engine_.KohoTable[i].WordHyoLen) << "書く, and the stop as tail";
}

// The comments of a word: the substitutes a comment record brings are
// written as sub-candidates right behind the word.
class KohoCommentTest : public quibtest::KohoListFixture {
 protected:
  // The word's main entry at index 1, behind the current candidate.
  short Main(const std::u16string& notation) {
    Add(u"角", 2);
    Add(notation, 2);
    return 1;
  }
  tagCMNTGET Record(WORD kind, const std::u16string& text, std::vector<const WCHAR*> subst = {}) {
    tagCMNTGET r{};
    r.wKind = kind;
    text.copy(r.wzCmnt, text.size());
    r.wRelatedCount = static_cast<WORD>(subst.size());
    for (size_t i = 0; i < subst.size(); ++i) r.apwzRelated[i] = subst[i];
    return r;
  }
};

TEST_F(KohoCommentTest, ATrademarkBringsItsSubstitutesLinkedToTheWord) {
  engine_.HomonymSubstituteMode = 1;
  short main = Main(u"核");
  Add(u"格", 2);
  const tagCMNTGET r = Record(CMNT_SYOUHYOU, u"", {u"画", u"閣"});
  int plain = 0;
  ASSERT_EQ(0, analysis_.SetKohoBufSubCmnt(r, 2, &main, &plain));
  EXPECT_EQ(1, plain);
  EXPECT_EQ((Strings{u"角", u"核", u"画", u"閣", u"格"}), Texts());
  for (int i : {2, 3}) {
    EXPECT_TRUE(Entry(i).TangoNo & quibtest::kSubWord) << i;
    EXPECT_EQ(2, Entry(i).GroupTop) << "names 核 (1-based)";
    EXPECT_EQ(1, Entry(i).GroupSub) << "and its first plain comment";
  }
  // Without homonym substitution they follow the word unlinked.
  engine_.KohoCount = 0;
  engine_.KohoBufUsed = 0;
  engine_.HomonymSubstituteMode = 0;
  main = Main(u"核");
  plain = 0;
  ASSERT_EQ(0, analysis_.SetKohoBufSubCmnt(r, 2, &main, &plain));
  EXPECT_EQ(0, Entry(2).GroupTop);
}

TEST_F(KohoCommentTest, ADateKeywordBringsTheDatesItNamesWithTheirComments) {
  quibtest::FixedClock clock(2024, 3, 15);
  short main = Main(u"明日");
  int plain = 0;
  const tagCMNTGET r = Record(CMNT_DATE_KEYWORD, u"1,,,+1");
  engine_.DateKeywordConv = 0;
  ASSERT_EQ(0, analysis_.SetKohoBufSubCmnt(r, 2, &main, &plain));
  EXPECT_EQ(2, Count()) << "the setting off: no dates";
  engine_.DateKeywordConv = 1;
  ASSERT_EQ(0, analysis_.SetKohoBufSubCmnt(r, 2, &main, &plain));
  EXPECT_EQ(0, plain) << "a date keyword is no plain comment";
  EXPECT_EQ((Strings{u"角", u"明日", u"2024/03/16"}), Texts());
  EXPECT_EQ(u"明日の日付", Comment(2));
  EXPECT_TRUE(Entry(2).TangoNo & 0x00800000) << "marked as having a comment";
}

TEST_F(KohoCommentTest, AKatakanaMisreadingOffersItsTextAndMarksTheWord) {
  short main = Main(u"曹");
  int plain = 0;
  const tagCMNTGET r = Record(CMNT_GODOKU, u"ソウ");
  analysis_.m_dwWordInfo = 5;
  ASSERT_EQ(0, analysis_.SetKohoBufSubCmnt(r, 2, &main, &plain));
  EXPECT_EQ((Strings{u"角", u"曹", u"ソウ"}), Texts());
  EXPECT_TRUE(analysis_.m_dwWordInfo & 0x80000000);
  EXPECT_TRUE(analysis_.m_byWordInfo[9] & 0x08);
  // A misreading comment without katakana offers nothing.
  const tagCMNTGET plainText = Record(CMNT_GODOKU, u"そう");
  ASSERT_EQ(0, analysis_.SetKohoBufSubCmnt(plainText, 2, &main, &plain));
  EXPECT_EQ(3, Count());
}

}  // namespace
