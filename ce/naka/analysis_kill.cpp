// CAnalysis: candidate pruning.
#include "ce/naka/analysis.h"
#include "ce/naka/yomi_kana.h"

short CAnalysis::KutouCheck(unsigned char code) { return yomi::IsPunctuation(code) ? 1 : 0; }

// STAND-INS until the pruning and the picker land: no row is pruned and
// none is picked.
void CAnalysis::KillKoho(KHTBL*) {}
short CAnalysis::PickHyoki(short, short) { return -1; }
