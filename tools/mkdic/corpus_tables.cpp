/*
 * Turns tab-separated corpus tables into structs, one per row. The Read functions load a file and
 * hand its text to the matching Parse function, which gives ForEachLine a row lambda; the lambda
 * checks the fields Split cut out, fills one struct and appends it to the output. The first bad
 * row ends the parse with false and a message of the form name:line: reason, and rows before it
 * stay in the output. The Parse functions append without clearing, while the Read functions empty
 * their output first.
 */
#include "tools/mkdic/corpus_tables.h"

#include <charconv>

#include "tools/mkdic/pairs.h"
#include "tools/mkdic/text_file.h"

namespace mkdic {
namespace {

// Empty fields are kept, so columns hold their positions: "a\t\tb" gives "a", "" and "b", and an
// empty line gives one empty field. The views point into `line` and last only as long as its text.
std::vector<std::string_view> Split(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (;;) {
    size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string_view::npos ? line.npos : tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

// The whole field must be digits: from_chars skips no blanks and takes no sign for an unsigned
// type, and `end` exposes leftovers, as in "12x". Empty text, zero and values past 64 bits fail
// too.
bool ParseCount(std::string_view s, uint64_t* value) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *value);
  return ec == std::errc() && end == s.data() + s.size() && *value > 0;
}

// Calls `row` with the fields of every line that is not a comment; a
// comment line's text goes to `comment`.
template <typename Row, typename Comment>
bool ForEachLine(std::string_view text, const std::string& name, Row row, Comment comment,
                 std::string* error) {
  // Returning false from the lambda is how a bad row reports failure; a comment line cannot fail.
  // The lambda reads line[0] directly, so it needs lines of at least one character.
  return ForEachTextLine(text, [&](std::string_view line, int number) {
    if (line[0] == '#') {
      comment(line.substr(1));
      return true;
    }
    std::string what;
    if (!row(Split(line), &what)) {
      *error = name + ":" + std::to_string(number) + ": " + what;
      return false;
    }
    return true;
  });
}

bool ReadText(const std::string& path, std::string* out, std::string* error) {
  if (ReadFile(path, out, error)) return true;
  *error += " (tools/corpus/count_corpus.py writes it)";
  return false;
}

}  // namespace

bool ParseCorpusWords(std::string_view text, const std::string& name, CorpusCounts* counts,
                      std::string* error) {
  bool total = false;
  auto row = [&](const std::vector<std::string_view>& f, std::string* what) {
    CorpusWord w;
    if (f.size() != 4 || f[0].empty() || f[1].empty() || f[2].empty()) {
      *what = "expected CLASS, READING, NOTATION and COUNT";
      return false;
    }
    if (!ParseCount(f[3], &w.count)) {
      *what = "bad count '" + std::string(f[3]) + "'";
      return false;
    }
    // The assignments copy the text out of the views, so the stored words outlive `text`.
    w.wordClass = f[0];
    w.reading = f[1];
    w.notation = f[2];
    counts->words.push_back(std::move(w));
    return true;
  };
  // For "# tokens\t500" the lambda gets " tokens\t500", drops the blank, matches the
  // seven-character prefix and parses "500". Other comments are ignored.
  auto comment = [&](std::string_view line) {
    while (!line.empty() && line[0] == ' ') line.remove_prefix(1);
    constexpr std::string_view kTokens = "tokens\t";
    if (line.substr(0, kTokens.size()) == kTokens) {
      total = ParseCount(line.substr(kTokens.size()), &counts->tokens);
    }
  };
  if (!ForEachLine(text, name, row, comment, error)) return false;
  // Checked only after the last row, so the token line may stand anywhere in the text.
  if (!total) {
    *error = name + ": no '# tokens<TAB>N' line with the total the counts are out of";
    return false;
  }
  return true;
}

bool ParseCorpusCompounds(std::string_view text, const std::string& name, CorpusCounts* counts,
                          std::string* error) {
  auto row = [&](const std::vector<std::string_view>& f, std::string* what) {
    CorpusCompound c;
    if (f.size() != 3 || f[0].empty() || f[1].empty()) {
      *what = "expected READING, NOTATION and COUNT";
      return false;
    }
    if (!ParseCount(f[2], &c.count)) {
      *what = "bad count '" + std::string(f[2]) + "'";
      return false;
    }
    c.reading = f[0];
    c.notation = f[1];
    counts->compounds.push_back(std::move(c));
    return true;
  };
  // Comments carry nothing here, and a table without rows succeeds.
  return ForEachLine(text, name, row, [](std::string_view) {}, error);
}

bool ReadCorpusTables(const std::string& wordsPath, const std::string& compoundsPath,
                      CorpusCounts* counts, std::string* error) {
  *counts = CorpusCounts();
  std::string text;
  // Words come first; if they fail, the compounds file is not opened.
  if (!ReadText(wordsPath, &text, error) || !ParseCorpusWords(text, wordsPath, counts, error)) {
    return false;
  }
  return ReadText(compoundsPath, &text, error) &&
         ParseCorpusCompounds(text, compoundsPath, counts, error);
}

bool ParseCorpusPairs(std::string_view text, const std::string& name,
                      std::vector<CorpusPair>* pairs, std::string* error) {
  auto row = [&](const std::vector<std::string_view>& f, std::string* what) {
    CorpusPair p;
    if (f.size() != 9) {
      *what = "expected KIND, PARTICLE, CLASS, READING, NOTATION, CLASS, READING, NOTATION "
              "and COUNT";
      return false;
    }
    if (f[0] == "NP") {
      p.kind = CorpusPair::Kind::kNounPredicate;
      // Checked before the word fields, so a row with several faults reports its particle first.
      if (!IsPairParticle(f[1])) {
        *what = "particle '" + std::string(f[1]) + "' is none a pair can be stored with";
        return false;
      }
      p.particle = f[1];
    } else if (f[0] == "VN") {
      p.kind = CorpusPair::Kind::kPredicateNoun;
    } else if (f[0] == "NN") {
      p.kind = CorpusPair::Kind::kNounNoun;
    } else {
      *what = "unknown kind '" + std::string(f[0]) + "'";
      return false;
    }
    // Fields 2 to 4 are the first word and 5 to 7 the second; none may be empty.
    for (int i = 2; i < 8; ++i) {
      if (f[i].empty()) {
        *what = "an empty word field";
        return false;
      }
    }
    p.first = {std::string(f[2]), std::string(f[3]), std::string(f[4])};
    p.second = {std::string(f[5]), std::string(f[6]), std::string(f[7])};
    if (!ParseCount(f[8], &p.count)) {
      *what = "bad count '" + std::string(f[8]) + "'";
      return false;
    }
    pairs->push_back(std::move(p));
    return true;
  };
  return ForEachLine(text, name, row, [](std::string_view) {}, error);
}

bool ReadCorpusPairs(const std::string& path, std::vector<CorpusPair>* pairs,
                     std::string* error) {
  pairs->clear();
  std::string text;
  return ReadText(path, &text, error) && ParseCorpusPairs(text, path, pairs, error);
}

}  // namespace mkdic
