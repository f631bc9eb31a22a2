// CIncrementAccessor: the incremental (predictive) candidates read the way
// the candidate window reads its list. They live in the side-candidate
// list that the engine keeps in the input context's private block, which
// also says in which dictionaries the prediction found them, so the tip can
// narrow its candidates to one of those.
#ifndef QUIB_UI_INCREMENT_ACCESSOR_H
#define QUIB_UI_INCREMENT_ACCESSOR_H

#include "ce/byway_candidate_mgr.h"
#include "ui/cand_accessor.h"

struct _tagQUIBINFO;

class CIncrementAccessor : public CCandAccessor {
 public:
  // Narrowing ids beside the dictionaries' own: postal codes, the decision
  // history, every dictionary.
  enum : int { kNarrowPostal = 253, kNarrowHistory = 254, kNarrowAll = 255 };
  static constexpr UINT kSelectEscape = 0xC3D;
  // Posted to the user-interface window after a selection: the information
  // tip and the explanation window follow the new cursor.
  static constexpr UINT kMsgSelected = 1162;

  CIncrementAccessor() = default;
  CIncrementAccessor(const CIncrementAccessor&) = delete;
  CIncrementAccessor& operator=(const CIncrementAccessor&) = delete;
  ~CIncrementAccessor() override;

  void Init(HWND uiWindow) { m_hWndUI = uiWindow; }

  // 1 when the context's private block holds a side-candidate list; a
  // nested Lock counts one more and the block stays locked until the
  // outermost Unlock.
  int Lock(INPUTCONTEXT* context) override;
  // 0 when nothing is locked.
  int Unlock() override;
  int GetCount() override;
  int GetSelectIndex() override;
  int GetPageStartIndex() override;
  int GetPageSize() override { return m_nPageSize; }
  int GetSortState() override { return 0; }
  const void* GetBusyuSortData() override { return nullptr; }
  int IsVisible() override { return 1; }
  int GetYoureiID(int index) override;
  int GetYoureiSubID(int index) override;
  int GetCandState() override { return 0; }
  int IsSubstitute(int) override { return 0; }
  // Asks the engine to select candidate `index`, moves the list's cursor
  // there and tells the user-interface window.
  void SelectCand(HIMC context, int index) override;
  CDrmIF* GetDrmIF() override { return nullptr; }
  // Index -1: the candidate at the cursor.
  const WCHAR* GetCandStrW(int index) override;
  const WCHAR* GetCommentStrW(int index) override;

  int GetData(int index, CBywayCandidateStr* out);
  const CDicSetInfo* GetDicSetInfo() const;
  int GetNarrowDicID() const;
  // The list holds decision-history candidates; postal-code candidates.
  int HasHistory() const { return m_pBywayMgr && m_pBywayMgr->IsInType(BYWAY_CORRECT_HISTORY); }
  int HasPostal() const { return m_pBywayMgr && m_pBywayMgr->IsInType(BYWAY_POSTAL); }
  // The dictionaries that found something, in the list's order.
  int GetHitDicCount() const;
  const CDicInfo* GetHitDicInfo(int n) const;
  // Where the narrowing dictionary stands among them, or -1.
  int GetNarrowDicIndex() const;

  int GetLockCount() const { return m_nLockCount; }

 private:
  _tagQUIBINFO* m_pPrivate = nullptr;
  INPUTCONTEXT* m_pContext = nullptr;
  CBywayCandidateMgr* m_pBywayMgr = nullptr;
  int m_nLockCount = 0;
  int m_nPageSize = 10;
  HWND m_hWndUI = nullptr;
};

#endif  // QUIB_UI_INCREMENT_ACCESSOR_H
