// The kanji-information table's loader over any bytes: a file it accepts
// must answer every lookup within its records.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "modules/kanjiinfo/kanjiinfo_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kanjiinfo::Table table;
  std::string error;
  if (!table.Load(std::vector<uint8_t>(data, data + size), &error)) return 0;
  for (size_t i = 0; i < table.size(); ++i) {
    const uint8_t* record = table.At(i);
    const uint32_t code = kanjiinfo::Table::Code(record);
    if (table.Find(code) == nullptr) __builtin_trap();
    const int pairs = kanjiinfo::Table::PairCount(record);
    for (int p = 0; p < pairs; ++p) kanjiinfo::Table::Pair(record, p);
  }
  table.Find(0x4E00);
  return 0;
}
