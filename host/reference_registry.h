// The reference dictionaries a host session names, registered in the
// user's registry store as an installer registers them: the session takes
// each dictionary's title from there, and once any dictionary is
// registered it refuses one that is not.
#ifndef QUIB_HOST_REFERENCE_REGISTRY_H
#define QUIB_HOST_REFERENCE_REGISTRY_H

#include <string>
#include <vector>

namespace quibhost {

struct RegisteredReference {
  std::string file;   // absolute path; a record/index dictionary's data file
  std::string title;  // as the session shows it
  bool english;       // an English (1) or a Japanese (0) list's dictionary
  // A record/index dictionary's index file: such a dictionary goes into the
  // dictionary-search application's list (data file, index file, title),
  // where the session finds it by its stem.
  std::string index = {};
};

// Adds each dictionary to its list in the store of the configured users'
// folder, or updates its entry (same file, ASCII case
// ignored) when the title or the kind changed; other entries stay as they
// are. Nothing is written when every entry is there already. False, with
// the reason, when the store cannot be read or written or the list is full.
bool RegisterReferenceDictionaries(const std::vector<RegisteredReference>& dictionaries,
                                   std::string* error);

}  // namespace quibhost

#endif  // QUIB_HOST_REFERENCE_REGISTRY_H
