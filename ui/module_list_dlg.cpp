/*
 * Runs the modal module-list dialog over one shared list. OpenModuleListDlg registers the template
 * and enters the dialog loop, InitDialog puts up the tab strip, and a kMsgTabChanged from the
 * strip makes ShowModuleListTab rebuild the list in place. The child view paints that list and
 * turns clicks and the wheel into a new selected row or first row. The list and the dialog's state
 * are function statics, so one dialog at a time is assumed, and ending it clears both. The row's
 * label decides whether the context menu also offers a setting.
 */
#include "ui/module_list_dlg.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/clipboard.h"
#include "platform/core/dual_string.h"
#include "platform/core/prof_item_table.h"
#include "platform/core/prof_setting.h"
#include "platform/core/reg_option.h"
#include "platform/core/win/dialog_template.h"
#include "platform/folder.h"
#include "platform/imm.h"
#include "platform/win_menu.h"
#include "platform/windows.h"
#include "ui/my_tab_ctrl.h"

namespace {

const char kTemplateName[] = "IDD_DIALOG_MODULELIST";
const char kViewClass[] = "QUIB20ModuleListView";
constexpr int kDialogWidth = 560;
constexpr int kDialogHeight = 380;
constexpr int kTabHeight = 26;
constexpr int kDialogMargin = 10;
constexpr int kCellPadding = 6;

// The cast relies on WCHAR being 16 bits wide like char16_t; the result is the 8-bit text that the
// A functions and the list's rows use.
std::string Narrow(const char16_t* text) { return CDualString(reinterpret_cast<const WCHAR*>(text)).GetStringA(); }

// Both numbers index the rows of List(), so whoever rebuilds the list must reset them, as
// ShowModuleListTab and EndModuleDialog do.
struct DialogState {
  std::unique_ptr<CMyTabCtrl> tabs;
  int selected = -1;
  int top = 0;  // the first row shown
};
DialogState& State() {
  static DialogState state;
  return state;
}

CDispModuleList& List() {
  static CDispModuleList list;
  return list;
}

// The list's view: headings on a raised row, then the rows, each column as
// wide as its widest text; the selected row is marked.
int RowHeight(HDC dc) {
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  return tm.tmHeight + 4;
}

// The caller must have selected the drawing font into dc, since the texts are measured with it.
// The result has one to three entries, and a widest text of 50 pixels gives a column of 50 + 2 * 6
// = 62.
std::vector<int> ColumnWidths(HDC dc, const CDispModuleList& list) {
  const int columns = list.GetSubTitleNum() + 1;
  std::vector<int> widths(columns, 0);
  auto fit = [dc, &widths](int column, const char* text) {
    SIZE size{};
    GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size);
    widths[column] = std::max(widths[column], static_cast<int>(size.cx) + 2 * kCellPadding);
  };
  fit(0, list.Title());
  for (int c = 1; c < columns; ++c) fit(c, list.SubTitle(c - 1));
  for (size_t r = 0; r < list.Count(); ++r) {
    for (int c = 0; c < columns; ++c) fit(c, list.Item(r).text[c]);
  }
  return widths;
}

void PaintView(HWND view) {
  // BeginPaint and EndPaint run even for a list without a title; otherwise the view would stay
  // invalid and be sent WM_PAINT again and again.
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(view, &ps);
  RECT client{};
  GetClientRect(view, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
  const CDispModuleList& list = List();
  if (list.IsValid()) {
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    const int height = RowHeight(dc);
    const std::vector<int> widths = ColumnWidths(dc, list);
    // Expects at least widths.size() texts; the callers pass three, the most columns a list can
    // have. Plain rows are not filled, because the window colour is already there.
    auto line = [&](int y, const char* const* texts, bool heading, bool selected) {
      RECT row{client.left, y, client.right, y + height};
      if (heading || selected) FillRect(dc, &row, GetSysColorBrush(heading ? COLOR_BTNFACE : COLOR_HIGHLIGHT));
      SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
      int x = client.left;
      for (size_t c = 0; c < widths.size(); ++c) {
        TextOutA(dc, x + kCellPadding, y + 2, texts[c], static_cast<int>(std::strlen(texts[c])));
        x += widths[c];
      }
    };
    const char* headings[3] = {list.Title(), list.SubTitle(0), list.SubTitle(1)};
    line(client.top, headings, true, false);
    int y = client.top + height;
    // A row that starts inside the client area is drawn even if its lower part is cut off.
    for (size_t r = static_cast<size_t>(State().top); r < list.Count() && y < client.bottom; ++r, y += height) {
      const tag_DISPMODULESET& item = list.Item(r);
      const char* texts[3] = {item.text[0], item.text[1], item.text[2]};
      line(y, texts, false, static_cast<int>(r) == State().selected);
    }
    SelectObject(dc, oldFont);
  }
  EndPaint(view, &ps);
}

// The row under a point of the view's client area, -1 for none.
int RowAt(HWND view, int y) {
  HDC dc = GetDC(view);
  // The same font as in PaintView, or the row height here would not match the painted rows.
  HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  const int height = RowHeight(dc);
  SelectObject(dc, oldFont);
  ReleaseDC(view, dc);
  if (height <= 0 || y < height) return -1;
  // The heading takes the first line, hence the minus one. With a height of 17, top 5 and y 40, 40
  // / 17 is 2 and the answer is row 6, painted from y 34 on.
  const int row = State().top + y / height - 1;
  return row < static_cast<int>(List().Count()) ? row : -1;
}

LRESULT ViewProc(HWND view, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      PaintView(view);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      // The right button selects on the press already, so the menu opened on its release belongs
      // to the row under the pointer. A press on the headings or below the last row clears the
      // selection.
      SelectModuleRow(GetParent(view), RowAt(view, static_cast<short>(HIWORD(lParam))));
      return 0;
    case WM_RBUTTONUP: {
      POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      ClientToScreen(view, &at);
      // The dialog expects screen coordinates and the view's handle in wParam; contextMenu turns
      // away other windows.
      SendMessageA(GetParent(view), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(view), MAKELPARAM(at.x, at.y));
      return 0;
    }
    case WM_MOUSEWHEEL: {
      // A message scrolls three rows whatever the size of its delta, and a positive delta goes
      // towards the start.
      const int step = static_cast<short>(HIWORD(wParam)) > 0 ? -3 : 3;
      const int last = std::max(0, static_cast<int>(List().Count()) - 1);
      // The last row may become the top one, but no further: with 10 rows, top 8 and a step of 3
      // end at 9. An empty list stays at 0.
      State().top = std::clamp(State().top + step, 0, last);
      InvalidateRect(view, nullptr, TRUE);
      return 0;
    }
    default:
      return DefWindowProcA(view, message, wParam, lParam);
  }
}

void RegisterTemplate() {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = ViewProc;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = kViewClass;
  RegisterClassExA(&wc);  // it may be there already
  // These texts and the control table are static because the template refers to them by pointer
  // after this function has returned.
  static const std::string caption = Narrow(u"QUIB モジュールリスト"), ok = "OK", cancel = Narrow(u"キャンセル");
  // The view fills y 36 to 336 and the buttons start at 346, so the margin of 10 is kept; OK spans
  // x 380 to 460 and cancel starts at 470.
  static const quibwin::DialogControl controls[] = {
      {kViewClass, "", kModuleListView, WS_BORDER, kDialogMargin, kDialogMargin + kTabHeight, kDialogWidth - 2 * kDialogMargin,
       kDialogHeight - 3 * kDialogMargin - kTabHeight - 24},
      {"BUTTON", ok.c_str(), IDOK, quibwin::kButtonDefault | WS_TABSTOP, kDialogWidth - 2 * kDialogMargin - 2 * 80,
       kDialogHeight - kDialogMargin - 24, 80, 24},
      {"BUTTON", cancel.c_str(), IDCANCEL, quibwin::kButtonPush | WS_TABSTOP, kDialogWidth - kDialogMargin - 80,
       kDialogHeight - kDialogMargin - 24, 80, 24},
  };
  static const quibwin::DialogTemplate made{kTemplateName, caption.c_str(), kDialogWidth, kDialogHeight, controls,
                                            sizeof controls / sizeof controls[0]};
  quibwin::RegisterDialogTemplate(&made);
}

void InitDialog(HWND dialog) {
  DialogState& state = State();
  state.tabs = std::make_unique<CMyTabCtrl>(reinterpret_cast<HINSTANCE>(GetWindowLongA(dialog, GWLP_HINSTANCE)));
  const RECT strip{kDialogMargin, kDialogMargin, kDialogWidth - kDialogMargin, kDialogMargin + kTabHeight};
  if (HWND tabs = state.tabs->Create(dialog, &strip, 3)) {
    // Create gives the strip no control id, so it is set here.
    SetWindowLongA(tabs, GWL_ID, kModuleListTabs);
    const char16_t* names[3] = {u"プログラムリスト", u"動作環境", u"コンテンツリスト"};
    for (int n = 0; n < 3; ++n) state.tabs->SetItemName(n, Narrow(names[n]).c_str());
    ShowWindow(tabs, SW_SHOW);
  }
  // The list takes no typing: the input method stays out of it.
  if (HWND view = GetDlgItem(dialog, kModuleListView)) ImmAssociateContext(view, nullptr);
  // With a strip, SetCurrent sends kMsgTabChanged back to this dialog and the handler builds the
  // list. If the strip could not be created, the list is built directly and the dialog works
  // without tabs.
  if (state.tabs->m_hWnd) {
    state.tabs->SetCurrent(kModuleTabPrograms);  // shows the program list
  } else {
    ShowModuleListTab(dialog, kModuleTabPrograms);
  }
  if (state.tabs->m_hWnd) SetFocus(state.tabs->m_hWnd);
}

// The tab control is left alone here, because its window still exists until the dialog is
// destroyed; OpenModuleListDlg frees it afterwards.
void EndModuleDialog(HWND dialog, int id) {
  List().Reset();
  State().selected = -1;
  State().top = 0;
  EndDialog(dialog, id);
}

// The settings the context menu can change, by the label of their row.
enum class Setting { kNone, kFolderMode, kKernelObjects, kKanaLock };

// Only an exact match of column 0 counts, whichever tab is shown. The labels must therefore stay
// the same as those the list builder writes, or the row loses its sub-menu.
Setting SettingOfRow(int row) {
  if (row < 0 || row >= static_cast<int>(List().Count())) return Setting::kNone;
  const char* label = List().Item(static_cast<size_t>(row)).text[0];
  if (std::strcmp(label, "FolderMode") == 0) return Setting::kFolderMode;
  if (std::strcmp(label, "LILObjectMode") == 0) return Setting::kKernelObjects;
  if (Narrow(u"過剰なカナロック制御") == label) return Setting::kKanaLock;
  return Setting::kNone;
}

// The position in this table is the menu choice, and ApplyChoice maps it back: mode 4 stands at
// position 3 and so has command 17 + 3 = 20.
constexpr int kFolderModes[] = {0, 1, 3, 4, 5};

// The setting's sub-menu with the current value marked; null without one.
HMENU SettingMenu(Setting setting) {
  if (setting == Setting::kNone) return nullptr;
  HMENU sub = CreatePopupMenu();
  if (!sub) return nullptr;
  // Right for the settings with two choices, commands 17 and 18; the folder mode raises it to 21
  // for its five.
  UINT last = kModuleMenuFirstChoice + 1;
  int marked = -1;
  switch (setting) {
    case Setting::kFolderMode: {
      const int saved = GetSavedFolderMode();
      for (size_t n = 0; n < std::size(kFolderModes); ++n) {
        AppendMenuA(sub, MF_STRING, kModuleMenuFirstChoice + n, std::to_string(kFolderModes[n]).c_str());
        if (kFolderModes[n] == saved) marked = static_cast<int>(n);
      }
      last = kModuleMenuFirstChoice + static_cast<UINT>(std::size(kFolderModes)) - 1;
      break;
    }
    case Setting::kKernelObjects:
      AppendMenuA(sub, MF_STRING, kModuleMenuFirstChoice, "0");
      AppendMenuA(sub, MF_STRING, kModuleMenuFirstChoice + 1, "1");
      marked = LoadKernelObjSecuModeFromReg() != 0 ? 1 : 0;
      break;
    default:
      AppendMenuA(sub, MF_STRING, kModuleMenuFirstChoice, "OFF");
      AppendMenuA(sub, MF_STRING, kModuleMenuFirstChoice + 1, "ON");
      marked = g_bExKanalockCtrl != 0 ? 1 : 0;
      break;
  }
  // A saved folder mode that is not in the table leaves marked at -1, and the menu then opens
  // without a mark.
  if (marked >= 0) {
    CheckMenuRadioItem(sub, kModuleMenuFirstChoice, last, kModuleMenuFirstChoice + marked, MF_BYCOMMAND);
  }
  return sub;
}

// The choice is the zero-based place in the sub-menu. Only its upper end is tested here;
// contextMenu calls this just for commands from kModuleMenuFirstChoice up, so it is not negative.
void ApplyChoice(Setting setting, int choice) {
  switch (setting) {
    case Setting::kFolderMode:
      if (choice < static_cast<int>(std::size(kFolderModes))) RegSetFolderMode(kFolderModes[choice]);
      break;
    case Setting::kKernelObjects:
      if (choice <= 1) RegSetKernelObjSecuMode(choice);
      break;
    case Setting::kKanaLock:
      if (choice <= 1) RestoreExKanalockCtrl(choice);
      break;
    case Setting::kNone:
      break;
  }
}

}  // namespace

CDispModuleList& ShownModuleList() { return List(); }

int SelectedModuleRow() { return State().selected; }

void SelectModuleRow(HWND dialog, int row) {
  // Any row outside the list becomes -1, which keeps the stored selection a valid index or none.
  State().selected = row >= 0 && row < static_cast<int>(List().Count()) ? row : -1;
  if (HWND view = GetDlgItem(dialog, kModuleListView)) InvalidateRect(view, nullptr, TRUE);
}

void ShowModuleListTab(HWND dialog, int tab) {
  CDispModuleList& list = List();
  switch (tab) {
    case kModuleTabEnvironment:
      getEnviromentList(list);
      break;
    case kModuleTabContents:
      getQuibModuleContents(list);
      break;
    default:
      GetQuibMudlues(list);
      break;
  }
  State().top = 0;
  // Comes after the build, and is also what repaints the view with the new rows.
  SelectModuleRow(dialog, -1);
}

int toClipboard(HWND dialog, const CDispModuleList& list) {
  const std::string text = ModuleListText(list);
  if (text.empty()) return 0;
  const std::u16string wide = CDualString(text).GetStringW();
  return SetDataToClipboard(dialog, reinterpret_cast<const WCHAR*>(wide.c_str()));
}

int contextMenu(HWND dialog, WPARAM wParam, LPARAM lParam) {
  HWND view = GetDlgItem(dialog, kModuleListView);
  if (!view || reinterpret_cast<HWND>(wParam) != view || List().Count() == 0) return 0;
  // Taken before the menu opens, so that the choice is applied to the same setting the sub-menu
  // was built for.
  const Setting setting = SettingOfRow(State().selected);
  HMENU menu = CreatePopupMenu();
  if (!menu) return 0;
  AppendMenuA(menu, MF_STRING, kModuleMenuCopy, Narrow(u"コピー(&C)").c_str());
  if (HMENU sub = SettingMenu(setting)) {
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    // The sub-menu now belongs to the menu and goes with it in DestroyMenu.
    AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), Narrow(u"変更:再起動必要(&F)").c_str());
  }
  POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  // A menu key instead of the mouse gives -1 as the point, and the menu then opens at the cursor.
  if (lParam == -1) GetCursorPos(&at);
  // TPM_RETURNCMD hands the command back here instead of sending WM_COMMAND. That matters: the
  // copy command is 1, the same number as IDOK, and would otherwise close the dialog.
  const int chosen = static_cast<int>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, dialog,
                                                     nullptr));
  DestroyMenu(menu);
  if (chosen == static_cast<int>(kModuleMenuCopy)) {
    toClipboard(dialog, List());
  } else if (chosen >= static_cast<int>(kModuleMenuFirstChoice)) {
    ApplyChoice(setting, chosen - static_cast<int>(kModuleMenuFirstChoice));
  }
  return chosen;
}

INT_PTR MuduleListProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      InitDialog(dialog);
      // Answering 0 leaves the focus where InitDialog put it, on the tab strip.
      return 0;
    case kMsgTabChanged:
      ShowModuleListTab(dialog, static_cast<int>(wParam));
      return 1;
    case WM_CONTEXTMENU:
      contextMenu(dialog, wParam, lParam);
      return 1;
    case WM_COMMAND:
      if (LOWORD(wParam) != IDOK && LOWORD(wParam) != IDCANCEL) return 0;
      EndModuleDialog(dialog, LOWORD(wParam));
      return 1;
    default:
      return 0;
  }
}

int OpenModuleListDlg(HINSTANCE instance, HWND owner) {
  RegisterTemplate();
  const INT_PTR result = DialogBoxParamA(instance, kTemplateName, owner, MuduleListProc, 0);
  // The dialog and its child windows are gone by now, so the control's destructor only frees the
  // names and unregisters its window class.
  State().tabs.reset();
  return result == IDOK ? 1 : 0;
}
