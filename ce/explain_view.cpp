/*
 * Holds explanation lines as heap objects the view owns, beside a kind name and a tool tip in
 * fixed arrays. Lines go in through Add and out through GetDataLn as deep copies, so a reader's
 * line outlives a reset of the view. Those two calls keep an allocation failure to themselves,
 * while copying a line directly can throw.
 */
#include "ce/explain_view.h"

#include <memory>

namespace {

// Zero-fills `units` units and copies at most units - 1 of `text`.
void CopyCut(WCHAR* field, int units, const WCHAR* text) {
  // Clearing the whole field first leaves no tail of a longer old text; it also means text must
  // not be the field itself.
  for (int i = 0; i < units; ++i) field[i] = 0;
  for (int i = 0; i < units - 1 && text[i] != 0; ++i) field[i] = text[i];
}

}  // namespace

CExplainViewLn::CExplainViewLn(const WCHAR* text, const WORD* attributes, int length, DWORD kind,
                               DWORD value) {
  SetLnData(text, attributes, length, kind, value);
}

CExplainViewLn::CExplainViewLn(const CExplainViewLn& other) { *this = other; }

CExplainViewLn& CExplainViewLn::operator=(const CExplainViewLn& other) {
  if (this == &other) return *this;
  // SetLnData changes nothing for a null text, so without this an empty source line would leave
  // the old contents in place.
  Clear();
  SetLnData(other.m_pText, other.m_pAttr, other.m_nLength, other.m_dwKind, other.m_dwValue);
  return *this;
}

CExplainViewLn::~CExplainViewLn() { Clear(); }

void CExplainViewLn::SetLnData(const WCHAR* text, const WORD* attributes, int length, DWORD kind,
                               DWORD value) {
  if (text == nullptr) return;
  Clear();
  // A line of length 0 or less stays fully cleared: its kind and value are not stored either.
  if (length <= 0) return;
  const size_t n = static_cast<size_t>(length);
  std::unique_ptr<WCHAR[]> ownText(new WCHAR[n + 1]());
  std::unique_ptr<WORD[]> ownAttr(new WORD[n + 1]());
  // A text shorter than its length is not read past its NUL: the rest of
  // the line stays zero.
  for (size_t i = 0; i < n && text[i] != 0; ++i) ownText[i] = text[i];
  // Attributes are read for the full length even where the text ends early, so the caller must
  // supply that many.
  if (attributes != nullptr) {
    for (size_t i = 0; i < n; ++i) ownAttr[i] = attributes[i];
  }
  m_pText = ownText.release();
  m_pAttr = ownAttr.release();
  m_nLength = length;
  m_dwKind = kind;
  m_dwValue = value;
}

void CExplainViewLn::Clear() {
  delete[] m_pText;
  delete[] m_pAttr;
  m_pText = nullptr;
  m_pAttr = nullptr;
  m_nLength = 0;
  m_dwKind = 0;
  m_dwValue = 0;
}

CExplainView::CExplainView(const CExplainView& other) { *this = other; }

CExplainView& CExplainView::operator=(const CExplainView& other) {
  // Reset would delete the very lines about to be copied.
  if (this == &other) return *this;
  Reset();
  CExplainViewLn line;
  for (int i = 0; i < other.GetDataNum(); ++i) {
    // An empty line has no text, so Add drops it from the copy.
    if (other.GetDataLn(i, &line)) {
      Add(line.m_pText, line.m_pAttr, line.m_nLength, line.m_dwKind, line.m_dwValue);
    }
  }
  SetExplainKind(other.m_dwKind, other.m_wzKindName);
  SetExplainToolTip(other.m_wzToolTip);
  return *this;
}

CExplainView::~CExplainView() { Reset(); }

int CExplainView::Add(const WCHAR* text, const WORD* attributes, int length, DWORD kind,
                      DWORD value) {
  if (text == nullptr || text[0] == 0) return 0;
  try {
    auto line = std::make_unique<CExplainViewLn>(text, attributes, length, kind, value);
    // The pointer is released only after the vector has taken it, so a push_back that throws still
    // frees the line.
    m_Lines.push_back(line.get());
    line.release();
  } catch (...) {
    // Out of memory: the view keeps the lines it had.
  }
  return 0;
}

void CExplainView::Reset() {
  for (CExplainViewLn* line : m_Lines) delete line;
  m_Lines.clear();
  m_dwKind = 0;
  for (WCHAR& u : m_wzKindName) u = 0;
  for (WCHAR& u : m_wzToolTip) u = 0;
}

int CExplainView::GetDataLn(int index, CExplainViewLn* out) const {
  if (out == nullptr || index < 0 || index >= GetDataNum()) return 0;
  try {
    *out = *m_Lines[static_cast<size_t>(index)];
  } catch (...) {
    // The assignment clears its target before allocating, so after this failure out is an empty
    // line.
    return 0;
  }
  return 1;
}

void CExplainView::SetExplainKind(DWORD kind, const WCHAR* name) {
  m_dwKind = kind;
  if (name != nullptr && name[0] != 0) CopyCut(m_wzKindName, kKindNameUnits, name);
}

void CExplainView::SetExplainToolTip(const WCHAR* text) {
  if (text != nullptr && text[0] != 0) CopyCut(m_wzToolTip, kToolTipUnits, text);
}

int AppendExplainData(CExplainView& view, const WCHAR* text, const WORD* attributes, int length,
                      DWORD kind, DWORD value) {
  return view.Add(text, attributes, length, kind, value);
}

void ClearExplainView(CExplainView& view) { view.Reset(); }
