// STAND-INS of CAnalysis methods that a later part of the proof-reading
// defines: bracket alignment aligns nothing.
#include "ce/naka/analysis.h"

short CAnalysis::PrfAlignAllKakko(short) { return 0; }
short CAnalysis::PrfAlignKakko(short) { return 0; }
