/*
 * Turns Windows-style key and mouse input into the engine's codes. A key constructor stores the
 * virtual key and character, then runs Init, which reads the modifiers and asks ConvertAAJ for the
 * code that the validity and input tests look at later. The constructor that takes a ready code
 * skips this and leaves key, characters and modifiers at zero. A mouse event keeps its raw message
 * and flags, and GetMSECode works the code out afresh on each call.
 */
#include "platform/core/win_key_event.h"

#include "platform/core/key_table.h"
#include "platform/windows.h"

namespace {

// Indices of the shift, control and caps-lock keys in the keyboard state.
constexpr int kStateShift = 16;
constexpr int kStateControl = 17;
constexpr int kStateCapital = 20;

// Mouse messages and the key flags that travel with them.
constexpr UINT kMouseMove = 0x200;
constexpr UINT kLeftDown = 0x201;
constexpr UINT kMiddleDoubleClick = 0x209;
constexpr WPARAM kFlagLeft = 0x01;
constexpr WPARAM kFlagRight = 0x02;
constexpr WPARAM kFlagShift = 0x04;
constexpr WPARAM kFlagControl = 0x08;
constexpr WPARAM kFlagMiddle = 0x10;

}  // namespace

CWinKeyEvent::CWinKeyEvent(WORD code)
    : m_vkey(0),
      m_char(0),
      m_wchar(0),
      m_bShift(false),
      m_bCtrl(false),
      m_bCaps(false),
      m_wAAJ(code),
      m_wPrev(0) {}

CWinKeyEvent::CWinKeyEvent(unsigned char vkey, char character, const unsigned char* keyState,
                           unsigned layout)
    : m_vkey(vkey),
      m_char(character),
      m_wchar(0),
      m_bShift(false),
      m_bCtrl(false),
      m_bCaps(false),
      m_wAAJ(AAJ_NONE),
      m_wPrev(0) {
  Init(keyState, layout);
}

CWinKeyEvent::CWinKeyEvent(unsigned char vkey, WCHAR wideCharacter, const unsigned char* keyState,
                           unsigned layout)
    : m_vkey(vkey),
      m_char(0),
      m_wchar(wideCharacter),
      m_bShift(false),
      m_bCtrl(false),
      m_bCaps(false),
      m_wAAJ(AAJ_NONE),
      m_wPrev(0) {
  char narrow[2] = {};
  // Only a character that fits one byte is kept; with a two-byte or failed conversion m_char stays
  // 0.
  if (WideCharToMultiByte(0, 0, &m_wchar, 1, narrow, sizeof narrow, nullptr, nullptr) == 1) {
    m_char = narrow[0];
  }
  // Init has to follow the conversion, because it hands m_char to ConvertAAJ.
  Init(keyState, layout);
}

CWinKeyEvent::~CWinKeyEvent() = default;

WORD CWinKeyEvent::Init(const unsigned char* keyState, unsigned layout) {
  m_bShift = keyState && (keyState[kStateShift] & 0x80);
  m_bCtrl = keyState && (keyState[kStateControl] & 0x80);
  // Bit 0x80 of a state byte means the key is held, bit 0x01 that it is toggled on; caps lock
  // counts by its toggle.
  m_bCaps = keyState && (keyState[kStateCapital] & 0x01);
  m_wAAJ = ConvertAAJ(m_vkey, static_cast<unsigned char>(m_char), keyState, layout);
  return m_wAAJ;
}

// The widened character is stored in m_wchar, so the conversion runs once; a failed one returns 0
// and is tried again on the next call.
WCHAR CWinKeyEvent::GetCharW() {
  if (m_wchar) return m_wchar;
  WCHAR wide[2] = {};
  if (MultiByteToWideChar(0, 0, &m_char, 1, wide, 2) == 1) {
    m_wchar = wide[0];
    return m_wchar;
  }
  return 0;
}

bool CWinKeyEvent::IsValidKey() const { return m_wAAJ != AAJ_NONE; }

bool CWinKeyEvent::IsInputKey() const {
  BYTE high = static_cast<BYTE>(m_wAAJ >> 8);
  BYTE low = static_cast<BYTE>(m_wAAJ);
  // Any of the code bits 0x0100, 0x1000 and 0x2000 rules the key out, as does a low byte of 0x20:
  // 0x0041 passes, 0x0141 does not.
  return !(high & 0x31) && low != 0x20;
}

int CWinKeyEvent::GetNumberForSelection() const {
  if (m_vkey >= '0' && m_vkey <= '9') return m_vkey - '0';
  if (m_vkey >= 0x60 && m_vkey <= 0x69) return m_vkey - 0x60;
  // Letters carry on after the digits, so 'A' selects 10 and 'Z' 35.
  if (m_vkey >= 'A' && m_vkey <= 'Z') return m_vkey - 'A' + 10;
  return -1;
}

CWinMouseEvent::CWinMouseEvent(UINT message, WPARAM keyFlags, int charPos, bool rightHalf)
    : m_uMsg(message), m_keyFlags(keyFlags), m_nCharPos(charPos), m_bRightHalf(rightHalf) {}

CWinMouseEvent::~CWinMouseEvent() = default;

WORD CWinMouseEvent::GetMSECode() const {
  WORD code;
  if (m_uMsg == kMouseMove) {
    // With several buttons held, left wins over right and right over middle. The values are the
    // fourth slot of each button's block of 16: 4, 16 + 4, 32 + 4.
    if (m_keyFlags & kFlagLeft) {
      code = 4;
    } else if (m_keyFlags & kFlagRight) {
      code = 20;
    } else if (m_keyFlags & kFlagMiddle) {
      code = 36;
    } else {
      return 0xFFFF;
    }
  } else if (m_uMsg >= kLeftDown && m_uMsg <= kMiddleDoubleClick) {
    // Down, up and double click of the left, right and middle buttons.
    UINT button = (m_uMsg - kLeftDown) / 3;
    // Each button has three consecutive messages: for 0x205 the offset is 4, so button 1 and
    // action 1 give 16 + 1 + 1 = 18.
    UINT action = (m_uMsg - kLeftDown) % 3;
    code = static_cast<WORD>(button * 16 + action + 1);
  } else {
    return 0xFFFF;
  }
  if (m_keyFlags & kFlagShift) code |= 0x0100;
  if (m_keyFlags & kFlagControl) code |= 0x0200;
  return code;
}
