// Deleting a single word (function number 58 and the answer in input state
// 7), the prediction delete list, and the accented letters of typing-code
// input in half-width direct input.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ce/abbrev_delete_word.h"
#include "ce/soto/cmanager.h"
#include "key_session.h"

namespace {

using P = CManagerTestPeer;
using quibtest::Data;
using quibtest::VirtualKey;

constexpr short kAskDicWord = 0x4003;
constexpr short kAskAbbrevWord = 0x4004;

class WordDeleteTest : public quibtest::KeySession {
 protected:
  // One converted clause ｸｲﾌﾞ 杭部 whose word is `word`.
  void OneClause(DWORD word) {
    Clauses({{u"ｸｲﾌﾞ", u"杭部"}});
    ce_->WordInfo[0].TangoNo = word;
  }
  bool Beeped(const QUIBCEPACKET& p) const { return (p.wUIRequest & 1) != 0; }
  // The packet asks the host the question of window request `request`.
  static bool Asked(const QUIBCEPACKET& p, short request) {
    const int folded = ((request >> 8) | request) & 0xFF;
    return p.nResultKind == static_cast<SHORT>(QUIBCE_RES_MENU_BASE + folded);
  }
  std::u16string Offered() const { return Data(session_).m_tanDelHyoki; }
  // The prediction delete list as the session data block holds it.
  CAbbrevDeleteWord Stored() const {
    CAbbrevDeleteWord list(nullptr);
    list.SetData(Data(session_).m_pMapData->CommonData.AbbrevDelete,
                 CAbbrevDeleteWord::kImageSize);
    return list;
  }
};

TEST_F(WordDeleteTest, WordsThatCannotBeOfferedOnlyBeep) {
  Data(session_).m_errBeepSw = 1;
  // No composition at all.
  // No composition: the key is no function there.
  QUIBCEPACKET p = Key(VirtualKey(58));
  EXPECT_EQ(1, Data(session_).m_inputState);
  EXPECT_FALSE(Asked(p, kAskDicWord) || Asked(p, kAskAbbrevWord));
  // A system dictionary word (number above 0x1FFFF), not a prediction.
  OneClause(0x20000);
  p = Key(VirtualKey(58));
  EXPECT_TRUE(Beeped(p));
  EXPECT_EQ(2, Data(session_).m_inputState);
  EXPECT_FALSE(Asked(p, kAskDicWord));
  // A prediction word carrying extra word data.
  OneClause(0x480001);
  ce_->WordInfo[0].ExtByte1 = 3;
  p = Key(VirtualKey(58));
  EXPECT_TRUE(Beeped(p));
  EXPECT_EQ(2, Data(session_).m_inputState);
  // Reading input without incremental candidates.
  Compose(1);
  p = Key(VirtualKey(58));
  EXPECT_TRUE(Beeped(p));
  EXPECT_EQ(2, Data(session_).m_inputState);
}

TEST_F(WordDeleteTest, TheQuestionWaitsForYesOrNo) {
  OneClause(0x123);
  ce_->WordInfo[0].FuzoYomiLen = 1;  // ﾞ is no part of the stem
  EXPECT_TRUE(Asked(Key(VirtualKey(58)), kAskDicWord));
  EXPECT_EQ(7, Data(session_).m_inputState);
  EXPECT_EQ(u"杭部", Offered());
  EXPECT_STREQ("\xB8\xB2\xCC", reinterpret_cast<const char*>(Data(session_).m_tanDelYomi));
  // Any other key keeps asking.
  Key('x');
  EXPECT_EQ(7, Data(session_).m_inputState);
  // No returns to the converted clause; the composition is untouched.
  Key('N');
  EXPECT_EQ(2, Data(session_).m_inputState);
  EXPECT_EQ(kEditConverted, Data(session_).m_editState);
  EXPECT_EQ(0, std::memcmp(ce_->MentionString, u"杭部", 4));
}

TEST_F(WordDeleteTest, WhatIsADictionaryWordDependsOnTheEntrysSourceBits) {
  // With 0x18 in byte 14 of the entry the word number's high bits tell the
  // source; otherwise only small numbers are dictionary words.
  const struct {
    DWORD word;
    BYTE kind;
    bool asked;
  } cases[] = {
      {0x123, 0, true},
      {0x80000123, 0, false},
      {0x80000123, 0x18, true},
      {0x20000, 0x18, false},
      {0x00800123, 0, true},  // the dropped bit does not count
  };
  for (const auto& c : cases) {
    OneClause(c.word);
    ce_->WordInfo[0].HinsiInfo[6] = c.kind;
    EXPECT_EQ(c.asked, Asked(Key(VirtualKey(58)), kAskDicWord)) << std::hex << c.word << " "
                                                                 << +c.kind;
    EXPECT_EQ(c.asked ? 7 : 2, Data(session_).m_inputState);
    Key('N');
  }
}

TEST_F(WordDeleteTest, APredictionWordGoesOnTheListOnceAndComesOffWhenCommitted) {
  for (int round = 0; round < 2; ++round) {
    OneClause(0x480001);
    EXPECT_TRUE(Asked(Key(VirtualKey(58)), kAskAbbrevWord));
    ASSERT_EQ(7, Data(session_).m_inputState);
    const QUIBCEPACKET p = Key('Y');
    EXPECT_EQ(2, Data(session_).m_inputState) << round;
    EXPECT_EQ(0, p.wErrorTextLen) << round;
  }
  CAbbrevDeleteWord list = Stored();
  EXPECT_TRUE(list.ChkAbbrevDeleteWord(u"杭部", 2));
  EXPECT_TRUE(list.RemoveAbbrevDeleteWord(u"杭部", 2));
  EXPECT_FALSE(list.ChkAbbrevDeleteWord(u"杭部", 2)) << "one record only";
  // The engine's common block holds the same list.
  EXPECT_EQ(0, std::memcmp(ce_->CommonData->AbbrevDelete,
                           Data(session_).m_pMapData->CommonData.AbbrevDelete,
                           CAbbrevDeleteWord::kImageSize));

  P::TanDelAbbrevUndo(session_, u"杭部", 2);
  EXPECT_FALSE(Stored().ChkAbbrevDeleteWord(u"杭部", 2));
  EXPECT_FALSE(CAbbrevDeleteWord(nullptr).ChkAbbrevDeleteWord(u"杭部", 2));
}

TEST_F(WordDeleteTest, AClauseWordTheDictionariesRefuseToDeleteShowsTheMessage) {
  // The session here has no user dictionary to delete from.
  Data(session_).m_errMesSw = 1;
  OneClause(0x123);
  Key(VirtualKey(58));
  ASSERT_EQ(7, Data(session_).m_inputState);
  const QUIBCEPACKET p = Key('Y');
  EXPECT_EQ(2, Data(session_).m_inputState);
  EXPECT_NE(std::u16string::npos,
            std::u16string(p.pErrorText, p.wErrorTextLen).find(u"削除できません"));
}

class TypingCodeTest : public quibtest::KeySession {
 protected:
  // Half-width direct input in half-width mode `mode`.
  void HalfWidth(WORD mode) {
    ASSERT_NE(quibtest::kRefused, Send(QUIBCE_REQ_SET_SPCS, 1).wArg[0]);
    ASSERT_NE(quibtest::kRefused, Send(QUIBCE_REQ_SET_HAN_MODE_F, mode).wArg[0]);
    ASSERT_EQ(3, Data(session_).m_inputState);
    ASSERT_EQ(mode, Data(session_).m_hanMode);
  }
  int Kind() const { return Data(session_).m_typingShift & 0x7F; }
  WORD Table(int vowel, int kind) const {
    return Data(session_).m_pMapData->Tuduri[vowel * 4 + kind - 1];
  }
  static constexpr WORD kShiftKey = QUIBCE_KEY_NONCHAR | 0x6A;
  // The diacritic key of kind k (both modifiers 0x0800 and 0x0200).
  static WORD Diacritic(int k) { return static_cast<WORD>(0x0800 | 0x0200 | k); }
};

TEST_F(TypingCodeTest, ADiacriticKindTurnsTheNextVowelIntoItsAccentedLetter) {
  HalfWidth(2);
  Key(Diacritic(2));
  EXPECT_EQ(2, Kind());
  QUIBCEPACKET p = Key('e');
  EXPECT_EQ(QUIBCE_RES_COMMIT, p.nResultKind);
  ASSERT_EQ(1, p.wResultLen);
  EXPECT_EQ(Table(3, 2) + 0x20, p.pResultText[0]);
  EXPECT_EQ(u'è', p.pResultText[0]) << "the built-in table";
  EXPECT_EQ(0, Kind()) << "the kind is used up";
  // A capital vowel takes the table's letter as it is.
  Key(Diacritic(4));
  p = Key('U');
  ASSERT_EQ(1, p.wResultLen);
  EXPECT_EQ(u'Ü', p.pResultText[0]);
  // The same diacritic key twice cancels the kind: the vowel stays plain.
  Key(Diacritic(1));
  Key(Diacritic(1));
  EXPECT_EQ(0, Kind());
  p = Key('a');
  ASSERT_EQ(1, p.wResultLen);
  EXPECT_EQ(u'a', p.pResultText[0]);
}

TEST_F(TypingCodeTest, TheShiftKeysCycleTheKindsByMode) {
  const struct {
    WORD mode;
    WORD modifier;
    int kinds[4];
  } cases[] = {
      {4, QUIBCE_KEY_SHIFT, {3, 4, 0, 3}},
      {3, 0, {4, 0, 4, 0}},
      {2, 0, {1, 2, 0, 1}},
      {2, QUIBCE_KEY_SHIFT, {0, 0, 0, 0}},  // shift cycles only in mode 4
  };
  for (const auto& c : cases) {
    HalfWidth(c.mode);
    Data(session_).m_typingShift = 0;
    for (int expected : c.kinds) {
      EXPECT_EQ(0, P::GetTKcode(session_, static_cast<WORD>(kShiftKey | c.modifier)));
      EXPECT_EQ(expected, Kind()) << "mode " << c.mode << " modifier " << c.modifier;
    }
  }
}

TEST_F(TypingCodeTest, SuspendedInputTypesEveryKeyUnchanged) {
  HalfWidth(2);
  Data(session_).m_typingShift = 2;
  // Control with a shift key suspends (and clears the kind); printable keys
  // then no longer belong to typing-code input.
  EXPECT_EQ(0, P::GetTKcode(session_, kShiftKey | QUIBCE_KEY_CTRL));
  EXPECT_EQ(static_cast<signed char>(0x80), Data(session_).m_typingShift);
  EXPECT_EQ(0, P::ChkTKOpe(session_, 'e'));
  EXPECT_EQ(1, P::ChkTKOpe(session_, kShiftKey)) << "the shift keys still do";
  EXPECT_EQ(0, P::GetTKcode(session_, Diacritic(2)));
  EXPECT_EQ(0, Kind());
  // Control with a shift key again resumes.
  P::GetTKcode(session_, kShiftKey | QUIBCE_KEY_CTRL);
  EXPECT_EQ(0, Data(session_).m_typingShift);
  EXPECT_EQ(1, P::ChkTKOpe(session_, 'e'));
}

TEST_F(TypingCodeTest, DirectCodesAndOtherModifiers) {
  HalfWidth(2);
  const struct {
    WORD key;
    WORD result;
  } cases[] = {
      {0x0800 | 0x0200 | 0x9C, 0x0153},  // œ
      {0x0800 | 0x0200 | 0x8C, 0x0152},  // Œ
      {0x0800 | 0x0200 | 0xE9, 0x00E9},  // a direct code
      {0x0800 | 'e', 0},                 // another modifier: nothing
      {0x1000 | 'e', 0},
  };
  for (const auto& c : cases) {
    Data(session_).m_typingShift = 0;
    Data(session_).m_directCodeFlag = 0;
    EXPECT_EQ(c.result, P::GetTKcode(session_, c.key)) << std::hex << c.key;
    EXPECT_EQ(c.key == (0x0800 | 0x0200 | 0xE9), Data(session_).m_directCodeFlag != 0)
        << std::hex << c.key;
  }
  // Another modifier clears a pending kind.
  Data(session_).m_typingShift = 3;
  EXPECT_EQ(0, P::GetTKcode(session_, 0x1000 | 'e'));
  EXPECT_EQ(0, Kind());
}

}  // namespace
