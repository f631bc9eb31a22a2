// CCatMng: one side of a co-occurrence pair.
#include "ce/naka/cat_mng.h"

#include "ce/naka/analysis.h"
#include "common/hinsi_view.h"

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
    if (nAnsSet == ANS_ROW && (HinsiView(koho->abyHinsi).OtherClass() & hinbit::kSingleKanji)) continue;
    if (same) {
      if (pAns == nullptr) continue;
      // The answer may sit at any byte of the segmentation's buffer: it is
      // read as its leading bytes, which need no alignment.
      const CKohoCommon& ans = *reinterpret_cast<const CKohoCommon*>(pAns);
      if (koho->bySuusiLen != ans.bySuusiLen || koho->bySettouLen != ans.bySettouLen ||
          koho->byStemEnd != ans.byStemEnd)
        continue;
    }
    ++count;
  }
  return count;
}
