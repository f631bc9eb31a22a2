// UTF-8 to the locale's Japanese code set (EUC-JP or Shift-JIS), character
// by character through iconv, with per-plane tables of valid codes and of
// results that the configuration can shape.
#include <iconv.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

#include "clickpalette/cm_conf.h"
#include "clickpalette/cv_conv.h"

namespace {

const int kPlanes = 17;
// Tables are indexed by the low 16 bits of a code point; the plane picks the table.
const size_t kPlaneCodes = 65536;

// Converter names, tables and descriptors are process-wide: made on first
// need, kept until Cvcnv_Term. The palette has one thread.
std::string g_utf8Name = "UTF-8//";
std::string g_eucName = "EUC-JP//";
std::string g_sjisName = "CP932//";
CmcnfStore* g_store = nullptr;
int g_locale = 0;  // 0 = not asked yet
// Release functions by slot, 1 to 6, with slot 0 unused: 2 frees the valid maps, 3 the EUC target,
// 4 the Shift-JIS one.
void (*g_freeFuncs[7])() = {};

// Valid-code bitmaps per plane; a plane read without an entry stays empty
// but marked read, so the configuration is asked once.
uint8_t* g_valid[kPlanes] = {};
bool g_validRead[kPlanes] = {};

// One output code set. A table entry holds the result bytes packed into a number, one of the two
// kCv markers, or 0 for a code that is not valid. A null table or a descriptor of -1 means not
// made yet.
struct Target {
  const char* section;  // override items
  std::string* name;
  uint32_t* tables[kPlanes];
  iconv_t cd;
  int slot;
};
Target g_sjis = {"CodeConvert/UnicodeToSJIS", &g_sjisName, {}, reinterpret_cast<iconv_t>(-1), 4};
Target g_euc = {"CodeConvert/UnicodeToEUC", &g_eucName, {}, reinterpret_cast<iconv_t>(-1), 3};

void FreeValid() {
  for (int i = 0; i < kPlanes; ++i) {
    free(g_valid[i]);
    g_valid[i] = nullptr;
    g_validRead[i] = false;
  }
}

// Resets each table to null and the descriptor to -1, so the target can be used again and rebuilds
// what it needs.
void FreeTarget(Target* t) {
  for (auto& table : t->tables) {
    free(table);
    table = nullptr;
  }
  if (t->cd != reinterpret_cast<iconv_t>(-1)) iconv_close(t->cd);
  t->cd = reinterpret_cast<iconv_t>(-1);
}
void FreeSjis() { FreeTarget(&g_sjis); }
void FreeEuc() { FreeTarget(&g_euc); }

std::string PlaneKey(int plane) { return "UNI" + std::to_string(plane); }

const char* ConfigValue(const char* section, int plane) {
  const char* value = nullptr;
  Cmcnf_GetString(g_store, section, PlaneKey(plane).c_str(), nullptr, &value);
  return value;
}

// Reads items of the form "@C" plus a hex code or range and skips others. "@C3040-309F" covers
// U+3042, which is bit 2 of byte 0x608.
void MarkRanges(uint8_t* bitmap, const char* text) {
  for (const char* p = text; p && *p; p = Cmcnf_SkipItem(p)) {
    if (p[0] != '@' || p[1] != 'C') continue;
    char* end;
    unsigned long first = strtoul(p + 2, &end, 16);
    unsigned long last = first;
    if (*end == '-') last = strtoul(end + 1, &end, 16);
    // The clip keeps c >> 3 inside the 8,192-byte map; a range that starts above FFFF then marks
    // nothing.
    if (last > 0xFFFF) last = 0xFFFF;
    for (unsigned long c = first; c <= last; ++c) bitmap[c >> 3] |= static_cast<uint8_t>(1u << (c & 7));
  }
}

// Builds a plane's table once. Defaults come first and the configured overrides are laid over
// them, so the order matters. Null is returned when memory runs out, and the caller then writes
// the substitute.
uint32_t* PlaneTable(Target* t, int plane) {
  if (t->tables[plane]) return t->tables[plane];
  uint32_t* table = static_cast<uint32_t*>(malloc(kPlaneCodes * sizeof(uint32_t)));
  if (!table) return nullptr;
  for (size_t c = 0; c < kPlaneCodes; ++c) {
    table[c] = CvuniP_GetValid(plane, static_cast<unsigned>(c)) ? kCvUnconverted : 0;
  }
  CvuniP_SetCacheTable(table, ConfigValue(t->section, plane));
  t->tables[plane] = table;
  CvcnvP_SetFreeFunc(t->slot, t == &g_sjis ? FreeSjis : FreeEuc);
  return table;
}

// Writes the entry's bytes from the highest down without leading zeros: 0x82A0 gives 82 A0. Zeros
// after the first written byte are kept.
void PutPacked(uint32_t entry, std::string* out) {
  bool started = false;
  for (int shift = 24; shift >= 0; shift -= 8) {
    unsigned char b = static_cast<unsigned char>(entry >> shift);
    if (b || started) {
      out->push_back(static_cast<char>(b));
      started = true;
    }
  }
}

// Converts the character at *p (advancing *p); false on a malformed one.
bool ConvertOne(Target* t, const char** p, const std::string& substitute, std::string* out,
                int* lost) {
  int n = Cvuni_CharLen(*p);
  unsigned code;
  int plane = CvuniP_CalcPlaneOffset(*p, &code);
  if (n <= 0 || plane < 0) return false;
  std::string utf8(*p, static_cast<size_t>(n));
  *p += n;
  // Validity is asked before the table, so an override cannot bring back a code that the valid map
  // leaves out.
  uint32_t* table = CvuniP_GetValid(plane, code) ? PlaneTable(t, plane) : nullptr;
  uint32_t entry = table ? table[code] : 0;
  if (entry == kCvUnconverted) {
    if (t->cd == reinterpret_cast<iconv_t>(-1)) {
      // Opened only when a character really needs iconv; characters settled by the table never get
      // here. If opening fails, cd stays -1 and the next unconverted character tries again.
      t->cd = iconv_open(t->name->c_str(), g_utf8Name.c_str());
      CvcnvP_SetFreeFunc(t->slot, t == &g_sjis ? FreeSjis : FreeEuc);
    }
    char result[10];
    size_t got = 0;
    if (t->cd != reinterpret_cast<iconv_t>(-1)) {
      char* in = utf8.data();
      size_t inLeft = utf8.size();
      char* o = result;
      size_t outLeft = sizeof result;
      // Puts the descriptor back into its initial state, so that an earlier failed character
      // cannot affect this one.
      iconv(t->cd, nullptr, nullptr, nullptr, nullptr);
      if (iconv(t->cd, &in, &inLeft, &o, &outLeft) != static_cast<size_t>(-1) && inLeft == 0) {
        got = sizeof result - outLeft;
      }
    }
    // iconv's own substitute "?" for a character other than "?" is a failure.
    if (got == 1 && result[0] == '?' && utf8 != "?") got = 0;
    // Results of up to three bytes are cached and stay below both markers, which start at
    // 0xFFFE0000. Results of four to nine bytes are written out, but their entry stays unconverted
    // and iconv runs again next time.
    if (got >= 1 && got <= 9) {
      entry = 0;
      for (size_t i = 0; i < got; ++i) entry = (entry << 8) | static_cast<unsigned char>(result[i]);
      if (got <= 3) table[code] = entry;
      out->append(result, got);
      return true;
    }
    // Remembered so that iconv is not asked again for this code while the table lives. ConvertOne
    // still returns true afterwards: the text goes on with a substitute.
    table[code] = kCvNotConvertible;
    entry = kCvNotConvertible;
  }
  if (entry == 0 || entry == kCvNotConvertible) {
    *out += substitute;
    if (lost) *lost = 1;
  } else {
    PutPacked(entry, out);
  }
  return true;
}

// Converts the substitute into the target code set first, since its bytes go straight into the
// result. A malformed substitute leaves "?" in use, while a malformed text fails the call with
// *out null.
int ConvertText(Target* t, const char* text, char** out, const char* substitute, int* lost) {
  if (!out) return 0;
  *out = nullptr;
  if (lost) *lost = 0;
  std::string sub = "?";
  if (substitute) {
    std::string converted;
    const char* s = substitute;
    bool ok = true;
    while (ok && *s) ok = ConvertOne(t, &s, "?", &converted, nullptr);
    if (ok) sub = converted;
  }
  std::string result;
  const char* p = text ? text : "";
  while (*p) {
    if (!ConvertOne(t, &p, sub, &result, lost)) return 0;
  }
  *out = strdup(result.c_str());
  return *out ? 1 : 0;
}

}  // namespace

// Call this before the first conversion: a descriptor already open keeps the names it was opened
// with, and valid maps and tables already read are not read again.
int Cvcnv_Init(CmcnfStore* store) {
  g_store = store;
  const char* value;
  Cmcnf_GetString(store, "CodeConvert/LocaleName", "UTF8", "UTF-8//", &value);
  g_utf8Name = value;
  Cmcnf_GetString(store, "CodeConvert/LocaleName", "EUC", "EUC-JP//", &value);
  g_eucName = value;
  Cmcnf_GetString(store, "CodeConvert/LocaleName", "SHIFT", "SJIS//", &value);
  g_sjisName = value;
  return 1;
}

// Runs the registered release functions and clears their slots, so a second call frees nothing
// twice. The locale answer in g_locale is kept.
void Cvcnv_Term() {
  for (int slot = 1; slot <= 6; ++slot) {
    if (g_freeFuncs[slot]) g_freeFuncs[slot]();
    g_freeFuncs[slot] = nullptr;
  }
  g_store = nullptr;
  g_utf8Name = "UTF-8//";
  g_eucName = "EUC-JP//";
  g_sjisName = "CP932//";
}

void CvcnvP_SetFreeFunc(int slot, void (*function)()) {
  if (slot >= 1 && slot <= 6) g_freeFuncs[slot] = function;
}

// Finds the code set by encoding U+3042 and comparing the bytes, not by parsing a locale name. The
// answer is cached, "other" included, so the program must set its locale before the first call.
int Cvcnv_GetLocale() {
  if (g_locale) return g_locale;
  char bytes[MB_LEN_MAX];
  mbstate_t state = {};
  size_t n = wcrtomb(bytes, L'\u3042', &state);
  g_locale = kCvLocaleOther;
  if (n == 2 && memcmp(bytes, "\xA4\xA2", 2) == 0) g_locale = kCvLocaleEuc;
  if (n == 2 && memcmp(bytes, "\x82\xA0", 2) == 0) g_locale = kCvLocaleSjis;
  if (n == 3 && memcmp(bytes, "\xE3\x81\x82", 3) == 0) g_locale = kCvLocaleUtf8;
  return g_locale;
}

int Cvcnv_Utf8ToLocale(const char* text, char** out, const char* substitute, int* lost) {
  switch (Cvcnv_GetLocale()) {
    case kCvLocaleEuc:
      return Cvcnv_Utf8ToEuc(text, out, substitute, lost);
    case kCvLocaleSjis:
      return Cvcnv_Utf8ToSjis(text, out, substitute, lost);
    // UTF-8 needs no conversion: the text is duplicated as it is, without a check for malformed
    // characters, and the substitute is not used.
    case kCvLocaleUtf8:
      if (!out) return 0;
      if (lost) *lost = 0;
      *out = strdup(text ? text : "");
      return *out ? 1 : 0;
    default:
      if (out) *out = nullptr;
      return 0;
  }
}

int Cvcnv_Utf8ToSjis(const char* text, char** out, const char* substitute, int* lost) {
  return ConvertText(&g_sjis, text, out, substitute, lost);
}

int Cvcnv_Utf8ToEuc(const char* text, char** out, const char* substitute, int* lost) {
  return ConvertText(&g_euc, text, out, substitute, lost);
}

int CvuniP_CalcPlaneOffset(const char* text, unsigned* code) {
  int n = Cvuni_CharLen(text);
  if (n <= 0) return -1;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  // The mask drops the length bits of the lead byte. F0 9F 98 80 gives 0x1F600, which is plane 1
  // and code F600.
  uint32_t cp = n == 1 ? p[0] : (p[0] & (0x7Fu >> n));
  for (int i = 1; i < n; ++i) cp = (cp << 6) | (p[i] & 0x3Fu);
  if (code) *code = cp & 0xFFFF;
  return static_cast<int>(cp >> 16);
}

// Loads the plane's map on first use. A plane without a configured value has no valid codes, so
// its characters become substitutes.
bool CvuniP_GetValid(int plane, unsigned code) {
  if (plane < 0 || plane >= kPlanes || code > 0xFFFF) return false;
  if (!g_validRead[plane]) {
    g_validRead[plane] = true;
    const char* value = ConfigValue("CodeConvert/CodeArea", plane);
    if (value && value[0]) {
      g_valid[plane] = static_cast<uint8_t*>(calloc(kPlaneCodes / 8, 1));
      if (g_valid[plane]) MarkRanges(g_valid[plane], value);
    }
    CvcnvP_SetFreeFunc(2, FreeValid);
  }
  return g_valid[plane] && (g_valid[plane][code >> 3] & (1u << (code & 7)));
}

// "3042->82A0" stores the packed result 0x82A0, while "3042" alone marks the code as not
// convertible. Items without a leading hex number, or with a code above FFFF, are skipped.
void CvuniP_SetCacheTable(uint32_t* table, const char* text) {
  if (!table) return;
  for (const char* p = text; p && *p; p = Cmcnf_SkipItem(p)) {
    char* end;
    unsigned long code = strtoul(p, &end, 16);
    if (end == p || code > 0xFFFF) continue;
    if (end[0] == '-' && end[1] == '>') {
      table[code] = static_cast<uint32_t>(strtoul(end + 2, nullptr, 16));
    } else {
      table[code] = kCvNotConvertible;
    }
  }
}
