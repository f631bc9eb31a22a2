/*
 * Builds two modal dialogs from row tables, registers them as named templates and runs them. The
 * Open functions register their template first, then block in DialogBoxParamA while the matching
 * dialog procedure handles the messages and ends the dialog with a code from which Open derives
 * its own result. The icons are painted by the procedures on WM_PAINT, over static controls that
 * have no text. The tray dialog takes its position from a file-wide point set before it runs. The
 * answers go to the shared common settings or to the tray state.
 */
#include "ui/library_dialogs.h"

#include <string>
#include <vector>

#include "platform/core/reg_option.h"
#include "platform/core/shared_data.h"
#include "platform/core/system_query.h"
#include "platform/core/win/dialog_template.h"
#include "platform/windows.h"
#include "ui/tray_icon.h"
#include "ui/ui_draw.h"
#include "ui/ui_placement.h"
#include "shell/ui_services.h"
#include "platform/core/module_instance.h"

namespace {

const char kDefImeTemplate[] = "IDD_DIALOG_DEFIME";
const char kTrayTemplate[] = "IDD_DIALOG_TRAY";
// The system's information icon and the library's hiragana icon, which the
// tray shows in that mode.
constexpr int kIconInformation = 32516;
constexpr int kIconHiragana = 111;
constexpr int kIconPlaceId = -1;

// The A-forms take the system code page: the texts are kept in it.
std::string Narrow(const char16_t* text) {
  // Two bytes per UTF-16 unit are enough in code page 932. The length is passed explicitly, so no
  // terminator is counted in n, and a failed conversion (n is 0) gives an empty string.
  std::u16string wide(text);
  std::string out(wide.size() * 2 + 1, '\0');
  const int n = WideCharToMultiByte(932, 0, reinterpret_cast<const WCHAR*>(wide.c_str()),
                                    static_cast<int>(wide.size()), out.data(), static_cast<int>(out.size()),
                                    nullptr, nullptr);
  out.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return out;
}

// Owns what the template points into: made holds raw pointers to caption, texts and controls, so
// an object must stay in place and unchanged once Make has filled it. Both callers keep theirs in
// a function static.
struct LibraryTemplate {
  std::vector<std::string> texts;
  std::vector<quibwin::DialogControl> controls;
  std::string caption;
  quibwin::DialogTemplate made{};
};

struct Row {
  const char* className;
  const char16_t* text;
  int id;
  DWORD style;
  int x, y, cx, cy;
};

const quibwin::DialogTemplate* Make(LibraryTemplate* t, const char* name, const char16_t* caption, int cx, int cy,
                                    const std::vector<Row>& rows) {
  // A set name marks a finished template. Later calls get the same one and their rows are ignored;
  // rebuilding would invalidate pointers that the registered template still holds.
  if (t->made.name) return &t->made;
  t->caption = Narrow(caption);
  t->texts.reserve(rows.size());
  for (const Row& r : rows) t->texts.push_back(Narrow(r.text));
  // Runs after the texts are complete: a vector that grows may move a short string and leave a
  // control with a dangling c_str().
  for (size_t i = 0; i < rows.size(); ++i) {
    const Row& r = rows[i];
    t->controls.push_back({r.className, t->texts[i].c_str(), r.id, r.style, r.x, r.y, r.cx, r.cy});
  }
  t->made = {name, t->caption.c_str(), cx, cy, t->controls.data(), t->controls.size()};
  return &t->made;
}

void RegisterDefIme() {
  static LibraryTemplate t;
  quibwin::RegisterDialogTemplate(Make(
      &t, kDefImeTemplate, u"QUIB", 330, 124,
      {
          {"STATIC", u"", kIconPlaceId, quibwin::kStaticIcon, 12, 20, 32, 32},
          {"BUTTON", u"OK", IDOK, quibwin::kButtonDefault | WS_TABSTOP, 86, 92, 76, 24},
          {"BUTTON", u"キャンセル", IDCANCEL, quibwin::kButtonPush | WS_TABSTOP, 172, 92, 76, 24},
          {"STATIC", u"QUIB を標準の日本語入力システムとして使用しますか？", 1000, 0, 56, 16, 264, 36},
          {"BUTTON", u"今後このメッセージを表示しない", kDialogDontAskBox,
           quibwin::kButtonAutoCheckBox | WS_TABSTOP, 56, 60, 264, 18},
      }));
}

void RegisterTray() {
  static LibraryTemplate t;
  quibwin::RegisterDialogTemplate(Make(
      &t, kTrayTemplate, u"QUIB パレット", 340, 140,
      {
          {"STATIC", u"", kIconPlaceId, quibwin::kStaticIcon, 12, 20, 32, 32},
          {"BUTTON", u"OK", IDOK, quibwin::kButtonDefault | WS_TABSTOP, 92, 108, 76, 24},
          {"BUTTON", u"キャンセル", IDCANCEL, quibwin::kButtonPush | WS_TABSTOP, 178, 108, 76, 24},
          {"STATIC", u"パレットを通知領域に格納します。通知領域のアイコンをクリックすると、パレットを元に戻せます。",
           1000, 0, 56, 12, 274, 44},
          {"STATIC", u"", kDialogTrayIconPlace, quibwin::kStaticIcon, 56, 58, 20, 20},
          {"BUTTON", u"今後このメッセージを表示しない", kDialogDontAskBox,
           quibwin::kButtonAutoCheckBox | WS_TABSTOP, 56, 82, 274, 18},
      }));
}

// Both notices show the system's information icon.
void PaintInformationIcon(HDC dc) {
  // The position 12, 20 repeats that of the kIconPlaceId row in both templates, so they must
  // change together. The system icon is shared and must not be destroyed.
  if (HICON icon = LoadIconA(nullptr, MAKEINTRESOURCEA(kIconInformation))) DrawIcon(dc, 12, 20, icon);
}

// Carries the screen position from OpenTrayCheckDialog to WM_INITDIALOG, as the dialog parameter
// passed is 0.
POINT g_ptTrayDialog{0, 0};

// The answers of the default-IME question: whether to ask again, and that
// the common settings changed.
void KeepDefImeAnswer(HWND dialog) {
  if (!lpShared_Common) return;
  // A ticked box stores 0, an unticked one 1. OK and Cancel both come here, so the box counts even
  // when the question is declined.
  lpShared_Common->bDispDefIME = IsDlgButtonChecked(dialog, kDialogDontAskBox) == BST_CHECKED ? 0 : 1;
  lpShared_Common->bDispDefIMEChanged = 1;
}

}  // namespace

INT_PTR DefIMEDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      moveWindowCenter(dialog);
      CheckDlgButton(dialog, kDialogDontAskBox, BST_UNCHECKED);
      if (HWND ok = GetDlgItem(dialog, IDOK)) SetFocus(ok);
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(dialog, &ps);
      PaintInformationIcon(dc);
      EndPaint(dialog, &ps);
      return 1;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK:
          KeepDefImeAnswer(dialog);
          // Without a layout handle the default stays as it was, and the dialog still closes with
          // 1.
          if (HKL mine = GetMyHKL(0)) SetDefaultIME(mine);
          EndDialog(dialog, 1);
          return 1;
        case IDCANCEL:
          KeepDefImeAnswer(dialog);
          EndDialog(dialog, 2);
          return 1;
        default:
          return 0;
      }
    default:
      return 0;
  }
}

int OpenDefIMEDialog(HINSTANCE instance, HWND owner) {
  RegisterDefIme();
  // Fails on -1 alone: OK (1) and Cancel (2) both make this function return 1, so the result does
  // not tell the answer.
  if (DialogBoxParamA(instance, kDefImeTemplate, owner, DefIMEDlgProc, 0) == -1) {
    MessageBeep(0);
    return 0;
  }
  return 1;
}

INT_PTR TrayCheckDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      RECT r{};
      GetWindowRect(dialog, &r);
      const int w = r.right - r.left, h = r.bottom - r.top;
      r = RECT{g_ptTrayDialog.x, g_ptTrayDialog.y, g_ptTrayDialog.x + w, g_ptTrayDialog.y + h};
      ClipWorkArea(&r);
      // Takes just the corner from the clipped rectangle; the width and height measured before are
      // kept.
      MoveWindow(dialog, r.left, r.top, w, h, TRUE);
      CheckDlgButton(dialog, kDialogDontAskBox, BST_UNCHECKED);
      if (HWND ok = GetDlgItem(dialog, IDOK)) SetFocus(ok);
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(dialog, &ps);
      PaintInformationIcon(dc);
      if (HWND place = GetDlgItem(dialog, kDialogTrayIconPlace)) {
        RECT r{};
        GetWindowRect(place, &r);
        POINT corner{r.left, r.top};
        // GetWindowRect gives screen coordinates, while the paint DC draws in client coordinates.
        ScreenToClient(dialog, &corner);
        if (HICON icon = static_cast<HICON>(
                LoadImageA(hInst, MAKEINTRESOURCEA(kIconHiragana), IMAGE_ICON, 16, 16, 0))) {
          DrawIconEx(dc, corner.x, corner.y + 4, icon, 16, 16, 0, nullptr, DI_NORMAL);
          // Loaded without LR_SHARED, so this copy belongs to the procedure and would leak at each
          // repaint.
          DestroyIcon(icon);
        }
      }
      EndPaint(dialog, &ps);
      return 1;
    }
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      if (id != IDOK && id != IDCANCEL) return 0;
      const bool ticked = IsDlgButtonChecked(dialog, kDialogDontAskBox) == BST_CHECKED;
      // Set for Cancel as well as OK; PR_SetTrayMessageDone follows only for a ticked box.
      Tray().bTrayMsgOff = ticked ? 1 : 0;
      if (ticked) PR_SetTrayMessageDone();
      EndDialog(dialog, id);
      return 1;
    }
    default:
      return 0;
  }
}

int OpenTrayCheckDialog(HINSTANCE instance, HWND owner, POINT* pt) {
  if (!owner || !IsWindow(owner)) return 1;
  // A null pt keeps the point of the previous run, at first 0, 0.
  if (pt) g_ptTrayDialog = *pt;
  RegisterTray();
  // The procedure ends with the button id, so only IDOK (1) passes. Cancel (2) and a failed
  // creation (-1) return 0 and leave the tray mode alone.
  if (DialogBoxParamA(instance, kTrayTemplate, owner, TrayCheckDlgProc, 0) != 1) return 0;
  PR_SetTrayMode(1);
  return 1;
}
