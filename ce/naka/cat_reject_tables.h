// The reading tables of the co-occurrence rejection checks, in the format
// of the segmentation check tables (ended by the byte 0x63).
//
// pucCatChkRejectData: entries of result bits, a length n and n reading
// codes, searched from the beginning of a candidate's reading
// (CAnalysis::SepSelChkTable mode 1); bit 1 vetoes nouns, bit 2
// predicates, bit 4 a few word classes of byte 14.
//
// pucCatChkRejectData2: pairs that must never be matched: the first
// word's clause reading (its length, then the second reading's length, then
// the two readings), and the beginning of the second word's reading.
#ifndef QUIB_CE_NAKA_CAT_REJECT_TABLES_H
#define QUIB_CE_NAKA_CAT_REJECT_TABLES_H

extern const unsigned char* const pucCatChkRejectData;
extern const unsigned char* const pucCatChkRejectData2;

#endif  // QUIB_CE_NAKA_CAT_REJECT_TABLES_H
