/*
 * Picks the stretch of text around a cursor for reconversion, and passes reading requests to a
 * module loaded at run time. The scope functions work on the text alone and need no module. The
 * four reading functions each go through StartModule, which loads the module on first use from the
 * names InitReconvLib stored, so those names must be set beforehand. Until a start succeeds, each
 * request tries again and returns 0.
 */
#include "shell/reconv_lib.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/cm_dlopen.h"
#include "platform/win_api.h"

namespace {

// Breaks: sentence and clause punctuation, full-width, half-width and
// ASCII, and opening and closing brackets.
constexpr char16_t kBreaks[] = u"。．、，｡.､,「［｛（｢[{(」］｝）｣]})";
constexpr char16_t kParticles[] = u"がをにへとでのはも";

bool In(const char16_t* set, WCHAR c) {
  for (; *set != 0; ++set) {
    if (*set == c) return true;
  }
  return false;
}

// ASCII digits and the full-width ones.
bool IsDigit(WCHAR c) { return (c >= u'0' && c <= u'9') || (c >= 0xFF10 && c <= 0xFF19); }
bool IsHiragana(WCHAR c) { return c >= 0x3041 && c <= 0x3093; }

// One digit on either side is enough, so the point in "3.14" and the comma in "1,000" do not end
// the scope.
bool DigitNeighbour(const WCHAR* text, int i) { return IsDigit(text[i - 1]) || IsDigit(text[i + 1]); }
bool HiraganaNeighbour(const WCHAR* text, int i) {
  return IsHiragana(text[i - 1]) || IsHiragana(text[i + 1]);
}

// Both searches look at the characters on each side of i, so they only
// test positions from 1 to count - 2.
int BackwardSearch(const WCHAR* text, int count, int cursor, int near) {
  const int limit = near + 20;
  if (cursor <= 1) return 0;
  for (int i = cursor - 1; i >= 1; --i) {
    if (cursor - i >= limit) return cursor - limit;
    // The last character has no right neighbour to look at. This matters when the cursor stands at
    // the very end of the text.
    if (i >= count - 1) continue;
    if (In(kBreaks, text[i]) && !DigitNeighbour(text, i)) return i + 1;
    // Particles count only farther than `near` from the cursor, and only with no hiragana beside
    // them, where they could be part of a longer word. With near 5 and cursor 20 they count from i
    // = 14 downwards.
    if (cursor > near && i <= cursor - near - 1 && In(kParticles, text[i]) &&
        !HiraganaNeighbour(text, i)) {
      return i + 1;
    }
  }
  return 0;
}

// Returns the index of the first break at or after the cursor, or count - 1 if there is none. The
// limit works as in the backward search: near 10 and cursor 5 stop at 35 in a long text. A break
// right at the cursor gives the cursor itself.
int ForwardSearch(const WCHAR* text, int count, int cursor, int near) {
  const int limit = near + 20;
  if (cursor >= count - 1) return count - 1;
  for (int i = cursor; i <= count - 2; ++i) {
    if (i - cursor >= limit) return cursor + limit;
    if (i == 0) continue;
    if (In(kBreaks, text[i]) && !DigitNeighbour(text, i)) return i;
    if (i >= cursor + near && In(kParticles, text[i]) && !HiraganaNeighbour(text, i)) return i;
  }
  return count - 1;
}

int Scope(const WCHAR* text, int count, int cursor, int near, int* start, int* end) {
  *start = *end = 0;
  // The cursor may equal count, which is the place after the last character. On a refusal both
  // results stay 0.
  if (text == nullptr || count <= 0 || cursor < 0 || cursor > count) return 0;
  *start = BackwardSearch(text, count, cursor, near);
  *end = ForwardSearch(text, count, cursor, near);
  return 1;
}

// The names the module is started with, and the module once started.
enum { kNameSize = 256 };
struct ReconvNames {
  char dicFolder[kNameSize];
  char loadFolder[kNameSize];
  char privateFolder[kNameSize];
  char moduleFile[kNameSize];
  char lexicon1[kNameSize];
  char lexicon2[kNameSize];
};

using McInit = McInitFn;
using McReadStrW = McReadStrWFn;
using McReadList = McReadListFn;
using McReadListW = McReadListWFn;
using McReadListWA = McReadListWAFn;

// Process-wide, as the module is loaded at most once per process; the
// shell is driven by one thread, so nothing guards it.
ReconvNames g_names = {};
// Set only once every entry is found and the module's start call has returned, so the pointers
// below are valid whenever it is non-zero.
int bInitMC = 0;
HMODULE hMcLib = nullptr;
McInit pMC_InitReconvLib = nullptr;
McReadStrW pMC_GetReadStrW = nullptr;
McReadList pMC_GetReadList = nullptr;
McReadListW pMC_GetReadListW = nullptr;
McReadListWA pMC_GetReadListWA = nullptr;

void KeepName(char* field, const char* name) {
  // The field is zeroed and its last byte never written, because strncpy adds no terminator to a
  // name of 255 bytes or more. Longer names are cut, and a null name becomes empty.
  std::memset(field, 0, kNameSize);
  if (name != nullptr) std::strncpy(field, name, kNameSize - 1);
}

template <typename Fn>
Fn Ordinal(HMODULE module, unsigned ordinal) {
  // GetProcAddress takes a small integer in place of the name pointer as an ordinal.
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(
      GetProcAddress(module, reinterpret_cast<const char*>(static_cast<uintptr_t>(ordinal)))));
}

// Loads and starts the module the first time; true once it is started.
// Only an absolute path is loaded: a bare or relative name would let the
// loader's search (or the working folder) pick another file.
bool StartModule() {
  if (bInitMC) return true;
  if (g_names.loadFolder[0] != '/' || g_names.moduleFile[0] == 0) return false;
  // Two names of at most 255 bytes, a slash and the terminator need 512 bytes; the buffer has 514.
  char path[2 * kNameSize + 2];
  const size_t n = std::strlen(g_names.loadFolder);
  // The leading slash tested above means n is at least 1 here. "/a" and "/a/" lead to the same
  // path.
  const bool separated = g_names.loadFolder[n - 1] == '/';
  std::snprintf(path, sizeof path, "%s%s%s", g_names.loadFolder, separated ? "" : "/",
                g_names.moduleFile);
  HMODULE module = LoadLibrary(path);
  if (module == nullptr) return false;
  auto init = Ordinal<McInit>(module, 2);
  auto readStr = Ordinal<McReadStrW>(module, 3);
  auto readList = Ordinal<McReadList>(module, 4);
  auto readListW = Ordinal<McReadListW>(module, 5);
  auto readListWA = Ordinal<McReadListWA>(module, 6);
  // All five entries or none: nothing is stored before this test, so a module lacking one leaves
  // the state as it was.
  if (!init || !readStr || !readList || !readListW || !readListWA) {
    FreeLibrary(module);
    return false;
  }
  hMcLib = module;
  pMC_InitReconvLib = init;
  pMC_GetReadStrW = readStr;
  pMC_GetReadList = readList;
  pMC_GetReadListW = readListW;
  pMC_GetReadListWA = readListWA;
  pMC_InitReconvLib(g_names.dicFolder, g_names.privateFolder, g_names.moduleFile,
                    g_names.lexicon1, g_names.lexicon2);
  bInitMC = 1;
  return true;
}

}  // namespace

int RcvGetScopeFeed(const WCHAR* text, int count, int cursor, int* start, int* end) {
  // With near 5 the scope reaches at most 25 characters each way; with 10, as in the next
  // function, at most 30.
  return Scope(text, count, cursor, 5, start, end);
}

int RcvGetScopeRcv(const WCHAR* text, int count, int cursor, int* start, int* end) {
  return Scope(text, count, cursor, 10, start, end);
}

void InitReconvLib(const char* dicFolder, const char* loadFolder, const char* privateFolder,
                   const char* moduleFile, const char* lexicon1, const char* lexicon2) {
  // The names are only stored here. Once the module has started, new names do not reload it, as
  // StartModule returns at once.
  KeepName(g_names.dicFolder, dicFolder);
  KeepName(g_names.loadFolder, loadFolder);
  KeepName(g_names.privateFolder, privateFolder);
  KeepName(g_names.moduleFile, moduleFile);
  KeepName(g_names.lexicon1, lexicon1);
  KeepName(g_names.lexicon2, lexicon2);
}

int GetReadStrW(tag_RECONVERTDATA* data, bool documentFeed, int* error) {
  if (data == nullptr || !StartModule()) return 0;
  // Only the low byte of the module's answer counts: 0x100 gives 0 and 0x101 gives 1.
  return (pMC_GetReadStrW(data, documentFeed ? 1 : 0, error) & 0xFF) != 0 ? 1 : 0;
}

int GetReadList(const char* reading, void* buffer, int size, bool flag, void* extra) {
  // A 0 from here cannot be told apart from a 0 the module itself returns.
  if (!StartModule()) return 0;
  return pMC_GetReadList(reading, buffer, size, flag ? 1 : 0, extra);
}

int GetReadListW(const WCHAR* text, void* buffer, int size, bool flag, void* extra) {
  if (!StartModule()) return 0;
  return pMC_GetReadListW(text, buffer, size, flag ? 1 : 0, extra);
}

int GetReadListWA(const WCHAR* text, void* buffer, int size, bool flag, const char* reading,
                  int value1, int value2) {
  if (!StartModule()) return 0;
  return pMC_GetReadListWA(text, buffer, size, flag ? 1 : 0, reading, value1, value2);
}

void ResetReconvLibForTest() {
  // The stored names are kept and the library is not freed, so the next request loads it again
  // with the same names.
  bInitMC = 0;
  hMcLib = nullptr;
  pMC_InitReconvLib = nullptr;
  pMC_GetReadStrW = nullptr;
  pMC_GetReadList = nullptr;
  pMC_GetReadListW = nullptr;
  pMC_GetReadListWA = nullptr;
}
