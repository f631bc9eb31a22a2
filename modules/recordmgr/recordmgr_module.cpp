// The record manager's fifteen entry points (recordmgr_api.h) over record
// files held in memory: a file is read and checked whole when the first
// handle opens it, shared by the handles of the process that open it again,
// and written whole and atomically after each change (at close for a
// building handle). Callers open and close a file around every operation,
// so the last few files closed are kept as read, and opened again without
// reading while the file on disk is the same one: same device, inode, size
// and times, and the same header, whose CRC covers every record (times
// alone can miss a change made within one clock tick).
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

#include "modules/recordmgr/record_file.h"
#include "modules/recordmgr/recordmgr_entry.h"

namespace recordmgr {

namespace {

// One open or kept file, with a single copy of its records for all its handles. `orders` runs
// parallel to `file.keys` and names records by position instead of by pointer, so it survives the
// moves of the record vector. Values b, a, b at positions 1, 2, 3 give the order 2, 1, 3.
struct Shared {
  // As the first opener wrote it, and where changes are written; the maps use the FileKey of it
  // instead.
  std::string path;
  RecordFile file;
  // Per key, the positions in key order (equal values by position).
  std::vector<std::vector<uint32_t>> orders;
  // Open handles on this file; when the last one closes, it leaves g_files.
  int users = 0;
  bool pending = false;  // changes a building handle has not written yet
};

// `current` is a position, not a pointer, because another handle may delete that record meanwhile;
// each use looks it up again with RecordAt.
struct Handle {
  std::shared_ptr<Shared> shared;
  int mode = kModeRead;
  uint32_t current = 0;  // position of the current record, 0 none
};

// A closed file kept as read, with what identified it on disk then.
struct Kept {
  std::shared_ptr<Shared> shared;
  struct stat st;
  std::string header;
};
constexpr size_t kKeptRecordFiles = 8;

// Guards the maps, g_nextHandle and all that a Shared holds. The entry points take it once and the
// helpers expect it held; taking it again in a helper would deadlock.
std::mutex g_mutex;
std::map<short, Handle> g_handles;
// Files with open handles, by FileKey; g_kept holds closed ones under the same kind of key.
std::map<std::string, std::shared_ptr<Shared>> g_files;
std::map<std::string, Kept> g_kept;

// The first kHeaderSize bytes of a file ("" when it cannot be read).
std::string HeaderOf(const char* path) {
  std::string header(kHeaderSize, '\0');
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  // A file shorter than a header counts as unreadable, so a partial header is not compared.
  const bool ok = fd >= 0 && pread(fd, &header[0], header.size(), 0) == static_cast<ssize_t>(header.size());
  if (fd >= 0) close(fd);
  return ok ? header : std::string();
}

// The change time is compared as well, because a program can set the modification time back but
// not this one.
bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
         a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}
// The next number to try, from 1 to SHRT_MAX. 0 is left out because RM_Open2 uses it for "none
// found", and negative numbers because -1 reports failure.
short g_nextHandle = 1;
// Kept per thread, so that a call on another thread cannot replace the error before RM_Error reads
// it.
thread_local int t_error = kErrNone;

int Fail(int error) {
  t_error = error;
  return -1;
}
int Done() {
  t_error = kErrNone;
  return 0;
}

// The path a file is shared under: its real path when it exists.
std::string FileKey(const char* path) {
  char real[PATH_MAX];
  // Resolving the path makes links and different spellings of one file meet in the same Shared,
  // instead of in two copies that overwrite each other.
  return realpath(path, real) ? std::string(real) : std::string(path);
}

const uint8_t* KeyBytes(const Shared& s, size_t key, const Record& record) {
  // `start` counts from 1, so a key with start 5 begins at offset 4. The pointer holds only while
  // the record's bytes stay unchanged.
  return reinterpret_cast<const uint8_t*>(record.bytes.data()) + s.file.keys[key].start - 1;
}

const Record* RecordAt(const Shared& s, uint32_t position) {
  const auto& records = s.file.records;
  // Relies on the records being in position order. The pointer returned is good until the record
  // vector next changes.
  auto it = std::lower_bound(records.begin(), records.end(), position,
                             [](const Record& r, uint32_t p) { return r.position < p; });
  return it != records.end() && it->position == position ? &*it : nullptr;
}

// The first place in key `key`'s order not below (value, position).
std::vector<uint32_t>::const_iterator Place(const Shared& s, size_t key, const uint8_t* value,
                                            uint32_t position) {
  const KeyDesc& desc = s.file.keys[key];
  const std::vector<uint32_t>& order = s.orders[key];
  // Position 0 finds the first record with the value, and UINT32_MAX the place after the last one.
  // With a at 2 and b at 1 and 3, the order is 2, 1, 3: (b, 0) gives index 1, (b, 3) index 2 and
  // (b, UINT32_MAX) the end. Each position in the order must still have its record, as the result
  // of RecordAt is used unchecked.
  return std::lower_bound(order.begin(), order.end(), position, [&](uint32_t at, uint32_t p) {
    const int c = CompareKey(desc, KeyBytes(s, key, *RecordAt(s, at)), value);
    return c < 0 || (c == 0 && at < p);
  });
}

void BuildOrders(Shared* s) {
  s->orders.assign(s->file.keys.size(), {});
  for (size_t k = 0; k < s->file.keys.size(); ++k) {
    std::vector<uint32_t>& order = s->orders[k];
    order.reserve(s->file.records.size());
    for (const Record& r : s->file.records) order.push_back(r.position);
    const KeyDesc& desc = s->file.keys[k];
    // The positions go in ascending and the sort is stable, so equal values stay in position
    // order, which the search in Place takes for granted.
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
      return CompareKey(desc, KeyBytes(*s, k, *RecordAt(*s, a)), KeyBytes(*s, k, *RecordAt(*s, b))) < 0;
    });
  }
}

void Unorder(Shared* s, const Record& record) {
  for (size_t k = 0; k < s->orders.size(); ++k) {
    // The record must still be in the file with its old bytes, since its place is found by its key
    // value. Call this before changing or erasing it.
    auto at = Place(*s, k, KeyBytes(*s, k, record), record.position);
    s->orders[k].erase(s->orders[k].begin() + (at - s->orders[k].cbegin()));
  }
}

void Order(Shared* s, const Record& record) {
  for (size_t k = 0; k < s->orders.size(); ++k) {
    // The bytes must be the new ones and the position not yet in any order; Place then gives the
    // spot that keeps value and position ascending.
    auto at = Place(*s, k, KeyBytes(*s, k, record), record.position);
    s->orders[k].insert(s->orders[k].begin() + (at - s->orders[k].cbegin()), record.position);
  }
}

// Whether a unique key of `bytes` holds a value another record (not at
// `self`) holds already.
bool Taken(const Shared& s, const std::string& bytes, uint32_t self) {
  const auto* value = reinterpret_cast<const uint8_t*>(bytes.data());
  for (size_t k = 0; k < s.file.keys.size(); ++k) {
    const KeyDesc& desc = s.file.keys[k];
    if (desc.flags & kKeyDuplicates) continue;
    const uint8_t* v = value + desc.start - 1;
    // Starts at the first equal value and walks the whole run, because the record at `self` may
    // come before another that holds the same value.
    for (auto at = Place(s, k, v, 0); at != s.orders[k].end(); ++at) {
      if (CompareKey(desc, KeyBytes(s, k, *RecordAt(s, *at)), v) != 0) break;
      if (*at != self) return true;
    }
  }
  return false;
}

Handle* Find(short handle) {
  auto it = g_handles.find(handle);
  return it == g_handles.end() ? nullptr : &it->second;
}

// Copies a record into the caller's buffer; error 22 when it did not fit.
int Deliver(const Record& record, void* buffer, int* length) {
  // On entry `*length` is the room in the buffer, on return the bytes copied. A null buffer is
  // allowed with a room of 0.
  if (!length || *length < 0 || (!buffer && *length > 0)) return Fail(kErrArgument);
  const size_t room = static_cast<size_t>(*length);
  // A record of 100 bytes with room for 80 copies 80, sets the length to 80 and fails with
  // kErrShort; the full length is not reported. Callers have set the current record by then, so it
  // has moved even so.
  const size_t n = std::min(room, record.bytes.size());
  if (n) std::memcpy(buffer, record.bytes.data(), n);
  *length = static_cast<int>(n);
  return record.bytes.size() > room ? Fail(kErrShort) : Done();
}

// Applies a change to a file opened for update and writes it, or keeps it
// for a building handle; a failed write leaves the file as it was.
template <typename Fn>
int Apply(Handle* h, Fn change) {
  if (h->mode == kModeRead) return Fail(kErrReadOnly);
  Shared* s = h->shared.get();
  if (h->mode == kModeBuild) {
    // No copy is taken here, so a change must make all its checks before it alters anything, as
    // the ones for insert, update and delete do.
    const int error = change(s);
    if (error != kErrNone) return Fail(error);
    s->pending = true;
    return Done();
  }
  // Copies the whole file and its orders for each change, so the cost grows with the file; a
  // building handle avoids both this and the write.
  RecordFile before = s->file;
  std::vector<std::vector<uint32_t>> orders = s->orders;
  const uint32_t current = h->current;
  int error = change(s);
  // Writes all that is in memory, including what a building handle on the same file has not
  // written yet.
  if (error == kErrNone) error = WriteAtomically(s->path, FormatFile(s->file));
  if (error != kErrNone) {
    s->file = std::move(before);
    s->orders = std::move(orders);
    // An insert or a delete has moved the current record by now, so it goes back along with the
    // data.
    h->current = current;
    return Fail(error);
  }
  return Done();
}

bool ValidRecord(const Shared& s, const void* record, int length) {
  // The sign is checked before the cast, which would turn -1 into a huge size.
  return record && length >= 0 && RecordFits(s.file, static_cast<size_t>(length));
}

}  // namespace

}  // namespace recordmgr

using namespace recordmgr;

// Reading the error does not clear it; the next entry point called on this thread sets it anew.
RM_EXPORT int RM_Error() { return t_error; }

// Nothing is kept per login; the two calls only reset the error.
RM_EXPORT int RM_Login2(int, int) { return Done(); }
RM_EXPORT int RM_Logout2(int, int) { return Done(); }

RM_EXPORT int RM_Create2(const char* path, const void* fileDesc, int keyCount,
                         const void* keyDescs, const char* word, int existing, int) {
  if (!path || !*path) return Fail(kErrArgument);
  RecordFile file;
  const int error = DescribeFile(static_cast<const uint8_t*>(fileDesc), keyCount,
                                 static_cast<const uint8_t*>(keyDescs), &file);
  if (error != kErrNone) return Fail(error);
  std::lock_guard<std::mutex> lock(g_mutex);
  // Refused even when replacing, since the open handles would go on with the old records and write
  // them over the new file.
  if (g_files.count(FileKey(path))) return Fail(kErrInUse);
  if (existing != kCreateReplace && access(path, F_OK) == 0) return Fail(kErrExists);
  // A copy kept from the old file must not serve the new one.
  g_kept.erase(FileKey(path));
  // Must come before FormatFile, which puts the salt and digest in the header. The new file has no
  // records and is not left open.
  SetWord(&file, word);
  const int wrote = WriteAtomically(path, FormatFile(file));
  return wrote == kErrNone ? Done() : Fail(wrote);
}

RM_EXPORT short RM_Open2(const char* path, const char* word, int mode, int, int) {
  if (!path || !*path || (mode != kModeRead && mode != kModeUpdate && mode != kModeBuild)) {
    return static_cast<short>(Fail(kErrArgument));
  }
  std::lock_guard<std::mutex> lock(g_mutex);
  const std::string key = FileKey(path);
  std::shared_ptr<Shared> shared;
  auto found = g_files.find(key);
  auto kept = g_kept.find(key);
  struct stat st = {};
  if (found != g_files.end()) {
    // Shared as it stands in memory, without a look at the disk, so the new handle also sees
    // changes a building handle has not written.
    shared = found->second;
  } else if (kept != g_kept.end() && stat(path, &st) == 0 && SameFile(st, kept->second.st) &&
             HeaderOf(path) == kept->second.header) {
    shared = kept->second.shared;
    g_kept.erase(kept);
  } else {
    // The file on disk is no longer the one that was kept, so it is read afresh.
    if (kept != g_kept.end()) g_kept.erase(kept);
    std::string image;
    int error = ReadWhole(path, &image);
    auto made = std::make_shared<Shared>();
    if (error == kErrNone) error = ParseFile(image, &made->file);
    if (error != kErrNone) return static_cast<short>(Fail(error));
    made->path = path;
    // Needs the parsed keys and records, and must run before the first search by key.
    BuildOrders(made.get());
    shared = made;
  }
  // Checked at each open, for a shared or kept file too. No handle has been registered yet, so a
  // refusal leaves nothing to undo.
  if (!WordOpens(shared->file, word)) return static_cast<short>(Fail(kErrWord));
  short id = 0;
  // Tries each number at most once, going on from the last one given, so a closed handle's number
  // is not reused at once. With 1 and 2 open and the counter at 32767, this open gets 32767 and
  // the next one skips to 3.
  for (int tries = 0; tries < SHRT_MAX && !id; ++tries) {
    if (!g_handles.count(g_nextHandle)) id = g_nextHandle;
    g_nextHandle = static_cast<short>(g_nextHandle == SHRT_MAX ? 1 : g_nextHandle + 1);
  }
  if (!id) return static_cast<short>(Fail(kErrTooMany));
  g_files[key] = shared;
  ++shared->users;
  g_handles[id] = Handle{shared, mode, 0};
  Done();
  return id;
}

RM_EXPORT int RM_Close(short handle) {
  std::lock_guard<std::mutex> lock(g_mutex);
  Handle* h = Find(handle);
  if (!h) return Fail(kErrHandle);
  // A copy of the pointer, because erasing the handle below destroys the one it holds.
  std::shared_ptr<Shared> s = h->shared;
  int error = kErrNone;
  // `pending` belongs to the file and not to the handle, so the first building handle to close
  // writes the changes of all of them.
  if (h->mode == kModeBuild && s->pending) {
    error = WriteAtomically(s->path, FormatFile(s->file));
    s->pending = false;
  }
  // The handle is gone even when the write failed; the caller gets the error but cannot close
  // again.
  g_handles.erase(handle);
  if (--s->users == 0) {
    for (auto it = g_files.begin(); it != g_files.end(); ++it) {
      // Searched by pointer, since a Shared does not know its key and resolving the path again
      // could give another one.
      if (it->second != s) continue;
      // Header and stat are taken after the write above, so they describe the file that write left
      // on disk.
      Kept k{s, {}, HeaderOf(s->path.c_str())};
      if (error == kErrNone && stat(s->path.c_str(), &k.st) == 0 && !k.header.empty()) {
        // Makes room by dropping the first entry in path order, not the one closed longest ago.
        if (g_kept.size() >= kKeptRecordFiles) g_kept.erase(g_kept.begin());
        g_kept[it->first] = k;
      }
      g_files.erase(it);
      break;
    }
  }
  return error == kErrNone ? Done() : Fail(error);
}

RM_EXPORT int RM_Drop2(const char* path, const char* word, int) {
  if (!path || !*path) return Fail(kErrArgument);
  std::lock_guard<std::mutex> lock(g_mutex);
  if (g_files.count(FileKey(path))) return Fail(kErrInUse);
  std::string image;
  RecordFile file;
  int error = ReadWhole(path, &image);
  // Read and parsed from disk even when a copy is kept, so a file that is damaged or needs another
  // word is not removed.
  if (error == kErrNone) error = ParseFile(image, &file);
  if (error != kErrNone) return Fail(error);
  if (!WordOpens(file, word)) return Fail(kErrWord);
  // Must come before unlink: once the file is gone, FileKey can no longer resolve the path and may
  // give another key.
  g_kept.erase(FileKey(path));
  return unlink(path) == 0 ? Done() : Fail(kErrIo);
}

RM_EXPORT int RM_Stat(short handle, void* stat, int* length, void* extra) {
  std::lock_guard<std::mutex> lock(g_mutex);
  Handle* h = Find(handle);
  if (!h) return Fail(kErrHandle);
  if (!stat) return Fail(kErrArgument);
  const RecordFile& f = h->shared->file;
  // Built here from zeros, so bytes not set below, such as byte 5, go out as 0.
  uint8_t out[kStatSize] = {};
  const uint32_t count = static_cast<uint32_t>(f.records.size());
  out[0] = static_cast<uint8_t>(f.fixedLength & 0xFF);
  out[1] = static_cast<uint8_t>(f.fixedLength >> 8);
  out[2] = static_cast<uint8_t>(f.pageSize & 0xFF);
  out[3] = static_cast<uint8_t>(f.pageSize >> 8);
  out[4] = static_cast<uint8_t>(f.keys.size());
  // Low byte first at offsets 6 to 9: 300 records give 2C 01 00 00.
  for (int i = 0; i < 4; ++i) out[6 + i] = static_cast<uint8_t>((count >> (8 * i)) & 0xFF);
  out[10] = static_cast<uint8_t>(f.fileFlags & 0xFF);
  std::memcpy(stat, out, sizeof out);
  // Only an output: the length passed in is not read, so the caller's buffer must have room for
  // kStatSize bytes, and `extra`, when given, as well.
  if (length) *length = kStatSize;
  if (extra) std::memset(extra, 0, kStatSize);
  return Done();
}

RM_EXPORT int RM_Insert(short handle, const void* record, int length, int) {
  std::lock_guard<std::mutex> lock(g_mutex);
  Handle* h = Find(handle);
  if (!h) return Fail(kErrHandle);
  if (!ValidRecord(*h->shared, record, length)) return Fail(kErrArgument);
  std::string bytes(static_cast<const char*>(record), static_cast<size_t>(length));
  return Apply(h, [&](Shared* s) {
    // Positions start at 1, so 0 leaves no record out of the check.
    if (Taken(*s, bytes, 0)) return kErrDuplicate;
    // One more record would wrap nextPosition to 0, and ParseFile refuses such a file.
    if (s->file.nextPosition == UINT32_MAX) return kErrArgument;
    Record added;
    added.position = s->file.nextPosition++;
    added.bytes = std::move(bytes);
    // The new position is above all others, so adding at the end keeps position order. Deleting
    // does not lower the counter, so a deleted record's number is not handed out again.
    s->file.records.push_back(std::move(added));
    Order(s, s->file.records.back());
    h->current = s->file.records.back().position;
    return kErrNone;
  });
}

RM_EXPORT int RM_Update(short handle, const void* record, int length, int) {
  std::lock_guard<std::mutex> lock(g_mutex);
  Handle* h = Find(handle);
  if (!h) return Fail(kErrHandle);
  if (!ValidRecord(*h->shared, record, length)) return Fail(kErrArgument);
  std::string bytes(static_cast<const char*>(record), static_cast<size_t>(length));
  return Apply(h, [&](Shared* s) {
    const Record* old = h->current ? RecordAt(*s, h->current) : nullptr;
    if (!old) return kErrNoCurrent;
    // The record itself is left out, so an update that keeps its unique key is no duplicate.
    if (Taken(*s, bytes, old->position)) return kErrDuplicate;
    // The order of steps matters: out of the key orders by the old bytes, then the new bytes, then
    // back in by those. The position stays, so the record keeps its place in the vector.
    Unorder(s, *old);
    Record* target = const_cast<Record*>(old);
    target->bytes = std::move(bytes);
    Order(s, *target);
    return kErrNone;
  });
}

RM_EXPORT int RM_Delete(short handle) {
  std::lock_guard<std::mutex> lock(g_mutex);
  Handle* h = Find(handle);
  if (!h) return Fail(kErrHandle);
  return Apply(h, [&](Shared* s) {
    const Record* old = h->current ? RecordAt(*s, h->current) : nullptr;
    if (!old) return kErrNoCurrent;
    // Comes before the erase, which leaves `old` pointing at another record or past the end.
    Unorder(s, *old);
    s->file.records.erase(s->file.records.begin() + (old - s->file.records.data()));
    // A later next or previous on this handle fails with kErrNoCurrent until another call sets a
    // record; the delete does not move on to a neighbour.
    h->current = 0;
    return kErrNone;
  });
}

RM_EXPORT int RM_Get(short handle, void* record, int* length, int operation, const void* key,
                     int keyNumber, int) {
  std::lock_guard<std::mutex> lock(g_mutex);
  Handle* h = Find(handle);
  if (!h) return Fail(kErrHandle);
  const Shared& s = *h->shared;
  if (keyNumber < 0 || static_cast<size_t>(keyNumber) >= s.file.keys.size()) {
    return Fail(kErrKeyNumber);
  }
  const size_t k = static_cast<size_t>(keyNumber);
  const std::vector<uint32_t>& order = s.orders[k];
  const KeyDesc& desc = s.file.keys[k];
  // The key buffer holds a value of the key's length.
  const auto* value = static_cast<const uint8_t*>(key);
  std::vector<uint32_t>::const_iterator at;
  switch (operation) {
    case kGetEqual:
    case kGetGreater:
    case kGetGreaterOrEqual:
      if (!value) return Fail(kErrArgument);
      // Take values 5, 7, 7, 9 at positions 1, 2, 4, 3. Equal to 7 gives the record at 2, greater
      // than 7 starts past both sevens and gives the one at 3, and greater or equal to 6 gives the
      // one at 2.
      at = Place(s, k, value, operation == kGetGreater ? UINT32_MAX : 0);
      if (operation == kGetGreater) {
        while (at != order.end() && CompareKey(desc, KeyBytes(s, k, *RecordAt(s, *at)), value) == 0) {
          ++at;
        }
      }
      // No match is kErrNoRecord for an equal search, but kErrEnd for the others, which ran off
      // the order.
      if (at == order.end()) return Fail(operation == kGetEqual ? kErrNoRecord : kErrEnd);
      if (operation == kGetEqual && CompareKey(desc, KeyBytes(s, k, *RecordAt(s, *at)), value) != 0) {
        return Fail(kErrNoRecord);
      }
      break;
    case kGetFirst:
    case kGetLast:
      if (order.empty()) return Fail(kErrEnd);
      at = operation == kGetFirst ? order.begin() : order.end() - 1;
      break;
    case kGetNext:
    case kGetPrevious: {
      const Record* current = h->current ? RecordAt(s, h->current) : nullptr;
      if (!current) return Fail(kErrNoCurrent);
      // Finds the current record's own place in the order of the key given now, so a caller may
      // change keys between calls and go on from the same record.
      at = Place(s, k, KeyBytes(s, k, *current), current->position);
      if (operation == kGetNext) {
        if (at == order.end() || ++at == order.end()) return Fail(kErrEnd);
      } else {
        if (at == order.begin()) return Fail(kErrEnd);
        --at;
      }
      break;
    }
    default:
      return Fail(kErrArgument);
  }
  const Record& found = *RecordAt(s, *at);
  // Set only once a record is found, so a failed search leaves the current record where it was.
  h->current = found.position;
  return Deliver(found, record, length);
}

RM_EXPORT int RM_Step(short handle, void* record, int* length, int operation, int) {
  std::lock_guard<std::mutex> lock(g_mutex);
  Handle* h = Find(handle);
  if (!h) return Fail(kErrHandle);
  const auto& records = h->shared->file.records;
  std::vector<Record>::const_iterator at;
  if (operation == kStepFirst) {
    at = records.begin();
  } else if (operation == kStepNext) {
    // The record may have been deleted through another handle; stepping then fails instead of
    // going on from the gap.
    if (!h->current || !RecordAt(*h->shared, h->current)) return Fail(kErrNoCurrent);
    // Finds the first position above the current one: from 4 in 1, 4, 6 it gives 6. No key plays a
    // part in this order.
    at = std::upper_bound(records.begin(), records.end(), h->current,
                          [](uint32_t p, const Record& r) { return p < r.position; });
  } else {
    return Fail(kErrArgument);
  }
  // Also catches the first step in an empty file.
  if (at == records.end()) return Fail(kErrEnd);
  h->current = at->position;
  return Deliver(*at, record, length);
}

RM_EXPORT int RM_GetPosition(short handle, int32_t* position) {
  std::lock_guard<std::mutex> lock(g_mutex);
  Handle* h = Find(handle);
  if (!h) return Fail(kErrHandle);
  if (!position) return Fail(kErrArgument);
  // Looked up again, so that the position of a record deleted meanwhile is not handed out.
  if (!h->current || !RecordAt(*h->shared, h->current)) return Fail(kErrNoCurrent);
  *position = static_cast<int32_t>(h->current);
  return Done();
}

RM_EXPORT int RM_GetDirect(short handle, void* record, int* length, int32_t position,
                           int keyNumber, int) {
  std::lock_guard<std::mutex> lock(g_mutex);
  Handle* h = Find(handle);
  if (!h) return Fail(kErrHandle);
  // The key number is only checked for range and not remembered, as RM_Get is given its key at
  // each call.
  if (keyNumber < 0 || static_cast<size_t>(keyNumber) >= h->shared->file.keys.size()) {
    return Fail(kErrKeyNumber);
  }
  // Negative values are turned away before the cast, which would make large positions of them.
  const Record* found = position > 0 ? RecordAt(*h->shared, static_cast<uint32_t>(position)) : nullptr;
  if (!found) return Fail(kErrNoRecord);
  h->current = found->position;
  return Deliver(*found, record, length);
}

// The entry points keep the shapes the reference engine calls them with.
static_assert(std::is_same_v<decltype(&RM_Error), RM_ErrorFn>);
static_assert(std::is_same_v<decltype(&RM_Close), RM_CloseFn>);
static_assert(std::is_same_v<decltype(&RM_Stat), RM_StatFn>);
static_assert(std::is_same_v<decltype(&RM_Login2), RM_Login2Fn>);
static_assert(std::is_same_v<decltype(&RM_Logout2), RM_Logout2Fn>);
static_assert(std::is_same_v<decltype(&RM_Create2), RM_Create2Fn>);
static_assert(std::is_same_v<decltype(&RM_Open2), RM_Open2Fn>);
static_assert(std::is_same_v<decltype(&RM_Drop2), RM_Drop2Fn>);
static_assert(std::is_same_v<decltype(&RM_Insert), RM_InsertFn>);
static_assert(std::is_same_v<decltype(&RM_Update), RM_UpdateFn>);
static_assert(std::is_same_v<decltype(&RM_Delete), RM_DeleteFn>);
static_assert(std::is_same_v<decltype(&RM_Get), RM_GetFn>);
static_assert(std::is_same_v<decltype(&RM_Step), RM_StepFn>);
static_assert(std::is_same_v<decltype(&RM_GetPosition), RM_GetPositionFn>);
static_assert(std::is_same_v<decltype(&RM_GetDirect), RM_GetDirectFn>);
