// The reading tables of the alternative-boundary rules. The boundary
// tables are read by CAnalysis::SepSpdRefTable: entries of a code byte, a
// length n, the codes b before the boundary and n reading codes, ended by
// the byte 0x63; unlike the selection's boundary tables, no entry carries
// an extra byte, whatever its code. The word tables are read by
// CAnalysis::SepSpdChkTable: entries of a length and the codes.
#ifndef QUIB_CE_NAKA_SEP_SPD_TABLES_H
#define QUIB_CE_NAKA_SEP_SPD_TABLES_H

// Boundary tables.
extern const unsigned char* const pucSepSpdUra2ChkData;        // the second path's boundary
extern const unsigned char* const pucSepSpdUra2ChkDataHanasi;  // the same, colloquial
extern const unsigned char* const pucSepSpdUra2ChkDataBungo;   // the same, literary
extern const unsigned char* const pucSepSpdUra2MakeData;       // the third path's boundary
extern const unsigned char* const pucSepSpdChkData;            // paths kept on the full rules
extern const unsigned char* const pucSepSpdEraseData2;         // alternatives dropped, first
extern const unsigned char* const pucSepSpdEraseData;          // alternatives dropped, last
extern const unsigned char* const pucSepSpdForceData;          // boundaries the main path keeps

// Word tables.
extern const unsigned char* const pucSepSpdUra2ChkData2;   // words the second path cuts off
extern const unsigned char* const pucSepSpdMakeData;       // third clauses kept whole
extern const unsigned char* const pucSepSpdUra2MakeBData;  // word starts of the third path
extern const unsigned char* const pucSepSpdEraseWord;      // third clauses that drop a path

#endif  // QUIB_CE_NAKA_SEP_SPD_TABLES_H
