#include "host/host_codeconv.h"

#include <errno.h>
#include <iconv.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/text_units.h"
#include "host/quibhost.h"

namespace quibhost {

namespace {

#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
const char kUtf16[] = "UTF-16LE";
const char kUcs2[] = "UCS-2LE";
#else
const char kUtf16[] = "UTF-16BE";
const char kUcs2[] = "UCS-2BE";
#endif
// Windows code page 932: Shift-JIS with the vendor extensions (NEC and IBM
// rows) that text from the libraries' original platform uses.
const char kSjis[] = "CP932";

// How many input bytes make the character that iconv refused at `p`
// (`left` bytes remain); the whole character is replaced at once.
typedef size_t (*CharBytesFn)(const char* p, size_t left);

size_t SjisCharBytes(const char* p, size_t left) {
  unsigned char lead = static_cast<unsigned char>(p[0]);
  bool is_lead = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC);
  if (is_lead && left >= 2) {
    unsigned char trail = static_cast<unsigned char>(p[1]);
    if ((trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFC)) return 2;
  }
  return 1;
}

size_t Utf16CharBytes(const char* p, size_t left) {
  if (left < 2) return left;
  WCHAR unit;
  memcpy(&unit, p, 2);
  if (unit >= 0xD800 && unit <= 0xDBFF && left >= 4) {
    WCHAR next;
    memcpy(&next, p + 2, 2);
    if (next >= 0xDC00 && next <= 0xDFFF) return 4;
  }
  return 2;
}

size_t Ucs2CharBytes(const char*, size_t left) { return left < 2 ? left : 2; }

size_t Utf8CharBytes(const char* p, size_t left) {
  unsigned char lead = static_cast<unsigned char>(p[0]);
  size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return n < left ? n : left;
}

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// The converters a thread has opened, kept until it ends. The libraries
// convert a few strings on every request; opening a converter each time
// cost more than the conversion itself. A converter is used by one thread
// at a time only, so each thread keeps its own.
class ConverterCache {
 public:
  ConverterCache() = default;
  ConverterCache(const ConverterCache&) = delete;
  ConverterCache& operator=(const ConverterCache&) = delete;
  ~ConverterCache() {
    for (const Entry& e : entries_) iconv_close(e.cd);
  }

  // The converter from `from` to `to`, in its initial state;
  // kNoConverter when it cannot be opened.
  iconv_t Get(const char* from, const char* to) {
    for (const Entry& e : entries_) {
      if (e.from == from && e.to == to) {
        iconv(e.cd, nullptr, nullptr, nullptr, nullptr);
        return e.cd;
      }
    }
    iconv_t cd = iconv_open(to, from);
    if (cd == kNoConverter) return kNoConverter;
    entries_.push_back(Entry{from, to, cd});
    return cd;
  }

 private:
  struct Entry {
    std::string from, to;
    iconv_t cd;
  };
  std::vector<Entry> entries_;
};

// Converts `in` from one code to another; a character that cannot be
// converted (invalid in the source, or absent from the target) becomes
// `replacement` (bytes in the target code, may be empty) and is counted in
// `*replaced` when given. False when the converter cannot be opened.
bool Convert(const char* from, const char* to, const std::string& in, CharBytesFn char_bytes,
             const std::string& replacement, std::string* out, size_t* replaced = nullptr) {
  thread_local ConverterCache converters;
  iconv_t cd = converters.Get(from, to);
  if (cd == kNoConverter) return false;
  out->clear();
  char* src = const_cast<char*>(in.data());
  size_t src_left = in.size();
  char buffer[1024];
  while (src_left > 0) {
    char* dst = buffer;
    size_t dst_left = sizeof buffer;
    size_t rc = iconv(cd, &src, &src_left, &dst, &dst_left);
    out->append(buffer, dst - buffer);
    if (rc != static_cast<size_t>(-1)) continue;
    if (errno == E2BIG) continue;
    if (errno != EILSEQ && errno != EINVAL) return false;
    // EILSEQ: a character that cannot be converted; EINVAL: a character cut
    // off at the end of the input. Either way it is replaced and skipped.
    size_t skip = char_bytes(src, src_left);
    if (skip == 0) skip = src_left;
    src += skip;
    src_left -= skip;
    out->append(replacement);
    if (replaced) ++*replaced;
  }
  // Flush any shift state (none for these codes, but harmless).
  char* dst = buffer;
  size_t dst_left = sizeof buffer;
  iconv(cd, nullptr, nullptr, &dst, &dst_left);
  out->append(buffer, dst - buffer);
  return true;
}

std::string WideBytes(const WCHAR* s) {
  return std::string(reinterpret_cast<const char*>(s), quibtext::UnitLength(s) * sizeof(WCHAR));
}

std::string WideBytes(const std::u16string& s) {
  return std::string(reinterpret_cast<const char*>(s.data()), s.size() * sizeof(WCHAR));
}

// Hands a converted wide string out: null when it is empty.
int GiveWide(const std::string& bytes, WCHAR** out) {
  size_t units = bytes.size() / sizeof(WCHAR);
  if (units == 0) return 0;
  WCHAR* result = static_cast<WCHAR*>(malloc((units + 1) * sizeof(WCHAR)));
  if (!result) return -1;
  memcpy(result, bytes.data(), units * sizeof(WCHAR));
  result[units] = 0;
  *out = result;
  return static_cast<int>(units);
}

int GiveBytes(const std::string& bytes, char** out) {
  if (bytes.empty()) return 0;
  char* result = static_cast<char*>(malloc(bytes.size() + 1));
  if (!result) return -1;
  memcpy(result, bytes.data(), bytes.size());
  result[bytes.size()] = 0;
  *out = result;
  return static_cast<int>(bytes.size());
}

// Entry 596. The replacement text is UTF-8.
int SjisToWcs(const char* sjis, WCHAR** out, const char* replacement, int) {
  if (!out) return -1;
  *out = nullptr;
  if (!sjis) return 0;
  std::string repl = replacement ? WideBytes(Utf8ToUtf16(replacement)) : std::string();
  std::string wide;
  if (!Convert(kSjis, kUtf16, sjis, SjisCharBytes, repl, &wide)) return -1;
  return GiveWide(wide, out);
}

// Entry 636. The replacement text is given in UTF-8 as well (the callers
// pass ASCII) and converted to Shift-JIS; a replacement that has no
// Shift-JIS form is dropped.
int WcsToSjis(const WCHAR* wcs, char** out, const char* replacement, int) {
  if (!out) return -1;
  *out = nullptr;
  if (!wcs) return 0;
  std::string repl;
  if (replacement && *replacement) {
    std::string from_utf8;
    size_t failed = 0;
    if (Convert("UTF-8", kSjis, replacement, Utf8CharBytes, std::string(), &from_utf8, &failed) &&
        failed == 0) {
      repl = from_utf8;
    }
  }
  std::string sjis;
  if (!Convert(kUtf16, kSjis, WideBytes(wcs), Utf16CharBytes, repl, &sjis)) return -1;
  return GiveBytes(sjis, out);
}

// UCS-2 has no surrogate pairs: a character outside the basic plane (or a
// lone surrogate) becomes U+FFFD in either direction.
std::string ReplacementCharacter() { return WideBytes(u"\uFFFD"); }

// Entry 664.
int WcsToUcs2(const WCHAR* in, WCHAR** out) {
  if (!out) return -1;
  *out = nullptr;
  if (!in) return 0;
  std::string ucs2;
  if (!Convert(kUtf16, kUcs2, WideBytes(in), Utf16CharBytes, ReplacementCharacter(), &ucs2)) {
    return -1;
  }
  return GiveWide(ucs2, out);
}

// Entry 668.
int Ucs2ToWcs(const WCHAR* in, WCHAR** out) {
  if (!out) return -1;
  *out = nullptr;
  if (!in) return 0;
  std::string wide;
  if (!Convert(kUcs2, kUtf16, WideBytes(in), Ucs2CharBytes, ReplacementCharacter(), &wide)) {
    return -1;
  }
  return GiveWide(wide, out);
}

using cmft::Put;

}  // namespace

void FillCodeConvEntries(tagCOMMON_FUNCTBL* table) {
  Put<CMFT_SjisToWcsFn>(table, CMFT_SJIS_TO_WCS, SjisToWcs);
  Put<CMFT_WcsToSjisFn>(table, CMFT_WCS_TO_SJIS, WcsToSjis);
  Put<CMFT_WcsUcs2Fn>(table, CMFT_WCS_TO_UCS2, WcsToUcs2);
  Put<CMFT_WcsUcs2Fn>(table, CMFT_UCS2_TO_WCS, Ucs2ToWcs);
}

}  // namespace quibhost
