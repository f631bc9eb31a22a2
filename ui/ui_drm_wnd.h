// CUIDrmWnd: the comment window beside the candidates, the candidate tips
// and the composition. In homonym mode it is the usage-example window; in
// reference mode it shows what dictionary reference found for the current
// candidate or a keyword: the keyword as its title and the record of the
// current hit, one item per display line, with its own back-and-forward
// history. The mode is decided each time the window asks for data until the
// window has been shown; from then on only the maximise button and the
// switch commands change it.
#ifndef QUIB_UI_UI_DRM_WND_H
#define QUIB_UI_UI_DRM_WND_H

#include <string>
#include <vector>

#include "ui/drm_layout.h"
#include "ui/drm_reference.h"
#include "ui/homonym_wnd.h"

class CDrmIF;

// Set by the current-clause search while a candidate list is open: the next
// reference window opens directly in reference mode.
extern int g_bForceOpenDrm;

class CUIDrmWnd : public CHomonymWnd {
 public:
  // The refresh that follows the candidate selection.
  static constexpr UINT_PTR kRefreshTimer = 3;
  static constexpr UINT kRefreshDelay = 1000;
  // The list the window follows; its lookups open on its selected candidate.
  void SetCandAccessor(CCandAccessor* accessor) {
    CHomonymWnd::SetCandAccessor(accessor);
    m_ref.SetAccessor(accessor);
  }
  // Scrolling while the engine's selection is dragged outside the page.
  static constexpr UINT_PTR kAutoScrollTimer = 5;
  static constexpr UINT kAutoScrollDelay = 100;
  // What an engine that lays its record out answers to a mouse event.
  enum { kMouseNone = 0, kMouseLink = 2, kMouseKwic = 3, kMouseIgnored = 4, kMouseOutside = 5 };
  // What the maximise button does next (getSwitchStatus).
  enum { kSwitchNone = 0, kSwitchToDrm = 1, kSwitchToHomonym = 2, kSwitchNextPage = 3, kSwitchTopPage = 4 };

  CUIDrmWnd();
  ~CUIDrmWnd() override;

  BOOL WinProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  int OnTimer(UINT wParam, LPARAM lParam) override;
  int OnDestroy(UINT wParam, LPARAM lParam) override;
  // In page mode the engine sees the mouse first: links, selection and
  // scrolling while a selection leaves the page.
  int OnSetCursor(UINT wParam, LPARAM lParam) override;
  int OnMouseMove(UINT wParam, LPARAM lParam) override;
  int OnLButtonUp(UINT wParam, LPARAM lParam) override;
  int IsAutoScrolling() const { return m_bAutoScroll; }

  // Modes.
  int isDrtEnabled();
  int checkWickettMode();
  int IsDrmMode() const { return m_bDrmMode; }
  // 1 when the window changed to the asked mode.
  int SetWickettMode(int drmMode);
  int getSwitchStatus();
  static const char* SwitchText(int status, int associate);
  // The maximise button: next page, the other mode or the first page.
  int MaximizeWindow(int fullView);

  // Looks the current candidate (no keyword) or a keyword up; 1 when a
  // result was taken. With `reset` the shown content goes first and the
  // window is laid out again.
  int ConsultDrmDic(HIMC context, int kind, int reset, WORD target, const WCHAR* keyword, const char* dicName);
  // A new interface, or the shown content built again.
  void UpdateContent(CDrmIF* drm, int keepSize);
  // Hides, rebuilds and shows the window again.
  void updateWindow();
  // The candidate changed: the refresh timer starts again (reference mode).
  UINT_PTR NotifyUpdate(int keepHover);
  int UpdateHomonym(const std::vector<CYoureiComment*>* comments, int keepSize);
  void SetCurrentID(SHORT id, SHORT subId, int kind);
  void SetTextMaximize(int on, int redo) override;

  // History; each move answers 1 when the window changed.
  int JumpToNextResult();
  int JumpToPrevResult();
  int ReturnToOrgResult();
  int CanJumpToPrevResult() const { return m_ref.CanJumpToPrevResult(); }
  int CanJumpToNextResult() const { return m_ref.CanJumpToNextResult(); }
  CDrmSearchResult* GetCurrentSearchResult() const { return m_ref.GetCurrentSearchResult(); }
  const WCHAR* GetOrgKeyword() const { return m_ref.GetOrgKeyword(); }
  int GetDicType(char* name, int nameLength, char* title, int titleLength, int* type) const {
    return m_ref.GetDicType(name, nameLength, title, titleLength, type);
  }
  // The current result in another dictionary: 1 when shown.
  int ChangeDic(const char* dicName);
  int GetKeywordMaxLenInAllDic() const { return m_ref.GetKeywordMaxLenInAllDic(); }
  int IsKwicExist() const { return m_ref.IsKwicExist(); }
  // The fonts of one run, for the caller to delete: text in the font of its
  // attribute word (fontFlags -1 when the engine gives no data for it), an
  // external character (the table's entry `index` when none is given) in
  // the face of its kind; null when it has none.
  HANDLE createCommentFont(HUCSDC dc, DWORD attribute, DWORD& fontFlags);
  HANDLE createGaijiFont(HUCSDC dc, const tag_GaijiInfo* gaiji, int index, DWORD attribute);
  // The narrow text calls the external characters go through.
  int UICmnt_TextOutA(HUCSDC dc, int x, int y, const char* text, int count);
  int UICmnt_GetTextExtentPoint32A(HUCSDC dc, const char* text, int count, SIZE* size);
  // A picture or sound of the record measured (1 with a size), or drawn at
  // a point of the current page (1 when placed there).
  int getResourceSize(HUCSDC dc, tag_ResourceInfo* resource, SIZE& size, DWORD attribute);
  int loadResource(HUCSDC dc, POINT at, SIZE& size, tag_ResourceInfo* resource, DWORD attribute);
  // Text cut to a width, ending in an ellipsis; the text layer's answer.
  int clipTextOutW(HUCSDC dc, int x, int y, int width, const WCHAR* text, int count);
  // The dictionary form of the context's current candidate, cut to
  // `length` units with its terminator; 0 without one.
  int getCandidateSyuusikei(WCHAR* buffer, int length);
  // Whether the engine holds a selection of the shown entry (reference
  // mode only).
  int IsDataSelected() const;
  // The engine's selection, else the window's text and, in reference mode,
  // the entry as rich text beside it; 1 when something was copied.
  int CopyDataToClipboard();
  int CopyRTFDataToClipboard();
  // Looks the text selected in the window up (the engine's selection).
  int SearchSelectString();
  // Moves a shown window back beside the candidate window it hangs on
  // (which may have grown over it), on the side with room; a window the
  // user placed stays where it is. The window's visibility (0 without one).
  int UpdateWindowPos();
  void SetSelectString(const std::u16string& text) { m_strSelect = text; }
  const std::u16string& GetSelectString() const { return m_strSelect; }

  CDrmReference& Reference() { return m_ref; }
  const CDrmReference& Reference() const { return m_ref; }
  CDrmIF* GetDrmIF() const { return m_ref.GetDrmIF(); }
  int IsOpened() const { return m_bOpened; }
  UINT_PTR RefreshTimer() const { return m_nRefreshTimer; }

  // The data of the comment window.
  int UICmnt_CheckData() override;
  SHORT UICmnt_GetDataID(int item) override;
  SHORT UICmnt_GetDataSubID(int item) override;
  int UICmnt_GetDataCount() override;
  int UICmnt_CompareData(int item, SHORT id, SHORT subId, int kind) override;
  int UICmnt_GetTitleLen(int item) override;
  const WCHAR* UICmnt_GetTitleString(int item) override;
  int UICmnt_GetCommentLineCount(int item) override;
  int UICmnt_GetCommentRowCount(int item, int line) override;
  int UICmnt_GetCommentLen(int item, int line, int word, int firstWord) override;
  const WCHAR* UICmnt_GetCommentString(int item, int line) override;
  int UICmnt_GetCommentIndentWidth(int item, int line) override;
  int UICmnt_GetCommentStringAttrib(int item, int line) override;
  DWORD UICmnt_GetPageStart(int page) override;
  DWORD UICmnt_GetPageEnd(int page) override;
  int UICmnt_CheckMousePoint() override;
  WCHAR* UICmnt_GetCurrentCommentData() override;
  const INT* GetWindowSize() override;
  void SetWindowSize(int cx, int cy) override;
  int getDropDownState() override { return m_bDrmMode ? 1 : 0; }

  // Page mode: the record laid out by the window on one page (columns from
  // the right in vertical text), scrolled by pixels.
  void updateUICmnt(int keepSize) override;
  int drawCommentStrings(HWND window, HDC dc) override;
  void setScrollBarInfo(HWND window) override;
  int OnVScroll(UINT wParam, LPARAM lParam) override;
  int OnHScroll(UINT wParam, LPARAM lParam) override;
  int needsCR(const WCHAR* text, int index, int length, int openingOnly) override;
  // The text colour of a run: styles blended against the text and
  // background colours.
  COLORREF getAttributeTextColor(DWORD attribute);
  int IsPageMode() const { return m_bPageMode; }
  const CDrmPageLayout& PageLayout() const { return m_layout; }
  int GetScrollPosition() const { return m_nScrollPos; }
  int GetContentExtent() const { return m_nContentExtent; }
  // The index of the resource drawn at a point (window coordinates) of the
  // current page, with its kind; -1 for none.
  int getResourceFromPoint(POINT point, WORD* kind) const;
  int getDropDownTitleLength() override;
  int getDropDownTitle(WCHAR* out) override;

  // Association mode: the window explains association candidates.
  int m_bAssociate = 0;

 private:
  CDrmReference::CheckState checkState();
  // Builds title and lines when they are missing; 1 when there are lines.
  int ensureContent();
  void freeBuffer(bool keepDictionary);
  void killRefreshTimer();
  int pageCount() const { return m_nPageCount; }

  class PageFonts;
  SIZE pageSound(HUCSDC dc, CDrmEngine* engine, tag_ResourceInfo* resource, bool draw, int x, int y);
  static void measuredResource(tag_ResourceInfo* resource, int width, int height);
  void placedResource(tag_ResourceInfo* resource, int left, int top) const;
  SIZE pageResource(HUCSDC dc, const WCHAR* text, size_t count, DWORD word, bool draw, int x, int y);
  SIZE pageResource(HUCSDC dc, tag_ResourceInfo* resource, DWORD word, bool draw, int x, int y);
  LOGFONTA standardRunFont();
  HANDLE makeRunFont(HUCSDC dc, const LOGFONTA& standard, const DrmFontChoice& choice, bool ownFace);
  SIZE pageRun(HUCSDC dc, PageFonts& fonts, const WCHAR* text, size_t count, DWORD word, bool draw, int x, int y);
  CDrmPageLayout::Extent measureRuns(HUCSDC dc, PageFonts& fonts, size_t line, size_t from, size_t count);
  // Lays the title and the record out for a comment area `along` the rows
  // (down the columns) and `view` across them; answers the content's extent
  // across.
  int layoutPage(HUCSDC dc, int along, int view, int scrollBar);
  // The engine's own layout of the record on the comment area (window
  // coordinates); its content extent, below 1 when it leaves it to the
  // window.
  int engineResize(int left, int top, SIZE area);
  // The engine to hand the mouse to: page mode, the window made and no
  // border or caption drag under way.
  CDrmEngine* mouseEngine();
  // An engine answer that changed the page: drawn again; 1.
  int redrawForEngine();
  void autoScrollStep();
  // Follows a link of the record: the keyword at `index` in the same
  // dictionary.
  void followLink(int index);

  CDrmReference m_ref;
  // The loudspeaker drawn for sounds, once chosen.
  const char* m_pszSoundPicture = nullptr;
  int m_bPageMode = 0;
  int m_bEngineLayout = 0;
  int m_bAutoScroll = 0;
  CDrmPageLayout m_layout;
  int m_nScrollPos = 0;
  int m_nContentExtent = 0;
  int m_nViewExtent = 0;
  int m_bOpened = 0;
  int m_bDrmMode = 0;
  int m_bProbing = 0;
  int m_bSizeChanged = 0;
  SHORT m_nDrtEnabled = -1;
  UINT_PTR m_nRefreshTimer = 0;
  // Reference mode's own size: horizontal (cx, cy), then vertical.
  INT m_drmSize[4] = {-1, -1, -1, -1};
  std::u16string m_strSelect;
  std::u16string m_strDropDown;
};

#endif  // QUIB_UI_UI_DRM_WND_H
