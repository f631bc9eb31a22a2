// The window layer of the Win32 emulation: its state and the pieces its
// calls share (core library only).
//
// One layer per process, owned by the thread that first uses it (Win32
// binds windows to their thread, and GDK allows one thread). Windows,
// device contexts, drawing objects and timers live in tables of this
// layer; a handle names a table entry with a generation count and is never
// a pointer, so a destroyed window or deleted object reads as invalid and
// no call touches freed memory. Every window draws into an image of its
// own (its backing store); the display, when there is one, only shows
// those images. See docs/platform.md.
#ifndef QUIB_PLATFORM_CORE_WIN_LAYER_H
#define QUIB_PLATFORM_CORE_WIN_LAYER_H

#include <cairo.h>
#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/win_api.h"

namespace quibwin {

// Handle kinds: the kind sits in the handle's high bits, so that a handle
// of one table never names an entry of another.
enum class Kind : uint8_t {
  kNone = 0,
  kWindow = 1,
  kDC = 2,
  kPen = 3,
  kBrush = 4,
  kFont = 5,
  kBitmap = 6,
  kRegion = 7,
  kIcon = 8,
  kHook = 9,
  kMonitor = 10,
  kMenu = 11,
};

Kind KindOf(const void* handle);

// How many objects of one table can live at once: the handle's index field.
constexpr size_t kMaxHandles = 0xFFFF;

// A table of objects named by handles with a generation count.
template <typename T>
class Table {
 public:
  void* Add(Kind kind, std::unique_ptr<T> object);
  T* Get(Kind kind, const void* handle) const;
  std::unique_ptr<T> Remove(Kind kind, const void* handle);
  size_t Live() const { return live_; }
  bool Full() const { return free_.empty() && slots_.size() >= kMaxHandles; }
  // Every live handle, in the order of the slots.
  std::vector<void*> Handles(Kind kind) const;

 private:
  struct Slot {
    std::unique_ptr<T> object;
    uint32_t generation = 1;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  size_t live_ = 0;
};

void* MakeHandle(Kind kind, uint32_t index, uint32_t generation);
bool SplitHandle(Kind kind, const void* handle, uint32_t* index, uint32_t* generation);
// A slot's generation as its handles carry it (never 0).
uint32_t HandleGeneration(uint32_t generation);

template <typename T>
void* Table<T>::Add(Kind kind, std::unique_ptr<T> object) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    // A full table refuses rather than hand out a handle naming another slot.
    if (slots_.size() >= kMaxHandles) return nullptr;
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  slots_[index].object = std::move(object);
  ++live_;
  return MakeHandle(kind, index, slots_[index].generation);
}

template <typename T>
T* Table<T>::Get(Kind kind, const void* handle) const {
  uint32_t index, generation;
  if (!SplitHandle(kind, handle, &index, &generation) || index >= slots_.size()) return nullptr;
  const Slot& slot = slots_[index];
  if (!slot.object || HandleGeneration(slot.generation) != generation) return nullptr;
  return slot.object.get();
}

template <typename T>
std::unique_ptr<T> Table<T>::Remove(Kind kind, const void* handle) {
  if (!Get(kind, handle)) return nullptr;
  uint32_t index, generation;
  SplitHandle(kind, handle, &index, &generation);
  Slot& slot = slots_[index];
  std::unique_ptr<T> object = std::move(slot.object);
  slot.generation = HandleGeneration(slot.generation + 1);
  free_.push_back(index);
  --live_;
  return object;
}

template <typename T>
std::vector<void*> Table<T>::Handles(Kind kind) const {
  std::vector<void*> out;
  for (size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].object) out.push_back(MakeHandle(kind, static_cast<uint32_t>(i), slots_[i].generation));
  }
  return out;
}

// A region: a set of pixels made of rectangles (cairo's regions).
struct RegionPtr {
  cairo_region_t* r = nullptr;
  RegionPtr() : r(cairo_region_create()) {}
  explicit RegionPtr(const RECT& rect);
  RegionPtr(const RegionPtr& o) : r(cairo_region_copy(o.r)) {}
  RegionPtr& operator=(const RegionPtr& o) {
    if (this != &o) {
      cairo_region_destroy(r);
      r = cairo_region_copy(o.r);
    }
    return *this;
  }
  ~RegionPtr() { cairo_region_destroy(r); }
  bool Empty() const { return cairo_region_is_empty(r); }
  RECT Box() const;
};

// ---------------------------------------------------------------------------
// Drawing objects.

struct Bitmap;

struct GdiObject {
  Kind kind = Kind::kNone;
  bool stock = false;        // never deleted
  int selectedCount = 0;     // device contexts that hold it; not deleted while held
  // pen
  int penStyle = 0;
  int penWidth = 1;
  COLORREF color = 0;        // pen and solid-brush colour
  // brush
  UINT brushStyle = 0;       // BS_SOLID, BS_NULL, BS_PATTERN
  int sysColor = -1;         // a system-colour brush follows the table
  std::shared_ptr<Bitmap> pattern;  // pattern brushes keep their own copy
  // font
  LOGFONTW font{};
  // bitmap (and the images of an icon)
  std::shared_ptr<Bitmap> bitmap;
  std::shared_ptr<Bitmap> mask;  // icons: the AND mask
  POINT hotspot{};
  BOOL isIcon = 1;
  // region
  RegionPtr region;
};

// A bitmap's pixels: 32-bit xRGB in a cairo image surface. A monochrome
// bitmap keeps pixels of pure black and white, and converts in blits as
// Windows does (text and background colours).
struct Bitmap {
  cairo_surface_t* surface = nullptr;
  int width = 0;
  int height = 0;
  int bitsPixel = 32;  // 1 for monochrome
  void* dibBits = nullptr;  // a DIB section's own bits (bottom-up or top-down)
  bool dibTopDown = false;
  int dibBitCount = 0;
  std::vector<uint32_t> dibPalette;  // a DIB section of 1, 4 or 8 bits: 0x00RRGGBB
  Bitmap(int w, int h, int bpp);
  ~Bitmap();
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;
  uint32_t* Row(int y) const;
  int Stride() const { return cairo_image_surface_get_stride(surface) / 4; }
  void Flush() const;
  void MarkDirty() const;
  // Copies a DIB section's bits into the surface, or back.
  void PullDib();
  void PushDib();
};

// ---------------------------------------------------------------------------
// Windows.

struct WindowClass {
  std::string name;  // as registered
  ATOM atom = 0;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int clsExtra = 0;
  int wndExtra = 0;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HICON iconSmall = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  std::string menuName;
  std::vector<LONG_PTR> extra;  // class extra bytes, one slot per 4 bytes
};

struct NativeWindow;  // the display's window, when there is a display

struct Window {
  HWND self = nullptr;
  std::shared_ptr<WindowClass> cls;
  std::string text;
  DWORD style = 0;
  DWORD exStyle = 0;
  WNDPROC proc = nullptr;
  HINSTANCE instance = nullptr;
  LONG_PTR id = 0;
  LONG_PTR userData = 0;
  std::vector<LONG_PTR> extra;  // the class's extra bytes, one slot per 4 bytes
  RECT rect{};  // window rectangle: parent's client coordinates, or the screen's
  HWND parent = nullptr;
  HWND owner = nullptr;
  std::vector<HWND> children;  // top first
  std::map<std::string, HANDLE> props;
  RegionPtr update;  // client coordinates
  bool erase = false;
  bool ncDirty = false;
  bool internalPaint = false;
  bool destroying = false;
  bool created = false;
  bool hasWindowRgn = false;
  RegionPtr windowRgn;  // window coordinates
  BYTE alpha = 255;
  COLORREF colorKey = 0;
  DWORD layeredFlags = 0;
  cairo_surface_t* image = nullptr;  // backing store, window-sized
  NativeWindow* native = nullptr;
  HMENU systemMenu = nullptr;  // the window menu's copy, made on request
  ~Window();
};

// ---------------------------------------------------------------------------
// Menus: popup menus as lists of items (menu.cpp).

struct MenuItem {
  UINT flags = 0;  // MF_ flags, and MFT_RADIOCHECK once in a radio range
  UINT_PTR id = 0;
  std::string text;  // system code page
  ULONG_PTR data = 0;  // an owner-drawn item's data
  HBITMAP unchecked = nullptr;
  HBITMAP checked = nullptr;
  HMENU sub = nullptr;  // MF_POPUP: the sub-menu, owned by this menu
};

struct Menu {
  std::vector<MenuItem> items;
};

// ---------------------------------------------------------------------------
// Device contexts.

enum class DCType { kWindow, kMemory, kScreen, kInfo };

struct DCState {
  HGDIOBJ pen = nullptr;
  HGDIOBJ brush = nullptr;
  HGDIOBJ font = nullptr;
  HGDIOBJ bitmap = nullptr;
  COLORREF textColor = 0;
  COLORREF bkColor = 0xFFFFFF;
  int bkMode = OPAQUE;
  UINT textAlign = 0;
  int rop2 = 13;  // R2_COPYPEN
  int polyFillMode = ALTERNATE;
  int stretchMode = 1;
  POINT position{};
  bool hasClip = false;
  RegionPtr clip;  // the user's clip, in logical (device) coordinates
  POINT brushOrigin{};
};

struct DC {
  DCType type = DCType::kWindow;
  HWND window = nullptr;     // window DCs
  bool wholeWindow = false;  // GetWindowDC
  bool paint = false;        // from BeginPaint
  POINT origin{};            // device origin in the surface
  RegionPtr visible;         // where the DC may draw, in surface coordinates
  DCState state;
  std::vector<DCState> saved;
  // a path being recorded (BeginPath .. EndPath)
  bool inPath = false;
  bool pathDone = false;
  std::vector<std::vector<POINT>> path;
};

// ---------------------------------------------------------------------------
// Messages and timers.

struct Timer {
  HWND window = nullptr;
  UINT_PTR id = 0;
  UINT elapse = 0;
  TIMERPROC proc = nullptr;
  uint64_t due = 0;
};

struct Hook {
  int id = 0;
  HOOKPROC proc = nullptr;
};

struct Caret {
  HWND window = nullptr;
  HBITMAP bitmap = nullptr;
  int width = 0;
  int height = 0;
  POINT pos{};
  int hideCount = 1;  // a new caret is hidden
  bool drawn = false;  // its cells are inverted in its window's picture
  bool painting = false;  // its window paints: the caret is taken away meanwhile
};

// The caret is drawn (its cells inverted, steadily) while it is shown in a
// visible window and that window does not paint (mouse.cpp); BeginPaint
// and EndPaint of its window take it away and put it back.
void UpdateCaret();
void CaretPaint(HWND window, bool begin);

enum class Mode { kUnset, kOffscreen, kDisplay };

// A mouse message waiting in the input queue, and how it is routed when it
// is taken: as it stands (capture), through WM_NCHITTEST and WM_SETCURSOR
// (an enabled window), or as WM_SETCURSOR alone (a disabled window).
enum class Routing { kDirect, kEnabled, kDisabled };
struct InputEvent {
  MSG msg;
  Routing routing;
  // A pointer event is aimed (its window, routing and client coordinates)
  // only when it is read from the queue: the capture taken while an earlier
  // press was handled decides where the release goes.
  bool pointer = false;
  bool aimed = true;
};

class Display;  // the X11 side (display.cpp)

struct Layer {
  Layer();
  ~Layer();

  // The owning thread: every call but posting, memory and strings must come
  // from it.
  std::atomic<pid_t> ownerThread{0};  // 0 until a thread owns the layer
  Mode mode = Mode::kUnset;
  int screenWidth = 1024;
  int screenHeight = 768;
  std::unique_ptr<Display> display;

  Table<Window> windows;
  Table<DC> dcs;
  Table<GdiObject> objects;
  Table<Menu> menus;
  // The popup menu being tracked (menu.cpp), null when none: one at a time.
  void* menuTracking = nullptr;
  std::vector<std::shared_ptr<WindowClass>> classes;
  ATOM nextAtom = 0xC000;
  std::map<std::string, UINT> registeredMessages;
  std::vector<HWND> topLevels;  // top first

  // Posted messages, from any thread: guarded by postMutex.
  std::mutex postMutex;
  std::deque<MSG> posted;
  // Input (mouse) messages, made on the owning thread.
  std::deque<InputEvent> input;
  std::vector<Timer> timers;
  UINT_PTR nextThreadTimer = 1;
  std::vector<std::pair<HHOOK, Hook>> hooks;
  uint32_t nextHook = 1;

  HWND focus = nullptr;
  HWND active = nullptr;
  HWND foreground = nullptr;
  HWND capture = nullptr;
  HCURSOR cursor = nullptr;
  int cursorShowCount = 0;
  POINT cursorPos{};
  bool clipCursor = false;
  RECT cursorClip{};
  Caret caret;
  DWORD lastMessageTime = 0;
  POINT lastMessagePos{};
  // double clicks
  UINT lastClickMessage = 0;
  uint64_t lastClickTime = 0;
  POINT lastClickPos{};
  HWND lastClickWindow = nullptr;
  bool clickWasDouble = false;
  WPARAM buttons = 0;  // MK_ flags held
  // the screen DC's drag bands
  std::vector<RECT> bands;

  int wakeFd = -1;   // eventfd: posted messages and new work
  int timerFd = -1;  // timerfd: the next due timer
  int pollFd = -1;   // epoll over the others and the display
  bool loggedCrossThread = false;
  bool displayLost = false;
  // Where a modal loop (a tracked menu) writes the picture of the screen
  // each time it waits for input; empty: nowhere.
  std::string waitPicture;
  // Where a modal loop takes its keys when its caller types from a script
  // (QuibWindowKeysWhileWaiting): asked each time the loop would wait for
  // input; null: the display (or, off screen, nothing) brings them.
  int (*waitKeys)(void* data, unsigned* virtualKey, unsigned* character) = nullptr;
  void* waitKeysData = nullptr;
};

// The layer (made on first use; never destroyed before the library goes).
Layer& L();
// True on the owning thread; the first caller of a window, drawing or
// timer call becomes the owner.
bool OnOwnerThread();
pid_t CurrentThread();
// Makes the layer ready for windows: decides between the display and off
// screen on first use.
void EnsureMode();
// Wakes a wait on the layer's descriptor.
void Wake();

// Windows.
Window* W(HWND h);
WindowClass* FindClass(LPCSTR name, HINSTANCE instance);
RECT ScreenRect(const Window* w);          // the window rectangle on the screen
RECT ClientRectInWindow(const Window* w);  // the client area in window coordinates
POINT ClientOrigin(const Window* w);       // the client area's origin on the screen
bool IsVisibleChain(const Window* w);      // visible, and every ancestor too
void InvalidateWindow(Window* w, const RECT* client, bool erase, bool frame);
void EnsureImage(Window* w);
// Copies what a window's image holds to the display (no-op off screen).
void Present(HWND h);
void SendNcPaintAndErase(HWND h);
HWND TopLevelOf(HWND h);
LRESULT CallProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
std::vector<HWND> WindowsFrontToBack();  // visible windows, topmost first, children first

// Messages.
uint64_t Now();
void PostInput(const MSG& msg, Routing routing);
void PostInput(const InputEvent& event);
void RearmTimer();
int PumpInternal(int timeoutMs);

// Mouse: one pointer event, in screen coordinates, from the display or a
// test. kind: 0 move, 1 press, 2 release; button 1 left, 2 middle, 3 right.
void PointerEvent(int kind, int button, int x, int y);
// While ClipCursor holds the pointer, puts the display's pointer back
// inside the area when it left it (the pointer over other windows sends
// this program no events, so the layer looks whenever it reads the display).
void HoldPointerInClip();
// Aims a queued pointer event at the window that gets it now; false when
// none does.
bool AimPointer(InputEvent* event);
bool CallMouseHooks(UINT message, MOUSEHOOKSTRUCT* info);
// One key from the display or a test while a menu is tracked: a virtual
// key (0: none) and the character it types (0: none), queued as WM_KEYDOWN
// and WM_CHAR for the menu. Keys reach nothing else through the layer.
void KeyEvent(UINT virtualKey, UINT character);
// Ends the window menu copy of a window that goes.
void DropSystemMenu(Window* w);

// Drawing objects.
GdiObject* O(HGDIOBJ h, Kind kind);
GdiObject* AnyObject(HGDIOBJ h);
COLORREF SysColor(int index);
void SelectDefaults(DCState* state);
DC* D(HDC h);
// The surface a DC draws on (null for an information DC).
cairo_surface_t* SurfaceOf(DC* dc);
void AfterDraw(DC* dc);
void DropDCsOf(HWND h);

// A cursor of the library's resources, or null.
HCURSOR LibraryCursor(LPCSTR name);

// Display facts.
int DpiOfScreen();

// The screen picture: every visible window composed in z-order.
cairo_surface_t* ComposeScreen();
// Writes the picture of the screen to `path` through a file beside it, so
// that the file is always a whole picture (nothing when it fails).
void WritePictureWhole(const std::string& path);

}  // namespace quibwin

#endif  // QUIB_PLATFORM_CORE_WIN_LAYER_H
