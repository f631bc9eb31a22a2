/*
 * Turns Canna text dumps into a stream of reading, class and notation triples handed to a
 * callback. ReadCannaDumps lists a folder's dumps, converts each to UTF-8 and passes it to
 * ParseCannaText, which splits lines into fields. Nothing is buffered, so the sink may already
 * hold words when a later line or file fails.
 */
#include "tools/mkdic/canna_reader.h"

#include <vector>

#include "tools/mkdic/charset.h"
#include "tools/mkdic/text_file.h"

namespace mkdic {

bool ParseCannaText(std::string_view utf8, const std::string& name, const CannaSink& sink,
                    std::string* error) {
  return ForEachTextLine(utf8, [&](std::string_view line, int number) {
    // One object serves the whole line: reading and class carry over while the notation changes.
    // "ましん #T35 マシン 麻疹" calls the sink twice, both times with T35.
    CannaWord word;
    bool first = true;
    size_t i = 0;
    while (i < line.size()) {
      while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
      size_t from = i;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
      // No field was found, so only trailing blanks were left.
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
    return true;
  });
}

bool ReadCannaDumps(const std::string& dir, const CannaSink& sink, std::string* error) {
  std::vector<std::string> names;
  if (!ListFiles(dir, ".txt", &names) || names.empty()) {
    *error = "no Canna dictionary dumps in " + dir + " (tools/mkdic/dump_canna.sh makes them)";
    return false;
  }
  for (const std::string& n : names) {
    const std::string path = dir + "/" + n;
    std::string raw, text;
    if (!ReadFile(path, &raw, error)) return false;
    if (!ConvertCharset("EUC-JP", "UTF-8", raw, &text, error)) {
      *error = path + ": " + *error;
      return false;
    }
    // The path serves as the name, so errors read "path:line: ...".
    if (!ParseCannaText(text, path, sink, error)) return false;
  }
  return true;
}

}  // namespace mkdic
