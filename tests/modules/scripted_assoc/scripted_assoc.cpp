// A scripted association engine for the session's association tests: the
// operation table of the real module over the thesaurus that the test
// scripts in the control block.
#include "scripted_assoc.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The fixture thesaurus the module starts with, for a session that does not
// script one: 車 and three related words under one broader term.
ScriptedAssocControl MakeFixture() {
  // Zeroing everything gives the unset texts their terminators and starts the counts and records
  // at 0.
  ScriptedAssocControl c = {};
  // Copies up to and including the terminator with no bound, so a literal passed here must fit its
  // field.
  auto put = [](const char16_t* s, char16_t* out) {
    while (*s != 0) *out++ = *s++;
    *out = 0;
  };
  put(u"車", c.key);
  put(u"車", c.heads[0].notation);
  put(u"試験の乗り物", c.heads[0].term);
  c.heads[0].hinsi = 1;
  c.heads[0].id = 1;
  c.headCount = 1;
  const char16_t* words[] = {u"人力車", u"牛車", u"荷車"};
  for (const char16_t* w : words) {
    ScriptedAssocWord& f = c.words[c.wordCount++];
    // Equals the id of heads[0]; SelectKey lists a word only under the headword whose id matches.
    f.head = 1;
    put(w, f.notation);
    f.hinsi = 1;
    f.flags = kAssocWordOffered;
  }
  put(u"試験辞書", c.names[0]);
  return c;
}

// One block serves every engine the module makes, so counts and recorded keys add up across
// engines.
ScriptedAssocControl g_control = MakeFixture();

// Tests the bound before reading, so an array of `max` units without a terminator is not overrun.
size_t Len(const char16_t* s, size_t max) {
  size_t n = 0;
  while (n < max && s[n] != 0) ++n;
  return n;
}

// `max` counts the terminator and must be at least 1: with 4, "abcde" becomes "abc".
void Copy(const char16_t* s, size_t max, WCHAR* out) {
  const size_t n = Len(s, max - 1);
  std::memcpy(out, s, n * sizeof(WCHAR));
  out[n] = 0;
}

// The expected order is Search, GetKey for a headword's id, SelectKey with that id, then
// GetSupConcept and GetWord. The selection and its word list belong to the engine, while the
// thesaurus is read from the shared block on each call, so a test can change it between calls.
class ScriptedEngine final : public CQuibAssocEngine {
 public:
  int Reserved0() override { return 0; }
  int Reserved1() override { return 0; }
  // Returning the raised counter gives the caller a non-zero answer and the test its count in one
  // step.
  int Initialize() override { return ++g_control.initializes; }
  int Reserved3() override { return 0; }
  int SetOnMemoryOn() override { return ++g_control.onMemoryOn; }
  int SetOnMemoryOff() override { return ++g_control.onMemoryOff; }
  int Reserved6() override { return 0; }
  int Reserved7() override { return 0; }
  int Reserved8() override { return 0; }
  int Reserved9() override { return 0; }
  int Reserved10() override { return 0; }
  int Reserved11() override { return 0; }
  int SetDic(const char* name, DWORD flag, int index) override {
    if (index < 0 || index >= kAssocDicCount || name == nullptr) return 0;
    // Copies at most one byte less than the field, leaving its last byte at the initial 0 as
    // terminator.
    std::strncpy(g_control.setDicNames[index], name, sizeof g_control.setDicNames[index] - 1);
    g_control.setDicFlags[index] = flag;
    ++g_control.setDics;
    return 1;
  }
  int GetDic(int index, const char** name, DWORD* flag) override {
    // An empty stored name means the slot was never set. On success the caller gets a pointer into
    // the control block, so a later SetDic on that slot changes the text it sees.
    if (index < 0 || index >= kAssocDicCount || g_control.setDicNames[index][0] == 0) return 0;
    *name = g_control.setDicNames[index];
    *flag = g_control.setDicFlags[index];
    return 1;
  }
  int GetDicNames(WCHAR (*names)[kAssocNameUnits], int count) override {
    // Fills the smaller of `count` and kAssocDicCount; further rows of the caller's array stay as
    // they were.
    for (int i = 0; i < count && i < kAssocDicCount; ++i) {
      Copy(g_control.names[i], kAssocNameUnits, names[i]);
    }
    return 1;
  }
  int Reserved15() override { return 0; }
  void* CreateContext() override {
    ++g_control.contexts;
    // Each engine has a single context, the address of its own member, which lets Search recognise
    // a context that came from another engine.
    return &context_;
  }
  int CloseContext(void*) override { return ++g_control.closed; }
  int Search(void* context, const WCHAR* key, const BYTE* filter, DWORD* count) override {
    *count = 0;
    selected_ = 0;
    // Numbered before the context is checked, so refused searches are counted and recorded too.
    const int i = g_control.searches++;
    if (i < ScriptedAssocControl::kRecorded) {
      Copy(reinterpret_cast<const char16_t*>(key), kAssocKeyUnits + 1, g_control.keys[i]);
      std::strncpy(reinterpret_cast<char*>(g_control.filters[i]),
                   reinterpret_cast<const char*>(filter), kAssocFilterBytes + 1);
    }
    // 0 means a foreign context, whereas a key that matches nothing answers 1 with a count of 0.
    if (context != &context_) return 0;
    const size_t n = Len(g_control.key, kAssocKeyUnits + 1);
    // Lengths are compared first, so a key that merely begins with the scripted one is no match.
    // An empty scripted key skips the test and finds the headwords for any key.
    if (n != 0 && (Len(reinterpret_cast<const char16_t*>(key), kAssocKeyUnits + 1) != n ||
                   std::memcmp(key, g_control.key, n * sizeof(WCHAR)) != 0)) {
      return 1;
    }
    *count = static_cast<DWORD>(g_control.headCount);
    return 1;
  }
  int GetKey(DWORD index, QBSE_WORD* word) override {
    if (index >= static_cast<DWORD>(g_control.headCount)) return 0;
    const ScriptedAssocHead& h = g_control.heads[index];
    if (word->pHyoki != nullptr) Copy(h.notation, kAssocNotation, word->pHyoki);
    word->dwHinsi = h.hinsi;
    word->dwKeyId = h.id;
    return 1;
  }
  int SelectKey(void*, DWORD id, DWORD* count) override {
    list_.clear();
    // Keeps indexes into `words` in scripted order; GetWord's index runs over this list, not over
    // `words`.
    for (int i = 0; i < g_control.wordCount; ++i) {
      if (g_control.words[i].head == id) list_.push_back(i);
    }
    *count = static_cast<DWORD>(list_.size());
    // Generated words count for the first headword only: the fixture with `generated` at 2 answers
    // 3 + 2 = 5.
    if (g_control.headCount > 0 && id == g_control.heads[0].id) {
      *count += static_cast<DWORD>(g_control.generated);
    }
    selected_ = id;
    return 1;
  }
  // Leaves an empty text when no headword has the selected id; if several share it, the last one's
  // term stands.
  int GetSupConcept(WCHAR* text) override {
    text[0] = 0;
    for (int i = 0; i < g_control.headCount; ++i) {
      if (g_control.heads[i].id == selected_) Copy(g_control.heads[i].term, kAssocNameUnits, text);
    }
    return 1;
  }
  int GetWord(DWORD index, QBSE_WORD* word) override {
    // Scripted words take the first indexes and generated ones follow. Each text is written only
    // where the caller supplied a buffer.
    if (index < list_.size()) {
      const ScriptedAssocWord& w = g_control.words[list_[index]];
      if (word->pHyoki != nullptr) Copy(w.notation, kAssocNotation, word->pHyoki);
      if (word->pYomi != nullptr) std::strcpy(word->pYomi, w.reading);
      if (word->pExplain != nullptr) Copy(w.explanation, kAssocExplanation, word->pExplain);
      word->dwHinsi = w.hinsi;
      word->dwKeyId = selected_;
      word->dwFlags = w.flags;
      word->dwSenseId = w.sense;
      return 1;
    }
    // Numbering starts at 1 after the scripted words: with three of them, index 3 gives n = 1.
    const DWORD n = index - static_cast<DWORD>(list_.size()) + 1;
    if (n > static_cast<DWORD>(g_control.generated)) return 0;
    // Kanji numerals, which no width setting changes: 語一, 語二, ... 語一〇.
    std::u16string text = u"語";
    // Each decimal digit picks its numeral by position, so 12 becomes 語一二.
    for (char c : std::to_string(n)) text.push_back(u"〇一二三四五六七八九"[c - '0']);
    if (word->pHyoki != nullptr) Copy(text.c_str(), kAssocNotation, word->pHyoki);
    if (word->pYomi != nullptr) word->pYomi[0] = 0;
    if (word->pExplain != nullptr) word->pExplain[0] = 0;
    word->dwHinsi = 1;
    word->dwKeyId = selected_;
    word->dwFlags = kAssocWordOffered;
    word->dwSenseId = 0;
    return 1;
  }
  int Reserved23() override { return 0; }
  int KanjiOn() override { return ++g_control.kanjiOn; }

 private:
  int context_ = 0;
  DWORD selected_ = 0;
  std::vector<int> list_;
};

// Owns the engines until the module goes away. Holding pointers keeps an engine's address, and
// that of its context, fixed when the vector grows.
std::vector<std::unique_ptr<ScriptedEngine>> g_engines;

}  // namespace

// Every call makes a fresh engine with no selection. The caller borrows it and must not delete it.
extern "C" __attribute__((visibility("default"))) CQuibAssocEngine* QBSE_Construct() {
  g_engines.push_back(std::make_unique<ScriptedEngine>());
  return g_engines.back().get();
}

extern "C" __attribute__((visibility("default"))) ScriptedAssocControl* ScriptedAssocControlBlock() {
  return &g_control;
}
