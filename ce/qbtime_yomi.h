// Readings of date and time texts (2006年5月3日(水), 平成18年5月3日,
// May 3, 2006, 9時05分), under which date completion offers such texts.
#ifndef QUIB_CE_QBTIME_YOMI_H
#define QUIB_CE_QBTIME_YOMI_H

#include <string>
#include <vector>

#include "common/win_type.h"

namespace qbtime {

// Puts up to three readings (reading code) of text (length units, -1 for
// the whole NUL-terminated text) in readings, in this order: numbers as
// their digits (2006ﾈﾝ5ｶﾞﾂ3ﾆﾁ), as whole numbers (ﾆｾﾝﾛｸﾈﾝｺﾞｶﾞﾂｻﾝﾆﾁ), and as
// whole numbers with the counter readings and day names
// (ﾆｾﾝﾛｸﾈﾝｺﾞｶﾞﾂﾐｯｶ). A way of reading that some token of the text has no
// reading for is left out; equal readings are all kept. 1 when at least one
// reading was made. A null text leaves readings as they were.
int ConvertTimeToYomi(const WCHAR* text, int length, std::vector<std::string>& readings);

}  // namespace qbtime

#endif  // QUIB_CE_QBTIME_YOMI_H
