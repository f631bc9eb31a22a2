// The comment that names the environment-dependent characters of a
// notation: 環境依存文字, then "：" and each such character once, or the bare
// heading when the notation is that one character.
#ifndef QUIB_CE_NAKA_PRF_CHARCODE_H
#define QUIB_CE_NAKA_PRF_CHARCODE_H

#include "common/win_type.h"

class CConvertEngine;

// 1 when a comment was written to out (101 units): info is the word's
// part-of-speech bytes (null: none), the flags are the candidate flags of
// the word (system, user, date...) and where it came from; a user's word
// is commented only when the user setting asks for it.
int PrfGetCharCodeComment(const CConvertEngine& ce, const WCHAR* text, int length, const BYTE* info,
                          DWORD dictionaryFlags, DWORD sourceFlags, WCHAR* out);

#endif  // QUIB_CE_NAKA_PRF_CHARCODE_H
