/*
 * Runs a comment window that shows either usage examples or a dictionary entry, with m_bDrmMode
 * choosing between them. In reference mode the UICmnt_ overrides answer from m_ref, which holds
 * the search results, history and laid-out text; otherwise they fall back on CHomonymWnd or a
 * neutral value. checkWickettMode settles the mode until the window has opened, and SetWickettMode
 * switches it afterwards. A changed candidate arrives through NotifyUpdate, which arms a timer;
 * OnTimer then lets m_ref refresh and rebuilds the content. Rebuilds of a visible window follow
 * one order: hide it with m_bSizing raised, rebuild, restore the flags, show it again.
 */
#include "ui/ui_drm_wnd.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/core/prof_item_table.h"
#include "platform/core/prof_setting_internal.h"
#include "platform/core/shared_data.h"
#include "platform/imm.h"
#include "platform/windows.h"
#include "reference/drm_engine.h"
#include "reference/drm_if.h"
#include "reference/drm_search_result.h"
#include "ui/cand_accessor.h"
#include "ui/cand_glue.h"
#include "ui/drm_glue.h"
#include "ui/drm_layout.h"
#include "ui/drm_rich_text.h"
#include "ui/locked_context.h"
#include "ui/ui_placement.h"
#include "ui/ui_scroll_bar.h"
#include "ce/edit_state.h"

// While nonzero, a window that has not opened yet goes straight to reference mode, and a finished
// search without hits is put on display instead of being passed over. The destructor resets it, so
// the request does not outlive the window.
int g_bForceOpenDrm = 0;

namespace {

// The engine state of a session whose candidate list is up.

const char kTextToDrm[] = "電子辞典に切替";
const char kTextToHomonym[] = "同音語用例に切替";
const char kTextToAssociate[] = "連想変換候補の解説に切替";
const char kTextNextPage[] = "次ページへ";
const char kTextTopPage[] = "先頭ページへ";

// The caller owns the returned array and has to release it with delete[]. Empty text gives null
// rather than an empty string. The terminator is copied along: two characters take three units.
WCHAR* NewText(const std::u16string& text) {
  if (text.empty()) return nullptr;
  auto* out = new WCHAR[text.size() + 1];
  std::memcpy(out, text.c_str(), (text.size() + 1) * sizeof(WCHAR));
  return out;
}

// With a length of -1 the unit count includes the terminator, so a failed conversion gives 0 and
// an empty text gives 1; both return an empty string. Three ASCII letters give 4 units, and the
// final resize cuts the string back to 3.
std::u16string Wide(const std::string& text) {
  const int units = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
  if (units <= 1) return {};
  std::u16string out(static_cast<size_t>(units), u'\0');
  MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, reinterpret_cast<WCHAR*>(&out[0]), units);
  out.resize(static_cast<size_t>(units - 1));
  return out;
}

}  // namespace

CUIDrmWnd::CUIDrmWnd() {
  // Reference mode starts at the size the usage examples keep.
  if (lpShared_Common) {
    // Entries 0 and 1 hold the width and height for horizontal writing, entries 2 and 3 those for
    // vertical writing. GetWindowSize and SetWindowSize rely on this order.
    const auto* sizes = reinterpret_cast<const tag_WindowSizeState*>(lpShared_Common->YoureiCmnt);
    m_drmSize[0] = sizes->HorzSize[0];
    m_drmSize[1] = sizes->HorzSize[1];
    m_drmSize[2] = sizes->VertSize[0];
    m_drmSize[3] = sizes->VertSize[1];
  }
  // The same value checkWickettMode computes when neither reference nor association mode is on.
  m_bLimitCross = 1;
}

CUIDrmWnd::~CUIDrmWnd() {
  freeBuffer(false);
  killRefreshTimer();
  g_bForceOpenDrm = 0;
}

BOOL CUIDrmWnd::WinProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Set before the base class sees the message, so the mode is already fixed for whatever it asks
  // while the window is being shown.
  if (message == WM_SHOWWINDOW && wParam) m_bOpened = 1;
  return CHomonymWnd::WinProc(message, wParam, lParam);
}

// The timer is killed before the base class handles the destruction, while m_hWnd can still
// identify it.
int CUIDrmWnd::OnDestroy(UINT wParam, LPARAM lParam) {
  m_bPageMode = 0;
  m_bAutoScroll = 0;
  killRefreshTimer();
  freeBuffer(false);
  return CHomonymWnd::OnDestroy(wParam, lParam);
}

// Can be called at any time, also without a window. The id is zeroed in every case because OnTimer
// and checkState take zero to mean that no refresh is pending.
void CUIDrmWnd::killRefreshTimer() {
  if (m_nRefreshTimer && m_hWnd) ::KillTimer(m_hWnd, m_nRefreshTimer);
  m_nRefreshTimer = 0;
}

void CUIDrmWnd::freeBuffer(bool keepDictionary) {
  m_ref.freeBuffer(keepDictionary);
  // An empty string makes getDropDownTitleLength fetch the title again.
  m_strDropDown.clear();
}

// ---------------------------------------------------------------------------
// Modes.

int CUIDrmWnd::isDrtEnabled() {
  // -1 means not asked yet. Without a context the answer is 0 but is not stored, so a later call
  // asks again.
  if (m_nDrtEnabled == -1) {
    HIMC context = GetContext();
    if (!context) return 0;
    m_nDrtEnabled = static_cast<SHORT>(IsDrtEnabled(context));
  }
  return m_nDrtEnabled;
}

// Picks the mode in a fixed order: a disabled dictionary forces examples, an opened window keeps
// its mode, a forced opening or missing examples give reference mode, and only then does the
// dictionary itself decide. Many paths reach this through UICmnt_CheckData, so merely asking for
// data can change the mode before the window is open.
int CUIDrmWnd::checkWickettMode() {
  if (!isDrtEnabled()) {
    m_bDrmMode = 0;
    updateButton();
    return 0;
  }
  if (m_bOpened) return m_bDrmMode;
  if (g_bForceOpenDrm) {
    m_bDrmMode = 1;
  } else if (!CHomonymWnd::UICmnt_CheckData()) {
    // The base check is named explicitly, because the override calls this method and would recurse
    // without end.
    m_bDrmMode = 1;
  } else if (m_sCurID < 1 && m_sCurSubID < 1) {
    // Both ids are below 1, so no example is selected. With a candidate list up, the result stored
    // for the selected candidate decides, found by its index; in other states the dictionary is
    // consulted on the spot.
    CDrmIF* drm = m_ref.GetDrmIF();
    if (drm && drm->GetQuibStatus() == kEditCandidateList) {
      bool found = false;
      LockedContext locked(GetContext());
      if (m_pCandAccessor && locked.input && m_pCandAccessor->Lock(locked.input)) {
        if (m_pCandAccessor->GetCount() > 0) {
          const int selected = m_pCandAccessor->GetSelectIndex();
          const CDrmSearchResult* result = selected >= 0 ? drm->GetSearchResult(static_cast<unsigned>(selected)) : nullptr;
          found = result && !result->IsEmpty();
        }
        m_pCandAccessor->Unlock();
      }
      // A failed lock, an empty list or a negative selection leaves found false and so gives the
      // examples.
      m_bDrmMode = found ? 1 : 0;
    } else {
      m_ref.SetAccessor(m_pCandAccessor);
      m_bDrmMode = m_ref.ConsultDrmDic(GetContext(), 0, 0, 0xFFFF, nullptr, nullptr) ? 1 : 0;
    }
  } else {
    m_bDrmMode = 0;
  }
  // Limited only when both reference and association mode are off.
  m_bLimitCross = !m_bDrmMode && !m_bAssociate ? 1 : 0;
  updateButton();
  return m_bDrmMode;
}

// Returns 1 only after a completed switch. A return of 0 also covers a disabled dictionary and a
// mode that was already set.
int CUIDrmWnd::SetWickettMode(int drmMode) {
  if (!isDrtEnabled()) {
    m_bDrmMode = 0;
    return 0;
  }
  checkWickettMode();
  // Reduced to 0 or 1 because it is compared with m_bDrmMode and negated below; a 5 would never
  // compare equal.
  drmMode = drmMode ? 1 : 0;
  if (drmMode == m_bDrmMode) return 0;
  // The flag has to change before the check, because once the window has opened UICmnt_CheckData
  // answers for whichever mode is set. If that mode has nothing to show, the old value is put
  // back.
  m_bDrmMode = drmMode;
  if (!UICmnt_CheckData()) {
    m_bDrmMode = !drmMode;
    return 0;
  }
  freeBuffer(false);
  m_ref.SetConsultState(0xFFFFFFFF);
  const bool visible = IsWindowVisible() != 0;
  if (drmMode) {
    if (!m_ref.GetDrmIF()) return 0;
    m_bLimitCross = 0;
    if (visible) {
      // While m_bSizing is set mouseEngine returns null, so mouse messages caused by hiding the
      // window do not reach the engine.
      m_bSizing = 1;
      ShowWindow(SW_HIDE);
      m_bSizing = 0;
    }
    UpdateContent(nullptr, 0);
  } else {
    if (!HasYoureiVec() && !HasSubstVec()) return 0;
    m_bLimitCross = m_bAssociate ? 0 : 1;
    if (visible) ShowWindow(SW_HIDE);
    m_ref.History().Clear();
    CHomonymWnd::updateUICmnt(0);
  }
  if (visible) ShowWindow(SW_SHOWNOACTIVATE);
  return 1;
}

int CUIDrmWnd::getSwitchStatus() {
  if (!isDrtEnabled()) return kSwitchNone;
  if (m_bDrmMode) {
    return DrmSwitchStatus(true, true, m_nPageCount, m_nCurPage, HasYoureiVec() || HasSubstVec(), false);
  }
  // Would reference mode have something to show?
  m_bProbing = 1;
  // Reference mode is switched on just for this question, since UICmnt_CheckData answers for the
  // current mode. m_bProbing travels to m_ref through checkState. History, mode and flag must all
  // be undone before returning; writing 0 restores the mode because this branch is reached only
  // with it off.
  m_bDrmMode = 1;
  const bool probe = UICmnt_CheckData() && GetCurrentSearchResult() && !GetCurrentSearchResult()->IsEmpty();
  m_ref.History().Clear();
  m_bDrmMode = 0;
  m_bProbing = 0;
  return DrmSwitchStatus(true, false, m_nPageCount, m_nCurPage, true, probe);
}

// The texts are static, so callers must not free them. Null means there is no switch to offer.
const char* CUIDrmWnd::SwitchText(int status, int associate) {
  switch (status) {
    case kSwitchToDrm:
      return kTextToDrm;
    case kSwitchToHomonym:
      return associate ? kTextToAssociate : kTextToHomonym;
    case kSwitchNextPage:
      return kTextNextPage;
    case kSwitchTopPage:
      return kTextTopPage;
    default:
      return nullptr;
  }
}

// One command pages through the entry first and switches modes at its end. With 3 pages, calls on
// pages 0 and 1 scroll down; on page 2 the test 2 < 2 fails and the switch to the examples is
// tried. If that is refused, the window scrolls back to the top.
int CUIDrmWnd::MaximizeWindow(int fullView) {
  const int status = m_bOpened ? getSwitchStatus() : kSwitchNone;
  if (status == kSwitchNone) {
    if (!m_bDrmMode) return CUICmntWnd::MaximizeWindow(1);
    m_dwWndExtra2 = 1;
    return 1;
  }
  (void)fullView;
  const bool visible = IsWindowVisible() != 0;
  if (m_bDrmMode && visible && m_nPageCount > 1 && m_nCurPage < m_nPageCount - 1) {
    OnVScroll(SB_PAGEDOWN, 0);
    return 1;
  }
  if (visible) killRefreshTimer();
  if (SetWickettMode(!m_bDrmMode)) return m_bDrmMode;
  if (!m_bDrmMode) return CUICmntWnd::MaximizeWindow(1);
  if (visible && m_nPageCount > 1) {
    OnVScroll(SB_THUMBPOSITION, 0);
    return 1;
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Lookups and the content.

int CUIDrmWnd::ConsultDrmDic(HIMC context, int kind, int reset, WORD target, const WCHAR* keyword,
                             const char* dicName) {
  // Window and accessor are handed over before each lookup, since m_ref keeps its own copies and
  // either may have changed since the last one.
  m_ref.SetWindow(m_hWnd);
  m_ref.SetAccessor(m_pCandAccessor);
  // Which resources the record shows follows the playback setting.
  m_ref.SetPlayback(lpShared ? SharedField<WORD>(lpShared, prof_setting::kRefPlayback) : 0);
  const int found = m_ref.ConsultDrmDic(context, kind, reset, target, keyword, dicName);
  // Only a resetting lookup that found something redraws here; after any other the caller has to
  // update the content itself.
  if (reset && found) updateUICmnt(0);
  return found;
}

// Loads the text only while there are no lines, so the data methods can call this freely. An entry
// that yields no lines is tried again on each call, and 0 is returned.
int CUIDrmWnd::ensureContent() {
  HIMC context = GetContext();
  if (m_ref.Text().GetLineCount() == 0) m_ref.getContentString(context);
  m_ref.getKeywordString();
  return m_ref.Text().GetLineCount() > 0 ? 1 : 0;
}

void CUIDrmWnd::UpdateContent(CDrmIF* drm, int keepSize) {
  if (!m_bDrmMode) return;
  // The first interface handed in is only stored and the old buffers dropped; the content is built
  // by a later call. Once m_ref has one, the argument is no longer looked at and the call simply
  // rebuilds.
  if (drm && !m_ref.GetDrmIF()) {
    m_ref.SetDrmIF(drm);
    freeBuffer(false);
    m_bSizeChanged = 0;
    return;
  }
  updateUICmnt(keepSize);
}

// Rebuilds the page after the current result has moved within the history.
void CUIDrmWnd::updateWindow() {
  m_bSizeChanged = 0;
  const bool visible = IsWindowVisible() != 0;
  const int sizing = m_bSizing;
  const int shown = m_nShowKind;
  if (visible) {
    m_bSizing = 1;
    ShowWindow(SW_HIDE);
  }
  // With the kind at zero, checkState reports no mouse row and UICmnt_CheckMousePoint returns
  // early, so the candidate under the pointer cannot replace the result being rebuilt. The saved
  // value comes back afterwards.
  m_nShowKind = 0;
  freeBuffer(true);
  UpdateContent(nullptr, 0);
  m_bSizing = sizing;
  m_nShowKind = shown;
  if (visible) ShowWindow(SW_SHOWNOACTIVATE);
}

// Each call restarts the timer, so a quick run of candidate changes leads to one refresh,
// kRefreshDelay after the last of them. Returns 0 outside reference mode, where no timer is
// needed.
UINT_PTR CUIDrmWnd::NotifyUpdate(int keepHover) {
  if (!keepHover) {
    m_ref.m_nHoverCand = -1;
    if (IsWindowVisible()) m_nShowKind = 0;
  }
  if (!m_bDrmMode) return 0;
  killRefreshTimer();
  if (m_hWnd) m_nRefreshTimer = ::SetTimer(m_hWnd, kRefreshTimer, kRefreshDelay, nullptr);
  return m_nRefreshTimer;
}

int CUIDrmWnd::UpdateHomonym(const std::vector<CYoureiComment*>* comments, int keepSize) {
  if (comments && m_pCandAccessor) {
    // A list without a candidate that has examples or stands in for
    // another gives nothing to show.
    LockedContext locked(GetContext());
    if (locked.input && m_pCandAccessor->Lock(locked.input)) {
      bool usable = false;
      for (int k = 0; k < m_pCandAccessor->GetCount() && !usable; ++k) {
        usable = m_pCandAccessor->GetYoureiID(k) != 0 || m_pCandAccessor->GetYoureiSubID(k) != 0 ||
                 m_pCandAccessor->IsSubstitute(k) != 0;
      }
      // Released before checkWickettMode is called, which may lock the same accessor itself.
      m_pCandAccessor->Unlock();
      if (!usable) {
        // No examples to show: the record is laid out when reference mode
        // has one.
        if (!checkWickettMode()) return 0;
        updateUICmnt(keepSize);
        return m_bDrmMode;
      }
    }
  }
  // The record stays while reference mode shows it.
  if (m_bDrmMode && m_bOpened) return m_bDrmMode;
  CHomonymWnd::UpdateHomonym(comments, keepSize);
  return m_bDrmMode;
}

void CUIDrmWnd::SetCurrentID(SHORT id, SHORT subId, int kind) {
  // In reference mode the ids are only remembered, without involving the base class.
  if (m_bDrmMode) {
    m_sCurID = id;
    m_sCurSubID = subId;
    m_nCurKind = kind;
    return;
  }
  CUICmntWnd::SetCurrentID(id, subId, kind);
}

void CUIDrmWnd::SetTextMaximize(int on, int redo) {
  m_bTextMaximize = on;
  // Without redo the new setting shows at the next rebuild.
  if (!redo) return;
  const bool visible = IsWindowVisible() != 0;
  if (visible) ShowWindow(SW_HIDE);
  freeBuffer(true);
  if (m_bDrmMode) {
    UpdateContent(nullptr, 0);
  } else {
    CHomonymWnd::updateUICmnt(0);
  }
  if (visible) ShowWindow(SW_SHOWNOACTIVATE);
}

// ---------------------------------------------------------------------------
// The mouse in page mode: an engine that lays its record out answers links,
// selections and scrolling itself.

namespace {
// The mouse move as the engine takes it: the message in the high word.
constexpr LPARAM kEngineMouseMove = static_cast<LPARAM>(WM_MOUSEMOVE) << 16;
}  // namespace

// Null tells the mouse handlers to keep the base class result: during sizing, while the caption is
// dragged, without a window, or when the page is not laid out by an engine.
CDrmEngine* CUIDrmWnd::mouseEngine() {
  if (m_bSizing || (m_bTracking && m_nPressedPart == CMNTHIT_CAPTION)) return nullptr;
  if (!IsWindow() || !m_bPageMode) return nullptr;
  return m_ref.GetDrmEngine();
}

int CUIDrmWnd::redrawForEngine() {
  dropPageImage();
  InvalidateRect(nullptr, TRUE);
  return 1;
}

int CUIDrmWnd::OnSetCursor(UINT wParam, LPARAM lParam) {
  // The base class runs first, and its result stands unless the engine reacts to the pointer.
  const int result = CHomonymWnd::OnSetCursor(wParam, lParam);
  CDrmEngine* engine = mouseEngine();
  if (!engine) return result;
  int out = 0;
  const int code = engine->MouseEvent(m_hWnd, WM_SETCURSOR, wParam, lParam, &out);
  if (code == kMouseNone || code == kMouseIgnored) return result;
  return redrawForEngine();
}

int CUIDrmWnd::OnMouseMove(UINT wParam, LPARAM lParam) {
  const int result = CHomonymWnd::OnMouseMove(wParam, lParam);
  CDrmEngine* engine = mouseEngine();
  if (!engine) return result;
  int out = 0;
  // The engine is given a WM_SETCURSOR whose high word names the mouse message: WM_MOUSEMOVE is
  // 0x0200, so the parameter is 0x02000000 with a zero hit-test word.
  const int code = engine->MouseEvent(m_hWnd, WM_SETCURSOR, 0, kEngineMouseMove, &out);
  if (code == kMouseNone || code == kMouseIgnored) return result;
  if (code == kMouseOutside) {
    // m_bAutoScroll keeps further moves from setting the timer again. SetTimer with a running id
    // restarts the wait, so a pointer in constant motion would otherwise hold off the tick.
    if (isScrollBarVisible() && !m_bAutoScroll) {
      // Capture keeps the mouse messages coming once the pointer has left the window.
      SetCapture();
      ::SetTimer(m_hWnd, kAutoScrollTimer, kAutoScrollDelay, nullptr);
      m_bAutoScroll = 1;
    }
    return 1;
  }
  return redrawForEngine();
}

void CUIDrmWnd::autoScrollStep() {
  CDrmEngine* engine = m_ref.GetDrmEngine();
  if (!engine) return;
  ::KillTimer(m_hWnd, kAutoScrollTimer);
  // Each tick first ends the scrolling completely and arms it again only at the bottom, so every
  // early return below leaves timer and capture released.
  ReleaseCapture();
  m_bAutoScroll = 0;
  int out = 0;
  if (engine->MouseEvent(m_hWnd, WM_SETCURSOR, 0, kEngineMouseMove, &out) != kMouseOutside) return;
  // The engine moved its page: follow it while it keeps moving.
  if (out == m_nScrollPos) return;
  // Reached only when the engine's position differs from ours. At the end of the text it reports
  // the same position again, say 40 after 40, and the scrolling stops.
  m_nScrollPos = out;
  dropPageImage();
  InvalidateRect(nullptr, TRUE);
  ::UpdateWindow(m_hWnd);
  setScrollBarInfo(m_hWnd);
  ::SetTimer(m_hWnd, kAutoScrollTimer, kAutoScrollDelay, nullptr);
  SetCapture();
  m_bAutoScroll = 1;
}

int CUIDrmWnd::OnLButtonUp(UINT wParam, LPARAM lParam) {
  // Read before the base handler runs, since that may end the drag and change m_bSizing.
  const bool borderDragged = m_bDrmMode && m_bSizing;
  const int result = CHomonymWnd::OnLButtonUp(wParam, lParam);
  if (borderDragged) {
    // The usage examples take the extent along the text the user gave the
    // reference page and keep their own across it.
    m_bDrmMode = 0;
    const INT* homonym = CHomonymWnd::GetWindowSize();
    if (homonym) {
      // With the mode flag off, SetWindowSize writes to the examples' size. In horizontal writing,
      // examples of 300x200 and a reference page dragged to 420x500 give 420x200: the width is
      // taken over, the height stays. Vertical writing takes over the height instead.
      if (m_bVertical) {
        SetWindowSize(homonym[0], m_drmSize[3]);
      } else {
        SetWindowSize(m_drmSize[0], homonym[1]);
      }
    }
    m_bDrmMode = 1;
  }
  CDrmEngine* engine = m_bPageMode ? m_ref.GetDrmEngine() : nullptr;
  if (!engine) return result;
  // Starts at -1 so that a link reported without an index is not followed.
  int out = -1;
  const int code = engine->MouseEvent(m_hWnd, WM_LBUTTONUP, wParam, lParam, &out);
  if (code == kMouseLink && out >= 0) followLink(out);
  return code != 0 ? 1 : result;
}

void CUIDrmWnd::followLink(int index) {
  CDrmEngine* engine = m_ref.GetDrmEngine();
  if (!engine) return;
  // One unit more than the engine's longest keyword, all zero; a negative length counts as 0. A
  // maximum of 31 gives 32 units, and the last is zeroed again after the call, so the keyword is
  // terminated even if the engine filled the buffer.
  std::vector<WCHAR> keyword(static_cast<size_t>(std::max(0, engine->GetKeywordMaxLen())) + 1, 0);
  if (!engine->Dic_GetKeyWordW(index, keyword.data())) return;
  keyword.back() = 0;
  char name[260] = {};
  m_ref.GetDicType(name, sizeof(name), nullptr, 0, nullptr);
  const int shown = m_nShowKind, sizing = m_bSizing;
  m_bSizeChanged = 0;
  const bool visible = IsWindowVisible() != 0;
  if (visible) {
    m_bSizing = 1;
    ShowWindow(SW_HIDE);
  }
  // Zero for the lookup and rebuild, as in updateWindow, so that the link's result is shown rather
  // than the candidate under the pointer.
  m_nShowKind = 0;
  ConsultDrmDic(GetContext(), 0, 1, 0xFFFF, keyword.data(), name);
  UpdateContent(nullptr, 0);
  m_bSizing = sizing;
  m_nShowKind = shown;
  ShowWindow(SW_SHOWNOACTIVATE);
}

// ---------------------------------------------------------------------------
// History and the dictionary.

int CUIDrmWnd::JumpToNextResult() {
  // m_ref moves its position first; the window is rebuilt only if there was a result to move to.
  // The two methods below work the same way.
  if (!m_ref.JumpToNextResult()) return 0;
  updateWindow();
  return 1;
}

int CUIDrmWnd::JumpToPrevResult() {
  if (!m_ref.JumpToPrevResult()) return 0;
  updateWindow();
  return 1;
}

int CUIDrmWnd::ReturnToOrgResult() {
  if (!m_ref.ReturnToOrgResult()) return 0;
  updateWindow();
  return 1;
}

int CUIDrmWnd::ChangeDic(const char* dicName) {
  if (!m_ref.ChangeDic(dicName)) return 0;
  m_bSizeChanged = 0;
  const bool visible = IsWindowVisible() != 0;
  const int sizing = m_bSizing, shown = m_nShowKind;
  if (visible) {
    m_bSizing = 1;
    ShowWindow(SW_HIDE);
  }
  // The title is fetched again for the new dictionary when it is next asked for.
  m_strDropDown.clear();
  UpdateContent(nullptr, 0);
  m_bSizing = sizing;
  m_nShowKind = shown;
  if (visible) ShowWindow(SW_SHOWNOACTIVATE);
  return 1;
}

// ---------------------------------------------------------------------------
// Copying: the engine's selection, else the text of the window and, in
// reference mode, the same entry as rich text beside it.

int CUIDrmWnd::IsDataSelected() const {
  if (!m_bDrmMode) return 0;
  CDrmEngine* engine = m_ref.GetDrmEngine();
  return engine && engine->GetSelectStringSize() > 0 ? 1 : 0;
}

int CUIDrmWnd::CopyDataToClipboard() {
  if (m_bDrmMode) {
    CDrmEngine* engine = m_ref.GetDrmEngine();
    // A successful copy by the engine ends here, so the whole entry is copied only when the engine
    // had nothing to give.
    if (engine && engine->CopyDataToClipboard(m_hWnd)) return 1;
  }
  const int plain = CUICmntWnd::CopyDataToClipboard();
  if (!m_bDrmMode) return plain;
  const int rich = CopyRTFDataToClipboard();
  // One of the two formats on the clipboard is enough to count as success.
  return plain || rich ? 1 : 0;
}

int CUIDrmWnd::CopyRTFDataToClipboard() {
  if (!ensureContent()) return 0;
  CDrmEntryText& entry = m_ref.Text();
  // The low word of the dialog base units is the average character width of the system font in
  // pixels, with 8 standing in for a zero. A level indented by 2 characters thus becomes 16 pixels
  // at a width of 8.
  const int average = LOWORD(GetDialogBaseUnits());
  int indents[3];
  for (int level = 1; level <= 3; ++level) indents[level - 1] = entry.GetIndent(level) * (average > 0 ? average : 8);
  CDrmEngine* engine = m_ref.GetDrmEngine();
  HDC dc = IsWindow() ? ::GetDC(m_hWnd) : nullptr;
  std::string rtf;
  {
    // The engine gives the colours and fonts of extension styles.
    CDrmRichText writer(dc, &entry, indents, engine != nullptr, engine);
    for (size_t i = 0; i < entry.GetLineCount(); ++i) {
      const CDualString* line = entry.GetLine(i);
      if (line) writer.AddLine(*line, entry.GetLineAttrs(i), line->GetStringW().size());
    }
    rtf = writer.Write();
  }
  // The block above ends the writer's life first, because it was given this device context.
  if (dc) ::ReleaseDC(m_hWnd, dc);
  return rtf.empty() ? 0 : CopyRichTextToClipboard(GetSvrWnd(), rtf);
}

// The result tells whether the window is visible, not whether it was moved. A hidden window or one
// with a fixed position stays where it is.
int CUIDrmWnd::UpdateWindowPos() {
  if (!IsWindow()) return 0;
  const int visible = IsWindowVisible() ? 1 : 0;
  if (!visible || HasFixedPos()) return visible;
  HWND candidates = GetCandWnd();
  if (!candidates || !::IsWindow(candidates)) return visible;
  RECT own{}, beside{};
  ::GetWindowRect(m_hWnd, &own);
  ::GetWindowRect(candidates, &beside);
  RECT area{};
  // The monitor is chosen by the window's own lower left corner, not by the candidate window.
  GetWorkAreaFromPoint(&area, POINT{own.left, own.bottom});
  ClipRectToMonitor(&area);
  const SIZE size{own.right - own.left, own.bottom - own.top};
  // Only the position is computed; the size goes in and comes out of the move unchanged.
  const POINT at = DrmWindowPos(size, beside, area, m_bVertical || m_bFlipOrientation);
  ::MoveWindow(m_hWnd, at.x, at.y, size.cx, size.cy, TRUE);
  return visible;
}

int CUIDrmWnd::SearchSelectString() {
  if (m_strSelect.empty()) return 0;
  if (!m_ref.SearchText(GetContext(), m_strSelect)) return 0;
  updateWindow();
  return 1;
}

// ---------------------------------------------------------------------------
// Timers: the refresh after the candidate changed.

int CUIDrmWnd::OnTimer(UINT wParam, LPARAM lParam) {
  const UINT_PTR id = wParam;
  if (id == kAutoScrollTimer) autoScrollStep();
  // KillTimer does not remove a WM_TIMER that is already queued, so a late tick can arrive with
  // the id zeroed; it goes to the base class. An auto-scroll tick passes on to it as well.
  if (id != kRefreshTimer || !m_nRefreshTimer) return CHomonymWnd::OnTimer(wParam, lParam);
  // The mode was left while the timer was pending, so there is no entry to refresh.
  if (!m_bDrmMode) {
    killRefreshTimer();
    InvalidateRect(nullptr, TRUE);
    return 1;
  }
  CDrmReference::CheckState state = checkState();
  // The timer id is still set here, so checkState reports a refresh as running. This tick is that
  // refresh, hence the correction.
  state.refreshRunning = false;
  const int step = m_ref.Refresh(GetContext(), m_pCandAccessor, state);
  if (step == CDrmReference::kRefreshWait) {
    // With a forced opening an empty result is shown as "not found".
    CDrmIF* drm = m_ref.GetDrmIF();
    const CDrmSearchResult* result = drm ? drm->GetSearchResult(0) : nullptr;
    // While the search thread runs, the timer is left alive and the next tick asks again. Once it
    // has finished with a result there is nothing more to wait for.
    if (drm && result && !drm->IsSearchThreadRunning()) {
      killRefreshTimer();
      if (g_bForceOpenDrm && result->IsEmpty()) {
        m_ref.AddHistory(result);
        updateUICmnt(0);
        if (m_ref.IsNotFoundShown()) ShowWindow(SW_SHOWNOACTIVATE);
      }
    }
    return 1;
  }
  killRefreshTimer();
  // The same hit still needs its page when its record could not be read
  // while the search ran.
  if (step == CDrmReference::kRefreshRebuild ||
      (step == CDrmReference::kRefreshSame && m_ref.Text().GetLineCount() == 0)) {
    m_bSizeChanged = 0;
    m_strDropDown.clear();
    const bool visible = IsWindowVisible() != 0;
    const int sizing = m_bSizing;
    if (visible) {
      m_bSizing = 1;
      ShowWindow(SW_HIDE);
    }
    updateUICmnt(0);
    m_bSizing = sizing;
    // The window stays hidden while one of the delay timers is still pending.
    if (!m_nLongDelayTimer && !m_nShortDelayTimer) ShowWindow(SW_SHOWNOACTIVATE);
  }
  return 1;
}

// ---------------------------------------------------------------------------
// The comment window's data. In reference mode every display line of the
// record is an item; the first carries the title.

CDrmReference::CheckState CUIDrmWnd::checkState() {
  CDrmReference::CheckState state;
  state.refreshRunning = m_nRefreshTimer != 0;
  state.mouseShown = m_nShowKind != 0;
  // The list row is looked up only when the window follows the mouse; otherwise listNo keeps its
  // initial value.
  if (state.mouseShown) {
    POINT cursor{};
    ::GetCursorPos(&cursor);
    if (HWND candWindow = GetCandWnd()) state.listNo = ::getListNoFromPt(candWindow, cursor);
  }
  state.visible = IsWindowVisible() != 0;
  state.probing = m_bProbing != 0;
  return state;
}

int CUIDrmWnd::UICmnt_CheckData() {
  // Settles the mode first, so callers may find m_bDrmMode changed afterwards.
  if (!checkWickettMode()) return CHomonymWnd::UICmnt_CheckData();
  m_ref.SetWindow(m_hWnd);
  return m_ref.CheckData(GetContext(), m_pCandAccessor, checkState());
}

// Lines of a dictionary entry have no example id, hence -1.
SHORT CUIDrmWnd::UICmnt_GetDataID(int item) { return m_bDrmMode ? -1 : CHomonymWnd::UICmnt_GetDataID(item); }

SHORT CUIDrmWnd::UICmnt_GetDataSubID(int item) {
  return m_bDrmMode ? -1 : CHomonymWnd::UICmnt_GetDataSubID(item);
}

int CUIDrmWnd::UICmnt_GetDataCount() {
  if (!m_bDrmMode) return CHomonymWnd::UICmnt_GetDataCount();
  ensureContent();
  return static_cast<int>(m_ref.Text().GetLineCount());
}

int CUIDrmWnd::UICmnt_CompareData(int item, SHORT id, SHORT subId, int kind) {
  if (!m_bDrmMode) return CHomonymWnd::UICmnt_CompareData(item, id, subId, kind);
  // The ids are ignored: whatever is searched for matches the first line, where the entry begins.
  return item == 0 ? 1 : 0;
}

int CUIDrmWnd::UICmnt_GetTitleLen(int item) {
  // In association mode only the first item has a title.
  if (!m_bDrmMode) return m_bAssociate && item != 0 ? 0 : CHomonymWnd::UICmnt_GetTitleLen(item);
  if (item != 0) return 0;
  ensureContent();
  return m_ref.GetTitle() ? static_cast<int>(m_ref.GetTitle()->GetStringW().size()) : 0;
}

const WCHAR* CUIDrmWnd::UICmnt_GetTitleString(int item) {
  if (!m_bDrmMode) return CHomonymWnd::UICmnt_GetTitleString(item);
  if (item != 0) return nullptr;
  ensureContent();
  // The pointer leads into the title m_ref holds, so it must not be freed and must not be kept
  // across a rebuild.
  return m_ref.GetTitle() ? reinterpret_cast<const WCHAR*>(m_ref.GetTitle()->GetStringW().c_str()) : nullptr;
}

int CUIDrmWnd::UICmnt_GetCommentLineCount(int item) {
  if (!m_bDrmMode) return CHomonymWnd::UICmnt_GetCommentLineCount(item);
  ensureContent();
  return item >= 0 && static_cast<size_t>(item) < m_ref.Text().GetLineCount() ? 1 : 0;
}

int CUIDrmWnd::UICmnt_GetCommentRowCount(int item, int line) {
  if (!m_bDrmMode) return CHomonymWnd::UICmnt_GetCommentRowCount(item, line);
  return UICmnt_GetCommentLineCount(item) ? 1 : 0;
}

int CUIDrmWnd::UICmnt_GetCommentLen(int item, int line, int word, int firstWord) {
  if (!m_bDrmMode) return CHomonymWnd::UICmnt_GetCommentLen(item, line, word, firstWord);
  // Nothing is loaded here. The counting methods do that through ensureContent, so one of them has
  // to run first. In reference mode the word arguments have no effect, as an item is a single
  // line.
  const CDualString* text = item >= 0 ? m_ref.Text().GetLine(static_cast<size_t>(item)) : nullptr;
  return text ? static_cast<int>(text->GetStringW().size()) : 0;
}

const WCHAR* CUIDrmWnd::UICmnt_GetCommentString(int item, int line) {
  if (!m_bDrmMode) return CHomonymWnd::UICmnt_GetCommentString(item, line);
  const CDualString* text = item >= 0 ? m_ref.Text().GetLine(static_cast<size_t>(item)) : nullptr;
  return text ? reinterpret_cast<const WCHAR*>(text->GetStringW().c_str()) : nullptr;
}

int CUIDrmWnd::UICmnt_GetCommentIndentWidth(int item, int) {
  if (!m_bDrmMode || item < 0) return 0;
  const DWORD* words = m_ref.Text().GetLineAttrs(static_cast<size_t>(item));
  if (!words) return 0;
  const int average = LOWORD(GetDialogBaseUnits());
  // The first attribute word of a line sets the indent for the whole line. It is scaled to pixels
  // in the same way as in CopyRTFDataToClipboard.
  return m_ref.Text().IndentOf(words[0]) * (average > 0 ? average : 8);
}

int CUIDrmWnd::UICmnt_GetCommentStringAttrib(int item, int line) {
  return m_bDrmMode ? 0 : CHomonymWnd::UICmnt_GetCommentStringAttrib(item, line);
}

DWORD CUIDrmWnd::UICmnt_GetPageStart(int page) {
  if (!m_bDrmMode) return CHomonymWnd::UICmnt_GetPageStart(page);
  // -1 stands for the current page. A page out of range gives 0, the start of the text.
  if (page == -1) page = m_nCurPage;
  if (page < 0 || static_cast<size_t>(page) >= m_vPageStarts.size()) return 0;
  return m_vPageStarts[static_cast<size_t>(page)];
}

DWORD CUIDrmWnd::UICmnt_GetPageEnd(int page) {
  if (!m_bDrmMode) return CHomonymWnd::UICmnt_GetPageEnd(page);
  if (page == -1) page = m_nCurPage;
  const DWORD count = static_cast<DWORD>(m_ref.Text().GetLineCount());
  if (page >= 0 && static_cast<size_t>(page) + 1 < m_vPageStarts.size()) {
    const DWORD next = m_vPageStarts[static_cast<size_t>(page) + 1];
    // The low word is a line index and the end is exclusive, so the line on which the next page
    // starts is included, with the high word passed on unchanged. A next start of 0x00030007 in 20
    // lines gives 0x00030008. The cap keeps the line part within the text.
    return std::min<DWORD>(LOWORD(next) + 1u, count) | (next & 0xFFFF0000u);
  }
  return count;
}

int CUIDrmWnd::UICmnt_CheckMousePoint() {
  if (!m_bDrmMode) return CHomonymWnd::UICmnt_CheckMousePoint();
  // The pointer counts only while the window was opened by the mouse.
  if (!m_nShowKind) return 0;
  POINT cursor{};
  ::GetCursorPos(&cursor);
  HWND candWindow = GetCandWnd();
  const int row = candWindow ? ::getListNoFromPt(candWindow, cursor) : 0;
  const CDrmSearchResult* result = nullptr;
  int index = -1;
  {
    LockedContext locked(GetContext());
    if (m_pCandAccessor && locked.input && m_pCandAccessor->Lock(locked.input)) {
      CDrmIF* drm = m_pCandAccessor->GetCount() > 0 && isDrtEnabled() ? m_pCandAccessor->GetDrmIF() : nullptr;
      if (drm && m_pCandAccessor->IsVisible() && row >= 1) {
        // Rows count from 1: on a page starting at candidate 10, row 3 is candidate 12. Row 0 or
        // less means no row was hit and is ruled out above.
        index = m_pCandAccessor->GetPageStartIndex() + row - 1;
        if (index < m_pCandAccessor->GetCount()) {
          result = drm->GetSearchResult(static_cast<unsigned>(index));
          m_ref.m_nHoverCand = index;
        }
      }
      m_pCandAccessor->Unlock();
    }
  }
  if (!result) return 0;
  const CDrmFindInfo* shown = m_ref.getCurrentDrmInfo();
  const CDrmFindInfo* hovered = result->GetCurrentInfo();
  // The pointer is still on the entry already shown, so no rebuild is asked for.
  if (shown && hovered && shown->IsSame(hovered)) return 0;
  if (!shown && !hovered) return 0;
  // Adding the result to the history makes it the one to show; the 1 reports that the content has
  // changed.
  m_ref.AddHistory(result);
  return 1;
}

// In reference mode the result is a new array that belongs to the caller, or null without text.
// Association mode returns the comments of all items, not just the current one.
WCHAR* CUIDrmWnd::UICmnt_GetCurrentCommentData() {
  if (!m_bDrmMode) {
    return m_bAssociate ? CHomonymWnd::UICmnt_GetAllCommentData() : CHomonymWnd::UICmnt_GetCurrentCommentData();
  }
  return NewText(m_ref.GetCurrentCommentData());
}

const INT* CUIDrmWnd::GetWindowSize() {
  if (!m_bDrmMode) return CHomonymWnd::GetWindowSize();
  // Points at the live pair in m_drmSize, so a later SetWindowSize changes what the caller sees.
  return m_bVertical ? &m_drmSize[2] : &m_drmSize[0];
}

void CUIDrmWnd::SetWindowSize(int cx, int cy) {
  if (m_bDrmMode) {
    INT* size = m_bVertical ? &m_drmSize[2] : &m_drmSize[0];
    size[0] = cx;
    size[1] = cy;
    return;
  }
  const INT* before = CHomonymWnd::GetWindowSize();
  if (m_bAssociate && before) {
    // Association mode keeps the extent across the lines.
    if (m_bVertical) {
      cx = before[0];
    } else {
      cy = before[1];
    }
  }
  // Compared before the base call, since the pointer may lead to the very values that call
  // overwrites.
  const bool changed = before && (before[0] != cx || before[1] != cy);
  CHomonymWnd::SetWindowSize(cx, cy);
  if (changed) m_bSizeChanged = 1;
}

int CUIDrmWnd::getDropDownTitleLength() {
  if (!m_bDrmMode) return 0;
  // Fetched on first use and kept until freeBuffer, ChangeDic or a refresh clears it. The length
  // leaves out the terminator.
  if (m_strDropDown.empty()) m_strDropDown = Wide(m_ref.getDropDownTitle());
  return static_cast<int>(m_strDropDown.size());
}

// The buffer needs room for the returned length plus a terminator, so call with null first to
// learn the length. With a length of 0 nothing is written, not even the terminator.
int CUIDrmWnd::getDropDownTitle(WCHAR* out) {
  const int length = getDropDownTitleLength();
  if (out && length > 0) std::memcpy(out, m_strDropDown.c_str(), (m_strDropDown.size() + 1) * sizeof(WCHAR));
  return length;
}
