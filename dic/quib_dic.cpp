#include "dic/quib_dic.h"

#include "dic/dic_error.h"
#include "dic/dic_lib_unix.h"
#include "dic/dic_manager.h"
#include "dic/quib_file.h"

namespace {

// Sets the process-wide reading-rule switch for the length of one command
// and puts the former value back on every path.
class EaseYomiScope {
 public:
  explicit EaseYomiScope(int value) : saved_(g_bEaseYomiLimitation) {
    g_bEaseYomiLimitation = value;
  }
  ~EaseYomiScope() { g_bEaseYomiLimitation = saved_; }
  EaseYomiScope(const EaseYomiScope&) = delete;
  EaseYomiScope& operator=(const EaseYomiScope&) = delete;

 private:
  int saved_;
};

// The manager's work around one command (CDicManager::BeginCommand and
// EndCommand), on whichever manager exists at each end: command 1 makes
// it, command 54 ends it. The last error stays the command's. A command
// that touches no dictionary file does without both (`files` false).
class CommandScope {
 public:
  explicit CommandScope(CDicManager*& manager, bool files = true)
      : manager_(manager), files_(files) {
    if (manager_ != nullptr && files_) manager_->BeginCommand();
  }
  ~CommandScope() {
    if (manager_ == nullptr || !files_) return;
    DWORD error = dGetLastError();
    manager_->EndCommand();
    dSetLastError(error);
  }
  CommandScope(const CommandScope&) = delete;
  CommandScope& operator=(const CommandScope&) = delete;

 private:
  CDicManager*& manager_;
  bool files_;
};

// The next word of a lookup comes from the line-up that the lookup's first
// command built in memory, and reads no dictionary file: a user dictionary
// parked at the end of that command stays parked (taking it back and
// parking it again cost more than the answer itself). A change another
// writer made meanwhile is seen by the next lookup, whose first command
// takes the file back under its lock.
bool WalksLineupOnly(DWORD code) {
  return code == DICANL_GET_NEXT || code == DICANL_GET_CAT_NEXT;
}

// Commands that start a lookup afresh: each reads the dictionaries and
// builds the lookup's state from nothing, changing no file, so running one
// again from its start answers as the first run would have on the file as
// it is now. The next-word commands walk the state the first one built and
// are not among them.
bool StartsLookupAfresh(DWORD code) {
  return code == DICANL_GET_FIRST || code == DICANL_GET_CAT_FIRST || code == DICANL_GET_HINSI;
}

// Common commands that touch no dictionary file: a hold and a let-go
// (the run's first command takes the files back, so that a run without
// one costs no check, and the let-go parks by itself), and the reads of
// the modes and the notation words, which the analyser asks for at every
// key and learning step and which the properties answer.
bool TouchesNoFile(DWORD code) {
  switch (code) {
    case DICCMN_HOLD_USER_DICS:
    case DICCMN_LET_GO_USER_DICS:
    case DICCMN_GET_GAKU_MODE:
    case DICCMN_GET_AUTO_APPEND_MODE:
    case DICCMN_GET_AI_GAKU_MODE:
    case DICCMN_GET_ACTIVE_DIC:
    case DICCMN_GET_DEFAULT_DIC:
      return true;
    default:
      return code >= DICCMN_GET_OKURI && code <= DICCMN_SET_UNIFY_KIND;
  }
}

// 66 to 68 lie inside the common family's range but are no commands: they
// fail as a code outside the family does, manager or not.
bool IsDicCmnCode(DWORD code) {
  return code >= DICCMN_FIRST && code <= DICCMN_LAST &&
         !(code > DICCMN_SET_FOLDERS && code < DICCMN_GET_DIC_GUIDANCE);
}

}  // namespace

DWORD DicAppendWordError(DWORD lastError) {
  switch (lastError) {
    case DICERR_EXISTS:
      return 9;
    case DICERR_NO_ROOM:
      return 3;
    case DICERR_BLOCK_FULL:
    case DICERR_BLOCK_FULL_INNER:
      return 2;
    case DICERR_RECORD_FULL:
      return 1;
    case DICERR_NO_DICSET:
    case DICERR_NO_USER_DIC:
      return 4;
    case DICERR_YOMI_TOO_LONG:
      return 7;
    case DICERR_YOMI_BAD_CHAR:
      return 8;
    case DICERR_YOMI_BAD_FIRST_CHAR:
      return 10;
    case DICERR_HYOKI_TOO_LONG:
    case DICERR_HYOKI_CONTROL_CHAR:
      return 5;
    default:
      return 6;
  }
}

CQuibDic::CQuibDic(NSIO_MNG* mng, NSIO_FLAG flag)
    : m_pManager(nullptr), m_dwReserved(0), m_pMng(mng), m_Flag(flag) {}

CQuibDic::~CQuibDic() { DeleteManager(); }

void CQuibDic::DeleteManager() {
  delete m_pManager;
  m_pManager = nullptr;
}

int CQuibDic::CallDicCmn(DWORD code, tagCMNPAC* record) {
  EaseYomiScope strict(0);
  if (!IsDicCmnCode(code)) {
    if (record != nullptr) record->dwError = DICERR_NONE;
    return 0;
  }
  ErrorWord word = kStoreLastError;
  CommandScope scope(m_pManager, !TouchesNoFile(code));
  int result = DispatchCmn(code, record, word);
  if (result == 0 && record != nullptr && word == kStoreLastError) {
    record->dwError = dGetLastError();
  }
  return result;
}

int CQuibDic::CallDicAnl(DWORD code, tagANLPAC* record) {
  EaseYomiScope eased(1);
  if (code < DICANL_FIRST || code > DICANL_LAST) {
    if (record != nullptr) record->dwError = DICERR_NONE;
    return 0;
  }
  auto run = [&] {
    ErrorWord word = kStoreLastError;
    CommandScope scope(m_pManager, !WalksLineupOnly(code));
    int result = DispatchAnl(code, record, word);
    if (result == 0 && record != nullptr && word == kStoreLastError) {
      record->dwError = dGetLastError();
    }
    return result;
  };
  const unsigned long changes = CQuibFile::ChangedSinceResumeCount();
  const DWORD errorWord = record != nullptr ? record->dwError : 0;
  int result = run();
  // A user dictionary resumed without its lock, then found changed when the
  // lookup needed a block from it, failed the command as a busy file does;
  // but the other writer is done by then. A lookup begun afresh runs once
  // more: its new command opens the file afresh under the lock.
  if (result == 0 && StartsLookupAfresh(code) &&
      CQuibFile::ChangedSinceResumeCount() != changes) {
    if (record != nullptr) record->dwError = errorWord;
    result = run();
  }
  return result;
}

int CQuibDic::CallDicUtl(DWORD code, tagUTPAC* record) {
  if (m_pManager == nullptr) {
    if (record != nullptr) record->dwError = DICERR_NONE;
    return 0;
  }
  if (code < DICUTL_FIRST || code > DICUTL_LAST) return 0;
  ErrorWord word = kStoreLastError;
  CommandScope scope(m_pManager);
  int result = DispatchUtl(code, record, word);
  if (result == 0 && record != nullptr && word == kStoreLastError) {
    record->dwError = dGetLastError();
  }
  return result;
}
