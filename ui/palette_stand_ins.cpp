#include "ui/palette_stand_ins.h"

HWND CUIState::Create(HINSTANCE, HWND, const char*, DWORD, const RECT*, int, DWORD) { return nullptr; }
BOOL CUIState::WinProc(UINT, WPARAM, LPARAM) { return 0; }
void CUIState::SetVertical(int) {}
int CUIState::GetFuncButtonRect(int, RECT*) { return 0; }

HWND CFuncKeyGuide::Create(HINSTANCE, HWND, const char*, DWORD, const RECT*, int, DWORD) { return nullptr; }
BOOL CFuncKeyGuide::WinProc(UINT, WPARAM, LPARAM) { return 0; }
void CFuncKeyGuide::SetVertical(int) {}

void SetKanjiONOFF(DWORD) {}
