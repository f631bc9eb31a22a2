// CDrmReference: what the reference window shows in reference mode, apart
// from the window: the lookup of the current candidate or a keyword through
// the input method, the back-and-forward history of results, the engine of
// the shown hit, the title and the record (or the not-found message), the
// switch to another dictionary and the text copied from the shown entry.
#ifndef QUIB_UI_DRM_REFERENCE_H
#define QUIB_UI_DRM_REFERENCE_H

#include <memory>
#include <string>

#include "common/win_type.h"
#include "platform/core/dual_string.h"
#include "reference/history_manager.h"
#include "ui/drm_entry_text.h"

class CCandAccessor;
class CDrmEngine;
class CDrmFindInfo;
class CDrmIF;
class CDrmSearchResult;

class CDrmReference {
 public:
  static constexpr unsigned kHistoryCapacity = 30;
  // The input method's requests, as escapes: the lookup, the forms of a
  // keyword from the reading list, and one form's text.
  static constexpr UINT kConsultEscape = 0xC3C;
  static constexpr UINT kKeywordFormsEscape = 0xE65;
  static constexpr UINT kKeywordFormEscape = 0xA2C;
  // Longer keywords are not looked up in other forms.
  static constexpr size_t kMaxFlexibleKeyword = 512;

  CDrmReference();
  CDrmReference(const CDrmReference&) = delete;
  CDrmReference& operator=(const CDrmReference&) = delete;

  // The window whose selection the engine clears when it is taken.
  void SetWindow(HWND window) { m_hWnd = window; }
  // Which resources records show (the playback setting).
  void SetPlayback(unsigned playback) { m_text.SetPlayback(playback); }

  // Looks the current candidate (no keyword) or a keyword up through the
  // input method of `context`; with `dicName` its hit becomes the current
  // one. 1 when a result was taken (also an empty one with a keyword).
  // `reset` drops the shown content first; without it a window that shows
  // something answers 1 at once.
  int ConsultDrmDic(HIMC context, int kind, int reset, WORD target, const WCHAR* keyword, const char* dicName);
  // What the window knows when it asks for data.
  struct CheckState {
    bool refreshRunning = false;  // the refresh timer runs
    bool mouseShown = false;      // the item was shown by the mouse
    int listNo = 0;               // the 1-based list number under the mouse
    bool visible = false;         // the window is visible
    bool probing = false;         // the maximise button probes reference mode
  };
  // Whether there is something to show in reference mode: the result of
  // the candidate (under the mouse, or the selected one) of the list the
  // accessor reads, added to the history; else a lookup.
  int CheckData(HIMC context, CCandAccessor* accessor, const CheckState& state);
  // When the refresh timer fires: kRefreshWait to wait on (no result
  // yet), kRefreshSame when the shown hit stays, kRefreshRebuild when the
  // content was released for another hit or dictionary type.
  enum { kRefreshWait = 0, kRefreshSame = 1, kRefreshRebuild = 2 };
  int Refresh(HIMC context, CCandAccessor* accessor, CheckState state);
  // The candidate under the mouse (-1: none).
  int m_nHoverCand = -1;

  // What the lookup does with the interface it got back: a keyword's
  // result, else the result of `candidate`.
  int TakeResult(CDrmIF* drm, const WCHAR* keyword, const char* dicName, unsigned candidate = 0);
  // The list whose selected candidate a lookup without a keyword takes
  // (none: candidate 0).
  void SetAccessor(CCandAccessor* accessor) { m_pAccessor = accessor; }
  // 0 after a lookup, -1 after a mode switch.
  DWORD GetConsultState() const { return m_nConsultState; }
  void SetConsultState(DWORD state) { m_nConsultState = state; }

  // Whether the keyword has a hit (a lookup that leaves the shown content
  // alone).
  int IsKeywordExist(HIMC context, const WCHAR* keyword);
  // The same, else whether another form of it has one, which then replaces
  // the keyword.
  int IsKeywordExistFlexible(HIMC context, std::u16string& keyword);
  // Looks a selected text up: its first line, in a form that has a hit
  // when there is one. 1 when a result was taken.
  int SearchText(HIMC context, std::u16string text);

  CDrmIF* GetDrmIF() const { return m_pDrmIF; }
  void SetDrmIF(CDrmIF* drm) { m_pDrmIF = drm; }

  // History. Each move answers 1 when it moved (the window then shows the
  // new entry).
  int AddHistory(const CDrmSearchResult* result);
  int JumpToNextResult();
  int JumpToPrevResult();
  int ReturnToOrgResult();
  int CanJumpToPrevResult() const { return m_history.GetPrevHistoryCount() > 0; }
  int CanJumpToNextResult() const { return m_history.GetNextHistoryCount() > 0; }
  CHistory* GetCurrentHistory() const { return m_history.GetCurrentHistory(); }
  CDrmSearchResult* GetCurrentSearchResult() const;
  CDrmFindInfo* getCurrentDrmInfo() const;
  const WCHAR* GetOrgKeyword() const;
  CHistoryManager& History() { return m_history; }
  // The candidate whose result began the history (-1: none).
  int m_nOrgCandIndex = -1;

  // The engine of the current hit (a lookup first when there is no result).
  CDrmEngine* updateDrmEngine(HIMC context);
  CDrmEngine* GetDrmEngine() const { return m_pDrmEngine; }
  // The title (the hit's keyword) and the record's display lines; each
  // answers whether it exists.
  int getKeywordString();
  int getContentString(HIMC context);
  // The message for a keyword nothing was found for: 1 when shown.
  int setNotFoundComment(const WCHAR* keyword);
  int IsNotFoundShown() const { return m_bNotFoundShown; }
  int GetKeywordMaxLenInAllDic() const;
  // The file name and title of the current hit's dictionary and its type
  // (the list: 0 Japanese, 1 English) in `type`; 0 without an interface, a
  // hit or its engine.
  int GetDicType(char* name, int nameLength, char* title, int titleLength, int* type) const;
  // Shows the current result in another dictionary: 1 when the content
  // changed and the window must be rebuilt, 0 when it is that
  // dictionary already or it has no hit there.
  int ChangeDic(const char* dicName);

  // A link of the shown record: its keyword looked up again in the shown
  // dictionary (and added to the history). 1 when a result was taken.
  int FollowLink(HIMC context, int index);
  // A right click the engine answered `code` for: an entry in context
  // (code 3) is remembered until a right click elsewhere.
  void SetKwicFromClick(int code, DWORD index) { m_nKwic = code == kKwicCode ? index : kNoKwic; }
  int IsKwicExist() const { return m_pDrmEngine != nullptr && m_nKwic != kNoKwic; }
  DWORD GetKwicIndex() const { return m_nKwic; }

  // The title of the shown dictionary for the drop-down area (cached until
  // the content is released); null without one.
  const char* getSelectDicTitle();
  // What the drop-down area shows: that title, or that there is no
  // dictionary for the result.
  std::string getDropDownTitle();

  const CDualString* GetTitle() const { return m_pTitle.get(); }
  CDrmEntryText& Text() { return m_text; }
  const CDrmEntryText& Text() const { return m_text; }
  // The shown lines as text, each followed by CR LF, without resource
  // characters; empty without lines.
  std::u16string GetCurrentCommentData() const;

  // Drops the title and lines and, unless the dictionary is kept, all that
  // belongs to the dictionary.
  void freeBuffer(bool keepDictionary);

 private:
  int Lookup(HIMC context);

  HWND m_hWnd = nullptr;
  CCandAccessor* m_pAccessor = nullptr;
  CDrmIF* m_pDrmIF = nullptr;
  CDrmEngine* m_pDrmEngine = nullptr;
  CHistoryManager m_history;
  std::unique_ptr<CDualString> m_pTitle;
  std::string m_strDicTitle;
  CDrmEntryText m_text;
  static constexpr int kKwicCode = 3;
  static constexpr DWORD kNoKwic = 0xFFFFFFFF;
  DWORD m_nKwic = kNoKwic;
  DWORD m_nConsultState = 0;
  int m_bNotFoundShown = 0;
};

// What the reference window's maximise button does next: 0 nothing, 1
// switch to reference mode, 2 switch to the usage examples, 3 the next page,
// 4 back to the first page. `probe` tells, in homonym mode, whether
// reference mode would have something to show.
int DrmSwitchStatus(bool enabled, bool drmMode, int pageCount, int currentPage, bool examples, bool probe);

#endif  // QUIB_UI_DRM_REFERENCE_H
