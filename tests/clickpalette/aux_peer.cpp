/*
 * Plays the far end of the palette's pipe: it writes encoded messages to a socket, turns GLib's
 * default main loop by hand, and reads whole messages back into plain structs. Send builds a
 * message and passes its bytes to SendRaw, while Receive pumps between short polls so that palette
 * code can answer in the same thread. Both work on fd_, which the constructor sets and Close
 * resets to -1.
 */
#include "aux_peer.h"

#include <fcntl.h>
#include <glib.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace cptest {

AuxPeer::AuxPeer() {
  int pair[2];
  socketpair(AF_UNIX, SOCK_STREAM, 0, pair);
  // Both ends away from 3 and 4 first, which may be free just now.
  int s[2];
  // F_DUPFD with 10 takes the lowest free descriptor from 10 up. Had the pair come out as 3 and 4,
  // the dup2 calls below would otherwise close one of its ends.
  for (int i = 0; i < 2; ++i) {
    s[i] = fcntl(pair[i], F_DUPFD, 10);
    close(pair[i]);
  }
  dup2(s[0], 3);
  dup2(s[0], 4);
  close(s[0]);
  fd_ = s[1];
}

AuxPeer::~AuxPeer() { Close(); }

void AuxPeer::Close() {
  if (fd_ >= 0) close(fd_);
  // With -1 a second Close does nothing, such as the destructor's after an explicit call; it can't
  // close a number that has been reused since.
  fd_ = -1;
}

std::string Bytes(const JmMessage* message) {
  return std::string(reinterpret_cast<const char*>(message->buffer), message->size);
}

void AuxPeer::Send(uint32_t code, int auxIndex, std::initializer_list<int32_t> ints,
                   std::initializer_list<std::u16string> strs, bool relayed, uint32_t window3,
                   int32_t id0, int32_t id1) {
  std::vector<int32_t> i(ints);
  std::vector<const WCHAR*> s;
  for (const auto& str : strs) s.push_back(str.c_str());
  JmMessage* m = Jmmsg_NewMessage();
  Jmmsg_SetValue(m, auxIndex, code, static_cast<int>(i.size()), i.data(),
                 static_cast<int>(s.size()), s.data(), nullptr);
  if (relayed) JmmsgP_SetWord(m, kJmWordReserved, kJmRelayMark);
  Jmmsg_SetId(m, id0, id1);
  uint32_t window[kJmWindowFields] = {};
  window[3] = window3;
  Jmmsg_SetWindow(m, window);
  SendRaw(Bytes(m));
  Jmmsg_FreeMessage(m);
}

void AuxPeer::SendRaw(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd_, bytes.data() + done, bytes.size() - done);
    // An error ends the sending and the rest of the bytes is dropped; the caller isn't told.
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

void AuxPeer::Pump() {
  // The cap of 1000 turns keeps a source that is ready again each time from hanging the test.
  for (int i = 0; i < 1000 && g_main_context_pending(nullptr); ++i) {
    g_main_context_iteration(nullptr, FALSE);
  }
}

bool AuxPeer::Receive(ReceivedMessage* out) {
  std::string buffer;
  // The first 128 bytes are enough to work out the full size. For a message of 200 bytes, want
  // goes from 128 to 200 and later reads ask for at most 72, so bytes of a following message stay
  // in the socket.
  size_t want = 128;
  for (int round = 0; round < 400 && buffer.size() < want; ++round) {
    Pump();
    struct pollfd p = {fd_, POLLIN, 0};
    if (poll(&p, 1, 5) <= 0) continue;
    char chunk[4096];
    ssize_t n = read(fd_, chunk, std::min(sizeof chunk, want - buffer.size()));
    if (n <= 0) return false;
    buffer.append(chunk, static_cast<size_t>(n));
    if (buffer.size() == 128 && want == 128) {
      want = JmmsgP_MessageSize(reinterpret_cast<const unsigned char*>(buffer.data()));
    }
  }
  if (buffer.size() < want) return false;
  JmMessage* m = Jmmsg_NewMessage();
  m->buffer = static_cast<unsigned char*>(malloc(buffer.size()));
  memcpy(m->buffer, buffer.data(), buffer.size());
  m->size = buffer.size();
  JmaxdView view = {};
  bool ok = Jmmsg_GetValue(m, &view) == 1;
  if (ok) {
    out->code = Jmmsg_GetOpCode(m);
    out->auxIndex = Jmmsg_GetAuxIndex(m);
    out->relayed = JmmsgP_Word(m, kJmWordReserved) == kJmRelayMark;
    Jmmsg_GetId(m, &out->id[0], &out->id[1]);
    out->ints.assign(view.ints, view.ints + view.intCount);
    out->strs.clear();
    for (int i = 0; i < view.strCount; ++i) out->strs.emplace_back(view.strs[i]);
    out->window3 = JmmsgP_Word(m, kJmWordWindow0 + 3);
  }
  // By now out holds copies, so the view and the message can go; if decoding failed, out is
  // unchanged.
  JmaxdP_Clear(&view);
  Jmmsg_FreeMessage(m);
  return ok;
}

}  // namespace cptest
