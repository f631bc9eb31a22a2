// A fixture for the tests of the request cycle and the key machine: one
// session opened through the engine entry, switched on, with helpers that
// send requests and keys and put the session straight into a state that
// the editing keys would otherwise have to lead it to.
#ifndef QUIB_TESTS_CE_SOTO_KEY_SESSION_H
#define QUIB_TESTS_CE_SOTO_KEY_SESSION_H

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ce/convert_engine.h"
#include "ce/soto/cmanager.h"
#include "ce/soto/if.h"
#include "manager_peer.h"
#include "support/hosted_test.h"

namespace quibtest {

constexpr WORD kKeyF7 = QUIBCE_KEY_F_BASE + 7;
// The virtual function key of function number n.
inline WORD VirtualKey(int n) { return static_cast<WORD>(QUIBCE_KEY_FUNCTION | n); }

constexpr short kWndCandidateList = static_cast<short>(0x8001);
// The query argument and the refusal answer of the argument word.
constexpr WORD kQuery = 0xFFFF;
constexpr WORD kRefused = 0xFFFF;

class KeySession : public HostedTest {
 protected:
  void SetUp() override {
    std::memset(&parm_, 0xFF, sizeof parm_);
    parm_.dwSharedMap = 0;
    if (disable_ != nullptr) parm_.pFuncDisable = disable_;
    session_ = static_cast<CManager*>(QUIBopen(&parm_, nullptr, mng(), 0));
    ASSERT_NE(nullptr, session_);
    Send(QUIBCE_REQ_KANJI_ON);
    ASSERT_EQ(1, Data(session_).m_inputState) << "kanji input after request 1";
    ce_ = Data(session_).m_pConvertEngine;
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
  // The answer word of one request.
  WORD Answer(unsigned short code, WORD argument) { return Send(code, argument).wArg[0]; }
  // One key request.
  QUIBCEPACKET Key(WORD key, WCHAR direct = 0) {
    QUIBCEPACKET packet = {};
    packet.wKeyCode = key;
    packet.wcDirectChar = direct;
    Data(session_).m_scripted.Clear();
    EXPECT_EQ(1, QUIBcmmu(QUIBCE_REQ_KEY, session_, &packet)) << "key " << key;
    return packet;
  }
  // The state the editing code would have left.
  void Compose(short editState, short wndRequest = -1) {
    Data(session_).m_inputState = 2;
    Data(session_).m_editState = editState;
    Data(session_).m_wndRequest = wndRequest;
  }
  // A committed text in the engine's result buffers.
  void Committed(const std::u16string& text, int clauses = 1) {
    std::memset(ce_->DEC_MentionString, 0, sizeof ce_->DEC_MentionString);
    std::memcpy(ce_->DEC_MentionString, text.data(), text.size() * sizeof(WCHAR));
    Data(session_).m_resultHyokiLen = static_cast<WORD>(text.size() * sizeof(WCHAR));
    Data(session_).m_resultYomiLen = 0;
    Data(session_).m_resultClauseCount = static_cast<short>(clauses);
    ce_->DecBunsetuCnt = static_cast<short>(clauses);
  }
  static std::u16string ResultText(const QUIBCEPACKET& packet) {
    return std::u16string(packet.pResultText, packet.wResultLen);
  }
  // The candidate list of the current clause, as the candidate procedures
  // would have left it (each row's ending length is its index).
  void Candidates(const std::vector<std::u16string>& texts, WORD current = 0) {
    ASSERT_TRUE(ce_->ResizeKohoTable(static_cast<int>(texts.size())));
    int at = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
      const int bytes = static_cast<int>(texts[i].size() * sizeof(WCHAR));
      ASSERT_TRUE(ce_->ResizeKohoBuf(at + bytes));
      HTBL& row = ce_->KohoTable[i];
      row.clear();
      row.WordHyoLen = static_cast<BYTE>(bytes);
      row.FuzoYomiLen = static_cast<BYTE>(i);
      row.HyokiPos = static_cast<WORD>(at);
      std::memcpy(ce_->KohoBuf + at, texts[i].data(), bytes);
      at += bytes;
    }
    ce_->KohoCount = static_cast<short>(texts.size());
    Data(session_).m_kohoCount = static_cast<WORD>(texts.size());
    Data(session_).m_kohoCurrent = current;
  }
  // The notations of the candidate list in its order.
  std::vector<std::u16string> CandidateTexts() const {
    std::vector<std::u16string> out;
    for (int i = 0; i < Data(session_).m_kohoCount; ++i) {
      const HTBL& e = ce_->KohoTable[i];
      std::u16string text(e.WordHyoLen / 2, u'\0');
      std::memcpy(&text[0], ce_->KohoBuf + e.HyokiPos, e.WordHyoLen);
      out.push_back(text);
    }
    return out;
  }
  // A converted composition: each clause a reading (half-width katakana)
  // and a notation; the clause `current` has the focus.
  struct Clause {
    std::u16string reading, notation;
  };
  void Clauses(const std::vector<Clause>& clauses, short current = 0) {
    short kana = 0, mention = 0, k = 0;
    ce_->KanaStopTbl[0] = 0;
    ce_->MentionStopTbl[0] = 0;
    for (const Clause& c : clauses) {
      for (char16_t u : c.reading) {
        ce_->KanaString[kana] = static_cast<unsigned char>(u - 0xFF61 + 0xA1);
        ce_->KanaAttribute[kana] = 1;
        ce_->RomaAdjust[kana] = kana;
        ++kana;
      }
      std::memcpy(ce_->MentionString + mention, c.notation.data(), c.notation.size() * 2);
      mention = static_cast<short>(mention + c.notation.size() * 2);
      ++k;
      ce_->KanaStopTbl[k] = kana;
      ce_->MentionStopTbl[k] = mention;
      ce_->WordInfo[k - 1].clear();
      ce_->WordInfo[k - 1].WordHyoLen = static_cast<BYTE>(c.notation.size() * 2);
    }
    ce_->RomaAdjust[kana] = kana;
    // Counts before the current clause and from it on.
    ce_->PreBunsetuNum = current;
    ce_->CurBunsetuNum = static_cast<short>(k - current);
    ce_->PreKanaLen = ce_->KanaStopTbl[current];
    ce_->CurKanaLen = static_cast<short>(kana - ce_->PreKanaLen);
    ce_->PreRomaLen = ce_->PreKanaLen;
    ce_->CurRomaLen = ce_->CurKanaLen;
    ce_->PreMentionLen = ce_->MentionStopTbl[current];
    ce_->CurMentionLen = static_cast<short>(mention - ce_->PreMentionLen);
    // The engine counts positions from the focus: the working pointers
    // stand there and the kept clauses' entries are negative.
    for (short i = 0; i <= k; ++i) {
      ce_->KanaStopTbl[i] = static_cast<short>(ce_->KanaStopTbl[i] - ce_->PreKanaLen);
      ce_->MentionStopTbl[i] = static_cast<short>(ce_->MentionStopTbl[i] - ce_->PreMentionLen);
    }
    for (short j = 0; j <= kana; ++j) {
      ce_->RomaAdjust[j] = static_cast<short>((ce_->RomaAdjust[j] - ce_->PreRomaLen) & 0x0FFF);
    }
    ce_->pKanaString = ce_->KanaString + ce_->PreKanaLen;
    ce_->pKanaAttribute = ce_->KanaAttribute + ce_->PreKanaLen;
    ce_->pKanaReadSource = ce_->KanaReadSource + ce_->PreKanaLen;
    ce_->pRomaAdjust = ce_->RomaAdjust + ce_->PreKanaLen;
    ce_->pRomaString = ce_->RomaString + ce_->PreRomaLen;
    ce_->pMentionString = ce_->MentionString + ce_->PreMentionLen;
    ce_->pKanaStopTbl = ce_->KanaStopTbl + current;
    ce_->pMentionStopTbl = ce_->MentionStopTbl + current;
    ce_->pWordInfo = ce_->WordInfo + current;
    Data(session_).m_inputState = 2;
    Data(session_).m_editState = kEditConverted;
  }

  QUIBOPENPARM parm_;
  DWORD* disable_ = nullptr;  // function-disable table of the open parameters
  CManager* session_ = nullptr;
  CConvertEngine* ce_ = nullptr;
};

}  // namespace quibtest

#endif  // QUIB_TESTS_CE_SOTO_KEY_SESSION_H
