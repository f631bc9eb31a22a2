// Modal dialog boxes over the layer's windows: DialogBoxParamA makes the
// dialog window and its controls from a template registered in code, sends
// the dialog procedure WM_INITDIALOG and runs a loop on the pump until the
// procedure calls EndDialog. The owner is disabled meanwhile. Escape and
// Enter reach the procedure as the commands IDCANCEL and IDOK, closing the
// window as IDCANCEL. While the queue is empty the owner is sent
// WM_ENTERIDLE; off screen, where nothing but the program can bring input,
// an idle loop with nothing queued ends the dialog unanswered (0).
#include <map>
#include <memory>
#include <string>

#include "platform/core/win/dialog_template.h"
#include "platform/core/win/layer.h"
#include "platform/win_api.h"
#include "platform/win_menu.h"

namespace quibwin {

namespace {

const char kDialogClass[] = "#32770";
const char kButtonClass[] = "BUTTON";
const char kStaticClass[] = "STATIC";
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_DLGFRAME;

// Being a local static, the map is built at the first call, so a template can be registered from
// another file's static initialiser whatever the order. The key is a copy of the name; the value
// stays the caller's pointer.
std::map<std::string, const DialogTemplate*>& Templates() {
  static std::map<std::string, const DialogTemplate*> templates;
  return templates;
}

// One entry per open dialog, put in by DialogBoxParamA once the window exists and erased before
// that window is destroyed. EndDialog fills in ended and result, and the loop reads them.
struct RunningDialog {
  DLGPROC proc = nullptr;
  bool ended = false;
  INT_PTR result = 0;
};
std::map<HWND, RunningDialog>& Running() {
  static std::map<HWND, RunningDialog> running;
  return running;
}

// A button's state, kept in its user data: bit 0 checked, bit 1 pressed.
constexpr LONG_PTR kButtonChecked = 1;
constexpr LONG_PTR kPressed = 2;

std::string TextOf(HWND window) {
  Window* w = W(window);
  return w ? w->text : std::string();
}

// The id goes in the low word and the notification code in the high one. As kButtonClicked is 0, a
// click on a button with id 7 arrives as wParam 7. The message is sent, not posted, so the dialog
// may already be ended when this returns.
void Notify(HWND button) {
  HWND parent = GetParent(button);
  const int id = static_cast<int>(GetWindowLongA(button, GWL_ID));
  SendMessageA(parent, WM_COMMAND, MAKEWPARAM(id, kButtonClicked), reinterpret_cast<LPARAM>(button));
}

// The low four bits of the style hold the kind of button. A check box flips its bit before the
// parent is told, so a procedure that calls IsDlgButtonChecked while handling the command sees the
// new state.
void Click(HWND button) {
  const DWORD style = static_cast<DWORD>(GetWindowLongA(button, GWL_STYLE)) & 0xF;
  if (style == kButtonAutoCheckBox) {
    SetWindowLongA(button, GWLP_USERDATA, GetWindowLongA(button, GWLP_USERDATA) ^ kButtonChecked);
    InvalidateRect(button, nullptr, TRUE);
  }
  Notify(button);
}

LRESULT ButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
  // Read once for the whole message: the cases below write back values built from this copy, so
  // none may do so after Click has changed the user data.
  const LONG_PTR state = GetWindowLongA(button, GWLP_USERDATA);
  switch (message) {
    case kButtonGetCheck:
      return (state & kButtonChecked) ? BST_CHECKED : BST_UNCHECKED;
    case kButtonSetCheck:
      // Anything but BST_CHECKED clears the bit. Unlike a click, this sends the parent no
      // WM_COMMAND.
      SetWindowLongA(button, GWLP_USERDATA, wParam == BST_CHECKED ? (state | kButtonChecked) : (state & ~kButtonChecked));
      InvalidateRect(button, nullptr, TRUE);
      return 0;
    case kButtonClick:
      Click(button);
      return 0;
    case WM_LBUTTONDOWN:
      SetWindowLongA(button, GWLP_USERDATA, state | kPressed);
      // With the capture held, the button-up comes here even if the mouse has left the button.
      SetCapture(button);
      InvalidateRect(button, nullptr, TRUE);
      return 0;
    case WM_LBUTTONUP: {
      if (!(state & kPressed)) return 0;
      // The pressed bit must go before Click runs. Written afterwards from the older state, it
      // would undo the check box's flip.
      SetWindowLongA(button, GWLP_USERDATA, state & ~kPressed);
      if (GetCapture() == button) ReleaseCapture();
      InvalidateRect(button, nullptr, TRUE);
      RECT client{};
      GetClientRect(button, &client);
      // Under capture the point can lie left of or above the button, so the words are read as
      // signed: 0xFFFB is -5, not 65531.
      const POINT at{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
      // Letting go outside the button drops the click.
      if (PtInRect(&client, at)) Click(button);
      return 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(button, &ps);
      RECT r{};
      GetClientRect(button, &r);
      FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
      SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
      const std::string text = TextOf(button);
      const DWORD style = static_cast<DWORD>(GetWindowLongA(button, GWL_STYLE)) & 0xF;
      if (style == kButtonAutoCheckBox) {
        const int side = 13;
        // The box is centred vertically: with a height of 21, top is (21 - 13) / 2 = 4 and bottom
        // 17.
        RECT box{0, (r.bottom - side) / 2, side, (r.bottom - side) / 2 + side};
        DrawFrameControl(dc, &box, DFC_BUTTON, DFCS_BUTTONCHECK | ((state & kButtonChecked) ? DFCS_CHECKED : 0));
        RECT label{side + 4, 0, r.right, r.bottom};
        DrawTextA(dc, text.c_str(), -1, &label, DT_SINGLELINE | DT_VCENTER);
      } else {
        DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | ((state & kPressed) ? DFCS_PUSHED : 0));
        if (style == kButtonDefault) FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        DrawTextA(dc, text.c_str(), -1, &r, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
      }
      EndPaint(button, &ps);
      return 0;
    }
    default:
      return DefWindowProcA(button, message, wParam, lParam);
  }
}

LRESULT StaticProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProcA(control, message, wParam, lParam);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(control, &ps);
  RECT r{};
  GetClientRect(control, &r);
  FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
  // An icon place gets only its background; its text is not drawn.
  if ((static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE)) & 0xF) != kStaticIcon) {
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    const std::string text = TextOf(control);
    DrawTextA(dc, text.c_str(), -1, &r, DT_WORDBREAK);
  }
  EndPaint(control, &ps);
  return 0;
}

// The dialog procedure answers first; what it leaves goes the default way,
// a close being the Cancel command.
LRESULT DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // No entry is found while CreateWindowExA is still running or once the entry is erased, so
  // messages from the window's making and destruction go the default way. The procedure is copied
  // out first, as its call may open or end dialogs and change the map.
  auto it = Running().find(dialog);
  DLGPROC proc = it != Running().end() ? it->second.proc : nullptr;
  // DialogBoxParamA calls the procedure with WM_INITDIALOG directly, so one that arrives as a
  // message is not passed on.
  if (proc && message != WM_INITDIALOG) {
    const INT_PTR handled = proc(dialog, message, wParam, lParam);
    if (handled) return message == WM_PAINT ? 0 : handled;
  }
  switch (message) {
    case WM_CLOSE:
      // The window is not destroyed here. If the procedure does not answer IDCANCEL with
      // EndDialog, the dialog stays open.
      SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
      return 0;
    case WM_ERASEBKGND: {
      RECT r{};
      GetClientRect(dialog, &r);
      FillRect(reinterpret_cast<HDC>(wParam), &r, GetSysColorBrush(COLOR_BTNFACE));
      return 1;
    }
    default:
      return DefWindowProcA(dialog, message, wParam, lParam);
  }
}

bool EnsureClasses() {
  struct Class {
    const char* name;
    WNDPROC proc;
  };
  for (const Class& c : {Class{kDialogClass, DialogProc}, Class{kButtonClass, ButtonProc},
                         Class{kStaticClass, StaticProc}}) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = c.proc;
    wc.cbWndExtra = 32;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = c.name;
    // A class registered before is refused again; that is what is wanted.
    RegisterClassExA(&wc);
  }
  return true;
}

// Climbs from the window's parent upwards and gives up after the first ancestor without WS_CHILD,
// because GetParent of a popup yields its owner, which would lead into another window's tree. A
// window is not its own child, which is why DialogKey also compares with the dialog.
bool IsChild(HWND parent, HWND window) {
  for (HWND w = window ? GetParent(window) : nullptr; w; w = GetParent(w)) {
    if (w == parent) return true;
    if (!(GetWindowLongA(w, GWL_STYLE) & WS_CHILD)) break;
  }
  return false;
}

// A key the dialog takes for itself: Escape cancels, Enter gives the
// default command (a focused push button's, else OK), Space clicks the
// focused button.
bool DialogKey(HWND dialog, const MSG& msg) {
  // True means the key is used up and the loop does not dispatch it, so a focused control never
  // sees these keys.
  if (msg.message != WM_KEYDOWN || !(msg.hwnd == dialog || IsChild(dialog, msg.hwnd))) return false;
  switch (msg.wParam) {
    case VK_ESCAPE:
      SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
      return true;
    case VK_RETURN: {
      HWND focus = GetFocus();
      // Judged by style bits and id, not by class. A focused push button with id 7 gives command
      // 7; a check box has kind 3, above kButtonDefault, and so gives IDOK.
      const bool button = focus && IsChild(dialog, focus) &&
                          (static_cast<DWORD>(GetWindowLongA(focus, GWL_STYLE)) & 0xF) <= kButtonDefault &&
                          GetWindowLongA(focus, GWL_ID) != 0;
      SendMessageA(dialog, WM_COMMAND, button ? GetWindowLongA(focus, GWL_ID) : IDOK, 0);
      return true;
    }
    case VK_SPACE: {
      HWND focus = GetFocus();
      if (focus && IsChild(dialog, focus)) SendMessageA(focus, kButtonClick, 0, 0);
      return true;
    }
    default:
      return false;
  }
}

bool Queued() {
  MSG msg;
  return PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) != 0;
}

}  // namespace

void RegisterDialogTemplate(const DialogTemplate* dialogTemplate) {
  // Only the pointer is kept. A null template or one without a name is ignored.
  if (dialogTemplate && dialogTemplate->name) Templates()[dialogTemplate->name] = dialogTemplate;
}

}  // namespace quibwin

using quibwin::DialogTemplate;

// Returns -1 if the dialog cannot be made, the value given to EndDialog if it was ended, and 0 if
// the loop stopped for another reason.
INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc, LPARAM initParam) {
  // A template named by number has no entry here.
  if (!templateName || reinterpret_cast<uintptr_t>(templateName) < 0x10000 || !proc) return -1;
  auto found = quibwin::Templates().find(templateName);
  if (found == quibwin::Templates().end() || !quibwin::EnsureClasses()) return -1;
  const DialogTemplate& t = *found->second;
  // The template gives the client size. Adjusting moves left and top below zero, so the outer size
  // is the difference of the edges.
  RECT frame{0, 0, t.cx, t.cy};
  AdjustWindowRectEx(&frame, quibwin::kDialogStyle, FALSE, WS_EX_DLGMODALFRAME);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  // Centred on the owner, or on the screen without one.
  RECT around{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (parent && IsWindow(parent)) GetWindowRect(parent, &around);
  // For an owner from 100 to 900 and a dialog 300 wide, x is 100 + (800 - 300) / 2 = 350.
  const int x = around.left + (around.right - around.left - width) / 2;
  const int y = around.top + (around.bottom - around.top - height) / 2;
  HWND dialog = CreateWindowExA(WS_EX_DLGMODALFRAME, quibwin::kDialogClass, t.caption ? t.caption : "",
                                quibwin::kDialogStyle, x, y, width, height, parent, nullptr, instance, nullptr);
  if (!dialog) return -1;
  // Entered before the controls are made and WM_INITDIALOG is sent, so that the procedure gets
  // their messages and may call EndDialog already.
  quibwin::Running()[dialog].proc = proc;
  HWND first = nullptr;
  for (size_t i = 0; i < t.count; ++i) {
    const quibwin::DialogControl& c = t.controls[i];
    // For a child window the menu argument carries the id, which GWL_ID later gives back.
    HWND control = CreateWindowExA(0, c.className, c.text ? c.text : "", WS_CHILD | WS_VISIBLE | c.style, c.x, c.y,
                                   c.cx, c.cy, dialog, reinterpret_cast<HMENU>(static_cast<intptr_t>(c.id)),
                                   instance, nullptr);
    if (!first && control && (c.style & WS_TABSTOP)) first = control;
  }
  // An owner that was already disabled, say by an outer dialog, must stay so afterwards; only one
  // disabled here is enabled again.
  const bool ownerWasEnabled = parent && IsWindow(parent) && IsWindowEnabled(parent);
  if (ownerWasEnabled) EnableWindow(parent, FALSE);
  // A procedure that answers 1 gets the focus on the first control that
  // takes it, unless it put the focus into the dialog itself.
  if (proc(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), initParam) && first &&
      !quibwin::IsChild(dialog, GetFocus())) {
    SetFocus(first);
  }
  // A dialog ended during WM_INITDIALOG is never shown: the loop is skipped and its result
  // returned.
  quibwin::RunningDialog* running = &quibwin::Running()[dialog];
  if (!running->ended) {
    ShowWindow(dialog, SW_SHOW);
    UpdateWindow(dialog);
  }
  // Limits WM_ENTERIDLE to one for each stretch of empty queue; any message taken out resets it.
  bool idleSent = false;
  while (IsWindow(dialog) && !quibwin::Running()[dialog].ended) {
    MSG msg;
    // No window filter: messages for the thread's other windows are dispatched here too, so they
    // go on painting.
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        // Put back so that the loop outside this one also sees the quit.
        PostQuitMessage(static_cast<int>(msg.wParam));
        break;
      }
      if (!quibwin::DialogKey(dialog, msg)) DispatchMessageA(&msg);
      idleSent = false;
      continue;
    }
    if (!idleSent && parent && IsWindow(parent)) {
      idleSent = true;
      SendMessageA(parent, WM_ENTERIDLE, quibwin::kIdleDialog, reinterpret_cast<LPARAM>(dialog));
      // Looks at the queue and the ended flag again before waiting, since the owner's handler may
      // have posted a message or ended the dialog.
      continue;
    }
    if (!quibwin::L().display && !quibwin::Queued()) break;
    WaitMessage();
  }
  const auto it = quibwin::Running().find(dialog);
  const INT_PTR result = it != quibwin::Running().end() && it->second.ended ? it->second.result : 0;
  if (it != quibwin::Running().end()) quibwin::Running().erase(it);
  // The owner is enabled before the dialog goes, because a disabled window cannot take over the
  // activation.
  if (ownerWasEnabled && IsWindow(parent)) EnableWindow(parent, TRUE);
  if (IsWindow(dialog)) DestroyWindow(dialog);
  return result;
}

// Only marks the dialog and hides it; the loop in DialogBoxParamA does the destroying, so the
// procedure can go on using the window until it returns. Gives 0 for a window that is not a
// running dialog.
BOOL EndDialog(HWND dialog, INT_PTR result) {
  auto it = quibwin::Running().find(dialog);
  if (it == quibwin::Running().end()) return 0;
  it->second.ended = true;
  it->second.result = result;
  ShowWindow(dialog, SW_HIDE);
  return 1;
}

// Searches direct children only and returns the first one with the id.
HWND GetDlgItem(HWND dialog, int id) {
  if (!dialog || !IsWindow(dialog)) return nullptr;
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (GetWindowLongA(child, GWL_ID) == id) return child;
  }
  return nullptr;
}

BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
  HWND control = GetDlgItem(dialog, id);
  if (!control) return 0;
  quibwin::Window* w = quibwin::W(control);
  // Writes the layer's own text record, which the paint code reads through TextOf; a null text
  // empties it.
  w->text = text ? text : "";
  InvalidateRect(control, nullptr, TRUE);
  return 1;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND control = GetDlgItem(dialog, id);
  if (!control) return 0;
  SendMessageA(control, quibwin::kButtonSetCheck, check, 0);
  return 1;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  // A missing control reads as 0, the same as BST_UNCHECKED.
  return control ? static_cast<UINT>(SendMessageA(control, quibwin::kButtonGetCheck, 0, 0)) : 0;
}
