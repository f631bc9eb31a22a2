// Code-page conversions of the Win32 emulation.
//
// Code page 932 (and CP_ACP, CP_OEMCP and CP_THREAD_ACP, which are 932 for
// the Japanese system these libraries serve) goes through the host's
// Shift-JIS entries; 1252 and 28591 through their own tables here; 65001 is
// UTF-8. Any other code page converts nothing and answers 0.
#include "platform/winnls.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "common/text_units.h"
#include "platform/cm_functable.h"

namespace {

constexpr UINT kThreadAcp = 3;
constexpr UINT kLatin1Iso = 28591;
constexpr WCHAR kReplacement = 0xFFFD;
// What Windows puts for a byte sequence that is not Shift-JIS.
const char kSjisInvalidUtf8[] = "\xE3\x83\xBB";  // U+30FB
// A marker that no Shift-JIS text converts to: the host puts it where the
// input is invalid, so that MB_ERR_INVALID_CHARS can refuse such text.
const char kMarkerUtf8[] = "\xEF\xBF\xBF";  // U+FFFF
constexpr WCHAR kMarker = 0xFFFF;
const char kUnmappedMarker[] = "\x01";

// Bytes 0x80 to 0x9F of code page 1252; the five bytes it leaves undefined
// map to the C1 controls of the same value, as Windows maps them.
const WCHAR k1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

enum class Code { kSjis, k1252, kLatin1, kUtf8, kNone };

Code CodeOf(UINT codePage) {
  switch (codePage) {
    case CP_ACP:
    case CP_OEMCP:
    case kThreadAcp:
    case CP_SJIS:
      return Code::kSjis;
    case CP_LATIN1:
      return Code::k1252;
    case kLatin1Iso:
      return Code::kLatin1;
    case CP_UTF8:
      return Code::kUtf8;
    default:
      return Code::kNone;
  }
}

bool HaveHostTable() {
  return cmft_FuncTablep && cmft_FuncTablep->slot[CMFT_SJIS_TO_WCS / 4] &&
         cmft_FuncTablep->slot[CMFT_WCS_TO_SJIS / 4];
}

// Shift-JIS text without NUL bytes to UTF-16 through the host; false when
// the host cannot convert or, with `strict`, the text is not Shift-JIS.
bool SjisPieceToWide(const std::string& piece, bool strict, std::u16string* out) {
  if (piece.empty()) return true;
  WCHAR* wide = nullptr;
  int rc = cmft::Entry<CMFT_SjisToWcsFn>(CMFT_SJIS_TO_WCS)(
      piece.c_str(), &wide, strict ? kMarkerUtf8 : kSjisInvalidUtf8, 0);
  if (rc < 0) {
    free(wide);
    return false;
  }
  bool ok = true;
  if (wide) {
    for (const WCHAR* p = wide; *p; ++p) {
      if (strict && *p == kMarker) ok = false;
      out->push_back(*p);
    }
  }
  free(wide);
  return ok;
}

// One UTF-16 character (a unit or a surrogate pair) to Shift-JIS through
// the host: false when it has no Shift-JIS form.
bool SjisFromWide(const std::u16string& piece, std::string* out) {
  if (piece.empty()) return true;
  char* sjis = nullptr;
  int rc = cmft::Entry<CMFT_WcsToSjisFn>(CMFT_WCS_TO_SJIS)(piece.c_str(), &sjis, "", 0);
  bool ok = rc > 0 && sjis && *sjis;
  if (ok) out->append(sjis);
  free(sjis);
  return ok;
}

bool DecodeUtf8(const unsigned char* s, size_t n, bool strict, std::u16string* out) {
  size_t i = 0;
  while (i < n) {
    unsigned char c = s[i];
    size_t len = quibtext::Utf8SequenceBytes(c);
    uint32_t cp = len ? quibtext::Utf8LeadBits(c, static_cast<int>(len)) : 0;
    bool valid = len > 0 && i + len <= n;
    for (size_t k = 1; valid && k < len; ++k) {
      if (!quibtext::IsUtf8Continuation(s[i + k])) valid = false;
      else cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    if (valid && (cp < quibtext::Utf8Smallest(static_cast<int>(len)) ||
                  quibtext::IsSurrogate(cp) || cp > quibtext::kLastCodePoint)) {
      valid = false;
    }
    if (!valid) {
      if (strict) return false;
      out->push_back(kReplacement);
      ++i;
      continue;
    }
    quibtext::AppendUtf16(cp, out);
    i += len;
  }
  return true;
}

// Copies the result out as Windows does: the count alone for an output of
// no size, 0 when the output is too small.
template <typename Out, typename Str>
int Deliver(const Str& result, Out* out, int outSize) {
  if (outSize == 0) return static_cast<int>(result.size());
  if (!out || outSize < 0 || result.size() > static_cast<size_t>(outSize)) return 0;
  std::memcpy(out, result.data(), result.size() * sizeof(Out));
  return static_cast<int>(result.size());
}

}  // namespace

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int bytes, LPWSTR out,
                        int outUnits) {
  if (!text || bytes == 0 || bytes < -1 || outUnits < 0) return 0;
  const Code code = CodeOf(codePage);
  if (code == Code::kNone) return 0;
  // -1: the text with its terminator, which is converted too.
  size_t n = bytes == -1 ? std::strlen(text) + 1 : static_cast<size_t>(bytes);
  const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
  const bool strict = (flags & MB_ERR_INVALID_CHARS) != 0;
  std::u16string result;
  switch (code) {
    case Code::kSjis: {
      if (!HaveHostTable()) return 0;
      // The host takes NUL-terminated text: a NUL byte ends a piece and is
      // converted on its own.
      size_t start = 0;
      for (size_t i = 0; i <= n; ++i) {
        if (i == n || s[i] == 0) {
          if (!SjisPieceToWide(std::string(text + start, i - start), strict, &result)) return 0;
          if (i < n) result.push_back(0);
          start = i + 1;
        }
      }
      break;
    }
    case Code::k1252:
      for (size_t i = 0; i < n; ++i) {
        result.push_back(s[i] >= 0x80 && s[i] <= 0x9F ? k1252High[s[i] - 0x80] : s[i]);
      }
      break;
    case Code::kLatin1:
      for (size_t i = 0; i < n; ++i) result.push_back(s[i]);
      break;
    case Code::kUtf8:
      if (!DecodeUtf8(s, n, strict, &result)) return 0;
      break;
    case Code::kNone:
      return 0;
  }
  return Deliver(result, out, outUnits);
}

int WideCharToMultiByte(UINT codePage, DWORD, LPCWSTR text, int units, LPSTR out, int outBytes,
                        LPCSTR defaultChar, LPBOOL usedDefault) {
  if (usedDefault) *usedDefault = 0;
  if (!text || units == 0 || units < -1 || outBytes < 0) return 0;
  const Code code = CodeOf(codePage);
  if (code == Code::kNone) return 0;
  size_t n = units;
  if (units == -1) {
    n = 0;
    while (text[n]) ++n;
    ++n;
  }
  // UTF-8 takes no default character (Windows refuses one).
  if (code == Code::kUtf8 && (defaultChar || usedDefault)) return 0;
  const std::string fallback = defaultChar && *defaultChar ? std::string(defaultChar, 1) : "?";
  std::string result;
  bool defaulted = false;
  switch (code) {
    case Code::kSjis: {
      if (!HaveHostTable()) return 0;
      // The host marks a character without a Shift-JIS form with the byte
      // 0x01, which then becomes the default character and is reported. Text
      // that holds U+0001 itself goes character by character instead.
      std::u16string whole(text, n);
      if (whole.find(u'\u0001') == std::u16string::npos) {
        size_t start = 0;
        for (size_t i = 0; i <= n; ++i) {
          if (i < n && text[i] != 0) continue;
          if (i > start) {
            char* sjis = nullptr;
            int rc = cmft::Entry<CMFT_WcsToSjisFn>(CMFT_WCS_TO_SJIS)(
                whole.substr(start, i - start).c_str(), &sjis, kUnmappedMarker, 0);
            if (rc < 0) {
              free(sjis);
              return 0;
            }
            for (const char* p = sjis ? sjis : ""; *p; ++p) {
              if (*p == kUnmappedMarker[0]) {
                result += fallback;
                defaulted = true;
              } else {
                result.push_back(*p);
              }
            }
            free(sjis);
          }
          if (i < n) result.push_back(0);
          start = i + 1;
        }
        break;
      }
      for (size_t i = 0; i < n; ++i) {
        if (text[i] < 0x80) {
          result.push_back(static_cast<char>(text[i]));
          continue;
        }
        size_t len = quibtext::IsHighSurrogate(text[i]) && i + 1 < n &&
                             quibtext::IsLowSurrogate(text[i + 1])
                         ? 2
                         : 1;
        if (!SjisFromWide(std::u16string(text + i, len), &result)) {
          result += fallback;
          defaulted = true;
        }
        i += len - 1;
      }
      break;
    }
    case Code::k1252:
    case Code::kLatin1:
      for (size_t i = 0; i < n; ++i) {
        WCHAR u = text[i];
        int byte = -1;
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
          byte = u;
        } else if (code == Code::kLatin1 && u <= 0xFF) {
          byte = u;
        } else if (code == Code::k1252) {
          for (int k = 0; k < 32; ++k) {
            if (k1252High[k] == u) byte = 0x80 + k;
          }
        }
        if (byte < 0) {
          result += fallback;
          defaulted = true;
          if (quibtext::IsHighSurrogate(u) && i + 1 < n && quibtext::IsLowSurrogate(text[i + 1])) {
            ++i;
          }
        } else {
          result.push_back(static_cast<char>(byte));
        }
      }
      break;
    case Code::kUtf8:
      for (size_t i = 0; i < n; ++i) {
        uint32_t cp = text[i];
        if (quibtext::IsHighSurrogate(text[i]) && i + 1 < n &&
            quibtext::IsLowSurrogate(text[i + 1])) {
          cp = quibtext::CombineSurrogates(cp, text[i + 1]);
          ++i;
        } else if (quibtext::IsHighSurrogate(text[i]) || quibtext::IsLowSurrogate(text[i])) {
          cp = kReplacement;
        }
        quibtext::AppendUtf8(cp, &result);
      }
      break;
    case Code::kNone:
      return 0;
  }
  if (usedDefault) *usedDefault = defaulted ? 1 : 0;
  return Deliver(result, out, outBytes);
}
