/*
 * Implements the entry points through which the Windows input method manager drives this input
 * method. A typical entry point builds a short-lived CWinUICtrlr over the given context and passes
 * the work to that controller or to its engine context, inside a wrapper that turns exceptions
 * into return values. A key first goes to ImeProcessKey, which only says whether it is wanted;
 * ImeToAsciiEx then processes it and hands back the resulting messages. Menu selections and
 * corrections of committed text are put off to thread timers, whose pending data live in
 * file-level globals. Whether strings are UTF-16 or 8-bit is decided by one flag of the common
 * block.
 */
#include "shell/ime_entry.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/app_detect.h"
#include "platform/core/comp_str.h"
#include "platform/core/dual_string.h"
#include "platform/core/prof_setting.h"
#include "platform/core/shared_data.h"
#include "platform/core/shared_mem.h"
#include "platform/core/system_query.h"
#include "platform/core/win_key_event.h"
#include "platform/core/yomi_code.h"
#include "platform/windows.h"
#include "shell/context.h"
#include "shell/engine.h"
#include "shell/helper_links.h"
#include "shell/kana_key.h"
#include "shell/key_settings.h"
#include "shell/quib_dialog.h"
#include "shell/request_locks.h"
#include "shell/ui_info.h"
#include "shell/ui_services.h"
#include "shell/win_ui_ctrlr.h"

namespace {

// The extra translation engine's program as the settings name it in the
// common block.
constexpr size_t kCommonExtraEngine = 37300;
const char* ExtraEnginePath() {
  // Points straight into the common block, so the result is borrowed and is null when the block is
  // not mapped. The caller tests for null first and then for an empty string.
  return lpShared_Common != nullptr ? reinterpret_cast<const char*>(lpShared_Common) + kCommonExtraEngine : nullptr;
}

// The palettes aim at the context that is selected, activated or opened.
void AimHelpers(CWinUICtrlr& ui) {
  SetCharPaletteTarget(ui);
  SetZorvetCtlrTarget(ui);
  SetTpTarget(ui);
}

// Copied with its terminator in ImeInquire, nine characters in all, so the array size is the copy
// length.
constexpr char kUIClassName[] = "QUIB20UI";
constexpr DWORD kPrivateProperties = 0x5000A;  // at caret, numbered lists, needs Alt, keyboard first
constexpr DWORD kConversionCaps = 0x53B;
constexpr DWORD kSentenceCaps = 0xD;
constexpr DWORD kSystemLogon = 0x1;
constexpr DWORD kSystem16Bit = 0x2;
constexpr DWORD kOsVersionWithReconversion = 1033;

// Engine key codes of the candidate and composition requests of NotifyIME.
constexpr WORD kKeyOpenCandidate = 1010;
// FeedKeyCode wraps these codes in a key event, so a request from an application takes the same
// ProcessKey path as a key code.
constexpr WORD kKeyCloseCandidate = 818;
constexpr WORD kKeyComplete = 1012;
constexpr WORD kKeyConvert = 776;
constexpr WORD kKeyRevert = 819;
constexpr WORD kKeyCancel = 1011;

constexpr BYTE kVkBack = 0x08;
constexpr BYTE kVkAlt = 18;
// The profile's row "確定文節の訂正Ｗｏｒｄ回避": after the erasing, two
// Alt presses in the word processor (0 never, 1 always, 2 by its edition).
constexpr size_t kProfCorrectWordAvoid = 1280 + 564;
constexpr BYTE kVkZero = '0';
constexpr BYTE kVkTildeKey = 0xDE;
constexpr BYTE kTilde = 0x7E;

constexpr UINT_PTR kMenuTimerId = 1;
constexpr UINT kMenuDelayMs = 300;
constexpr UINT_PTR kEraseTimerId = 1;
constexpr UINT_PTR kCommitTimerId = 2;
constexpr UINT kCommitDelayMs = 20;
constexpr UINT kEraseStepMs = 5;
// Results of this many UTF-16 units or more leave the normal commit path in TimerCommitStringProc:
// 99 units still go through CommitString, 100 do not.
constexpr size_t kLongResultUnits = 100;

// Process-wide state of the entry points. The manager calls them, and
// the timers fire, on the thread that owns the input contexts, so nothing
// is locked.
int g_nSelectCtxCount = 0;
// Set while the Backspaces of a timed commit are under way. ImeProcessKey reads it to leave those
// keys to the application and clears it at the first key that does not qualify.
int g_bSendDecCorrect = 0;
// The deferred menu selection.
UINT_PTR g_W2K_MyTimerID = 0;
// Arguments of the latest menu selection, kept until MyW2KTimerProc fires. A newer selection
// overwrites them and replaces the timer.
HIMC g_W2K_hIMC = nullptr;
DWORD g_W2K_dwIndex = 0;
DWORD g_W2K_dwValue = 0;
// The timed commit.
struct TimedCommit {
  // Own copies of the caller's strings, because the commit runs from a timer after the caller has
  // returned.
  std::unique_ptr<CDualCompStr> composition;
  std::unique_ptr<CDualCompStr> reading;
  std::vector<BYTE> attributes;
  SpecialFontType font = FONT_NONE;
  CDualString text;
};
// Null when no timed commit is pending. The commit step moves it out before use, which makes room
// for the next one.
std::unique_ptr<TimedCommit> g_pCommit;
HIMC g_hCommithIMC = nullptr;
UINT_PTR g_nTimerEraceID = 0;
UINT_PTR g_nTimerCommitID = 0;
// Backspaces still to be sent before the text is committed; it goes down by one for each erase
// tick.
WORD g_wEraceCtr = 0;
// Set once a real context was active while the null-context kana lock is
// on.
int g_bNullCtxSeen = 0;

// Without the common block this is false, so strings are then read as 8-bit.
bool Unicode() { return lpShared_Common != nullptr && lpShared_Common->bUnicode == 1; }

// A string from the manager, UTF-16 in UTF-16 mode, else 8-bit.
CDualString TextOf(const WCHAR* text) {
  return Unicode() ? CDualString(text) : CDualString(reinterpret_cast<const char*>(text));
}

// Runs an entry point's body: a controller that cannot be made gives
// `refused`, any other failure `failed`.
template <typename Fn>
auto Guarded(Fn body, decltype(body()) refused, decltype(body()) failed) -> decltype(body()) {
  // The body is a lambda that returns its result through here, so no C++ exception crosses into
  // the manager. The controller's error is thrown as a pointer and has to be deleted by the
  // handler.
  try {
    return body();
  } catch (CWinUICError* error) {
    delete error;
    return refused;
  } catch (...) {
    return failed;
  }
}

// The Shift+0 rule of Japanese keyboards: the key types a tilde.
bool ShiftZeroIsTilde(BYTE vk, BYTE character, const BYTE* keyState) {
  // Applies only when the keyboard layout gave no character for Shift+0. Setting 2 turns the rule
  // on for any keyboard, setting 1 only when the shared block reports keyboard type 2; other
  // values leave it off.
  if (vk != kVkZero || character != 0 || keyState == nullptr || (keyState[VK_SHIFT] & 0x80) == 0) return false;
  const int setting = keyset::ProfValue(keyset::kProfShiftZeroTilde);
  return setting == 2 || (setting == 1 && lpShared != nullptr && lpShared->nKeyboardType == 2);
}

// Switches the kana lock off when focus goes to no context, but only once a real context has been
// seen. The seen flag is never reset, so after the first real context each later call with null
// checks the lock.
void NullContextKanaLock(HIMC context) {
  if (!IsNullCtxKanaLockMode()) return;
  if (context != nullptr) {
    g_bNullCtxSeen = 1;
    return;
  }
  if (!g_bNullCtxSeen) return;
  BYTE state[256] = {};
  // Bit 0 of a key state is the toggle, so this goes on only while the kana lock is lit.
  if (!GetKeyboardState(state) || (state[VK_KANA] & 1) == 0) return;
  if (keyset::ProfOn(keyset::kProfSendKanaKey)) {
    SendKanaKeyTimer(nullptr, 1);
  } else {
    // Clears only the toggle bit and writes the whole table back, which changes the state for this
    // thread without sending a key.
    state[VK_KANA] = static_cast<BYTE>(state[VK_KANA] & ~1);
    SetKeyboardState(state);
  }
}

// Handles changes the manager has already written into the input context. For the two mode
// changes, index carries the previous mode; unknown notices return 0.
BOOL ContextUpdated(CWinUICtrlr& ui, DWORD index, DWORD value) {
  LPINPUTCONTEXT ic = ui.GetInputContext();
  switch (value) {
    case IMC_SETCONVERSIONMODE:
    case IMC_SETSENTENCEMODE: {
      DWORD& word = value == IMC_SETCONVERSIONMODE ? ic->fdwConversion : ic->fdwSentence;
      if (keyset::ProfOn(keyset::kProfModeLock)) {
        // With the mode lock on, the application's change is undone by restoring the previous
        // mode, and the engine is not told. A change from 1 to 9 thus ends as 1 again.
        word = index;
        return 1;
      }
      // Save the new mode before the next line overwrites it. For a change from 1 to 9, wanted is
      // 9, the context goes back to 1, and 9 is passed to SetConversionStatus.
      const DWORD wanted = word;
      // The previous mode stays until the engine's answer rewrites it.
      word = index;
      if (value == IMC_SETCONVERSIONMODE) {
        ui.SetConversionStatus(wanted, ic->fdwSentence);
      } else {
        ui.SetConversionStatus(ic->fdwConversion, wanted);
      }
      return 1;
    }
    case IMC_SETOPENSTATUS:
      // The context already holds the new open state, so it is read from there and not from the
      // arguments.
      ui.SetOpenStatus(ic->fOpen != 0);
      AimHelpers(ui);
      return 1;
    case IMC_SETCANDIDATEPOS_NOTICE:
      ui.OnCandPosChange();
      return 1;
    case IMC_SETCOMPOSITIONFONT_NOTICE:
      ui.OnCompFontChange();
      return 1;
    case IMC_SETSTATUSWINDOWPOS_NOTICE:
      ui.OnStatusWindowPosChange();
      return 1;
    case IMC_SETCOMPOSITIONWINDOW_NOTICE:
      return 1;
    default:
      return 0;
  }
}

// Without an engine context the request is refused. The result is cut to its low byte before it
// becomes a BOOL.
BOOL FeedKeyCode(CWinUICtrlr& ui, WORD code) {
  CContext* context = ui.GetEngCtx();
  if (context == nullptr) return 0;
  CWinKeyEvent event(code);
  return static_cast<BYTE>(context->ProcessKey(event, ui, 1));
}

}  // namespace

// Needs the shared block and both settings, the general kana-lock option and the null-context one.
// A further setting exempts Excel, and the mode is suspended while the property dialog is open.
bool IsNullCtxKanaLockMode() {
  if (lpShared == nullptr || !keyset::OpOn(keyset::kOpAutoKanaLock) ||
      !keyset::ProfOn(keyset::kProfNullCtxKanaLock)) {
    return false;
  }
  if (fIsExcel && keyset::ProfOn(keyset::kProfNullCtxExcept)) return false;
  return !IsPropertyDialogOpen();
}

// Tells the manager what this input method can do, names its window class and records what kind of
// process it runs in. The Unicode property reported here must agree with Unicode(), since later
// entry points read their string arguments by that same test.
BOOL ImeInquire(IMEINFO* info, WCHAR* className, DWORD systemInfoFlags) {
  if (info == nullptr || className == nullptr) return 0;
  std::memset(info, 0, sizeof *info);
  // The manager allocates the private block of each context with this size, so it must cover the
  // whole structure that the controller lays over it.
  info->dwPrivateDataSize = sizeof(_tagQUIBINFO);
  info->fdwProperty = kPrivateProperties | (Unicode() ? IME_PROP_UNICODE : 0);
  info->fdwConversionCaps = kConversionCaps;
  info->fdwSentenceCaps = kSentenceCaps;
  info->fdwUICaps = 1;
  // The value 7 adds bit 4, the capability to set a reconversion string, to the two bits of 3. A
  // version word of exactly 1033, or a missing common block, gives 3.
  info->fdwSCSCaps = lpShared_Common != nullptr && lpShared_Common->dwOsVersion > kOsVersionWithReconversion ? 7 : 3;
  info->fdwSelectCaps = (keyset::ProfOn(keyset::kProfKeepConversionMode) ? 1u : 0u) |
                        (keyset::ProfOn(keyset::kProfKeepSentenceMode) ? 2u : 0u);
  if (Unicode()) {
    // Widening one character at a time is enough because the name is plain ASCII; the loop count
    // includes the terminator.
    for (size_t i = 0; i < sizeof kUIClassName; ++i) className[i] = static_cast<WCHAR>(kUIClassName[i]);
  } else {
    // In 8-bit mode the manager reads the same buffer as bytes, so the name is copied unwidened.
    std::memcpy(className, kUIClassName, sizeof kUIClassName);
  }
  // SHARED_OPT_BYTES counts from the start of the shared block, so the offset of OpenParm is
  // subtracted to get an index into that array. If this test fails, even at logon, the 16-bit flag
  // is still checked.
  if ((systemInfoFlags & kSystemLogon) != 0 && lpShared != nullptr &&
      (lpShared->OpenParm[SHARED_OPT_BYTES - offsetof(tag_SharedData, OpenParm)] & 0x4) != 0) {
    fIsNOSHARED = 1;
    fIsWINLOGON = 1;
  } else if (systemInfoFlags & kSystem16Bit) {
    fIsWin3xxApp = 1;
  }
  return 1;
}

// The status is saved whatever the argument is, provided shared memory is in use and the process
// is not the excluded one. Only the return value depends on the reserved argument, which must be
// 0.
BOOL ImeDestroy(UINT reserved) {
  if (fUseSharedMem && !fIsWSKDMN) SaveQuibStatus(1);
  return reserved == 0 ? 1 : 0;
}

// Sets up or tears down a context when the user switches to or from this input method. A
// controller that cannot be made gives 0, while any other failure still reports 1.
BOOL ImeSelect(HIMC inputContext, BOOL select) {
  if (inputContext == nullptr) return 0;
  return Guarded(
      [&]() -> BOOL {
        CWinUICtrlr ui(inputContext, true, select != 0);
        if (!ui.IsValid()) return 0;
        CContext* context = ui.GetEngCtx();
        if (select) {
          AimHelpers(ui);
          if (context != nullptr) {
            context->Select(true);
            // In a process that must not share, the shared data are moved to the heap when the
            // engine context cannot drop the shared memory itself. The controller is told
            // afterwards, once the data are in their new place.
            if (fIsNOSHARED && fUseSharedMem && !context->RemoveSharedMemory()) {
              MoveSharedToHeap();
              ui.MoveSaredMemory();
            }
            if (fIsWin3xxApp) context->Notify16bitApp();
          }
          ++g_nSelectCtxCount;
          return 1;
        }
        if (context != nullptr) context->Select(false);
        // Must come before DeinitIMC, which drops the context data.
        ui.OnInactive();
        // The context's data go with it, except in the programs that keep
        // reusing a context they once deselected.
        if (!fIsRealJukeBox) ui.DeinitIMC();
        return 1;
      },
      0, 1);
}

BOOL ImeSetActiveContext(HIMC inputContext, BOOL active) {
  // Runs before the null check because a null context is the very case it serves. Deactivating a
  // context counts as null too.
  NullContextKanaLock(active ? inputContext : nullptr);
  if (inputContext == nullptr) return 0;
  return Guarded(
      [&]() -> BOOL {
        CWinUICtrlr ui(inputContext, true, false);
        if (!ui.IsValid()) return 0;
        CContext* context = ui.GetEngCtx();
        if (active) {
          // What the helpers left for this context first, then they aim
          // here.
          RecieveCharPaletteString(ui);
          SetCharPaletteTarget(ui);
          ReceiveZorvetResultString(ui);
          SetZorvetCtlrTarget(ui);
          SetTpTarget(ui);
          RecieveTpString(ui);
          const char* engine = ExtraEnginePath();
          // A null path means no common block and an empty one means no engine is configured; in
          // both cases the earlier file name stays.
          if (engine != nullptr && engine[0] != 0) SetExtraEngFilename(engine);
          // The high bit of GetKeyState means the key is down. Shift and Control may have changed
          // while another context had the focus, so their state is read afresh.
          ui.UpdateModifyKeyState((GetKeyState(VK_SHIFT) & 0x8000) != 0, (GetKeyState(VK_CONTROL) & 0x8000) != 0);
          ui.SendPropChange();
          // The kana lock is brought back in one of two ways: by a timed kana key when both
          // settings ask for it, otherwise by the controller from what it remembers.
          if (keyset::ProfOn(keyset::kProfSendKanaKey) && keyset::OpOn(keyset::kOpAutoKanaLock)) {
            SendKanaKeyTimer(inputContext, 0);
          } else {
            ui.RestoreKanaLock();
          }
          if (context != nullptr) context->CheckDicShared(0, ui, 0);
        } else {
          ui.OnInactive();
        }
        if (context != nullptr) context->SetActive(active != 0);
        return 1;
      },
      0, 1);
}

// Answers whether the input method wants a key; ImeToAsciiEx does the processing. Any failure
// returns 0, which leaves the key to the application.
BOOL ImeProcessKey(HIMC inputContext, UINT virtualKey, LPARAM keyData, const BYTE* keyState) {
  return Guarded(
      [&]() -> BOOL {
        CWinUICtrlr ui(inputContext, false, false);
        // The high word of the key data holds the scan code and, in bit 15, the release flag. For
        // Alt that flag is removed, so its release is translated as a press.
        WORD scan = static_cast<WORD>(static_cast<DWORD>(keyData) >> 16);
        if (virtualKey == VK_MENU) scan = static_cast<WORD>(scan & 0x7FFF);
        BYTE vk = static_cast<BYTE>(virtualKey);
        WORD translated[2] = {};
        BYTE character = 0;
        // A dead key gives a negative count and a key without a character gives 0; character stays
        // 0 in both cases. If two characters come back, only the first is used.
        if (ToAscii(virtualKey, scan, keyState, translated, 0) > 0) character = static_cast<BYTE>(translated[0]);
        if (ShiftZeroIsTilde(vk, character, keyState)) {
          vk = kVkTildeKey;
          character = kTilde;
        }
        if (g_bSendDecCorrect) {
          // The Backspaces of a timed commit are the application's.
          if (vk == kVkBack && ui.GetQuibInfo()->dwOldInputStatus == 1) return 0;
          g_bSendDecCorrect = 0;
        }
        // A private, zero-filled copy of the 256 key states, so a null table from the manager
        // reads as no key pressed.
        std::vector<BYTE> state(256, 0);
        if (keyState != nullptr) std::memcpy(state.data(), keyState, 256);
        return ui.IsKeyToProcess(vk, character, scan, state.data()) != 0 ? 1 : 0;
      },
      0, 0);
}

// Processes a key that ImeProcessKey accepted and returns the number of messages placed in the
// manager's list. In UTF-16 mode the high word of virtualKey holds the character; in 8-bit mode
// bits 8 to 15 do.
UINT ImeToAsciiEx(UINT virtualKey, UINT scanCode, const BYTE* keyState, TRANSMSGLIST* messages, UINT,
                  HIMC inputContext) {
  if (IsSendingChar()) return 0;
  return Guarded(
      [&]() -> UINT {
        BYTE vk = static_cast<BYTE>(virtualKey);
        const WCHAR wide = static_cast<WCHAR>(virtualKey >> 16);
        BYTE character;
        if (Unicode()) {
          // Half-width katakana come as their single-byte codes.
          character = wide >= 0xFF60 && wide <= 0xFFB0 ? static_cast<BYTE>((wide + 0x140) & 0xFF)
                                                       : static_cast<BYTE>(wide);
        } else {
          character = static_cast<BYTE>(virtualKey >> 8);
        }
        if (ShiftZeroIsTilde(vk, character, keyState)) character = kTilde;
        CWinUICtrlr ui(inputContext, false, false);
        if (vk == VK_PACKET && Unicode() && wide != 0) {
          // A character packet is not typing: it stays out of the history.
          const DWORD saved = lpShared != nullptr ? lpShared->dwHistorySaveMode : 0;
          if (lpShared != nullptr) lpShared->dwHistorySaveMode = 0;
          const WCHAR one[2] = {wide, 0};
          // The packet's character is committed directly as a result of one unit and does not pass
          // through ProcessKey.
          ui.SetResultString(one, nullptr, nullptr);
          if (lpShared != nullptr) lpShared->dwHistorySaveMode = saved;
        } else {
          std::vector<BYTE> state(256, 0);
          if (keyState != nullptr) std::memcpy(state.data(), keyState, 256);
          ui.ProcessKey(vk, character, static_cast<WORD>(scanCode >> 16), state.data());
        }
        return static_cast<UINT>(ui.FlushMessage(messages));
      },
      0, 0);
}

// Carries out requests that applications make through the manager. Most become engine key codes or
// direct calls on the engine context; a menu selection is only recorded here and runs later.
BOOL NotifyIME(HIMC inputContext, DWORD action, DWORD index, DWORD value) {
  return Guarded(
      [&]() -> BOOL {
        std::unique_ptr<CWinUICtrlr> ui(new CWinUICtrlr(inputContext, false, false));
        CContext* context = ui->GetEngCtx();
        switch (action) {
          case NI_CONTEXTUPDATED:
            return ContextUpdated(*ui, index, value);
          case NI_OPENCANDIDATE:
            return FeedKeyCode(*ui, kKeyOpenCandidate);
          case NI_CLOSECANDIDATE:
            return FeedKeyCode(*ui, kKeyCloseCandidate);
          case NI_SELECTCANDIDATESTR:
            return context != nullptr ? static_cast<BYTE>(context->SelectCandidate(static_cast<int>(value), *ui, 1))
                                      : 0;
          case NI_CHANGECANDIDATELIST:
            // There is a single candidate list, so only a change to list 0 can succeed.
            return index == 0 ? 1 : 0;
          case NI_COMPOSITIONSTR: {
            // Indexed by the manager's composition requests, which run from 1 (complete) to 4
            // (cancel). Entry 0 is a filler, and the range test keeps it from being used.
            static const WORD kKeys[] = {0, kKeyComplete, kKeyConvert, kKeyRevert, kKeyCancel};
            return index >= 1 && index <= 4 ? FeedKeyCode(*ui, kKeys[index]) : 0;
          }
          case NI_SETCANDIDATE_PAGESTART:
          case NI_SETCANDIDATE_PAGESIZE:
            return context != nullptr ? static_cast<BYTE>(context->ChangeCandidatePage(
                                            action == NI_SETCANDIDATE_PAGESIZE ? 1 : 0, static_cast<int>(value), *ui, 1))
                                      : 0;
          case NI_IMEMENUSELECTED:
            // The menu closes before the selection runs.
            if (g_W2K_MyTimerID != 0) KillTimer(nullptr, g_W2K_MyTimerID);
            g_W2K_hIMC = inputContext;
            g_W2K_dwIndex = index;
            g_W2K_dwValue = value;
            // For a timer without a window Windows ignores the requested id and returns one of its
            // own, so the returned id has to be kept for the comparison in MyW2KTimerProc.
            g_W2K_MyTimerID = SetTimer(nullptr, kMenuTimerId, kMenuDelayMs, MyW2KTimerProc);
            return 1;
          default:
            return 0;
        }
      },
      0, 0);
}

void MyW2KTimerProc(HWND, UINT, UINT_PTR timer, DWORD) {
  // Thread timers repeat until killed, so this comes first to make the selection run once. A timer
  // that is not the latest one stops here without touching the stored selection.
  KillTimer(nullptr, timer);
  if (timer != g_W2K_MyTimerID) return;
  g_W2K_MyTimerID = 0;
  CWinUICtrlr ui(g_W2K_hIMC, true, false);
  // The context may have gone away during the delay, so the controller is checked before use.
  if (ui.IsValid()) ui.SelectImeMenuItem(g_W2K_dwIndex, g_W2K_dwValue);
}

// Opens the property dialog for the general and dictionary modes and the word registration dialog
// for the register mode. Registration is refused while its request lock is set.
BOOL ImeConfigure(HKL, HWND window, DWORD mode, void* data) {
  return Guarded(
      [&]() -> BOOL {
        HIMC context = window != nullptr ? ImmGetContext(window) : nullptr;
        if (mode == IME_CONFIG_GENERAL || mode == IME_CONFIG_SELECTDICTIONARY) {
          return PropertyDialog(window, static_cast<LPARAM>(mode), context, nullptr);
        }
        if (mode != IME_CONFIG_REGISTERWORD || IsRequestLocked(kLockRegisterWord)) return 0;
        // No record means the dialog opens with empty fields.
        if (data == nullptr) return RegWordDialog(window, context, nullptr, nullptr, 0, nullptr, -1, 0);
        std::u16string word;
        std::string reading;
        if (Unicode()) {
          const auto* record = static_cast<const REGISTERWORDW*>(data);
          if (record->lpWord != nullptr) word = CDualString(record->lpWord).GetStringW();
          if (record->lpReading != nullptr) reading = CDualString(record->lpReading).GetStringA();
        } else {
          const auto* record = static_cast<const REGISTERWORDA*>(data);
          // An 8-bit word that fails the check is left out, and the dialog still opens with the
          // word empty. The reading is copied without this check.
          if (record->lpWord != nullptr && IsValidCompA(record->lpWord, static_cast<int>(std::strlen(record->lpWord)))) {
            word = CDualString(record->lpWord).GetStringW();
          }
          if (record->lpReading != nullptr) reading = record->lpReading;
        }
        return RegWordDialog(window, context, reinterpret_cast<const WCHAR*>(word.c_str()), reading.c_str(), 0,
                             nullptr, -1, 0);
      },
      0, 0);
}

// A conversion request goes to the controller; every other flag value is treated as a reverse
// conversion and needs an engine context.
DWORD ImeConversionList(HIMC inputContext, const WCHAR* source, CANDIDATELIST* list, DWORD bufferLength,
                        UINT flag) {
  return Guarded(
      [&]() -> DWORD {
        CWinUICtrlr ui(inputContext, false, false);
        if (flag == GCL_CONVERSION) {
          return Unicode() ? ui.GetConversionListW(source, list, bufferLength)
                           : ui.GetConversionList(reinterpret_cast<const char*>(source), list, bufferLength);
        }
        CContext* context = ui.GetEngCtx();
        if (context == nullptr) return 0;
        // The engine takes a signed size, so larger buffer lengths are capped at the greatest
        // positive int to keep them from turning negative.
        const int size = static_cast<int>(std::min<DWORD>(bufferLength, 0x7FFFFFFF));
        return static_cast<DWORD>(Unicode() ? context->GetReverseConversionListW(source, list, size)
                                            : context->GetReverseConversionList(
                                                  reinterpret_cast<const char*>(source), list, size));
      },
      0, 0);
}

BOOL ImeSetCompositionString(HIMC inputContext, DWORD index, void* composition, DWORD compositionLength,
                             void* reading, DWORD readingLength) {
  return Guarded(
      [&]() -> BOOL {
        CWinUICtrlr ui(inputContext, false, false);
        CContext* context = ui.GetEngCtx();
        if (context == nullptr) return 0;
        int result;
        // The two reconversion requests pass their record in the composition argument and ignore
        // the reading and both lengths. They go the same way in both text modes.
        if (index == SCS_QUERYRECONVERTSTRING) {
          result = context->QueryReconvertString(composition, ui, 1);
        } else if (index == SCS_SETRECONVERTSTRING) {
          result = context->SetReconvertString(composition, ui, false, 0, 1);
        } else if (Unicode()) {
          result = context->SetCompStrW(static_cast<int>(index), composition, static_cast<int>(compositionLength),
                                        reading, static_cast<int>(readingLength), ui, 1);
        } else {
          result = context->SetCompStrA(static_cast<int>(index), composition, static_cast<int>(compositionLength),
                                        reading, static_cast<int>(readingLength), ui, 1);
        }
        return static_cast<BYTE>(result);
      },
      0, 0);
}

DWORD ImeGetImeMenuItems(HIMC inputContext, DWORD flags, DWORD type, tagIMEMENUITEMINFOW* parent,
                         tagIMEMENUITEMINFOW* items, DWORD size) {
  return Guarded(
      [&]() -> DWORD {
        CWinUICtrlr ui(inputContext, false, false);
        // Note the order: the controller takes the item array before the parent item, the reverse
        // of this entry point.
        return ui.GetMenuItems(flags, type, items, parent, size, Unicode());
      },
      0, 0);
}

namespace {

// Shared body of registering and deleting a word. It refuses null strings, styles outside the user
// range, a missing engine and a locked request; each operation has its own lock.
BOOL WordRequest(const WCHAR* reading, DWORD style, const WCHAR* word, bool add) {
  if (reading == nullptr || word == nullptr || (style & IME_REGWORD_STYLE_USER_FIRST) == 0 || pEngine == nullptr ||
      IsRequestLocked(add ? kLockRegisterWord : kLockDeleteWord)) {
    return 0;
  }
  return Guarded(
      [&]() -> BOOL {
        const CDualString r = TextOf(reading);
        const CDualString w = TextOf(word);
        // The user range starts at 0x80000000, so style 0x80000005 becomes engine style 5.
        // ImeGetRegisterWordStyle adds the same base, so the numbers it reports can be passed back
        // here.
        const int engineStyle = static_cast<int>(style - IME_REGWORD_STYLE_USER_FIRST);
        return static_cast<BYTE>(add ? pEngine->RegisterWord(r, w, engineStyle) : pEngine->DeleteWord(r, w, engineStyle));
      },
      0, 0);
}

}  // namespace

BOOL ImeRegisterWord(const WCHAR* reading, DWORD style, const WCHAR* word) {
  return WordRequest(reading, style, word, true);
}

BOOL ImeUnregisterWord(const WCHAR* reading, DWORD style, const WCHAR* word) {
  return WordRequest(reading, style, word, false);
}

// Called with a count of 0 it returns how many styles exist, so that the caller can size its
// array; otherwise it fills up to count entries and returns the number written.
UINT ImeGetRegisterWordStyle(UINT count, void* styles) {
  if (pEngine == nullptr) return 0;
  return Guarded(
      [&]() -> UINT {
        const std::vector<CWordStyle> list = pEngine->GetWordStyleList();
        if (count == 0) return static_cast<UINT>(list.size());
        if (styles == nullptr) return 0;
        const size_t n = std::min<size_t>(count, list.size());
        // A name keeps at most 31 characters and its terminator.
        constexpr size_t kNameRoom = STYLE_DESCRIPTION_SIZE - 1;
        for (size_t i = 0; i < n; ++i) {
          const DWORD number = static_cast<DWORD>(list[i].nCode) + IME_REGWORD_STYLE_USER_FIRST;
          if (Unicode()) {
            STYLEBUFW& entry = static_cast<STYLEBUFW*>(styles)[i];
            // Zeroing the entry first supplies the terminator, since the copy below never writes
            // the last character of the description.
            std::memset(&entry, 0, sizeof entry);
            entry.dwStyle = number;
            const std::u16string& name = list[i].name.GetStringW();
            // The limit is in characters and is doubled for the byte count, so a name of 40 units
            // is cut to 31, or 62 bytes.
            std::memcpy(entry.szDescription, name.data(), std::min(name.size(), kNameRoom) * sizeof(WCHAR));
          } else {
            STYLEBUFA& entry = static_cast<STYLEBUFA*>(styles)[i];
            std::memset(&entry, 0, sizeof entry);
            entry.dwStyle = number;
            const std::string& name = list[i].name.GetStringA();
            std::memcpy(entry.szDescription, name.data(), std::min(name.size(), kNameRoom));
          }
        }
        return static_cast<UINT>(n);
      },
      0, 0);
}

// Registered words are not enumerated: the callback is never called and the result is 0.
UINT ImeEnumRegisterWord(void*, const WCHAR*, DWORD, const WCHAR*, void*) { return 0; }

// --- the timed commit ---

void SetTimerCommitStringInfo(HIMC inputContext, const CDualCompStr& composition, const CDualCompStr& reading,
                              int eraseCount, int attributeCount, const std::vector<BYTE>& attributes,
                              SpecialFontType font, const CDualString& text) {
  // A second commit while one is pending keeps the first one's text.
  if (!g_pCommit) {
    g_pCommit = std::make_unique<TimedCommit>();
    g_pCommit->composition = std::make_unique<CDualCompStr>(composition);
    g_pCommit->reading = std::make_unique<CDualCompStr>(reading);
  }
  // From here on the newest call counts even when a commit was already pending: context, erase
  // count, font and extra text are replaced, while the attributes are added after the earlier
  // ones.
  g_hCommithIMC = inputContext;
  if (attributeCount == 0) {
    // Without attributes from the caller the commit still gets one clause kind, the value 2.
    g_pCommit->attributes.push_back(2);
  } else {
    // A negative count becomes 0 and a count beyond the vector is cut to its size, so the copy
    // stays inside the caller's data.
    const size_t n = std::min<size_t>(static_cast<size_t>(std::max(attributeCount, 0)), attributes.size());
    g_pCommit->attributes.insert(g_pCommit->attributes.end(), attributes.begin(), attributes.begin() + n);
  }
  g_wEraceCtr = static_cast<WORD>(std::max(eraseCount, 0));
  g_pCommit->font = font;
  g_pCommit->text = text;
  // Starts the erase phase after 20 ms. As with the menu timer, the id that counts is the returned
  // one.
  g_nTimerEraceID = SetTimer(nullptr, kEraseTimerId, kCommitDelayMs, TimerCommitStringProc);
}

// Runs the timed commit in steps, each a one-shot timer: Backspaces one per tick, then a pause,
// then the commit. With an erase count of 2, two ticks send a Backspace, the third finds 0 and
// starts the commit timer, and the fourth tick delivers the text.
void TimerCommitStringProc(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  if (timer != g_nTimerEraceID && timer != g_nTimerCommitID) {
    g_bSendDecCorrect = 0;
    return;
  }
  if (timer == g_nTimerEraceID) {
    // Set again on every erase tick, because another key in between makes ImeProcessKey clear it.
    g_bSendDecCorrect = 1;
    g_nTimerEraceID = 0;
    BYTE state[256] = {};
    if (GetKeyboardState(state)) {
      // Shift and Control are lifted in the thread's key table so that the Backspaces are not
      // taken as key combinations if the user still holds one.
      state[VK_SHIFT] = static_cast<BYTE>(state[VK_SHIFT] & ~0x80);
      state[VK_CONTROL] = static_cast<BYTE>(state[VK_CONTROL] & ~0x80);
      SetKeyboardState(state);
    }
    if (g_wEraceCtr != 0) {
      keybd_event(kVkBack, 0, 0, 0);
      keybd_event(kVkBack, 0, KEYEVENTF_KEYUP, 0);
      --g_wEraceCtr;
      // One Backspace per tick returns control to the message loop, so the application can handle
      // it before the next is sent.
      g_nTimerEraceID = SetTimer(nullptr, kEraseTimerId, kEraseStepMs, TimerCommitStringProc);
      return;
    }
    if (WordProcessorWorkaround(kProfCorrectWordAvoid)) {
      for (int i = 0; i < 2; ++i) {
        keybd_event(kVkAlt, 0, 0, 0);
        keybd_event(kVkAlt, 0, KEYEVENTF_KEYUP, 0);
      }
      g_bSendDecCorrect = 1;
    }
    // The pause lets the last injected keys be handled before the new text arrives; committing at
    // once could put the text in front of pending Backspaces.
    g_nTimerCommitID = SetTimer(nullptr, kCommitTimerId, kCommitDelayMs, TimerCommitStringProc);
    return;
  }
  g_nTimerCommitID = 0;
  // Taken out of the global before delivery, so a new timed commit requested from then on starts
  // its own record. The local owner also keeps the strings alive until this function ends.
  std::unique_ptr<TimedCommit> commit = std::move(g_pCommit);
  g_bSendDecCorrect = 0;
  if (!commit) return;
  CWinUICtrlr ui(g_hCommithIMC, true, false);
  // If the context is no longer usable the pending text is dropped, and the local owner frees it.
  if (!ui.IsValid()) return;
  const CCompStr<WCHAR>& text = commit->composition->GetCompStrW();
  if (static_cast<size_t>(text.GetLength()) < kLongResultUnits) {
    CCommitStringInfo info;
    // Plain pointers into the commit record, which therefore has to outlive the CommitString call.
    info.pResult = commit->composition.get();
    info.pReading = commit->reading.get();
    info.clauseKinds = commit->attributes;
    info.fontType = commit->font;
    info.extraText = commit->text;
    ui.CommitString(info);
  } else {
    // The delivery runs on the user-interface window's timer: without that
    // window the text would wait in the buffer and never be typed.
    DecLongResultString(hWndNotifyParent, ui.GetInputContext()->hWnd,
                        std::u16string(reinterpret_cast<const char16_t*>(text.GetText()),
                                       static_cast<size_t>(text.GetLength())));
  }
}
