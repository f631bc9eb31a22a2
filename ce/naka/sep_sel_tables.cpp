// The two reading tables of the accessors' summary flags that no other
// source gives: each holds the least its one reader needs, which is no
// entry (the format is that of CAnalysis::SepSelChkTable).
#include "ce/naka/sep_sel_tables.h"

// SetTangoTotalHinInfo reads the code of a word part here only to test it
// against 0: a word part with a non-zero code is not marked a suffix just
// because one of its candidates is one. No word part is held back so: a
// suffix candidate after a bare noun marks the word a suffix.
const unsigned char pucTotalHinSetubiData[] = {kSepTableEnd};

// SetTangoTotalHinInfo tests the flags of a word part here: 0x01, 0x02 and
// 0x04 add a demerit to a content word, a verb or adjective, or a word of
// class 0x40 of that reading, and 0x80 spares a word the demerit of its
// dictionary flag (part-of-speech byte 4, bit 0x10). No reading carries
// flags: a word has the demerit exactly when its dictionary flags it.
const unsigned char pucSepSelGentenData[] = {kSepTableEnd};
