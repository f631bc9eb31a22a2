/*
 * Builds the names under which processes share kernel objects, and opens or creates the objects by
 * those names. Opening and creating a mapping walk the same sequence of name variants, each built
 * afresh by MakeUserSharedName, and stop at the first that yields a handle. Each handle that is
 * created leads to a call of vistaLowSet, which acts on the process-wide mode set at start-up, so
 * that mode has to be in place before the first object is made.
 */
#include "platform/core/shared_name.h"

#include <cstdio>
#include <cstring>

#include "platform/folder.h"
#include "platform/mbstring.h"
#include "platform/windows.h"

int g_nLILObjectMode = 0;

int IsLILObjectMode() { return g_nLILObjectMode; }

namespace {

// First variant of a per-user name, and the last of all.
constexpr unsigned kFirstUserVariant = 1;
constexpr unsigned kLastVariant = 11;

// Lead bytes of the double-byte characters in names built from paths.
bool IsLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || b >= 0xE0; }

}  // namespace

void conv_for_sharedname(const char* path, char* out, int limit) {
  if (!path || !out) return;
  if (limit < 0) limit = 0;
  size_t length = std::strlen(path);
  const unsigned char* p = reinterpret_cast<const unsigned char*>(path);
  size_t from = 0;
  if (length > static_cast<size_t>(limit)) {
    // With limit 4, "abcdef" drops three bytes and leaves "DEF", while a path of exactly 4 bytes
    // is kept whole. The test on from ends the loop for limit 0, where the other condition always
    // holds.
    while (from < length && length - from >= static_cast<size_t>(limit)) {
      from += (_ismbblead(p[from]) && p[from + 1]) ? 2 : 1;
    }
  }
  size_t n = length - from;
  std::memcpy(out, path + from, n);
  out[n] = 0;
  for (size_t i = 0; i < n; ++i) {
    unsigned char c = static_cast<unsigned char>(out[i]);
    // The second byte of a double-byte character can have the value of "\" or of a small letter,
    // so the pair is skipped unchanged.
    if (_ismbblead(c) && i + 1 < n) {
      ++i;
      continue;
    }
    if (c >= 'a' && c <= 'z') out[i] = static_cast<char>(c - 'a' + 'A');
    if (c == '\\') out[i] = '_';
  }
}

void add_pathTosharedname(char* out, const char* prefix, const char* path, int limit) {
  if (!out) return;
  size_t at = 0;
  if (prefix) {
    at = std::strlen(prefix);
    if (at >= SHARED_NAME_SIZE) at = SHARED_NAME_SIZE - 1;
    std::memcpy(out, prefix, at);
  }
  out[at] = 0;
  if (!path || limit <= 0) return;
  // A prefix of 10 bytes leaves 249 for the path, the last byte being kept for the terminator.
  size_t room = SHARED_NAME_SIZE - 1 - at;
  size_t most = static_cast<size_t>(limit) < room ? static_cast<size_t>(limit) : room;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(path);
  size_t i = 0;
  while (p[i] && i < most) {
    if (IsLeadByte(p[i]) && p[i + 1]) {
      // With room for 3 bytes and 2 used, a double-byte character ends the copy here.
      if (i + 2 > most) break;
      out[at++] = static_cast<char>(p[i]);
      out[at++] = static_cast<char>(p[i + 1]);
      i += 2;
      continue;
    }
    out[at++] = p[i] == '\\' ? '_' : static_cast<char>(p[i]);
    ++i;
  }
  out[at] = 0;
}

void MakeUserSharedName(char* out, const char* name, unsigned variant) {
  if (!out) return;
  std::snprintf(out, SHARED_NAME_SIZE, "%s", name ? name : "");
  if (variant == 0) return;
  char user[SHARED_NAME_SIZE] = {};
  DWORD size = sizeof user;
  size_t at = std::strlen(out);
  if (GetUserNameA(user, &size)) {
    user[sizeof user - 1] = 0;
    at += std::snprintf(out + at, SHARED_NAME_SIZE - at, "_%s", user);
    // snprintf returns the length it wanted to write, so a cut result is pulled back to the
    // terminator; otherwise the remaining size below would wrap round.
    if (at >= SHARED_NAME_SIZE) at = SHARED_NAME_SIZE - 1;
  }
  if (variant >= 2 && variant <= kLastVariant) {
    std::snprintf(out + at, SHARED_NAME_SIZE - at, "_%u", variant - 2);
  }
}

HANDLE QbOpenFileMapping(DWORD access, BOOL inherit, const char* name, BOOL perUser) {
  char shared[SHARED_NAME_SIZE];
  for (unsigned v = perUser ? kFirstUserVariant : 0; v <= kLastVariant; ++v) {
    MakeUserSharedName(shared, name, v);
    if (HANDLE h = OpenFileMapping(access, inherit, shared)) return h;
  }
  return nullptr;
}

HANDLE QbCreateFileMapping(HANDLE file, SECURITY_ATTRIBUTES* attributes, DWORD protection,
                           DWORD sizeHigh, DWORD sizeLow, const char* name, BOOL perUser) {
  char shared[SHARED_NAME_SIZE];
  // Any failure moves on to the next variant. A shared name gets up to 12 attempts, a per-user one
  // 11, as it skips the bare name.
  for (unsigned v = perUser ? kFirstUserVariant : 0; v <= kLastVariant; ++v) {
    MakeUserSharedName(shared, name, v);
    if (HANDLE h = CreateFileMapping(file, attributes, protection, sizeHigh, sizeLow, shared)) {
      vistaLowSet(shared);
      return h;
    }
  }
  return nullptr;
}

HANDLE QB_CreateMutex(SECURITY_ATTRIBUTES* attributes, BOOL initialOwner, const char* name) {
  HANDLE h = CreateMutex(attributes, initialOwner, name);
  // The handle is returned even if labelling fails.
  if (h) vistaLowSet(name);
  return h;
}

BOOL vistaLowSet(const char* name) {
  if (!IsLILObjectMode()) return TRUE;
  if (GetWinVersion() <= 0x5FF || !name) return FALSE;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  // The string describes a system ACL with one mandatory label: low integrity, no write-up.
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorA("S:(ML;;NW;;;LW)", 1, &descriptor,
                                                            nullptr)) {
    return FALSE;
  }
  BOOL present = FALSE, defaulted = FALSE;
  PACL sacl = nullptr;
  BOOL ok = FALSE;
  if (GetSecurityDescriptorSacl(descriptor, &present, &sacl, &defaulted)) {
    char object[SHARED_NAME_SIZE];
    std::snprintf(object, sizeof object, "%s", name);
    ok = SetNamedSecurityInfoA(object, SE_KERNEL_OBJECT, LABEL_SECURITY_INFORMATION, nullptr,
                               nullptr, nullptr, sacl) == 0;
  }
  // The sacl pointer refers into the descriptor, so this must come after its last use.
  LocalFree(descriptor);
  return ok;
}
