/*
 * Feeds the comment window with its items, drawn from two lists: usage examples copied from the
 * engine's vector, and substitute comments built here from the candidate list. UpdateHomonym
 * refreshes both lists and then has the window updated. The UICmnt_ getters for ids, headings and
 * lines go through getYoureiCmntAt, which maps an item number to an entry of one list or the
 * other. When both lists exist that mapping reads the live candidate list, so it needs the input
 * context to be lockable and the lists to belong to the candidates now present.
 */
#include "ui/homonym_wnd.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/core/prof_item_table.h"
#include "platform/core/prof_setting.h"
#include "platform/core/shared_data.h"
#include "platform/imm.h"
#include "platform/windows.h"
#include "shell/ime_blocks.h"
#include "ui/cand_accessor.h"
#include "ui/cand_glue.h"

namespace {

const char16_t kSubstSuffix[] = u"の置換候補";

// Makes a deep copy, each line together with its attribute, so the result does not depend on the
// engine's object. A missing heading stays unset.
std::unique_ptr<CYoureiComment> Copy(const CYoureiComment& from) {
  auto copy = std::make_unique<CYoureiComment>(from.GetYoureiID(), from.GetYoureiSubID());
  if (from.GetMidashiStr()) copy->SetMidashiStr(from.GetMidashiStr());
  for (int line = 0; line < from.GetYoureiLineNum(); ++line) {
    copy->AddYoureiStr(from.GetYoureiStr(line), from.GetYoureiStrAttrib(line));
  }
  return copy;
}

}  // namespace

CHomonymWnd::CHomonymWnd() = default;

CHomonymWnd::~CHomonymWnd() {
  m_pYoureiVec.reset();
  freeSubstCmntVec();
}

// ---------------------------------------------------------------------------
// Items.

const CYoureiComment* CHomonymWnd::getYoureiCmntAt(int n, int kind) {
  // The kind filters the result: 0 accepts either list, 1 examples only, 2 substitutes only. It
  // never renumbers the items, so item n means the same entry for each kind.
  if (n < 0) return nullptr;
  // With just one list present, the item number is a direct index into it and the candidates are
  // not consulted.
  if (!m_pSubstVec) {
    if (!m_pYoureiVec || kind == 2 || n >= static_cast<int>(m_pYoureiVec->size())) return nullptr;
    return (*m_pYoureiVec)[static_cast<size_t>(n)].get();
  }
  if (!m_pYoureiVec) {
    if (kind == 1 || n >= static_cast<int>(m_pSubstVec->size())) return nullptr;
    return (*m_pSubstVec)[static_cast<size_t>(n)].get();
  }
  // Both: the items follow the candidates' order.
  LockedAccessor lock(GetContext(), m_pCandAccessor);
  if (!lock.locked) return nullptr;
  CCandAccessor* a = m_pCandAccessor;
  size_t examples = 0, substitutes = 0;
  int position = 0;
  // Several candidates may share one example, so a repeated id pair takes no new item; substitutes
  // are not merged this way. For candidates example (5,1), example (5,1), substitute (1,1),
  // example (7,1), item 0 is the first example, item 1 the first substitute and item 2 the second
  // example.
  std::vector<std::pair<SHORT, SHORT>> seen;
  for (int k = 0; k < a->GetCount(); ++k) {
    const SHORT id = static_cast<SHORT>(a->GetYoureiID(k)), sub = static_cast<SHORT>(a->GetYoureiSubID(k));
    // A candidate with both ids zero has no comment and takes up no item number.
    if (id == 0 && sub == 0) continue;
    const bool substitute = a->IsSubstitute(k) != 0;
    if (!substitute) {
      if (std::find(seen.begin(), seen.end(), std::make_pair(id, sub)) != seen.end()) continue;
      seen.emplace_back(id, sub);
    }
    CommentList& from = substitute ? *m_pSubstVec : *m_pYoureiVec;
    // Each list has its own running index, while position counts the items of both.
    size_t& next = substitute ? substitutes : examples;
    if (position == n) {
      if (next >= from.size() || (substitute && kind == 1) || (!substitute && kind == 2)) return nullptr;
      return from[next].get();
    }
    ++next;
    ++position;
  }
  return nullptr;
}

// An allocated but empty list counts as no data; setupSubstCmntVec leaves one behind when it finds
// no substitutes.
int CHomonymWnd::UICmnt_CheckData() {
  return (m_pYoureiVec && !m_pYoureiVec->empty()) || (m_pSubstVec && !m_pSubstVec->empty());
}

int CHomonymWnd::UICmnt_GetDataCount() {
  return static_cast<int>((m_pYoureiVec ? m_pYoureiVec->size() : 0) + (m_pSubstVec ? m_pSubstVec->size() : 0));
}

SHORT CHomonymWnd::UICmnt_GetDataID(int item) {
  const CYoureiComment* c = getYoureiCmntAt(item, 0);
  return c ? c->GetYoureiID() : -1;
}

SHORT CHomonymWnd::UICmnt_GetDataSubID(int item) {
  const CYoureiComment* c = getYoureiCmntAt(item, 0);
  return c ? c->GetYoureiSubID() : -1;
}

// Examples and substitutes may carry equal id pairs, so the kind takes part in the match: non-zero
// accepts substitutes only, 0 examples only.
int CHomonymWnd::UICmnt_CompareData(int item, SHORT id, SHORT subId, int kind) {
  const CYoureiComment* c = getYoureiCmntAt(item, kind ? 2 : 1);
  return c && c->GetYoureiID() == id && c->GetYoureiSubID() == subId;
}

int CHomonymWnd::UICmnt_GetTitleLen(int item) {
  const CYoureiComment* c = getYoureiCmntAt(item, 0);
  return c ? c->GetMidashiLen() : 0;
}

const WCHAR* CHomonymWnd::UICmnt_GetTitleString(int item) {
  const CYoureiComment* c = getYoureiCmntAt(item, 0);
  return c ? c->GetMidashiStr() : nullptr;
}

int CHomonymWnd::UICmnt_GetCommentLineCount(int item) {
  const CYoureiComment* c = getYoureiCmntAt(item, 0);
  return c ? c->GetYoureiLineNum() : 0;
}

int CHomonymWnd::UICmnt_GetCommentRowCount(int item, int line) {
  const CYoureiComment* c = getYoureiCmntAt(item, 0);
  return c ? c->GetYoureiWordNum(line) : 0;
}

int CHomonymWnd::UICmnt_GetCommentLen(int item, int line, int word, int firstWord) {
  const CYoureiComment* c = getYoureiCmntAt(item, 0);
  if (!c) return 0;
  // A non-zero firstWord overrides word and asks for the length at index 1.
  return firstWord ? c->GetYoureiLenAt(line, 1) : c->GetYoureiLenAt(line, word);
}

const WCHAR* CHomonymWnd::UICmnt_GetCommentString(int item, int line) {
  const CYoureiComment* c = getYoureiCmntAt(item, 0);
  return c ? c->GetYoureiStr(line) : nullptr;
}

int CHomonymWnd::UICmnt_GetCommentStringAttrib(int item, int line) {
  const CYoureiComment* c = getYoureiCmntAt(item, 0);
  return c ? c->GetYoureiStrAttrib(line) : 0;
}

// ---------------------------------------------------------------------------
// Pages: a page runs from its first item through the first item of the
// next page, which may continue there.

DWORD CHomonymWnd::UICmnt_GetPageStart(int page) {
  // Page -1 stands for the current page. The low word of a page entry is its first item; a page
  // out of range gives 0.
  if (page == -1) page = m_nCurPage;
  if (page < 0 || static_cast<size_t>(page) >= m_vPageStarts.size()) return 0;
  return LOWORD(m_vPageStarts[static_cast<size_t>(page)]);
}

DWORD CHomonymWnd::UICmnt_GetPageEnd(int page) {
  if (page == -1) page = m_nCurPage;
  const DWORD count = static_cast<DWORD>(UICmnt_GetDataCount());
  DWORD end = count;
  if (page >= 0 && static_cast<size_t>(page) + 1 < m_vPageStarts.size()) {
    // The end is exclusive, and the extra 1 takes in the next page's first item. With pages
    // starting at items 0 and 3 and five items in all, page 0 ends at 4 and page 1 at 5.
    end = std::min<DWORD>(LOWORD(m_vPageStarts[static_cast<size_t>(page) + 1]) + 1u, count);
  }
  // The high word is always 0xFFFF; the item number is in the low word.
  return end | 0xFFFF0000u;
}

// ---------------------------------------------------------------------------
// Substitute comments.

WCHAR* CHomonymWnd::createSubstCmnt(const WCHAR* candidate, const WCHAR* comment, int line, const WCHAR* opening,
                                    const WCHAR* closing) {
  // Builds candidate, opening mark, the chosen comment line, closing mark and suffix as one
  // string, which the caller frees with delete[]. Missing marks give null, so without them no
  // substitute comment comes about.
  if (!candidate || !comment || !opening || !closing || !comment[0] || line < 0) return nullptr;
  const WCHAR* start = comment;
  for (int k = 0; k < line; ++k) {
    while (*start && *start != 0x000A) ++start;
    if (!*start) return nullptr;
    ++start;
  }
  const WCHAR* end = start;
  while (*end && *end != 0x000A) ++end;
  if (end == start) return nullptr;
  std::u16string text(reinterpret_cast<const char16_t*>(candidate));
  text += reinterpret_cast<const char16_t*>(opening);
  text.append(reinterpret_cast<const char16_t*>(start), static_cast<size_t>(end - start));
  text += reinterpret_cast<const char16_t*>(closing);
  text += kSubstSuffix;
  auto* out = new WCHAR[text.size() + 1];
  std::memcpy(out, text.c_str(), (text.size() + 1) * sizeof(WCHAR));
  return out;
}

int CHomonymWnd::setupSubstCmntVec() {
  // An existing list is taken as it stands, even an empty one, so freeSubstCmntVec must come first
  // to force a rebuild.
  if (m_pSubstVec) return 1;
  m_pSubstVec = std::make_unique<CommentList>();
  HIMC context = GetContext();
  LockedAccessor lock(context, m_pCandAccessor);
  if (!lock.locked) return 0;
  const WCHAR* opening = nullptr;
  const WCHAR* closing = nullptr;
  _tagQUIBINFO* info = nullptr;
  // The private block is read as _tagQUIBINFO only if it is large enough; otherwise both marks
  // stay null.
  if (ImmGetIMCCSize(lock.input->hPrivate) >= sizeof(_tagQUIBINFO)) {
    info = static_cast<_tagQUIBINFO*>(ImmLockIMCC(lock.input->hPrivate));
  }
  if (info && info->pCommentMark) {
    const auto* record = static_cast<const BYTE*>(info->pCommentMark);
    opening = reinterpret_cast<const WCHAR*>(record + 16);
    closing = reinterpret_cast<const WCHAR*>(record + 32);
  }
  CCandAccessor* a = m_pCandAccessor;
  for (int k = 0; k < a->GetCount(); ++k) {
    const int id = a->GetYoureiID(k), sub = a->GetYoureiSubID(k);
    if (!a->IsSubstitute(k) || (id < 1 && sub < 1)) continue;
    // The substitute names the candidate it replaces (id is 1-based) and
    // the line of that candidate's comment (sub-id, 1-based).
    if (id < 1 || id - 1 >= a->GetCount()) continue;
    WCHAR* text = createSubstCmnt(a->GetCandStrW(id - 1), a->GetCommentStrW(id - 1), sub - 1, opening, closing);
    if (!text) continue;
    // The entry keeps the substitute's own id pair, which lets UICmnt_CompareData find it from the
    // candidate under the mouse. Its heading is the substitute's own text.
    auto comment = std::make_unique<CYoureiComment>(static_cast<SHORT>(id), static_cast<SHORT>(sub));
    if (const WCHAR* own = a->GetCandStrW(k)) comment->SetMidashiStr(own);
    comment->AddYoureiStr(text, 0);
    delete[] text;
    m_pSubstVec->push_back(std::move(comment));
  }
  if (info) ImmUnlockIMCC(lock.input->hPrivate);
  return m_pSubstVec->empty() ? 0 : 1;
}

void CHomonymWnd::freeSubstCmntVec() { m_pSubstVec.reset(); }

void CHomonymWnd::UpdateHomonym(const std::vector<CYoureiComment*>* comments, int keepSize) {
  // The substitutes are kept only while the engine passes the same vector and the candidates are
  // still sorted the same way. A null vector rebuilds the substitutes and leaves the examples
  // untouched.
  bool keep = comments && comments == m_pYoureiSource;
  if (keep && m_pSubstVec) {
    LockedAccessor lock(GetContext(), m_pCandAccessor);
    keep = false;
    if (lock.locked && m_pCandAccessor->GetCount() > 0 && m_pCandAccessor->GetSortState() == m_nSortState) {
      keep = true;
      // In sort state 4 the radical's key must match too, since the state alone stays the same
      // from one radical to another. The key sits at byte offset 2, hence the memcpy; without sort
      // data it counts as 0.
      if (m_nSortState == 4) {
        DWORD key = 0;
        if (const auto* sort = static_cast<const BYTE*>(m_pCandAccessor->GetBusyuSortData())) {
          std::memcpy(&key, sort + 2, sizeof key);
        }
        keep = key == m_nRadicalSortKey;
      }
    }
  }
  if (!keep) {
    freeSubstCmntVec();
    setupSubstCmntVec();
  }
  if (comments) {
    // The engine may free its vector while the window shows it.
    auto copy = std::make_unique<CommentList>();
    for (const CYoureiComment* c : *comments) {
      if (c) copy->push_back(Copy(*c));
    }
    m_pYoureiVec = std::move(copy);
    // Remembered for the comparison at the next call; the items shown come from the copy.
    m_pYoureiSource = comments;
  }
  updateUICmnt(keepSize);
}

// ---------------------------------------------------------------------------
// Mouse following.

int CHomonymWnd::UICmnt_CheckMousePoint() {
  if (!m_nShowKind) return 0;
  POINT cursor{};
  ::GetCursorPos(&cursor);
  const int row = getListNoFromPt(GetCandWnd(), cursor);
  SHORT id = 0, sub = 0;
  int kind = 0;
  {
    // The inner scope releases the lock before SetCurrentID and Show run.
    LockedAccessor lock(GetContext(), m_pCandAccessor);
    if (lock.locked && m_pCandAccessor->GetCount() > 0 && m_pCandAccessor->IsVisible() && row >= 1) {
      // Rows count from 1 within the visible page: with the page starting at index 9, row 3 is
      // candidate 11.
      const int k = m_pCandAccessor->GetPageStartIndex() + row - 1;
      if (k < m_pCandAccessor->GetCount()) {
        id = static_cast<SHORT>(m_pCandAccessor->GetYoureiID(k));
        sub = static_cast<SHORT>(m_pCandAccessor->GetYoureiSubID(k));
        kind = m_pCandAccessor->IsSubstitute(k) ? 1 : 0;
      }
    }
  }
  if (id == m_sCurID && sub == m_sCurSubID && kind == m_nCurKind) return 0;
  // Over a candidate without ids, or off the list, the current item stays as it is, though the
  // return value still reports a difference.
  if (id || sub) {
    SetCurrentID(id, sub, kind);
    Show(1);
  }
  return 1;
}

// ---------------------------------------------------------------------------
// Copy texts: the example lines without headings, each ending in CR LF.

WCHAR* CHomonymWnd::joinLines(const std::vector<const CYoureiComment*>& items) {
  std::u16string text;
  for (const CYoureiComment* c : items) {
    for (int line = 0; line < c->GetYoureiLineNum(); ++line) {
      // A null line still contributes its CR LF. The joined text is the caller's to free with
      // delete[]; no lines at all gives null.
      if (const WCHAR* s = c->GetYoureiStr(line)) text += reinterpret_cast<const char16_t*>(s);
      text += u"\r\n";
    }
  }
  if (text.empty()) return nullptr;
  auto* out = new WCHAR[text.size() + 1];
  std::memcpy(out, text.c_str(), (text.size() + 1) * sizeof(WCHAR));
  return out;
}

WCHAR* CHomonymWnd::UICmnt_GetCurrentCommentData() {
  for (int item = 0; item < UICmnt_GetDataCount(); ++item) {
    if (!UICmnt_CompareData(item, m_sCurID, m_sCurSubID, m_nCurKind)) continue;
    // Kind 0 is enough here, because the comparison has already settled which list the item
    // belongs to.
    const CYoureiComment* c = getYoureiCmntAt(item, 0);
    if (!c || c->GetYoureiLineNum() == 0) return nullptr;
    return joinLines({c});
  }
  return nullptr;
}

WCHAR* CHomonymWnd::UICmnt_GetAllCommentData() {
  std::vector<const CYoureiComment*> items;
  for (int item = 0; item < UICmnt_GetDataCount(); ++item) {
    if (const CYoureiComment* c = getYoureiCmntAt(item, 0)) items.push_back(c);
  }
  return items.empty() ? nullptr : joinLines(items);
}

// ---------------------------------------------------------------------------
// The remembered size of each form, in the common block.

const INT* CHomonymWnd::GetWindowSize() {
  // The vertical and horizontal forms each have their own size. The pointer returned leads
  // straight into the common block, and is null when there is none.
  if (!lpShared_Common) return nullptr;
  auto* state = reinterpret_cast<tag_WindowSizeState*>(lpShared_Common->YoureiCmnt);
  return m_bVertical ? state->VertSize : state->HorzSize;
}

void CHomonymWnd::SetWindowSize(int cx, int cy) {
  if (!lpShared_Common) return;
  auto* state = reinterpret_cast<tag_WindowSizeState*>(lpShared_Common->YoureiCmnt);
  INT* size = m_bVertical ? state->VertSize : state->HorzSize;
  // The comparison needs the old values, so it must come before the two stores below.
  CheckYoureiCmntStatusChanged(size[0] != cx || size[1] != cy ? 1 : 0);
  size[0] = cx;
  size[1] = cy;
}
