// CCatMng: one side of a co-occurrence pair.
#include "ce/naka/cat_mng.h"

#include "ce/naka/analysis.h"

int CCatMng::IsNormalCat() const {
  return nAnsSet == ANS_SP || nAnsSet == ANS_CAT1 || nAnsSet == ANS_CAT2 ? 0 : 1;
}

short CCatMng::GetPeakCntKoho(short index, int same) const {
  if (pAnalysis == nullptr) return 0;
  short count = 0;
  // No answer set holds more candidates than a row answer.
  for (short i = 0; i < kKohoRowCount; ++i) {
    const CKohoCommon* koho = pAnalysis->GetKoho(nAnsSet, index, i);
    if (koho == nullptr) break;
    const BYTE* k = koho->Bytes();
    if (nAnsSet == ANS_ROW && (k[34] & 0x08)) continue;
    if (same) {
      if (pAns == nullptr) continue;
      const BYTE* a = reinterpret_cast<const BYTE*>(pAns);
      if (k[4] != a[4] || k[5] != a[5] || k[6] != a[6]) continue;
    }
    ++count;
  }
  return count;
}
