// The one keyboard of the window layer: the Japanese 106-key layout, with
// its scan codes, its characters with and without Shift, and its kana
// characters (half-width katakana bytes) while the Kana toggle is on. One
// keyboard layout exists, this input method's, so the layout queries and
// the manager's file-name query all answer it.
#include <cstring>

#include "platform/imm.h"
#include "platform/win_api.h"

namespace {

// The input method's layout handle: a Japanese input-method layout word.
HKL const kImeLayout = reinterpret_cast<HKL>(static_cast<ULONG_PTR>(0xE0010411u));
constexpr char kImeFileName[] = "quibx3core.so";

struct KeyCap {
  BYTE vk;
  BYTE scan;
  BYTE normal;   // 0: no character
  BYTE shifted;
  BYTE kana;     // 0: the key types no kana
  BYTE kanaShifted;
};

// Ordered so that a scan code's first row is the key the code names
// without Num Lock (the navigation keys before the keypad's digits) and the
// generic modifier before its left and right forms, and so that a
// character's first row is its main key (the yen key's backslash before
// the one beside the right Shift).
constexpr KeyCap kKeys[] = {
    {0x1B, 0x01, 0x1B, 0x1B, 0, 0},           // Esc
    {'1', 0x02, '1', '!', 0xC7, 0xC7},        {'2', 0x03, '2', '"', 0xCC, 0xCC},
    {'3', 0x04, '3', '#', 0xB1, 0xA7},        {'4', 0x05, '4', '$', 0xB3, 0xA9},
    {'5', 0x06, '5', '%', 0xB4, 0xAA},        {'6', 0x07, '6', '&', 0xB5, 0xAB},
    {'7', 0x08, '7', '\'', 0xD4, 0xAC},       {'8', 0x09, '8', '(', 0xD5, 0xAD},
    {'9', 0x0A, '9', ')', 0xD6, 0xAE},        {'0', 0x0B, '0', 0, 0xDC, 0xA6},
    {0xBD, 0x0C, '-', '=', 0xCE, 0xCE},       {0xDE, 0x0D, '^', '~', 0xCD, 0xCD},
    {0x08, 0x0E, 0x08, 0x08, 0, 0},           {0x09, 0x0F, '\t', '\t', 0, 0},
    {'Q', 0x10, 'q', 'Q', 0xC0, 0xC0},        {'W', 0x11, 'w', 'W', 0xC3, 0xC3},
    {'E', 0x12, 'e', 'E', 0xB2, 0xA8},        {'R', 0x13, 'r', 'R', 0xBD, 0xBD},
    {'T', 0x14, 't', 'T', 0xB6, 0xB6},        {'Y', 0x15, 'y', 'Y', 0xDD, 0xDD},
    {'U', 0x16, 'u', 'U', 0xC5, 0xC5},        {'I', 0x17, 'i', 'I', 0xC6, 0xC6},
    {'O', 0x18, 'o', 'O', 0xD7, 0xD7},        {'P', 0x19, 'p', 'P', 0xBE, 0xBE},
    {0xC0, 0x1A, '@', '`', 0xDE, 0xDE},       {0xDB, 0x1B, '[', '{', 0xDF, 0xA2},
    {0x0D, 0x1C, '\r', '\r', 0, 0},           {0x11, 0x1D, 0, 0, 0, 0},
    {0xA2, 0x1D, 0, 0, 0, 0},                 {'A', 0x1E, 'a', 'A', 0xC1, 0xC1},
    {'S', 0x1F, 's', 'S', 0xC4, 0xC4},        {'D', 0x20, 'd', 'D', 0xBC, 0xBC},
    {'F', 0x21, 'f', 'F', 0xCA, 0xCA},        {'G', 0x22, 'g', 'G', 0xB7, 0xB7},
    {'H', 0x23, 'h', 'H', 0xB8, 0xB8},        {'J', 0x24, 'j', 'J', 0xCF, 0xCF},
    {'K', 0x25, 'k', 'K', 0xC9, 0xC9},        {'L', 0x26, 'l', 'L', 0xD8, 0xD8},
    {0xBB, 0x27, ';', '+', 0xDA, 0xDA},       {0xBA, 0x28, ':', '*', 0xB9, 0xB9},
    {0xF3, 0x29, 0, 0, 0, 0},                 {0xF4, 0x29, 0, 0, 0, 0},  // half/full width
    {0x19, 0x29, 0, 0, 0, 0},                 {0x10, 0x2A, 0, 0, 0, 0},
    {0xA0, 0x2A, 0, 0, 0, 0},                 {0xDD, 0x2B, ']', '}', 0xD1, 0xA3},
    {'Z', 0x2C, 'z', 'Z', 0xC2, 0xAF},        {'X', 0x2D, 'x', 'X', 0xBB, 0xBB},
    {'C', 0x2E, 'c', 'C', 0xBF, 0xBF},        {'V', 0x2F, 'v', 'V', 0xCB, 0xCB},
    {'B', 0x30, 'b', 'B', 0xBA, 0xBA},        {'N', 0x31, 'n', 'N', 0xD0, 0xD0},
    {'M', 0x32, 'm', 'M', 0xD3, 0xD3},        {0xBC, 0x33, ',', '<', 0xC8, 0xA4},
    {0xBE, 0x34, '.', '>', 0xD9, 0xA1},       {0xBF, 0x35, '/', '?', 0xD2, 0xA5},
    {0xA1, 0x36, 0, 0, 0, 0},                 {0x6A, 0x37, '*', '*', 0, 0},
    {0x12, 0x38, 0, 0, 0, 0},                 {0xA4, 0x38, 0, 0, 0, 0},
    {0x20, 0x39, ' ', ' ', 0, 0},             {0xF0, 0x3A, 0, 0, 0, 0},  // alphanumeric
    {0x14, 0x3A, 0, 0, 0, 0},                 {0x70, 0x3B, 0, 0, 0, 0},
    {0x71, 0x3C, 0, 0, 0, 0},                 {0x72, 0x3D, 0, 0, 0, 0},
    {0x73, 0x3E, 0, 0, 0, 0},                 {0x74, 0x3F, 0, 0, 0, 0},
    {0x75, 0x40, 0, 0, 0, 0},                 {0x76, 0x41, 0, 0, 0, 0},
    {0x77, 0x42, 0, 0, 0, 0},                 {0x78, 0x43, 0, 0, 0, 0},
    {0x79, 0x44, 0, 0, 0, 0},                 {0x90, 0x45, 0, 0, 0, 0},
    {0x91, 0x46, 0, 0, 0, 0},                 {0x24, 0x47, 0, 0, 0, 0},  // Home
    {0x26, 0x48, 0, 0, 0, 0},                 {0x21, 0x49, 0, 0, 0, 0},
    {0x6D, 0x4A, '-', '-', 0, 0},             {0x25, 0x4B, 0, 0, 0, 0},
    {0x0C, 0x4C, 0, 0, 0, 0},                 {0x27, 0x4D, 0, 0, 0, 0},
    {0x6B, 0x4E, '+', '+', 0, 0},             {0x23, 0x4F, 0, 0, 0, 0},
    {0x28, 0x50, 0, 0, 0, 0},                 {0x22, 0x51, 0, 0, 0, 0},
    {0x2D, 0x52, 0, 0, 0, 0},                 {0x2E, 0x53, 0, 0, 0, 0},
    {0x67, 0x47, '7', '7', 0, 0},             {0x68, 0x48, '8', '8', 0, 0},
    {0x69, 0x49, '9', '9', 0, 0},             {0x64, 0x4B, '4', '4', 0, 0},
    {0x65, 0x4C, '5', '5', 0, 0},             {0x66, 0x4D, '6', '6', 0, 0},
    {0x61, 0x4F, '1', '1', 0, 0},             {0x62, 0x50, '2', '2', 0, 0},
    {0x63, 0x51, '3', '3', 0, 0},             {0x60, 0x52, '0', '0', 0, 0},
    {0x6E, 0x53, '.', '.', 0, 0},             {0x6F, 0x35, '/', '/', 0, 0},
    {0x7A, 0x57, 0, 0, 0, 0},                 {0x7B, 0x58, 0, 0, 0, 0},
    {0xF2, 0x70, 0, 0, 0, 0},                 {0xF1, 0x70, 0, 0, 0, 0},  // hiragana/katakana
    {0x15, 0x70, 0, 0, 0, 0},                 {0xDC, 0x7D, '\\', '|', 0xB0, 0xB0},
    {0xE2, 0x73, '\\', '_', 0xDB, 0xDB},      {0x1C, 0x79, 0, 0, 0, 0},
    {0x1D, 0x7B, 0, 0, 0, 0},                 {0xA3, 0x1D, 0, 0, 0, 0},
    {0xA5, 0x38, 0, 0, 0, 0},
};

const KeyCap* ByVirtualKey(UINT vk) {
  for (const KeyCap& k : kKeys) {
    if (k.vk == vk) return &k;
  }
  return nullptr;
}

const KeyCap* ByScan(UINT scan) {
  for (const KeyCap& k : kKeys) {
    if (k.scan == scan) return &k;
  }
  return nullptr;
}

bool Down(const BYTE* state, int vk) { return state != nullptr && (state[vk] & 0x80) != 0; }
bool Toggled(const BYTE* state, int vk) { return state != nullptr && (state[vk] & 0x01) != 0; }

// The left and right forms of a modifier stand for the generic one.
UINT Generic(UINT vk) {
  switch (vk) {
    case 0xA0:
    case 0xA1:
      return VK_SHIFT;
    case 0xA2:
    case 0xA3:
      return VK_CONTROL;
    case 0xA4:
    case 0xA5:
      return VK_MENU;
    default:
      return vk;
  }
}

}  // namespace

HKL GetKeyboardLayout(DWORD) { return kImeLayout; }

int GetKeyboardLayoutList(int count, HKL* list) {
  if (count <= 0 || list == nullptr) return 1;
  list[0] = kImeLayout;
  return 1;
}

// 7: a Japanese keyboard; sub-type 2: the 106-key arrangement; 12 function keys.
int GetKeyboardType(int typeFlag) {
  switch (typeFlag) {
    case 0:
      return 7;
    case 1:
      return 2;
    case 2:
      return 12;
    default:
      return 0;
  }
}

UINT MapVirtualKey(UINT code, UINT mapType) {
  switch (mapType) {
    case MAPVK_VK_TO_VSC: {
      const KeyCap* k = ByVirtualKey(code);
      return k != nullptr ? k->scan : 0;
    }
    case MAPVK_VSC_TO_VK:
    case 3: {  // the scan code's key, telling left from right
      const KeyCap* k = ByScan(code & 0xFF);
      if (k == nullptr) return 0;
      if (mapType == MAPVK_VSC_TO_VK) return Generic(k->vk);
      if (k->vk == VK_SHIFT) return 0xA0;
      if (k->vk == VK_CONTROL) return 0xA2;
      if (k->vk == VK_MENU) return 0xA4;
      return k->vk;
    }
    case MAPVK_VK_TO_CHAR: {
      const KeyCap* k = ByVirtualKey(code);
      if (k == nullptr || k->normal == 0) return 0;
      // Letters report their key top, the capital.
      return k->normal >= 'a' && k->normal <= 'z' ? static_cast<UINT>(k->normal - 0x20) : k->normal;
    }
    default:
      return 0;
  }
}

SHORT VkKeyScanA(CHAR ch) {
  const BYTE c = static_cast<BYTE>(ch);
  // The keypad's keys are never the answer: the main keys type the same.
  auto keypad = [](const KeyCap& k) { return k.vk >= 0x60 && k.vk <= 0x6F; };
  for (const KeyCap& k : kKeys) {
    if (k.normal == c && !keypad(k)) return static_cast<SHORT>(k.vk);
  }
  for (const KeyCap& k : kKeys) {
    if (k.shifted == c && k.normal != c && !keypad(k)) return static_cast<SHORT>(0x100 | k.vk);
  }
  // Control characters of the letters and brackets: Control with the key.
  if (c >= 1 && c <= 26) return static_cast<SHORT>(0x200 | ('A' + c - 1));
  return -1;
}

int ToAscii(UINT virtualKey, UINT, const BYTE* keyState, LPWORD chars, UINT) {
  if (chars == nullptr) return 0;
  const KeyCap* k = ByVirtualKey(virtualKey);
  if (k == nullptr) return 0;
  const bool shift = Down(keyState, VK_SHIFT);
  const bool control = Down(keyState, VK_CONTROL);
  const bool alt = Down(keyState, VK_MENU);
  BYTE c = 0;
  if (control) {
    // Control with Alt types nothing on this layout; Control alone the
    // control characters.
    if (alt) return 0;
    if (virtualKey >= 'A' && virtualKey <= 'Z') {
      c = static_cast<BYTE>(virtualKey - 'A' + 1);
    } else if (virtualKey == 0xDB) {
      c = 0x1B;
    } else if (virtualKey == 0xDD) {
      c = 0x1D;
    } else if (virtualKey == 0xDC || virtualKey == 0xE2) {
      c = 0x1C;
    } else if (virtualKey == VK_RETURN) {
      c = 0x0A;
    } else if (virtualKey == VK_BACK) {
      c = 0x7F;
    } else if (virtualKey == VK_ESCAPE || virtualKey == VK_SPACE) {
      c = k->normal;
    } else {
      return 0;
    }
  } else if (Toggled(keyState, VK_KANA) && k->kana != 0) {
    c = shift ? k->kanaShifted : k->kana;
  } else {
    c = shift ? k->shifted : k->normal;
    // Caps Lock turns the letters' case over, Shift or not.
    if (Toggled(keyState, VK_CAPITAL) && virtualKey >= 'A' && virtualKey <= 'Z') {
      c = static_cast<BYTE>(c ^ 0x20);
    }
  }
  if (c == 0) return 0;
  chars[0] = c;
  return 1;
}

extern "C" UINT ImmGetIMEFileNameA(HKL layout, LPSTR file, UINT bufferLength) {
  if (layout != kImeLayout) return 0;
  const UINT length = sizeof kImeFileName - 1;
  if (bufferLength == 0) return length;
  if (file == nullptr || bufferLength <= length) return 0;
  std::memcpy(file, kImeFileName, sizeof kImeFileName);
  return length;
}
