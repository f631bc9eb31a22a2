// Host-facing exports: the registry table, sessions, the correction
// history, side candidates and the customisation decoders.
#include "ce/soto/if_eng_unix.h"

#include <cstring>

#include "ce/byway_candidate_mgr.h"
#include "ce/correct_history.h"
#include "ce/soto/cmanager.h"
#include "ce/soto/if.h"
#include "ce/soto/ini_soto_unix.h"
#include "common/fkey_assign.h"
#include "common/quib_openparm.h"
#include "common/quibce_packet.h"
#include "platform/core/custom_data.h"
#include "platform/mv_resource.h"
#include "platform/quib_export.h"

// Carries host calls into the engine and keeps exceptions from the session, correction-history and
// decoder calls on this side. CreateSession points the open record at the desktop's shared
// settings and correction history, and CommunicateSession runs a request and copies any returned
// history back into the desktop. UpdateCorrectHistory sends that stored history to a session by
// the same route. The side-candidate calls first check their handle against the live lists, and
// texts go out as copies from the host's own function table.
tagWINREG_FUNCTBL* g_pWinRegFuncTbl = nullptr;

namespace {

// Measures the embedded resource instead of using sizeof, so the reported size follows the data
// that is built in.
DWORD BuiltInSize(const char* item) {
  return QbSizeofResource(nullptr, QbFindResource(nullptr, "mapFKEYASSIGNDATA", item));
}

// A side-candidate handle of an open session, else null.
const CBywayCandidateMgr* BywayList(void* handle) {
  // The cast proves nothing about the handle. The liveness check decides, and callers use no list
  // member until it has passed.
  const auto* list = static_cast<const CBywayCandidateMgr*>(handle);
  return QuibIsLiveBywayList(list) ? list : nullptr;
}

}  // namespace

// The table is tested before Entry looks up the slot, and an unfilled slot also gives null.
// Callers therefore can't tell a null text from a host that isn't set up.
WCHAR* QuibHostCopy(const WCHAR* text) {
  if (text == nullptr || cmft_FuncTablep == nullptr) return nullptr;
  auto dup = cmft::Entry<CMFT_WcsdupFn>(CMFT_WCSDUP);
  return dup != nullptr ? dup(text) : nullptr;
}

// Keeps the pointer, not a copy, so the host's table must stay valid while the engine uses it. A
// later call replaces it.
QUIB_EXPORT void SetWinRegFuncTbl(tagWINREG_FUNCTBL* table) { g_pWinRegFuncTbl = table; }

QUIB_EXPORT int SizeOfFKEYASSIGNDATA() { return static_cast<int>(BuiltInSize("FKEYASSIGNDATA")); }

QUIB_EXPORT int SizeOfVFKEYASSIGNDATA() { return static_cast<int>(BuiltInSize("VFKEYASSIGNDATA")); }

// The caller's record is changed in place and still holds the desktop pointers after return. Don't
// reuse it once CloseDesktop has freed that desktop. With a null desktop the two slots stay as the
// caller filled them.
QUIB_EXPORT void* CreateSession(QUIBOPENPARM* parm, DesktopData* desktop, char* path, NSIO_MNG* io,
                                NSIO_FLAG flag) {
  if (parm == nullptr) return nullptr;
  try {
    // The sessions of a desktop share its common engine settings and its
    // correction history.
    if (desktop != nullptr && desktop->pCommon != nullptr) {
      parm->pCommonData = VarAzCommonData(desktop->pCommon);
      parm->pCorrectHistory = desktop->pCommon->CorrectHistory;
    }
    return QUIBopen(parm, path, io, flag);
  } catch (...) {
    return nullptr;
  }
}

QUIB_EXPORT int DestroySession(void* session) {
  try {
    // Null is passed on because it has a meaning for closing; an early return for it would remove
    // that.
    return QUIBclose(session);
  } catch (...) {
    return 0;
  }
}

QUIB_EXPORT int CommunicateSession(unsigned short code, void* session, QUIBCEPACKET* packet,
                                   DesktopData* desktop) {
  // Unlike DestroySession, null is refused here, so a request can't fall through to a session the
  // caller didn't name.
  if (session == nullptr) return 0;
  try {
    const int result = QUIBcmmu(code, session, packet);
    // A request that changed the session's correction history hands it
    // back through the extra-output record; the desktop keeps it. Only the
    // session's own record and ring are taken: the packet is the caller's.
    const CManager* manager = QuibLiveSession(session);
    const BYTE* ring = manager != nullptr ? manager->ReturnedCorrectHistory(packet) : nullptr;
    // The presence of a ring decides, not the value of result. Without a live session or a
    // desktop, the request's answer is still returned and nothing is kept.
    if (ring != nullptr && desktop != nullptr && desktop->pCommon != nullptr) {
      // Copies a fixed number of bytes, so the ring must be at least that long. Setting
      // bCorrectPresent lets UpdateCorrectHistory send it again later.
      std::memcpy(desktop->pCommon->CorrectHistory, ring, SHARED_CORRECT_HISTORY_SIZE);
      desktop->pCommon->bCorrectChanged = 1;
      desktop->pCommon->bCorrectPresent = 1;
    }
    return result;
  } catch (...) {
    return 0;
  }
}

QUIB_EXPORT int GetSessionStatus(void* session, QUIBOPENPARM* parm) {
  try {
    return QUIBgetAllState(session, parm);
  } catch (...) {
    return 0;
  }
}

QUIB_EXPORT int ChangeSessionStatus(void* session, QUIBOPENPARM* parm) {
  try {
    return QUIBchangeAllState(session, parm);
  } catch (...) {
    return 0;
  }
}

QUIB_EXPORT void UpdateCorrectHistory(DesktopData* desktop, void* session) {
  if (desktop == nullptr || desktop->pCommon == nullptr) return;
  try {
    QUIBCEPACKET packet;
    // Zeroing matters: when there is no usable history, pArg[0] stays null and the request carries
    // none.
    std::memset(&packet, 0, sizeof packet);
    tag_Shared_CommonData* common = desktop->pCommon;
    // A scratch object used only to test whether the stored bytes load as a ring. The packet
    // carries the desktop's own buffer, not this object.
    CCorrectHistory ring;
    if (common->bCorrectPresent &&
        ring.SetData(common->CorrectHistory, SHARED_CORRECT_HISTORY_SIZE)) {
      packet.pArg[0] = common->CorrectHistory;
    }
    // Goes through CommunicateSession instead of QUIBcmmu, so a ring handed back is stored in the
    // desktop.
    CommunicateSession(QUIBCE_REQ_UPDATE_CORRECT_HISTORY_DATA, session, &packet, desktop);
  } catch (...) {
  }
}

QUIB_EXPORT void ClearCorrectHistory(DesktopData* desktop, void* session) {
  if (desktop == nullptr || desktop->pCommon == nullptr) return;
  // Dropping the flag is enough. With bCorrectPresent at 0, UpdateCorrectHistory skips SetData and
  // sends a null pArg[0]; the old bytes remain in the buffer but are not passed on. A ring
  // returned by that request sets the flag to 1 again.
  desktop->pCommon->bCorrectPresent = 0;
  UpdateCorrectHistory(desktop, session);
}

QUIB_EXPORT int GetBywayCandidate_DataNum(void* handle) {
  const CBywayCandidateMgr* list = BywayList(handle);
  return list != nullptr ? list->GetDataNum() : 0;
}

QUIB_EXPORT int GetBywayCandidate_Cursor(void* handle) {
  const CBywayCandidateMgr* list = BywayList(handle);
  return list != nullptr ? list->GetCursor() : 0;
}

QUIB_EXPORT int SetBywayCandidate_CursorPos(void* handle, int index) {
  // The lookup returns a const list because the other calls just read it; this one moves the
  // cursor.
  auto* list = const_cast<CBywayCandidateMgr*>(BywayList(handle));
  return list != nullptr ? list->SetCursorPos(index) : 0;
}

QUIB_EXPORT int GetBywayCandidate_StrAndType(void* handle, int index, WCHAR** text, int* type) {
  try {
    const CBywayCandidateMgr* list = BywayList(handle);
    const CBywayCandidateStr* entry = list != nullptr ? list->GetBywayCandidateStr(index) : nullptr;
    // The checks come before either output is written, so a 0 from them leaves both untouched. A
    // result of 1 can still come with a null text if the host copy fails.
    if (entry == nullptr || text == nullptr || type == nullptr) return 0;
    *text = QuibHostCopy(entry->m_pText);
    *type = static_cast<int>(entry->m_dwType);
    return 1;
  } catch (...) {
    return 0;
  }
}

QUIB_EXPORT int GetBywayCandidate_CommentStr(void* handle, int index, WCHAR** comment) {
  try {
    const CBywayCandidateMgr* list = BywayList(handle);
    const CBywayCandidateStr* entry = list != nullptr ? list->GetBywayCandidateStr(index) : nullptr;
    if (entry == nullptr || comment == nullptr) return 0;
    // A candidate without a comment still answers 1 and leaves the output as it was, so the caller
    // should set it to null beforehand.
    if (entry->m_pComment != nullptr) *comment = QuibHostCopy(entry->m_pComment);
    return 1;
  } catch (...) {
    return 0;
  }
}

QUIB_EXPORT int IsInTypeBywayCandidate(void* handle, int mask) {
  const CBywayCandidateMgr* list = BywayList(handle);
  return list != nullptr ? list->IsInType(static_cast<DWORD>(mask)) : 0;
}

QUIB_EXPORT int IsInTypeBywayCandidate_None(void* handle) {
  return IsInTypeBywayCandidate(handle, 0);
}
// Each wrapper fixes one mask so that the host needs no BYWAY_ values. A new type needs its
// constant, a wrapper here and a declaration in the header.
QUIB_EXPORT int IsInTypeBywayCandidate_Normal(void* handle) {
  return IsInTypeBywayCandidate(handle, BYWAY_NORMAL);
}
QUIB_EXPORT int IsInTypeBywayCandidate_Correct(void* handle) {
  return IsInTypeBywayCandidate(handle, BYWAY_CORRECT);
}
QUIB_EXPORT int IsInTypeBywayCandidate_Proof(void* handle) {
  return IsInTypeBywayCandidate(handle, BYWAY_PROOF);
}
QUIB_EXPORT int IsInTypeBywayCandidate_CorrectHistory(void* handle) {
  return IsInTypeBywayCandidate(handle, BYWAY_CORRECT_HISTORY);
}
QUIB_EXPORT int IsInTypeBywayCandidate_Postal(void* handle) {
  return IsInTypeBywayCandidate(handle, BYWAY_POSTAL);
}
QUIB_EXPORT int IsInTypeBywayCandidate_Incremental(void* handle) {
  return IsInTypeBywayCandidate(handle, BYWAY_INCREMENTAL);
}
QUIB_EXPORT int IsInTypeBywayCandidate_Predict(void* handle) {
  return IsInTypeBywayCandidate(handle, BYWAY_PREDICT);
}
QUIB_EXPORT int IsInTypeBywayCandidate_Date(void* handle) {
  return IsInTypeBywayCandidate(handle, BYWAY_DATE);
}
QUIB_EXPORT int IsInTypeBywayCandidate_Douongo(void* handle) {
  return IsInTypeBywayCandidate(handle, BYWAY_DOUONGO);
}
QUIB_EXPORT int IsInTypeBywayCandidate_UserDefined(void* handle) {
  return IsInTypeBywayCandidate(handle, BYWAY_USER_DEFINED);
}

// A throw becomes 0, and nothing here restores index or data, so use them only after a nonzero
// answer.
QUIB_EXPORT int GetDecodedFucKeyCustomData(const char* text, FKEYINDEX* index,
                                           FKEYASSIGNDATA* data) {
  try {
    return DecodeFucKeyCustomData(text, index, data);
  } catch (...) {
    return 0;
  }
}

QUIB_EXPORT int GetDecodedRomajiCustomData(const char* text, tag_RomaKanaInfo* info) {
  try {
    return DecodeRomajiCustomData(text, info);
  } catch (...) {
    return 0;
  }
}
