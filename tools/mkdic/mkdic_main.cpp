// mkdic: builds the system dictionary from the mecab-ipadic sources.
//
// This front end reads the lexicon, maps it through the mapping table and
// produces the dictionary model; --dump writes the model as text for
// review. Writing the dictionary file itself is the writer's part.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/mkdic/dump.h"
#include "tools/mkdic/front_end.h"
#include "tools/mkdic/small_dic.h"

namespace {

void Usage() {
  std::fprintf(stderr,
               "usage: mkdic [--ipadic DIR] [--map FILE] [--small [LIST]] [--dump FILE] "
               "[--quiet]\n"
               "  --ipadic DIR   the mecab-ipadic sources (default %s)\n"
               "  --map FILE     the mapping table (default %s)\n"
               "  --small [LIST] only the small test dictionary: the readings of LIST\n"
               "                 (default %s) and the cheapest words of every class\n"
               "  --dump FILE    write the words as UTF-8 text, one per line\n"
               "  --quiet        no report\n",
               mkdic::kDefaultIpadicDir, MKDIC_DEFAULT_MAP, MKDIC_DEFAULT_SMALL_LIST);
}

}  // namespace

int main(int argc, char** argv) {
  mkdic::FrontEndOptions options;
  options.mapPath = MKDIC_DEFAULT_MAP;
  std::string dumpPath;
  std::string smallList;
  bool small = false;
  bool quiet = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    bool hasValue = i + 1 < argc && argv[i + 1][0] != '-';
    if (arg == "--ipadic" && hasValue) {
      options.ipadicDir = argv[++i];
    } else if (arg == "--map" && hasValue) {
      options.mapPath = argv[++i];
    } else if (arg == "--dump" && hasValue) {
      dumpPath = argv[++i];
    } else if (arg == "--small") {
      small = true;
      smallList = hasValue ? argv[++i] : MKDIC_DEFAULT_SMALL_LIST;
    } else if (arg == "--quiet") {
      quiet = true;
    } else {
      Usage();
      return 2;
    }
  }

  auto start = std::chrono::steady_clock::now();
  mkdic::DicModel model;
  mkdic::BuildReport report;
  std::string error;
  if (!mkdic::RunFrontEnd(options, &model, &report, &error)) {
    std::fprintf(stderr, "mkdic: %s\n", error.c_str());
    return 1;
  }
  if (small) {
    std::vector<std::string> readings;
    if (!mkdic::LoadSmallDicList(smallList, &readings, &error)) {
      std::fprintf(stderr, "mkdic: %s\n", error.c_str());
      return 1;
    }
    model = mkdic::SelectSmallDic(model, readings, mkdic::SmallDicRule());
  }
  if (!dumpPath.empty() && !mkdic::WriteDump(model, dumpPath, &error)) {
    std::fprintf(stderr, "mkdic: %s\n", error.c_str());
    return 1;
  }
  double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!quiet) {
    std::fputs(mkdic::FormatReport(report, 10).c_str(), stdout);
    if (small) {
      std::printf("small dictionary\n  %-40s %9zu\n  %-40s %9zu\n", "words", model.WordCount(),
                  "records (readings)", model.records.size());
    }
    std::printf("time: %.2f s\n", seconds);
  }
  return 0;
}
