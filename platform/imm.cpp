// Input-method context calls of the Win32 emulation: the input-method
// manager does not exist on this platform, so each answers 0 (null).
#include "platform/imm.h"
// input-method context
extern "C" LPINPUTCONTEXT ImmLockIMC(HIMC) { return nullptr; }
extern "C" BOOL ImmUnlockIMC(HIMC) { return 0; }
extern "C" LPVOID ImmLockIMCC(HIMCC) { return nullptr; }
extern "C" BOOL ImmUnlockIMCC(HIMCC) { return 0; }
extern "C" HIMC ImmGetContext(HWND) { return nullptr; }
extern "C" DWORD ImmGetIMCCSize(HIMCC) { return 0; }
extern "C" HIMCC ImmReSizeIMCC(HIMCC, DWORD) { return nullptr; }
extern "C" LONG ImmGetCompositionStringW(HIMC, DWORD, LPVOID, DWORD) { return 0; }
extern "C" BOOL ImmSetCandidateWindow(HIMC, LPCANDIDATEFORM) { return 0; }
extern "C" BOOL ImmNotifyIME(HIMC, DWORD, DWORD, DWORD) { return 0; }
extern "C" UINT ImmGetIMEFileNameA(HKL, LPSTR, UINT) { return 0; }
extern "C" BOOL ImmGetOpenStatus(HIMC) { return 0; }
extern "C" BOOL ImmSetOpenStatus(HIMC, BOOL) { return 0; }
extern "C" LRESULT ImmEscapeA(HKL, HIMC, UINT, LPVOID) { return 0; }
extern "C" BOOL ImmGenerateMessage(HIMC) { return 0; }
extern "C" HIMC ImmAssociateContext(HWND, HIMC) { return nullptr; }
