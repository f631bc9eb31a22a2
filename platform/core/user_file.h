// Replacing a user file so that a cut-off save leaves the previous file
// intact, and keeping a damaged user file aside.
//
// The new content is written through the host's file manager into a file
// beside the target; these helpers then flush it and rename it over the
// target. The host's file manager has no rename, link or remove operation,
// and the emulated DeleteFile and CopyFile do nothing, so these steps go to
// the operating system with the same paths the file manager opened (the
// user folder's files are plain paths of the local file system).
#ifndef QUIB_PLATFORM_CORE_USER_FILE_H
#define QUIB_PLATFORM_CORE_USER_FILE_H

// The name of the file a save writes before it replaces `path`.
void UserFileTempPath(const char* path, char* out, unsigned size);
// Flushes `temp` to disk and renames it over `path`, then flushes the
// folder; true when all three were done. A `temp` that cannot be flushed
// is removed and never renamed: `path` keeps the file as it was. Every
// failure is logged.
bool UserFileReplace(const char* temp, const char* path);
// Removes a file (a left-over or a failed temporary file); true when it is
// gone.
bool UserFileRemove(const char* path);
// Keeps the current content of `path` under `path` + ".damaged" (replacing
// an older one) without moving `path`: a later save replaces `path` while
// the damaged content stays readable beside it. True when kept.
bool UserFileKeepAside(const char* path);

#endif  // QUIB_PLATFORM_CORE_USER_FILE_H
