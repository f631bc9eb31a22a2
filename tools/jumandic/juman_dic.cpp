/*
 * Turns S-expression lexicon text into Entry values and hands them one at a time to the caller's
 * sink. Parser builds a Node tree for a top-level form, then ReadEntry and ReadFields check its
 * shape and copy it into an Entry, and ParseJumanText repeats this until the text ends or
 * something fails. Entries before a failure have already reached the sink, so a false result does
 * not mean that nothing was delivered. Entry's lookups rescan the meaning string at each call and
 * keep no index.
 */
#include "tools/jumandic/juman_dic.h"

#include <dirent.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace jumandic {
namespace {

// One S-expression: an atom (a bare word or a quoted string) or a list.
struct Node {
  // Decides which member counts: items for a list, atom otherwise. Quoted and bare atoms look the
  // same once read.
  bool isList = false;
  std::string atom;
  std::vector<Node> items;
  int line = 0;
};

// Holds only a view of the text, which must outlive the parser; the name is copied.
class Parser {
 public:
  Parser(std::string_view text, const std::string& name) : text_(text), name_(name) {}

  // The next top-level form; false at the end of the text or on an error
  // (error() then says which).
  bool Next(Node* node) {
    SkipBlanks();
    if (pos_ >= text_.size()) return false;
    return Read(node, 0);
  }
  const std::string& error() const { return error_; }

  std::string Where(int line) const { return name_ + ":" + std::to_string(line); }

 private:
  // Bounds the recursion of Read, and so the depth of the tree that ReadEntry later descends. The
  // top-level form has depth 0, so 64 nested lists pass and a 65th is refused.
  static constexpr int kMaxDepth = 64;

  bool Fail(const std::string& what, int line) {
    error_ = Where(line) + ": " + what;
    return false;
  }

  // A comment is skipped up to its newline but not past it, so the next turn of the loop counts
  // that line.
  void SkipBlanks() {
    while (pos_ < text_.size()) {
      char c = text_[pos_];
      if (c == '\n') {
        ++line_;
        ++pos_;
      } else if (c == ' ' || c == '\t' || c == '\r') {
        ++pos_;
      } else if (c == ';') {
        while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
      } else {
        break;
      }
    }
  }

  // Expects pos_ on a character that is neither blank nor the start of a comment, and on success
  // leaves it just past the form. A failure leaves the node partly filled.
  bool Read(Node* node, int depth) {
    node->line = line_;
    char c = text_[pos_];
    if (c == ')') return Fail("')' without '('", line_);
    if (c == '(') {
      if (depth >= kMaxDepth) return Fail("lists nested too deep", line_);
      // line_ moves on while the items are read, so the opening line is kept for the message about
      // a missing ')'.
      int open = line_;
      ++pos_;
      node->isList = true;
      for (;;) {
        SkipBlanks();
        if (pos_ >= text_.size()) return Fail("'(' never closed", open);
        if (text_[pos_] == ')') {
          ++pos_;
          return true;
        }
        node->items.emplace_back();
        if (!Read(&node->items.back(), depth + 1)) return false;
      }
    }
    if (c == '"') {
      int open = line_;
      // There are no escapes: the string runs to the next quote, over line ends if need be, which
      // is why its newlines are added to line_ below.
      size_t end = text_.find('"', pos_ + 1);
      if (end == std::string_view::npos) return Fail("string never closed", open);
      node->atom = std::string(text_.substr(pos_ + 1, end - pos_ - 1));
      line_ += static_cast<int>(std::count(node->atom.begin(), node->atom.end(), '\n'));
      pos_ = end + 1;
      return true;
    }
    // The tests above and the skipped blanks rule out a delimiter here, so at least one character
    // is taken and the parse always advances.
    size_t start = pos_;
    while (pos_ < text_.size()) {
      c = text_[pos_];
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '(' || c == ')' || c == ';' ||
          c == '"') {
        break;
      }
      ++pos_;
    }
    node->atom = std::string(text_.substr(start, pos_ - start));
    return true;
  }

  std::string_view text_;
  std::string name_;
  size_t pos_ = 0;
  int line_ = 1;
  std::string error_;
};

bool IsAtom(const Node& n) { return !n.isList; }

// The fields of a word: ((読み ...)(見出し語 ...)...).
bool ReadFields(const Node& fields, Entry* entry, std::string* what) {
  if (!fields.isList) {
    *what = "a word's fields are not a list";
    return false;
  }
  for (const Node& field : fields.items) {
    if (!field.isList || field.items.empty() || !IsAtom(field.items[0])) {
      *what = "a field is not (NAME VALUE...)";
      return false;
    }
    const std::string& name = field.items[0].atom;
    // Unknown field names are passed over. A repeated reading replaces the earlier one, while
    // repeated spelling fields add to the list.
    if (name == "読み") {
      if (field.items.size() >= 2 && IsAtom(field.items[1])) entry->reading = field.items[1].atom;
    } else if (name == "見出し語") {
      for (size_t i = 1; i < field.items.size(); ++i) {
        const Node& s = field.items[i];
        if (IsAtom(s)) {
          entry->spellings.push_back({s.atom, 1.0});
        } else if (s.items.size() == 2 && IsAtom(s.items[0]) && IsAtom(s.items[1])) {
          // (あいかぎ 1.6) gives the text あいかぎ with weight 1.6; a weight that does not start with a
          // number becomes 0.
          entry->spellings.push_back({s.items[0].atom, std::strtod(s.items[1].atom.c_str(), nullptr)});
        } else {
          *what = "a weighted spelling is not (TEXT WEIGHT)";
          return false;
        }
      }
    } else if (name == "活用型") {
      if (field.items.size() >= 2 && IsAtom(field.items[1])) entry->conjugation = field.items[1].atom;
    } else if (name == "意味情報") {
      if (field.items.size() >= 2 && IsAtom(field.items[1])) entry->meaning = field.items[1].atom;
    }
  }
  return true;
}

// (POS (SUB (FIELDS))), (POS (FIELDS)) or (連語 (WORD...)).
bool ReadEntry(const Node& form, Entry* entry, std::string* what) {
  entry->line = form.line;
  if (!form.isList || form.items.size() < 2 || !IsAtom(form.items[0])) {
    *what = "an entry is not (CLASS ...)";
    return false;
  }
  entry->pos = form.items[0].atom;
  const Node& body = form.items[1];
  if (!body.isList || body.items.empty()) {
    *what = "an entry has no fields";
    return false;
  }
  if (entry->pos == "連語") {
    for (const Node& word : body.items) {
      Entry part;
      // ReadEntry fills in the line but not the file, so each part takes it from the enclosing
      // entry.
      part.file = entry->file;
      if (!ReadEntry(word, &part, what)) return false;
      entry->parts.push_back(std::move(part));
    }
    return true;
  }
  // An atom here is a sub-class with the fields after it, as in (名詞 (普通名詞 (...))); a list means
  // that body is itself the field list.
  if (IsAtom(body.items[0])) {
    entry->subPos = body.items[0].atom;
    if (body.items.size() < 2) {
      *what = "a sub-class has no fields";
      return false;
    }
    return ReadFields(body.items[1], entry, what);
  }
  return ReadFields(body, entry, what);
}

// Values are separated by ';', and now and then by ':'.
std::vector<std::string> SplitValues(const std::string& value) {
  std::vector<std::string> out;
  size_t start = 0;
  // Empty pieces are dropped. For "a;b", start goes 0, 2, 4 and the loop ends because 4 exceeds
  // the size 3.
  while (start <= value.size() && !value.empty()) {
    size_t end = value.find_first_of(";:", start);
    if (end == std::string::npos) end = value.size();
    if (end > start) out.push_back(value.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

bool ListDicFiles(const std::string& folder, std::vector<std::string>* files) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return false;
  std::vector<std::string> names;
  while (dirent* d = readdir(dir)) {
    std::string name = d->d_name;
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".dic") == 0) names.push_back(name);
  }
  closedir(dir);
  // readdir gives no particular order; sorting makes the order of files, and so of entries,
  // repeatable.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) files->push_back(folder + "/" + name);
  return true;
}

}  // namespace

std::string Entry::Feature(std::string_view name) const {
  size_t pos = 0;
  while (pos < meaning.size()) {
    size_t end = meaning.find(' ', pos);
    if (end == std::string::npos) end = meaning.size();
    std::string_view item(meaning.data() + pos, end - pos);
    // The length test keeps item[name.size()] in range, and the colon test stops a name from
    // matching a longer one that begins with it. The first match wins, and its value may hold
    // further colons.
    if (item.size() > name.size() && item.compare(0, name.size(), name) == 0 &&
        item[name.size()] == ':') {
      return std::string(item.substr(name.size() + 1));
    }
    pos = end + 1;
  }
  return "";
}

bool Entry::Has(std::string_view name) const {
  size_t pos = 0;
  while (pos < meaning.size()) {
    size_t end = meaning.find(' ', pos);
    if (end == std::string::npos) end = meaning.size();
    std::string_view item(meaning.data() + pos, end - pos);
    if (item == name ||
        (item.size() > name.size() && item.compare(0, name.size(), name) == 0 &&
         item[name.size()] == ':')) {
      return true;
    }
    pos = end + 1;
  }
  return false;
}

std::vector<std::string> Entry::Categories() const { return SplitValues(Feature("カテゴリ")); }
std::vector<std::string> Entry::Domains() const { return SplitValues(Feature("ドメイン")); }

bool ParseJumanText(std::string_view utf8, const std::string& name, const EntrySink& sink,
                    std::string* error) {
  Parser parser(utf8, name);
  Node form;
  while (parser.Next(&form)) {
    Entry entry;
    entry.file = name;
    std::string what;
    if (!ReadEntry(form, &entry, &what)) {
      *error = parser.Where(form.line) + ": " + what;
      return false;
    }
    sink(entry);
    // Read appends to items and never clears isList, so a reused node would carry the previous
    // form into the next.
    form = Node();
  }
  // Next returns false both at the end of the text and on an error; only the message tells them
  // apart.
  if (!parser.error().empty()) {
    *error = parser.error();
    return false;
  }
  return true;
}

bool ReadJumanFile(const std::string& path, const EntrySink& sink, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  // An empty file sets the fail state on text, not on in, so it passes and yields no entries.
  if (!in || in.bad()) {
    *error = "cannot read " + path + " (the Debian package juman-dic installs it)";
    return false;
  }
  return ParseJumanText(text.str(), path, sink, error);
}

bool JumanDicFiles(const std::string& root, bool withWikipedia, std::vector<std::string>* files,
                   std::string* error) {
  files->clear();
  // The results are ignored because a missing subfolder is acceptable; it is an error only if no
  // folder yields a file.
  ListDicFiles(root + "/dic", files);
  ListDicFiles(root + "/autodic", files);
  if (withWikipedia) ListDicFiles(root + "/wikipediadic", files);
  if (files->empty()) {
    *error = "no juman-dic lexicon in " + root + " (the Debian package juman-dic installs it)";
    return false;
  }
  return true;
}

}  // namespace jumandic
