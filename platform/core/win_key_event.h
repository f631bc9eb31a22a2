// Key and mouse events of Windows-style input: a key event made from a
// virtual key, a character and the 256-byte keyboard state, with the
// engine's key-table code derived from them; a mouse event reduced to the
// engine's mouse code.
#ifndef QUIB_PLATFORM_CORE_WIN_KEY_EVENT_H
#define QUIB_PLATFORM_CORE_WIN_KEY_EVENT_H

#include "common/win_type.h"
#include "platform/core/key_event.h"

class CWinKeyEvent : public virtual CKeyEvent {
 public:
  // An event that carries only a key-table code.
  explicit CWinKeyEvent(WORD code);
  // The keyboard state holds 256 bytes (null reads as all keys up);
  // `layout` is the keyboard layout kind of the input context that the key
  // tables take (0, 1, 3 German arrangement, 4 French arrangement).
  CWinKeyEvent(unsigned char vkey, char character, const unsigned char* keyState, unsigned layout);
  CWinKeyEvent(unsigned char vkey, WCHAR wideCharacter, const unsigned char* keyState,
               unsigned layout);
  ~CWinKeyEvent() override;

  // Reads the modifiers from the keyboard state and derives the key-table
  // code; returns it.
  WORD Init(const unsigned char* keyState, unsigned layout);

  unsigned char GetVKey() const override { return m_vkey; }
  char GetCharA() const override { return m_char; }
  WCHAR GetCharW() override;
  bool IsShifted() const override { return m_bShift; }
  bool IsCtrlShifted() const override { return m_bCtrl; }
  bool IsCapsLocked() const override { return m_bCaps; }
  WORD GetAAJCode() const override { return m_wAAJ; }
  int GetNumberForSelection() const override;
  bool IsValidKey() const override;
  bool IsInputKey() const override;
  void ChangeAAJCode(WORD code) override { m_wAAJ = code; }
  void SetPrevOffCode(WORD code) override { m_wPrev = code; }
  WORD GetPrevCode() const override { return m_wPrev; }

 private:
  unsigned char m_vkey;
  char m_char;
  WCHAR m_wchar;
  bool m_bShift;
  bool m_bCtrl;
  bool m_bCaps;
  WORD m_wAAJ;
  WORD m_wPrev;
};

class CWinMouseEvent : public virtual CMouseEvent {
 public:
  CWinMouseEvent(UINT message, WPARAM keyFlags, int charPos, bool rightHalf);
  ~CWinMouseEvent() override;

  WORD GetMSECode() const override;
  int GetCharPos() const override { return m_nCharPos; }
  bool IsRightHalfOfChar() const override { return m_bRightHalf; }

 private:
  UINT m_uMsg;
  WPARAM m_keyFlags;
  int m_nCharPos;
  bool m_bRightHalf;
};

#endif  // QUIB_PLATFORM_CORE_WIN_KEY_EVENT_H
