// CQuibDic: the common commands (1 to 95): sets, properties, files and the
// words of the active set.
#include <cstring>
#include <new>

#include "dic/dic_manager.h"
#include "dic/quib_dic.h"
#include "dic/quib_dic_args.h"

using quibdic::Given;
using quibdic::PathOf;
using quibdic::RefuseArgument;
using quibdic::RefuseSet;
using quibdic::SetIndexOf;

namespace {

// The common commands that have a meaning without a manager: they report
// the last error, end the manager or do nothing.
bool NeedsNoManager(DWORD code) {
  // A code listed here gets past the manager test in DispatchCmn with m_pManager possibly null, so
  // its case must either not use the manager or test it first. DICCMN_INIT is not listed because
  // it is handled before that test.
  return code == DICCMN_GET_LAST_ERROR || code == DICCMN_END || code == DICCMN_NOTHING_60 ||
         code == DICCMN_NOTHING_61 || code == DICCMN_NOTHING_93 ||
         code == DICCMN_HOLD_USER_DICS || code == DICCMN_LET_GO_USER_DICS;
}

// Copies at most `units` - 1 units of a NUL-terminated text and ends it.
void CopyUnits(WCHAR* out, const WCHAR* in, size_t units) {
  // The result is terminated in every case, and a null source gives the empty text. `units` must
  // be at least 1, since the end mark is written even when nothing is copied. With units 4 and the
  // text "ABCDE", the loop stops at n = 3 and out holds "ABC" and the NUL. The rest of the buffer
  // is not cleared.
  size_t n = 0;
  if (in != nullptr)
    for (; n + 1 < units && in[n] != 0; ++n) out[n] = in[n];
  out[n] = 0;
}

// The same rule as CopyUnits, counted in bytes, so a cut can fall inside a multi-byte character.
// The source is read no further than size - 1 bytes, so a full array without a NUL is not overrun.
void CopyBytes(char* out, const char* in, size_t size) {
  size_t n = 0;
  if (in != nullptr)
    for (; n + 1 < size && in[n] != 0; ++n) out[n] = in[n];
  out[n] = 0;
}

// The title of one set as a caller's buffer takes it.
constexpr size_t kSetTitleUnits = kDicSetTitleUnits;

}  // namespace

// Can be called again: an existing manager is kept and only initialised anew. When Init fails the
// manager stays in place, so later commands reach it instead of being refused for want of one.
int CQuibDic::CreateManager(tagCMNPAC* record) {
  if (m_pManager == nullptr) {
    // On the first call the frame's CommandScope found no manager and skipped BeginCommand. It
    // refers to m_pManager itself, so it sees the new object when it ends and does call EndCommand
    // on it.
    m_pManager = new (std::nothrow) CDicManager(m_pMng, m_Flag);
    if (m_pManager == nullptr) {
      dSetLastError(DICERR_NO_MEMORY);
      return 0;
    }
  }
  // A record is optional for this command; without one all three texts are passed as null.
  if (record == nullptr) return m_pManager->Init(nullptr, nullptr, nullptr);
  return m_pManager->Init(static_cast<const WCHAR*>(record->pData1),
                          static_cast<const WCHAR*>(record->pData2),
                          static_cast<const unsigned char*>(record->pData3));
}

// Works in stages, and the order matters: first the command that makes the manager, then the
// refusal when there is none, then commands that need no record, then those that do. What the
// second switch does not know goes by code range to one of three helpers. Failures set the last
// error and return 0; the frame CallDicCmn copies it into the record unless `word` forbids it.
int CQuibDic::DispatchCmn(DWORD code, tagCMNPAC* record, ErrorWord& word) {
  if (code == DICCMN_INIT) return CreateManager(record);
  if (m_pManager == nullptr && !NeedsNoManager(code)) {
    // Called for the last error it sets; the 0 it answers is returned below.
    RefuseSet();
    if (code == DICCMN_APPEND_WORD && record != nullptr) {
      // Word registration reports in its own codes, so a missing manager shows as 4 in the record
      // while the last error is DICERR_NO_DICSET. Setting `word` keeps the frame from writing the
      // raw error over it.
      record->dwError = DicAppendWordError(DICERR_NO_DICSET);
      word = kErrorWordSet;
    }
    return 0;
  }
  // Commands that read no field.
  switch (code) {
    // This switch runs before the record is tested, so a case added here must not read it. Except
    // for the codes in NeedsNoManager, m_pManager is known to be set.
    case DICCMN_DISABLE_SHARED_MEMORY:
      m_pManager->DisableSharedMemory();
      return 1;
    case DICCMN_CLOSE:
      return m_pManager->Close();
    case DICCMN_CLOSE_LITE:
      return m_pManager->CloseLite();
    case DICCMN_ACTIVATE_DEFAULT_DIC:
      // The former active set is not asked for, hence the null, and the result is dropped: the
      // command answers 1 even if the switch fails.
      m_pManager->SetActiveDic(m_pManager->GetDefaultDic(), nullptr);
      return 1;
    case DICCMN_CHECK_SHARED_DIC:
      return m_pManager->CheckSharedDic();
    case DICCMN_END:
      // Also right without a manager, as deleting null does nothing. DeleteManager sets the
      // pointer to null, and the frame's CommandScope relies on that: it then skips EndCommand
      // instead of calling it on a deleted object.
      DeleteManager();
      return 1;
    case DICCMN_NOTHING_60:
    case DICCMN_NOTHING_61:
    case DICCMN_NOTHING_93:
      return 1;
    // Without a manager there is nothing to hold.
    case DICCMN_HOLD_USER_DICS:
      // The short circuit answers 1 without a manager; otherwise any non-zero answer of the
      // manager becomes 1.
      return m_pManager == nullptr || m_pManager->HoldUserDics();
    case DICCMN_LET_GO_USER_DICS:
      return m_pManager == nullptr || m_pManager->LetGoUserDics();
    case DICCMN_IME_SET_KANJI_ON:
      m_pManager->ImeSetKanjiOn();
      return 1;
    case DICCMN_DELAY_ON_MEMORY_DIC:
      m_pManager->DelayOnMemoryDic();
      return 1;
    case DICCMN_CLOSE_FWD_MATCH_DIC:
      m_pManager->CloseFwdMatchDic();
      return 1;
    default:
      break;
  }
  // From here on each command reads or writes the record.
  if (record == nullptr) return RefuseArgument();
  // Must come before the manager is dereferenced below, because this command is allowed without
  // one. The error word is the answer here, not a sign of failure, so the result is 1.
  if (code == DICCMN_GET_LAST_ERROR) {
    record->dwError = dGetLastError();
    return 1;
  }

  // m_pManager cannot be null here: each code that NeedsNoManager lets through has returned by
  // now.
  CDicManager& manager = *m_pManager;
  CDicProperty& props = manager.GetProperty();
  tagCMNPAC& r = *record;
  DWORD set = 0;
  switch (code) {
    case DICCMN_GET_DIC_NAME:
      if (!Given(r.pDicFileSet)) return RefuseArgument();
      return manager.GetDicName(r.pDicFileSet);
    case DICCMN_SET_DIC_NAME:
      if (!Given(r.pDicFileSet)) return RefuseArgument();
      return manager.SetDicName(r.pDicFileSet);
    case DICCMN_GET_DIC_TITLE:
      if (!Given(r.pData1)) return RefuseArgument();
      return manager.GetDicTitle(static_cast<tagDICTITLESET*>(r.pData1));
    case DICCMN_GET_FILE_TITLE: {
      const unsigned char* path = PathOf(r.pszDicPath);
      // PathOf has already set last error 1 for a bad path; refusing again sets the same cause, so
      // one return serves both tests.
      if (path == nullptr || !Given(r.pData1)) return RefuseArgument();
      return manager.GetDicTitle(path, static_cast<WCHAR*>(r.pData1));
    }
    case DICCMN_GET_SET_TITLE:
      // A plain 0 is enough, since SetIndexOf leaves the cause: last error 1 for a missing
      // file-name record, 16 for an index past the sets. Index 9 passes, 10 fails.
      if (!SetIndexOf(r.pDicFileSet, set)) return 0;
      if (!Given(r.pData1)) return RefuseArgument();
      // The caller's buffer must hold kSetTitleUnits units, the end mark included. A set without a
      // title pointer gives the empty text.
      CopyUnits(static_cast<WCHAR*>(r.pData1), props.GetDicSetTitle(set), kSetTitleUnits);
      return 1;
    case DICCMN_SET_SET_TITLE:
      if (!SetIndexOf(r.pDicFileSet, set)) return 0;
      if (!Given(r.pData1)) return RefuseArgument();
      manager.SetDicSetTitle(set, static_cast<const WCHAR*>(r.pData1));
      return 1;
    case DICCMN_GET_SHARE_DIC:
      r.lParam = props.GetShareDic();
      return 1;
    case DICCMN_SET_SHARE_DIC:
      return manager.SetShareDic(r.lParam, &r.lOldParam);
    case DICCMN_GET_GAKU_MODE:
      if (!SetIndexOf(r.pDicFileSet, set)) return 0;
      r.dwParam = static_cast<DWORD>(manager.GetGakuMode(set));
      return 1;
    case DICCMN_SET_GAKU_MODE:
      if (!SetIndexOf(r.pDicFileSet, set)) return 0;
      manager.SetGakuMode(set, r.dwParam, &r.dwOldParam);
      return 1;
    case DICCMN_GET_AUTO_APPEND_MODE:
      if (!SetIndexOf(r.pDicFileSet, set)) return 0;
      // dwParam2 is input both here and in the set command below; dwParam carries the mode out
      // here and in there.
      r.dwParam = manager.GetAutoAppendMode(set, r.dwParam2);
      return 1;
    case DICCMN_SET_AUTO_APPEND_MODE:
      if (!SetIndexOf(r.pDicFileSet, set)) return 0;
      manager.SetAutoAppendMode(set, r.dwParam2, r.dwParam, &r.dwOldParam);
      return 1;
    case DICCMN_GET_AI_GAKU_MODE:
      if (!SetIndexOf(r.pDicFileSet, set)) return 0;
      r.dwParam = props.GetAiGakuMode(set);
      return 1;
    case DICCMN_SET_AI_GAKU_MODE:
      if (!SetIndexOf(r.pDicFileSet, set)) return 0;
      manager.SetAiGakuMode(set, r.dwParam, &r.dwOldParam);
      return 1;
    case DICCMN_GET_PROPERTY_BLOCK:
      if (!Given(r.pData1)) return RefuseArgument();
      return GetPropertyBlock(static_cast<tagHYOKIMODE*>(r.pData1));
    case DICCMN_SET_PROPERTY_BLOCK:
      if (!Given(r.pData1)) return RefuseArgument();
      return SetPropertyBlock(static_cast<const tagHYOKIMODE*>(r.pData1));
    case DICCMN_GET_APPEND_CAPS:
      if (!SetIndexOf(r.pDicFileSet, set)) return 0;
      r.dwParam = props.GetAppendCaps(set);
      return 1;
    case DICCMN_SET_APPEND_CAPS:
      if (!SetIndexOf(r.pDicFileSet, set)) return 0;
      manager.SetAppendCaps(set, r.dwParam, &r.dwOldParam);
      return 1;
    case DICCMN_GET_REGISTER_WORD_STYLE:
      if (!Given(r.pData1)) return RefuseArgument();
      return manager.GetRegisterWordStyle(static_cast<tagHINSTR*>(r.pData1));
    case DICCMN_CHECK_FILE: {
      const unsigned char* path = PathOf(r.pszDicPath);
      if (path == nullptr || !Given(r.pData1)) return RefuseArgument();
      // Besides the check record, three number fields of the request serve as outputs, so the
      // caller must not count on them keeping what it put there.
      return manager.CheckQuibDic(path, static_cast<tagDICCHECK*>(r.pData1), &r.lParam, &r.lParam2,
                                  &r.dwParam2);
    }
    case DICCMN_MAKE_DIC_FILE: {
      const unsigned char* path = PathOf(r.pszDicPath);
      // The last error is already set by PathOf. Only the path is required; the four data pointers
      // go to the manager untested, null included.
      if (path == nullptr) return 0;
      return manager.MakeDicFile(path, r.lParam, static_cast<const unsigned char*>(r.pData1),
                                 static_cast<const WCHAR*>(r.pData2),
                                 static_cast<const WCHAR*>(r.pData3),
                                 static_cast<const WCHAR*>(r.pData4));
    }
    case DICCMN_OPEN:
      return manager.Open(r.dwParam);
    case DICCMN_GET_ACTIVE_DIC:
      r.dwParam = props.GetActiveDic();
      return 1;
    case DICCMN_SET_ACTIVE_DIC:
      return manager.SetActiveDic(r.dwParam, &r.dwOldParam);
    case DICCMN_GET_DEFAULT_DIC:
      r.dwParam = manager.GetDefaultDic();
      return 1;
    case DICCMN_SET_DEFAULT_DIC:
      return manager.SetDefaultDic(r.dwParam, &r.dwOldParam);
    case DICCMN_APPEND_WORD: {
      // The caller reads the registration's own code, never the raw last
      // error.
      word = kErrorWordSet;
      const tagTANGO* tango = static_cast<const tagTANGO*>(r.pData1);
      // A missing record, reading or notation sets DICERR_BAD_ARGUMENT, which has no case of its
      // own in DicAppendWordError and so reaches the caller as 6.
      if (!quibdic::WordGiven(tango)) {
        RefuseArgument();
        r.dwError = DicAppendWordError(DICERR_BAD_ARGUMENT);
        return 0;
      }
      int result = manager.AppendWord(tango);
      // The code comes from the manager's own record of the registration, not from dGetLastError.
      // It is written only on failure; on success dwError stays as it was.
      if (result == 0) r.dwError = DicAppendWordError(manager.GetAppendWordError());
      return result;
    }
    case DICCMN_DELETE_WORD:
      if (!quibdic::WordGiven(static_cast<const tagTANGO*>(r.pData1))) return RefuseArgument();
      // Only the low 16 bits of dwParam are passed on.
      return manager.DeleteWord(static_cast<const tagTANGO*>(r.pData1), r.dwParam & 0xFFFF);
    case DICCMN_IS_DIC_SET_EXIST:
      if (!SetIndexOf(r.pDicFileSet, set)) return 0;
      // The answer is in lParam. The result 1 says only that the question could be put, so a set
      // that does not exist is not a failed command.
      r.lParam = manager.IsDicSetExist(set);
      return 1;
    case DICCMN_IS_ACTIVE_DIC_CHANGED:
      r.lParam = manager.IsDicChanged(kDicActiveSet);
      return 1;
    case DICCMN_GET_USER_NAME:
      if (!Given(r.pData1, r.pData2)) return RefuseArgument();
      return manager.GetUserName(static_cast<WCHAR*>(r.pData1), static_cast<WCHAR*>(r.pData2));
    case DICCMN_SET_USER_NAME:
      return manager.SetUserName(static_cast<const WCHAR*>(r.pData1),
                                 static_cast<const WCHAR*>(r.pData2));
    case DICCMN_IS_DIC_CHANGED:
      // Besides 0 to 9 this command takes the special value kDicActiveSet, which is why it cannot
      // use SetIndexOf. The index comes from dwParam, not from a file-name record.
      if (r.dwParam != kDicActiveSet && r.dwParam >= static_cast<DWORD>(kDicSetCount)) {
        return RefuseSet();
      }
      r.lParam = manager.IsDicChanged(r.dwParam);
      return 1;
    case DICCMN_GET_ON_MEMORY_DIC:
      r.lParam = props.GetOnMemoryDic();
      return 1;
    case DICCMN_SET_ON_MEMORY_DIC:
      return manager.SetOnMemoryDic(r.lParam, &r.lOldParam);
    case DICCMN_GET_FOLDERS:
      // Each folder is optional: a null buffer means it is not wanted. A buffer that is given must
      // hold kDicPathBufferSize bytes.
      if (r.pData1 != nullptr) {
        CopyBytes(static_cast<char*>(r.pData1),
                  reinterpret_cast<const char*>(props.GetSystemFolder()), kDicPathBufferSize);
      }
      if (r.pData2 != nullptr) {
        CopyBytes(static_cast<char*>(r.pData2),
                  reinterpret_cast<const char*>(props.GetUserFolder()), kDicPathBufferSize);
      }
      return 1;
    case DICCMN_SET_FOLDERS:
      props.SetFolders(static_cast<const unsigned char*>(r.pData1),
                       static_cast<const unsigned char*>(r.pData2));
      return 1;
    case DICCMN_GET_DIC_GUIDANCE: {
      const unsigned char* path = PathOf(r.pszDicPath);
      if (path == nullptr || !Given(r.pData1)) return RefuseArgument();
      return manager.GetDicGuidance(path, static_cast<WCHAR*>(r.pData1));
    }
    case DICCMN_GET_DIC_COPYRIGHT: {
      const unsigned char* path = PathOf(r.pszDicPath);
      if (path == nullptr || !Given(r.pData1)) return RefuseArgument();
      return manager.GetDicCopyright(path, static_cast<WCHAR*>(r.pData1));
    }
    case DICCMN_GET_TAKE_IN_MODE:
      if (!SetIndexOf(r.pDicFileSet, set)) return 0;
      r.dwParam = props.GetTakeInMode(set);
      return 1;
    case DICCMN_SET_TAKE_IN_MODE:
      if (!SetIndexOf(r.pDicFileSet, set)) return 0;
      manager.SetTakeInMode(set, r.dwParam, &r.dwOldParam);
      return 1;
    case DICCMN_COPY_DIC_FILE: {
      const unsigned char* from = PathOf(r.pszDicPath);
      const unsigned char* to = PathOf(static_cast<const char*>(r.pData1));
      // Both paths are examined before either is used. If one is bad the last error is 1, and a
      // good second path does not clear it.
      if (from == nullptr || to == nullptr) return 0;
      return manager.CopyDicFile(from, to);
    }
    default:
      break;
  }
  // The helpers are chosen by range, so the codes of each group must stay contiguous. A code with
  // a case in the switch above never reaches its group's helper.
  if (code >= DICCMN_GET_OKURI && code <= DICCMN_SET_UNIFY_KIND)
    return HyokiModeCommand(code, record);
  if (code >= DICCMN_GET_FWD_MATCH_DIC && code <= DICCMN_CHECK_FWD_MATCH_DIC)
    return FwdMatchCommand(code, record);
  if (code >= DICCMN_GET_MODE_DEPEND_DIC && code <= DICCMN_SET_REG_CHANGEABILITY)
    return FileTextCommand(code, record);
  // Only the codes that are no commands reach here, and the frame refuses
  // those first.
  r.dwError = DICERR_NONE;
  // Keeps the frame from replacing the 0 with an old last error.
  word = kErrorWordSet;
  return 0;
}

// Reads and writes the manager's live notation settings, so a change holds from the next use on.
// TouchesNoFile names the same code range, and the frame therefore runs these commands without
// BeginCommand and EndCommand; a command that needs a dictionary file must not be added to this
// range. Each setter puts the former value in the record before storing the new one, except the
// symbol lists, which report none.
int CQuibDic::HyokiModeCommand(DWORD code, tagCMNPAC* record) {
  tagHYOKIMODE& mode = m_pManager->GetProperty().HyokiMode();
  tagCMNPAC& r = *record;
  // Setting any byte of the width-unification word clears its top byte.
  auto setUnifyBits = [&](DWORD mask) {
    // Values stay in their place in the word and are not shifted. With dwUnify 0x01020304, mask
    // 0xFF00 and dwParam 0xAB00, the former value reported is 0x0300 and the new word is
    // 0x0002AB04: the chosen byte is replaced, the other two low bytes are kept and the top one is
    // gone. A dwParam of 0xAB would store 0 in that byte.
    r.dwOldParam = mode.dwUnify & mask;
    mode.dwUnify = (mode.dwUnify & 0x00FFFFFFu & ~mask) | (r.dwParam & mask);
  };
  switch (code) {
    case DICCMN_GET_OKURI:
      r.dwParam = mode.dwOkuri;
      return 1;
    case DICCMN_SET_OKURI:
      r.dwOldParam = mode.dwOkuri;
      mode.dwOkuri = r.dwParam;
      return 1;
    case DICCMN_GET_ZEN_CODE:
      r.dwParam = mode.dwZenCode;
      return 1;
    case DICCMN_SET_ZEN_CODE:
      r.dwOldParam = mode.dwZenCode;
      mode.dwZenCode = r.dwParam;
      return 1;
    case DICCMN_GET_ITAIJI:
      // This setting travels in lParam and lOldParam, unlike its neighbours, which use dwParam and
      // dwOldParam.
      r.lParam = static_cast<LONG>(mode.dwItaiji);
      return 1;
    case DICCMN_SET_ITAIJI:
      r.lOldParam = static_cast<LONG>(mode.dwItaiji);
      mode.dwItaiji = static_cast<DWORD>(r.lParam);
      return 1;
    case DICCMN_GET_UNIFY_LOW:
      r.dwParam = mode.dwUnify & 0xFFu;
      return 1;
    case DICCMN_SET_UNIFY_LOW:
      setUnifyBits(0xFFu);
      return 1;
    case DICCMN_GET_UNIFY_MID:
      // Returned in place: a word of 0x0002AB04 gives 0xAB00, not 0xAB, which is the form the set
      // command expects back.
      r.dwParam = mode.dwUnify & 0xFF00u;
      return 1;
    case DICCMN_SET_UNIFY_MID:
      setUnifyBits(0xFF00u);
      return 1;
    case DICCMN_GET_UNIFY_HIGH:
      r.dwParam = mode.dwUnify & 0xFF0000u;
      return 1;
    case DICCMN_SET_UNIFY_HIGH:
      setUnifyBits(0xFF0000u);
      return 1;
    case DICCMN_GET_HANKAKU_SYMBOLS:
    case DICCMN_GET_ZENKAKU_SYMBOLS:
      if (!Given(r.pData1)) return RefuseArgument();
      // The caller's buffer must hold kHyokiModeSymbols bytes.
      CopyBytes(static_cast<char*>(r.pData1),
                code == DICCMN_GET_HANKAKU_SYMBOLS ? mode.szHankaku : mode.szZenkaku,
                kHyokiModeSymbols);
      return 1;
    case DICCMN_SET_HANKAKU_SYMBOLS:
    case DICCMN_SET_ZENKAKU_SYMBOLS:
      if (!Given(r.pData1)) return RefuseArgument();
      // A list longer than kHyokiModeSymbols - 1 bytes is cut, and the command still answers 1.
      CopyBytes(code == DICCMN_SET_HANKAKU_SYMBOLS ? mode.szHankaku : mode.szZenkaku,
                static_cast<const char*>(r.pData1), kHyokiModeSymbols);
      return 1;
    case DICCMN_GET_UNIFY_KIND:
      // Bit 0 is hidden from the caller: a stored 7 reads as 6 and a stored 1 as 0.
      r.lParam = static_cast<LONG>(mode.dwUnifyKind & 6u);
      return 1;
    case DICCMN_SET_UNIFY_KIND:
      r.lOldParam = static_cast<LONG>(mode.dwUnifyKind & 6u);
      // lParam works as a switch: any non-zero value stores 7 and 0 stores 1. Writing back a
      // former value of 6 therefore restores 7, and writing back 0 restores 1.
      mode.dwUnifyKind = r.lParam != 0 ? 7u : 1u;
      return 1;
    default:
      dSetLastError(DICERR_NONE);
      return 0;
  }
}

// dwWork of the caller's block is an input: its bits choose the fields to fill. Fields not chosen
// keep what the caller had in them, and with no bit set the command succeeds and changes nothing.
int CQuibDic::GetPropertyBlock(tagHYOKIMODE* block) const {
  const tagHYOKIMODE& mode = m_pManager->GetProperty().GetHyokiMode();
  const DWORD flags = block->dwWork;
  if (flags & HYOKIMODE_OKURI) block->dwOkuri = mode.dwOkuri;
  if (flags & HYOKIMODE_ITAIJI) block->dwItaiji = mode.dwItaiji;
  if (flags & HYOKIMODE_UNIFY) block->dwUnify = mode.dwUnify;
  // The whole array is copied, including the bytes behind the end mark. Both ways of setting the
  // lists in this class terminate them, so the copy ends as well.
  if (flags & HYOKIMODE_HANKAKU) memcpy(block->szHankaku, mode.szHankaku, kHyokiModeSymbols);
  if (flags & HYOKIMODE_ZENKAKU) memcpy(block->szZenkaku, mode.szZenkaku, kHyokiModeSymbols);
  if (flags & HYOKIMODE_UNIFY_KIND) block->dwUnifyKind = mode.dwUnifyKind;
  if (flags & HYOKIMODE_ZEN_CODE) block->dwZenCode = mode.dwZenCode;
  return 1;
}

// The counterpart of GetPropertyBlock, with the same bits in dwWork. Former values are not
// reported, so a caller that wants to restore them must read the block first.
int CQuibDic::SetPropertyBlock(const tagHYOKIMODE* block) {
  tagHYOKIMODE& mode = m_pManager->GetProperty().HyokiMode();
  const DWORD flags = block->dwWork;
  if (flags & HYOKIMODE_OKURI) mode.dwOkuri = block->dwOkuri;
  if (flags & HYOKIMODE_ITAIJI) mode.dwItaiji = block->dwItaiji;
  // Stored whole, top byte included, whereas the single-byte commands in HyokiModeCommand clear
  // that byte.
  if (flags & HYOKIMODE_UNIFY) mode.dwUnify = block->dwUnify;
  // The symbol lists stay terminated whatever the block holds.
  if (flags & HYOKIMODE_HANKAKU) CopyBytes(mode.szHankaku, block->szHankaku, kHyokiModeSymbols);
  if (flags & HYOKIMODE_ZENKAKU) CopyBytes(mode.szZenkaku, block->szZenkaku, kHyokiModeSymbols);
  // Stored as given, not reduced to 7 or 1. A block value of 3 stays 3; DICCMN_GET_UNIFY_KIND then
  // shows 2, and setting that 2 again would store 7.
  if (flags & HYOKIMODE_UNIFY_KIND) mode.dwUnifyKind = block->dwUnifyKind;
  if (flags & HYOKIMODE_ZEN_CODE) mode.dwZenCode = block->dwZenCode;
  return 1;
}

int CQuibDic::FwdMatchCommand(DWORD code, tagCMNPAC* record) {
  CDicManager& manager = *m_pManager;
  tagCMNPAC& r = *record;
  // May be null: the search and comment commands test it below, while the learning and deleting
  // commands pass it on untested.
  tagTANGO* tango = static_cast<tagTANGO*>(r.pData1);
  switch (code) {
    case DICCMN_GET_FWD_MATCH_DIC:
      if (!Given(r.pDicFileSet)) return RefuseArgument();
      return manager.GetFwdMatchDic(r.pDicFileSet);
    case DICCMN_SET_FWD_MATCH_DIC:
      if (!Given(r.pDicFileSet)) return RefuseArgument();
      return manager.SetFwdMatchDic(r.pDicFileSet);
    case DICCMN_SEARCH_FWD_MATCH_DIC:
    case DICCMN_GET_CMNT_FWD_MATCH_DIC: {
      // Forward-match words are offered whole, system words included, for
      // the length of the call.
      struct SystemWordsAccessible {
        // The switch is process-wide, so it must be put back on every way out. `saved` is
        // initialised before the constructor body clears the switch, and the destructor runs only
        // after the return expression is evaluated, so the whole manager call sees 0. An exception
        // restores it too.
        int saved = g_bSysTangoInaccessible;
        SystemWordsAccessible() { g_bSysTangoInaccessible = 0; }
        ~SystemWordsAccessible() { g_bSysTangoInaccessible = saved; }
      } access;
      if (code == DICCMN_SEARCH_FWD_MATCH_DIC) {
        if (!Given(tango, r.pData2)) return RefuseArgument();
        // dwOldParam is an input here, not a former value as elsewhere in the family. The manager
        // is given dwParam3, lParam and dwParam2 to write its answers into.
        return manager.SearchFwdMatchDic(r.dwParam, tango,
                                         static_cast<const unsigned char*>(r.pData2), r.dwOldParam,
                                         &r.dwParam3, &r.lParam, &r.dwParam2);
      }
      if (!Given(tango, r.pData2)) return RefuseArgument();
      // dwOldParam is an input here as well, and dwParam2 is the one number field given for
      // output.
      return manager.GetCmntFwdMatchDic(r.dwParam, tango, static_cast<tagCMNTPAC*>(r.pData2),
                                        r.dwOldParam, &r.dwParam2);
    }
    case DICCMN_LRN_TANGO_FWD_MATCH_DIC:
      return manager.LrnTangoFwdMatchDic(r.dwParam, tango);
    case DICCMN_DEL_WORD_FWD_MATCH_DIC:
      return manager.DelWordFwdMatchDic(r.dwParam, tango);
    case DICCMN_CHECK_FWD_MATCH_DIC:
      return manager.CheckFwdMatchDic(r.dwParam);
    default:
      dSetLastError(DICERR_NONE);
      return 0;
  }
}

int CQuibDic::FileTextCommand(DWORD code, tagCMNPAC* record) {
  CDicManager& manager = *m_pManager;
  tagCMNPAC& r = *record;
  // These two work on a file set and a list of modes and have no single path, so they must be
  // finished before the path test below, which would refuse them.
  if (code == DICCMN_GET_MODE_DEPEND_DIC || code == DICCMN_SET_MODE_DEPEND_DIC) {
    if (!Given(r.pDicFileSet, r.pData1)) return RefuseArgument();
    // The cast changes only the character type. No copy is made: the manager is handed the path
    // array of the caller's own file set.
    auto* paths = reinterpret_cast<unsigned char**>(r.pDicFileSet->apszDic);
    WORD* modes = static_cast<WORD*>(r.pData1);
    if (code == DICCMN_GET_MODE_DEPEND_DIC) return manager.GetModeDependDic(paths, modes);
    return manager.SetModeDependDic(paths, modes);
  }
  const unsigned char* path = PathOf(r.pszDicPath);
  // Tested once for all the commands that follow, so the cases can use `path` freely. PathOf has
  // set last error 1.
  if (path == nullptr) return 0;
  const WCHAR* text = static_cast<const WCHAR*>(r.pData1);
  switch (code) {
    case DICCMN_SET_DIC_TITLE:
      // Only the three text commands need pData1; the others ignore it, so the test belongs in the
      // cases and not ahead of the switch.
      if (!Given(text)) return RefuseArgument();
      return manager.SetDicTitle(path, text);
    case DICCMN_SET_DIC_GUIDANCE:
      if (!Given(text)) return RefuseArgument();
      return manager.SetDicGuidance(path, text);
    case DICCMN_SET_DIC_COPYRIGHT:
      if (!Given(text)) return RefuseArgument();
      return manager.SetDicCopyright(path, text);
    case DICCMN_IS_DIC_MIGRATABLE:
      // The manager's answer is the command's result itself, unlike DICCMN_IS_DIC_SET_EXIST, which
      // answers in lParam. A 0 is therefore treated by the frame as a failure, and the last error
      // goes into dwError.
      return manager.IsDicMigratable(path, r.lParam);
    case DICCMN_IS_REG_CHANGEABLE:
      return manager.IsRegChangeable(path, r.lParam);
    case DICCMN_SET_DIC_MIGRATABILITY:
      return manager.SetDicMigratability(path, r.lParam);
    case DICCMN_SET_REG_CHANGEABILITY:
      return manager.SetRegChangeability(path, r.lParam);
    default:
      // Clears the last error so that the frame stores 0 and not the cause of some earlier
      // failure.
      dSetLastError(DICERR_NONE);
      return 0;
  }
}
