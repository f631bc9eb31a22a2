// CManager: small helpers of the editing subsystem that the key machine and
// the writers share: the substitution mode, the pre-commit and document-feed
// setters, the attribute check of the space key and of direct characters,
// and the association record a chosen candidate leaves to its clause.
#include <new>

#include "ce/associate_data_mgr.h"
#include "ce/convert_engine.h"
#include "ce/soto/cmanager.h"

unsigned short CManager::GetExecSubstMode() { return m_execSubstMode; }

// The engine's pre-commit flag and the document-feed add mode.
void CManager::SetPreKakuFlg(short value) {
  if (m_pConvertEngine != nullptr) m_pConvertEngine->PreKakuFlg = value;
}
void CManager::SetbDocFeedAddMode(int value) {
  if (m_pConvertEngine != nullptr) m_pConvertEngine->bDocFeedAddMode = value;
}

int CManager::CheckAttrKind(unsigned char kind, unsigned char option) {
  // A half-width kind is tested against the half-width bits of the option:
  // 0x10 for alphanumerics, 0x08 for katakana; a full-width kind against
  // the bits it shares with the option.
  if (kind & 0x08) return (option & ((kind & 0x04) ? 0x10 : 0x08)) ? 1 : 0;
  return (kind & option) ? 1 : 0;
}

// A chosen association candidate's record is copied into the store of the
// clauses' records: over the clause's own record when it has one, else
// appended, and the clause points at it. A record that cannot be copied
// leaves the clause as it was.
void CManager::TakeAssociateRecord(short kohoNo, HTBL2* clause) {
  if (clause == nullptr || m_pAssociateDataMgr == nullptr || kohoNo < 0) return;
  if (m_pAssocBunStore == nullptr) {
    m_pAssocBunStore = new (std::nothrow) CAssociateDataMgr();
    if (m_pAssocBunStore == nullptr) return;
  }
  CAssociateData record;
  if (!m_pAssociateDataMgr->GetData(static_cast<unsigned long>(kohoNo), record)) return;
  const long at = clause->AssocIdx > 0 ? m_pAssocBunStore->SetData(clause->AssocIdx - 1, record)
                                       : m_pAssocBunStore->AddData(-1, record);
  if (at >= 0 && at < 0x7FFF) clause->AssocIdx = static_cast<SHORT>(at + 1);
}
