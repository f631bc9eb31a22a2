// The candidate window's input: what a point is over, the mouse (drag by
// the caption, tips on the buttons), the panels' notifications, the
// private messages, scrolling by pages, the requests to the input method,
// and the candidate, sort and reading menus.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/prof_item_table.h"
#include "platform/core/prof_setting.h"
#include "platform/core/shared_data.h"
#include "platform/imm.h"
#include "platform/windows.h"
#include "platform/winnls.h"
#include "shell/ime_blocks.h"
#include "shell/ime_menu.h"
#include "ce/koho_group_list.h"
#include "ui/cand_accessor.h"
#include "ui/cand_glue.h"
#include "ui/dic_switch_menu.h"
#include "ui/drm_wnd_glue.h"
#include "ui/func_tool_tip.h"
#include "ui/spell_tool_tip.h"
#include "ui/ime_ui_wnd.h"
#include "ui/ui_cand_panel.h"
#include "ui/ui_cand_wnd.h"
#include "ui/ui_draw.h"
#include "ui/ui_drm_wnd.h"
#include "ui/ui_extra.h"
#include "ui/ui_scroll_bar.h"
#include "ui/ui_scroll_panel.h"
#include "ui/ui_text.h"
#include "ui/homonym_wnd.h"
#include "ui/ui_settings.h"
#include "shell/ime_entry.h"

namespace {

// Panels of the candidate trees.
enum : DWORD {
  // These numbers are looked up with GetPanelByID and come back as the id in OnNotify, so they
  // must match the ids given to the panels of the window's layout.
  kFixPosButton = 3,
  kExpandButton = 4,
  kCloseButton = 5,
  kCand = 6,
  kAbbrev = 7,
  kReYomiButton = 10,
  kGroupListButton = 11,
  kCandMenuButton = 13,
  kSpellCheckAaButton = 14,
  kCandTitleText = 15,
  kSortHeadButton = 16,
  kSortTailButton = 17,
  kSortBusyubutton = 18,
  kSortHeadAddMenuButton = 38,
  kSortTailAddMenuButton = 39,
  kSortHeadMenuButton = 40,
  kSortTailMenuButton = 41,
};

// Functions the window asks the input method for (escape 0x820).
enum : int {
  // Each number travels as data beside kEscapeRunFunction, either straight through Escape or
  // posted to the user-interface window as the lParam of kUIMsgFunction.
  kFnCloseList = 50,
  kFnCloseAll = 8,
  kFnSpellCase = 66,
  kFnShowComment = 94,
  kFnHideComment = 95,
  kFnSortRadical = 96,
  kFnSortHead = 142,
  kFnSortTail = 143,
  kFnSwitchList = 246,
};
constexpr UINT kEscapeReading = 0x831;
constexpr UINT kEscapeRadicalExpanded = 0x83C;
// The setter takes the state by value in the data argument, while the getter above it writes an
// int through a pointer.
constexpr UINT kEscapeSetRadicalExpanded = 0x83D;
// Messages to the user-interface window: commit a place, run a function.
constexpr UINT kUIMsgCommit = WM_USER + 139;   // 1163
constexpr UINT kUIMsgFunction = WM_USER + 144;  // 1168

// Indexed by setListRows: entry 0 leads back from a list of state 1 or 3, entry 1 is for a
// decoration kind of 1, and entry 2 serves the remaining kinds.
const char16_t* const kListSwitch[] = {u"変換候補へ切替(&0)", u"スペルチェック候補へ切替(&0)", u"省入力候補へ切替(&0)"};

// A missing or hidden panel gives an empty rectangle, which PtInRect never matches, so the hit
// test needs no visibility checks of its own.
RECT PanelRect(CUIPanel* panel) {
  RECT r{};
  if (panel && panel->IsVisible(0)) panel->GetRect(&r);
  return r;
}

// The data argument is either a plain number or an address, depending on the escape. A null
// context gives 0, which callers read as failure.
LRESULT Escape(HIMC context, UINT escape, LONG_PTR data) {
  return context ? ImmEscapeA(GetKeyboardLayout(0), context, escape, reinterpret_cast<LPVOID>(data)) : 0;
}

// A null text leaves the row's present text alone, so this call cannot be used to clear it.
void SetRow(tagQBMENU& row, int state, const char16_t* text = nullptr) {
  row.nState = state;
  if (text) row.pszText = text;
}

}  // namespace

// ---------------------------------------------------------------------------
// Hit test.

int CUICandWnd::getCandNoFromPt(POINT screenPoint) {
  // The result packs everything into one number: 0 for nothing, place + 1 for a candidate, 50 for
  // the abbreviation item and 100 upwards for the caption and buttons. The third candidate on the
  // page, place 2, gives 3.
  POINT p = screenPoint;
  ScreenToClient(&p);
  auto in = [&](DWORD id) {
    const RECT r = PanelRect(GetPanelByID(id));
    return ::PtInRect(&r, p) != 0;
  };
  if (in(kCandMenuButton)) return 104;
  // The small menu part is tested inside the wider button, so a point in both gives 110 and a
  // point elsewhere on the button gives 105.
  if (in(kSortHeadAddMenuButton)) return in(kSortHeadMenuButton) ? 110 : 105;
  if (in(kSortTailAddMenuButton)) return in(kSortTailMenuButton) ? 111 : 106;
  if (in(kSortBusyubutton)) return 108;
  if (in(kSpellCheckAaButton)) return 109;
  CUIPanel* reading = GetPanelByID(kReYomiButton);
  // Both buttons open the reading menu and share 107. When the reading button is shown, the group
  // button is not tested.
  if (in(reading && reading->IsVisible(0) ? kReYomiButton : kGroupListButton)) return 107;
  if (in(kFixPosButton)) return 101;
  if (in(kExpandButton)) return 102;
  if (in(kCloseButton)) return 103;
  // The caption comes after the buttons, so a press on a button lying over it is not taken as the
  // start of a drag.
  if (in(kCandTitleText)) return 100;
  if (in(kAbbrev)) return 50;
  CUICandPanel* panel = GetCandPanel();
  if (!panel || !panel->IsVisible(0)) return 0;
  const int place = panel->GetCandItemIndexFromPt(p);
  return place >= 0 ? place + 1 : 0;
}

// Maps a hit number to the function number whose tip is shown; -1 means no tip. Candidates, the
// caption, the close button and the reading button have none.
int CUICandWnd::tipFunctionOf(int hit) {
  switch (hit) {
    case 101: return 257;
    case 102: return 258;
    case 104: return 86;
    case 105: return 142;
    case 106: return 143;
    case 108: return 96;
    case 109: return 66;
    case 50: {
      int decoration = 0;
      const int state = GetCandStatus(&decoration);
      // The abbreviation item leads back to the conversion list in states 1 and 3, so the tip is
      // chosen by the present list first and by the decoration second.
      if (state == 1 || state == 3) return 263;
      return decoration == 1 ? 268 : 262;
    }
    default: return -1;
  }
}

// ---------------------------------------------------------------------------
// The mouse.

int CUICandWnd::buttonCand(UINT message, WPARAM, LPARAM lParam) {
  // The cursor is read in screen coordinates because WM_SETCURSOR carries no position; its lParam
  // holds a hit-test code and the mouse message that caused it.
  POINT cursor{};
  ::GetCursorPos(&cursor);
  switch (message) {
    case WM_SETCURSOR:
      // Presses and uncaptured moves are picked out of WM_SETCURSOR here. That message is not sent
      // while the mouse is captured, so dragging is handled under WM_MOUSEMOVE below.
      switch (HIWORD(lParam)) {
        case WM_MOUSEMOVE:
        case WM_RBUTTONUP: {
          const int hit = getCandNoFromPt(cursor);
          if (HIWORD(lParam) != WM_MOUSEMOVE) break;
          const int function = tipFunctionOf(hit);
          // The tip is touched only when its function changes; moving about inside one button
          // would otherwise reopen it at every step.
          if (function != m_nTipFunc) {
            if (function < 0) {
              if (m_pToolTip) m_pToolTip->Close();
            } else {
              // The tip object is made on first need and then kept. Leaving a button just closes
              // it, and the next button gives the same object a new function.
              if (!m_pToolTip) m_pToolTip = new CFuncToolTip;
              auto* tip = static_cast<CFuncToolTip*>(m_pToolTip);
              RECT r{};
              // The two arrays run in parallel, and their hits are the ones tipFunctionOf gives a
              // function for. A button that gains a tip needs an entry in both, or its tip opens
              // with an empty rectangle.
              const DWORD ids[] = {kFixPosButton, kExpandButton, kCandMenuButton, kSortHeadAddMenuButton,
                                   kSortTailAddMenuButton, kSortBusyubutton, kSpellCheckAaButton, kAbbrev};
              const int hits[] = {101, 102, 104, 105, 106, 108, 109, 50};
              for (size_t k = 0; k < std::size(hits); ++k) {
                if (hits[k] == hit) r = PanelRect(GetPanelByID(ids[k]));
              }
              tip->SetFuncNo(function);
              tip->Open(m_hInst, m_hWnd, &cursor, &r, 0, nullptr);
            }
          }
          m_nTipFunc = function;
          break;
        }
        case WM_LBUTTONDOWN: {
          // With the capture held, moves and the release still arrive when the cursor has left the
          // window.
          SetCapture();
          GetWindowRect(&m_rcDragStartWindow);
          // Keeps where in the window the cursor took hold. With the window at (100, 200) and the
          // cursor at (130, 210) this is (30, 10); a later cursor at (150, 260) puts the frame at
          // (120, 250).
          m_ptDragStart = POINT{cursor.x - m_rcDragStartWindow.left, cursor.y - m_rcDragStartWindow.top};
          m_bTracking = 1;
          m_nDragState = 1;
          if (m_pToolTip) m_pToolTip->Close();
          m_nPressedHit = getCandNoFromPt(cursor);
          // State 3 means the frame is being dragged by the caption; any other press stays in
          // state 1 and does not move the window.
          if (m_nPressedHit == 100) {
            m_nDragState = 3;
            m_rcDrag = m_rcDragStartWindow;
            DrawUIBorder(&m_rcDrag);
          }
          break;
        }
        case WM_RBUTTONDOWN:
          if (m_pToolTip) m_pToolTip->Close();
          // Posted, so that the menu opens after the handling of this mouse message has ended.
          PostMessage(kCandMsgMenu, 0, 0);
          break;
        default:
          break;
      }
      return 1;
    case WM_MOUSEMOVE:
      if (m_nDragState == 3) {
        // The frame is drawn again at its old place before each move and once more on release.
        // These calls must stay paired with the one at the new place, using the same rectangle.
        DrawUIBorder(&m_rcDrag);
        const int w = m_rcDrag.right - m_rcDrag.left, h = m_rcDrag.bottom - m_rcDrag.top;
        m_rcDrag.left = cursor.x - m_ptDragStart.x;
        m_rcDrag.top = cursor.y - m_ptDragStart.y;
        m_rcDrag.right = m_rcDrag.left + w;
        m_rcDrag.bottom = m_rcDrag.top + h;
        DrawUIBorder(&m_rcDrag);
      } else if (m_nPressedHit && getCandNoFromPt(cursor) != m_nPressedHit) {
        // Once the cursor leaves the pressed spot the press is forgotten, and coming back does not
        // restore it.
        m_nPressedHit = 0;
      }
      return 1;
    case WM_LBUTTONUP:
      m_bTracking = 0;
      ReleaseCapture();
      // The window itself moves only here, at the end of the drag; until then just the frame
      // followed the cursor.
      if (m_nDragState == 3) {
        DrawUIBorder(&m_rcDrag);
        moveCandPosition(m_rcDrag);
        m_bPlacedByUser = 1;
        // Must follow the move, since the position is saved from the window. Kinds other than
        // horizontal and vertical are ignored there.
        setCandFixedPos(m_nListKind);
      } else {
        m_nPressedHit = 0;
      }
      m_nDragState = 0;
      return 1;
    default:
      return 0;
  }
}

// The base class runs first so that the panels see the move, then the drag is followed. The
// homonym window is dismissed by a move over the candidates.
int CUICandWnd::OnMouseMove(UINT wParam, LPARAM lParam) {
  CUILayoutWnd::OnMouseMove(wParam, lParam);
  buttonCand(WM_MOUSEMOVE, wParam, lParam);
  QuitHomonymWnd(m_hWnd);
  return 1;
}

int CUICandWnd::OnLButtonUp(UINT wParam, LPARAM lParam) {
  CUILayoutWnd::OnLButtonUp(wParam, lParam);
  buttonCand(WM_LBUTTONUP, wParam, lParam);
  return 1;
}

int CUICandWnd::OnRButtonUp(UINT wParam, LPARAM lParam) {
  CUILayoutWnd::OnRButtonUp(wParam, lParam);
  QuitHomonymWnd(m_hWnd);
  return 1;
}

// ---------------------------------------------------------------------------
// Requests to the input method.

void CUICandWnd::SelectCandidate(int place) {
  // Turns a place on the page into an index in the whole list: with a page starting at 18, place 2
  // selects candidate 20. The 1 is the candidate list's number, not a count.
  LockedAccessor lock(m_hContext, m_pAccessor);
  if (!lock.locked) return;
  ImmNotifyIME(m_hContext, NI_SELECTCANDIDATESTR, 1, static_cast<DWORD>(m_pAccessor->GetPageStartIndex() + place));
}

// Unlike SelectCandidate this hands over the place on the page as it stands. It is posted, so the
// panel's notification returns before the commit is handled.
void CUICandWnd::DetermineCandidate(int place) {
  if (HWND ui = UIWindow()) ::PostMessage(ui, kUIMsgCommit, static_cast<WPARAM>(place), 0);
}

// Only asks for the switch; the list shown is still the old one when this returns.
void CUICandWnd::SelectKoho0() {
  if (HWND ui = UIWindow()) ::PostMessage(ui, kUIMsgFunction, kEscapeRunFunction, kFnSwitchList);
}

void CUICandWnd::closeList() {
  HWND ui = UIWindow();
  if (!ui) return;
  ::PostMessage(ui, kUIMsgFunction, kEscapeRunFunction, kFnCloseList);
  // The list of all candidates needs a second request, and it goes after the first because posted
  // messages are taken in order.
  if (m_nListKind == CANDKIND_ALL) ::PostMessage(ui, kUIMsgFunction, kEscapeRunFunction, kFnCloseAll);
}

// The kind is an index into the table: 0 by head, 1 by tail, 2 by radical, 3 for the Aa spelling
// button. OnNotify passes these as plain numbers, so the order of the table must not change.
int CUICandWnd::SortCandidate(int kind) {
  static const int functions[] = {kFnSortHead, kFnSortTail, kFnSortRadical, kFnSpellCase};
  if (kind < 0 || kind > 3) return 0;
  return Escape(m_hContext, kEscapeRunFunction, functions[kind]) ? 1 : 0;
}

// The owner is read from the window's extra data at each call, so it exists only while the window
// does. Callers must allow for null.
HWND CUICandWnd::UIWindow() const {
  return IsWindow() ? reinterpret_cast<HWND>(::GetWindowLongA(m_hWnd, UIWND_WORD_OWNER)) : nullptr;
}

// A failed escape and a missing context both read as not expanded. Whatever nonzero state comes
// back is brought to 1.
int CUICandWnd::GetBusyuWndExpandState(HIMC context) {
  int state = 0;
  if (!context || ImmEscapeA(GetKeyboardLayout(0), context, kEscapeRadicalExpanded, &state) <= 0) return 0;
  return state ? 1 : 0;
}

int CUICandWnd::SetBusyuWndExpandState(HIMC context, int state) {
  return static_cast<int>(Escape(context, kEscapeSetRadicalExpanded, state));
}

// ---------------------------------------------------------------------------
// Fixed position and states.

int CUICandWnd::GetCandFixedMode() const {
  // The list of all candidates has no fixed mode of its own, so it answers 0 without looking at
  // the flags.
  return m_nListKind == CANDKIND_ALL ? 0 : CandFixedFlag(m_nListKind);
}

// The position is saved whether or not the kind is fixed, but the state change is announced only
// for a fixed one.
void CUICandWnd::setCandFixedPos(int kind) {
  if (kind != CANDKIND_HORZ && kind != CANDKIND_VERT) return;
  SaveCandFixedPos(m_hWnd, kind);
  if (CandFixedFlag(kind)) CheckCandStateChanged(1);
}

// Flips the flag first, then saves the position in both directions, and leaves the repainting to
// the caller. ChangeFixedPosMode differs: it saves only when switching on, and repaints itself.
void CUICandWnd::chgCandFixedMode() {
  if (m_nListKind == CANDKIND_ALL) return;
  SetCandFixedMode(m_nListKind, CandFixedFlag(m_nListKind) ? 0 : 1);
  SaveCandFixedPos(m_hWnd, m_nListKind);
  CheckCandStateChanged(1);
}

int CUICandWnd::ChangeFixedPosMode(_tagUIEXTRA*) {
  if (m_nListKind != CANDKIND_ALL) {
    const int on = CandFixedFlag(m_nListKind) ? 0 : 1;
    SetCandFixedMode(m_nListKind, on);
    if (on) SaveCandFixedPos(m_hWnd, m_nListKind);
    InvalidateRect(nullptr, FALSE);
  }
  CheckCandStateChanged(1);
  return 1;
}

// Toggles the expanded state: the new value is the opposite of the one the context reports now.
int CUICandWnd::ChangeFontSize(_tagUIEXTRA*) { return SetCandExpandState(m_hContext, IsCandExpandState(m_hContext) ? 0 : 1); }

int CUICandWnd::ChangeListKind(_tagUIEXTRA*) {
  SelectKoho0();
  return 1;
}

// Radical sorting is offered for lists holding a kanji (or a character
// beyond the basic plane).
int CUICandWnd::GetCandContainsBusyu() {
  _tagUIEXTRA* block = Block();
  int found = 0;
  {
    LockedAccessor lock(m_hContext, m_pAccessor);
    for (int k = 0; lock.locked && k < m_pAccessor->GetCount() && !found; ++k) {
      for (const WCHAR* s = m_pAccessor->GetCandStrW(k); s && *s && !found; ++s) {
        const WCHAR c = *s;
        // The ranges are the unified ideographs, the compatibility ideographs and the high
        // surrogates; the last catches a character beyond the basic plane by its first half. A
        // list of kana alone leaves the result 0.
        if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xD800 && c <= 0xDBFF)) found = 1;
      }
    }
  }
  // The answer is kept in the block so that isBusyuEnable can give it without another scan.
  // OnShowWindow renews it at each showing; a list that could not be locked counts as having no
  // kanji.
  if (block) block->bCandHasBusyu = found;
  return found;
}

int CUICandWnd::isBusyuEnable() {
  _tagUIEXTRA* block = Block();
  return block ? block->bCandHasBusyu : 0;
}

int CUICandWnd::OnShowWindow(UINT wParam, LPARAM lParam) {
  CUILayoutWnd::OnShowWindow(wParam, lParam);
  // A nonzero wParam means the window is being shown, so the radical flag and the spelling tip are
  // brought up to date for the list about to appear.
  if (wParam) {
    GetCandContainsBusyu();
    SetModeSpellTool();
  } else {
    HideSpellTool();
  }
  return 1;
}

// The spelling state of an English list, told beside the window's corner.
int CUICandWnd::SetModeSpellTool() {
  // An existing tip blocks a second one, so HideSpellTool has to run before a new state can be
  // shown.
  if (!UISetting(kSettingSpellTip) || m_pSpellTip || !IsWindow()) return 0;
  int state = 0;
  {
    LockedAccessor lock(m_hContext, m_pAccessor);
    const CANDIDATELIST* list = lock.locked ? m_pAccessor->GetList() : nullptr;
    // Only the low byte holds the spelling state: a value of 0x01FF gives 255 and so the
    // unregistered text. States without a text below show no tip.
    if (list) state = static_cast<int>(CandListExt(list)->dwFlagDValueE & 0xFF);
  }
  const char16_t* text = state == 255 ? u"未登録の英単語スペルです"
                         : state == 1 ? u"正しい英単語スペルです"
                         : state == 2 ? u"スペルチェック候補が０番にあります"
                                      : nullptr;
  if (!text) return 0;
  m_pSpellTip = new CSpellToolTip;
  m_pSpellTip->SetStrW(reinterpret_cast<const WCHAR*>(text));
  RECT window{};
  GetWindowRect(&window);
  POINT corner{window.left, window.top};
  m_pSpellTip->Open(m_hInst, m_hWnd, &corner, nullptr, 1);
  return 1;
}

// The pointer must go back to null after the delete, because SetModeSpellTool and
// GetSpellTooltipRect take it as the sign that a tip exists.
void CUICandWnd::HideSpellTool() {
  if (!m_pSpellTip) return;
  m_pSpellTip->Close();
  delete m_pSpellTip;
  m_pSpellTip = nullptr;
}

int CUICandWnd::GetSpellTooltipRect(RECT* rect) {
  *rect = RECT{};
  if (!m_pSpellTip || !m_pSpellTip->m_hWnd || !::IsWindow(m_pSpellTip->m_hWnd)) return 0;
  return ::GetWindowRect(m_pSpellTip->m_hWnd, rect);
}

// ---------------------------------------------------------------------------
// Panels and private messages.

int CUICandWnd::OnNotify(UINT wParam, LPARAM lParam) {
  // The id of the sending panel comes in wParam and the kind of notice in the record. The result
  // is 1 even for notices that nothing here answers; 0 means there was no record.
  const auto* record = reinterpret_cast<const UIPANELNOTIFY*>(lParam);
  if (!record) return 0;
  const DWORD id = static_cast<DWORD>(wParam);
  CUICandPanel* list = GetCandPanel();
  switch (record->hdr.code) {
    case UICPN_SELCHANGE:
      // The notice carries no index, so the selection is asked of the panel, which sets it before
      // sending.
      if (id == kCand && list) SelectCandidate(list->GetSelectItem());
      break;
    case UICPN_DECIDE:
      if (id == kCand && list) DetermineCandidate(list->GetSelectItem());
      if (id == kAbbrev) SelectKoho0();
      break;
    case UICPN_CANCEL:
      if (id == kAbbrev) {
        // A press on the abbreviation item that is released elsewhere drops its highlight; -1
        // selects nothing.
        if (auto* abbrev = dynamic_cast<CUICandPanel*>(GetPanelByID(kAbbrev))) abbrev->SelectItem(-1, 1);
      }
      break;
    case UIPN_CLICK:
      switch (id) {
        case kCloseButton:
          closeList();
          break;
        case kCandMenuButton:
          PostMessage(kCandMsgMenu, 0, 0);
          break;
        case kSortHeadButton:
          SortCandidate(0);
          break;
        case kSortTailButton:
          SortCandidate(1);
          break;
        case kSortBusyubutton:
          SortCandidate(2);
          break;
        case kSpellCheckAaButton:
          SortCandidate(3);
          break;
        case kSortHeadMenuButton:
        case kSortTailMenuButton: {
          ::GetCursorPos(&m_ptPosted);
          // The position waits in m_ptPosted because a posted message is handled after this
          // function has returned, when a pointer to a local would be dead. WinProc uses the
          // member when lParam is 0.
          PostMessage(kCandMsgSortMenu, id == kSortTailMenuButton ? 1 : 0, 0);
          break;
        }
        case kFixPosButton:
          chgCandFixedMode();
          InvalidateRect(nullptr, FALSE);
          break;
        case kExpandButton:
          SetCandExpandState(m_hContext, IsCandExpandState(m_hContext) ? 0 : 1);
          if (_tagUIEXTRA* block = Block()) block->bDrmShow = 0;
          break;
        case kReYomiButton:
        case kGroupListButton: {
          ::GetCursorPos(&m_ptPosted);
          PostMessage(kCandMsgReadingMenu, 0, 0);
          break;
        }
        default:
          break;
      }
      break;
    default:
      break;
  }
  return 1;
}

// The base class sees each message first. The private messages and the wheel then answer 1, and
// the rest give back the base result.
BOOL CUICandWnd::WinProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const BOOL handled = CUILayoutWnd::WinProc(message, wParam, lParam);
  switch (message) {
    case kCandMsgMenu:
      QuitHomonymWnd(m_hWnd);
      if (lParam) {
        OpenCandMenu(m_hWnd, 1, reinterpret_cast<const void*>(lParam));
      } else {
        OpenCandMenu(m_hWnd, 0, nullptr);
      }
      return 1;
    case kCandMsgReadingMenu:
      QuitHomonymWnd(m_hWnd);
      // A nonzero lParam is read as an address, so the point behind it must still exist when the
      // message is handled.
      openReYomiMenu(lParam ? *reinterpret_cast<const POINT*>(lParam) : m_ptPosted);
      return 1;
    case kCandMsgKey: {
      QuitHomonymWnd(m_hWnd);
      // The low byte is a virtual key, pressed and released as if typed. OpenReYomiMenu sends the
      // down arrow this way.
      const BYTE key = static_cast<BYTE>(lParam & 0xFF);
      keybd_event(key, 0, 0, 0);
      keybd_event(key, 0, KEYEVENTF_KEYUP, 0);
      return 1;
    }
    case kCandMsgSortMenu:
      QuitHomonymWnd(m_hWnd);
      openSortMenu(wParam ? 1 : 0, lParam ? *reinterpret_cast<const POINT*>(lParam) : m_ptPosted);
      return 1;
    case WM_MOUSEWHEEL: {
      // A notch turns a page, as the scroll bar's arrows do: towards the
      // user the next page, away from the user the previous one.
      const int delta = static_cast<short>(HIWORD(wParam));
      // The cast to short restores the sign: a high word of 0xFF88 is 65416 unsigned but -120 as a
      // short, which turns to the next page.
      if (delta != 0) onCandScroll(delta < 0 ? SB_PAGEDOWN : SB_PAGEUP, 0);
      return 1;
    }
    default:
      return handled;
  }
}

// ---------------------------------------------------------------------------
// Scrolling.

int CUICandWnd::OnVScroll(UINT wParam, LPARAM) { return onCandScroll(LOWORD(wParam), HIWORD(wParam)); }
// Both scroll messages carry the code in the low word and the thumb position in the high one, so
// the two directions share one path.
int CUICandWnd::OnHScroll(UINT wParam, LPARAM) { return onCandScroll(LOWORD(wParam), HIWORD(wParam)); }

int CUICandWnd::onCandScroll(int code, int position) {
  CUIScrollBar* bar = dynamic_cast<CUIScrollBar*>(GetPanel(UITYPE_SCROLLBAR, kUIAny, kUIAny));
  if (!bar || !bar->IsVisible(0)) return 0;
  // While the thumb is being dragged the bar is told not to redraw itself.
  const int redraw = code != SB_THUMBTRACK;
  // Codes above SB_THUMBTRACK are the jumps to either end and the end of scrolling; they are
  // dropped here.
  if (code > SB_THUMBTRACK) return 0;
  int start = 0, pageSize = 0, count = 0;
  {
    // The numbers are copied out and the lock released before the input method is notified further
    // down.
    LockedAccessor lock(m_hContext, m_pAccessor);
    if (!lock.locked) return 0;
    start = m_pAccessor->GetPageStartIndex();
    pageSize = m_pAccessor->GetPageSize();
    count = m_pAccessor->GetCount();
  }
  // A list without a page size has nothing to page (the bar is disabled).
  if (pageSize <= 0 || count <= 0) return 0;
  // First index of the last page. With 20 candidates and pages of 9 it is 18; with 18 candidates
  // it is 9, because count - 1 keeps a full last page from being followed by an empty one.
  const int last = pageSize * ((count - 1) / pageSize);
  int k = 0;
  switch (code) {
    case SB_LINEDOWN:
    case SB_PAGEDOWN:
      k = 1;
      break;
    case SB_LINEUP:
    case SB_PAGEUP:
      k = -1;
      break;
    default:
      // The thumb's travel counted in whole pages, rounded towards zero: with pages of 9, a move
      // from 0 to 20 gives 2 and a move from 0 to 5 gives 0.
      k = (position - bar->GetScrollPos()) / pageSize;
      // A drag of less than a page changes nothing yet. A final thumb position with k at 0 goes
      // on, so the bar is set back to the start of the present page.
      if (code == SB_THUMBTRACK && k == 0) return 1;
      break;
  }
  int next;
  if (k > 0) {
    if (start >= last) return 1;
    // Stops at the last page: from 0 with pages of 9 and a last start of 18, three pages on would
    // be 27 and becomes 18.
    next = std::min(start + pageSize * k, last);
  } else {
    // Here k is zero or negative. From 9, two pages back would be -9 and becomes 0; with k at 0
    // the start stays as it is.
    next = std::max(0, start - pageSize * -k);
  }
  ImmNotifyIME(m_hContext, NI_SETCANDIDATE_PAGESTART, 1, static_cast<DWORD>(next));
  // The page start is set before the selection, which then moves to the first candidate of the new
  // page. Without a page change the selection is left alone.
  if (k != 0) ImmNotifyIME(m_hContext, NI_SELECTCANDIDATESTR, 1, static_cast<DWORD>(next));
  bar->SetScrollPos(next, redraw);
  return 1;
}

// ---------------------------------------------------------------------------
// Menus.

void CUICandWnd::setCandMenuTbl(int) {
  // Rows are addressed by fixed numbers, so they must follow the order of CandMenuTbl. The table
  // outlives the call, so every row that depends on the state has to be set again each time.
  tagQBMENU* t = CandMenuTbl;
  int decoration = 0;
  const int state = GetCandStatus(&decoration);
  const int fixed = CandFixedFlag(m_nListKind == CANDKIND_VERT ? CANDKIND_VERT : CANDKIND_HORZ);
  t[19].fChecked = fixed ? 1 : 0;
  t[20].fChecked = IsCandExpandState(m_hContext) ? 1 : 0;
  // With 21 and 9 this sets rows 21 to 23 and rows 8 to 12.
  setListRows(t, state, 21, 9);
  // The comment and sort rows start out removed, and the conditions below bring back those that
  // apply; otherwise rows of an earlier opening would remain.
  for (int row = 24; row <= 26; ++row) SetRow(t[row], kMenuRowRemoved);
  for (int row = 13; row <= 17; ++row) SetRow(t[row], kMenuRowRemoved);
  _tagUIEXTRA* block = Block();
  if ((UISetting(412) && hasUsageComments()) || m_bRefComplete) {
    SetRow(t[24], kMenuRowGreyed);
    SetRow(t[25], -1);
    const bool association = state == 4;
    if (block && block->pDrmWnd && block->pDrmWnd->IsWindowVisible()) {
      const bool entry = block->pDrmWnd->IsDrmMode() != 0;
      // Row 25 serves two purposes, copying through its own handler or showing through a function
      // number. Both branches set nFunc, handler and text, since the table still holds what the
      // other branch left.
      t[25].nFunc = -1;
      t[25].pfnHandler = SelMenu_CopyCommentToClipboard;
      t[25].pszText = entry         ? u"電子辞典解説のコピー(&H)"
                      : association ? u"連想変換解説のコピー(&H)"
                                    : u"同音語用例文のコピー(&H)";
      // The copy row goes when the window holds no comment data, while the row that hides the
      // window stays.
      if (!block->pDrmWnd->UICmnt_CheckData()) SetRow(t[25], kMenuRowRemoved);
      SetRow(t[26], -1,
             entry ? u"電子辞典解説非表示(&C)" : association ? u"連想変換解説非表示(&C)" : u"同音語用例非表示(&C)");
    } else {
      t[25].nFunc = kFnShowComment;
      t[25].pfnHandler = QBMenuRunsFunction();
      t[25].pszText = association ? u"連想変換解説表示(&H)" : u"同音語用例表示(&H)";
    }
  }
  if (GetCandSortStatus(2)) {
    for (int row = 13; row <= 17; ++row) SetRow(t[row], -1);
  }
  // The reference dictionaries hang below as a menu made afresh each time.
  DestroyDicSwitchMenu();
  // The submenu of the last opening has just been destroyed, so its pointer is cleared before a
  // new one is made. It stays null if that fails, and the row is removed.
  t[27].pSubMenu = nullptr;
  if (CreateDicSwitchMenu(m_hWnd, m_hContext, block, 0, 1, 1, 1, nullptr) == -1) {
    SetRow(t[27], kMenuRowRemoved);
  } else {
    SetRow(t[27], kMenuRowEnabled);
    t[27].pSubMenu = g_pDicSwitchMenu;
  }
}

// Shared by both menus, whose rows differ only in where they begin. The switch block covers
// switchRow to switchRow + 2, the spelling block spellRow - 1 to spellRow + 3.
void CUICandWnd::setListRows(tagQBMENU* t, int state, int switchRow, int spellRow) {
  SetRow(t[switchRow], kMenuRowRemoved);
  SetRow(t[switchRow + 1], kMenuRowRemoved);
  // Cleared directly, because SetRow leaves the text alone when given null.
  t[switchRow + 1].pszText = nullptr;
  int koho0Kind = 0;
  if (GetCandKoho0DecorationStatus(&koho0Kind)) {
    SetRow(t[switchRow], kMenuRowGreyed);
    const char16_t* text = state == 1 || state == 3 ? kListSwitch[0] : koho0Kind == 1 ? kListSwitch[1] : kListSwitch[2];
    SetRow(t[switchRow + 1], kMenuRowEnabled, text);
  }
  // A list in state 3 loses the three rows from spellRow on, and also the radical row below them.
  const bool spelling = state == 3;
  SetRow(t[spellRow], spelling ? kMenuRowRemoved : kMenuRowGreyed);
  SetRow(t[spellRow + 1], spelling ? kMenuRowRemoved : -1);
  SetRow(t[spellRow + 2], spelling ? kMenuRowRemoved : -1);
  SetRow(t[switchRow + 2], kMenuRowRemoved);
  if (GetCandReYomiStatus()) {
    // The row at switchRow stands above both the list switch and the reading row, so either one is
    // enough to bring it back.
    SetRow(t[switchRow], kMenuRowGreyed);
    SetRow(t[switchRow + 2], kMenuRowEnabled);
  }
  // Relies on the flag that GetCandContainsBusyu stored when the window was shown; the strings are
  // not scanned here.
  SetRow(t[spellRow + 3], !spelling && isBusyuEnable() ? -1 : kMenuRowRemoved);
  if (state == 1 || state == 3) {
    SetRow(t[spellRow - 1], -1, state == 1 ? u"英字省入力候補Aa展開(&W)" : u"スペルチェック候補Aa展開(&W)");
  } else {
    SetRow(t[spellRow - 1], kMenuRowRemoved);
  }
}

// Same work for the menu of all candidates, with the shared blocks at 23 and 12. It ticks no fixed
// position, as this kind has none.
void CUICandWnd::setAllCandMenuTbl() {
  tagQBMENU* t = AllCandMenuTbl;
  int decoration = 0;
  const int state = GetCandStatus(&decoration);
  t[22].fChecked = IsCandExpandState(m_hContext) ? 1 : 0;
  setListRows(t, state, 23, 12);
  for (int row = 16; row <= 20; ++row) SetRow(t[row], GetCandSortStatus(2) ? -1 : kMenuRowRemoved);
}

// Looks in three places and stops at the first find: the comment window's own data, the comments
// attached to the list, and the substitutes on the present page.
bool CUICandWnd::hasUsageComments() {
  _tagUIEXTRA* block = Block();
  if (block && block->pDrmWnd && block->pDrmWnd->UICmnt_CheckData()) return true;
  LockedAccessor lock(m_hContext, m_pAccessor);
  if (!lock.locked) return false;
  const CANDIDATELIST* list = m_pAccessor->GetList();
  const auto* comments = list ? static_cast<const std::vector<CYoureiComment*>*>(CandListExt(list)->pGroupData)
                              : nullptr;
  if (comments && !comments->empty()) return true;
  const int first = m_pAccessor->GetPageStartIndex();
  // A page size of 0 still lets one candidate be looked at, and the count cuts a short last page:
  // from 18 with pages of 9 and 20 candidates, 18 and 19 are tested.
  const int end = std::min(m_pAccessor->GetCount(), first + std::max(1, m_pAccessor->GetPageSize()));
  for (int k = first; k < end; ++k) {
    if (m_pAccessor->IsSubstitute(k)) return true;
  }
  return false;
}

// Makes one row for each different first or last character, paired with the index of the first
// candidate that has it. Heads A, B, A give the rows A with 0 and B with 1. The caller must hold
// the lock.
std::vector<std::pair<std::u16string, int>> CUICandWnd::sortMenuRows(CCandAccessor* accessor, int byLast) {
  std::vector<std::pair<std::u16string, int>> rows;
  for (int k = 0; k < accessor->GetCount(); ++k) {
    const WCHAR* s = accessor->GetCandStrW(k);
    if (!s || !*s) continue;
    size_t n = 0;
    while (s[n]) ++n;
    std::u16string c;
    if (byLast) {
      // Two units are taken only when they form a proper surrogate pair; a lone half counts as one
      // unit. Testing n first keeps s[n - 2] inside the string.
      const bool pair = n >= 2 && s[n - 1] >= 0xDC00 && s[n - 1] <= 0xDFFF && s[n - 2] >= 0xD800 && s[n - 2] <= 0xDBFF;
      c.assign(reinterpret_cast<const char16_t*>(s + n - (pair ? 2 : 1)), pair ? 2 : 1);
    } else {
      const bool pair = n >= 2 && s[0] >= 0xD800 && s[0] <= 0xDBFF && s[1] >= 0xDC00 && s[1] <= 0xDFFF;
      c.assign(reinterpret_cast<const char16_t*>(s), pair ? 2 : 1);
    }
    if (std::any_of(rows.begin(), rows.end(), [&](const auto& r) { return r.first == c; })) continue;
    // A menu holds at most 1,024 rows.
    if (rows.size() >= 1024) break;
    rows.emplace_back(c, k);
  }
  return rows;
}

int CUICandWnd::openSortMenu(int byLast, const POINT& point) {
  std::vector<std::pair<std::u16string, int>> rows;
  {
    // The rows own copies of their characters, so the lock can be released before the menu opens.
    LockedAccessor lock(m_hContext, m_pAccessor);
    if (!lock.locked) return 0;
    rows = sortMenuRows(m_pAccessor, byLast);
  }
  if (rows.empty()) return 0;
  // Filled in step with the table, so that the chosen row's number finds its candidate in
  // SortCandListByChar.
  m_vSortIndex.clear();
  std::vector<tagQBMENU> table;
  for (const auto& row : rows) {
    tagQBMENU r{};
    // Ampersands are not doubled here as they are in readingMenuRows; the rows carry
    // QBMS_NOMNEMONIC instead.
    r.fMenuFlag = QBMS_UNICODE | QBMS_NOMNEMONIC;
    r.nState = kMenuRowEnabled;
    r.nFunc = -1;
    r.pfnHandler = byLast ? SelMenu_SortCandListByTail : SelMenu_SortCandListByHead;
    // Points into the string held by rows, so rows must neither change nor go away before
    // PopupMenu returns.
    r.pszText = row.first.c_str();
    r.nDefState = kMenuRowEnabled;
    table.push_back(r);
    m_vSortIndex.push_back(row.second);
  }
  // The table is passed without a row count, so this closing row has to be the last one.
  tagQBMENU end{};
  end.nFunc = kQBMenuEnd;
  end.nCommand = 255;
  end.dwKindMask = 255;
  end.nDefState = kQBMenuEnd;
  table.push_back(end);
  m_nSortMenuFunction = byLast ? kFnSortTail : kFnSortHead;
  HWND ui = UIWindow();
  const RECT anchor{point.x, point.y, point.x, point.y};
  if (ui) PopupMenu(ui, &anchor, table.data(), 0, nullptr, 0, nullptr, 0, 0, 0, nullptr);
  return 1;
}

// A row number outside m_vSortIndex is refused; it can also hold the rows of an earlier menu,
// since the vector is kept between openings.
int CUICandWnd::SortCandListByChar(_tagUIEXTRA* block, int function) {
  if (!block || block->nMenuIndex < 0 || static_cast<size_t>(block->nMenuIndex) >= m_vSortIndex.size()) return 0;
  // The candidate is selected before the sort runs, so that the function finds a candidate with
  // the chosen character as the selection.
  ImmNotifyIME(m_hContext, NI_SELECTCANDIDATESTR, 1, static_cast<DWORD>(m_vSortIndex[block->nMenuIndex]));
  return Escape(m_hContext, kEscapeRunFunction, function) ? 1 : 0;
}

// Gives the groups' headings when there are at least two groups, otherwise the other readings. The
// flag in groups tells openReYomiMenu which handler the rows need.
std::vector<std::u16string> CUICandWnd::readingMenuRows(const CANDIDATELIST* list, int* groups) {
  std::vector<std::u16string> rows;
  *groups = 0;
  if (!list) return rows;
  const QuibCandListExt* ext = CandListExt(list);
  if (const auto* groupList = static_cast<const CKohoGroupList*>(ext->pKohoGroupList);
      groupList && groupList->GetDataNum() > 1) {
    *groups = 1;
    for (int g = 0; g < groupList->GetDataNum(); ++g) {
      CKohoGroup* group = nullptr;
      groupList->GetData(g, &group);
      // A group without a heading still gets an empty row, because SelectOtherGroup uses the row
      // number as the group number.
      rows.emplace_back(group && group->m_pHeading ? reinterpret_cast<const char16_t*>(group->m_pHeading) : u"");
    }
    return rows;
  }
  // The block of readings lies at an offset from the start of the list, whereas the texts inside
  // it are at offsets from the start of that block.
  if (!ext->dwFlagB || !ext->dwOtherReadingsOffset) return rows;
  const auto* readings =
      reinterpret_cast<const CANDIDATELIST*>(reinterpret_cast<const BYTE*>(list) + ext->dwOtherReadingsOffset);
  for (DWORD r = 0; r < readings->dwCount; ++r) {
    const char* text = reinterpret_cast<const char*>(readings) + readings->dwOffset[r];
    // The readings are text of the library's code page; an ampersand is
    // shown, not taken as a mnemonic.
    WCHAR wide[256] = {};
    const int n = MultiByteToWideChar(932, 0, text, -1, wide, 255);
    std::u16string row;
    // A failed conversion gives n as 0 and an empty row, which is still added so that later rows
    // keep their numbers. An ampersand goes in twice: A&B becomes A&&B.
    for (int k = 0; k < n && wide[k]; ++k) {
      row += static_cast<char16_t>(wide[k]);
      if (wide[k] == u'&') row += u'&';
    }
    rows.push_back(row);
  }
  return rows;
}

int CUICandWnd::openReYomiMenu(const POINT& point) {
  std::vector<std::u16string> rows;
  int groups = 0;
  {
    LockedAccessor lock(m_hContext, m_pAccessor);
    if (!lock.locked) return 0;
    rows = readingMenuRows(m_pAccessor->GetList(), &groups);
  }
  if (rows.empty()) return 0;
  std::vector<tagQBMENU> table;
  for (const auto& text : rows) {
    tagQBMENU r{};
    r.fMenuFlag = QBMS_UNICODE;
    r.nState = kMenuRowEnabled;
    r.nFunc = -1;
    // One handler for the whole menu: the rows are either groups or readings, never a mixture.
    r.pfnHandler = groups ? SelMenu_GroupSelect : SelMenu_YomiSelect;
    r.pszText = text.c_str();
    r.nDefState = kMenuRowEnabled;
    table.push_back(r);
  }
  tagQBMENU end{};
  end.nFunc = kQBMenuEnd;
  end.nCommand = 255;
  end.dwKindMask = 255;
  end.nDefState = kQBMenuEnd;
  table.push_back(end);
  HWND ui = UIWindow();
  const RECT anchor{point.x, point.y, point.x, point.y};
  if (ui) PopupMenu(ui, &anchor, table.data(), 0, nullptr, 0, nullptr, 0, 0, 0, nullptr);
  return 1;
}

int CUICandWnd::OpenReYomiMenu() {
  if (!IsWindowVisible()) return 0;
  CUIPanel* button = GetPanelByID(kReYomiButton);
  if (!button || !button->IsVisible(0)) button = GetPanelByID(kGroupListButton);
  if (!button || !button->IsVisible(0)) return 0;
  RECT r{};
  button->GetRect(&r);
  // Taken from the button's top right corner and turned into screen coordinates, as the cursor
  // positions kept in m_ptPosted are.
  POINT corner{r.right, r.top};
  ClientToScreen(&corner);
  m_ptPosted = corner;
  PostMessage(kCandMsgReadingMenu, 0, 0);
  // Posted behind the menu message so that the menu is asked for first and the down arrow follows
  // it. The result 1 comes before either is handled.
  PostMessage(kCandMsgKey, 0, VK_DOWN);
  return 1;
}

// The row number goes to the input method as it is, which is why readingMenuRows leaves no reading
// out.
int CUICandWnd::SelectOtherRead(_tagUIEXTRA* block) {
  if (!block) return 0;
  return Escape(m_hContext, kEscapeReading, block->nMenuIndex) ? 1 : 0;
}

// Moves the selection to the group's first candidate. The lock covers the reading of the group,
// which belongs to the list's data, and a row without a group gives 0.
int CUICandWnd::SelectOtherGroup(_tagUIEXTRA* block) {
  if (!block) return 0;
  LockedAccessor lock(m_hContext, m_pAccessor);
  const CANDIDATELIST* list = lock.locked ? m_pAccessor->GetList() : nullptr;
  const auto* groups = list ? static_cast<const CKohoGroupList*>(CandListExt(list)->pKohoGroupList) : nullptr;
  CKohoGroup* group = nullptr;
  if (!groups || !groups->GetData(block->nMenuIndex, &group) || !group) return 0;
  return ImmNotifyIME(m_hContext, NI_SELECTCANDIDATESTR, 1, group->m_dwFirst);
}

// ---------------------------------------------------------------------------
// The menu rows' handlers that are the candidate window's own operations.

namespace {
// Menu handlers are plain functions that receive only the block, so the window is found through
// it. Without a window the choice does nothing.
CUICandWnd* CandWindowOf(_tagUIEXTRA* block) { return block ? block->pCandWnd : nullptr; }
}  // namespace

void SelMenu_CandListChg(_tagUIEXTRA* block) {
  if (CUICandWnd* w = CandWindowOf(block)) w->ChangeListKind(block);
}
void SelMenu_YomiSelect(_tagUIEXTRA* block) {
  if (CUICandWnd* w = CandWindowOf(block)) w->SelectOtherRead(block);
}
void SelMenu_GroupSelect(_tagUIEXTRA* block) {
  if (CUICandWnd* w = CandWindowOf(block)) w->SelectOtherGroup(block);
}
// The two sort handlers differ only in the function number; the row itself is read from the block
// in SortCandListByChar.
void SelMenu_SortCandListByHead(_tagUIEXTRA* block) {
  if (CUICandWnd* w = CandWindowOf(block)) w->SortCandListByChar(block, kFnSortHead);
}
void SelMenu_SortCandListByTail(_tagUIEXTRA* block) {
  if (CUICandWnd* w = CandWindowOf(block)) w->SortCandListByChar(block, kFnSortTail);
}
