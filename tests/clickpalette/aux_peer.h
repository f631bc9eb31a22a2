// The aux daemon's end of the palette's pipe for tests: the palette's
// descriptors 3 and 4 are one end of a socket pair, the test holds the
// other, and the main loop is pumped by hand.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "clickpalette/jm_message.h"

namespace cptest {

struct ReceivedMessage {
  uint32_t code = 0;
  int auxIndex = -1;
  bool relayed = false;
  int32_t id[2] = {0, 0};
  std::vector<int32_t> ints;
  std::vector<std::u16string> strs;
  uint32_t window3 = 0;
};

class AuxPeer {
 public:
  // Puts one end of a new socket pair on descriptors 3 and 4.
  AuxPeer();
  ~AuxPeer();
  int fd() const { return fd_; }
  // Sends a message; relayed ones come "from the input method".
  void Send(uint32_t code, int auxIndex, std::initializer_list<int32_t> ints,
            std::initializer_list<std::u16string> strs = {}, bool relayed = false,
            uint32_t window3 = 0, int32_t id0 = -1, int32_t id1 = -1);
  void SendRaw(const std::string& bytes);
  // Runs the main loop until the palette has nothing more to do now.
  static void Pump();
  // The next whole message the palette wrote, pumping while waiting; false
  // when none comes.
  bool Receive(ReceivedMessage* out);
  void Close();

 private:
  int fd_;
};

std::string Bytes(const JmMessage* message);

}  // namespace cptest
