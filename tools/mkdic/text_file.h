// Reading the builder's text sources: whole files, their lines, and the
// files of a folder, as every source reader needs them; and writing a
// generator's output file whole.
#ifndef QUIB_TOOLS_MKDIC_TEXT_FILE_H
#define QUIB_TOOLS_MKDIC_TEXT_FILE_H

#include <string>
#include <string_view>
#include <vector>

namespace mkdic {

// The whole file as bytes; false with a message naming the path when it
// cannot be opened or read.
bool ReadFile(const std::string& path, std::string* out, std::string* error);

// Writes `text` as the whole file, replacing it; false with a message
// naming the path when it cannot be written.
bool WriteFile(const std::string& path, const std::string& text, std::string* error);

// The names (not paths) of the files in `dir` that end in `suffix`, sorted;
// false when the folder cannot be opened.
bool ListFiles(const std::string& dir, std::string_view suffix, std::vector<std::string>* names);

// Calls line(text, number) for every line of `text` that is not empty, with
// its end (LF or CR LF) taken off and numbered from 1 over all lines; stops
// and answers false as soon as `line` answers false.
template <typename Line>
bool ForEachTextLine(std::string_view text, Line line) {
  int number = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view one = text.substr(start, end - start);
    start = end + 1;
    ++number;
    if (!one.empty() && one.back() == '\r') one.remove_suffix(1);
    if (!one.empty() && !line(one, number)) return false;
  }
  return true;
}

}  // namespace mkdic

#endif  // QUIB_TOOLS_MKDIC_TEXT_FILE_H
