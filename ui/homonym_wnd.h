// CHomonymWnd: the comment window filled with the usage examples of the
// candidate list and, for each substitute candidate, a comment naming the
// candidate it replaces. It follows the mouse over the candidate window
// (the pointed candidate's comment becomes current), copies the current
// or every comment as text, and remembers its size per form in the common
// block. The engine may free its usage-example vector while the window
// shows it, so the window works on a copy taken at each update.
#ifndef QUIB_UI_HOMONYM_WND_H
#define QUIB_UI_HOMONYM_WND_H

#include <memory>
#include <vector>

#include "ce/yourei_comment.h"
#include "ui/ui_cmnt_wnd.h"

class CHomonymWnd : public CUICmntWnd {
 public:
  CHomonymWnd();
  ~CHomonymWnd() override;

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
  const WORD* UICmnt_GetTitleAttribute(int) override { return nullptr; }
  const WORD* UICmnt_GetCommentAttribute(int, int) override { return nullptr; }
  int UICmnt_GetTitleIndentWidth(int) override { return 0; }
  int UICmnt_GetCommentIndentWidth(int, int) override { return 0; }
  int UICmnt_GetCommentStringAttrib(int item, int line) override;
  DWORD UICmnt_GetPageStart(int page) override;
  DWORD UICmnt_GetPageEnd(int page) override;
  int UICmnt_CheckMousePoint() override;
  WCHAR* UICmnt_GetCurrentCommentData() override;
  WCHAR* UICmnt_GetAllCommentData() override;
  const INT* GetWindowSize() override;
  void SetWindowSize(int cx, int cy) override;
  // The maximise button is never hit.
  int getRectMaximizeBtn(HWND, RECT*) override { return 0; }
  void drawCaptionTitle() override {}
  void openMaxMinButtonTooltip() override {}
  virtual void drawMaximizeBtn(HWND, HDC, int) {}

  // Takes the engine's usage examples (copied) and lays the window out.
  void UpdateHomonym(const std::vector<CYoureiComment*>* comments, int keepSize);
  int setupSubstCmntVec();
  void freeSubstCmntVec();
  // candidate + opening + line `line` of the comment + closing + "の置換候補"
  // (array new), or null.
  static WCHAR* createSubstCmnt(const WCHAR* candidate, const WCHAR* comment, int line, const WCHAR* opening,
                                const WCHAR* closing);
  // Item n: kind 0 any, 1 usage examples only, 2 substitute comments only.
  const CYoureiComment* getYoureiCmntAt(int n, int kind);

  int HasYoureiVec() const { return m_pYoureiVec != nullptr; }
  int HasSubstVec() const { return m_pSubstVec != nullptr; }
  size_t SubstCount() const { return m_pSubstVec ? m_pSubstVec->size() : 0; }

 private:
  using CommentList = std::vector<std::unique_ptr<CYoureiComment>>;
  WCHAR* joinLines(const std::vector<const CYoureiComment*>& items);

  // Own copies: the usage examples as the engine gave them at the last
  // update, and the substitute comments built here.
  std::unique_ptr<CommentList> m_pYoureiVec;
  std::unique_ptr<CommentList> m_pSubstVec;
  // The engine's vector of the last update, only compared, never read.
  const void* m_pYoureiSource = nullptr;
};

#endif  // QUIB_UI_HOMONYM_WND_H
