#include "ui/ui_notify.h"

#include <cstring>
#include <functional>
#include <stdexcept>

#include "platform/core/app_detect.h"
#include "platform/core/clipboard.h"
#include "platform/core/dual_string.h"
#include "platform/core/prof_setting_internal.h"
#include "platform/core/shared_data.h"
#include "platform/core/system_query.h"
#include "platform/imm.h"
#include "platform/windows.h"
#include "shell/ime_blocks.h"
#include "shell/helper_links.h"
#include "shell/ime_menu.h"
#include "ui/comp_str_wnd.h"
#include "ui/drm_wnd_glue.h"
#include "ui/guide_wnd.h"
#include "ui/info_tip.h"
#include "ui/spell_tool_tip.h"
#include "ui/ui_cmnt_wnd.h"
#include "ui/ui_placement.h"
#include "ui/ui_wnd.h"
#include "ui/ime_ui_wnd.h"
#include "ui/locked_context.h"
#include "ui/func_key_guide.h"
#include "ui/qb_button.h"
#include "ui/status_wnd.h"
#include "ui/ui_draw.h"
#include "ui/ui_drm_wnd.h"
#include "ui/ui_expln_services.h"
#include "ui/ui_extra.h"
#include "ui/cand_glue.h"
#include "ui/comment_wnd.h"
#include "ui/navi_link.h"
#include "ui/softkey_link.h"
#include "ui/subst_learn_tip.h"
#include "ui/info_tips.h"
#include "ui/tray_icon.h"
#include "ui/ui_timer.h"
#include "ui/tip_place.h"
#include "ui/drm_wnd_glue.h"
#include "ui/ui_drm_wnd.h"
#include "ui/ui_window_aids.h"
#include "ui/ui_status_sync.h"
#include "ui/ui_window_services.h"
#include "ui/ui_settings.h"

int bPltHidden = 0;

namespace {

constexpr UINT kMsgToggleInputMethod = 1133;

constexpr UINT kMsgRadicalKey = 1151;
constexpr UINT kMsgSideCandidateTip = 1162;
// The status window's command that hides it.
constexpr UINT kStatusHide = 14;
constexpr UINT kAssociateWaitMs = 200;
// The status window's command that moves it to a point.
constexpr UINT kStatusMove = 4;
// The handwriting module's close request.
constexpr UINT kMsgHandwritingClose = 1144;
// Predictions in a tip may open the dictionary reference; the kinds of
// information tip (incremental candidates, predictions).
constexpr int kTipIncremental = 64;
constexpr int kTipPrediction = 128;
// The explanation tip shows after this wait.
constexpr UINT kExplainTipWaitMs = 850;

DWORD Setting(size_t field) { return UISetting(field); }
bool Live(HWND window) { return window && IsWindow(window); }

void RenewCompFont(_tagUIEXTRA* block, HIMC context) {
  ReleaseCompDC(block);
  DeleteCompFont(block);
  CreateCompFont(block, context);
  GetCompDC(block);
}

// The context's font changed: the composition is drawn again in it, and a
// change of writing direction places the candidate window anew.
void CompositionFont(HWND uiWindow, _tagUIEXTRA* block, HIMC context) {
  const int turned = SetUIVerticalFlg(uiWindow, block, context);
  if (Live(block->aCompLine[0].hWnd) || Live(block->hWndDefComp)) {
    RenewCompFont(block, context);
    MoveCompWindow(block, context, 0, 0);
  }
  if (turned && Live(block->hWndCand)) {
    HideCandWindow(block);
    ResizeCandWindow(uiWindow, block, context);
    MoveCandWindow(uiWindow, block, context, 1, 0);
  }
}

// The tips beside the composition follow it: the information tip is placed
// anew when it no longer stands where it belongs (or the extra translation
// is reported again), the explanation window follows, the association tip
// goes, the explanation tip stays only where it need not make way, and a
// pending information tip waits anew.
void TipsFollowTheComposition(HWND uiWindow, _tagUIEXTRA* block, HIMC context, LockedContext& locked) {
  const bool infoTipLive = g_pInfoTip && Live(g_pInfoTip->m_hWnd);
  if (block && locked.info && infoTipLive && IsEnableCompWnd(block)) {
    POINT pt{};
    if (locked.info->bProof) {
      GetInfoTipDispPos(uiWindow, block, context, &pt, 0);
      if (!g_pInfoTip->IsSamePoint(pt)) PostMessage(uiWindow, kMsgSideCandidateTip, 1, 0);
    } else if (g_uTransEngResultMessage && !g_strExtraTransResult.GetStringW().empty()) {
      // (The extra-translation engine keeps no copy of its text here to
      // compare with, so the result is reported again also at the same
      // point.)
      GetExtraTransDispPos(uiWindow, block, context, &pt);
      PostMessage(uiWindow, g_uTransEngResultMessage, 0, 0);
    }
  }
  ShowExplainWindow(uiWindow, block, context);
  UpdateExplainWindowPos(uiWindow, block, context);
  if (block && context) {
    if (g_pAssociateInfoTip && Live(g_pAssociateInfoTip->m_hWnd)) DestroyAssociateInfo();
    if (g_pExplainTip && Live(g_pExplainTip->m_hWnd) && IsWindowVisible(g_pExplainTip->m_hWnd)) {
      RECT shown{};
      g_pExplainTip->GetTipDisplayRect(&shown, 0);
      POINT corner{shown.left, shown.top};
      POINT pt{};
      int beside = 0;
      GetSetExplainInfoTipPos(uiWindow, block, context, &pt, &beside);
      g_pExplainTip->SetPos(pt, 0);
      POINT away{};
      if (!RePosToolTip(g_pExplainTip, block, &away) || (pt.x == corner.x && pt.y == corner.y)) {
        g_pExplainTip->SetPos(corner, 0);
      } else {
        DestroyExplainTip();
        if (!g_nExplainTipTimerID) g_nExplainTipTimerID = ui_SetTimer(uiWindow, kUITimerExplainTip, 200);
      }
    }
  }
  if (!bHideInfoTip && !(g_pInfoTip && Live(g_pInfoTip->m_hWnd)) && locked.info && locked.info->bProof) {
    if (nInfoTipTimerID) KillTimer(uiWindow, nInfoTipTimerID);
    nInfoTipTimerID = ui_SetTimer(uiWindow, kUITimerInfoTip, 500);
  }
}

// The application moved or changed its composition form: the composition
// follows while it shows, and the candidate window is made again when the
// direction or the kind of form changed.
void CompositionWindow(HWND uiWindow, _tagUIEXTRA* block, HIMC context, LockedContext& locked) {
  if (block) {
    const int turned = SetUIVerticalFlg(uiWindow, block, context);
    bool follow = true;
    if (Setting(kSettingOptimiseDisplay)) {
      follow = Live(block->aCompLine[0].hWnd) || Live(block->hWndDefComp);
      if (follow) RenewCompFont(block, context);
    } else {
      CreateCompFont(block, context);
      follow = block->aCompLine[0].bShow == 1 || block->bDefCompShow == 1;
    }
    if (follow) {
      const bool restyled = block->dwCompStyle != locked.input->cfCompForm.dwStyle;
      MoveCompWindow(block, context, 0, 0);
      if (Live(block->hWndCand) && (turned || restyled)) {
        DestroyCandWindow(block);
        CreateCandWindow(uiWindow, block, context);
        ResizeCandWindow(uiWindow, block, context);
        MoveCandWindow(uiWindow, block, context, 1, 0);
      }
      MoveCandPosFromComp(block, context);
    }
  }
  UpdateNaviOnSetComposition(uiWindow);
  if (dwPrevConjDispMode == 0 && locked.info && locked.info->dwAutoAbbrevMode) {
    PostMessage(uiWindow, kMsgCompletionTip, 0, 0);
  }
  TipsFollowTheComposition(uiWindow, block, context, locked);
}
constexpr DWORD kRadicalList = 4;

// The context's first candidate list, locked for as long as this lives
// (null when there is none or it does not fit its block).
class FirstList {
 public:
  explicit FirstList(LPINPUTCONTEXT input) : input_(input) {
    if (!input->hCandInfo) return;
    const DWORD size = ImmGetIMCCSize(input->hCandInfo);
    if (size < sizeof(CANDIDATEINFO)) return;
    info_ = static_cast<CANDIDATEINFO*>(ImmLockIMCC(input->hCandInfo));
    if (!info_ || info_->dwCount == 0 || info_->dwOffset[0] < sizeof(CANDIDATEINFO) ||
        info_->dwOffset[0] + sizeof(CANDIDATELIST) > size) {
      return;
    }
    auto* first = reinterpret_cast<CANDIDATELIST*>(reinterpret_cast<BYTE*>(info_) + info_->dwOffset[0]);
    QuibCandListExt* e = CandListExt(first);
    if (reinterpret_cast<BYTE*>(e) - reinterpret_cast<BYTE*>(info_) + sizeof(QuibCandListExt) > size) return;
    list = first;
    ext = e;
  }
  ~FirstList() {
    if (info_) ImmUnlockIMCC(input_->hCandInfo);
  }
  FirstList(const FirstList&) = delete;
  FirstList& operator=(const FirstList&) = delete;

  CANDIDATELIST* list = nullptr;
  QuibCandListExt* ext = nullptr;

 private:
  LPINPUTCONTEXT input_;
  CANDIDATEINFO* info_ = nullptr;
};

// A changed candidate list: the candidate window follows it with its radical
// and homonym companions, or goes when the list is closed.
void ChangeCandidate(HWND uiWindow, _tagUIEXTRA* block, HIMC context, LockedContext& locked) {
  FirstList first(locked.input);
  if (!block || !first.list) return;
  QuibCandListExt& e = *first.ext;
  if (!e.dwShown) {
    DestroyInfoTip(0);
    DestroyExplainWindow(block);
    DestroyAssociateInfo();
    HideCandWindow(block);
    UpdateNaviKohoClosed(uiWindow, first.list);
    return;
  }
  MoveCandWindow(uiWindow, block, context, 1, static_cast<int>(Setting(kSettingCandidateUpdate)));
  if (e.dwSecondKind == kRadicalList) {
    if (block->pBusyuWnd && block->hWndBusyu && IsWindow(block->hWndBusyu)) {
      PostMessage(uiWindow, kMsgRadicalKey, e.dwWord, 0);
    } else {
      OpenBusyuWnd(block, first.list);
    }
    e.dwWord = 0;
  } else {
    CloseBusyuWnd(block);
  }
  const DWORD homonym = e.dwThirdKind;
  CUIDrmWnd* reference = block->pDrmWnd && block->pDrmWnd->IsWindow() ? block->pDrmWnd : nullptr;
  if (homonym == 1 || homonym == 2) {
    const int maximise = homonym == 1 || g_bForceOpenDrm ? 1 : 0;
    if (reference && reference->IsWindowVisible()) {
      reference->MaximizeWindow(maximise);
    } else {
      OpenHomonymWnd(block, first.list, maximise);
    }
  } else if (homonym == 3) {
    if (reference) CloseHomonymWnd(block);
  } else if (CreateHomonymWnd(block->hWndCand)) {
    // Shown after the long delay unless a show is pending.
    reference = block->pDrmWnd && block->pDrmWnd->IsWindow() ? block->pDrmWnd : nullptr;
    if (reference && !reference->m_nLongDelayTimer && !reference->m_nShortDelayTimer) reference->Show(0);
  }
  e.dwThirdKind = 0;
  UpdateNaviKohoStatus(uiWindow, first.list);
  if (locked.info && locked.info->dwAssociateCode == 0) DestroyAssociateInfo();
  SetExplainTip(uiWindow, block, context);
}

// The status window goes: its place is remembered and the windows that go
// with it are hidden for now.
void CloseStatus(HWND uiWindow, _tagUIEXTRA* block, LockedContext& locked) {
  if (!block->pStatusWnd || !Live(block->hWndStatus)) return;
  RECT r{};
  GetWindowRect(block->hWndStatus, &r);
  block->ptStatus = POINT{r.left, r.top};
  block->pStatusWnd->CallUIWndProc(kStatusHide, 0, 0, 0);
  SetTrayMenu(lpShared_Common ? static_cast<int>(lpShared_Common->dwTrayMode) : 0);
  block->bStatusShow = 0;
  HideUITemporary(uiWindow, block, 1, 0);
  bPltHidden = IsPaletteShow() || (locked.input && locked.input->fOpen) ? 1 : 0;
}

// The status window comes, with the guide following it as the context
// says. (Hiding the status window of the application active before needs
// the common handle of the status window shown last, which has no known
// place on this platform.)
void OpenStatus(HWND uiWindow, _tagUIEXTRA* block, HIMC context, LockedContext& locked) {
  if (context) CreateStatusWindow(uiWindow, block);
  block->bStatusShow = 1;
  block->bFKGFollow = locked.info ? static_cast<int>(locked.info->bGuideFollow) : 1;
  if (block->pStatusWnd && Live(block->hWndStatus)) UpdateStatusWindow(block, uiWindow, context, 1);
  DestroyOldMN();
  AddTrayIcon(uiWindow, 1);
  if (locked.input && locked.input->hWnd && block->hIMC) SetTrayModeToContext(uiWindow, context);
  bPltHidden = 0;
}

// A changed input mode: the guide's keys, the completion tip and the
// word-delete dialog follow it, and the tips of a conversion go when the
// input status leaves it.
void ModeChanged(HWND uiWindow, _tagUIEXTRA* block, HIMC context, const _tagQUIBINFO* info) {
  UpdateFkgTable(uiWindow, block, context);
  UpdateAutoAbbrevTip(uiWindow, block, context);
  if (info && info->dwInputStatus < 2) UpdateWordDelDlgMode(uiWindow, block, context);
  CallUpdateNavi(uiWindow, 3, 0);
  if (!info) return;
  const DWORD status = info->dwInputStatus;
  // (The information tip showing an extra translation goes with that
  // engine's report.)
  if (status != 3 && status != 4) DestroyExplainWindow(block);
  if (status != 2 && status != 3 && status != 4) DestroyAssociateInfo();
}

// The engine's explanation: the window replaces or joins the tips, or the
// tip shows after a wait; the navigation hears of the window's changes.
void Explanation(HWND uiWindow, _tagUIEXTRA* block, HIMC context, LockedContext& locked) {
  _tagQUIBINFO* info = locked.info;
  const DWORD mode = info->dwExplainMode;
  bool windowChanged = false;
  if (!info->bHasExplain || !info->bExplainWnd) {
    if (mode == 2) {
      if (block) DestroyExplainWindow(block);
      windowChanged = true;
    } else if (mode == 0 && !info->bHasExplain) {
      DestroyExplainTip();
    } else if (mode == 0) {
      if (g_nExplainTipTimerID) {
        KillTimer(uiWindow, g_nExplainTipTimerID);
        g_nExplainTipTimerID = 0;
      }
      DestroyExplainTip();
      g_nExplainTipTimerID = ui_SetTimer(uiWindow, kUITimerExplainTip, kExplainTipWaitMs);
    }
  } else if (mode == 1 || mode == 3) {
    DestroyExplainTip();
    DestroyAssociateInfo();
    if (mode == 1 && block) DestroyExplainWindow(block);
    if (block) OpenExplainWindow(uiWindow, block, context, info);
    windowChanged = true;
  }
  if (windowChanged) UpdateNaviOnCompositionChanged(uiWindow);
}

// The engine's request for the reference window: close it (through the
// information tip when the tip opened it beside the comment window's
// candidates), bring a shown one to its next view, or open it from the
// tip's selection or with the composition.
void ReferenceRequest(HWND uiWindow, _tagUIEXTRA* block, LockedContext& locked) {
  const WORD request = static_cast<WORD>(locked.info->nDrmRequest);
  if (request == 0 || !block) return;
  if (request == 4) {
    if (!block->pDrmWnd) return;
    CUICmntWnd* comment = Live(block->hWndComment) ? reinterpret_cast<CUICmntWnd*>(
                                                         GetWindowLongA(block->hWndComment, UIWND_WORD_OBJECT))
                                                   : nullptr;
    if (g_pInfoTip && comment && g_pInfoTip->m_hWnd == comment->GetCandWnd()) {
      g_pInfoTip->CloseDrmWindow(block);
    } else {
      CloseDrmWndWithComposition(block);
    }
    return;
  }
  if (block->pDrmWnd && block->pDrmWnd->IsWindow() && block->pDrmWnd->IsWindowVisible()) {
    block->pDrmWnd->MaximizeWindow(g_bForceOpenDrm);
    return;
  }
  const bool fromTip =
      g_pInfoTip && ((g_pInfoTip->m_nTipKind == kTipIncremental && g_pInfoTip->m_nCursor < g_pInfoTip->m_nLineCount &&
                      !locked.info->bDrmFromTip) ||
                     (g_pInfoTip->m_nTipKind == kTipPrediction && Setting(kSettingPredictionLookup)));
  if (fromTip) {
    g_pInfoTip->OpenDrmWindow(0, locked.input, block, locked.info);
  } else {
    OpenDrmWndWithComposition(uiWindow, block, request == 1);
  }
}

void PrivateKind(HWND uiWindow, _tagUIEXTRA* block, HIMC context, LockedContext& locked, LPARAM kind) {
  _tagQUIBINFO* info = locked.info;
  switch (kind) {
    case 0:
      // The browser may ask for no status refresh here.
      if (fIsIE && Setting(kSettingBrowserNotify) == 1) break;
      PrivateKind(uiWindow, block, context, locked, 20);
      break;
    case 2:
      if (block && locked.input) SelectImeMenu(uiWindow, block, context);
      break;
    case 3:
      if (block && locked.input) ChangePrivateStatus(uiWindow, block, context);
      break;
    case 4:
      if (block) ModeChanged(uiWindow, block, context, info);
      break;
    case 6:
      // The Zorvet controller starts after the profile's delay, at once
      // without one or when its timer already runs.
      if (info) {
        const DWORD delay = Setting(kSettingZorvetDelay);
        if (nZORVETTimerID || delay == 0) {
          ZorvetExec(context);
        } else {
          nZORVETTimerID = ui_SetTimer(uiWindow, kUITimerZorvet, delay);
        }
      }
      break;
    case 14:
      // The association tip shows after a short wait.
      if (info && !(fIsMSWord60 && info->dwAssociateCode == 0)) {
        InitSystemForCaretTip();
        g_dwAssociateCode = info->dwAssociateCode;
        if (!g_nAssociateTimerID) g_nAssociateTimerID = ui_SetTimer(uiWindow, kUITimerAssociate, kAssociateWaitMs);
      }
      break;
    case 7:
      if (info && !(fIsMSWord60 && dwPrevConjDispMode == -1)) {
        InitSystemForCaretTip();
        PostMessage(uiWindow, kMsgCompletionTip, 1, 0);
      }
      break;
    case 8:
      // The handwriting window of the context closes, or is forgotten once
      // it is gone.
      if (info && info->bTegakiState && block) {
        if (IsOpenTegakiWindow(uiWindow)) {
          PostMessage(block->hWndTegaki, kMsgHandwritingClose, 0, 0);
        } else {
          block->hWndTegaki = nullptr;
          info->bTegakiState = 0;
        }
      }
      break;
    case 12:
      if (info && (!fIsMSWord60 || info->bInfoTipWord6)) {
        InitSystemForCaretTip();
        PostMessage(uiWindow, kMsgSideCandidateTip, 0, 0);
      }
      break;
    case 13:
      if (info) ReferenceRequest(uiWindow, block, locked);
      break;
    case 15:
      if (info) Explanation(uiWindow, block, context, locked);
      break;
    case 16:
      if (info && block) SetSubstLearnInfo(uiWindow, block, context);
      break;
    case 17: {
      // A selection the user made in the shown reference window is what
      // the copy means; else the text the engine handed over.
      CUIDrmWnd* reference = block ? block->pDrmWnd : nullptr;
      if (reference && reference->IsWindow() && reference->IsWindowVisible() && reference->IsDataSelected()) {
        reference->CopyDataToClipboard();
      } else if (info && info->pClipText) {
        SetDataToClipboard(uiWindow, info->pClipText);
      }
      break;
    }
    case 18:
      ChangeLangBarUIMode(uiWindow, context, block, locked.input);
      break;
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
    case IMN_CLOSESTATUSWINDOW:
      if (block) CloseStatus(uiWindow, block, locked);
      break;
    case IMN_OPENSTATUSWINDOW:
      if (block) OpenStatus(uiWindow, block, context, locked);
      break;
    case IMN_CLOSECANDIDATE:
      DestroyInfoTip(0);
      if (block) {
        DestroyExplainTip();
        DestroyCandWindow(block);
      }
      DestroyAssociateInfo();
      break;
    case IMN_OPENCANDIDATE:
      if (block) {
        DestroyExplainWindow(block);
        DestroyInfoTip(0);
        DestroyAssociateInfo();
        DestroyExplainTip();
        DestroySubstLearnTip(context);
        SetUIVerticalFlg(uiWindow, block, context);
        CreateCandWindow(uiWindow, block, context);
        ResizeCandWindow(uiWindow, block, context);
        // The window is placed here only when the candidate events say so;
        // otherwise the change that follows places it.
        if (Setting(kSettingCandidateEvents)) ChangeCandidate(uiWindow, block, context, locked);
      }
      break;
    case IMN_CHANGECANDIDATE:
      ChangeCandidate(uiWindow, block, context, locked);
      break;
    case IMN_SETCANDIDATEPOS:
      // Only the first candidate form moves the window.
      if (lParam == 1 && block && block->bCandShow) {
        FirstList first(locked.input);
        if (first.ext && first.ext->dwShown) MoveCandWindow(uiWindow, block, context, 0, 0);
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
    case IMN_SETCOMPOSITIONFONT:
      if (block) CompositionFont(uiWindow, block, context);
      break;
    case IMN_SETCOMPOSITIONWINDOW:
      CompositionWindow(uiWindow, block, context, locked);
      break;
    case IMN_SETOPENSTATUS:
      if (block) UpdateStatusWindow(block, uiWindow, context, 0);
      break;
    case IMN_SETSTATUSWINDOWPOS:
      // The status window moves to the place the application gave.
      if (block && block->pStatusWnd && Live(block->hWndStatus)) {
        block->pStatusWnd->CallUIWndProc(kStatusMove, 0, reinterpret_cast<LPARAM>(&locked.input->ptStatusWndPos), 0);
      }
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

LRESULT ControlCommand(HIMC context, HWND uiWindow, UINT, WPARAM command, LPARAM lParam) {
  LockedContext locked(context);
  if (!locked.input) return 1;
  void* out = reinterpret_cast<void*>(lParam);
  switch (command) {
    case IMC_GETCANDIDATEPOS: {
      // Answered only while the candidate window exists.
      _tagUIEXTRA* block = UIExtraOf(uiWindow);
      if (!out || !block || !Live(block->hWndCand)) return 1;
      std::memcpy(out, &locked.input->cfCandForm[0], sizeof locked.input->cfCandForm[0]);
      return 0;
    }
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
