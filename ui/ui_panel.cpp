/*
 * Gives a layout window its panels: rectangles that paint a background and borders, carry text
 * attributes and track the mouse, plus a compound panel that owns children and forwards calls to
 * them. Text colour, font size, face and id left unset are looked up through the parent chain at
 * each query. Margins, paddings and font sizes stay in their own units until they are converted to
 * pixels. Timers, capture and repainting go through the attached layout window and return 0 while
 * there is none. A style update climbs the parents to find the style manager, and a rule given to
 * a panel is merged over what it already has.
 */
#include "ui/ui_panel.h"

#include <algorithm>
#include <cstring>

#include "platform/cm_wcs.h"
#include "platform/windows.h"
#include "ui/ucs_text.h"
#include "ui/ui_layout_wnd.h"

// Vertical dots per inch, read once by calcValueToPixel and shared by all panels; 0 means not read
// yet.
int CUIPanel::s_nLogPixelsY = 0;

namespace {

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// A caption in the system code page as UTF-16; empty when it converts to
// nothing.
std::u16string Widen(const char* text) {
  if (!text) return std::u16string();
  // With a length of -1 the count includes the terminating null, so 1 means an empty text and 0 a
  // failed conversion.
  const int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  if (n <= 1) return std::u16string();
  std::u16string wide(static_cast<size_t>(n), u'\0');
  const int got = MultiByteToWideChar(CP_ACP, 0, text, -1, reinterpret_cast<LPWSTR>(wide.data()), n);
  if (got <= 1) return std::u16string();
  // Drops the terminator the conversion wrote: "AB" gives a count of 3 and a string of 2
  // characters.
  wide.resize(static_cast<size_t>(got - 1));
  return wide;
}

}  // namespace

// Only the caption buffer is owned. The parent, the layout window and the reference font are
// borrowed and stay with their owners.
CUIPanel::~CUIPanel() { delete[] m_pwszCaption; }

int CUIPanel::Create(const RECT* rect, CUIPanel* parent, DWORD id) {
  if (!rect) return 0;
  // This already runs RecalcLayout, before the new parent and id are in place, so layout code must
  // not count on them here.
  SetRect(rect);
  SetParent(parent);
  SetID(id);
  // Kept as the smallest size FitToClient may give the panel.
  m_rcDefault = *rect;
  return 1;
}

// A null rectangle keeps the present one but still runs the layout again.
int CUIPanel::SetRect(const RECT* rect) {
  if (rect) m_rcPanel = *rect;
  RecalcLayout();
  return 1;
}

int CUIPanel::GetRect(RECT* rect) {
  if (rect) *rect = m_rcPanel;
  return 1;
}

// A fused panel is not hit itself, so a search through its compound ends at the compound instead.
// The right and bottom edges lie outside the rectangle.
int CUIPanel::PtInRect(POINT point) {
  return IsVisible(0) && !IsFusion() && ::PtInRect(&m_rcPanel, point) ? 1 : 0;
}

// Without recursive only the panel's own flag counts, so a panel inside a hidden parent still
// reports 1; with it every ancestor must be shown too.
int CUIPanel::IsVisible(int recursive) {
  if (!(m_dwPanelFlags & UIPANEL_SHOWN)) return 0;
  if (recursive && m_pParent && !m_pParent->IsVisible(recursive)) return 0;
  return 1;
}

int CUIPanel::Show(int show) {
  m_dwPanelFlags = show ? (m_dwPanelFlags | UIPANEL_SHOWN) : (m_dwPanelFlags & ~UIPANEL_SHOWN);
  return 1;
}

int CUIPanel::IsFusion() { return (m_dwPanelFlags & UIPANEL_FUSION) ? 1 : 0; }

int CUIPanel::Fusion(int fusion) {
  m_dwPanelFlags = fusion ? (m_dwPanelFlags | UIPANEL_FUSION) : (m_dwPanelFlags & ~UIPANEL_FUSION);
  return 1;
}

int CUIPanel::GetFlex() { return m_nFlex; }
int CUIPanel::SetFlex(int flex) {
  m_nFlex = flex;
  return 1;
}

int CUIPanel::SetColor(const CUIColor& colour) {
  m_color = colour;
  return 1;
}

// An unset colour comes from the nearest ancestor that has one; if none has, the result is itself
// unset.
CUIColor CUIPanel::GetColor() {
  if (m_color.NoSet() && m_pParent) return m_pParent->GetColor();
  return m_color;
}

int CUIPanel::SetBorderStyle(DWORD sides) {
  m_dwBorderStyle = sides;
  return 1;
}
DWORD CUIPanel::GetBorderStyle() { return m_dwBorderStyle; }

int CUIPanel::SetBorderColor(const CUIColor& colour) { return m_fillBorder.SetFillColor(colour) ? 1 : 0; }

CUIColor CUIPanel::GetBorderColor() {
  CUIColor colour;
  m_fillBorder.GetFillColor(colour);
  return colour;
}

namespace {
// Writes only the sides that are present and leaves the others as they were, so the caller passes
// a zeroed RECT: left and top then give {1, 1, 0, 0}.
int SidesToSize(DWORD sides, RECT* size) {
  if (!size) return 0;
  if (sides & UIBORDER_LEFT) size->left = 1;
  if (sides & UIBORDER_TOP) size->top = 1;
  if (sides & UIBORDER_RIGHT) size->right = 1;
  if (sides & UIBORDER_BOTTOM) size->bottom = 1;
  return 1;
}
}  // namespace

int CUIPanel::GetBorderSize(RECT* size) { return SidesToSize(m_dwBorderStyle, size); }

int CUIPanel::SetInnerBorderStyle(DWORD sides) {
  m_dwInnerBorderStyle = sides;
  return 1;
}
DWORD CUIPanel::GetInnerBorderStyle() { return m_dwInnerBorderStyle; }
int CUIPanel::SetInnerBorderColor(const CUIColor& colour) {
  return m_fillInnerBorder.SetFillColor(colour) ? 1 : 0;
}
CUIColor CUIPanel::GetInnerBorderColor() {
  CUIColor colour;
  m_fillInnerBorder.GetFillColor(colour);
  return colour;
}
int CUIPanel::GetInnerBorderSize(RECT* size) { return SidesToSize(m_dwInnerBorderStyle, size); }

int CUIPanel::SetBkColor(COLORREF rgb) {
  return m_fillBk.SetFillColor(CUIColor(static_cast<unsigned long>(rgb), 0)) ? 1 : 0;
}

int CUIPanel::SetBkImage(const char* path) { return m_fillBk.SetFillImage(path, 1) ? 1 : 0; }

// The base panel has no content to make room for, so FitToClient falls back to the default size.
int CUIPanel::GetMinimumClientSize(SIZE* size) {
  if (size) *size = SIZE{0, 0};
  return 1;
}

int CUIPanel::GetClientRect(RECT* rect, int noPadding) { return calcPanelRectToClientRect(&m_rcPanel, rect, noPadding); }

// The rectangle is in client coordinates of the layout window, as m_rcPanel is; null stands for
// the whole panel.
int CUIPanel::InvalidateRect(const RECT* rect) {
  HWND window = GetParentWnd();
  if (!window) return 0;
  return ::InvalidateRect(window, rect ? rect : &m_rcPanel, TRUE);
}

// Keeps its own copy of the text; null leaves the panel without a caption. The old buffer is
// released before the copy is made, so text must not be the pointer GetCaption returned.
int CUIPanel::SetCaption(const WCHAR* text, int redraw) {
  delete[] m_pwszCaption;
  m_pwszCaption = nullptr;
  if (!text) return 1;
  const size_t n = wcslen(text);
  m_pwszCaption = new WCHAR[n + 1];
  std::memcpy(m_pwszCaption, text, n * sizeof(WCHAR));
  m_pwszCaption[n] = 0;
  if (redraw) InvalidateRect(nullptr);
  return 1;
}

int CUIPanel::SetCaption(const char* text, int redraw) {
  const std::u16string wide = Widen(text);
  // Empty or unconvertible text is refused and the old caption stays; removing a caption takes the
  // wide overload with null.
  if (wide.empty()) return 0;
  return SetCaption(reinterpret_cast<const WCHAR*>(wide.c_str()), redraw);
}

const WCHAR* CUIPanel::GetCaption() { return m_pwszCaption; }

int CUIPanel::IsSameCaption(const WCHAR* text) {
  // Two missing captions count as the same, but a missing one differs from an empty one.
  if (!text || !m_pwszCaption) return !text && !m_pwszCaption;
  return wcscmp(text, m_pwszCaption) == 0;
}

int CUIPanel::IsSameCaption(const char* text) {
  const std::u16string wide = Widen(text);
  if (wide.empty()) return 0;
  return IsSameCaption(reinterpret_cast<const WCHAR*>(wide.c_str()));
}

int CUIPanel::SetImage(const char*, int, int) { return 0; }

// kUIAny matches anything in its position, yet a request made up only of kUIAny finds nothing
// rather than the first panel.
CUIPanel* CUIPanel::GetSpecificPanel(DWORD type, DWORD classId, DWORD id) {
  if (type == kUIAny && classId == kUIAny && id == kUIAny) return nullptr;
  if (type != kUIAny && type != GetUIType()) return nullptr;
  if (classId != kUIAny && classId != GetClassID()) return nullptr;
  // GetID falls back to the parent, so a panel without an id of its own answers to its ancestor's
  // id. That lets a caller find a child by its type and the id of the compound around it.
  if (id != kUIAny && id != GetID()) return nullptr;
  return this;
}

// Changes only the lower limit for FitToClient; the panel keeps its present rectangle.
int CUIPanel::SetDefRect(const RECT* rect) {
  if (rect) m_rcDefault = *rect;
  return 1;
}
int CUIPanel::GetDefRect(RECT* rect) {
  if (rect) *rect = m_rcDefault;
  return 1;
}

int CUIPanel::GetSize(SIZE* size) {
  if (size) *size = SIZE{Width(m_rcPanel), Height(m_rcPanel)};
  return 1;
}

int CUIPanel::SetSize(const SIZE* size) {
  if (!size) return 0;
  // The top left corner stays where it is, and going through SetRect runs the layout for the new
  // size.
  RECT r{m_rcPanel.left, m_rcPanel.top, m_rcPanel.left + size->cx, m_rcPanel.top + size->cy};
  return SetRect(&r);
}

int CUIPanel::SetMargin(const CUIMargin& margin) {
  m_margin = margin;
  return 1;
}
int CUIPanel::GetMargin(CUIMargin* margin) {
  if (margin) *margin = m_margin;
  return 1;
}
// Converted anew at each call, so a margin in em follows later changes of the font size or ratio.
int CUIPanel::GetMarginPixel(RECT* pixels) {
  if (!pixels) return 0;
  *pixels = RECT{calcValueToPixel(m_margin.left), calcValueToPixel(m_margin.top), calcValueToPixel(m_margin.right),
                 calcValueToPixel(m_margin.bottom)};
  return 1;
}
int CUIPanel::SetPadding(const CUIMargin& padding) {
  m_padding = padding;
  return 1;
}
int CUIPanel::GetPadding(CUIMargin* padding) {
  if (padding) *padding = m_padding;
  return 1;
}
int CUIPanel::GetPaddingPixel(RECT* pixels) {
  if (!pixels) return 0;
  *pixels = RECT{calcValueToPixel(m_padding.left), calcValueToPixel(m_padding.top),
                 calcValueToPixel(m_padding.right), calcValueToPixel(m_padding.bottom)};
  return 1;
}

int CUIPanel::SetTextVertical(int) { return 0; }
int CUIPanel::IsTextVertical() { return 0; }

int CUIPanel::SetFontSize(const CUIValue& size) {
  m_fontSize = size;
  return 1;
}

// Unset: the reference font's height (undone of the zoom, which is applied
// again when fonts are made), else the parent's. In em: a share of the
// parent's size in its unit. Else the own value.
CUIValue CUIPanel::GetFontSize() {
  if (m_fontSize.NoSet()) {
    if (m_hRefFont) {
      const int ratio = GetFontRatio();
      // A reference height of 24 at a ratio of 150 gives 16, and applying the ratio later brings
      // it back to 24. A ratio of 0 or less is left out to avoid the division.
      return CUIValue(ratio <= 0 ? m_nRefFontHeight : m_nRefFontHeight * 100 / ratio, CUIValue::UIMT_PIXEL);
    }
    return m_pParent ? m_pParent->GetFontSize() : CUIValue();
  }
  if (m_fontSize.GetType() == CUIValue::UIMT_EM) {
    if (!m_pParent) return CUIValue();
    const CUIValue parent = m_pParent->GetFontSize();
    if (parent.NoSet()) return parent;
    // Em values are held in hundredths: 150 against a parent's 12 gives 18 in the parent's unit,
    // with any fraction cut off.
    const double share = static_cast<double>(m_fontSize.GetValue()) / 100.0 * parent.GetValue();
    return CUIValue(static_cast<int>(share), parent.GetType());
  }
  return m_fontSize;
}

// GetFontSize turns an em size into the parent's unit first. This matters because the em case of
// calcValueToPixel calls this method, and an em value passed on here would recurse without end.
// The font ratio is not applied yet.
int CUIPanel::GetFontPixelSize() { return calcValueToPixel(GetFontSize()); }

int CUIPanel::SetFont(const char* face) {
  if (!face) return 0;
  m_strFont = face;
  return 1;
}

const char* CUIPanel::GetFont() {
  if (!m_strFont.empty()) return m_strFont.c_str();
  // A reference font stands before the parent's face; it has no name to give here, so the answer
  // is null.
  if (m_hRefFont) return nullptr;
  return m_pParent ? m_pParent->GetFont() : nullptr;
}

int CUIPanel::SetFontRatio(int ratio) {
  m_nFontRatio = ratio;
  return 1;
}
int CUIPanel::GetFontRatio() { return m_nFontRatio; }

// Only the handle is kept, so the font must outlive its use here. Its height is measured at once,
// on the screen's device context when no window is attached, and stays 0 when the metrics cannot
// be read.
int CUIPanel::SetRefFont(HFONT font) {
  m_hRefFont = font;
  m_nRefFontHeight = 0;
  if (!font) return 1;
  HWND window = GetParentWnd();
  HDC dc = ::GetDC(window);
  HUCSDC text = UCSCreateDCU(dc);
  HANDLE old = UCSSelectFont(text, font);
  TEXTMETRICA metrics{};
  if (UCSGetTextMetrics(text, &metrics)) m_nRefFontHeight = metrics.tmHeight;
  // The former font goes back before the contexts are released, so the caller's font is not left
  // selected.
  UCSSelectFont(text, old);
  UCSDeleteDCU(text);
  ::ReleaseDC(window, dc);
  return 1;
}
HFONT CUIPanel::GetRefFont() { return m_hRefFont; }

DWORD CUIPanel::GetUIType() const { return m_nUIType; }

int CUIPanel::SetID(DWORD id) {
  m_nID = id;
  return 1;
}
// An id of 0 means none of its own, and the parent's is used.
DWORD CUIPanel::GetID() {
  if (m_nID != 0) return m_nID;
  return m_pParent ? m_pParent->GetID() : 0;
}
int CUIPanel::SetClassID(DWORD classId) {
  m_nClassID = classId;
  return 1;
}
DWORD CUIPanel::GetClassID() const { return m_nClassID; }

int CUIPanel::SetPseudoID(DWORD state) {
  if (state == m_nPseudoID) return 1;
  // Stored before the update, because the style manager is handed only the panel and has to be
  // able to read the new state from it.
  m_nPseudoID = state;
  UpdateStyle(0);
  return 1;
}
DWORD CUIPanel::GetPseudoID() const { return m_nPseudoID; }

// Only what the rule sets is taken over. A background set by one rule therefore stays until a
// later rule or setter replaces it.
int CUIPanel::SetStyle(const CUIStyle* s) {
  if (!s) return 0;
  // A gradation needs both colours and a pattern, a halftone both colours; a rule that gives only
  // part of them leaves the fill alone.
  const bool gradation = !s->m_bkGradColor1.NoSet() && !s->m_bkGradColor2.NoSet() && s->m_nBkGradPattern != -1;
  const bool halftone = !s->m_bkHalftoneColor1.NoSet() && !s->m_bkHalftoneColor2.NoSet();
  // Each kind the rule gives replaces the one before it, the last winning.
  if (!s->m_bkColor.NoSet()) m_fillBk.SetFillColor(s->m_bkColor);
  if (!s->m_strBkImage.empty()) m_fillBk.SetFillImage(s->m_strBkImage.c_str(), 1);
  if (gradation) m_fillBk.SetFillGradation(s->m_bkGradColor1, s->m_bkGradColor2, s->m_nBkGradPattern);
  if (halftone) m_fillBk.SetFillHalftone(s->m_bkHalftoneColor1, s->m_bkHalftoneColor2);
  if (!s->m_color.NoSet()) m_color = s->m_color;
  // -1 means the rule says nothing about borders, while 0 is a real value that removes them.
  if (s->m_nBorderStyle != -1) m_dwBorderStyle = static_cast<DWORD>(s->m_nBorderStyle);
  if (!s->m_borderColor.NoSet()) m_fillBorder.SetFillColor(s->m_borderColor);
  if (!s->m_borderGradColor1.NoSet() && !s->m_borderGradColor2.NoSet() && s->m_nBorderGradPattern != -1) {
    m_fillBorder.SetFillGradation(s->m_borderGradColor1, s->m_borderGradColor2, s->m_nBorderGradPattern);
  }
  if (s->m_nInnerBorderStyle != -1) m_dwInnerBorderStyle = static_cast<DWORD>(s->m_nInnerBorderStyle);
  if (!s->m_innerBorderColor.NoSet()) m_fillInnerBorder.SetFillColor(s->m_innerBorderColor);
  if (!s->m_margin.NoSet()) m_margin = s->m_margin;
  if (!s->m_padding.NoSet()) m_padding = s->m_padding;
  if (!s->m_strFontFamily.empty()) m_strFont = s->m_strFontFamily;
  if (!s->m_fontSize.NoSet()) m_fontSize = s->m_fontSize;
  return 1;
}

// Links upward only. AddPanel is what also enters the child in the compound's list.
int CUIPanel::SetParent(CUIPanel* parent) {
  m_pParent = parent;
  return 1;
}
CUIPanel* CUIPanel::GetParent() { return m_pParent; }

// The window is the layout window the panel is attached to, not something taken from the parent
// panel.
HWND CUIPanel::GetParentWnd() { return m_pLayoutWnd ? m_pLayoutWnd->m_hWnd : nullptr; }

// A plain panel has no manager, so the search climbs until an ancestor supplies one and otherwise
// ends in null.
CUIStyleManager* CUIPanel::GetStyleManager() { return m_pParent ? m_pParent->GetStyleManager() : nullptr; }

int CUIPanel::UpdateStyle(int) {
  CUIStyleManager* manager = GetStyleManager();
  return manager && manager->ReflectStyle(this) ? 1 : 0;
}

// Sizes the panel to its content plus padding, but not below the default size. With the left edge
// at 10, a padding of 4 on each side and a content width of 50, the client area runs from 14 to 64
// and the panel from 10 to 68. That width of 58 wins over a default of 40.
int CUIPanel::FitToClient(int) {
  const RECT d = m_rcDefault;
  SIZE m{};
  GetMinimumClientSize(&m);
  RECT c{};
  GetClientRect(&c, 0);
  c.right = c.left + m.cx;
  c.bottom = c.top + m.cy;
  RECT p{};
  calcClientRectToPanelRect(&c, &p);
  p.right = p.left + std::max(Width(d), Width(p));
  p.bottom = p.top + std::max(Height(d), Height(p));
  return SetRect(&p);
}

// The hook SetRect calls after each change; a plain panel has nothing to arrange.
int CUIPanel::RecalcLayout() { return 1; }
int CUIPanel::AdjustRect() { return 1; }

LRESULT CUIPanel::SendMessageA(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND window = GetParentWnd();
  return window ? ::SendMessageA(window, message, wParam, lParam) : 0;
}

BOOL CUIPanel::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND window = GetParentWnd();
  return window ? ::PostMessage(window, message, wParam, lParam) : 0;
}

int CUIPanel::AttachLayoutWnd(CUILayoutWnd* window) {
  m_pLayoutWnd = window;
  return 1;
}

int CUIPanel::DetachLayoutWnd() {
  if (m_nHoverTimer) {
    // Must come before the layout window is forgotten, since KillTimer reaches the timer only
    // through it.
    KillTimer(m_nHoverTimer);
    m_nHoverTimer = 0;
  }
  // Set directly rather than through SetPseudoID, so no style update runs while the panel is being
  // detached.
  m_nPseudoID = UIPS_NORMAL;
  m_bWindowShown = 0;
  m_nFontRatio = 100;
  m_hRefFont = nullptr;
  m_nRefFontHeight = 0;
  m_pLayoutWnd = nullptr;
  return 1;
}

CUILayoutWnd* CUIPanel::GetLayoutWnd() { return m_pLayoutWnd; }

int CUIPanel::OnPaint(HDC dc) {
  if (!IsVisible(0)) return 0;
  m_fillBk.Fill(dc, &m_rcPanel);
  if (m_dwBorderStyle && m_fillBorder.GetFillType() != CUIFill::UIFILL_NONE) {
    drawBorder(dc, &m_rcPanel, m_dwBorderStyle, 1, m_fillBorder);
  }
  if (m_dwInnerBorderStyle && m_fillInnerBorder.GetFillType() != CUIFill::UIFILL_NONE) {
    RECT inner = m_rcPanel;
    // The inner border lies one pixel inside the panel's edge, whether or not an outer border is
    // drawn.
    InflateRect(&inner, -1, -1);
    drawBorder(dc, &inner, m_dwInnerBorderStyle, 1, m_fillInnerBorder);
  }
  return 1;
}

CUIPanel* CUIPanel::FindPanel(POINT point) { return PtInRect(point) ? this : nullptr; }

int CUIPanel::OnLButtonDown(UINT, LPARAM) { return 0; }
int CUIPanel::OnLButtonUp(UINT, LPARAM) { return 0; }

int CUIPanel::OnMouseMove(UINT, LPARAM) {
  // A running timer means the mouse is already known to be over the panel, so OnMouseOver(1) comes
  // once per visit. OnTimer notices the mouse leaving by polling the cursor.
  if (m_nHoverTimer == 0) {
    m_nHoverTimer = SetTimer(UIPANEL_HOVER_TIMER, UIPANEL_HOVER_MS);
    OnMouseOver(1);
  }
  return 1;
}

int CUIPanel::OnMouseOver(int) { return 0; }

int CUIPanel::OnTimer(DWORD key) {
  // 0 is also the value of m_nHoverTimer when no timer runs, so it is ruled out before the
  // comparison. Other keys are ignored.
  if (key == 0 || key != m_nHoverTimer) return 1;
  POINT cursor{};
  ::GetCursorPos(&cursor);
  // The cursor arrives in screen coordinates, the panel's rectangle is in those of the layout
  // window.
  ScreenToClient(&cursor);
  // Tests the bare rectangle, so hiding or fusing the panel under the cursor does not by itself
  // end the hover.
  if (!::PtInRect(&m_rcPanel, cursor)) {
    OnMouseOver(0);
    KillTimer(m_nHoverTimer);
    m_nHoverTimer = 0;
  }
  return 1;
}

int CUIPanel::OnShowWindow(UINT show, LPARAM) {
  m_bWindowShown = static_cast<int>(show);
  return 0;
}

int CUIPanel::calcPanelRectToClientRect(const RECT* in, RECT* out, int noPadding) {
  if (!in || !out) return 0;
  // Working on a copy lets in and out be the same rectangle.
  RECT r = *in;
  if (!noPadding) {
    RECT pad{};
    GetPaddingPixel(&pad);
    r.left += pad.left;
    r.top += pad.top;
    r.right -= pad.right;
    r.bottom -= pad.bottom;
  }
  // An empty client area sits at the right and bottom edge.
  if (r.right < r.left) r.left = r.right;
  if (r.bottom < r.top) r.top = r.bottom;
  // Coordinates left of or above the window's origin are cut to 0: without padding, a panel from
  // -5 to 20 has a client area from 0 to 20.
  r.left = std::max<LONG>(r.left, 0);
  r.top = std::max<LONG>(r.top, 0);
  r.right = std::max<LONG>(r.right, 0);
  r.bottom = std::max<LONG>(r.bottom, 0);
  *out = r;
  return 1;
}

// Adds the padding back around a client area: 14 to 64 with a padding of 4 becomes 10 to 68. A
// direction without extent gets no padding and stays empty, so this does not undo
// calcPanelRectToClientRect in every case.
int CUIPanel::calcClientRectToPanelRect(const RECT* in, RECT* out) {
  if (!in || !out) return 0;
  RECT pad{};
  GetPaddingPixel(&pad);
  RECT r{};
  if (Width(*in) > 0) {
    r.left = in->left - pad.left;
    r.right = in->right + pad.right;
  } else {
    r.left = r.right = in->left;
  }
  if (Height(*in) > 0) {
    r.top = in->top - pad.top;
    r.bottom = in->bottom + pad.bottom;
  } else {
    r.top = r.bottom = in->top;
  }
  *out = r;
  return 1;
}

int CUIPanel::calcClientSizeToPanelSize(const SIZE* in, SIZE* out) {
  if (!in || !out) return 0;
  // Only the size matters, so the area is placed at the origin: 50 by 0 with a padding of 4 on
  // each side gives 58 by 0.
  const RECT client{0, 0, in->cx, in->cy};
  RECT panel{};
  calcClientRectToPanelRect(&client, &panel);
  *out = SIZE{Width(panel), Height(panel)};
  return 1;
}

int CUIPanel::calcValueToPixel(const CUIValue& value) {
  switch (value.GetType()) {
    case CUIValue::UIMT_PIXEL:
      return value.GetValue();
    case CUIValue::UIMT_POINT: {
      // If no device context can be had, the value stays 0, the result is 0 and the next call
      // tries again.
      if (s_nLogPixelsY == 0) {
        HWND window = GetParentWnd();
        HDC dc = ::GetDC(window);
        if (dc) {
          s_nLogPixelsY = GetDeviceCaps(dc, LOGPIXELSY);
          ::ReleaseDC(window, dc);
        }
      }
      // Points are held in tenths: 90 is 9 points, which at 96 dots per inch makes 12 pixels.
      return static_cast<int>(value.GetValue() / 10.0 * s_nLogPixelsY / 72.0);
    }
    case CUIValue::UIMT_EM: {
      // The font ratio enters only for em values. A font of 20 pixels at a ratio of 150 counts as
      // 30, so 50 hundredths of an em make 15 pixels.
      const int size = GetFontPixelSize() * GetFontRatio() / 100;
      return static_cast<int>(value.GetValue() / 100.0 * size);
    }
    default:
      return 0;
  }
}

int CUIPanel::drawBorder(HDC dc, const RECT* rect, DWORD sides, int width, CUIFill& fill) {
  if (!rect) return 0;
  // The band to paint is rect without this inner part. With only the bottom side and a width of 1,
  // a rectangle of 100 by 20 leaves the lowest row.
  RECT inner = *rect;
  if (sides & UIBORDER_LEFT) inner.left += width;
  if (sides & UIBORDER_TOP) inner.top += width;
  if (sides & UIBORDER_RIGHT) inner.right -= width;
  if (sides & UIBORDER_BOTTOM) inner.bottom -= width;
  HRGN band = CreateRectRgnIndirect(rect);
  HRGN hole = CreateRectRgnIndirect(&inner);
  CombineRgn(band, band, hole, RGN_DIFF);
  // The device context takes a copy of the region, so both regions still have to be deleted below.
  SelectClipRgn(dc, band);
  // Through the clip, so that a gradation runs over the whole panel.
  fill.Fill(dc, &m_rcPanel);
  // Removes clipping altogether; a clip region the caller had selected is not put back.
  SelectClipRgn(dc, nullptr);
  DeleteObject(hole);
  DeleteObject(band);
  return 1;
}

int CUIPanel::RePaint() { return m_pLayoutWnd ? m_pLayoutWnd->RePaint() : 0; }

// The layout window keeps the timers by panel and key. The returned key is the one OnTimer
// compares and KillTimer needs; 0 means no timer.
DWORD CUIPanel::SetTimer(DWORD key, UINT ms) { return m_pLayoutWnd ? m_pLayoutWnd->SetPanelTimer(this, key, ms) : 0; }

int CUIPanel::KillTimer(DWORD key) { return m_pLayoutWnd ? m_pLayoutWnd->KillPanelTimer(this, key) : 0; }

int CUIPanel::SetCapture() {
  if (!m_pLayoutWnd) return 0;
  m_pLayoutWnd->SetPanelCapture(this);
  return 1;
}

// Names no panel, so it ends the layout window's panel capture whichever panel asked for it.
int CUIPanel::ReleaseCapture() { return m_pLayoutWnd ? m_pLayoutWnd->ReleasePanelCapture() : 0; }

int CUIPanel::ScreenToClient(POINT* point) { return m_pLayoutWnd ? m_pLayoutWnd->ScreenToClient(point) : 0; }

HANDLE CUIPanel::CreateFixedFontIndirect(void* textContext, LONG height, int vertical, const char* face) {
  // "ＭＳ 明朝" in the library's code page.
  static const char kMincho[] = "\x82\x6C\x82\x72 \x96\xBE\x92\xA9";
  LOGFONTA lf{};
  // A negative height asks for the character height without the internal leading; callers pass it
  // as a positive number.
  lf.lfHeight = -height;
  lf.lfCharSet = SHIFTJIS_CHARSET;
  lf.lfPitchAndFamily = FIXED_PITCH;
  const char* name = face ? face : kMincho;
  if (vertical) {
    // The angle is in tenths of a degree, so the line runs downwards at 270 degrees. The '@'
    // before the face name selects the glyphs turned for vertical writing.
    lf.lfEscapement = 2700;
    lf.lfFaceName[0] = '@';
    // One place less, because '@' already takes the first; the limit includes the terminator.
    lstrcpyn(lf.lfFaceName + 1, name, LF_FACESIZE - 1);
  } else {
    lstrcpyn(lf.lfFaceName, name, LF_FACESIZE);
  }
  return UCSCreateFontIndirect(static_cast<HUCSDC>(textContext), &lf);
}

// ---------------------------------------------------------------------------

CUICompoundPanel::~CUICompoundPanel() {
  // The compound owns what AddPanel was given, so a child must come from new and belong to one
  // compound only.
  for (CUIPanel* child : m_vecPanels) delete child;
}

CUIPanel* CUICompoundPanel::GetSpecificPanel(DWORD type, DWORD classId, DWORD id) {
  // Saves walking the whole tree for a request that no panel answers.
  if (type == kUIAny && classId == kUIAny && id == kUIAny) return nullptr;
  // The compound itself comes before its children, and each child's subtree is searched before the
  // next child.
  if (CUIPanel* self = CUIPanel::GetSpecificPanel(type, classId, id)) return self;
  for (CUIPanel* child : m_vecPanels) {
    if (!child) continue;
    if (CUIPanel* found = child->GetSpecificPanel(type, classId, id)) return found;
  }
  return nullptr;
}

int CUICompoundPanel::SetFontRatio(int ratio) {
  CUIPanel::SetFontRatio(ratio);
  for (CUIPanel* child : m_vecPanels) {
    // The ratio is not inherited on query as the font size is, so each child needs its own copy.
    if (child) child->SetFontRatio(ratio);
  }
  return 1;
}

int CUICompoundPanel::SetPseudoID(DWORD state) {
  CUIPanel::SetPseudoID(state);
  for (CUIPanel* child : m_vecPanels) {
    // Fused children act as part of the compound and take its state; the others keep the state of
    // their own.
    if (child && child->IsFusion()) child->SetPseudoID(state);
  }
  return 1;
}

int CUICompoundPanel::UpdateStyle(int recursive) {
  int result = CUIPanel::UpdateStyle(recursive);
  if (!recursive) return result;
  for (CUIPanel* child : m_vecPanels) {
    // One failure makes the result 0, but the remaining children are still updated.
    if (child && !child->UpdateStyle(recursive)) result = 0;
  }
  return result;
}

int CUICompoundPanel::AttachLayoutWnd(CUILayoutWnd* window) {
  CUIPanel::AttachLayoutWnd(window);
  for (CUIPanel* child : m_vecPanels) {
    if (child) child->AttachLayoutWnd(window);
  }
  return 1;
}

int CUICompoundPanel::DetachLayoutWnd() {
  for (CUIPanel* child : m_vecPanels) {
    if (child) child->DetachLayoutWnd();
  }
  return CUIPanel::DetachLayoutWnd();
}

CUIPanel* CUICompoundPanel::FindPanel(POINT point) {
  // A point outside the compound ends the search, so a part of a child that sticks out cannot be
  // hit.
  if (!PtInRect(point)) return nullptr;
  for (CUIPanel* child : m_vecPanels) {
    if (!child) continue;
    // The child added first wins where children overlap.
    if (CUIPanel* hit = child->FindPanel(point)) return hit;
  }
  return this;
}

int CUICompoundPanel::OnShowWindow(UINT show, LPARAM status) {
  int result = CUIPanel::OnShowWindow(show, status);
  for (CUIPanel* child : m_vecPanels) {
    // The call comes before the result is set, so each child hears of the change even after
    // another has returned nonzero.
    if (child && child->OnShowWindow(show, status)) result = 1;
  }
  return result;
}

int CUICompoundPanel::AddPanel(CUIPanel* child) {
  if (!child) return GetPanelCount();
  m_vecPanels.push_back(child);
  child->SetParent(this);
  // Hands on the layout window the compound has now; if that is still null, the child gets one
  // when the compound is attached.
  child->AttachLayoutWnd(GetLayoutWnd());
  return GetPanelCount();
}

int CUICompoundPanel::GetPanelCount() const { return static_cast<int>(m_vecPanels.size()); }

CUIPanel* CUICompoundPanel::GetPanel(int index) const {
  if (index < 0 || index >= GetPanelCount()) return nullptr;
  return m_vecPanels[static_cast<size_t>(index)];
}
