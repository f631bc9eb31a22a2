// STAND-INS of CAnalysis methods that later parts of the analyser, the
// clause selection and the proof-reading define: each gives the neutral
// answer of "no rule applies".
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/sep_sel_tables.h"

// Proof-reading: no environment-dependent character is found.
int CAnalysis::ChkCharCode(const tagDICGET*) { return 0; }

// Comments: the current word shows none.
int CAnalysis::ReadCmntData(tagCMNTGET*, int) { return 0; }

// Width unification of candidate notations: never asked for, nothing
// remade, no unit of a class found.
int CAnalysis::SepUniChkRemakeZenHanHyoki(const WCHAR*, short, DWORD, const BYTE*, int,
                                          const unsigned char*, short) {
  return 0;
}
int CAnalysis::SepUniRemakeZnhnHyoki(WCHAR*, short*, DWORD*) { return 0; }
WCHAR CAnalysis::SepUniIsIncluded(const WCHAR*, short, short, const WCHAR*, const WCHAR*) {
  return 0;
}


// Proof-reading and width unification: nothing to check or change.
void CAnalysis::SepProofRead(short, short, void*) {}
int CAnalysis::ProofCorrectMain() { return 0; }
void CAnalysis::EndYokunitaDouongoKohoMode() {}
void CAnalysis::SepUnifyZnhnMain() {}
const unsigned char pucSepGetChkSpdData[] = {kSepTableEnd};

// Alternative boundaries: every trial is worth analysing; the reading
// tables match nothing; no alternative boundary is tried and no trial is
// checked against the route's first slot.
short CAnalysis::SepSpdMain(short) { return 1; }
short CAnalysis::SepSpdChkTable(const unsigned char*, short) { return 0; }
short CAnalysis::SepSpdRefTable(const unsigned char*, short, short) { return 0; }
short CAnalysis::SepSpdUra2Chk(short) { return 0; }
short CAnalysis::SepSpdUra2Make(short) { return 0; }
short CAnalysis::SepSpdCheck(short, short) { return 0; }
