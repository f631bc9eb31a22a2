// KHSUB: one answer or candidate record of segmentation, the compact form
// of a candidate row that segmentation keeps per clause: bytes 0 to 39 are
// a copy of the row's (CKohoCommon, byte 0 is 32 for a filled record and 0
// for an empty slot), then the row's number and the answer's dependency
// code.
#ifndef QUIB_CE_NAKA_KHSUB_H
#define QUIB_CE_NAKA_KHSUB_H

#include "ce/naka/koho_common.h"

struct KHSUB : CKohoCommon {
  WORD wRowNo;    // 40-41: the row the record was made from
  BYTE byKakari;  // 42: dependency code of an answer; 0 in a candidate
};

static_assert(sizeof(KHSUB) == 44, "40 shared bytes, the row number and the dependency code");

#endif  // QUIB_CE_NAKA_KHSUB_H
