/*
 * Answers whether the input method is the default input language and whether the proof-reading
 * add-in may run, and starts that add-in. ExecMVProofAddIn goes on only when IsMVProofEnableState
 * answers 1 for the same context; it then picks the target window before it builds the program's
 * path and argument. A step that fails ends the start with 0.
 */
#include "shell/ime_query.h"

#include <cstdio>
#include <string>

#include "platform/core/launch.h"
#include "platform/core/shared_data.h"
#include "platform/core/system_query.h"
#include "platform/core/user_setup.h"
#include "platform/folder.h"
#include "platform/windows.h"
#include "shell/context.h"
#include "shell/ui_services.h"
#include "shell/win_ui_ctrlr.h"

namespace {

constexpr UINT kGetDefaultInputLang = 89;

// 0 without the common block, which sends IsDefIME to GetKeyboardLayout.
DWORD Version() { return lpShared_Common ? lpShared_Common->dwOsVersion : 0; }

}  // namespace

int IsDefIME() {
  HKL mine = Version() < 0x40A ? GetKeyboardLayout(0) : GetMyHKL(0);
  HKL current = nullptr;
  if (!mine || !SystemParametersInfo(kGetDefaultInputLang, 0, &current, 0) || !current) return 1;
  return mine == current ? 1 : 0;
}

int IsMVProofEnableState(HIMC inputContext) {
  // While an extension module's context is selected the add-in would
  // read text that is not ours.
  if (auto* engine = static_cast<CContext*>(GetAbsEngContext(inputContext))) {
    const int type = engine->GetContextType();
    if (type == 1 || type == 2) return 0;
  }
  try {
    CWinUICtrlr controller(inputContext, 0, 0);
    const DWORD state = controller.GetConversionState();
    return state <= 1 || (state >= 7 && state <= 10) ? 1 : 0;
  } catch (CWinUICError* error) {
    // The error is thrown by pointer, so this handler owns it and has to delete it.
    delete error;
    return 0;
  }
}

int ExecMVProofAddIn(HWND window, HIMC inputContext) {
  if (!GetMVProofSetupInfoFromRegistry()) return 0;
  if (GetMlUserCPPProtectedMode()) {
    MessageBoxOnProtectMode(window);
    return 0;
  }
  if (!IsMVProofEnableState(inputContext)) return 0;
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  HWND target = window;
  if (QbGetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) {
    // A caret with an empty rectangle does not count; the focus window is then taken, then the
    // active one.
    const bool caret = info.hwndCaret && info.rcCaret.right > info.rcCaret.left &&
                       info.rcCaret.bottom > info.rcCaret.top;
    target = caret ? info.hwndCaret : info.hwndFocus ? info.hwndFocus : info.hwndActive;
  }
  char folder[MV_PATH_SIZE] = {};
  if (!GetMVProofPath("MVProofAdin", folder, sizeof folder)) return 0;
  const std::string path = std::string(folder) + "\\MVPROOFADDIN.EXE";
  char argument[32];
  // The handle goes over in decimal: 0x1A2B gives "/atH:6699".
  std::snprintf(argument, sizeof argument, "/atH:%d",
                static_cast<int>(reinterpret_cast<intptr_t>(target)));
  return StartProgramInFolder(folder, path.c_str(), argument, SW_SHOWNORMAL, 0);
}
