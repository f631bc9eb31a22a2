// A dictionary row of the analyser's co-occurrence table, as the co-occurrence
// and re-analysis tests lay it out: the row names a word, and its notation goes
// into the shared data area after what earlier rows used.
#ifndef QUIB_TESTS_CE_NAKA_KYO_ROW_H
#define QUIB_TESTS_CE_NAKA_KYO_ROW_H

#include <cstring>
#include <string>

#include "ce/naka/analysis.h"
#include "ce/naka/kyo_tbl.h"

namespace quibtest {

// `area` is the next free byte of m_pCatBufL; it moves past the notation.
inline KYO_TBL& PutKyoDicRow(CAnalysis& a, WORD& area, short row, const std::u16string& hyoki,
                             DWORD word) {
  KYO_TBL& r = a.m_pKyoBuf[row];
  r = KYO_TBL{};
  r.dwWordInfo = word;
  r.byExt = kKyoDicRow;
  r.nLinkRow = -1;
  r.byRowState = 1;
  r.wSysStart = r.wUsrStart = r.wImiStart = r.wDataStart = r.wHyokiStart = area;
  r.nHyokiLen = static_cast<SHORT>(hyoki.size());
  std::memcpy(a.m_pCatBufL + area, hyoki.data(), hyoki.size() * sizeof(WCHAR));
  area = static_cast<WORD>(area + hyoki.size() * sizeof(WCHAR));
  return r;
}

}  // namespace quibtest

#endif  // QUIB_TESTS_CE_NAKA_KYO_ROW_H
