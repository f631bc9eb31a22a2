// CManager: the request cycle.
//
// STAND-IN: only the argument-word convention and the codes that the
// session's own requests and the desktop use are here. The cycle's pre- and
// post-steps, the on/off control, the display fill and the complete
// request-code switch replace quib_int, InputInt and InputInt2 when the
// request cycle lands; until then every code without a handler below leaves
// the argument word as it came, as the switch does for codes without a
// handler.
#include <cstring>

#include "ce/correct_history.h"
#include "ce/soto/cmanager.h"

namespace {

// Codes that answer 0xFFFF and do nothing else.
bool IsReservedCode(unsigned short code) {
  switch (code) {
    case 52:
    case 53:
    case 54:
    case 115:
    case 116:
    case 117:
    case 257:
    case 258:
    case 272:
    case 273:
    case 274:
      return true;
    default:
      return false;
  }
}

enum : unsigned short {
  kReqCustomData = 178,
  kReqUpdateCorrectHistory = 830,
  kReqFunctionKeyInfo = 1159,
};

}  // namespace

short CManager::quib_int(unsigned short code, QUIBCEPACKET* packet) {
  if (packet == nullptr) return 0;
  InputInt(code, packet);
  return 0;
}

short CManager::InputInt(unsigned short code, QUIBCEPACKET* packet) {
  // The codes of this switch (on/off, keys, reconversion and composition)
  // have no handler yet: every code goes on to the second switch.
  InputInt2(code, packet);
  return 0;
}

void CManager::InputInt2(unsigned short code, QUIBCEPACKET* packet) {
  const unsigned short argument = packet->wArg[0];
  if (IsReservedCode(code)) {
    packet->wArg[0] = 0xFFFF;
    return;
  }
  switch (code) {
    case kReqFunctionKeyInfo:
      packet->pArg[0] = m_pMapData != nullptr ? m_pMapData->FKeyInfo : nullptr;
      packet->wArg[0] = 0;
      return;
    case kReqCustomData:
      packet->wArg[0] = 0;
      setQUIBCstmdata(packet, argument);
      return;
    case kReqUpdateCorrectHistory:
      packet->wArg[0] = 0;
      UpdateCorrectHistoryData(packet);
      return;
    default:
      break;
  }
  packet->wArg[0] = 0;
  if (!OptionRequest(code, packet, argument)) packet->wArg[0] = argument;
}

int CManager::chkstatus() const {
  return m_inputState == 2 || m_inputState == 7 || m_inputState == 9 ? 1 : 0;
}

void CManager::UpdateCorrectHistoryData(QUIBCEPACKET* packet) {
  if (m_pMapData == nullptr) return;
  BYTE* area = m_pMapData->CorrectHistory;
  CCorrectHistory ring;
  if (packet->pArg[0] != nullptr) {
    std::memcpy(area, packet->pArg[0], SESSION_CORRECT_SIZE);
    m_pMapData->dwCorrectValid = ring.SetData(area, SESSION_CORRECT_SIZE);
  } else if (m_pMapData->dwCorrectValid && ring.SetData(area, SESSION_CORRECT_SIZE)) {
    ring.Clear();
  }
}
