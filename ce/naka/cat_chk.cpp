// Where the co-occurrence checks find a clause's reading.
#include "ce/naka/cat_chk.h"

#include <cstring>

#include "ce/header/pre_kaku.h"

namespace catchk {

namespace {

// Readings outside the segmented reading end with a 0 within this.
constexpr int kReadMax = 255;

int BoundedLength(const unsigned char* p) {
  int n = 0;
  while (n < kReadMax && p[n] != 0) ++n;
  return n;
}

// The end position counts as inside, so a pointer there yields zero codes ahead rather than a scan
// for a 0.
bool InReading(const CAnalysis& a, const unsigned char* p) {
  return a.m_pYomi != nullptr && p >= a.m_pYomi && p <= a.m_pYomi + a.m_nYomiLen;
}

}  // namespace

// In a 12-code reading, a clause starting at 5 gets before 5 and avail 7. A pre-confirmed clause
// uses its stored length, capped at kPreKakuYomiMax.
CatYomi ClauseYomi(CAnalysis& a, short set, short index) {
  CatYomi y;
  y.p = a.GetYomiFrom(set, index);
  if (y.p == nullptr) return y;
  if (InReading(a, y.p)) {
    y.before = static_cast<int>(y.p - a.m_pYomi);
    y.avail = a.m_nYomiLen - y.before;
  } else if (set == ANS_SP && a.m_pPreKaku != nullptr) {
    y.avail = a.m_pPreKaku->byYomiLen < kPreKakuYomiMax ? a.m_pPreKaku->byYomiLen : kPreKakuYomiMax;
  } else {
    y.avail = BoundedLength(y.p);
  }
  return y;
}

CatYomi ReadingAt(CAnalysis& a, const unsigned char* p, int front) {
  CatYomi y;
  y.p = p;
  if (p == nullptr) return y;
  if (InReading(a, p)) {
    const int pos = static_cast<int>(p - a.m_pYomi);
    // front is cut to what precedes p: at position 3 with front 5, before is 3. Outside the
    // segmented reading it is taken as given.
    y.before = front < pos ? front : pos;
    y.avail = a.m_nYomiLen - pos;
  } else {
    y.before = front;
    y.avail = BoundedLength(p);
  }
  if (y.before < 0) y.before = 0;
  return y;
}

}  // namespace catchk
