// The guide line, the timed error line, the requests to the application for
// reconversion text and document feedback, and the mode updates that
// rewrite the input context's conversion and sentence words.
#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/core/app_detect.h"
#include "platform/core/decision_stock.h"
#include "platform/core/prof_setting.h"
#include "platform/core/shared_data.h"
#include "platform/windows.h"
#include "shell/context.h"
#include "shell/ime_entry.h"
#include "platform/core/dual_string.h"
#include "shell/ui_info.h"
#include "shell/ui_services.h"
#include "shell/win_ui_ctrlr.h"

namespace {

constexpr DWORD kSystemLineLevel = 4;
// Used for each kept unit of a guide text that brings no attributes of its own.
constexpr BYTE kPlainAttribute = 22;
// Bit of dwGuideKind for a timed error line. ClearErrorMessage tests it to decide whether another
// line lay beneath.
constexpr DWORD kErrorLineKind = 0x8;
constexpr DWORD kCommentLineKind = 0x100;
constexpr UINT kErrorLineMs = 2000;
constexpr size_t kGuideUnits = 127;  // units of the text kept at 28 and 288
constexpr size_t kGuideBytes = 255;  // bytes of an 8-bit text at 28
constexpr int kFnCancelConversion = 243;

// The one pending error line of the process: its context and timer.
HIMC g_hErrorContext = nullptr;
// Zero means that no error line is pending. The timer callback is given no input context, so the
// context is kept beside the id and both are set and reset together.
UINT_PTR g_nErrorTimer = 0;

// The application's answers to the requests come through registered
// messages, or the manager's request entry when the application has none.
struct RequestChannels {
  UINT reconvert = 0, documentFeed = 0, compositionForm = 0;
  LRESULT (*request)(HIMC, WPARAM, LPARAM) = nullptr;
};
// Registers the messages and looks up the manager's entry once, on first use. GetModuleHandle does
// not load IMM32, so request stays null where the library or its export is absent, and
// AskApplication tests for that.
const RequestChannels& Channels() {
  static std::once_flag once;
  static RequestChannels channels;
  std::call_once(once, [] {
    channels.reconvert = RegisterWindowMessage("Quib Message for ReconvertString");
    channels.documentFeed = RegisterWindowMessage("Quib Message for DocumentFeed");
    channels.compositionForm = RegisterWindowMessage("Quib Message for CompositionForm");
    if (HMODULE imm = GetModuleHandle("IMM32.DLL")) {
      channels.request = reinterpret_cast<LRESULT (*)(HIMC, WPARAM, LPARAM)>(
          reinterpret_cast<void (*)()>(GetProcAddress(imm, "ImmRequestMessageW")));
    }
  });
  return channels;
}

// Tells the first byte of a two-byte Shift-JIS character. 0x82 is one, while 0xB1, a half-width
// katakana, lies between the two ranges and stands alone.
bool LeadByte(BYTE b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Copies a UTF-16 text of at most `room` - 1 units and a terminator.
void PutText(WCHAR* field, size_t room, const std::u16string& text) {
  // The room must be at least 1, because room - 1 would wrap round at 0. A longer text is cut to
  // leave space for the terminator.
  const size_t n = std::min(text.size(), room - 1);
  std::memcpy(field, text.data(), n * sizeof(WCHAR));
  field[n] = 0;
}

}  // namespace

// Writes the text and its companions into the shared guide block and returns whether a line was
// open before the call. An empty text closes the line, but the candidate cells, code text and
// comment fields are refreshed either way.
int CWinUICtrlr::UpdateGuideLine(int level, int index, const CDualCompStr& text, const CGuideLineInfo& info) {
  if (m_pGuideLine == nullptr || m_pInfo == nullptr) return 0;
  // Read before the pending error is cleared, because ClearErrorMessage sets bGuideOpen to 0 and
  // both the notification test and the return value need the earlier state.
  const int previous = static_cast<int>(m_pInfo->bGuideOpen);
  // A pending error line ends here, or its timer would later wipe the text written below. The id
  // is zeroed before ClearErrorMessage runs, so a redisplay that came back into this method would
  // not clear a second time.
  if (g_nErrorTimer != 0) {
    KillTimer(nullptr, g_nErrorTimer);
    g_nErrorTimer = 0;
    g_hErrorContext = nullptr;
    ClearErrorMessage();
  }
  QuibGuideLineBlock& g = *m_pGuideLine;
  const CCompStr<WCHAR>& wide = text.GetCompStrW();
  if (wide.GetLength() > 0) {
    g.header.dwLevel = static_cast<DWORD>(level);
    g.header.dwIndex = static_cast<DWORD>(index);
    // A text of 200 units keeps 127, and the terminator goes to index 127.
    const size_t n = std::min(static_cast<size_t>(wide.GetLength()), kGuideUnits);
    std::memcpy(g.wzGuideText, wide.GetText(), n * sizeof(WCHAR));
    g.wzGuideText[n] = 0;
    g.nGuideChars = static_cast<DWORD>(n);
    const BYTE* attributes = wide.GetAttributes();
    for (size_t i = 0; i < n; ++i) g.abGuideAttr[i] = attributes != nullptr ? attributes[i] : kPlainAttribute;
    // The header's text is a union, filled as UTF-16 or as 8-bit text to suit the context.
    // dwStrLen counts units in the first case and bytes in the second.
    if (m_bWide) {
      std::memcpy(g.text.w, wide.GetText(), n * sizeof(WCHAR));
      g.text.w[n] = 0;
      g.header.dwStrLen = static_cast<DWORD>(n);
    } else {
      // Whole characters only: a lead byte whose trail byte would not fit
      // stays out.
      const CCompStr<char>& narrow = text.GetCompStrA();
      const auto* bytes = reinterpret_cast<const BYTE*>(narrow.GetText());
      const size_t total = static_cast<size_t>(narrow.GetLength());
      size_t at = 0;
      while (at < total) {
        // With 254 bytes taken, a two-byte character would reach 256 and the loop stops at 254. A
        // lead byte at the very end of the text has no partner and counts as one byte.
        const size_t step = LeadByte(bytes[at]) && at + 1 < total ? 2 : 1;
        if (at + step > kGuideBytes) break;
        at += step;
      }
      std::memcpy(g.text.a, bytes, at);
      g.text.a[at] = 0;
      g.header.dwStrLen = static_cast<DWORD>(at);
    }
    m_pInfo->bGuideOpen = 1;
    // The caller's kind word carries the error and comment bits that ClearErrorMessage and
    // ClearCommentGuideLineBit test later.
    g.dwGuideKind = info.dwValue8;
  } else {
    // Lengths, level and index are zeroed only when a line was open. The old characters stay in
    // the block, and the zero lengths mark them as void.
    if (m_pInfo->bGuideOpen) {
      g.header.dwLevel = g.header.dwIndex = g.header.dwStrLen = 0;
      g.nGuideChars = 0;
      m_pInfo->bGuideOpen = 0;
    }
    g.dwGuideKind = 0;
  }
  g.dwGuideCount = info.dwMode;
  g.dwGuideSel = info.dwValue36;
  g.dwGuideFlags = info.dwValue40;
  g.dwCodeTextKind = info.dwValue44;
  PutText(g.wzGuideCells, sizeof g.wzGuideCells / sizeof(WCHAR), info.text.GetStringW());
  PutText(g.wzCodeText, sizeof g.wzCodeText / sizeof(WCHAR), info.secondText.GetStringW());
  PutText(g.wzCommentText, sizeof g.wzCommentText / sizeof(WCHAR), info.extraText);
  std::memset(g.awCommentOffsets, 0, sizeof g.awCommentOffsets);
  // dwExtraSize is used as a number of words and is capped at the size of the array, so a longer
  // table is cut.
  if (info.dwExtraSize != 0 && info.pExtra != nullptr) {
    const size_t words = std::min<size_t>(info.dwExtraSize, sizeof g.awCommentOffsets / sizeof(WORD));
    std::memcpy(g.awCommentOffsets, info.pExtra.get(), words * sizeof(WORD));
  } else {
    // Without a table the comment counts as one piece from 0 to its length: 30 units give the
    // offsets 0 and 30, the rest being 0.
    g.awCommentOffsets[1] = static_cast<WORD>(std::min<size_t>(info.extraText.size(), 200));
  }
  // Going from closed to closed raises nothing. Opening, changing and closing a line all do.
  if (previous || m_pInfo->bGuideOpen) RaiseNotify(kNotifyGuideLine);
  return previous;
}

void CWinUICtrlr::UpdateSystemLine(const CDualCompStr& line, const CGuideLineInfo& info) {
  UpdateGuideLine(static_cast<int>(kSystemLineLevel), 0, line, info);
}

// Closes the guide line, whatever its kind, and raises the notification even if it was closed
// already. Both the timer callback and UpdateGuideLine use it to end an error line.
void CWinUICtrlr::ClearErrorMessage() {
  if (m_pGuideLine == nullptr || m_pInfo == nullptr) return;
  QuibGuideLineBlock& g = *m_pGuideLine;
  m_pInfo->bGuideOpen = 0;
  g.header.dwLevel = g.header.dwIndex = g.header.dwStrLen = 0;
  g.nGuideChars = 0;
  if (g.dwGuideKind & kErrorLineKind) {
    // An error line that hid another line asks the engine to show it again.
    g.dwGuideKind &= ~kErrorLineKind;
    // Kind 0x108 becomes 0x100, which is not zero, so the engine is asked to redisplay. A plain
    // 0x8 becomes 0 and the line just disappears.
    if (g.dwGuideKind != 0) {
      if (CContext* context = GetEngCtx()) context->ReqRedisp(*this, 1);
    }
  }
  RaiseNotify(kNotifyGuideLine);
}

// Shows the message through UpdateGuideLine and arms a timer that removes it after two seconds.
// The globals must be set after that call, since it drops the timer and context of an earlier
// error.
void CWinUICtrlr::ShowErrorMessage(int level, int index, const CDualString& message, const CGuideLineInfo& info) {
  const std::u16string& text = message.GetStringW();
  const CDualCompStr line(reinterpret_cast<const WCHAR*>(text.c_str()), static_cast<int>(text.size()), 0, nullptr,
                          nullptr, 0, 0);
  UpdateGuideLine(level, index, line, info);
  g_hErrorContext = m_hIMC;
  // With no window the system picks the timer id and runs the callback from this thread's message
  // loop, so the thread has to keep dispatching messages.
  g_nErrorTimer = SetTimer(nullptr, 0u, kErrorLineMs, ClearErrorProc);
  // Without a timer nothing would take the line away, so it is closed at once.
  if (g_nErrorTimer == 0) {
    g_hErrorContext = nullptr;
    ClearErrorMessage();
  }
}

// Builds a controller of its own for the remembered context, since a timer callback has no object.
// If that context is no longer valid, only the timer and the globals are cleaned up.
void CWinUICtrlr::ClearErrorProc(HWND, UINT, UINT_PTR, DWORD) {
  if (g_hErrorContext != nullptr) {
    CWinUICtrlr controller(g_hErrorContext, true, false);
    if (controller.IsValid()) {
      controller.ClearErrorMessage();
      controller.FlushMessage();
    }
  }
  // A system timer repeats until it is killed, so the first firing ends it. The id may already be
  // 0 if clearing the line led through UpdateGuideLine.
  if (g_nErrorTimer != 0) KillTimer(nullptr, g_nErrorTimer);
  g_nErrorTimer = 0;
  g_hErrorContext = nullptr;
}

// Drops only the kind bit. The text and the open state stay, and no notification is raised.
void CWinUICtrlr::ClearCommentGuideLineBit() {
  if (m_pGuideLine != nullptr) m_pGuideLine->dwGuideKind &= ~kCommentLineKind;
}

// Sends the registered message to the application's window first and takes a nonzero answer as
// final. A zero answer, or a message that could not be registered, passes the same record to the
// input method manager under the IMR command. The result is 0 when neither way answers.
int CWinUICtrlr::AskApplication(UINT message, WPARAM messageParam, WPARAM command, void* record) {
  if (m_pIC == nullptr) return 0;
  const RequestChannels& channels = Channels();
  const LPARAM r = reinterpret_cast<LPARAM>(record);
  if (message != 0) {
    if (const LRESULT answer = SendMessageA(m_pIC->hWnd, message, messageParam, r)) return static_cast<int>(answer);
  }
  return channels.request != nullptr ? static_cast<int>(channels.request(m_hIMC, command, r)) : 0;
}

// Asking and confirming share one registered message, so its wParam carries the IMR command that
// tells them apart.
int CWinUICtrlr::GetReconvertString(void* record) {
  return AskApplication(Channels().reconvert, IMR_RECONVERTSTRING, IMR_RECONVERTSTRING, record);
}

int CWinUICtrlr::ConfirmReconvertString(void* record) {
  return AskApplication(Channels().reconvert, IMR_CONFIRMRECONVERTSTRING, IMR_CONFIRMRECONVERTSTRING, record) != 0
             ? 1
             : 0;
}

// The registered message serves this one request, so its wParam stays 0 and only the manager's
// entry needs the command.
int CWinUICtrlr::GetDocumentFeedback(void* record) {
  return AskApplication(Channels().documentFeed, 0, IMR_DOCUMENTFEED, record);
}

void CWinUICtrlr::PreDocumentFeedback() {
  if (m_pInfo == nullptr) return;
  if (m_pInfo->pHistory != nullptr) m_pInfo->pHistory->ContextChanged();
  if (m_pInfo->pGakuHistory != nullptr) m_pInfo->pGakuHistory->ContextChanged();
}

int CWinUICtrlr::GetCompositionForm(void*) {
  Channels();
  return 0;
}

// Takes the bits of clear out, then puts those of set in, leaving the others alone. From 0x19,
// clear 0xB and set 0x3 give 0x13: the Roman bit 0x10 survives. An unchanged word raises no
// notification.
void CWinUICtrlr::SetConversionWord(DWORD clear, DWORD set) {
  if (m_pIC == nullptr) return;
  const DWORD now = (m_pIC->fdwConversion & ~clear) | set;
  if (now != m_pIC->fdwConversion) {
    m_pIC->fdwConversion = now;
    RaiseNotify(kNotifyConversionMode);
  }
}

void CWinUICtrlr::UpdateInputMode(int mode) {
  if (m_pInfo == nullptr) return;
  m_pInfo->dwInputMode = static_cast<DWORD>(mode);
  RaiseNotify(kNotifyStatus);
  // Modes 2, 3 and 4 each set one bit and any other mode sets none. All three are cleared
  // together, so two never remain set.
  const DWORD set = mode == 2 ? IME_CMODE_NOCONVERSION : mode == 3 ? IME_CMODE_CHARCODE : mode == 4 ? IME_CMODE_SYMBOL : 0;
  SetConversionWord(IME_CMODE_CHARCODE | IME_CMODE_NOCONVERSION | IME_CMODE_SYMBOL, set);
}

// Looks the type up in the table and stores its value in just one of three mode words, zeroing the
// other two. Type 7 is the row with code 18: dwFixedCharMode becomes 2 and the flags 0xB set
// native, katakana and full shape. Types outside 1 to 12 are ignored, which keeps the index in
// range.
void CWinUICtrlr::UpdateInputCharType(int type) {
  if (m_pInfo == nullptr || type < 1 || type > 12) return;
  static const struct {
    DWORD code;
    int subCode;  // 0 normal, 1 no conversion, 2 alphanumeric
    DWORD value;
    DWORD flags;  // NATIVE, KATAKANA, FULLSHAPE bits to set
  } kTypes[] = {{1, 0, 1, 0x9},   {2, 0, 2, 0xB},   {4, 0, 3, 0x8},   {10, 0, 4, 0x3},
                {12, 0, 5, 0},    {17, 1, 1, 0x9},  {18, 1, 2, 0xB},  {20, 1, 3, 0x8},
                {26, 1, 4, 0x3},  {28, 1, 5, 0},    {36, 2, 3, 0x8},  {44, 2, 5, 0}};
  const auto& t = kTypes[type - 1];
  m_pInfo->dwInputCharType = t.code;
  m_pInfo->dwCharMode = t.subCode == 0 ? t.value : 0;
  m_pInfo->dwFixedCharMode = t.subCode == 1 ? t.value : 0;
  m_pInfo->dwLettersMode = t.subCode == 2 ? t.value : 0;
  RaiseNotify(kNotifyStatus);
  SetConversionWord(IME_CMODE_NATIVE | IME_CMODE_KATAKANA | IME_CMODE_FULLSHAPE, t.flags);
}

// The same choice is kept twice with opposite sense: bRomanInput and the Roman bit are both off
// for kana input.
void CWinUICtrlr::UpdateKanaInputMode(bool kana) {
  if (m_pInfo == nullptr) return;
  m_pInfo->bRomanInput = kana ? 0 : 1;
  RaiseNotify(kNotifyStatus);
  SetConversionWord(IME_CMODE_ROMAN, kana ? 0 : IME_CMODE_ROMAN);
}

void CWinUICtrlr::UpdateConversionMode(int mode) {
  if (m_pInfo == nullptr) return;
  m_pInfo->dwConvMode = static_cast<DWORD>(mode);
  RaiseNotify(kNotifyStatus);
  // Runs after dwConvMode is stored, because the sentence word is derived from it.
  UpdateSentenceMode();
}

void CWinUICtrlr::UpdateSentenceMode() {
  if (m_pInfo == nullptr || m_pIC == nullptr) return;
  DWORD sentence = 0;
  // A fixed character type converts nothing, so the sentence word becomes 0 whatever the
  // conversion mode. SetConversionStatus goes the other way and turns a zero sentence word into a
  // fixed type.
  if (m_pInfo->dwFixedCharMode == 0) {
    switch (m_pInfo->dwConvMode) {
      case 1: sentence = IME_SMODE_PLAURALCLAUSE; break;
      case 2: sentence = IME_SMODE_AUTOMATIC; break;
      case 0: sentence = IME_SMODE_PHRASEPREDICT; break;
      default: break;
    }
  }
  if (sentence != m_pIC->fdwSentence) {
    m_pIC->fdwSentence = sentence;
    RaiseNotify(kNotifySentenceMode);
  }
}

// Writes fOpen directly instead of calling ImmSetOpenStatus. State 0 means closed, and every other
// state counts as open.
void CWinUICtrlr::UpdateOldInputStatus(int state) {
  if (m_pInfo == nullptr || m_pIC == nullptr) return;
  m_pInfo->dwOldInputStatus = static_cast<DWORD>(state);
  m_pIC->fOpen = state != 0 ? 1 : 0;
  RaiseNotify(kNotifyStatus);
}

void CWinUICtrlr::ModeChanged() {
  RaiseNotify(kNotifyPrivate7);
  UpdateNaviStatus();
}

void CWinUICtrlr::UpdateIncrementalMode(bool on) {
  // Only the stored value 1 counts as on. A call that changes nothing returns before ModeChanged,
  // so no notification goes out.
  if (m_pInfo == nullptr || (m_pInfo->bIncrement == 1) == on) return;
  m_pInfo->bIncrement = on ? 1 : 0;
  ModeChanged();
}

void CWinUICtrlr::UpdateExcelFuncMode(bool on) {
  if (m_pInfo == nullptr || (m_pInfo->bExcelFunc == 1) == on) return;
  m_pInfo->bExcelFunc = on ? 1 : 0;
  ModeChanged();
}

void CWinUICtrlr::UpdateProofMode(int mode) {
  if (m_pInfo == nullptr || m_pInfo->dwProofMode == static_cast<DWORD>(mode)) return;
  m_pInfo->dwProofMode = static_cast<DWORD>(mode);
  ModeChanged();
}

// Raises its notification only while the navigation window is on.
void CWinUICtrlr::UpdateNaviStatus() {
  if (m_pInfo != nullptr && m_pInfo->navi.bNaviOn) RaiseNotify(kNotifyPrivate10);
}

void CWinUICtrlr::UpdateNaviFunc(int function) {
  if (m_pInfo == nullptr || !m_pInfo->navi.bNaviOn) return;
  m_pInfo->navi.dwNaviFunc = static_cast<DWORD>(function);
  RaiseNotify(kNotifyPrivate9);
}

int CWinUICtrlr::UpdateDrmWindow(int state) {
  if (m_pInfo == nullptr) return 0;
  const int previous = m_pInfo->wDrmState;
  // The state is held in 16 bits, so the argument is cut to a word before the comparison.
  // Otherwise 0x10001 would look different from a stored 1 on every call.
  if (static_cast<WORD>(state) != m_pInfo->wDrmState) {
    m_pInfo->wDrmState = static_cast<WORD>(state);
    RaiseNotify(kNotifyPrivate13);
  }
  return previous;
}

void CWinUICtrlr::SetVerticalMode(int mode) {
  if (m_pInfo == nullptr) return;
  // The engine gets a yes or no, true for mode 1 alone, while the field keeps the number as given.
  if (CContext* context = GetEngCtx()) context->SetVerticalWritingMode(mode == 1, *this, 1);
  m_pInfo->bVertical = static_cast<DWORD>(mode);
}

// For one family of applications, keeps the candidate window's exclusion area steady. While the
// window is closed, each position is remembered. Once it is open, the first call settles the
// position and later calls put the settled one back.
void CWinUICtrlr::OnCandPosChange() {
  if (!fIsMorv3xxApp || m_pIC == nullptr || m_pInfo == nullptr) return;
  // A reference into the input context, so the assignments below change the position the
  // application set.
  CANDIDATEFORM& form = m_pIC->cfCandForm[0];
  if (form.dwStyle != CFS_EXCLUDE) return;
  if (!fIsMorv346) RaiseNotify(kNotifyCandPos);
  auto save = [this, &form] {
    m_pInfo->ptSavedCandPos = form.ptCurrentPos;
    m_pInfo->rcSavedCandArea = form.rcArea;
  };
  if (!m_pInfo->bCandOpen) {
    save();
    return;
  }
  // The position is already settled for this window, so whatever the application wrote since is
  // overwritten with the saved one.
  if (m_pInfo->bCandPosSet) {
    form.ptCurrentPos = m_pInfo->ptSavedCandPos;
    form.rcArea = m_pInfo->rcSavedCandArea;
    return;
  }
  // A form with all six values 0 counts as no position, and the saved one replaces it. One nonzero
  // value is enough to make it count and be saved.
  const bool given = form.ptCurrentPos.x || form.ptCurrentPos.y || form.rcArea.left || form.rcArea.top ||
                     form.rcArea.right || form.rcArea.bottom;
  if (given) {
    save();
  } else {
    form.ptCurrentPos = m_pInfo->ptSavedCandPos;
    form.rcArea = m_pInfo->rcSavedCandArea;
  }
  m_pInfo->bCandPosSet = 1;
}

void CWinUICtrlr::OnInactive() {
  ClearCommentGuideLineBit();
  // Remembers the lock at the moment of leaving, for RestoreKanaLock to turn it on again when the
  // engine has no advice.
  if (m_pInfo != nullptr && IsNullCtxKanaLockMode()) m_pInfo->bKanaLockRemembered = IsKanaLockOn() ? 1 : 0;
  if (m_pInfo != nullptr && m_pInfo->pEngineContext != nullptr) m_pInfo->pEngineContext->NotifyInactive();
}

// Posts a report to the application when the shared settings have moved to a new generation, and
// returns 1 only if the post succeeded.
int CWinUICtrlr::SendPropChange() {
  if (m_pIC == nullptr || m_pInfo == nullptr || lpShared_Common == nullptr) return 0;
  // The common block counts the settings' generations (word 1304).
  const DWORD generation = lpShared_Common->dw1304;
  if (generation == m_pInfo->dwPropChangeCount) return 0;
  // Stored before the remaining tests, so each generation is handled once per context even when no
  // report goes out.
  m_pInfo->dwPropChangeCount = generation;
  if (!fIsMorv4xxApp) return 0;
  static const UINT message = RegisterWindowMessage("Quib Message for Property Change Report");
  if (message == 0) return 0;
  return PostMessage(m_pIC->hWnd, message, 0, 0) ? 1 : 0;
}

void CWinUICtrlr::OnStatusWindowPosChange() {
  if (m_pIC == nullptr) return;
  CheckPaletteStateChanged(1);
  ChangeStatusWindowPosForce(&m_pIC->ptStatusWndPos);
  RaiseNotify(kNotifyStatusWndPos);
}

// True means that the context was closed and this call asked for it to be opened, which tells a
// caller whether there is anything to undo.
bool CWinUICtrlr::SetOpenStatusForce() {
  if (m_pIC == nullptr || m_pIC->fOpen) return false;
  ImmSetOpenStatus(m_hIMC, TRUE);
  return true;
}

void CWinUICtrlr::SetCloseStatusForce(bool cancel) {
  if (m_pIC == nullptr) return;
  // What is being composed is cancelled first, so that nothing stays behind.
  if (cancel && m_pInfo != nullptr && m_pInfo->pEngineContext != nullptr) {
    m_pInfo->pEngineContext->ProcessVKEYFunc(kFnCancelConversion, *this, 1);
  }
  ImmSetOpenStatus(m_hIMC, FALSE);
}
