/*
 * Moves whole files through binary streams, so line ends pass unchanged, and lists folders with
 * the POSIX directory calls.
 */
#include "tools/mkdic/text_file.h"

#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace mkdic {

bool ReadFile(const std::string& path, std::string* out, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot open " + path;
    return false;
  }
  std::ostringstream buf;
  buf << in.rdbuf();
  // An empty file sets a fail state on buf, not on in, so it succeeds with an empty string.
  if (in.bad()) {
    *error = "cannot read " + path;
    return false;
  }
  *out = buf.str();
  return true;
}

bool WriteFile(const std::string& path, const std::string& text, std::string* error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // Text may still sit in the stream's buffer; flushing brings a failed write to light here.
  if (!out.flush()) {
    *error = "cannot write " + path;
    return false;
  }
  return true;
}

bool ListFiles(const std::string& dir, std::string_view suffix, std::vector<std::string>* names) {
  names->clear();
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return false;
  while (dirent* e = readdir(d)) {
    std::string_view name = e->d_name;
    // Strictly longer: a file named just ".txt" does not match ".txt".
    if (name.size() > suffix.size() && name.substr(name.size() - suffix.size()) == suffix) {
      names->emplace_back(name);
    }
  }
  closedir(d);
  std::sort(names->begin(), names->end());
  return true;
}

}  // namespace mkdic
