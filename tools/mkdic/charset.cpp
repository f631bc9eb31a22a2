/*
 * Converts a whole buffer through iconv into a string that grows as needed. The result is built
 * apart from the caller's string and moved there only on success.
 */
#include "tools/mkdic/charset.h"

#include <cerrno>
#include <cstring>

#include <iconv.h>

namespace mkdic {

bool ConvertCharset(const char* from, const char* to, std::string_view in, std::string* out,
                    std::string* error) {
  // Cleared before the input is read, so `in` must not view this string's own bytes.
  out->clear();
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    *error = std::string("no conversion from ") + from + " to " + to;
    return false;
  }
  std::string result;
  result.resize(in.size() * 2 + 16);
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  size_t used = 0;
  bool ok = true;
  while (srcLeft > 0) {
    // Taken afresh each round, since a resize may have moved the buffer.
    char* dst = &result[used];
    size_t dstLeft = result.size() - used;
    size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    used = result.size() - dstLeft;
    if (rc != static_cast<size_t>(-1)) continue;
    if (errno == E2BIG) {
      // iconv has advanced src and srcLeft past what it converted, so the next round resumes there
      // with more room.
      result.resize(result.size() * 2);
      continue;
    }
    *error = std::string("cannot convert from ") + from + " at byte " +
             std::to_string(in.size() - srcLeft) + ": " + std::strerror(errno);
    ok = false;
    break;
  }
  if (ok) {
    // Stateful targets end in their initial shift state.
    result.resize(used + 16);
    char* dst = &result[used];
    size_t dstLeft = 16;
    // A null input makes iconv write the closing shift sequence, if the target has one.
    iconv(cd, nullptr, nullptr, &dst, &dstLeft);
    used += 16 - dstLeft;
  }
  iconv_close(cd);
  if (!ok) return false;
  result.resize(used);
  *out = std::move(result);
  return true;
}

}  // namespace mkdic
