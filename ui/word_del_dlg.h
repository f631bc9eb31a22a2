// The word-delete question: a small popup imitating a message box that asks
// whether the selected word may be deleted from the user's dictionary (or a
// completion candidate from the abbreviated-input data). It never takes the
// focus: it holds the mouse capture while shown and gets its keys from the
// input method, which forwards them while the private block names it. The
// answer goes to the context as key 0xF1 (yes) or 0xF0 (no) through escape
// 0x820. One dialog serves the whole process.
#ifndef QUIB_UI_WORD_DEL_DLG_H
#define QUIB_UI_WORD_DEL_DLG_H

#include <functional>

#include "common/win_type.h"
#include "platform/win_define.h"

struct _tagUIEXTRA;

// Registers "QUIB20WordDel" and "QUIB20WordDelMenu" (a class that exists
// already counts); 1 when both exist afterwards.
int RegistUIDELClass();
// Unregisters the dialog's class and then, when that worked, the menu's; 1
// when both went.
int UnregistUIDELClass();

// Shows the question in the context's private block, or closes a shown
// dialog without an answer; 1 after either, 0 when the context or its
// private block does not lock.
int OpenWorddelDlg(HWND uiWindow, _tagUIEXTRA* block);
// Closes the dialog without an answer; 0 when the context or its private
// block does not lock (the drag, clip and capture are let go all the same).
int CloseWorddelDlg(_tagUIEXTRA* block);

LRESULT WordDelDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT WordDelMenuProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// How many of the word's first units fit the room: units are dropped from
// the end (a low surrogate with its high one) while the width of the kept
// units plus the tail is more than the room. widthOf(n) measures the first n
// units with the tail that follows them.
int FitWordDelWord(const WCHAR* word, int length, int room, const std::function<int(int)>& widthOf);

namespace worddel_testing {
// The shown dialog's state, for tests.
struct View {
  HWND dialog;
  RECT window;
  RECT yes, no, caption;
  int hc;
  int titleWidth;
  bool completionTitle;  // the title of a completion candidate
  int shownUnits;  // of the word, as last painted
  bool ellipsis;   // "..." was drawn
  bool yesPressed, noPressed;
  bool moveMode, moveStarted, menuShown, altArmed;
  int outlines;  // outline drawings since the dialog opened (each draw or erase)
};
View Current();
}  // namespace worddel_testing

#endif  // QUIB_UI_WORD_DEL_DLG_H
