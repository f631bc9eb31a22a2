// STAND-INS of CAnalysis methods that later parts of the analyser, the
// clause selection and the proof-reading define: each gives the neutral
// answer of "no rule applies". The proof-reading checks note their call
// with the clause position (m_standIns), so that the pass's order can be
// watched, and a test's script may answer in their place.
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/bunsetu.h"
#include "ce/naka/keitaiso.h"
#include "ce/naka/prf_records.h"

namespace {

int Noted(StandInCalls& calls, const char* name, const CBunsetu& clause) {
  calls.lastArgument = clause.GetCurrentPos();
  calls.arguments[calls.count % StandInCalls::kMax] = clause.GetCurrentPos();
  return calls.Answer(name, 0);
}

}  // namespace

// Date formats and brackets: nothing to offer or align.
int CAnalysis::PrfChkDateFormatConv(const CBunsetu& c) {
  return Noted(m_standIns, "PrfChkDateFormatConv", c);
}
int CAnalysis::PrfGetReplaceInfoDateFormatConv(CBunsetu&, tag_PRFREPLACE&) { return 0; }
short CAnalysis::PrfAlignAllKakko(short) { return 0; }
short CAnalysis::PrfAlignKakko(short) { return 0; }
