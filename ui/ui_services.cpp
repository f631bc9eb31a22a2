#include "ui/ui_services.h"

void UITrayTerm() {}
HKL GetMyHKL(int) { return nullptr; }
void* GetAbsEngContext(HIMC) { return nullptr; }
void SetLangBarUIMode(int) {}
