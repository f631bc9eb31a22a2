// Requests and keys through CommunicateSession on a session of the
// development host and the built core library: the request cycle, the
// dispatch, the key machine and the packet writers.
//
// The editing code that moves a session between its states (reading input,
// candidate list, symbol table, word deletion) and commits text is not
// built yet; it is stood in for by procedures that note their calls. The
// tests put the session into those states through the manager that every
// display answer points to (packet field 252), as a debugger would, and
// read the stand-ins' notes there; everything else goes through the
// exports.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ce/convert_engine.h"
#include "ce/soto/cmanager.h"
#include "ce/soto/manager_peer.h"
#include "host/quibhost.h"
#include "system_session.h"

namespace {

using quibtest::Data;

constexpr unsigned short kReqNoHandler = 3;  // a code without a handler

constexpr short kCandidateList = static_cast<short>(0x8001);

class RequestCycleSystemTest : public quibtest::SystemSession {
 protected:
  // One request; `ok` receives CommunicateSession's answer.
  QUIBCEPACKET Send(unsigned short code, WORD argument = 0, WORD selector = 0, int* ok = nullptr) {
    QUIBCEPACKET packet = {};
    packet.wArg[0] = argument;
    packet.wArg[1] = selector;
    const int answer = host_.core().CommunicateSession(code, session_, &packet, nullptr);
    if (ok != nullptr) {
      *ok = answer;
    } else {
      EXPECT_EQ(1, answer) << "request " << code;
    }
    if (packet.pManager != nullptr) manager_ = static_cast<CManager*>(packet.pManager);
    return packet;
  }
  QUIBCEPACKET Key(WORD key) {
    if (manager_ != nullptr) Data(manager_).m_scripted.Clear();
    QUIBCEPACKET packet = {};
    packet.wKeyCode = key;
    EXPECT_EQ(1, host_.core().CommunicateSession(QUIBCE_REQ_KEY, session_, &packet, nullptr));
    return packet;
  }
  // Switched on, with the manager at hand.
  void On() {
    Open();
    Send(QUIBCE_REQ_KANJI_ON);
    ASSERT_NE(nullptr, manager_);
    ASSERT_EQ(1, Data(manager_).m_inputState);
  }
  void Compose(short editState, short wndRequest = -1) {
    Data(manager_).m_inputState = 2;
    Data(manager_).m_editState = editState;
    Data(manager_).m_wndRequest = wndRequest;
  }

  CManager* manager_ = nullptr;
};

TEST_F(RequestCycleSystemTest, RequestsAnswerByTheArgumentConvention) {
  Open();
  QUIBCEPACKET p = Send(QUIBCE_REQ_KANJI_OFF);
  EXPECT_EQ(0, p.nResultKind) << "off while off";
  EXPECT_EQ(1, p.wDisplayValid) << "request 2 is one of the codes that fill the display";
  p = Send(QUIBCE_REQ_REDISPLAY);
  EXPECT_EQ(1, p.wDisplayValid) << "redisplay fills the display";
  p = Send(QUIBCE_REQ_RESERVED_52, 9);
  EXPECT_EQ(0xFFFF, p.wArg[0]) << "a reserved code refuses";
  EXPECT_EQ(0, p.wDisplayValid);
  p = Send(kReqNoHandler, 1234);
  EXPECT_EQ(1234, p.wArg[0]) << "a code without a handler keeps its argument";
  EXPECT_EQ(0, p.wDisplayValid) << "and fills no display";
  EXPECT_EQ(0, p.wChangeBits);
}

TEST_F(RequestCycleSystemTest, AClearedSignatureRefusesEveryRequest) {
  On();
  const DWORD signature = Data(manager_).m_dwSignature;
  Data(manager_).m_dwSignature = 0;
  int ok = -1;
  Send(QUIBCE_REQ_REDISPLAY, 0, 0, &ok);
  EXPECT_EQ(0, ok);
  Data(manager_).m_dwSignature = signature;
  Send(QUIBCE_REQ_REDISPLAY, 0, 0, &ok);
  EXPECT_EQ(1, ok);
}

TEST_F(RequestCycleSystemTest, KeysRunTheFunctionsOfTheirState) {
  On();
  const struct {
    const char* what;
    short inputState, editState, wnd;
    BYTE machine;
    WORD key;
    short fno;
    const char* procedure;
  } cases[] = {
      {"reading input: Space converts", 2, 1, -1, 1, QUIBCE_KEY_SPACE, 8, nullptr},
      {"candidate list: Space is the next candidate", 2, 7, kCandidateList, 1, QUIBCE_KEY_SPACE,
       168, nullptr},
      {"candidate list: Enter takes the candidate", 2, 7, kCandidateList, 1, QUIBCE_KEY_ENTER, 173,
       nullptr},
      {"symbol table: Enter commits the symbol (no page is shown: none)", 6, 0, -1, 3,
       QUIBCE_KEY_ENTER, 109, nullptr},
      {"word deletion: Enter is yes, from the table of every state", 7, 0, -1, 1, QUIBCE_KEY_ENTER,
       241, nullptr},
  };
  for (const auto& c : cases) {
    Compose(c.editState, c.wnd);
    Data(manager_).m_inputState = c.inputState;
    Data(manager_).m_inputMachine = c.machine;
    const QUIBCEPACKET p = Key(c.key);
    EXPECT_EQ(0, p.nResultKind) << c.what;
    EXPECT_EQ(c.fno, Data(manager_).m_fno) << c.what;
    // The answer to the deletion question ends it.
    if (c.inputState == 7 && c.fno == 241) {
      EXPECT_EQ(2, Data(manager_).m_inputState) << c.what;
    }
    if (c.procedure != nullptr) {
      EXPECT_TRUE(Data(manager_).m_scripted.Called(c.procedure)) << c.what;
    }
  }
}

TEST_F(RequestCycleSystemTest, ADisabledFunctionSwallowsItsKey) {
  DWORD disabled[CManager::kFuncDisableCount] = {};
  disabled[8] = 1;  // conversion
  parm_.pFuncDisable = disabled;
  On();
  Compose(1);
  const QUIBCEPACKET p = Key(QUIBCE_KEY_SPACE);
  EXPECT_EQ(0, p.nResultKind);
  EXPECT_EQ(1, p.wDisplayValid);
  EXPECT_FALSE(Data(manager_).m_scripted.Called("CnvMainPreProc"));
}

TEST_F(RequestCycleSystemTest, SiblingComponentKeyAsksTheHost) {
  On();
  EXPECT_EQ(0, Key(0x0391).nResultKind) << "item 1 is not enabled";
  EXPECT_EQ(0, Send(QUIBCE_REQ_SET_ZORVET_EXEC_TYPE, 1, 1).wArg[0]);
  const QUIBCEPACKET p = Key(0x0391);
  EXPECT_EQ(static_cast<SHORT>(0x8401), p.nResultKind);
  EXPECT_EQ(0x8401, p.wKeyCode);
}

TEST_F(RequestCycleSystemTest, SingleCharacterCommitOfASurrogatePair) {
  On();
  Compose(3);
  auto* ce = static_cast<CConvertEngine*>(Send(QUIBCE_REQ_REDISPLAY).pConvertEngine);
  ASSERT_NE(nullptr, ce);
  const std::u16string text = u"\U0001F600x";
  std::memcpy(ce->DEC_MentionString, text.data(), text.size() * sizeof(WCHAR));
  Data(manager_).m_resultHyokiLen = static_cast<WORD>(text.size() * sizeof(WCHAR));
  Data(manager_).m_resultClauseCount = 1;
  Data(manager_).m_singleCharCommit = 1;
  // The case-form expansion (function number 66), scripted: it leaves the
  // result kind of a commit with the text above.
  Data(manager_).m_scripted.scriptedFno = 66;
  Data(manager_).m_scripted.resultKind = 2;
  const QUIBCEPACKET p = Key(static_cast<WORD>(QUIBCE_KEY_FUNCTION | 66));
  Data(manager_).m_scripted.resultKind = 0;
  EXPECT_EQ(2, p.nResultKind);
  EXPECT_EQ(2, p.wResultLen);
  EXPECT_EQ(u"\U0001F600", std::u16string(p.pResultText, p.wResultLen));
}

TEST_F(RequestCycleSystemTest, DirectCharacterWhileOffIsCommitted) {
  Open();
  QUIBCEPACKET packet = {};
  packet.wKeyCode = QUIBCE_KEY_DIRECT_CHAR;
  packet.wcDirectChar = u'字';
  ASSERT_EQ(1, host_.core().CommunicateSession(QUIBCE_REQ_KEY, session_, &packet, nullptr));
  EXPECT_EQ(2, packet.nResultKind);
  EXPECT_EQ(u"字", std::u16string(packet.pResultText, packet.wResultLen));
}

}  // namespace
