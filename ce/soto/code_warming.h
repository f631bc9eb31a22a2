// Warming the core's code before a request runs.
//
// A person types with pauses, and in a pause the machine's other work
// evicts the core's code from the shared cache. The next key then fetches
// each line of the code it runs one after another, as execution reaches
// it: some 460 lines for a typed key, 5,800 for a conversion. Loading
// those same lines first, all at once, overlaps the fetches; on the
// development machine a key typed after 30 ms took about 35 µs less.
//
// Which lines a request runs is found by the build: tools/mkwarm profiles
// this very library under callgrind and writes the lines of each path,
// with the library's build id, to the warm list beside it
// (quibx3core.warm), and those of the dictionary engine's library, whose
// look-ups the same paths run, beside that one (quibx3de.warm). A library
// without its list, or with the list of another build, warms nothing and
// works as before.
#ifndef QUIB_CE_SOTO_CODE_WARMING_H_
#define QUIB_CE_SOTO_CODE_WARMING_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class WarmPath {
  kRequest = 0,     // every request, from its entry
  kConversion = 1,  // a conversion, beyond what every request runs
  kCommit = 2,      // a commit, beyond what every request runs
  kAnalysis = 3,    // the analysis step a typed key starts, beyond what
                    // every request runs
};
constexpr int kWarmPathCount = 4;

// The code lines of each path, as offsets into the library's image.
struct WarmLists {
  std::vector<uint32_t> lines[kWarmPathCount];
};

// The executable part of the library's image and its build id (hex).
struct WarmImage {
  std::string buildId;
  struct Range {
    uint64_t begin;
    uint64_t end;
  };
  std::vector<Range> code;
};

// Reads a warm list's text: a line "build-id HEX", then a line a code line
// ("r", "v", "c" or "a" for request, conversion, commit and analysis step,
// and the offset in hex); '#' begins a comment line. The list is taken
// only whole: a build id that is not the image's, an offset outside its
// code, a line of another form or more lines than a path can use refuse
// it, with the reason in `why`.
bool ParseWarmList(const std::string& text, const WarmImage& image, WarmLists* out,
                   std::string* why);

// Reads the list in the file `path` as ParseWarmList does; a missing,
// empty or unreadable file, or one of more than 4 MB, is refused.
bool ReadWarmList(const std::string& path, const WarmImage& image, WarmLists* out,
                  std::string* why);

// Loads the code lines of `path` into the cache when the request running
// on this thread follows a pause (BeginRequestWarming), and answers how
// many it loaded (0 outside such a request). The list is read once per
// process, at the first warming (thread-safe; the lists never change
// after).
size_t WarmCode(WarmPath path);

// Whether the request running on this thread follows a pause: the session
// then runs the analysis step a typed key starts at the request's end
// instead of waking its thread, and warms the step's code first.
bool RequestFollowsPause();

// Loads the code lines of `path` when `warm`, on any thread, and answers
// how many it loaded.
size_t WarmCodeIf(WarmPath path, bool warm);

// Keys typed back to back find the code still in the cache: only a request
// that comes at least this long after the process's last work ended (a
// request, or the analysis step a key started) warms.
constexpr int64_t kWarmPauseNs = 5'000'000;

// Whether a request beginning at `nowNs` follows a pause, the last work
// having ended at `lastEndNs` (0: the process has had none, and its code is
// not even paged in, which no warming helps).
bool FollowsPause(int64_t lastEndNs, int64_t nowNs);

// Called as a request begins and as it ends, on its thread: the beginning
// warms the request's code after a pause and lets the conversion and the
// commit within it warm theirs.
void BeginRequestWarming();
void EndRequestWarming();

// Called as the analysis step a key started ends, on the session's thread.
// The step runs on after its request has returned, over much of the same
// code: a key that comes soon after the step ended finds that code still
// in the cache, however long ago the request itself ended.
void EndStepWarming();

#endif  // QUIB_CE_SOTO_CODE_WARMING_H_
