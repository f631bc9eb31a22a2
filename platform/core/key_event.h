// The IME shell's abstract key and mouse events, through which it describes
// each key press and mouse action to the rest of the system. They lie beside
// their implementation over the Windows key messages (win_key_event).
#ifndef QUIB_PLATFORM_CORE_KEY_EVENT_H
#define QUIB_PLATFORM_CORE_KEY_EVENT_H

#include "common/win_type.h"

class CKeyEvent {
 public:
  virtual ~CKeyEvent() = default;
  virtual unsigned char GetVKey() const = 0;
  virtual char GetCharA() const = 0;
  virtual WCHAR GetCharW() = 0;
  virtual bool IsShifted() const = 0;
  virtual bool IsCtrlShifted() const = 0;
  virtual bool IsCapsLocked() const = 0;
  // The engine's key-table code; 0xFFFF for an invalid key.
  virtual WORD GetAAJCode() const = 0;
  // The number the key selects in a candidate list, or -1.
  virtual int GetNumberForSelection() const = 0;
  virtual bool IsValidKey() const = 0;
  virtual bool IsInputKey() const = 0;
  virtual void ChangeAAJCode(WORD code) = 0;
  virtual void SetPrevOffCode(WORD code) = 0;
  virtual WORD GetPrevCode() const = 0;
};

class CMouseEvent {
 public:
  virtual ~CMouseEvent() = default;
  // The engine's mouse code; 0xFFFF for none.
  virtual WORD GetMSECode() const = 0;
  virtual int GetCharPos() const = 0;
  virtual bool IsRightHalfOfChar() const = 0;
};

#endif  // QUIB_PLATFORM_CORE_KEY_EVENT_H
