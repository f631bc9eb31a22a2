// The rich-dictionary module: the 29 entry points the rich-dictionary
// engine (CRmExIF) looks up by name in the module it loads, with the shapes
// it calls them with. The module is outside the system; modules/richdic is
// ours, and it defines its entries with these types.
//
// Dictionary handles are the module's numbers (-1 none); entry indexes are
// the module's, 0-based. Texts are UTF-16 and NUL-terminated; a text the
// module writes fits the buffer the engine gives: a keyword 65 units
// (RT_kKeywordMax and the terminator), contents RT_GetContentsLenMax() + 1
// units, a title or a copyright 256 units (RT_kTitleMax and the
// terminator). Window and resource values are passed through unread.
#ifndef QUIB_MODULES_API_RICH_MODULE_H
#define QUIB_MODULES_API_RICH_MODULE_H

#include "common/win_type.h"
#include "platform/cm_functable.h"

enum : int {
  RT_kKeywordMax = 64,  // the longest keyword the engine looks up, in units
  RT_kTitleMax = 255,   // the longest title or copyright, in units
};

extern "C" {
typedef int (*RT_OpenFn)(MV_FILEREF* file, int* handle);
typedef void (*RT_CloseFn)(int handle);
typedef int (*RT_CheckDicFn)(int handle);
typedef int (*RT_GetDicTitleFn)(int handle, WCHAR* title);
typedef int (*RT_GetCopyrightFn)(int handle, WCHAR* text);
typedef int (*RT_GetResourceFn)(int handle, int number, DWORD* a, DWORD* b);
typedef int (*RT_GetContentsLenMaxFn)(int handle);
// Non-zero when the keyword is a key; *index is then its entry, else the
// nearest entry (-1 when the dictionary has none).
typedef int (*RT_IsKeywordExistFn)(int handle, const WCHAR* keyword, int* index, int maxLength);
typedef int (*RT_GetContentsFn)(int handle, int kind, int* index, WCHAR* buffer);
typedef int (*RT_GetKeywordFn)(int handle, int index, WCHAR* buffer, int kind);
typedef int (*RT_LoadResourceFn)(int handle, HWND window, LPARAM a, LPARAM b, LPARAM c, LPARAM d,
                                 LPARAM e, LPARAM f);
typedef int (*RT_GetResourceSizeFn)(int handle, HWND window, int value, int* width, int* height,
                                    LPARAM a, LPARAM b, LPARAM c);
// A tag text the module allocated (released with RT_FreeData), or null.
typedef WCHAR* (*RT_GetExtTagFn)(int handle, const WCHAR* tag);
typedef void (*RT_FreeDataFn)(void* data);
typedef WORD (*RT_GetSearchTargetFn)(int handle);
typedef void (*RT_NotifyUseSharedMemFn)(int value);
typedef int (*RT_CheckDrtUpdateFn)(int handle);
typedef int (*RT_ResizeFn)(int handle, int entry, HWND window, int x, int y, int* width,
                           int* height, LPARAM c, LPARAM d);
typedef int (*RT_PaintFn)(HDC device, int x, int y);
// 2 asks the caller to count the event.
typedef int (*RT_MouseEventFn)(HWND window, UINT message, WPARAM w, LPARAM l, int* count);
typedef int (*RT_CopyDataToClipboardFn)(HWND window);
typedef int (*RT_Open2Fn)(MV_FILEREF* file, int* handle);
typedef int (*RT_GetKwicSizeFn)(int entry);
typedef int (*RT_GetKwicFn)(int entry, WCHAR* out);
typedef int (*RT_CopyKwicToClipboardFn)(HWND window, int entry);
typedef int (*RT_CheckDicChangedFn)(HWND window, MV_FILEREF* file);
typedef int (*RT_GetSelectStringSizeFn)();
typedef int (*RT_GetSelectStringFn)(WCHAR* out);
typedef int (*RT_SelectAllFn)(HWND window, int flag);
}

// The entry names in the order the engine looks them up, and whether each
// is required (a module without one of those is not used).
struct RtEntryName {
  const char* name;
  bool required;
};
inline constexpr RtEntryName kRtEntries[] = {
    {"RT_Open", true},
    {"RT_Close", true},
    {"RT_CheckDic", true},
    {"RT_GetDicTitle", true},
    {"RT_GetCopyright", true},
    {"RT_GetResource", true},
    {"RT_GetContentsLenMax", true},
    {"RT_IsKeywordExist", true},
    {"RT_GetContents", true},
    {"RT_GetKeyword", true},
    {"RT_LoadResource", true},
    {"RT_GetResourceSize", true},
    {"RT_GetExtTag", true},
    {"RT_FreeData", true},
    {"RT_GetSearchTarget", true},
    {"RT_NotifyUseSharedMem", true},
    {"RT_CheckDrtUpdate", true},
    {"RT_Resize", false},
    {"RT_Paint", false},
    {"RT_MouseEvent", false},
    {"RT_CopyDataToClipboard", false},
    {"RT_Open2", true},
    {"RT_GetKwicSize", false},
    {"RT_GetKwic", false},
    {"RT_CopyKwicToClipboard", false},
    {"RT_CheckDicChanged", false},
    {"RT_GetSelectStringSize", false},
    {"RT_GetSelectString", false},
    {"RT_SelectAll", false},
};
inline constexpr int kRtEntryCount = sizeof kRtEntries / sizeof kRtEntries[0];
static_assert(kRtEntryCount == 29, "the module has 29 entry points");

#endif  // QUIB_MODULES_API_RICH_MODULE_H
