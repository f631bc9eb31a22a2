// The files of one folder, for the views that show what lies in the
// system's folders. FindFirstFileA stays an existence test; a listing goes
// through this call.
#ifndef QUIB_PLATFORM_FOLDER_LIST_H
#define QUIB_PLATFORM_FOLDER_LIST_H

#include <cstddef>
#include <string>
#include <vector>

// The names of the entries of the folder that are not folders themselves
// (a link counts as what it points at), in the order the system lists
// them; at most `most` entries are looked at ("." and ".." not counted).
// False, with no names, when the folder cannot be listed.
bool ListFolderFiles(const char* folder, size_t most, std::vector<std::string>* names);

#endif  // QUIB_PLATFORM_FOLDER_LIST_H
