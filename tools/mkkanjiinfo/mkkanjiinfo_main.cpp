// mkkanjiinfo --kanjidic FILE --out FILE: writes the kanji-information
// module's character table.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "tools/mkkanjiinfo/kanjiinfo_builder.h"

// Runs read, build and serialise in memory before the output is opened, so a failure in any of
// them leaves an existing output file untouched. Exit status is 2 for bad usage and 1 for a failed
// step.
int main(int argc, char** argv) {
  std::string kanjidic, out;
  // Arguments are taken in pairs: an unknown option is skipped with its value, and a last option
  // without a value is ignored.
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--kanjidic")) kanjidic = argv[i + 1];
    else if (!std::strcmp(argv[i], "--out")) out = argv[i + 1];
  }
  if (kanjidic.empty() || out.empty()) {
    std::fprintf(stderr, "usage: mkkanjiinfo --kanjidic FILE --out FILE\n");
    return 2;
  }
  std::string error;
  std::vector<mkkanjiinfo::KanjidicEntry> entries;
  std::vector<kanjiinfo::Record> records;
  std::vector<uint8_t> file;
  if (!mkkanjiinfo::ReadKanjidicFile(kanjidic, &entries, &error) ||
      !mkkanjiinfo::BuildRecords(entries, &records, &error) ||
      !kanjiinfo::Write(records, &file, &error)) {
    std::fprintf(stderr, "mkkanjiinfo: %s\n", error.c_str());
    return 1;
  }
  std::ofstream o(out, std::ios::binary | std::ios::trunc);
  o.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  // The flush brings out errors still hidden by buffering, and also fails when the file could not
  // be opened.
  if (!o.flush()) {
    std::fprintf(stderr, "mkkanjiinfo: cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}
