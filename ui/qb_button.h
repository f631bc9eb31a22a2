// The buttons of the palettes (the status window, the function-key guide
// and the tool palettes): light objects, not windows, that a palette
// places, hit-tests and paints in its own client area, each sized and
// labelled from a row of a static button table, and that report clicks by
// sending or posting messages to the user-interface window owning the
// palette.
#ifndef QUIB_UI_QB_BUTTON_H
#define QUIB_UI_QB_BUTTON_H

#include "common/win_type.h"
#include "platform/win_define.h"

// A click handler runs for the palette's input context (the on/off
// buttons' SetKanjiONOFF of ui/status_mode.h).
typedef int (*QBBUTTONHANDLER)(HIMC context);

// One row of a button table.
struct tag_QBBUTTON {
  int nWidth;
  int nHeight;
  int nDetailWidth;
  int nDetailHeight;
  int nFuncNo;  // -1 none; 513 close, 514 maximise/minimise, 515 on/off, 516-520 modes
  const char* pszBitmap;  // "" draws no bitmap; null hides the button
  int reserved;
  int nMenuNo;  // > 0: a click opens that menu
  QBBUTTONHANDLER pfnHandler;
  int fDisable;  // drawn greyed, clicks do nothing (but the on/off handler)
  COLORREF colSingle;  // non-zero: the bitmap as a shape in this colour
};

// Messages of a click to the user-interface window.
constexpr UINT kMsgPaletteRequest = 0x481;  // first argument 1: open a menu; 9: input on/off
constexpr UINT kMsgPaletteRunFunc = 0x502;
constexpr UINT kMsgPaletteHandler = 0x504;

// The request block of a menu click.
struct QBBUTTONMENUREQ {
  int nMenuNo;
  RECT* pRect;
  int nOne;
  int nParam;
};

// The input on/off handler of the status buttons.
int SetKanjiONOFF(HIMC context);

class CQBButton {
 public:
  CQBButton();
  virtual ~CQBButton();
  virtual void Init();
  // Arguments: (unused, dc, memory dc, unused, line pen, face brush, state
  // 0 normal 1 pressed 2 hot, fill face, mask dc, second mask dc). 0 when
  // hidden or disabled, else 1.
  virtual int Draw(int unused1, HDC dc, HDC memory, int unused2, HPEN pen, HBRUSH brush, int state, int fill,
                   HDC mask, HDC mask2);
  virtual int Event(HWND window, int parameter);
  virtual void Validate(int valid);
  virtual int IsValid();

  int SetQBButton(const tag_QBBUTTON* row);
  void SetDetailSize(int on);
  void SetVertical(int on);
  int SetRect(const RECT* rect, int enable);
  void GetRect(RECT* rect) const;
  int GetWidth() const;
  int GetHeight() const;
  int PtInRect(const POINT* point) const;
  void Enable(int on);
  int ShowButton(int show);
  void SetCursorID(int id);
  void GetCursorID(LPCSTR* id) const;
  void SetButtonFuncNo(int function);
  void SetMenuDisp(int on);
  void DrawButtonEdge(HDC dc, int pushed, const RECT* rect, HPEN pen1, HPEN pen2, int end, HDC mask);
  void DrawButtonEdge2(HDC dc, int pushed, const RECT* rect, HPEN pen1, HPEN pen2, int end, HDC mask);
  void DrawButtonEdgeRU(HDC dc, int pushed, const RECT* rect, HPEN pen1, HPEN pen2, int flag, HDC mask);
  void DrawBtnBitmap(HDC dc, HDC memory, const RECT* rect, int centre, HDC mask);
  int DrawBitMapButton(int unused1, HDC dc, HDC memory, int unused2, int unused3, int state, int fill, int centre,
                       HDC mask, HDC mask2);

  static HINSTANCE m_hInstance;
  static COLORREF m_colBk;

  DWORD m_dwStyle = 0;
  tag_QBBUTTON m_Button{};
  int m_bShow = 0;
  int m_bEndOfRow = 0;
  int m_bMenuDisp = 1;
  int m_bVertical = 0;
  int m_bDetail = 0;
  int m_bEnable = 0;
  WORD m_wCursor = 32512;
  RECT m_rect{};
  int m_bLabelCut = 0;
  int m_nLabelTop = 0;
  int m_nLabelLeft = 0;
  int m_bValid = 1;

 protected:
  void ResetSize();
  DWORD EdgeStyle() const;
  void Face(HDC dc, int state, int fill, const RECT* rect, HBRUSH brush, HDC mask, HDC mask2);
  // The pressed (state 1) or hot (state 2) gradation over the rectangle.
  void StateGradation(HDC dc, int state, const RECT* rect);
  using EdgeDrawer = void (CQBButton::*)(HDC, int, const RECT*, HPEN, HPEN, int, HDC);
  // The gradation and edges of a pressed (1) or hot (2) face in one of the edge styles.
  void StateEdges(HDC dc, int state, const RECT& rect, EdgeDrawer edge, int flag, HDC mask);
  // The close button's face, edges and centred bitmap.
  void DrawCloseLike(HDC dc, HDC memory, HBRUSH brush, int state, int fill, HDC mask, HDC mask2);
};

class CQBButtonClose : public CQBButton {
 public:
  ~CQBButtonClose() override;
  void Init() override;
  int Draw(int, HDC dc, HDC memory, int, HPEN pen, HBRUSH brush, int state, int fill, HDC mask, HDC mask2) override;
  int Event(HWND window);
};

class CQBButtonFkg : public CQBButton {
 public:
  ~CQBButtonFkg() override;
  void Init() override;
  int Draw(int, HDC dc, HDC memory, int, HPEN pen, HBRUSH brush, int state, int fill, HDC mask, HDC mask2) override;
  int Event(HWND window);
};

class CQBButtonFunc : public CQBButton {
 public:
  ~CQBButtonFunc() override;
  void Init() override;
  int Draw(int, HDC dc, HDC memory, int, HPEN pen, HBRUSH brush, int state, int fill, HDC mask, HDC mask2) override;
  int Event(HWND window);
};

class CQBButtonGrip : public CQBButton {
 public:
  ~CQBButtonGrip() override;
  void Init() override;
  int Draw(int, HDC dc, HDC memory, int, HPEN pen, HBRUSH brush, int state, int fill, HDC mask, HDC mask2) override;
  int Event(HWND window);
  void SetFkgDraw(int flag) { m_bFkgDraw = flag; }
  void SetDotIndex(int n) { m_nDotIndex = n; }

  int m_nReserved = 0;
  int m_bFkgDraw = 0;
  int m_nDotIndex = 1;
};

class CQBButtonMaxMin : public CQBButton {
 public:
  ~CQBButtonMaxMin() override;
  void Init(int kind);
  int Draw(int, HDC dc, HDC memory, int, HPEN pen, HBRUSH brush, int state, int fill, HDC mask, HDC mask2) override;
  int Event(HWND window);

  int m_nKind = 0;
};

class CQBButtonOnOff : public CQBButton {
 public:
  CQBButtonOnOff();
  ~CQBButtonOnOff() override;
  void Init() override;
  int Draw(int, HDC dc, HDC memory, int, HPEN pen, HBRUSH brush, int state, int fill, HDC mask, HDC mask2) override;
  int Event(HWND window);
  int PtInRect(const POINT* point) const;

  int m_nWord1 = 1;
  int m_nWord2 = 0;
};

class CQBButtonResize : public CQBButton {
 public:
  CQBButtonResize();
  ~CQBButtonResize() override;
  void Init() override;
  void Init(int far);
  int Draw(int, HDC dc, HDC memory, int, HPEN pen, HBRUSH brush, int state, int fill, HDC mask, HDC mask2) override;
  int Event(HWND window);
  void SetInTransparent();
  void SetInPlain(COLORREF colour);
  void SetInGrad(COLORREF colour1, COLORREF colour2);
  void SetVertical(int on);

  int m_bTransparent = 1;
  int m_bPlain = 0;
  int m_bGrad = 0;
  COLORREF m_col1 = 0;
  COLORREF m_col2 = 0;
};

class CQBButtonScroll : public CQBButton {
 public:
  ~CQBButtonScroll() override;
  void Init() override;
  void Init(int flag);
  int Draw(int, HDC dc, HDC memory, int, HPEN pen, HBRUSH brush, int state, int fill, HDC mask, HDC mask2) override;
  int Event(HWND window);
};

#endif  // QUIB_UI_QB_BUTTON_H
