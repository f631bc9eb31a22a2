// CQuibDic: the dictionary engine's object, the one thing its exported
// entry points make, drive and end.
//
// It owns the dictionary manager (made by common command 1, ended by
// common command 54 and by the destructor) and turns each command of the
// three families into one call on it: it unpacks the request record into
// the manager's arguments, writes the answers back into the record and
// reports a failure through the record's error word. The commands run one
// at a time: the caller serialises its calls on one object.
//
// The dispatch is spread by family: the frames here (quib_dic.cpp), the
// common commands (quib_dic_cmn.cpp), the analysis commands
// (quib_dic_anl.cpp) and the utility commands (quib_dic_utl.cpp).
//
// Request records come from another library, so what the dispatch reads
// of them is checked first: a null record or a null pointer that a command
// needs fails the command with last error 1, and a set index above 9 fails
// it with last error 16 (the ten sets are 0 to 9).
//
// (The core has an unrelated class of the same name, its handle on this
// library; the two never meet in one program.)
#ifndef QUIB_DIC_QUIB_DIC_H
#define QUIB_DIC_QUIB_DIC_H

#include "common/dic_request.h"
#include "common/nsio.h"

class CDicManager;

// The error word of a failed word registration (common command 32): the
// last error the registration failed with, in the registration's own terms
// (1 the record is full, 2 a block is full, 3 no room, 4 no dictionary set
// or user dictionary, 5 a bad notation, 6 any other cause, 7 a reading too
// long, 8 a bad reading character, 9 the word exists, 10 a bad first
// reading character).
DWORD DicAppendWordError(DWORD lastError);

class CQuibDic {
 public:
  // Keeps the file manager and its flag for the manager it makes later;
  // makes nothing itself.
  CQuibDic(NSIO_MNG* mng, NSIO_FLAG flag);
  // Ends the manager when one exists.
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
  // process-wide switch afterwards; the utility family leaves it as it is
  // (command 548 sets it for later commands).
  int CallDicCmn(DWORD code, tagCMNPAC* record);
  int CallDicAnl(DWORD code, tagANLPAC* record);
  int CallDicUtl(DWORD code, tagUTPAC* record);

  CDicManager* GetManager() const { return m_pManager; }
  NSIO_MNG* GetMng() const { return m_pMng; }
  NSIO_FLAG GetFlag() const { return m_Flag; }

 private:
  // How a command's failure reaches the record's error word.
  enum ErrorWord {
    kStoreLastError,  // the last error at the moment the command failed
    kKeepErrorWord,   // the command leaves the error word alone
    kErrorWordSet,    // the command stored its own code
  };

  // The commands themselves; each answers the command's result and says
  // through `word` how its failure is reported.
  int DispatchCmn(DWORD code, tagCMNPAC* record, ErrorWord& word);
  int DispatchAnl(DWORD code, tagANLPAC* record, ErrorWord& word);
  int DispatchUtl(DWORD code, tagUTPAC* record, ErrorWord& word);

  // Common commands 1 and 54: make (or initialise again) and end the
  // manager.
  int CreateManager(tagCMNPAC* record);
  void DeleteManager();
  // Common commands 35 to 52: the notation mode's words and strings.
  int HyokiModeCommand(DWORD code, tagCMNPAC* record);
  // Common commands 17 and 18: the property block.
  int GetPropertyBlock(tagHYOKIMODE* block) const;
  int SetPropertyBlock(const tagHYOKIMODE* block);
  // Common commands 78 to 83: the forward-match dictionaries.
  int FwdMatchCommand(DWORD code, tagCMNPAC* record);
  // Common commands 84 to 92: mode-dependent dictionaries and the texts
  // and permission bits of one file.
  int FileTextCommand(DWORD code, tagCMNPAC* record);
  // Analysis command 286: an automatically found word by its kind.
  int AppendWordAuto(tagANLPAC* record, ErrorWord& word);

  CDicManager* m_pManager;  // owned; null until common command 1
  DWORD m_dwReserved;       // 0
  NSIO_MNG* m_pMng;         // not owned
  NSIO_FLAG m_Flag;
};

#endif  // QUIB_DIC_QUIB_DIC_H
