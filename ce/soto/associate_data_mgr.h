// CAssociateDataMgr: the association candidates of a session and their
// broader-term groups. Declared with what the session layer reads of them;
// the prediction subsystem defines them.
#ifndef QUIB_CE_SOTO_ASSOCIATE_DATA_MGR_H
#define QUIB_CE_SOTO_ASSOCIATE_DATA_MGR_H

#include "platform/win_type.h"

class CAssociateData {
 public:
  WCHAR* pHyoki;  // the notation
  WCHAR* pWide;   // pieces separated by 0x001C are usage examples
  WCHAR* pWide2;  // the dictionary form of the associated word
  unsigned char* pYomi;  // its reading (may be null)
  DWORD dwHinsiNo;       // its part-of-speech number
  DWORD dwHyokiLen;      // notation length in characters
  BYTE byFlag;           // 0x20: register it as a word
};

class CSupConceptData {
 public:
  WCHAR* pHyoki;  // the group name
  DWORD AssocNo;  // the association number its candidates carry
};

class CAssociateDataMgr {
 public:
  // Empties the store.
  void Clear();
  // Copies entry `index`; 0 when it is out of range.
  int GetData(unsigned long index, CAssociateData& out);
  unsigned long GetDataNum();
  int GetScptData(unsigned long index, CSupConceptData& out);
  // Given the association numbers of the `count` listed candidates, the
  // number of the group after (before) the one of candidate `from`; -1
  // when there is none.
  int GetNextIndex(int from, const short* numbers, int count);
  int GetPrevIndex(int from, const short* numbers, int count);
};

#endif  // QUIB_CE_SOTO_ASSOCIATE_DATA_MGR_H
