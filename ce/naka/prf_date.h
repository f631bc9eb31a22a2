// The date offered in the user's formats: the pieces the proof-reading
// check and its tests share.
#ifndef QUIB_CE_NAKA_PRF_DATE_H
#define QUIB_CE_NAKA_PRF_DATE_H

#include <string>
#include <vector>

#include "common/win_type.h"

class CBunsetu;
class CConvertEngine;

// The notation units of the unconfirmed clauses up to the view's current one.
int GetTotalMikakuteiHyokiLen(const CBunsetu& clause);
// Appends to out a choice group of the text as a date in each format that
// suits the kind of expression it is, each followed by the suffix; the
// number of candidates, 0 (out unchanged) when the text is no date.
int MakeDateReplaceString(const CConvertEngine* engine, const std::u16string& text,
                          const std::u16string& suffix, const std::vector<DWORD>& formats,
                          std::u16string& out);

#endif  // QUIB_CE_NAKA_PRF_DATE_H
