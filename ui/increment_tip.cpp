/*
 * Shows the incremental candidates in a tip: a page of rows, a footer with a menu button, key help
 * and a counter, and a scroll bar once there is more than one page. SetStringData measures the
 * list and caches sizes, count, selection and page start; the geometry, drawing and mouse code
 * work from those cached figures. A click or scroll does not change them itself: it asks the
 * engine through the accessor, and the new selection shows after the next Update. The menu rows
 * live in process-wide tables that are filled in just before the menu opens. A reference window
 * beside the tip follows the selection through a short timer.
 */
#include "ui/increment_tip.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "common/quibce_packet.h"
#include "common/text_units.h"
#include "platform/core/prof_item_table.h"
#include "platform/core/prof_setting.h"
#include "platform/core/prof_setting_internal.h"
#include "platform/core/shared_data.h"
#include "platform/imm.h"
#include "platform/windows.h"
#include "reference/drm_if.h"
#include "shell/context.h"
#include "shell/ime_blocks.h"
#include "shell/ime_menu.h"
#include "shell/menu_keys.h"
#include "shell/ui_services.h"
#include "ui/drm_glue.h"
#include "ui/func_tool_tip.h"
#include "ui/info_tips.h"
#include "ui/locked_context.h"
#include "ui/tip_text.h"
#include "ui/ui_cmnt_wnd.h"
#include "ui/ui_color.h"
#include "ui/ui_draw.h"
#include "ui/ui_drm_wnd.h"
#include "ui/ui_extra.h"
#include "ui/ui_placement.h"
#include "ui/ui_scroll_bar.h"
#include "shell/ime_entry.h"
#include "shell/qb_menu_row.h"

using quibtext::IsHighSurrogate;
using quibtext::IsLowSurrogate;

// The narrowing submenu, one for the process. createNarrowKohoMenu allocates it and its texts,
// destroyNarrowKohoMenu frees both, and IncrMenuTbl borrows the pointer as its submenu.
tagQBMENU* g_pNarrowKohoMenu = nullptr;

namespace {

// Rows of IncrMenuTbl, by their place.
enum : int {
  // These must stay in step with the order of IncrMenuTbl. PrepareMenu also relies on the rows
  // from kRowEndMode to kRowDrmHide being contiguous, since it removes them in one loop.
  kRowFixPos = 0,
  kRowExpand = 1,
  kRowEndMode = 2,
  kRowSeparator1 = 3,
  kRowAlphabet = 4,
  kRowNarrow = 5,
  kRowSeparator2 = 6,
  kRowUsageShow = 7,
  kRowUsageHide = 8,
  kRowDrmShow = 9,
  kRowDrmHide = 10,
};

// The row starts zeroed, so the check mark, the submenu and whatever else is not set here begin as
// 0 or null.
tagQBMENU MenuRow(const char16_t* text, QBMENUHANDLER handler, int function, int state) {
  tagQBMENU row{};
  row.fMenuFlag = QBMS_UNICODE;
  row.nState = state;
  row.nFunc = function;
  row.pfnHandler = handler;
  row.pszText = text;
  return row;
}

const char kWindowProperty[] = "IncrementTip";
constexpr UINT_PTR kDrmTimer = 2;
// The delay before a lookup for the reference window. updateDrmWindow restarts it at each change
// of selection, so running quickly down the list leads to one lookup at the end.
constexpr UINT kDrmDelayMs = 50;
// The function that takes the comment window away.
constexpr LONG_PTR kCommentOffFunction = 95;
// The engine state of a session whose list the reference window reads.
constexpr short kListQuibStatus = 7;
// The reference window as the tips make it: a pop-up of the comment class
// whose bits are saved, shown without a task-bar button.
constexpr UINT_PTR kIncrementHoverTimer = 10;
constexpr UINT kHoverMs = 100;
// The function whose name the menu button's tip shows.
constexpr int kMenuButtonFunction = 86;
// A drag begins once the pointer is more than this far from the press in either direction: 2
// pixels is still a click, 3 is a drag.
constexpr int kDragSlack = 2;
// The scroll bar's notifications to its owner.
constexpr UINT kScrollNotifyV = 1629;
constexpr UINT kScrollNotifyH = 1630;
constexpr UINT kTopNoMove = SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE;

COLORREF Palette(int named) { return static_cast<COLORREF>(CUIColor::QuibColorToRGB(static_cast<QBCOL>(named))); }

// Converts from the system code page. The length asked for first includes the terminating null, so
// the buffer is already a finished string; a null, empty or unconvertible name gives an empty one.
std::u16string Wide(const char* name) {
  if (!name || !name[0]) return {};
  const int n = MultiByteToWideChar(CP_ACP, 0, name, -1, nullptr, 0);
  if (n <= 0) return {};
  std::vector<WCHAR> out(static_cast<size_t>(n), 0);
  MultiByteToWideChar(CP_ACP, 0, name, -1, out.data(), n);
  return reinterpret_cast<const char16_t*>(out.data());
}

// 0xFFFF stands for no key and gives an empty name, which the callers use to leave a key out of
// the help.
std::u16string KeyName(WORD key) {
  char name[101] = {};
  if (key != 0xFFFF) keycodeToString(key, name);
  return Wide(name);
}

const WCHAR* W(const std::u16string& text) { return reinterpret_cast<const WCHAR*>(text.c_str()); }

// Empty text measures 0 by 0 without asking the drawing library, so a missing help line or comment
// takes no room in the sums.
SIZE Extent(HUCSDC context, const std::u16string& text) {
  SIZE size{};
  if (!text.empty()) UCSGetTextExtentPoint32W(context, W(text), static_cast<int>(text.size()), &size);
  return size;
}

// Points straight into the shared block, so a write through it is seen by whoever reads the block.
// Null until the block exists.
tag_WindowPosState* SavedPositions() {
  if (!lpShared_Common) return nullptr;
  return reinterpret_cast<tag_WindowPosState*>(prof_setting::CommonBytes() + prof_setting::kIncreStatus);
}

// Null when the current information tip is missing or of another kind; the menu handlers then do
// nothing.
CIncrementTip* TheTip() { return dynamic_cast<CIncrementTip*>(g_pInfoTip); }

// The keyword result of a lookup made the selected candidate's result, as
// the reference window reads a candidate list's: the interface stopped,
// slots for the list, the selected slot filled, the search finished.
void HandOverResult(CDrmIF* drm, int count, int selected, const WCHAR* keyword) {
  if (!drm || count < 1 || selected < 0 || selected >= count) return;
  drm->SetQuibStatus(kListQuibStatus);
  drm->SetSearchStatus(DRM_STATUS_STOPPED);
  drm->SetIndexBuf(static_cast<unsigned>(count));
  drm->SetSearchInfo(drm->GetKeywordSearchInfo(), static_cast<unsigned>(selected));
  if (const CDrmSearchResult* found = drm->GetKeywordSearchResult()) {
    // The keyword is set on a copy, which leaves the interface's own keyword result as it was.
    CDrmSearchResult result(*found);
    result.SetSearchKeyword(keyword);
    drm->SetSearchResult(static_cast<unsigned>(selected), &result, 1);
  }
  drm->SetSearchStatus(DRM_STATUS_FOUND);
}

}  // namespace

// One mutable table for the process. The states given here are starting values: PrepareMenu sets
// those of all rows between the first two and the end row again each time a menu opens. The show
// and hide rows come in two pairs running the same functions, 94 and 95, and differ in wording.
tagQBMENU IncrMenuTbl[kIncrMenuRows] = {
    MenuRow(u"表示位置を固定(&X)", SelMenu_IncreFixPos, -1, kMenuRowEnabled),
    MenuRow(u"拡大表示(&Z)", SelMenu_IncreExpand, -1, kMenuRowEnabled),
    MenuRow(u"推測候補モード終了(&I)", QBMenuRunsFunction(), 156, kMenuRowEnabled),
    MenuRow(nullptr, nullptr, -1, kMenuRowEnabled),
    MenuRow(u"英字候補Aa展開(&W)", QBMenuRunsFunction(), 66, kMenuRowEnabled),
    MenuRow(u"推測候補絞り込み(&Q)", nullptr, -1, kMenuRowEnabled),
    MenuRow(nullptr, nullptr, -1, kMenuRowRemoved),
    MenuRow(u"同音語用例表示(&H)", QBMenuRunsFunction(), 94, kMenuRowRemoved),
    MenuRow(u"同音語用例非表示(&C)", QBMenuRunsFunction(), 95, kMenuRowRemoved),
    MenuRow(u"電子辞典表示(&H)", QBMenuRunsFunction(), 94, kMenuRowRemoved),
    MenuRow(u"電子辞典非表示(&C)", QBMenuRunsFunction(), 95, kMenuRowRemoved),
    MenuRow(nullptr, nullptr, kQBMenuEnd, 0),
};

// The menu calls plain functions, so these three find the current tip and pass on a number of
// their own: 0 fixes the position, 1 expands, 2 narrows. SelectPopupMenu tells them apart by it.
void SelMenu_IncreFixPos(_tagUIEXTRA* block) {
  if (CIncrementTip* tip = TheTip()) tip->SelectPopupMenu(0, block);
}
void SelMenu_IncreExpand(_tagUIEXTRA* block) {
  if (CIncrementTip* tip = TheTip()) tip->SelectPopupMenu(1, block);
}
void SelMenu_IncreNarrow(_tagUIEXTRA* block) {
  if (CIncrementTip* tip = TheTip()) tip->SelectPopupMenu(2, block);
}

// Draws the text whole if it fits in room, else the longest prefix that fits with an ellipsis,
// else its first character alone, else nothing (0). Five units that do not fit are tried as 4, 3
// and 2 units with the ellipsis, then as 1 without. The text really drawn comes back in shown.
int clipTextOutW(HUCSDC context, int x, int y, int room, const WCHAR* text, int count, std::u16string* shown) {
  if (shown) shown->clear();
  if (!text || count < 1) return 0;
  SIZE size{};
  UCSGetTextExtentPoint32W(context, text, count, &size);
  std::u16string out(reinterpret_cast<const char16_t*>(text), static_cast<size_t>(count));
  if (size.cx > room) {
    out.clear();
    int keep = count;
    while (true) {
      --keep;
      // Never end the prefix between the halves of a pair.
      if (keep > 0 && IsHighSurrogate(text[keep - 1]) && IsLowSurrogate(text[keep])) --keep;
      // A first character made of a surrogate pair counts as two units, so the shortest prefix
      // tried is still a whole character.
      const int first = IsHighSurrogate(text[0]) && count > 1 && IsLowSurrogate(text[1]) ? 2 : 1;
      if (keep <= first) {
        // One character left: alone, without the ellipsis.
        UCSGetTextExtentPoint32W(context, text, first, &size);
        if (size.cx <= room) out.assign(reinterpret_cast<const char16_t*>(text), static_cast<size_t>(first));
        break;
      }
      std::u16string candidate(reinterpret_cast<const char16_t*>(text), static_cast<size_t>(keep));
      candidate += u"…";
      UCSGetTextExtentPoint32W(context, W(candidate), static_cast<int>(candidate.size()), &size);
      if (size.cx <= room) {
        out = candidate;
        break;
      }
    }
  }
  if (out.empty()) return 0;
  const int drawn = UCSTextOutW(context, x, y, W(out), static_cast<int>(out.size()));
  if (shown) *shown = out;
  return drawn;
}

// ---------------------------------------------------------------------------

CIncrementTip::CIncrementTip(int restrictedMenu) : m_bRestrictedMenu(restrictedMenu ? 1 : 0) {
  m_nTipKind = kInfoTipIncremental;
}

// The scroll bar is taken down through showScrollBar so that its window is unhooked first: the
// hook finds this object by a pointer stored on the bar.
CIncrementTip::~CIncrementTip() {
  delete m_pHoverTip;
  destroyNarrowKohoMenu();
  showScrollBar(0, 0);
}

// Read from the user-interface window at each call, not kept, so the tip follows that window when
// its context changes. Null once the window is gone.
HIMC CIncrementTip::Context() const {
  return m_hParent && ::IsWindow(m_hParent) ? reinterpret_cast<HIMC>(GetWindowLongA(m_hParent, kUIWndLongContext))
                                            : nullptr;
}

// Takes two locks, the context and then its private block, and gives the first back if the second
// fails. UnlockAccessor must follow when this returns true, and must not when it returns false.
bool CIncrementTip::LockAccessor() {
  HIMC context = Context();
  LPINPUTCONTEXT input = context ? ImmLockIMC(context) : nullptr;
  if (!input) return false;
  if (!m_Accessor.Lock(input)) {
    ImmUnlockIMC(context);
    return false;
  }
  return true;
}

// Releases in the reverse order. The context is looked up again, so the user-interface window must
// still hold the same one as when LockAccessor ran.
void CIncrementTip::UnlockAccessor() {
  m_Accessor.Unlock();
  if (HIMC context = Context()) ImmUnlockIMC(context);
}

int CIncrementTip::GetPageSize() {
  if (!LockAccessor()) return -1;
  const int size = m_Accessor.GetPageSize();
  UnlockAccessor();
  return size;
}

// The caller owns the font: it must select the old one back before deleting this one with
// UCSDeleteFont. The last parameter is not used.
HANDLE CIncrementTip::createFont(HUCSDC context, int vertical, int) {
  LOGFONTA font{};
  GetToolTipLogFont(font);
  // The angle is in tenths of a degree: 2700 is 270 degrees, which makes the text run downwards.
  font.lfEscapement = font.lfOrientation = vertical ? 2700 : 0;
  char face[LF_FACESIZE] = {};
  // A leading "@" is dropped here because the format below adds its own for vertical text;
  // otherwise the name could get two.
  const char* name = font.lfFaceName[0] == '@' ? font.lfFaceName + 1 : font.lfFaceName;
  if (CInfoTip::m_bUserFontName && CInfoTip::m_szFontName[0]) name = CInfoTip::m_szFontName;
  std::snprintf(face, sizeof face, vertical ? "@%s" : "%s", name);
  std::memcpy(font.lfFaceName, face, sizeof face);
  // SetExpand sets the scale to 100 or 200, so a height of -12 becomes -24 when expanded.
  // Everything measured with this font grows along with it.
  font.lfHeight = font.lfHeight * m_nFontScale / 100;
  return UCSCreateFontIndirect(context, &font);
}

// Builds the footer's two help lines: the key that confirms and the pair that selects. With
// function number -1 both stay empty, and SetStringData then reserves no room for them.
void CIncrementTip::SetKeyAssignData() {
  m_wsConfirmHelp.clear();
  m_wsSelectHelp.clear();
  m_szKeyStr[0] = 0;
  if (m_nKeyFuncNo == -1) return;
  auto* engine = static_cast<CContext*>(GetAbsEngContext(Context()));
  WORD keys[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  if (engine) {
    if (const WORD* table = engine->GetAAJFromFKeyTbl(m_nKeyFuncNo)) std::memcpy(keys, table, sizeof keys);
  }
  WORD confirm = 0xFFFF;
  // The first assigned of the function's four keys is the one shown, unless the shifted check
  // below finds a better match.
  for (WORD key : keys) {
    if (key != 0xFFFF) {
      confirm = key;
      break;
    }
  }
  const WORD select1 = engine && m_nFooterFuncNo1 != -1 ? engine->GetAAJFromFKey(m_nFooterFuncNo1) : 0xFFFF;
  const WORD select2 = engine && m_nFooterFuncNo2 != -1 ? engine->GetAAJFromFKey(m_nFooterFuncNo2) : 0xFFFF;
  // Bit 0x1000 must be set and 0x400 clear: 0x1041 passes, 0x1441 and 0x0041 do not.
  auto shifted = [](WORD key) { return key != 0xFFFF && (key & 0x1000) && !(key & 0x400); };
  // Selection keys with the shift of the list: the confirm key shown is
  // one of the same kind.
  if (shifted(select1) && shifted(select2)) {
    for (WORD key : keys) {
      if (shifted(key)) {
        confirm = key;
        break;
      }
    }
  }
  std::u16string name = KeyName(confirm);
  if (name.empty()) name = u"(キー割付なし)";
  m_wsConfirmHelp = u"確定 : " + name;
  const std::string narrow = CDualString(W(m_wsConfirmHelp)).GetStringA();
  // The terminator goes in at the length FitBytes allows, and the copy then stops just before it,
  // so a long key name is cut and still ends properly.
  m_szKeyStr[CToolTip::FitBytes(narrow.c_str(), kKeyBytes)] = 0;
  std::memcpy(m_szKeyStr, narrow.c_str(), CToolTip::FitBytes(narrow.c_str(), kKeyBytes));
  // Both selection functions must be set, but one named key is enough for the line. The space is
  // added only after a first name, so a lone second key does not stand behind two spaces.
  if (m_nFooterFuncNo1 != -1 && m_nFooterFuncNo2 != -1) {
    const std::u16string first = KeyName(select1), second = KeyName(select2);
    if (!first.empty() || !second.empty()) {
      m_wsSelectHelp = u"選択 : " + first + (first.empty() ? u"" : u" ") + second;
    }
  }
}

// Puts the comment between the opening and closing strings of the private block and turns line
// feeds into middle dots, so that it stays on one line. If the block cannot be read the comment
// comes without them; a null comment gives the two strings alone.
std::u16string CIncrementTip::createDispCommentStrW(INPUTCONTEXT* context, const WCHAR* comment) {
  std::u16string out;
  _tagQUIBINFO* info = nullptr;
  // The size is checked before the lock, so a block too small for the structure is not read.
  if (context && context->hPrivate && ImmGetIMCCSize(context->hPrivate) >= sizeof(_tagQUIBINFO)) {
    info = static_cast<_tagQUIBINFO*>(ImmLockIMCC(context->hPrivate));
  }
  if (info) out += reinterpret_cast<const char16_t*>(info->wzCommentOpen);
  for (const WCHAR* p = comment; p && *p; ++p) out += *p == 0x0A ? u'・' : static_cast<char16_t>(*p);
  if (info) {
    out += reinterpret_cast<const char16_t*>(info->wzCommentClose);
    ImmUnlockIMCC(context->hPrivate);
  }
  return out;
}

// The selection counts from 0 and the text from 1: selection 4 of 12 reads "5/12", and no
// selection (-1) reads "0/12".
std::u16string CIncrementTip::CounterText() {
  char text[32];
  std::snprintf(text, sizeof text, "%d/%d", m_nSelect + 1, m_nCount);
  return std::u16string(text, text + std::strlen(text));
}

// Measures the whole list, not just the shown page, so the tip keeps its width while paging.
// Lengths run along a line of text and thicknesses across the lines, whichever way the text is
// turned; ShownSize makes width and height of them. Without a list the count is 0 and the
// selection -1, and the footer is still measured.
void CIncrementTip::SetStringData() {
  HDC dc = ::GetDC(m_hWnd);
  HUCSDC context = UCSCreateDCU(dc);
  HANDLE font = createFont(context, m_bVertical, 0);
  HANDLE kept = UCSSelectFont(context, font);
  m_nMaxCandLen = m_nMaxCommentLen = 0;
  m_bHasUsage = 0;
  m_nCount = 0;
  m_nSelect = -1;
  int thickest = 0;
  HIMC himc = Context();
  LPINPUTCONTEXT input = himc ? ImmLockIMC(himc) : nullptr;
  if (input && m_Accessor.Lock(input)) {
    m_nPageSize = m_Accessor.GetPageSize();
    m_nCount = m_Accessor.GetCount();
    // The usage mark, and the room for it in every row, appear only when the reference window may
    // be used and some candidate has an id.
    const bool usage = IsDrmWindowEnable();
    for (int i = 0; i < m_nCount; ++i) {
      CBywayCandidateStr candidate;
      if (!m_Accessor.GetData(i, &candidate)) continue;
      const std::u16string text = candidate.m_pText ? reinterpret_cast<const char16_t*>(candidate.m_pText) : u"";
      const SIZE t = Extent(context, text);
      const SIZE c = Extent(context, createDispCommentStrW(input, candidate.m_pComment));
      m_nMaxCandLen = std::max<int>(m_nMaxCandLen, t.cx);
      m_nMaxCommentLen = std::max<int>(m_nMaxCommentLen, c.cx);
      thickest = std::max<int>(thickest, std::max(t.cy, c.cy));
      if (usage && (candidate.m_nValue1 || candidate.m_nValue2)) m_bHasUsage = 1;
    }
    m_nSelect = m_Accessor.GetSelectIndex();
    m_Accessor.Unlock();
  }
  if (input) ImmUnlockIMC(himc);
  // Widest text 60 and widest comment 40 give 103 without usage marks. With a bar 16 wide that
  // becomes 120, and 124 with the margin. At a thickness of 14 the rows are 16 each, so 12
  // candidates at 10 a page take 16 * 10 + 4 = 164.
  int rowLength = m_nMaxCandLen + m_nMaxCommentLen + (m_bHasUsage ? 7 : 3);
  if (m_nCount > m_nPageSize) rowLength += m_nScrollBarWidth + 1;
  const int contentsLength = rowLength + 4;
  m_nRowThick = thickest + 2;
  const int contentsThick = m_nRowThick * std::min(m_nCount, m_nPageSize) + 4;

  SetKeyAssignData();
  const SIZE help1 = Extent(context, m_wsConfirmHelp);
  const SIZE help2 = Extent(context, m_wsSelectHelp);
  // Only the height of this text matters: it sets the side of the menu button. getMenuBtnSize
  // measures the same text in the same font, so the button fits the room kept for it here.
  const SIZE tmp = Extent(context, u"tmp");
  // The old font is selected back first, since a font must not be deleted while a device context
  // still uses it.
  UCSSelectFont(context, kept);
  UCSDeleteFont(context, font);
  // The counter is drawn upright: its length is its width across and its
  // height down.
  HANDLE plain = createFont(context, 0, 0);
  kept = UCSSelectFont(context, plain);
  char widest[32];
  // Count over count has as many digits as the counter can need: 12 candidates reserve "12/12", so
  // the footer need not grow when the selection passes 9.
  std::snprintf(widest, sizeof widest, "%d/%d", m_nCount, m_nCount);
  m_wsCounterWidest.assign(widest, widest + std::strlen(widest));
  const SIZE counter = Extent(context, m_wsCounterWidest);
  UCSSelectFont(context, kept);
  UCSDeleteFont(context, plain);
  UCSDeleteDCU(context);
  ::ReleaseDC(m_hWnd, dc);

  const int counterLength = m_bVertical ? counter.cy : counter.cx;
  const int counterThick = m_bVertical ? counter.cx : counter.cy;
  const int button = tmp.cy + 4;
  // t and u are where the first and second help lines end across the footer. With every text 14
  // high, t is 19 and u is 35; the button needs 23, the counter 21 and the help 37, so the footer
  // is 37 thick.
  const int t = m_wsConfirmHelp.empty() ? 3 : help1.cy + 5;
  const int u = m_wsSelectHelp.empty() ? t : t + help2.cy + 2;
  m_nFooterThick = std::max({button + 5, counterThick + 7, u + 2});
  // Help, button and counter lie side by side along the footer: 120 + 18 + 35 + 12 = 185. The
  // longer of footer and contents decides the length of the tip.
  const int footerLength = std::max(help1.cx, help2.cx) + button + counterLength + 12;
  const int length = std::max(footerLength, contentsLength);
  const int thickness = contentsThick + m_nFooterThick;
  // The normal and the expanded pair get the same figures, since the scale is already in the font
  // that was measured.
  m_nStrWidth = m_nExpWidth = length;
  m_nStrHeight = m_nExpHeight = thickness;
  m_nLineCount = static_cast<UINT>(m_nCount);
  m_nCursor = static_cast<UINT>(m_nSelect);
  // Selection 23 at 10 a page starts the page at 20; without a selection the first page shows.
  m_nPageStart = m_nSelect >= 0 && m_nPageSize > 0 ? m_nPageSize * (m_nSelect / m_nPageSize) : 0;
}

SIZE CIncrementTip::ShownSize() const {
  const SIZE pair = m_bExpand ? SIZE{m_nExpWidth, m_nExpHeight} : SIZE{m_nStrWidth, m_nStrHeight};
  // Length and thickness become width and height, swapped for vertical text because its lines run
  // downwards.
  return m_bVertical ? SIZE{pair.cy, pair.cx} : pair;
}

// ---------------------------------------------------------------------------
// Geometry.

int CIncrementTip::getFooterRect(RECT& rect) {
  rect = RECT{};
  // Fails until SetStringData has measured the footer, and the button and hit tests then fail with
  // it. The footer lies at the left for vertical text and at the bottom otherwise.
  if (m_nFooterThick < 1 || !IsWindow()) return 0;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  rect = m_bVertical ? RECT{client.left, client.top, client.left + m_nFooterThick, client.bottom}
                     : RECT{client.left, client.bottom - m_nFooterThick, client.right, client.bottom};
  return 1;
}

// What is left of the client area after the footer and, when there is more than one page, the
// strip for the scroll bar. The condition is the one SetStringData uses to reserve that strip, and
// the two must agree.
int CIncrementTip::getContentsRect(RECT& rect) {
  rect = RECT{};
  if (IsWindow()) ::GetClientRect(m_hWnd, &rect);
  if (m_bVertical) {
    rect.left += m_nFooterThick;
    if (m_nCount > m_nPageSize) rect.bottom -= m_nScrollBarWidth;
  } else {
    rect.bottom -= m_nFooterThick;
    if (m_nCount > m_nPageSize) rect.right -= m_nScrollBarWidth;
  }
  return 1;
}

int CIncrementTip::getMenuBtnSize(SIZE& size) {
  size = SIZE{};
  if (m_nFooterThick < 1) return 0;
  HDC dc = ::GetDC(m_hWnd);
  HUCSDC context = UCSCreateDCU(dc);
  HANDLE font = createFont(context, m_bVertical, 0);
  HANDLE kept = UCSSelectFont(context, font);
  const SIZE tmp = Extent(context, u"tmp");
  UCSSelectFont(context, kept);
  UCSDeleteFont(context, font);
  UCSDeleteDCU(context);
  ::ReleaseDC(m_hWnd, dc);
  size = SIZE{tmp.cy + 4, tmp.cy + 4};
  return 1;
}

// The button sits where the footer's text begins: at its top when vertical, at its left otherwise,
// flush with the bottom edge.
int CIncrementTip::getMenuBtnRect(RECT& rect) {
  RECT footer{};
  SIZE size{};
  if (!getFooterRect(footer) || !getMenuBtnSize(size)) {
    rect = RECT{};
    return 0;
  }
  rect = m_bVertical ? RECT{footer.left, footer.top, footer.left + size.cx, footer.top + size.cy}
                     : RECT{footer.left, footer.bottom - size.cy, footer.left + size.cx, footer.bottom};
  return 1;
}

// k is the place on the page, not the candidate's index. With rows 16 thick and the contents at
// the top, row 2 runs from 2 + 32 = 34 to 50. Vertical rows go from right to left: with a right
// edge of 200, row 2 spans 150 to 166.
RECT CIncrementTip::getRowRect(int k) {
  RECT contents{};
  getContentsRect(contents);
  if (m_bVertical) {
    return RECT{contents.right - 2 - (k + 1) * m_nRowThick, contents.top, contents.right - 2 - k * m_nRowThick,
                contents.bottom};
  }
  return RECT{contents.left, contents.top + 2 + k * m_nRowThick, contents.right,
              contents.top + 2 + (k + 1) * m_nRowThick};
}

int CIncrementTip::getIncreUIFromPoint(POINT client) {
  RECT r{};
  // The button lies inside the footer, so it has to be tested first; otherwise a press on it would
  // start a drag.
  if (getMenuBtnRect(r) && ::PtInRect(&r, client)) return kAreaMenuButton;
  if (getFooterRect(r) && ::PtInRect(&r, client)) return kAreaFooter;
  // The last page may be short: 23 candidates with the page at 20 leave 3 rows to hit.
  const int shown = std::min(m_nPageSize, std::max(0, m_nCount - m_nPageStart));
  for (int k = 0; k < shown; ++k) {
    const RECT row = getRowRect(k);
    if (::PtInRect(&row, client)) return kAreaRows;
  }
  return kAreaNone;
}

// Goes by where the pointer is now, not by where it was when the message was sent, and gives the
// candidate's index in the whole list, or -1 off the rows.
int CIncrementTip::getCursorDataIndex() {
  if (!IsWindow()) return -1;
  POINT p{};
  ::GetCursorPos(&p);
  ::ScreenToClient(m_hWnd, &p);
  const int end = std::min(m_nPageStart + m_nPageSize, m_nCount);
  for (int i = m_nPageStart; i < end; ++i) {
    const RECT row = getRowRect(i - m_nPageStart);
    if (::PtInRect(&row, p)) return i;
  }
  return -1;
}

// m_nSelect stays as it is here. The accessor moves the list's cursor, and SetStringData reads it
// back at the next Update.
void CIncrementTip::selectCursor(ULONG index) { m_Accessor.SelectCand(Context(), static_cast<int>(index)); }

// ---------------------------------------------------------------------------
// Placing and drawing.

void CIncrementTip::SetHelpWndPos() {
  if (!IsWindow()) return;
  // Vertical text keeps the top right corner in place and grows to the left, other text keeps the
  // top left one. The borders are added because the measured size covers the client area alone.
  const SIZE size = ShownSize();
  const int w = size.cx + 2 * GetSystemMetrics(SM_CXBORDER);
  const int h = size.cy + 2 * GetSystemMetrics(SM_CYBORDER);
  RECT r = m_bVertical ? RECT{m_rcTip.right - w, m_rcTip.top, m_rcTip.right, m_rcTip.top + h}
                       : RECT{m_rcTip.left, m_rcTip.top, m_rcTip.left + w, m_rcTip.top + h};
  ClipWorkArea(&r);
  m_rcTip = r;
  // While SetExpand has the tip hidden it is only moved, so it does not appear before the new size
  // is complete; SetExpand shows it itself.
  if (::IsWindowVisible(m_hWnd) || !m_bHideForUpdate) {
    ::ShowWindow(m_hWnd, SW_HIDE);
    ::MoveWindow(m_hWnd, r.left, r.top, r.right - r.left, r.bottom - r.top, FALSE);
    ::ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
    m_bShown = 1;
  } else {
    ::MoveWindow(m_hWnd, r.left, r.top, r.right - r.left, r.bottom - r.top, FALSE);
  }
}

void CIncrementTip::OnPaint(WPARAM, LPARAM) {
  PAINTSTRUCT ps{};
  HDC dc = ::BeginPaint(m_hWnd, &ps);
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  // Everything is drawn into a bitmap and copied over in one go, which avoids flicker. The bitmap
  // is taken out of the memory context before it is deleted.
  HDC memory = ::CreateCompatibleDC(dc);
  HBITMAP bitmap = ::CreateCompatibleBitmap(dc, client.right, client.bottom);
  HGDIOBJ kept = ::SelectObject(memory, bitmap);
  Draw(memory, client);
  ::BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
  ::SelectObject(memory, kept);
  ::DeleteObject(bitmap);
  ::DeleteDC(memory);
  ::EndPaint(m_hWnd, &ps);
}

// The window's device context starts at the window's own corner, frame included, so the screen
// rectangle is shifted to begin at 0, 0.
void CIncrementTip::OnNcPaint() {
  RECT r{};
  ::GetWindowRect(m_hWnd, &r);
  ::OffsetRect(&r, -r.left, -r.top);
  HDC dc = ::GetWindowDC(m_hWnd);
  DrawWindowFrame(dc, &r);
  ::ReleaseDC(m_hWnd, dc);
}

void CIncrementTip::drawLine(HDC dc, int x1, int y1, int x2, int y2, int width, COLORREF colour) {
  HPEN pen = ::CreatePen(PS_SOLID, width, colour);
  HGDIOBJ kept = ::SelectObject(dc, pen);
  ::MoveToEx(dc, x1, y1, nullptr);
  ::LineTo(dc, x2, y2);
  ::SelectObject(dc, kept);
  ::DeleteObject(pen);
}

// Draws background, footer, button and rows in that order, then makes, updates or removes the
// scroll bar to match the cached count. The row code relies on the text colour and the transparent
// background set here.
void CIncrementTip::Draw(HDC dc, RECT& rect) {
  HBRUSH back = ::CreateSolidBrush(::GetSysColor(COLOR_WINDOW));
  ::FillRect(dc, &rect, back);
  ::DeleteObject(back);
  HUCSDC context = UCSCreateDCU(dc);
  HANDLE font = createFont(context, m_bVertical, 0);
  HANDLE kept = UCSSelectFont(context, font);
  UCSSetTextColor(context, Palette(48));
  UCSSetBkMode(context, TRANSPARENT);
  drawFooter(context, dc);
  drawMenuBtn(dc, m_nPressArea == kAreaMenuButton);
  drawContents(context, dc);
  UCSSelectFont(context, kept);
  UCSDeleteFont(context, font);
  UCSDeleteDCU(context);
  if (m_nCount > m_nPageSize && m_nPageSize > 0) {
    if (!m_pScrollBar) showScrollBar(1, 0);
    if (m_pScrollBar) {
      SCROLLINFO info{};
      info.cbSize = sizeof info;
      info.fMask = SIF_ALL;
      // The bar counts pages, not candidates: 23 candidates at 10 a page give a maximum of 3, and
      // a page start of 20 gives position 2. OnScroll reads the same maximum back as its number of
      // pages.
      info.nMax = (m_nCount + m_nPageSize - 1) / m_nPageSize;
      info.nPage = 1;
      info.nPos = m_nPageStart / m_nPageSize;
      m_pScrollBar->SetScrollInfo(&info, 1);
    }
  } else if (m_pScrollBar) {
    showScrollBar(0, 0);
  }
  placeScrollBar();
}

// The bar is placed in screen coordinates, so it does not move along with the tip by itself. A
// move invalidates the tip, and the paint that follows comes here and puts the bar back in its
// strip. The tip is then placed just behind the bar so as not to cover it.
void CIncrementTip::placeScrollBar() {
  HWND bar = m_pScrollBar ? m_pScrollBar->GetWindow() : nullptr;
  if (!bar || !::IsWindowVisible(bar)) return;
  RECT w{};
  ::GetWindowRect(m_hWnd, &w);
  const RECT r = m_bVertical ? RECT{w.left + m_nFooterThick + 2, w.bottom - m_nScrollBarWidth - 1, w.right - 2,
                                    w.bottom - 1}
                             : RECT{w.right - m_nScrollBarWidth - 1, w.top + 2, w.right - 1,
                                    w.bottom - m_nFooterThick - 2};
  ::SetWindowPos(bar, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOACTIVATE | SWP_NOZORDER);
  ::SetWindowPos(m_hWnd, bar, 0, 0, 0, 0, kTopNoMove);
}

// Draws the footer from the cached texts. The one thing asked of the list is whether it can be
// locked: without it the counter is left out.
void CIncrementTip::drawFooter(HUCSDC context, HDC dc) {
  RECT footer{};
  if (!getFooterRect(footer)) return;
  DrawGradation(dc, Palette(7), Palette(8), m_bVertical ? 0 : 1, &footer);
  if (m_bVertical) {
    // Rows lie to the right: the gradient runs right to left.
    drawLine(dc, footer.right - 1, footer.top, footer.right - 1, footer.bottom, 1, Palette(3));
    footer.right -= 1;
  } else {
    drawLine(dc, footer.left, footer.top, footer.right, footer.top, 1, Palette(3));
    footer.top += 1;
  }
  // The counter is upright even when the rest is vertical, so it needs a font of its own, as it
  // did when it was measured.
  HANDLE plain = createFont(context, 0, 0);
  HANDLE kept = UCSSelectFont(context, plain);
  const SIZE widest = Extent(context, m_wsCounterWidest);
  if (LockAccessor()) {
    UnlockAccessor();
    const std::u16string counter = CounterText();
    const SIZE c = Extent(context, counter);
    UCSTextOutW(context, footer.right - 2 - c.cx, footer.bottom - 2 - c.cy, W(counter),
                static_cast<int>(counter.size()));
  }
  UCSSelectFont(context, kept);
  UCSDeleteFont(context, plain);

  RECT button{};
  getMenuBtnRect(button);
  const SIZE h1 = Extent(context, m_wsConfirmHelp), h2 = Extent(context, m_wsSelectHelp);
  // The help lines are centred across the footer as one band. Two lines of 14 make 32: the first
  // starts at 1, the second at 32 - 14 - 1 = 17.
  const int band = (m_wsConfirmHelp.empty() ? 0 : h1.cy + 2) + (m_wsSelectHelp.empty() ? 0 : h2.cy + 2);
  // Without a selection there is nothing to confirm, so the confirm line is grey. The colour is
  // changed back before the selection keys, which still work.
  if (m_nSelect < 0) UCSSetTextColor(context, ::GetSysColor(COLOR_GRAYTEXT));
  if (!m_bVertical) {
    // The help is centred between the button and the room for the widest counter, so it does not
    // shift as the counter changes. A button ending at 18, a right edge of 200 and a counter 35
    // wide leave 22 to 159; a line of 97 then starts at 42.
    const int from = button.right + 4, to = footer.right - 2 - widest.cx - 4;
    const int top = footer.top + (footer.bottom - footer.top - band) / 2;
    if (!m_wsConfirmHelp.empty()) {
      UCSTextOutW(context, from + std::max(0, (to - from - static_cast<int>(h1.cx)) / 2), top + 1, W(m_wsConfirmHelp),
                  static_cast<int>(m_wsConfirmHelp.size()));
    }
    if (m_nSelect < 0) UCSSetTextColor(context, ::GetSysColor(COLOR_MENUTEXT));
    if (!m_wsSelectHelp.empty()) {
      UCSTextOutW(context, from + std::max(0, (to - from - static_cast<int>(h2.cx)) / 2), top + band - h2.cy - 1,
                  W(m_wsSelectHelp), static_cast<int>(m_wsSelectHelp.size()));
    }
  } else {
    // Turned text extends to the left of the point it is drawn at, so the first line starts at the
    // band's right edge and the second is given its own thickness as an offset.
    const int from = button.bottom + 4, to = footer.bottom - 2 - widest.cy - 4;
    const int left = footer.left + (footer.right - footer.left - band) / 2;
    if (!m_wsConfirmHelp.empty()) {
      UCSTextOutW(context, left + band - 1, from + std::max(0, (to - from - static_cast<int>(h1.cx)) / 2),
                  W(m_wsConfirmHelp), static_cast<int>(m_wsConfirmHelp.size()));
    }
    if (m_nSelect < 0) UCSSetTextColor(context, ::GetSysColor(COLOR_MENUTEXT));
    if (!m_wsSelectHelp.empty()) {
      UCSTextOutW(context, left + h2.cy + 1, from + std::max(0, (to - from - static_cast<int>(h2.cx)) / 2),
                  W(m_wsSelectHelp), static_cast<int>(m_wsSelectHelp.size()));
    }
  }
}

void CIncrementTip::drawMenuBtn(HDC dc, int pressed) {
  RECT r{};
  if (!getMenuBtnRect(r)) return;
  if (m_bVertical) {
    drawLine(dc, r.right - 1, r.top, r.right - 1, r.bottom, 1, Palette(3));
    drawLine(dc, r.left, r.bottom - 1, r.right, r.bottom - 1, 1, Palette(3));
  } else {
    drawLine(dc, r.left, r.top, r.right, r.top, 1, Palette(3));
    drawLine(dc, r.right - 1, r.top, r.right - 1, r.bottom, 1, Palette(3));
  }
  // The framed button shows while it is pressed or the hover timer has marked it; otherwise the
  // plain bitmap is enough.
  if (pressed || m_nHoverArea == kAreaMenuButton) {
    DrawMenuButton(dc, &r, pressed, m_nHoverArea == kAreaMenuButton, 0);
  } else {
    DrawMenuBitmap(dc, &r, 0);
  }
}

// Page start and selection are the cached ones, but the end is bounded by the list's present
// count, so a list that shrank since the last Update is not read past its end.
void CIncrementTip::drawContents(HUCSDC context, HDC dc) {
  HIMC himc = Context();
  LPINPUTCONTEXT input = himc ? ImmLockIMC(himc) : nullptr;
  if (!input) return;
  if (m_Accessor.Lock(input)) {
    const int end = std::min(m_nPageStart + m_nPageSize, m_Accessor.GetCount());
    for (int i = m_nPageStart; i < end; ++i) {
      CBywayCandidateStr candidate;
      if (!m_Accessor.GetData(i, &candidate)) continue;
      const bool usage = m_bHasUsage && (candidate.m_nValue1 || candidate.m_nValue2);
      drawItem(context, dc, getRowRect(i - m_nPageStart), candidate, i == m_nSelect, usage, input);
    }
    m_Accessor.Unlock();
  }
  ImmUnlockIMC(himc);
}

// Draws the text, the comment in a column of its own, and a small triangle if the candidate has
// usage. A selected row gets a gradient with a second one a pixel inside it.
void CIncrementTip::drawItem(HUCSDC context, HDC dc, const RECT& row, const CBywayCandidateStr& candidate,
                             bool selected, bool usage, INPUTCONTEXT* input) {
  const int across = m_bVertical ? 0 : 1;
  if (selected) {
    DrawGradation(dc, Palette(53), Palette(54), across, &row);
    RECT inner = row;
    if (m_bVertical) {
      inner.top += 1;
      inner.bottom -= 1;
    } else {
      inner.left += 1;
      inner.right -= 1;
    }
    DrawGradation(dc, Palette(55), Palette(56), across, &inner);
    UCSSetTextColor(context, Palette(49));
  }
  // For vertical text x is the right edge of the line, as turned text extends to the left of it.
  const int x = m_bVertical ? row.right - 1 : row.left + 3;
  const int y = m_bVertical ? row.top + 3 : row.top + 1;
  const int length = m_bVertical ? row.bottom - y : row.right - x;
  // The triangle's 6 pixels are kept free in all rows once some candidate has usage, so the texts
  // are cut at the same place. A row from 0 to 200 leaves 197 from x = 3, and 191 with marks.
  const int room = length - (m_bHasUsage ? 6 : 0);
  const WCHAR* text = candidate.m_pText;
  clipTextOutW(context, x, y, room, text, static_cast<int>(quibtext::UnitLength(text)));
  // Comments start after the widest candidate, so they line up. With a widest text of 60 and a
  // room of 191, 131 remain; with nothing left the comment is dropped.
  if (room - m_nMaxCandLen > 0) {
    const std::u16string comment = createDispCommentStrW(input, candidate.m_pComment);
    clipTextOutW(context, m_bVertical ? x : x + m_nMaxCandLen, m_bVertical ? y + m_nMaxCandLen : y,
                 room - m_nMaxCandLen, W(comment), static_cast<int>(comment.size()));
  }
  if (usage) {
    const COLORREF colour = Palette(selected ? 52 : 51);
    HPEN pen = ::CreatePen(PS_SOLID, 1, colour);
    HBRUSH brush = ::CreateSolidBrush(colour);
    HGDIOBJ keptPen = ::SelectObject(dc, pen), keptBrush = ::SelectObject(dc, brush);
    POINT points[3];
    // The triangle is 8 across and 4 deep, centred across the row and pointing along the text. In
    // a row 20 thick it starts 6 in, with its tip at 10.
    if (m_bVertical) {
      const int m = row.left + (row.right - row.left - 8) / 2;
      points[0] = POINT{m, row.bottom - 6};
      points[1] = POINT{m + 8, row.bottom - 6};
      points[2] = POINT{m + 4, row.bottom - 2};
    } else {
      const int m = row.top + (row.bottom - row.top - 8) / 2;
      points[0] = POINT{row.right - 6, m};
      points[1] = POINT{row.right - 6, m + 8};
      points[2] = POINT{row.right - 2, m + 4};
    }
    ::Polygon(dc, points, 3);
    ::SelectObject(dc, keptPen);
    ::SelectObject(dc, keptBrush);
    ::DeleteObject(pen);
    ::DeleteObject(brush);
  }
  // The rows share one drawing context, so the next one would come out in the selected colour
  // without this.
  if (selected) UCSSetTextColor(context, Palette(48));
}

// ---------------------------------------------------------------------------
// The scroll bar.

void CIncrementTip::showScrollBar(int show, int repaint) {
  // Making the bar can stop half way, with an object but no window, so a later call tries the
  // window again. A bar that already has its window is left alone.
  if (show) {
    if (!m_pScrollBar) m_pScrollBar = new (std::nothrow) CMyScrollBar(m_hInst);
    if (m_pScrollBar && !m_pScrollBar->GetWindow() && IsWindow()) {
      m_pScrollBar->SetScrollSize(16, 16);
      const RECT r{0, 0, 10, 10};
      // The bar runs along the pages: down the rows across, across them down.
      m_pScrollBar->Create(m_bVertical ? 0 : 1, &r, m_hWnd, m_bVertical ? 0 : 1, 0);
      SCROLLINFO info{};
      info.cbSize = sizeof info;
      info.fMask = SIF_ALL;
      info.nMax = 1;
      info.nPage = 1;
      m_pScrollBar->SetScrollInfo(&info, 0);
      // The bar is hooked before it is shown, so that its first clicks already pass through
      // HookScrollBarProc.
      hookScrollBar(1);
      m_pScrollBar->ShowScrollBar(1);
    }
  } else if (m_pScrollBar) {
    // The hook comes off before the bar is deleted, while its window still exists to be given its
    // own procedure back.
    hookScrollBar(0);
    delete m_pScrollBar;
    m_pScrollBar = nullptr;
  }
  if (repaint && IsWindow()) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

int CIncrementTip::hookScrollBar(int on) {
  HWND bar = m_pScrollBar ? m_pScrollBar->GetWindow() : nullptr;
  return SubclassScrollBar(bar, on, &CIncrementTip::ScrollBarProc, kWindowProperty, this, &m_pfnOrgScrollProc);
}

// The hook is a plain function, so it finds its tip through the property set on the bar's window;
// without the property the message is answered with 0.
LRESULT CIncrementTip::ScrollBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = static_cast<CIncrementTip*>(::GetPropA(window, kWindowProperty));
  return self ? self->HookScrollBarProc(window, message, wParam, lParam) : 0;
}

LRESULT CIncrementTip::HookScrollBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // A press on the bar brings tip and bar to the top together. The message then goes on to the
  // bar's own procedure, so scrolling works as usual.
  if (message == WM_SETCURSOR && HIWORD(lParam) == WM_LBUTTONDOWN) SetWindowPos(HWND_TOP, 0, 0, 0, 0, kTopNoMove);
  return m_pfnOrgScrollProc ? ::CallWindowProcA(m_pfnOrgScrollProc, window, message, wParam, lParam) : 0;
}

// The bar gets the same arguments after the tip, and so ends up in front of it at HWND_TOP.
// Because position and size are passed on too, the flags should exclude both, as kTopNoMove does.
BOOL CIncrementTip::SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  if (!IsWindow() || !::SetWindowPos(m_hWnd, insertAfter, x, y, cx, cy, flags)) return 0;
  if (HWND bar = m_pScrollBar ? m_pScrollBar->GetWindow() : nullptr) {
    ::SetWindowPos(bar, insertAfter, x, y, cx, cy, flags);
  }
  return 1;
}

// Paging means selecting: the first candidate of the new page is asked for, and the page follows
// the selection. At 10 a page, going from page 0 to page 1 selects candidate 10.
int CIncrementTip::OnScroll(UINT code, UINT position) {
  HWND bar = m_pScrollBar ? m_pScrollBar->GetWindow() : nullptr;
  if (!bar || !::IsWindowVisible(bar)) return 1;
  const int page = m_pScrollBar->GetScrollPos();
  int low = 0, pages = 0;
  m_pScrollBar->GetScrollRange(&low, &pages);
  int next = page;
  bool force = false;
  switch (code) {
    case SB_LINEUP:
      if (page > 0) next = page - 1;
      // Back on the first page from a later candidate: the first one.
      if (next == 0 && m_nSelect > 0) force = true;
      break;
    case SB_LINEDOWN:
      if (page < pages - 1) next = page + 1;
      break;
    case SB_PAGEUP:
      next = std::max(page - 1, 0);
      break;
    case SB_PAGEDOWN:
      next = std::min(page + 1, pages - 1);
      break;
    case SB_THUMBPOSITION:
      next = static_cast<int>(position);
      // Dropping the thumb selects even on the page already shown, whereas dragging it acts only
      // when the page changes.
      force = true;
      break;
    case SB_THUMBTRACK:
      next = static_cast<int>(position);
      break;
    default:
      break;
  }
  if ((next != page || force) && next >= 0 && m_nPageSize >= 1) selectCursor(static_cast<ULONG>(m_nPageSize * next));
  return 1;
}

// ---------------------------------------------------------------------------
// Messages and the mouse.

BOOL CIncrementTip::WndProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // Cases that return 1 have set the result themselves; the others go on to the base class after
  // the work here.
  switch (message) {
    case WM_CREATE:
      OnCreate();
      break;
    case WM_DESTROY:
      // The timer is stopped while the window still exists, and the hover state is cleared for a
      // window made later.
      if (m_nHoverTimer) ::KillTimer(m_hWnd, kIncrementHoverTimer);
      m_nHoverTimer = 0;
      m_nHoverArea = kAreaNone;
      break;
    case WM_MOVE:
      ::InvalidateRect(m_hWnd, nullptr, TRUE);
      break;
    case WM_SHOWWINDOW:
      // The bar must go along with the tip when it is hidden. Draw makes it again at the next
      // paint if there is still more than one page.
      if (!wParam) showScrollBar(0, 0);
      break;
    case WM_SETCURSOR:
      *result = OnSetCursor(reinterpret_cast<HWND>(wParam), LOWORD(lParam), HIWORD(lParam));
      return 1;
    case WM_NCPAINT:
      OnNcPaint();
      *result = 1;
      return 1;
    case kIncrMsgMenu:
      OpenPopupMenu(static_cast<UINT>(wParam), lParam);
      *result = 1;
      return 1;
    case kScrollNotifyV:
    case kScrollNotifyH:
      OnScroll(LOWORD(wParam), HIWORD(wParam));
      break;
    default:
      break;
  }
  return CInfoTipMulti::WndProc(message, wParam, lParam, result);
}

int CIncrementTip::OnCreate() {
  POINT saved{};
  // Only whether a fixed position is saved is taken from here; the position itself is not used.
  m_bFixed = GetDefaultPos(&saved) ? 1 : 0;
  m_Accessor.Init(m_hParent);
  return 1;
}

// Presses are handled here because WM_SETCURSOR carries the mouse message that caused it. The
// position is asked for afresh, as this message has none.
int CIncrementTip::OnSetCursor(HWND window, UINT, UINT mouseMessage) {
  if (!window || !IsWindow()) return 0;
  POINT p{};
  ::GetCursorPos(&p);
  ::ScreenToClient(m_hWnd, &p);
  switch (mouseMessage) {
    case WM_RBUTTONDOWN:
      if (m_pHoverTip) m_pHoverTip->Close();
      ::PostMessage(m_hWnd, kIncrMsgMenu, 0, 0);
      return 1;
    case WM_MOUSEMOVE:
      if (getIncreUIFromPoint(p) == kAreaMenuButton) {
        if (!m_pHoverTip) m_pHoverTip = new (std::nothrow) CFuncToolTip;
        RECT button{};
        if (m_pHoverTip && getMenuBtnRect(button)) {
          m_pHoverTip->SetFuncNo(kMenuButtonFunction);
          m_pHoverTip->Open(m_hInst, m_hWnd, nullptr, &button, 0, nullptr);
        }
        // The timer marks the button as hovered at its first tick and then watches for the pointer
        // leaving, so it is started once and left running meanwhile.
        if (!m_nHoverTimer) m_nHoverTimer = ::SetTimer(m_hWnd, kIncrementHoverTimer, kHoverMs, nullptr) ? kIncrementHoverTimer : 0;
      } else if (m_pHoverTip) {
        m_pHoverTip->Close();
      }
      return 0;
    case WM_LBUTTONDOWN: {
      SetWindowPos(HWND_TOP, 0, 0, 0, 0, kTopNoMove);
      // The area pressed decides what moving and releasing do, until OnLButtonUp clears it.
      m_nPressArea = getIncreUIFromPoint(p);
      if (m_nPressArea == kAreaFooter) m_ptPress = p;
      if (m_nPressArea == kAreaMenuButton && m_pHoverTip) m_pHoverTip->Close();
      // Pressing a row selects it at once; it takes the release over a row to run the confirm
      // function.
      if (m_nPressArea == kAreaRows) {
        const int index = getCursorDataIndex();
        if (index >= 0) selectCursor(static_cast<ULONG>(index));
      }
      ::SetCapture(m_hWnd);
      ::InvalidateRect(m_hWnd, nullptr, TRUE);
      return 1;
    }
    default:
      return 0;
  }
}

int CIncrementTip::OnMouseMove(UINT) {
  if (!IsWindow()) return 0;
  POINT p{};
  ::GetCursorPos(&p);
  POINT client = p;
  ::ScreenToClient(m_hWnd, &client);
  if (m_nPressArea == kAreaFooter) {
    // The window itself stays put while an outline is dragged, so the distance is always taken
    // from the press. Once a drag has begun, moving back within the slack does not end it.
    const int dx = client.x - m_ptPress.x, dy = client.y - m_ptPress.y;
    if (m_bMoving || std::abs(dx) > kDragSlack || std::abs(dy) > kDragSlack) {
      // Each outline gets a second DrawUIBorder call with the same rectangle, either here before
      // the next one or in OnLButtonUp. Keep the calls paired.
      if (m_bMoving) DrawUIBorder(&m_rcDrag);
      m_bMoving = 1;
      RECT w{};
      ::GetWindowRect(m_hWnd, &w);
      ::OffsetRect(&w, dx, dy);
      m_rcDrag = w;
      DrawUIBorder(&m_rcDrag);
    }
  } else if (m_nPressArea == kAreaRows) {
    const int index = getCursorDataIndex();
    // The engine is asked only when the pointer reaches another row, not at each small move within
    // one.
    if (index >= 0 && index != m_nSelect) selectCursor(static_cast<ULONG>(index));
  }
  return 1;
}

int CIncrementTip::OnLButtonUp(UINT) {
  if (!IsWindow()) return 0;
  ::ReleaseCapture();
  POINT client{};
  ::GetCursorPos(&client);
  ::ScreenToClient(m_hWnd, &client);
  if (m_bMoving) {
    DrawUIBorder(&m_rcDrag);
    POINT at{m_bVertical ? m_rcDrag.right : m_rcDrag.left, m_rcDrag.top};
    // The base class is called directly because this class's SetPos ignores requests while the tip
    // is fixed, and the user may still drag a fixed tip. Vertical text passes the right edge, the
    // one it keeps.
    CInfoTip::SetPos(at);
    m_rcDrag = RECT{};
    m_bMoving = 0;
    m_bMovedByUser = 1;
  } else if (m_nPressArea == kAreaMenuButton) {
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    RECT button{};
    // The menu opens only if the button is also released over it, so sliding off cancels the
    // press.
    if (getMenuBtnRect(button) && ::PtInRect(&button, client)) {
      POINT corner{button.left, button.top}, far{button.right, button.bottom};
      ::ClientToScreen(m_hWnd, &corner);
      ::ClientToScreen(m_hWnd, &far);
      // The anchor is a member, not a local, because the posted message carries its address and is
      // handled after this method has returned.
      m_MenuAnchor.point = POINT{corner.x, far.y + 1};
      m_MenuAnchor.flag = 1;
      m_MenuAnchor.button = RECT{corner.x, corner.y, far.x, far.y};
      ::PostMessage(m_hWnd, kIncrMsgMenu, 1, reinterpret_cast<LPARAM>(&m_MenuAnchor));
    }
  } else if (m_nPressArea == kAreaRows && getIncreUIFromPoint(client) == kAreaRows) {
    // The candidate under the pointer is selected first, and then the function whose key the
    // footer shows as confirming is posted to the user-interface window. A release outside the
    // rows does neither.
    const int index = getCursorDataIndex();
    if (index >= 0) selectCursor(static_cast<ULONG>(index));
    ::PostMessage(m_hParent, kIncrMsgCommand, static_cast<WPARAM>(m_nKeyFuncNo), 0);
  }
  m_nPressArea = kAreaNone;
  return 1;
}

void CIncrementTip::OnTimer(UINT id, LPARAM lParam) {
  if (id == kDrmTimer) {
    ::KillTimer(m_hWnd, kDrmTimer);
    m_nDrmTimer = 0;
    _tagUIEXTRA* block = m_hParent ? UIExtraOf(m_hParent) : nullptr;
    CUIDrmWnd* window = block && block->pDrmWnd && block->pDrmWnd->IsWindow() ? block->pDrmWnd : nullptr;
    if (!window || !window->IsWindowVisible()) return;
    CBywayCandidateStr candidate;
    int index = -1, count = 0;
    CDrmIF* drm = nullptr;
    // The lookup runs for whatever is selected now, which may be later than the selection that
    // started the timer. The window is told to refresh even if nothing was found.
    if (SelectedCandidate(&candidate, &index, &count) && consultDrm(Context(), candidate, &drm)) {
      HandOverResult(drm, count, index, candidate.m_pText);
    }
    window->NotifyUpdate(0);
    if (!window->IsDrmMode()) ::InvalidateRect(window->m_hWnd, nullptr, TRUE);
    return;
  }
  if (id == kIncrementHoverTimer) {
    POINT p{};
    ::GetCursorPos(&p);
    ::ScreenToClient(m_hWnd, &p);
    const int area = getIncreUIFromPoint(p);
    // An unchanged area needs no repaint, and the timer goes on. When the pointer has left the
    // button the timer stops until OnSetCursor starts it again.
    if (area == m_nHoverArea) return;
    if (area == kAreaMenuButton) {
      m_nHoverArea = kAreaMenuButton;
    } else {
      ::KillTimer(m_hWnd, kIncrementHoverTimer);
      m_nHoverTimer = 0;
      m_nHoverArea = kAreaNone;
    }
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    return;
  }
  CInfoTipMulti::OnTimer(id, lParam);
}

// ---------------------------------------------------------------------------
// The menus.

int CIncrementTip::createNarrowKohoMenu(HIMC) {
  // Builds the rows in a fixed order: all, history if present, the dictionaries with hits, postal
  // codes if present. NarrowKoho decodes a choice by the same order, so the two must change
  // together. Gives the number of rows without the end row, or -1 if there is nothing to narrow
  // to.
  destroyNarrowKohoMenu();
  if (!LockAccessor()) return -1;
  const int hits = m_Accessor.GetHitDicCount();
  const bool history = m_Accessor.HasHistory() != 0;
  const bool postal = m_Accessor.HasPostal() != 0;
  const int entries = hits + (history ? 1 : 0) + (postal ? 1 : 0);
  if (entries < 1) {
    UnlockAccessor();
    return -1;
  }
  const int id = m_Accessor.GetNarrowDicID();
  // With history, three dictionaries and postal codes, history is row 1, the dictionaries 2 to 4
  // and postal codes 1 + 1 + 3 = 5. An id that matches none of them leaves row 0, all candidates,
  // marked.
  int marked = 0;
  if (id == CIncrementAccessor::kNarrowHistory && history) {
    marked = 1;
  } else if (id == CIncrementAccessor::kNarrowPostal && postal) {
    marked = 1 + (history ? 1 : 0) + hits;
  } else if (id != CIncrementAccessor::kNarrowAll && id != -1) {
    for (int n = 0; n < hits; ++n) {
      if (m_Accessor.GetHitDicInfo(n)->DicNo == id) marked = 1 + (history ? 1 : 0) + n;
    }
  }
  std::vector<std::u16string> texts{u"（すべて）"};
  if (history) texts.push_back(u"（確定履歴）");
  for (int n = 0; n < hits; ++n) {
    const CDicInfo* dic = m_Accessor.GetHitDicInfo(n);
    texts.push_back(dic ? dic->Hyoki : u"");
  }
  if (postal) texts.push_back(u"郵便番号辞書");
  // The names have been copied by now, as the dictionary entries belong to the locked block.
  UnlockAccessor();
  auto* table = new (std::nothrow) tagQBMENU[texts.size() + 1]();
  if (!table) return -1;
  for (size_t i = 0; i < texts.size(); ++i) {
    // The table outlives this method, so each text gets a copy of its own. An empty one is
    // replaced by a literal, which destroyNarrowKohoMenu recognises by its first character and
    // does not free.
    auto* copy = new char16_t[texts[i].size() + 1];
    std::copy(texts[i].begin(), texts[i].end(), copy);
    copy[texts[i].size()] = 0;
    table[i] = MenuRow(texts[i].empty() ? nullptr : copy, SelMenu_IncreNarrow, -1, kMenuRowEnabled);
    if (texts[i].empty()) {
      delete[] copy;
      table[i].pszText = u"";
    }
    table[i].fChecked = static_cast<int>(i) == marked ? 1 : 0;
    table[i].nDefState = 1;
  }
  // The end row stops the walk in destroyNarrowKohoMenu, which has no other count to go by.
  table[texts.size()] = MenuRow(nullptr, nullptr, kQBMenuEnd, kMenuRowRemoved);
  table[texts.size()].nCommand = kQBMenuEnd;
  g_pNarrowKohoMenu = table;
  return static_cast<int>(texts.size());
}

void CIncrementTip::destroyNarrowKohoMenu() {
  if (!g_pNarrowKohoMenu) return;
  for (tagQBMENU* row = g_pNarrowKohoMenu; row->nFunc != kQBMenuEnd; ++row) {
    // Texts must be freed before the table that holds their pointers.
    const auto* text = static_cast<const char16_t*>(row->pszText);
    if (text && text[0]) delete[] text;
  }
  delete[] g_pNarrowKohoMenu;
  g_pNarrowKohoMenu = nullptr;
}

// Turns a row of the narrowing menu back into an id for the engine. With history and three
// dictionaries, choice 3 gives n = 1, the second dictionary, and choice 5 is postal codes. The
// list is read again, so a choice that no longer fits gives -1 and nothing is sent.
void CIncrementTip::NarrowKoho(ULONG choice) {
  HIMC context = Context();
  if (!context) return;
  int value = -1;
  if (choice == 0) {
    value = CIncrementAccessor::kNarrowAll;
  } else if (LockAccessor()) {
    const bool history = m_Accessor.HasHistory() != 0;
    const bool postal = m_Accessor.HasPostal() != 0;
    const int hits = m_Accessor.GetHitDicCount();
    const int n = static_cast<int>(choice) - 1 - (history ? 1 : 0);
    if (choice == 1 && history) {
      value = CIncrementAccessor::kNarrowHistory;
    } else if (n >= 0 && n < hits) {
      value = m_Accessor.GetHitDicInfo(n)->DicNo;
    } else if (postal && static_cast<int>(choice) - (history ? 1 : 0) == hits + 1) {
      value = CIncrementAccessor::kNarrowPostal;
    }
    UnlockAccessor();
  }
  if (value < 0) return;
  QUIBCEPACKET packet{};
  packet.wArg[0] = static_cast<WORD>(value);
  ImmEscapeA(GetKeyboardLayout(0), context, kIncrNarrowEscape, &packet);
}

void CIncrementTip::PrepareMenu() {
  IncrMenuTbl[kRowFixPos].fChecked = m_bFixed ? 1 : 0;
  IncrMenuTbl[kRowExpand].fChecked = IsExpand() ? 1 : 0;
  // All optional rows are taken away first and then switched on as needed, so nothing is left from
  // the last time. A restricted menu keeps just the first two.
  for (int row = kRowEndMode; row <= kRowDrmHide; ++row) IncrMenuTbl[row].nState = kMenuRowRemoved;
  if (!m_bRestrictedMenu) {
    IncrMenuTbl[kRowEndMode].nState = IncrMenuTbl[kRowSeparator1].nState = IncrMenuTbl[kRowAlphabet].nState = kMenuRowEnabled;
    // The pointer is cleared before createNarrowKohoMenu frees the old table, so the row does not
    // keep a stale submenu if no new one is made.
    IncrMenuTbl[kRowNarrow].pSubMenu = nullptr;
    const int entries = createNarrowKohoMenu(Context());
    if (entries >= 1) {
      IncrMenuTbl[kRowNarrow].nState = kMenuRowEnabled;
      IncrMenuTbl[kRowNarrow].pSubMenu = g_pNarrowKohoMenu;
    }
    PrepareDrmRows();
  }
}

void CIncrementTip::PrepareDrmRows() {
  _tagUIEXTRA* block = m_hParent && ::IsWindow(m_hParent) ? UIExtraOf(m_hParent) : nullptr;
  if (!IsDrmWindowEnable() || !block) return;
  HIMC context = Context();
  // A visible reference window offers the matching hide row, by its mode. Otherwise usage is
  // offered when the candidate has an id and examples are held, and the dictionary if it is
  // enabled. The separator comes with the row below it.
  if (block->pDrmWnd && block->pDrmWnd->IsWindow() && block->pDrmWnd->IsWindowVisible()) {
    IncrMenuTbl[kRowSeparator2].nState = kMenuRowEnabled;
    IncrMenuTbl[block->pDrmWnd->IsDrmMode() ? kRowDrmHide : kRowUsageHide].nState = kMenuRowEnabled;
    return;
  }
  CBywayCandidateStr candidate;
  int index = -1, count = 0;
  const bool ids = SelectedCandidate(&candidate, &index, &count) && (candidate.m_nValue1 || candidate.m_nValue2);
  bool examples = false;
  {
    // The inner block ends the lock before the dictionary check uses the context.
    LockedContext locked(context);
    const auto* held = locked.info ? static_cast<const std::vector<CYoureiComment*>*>(locked.info->pHomonymExamples)
                                   : nullptr;
    examples = held && !held->empty();
  }
  if (ids && examples) {
    IncrMenuTbl[kRowSeparator2].nState = IncrMenuTbl[kRowUsageShow].nState = kMenuRowEnabled;
  } else if (isDrtEnabled(context)) {
    IncrMenuTbl[kRowSeparator2].nState = IncrMenuTbl[kRowDrmShow].nState = kMenuRowEnabled;
  }
}

void CIncrementTip::OpenPopupMenu(UINT atAnchor, LPARAM anchor) {
  PrepareMenu();
  POINT at{};
  RECT button{};
  int flag = 0;
  // The anchor is read only when the first argument is set: the menu button sends one, while a
  // right click sends 0 for both and the menu opens by the pointer.
  const auto* record = reinterpret_cast<const decltype(m_MenuAnchor)*>(anchor);
  if (atAnchor && record) {
    at = record->point;
    button = record->button;
    flag = record->flag;
  } else {
    ::GetCursorPos(&at);
    at.x += 4;
  }
  const RECT place{at.x, at.y, at.x, at.y};
  PopupMenu(m_hParent, &place, IncrMenuTbl, flag, flag ? &button : nullptr, 0, nullptr, 0, 0, 0, nullptr);
}

void CIncrementTip::SelectPopupMenu(ULONG item, _tagUIEXTRA* block) {
  if (item == 0) {
    // Only the tip's own flag changes here; Close writes it to the shared settings.
    m_bFixed = !m_bFixed;
  } else if (item == 1) {
    SetExpand(!IsExpand());
  } else if (item == 2 && block) {
    // The chosen row's place in the narrowing menu: the menu index counts
    // the main table's shown rows before it.
    int before = 0;
    // Only the narrowing row has a submenu, so the walk stops there. With fixing, expanding,
    // ending, a separator and alphabet shown before it, before is 5, and a menu index of 7 means
    // row 2 of the submenu. Separators count as well.
    for (int row = 0; row < kIncrMenuRows && !IncrMenuTbl[row].pSubMenu; ++row) {
      if (IncrMenuTbl[row].nState != kMenuRowRemoved && IncrMenuTbl[row].nFunc != kQBMenuEnd) ++before;
    }
    NarrowKoho(static_cast<ULONG>(block->nMenuIndex - before));
  }
}

void CIncrementTip::SetExpand(int expand) {
  // The scale must be set before Update, which measures with the font made from it.
  m_nFontScale = expand ? 200 : 100;
  // A reference window beside the tip steps aside while the tip takes its
  // new size and comes back in the same text size.
  CUIDrmWnd* reference = OwnDrmWnd();
  if (reference && !reference->IsWindowVisible()) reference = nullptr;
  if (reference) reference->ShowWindow(SW_HIDE);
  // The flag works together with hiding the window: SetHelpWndPos checks both, and would show the
  // tip at once if it were still visible.
  m_bHideForUpdate = 1;
  if (IsWindow()) ::ShowWindow(m_hWnd, SW_HIDE);
  Update();
  if (m_hParent) ::SendMessageA(m_hParent, WM_USER + 140, 0, 0);
  m_bHideForUpdate = 0;
  if (IsWindow()) ::ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
  if (reference) {
    reference->SetTextMaximize(expand, 1);
    reference->ShowWindow(SW_SHOWNOACTIVATE);
  }
}

// ---------------------------------------------------------------------------
// Positions and updates.

void CIncrementTip::SetPos(POINT& point) {
  // Callers that let the tip follow the text cannot move it while it is fixed; the user's drag
  // goes past this check.
  if (IsWindowFixed()) return;
  CInfoTip::SetPos(point);
}

// Vertical and horizontal text have separate flags and places. The result is 1 only for a fixed
// tip with a complete place, so callers should go by it and not by the point, which is filled in
// before the last check.
int CIncrementTip::GetDefaultPos(POINT* point) {
  const tag_WindowPosState* saved = SavedPositions();
  if (!saved) return 0;
  const INT fixed = m_bVertical ? saved->bVertFixed : saved->bHorzFixed;
  if (!fixed) return 0;
  const INT* pos = m_bVertical ? saved->VertPos : saved->HorzPos;
  if (point) *point = POINT{pos[0], pos[1]};
  return pos[0] != static_cast<INT>(0x80000000) && pos[1] != static_cast<INT>(0x80000000) ? 1 : 0;
}

void CIncrementTip::SetDefaultPos(int fixed, POINT& point) {
  tag_WindowPosState* saved = SavedPositions();
  if (!saved) return;
  INT& flag = m_bVertical ? saved->bVertFixed : saved->bHorzFixed;
  INT* pos = m_bVertical ? saved->VertPos : saved->HorzPos;
  // Compared before anything is written, since afterwards old and new would be the same.
  const bool changed = flag != fixed || pos[0] != point.x || pos[1] != point.y;
  CheckIncreWndStatusChanged(changed ? 1 : 0);
  flag = fixed;
  pos[0] = point.x;
  pos[1] = point.y;
}

void CIncrementTip::Close() {
  showScrollBar(0, 0);
  if (m_nDrmTimer && IsWindow()) ::KillTimer(m_hWnd, m_nDrmTimer);
  m_nDrmTimer = 0;
  // The place is read before the base class closes the window, while there is still a rectangle to
  // read. Vertical text saves its right edge, the one it keeps when its size changes.
  if (IsWindow()) {
    RECT r{};
    ::GetWindowRect(m_hWnd, &r);
    POINT at{m_bVertical ? r.right : r.left, r.top};
    SetDefaultPos(m_bFixed, at);
  }
  CInfoTipMulti::Close();
}

// Measures again and compares with the old figures. A changed size means placing the window anew;
// otherwise a repaint is enough, done at once so that the selection follows the key without delay.
void CIncrementTip::Update() {
  const SIZE before{m_nStrWidth, m_nStrHeight};
  const SIZE beforeExp{m_nExpWidth, m_nExpHeight};
  const int expand = m_bExpand;
  const int selection = m_nSelect, count = m_nCount;
  SetStringData();
  if (count != m_nCount && OwnDrmWnd()) {
    // Another list: the comment window goes until it is asked for again.
    if (HIMC context = Context()) {
      // This escape takes the function's number itself in the data argument, not a pointer to it.
      ImmEscapeA(GetKeyboardLayout(0), context, kEscapeRunFunction, reinterpret_cast<LPVOID>(kCommentOffFunction));
    }
  } else if (selection != m_nSelect) {
    updateDrmWindow();
  }
  if (expand != m_bExpand || before.cx != m_nStrWidth || before.cy != m_nStrHeight || beforeExp.cx != m_nExpWidth ||
      beforeExp.cy != m_nExpHeight) {
    SetHelpWndPos();
  } else if (IsWindow()) {
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    ::UpdateWindow(m_hWnd);
  }
}

// ---------------------------------------------------------------------------
// The reference window beside the tip.

CUIDrmWnd* CIncrementTip::OwnDrmWnd() {
  // The block has one reference window for the whole interface, so it counts as this tip's only if
  // it was opened beside this window.
  _tagUIEXTRA* block = m_hParent && ::IsWindow(m_hParent) ? UIExtraOf(m_hParent) : nullptr;
  CUIDrmWnd* window = block ? block->pDrmWnd : nullptr;
  return window && window->IsWindow() && m_hWnd && window->m_hCandWnd == m_hWnd ? window : nullptr;
}

// The index and count are set even on failure: -1 and 0 when the list cannot be locked, and the
// real count when there is merely no selection.
bool CIncrementTip::SelectedCandidate(CBywayCandidateStr* candidate, int* index, int* count) {
  *index = -1;
  *count = 0;
  if (!LockAccessor()) return false;
  *count = m_Accessor.GetCount();
  const int selected = m_Accessor.GetSelectIndex();
  const bool found = *count > 0 && selected >= 0 && m_Accessor.GetData(selected, candidate);
  if (found) *index = selected;
  UnlockAccessor();
  return found;
}

int CIncrementTip::isDrtEnabled(HIMC context) { return IsDrtEnabled(context) ? 1 : 0; }

// Asks the engine to look the candidate up; the interface comes back in the packet. It is handed
// out even when the result is 0, so a caller must check the return value before using its keyword
// result.
int CIncrementTip::consultDrm(HIMC context, CBywayCandidateStr& candidate, CDrmIF** out) {
  if (out) *out = nullptr;
  if (!context || !candidate.m_pText || !candidate.m_pText[0]) return 0;
  std::u16string keyword(reinterpret_cast<const char16_t*>(candidate.m_pText));
  QUIBCEPACKET packet{};
  // The five words of the lookup's kind and ranges stay 0; the candidate's
  // text is the keyword, searched as one target.
  packet.wArg[6] = 1;
  packet.pDrmIF = nullptr;
  // The packet points into the local copy of the text, which has to live until the escape returns.
  packet.pArg[3] = keyword.data();
  ImmEscapeA(GetKeyboardLayout(0), context, CDrmReference::kConsultEscape, &packet);
  auto* drm = static_cast<CDrmIF*>(packet.pDrmIF);
  if (out) *out = drm;
  return drm && drm->GetKeywordSearchResult() ? 1 : 0;
}

int CIncrementTip::OpenDrmWindow(ULONG, INPUTCONTEXT*, _tagUIEXTRA* block, _tagQUIBINFO* info) {
  // There must be a visible tip for the reference window to stand beside.
  if (!block || !IsDrmWindowEnable() || !IsWindow() || !::IsWindowVisible(m_hWnd)) return 0;
  // Beside the tip along its lines, else across them (turned); nowhere
  // when no side of the work area leaves 150 pixels.
  const int turned = DrmWindowSide();
  if (turned < 0) return 0;
  HIMC context = Context();
  CBywayCandidateStr candidate;
  int index = -1, count = 0;
  SelectedCandidate(&candidate, &index, &count);
  bool shown = false, made = false;
  CUIDrmWnd* window = ReadyDrmWindow(block, turned, &shown, &made);
  if (shown) return 1;
  if (!window) return 0;
  // Only a window just made needs the candidate's id and the text size from here.
  if (made) {
    window->SetCurrentID(candidate.m_nValue1, candidate.m_nValue2, 0);
    window->SetTextMaximize(IsExpand(), 0);
  }
  // The window reads the list through this tip's own accessor, so it depends on the tip for as
  // long as it uses it.
  window->SetCandAccessor(&m_Accessor);
  CDrmIF* drm = nullptr;
  if (consultDrm(context, candidate, &drm)) {
    HandOverResult(drm, count, index, candidate.m_pText);
    // The window takes an interface only once its mode is decided.
    window->checkWickettMode();
    window->UpdateContent(drm, 0);
  }
  window->UpdateHomonym(info ? static_cast<const std::vector<CYoureiComment*>*>(info->pHomonymExamples) : nullptr, 0);
  return ShowDrmWindow(block, window);
}

void CIncrementTip::updateDrmWindow() {
  _tagUIEXTRA* block = m_hParent && ::IsWindow(m_hParent) ? UIExtraOf(m_hParent) : nullptr;
  CUIDrmWnd* window = block && block->pDrmWnd && block->pDrmWnd->IsWindow() ? block->pDrmWnd : nullptr;
  // A reference window that stands beside another window is not this tip's to update.
  if (window && window->m_hCandWnd != m_hWnd) return;
  if (window && window->IsWindowVisible()) {
    CBywayCandidateStr candidate;
    int index = -1, count = 0;
    SelectedCandidate(&candidate, &index, &count);
    // The id changes at once; the slower lookup is left to the timer.
    window->SetCurrentID(candidate.m_nValue1, candidate.m_nValue2, 0);
  }
  if (!IsWindow()) return;
  // Restarting the timer puts the lookup off until the selection has rested for 50 ms: five quick
  // steps lead to one lookup. OnTimer checks again that the window is visible, since it may be
  // gone by then.
  if (m_nDrmTimer) ::KillTimer(m_hWnd, m_nDrmTimer);
  m_nDrmTimer = ::SetTimer(m_hWnd, kDrmTimer, kDrmDelayMs, nullptr);
}
