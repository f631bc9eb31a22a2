// CSpellCheckIF: the session's link to a spell-check library outside the
// system. The library is loaded through the host's module loader by the
// path the open parameters give, its eight entries bound by ordinal
// (QbGetProcAddress), and texts pass in Shift-JIS. The session checks an
// alphabetic word or paragraph and keeps the library's suggestions as
// spelling candidates, and tells the library about replaced and kept words.
// A library that cannot be loaded or bound makes every operation fail
// quietly: no spelling candidates appear.
//
// The parameter block and the check request are records exchanged with the
// library; they keep their field order with pointer-sized pointers (the
// offsets in the comments are those of a build with 4-byte pointers).
#ifndef QUIB_CE_SPELL_CHECK_IF_H
#define QUIB_CE_SPELL_CHECK_IF_H

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "common/win_type.h"

struct SPELLCHECK_PARAM {
  WORD wReserved0;        // 0
  WORD wDicFlags;         // 2: 0x01 path 3, 0x02 path 4, 0x04 path 5, 0x08 path 1, 0x10 path 2
  WORD wReserved4;        // 4
  WORD wReserved6;        // 6
  char* pDic3;            // 8: the dictionary paths
  char* pDic4;            // 12
  char* pDic5;            // 16
  char* pDic1;            // 20
  char* pDic2;            // 24
  void* pReserved28;      // 28
  char* pWork1;           // 32: work buffer 1, or the word kept / the replacing word
  char* pWork2;           // 36
  char* pWork3;           // 40: work buffer 3, or the replaced word
  char* pWork4;           // 44: work buffer 4; the library's candidate list after a request
  WORD wStatus;           // 48: status of a check, set by the library
  WORD wReserved50;       // 50
  SHORT nCandidates;      // 52: candidates, set by the library
  BYTE byReserved54[22];  // 54
  SHORT* pOption;         // 76: the option block (13 values)
  void* pReserved80;      // 80
};
static_assert(sizeof(void*) != 4 || sizeof(SPELLCHECK_PARAM) == 84, "parameter block size");
static_assert(sizeof(void*) != 4 || offsetof(SPELLCHECK_PARAM, wStatus) == 48, "parameter block");
static_assert(sizeof(void*) != 4 || offsetof(SPELLCHECK_PARAM, pOption) == 76, "parameter block");

struct SPELLCHECK_REQUEST {
  char* pText;             // 0: the paragraph, Shift-JIS
  WORD wOne;               // 4: 1
  WORD wReserved6;         // 6
  DWORD dwZero;            // 8
  BYTE byReserved12[200];  // 12
  WORD wReserved212;       // 212
  WORD wReserved214;       // 214
};
static_assert(sizeof(void*) != 4 || sizeof(SPELLCHECK_REQUEST) == 216, "check request size");

// The library's entries, by ordinal.
enum : int {
  SPELL_ORD_PREPARE = 4,
  SPELL_ORD_BOUND = 2,  // bound, never called
  SPELL_ORD_BEGIN = 19,
  SPELL_ORD_CHECK = 43,  // command 2 checks, command 5 fetches the candidates
  SPELL_ORD_END = 7,
  SPELL_ORD_TERM = 5,
  SPELL_ORD_REPLACED = 20,
  SPELL_ORD_KEEP = 17,
};
enum : int { SPELL_CMD_CHECK = 2, SPELL_CMD_CANDIDATES = 5 };

typedef int (*SpellPrepareFn)(SPELLCHECK_PARAM*);
typedef int (*SpellBeginFn)(int, SPELLCHECK_PARAM*);
typedef int (*SpellCheckFn)(int command, SPELLCHECK_REQUEST*, SPELLCHECK_PARAM*, int);
typedef int (*SpellReplacedFn)(SPELLCHECK_PARAM*, int);

class CSpellCheckIF {
 public:
  static constexpr int kPathSize = 261;
  static constexpr int kWorkSize = 260;
  static constexpr int kMaxKoho = 100;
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
