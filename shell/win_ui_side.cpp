// The side strings the engine context hands the controller for the windows
// to show beside the composition (completion, correction, association and
// substitution-learning texts), the extra translation's result, the
// delayed request and the status getters. The strings live in the private
// block; each Update member raises the notice its window waits for.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/core/app_detect.h"
#include "common/text_units.h"
#include "platform/windows.h"
#include "shell/context.h"
#include "shell/helper_links.h"
#include "platform/core/dual_string.h"
#include "shell/win_ui_ctrlr.h"
#include "shell/ime_blocks.h"

// The extra translation engine's last result, waiting to be committed.
CDualString g_strExtraTransResult;

namespace {

// Keeps the side texts and delayed requests of one input context in the private block m_pInfo. The
// completion, proof correction and association setters store a text and return whether there is a
// change to show; raising the notice is left to a separate Update call. Both correction setters
// work on one buffer, and dwCorrectKind decides which of them may clear it. Delayed requests go
// another way: DelayRequestEventSet leaves a code in the block and starts a timer, whose callback
// builds a controller for the remembered context and runs DelayRequestEvent.
constexpr size_t kSideUnits = 100;  // room of every UTF-16 side string
constexpr size_t kSubstReadingBytes = 32;
constexpr SHORT kCorrectShownTime = 60;
constexpr unsigned short kReqCorrectionStatus = 849;
constexpr unsigned short kReqAssociationCheck = 297;
constexpr unsigned short kReqFlashLearning = 160;
constexpr DWORD kSpecialUICommitExtra = 32;
// SetTimer is called without a window, so Windows picks its own timer number and this one does not
// identify the timer. The number to compare and kill is the returned one in g_nDelayTimer.
constexpr UINT_PTR kDelayTimerId = 3;
constexpr UINT kDelayMs = 150;

// Stores at most `room` units and a terminator.
template <size_t N>
void Store(WCHAR (&field)[N], const WCHAR* text, size_t room = N - 1) {
  // The length is taken before the field is cleared, and the copy comes after. A text that points
  // into the field itself would therefore be wiped before it is copied.
  const size_t n = quibtext::UnitLength(text, std::min(room, N - 1));
  std::memset(field, 0, sizeof field);
  if (n != 0) std::memcpy(field, text, n * sizeof(WCHAR));
}

// The pending delayed request of the process and its input context; the
// timer runs on the thread that drives the input contexts.
UINT_PTR g_nDelayTimer = 0;
HIMC g_hDelayContext = nullptr;

void DelayFuncTimerProc(HWND, UINT, UINT_PTR timer, DWORD) {
  // Windows timers repeat until killed, so this makes the request run once.
  KillTimer(nullptr, timer);
  // KillTimer does not remove a WM_TIMER already in the queue. A late tick of a replaced timer is
  // recognised by its number and dropped, leaving the newer request pending.
  if (timer != g_nDelayTimer) return;
  g_nDelayTimer = 0;
  HIMC context = g_hDelayContext;
  g_hDelayContext = nullptr;
  CWinUICtrlr controller(context, true, false);
  if (controller.IsValid()) controller.DelayRequestEvent();
}

}  // namespace

// Returns true for any non-empty text, even an unchanged one, and for an empty text only when
// there was one to remove. The mode is stored in both cases.
bool CWinUICtrlr::SetAutoAbbrev(const WCHAR* text, int value) {
  if (m_pInfo == nullptr) return false;
  const size_t n = quibtext::UnitLength(text, kSideUnits);
  m_pInfo->dwAutoAbbrevMode = static_cast<DWORD>(value);
  if (n != 0) {
    Store(m_pInfo->wzAutoAbbrev, text, kSideUnits);
    return true;
  }
  const bool had = m_pInfo->wzAutoAbbrev[0] != 0;
  std::memset(m_pInfo->wzAutoAbbrev, 0, sizeof m_pInfo->wzAutoAbbrev);
  return had;
}

void CWinUICtrlr::UpdateAutoAbbrev() { RaiseNotify(kNotifyPrivate7); }

void CWinUICtrlr::CommitAutoAbbrevString() {
  if (m_pInfo == nullptr || m_pInfo->dwAutoAbbrevMode == 0) return;
  // The buffer holds the stored completion text, which its size fits.
  WCHAR buffer[kSideUnits + 1] = {};
  // The text is copied out before the engine is called, so what is committed is the text found on
  // entry, whatever the call does to the block.
  Store(buffer, m_pInfo->wzAutoAbbrev, kSideUnits);
  if (buffer[0] == 0) return;
  if (m_pInfo->pEngineContext != nullptr) {
    QUIBCEPACKET packet = {};
    m_pInfo->pEngineContext->CallEngineDirect(kReqFlashLearning, &packet, *this, 1);
  }
  SetResultString(buffer, nullptr, nullptr);
}

// Callers must have checked m_pInfo. dwCorrectKind is left as it was, so the owner of the buffer
// does not change here.
void CWinUICtrlr::ClearCorrectString() {
  std::memset(m_pInfo->wzCorrect, 0, sizeof m_pInfo->wzCorrect);
  m_pInfo->bProof = 0;
  m_pInfo->nCorrectTime = -1;
  m_pInfo->wCorrectFlag = 0;
}

bool CWinUICtrlr::SetPrfCorrectString(const WCHAR* text) {
  if (m_pInfo == nullptr) return false;
  if (quibtext::UnitLength(text, kSideUnits) != 0) {
    m_pInfo->bProof = 1;
    m_pInfo->nCorrectTime = kCorrectShownTime;
    m_pInfo->wCorrectFlag = 0;
    m_pInfo->dwCorrectKind = 1;
    Store(m_pInfo->wzCorrect, text, kSideUnits);
    return true;
  }
  // An empty text clears only a correction recorded as kind 1. One of kind 0 is left to
  // SetDecCorrectString.
  if (m_pInfo->dwCorrectKind != 1) return false;
  const bool had = m_pInfo->wzCorrect[0] != 0;
  ClearCorrectString();
  return had;
}

bool CWinUICtrlr::SetDecCorrectString(const WCHAR* text) {
  if (m_pInfo == nullptr) return false;
  // A decision-correction text is not shown: only the clearing applies.
  if (quibtext::UnitLength(text, kSideUnits) != 0) return false;
  if (m_pInfo->dwCorrectKind != 0) return false;
  const bool had = m_pInfo->wzCorrect[0] != 0;
  ClearCorrectString();
  return had;
}

void CWinUICtrlr::UpdateDecCorrectString() { RaiseNotify(kNotifyPrivate12); }
void CWinUICtrlr::UpdatePrfCorrectString() { RaiseNotify(kNotifyPrivate12); }

bool CWinUICtrlr::SetAssociateExist(short kind, const WCHAR* text) {
  if (m_pInfo == nullptr) return false;
  WCHAR(&stored)[101] = m_pInfo->wzAssociateWord;
  if (kind == 1) {
    // Counts as changed without a comparison when no text is given or the stored state was not
    // kind 1.
    bool changed = true;
    if (text != nullptr && m_pInfo->dwAssociateCode == 1) {
      const size_t n = quibtext::UnitLength(stored, kSideUnits);
      changed = std::memcmp(stored, text, n * sizeof(WCHAR)) != 0 || quibtext::UnitLength(text, n) < n;
    }
    m_pInfo->dwAssociateCode = 1;
    Store(stored, text, kSideUnits);
    return changed;
  }
  if (kind == 2) {
    m_pInfo->dwAssociateCode = 2;
    Store(stored, text, kSideUnits);
    return true;
  }
  // Any other kind only drops the code; the old word stays in the buffer. The result is true only
  // if there was a state to drop.
  const bool was = m_pInfo->dwAssociateCode != 0;
  m_pInfo->dwAssociateCode = 0;
  return was;
}

void CWinUICtrlr::UpdateAssociateExist() { RaiseNotify(kNotifyPrivate14); }

// Here the result means accepted, not changed: clearing returns 1 even when nothing was stored.
int CWinUICtrlr::SetSubstLearnKoho(int flag, const BYTE* reading, const WCHAR* notation, int value) {
  if (m_pInfo == nullptr) return 0;
  if (flag == 0 || reading == nullptr || notation == nullptr) {
    m_pInfo->bSubstLearn = 0;
    m_pInfo->dwSubstValue = 0;
    std::memset(m_pInfo->szSubstReading, 0, sizeof m_pInfo->szSubstReading);
    std::memset(m_pInfo->wzSubstNotation, 0, sizeof m_pInfo->wzSubstNotation);
    return 1;
  }
  m_pInfo->bSubstLearn = 1;
  m_pInfo->dwSubstValue = static_cast<DWORD>(value);
  // Both scans go one past the limit, so an exact fit can be told from a text that is too long. A
  // reading of 32 bytes passes; one of 33 or more counts as 33 and is refused, not cut.
  const size_t readingBytes = strnlen(reinterpret_cast<const char*>(reading), kSubstReadingBytes + 1);
  const size_t notationUnits = quibtext::UnitLength(notation, kSideUnits + 1);
  if (readingBytes > kSubstReadingBytes || notationUnits > kSideUnits) return 0;
  std::memset(m_pInfo->szSubstReading, 0, sizeof m_pInfo->szSubstReading);
  std::memcpy(m_pInfo->szSubstReading, reading, readingBytes);
  Store(m_pInfo->wzSubstNotation, notation, kSideUnits);
  return 1;
}

void CWinUICtrlr::UpdateSubstLearnKoho() {
  if (m_pInfo == nullptr) return;
  // In this case the engine is called directly and no notice is raised.
  if (fIs95DOSPrompt) {
    if (m_pInfo->pEngineContext != nullptr) {
      QUIBCEPACKET packet = {};
      packet.wArg[0] = 0;
      packet.wArg[1] = 1;
      m_pInfo->pEngineContext->CallEngineDirect(kReqCorrectionStatus, &packet, *this, 1);
    }
    return;
  }
  RaiseNotify(0, kNotify2SubstLearn);
}

void CWinUICtrlr::ReportExtraTransEngine() {
  if (m_pInfo == nullptr || m_pInfo->bProof != 0 || m_pInfo->bExtraTrans == 0) return;
  ReportExtraTransEng(m_pInfo->dwInputStatus, m_pCompStr);
}

void CWinUICtrlr::CommitExtraTransResult() {
  if (g_strExtraTransResult.GetStringW().empty()) return;
  RequestSpecialUI(kSpecialUICommitExtra);
}

// Each call restarts the wait, so a burst of calls ends in one event. With calls at 0 and 100 ms,
// the event comes about 150 ms after the second, at 250 ms.
void CWinUICtrlr::DelayRequestEventSet(unsigned long code) {
  if (code == 0 || m_pInfo == nullptr) return;
  if (g_nDelayTimer != 0) KillTimer(nullptr, g_nDelayTimer);
  m_pInfo->dwDelayRequest = static_cast<DWORD>(code);
  g_hDelayContext = m_hIMC;
  g_nDelayTimer = SetTimer(nullptr, kDelayTimerId, kDelayMs, DelayFuncTimerProc);
}

// Only code 1 leads to an engine call, and only if the context is still converting when the timer
// fires. Any other code, or a changed status, just clears the request.
void CWinUICtrlr::DelayRequestEvent() {
  if (m_pInfo == nullptr) return;
  if (m_pInfo->dwDelayRequest == 1 && m_pInfo->dwInputStatus == kInputStatusConverting &&
      m_pInfo->pEngineContext != nullptr) {
    QUIBCEPACKET packet = {};
    m_pInfo->pEngineContext->CallEngineDirect(kReqAssociationCheck, &packet, *this, 1);
  }
  m_pInfo->dwDelayRequest = 0;
}

int CWinUICtrlr::GetEngineModeStatus(unsigned long* out) const {
  // On failure the output is left untouched, so the caller must test the result before using it.
  if (m_pInfo == nullptr || out == nullptr) return 0;
  *out = m_pInfo->dwInputStatus;
  return 1;
}

int CWinUICtrlr::GetSBCSInputStatus(unsigned long* out) const {
  if (m_pInfo == nullptr || out == nullptr) return 0;
  *out = m_pInfo->dwSBCSInputStatus;
  return 1;
}

int CWinUICtrlr::GetShiftWatchStatus(unsigned short* out) const {
  if (m_pInfo == nullptr || out == nullptr) return 0;
  *out = m_pInfo->wShiftKeyWatch;
  return 1;
}
