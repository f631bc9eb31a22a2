// CManager: the editing procedures and helpers of the editing subsystem.
// Stand-ins until it lands (each notes its call and gives the neutral
// answer: nothing converted, nothing replaced), apart from the few exact
// helpers the key machine and the writers need now: the pre-commit and
// document-feed setters and the attribute check of the space key and of
// direct characters.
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

// STAND-IN of the association learning that the commit calls: no
// association record to note.
void CManager::TakeAssociateRecord(short, HTBL2*) { m_standIns.Note("TakeAssociateRecord"); }
