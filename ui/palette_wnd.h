// The common base of the palette windows (the status window and the
// function-key guide) and the plain background window they place behind
// themselves: docking at a screen edge through the task-bar manager, the
// see-through layer windows that move with the palette, translucency while
// the cursor is away, drawing one button over the palette background, a
// palette position kept relative to a corner of the work area, and the
// decoding of the user's colour settings.
#ifndef QUIB_UI_PALETTE_WND_H
#define QUIB_UI_PALETTE_WND_H

#include "common/win_type.h"
#include "platform/win_define.h"
#include "ui/qb_button.h"
#include "ui/ui_wnd.h"

class CUIBkWnd;
class CTaskBarManager;

// The application-bar record handed to the task-bar manager.
struct _AppBarData {
  DWORD cbSize;
  HWND hWnd;
  UINT uCallbackMessage;
  UINT uEdge;  // 0 left, 1 top, 2 right, 3 bottom
  RECT rc;
  LPARAM lParam;
};

// The palette backgrounds ("パレット背景").
enum PaletteBackground { kPltPlain = 0, kPltGradation = 1, kPltSkeleton = 2, kPltTransparent = 3, kPltImage = 4 };

// A palette position nobody stored yet passes every conversion unchanged.
constexpr LONG kPalettePosUnset = kPosUnset;

// Commands of the palettes' CallUIWndProc.
enum : UINT {
  kPaletteVertical = 1,
  kPaletteDock = 5,
  kPaletteDocked = 6,
  kPaletteSetBar = 8,  // take a bar's rectangle
  kPaletteOneLine = 13,
  kPaletteShow = 14,        // parameter SW_SHOWNOACTIVATE shows, 0 hides
  kPaletteAppearance = 15,  // parameter 0 the colours, 2 the window region, 4 the fixed mode's colour
  kPaletteTable = 17,
  kPaletteMakeSubWindows = 18,
  kPaletteSubWindow = 19,  // names the background windows (1 the first, 0 the second)
  kPaletteLink = 20,
  kPaletteButtonRect = 21,  // finds the function button under a point
};

class CUIPalWnd : public CUIWnd {
 public:
  CUIPalWnd();
  ~CUIPalWnd() override;

  // Palette commands 6 to 9, 15, 19 and 22; 0 for the others.
  LRESULT CallUIWndProc(UINT command, UINT parameter, LPARAM data1, LPARAM data2) override;
  void SetVertical(int vertical) override;
  BOOL SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags) override;
  BOOL SetWindowPos(HWND insertAfter, POINT point, int cx, int cy, UINT flags) override;
  // Docks (dock 1) at an edge (-1: the nearest) or undocks; 1 when done.
  virtual int setAppBar(int dock, int asker, int thickness, int edge);

  int isAppBar(UINT* edge) const;
  // Index 0 to 3 the docked rectangle of that edge, 4 the floating one.
  void setAppBarRect(const RECT* rect, int index);
  // Any index above 3 gives the bottom edge's.
  void getAppBarRect(RECT* rect, int index) const;
  void initBackGround();
  void initWindowRgn(int back);
  // The front (0) or back (1) layer window, or null.
  HWND getSubWindowHandle(int which) const;
  // The layer windows move first, then the palette.
  BOOL MoveWindow(int x, int y, int cx, int cy, BOOL repaint);
  BOOL MoveWindow(POINT point, int cx, int cy, BOOL repaint);
  BOOL MoveWindow(const RECT* rect, BOOL repaint);
  HFONT CreateFKGuideFont();
  // Draws one button now: state 0 normal, 1 pressed, 2 hot, over the
  // background of the window rectangle `frame`; 0 without a button.
  int drawButton(CQBButton* button, int state, const RECT& frame);
  // The item under a client point; each palette finds its own (0: none).
  virtual int getCursorButton(const POINT* point, CQBButton** button);
  // The screen rectangle of the item under a screen point; 1 when found.
  int getCursorButtonRect(const POINT* screen, RECT* rect);
  // The background picture of a palette of that size: the user's picture
  // for the button size (turned with a vertical palette), else the
  // gradation; null for the plain and see-through backgrounds or when none
  // can be made.
  HBITMAP CreatePaletteBackground(HDC dc, int width, int height);
  static COLORREF conv_quibcoldata(DWORD setting);
  static int convAppBarMode(int mode);
  int getEdgeFromWnd() const;
  // The edge towards which a point lies in an area of `size` (null: the
  // work area); -1 without a point.
  static int getAppBarEdge(const POINT* point, const SIZE* size);
  int setAppBarEdge(int asker, int edge, int thickness);
  int isMenuOpen(int onlyAsk);
  // Applies translucency; the alpha now applied.
  int SetLayered();
  static void convPalettePosAbsolute(POINT& point, int corner);
  static void convPalettePosRelative(POINT& point, int* corner);
  void drawInFrame(HDC dc, HDC mask);

  static CTaskBarManager& TBManager();
  static COLORREF m_colBk1;
  static COLORREF m_colText;

  // The window rectangle as the palette last placed it is CUIWnd's
  // m_rcWindow, the detailed size its m_bLargeFont.
  int m_bVerticalBeforeDock = 0;
  POINT m_ptDownScreen{};
  POINT m_ptDown{};
  RECT m_rcTrack{};
  RECT m_rcDown{};
  int m_bDragging = 0;
  int m_bButtonDown = 0;
  int m_bMaximize = 0;

  int m_bGripDrag = 0;
  DWORD m_dwHitArea = 0;
  CQBButton* m_pPushBtn = nullptr;
  CQBButton* m_pPrevFocusBtn = nullptr;
  int m_nDockSize = 23;
  int m_bRgnSet = 0;
  UINT_PTR m_nHoverTimer = 0;
  UINT_PTR m_nRedrawTimer = 0;
  UINT_PTR m_nLayerTimer = 0;
  short m_nAlpha = -1;
  int m_bRgnDirty = 0;
  int m_bBackRgnDirty = 0;
  int m_bRedrawPending = 0;
  HBITMAP m_hBkBitmap = nullptr;
  int m_bAppBar = 0;
  int m_nAppBarEdge = 3;
  RECT m_rcAppBar[4]{};
  RECT m_rcRestore{};
  _AppBarData m_abd{};
  CUIBkWnd* m_pFrontWnd = nullptr;
  CUIBkWnd* m_pBackWnd = nullptr;

 protected:
  // Timer ids of the hover, delayed repaint and translucency polls.
  static constexpr UINT_PTR kHoverTimer = 1;
  static constexpr UINT_PTR kRedrawTimer = 2;
  static constexpr UINT_PTR kLayerTimer = 4;
  // The cursor over a transparent palette, whose face is mostly holes.
  static constexpr int kCursorSeeThrough = 204;
  // The per-profile palette settings.
  static int Background();
  static int Setting(size_t offset);

  // Where the two palettes' shapes are set differently.
  struct ShapeForm {
    // The back layer's region keeps a one-pixel border round the whole.
    int backFrame;
    // Setting or dropping the palette's own region repaints the palette.
    BOOL redraw;
    // Every see-through paint places and shows the back layer, not only a
    // paint that gives it a new shape.
    bool coverBackAlways;
  };

  // One paint of a palette, between the window's BeginPaint and EndPaint.
  // Everything is drawn into `memory`, a picture of the client area, and
  // reaches the window in one copy (Finish). A see-through background also
  // draws into masks, white and black under everything drawn, whose black
  // parts become the shapes of the palette (front) and of the layer behind
  // it (back); a mask is made only while that shape is stale.
  class PaintCanvas {
   public:
    PaintCanvas(CUIPalWnd& wnd, HDC dc, int background, bool frontStale, bool backStale);
    ~PaintCanvas();
    PaintCanvas(const PaintCanvas&) = delete;
    PaintCanvas& operator=(const PaintCanvas&) = delete;

    // The masks to draw into as well; null when that shape is not stale.
    HDC FrontMask() const { return m_front.dc; }
    HDC BackMask() const { return m_back.dc; }
    // The palette and its layer windows take the masks' shapes and go where
    // the palette is; an opaque background drops a shape set before, with
    // the layer windows.
    void Shape(const ShapeForm& form);
    // The picture to the window (and the layer behind); the canvas is
    // released.
    void Finish();

    const HDC dc;
    const int background;
    const bool seeThrough;
    RECT client{};
    int width = 0;
    int height = 0;
    HDC memory = nullptr;
    HDC work = nullptr;

   private:
    struct Mask {
      HDC dc = nullptr;
      HBITMAP bitmap = nullptr;
      HGDIOBJ old = nullptr;
      void Make(HDC like, const RECT& client);
      // The region of the drawn pixels; null without a mask.
      HRGN Region(HDC like, int withFrame);
      void Release();
    };
    void Release();

    CUIPalWnd& m_wnd;
    Mask m_front;
    Mask m_back;
    HBITMAP m_picture = nullptr;
    HGDIOBJ m_oldPicture = nullptr;
  };

  // The frame, timer and mouse messages every palette hands to its own
  // handlers alike; 0 for any other message, as for one not handled.
  BOOL PaletteMessage(UINT message, WPARAM wParam, LPARAM lParam);
  virtual void OnNcPaint() {}
  // The frame round a docked palette's window, drawn into its window dc:
  // with a gradation background in the gradation's light and dark tones
  // (GradationFrame, each palette its own), else flat in the dark shadow
  // colour.
  void PaintWindowFrame();
  virtual void GradationFrame(HDC, int /*width*/, int /*height*/, COLORREF /*light*/, COLORREF /*dark*/) {}
  virtual void OnTimer(UINT_PTR) {}
  virtual void OnMouseMove() {}
  virtual void OnLButtonUp(LPARAM) {}
  // The edge a docked palette moves to when it turns: turned down, from the
  // top to the right and from the bottom to the left; turned across, from
  // the left to the top and from the right to the bottom.
  static int TurnedEdge(int edge, bool vertical);

  // The steps every palette's paint shares. The background of a paint
  // picture: the gradation or image bitmap when the background has one,
  // else the background colour; returns the brush the buttons fill with
  // (*ownBrush: the caller deletes it).
  HBRUSH PaintBackground(HDC memory, HDC work, const RECT& client, int background, bool* ownBrush);
  // The finished picture to the window, and to the layer behind a
  // see-through palette; a transparent palette keeps no layer in front.
  void ShowPaintPicture(HDC dc, HDC memory, int width, int height, int background, bool seeThrough);
  // The layer windows a see-through background still lacks: the one behind
  // when `back` asks for it, and the click-through one in front of a
  // skeleton palette.
  void CreateLayerWindows(int background, bool back);
  void DestroyLayerWindows();
  // The function tip of a button (made when there is none yet), owned by
  // the front layer of a skeleton palette.
  void OpenFuncTip(CQBButton* button);
  // Once the cursor (a client point) has left the hot button, that button
  // is drawn normal again and the hover poll stops.
  void EndHoverOffButton(const POINT& client);
  void StopTimer(UINT_PTR& timer);
};

// The plain window behind (or, click-through, over) a see-through palette:
// it hands the mouse and drawing messages that fall on it to its owner.
class CUIBkWnd : public CUIPalWnd {
 public:
  CUIBkWnd() = default;
  int init() { return 1; }
  int setVertical(int vertical);
  LRESULT CallUIWndProc(UINT command, UINT parameter, LPARAM data1, LPARAM data2) override;
  BOOL WinProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  CUIWnd* m_pOwner = nullptr;
};

#endif  // QUIB_UI_PALETTE_WND_H
