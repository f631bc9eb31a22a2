// Conversions with the co-occurrence selection off and on, compared in one
// run: every item's reading is converted with its first ten candidates per
// clause in a session with the engine's co-occurrence switch at 0, then
// again in a fresh session with it at 1, on the configured dictionaries
// and no user dictionary. Where the dictionaries hold no co-occurrence
// data the two passes must agree to the last candidate; the program prints
// how many items differ and the first of them.
//
//   cat_mode_compare [items...] (default: both halves of build/devset)
//
// The switch is the engine's own field, reached through the session's
// packet as the system tests reach it: no setting writes it.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "ce/convert_engine.h"
#include "host/convert_session.h"
#include "host/quibhost.h"

namespace {

struct Item {
  std::string reading;
  std::vector<quibhost::KeyPress> keys;
};

// One pass: the conversion of every item as one line of text, the clauses
// and their candidates separated.
bool Pass(quibhost::Host& host, const quibhost::SessionDictionaries& dictionaries, BYTE catMode,
          const std::vector<Item>& items, std::vector<std::string>* out) {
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
  for (int i = 1; i < argc; ++i) paths.push_back(argv[i]);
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
      item.reading = line.substr(0, line.find('\t'));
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
  if (!quibhost::DefaultDictionaries(host, "", "cat_mode_compare", &dictionaries, &error)) {
    fprintf(stderr, "cat_mode_compare: %s\n", error.c_str());
    return 1;
  }
  std::vector<std::string> off, on;
  if (!Pass(host, dictionaries, 0, items, &off) || !Pass(host, dictionaries, 1, items, &on)) return 1;

  size_t differ = 0, differText = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    if (off[i] == on[i]) continue;
    ++differ;
    if (off[i].substr(0, off[i].find(" |")) != on[i].substr(0, on[i].find(" |"))) ++differText;
    if (differ <= 20) {
      printf("%s\n  off: %s\n  on:  %s\n", items[i].reading.c_str(), off[i].c_str(), on[i].c_str());
    }
  }
  printf("items: %zu; dictionary %s\n", items.size(), dictionaries.systems[0].c_str());
  printf("differ with co-occurrence on: %zu (first answer: %zu)\n", differ, differText);
  return differ == 0 ? 0 : 2;
}
