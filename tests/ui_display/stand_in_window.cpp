// A plain X window in the place of a terminal's, for the checks of what
// opens beside the window a user types into:
//   stand_in_window X Y WIDTH HEIGHT
// maps an undecorated window there, prints its id (as a terminal sets
// WINDOWID) once it is on the screen, and keeps it until killed or until
// its standard input ends.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: stand_in_window X Y WIDTH HEIGHT\n");
    return 2;
  }
  const int x = std::atoi(argv[1]), y = std::atoi(argv[2]);
  const int width = std::atoi(argv[3]), height = std::atoi(argv[4]);
  if (width <= 0 || height <= 0) {
    std::fprintf(stderr, "stand_in_window: a window needs a size\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "stand_in_window: no display\n");
    return 1;
  }
  const int screen = DefaultScreen(display);
  XSetWindowAttributes attributes{};
  // No window manager places it: it stands where it was asked to.
  attributes.override_redirect = True;
  attributes.background_pixel = WhitePixel(display, screen);
  attributes.event_mask = ExposureMask | StructureNotifyMask;
  const Window window = XCreateWindow(display, RootWindow(display, screen), x, y, static_cast<unsigned>(width),
                                      static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                                      CWOverrideRedirect | CWBackPixel | CWEventMask, &attributes);
  XMapWindow(display, window);
  for (XEvent event;;) {
    XNextEvent(display, &event);
    if (event.type == MapNotify) break;
  }
  std::printf("%lu\n", static_cast<unsigned long>(window));
  std::fflush(stdout);
  pollfd in{STDIN_FILENO, POLLIN, 0};
  char byte;
  while (poll(&in, 1, -1) > 0 && read(STDIN_FILENO, &byte, 1) > 0) {
  }
  XCloseDisplay(display);
  return 0;
}
