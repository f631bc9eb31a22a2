// mkfwddic: builds the completion's forward-match dictionaries.
//
//   --postal   the postal-code dictionary (quiby7.dic) from Japan Post's
//              list as skkdic-extra installs it, the addresses read with
//              MeCab and mecab-ipadic
//   --predict  the prediction module's dictionary (quib20_predict.dic) from
//              the mecab-ipadic lexicon
//
// Both are written with the dictionary engine's own file code, run over
// the development host's tables, and report what they took and left out.
#include <mecab.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "host/quibhost.h"
#include "tools/mkdic/charset.h"
#include "tools/mkdic/engine_folder.h"
#include "tools/mkdic/fwd_writer.h"
#include "tools/mkdic/postal.h"
#include "tools/mkdic/predict_words.h"
#include "tools/mkdic/reading_code.h"
#include "tools/mkdic/text_file.h"
#include "tools/mkdic/utf8.h"

namespace {

// The UTF-8 build of the IPA dictionary (mecab-ipadic-utf8).
constexpr char kMecabArgs[] = "-d /var/lib/mecab/dic/ipadic-utf8";

// The two %s take the default list and the default lexicon folder, in that order.
void Usage() {
  std::fprintf(stderr,
               "usage: mkfwddic --postal [LIST] [--codes FILE] --out FILE [--quiet]\n"
               "       mkfwddic --predict [--ipadic DIR] [--beginnings FILE] --out FILE [--quiet]\n"
               "  --postal [LIST]   the postal-code list (default %s)\n"
               "  --codes FILE      only the seven-digit codes listed, one per line\n"
               "  --predict         the prediction dictionary from the lexicon\n"
               "  --ipadic DIR      the mecab-ipadic sources (default %s)\n"
               "  --beginnings FILE only readings that begin with a listed kana text\n"
               "  --out FILE        the dictionary file to write\n",
               mkdic::kDefaultPostalList, mkdic::kDefaultIpadicDir);
}

// The non-comment lines of a list file, trimmed.
bool ReadList(const std::string& path, std::vector<std::string>* lines, std::string* error) {
  std::string text;
  if (!mkdic::ReadFile(path, &text, error)) return false;
  size_t from = 0;
  while (from < text.size()) {
    size_t end = text.find('\n', from);
    // A last line without a newline still counts: its end is the end of the text, and `from` then
    // passes the size and ends the loop.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(from, end - from);
    from = end + 1;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    // Only the end of a line is trimmed, and only of spaces and carriage returns. "1000001 \r"
    // becomes "1000001", but a line with a space before '#' is kept as data.
    if (line.empty() || line[0] == '#') continue;
    lines->push_back(line);
  }
  return true;
}

// MeCab's reading of a text in katakana; false when a part has none (an
// unknown word, a symbol).
class MecabReader {
 public:
  // mecab_new2 returns null when the dictionary cannot be loaded, so ok() has to be checked before
  // the first Read. The object owns the tagger and is to be passed by reference, since a copy
  // would destroy the same tagger a second time.
  MecabReader() : tagger_(mecab_new2(kMecabArgs)) {}
  ~MecabReader() {
    if (tagger_ != nullptr) mecab_destroy(tagger_);
  }
  bool ok() const { return tagger_ != nullptr; }

  // Joins the readings of the parts in text order. One part without a reading fails the whole
  // text, and `katakana` may then hold the parts before it, so its content counts only when the
  // result is true.
  bool Read(const std::u16string& text, std::u16string* katakana) {
    katakana->clear();
    const std::string utf8 = mkdic::Utf16ToUtf8(text);
    const mecab_node_t* node = mecab_sparse_tonode(tagger_, utf8.c_str());
    if (node == nullptr) return false;
    for (; node != nullptr; node = node->next) {
      // The nodes for the beginning and end of the sentence carry no text and are passed over.
      if (node->stat == MECAB_BOS_NODE || node->stat == MECAB_EOS_NODE) continue;
      if (node->stat == MECAB_UNK_NODE || node->feature == nullptr) return false;
      // The reading is the eighth field of the feature.
      const std::string feature = node->feature;
      size_t at = 0;
      // Steps over seven commas to stand at the start of the eighth field. In
      // "名詞,固有名詞,地域,一般,*,*,東京,トウキョウ,トーキョー" that is トウキョウ. A feature with fewer commas leaves `at`
      // at npos, and the text is refused below.
      for (int field = 0; field < 7 && at != std::string::npos; ++field) {
        at = feature.find(',', at);
        if (at != std::string::npos) ++at;
      }
      if (at == std::string::npos) return false;
      // When the reading is the last field, the second find gives npos. The length is then larger
      // than what remains, and substr stops at the end of the string.
      const std::string reading = feature.substr(at, feature.find(',', at) - at);
      std::u16string piece;
      // An asterisk is the dictionary's mark for a field without a value.
      if (reading.empty() || reading == "*" || !mkdic::Utf8ToUtf16(reading, &piece)) return false;
      *katakana += piece;
    }
    // An empty text has only the beginning and end nodes, and so counts as unreadable.
    return !katakana->empty();
  }

 private:
  mecab_t* tagger_;
};

// Writes through the engine, over a host configured on the target's folder.
bool Write(const std::vector<mkdic::FwdWord>& words, const std::string& path, const char* title,
           const char16_t* copyright, const char16_t* guidance, mkdic::FwdWriterStats* stats,
           std::string* error) {
  return mkdic::WriteInEngineFolder(path, error, [&](const std::string& target, quibhost::Host& host) {
    mkdic::FwdWriterOptions options;
    // The writer gets the name handed to the callback, not `path`, because the host it works
    // through was set up by WriteInEngineFolder.
    options.path = target;
    options.copyright = copyright;
    options.guidance = guidance;
    // The titles are UTF-8 literals, while the file stores Shift_JIS. The conversion comes first,
    // so a title that cannot be converted fails before any file is begun.
    return mkdic::ConvertCharset("UTF-8", "SHIFT_JIS", title, &options.title, error) &&
           mkdic::WriteFwdMatchDic(words, options, host.FileManager(), stats, error);
  });
}

void Row(const char* what, size_t n) { std::printf("  %-40s %9zu\n", what, n); }

}  // namespace

// Exit status 0 means the dictionary was written, 1 that reading, converting or writing failed,
// and 2 that the command line was wrong.
int main(int argc, char** argv) {
  bool postal = false, predict = false, quiet = false;
  std::string listPath = mkdic::kDefaultPostalList, codesPath, beginningsPath, outPath;
  std::string ipadicDir = mkdic::kDefaultIpadicDir;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // A value is a following argument that does not begin with '-'. This lets --postal stand
    // without a list: in "--postal --out x" the default list stays. An option that needs a value
    // and has none falls through to the usage text, and a file name beginning with '-' has to be
    // given as "./-name".
    const bool hasValue = i + 1 < argc && argv[i + 1][0] != '-';
    if (arg == "--postal") {
      postal = true;
      if (hasValue) listPath = argv[++i];
    } else if (arg == "--predict") {
      predict = true;
    } else if (arg == "--codes" && hasValue) {
      codesPath = argv[++i];
    } else if (arg == "--ipadic" && hasValue) {
      ipadicDir = argv[++i];
    } else if (arg == "--beginnings" && hasValue) {
      beginningsPath = argv[++i];
    } else if (arg == "--out" && hasValue) {
      outPath = argv[++i];
    } else if (arg == "--quiet") {
      quiet = true;
    } else {
      Usage();
      return 2;
    }
  }
  // The two flags are equal both when neither mode was given and when both were; exactly one is
  // required.
  if (postal == predict || outPath.empty()) {
    Usage();
    return 2;
  }
  // Both modes fill `words` and `written`, and the closing report reads `written` whichever mode
  // ran.
  std::string error;
  std::vector<mkdic::FwdWord> words;
  mkdic::FwdWriterStats written;
  if (postal) {
    std::set<std::string> only;
    std::vector<std::string> codes;
    if (!codesPath.empty() && !ReadList(codesPath, &codes, &error)) {
      std::fprintf(stderr, "mkfwddic: %s\n", error.c_str());
      return 1;
    }
    // Repeated codes collapse in the set. It is empty without --codes, and also when the list
    // holds nothing but comments and blank lines.
    only.insert(codes.begin(), codes.end());
    std::string raw, text;
    std::vector<mkdic::PostalEntry> entries;
    // The list is EUC-JIS-2004; iconv knows it as EUC-JISX0213.
    if (!mkdic::ReadFile(listPath, &raw, &error) ||
        !mkdic::ConvertCharset("EUC-JISX0213", "UTF-8", raw, &text, &error) ||
        !mkdic::ParsePostalList(text, only, &entries, &error)) {
      std::fprintf(stderr, "mkfwddic: %s: %s\n", listPath.c_str(), error.c_str());
      return 1;
    }
    MecabReader mecab;
    if (!mecab.ok()) {
      std::fprintf(stderr, "mkfwddic: MeCab does not start (%s)\n", kMecabArgs);
      return 1;
    }
    mkdic::PostalReport report;
    // The callback holds `mecab` by reference, so one tagger is started and serves all the
    // addresses.
    words = mkdic::MakePostalWords(
        entries, [&](const std::u16string& t, std::u16string* k) { return mecab.Read(t, k); },
        &report);
    if (!Write(words, outPath, "quibx3 郵便番号辞書",
               u"Japan Post's postal codes (public domain), via SKK-JISYO.zipcode",
               u"Built by mkfwddic: each postal code completes to its addresses, read with "
               u"MeCab and mecab-ipadic.",
               &written, &error)) {
      std::fprintf(stderr, "mkfwddic: %s\n", error.c_str());
      return 1;
    }
    if (!quiet) {
      std::printf("postal codes\n");
      Row("codes read", report.codes);
      Row("codes taken", report.codesTaken);
      // Derived from the two rows above: 10 codes read and 8 taken print 2 here.
      Row("codes left out", report.codes - report.codesTaken);
      Row("addresses read", report.addresses);
      Row("addresses taken (words)", report.words);
      Row("left out: no prefecture in front", report.noPrefecture);
      Row("left out: MeCab cannot read in kana", report.unreadable);
      Row("left out: reading over 32 bytes", report.readingTooLong);
      Row("left out: notation over 100 units", report.notationTooLong);
    }
  } else {
    std::vector<std::string> beginnings;
    if (!beginningsPath.empty()) {
      std::vector<std::string> lines;
      if (!ReadList(beginningsPath, &lines, &error)) {
        std::fprintf(stderr, "mkfwddic: %s\n", error.c_str());
        return 1;
      }
      for (const std::string& line : lines) {
        // Only the text before the first tab is used, so further columns may follow it. Without a
        // tab, find gives npos and substr takes the whole line.
        const std::string code = mkdic::ReadingCodeOf(line.substr(0, line.find('\t')));
        if (code.empty()) {
          // One line that gives no reading code stops the run, before the lexicon is read and
          // before anything is written.
          std::fprintf(stderr, "mkfwddic: %s: not a kana text: %s\n", beginningsPath.c_str(),
                       line.c_str());
          return 1;
        }
        beginnings.push_back(code);
      }
    }
    // The list holds reading codes, not the kana text of the file, and is empty when --beginnings
    // is absent.
    mkdic::PredictWords builder(beginnings);
    // Entries go to the builder one at a time as the lexicon is read. Finish comes after the last
    // of them, and a failed read ends the run without it.
    if (!mkdic::ReadIpadicDir(ipadicDir, [&](const mkdic::IpadicEntry& e) { builder.Add(e); },
                              &error)) {
      std::fprintf(stderr, "mkfwddic: %s\n", error.c_str());
      return 1;
    }
    words = builder.Finish();
    if (!Write(words, outPath, "quibx3 予測辞書", u"mecab-ipadic (BSD-style licence)",
               u"Built by mkfwddic: the nouns of the mecab-ipadic lexicon, each reading's "
               u"words ordered by the lexicon's cost.",
               &written, &error)) {
      std::fprintf(stderr, "mkfwddic: %s\n", error.c_str());
      return 1;
    }
    if (!quiet) {
      // The reference points into `builder`, which has to stay alive while the rows are printed.
      const mkdic::PredictReport& r = builder.report();
      std::printf("prediction words\n");
      Row("lexicon entries", r.entries);
      Row("words taken", r.words);
      Row("readings", r.readings);
      Row("order keys", r.words);
      Row("left out: not a noun of the kinds kept", r.notAWord);
      Row("left out: reading of one kana", r.shortReading);
      Row("left out: reading or notation unusable", r.unreadable);
      Row("left out: reading outside the list", r.outsideList);
    }
  }
  // These counts come from the writer, so they show what was stored in the file, next to what the
  // steps above selected. With --quiet nothing goes to standard output, but errors still reach
  // standard error.
  if (!quiet) {
    std::printf("dictionary file %s\n", outPath.c_str());
    Row("words written", written.words);
    Row("comments written", written.comments);
    Row("file size (bytes)", written.fileSize);
  }
  return 0;
}
