#include "host/option_requests.h"

#include <cstring>
#include <iterator>

#include "common/quibce_protocol.h"

namespace quibhost {

namespace {

struct OptionRequest {
  const char* name;
  unsigned short code;
};

// Every QUIBCE_REQ_SET_ code of the protocol header, listed by the build
// from the header itself (host/CMakeLists.txt).
constexpr OptionRequest kOptionRequests[] = {
#include "option_requests.inc"
};

}  // namespace

bool OptionRequestCode(const std::string& name, unsigned short* code) {
  for (const OptionRequest& row : kOptionRequests) {
    if (name == row.name) {
      *code = row.code;
      return true;
    }
  }
  return false;
}

}  // namespace quibhost
