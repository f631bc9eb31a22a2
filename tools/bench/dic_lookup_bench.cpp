// Looking readings up in the system dictionary through the dictionary
// engine's own file code: the time per reading, the median over a fixed
// sample of readings, and the dictionary's counts beside those of the
// design study.
//
//   dic_lookup_bench [dictionary] [readings] [rounds]
//       (defaults: the full dictionary of this build, 10000, 5)
//
// The full dictionary is built by the target full_dictionary (run.sh builds
// it on first use). The readings are drawn from the dictionary itself with
// a fixed seed; every round looks each of them up once, in a new order:
//   record  CDicFile::GetCont, the record with its words decoded (what a
//           dictionary set does for a reading);
//   summary CDicFile::GetHinsi, the part-of-speech summary the analyser
//           asks for first.
// and then the same readings through the engine library's exports, loaded
// by the development host the way the core reaches it (the module loaded
// around every command, set 0 holding the dictionary alone):
//   exports analysis commands 258 and 259 until the reading's last word,
//           every word's notation and part of speech (what a lookup of
//           the analyser or of `quib dic lookup` costs);
//   exports summary analysis command 257;
// and both again with a new, empty user dictionary in set 0 as well (in a
// temporary user folder), which every command takes back from where the
// last one parked it: no lock on a user dictionary is held between two
// commands.
// A round's figure is the median of its per-reading times; the program
// prints the median of the rounds.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "dic/dic_file.h"
#include "dic/dic_lib_unix.h"
#include "host/dic_tool.h"
#include "host/quibhost.h"

extern "C" void MV_SetCommonFuncTable(tagCOMMON_FUNCTBL* table);

namespace {

// The counts the design study measured on the mapped lexicon, and the
// tolerance the build is held to. Its block count is an estimate from the
// node limit of a block's double array at about four fifths full; stored
// in key order, blocks split so that the first half stays full, and their
// node arrays end nearly full, so the real count is lower.
constexpr double kStudyWords = 235236;
constexpr double kStudyRecords = 157312;
constexpr double kStudyBlocks = 407;
constexpr double kTolerancePercent = 1.0;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The figures of the readings through the engine's exports: a whole
// lookup (first word, then the next until none) and the summary. False,
// with the reason on stderr, when the library cannot be used.
bool TimeThroughExports(const std::string& dictionary, const std::vector<std::string>& readings,
                        int rounds, bool withUser, std::mt19937& random, double* lookup,
                        double* summary) {
  const std::string folder = dictionary.substr(0, dictionary.rfind('/') + 1);
  std::string users = folder;
  if (withUser) {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/quib-bench-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
      perror("mkdtemp");
      return false;
    }
    users = pattern + "/";
  }
  // The temporary user folder goes with everything in it.
  struct Remove {
    std::string path;
    ~Remove() {
      std::error_code ignored;
      if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
  } remove{withUser ? users : ""};
  quibhost::Host host;
  host.config().Set("ModulePath", "ServerModules", std::string(QUIB_BENCH_LIB_DIR) + "/");
  host.config().Set("ModulePath", "SystemdicDir", folder);
  host.config().Set("ModulePath", "UsersDir", users);
  std::string error;
  if (!host.LoadLibraries(&error)) {
    fprintf(stderr, "%s\n", error.c_str());
    return false;
  }
  quibhost::DicTool tool(host);
  std::vector<quibhost::DicWord> words;
  const std::string user = withUser ? users + "user.dic" : "";
  if (!tool.Start(&error) || (withUser && !tool.MakeUserDic(user, &error)) ||
      !tool.OpenSet(user, {dictionary}, &error) || !tool.Lookup(readings[0], &words, &error)) {
    fprintf(stderr, "through the exports: %s\n", error.c_str());
    return false;
  }
  quibhost::DicEngine& engine = tool.engine();
  std::vector<std::string> order = readings;
  std::vector<double> lookupRounds, summaryRounds;
  size_t missing = 0;
  for (int round = 0; round < rounds; ++round) {
    std::shuffle(order.begin(), order.end(), random);
    std::vector<double> lookupTimes, summaryTimes;
    for (const std::string& r : order) {
      quibhost::DicGetRecord request(r);
      tagDICGET& get = request.get;
      tagANLPAC& record = request.record;
      size_t found = 0;
      auto start = std::chrono::steady_clock::now();
      request.Walk(engine, [&]() { ++found; });
      auto end = std::chrono::steady_clock::now();
      lookupTimes.push_back(std::chrono::duration<double, std::micro>(end - start).count());
      // The summary of the reading after another one was looked up.
      std::string other = order[(&r - order.data() + 1) % order.size()];
      tagDICGET otherGet = get;
      otherGet.pYomi = reinterpret_cast<unsigned char*>(other.data());
      record.pDicGet = &otherGet;
      engine.CallDicAnl(DICANL_GET_FIRST, &record);
      record.pDicGet = &get;
      get.nResult = DICGET_NONE;
      start = std::chrono::steady_clock::now();
      int ok = engine.CallDicAnl(DICANL_GET_HINSI, &record);
      end = std::chrono::steady_clock::now();
      summaryTimes.push_back(std::chrono::duration<double, std::micro>(end - start).count());
      if (found == 0 || !ok || get.nResult != DICGET_FOUND) ++missing;
    }
    lookupRounds.push_back(Median(lookupTimes));
    summaryRounds.push_back(Median(summaryTimes));
  }
  tool.Close(&error);
  *lookup = Median(lookupRounds);
  *summary = Median(summaryRounds);
  if (missing != 0) {
    fprintf(stderr, "through the exports: %zu lookups did not find their reading\n", missing);
    return false;
  }
  return true;
}

void Compare(const char* what, double count, double study) {
  double percent = (count - study) * 100 / study;
  printf(
      "  %-8s %9.0f  study %9.0f  %+7.2f %%  %s\n", what, count, study, percent,
      percent >= -kTolerancePercent && percent <= kTolerancePercent ? "within 1 %" : "outside 1 %");
}

}  // namespace

int main(int argc, char** argv) {
  std::string path = argc > 1 ? argv[1] : QUIB_BENCH_FULL_DIC;
  size_t sample = argc > 2 ? static_cast<size_t>(atol(argv[2])) : 10000;
  int rounds = argc > 3 ? atoi(argv[3]) : 5;
  if (sample == 0 || rounds <= 0) {
    fprintf(stderr, "usage: dic_lookup_bench [dictionary] [readings] [rounds]\n");
    return 2;
  }
  std::error_code failed;
  std::filesystem::path file = std::filesystem::canonical(path, failed);
  if (failed) {
    fprintf(stderr,
            "no dictionary %s (%s); the full one is built by: cmake --build "
            "<build folder> "
            "--target full_dictionary\n",
            path.c_str(), failed.message().c_str());
    return 1;
  }
  quibhost::Host host;
  host.config().Set("ModulePath", "SystemdicDir", file.parent_path().string() + "/");
  MV_SetCommonFuncTable(host.FuncTable());

  CDicFile dic(host.FileManager(), 0, kDicVersionStandard);
  std::string name = file.string();
  dic.SetFileName(reinterpret_cast<const BYTE*>(name.c_str()));
  dic.SetOpenMode(DIC_ACCESS_READ);
  if (!dic.DicOpen(0)) {
    fprintf(stderr, "cannot open %s (engine error %u)\n", name.c_str(), dGetLastError());
    return 1;
  }

  // Every reading of the file, block by block.
  std::vector<std::string> readings;
  size_t words = 0;
  CDicRecord record(kDicVersionStandard);
  for (int n = 0; n < dic.GetBlockKosu(); ++n) {
    if (!dic.ReadBlock(dic.GetBlock(), n, 1)) {
      fprintf(stderr, "cannot read block %d (engine error %u)\n", n, dGetLastError());
      return 1;
    }
    BYTE key[kBlockKeyBufferSize] = {};
    for (int first = 1;; first = 0) {
      int found = dic.SearchBlock(key, record, first);
      if (found < 0) {
        fprintf(stderr, "block %d does not decode (engine error %u)\n", n, dGetLastError());
        return 1;
      }
      if (found == 0) break;
      BYTE reading[kKeySize] = {};
      record.GetYomi(reading);
      readings.emplace_back(reinterpret_cast<const char*>(reading));
      words += record.GetCont().GetTangoCount();
    }
  }
  printf("%s: %u bytes, %zu readings, %zu words, %d blocks\n", name.c_str(), dic.GetLength(),
         readings.size(), words, dic.GetBlockKosu());
  Compare("words", static_cast<double>(words), kStudyWords);
  Compare("records", static_cast<double>(readings.size()), kStudyRecords);
  Compare("blocks", dic.GetBlockKosu(), kStudyBlocks);

  std::mt19937 random(2024);
  std::shuffle(readings.begin(), readings.end(), random);
  if (readings.size() > sample) readings.resize(sample);

  std::vector<double> recordRounds, summaryRounds;
  size_t missing = 0;
  for (int round = 0; round < rounds; ++round) {
    std::shuffle(readings.begin(), readings.end(), random);
    std::vector<double> recordTimes, summaryTimes;
    recordTimes.reserve(readings.size());
    summaryTimes.reserve(readings.size());
    for (const std::string& r : readings) {
      const BYTE* key = reinterpret_cast<const BYTE*>(r.c_str());
      int found = 0;
      auto start = std::chrono::steady_clock::now();
      int ok = dic.GetCont(key, found, 0);
      auto middle = std::chrono::steady_clock::now();
      BYTE row[kDicHinOrSize];
      DWORD flags = 0;
      int kind = 0;
      // Another reading first, so that the summary is not the one the
      // record lookup left behind.
      const std::string& other = readings[(&r - readings.data() + 1) % readings.size()];
      dic.GetCont(reinterpret_cast<const BYTE*>(other.c_str()), found, 0);
      auto before = std::chrono::steady_clock::now();
      int ok2 = dic.GetHinsi(key, row, flags, kind);
      auto end = std::chrono::steady_clock::now();
      if (!ok || !ok2 || kind != 1) ++missing;
      recordTimes.push_back(std::chrono::duration<double, std::micro>(middle - start).count());
      summaryTimes.push_back(std::chrono::duration<double, std::micro>(end - before).count());
    }
    recordRounds.push_back(Median(recordTimes));
    summaryRounds.push_back(Median(summaryTimes));
  }
  dic.DicClose();
  MV_SetCommonFuncTable(nullptr);

  printf("%zu readings, %d rounds (median per reading, median of the rounds)\n", readings.size(),
         rounds);
  printf("  record  (GetCont, words decoded)  %8.2f us\n", Median(recordRounds));
  printf("  summary (GetHinsi)                %8.2f us\n", Median(summaryRounds));
  if (missing != 0) printf("%zu lookups did not find their reading\n", missing);

  printf("through the exports of %s/quibx3de.so (each command loads the module)\n",
         QUIB_BENCH_LIB_DIR);
  for (bool withUser : {false, true}) {
    double exportLookup = 0, exportSummary = 0;
    if (!TimeThroughExports(name, readings, rounds, withUser, random, &exportLookup,
                            &exportSummary)) {
      return 1;
    }
    printf("  %s\n", withUser ? "with an empty user dictionary in the set" : "set 0 alone");
    printf("    lookup  (258, 259 to the last word) %8.2f us\n", exportLookup);
    printf("    summary (257)                       %8.2f us\n", exportSummary);
  }
  return missing == 0 ? 0 : 1;
}
