// The panels that draw one page of the candidate list: CUICandPanel, the
// grid of items with one index column per item in a line; CUICandItem, one
// candidate (number, candidate text or substitute, stroke count, comment,
// usage-example and reference marks); CUICandText, the candidate text as
// its independent and its ancillary part. Every part is found by its style
// class, so the default style sheet dresses it; the grid and the items are
// laid out in code from the largest sizes measured over the whole list.
#ifndef QUIB_UI_UI_CAND_PANEL_H
#define QUIB_UI_UI_CAND_PANEL_H

#include <vector>

#include "ui/ui_layout_panel.h"
#include "ui/ui_panel.h"

// Style classes of the candidate parts; the vertical class is the
// horizontal one plus 1.
enum : DWORD {
  UICLASS_CANDITEM = 1,
  UICLASS_CANDINDEX = 3,
  UICLASS_CANDKOHO = 5,
  UICLASS_CANDJIRITU = 7,
  UICLASS_CANDFUZOKU = 9,
  UICLASS_CANDKAKUSU = 11,
  UICLASS_CANDCOMMENT = 13,
  UICLASS_CANDSUBST = 15,
  UICLASS_CANDHOMONYMMARK = 17,
  UICLASS_CANDDRMMARK = 19,
  UICLASS_CANDINDEXCOLUMN = 46,
};
// Notifications of the list panel to its window: the selection moved while
// the button is held, the button released over an item, outside every item.
enum : UINT { UICPN_SELCHANGE = 200, UICPN_DECIDE = 201, UICPN_CANCEL = 202 };
// Mark flags of an item.
enum : int { UICAND_HOMONYMMARK = 1, UICAND_DRMMARK = 2 };

class CUICandText : public CUILayoutPanel {
 public:
  CUICandText() : CUILayoutPanel(0) {}
  // The two texts in the given direction, with the reference font.
  int Init(int vertical, HFONT font);
  // One after another at their natural length, the last cut to the room left.
  int RecalcLayout() override;
};

class CUICandPanel;

class CUICandItem : public CUILayoutPanel {
 public:
  enum enumItemType : unsigned { ITEM_EMPTY = 0, ITEM_CAND = 1, ITEM_SUBST = 2, ITEM_NONE = 0xFFFFFFFFu };
  enum : unsigned { STATE_SELECT = 1, STATE_HOVER = 2, STATE_GROUP = 4 };

  CUICandItem();

  int Init(int vertical, HFONT numberFont, HFONT textFont);
  // The client length along the item from the list panel's measured sizes.
  int FitToClient(int recursive) override;
  int RecalcLayout() override;

  int SetCandData(const WCHAR* number, const WCHAR* independent, const WCHAR* ancillary, const WCHAR* stroke,
                  const WCHAR* comment, int marks);
  int SetSubstData(const WCHAR* number, const WCHAR* substitute, const WCHAR* stroke, const WCHAR* comment,
                   int marks);
  int ClearData();
  int IsDataEmpty() const { return m_nItemType == ITEM_EMPTY; }
  unsigned GetItemType() const { return m_nItemType; }
  unsigned GetItemState() const { return m_nItemState; }
  int SetSelectState(int on, int repaint);
  int SetMouseOverState(int on, int repaint);
  int SetGroupState(int on, int repaint);
  int ClearItemState(int repaint);
  int IsVertical() const { return m_nLayoutType == 1; }

  // The part of that class (horizontal class number) in this item's
  // direction, or null.
  CUIPanel* Part(DWORD horizontalClass);

 private:
  int changeItemType(unsigned type);
  void setData(const WCHAR* number, const WCHAR* independent, const WCHAR* ancillary, const WCHAR* substitute,
               const WCHAR* stroke, const WCHAR* comment, int marks);
  int setState(unsigned bit, int on, int repaint);
  CUICandPanel* List();

  unsigned m_nItemType = ITEM_NONE;
  unsigned m_nItemState = 0;
};

class CUICandPanel : public CUIPanel {
 public:
  CUICandPanel();
  ~CUICandPanel() override;

  int SetRect(const RECT* rect) override;
  int FitToClient(int recursive) override;
  int GetMinimumClientSize(SIZE* size) override;
  int SetFontRatio(int ratio) override;
  int RecalcLayout() override;
  int DetachLayoutWnd() override;
  int OnPaint(HDC dc) override;
  int OnLButtonDown(UINT flags, LPARAM point) override;
  int OnLButtonUp(UINT flags, LPARAM point) override;
  int OnMouseMove(UINT flags, LPARAM point) override;
  int OnMouseOver(int entering) override;

  // A grid of items per line x lines; 0 when a count is below 1 or a part
  // cannot be made (nothing is left then).
  int Init(int itemsPerLine, int lines, int vertical, HFONT numberFont, HFONT textFont);
  // Another grid keeping the measured sizes.
  int ChangeRowLine(int itemsPerLine, int lines);
  // Measure one candidate of the list in the sample item.
  int SetCalcCandItem(const WCHAR* number, const WCHAR* independent, const WCHAR* ancillary, const WCHAR* stroke,
                      const WCHAR* comment, int marks);
  int SetCalcSubstItem(const WCHAR* number, const WCHAR* substitute, const WCHAR* stroke, const WCHAR* comment,
                       int marks);
  // The sample item's size with the measured maxima.
  SIZE GetItemMaxSize();
  int SetItemSize(SIZE size);
  SIZE GetItemSize() const { return SIZE{m_nItemWidth, m_nItemHeight}; }
  int setItemMaxSize(CUICandItem* item);
  int SetCandItem(int index, const WCHAR* number, const WCHAR* independent, const WCHAR* ancillary,
                  const WCHAR* stroke, const WCHAR* comment, int marks);
  int SetSubstItem(int index, const WCHAR* number, const WCHAR* substitute, const WCHAR* stroke,
                   const WCHAR* comment, int marks);
  int ClearData();
  // -1 (none) up to the item count - 1.
  int SelectItem(int index, int repaint);
  int GetSelectItem() const { return m_nSelect; }
  int SetGroupState(int index, int on, int repaint);
  int GetGroupState(int index);
  int GetItemCount() const { return static_cast<int>(m_vecItems.size()); }
  CUICandItem* GetItem(int index) const;
  // The first item holding data under the point (client coordinates); -1.
  int GetCandItemIndexFromPt(POINT point);
  int GetItemsPerLine() const { return m_nItemsPerLine; }
  int GetLineCount() const { return m_nLines; }
  int IsVertical() const { return m_bVertical; }

  // Extents along the item of the largest measured parts.
  int GetIndexWidth() const;
  int GetKohoWidth() const;
  int GetKakusuWidth() const;
  int GetCommentWidth() const;
  int GetHomonymMarkWidth() const;
  int GetDrmMarkWidth() const;
  int GetKohoCommentWidth() const;
  // The largest extent across the item.
  int GetItemClientHeight() const;

 private:
  CUICandItem* newItem();
  bool makeColumns(int count);
  void destroyItems();
  void destroyColumns();
  void resetSizes();
  CUICandItem* sampleItem();
  void measure();
  int Along(const SIZE& s) const { return m_bVertical ? s.cy : s.cx; }
  int Across(const SIZE& s) const { return m_bVertical ? s.cx : s.cy; }
  void selectionCheck();
  void hoverCheck();
  int itemUnderCursor();
  void notify(UINT code);

  int m_nItemsPerLine = 0;
  int m_nLines = 0;
  int m_nItemWidth = 0;
  int m_nItemHeight = 0;
  SIZE m_sizeIndex{}, m_sizeKoho{}, m_sizeSubst{}, m_sizeKakusu{}, m_sizeComment{}, m_sizeHomonym{}, m_sizeDrm{};
  int m_nKohoCommentHorz = 0;
  int m_nKohoCommentVert = 0;
  std::vector<CUICandItem*> m_vecItems;
  int m_bVertical = 0;
  int m_nSelect = -1;
  int m_nHover = -1;
  int m_bCaptured = 0;
  HFONT m_hNumberFont = nullptr;
  HFONT m_hTextFont = nullptr;
  std::vector<CUIPanel*> m_vecColumns;
  CUICandItem* m_pSample = nullptr;
};

#endif  // QUIB_UI_UI_CAND_PANEL_H
