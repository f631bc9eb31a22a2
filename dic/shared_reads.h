// SharedReads: what the process has read of its read-only dictionary files,
// kept for every session of the process.
//
// Each session reads the system dictionaries through its own file objects,
// and the blocks of the common readings (particles, auxiliaries, everyday
// words) are read again by every session, by its analysis thread and by
// its conversions. A read that the process made before is copied from here
// instead of going to the file.
//
// A read is kept under the file's identity as its file object saw it when
// it opened the file (or took a parked handle back unchanged): device,
// inode, size, and modification and status-change times to the
// nanosecond. A file changed on disk has another identity, so its old bytes
// are never found for it; they age out. Only file objects that open for
// reading use it, never one that may write; a file that another object
// or process writes is held by that writer alone, and its reader takes the
// identity afresh when it opens it again.
#ifndef QUIB_DIC_SHARED_READS_H
#define QUIB_DIC_SHARED_READS_H

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>

namespace shared_reads {

// The identity of a file's content; `valid` false for none.
struct FileIdentity {
  bool valid = false;
  uint64_t dev = 0, ino = 0;
  int64_t size = 0;
  int64_t mtimeSec = 0, mtimeNsec = 0, ctimeSec = 0, ctimeNsec = 0;
};

FileIdentity IdentityOf(const struct stat& st);
// The identity of a file last changed kSettledSeconds ago or more; none
// for a file changed since. A file's times move in clock ticks of a few
// milliseconds, so a change right after another could keep the same
// identity; a settled file's next change cannot.
constexpr int kSettledSeconds = 2;
FileIdentity StableIdentityOf(const struct stat& st);

// Reads of at most this many bytes are kept, and this many bytes in all;
// the oldest go first. The reads of 1,523 varied items came to 5.8 MB; a
// ring of 1 MB sent a third of a paced item's reads back to the file, each
// a system call and two copies, and 2 MB a fifth. A larger ring saves more
// reads but a long session holds all of it. The ring's memory is taken
// only as reads fill it, so a process that reads little holds little.
constexpr size_t kMaxRead = 16 * 1024;
constexpr size_t kMaxBytes = 2 * 1024 * 1024;

// Copies the `size` bytes at `offset` of the file into `buffer` when the
// process kept them: true. An invalid identity finds nothing.
bool Find(const FileIdentity& file, uint32_t offset, uint32_t size, void* buffer);
// Keeps `size` bytes read at `offset`; nothing for an invalid identity or
// a read over kMaxRead.
void Keep(const FileIdentity& file, uint32_t offset, uint32_t size, const void* bytes);

// The bytes kept in all, and forgetting them all (for tests).
size_t KeptBytes();
void ForgetAll();

}  // namespace shared_reads

#endif  // QUIB_DIC_SHARED_READS_H
