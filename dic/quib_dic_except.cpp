/*
 * Steps reading codes through an exception automaton and keeps the list of words for which the
 * user switched a rule off. Search leaves a rule number and reading length in the caller's record,
 * and the later calls go by them, so they need a record that Search, or the caller, has filled.
 * Rules and cancel list sit in one list object, but the cancel list works only once its buffer is
 * set from outside.
 */
#include "dic/quib_dic_except.h"

#include <cstring>

#include "common/dic_request.h"
#include "dic/dic_bytes.h"
#include "dic/exception_table.h"

CQuibDicExcept::CQuibDicExcept() : m_bLoaded(0) {}

CQuibDicExcept::~CQuibDicExcept() = default;

int CQuibDicExcept::LoadExceptData() {
  return LoadExceptData(g_abyExceptTable, g_dwExceptTableSize);
}

int CQuibDicExcept::LoadExceptData(const BYTE* table, DWORD size) {
  if (m_bLoaded) return HasTable();
  int result = m_List.Load(table, size);
  // A result of 0 leaves the flag clear, so a later call may load again; a negative one sets it,
  // answers 0 and is not retried.
  if (result == 0) return 0;
  m_bLoaded = 1;
  return result > 0 ? 1 : 0;
}

int CQuibDicExcept::Search(tagEXCGET* get) {
  if (get == nullptr || !m_bLoaded || m_List.GetRuleCount() == 0) return 0;
  WORD reached = m_List.Search(get->nNode, get->byCode);
  WORD next = m_List.Adjust(reached);
  get->nNode = next;
  get->nPending = m_List.Length(next);
  // The rule of the state reached, even when the search goes on from its
  // fallback.
  WORD rule = m_List.GetCell(reached).m_wRule;
  const BYTE* record = m_List.GetRule(rule);
  if (record == nullptr) return 0;
  get->nRuleId = rule;
  get->nRuleLen = record[3];
  get->byMode = static_cast<BYTE>(record[0] & EXCRULE_MODES);
  return 1;
}

int CQuibDicExcept::Get(tagEXCGET* get) {
  if (get == nullptr || !m_bLoaded) return 0;
  const BYTE* record = m_List.GetRule(get->nRuleId);
  if (record == nullptr) return 0;
  if (record[0] & EXCRULE_NO_STEPS) {
    get->nStepCnt = 0;
  } else {
    // A second step of 0 means there is none: steps 3 and 0 count as 1, steps 3 and 2 as 2.
    get->nStepCnt = record[2] != 0 ? 2 : 1;
  }
  get->abyStep[0] = record[1];
  get->abyStep[1] = record[2];
  get->byFlag = (record[0] & EXCRULE_STARTS_CLAUSE) ? 1 : 0;
  return 1;
}

int CQuibDicExcept::Transform(const tagEXCGET* get, BYTE* out) {
  if (get->pYomi == nullptr || get->nRuleLen == 0 || get->nRuleLen > kExcWordMax) return 0;
  for (WORD i = 0; i < get->nRuleLen; ++i) {
    // Subtracting from the key undoes itself modulo 256, so the same step would turn a stored byte
    // back into its reading code.
    out[i] = static_cast<BYTE>(kExcCancelKey - get->pYomi[i]);
  }
  return 1;
}

int CQuibDicExcept::GetCancel(tagEXCGET* get) {
  if (get == nullptr || !m_bLoaded || m_List.GetRule(get->nRuleId) == nullptr) return 0;
  BYTE word[kExcWordMax];
  get->bCancel = Transform(get, word) && m_List.FindCancel(word, get->nRuleLen) >= 0 ? 1 : 0;
  return static_cast<int>(get->bCancel);
}

int CQuibDicExcept::SetCancel(tagEXCGET* get) {
  if (get == nullptr || !m_bLoaded || m_List.GetRule(get->nRuleId) == nullptr) return 0;
  BYTE word[kExcWordMax];
  if (!Transform(get, word) || m_List.GetCancelData() == nullptr) return 1;
  if (get->bCancel == 1) {
    m_List.AppendCancel(word, get->nRuleLen);
  } else if (get->bCancel == 0) {
    int at = m_List.FindCancel(word, get->nRuleLen);
    // The entry stays in the ring and is only marked, at the position found.
    if (at >= 0) m_List.GetCancelData()[at] |= kExcCancelOff;
  }
  return 1;
}

void CQuibDicExcept::LoadCancelArea(const BYTE* area) {
  BYTE* buffer = m_List.GetCancelData();
  if (area == nullptr || buffer == nullptr) return;
  memcpy(buffer, area + kExcCancelOffRing, kExcRingSize);
  // This zero lies just past the ring, so the buffer needs at least kExcRingSize + 1 bytes;
  // StoreCancelArea does not write it out.
  buffer[kExcRingSize] = 0;
  m_List.SetCancelPositions(Byte2Word_BE(area + kExcCancelOffOldest),
                            Byte2Word_BE(area + kExcCancelOffWrite));
}

void CQuibDicExcept::StoreCancelArea(BYTE* area) const {
  const BYTE* buffer = m_List.GetCancelData();
  if (area == nullptr || buffer == nullptr) return;
  Word2Byte_BE(m_List.GetCancelOldest(), area + kExcCancelOffOldest);
  Word2Byte_BE(m_List.GetCancelWrite(), area + kExcCancelOffWrite);
  memcpy(area + kExcCancelOffRing, buffer, kExcRingSize);
}
