// Profile-file calls of the Win32 emulation, over the installed store.
#include <atomic>
#include <cstring>
#include <string>

#include "platform/profile_store.h"
#include "platform/win_api.h"

namespace {

// See profile_store.h: set by tests before the code they run, read at each
// call.
std::atomic<CProfileStore*> g_pProfileStore{nullptr};

// The store for a call on `file`; null without a store or for a nameless
// file, which is never written.
CProfileStore* StoreFor(LPCSTR file) {
  if (!file || !*file) return nullptr;
  return g_pProfileStore.load();
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The value as a read gives it: blanks around it and one pair of enclosing
// quotation marks (double or single) taken off.
std::string Unquote(const std::string& raw) {
  size_t begin = 0;
  size_t end = raw.size();
  while (begin < end && IsBlank(raw[begin])) ++begin;
  while (end > begin && IsBlank(raw[end - 1])) --end;
  if (end - begin >= 2 && (raw[begin] == '"' || raw[begin] == '\'') && raw[end - 1] == raw[begin]) {
    ++begin;
    --end;
  }
  return raw.substr(begin, end - begin);
}

DWORD CopyCut(const char* text, LPSTR buffer, DWORD size) {
  size_t length = std::strlen(text);
  if (length > size - 1) length = size - 1;
  std::memcpy(buffer, text, length);
  buffer[length] = 0;
  return static_cast<DWORD>(length);
}

// Leading blanks, an optional sign, then decimal digits or "0x" and
// hexadecimal digits; the value wraps at 32 bits. No digits give 0.
UINT ParseInt(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  UINT value = 0;
  if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    for (i += 2; i < text.size(); ++i) {
      const char c = text[i];
      UINT digit;
      if (c >= '0' && c <= '9') {
        digit = static_cast<UINT>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        digit = static_cast<UINT>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        digit = static_cast<UINT>(c - 'A' + 10);
      } else {
        break;
      }
      value = value * 16 + digit;
    }
  } else {
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      value = value * 10 + static_cast<UINT>(text[i] - '0');
    }
  }
  return negative ? 0u - value : value;
}

}  // namespace

void SetProfileStore(CProfileStore* store) { g_pProfileStore.store(store); }

CProfileStore* GetProfileStore() { return g_pProfileStore.load(); }

bool ProfileFileExists(const char* path) {
  if (!path || !*path) return false;
  if (CProfileStore* store = g_pProfileStore.load()) return store->Exists(path);
  DWORD attributes = GetFileAttributes(path, nullptr, 0);
  return attributes != INVALID_FILE_ATTRIBUTES && attributes != FILE_ATTRIBUTE_DIRECTORY;
}

DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer,
                              DWORD size, LPCSTR file) {
  if (!buffer || size == 0) return 0;
  buffer[0] = 0;
  CProfileStore* store = StoreFor(file);
  // Listing the sections or keys (a null section or key) is not offered.
  if (!store || !section || !key) return 0;
  std::string raw;
  if (!store->Get(file, section, key, &raw))
    return CopyCut(defaultText ? defaultText : "", buffer, size);
  return CopyCut(Unquote(raw).c_str(), buffer, size);
}

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR file) {
  CProfileStore* store = StoreFor(file);
  if (!store || !section || !key) return 0;
  std::string raw;
  if (!store->Get(file, section, key, &raw)) return static_cast<UINT>(defaultValue);
  return ParseInt(Unquote(raw));
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR text, LPCSTR file) {
  CProfileStore* store = StoreFor(file);
  if (!store || !section) return 0;
  if (!key) return store->RemoveSection(file, section);
  return store->Set(file, section, key, text);
}

BOOL WritePrivateProfileSection(LPCSTR section, LPCSTR text, LPCSTR file) {
  CProfileStore* store = StoreFor(file);
  if (!store || !section || !text) return 0;
  // "key=value", each ending in a zero byte, and one more zero at the end;
  // an entry without "=" is no key and is left out.
  CProfileStore::Entries entries;
  for (const char* entry = text; *entry; entry += std::strlen(entry) + 1) {
    const char* equal = std::strchr(entry, '=');
    if (!equal) continue;
    entries.emplace_back(std::string(entry, equal), std::string(equal + 1));
  }
  return store->ReplaceSection(file, section, entries);
}
