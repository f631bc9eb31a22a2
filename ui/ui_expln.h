// The contents of the explanation window: a block of sections, each a
// paragraph wrapped into lines or an etched separator, with the line styles
// (margins, background and rule gradients, colour, bold) and the text
// colours that sections and characters name by key. The block measures,
// wraps, counts and draws its lines through the text layer, horizontally
// (lines downwards) or vertically (columns from right to left); it keeps no
// window: every pass is given the window's device context.
#ifndef QUIB_UI_UI_EXPLN_H
#define QUIB_UI_UI_EXPLN_H

#include <memory>
#include <vector>

#include "common/win_type.h"
#include "platform/win_define.h"
#include "ui/ucs_text.h"

// A device context and the text context made over it, for one pass.
class CDHL {
 public:
  explicit CDHL(HDC dc);
  virtual ~CDHL();
  CDHL(const CDHL&) = delete;
  CDHL& operator=(const CDHL&) = delete;

  HDC m_hDC;
  HUCSDC m_hUcsDC;
};

struct tagUIEXPLN_LINEATTR {
  LONG dwKey;  // 0 is never a style
  LONG nLeft, nTop, nRight, nBottom;  // margins, named for horizontal lines
  LONG crBackStart, crBackEnd;        // no background when either is -1
  LONG crRuleStart, crRuleEnd;        // no rule when either is -1
  LONG crText;                        // -1 keeps the current colour
  LONG bBold;
};

struct tagUIEXPLN_TEXTATTR {
  DWORD dwKey;  // 0 never has a colour
  LONG crText;  // -1 keeps the current colour
};

class CUIExplnBlock;
class CUIExplnSection;

// One wrapped line: its text and one colour key per UTF-16 unit.
class CUIExplnLine {
 public:
  explicit CUIExplnLine(CUIExplnSection* section) : m_pSection(section) {}
  virtual ~CUIExplnLine() = default;
  CUIExplnLine(const CUIExplnLine&) = delete;
  CUIExplnLine& operator=(const CUIExplnLine&) = delete;

  // 0 for a null text or keys or a negative count.
  int SetText(const WCHAR* text, const DWORD* attrs, int count);
  // 1 when the other line is empty; 0 for none.
  int Append(const CUIExplnLine* other);
  // Cuts the line where it passes `width` and gives the rest as a new line
  // of the same section; null when it fits or cannot be cut.
  std::unique_ptr<CUIExplnLine> Split(CDHL& dhl, int width);
  // True when no break may follow the unit at `index`: it opens a bracket,
  // or (unless openingOnly) the next unit closes one or is a comma or stop.
  static bool needsCR(const WCHAR* text, unsigned long index, unsigned long length, int openingOnly);
  int GetStringLength() const { return m_bText ? static_cast<int>(m_Text.size()) - 1 : 0; }
  const WCHAR* GetText() const { return m_bText ? m_Text.data() : nullptr; }
  const DWORD* GetAttr() const { return m_bText ? m_Attr.data() : nullptr; }
  int GetLineWidth(CDHL& dhl) const;
  int GetLineHeight(CDHL& dhl) const;
  int GetAttribute(DWORD key, tagUIEXPLN_TEXTATTR* out) const;
  void Draw(CDHL& dhl, int x, int y, int width, int height, int direction) const;
  void Clear();

 private:
  SIZE Extent(CDHL& dhl) const;

  std::vector<DWORD> m_Attr;
  std::vector<WCHAR> m_Text;  // with its terminator
  bool m_bText = false;
  CUIExplnSection* m_pSection;
};

class CUIExplnSectionBase {
 public:
  virtual ~CUIExplnSectionBase() = default;
  virtual void RecalcLayout(CDHL& dhl, int width, int direction) = 0;
  virtual int GetLineCount() const = 0;
  virtual void DrawLine(CDHL& dhl, int index, int x, int y, int width, int height, int direction) = 0;
  virtual int GetLineHeight(CDHL& dhl, int index, int direction) = 0;
  virtual void SetLineAttr(DWORD key) { m_dwLineAttr = key; }
  virtual DWORD GetLineAttr() const { return m_dwLineAttr; }
  virtual CUIExplnBlock* GetBlock() const { return m_pBlock; }
  virtual int GetTextLength() const { return 0; }
  virtual int GetText(WCHAR*) const { return 0; }
  virtual void Connect(CUIExplnBlock* block) { m_pBlock = block; }
  // The section's style from its block; 0 without a block, a key or a
  // style of that key.
  virtual int GetAttribute(tagUIEXPLN_LINEATTR* out) const;
  HANDLE CreateDefaultFont(CDHL& dhl, int direction, int bold) const;

 protected:
  CUIExplnBlock* m_pBlock = nullptr;
  DWORD m_dwLineAttr = 0;
};

// A paragraph: after SetText at least one line; wrapping moves only the
// line boundaries.
class CUIExplnSection : public CUIExplnSectionBase {
 public:
  int SetText(const WCHAR* text, const DWORD* attrs, int count);
  CUIExplnLine* GetLine(int index) const;
  void RecalcLayout(CDHL& dhl, int width, int direction) override;
  int GetLineCount() const override { return static_cast<int>(m_vecLine.size()); }
  void DrawLine(CDHL& dhl, int index, int x, int y, int width, int height, int direction) override;
  int GetLineHeight(CDHL& dhl, int index, int direction) override;
  int GetTextLength() const override;
  // The lines one after another and a terminator; the units written.
  int GetText(WCHAR* out) const override;
  void Clear() { m_vecLine.clear(); }

 private:
  std::vector<std::unique_ptr<CUIExplnLine>> m_vecLine;
};

// An etched rule: one line as tall as a space.
class CUIExplnSeparator : public CUIExplnSectionBase {
 public:
  void RecalcLayout(CDHL&, int, int) override {}
  int GetLineCount() const override { return 1; }
  void DrawLine(CDHL& dhl, int index, int x, int y, int width, int height, int direction) override;
  int GetLineHeight(CDHL& dhl, int index, int direction) override;
};

class CUIExplnBlock {
 public:
  CUIExplnBlock();
  virtual ~CUIExplnBlock();
  CUIExplnBlock(const CUIExplnBlock&) = delete;
  CUIExplnBlock& operator=(const CUIExplnBlock&) = delete;

  void SetDrawDirection(int direction) { m_nDrawDirection = direction; }
  int GetDrawDirection() const { return m_nDrawDirection; }
  void SetBlockSize(const SIZE* size) { m_sizeBlock = *size; }
  void GetBlockSize(SIZE* size) const { *size = m_sizeBlock; }
  int GetDispStartLine() const { return m_nDispStartLine; }
  // Taken only from 0 to below the line count.
  void SetDispStartLine(int line);
  void SetDefaultLogFont(const LOGFONTA* font) { m_lfDefault = *font; }
  void GetDefaultLogFont(LOGFONTA* font) const { *font = m_lfDefault; }
  // A font for the holder's text context; the caller selects and deletes it.
  HANDLE CreateDefaultFont(CDHL& dhl, int direction, int bold) const;

  // The section's index.
  int AddSection(std::unique_ptr<CUIExplnSectionBase> section);
  int GetSectionCount() const { return static_cast<int>(m_vecSection.size()); }
  CUIExplnSectionBase* GetSection(int index) const;
  int GetLineCount() const;

  // Whole lines that fit in the stack extent from global line `start`.
  int GetDispLineCount(HDC dc, int start);
  // The first line of the last page; -1 for an empty block.
  int GetLastDispStartLine(HDC dc);
  // The block size with the stack extent of all lines.
  void GetMaxBlockSize(HDC dc, SIZE* size);
  void RecalcLayout(HDC dc);
  void Draw(HDC dc, RECT rect);

  int SetLineAttribute(const tagUIEXPLN_LINEATTR* attr);
  int SetTextAttribute(const tagUIEXPLN_TEXTATTR* attr);
  int GetLineAttribute(DWORD key, tagUIEXPLN_LINEATTR* out) const;
  int GetTextAttribute(DWORD key, tagUIEXPLN_TEXTATTR* out) const;
  // Sections and styles go, the start line is 0 and the direction
  // horizontal; the size and the font stay.
  void Clear();

 private:
  // Runs `step(section, line, height)` over every line in order with the
  // regular font selected; stops when it answers false.
  template <typename Step>
  void ForEachLine(CDHL& dhl, Step step);
  int StackExtent() const { return m_nDrawDirection ? m_sizeBlock.cy : m_sizeBlock.cx; }

  int m_nDrawDirection = 1;
  int m_nDispStartLine = 0;
  SIZE m_sizeBlock{0, 0};
  LOGFONTA m_lfDefault;
  std::vector<std::unique_ptr<CUIExplnSectionBase>> m_vecSection;
  std::vector<tagUIEXPLN_LINEATTR> m_vecLineAttr;
  std::vector<tagUIEXPLN_TEXTATTR> m_vecTextAttr;
};

#endif  // QUIB_UI_UI_EXPLN_H
