// A fixture for the tests of the request cycle and the key machine: one
// session opened through the engine entry, switched on, with helpers that
// send requests and keys and put the session into a state that the
// editing code (not built yet) would lead it to.
#ifndef QUIB_TESTS_CE_SOTO_KEY_SESSION_H
#define QUIB_TESTS_CE_SOTO_KEY_SESSION_H

#include <gtest/gtest.h>

#include <cstring>

#include "ce/convert_engine.h"
#include "ce/soto/cmanager.h"
#include "ce/soto/if.h"
#include "support/hosted_test.h"

namespace quibtest {

// Engine key codes used by the tests.
enum : WORD {
  kKeySpace = 0x0020,
  kKeyEnter = 0x010D,
  kKeyEsc = 0x011B,
  kKeyBS = 0x0108,
  kKeyDown = 0x0168,
  kKeyRight = 0x0167,
  kKeyF7 = 0x0127,
  kKeyConvert = 0x0160,
  kKeyMouse = 0x7FFA,
  kKeyDirect = 0x7FFB,
  kShift = 0x0400,
  kCtrl = 0x1000,
  kCaps = 0x4000,
};
// The virtual function key of function number n.
inline WORD VirtualKey(int n) { return static_cast<WORD>(0x0300 | n); }

constexpr short kWndCandidateList = static_cast<short>(0x8001);

class KeySession : public HostedTest {
 protected:
  void SetUp() override {
    std::memset(&parm_, 0xFF, sizeof parm_);
    parm_.dwSharedMap = 0;
    if (disable_ != nullptr) parm_.pFuncDisable = disable_;
    session_ = static_cast<CManager*>(QUIBopen(&parm_, nullptr, mng(), 0));
    ASSERT_NE(nullptr, session_);
    Send(1);
    ASSERT_EQ(1, session_->m_inputState) << "kanji input after request 1";
    ce_ = session_->m_pConvertEngine;
  }
  void TearDown() override {
    if (session_ != nullptr) QUIBclose(session_);
  }

  // One request; the packet as it came back.
  QUIBCEPACKET Send(unsigned short code, WORD argument = 0, WORD selector = 0) {
    QUIBCEPACKET packet = {};
    packet.wArg[0] = argument;
    packet.wArg[1] = selector;
    EXPECT_EQ(1, QUIBcmmu(code, session_, &packet)) << "request " << code;
    return packet;
  }
  // One key request (352).
  QUIBCEPACKET Key(WORD key, WCHAR direct = 0) {
    QUIBCEPACKET packet = {};
    packet.wKeyCode = key;
    packet.wcDirectChar = direct;
    session_->m_standIns.Clear();
    EXPECT_EQ(1, QUIBcmmu(352, session_, &packet)) << "key " << key;
    return packet;
  }
  // The state the editing code would have left.
  void Compose(short editState, short wndRequest = -1) {
    session_->m_inputState = 2;
    session_->m_editState = editState;
    session_->m_wndRequest = wndRequest;
  }
  // A committed text in the engine's result buffers.
  void Committed(const std::u16string& text, int clauses = 1) {
    std::memset(ce_->DEC_MentionString, 0, sizeof ce_->DEC_MentionString);
    std::memcpy(ce_->DEC_MentionString, text.data(), text.size() * sizeof(WCHAR));
    session_->m_resultHyokiLen = static_cast<WORD>(text.size() * sizeof(WCHAR));
    session_->m_resultYomiLen = 0;
    session_->m_resultClauseCount = static_cast<short>(clauses);
    ce_->DecBunsetuCnt = static_cast<short>(clauses);
  }
  static std::u16string ResultText(const QUIBCEPACKET& packet) {
    return std::u16string(packet.pResultText, packet.wResultLen);
  }

  QUIBOPENPARM parm_;
  DWORD* disable_ = nullptr;  // function-disable table of the open parameters
  CManager* session_ = nullptr;
  CConvertEngine* ce_ = nullptr;
};

}  // namespace quibtest

#endif  // QUIB_TESTS_CE_SOTO_KEY_SESSION_H
