// The commands on a shown conversion or candidate list: after-conversion
// kinds, the boundary and clause keys, copying the current candidate, and
// the switch to the other candidates and back. Conversion and the
// analyser's list are scripted: ｶﾝｼﾞ converts to 漢字 with a list of three.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ce/byway_candidate_mgr.h"
#include "edit_session.h"
#include "fake_spell_link.h"

namespace {

using quibtest::Data;
using quibtest::Peer;

class ListCommandsTest : public quibtest::EditSession {
 protected:
  void SetUp() override {
    EditSession::SetUp();
    ce_->HenMode = 0;
  }
  // Types ｶﾝｼﾞ and converts it; the analyser's list is 漢字 (the clause),
  // 候1, 候2.
  void Converted() {
    Type("kanji");
    Script({{4, u"漢字"}});
    const auto scripted = Data(session_).m_segmentStep;
    Data(session_).m_segmentStep = [this, scripted] {
      if (ce_->m_nSepKind != 2) return scripted();
      for (int k = ce_->KohoCount; k < 3; ++k) Add(u"候" + std::u16string(1, char16_t(u'0' + k)));
      return static_cast<short>(0x20);
    };
    Key(QUIBCE_KEY_SPACE);
    ASSERT_EQ(kEditConverted, Data(session_).m_editState);
  }
  // Appends a candidate to the engine's table as the analyser would.
  void Add(const std::u16string& text) {
    const int k = ce_->KohoCount;
    ASSERT_TRUE(ce_->ResizeKohoTable(k + 1));
    ASSERT_TRUE(ce_->ResizeKohoBuf(ce_->KohoBufUsed + static_cast<int>(2 * text.size())));
    HTBL& e = ce_->KohoTable[k];
    e.clear();
    e.WordHyoLen = static_cast<BYTE>(2 * text.size());
    e.TangoNo = 0x100u + k;
    e.HyokiPos = static_cast<WORD>(ce_->KohoBufUsed);
    std::memcpy(ce_->KohoBuf + ce_->KohoBufUsed, text.data(), 2 * text.size());
    ce_->KohoBufUsed = static_cast<short>(ce_->KohoBufUsed + 2 * text.size());
    ce_->KohoCount = static_cast<short>(k + 1);
  }
};

// Which kind each command asks for shows in the form the clause takes.
TEST_F(ListCommandsTest, AfterConversionKinds) {
  const struct {
    const char* what;
    int fno;
    short state, lastKind, kind;
    std::u16string form;
  } cases[] = {
      {"hiragana", 12, 2, 0, 0, u"かんじ"},
      {"katakana", 13, 2, 0, 0, u"カンジ"},
      {"half width", 14, 2, 0, 0, u"ｶﾝｼﾞ"},
      {"as typed", 15, 2, 0, 0, u"ｋａｎｊｉ"},
      {"half width as typed: its first step is as typed", 11, 5, 0, 0, u"ｋａｎｊｉ"},
      {"after half width then as typed: half width again, its next case form", 11, 5, 6, 5,
       u"KANJI"},
      {"the other order starts over", 11, 5, 5, 6, u"ｋａｎｊｉ"},
      {"in a converted clause the last kinds are forgotten", 11, 2, 6, 5, u"ｋａｎｊｉ"},
  };
  for (const auto& c : cases) {
    Converted();
    auto& d = Data(session_);
    d.m_editState = c.state;
    d.m_atHenLastKind = c.lastKind;
    d.m_atHenKind = c.kind;
    Peer::Run(session_, static_cast<short>(c.fno));
    EXPECT_EQ(c.form, Notation()) << c.what;
    Key(QUIBCE_KEY_ENTER);
  }
}

// With kana keys the as-typed kinds first read the clause as the letters on
// its keys; hiragana reads them back first.
TEST_F(ListCommandsTest, KanaKeysReadAsRomajiForTheAsTypedKinds) {
  Converted();
  auto& d = Data(session_);
  SESSION_DATA_BLOCK* block = d.m_pMapData;
  ASSERT_NE(nullptr, block);
  std::memset(block->KeyTopCommon, 0xFF, sizeof block->KeyTopCommon);
  std::memset(block->KeyTopBoard, 0xFF, sizeof block->KeyTopBoard);
  const KEYTOPDATA keys[] = {
      {'t', 'T', 0xB6, 0xB6}, {'y', 'Y', 0xDD, 0xDD}, {'d', 'D', 0xBC, 0xBC}, {'@', '`', 0xDE, 0xDE}};
  std::memcpy(block->KeyTopCommon, keys, sizeof keys);
  d.m_kanaAtohenMode = 1;
  ce_->KanaInputMode = 1;
  // The clause converts again after each re-reading (the preparing call
  // of that conversion makes no clause).
  auto again = [this] {
    Script({{4, u"漢字"}});
    const auto scripted = Data(session_).m_segmentStep;
    Data(session_).m_segmentStep = [this, scripted] {
      return ce_->m_nSepKind == 3 ? short{0} : scripted();
    };
  };
  again();
  Peer::Run(session_, 15);
  EXPECT_EQ("tyd@", Reading());
  EXPECT_EQ(u"ｔｙｄ＠", Notation());
  EXPECT_EQ(1, d.m_kanaAtohenActive);
  again();
  Peer::Run(session_, 12);
  EXPECT_EQ("\xB6\xDD\xBC\xDE", Reading());
  EXPECT_EQ(u"かんじ", Notation());
  EXPECT_EQ(0, d.m_kanaAtohenActive);
}

TEST_F(ListCommandsTest, BoundaryKeysAndClauseDeletion) {
  Converted();
  Peer::Run(session_, 52);
  EXPECT_EQ(kEditKugiri, Data(session_).m_editState) << "the clause is delimited";
  EXPECT_EQ(1, Data(session_).m_yomiCsr) << "from the end of the reading to the first unit's end";
  Peer::Run(session_, 53);
  EXPECT_EQ(4, Data(session_).m_yomiCsr) << "from the first unit back to the end";
  TearDown();
  SetUp();
  Converted();
  auto& d = Data(session_);
  Peer::Run(session_, 59);
  EXPECT_EQ(kEditEmpty, d.m_editState) << "the only clause went: the composition ended";
  EXPECT_EQ(0, ce_->CurKanaLen);
  EXPECT_EQ(0, d.m_resultKind);
  // Not in reading input.
  Type("ka");
  ASSERT_EQ(kEditReading, d.m_editState);
  Peer::Run(session_, 59);
  EXPECT_EQ(1, ce_->CurKanaLen) << "the reading stays";
  EXPECT_EQ(kEditReading, d.m_editState);
}

TEST_F(ListCommandsTest, APageKeyOnTheReadingMakesTheListFirst) {
  Converted();
  auto& d = Data(session_);
  d.m_editState = kEditClauseReading;
  d.m_kohoCount = 0;
  Peer::Run(session_, 62);
  EXPECT_EQ(3, d.m_kohoCount) << "the list was made";
  EXPECT_EQ(0, d.m_kohoCurrent) << "one page: round to its first candidate";
}

TEST_F(ListCommandsTest, CopyingTheCurrentCandidate) {
  auto& d = Data(session_);
  // Reading input without incremental candidates: nothing to copy.
  Type("kanji");
  Peer::Run(session_, 83);
  EXPECT_EQ(0x2016, d.m_wndRequest);
  EXPECT_EQ(nullptr, d.m_pCopyText);
  // With incremental candidates the side candidate is copied, when it is
  // shorter than 200 units.
  d.m_incrementalMode = 1;
  d.m_pBywayCandidateMgr->Add(u"漢字辞典", 0x40, 0, 0, nullptr, 0, 0, 1);
  d.m_pBywayCandidateMgr->SetCursorPos(0);
  Peer::Run(session_, 83);
  EXPECT_EQ(0x201B, d.m_wndRequest);
  ASSERT_NE(nullptr, d.m_pCopyText);
  EXPECT_EQ(u"漢字辞典", std::u16string(reinterpret_cast<const char16_t*>(d.m_pCopyText.get())));
  EXPECT_EQ(4u, d.m_copyTextLen);
  d.m_pBywayCandidateMgr->Reset();
  const std::u16string longText(200, u'字');
  d.m_pBywayCandidateMgr->Add(reinterpret_cast<const WCHAR*>(longText.c_str()), 0x40, 0, 0,
                              nullptr, 0, 0, 1);
  d.m_pBywayCandidateMgr->SetCursorPos(0);
  Peer::Run(session_, 83);
  EXPECT_EQ(0x2016, d.m_wndRequest) << "200 units are not copied";
  EXPECT_EQ(4u, d.m_copyTextLen);
  d.m_incrementalMode = 0;
  d.m_pBywayCandidateMgr->Reset();
  Key(QUIBCE_KEY_ESC);

  // A converted clause: its notation, and its reading without the kana
  // the candidate leaves.
  Converted();
  ce_->pWordInfo[0].FuzoYomiLen = 1;
  Peer::Run(session_, 83);
  EXPECT_EQ(0x2016, d.m_wndRequest);
  EXPECT_EQ(u"漢字", std::u16string(reinterpret_cast<const char16_t*>(d.m_kohoCopyHyoki)));
  EXPECT_EQ(3u, std::strlen(reinterpret_cast<const char*>(d.m_kohoCopyYomi)));
  // Anywhere else the bell rings.
  d.m_editState = kEditKugiri;
  d.m_uiRequest[0] = d.m_uiRequest[1] = 0;
  d.m_wndRequest = -1;
  Peer::Run(session_, 83);
  EXPECT_EQ(-1, d.m_wndRequest);
}

TEST_F(ListCommandsTest, TheOtherCandidatesAndBackToTheNormalList) {
  Converted();
  Key(QUIBCE_KEY_SPACE);  // the list is made: 漢字 候1 候2
  auto& d = Data(session_);
  ASSERT_EQ((std::vector<std::u16string>{u"漢字", u"候1", u"候2"}), CandidateTexts());
  // The list offers spelling suggestions: its decoration is the first.
  quibtest::FakeSpellLink link;
  link.Attach(session_);
  link.Suggest({"kanji", "Kanji"});
  ce_->ZnhnUnityType = 0x100;  // letters unified to half width
  ce_->ZnhnHykType = 0x100;
  ASSERT_EQ(1, Peer::GetSpellCheckDecoration(session_, u"kanjj", 0));
  d.m_spellDecoration = 1;
  Peer::Run(session_, 246);
  EXPECT_EQ(2, d.m_spellDecoration) << "the other candidates show";
  EXPECT_EQ(1, d.m_spellChkMode);
  EXPECT_EQ((std::vector<std::u16string>{u"kanji", u"Kanji"}), CandidateTexts());
  EXPECT_EQ(0, d.m_kohoCurrent);
  EXPECT_EQ(u"kanji", Notation());
  EXPECT_EQ(u"漢字", std::u16string(reinterpret_cast<const char16_t*>(d.m_kohoDecoStr)))
      << "the first candidate is kept";

  Peer::Run(session_, 246);
  EXPECT_EQ(0, d.m_spellChkMode);
  EXPECT_EQ((std::vector<std::u16string>{u"漢字", u"候1", u"候2"}), CandidateTexts());
  EXPECT_EQ(0, d.m_kohoCurrent);
  EXPECT_EQ(u"漢字", Notation()) << "the first candidate restored";
  EXPECT_EQ(static_cast<short>(0x8010), d.m_kohoDspReq);
  EXPECT_EQ(0, d.m_noKohoDsp);

  // Without a decoration the switch does nothing.
  d.m_spellDecoration = 0;
  const std::vector<std::u16string> before = CandidateTexts();
  Peer::Run(session_, 246);
  EXPECT_EQ(before, CandidateTexts());
  EXPECT_EQ(0, d.m_spellChkMode);
}

}  // namespace
