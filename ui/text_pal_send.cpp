/*
 * Runs the text palette, turns its result code into an action and feeds the chosen phrase to the
 * application in slices. DispTextPal places and runs the palette and hands the result to
 * ActOnTextPalResult, which fills the send buffer and posts a start message.
 * RecieveTextPaletteString then passes one slice per call to the controller through
 * DeliverTextPalettePiece, until that returns 0. The steps share the state object from
 * TpSendState: its buffer holds the phrase, and its read position says how much has gone out.
 */
#include "ui/text_pal_send.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/quibce_packet.h"
#include "platform/core/app_detect.h"
#include "platform/core/clipboard.h"
#include "platform/core/launch.h"
#include "platform/core/prof_setting.h"
#include "platform/core/shared_data.h"
#include "platform/windows.h"
#include "shell/helper_links.h"
#include "shell/ime_blocks.h"
#include "shell/win_ui_ctrlr.h"
#include "ui/ime_ui_wnd.h"
#include "ui/locked_context.h"
#include "ui/txt_plt.h"
#include "ui/ui_extra.h"
#include "ui/ui_placement.h"
#include "ui/ui_timer.h"
#include "ui/ui_window_services.h"
#include "ui/ui_settings.h"

namespace {

constexpr WCHAR kTab = 0x09;
constexpr WCHAR kLineFeed = 0x0A;
constexpr WCHAR kReturn = 0x0D;
// The engine is told that a delivery is over.
constexpr unsigned kReqTextPaletteDone = 162;
constexpr int kResultDirect = 6;

// The terminating 0 counts as not printable too, so a loop over printable units also stops at the
// end of the text.
bool Printable(WCHAR unit) { return unit >= 0x20; }

// keybd_event feeds the system's input queue, not a given window, so target serves just as a check
// that the receiver still exists.
void PressAndRelease(HWND target, BYTE key) {
  if (!target || !IsWindow(target)) return;
  keybd_event(key, 0, 0, 0);
  keybd_event(key, 0, KEYEVENTF_KEYUP, 0);
}

// Clearing all 2049 units first and copying at most 2048 leaves a terminator whatever the length.
// from must not be null or point into to, which is wiped before the copy.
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
      // The clipboard route empties the buffer afterwards, so a later delivery call finds nothing
      // waiting. The other route posts a message, so this function returns before the first piece
      // is entered.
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
    // 0x80 is the bit for a key held down; the toggle bit is kept. This runs before the first
    // piece is taken, while the read position is still 0.
    if (GetKeyboardState(keys)) {
      keys[VK_SHIFT] &= static_cast<BYTE>(~0x80);
      keys[VK_CONTROL] &= static_cast<BYTE>(~0x80);
      SetKeyboardState(keys);
    }
  }
  WCHAR piece[kTpSendUnits + 1] = {};
  int taken = 0;
  // With 250 printable units, three calls take 99, 99 and 52, and the third sees the terminator
  // and finishes. A tab, line break or other control unit ends the piece early. The zeroed array
  // keeps the piece terminated at any length.
  while (taken < kTpPieceUnits && state.nTpReadPos < kTpSendUnits && Printable(state.wzTpSendBuf[state.nTpReadPos])) {
    piece[taken++] = state.wzTpSendBuf[state.nTpReadPos++];
  }
  const bool atEnd = state.wzTpSendBuf[state.nTpReadPos] == 0;
  if (taken > 0) commit(piece, state.szTpReading[0] ? state.szTpReading : nullptr);

  // The buffer is emptied before finished is called, so no text is waiting while that callback
  // runs.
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
    // For a CR LF pair the CR is stepped over here and the loop below drops the LF, so the pair
    // gives one Return. With two pairs in a row, the first call also consumes the second CR and
    // stops at its LF, which gives the second Return on the next call.
    if (next == kReturn && state.wzTpSendBuf[state.nTpReadPos + 1] == kLineFeed) ++state.nTpReadPos;
  } else if (next == kTab) {
    PressAndRelease(target, VK_TAB);
    ++state.nTpReadPos;
  }
  // Looks for the next unit worth a call: a printable unit or a tab is left in place for it, and
  // other control units are dropped.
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

// ---------------------------------------------------------------------------
// Opening the palette.

char* g_ExtDataPath[10] = {};
int g_bReadFilePath = 0;

void GetExtDataFilePath() {
  if (g_bReadFilePath) return;
  try {
    ReadTxExtDataFromAen(g_ExtDataPath);
    // Set after the read has returned, so a read that throws leaves 0 and the next call tries
    // again.
    g_bReadFilePath = 1;
  } catch (...) {
    g_bReadFilePath = 0;
  }
}

void DeinitTPData() {
  if (!g_bReadFilePath) return;
  for (char*& path : g_ExtDataPath) {
    delete[] path;
    path = nullptr;
  }
  g_bReadFilePath = 0;
}

int GetTextPalDispPos(HWND uiWindow, HIMC context, POINT* pt, int noComp, int* caretHeight, int* vertical) {
  int height = 0;
  int down = 0;
  GetCaretFontInfo(uiWindow, context, &height, &down);
  if (caretHeight) *caretHeight = height;
  if (vertical) *vertical = down;
  if (noComp) {
    LockedContext locked(context);
    POINT caret{};
    if (locked.input && GetCaretPos(&caret)) {
      ClientToScreen(locked.input->hWnd, &caret);
      // The caret position is its top, so horizontal text adds the line height: top 200 and height
      // 16 give 216. Vertical text keeps the top.
      if (!down) caret.y += height;
      *pt = caret;
    } else {
      GetCursorPos(pt);
    }
    return 1;
  }
  if (!context) {
    GetCursorPos(pt);
    return 1;
  }
  LockedContext locked(context);
  if (!locked.input) {
    GetCursorPos(pt);
    return 1;
  }
  _tagUIEXTRA* block = UIExtraOf(uiWindow);
  if (block && GetCaretTipPos(block, locked.input, pt, 0)) return 1;
  POINT form = locked.input->cfCandForm[0].ptCurrentPos;
  ClientToScreen(locked.input->hWnd, &form);
  *pt = form;
  return 1;
}

void DispTextPal(HWND uiWindow, int direct, LPARAM where) {
  if (fIsTpProcess) return;
  CUITxtPlt palette;
  const int copyResult = IsTpResultCopy();
  HIMC context = reinterpret_cast<HIMC>(GetWindowLongA(uiWindow, kUIWndLongContext));
  _tagUIEXTRA* block = UIExtraOf(uiWindow);
  std::u16string composed;
  POINT pt{};
  bool placed = false;
  int caretHeight = 0;
  int vertical = 0;
  {
    LockedContext locked(context);
    if (locked.input) {
      if (locked.info) {
        const WCHAR* text = locked.info->wzTpCompStr;
        composed.assign(text, std::find(text, text + 100, 0));
      }
      if (where == 0) {
        placed = GetTextPalDispPos(uiWindow, context, &pt, composed.empty() ? 1 : 0, &caretHeight, &vertical) != 0;
        RECT area{};
        GetWorkArea(&area);
        if (pt.x < area.left) pt.x = area.left;
        if (pt.x > area.right) pt.x = area.right;
      } else if (where == 2 && block && block->hWndCaretTip && IsWindow(block->hWndCaretTip)) {
        RECT tip{};
        GetWindowRect(block->hWndCaretTip, &tip);
        pt = POINT{tip.left, tip.bottom};
        palette.SetExcludeRect(tip);
        placed = true;
      }
    }
  }
  // The mouse also serves when the context has no input data, whatever where says, since both
  // placements sit inside that test.
  if (!placed) GetCursorPos(&pt);
  palette.SetDispPos(pt);
  palette.SetCaretHeight(caretHeight);
  palette.SetResultCopy(copyResult);
  palette.SetVertical(vertical);
  palette.SetUserFolder(lpShared ? lpShared->szUserFolder : "");
  palette.SetQuibFolder(lpShared ? lpShared->szInstallFolder : "");
  palette.SetShowFixedForm(static_cast<int>(UISetting(kSettingFixedForm)));
  palette.SetShowGreeting(static_cast<int>(UISetting(kSettingGreeting)));
  palette.SetCompStr(composed.c_str());
  TextPaletteSendState& state = TpSendState();
  std::vector<WCHAR> again;
  int code = 0;
  if (direct) {
    // The first call, without a buffer, asks for the length; the second fills a buffer one unit
    // longer. A negative length or a failed fill leaves again empty, and null is passed on as the
    // text.
    const int length = palette.GetExpandStrDirect(nullptr, state.wzTpPrevSendStr);
    if (length >= 0) {
      again.assign(static_cast<size_t>(length) + 1, 0);
      if (palette.GetExpandStrDirect(again.data(), state.wzTpPrevSendStr) == -1) again.clear();
    }
    code = kResultDirect;
  } else {
    palette.SetPrevSendStr(state.wzTpPrevSendStr);
    palette.SetSendMode(static_cast<int>(state.dwTpSendMode));
    palette.SetDispSize(static_cast<int>(state.dwTpDispSize));
    palette.Exec(uiWindow);
    code = palette.GetResult();
  }
  if (code == kResultDirect) {
    ActOnTextPalResult(uiWindow, code, nullptr, again.empty() ? nullptr : again.data(), copyResult);
  } else {
    ActOnTextPalResult(uiWindow, code, palette.GetSelectStr(), palette.GetExpandStr(), copyResult);
  }
}
