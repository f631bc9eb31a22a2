// The panel tree that makes the contents of every layout window: CUIPanel,
// a styled rectangle of one window's client area with a type, a style
// class, an id and a state, and CUICompoundPanel, which owns children.
// Panels take their look from the style sheet of the tree's root window
// panel, paint themselves, answer hit tests and take the mouse events
// their window routes to them. Colour, face, font size and id are looked
// up the parent chain when a panel leaves them unset.
#ifndef QUIB_UI_UI_PANEL_H
#define QUIB_UI_UI_PANEL_H

#include <memory>
#include <string>
#include <vector>

#include "common/win_type.h"
#include "platform/win_define.h"
#include "ui/ui_color.h"
#include "ui/ui_fill.h"
#include "ui/ui_style.h"
#include "ui/ui_value.h"

class CUILayoutWnd;

// Panel flags: shown, and fused (part of the parent's face: never hit,
// takes the parent's state).
enum : DWORD { UIPANEL_SHOWN = 1, UIPANEL_FUSION = 2 };
// Border sides.
enum : DWORD { UIBORDER_LEFT = 1, UIBORDER_TOP = 2, UIBORDER_RIGHT = 4, UIBORDER_BOTTOM = 8 };
// The hover timer's key and period.
enum : DWORD { UIPANEL_HOVER_TIMER = 100, UIPANEL_HOVER_MS = 200 };

class CUIPanel {
 public:
  CUIPanel() = default;
  CUIPanel(const CUIPanel&) = delete;
  CUIPanel& operator=(const CUIPanel&) = delete;
  virtual ~CUIPanel();

  // SetRect, SetParent, SetID, and the rectangle becomes the default one;
  // 0 without a rectangle.
  virtual int Create(const RECT* rect, CUIPanel* parent, DWORD id);
  virtual int SetRect(const RECT* rect);
  virtual int GetRect(RECT* rect);
  // Shown, not fused, and the point inside.
  virtual int PtInRect(POINT point);
  virtual int IsVisible(int recursive);
  virtual int Show(int show);
  virtual int IsFusion();
  virtual int Fusion(int fusion);
  virtual int GetFlex();
  virtual int SetFlex(int flex);
  virtual int SetColor(const CUIColor& colour);
  virtual CUIColor GetColor();
  virtual int SetBorderStyle(DWORD sides);
  virtual DWORD GetBorderStyle();
  virtual int SetBorderColor(const CUIColor& colour);
  virtual CUIColor GetBorderColor();
  // 1 in the field of each side that has a border; others left alone.
  virtual int GetBorderSize(RECT* size);
  virtual int SetInnerBorderStyle(DWORD sides);
  virtual DWORD GetInnerBorderStyle();
  virtual int SetInnerBorderColor(const CUIColor& colour);
  virtual CUIColor GetInnerBorderColor();
  virtual int GetInnerBorderSize(RECT* size);
  virtual int SetBkColor(COLORREF rgb);
  virtual int SetBkImage(const char* path);
  virtual int GetMinimumClientSize(SIZE* size);
  virtual int GetClientRect(RECT* rect, int noPadding);
  virtual int InvalidateRect(const RECT* rect);
  virtual int SetCaption(const WCHAR* text, int redraw);
  virtual int SetCaption(const char* text, int redraw);
  virtual const WCHAR* GetCaption();
  virtual int IsSameCaption(const WCHAR* text);
  virtual int IsSameCaption(const char* text);
  virtual int SetImage(const char* path, int mask, int redraw);
  // The first panel, pre-order, of that type, class and id (kUIAny: any);
  // null when all three are kUIAny.
  virtual CUIPanel* GetSpecificPanel(DWORD type, DWORD classId, DWORD id);
  virtual int SetDefRect(const RECT* rect);
  virtual int GetDefRect(RECT* rect);
  virtual int GetSize(SIZE* size);
  virtual int SetSize(const SIZE* size);
  virtual int SetMargin(const CUIMargin& margin);
  virtual int GetMargin(CUIMargin* margin);
  virtual int GetMarginPixel(RECT* pixels);
  virtual int SetPadding(const CUIMargin& padding);
  virtual int GetPadding(CUIMargin* padding);
  virtual int GetPaddingPixel(RECT* pixels);
  virtual int SetTextVertical(int vertical);
  virtual int IsTextVertical();
  virtual int SetFontSize(const CUIValue& size);
  // The size in force: see ui_panel.cpp.
  virtual CUIValue GetFontSize();
  virtual int GetFontPixelSize();
  virtual int SetFont(const char* face);
  virtual const char* GetFont();
  virtual int SetFontRatio(int ratio);
  virtual int GetFontRatio();
  virtual int SetRefFont(HFONT font);
  virtual HFONT GetRefFont();
  virtual DWORD GetUIType() const;
  virtual int SetID(DWORD id);
  // The own id unless it is 0, then the parent's; 0 at the root.
  virtual DWORD GetID();
  virtual int SetClassID(DWORD classId);
  virtual DWORD GetClassID() const;
  // A new state restyles the panel.
  virtual int SetPseudoID(DWORD state);
  virtual DWORD GetPseudoID() const;
  // Copies in what the rule sets.
  virtual int SetStyle(const CUIStyle* style);
  virtual int SetParent(CUIPanel* parent);
  virtual CUIPanel* GetParent();
  virtual HWND GetParentWnd();
  virtual CUIStyleManager* GetStyleManager();
  virtual int UpdateStyle(int recursive);
  virtual int FitToClient(int recursive);
  virtual int RecalcLayout();
  virtual int AdjustRect();
  virtual LRESULT SendMessageA(UINT message, WPARAM wParam, LPARAM lParam);
  virtual BOOL PostMessage(UINT message, WPARAM wParam, LPARAM lParam);
  virtual int AttachLayoutWnd(CUILayoutWnd* window);
  // Stops the hover timer; resets state, shown flag, font ratio and
  // reference font, and forgets the window.
  virtual int DetachLayoutWnd();
  virtual CUILayoutWnd* GetLayoutWnd();
  virtual int OnPaint(HDC dc);
  virtual CUIPanel* FindPanel(POINT point);
  virtual int OnLButtonDown(UINT flags, LPARAM point);
  virtual int OnLButtonUp(UINT flags, LPARAM point);
  virtual int OnMouseMove(UINT flags, LPARAM point);
  virtual int OnMouseOver(int entering);
  virtual int OnTimer(DWORD key);
  virtual int OnShowWindow(UINT show, LPARAM status);
  virtual int calcPanelRectToClientRect(const RECT* in, RECT* out, int noPadding);
  virtual int calcClientRectToPanelRect(const RECT* in, RECT* out);
  virtual int calcClientSizeToPanelSize(const SIZE* in, SIZE* out);
  virtual int calcValueToPixel(const CUIValue& value);
  virtual int drawBorder(HDC dc, const RECT* rect, DWORD sides, int width, CUIFill& fill);

  int RePaint();
  // The key, or 0 when the window gave no timer.
  DWORD SetTimer(DWORD key, UINT ms);
  int KillTimer(DWORD key);
  int SetCapture();
  int ReleaseCapture();
  int ScreenToClient(POINT* point);
  void SetScaleType(int type) { m_nScaleType = type; }
  int GetScaleType() const { return m_nScaleType; }
  // A fixed-pitch Shift-JIS font `height` pixels high of the face (the
  // mincho face when none), vertical with a leading "@".
  static HANDLE CreateFixedFontIndirect(void* textContext, LONG height, int vertical, const char* face);

  // Vertical dots per inch of the screen, read once a non-zero value came.
  static int s_nLogPixelsY;

 protected:
  RECT m_rcPanel{};
  int m_nFlex = 0;
  DWORD m_dwPanelFlags = UIPANEL_SHOWN;
  CUIPanel* m_pParent = nullptr;
  CUIColor m_color;
  CUIValue m_fontSize;
  std::string m_strFont;
  int m_nFontRatio = 100;
  HFONT m_hRefFont = nullptr;
  int m_nRefFontHeight = 0;
  DWORD m_dwBorderStyle = 0;
  CUIFill m_fillBorder;
  DWORD m_dwInnerBorderStyle = 0;
  CUIFill m_fillInnerBorder;
  CUIFill m_fillBk;
  WCHAR* m_pwszCaption = nullptr;
  RECT m_rcDefault{};
  DWORD m_nUIType = UITYPE_PANEL;
  DWORD m_nClassID = kUIAny;
  DWORD m_nID = kUIAny;
  DWORD m_nPseudoID = UIPS_NORMAL;
  CUIMargin m_margin;
  CUIMargin m_padding;
  CUILayoutWnd* m_pLayoutWnd = nullptr;
  DWORD m_nHoverTimer = 0;
  int m_nScaleType = 0;
  int m_bWindowShown = 0;
};

class CUICompoundPanel : public CUIPanel {
 public:
  CUICompoundPanel() { m_nUIType = UITYPE_COMPOUND; }
  // Deletes the children.
  ~CUICompoundPanel() override;

  CUIPanel* GetSpecificPanel(DWORD type, DWORD classId, DWORD id) override;
  int SetFontRatio(int ratio) override;
  int SetPseudoID(DWORD state) override;
  int UpdateStyle(int recursive) override;
  int AttachLayoutWnd(CUILayoutWnd* window) override;
  int DetachLayoutWnd() override;
  CUIPanel* FindPanel(POINT point) override;
  int OnShowWindow(UINT show, LPARAM status) override;

  // Takes the child (not null); the new number of children.
  virtual int AddPanel(CUIPanel* child);
  virtual int GetPanelCount() const;
  // Null outside 0 to count - 1.
  virtual CUIPanel* GetPanel(int index) const;

 protected:
  std::vector<CUIPanel*> m_vecPanels;  // owned
};

#endif  // QUIB_UI_UI_PANEL_H
