// The keys a terminal sends, as key requests: the bytes of one key press
// (a character, a control code, or an escape sequence of an xterm-like
// terminal) to the engine key code that `quib type` sends for it.
#ifndef QUIB_HOST_TERMINAL_KEYS_H
#define QUIB_HOST_TERMINAL_KEYS_H

#include <cstddef>
#include <string>

#include "host/key_names.h"

namespace quibhost {

enum class TerminalInput {
  kKey,         // *key holds a key press
  kEnd,         // Ctrl-D: the user is done
  kMenu,        // the terminal's Menu key (ESC [ 29 ~): the editor's own
  kIncomplete,  // the bytes so far begin a key that needs more
  kIgnored,     // bytes of no key the session knows (consumed)
};

// Decodes the key at the front of `bytes`; `*used` is how many bytes it
// took (0 with kIncomplete). `final` says no more bytes follow soon, so
// that a lone ESC is the Escape key rather than the start of a sequence.
TerminalInput DecodeTerminalKey(const std::string& bytes, bool final, KeyPress* key,
                                size_t* used);

}  // namespace quibhost

#endif  // QUIB_HOST_TERMINAL_KEYS_H
