// STAND-INS of CAnalysis methods that later parts of the analyser, the
// clause selection and the proof-reading define: each gives the neutral
// answer of "no rule applies".
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/keitaiso.h"

// Proof-reading: no environment-dependent character is found.
int CAnalysis::ChkCharCode(const tagDICGET*) { return 0; }

// Proof-reading: nothing to check or change.
void CAnalysis::SepProofRead(short, short, void*) {}
int CAnalysis::ProofCorrectMain() { return 0; }
// The ancillary-word parse of proof-reading: the clause does not parse.
DWORD CAnalysis::PrfParseFuzokugo(CBunsetu*, tag_KEITAISO*) { return 0; }
// Proof-reading results: no comment is attached.
int CAnalysis::PrfSetResult(const CBunsetu&, short, short, const WCHAR*) const { return 0; }
