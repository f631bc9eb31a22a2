#include "platform/core/key_table.h"

#include <initializer_list>

#include "platform/core/shared_data.h"
#include "platform/windows.h"

namespace {

// Keyboard kinds named by the adaptations (the per-profile keyboard-kind
// word; some are negative).
constexpr unsigned kKindMinus1 = static_cast<unsigned>(-1);
constexpr unsigned kKindMinus2 = static_cast<unsigned>(-2);

bool IsOneOf(unsigned kind, std::initializer_list<unsigned> kinds) {
  for (unsigned k : kinds) {
    if (k == kind) return true;
  }
  return false;
}

bool IsPc98Kind(unsigned kind) { return IsOneOf(kind, {0xD01, 0xD04, 0xD07, kKindMinus2}); }

// The initial table: ranges of virtual keys and their codes.
struct AAJRange {
  BYTE first, last;
  WORD code;  // code of `first`; the others follow one by one
};
constexpr AAJRange kInitialAAJ[] = {
    {0x08, 0x09, 0x108},  // Back Space, Tab
    {0x0D, 0x0D, 0x10D},  // Enter
    {0x1B, 0x1B, 0x11B},  // Escape
    {0x1C, 0x1C, 0x160},  // Convert
    {0x1D, 0x1D, 0x16B},  // Non-convert
    {0x20, 0x20, 0x020},  // Space
    {0x21, 0x21, 0x162},  // Page Up
    {0x22, 0x22, 0x161},  // Page Down
    {0x23, 0x23, 0x16A},  // End
    {0x24, 0x24, 0x169},  // Home
    {0x25, 0x25, 0x166},  // Left
    {0x26, 0x26, 0x165},  // Up
    {0x27, 0x27, 0x167},  // Right
    {0x28, 0x28, 0x168},  // Down
    {0x2D, 0x2D, 0x163},  // Insert
    {0x2E, 0x2E, 0x164},  // Delete
    {0x30, 0x39, 0x030},  // digits
    {0x41, 0x5A, 0x001},  // letters, A = 1 to Z = 26
    {0x60, 0x69, 0x230},  // keypad digits
    {0x6A, 0x6F, 0x22A},  // keypad * + separator - . /
    {0x70, 0x83, 0x121},  // F1 to F20
    {0x92, 0x92, 0x23D},
};

void InitAAJ(WORD* table) {
  for (int i = 0; i < 256; ++i) table[i] = AAJ_NONE;
  for (const AAJRange& r : kInitialAAJ) {
    for (int vk = r.first; vk <= r.last; ++vk)
      table[vk] = static_cast<WORD>(r.code + (vk - r.first));
  }
}

// Key-position tables: for the punctuation keys 0xBA-0xC0 and 0xDB-0xE2,
// their position in the key-top table, then a 0 entry.
constexpr DWORD N = 0xFFFF;
// clang-format off
//                              0xBA  0xBB  0xBC  0xBD  0xBE  0xBF  0xC0
//                              0xDB  0xDC  0xDD  0xDE  0xDF  0xE0  0xE1  0xE2
constexpr DWORD kKeyPosA[16] = {0x31, 0x30, 0x33, 0x2B, 0x34, 0x35, 0x2E,
                                0x2F, 0x2D, 0x32, 0x2C, N,    N,    N,    0x36, 0};
constexpr DWORD kKeyPosB[16] = {0x2E, 0x30, 0x33, 0x2B, 0x34, 0x35, N,
                                0x2F, 0x2D, 0x31, 0x2C, 0x32, N,    N,    N,    0};
constexpr DWORD kKeyPosC[16] = {0x30, 0x2C, 0x33, 0x2B, 0x34, 0x35, 0x2D,
                                0x2E, 0x32, 0x2F, 0x31, N,    N,    N,    0x36, 0};
constexpr DWORD kKeyPosD[16] = {0x30, 0x2C, 0x33, 0x2B, 0x34, 0x35, 0x2D,
                                0x2E, 0x32, 0x2F, 0x31, N,    N,    N,    N,    0};
constexpr DWORD kKeyPosE[16] = {0x30, 0x2C, 0x33, 0x2B, 0x34, 0x35, 0x32,
                                0x2E, 0x2D, 0x2F, 0x31, N,    N,    N,    0x36, 0};
constexpr DWORD kKeyPosF[16] = {0x31, 0x30, 0x33, 0x2B, 0x34, 0x35, 0x2E,
                                0x2F, 0x2D, 0x32, 0x2C, 0x36, N,    N,    N,    0};
// clang-format on
constexpr int kOem4Entry = 7;

const DWORD* KeyPosTableFor(unsigned kind) {
  if (kind == 0x501) return kKeyPosB;
  if (kind == 14 || kind == 15) return kKeyPosC;
  if (kind == 0) return kKeyPosD;
  if (kind == 1 || kind == 13) return kKeyPosE;
  if (IsPc98Kind(kind)) return kKeyPosF;
  return kKeyPosA;
}

// Key-top table: for each position, the German arrangement unshifted and
// shifted, then the French arrangement unshifted and shifted (Latin-1
// characters or 0x0Axx special codes). Positions 0-9 are the digit keys,
// 0x11-0x2A the letter keys A to Z, 0x2B-0x36 the punctuation keys.
struct KeyTop {
  WORD german, germanShifted, french, frenchShifted;
};
constexpr int kKeyTopCount = 0x37;
constexpr KeyTop kPunctuationTops[] = {
    {0xDF, '?', ')', 0xB0},      // 0x2B  ß ?   ) °
    {0xA01, 0xA02, '=', '+'},    // 0x2C
    {0xA03, 0xB0, 0xB2, 0xA00},  // 0x2D  ° / ²
    {0xFC, 0xDC, 0xA03, 0xA04},  // 0x2E  ü Ü
    {'+', '*', '$', 0xA3},       // 0x2F  £
    {0xF6, 0xD6, 'm', 'M'},      // 0x30  ö Ö
    {0xE4, 0xC4, 0xF9, '%'},     // 0x31  ä Ä   ù
    {'#', '\'', '*', 0xB5},      // 0x32  µ
    {',', ';', ';', '.'},        // 0x33
    {'.', ':', ':', '/'},        // 0x34
    {'-', '_', '!', 0xA7},       // 0x35  §
    {'<', '>', '<', '>'},        // 0x36
};
constexpr WORD kGermanShiftedDigits[10] = {'=', '!', '"', 0xA7, '$', '%', '&', '/', '(', ')'};
constexpr WORD kFrenchDigits[10] = {0xE0, '&', 0xE9, '"', '\'', '(', '-', 0xE8, '_', 0xE7};

// The letter a key gives in an arrangement (lower case): German exchanges
// Y and Z; French exchanges A and Q, W and Z.
char GermanLetter(char c) { return c == 'y' ? 'z' : c == 'z' ? 'y' : c; }
char FrenchLetter(char c) {
  switch (c) {
    case 'a':
      return 'q';
    case 'q':
      return 'a';
    case 'w':
      return 'z';
    case 'z':
      return 'w';
    default:
      return c;
  }
}

KeyTop KeyTopAt(unsigned p) {
  if (p <= 9) {
    WORD digit = static_cast<WORD>('0' + p);
    return {digit, kGermanShiftedDigits[p], kFrenchDigits[p], digit};
  }
  if (p >= 0x11 && p <= 0x2A) {
    char letter = static_cast<char>('a' + (p - 0x11));
    char g = GermanLetter(letter), f = FrenchLetter(letter);
    KeyTop top = {static_cast<WORD>(g), static_cast<WORD>(g - 0x20), static_cast<WORD>(f),
                  static_cast<WORD>(f - 0x20)};
    if (letter == 'm') {  // the French M key sits elsewhere; this key gives , and ?
      top.french = ',';
      top.frenchShifted = '?';
    }
    return top;
  }
  if (p >= 0x2B && p < kKeyTopCount) return kPunctuationTops[p - 0x2B];
  return {0, 0, 0, 0};
}

// Codes of the digit characters "0" to "9" on the system route of layout 1.
constexpr WORD kDigitCodes[10] = {0xAB8, 0x0E6, 0xABB, 0xAA4, 0xAB4,
                                  0xAA7, 0xAAB, 0xAB0, 0xAB7, 0x0F0};

unsigned KeyboardKind() { return lpShared ? static_cast<unsigned>(lpShared->nKeyboardType) : 0; }

bool IsNecKind(unsigned kind) { return kind >= 13 && kind <= 15; }

WORD SystemRouteChar(unsigned vk, unsigned layout, int shifted) {
  BYTE state[256] = {};
  if (shifted) state[0x10] = 0x80;
  WORD chars = 0;
  if (ToAscii(vk, MapVirtualKey(vk, 0), state, &chars, 0) <= 0) return AAJ_NO_CHAR;
  WORD c = chars & 0xFF;
  const unsigned kind = KeyboardKind();
  if (layout == AAJ_LAYOUT_GERMAN) {
    if (c == (IsNecKind(kind) ? '|' : '^')) return 0xDF;
  } else if (layout == AAJ_LAYOUT_FRENCH) {
    if (IsNecKind(kind)) {
      switch (c) {
        case '=':
          return 0xA9C;
        case '+':
          return 0xA8C;
        case '[':
          return 0xE7;
        case '{':
          return 0xC7;
      }
    } else {
      switch (c) {
        case '@':
          return 0xE7;
        case '\\':
          return 0xA9C;
        case '|':
          return 0xA8C;
        case '_':
          return kind == 0x501 ? '|' : c;
        case '~':
          return (kind == 0x501 || IsPc98Kind(kind)) ? 0xC7 : c;
        case '`':
          if (kind == 0x501) return 0xE7;
          return IsPc98Kind(kind) ? c : 0xC7;
      }
    }
  } else if (layout == AAJ_LAYOUT_SYSTEM) {
    if (c >= '0' && c <= '9') return kDigitCodes[c - '0'];
    if (IsNecKind(kind)) {
      switch (c) {
        case '\'':
          return 0xAAE;
        case '-':
          return 0xABE;
        case '/':
          return 0xA01;
        case '=':
          return 0xABF;
        case '?':
          return 0xA02;
      }
    } else {
      switch (c) {
        case '@':
          return 0xAAE;
        case '*':
          return 0xA02;
        case ':':
          return 0xA01;
        case '\\':
          return 0xABF;
        case '^':
          return 0xABE;
      }
    }
  }
  return c;
}

WORD ApplyCapsLock(WORD c, int shifted, int capsLocked) {
  if (c == 0xE6 || c == 0xF0 || !capsLocked) return c;
  if (shifted) {
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xDE))
      return c + 0x20;
    if (c == 0xA8C) return 0xA9C;
  } else {
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xF6) || (c >= 0xF8 && c <= 0xFE))
      return c - 0x20;
    if (c == 0xA9C) return 0xA8C;
  }
  return c;
}

}  // namespace

WORD tblAAJ[256];
const DWORD* lpKeyPosOEM1_OEM3 = kKeyPosA;
const DWORD* lpKeyPosOEM4_OEMBS = kKeyPosA + kOem4Entry;

namespace {
// Fills the table before any key arrives, so a key event made before the
// start-up adaptation still has the initial codes.
struct AAJTableInit {
  AAJTableInit() { InitAAJ(tblAAJ); }
} g_aajTableInit;
}  // namespace

const DWORD* ModifyAAJTable(unsigned kind) {
  InitAAJ(tblAAJ);
  if (kind == 1) {
    tblAAJ[0xF7] = tblAAJ[0xFA] = tblAAJ[0xFB] = 0x16B;
  } else if (IsOneOf(kind, {2, 3, 4, 0xD05, kKindMinus1})) {
    tblAAJ[0xF3] = tblAAJ[0xF4] = 0x153;
    tblAAJ[0xF0] = 0x152;
    tblAAJ[0xF2] = 0x150;
    tblAAJ[0xF1] = 0x151;
    tblAAJ[0xF5] = 0x154;
  } else if (kind == 0x500 || kind == 0x501) {
    tblAAJ[0xF3] = tblAAJ[0xF4] = 0x153;
  }
  if (kind == 0xD07) {
    tblAAJ[0xE0] = 0x153;
    tblAAJ[0xE1] = 0x150;
    tblAAJ[0xE2] = 0x151;
  }
  if (IsPc98Kind(kind)) {
    tblAAJ[0x19] = 0x160;
    DWORD system = lpShared_Common ? lpShared_Common->dwOsKind : 0;
    if (!(system & 0x10000) && !(system & 0x1)) tblAAJ[0xF0] = 0x16B;
  }
  for (char c : {'@', '[', '\\', ']', '^', '_'}) {
    SHORT scan = VkKeyScanA(c);
    if (scan == -1) continue;
    BYTE vk = static_cast<BYTE>(scan & 0xFF);
    bool needsShift = (scan >> 8) & 1;
    if (needsShift && vk >= 0x30 && vk <= 0x5A) continue;
    tblAAJ[vk] = static_cast<WORD>(c - 0x40);
  }
  if (kind == 3 || kind == 4) {
    tblAAJ[0xDE] = 0x1E;
    tblAAJ[0xE2] = 0x1F;
  }
  lpKeyPosOEM1_OEM3 = KeyPosTableFor(kind);
  lpKeyPosOEM4_OEMBS = lpKeyPosOEM1_OEM3 + kOem4Entry;
  return lpKeyPosOEM4_OEMBS;
}

int ModifyAAJTable98Kana(unsigned kind, int useKanaKey) {
  WORD code;
  if (kind == 0xD01 || kind == 0xD04 || kind == kKindMinus2) {
    code = 0x383;
  } else if (kind == 0xD07) {
    code = 0x34C;
  } else {
    return 0;
  }
  tblAAJ[0x15] = useKanaKey ? code : AAJ_NONE;
  return useKanaKey ? 1 : 0;
}

WORD ConvVKeyToChar(unsigned vk, unsigned layout, int shifted, int capsLocked) {
  DWORD p;
  if (vk >= 0x30 && vk <= 0x5A) {
    p = vk - 0x30;
  } else if (vk >= 0xBA && vk <= 0xC0) {
    p = lpKeyPosOEM1_OEM3[vk - 0xBA];
  } else if (vk >= 0xDB && vk <= 0xE2) {
    p = lpKeyPosOEM4_OEMBS[vk - 0xDB];
  } else {
    return 0;
  }
  WORD c;
  const bool systemRoute = layout == AAJ_LAYOUT_SYSTEM ||
                           (lpShared && SharedField<WORD>(lpShared, SHARED_SYSKBD_OPTION));
  if (systemRoute) {
    c = SystemRouteChar(vk, layout, shifted);
  } else if (p >= kKeyTopCount) {
    c = AAJ_NO_CHAR;
  } else {
    KeyTop top = KeyTopAt(p);
    if (layout == AAJ_LAYOUT_GERMAN) {
      c = shifted ? top.germanShifted : top.german;
    } else {
      c = shifted ? top.frenchShifted : top.french;
    }
  }
  return ApplyCapsLock(c, shifted, capsLocked);
}

WORD ConvertAAJ(unsigned char vk, unsigned char character, const unsigned char* keyState,
                unsigned layout) {
  const bool shift = keyState && (keyState[0x10] & 0x80);
  const bool ctrl = keyState && (keyState[0x11] & 0x80);
  const bool caps = keyState && (keyState[0x14] & 0x01);
  const WORD mods = (shift ? AAJ_SHIFT : 0) | (ctrl ? AAJ_CTRL : 0) | (caps ? AAJ_CAPS : 0);
  const WORD t = tblAAJ[vk];
  const WORD c = layout ? ConvVKeyToChar(vk, layout, shift, caps) : character;
  if (c == 0 && !ctrl &&
      ((vk >= 0x30 && vk <= 0x5A) || (vk >= 0xB9 && vk <= 0xC0) || (vk >= 0xDB && vk <= 0xDF))) {
    return AAJ_NONE;
  }
  if (vk < 0x30 || (t != AAJ_NONE && (t & 0x200)) || ctrl || c == 0) return mods | t;
  if (c == '\\' && t == 0x1F) {
    unsigned kind = KeyboardKind();
    if (IsOneOf(kind, {1, 2, 3, 4, 13, 14, 15, 0xD05})) return mods | 0x200 | c;
  }
  return mods | c;
}
