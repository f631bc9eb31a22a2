#include "ui/ui_notify.h"

#include <cstring>
#include <functional>
#include <stdexcept>

#include "platform/imm.h"
#include "platform/windows.h"
#include "shell/ime_blocks.h"
#include "ui/ime_ui_wnd.h"
#include "ui/locked_context.h"
#include "ui/ui_extra.h"
#include "ui/ui_window_stand_ins.h"

namespace {

constexpr UINT kMsgToggleInputMethod = 1133;

// Whether the context's first candidate list is to be shown.
bool FirstListOpen(LPINPUTCONTEXT input) {
  if (!input->hCandInfo || ImmGetIMCCSize(input->hCandInfo) < sizeof(CANDIDATEINFO)) return false;
  auto* info = static_cast<const CANDIDATEINFO*>(ImmLockIMCC(input->hCandInfo));
  if (!info) return false;
  bool open = false;
  const DWORD size = ImmGetIMCCSize(input->hCandInfo);
  if (info->dwCount > 0 && info->dwOffset[0] >= sizeof(CANDIDATEINFO) &&
      info->dwOffset[0] + sizeof(CANDIDATELIST) <= size) {
    const auto* list = reinterpret_cast<const CANDIDATELIST*>(reinterpret_cast<const BYTE*>(info) + info->dwOffset[0]);
    const auto* ext = CandListExt(list);
    const size_t extAt = reinterpret_cast<const BYTE*>(ext) - reinterpret_cast<const BYTE*>(info);
    open = extAt + sizeof(QuibCandListExt) <= size && ext->dwShown != 0;
  }
  ImmUnlockIMCC(input->hCandInfo);
  return open;
}

void PrivateKind(HWND uiWindow, _tagUIEXTRA* block, HIMC context, LockedContext& locked, LPARAM kind) {
  switch (kind) {
    case 1:
      UpdateNaviOnEraseTip(uiWindow);
      break;
    case 5:
      PostMessage(uiWindow, kMsgToggleInputMethod, 0, 0);
      break;
    case 9:
      if (locked.info) CallUpdateNavi(uiWindow, 1, locked.info->dwNaviArg);
      break;
    case 10:
      // A pending change of the composition updates the navigation as such;
      // other pending bits make no update; either way they are done.
      if (!locked.info) break;
      if (locked.info->dwNaviFlags == 0) {
        CallUpdateNavi(uiWindow, 0, 0);
      } else if (locked.info->dwNaviFlags & 1) {
        CallUpdateNavi(uiWindow, 4, 0);
      }
      locked.info->dwNaviFlags = 0;
      break;
    case 11:
      CallUpdateNavi(uiWindow, 2, 0);
      break;
    case 20:
      if (block) UpdateStatusWindow(block, uiWindow, context, 0);
      ModifyTrayIcon(uiWindow, 1);
      CallUpdateNavi(uiWindow, 0, 0);
      break;
    default:
      // 19 does nothing; the other kinds come with the windows they drive.
      break;
  }
}

}  // namespace

LRESULT NotifyCommand(HIMC context, HWND uiWindow, UINT, WPARAM code, LPARAM lParam) {
  if (!CheckQuibContext(context)) return 0;
  LockedContext locked(context);
  if (!locked.input && code != IMN_CLOSESTATUSWINDOW && code != IMN_OPENSTATUSWINDOW) return 0;
  _tagUIEXTRA* block = UIExtraOf(uiWindow);
  if (block) block->hIMC = context;
  switch (code) {
    case IMN_CLOSECANDIDATE:
      DestroyInfoTip(0);
      if (block) {
        DestroyExplainTip();
        DestroyCandWindow(block);
      }
      DestroyAssociateInfo();
      break;
    case IMN_SETCANDIDATEPOS:
      // Only the first candidate form moves the window.
      if (lParam == 1 && block && block->bCandShow && FirstListOpen(locked.input)) {
        MoveCandWindow(uiWindow, block, context, 0, 0);
      }
      break;
    case IMN_GUIDELINE:
      if (block) {
        const int shown = IsDispGuideIndex(context);
        if (shown & 1) {
          CreateGuideWindow(uiWindow, block);
        } else {
          DestroyGuideWindow(block);
        }
        if (shown & 2) {
          CreateCommentWindow(uiWindow, block);
        } else {
          DestroyCommentWindow(block);
        }
      }
      break;
    case IMN_SETOPENSTATUS:
      if (block) UpdateStatusWindow(block, uiWindow, context, 0);
      break;
    case IMN_PRIVATE:
      PrivateKind(uiWindow, block, context, locked, lParam);
      break;
    default:
      // 0, 6, 7 and codes past 14 do nothing; the status, candidate,
      // composition and guide codes come with their windows.
      break;
  }
  return 0;
}

LRESULT ControlCommand(HIMC context, HWND, UINT, WPARAM command, LPARAM lParam) {
  LockedContext locked(context);
  if (!locked.input) return 1;
  void* out = reinterpret_cast<void*>(lParam);
  switch (command) {
    case IMC_GETCOMPOSITIONWINDOW:
      if (!out) return 1;
      std::memcpy(out, &locked.input->cfCompForm, sizeof locked.input->cfCompForm);
      return 0;
    case IMC_GETSTATUSWINDOWPOS: {
      if (!out) return 1;
      const SHORT xy[2] = {static_cast<SHORT>(locked.input->ptStatusWndPos.x),
                           static_cast<SHORT>(locked.input->ptStatusWndPos.y)};
      std::memcpy(out, xy, sizeof xy);
      return 0;
    }
    default:
      // The candidate position is answered with the candidate window.
      return 1;
  }
}

int registerMessageEvent(HIMC context, HWND uiWindow, UINT message, WPARAM, LPARAM) {
  // The extra-translation engine reports through its registered message.
  if (message >= 0xC000 && message <= 0xFFFF && g_uTransEngResultMessage != 0 &&
      message == g_uTransEngResultMessage) {
    uiTransReport(context, uiWindow);
    return 1;
  }
  return 0;
}
