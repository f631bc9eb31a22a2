// The kinds of a word's comment records (tagCMNTGET), the proof-reading
// setting that switches each kind on, and the small tests that sort the
// records into word comments, proof-reading data, usage examples and
// automatic substitutions.
#ifndef QUIB_CE_NAKA_CMNT_KIND_H
#define QUIB_CE_NAKA_CMNT_KIND_H

#include "common/dic_request.h"
#include "common/win_type.h"

class CConvertEngine;

// Comment kinds (the first field of a comment record).
enum : WORD {
  CMNT_KANA = 1,           // kana usage: wrong kana
  CMNT_KANA_PERMIT = 2,    // kana usage: a permitted variant
  CMNT_KANA_HIST = 3,      // historical kana usage
  CMNT_SYOUHYOU = 4,       // trademark
  CMNT_GOYOU = 5,          // misuse
  CMNT_YOUREI_ID = 6,      // usage example stored under an identifier
  CMNT_YOUREI_TEXT = 7,    // usage example carried in the record
  CMNT_GODOKU = 8,         // misreading
  CMNT_GODOKU_AI = 9,      // misreading found by match records
  CMNT_NAME_CHANGE = 10,   // name change
  CMNT_GOYOU_EX = 11,      // misuse with a replacement list
  CMNT_CORRECT_TIP = 12,   // correction tip
  CMNT_HOWTO = 13,         // how-to
  CMNT_DOUONGO = 14,       // homophone group
  CMNT_PRINT_STD = 15,     // print-standard glyph
  CMNT_BROKEN = 16,        // colloquial expression
  CMNT_DATE_KEYWORD = 132,
  CMNT_USER1 = 254,
  CMNT_USER2 = 255,
};

// 1 for the comments shown as word comments: trademarks and user comments.
int bIsNormalCmnt(const tagCMNTGET& record);
// 1 for the kinds that become proof-reading comment data (1-3, 5, 8-14, 16).
int bIsKouseiDataCmnt(const tagCMNTGET& record);
// 1 for usage examples (kinds 6, 7, 15).
int bIsYoureiCmnt(const tagCMNTGET& record);
// 1 for a user comment that asks to replace the word by its first
// substitution (flag set, one to five substitutions, the first present).
int bIsAutoSubstCmnt(const tagCMNTGET& record);
// 1 for a misreading whose text holds a katakana letter.
int bIsKatakanaGodokuCmnt(const tagCMNTGET& record);
// Whether the session's proof-reading settings switch the record's kind
// on. `clause` is a clause position or -1; it serves only the trademark
// exception, which hides a trademark whose substitution the next clause
// already spells out (コーラ飲料 before 飲料).
int bIsValidCmnt(const tagCMNTGET& record, const CConvertEngine* engine, int clause);
// 1 when text (length units) equals one of the line-feed separated
// comments of `comments`.
int IsSameCommentExist(const WCHAR* text, short length, const WCHAR* comments, short commentsLen);

#endif  // QUIB_CE_NAKA_CMNT_KIND_H
