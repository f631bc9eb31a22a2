/*
 * Asks the user whether a word or completion candidate should be deleted, in a small Yes/No window
 * that the module paints and drives itself. OpenWorddelDlg copies the word out of the locked input
 * context, measures and places the window, shows it without activating it and takes the mouse
 * capture, because a disabled window gets no mouse input of its own. The window procedure turns
 * mouse and keys into changes of one shared State, from which painting, hit tests and moves read.
 * A move shifts an inverted outline first and the window itself at the drop. An answer travels as
 * WM_COMMAND, which closes the window and then hands a key code to the IME through ImmEscapeA.
 * Layout has to run before the window is sized, since WM_SIZE places the buttons with the text
 * measures it leaves behind.
 */
#include "ui/word_del_dlg.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/core/module_instance.h"
#include "platform/core/shared_data.h"
#include "platform/imm.h"
#include "platform/windows.h"
#include "shell/ime_blocks.h"
#include "ui/font_converter.h"
#include "ui/ime_ui_wnd.h"
#include "ui/locked_context.h"
#include "ui/ui_draw.h"
#include "ui/ui_extra.h"
#include "ui/ui_placement.h"
#include "shell/ime_entry.h"

namespace {

const char kDialogClass[] = "QUIB20WordDel";
const char kMenuClass[] = "QUIB20WordDelMenu";
// Redrawn whole on size changes, the screen under it saved.
constexpr UINT kWordDelClassStyle = CS_VREDRAW | CS_HREDRAW | CS_SAVEBITS | CS_IME;
// The caption's icon, and the caption button that closes.
constexpr UINT kCaptionIcon = 0x0004;
constexpr UINT kCaptionClose = 0x0000;
// Has to cover the window longs at offsets 4 and 8 below; a long added later must also end inside
// these bytes.
constexpr int kExtraBytes = 40;
// The dialog's window longs: the drag state (3 while a drag or a move runs)
// and the owner. The UI window's long that names the dialog.
constexpr int kLongDrag = 4;
constexpr int kLongOwner = 8;
// The codes SendAnswer passes on once the dialog is closed. They are separate from the WM_COMMAND
// values below, which stay inside the dialog.
constexpr UINT kKeyYes = 0xF1;
constexpr UINT kKeyNo = 0xF0;
// The WM_COMMAND handler looks at the low word, so 0x10000 arrives as 0 (yes) and 0x10001 as 1
// (no). The close button sends 2, which is handled like no.
constexpr WPARAM kCommandYes = 0x10000;
constexpr WPARAM kCommandNo = 0x10001;
constexpr UINT_PTR kTimer = 1;
constexpr int kWordUnits = 64;

// Drawn after the word, and after the ellipsis if the word was cut. The whole question below, with
// nothing between its quotes, serves for measuring in Layout.
const char16_t kQuestionTail[] = u"” を削除してもよろしいですか？";
const char16_t kQuestion[] = u"“” を削除してもよろしいですか？";
const char16_t kOpenQuote[] = u"“";
const char16_t kEllipsis[] = u"...";
const char16_t kTitleWord[] = u"QUIB 単語削除";
const char16_t kTitleCompletion[] = u"QUIB 省入力候補削除";
const char16_t kYes[] = u"はい(Y)";
const char16_t kNo[] = u"いいえ(N)";
const char16_t kMove[] = u"移動(M)";
// The menu label in three pieces, so that the key letter can be drawn underlined; kMove is the
// same label whole, for measuring the menu window.
const char16_t kMoveHead[] = u"移動(";
const char16_t kMoveKey[] = u"M";
const char16_t kMoveTail[] = u")";
const char16_t kMoveChar[] = u"移";

// Hit codes.
enum Hit { kNothing = -1, kCaption = 0, kClose = 1, kHitYes = 2, kHitNo = 3, kMenuItem = 5 };
// The button the left button went down on.
enum Target { kTargetYes = 0, kTargetNo = 1, kTargetNone = 2, kTargetClose = 3 };

// One instance serves the dialog and its menu window, so a second question can't be open beside
// the first. Rectangles named for parts of the dialog are in client coordinates; x, y, saved and
// the cursor points are in screen coordinates.
struct State {
  HWND uiWindow = nullptr;
  _tagUIEXTRA* block = nullptr;
  HWND dialog = nullptr;
  HWND menu = nullptr;
  HWND savedActive = nullptr;
  // True while metrics holds values read from the system. Close and WM_DESTROY also take it as the
  // sign that there are fonts to delete, and clear it with them.
  bool metricsRead = false;
  NONCLIENTMETRICSA metrics{};
  HFONT captionFont = nullptr;
  HFONT textFont = nullptr;
  LOGFONTA wordFont{};
  std::u16string word;
  DWORD kind = 0;
  std::u16string title;
  // Height of the text font: the unit for vertical distances and the length of a keyboard step.
  int tmH = 0;
  LONG weight = 0;
  BYTE italic = 0;
  // Half the width of a full-width kana in the text font: the unit for horizontal distances.
  int hc = 0;
  int totalWidth = 0;
  int titleWidth = 0;
  // Where the dialog is, or, during a move, where its outline is; the window follows at the drop.
  // WM_WINDOWPOSCHANGED writes back what the window really got.
  int x = 0, y = 0, cx = 0, cy = 0;
  // The place before a move, which Escape restores.
  RECT saved{};
  // Offset of the cursor from the dialog's top left corner during a drag; the new corner is the
  // cursor less this offset.
  POINT grab{};
  POINT savedCursor{};
  POINT menuPos{};
  RECT caption{}, close{}, text{}, yes{}, no{};
  bool yesFocused = true, yesPressed = false, noFocused = false, noPressed = false;
  bool closeArmed = false, closePressed = false;
  int target = kTargetNone;
  bool active = true;
  // Alt was pressed and the next key decides: Return, Space, Up or Down opens the menu, Tab or
  // Escape disarms.
  bool altArmed = false;
  bool menuShown = false, itemHighlighted = false;
  // moveMode means a move was chosen from the menu and its outline is showing; moveStarted means
  // it has begun to follow keys or mouse. A drag straight from the caption runs without moveMode
  // and is known by the drag long alone.
  bool moveMode = false, moveStarted = false, keyboardMove = false;
  // Set while a settings change is handled: Layout then keeps the dialog's place, and mouse moves
  // and releases don't shift it.
  bool settingsChange = false;
  bool timerRunning = false;
  // Cleared while WM_MOVE corrects the place, so that the WM_MOVE caused by the correction doesn't
  // correct again.
  bool moveGuard = true;
  HCURSOR arrow = nullptr, sizeAll = nullptr;
  HFONT menuFont = nullptr;
  LOGFONTA menuLogFont{};
  bool menuMetricsRead = false;
  int menuWidth = 0, menuHeight = 0;
  // For tests: what the last paint showed and how often the outline went.
  int shownUnits = 0;
  bool ellipsis = false;
  int outlines = 0;
};
State& S() {
  static State state;
  return state;
}

const WCHAR* W(const char16_t* text) { return reinterpret_cast<const WCHAR*>(text); }
const WCHAR* W(const std::u16string& text) { return reinterpret_cast<const WCHAR*>(text.c_str()); }
int Len(const char16_t* text) { return static_cast<int>(std::char_traits<char16_t>::length(text)); }

bool Live(HWND window) { return window && IsWindow(window); }

// Measures with the font now selected into the DC, so callers select the right one first. An empty
// text or a failed call gives 0.
int WidthOf(HDC dc, const WCHAR* text, int count) {
  SIZE size{};
  if (count <= 0 || !GetTextExtentPoint32W(dc, text, count, &size)) return 0;
  return size.cx;
}

// The stock font stands in when no message font could be made. DeleteFonts works on the State
// handles, so it doesn't touch the stock one.
HFONT TextFont() { return S().textFont ? S().textFont : static_cast<HFONT>(GetStockObject(SYSTEM_FONT)); }

void DeleteFonts() {
  State& s = S();
  if (s.captionFont) DeleteObject(s.captionFont);
  if (s.textFont) DeleteObject(s.textFont);
  s.captionFont = nullptr;
  s.textFont = nullptr;
}

// The call needs cbSize filled in beforehand. On false the structure holds no usable fonts, and
// callers fall back on the stock font.
bool ReadMetrics(NONCLIENTMETRICSA* metrics) {
  std::memset(metrics, 0, sizeof *metrics);
  metrics->cbSize = sizeof *metrics;
  return SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof *metrics, metrics, 0) != 0;
}

HIMC ContextOfUI(HWND uiWindow) {
  return uiWindow ? reinterpret_cast<HIMC>(GetWindowLongA(uiWindow, kUIWndLongContext)) : nullptr;
}

// Runs after Close, so the uiWindow kept in State has to outlive the dialog's hiding. Without a
// context the answer is dropped.
void SendAnswer(UINT key) {
  HIMC context = ContextOfUI(S().uiWindow);
  if (context) ImmEscapeA(GetKeyboardLayout(0), context, kEscapeRunFunction, reinterpret_cast<LPVOID>(key));
}

// The outline of the dialog's place: drawn inverted, so drawing it again
// erases it.
void Outline() {
  State& s = S();
  // The place comes from State, so a caller has to erase the old outline before changing x or y
  // and draw the new one afterwards. A call too many or too few leaves a frame on the screen.
  const RECT r{s.x, s.y, s.x + s.cx, s.y + s.cy};
  DrawUIBorder(&r);
  ++s.outlines;
}

void Paint(HWND dialog);

// UpdateWindow paints at once instead of waiting for the queue, so a button looks pressed or
// released before the answer is sent.
void RepaintButtons() {
  State& s = S();
  if (!Live(s.dialog)) return;
  InvalidateRect(s.dialog, &s.yes, FALSE);
  InvalidateRect(s.dialog, &s.no, FALSE);
  UpdateWindow(s.dialog);
}

void FocusYes() {
  State& s = S();
  s.yesFocused = true;
  s.yesPressed = false;
  s.noFocused = false;
  s.noPressed = false;
  RepaintButtons();
}

void FocusNo() {
  State& s = S();
  s.noFocused = true;
  s.noPressed = false;
  s.yesFocused = false;
  s.yesPressed = false;
  RepaintButtons();
}

// Which button a press went down on: 0 Yes, 1 No (focused and pressed), 3
// the close button.
void SetButtonState(int which) {
  // The numbers are those of Target, so OnLeftDown passes its target straight in. A press on the
  // close button leaves the focus on Yes or No as it was.
  State& s = S();
  if (which == 0) {
    s.yesFocused = s.yesPressed = true;
    s.noFocused = s.noPressed = false;
  } else if (which == 1) {
    s.noFocused = s.noPressed = true;
    s.yesFocused = s.yesPressed = false;
  } else if (which == 3) {
    s.closeArmed = s.closePressed = true;
    if (Live(s.dialog)) InvalidateRect(s.dialog, &s.caption, FALSE);
  }
  RepaintButtons();
}

bool In(const RECT& r, POINT p) { return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom; }

int HitTest(POINT client) {
  State& s = S();
  // The dialog holds the capture, so clicks on the menu window arrive here too. The menu is tested
  // first because it may lie over the caption or the buttons; its screen rectangle is brought into
  // the dialog's client coordinates for that.
  if (s.menuShown && Live(s.menu)) {
    RECT m{};
    GetWindowRect(s.menu, &m);
    POINT a{m.left, m.top}, b{m.right, m.bottom};
    ScreenToClient(s.dialog, &a);
    ScreenToClient(s.dialog, &b);
    if (In(RECT{a.x, a.y, b.x, b.y}, client)) return kMenuItem;
  }
  if (In(s.caption, client)) return In(s.close, client) ? kClose : kCaption;
  if (In(s.yes, client)) return kHitYes;
  if (In(s.no, client)) return kHitNo;
  return kNothing;
}

// Hides the menu window but keeps it, with its size, for the next time.
void CloseMenu() {
  State& s = S();
  s.menuShown = false;
  s.itemHighlighted = false;
  if (Live(s.menu) && IsWindowVisible(s.menu)) {
    SetWindowPos(s.menu, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
  }
}

void Highlight(bool on) {
  State& s = S();
  if (s.itemHighlighted == on) return;
  s.itemHighlighted = on;
  if (Live(s.menu)) {
    InvalidateRect(s.menu, nullptr, FALSE);
    UpdateWindow(s.menu);
  }
}

void OpenMenu() {
  State& s = S();
  if (!Live(s.menu)) return;
  s.menuShown = true;
  // Clears keyboardMove as well, so key handlers that open the menu set it again after this call,
  // not before.
  s.itemHighlighted = s.moveMode = s.moveStarted = s.keyboardMove = false;
  POINT at{};
  // Opened by Alt, the menu hangs under the caption's left end, pushed back inside the work area
  // at the sides and put above the dialog if it would pass the bottom. Otherwise it opens at the
  // cursor.
  if (s.altArmed) {
    at = POINT{0, s.caption.bottom};
    ClientToScreen(s.dialog, &at);
    RECT work{};
    GetWorkAreaFromPoint(&work, at);
    at.x = std::max(at.x, work.left);
    if (at.x + s.menuWidth > work.right) at.x = work.right - s.menuWidth;
    if (at.y + s.menuHeight > work.bottom) at.y = s.y - s.menuHeight;
  } else {
    GetCursorPos(&at);
  }
  s.menuPos = at;
  SetWindowPos(s.menu, nullptr, at.x, at.y + 1, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

// The clip of a drag: the virtual screen, its top lowered by the grab.
void ClipForDrag() {
  State& s = S();
  RECT v{};
  GetWorkArea(&v);
  // The dialog's top is cursor.y less grab.y. With a work area top of 0 and a grab of 10 the
  // cursor stops at 10, which holds the dialog's top at 0 and its caption within reach.
  v.top += s.grab.y;
  ClipCursor(&v);
}

void LeaveMoveMode() {
  State& s = S();
  s.moveMode = false;
  s.moveStarted = false;
}

void MoveTo(bool repaint) {
  State& s = S();
  MoveWindow(s.dialog, s.x, s.y, s.cx, s.cy, repaint ? TRUE : FALSE);
}

// Ends the drag state and frees the cursor, but leaves the outline and the move flags to the
// caller, who has to erase the one and clear the others.
void EndDrag() {
  State& s = S();
  SetWindowLongA(s.dialog, kLongDrag, 0);
  ClipCursor(nullptr);
}

void BeginKeyboardMove() {
  State& s = S();
  s.saved = RECT{s.x, s.y, s.x + s.cx, s.y + s.cy};
  s.altArmed = false;
  s.moveMode = true;
  s.keyboardMove = true;
  // Read before the cursor is put on the caption's centre, so that Escape can return it to where
  // the user had it.
  GetCursorPos(&s.savedCursor);
  CloseMenu();
  POINT centre{(s.caption.left + s.caption.right) / 2, (s.caption.top + s.caption.bottom) / 2};
  ClientToScreen(s.dialog, &centre);
  SetCursorPos(centre.x, centre.y);
  s.grab = POINT{centre.x - s.x, centre.y - s.y};
  // The first outline lies on the dialog's present place. The drag long stays 0 until the first
  // arrow key, so mouse moves don't shift the outline yet.
  Outline();
}

// Moves the outline by one text height for an arrow key. The first key also starts the drag
// proper: it places the cursor, takes the grab from there and sets the drag long.
void KeyboardStep(WPARAM key) {
  State& s = S();
  const int cyCaption = GetSystemMetrics(SM_CYCAPTION);
  if (!s.moveStarted) {
    s.moveStarted = true;
    if (s.keyboardMove) {
      POINT centre{(s.caption.left + s.caption.right) / 2, (s.caption.top + s.caption.bottom) / 2};
      ClientToScreen(s.dialog, &centre);
      SetCursorPos(centre.x, centre.y);
    } else {
      SetCursorPos(s.savedCursor.x, s.savedCursor.y);
    }
    POINT cursor{};
    GetCursorPos(&cursor);
    s.grab = POINT{cursor.x - s.x, cursor.y - s.y};
    ClipForDrag();
    SetWindowLongA(s.dialog, kLongDrag, 3);
  }
  Outline();
  RECT v{};
  GetWorkArea(&v);
  POINT cursor{};
  GetCursorPos(&cursor);
  int dx = 0, dy = 0;
  if (key == VK_UP) dy = -s.tmH;
  if (key == VK_DOWN) dy = s.tmH;
  if (key == VK_LEFT) dx = -s.tmH;
  if (key == VK_RIGHT) dx = s.tmH;
  // The cursor goes along with the outline, because OnMouseMove computes the place from cursor and
  // grab; a cursor left behind would pull the outline back at the next mouse message.
  SetCursorPos(cursor.x + dx, cursor.y + dy);
  s.x += dx;
  s.y += dy;
  if (key == VK_UP) s.y = std::max(s.y, static_cast<int>(v.top));
  if (key == VK_DOWN) s.y = std::min(s.y, static_cast<int>(v.bottom) - cyCaption);
  // Keeps a strip 4 hc wide on the screen. With hc 8, cx 400 and a left edge of 0, x stops at 32 -
  // 400 = -368, which leaves 32 pixels to see. Right works the same way, and Down keeps a
  // caption's height.
  if (key == VK_LEFT) s.x = std::max(s.x, static_cast<int>(v.left) + 4 * s.hc - s.cx);
  if (key == VK_RIGHT) s.x = std::min(s.x, static_cast<int>(v.right) - 4 * s.hc);
  POINT at{s.x, s.y};
  AdjustWindowPos2(&at, SIZE{s.cx, s.cy}, cyCaption, 4 * s.hc, 4 * s.hc);
  s.x = at.x;
  s.y = at.y;
  Outline();
}

// The dialog goes without an answer: hidden, of size 0, and the slot freed.
int Close(_tagUIEXTRA* block) {
  State& s = S();
  // The next question starts without the menu, Alt or a move of this one.
  CloseMenu();
  // These resets come before the early returns below, so the state is clean even if the context
  // can't be locked.
  s.altArmed = false;
  s.moveMode = s.moveStarted = s.keyboardMove = false;
  s.target = kTargetNone;
  s.closeArmed = s.closePressed = false;
  if (Live(s.dialog) && GetWindowLongA(s.dialog, kLongDrag)) SetWindowLongA(s.dialog, kLongDrag, 0);
  ClipCursor(nullptr);
  if (Live(s.dialog) && GetCapture() == s.dialog) ReleaseCapture();
  HWND uiWindow = block ? s.uiWindow : nullptr;
  LockedContext locked(ContextOfUI(uiWindow));
  if (!locked.input || !locked.info) return 0;
  locked.info->hWordDelWnd = nullptr;
  // A dialog that is already hidden counts as closed, so a second call does no harm and still
  // returns 1.
  if (!Live(s.dialog) || !IsWindowVisible(s.dialog)) return 1;
  ShowWindow(s.dialog, SW_HIDE);
  if (s.metricsRead) {
    s.metricsRead = false;
    DeleteFonts();
  }
  // Size 0 makes the next opening a real change of size, which brings WM_SIZE and so Geometry.
  // OpenWorddelDlg empties the part rectangles, and with an unchanged size nothing would fill them
  // again.
  MoveWindow(s.dialog, 0, 0, 0, 0, FALSE);
  return 1;
}

// Measures the texts and sets the dialog's size and, outside a settings change, its place. It
// changes State alone; the caller then moves or resizes the window.
void Layout(HWND uiWindow, HWND dialog) {
  State& s = S();
  HDC dc = GetDC(dialog);
  HGDIOBJ old = SelectObject(dc, TextFont());
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  const int a = WidthOf(dc, W(u"あ"), 1);
  // A kana 16 wide gives 8. If it can't be measured, the font's average character width takes its
  // place.
  s.hc = a >= 1 ? a / 2 : tm.tmAveCharWidth;
  s.tmH = tm.tmHeight;
  s.weight = tm.tmWeight;
  s.italic = tm.tmItalic;
  const int question = WidthOf(dc, W(kQuestion), Len(kQuestion));
  s.titleWidth = 0;
  if (s.metricsRead) {
    SelectObject(dc, s.captionFont ? s.captionFont : TextFont());
    s.titleWidth = WidthOf(dc, W(s.title), static_cast<int>(s.title.size()));
  }
  // The word keeps the user's face but takes height, weight and slant from the text font, so it
  // sits in one line with the question. Paint builds its word font from the same structure.
  s.wordFont.lfHeight = -s.tmH;
  s.wordFont.lfWidth = 0;
  s.wordFont.lfEscapement = 0;
  s.wordFont.lfOrientation = 0;
  s.wordFont.lfWeight = s.weight;
  s.wordFont.lfItalic = s.italic;
  HFONT wordFont = CreateFontIndirectA(&s.wordFont);
  SelectObject(dc, wordFont);
  const int wordWidth = WidthOf(dc, W(s.word), static_cast<int>(s.word.size()));
  // The word font has to leave the DC before it is deleted, since GDI doesn't free a font that is
  // still selected.
  SelectObject(dc, old);
  DeleteObject(wordFont);
  ReleaseDC(dialog, dc);

  s.totalWidth = wordWidth + question;
  // With hc 8 and texts 300 wide this gives 460. A wider title raises it, the floor is 46 * 8 =
  // 368, and the work area caps it below. The floor leaves room for the two buttons, which span 34
  // hc from end to end.
  s.cx = s.totalWidth + 20 * s.hc;
  if (s.metricsRead) s.cx = std::max(s.cx, s.titleWidth);
  s.cx = std::max(s.cx, 46 * s.hc);
  // Frame, six text heights and the caption. With a text height of 16, border 1, frame 3 and
  // caption 19 that is 2 * (1 + 3 + 48) + 19 = 123.
  s.cy = 2 * (GetSystemMetrics(SM_CYBORDER) + GetSystemMetrics(SM_CYDLGFRAME) + 3 * s.tmH) +
         GetSystemMetrics(SM_CYCAPTION);
  RECT caret{};
  POINT ref{};
  // The caret, or the middle of the owner window if there is none, serves to pick the work area;
  // the dialog is centred in that area, not at the point itself.
  if (GetCaretRect(uiWindow, &caret)) {
    ref = POINT{(caret.left + caret.right) / 2, (caret.top + caret.bottom) / 2};
  } else {
    RECT owner{};
    GetWindowRect(reinterpret_cast<HWND>(GetWindowLongA(dialog, kLongOwner)), &owner);
    ref = POINT{(owner.left + owner.right) / 2, (owner.top + owner.bottom) / 2};
  }
  RECT work{};
  GetWorkAreaFromPoint(&work, ref);
  const int ww = work.right - work.left, wh = work.bottom - work.top;
  s.cx = std::min(s.cx, ww);
  s.cy = std::min(s.cy, wh);
  if (!s.settingsChange) {
    s.x = work.left + (ww - s.cx) / 2;
    s.y = work.top + (wh - s.cy) / 2;
  }
}

// Divides the client area into caption, text and buttons. It runs on WM_SIZE and relies on tmH and
// hc from the last Layout.
void Geometry(HWND dialog) {
  State& s = S();
  RECT client{};
  GetClientRect(dialog, &client);
  const int W = client.right, H = client.bottom;
  const int cyCaption = GetSystemMetrics(SM_CYCAPTION);
  const int cxBorder = GetSystemMetrics(SM_CXBORDER), cyBorder = GetSystemMetrics(SM_CYBORDER);
  s.caption = RECT{0, 0, W, cyCaption};
  if (s.metricsRead) {
    s.close = RECT{W - 2 * cxBorder - s.metrics.iCaptionWidth, 2 * cyBorder, W - 2 * cxBorder, cyCaption - 2 * cyBorder};
  } else {
    s.close = RECT{W - 2 * cxBorder - cyCaption, cyBorder, W - 2 * cxBorder, cyCaption - cyBorder};
  }
  // With a client height of 110 and tmH 16 the buttons end at 102 and, being 144 / 5 = 28 high,
  // start at 74. With a width of 460 and hc 8, Yes spans 94 to 214 and No 246 to 366.
  const int bottom = H - s.tmH / 2;
  const int top = bottom - (9 * s.tmH) / 5;
  s.yes = RECT{W / 2 - 17 * s.hc, top, W / 2 - 2 * s.hc, bottom};
  s.no = RECT{W / 2 + 2 * s.hc, top, W / 2 + 17 * s.hc, bottom};
  s.text = RECT{0, s.caption.bottom, W, top};
}

// A pressed button is drawn sunken within two frames, a focused one raised inside a black frame,
// and other buttons plain. Pressed is tested first, as a pressed button normally has the focus
// too.
void PaintButton(HDC dc, RECT r, const char16_t* label, bool focused, bool pressed) {
  const int bx = GetSystemMetrics(SM_CXBORDER), by = GetSystemMetrics(SM_CYBORDER);
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  if (pressed) {
    DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED);
    FrameRect(dc, &r, black);
    RECT inner{r.left + bx, r.top + by, r.right - bx, r.bottom - by};
    FrameRect(dc, &inner, GetSysColorBrush(COLOR_BTNSHADOW));
    RECT focus{inner.left + 2 * bx, inner.top + 2 * by, inner.right - 2 * bx - bx, inner.bottom - 2 * by};
    DrawFocusRect(dc, &focus);
  } else if (focused) {
    FrameRect(dc, &r, black);
    RECT inner{r.left + bx, r.top + by, r.right - bx, r.bottom - by};
    DrawFrameControl(dc, &inner, DFC_BUTTON, DFCS_BUTTONPUSH);
    RECT focus{inner.left + 2 * bx, inner.top + 2 * by, inner.right - 2 * bx - bx, inner.bottom - 2 * by};
    DrawFocusRect(dc, &focus);
  } else {
    DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH);
  }
  SelectObject(dc, TextFont());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  DrawTextW(dc, W(label), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void Paint(HWND dialog) {
  State& s = S();
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(dialog, &ps);
  DrawCaption(dialog, dc, &s.caption, DC_TEXT | kCaptionIcon | (s.active ? DC_ACTIVE : 0));
  // The window is created with an empty name, so the title doesn't come from DrawCaption. It is
  // drawn here from UTF-16, which also keeps it independent of the ANSI code page.
  SelectObject(dc, s.metricsRead && s.captionFont ? s.captionFont : TextFont());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(s.active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
  RECT titleRect = s.caption;
  titleRect.left += GetSystemMetrics(SM_CXBORDER);
  DrawTextW(dc, W(s.title), -1, &titleRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  RECT close = s.close;
  DrawFrameControl(dc, &close, DFC_CAPTION, kCaptionClose | (s.closePressed ? DFCS_PUSHED : 0));
  PaintButton(dc, s.yes, kYes, s.yesFocused, s.yesPressed);
  PaintButton(dc, s.no, kNo, s.noFocused, s.noPressed);

  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SelectObject(dc, TextFont());
  // Centres the text by its uncut width: 460 wide with a text of 300 starts at 80. A text wider
  // than the window starts at 0, and the word is cut further down.
  const int x0 = std::max(0, (static_cast<int>(s.text.right) - s.totalWidth) / 2);
  const int y = std::max(0, (static_cast<int>(s.text.top + s.text.bottom) - s.tmH) / 2);
  TextOutW(dc, x0, y, W(kOpenQuote), 1);
  const int x1 = x0 + WidthOf(dc, W(kOpenQuote), 1);
  RECT client{};
  GetClientRect(dialog, &client);
  // Measured before the word font is selected, because the ellipsis and the rest of the question
  // are drawn in the text font.
  const int tail = WidthOf(dc, W(kEllipsis), Len(kEllipsis)) + WidthOf(dc, W(kQuestionTail), Len(kQuestionTail));
  HFONT wordFont = CreateFontIndirectA(&s.wordFont);
  HGDIOBJ old = SelectObject(dc, wordFont);
  const int length = static_cast<int>(s.word.size());
  // The ellipsis is counted even for a word that fits whole, so cutting the word can't push the
  // question's tail out of the room allowed here.
  const int n = FitWordDelWord(W(s.word), length, client.right - x1 - 4,
                               [&](int units) { return WidthOf(dc, W(s.word), units) + tail; });
  TextOutW(dc, x1, y, W(s.word), n);
  int x = x1 + WidthOf(dc, W(s.word), n);
  SelectObject(dc, old);
  DeleteObject(wordFont);
  SelectObject(dc, TextFont());
  s.shownUnits = n;
  s.ellipsis = n < length;
  if (s.ellipsis) {
    TextOutW(dc, x, y, W(kEllipsis), Len(kEllipsis));
    x += WidthOf(dc, W(kEllipsis), Len(kEllipsis));
  }
  TextOutW(dc, x, y, W(kQuestionTail), Len(kQuestionTail));
  EndPaint(dialog, &ps);
}

// The focused button's answer: yes, no or nothing.
void AnswerFocused(HWND dialog) {
  State& s = S();
  if (s.yesFocused || s.yesPressed) {
    SendMessageA(dialog, WM_COMMAND, kCommandYes, 0);
  } else if (s.noFocused || s.noPressed) {
    SendMessageA(dialog, WM_COMMAND, kCommandNo, 0);
  }
}

// For keys that depend on the state, an armed Alt or an open menu goes before a move, and a move
// before the buttons. Bit 2 of the drag long tells a running drag, which keeps the focus keys from
// acting.
void OnKey(HWND dialog, WPARAM key) {
  State& s = S();
  const LONG_PTR drag = GetWindowLongA(dialog, kLongDrag);
  switch (key) {
    case VK_TAB:
      if (s.altArmed) {
        if (!s.menuShown) s.altArmed = false;
      } else if (!s.menuShown && !s.moveMode && !(drag & 2)) {
        if (s.yesFocused) FocusNo(); else FocusYes();
      }
      break;
    case VK_RETURN:
      if (s.altArmed && !s.menuShown) {
        OpenMenu();
        s.keyboardMove = true;
        Highlight(true);
      } else if (s.menuShown) {
        // Return needs the item highlighted; a menu opened by a right click has no highlight until
        // a key or the mouse gives it one.
        if (s.itemHighlighted) BeginKeyboardMove();
      } else if (s.moveMode && !s.moveStarted) {
        // The move was chosen but not begun: the dialog is still in its place, so erasing the
        // outline is enough to cancel.
        LeaveMoveMode();
        Outline();
      } else if (s.moveStarted || (drag & 2)) {
        // The drop. The outline is erased while the screen still shows what it was drawn over;
        // only then does the window move to the outline's place.
        EndDrag();
        Outline();
        LeaveMoveMode();
        MoveTo(true);
      } else {
        AnswerFocused(dialog);
      }
      break;
    case VK_SPACE:
      if (s.altArmed) {
        if (!s.menuShown) {
          OpenMenu();
          s.keyboardMove = true;
          Highlight(true);
        }
      } else if (s.menuShown || s.moveStarted) {
      } else if (s.moveMode) {
        // Space turns the chosen move into a drag that follows the mouse, held at the point where
        // the menu was opened.
        s.grab = POINT{s.menuPos.x - s.x, s.menuPos.y - s.y};
        s.moveStarted = true;
        ClipForDrag();
        SetCursor(s.arrow);
        SetWindowLongA(dialog, kLongDrag, 3);
      } else {
        AnswerFocused(dialog);
      }
      break;
    case VK_ESCAPE:
      if (s.menuShown) {
        CloseMenu();
      } else if (s.altArmed) {
        s.altArmed = false;
      } else if (s.moveMode) {
        // Erased before x and y go back, as Outline draws at the present values. The window itself
        // hasn't moved during the outline's travel, so restoring State is enough.
        Outline();
        LeaveMoveMode();
        s.x = s.saved.left;
        s.y = s.saved.top;
        EndDrag();
        SetCursor(s.arrow);
        if (s.keyboardMove) {
          s.keyboardMove = false;
          SetCursorPos(s.savedCursor.x, s.savedCursor.y);
        }
      } else if (!(drag & 2)) {
        SendMessageA(dialog, WM_COMMAND, kCommandNo, 0);
      } else {
        Outline();
        s.x = s.saved.left;
        s.y = s.saved.top;
        EndDrag();
      }
      break;
    case VK_UP:
    case VK_DOWN:
      if (s.altArmed) {
        if (!s.menuShown) OpenMenu();
      } else if (s.menuShown) {
        s.keyboardMove = true;
        Highlight(true);
      } else if (s.moveMode) {
        KeyboardStep(key);
      } else if (!(drag & 2)) {
        if (key == VK_UP && !s.yesFocused) FocusYes();
        if (key == VK_DOWN && !s.noFocused) FocusNo();
      }
      break;
    case VK_LEFT:
    case VK_RIGHT:
      if (s.menuShown || s.altArmed) {
      } else if (s.moveMode) {
        KeyboardStep(key);
      } else if (!(drag & 2)) {
        if (key == VK_LEFT && !s.yesFocused) FocusYes();
        if (key == VK_RIGHT && !s.noFocused) FocusNo();
      }
      break;
    case 'M':
    case 109:
      if (s.menuShown) BeginKeyboardMove();
      break;
    // N and Y answer whatever the state, even with the menu open or during a move; Close then
    // clears those states.
    case 'N':
      SendMessageA(dialog, WM_COMMAND, kCommandNo, 0);
      break;
    case 'Y':
      SendMessageA(dialog, WM_COMMAND, kCommandYes, 0);
      break;
    default:
      break;
  }
}

// The words are read as signed, because with the capture the cursor may be left of or above the
// window: 0xFFFB is -5, not 65531.
POINT ClientPoint(LPARAM lParam) { return POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))}; }

void OnLeftDown(HWND dialog, POINT client) {
  State& s = S();
  const int hit = HitTest(client);
  if (hit != kMenuItem) {
    CloseMenu();
    s.altArmed = false;
  }
  POINT cursor = client;
  ClientToScreen(dialog, &cursor);
  switch (hit) {
    case kCaption:
      // A press on the caption begins a move that was chosen from the menu. Its outline is on the
      // screen already, which is why the outline below is drawn for a plain drag but not in move
      // mode.
      if (s.moveMode && !s.moveStarted) s.moveStarted = true;
      s.saved = RECT{s.x, s.y, s.x + s.cx, s.y + s.cy};
      s.grab = POINT{cursor.x - s.x, cursor.y - s.y};
      SetWindowLongA(dialog, kLongDrag, 3);
      ClipForDrag();
      if (!s.moveMode) Outline();
      break;
    case kClose:
    case kHitYes:
    case kHitNo:
      // During a move, a press on a button cancels the move instead of pressing the button.
      if (s.moveMode) {
        LeaveMoveMode();
        Outline();
        SetCursor(s.arrow);
      } else {
        const int which = hit == kClose ? kTargetClose : hit == kHitYes ? kTargetYes : kTargetNo;
        // Remembered until the button is released, so that sliding off the pressed button lifts it
        // and sliding back presses it again.
        s.target = which;
        SetButtonState(which);
      }
      break;
    case kMenuItem:
      // Choosing the item with the mouse shows the outline and the sizing cursor, but the move
      // waits for an arrow key, Space or a press on the caption.
      s.saved = RECT{s.x, s.y, s.x + s.cx, s.y + s.cy};
      s.altArmed = false;
      s.moveMode = true;
      s.keyboardMove = false;
      Outline();
      GetCursorPos(&s.savedCursor);
      CloseMenu();
      SetCursor(s.sizeAll);
      break;
    default:
      if (s.moveMode && !s.moveStarted) {
        LeaveMoveMode();
        Outline();
        SetCursor(s.arrow);
      }
      break;
  }
}

void OnMouseMove(HWND dialog, POINT client) {
  State& s = S();
  // A mouse message shows that the capture is in place, so the timer that fetches it back can
  // stop.
  if (s.timerRunning) {
    KillTimer(dialog, kTimer);
    s.timerRunning = false;
  }
  SetCursor(s.moveMode && !s.moveStarted ? s.sizeAll : s.arrow);
  if ((GetWindowLongA(dialog, kLongDrag) & 2) && !s.settingsChange) {
    // Erase, change the place, draw again: the order keeps a single outline on the screen.
    Outline();
    POINT cursor = client;
    ClientToScreen(dialog, &cursor);
    s.x = cursor.x - s.grab.x;
    s.y = cursor.y - s.grab.y;
    Outline();
  }
  const int hit = HitTest(client);
  if (hit == kMenuItem) {
    s.keyboardMove = false;
    if (s.menuShown) Highlight(true);
  } else if (s.itemHighlighted && !s.keyboardMove) {
    Highlight(false);
  }
  // True while the cursor is over the very button the press began on; passing over another button
  // doesn't press that one.
  const bool onTarget = (s.target == kTargetYes && hit == kHitYes) || (s.target == kTargetNo && hit == kHitNo) ||
                        (s.target == kTargetClose && hit == kClose);
  if (s.target == kTargetYes) {
    if (onTarget && !s.yesPressed) SetButtonState(0);
    if (!onTarget && s.yesPressed) {
      s.yesPressed = false;
      RepaintButtons();
    }
  } else if (s.target == kTargetNo) {
    if (onTarget && !s.noPressed) SetButtonState(1);
    if (!onTarget && s.noPressed) {
      s.noPressed = false;
      RepaintButtons();
    }
  } else if (s.target == kTargetClose) {
    if (onTarget && !s.closePressed) SetButtonState(3);
    if (!onTarget && s.closePressed) {
      s.closePressed = false;
      InvalidateRect(dialog, &s.caption, FALSE);
    }
  }
}

void OnLeftUp(HWND dialog, POINT client) {
  State& s = S();
  if ((GetWindowLongA(dialog, kLongDrag) & 3) == 3 && !s.settingsChange) {
    EndDrag();
    LeaveMoveMode();
    // Erases the outline at the last place drawn, before the release point gives the final x and
    // y, which may differ from it.
    Outline();
    POINT cursor = client;
    ClientToScreen(dialog, &cursor);
    s.x = cursor.x - s.grab.x;
    s.y = cursor.y - s.grab.y;
    MoveTo(true);
  }
  s.target = kTargetNone;
  const int hit = HitTest(client);
  // An answer needs both the release over the button and its pressed look, so a press begun
  // elsewhere doesn't answer. The button is repainted raised before the command is sent.
  if (hit == kHitYes && s.yesPressed) {
    s.yesPressed = false;
    RepaintButtons();
    SendMessageA(dialog, WM_COMMAND, kCommandYes, 0);
  } else if (hit == kHitNo && s.noPressed) {
    s.noPressed = false;
    RepaintButtons();
    SendMessageA(dialog, WM_COMMAND, kCommandNo, 0);
  } else if (hit == kClose && s.closePressed) {
    s.closePressed = false;
    InvalidateRect(dialog, &s.caption, FALSE);
    SendMessageA(dialog, WM_COMMAND, 2, 0);
  }
}

void CreateMenuWindow(HWND dialog) {
  State& s = S();
  // The dialog owns the menu window, so it is destroyed together with the dialog; the menu's
  // WM_DESTROY clears the handle, and a new dialog creates a new menu.
  if (Live(s.menu)) return;
  s.menu = CreateWindowExA(WS_EX_DLGMODALFRAME, kMenuClass, "", WS_POPUP | WS_DISABLED | WS_DLGFRAME, 0, 0, 0, 0,
                           dialog, nullptr, hInst, nullptr);
}

}  // namespace

// Drops units from the end until widthOf fits the room, and returns how many stay. With 20 per
// unit, a tail of 30 and a room of 100, five units need 130, four 110 and three 90, so 3 is
// returned. An empty word, or no room at all, gives 0.
int FitWordDelWord(const WCHAR* word, int length, int room, const std::function<int(int)>& widthOf) {
  int n = length;
  while (n > 0 && room < widthOf(n)) {
    const WCHAR last = word[n - 1];
    // A trailing low surrogate goes together with the unit before it, so a pair isn't cut in half.
    n -= (last >= 0xDC00 && last <= 0xDFFF && n >= 2) ? 2 : 1;
  }
  return std::max(n, 0);
}

// Both classes share everything but name and window procedure. The result comes from looking the
// classes up afterwards, not from the registrations themselves.
int RegistUIDELClass() {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.style = kWordDelClassStyle;
  wc.cbWndExtra = kExtraBytes;
  wc.hInstance = hInst;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.lpfnWndProc = WordDelDlgProc;
  wc.lpszClassName = kDialogClass;
  RegisterClassExA(&wc);
  wc.lpfnWndProc = WordDelMenuProc;
  wc.lpszClassName = kMenuClass;
  RegisterClassExA(&wc);
  // A class that was there before counts as registered.
  WNDCLASSA found{};
  return GetClassInfoA(hInst, kDialogClass, &found) && GetClassInfoA(hInst, kMenuClass, &found) ? 1 : 0;
}

// Windows refuses to unregister a class that still has windows, so the dialog and its menu have to
// be destroyed first. If the dialog class fails, the menu class stays registered.
int UnregistUIDELClass() {
  if (!UnregisterClassA(kDialogClass, hInst)) return 0;
  return UnregisterClassA(kMenuClass, hInst) ? 1 : 0;
}

// Shows the question for the word recorded in the input context, or closes the dialog if it is
// already visible; both return 1. It returns 0 if there is no window or the context can't be
// locked.
int OpenWorddelDlg(HWND uiWindow, _tagUIEXTRA* block) {
  State& s = S();
  // The opener is the window asking now: a new window's block may reuse
  // the address of one that was freed, and the old window is gone.
  if (block != s.block || uiWindow != s.uiWindow) {
    s.block = block;
    s.uiWindow = uiWindow;
  }
  HIMC context = ContextOfUI(s.uiWindow);
  HWND dialog = nullptr;
  {
    // This lock ends with the block, before Close below takes one of its own.
    LockedContext locked(context);
    if (locked.input) {
      HWND owner = locked.input->hWnd ? locked.input->hWnd
                                      : reinterpret_cast<HWND>(GetWindowLongA(s.uiWindow, kLongOwner));
      if (!Live(s.dialog)) {
        // Created disabled and with size 0, so it takes neither focus nor clicks from the
        // application. The capture brings it the mouse, and Layout gives it its size later.
        s.dialog = CreateWindowExA(WS_EX_DLGMODALFRAME, kDialogClass, "", WS_POPUP | WS_DISABLED | WS_DLGFRAME, 0,
                                   0, 0, 0, owner, nullptr, hInst, nullptr);
        if (s.dialog) SetWindowLongA(s.dialog, kLongOwner, reinterpret_cast<LONG_PTR>(owner));
      }
      dialog = s.dialog;
    }
  }
  if (Live(s.uiWindow)) SetWindowLongA(s.uiWindow, kUIWndLongWordDel, reinterpret_cast<LONG_PTR>(dialog));
  // Yes has the focus at the start, so Return or Space right after opening confirms the deletion.
  s.yesFocused = true;
  s.yesPressed = s.noFocused = s.noPressed = false;
  s.active = true;
  if (Live(dialog) && IsWindowVisible(dialog)) {
    Close(block);
    return 1;
  }
  if (!dialog) return 0;
  LockedContext locked(context);
  if (!locked.input || !locked.info) return 0;
  locked.info->hWordDelWnd = dialog;
  s.metricsRead = ReadMetrics(&s.metrics);
  if (s.metricsRead) {
    // Fonts still held from before are reused; Close normally deletes them when it hides the
    // dialog.
    if (!s.captionFont) s.captionFont = CreateFontIndirectA(&s.metrics.lfCaptionFont);
    if (!s.textFont) s.textFont = CreateFontIndirectA(&s.metrics.lfMessageFont);
  } else {
    s.textFont = nullptr;
  }
  s.wordFont = locked.input->lfFont.A;
  if (lpShared_Common && lpShared_Common->bUnicode == 1) ConvLogFontWtoA(&s.wordFont, &locked.input->lfFont.W);
  // A leading @ names the variant of a face for vertical writing. The question runs horizontally,
  // so "@Face" becomes "Face"; memmove is used because source and target overlap.
  if (s.wordFont.lfFaceName[0] == '@') {
    std::memmove(s.wordFont.lfFaceName, s.wordFont.lfFaceName + 1, sizeof s.wordFont.lfFaceName - 1);
  }
  const QuibWordDelRecord& record = locked.info->wordDel;
  WCHAR word[kWordUnits + 1];
  std::memcpy(word, record.wzWord, sizeof word);
  // The forced terminator limits the word to 64 units, even if the record carries none.
  word[kWordUnits] = 0;
  s.word.assign(reinterpret_cast<const char16_t*>(word));
  s.kind = record.dwKind;
  s.title = s.kind ? kTitleCompletion : kTitleWord;
  s.caption = s.close = s.text = s.yes = s.no = RECT{};
  s.outlines = 0;
  // Layout computes the size, MoveWindow then causes WM_SIZE and with it Geometry, and the window
  // is shown after that, so the first paint finds its rectangles filled.
  Layout(s.uiWindow, dialog);
  MoveWindow(dialog, s.x, s.y, s.cx, s.cy, FALSE);
  s.savedActive = GetActiveWindowUILIB();
  SetWindowPos(dialog, nullptr, 0, 0, 0, 0,
               SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOOWNERZORDER);
  // Sends mouse input to the disabled window, clicks outside it included; these reach HitTest as
  // kNothing.
  SetCapture(dialog);
  return 1;
}

int CloseWorddelDlg(_tagUIEXTRA* block) { return Close(block); }

LRESULT WordDelDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  State& s = S();
  if (MyIsIMEMessage(message)) return 0;
  switch (message) {
    case WM_CREATE:
      SetClassLongA(window, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(GetSysColorBrush(COLOR_3DFACE)));
      s.arrow = LoadCursorA(nullptr, IDC_ARROW);
      s.sizeAll = LoadCursorA(nullptr, IDC_SIZEALL);
      CreateMenuWindow(window);
      return 0;
    case WM_DESTROY:
      KillTimer(window, kTimer);
      s.timerRunning = false;
      if (s.metricsRead) {
        s.metricsRead = false;
        DeleteFonts();
      }
      // The stale handle is dropped, so the next OpenWorddelDlg creates a new window.
      if (s.dialog == window) s.dialog = nullptr;
      return 0;
    case WM_MOVE: {
      RECT r{};
      GetWindowRect(window, &r);
      POINT at{r.left, r.top};
      AdjustWindowPos2(&at, SIZE{r.right - r.left, r.bottom - r.top}, GetSystemMetrics(SM_CYCAPTION), 4 * s.hc,
                       4 * s.hc);
      // The MoveWindow here sends WM_MOVE again before it returns; the guard stops that inner call
      // from correcting in its turn.
      if (s.moveGuard && (at.x != r.left || at.y != r.top)) {
        s.moveGuard = false;
        MoveWindow(window, at.x, at.y, r.right - r.left, r.bottom - r.top, TRUE);
        s.moveGuard = true;
      }
      return 0;
    }
    case WM_WINDOWPOSCHANGED: {
      const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
      if (pos && !(pos->flags & SWP_NOMOVE)) {
        s.x = pos->x;
        s.y = pos->y;
      }
      if (pos && !(pos->flags & SWP_NOSIZE)) {
        s.cx = pos->cx;
        s.cy = pos->cy;
      }
      // Has to go on to DefWindowProcA, which makes WM_MOVE and WM_SIZE out of this message.
      // Without it Geometry wouldn't run and the buttons would have no place.
      return DefWindowProcA(window, message, wParam, lParam);
    }
    case WM_SIZE:
      Geometry(window);
      return 0;
    case WM_PAINT:
      Paint(window);
      return 0;
    case WM_SETTINGCHANGE:
      s.settingsChange = true;
      {
        NONCLIENTMETRICSA metrics{};
        s.metricsRead = ReadMetrics(&metrics);
        if (s.metricsRead) {
          s.metrics = metrics;
          // Replaces the fonts that exist. A hidden dialog normally has none and gets them when it
          // is opened.
          if (s.captionFont) {
            DeleteObject(s.captionFont);
            s.captionFont = CreateFontIndirectA(&s.metrics.lfCaptionFont);
          }
          if (s.textFont) {
            DeleteObject(s.textFont);
            s.textFont = CreateFontIndirectA(&s.metrics.lfMessageFont);
          }
        } else {
          s.textFont = nullptr;
        }
        Layout(s.uiWindow, window);
        SetWindowPos(window, nullptr, 0, 0, s.cx, s.cy, SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
        // Queued messages are dispatched while settingsChange is still set, so mouse moves and
        // releases among them don't shift the dialog.
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        if (IsWindowVisible(window)) InvalidateRect(window, nullptr, TRUE);
      }
      s.settingsChange = false;
      return 0;
    case WM_ACTIVATEAPP:
      if (wParam) {
        if (!s.active) {
          s.active = true;
          InvalidateRect(window, &s.caption, FALSE);
        }
        // The capture may have been lost while another application was active; the timer takes it
        // again, every 50 ms, until a mouse move arrives.
        if (!s.timerRunning) s.timerRunning = SetTimer(window, kTimer, 50, nullptr) != 0;
      } else {
        if (s.active) {
          s.active = false;
          InvalidateRect(window, &s.caption, FALSE);
        }
        KillTimer(window, kTimer);
        s.timerRunning = false;
        // Another application needs the mouse now, so the capture goes, and a drag or open menu is
        // forgotten with it.
        if (GetCapture() == window) ReleaseCapture();
        SetWindowLongA(window, kLongDrag, 0);
        s.altArmed = s.menuShown = s.itemHighlighted = s.moveMode = s.moveStarted = s.keyboardMove = false;
        s.savedCursor = POINT{};
      }
      return 0;
    case WM_SETCURSOR: {
      const UINT mouse = HIWORD(lParam);
      // A disabled window learns of a click through WM_SETCURSOR, with the mouse message in the
      // high word. If the application is inactive, the click brings forward the window that was
      // active when the question opened.
      if (mouse == WM_LBUTTONDOWN && !s.active) {
        if (s.savedActive) SetForegroundWindow(s.savedActive);
        return 0;
      }
      if (s.active && GetCapture() != window) SetCapture(window);
      return DefWindowProcA(window, message, wParam, lParam);
    }
    case WM_TIMER:
      if (!IsWindowVisible(window)) {
        KillTimer(window, kTimer);
        s.timerRunning = false;
        if (GetCapture() == window) ReleaseCapture();
      } else if (GetCapture() != window) {
        SetCapture(window);
      }
      return 0;
    case WM_LBUTTONDOWN:
      OnLeftDown(window, ClientPoint(lParam));
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(window, ClientPoint(lParam));
      return 0;
    case WM_LBUTTONUP:
      OnLeftUp(window, ClientPoint(lParam));
      return 0;
    case WM_RBUTTONDOWN:
      if (s.altArmed) return 0;
      if (HitTest(ClientPoint(lParam)) == kCaption && !s.moveMode) {
        OpenMenu();
      } else {
        CloseMenu();
      }
      return 0;
    case WM_KEYDOWN:
      OnKey(window, wParam);
      return 0;
    case WM_SYSKEYDOWN:
      // During a drag Alt is ignored. Otherwise it closes an open menu and flips the armed state,
      // so a second Alt disarms.
      if (GetWindowLongA(window, kLongDrag) & 2) return 0;
      if (s.menuShown) CloseMenu();
      s.altArmed = !s.altArmed;
      return 0;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case 0:
          // Close comes before SendAnswer, so the dialog is hidden and its slot in the context
          // freed when the IME acts on the answer. The history flag is set in between, ahead of
          // the deletion.
          Close(s.block);
          if (lpShared_Common) lpShared_Common->bHistoryChanged = 1;
          SendAnswer(kKeyYes);
          break;
        case 1:
        case 2:
          Close(s.block);
          SendAnswer(kKeyNo);
          break;
        default:
          break;
      }
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

// Paints and sizes the one-item menu. It handles no mouse or keys: those go to the dialog, which
// sets itemHighlighted and has this window repainted.
LRESULT WordDelMenuProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  State& s = S();
  if (MyIsIMEMessage(message)) return 0;
  switch (message) {
    case WM_CREATE: {
      SetClassLongA(window, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(GetSysColorBrush(COLOR_3DFACE)));
      NONCLIENTMETRICSA metrics{};
      s.menuMetricsRead = ReadMetrics(&metrics);
      if (s.menuMetricsRead) {
        s.menuLogFont = metrics.lfMenuFont;
        if (!s.menuFont) s.menuFont = CreateFontIndirectA(&s.menuLogFont);
      }
      HDC dc = GetDC(window);
      SelectObject(dc, s.menuFont ? s.menuFont : static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
      SIZE label{}, move{};
      GetTextExtentPoint32W(dc, W(kMove), Len(kMove), &label);
      GetTextExtentPoint32W(dc, W(kMoveChar), 1, &move);
      ReleaseDC(window, dc);
      // The label, the frame on both sides and two and a half characters of margin. With a label
      // of 60, frame 3, border 1 and a character of 16 that is 60 + 8 + 40 = 108.
      s.menuWidth = label.cx + 2 * (GetSystemMetrics(SM_CXDLGFRAME) + GetSystemMetrics(SM_CXBORDER)) + (5 * move.cx) / 2;
      s.menuHeight = label.cy + 2 * GetSystemMetrics(SM_CYBORDER) + 2 * GetSystemMetrics(SM_CYDLGFRAME);
      MoveWindow(window, 0, 0, s.menuWidth, s.menuHeight, FALSE);
      return 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      RECT r{};
      GetClientRect(window, &r);
      FillRect(dc, &r, GetSysColorBrush(s.itemHighlighted ? COLOR_HIGHLIGHT : COLOR_MENU));
      SetTextColor(dc, GetSysColor(s.itemHighlighted ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
      SetBkMode(dc, TRANSPARENT);
      HFONT font = s.menuFont ? s.menuFont : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
      SelectObject(dc, font);
      // One character of margin on the left. Each later piece starts where the one before it
      // ended, measured in the font it was drawn with.
      int x = WidthOf(dc, W(kMoveChar), 1);
      RECT part = r;
      part.left = x;
      DrawTextW(dc, W(kMoveHead), -1, &part, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
      x += WidthOf(dc, W(kMoveHead), Len(kMoveHead));
      LOGFONTA underlined = s.menuLogFont;
      underlined.lfUnderline = 1;
      // Without menu metrics there is no font description to underline, so the key letter is drawn
      // like the rest.
      HFONT under = s.menuMetricsRead ? CreateFontIndirectA(&underlined) : nullptr;
      if (under) SelectObject(dc, under);
      part.left = x;
      DrawTextW(dc, W(kMoveKey), -1, &part, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
      x += WidthOf(dc, W(kMoveKey), 1);
      // The normal font goes back into the DC first, so that the underlined one can be deleted,
      // and the closing bracket is drawn without a line.
      SelectObject(dc, font);
      if (under) DeleteObject(under);
      part.left = x;
      DrawTextW(dc, W(kMoveTail), -1, &part, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
      EndPaint(window, &ps);
      return 0;
    }
    case WM_DESTROY:
      if (s.menuMetricsRead && s.menuFont) {
        DeleteObject(s.menuFont);
        s.menuFont = nullptr;
      }
      if (s.menu == window) s.menu = nullptr;
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

namespace worddel_testing {
// A copy of the state for tests. The window rectangle is asked from the system, so during a move
// it shows the window's real place and not the outline's.
View Current() {
  const State& s = S();
  View v{};
  v.dialog = s.dialog;
  if (s.dialog) GetWindowRect(s.dialog, &v.window);
  v.yes = s.yes;
  v.no = s.no;
  v.caption = s.caption;
  v.hc = s.hc;
  v.titleWidth = s.titleWidth;
  v.completionTitle = s.title == kTitleCompletion;
  v.shownUnits = s.shownUnits;
  v.ellipsis = s.ellipsis;
  v.yesPressed = s.yesPressed;
  v.noPressed = s.noPressed;
  v.moveMode = s.moveMode;
  v.moveStarted = s.moveStarted;
  v.menuShown = s.menuShown;
  v.altArmed = s.altArmed;
  v.outlines = s.outlines;
  return v;
}
}  // namespace worddel_testing
