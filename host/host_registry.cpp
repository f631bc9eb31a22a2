#include "host/host_registry.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "common/nsio.h"
#include "host/host_config.h"
#include "host/host_file_manager.h"

namespace quibhost {

const char kQuibRegistryFileName[] = "quibhost.reg";

namespace {

// Win32 error codes the operations answer.
enum : LONG {
  kSuccess = 0,
  kNotFound = 2,
  kPathNotFound = 3,
  kAccessDenied = 5,
  kInvalidHandle = 6,
  kInvalidParameter = 87,
  kMoreData = 234,
  kBadStore = 1009,
  kCannotWrite = 1013,
  kCannotRead = 1016,
};

enum : DWORD { kTypeText = 1, kTypeNumber = 4 };
// Access bit that allows writing and deleting values.
const DWORD kKeySetValue = 0x0002;
// Dispositions of the create operation.
const DWORD kCreatedNewKey = 1;
const DWORD kOpenedExistingKey = 2;

const uintptr_t kCurrentUser = 0x80000001u;
const uintptr_t kLocalMachine = 0x80000002u;

// The store file, line by line ('#' lines are comments):
//
//   quibhost-registry 1
//   key HKCU "Software\Maker\Product\1.0"
//   value "Count" 4 "%03%00%00%00"
//   value "File0" 1 "main.dic%00"
//
// "key" names a key by its root (HKCU or HKLM) and its path below the root
// (empty for the root itself); the "value" lines after it are that key's values: name, type, and the data
// bytes exactly as written (their size is the size given when writing). The
// empty name is the key's default value. Quoted fields escape every byte
// that is not printable ASCII, and also space, '"' and '%', as %XX (two hex
// digits), so a field never holds a space and the file is plain ASCII.
const char kHeader[] = "quibhost-registry 1";

struct Value {
  std::string name;
  DWORD type = 0;
  std::string data;
};

std::string Folded(const std::string& s) {
  std::string out = s;
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

struct Key {
  std::string root;  // "HKCU" or "HKLM"
  std::string path;  // components joined by '\', as first created
  std::map<std::string, Value> values;  // by folded name
};

// Keys by folded "ROOT\path".
typedef std::map<std::string, Key> Store;

std::string KeyId(const std::string& root, const std::string& path) {
  return root + "\\" + Folded(path);
}

std::string Escape(const std::string& s) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c <= 0x20 || c >= 0x7F || c == '"' || c == '%') {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool Unescape(const std::string& field, std::string* out) {
  if (field.size() < 2 || field.front() != '"' || field.back() != '"') return false;
  out->clear();
  for (size_t i = 1; i + 1 < field.size(); ++i) {
    char c = field[i];
    if (c == '"') return false;
    if (c != '%') {
      *out += c;
      continue;
    }
    if (i + 3 >= field.size()) return false;  // "%XX" must end before the quote
    int hi = HexDigit(field[i + 1]);
    int lo = HexDigit(field[i + 2]);
    if (hi < 0 || lo < 0) return false;
    *out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return true;
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  size_t pos = 0;
  while (pos <= line.size()) {
    size_t space = line.find(' ', pos);
    if (space == std::string::npos) space = line.size();
    fields.push_back(line.substr(pos, space - pos));
    pos = space + 1;
  }
  return fields;
}

bool ParseStore(const std::string& text, Store* store) {
  store->clear();
  Key* current = nullptr;
  bool header_seen = false;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) return false;  // a cut-off last line
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    if (line.empty() || line[0] == '#') continue;
    if (!header_seen) {
      if (line != kHeader) return false;
      header_seen = true;
      continue;
    }
    std::vector<std::string> f = Fields(line);
    if (f[0] == "key" && f.size() == 3) {
      std::string path;
      if ((f[1] != "HKCU" && f[1] != "HKLM") || !Unescape(f[2], &path)) {
        return false;
      }
      Key& key = (*store)[KeyId(f[1], path)];
      key.root = f[1];
      key.path = path;
      current = &key;
    } else if (f[0] == "value" && f.size() == 4 && current) {
      Value v;
      if (!Unescape(f[1], &v.name) || !Unescape(f[3], &v.data)) return false;
      if (f[2] == "1") {
        v.type = kTypeText;
      } else if (f[2] == "4" && v.data.size() == 4) {
        v.type = kTypeNumber;
      } else {
        return false;
      }
      current->values[Folded(v.name)] = v;
    } else {
      return false;
    }
  }
  return header_seen || text.empty();
}

std::string FormatStore(const Store& store) {
  std::string text = "# Registry store of the quibx3 development host.\n";
  text += kHeader;
  text += '\n';
  for (const auto& entry : store) {
    const Key& key = entry.second;
    text += "key " + key.root + " " + Escape(key.path) + "\n";
    for (const auto& v : key.values) {
      text += "value " + Escape(v.second.name) + " " + std::to_string(v.second.type) + " " +
              Escape(v.second.data) + "\n";
    }
  }
  return text;
}

std::string StorePath(const std::string& folder) {
  std::string path = folder;
  if (path.empty() || path.back() != '/') path += '/';
  return path + kQuibRegistryFileName;
}

// The last store read from each folder, with the text it was parsed from
// and the file's status then: a session reads its settings a few hundred
// times as it starts. A file whose status is unchanged is not read again
// once it had been left alone for a while before it was read (its times
// were then older than the read by more than a clock tick, so any later
// write gives it other times); a younger one is read again, and parsed
// again only when its text changed. Used with the registry mutex held.
struct ParsedStore {
  std::string text;
  std::shared_ptr<const Store> store;
  struct stat st;
  bool settled = false;
};
constexpr size_t kParsedFolders = 4;
std::map<std::string, ParsedStore>& ParsedStores() {
  static std::map<std::string, ParsedStore>* parsed = new std::map<std::string, ParsedStore>;
  return *parsed;
}

// Whether both times of the file lie a second or more before `now`.
bool LeftAlone(const struct stat& st, const timespec& now) {
  return st.st_mtim.tv_sec + 1 < now.tv_sec && st.st_ctim.tv_sec + 1 < now.tv_sec;
}

LONG ReadStore(const std::string& folder, std::shared_ptr<const Store>* out) {
  static const std::shared_ptr<const Store> kEmpty = std::make_shared<const Store>();
  const std::string path = StorePath(folder);
  auto last = ParsedStores().find(folder);
  struct stat now_st;
  if (last != ParsedStores().end() && last->second.settled && stat(path.c_str(), &now_st) == 0 &&
      nsio::SameFileStatus(now_st, last->second.st)) {
    *out = last->second.store;
    return kSuccess;
  }
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) return kCannotRead;
    *out = kEmpty;
    return kSuccess;
  }
  struct stat st;
  timespec now;
  if (fstat(fd, &st) != 0 || clock_gettime(CLOCK_REALTIME, &now) != 0) {
    close(fd);
    return kCannotRead;
  }
  std::string text;
  char buffer[8192];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      close(fd);
      return kCannotRead;
    }
    if (n == 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  // A few folders at a time: a run of fresh sessions may give each a user
  // folder of its own.
  auto& stores = ParsedStores();
  if (stores.count(folder) == 0 && stores.size() >= kParsedFolders) stores.clear();
  ParsedStore& parsed = stores[folder];
  if (parsed.store == nullptr || parsed.text != text) {
    // The old store goes before the new one is made, so that its memory
    // serves the new one.
    parsed.store.reset();
    parsed.text.clear();
    auto store = std::make_shared<Store>();
    if (!ParseStore(text, store.get())) {
      ParsedStores().erase(folder);
      return kBadStore;
    }
    parsed.text = std::move(text);
    parsed.store = std::move(store);
  }
  parsed.st = st;
  parsed.settled = LeftAlone(st, now);
  *out = parsed.store;
  return kSuccess;
}

LONG LoadStore(const std::string& folder, Store* store) {
  store->clear();
  std::shared_ptr<const Store> read;
  const LONG rc = ReadStore(folder, &read);
  if (rc == kSuccess) *store = *read;
  return rc;
}

// Creates the folder and its missing parents, 0700 each.
bool MakeFolders(const std::string& folder) {
  std::string path;
  size_t pos = 0;
  while (pos <= folder.size()) {
    size_t slash = folder.find('/', pos);
    if (slash == std::string::npos) slash = folder.size();
    path = folder.substr(0, slash);
    pos = slash + 1;
    if (path.empty()) continue;
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat st;
  return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool WriteAll(int fd, const std::string& text) {
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

std::atomic<unsigned> g_temp_counter{0};

// The store and the cause of the last save that failed, for a message
// that names them (the error code alone says only that it failed); kept
// under g_registry_mutex, which every save holds.
std::string g_write_failure;

LONG CannotWrite(const std::string& path, int error) {
  g_write_failure = path + ": " + FileErrorText(error);
  return kCannotWrite;
}

LONG SaveStore(const std::string& folder, const Store& store) {
  const std::string text = FormatStore(store);
  std::string target = StorePath(folder);
  // A change that leaves the text as the file holds it writes nothing (a
  // session sets the same values every time it starts).
  const auto parsed = ParsedStores().find(folder);
  struct stat st;
  if (parsed != ParsedStores().end() && parsed->second.text == text && stat(target.c_str(), &st) == 0 &&
      nsio::SameFileStatus(st, parsed->second.st))
    return kSuccess;
  if (!MakeFolders(folder)) return CannotWrite(folder, errno);
  std::string temp = target + ".tmp." + std::to_string(getpid()) + "." +
                     std::to_string(++g_temp_counter);
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return CannotWrite(target, errno);
  bool ok = WriteAll(fd, text) && fsync(fd) == 0;
  int error = errno;
  if (close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (!ok || rename(temp.c_str(), target.c_str()) != 0) {
    if (ok) error = errno;
    unlink(temp.c_str());
    return CannotWrite(target, error);
  }
  // The rename itself reaches the disk with the folder.
  int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return kSuccess;
}

// An open key: which store, which key, what it may do.
struct OpenKey {
  std::string folder;
  std::string root;
  std::string path;
  DWORD access = 0;
};

// Key handles and the stores are process-wide, because the table's
// functions take no context; g_registry_mutex guards the handle map and
// every load-change-save of a store.
std::mutex g_registry_mutex;
std::map<uintptr_t, OpenKey>& Handles() {
  static std::map<uintptr_t, OpenKey> handles;
  return handles;
}
uintptr_t g_next_handle = 0x100;

bool IsRoot(HKEY key) {
  uintptr_t k = reinterpret_cast<uintptr_t>(key);
  return k == kCurrentUser || k == kLocalMachine;
}

std::string RootName(HKEY key) {
  return reinterpret_cast<uintptr_t>(key) == kCurrentUser ? "HKCU" : "HKLM";
}

// Joins a base path and a subkey path, dropping empty components.
std::string JoinPath(const std::string& base, const char* subkey) {
  std::string out = base;
  std::string sub = subkey ? subkey : "";
  size_t pos = 0;
  while (pos <= sub.size()) {
    size_t sep = sub.find('\\', pos);
    if (sep == std::string::npos) sep = sub.size();
    if (sep > pos) {
      if (!out.empty()) out += '\\';
      out.append(sub, pos, sep - pos);
    }
    pos = sep + 1;
  }
  return out;
}

// Resolves a key argument (a predefined root or an open handle) into the
// key it names; `folder` is the store folder for a root (empty: the
// configured users' folder). Called with the mutex held.
LONG Resolve(HKEY key, const char* folder, OpenKey* out) {
  if (IsRoot(key)) {
    out->root = RootName(key);
    out->path.clear();
    out->access = ~0u;
    if (folder && *folder) {
      out->folder = folder;
    } else if (!ActiveConfigValue("ModulePath", "UsersDir", &out->folder) ||
               out->folder.empty()) {
      return kPathNotFound;
    }
    return kSuccess;
  }
  auto it = Handles().find(reinterpret_cast<uintptr_t>(key));
  if (it == Handles().end()) return kInvalidHandle;
  *out = it->second;
  return kSuccess;
}

// Holds a store's folder locked against the changes of other processes
// (the mutex keeps out the threads of this one) from the load of a change
// to its save, so that two processes changing one store lose neither's
// change. The lock is on the folder itself (flock), which the save's
// rename leaves in place; it goes with the descriptor.
class StoreLock {
 public:
  // `create`: the folder is made first when missing (a change saves into it).
  StoreLock(const std::string& folder, bool create) {
    if (create) MakeFolders(folder);
    fd_ = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;  // no folder: nothing stored to guard
    while (flock(fd_, LOCK_EX) != 0) {
      if (errno != EINTR) {
        close(fd_);
        fd_ = -1;
        return;
      }
    }
  }
  ~StoreLock() {
    if (fd_ >= 0) close(fd_);
  }
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;

 private:
  int fd_ = -1;
};

// Resolves a key argument as Resolve does, checks that the key was opened
// with every `required` access bit, and loads the store of its folder; a
// change (`lock` given) first takes the folder's lock into `lock`.
// Called with the mutex held.
LONG ResolveAndLoad(HKEY key, const char* folder, DWORD required, OpenKey* out, Store* store,
                    std::unique_ptr<StoreLock>* lock = nullptr, bool create = false) {
  LONG rc = Resolve(key, folder, out);
  if (rc != kSuccess) return rc;
  if ((out->access & required) != required) return kAccessDenied;
  if (lock != nullptr) lock->reset(new StoreLock(out->folder, create));
  return LoadStore(out->folder, store);
}

// The same for a reading that changes nothing: the store as last parsed.
LONG ResolveAndRead(HKEY key, const char* folder, OpenKey* out, std::shared_ptr<const Store>* store) {
  LONG rc = Resolve(key, folder, out);
  if (rc != kSuccess) return rc;
  return ReadStore(out->folder, store);
}

HKEY NewHandle(const OpenKey& key) {
  uintptr_t id = g_next_handle++;
  Handles()[id] = key;
  return reinterpret_cast<HKEY>(id);
}

bool KeyExists(const Store& store, const OpenKey& key) {
  return key.path.empty() || store.count(KeyId(key.root, key.path)) != 0;
}

// Slot 0.
LONG OpenKeyEntry(HKEY key, const char* subkey, DWORD, DWORD access, HKEY* out,
                  const char* user_folder, NSIO_MNG*) {
  if (!out) return kInvalidParameter;
  *out = nullptr;
  std::lock_guard<std::mutex> lock(g_registry_mutex);
  OpenKey opened;
  std::shared_ptr<const Store> store;
  LONG rc = ResolveAndRead(key, user_folder, &opened, &store);
  if (rc != kSuccess) return rc;
  opened.path = JoinPath(opened.path, subkey);
  opened.access = access;
  if (!KeyExists(*store, opened)) return kNotFound;
  *out = NewHandle(opened);
  return kSuccess;
}

// Slot 1.
LONG CloseKeyEntry(HKEY key, NSIO_MNG*) {
  if (IsRoot(key)) return kSuccess;
  std::lock_guard<std::mutex> lock(g_registry_mutex);
  return Handles().erase(reinterpret_cast<uintptr_t>(key)) ? kSuccess : kInvalidHandle;
}

// Slot 2.
LONG QueryValueEntry(HKEY key, const char* name, DWORD*, DWORD* type, BYTE* data, DWORD* size,
                     NSIO_MNG*) {
  if (data && !size) return kInvalidParameter;
  std::lock_guard<std::mutex> lock(g_registry_mutex);
  OpenKey k;
  std::shared_ptr<const Store> store;
  LONG rc = ResolveAndRead(key, nullptr, &k, &store);
  if (rc != kSuccess) return rc;
  auto found = store->find(KeyId(k.root, k.path));
  if (found == store->end()) return kNotFound;
  auto v = found->second.values.find(Folded(name ? name : ""));
  if (v == found->second.values.end()) return kNotFound;
  const std::string& bytes = v->second.data;
  if (type) *type = v->second.type;
  if (!size) return kSuccess;
  DWORD needed = static_cast<DWORD>(bytes.size());
  if (data && *size < needed) {
    *size = needed;
    return kMoreData;
  }
  if (data && needed) memcpy(data, bytes.data(), needed);
  *size = needed;
  return kSuccess;
}

// Slot 3.
LONG CreateKeyEntry(HKEY key, const char* subkey, DWORD, char*, DWORD, DWORD access,
                    SECURITY_ATTRIBUTES*, HKEY* out, DWORD* disposition, NSIO_MNG*) {
  if (!out || !subkey) return kInvalidParameter;
  *out = nullptr;
  std::lock_guard<std::mutex> lock(g_registry_mutex);
  OpenKey created;
  Store store;
  std::unique_ptr<StoreLock> changing;
  LONG rc = ResolveAndLoad(key, nullptr, 0, &created, &store, &changing, true);
  if (rc != kSuccess) return rc;
  created.path = JoinPath(created.path, subkey);
  created.access = access;
  bool existed = KeyExists(store, created);
  if (!existed) {
    // Every missing key along the path is made, so each has its parent.
    std::string path;
    size_t pos = 0;
    while (pos <= created.path.size()) {
      size_t sep = created.path.find('\\', pos);
      if (sep == std::string::npos) sep = created.path.size();
      path = created.path.substr(0, sep);
      pos = sep + 1;
      Key& k = store[KeyId(created.root, path)];
      if (k.root.empty()) {
        k.root = created.root;
        k.path = path;
      }
    }
    rc = SaveStore(created.folder, store);
    if (rc != kSuccess) return rc;
  }
  if (disposition) *disposition = existed ? kOpenedExistingKey : kCreatedNewKey;
  *out = NewHandle(created);
  return kSuccess;
}

// Slot 4.
LONG SetValueEntry(HKEY key, const char* name, DWORD, DWORD type, const BYTE* data, DWORD size,
                   NSIO_MNG*) {
  if (type != kTypeText && type != kTypeNumber) return kInvalidParameter;
  if (type == kTypeNumber && size != 4) return kInvalidParameter;
  if (!data && size > 0) return kInvalidParameter;
  std::lock_guard<std::mutex> lock(g_registry_mutex);
  OpenKey k;
  Store store;
  std::unique_ptr<StoreLock> changing;
  LONG rc = ResolveAndLoad(key, nullptr, kKeySetValue, &k, &store, &changing, true);
  if (rc != kSuccess) return rc;
  Key& target = store[KeyId(k.root, k.path)];
  if (target.root.empty()) {
    // A root's own values live under an empty path; any other key must
    // exist already.
    if (!k.path.empty()) return kNotFound;
    target.root = k.root;
  }
  Value v;
  v.name = name ? name : "";
  v.type = type;
  v.data.assign(reinterpret_cast<const char*>(data), size);
  target.values[Folded(v.name)] = v;
  return SaveStore(k.folder, store);
}

// Slot 5.
LONG DeleteValueEntry(HKEY key, const char* name, NSIO_MNG*) {
  std::lock_guard<std::mutex> lock(g_registry_mutex);
  OpenKey k;
  Store store;
  std::unique_ptr<StoreLock> changing;
  LONG rc = ResolveAndLoad(key, nullptr, kKeySetValue, &k, &store, &changing);
  if (rc != kSuccess) return rc;
  auto found = store.find(KeyId(k.root, k.path));
  if (found == store.end()) return kNotFound;
  if (found->second.values.erase(Folded(name ? name : "")) == 0) return kNotFound;
  return SaveStore(k.folder, store);
}

}  // namespace

std::string RegistryWriteFailure() {
  std::lock_guard<std::mutex> lock(g_registry_mutex);
  return g_write_failure;
}

LONG ReadUserKeyValues(const char* path, std::map<std::string, RegistryValue>* values) {
  values->clear();
  std::lock_guard<std::mutex> lock(g_registry_mutex);
  OpenKey opened;
  std::shared_ptr<const Store> store;
  LONG rc = ResolveAndRead(reinterpret_cast<HKEY>(kCurrentUser), nullptr, &opened, &store);
  if (rc != kSuccess) return rc;
  opened.path = JoinPath(opened.path, path);
  if (!KeyExists(*store, opened)) return kNotFound;
  auto found = store->find(KeyId(opened.root, opened.path));
  if (found == store->end()) return kSuccess;
  for (const auto& v : found->second.values) {
    RegistryValue& value = (*values)[v.first];
    value.type = v.second.type;
    value.data = v.second.data;
  }
  return kSuccess;
}

std::string RegistryNameKey(const std::string& name) { return Folded(name); }

tagWINREG_FUNCTBL* RegistryTable() {
  static tagWINREG_FUNCTBL table = {OpenKeyEntry,   CloseKeyEntry, QueryValueEntry,
                                    CreateKeyEntry, SetValueEntry, DeleteValueEntry};
  return &table;
}

}  // namespace quibhost
