#include "ui/ui_services.h"

int UIInit() { return 0; }
void UIDeInit() {}
void UITrayTerm() {}
HKL GetMyHKL(int) { return nullptr; }
void* GetAbsEngContext(HIMC) { return nullptr; }
void SetLangBarUIMode(int) {}
