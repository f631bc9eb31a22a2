// The entries of the navigation module (quibnv.so) as the windows call them.
// A module defines each NV_ entry with exactly the type named here: a call
// through a pointer of another function type is undefined even where the
// arguments happen to line up.
#ifndef QUIB_MODULES_API_NAVI_ENTRIES_H
#define QUIB_MODULES_API_NAVI_ENTRIES_H

#include "platform/win_define.h"

namespace navientries {

typedef HWND (*OpenList)(HWND owner, DWORD translucent);
typedef void (*CloseList)(HWND list);
typedef int (*IsOpenList)(HWND owner);
typedef HWND (*ShowCaretTip)(HWND owner, int x, int y, DWORD style);
typedef void (*UpdateList)(HWND list, DWORD what, DWORD argument);
typedef HWND (*ShowNaviTipAt)(HWND owner, const char* text, int id, int x, int y, DWORD style);
typedef HWND (*ShowNaviTipRect)(HWND owner, const char* text, int id, const RECT& target,
                                const RECT& frame, DWORD style);
typedef void (*Hide)(HWND tip);
typedef int (*GetNaviTipInfo)(HWND tip, void* info);
typedef void (*UpdateNaviTip)(HWND tip, DWORD what, DWORD argument);
typedef DWORD (*GetCaretTipStyle)(HWND tip);
typedef void (*SetCaretTipPos)(HWND tip, int x, int y);

}  // namespace navientries

#endif  // QUIB_MODULES_API_NAVI_ENTRIES_H
