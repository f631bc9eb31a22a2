#include "ce/naka/tango_inf.h"

#include <cstring>

TANGO_INF::TANGO_INF()
    : dwInfo(0), wzHyoki{}, byHyokiKind(0), nImiCount(0), abyImi{}, byTotalHin(0) {}

void TANGO_INF::CopyHyokiTo(WCHAR* out) const {
  // The notation always ends within its area: a record never holds more
  // than kHyokiMax units, but a damaged one is cut there.
  int n = 0;
  while (n < kHyokiMax && wzHyoki[n] != 0) ++n;
  std::memcpy(out, wzHyoki, n * sizeof(WCHAR));
  out[n] = 0;
}

void TANGO_INF::clear() {
  dwInfo = 0;
  std::memset(wzHyoki, 0, sizeof wzHyoki);
  byHyokiKind = 0;
  nImiCount = 0;
  std::memset(abyImi, 0, sizeof abyImi);
  data.clear();
  byTotalHin = 0;
}
