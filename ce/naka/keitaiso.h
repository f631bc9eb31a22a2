// tag_KEITAISO: one morpheme of a clause as the proof-reading parser
// (CAnalysis::PrfParseFuzokugo) lists them: record 0 the independent
// word, then the ancillary words in reading order; the first record whose
// end is 0 ends the list. A list has 21 records, cleared by the caller.
#ifndef QUIB_CE_NAKA_KEITAISO_H
#define QUIB_CE_NAKA_KEITAISO_H

#include "common/win_type.h"

struct tag_KEITAISO {
  static constexpr int kListSize = 21;
  WORD end;  // end (exclusive) of the morpheme in the clause reading
  BYTE cls;  // its class byte
};

// Where record i of a list starts in the clause reading (the previous
// record's end), and its length.
inline short PrfPieceStart(const tag_KEITAISO* list, short i) { return i > 0 ? list[i - 1].end : 0; }
inline short PrfPieceLen(const tag_KEITAISO* list, short i) {
  return static_cast<short>(list[i].end - PrfPieceStart(list, i));
}

// A word of the dictionary or of the analyser's own making, which the
// checks read like any word: the other word numbers mark symbols, joined
// and source words.
inline bool PrfNormalWord(DWORD no) { return no == 0 || (no & 0x0381FFFF) != 0; }
class CBunsetu;
class CConvertEngine;
// The reading offset of the view's current clause in the composition (0
// for a clause outside it), which a jump position adds to an offset inside
// the clause.
int PrfClauseOffset(const CConvertEngine* ce, const CBunsetu& clause);
// The inflecting test of a word's 20 part-of-speech bytes.
bool PrfInflects(const BYTE* hinsi);
// 1 when the n reading codes at y begin with a negating auxiliary (ない,
// ぬ, ません, ざる...).
int PrfBeginsWithUtikesi(const unsigned char* y, int n);
// 1 for the six closing marks (" ) > ] } and the half-width corner bracket).
bool PrfIsMigi(unsigned char code);

#endif  // QUIB_CE_NAKA_KEITAISO_H
