#include "host/type_frontend.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "host/keys_report.h"
#include "host/terminal_keys.h"
#include "platform/imm.h"

namespace quibhost {

namespace {

// Text of the session (a word's comment among it) as the terminal is to
// show it: a control character, which could start an escape sequence, as
// its code.
std::string Printable(const std::u16string& text) {
  return Shown(reinterpret_cast<const WCHAR*>(text.c_str()), text.size());
}

// How long the rest of an escape sequence may take to arrive before a
// lone ESC counts as the Escape key.
constexpr int kSequenceWaitMs = 40;

// Clause attributes of the composition (the session's display colours):
// the clause in focus, other converted clauses, clauses not converted,
// typed input and its cursor cell, and fixed-type input. `second` draws
// the clause in the other underline (double), so that two clauses side by
// side show where one ends.
std::string AttributeStyle(WORD attribute, bool second) {
  const char* underline = second ? "21" : "4";
  switch (attribute & 0xFF) {
    case 2: return "\x1b[7m";                       // clause in focus: reverse
    case 1: return std::string("\x1b[") + underline + "m";  // converted
    case 3: return std::string("\x1b[2;") + underline + "m";  // not converted: dim
    case 5: case 7: return "\x1b[7m";  // the cursor cell
    case 6: case 8: return std::string("\x1b[1;") + underline + "m";
    default: return std::string("\x1b[") + underline + "m";  // typed input
  }
}

std::u16string Trimmed(const std::u16string& text) {
  const size_t first = text.find_first_not_of(u' ');
  if (first == std::u16string::npos) return std::u16string();
  return text.substr(first, text.find_last_not_of(u' ') - first + 1);
}

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Raw mode for the run: keys arrive one by one, unechoed, with Ctrl-C and
// Ctrl-D as bytes; output keeps its line-end translation.
class RawTerminal {
 public:
  explicit RawTerminal(int fd) : fd_(fd) {
    if (!isatty(fd) || tcgetattr(fd, &saved_) != 0) return;
    termios raw = saved_;
    raw.c_lflag &= ~(ICANON | ECHO | ISIG | IEXTEN);
    raw.c_iflag &= ~(IXON | ICRNL | INLCR);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    active_ = tcsetattr(fd, TCSAFLUSH, &raw) == 0;
  }
  ~RawTerminal() { Restore(); }
  void Restore() {
    if (active_) tcsetattr(fd_, TCSAFLUSH, &saved_);
    active_ = false;
  }

 private:
  int fd_;
  termios saved_{};
  bool active_ = false;
};

// Where the screen is drawn: the controlling terminal, so that standard
// output holds only the committed text (`quib type > file`); standard
// error when there is no terminal to open.
// A caller that names its own screen descriptor (a test) keeps it.
class ScreenOutput {
 public:
  explicit ScreenOutput(int given)
      : given_(given), fd_(given >= 0 ? -1 : open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC)) {}
  ~ScreenOutput() {
    if (fd_ >= 0) close(fd_);
  }
  int fd() const { return given_ >= 0 ? given_ : fd_ >= 0 ? fd_ : STDERR_FILENO; }

 private:
  int given_;
  int fd_;
};

// The signals that end the editor from outside (the terminal itself sends
// none in raw mode: Ctrl-C is a key of the session). The handler only
// notes the signal on a pipe that the editor's wait watches, whichever
// thread takes it; calls under way are restarted, so that no request of
// the session is cut short.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
volatile sig_atomic_t endingSignal = 0;
int endingPipe = -1;
void NoteEndingSignal(int signal) {
  const int saved = errno;
  endingSignal = signal;
  const char byte = 0;
  if (endingPipe >= 0 && write(endingPipe, &byte, 1) < 0) {
    // The pipe is full: a signal is noted already.
  }
  errno = saved;
}

class EndingSignals {
 public:
  EndingSignals() {
    endingSignal = 0;
    if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) pipe_[0] = pipe_[1] = -1;
    endingPipe = pipe_[1];
    for (size_t i = 0; i < std::size(kEndingSignals); ++i) {
      struct sigaction action {};
      action.sa_handler = NoteEndingSignal;
      action.sa_flags = SA_RESTART;
      sigemptyset(&action.sa_mask);
      sigaction(kEndingSignals[i], &action, &previous_[i]);
    }
  }
  ~EndingSignals() {
    for (size_t i = 0; i < std::size(kEndingSignals); ++i) sigaction(kEndingSignals[i], &previous_[i], nullptr);
    endingPipe = -1;
    for (int fd : pipe_) {
      if (fd >= 0) close(fd);
    }
  }
  // The descriptor that becomes readable once a signal came.
  int Descriptor() const { return pipe_[0]; }
  // The signal that came; 0 while none did.
  int Received() const { return endingSignal; }

 private:
  struct sigaction previous_[std::size(kEndingSignals)] {};
  int pipe_[2] = {-1, -1};
};

// The composition attributes of a window's context in the session's
// terms, so that both are drawn alike: the target clause converted or not,
// other converted clauses, and input.
WORD SessionAttribute(unsigned char windowAttribute) {
  switch (windowAttribute) {
    case 1: return 2;  // the target clause, converted
    case 2: case 5: return 1;  // converted
    case 3: return 3;  // the target clause, not converted
    default: return 0;  // input
  }
}

// The session's answer asks for the bell.
constexpr WORD kBell = 0x0001;

// A key that types a character into the reading (not an editing key).
bool IsTypedCharacter(const KeyPress& key) {
  return key.code == QUIBCE_KEY_DIRECT_CHAR || (key.code > 0x20 && key.code < 0x7F);
}

// The function the candidate window runs once a digit chose: commit up to
// the clause in focus.
constexpr WORD kCommitToFocus = 27;

// The candidate number a digit key names (1 to 9); 0 for another key.
int CandidateNumber(const KeyPress& key) {
  return key.code >= '1' && key.code <= '9' ? key.code - '0' : 0;
}

// What the editor types into: it takes each key and fills the screen.
class TypeTarget {
 public:
  virtual ~TypeTarget() = default;
  virtual void Start(TypeScreen* screen) = 0;
  virtual void Key(const KeyPress& key, TypeScreen* screen) = 0;
  // A descriptor that becomes readable when Pump has work; -1: none.
  virtual int Descriptor() { return -1; }
  // Runs that work; false once the descriptor is no use any more.
  virtual bool Pump(TypeScreen*) { return false; }
  // True when what was learned cannot be kept (said once).
  virtual bool LearningLost(std::string*) { return false; }
  // Whether the target has an input method's menu to choose from, and the
  // choice of its item `id`.
  virtual bool HasMenu() const { return false; }
  virtual void ChooseMenuItem(unsigned, TypeScreen*) {}
  // Puts the items of that menu on the screen, for the menu line.
  virtual void ListMenu(TypeScreen*) {}
  // True when something the run was asked for failed (said once): the run
  // ends with a failure.
  virtual bool Failed() const { return false; }
  // Where a menu the target opens (and runs until it closes) takes its keys
  // meanwhile: 1 with the next key, 0 at the end of the input; null stops.
  virtual void KeysWhileWaiting(std::function<int(KeyPress*)>) {}
};

class SessionTarget : public TypeTarget {
 public:
  explicit SessionTarget(ConvertSession& session) : session_(session) {}
  void Start(TypeScreen* screen) override { screen->Update(session_.opening_packet(), session_); }
  void Key(const KeyPress& key, TypeScreen* screen) override {
    QUIBCEPACKET packet;
    // A digit chooses the candidate of that number on the list's page, as
    // the input method's candidate window does: the choice, then the
    // function that commits up to the clause in focus.
    const int number = screen->listOpen ? CandidateNumber(key) : 0;
    if (number > 0) {
      const int index = screen->PageStart() + number - 1;
      if (index >= static_cast<int>(screen->allCandidates.size())) return;
      packet = QUIBCEPACKET{};
      packet.wArg[0] = static_cast<WORD>(index);
      if (!session_.Request(QUIBCE_REQ_SET_KOHO_NO_EXT_ML_DATA_EX, &packet)) return;
      screen->Update(packet, session_);
      KeyPress commit;
      commit.code = QUIBCE_KEY_FUNCTION | kCommitToFocus;
      if (!session_.Key(commit, &packet)) return;
      session_.StoreCommit(packet);
      screen->Update(packet, session_);
      return;
    }
    const size_t before = screen->composition.size();
    if (!session_.Key(key, &packet)) return;
    // A full composition takes no more: the session rings and leaves it as
    // it was. The user hears the bell and reads why on the guide line.
    const size_t now = packet.wDisplayValid ? packet.wCompLen : before;
    screen->full = (packet.wUIRequest & kBell) && before > 0 && now <= before &&
                   IsTypedCharacter(key);
    // With a desktop, what is committed is kept, and a request for the
    // histories is answered at once; its answer is the one shown.
    session_.StoreCommit(packet);
    QUIBCEPACKET second;
    if (session_.HandOverHistories(packet, &second)) {
      screen->Update(packet, session_);
      packet = second;
      session_.StoreCommit(packet);
    }
    screen->Update(packet, session_);
  }
  bool LearningLost(std::string* why) override { return session_.LearningLost(why); }

 private:
  ConvertSession& session_;
};

class WindowTarget : public TypeTarget {
 public:
  WindowTarget(ImeClient& client, const std::string& snapshot) : client_(client), snapshot_(snapshot) {}
  void Start(TypeScreen* screen) override {
    screen->Update(client_, client_.TakeMessages());
    // A menu the input method opens runs its own loop until it closes: the
    // layer takes the pictures meanwhile.
    if (!snapshot_.empty()) client_.SnapshotWhileWaiting(snapshot_);
    Picture();
  }
  void Key(const KeyPress& press, TypeScreen* screen) override {
    WindowsKey key;
    if (!WindowsKeyOfPress(press, &key)) return;
    client_.Type(key);
    screen->Update(client_, client_.TakeMessages());
    Picture();
  }
  bool HasMenu() const override { return true; }
  void ListMenu(TypeScreen* screen) override {
    std::vector<ImeMenuItem> items;
    screen->menuItems.clear();
    if (!client_.MenuItems(&items)) return;
    for (const ImeMenuItem& item : items) {
      if (IsMenuSeparator(item)) continue;
      screen->menuItems.push_back(MenuItemLine(item));
    }
  }
  void ChooseMenuItem(unsigned id, TypeScreen* screen) override {
    client_.ChooseMenuItem(id);
    screen->Update(client_, client_.TakeMessages());
    Picture();
  }
  int Descriptor() override { return client_.WindowDescriptor(); }
  bool Pump(TypeScreen* screen) override {
    const int dispatched = client_.Pump(0);
    if (dispatched < 0) return false;
    if (dispatched > 0) {
      screen->Update(client_, client_.TakeMessages());
      Picture();
    }
    return true;
  }
  bool Failed() const override { return snapshotFailed_; }
  void KeysWhileWaiting(std::function<int(KeyPress*)> next) override {
    if (!next) {
      client_.KeysWhileWaiting(nullptr);
      return;
    }
    client_.KeysWhileWaiting([next](WindowsKey* key) {
      for (KeyPress press;;) {
        const int got = next(&press);
        if (got <= 0) return got;
        if (WindowsKeyOfPress(press, key)) return 1;
      }
    });
  }

 private:
  void Picture() {
    std::string why;
    if (!snapshot_.empty() && !snapshotFailed_ && !client_.Snapshot(snapshot_, &why)) {
      fprintf(stderr, "quib type: the picture of the screen cannot be written to %s: %s\r\n", snapshot_.c_str(),
              why.c_str());
      snapshotFailed_ = true;
    }
  }

  ImeClient& client_;
  std::string snapshot_;
  bool snapshotFailed_ = false;
};

// A key on the menu line: digits make the item's number, Backspace takes
// one back, Enter chooses the item and Escape leaves; other keys do nothing.
void MenuLineKey(const KeyPress& key, TypeTarget& target, TypeScreen* screen) {
  constexpr size_t kMostDigits = 5;  // item numbers stay below 65536
  if (key.code >= '0' && key.code <= '9' && screen->menuItem.size() < kMostDigits) {
    screen->menuItem += static_cast<char>(key.code);
  } else if (key.code == QUIBCE_KEY_BACKSPACE && !screen->menuItem.empty()) {
    screen->menuItem.pop_back();
  } else if (key.code == QUIBCE_KEY_ENTER || key.code == QUIBCE_KEY_ESC) {
    const std::string item = screen->menuItem;
    screen->menuOpen = false;
    screen->menuItem.clear();
    if (key.code == QUIBCE_KEY_ENTER && !item.empty()) {
      target.ChooseMenuItem(static_cast<unsigned>(std::stoul(item)), screen);
    }
  }
}

// What the editor waited for.
struct Ready {
  bool input = false, layer = false, signal = false, timeout = false;
};

int Run(TypeTarget& target, int in, int out, int screenFd) {
  const ScreenOutput screenOutput(screenFd);
  const int tty = screenOutput.fd();
  const EndingSignals signals;
  RawTerminal terminal(in);
  TypeScreen screen;
  target.Start(&screen);
  std::string shown = screen.Render();
  WriteAll(tty, shown);
  auto redraw = [&] {
    std::string now = screen.Render();
    if (now != shown) WriteAll(tty, now);
    shown.swap(now);
  };
  int layer = target.Descriptor();
  std::string pending;
  bool inputEnded = false, learningLost = false;
  // Takes what the terminal has sent (the end of the input when nothing).
  const auto readMore = [&] {
    char buffer[256];
    const ssize_t n = read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) return;
    if (n <= 0) {
      inputEnded = true;
    } else {
      pending.append(buffer, static_cast<size_t>(n));
    }
  };
  // Waits for the terminal, the window layer (when `withLayer`) or an
  // ending signal, at most `timeoutMs` (-1: no limit).
  const auto wait = [&](bool withLayer, int timeoutMs) {
    pollfd p[3] = {{in, POLLIN, 0}, {signals.Descriptor(), POLLIN, 0}, {layer, POLLIN, 0}};
    const nfds_t count = withLayer && layer >= 0 ? 3 : 2;
    Ready ready;
    for (;;) {
      if (signals.Received() != 0) return ready.signal = true, ready;
      const int n = poll(p, count, timeoutMs);
      if (n < 0 && errno == EINTR) continue;
      if (signals.Received() != 0) return ready.signal = true, ready;
      if (n <= 0) return ready.timeout = true, ready;
      ready.input = p[0].revents != 0;
      ready.layer = count == 3 && p[2].revents != 0;
      return ready;
    }
  };
  // A menu the input method opens runs its own loop until it closes: the
  // keys typed meanwhile are its keys. The end of the input (or an ending
  // signal) closes it and is left for this loop. The windows' own input
  // (the pointer, keys of the display, timers) goes on meanwhile: when the
  // layer has work, the menu's loop is told so and runs it.
  target.KeysWhileWaiting([&](KeyPress* key) {
    for (;;) {
      if (signals.Received() != 0) return 0;
      size_t used = 0;
      TerminalInput what = DecodeTerminalKey(pending, inputEnded, key, &used);
      if (what == TerminalInput::kIncomplete && !inputEnded) {
        const Ready ready = wait(pending.empty(), pending.empty() ? -1 : kSequenceWaitMs);
        if (ready.signal) return 0;
        if (ready.layer && !ready.input) return -1;  // the windows have work first
        if (ready.input) {
          readMore();
          continue;
        }
        what = DecodeTerminalKey(pending, true, key, &used);
      }
      if (what == TerminalInput::kIncomplete || what == TerminalInput::kEnd) return 0;
      pending.erase(0, used);
      if (what == TerminalInput::kKey) return 1;
    }
  });
  while ((!inputEnded || !pending.empty()) && signals.Received() == 0) {
    // More bytes: wait for them unless the front of what came is a whole
    // key, and only briefly when a sequence may be under way. The window
    // layer's work runs meanwhile.
    KeyPress key;
    size_t used = 0;
    TerminalInput what = DecodeTerminalKey(pending, inputEnded, &key, &used);
    if (what == TerminalInput::kIncomplete && !inputEnded) {
      const Ready ready = wait(true, pending.empty() ? -1 : kSequenceWaitMs);
      if (ready.signal) break;
      if (!ready.timeout) {
        if (ready.layer) {
          if (!target.Pump(&screen)) layer = -1;
          redraw();
        }
        if (ready.input) readMore();
        continue;
      }
      what = DecodeTerminalKey(pending, true, &key, &used);
    }
    if (what == TerminalInput::kIncomplete) break;  // the input ended with nothing to decode
    pending.erase(0, used);
    if (what == TerminalInput::kEnd) break;
    if (what == TerminalInput::kMenu && target.HasMenu()) {
      screen.menuOpen = !screen.menuOpen;
      screen.menuItem.clear();
      if (screen.menuOpen) target.ListMenu(&screen);
    } else if (what != TerminalInput::kKey) {
      continue;
    } else if (screen.menuOpen) {
      MenuLineKey(key, target, &screen);
    } else {
      target.Key(key, &screen);
    }
    std::string why;
    if (!learningLost && target.LearningLost(&why)) {
      fprintf(stderr, "quib type: what is learned cannot be saved: %s\r\n", why.c_str());
      learningLost = true;
    }
    WriteAll(tty, shown = screen.Render());
  }
  target.KeysWhileWaiting(nullptr);
  // The screen is left with the cursor below it, the terminal as it was.
  screen.menuOpen = false;
  WriteAll(tty, screen.Render(false));
  terminal.Restore();
  // What was typed stays with the user: the committed text, and after it
  // the composition not yet committed, as it was shown, go to the output
  // when the editor ends (shown safely on a terminal, as they stand into a
  // file or pipe).
  const std::u16string text = screen.committed + screen.composition;
  if (!WriteAll(out, (isatty(out) ? "\n" + Printable(text) : Utf16ToUtf8(text)) + "\n")) {
    fprintf(stderr, "quib type: the typed text cannot be written to the output: %s\n", strerror(errno));
    return 1;
  }
  if (signals.Received() != 0) return 128 + signals.Received();
  return learningLost || target.Failed() ? 1 : 0;
}

}  // namespace

void TypeScreen::Update(const QUIBCEPACKET& packet, ConvertSession& session) {
  if (packet.nResultKind == QUIBCE_RES_COMMIT && packet.pResultText != nullptr) {
    committed.append(reinterpret_cast<const char16_t*>(packet.pResultText), packet.wResultLen);
  } else if (packet.nResultKind == QUIBCE_RES_THROUGH && packet.wRetKeyCode >= 0x20 &&
             packet.wRetKeyCode < 0x7F) {
    // A key the session hands back goes to the application: a printable
    // one is typed as it is.
    committed += static_cast<char16_t>(packet.wRetKeyCode);
  }
  if (!packet.wDisplayValid) return;
  if (packet.pCompText != nullptr) {
    composition.assign(reinterpret_cast<const char16_t*>(packet.pCompText), packet.wCompLen);
    attributes.assign(packet.wCompLen, 0);
    if (packet.pCompAttr != nullptr) {
      std::copy(packet.pCompAttr, packet.pCompAttr + packet.wCompLen, attributes.begin());
    }
    clauses.clear();
    if (packet.pCompClause != nullptr) {
      clauses.assign(packet.pCompClause, packet.pCompClause + packet.wCompClauseCount + 1);
    }
    cursor = packet.wCursorPos <= packet.wCompLen ? packet.wCursorPos : -1;
  }
  if ((packet.wChangeBits & QUIBCE_CHG_MODETEXT) && packet.pModeText != nullptr) {
    mode.assign(reinterpret_cast<const char16_t*>(packet.pModeText), packet.wModeTextLen);
  }
  if ((packet.wChangeBits & QUIBCE_CHG_GUIDE) && packet.pGuideText != nullptr) {
    guide.assign(reinterpret_cast<const char16_t*>(packet.pGuideText), packet.wGuideLen);
  }
  if (packet.wChangeBits & QUIBCE_CHG_CANDLIST) listOpen = true;
  if ((packet.wChangeBits & QUIBCE_CHG_CANDCLOSE) || composition.empty()) listOpen = false;
  allCandidates.clear();
  candidates.clear();
  selected = -1;
  firstNumber = 1;
  selectedIndex = -1;
  if (listOpen && session.CandidateList(&allCandidates, nullptr)) {
    selectedIndex = packet.wKohoSelect;
    const int start = std::min<int>(PageStart(), static_cast<int>(allCandidates.size()));
    const int end = std::min<int>(start + kPageRows, static_cast<int>(allCandidates.size()));
    candidates.assign(allCandidates.begin() + start, allCandidates.begin() + end);
    selected = selectedIndex - start;
  }
}

int TypeScreen::PageStart() const {
  return selectedIndex < 0 ? 0 : selectedIndex / kPageRows * kPageRows;
}

void TypeScreen::Update(ImeClient& client, const std::vector<QbImeMessage>& messages) {
  constexpr uint32_t kChar = 0x0102, kComposition = 0x010F;
  const ImeComposition c = client.Composition();
  for (const QbImeMessage& m : messages) {
    if (m.message == kComposition && (m.lParam & GCS_RESULTSTR)) {
      committed += c.result;
    } else if (m.message == kChar && m.toUIWindow == 0 && m.wParam >= 0x20 && m.wParam < 0x7F) {
      // A key the input method leaves types into the window as it is.
      committed += static_cast<char16_t>(m.wParam);
    }
  }
  composition = c.text;
  clauses = c.clauses;
  cursor = c.cursor >= 0 && static_cast<size_t>(c.cursor) <= composition.size() ? c.cursor : -1;
  attributes.assign(composition.size(), 0);
  for (size_t i = 0; i < attributes.size() && i < c.attributes.size(); ++i) {
    attributes[i] = SessionAttribute(c.attributes[i]);
  }
  mode = client.ModeText();
  guide = client.GuideLine();
  const std::vector<ImeCandidateList> lists = client.CandidateLists();
  listOpen = !lists.empty() && !composition.empty();
  candidates.clear();
  selected = -1;
  firstNumber = 1;
  if (listOpen) {
    const ImeCandidateList& list = lists.front();
    candidates = list.page;
    firstNumber = static_cast<int>(list.pageStart) + 1;
    selected = static_cast<int>(list.selection) - static_cast<int>(list.pageStart);
  }
}

namespace {

// The clauses of a composition as the screen draws them: the offsets the
// answer gave when they are sound (rising from 0 to the length), else the
// composition as one.
std::vector<size_t> ClauseBounds(const std::vector<unsigned>& clauses, size_t length) {
  bool sound = clauses.size() >= 2 && clauses.front() == 0 && clauses.back() == length;
  for (size_t i = 1; sound && i < clauses.size(); ++i) sound = clauses[i - 1] < clauses[i];
  if (!sound) return {0, length};
  return std::vector<size_t>(clauses.begin(), clauses.end());
}

}  // namespace

std::string TypeScreen::Render(bool caret) const {
  std::string out = "\x1b[H\x1b[J";
  out += "quib type: type a reading, space converts, enter commits, Ctrl-D ends\n";
  out += "keys: 1-9 choose, Left/Right resize, Shift+Right next clause, Down commits it\n";
  out += "committed: " + Printable(committed) + "\n";
  out += "composition: ";
  // Each clause has its own underline, single and double by turns, and
  // within a clause each run of one attribute its style. The caret is
  // where the terminal's cursor is saved (ESC 7), to go back to after the
  // lines below are drawn (ESC 8).
  const bool drawCaret = caret && !menuOpen && cursor >= 0 && !composition.empty();
  const std::vector<size_t> bounds = ClauseBounds(clauses, composition.size());
  for (size_t c = 0; c + 1 < bounds.size(); ++c) {
    for (size_t i = bounds[c]; i < bounds[c + 1];) {
      const WORD attribute = i < attributes.size() ? attributes[i] : 0;
      size_t end = i + 1;
      while (end < bounds[c + 1] && end < attributes.size() && attributes[end] == attribute &&
             !(drawCaret && end == static_cast<size_t>(cursor))) {
        ++end;
      }
      if (drawCaret && i == static_cast<size_t>(cursor)) out += "\x1b" "7";
      out += AttributeStyle(attribute, c % 2 == 1);
      out += Printable(composition.substr(i, end - i));
      out += "\x1b[0m";
      i = end;
    }
  }
  if (drawCaret && static_cast<size_t>(cursor) == composition.size()) out += "\x1b" "7";
  out += "\n";
  out += "mode: " + Printable(Trimmed(mode)) + "\n";
  if (full) {
    out += "\aguide: the composition is full: Space converts, Enter commits, then type on\n";
  } else {
    out += "guide: " + Printable(Trimmed(guide)) + "\n";
  }
  if (listOpen) {
    out += "candidates:\n";
    for (size_t i = 0; i < candidates.size(); ++i) {
      char head[32];
      snprintf(head, sizeof head, "%c%3d ", static_cast<int>(i) == selected ? '>' : ' ',
               static_cast<int>(i) + firstNumber);
      out += head + Printable(candidates[i]) + "\n";
    }
  }
  if (menuOpen) {
    out += "menu (the item's number, Enter chooses, Escape leaves):\n";
    for (const std::string& item : menuItems) out += "  " + item + "\n";
    out += "menu item: " + menuItem;
  }
  if (drawCaret) out += "\x1b" "8";
  return out;
}

int RunTypeFrontEnd(ConvertSession& session, int in, int out, int screen) {
  SessionTarget target(session);
  return Run(target, in, out, screen);
}

int RunTypeFrontEnd(ImeClient& client, int in, int out, const std::string& snapshot, int screen) {
  WindowTarget target(client, snapshot);
  return Run(target, in, out, screen);
}

}  // namespace quibhost
