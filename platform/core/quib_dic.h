// The core's handle on the dictionary engine.
//
// The core never links the dictionary-engine library: every dictionary
// request of a session goes through its one CQuibDic, which loads
// quibx3de.so by its configured path through the host on its first request
// and holds it until the handle ends, makes the engine object on the first
// request that can (QBDE_Construct) and calls the entry of the request's
// command family with it. The request records belong to the callers and
// pass through unchanged. A handle belongs to one session; the session's
// threads use it one at a time, so it has no lock.
//
// (The dictionary engine has an unrelated class of the same name, its
// engine object; the two never meet in one program.)
#ifndef QUIB_PLATFORM_CORE_QUIB_DIC_H
#define QUIB_PLATFORM_CORE_QUIB_DIC_H

#include "common/dic_request.h"
#include "common/nsio.h"
#include "platform/core/module_call.h"

class CQuibDic {
 public:
  CQuibDic(NSIO_MNG* mng, NSIO_FLAG flag);
  // Ends the engine object when one was made and releases the module.
  ~CQuibDic();
  CQuibDic(const CQuibDic&) = delete;
  CQuibDic& operator=(const CQuibDic&) = delete;

  // One command of the common (1 to 95), analysis (257 to 299) or utility
  // (513 to 548) family: the engine's result (non-zero for success; on
  // failure the engine has stored its error code in the record), or 0 when
  // the request could not be delivered (no library, no engine object or no
  // entry), with the record untouched.
  int CallDicCmn(unsigned long code, tagCMNPAC* record);
  int CallDicAnl(unsigned long code, tagANLPAC* record);
  int CallDicUtl(unsigned long code, tagUTPAC* record);

 private:
  // The module, the engine object (null until a request made it) and the
  // file manager (not owned) and flag handed to QBDE_Construct.
  modulecall::KeptModule m_Module;
};

// Holds the user dictionaries of a handle's engine for a run of commands
// that one thread sends together (an analysis step, a conversion), and lets
// them go at the end of the scope: the run checks each file once rather than
// at every command. Another process that would write the file waits for
// the run to end once the run locked it (a reader locks it only when it
// reads the file), so a run is never left open between requests. A null
// handle holds nothing.
class CUserDicHold {
 public:
  explicit CUserDicHold(CQuibDic* dic) : m_pDic(dic) { Send(DICCMN_HOLD_USER_DICS); }
  ~CUserDicHold() { Send(DICCMN_LET_GO_USER_DICS); }
  CUserDicHold(const CUserDicHold&) = delete;
  CUserDicHold& operator=(const CUserDicHold&) = delete;

 private:
  // The engine reads nothing of the record; a record all the same, as
  // every command of the family has one.
  void Send(DWORD code) {
    tagCMNPAC record{};
    if (m_pDic != nullptr) m_pDic->CallDicCmn(code, &record);
  }

  CQuibDic* m_pDic;
};

#endif  // QUIB_PLATFORM_CORE_QUIB_DIC_H
