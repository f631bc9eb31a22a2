// The classes of a word's comment records (tagCMNTGET) and the test that a
// comment line is already among the comments of a candidate.
#ifndef QUIB_CE_NAKA_CMNT_KIND_H
#define QUIB_CE_NAKA_CMNT_KIND_H

#include "dic/dic_request.h"
#include "platform/win_type.h"

class CConvertEngine;

// Comment kinds that the candidate list treats apart.
enum : WORD {
  CMNT_SYOUHYOU = 4,     // trademark
  CMNT_YOUREI_ID = 6,    // usage example stored under an identifier
  CMNT_YOUREI_TEXT = 7,  // usage example carried in the record
  CMNT_GODOKU = 8,       // misreading
  CMNT_PRINT_STD = 15,   // print-standard glyph
  CMNT_DATE_KEYWORD = 132,
  CMNT_USER1 = 254,
  CMNT_USER2 = 255,
};

// 1 for the comments shown as word comments: trademarks and user comments.
int bIsNormalCmnt(const tagCMNTGET& record);
// 1 for usage examples (kinds 6, 7, 15).
int bIsYoureiCmnt(const tagCMNTGET& record);
// 1 for a misreading whose text holds a katakana letter.
int bIsKatakanaGodokuCmnt(const tagCMNTGET& record);
// Whether the session's proof-reading settings switch the record's kind on
// (clause: a clause position, or -1).
int bIsValidCmnt(const tagCMNTGET& record, const CConvertEngine* engine, int clause);
// 1 when text (length units) equals one of the line-feed separated
// comments of `comments`.
int IsSameCommentExist(const WCHAR* text, short length, const WCHAR* comments, short commentsLen);

#endif  // QUIB_CE_NAKA_CMNT_KIND_H
