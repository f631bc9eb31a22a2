// Pieces of the session's association search (CManager::DicGetAssociate in
// cmanager_associate.cpp) that stand on their own.
#ifndef QUIB_CE_SOTO_ASSOCIATE_SEARCH_H
#define QUIB_CE_SOTO_ASSOCIATE_SEARCH_H

#include "common/win_type.h"

class CConvertEngine;

// The search filter for the part-of-speech numbers of a clause (ended by
// 0; null for none): the numbers with the related numbers each stands for,
// each byte once, at most kAssocFilterBytes (32) bytes and a NUL into
// filter. The bytes written.
int MakeAssociateFilter(const int* numbers, BYTE* filter);

// At most 64 units of source, width-unified by the session's settings with
// the learned choices, into target (65 units); letters follow the letter
// width the user set or learned, with the learned symbol lists. The
// engine's settings are as before on return.
void UnifyAssociateWidth(CConvertEngine* ce, const WCHAR* source, WCHAR* target);

#endif  // QUIB_CE_SOTO_ASSOCIATE_SEARCH_H
