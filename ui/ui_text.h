// The leaf panels that draw text or leave their drawing to the window:
// CUIText draws its caption on one line with the panel's font, colour and
// alignment, cut with "…" when it does not fit; CUIOwnerDrawPanel asks its
// window to paint it. Panels talk to their window by panel notifications:
// WM_NOTIFY sent with the panel's id and a record that starts with the
// notification header.
#ifndef QUIB_UI_UI_TEXT_H
#define QUIB_UI_UI_TEXT_H

#include "ui/ui_panel.h"

// Notification codes: a button click, an owner-draw panel to paint (the
// device context, a pointer to its rectangle), a tab change (the index).
enum : UINT { UIPN_CLICK = 100, UIPN_OWNERDRAW = 300, UIPN_TABCHANGE = 400 };

// The header of a WM_NOTIFY record.
struct NMHDR {
  HWND hwndFrom;
  UINT_PTR idFrom;
  UINT code;
};

// The record of a panel notification; the words after the header are
// pointer-sized so that a device context and a rectangle fit.
struct UIPANELNOTIFY {
  NMHDR hdr;
  LPARAM lParam1;
  LPARAM lParam2;
};

// Sends the notification `code` with `id` (as the message's first
// parameter and the record's source id) to the panel's window.
LRESULT SendPanelNotify(CUIPanel* panel, DWORD id, UINT code, LPARAM word1 = 0, LPARAM word2 = 0);

// Alignment bits of a text: along the text 1 centre, 2 right (else left);
// across it 8 middle, 16 bottom (else top).
enum : DWORD { UITA_CENTER = 1, UITA_RIGHT = 2, UITA_TOP = 4, UITA_VCENTER = 8, UITA_BOTTOM = 16 };

class CUIText : public CUIPanel {
 public:
  CUIText() { m_nUIType = UITYPE_TEXT; }

  // The caption's extent (a caption-less panel: the height of "A"), width
  // and height swapped for vertical text.
  int GetMinimumClientSize(SIZE* size) override;
  int SetTextVertical(int vertical) override;
  int IsTextVertical() override;
  int SetStyle(const CUIStyle* style) override;
  int OnPaint(HDC dc) override;

  DWORD GetTextAlign() const { return m_dwTextAlign; }
  void SetTextAlign(DWORD align) { m_dwTextAlign = align; }

 private:
  // Selects the panel's font into the text context; *made when the caller
  // must delete it.
  HANDLE SelectTextFont(void* textContext, HANDLE* made);

  DWORD m_dwTextAlign = UITA_CENTER | UITA_VCENTER;
  int m_bTextVertical = 0;
};

class CUIOwnerDrawPanel : public CUIPanel {
 public:
  CUIOwnerDrawPanel() { m_nUIType = UITYPE_OWNERDRAW; }
  // Sends the owner-draw notification; 1.
  int OnPaint(HDC dc) override;
};

#endif  // QUIB_UI_UI_TEXT_H
