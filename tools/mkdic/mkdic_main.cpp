// mkdic: builds the system dictionary from the mecab-ipadic sources.
//
// The front end reads the lexicon, maps it through the mapping table and
// produces the dictionary model; --dump writes the model as text for
// review; --out writes the dictionary file with the dictionary engine's own
// file code, run over the development host's tables.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "host/quibhost.h"
#include "tools/mkdic/dic_writer.h"
#include "tools/mkdic/dump.h"
#include "tools/mkdic/front_end.h"
#include "tools/mkdic/small_dic.h"

extern "C" void MV_SetCommonFuncTable(tagCOMMON_FUNCTBL* table);

namespace {

// The texts of the dictionary's header areas.
constexpr char kTitle[] = "quibx3 system dictionary";
constexpr char16_t kCopyright[] = u"Words: mecab-ipadic (BSD-style licence)";
constexpr char16_t kGuidance[] =
    u"Built by mkdic from the mecab-ipadic lexicon: stems with their conjugation "
    u"class, ordered by the lexicon's cost.";

// Writes the model through the engine, whose file layer admits only paths
// inside the configured folders: the host's configuration names the
// target's folder as both of them.
bool WriteDictionary(const mkdic::DicModel& model, const std::string& path,
                     mkdic::WriterStats* stats, std::string* error) {
  std::error_code failed;
  std::filesystem::path target = std::filesystem::absolute(path, failed);
  std::filesystem::path folder =
      failed ? std::filesystem::path() : std::filesystem::canonical(target.parent_path(), failed);
  if (failed) {
    *error = "no folder for " + path + ": " + failed.message();
    return false;
  }
  quibhost::Host host;
  host.config().Set("ModulePath", "SystemdicDir", folder.string() + "/");
  host.config().Set("ModulePath", "UsersDir", folder.string() + "/");
  MV_SetCommonFuncTable(host.FuncTable());
  mkdic::WriterOptions options;
  options.path = (folder / target.filename()).string();
  options.title = kTitle;
  options.copyright = kCopyright;
  options.guidance = kGuidance;
  bool ok = mkdic::WriteSystemDic(model, options, host.FileManager(), stats, error);
  MV_SetCommonFuncTable(nullptr);
  return ok;
}

void Usage() {
  std::fprintf(stderr,
               "usage: mkdic [--ipadic DIR] [--map FILE] [--small [LIST]] [--dump FILE] "
               "[--out FILE] [--quiet]\n"
               "  --ipadic DIR   the mecab-ipadic sources (default %s)\n"
               "  --map FILE     the mapping table (default %s)\n"
               "  --small [LIST] only the small test dictionary: the readings of LIST\n"
               "                 (default %s) and the cheapest words of every class\n"
               "  --dump FILE    write the words as UTF-8 text, one per line\n"
               "  --out FILE     write the system dictionary file\n"
               "  --quiet        no report\n",
               mkdic::kDefaultIpadicDir, MKDIC_DEFAULT_MAP, MKDIC_DEFAULT_SMALL_LIST);
}

}  // namespace

int main(int argc, char** argv) {
  mkdic::FrontEndOptions options;
  options.mapPath = MKDIC_DEFAULT_MAP;
  std::string dumpPath;
  std::string outPath;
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
    } else if (arg == "--out" && hasValue) {
      outPath = argv[++i];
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
  mkdic::WriterStats written;
  if (!outPath.empty() && !WriteDictionary(model, outPath, &written, &error)) {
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
    if (!outPath.empty()) {
      std::printf("dictionary file %s\n", outPath.c_str());
      const std::pair<const char*, size_t> rows[] = {
          {"records written", written.records},
          {"words written", written.words},
          {"blocks", written.blocks},
          {"part-of-speech summaries (table 13)", written.hinOrRows},
          {"two-byte readings (table 12)", written.nionEntries},
          {"bytes of table 12", written.nionBytes},
          {"file size (bytes)", written.fileSize},
          {"stores over used space", written.unsafePlacements},
      };
      for (const auto& row : rows) std::printf("  %-40s %9zu\n", row.first, row.second);
      std::printf("  %-40s %9.2f s\n", "writing", written.seconds);
    }
    std::printf("time: %.2f s\n", seconds);
  }
  return 0;
}
