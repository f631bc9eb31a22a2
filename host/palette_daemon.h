// The aux daemon's side of the click palette, for `quib palette`: starts
// the palette with a socket pair on its descriptors 3 and 4, answers its
// negotiation, settings and window-information requests (relaying the
// input method's part as the palette's default backend expects), and hands
// every text it commits to a callback.
#pragma once

#include <functional>
#include <string>

namespace quibhost {

struct PaletteRun {
  std::string program;    // the clickpalette executable
  std::string extension;  // its GTK extension module
  int page = 0;           // the page to show, 1 to 9 (0: the saved one)
  int commits = -1;       // stop after that many commits; -1: when its window is closed
  std::function<void(const std::u16string& text)> onCommit;
};

// 0 when the run ended as asked, 1 when the palette could not be started
// (no such program, no display) or its pipe failed (with the reason in
// *error).
int RunPalette(const PaletteRun& run, std::string* error);

// The daemon's side of the conversation over `fd` (the palette on the other
// end): sends the start message, then reads and answers messages until the
// run's commits are reached, the palette closes its window, or the pipe
// fails or brings a message that does not hold together (false, with the
// reason in *error). A request too short to answer is refused and the
// reading goes on.
bool ServePalette(int fd, const PaletteRun& run, std::string* error);

}  // namespace quibhost
