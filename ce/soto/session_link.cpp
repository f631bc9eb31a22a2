// The session's side of the inner engine's link (ce/naka/session_link.h):
// each forwards to the member of the same name.
#include "ce/naka/session_link.h"

#include "ce/soto/cmanager.h"

// The session is dereferenced without a test, here and in the functions below, so the caller must
// pass a live one.
int SessionCallSepErrMesEvent(CManager* session, short n) { return session->CallSepErrMesEvent(n); }

int SessionPostSepErrMesEvent(CManager* session, short n) { return session->PostSepErrMesEvent(n); }

// The entry pointer is handed on as it came, null included; the member decides what that means.
void SessionSetHentbl2(CManager* session, HTBL2* entry) { session->SetHentbl2(entry); }

void SessionPreKakuSetKAI(CManager* session, short i) { session->PreKakuSetKAI(i); }

void SessionGakuFlashProc(CManager* session, short full) { session->GakuFlashProc(full); }

// A const session still gives out a non-const store, so the caller can change the store through
// this pointer.
CAssociateDataMgr* SessionAssocBunStore(const CManager* session) {
  return session->AssocBunStore();
}

CSpellCheckIF* SessionSpellCheckLink(const CManager* session) { return session->SpellCheckLink(); }

int SessionSpellCheckModeOn(const CManager* session) { return session->SpellCheckModeOn(); }

DWORD SessionDicClosed(const CManager* session) { return session->DicClosed(); }

// No copy is made here: the caller reads through the very pointer the session returned.
const unsigned char* SessionPreviousInputSource(const CManager* session) {
  return session->PreviousInputSource();
}

WORD SessionKohoCursor(const CManager* session) { return session->KohoCursor(); }

short SessionRecordedClauseCount(const CManager* session) { return session->RecordedClauseCount(); }

WORD SessionHostCompositionCandidate(const CManager* session) {
  return session->HostCompositionCandidate();
}

// The view travels by reference, so whatever the member does to it is seen by the caller.
void SessionSetExplainData(CManager* session, CExplainView& view) { session->setExplainData(view); }

void SessionClearExplainData(CManager* session) { session->clearExplainData(); }

short SessionGetRealMikakuteiWordNum(const CManager* session) {
  return session->GetRealMikakuteiWordNum();
}

CBywayCandidateMgr* SessionBywayCandidateMgr(const CManager* session) {
  return session->BywayCandidateMgr();
}

// Reading first, notation second: both are short, so swapped arguments would compile without a
// warning.
void SessionSetCompositionLengths(CManager* session, short reading, short notation) {
  session->SetCompositionLengths(reading, notation);
}

int SessionCommentInGuideLine(const CManager* session) { return session->CommentInGuideLine(); }

// The index is not checked here; its range is the member's affair.
WCHAR SessionCommentMarkChar(const CManager* session, int i) { return session->CommentMarkChar(i); }

int SessionChoosingCandidates(const CManager* session) { return session->ChoosingCandidates(); }
