// ConvertEngineBigBuf: the one work buffer of a session's engine state that
// holds every per-clause table of the composition, of the part just
// committed (DEC_) and of the committed clauses of the current sentence
// (KAI_).
//
// Every area has its nominal size plus guard elements behind it that stay
// zero (4 for byte and 16-bit tables, one cleared entry for HTBL2 tables);
// CConvertEngine::CheckOverrun inspects them, and the margin at the end.
#ifndef QUIB_CE_CONVERT_ENGINE_BIG_BUF_H
#define QUIB_CE_CONVERT_ENGINE_BIG_BUF_H

#include "common/htbl.h"

// Nominal capacities of the per-clause tables.
enum {
  CE_MAX_BUNSETU = 100,  // clauses of a composition
  CE_MAX_KANA = 200,     // reading bytes of a composition
  CE_MAX_ROMA = 300,     // typed keys of a composition
  CE_KANA_FRONT = 60,    // room in front of the reading for a committed clause
  CE_WIDE_ENTRIES = 6,   // entries kept by the analyser for the first and last clauses
  CE_GUARD = 4,          // guard elements of a byte or 16-bit area
  CE_HTBL2_GUARD = 1,    // guard entries of an HTBL2 area
  CE_MARGIN = 512,
};

// The notation bytes of a composition (MentionString holds one more).
constexpr int kNotationBytes = 200;
// The co-occurrence text bytes of the clauses (CatValbuf and its copies).
constexpr int kCatValBytes = 200;
// A RomaAdjust entry of a reading position inside a romaji unit, which has
// no typed key of its own.
constexpr short kRomaInUnit = -1;
// The flag bits of a RomaAdjust offset: the offset itself keeps 12 bits.
constexpr short kRomaFlags = static_cast<short>(0xF000);
// A KanaAttribute bit: typed in a fixed input mode (the low four bits give
// the mode).
constexpr unsigned char kAttrFixed = 0x10;

struct ConvertEngineBigBuf {
  // Composition; the reading, its attributes and the position map start
  // CE_KANA_FRONT elements into their areas.
  unsigned char KanaString[261 + CE_GUARD];
  unsigned char KanaAttribute[261 + CE_GUARD];
  unsigned char RomaString[301 + CE_GUARD];
  short RomaAdjust[261 + CE_GUARD];
  unsigned char MentionString[201 + CE_GUARD];
  short KanaStopTbl[101 + CE_GUARD];
  short MentionStopTbl[101 + CE_GUARD];
  HTBL2 WordInfo[101 + CE_HTBL2_GUARD];
  HTBL2 WideTbl[101 + CE_HTBL2_GUARD];
  HTBL2 WideTblTop[CE_WIDE_ENTRIES + CE_HTBL2_GUARD];
  HTBL2 WideTblLast[CE_WIDE_ENTRIES + CE_HTBL2_GUARD];
  unsigned char CatStatetbl[101 + CE_GUARD];
  unsigned char CatPostbl[101 + CE_GUARD];
  unsigned char CatOwnptbl[101 + CE_GUARD];
  unsigned char CatOthptbl[101 + CE_GUARD];
  unsigned char CatOwnLentbl[101 + CE_GUARD];
  unsigned char CatOthLentbl[101 + CE_GUARD];
  unsigned char CatValbuf[kCatValBytes + CE_GUARD];

  // The part just committed.
  unsigned char DEC_KanaAttribute[201 + CE_GUARD];
  unsigned char DEC_RomaString[301 + CE_GUARD];
  short DEC_RomaAdjust[201 + CE_GUARD];
  short DEC_KanaStopTbl[101 + CE_GUARD];
  short DEC_MentionStopTbl[101 + CE_GUARD];
  HTBL2 DEC_WordInfo[101 + CE_HTBL2_GUARD];
  unsigned char DEC_CatStatetbl[101 + CE_GUARD];
  unsigned char DEC_CatPostbl[101 + CE_GUARD];
  unsigned char DEC_CatOwnptbl[101 + CE_GUARD];
  unsigned char DEC_CatOthptbl[101 + CE_GUARD];
  unsigned char DEC_CatOwnLentbl[101 + CE_GUARD];
  unsigned char DEC_CatOthLentbl[101 + CE_GUARD];
  unsigned char DEC_CatValbuf[kCatValBytes + CE_GUARD];
  HTBL2 DEC_WideTblLast[CE_WIDE_ENTRIES + CE_HTBL2_GUARD];

  // The committed clauses of the current sentence.
  unsigned char KAI_KanaString[201 + CE_GUARD];
  unsigned char KAI_KanaAttribute[201 + CE_GUARD];
  unsigned char KAI_MentionString[201 + CE_GUARD];
  short KAI_KanaStopTbl[101 + CE_GUARD];
  short KAI_MentionStopTbl[101 + CE_GUARD];
  HTBL2 KAI_WordInfo[101 + CE_HTBL2_GUARD];
  unsigned char KAI_CatStatetbl[101 + CE_GUARD];
  unsigned char KAI_CatPostbl[101 + CE_GUARD];
  unsigned char KAI_CatOwnptbl[101 + CE_GUARD];
  unsigned char KAI_CatOthptbl[101 + CE_GUARD];
  unsigned char KAI_CatOwnLentbl[101 + CE_GUARD];
  unsigned char KAI_CatOthLentbl[101 + CE_GUARD];
  unsigned char KAI_CatValbuf[kCatValBytes + CE_GUARD];
  HTBL2 KAI_WideTblLast[CE_WIDE_ENTRIES + CE_HTBL2_GUARD];

  HTBL2 wwht_WideLast[CE_WIDE_ENTRIES + CE_HTBL2_GUARD];
  short bunGakuTbl[CE_MAX_BUNSETU + CE_GUARD];
  unsigned char bunGakuTblDic[CE_MAX_BUNSETU + CE_GUARD];
  unsigned char Yl1stKohoTbl[101 + CE_GUARD];
  unsigned char PastYlmaxDicKohoTbl[101 + CE_GUARD];
  unsigned char PastYlmaxAllKohoTbl[101 + CE_GUARD];

  unsigned char BigBuf_Margin[CE_MARGIN];
};

#endif  // QUIB_CE_CONVERT_ENGINE_BIG_BUF_H
