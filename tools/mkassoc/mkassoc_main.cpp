// mkassoc: writes the association module's word groups from the juman-dic
// lexicon.
//
//   mkassoc [--juman DIR] --out FILE
#include <cstdio>
#include <string>
#include <vector>

#include "tools/jumandic/juman_dic.h"
#include "tools/mkassoc/assoc_groups.h"

// Lists the lexicon files, feeds each entry read from them to one GroupBuilder, and writes the
// resulting groups. An unknown argument or a missing --out prints the usage and returns 2; a
// failed listing, read or write prints its message and returns 1. The output is opened only after
// all lexicon files have been read, so a read error leaves an existing output file as it was.
int main(int argc, char** argv) {
  std::string root = jumandic::kDefaultJumanDir;
  std::string out;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--juman" && i + 1 < argc) {
      root = argv[++i];
    } else if (arg == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else {
      std::fprintf(stderr, "usage: mkassoc [--juman DIR] --out FILE\n");
      return 2;
    }
  }
  if (out.empty()) {
    std::fprintf(stderr, "usage: mkassoc [--juman DIR] --out FILE\n");
    return 2;
  }
  std::vector<std::string> files;
  std::string error;
  if (!jumandic::JumanDicFiles(root, false, &files, &error)) {
    std::fprintf(stderr, "mkassoc: %s\n", error.c_str());
    return 1;
  }
  mkassoc::GroupBuilder builder;
  for (const std::string& file : files) {
    if (!jumandic::ReadJumanFile(file, [&](const jumandic::Entry& e) { builder.Add(e); }, &error)) {
      std::fprintf(stderr, "mkassoc: %s\n", error.c_str());
      return 1;
    }
  }
  const std::vector<mkassoc::AssocGroup> groups = builder.Groups();
  if (!mkassoc::WriteGroups(groups, out, &error)) {
    std::fprintf(stderr, "mkassoc: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
