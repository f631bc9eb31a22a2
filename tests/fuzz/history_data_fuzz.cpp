// The learning-history file's block decoder over any area: the first byte
// is the mask, the second picks one of the record versions, the rest is the area.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/core/history_file.h"

// The versions a history file may carry.
constexpr int kVersions[] = {2, 3, 5, HISTORY_RECORD_VERSION};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  std::vector<BYTE> area(HISTORY_AREA_SIZE, 0);
  memcpy(area.data(), data + 2, std::min<size_t>(size - 2, area.size()));
  auto block = std::make_unique<tag_DecData>();
  memset(block.get(), 0, sizeof(tag_DecData));
  if (DecodeHistoryData(block.get(), area.data(), data[0], kVersions[data[1] % 4]) == 1) {
    // What was read back is written again as a whole area.
    std::vector<BYTE> again(HISTORY_AREA_SIZE, 0);
    EncodeHistoryData(block.get(), again.data());
  }
  return 0;
}
