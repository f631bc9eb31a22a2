// CWinUICtrlr: the user-interface controller over an input context, as the
// platform's dialogs and key timers reach it.
//
// Stand-in until the IME shell's controller is built: no input context can
// be opened on this platform (the emulated context calls fail), so the
// constructor throws CWinUICError as the controller does for a context it
// cannot open, and callers take their fallback.
#ifndef QUIB_SHELL_WIN_UI_CTRLR_H
#define QUIB_SHELL_WIN_UI_CTRLR_H

#include "platform/win_type.h"

class CWinUICError {};

class CContext;

class CWinUICtrlr {
 public:
  CWinUICtrlr(HIMC inputContext, int, int);
  virtual ~CWinUICtrlr() = default;
  // The active engine context of the input context.
  CContext* GetEngCtx() const { return nullptr; }
  // Turns the pending notifications into messages, into `list` when given;
  // the number stored there.
  int FlushMessage(void*) { return 0; }
  // The settings word of the context, and its conversion state word.
  DWORD GetSettingsWord() const { return 0; }
  DWORD GetConversionState() const { return 0; }
  // The area of the context's private data that the property dialog
  // receives, and whether the context marks it present.
  void* GetPrivateArea(int* present) const {
    if (present) *present = 0;
    return nullptr;
  }
  void RestoreKanaLock() {}
  void FlushMessage() {}
};

#endif  // QUIB_SHELL_WIN_UI_CTRLR_H
