// How often the correction of confirmed text proposes: the items of a file
// are typed, converted and committed in their order in one session (each
// item the text before the next), with the correction of the clause
// committed just before switched on, and the items whose conversion offers
// such a correction beside it are counted.
//
//   correction_count [--user FILE] [items]
//       (default items: build/devset/tuning-text.tsv of the source tree)
//
// It prints the first 20 proposals (the item's reading, its conversion and
// the text offered) and the count. The session runs on the configured
// dictionaries, with no user dictionary or a copy of the one given.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/convert_session.h"
#include "host/quibhost.h"

namespace {

// The type bit of a side candidate that replaces text committed before.
constexpr int kFromContext = 0x002;

std::u16string Text(const WCHAR* p, size_t n) {
  return p == nullptr ? u"" : std::u16string(reinterpret_cast<const char16_t*>(p), n);
}

}  // namespace

int main(int argc, char** argv) {
  std::string path = QUIB_BENCH_SOURCE_DIR "/build/devset/tuning-text.tsv";
  std::string user;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--user" && i + 1 < argc) {
      user = argv[++i];
    } else {
      path = argv[i];
    }
  }
  std::ifstream in(path);
  if (!in) {
    fprintf(stderr, "correction_count: %s: cannot read it (tools/devset/make_devset.py makes it)\n",
            path.c_str());
    return 1;
  }
  std::vector<std::pair<std::string, std::vector<quibhost::KeyPress>>> items;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    const std::string reading = line.substr(0, line.find('\t'));
    std::vector<quibhost::KeyPress> keys;
    std::string error;
    if (quibhost::KeysOfReading(reading, &keys, &error)) items.emplace_back(reading, keys);
  }

  quibhost::Host host;
  std::string error;
  if (!host.LoadConfig(quibhost::DefaultConfigPath(), &error) || !host.LoadLibraries(&error)) {
    fprintf(stderr, "correction_count: %s\n", error.c_str());
    return 1;
  }
  std::string copy;
  if (!user.empty()) {
    user = quibhost::DictionaryPath(user, quibhost::ConfiguredFolder(host, "UsersDir"));
    copy = std::filesystem::path(user).replace_extension(".pass.dic").string();
    std::error_code copied;
    if (!std::filesystem::copy_file(user, copy, std::filesystem::copy_options::overwrite_existing,
                                    copied)) {
      fprintf(stderr, "correction_count: %s: %s\n", user.c_str(), copied.message().c_str());
      return 1;
    }
  }
  quibhost::SessionDictionaries dictionaries;
  if (!quibhost::DefaultDictionaries(host, copy, "correction_count", &dictionaries, &error)) {
    fprintf(stderr, "correction_count: %s\n", error.c_str());
    return 1;
  }
  quibhost::ConvertSession session(host);
  if (!session.Open(dictionaries, &error)) {
    fprintf(stderr, "correction_count: %s\n", error.c_str());
    return 1;
  }
  QUIBCEPACKET packet = {};
  packet.wArg[0] = 1;
  if (!session.Request(QUIBCE_REQ_SET_DEC_CORRECT_MODE, &packet)) {
    fprintf(stderr, "correction_count: the session refused the correction of confirmed text\n");
    return 1;
  }
  const quibhost::CoreExports& core = host.core();
  size_t proposed = 0;
  for (const auto& item : items) {
    for (const quibhost::KeyPress& key : item.second) session.Key(key, &packet);
    session.Key(quibhost::KeyPress{QUIBCE_KEY_SPACE, 0}, &packet);
    const std::u16string shown = Text(packet.pCompText, packet.wCompLen);
    const auto* extra = static_cast<const QUIBCEEXTRA*>(packet.pExtra);
    void* list = extra != nullptr ? extra->pBywayCandidateMgr : nullptr;
    std::u16string offered;
    for (int i = 0; list != nullptr && offered.empty() && i < core.GetBywayCandidate_DataNum(list); ++i) {
      WCHAR* text = nullptr;
      int type = 0;
      if (!core.GetBywayCandidate_StrAndType(list, i, &text, &type)) continue;
      if (type & kFromContext) {
        size_t n = 0;
        while (text != nullptr && text[n] != 0) ++n;
        offered = Text(text, n);
      }
      free(text);
    }
    if (!offered.empty() && ++proposed <= 20) {
      printf("%s\n  shown:   %s\n  offered: %s\n", item.first.c_str(), quibhost::Utf16ToUtf8(shown).c_str(),
             quibhost::Utf16ToUtf8(offered).c_str());
    }
    session.Key(quibhost::KeyPress{QUIBCE_KEY_ENTER, 0}, &packet);
    if (packet.nResultKind != QUIBCE_RES_COMMIT) {
      // Nothing committed: start the next item on an empty composition.
      for (int i = 0; i < 4; ++i) session.Key(quibhost::KeyPress{QUIBCE_KEY_ESC, 0}, &packet);
    }
  }
  printf("items: %zu from %s; dictionary %s; user dictionary %s\n", items.size(), path.c_str(),
         dictionaries.systems[0].c_str(), user.empty() ? "none" : user.c_str());
  printf("corrections of the clause committed before proposed: %zu\n", proposed);
  return 0;
}
