// Loading the client configuration files into the store.
#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "clickpalette/cm_conf.h"

namespace {

// Used only when QUIBCONFDIR is unset or empty.
const char kSystemFolder[] = "/etc/opt/quibx3";
const char kClientFile[] = "quibx3client.cf";
const char kServerFile[] = "quibx3server.cf";
const char kUserFile[] = ".quibx3client.cf";

// open is variadic, so its address does not fit the two-argument pointer in CmcnfFileOps; the
// wrapper gives it the exact signature.
int LocalOpen(const char* path, int flags) { return open(path, flags); }
int LocalStatus(int fd, struct stat* st) { return fstat(fd, st); }
ssize_t LocalRead(int fd, void* buffer, size_t count) { return read(fd, buffer, count); }
int LocalClose(int fd) { return close(fd); }

const CmcnfFileOps kLocalOps = {LocalOpen, LocalStatus, LocalRead, LocalClose};

// Copies the bytes from begin up to but not including end. An empty range gives an empty string,
// so null means only that memory ran out.
char* CopyRange(const char* begin, const char* end) {
  size_t n = static_cast<size_t>(end - begin);
  char* copy = static_cast<char*>(malloc(n + 1));
  if (!copy) return nullptr;
  memcpy(copy, begin, n);
  copy[n] = '\0';
  return copy;
}

// The section of that name, or a new one at the head of the list.
CmcnfSection* OpenSection(CmcnfStore* store, const char* begin, const char* end) {
  size_t n = static_cast<size_t>(end - begin);
  for (CmcnfSection* s = store->sections; s; s = s->next) {
    // The name in the file has no NUL of its own, so length and bytes are both compared. A
    // repeated header reopens the existing section, which lets the user's file add to sections of
    // the system file.
    if (strlen(s->name) == n && memcmp(s->name, begin, n) == 0) return s;
  }
  CmcnfSection* s = static_cast<CmcnfSection*>(calloc(1, sizeof(CmcnfSection)));
  if (!s) return nullptr;
  s->name = CopyRange(begin, end);
  if (!s->name) {
    free(s);
    return nullptr;
  }
  s->next = store->sections;
  store->sections = s;
  return s;
}

// Adds key=value at the head of the section; nothing is trimmed.
bool AddItem(CmcnfSection* section, const char* begin, const char* end) {
  // Only the first equals sign splits the line: "a=b=c" has key "a" and value "b=c". A line
  // without one becomes a key with an empty value.
  const char* equals = static_cast<const char*>(memchr(begin, '=', static_cast<size_t>(end - begin)));
  CmcnfItem* item = static_cast<CmcnfItem*>(calloc(1, sizeof(CmcnfItem)));
  if (!item) return false;
  item->key = CopyRange(begin, equals ? equals : end);
  item->value = equals ? CopyRange(equals + 1, end) : CopyRange(end, end);
  // The item is linked only after both copies exist, so a failure leaves the section's list as it
  // was.
  if (!item->key || !item->value) {
    free(item->key);
    free(item->value);
    free(item);
    return false;
  }
  item->next = section->items;
  section->items = item;
  return true;
}

// Reads the whole file, NUL-terminated; null when it cannot be read.
char* ReadWhole(const char* path, const CmcnfFileOps* ops, bool* outOfMemory) {
  int fd = ops->open(path, O_RDONLY);
  if (fd < 0) return nullptr;
  struct stat st;
  char* buffer = nullptr;
  if (ops->status(fd, &st) == 0 && st.st_size >= 0) {
    size_t size = static_cast<size_t>(st.st_size);
    buffer = static_cast<char*>(malloc(size + 1));
    if (!buffer) {
      *outOfMemory = true;
    } else {
      size_t got = 0;
      while (got < size) {
        ssize_t n = ops->read(fd, buffer + got, size - got);
        // A read error discards what was read, and the caller then treats the file as absent.
        if (n < 0) {
          free(buffer);
          buffer = nullptr;
          break;
        }
        if (n == 0) break;  // the file shrank: take what is there
        got += static_cast<size_t>(n);
      }
      // The end is set from the bytes received, which can be fewer than the size reported.
      if (buffer) buffer[got] = '\0';
    }
  }
  ops->close(fd);
  return buffer;
}

// Tries HOME, then the account named by LOGNAME or USER, then the account of the real user id. An
// empty result makes Cmcnf_Init skip the user's file.
std::string HomeFolder() {
  const char* home = getenv("HOME");
  if (home && home[0]) return home;
  const char* name = getenv("LOGNAME");
  if (!name || !name[0]) name = getenv("USER");
  const struct passwd* pw = nullptr;
  if (name && name[0]) {
    pw = getpwnam(name);
    // A name from the environment counts only if it belongs to the user running the process.
    if (pw && pw->pw_uid != getuid()) pw = nullptr;
  }
  if (!pw) pw = getpwuid(getuid());
  return pw && pw->pw_dir ? pw->pw_dir : "";
}

}  // namespace

const CmcnfFileOps* Cmcnf_PeekLocalCfFile() { return &kLocalOps; }

int CmcnfP_LoadFile(CmcnfStore* store, const char* path, const CmcnfFileOps* ops) {
  bool outOfMemory = false;
  char* text = ReadWhole(path, ops, &outOfMemory);
  if (!text) return outOfMemory ? -1 : 0;
  int result = 0;
  CmcnfSection* current = nullptr;
  char* p = text;
  while (*p && result == 0) {
    // Skips blank lines too; at the end of the text this stops on the NUL, which the switch
    // accepts as an empty line.
    p += strspn(p, "\r\n");
    char* end = p + strcspn(p, "\r\n");
    // Only the very first character decides, so an indented "#" or "[" line is taken as an item.
    switch (*p) {
      case '\0':
      case '#':
      case ';':
        break;
      case '[': {
        // Text after the bracket is ignored; without a closing bracket the name runs to the end of
        // the line.
        char* close = static_cast<char*>(memchr(p + 1, ']', static_cast<size_t>(end - p - 1)));
        current = OpenSection(store, p + 1, close ? close : end);
        if (!current) result = -1;
        break;
      }
      default:
        // Item lines before the first section line are ignored.
        if (current && !AddItem(current, p, end)) result = -1;
        break;
    }
    p = end;
  }
  free(text);
  return result;
}

int Cmcnf_Init(CmcnfStore* store, int server, const CmcnfFileOps* ops) {
  CmcnfStore* target = CmcnfP_Resolve(store);
  if (!target) return -1;
  if (!ops) ops = &kLocalOps;
  // Emptying comes before loading, so strings fetched earlier from this store become invalid here.
  // After a return of -1 the store may hold part of the files.
  Cmcnf_Term(target);
  const char* folder = getenv("QUIBCONFDIR");
  std::string path = (folder && folder[0]) ? folder : kSystemFolder;
  path += "/";
  path += server ? kServerFile : kClientFile;
  if (CmcnfP_LoadFile(target, path.c_str(), ops) < 0) return -1;
  if (!server) {
    std::string home = HomeFolder();
    if (!home.empty()) {
      // Read after the system file: its items land in front of the system
      // file's, so the user's value of a key wins.
      if (CmcnfP_LoadFile(target, (home + "/" + kUserFile).c_str(), ops) < 0) return -1;
    }
  }
  return 0;
}
