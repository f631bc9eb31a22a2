// CQuibDic: the dictionary engine's object, the one thing its exported
// entry points make, drive and end.
//
// It owns the dictionary manager (made by common command 1, ended by
// common command 54 and by the destructor) and turns each command of the
// three families into a call on it. The commands run one at a time: the
// caller serialises its calls on one object.
//
// (The core has an unrelated class of the same name, its handle on this
// library; the two never meet in one program.)
//
// The dictionary manager and the command tables are not here yet: until
// they are, the dispatch keeps only the frame of each family (its range
// test, the reading-rule switch and the error word) and answers every
// command in range as failed for want of a dictionary set.
#ifndef QUIB_DIC_QUIB_DIC_H
#define QUIB_DIC_QUIB_DIC_H

#include "dic/dic_request.h"
#include "platform/nsio.h"

class CDicManager;

// The command families' ranges.
constexpr DWORD kDicCmnFirst = 1, kDicCmnLast = 93;
constexpr DWORD kDicAnlFirst = 257, kDicAnlLast = 299;
constexpr DWORD kDicUtlFirst = 513, kDicUtlLast = 548;

class CQuibDic {
 public:
  // Keeps the file manager and its flag for the manager it makes later;
  // makes nothing itself.
  CQuibDic(NSIO_MNG* mng, NSIO_FLAG flag);
  ~CQuibDic();
  CQuibDic(const CQuibDic&) = delete;
  CQuibDic& operator=(const CQuibDic&) = delete;

  // One command each: non-zero on success; 0 on failure with the engine's
  // last error in the record's error word (the first word of the common
  // and analysis records, the second of the utility record). A common or
  // analysis code outside its family stores 0 there; a utility code outside
  // its family leaves the record alone; a utility command without a
  // manager stores 0. The common family runs with the strict reading rule
  // and the analysis family with the eased one, each restoring the
  // process-wide switch afterwards.
  int CallDicCmn(DWORD code, tagCMNPAC* record);
  int CallDicAnl(DWORD code, tagANLPAC* record);
  int CallDicUtl(DWORD code, tagUTPAC* record);

  CDicManager* GetManager() const { return m_pManager; }
  NSIO_MNG* GetMng() const { return m_pMng; }
  NSIO_FLAG GetFlag() const { return m_Flag; }

 private:
  // The commands themselves; each answers the command's result.
  int DispatchCmn(DWORD code, tagCMNPAC* record);
  int DispatchAnl(DWORD code, tagANLPAC* record);
  int DispatchUtl(DWORD code, tagUTPAC* record);

  CDicManager* m_pManager;  // owned; null until common command 1
  DWORD m_dwReserved;       // 0
  NSIO_MNG* m_pMng;         // not owned
  NSIO_FLAG m_Flag;
};

#endif  // QUIB_DIC_QUIB_DIC_H
