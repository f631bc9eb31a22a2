#include "clickpalette/mf_gdi.h"

#include "clickpalette/cm_conf.h"
#include "clickpalette/mf_mfc.h"

namespace {

const struct {
  int index;
  const char* key;
  COLORREF fallback;
} kSysColours[] = {
    {5, "Window", 0xFFFFFF}, {8, "WindowText", 0},      {23, "InfoText", 0},
    {24, "InfoBk", 0xE1FFFF}, {26, "HotLight", 0x800000},
};

}  // namespace

COLORREF GetSysColor(int index) {
  for (const auto& c : kSysColours) {
    if (c.index != index) continue;
    CWinApp* app = AfxGetApp();
    unsigned long value = c.fallback;
    Cmcnf_GetULong(app ? &app->m_Config : nullptr, "DuvOde/SysColor", c.key, c.fallback, &value);
    return static_cast<COLORREF>(value);
  }
  return 0;
}

XHDC::XHDC()
    : m_pWidget(nullptr),
      m_pBitmap(nullptr),
      m_pFont(nullptr),
      m_bUnderline(0),
      m_nBrushColour(GetSysColor(24)),
      m_nTextColour(GetSysColor(23)),
      m_nBkColour(GetSysColor(24)),
      m_nBkMode(2),
      m_nOriginX(0),
      m_nOriginY(0),
      m_nTextAlign(0),
      m_nPenStyle(0),
      m_nPenWidth(1),
      m_nPenColour(GetSysColor(23)),
      m_nCurX(0),
      m_nCurY(0) {}

// The context owns nothing that DeleteDC does not release.
XHDC::~XHDC() {}
