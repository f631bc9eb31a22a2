// CExplainView: the explanation of the current candidate, made of
// CExplainViewLn lines and a tool-tip text. The proof-reading pass builds
// one line per explanation item and the session keeps a copy; the
// controller keeps another in an input context; the explanation window and
// the explanation exports read lines out with GetDataLn and never change a
// view.
#ifndef QUIB_CE_EXPLAIN_VIEW_H
#define QUIB_CE_EXPLAIN_VIEW_H

#include <vector>

#include "common/win_type.h"

// Line kinds the explanation window tells apart.
enum : DWORD {
  EXPLAIN_LINE_SEPARATOR = 1,
  EXPLAIN_LINE_HEADING = 2,
};

class CExplainViewLn {
 public:
  CExplainViewLn() = default;
  CExplainViewLn(const WCHAR* text, const WORD* attributes, int length, DWORD kind, DWORD value);
  CExplainViewLn(const CExplainViewLn& other);
  CExplainViewLn& operator=(const CExplainViewLn& other);
  virtual ~CExplainViewLn();

  // With no text nothing changes; otherwise the line is cleared and, for a
  // length above 0, takes `length` units of the text (the length is taken
  // as given; the copy stops early only at a NUL) and as many attributes
  // (zeros without them), each array ending in a 0.
  void SetLnData(const WCHAR* text, const WORD* attributes, int length, DWORD kind, DWORD value);
  void Clear();

  WCHAR* m_pText = nullptr;  // length + 1 units; null when the line is empty
  WORD* m_pAttr = nullptr;   // one per unit, then 0; 1 marks an emphasised unit
  int m_nLength = 0;
  DWORD m_dwKind = 0;  // separator, heading or a text-line style
  DWORD m_dwValue = 0;
};

class CExplainView {
 public:
  static constexpr int kKindNameUnits = 31;  // 30 and a NUL
  static constexpr int kToolTipUnits = 65;   // 64 and a NUL

  CExplainView() = default;
  CExplainView(const CExplainView& other);
  CExplainView& operator=(const CExplainView& other);
  virtual ~CExplainView();

  // Appends a line unless the text is null or empty (a length of 0 still
  // appends an empty line). Answers 0 in every case.
  int Add(const WCHAR* text, const WORD* attributes, int length, DWORD kind, DWORD value);
  void Reset();
  int GetDataNum() const { return static_cast<int>(m_Lines.size()); }
  // Copies the line at `index`; 0 when there is none (`out` untouched).
  int GetDataLn(int index, CExplainViewLn* out) const;
  // A null or empty name keeps the name stored.
  void SetExplainKind(DWORD kind, const WCHAR* name);
  // A null or empty text keeps the tool tip stored.
  void SetExplainToolTip(const WCHAR* text);

  DWORD GetExplainKind() const { return m_dwKind; }
  const WCHAR* GetExplainKindName() const { return m_wzKindName; }
  const WCHAR* GetExplainToolTip() const { return m_wzToolTip; }

 private:
  DWORD m_dwKind = 0;
  WCHAR m_wzKindName[kKindNameUnits] = {};
  WCHAR m_wzToolTip[kToolTipUnits] = {};
  std::vector<CExplainViewLn*> m_Lines;  // owned
};

// How the engine appends explanation lines and clears its view.
int AppendExplainData(CExplainView& view, const WCHAR* text, const WORD* attributes, int length,
                      DWORD kind, DWORD value);
void ClearExplainView(CExplainView& view);

#endif  // QUIB_CE_EXPLAIN_VIEW_H
