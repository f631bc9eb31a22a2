#include "ui/ui_services.h"

#include "platform/win_api.h"

void UITrayTerm() {}
// The one keyboard layout there is, this input method's.
HKL GetMyHKL(int) { return GetKeyboardLayout(0); }
void* GetAbsEngContext(HIMC) { return nullptr; }
void SetLangBarUIMode(int) {}
