/*
 * Measures and draws the text of tips through the UCS font calls, turning narrow strings into wide
 * ones first. The free functions measure with a font made for that one call or adjust a font
 * description. TipCanvas paints the background and keeps two fonts and a drawing context ready
 * until it is destroyed.
 */
#include "ui/tip_text.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/core/dual_string.h"
#include "platform/windows.h"
#include "ui/ui_draw.h"

SIZE MeasureTipTextW(HUCSDC context, const LOGFONTA& face, const WCHAR* text, int units) {
  HANDLE font = UCSCreateFontIndirect(context, &face);
  HANDLE old = UCSSelectFont(context, font);
  SIZE size{};
  UCSGetTextExtentPoint32W(context, text, units, &size);
  // The old font goes back first, so that the temporary one is no longer selected when it is
  // deleted.
  UCSSelectFont(context, old);
  UCSDeleteFont(context, font);
  return size;
}

SIZE MeasureTipTextA(HUCSDC context, const LOGFONTA& face, const char* text) {
  const std::u16string wide = CDualString(text).GetStringW();
  return MeasureTipTextW(context, face, reinterpret_cast<const WCHAR*>(wide.c_str()), static_cast<int>(wide.size()));
}

LOGFONTA TipUserFont(LOGFONTA font, const char* face, int inUse, int vertical) {
  if (inUse && face && face[0]) {
    std::string name = face;
    // A leading @ names the face variant for vertical text, so MS Gothic becomes @MS Gothic. A
    // name already marked is left alone, and one too long for the field is cut with its terminator
    // kept.
    if (vertical && name[0] != '@') name = "@" + name;
    std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
    std::strncpy(font.lfFaceName, name.c_str(), sizeof font.lfFaceName - 1);
  }
  return font;
}

LOGFONTA TipUpright(LOGFONTA font) {
  // 2700 is 270 degrees in tenths. The rotation is dropped for @ faces alone; other fonts keep it.
  if (font.lfEscapement == 2700 && font.lfFaceName[0] == '@') font.lfEscapement = 0;
  return font;
}

TipCanvas::TipCanvas(HWND tip, HDC target, const LOGFONTA& textFace, const LOGFONTA& plainFace)
    : dc(target), back(GetSysColor(COLOR_INFOBK)), ink(GetSysColor(COLOR_INFOTEXT)) {
  GetClientRect(tip, &client);
  DrawRect(dc, back, back, &client);
  work = client;
  ++work.top;
  --work.bottom;
  context = UCSCreateDCU(dc);
  UCSSetTextColor(context, ink);
  UCSSetBkMode(context, TRANSPARENT);
  UCSSetTextAlign(context, 0);
  text_ = UCSCreateFontIndirect(context, &textFace);
  plain_ = UCSCreateFontIndirect(context, &plainFace);
  old_ = UCSSelectFont(context, text_);
}

TipCanvas::~TipCanvas() {
  // Undoes the constructor in reverse: the fonts must be deselected before they are deleted, and
  // the context goes last. dc stays the caller's to release.
  UCSSelectFont(context, old_);
  UCSDeleteFont(context, text_);
  UCSDeleteFont(context, plain_);
  UCSDeleteDCU(context);
}

// Lasts for the rest of the canvas's life. Extents are taken with the selected font, so plain text
// has to be measured after this call.
void TipCanvas::UsePlain() { UCSSelectFont(context, plain_); }

SIZE TipCanvas::ExtentW(const WCHAR* text, int units) const {
  SIZE size{};
  UCSGetTextExtentPoint32W(context, text, units, &size);
  return size;
}

void TipCanvas::TextW(int x, int y, const WCHAR* text, int units) { UCSTextOutW(context, x, y, text, units); }

void TipCanvas::OnlyLineW(const WCHAR* text, int units, int width, bool vertical) {
  if (!vertical) {
    TextW(Centred(work, width), work.top + 1, text, units);
  } else {
    TextW(work.right - 2, work.top + 2, text, units);
  }
}

void TipCanvas::TextA(int x, int y, const char* text) {
  const std::u16string wide = CDualString(text).GetStringW();
  UCSTextOutW(context, x, y, reinterpret_cast<const WCHAR*>(wide.c_str()), static_cast<int>(wide.size()));
}

int TipCanvas::WidthA(const char* text) const {
  const std::u16string wide = CDualString(text).GetStringW();
  return ExtentW(reinterpret_cast<const WCHAR*>(wide.c_str()), static_cast<int>(wide.size())).cx;
}

void TipCanvas::Rule(int x1, int y1, int x2, int y2) {
  HPEN pen = CreatePen(PS_SOLID, 1, ink);
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, x1, y1, nullptr);
  // LineTo leaves out its end point, so the pixel at x2, y2 is not drawn.
  LineTo(dc, x2, y2);
  SelectObject(dc, old);
  DeleteObject(pen);
}

int TipCanvas::Centred(const RECT& box, int width) {
  // A box from 0 to 100 puts a width of 40 at 30; a width of 120 starts at the left edge instead
  // of at -10.
  return box.left + std::max(0, static_cast<int>((box.right - box.left - width) / 2));
}
