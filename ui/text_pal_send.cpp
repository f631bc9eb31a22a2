#include "ui/text_pal_send.h"

#include <cstring>

#include "ce/header/quibce_packet.h"
#include "platform/core/clipboard.h"
#include "platform/core/launch.h"
#include "platform/windows.h"
#include "shell/win_ui_ctrlr.h"
#include "ui/ui_timer.h"

namespace {

constexpr WCHAR kTab = 0x09;
constexpr WCHAR kLineFeed = 0x0A;
constexpr WCHAR kReturn = 0x0D;
// The engine is told that a delivery is over.
constexpr unsigned kReqTextPaletteDone = 162;

bool Printable(WCHAR unit) { return unit >= 0x20; }

void PressAndRelease(HWND target, BYTE key) {
  if (!target || !IsWindow(target)) return;
  keybd_event(key, 0, 0, 0);
  keybd_event(key, 0, KEYEVENTF_KEYUP, 0);
}

void CopyBounded(WCHAR* to, const WCHAR* from) {
  std::memset(to, 0, (kTpSendUnits + 1) * sizeof(WCHAR));
  for (int i = 0; i < kTpSendUnits && from[i]; ++i) to[i] = from[i];
}

}  // namespace

TextPaletteSendState& TpSendState() {
  static TextPaletteSendState state;
  return state;
}

void ClearTextPaletteDelivery() {
  TextPaletteSendState& state = TpSendState();
  state.nTpReadPos = 0;
  state.wzTpSendBuf[0] = 0;
  state.bTpPending = 0;
}

void ActOnTextPalResult(HWND uiWindow, int code, const WCHAR* chosen, const WCHAR* text, int copyResult) {
  TextPaletteSendState& state = TpSendState();
  switch (code) {
    case 1:
    case 2:
    case 6: {
      state.nTpReadPos = 0;
      if (chosen && code != 6) CopyBounded(state.wzTpPrevSendStr, chosen);
      if (text) CopyBounded(state.wzTpSendBuf, text);
      if (state.dwTpSendMode == 1 || copyResult) {
        SetDataToClipboard(uiWindow, state.wzTpSendBuf);
        state.wzTpSendBuf[0] = 0;
      } else {
        PostMessage(uiWindow, kMsgTpStartDelivery, 0, 0);
      }
      break;
    }
    case 3:
    case 4:
      state.dwTpSendMode = code == 4 ? 1 : 0;
      state.bTpSettingChanged = 1;
      break;
    case 5:
      PostMessage(uiWindow, kMsgUICommand, 191, 0);
      break;
    case 7:
      PostMessage(uiWindow, kMsgUICommand, 196, 0);
      break;
    case 8:
    case 9:
    case 10:
      state.dwTpDispSize = static_cast<DWORD>(code - 8);
      state.bTpSettingChanged = 1;
      break;
    case 11:
      // The palette's help page (no escape of the engine opens help here).
      LaunchQuibHelp("QUIB20W.CHM>Main", 15, 1003);
      break;
    case 12:
      PostMessage(uiWindow, kMsgUICommand, 183, 0);
      break;
    default:
      break;
  }
}

int DeliverTextPalettePiece(HWND uiWindow, HWND target, const TpCommit& commit,
                            const std::function<void()>& finished) {
  TextPaletteSendState& state = TpSendState();
  if (!target || !IsWindow(target)) return 0;
  if (state.nTpReadPos < 0 || state.nTpReadPos > kTpSendUnits || state.wzTpSendBuf[state.nTpReadPos] == 0) return 0;
  if (state.nTpReadPos == 0) {
    // A Shift or Control still down would turn the phrase's keys into
    // commands.
    BYTE keys[256];
    if (GetKeyboardState(keys)) {
      keys[VK_SHIFT] &= static_cast<BYTE>(~0x80);
      keys[VK_CONTROL] &= static_cast<BYTE>(~0x80);
      SetKeyboardState(keys);
    }
  }
  WCHAR piece[kTpSendUnits + 1] = {};
  int taken = 0;
  while (taken < kTpPieceUnits && state.nTpReadPos < kTpSendUnits && Printable(state.wzTpSendBuf[state.nTpReadPos])) {
    piece[taken++] = state.wzTpSendBuf[state.nTpReadPos++];
  }
  const bool atEnd = state.wzTpSendBuf[state.nTpReadPos] == 0;
  if (taken > 0) commit(piece, state.szTpReading[0] ? state.szTpReading : nullptr);

  auto finish = [&]() {
    state.nTpReadPos = 0;
    state.wzTpSendBuf[0] = 0;
    state.szTpReading[0] = 0;
    finished();
    if (state.bTpFrontAfter) nTxtPltForegroundID = ui_SetTimer(uiWindow, kUITimerTextPaletteFront, 300);
    return 0;
  };
  if (atEnd) return finish();

  const WCHAR next = state.wzTpSendBuf[state.nTpReadPos];
  if (next == kLineFeed || next == kReturn) {
    PressAndRelease(target, VK_RETURN);
    if (next == kReturn && state.wzTpSendBuf[state.nTpReadPos + 1] == kLineFeed) ++state.nTpReadPos;
  } else if (next == kTab) {
    PressAndRelease(target, VK_TAB);
    ++state.nTpReadPos;
  }
  while (state.nTpReadPos < kTpSendUnits) {
    const WCHAR unit = state.wzTpSendBuf[state.nTpReadPos];
    if (unit == 0) return finish();
    if (Printable(unit) || unit == kTab) return 1;
    ++state.nTpReadPos;
    if (unit == kReturn) return 1;
  }
  return finish();
}

int RecieveTextPaletteString(HWND uiWindow, CWinUICtrlr& controller) {
  HWND target = controller.GetInputContext() ? controller.GetInputContext()->hWnd : nullptr;
  return DeliverTextPalettePiece(
      uiWindow, target,
      // The controller's third text names the result's font: a reading is
      // no font name, so the piece goes without one.
      [&controller](const WCHAR* piece, const char*) { controller.SetResultString(piece, nullptr, nullptr); },
      [&controller]() {
        QUIBCEPACKET packet{};
        try {
          controller.CallEngineDirect(kReqTextPaletteDone, &packet);
        } catch (CWinUICError* error) {
          delete error;
        }
      });
}
