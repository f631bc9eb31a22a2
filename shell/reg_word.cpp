#include "shell/reg_word.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "platform/core/app_detect.h"
#include "platform/core/yomi_code.h"
#include "platform/windows.h"
#include "shell/context.h"
#include "shell/quib_dialog.h"
#include "shell/ui_info.h"
#include "shell/win_ui_ctrlr.h"
#include "fkey_numbers.h"

namespace {

constexpr UINT kPauseMs = 300;
constexpr unsigned kDialogTimerId = 1, kRestoreTimerId = 2;

// The registration in progress: its record, its context and its timers.
std::unique_ptr<RegWordRecord> g_pAcp;
HIMC g_hRegWordIMC = nullptr;
UINT_PTR g_nRegWordDlgTimerID = 0;
UINT_PTR g_nRegWordTimerID = 0;

// A unit of the composition header's reading as reading code: half-width
// katakana and ASCII as their bytes, and the five kana that have no
// half-width form as the reading code's own bytes.
char ReadingByte(WCHAR unit) {
  switch (unit) {
    case 0x30F0: return static_cast<char>(0xE0);
    case 0x30F1: return static_cast<char>(0xE1);
    case 0x30F5: return static_cast<char>(0xE2);
    case 0x30F6: return static_cast<char>(0xE3);
    case 0x30EE: return static_cast<char>(0xE4);
    default: break;
  }
  if (unit >= 0xFF61 && unit <= 0xFF9F) return static_cast<char>(unit - 0xFEC0);
  return static_cast<char>(unit & 0xFF);
}

}  // namespace

const RegWordRecord* RegWordRecordForTest() { return g_pAcp.get(); }

void CWinUICtrlr::ShowRegWordDialog() {
  // No dialog over a console window.
  if (m_pIC == nullptr || m_pInfo == nullptr || fIsNTDOSPrompt) return;
  CContext* engine = m_pInfo->pEngineContext;
  HWND window = m_pIC->hWnd;

  if (m_pCompStr != nullptr && m_pCompStr->header.dwCompStrLen != 0) {
    const std::unique_ptr<QuibCompStrBlock> copy(new (std::nothrow) QuibCompStrBlock(*m_pCompStr));
    std::unique_ptr<RegWordRecord> record(new (std::nothrow) RegWordRecord());
    if (!copy || !record) return;
    const COMPOSITIONSTRING& h = copy->header;

    // The target clause is the focused one, which holds the first
    // character shown as the target: the focused clause's comment is
    // shown as the target too, and it stands behind the clause, inside
    // the next clause's range of the clause table.
    const DWORD units = std::min<DWORD>(h.dwCompStrLen, h.dwCompAttrLen);
    long first = -1;
    for (DWORD i = 0; i < units && i < sizeof copy->compAttr && first < 0; ++i) {
      if (copy->compAttr[i] == ATTR_TARGET_CONVERTED) first = static_cast<long>(i);
    }
    const DWORD primaryClauses = std::min<DWORD>(h.dwCompClauseLen / 4, 102);
    int target = 0;
    for (DWORD k = 0; first >= 0 && k + 1 < primaryClauses; ++k) {
      if (static_cast<long>(copy->adwCompClause[k]) <= first && first < static_cast<long>(copy->adwCompClause[k + 1])) {
        target = static_cast<int>(k);
      }
    }

    CClauseInfo clause;
    if (engine != nullptr) {
      engine->GetCurClauseInfo(clause);
      engine->ProcessVKEYFunc(kFnoCancelOrFlush, *this, 1);
    }
    CWinDualCompStr empty;
    CCompositionInfo cleared;
    cleared.pComposition = &empty;
    cleared.pReading = &empty;
    UpdateComposition(cleared);
    if (engine != nullptr) engine->ProcessVKEYFunc(kFnoCancelOrFlush, *this, 1);

    // The composition without its hidden characters, and where each of
    // its clauses starts there.
    const QuibWideCompStr& w = copy->wide;
    const DWORD wideUnits = std::min<DWORD>(w.header.dwCompStrLen / sizeof(WCHAR), 101);
    const DWORD wideClauses = std::min<DWORD>(w.header.dwCompClauseLen / 4, 101);
    std::vector<int32_t> kept(wideUnits + 1, 0);
    int32_t out = 0;
    for (DWORD i = 0; i < wideUnits; ++i) {
      kept[i] = out;
      const BYTE attribute = i < sizeof w.abCompAttr ? w.abCompAttr[i] : 0;
      if (attribute == 9 || attribute == 10 || out >= 100) continue;
      record->wzCompStr[out++] = w.wzCompStr[i];
    }
    kept[wideUnits] = out;
    for (DWORD k = 0; k < wideClauses; ++k) {
      record->anClauseStart[k] = kept[std::min<DWORD>(w.adwCompClause[k], wideUnits)];
    }
    record->anClauseStart[0] = 0;
    record->nClauses = wideClauses != 0 ? static_cast<int32_t>(wideClauses) - 1 : 0;

    const DWORD readClauses = std::min<DWORD>(h.dwCompReadClauseLen / 4, 101);
    std::memcpy(record->adwReadClause, copy->adwCompReadClause, readClauses * sizeof(DWORD));
    const DWORD readUnits = std::min<DWORD>(h.dwCompReadStrLen, 200);
    for (DWORD i = 0; i < readUnits; ++i) {
      const WCHAR unit = m_bWide ? reinterpret_cast<const WCHAR*>(copy->compReadStr)[i]
                                 : static_cast<WCHAR>(static_cast<BYTE>(copy->compReadStr[i]));
      if (unit == 0) break;
      record->szReading[i] = m_bWide ? ReadingByte(unit) : static_cast<char>(unit);
    }
    record->nTarget = target;
    record->nSelected = -1;
    const std::string& clauseText = clause.notation.GetStringA();
    std::memcpy(record->szClauseText, clauseText.data(),
                std::min(clauseText.size(), sizeof record->szClauseText - 1));

    g_pAcp = std::move(record);
    g_hRegWordIMC = m_hIMC;
    g_nRegWordDlgTimerID = SetTimer(nullptr, kDialogTimerId, kPauseMs, RegWordPauseTimerProc);
    return;
  }

  if (g_pAcp) {
    unsigned long registered = 0;
    const int shown = RegWordWithReading(window, m_hIMC, g_pAcp->szClauseText, &registered, g_pAcp->nSelected);
    // The composition comes back whether or not the dialog could open:
    // without the dialog it was cleared for nothing, and would be lost.
    g_pAcp->nRegistered = shown && registered != 0 ? 1 : 0;
    g_hRegWordIMC = m_hIMC;
    g_nRegWordTimerID = SetTimer(nullptr, kRestoreTimerId, kPauseMs, RegWordPauseTimerProc);
    return;
  }
  if (m_pInfo->szSubstReading[0] != 0) {
    if (m_pInfo->wzSubstNotation[0] == 0) {
      RegSelectedWord(window, m_hIMC);
      return;
    }
    const size_t length = strnlen(m_pInfo->szSubstReading, sizeof m_pInfo->szSubstReading);
    std::vector<char> text(length * 2 + 3, 0);
    convHan2ZenA(text.data(), static_cast<int>(text.size()), m_pInfo->szSubstReading);
    unsigned long result = 0;
    RegWordDialog(window, m_hIMC, m_pInfo->wzSubstNotation, text.data(), 2, &result, -1,
                  static_cast<int>(m_pInfo->dwSubstValue));
    return;
  }
  RegSelectedWord(window, m_hIMC);
}

int CWinUICtrlr::SetStoredComposition(unsigned number) {
  if (m_pInfo == nullptr || m_pInfo->pEngineContext == nullptr) return 0;
  return m_pInfo->pEngineContext->SetStoredComposition(static_cast<int>(number), *this, 1);
}

void RegWordPauseTimerProc(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  if (timer == 0 || (timer != g_nRegWordTimerID && timer != g_nRegWordDlgTimerID)) return;
  const bool restore = timer == g_nRegWordTimerID;
  (restore ? g_nRegWordTimerID : g_nRegWordDlgTimerID) = 0;
  CWinUICtrlr ui(g_hRegWordIMC, true, false);
  if (!ui.IsValid()) {
    // The context went while the registration waited.
    g_pAcp.reset();
    return;
  }
  if (!restore) {
    ui.ShowRegWordDialog();
    return;
  }
  if (g_pAcp) {
    const std::unique_ptr<RegWordRecord> record = std::move(g_pAcp);
    ui.SetStoredComposition(static_cast<unsigned>(record->nRegistered));
  }
}
