#include "tools/mkdic/canna_reader.h"

#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "tools/mkdic/charset.h"

namespace mkdic {

bool ParseCannaText(std::string_view utf8, const std::string& name, const CannaSink& sink,
                    std::string* error) {
  int number = 0;
  size_t start = 0;
  while (start < utf8.size()) {
    size_t end = utf8.find('\n', start);
    if (end == std::string_view::npos) end = utf8.size();
    std::string_view line = utf8.substr(start, end - start);
    start = end + 1;
    ++number;
    CannaWord word;
    bool first = true;
    size_t i = 0;
    while (i < line.size()) {
      while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
      size_t from = i;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
      if (from == i) break;
      std::string_view field = line.substr(from, i - from);
      if (first) {
        word.reading = field;
        first = false;
      } else if (field[0] == '#') {
        word.wordClass = field.substr(1);
      } else if (word.wordClass.empty()) {
        *error = name + ":" + std::to_string(number) + ": a word before any class mark";
        return false;
      } else {
        word.notation = field;
        sink(word);
      }
    }
  }
  return true;
}

bool ReadCannaDumps(const std::string& dir, const CannaSink& sink, std::string* error) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      if (n.size() > 4 && n.compare(n.size() - 4, 4, ".txt") == 0) names.push_back(n);
    }
    closedir(d);
  }
  if (names.empty()) {
    *error = "no Canna dictionary dumps in " + dir + " (tools/mkdic/dump_canna.sh makes them)";
    return false;
  }
  std::sort(names.begin(), names.end());
  for (const std::string& n : names) {
    const std::string path = dir + "/" + n;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream raw;
    if (in) raw << in.rdbuf();
    std::string text;
    if (!in || in.bad()) {
      *error = "cannot read " + path;
      return false;
    }
    if (!ConvertCharset("EUC-JP", "UTF-8", raw.str(), &text, error)) {
      *error = path + ": " + *error;
      return false;
    }
    if (!ParseCannaText(text, path, sink, error)) return false;
  }
  return true;
}

}  // namespace mkdic
