// CQuibDic: the common commands (1 to 93): sets, properties, files and the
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
  return code == 34 || code == 54 || code == 60 || code == 61 || code == 93;
}

// Copies at most `units` - 1 units of a NUL-terminated text and ends it.
void CopyUnits(WCHAR* out, const WCHAR* in, size_t units) {
  size_t n = 0;
  if (in != nullptr)
    for (; n + 1 < units && in[n] != 0; ++n) out[n] = in[n];
  out[n] = 0;
}

void CopyBytes(char* out, const char* in, size_t size) {
  size_t n = 0;
  if (in != nullptr)
    for (; n + 1 < size && in[n] != 0; ++n) out[n] = in[n];
  out[n] = 0;
}

// The title of one set as a caller's buffer takes it.
constexpr size_t kSetTitleUnits = kDicSetTitleUnits;

}  // namespace

int CQuibDic::CreateManager(tagCMNPAC* record) {
  if (m_pManager == nullptr) {
    m_pManager = new (std::nothrow) CDicManager(m_pMng, m_Flag);
    if (m_pManager == nullptr) {
      dSetLastError(DICERR_NO_MEMORY);
      return 0;
    }
  }
  if (record == nullptr) return m_pManager->Init(nullptr, nullptr, nullptr);
  return m_pManager->Init(static_cast<const WCHAR*>(record->pData1),
                          static_cast<const WCHAR*>(record->pData2),
                          static_cast<const unsigned char*>(record->pData3));
}

int CQuibDic::DispatchCmn(DWORD code, tagCMNPAC* record, ErrorWord& word) {
  if (code == 1) return CreateManager(record);
  if (m_pManager == nullptr && !NeedsNoManager(code)) {
    RefuseSet();
    if (code == 32 && record != nullptr) {
      record->dwError = DicAppendWordError(DICERR_NO_DICSET);
      word = kErrorWordSet;
    }
    return 0;
  }
  // Commands that read no field.
  switch (code) {
    case 10:
      m_pManager->DisableSharedMemory();
      return 1;
    case 25:
      return m_pManager->Close();
    case 26:
      return m_pManager->CloseLite();
    case 31:
      m_pManager->SetActiveDic(m_pManager->GetDefaultDic(), nullptr);
      return 1;
    case 53:
      return m_pManager->CheckSharedDic();
    case 54:
      DeleteManager();
      return 1;
    case 60:
    case 61:
    case 93:
      return 1;
    case 74:
      m_pManager->ImeSetKanjiOn();
      return 1;
    case 75:
      m_pManager->DelayOnMemoryDic();
      return 1;
    case 80:
      m_pManager->CloseFwdMatchDic();
      return 1;
    default:
      break;
  }
  if (record == nullptr) return RefuseArgument();
  if (code == 34) {
    record->dwError = dGetLastError();
    return 1;
  }

  CDicManager& manager = *m_pManager;
  CDicProperty& props = manager.GetProperty();
  tagCMNPAC& r = *record;
  DWORD set = 0;
  switch (code) {
    case 2:
      if (!Given(r.pDicFileSet)) return RefuseArgument();
      return manager.GetDicName(r.pDicFileSet);
    case 3:
      if (!Given(r.pDicFileSet)) return RefuseArgument();
      return manager.SetDicName(r.pDicFileSet);
    case 4:
      if (!Given(r.pData1)) return RefuseArgument();
      return manager.GetDicTitle(static_cast<tagDICTITLESET*>(r.pData1));
    case 5: {
      const unsigned char* path = PathOf(r.pszDicPath);
      if (path == nullptr || !Given(r.pData1)) return RefuseArgument();
      return manager.GetDicTitle(path, static_cast<WCHAR*>(r.pData1));
    }
    case 6:
      if (!SetIndexOf(r.pDicFileSet, set)) return 0;
      if (!Given(r.pData1)) return RefuseArgument();
      CopyUnits(static_cast<WCHAR*>(r.pData1), props.GetDicSetTitle(set), kSetTitleUnits);
      return 1;
    case 7:
      if (!SetIndexOf(r.pDicFileSet, set)) return 0;
      if (!Given(r.pData1)) return RefuseArgument();
      manager.SetDicSetTitle(set, static_cast<const WCHAR*>(r.pData1));
      return 1;
    case 8:
      r.lParam = props.GetShareDic();
      return 1;
    case 9:
      return manager.SetShareDic(r.lParam, &r.lOldParam);
    case 11:
      if (!SetIndexOf(r.pDicFileSet, set)) return 0;
      r.dwParam = static_cast<DWORD>(manager.GetGakuMode(set));
      return 1;
    case 12:
      if (!SetIndexOf(r.pDicFileSet, set)) return 0;
      manager.SetGakuMode(set, r.dwParam, &r.dwOldParam);
      return 1;
    case 13:
      if (!SetIndexOf(r.pDicFileSet, set)) return 0;
      r.dwParam = manager.GetAutoAppendMode(set, r.dwParam2);
      return 1;
    case 14:
      if (!SetIndexOf(r.pDicFileSet, set)) return 0;
      manager.SetAutoAppendMode(set, r.dwParam2, r.dwParam, &r.dwOldParam);
      return 1;
    case 15:
      if (!SetIndexOf(r.pDicFileSet, set)) return 0;
      r.dwParam = props.GetAiGakuMode(set);
      return 1;
    case 16:
      if (!SetIndexOf(r.pDicFileSet, set)) return 0;
      manager.SetAiGakuMode(set, r.dwParam, &r.dwOldParam);
      return 1;
    case 17:
      if (!Given(r.pData1)) return RefuseArgument();
      return GetPropertyBlock(static_cast<tagHYOKIMODE*>(r.pData1));
    case 18:
      if (!Given(r.pData1)) return RefuseArgument();
      return SetPropertyBlock(static_cast<const tagHYOKIMODE*>(r.pData1));
    case 19:
      if (!SetIndexOf(r.pDicFileSet, set)) return 0;
      r.dwParam = props.GetAppendCaps(set);
      return 1;
    case 20:
      if (!SetIndexOf(r.pDicFileSet, set)) return 0;
      manager.SetAppendCaps(set, r.dwParam, &r.dwOldParam);
      return 1;
    case 21:
      if (!Given(r.pData1)) return RefuseArgument();
      return manager.GetRegisterWordStyle(static_cast<tagHINSTR*>(r.pData1));
    case 22: {
      const unsigned char* path = PathOf(r.pszDicPath);
      if (path == nullptr || !Given(r.pData1)) return RefuseArgument();
      return manager.CheckQuibDic(path, static_cast<tagDICCHECK*>(r.pData1), &r.lParam, &r.lParam2,
                                  &r.dwParam2);
    }
    case 23: {
      const unsigned char* path = PathOf(r.pszDicPath);
      if (path == nullptr) return 0;
      return manager.MakeDicFile(path, r.lParam, static_cast<const unsigned char*>(r.pData1),
                                 static_cast<const WCHAR*>(r.pData2),
                                 static_cast<const WCHAR*>(r.pData3),
                                 static_cast<const WCHAR*>(r.pData4));
    }
    case 24:
      return manager.Open(r.dwParam);
    case 27:
      r.dwParam = props.GetActiveDic();
      return 1;
    case 28:
      return manager.SetActiveDic(r.dwParam, &r.dwOldParam);
    case 29:
      r.dwParam = manager.GetDefaultDic();
      return 1;
    case 30:
      return manager.SetDefaultDic(r.dwParam, &r.dwOldParam);
    case 32: {
      // The caller reads the registration's own code, never the raw last
      // error.
      word = kErrorWordSet;
      const tagTANGO* tango = static_cast<const tagTANGO*>(r.pData1);
      if (!quibdic::WordGiven(tango)) {
        RefuseArgument();
        r.dwError = DicAppendWordError(DICERR_BAD_ARGUMENT);
        return 0;
      }
      int result = manager.AppendWord(tango);
      if (result == 0) r.dwError = DicAppendWordError(manager.GetAppendWordError());
      return result;
    }
    case 33:
      if (!quibdic::WordGiven(static_cast<const tagTANGO*>(r.pData1))) return RefuseArgument();
      return manager.DeleteWord(static_cast<const tagTANGO*>(r.pData1), r.dwParam & 0xFFFF);
    case 55:
      if (!SetIndexOf(r.pDicFileSet, set)) return 0;
      r.lParam = manager.IsDicSetExist(set);
      return 1;
    case 56:
      r.lParam = manager.IsDicChanged(kDicActiveSet);
      return 1;
    case 57:
      if (!Given(r.pData1, r.pData2)) return RefuseArgument();
      return manager.GetUserName(static_cast<WCHAR*>(r.pData1), static_cast<WCHAR*>(r.pData2));
    case 58:
      return manager.SetUserName(static_cast<const WCHAR*>(r.pData1),
                                 static_cast<const WCHAR*>(r.pData2));
    case 59:
      if (r.dwParam != kDicActiveSet && r.dwParam >= static_cast<DWORD>(kDicSetCount)) {
        return RefuseSet();
      }
      r.lParam = manager.IsDicChanged(r.dwParam);
      return 1;
    case 62:
      r.lParam = props.GetOnMemoryDic();
      return 1;
    case 63:
      return manager.SetOnMemoryDic(r.lParam, &r.lOldParam);
    case 64:
      if (r.pData1 != nullptr) {
        CopyBytes(static_cast<char*>(r.pData1),
                  reinterpret_cast<const char*>(props.GetSystemFolder()), kDicPathBufferSize);
      }
      if (r.pData2 != nullptr) {
        CopyBytes(static_cast<char*>(r.pData2),
                  reinterpret_cast<const char*>(props.GetUserFolder()), kDicPathBufferSize);
      }
      return 1;
    case 65:
      props.SetFolders(static_cast<const unsigned char*>(r.pData1),
                       static_cast<const unsigned char*>(r.pData2));
      return 1;
    case 69: {
      const unsigned char* path = PathOf(r.pszDicPath);
      if (path == nullptr || !Given(r.pData1)) return RefuseArgument();
      return manager.GetDicGuidance(path, static_cast<WCHAR*>(r.pData1));
    }
    case 70: {
      const unsigned char* path = PathOf(r.pszDicPath);
      if (path == nullptr || !Given(r.pData1)) return RefuseArgument();
      return manager.GetDicCopyright(path, static_cast<WCHAR*>(r.pData1));
    }
    case 71:
      if (!SetIndexOf(r.pDicFileSet, set)) return 0;
      r.dwParam = props.GetTakeInMode(set);
      return 1;
    case 72:
      if (!SetIndexOf(r.pDicFileSet, set)) return 0;
      manager.SetTakeInMode(set, r.dwParam, &r.dwOldParam);
      return 1;
    case 73: {
      const unsigned char* from = PathOf(r.pszDicPath);
      const unsigned char* to = PathOf(static_cast<const char*>(r.pData1));
      if (from == nullptr || to == nullptr) return 0;
      return manager.CopyDicFile(from, to);
    }
    default:
      break;
  }
  if (code >= 35 && code <= 52) return HyokiModeCommand(code, record);
  if (code >= 76 && code <= 83) return FwdMatchCommand(code, record);
  if (code >= 84 && code <= 92) return FileTextCommand(code, record);
  // Only the codes that are no commands reach here, and the frame refuses
  // those first.
  r.dwError = DICERR_NONE;
  word = kErrorWordSet;
  return 0;
}

int CQuibDic::HyokiModeCommand(DWORD code, tagCMNPAC* record) {
  tagHYOKIMODE& mode = m_pManager->GetProperty().HyokiMode();
  tagCMNPAC& r = *record;
  // Setting any byte of the width-unification word clears its top byte.
  auto setUnifyBits = [&](DWORD mask) {
    r.dwOldParam = mode.dwUnify & mask;
    mode.dwUnify = (mode.dwUnify & 0x00FFFFFFu & ~mask) | (r.dwParam & mask);
  };
  switch (code) {
    case 35:
      r.dwParam = mode.dwOkuri;
      return 1;
    case 36:
      r.dwOldParam = mode.dwOkuri;
      mode.dwOkuri = r.dwParam;
      return 1;
    case 37:
      r.dwParam = mode.dwZenCode;
      return 1;
    case 38:
      r.dwOldParam = mode.dwZenCode;
      mode.dwZenCode = r.dwParam;
      return 1;
    case 39:
      r.lParam = static_cast<LONG>(mode.dwItaiji);
      return 1;
    case 40:
      r.lOldParam = static_cast<LONG>(mode.dwItaiji);
      mode.dwItaiji = static_cast<DWORD>(r.lParam);
      return 1;
    case 41:
      r.dwParam = mode.dwUnify & 0xFFu;
      return 1;
    case 42:
      setUnifyBits(0xFFu);
      return 1;
    case 43:
      r.dwParam = mode.dwUnify & 0xFF00u;
      return 1;
    case 44:
      setUnifyBits(0xFF00u);
      return 1;
    case 45:
      r.dwParam = mode.dwUnify & 0xFF0000u;
      return 1;
    case 46:
      setUnifyBits(0xFF0000u);
      return 1;
    case 47:
    case 49:
      if (!Given(r.pData1)) return RefuseArgument();
      CopyBytes(static_cast<char*>(r.pData1), code == 47 ? mode.szHankaku : mode.szZenkaku,
                kHyokiModeSymbols);
      return 1;
    case 48:
    case 50:
      if (!Given(r.pData1)) return RefuseArgument();
      CopyBytes(code == 48 ? mode.szHankaku : mode.szZenkaku, static_cast<const char*>(r.pData1),
                kHyokiModeSymbols);
      return 1;
    case 51:
      r.lParam = static_cast<LONG>(mode.dwUnifyKind & 6u);
      return 1;
    case 52:
      r.lOldParam = static_cast<LONG>(mode.dwUnifyKind & 6u);
      mode.dwUnifyKind = r.lParam != 0 ? 7u : 1u;
      return 1;
    default:
      dSetLastError(DICERR_NONE);
      return 0;
  }
}

int CQuibDic::GetPropertyBlock(tagHYOKIMODE* block) const {
  const tagHYOKIMODE& mode = m_pManager->GetProperty().GetHyokiMode();
  const DWORD flags = block->dwWork;
  if (flags & HYOKIMODE_OKURI) block->dwOkuri = mode.dwOkuri;
  if (flags & HYOKIMODE_ITAIJI) block->dwItaiji = mode.dwItaiji;
  if (flags & HYOKIMODE_UNIFY) block->dwUnify = mode.dwUnify;
  if (flags & HYOKIMODE_HANKAKU) memcpy(block->szHankaku, mode.szHankaku, kHyokiModeSymbols);
  if (flags & HYOKIMODE_ZENKAKU) memcpy(block->szZenkaku, mode.szZenkaku, kHyokiModeSymbols);
  if (flags & HYOKIMODE_UNIFY_KIND) block->dwUnifyKind = mode.dwUnifyKind;
  if (flags & HYOKIMODE_ZEN_CODE) block->dwZenCode = mode.dwZenCode;
  return 1;
}

int CQuibDic::SetPropertyBlock(const tagHYOKIMODE* block) {
  tagHYOKIMODE& mode = m_pManager->GetProperty().HyokiMode();
  const DWORD flags = block->dwWork;
  if (flags & HYOKIMODE_OKURI) mode.dwOkuri = block->dwOkuri;
  if (flags & HYOKIMODE_ITAIJI) mode.dwItaiji = block->dwItaiji;
  if (flags & HYOKIMODE_UNIFY) mode.dwUnify = block->dwUnify;
  // The symbol lists stay terminated whatever the block holds.
  if (flags & HYOKIMODE_HANKAKU) CopyBytes(mode.szHankaku, block->szHankaku, kHyokiModeSymbols);
  if (flags & HYOKIMODE_ZENKAKU) CopyBytes(mode.szZenkaku, block->szZenkaku, kHyokiModeSymbols);
  if (flags & HYOKIMODE_UNIFY_KIND) mode.dwUnifyKind = block->dwUnifyKind;
  if (flags & HYOKIMODE_ZEN_CODE) mode.dwZenCode = block->dwZenCode;
  return 1;
}

int CQuibDic::FwdMatchCommand(DWORD code, tagCMNPAC* record) {
  CDicManager& manager = *m_pManager;
  tagCMNPAC& r = *record;
  tagTANGO* tango = static_cast<tagTANGO*>(r.pData1);
  switch (code) {
    case 76:
      if (!Given(r.pDicFileSet)) return RefuseArgument();
      return manager.GetFwdMatchDic(r.pDicFileSet);
    case 77:
      if (!Given(r.pDicFileSet)) return RefuseArgument();
      return manager.SetFwdMatchDic(r.pDicFileSet);
    case 78:
    case 79: {
      // Forward-match words are offered whole, system words included, for
      // the length of the call.
      struct SystemWordsAccessible {
        int saved = g_bSysTangoInaccessible;
        SystemWordsAccessible() { g_bSysTangoInaccessible = 0; }
        ~SystemWordsAccessible() { g_bSysTangoInaccessible = saved; }
      } access;
      if (code == 78) {
        if (!Given(tango, r.pData2)) return RefuseArgument();
        return manager.SearchFwdMatchDic(r.dwParam, tango,
                                         static_cast<const unsigned char*>(r.pData2), r.dwOldParam,
                                         &r.dwParam3, &r.lParam, &r.dwParam2);
      }
      if (!Given(tango, r.pData2)) return RefuseArgument();
      return manager.GetCmntFwdMatchDic(r.dwParam, tango, static_cast<tagCMNTPAC*>(r.pData2),
                                        r.dwOldParam, &r.dwParam2);
    }
    case 81:
      return manager.LrnTangoFwdMatchDic(r.dwParam, tango);
    case 82:
      return manager.DelWordFwdMatchDic(r.dwParam, tango);
    case 83:
      return manager.CheckFwdMatchDic(r.dwParam);
    default:
      dSetLastError(DICERR_NONE);
      return 0;
  }
}

int CQuibDic::FileTextCommand(DWORD code, tagCMNPAC* record) {
  CDicManager& manager = *m_pManager;
  tagCMNPAC& r = *record;
  if (code == 84 || code == 85) {
    if (!Given(r.pDicFileSet, r.pData1)) return RefuseArgument();
    auto* paths = reinterpret_cast<unsigned char**>(r.pDicFileSet->apszDic);
    WORD* modes = static_cast<WORD*>(r.pData1);
    if (code == 84) return manager.GetModeDependDic(paths, modes);
    return manager.SetModeDependDic(paths, modes);
  }
  const unsigned char* path = PathOf(r.pszDicPath);
  if (path == nullptr) return 0;
  const WCHAR* text = static_cast<const WCHAR*>(r.pData1);
  switch (code) {
    case 86:
      if (!Given(text)) return RefuseArgument();
      return manager.SetDicTitle(path, text);
    case 87:
      if (!Given(text)) return RefuseArgument();
      return manager.SetDicGuidance(path, text);
    case 88:
      if (!Given(text)) return RefuseArgument();
      return manager.SetDicCopyright(path, text);
    case 89:
      return manager.IsDicMigratable(path, r.lParam);
    case 90:
      return manager.IsRegChangeable(path, r.lParam);
    case 91:
      return manager.SetDicMigratability(path, r.lParam);
    case 92:
      return manager.SetRegChangeability(path, r.lParam);
    default:
      dSetLastError(DICERR_NONE);
      return 0;
  }
}
