#include "ui/palette_stand_ins.h"

HWND CFuncKeyGuide::Create(HINSTANCE, HWND, const char*, DWORD, const RECT*, int, DWORD) { return nullptr; }
BOOL CFuncKeyGuide::WinProc(UINT, WPARAM, LPARAM) { return 0; }
void CFuncKeyGuide::SetVertical(int) {}

void SetKanjiONOFF(DWORD) {}
