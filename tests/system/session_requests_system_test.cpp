// State, mode and composition requests through CommunicateSession on a
// session of the development host and the built core library. What the
// packet does not show (the engine's position map, the clauses a
// conversion would leave) is read or set through the engine and manager
// that every display answer points to, as a debugger would.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ce/convert_engine.h"
#include "ce/soto/cmanager.h"
#include "ce/soto/manager_peer.h"
#include "host/quibhost.h"
#include "system_session.h"

namespace {

using quibtest::Data;

// Each test opens a session, usually switches it on, sends requests and checks the answer that
// comes back in the packet. Send also keeps the manager and engine pointers from the latest answer
// that carried them, and tests use these to look at or set state that no request exposes. A
// request that fills them must therefore come before any direct access.
class SessionRequestsSystemTest : public quibtest::SystemSession {
 protected:
  // The call's own result, checked here, only says that the request was delivered. A refusal such
  // as 0xFFFF comes back in wArg[0], which the caller has to check.
  QUIBCEPACKET Send(unsigned short code, WORD argument = 0, void* text = nullptr,
                    WORD length = 0) {
    QUIBCEPACKET packet = {};
    packet.wArg[0] = argument;
    packet.wArg[2] = length;
    packet.pArg[1] = text;
    EXPECT_EQ(1, host_.core().CommunicateSession(code, session_, &packet, nullptr));
    // An answer may leave these pointers null; the ones from an earlier answer are then kept.
    if (packet.pManager != nullptr) manager_ = static_cast<CManager*>(packet.pManager);
    if (packet.pConvertEngine != nullptr) {
      engine_ = static_cast<CConvertEngine*>(packet.pConvertEngine);
    }
    return packet;
  }
  // Request 288 kind 0 with a reading.
  QUIBCEPACKET Reading(std::vector<unsigned char> bytes) {
    // The bytes move into a member because the returned packet still points at them through
    // pArg[1]. The next call of Reading replaces them.
    reading_ = std::move(bytes);
    return Send(QUIBCE_REQ_RE_TRANS_COMP_A, 0, reading_.data(),
                static_cast<WORD>(reading_.size()));
  }

  CManager* manager_ = nullptr;
  CConvertEngine* engine_ = nullptr;
  std::vector<unsigned char> reading_;
};

TEST_F(SessionRequestsSystemTest, OnShowsTheModeTextAndOffAnswersThatItWasOn) {
  Open();
  const QUIBCEPACKET p = Send(QUIBCE_REQ_KANJI_ON);
  EXPECT_EQ(1, p.byInputState);
  EXPECT_EQ(1, p.byInputMachine);
  ASSERT_NE(0, p.wChangeBits & QUIBCE_CHG_MODETEXT);
  // The comparison skips the first 8 characters, so the mode text must be at least that long for
  // the subtraction to hold.
  EXPECT_EQ(u"あ連Ｒ漢", std::u16string(p.pModeText + 8, p.wModeTextLen - 8));
  // Switching off answers the state before the request: 1 the first time, 0 once the session is
  // already off.
  EXPECT_EQ(1, Send(QUIBCE_REQ_KANJI_OFF).wArg[0]);
  EXPECT_EQ(0, Send(QUIBCE_REQ_KANJI_OFF).wArg[0]);
}

TEST_F(SessionRequestsSystemTest, HostSetsAReading) {
  Open();
  Send(QUIBCE_REQ_KANJI_ON);
  EXPECT_EQ(0, Send(QUIBCE_REQ_SET_KAN_MODE, 1).wArg[0]);
  // Five one-byte kana go in, so the reading length and the cursor are both 5, while the
  // composition shows them as five hiragana.
  QUIBCEPACKET p = Reading({0xB6, 0xB7, 0xB8, 0xB9, 0xBA});
  EXPECT_EQ(0, p.wArg[0]);
  EXPECT_EQ(2, p.byInputState);
  EXPECT_EQ(5, p.wCompReadLen);
  EXPECT_EQ(5, p.wCursorPos);
  EXPECT_EQ(u"かきくけこ", std::u16string(p.pCompText, p.wCompLen));
  ASSERT_NE(nullptr, engine_);
  EXPECT_EQ(5, engine_->CurKanaLen);
  EXPECT_EQ(kEditReading, Data(manager_).m_editState);
}

TEST_F(SessionRequestsSystemTest, AVoicedKanaKeepsItsMarkOnOneTypedPosition) {
  Open();
  Send(QUIBCE_REQ_KANJI_ON);
  Send(QUIBCE_REQ_SET_KAN_MODE, 1);
  const QUIBCEPACKET p = Reading({0xB6, 0xDE});
  EXPECT_EQ(u"が", std::u16string(p.pCompText, p.wCompLen));
  // The kana and its voicing mark are two reading bytes but one shown character. The mark's entry
  // is -1, having no position of its own, and the entry after both bytes is 2.
  EXPECT_EQ((std::vector<short>{0, -1, 2}),
            std::vector<short>(engine_->RomaAdjust, engine_->RomaAdjust + 3));
}

TEST_F(SessionRequestsSystemTest, MStyleKeyboardRefusesKanaInput) {
  parm_.dwRomaTypeM = 1;
  Open();
  Send(QUIBCE_REQ_KANJI_ON);
  // Without this keyboard setting the same argument 1 is accepted, as HostSetsAReading shows. Here
  // both 1 and 0xFFFF are refused, and only switching to 0 goes through.
  EXPECT_EQ(0xFFFF, Send(QUIBCE_REQ_SET_KAN_MODE, 1).wArg[0]);
  EXPECT_EQ(0xFFFF, Send(QUIBCE_REQ_SET_KAN_MODE, 0xFFFF).wArg[0]);
  EXPECT_EQ(0, Send(QUIBCE_REQ_SET_KAN_MODE, 0).wArg[0]);
}

TEST_F(SessionRequestsSystemTest, WordInformationEntriesOfTheClauses) {
  Open();
  Send(QUIBCE_REQ_KANJI_ON);
  EXPECT_EQ(0, Send(QUIBCE_REQ_GET_SEP_CLAUSE_INFO).wArg[0]) << "no clauses";
  // Two clauses as a conversion would leave them.
  ASSERT_NE(nullptr, engine_);
  engine_->CurBunsetuNum = 2;
  Data(manager_).m_inputState = 2;
  Data(manager_).m_editState = kEditConverted;
  // The answer is the size of all entries together, not their number, so it grows with the clause
  // count set above.
  EXPECT_EQ(2 * QUIBCE_HTBL2_SIZE, Send(QUIBCE_REQ_GET_SEP_CLAUSE_INFO).wArg[0]);
}

TEST_F(SessionRequestsSystemTest, ACharacterEnteredByItsJisCode) {
  Open();
  Send(QUIBCE_REQ_KANJI_ON);
  // JIS is the request's 1; the answer is the type before, Shift-JIS (0).
  EXPECT_EQ(0, Send(QUIBCE_REQ_SET_CODE_MODE, 1).wArg[0]);
  Send(QUIBCE_REQ_SET_ROT_MODE_F, 3);
  QUIBCEPACKET p = {};
  // The digits 3, 0, 2, 1 spell the JIS code 3021 of the expected character. The packet is cleared
  // for each key, so the commit checked after the loop can come only from the last one, function
  // 29.
  for (WORD key : {WORD{'3'}, WORD{'0'}, WORD{'2'}, WORD{'1'}, WORD{QUIBCE_KEY_FUNCTION | 29}}) {
    p = {};
    p.wKeyCode = key;
    ASSERT_EQ(1, host_.core().CommunicateSession(QUIBCE_REQ_KEY, session_, &p, nullptr));
  }
  EXPECT_EQ(QUIBCE_RES_COMMIT, p.nResultKind);
  EXPECT_EQ(u"亜", std::u16string(p.pResultText, p.wResultLen));
  EXPECT_EQ(1, p.byInputMachine) << "kanji input again";
}

}  // namespace

namespace {

// Score builds its own packet because this request takes its block in pArg[0], whereas Send puts
// its pointer in pArg[1].
class ScoreBlockSystemTest : public SessionRequestsSystemTest {
 protected:
  // Request 138: the block is read (QUIBCE_ARG_QUERY) or set; the answer.
  WORD Score(unsigned short a, unsigned char* block) {
    QUIBCEPACKET packet = {};
    packet.wArg[0] = a;
    packet.pArg[0] = block;
    EXPECT_EQ(1, host_.core().CommunicateSession(QUIBCE_REQ_SET_BUNMYAKU_SCORE, session_, &packet,
                                                 nullptr));
    return packet.wArg[0];
  }
};

TEST_F(ScoreBlockSystemTest, ASetBlockIsReadBackByteForByteAndAHalfBlockIsRefused) {
  Open();
  Send(QUIBCE_REQ_KANJI_ON);
  // Bytes 4 and 24 each hold 19, the length of the run that follows: bytes 5 to 23 rise from 0 to
  // 54, bytes 25 to 43 fall from 40 to 22. The remaining bytes stay zero.
  unsigned char block[64] = {42, 0, 1, 3, 19};
  block[24] = 19;
  for (int k = 0; k < 19; ++k) {
    block[5 + k] = static_cast<unsigned char>(k * 3);
    block[25 + k] = static_cast<unsigned char>(40 - k);
  }
  EXPECT_EQ(0, Score(0, block));
  unsigned char back[64];
  // The filler makes any byte that the query fails to write show up as a difference, the zero tail
  // included.
  std::memset(back, 0xEE, sizeof back);
  EXPECT_EQ(0, Score(QUIBCE_ARG_QUERY, back));
  EXPECT_EQ(std::vector<unsigned char>(block, block + 64), std::vector<unsigned char>(back, back + 64));

  unsigned char narrowOnly[64];
  std::memcpy(narrowOnly, block, 64);
  narrowOnly[3] = 1;
  EXPECT_NE(0, Score(0, narrowOnly));
  EXPECT_EQ(0, Score(QUIBCE_ARG_QUERY, back));
  // These bytes were 12 and 40 in the accepted block, so zeros show that the refusal cleared the
  // old totals instead of keeping them.
  EXPECT_EQ(0, back[5 + 4]) << "a refused block leaves the field totals cleared";
  EXPECT_EQ(0, back[25]);
}

}  // namespace
