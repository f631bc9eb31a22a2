// Conversions with the co-occurrence selection off and on, compared in one
// run: every item's reading is converted with its first ten candidates per
// clause in a session with the engine's co-occurrence switch at 0, then
// again in a fresh session with it at 1, on the configured dictionaries
// and no user dictionary, or a copy of the one given (made afresh for each
// pass, since the commits of a pass learn in it). Where the dictionaries hold no co-occurrence
// data the two passes must agree to the last candidate; the program prints
// how many items differ and the first of them, and each pass's first
// answers that equal the item's answer.
//
//   cat_mode_compare [--user FILE] [items...]
//       (default items: both halves of build/devset)
//
// The switch is the engine's own field, reached through the session's
// packet as the system tests reach it: no setting writes it.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ce/convert_engine.h"
#include "host/convert_session.h"
#include "host/quibhost.h"

namespace {

struct Item {
  std::string reading;
  std::string answer;
  std::vector<quibhost::KeyPress> keys;
};

// One pass: the conversion of every item as one line of text, the clauses
// and their candidates separated.
// A fresh copy of the user dictionary `user` (none: nothing to do).
bool Fresh(const std::string& user, const std::string& copy) {
  std::error_code copied;
  if (user.empty() ||
      std::filesystem::copy_file(user, copy, std::filesystem::copy_options::overwrite_existing,
                                 copied))
    return true;
  fprintf(stderr, "cat_mode_compare: %s: %s\n", user.c_str(), copied.message().c_str());
  return false;
}

bool Pass(quibhost::Host& host, const quibhost::SessionDictionaries& dictionaries,
          const std::string& user, BYTE catMode, const std::vector<Item>& items,
          std::vector<std::string>* out) {
  if (!Fresh(user, dictionaries.user)) return false;
  quibhost::ConvertSession session(host);
  std::string error;
  if (!session.Open(dictionaries, &error)) {
    fprintf(stderr, "cat_mode_compare: %s\n", error.c_str());
    return false;
  }
  auto* engine = static_cast<CConvertEngine*>(session.opening_packet().pConvertEngine);
  if (engine == nullptr) {
    fprintf(stderr, "cat_mode_compare: the session shows no engine\n");
    return false;
  }
  engine->m_byCatMode = catMode;
  for (const Item& item : items) {
    quibhost::Conversion conversion;
    std::string line;
    if (!session.Convert(item.keys, 10, &conversion, &error)) {
      line = "(failed: " + error + ")";
    } else {
      line = quibhost::Utf16ToUtf8(conversion.text);
      for (const quibhost::ConvertedClause& clause : conversion.clauses) {
        line += " |";
        for (const std::u16string& c : clause.candidates) line += " " + quibhost::Utf16ToUtf8(c);
      }
    }
    out->push_back(line);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> paths;
  std::string user;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--user" && i + 1 < argc) {
      user = argv[++i];
    } else {
      paths.push_back(argv[i]);
    }
  }
  if (paths.empty()) {
    paths = {QUIB_BENCH_SOURCE_DIR "/build/devset/tuning.tsv",
             QUIB_BENCH_SOURCE_DIR "/build/devset/heldout.tsv"};
  }
  std::vector<Item> items;
  for (const std::string& path : paths) {
    std::ifstream in(path);
    if (!in) {
      fprintf(stderr, "cat_mode_compare: %s: cannot read it (tools/devset/make_devset.py makes it)\n",
              path.c_str());
      return 1;
    }
    for (std::string line; std::getline(in, line);) {
      if (line.empty() || line[0] == '#') continue;
      Item item;
      const size_t tab = line.find('\t');
      item.reading = line.substr(0, tab);
      if (tab != std::string::npos) item.answer = line.substr(tab + 1);
      std::string error;
      if (quibhost::KeysOfReading(item.reading, &item.keys, &error)) items.push_back(item);
    }
  }

  quibhost::Host host;
  std::string error;
  if (!host.LoadConfig(quibhost::DefaultConfigPath(), &error) || !host.LoadLibraries(&error)) {
    fprintf(stderr, "cat_mode_compare: %s\n", error.c_str());
    return 1;
  }
  quibhost::SessionDictionaries dictionaries;
  // A bare name lies in the configured user folder; the copy lies beside it.
  if (!user.empty()) user = quibhost::DictionaryPath(user, quibhost::ConfiguredFolder(host, "UsersDir"));
  const std::string copy = user.empty() ? "" : std::filesystem::path(user).replace_extension(".pass.dic").string();
  if (!Fresh(user, copy)) return 1;
  if (!quibhost::DefaultDictionaries(host, copy, "cat_mode_compare", &dictionaries, &error)) {
    fprintf(stderr, "cat_mode_compare: %s\n", error.c_str());
    return 1;
  }
  std::vector<std::string> off, on;
  if (!Pass(host, dictionaries, user, 0, items, &off) ||
      !Pass(host, dictionaries, user, 1, items, &on))
    return 1;

  size_t differ = 0, differText = 0, rightOff = 0, rightOn = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    rightOff += off[i].substr(0, off[i].find(" |")) == items[i].answer;
    rightOn += on[i].substr(0, on[i].find(" |")) == items[i].answer;
    if (off[i] == on[i]) continue;
    ++differ;
    if (off[i].substr(0, off[i].find(" |")) != on[i].substr(0, on[i].find(" |"))) ++differText;
    if (differ <= 20) {
      printf("%s\n  off: %s\n  on:  %s\n", items[i].reading.c_str(), off[i].c_str(), on[i].c_str());
    }
  }
  printf("items: %zu; dictionary %s; user dictionary %s\n", items.size(),
         dictionaries.systems[0].c_str(), user.empty() ? "none" : user.c_str());
  printf("differ with co-occurrence on: %zu (first answer: %zu)\n", differ, differText);
  printf("first answer right: off %zu, on %zu\n", rightOff, rightOn);
  return differ == 0 ? 0 : 2;
}
