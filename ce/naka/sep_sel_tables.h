// The reading tables of the clause selection that the analyser's
// accessors consult (format of CAnalysis::SepSelChkTable: entries of a
// result byte, a pattern length and the pattern, ended by the byte 0x63).
#ifndef QUIB_CE_NAKA_SEP_SEL_TABLES_H
#define QUIB_CE_NAKA_SEP_SEL_TABLES_H

constexpr unsigned char kSepTableEnd = 0x63;

extern const unsigned char pucTotalHinSetubiData[];        // suffixes of a word part
extern const unsigned char* const pucSepSelSettouData;     // prefixes
extern const unsigned char* const pucSepSelHukusiData;     // adverbs
extern const unsigned char pucSepSelGentenData[];          // demerit flags of a word part
extern const unsigned char pucSepGetChkSpdData[];          // clauses not cut shorter, by length
extern const unsigned char pucMakeShortWord[];             // words that may be cut short

#endif  // QUIB_CE_NAKA_SEP_SEL_TABLES_H
