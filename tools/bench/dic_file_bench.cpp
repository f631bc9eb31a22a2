// Inserting words into a new plain system dictionary and looking each up
// once: the time of both, the median over several runs.
//
//   dic_file_bench [words] [runs]     (defaults 20000 and 5)
//
// The words come from a fixed seed: readings of 1 to 8 half-width kana
// (with the voiced marks they take), notations of 1 to 4 kanji, parts of
// speech 1 to 70. Each run makes a new file in a temporary folder, stores
// every word (one record store each), closes it, opens it again and looks
// every word up (its record with its words decoded).
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "dic/dic_file.h"
#include "dic/dic_lib_unix.h"
#include "host/quibhost.h"

extern "C" void MV_SetCommonFuncTable(tagCOMMON_FUNCTBL* table);

namespace {

// The strings own the bytes that main hands to the dictionary as raw pointers, so a Word must
// outlive each call made with it.
struct Word {
  std::string yomi;
  std::u16string hyoki;
  DWORD hinsi;
};

// Draws words until count distinct ones are found. The same seed gives the same list, so runs of
// the program with equal arguments can be compared. Two words are the same when yomi and hyoki
// agree; hinsi is not part of the key, so a pair drawn again with another hinsi is dropped.
std::vector<Word> Generate(size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::set<std::pair<std::string, std::u16string>> seen;
  std::vector<Word> words;
  while (words.size() < count) {
    Word w;
    int length = 1 + static_cast<int>(random() % 8);
    for (int i = 0; i < length; ++i) {
      // Gives 0xB1 to 0xDD, the half-width katakana of JIS X 0201 from A to N, one byte each.
      int kana = 0xB1 + static_cast<int>(random() % 45);
      w.yomi += static_cast<char>(kana);
      // U, the KA to TO range and the HA to HO range can take the voiced mark 0xDE. About one in
      // four of them gets it, as a byte of its own, so a reading of 8 kana can take up to 16
      // bytes.
      bool voiced =
          kana == 0xB3 || (kana >= 0xB6 && kana <= 0xC4) || (kana >= 0xCA && kana <= 0xCE);
      if (voiced && random() % 4 == 0) w.yomi += static_cast<char>(0xDE);
    }
    int units = 1 + static_cast<int>(random() % 4);
    // The range 0x4E00 to 0x9DFF lies below the surrogates, so each unit is a whole character.
    for (int i = 0; i < units; ++i) w.hyoki += static_cast<char16_t>(0x4E00 + random() % 0x5000);
    w.hinsi = 1 + random() % 70;
    if (seen.insert({w.yomi, w.hyoki}).second) words.push_back(w);
  }
  return words;
}

// Takes a copy, so sorting leaves the caller's order alone. With 4 values it is the mean of the
// sorted second and third. The list must not be empty, which main ensures by refusing runs below
// 1.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main(int argc, char** argv) {
  size_t count = argc > 1 ? static_cast<size_t>(atol(argv[1])) : 20000;
  int runs = argc > 2 ? atoi(argv[2]) : 5;
  if (count == 0 || runs <= 0) {
    fprintf(stderr, "usage: dic_file_bench [words] [runs]\n");
    return 2;
  }
  std::string base = std::filesystem::temp_directory_path().string() + "/quib-bench-XXXXXX";
  // mkdtemp writes the real name over the X's in base, so the paths built from base must come
  // after it.
  if (mkdtemp(base.data()) == nullptr) {
    perror("mkdtemp");
    return 1;
  }
  quibhost::Host host;
  host.config().Set("ModulePath", "UsersDir", base + "/");
  host.config().Set("ModulePath", "SystemdicDir", base + "/");
  MV_SetCommonFuncTable(host.FuncTable());

  std::vector<Word> words = Generate(count, 2024);
  std::vector<double> inserts, lookups;
  DWORD length = 0, blocks = 0, unsafe = 0;
  size_t missing = 0;
  tagHYOKIMODE mode = {};
  std::string path = base + "/bench.dic";
  const BYTE* name = reinterpret_cast<const BYTE*>(path.c_str());
  for (int run = 0; run < runs; ++run) {
    unlink(path.c_str());
    {
      CDicFile file(host.FileManager(), 0, kDicVersionStandard);
      file.SetFileName(name);
      file.SetOpenMode(DIC_ACCESS_READWRITE);
      if (!file.Create() ||
          !file.WriteNewFile(reinterpret_cast<const BYTE*>("bench"), nullptr, nullptr)) {
        fprintf(stderr, "cannot create %s (error %u)\n", path.c_str(), dGetLastError());
        return 1;
      }
      file.Close();
    }
    CDicFile file(host.FileManager(), 0, kDicVersionStandard);
    file.SetFileName(name);
    file.SetOpenMode(DIC_ACCESS_READWRITE);
    if (!file.DicOpen(0)) return 1;
    // The clock starts once the file is open and is read before DicClose, so creating, opening and
    // closing are left out of the insert time.
    auto start = std::chrono::steady_clock::now();
    for (auto& w : words) {
      tagTANGO t = {reinterpret_cast<BYTE*>(&w.yomi[0]), &w.hyoki[0], w.hinsi, TANGO_KIND_USER};
      if (!file.AppendWord(&t, mode, nullptr, 0, 0, 0)) {
        fprintf(stderr, "store failed (error %u)\n", dGetLastError());
        return 1;
      }
    }
    inserts.push_back(Seconds(start));
    unsafe = file.GetUnsafePlacements();
    file.DicClose();

    CDicFile reader(host.FileManager(), 0, kDicVersionStandard);
    reader.SetFileName(name);
    reader.SetOpenMode(DIC_ACCESS_READ);
    if (!reader.DicOpen(0)) return 1;
    // Reset in each run, so the count printed and the exit status speak for the last run only.
    missing = 0;
    start = std::chrono::steady_clock::now();
    for (auto& w : words) {
      int found = 0;
      tagTANGO t = {reinterpret_cast<BYTE*>(&w.yomi[0]), &w.hyoki[0], w.hinsi, TANGO_KIND_USER};
      WORD at = 0;
      // The order matters: GetCont runs first, and found and the record are looked at only if it
      // succeeds.
      if (!reader.GetCont(t.pYomi, found, 0) || found != 1 ||
          !reader.GetRecord().GetCont().IsSameTangoExist(&t, mode, at, 1, nullptr)) {
        ++missing;
      }
    }
    lookups.push_back(Seconds(start));
    length = reader.GetLength();
    blocks = static_cast<DWORD>(reader.GetBlockKosu());
    reader.DicClose();
  }
  // rmdir removes only an empty folder, so the file goes first.
  unlink(path.c_str());
  rmdir(base.c_str());

  double insert = Median(inserts), lookup = Median(lookups);
  printf("words %zu, runs %d\n", count, runs);
  // For example, 0.5 s for 20000 words is 25 us per word.
  printf("insert: median %.3f s (%.1f us per word)\n", insert, insert * 1e6 / count);
  printf("lookup: median %.3f s (%.1f us per word)\n", lookup, lookup * 1e6 / count);
  printf("insert / lookup: %.1f\n", insert / lookup);
  printf("file %u bytes, %u blocks, %u stores without free space, %zu words not found\n", length,
         blocks, unsafe, missing);
  return missing == 0 ? 0 : 1;
}
