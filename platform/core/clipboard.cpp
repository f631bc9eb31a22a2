/*
 * Reads and writes clipboard text, and fetches a window's selection by making the window copy it
 * there. GetSelectionString builds on GetClipboardData, which is GetClipboardText without the
 * 8-bit check. Strings handed out are fresh arrays that the caller deletes, so they stay valid
 * after the clipboard closes.
 */
#include "platform/core/clipboard.h"

#include <cstring>
#include <new>
#include <string>

#include "platform/cm_wcs.h"
#include "platform/core/app_detect.h"
#include "platform/core/dual_string.h"
#include "platform/core/key_send.h"
#include "platform/core/shared_data.h"
#include "platform/core/yomi_code.h"
#include "platform/windows.h"

namespace {

constexpr int kControl = 0x11;
constexpr int kLetterC = 'C';

WCHAR* CopyWide(const WCHAR* text) {
  const size_t n = wcslen(text);
  WCHAR* copy = new (std::nothrow) WCHAR[n + 1];
  if (copy) wcscpy(copy, text);
  return copy;
}

void KeyEvent(int key, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = static_cast<WORD>(key);
  input.ki.wScan = static_cast<WORD>(MapVirtualKey(static_cast<UINT>(key), 0));
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  SendInput(1, &input, sizeof input);
}

void SendControlC() {
  BYTE state[256] = {};
  const bool kept = GetKeyboardState(state) != 0;
  BYTE adjusted[256];
  std::memcpy(adjusted, state, sizeof adjusted);
  // The top bit of an entry means the key is down, the low bit its toggle. Clearing only the top
  // bit turns 0x81 into 0x01, so a held Shift does not turn the keystroke into Control+Shift+C.
  adjusted[VK_SHIFT] &= 0x7F;
  adjusted[kControl] |= 0x80;
  SetKeyboardState(adjusted);
  KeyEvent(kControl, false);
  KeyEvent(kLetterC, false);
  KeyEvent(kLetterC, true);
  KeyEvent(kControl, true);
  // Without a successful read, state is all zeros, and writing it back would release every key in
  // the table.
  if (kept) SetKeyboardState(state);
}

}  // namespace

WCHAR* GetClipboardText(bool checked8bit) {
  if (!OpenClipboard(nullptr)) return nullptr;
  WCHAR* result = nullptr;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const WCHAR* text = static_cast<const WCHAR*>(GlobalLock(data))) {
      result = CopyWide(text);
      GlobalUnlock(data);
    }
  } else if (HANDLE narrow = GetClipboardData(CF_TEXT)) {
    if (const char* text = static_cast<const char*>(GlobalLock(narrow))) {
      const int length = static_cast<int>(std::strlen(text));
      if (!checked8bit || IsValidCompA(text, length)) {
        result = new (std::nothrow) WCHAR[length + 1];
        if (result) {
          int units = MultiByteToWideChar(CP_ACP, 0, text, length, result, length + 1);
          // With an explicit length the conversion adds no terminator. An out-of-range count
          // becomes 0, so the terminator lands inside the buffer and the result is an empty
          // string, not null.
          if (units < 0 || units > length) units = 0;
          result[units] = 0;
        }
      }
      GlobalUnlock(narrow);
    }
  }
  CloseClipboard();
  return result;
}

WCHAR* GetClipboardData() { return GetClipboardText(false); }

WCHAR* GetSelectionString(HWND window, int emptyFirst) {
  const bool clipboardFirst = lpShared && lpShared->nClipboardFirst;
  if (clipboardFirst) {
    if (WCHAR* text = GetClipboardData()) return text;
  }
  // Emptying first keeps text from an earlier copy from being taken for this window's selection.
  if (emptyFirst && OpenClipboard(nullptr)) {
    EmptyClipboard();
    CloseClipboard();
  }
  // SendMessageA returns after the window has handled the message, so the clipboard can be read at
  // once.
  SendMessageA(window, WM_COPY, 0, 0);
  if (WCHAR* text = GetClipboardData()) return text;
  // A console treats Control+C as an interrupt, so DOS prompts stop here.
  if (fIsNTDOSPrompt || fIs95DOSPrompt) return nullptr;
  if (clipboardFirst || fIsNo_CTRL_C) {
    SendControlC();
    return GetClipboardData();
  }
  return nullptr;
}

// Prepares both blocks before opening the clipboard, so a failed allocation leaves its old
// contents alone. The text "AB" takes 6 bytes wide and 3 narrow, terminators included.
int SetDataToClipboard(HWND window, const WCHAR* text) {
  if (!text) return 0;
  const CDualString dual(text);
  const std::u16string& wide = dual.GetStringW();
  const std::string& narrow = dual.GetStringA();
  HGLOBAL wideMemory = GlobalAlloc(GHND, (wide.size() + 1) * sizeof(WCHAR));
  HGLOBAL narrowMemory = GlobalAlloc(GHND, narrow.size() + 1);
  if (!wideMemory || !narrowMemory) {
    if (wideMemory) GlobalFree(wideMemory);
    if (narrowMemory) GlobalFree(narrowMemory);
    return 0;
  }
  if (void* p = GlobalLock(wideMemory)) {
    std::memcpy(p, wide.c_str(), (wide.size() + 1) * sizeof(WCHAR));
    GlobalUnlock(wideMemory);
  }
  if (void* p = GlobalLock(narrowMemory)) {
    std::memcpy(p, narrow.c_str(), narrow.size() + 1);
    GlobalUnlock(narrowMemory);
  }
  if (!OpenClipboard(window)) {
    // The blocks still belong to this function here; once SetClipboardData accepts them the system
    // owns them, and they must not be freed.
    GlobalFree(wideMemory);
    GlobalFree(narrowMemory);
    return 0;
  }
  EmptyClipboard();
  SetClipboardData(CF_UNICODETEXT, wideMemory);
  SetClipboardData(CF_TEXT, narrowMemory);
  CloseClipboard();
  return 1;
}
