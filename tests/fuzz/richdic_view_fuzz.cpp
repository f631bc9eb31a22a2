// The reference dictionary's reader over any bytes: a file it accepts
// must give every text within the file and a searchable index. The
// checksum of the input is set right first, so that changed bytes reach
// the checks behind it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "modules/richdic/richdic_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> file(data, data + size);
  if (file.size() >= richdic::kHeaderSize) {
    for (size_t i = 0; i < 4; ++i) file[richdic::kChecksumAt + i] = 0;
    const uint32_t crc = richdic::Crc32(file.data(), file.size());
    for (size_t i = 0; i < 4; ++i) file[richdic::kChecksumAt + i] = static_cast<uint8_t>(crc >> (8 * i));
  }
  richdic::View view;
  std::string why;
  if (!view.Parse(file.data(), file.size(), &why)) return 0;
  size_t units = view.Title().size() + view.Copyright().size();
  for (int i = 0; i < view.Count(); ++i) {
    units += view.Keyword(i).size() + view.Contents(i).size();
    if (view.LowerBound(view.Keyword(i)) > i) __builtin_trap();
  }
  std::u16string_view text;
  view.Tag(u"BASE", &text);
  view.LowerBound(u"\u3042");
  return units == static_cast<size_t>(-1);
}
