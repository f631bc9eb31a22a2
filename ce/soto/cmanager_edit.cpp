// CManager: small helpers of the editing subsystem that the key machine and
// the writers share: the substitution mode, the pre-commit and document-feed
// setters, the attribute check of the space key and of direct characters,
// and the association record a chosen candidate leaves to its clause.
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

// A chosen association candidate's record would be copied into the
// session's store of per-clause association records, beside the store of
// the candidates that every lookup refills. The session makes no such
// per-clause store, so nothing is copied: the clause keeps no association
// record (its AssocIdx stays as it is) and its commit reports none.
void CManager::TakeAssociateRecord(short, HTBL2*) {}
