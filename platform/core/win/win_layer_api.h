// What the window layer offers besides the Win32 calls: the pump, its
// descriptor and the screen snapshot that the core exports, and the hooks
// that tests use to make timer and mouse scenarios exact.
#ifndef QUIB_PLATFORM_CORE_WIN_WIN_LAYER_API_H
#define QUIB_PLATFORM_CORE_WIN_WIN_LAYER_API_H

#include <cstddef>
#include <string>
#include <vector>

#include "common/win_type.h"

namespace quibres {
struct Table;
}

namespace quibwin {

// A descriptor that becomes readable when the layer has work (display
// events, a posted message, a due timer, a window to paint); -1 when none
// can be made.
int Descriptor();
// Dispatches everything due and waits at most timeoutMs (-1: no limit) for
// the first; the number of messages dispatched, or -1 once the display
// connection is lost.
int Pump(int timeoutMs);
// Writes the layer's picture of the screen (its visible windows composed in
// z-order on a screen-sized image) as a PNG file. 1 on success.
int Snapshot(const char* path);

// Whether the message the running window procedure handles came through
// SendMessage (its sender waits, so what lParam points at is still there)
// rather than from the queue.
bool InSentMessage();

// A key that keybd_event or SendInput made (KEYEVENTF_KEYUP in flags for a
// release).
struct SyntheticKey {
  BYTE vk;
  BYTE scan;
  DWORD flags;
};
// The queue holds this many keys; keybd_event drops a key beyond them and
// SendInput answers the number it could queue.
constexpr size_t kSyntheticKeyLimit = 4096;
// Takes the synthetic keys queued since the last call, oldest first.
std::vector<SyntheticKey> TakeSyntheticKeys();

namespace testing {

// Chooses off screen (true) or the display before the first window; by
// default the layer follows DISPLAY and [Window] Display.
void ForceMode(bool offscreen);
bool IsOffscreen();
// Live windows, and live drawing objects and device contexts.
size_t WindowCount();
size_t ObjectCount();
// Feeds one pointer event through the entry the display's events take:
// kind 0 move, 1 press, 2 release; button 1 left, 2 middle, 3 right;
// screen coordinates.
void Pointer(int kind, int button, int x, int y);
// Feeds one key through the entry the display's keys take while a popup
// menu holds the keyboard (nothing else gets keys): a virtual key and the
// character it types, either 0.
void Key(UINT virtualKey, UINT character);
// A popup menu's items as the layer holds them (none for a handle that is
// not a menu).
struct MenuItemView {
  UINT flags;
  UINT_PTR id;
  std::string text;
  ULONG_PTR data;
  HBITMAP unchecked;
  HBITMAP checked;
  HMENU sub;
};
std::vector<MenuItemView> MenuItems(HMENU menu);
bool MenuExists(HMENU menu);
// Puts a system-colour table in place (31 entries), or the standard one for
// null.
void SetSysColors(const COLORREF* colors);
// Puts a resource table in place of the library's (null: the library's).
void SetResources(const quibres::Table* table);

}  // namespace testing
}  // namespace quibwin

#endif  // QUIB_PLATFORM_CORE_WIN_WIN_LAYER_API_H
