// CLinkMrp. STAND-IN until the proof-reading and comments subsystem lands:
// the builder finds no clause next to the cursor.
#include "ce/naka/link_mrp.h"

CLinkMrp::CLinkMrp(CAnalysis* /*analysis*/) {}
CLinkMrp::~CLinkMrp() = default;

int CLinkMrp::CreateBunsetu(const WCHAR* /*notation*/, const unsigned char* /*reading*/,
                            int /*units*/, int /*cursor*/, const int* /*notationOffsets*/,
                            const int* /*readingOffsets*/, const WORD* /*codes*/,
                            int /*direction*/, int& /*readingStart*/, int& /*readingLen*/,
                            int& /*notationStart*/, int& /*notationLen*/, HTBL2*& /*record*/) {
  return 0;
}
