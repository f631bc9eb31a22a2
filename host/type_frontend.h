// `quib type`: an interactive editor in the terminal over one session. It
// sends each key the user presses as a key request and draws what the
// packet reports: the committed text so far, the composition with its
// clause attributes, the mode text and guide line, and the candidate list
// while one is open. Ctrl-D (or Ctrl-C) ends it.
//
// With --windows the same editor types into an application window of the
// core's system side instead: each key goes in as the keyboard key that
// makes it, the screen is read back from the window's input context, and
// the window layer runs from the same loop, so that the input method's
// own windows appear and its timers fire. The terminal's Menu key opens a
// line for the number of an item of the input method's menu, which Enter
// chooses as an application's menu does (Escape leaves the line).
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

  // Takes in the answer of one key request; reads the candidate list
  // through `session` while one is open.
  void Update(const QUIBCEPACKET& packet, ConvertSession& session);
  // Takes in what the window's context holds after the messages a key or
  // the window layer caused: text the window was typed (a result, or a
  // character the input method left to it) joins the committed text.
  void Update(ImeClient& client, const std::vector<QbImeMessage>& messages);
  // The whole screen as terminal text (escape sequences for the clause
  // attributes), drawn from the top left.
  std::string Render() const;
};

// Runs the editor reading keys from descriptor `in` and drawing on `out`
// until the user ends it or the input ends. The terminal, when `in` is
// one, is put into raw mode for the run and restored after. When what the
// session learns cannot be saved (a refused write: a full disk), standard
// error says so once and the exit code is 1. Returns the exit code of the
// command.
int RunTypeFrontEnd(ConvertSession& session, int in, int out);

// The editor over an open client: keys as keyboard keys; the window layer
// pumped whenever its descriptor is readable. With `snapshot` set, the
// layer's picture of the screen is written there (PNG) after every key
// and every pump that changed the screen.
int RunTypeFrontEnd(ImeClient& client, int in, int out, const std::string& snapshot);

}  // namespace quibhost

#endif  // QUIB_HOST_TYPE_FRONTEND_H
