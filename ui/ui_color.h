// Colours of the user interface: fixed values, system colours, the named
// UI colours (QBCOL, 1 to 116) with their lightening or darkening, and
// transparency; the process-wide high-contrast flag; and the UI size
// figures taken from the system font (GetUISize).
#ifndef QUIB_UI_UI_COLOR_H
#define QUIB_UI_UI_COLOR_H

// The number of a named UI colour: 1 to 116; 0 and higher numbers name none.
// A type of its own, so that a named colour never passes for a system
// colour's index.
enum QBCOL : int { QBCOL_NONE = 0, QBCOL_FIRST = 1, QBCOL_LAST = 116 };

class CUIColor {
 public:
  enum { UICOLOR_NOSET = 0, UICOLOR_FIXED = 1, UICOLOR_SYSTEM = 2, UICOLOR_QUIB = 3, UICOLOR_TRANSPARENT = 4 };
  // The drawable value of a colour that is not set or transparent.
  static constexpr unsigned long kNoColor = 0xFFFFFFFFul;

  CUIColor() = default;
  CUIColor(unsigned long value, int modifier);  // fixed, 0x00BBGGRR
  CUIColor(int index, int modifier);            // a Win32 system colour
  explicit CUIColor(QBCOL named);
  CUIColor(const CUIColor&) = default;
  CUIColor& operator=(const CUIColor&) = default;
  virtual ~CUIColor() = default;

  // Each setter sets the kind and its own fields, leaving the others.
  void SetFixedColor(unsigned long value, int modifier);
  void SetSysColor(int index, int modifier);
  void SetQuibColor(QBCOL named);
  void SetTransparent() { m_nType = UICOLOR_TRANSPARENT; }

  int GetColorType() const { return m_nType; }
  bool NoSet() const { return m_nType == UICOLOR_NOSET; }
  bool IsTransparent() const { return m_nType == UICOLOR_TRANSPARENT; }
  // True, with the outputs filled, only for a colour of that kind.
  bool GetFixedColor(unsigned long& value) const;
  bool GetSysColor(int& index, int& modifier) const;
  bool GetQuibColor(QBCOL& named) const;

  // The colour to draw with, 0x00BBGGRR; kNoColor when not set or
  // transparent, or for a named colour outside 1 to 116.
  unsigned long GetColor() const;

  // value moved modifier percent toward white (positive) or black
  // (negative); unchanged in high contrast or for modifier 0.
  static unsigned long FixedColorToRGB(unsigned long value, int modifier);
  // The base value and modifier of a named colour; false outside 1 to 116.
  static bool QuibColorToFixedColor(QBCOL named, unsigned long& base, int& modifier);
  static unsigned long QuibColorToRGB(QBCOL named);
  // Detects high contrast: the system's setting, the appearance scheme's
  // name when visual styles are off, a display of 8 bits or fewer.
  static void InitColor();
  static int IsHighContrastMode() { return g_bHighContrast; }
  // Whether the system draws with visual styles ("uxTheme.dll"); never here.
  static int IsVisualStyleActive();

  // Process-wide, written on the thread of the user-interface windows.
  static int g_bHighContrast;

 private:
  int m_nType = UICOLOR_NOSET;
  unsigned long m_dwFixed = 0;
  int m_nSysIndex = 0;
  int m_nModifier = 0;
  QBCOL m_nQuib = QBCOL_NONE;
};

// The UI size figures, set by GetUISize: the system font's height and half
// its widest character, and 12, 10 and 9 points in vertical pixels.
extern int htWin1;
extern int SysCharWidth;
extern int nLogPixelsY12;
extern int nLogPixelsY10;
extern int nLogPixelsY9;
// Reads them from a screen context with the fixed-pitch system font; 1.
int GetUISize();

#endif  // QUIB_UI_UI_COLOR_H
