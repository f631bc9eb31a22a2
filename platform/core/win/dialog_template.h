// Dialog boxes of the window layer: there are no resource files on this
// platform, so a dialog's template is written in code and registered under
// the name DialogBoxParamA is given. A template lists the dialog's caption,
// its client size and its controls in pixels; the layer makes the controls
// "STATIC" (a line of text), "BUTTON" (push buttons and check boxes) and any
// class the program registered itself (a list the dialog draws, say).
#ifndef QUIB_PLATFORM_CORE_WIN_DIALOG_TEMPLATE_H
#define QUIB_PLATFORM_CORE_WIN_DIALOG_TEMPLATE_H

#include <cstddef>

#include "common/win_type.h"

namespace quibwin {

struct DialogControl {
  const char* className;
  const char* text;
  int id;
  DWORD style;  // besides WS_CHILD | WS_VISIBLE, which every control has
  int x, y, cx, cy;
};

struct DialogTemplate {
  const char* name;
  const char* caption;
  int cx, cy;  // the client area
  const DialogControl* controls;
  size_t count;
};

// Makes the template known under its name (a later one of the same name
// takes its place). The template must outlive its dialogs.
void RegisterDialogTemplate(const DialogTemplate* dialogTemplate);

// The styles and messages of the two control classes.
constexpr DWORD kButtonPush = 0x0;
constexpr DWORD kButtonDefault = 0x1;
constexpr DWORD kButtonAutoCheckBox = 0x3;
constexpr DWORD kStaticIcon = 0x3;  // a place the dialog paints an icon at
constexpr UINT kButtonGetCheck = 0x00F0;
constexpr UINT kButtonSetCheck = 0x00F1;
constexpr UINT kButtonClick = 0x00F5;
constexpr UINT kButtonClicked = 0;  // the notification code in WM_COMMAND
// The idle message a modal dialog's owner gets while the dialog waits.
constexpr WPARAM kIdleDialog = 0;

}  // namespace quibwin

#endif  // QUIB_PLATFORM_CORE_WIN_DIALOG_TEMPLATE_H
