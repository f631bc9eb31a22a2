// Conversion speed through the core library's exports, as a host sees it:
// one session on the configured dictionaries (the full system dictionary
// when it is built), driven by `quib convert`'s session code.
//
//   convert_bench [--user-words N] [--evict-mb MB] [--pages] [items] [rounds]
//       [paused-items]
//       (defaults: no user dictionary, build/devset/heldout.tsv of the
//       source tree, 3, 30)
//   convert_bench [--user-words N] [--evict-mb MB] --serve [items]
//
// With --user-words the session's set holds a user dictionary of N words
// (0: an empty one), made first in a temporary user folder: generated
// readings of three to six kana with a noun's part of speech, from a fixed
// seed, so that every run has the same dictionary.
//
// Every round types each item's reading key by key, converts it and
// commits it, in two states:
//   back to back  every key sent as soon as the last one returned, all
//                 the items in every round;
//   paused        as a person types: 100 ms of idle before each item and
//                 30 ms before every further key (the conversion and the
//                 commit keys too), the first paused-items items once,
//                 after all the rounds.
// Each paced item takes turns with a twin: the same item typed back to
// back right beside it (before it, and after it every other item). The
// machine's pace drifts from minute to minute, more than a pause costs; a
// slow stretch then falls on the item and its twin alike, and the ratio
// compares the two, not two stretches of time.
// For each state it prints the median and 90th percentile of
//   key       one key request while the reading is typed (with the
//             analysis a typed character starts);
//   convert   the conversion key request of a whole sentence;
//   commit    the commit key request;
//   sentence  the whole item: every key, the conversion and the commit
//             (the requests alone, not the pauses between them);
//   cpu       the processor time of the whole process (the analysis thread
//             too) from the item's first key to its commit, the analysis
//             that runs in the pauses included, but not what the bench's
//             own thread spends in its sleeps (on a virtual machine a
//             30 ms sleep itself costs a few hundred microseconds of the
//             process's time, more than a key; a host waiting for the next
//             key pays that with any engine) nor in sampling the heap;
//   idle      what the bench's thread spent in its sleeps within the item,
//             left out of cpu;
// and the ratio of the paced state's cpu median to that of the twins, and
// the median of each item's own ratio, and the paced requests' wake-ups:
// the times the
// process's threads blocked (/proc's voluntary context switches) beyond
// the bench's own sleeps, a request;
// then the median time to open a session (and switch it on) and the heap
// the session holds: allocated bytes after the run less those before the
// session was opened (the dictionary files' pages, which the engine reads
// into memory of its own per command, come and go within a request).
// With --evict-mb the bench writes over MB megabytes after every pause of
// the paced state, so that each request starts as cold as after a pause on
// a busy machine; under valgrind's cache simulation the lines a paced item
// fetches from memory are then counted without the machine's noise.
// With --pages the paused items are typed once more, untimed, counting the
// pages of memory each request and the analysis it starts touch before the
// next request (the kernel's referenced bits, cleared before every
// request). It prints the median pages of each kind of request in the
// process's own mappings (the system's shared libraries are left out:
// other processes set their pages' bits too), and the mappings, shared
// ones included, that hold most of them.
// With --serve it makes the dictionaries and opens the session as above,
// prints `ready N` (the items read) and then types what its input asks,
// one command a line, answering each with one line:
//   b FIRST COUNT  items FIRST to FIRST + COUNT - 1 back to back;
//   p ITEM         the item as a person types it (the paused state);
// the answer is `cpu` and the cpu figure of each item typed, in ms. A
// driver that runs one such process for each condition and hands them the
// same items in turns (tools/bench/speed_ratios.py) compares the
// conditions over the same stretches of time: the machine's drift falls
// on all of them, which conditions timed one process after another never
// share.
// Items come from tools/devset/make_devset.py; a file of the accuracy
// tool's format serves as well.
#include <malloc.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "host/convert_session.h"
#include "host/dic_tool.h"
#include "host/quibhost.h"
#include "modules/api/reading_code.h"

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

double CpuMs(clockid_t clock) {
  timespec t;
  clock_gettime(clock, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double ProcessCpuMs() { return CpuMs(CLOCK_PROCESS_CPUTIME_ID); }
double ThreadCpuMs() { return CpuMs(CLOCK_THREAD_CPUTIME_ID); }

using Item = std::vector<quibhost::KeyPress>;

// The pages each request touches, from /proc/self/smaps's Referenced, which
// /proc/self/clear_refs clears. Counting reads the figures of the request
// before and clears them for the next, so a request's pages include the
// analysis it left running in the pause after it.
class PageCount {
 public:
  enum Kind { kNone, kIdle, kKey, kConvert, kCommit };

  bool Start() {
    FILE* f = fopen("/proc/self/clear_refs", "w");
    if (f == nullptr) return false;
    fclose(f);
    return true;
  }
  // Ends the counting of the last request and starts that of one of `kind`.
  void Next(Kind kind) {
    if (pending_ != kNone) Read();
    FILE* f = fopen("/proc/self/clear_refs", "w");
    if (f != nullptr) {
      fputs("1", f);
      fclose(f);
    }
    pending_ = kind;
  }
  void Report() const {
    static const char* const kNames[] = {"", "no request", "key", "convert", "commit"};
    for (int k = kIdle; k <= kCommit; ++k) {
      if (pages_[k].empty()) continue;
      printf("own pages %-10s median %6.0f   p90 %6.0f   (%zu requests)\n", kNames[k],
             Percentile(pages_[k], 0.5), Percentile(pages_[k], 0.9), pages_[k].size());
    }
    for (int k = kKey; k <= kCommit; ++k) {
      if (pages_[k].empty()) continue;
      std::vector<std::pair<double, std::string>> most;
      for (const auto& [name, sum] : byMapping_[k]) most.emplace_back(sum, name);
      std::sort(most.rbegin(), most.rend());
      if (most.size() > 8) most.resize(8);
      printf("pages of a %s, the mappings that hold most (mean pages a request):\n",
             kNames[k]);
      for (const auto& [sum, name] : most) {
        printf("  %8.1f  %s\n", sum / pages_[k].size(), name.c_str());
      }
    }
  }

 private:
  void Read() {
    FILE* f = fopen("/proc/self/smaps", "r");
    if (f == nullptr) return;
    char line[4096];
    std::string mapping;
    bool own = false;
    double total = 0;
    while (fgets(line, sizeof line, f) != nullptr) {
      long kb = 0;
      if (sscanf(line, "Referenced: %ld kB", &kb) == 1) {
        if (own) total += kb / 4.0;
        if (kb > 0) byMapping_[pending_][mapping] += kb / 4.0;
        continue;
      }
      // A mapping's first line: its range, rights, offset, device, inode
      // and, for most, a name.
      unsigned long from = 0, to = 0;
      char rights[8] = "";
      int name = 0;
      if (sscanf(line, "%lx-%lx %7s %*s %*s %*s %n", &from, &to, rights, &name) >= 3 &&
          name > 0) {
        mapping = line + name;
        while (!mapping.empty() && (mapping.back() == '\n' || mapping.back() == ' ')) {
          mapping.pop_back();
        }
        if (mapping.empty()) mapping = "[anonymous]";
        own = rights[1] == 'w' || (mapping.compare(0, 5, "/usr/") != 0 &&
                                   mapping.compare(0, 5, "/lib/") != 0);
        mapping = std::string(rights) + " " + mapping;
      }
    }
    fclose(f);
    pages_[pending_].push_back(total);
  }

  Kind pending_ = kNone;
  std::vector<double> pages_[5];
  std::map<std::string, double> byMapping_[5];
};

// How an item is typed: the idle before it and before each further key.
struct Pace {
  std::chrono::milliseconds beforeItem{0};
  std::chrono::milliseconds betweenKeys{0};
  // Bytes written over after every pause, to leave the caches as a pause
  // on a busy machine does (0: none).
  size_t evict = 0;
};

// Writes over `bytes` of memory of its own, so that nothing the engine
// touched stays in a cache of that size.
void Evict(size_t bytes) {
  static std::vector<char> area;
  if (area.size() < bytes) area.resize(bytes);
  static char round = 0;
  ++round;
  for (size_t i = 0; i < bytes; i += 64) area[i] = round;
  asm volatile("" : : "r"(area.data()) : "memory");
}

struct Figures {
  std::vector<double> key, convert, commit, sentence, cpu, idle;
  size_t committed = 0;
  size_t heapPeak = 0;
  size_t pauses = 0;  // the bench's own sleeps
};

// The times the process's threads have blocked so far (their voluntary
// context switches): each is a sleep or a wait that another thread, or the
// clock, later ended.
size_t VoluntarySwitches() {
  size_t total = 0;
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
    std::ifstream status(task.path() / "status");
    std::string line;
    while (std::getline(status, line)) {
      static const std::string kField = "voluntary_ctxt_switches:";
      if (line.compare(0, kField.size(), kField) == 0) {
        total += strtoull(line.c_str() + kField.size(), nullptr, 10);
      }
    }
  }
  return total;
}

// Types, converts and commits each item in the session at `pace`.
// With `pages`, counts the pages of each request instead of timing alone.
void RunItems(quibhost::ConvertSession& session, const std::vector<Item>& items, Pace pace,
              Figures* out, PageCount* pages = nullptr) {
  QUIBCEPACKET packet;
  for (const Item& keys : items) {
    if (pace.beforeItem.count() > 0) {
      std::this_thread::sleep_for(pace.beforeItem);
      ++out->pauses;
    }
    if (pace.evict > 0) Evict(pace.evict);
    const double cpuStart = ProcessCpuMs();
    double sentence = 0, idle = 0;
    bool first = true;
    // One request, after the pause that comes before every key but the
    // item's first; its time in ms.
    auto request = [&](const quibhost::KeyPress& key, PageCount::Kind kind) {
      if (!first && pace.betweenKeys.count() > 0) {
        const double before = ThreadCpuMs();
        std::this_thread::sleep_for(pace.betweenKeys);
        ++out->pauses;
        if (pace.evict > 0) Evict(pace.evict);
        idle += ThreadCpuMs() - before;
      }
      first = false;
      if (pages != nullptr) pages->Next(kind);
      const auto t = Clock::now();
      session.Key(key, &packet);
      const double ms = Ms(Clock::now() - t);
      sentence += ms;
      return ms;
    };
    for (const quibhost::KeyPress& key : keys) {
      out->key.push_back(request(key, PageCount::kKey));
    }
    out->convert.push_back(
        request(quibhost::KeyPress{QUIBCE_KEY_SPACE, 0}, PageCount::kConvert));
    // The heap's peak is the converted sentence's; sampling it walks every
    // free list of the heap, the bench's work and not the engine's.
    const double sampling = ThreadCpuMs();
    out->heapPeak = std::max(out->heapPeak, HeapInUse());
    const double own = ThreadCpuMs() - sampling;
    out->commit.push_back(
        request(quibhost::KeyPress{QUIBCE_KEY_ENTER, 0}, PageCount::kCommit));
    out->cpu.push_back(ProcessCpuMs() - cpuStart - idle - own);
    out->idle.push_back(idle);
    out->sentence.push_back(sentence);
    if (packet.nResultKind == QUIBCE_RES_COMMIT && packet.wResultLen > 0) {
      ++out->committed;
    } else {
      // Nothing committed: start the next item on an empty composition.
      for (int i = 0; i < 4; ++i) session.Key(quibhost::KeyPress{QUIBCE_KEY_ESC, 0}, &packet);
    }
  }
  if (pages != nullptr) {
    // The last commit's count ends after a pause like every other.
    std::this_thread::sleep_for(pace.betweenKeys);
    pages->Next(PageCount::kNone);
  }
}

void ReportState(const char* title, const Figures& f) {
  printf("%s\n", title);
  Report("key", f.key);
  Report("convert", f.convert);
  Report("commit", f.commit);
  Report("sentence", f.sentence);
  Report("cpu", f.cpu);
  if (!f.idle.empty() && Percentile(f.idle, 1.0) > 0) Report("idle", f.idle);
  printf("committed %zu of %zu conversions\n", f.committed, f.sentence.size());
}

// Makes the user dictionary `path` with `count` generated nouns in the set
// of `systems`; false with the reason.
bool MakeUserDictionary(quibhost::Host& host, const std::string& path,
                        const std::vector<std::string>& systems, int count, std::string* error) {
  quibhost::DicTool tool(host);
  std::vector<std::pair<DWORD, std::string>> names;
  if (!tool.Start(error) || !tool.PartOfSpeechNames(&names, error) ||
      !tool.MakeUserDic(path, error) || !tool.OpenSet(path, systems, error)) {
    return false;
  }
  DWORD noun = 0;
  for (const auto& [number, name] : names) {
    if (name == "名詞") noun = number;
  }
  if (noun == 0) {
    *error = "no part of speech named 名詞";
    return false;
  }
  std::mt19937 random(147);
  std::uniform_int_distribution<int> length(3, 6), kana(0x3042, 0x3093), kanji(0x4E00, 0x9FA0);
  for (int made = 0; made < count;) {
    std::u16string reading, notation;
    for (int n = length(random), i = 0; i < n; ++i) reading += static_cast<char16_t>(kana(random));
    for (int i = 0; i < 2; ++i) notation += static_cast<char16_t>(kanji(random));
    std::string code;
    // Small kana and the like have no reading code of their own.
    if (!quibhost::KanaToReadingCode(reading, &code)) continue;
    if (!tool.Register(code, notation, noun, error)) return false;
    ++made;
  }
  return tool.Close(error);
}

// Answers the commands of a driver on standard input until it ends (see the
// head of this file); 0, or 1 after a command it cannot run.
int Serve(quibhost::ConvertSession& session, const std::vector<Item>& items, size_t evict) {
  printf("ready %zu\n", items.size());
  fflush(stdout);
  char line[256];
  while (fgets(line, sizeof line, stdin) != nullptr) {
    char kind = 0;
    size_t first = 0, count = 1;
    const int fields = sscanf(line, " %c %zu %zu", &kind, &first, &count);
    const bool paused = kind == 'p' && fields == 2;
    if (!(paused || (kind == 'b' && fields == 3)) || count == 0 || first >= items.size() ||
        count > items.size() - first) {
      fprintf(stderr, "convert_bench: not a command for %zu items: %s", items.size(), line);
      return 1;
    }
    const std::vector<Item> some(items.begin() + first, items.begin() + first + count);
    Figures figures;
    RunItems(session, some,
             paused ? Pace{std::chrono::milliseconds(100), std::chrono::milliseconds(30), evict}
                    : Pace{},
             &figures);
    printf("cpu");
    for (double ms : figures.cpu) printf(" %.4f", ms);
    printf("\n");
    fflush(stdout);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  int userWords = -1;
  bool countPages = false;
  bool serve = false;
  size_t evict = 0;
  for (;;) {
    if (argc > 2 && std::string(argv[1]) == "--user-words") {
      userWords = std::max(0, atoi(argv[2]));
      argc -= 2;
      argv += 2;
    } else if (argc > 2 && std::string(argv[1]) == "--evict-mb") {
      evict = static_cast<size_t>(std::max(0, atoi(argv[2]))) << 20;
      argc -= 2;
      argv += 2;
    } else if (argc > 1 && std::string(argv[1]) == "--pages") {
      countPages = true;
      --argc;
      ++argv;
    } else if (argc > 1 && std::string(argv[1]) == "--serve") {
      serve = true;
      --argc;
      ++argv;
    } else {
      break;
    }
  }
  const std::string path = argc > 1 ? argv[1] : QUIB_BENCH_SOURCE_DIR "/build/devset/heldout.tsv";
  const int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 3;
  const size_t pausedItems = argc > 3 ? static_cast<size_t>(std::max(0, atoi(argv[3]))) : 30;
  std::ifstream in(path);
  if (!in) {
    fprintf(stderr, "convert_bench: %s: cannot read it (tools/devset/make_devset.py makes it)\n",
            path.c_str());
    return 1;
  }
  std::vector<Item> items;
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
  if (!host.LoadConfig(quibhost::DefaultConfigPath(), &error)) {
    fprintf(stderr, "convert_bench: %s\n", error.c_str());
    return 1;
  }
  // The user dictionary lives in a temporary user folder, which goes with
  // everything in it.
  struct Remove {
    std::string path;
    ~Remove() {
      std::error_code ignored;
      if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
  } remove;
  std::string user;
  if (userWords >= 0) {
    std::string folder = std::filesystem::temp_directory_path().string() + "/quib-bench-XXXXXX";
    if (mkdtemp(folder.data()) == nullptr) {
      perror("convert_bench: mkdtemp");
      return 1;
    }
    remove.path = folder;
    host.config().Set("ModulePath", "UsersDir", folder + "/");
    user = folder + "/user.dic";
  }
  if (!host.LoadLibraries(&error)) {
    fprintf(stderr, "convert_bench: %s\n", error.c_str());
    return 1;
  }
  quibhost::SessionDictionaries dictionaries;
  if (!quibhost::DefaultDictionaries(host, "", "convert_bench", &dictionaries, &error) ||
      (!user.empty() && !MakeUserDictionary(host, user, dictionaries.systems, userWords, &error)) ||
      (!user.empty() &&
       !quibhost::DefaultDictionaries(host, user, "convert_bench", &dictionaries, &error))) {
    fprintf(stderr, "convert_bench: %s\n", error.c_str());
    return 1;
  }
  if (serve) {
    quibhost::ConvertSession session(host);
    if (!session.Open(dictionaries, &error)) {
      fprintf(stderr, "convert_bench: %s\n", error.c_str());
      return 1;
    }
    return Serve(session, items, evict);
  }
  printf("items: %zu from %s; dictionary %s; ", items.size(), path.c_str(),
         dictionaries.systems[0].c_str());
  if (user.empty()) {
    printf("no user dictionary\n");
  } else {
    printf("a user dictionary of %d words\n", userWords);
  }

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
  Figures backToBack;
  for (int round = 0; round < rounds; ++round) RunItems(session, items, Pace{}, &backToBack);
  const size_t heapAfter = HeapInUse();
  Figures paused, twins;
  const std::vector<Item> some(items.begin(), items.begin() + std::min(pausedItems, items.size()));
  size_t switches = 0;
  for (size_t i = 0; i < some.size(); ++i) {
    const std::vector<Item> one{some[i]};
    // The item typed second finds the first one's dictionary reads and
    // learning: every other pair the twin goes second.
    const bool twinFirst = i % 2 == 0;
    if (twinFirst) RunItems(session, one, Pace{}, &twins);
    const size_t before = VoluntarySwitches();
    RunItems(session, one,
             Pace{std::chrono::milliseconds(100), std::chrono::milliseconds(30), evict}, &paused);
    switches += VoluntarySwitches() - before;
    if (!twinFirst) RunItems(session, one, Pace{}, &twins);
  }
  ReportState("back to back:", backToBack);
  if (!some.empty()) {
    ReportState("paused (100 ms before each item, 30 ms before each further key):", paused);
    ReportState("their twins (each typed back to back beside its paced item):", twins);
    std::vector<double> ratios;
    for (size_t i = 0; i < paused.cpu.size() && i < twins.cpu.size(); ++i) {
      if (twins.cpu[i] > 0) ratios.push_back(paused.cpu[i] / twins.cpu[i]);
    }
    printf("cpu paused / back to back, the same items: %.2f (median %.3f / %.3f ms); "
           "an item's own ratio median %.2f\n",
           Percentile(paused.cpu, 0.5) / Percentile(twins.cpu, 0.5), Percentile(paused.cpu, 0.5),
           Percentile(twins.cpu, 0.5), Percentile(ratios, 0.5));
    // Beyond the bench's own pauses, a thread that blocked was woken by
    // another: the analysis thread by the key that asks for its step, or a
    // request by a step still running.
    const size_t requests = paused.key.size() + paused.convert.size() + paused.commit.size();
    printf("wake-ups a paused request: %.2f (the threads' blocking waits, less the bench's "
           "%zu pauses, over %zu requests)\n",
           (static_cast<double>(switches) - static_cast<double>(paused.pauses)) / requests,
           paused.pauses, requests);
  }
  if (countPages && !some.empty()) {
    PageCount pages;
    if (!pages.Start()) {
      fprintf(stderr, "convert_bench: /proc/self/clear_refs: cannot write it\n");
      return 1;
    }
    // What counting and the bench's own pauses touch with no request.
    for (int i = 0; i < 20; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      pages.Next(PageCount::kIdle);
    }
    Figures counted;
    RunItems(session, some, Pace{std::chrono::milliseconds(100), std::chrono::milliseconds(30)},
             &counted, &pages);
    pages.Report();
  }
  Report("open", opens);
  printf("session heap: %.2f MB after the run, %.2f MB at its peak\n",
         (static_cast<double>(heapAfter) - heapBefore) / 1e6,
         (static_cast<double>(backToBack.heapPeak) - heapBefore) / 1e6);
  return 0;
}
