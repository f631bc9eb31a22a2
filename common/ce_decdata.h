// tag_CE_DECDATA: one record of decision data, the clauses of a committed
// reading as the decision history keeps them. The session manager holds a
// vector of them (its automatic decision data); every part is owned by the
// record and allocated with new[].
#ifndef QUIB_COMMON_CE_DECDATA_H
#define QUIB_COMMON_CE_DECDATA_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/htbl.h"
#include "common/win_type.h"

// A host with 4-byte pointers reads these records as packed 22-byte
// entries: the layout is checked there; natively the pointers keep their
// natural alignment.
#if UINTPTR_MAX == 0xFFFFFFFFu
#pragma pack(push, 1)
#endif
struct tag_CE_DECDATA {
  unsigned char* CEKanaString = nullptr;  // the reading, NUL-terminated
  WCHAR* CEMentionString = nullptr;       // the notation, NUL-terminated
  WORD CEBunsetuCnt = 0;                  // clauses
  DWORD* CEKanaStopTbl = nullptr;         // clause count + 1 reading stops (bytes)
  DWORD* CEMentionStopTbl = nullptr;      // clause count + 1 notation stops (units)
  HTBL2* CEWordInfoTbl = nullptr;         // clause count + 1 word-information entries
};
#if UINTPTR_MAX == 0xFFFFFFFFu
#pragma pack(pop)
static_assert(offsetof(tag_CE_DECDATA, CEBunsetuCnt) == 8 &&
                  offsetof(tag_CE_DECDATA, CEKanaStopTbl) == 10 &&
                  offsetof(tag_CE_DECDATA, CEWordInfoTbl) == 18 && sizeof(tag_CE_DECDATA) == 22,
              "the 22-byte automatic-history entry");
#endif

// Releases every record of the vector with its parts and empties it.
void initializeCeDecisionData(std::vector<tag_CE_DECDATA*>& data);

#endif  // QUIB_COMMON_CE_DECDATA_H
