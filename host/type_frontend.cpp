#include "host/type_frontend.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "host/terminal_keys.h"

namespace quibhost {

namespace {

// How long the rest of an escape sequence may take to arrive before a
// lone ESC counts as the Escape key.
constexpr int kSequenceWaitMs = 40;

// Clause attributes of the composition (the session's display colours):
// the clause in focus, other converted clauses, clauses not converted,
// typed input and its cursor cell, and fixed-type input.
const char* AttributeStyle(WORD attribute) {
  switch (attribute & 0xFF) {
    case 2: return "\x1b[7m";     // clause in focus: reverse
    case 1: return "\x1b[4m";     // converted: underlined
    case 3: return "\x1b[2;4m";   // not converted: dim, underlined
    case 5: case 7: return "\x1b[7m";  // the cursor cell
    case 6: case 8: return "\x1b[1;4m";
    default: return "\x1b[4m";    // typed input
  }
}

std::u16string Trimmed(const std::u16string& text) {
  const size_t first = text.find_first_not_of(u' ');
  if (first == std::u16string::npos) return std::u16string();
  return text.substr(first, text.find_last_not_of(u' ') - first + 1);
}

void WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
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
  ~RawTerminal() {
    if (active_) tcsetattr(fd_, TCSAFLUSH, &saved_);
  }

 private:
  int fd_;
  termios saved_{};
  bool active_ = false;
};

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
  }
  if ((packet.wChangeBits & QUIBCE_CHG_MODETEXT) && packet.pModeText != nullptr) {
    mode.assign(reinterpret_cast<const char16_t*>(packet.pModeText), packet.wModeTextLen);
  }
  if ((packet.wChangeBits & QUIBCE_CHG_GUIDE) && packet.pGuideText != nullptr) {
    guide.assign(reinterpret_cast<const char16_t*>(packet.pGuideText), packet.wGuideLen);
  }
  if (packet.wChangeBits & QUIBCE_CHG_CANDLIST) listOpen = true;
  if ((packet.wChangeBits & QUIBCE_CHG_CANDCLOSE) || composition.empty()) listOpen = false;
  candidates.clear();
  selected = -1;
  if (listOpen && session.CandidateList(&candidates, nullptr)) selected = packet.wKohoSelect;
}

std::string TypeScreen::Render() const {
  std::string out = "\x1b[H\x1b[J";
  out += "quib type: type a reading, space converts, enter commits, Ctrl-D ends\n";
  out += "committed: " + Utf16ToUtf8(committed) + "\n";
  out += "composition: ";
  for (size_t i = 0; i < composition.size(); ++i) {
    size_t end = i + 1;
    const WORD attribute = i < attributes.size() ? attributes[i] : 0;
    while (end < composition.size() && end < attributes.size() && attributes[end] == attribute) {
      ++end;
    }
    out += AttributeStyle(attribute);
    out += Utf16ToUtf8(composition.substr(i, end - i));
    out += "\x1b[0m";
    i = end - 1;
  }
  out += "\n";
  out += "mode: " + Utf16ToUtf8(Trimmed(mode)) + "\n";
  out += "guide: " + Utf16ToUtf8(Trimmed(guide)) + "\n";
  if (listOpen) {
    out += "candidates:\n";
    for (size_t i = 0; i < candidates.size(); ++i) {
      char head[32];
      snprintf(head, sizeof head, "%c%3d ", static_cast<int>(i) == selected ? '>' : ' ',
               static_cast<int>(i + 1));
      out += head + Utf16ToUtf8(candidates[i]) + "\n";
    }
  }
  return out;
}

int RunTypeFrontEnd(ConvertSession& session, int in, int out) {
  RawTerminal terminal(in);
  TypeScreen screen;
  screen.Update(session.opening_packet(), session);
  WriteAll(out, screen.Render());
  std::string pending;
  bool inputEnded = false, learningLost = false;
  while (!inputEnded || !pending.empty()) {
    // More bytes: wait for them unless the front of what came is a whole
    // key, and only briefly when a sequence may be under way.
    KeyPress key;
    size_t used = 0;
    TerminalInput what = DecodeTerminalKey(pending, inputEnded, &key, &used);
    if (what == TerminalInput::kIncomplete && !inputEnded) {
      pollfd p{in, POLLIN, 0};
      const int timeout = pending.empty() ? -1 : kSequenceWaitMs;
      if (poll(&p, 1, timeout) > 0) {
        char buffer[256];
        const ssize_t n = read(in, buffer, sizeof buffer);
        if (n <= 0) {
          inputEnded = true;
        } else {
          pending.append(buffer, static_cast<size_t>(n));
        }
        continue;
      }
      what = DecodeTerminalKey(pending, true, &key, &used);
    }
    if (what == TerminalInput::kIncomplete) break;  // the input ended with nothing to decode
    pending.erase(0, used);
    if (what == TerminalInput::kEnd) break;
    if (what != TerminalInput::kKey) continue;
    QUIBCEPACKET packet;
    if (!session.Key(key, &packet)) continue;
    std::string why;
    if (!learningLost && session.LearningLost(&why)) {
      fprintf(stderr, "quib type: what is learned cannot be saved: %s\r\n", why.c_str());
      learningLost = true;
    }
    // With a desktop, what is committed is kept, and a request for the
    // histories is answered at once; its answer is the one shown.
    session.StoreCommit(packet);
    QUIBCEPACKET second;
    if (session.HandOverHistories(packet, &second)) {
      screen.Update(packet, session);
      packet = second;
      session.StoreCommit(packet);
    }
    screen.Update(packet, session);
    WriteAll(out, screen.Render());
  }
  WriteAll(out, "\n");
  return learningLost ? 1 : 0;
}

}  // namespace quibhost
