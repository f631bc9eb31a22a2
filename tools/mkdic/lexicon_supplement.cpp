/*
 * Reads the supplement's CSV files and passes on to a sink the entries whose connection ids have a
 * counterpart in the lexicon's numbering. The four id files come first, because the translation
 * tables made from them must stand before the first CSV line is handled. Each line is then cut to
 * the lexicon's fields, parsed, numbered and translated, or counted as left out. Failures travel
 * upwards as false with a message, to which the callers add the path.
 */
#include "tools/mkdic/lexicon_supplement.h"

#include <charconv>
#include <unordered_map>

#include "tools/mkdic/charset.h"
#include "tools/mkdic/text_file.h"

namespace mkdic {
namespace {

constexpr char kPackage[] = "the Debian package mecab-naist-jdic-eucjp installs it";
constexpr char kLexiconPackage[] = "the Debian package mecab-ipadic installs it";
constexpr size_t kLexiconFields = 13;

bool ReadEucText(const std::string& path, const char* package, std::string* text,
                 std::string* error) {
  std::string raw;
  if (!ReadFile(path, &raw, error) || !ConvertCharset("EUC-JP", "UTF-8", raw, text, error)) {
    *error = path + ": " + *error + " (" + package + ")";
    return false;
  }
  return true;
}

bool ReadIdFile(const std::string& path, const char* package, std::vector<std::string>* classes,
                std::string* error) {
  std::string text;
  if (!ReadEucText(path, package, &text, error)) return false;
  if (!ParseIdClasses(text, classes, error)) {
    *error = path + ": " + *error;
    return false;
  }
  return true;
}

// The result is indexed by supplement id. Lexicon {"A", "", "B"} and supplement {"B", "C"} give
// {2, -1}.
std::vector<int> TranslationOf(const std::vector<std::string>& lexicon,
                               const std::vector<std::string>& supplement) {
  std::unordered_map<std::string, int> byClass;
  for (size_t id = 0; id < lexicon.size(); ++id) {
    // Ids without a class are skipped, or a gap in the supplement would match a gap in the
    // lexicon. emplace keeps the first entry, so the lowest id wins when a class occurs twice.
    if (!lexicon[id].empty()) byClass.emplace(lexicon[id], static_cast<int>(id));
  }
  std::vector<int> out(supplement.size(), -1);
  for (size_t id = 0; id < supplement.size(); ++id) {
    auto it = byClass.find(supplement[id]);
    if (it != byClass.end()) out[id] = it->second;
  }
  return out;
}

}  // namespace

bool ParseIdClasses(std::string_view text, std::vector<std::string>* classes, std::string* error) {
  classes->clear();
  return ForEachTextLine(text, [&](std::string_view line, int number) {
    size_t blank = line.find(' ');
    // Stays -1 when from_chars finds no digits or a number too large for int, so the id < 0 test
    // below refuses those lines as well as negative ids.
    int id = -1;
    if (blank == std::string_view::npos ||
        std::from_chars(line.data(), line.data() + blank, id).ptr != line.data() + blank ||
        id < 0 || blank + 1 >= line.size()) {
      *error = "line " + std::to_string(number) + ": expected ID and CLASS";
      return false;
    }
    // Ids may come in any order: 0 followed by 3 leaves 1 and 2 as empty strings. A repeated id
    // takes its last class.
    if (static_cast<size_t>(id) >= classes->size()) classes->resize(id + 1);
    (*classes)[id].assign(line.substr(blank + 1));
    return true;
  });
}

IdTranslation::IdTranslation(const std::vector<std::string>& lexiconLeft,
                             const std::vector<std::string>& lexiconRight,
                             const std::vector<std::string>& supplementLeft,
                             const std::vector<std::string>& supplementRight)
    : left_(TranslationOf(lexiconLeft, supplementLeft)),
      right_(TranslationOf(lexiconRight, supplementRight)) {}

bool IdTranslation::Translate(IpadicEntry* entry) const {
  if (entry->leftId < 0 || static_cast<size_t>(entry->leftId) >= left_.size() ||
      entry->rightId < 0 || static_cast<size_t>(entry->rightId) >= right_.size()) {
    return false;
  }
  // Both ids are looked up before either is changed, so an entry that is refused keeps its own
  // ids.
  const int left = left_[entry->leftId], right = right_[entry->rightId];
  if (left < 0 || right < 0) return false;
  entry->leftId = left;
  entry->rightId = right;
  return true;
}

// The sink may already have received entries when a later line or file fails, so false means an
// incomplete read, not an empty one.
bool ReadLexiconSupplement(const std::string& dir, const std::string& ipadicDir,
                           const IpadicSink& sink, size_t* leftOut, std::string* error) {
  std::vector<std::string> lexiconLeft, lexiconRight, left, right;
  if (!ReadIdFile(ipadicDir + "/left-id.def", kLexiconPackage, &lexiconLeft, error) ||
      !ReadIdFile(ipadicDir + "/right-id.def", kLexiconPackage, &lexiconRight, error) ||
      !ReadIdFile(dir + "/left-id.def", kPackage, &left, error) ||
      !ReadIdFile(dir + "/right-id.def", kPackage, &right, error)) {
    return false;
  }
  const IdTranslation ids(lexiconLeft, lexiconRight, left, right);
  std::vector<std::string> names;
  if (!ListFiles(dir, ".csv", &names) || names.empty()) {
    *error = "no lexicon supplement in " + dir + " (" + kPackage + ")";
    return false;
  }
  *leftOut = 0;
  // Runs on across the files and counts untranslatable entries too, but not the quoted symbols.
  uint32_t order = 0;
  for (const std::string& name : names) {
    const std::string path = dir + "/" + name;
    std::string text;
    if (!ReadEucText(path, kPackage, &text, error)) return false;
    IpadicEntry entry;
    bool ok = ForEachTextLine(text, [&](std::string_view line, int number) {
      // A quoted first field is a symbol holding a comma (","), which the
      // lexicon has already.
      if (!line.empty() && line[0] == '"') {
        ++*leftOut;
        return true;
      }
      // The fields after the lexicon's own (spelling variants) are the
      // supplement's; the lexicon's line parser takes the first 13.
      size_t end = 0;
      // Stops at the 13th comma or at the end of the line. With 15 fields end is the 13th comma
      // and the last two are cut; with 13 there are only 12 commas, end becomes npos and the whole
      // line is taken.
      for (size_t n = 0; n < kLexiconFields && end != std::string_view::npos; ++n) {
        end = line.find(',', n == 0 ? 0 : end + 1);
      }
      if (!ParseIpadicLine(line.substr(0, end), &entry)) {
        *error = path + ":" + std::to_string(number) + ": not a lexicon line";
        return false;
      }
      entry.order = order++;
      if (ids.Translate(&entry)) {
        sink(entry);
      } else {
        ++*leftOut;
      }
      return true;
    });
    if (!ok) return false;
  }
  return true;
}

}  // namespace mkdic
