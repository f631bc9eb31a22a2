// Conversion speed through the core library's exports, as a host sees it:
// one session on the configured dictionaries (the full system dictionary
// when it is built), driven by `quib convert`'s session code.
//
//   convert_bench [items] [rounds]
//       (defaults: build/devset/heldout.tsv of the source tree, 3)
//
// Every round types each item's reading key by key, converts it and
// commits it. It prints the median and 90th percentile over all items and
// rounds of
//   key       one key request while the reading is typed (with the
//             analysis a typed character starts);
//   convert   the conversion key request of a whole sentence;
//   commit    the commit key request;
//   sentence  the whole item: every key, the conversion and the commit;
// then the median time to open a session (and switch it on) and the heap
// the session holds: allocated bytes after the run less those before the
// session was opened (the dictionary files' pages, which the engine reads
// into memory of its own per command, come and go within a request).
// Items come from tools/devset/make_devset.py; a file of the accuracy
// tool's format serves as well.
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "host/convert_session.h"
#include "host/quibhost.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t at = static_cast<size_t>(p * (values.size() - 1) + 0.5);
  return values[std::min(at, values.size() - 1)];
}

void Report(const char* what, const std::vector<double>& ms) {
  printf("%-9s median %8.3f ms   p90 %8.3f ms   (%zu samples)\n", what, Percentile(ms, 0.5),
         Percentile(ms, 0.9), ms.size());
}

size_t HeapInUse() { return mallinfo2().uordblks; }

}  // namespace

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : QUIB_BENCH_SOURCE_DIR "/build/devset/heldout.tsv";
  const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 3;
  std::ifstream in(path);
  if (!in) {
    fprintf(stderr, "convert_bench: %s: cannot read it (tools/devset/make_devset.py makes it)\n",
            path.c_str());
    return 1;
  }
  std::vector<std::vector<quibhost::KeyPress>> items;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<quibhost::KeyPress> keys;
    std::string error;
    if (quibhost::KeysOfReading(line.substr(0, line.find('\t')), &keys, &error)) {
      items.push_back(keys);
    }
  }

  quibhost::Host host;
  std::string error;
  if (!host.LoadConfig(quibhost::DefaultConfigPath(), &error) || !host.LoadLibraries(&error)) {
    fprintf(stderr, "convert_bench: %s\n", error.c_str());
    return 1;
  }
  quibhost::SessionDictionaries dictionaries;
  if (!quibhost::DefaultDictionaries(host, "", "convert_bench", &dictionaries, &error)) {
    fprintf(stderr, "convert_bench: %s\n", error.c_str());
    return 1;
  }
  printf("items: %zu from %s; dictionary %s\n", items.size(), path.c_str(),
         dictionaries.systems[0].c_str());

  // Opening: the first open loads what every session shares; the median is
  // over the opens after it.
  std::vector<double> opens;
  for (int i = 0; i < 11; ++i) {
    quibhost::ConvertSession session(host);
    const auto start = Clock::now();
    if (!session.Open(dictionaries, &error)) {
      fprintf(stderr, "convert_bench: %s\n", error.c_str());
      return 1;
    }
    if (i > 0) opens.push_back(Ms(Clock::now() - start));
  }

  const size_t heapBefore = HeapInUse();
  quibhost::ConvertSession session(host);
  if (!session.Open(dictionaries, &error)) {
    fprintf(stderr, "convert_bench: %s\n", error.c_str());
    return 1;
  }
  std::vector<double> keyMs, convertMs, commitMs, sentenceMs;
  size_t committed = 0, heapPeak = 0;
  QUIBCEPACKET packet;
  for (int round = 0; round < rounds; ++round) {
    for (const auto& keys : items) {
      const auto start = Clock::now();
      for (const quibhost::KeyPress& key : keys) {
        const auto t = Clock::now();
        session.Key(key, &packet);
        keyMs.push_back(Ms(Clock::now() - t));
      }
      auto t = Clock::now();
      session.Key(quibhost::KeyPress{QUIBCE_KEY_SPACE, 0}, &packet);
      convertMs.push_back(Ms(Clock::now() - t));
      heapPeak = std::max(heapPeak, HeapInUse());
      t = Clock::now();
      session.Key(quibhost::KeyPress{QUIBCE_KEY_ENTER, 0}, &packet);
      commitMs.push_back(Ms(Clock::now() - t));
      sentenceMs.push_back(Ms(Clock::now() - start));
      if (packet.nResultKind == QUIBCE_RES_COMMIT && packet.wResultLen > 0) {
        ++committed;
      } else {
        // Nothing committed: start the next item on an empty composition.
        for (int i = 0; i < 4; ++i) session.Key(quibhost::KeyPress{QUIBCE_KEY_ESC, 0}, &packet);
      }
    }
  }
  const size_t heapAfter = HeapInUse();
  Report("key", keyMs);
  Report("convert", convertMs);
  Report("commit", commitMs);
  Report("sentence", sentenceMs);
  Report("open", opens);
  printf("committed %zu of %zu conversions\n", committed, sentenceMs.size());
  printf("session heap: %.2f MB after the run, %.2f MB at its peak\n",
         (static_cast<double>(heapAfter) - heapBefore) / 1e6,
         (static_cast<double>(heapPeak) - heapBefore) / 1e6);
  return 0;
}
