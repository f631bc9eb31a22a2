// The X11 side of the window layer, over GDK 3 (X11 backend only) and, where
// GDK has no call, Xlib. Off screen there is no Display and the layer's
// own state is all there is.
#ifndef QUIB_PLATFORM_CORE_WIN_DISPLAY_H
#define QUIB_PLATFORM_CORE_WIN_DISPLAY_H

#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/win_api.h"

namespace quibwin {

struct NativeWindow;

struct Monitor {
  RECT area;
  RECT work;
  bool primary;
};

class Display {
 public:
  // The display of DISPLAY, or null when it cannot be opened.
  static std::unique_ptr<Display> Open();
  ~Display();

  int Fd() const;
  int ScreenWidth() const;
  int ScreenHeight() const;
  int Dpi() const;  // 0 when the display reports none
  std::vector<Monitor> Monitors() const;

  // Windows: a top-level window is override-redirect at its screen place; a
  // child is a child X window of its parent's.
  NativeWindow* CreateWindow(HWND h);
  void DestroyWindow(NativeWindow* w);
  void Move(NativeWindow* w, const RECT& rect);
  void Show(NativeWindow* w, bool show);
  void Restack(const std::vector<HWND>& topFirst);
  void Present(NativeWindow* w, cairo_surface_t* image);
  void Opacity(NativeWindow* w, double opacity);
  void Shape(NativeWindow* w, cairo_region_t* region);
  void Band(const RECT& rect, bool show);

  // Pointer.
  void Grab(NativeWindow* w, HWND topLevel);
  // The keyboard too, while a popup menu is tracked (Ungrab ends both).
  void GrabKeyboard(NativeWindow* w);
  void Ungrab();
  void Warp(int x, int y);
  void QueryPointer(POINT* pt);
  void SetCursor(HCURSOR cursor, bool visible);

  // Reads and handles the display's events; false once the connection is lost.
  bool Dispatch();
  void Flush();

  // The CLIPBOARD selection: offers UTF-8 text and RTF; reads another
  // owner's text.
  void OwnClipboard(const std::string& utf8, const std::string& rtf);
  bool ReadClipboardText(std::string* utf8);
  bool OwnsClipboard() const;

  struct State;

 private:
  Display() = default;
  void EnsureClipboardWindow();
  std::unique_ptr<State> s_;
};

}  // namespace quibwin

#endif  // QUIB_PLATFORM_CORE_WIN_DISPLAY_H
