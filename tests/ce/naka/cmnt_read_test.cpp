// Comments read from the dictionaries after a conversion: a session on a
// dictionary set the test makes, whose words carry comment records the
// test attaches through the engine; the conversion reads them into the
// clauses' comment texts, the proof-reading comment data and the
// automatic substitutions, and the composition shows them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ce/kousei_mode.h"
#include "ce/naka/analysis.h"
#include "ce/naka/bunsetu.h"
#include "ce/naka/cmnt_manager.h"
#include "ce/naka/douongo_cmnt_data.h"
#include "ce/naka/prf_records.h"
#include "ce/soto/dic_session.h"

namespace {

using quibtest::Data;
using quibtest::Yomi;

constexpr DWORD kAutoSubstituted = 0x01000000;
constexpr DWORD kOpenReadWrite = 0xC0000000u;

class CmntReadTest : public quibtest::DicSession {
 protected:
  void SetUp() override {
    DicSession::SetUp();
    cmnt_ = Data(session_).m_pCmntManager;
    ASSERT_NE(nullptr, cmnt_);
  }

  // A comment record on a word of set 0, added as a dictionary tool adds
  // it (utility command 525 on the set opened for writing).
  void Comment(const std::u16string& kana, std::u16string notation, WORD kind,
               const std::u16string& text, const std::vector<std::u16string>& substs = {},
               DWORD mark = 0, DWORD refusedWith = 0) {
    tagCMNTPAC pac{};
    pac.wKind = kind;
    std::copy(text.begin(), text.end(), pac.wzCmnt);
    pac.dwMark = mark;
    pac.wRelatedCount = static_cast<WORD>(substs.size());
    for (size_t i = 0; i < substs.size(); ++i)
      std::copy(substs[i].begin(), substs[i].end(), pac.awzRelated[i]);
    std::string reading = Yomi(kana);
    tagTANGO word{reinterpret_cast<unsigned char*>(reading.data()), notation.data(),
                  quibtest::kNounWord, TANGO_KIND_USER};
    tagDICSET selector{};
    tagUTPAC r{};
    r.pDicSet = &selector;
    r.dwParam1 = 20;
    r.dwParam2 = kOpenReadWrite;
    ASSERT_EQ(1, Dic().CallDicUtl(DICUTL_OPEN, &r)) << r.dwError;
    r = tagUTPAC{};
    r.pDicSet = &selector;
    r.pTango = &word;
    r.pData1 = &pac;
    EXPECT_EQ(refusedWith == 0 ? 1 : 0, Dic().CallDicUtl(DICUTL_APPEND_CMNT, &r)) << r.dwError;
    if (refusedWith != 0) {
      EXPECT_EQ(refusedWith, r.dwError);
    }
    r = tagUTPAC{};
    r.pDicSet = &selector;
    Dic().CallDicUtl(DICUTL_CLOSE, &r);
  }
  // Types the romaji and converts: the composition as the packet shows it.
  std::u16string Convert(const std::string& romaji) {
    Type(romaji);
    const QUIBCEPACKET p = Key(QUIBCE_KEY_SPACE);
    return std::u16string(p.pCompText, p.wCompLen);
  }
  std::u16string Text(short k) const {
    const WCHAR* text = cmnt_->getCmntStr(k);
    return text == nullptr ? u"" : std::u16string(text, cmnt_->getCmntStrLen(k));
  }
  std::u16string Notation(short k) const {
    const int from = ce_->MentionStopTbl[k] + ce_->PreMentionLen;
    const int to = ce_->MentionStopTbl[k + 1] + ce_->PreMentionLen;
    return std::u16string(reinterpret_cast<const char16_t*>(ce_->MentionString + from),
                          (to - from) / 2);
  }

  CCmntManager* cmnt_ = nullptr;
};

TEST_F(CmntReadTest, AUserCommentShowsBetweenTheCommentMarks) {
  Register(u"ｸｲﾌﾞ", u"久伊部");
  Comment(u"ｸｲﾌﾞ", u"久伊部", 254, u"駅の名前\n北口");
  const std::u16string shown = Convert("kuibu");
  EXPECT_EQ(u"久伊部≪駅の名前・北口≫", shown) << "line feeds show as middle dots";
  EXPECT_EQ(u"駅の名前\n北口", Text(0));
  EXPECT_EQ(1, cmnt_->IsCmntShown(0));
  EXPECT_TRUE(ce_->WordInfo[0].TangoNo & 0x00800000) << "the clause's word shows a comment";

  // The packet hands the focused clause's comment to the host.
  const QUIBCEPACKET p = Send(QUIBCE_REQ_REDISPLAY);
  ASSERT_NE(nullptr, p.pCmntText);
  EXPECT_EQ(u"駅の名前\n北口", std::u16string(p.pCmntText));
  ASSERT_NE(nullptr, p.pCmntRecord);
  EXPECT_EQ(0, p.pCmntRecord->wKouseiLen);
  EXPECT_TRUE(p.wChangeBits & QUIBCE_CHG_COMMENT);

  // With the display setting off, a user comment is not read.
  ce_->WordCommentMode = 0;
  cmnt_->initCmnt(0);
  EXPECT_EQ(0, cmnt_->updateAllCmnt(1));
  EXPECT_EQ(u"", Text(0));
}

// A comment is shown behind its word: one with a control code other than a
// line feed (an escape sequence) is refused, in its text or a substitution,
// and nothing is shown.
TEST_F(CmntReadTest, ACommentWithAControlCodeIsRefused) {
  constexpr DWORD kControlCharacter = 23;
  Register(u"ｸｲﾌﾞ", u"久伊部");
  Comment(u"ｸｲﾌﾞ", u"久伊部", 254, u"ab\x1B[2Jc", {}, 0, kControlCharacter);
  Comment(u"ｸｲﾌﾞ", u"久伊部", 4, u"", {u"a\x07" u"b"}, 0, kControlCharacter);
  EXPECT_EQ(u"久伊部", Convert("kuibu"));
}

TEST_F(CmntReadTest, ATrademarkCarriesItsSubstitutionsOnlyInTheGuideLine) {
  ce_->KouseiMode->SetOrgMode(CKouseiMode::KOUSEI_SYOUHYOU, 1);
  Register(u"ｺｰﾗ", u"コーラ");
  Comment(u"ｺｰﾗ", u"コーラ", 4, u"", {u"コーラ飲料"});
  Convert("ko-ra");
  EXPECT_EQ(u"商標名", Text(0));
  Data(session_).m_proofCmntPos = 1;
  cmnt_->initCmnt(0);
  EXPECT_EQ(1, cmnt_->updateAllCmnt(1));
  EXPECT_EQ(u"商標名→コーラ飲料", Text(0));
}

TEST_F(CmntReadTest, AMisuseRecordBecomesTheClausesCommentData) {
  Register(u"ｸｲﾌﾞ", u"久伊部");
  Comment(u"ｸｲﾌﾞ", u"久伊部", 5, u"誤用の説明");
  Comment(u"ｸｲﾌﾞ", u"久伊部", 255, u"駅");
  Convert("kuibu");
  EXPECT_EQ(1, cmnt_->IsKouseiCmntClause(0));
  CKouseiCmntData* data = cmnt_->getKouseiCmntFirstAt(0);
  ASSERT_NE(nullptr, data);
  EXPECT_EQ(5, data->GetKind());
  EXPECT_EQ(nullptr, cmnt_->getKouseiCmntNextAt(0));
  EXPECT_EQ(u"駅", Text(0)) << "the proof-reading record shows no text of its own";

  // The candidate list's reader passes over it to the next record, and
  // notes the clause.
  CAnalysis* a = Data(session_).m_pAnalysis;
  cmnt_->initCmnt(0);
  const std::string reading = Yomi(u"ｸｲﾌﾞ");
  std::memcpy(a->m_szLookYomi, reading.c_str(), reading.size() + 1);
  BYTE filter[kKkrHinLen];
  std::memset(filter, 0xFF, sizeof filter);
  BYTE info[kKkrHinLen] = {};
  WCHAR notation[kHyokiUnits] = {};
  tagDICGET get{};
  get.pYomi = a->m_szLookYomi;
  get.pHinsi = filter;
  get.pWordInfo = info;
  get.pwzHyoki = notation;
  ASSERT_EQ(1, a->GetFirst(&get, nullptr));
  ASSERT_EQ(static_cast<DWORD>(DICGET_FOUND), get.nResult);
  a->m_dwWordInfo = get.dwInfo;
  std::memcpy(a->m_byWordInfo, info, sizeof a->m_byWordInfo);
  tagCMNTGET record{};
  ASSERT_EQ(1, a->ReadCmntData(&record, 1));
  EXPECT_EQ(255, record.wKind);
  EXPECT_EQ(1, cmnt_->IsKouseiCmntClause(ce_->PreBunsetuNum));
  EXPECT_EQ(0, a->ReadCmntData(&record, 0)) << "no record left";
}

TEST_F(CmntReadTest, AMarkedUserCommentReplacesTheStemOnce) {
  Register(u"ｸｲﾌﾞ", u"久伊部");
  Comment(u"ｸｲﾌﾞ", u"久伊部", 255, u"旧名", {u"杭部"}, 1);
  EXPECT_EQ(u"杭部≪置換：旧名≫", Convert("kuibu"));
  EXPECT_EQ(u"杭部", Notation(0));
  EXPECT_TRUE(ce_->WordInfo[0].TangoNo & kAutoSubstituted);
  EXPECT_EQ(4, ce_->WordInfo[0].WordHyoLen);
  EXPECT_EQ(4, ce_->PreMentionLen + ce_->CurMentionLen);
  // Read again, the clause is not substituted twice but still counts.
  EXPECT_EQ(1, cmnt_->updateAllCmnt(1));
  EXPECT_EQ(u"置換：旧名", Text(0));
  EXPECT_EQ(u"杭部", Notation(0));
}

TEST_F(CmntReadTest, ASubstitutionOfMoreThan100UnitsIsNeitherMadeNorShown) {
  Register(u"ｸｲﾌﾞ", u"久伊部");
  Convert("kuibu");
  cmnt_->initCmnt(0);
  const std::u16string longOne(101, u'字');
  tagCMNTGET record{};
  record.wKind = 255;
  record.dwMark = 1;
  record.wRelatedCount = 1;
  record.apwzRelated[0] = longOne.c_str();
  std::u16string(u"旧名").copy(record.wzCmnt, 2);
  int shown = 0;
  EXPECT_EQ(0, cmnt_->SetCmntInfo(0, &record, 1,
                                  reinterpret_cast<const unsigned char (*)[20]>(
                                      ce_->WordInfo[0].HinsiInfo),
                                  &shown));
  EXPECT_EQ(0, shown);
  EXPECT_EQ(u"", Text(0));
  EXPECT_EQ(u"久伊部", Notation(0));
  EXPECT_FALSE(ce_->WordInfo[0].TangoNo & kAutoSubstituted);
}

// A word of a homophone group lists the words of its reading that share
// one of its own groups: "#12/$30" owns 12 and refers to 30, so it pairs
// with a word naming 12 in any form, not with one naming only 30.
TEST_F(CmntReadTest, AHomophoneGroupListsTheWordsSharingIt) {
  ce_->KouseiMode->SetOrgMode(CKouseiMode::KOUSEI_MODE, 1);
  ce_->KouseiMode->SetOrgMode(CKouseiMode::KOUSEI_DOUONGO_SITEKI, 1);
  const struct {
    const char16_t* notation;
    const char16_t* groups;
  } words[] = {{u"保証", u"#12/$30"}, {u"保障", u"12"}, {u"補償", u"$12"}, {u"歩哨", u"30"}};
  for (const auto& w : words) {
    Register(u"ﾎｼｮｳ", w.notation);
    Comment(u"ﾎｼｮｳ", w.notation, 14, w.groups);
  }
  Convert("hoshou");
  auto* data = dynamic_cast<CDouongoCmntData*>(cmnt_->getKouseiCmntFirstAt(0));
  ASSERT_NE(nullptr, data);
  CAnalysis* a = Data(session_).m_pAnalysis;
  CBunsetu view(ce_, session_, 0);
  const std::u16string converted = Notation(0);
  // Who pairs with whom, by the converted word's groups.
  std::vector<std::u16string> expected;
  if (converted == u"歩哨") {
    expected = {u"保証"};
  } else if (converted == u"保証") {
    expected = {u"保障", u"補償"};
  } else {
    expected = {u"保証", u"保障", u"補償"};
    expected.erase(std::find(expected.begin(), expected.end(), converted));
  }
  ASSERT_EQ(1, data->DoProof(a, ce_, view));
  std::vector<std::u16string> list = data->GetDouongoList();
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(converted, list[0]) << "the converted word comes first";
  list.erase(list.begin());
  std::sort(list.begin(), list.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(expected, list);

  // The hint: the entries between 【 and 】, split by ／.
  tag_PRFREPLACE record{};
  EXPECT_EQ(1, data->GetReplaceInfo(a, ce_, view, record, 1, 0));
  std::u16string hint = u"【";
  for (const std::u16string& e : data->GetDouongoList())
    hint += (hint.size() > 1 ? u"／" : u"") + e;
  EXPECT_EQ(hint + u"】よく似た同音語", std::u16string(record.wzAltText));
  EXPECT_EQ(static_cast<DWORD>(PRF_REP_ALT), record.dwFlags);

  // Off when the user's dictionary set is the active one.
  DWORD previous = 0;
  ASSERT_EQ(1, a->SetActiveDic(1, &previous));
  ASSERT_NE(a->GetDefaultDic(), a->GetActiveDic());
  EXPECT_EQ(0, data->DoProof(a, ce_, view));
  a->SetActiveDic(previous, &previous);
  EXPECT_EQ(1, data->DoProof(a, ce_, view));
  // Off without the setting.
  ce_->KouseiMode->SetOrgMode(CKouseiMode::KOUSEI_DOUONGO_SITEKI, 0);
  EXPECT_EQ(0, data->DoProof(a, ce_, view));
}

// A word alone in its group has no homophone to name.
TEST_F(CmntReadTest, AWordAloneInItsGroupGivesNoHint) {
  ce_->KouseiMode->SetOrgMode(CKouseiMode::KOUSEI_MODE, 1);
  ce_->KouseiMode->SetOrgMode(CKouseiMode::KOUSEI_DOUONGO_SITEKI, 1);
  Register(u"ﾎｼｮｳ", u"保証");
  Comment(u"ﾎｼｮｳ", u"保証", 14, u"#12");
  Register(u"ﾎｼｮｳ", u"歩哨");
  Comment(u"ﾎｼｮｳ", u"歩哨", 14, u"#30");
  Convert("hoshou");
  auto* data = dynamic_cast<CDouongoCmntData*>(cmnt_->getKouseiCmntFirstAt(0));
  ASSERT_NE(nullptr, data);
  CBunsetu view(ce_, session_, 0);
  EXPECT_EQ(0, data->DoProof(Data(session_).m_pAnalysis, ce_, view));
  EXPECT_EQ(1u, data->GetDouongoList().size());
}

}  // namespace
