// CSpellCheckIF: the session's link to a spell-check library outside the
// system. The library is loaded through the host's module loader by the
// path the open parameters give, its eight entries bound by ordinal
// (QbGetProcAddress), and texts pass in Shift-JIS. The session checks an
// alphabetic word or paragraph and keeps the library's suggestions as
// spelling candidates, and tells the library about replaced and kept words.
// A library that cannot be loaded or bound makes every operation fail
// quietly: no spelling candidates appear.
//
// The records it exchanges with the library are those of
// modules/api/spell_check.h.
#ifndef QUIB_CE_SPELL_CHECK_IF_H
#define QUIB_CE_SPELL_CHECK_IF_H

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "common/win_type.h"
#include "modules/api/spell_check.h"

class CSpellCheckIF {
 public:
  static constexpr int kPathSize = SPELL_PATH_SIZE;
  static constexpr int kWorkSize = SPELL_WORK_SIZE;
  static constexpr int kMaxKoho = SPELL_MAX_CANDIDATES;
  static constexpr int kOptions = 13;

  CSpellCheckIF();
  virtual ~CSpellCheckIF();
  CSpellCheckIF(const CSpellCheckIF&) = delete;
  CSpellCheckIF& operator=(const CSpellCheckIF&) = delete;

  // Stores the library's path; 0 for a null path or one longer than a path
  // buffer (a cut path would name another file).
  int Init(const char* libraryPath);
  // Stores the five dictionary paths (nothing when p1 is null); a path too
  // long for its buffer is left empty. 1.
  int SetDicFile(const char* p1, const char* p2, const char* p3, const char* p4, const char* p5);
  void SetOpt(int o1, int o2, int o3, int o4, int o5);
  void GetOpt(int* o1, int* o2, int* o3, int* o4, int* o5) const;

  // Checks a UTF-16 text: 2 when candidates were collected, 1 when the
  // library found the text correct (status 1), -1 when the check failed or
  // gave no candidate, 0 when not checked (a text of fewer than 2 units, no
  // usable library, a refused operation).
  int CheckParagraph(const WCHAR* text);
  int GetSpellKohoNum() const { return static_cast<int>(m_koho.size()); }
  // Candidate i, or null past the count.
  const WCHAR* GetSpellKoho(int i) const;
  // Tells the library that `first` was replaced by `second`; 1 on success.
  int ReplaceWord(const WCHAR* first, const WCHAR* second);
  // Tells the library to keep a word; 1 on success.
  int IgnoreWord(const WCHAR* word);
  // Ends the library's work when it was loaded; the library's answer.
  int Term();

 private:
  struct Entries {
    SpellPrepareFn prepare;
    void* bound;
    SpellBeginFn begin;
    SpellCheckFn check;
    SpellPrepareFn end;
    SpellPrepareFn term;
    SpellReplacedFn replaced;
    SpellPrepareFn keep;
  };

  // Frees the candidates, fills the parameter block afresh, loads and binds
  // the library when needed and runs its prepare entry.
  bool Prepare();
  bool Load();
  int Check(const WCHAR* text);
  // Begin, the operation, end: the result of `run` when begin succeeded.
  template <typename Run>
  int Operation(Run run);

  SPELLCHECK_PARAM m_param{};
  char m_libPath[kPathSize] = {};
  char m_dicPath[5][kPathSize] = {};
  char m_work[4][kWorkSize] = {};
  SHORT m_option[kOptions] = {};
  void* m_hModule = nullptr;
  bool m_bLoaded = false;
  bool m_bReady = false;
  Entries m_fn{};
  std::vector<std::u16string> m_koho;
};

#endif  // QUIB_CE_SPELL_CHECK_IF_H
