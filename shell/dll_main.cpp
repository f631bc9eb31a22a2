/*
 * Attach climbs a ladder in which later steps lean on earlier ones: the shared blocks are mapped
 * before the user interface, keyboard tables and text library read or change lpShared, and the
 * engine comes last because it takes its user name from lpShared_Common. An essential step that
 * fails ends the attach with 0. Detach saves the settings and deletes the engine while the blocks
 * are still mapped, and only then unmaps them.
 */
#include "shell/dll_main.h"

#include <strings.h>

#include "ce/soto/if.h"
#include "platform/core/app_detect.h"
#include "platform/core/dual_string.h"
#include "platform/core/key_table.h"
#include "platform/core/launch.h"
#include "platform/core/prof_setting.h"
#include "platform/core/reg_option.h"
#include "platform/core/shared_data.h"
#include "platform/core/shared_mem.h"
#include "platform/core/system_query.h"
#include "platform/core/user_setup.h"
#include "platform/folder.h"
#include "platform/prof_registry.h"
#include "platform/windows.h"
#include "reference/drm_reg.h"
#include "shell/eng.h"
#include "shell/helper_links.h"
#include "shell/local_engine.h"
#include "shell/ui_services.h"

// The process's engine of the shell: made at attach, deleted at detach (the
// loader serialises both), used by the thread that drives the shell.
CEngine* pEngine = nullptr;

namespace {

// The detach state, kept by the loader's serialised attach and detach.
int g_bDetached = 0;

// The registered reference dictionaries, whose files the engine's file
// manager finds.
int ReadEngineDrmOrder(int kind, int multiEnable, char (*paths)[MV_PATH_SIZE], int* flags, int count) {
  // The file manager is asked for at each call, not kept from attach time.
  return ReadDrmOrder(kind, multiEnable, paths, flags, count, EngFileManager());
}

}  // namespace

BOOL DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  if (reason == 1) {
    SetSharedModule(static_cast<HMODULE>(module));
    SetDrmOrderReader(ReadEngineDrmOrder);
    SetExtraEngineNamer(SetExtraEngFilename);
    // When CheckApps refuses, QUIBprocessattach has not run, so this exit has nothing to detach.
    if (!CheckApps() || !QUIBprocessattach(module)) return 0;
    DetectApps();
    const int version = GetWinVersion();
    if (version > 0x500) {
      char user[kUserNameBuffer] = {};
      DWORD size = sizeof user;
      // The comparison ignores case, and a failed name query leaves the flag as it was.
      if (GetUserNameA(user, &size) && strcasecmp(user, "system") == 0) fIsSystemUser = 1;
    }
    if (version > 0x5FF) {
      SetMlUserCPPProtectedMode(fIsIE ? IsIEonProtectMode() : IsLILProcess());
      GetLILObjectMode();
    }
    IsUserProfileEnabledEx();
    if (!MapSharedMem()) {
      QUIBprocessdetach();
      return 0;
    }
    if (ProfRegGetMiscValue()) SetLangBarUIMode(PR_GetLangBarUIMode());
    if (fIsExplorer) {
      const int hide = GetHidePalletModeFromReg();
      // A value of 0 hides the palette on every version and 1 only on 0x501; with 1 on 0x601 the
      // shared setting stays.
      if (hide == 0 || (hide == 1 && version == 0x501)) lpShared->nPaletteShow = 0;
    }
    if (!UIInit()) {
      UnmapSharedMem();
      QUIBprocessdetach();
      return 0;
    }
    if (GetJapaneseKeyboardType() == 0x501) lpShared->nKeyboardType = 0x501;
    // Read after the line above, so a detected 0x501 also decides which tables are patched.
    const unsigned kind = static_cast<unsigned>(lpShared->nKeyboardType);
    ModifyAAJTable(kind);
    lpShared->nFormerKanaKey = ModifyAAJTable98Kana(kind, lpShared->nFormerKanaKey);
    const int txi = lpShared->nTxiLibMode;
    // Mode 1 turns the library off everywhere, 0 only for fIsWin3xxApp, 2 from version 0x501 on;
    // mode 2 on 0x500 therefore preloads.
    if (txi == 1 || (txi == 0 && fIsWin3xxApp) || (txi == 2 && version >= 0x501)) {
      UcsSetUseTxiLib(0);
    } else {
      UcsSetUserTxiPreload(1);
    }
    UcsSetCheckTTFont(version < 0x501 ? 1 : 0);
    if (lpShared->nModeWord == 2) lpShared->nModeWord = 1;
    if (!pEngine) {
      pEngine = NewEngine(CDualString(lpShared_Common->wzUserName));
      if (!pEngine) {
        UnmapSharedMem();
        QUIBprocessdetach();
        return 0;
      }
    }
    return 1;
  }
  if (reason == 0) {
    g_bDetached = 1;
    ZorvetTerminate();
    UITrayTerm();
    if (fUseSharedMem && !fIsWSKDMN) SaveQuibStatus(0);
    UIDeInit();
    delete pEngine;
    // A later attach creates an engine only when this is null.
    pEngine = nullptr;
    UnmapSharedMem();
    QUIBprocessdetach();
  }
  return 1;
}
