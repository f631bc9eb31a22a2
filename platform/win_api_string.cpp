// 8-bit and wide string calls of the Win32 emulation.
#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/win_api.h"

namespace {

// errno values that strcpy_s answers, as the C library numbers them.
constexpr int kEinval = 22;
constexpr int kErange = 34;

int Sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

}  // namespace

char* lstrcpyA(char* dest, const char* source) { return strcpy(dest, source); }

char* lstrcat(char* dest, const char* source) { return strcat(dest, source); }

int lstrlenA(const char* text) { return text ? static_cast<int>(strlen(text)) : 0; }

char* lstrcpyn(char* dest, const char* source, int n) {
  if (!dest) return nullptr;
  if (n < 1) return dest;
  int i = 0;
  if (source) {
    for (; i < n - 1 && source[i]; ++i) dest[i] = source[i];
  }
  dest[i] = 0;
  return dest;
}

// A null string sorts before every other, as on Windows.
int lstrcmp(const char* a, const char* b) {
  if (a == b) return 0;
  if (!a) return -1;
  if (!b) return 1;
  return Sign(strcmp(a, b));
}

int lstrcmpi(const char* a, const char* b) {
  if (a == b) return 0;
  if (!a) return -1;
  if (!b) return 1;
  return Sign(strcasecmp(a, b));
}

int wsprintf(char* buffer, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int n = vsprintf(buffer, format, args);
  va_end(args);
  return n;
}

int stricmp(const char* a, const char* b) { return strcasecmp(a, b); }

int strnicmp(const char* a, const char* b, size_t n) { return strncasecmp(a, b, n); }

int strcpy_s(char* dest, unsigned size, const char* source) {
  if (!dest || !source) return kEinval;
  size_t length = strlen(source);
  if (size == 0 || size < length + 1) return kErange;
  memcpy(dest, source, length + 1);
  return 0;
}

void _splitpath(const char* path, char* drive, char* folder, char* name, char* extension) {
  if (!path || !*path) return;
  size_t length = strlen(path);
  const char* slash = strrchr(path, '/');
  size_t nameStart = slash ? static_cast<size_t>(slash - path) + 1 : 0;
  // The extension starts at the first '.' of the last part, so
  // "help.tar.gz" has the name "help" and the extension ".tar.gz".
  const char* dot = strchr(path + nameStart, '.');
  size_t dotPos = dot ? static_cast<size_t>(dot - path) : length;
  if (drive) drive[0] = 0;
  if (folder) {
    // A file in the root keeps "/" as its folder, so that joining the parts
    // again gives the same absolute path.
    size_t n = slash ? static_cast<size_t>(slash - path) : 0;
    if (slash && n == 0) n = 1;
    memcpy(folder, path, n);
    folder[n] = 0;
  }
  if (name) {
    memcpy(name, path + nameStart, dotPos - nameStart);
    name[dotPos - nameStart] = 0;
  }
  if (extension) {
    memcpy(extension, path + dotPos, length - dotPos);
    extension[length - dotPos] = 0;
  }
}

void _makepath(char* path, const char* drive, const char* folder, const char* name,
               const char* extension) {
  if (!path) return;
  std::string out;
  if (drive) out += drive;
  if (folder && *folder) {
    out += folder;
    if (out.back() != '/') out += '/';
  }
  if (name) out += name;
  if (extension && *extension) {
    if (extension[0] != '.') out += '.';
    out += extension;
  }
  memcpy(path, out.c_str(), out.size() + 1);
}

// ---------------------------------------------------------------------------
// Stubs: they change nothing and answer 0.
// 8-bit strings
size_t mbstowcs(WCHAR*, const char*, size_t) { return 0; }
LPSTR CharUpperA(LPSTR) { return nullptr; }
DWORD CharUpperBuffA(LPSTR, DWORD) { return 0; }
char* strupr(char*) { return nullptr; }
char* _strupr(char*) { return nullptr; }
char* _itoa(int, char*, int) { return nullptr; }
char* itoa(int, char*, int) { return nullptr; }
int MulDiv(int, int, int) { return 0; }

// wide strings
LPWSTR lstrcpyW(LPWSTR, LPCWSTR) { return nullptr; }
int lstrlenW(LPCWSTR) { return 0; }
int swprintf(WCHAR*, const WCHAR*, ...) { return 0; }
WCHAR* _itow(int, WCHAR*, int) { return nullptr; }
