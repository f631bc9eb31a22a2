/*
 * Stores a heading and a growing list of example lines as heap copies and hands them out by index.
 * The line getters all go through Line, which turns an index outside the list into null, so they
 * answer null or 0 there. The returned text stays owned by the object and is freed in the
 * destructor.
 */
#include "ce/yourei_comment.h"

#include <memory>

#include "ce/owned_text.h"

namespace {

constexpr WCHAR kTab = 9;

}  // namespace

CYoureiComment::CYoureiComment(SHORT id, SHORT subId) : m_nID(id), m_nSubID(subId) {}

CYoureiComment::~CYoureiComment() {
  for (S_YOUREIDATA& line : m_Lines) {
    delete[] line.pWordEnd;
    delete[] line.pText;
  }
  delete[] m_pMidashi;
}

void CYoureiComment::SetMidashiStr(const WCHAR* heading) {
  if (heading == nullptr) return;
  // The copy is made before the old heading is freed, so the current heading may be passed back
  // in, and a throwing allocation leaves the old one in place.
  WCHAR* copy = NewOwnedText(heading);
  delete[] m_pMidashi;
  m_pMidashi = copy;
  m_nMidashiLen = static_cast<SHORT>(OwnedTextLength(copy));
}

void CYoureiComment::AddYoureiStr(const WCHAR* text, int attribute) {
  if (text == nullptr) return;
  const size_t n = OwnedTextLength(text);
  std::unique_ptr<WCHAR[]> kept(new WCHAR[n + 1]);
  size_t k = 0;
  for (size_t i = 0; i < n; ++i) {
    if (text[i] != kTab) kept[k++] = text[i];
  }
  kept[k] = 0;
  std::unique_ptr<SHORT[]> ends(new SHORT[1]);
  ends[0] = static_cast<SHORT>(k);
  S_YOUREIDATA line;
  line.nWordNum = 1;
  line.pWordEnd = ends.get();
  line.pText = kept.get();
  line.nAttrib = attribute;
  m_Lines.push_back(line);
  // Released only after push_back has succeeded; if it throws, the two smart pointers still free
  // the arrays.
  ends.release();
  kept.release();
}

const S_YOUREIDATA* CYoureiComment::Line(int line) const {
  if (line < 0 || line >= static_cast<int>(m_Lines.size())) return nullptr;
  return &m_Lines[static_cast<size_t>(line)];
}

const WCHAR* CYoureiComment::GetYoureiStr(int line) const {
  const S_YOUREIDATA* data = Line(line);
  return data != nullptr ? data->pText : nullptr;
}

int CYoureiComment::GetYoureiStrAttrib(int line) const {
  const S_YOUREIDATA* data = Line(line);
  return data != nullptr ? data->nAttrib : 0;
}

SHORT CYoureiComment::GetYoureiWordNum(int line) const {
  const S_YOUREIDATA* data = Line(line);
  return data != nullptr ? data->nWordNum : 0;
}

SHORT CYoureiComment::GetYoureiLenAt(int line, int word) const {
  const S_YOUREIDATA* data = Line(line);
  if (data == nullptr || data->nWordNum <= 0 || word < 0 || word > data->nWordNum) return 0;
  // With one word per line, words 0 and 1 both read pWordEnd[0]: the text a, tab, b is kept as ab,
  // and both give 2.
  return data->pWordEnd[word == 0 ? data->nWordNum - 1 : word - 1];
}
