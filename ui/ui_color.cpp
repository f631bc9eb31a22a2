/*
 * Turns stored colour recipes into drawable 0x00BBGGRR values. A CUIColor holds a kind with its
 * parameters, and GetColor reads the system colour and blends it at the time of the call, so
 * objects built earlier follow a later change of scheme or of g_bHighContrast. Named colours pass
 * through a table to a system colour and a percentage, then through the same blending as the other
 * kinds. InitColor sets the shared flag and must run again for the flag to follow a changed
 * display or scheme. GetUISize is independent of all this and fills the size globals from the
 * screen.
 */
#include "ui/ui_color.h"

#include <cstring>
#include <vector>

#include "platform/windows.h"
#include "platform/winreg.h"

int CUIColor::g_bHighContrast = 0;

int htWin1 = 0;
int SysCharWidth = 0;
int nLogPixelsY12 = 0;
int nLogPixelsY10 = 0;
int nLogPixelsY9 = 0;

namespace {

// One row of the named colours: the numbers that share it, the system
// colour they start from, the percentage by which the info background is
// first darkened (0: none), their own modifier, and the system colour
// taken instead in high contrast.
struct NamedRow {
  std::vector<int> numbers;
  int base;
  int preDarken;
  int modifier;
  int highContrastBase;
};

const std::vector<NamedRow>& NamedRows() {
  // These are Win32 system colour indexes and go straight to GetSysColor, so their values must not
  // be renumbered.
  enum {
    kActiveCaption = 2,
    kInactiveCaption = 3,
    kWindow = 5,
    kWindowFrame = 6,
    kMenuText = 7,
    kWindowText = 8,
    kCaptionText = 9,
    kHighlight = 13,
    kHighlightText = 14,
    kBtnFace = 15,
    kBtnShadow = 16,
    kGrayText = 17,
    kBtnText = 18,
    kInactiveCaptionText = 19,
    kBtnHighlight = 20,
    kInfoText = 23,
    kInfoBk = 24,
    kMenuHilight = 29,
  };
  // The numbers 1 to 116 appear once each. A repeated number would have no effect in the later
  // row, because RowOf stops at the first match, and a gap would make that number resolve to
  // kNoColor. Changing a row changes all the numbers in it; to alter one alone, move it to a row
  // of its own.
  static const std::vector<NamedRow> rows = {
      {{1}, kBtnShadow, 0, -60, kWindowFrame},
      {{2, 33, 47, 95, 96}, kWindow, 0, 0, kWindow},
      {{3, 110}, kBtnShadow, 0, 0, kWindowFrame},
      {{4, 7, 9, 23, 105}, kBtnFace, 0, 50, kBtnFace},
      {{5, 8, 10}, kBtnFace, 0, -5, kBtnFace},
      {{6, 59}, kMenuText, 0, 55, kMenuText},
      {{11, 56, 72}, kHighlight, 0, 85, kHighlight},
      {{12, 13, 73, 87, 88}, kHighlight, 0, 45, kHighlight},
      {{14, 55, 74}, kHighlight, 0, 70, kHighlight},
      {{15, 16, 18, 75, 79, 115}, kHighlight, 0, 40, kHighlight},
      {{17, 77, 78, 114}, kHighlight, 0, 20, kHighlight},
      {{19, 104}, kBtnShadow, 0, 30, kBtnShadow},
      {{20}, kMenuText, 0, 45, kMenuText},
      {{21, 22, 60, 67, 68, 91}, kMenuText, 0, 0, kHighlightText},
      {{24, 64, 84, 94}, kHighlight, 0, 78, kHighlight},
      {{25, 65, 85}, kHighlight, 0, 60, kHighlight},
      {{26, 29, 66}, kBtnText, 0, 0, kBtnText},
      {{27, 28, 30, 31}, kBtnText, 0, 0, kHighlightText},
      {{32}, kGrayText, 0, 0, kGrayText},
      {{34}, kInfoBk, 0, 85, kInfoBk},
      {{35}, kInfoBk, 0, -7, kInactiveCaption},
      {{36}, kInfoBk, 7, 75, kInactiveCaption},
      {{37}, kInfoBk, 0, -60, kActiveCaption},
      {{38}, kInfoBk, 60, 35, kActiveCaption},
      {{39}, kInfoBk, 0, -30, kMenuHilight},
      {{40}, kInfoBk, 30, 75, kMenuHilight},
      {{41}, kInfoBk, 0, -70, kMenuHilight},
      {{42}, kInfoBk, 70, 35, kMenuHilight},
      {{43}, kInfoText, 0, 0, kInactiveCaptionText},
      {{44}, kWindow, 0, 0, kCaptionText},
      {{45}, kInfoText, 0, 30, kInfoText},
      {{46}, kInfoText, 0, 0, kInfoText},
      {{48, 92}, kWindowText, 0, 0, kWindowText},
      {{49, 52}, kWindowText, 0, 0, kHighlightText},
      {{50}, kWindowText, 0, 55, kGrayText},
      {{51}, kMenuText, 0, 55, kGrayText},
      {{53}, kHighlight, 0, 10, kHighlight},
      {{54}, kHighlight, 0, 65, kHighlight},
      {{57, 103, 107}, kBtnFace, 0, 0, kBtnFace},
      {{58}, kBtnHighlight, 0, 0, kBtnHighlight},
      {{61, 63, 83}, kBtnFace, 0, 80, kBtnFace},
      {{62}, kMenuText, 0, 35, kMenuText},
      {{69, 70, 71, 76}, kBtnFace, 0, 70, kBtnFace},
      {{80}, kBtnText, 0, 35, kBtnText},
      {{81, 82}, kBtnText, 0, 35, kHighlightText},
      {{86}, kBtnShadow, 0, 50, kBtnShadow},
      {{89, 109}, kBtnShadow, 0, 20, kWindowFrame},
      {{90}, kBtnText, 0, 50, kHighlightText},
      {{93}, kBtnShadow, 0, 55, kBtnShadow},
      {{97}, kBtnFace, 0, -9, kBtnFace},
      {{98}, kBtnFace, 0, -10, kBtnFace},
      {{99, 112}, kBtnFace, 0, 90, kBtnFace},
      {{100, 113}, kBtnFace, 0, -3, kBtnFace},
      {{101}, kBtnShadow, 0, 21, kBtnShadow},
      {{102}, kBtnShadow, 0, -19, kBtnShadow},
      {{106}, kBtnFace, 0, 40, kBtnFace},
      {{108}, kMenuText, 0, 0, kMenuText},
      {{111}, kMenuText, 0, 20, kMenuText},
      {{116}, kHighlight, 0, 0, kHighlight},
  };
  return rows;
}

// The pointer leads into the static table and stays valid for the life of the program. 0 and
// numbers above 116 match no row and give null.
const NamedRow* RowOf(QBCOL named) {
  for (const NamedRow& row : NamedRows()) {
    for (int n : row.numbers) {
      if (n == named) return &row;
    }
  }
  return nullptr;
}

// With the 0x00BBGGRR layout, shift 0 takes red, 8 green and 16 blue.
int Channel(unsigned long value, int shift) { return static_cast<int>((value >> shift) & 0xFF); }

// The spellings are upper case because the scheme name is upper-cased before the search.
// Half-width and full-width kana, and the forms with and without a space, differ as bytes, so each
// needs its own entry.
const char* const kHighContrastNames[] = {"ﾊｲｺﾝﾄﾗｽﾄ", "ハイコントラスト", "HIGHCONTRAST", "HIGH CONTRAST"};

// The appearance scheme's name (the registry value "current" of the
// user's "Control Panel\Appearance"), upper-cased, names a high-contrast
// scheme. The calls carry no registry table, so on this platform the key
// never opens.
bool SchemeIsHighContrast() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\Appearance", 0, KEY_READ, &key, nullptr, nullptr,
                    nullptr) != 0) {
    return false;
  }
  bool found = false;
  DWORD size = 0;
  if (RegQueryValueExA(key, "current", nullptr, nullptr, nullptr, &size, nullptr, nullptr) == 0 && size > 0) {
    // The first query only asked for the size. The extra byte guarantees a terminator for
    // CharUpperA and strstr, since registry data need not end in one.
    std::vector<char> text(size + 1, 0);
    DWORD read = size;
    if (RegQueryValueExA(key, "current", nullptr, nullptr, reinterpret_cast<BYTE*>(text.data()), &read, nullptr,
                         nullptr) == 0) {
      text[size] = 0;
      CharUpperA(text.data());
      for (const char* name : kHighContrastNames) found = found || std::strstr(text.data(), name) != nullptr;
    }
  }
  RegCloseKey(key, nullptr, nullptr);
  return found;
}

}  // namespace

// The type of the first argument picks the kind: unsigned long means a colour value, int means a
// system colour index. A literal colour therefore needs the ul suffix.
CUIColor::CUIColor(unsigned long value, int modifier)
    : m_nType(UICOLOR_FIXED), m_dwFixed(value), m_nModifier(modifier) {}

CUIColor::CUIColor(int index, int modifier) : m_nType(UICOLOR_SYSTEM), m_nSysIndex(index), m_nModifier(modifier) {}

CUIColor::CUIColor(QBCOL named) : m_nType(UICOLOR_QUIB), m_nQuib(named) {}

void CUIColor::SetFixedColor(unsigned long value, int modifier) {
  m_nType = UICOLOR_FIXED;
  m_dwFixed = value;
  m_nModifier = modifier;
}

void CUIColor::SetSysColor(int index, int modifier) {
  m_nType = UICOLOR_SYSTEM;
  m_nSysIndex = index;
  m_nModifier = modifier;
}

// m_nModifier keeps its old value here, which does no harm because a named colour takes its
// modifier from the table.
void CUIColor::SetQuibColor(QBCOL named) {
  m_nType = UICOLOR_QUIB;
  m_nQuib = named;
}

// This getter and the two below leave their outputs untouched when they return false, so the
// caller must test the result first.
bool CUIColor::GetFixedColor(unsigned long& value) const {
  if (m_nType != UICOLOR_FIXED) return false;
  value = m_dwFixed;
  return true;
}

bool CUIColor::GetSysColor(int& index, int& modifier) const {
  if (m_nType != UICOLOR_SYSTEM) return false;
  index = m_nSysIndex;
  modifier = m_nModifier;
  return true;
}

bool CUIColor::GetQuibColor(QBCOL& named) const {
  if (m_nType != UICOLOR_QUIB) return false;
  named = m_nQuib;
  return true;
}

// The default case covers unset and transparent. kNoColor has its top byte set, so it can't be
// confused with white, 0x00FFFFFF.
unsigned long CUIColor::GetColor() const {
  switch (m_nType) {
    case UICOLOR_FIXED:
      return FixedColorToRGB(m_dwFixed, m_nModifier);
    case UICOLOR_SYSTEM:
      return FixedColorToRGB(::GetSysColor(m_nSysIndex), m_nModifier);
    case UICOLOR_QUIB:
      return QuibColorToRGB(m_nQuib);
    default:
      return kNoColor;
  }
}

// Works on each channel alone. With modifier 50, a channel of 100 gives (12750 + 5000) / 100 =
// 177.5, rounded to 178; with -60, a channel of 160 gives 160 * 40 / 100 = 64, any fraction being
// cut off. Modifiers belong within -100 to 100, as beyond that a channel can leave 0 to 255 and
// the mask wraps it.
unsigned long CUIColor::FixedColorToRGB(unsigned long value, int modifier) {
  if (g_bHighContrast || modifier == 0) return value;
  unsigned long out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int c = Channel(value, shift);
    int moved;
    if (modifier > 0) {
      // Toward white, rounded half up.
      moved = static_cast<int>((255.0 * modifier + c * (100.0 - modifier)) / 100.0 + 0.5);
    } else {
      moved = c * (100 + modifier) / 100;
    }
    out |= static_cast<unsigned long>(moved & 0xFF) << shift;
  }
  return out;
}

// On false neither output is written. In high contrast the row's modifier is still returned, but
// FixedColorToRGB ignores it while the flag is set.
bool CUIColor::QuibColorToFixedColor(QBCOL named, unsigned long& base, int& modifier) {
  const NamedRow* row = RowOf(named);
  if (!row) return false;
  if (g_bHighContrast) {
    base = ::GetSysColor(row->highContrastBase);
  } else {
    base = ::GetSysColor(row->base);
    // Darkening comes first and the row's modifier is applied later by the caller. For number 36,
    // a channel of 225 drops 7 percent to 209, then moves 75 percent toward white to 244.
    if (row->preDarken) base = FixedColorToRGB(base, -row->preDarken);
  }
  modifier = row->modifier;
  return true;
}

unsigned long CUIColor::QuibColorToRGB(QBCOL named) {
  unsigned long base;
  int modifier;
  if (!QuibColorToFixedColor(named, base, modifier)) return kNoColor;
  return FixedColorToRGB(base, modifier);
}

// A missing library and a missing export both count as no visual styles, which lets InitColor go
// on to the scheme name.
int CUIColor::IsVisualStyleActive() {
  HMODULE theme = LoadLibrary("uxTheme.dll");
  if (!theme) return 0;
  typedef BOOL (*IsThemeActiveFn)();
  IsThemeActiveFn active =
      reinterpret_cast<IsThemeActiveFn>(reinterpret_cast<void*>(GetProcAddress(theme, "IsThemeActive")));
  return active && active() ? 1 : 0;
}

void CUIColor::InitColor() {
  // Cleared first so that a repeated call can also turn the mode off.
  g_bHighContrast = 0;
  HIGHCONTRASTA contrast{};
  contrast.cbSize = sizeof contrast;
  if (SystemParametersInfo(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
      (contrast.dwFlags & HCF_HIGHCONTRASTON)) {
    g_bHighContrast = 1;
    // The system's own setting decides at once, without the scheme or display tests.
    return;
  }
  if (!IsVisualStyleActive() && SchemeIsHighContrast()) g_bHighContrast = 1;
  HDC screen = GetDC(nullptr);
  if (!screen) return;
  // This test can only set the flag; a deeper display leaves the scheme's answer standing.
  if (GetDeviceCaps(screen, BITSPIXEL) <= 8) g_bHighContrast = 1;
  ReleaseDC(nullptr, screen);
}

// A point is 1/72 inch, so dpi / 6 is 12 points and dpi / 8 is 9. At 96 dpi the three sizes come
// to 16, 13 (13.33 cut off) and 12 pixels.
int GetUISize() {
  HDC screen = GetDC(nullptr);
  HGDIOBJ old = SelectObject(screen, GetStockObject(SYSTEM_FIXED_FONT));
  TEXTMETRICA metrics{};
  GetTextMetricsA(screen, &metrics);
  htWin1 = metrics.tmHeight;
  SysCharWidth = metrics.tmMaxCharWidth / 2;
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  nLogPixelsY12 = dpi / 6;
  nLogPixelsY10 = dpi * 10 / 72;
  nLogPixelsY9 = dpi / 8;
  // The earlier font goes back in before the release, as the context must not be returned with a
  // changed selection.
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  return 1;
}
