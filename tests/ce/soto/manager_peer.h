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
};

namespace quibtest {

// The data of a session, to set up a state or read what a request left.
inline cmanager::SessionData& Data(CManager* session) { return CManagerTestPeer::Data(session); }

using Peer = CManagerTestPeer;

}  // namespace quibtest

#endif  // QUIB_TESTS_CE_SOTO_MANAGER_PEER_H
