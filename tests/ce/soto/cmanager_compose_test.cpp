// Composition building by the host (request 288): strings as reading bytes
// or notation, the position map between reading and typed keys, the limits,
// the target clause by attributes and by clause offsets; the composition
// kept for word registration and put back by request 296; the dictionary
// forms of requests 298 and 300.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ce/convert_engine.h"
#include "ce/soto/cmanager.h"
#include "key_session.h"
#include "manager_peer.h"

namespace {

using quibtest::Data;
using quibtest::KeySession;
using quibtest::Peer;

using quibtest::kRefused;

class ComposeTest : public KeySession {
 protected:
  // Request 288 with the reading (kind 0), attribute or offset arrays.
  QUIBCEPACKET Set(WORD kind, const std::vector<unsigned char>& reading,
                   const std::vector<unsigned char>& notation = {}) {
    reading_ = reading;
    notation_ = notation;
    QUIBCEPACKET p = {};
    p.wArg[0] = kind;
    p.wArg[1] = static_cast<WORD>(notation_.size());
    p.wArg[2] = static_cast<WORD>(reading_.size());
    p.pArg[0] = notation_.empty() ? nullptr : notation_.data();
    p.pArg[1] = reading_.empty() ? nullptr : reading_.data();
    EXPECT_EQ(1, QUIBcmmu(QUIBCE_REQ_RE_TRANS_COMP_A, session_, &p));
    return p;
  }
  QUIBCEPACKET Offsets(const std::vector<DWORD>& offsets) {
    offsets_ = offsets;
    QUIBCEPACKET p = {};
    p.wArg[0] = 2;
    p.wArg[2] = static_cast<WORD>(offsets_.size());
    p.pArg[1] = offsets_.data();
    EXPECT_EQ(1, QUIBcmmu(QUIBCE_REQ_RE_TRANS_COMP_A, session_, &p));
    return p;
  }
  std::vector<short> Map() const {
    return std::vector<short>(ce_->RomaAdjust, ce_->RomaAdjust + ce_->CurKanaLen + 1);
  }
  std::vector<unsigned char> reading_, notation_;
  std::vector<DWORD> offsets_;
};

TEST_F(ComposeTest, ReadingStringInKanaInput) {
  Send(QUIBCE_REQ_SET_KAN_MODE, 1);
  const QUIBCEPACKET p = Set(0, {0xB6, 0xB7, 0xB8, 0xB9, 0xBA});  // ｶｷｸｹｺ
  EXPECT_EQ(0, p.wArg[0]);
  EXPECT_EQ(5, ce_->CurKanaLen);
  EXPECT_EQ(5, ce_->CurRomaLen);
  EXPECT_EQ(5, Data(session_).m_yomiCsr);
  EXPECT_EQ((std::vector<short>{0, 1, 2, 3, 4, 5}), Map());
  EXPECT_EQ(kEditReading, Data(session_).m_editState);
  EXPECT_EQ(2, Data(session_).m_inputState);
  EXPECT_EQ(u"かきくけこ", std::u16string(p.pCompText, p.wCompLen)) << "the display line";
  EXPECT_EQ(5, p.wCompReadLen);
}

TEST_F(ComposeTest, VoicedMarkBindsToItsKana) {
  Send(QUIBCE_REQ_SET_KAN_MODE, 1);
  Set(0, {0xB6, 0xDE});  // ｶﾞ
  EXPECT_EQ((std::vector<short>{0, -1, 2}), Map());
  // More at the cursor, which stands at the end.
  Set(0, {0xB1});
  EXPECT_EQ((std::vector<short>{0, -1, 2, 3}), Map());
  // And in the middle: the map behind the cursor moves on.
  Data(session_).m_yomiCsr = 2;
  Set(0, {0xB2, 0xB3});
  EXPECT_EQ((std::vector<short>{0, -1, 2, 3, 4, 5}), Map());
  EXPECT_EQ(0xB2, ce_->KanaString[2]);
  EXPECT_EQ(0xB1, ce_->KanaString[4]);
  EXPECT_EQ(0xB1, ce_->RomaString[4]);
}

TEST_F(ComposeTest, StringsThatAreRefused) {
  Send(QUIBCE_REQ_SET_KAN_MODE, 1);
  const struct {
    const char* what;
    WORD kind;
    std::vector<unsigned char> reading;
  } cases[] = {
      {"a control byte", 0, {0xB1, 0x1B}},
      {"a lead byte", 0, {0x82, 0xA0}},
      {"longer than the input buffer", 0, std::vector<unsigned char>(102, 'a')},
      {"neither reading nor notation", 0, {}},
      {"an unknown kind", 3, {0xB1}},
  };
  for (const auto& c : cases) {
    const QUIBCEPACKET p = Set(c.kind, c.reading);
    EXPECT_EQ(kRefused, p.wArg[0]) << c.what;
    EXPECT_EQ(0, ce_->CurKanaLen) << c.what;
  }
  // Refused whole when the composition shown would pass 200 bytes: 100
  // characters, here 200 reading bytes.
  std::vector<unsigned char> voiced;
  for (int i = 0; i < 50; ++i) voiced.insert(voiced.end(), {0xB6, 0xDE});
  for (int i = 0; i < 2; ++i) EXPECT_EQ(0, Set(0, voiced).wArg[0]);
  EXPECT_EQ(200, ce_->CurKanaLen);
  EXPECT_EQ(kRefused, Set(0, {0xB1}).wArg[0]);
  EXPECT_EQ(200, ce_->CurKanaLen);
  // Outside kanji input nothing is set.
  Send(QUIBCE_REQ_SET_ROT_MODE_F, 2);
  EXPECT_EQ(kRefused, Set(0, {0xB1}).wArg[0]);
}

TEST_F(ComposeTest, FixedAlphanumericTypeTakesTheStringAsLetters) {
  Send(QUIBCE_REQ_SET_KOTE_MODE, 5);  // fixed half-width alphanumerics
  Set(0, {'a', 0xB1});
  EXPECT_EQ(2, ce_->CurKanaLen);
  EXPECT_EQ(0x1C, ce_->KanaAttribute[0]);
  EXPECT_EQ(0x1A, ce_->KanaAttribute[1]) << "katakana, no longer alphanumeric";
}

TEST_F(ComposeTest, NotationStringBecomesReading) {
  // "カ" "a" "ｷ" and a digit in Shift-JIS.
  Set(0, {}, {0x83, 0x4A, 'a', 0xB7, 0x82, 0x50});
  EXPECT_EQ(4, ce_->CurKanaLen);
  EXPECT_EQ(0xB6, ce_->KanaString[0]);
  EXPECT_EQ(0x01, ce_->KanaAttribute[0]) << "kana take the kana kind of the input mode";
  EXPECT_EQ('a', ce_->KanaString[1]);
  EXPECT_EQ(0x0C, ce_->KanaAttribute[1]);
  EXPECT_EQ(0x0A, ce_->KanaAttribute[2]);
  EXPECT_EQ('1', ce_->KanaString[3]);
  EXPECT_EQ(0x80, ce_->KanaAttribute[3] & 0x80) << "a digit";
}

TEST_F(ComposeTest, RomajiInputLeavesTheUnfinishedLetterPending) {
  Set(0, {'k', 'a', 'k'});
  EXPECT_EQ(1, ce_->CurKanaLen) << "ka became a kana";
  EXPECT_EQ(0xB6, ce_->KanaString[0]);
  EXPECT_EQ(1, Data(session_).m_pendingRoma);
  EXPECT_EQ(1, Data(session_).m_ibufPos);
  EXPECT_EQ('k', Data(session_).m_ibuf[0]);
  EXPECT_EQ(2, ce_->CurRomaLen);
}

TEST_F(ComposeTest, TargetClauseByAttributes) {
  // Clauses of 2, 2 and 1 bytes, the focus on the first.
  Clauses({{u"ｷｮ", u"巨"}, {u"ｳﾊ", u"宇波"}, {u"ｱ", u"亜"}});
  const struct {
    const char* what;
    std::vector<unsigned char> attributes;
    WORD answer;
    short clause;  // the focus asked for, or -1
  } cases[] = {
      {"the second clause", {2, 2, 1, 1, 2}, 0, 1},
      {"the last clause", {2, 2, 2, 2, 1}, 0, 2},
      {"the current clause again", {1, 1, 2, 2, 2}, kRefused, -1},
      {"two targets", {2, 1, 2, 1, 2}, kRefused, -1},
      {"a change inside a clause", {2, 2, 2, 1, 2}, kRefused, -1},
      {"not whole clauses", {2, 2, 1}, kRefused, -1},
      {"no target", {2, 2, 2, 2, 2}, kRefused, -1},
  };
  for (const auto& c : cases) {
    Clauses({{u"ｷｮ", u"巨"}, {u"ｳﾊ", u"宇波"}, {u"ｱ", u"亜"}});
    Data(session_).m_scripted.Clear();
    EXPECT_EQ(c.answer, Set(1, c.attributes).wArg[0]) << c.what;
    EXPECT_EQ(c.clause >= 0 ? c.clause : 0, ce_->PreBunsetuNum) << c.what << ": the focus";
    if (c.clause >= 0) {
      EXPECT_EQ(1, ce_->PreKariFlg) << c.what << ": the clause before the focus is provisional";
    }
  }
  // Notation attributes count one byte per byte of the host's 8-bit text:
  // two per full-width character.
  Clauses({{u"ｷｮ", u"巨"}, {u"ｳﾊ", u"宇波"}, {u"ｱ", u"亜"}});
  EXPECT_EQ(0, Set(1, {}, {2, 2, 1, 1, 1, 1, 2, 2}).wArg[0]);
  EXPECT_EQ(1, ce_->PreBunsetuNum);
  // Nothing while a clause boundary is being moved.
  Compose(8);
  EXPECT_EQ(kRefused, Set(1, {2, 2, 1, 1, 2}).wArg[0]);
}

TEST_F(ComposeTest, ClauseChangeByOffsets) {
  Clauses({{u"ｷｮｳ", u"今日"}, {u"ﾊﾚ", u"晴れ"}});
  // The end of the current clause one byte earlier: shortened once.
  short delimiter = -1;
  Data(session_).m_segmentStep = [&] {
    if (delimiter < 0) delimiter = Data(session_).m_yomiCsr;
    return short{0x20};
  };
  EXPECT_EQ(0, Offsets({0, 2, 5}).wArg[0]);
  EXPECT_EQ(2, delimiter) << "the delimited reading converted with the new end";
  Data(session_).m_segmentStep = nullptr;
  EXPECT_EQ(kEditConverted, Data(session_).m_editState) << "the delimited reading is converted again";
  // Offsets the session has already, or a change past the current clause.
  Clauses({{u"ｷｮｳ", u"今日"}, {u"ﾊﾚ", u"晴れ"}});
  EXPECT_EQ(kRefused, Offsets({0, 3, 5}).wArg[0]);
  EXPECT_EQ(kRefused, Offsets({0, 3, 4}).wArg[0]);
  // The start of the current clause moved: the focus goes to the clause
  // before it first.
  Clauses({{u"ｷｮｳ", u"今日"}, {u"ﾊﾚ", u"晴れ"}}, 1);
  Data(session_).m_scripted.Clear();
  Offsets({0, 4, 5});
  EXPECT_EQ(0, ce_->PreBunsetuNum);
  // Notation offsets are never taken.
  QUIBCEPACKET p = {};
  DWORD offsets[] = {0, 2};
  p.wArg[0] = 2;
  p.wArg[1] = 2;
  p.pArg[0] = offsets;
  ASSERT_EQ(1, QUIBcmmu(QUIBCE_REQ_RE_TRANS_COMP_A, session_, &p));
  EXPECT_EQ(kRefused, p.wArg[0]);
  // In reading input the first clause end starts the conversion.
  Compose(1);
  ce_->CurKanaLen = 5;
  EXPECT_EQ(kRefused, Offsets({0, 6}).wArg[0]);
  EXPECT_EQ(0, Offsets({0, 3}).wArg[0]);
  EXPECT_EQ(0, Data(session_).m_henYomiLen) << "the whole reading was delimited and converted";
  EXPECT_EQ(kEditConverted, Data(session_).m_editState) << "converted from the first clause end";
}

TEST_F(ComposeTest, WordRegistrationSnapshotIsPutBack) {
  Clauses({{u"ｷｮｳ", u"今日"}, {u"ﾊﾚ", u"晴れ"}}, 1);
  Data(session_).m_yomiCsr = 2;  // behind the focused clause
  ce_->WordInfo[1].TangoNo = 9;
  ASSERT_EQ(1, Peer::SaveRegWordComposition(session_));
  EXPECT_EQ(0, Peer::SaveRegWordComposition(session_)) << "one snapshot at a time";
  // The dialog's own typing changes the composition.
  Clauses({{u"ｱ", u"亜"}});
  ce_->WordInfo[1].TangoNo = 0;
  Data(session_).m_yomiCsr = 0;
  Data(session_).m_inputState = 1;
  const QUIBCEPACKET p = Send(QUIBCE_REQ_SET_STORED_COMPOSITION);
  EXPECT_EQ(kEditConverted, Data(session_).m_editState);
  EXPECT_EQ(2, Data(session_).m_inputState);
  EXPECT_EQ(1, ce_->PreBunsetuNum);
  EXPECT_EQ(3, ce_->PreKanaLen);
  EXPECT_EQ(2, ce_->CurKanaLen);
  EXPECT_EQ(2, Data(session_).m_yomiCsr);
  EXPECT_EQ(9u, ce_->WordInfo[1].TangoNo);
  EXPECT_EQ(u"今日晴れ", std::u16string(p.pCompText, p.wCompLen));
  EXPECT_EQ(nullptr, Data(session_).m_pRegSnapshot);
  // Without a snapshot the states are set all the same.
  Compose(1);
  Data(session_).m_inputState = 1;
  Send(QUIBCE_REQ_SET_STORED_COMPOSITION);
  EXPECT_EQ(kEditConverted, Data(session_).m_editState);
  EXPECT_EQ(2, Data(session_).m_inputState);
}

TEST_F(ComposeTest, DictionaryForms) {
  Clauses({{u"ｶｲﾀ", u"書いた"}});
  Candidates({u"書", u"描"});
  ce_->KohoTable[1].TangoAttr = 23;  // a five-step verb in -ku
  WCHAR out[128] = {};
  QUIBCEPACKET p = {};
  p.wArg[1] = 1;
  p.pArg[0] = out;
  ASSERT_EQ(1, QUIBcmmu(QUIBCE_REQ_GET_KOHO_SYUUSIKEI_STR, session_, &p));
  EXPECT_EQ(0, p.wArg[0]) << "only from the candidate list";
  Compose(7);
  p.wArg[0] = 0;
  ASSERT_EQ(1, QUIBcmmu(QUIBCE_REQ_GET_KOHO_SYUUSIKEI_STR, session_, &p));
  EXPECT_EQ(1, p.wArg[0]);
  EXPECT_EQ(u"描く", std::u16string(out));
  p.wArg[1] = 2;
  ASSERT_EQ(1, QUIBcmmu(QUIBCE_REQ_GET_KOHO_SYUUSIKEI_STR, session_, &p));
  EXPECT_EQ(0, p.wArg[0]) << "past the list";

  // Request 300: a notation and an outside part-of-speech code.
  const std::u16string kaku = u"書";
  DWORD length = 1, hinsi = 44;  // the outside code of the same verb class
  WCHAR form[128] = {};
  QUIBCEPACKET q = {};
  q.pArg[0] = form;
  q.pArg[1] = const_cast<char16_t*>(kaku.c_str());
  q.pArg[2] = &length;
  q.pArg[3] = &hinsi;
  ASSERT_EQ(1, QUIBcmmu(QUIBCE_REQ_GET_SYUUSIKEI_STR, session_, &q));
  EXPECT_EQ(1, q.wArg[0]);
  EXPECT_EQ(u"書く", std::u16string(form));
  q.pArg[3] = nullptr;
  ASSERT_EQ(1, QUIBcmmu(QUIBCE_REQ_GET_SYUUSIKEI_STR, session_, &q));
  EXPECT_EQ(0, q.wArg[0]) << "without its code no form";
}

TEST_F(ComposeTest, OtherCompositionRequestsChangeNothing) {
  EXPECT_EQ(0, Send(QUIBCE_REQ_RE_TRANS_COMP_W, 5).wArg[0]);
  EXPECT_EQ(0, Send(QUIBCE_REQ_SET_COMPOSITION_SET, 5).wArg[0]);
  EXPECT_EQ(0, ce_->CurKanaLen);
}

}  // namespace
