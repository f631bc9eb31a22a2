#include "ce/soto/code_warming.h"

#include <elf.h>
#include <link.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>

namespace {

// More than any path runs: a conversion runs about 6,000 lines of the
// core's code. A longer list is no list of this library's.
constexpr size_t kMaxLinesPerPath = 32768;
// The list's text is a few hundred kilobytes at most.
constexpr std::streamsize kMaxListBytes = 4 << 20;

bool InCode(const WarmImage& image, uint64_t offset) {
  for (const auto& range : image.code) {
    if (offset >= range.begin && offset < range.end) return true;
  }
  return false;
}

// A library of the process: its load bias, its file's name, its executable
// segments and its build id.
struct OwnImage {
  uintptr_t bias = 0;
  std::string file;
  WarmImage image;
};

// The library that holds `address`, or with no address the one loaded
// from a file named `name`.
bool FindImage(uintptr_t address, const char* name, OwnImage* own) {
  struct Search {
    uintptr_t address;
    const char* name;
    OwnImage* own;
    bool found;
  } search{address, name, own, false};
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) -> int {
        auto* s = static_cast<Search*>(data);
        bool mine = false;
        if (s->address == 0) {
          const char* file = info->dlpi_name != nullptr ? info->dlpi_name : "";
          const char* slash = std::strrchr(file, '/');
          mine = std::strcmp(slash != nullptr ? slash + 1 : file, s->name) == 0;
        }
        for (int i = 0; i < info->dlpi_phnum && s->address != 0; ++i) {
          const ElfW(Phdr)& ph = info->dlpi_phdr[i];
          const uintptr_t begin = info->dlpi_addr + ph.p_vaddr;
          if (ph.p_type == PT_LOAD && s->address >= begin && s->address < begin + ph.p_memsz) {
            mine = true;
          }
        }
        if (!mine) return 0;
        s->found = true;
        OwnImage* own = s->own;
        own->bias = info->dlpi_addr;
        own->file = info->dlpi_name != nullptr ? info->dlpi_name : "";
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          const ElfW(Phdr)& ph = info->dlpi_phdr[i];
          if (ph.p_type == PT_LOAD && (ph.p_flags & PF_X)) {
            own->image.code.push_back({ph.p_vaddr, ph.p_vaddr + ph.p_memsz});
          }
          if (ph.p_type != PT_NOTE) continue;
          // Notes: name size, description size, type, then the name and
          // the description, each padded to four bytes.
          const auto* p = reinterpret_cast<const unsigned char*>(info->dlpi_addr + ph.p_vaddr);
          const unsigned char* end = p + ph.p_memsz;
          while (static_cast<size_t>(end - p) >= sizeof(ElfW(Nhdr))) {
            ElfW(Nhdr) note;
            std::memcpy(&note, p, sizeof note);
            const size_t name = (note.n_namesz + 3u) & ~3u, desc = (note.n_descsz + 3u) & ~3u;
            const unsigned char* n = p + sizeof note;
            if (name > static_cast<size_t>(end - n) || desc > static_cast<size_t>(end - n) - name) {
              break;
            }
            if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 && std::memcmp(n, "GNU", 4) == 0) {
              static const char kHex[] = "0123456789abcdef";
              for (size_t k = 0; k < note.n_descsz; ++k) {
                own->image.buildId += kHex[n[name + k] >> 4];
                own->image.buildId += kHex[n[name + k] & 15];
              }
            }
            p = n + name + desc;
          }
        }
        return 1;
      },
      &search);
  return search.found && !own->file.empty();
}

// The warm list beside the library: quibx3core.so's is quibx3core.warm.
std::string ListPath(const std::string& library) {
  const std::string suffix = ".so";
  if (library.size() > suffix.size() &&
      library.compare(library.size() - suffix.size(), suffix.size(), suffix) == 0) {
    return library.substr(0, library.size() - suffix.size()) + ".warm";
  }
  return library + ".warm";
}

// The lines of each path as addresses of this process. Process-wide since
// the library's code is: made once, under the guard of a function-local
// static's initialisation, and never changed after.
struct Loaded {
  std::vector<const volatile char*> lines[kWarmPathCount];
};

// Adds the lines of the list `list` of `image`'s library, when it is that
// build's.
void AddLines(const OwnImage& image, const std::string& list, Loaded* loaded) {
  if (image.image.buildId.empty()) return;
  WarmLists lists;
  std::string why;
  if (!ReadWarmList(list, image.image, &lists, &why)) return;
  for (int path = 0; path < kWarmPathCount; ++path) {
    loaded->lines[path].reserve(loaded->lines[path].size() + lists.lines[path].size());
    for (uint32_t offset : lists.lines[path]) {
      loaded->lines[path].push_back(reinterpret_cast<const volatile char*>(image.bias + offset));
    }
  }
}

// The dictionary engine's library, whose look-ups every request and
// analysis step runs; the host loads it before any session opens.
constexpr char kDictionaryEngine[] = "quibx3de.so";
// The C library, whose allocator, copies and locks every request and step
// run. Its list lies beside the core's own (the system's folder is not
// ours), under the build id of the C library it was made with: after an
// update of the system's, nothing of it is warmed.
constexpr char kCLibrary[] = "libc.so.6";

Loaded Load() {
  Loaded loaded;
  OwnImage own;
  if (!FindImage(reinterpret_cast<uintptr_t>(&FindImage), nullptr, &own)) return loaded;
  AddLines(own, ListPath(own.file), &loaded);
  OwnImage engine;
  if (FindImage(0, kDictionaryEngine, &engine)) AddLines(engine, ListPath(engine.file), &loaded);
  OwnImage c;
  if (FindImage(0, kCLibrary, &c)) {
    const size_t slash = own.file.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : own.file.substr(0, slash + 1);
    AddLines(c, ListPath(folder + kCLibrary), &loaded);
  }
  return loaded;
}

}  // namespace

bool ParseWarmList(const std::string& text, const WarmImage& image, WarmLists* out,
                   std::string* why) {
  *out = WarmLists();
  // The text is scanned in place: the lists of a build hold some eight
  // thousand lines, and a string stream's copy of each line cost the first
  // request after a pause, which reads them, about a millisecond.
  const char* at = text.data();
  const char* const end = at + text.size();
  bool identified = false;
  int number = 0;
  while (at < end) {
    const char* stop = static_cast<const char*>(std::memchr(at, '\n', static_cast<size_t>(end - at)));
    if (stop == nullptr) stop = end;
    const char* const line = at;
    const size_t size = static_cast<size_t>(stop - at);
    at = stop + 1;
    ++number;
    if (size == 0 || line[0] == '#') continue;
    const auto refuse = [&](const char* what) {
      *why = "line " + std::to_string(number) + ": " + what;
      *out = WarmLists();
      return false;
    };
    if (!identified) {
      static const char kBuildId[] = "build-id ";
      constexpr size_t kPrefix = sizeof kBuildId - 1;
      if (size < kPrefix || std::memcmp(line, kBuildId, kPrefix) != 0) {
        return refuse("the list does not begin with the library's build id");
      }
      if (image.buildId.empty() || size - kPrefix != image.buildId.size() ||
          std::memcmp(line + kPrefix, image.buildId.data(), image.buildId.size()) != 0) {
        return refuse("the list was made for another build of the library");
      }
      identified = true;
      continue;
    }
    int path;
    switch (line[0]) {
      case 'r':
        path = static_cast<int>(WarmPath::kRequest);
        break;
      case 'v':
        path = static_cast<int>(WarmPath::kConversion);
        break;
      case 'c':
        path = static_cast<int>(WarmPath::kCommit);
        break;
      case 'a':
        path = static_cast<int>(WarmPath::kAnalysis);
        break;
      default:
        return refuse("no path of that letter");
    }
    if (size < 3 || line[1] != ' ' || size > 2 + 8) {
      return refuse("not a path's letter and an offset");
    }
    uint64_t offset = 0;
    for (size_t i = 2; i < size; ++i) {
      const char c = line[i];
      int digit;
      if (c >= '0' && c <= '9') {
        digit = c - '0';
      } else if (c >= 'a' && c <= 'f') {
        digit = c - 'a' + 10;
      } else {
        return refuse("an offset that is not lower-case hex");
      }
      offset = offset * 16 + static_cast<uint64_t>(digit);
    }
    if (!InCode(image, offset)) return refuse("an offset outside the library's code");
    if (out->lines[path].size() >= kMaxLinesPerPath) return refuse("more lines than a path runs");
    out->lines[path].push_back(static_cast<uint32_t>(offset));
  }
  if (!identified) {
    *why = "the list names no build";
    return false;
  }
  return true;
}

bool ReadWarmList(const std::string& path, const WarmImage& image, WarmLists* out,
                  std::string* why) {
  *out = WarmLists();
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    *why = "no list";
    return false;
  }
  const std::streamoff size = in.tellg();
  if (size <= 0 || size > kMaxListBytes) {
    *why = size <= 0 ? "an empty list" : "a list longer than any the build makes";
    return false;
  }
  std::string text(static_cast<size_t>(size), '\0');
  in.seekg(0);
  if (!in.read(&text[0], size)) {
    *why = "the list could not be read";
    return false;
  }
  return ParseWarmList(text, image, out, why);
}

namespace {

// When the process's last request or analysis step ended (steady clock,
// ns; 0: no request yet). Process-wide because the code is the process's:
// any session's work brings it back into the cache. Written and read without a lock: a
// request that reads a neighbour's time a moment stale warms or not a
// request too many, nothing worse.
std::atomic<int64_t> g_lastRequestEndNs{0};
// Whether the request running on this thread came after a pause.
thread_local bool t_warmRequest = false;

int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

bool FollowsPause(int64_t lastEndNs, int64_t nowNs) {
  return lastEndNs != 0 && nowNs - lastEndNs >= kWarmPauseNs;
}

void BeginRequestWarming() {
  t_warmRequest = FollowsPause(g_lastRequestEndNs.load(std::memory_order_relaxed), NowNs());
  WarmCode(WarmPath::kRequest);
}

void EndRequestWarming() {
  t_warmRequest = false;
  g_lastRequestEndNs.store(NowNs(), std::memory_order_relaxed);
}

void EndStepWarming() {
  // A step before the process's first request has nothing to go by.
  if (g_lastRequestEndNs.load(std::memory_order_relaxed) == 0) return;
  g_lastRequestEndNs.store(NowNs(), std::memory_order_relaxed);
}

bool RequestFollowsPause() { return t_warmRequest; }

size_t WarmCode(WarmPath path) { return WarmCodeIf(path, t_warmRequest); }

size_t WarmCodeIf(WarmPath path, bool warm) {
  if (!warm) return 0;
  static const Loaded loaded = Load();
  const auto& lines = loaded.lines[static_cast<int>(path)];
  // The prefetches leave the loads' addresses in flight together; the
  // loads make sure the lines arrived before the request runs them.
  for (const volatile char* line : lines) __builtin_prefetch(const_cast<const char*>(line), 0, 2);
  char sink = 0;
  for (const volatile char* line : lines) sink = static_cast<char>(sink + *line);
  asm volatile("" : : "r"(sink));
  return lines.size();
}
