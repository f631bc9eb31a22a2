// What the analyser and the segmentation ask of the session that runs
// them, so that the inner engine builds without the session's headers: the
// session manager defines these over its own members, in session_link.cpp
// beside it. Each takes the session the engine record or the analyser
// holds; none accepts a null one, so callers test for it as before.
#ifndef QUIB_CE_NAKA_SESSION_LINK_H
#define QUIB_CE_NAKA_SESSION_LINK_H

#include "common/win_type.h"

class CAssociateDataMgr;
class CBywayCandidateMgr;
class CExplainView;
class CManager;
class CSpellCheckIF;
struct HTBL2;

// The segmentation's error events (n 0: no message): shown at once, or
// kept until the host asks; 1 when shown or kept.
int SessionCallSepErrMesEvent(CManager* session, short n);
int SessionPostSepErrMesEvent(CManager* session, short n);

// Segmentation and learning write back: a clause's word record from what
// the segmentation wrote out; committed clause i as the first pre-confirmed
// clause record; every learning record of the composition forgotten (full:
// also its clauses' word information and the candidates' flags).
void SessionSetHentbl2(CManager* session, HTBL2* entry);
void SessionPreKakuSetKAI(CManager* session, short i);
void SessionGakuFlashProc(CManager* session, short full);

// What learning reads: the clauses' association records, the spell-check
// link and mode, whether the dictionaries were closed, and the source bytes
// of the reading committed last (60 bytes).
CAssociateDataMgr* SessionAssocBunStore(const CManager* session);
CSpellCheckIF* SessionSpellCheckLink(const CManager* session);
int SessionSpellCheckModeOn(const CManager* session);
DWORD SessionDicClosed(const CManager* session);
const unsigned char* SessionPreviousInputSource(const CManager* session);

// The candidate the user has moved to in the current clause's list; the
// clause count recorded at the last conversion step; the candidate the
// host's stored composition chose for the first clause (0 none).
WORD SessionKohoCursor(const CManager* session);
short SessionRecordedClauseCount(const CManager* session);
WORD SessionHostCompositionCandidate(const CManager* session);

// Proof-reading: its explanation of the current candidate (kept or
// dropped), the clauses not committed yet, the side candidates, and the
// composition's reading and notation lengths after a clause was replaced.
void SessionSetExplainData(CManager* session, CExplainView& view);
void SessionClearExplainData(CManager* session);
short SessionGetRealMikakuteiWordNum(const CManager* session);
CBywayCandidateMgr* SessionBywayCandidateMgr(const CManager* session);
void SessionSetCompositionLengths(CManager* session, short reading, short notation);

// Comments: whether they go to the guide line rather than into the
// composition, the first character of the opening (0) or closing (1)
// comment mark, and whether the user is choosing among the focused
// clause's candidates.
int SessionCommentInGuideLine(const CManager* session);
WCHAR SessionCommentMarkChar(const CManager* session, int i);
int SessionChoosingCandidates(const CManager* session);

#endif  // QUIB_CE_NAKA_SESSION_LINK_H
