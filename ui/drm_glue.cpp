#include "ui/drm_glue.h"

#include <memory>
#include <new>

#include "ce/header/quibce_packet.h"
#include "platform/imm.h"
#include "platform/win_api.h"
#include "shell/ime_blocks.h"
#include "ui/cand_accessor.h"
#include "ui/locked_context.h"

namespace {

constexpr WORD kQuery = 0xFFFF;
constexpr DWORD kCandidateStatus = 4;  // the input status while the list is up

std::unique_ptr<QUIBCEPACKET> NewPacket() { return std::unique_ptr<QUIBCEPACKET>(new (std::nothrow) QUIBCEPACKET()); }

}  // namespace

int IsDrtEnabled(HIMC context) {
  if (context == nullptr) return 0;
  auto packet = NewPacket();
  if (!packet) return 0;
  packet->wArg[0] = kQuery;
  const LRESULT answered = ImmEscapeA(GetKeyboardLayout(0), context, kDrmSearchSwitchEscape, packet.get());
  // 0xFFFF: the context has no reference interface.
  return answered != 0 && packet->wArg[0] != 0 && packet->wArg[0] != kQuery ? 1 : 0;
}

int CheckRirAruzivMode(HIMC context, WORD& target) {
  if (context == nullptr) return 2;
  WORD index = 0;
  {
    LockedContext locked(context);
    if (locked.info && locked.info->dwInputStatus == kCandidateStatus) {
      CNormalCandAccessor accessor;
      if (accessor.Lock(locked.input)) {
        if (accessor.GetCount() > 0) index = static_cast<WORD>(accessor.GetSelectIndex());
        accessor.Unlock();
      }
    }
  }
  auto packet = NewPacket();
  if (!packet) return 2;
  packet->wArg[0] = index;
  packet->wArg[1] = 0;
  packet->wArg[2] = 0;
  packet->pDrmIF = nullptr;
  ImmEscapeA(GetKeyboardLayout(0), context, kDrmSearchModeEscape, packet.get());
  if (packet->wArg[0] == 0) return 2;
  target = packet->wArg[2];
  return packet->wArg[1];
}
