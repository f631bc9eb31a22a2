// CAnalysis: the co-occurrence data of a table row: where its blocks lie
// (through the walkers of cat_data.h), and the small word helpers of the
// co-occurrence analysis.
#include <cstring>

#include "ce/naka/analysis.h"
#include "ce/naka/cat_data.h"

void CAnalysis::CatGetLoc(CAT_LOC* loc, short row) {
  if (loc == nullptr || m_pKyoBuf == nullptr || m_pCatBufL == nullptr) return;
  if (row < 0 || row >= kKyoBufRows) return;
  const KYO_TBL& r = m_pKyoBuf[row];
  if (r.byRowState == kKyoRowEnd) return;
  const int sys = r.wSysStart, usr = r.wUsrStart, imi = r.wImiStart;
  if (sys > usr || usr > imi || imi > kCatBufLSize) return;
  CAT_LOC found{};
  if (!catdata::WalkStored(m_pCatBufL + sys, usr - sys, r.wSysStart, &found)) return;
  if (!catdata::WalkUser(m_pCatBufL + usr, imi - usr, r.wUsrStart, &found)) return;
  if (r.byHasImi == 1) found.wImi = r.wImiStart;
  // Absent blocks stay as the caller left them.
  WORD* out = &loc->wMeisiKey;
  const WORD* in = &found.wMeisiKey;
  for (size_t i = 0; i < sizeof(CAT_LOC) / sizeof(WORD); ++i) {
    if (in[i] != 0) out[i] = in[i];
  }
}

void CAnalysis::GetTangoHyokiCopy(WCHAR* dst, short set, short index) {
  if (dst == nullptr || !((set >= ANS_CUR && set <= ANS_ROW) || set == ANS_SP)) return;
  const TANGO_INF* word = GetTango(set, index);
  if (word != nullptr) word->CopyHyokiTo(dst);
}

void CAnalysis::dCopyBtoWMemory(WCHAR* dst, const unsigned char* src, DWORD len) {
  // An odd last byte is half a unit and is not read.
  for (DWORD i = 0; 2 * i + 1 < len; ++i)
    dst[i] = static_cast<WCHAR>(src[2 * i] << 8 | src[2 * i + 1]);
}
