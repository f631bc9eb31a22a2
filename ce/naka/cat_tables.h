// Reading tables of the co-occurrence analysis (cat_tables.cpp), and the
// clause selection's tables that it reads. Each is a run of entries
// (value byte, reading length, reading codes) ended by the byte 0x63, the
// form SepSelChkTable reads.
#ifndef QUIB_CE_NAKA_CAT_TABLES_H
#define QUIB_CE_NAKA_CAT_TABLES_H

#include "ce/naka/sep_sel_tables.h"

// Third clauses that are never matched as cut short: ｲｴﾝ, ﾊｹﾝ, ｲｶ, ﾃｲｶ, ﾆｼ.
extern const unsigned char* const pucCatMatShortData;
// Clause readings that keep a relation of the other route from standing.
extern const unsigned char* const pucCatPostAfterChkData;
// Person suffixes: ｸﾝ, ｻﾏ, ｻﾝ, ﾁｬﾝ (1), ｼ (2), ﾀﾁ, ﾄﾞﾉ, ﾗ (3).
extern const unsigned char* const pucSepSelNinsyoSetubiData;

#endif  // QUIB_CE_NAKA_CAT_TABLES_H
