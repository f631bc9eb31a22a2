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

// The tables of the selection rules (sep_sel_rule_tables.cpp).
extern const unsigned char* const pucSepSelSetubiData;            // suffixes
extern const unsigned char* const pucSepSelSuusiData;             // numeral readings
extern const unsigned char* const pucSepSelNotIchikanjiData;      // single-kanji words
extern const unsigned char* const pucSepSelDenyRentaiData;        // adnominals of no predicate
extern const unsigned char* const pucSepSelDenyYougenData;        // adnominals read as predicates
extern const unsigned char* const pucSepSelJosusiData;            // counters after a numeral
extern const unsigned char* const pucSepSelRokuiinData;           // words a numeral keeps whole
extern const unsigned char* const pucSepSelKeisikiMeisiData;      // formal nouns
extern const unsigned char* const pucSepSelDenySettouData;        // words that start like prefixes
extern const unsigned char* const pucSepSelShiftForceData2;       // boundaries, whole front
extern const unsigned char* const pucSepSelShiftForceData;        // boundaries
extern const unsigned char* const pucSepSelShiftForceDataHanasi;  // boundaries, colloquial
extern const unsigned char* const pucSepSelShiftForceDataBungo;   // boundaries, literary

// The code of the first prefix-table entry that is exactly the reading y
// of len codes, 0 when none (sep_sel_settogo.cpp).
short SepSelChkSettouTable(const unsigned char* y, int len);

#endif  // QUIB_CE_NAKA_SEP_SEL_TABLES_H
