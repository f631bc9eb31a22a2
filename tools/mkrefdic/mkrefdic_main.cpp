// mkrefdic --edict FILE --ja OUT --en OUT: writes the two reference
// dictionaries of the common edict entries.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "tools/mkrefdic/refdic_builder.h"

namespace {

bool Save(const richdic::Dictionary& dic, const std::string& path) {
  std::vector<uint8_t> file;
  std::string error;
  if (!richdic::Write(dic, &file, &error)) {
    std::fprintf(stderr, "mkrefdic: %s: %s\n", path.c_str(), error.c_str());
    return false;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  if (!out.flush()) {
    std::fprintf(stderr, "mkrefdic: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string edict, ja, en;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--edict")) edict = argv[i + 1];
    else if (!std::strcmp(argv[i], "--ja")) ja = argv[i + 1];
    else if (!std::strcmp(argv[i], "--en")) en = argv[i + 1];
  }
  if (edict.empty() || ja.empty() || en.empty()) {
    std::fprintf(stderr, "usage: mkrefdic --edict FILE --ja OUT --en OUT\n");
    return 2;
  }
  std::string header, error;
  std::vector<mkrefdic::EdictEntry> entries;
  if (!mkrefdic::ReadEdictFile(edict, &header, &entries, &error)) {
    std::fprintf(stderr, "mkrefdic: %s\n", error.c_str());
    return 1;
  }
  const std::string copyright = mkrefdic::EdictCopyright(header);
  if (!Save(mkrefdic::BuildJapanese(entries, copyright), ja) ||
      !Save(mkrefdic::BuildEnglish(entries, copyright), en)) {
    return 1;
  }
  return 0;
}
