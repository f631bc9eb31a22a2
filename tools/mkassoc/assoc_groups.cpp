/*
 * Collects noun entries into groups keyed by category and domain, then turns the groups into
 * tab-separated UTF-8 lines and writes them to a file. Groups copies what the map holds when it is
 * called, so the Add calls come first. The map's key order sets the order of the groups, while the
 * words inside a group keep the order in which Add met them.
 */
#include "tools/mkassoc/assoc_groups.h"

#include <algorithm>
#include <fstream>

namespace mkassoc {
namespace {

// Registration numbers of the nouns the lexicon classes.
int NumberOf(const jumandic::Entry& e) {
  if (e.subPos == "サ変名詞") return 9;
  return 1;
}

// Tabs and line breaks delimit FormatGroups' output, so a string holding one would shift its
// columns or lines.
bool Usable(const std::string& s) {
  return !s.empty() && s.find_first_of("\t\n\r") == std::string::npos;
}

}  // namespace

void GroupBuilder::Add(const jumandic::Entry& entry) {
  if (entry.pos != "名詞" || entry.spellings.empty()) return;
  AssocWord word{entry.spellings.front().text, entry.reading, NumberOf(entry)};
  if (!Usable(word.notation) || !Usable(word.reading)) return;
  for (const std::string& category : entry.Categories()) {
    for (const std::string& domain : entry.Domains()) {
      if (!Usable(category) || !Usable(domain)) continue;
      std::vector<AssocWord>& words = groups_[{category, domain}];
      if (std::find(words.begin(), words.end(), word) == words.end()) words.push_back(word);
    }
  }
}

std::vector<AssocGroup> GroupBuilder::Groups() const {
  std::vector<AssocGroup> out;
  for (const auto& [key, words] : groups_) {
    if (words.size() < 2) continue;  // a word alone is associated with nothing
    out.push_back(AssocGroup{key.first, key.second, words});
  }
  return out;
}

std::string FormatGroups(const std::vector<AssocGroup>& groups) {
  std::string out;
  for (const AssocGroup& g : groups) {
    out += "@\t" + g.category + "\t" + g.domain + "\n";
    for (const AssocWord& w : g.words) {
      out += w.notation + "\t" + w.reading + "\t" + std::to_string(w.number) + "\n";
    }
  }
  return out;
}

bool WriteGroups(const std::vector<AssocGroup>& groups, const std::string& path,
                 std::string* error) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) {
    *error = "cannot create " + path;
    return false;
  }
  f << FormatGroups(groups);
  // Flushing here brings out errors that buffering would otherwise hide until the destructor,
  // which reports nothing.
  if (!f.flush()) {
    *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace mkassoc
