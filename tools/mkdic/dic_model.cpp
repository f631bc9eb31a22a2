/*
 * Finds a reading's record by binary search, which needs `records` sorted by reading.
 */
#include "tools/mkdic/dic_model.h"

#include <algorithm>

namespace mkdic {

const DicRecord* DicModel::Find(const std::string& reading) const {
  auto it = std::lower_bound(records.begin(), records.end(), reading,
                             [](const DicRecord& r, const std::string& key) {
                               return r.reading < key;
                             });
  // lower_bound may stop at a larger reading, so equality is checked.
  if (it == records.end() || it->reading != reading) return nullptr;
  return &*it;
}

}  // namespace mkdic
