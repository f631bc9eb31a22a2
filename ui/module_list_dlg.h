// The module-list dialog: a tab strip over three lists (the program list,
// the environment and the content files) in a list the dialog draws
// itself, whose context menu copies the shown list as tab-separated text
// and changes three settings that take effect at the next start (the
// folder mode, the kernel-object security mode and the kana-lock control).
#ifndef QUIB_UI_MODULE_LIST_DLG_H
#define QUIB_UI_MODULE_LIST_DLG_H

#include "common/win_type.h"
#include "platform/win_define.h"
#include "ui/module_list.h"

constexpr int kModuleListTabs = 1000;
constexpr int kModuleListView = 1003;
// The tabs in order.
enum { kModuleTabPrograms = 0, kModuleTabEnvironment = 1, kModuleTabContents = 2 };
// The context menu's commands: the copy, then the choices of the setting's
// sub-menu in its order.
constexpr UINT kModuleMenuCopy = 1;
constexpr UINT kModuleMenuFirstChoice = 17;

// Runs the dialog over the owner; 1 when it ended with OK, else 0.
int OpenModuleListDlg(HINSTANCE instance, HWND owner);
INT_PTR MuduleListProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The list the dialog shows (the last one built; emptied when the dialog
// ends).
CDispModuleList& ShownModuleList();
// Builds the tab's list into the shown list and shows it.
void ShowModuleListTab(HWND dialog, int tab);
// Puts the list on the clipboard as UTF-16 text; 1 when placed, 0 for a
// list without a title.
int toClipboard(HWND dialog, const CDispModuleList& list);
// The context menu of the list control (wParam its window, lParam the
// screen point): only over a list with rows. Answers the chosen command
// (0 for none, also when the menu did not open).
int contextMenu(HWND dialog, WPARAM wParam, LPARAM lParam);
// The row the user selected in the list (-1 none); a new list clears it.
int SelectedModuleRow();
void SelectModuleRow(HWND dialog, int row);

#endif  // QUIB_UI_MODULE_LIST_DLG_H
