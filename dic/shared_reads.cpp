#include "dic/shared_reads.h"

#include <time.h>

#include <cstring>
#include <deque>
#include <memory>
#include <new>
#include <mutex>
#include <unordered_map>

namespace shared_reads {

namespace {

struct Key {
  FileIdentity file;
  uint32_t offset;
  uint32_t size;

  bool operator==(const Key& o) const {
    return file.dev == o.file.dev && file.ino == o.file.ino && file.size == o.file.size &&
           file.mtimeSec == o.file.mtimeSec && file.mtimeNsec == o.file.mtimeNsec &&
           file.ctimeSec == o.file.ctimeSec && file.ctimeNsec == o.file.ctimeNsec &&
           offset == o.offset && size == o.size;
  }
};

struct KeyHash {
  size_t operator()(const Key& k) const {
    uint64_t h = k.file.ino * 0x9E3779B97F4A7C15ull;
    h ^= (k.file.dev + (static_cast<uint64_t>(k.offset) << 20) + k.size) * 0xC2B2AE3D27D4EB4Full;
    h ^= static_cast<uint64_t>(k.file.mtimeNsec) + static_cast<uint64_t>(k.file.ctimeNsec);
    return static_cast<size_t>(h ^ (h >> 29));
  }
};

// The kept bytes lie one after another in a ring of kMaxBytes, made once:
// the oldest go first, and the process's heap is never cut into pieces by
// them. The sessions' threads read through it at once: one lock guards the
// whole, held for a copy of at most kMaxRead bytes.
struct Store {
  struct Slot {
    Key key;
    size_t pos;
  };
  std::mutex lock;
  std::unique_ptr<unsigned char[]> ring;  // kMaxBytes, untouched until used
  size_t head = 0;                        // where the next read goes
  std::deque<Slot> slots;                 // oldest first
  std::unordered_map<Key, size_t, KeyHash> index;  // to the place in the ring
  size_t bytes = 0;

  void DropOldest() {
    index.erase(slots.front().key);
    bytes -= slots.front().key.size;
    slots.pop_front();
  }
};

// Made when the library is loaded and freed when it is unloaded; a read
// made later (from another library's teardown) finds nothing and keeps
// nothing.
Store* g_store = new Store;
struct Reaper {
  ~Reaper() {
    delete g_store;
    g_store = nullptr;
  }
} g_reaper;

}  // namespace

FileIdentity IdentityOf(const struct stat& st) {
  FileIdentity id;
  id.valid = true;
  id.dev = static_cast<uint64_t>(st.st_dev);
  id.ino = static_cast<uint64_t>(st.st_ino);
  id.size = static_cast<int64_t>(st.st_size);
  id.mtimeSec = st.st_mtim.tv_sec;
  id.mtimeNsec = st.st_mtim.tv_nsec;
  id.ctimeSec = st.st_ctim.tv_sec;
  id.ctimeNsec = st.st_ctim.tv_nsec;
  return id;
}

FileIdentity StableIdentityOf(const struct stat& st) {
  struct timespec now;
  if (clock_gettime(CLOCK_REALTIME, &now) != 0) return FileIdentity();
  const auto settled = [&now](const struct timespec& t) {
    return t.tv_sec <= now.tv_sec - kSettledSeconds;
  };
  if (!settled(st.st_mtim) || !settled(st.st_ctim)) return FileIdentity();
  return IdentityOf(st);
}

bool Find(const FileIdentity& file, uint32_t offset, uint32_t size, void* buffer) {
  if (!file.valid || size == 0 || size > kMaxRead || g_store == nullptr) return false;
  Store& s = *g_store;
  std::lock_guard<std::mutex> hold(s.lock);
  auto found = s.index.find(Key{file, offset, size});
  if (found == s.index.end()) return false;
  std::memcpy(buffer, s.ring.get() + found->second, size);
  return true;
}

void Keep(const FileIdentity& file, uint32_t offset, uint32_t size, const void* bytes) {
  if (!file.valid || size == 0 || size > kMaxRead || g_store == nullptr) return;
  const Key key{file, offset, size};
  Store& s = *g_store;
  std::lock_guard<std::mutex> hold(s.lock);
  // Another thread may have read the same bytes meanwhile.
  if (s.index.count(key) != 0) return;
  if (!s.ring) {
    s.ring.reset(new (std::nothrow) unsigned char[kMaxBytes]);
    if (!s.ring) return;
  }
  // Whatever is left of the last round lies at and after the head: what
  // the end of the ring cannot take goes, and the round starts again.
  if (s.head + size > kMaxBytes) {
    while (!s.slots.empty() && s.slots.front().pos >= s.head) s.DropOldest();
    s.head = 0;
  }
  while (!s.slots.empty() && s.slots.front().pos >= s.head && s.slots.front().pos < s.head + size) {
    s.DropOldest();
  }
  std::memcpy(s.ring.get() + s.head, bytes, size);
  s.slots.push_back(Store::Slot{key, s.head});
  s.index.emplace(key, s.head);
  s.head += size;
  s.bytes += size;
}

size_t KeptBytes() {
  if (g_store == nullptr) return 0;
  Store& s = *g_store;
  std::lock_guard<std::mutex> hold(s.lock);
  return s.bytes;
}

void ForgetAll() {
  if (g_store == nullptr) return;
  Store& s = *g_store;
  std::lock_guard<std::mutex> hold(s.lock);
  s.index.clear();
  s.slots.clear();
  s.head = 0;
  s.bytes = 0;
}

}  // namespace shared_reads
