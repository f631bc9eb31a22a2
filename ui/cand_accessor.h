// The candidate accessor: how the candidate window and the windows beside
// it (reference window, radical window, tips) read one candidate list
// without knowing where it lives. CNormalCandAccessor reads the first list
// of an input context's candidate block in place; the incremental
// candidates have an accessor of their own.
#ifndef QUIB_UI_CAND_ACCESSOR_H
#define QUIB_UI_CAND_ACCESSOR_H

#include "common/win_type.h"
#include "platform/imm.h"

class CDrmIF;

class CCandAccessor {
 public:
  virtual ~CCandAccessor() = default;

  // 1 when the list can be read until the matching Unlock.
  virtual int Lock(INPUTCONTEXT* context) = 0;
  virtual int Unlock() = 0;
  virtual int GetCount() = 0;
  // -1 while nothing is locked.
  virtual int GetSelectIndex() = 0;
  virtual int GetPageStartIndex() = 0;
  virtual int GetPageSize() = 0;
  // The list's sort state (4: sorted by radical).
  virtual int GetSortState() = 0;
  // The radical sort record of a list sorted by radical.
  virtual const void* GetBusyuSortData() = 0;
  // The list is to be shown.
  virtual int IsVisible() = 0;
  virtual int GetYoureiID(int index) = 0;
  virtual int GetYoureiSubID(int index) = 0;
  // The candidate state: conversion, completion, history, spelling, association.
  virtual int GetCandState() = 0;
  virtual int IsSubstitute(int index) = 0;
  // Asks the input method of `context` to select candidate `index`.
  virtual void SelectCand(HIMC context, int index) = 0;
  virtual CDrmIF* GetDrmIF() = 0;
  // The candidate's text and comment, null while nothing is locked.
  virtual const WCHAR* GetCandStrW(int index) = 0;
  virtual const WCHAR* GetCommentStrW(int index) = 0;
};

// Reads the first candidate list of an input context's candidate block.
// Nested users share one lock: the outermost Lock locks the block, the
// matching last Unlock releases it. Indexes are not checked against the
// count: callers pass indexes below GetCount().
class CNormalCandAccessor : public CCandAccessor {
 public:
  CNormalCandAccessor() = default;
  CNormalCandAccessor(const CNormalCandAccessor&) = delete;
  CNormalCandAccessor& operator=(const CNormalCandAccessor&) = delete;
  ~CNormalCandAccessor() override;

  // While a list is held: the same context counts one more lock, another
  // is refused (0) and the first stays held.
  int Lock(INPUTCONTEXT* context) override;
  // Always 1; unlocking an unlocked accessor leaves it unlocked.
  int Unlock() override;
  int GetCount() override;
  int GetSelectIndex() override;
  int GetPageStartIndex() override;
  int GetPageSize() override;
  int GetSortState() override;
  const void* GetBusyuSortData() override;
  int IsVisible() override;
  int GetYoureiID(int index) override;
  int GetYoureiSubID(int index) override;
  int GetCandState() override;
  int IsSubstitute(int index) override;
  void SelectCand(HIMC context, int index) override;
  CDrmIF* GetDrmIF() override;
  const WCHAR* GetCandStrW(int index) override;
  const WCHAR* GetCommentStrW(int index) override;

  // The list held, or null.
  const CANDIDATELIST* GetList() const { return m_pList; }

 private:
  // Word k of the per-candidate arrays (array k / count, candidate k % count).
  DWORD Word(int array, int index) const;

  INPUTCONTEXT* m_pContext = nullptr;
  CANDIDATELIST* m_pList = nullptr;
  int m_nLockCount = 0;
};

// An input context locked for a scope with an accessor locked on it;
// `locked` when the list can be read.
struct LockedAccessor {
  LockedAccessor(HIMC context, CCandAccessor* accessor);
  ~LockedAccessor();
  LockedAccessor(const LockedAccessor&) = delete;
  LockedAccessor& operator=(const LockedAccessor&) = delete;
  HIMC handle;
  CCandAccessor* access;
  INPUTCONTEXT* input = nullptr;
  bool locked = false;
};

#endif  // QUIB_UI_CAND_ACCESSOR_H
