/*
 * Registers the window classes of the input method's user interface and runs its main window,
 * which the system drives with IME messages. Each such window keeps two values in its extra bytes:
 * the input context and a _tagUIEXTRA block that records its child windows and their places.
 * QUIBWndProc hands messages to Dispatch, which creates the block on WM_CREATE, shows, moves or
 * hides the child windows as the context changes, and frees it all on WM_DESTROY. UIInit must
 * succeed before a window can be created, and UIDeInit undoes it. Tips and a few flags are globals
 * shared by all these windows.
 */
#include "ui/ime_ui_wnd.h"

#include <iterator>
#include <new>

#include "platform/core/module_instance.h"
#include "platform/core/prof_setting.h"
#include "platform/core/prof_setting_internal.h"
#include "platform/core/shared_data.h"
#include "platform/core/shared_mem.h"
#include "platform/core/system_query.h"
#include "platform/imm.h"
#include "platform/windows.h"
#include "platform/core/app_detect.h"
#include "shell/ime_blocks.h"
#include "shell/win_ui_ctrlr.h"
#include "ui/comp_str_wnd.h"
#include "ui/guide_wnd.h"
#include "ui/conjecture_tip.h"
#include "ui/dic_switch_menu.h"
#include "ui/drm_wnd_glue.h"
#include "ui/locked_context.h"
#include "ui/func_key_guide.h"
#include "ui/qb_button.h"
#include "ui/status_wnd.h"
#include "ui/ui_color.h"
#include "ui/ui_draw.h"
#include "ui/ui_exports.h"
#include "ui/ui_expln_services.h"
#include "ui/ui_extra.h"
#include "ui/ui_messages.h"
#include "ui/ui_notify.h"
#include "ui/ui_placement.h"
#include "ui/sys_palette.h"
#include "ui/ui_scroll_bar.h"
#include "ui/cand_glue.h"
#include "ui/comment_wnd.h"
#include "ui/navi_link.h"
#include "ui/subst_learn_tip.h"
#include "ui/info_tips.h"
#include "ui/tray_icon.h"
#include "ui/text_pal_send.h"
#include "ui/ui_status_sync.h"
#include "ui/ui_window_services.h"
#include "ui/ui_wnd.h"
#include "ui/word_del_dlg.h"
#include "ui/ui_settings.h"

// Covers two runs of message numbers: start, end and change of the composition, and
// WM_IME_SETCONTEXT up to WM_IME_CHAR. WM_IME_REQUEST and WM_IME_KEYDOWN lie above the second run
// and give 0.
int MyIsIMEMessage(UINT message) {
  return (message >= WM_IME_STARTCOMPOSITION && message <= WM_IME_COMPOSITION) ||
         (message >= WM_IME_SETCONTEXT && message <= WM_IME_CHAR);
}

// Gives 0 only when a private block could be read and is too small or has other signatures. A null
// context, or one that cannot be locked, gives 1, so a caller that needs a real context must test
// for null itself.
int CheckQuibContext(HIMC context) {
  if (!context) return 1;
  LPINPUTCONTEXT input = ImmLockIMC(context);
  if (!input) return 1;
  int served = 1;
  if (const auto* info = static_cast<const _tagQUIBINFO*>(ImmLockIMCC(input->hPrivate))) {
    // A block too small to hold the signatures is not this input method's.
    const bool whole = ImmGetIMCCSize(input->hPrivate) >= sizeof(_tagQUIBINFO);
    // The size test comes first so that the signatures are read only from a block large enough to
    // hold them.
    served = whole && info->dwSignature == kQuibSignature && info->dwMinorSignature == kQuibMinorSignature ? 1 : 0;
    ImmUnlockIMCC(input->hPrivate);
  }
  ImmUnlockIMC(context);
  return served;
}

// ---------------------------------------------------------------------------
// The window and its classes.

const char cszUIClassName[] = "QUIB20UI";
const char cszCompStrClassName[] = "QUIB20CompStr";
const char cszGuideClassName[] = "QUIB20Guide";

// The window last created, activated with its application, or given a served context.
HWND g_hWndLastContext = nullptr;
// Set along with g_hWndLastContext on creation and application activation, but not when a context
// is set, so the two can differ.
HWND hWndNotifyParent = nullptr;
CConjectureTip* pConjToolTip = nullptr;
// Goes back to -1 when the tip object is deleted.
int dwPrevConjDispMode = -1;
int bHideInfoTip = 0;
// Set when the application becomes active while the window has no context, the case in which
// UpdateSharedSettings cannot be called.
int g_bCheckReset = 0;
// Set on WM_ENDSESSION whatever its wParam, so also when the session goes on after all.
int fIsEndSession = 0;
int g_nCommonFKGShow = 0;

namespace {

// Saving what lies under the window (the layer keeps no such bits; the
// class says so all the same).
constexpr UINT kSavingClassStyle = CS_IME | CS_SAVEBITS | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
constexpr UINT kCompStrClassStyle = CS_IME | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
// Must cover the slots at kUIWndLongContext and kUIWndLongExtra. The system clears these bytes for
// a new window, so UIExtraOf gives null until WM_CREATE has stored the block.
constexpr int kWindowExtraBytes = 40;

struct UIClass {
  const char* name;
  WNDPROC proc;
  UINT style;
};

// UIInit registers these in order and stops at the first failure; both it and UIDeInit remove them
// from the end.
const UIClass kUIClasses[] = {{cszUIClassName, QUIBWndProc, kSavingClassStyle},
                              {cszCompStrClassName, CompStrWndProc, kCompStrClassStyle},
                              {cszGuideClassName, GuideWndProc, kSavingClassStyle},
                              {cszScrollClassName, ScrollWndProc, kSavingClassStyle}};

// A failed registration still counts as success if the class can be found for hInst, so a class
// that is already there does not stop UIInit.
bool Register(const UIClass& c) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.style = c.style;
  wc.lpfnWndProc = c.proc;
  wc.cbWndExtra = kWindowExtraBytes;
  wc.hInstance = hInst;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = c.name;
  if (RegisterClassExA(&wc)) return true;
  WNDCLASSA found{};
  return GetClassInfoA(hInst, c.name, &found) != 0;
}

// Gives null when memory runs out. WM_CREATE goes on even then, which is why the message handlers
// test the block before using it.
_tagUIEXTRA* NewBlock() {
  auto* block = new (std::nothrow) _tagUIEXTRA{};
  if (!block) return nullptr;
  const POINT none{-1, -1};
  const POINT unplaced{kUIUnplaced, kUIUnplaced};
  // Two different marks for no position: these three use -1, the ten points below use kUIUnplaced.
  // Code that tests a position has to compare with the mark of that field.
  block->ptCand = block->ptDefComp = block->ptSoftKbd = none;
  for (POINT* p : {&block->ptStatus, &block->ptFKG, &block->ptDrm, &block->ptTegaki, &block->ptBusyu,
                   &block->ptNavi, &block->ptExplain, &block->ptNaviTip, &block->ptCaretTipWnd,
                   &block->ptDatePalette}) {
    *p = unplaced;
  }
  block->bFKGFollow = 1;
  return block;
}

HIMC ContextOf(HWND window) { return reinterpret_cast<HIMC>(GetWindowLongA(window, kUIWndLongContext)); }

// The child windows are closed while the block still exists, because closing them reads and
// changes it. The block is deleted only after that, and its slot is zeroed so that messages still
// to come, such as WM_NCDESTROY, find no block.
void OnDestroy(HWND window) {
  HIMC context = ContextOf(window);
  if (_tagUIEXTRA* block = UIExtraOf(window)) {
    // Closing the windows as the window goes must not change what the user
    // chose for the guide: it is remembered as it was, or as open when the
    // guide was showing.
    const bool guideLive = block->pFKG && block->hWndFKG && IsWindow(block->hWndFKG);
    // Both values are copied before CloseFKG, so that whatever it does to them can be undone
    // below.
    const int wasOpen = block->bFKGOpen;
    const int wasCommon = g_nCommonFKGShow;
    CloseFKG(block, 0);
    if (guideLive) {
      block->bFKGOpen = 1;
      g_nCommonFKGShow = 1;
      // The argument says whether the common value changed: it is true if it was 0 before and is
      // now 1.
      CheckPaletteStateChanged(wasCommon == 0);
    } else {
      block->bFKGOpen = wasOpen;
      // Must be worked out before the old value is put back, or it would always be false.
      const bool differed = g_nCommonFKGShow != wasCommon;
      g_nCommonFKGShow = wasCommon;
      CheckPaletteStateChanged(differed);
    }
    DestroyCandWindow(block);
    DestroyCompWindow(block);
    DestroyCommentWindow(block);
    DestroyGuideWindow(block);
    DestroyExplainWindow(block);
    // Whether the soft keyboard was up is noted before its window goes, because that answer is
    // written to the context just below.
    if (block->hWndSoftKbd && IsWindow(block->hWndSoftKbd)) {
      block->bSoftKbdOpen = 1;
      DestroyWindow(block->hWndSoftKbd);
      block->hWndSoftKbd = nullptr;
    } else {
      block->bSoftKbdOpen = 0;
    }
    // The lock serves as a test that the context is still valid; its pointer is not used, but it
    // has to be matched by the unlock.
    if (context && ImmLockIMC(context)) {
      SetSKPModeToContext(context, block->bSoftKbdOpen);
      ImmUnlockIMC(context);
    }
    if (block->bNaviOpen) CloseNaviWindow(block, 0);
    DestroyStatusWindow(block);
  }
  // These tips do not belong to the block, so they are released even when the window never got
  // one.
  ReleaseConjToolTip();
  DestroyInfoTip(0);
  DestroyAssociateInfo();
  DestroyExplainTip();
  DestroySubstLearnTip(context);
  delete UIExtraOf(window);
  SetWindowLongA(window, kUIWndLongExtra, 0);
  DeinitTPData();
}

// The context's activity as the mode tip at the caret reads it, when that
// tip is shown everywhere or in this context.
void MarkActive(HIMC context, WPARAM active) {
  // Another input method's private block is not written.
  if (!context || !CheckQuibContext(context)) return;
  LockedContext locked(context);
  if (locked.info && (UISetting(kSettingCaretModeTip) || locked.info->bCaretTipMode)) {
    locked.info->bCtxActive = active != 0 ? 1 : 0;
    // Only the value 1 renews the time, while any nonzero value marks the context active.
    if (active == 1) locked.info->dwActiveTick = GetTickCount();
  }
}

// The line windows over the application's text, then the candidate window
// beside them and the reference window, above other windows.
void RaiseCompositionWindows(const _tagUIEXTRA* block) {
  const auto live = [](HWND w) { return w && IsWindow(w); };
  constexpr UINT kFlags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE;
  for (const tagUICOMPLINE& line : block->aCompLine) {
    if (live(line.hWnd)) SetWindowPos(line.hWnd, HWND_TOP, 0, 0, 0, 0, kFlags);
  }
  // Each call puts its window on top of those raised before, so the order here gives the final
  // stacking: lines, then candidates, then the reference window. The candidate window is raised
  // only when the first line window is there.
  if (live(block->aCompLine[0].hWnd) && live(block->hWndCand)) {
    SetWindowPos(block->hWndCand, HWND_TOP, 0, 0, 0, 0, kFlags);
  }
  if (live(block->hWndDrm)) SetWindowPos(block->hWndDrm, HWND_TOP, 0, 0, 0, 0, kFlags);
}

// The composition, candidate and guide windows of a context that becomes
// active, as far as the framework lets the input method show them.
void ShowContextWindows(HWND window, _tagUIEXTRA* block, HIMC context, INPUTCONTEXT* input, LPARAM show) {
  // The flag is the top bit of 32, so the value is cut to a DWORD before the test.
  if (static_cast<DWORD>(show) & ISC_SHOWUICOMPOSITIONWINDOW) {
    DWORD length = 0;
    if (const auto* comp = static_cast<const COMPOSITIONSTRING*>(ImmLockIMCC(input->hCompStr))) {
      // If the block is too small the length stays 0 and is treated as an empty composition, which
      // hides the window.
      if (ImmGetIMCCSize(input->hCompStr) >= sizeof(COMPOSITIONSTRING)) length = comp->dwCompStrLen;
      ImmUnlockIMCC(input->hCompStr);
    }
    if (length) {
      CreateCompWindow(window, block, input);
      CreateCompFont(block, context);
      MoveCompWindow(block, context, 0, 0);
      ShowDrmWndWithComposition(block, 4);
    } else {
      HideCompWindow(block);
      CloseDrmWndWithComposition(block);
    }
  } else {
    HideCompWindow(block);
  }
  // The old candidate window always goes first; a new one is made only when the flag allows it and
  // the list has entries.
  DestroyCandWindow(block);
  if (show & ISC_SHOWUICANDIDATEWINDOW) {
    bool candidates = false;
    if (const auto* info = static_cast<const CANDIDATEINFO*>(ImmLockIMCC(input->hCandInfo))) {
      const DWORD size = ImmGetIMCCSize(input->hCandInfo);
      // The whole header of the first list must lie inside the block. The size is tested first, so
      // the subtraction cannot wrap. With the usual 144 bytes for CANDIDATEINFO and 28 for
      // CANDIDATELIST, a block of 200 bytes allows offsets from 144 to 172.
      if (size >= sizeof(CANDIDATEINFO) && info->dwCount > 0 && info->dwOffset[0] >= sizeof(CANDIDATEINFO) &&
          info->dwOffset[0] <= size - sizeof(CANDIDATELIST)) {
        const auto* first =
            reinterpret_cast<const CANDIDATELIST*>(reinterpret_cast<const BYTE*>(info) + info->dwOffset[0]);
        candidates = first->dwCount > 0;
      }
      ImmUnlockIMCC(input->hCandInfo);
    }
    if (candidates) {
      CreateCandWindow(window, block, context);
      ResizeCandWindow(window, block, context);
      MoveCandWindow(window, block, context, 1, 0);
    }
  }
  DestroyGuideWindow(block);
  DestroyCommentWindow(block);
  if (static_cast<DWORD>(show) & ISC_SHOWUIGUIDELINE) {
    // The answer is made of bits: 1 asks for the guide window, 2 for the comment window, and 3 for
    // both.
    const int shown = IsDispGuideIndex(context);
    if (shown & 1) CreateGuideWindow(window, block);
    if (shown & 2) CreateCommentWindow(window, block);
  }
}

// Activation by the framework: the context's windows come back, or go for
// a context this input method does not serve.
void OnSetContext(HWND window, WPARAM active, LPARAM lParam) {
  HIMC context = ContextOf(window);
  MarkActive(context, active);
  if (active) {
    bHideInfoTip = 0;
    if (_tagUIEXTRA* block = UIExtraOf(window)) {
      block->hIMC = context;
      // This test has to come before CheckQuibContext, which also answers 1 for a null context.
      if (!context) {
        DestroyCandWindow(block);
        DestroyCompWindow(block);
        DestroyGuideWindow(block);
        DestroyCommentWindow(block);
        HideUITemporary(window, block, 0, 0);
        DestroyOldMN();
        AddTrayIcon(window, 0);
      } else if (CheckQuibContext(context)) {
        g_hWndLastContext = window;
        if (LPINPUTCONTEXT input = ImmLockIMC(context)) {
          SetUIVerticalFlg(window, block, context);
          ShowContextWindows(window, block, context, input, lParam);
          if (UISetting(kSettingZOrder)) RaiseCompositionWindows(block);
          SetStatusWindowPosToContext(block->pStatusWnd, input);
          ImmUnlockIMC(context);
        } else {
          // The context could not be locked, so nothing can be drawn from it and its windows are
          // taken down. The status window and tray icon are still updated below.
          HideCompWindow(block);
          DestroyCandWindow(block);
          DestroyGuideWindow(block);
          DestroyCommentWindow(block);
          ReleaseConjToolTip();
          DestroySubstLearnTip(context);
        }
        UpdateStatusWindow(block, window, context, 1);
        DestroyOldMN();
        AddTrayIcon(window, 1);
      }
      UpdateNaviOnSetContext(window, 1);
    }
  } else {
    InactiveUIWindows(window, 0, 0);
    UpdateNaviOnSetContext(window, 0);
  }
  EndMouseHook();
}

// A changed composition: the completion tip follows it, and the association
// tip goes once the composition is converted or the candidates closed.
void OnComposition(HWND window) {
  _tagUIEXTRA* block = UIExtraOf(window);
  if (!block) return;
  LockedContext locked(ContextOf(window));
  const _tagQUIBINFO* info = locked.info;
  if (!info) return;
  if (info->dwAutoAbbrevMode) PostMessage(window, kMsgCompletionTip, 0, 0);
  // Statuses 2 and 3 end the tip at once. Status 4 ends it only when no candidate window is
  // visible, so the tip stays while the user looks through the list.
  if (g_dwAssociateCode) {
    const DWORD status = info->dwInputStatus;
    const bool candidates = block->hWndCand && IsWindow(block->hWndCand) && IsWindowVisible(block->hWndCand);
    if (status == 2 || status == 3 || (status == 4 && !candidates)) DestroyAssociateInfo();
  }
}

// Another application became active, or this one. (Hiding the status
// window of the application active before needs the common handle of the
// status window shown last, which has no known place on this platform.)
void OnActivateApp(HWND window, WPARAM active) {
  HIMC context = ContextOf(window);
  if (active) {
    hWndNotifyParent = g_hWndLastContext = window;
    ActivateTrayIcon(window);
    if (context) {
      UpdateSharedSettings(context);
    } else {
      g_bCheckReset = 1;
    }
    return;
  }
  if (context && fIsIE == 1) {
    try {
      CWinUICtrlr ui(context, false, false);
      ui.OnInactive();
    } catch (CWinUICError* error) {
      // The exception is thrown as a pointer, so this handler owns it and must delete it.
      // InactiveUIWindows still runs afterwards.
      delete error;
    }
  }
  InactiveUIWindows(window, 1, 0);
}

// A nonzero answer from registerMessageEvent means the message is dealt with; otherwise it goes to
// the system's default handling.
LRESULT DefaultPath(HIMC context, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!registerMessageEvent(context, window, message, wParam, lParam)) {
    return DefWindowProcA(window, message, wParam, lParam);
  }
  return 0;
}

LRESULT Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  HIMC context = ContextOf(window);
  // Without a context the IME messages listed here end at once, before code that would lock it.
  // WM_IME_SETCONTEXT is left out on purpose, because OnSetContext has to handle a null context by
  // clearing the windows away.
  if (!context) {
    switch (message) {
      case WM_IME_STARTCOMPOSITION:
      case WM_IME_ENDCOMPOSITION:
      case WM_IME_COMPOSITION:
      case WM_IME_CONTROL:
      case WM_IME_COMPOSITIONFULL:
      case WM_IME_SELECT:
      case WM_IME_CHAR:
      case WM_IME_REQUEST:
      case WM_IME_KEYDOWN:
        return 0;
      case WM_PALETTECHANGED:
        // A change made by this window itself is skipped, since answering it could set off the
        // same message again.
        if (reinterpret_cast<HWND>(wParam) != window) ReflectSysPalette();
        return DefaultPath(context, window, message, wParam, lParam);
      default:
        break;
    }
  }
  switch (message) {
    case WM_CREATE: {
      _tagUIEXTRA* block = NewBlock();
      // From here on UIExtraOf finds the block; OnDestroy deletes it.
      SetWindowLongA(window, kUIWndLongExtra, reinterpret_cast<LONG_PTR>(block));
      g_hWndLastContext = hWndNotifyParent = window;
      CUIColor::InitColor();
      return 0;
    }
    case WM_DESTROY:
      OnDestroy(window);
      return 0;
    case WM_DRAWITEM:
      OpenMenuPalleteOnDrawItem(window, wParam, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return 0;
    case WM_MEASUREITEM:
      OpenMenuPalleteOnMeasureItem(window, wParam, reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
      return 0;
    case WM_MENUCHAR: {
      const LRESULT answer = OpenMenuPalleteOnMenuChar(window, wParam, reinterpret_cast<HMENU>(lParam));
      // Comparing only the low 32 bits recognises -1 whatever the width of LRESULT.
      if (static_cast<DWORD>(answer) == 0xFFFFFFFF) return DefWindowProcA(window, message, wParam, lParam);
      return answer;
    }
    case WM_IME_STARTCOMPOSITION:
      if (_tagUIEXTRA* block = UIExtraOf(window)) {
        if (LPINPUTCONTEXT input = ImmLockIMC(context)) {
          SetUIVerticalFlg(window, block, context);
          CreateCompWindow(window, block, input);
          ImmUnlockIMC(context);
          CreateCompFont(block, context);
        }
      }
      return 0;
    case WM_IME_COMPOSITION:
      if (_tagUIEXTRA* block = UIExtraOf(window)) {
        // The composition window moves first, because the candidate position is then taken from
        // it.
        MoveCompWindow(block, context, static_cast<int>(UISetting(kSettingCompUpdate)), 1);
        MoveCandPosFromComp(block, context);
      }
      OnComposition(window);
      return 0;
    case WM_IME_ENDCOMPOSITION:
      DestroyInfoTip(0);
      DestroyExplainWindow(UIExtraOf(window));
      DestroyCompWindow(UIExtraOf(window));
      ReleaseConjToolTip();
      DestroyAssociateInfo();
      return 0;
    case WM_TIMER:
    case WM_IME_COMPOSITIONFULL:
      return 0;
    case WM_IME_SETCONTEXT:
      OnSetContext(window, wParam, lParam);
      return 0;
    case WM_ACTIVATEAPP:
      OnActivateApp(window, wParam);
      return 0;
    case WM_SYSCOLORCHANGE:
      CUIColor::InitColor();
      UpdateSystemColor();
      UpdatePaletteColor();
      if (_tagUIEXTRA* block = UIExtraOf(window)) UpdateSystemColorUI(block);
      UIMenuBitmapDeInit();
      return 0;
    case WM_ENDSESSION:
      // (The common tray state and shutdown flag that keep the tray code
      // away from the shell have no known place on this platform.)
      if (!fDllDetached) {
        if (wParam && IsRunOn2KorLater() && !fIsWSKDMN && fUseSharedMem) SaveQuibStatus(2);
        // Outside the test above, so the flag is set even when the status is not saved.
        fIsEndSession = 1;
      }
      return 0;
    case WM_IME_SELECT:
      if (wParam) {
        if (_tagUIEXTRA* block = UIExtraOf(window)) {
          block->hIMC = context;
          if (LPINPUTCONTEXT input = ImmLockIMC(context)) {
            SetStatusWindowPosToContext(block->pStatusWnd, input);
            ImmUnlockIMC(context);
          }
        }
      } else {
        HideCaretTip(window);
      }
      MarkActive(context, wParam);
      return 0;
    case WM_IME_NOTIFY:
      return NotifyCommand(context, window, message, wParam, lParam);
    case WM_IME_CONTROL:
      return ControlCommand(context, window, message, wParam, lParam);
    default: {
      LRESULT result = 0;
      // The result is meaningful only if UIPrivateMessage says it took the message.
      if (UIPrivateMessage(window, message, wParam, lParam, &result)) return result;
      return DefaultPath(context, window, message, wParam, lParam);
    }
  }
}

}  // namespace

// The field is an offset inside the shared copy of the profile. Without shared memory every
// setting reads as 0, so the features tested through it count as off.
DWORD UISetting(size_t field) {
  return lpShared ? SharedField<DWORD>(lpShared, prof_setting::kProfCopy + field) : 0;
}

_tagUIEXTRA* UIExtraOf(HWND uiWindow) {
  return uiWindow ? reinterpret_cast<_tagUIEXTRA*>(GetWindowLongA(uiWindow, kUIWndLongExtra)) : nullptr;
}

void ReleaseConjToolTip() {
  if (!pConjToolTip) return;
  pConjToolTip->Close();
  // If the tip's window is still there after Close, the object and its pointer are kept, so that a
  // later call can finish the job.
  if (!pConjToolTip->IsWindow()) {
    dwPrevConjDispMode = -1;
    delete pConjToolTip;
    pConjToolTip = nullptr;
  }
}

LRESULT QUIBWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Once the module is detached, Dispatch and the state behind it are no longer touched.
  if (fDllDetached == 1) return DefWindowProcA(window, message, wParam, lParam);
  // An exception must not pass out of a window procedure into the system that called it, so it
  // ends here with the answer 0.
  try {
    return Dispatch(window, message, wParam, lParam);
  } catch (...) {
    return 0;
  }
}

int UIInit() {
  size_t done = 0;
  for (; done < std::size(kUIClasses); ++done) {
    if (!Register(kUIClasses[done])) break;
  }
  // The steps form a chain in which each one runs only if the one before succeeded. If the third
  // class fails, done is 2, no further class is tried, and the loop at the end removes entries 1
  // and 0.
  const bool classes = done == std::size(kUIClasses);
  const bool deleteClass = classes && (RegistUIDELClass() || GetLastError() == ERROR_ALREADY_EXISTS);
  const bool commentClass = deleteClass && (RegistUICommentClass() || GetLastError() == ERROR_ALREADY_EXISTS);
  if (commentClass) {
    GetUISize();
    UIMenuBitmapInit();
    return 1;
  }
  // Reached with deleteClass true only when the comment class failed, so exactly what was set up
  // before it is undone.
  if (deleteClass) UnregistUIDELClass();
  while (done > 0) UnregisterClassA(kUIClasses[--done].name, hInst);
  return 0;
}

// Takes the classes down in the reverse of the order in UIInit. The windows must be gone by now,
// because a class with a living window cannot be unregistered. The tips are released again for the
// case that no window's OnDestroy did it; ReleaseConjToolTip returns at once if nothing is left.
void UIDeInit() {
  EndMouseHook();
  UnregistUICommentClass();
  UnregistUIDELClass();
  for (size_t i = std::size(kUIClasses); i > 0; --i) UnregisterClassA(kUIClasses[i - 1].name, hInst);
  UIMenuBitmapDeInit();
  ReleaseConjToolTip();
  DestroyInfoTip(0);
  DestroyAssociateInfo();
  DestroyExplainTip();
  DestroySubstLearnTip(nullptr);
  DestroyDicSwitchMenu();
  DeinitTPData();
}
