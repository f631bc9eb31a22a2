/*
 * Makes and destroys the status window and the function-key guide for a user-interface block, and
 * looks up the function buttons' bitmap names. The name table is filled while the library loads,
 * numbered names first and special ones over them, and is read again at every bitmap request. The
 * mouse hook keeps its handle and input context in two globals: StartMouseHook sets them, and
 * MyMouseProc clears them through EndMouseHook after reporting one press. Menu bitmaps are held in
 * two stores indexed by command, which UIMenuBitmapDeInit empties. The owner-draw functions pass
 * their messages to pQBMenuClass while it is set.
 */
#include "ui/ui_exports.h"

#include <cstring>
#include <new>
#include <string>

#include "platform/core/module_instance.h"
#include "platform/imm.h"
#include "platform/windows.h"
#include "shell/ime_menu.h"
#include "shell/qb_menu_row.h"
#include "ui/func_key_guide.h"
#include "ui/qb_button.h"
#include "ui/status_wnd.h"
#include "ui/qb_menu.h"

namespace {

// Rows 0 to 223 are named by their number in two hexadecimal digits; a few
// rows have names of their own.
struct FuncBtmpTable {
  // Indexed by row, then side, then character: a letter, two digits and the closing zero fill the
  // four bytes exactly. FuncBtmp points into this array, so it has to live as long as that table.
  char names[224][2][4];
  // Filled as the library loads, so by hand: 448 formatted prints were a
  // tenth of a millisecond of every process's start.
  FuncBtmpTable() {
    static const char kHex[] = "0123456789ABCDEF";
    for (int i = 0; i < 224; ++i) {
      for (int side = 0; side < 2; ++side) {
        char* name = names[i][side];
        name[0] = side == 0 ? 'B' : 'L';
        // The high four bits give the first digit and the low four the second: row 156 is 9 * 16 +
        // 12, so its names are "B9C" and "L9C".
        name[1] = kHex[i >> 4];
        name[2] = kHex[i & 15];
        name[3] = 0;
      }
    }
  }
};
FuncBtmpTable g_numbered;

// The two member pointers choose which handle and which object of the block are filled, so one
// body serves both windows. A slot already filled counts as success and no second window is made;
// the slot has to be null again before a new one can be.
template <typename Object>
int CreatePalette(HINSTANCE instance, HWND parent, DWORD style, _tagUIEXTRA* block, HWND _tagUIEXTRA::*handle,
                  Object* _tagUIEXTRA::*slot) {
  if (!instance || !parent || !block || !IsWindow(parent)) return 0;
  if (block->*slot) return 1;
  Object* object = new (std::nothrow) Object;
  if (!object) return 0;
  object->CallUIWndProc(0, 0, 0, 0);
  block->*handle = object->Create(instance, parent, nullptr, style, nullptr, 0, 0x80);
  block->*slot = object;
  return 1;
}

HHOOK g_hHook = nullptr;
HIMC g_hHookIMC = nullptr;

// Acts on one left press only: code 0 is the hook's "process this message", and the press counts
// only with a context set and bOpenfl zero. Other messages pass on and leave the hook installed.
LRESULT MyMouseProc(int code, WPARAM message, LPARAM data) {
  try {
    bool end = false;
    if (code == 0 && message == WM_LBUTTONDOWN && g_hHookIMC && !bOpenfl) {
      // The receiver reads nothing of the block yet; it goes zeroed.
      QUIBCEPACKET packet{};
      // The hook runs on the thread that installed it, so layout 0, the calling thread's, is the
      // one that goes with the context.
      ImmEscapeA(GetKeyboardLayout(0), g_hHookIMC, kEscapeMousePressed, &packet);
      end = true;
    }
    // The next hook is called before EndMouseHook, which clears the handle passed here.
    const LRESULT result = CallNextHookEx(g_hHook, code, message, data);
    if (end) EndMouseHook();
    return result;
  } catch (...) {
    // No exception may leave a callback that the system calls.
    return 0;
  }
}

HBITMAP* g_phMenuBitmap = nullptr;
constexpr int kMenuBitmapSlots = 261;
HBITMAP hZorvetMenuBitmap[10] = {};

}  // namespace

const char* FuncBtmp[kFuncButtonRows][2] = {};

namespace {

// The named rows over the numbered ones, once before first use.
bool FillFuncBtmp() {
  for (int i = 0; i < 224; ++i) {
    FuncBtmp[i][0] = g_numbered.names[i][0];
    FuncBtmp[i][1] = g_numbered.names[i][1];
  }
  // Rows from 224 on have no numbered name. Of rows 224 to 255 only 229 is named below, so this
  // loop has to run before the named rows are written.
  for (int i = 224; i < 256; ++i) FuncBtmp[i][0] = FuncBtmp[i][1] = "";
  const struct {
    int row;
    const char* first;
    const char* second;
  } named[] = {{156, "INCRE_ON", "LINCRE_ON"},     {157, "B9D_ON", "L9D_ON"},
               {164, "EXTRATRANS_ON", "EXTRATRANS_ON_L"}, {229, "DATEPALETTE_16", "DATEPALETTE"},
               {256, "MVPROOF", "L_MVPROOF"},     {257, "BDICIMPORT", "LDICIMPORT"},
               {258, "BMPARTOOS", "LBMPARTOOS"},  {259, "BDMAINTAIN", "LDMAINTAIN"}};
  // Overwrites single entries: row 157 goes from "B9D" and "L9D" to "B9D_ON" and "L9D_ON". Rows
  // 256 to 259 get their first names here.
  for (const auto& n : named) {
    FuncBtmp[n.row][0] = n.first;
    FuncBtmp[n.row][1] = n.second;
  }
  return true;
}
// Its initializer runs the fill during loading. Objects of one source file are initialized in the
// order of their definitions, so g_numbered must stay above this line or the pointers would lead
// to names not yet written.
const bool g_funcBtmpFilled = FillFuncBtmp();

}  // namespace

QUIB_EXPORT int CreateStatusWindow(HINSTANCE instance, HWND parent, DWORD style, _tagUIEXTRA* block) {
  return CreatePalette<CUIState>(instance, parent, style, block, &_tagUIEXTRA::hWndStatus, &_tagUIEXTRA::pStatusWnd);
}

QUIB_EXPORT int CreateFKGuide(HINSTANCE instance, HWND parent, DWORD style, _tagUIEXTRA* block) {
  return CreatePalette<CFuncKeyGuide>(instance, parent, style, block, &_tagUIEXTRA::hWndFKG,
                                      &_tagUIEXTRA::pFKG);
}

// Clearing the slot after the delete lets CreateStatusWindow make a new window later and makes a
// second call harmless, as deleting null does nothing.
QUIB_EXPORT void DestroyStatusWindow(_tagUIEXTRA* block) {
  if (!block) return;
  delete block->pStatusWnd;
  block->pStatusWnd = nullptr;
}

QUIB_EXPORT void DestroyFKGuide(_tagUIEXTRA* block) {
  if (!block) return;
  delete block->pFKG;
  block->pFKG = nullptr;
}

// The number is unsigned, so a negative one turns into a large one and fails the range test. Each
// call loads a bitmap that the caller owns and gives back through DeleteFuncButtonBitmap.
QUIB_EXPORT HBITMAP GetFuncButtonBitmap(UINT function, int second) {
  if (function >= static_cast<UINT>(kFuncButtonRows)) return nullptr;
  (void)g_funcBtmpFilled;
  const char* name = FuncBtmp[function][second ? 1 : 0];
  return LoadBitmapA(hInst, name ? name : "");
}

QUIB_EXPORT void DeleteFuncButtonBitmap(HBITMAP bitmap) {
  if (bitmap) DeleteObject(bitmap);
}

QUIB_EXPORT int GetFuncButtonRect(HWND uiWindow, int number, RECT* rect) {
  if (!uiWindow || !IsWindow(uiWindow)) return 0;
  _tagUIEXTRA* block = UIExtraOf(uiWindow);
  if (!block || !block->pStatusWnd || !block->pStatusWnd->IsWindow()) return 0;
  return block->pStatusWnd->GetFuncButtonRect(number, rect);
}

QUIB_EXPORT DWORD GetUIVersion() { return 0x000F0000; }

// While a hook is installed a further call only replaces the context, so the next press is
// reported for the newest one. The hook covers the calling thread alone; null means that it could
// not be installed.
HHOOK StartMouseHook(HIMC inputContext) {
  if (!g_hHook) g_hHook = SetWindowsHookExA(WH_MOUSE, MyMouseProc, nullptr, GetCurrentThreadId());
  g_hHookIMC = inputContext;
  return g_hHook;
}

void EndMouseHook() {
  if (!g_hHook) return;
  UnhookWindowsHookEx(g_hHook);
  g_hHook = nullptr;
  g_hHookIMC = nullptr;
}

// The table has to end with a kQBMenuEnd row, as nothing else stops the walk. Asking for
// kQBMenuEnd itself gives null, since the loop ends before comparing it.
const tagQBMENU* getMainMenuElement(int command) {
  for (const tagQBMENU* row = MainMenu; row->nFunc != kQBMenuEnd; ++row) {
    if (row->nFunc == command) return row;
  }
  return nullptr;
}

// Forgets the handles without deleting them, so it belongs before the first SetZorvetMenuBitmap.
void UIMenuBitmapInit() {
  for (HBITMAP& b : hZorvetMenuBitmap) b = nullptr;
}

// The stores own what was put in them: each bitmap is deleted here, and handles fetched earlier
// are dead afterwards. The nulls let a later SetMenuBitmap start with a new array.
void UIMenuBitmapDeInit() {
  if (g_phMenuBitmap) {
    for (int i = 0; i < kMenuBitmapSlots; ++i) {
      if (g_phMenuBitmap[i]) DeleteObject(g_phMenuBitmap[i]);
    }
    delete[] g_phMenuBitmap;
    g_phMenuBitmap = nullptr;
  }
  for (HBITMAP& b : hZorvetMenuBitmap) {
    if (b) DeleteObject(b);
    b = nullptr;
  }
}

// Tests the upper end only: 259 comes back as 259, 260 gives -1, and a negative command comes back
// unchanged.
int GetIndex(int command) { return command <= 259 ? command : -1; }

void SetMenuBitmap(HBITMAP bitmap, int command) {
  if (command < 0 || command > 259) return;
  // Allocated at the first store; the parentheses zero the slots, which the null tests of the
  // reader and of UIMenuBitmapDeInit rely on. If memory runs out the bitmap is not stored.
  if (!g_phMenuBitmap) g_phMenuBitmap = new (std::nothrow) HBITMAP[kMenuBitmapSlots]();
  if (!g_phMenuBitmap) return;
  g_phMenuBitmap[command] = bitmap;
}

HBITMAP GetSavedMenuBitmap(int command) {
  if (!g_phMenuBitmap || command < 0 || command > 259) return nullptr;
  return g_phMenuBitmap[command];
}

// Commands 145 to 154 map to slots 0 to 9: 150 gives 5, while 144 and 155 give -1.
int GetZorvetIndex(int command) {
  const int slot = command - 145;
  return slot >= 0 && slot <= 9 ? slot : -1;
}

void SetZorvetMenuBitmap(HBITMAP bitmap, int command) {
  const int slot = GetZorvetIndex(command);
  if (slot >= 0) hZorvetMenuBitmap[slot] = bitmap;
}

HBITMAP GetSavedZorvetMenuBitmap(int command) {
  const int slot = GetZorvetIndex(command);
  return slot >= 0 ? hZorvetMenuBitmap[slot] : nullptr;
}

void OpenMenuPalleteOnMeasureItem(HWND window, WPARAM wParam, MEASUREITEMSTRUCT* record) {
  if (pQBMenuClass) pQBMenuClass->OnMeasureItem(window, static_cast<UINT>(wParam), record);
}

void OpenMenuPalleteOnDrawItem(HWND window, WPARAM wParam, const DRAWITEMSTRUCT* record) {
  if (pQBMenuClass) pQBMenuClass->OnDrawItem(window, static_cast<UINT>(wParam), record);
}

LRESULT OpenMenuPalleteOnMenuChar(HWND window, WPARAM wParam, HMENU menu) {
  if (!pQBMenuClass) return static_cast<LRESULT>(0xFFFFFFFFu);
  // WM_MENUCHAR packs the typed character in the low word and the kind of menu in the high word.
  return pQBMenuClass->OnMenuChar(window, LOWORD(wParam), HIWORD(wParam), menu);
}
