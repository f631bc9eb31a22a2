/*
 * Converts text between Shift-JIS and UTF-16 in two host calls, with the host's wide form as the
 * step between. The input is first copied into a terminated string, the host allocates both
 * results, and the last one is measured and then copied out. With a null out the whole conversion
 * still runs, because the size is known only from its result.
 */
#include "platform/core/mv_sjis.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "common/text_units.h"
#include "platform/cm_functable.h"

namespace {

// Replacement texts the host puts for unconvertible characters (UTF-8).
const char kSjisReplacement[] = "\xE3\x83\xBB";  // ・
const char kUcsReplacement[] = "?";

// Owns a string the host allocated with malloc.
template <typename T>
struct HostString {
  T* p = nullptr;
  ~HostString() { free(p); }
};

}  // namespace

DWORD SJIStoUCS2(const unsigned char* sjis, DWORD length, WCHAR* out, DWORD outMax) {
  size_t n = sjis ? strnlen(reinterpret_cast<const char*>(sjis), length) : 0;
  // The host entry takes no length, so the bounded copy supplies the terminator that ends its
  // reading.
  std::string text(sjis ? reinterpret_cast<const char*>(sjis) : "", n);
  if (out && outMax > 0) out[0] = 0;

  HostString<WCHAR> wide;
  HostString<WCHAR> ucs2;
  cmft::Entry<CMFT_SjisToWcsFn>(CMFT_SJIS_TO_WCS)(text.c_str(), &wide.p, kSjisReplacement, 0);
  if (wide.p && wide.p[0]) cmft::Entry<CMFT_WcsUcs2Fn>(CMFT_WCS_TO_UCS2)(wide.p, &ucs2.p);
  static const WCHAR kEmpty[1] = {0};
  const WCHAR* result = ucs2.p ? ucs2.p : kEmpty;
  size_t units = quibtext::UnitLength(result, kSjisWholeText);

  if (!out) return static_cast<DWORD>(units);
  if (outMax == 0) return 0;
  cmft::Entry<CMFT_WcsncpyFn>(CMFT_WCSNCPY)(out, result, outMax);
  if (!out[0]) return 0;
  // With outMax 3, a text of 5 units answers 3 and a text of 2 units answers 2.
  return static_cast<DWORD>(units < outMax ? units : outMax);
}

DWORD UCS2toSJIS(const WCHAR* ucs, DWORD length, unsigned char* out, DWORD outMax) {
  size_t n = ucs ? quibtext::UnitLength(ucs, length) : 0;
  std::u16string text(ucs ? ucs : u"", n);
  if (out && outMax > 0) out[0] = 0;

  HostString<WCHAR> wide;
  HostString<char> sjis;
  if (n > 0) cmft::Entry<CMFT_WcsUcs2Fn>(CMFT_UCS2_TO_WCS)(text.c_str(), &wide.p);
  if (wide.p && wide.p[0]) {
    cmft::Entry<CMFT_WcsToSjisFn>(CMFT_WCS_TO_SJIS)(wide.p, &sjis.p, kUcsReplacement, 0);
  }
  size_t bytes = sjis.p ? strlen(sjis.p) : 0;

  if (!out) return static_cast<DWORD>(bytes);
  if (outMax == 0) return 0;
  strncpy(reinterpret_cast<char*>(out), sjis.p ? sjis.p : "", outMax);
  if (!out[0]) return 0;
  return static_cast<DWORD>(bytes < outMax ? bytes : outMax);
}
