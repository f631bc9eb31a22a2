// STAND-INS of CAnalysis methods that later parts of the analyser, the
// clause selection and the proof-reading define: each gives the neutral
// answer of "no rule applies".
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/keitaiso.h"

// Proof-reading: no environment-dependent character is found.
int CAnalysis::ChkCharCode(const tagDICGET*) { return 0; }

// Comments: the current word shows none.
int CAnalysis::ReadCmntData(tagCMNTGET*, int) { return 0; }

// Proof-reading: nothing to check or change.
void CAnalysis::SepProofRead(short, short, void*) {}
int CAnalysis::ProofCorrectMain() { return 0; }
void CAnalysis::EndYokunitaDouongoKohoMode() {}

// The ancillary-word parse of proof-reading: the clause does not parse.
DWORD CAnalysis::PrfParseFuzokugo(CBunsetu*, tag_KEITAISO*) { return 0; }
