/*
 * Reads the side-candidate list out of an input context's private block for the tip and the
 * reference window. Lock pins the block and keeps a pointer to its list; the readers go through
 * that pointer and give empty answers (0, -1 or null) while nothing is locked. SelectCand works
 * the other way: it asks the engine for a candidate, moves the list's cursor and posts a message
 * to the window given to Init.
 */
#include "ui/increment_accessor.h"

#include "common/quibce_packet.h"
#include "platform/windows.h"
#include "shell/ime_blocks.h"

// Gives back a lock still held. One unlock is enough however high the count, since a nested Lock
// does not lock the block again.
CIncrementAccessor::~CIncrementAccessor() {
  if (m_pContext && m_pContext->hPrivate && m_pPrivate) ImmUnlockIMCC(m_pContext->hPrivate);
}

int CIncrementAccessor::Lock(INPUTCONTEXT* context) {
  // A nested call does not look at its context argument: the accessor stays on the block of the
  // outermost Lock.
  if (m_nLockCount > 0) {
    ++m_nLockCount;
    return 1;
  }
  if (!context || !context->hPrivate) return 0;
  auto* info = static_cast<_tagQUIBINFO*>(ImmLockIMCC(context->hPrivate));
  if (!info) return 0;
  // The size is checked before pBywayList is read, so a block too small to hold it is refused; the
  // lock just taken is then given back.
  if (ImmGetIMCCSize(context->hPrivate) < sizeof(_tagQUIBINFO) || !info->pBywayList) {
    ImmUnlockIMCC(context->hPrivate);
    return 0;
  }
  m_pPrivate = info;
  m_pContext = context;
  m_pBywayMgr = info->pBywayList;
  m_nLockCount = 1;
  return 1;
}

int CIncrementAccessor::Unlock() {
  if (m_nLockCount <= 0) return 0;
  if (--m_nLockCount == 0) {
    if (m_pContext && m_pContext->hPrivate) ImmUnlockIMCC(m_pContext->hPrivate);
    m_pPrivate = nullptr;
    m_pContext = nullptr;
    m_pBywayMgr = nullptr;
  }
  return 1;
}

int CIncrementAccessor::GetCount() { return m_pBywayMgr ? m_pBywayMgr->GetDataNum() : 0; }

int CIncrementAccessor::GetSelectIndex() { return m_pBywayMgr ? m_pBywayMgr->GetCursor() : -1; }

int CIncrementAccessor::GetPageStartIndex() {
  const int selected = GetSelectIndex();
  // With ten to a page, candidate 23 gives 23 - 3 = 20.
  return selected < 0 ? 0 : selected - selected % m_nPageSize;
}

int CIncrementAccessor::GetYoureiID(int index) {
  CBywayCandidateStr copy;
  return GetData(index, &copy) ? copy.m_nValue1 : 0;
}

int CIncrementAccessor::GetYoureiSubID(int index) {
  CBywayCandidateStr copy;
  return GetData(index, &copy) ? copy.m_nValue2 : 0;
}

void CIncrementAccessor::SelectCand(HIMC context, int index) {
  if (context) {
    QUIBCEPACKET packet{};
    packet.wArg[0] = static_cast<WORD>(index);
    ImmEscapeA(GetKeyboardLayout(0), context, kSelectEscape, &packet);
  }
  // The engine moves its own cursor; the copy read here follows at once.
  if (m_pBywayMgr && index >= 0 && index < m_pBywayMgr->GetDataNum()) m_pBywayMgr->SetCursorPos(index);
  if (m_hWndUI) PostMessage(m_hWndUI, kMsgSelected, 0, 0);
}

const WCHAR* CIncrementAccessor::GetCandStrW(int index) {
  const CBywayCandidateStr* entry = m_pBywayMgr ? m_pBywayMgr->GetBywayCandidateStr(index) : nullptr;
  return entry ? entry->m_pText : nullptr;
}

const WCHAR* CIncrementAccessor::GetCommentStrW(int index) {
  const CBywayCandidateStr* entry = m_pBywayMgr ? m_pBywayMgr->GetBywayCandidateStr(index) : nullptr;
  return entry ? entry->m_pComment : nullptr;
}

int CIncrementAccessor::GetData(int index, CBywayCandidateStr* out) {
  return m_pBywayMgr && out ? m_pBywayMgr->GetBywayCandidateStr(index, out) : 0;
}

const CDicSetInfo* CIncrementAccessor::GetDicSetInfo() const {
  return m_pBywayMgr ? &m_pBywayMgr->m_DicSetInfo : nullptr;
}

int CIncrementAccessor::GetNarrowDicID() const {
  const CDicSetInfo* info = GetDicSetInfo();
  return info ? info->nEndValue : -1;
}

int CIncrementAccessor::GetHitDicCount() const {
  const CDicSetInfo* info = GetDicSetInfo();
  int n = 0;
  if (info) {
    for (const CDicInfo* dic : info->DicList) n += dic && dic->HitCnt != 0;
  }
  return n;
}

// n counts only dictionaries with hits: with hit counts 3, 0 and 5, n = 1 gives the third entry.
const CDicInfo* CIncrementAccessor::GetHitDicInfo(int n) const {
  const CDicSetInfo* info = GetDicSetInfo();
  if (!info || n < 0) return nullptr;
  for (const CDicInfo* dic : info->DicList) {
    if (!dic || dic->HitCnt == 0) continue;
    if (n-- == 0) return dic;
  }
  return nullptr;
}

int CIncrementAccessor::GetNarrowDicIndex() const {
  const int id = GetNarrowDicID();
  if (id == -1) return -1;
  // The walk ends at the null that GetHitDicInfo gives past the last hit.
  for (int n = 0; const CDicInfo* dic = GetHitDicInfo(n); ++n) {
    if (dic->DicNo == id) return n;
  }
  return -1;
}
