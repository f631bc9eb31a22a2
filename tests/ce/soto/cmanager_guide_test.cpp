// The mode text, the guide line (error messages, comments, candidates) and
// the display line that becomes the packet's composition.
#include <gtest/gtest.h>

#include <string>

#include "ce/convert_engine.h"
#include "ce/soto/cmanager.h"
#include "key_session.h"
#include "manager_peer.h"

namespace {

using quibtest::Data;
using quibtest::KeySession;
using quibtest::Peer;

// Checks the three texts a session shows: the mode text, the guide line and the composition. The
// tests write engine and session fields by hand, call the routine that builds a text through Peer,
// and read the result from the session's fields or from the packet of a redisplay request. SysDisp
// builds both the candidate guide and the composition, so it has to run after the fields are set
// and before the redisplay. The change bits of the packet tell the host which texts to draw again,
// and an error message takes precedence over other guide text within its request.
class GuideTest : public KeySession {
 protected:
  // The mode text of a redisplay request.
  std::u16string ModeText() {
    // The bit must be set on each redisplay, even where the text is the same as before. The text
    // is taken by its length, not up to a zero.
    const QUIBCEPACKET p = Send(QUIBCE_REQ_REDISPLAY);
    EXPECT_NE(0, p.wChangeBits & QUIBCE_CHG_MODETEXT);
    return std::u16string(p.pModeText, p.wModeTextLen);
  }
  static std::u16string Guide(const QUIBCEPACKET& p) {
    return std::u16string(p.pGuideText, p.wGuideLen);
  }
  // Strips half-width blanks at the end only. The blanks in front belong to the text, as in the
  // error messages, which start with two.
  static std::u16string Trimmed(std::u16string s) {
    while (!s.empty() && s.back() == u' ') s.pop_back();
    return s;
  }
  static std::u16string Composition(const QUIBCEPACKET& p) {
    return std::u16string(p.pCompText, p.wCompLen);
  }
};

TEST_F(GuideTest, ModeTextShowsTypeConversionInputAndMachine) {
  // Cells 0 to 7 stay blank; the texts start at cell 8.
  const std::u16string blank(8, u' ');
  struct Case {
    const char* what;
    BYTE display, fixed, toggle, kana;
    short hen;
    std::u16string text;
  };
  // The strings differ in length but fill the same width: あ連Ｒ漢 is 2 + 2 + 2 + 2 columns, ア複ｶﾅ漢 is
  // 2 + 2 + 1 + 1 + 2, and half-width ｱ gets a blank to fill its two. In the fixed row the type 2
  // wins over the display type 1, so ア shows and not あ, and 固 takes the place of the clause mode.
  const Case cases[] = {
      {"hiragana, consecutive clauses, romaji", 1, 0, 0, 0, 0, u"あ連Ｒ漢"},
      {"katakana, compound words, kana input", 2, 0, 0, 1, 1, u"ア複ｶﾅ漢"},
      {"half-width katakana takes two cells", 10, 0, 0, 0, 2, u"ｱ 自Ｒ漢"},
      {"full-width alphanumerics", 4, 0, 0, 0, 0, u"Ａ連Ｒ漢"},
      {"a fixed type shows 固", 1, 2, 0, 0, 0, u"ア固Ｒ漢"},
      {"the half-width toggle", 12, 0, 1, 0, 0, u"* 連Ｒ漢"},
      {"the full-width toggle", 4, 0, 1, 0, 0, u"※連Ｒ漢"},
  };
  for (const Case& c : cases) {
    // All five fields are set for every row, so nothing of the row before shows through.
    ce_->InputAttr = c.display;
    ce_->KanaInputMode = c.kana;
    ce_->HenMode = c.hen;
    Data(session_).m_fixedMode = c.fixed;
    Data(session_).m_alnumToggle = c.toggle;
    EXPECT_EQ(blank + c.text, ModeText()) << c.what;
  }
}

TEST_F(GuideTest, ModeTextOfTheOtherMachines) {
  const struct {
    const char* what;
    short state;
    BYTE han;
    signed char shift;
    std::u16string text;
  } cases[] = {
      {"half-width input", 3, 0, 0, u"            半角"},
      {"typing-code input", 3, 2, 0, u"        欧文半角"},
      {"a pending shift in brackets", 3, 2, 3, u"【＾】欧文半角"},
      {"the pending Ｎ shift", 3, 1, -128, u"【Ｎ】発音半角"},
      {"code input", 4, 0, 0, u"            ｺｰﾄﾞ"},
      {"symbol table", 6, 0, 0, u"            記号"},
      {"symbol table from a reading", 9, 0, 0, u"            記号"},
  };
  for (const auto& c : cases) {
    Data(session_).m_inputState = c.state;
    Data(session_).m_hanMode = c.han;
    Data(session_).m_typingShift = c.shift;
    // Called directly, so the text is read from the session's fields and no packet is involved.
    Peer::modmsg(session_);
    EXPECT_EQ(c.text, std::u16string(Data(session_).m_modeText, Data(session_).m_modeTextLen))
        << c.what;
  }
  Data(session_).m_inputState = 0;
  Peer::modmsg(session_);
  // Length 0 together with the change bit is what makes the host take the old text down.
  EXPECT_EQ(0, Data(session_).m_modeTextLen) << "off: an empty mode text";
  EXPECT_NE(0, Data(session_).m_changeBits & QUIBCE_CHG_MODETEXT);
}

TEST_F(GuideTest, OneErrorMessagePerRequest) {
  // Request 519 shows a message; a second one in the same request does not
  // replace it.
  QUIBCEPACKET p = Send(QUIBCE_REQ_SET_ERROR_MESSAGE_STRING, 17);
  EXPECT_EQ(u"  読みが不適切です", Trimmed(Guide(p)));
  EXPECT_EQ(u"  読みが不適切です", Trimmed(std::u16string(p.pErrorText, p.wErrorTextLen)));
  EXPECT_EQ(2, p.nErrorKind);
  EXPECT_EQ(0, p.nErrorParam);
  EXPECT_NE(0, p.wChangeBits & QUIBCE_CHG_ERROR);

  // This field is the latch that lets one message through per request. The direct calls below
  // start no new request, so it is opened by hand.
  Data(session_).m_errShown = 0;
  Peer::emeseg(session_, 1);
  // Message 19 comes second and is dropped: text, kind and parameter stay those of message 1.
  Peer::emeseg(session_, 19);
  EXPECT_EQ(u"  辞書ファイルが見つかりません",
            Trimmed(std::u16string(Data(session_).m_errText, Data(session_).m_errLen)));
  EXPECT_EQ(2, Data(session_).m_errKind);
  EXPECT_EQ(16, Data(session_).m_errParam) << "messages 1, 2 and 4 carry 16";
}

TEST_F(GuideTest, ErrorMessagesAndTheirOption) {
  // An empty entry clears the guide line and shows nothing else; with the
  // option off nothing happens; a number out of range is refused.
  QUIBCEPACKET p = Send(QUIBCE_REQ_SET_ERROR_MESSAGE_STRING, 5);
  EXPECT_EQ(0, p.wErrorTextLen);
  EXPECT_EQ(0, p.wChangeBits & QUIBCE_CHG_ERROR);
  EXPECT_EQ(0, p.wGuideLen);
  Data(session_).m_errMesSw = 0;
  p = Send(QUIBCE_REQ_SET_ERROR_MESSAGE_STRING, 17);
  EXPECT_EQ(0, p.wErrorTextLen);
  EXPECT_EQ(0, p.wChangeBits & (QUIBCE_CHG_ERROR | QUIBCE_CHG_GUIDE));
  Data(session_).m_errMesSw = 1;
  EXPECT_EQ(0xFFFF, Send(QUIBCE_REQ_SET_ERROR_MESSAGE_STRING, 36).wArg[0]);
  // Only the guide-line bits survive request 519.
  Data(session_).m_changeBits = QUIBCE_CHG_MODETEXT | QUIBCE_CHG_COMP;
  p = Send(QUIBCE_REQ_SET_ERROR_MESSAGE_STRING, 18);
  EXPECT_EQ(0, p.wChangeBits & (QUIBCE_CHG_MODETEXT | QUIBCE_CHG_COMP));
  // The comparison is exact within the mask, so any further bit of 0x0680 has to be clear.
  EXPECT_EQ(QUIBCE_CHG_ERROR | QUIBCE_CHG_GUIDE, p.wChangeBits & 0x0680);
}

TEST_F(GuideTest, AnErrorMessageHoldsTheGuideLineWithinItsRequest) {
  Send(QUIBCE_REQ_SET_ERROR_MESSAGE_STRING, 17);
  // The top bit of this word marks the guide line as held by an error, which is what turns the
  // comment below away.
  ASSERT_NE(0, Data(session_).m_guideMsgWord & 0x8000);
  // A comment written while the error shows does not replace it.
  Peer::CommentGuideDisp(session_, 3, u"注意書");
  EXPECT_EQ(u"  読みが不適切です", Trimmed(std::u16string(Data(session_).m_guideText)));
  EXPECT_EQ(256u, Data(session_).m_guideInfoSavedKind);
}

TEST_F(GuideTest, CommentsStopAtCell80) {
  const std::u16string ten = u"あいうえおかきくけこ";
  Peer::CommentGuideDisp(session_, 10, ten.c_str());
  // From cell 75 only 80 - 75 = 5 of the ten characters fit. The first comment at cells 0 to 9 is
  // not touched.
  Data(session_).m_guideCommentPos = 75;
  Peer::CommentGuideDisp(session_, 10, ten.c_str());
  const std::u16string line(Data(session_).m_guideText);
  EXPECT_EQ(80u, line.size()) << "cut to 5 units at 75";
  EXPECT_EQ(u"あいうえお", line.substr(75));
  EXPECT_EQ(ten, line.substr(0, 10));
  // The position now stands at the end of the line, so all three characters are dropped.
  Peer::CommentGuideDisp(session_, 3, u"さしす");
  EXPECT_EQ(80u, std::u16string(Data(session_).m_guideText).size()) << "nothing from cell 80";
}

TEST_F(GuideTest, CandidateGuideEndsWithTheCountLeft) {
  std::vector<std::u16string> texts(130, u"候補");
  texts[0] = u"漢字";
  texts[1] = u"感じ";
  // Candidate 6 is the seventh of 130, which leaves 130 - 1 - 6 = 123. It is still on the first
  // page, so the line starts with candidate 0, numbered 1.
  Candidates(texts, 6);
  Compose(7);
  Peer::SysDisp(session_);
  std::u16string line = Trimmed(std::u16string(Data(session_).m_guideText));
  EXPECT_EQ(u"残123", line.substr(line.size() - 4)) << "123 after the current one";
  EXPECT_EQ(u"1.漢字", line.substr(0, 4)) << "the page of the current candidate";

  Candidates({u"一", u"二", u"三", u"四", u"五", u"六"}, 0);
  Peer::SysDisp(session_);
  line = Trimmed(std::u16string(Data(session_).m_guideText));
  // The count is right-aligned in three cells, so 残 and the number take four units whether 5 or
  // 123 are left.
  EXPECT_EQ(u"残  5", line.substr(line.size() - 4));
  EXPECT_EQ(6, Data(session_).m_guideCandCount);
  EXPECT_EQ(19, Data(session_).m_guideAttr[0]) << "the current candidate";
  EXPECT_EQ(20, Data(session_).m_guideAttr[Data(session_).m_guideCandPos[1]]);

  // With the candidate window open the guide line stays clear.
  Data(session_).m_wndRequest = static_cast<short>(0x8001);
  Peer::SysDisp(session_);
  EXPECT_EQ(0, Data(session_).m_guideMsgWord);
}

TEST_F(GuideTest, DisplayLineOfTheReadingWithPendingRomaji) {
  // "かん" typed, "k" pending, the cursor between か and ん.
  Compose(1);
  const unsigned char reading[] = {0xB6, 0xDD};
  for (int i = 0; i < 2; ++i) {
    ce_->KanaString[i] = reading[i];
    ce_->KanaAttribute[i] = 1;
    // Each entry is the offset of a character's letters in the romaji: か at 0, ん at 2. The entry
    // behind the last character, 4, closes the list.
    ce_->RomaAdjust[i] = static_cast<short>(2 * i);
  }
  ce_->RomaAdjust[2] = 4;
  ce_->CurKanaLen = 2;
  Data(session_).m_yomiCsr = 1;
  Data(session_).m_ibuf[0] = 'k';
  Data(session_).m_pendingRoma = 1;
  Data(session_).m_ibufPos = 1;  // as typing leaves it: behind the letter
  Peer::SysDisp(session_);
  const QUIBCEPACKET p = Send(QUIBCE_REQ_REDISPLAY);
  EXPECT_EQ(u"かｋん", Composition(p));
  // One cell for か and one for the pending letter. The letters are drawn at the reading cursor,
  // not at the end.
  EXPECT_EQ(2, p.wCursorPos) << "behind the pending romaji";
  EXPECT_EQ(5, p.pCompAttr[2]) << "the cell at the cursor";
  EXPECT_EQ(0, p.pCompAttr[0]);
  EXPECT_NE(0, p.wChangeBits & QUIBCE_CHG_COMP);
  // Letters with the insertion point among them (taken back from the
  // reading and stepped into): the cursor shows between them.
  Data(session_).m_ibuf[1] = 't';
  Data(session_).m_pendingRoma = 2;
  // One of two letters is in front of the insertion point: 1 + 1 = 2, where the end of the letters
  // would give 3.
  Data(session_).m_ibufPos = 1;
  Peer::SysDisp(session_);
  const QUIBCEPACKET q = Send(QUIBCE_REQ_REDISPLAY);
  EXPECT_EQ(u"かｋｔん", Composition(q));
  EXPECT_EQ(2, q.wCursorPos) << "between the two letters";
}

TEST_F(GuideTest, DisplayLineOfClausesAndTheUnchangedPrefix) {
  Clauses({{u"ｷｮｳ", u"今日"}, {u"ﾊ", u"は"}, {u"ﾊﾚ", u"晴れ"}}, 1);
  Peer::SysDisp(session_);
  QUIBCEPACKET p = Send(QUIBCE_REQ_REDISPLAY);
  EXPECT_EQ(u"今日は晴れ", Composition(p));
  const WORD attrs[] = {1, 1, 2, 1, 1};  // the focused clause stands out
  for (int i = 0; i < 5; ++i) EXPECT_EQ(attrs[i], p.pCompAttr[i]) << i;
  EXPECT_EQ(3, p.wCursorPos) << "behind the focused clause";

  // A new notation of the last clause leaves the first three cells as they
  // were: the highlight starts behind them.
  const std::u16string hare = u"腫れ";
  // The offset is in bytes: three characters of two bytes lie in front of 晴れ, and the two new
  // characters take 4 bytes.
  std::memcpy(ce_->MentionString + 6, hare.data(), 4);
  Peer::SysDisp(session_);
  p = Send(QUIBCE_REQ_REDISPLAY);
  EXPECT_EQ(u"今日は腫れ", Composition(p));
  EXPECT_EQ(3, p.wHighlightStart);
}

TEST_F(GuideTest, ClauseBoundaryAdjustmentShowsTheReading) {
  Clauses({{u"ｷｮｳﾊ", u"今日は"}, {u"ﾊﾚ", u"晴れ"}, {u"ﾀﾞ", u"だ"}, {u"ﾖ", u"よ"}});
  Data(session_).m_toggleBreadClauseMode = 0;
  Peer::Run(session_, 53);  // the delimiter a unit left of the first clause's end
  ASSERT_EQ(kEditKugiri, Data(session_).m_editState);
  const QUIBCEPACKET p = Send(QUIBCE_REQ_REDISPLAY);
  EXPECT_EQ(u"きょうははれだよ", Composition(p)) << "three clauses delimited, the fourth converted";
  // The eight cells are きょう (0 to 2), ははれだ (3 to 6) and よ (7). ﾀﾞ takes two reading bytes but
  // shows as one cell.
  EXPECT_EQ(3, p.pCompAttr[0]) << "the new clause";
  EXPECT_EQ(0, p.pCompAttr[3]) << "the rest of the delimited reading";
  EXPECT_EQ(1, p.pCompAttr[7]) << "the clause behind";
  EXPECT_EQ(3, p.wCursorPos);
}

TEST_F(GuideTest, OverflowCheckAndBeep) {
  Compose(1);
  for (int i = 0; i < 100; ++i) {
    ce_->KanaString[i] = 0xB1;
    ce_->KanaAttribute[i] = 1;
    ce_->RomaAdjust[i] = static_cast<short>(i);
  }
  ce_->CurKanaLen = 100;
  Data(session_).m_yomiCsr = 100;
  EXPECT_EQ(0, Peer::PreCheckOverflowSysDisp(session_)) << "100 characters fit";
  // A pending letter takes a cell of its own, which makes 101 characters.
  Data(session_).m_pendingRoma = 1;
  EXPECT_EQ(1, Peer::PreCheckOverflowSysDisp(session_)) << "one more does not";

  Peer::Bell(session_);
  // The beep reaches the host as bit 1 of the next packet; Bell itself only records it.
  EXPECT_EQ(1, Send(QUIBCE_REQ_REDISPLAY).wUIRequest & 1);
  Data(session_).m_errBeepSw = 0;
  Peer::Bell(session_);
  EXPECT_EQ(0, Send(QUIBCE_REQ_REDISPLAY).wUIRequest & 1) << "the beep option is off";
}

}  // namespace
