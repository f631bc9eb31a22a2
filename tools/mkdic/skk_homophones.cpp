#include "tools/mkdic/skk_homophones.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "tools/mkdic/charset.h"
#include "tools/mkdic/reading_code.h"
#include "tools/mkdic/utf8.h"

namespace mkdic {

namespace {

constexpr char16_t kDagger = u'†';
constexpr char16_t kOpenQuote = u'「';
constexpr char16_t kCloseQuote = u'」';
constexpr size_t kTextMax = 100;   // units of a comment text or line
constexpr size_t kLinesMax = 5;    // lines of a comment record
constexpr char16_t kLineEnd[] = u"\\n";  // ends an example line inside a record

bool IsHiragana(char16_t c) { return (c >= u'ぁ' && c <= u'ゔ') || c == u'ー'; }

// The examples of an annotation: every 「…」, "-" replaced by the word.
std::vector<std::u16string> Examples(std::u16string_view note, std::u16string_view word) {
  std::vector<std::u16string> out;
  size_t at = 0;
  while ((at = note.find(kOpenQuote, at)) != std::u16string_view::npos) {
    const size_t end = note.find(kCloseQuote, at + 1);
    if (end == std::u16string_view::npos) break;
    std::u16string example;
    for (char16_t c : note.substr(at + 1, end - at - 1)) {
      if (c == u'-') {
        example += word;
      } else {
        example += c;
      }
    }
    if (!example.empty() && std::find(out.begin(), out.end(), example) == out.end())
      out.push_back(example);
    at = end + 1;
  }
  return out;
}

// One line "reading /word;note/word/.../".
bool ParseLine(std::u16string_view line, SkkHomophoneEntry* entry) {
  const size_t space = line.find(u' ');
  if (space == std::u16string_view::npos || space == 0) return false;
  std::u16string_view reading = line.substr(0, space);
  char okuri = 0;
  const char16_t last = reading.back();
  if (last >= u'a' && last <= u'z') {
    okuri = static_cast<char>(last);
    reading.remove_suffix(1);
  }
  if (reading.empty() || !std::all_of(reading.begin(), reading.end(), IsHiragana)) return false;
  entry->reading.assign(reading);
  entry->okuri = okuri;
  entry->words.clear();
  std::u16string_view rest = line.substr(space + 1);
  while (!rest.empty()) {
    const size_t slash = rest.find(u'/');
    const std::u16string_view item = rest.substr(0, slash);
    rest = slash == std::u16string_view::npos ? std::u16string_view() : rest.substr(slash + 1);
    const size_t semicolon = item.find(u';');
    if (semicolon == std::u16string_view::npos || semicolon == 0) continue;
    const std::u16string_view word = item.substr(0, semicolon);
    const std::u16string_view note = item.substr(semicolon + 1);
    // Escaped candidates ("(concat ...)") and okurigana blocks ("[ち") are
    // no plain words.
    if (note.empty() || note[0] != kDagger || word[0] == u'(' || word[0] == u'[') continue;
    SkkMarkedWord marked;
    marked.notation.assign(word);
    marked.examples = Examples(note, word);
    entry->words.push_back(std::move(marked));
  }
  return entry->words.size() >= 2;
}

// The kana that may follow a stem of an okurigana row.
std::u16string_view RowKana(char okuri) {
  switch (okuri) {
    case 'k': return u"かきくけこ";
    case 'g': return u"がぎぐげご";
    case 's': return u"さしすせそ";
    case 'z': return u"ざじずぜぞ";
    case 'j': return u"じ";
    case 't': return u"たちつてとっ";
    case 'd': return u"だぢづでど";
    case 'n': return u"なにぬねのん";
    case 'h': return u"はひふへほ";
    case 'b': return u"ばびぶべぼ";
    case 'p': return u"ぱぴぷぺぽ";
    case 'm': return u"まみむめも";
    case 'y': return u"やゆよ";
    case 'r': return u"らりるれろ";
    case 'w': return u"わを";
    case 'a': return u"あ";
    case 'i': return u"い";
    case 'u': return u"う";
    case 'e': return u"え";
    case 'o': return u"お";
    default: return u"";
  }
}

DicRecord* FindRecord(DicModel* model, const std::string& reading) {
  auto it = std::lower_bound(model->records.begin(), model->records.end(), reading,
                             [](const DicRecord& r, const std::string& key) {
                               return r.reading < key;
                             });
  return it != model->records.end() && it->reading == reading ? &*it : nullptr;
}

// The dictionary words one marked word names, with the form it was found in.
struct Match {
  DicWord* word;
  size_t marked;  // index of the marked word in its entry
};

void FindWords(const SkkHomophoneEntry& entry, size_t index, DicModel* model,
               std::vector<Match>* out) {
  const SkkMarkedWord& marked = entry.words[index];
  std::vector<std::u16string> tails{u""};
  for (char16_t k : RowKana(entry.okuri)) tails.emplace_back(1, k);
  if (entry.okuri == 0) tails.resize(1);
  for (const std::u16string& tail : tails) {
    std::string reading;
    if (!KanaToReadingCode(entry.reading + tail, &reading)) continue;
    DicRecord* record = FindRecord(model, reading);
    if (record == nullptr) continue;
    const std::u16string notation = marked.notation + tail;
    for (DicWord& word : record->words) {
      if (word.notation == notation) out->push_back({&word, index});
    }
  }
}

const DicComment* CommentOfKind(const DicWord& word, uint16_t kind) {
  for (const DicComment& c : word.comments) {
    if (c.kind == kind) return &c;
  }
  return nullptr;
}

// A word holds one comment of a kind (the engine refuses a second): an
// entry with okurigana and a plain entry can name the same word, and the
// first one's comment stays.
bool AddComment(DicWord* word, DicComment comment) {
  if (CommentOfKind(*word, comment.kind) != nullptr) return false;
  word->comments.push_back(std::move(comment));
  return true;
}

}  // namespace

std::vector<SkkHomophoneEntry> ParseSkkHomophones(std::string_view text) {
  std::vector<SkkHomophoneEntry> out;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(at, end - at);
    at = end + 1;
    // Only lines that mark words are worth decoding.
    if (line.empty() || line[0] == ';' || line.find("\xE2\x80\xA0") == std::string_view::npos)
      continue;
    std::u16string wide;
    if (!Utf8ToUtf16(line, &wide)) continue;
    SkkHomophoneEntry entry;
    if (ParseLine(wide, &entry)) out.push_back(std::move(entry));
  }
  return out;
}

bool ReadSkkHomophones(const std::string& path, std::vector<SkkHomophoneEntry>* entries,
                       std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot read " + path + " (the package skkdic installs it)";
    return false;
  }
  std::ostringstream raw;
  raw << in.rdbuf();
  std::string text;
  if (!ConvertCharset("EUC-JP", "UTF-8", raw.str(), &text, error)) {
    *error = path + ": " + *error;
    return false;
  }
  *entries = ParseSkkHomophones(text);
  return true;
}

void AttachSkkHomophones(const std::vector<SkkHomophoneEntry>& entries, DicModel* model,
                         SkkAttachReport* report) {
  SkkAttachReport counts;
  int group = 0;
  for (const SkkHomophoneEntry& entry : entries) {
    std::vector<Match> matches;
    for (size_t i = 0; i < entry.words.size(); ++i) FindWords(entry, i, model, &matches);
    // Two marked words of the entry must be in the dictionary: one alone
    // has nothing to be confused with.
    size_t distinct = 0;
    for (size_t i = 0; i < entry.words.size(); ++i) {
      distinct += std::any_of(matches.begin(), matches.end(),
                              [i](const Match& m) { return m.marked == i; });
    }
    if (distinct < 2) continue;
    // A word already in a group (named by another entry) brings the
    // entry's words into that group, so that they share one number.
    std::u16string id;
    for (const Match& m : matches) {
      if (const DicComment* c = CommentOfKind(*m.word, kCmntKindDouongo)) {
        id = c->text;
        break;
      }
    }
    if (id.empty()) {
      ++group;
      ++counts.readings;
      id = u"#";
      for (char digit : std::to_string(group)) id += static_cast<char16_t>(digit);
    }
    for (const Match& m : matches) {
      counts.words += AddComment(m.word, DicComment{kCmntKindDouongo, id, {}});
      const std::vector<std::u16string>& examples = entry.words[m.marked].examples;
      DicComment yourei{kCmntKindYourei, m.word->notation.substr(0, kTextMax), {}};
      for (const std::u16string& example : examples) {
        if (yourei.lines.size() == kLinesMax) break;
        std::u16string line = example;
        if (&example != &examples.back() && yourei.lines.size() + 1 < kLinesMax) line += kLineEnd;
        if (line.size() <= kTextMax) yourei.lines.push_back(std::move(line));
      }
      if (yourei.lines.empty()) continue;
      counts.examples += AddComment(m.word, std::move(yourei));
    }
  }
  if (report != nullptr) *report = counts;
}

}  // namespace mkdic
