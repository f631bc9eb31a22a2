// CYoureiComment: one usage-example comment of a candidate: its
// identifiers, a heading and the example lines. The comment manager builds
// them (the heading once, right after construction, then one line per text
// line of the example); the homonym window and the usage-example exports
// read them.
#ifndef QUIB_CE_YOUREI_COMMENT_H
#define QUIB_CE_YOUREI_COMMENT_H

#include <vector>

#include "common/win_type.h"

// One example line: its words (each end is the offset just past the
// word's last unit), its text and the caller's attribute.
struct S_YOUREIDATA {
  SHORT nWordNum = 0;
  SHORT* pWordEnd = nullptr;  // owned, nWordNum values
  WCHAR* pText = nullptr;     // owned, NUL-terminated
  int nAttrib = 0;
};

class CYoureiComment {
 public:
  CYoureiComment(SHORT id, SHORT subId);
  CYoureiComment(const CYoureiComment&) = delete;
  CYoureiComment& operator=(const CYoureiComment&) = delete;
  virtual ~CYoureiComment();

  SHORT GetYoureiID() const { return m_nID; }
  SHORT GetYoureiSubID() const { return m_nSubID; }
  SHORT GetMidashiLen() const { return m_nMidashiLen; }
  const WCHAR* GetMidashiStr() const { return m_pMidashi; }  // null until set
  void SetMidashiStr(const WCHAR* heading);

  // Appends a line: the text without its tab characters, as one word.
  void AddYoureiStr(const WCHAR* text, int attribute);
  SHORT GetYoureiLineNum() const { return static_cast<SHORT>(m_Lines.size()); }
  // A line's text, attribute and word count; null or 0 for a line that is
  // not there.
  const WCHAR* GetYoureiStr(int line) const;
  int GetYoureiStrAttrib(int line) const;
  SHORT GetYoureiWordNum(int line) const;
  // Word 0: the end of the line's last word (its length); word k from 1 to
  // the word count: the end of the k-th word; 0 for anything else.
  SHORT GetYoureiLenAt(int line, int word) const;

 private:
  const S_YOUREIDATA* Line(int line) const;

  SHORT m_nID;
  SHORT m_nSubID;
  SHORT m_nMidashiLen = 0;
  WCHAR* m_pMidashi = nullptr;  // owned
  std::vector<S_YOUREIDATA> m_Lines;  // their arrays owned
};

#endif  // QUIB_CE_YOUREI_COMMENT_H
