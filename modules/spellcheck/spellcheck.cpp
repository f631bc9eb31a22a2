// The spell-check module: the eight entries the session's spell-check link
// binds, over hunspell. Dictionary path 1 is a hunspell dictionary (its
// affix file lies beside it, same name with .aff); path 2 is the user's
// word list, one word a line, whose words count as correct and to which
// keeping a word appends it. Texts come in Shift-JIS; only plain ASCII
// text is checked (the session hands over half-width letters), anything
// else is answered "not checked".
#include <hunspell/hunspell.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

#include "modules/api/spell_check.h"

#define SPELL_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr WORD kCorrect = 1, kMisspelled = 2, kNotChecked = 0xFFFF;
constexpr size_t kMaxParagraphBytes = 255;     // bytes of a checked paragraph
constexpr size_t kMaxWord = 100;     // bytes of a kept word
constexpr int kMaxCandidates = SPELL_MAX_CANDIDATES;

struct Speller {
  std::mutex lock;
  Hunhandle* handle = nullptr;
  std::string dic, words;  // the paths it was opened with
  ~Speller() {
    if (handle != nullptr) Hunspell_destroy(handle);
  }
};
Speller g_speller;

// The last check of this thread: its text, the misspelled word's place in
// it, and the list handed back (read by the caller right after the call).
struct LastCheck {
  std::string text;
  size_t from = 0, length = 0;
  std::string list;
};
thread_local LastCheck t_last;

bool Readable(const std::string& path) {
  std::ifstream f(path);
  return f.good();
}

// A word the list may hold: printable ASCII without spaces.
bool PlainWord(const char* word) {
  const size_t n = word != nullptr ? std::strlen(word) : 0;
  if (n == 0 || n > kMaxWord) return false;
  for (size_t i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(word[i]);
    if (c <= 0x20 || c >= 0x7F) return false;
  }
  return true;
}

bool PlainText(const char* text) {
  const size_t n = text != nullptr ? std::strlen(text) : 0;
  if (n == 0 || n > kMaxParagraphBytes) return false;
  for (size_t i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c >= 0x7F) return false;
  }
  return true;
}

// Opens the dictionary of path 1 and adds the words of path 2, unless it
// is open on those paths already. Caller holds the lock.
bool Open(const char* dicPath, const char* wordsPath) {
  const std::string dic = dicPath != nullptr ? dicPath : "";
  const std::string words = wordsPath != nullptr ? wordsPath : "";
  if (g_speller.handle != nullptr && dic == g_speller.dic && words == g_speller.words) return true;
  const size_t dot = dic.rfind(".dic");
  if (dic.empty() || dot == std::string::npos || dot + 4 != dic.size()) return false;
  const std::string aff = dic.substr(0, dot) + ".aff";
  if (!Readable(dic) || !Readable(aff)) return false;
  Hunhandle* handle = Hunspell_create(aff.c_str(), dic.c_str());
  if (handle == nullptr) return false;
  if (!words.empty()) {
    std::ifstream in(words);
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (PlainWord(line.c_str())) Hunspell_add(handle, line.c_str());
    }
  }
  if (g_speller.handle != nullptr) Hunspell_destroy(g_speller.handle);
  g_speller.handle = handle;
  g_speller.dic = dic;
  g_speller.words = words;
  return true;
}

bool WordByte(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         c == '\'' || c == '-';
}

// The first misspelled word of the text; false when every word is correct.
bool FirstMisspelled(const std::string& text, size_t* from, size_t* length) {
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && !WordByte(text[i])) ++i;
    size_t end = i;
    while (end < text.size() && WordByte(text[end])) ++end;
    // Hyphens and apostrophes at the ends belong to no word.
    size_t a = i, b = end;
    while (a < b && (text[a] == '-' || text[a] == '\'')) ++a;
    while (b > a && (text[b - 1] == '-' || text[b - 1] == '\'')) --b;
    if (b > a) {
      const std::string word = text.substr(a, b - a);
      if (Hunspell_spell(g_speller.handle, word.c_str()) == 0) {
        *from = a;
        *length = b - a;
        return true;
      }
    }
    i = end;
  }
  return false;
}

int Check(SPELLCHECK_REQUEST* request, SPELLCHECK_PARAM* p) {
  t_last = LastCheck();
  if (!PlainText(request->pText)) {
    p->wStatus = kNotChecked;
    return 0;
  }
  std::lock_guard<std::mutex> hold(g_speller.lock);
  if (g_speller.handle == nullptr) {
    p->wStatus = kNotChecked;
    return 0;
  }
  t_last.text = request->pText;
  p->wStatus = FirstMisspelled(t_last.text, &t_last.from, &t_last.length) ? kMisspelled : kCorrect;
  return 0;
}

// The suggestions for the misspelled word, each put in its place in the
// paragraph; only plain ASCII ones (the caller reads Shift-JIS).
int Candidates(SPELLCHECK_PARAM* p) {
  p->nCandidates = 0;
  if (t_last.length == 0) return -1;
  std::lock_guard<std::mutex> hold(g_speller.lock);
  if (g_speller.handle == nullptr) return -1;
  const std::string word = t_last.text.substr(t_last.from, t_last.length);
  char** list = nullptr;
  const int n = Hunspell_suggest(g_speller.handle, &list, word.c_str());
  int count = 0;
  t_last.list.clear();
  for (int i = 0; i < n && count < kMaxCandidates; ++i) {
    std::string text = t_last.text;
    text.replace(t_last.from, t_last.length, list[i]);
    if (!PlainText(text.c_str())) continue;
    t_last.list += text;
    t_last.list.push_back('\0');
    ++count;
  }
  if (list != nullptr) Hunspell_free_list(g_speller.handle, &list, n);
  p->pWork4 = count > 0 ? &t_last.list[0] : nullptr;
  p->nCandidates = static_cast<SHORT>(count);
  return 0;
}

}  // namespace

// Prepare: opens the dictionaries the block names; 0 when ready.
SPELL_EXPORT int QbOrdinal4(SPELLCHECK_PARAM* p) {
  if (p == nullptr) return 1;
  std::lock_guard<std::mutex> hold(g_speller.lock);
  return Open(p->pDic1, p->pDic2) ? 0 : 1;
}

SPELL_EXPORT int QbOrdinal2() { return 0; }

// Begin and end of an operation: nothing to hold between them.
SPELL_EXPORT int QbOrdinal19(int, SPELLCHECK_PARAM*) { return 0; }
SPELL_EXPORT int QbOrdinal7(SPELLCHECK_PARAM*) { return 0; }

// Command 2 checks the paragraph, command 5 hands back the candidates.
SPELL_EXPORT int QbOrdinal43(int command, SPELLCHECK_REQUEST* request, SPELLCHECK_PARAM* p, int) {
  if (request == nullptr || p == nullptr) return -1;
  if (command == SPELL_CMD_CHECK) return Check(request, p);
  if (command == SPELL_CMD_CANDIDATES) return Candidates(p);
  return -1;
}

// The dictionary stays open for the other sessions of the process.
SPELL_EXPORT int QbOrdinal5(SPELLCHECK_PARAM*) { return 0; }

// A word replaced by another: nothing is learned from it.
SPELL_EXPORT int QbOrdinal20(SPELLCHECK_PARAM*, int) { return 0; }

// Keeps a word: correct from now on, and in the user's word list.
SPELL_EXPORT int QbOrdinal17(SPELLCHECK_PARAM* p) {
  if (p == nullptr || !PlainWord(p->pWork1)) return 1;
  std::lock_guard<std::mutex> hold(g_speller.lock);
  if (g_speller.handle == nullptr) return 1;
  Hunspell_add(g_speller.handle, p->pWork1);
  if (g_speller.words.empty()) return 0;
  std::FILE* f = std::fopen(g_speller.words.c_str(), "a");
  if (f == nullptr) return 1;
  const bool written = std::fprintf(f, "%s\n", p->pWork1) > 0;
  return std::fclose(f) == 0 && written ? 0 : 1;
}

// The ordinals keep the shapes the session calls them with (ordinal 2 is
// bound, never called).
static_assert(std::is_same_v<decltype(&QbOrdinal4), SpellPrepareFn>);
static_assert(std::is_same_v<decltype(&QbOrdinal19), SpellBeginFn>);
static_assert(std::is_same_v<decltype(&QbOrdinal43), SpellCheckFn>);
static_assert(std::is_same_v<decltype(&QbOrdinal7), SpellPrepareFn>);
static_assert(std::is_same_v<decltype(&QbOrdinal5), SpellPrepareFn>);
static_assert(std::is_same_v<decltype(&QbOrdinal20), SpellReplacedFn>);
static_assert(std::is_same_v<decltype(&QbOrdinal17), SpellPrepareFn>);
