// What the tips that draw through the Unicode text layer share: measuring
// a text in a face, the user's face for tip texts, and painting on the
// tip's client area in the tip colours with a text face and a plain face.
#ifndef QUIB_UI_TIP_TEXT_H
#define QUIB_UI_TIP_TEXT_H

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "common/win_type.h"
#include "common/text_units.h"
#include "platform/win_define.h"
#include "ui/tool_tip.h"
#include "ui/ucs_text.h"

// Keeps the start of a text that fits in kept (one unit is left for the
// end); non-zero when what is kept changes.
template <size_t N>
int TipKeepText(WCHAR (&kept)[N], const WCHAR* text) {
  WCHAR next[N] = {};
  std::memcpy(next, text, std::min<size_t>(quibtext::UnitLength(text), N - 1) * sizeof(WCHAR));
  const int changed = std::memcmp(next, kept, sizeof next);
  std::memcpy(kept, next, sizeof next);
  return changed;
}
// Keeps the face of a tip font, without the "@" of vertical text, as the
// user's face, and whether it is in use (an outline face); no font clears
// both. The same face again changes nothing.
template <size_t N>
void TipKeepFace(const LOGFONTA* font, char (&face)[N], int& inUse) {
  if (!font) {
    face[0] = 0;
    inUse = 0;
    return;
  }
  const char* name = font->lfFaceName[0] == '@' ? font->lfFaceName + 1 : font->lfFaceName;
  if (std::strcmp(name, face) == 0) return;
  inUse = CToolTip::IsTTOTFont(*font);
  std::memset(face, 0, N);
  std::strncpy(face, name, N - 1);
}
// The extent of a UTF-16 or system-code-page text in a face.
SIZE MeasureTipTextW(HUCSDC context, const LOGFONTA& face, const WCHAR* text, int units);
SIZE MeasureTipTextA(HUCSDC context, const LOGFONTA& face, const char* text);
// The tip face with the user's face in its place when that one is in use
// ("@" put before it for vertical text).
LOGFONTA TipUserFont(LOGFONTA font, const char* face, int inUse, int vertical);
// A rotated face measured upright: the extent gives run length and line
// height.
LOGFONTA TipUpright(LOGFONTA font);

// The tip's client area filled in the tip background, and a Unicode context
// on the device context with the text face selected; the plain face for key
// lines. Everything is put back when it goes.
class TipCanvas {
 public:
  TipCanvas(HWND tip, HDC dc, const LOGFONTA& textFace, const LOGFONTA& plainFace);
  ~TipCanvas();
  TipCanvas(const TipCanvas&) = delete;
  TipCanvas& operator=(const TipCanvas&) = delete;

  void UsePlain();
  SIZE ExtentW(const WCHAR* text, int units) const;
  void TextW(int x, int y, const WCHAR* text, int units);
  // The one line of a tip not widened: centred across the work area just
  // below its top, or down from its top right for vertical text.
  void OnlyLineW(const WCHAR* text, int units, int width, bool vertical);
  void TextA(int x, int y, const char* text);
  int WidthA(const char* text) const;
  // A one-pixel line in the text colour.
  void Rule(int x1, int y1, int x2, int y2);
  // The left of a text of `width` centred in box (never left of it).
  static int Centred(const RECT& box, int width);

  HDC dc;
  HUCSDC context;
  RECT client{};
  // The client area less a pixel at the top and the bottom.
  RECT work{};
  COLORREF back;
  COLORREF ink;

 private:
  HANDLE text_;
  HANDLE plain_;
  HANDLE old_;
};

#endif  // QUIB_UI_TIP_TEXT_H
