/*
 * Shows the composition text in popup windows of its own and turns the mouse on them into input
 * method escapes. MoveCompWindow copies the display composition out of the context and lays it out
 * either in the one default window (CFS_DEFAULT) or in a row of line windows; painting and hit
 * testing read the composition again and find their share of it through values kept in the window
 * longs. The windows, rectangles and style live in the _tagUIEXTRA block, while the mouse memory
 * and the candidate point belong to the process. CreateCompWindow comes first, because
 * CreateCompFont stores its font in a window and picks that window by the style recorded there.
 */
#include "ui/comp_str_wnd.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "common/text_units.h"
#include "platform/core/custom_data.h"
#include "platform/core/module_instance.h"
#include "platform/core/prof_setting_internal.h"
#include "platform/core/shared_data.h"
#include "platform/core/system_query.h"
#include "platform/imm.h"
#include "platform/windows.h"
#include "shell/ime_blocks.h"
#include "ui/comp_layout.h"
#include "ui/comp_menu.h"
#include "ui/ime_ui_wnd.h"
#include "ui/locked_context.h"
#include "ui/qb_menu.h"
#include "ui/ui_color.h"
#include "ui/ui_draw.h"
#include "ui/ui_extra.h"
#include "ui/ui_messages.h"
#include "ui/ui_placement.h"
#include "ui/ui_settings.h"
#include "ui/ucs_text.h"
#include "ui/sys_palette.h"

using quibtext::IsHighSurrogate;

namespace {

const char kCompStrClass[] = "QUIB20CompStr";
constexpr UINT kMsgCompStrMenu = 1235;
constexpr UINT kMsgDefCompMoved = 1626;
// The display composition carries the engine's colour codes: the focused
// clause is 2 (converted) or 3 (not converted); 1 is any other converted
// clause. The candidate window stands below the focused clause.
constexpr BYTE kAttrOtherConverted = 1;
constexpr BYTE kAttrTargetConverted = 2;
constexpr BYTE kAttrTargetNotConverted = 3;
constexpr BYTE kAttrMark = 6;
constexpr WCHAR kInputMark = u'_';
// The private block's display flags: the input mark drawn as attribute 6.
constexpr DWORD kDisplayMarkAttribute = 0x10;
// Size of the face name setting with its terminator, so at most 31 characters are read from it.
constexpr size_t kCompFaceBytes = 32;

// A handle in the block can outlive its window, so a null handle and a destroyed window are both
// treated as no window.
bool Live(HWND window) { return window && IsWindow(window); }

template <typename T>
T Long(HWND window, int index) {
  return reinterpret_cast<T>(GetWindowLongA(window, index));
}
template <typename T>
void SetLong(HWND window, int index, T value) {
  SetWindowLongA(window, index, reinterpret_cast<LONG_PTR>(value));
}

// A high surrogate takes the following unit with it: a pair gives 2, and a high surrogate that
// ends the text gives 1, so the caller never steps past the end.
int CharUnits(const std::vector<WCHAR>& text, int at) {
  return IsHighSurrogate(text[at]) && at + 1 < static_cast<int>(text.size()) ? 2 : 1;
}

// The display composition: the second composition record in the private
// area of the context's composition string. Every offset and length is
// checked against the block, so a short or foreign block reads as empty.
struct DisplayComp {
  std::vector<WCHAR> text;  // with the input mark when it is shown
  std::vector<BYTE> attr;   // one per unit of text
  int units = 0;            // without the input mark
  DWORD cursor = 0;
  DWORD delta = 0;
};

// Everything is copied out while the block is locked, so the result stays usable after the unlock.
// Only a missing record or text that does not fit makes it fail; missing attributes or a missing
// mark fall back to 0.
bool ReadDisplayComp(INPUTCONTEXT* input, const _tagQUIBINFO* info, DisplayComp* out) {
  if (!input) return false;
  const auto* base = static_cast<const BYTE*>(ImmLockIMCC(input->hCompStr));
  if (!base) return false;
  bool ok = false;
  DisplayCompRecord record;
  if (FindDisplayComp(base, ImmGetIMCCSize(input->hCompStr), &record)) {
    const BYTE* own = record.area;
    const size_t room = record.room;
    const COMPOSITIONSTRING& disp = record.header;
    // The length is in bytes, and an odd one rounds down: 7 bytes give 3 units.
    const size_t units = disp.dwCompStrLen / sizeof(WCHAR);
    if (WithinRoom(disp.dwCompStrOffset, units * sizeof(WCHAR), room)) {
      ok = true;
      out->text.resize(units);
      if (units) std::memcpy(out->text.data(), own + disp.dwCompStrOffset, units * sizeof(WCHAR));
      out->attr.assign(units, 0);
      // Attributes shorter than the text leave the rest at 0, drawn as input: with 5 units and 3
      // attributes the last two stay 0. Longer ones are cut, so attr never outgrows text.
      const size_t attributes = std::min<size_t>(disp.dwCompAttrLen, units);
      if (attributes && WithinRoom(disp.dwCompAttrOffset, attributes, room)) {
        std::memcpy(out->attr.data(), own + disp.dwCompAttrOffset, attributes);
      }
      out->units = static_cast<int>(units);
      out->cursor = disp.dwCursorPos;
      out->delta = disp.dwDeltaStart;
      // The fourth word of the record's own private area: the input mark.
      DWORD mark = 0;
      // All four words must fit even though only the last is read. The offset comes from the block
      // and may be unaligned, hence the memcpy.
      if (WithinRoom(disp.dwPrivateOffset, 4 * sizeof(DWORD), room)) {
        std::memcpy(&mark, own + disp.dwPrivateOffset + 3 * sizeof(DWORD), sizeof mark);
      }
      if (mark) {
        // The mark goes into both vectors to keep them the same length, but not into units. Code
        // that must ignore the mark, such as the hit test, stops at units instead of text.size().
        out->text.push_back(kInputMark);
        out->attr.push_back(info && (info->dwDisplayFlags & kDisplayMarkAttribute) ? kAttrMark : 0);
      }
    }
  }
  // Reached on failure as well, since a successful lock must be matched by one unlock.
  ImmUnlockIMCC(input->hCompStr);
  return ok;
}

COLORDATA Colour(BYTE attribute) {
  // An attribute beyond the table is drawn as input.
  const int n = attribute < kColourRecords ? attribute : 0;
  // The records lie one after another, so attribute 2 is read two record sizes past kColours.
  // Reading them on each call lets a changed setting take effect at the next painting.
  if (lpShared) return SharedField<COLORDATA>(lpShared, prof_setting::kColours + sizeof(COLORDATA) * n);
  COLORDATA defaults[kColourRecords];
  LoadDefaultColorData(defaults, nullptr);
  return defaults[n];
}

// Painting asks the font for the direction while layout and hit testing ask block->bVertical; the
// two must agree or the text is drawn outside the box made for it.
bool VerticalFont(const INPUTCONTEXT* input) { return input->lfFont.A.lfEscapement == kVerticalEscapement; }

// A drawing context of a composition window with a font selected, for as
// long as the object lives.
class CompCanvas {
 public:
  // A context passed in stays the caller's; without one the window's is fetched here and released
  // at the end. The members are initialised in declaration order, so dc_ must stay declared before
  // ucs_, which is made from it.
  CompCanvas(HWND window, HANDLE font, HDC dc = nullptr)
      : window_(window), owned_(dc == nullptr), dc_(dc ? dc : GetDC(window)), ucs_(UCSCreateDCU(dc_)) {
    if (font && ucs_) old_ = UCSSelectFont(ucs_, font);
  }
  ~CompCanvas() {
    // Undone in reverse order: the old font goes back while the text context still exists, and the
    // device context is released last. The selected font must not be deleted before this runs.
    if (old_) UCSSelectFont(ucs_, old_);
    UCSDeleteDCU(ucs_);
    if (owned_) ReleaseDC(window_, dc_);
  }
  // A copy would delete the text context and release the device context a second time.
  CompCanvas(const CompCanvas&) = delete;
  CompCanvas& operator=(const CompCanvas&) = delete;

  HUCSDC ucs() const { return ucs_; }
  SIZE Extent(const WCHAR* text, int units) const {
    SIZE size{0, 0};
    // Nothing to measure gives a zero size without a call, so the data pointer of an empty vector
    // is never passed on.
    if (units > 0) UIComp_GetTextExtentPoint32W(ucs_, text, units, &size);
    return size;
  }

 private:
  HWND window_;
  bool owned_;
  HDC dc_;
  HUCSDC ucs_;
  HANDLE old_ = nullptr;
};

HWND UIWindowOf(HWND window) { return Long<HWND>(window, kCompLongUIWindow); }
// The context is taken from the user-interface window at each use, so the composition windows
// follow it without storing a context themselves.
HIMC ContextOfUI(HWND ui) { return ui ? Long<HIMC>(ui, kUIWndLongContext) : nullptr; }

// The composition font a window draws with: the default window's own, the
// first line window's for every line window.
HANDLE FontOf(const _tagUIEXTRA* block, HWND window) {
  if (window == block->hWndDefComp) return Long<HANDLE>(window, kCompLongFont);
  // With no first line window there is no font; CompCanvas then selects nothing and draws with the
  // font the text context already has.
  return Live(block->aCompLine[0].hWnd) ? Long<HANDLE>(block->aCompLine[0].hWnd, kCompLongFont) : nullptr;
}

// Gives -1 for a window that is not a line window, which callers must test before using the result
// as an index.
int LineOf(const _tagUIEXTRA* block, HWND window) {
  for (int n = 0; n < kUICompLines; ++n) {
    if (block->aCompLine[n].hWnd == window) return n;
  }
  return -1;
}

// No caller passes WS_VISIBLE, so a new window stays hidden until layout has given it a place and
// a range of text.
HWND NewCompWindow(HWND owner, DWORD exStyle, DWORD style, int x, int y, int width, int height) {
  return CreateWindowExA(exStyle, kCompStrClass, "", style, x, y, width, height, owner, nullptr, hInst, nullptr);
}

// The candidate point painting found beside the target clause, shared by
// the line windows of the process.
POINT g_ptCompCand{0, 0};
bool g_bCompCandFound = false;
// A window full of the composition is being told to the application.
bool g_bSendingFull = false;

// The mouse memory: the last press, and the last escape sent.
struct MouseMemory {
  // The tick, point and pressed flag belong to the double-click test; code, data and sent let a
  // repeated escape be dropped. The two flags tell real values from the initial zeros.
  DWORD tick = 0;
  POINT point{0, 0};
  bool pressed = false;
  UINT code = 0;
  DWORD data = 0;
  bool sent = false;
};
MouseMemory g_mouse;

void SetCandidatePoint(HIMC context, HWND application, POINT screen) {
  // The form wants client coordinates of the application's window, while the callers know the
  // point only in a window of their own, so it travels in screen coordinates.
  ScreenToClient(application, &screen);
  CANDIDATEFORM form{};
  form.dwIndex = 0;
  form.dwStyle = CFS_CANDIDATEPOS;
  form.ptCurrentPos = screen;
  ImmSetCandidateWindow(context, &form);
}

void Underline(HDC dc, COLORREF colour, int x0, int y0, int x1, int y1) {
  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, x0, y0, nullptr);
  LineTo(dc, x1, y1);
  // A pen still selected into a device context cannot be deleted, so the old one goes back first.
  SelectObject(dc, old);
  DeleteObject(pen);
}

void PaintLine(HWND window, HDC dc, HUCSDC ucs, HIMC context, INPUTCONTEXT* input, const DisplayComp& comp,
               int firstToDraw, const _tagUIEXTRA* block) {
  const int first = static_cast<int>(GetWindowLongA(window, kCompLongFirst));
  const int count = static_cast<int>(GetWindowLongA(window, kCompLongCount));
  // The range was stored at layout time and the composition may have shrunk since, so the end is
  // clipped to the present text. A hidden window past the text has count 0 and draws nothing.
  const int end = std::min(first + count, static_cast<int>(comp.text.size()));
  if (count <= 0 || first < 0 || first >= end) return;
  const bool vertical = VerticalFont(input);
  RECT client{};
  GetClientRect(window, &client);
  // Vertical text starts at the right edge and grows to the left across the line, so x stays at
  // the right while y advances.
  int x = vertical ? client.right : 0, y = 0;
  UCSSetBkMode(ucs, OPAQUE);
  UCSSetTextAlign(ucs, TA_TOP | TA_LEFT);
  // Units before this one are still measured to find the position, but not drawn again. A negative
  // firstToDraw counts as 0.
  const int skipTo = first + std::max(0, firstToDraw);
  // Each pass takes the longest run of equal attributes, because one run has one colour pair and
  // one underline.
  for (int i = first; i < end;) {
    int j = i + 1;
    while (j < end && comp.attr[j] == comp.attr[i]) ++j;
    const COLORDATA colour = Colour(comp.attr[i]);
    UCSSetTextColor(ucs, colour.crFore);
    UCSSetBkColor(ucs, colour.crBack);
    SIZE run{};
    UIComp_GetTextExtentPoint32W(ucs, comp.text.data() + i, j - i, &run);
    // Along the line and across it.
    const int along = run.cx, across = run.cy;
    if (j > skipTo) {
      // A run that begins before skipTo is drawn in part: for units 4 to 9 and skipTo 7, units 4
      // to 6 are measured as the offset and only 7 to 9 are drawn.
      const int from = std::max(i, skipTo);
      SIZE skipped{0, 0};
      if (from > i) UIComp_GetTextExtentPoint32W(ucs, comp.text.data() + i, from - i, &skipped);
      if (vertical) {
        UIComp_TextOutW(ucs, x, y + skipped.cx, comp.text.data() + from, j - from);
      } else {
        UIComp_TextOutW(ucs, x + skipped.cx, y, comp.text.data() + from, j - from);
      }
    }
    if (comp.attr[i] == kAttrTargetConverted || comp.attr[i] == kAttrTargetNotConverted) {
      // The point lies below the start of the run, or to its left in vertical text, which is the
      // side away from the previous line.
      POINT at = vertical ? POINT{x - across, y} : POINT{x, y + across};
      ClientToScreen(window, &at);
      g_ptCompCand = at;
      g_bCompCandFound = true;
    }
    if (colour.bMarker) {
      if (vertical) {
        Underline(dc, colour.crFore, x - 1, y, x - 1, y + along);
      } else {
        // Drawn from right to left because LineTo leaves out its end point: for a run at x 20 that
        // is 30 wide, pixels 50 down to 21 are set. Pixel 20 stays bare, so the lines of
        // neighbouring runs look separate.
        Underline(dc, colour.crFore, x + along, y + across - 1, x, y + across - 1);
      }
    }
    if (vertical) {
      y += along;
    } else {
      x += along;
    }
    i = j;
  }
  if (window == block->aCompLine[0].hWnd && g_bCompCandFound) SetCandidatePoint(context, input->hWnd, g_ptCompCand);
  g_bCompCandFound = false;
}

void PaintDefault(HWND window, HDC dc, HUCSDC ucs, HIMC context, INPUTCONTEXT* input, const DisplayComp& comp,
                  const _tagUIEXTRA* block) {
  RECT client{};
  GetClientRect(window, &client);
  UCSSetBkMode(ucs, OPAQUE);
  UCSSetTextAlign(ucs, TA_TOP | TA_LEFT);
  // The opaque text colours only its own cells; the fill covers the rest of the client area with
  // the input background.
  HBRUSH back = CreateSolidBrush(Colour(0).crBack);
  FillRect(dc, &client, back);
  DeleteObject(back);
  bool havePoint = false, targetSeen = false;
  POINT cand{0, 0};
  int x = 0, y = 0;
  const int units = static_cast<int>(comp.text.size());
  for (int i = 0; i < units;) {
    const int n = CharUnits(comp.text, i);
    SIZE size{};
    UIComp_GetTextExtentPoint32W(ucs, comp.text.data() + i, n, &size);
    // Wraps before a character that would cross the right edge: with a client width of 100, a
    // 16-pixel character at x 84 stays and one at 85 moves down. The x > 0 test keeps a character
    // wider than the window on its row instead of adding an empty one. HitDefault repeats this
    // rule, so the two must change together.
    if (x > 0 && x + size.cx > client.right) {
      x = 0;
      y += size.cy;
    }
    const COLORDATA colour = Colour(comp.attr[i]);
    UCSSetTextColor(ucs, colour.crFore);
    UCSSetBkColor(ucs, colour.crBack);
    UIComp_TextOutW(ucs, x, y, comp.text.data() + i, n);
    // Below the first character while the candidate window is not shown,
    // unless a target character comes later; below the first target.
    const bool target = comp.attr[i] == kAttrTargetConverted || comp.attr[i] == kAttrTargetNotConverted;
    if ((target && !targetSeen) || (i == 0 && !block->bCandShow)) {
      cand = POINT{x, y + size.cy};
      havePoint = true;
      targetSeen = targetSeen || target;
    }
    if (colour.bMarker) Underline(dc, colour.crFore, x + size.cx, y + size.cy - 1, x, y + size.cy - 1);
    x += size.cx;
    i += n;
  }
  // With a candidate window shown and no target clause no point was found, and the candidate
  // position is left as it is.
  if (havePoint) {
    ClientToScreen(window, &cand);
    SetCandidatePoint(context, input->hWnd, cand);
  }
}

// ---------------------------------------------------------------------------
// The caret of the default window: the thread's one caret, taken only when
// no other window holds it (an application that shows its own caret keeps
// it), two pixels wide and drawn by the window layer.

constexpr int kCompCaretWidth = 2;

HWND CompCaretWindow() {
  // Thread 0 asks about the foreground thread. The call needs cbSize set beforehand, and a failure
  // reads as no caret.
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  return GetGUIThreadInfo(0, &info) ? info.hwndCaret : nullptr;
}

void DropCompCaret(HWND window) {
  // DestroyCaret does not ask which window owns the caret, so the owner is compared first;
  // otherwise an application's caret could be removed.
  if (Live(window) && CompCaretWindow() == window) DestroyCaret();
}

// Tells converted text from plain input by codes 1 to 3. The loop ends at units, so the input mark
// has no say in it.
bool ClausesShown(const DisplayComp& comp) {
  for (int i = 0; i < comp.units; ++i) {
    const BYTE a = comp.attr[i];
    if (a == kAttrOtherConverted || a == kAttrTargetConverted || a == kAttrTargetNotConverted) return true;
  }
  return false;
}

void PlaceCompCaret(HWND window, const _tagUIEXTRA* block, const DisplayComp& comp) {
  const HWND holder = CompCaretWindow();
  if (holder && holder != window) return;
  RECT client{};
  GetClientRect(window, &client);
  CompCaret caret{};
  {
    // Measured with the font and the function painting uses, so the caret falls between the
    // characters as drawn. The inner block gives the device context back before the caret is
    // touched.
    CompCanvas canvas(window, FontOf(block, window));
    const CompExtent extent = [&canvas](const WCHAR* text, int units) { return canvas.Extent(text, units); };
    caret = PlaceDefaultCompCaret(comp.text.data(), comp.units, static_cast<int>(comp.cursor), ClausesShown(comp),
                                  client.right, kCompCaretWidth, extent);
  }
  if (!caret.shown) {
    DropCompCaret(window);
    return;
  }
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  GetGUIThreadInfo(0, &info);
  // A new caret is made only when this window does not hold one or the height differs, for example
  // after a font change from 16 to 20 pixels. A new caret starts hidden and needs ShowCaret; one
  // already shown is only moved.
  if (holder != window || info.rcCaret.bottom - info.rcCaret.top != caret.height) {
    CreateCaret(window, nullptr, kCompCaretWidth, caret.height);
    SetCaretPos(caret.at.x, caret.at.y);
    ShowCaret(window);
  } else {
    SetCaretPos(caret.at.x, caret.at.y);
  }
}

// Paints a composition window on a drawing context: a line window from its
// first character to draw on, the default window whole.
void PaintCompString(HWND window, HDC dc, HUCSDC ucs, HIMC context, INPUTCONTEXT* input, const DisplayComp& comp,
                     int firstToDraw, const _tagUIEXTRA* block) {
  if (window == block->hWndDefComp) {
    PaintDefault(window, dc, ucs, context, input, comp, block);
  } else {
    PaintLine(window, dc, ucs, context, input, comp, firstToDraw, block);
  }
}

void OnPaint(HWND window) {
  PAINTSTRUCT ps{};
  // BeginPaint and EndPaint run even when there is nothing to draw. They validate the window, and
  // without them WM_PAINT would keep coming back.
  HDC dc = BeginPaint(window, &ps);
  HWND ui = UIWindowOf(window);
  _tagUIEXTRA* block = UIExtraOf(ui);
  LockedContext locked(ContextOfUI(ui));
  DisplayComp comp;
  if (dc && block && locked.input && ReadDisplayComp(locked.input, locked.info, &comp)) {
    if (window == block->hWndDefComp) {
      // Drawn aside and copied at once, so the window never shows half.
      RECT client{};
      GetClientRect(window, &client);
      HDC memory = CreateCompatibleDC(dc);
      // The bitmap is made from the window's context, because a fresh memory context would give a
      // monochrome one. A width or height of 0 would also end in a one-pixel monochrome bitmap,
      // hence the minimum of 1.
      HBITMAP bitmap = CreateCompatibleBitmap(dc, std::max<LONG>(1, client.right), std::max<LONG>(1, client.bottom));
      HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
      {
        // The block ends the canvas before the memory context is deleted, since its destructor
        // still selects the old font there.
        CompCanvas canvas(window, FontOf(block, window), memory);
        PaintCompString(window, memory, canvas.ucs(), locked.context, locked.input, comp, 0, block);
      }
      BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
      SelectObject(memory, oldBitmap);
      DeleteObject(bitmap);
      DeleteDC(memory);
    } else {
      CompCanvas canvas(window, FontOf(block, window), dc);
      PaintCompString(window, dc, canvas.ucs(), locked.context, locked.input, comp, 0, block);
    }
  }
  EndPaint(window, &ps);
  // Done after EndPaint, because BeginPaint hides a caret in the painted area and EndPaint
  // restores it. An empty text also covers the case where the composition could not be read.
  if (block && window == block->hWndDefComp && !comp.text.empty()) PlaceCompCaret(window, block, comp);
}

// The composition form of the context in screen coordinates.
CompForm FormOf(const INPUTCONTEXT* input, bool vertical) {
  CompForm form{};
  form.style = input->cfCompForm.dwStyle;
  form.vertical = vertical;
  form.start = input->cfCompForm.ptCurrentPos;
  ClientToScreen(input->hWnd, &form.start);
  RECT area{};
  // Only CFS_RECT carries an area of its own; every other style may use the whole client area of
  // the application's window.
  if (form.style & CFS_RECT) {
    area = input->cfCompForm.rcArea;
  } else {
    GetClientRect(input->hWnd, &area);
  }
  POINT topLeft{area.left, area.top}, bottomRight{area.right, area.bottom};
  ClientToScreen(input->hWnd, &topLeft);
  ClientToScreen(input->hWnd, &bottomRight);
  form.area = RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
  return form;
}

// SW_SHOWNOACTIVATE leaves the focus with the application being typed into. A nonzero update
// paints before returning, so the window longs that painting reads must already be set.
void ShowAt(HWND window, const RECT& rect, int update) {
  MoveWindow(window, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
  InvalidateRect(window, nullptr, TRUE);
  ShowWindow(window, SW_SHOWNOACTIVATE);
  if (update) UpdateWindow(window);
}

void LayoutDefault(_tagUIEXTRA* block, INPUTCONTEXT* input, const DisplayComp& comp, int update) {
  HWND window = block->hWndDefComp;
  if (!Live(window)) return;
  int textWidth = 0;
  {
    CompCanvas canvas(window, FontOf(block, window));
    // The whole text, input mark included, is measured as a single row; PlaceDefaultComp turns
    // that width into a window rectangle.
    textWidth = canvas.Extent(comp.text.data(), static_cast<int>(comp.text.size())).cx;
  }
  RECT outer{}, client{}, app{};
  GetWindowRect(window, &outer);
  GetClientRect(window, &client);
  GetWindowRect(input->hWnd, &app);
  // What the frame adds on each axis: an outer width of 106 around a client width of 100 gives 6.
  const SIZE nonClient{(outer.right - outer.left) - client.right, (outer.bottom - outer.top) - client.bottom};
  RECT work{};
  // Picks the work area by the point just under the application window's lower left corner, the
  // same spot CreateCompWindow uses as the first position.
  GetWorkAreaFromPoint(&work, POINT{app.left, app.bottom + 1});
  RECT rect = PlaceDefaultComp(textWidth, nonClient, SysCharWidth, htWin1, work, app).window;
  ClipRectToMonitor(&rect);
  // Stored after clipping, so the block holds the place really used, and before ShowAt, whose
  // MoveWindow can send WM_MOVE back into the window procedure.
  block->ptDefComp = POINT{rect.left, rect.top};
  ShowAt(window, rect, update);
  block->bDefCompShow = 1;
}

void LayoutLines(_tagUIEXTRA* block, HIMC context, INPUTCONTEXT* input, const DisplayComp& comp, int update,
                 int mode, const RECT (&previous)[kUICompLines]) {
  HWND first = block->aCompLine[0].hWnd;
  if (!Live(first)) return;
  HWND ui = UIWindowOf(first);
  const HANDLE font = Long<HANDLE>(first, kCompLongFont);
  std::vector<CompLine> lines;
  {
    CompCanvas canvas(first, font);
    const CompExtent extent = [&canvas](const WCHAR* text, int units) { return canvas.Extent(text, units); };
    // LayoutCompLines is handed this function for the moment the area is full. SendMessageA
    // returns after the application has reacted, so the form read afterwards is the new one. The
    // flag stops a second notice if that reaction leads back into this layout.
    const auto full = [&]() {
      // The application may move its form when told the area is full.
      if (!g_bSendingFull) {
        g_bSendingFull = true;
        SendMessageA(input->hWnd, WM_IME_COMPOSITIONFULL, 0, 0);
        g_bSendingFull = false;
      }
      block->dwCompStyle = input->cfCompForm.dwStyle;
      return FormOf(input, block->bVertical != 0);
    };
    lines = LayoutCompLines(comp.text.data(), static_cast<int>(comp.text.size()), FormOf(input, block->bVertical != 0),
                            extent, full);
  }
  int n = 0;
  for (const CompLine& line : lines) {
    // Each line takes the record of its own index, so LayoutCompLines must not return more than
    // kUICompLines lines.
    tagUICOMPLINE& record = block->aCompLine[n];
    if (!Live(record.hWnd)) {
      // Line windows past the first are made when a text first needs them and are kept for later
      // use.
      record.hWnd = NewCompWindow(ui, 0, WS_POPUP | WS_DISABLED, 0, 0, 1, 1);
      record.bShow = 0;
      if (!record.hWnd) break;
      if (n > 0) {
        // Places the new window directly behind the first one in the z-order; the zeros are
        // ignored because of the no-move and no-size flags.
        SetWindowPos(record.hWnd, first, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOREDRAW | SWP_NOACTIVATE);
      }
      PrepareCompLineDC(block, n);
      SetLong(record.hWnd, kCompLongUIWindow, ui);
    }
    // The range must be stored before the window is moved or shown, because painting takes its
    // text from these two longs.
    SetWindowLongA(record.hWnd, kCompLongFirst, line.first);
    SetWindowLongA(record.hWnd, kCompLongCount, line.units);
    record.rc = line.rect;
    const RECT& before = previous[n];
    // In mode 1 a line that keeps its corner and does not shrink is not repainted whole. A change
    // from 100..180 to 100..196 on the same row counts as grown, while a shorter line would leave
    // old pixels behind and takes the full path.
    const bool grown = mode == 1 && line.rect.left == before.left && line.rect.top == before.top &&
                       line.rect.right >= before.right && line.rect.bottom >= before.bottom;
    if (grown) {
      MoveWindow(record.hWnd, line.rect.left, line.rect.top, line.rect.right - line.rect.left,
                 line.rect.bottom - line.rect.top, FALSE);
      ShowWindow(record.hWnd, SW_SHOWNOACTIVATE);
      record.bShow = 1;
      const int delta = static_cast<int>(comp.delta);
      // Turns the composition's change position into one relative to the line: with line.first 10,
      // delta 14 and cursor 16 drawing starts at 4, which is unit 14. A change at or before the
      // line's start, or not before the cursor, draws the line whole.
      const int firstToDraw = comp.delta < comp.cursor && delta > line.first ? delta - line.first : 0;
      HDC dc = GetDC(record.hWnd);
      {
        // The canvas borrows dc and has to be gone before ReleaseDC, hence the inner block.
        CompCanvas canvas(record.hWnd, font, dc);
        PaintCompString(record.hWnd, dc, canvas.ucs(), context, input, comp, firstToDraw, block);
      }
      ReleaseDC(record.hWnd, dc);
    } else {
      ShowAt(record.hWnd, line.rect, update);
      record.bShow = 1;
    }
    ++n;
  }
  // Windows past the text show nothing.
  for (; n < kUICompLines; ++n) {
    tagUICOMPLINE& record = block->aCompLine[n];
    if (!Live(record.hWnd)) continue;
    // The empty rectangle marks the end of the used lines for GetCompCharFromPoint, and the zero
    // range makes PaintLine return at once.
    SetRectEmpty(&record.rc);
    SetWindowLongA(record.hWnd, kCompLongFirst, 0);
    SetWindowLongA(record.hWnd, kCompLongCount, 0);
    ShowWindow(record.hWnd, SW_HIDE);
    record.bShow = 0;
  }
}

// ---------------------------------------------------------------------------
// Hit test.

// Walks the characters of units [from, to) laid along a line from `origin`
// (screen): the character whose box holds the point along the line, with
// its half; beside the line's ends the first or last character when
// `beside`. Across the line the caller has already checked.
bool HitAlong(const CompCanvas& canvas, const DisplayComp& comp, int from, int to, int origin, int along,
              bool beside, int* index, int* half) {
  // The index handed back counts from 1 and names the unit where the character starts: after a
  // surrogate pair at units 2 and 3, which gives 3, the next character gives 5.
  if (from >= to) return false;
  if (along < origin) {
    if (!beside) return false;
    *index = from + 1;
    *half = 0;
    return true;
  }
  int at = origin;
  int last = from;
  for (int i = from; i < to;) {
    // Clamped because the input mark may follow in text: a lone high surrogate at the end of the
    // range would otherwise take the mark as its second unit.
    const int n = std::min(CharUnits(comp.text, i), to - i);
    const int width = canvas.Extent(comp.text.data() + i, n).cx;
    // The half is 1 from the middle on: for a character at 100 that is 16 wide, 107 gives 0 and
    // 108 gives 1.
    if (along >= at && along < at + width) {
      *index = i + 1;
      *half = 2 * (along - at) >= width ? 1 : 0;
      return true;
    }
    at += width;
    last = i;
    i += n;
  }
  if (!beside) return false;
  *index = last + 1;
  *half = 1;
  return true;
}

bool HitLine(const _tagUIEXTRA* block, HWND window, const RECT& rect, const DisplayComp& comp, POINT pt,
             bool vertical, bool beside, int* index, int* half) {
  const int first = static_cast<int>(GetWindowLongA(window, kCompLongFirst));
  const int count = static_cast<int>(GetWindowLongA(window, kCompLongCount));
  // Limited to units, so the input mark can never be hit.
  const int to = std::min(first + count, comp.units);
  CompCanvas canvas(window, FontOf(block, window));
  if (vertical) {
    // The right edge belongs to the line and the left does not, the reverse of top and bottom in
    // horizontal text. Lines that touch therefore never both claim a point.
    if (!beside && (pt.x <= rect.left || pt.x > rect.right)) return false;
    return HitAlong(canvas, comp, first, to, rect.top, pt.y, beside, index, half);
  }
  if (!beside && (pt.y < rect.top || pt.y >= rect.bottom)) return false;
  return HitAlong(canvas, comp, first, to, rect.left, pt.x, beside, index, half);
}

bool HitDefault(const _tagUIEXTRA* block, HWND window, const DisplayComp& comp, POINT screen, bool all, int* index,
                int* half) {
  POINT pt = screen;
  // The default window is tested in its own client coordinates, where the rows start at 0; the
  // line windows are tested in screen coordinates.
  ScreenToClient(window, &pt);
  RECT client{};
  GetClientRect(window, &client);
  if (comp.units == 0) return false;
  if (all && pt.y < 0) {
    *index = 1;
    *half = 0;
    return true;
  }
  CompCanvas canvas(window, FontOf(block, window));
  int x = 0, y = 0;
  int rowFirst = 0;
  for (int i = 0; i < comp.units;) {
    const int n = std::min(CharUnits(comp.text, i), comp.units - i);
    const SIZE size = canvas.Extent(comp.text.data() + i, n);
    // The same wrapping as in PaintDefault, with rowFirst remembering where the row began so that
    // a point to its left can be given to that character.
    if (x > 0 && x + size.cx > client.right) {
      x = 0;
      y += size.cy;
      rowFirst = i;
    }
    if (pt.y >= y && pt.y < y + size.cy) {
      if (pt.x < 0 && i == rowFirst) {
        if (!all) return false;
        *index = i + 1;
        *half = 0;
        return true;
      }
      if (pt.x >= x && pt.x < x + size.cx) {
        *index = i + 1;
        *half = 2 * (pt.x - x) >= size.cx ? 1 : 0;
        return true;
      }
      // Right of the row's last character.
      const int next = i + n;
      // The character ends its row when the text stops or the next one would wrap: with a client
      // width of 100, a 16-pixel character at 80 followed by another 16 wide gives 112, so the row
      // ends.
      const bool rowEnds = next >= comp.units ||
                           x + size.cx + canvas.Extent(comp.text.data() + next,
                                                       std::min(CharUnits(comp.text, next), comp.units - next)).cx >
                               client.right;
      if (rowEnds && pt.x >= x + size.cx) {
        if (!all) return false;
        *index = i + 1;
        *half = 1;
        return true;
      }
    }
    x += size.cx;
    i += n;
  }
  // Below the rows the nearest place is the end of the text; y still holds the top of the last row
  // here.
  if (all && pt.y >= y) {
    *index = comp.units;
    *half = 1;
    return true;
  }
  return false;
}

DWORD KeyFlags() {
  // WM_SETCURSOR has a window handle in wParam instead of key flags, so they are rebuilt from the
  // keyboard state. The left button is taken as down because only a left press asks for them; a
  // negative GetKeyState means the key is held.
  DWORD flags = MK_LBUTTON;
  if (GetKeyState(VK_SHIFT) < 0) flags |= MK_SHIFT;
  if (GetKeyState(VK_CONTROL) < 0) flags |= MK_CONTROL;
  return flags;
}

void SendMouseEscape(HWND window, UINT code, int index, int half, DWORD keys, bool unlessSame) {
  HIMC context = ContextOfUI(UIWindowOf(window));
  if (!context) return;
  // Packs the index in the low word, the half in the third byte and the keys in the top byte:
  // index 5, half 1 and MK_LBUTTON with MK_SHIFT (1 + 4) make 0x05010005.
  const DWORD data = (static_cast<DWORD>(index) & 0xFFFF) | ((static_cast<DWORD>(half) & 0xFF) << 16) |
                     ((keys & 0xFF) << 24);
  // Pointer moves arrive far more often than the hit changes, so an escape equal to the last one
  // sent is dropped. Presses and releases pass false and always go out.
  if (unlessSame && g_mouse.sent && g_mouse.code == code && g_mouse.data == data) return;
  g_mouse.code = code;
  g_mouse.data = data;
  g_mouse.sent = true;
  // The packed value itself travels in the pointer argument; it is not an address.
  ImmEscapeA(GetKeyboardLayout(0), context, code, reinterpret_cast<LPVOID>(static_cast<UINT_PTR>(data)));
}

void HitAndSend(HWND window, POINT screen, int all, UINT code, DWORD keys, bool unlessSame) {
  int index = 0, half = 0;
  // The result is not tested: without a hit both values stay 0, and since real indexes begin at 1,
  // an index of 0 says that no character was met.
  GetCompCharFromPoint(window, screen, &index, &half, all);
  SendMouseEscape(window, code, index, half, keys, unlessSame);
}

POINT ScreenPoint(HWND window, LPARAM lParam) {
  // The casts to SHORT keep the sign. While the mouse is captured a point left of or above the
  // window is negative: 0xFFF6 has to become -10, not 65526.
  POINT pt{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
  ClientToScreen(window, &pt);
  return pt;
}

}  // namespace

int UIComp_TextOutW(HUCSDC context, int x, int y, LPCWSTR text, int count) {
  if (IsRunOnNT0()) return UCSTextOutW(context, x, y, text, count);
  return UCSTextOutWA(context, x, y, text, count, 0);
}

// Chooses by the same test as UIComp_TextOutW. Measuring and drawing must take the same branch, or
// runs, underlines and hits drift apart.
int UIComp_GetTextExtentPoint32W(HUCSDC context, LPCWSTR text, int count, SIZE* size) {
  if (IsRunOnNT0()) return UCSGetTextExtentPoint32W(context, text, count, size);
  return UCSGetTextExtentPoint32WA(context, text, count, size, 0);
}

// For callers that hold a device context outside WM_PAINT. The composition is read afresh from the
// context given, and dc remains the caller's to release.
void PaintCompString(HWND window, HDC dc, HIMC context, int firstToDraw) {
  _tagUIEXTRA* block = UIExtraOf(UIWindowOf(window));
  LockedContext locked(context);
  DisplayComp comp;
  if (!block || !locked.input || !ReadDisplayComp(locked.input, locked.info, &comp)) return;
  CompCanvas canvas(window, FontOf(block, window), dc);
  PaintCompString(window, dc, canvas.ucs(), context, locked.input, comp, firstToDraw, block);
}

// Returns 1 and fills index and half on a hit; otherwise it returns 0 and leaves them alone, and
// either pointer may be null. With allWindows the whole composition is searched and points outside
// it go to the nearest end; without it only the given window counts.
int GetCompCharFromPoint(HWND window, POINT screen, int* index, int* half, int allWindows) {
  HWND ui = UIWindowOf(window);
  _tagUIEXTRA* block = UIExtraOf(ui);
  LockedContext locked(ContextOfUI(ui));
  DisplayComp comp;
  if (!block || !locked.input || !ReadDisplayComp(locked.input, locked.info, &comp)) return 0;
  int i = 0, h = 0;
  bool found = false;
  if (window == block->hWndDefComp) {
    found = HitDefault(block, window, comp, screen, allWindows != 0, &i, &h);
  } else if (!allWindows) {
    const int n = LineOf(block, window);
    RECT rect{};
    GetWindowRect(window, &rect);
    found = n >= 0 && HitLine(block, window, rect, comp, screen, block->bVertical != 0, false, &i, &h);
  } else {
    const bool vertical = block->bVertical != 0;
    int used = 0;
    while (used < kUICompLines) {
      const RECT& rc = block->aCompLine[used].rc;
      // Counts the lines in use, stopping at the first rectangle whose far edge is 0, as
      // SetRectEmpty leaves it.
      if (vertical ? rc.left == 0 : rc.bottom == 0) break;
      ++used;
    }
    if (used > 0 && comp.units > 0) {
      const RECT& top = block->aCompLine[0].rc;
      // Before the first line, above it or to its right in vertical text, the answer is the front
      // half of the first character.
      if (vertical ? screen.x > top.right : screen.y < top.top) {
        i = 1;
        h = 0;
        found = true;
      }
      for (int n = 0; n < used && !found; ++n) {
        const RECT& rc = block->aCompLine[n].rc;
        const bool onLine = vertical ? screen.x > rc.left && screen.x <= rc.right
                                     : screen.y >= rc.top && screen.y < rc.bottom;
        // The point is level with this line, so beside is passed as true and a point past either
        // end takes the character there.
        if (onLine) found = HitLine(block, block->aCompLine[n].hWnd, rc, comp, screen, vertical, true, &i, &h);
      }
      if (!found) {
        // No line is level with the point, so the end of the text is taken: for 8 units that is
        // index 8, half 1.
        i = comp.units;
        h = 1;
        found = true;
      }
    }
  }
  if (!found) return 0;
  if (index) *index = i;
  if (half) *half = h;
  return 1;
}

LRESULT CompStrWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND ui = UIWindowOf(window);
  switch (message) {
    case WM_SETCURSOR:
      // While a menu was open the first pointer message only notes that it
      // closed.
      if (bMenufl == 1) {
        if (!IsOpenMenu()) bMenufl = 0;
        return 0;
      }
      if (HIWORD(lParam) == WM_LBUTTONDOWN) {
        // The windows are created disabled, so a press arrives as WM_SETCURSOR with the button
        // message in the high word. Capturing the mouse brings the moves and the release here even
        // outside the window, which is why those are tested against all windows.
        SetCapture(window);
        POINT pt{};
        GetCursorPos(&pt);
        const DWORD now = GetTickCount();
        // Compared before the memory is overwritten. Every press is then stored, so a third quick
        // press is measured against the second and can count as a double click again.
        const bool twice = g_mouse.pressed && IsDblclkFromTimePt(now, g_mouse.tick, pt, g_mouse.point) != 0;
        g_mouse.pressed = true;
        g_mouse.tick = now;
        g_mouse.point = pt;
        HitAndSend(window, pt, 0, twice ? kEscCompDoubleClick : kEscCompLeftDown, KeyFlags(), false);
        return 0;
      }
      if (HIWORD(lParam) == WM_RBUTTONDOWN) {
        // Posted so that WM_SETCURSOR returns first; the menu opens later from the message queue.
        PostMessage(window, kMsgCompStrMenu, 0, 0);
        return 0;
      }
      return DefWindowProcA(window, message, wParam, lParam);
    case WM_LBUTTONUP:
      ReleaseCapture();
      HitAndSend(window, ScreenPoint(window, lParam), 1, kEscCompLeftUp, static_cast<DWORD>(wParam), false);
      return 0;
    case WM_MOUSEMOVE:
      // Passing true drops moves that stay within the same half of the same character with the
      // same keys.
      HitAndSend(window, ScreenPoint(window, lParam), 1, kEscCompMouseMove, static_cast<DWORD>(wParam), true);
      return 0;
    case kMsgCompStrMenu:
      if (ui && IsWindow(ui)) OpenCmnCompMenu(ui, ContextOfUI(ui));
      return 0;
    case WM_PAINT:
      OnPaint(window);
      return 0;
    case WM_MOVE:
      // The user-interface window remembers where the default window went.
      if (ui && IsWindow(ui)) SendMessageA(ui, kMsgDefCompMoved, wParam, lParam);
      return 0;
    case WM_DESTROY:
      if (_tagUIEXTRA* block = UIExtraOf(ui)) {
        // Acts on the whole block, whichever of its windows is going. Contexts go first because
        // they may still have the font selected; both calls clear the longs, so a repeated run
        // finds nothing to free.
        ReleaseCompDC(block);
        DeleteCompFont(block);
      }
      return DefWindowProcA(window, message, wParam, lParam);
    default:
      // Input method messages stop here, since DefWindowProcA would hand them on to the default
      // input method window.
      if (MyIsIMEMessage(message)) return 0;
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

void CreateCompWindow(HWND uiWindow, _tagUIEXTRA* block, INPUTCONTEXT* context) {
  if (!block || !context) return;
  block->dwCompStyle = context->cfCompForm.dwStyle;
  tagUICOMPLINE& first = block->aCompLine[0];
  // Windows that still exist are kept, so calling this again is harmless to them. Only the first
  // line window and the default window are made here; LayoutLines adds the others.
  if (!Live(first.hWnd)) {
    first.hWnd = NewCompWindow(uiWindow, 0, WS_POPUP | WS_DISABLED, 0, 0, 1, 1);
    first.bShow = 0;
    if (first.hWnd) PrepareCompLineDC(block, 0);
  }
  // Set for a kept window too, in case the owner changed. Messages that arrive during creation
  // come before this and find no user-interface window.
  if (first.hWnd) SetLong(first.hWnd, kCompLongUIWindow, uiWindow);
  for (tagUICOMPLINE& line : block->aCompLine) SetRectEmpty(&line.rc);
  // An x of -1 stands for no position yet; the window then starts one pixel below the application
  // window's lower left corner, at y 601 for a bottom of 600.
  if (block->ptDefComp.x == -1) {
    RECT app{};
    GetWindowRect(context->hWnd, &app);
    block->ptDefComp = POINT{app.left, app.bottom + 1};
  }
  if (!Live(block->hWndDefComp)) {
    block->hWndDefComp = NewCompWindow(uiWindow, WS_EX_WINDOWEDGE, WS_POPUP | WS_DISABLED | WS_DLGFRAME,
                                       block->ptDefComp.x, block->ptDefComp.y, 10, 10);
    block->bDefCompShow = 0;
  }
  if (block->hWndDefComp) SetLong(block->hWndDefComp, kCompLongUIWindow, uiWindow);
}

// Returns 0 and leaves the windows untouched when there is no block, context or readable
// composition. An empty composition is a success that hides everything.
int MoveCompWindow(_tagUIEXTRA* block, HIMC context, int update, int mode) {
  if (!block) return 0;
  LockedContext locked(context);
  DisplayComp comp;
  if (!locked.input || !ReadDisplayComp(locked.input, locked.info, &comp)) return 0;
  RECT previous[kUICompLines];
  for (int n = 0; n < kUICompLines; ++n) {
    // The old rectangles are saved before being overwritten; LayoutLines needs them to tell a
    // grown line from a moved one.
    previous[n] = block->aCompLine[n].rc;
    block->aCompLine[n].rc = RECT{-INT_MAX, -INT_MAX, INT_MAX, INT_MAX};
  }
  if (comp.text.empty()) {
    HideCompWindow(block);
    return 1;
  }
  block->dwCompStyle = locked.input->cfCompForm.dwStyle;
  if (block->dwCompStyle == CFS_DEFAULT) {
    // Only one kind of window may show the text, so the kind not in use is hidden before the other
    // is laid out.
    for (tagUICOMPLINE& line : block->aCompLine) {
      if (Live(line.hWnd)) ShowWindow(line.hWnd, SW_HIDE);
      line.bShow = 0;
    }
    LayoutDefault(block, locked.input, comp, update);
  } else {
    DropCompCaret(block->hWndDefComp);
    if (Live(block->hWndDefComp)) ShowWindow(block->hWndDefComp, SW_HIDE);
    block->bDefCompShow = 0;
    LayoutLines(block, context, locked.input, comp, update, mode, previous);
  }
  return 1;
}

void HideCompWindow(_tagUIEXTRA* block) {
  if (!block) return;
  // The caret goes while its window is still known. The windows themselves are only hidden, so
  // their fonts and contexts stay for the next composition.
  DropCompCaret(block->hWndDefComp);
  if (Live(block->hWndDefComp)) ShowWindow(block->hWndDefComp, SW_HIDE);
  block->bDefCompShow = 0;
  for (tagUICOMPLINE& line : block->aCompLine) {
    if (Live(line.hWnd)) ShowWindow(line.hWnd, SW_HIDE);
    line.bShow = 0;
  }
}

void DestroyCompWindow(_tagUIEXTRA* block) {
  if (!block) return;
  // The handles to free are kept in the window longs, so this has to happen while the windows
  // exist. DestroyWindow brings WM_DESTROY, which runs both calls again and finds the longs
  // cleared.
  ReleaseCompDC(block);
  DeleteCompFont(block);
  for (tagUICOMPLINE& line : block->aCompLine) {
    if (Live(line.hWnd)) DestroyWindow(line.hWnd);
    line.hWnd = nullptr;
    line.bShow = 0;
  }
  if (Live(block->hWndDefComp)) DestroyWindow(block->hWndDefComp);
  block->hWndDefComp = nullptr;
  block->bDefCompShow = 0;
}

void DeleteCompFont(_tagUIEXTRA* block) {
  if (!block) return;
  // Only these two windows own a font; the other line windows borrow the first one's. Its contexts
  // must have their previous font back before this is called.
  for (HWND window : {block->aCompLine[0].hWnd, block->hWndDefComp}) {
    if (!Live(window)) continue;
    if (HANDLE font = Long<HANDLE>(window, kCompLongFont)) UCSDeleteFont(nullptr, font);
    // Cleared so that the font is not deleted twice and FontOf gives null until a new one is made.
    SetWindowLongA(window, kCompLongFont, 0);
  }
}

// The record found is a second COMPOSITIONSTRING at the start of the private area, and its offsets
// count from that area, not from the block. out->area points into the block, so it is valid only
// while the caller keeps the block locked.
bool FindDisplayComp(const BYTE* block, size_t size, DisplayCompRecord* out) {
  if (size < sizeof(COMPOSITIONSTRING)) return false;
  COMPOSITIONSTRING outer;
  std::memcpy(&outer, block, sizeof outer);
  // The private area must have room for a complete header and lie inside the block before anything
  // in it is read.
  if (outer.dwPrivateSize < sizeof(COMPOSITIONSTRING) || !WithinRoom(outer.dwPrivateOffset, outer.dwPrivateSize, size)) {
    return false;
  }
  out->area = block + outer.dwPrivateOffset;
  out->room = outer.dwPrivateSize;
  std::memcpy(&out->header, out->area, sizeof out->header);
  return true;
}

LOGFONTA ContextCompFont(INPUTCONTEXT* input) {
  LOGFONTA font = input->lfFont.A;
  if (lpShared_Common && lpShared_Common->bUnicode == 1) ConvLogFontWtoA(&font, &input->lfFont.W);
  if (lpShared) {
    const char* face = reinterpret_cast<const char*>(lpShared) + prof_setting::kProfCopy + kSettingCompFace;
    if (face[0]) {
      // After the "@" of a vertical face at most 30 characters, else 31.
      const bool vertical = font.lfFaceName[0] == '@';
      char* to = font.lfFaceName + (vertical ? 1 : 0);
      const size_t room = vertical ? 30 : 31;
      // The face name field holds 32 characters: "@", 30 more and the terminator, or 31 and the
      // terminator. Keeping the "@" keeps a vertical font vertical under the face from the
      // settings.
      const size_t length = strnlen(face, std::min(room, kCompFaceBytes - 1));
      std::memcpy(to, face, length);
      to[length] = 0;
    }
  }
  return font;
}

void CreateCompFont(_tagUIEXTRA* block, HIMC context) {
  if (!block || !context) return;
  LockedContext locked(context);
  INPUTCONTEXT* input = locked.input;
  if (!input) return;
  if (block->dwCompStyle != CFS_DEFAULT) {
    for (tagUICOMPLINE& line : block->aCompLine) {
      if (!Live(line.hWnd)) continue;
      HUCSDC ucs = Long<HUCSDC>(line.hWnd, kCompLongTextContext);
      HANDLE previous = Long<HANDLE>(line.hWnd, kCompLongPrevFont);
      // The old font is taken out of every line's context before DeleteCompFont frees it, because
      // all the lines share that one font.
      if (ucs && previous) UCSSelectFont(ucs, previous);
      SetWindowLongA(line.hWnd, kCompLongPrevFont, 0);
    }
    DeleteCompFont(block);
    HWND first = block->aCompLine[0].hWnd;
    if (!Live(first)) return;
    LOGFONTA font = ContextCompFont(input);
    const bool verticalFace =
        font.lfFaceName[0] == '@' && font.lfEscapement == kVerticalEscapement && !UcsIsTxiLoaded();
    HANDLE made = nullptr;
    if (verticalFace) {
      HDC dc = GetDC(first);
      made = UCSCreateFontIndirect(dc, &font);
      ReleaseDC(first, dc);
    } else {
      made = UCSCreateFontIndirect(reinterpret_cast<HUCSDC>(1), &font);
    }
    SetLong(first, kCompLongFont, made);
    for (tagUICOMPLINE& line : block->aCompLine) {
      if (!Live(line.hWnd)) continue;
      HUCSDC ucs = Long<HUCSDC>(line.hWnd, kCompLongTextContext);
      // The font that was selected before is remembered for each line, so that ReleaseCompDC or
      // the next CreateCompFont can put it back.
      if (ucs && made) SetLong(line.hWnd, kCompLongPrevFont, UCSSelectFont(ucs, made));
    }
    return;
  }
  if (Live(block->hWndDefComp)) {
    DeleteCompFont(block);
    // The default window passes no LOGFONT, so the context's font and the face setting do not
    // affect it.
    SetLong(block->hWndDefComp, kCompLongFont, UCSCreateFontIndirect(reinterpret_cast<HUCSDC>(1), nullptr));
  }
}

// Line windows draw through a text context made for each drawing: the
// per-profile switch for lasting drawing contexts has no known place in
// the shared block, so it reads as off.
void PrepareCompLineDC(_tagUIEXTRA* block, int line) {
  if (!block || line < 0 || line >= kUICompLines) return;
  HWND window = block->aCompLine[line].hWnd;
  if (!Live(window)) return;
  SetWindowLongA(window, kCompLongDC, 0);
  // Overwrites the stored context without freeing it, so a line that already has one must go
  // through ReleaseCompDC first. No font is selected here; CreateCompFont does that.
  SetLong(window, kCompLongTextContext, UCSCreateDCU(nullptr));
}

void GetCompDC(_tagUIEXTRA* block) {
  if (!block) return;
  for (int n = 0; n < kUICompLines; ++n) {
    if (Live(block->aCompLine[n].hWnd)) PrepareCompLineDC(block, n);
  }
}

void ReleaseCompDC(_tagUIEXTRA* block) {
  if (!block) return;
  for (tagUICOMPLINE& line : block->aCompLine) {
    if (!Live(line.hWnd)) continue;
    HUCSDC ucs = Long<HUCSDC>(line.hWnd, kCompLongTextContext);
    HANDLE previous = Long<HANDLE>(line.hWnd, kCompLongPrevFont);
    // Selecting the previous font back releases the shared font, so DeleteCompFont may free it
    // afterwards.
    if (ucs && previous) UCSSelectFont(ucs, previous);
    if (ucs) UCSDeleteDCU(ucs);
    // PrepareCompLineDC stores 0 here, and then there is no device context to release.
    if (HDC dc = Long<HDC>(line.hWnd, kCompLongDC)) ReleaseDC(line.hWnd, dc);
    SetWindowLongA(line.hWnd, kCompLongTextContext, 0);
    SetWindowLongA(line.hWnd, kCompLongDC, 0);
    SetWindowLongA(line.hWnd, kCompLongPrevFont, 0);
  }
}

namespace comp_str_testing {
// Back to the initial state, the next press cannot count as a double click and the next move is
// sent whatever came before.
void ResetMouse() { g_mouse = MouseMemory{}; }
}  // namespace comp_str_testing
