// Conversions with one switch of the engine off and on, compared in one
// run: every item's reading is converted with its first ten candidates per
// clause in a session with the switch off, then again in a fresh session
// with it on, on the configured dictionaries and no user dictionary, or a
// copy of the one given (made afresh for each pass, since the commits of a
// pass learn in it). The program prints how many items differ and the
// first of them, and each pass's first answers that equal the item's
// answer. The items of a pass are converted in their order in one session,
// so that the context passes see the items before each as its context.
//
//   cat_mode_compare [--switch cat|again|context|siji|passes=MASK] [--user FILE] [items...]
//       (default items: both halves of build/devset)
//
// The switches, each the engine's own field (default cat):
//   cat           the co-occurrence selection (m_byCatMode 0, then 1)
//   again         the re-analysis of a converted sentence (m_byRepAgain 0,
//                 then 1), which runs with the co-occurrence selection on
//   context       the context analysis (BunmyakuTransMode 0, then 1)
//   siji          the demonstrative resolver (SijiSyououMode 0, then 1),
//                 which runs after the re-analysis: that is on in both
//   passes=MASK   the context pass kinds of MASK (a number such as 0x0800):
//                 switched off (m_wBunPassOff = MASK), then on (0)
// They are reached through the session's packet as the system tests reach
// them, over whatever the session's settings made of them.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ce/convert_engine.h"
#include "host/convert_session.h"
#include "host/quibhost.h"

namespace {

// The switch of a run and the engine field it sets for each pass.
struct Switch {
  std::string name = "cat";
  WORD mask = 0;
  // Sets the switch off (on = false) or on.
  void Set(CConvertEngine* engine, bool on) const {
    if (name == "cat") engine->m_byCatMode = on ? 1 : 0;
    if (name == "again") engine->m_byRepAgain = on ? 1 : 0;
    if (name == "context") engine->BunmyakuTransMode = on ? 1 : 0;
    if (name == "siji") {
      engine->m_byRepAgain = 1;
      engine->SijiSyououMode = on ? 1 : 0;
    }
    if (name == "passes") engine->m_wBunPassOff = on ? 0 : mask;
  }
  // Parses NAME or passes=MASK; false for anything else.
  bool Parse(const std::string& text) {
    if (text == "cat" || text == "again" || text == "context" || text == "siji") {
      name = text;
      return true;
    }
    const std::string prefix = "passes=";
    if (text.compare(0, prefix.size(), prefix) != 0) return false;
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.c_str() + prefix.size(), &end, 0);
    if (end == text.c_str() + prefix.size() || *end != 0 || value == 0 || value > 0xFFFF)
      return false;
    name = "passes";
    mask = static_cast<WORD>(value);
    return true;
  }
};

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
          const std::string& user, const Switch& flip, bool on, const std::vector<Item>& items,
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
  flip.Set(engine, on);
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
  Switch flip;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--user" && i + 1 < argc) {
      user = argv[++i];
    } else if (std::string(argv[i]) == "--switch" && i + 1 < argc) {
      if (!flip.Parse(argv[++i])) {
        fprintf(stderr,
                "cat_mode_compare: --switch takes cat, again, context, siji or passes=MASK "
                "(MASK 1 to 0xFFFF)\n");
        return 2;
      }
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
  if (!Pass(host, dictionaries, user, flip, false, items, &off) ||
      !Pass(host, dictionaries, user, flip, true, items, &on))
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
  if (flip.name == "passes")
    printf("switch: the context pass kinds 0x%04X\n", flip.mask);
  else
    printf("switch: %s\n", flip.name.c_str());
  printf("differ with the switch on: %zu (first answer: %zu)\n", differ, differText);
  printf("first answer right: off %zu, on %zu\n", rightOff, rightOn);
  return differ == 0 ? 0 : 2;
}
