// The association engine: a module outside the core (quib20se.so in the
// server-modules folder) that lists, for a word, the headwords of its
// thesaurus that match it and the related words under each headword.
//
// The module's entry QBSE_Construct (no arguments) makes one engine object.
// The session reaches the object through its table of operations only, so
// the order of the virtual members below is that table and must never
// change; the positions are written beside each member. There is no
// virtual destructor (it would take table positions of its own): the
// module owns its objects and frees them when it is unloaded.
//
// Both our modules (modules/association and the tests' scripted one) and the
// session are built from this header.
#ifndef QUIB_MODULES_API_ASSOCIATION_ENGINE_H
#define QUIB_MODULES_API_ASSOCIATION_ENGINE_H

#include <cstddef>

#include "common/win_type.h"

// Buffer sizes the session hands over, in units (bytes for the reading).
constexpr int kAssocNameUnits = 65;      // a dictionary name, the broader term
constexpr int kAssocShortNotation = 65;  // the notation in the sense look-up
constexpr int kAssocNotation = 101;      // the notation elsewhere
constexpr int kAssocReadingBytes = 33;   // reading code, NUL-terminated
constexpr int kAssocExplanation = 513;
constexpr int kAssocDicCount = 10;
constexpr int kAssocKeyUnits = 64;       // longest search key
constexpr int kAssocFilterBytes = 32;    // longest filter, before its NUL

// Word flags.
constexpr DWORD kAssocWordOffered = 0x40000000;  // the word may be offered
constexpr DWORD kAssocWordOkuri = 0x08000000;    // tied to an okurigana style
constexpr DWORD kAssocWordOkuri0 = 0x04000000;   // ... the style of okurigana mode 0
constexpr DWORD kAssocWordOkuri1 = 0x02000000;   // ... of mode 1
constexpr DWORD kAssocWordOkuri2 = 0x01000000;   // ... of mode 2

// The word record of GetKey and GetWord. The caller supplies the buffers it
// wants (null for the others); the engine fills the rest. On a 32-bit build
// this is the engine's 32-byte record; here the pointers take their native
// size, in the same field order.
struct QBSE_WORD {
  WCHAR* pHyoki;     // in: notation buffer, or null
  DWORD dwHinsi;     // out: part-of-speech number (one byte)
  DWORD dwKeyId;     // out: headword id; its top byte is the dictionary (0-9)
  DWORD dwFlags;     // out: word flags (GetWord)
  DWORD dwReserved;  // not used by the session
  DWORD dwSenseId;   // out: sense id (GetWord; 0 when none)
  char* pYomi;       // in: reading buffer (kAssocReadingBytes), or null
  WCHAR* pExplain;   // in: explanation buffer (kAssocExplanation), or null
};
static_assert(sizeof(void*) != 4 || sizeof(QBSE_WORD) == 32, "the engine's 32-byte record");
static_assert(offsetof(QBSE_WORD, dwHinsi) == sizeof(void*) &&
                  offsetof(QBSE_WORD, pYomi) == sizeof(void*) + 5 * sizeof(DWORD) +
                                                     (sizeof(void*) == 8 ? 4 : 0),
              "field order of the engine's record");

class CQuibAssocEngine {
 public:
  CQuibAssocEngine(const CQuibAssocEngine&) = delete;
  CQuibAssocEngine& operator=(const CQuibAssocEngine&) = delete;

  virtual int Reserved0() = 0;                                            // 0
  virtual int Reserved1() = 0;                                            // 1
  virtual int Initialize() = 0;                                           // 2
  virtual int Reserved3() = 0;                                            // 3
  virtual int SetOnMemoryOn() = 0;                                        // 4
  virtual int SetOnMemoryOff() = 0;                                       // 5
  virtual int Reserved6() = 0;                                            // 6
  virtual int Reserved7() = 0;                                            // 7
  virtual int Reserved8() = 0;                                            // 8
  virtual int Reserved9() = 0;                                            // 9
  virtual int Reserved10() = 0;                                           // 10
  virtual int Reserved11() = 0;                                           // 11
  // Names dictionary `index` (0-9) by its file; non-zero on success.
  virtual int SetDic(const char* name, DWORD flag, int index) = 0;        // 12
  // The file and flag of dictionary `index`; non-zero when it holds one.
  // The name stays the engine's.
  virtual int GetDic(int index, const char** name, DWORD* flag) = 0;      // 13
  // Fills `count` buffers of kAssocNameUnits with the dictionaries' names.
  virtual int GetDicNames(WCHAR (*names)[kAssocNameUnits], int count) = 0;  // 14
  virtual int Reserved15() = 0;                                           // 15
  // A search context for one session; null on failure.
  virtual void* CreateContext() = 0;                                      // 16
  virtual int CloseContext(void* context) = 0;                            // 17
  // Finds the headwords of `key` (at most kAssocKeyUnits units) whose
  // part-of-speech number the filter lists (bytes, NUL-terminated).
  virtual int Search(void* context, const WCHAR* key, const BYTE* filter, DWORD* count) = 0;  // 18
  virtual int GetKey(DWORD index, QBSE_WORD* word) = 0;                   // 19
  // Selects a headword by its id: the number of its related words.
  virtual int SelectKey(void* context, DWORD id, DWORD* count) = 0;       // 20
  // The broader term of the selected headword (kAssocNameUnits), or "".
  virtual int GetSupConcept(WCHAR* text) = 0;                             // 21
  virtual int GetWord(DWORD index, QBSE_WORD* word) = 0;                  // 22
  virtual int Reserved23() = 0;                                           // 23
  virtual int KanjiOn() = 0;                                              // 24

 protected:
  CQuibAssocEngine() = default;
  ~CQuibAssocEngine() = default;
};

// The module's entry.
extern "C" typedef CQuibAssocEngine* (*QBSE_ConstructFn)();

#endif  // QUIB_MODULES_API_ASSOCIATION_ENGINE_H
