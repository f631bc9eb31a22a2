/*
 * Shows the input context's guide line in a small popup: a typed code with its preview character,
 * a row of numbered candidates, or plain text. CreateGuideWindow sizes and places the window by
 * the kind in the block, and painting locks the block again and draws from it. Window longs hold
 * the UI window, kind, hot and pressed items, cell count and capture state, while g holds what the
 * process shares: tip, timers, drag and menu request. Mouse input is hit-tested to an item number
 * and sent to the context as an escape, so the window changes no candidate itself.
 */
#include "ui/guide_wnd.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "common/quibce_packet.h"
#include "platform/core/launch.h"
#include "platform/core/module_instance.h"
#include "platform/core/prof_item_table.h"
#include "platform/core/prof_setting.h"
#include "platform/core/prof_setting_internal.h"
#include "platform/core/shared_data.h"
#include "platform/core/system_query.h"
#include "platform/imm.h"
#include "platform/windows.h"
#include "shell/ime_blocks.h"
#include "shell/ime_menu.h"
#include "ui/comp_str_wnd.h"
#include "ui/func_tool_tip.h"
#include "ui/ime_ui_wnd.h"
#include "ui/locked_context.h"
#include "ui/navi_link.h"
#include "ui/qb_menu.h"
#include "ui/status_mode.h"
#include "ui/text_pal_send.h"
#include "ui/ucs_text.h"
#include "ui/ui_color.h"
#include "ui/ui_draw.h"
#include "ui/ui_exports.h"
#include "ui/ui_extra.h"
#include "ui/ui_messages.h"
#include "ui/ui_placement.h"
#include "ui/tray_icon.h"
#include "shell/ime_entry.h"

const char kQuibHomePage[] = "https://quib.example.org/";

namespace {

// Height of the caption strip, and also the width of the square-like buttons: everything but the
// pin, caption and close button starts at y = C.
constexpr int C = kGuideCaptionHeight;
// WS_POPUP, WS_DISABLED and WS_BORDER. Being disabled, the window takes no focus on a click and
// learns of the mouse through WM_SETCURSOR until it holds the capture.
constexpr DWORD kGuideStyle = 0x88800000;
constexpr DWORD kGuideExStyle = 0x100;
constexpr DWORD kKindCode = 1;
constexpr DWORD kKindCandidates = 2;
// A flag that may stand beside the kinds above; a block with it set no longer equals kKindCode or
// kKindCandidates and is painted as text.
constexpr DWORD kKindComment = 0x100;
// A bit of dwGuideFlags, unrelated to kKindCandidates although the value is the same.
constexpr DWORD kShowCodeText = 2;
constexpr BYTE kAttrHighlighted = 19;
constexpr DWORD kRadicalInput = 9;
// Items 1 to 10 are cells, so an item constant within that range would be mistaken for one by
// IsCell. The same bound caps dwGuideCount before cells are drawn or stored.
constexpr int kMaxCells = 10;

// Timer ids on the guide window, which OnTimer tells apart: a 50 ms one-shot follow check, the 500
// ms delay and 50 ms rate of a held arrow, and the 100 ms hover poll.
constexpr UINT_PTR kGuideFollowTimer = 5;
constexpr UINT_PTR kTimerRepeatFirst = 6;
constexpr UINT_PTR kTimerRepeat = 7;
constexpr UINT_PTR kTimerHot = 10;

// Takes the zero-based cell index, one less than the item number.
constexpr UINT kEscSelectCell = 0x82B;
// Takes the same values as dwCodeKind: 0 for Shift JIS, 1 for JIS, 2 for kuten.
constexpr UINT kEscCodeKind = 0x81B;
// This and the next three are function numbers, passed as the data of kEscapeRunFunction rather
// than as escape codes.
constexpr DWORD kFuncCellCommit = 0xF5;
constexpr DWORD kFuncCodeKind = 0x6A;
constexpr DWORD kFuncPrevGroup = 0x71;
constexpr DWORD kFuncNextGroup = 0x70;

// What every guide window of the process shares.
struct Shared {
  // Owned here: Hover creates it on first need, and WM_DESTROY or Reset deletes it.
  CFuncToolTip* tip = nullptr;
  // The function number the pointer last rested on, -1 for none. It keeps Hover from reopening the
  // tip on each mouse message over the same button.
  int tipNumber = -1;
  UINT_PTR followTimer = 0;
  // Nonzero while the hover poll runs, so that Hover does not restart the interval with each mouse
  // message.
  UINT_PTR hotTimer = 0;
  // Id of whichever repeat timer is running, since the first delay and the steady rate use
  // different ids.
  UINT_PTR repeatTimer = 0;
  // The move in progress.
  RECT moveRect{};
  SIZE moveSize{};
  // Distance from the window's corner to the pointer at the press, which keeps the grabbed spot
  // under the pointer during a drag.
  POINT moveOffset{};
  // The application window as the following check saw it last.
  LONG appLeft = kUIUnplaced;
  // Starting unplaced makes the first following check find a difference and record the
  // application's real position.
  LONG appBottom = kUIUnplaced;
  // The menu request handed with kMsgGuideMenu.
  POINT menuPoint{};
  int menuAdjust = 0;
  RECT menuArea{};
  // Begins at 1, so a first UpdateFuncBitmap(1) returns without writing; FuncBtmp must then
  // already hold the normal names.
  int hicolor = 1;
  // When set, receives the menu in place of PopupMenu.
  guide_testing::MenuOpener opener = nullptr;
};
Shared g;

bool Live(HWND window) { return window && IsWindow(window); }

LONG_PTR Long(HWND window, int index) { return GetWindowLongA(window, index); }
void SetLong(HWND window, int index, LONG_PTR value) { SetWindowLongA(window, index, value); }

HWND UIWindowOf(HWND guide) { return reinterpret_cast<HWND>(Long(guide, kGuideLongUIWindow)); }
HIMC ContextOfUI(HWND uiWindow) {
  return uiWindow ? reinterpret_cast<HIMC>(GetWindowLongA(uiWindow, kUIWndLongContext)) : nullptr;
}

// The data travels as a plain number in the pointer argument. Without a context nothing is sent.
void Escape(HIMC context, UINT code, UINT_PTR data) {
  if (context) ImmEscapeA(GetKeyboardLayout(0), context, code, reinterpret_cast<LPVOID>(data));
}
void EscapeFromGuide(HWND guide, UINT code, UINT_PTR data) { Escape(ContextOfUI(UIWindowOf(guide)), code, data); }

// One unplaced coordinate is enough to discard the stored position.
bool Unset(const INT* position) {
  return position[0] == static_cast<INT>(kUIUnplaced) || position[1] == static_cast<INT>(kUIUnplaced);
}

// The context's guide line, read in place; null when the block is missing
// or too small to be this input method's.
class GuideLine {
 public:
  // The size is checked before the lock, so a smaller block is not read as a QuibGuideLineBlock.
  // Callers must test line for null.
  explicit GuideLine(INPUTCONTEXT* input) : input_(input) {
    if (!input_ || !input_->hGuideLine) return;
    if (ImmGetIMCCSize(input_->hGuideLine) < sizeof(QuibGuideLineBlock)) return;
    line = static_cast<QuibGuideLineBlock*>(ImmLockIMCC(input_->hGuideLine));
  }
  // Reads the input context again to unlock, so a GuideLine has to be declared after the
  // LockedContext it uses and thus be destroyed before it.
  ~GuideLine() {
    if (line) ImmUnlockIMCC(input_->hGuideLine);
  }
  GuideLine(const GuideLine&) = delete;
  GuideLine& operator=(const GuideLine&) = delete;
  QuibGuideLineBlock* line = nullptr;

 private:
  INPUTCONTEXT* input_;
};

// The kind the window was last laid out for, not the block's current one. FollowCheck sets it to 0
// to force a new layout, and until then only the pin, close button and caption can be hit.
int Kind(HWND guide) { return static_cast<int>(Long(guide, kGuideLongKind)); }
bool CodeKinds(int kind) { return kind == 1 || kind == 2; }

// Right and bottom edges are outside, so rectangles that touch do not both claim a point.
bool In(POINT p, LONG left, LONG top, LONG right, LONG bottom) {
  return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
}

// The rectangle of an item in client coordinates (empty for none).
RECT ItemRect(HWND guide, int item) {
  // Rectangles are worked out from the current client size on each call. Painting repeats several
  // of these formulas, so a change here must be made there too or clicks miss what is drawn.
  RECT client{};
  GetClientRect(guide, &client);
  const LONG R = client.right;
  const LONG B = client.bottom;
  const LONG cw = SysCharWidth;
  switch (item) {
    case kGuidePin:
      return RECT{0, 0, C - 1, C - 1};
    case kGuideClose:
      return RECT{R - C + 1, 0, R, C - 1};
    case kGuideCaption:
      return RECT{C, 0, R - C, C - 1};
    case kGuideCodeKind:
      return RECT{0, C, 8 * cw, B};
    case kGuidePrevGroup:
      // The three buttons at the right each take a column C wide, less one pixel on the left that
      // separates them.
      return RECT{R - 3 * C + 1, C, R - 2 * C, B};
    case kGuideNextGroup:
      return RECT{R - 2 * C + 1, C, R - C, B};
    case kGuideMenuButton:
      return RECT{R - C + 1, C, R, B};
    case kGuidePreview:
      return RECT{22 * cw + 2, C + 4, 22 * cw + 2 + htWin1, C + 4 + htWin1};
    default:
      // Cells are four system characters wide and start at column 22. With an 8-pixel character,
      // item 3 spans 176 + 64 = 240 up to, but not including, 272.
      if (item >= 1 && item <= kMaxCells) return RECT{22 * cw + 4 * cw * (item - 1), C, 22 * cw + 4 * cw * item, B};
      return RECT{};
  }
}

bool PreviewPresent(HWND guide) {
  LockedContext locked(ContextOfUI(UIWindowOf(guide)));
  GuideLine guideLine(locked.input);
  return guideLine.line && guideLine.line->dwGuideCount != 0;
}

// Which buttons exist for a kind: the arrows need candidates, while the code-kind and menu buttons
// serve both code kinds.
bool Allowed(int kind, int item) {
  switch (item) {
    case kGuideCodeKind:
    case kGuideMenuButton:
      return CodeKinds(kind);
    case kGuidePrevGroup:
    case kGuideNextGroup:
      return kind == 2;
    default:
      return true;
  }
}

// Tests the caption strip, then the buttons, then the preview or cells, and the first hit wins.
// Answers 0 when nothing is under the point.
int HitTestClient(HWND guide, POINT p) {
  const int kind = Kind(guide);
  for (int item : {kGuidePin, kGuideClose, kGuideCaption}) {
    const RECT r = ItemRect(guide, item);
    if (In(p, r.left, r.top, r.right, r.bottom)) return item;
  }
  if (CodeKinds(kind)) {
    for (int item : {kGuideCodeKind, kGuidePrevGroup, kGuideNextGroup, kGuideMenuButton}) {
      if (!Allowed(kind, item)) continue;
      const RECT r = ItemRect(guide, item);
      if (In(p, r.left, r.top, r.right, r.bottom)) return item;
    }
  }
  if (kind == 1) {
    const RECT r = ItemRect(guide, kGuidePreview);
    // The rectangle is checked first so that the context is locked only when the pointer is really
    // over the preview.
    if (In(p, r.left, r.top, r.right, r.bottom) && PreviewPresent(guide)) return kGuidePreview;
  }
  if (kind == 2) {
    // The count was stored by the last PaintCodeGuide, so a cell can be hit only once it has been
    // drawn; after a new layout it is 0 until the paint.
    const int cells = static_cast<int>(std::min<LONG_PTR>(Long(guide, kGuideLongCells), kMaxCells));
    for (int i = 1; i <= cells; ++i) {
      const RECT r = ItemRect(guide, i);
      if (In(p, r.left, r.top, r.right, r.bottom)) return i;
    }
  }
  return 0;
}

bool IsCell(int item) { return item >= 1 && item <= kMaxCells; }

// ---------------------------------------------------------------------------
// Drawing.

COLORREF Named(int named) { return CUIColor::QuibColorToRGB(static_cast<QBCOL>(named)); }

void DrawCodeButton(HWND guide, HDC dc, int pressed) {
  if (!CodeKinds(Kind(guide))) return;
  LockedContext locked(ContextOfUI(UIWindowOf(guide)));
  if (!locked.input) return;
  RECT client{};
  GetClientRect(guide, &client);
  const RECT r{0, C, 8 * SysCharWidth, client.bottom};
  // 1 is pressed, 2 is hot and 0 is normal; pressed wins over hot. The text colours 28, 27 and 26
  // follow the same order.
  const int state = pressed ? 1 : Long(guide, kGuideLongHot) == kGuideCodeKind ? 2 : 0;
  DrawFlatButton(dc, &r, state);
  // Without the private block the button keeps its face but gets no label.
  if (!locked.info) return;
  // Each label fills eight half-width columns, a kanji counting as two, to match the button's
  // width of eight system characters. A value other than 1 or 2 shows Shift JIS.
  const char16_t* label = locked.info->dwCodeKind == 1   ? u"   JIS  "
                          : locked.info->dwCodeKind == 2 ? u"  区点  "
                                                         : u" ｼﾌﾄJIS ";
  HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FIXED_FONT));
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const COLORREF oldColour = SetTextColor(dc, Named(state == 1 ? 28 : state == 2 ? 27 : 26));
  HUCSDC ucs = UCSCreateDCU(dc);
  SIZE size{};
  const int length = static_cast<int>(std::char_traits<char16_t>::length(label));
  UCSSetTextColor(ucs, Named(state == 1 ? 28 : state == 2 ? 27 : 26));
  UCSSetBkMode(ucs, TRANSPARENT);
  UCSGetTextExtentPoint32W(ucs, label, length, &size);
  // Centres the label: a 56-pixel text in a 64-pixel button starts 4 pixels in. The offset goes
  // negative if the text is wider than the button.
  UCSTextOutW(ucs, r.left + (r.right - r.left - size.cx) / 2, r.top + (r.bottom - r.top - size.cy) / 2, label,
              length);
  UCSDeleteDCU(ucs);
  SetTextColor(dc, oldColour);
  SetBkMode(dc, oldMode);
  SelectObject(dc, old);
}

// Here which is 1 for the previous group and 2 for the next, and it is also the direction handed
// to the triangle drawing.
void DrawArrowButton(HWND guide, HDC dc, int which, int pressed) {
  if (Kind(guide) != 2) return;
  const int item = which == 1 ? kGuidePrevGroup : kGuideNextGroup;
  const RECT r = ItemRect(guide, item);
  const int state = pressed ? 1 : Long(guide, kGuideLongHot) == item ? 2 : 0;
  DrawFlatButton(dc, &r, state);
  const LONG width = r.right - r.left;
  const LONG height = r.bottom - r.top;
  // The triangle gets a square of the shorter side, centred in the button: in 13 by 20 pixels the
  // side is 13 and the top offset 7 / 2 = 3.
  const LONG s = std::min(width, height);
  DrawTriAngleBitmap(dc, r.left + (width - s) / 2, r.top + (height - s) / 2, s, which, 1,
                     Named(state == 1 ? 28 : state == 2 ? 27 : 26));
}

// Draws an item as pressed or released on a device context of the window.
void DrawItem(HWND guide, HDC dc, int item, int pressed) {
  // Caption, preview and cells have no pressed look and reach the default branch, so callers may
  // pass whatever item was pressed.
  const int hot = static_cast<int>(Long(guide, kGuideLongHot));
  switch (item) {
    case kGuidePin: {
      const RECT r = ItemRect(guide, item);
      DrawFixedButton(dc, GuideState.bFixed, &r, pressed, hot == kGuidePin);
      break;
    }
    case kGuideClose: {
      const RECT r = ItemRect(guide, item);
      DrawCloseButton(dc, &r, pressed, hot == kGuideClose);
      break;
    }
    case kGuideCodeKind:
      DrawCodeButton(guide, dc, pressed);
      break;
    case kGuidePrevGroup:
    case kGuideNextGroup:
      DrawArrowButton(guide, dc, item == kGuidePrevGroup ? 1 : 2, pressed);
      break;
    case kGuideMenuButton:
      if (CodeKinds(Kind(guide))) {
        const RECT r = ItemRect(guide, item);
        DrawMenuButton(dc, &r, pressed, hot == kGuideMenuButton, 1);
      }
      break;
    default:
      break;
  }
}

// Draws straight to the window instead of invalidating it, so a press or release shows at once.
void DrawItemOnWindow(HWND guide, int item, int pressed) {
  HDC dc = GetDC(guide);
  if (!dc) return;
  DrawItem(guide, dc, item, pressed);
  ReleaseDC(guide, dc);
}

// The guide font: the context's composition font as high as the system
// font.
LOGFONTA GuideFont(INPUTCONTEXT* input) {
  LOGFONTA font = ContextCompFont(input);
  // A negative height asks GDI for the character height without internal leading; width 0 lets it
  // choose the width to suit.
  font.lfHeight = -htWin1;
  font.lfWidth = 0;
  return font;
}

void PaintCodeGuide(HWND guide, HDC dc, INPUTCONTEXT* input, const QuibGuideLineBlock& line, LONG R, LONG B) {
  const LONG cw = SysCharWidth;
  const DWORD kind = line.dwGuideKind;
  HBRUSH brush = CreateSolidBrush(Named(3));
  const RECT codeArea{0, C, 8 * cw + 1, B};
  FillRect(dc, &codeArea, brush);
  DrawCodeButton(guide, dc, 0);
  SetTextColor(dc, GetSysColor(COLOR_MENUTEXT));
  SetBkColor(dc, GetSysColor(COLOR_MENU));
  SetBkMode(dc, OPAQUE);

  HUCSDC ucs = UCSCreateDCU(dc);
  UCSSetTextColor(ucs, GetSysColor(COLOR_MENUTEXT));
  UCSSetBkColor(ucs, GetSysColor(COLOR_MENU));
  // Counts up to the first zero unit or the end of the array, so a code text that fills the array
  // needs no terminator.
  auto units = [](const WCHAR* text, size_t room) { return static_cast<int>(std::find(text, text + room, 0) - text); };
  const int codeUnits = units(line.wzCodeText, sizeof line.wzCodeText / sizeof(WCHAR));
  const bool showCode = (line.dwGuideFlags & kShowCodeText) != 0;
  const LOGFONTA logFont = GuideFont(input);
  const bool vertical = logFont.lfEscapement == kVerticalEscapement;
  // A vertical font draws leftwards from its origin, so its origin lies two characters further
  // right. With 8-pixel characters cell 1 starts at 176 + 2 + 32 = 210, or 226 when vertical, and
  // a glyph 16 wide then covers the same 210 to 226.
  auto cellX = [&](int i) { return (vertical ? 24 : 22) * cw + 2 + 4 * cw * i; };

  if (kind == kKindCode) {
    SIZE w{};
    // The text needs both the flag and the code-text kind that belongs to this guide kind; the
    // candidate branch asks for kind 2 instead.
    if (showCode && line.dwCodeTextKind == 1) {
      UCSTextOutW(ucs, 12 * cw + 2, C + 5, line.wzCodeText, codeUnits);
      UCSGetTextExtentPoint32W(ucs, line.wzCodeText, codeUnits, &w);
    }
    // The underscore stands where the next digit will go; w.cx stays 0 when no code is shown,
    // which puts it at the start.
    UCSTextOutW(ucs, 12 * cw + 2 + w.cx, C + 5, u"_", 1);
    // In this kind a nonzero count means one preview character, the same test PreviewPresent makes
    // for the hit test.
    if (line.dwGuideCount != 0 && line.wzGuideCells[0]) {
      HANDLE font = UCSCreateFontIndirect(ucs, &logFont);
      HANDLE old = UCSSelectFont(ucs, font);
      UCSTextOutW(ucs, cellX(0), C + 5, line.wzGuideCells, 1);
      UCSSelectFont(ucs, old);
      UCSDeleteFont(ucs, font);
    }
  } else {
    SIZE w{};
    UCSTextOutW(ucs, 9 * cw + 2, C + 6, u"【 ", 2);
    UCSGetTextExtentPoint32W(ucs, u"【 ", 2, &w);
    LONG x = 9 * cw + 2 + w.cx;
    if (showCode && line.dwCodeTextKind == 2) {
      SIZE code{};
      UCSTextOutW(ucs, x, C + 5, line.wzCodeText, codeUnits);
      UCSGetTextExtentPoint32W(ucs, line.wzCodeText, codeUnits, &code);
      x += code.cx;
    }
    UCSTextOutW(ucs, x, C + 6, u" 】", 2);
    const int cells = static_cast<int>(std::min<DWORD>(line.dwGuideCount, kMaxCells));
    // Hands the drawn cell count to HitTestClient. Skipping this would leave the cells dead to the
    // mouse.
    SetLong(guide, kGuideLongCells, cells);
    HANDLE font = UCSCreateFontIndirect(ucs, &logFont);
    HANDLE old = UCSSelectFont(ucs, font);
    for (int i = 0; i < cells; ++i) UCSTextOutW(ucs, cellX(i), C + 5, line.wzGuideCells + i, 1);
    // The hot cell, then the selected one, which wins when both are one.
    const int hot = static_cast<int>(Long(guide, kGuideLongHot));
    // Hot is an item number and starts at 1, while dwGuideSel is already zero-based, hence the
    // subtraction. The later entry paints over the earlier one.
    const struct {
      int cell;
      int back;
      int text;
    } marks[] = {{IsCell(hot) ? hot - 1 : -1, 24, 27}, {static_cast<int>(line.dwGuideSel), 25, 28}};
    for (const auto& m : marks) {
      // Drops the -1 of no hot cell as well as a selection beyond the cells drawn.
      if (m.cell < 0 || m.cell >= cells) continue;
      SIZE size{};
      UCSGetTextExtentPoint32W(ucs, line.wzGuideCells + m.cell, 1, &size);
      // The extent is measured as horizontal text, so its sides change places for a rotated font.
      if (vertical) std::swap(size.cx, size.cy);
      const LONG x0 = vertical ? cellX(m.cell) - size.cx : cellX(m.cell);
      HBRUSH mark = CreateSolidBrush(Named(m.back));
      HGDIOBJ previous = SelectObject(dc, mark);
      // Fills the whole glyph box with the mark colour before the character is drawn again over
      // it.
      PatBlt(dc, x0, C + 5, size.cx, size.cy, PATCOPY);
      SelectObject(dc, previous);
      DeleteObject(mark);
      UCSSetTextColor(ucs, Named(m.text));
      UCSSetBkColor(ucs, Named(m.back));
      UCSTextOutW(ucs, cellX(m.cell), C + 5, line.wzGuideCells + m.cell, 1);
    }
    UCSSelectFont(ucs, old);
    UCSDeleteFont(ucs, font);
    const RECT arrows{R - 3 * C, C, R, B};
    FillRect(dc, &arrows, brush);
    const int pressed = static_cast<int>(Long(guide, kGuideLongPressed));
    DrawArrowButton(guide, dc, 1, pressed == kGuidePrevGroup);
    DrawArrowButton(guide, dc, 2, pressed == kGuideNextGroup);
  }
  UCSDeleteDCU(ucs);
  // Filled for both kinds; in the code kind this is the only fill behind the menu button, as the
  // wider arrow area belongs to the candidates.
  const RECT menuArea{R - C, C, R, B};
  FillRect(dc, &menuArea, brush);
  const RECT menu{R - C + 1, C, R, B};
  const int pressed = static_cast<int>(Long(guide, kGuideLongPressed));
  const int hot = static_cast<int>(Long(guide, kGuideLongHot));
  DrawMenuButton(dc, &menu, pressed == kGuideMenuButton, hot == kGuideMenuButton, 1);
  // The brush has served all the fills above and is selected into no device context, so it can be
  // deleted here.
  DeleteObject(brush);
}

void PaintTextGuide(HDC dc, const QuibGuideLineBlock& line) {
  // The block's own count is capped at 127 before it indexes the text and the attributes.
  // CreateGuideWindow uses the same cap when it measures.
  const int count = static_cast<int>(std::min<DWORD>(line.nGuideChars, 127));
  HUCSDC ucs = UCSCreateDCU(dc);
  LONG x = 2;
  // Draws runs of equal attributes, each starting where the last one ended. Attributes 0, 0, 19,
  // 19, 0 give three runs, of which the middle one is highlighted.
  for (int start = 0; start < count;) {
    int end = start + 1;
    while (end < count && line.abGuideAttr[end] == line.abGuideAttr[start]) ++end;
    const bool highlighted = line.abGuideAttr[start] == kAttrHighlighted;
    UCSSetTextColor(ucs, GetSysColor(highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    UCSSetBkColor(ucs, GetSysColor(highlighted ? COLOR_HIGHLIGHT : COLOR_MENU));
    UCSTextOutW(ucs, x, C + 2, line.wzGuideText + start, end - start);
    SIZE size{};
    UCSGetTextExtentPoint32W(ucs, line.wzGuideText + start, end - start, &size);
    x += size.cx;
    start = end;
  }
  UCSDeleteDCU(ucs);
}

// Where the following check looks: the application window of the context.
HWND ApplicationOf(HWND guide) {
  LockedContext locked(ContextOfUI(UIWindowOf(guide)));
  return locked.input ? locked.input->hWnd : nullptr;
}

void FollowCheck(HWND guide) {
  // A pinned window stays where it is, and a hidden one gets its place when it is next shown.
  if (GuideState.bFixed || !IsWindowVisible(guide)) return;
  HWND app = ApplicationOf(guide);
  RECT r{};
  if (!app || !GetWindowRect(app, &r)) return;
  // Left and bottom suffice because CreateGuideWindow places the guide from just these two edges.
  if (r.left == g.appLeft && r.bottom == g.appBottom) return;
  g.appLeft = r.left;
  g.appBottom = r.bottom;
  // A stored kind of 0 differs from that of a block in use, so the next CreateGuideWindow lays the
  // window out and places it again.
  SetLong(guide, kGuideLongKind, 0);
  // Posted rather than sent: this may run inside WM_WINDOWPOSCHANGED, and moving the window again
  // from there would nest.
  PostMessage(UIWindowOf(guide), WM_IME_NOTIFY, IMN_GUIDELINE, 0);
}

// Closes the tip but keeps the object for the next hover. Resetting the number lets the same
// button open it again.
void CloseTip() {
  if (g.tip) g.tip->Close();
  g.tipNumber = -1;
}

void StopRepeat(HWND guide) {
  if (g.repeatTimer) KillTimer(guide, g.repeatTimer);
  g.repeatTimer = 0;
}

void OnTimer(HWND guide, UINT_PTR id) {
  if (id == kTimerRepeatFirst || id == kTimerRepeat) {
    const int pressed = static_cast<int>(Long(guide, kGuideLongPressed));
    POINT cursor{};
    int over = 0;
    // The item must still be marked as pressed; MouseMove clears the mark when the pointer slides
    // off, which ends the repeat.
    if ((pressed == kGuidePrevGroup || pressed == kGuideNextGroup) && GetCursorPos(&cursor)) {
      over = GuideHitTest(guide, cursor);
    }
    if (over == kGuidePrevGroup || over == kGuideNextGroup) {
      // The first tick swaps the long delay for the steady 50 ms rate, and also sends a step
      // itself.
      if (id == kTimerRepeatFirst) {
        KillTimer(guide, kTimerRepeatFirst);
        g.repeatTimer = SetTimer(guide, kTimerRepeat, 50, nullptr) ? kTimerRepeat : 0;
      }
      // The step follows the arrow now under the pointer, not the one first pressed.
      EscapeFromGuide(guide, kEscapeRunFunction, over == kGuidePrevGroup ? kFuncPrevGroup : kFuncNextGroup);
    } else {
      KillTimer(guide, id);
      g.repeatTimer = 0;
    }
    return;
  }
  if (id == kGuideFollowTimer) {
    KillTimer(guide, kGuideFollowTimer);
    g.followTimer = 0;
  } else if (id == kTimerHot) {
    POINT cursor{};
    GetCursorPos(&cursor);
    const int item = GuideHitTest(guide, cursor);
    // Repaints only when the hot item changed, not on each 100 ms tick.
    if (item != Long(guide, kGuideLongHot)) {
      SetLong(guide, kGuideLongHot, item);
      InvalidateRect(guide, nullptr, FALSE);
    }
    // Once the pointer has left, the poll ends itself, and Hover starts it again on the next
    // visit. A disabled window gets no message on leaving, so this poll is what clears the
    // highlight.
    if (item == 0) {
      KillTimer(guide, kTimerHot);
      g.hotTimer = 0;
    }
  }
  // Reached by the follow and hover timers alike, so a moved application is noticed while the
  // pointer rests on the guide too.
  FollowCheck(guide);
}

void Hover(HWND guide, POINT cursor) {
  const int item = GuideHitTest(guide, cursor);
  // Leaves the tip and the hover timer alone while a menu is open.
  if (IsOpenMenu()) return;
  const int kind = Kind(guide);
  int number = -1;
  switch (item) {
    case kGuidePin:
      number = 257;
      break;
    case kGuideCodeKind:
      number = 259;
      break;
    case kGuidePrevGroup:
      number = 260;
      break;
    case kGuideNextGroup:
      number = 261;
      break;
    case kGuideMenuButton:
      number = 104;
      break;
    default:
      break;
  }
  if (number < 0) {
    CloseTip();
  } else if (number != g.tipNumber) {
    // The tool rectangle is in client coordinates, as the tip expects; the point passed to Open is
    // null because it is not used.
    RECT tool = Allowed(kind, item) ? ItemRect(guide, item) : RECT{};
    if (!g.tip) g.tip = new CFuncToolTip();
    g.tip->SetFuncNo(number);
    g.tip->Open(hInst, guide, nullptr, &tool, 1, nullptr);
  }
  g.tipNumber = number;
  if (item != 0 && !g.hotTimer) g.hotTimer = SetTimer(guide, kTimerHot, 100, nullptr) ? kTimerHot : 0;
}

void LeftPress(HWND guide) {
  POINT cursor{};
  GetCursorPos(&cursor);
  // Without the capture the disabled window would receive neither the moves nor the release that
  // end this press.
  SetCapture(guide);
  GetWindowRect(guide, &g.moveRect);
  g.moveSize = SIZE{g.moveRect.right - g.moveRect.left, g.moveRect.bottom - g.moveRect.top};
  g.moveOffset = POINT{cursor.x - g.moveRect.left, cursor.y - g.moveRect.top};
  // Bit 1 marks a press being tracked, bit 2 a drag of the window; a caption press sets both by
  // storing 3.
  SetLong(guide, kGuideLongCapture, 1);
  CloseTip();
  SetLong(guide, kGuideLongPressed, 0);
  const int item = GuideHitTest(guide, cursor);
  // A press on empty ground still holds the capture, which LeftRelease gives back.
  if (item == 0) return;
  SetLong(guide, kGuideLongPressed, item);
  if (IsCell(item)) {
    // A cell is selected on the press; the release over it then commits the selection.
    EscapeFromGuide(guide, kEscSelectCell, static_cast<UINT_PTR>(item - 1));
    return;
  }
  switch (item) {
    case kGuideCaption:
      SetLong(guide, kGuideLongCapture, 3);
      // Drawn once here, then again at the same rectangle before each move and on release, so the
      // calls must stay paired.
      DrawUIBorder(&g.moveRect);
      break;
    case kGuidePrevGroup:
    case kGuideNextGroup:
      DrawItemOnWindow(guide, item, 1);
      // Only starts the delay. The step of a short click comes from LeftRelease.
      g.repeatTimer = SetTimer(guide, kTimerRepeatFirst, 500, nullptr) ? kTimerRepeatFirst : 0;
      break;
    case kGuidePreview:
      break;
    default:
      DrawItemOnWindow(guide, item, 1);
      break;
  }
}

void RightPress(HWND guide) {
  CloseTip();
  if (!CodeKinds(Kind(guide))) return;
  POINT cursor{};
  GetCursorPos(&cursor);
  const int item = GuideHitTest(guide, cursor);
  // Selects the cell first, so the menu's commit row acts on the cell under the pointer.
  if (IsCell(item)) EscapeFromGuide(guide, kEscSelectCell, static_cast<UINT_PTR>(item - 1));
  PostMessage(guide, kMsgGuideMenu, 0, 0);
}

void MouseMove(HWND guide) {
  POINT cursor{};
  GetCursorPos(&cursor);
  if (Long(guide, kGuideLongCapture) & 2) {
    DrawUIBorder(&g.moveRect);
    // Shifts the outline by the pointer's travel: with the left edge at 100 and an offset of 30, a
    // pointer at 150 moves it by 150 - 30 - 100 = 20.
    OffsetRect(&g.moveRect, cursor.x - g.moveOffset.x - g.moveRect.left, cursor.y - g.moveOffset.y - g.moveRect.top);
    DrawUIBorder(&g.moveRect);
    return;
  }
  const int item = GuideHitTest(guide, cursor);
  const int pressed = static_cast<int>(Long(guide, kGuideLongPressed));
  if (item == pressed) return;
  // Leaving a button cancels the press, and coming back does not renew it. Cells differ: sliding
  // onto one selects it and makes it the pressed item.
  SetLong(guide, kGuideLongPressed, 0);
  if (pressed) DrawItemOnWindow(guide, pressed, 0);
  if (IsCell(item)) {
    SetLong(guide, kGuideLongPressed, item);
    EscapeFromGuide(guide, kEscSelectCell, static_cast<UINT_PTR>(item - 1));
  }
}

void LeftRelease(HWND guide) {
  // Comes before the capture test, so a release stops the repeat in either case.
  StopRepeat(guide);
  const LONG_PTR capture = Long(guide, kGuideLongCapture);
  // Cleared before ReleaseCapture, after the old value has been read for the branches below.
  SetLong(guide, kGuideLongCapture, 0);
  if (!(capture & 1)) return;
  ReleaseCapture();
  if (capture & 2) {
    DrawUIBorder(&g.moveRect);
    POINT corner{g.moveRect.left, g.moveRect.top};
    // Keeps the corner as dropped, because AdjustWindowPos2 works on corner in place; a pinned
    // window stores this one.
    const POINT dropped = corner;
    AdjustWindowPos2(&corner, g.moveSize, C, 2 * C, 2 * C);
    MoveWindow(guide, corner.x, corner.y, g.moveSize.cx, g.moveSize.cy, TRUE);
    if (GuideState.bFixed == 1) {
      GuideState.Pos[0] = dropped.x;
      GuideState.Pos[1] = dropped.y;
      CheckGuideStateChanged(1);
    }
    return;
  }
  const int item = static_cast<int>(Long(guide, kGuideLongPressed));
  SetLong(guide, kGuideLongPressed, 0);
  // The selection was already sent by the press or the slide, so only the commit remains.
  if (IsCell(item) || item == kGuidePreview) {
    EscapeFromGuide(guide, kEscapeRunFunction, kFuncCellCommit);
    return;
  }
  switch (item) {
    case kGuidePin: {
      // Toggles the pin and stores the present corner either way, so a pinned window reopens where
      // it stood.
      GuideState.bFixed = GuideState.bFixed ? 0 : 1;
      RECT r{};
      GetWindowRect(guide, &r);
      GuideState.Pos[0] = r.left;
      GuideState.Pos[1] = r.top;
      DrawItemOnWindow(guide, item, 0);
      CheckGuideStateChanged(1);
      break;
    }
    case kGuideClose:
      DrawItemOnWindow(guide, item, 0);
      SetDBCSF(UIExtraOf(UIWindowOf(guide)));
      break;
    case kGuideCodeKind:
      DrawItemOnWindow(guide, item, 0);
      EscapeFromGuide(guide, kEscapeRunFunction, kFuncCodeKind);
      break;
    case kGuidePrevGroup:
    case kGuideNextGroup:
      DrawItemOnWindow(guide, item, 0);
      // Sends one step for every release over a pressed arrow, also after repeats have run.
      EscapeFromGuide(guide, kEscapeRunFunction, item == kGuidePrevGroup ? kFuncPrevGroup : kFuncNextGroup);
      break;
    case kGuideMenuButton: {
      DrawItemOnWindow(guide, item, 0);
      if (!CodeKinds(Kind(guide))) break;
      RECT r = ItemRect(guide, item);
      POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
      ClientToScreen(guide, &corners[0]);
      ClientToScreen(guide, &corners[1]);
      r = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
      // The menu opens one pixel below the button, whose screen rectangle goes along as the area.
      g.menuPoint = POINT{r.left, r.bottom + 1};
      g.menuAdjust = 1;
      g.menuArea = r;
      // The record lives in g, so it still exists when the posted message arrives after this
      // function has returned.
      PostMessage(guide, kMsgGuideMenu, 1, reinterpret_cast<LPARAM>(&g.menuPoint));
      break;
    }
    default:
      break;
  }
}

// The mouse of the disabled window.
void OnGuideMouse(HWND guide, UINT message, LPARAM lParam) {
  if (message == WM_SETCURSOR) {
    // While a menu is open, mouse messages over the guide are ignored. The first one after it has
    // closed just clears the flag, so a click that arrives then does nothing else.
    if (bMenufl == 1) {
      if (!IsOpenMenu()) bMenufl = 0;
      return;
    }
    POINT cursor{};
    switch (HIWORD(lParam)) {
      case WM_LBUTTONDOWN:
        LeftPress(guide);
        break;
      case WM_RBUTTONDOWN:
        RightPress(guide);
        break;
      case WM_MOUSEMOVE:
        GetCursorPos(&cursor);
        Hover(guide, cursor);
        break;
      default:
        break;
    }
    return;
  }
  if (!(Long(guide, kGuideLongCapture) & 1)) return;
  if (message == WM_MOUSEMOVE) MouseMove(guide);
  if (message == WM_LBUTTONUP) LeftRelease(guide);
}

// Paints into a memory bitmap and copies it in one step, so the background fill does not flicker
// under the text.
void OnPaint(HWND guide) {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(guide, &ps);
  RECT client{};
  GetClientRect(guide, &client);
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, client.right, client.bottom);
  HGDIOBJ old = SelectObject(memory, bitmap);
  PaintGuideWindow(guide, memory);
  BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
  // The bitmap has to be out of the device context before it is deleted.
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  EndPaint(guide, &ps);
}

void OnNcPaint(HWND guide) {
  HDC dc = GetWindowDC(guide);
  if (!dc) return;
  RECT client{};
  GetClientRect(guide, &client);
  // With a one-pixel border the window is two pixels larger than its client area: a client width
  // of 100 gives window columns 0 to 101, and 101 is client.right + 1.
  const RECT frame{0, 0, client.right + 1, client.bottom + 1};
  DrawRect2(dc, kNoUIColor, Named(1), &frame);
  ReleaseDC(guide, dc);
}

// ---------------------------------------------------------------------------
// Menus.

tagQBMENU CodeKindRow(QBMENUHANDLER handler, const char16_t* text) {
  tagQBMENU row{};
  row.fMenuFlag = QBMS_UNICODE;
  row.nState = 1;
  row.nFunc = -1;
  row.pfnHandler = handler;
  row.pszText = text;
  return row;
}
tagQBMENU FunctionRow(int function, const char16_t* text) {
  tagQBMENU row{};
  row.fMenuFlag = QBMS_UNICODE;
  row.nState = -1;
  row.nFunc = function;
  row.pfnHandler = QBMenuRunsFunction();
  row.pszText = text;
  row.nDefState = -1;
  return row;
}
tagQBMENU CodeKindSubMenu() {
  tagQBMENU row = FunctionRow(103, u"コード体系(&Y)");
  // The row carries a submenu instead of an action, so the handler from FunctionRow is removed.
  row.pfnHandler = nullptr;
  row.pSubMenu = GuideKcodeMenu;
  return row;
}
tagQBMENU PaletteRow(int defState) {
  tagQBMENU row = FunctionRow(180, u"文字パレット(&P)");
  row.fMenuFlag = QBMS_UNICODE | QBMS_ELLIPSIS;
  row.fBitmap = 1;
  row.nDefState = defState;
  return row;
}
tagQBMENU FixRow() {
  // The handler doubles as the row's identity: FixRowOf searches the tables for it.
  tagQBMENU row = CodeKindRow(SelMenu_GuideFixPos, u"表示位置を固定(&X)");
  row.nDefState = 1;
  row.fCheckBox = 1;
  return row;
}
tagQBMENU Sep() {
  tagQBMENU row{};
  row.nFunc = -1;
  return row;
}
// Each table must close with this row, as FixRowOf walks on until it meets kQBMenuEnd.
tagQBMENU End(int defState) {
  tagQBMENU row{};
  row.nFunc = kQBMenuEnd;
  row.nDefState = defState;
  return row;
}

// The rows of the candidate-list menus before their commit rows.
#define GUIDE_LIST_ROWS                                                                                  \
  FunctionRow(110, u"次候補移動(&N)"), FunctionRow(111, u"前候補移動(&B)"),                              \
      FunctionRow(112, u"次候補群表示(&F)"), FunctionRow(113, u"前候補群表示(&R)"),                      \
      FunctionRow(114, u"次区点表示(&K)"), FunctionRow(115, u"前区点表示(&V)"),                          \
      FunctionRow(116, u"先頭表示(&T)"), FunctionRow(117, u"外字先頭表示(&G)"), Sep()

tagQBMENU* FixRowOf(tagQBMENU* table) {
  for (tagQBMENU* row = table; row->nFunc != kQBMenuEnd; ++row) {
    if (row->pfnHandler == SelMenu_GuideFixPos) return row;
  }
  return nullptr;
}

}  // namespace

// OpenGuideMenu checks rows by position, so the order JIS, Shift JIS, kuten must match its index
// mapping.
tagQBMENU GuideKcodeMenu[] = {CodeKindRow(SelMenu_GuideJis, u"JIS(&J)"),
                              CodeKindRow(SelMenu_GuideSjis, u"シフトJIS(&S)"),
                              CodeKindRow(SelMenu_GuideKuten, u"区点(&K)"), End(0)};
tagQBMENU GuideCodeMenu[] = {FunctionRow(8, u"コード変換(&C)"),
                             Sep(),
                             FunctionRow(29, u"確定(&M)"),
                             FunctionRow(30, u"入力取消(&L)"),
                             Sep(),
                             CodeKindSubMenu(),
                             FixRow(),
                             Sep(),
                             PaletteRow(-1),
                             End(-2)};
// The candidate menu for every input state but radical input, which uses the next table with its
// own commit and cancel functions.
tagQBMENU GuideKigoMenu[] = {GUIDE_LIST_ROWS, FunctionRow(109, u"確定(&M)"), Sep(), CodeKindSubMenu(), FixRow(),
                             Sep(),           PaletteRow(1),                 End(-2)};
tagQBMENU GuideBusyuMenu[] = {GUIDE_LIST_ROWS,   FunctionRow(241, u"確定(&M)"), FunctionRow(240, u"取消(&L)"),
                              Sep(),             CodeKindSubMenu(),            FixRow(),
                              Sep(),             PaletteRow(-1),               End(-2)};

#undef GUIDE_LIST_ROWS

void SelMenu_GuideJis(_tagUIEXTRA* block) {
  if (block) Escape(block->hIMC, kEscCodeKind, 1);
}
void SelMenu_GuideSjis(_tagUIEXTRA* block) {
  if (block) Escape(block->hIMC, kEscCodeKind, 0);
}
void SelMenu_GuideKuten(_tagUIEXTRA* block) {
  if (block) Escape(block->hIMC, kEscCodeKind, 2);
}
void SelMenu_GuideFixPos(_tagUIEXTRA* block) {
  // Unlike the pin, the menu leaves the stored place alone: a window fixed
  // without one still opens below the application.
  GuideState.bFixed = GuideState.bFixed ? 0 : 1;
  // The pin is drawn from bFixed, so the window must repaint to show the change.
  if (block && Live(block->hWndGuide)) InvalidateRect(block->hWndGuide, nullptr, FALSE);
  CheckGuideStateChanged(1);
}

void OpenGuideMenu(HWND guide, UINT placed, LPARAM request, DWORD codeKindOnly) {
  HWND uiWindow = UIWindowOf(guide);
  HIMC context = ContextOfUI(uiWindow);
  if (!context) return;
  // The lock is held until the function returns, so also while the menu is being opened below.
  LockedContext locked(context);
  if (!locked.input || !locked.info) return;
  CloseTip();
  POINT point{};
  int adjust = 1;
  RECT area{};
  if (placed == 1 && request) {
    // The record is this module's own (LeftRelease posts it); its copy is
    // read, never another address.
    point = g.menuPoint;
    adjust = g.menuAdjust;
    area = g.menuArea;
  } else {
    // Opened by a right click or without a record, the menu appears at the pointer and has the
    // whole window as its area.
    GetCursorPos(&point);
    GetWindowRect(guide, &area);
  }
  const RECT anchor{point.x, point.y, point.x, point.y};
  tagQBMENU* table = nullptr;
  switch (Kind(guide)) {
    case 1:
      table = GuideCodeMenu;
      break;
    case 2:
      table = locked.info->dwInputState == kRadicalInput ? GuideBusyuMenu : GuideKigoMenu;
      break;
    default:
      return;
  }
  // The tables are shared by the whole process, so the marks of the last opening are cleared
  // first.
  for (int i = 0; i < 3; ++i) GuideKcodeMenu[i].fChecked = 0;
  const DWORD codeKind = locked.info->dwCodeKind;
  // The values and rows run in different orders: 0 goes to row 1, 1 to row 0, and anything else to
  // row 2.
  GuideKcodeMenu[codeKind == 0 ? 1 : codeKind == 1 ? 0 : 2].fChecked = 1;
  if (tagQBMENU* fix = FixRowOf(table)) fix->fChecked = GuideState.bFixed ? 1 : 0;
  tagQBMENU* shown = codeKindOnly == 1 ? GuideKcodeMenu : table;
  if (g.opener) {
    g.opener(uiWindow, &anchor, shown, adjust, &area);
  } else {
    PopupMenu(uiWindow, &anchor, shown, adjust, &area, 0, nullptr, 0, 0, 1, nullptr);
  }
}

// ---------------------------------------------------------------------------

int IsDispGuideIndex(HIMC context) {
  LockedContext locked(context);
  GuideLine guideLine(locked.input);
  if (!guideLine.line) return 0;
  const DWORD kind = guideLine.line->dwGuideKind;
  // Bit 0 reports a guide proper and bit 1 a comment: kind 2 gives 1, 0x100 gives 2 and 0x101
  // gives 3.
  return ((kind & ~kKindComment) != 0 ? 1 : 0) | ((kind & kKindComment) != 0 ? 2 : 0);
}

int GuideHitTest(HWND guide, POINT screen) {
  POINT p = screen;
  ScreenToClient(guide, &p);
  return HitTestClient(guide, p);
}

void PaintGuideWindow(HWND guide, HDC dc) {
  HIMC context = ContextOfUI(UIWindowOf(guide));
  if (!context) return;
  RECT client{};
  GetClientRect(guide, &client);
  const LONG R = client.right;
  const LONG B = client.bottom;
  HGDIOBJ oldFont = SelectObject(dc, GetStockObject(SYSTEM_FIXED_FONT));
  FillRect(dc, &client, GetSysColorBrush(COLOR_MENU));
  HBRUSH caption = CreateSolidBrush(Named(3));
  const RECT band{0, 0, R, C};
  FillRect(dc, &band, caption);
  DeleteObject(caption);
  const RECT title{C, 0, R - C, C - 1};
  PaintUICaption(dc, dc, &title);
  const int hot = static_cast<int>(Long(guide, kGuideLongHot));
  const RECT pin{0, 0, C - 1, C - 1};
  // Always painted as released; the pressed look comes from DrawItemOnWindow alone.
  DrawFixedButton(dc, GuideState.bFixed, &pin, 0, hot == kGuidePin);
  const RECT close{R - C + 1, 0, R, C - 1};
  DrawCloseButton(dc, &close, 0, hot == kGuideClose);

  LockedContext locked(context);
  GuideLine guideLine(locked.input);
  // Without a usable block the frame and caption still appear, over an empty body.
  if (guideLine.line) {
    const DWORD kind = guideLine.line->dwGuideKind;
    // An exact comparison, so a kind carrying the comment flag is drawn as text.
    if (kind == kKindCode || kind == kKindCandidates) {
      PaintCodeGuide(guide, dc, locked.input, *guideLine.line, R, B);
    } else {
      PaintTextGuide(dc, *guideLine.line);
    }
  }
  SelectObject(dc, oldFont);
}

void CreateGuideWindow(HWND uiWindow, _tagUIEXTRA* block) {
  if (!block) return;
  LockedContext locked(block->hIMC);
  if (!Live(block->hWndGuide)) {
    block->hWndGuide = CreateWindowExA(kGuideExStyle, "QUIB20Guide", nullptr, kGuideStyle, 0, 0, 10, 10, uiWindow,
                                       nullptr, hInst, nullptr);
    if (!block->hWndGuide) return;
    // Everything else finds the context through this long. Messages that arrive during
    // CreateWindowExA see no UI window and therefore no context.
    SetLong(block->hWndGuide, kGuideLongUIWindow, reinterpret_cast<LONG_PTR>(uiWindow));
  }
  HWND guide = block->hWndGuide;
  GuideLine guideLine(locked.input);
  const DWORD kind = guideLine.line ? guideLine.line->dwGuideKind : 0;
  // A visible window of unchanged kind keeps its size and place and is merely repainted at the
  // end.
  if (Long(guide, kGuideLongKind) != static_cast<LONG_PTR>(kind) || !IsWindowVisible(guide)) {
    SIZE text{};
    HDC dc = GetDC(guide);
    HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FIXED_FONT));
    if (kind == kKindCode || kind == kKindCandidates) {
      // The ten cells end at column 22 + 40 = 62, which leaves ten of the 72 columns for the
      // buttons at the right.
      text = SIZE{72 * SysCharWidth, htWin1 + 4};
    } else if (guideLine.line) {
      const int count = static_cast<int>(std::min<DWORD>(guideLine.line->nGuideChars, 127));
      GetTextExtentPoint32W(dc, guideLine.line->wzGuideText, count, &text);
    }
    SelectObject(dc, old);
    ReleaseDC(guide, dc);
    RECT r{0, 0, text.cx + 4, text.cy + 4 + C};
    AdjustWindowRectEx(&r, kGuideStyle, FALSE, kGuideExStyle);
    const SIZE size{r.right - r.left, r.bottom - r.top};
    SetLong(guide, kGuideLongKind, static_cast<LONG_PTR>(kind));
    SetLong(guide, kGuideLongCells, 0);
    POINT at{};
    // An unpinned window, or a pinned one with no stored place, opens at the application's lower
    // left corner.
    if (!GuideState.bFixed || Unset(GuideState.Pos)) {
      RECT app{};
      if (locked.input && locked.input->hWnd) GetWindowRect(locked.input->hWnd, &app);
      at = POINT{app.left, app.bottom};
      RECT work{};
      GetWorkAreaFromPoint(&work, at);
      at.x = std::max(at.x, work.left);
      // Moves left only if the window then still fits the work area. With a right edge of 1920 and
      // a width of 580, a start at 1500 becomes 1340.
      if (at.x + size.cx > work.right && work.right - size.cx >= work.left) at.x = work.right - size.cx;
      if (at.y + size.cy > work.bottom) at.y = work.bottom - size.cy;
      RECT placed{at.x, at.y, at.x + size.cx, at.y + size.cy};
      ClipRectToMonitor(&placed);
      at = POINT{placed.left, placed.top};
    } else {
      at = POINT{GuideState.Pos[0], GuideState.Pos[1]};
      AdjustWindowPos2(&at, size, C, 2 * C, 2 * C);
    }
    MoveWindow(guide, at.x, at.y, size.cx, size.cy, TRUE);
    // Shown without activation, so the focus stays with the application being typed into.
    ShowWindow(guide, SW_SHOWNOACTIVATE);
  }
  UpdateGuideWindow(block);
}

void DestroyGuideWindow(_tagUIEXTRA* block) {
  if (!block || !block->hWndGuide) return;
  if (Live(block->hWndGuide)) {
    if (GuideState.bFixed == 1) {
      RECT r{};
      GetWindowRect(block->hWndGuide, &r);
      // Compares with the stored place before the next lines overwrite it, and so reports a change
      // only when the window moved.
      CheckGuideStateChanged(r.left != GuideState.Pos[0] || r.top != GuideState.Pos[1] ? 1 : 0);
      GuideState.Pos[0] = r.left;
      GuideState.Pos[1] = r.top;
    }
    DestroyWindow(block->hWndGuide);
  }
  // Cleared even if the window was already gone, so that CreateGuideWindow starts afresh.
  block->hWndGuide = nullptr;
}

int UpdateGuideWindow(_tagUIEXTRA* block) {
  if (!block || !Live(block->hWndGuide)) return 0;
  InvalidateRect(block->hWndGuide, nullptr, FALSE);
  // Forces the paint at once under these conditions; otherwise it waits for the next WM_PAINT. The
  // return value tells whether there was a window to refresh.
  if (IsLangBarUIMode() && IsRunOnVistaorLater()) UpdateWindow(block->hWndGuide);
  return 1;
}

LRESULT GuideWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DESTROY:
      // The tip goes with the guide window; the number is reset so the next window opens its tip
      // anew.
      delete g.tip;
      g.tip = nullptr;
      g.tipNumber = -1;
      if (g.hotTimer) KillTimer(window, kTimerHot);
      g.hotTimer = 0;
      SetLong(window, kGuideLongHot, 0);
      return DefWindowProcA(window, message, wParam, lParam);
    case WM_PAINT:
      OnPaint(window);
      return 0;
    case WM_SETCURSOR: {
      OnGuideMouse(window, message, lParam);
      // Presses are the window's own, also while a menu keeps the mouse.
      const UINT pressed = HIWORD(lParam);
      if (pressed == WM_LBUTTONDOWN || pressed == WM_RBUTTONDOWN) return 0;
      return DefWindowProcA(window, message, wParam, lParam);
    }
    case WM_WINDOWPOSCHANGING:
      if (!GuideState.bFixed) g.followTimer = SetTimer(window, kGuideFollowTimer, 50, nullptr) ? kGuideFollowTimer : 0;
      return 0;
    case WM_WINDOWPOSCHANGED:
      // Answering 0 here without DefWindowProc means the window gets no WM_SIZE or WM_MOVE, so
      // position changes must be handled in this case.
      FollowCheck(window);
      return 0;
    case WM_NCPAINT:
      OnNcPaint(window);
      return 0;
    case WM_TIMER:
      OnTimer(window, wParam);
      return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      OnGuideMouse(window, message, lParam);
      return 0;
    case kMsgGuideMenu:
      OpenGuideMenu(window, static_cast<UINT>(wParam), lParam, 0);
      return 0;
    case kMsgGuideCodeKindMenu:
      // Passes no request record, so this menu opens at the pointer whatever wParam holds.
      OpenGuideMenu(window, static_cast<UINT>(wParam), 0, static_cast<DWORD>(lParam));
      return 0;
    default:
      // IME messages are swallowed here instead of reaching DefWindowProc.
      if (MyIsIMEMessage(message)) return 0;
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

// ---------------------------------------------------------------------------
// Escape pass-throughs.

int CallEscapePac(HWND uiWindow, WORD code, DWORD value) {
  _tagUIEXTRA* block = UIExtraOf(uiWindow);
  if (!block || !block->hIMC) return 0;
  // A zero-filled packet of our own: no pointer of the caller's reaches the
  // engine.
  QUIBCEPACKET packet{};
  // Only the low 16 bits travel: 0x12345 arrives as 0x2345.
  packet.wArg[0] = static_cast<WORD>(value & 0xFFFF);
  if (ImmEscapeA(GetKeyboardLayout(0), block->hIMC, code, &packet) == 0) return -1;
  // The answer comes back in the word that carried the argument. A failed escape and 0xFFFF both
  // give -1, while 0 may mean no context or a real zero.
  return packet.wArg[0] == 0xFFFF ? -1 : packet.wArg[0];
}

int CallEscapeArg(HWND uiWindow, WORD code, DWORD value) {
  _tagUIEXTRA* block = UIExtraOf(uiWindow);
  if (!block || !block->hIMC) return 0;
  // Only the escapes that take a plain value: one that reads its data as a
  // packet never gets the caller's number as an address.
  if (code < kFirstValueEscape || code > kLastValueEscape) return 0;
  return static_cast<int>(ImmEscapeA(GetKeyboardLayout(0), block->hIMC, code,
                                     reinterpret_cast<LPVOID>(static_cast<UINT_PTR>(value))));
}

// Runs actions of the user interface that need no answer from the context; the result is 0 for
// every kind. The block may be null, so the kinds that use it test it first.
int CallEscapeEx(HWND uiWindow, WORD kind, DWORD value) {
  _tagUIEXTRA* block = UIExtraOf(uiWindow);
  switch (kind) {
    case 1:
      LaunchQuibHelp("QUIB20W.CHM>Main", 15, value);
      break;
    case 3:
      ShowNaviTip(uiWindow, static_cast<int>(value));
      break;
    case 7:
      if (block && Live(block->hWndCaretTip)) {
        RECT r{};
        GetWindowRect(block->hWndCaretTip, &r);
        OpenMenuPallete(uiWindow, &r, nullptr, 1, &r, bFuncMenu);
        // Used up by this opening, so a later one starts without it unless it is set again.
        bFuncMenu = 0;
      }
      break;
    case 8:
      DispTextPal(uiWindow, 0, 2);
      break;
    case 9:
      ExecuteRelatedApl(nullptr, kQuibHomePage);
      break;
    case 10:
      if (block) ShowSupportFAQ(block);
      break;
    default:
      break;
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Function-button pictures.

namespace {

struct BitmapRow {
  int function;
  const char* normal;
  const char* detailed;
  const char* normal16;
  const char* detailed16;
};
// The function number indexes FuncBtmp directly, so that table needs at least 260 entries for the
// last row, 259.
const BitmapRow kBitmapRows[] = {
    {34, "B22", "L22", "B22_16", "L22_16"},
    {180, "BB4", "LB4", "BB4_16", "LB4_16"},
    {188, "BBC", "LBC", "BBC_16", "LBC_16"},
    {182, "BB6", "LB6", "BB6_16", "LB6_16"},
    {178, "BB2", "LB2", "BB2_16", "LB2_16"},
    {65, "B41", "L41", "B41_16", "L41_16"},
    {179, "BB3", "LB3", "BB3_16", "LB3_16"},
    {144, "B90", "L90", "B90_16", "L90_16"},
    {176, "BB0", "LB0", "BB0_16", "LB0_16"},
    {157, "B9D_ON", "L9D_ON", "B9D_ON16", "L9D_ON16"},
    {190, "BBE", "LBE", "BBE_16", "LBE_16"},
    {191, "BBF", "LBF", "BBF_16", "LBF_16"},
    {195, "BC3", "LC3", "BC3_16", "LC3_16"},
    {256, "MVPROOF", "L_MVPROOF", "MVPROOF_16", "L_MVPROOF_16"},
    {78, "B4E", "L4E", "B4E_16", "L4E_16"},
    {105, "B69", "L69", "B69_16", "L69_16"},
    {183, "BB7", "LB7", "BB7_16", "LB7_16"},
    {189, "BBD", "LBD", "BBD_16", "LBD_16"},
    {194, "BC2", "LC2", "BC2_16", "LC2_16"},
    {257, "BDICIMPORT", "LDICIMPORT", "BDICIMPORT_16", "LDICIMPORT_16"},
    {258, "BMPARTOOS", "LBMPARTOOS", "BMPARTOOS_16", "LBMPARTOOS_16"},
    {259, "BDMAINTAIN", "LDMAINTAIN", "BDMAINTAIN_16", "LDMAINTAIN_16"},
};

}  // namespace

void UpdateFuncBitmap(int hicolor) {
  // Skips the rewrite when the mode is unchanged. Any nonzero value picks the normal names and 0
  // the ones for 16 colours.
  if (hicolor == g.hicolor) return;
  g.hicolor = hicolor;
  for (const BitmapRow& row : kBitmapRows) {
    FuncBtmp[row.function][0] = hicolor ? row.normal : row.normal16;
    FuncBtmp[row.function][1] = hicolor ? row.detailed : row.detailed16;
  }
}

namespace guide_testing {
void Reset() {
  // Deleted first, since the assignment below overwrites the only pointer to it. The timer ids are
  // forgotten without the timers being stopped.
  delete g.tip;
  g = Shared{};
}
void SetMenuOpener(MenuOpener opener) { g.opener = opener; }
}  // namespace guide_testing
