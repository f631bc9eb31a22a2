// The information tips: a short text beside the composition (a candidate,
// a prediction, an incremental-search result) that widens after a wait to
// show which key commits it. CInfoTip holds one text and an optional icon;
// CInfoTipMulti holds up to 20 lines that the user can pick with the mouse
// (the picked line drawn inverted and reported to the input method), the
// key line of the line under the cursor and a footer of keys.
#ifndef QUIB_UI_INFO_TIP_H
#define QUIB_UI_INFO_TIP_H

#include <string>

#include "ui/wait_tip.h"

struct INPUTCONTEXT;
struct _tagUIEXTRA;
struct _tagQUIBINFO;
class CUIDrmWnd;

class CInfoTip : public CWaitTip {
 public:
  CInfoTip();
  ~CInfoTip() override;
  void Close() override;
  void Open(HINSTANCE instance, HWND parent, POINT* point, RECT* tool) override;
  using CToolTip::SetPos;
  void SetPos(POINT& point) override;
  void OnPaint(WPARAM wParam, LPARAM lParam) override;

  virtual POINT GetPos();
  virtual void GetSizePre(HWND parent, const WCHAR* text, short function, int vertical, int expand, SIZE* size);
  virtual void SetStringData();

  void SetIconName(const char* name);
  bool IsSamePointClient(const POINT& point) const;
  void setPrevPos(const POINT& point);
  void DrawHelp(HDC dc);

  static char m_szFontName[33];
  static int m_bUserFontName;

  int m_nIconWidth = 0;
  int m_nIconHeight = 0;
  int m_nIconOffset = 0;
  POINT m_ptPrevClient{static_cast<LONG>(0x80000000), static_cast<LONG>(0x80000000)};
  HWND m_hClientWnd = nullptr;
  short m_nKeyFuncNo = -1;
  const char* m_pszIconName = nullptr;
  int m_nTipKind = 0;
  // The display length the tip was given with its content.
  int m_nDispLength = 0;

 protected:
  // Only a tip with a key function widens.
  bool HasKeyLines() const override { return m_nKeyFuncNo != -1; }
  // The key the engine of the parent's context assigns to a function,
  // 0xFFFF without one.
  WORD KeyOf(int function);
  // The icon's fields from m_pszIconName, and the expanded size they widen.
  void FitIcon();
  // The framed size of the lines measured with a key function and expanded
  // or not (turned for vertical text); both are put back after.
  void SizeWith(short function, int expand, SIZE* size);
  // Draws the icon at the work area's corner and moves the area past it;
  // the shift of a vertical text beside a taller icon.
  int DrawIconAt(HDC dc, RECT& work, bool vertical);
};

class CInfoTipMulti : public CInfoTip {
 public:
  static constexpr int kLines = 20;
  static constexpr int kFooterBytes = 103;
  static constexpr UINT kSelectEscape = 0xC3D;

  struct Line {
    WCHAR* pwszText = nullptr;
    int nWidth = 0;
    int nHeight = 0;
    RECT rcLine{};
    std::string strLabel;
    short nFuncNo = -1;
  };

  CInfoTipMulti();
  ~CInfoTipMulti() override;
  void Close() override;
  BOOL WndProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnPaint(WPARAM wParam, LPARAM lParam) override;
  void GetSizePre(HWND parent, const WCHAR* text, short function, int vertical, int expand, SIZE* size) override;
  void SetStringData() override;

  virtual int OpenDrmWindow(ULONG dictionaries, INPUTCONTEXT* context, _tagUIEXTRA* extra, _tagQUIBINFO* info);
  virtual void CloseDrmWindow(_tagUIEXTRA* extra);
  virtual void OpenPopupMenu(UINT, LPARAM) {}
  virtual void SelectPopupMenu(ULONG, _tagUIEXTRA*) {}
  virtual void Update() {}
  virtual int GetDefaultPos(POINT*) { return 0; }
  virtual int OnSetCursor(HWND window, UINT hit, UINT mouseMessage);
  virtual int OnMouseMove(UINT keys);
  virtual int OnLButtonUp(UINT keys);
  virtual int getCursorDataIndex();
  virtual void selectCursor(ULONG index);

  void Clear();
  // 1, or 0 when a line was replaced by the same text.
  int AddStrFunc(const WCHAR* text, short function, const char* label, int index);
  int AddStr(const WCHAR* text, int index);
  bool IsStrCmp(const WCHAR* text, int index) const;
  void SetCursor(ULONG index);
  void SetFuncNo2(const char* name, short function1, short function2);
  // The switch that lets a tip open the dictionary reference: the
  // profile's setting for the homonyms' usage examples; m_bDrmFromTips only
  // without a per-profile block.
  bool IsDrmWindowEnable() const;
  static int m_bDrmFromTips;
  // Where the reference window would go beside the tip: 0 beside it along
  // its lines, 1 across them; -1 when no side of the work area has 150
  // pixels of room.
  int DrmWindowSide();
  void releaseCaptured();
  void DrawTip(HDC dc);

  UINT m_nLineCount = 0;
  int m_bSelectable = 0;
  UINT m_nCursor = 0;
  short m_nFooterFuncNo1 = -1;
  short m_nFooterFuncNo2 = -1;
  char m_szFooterName[101] = {};
  POINT m_ptAnchor{};
  Line m_Lines[kLines];
  char m_szFooter[kFooterBytes + 1] = {};
  int m_bCaptured = 0;
  int m_nKeyLineHeight = 0;
  int m_bLeftAlign = 0;

 protected:
  // Tells the parent the tip widened.
  void OnWidened() override;
  // The block's reference window readied to hang on the tip, `turned` its
  // placement across the tip's lines rather than along them: a hidden one
  // with a delayed show pending goes first, a missing one is made and
  // created (`made`). Null when one is shown already (`shown`) or none
  // could be created.
  CUIDrmWnd* ReadyDrmWindow(_tagUIEXTRA* block, int turned, bool* shown, bool* made);
  // Shows a window whose record was looked up, once the record holds data
  // (a reference window still hidden lays its page out first): 1 when shown.
  int ShowDrmWindow(_tagUIEXTRA* block, CUIDrmWnd* window);

 private:
  UINT ShownLines() const;
};

#endif  // QUIB_UI_INFO_TIP_H
