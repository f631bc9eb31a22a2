// CQuibDicExcept: the exception-word list of a dictionary set.
//
// The analyser feeds a reading to the built-in exception automaton one code
// at a time (analysis command 269, Search); whenever the automaton reaches
// a state that carries a rule, the rule's number, modes and reading length
// come back, and command 270 (Get) gives its clause lengths. The user can
// switch a rule off for one particular word (command 272, SetCancel); the
// words switched off form the cancel list, kept in the user dictionary as
// table 5 (layout in dic/quib_list.h), and command 271 (GetCancel) asks
// about a word. The set owns the cancel list's buffer and moves the list
// between the buffer and the user dictionary's table image
// (LoadCancelArea, StoreCancelArea).
//
// Failures answer 0 and set no last error.
#ifndef QUIB_DIC_QUIB_DIC_EXCEPT_H
#define QUIB_DIC_QUIB_DIC_EXCEPT_H

#include "dic/quib_list.h"

struct tagEXCGET;

class CQuibDicExcept {
 public:
  CQuibDicExcept();
  ~CQuibDicExcept();
  CQuibDicExcept(const CQuibDicExcept&) = delete;
  CQuibDicExcept& operator=(const CQuibDicExcept&) = delete;

  // Loads the built-in table once; later calls do nothing. A load is
  // attempted once: a table that runs out of memory leaves the list empty
  // and loaded. 1 when the list holds a table.
  int LoadExceptData();
  // The same with a given table (kept by copy).
  int LoadExceptData(const BYTE* table, DWORD size);

  // One step of the automaton: in, the state (0 to start) and the next
  // reading code; out, the state to continue from and its depth, and when
  // the state reached carries a rule, its number, modes and reading length
  // (result 1). 0 without a rule, or before a table with rules is loaded.
  int Search(tagEXCGET* get);
  // The clause lengths and the clause-start mark of the rule numbered in
  // the record; 0 for a number outside the rules.
  int Get(tagEXCGET* get);
  // Whether the word given (pYomi, nRuleLen bytes) is switched off: the
  // answer in bCancel and as the result. 0 before loading or for a rule
  // number outside the rules; a word longer than 64 bytes is never off.
  int GetCancel(tagEXCGET* get);
  // Switches the word off (bCancel 1) or on again (0); 1, or 0 before
  // loading or for a rule number outside the rules. A word longer than 64
  // bytes is left alone.
  int SetCancel(tagEXCGET* get);

  // The cancel list: the set's buffer of kExcCancelBufSize bytes, and the
  // list read from, or written into, a 1024-byte table image.
  void SetCancelBuffer(BYTE* buffer) { m_List.SetCancelData(buffer); }
  BYTE* GetCancelBuffer() const { return m_List.GetCancelData(); }
  void LoadCancelArea(const BYTE* area);
  void StoreCancelArea(BYTE* area) const;

  // Frees the table and empties the list's positions.
  void Clear() { m_List.Clear(); }
  int IsLoaded() const { return m_bLoaded; }
  // The list holds a table (loaded, and not cleared since).
  int HasTable() const { return m_List.GetStateCount() != 0 ? 1 : 0; }
  const CQuibList& GetList() const { return m_List; }

 private:
  // The word of the record as the cancel list stores it; 0 when it is
  // longer than 64 bytes or missing.
  static int Transform(const tagEXCGET* get, BYTE* out);

  CQuibList m_List;
  int m_bLoaded;
};

#endif  // QUIB_DIC_QUIB_DIC_EXCEPT_H
