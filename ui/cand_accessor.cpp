/*
 * Reads a candidate list straight out of the context's locked memory block, copying nothing. Lock
 * finds the list and counts nested users; the getters then read its header, its extension record
 * or the per-candidate arrays, and give -1, 0 or null while nothing is held. Text pointers lead
 * into the block, so they hold good only until the last Unlock. LockedAccessor ties the context
 * lock and the accessor lock to one scope.
 */
#include "ui/cand_accessor.h"

#include "shell/ime_blocks.h"

CNormalCandAccessor::~CNormalCandAccessor() {
  // One unlock is enough however high the count stands, because nested Locks only raise
  // m_nLockCount.
  if (m_pContext && m_pList) ImmUnlockIMCC(m_pContext->hCandInfo);
  m_pContext = nullptr;
  m_pList = nullptr;
  m_nLockCount = 0;
}

int CNormalCandAccessor::Lock(INPUTCONTEXT* context) {
  if (m_pList) {
    if (context != m_pContext) return 0;
    ++m_nLockCount;
    return 1;
  }
  if (!context) return 0;
  auto* info = static_cast<BYTE*>(ImmLockIMCC(context->hCandInfo));
  if (!info) return 0;
  // The block's first list offset is its third word.
  const DWORD offset = reinterpret_cast<const CANDIDATEINFO*>(info)->dwOffset[0];
  m_pList = reinterpret_cast<CANDIDATELIST*>(info + offset);
  m_pContext = context;
  m_nLockCount = 1;
  return 1;
}

int CNormalCandAccessor::Unlock() {
  // After two Locks the count goes 2, 1, 0 and the block is released at 0. An Unlock without a
  // Lock reaches -1, finds no context, and is reset to 0 below.
  if (--m_nLockCount > 0) return 1;
  if (m_pContext) ImmUnlockIMCC(m_pContext->hCandInfo);
  m_pContext = nullptr;
  m_pList = nullptr;
  m_nLockCount = 0;
  return 1;
}

DWORD CNormalCandAccessor::Word(int array, int index) const { return CandListArray(m_pList, array)[index]; }

int CNormalCandAccessor::GetCount() { return m_pList ? static_cast<int>(m_pList->dwCount) : 0; }
int CNormalCandAccessor::GetSelectIndex() { return m_pList ? static_cast<int>(m_pList->dwSelection) : -1; }
int CNormalCandAccessor::GetPageStartIndex() { return m_pList ? static_cast<int>(m_pList->dwPageStart) : 0; }
int CNormalCandAccessor::GetPageSize() { return m_pList ? static_cast<int>(m_pList->dwPageSize) : 0; }
int CNormalCandAccessor::GetSortState() {
  return m_pList ? static_cast<int>(CandListExt(m_pList)->dwSecondKind) : 0;
}
const void* CNormalCandAccessor::GetBusyuSortData() { return m_pList ? CandListExt(m_pList)->pWord : nullptr; }
int CNormalCandAccessor::IsVisible() { return m_pList ? static_cast<int>(CandListExt(m_pList)->dwShown) : 0; }
int CNormalCandAccessor::GetYoureiID(int index) {
  // Only the low 16 bits count, as a signed number: 0x0000FFFF reads as -1.
  return m_pList ? static_cast<SHORT>(Word(kCandValue1, index)) : 0;
}
int CNormalCandAccessor::GetYoureiSubID(int index) {
  return m_pList ? static_cast<SHORT>(Word(kCandValue2, index)) : 0;
}
int CNormalCandAccessor::GetCandState() { return m_pList ? static_cast<int>(CandListExt(m_pList)->dwListKind) : 0; }
int CNormalCandAccessor::IsSubstitute(int index) { return m_pList ? static_cast<int>(Word(kCandBit24, index)) : 0; }

void CNormalCandAccessor::SelectCand(HIMC context, int index) {
  ImmNotifyIME(context, NI_SELECTCANDIDATESTR, 1, static_cast<DWORD>(index));
}

CDrmIF* CNormalCandAccessor::GetDrmIF() {
  return m_pList ? static_cast<CDrmIF*>(CandListExt(m_pList)->pDrmIF) : nullptr;
}

const WCHAR* CNormalCandAccessor::GetCandStrW(int index) {
  if (!m_pList) return nullptr;
  // The array holds byte offsets from the start of the list, hence the BYTE pointer.
  return reinterpret_cast<const WCHAR*>(reinterpret_cast<const BYTE*>(m_pList) + Word(kCandWideText, index));
}

const WCHAR* CNormalCandAccessor::GetCommentStrW(int index) {
  if (!m_pList) return nullptr;
  return reinterpret_cast<const WCHAR*>(reinterpret_cast<const BYTE*>(m_pList) + Word(kCandSecondText, index));
}

LockedAccessor::LockedAccessor(HIMC context, CCandAccessor* accessor) : handle(context), access(accessor) {
  if (!context || !accessor) return;
  input = ImmLockIMC(context);
  if (input && accessor->Lock(input)) locked = true;
}

LockedAccessor::~LockedAccessor() {
  // The accessor goes first: its last Unlock reads hCandInfo from the context, which must still be
  // locked then.
  if (locked) access->Unlock();
  if (input) ImmUnlockIMC(handle);
}
