/*
 * Sends panel notifications, and measures and paints a one-line caption. Both text paths make a
 * text context over a device context, let SelectTextFont put the panel's font in, take the extent,
 * and then undo these steps in reverse order. Direction and alignment are kept in the panel and
 * read again at the next measuring or painting.
 */
#include "ui/ui_text.h"

#include <vector>

#include "common/text_units.h"
#include "platform/cm_wcs.h"
#include "platform/windows.h"
#include "ui/ucs_text.h"

using quibtext::IsHighSurrogate;

// The record lives on this stack frame, so the receiver must take what it needs before the send
// returns.
LRESULT SendPanelNotify(CUIPanel* panel, DWORD id, UINT code, LPARAM word1, LPARAM word2) {
  if (!panel) return 0;
  UIPANELNOTIFY record{};
  record.hdr.hwndFrom = nullptr;
  record.hdr.idFrom = id;
  record.hdr.code = code;
  record.lParam1 = word1;
  record.lParam2 = word2;
  return panel->SendMessageA(WM_NOTIFY, id, reinterpret_cast<LPARAM>(&record));
}

int CUIText::SetTextVertical(int vertical) {
  m_bTextVertical = vertical;
  return 1;
}

int CUIText::IsTextVertical() { return m_bTextVertical; }

int CUIText::SetStyle(const CUIStyle* style) {
  if (!CUIPanel::SetStyle(style)) return 0;
  // A direction of -1, like kUIAny for the alignment, leaves the panel's present value alone.
  if (style->m_nTextDirection != -1) m_bTextVertical = style->m_nTextDirection;
  if (style->m_dwTextAlign != kUIAny) m_dwTextAlign = style->m_dwTextAlign;
  return 1;
}

// Tries the named face, then the reference font, then m_fontSize with no face. Sizes are scaled by
// a percentage: 12 at a ratio of 150 gives 18. *made stays null for the reference font, which the
// caller must not delete. Returns the font to select back.
HANDLE CUIText::SelectTextFont(void* textContext, HANDLE* made) {
  HUCSDC text = static_cast<HUCSDC>(textContext);
  *made = nullptr;
  HANDLE font = nullptr;
  const char* face = GetFont();
  if (face && *face) {
    font = *made = CreateFixedFontIndirect(text, GetFontPixelSize() * GetFontRatio() / 100, m_bTextVertical, face);
  } else if (m_hRefFont) {
    font = m_hRefFont;
  } else {
    font = *made =
        CreateFixedFontIndirect(text, calcValueToPixel(m_fontSize) * GetFontRatio() / 100, m_bTextVertical, nullptr);
  }
  return UCSSelectFont(text, font);
}

int CUIText::GetMinimumClientSize(SIZE* size) {
  if (!size) return 0;
  HWND window = GetParentWnd();
  HDC dc = GetDC(window);
  HUCSDC text = UCSCreateDCU(dc);
  HANDLE made = nullptr;
  HANDLE old = SelectTextFont(text, &made);
  SIZE extent{};
  if (m_pwszCaption && *m_pwszCaption) {
    UCSGetTextExtentPoint32W(text, reinterpret_cast<LPCWSTR>(m_pwszCaption), static_cast<int>(wcslen(m_pwszCaption)),
                             &extent);
  } else {
    // An empty caption keeps the height of a line but takes no width.
    UCSGetTextExtentPoint32W(text, reinterpret_cast<LPCWSTR>(u"A"), 1, &extent);
    extent.cx = 0;
  }
  // The old font goes back first, because a font must not be deleted while selected.
  UCSSelectFont(text, old);
  if (made) UCSDeleteFont(text, made);
  UCSDeleteDCU(text);
  ReleaseDC(window, dc);
  *size = m_bTextVertical ? SIZE{extent.cy, extent.cx} : extent;
  return 1;
}

int CUIText::OnPaint(HDC dc) {
  if (!CUIPanel::OnPaint(dc)) return 0;
  if (!m_pwszCaption || !*m_pwszCaption) return 1;
  HUCSDC text = UCSCreateDCU(dc);
  HANDLE made = nullptr;
  HANDLE old = SelectTextFont(text, &made);
  UCSSetTextColor(text, static_cast<COLORREF>(GetColor().GetColor()));
  UCSSetBkMode(text, TRANSPARENT);
  UCSSetTextAlign(text, 0);

  RECT c{};
  GetClientRect(&c, 0);
  const int cw = c.right - c.left, ch = c.bottom - c.top;
  const int room = m_bTextVertical ? ch : cw;
  std::vector<WCHAR> shown(m_pwszCaption, m_pwszCaption + wcslen(m_pwszCaption));
  SIZE e{};
  UCSGetTextExtentPoint32W(text, reinterpret_cast<LPCWSTR>(shown.data()), static_cast<int>(shown.size()), &e);
  bool draw = true;
  if (e.cx > room) {
    // Cut from the end, the last kept unit replaced by "…", until it fits;
    // a surrogate pair goes whole.
    std::vector<WCHAR> copy = shown;
    int n = static_cast<int>(copy.size());
    draw = false;
    while (n >= 1) {
      // With A, a surrogate pair and B, n = 3 would leave half the pair before the "…"; stepping
      // to 2 gives "A…".
      if (n >= 2 && IsHighSurrogate(copy[static_cast<size_t>(n - 2)])) --n;
      copy.resize(static_cast<size_t>(n));
      copy[static_cast<size_t>(n - 1)] = 0x2026;
      UCSGetTextExtentPoint32W(text, reinterpret_cast<LPCWSTR>(copy.data()), n, &e);
      if (e.cx <= room) {
        shown = copy;
        draw = true;
        break;
      }
      --n;
    }
  }
  // Nothing is drawn when even "…" alone is too wide. Otherwise e holds the extent of the text as
  // shown, cut or not.
  if (draw) {
    int x, y;
    const DWORD a = m_dwTextAlign;
    if (!m_bTextVertical) {
      x = (a & UITA_CENTER) ? c.left + (cw - e.cx) / 2 : (a & UITA_RIGHT) ? c.right - e.cx : c.left;
      y = (a & UITA_VCENTER) ? c.top + (ch - e.cy) / 2 : (a & UITA_BOTTOM) ? c.bottom - e.cy : c.top;
    } else {
      // Vertical text runs down and extends left from x. With cw 20 and e.cy 12, the middle case
      // puts x 4 left of the right edge, leaving 4 on both sides.
      y = (a & UITA_CENTER) ? c.top + (ch - e.cx) / 2 : (a & UITA_RIGHT) ? c.bottom - e.cx : c.top;
      x = (a & UITA_VCENTER) ? c.right - (cw - e.cy) / 2 : (a & UITA_BOTTOM) ? c.left + e.cy : c.right;
    }
    UCSTextOutW(text, x, y, reinterpret_cast<LPCWSTR>(shown.data()), static_cast<int>(shown.size()));
  }
  UCSSelectFont(text, old);
  if (made) UCSDeleteFont(text, made);
  UCSDeleteDCU(text);
  return 1;
}

int CUIOwnerDrawPanel::OnPaint(HDC dc) {
  SendPanelNotify(this, GetID(), UIPN_OWNERDRAW, reinterpret_cast<LPARAM>(dc), reinterpret_cast<LPARAM>(&m_rcPanel));
  return 1;
}
