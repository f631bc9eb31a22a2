// White-box tests look inside a session through this friend of CManager:
// the rooms of its data and the steps of the request cycle that the tests
// run one at a time, which CManager keeps private.
#ifndef QUIB_TESTS_CE_SOTO_MANAGER_PEER_H
#define QUIB_TESTS_CE_SOTO_MANAGER_PEER_H

#include "ce/soto/cmanager.h"

class CManagerTestPeer {
 public:
  static cmanager::SessionData& Data(CManager* s) { return *s; }

  static int OptionRequest(CManager* s, unsigned short code, QUIBCEPACKET* packet, WORD a) {
    return s->OptionRequest(code, packet, a);
  }
  static void CandWndCmdSet(CManager* s, unsigned short code, QUIBCEPACKET* packet) {
    s->CandWndCmdSet(code, packet);
  }
  static void CompositionInfoSet(CManager* s, QUIBCEPACKET* packet) {
    s->CompositionInfoSet(packet);
  }
  static short DispClmToCtr(CManager* s, short columns, const WCHAR* text) {
    return s->DispClmToCtr(columns, text);
  }
  static short SysLIndxCheck(CManager* s) { return s->SysLIndxCheck(); }
  static void statusInit(CManager* s) { s->statusInit(); }
  static void phraseSet01(CManager* s, QUIBCEPACKET* packet, short count) {
    s->phraseSet01(packet, count);
  }
  static void DBCrtn(CManager* s, unsigned short c) { s->DBCrtn(c); }
  static void KanWritePack(CManager* s, QUIBCEPACKET* packet) { s->KanWritePack(packet); }
  // Guide line, modes and composition building.
  static void SysDisp(CManager* s) { s->SysDisp(); }
  static void modmsg(CManager* s) { s->modmsg(); }
  static void emeseg(CManager* s, short n) { s->emeseg(n); }
  static void CommentGuideDisp(CManager* s, short len, const WCHAR* text) {
    s->CommentGuideDisp(len, text);
  }
  static short PreCheckOverflowSysDisp(CManager* s) { return s->PreCheckOverflowSysDisp(); }
  static void Bell(CManager* s) { s->Bell(); }
  static short busyu(CManager* s) { return s->busyu(); }
  static void SetNaviFuncCount(CManager* s, short n) { s->SetNaviFuncCount(n); }
  static short GetNowAttribute(CManager* s) { return s->GetNowAttribute(); }
  static int SaveRegWordComposition(CManager* s) { return s->SaveRegWordComposition(); }
  static void setExpressionMode(CManager* s, unsigned short type) { s->setExpressionMode(type); }
  // Runs the procedure of function number n, as the key machine does.
  static void Run(CManager* s, short n) {
    CManager::Procedure run = CManager::ProcedureOf(n);
    if (run != nullptr) (s->*run)();
  }
};

namespace quibtest {

// The data of a session, to set up a state or read what a request left.
inline cmanager::SessionData& Data(CManager* session) { return CManagerTestPeer::Data(session); }

using Peer = CManagerTestPeer;

}  // namespace quibtest

#endif  // QUIB_TESTS_CE_SOTO_MANAGER_PEER_H
