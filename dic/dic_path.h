// Where dictionary files may live.
//
// Dictionary paths arrive in request records, so they are outside input.
// A path is admitted only when it lies, after canonicalisation, strictly
// inside one of the allowed folders: the configured system-dictionary and
// user folders (read and write), or one of two fixed system folders (read
// only). A path with a ".." component is refused before anything else.
// The folder part of the path is canonicalised (symbolic links in it
// resolved); the last component is kept as it is, since the OS layer has
// its own rule for a file that is a symbolic link.
//
// The check on a name is repeated on the open descriptor (the file the
// host actually opened), so a folder swapped for a link between the check
// and the open is caught.
#ifndef QUIB_DIC_DIC_PATH_H
#define QUIB_DIC_DIC_PATH_H

#include <string>

enum DicPathAccess {
  DICPATH_REFUSED = 0,
  DICPATH_READWRITE = 1,
  DICPATH_READONLY = 2,  // inside a fixed system folder only
};

// The two fixed system-dictionary folders, readable only.
extern const char* const kDicFixedSystemFolders[2];

// The canonical form of an existing path (every link resolved), or "".
std::string DicCanonicalPath(const char* path);

// Admission of `path`. When `folder` is neither null nor empty the path
// must also lie inside that folder (canonicalised the same way). On
// admission `canonical`, when given, receives the canonical path.
DicPathAccess DicPathAdmit(const char* path, const char* folder, std::string* canonical);

// Admission of the file that the descriptor `fd` refers to, by its
// canonical path as the kernel reports it; `canonical` receives that path.
// Refused when the path cannot be read or the file was removed.
DicPathAccess DicPathAdmitDescriptor(int fd, const char* folder, std::string* canonical);

#endif  // QUIB_DIC_DIC_PATH_H
