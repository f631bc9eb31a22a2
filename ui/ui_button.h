// Buttons of the panel tree: CUIButton, a row of a text and an image part
// with a pressed, focused, latched and disabled look driven by the mouse,
// which reports a click to its window; CUIAddMenuButton, a split button of
// a main button and a drop-down arrow button.
//
// Looks are states of the style sheet: 0 normal, 1 select (pressed), 2
// focus (mouse over), 3 disable, 4 push (latched).
#ifndef QUIB_UI_UI_BUTTON_H
#define QUIB_UI_UI_BUTTON_H

#include "ui/ui_image.h"
#include "ui/ui_layout_panel.h"
#include "ui/ui_text.h"

class CUIButton : public CUILayoutPanel {
 public:
  CUIButton();

  using CUIPanel::SetCaption;
  // The caption goes to the text part too (made when missing), which fits
  // itself, and the button lays out again.
  int SetCaption(const WCHAR* text, int redraw) override;
  // The image part (made when missing) shows the file; 0 for no path.
  int SetImage(const char* path, int mask, int redraw) override;
  int SetRefFont(HFONT font) override;
  int SetStyle(const CUIStyle* style) override;
  // Forgets the mouse and the latch, enables the button.
  int DetachLayoutWnd() override;
  // Inverted while pressed, when it inverts.
  int OnPaint(HDC dc) override;
  int OnLButtonDown(UINT flags, LPARAM point) override;
  int OnLButtonUp(UINT flags, LPARAM point) override;
  int OnMouseOver(int entering) override;

  virtual int SetTextID(DWORD id);
  virtual DWORD GetTextID();
  virtual int SetImageID(DWORD id);
  virtual DWORD GetImageID();
  // The image part (made when missing) shows a drawn picture or image.
  virtual int SetResPict(int number, int redraw);
  virtual int SetResImage(int number, int redraw);
  virtual int SetSelectInvert(int invert);
  virtual int IsSelectInvert();
  virtual int Push(int pushed, int redraw);
  virtual int IsPushed();
  virtual int Enable(int enable, int redraw);
  virtual int IsEnable();
  // The click notification with the button's id.
  virtual LRESULT sendClickMessage();

  // The parts: named by id among the descendants, else the button's own,
  // made (flexible and fused, as the last child) when `create` is set.
  CUIText* getText(int create);
  CUIImage* getImage(int create);

 private:
  // Goes to the state when it differs from the current one; true then.
  bool ChangeState(DWORD state);

  int m_bMouseOver = 0;
  int m_bMouseDown = 0;
  int m_bPushed = 0;
  int m_bEnable = 1;
  DWORD m_nTextID = 0;
  CUIText* m_pText = nullptr;
  DWORD m_nImageID = 0;
  CUIImage* m_pImage = nullptr;
  int m_bSelectInvert = 1;
};

class CUIAddMenuButton : public CUICompoundPanel {
 public:
  CUIAddMenuButton();

  int GetMinimumClientSize(SIZE* size) override;
  using CUIPanel::SetCaption;
  int SetCaption(const WCHAR* text, int redraw) override;
  int SetImage(const char* path, int mask, int redraw) override;
  CUIPanel* GetSpecificPanel(DWORD type, DWORD classId, DWORD id) override;
  int SetRefFont(HFONT font) override;
  // Itself, then both parts; the answer is its own.
  int UpdateStyle(int recursive) override;
  int FitToClient(int recursive) override;
  int RecalcLayout() override;
  int OnPaint(HDC dc) override;
  // The split button takes every event over it itself.
  CUIPanel* FindPanel(POINT point) override;
  int OnLButtonDown(UINT flags, LPARAM point) override;
  int OnLButtonUp(UINT flags, LPARAM point) override;
  int OnMouseMove(UINT flags, LPARAM point) override;
  int OnMouseOver(int entering) override;
  // Children go inside the main part.
  int AddPanel(CUIPanel* child) override;
  int GetPanelCount() const override;
  CUIPanel* GetPanel(int index) const override;

  virtual int SetButtonID(DWORD mainId, DWORD arrowId);
  virtual int SetTextID(DWORD id);
  virtual DWORD GetTextID();
  virtual int SetImageID(DWORD id);
  virtual DWORD GetImageID();
  virtual int SetResPict(int number, int redraw);
  virtual int SetResImage(int number, int redraw);
  virtual int SetSelectInvert(int invert);
  virtual int IsSelectInvert();
  virtual int Push(int push, int redraw);
  virtual int IsPushed();
  virtual int Enable(int enable, int redraw);
  virtual int IsEnable();

  CUIButton* GetMainButton() const { return m_pMainButton; }
  CUIButton* GetArrowButton() const { return m_pArrowButton; }

 private:
  // The cursor in the window's client coordinates.
  POINT CursorPoint();
  // Restyles the split button and its parts, and repaints.
  void Refresh();

  CUIButton* m_pMainButton = nullptr;
  CUIButton* m_pArrowButton = nullptr;
  CUIButton* m_pActivePart = nullptr;
  int m_bMouseDown = 0;
};

#endif  // QUIB_UI_UI_BUTTON_H
