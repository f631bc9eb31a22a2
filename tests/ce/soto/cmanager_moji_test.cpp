// Character entry and the edit cycle around it, through key requests:
// punctuation after digits, the input limits, typing over a conversion,
// candidate digits, automatic conversion at a trigger, immediate commit in
// a fixed input mode, alphabet targets, and the undo record and chosen
// dictionary that the cycle keeps or ends.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "edit_session.h"

namespace {

using quibtest::Data;
using quibtest::Peer;

// Each test sets the session's fields directly through Data() and Peer, sends keys, and reads the
// fields back. The table tests call Empty() before every case, so that no case inherits the
// reading of the one before.
class CharacterEntryTest : public quibtest::EditSession {
 protected:
  // An empty composition, as after a commit.
  void Empty() {
    Peer::ClearEditVals(session_);
    // The states are set by hand after the clear; input state 1 means that no composition exists,
    // against 2 once one does.
    Data(session_).m_editState = kEditEmpty;
    Data(session_).m_inputState = 1;
  }
  // Counts the segmentation calls of the full conversion loop (type 1),
  // which automatic conversion runs; the analysis after a character calls
  // with type 0.
  void CountConversions() {
    // Zeroed on every call, so a table test gets a separate count for each case by calling this in
    // its loop.
    conversions_ = 0;
    // The hook keeps `this` and stays in the session after the call returns, so it relies on the
    // fixture outliving the session's key handling.
    Data(session_).m_segmentStep = [this] {
      if (ce_->m_nSepKind == 1) ++conversions_;
      return short{0x20};
    };
  }
  int conversions_ = 0;
};

// m_autoRecType3 is a bit mask: 14 (1110b) lacks bit 0 and the full stop stays 0xA1, 7 (0111b)
// lacks bit 3 and the long-vowel mark stays 0xB0. Readings are half-width kana bytes, so
// "\xB1\xA1" is ｱ｡.
TEST_F(CharacterEntryTest, PunctuationAfterADigitBecomesItsAsciiForm) {
  const struct {
    const char* what;
    std::string keys, reading;
    short bits;
    BYTE support;
  } cases[] = {
      {"a full stop after a digit", "3.", "3.", 15, 1},
      {"a comma after a digit", "3,", "3,", 15, 1},
      {"a middle dot after a digit", "3/", "3/", 15, 1},
      {"a long-vowel mark after a digit", "3-", "3-", 15, 1},
      {"a full stop after a kana stays", "a.", "\xB1\xA1", 15, 1},
      {"its bit off", "3.", "3\xA1", 14, 1},
      {"the long-vowel bit off", "3-", "3\xB0", 7, 1},
      {"input support off", "3.", "3\xA1", 15, 0},
  };
  for (const auto& c : cases) {
    Empty();
    Data(session_).m_autoRecType3 = c.bits;
    ce_->InputSupportMode = c.support;
    Type(c.keys);
    EXPECT_EQ(c.reading, Reading()) << c.what;
  }
}

TEST_F(CharacterEntryTest, TheThirtyThirdWaitingCharacterRingsTheBell) {
  SetReading("", "", {0});
  // All 32 bytes are filled at once, so between the two checks only the counters change: 31
  // waiting characters answer 0, 32 answer 1.
  std::memset(Data(session_).m_ibuf, 'q', 32);
  Data(session_).m_pendingRoma = 31;
  Data(session_).m_ibufPos = 31;
  EXPECT_EQ(0, Peer::InpMaxChk(session_)) << "a 32nd still fits";
  Data(session_).m_pendingRoma = 32;
  Data(session_).m_ibufPos = 32;
  EXPECT_EQ(1, Peer::InpMaxChk(session_));
  EXPECT_EQ(1, Key('x').wUIRequest & 1) << "the bell";
  EXPECT_EQ(32, Data(session_).m_pendingRoma) << "the 33rd is dropped";
  EXPECT_EQ(std::string(32, 'q'), Pending());
}

TEST_F(CharacterEntryTest, TypingOverAConversionCommitsItOutsideConversionMode2) {
  Type("kanji");
  ce_->HenMode = 0;
  // ｶﾝｼﾞ takes four bytes (B6 DD BC DE) because the voiced mark is a byte of its own, so one
  // clause of length 4 covers the whole reading.
  Script({{4, u"漢字"}});
  Key(QUIBCE_KEY_SPACE);
  ASSERT_EQ(kEditConverted, Data(session_).m_editState);
  const QUIBCEPACKET p = Key('a');
  EXPECT_EQ(2, p.nResultKind);
  EXPECT_EQ(u"漢字", ResultText(p));
  EXPECT_EQ(1, Data(session_).m_kakuMojiFlg);
  // The character itself begins the next reading (it was lost once).
  EXPECT_EQ(kEditReading, Data(session_).m_editState);
  EXPECT_EQ("\xB1", Reading());

  Empty();
  Type("kanji");
  Compose(2);
  ce_->HenMode = 2;
  // The first half left this flag at 1; without the reset the check below could not tell whether
  // this key committed anything.
  Data(session_).m_kakuMojiFlg = 0;
  EXPECT_EQ(0, Key('a').nResultKind) << "typing goes on";
  EXPECT_EQ(0, Data(session_).m_kakuMojiFlg);
  EXPECT_EQ("\xB6\xDD\xBC\xDE\xB1", Reading());
}

// Both places a key could end up are checked: the reading stays ｶ, and no letter is left waiting
// for romaji conversion.
TEST_F(CharacterEntryTest, NothingIsTypedInTheClauseDelimitingState) {
  Type("ka");
  Compose(8);
  Key('a');
  EXPECT_EQ("\xB6", Reading());
  EXPECT_EQ(0, Data(session_).m_pendingRoma);
}

TEST_F(CharacterEntryTest, ADigitChoosesACandidateOfThePageShown) {
  // Two clauses, so that after the first is committed there is still a second one to take the
  // focus.
  Clauses({{u"ｶ", u"可"}, {u"ｷ", u"木"}});
  Compose(7);
  Data(session_).m_kohoPageTop = 10;
  Data(session_).m_kohoPageEnd = 19;
  Key('9');
  EXPECT_EQ(1, ce_->DecBunsetuCnt) << "the first clause is committed";
  EXPECT_EQ(1, ce_->CurBunsetuNum);

  // With a clause fixed in front, the focus moves on instead (and the list
  // of the clause it left is forgotten).
  Clauses({{u"ｶ", u"可"}, {u"ｷ", u"木"}, {u"ｸ", u"区"}, {u"ｹ", u"毛"}}, 1);
  Compose(7);
  Data(session_).m_kohoPageTop = 10;
  Data(session_).m_kohoPageEnd = 19;
  Key('1');
  EXPECT_EQ(2, ce_->PreBunsetuNum);
  EXPECT_EQ(2, ce_->CurBunsetuNum);
  EXPECT_EQ(kEditConverted, Data(session_).m_editState);

  // Back to no clause fixed in front and the focus on the first, so the last part does not depend
  // on where '1' moved them.
  ce_->PreBunsetuNum = 0;
  ce_->CurBunsetuNum = 0;
  Compose(7);
  Data(session_).m_kakuMojiFlg = 0;
  Key('0');
  EXPECT_EQ(1, Data(session_).m_kakuMojiFlg)
      << "0 is no candidate of the page: it is typed, which commits the composition";
}

TEST_F(CharacterEntryTest, AutomaticConversionAtATrigger) {
  const struct {
    const char* what;
    std::string keys;
    short mode, henMode;
    bool converts;
  } cases[] = {
      {"a full stop after kana", "kai.", 1, 0, true},
      {"after a digit", "ka3.", 1, 0, false},
      {"three kana, the second a voiced mark", "ga.", 1, 0, false},
      {"automatic conversion off", "kai.", 0, 0, false},
      {"conversion mode 2 converts at every trigger", "kai.", 0, 2, true},
  };
  for (const auto& c : cases) {
    Empty();
    // Called per case, since it also resets the counter; a conversion counted for "kai." would
    // otherwise make the next case look converted.
    CountConversions();
    Data(session_).m_kutoutenTransMode = c.mode;
    // Kept at 15 in every case, so the outcome depends on the keys, the mode and HenMode alone.
    Data(session_).m_kutoutenTransKind = 15;
    ce_->HenMode = c.henMode;
    Type(c.keys);
    // Compared with 0 rather than with a number, because one conversion may ask for several
    // segmentation steps.
    EXPECT_EQ(c.converts, conversions_ > 0) << c.what;
    // The last case converts although the mode is 0, so this also shows that conversion mode 2
    // leaves no changed setting behind.
    EXPECT_EQ(c.mode, Data(session_).m_kutoutenTransMode) << c.what << ": the setting stays";
  }
}

TEST_F(CharacterEntryTest, AFixedModeKanaWaitsForItsVoicedMark) {
  ce_->KanaInputMode = 1;
  Data(session_).m_fixedMode = 0x02;
  Data(session_).m_koteiResultMode = 0x02;
  Key(0xB6);  // ｶ
  EXPECT_FALSE(Data(session_).m_scripted.Called("Bubun")) << "ｶ may still take a mark";
  EXPECT_EQ("\xB6", Reading());
  const QUIBCEPACKET p = Key(0xDE);
  // Two bytes, B6 and DE, although the result below is the single character ガ.
  EXPECT_EQ(2, ce_->DecYomiLen) << "ｶﾞ committed as one unit";
  EXPECT_EQ("", Reading());
  EXPECT_EQ(u"ガ", ResultText(p));
}

TEST_F(CharacterEntryTest, AlphabetTargets) {
  // Installs one target as entry 0, freeing the entry it replaces. In the order table 0 names that
  // entry and 0xFFFF ends the list, so later entries are not consulted.
  auto target = [&](DWORD kind, const char* text) {
    auto* entry = new AUTO_ALPHAINPUT_DATA();
    entry->dwValue1 = kind;
    std::strcpy(entry->szText, text);
    delete Data(session_).m_autoAlpha[0];
    Data(session_).m_autoAlpha[0] = entry;
    Data(session_).m_autoAlphaOrder[0] = 0;
    Data(session_).m_autoAlphaOrder[1] = 0xFFFF;
    Data(session_).m_autoAlphaInputMode = 1;
  };
  // A target of kind 2 typed as the whole reading is committed at once.
  target(2, "pc");
  Type("p");
  // The last letter is sent by Key() instead of Type() because the commit is reported in the
  // packet of that key.
  const QUIBCEPACKET p = Key('c');
  EXPECT_EQ(u"pc", ResultText(p));
  EXPECT_EQ(2, p.wResultReadLen);
  EXPECT_EQ(0x2C, ce_->DEC_KanaAttribute[0]);
  EXPECT_EQ(1, Data(session_).m_targetKakuFlg);

  // Behind other kana a target of kind 0 starts the alphabet shift.
  Empty();
  // The first half set this flag; cleared so that the final check shows that the kind 0 target
  // commits nothing.
  Data(session_).m_targetKakuFlg = 0;
  target(0, "pc");
  Type("apc");
  EXPECT_EQ("\xB1pc", Reading());
  // Index 1 is the "p", as ｱ takes index 0 of the reading.
  EXPECT_EQ(0x2C, ce_->pKanaAttribute[1]);
  EXPECT_EQ(1, Data(session_).m_romanShiftLock);
  EXPECT_EQ(0, Data(session_).m_targetKakuFlg);
}

class EditCycleTest : public CharacterEntryTest {};

TEST_F(EditCycleTest, ThePreviousStateFollowsTheComposition) {
  Empty();
  // A lone consonant yields no kana yet, but the waiting letter is enough to start a composition.
  Key('k');
  EXPECT_EQ(kEditReading, Data(session_).m_editState);
  EXPECT_EQ(2, Data(session_).m_inputState) << "a composition exists";
}

TEST_F(EditCycleTest, TheUndoRecordOutlivesCharactersAfterAPartialCommit) {
  Type("ka");
  // Both fields are set by hand: the record itself, and the mark that it came from a partial
  // commit. A character spares the record only while the second is set.
  Data(session_).m_undoCmd = 1;
  Data(session_).m_undoBubun = 1;
  Key('a');
  EXPECT_EQ(1, Data(session_).m_undoCmd) << "a character keeps it";
  Key(quibtest::kKeyF7);
  EXPECT_EQ(0, Data(session_).m_undoCmd) << "a function key ends it";
  EXPECT_EQ(0, Data(session_).m_undoBubun);

  // Only the record is set again. m_undoBubun is still 0 from the function key, which is what
  // makes the same 'a' end the record this time.
  Data(session_).m_undoCmd = 1;
  Key('a');
  EXPECT_EQ(0, Data(session_).m_undoCmd) << "without a partial commit a character ends it";
}

TEST_F(EditCycleTest, AChosenDictionaryEndsWithTheNextKeyThatDoesNotKeepIt) {
  Type("ka");
  // The two numbers must differ at the start, or the return of ActDicFileNo to the value of
  // SysDicFileNo would not show.
  ce_->SysDicFileNo = 0;
  ce_->ActDicFileNo = 3;
  Data(session_).m_dicPtrCnt = 1;
  Key(quibtest::kKeyF7);
  EXPECT_EQ(0, ce_->ActDicFileNo) << "the normal set is active again";
  EXPECT_EQ(0, Data(session_).m_dicPtrCnt);
}

}  // namespace
