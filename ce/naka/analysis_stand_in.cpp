// STAND-INS of CAnalysis methods that later parts of the analyser, the
// clause selection and the proof-reading define: each gives the neutral
// answer of "no rule applies".
#include "ce/naka/analysis.h"
#include "ce/naka/sep_sel_tables.h"

// Numeral conversion: the span is no numeral.
short CAnalysis::SuusiHenkan() { return -1; }

// The picker of a slot's answer: no row is chosen (the slot has no
// answer).
short CAnalysis::PickHyoki(short, short) { return -1; }

// The learned ancillary-word joins: none.
short CAnalysis::SearchFuzoOut(const unsigned char*, short) { return 0; }

// The candidate list of the next-candidate mode: nothing to list.
short CAnalysis::Jikoho() { return 0; }

// Proof-reading: no environment-dependent character is found.
int CAnalysis::ChkCharCode(const tagDICGET*) { return 0; }

// Clause selection: no table entry matches.
short CAnalysis::SepSelChkTable(const unsigned char*, const unsigned char*, short, short) {
  return 0;
}
short CAnalysis::SepSelChkTable(const unsigned char*, short, short) { return 0; }

// Dependency selection: no colloquial or literary demerit.
short CAnalysis::SepSelGentenHanasi(short, short) { return 0; }
short CAnalysis::SepSelGentenBungo(short, short) { return 0; }

// The clause selection's reading tables, empty until it lands.
const unsigned char pucSepSelSettouData[] = {kSepTableEnd};
const unsigned char pucSepSelHukusiData[] = {kSepTableEnd};

// Segmentation: nothing is segmented. A step writes out no clause and
// wants nothing further, so the reading stays as it is.
void CAnalysis::sepainit(short, short, short) {}
short CAnalysis::sepamain() { return 0; }

// Learning: no learning data to read again until it lands.
void CAnalysis::AnalysisLearnDataRead() {}

// Proof-reading and width unification: nothing to check or change.
void CAnalysis::SepProofRead(short, short, void*) {}
int CAnalysis::ProofCorrectMain() { return 0; }
void CAnalysis::EndYokunitaDouongoKohoMode() {}
void CAnalysis::SepUnifyZnhnMain() {}
