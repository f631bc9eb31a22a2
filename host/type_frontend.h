// `quib type`: an interactive editor in the terminal over one session. It
// sends each key the user presses as a key request and draws what the
// packet reports: the committed text so far, the composition with its
// clauses (each underlined on its own) and the caret, the mode text and
// guide line, and the candidate list while one is open. The screen goes to
// the terminal, the typed text to the output: Ctrl-D, the end of the input
// or an ending signal (SIGINT, SIGTERM, SIGHUP) ends the editor and prints
// the committed text with the composition not yet committed after it.
// Ctrl-C is a key of the session like any other.
//
// With --windows the same editor types into an application window of the
// core's system side instead: each key goes in as the keyboard key that
// makes it, the screen is read back from the window's input context, and
// the window layer runs from the same loop, so that the input method's
// own windows appear and its timers fire. The terminal's Menu key lists
// the items of the input method's menu and opens a line for the number of
// one, which Enter chooses as an application's menu does (Escape leaves).
#ifndef QUIB_HOST_TYPE_FRONTEND_H
#define QUIB_HOST_TYPE_FRONTEND_H

#include <string>
#include <vector>

#include "host/convert_session.h"
#include "host/ime_client.h"

namespace quibhost {

// What the screen shows, as the packets of the requests so far left it.
struct TypeScreen {
  std::u16string committed;
  std::u16string composition;
  std::vector<WORD> attributes;  // one per character of the composition
  std::vector<unsigned> clauses;  // offsets of the clauses, 0 first, the length last
  int cursor = -1;                // the caret in the composition; -1: none
  std::u16string mode;
  std::u16string guide;
  bool listOpen = false;
  // The candidates shown: a page of the list (the session's list is read
  // whole into allCandidates and shown kPageRows at a time, numbered 1 to 9
  // on each page, as a digit chooses them).
  static constexpr int kPageRows = 9;
  std::vector<std::u16string> allCandidates;
  int selectedIndex = -1;  // in allCandidates
  std::vector<std::u16string> candidates;
  int selected = -1;
  int firstNumber = 1;  // the number of the first candidate shown
  int PageStart() const;
  // The last typed character was refused: the composition is full.
  bool full = false;
  // The menu line the Menu key opens (--windows): the item number typed.
  bool menuOpen = false;
  std::string menuItem;
  std::vector<std::string> menuItems;  // the lines of the menu's items

  // Takes in the answer of one key request; reads the candidate list
  // through `session` while one is open.
  void Update(const QUIBCEPACKET& packet, ConvertSession& session);
  // Takes in what the window's context holds after the messages a key or
  // the window layer caused: text the window was typed (a result, or a
  // character the input method left to it) joins the committed text.
  void Update(ImeClient& client, const std::vector<QbImeMessage>& messages);
  // The whole screen as terminal text (escape sequences for the clause
  // attributes), drawn from the top left; with `caret`, the terminal's
  // cursor is left at the caret of the composition.
  std::string Render(bool caret = true) const;
};

// Runs the editor reading keys from descriptor `in` and drawing on the
// terminal (/dev/tty, else standard error) until the user ends it, the
// input ends or an ending signal comes; then writes the typed text to
// `out`. The terminal, when `in` is one, is put into raw mode for the run
// and restored after. When what the session learns cannot be saved (a
// refused write: a full disk), standard error says so once and the exit
// code is 1; after a signal it is 128 and the signal's number. Returns the
// exit code of the command. `screen`, when given, is drawn on instead of
// the terminal.
int RunTypeFrontEnd(ConvertSession& session, int in, int out, int screen = -1);

// The editor over an open client: keys as keyboard keys; the window layer
// pumped whenever its descriptor is readable. With `snapshot` set, the
// layer's picture of the screen is written there (PNG) after every key
// and every pump that changed the screen.
int RunTypeFrontEnd(ImeClient& client, int in, int out, const std::string& snapshot,
                    int screen = -1);

// The session's keys for `quib type --help`, generated from the default
// key table under the names docs/keys.md gives them.
extern const char kSessionKeysHelp[];

}  // namespace quibhost

#endif  // QUIB_HOST_TYPE_FRONTEND_H
