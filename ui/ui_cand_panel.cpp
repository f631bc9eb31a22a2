/*
 * Lays candidates out in a grid of lines, draws them, and turns the mouse into selection notices
 * for the window. Each item is a set of child panels found by class id, and the panel that holds
 * the items also keeps the greatest size of each part. Candidates are first run through a sample
 * item to gather those sizes, then the item size is set and the real items are filled. The items
 * read the sizes back from their panel when they lay themselves out, which is what lines up their
 * columns. Measuring therefore has to come before filling.
 */
#include "ui/ui_cand_panel.h"

#include <algorithm>

#include "platform/windows.h"
#include "ui/ui_image.h"
#include "ui/ui_text.h"

namespace {

LONG Width(const RECT& r) { return r.right - r.left; }
LONG Height(const RECT& r) { return r.bottom - r.top; }

// Alignments of the parts: the number centred both ways, the others at the
// start and vertically centred.
constexpr DWORD kNumberAlign = UITA_CENTER | UITA_VCENTER;
constexpr DWORD kTextAlign = UITA_VCENTER;

// Parts have the id 0, so the class id is what tells them apart later. The new text is returned
// for settings that just some parts need, such as SetFlex.
CUIText* AddText(CUICompoundPanel* parent, DWORD classId, int vertical, HFONT font, DWORD align) {
  auto* text = new CUIText;
  text->SetClassID(classId);
  text->SetID(0);
  text->SetTextVertical(vertical);
  text->SetTextAlign(align);
  text->Fusion(1);
  text->SetRefFont(font);
  parent->AddPanel(text);
  return text;
}

// The two directions are raised separately, so the result may fit no single part: 30 by 10 and 20
// by 15 give 30 by 15.
void Raise(SIZE& max, const SIZE& s) {
  max.cx = std::max(max.cx, s.cx);
  max.cy = std::max(max.cy, s.cy);
}

}  // namespace

// ---------------------------------------------------------------------------

int CUICandText::Init(int vertical, HFONT font) {
  SetRefFont(font);
  SetLayoutType(vertical ? 1 : 0);
  // Class ids come in pairs, horizontal then vertical, so adding 1 picks the vertical one.
  AddText(this, UICLASS_CANDJIRITU + (vertical ? 1 : 0), vertical, font, kTextAlign);
  AddText(this, UICLASS_CANDFUZOKU + (vertical ? 1 : 0), vertical, font, kTextAlign)->SetFlex(1);
  return 1;
}

// Visible children keep their own length in order, and the last one takes what is left. In a
// client 100 long, lengths of 30 and 20 become 0 to 30 and 30 to 100.
int CUICandText::RecalcLayout() {
  RECT c{};
  GetClientRect(&c, 0);
  const bool vertical = m_nLayoutType == 1;
  const LONG end = vertical ? c.bottom : c.right;
  LONG position = vertical ? c.top : c.left;
  // Hidden children are left out first, so that the last visible one is known and can take the
  // rest.
  std::vector<CUIPanel*> shown;
  for (CUIPanel* child : m_vecPanels) {
    if (child && child->IsVisible(0)) shown.push_back(child);
  }
  for (size_t i = 0; i < shown.size(); ++i) {
    SIZE s{};
    shown[i]->GetSize(&s);
    LONG length = vertical ? s.cy : s.cx;
    // When the earlier children already fill the client the last one gets length 0, never a
    // negative one.
    if (i + 1 == shown.size()) length = std::max<LONG>(0, end - position);
    const RECT r = vertical ? RECT{c.left, position, c.right, position + length}
                            : RECT{position, c.top, position + length, c.bottom};
    shown[i]->SetRect(&r);
    position += length;
  }
  return 1;
}

// ---------------------------------------------------------------------------

CUICandItem::CUICandItem() : CUILayoutPanel(0) { m_nUIType = UITYPE_CANDITEM; }

int CUICandItem::Init(int vertical, HFONT numberFont, HFONT textFont) {
  const DWORD v = vertical ? 1 : 0;
  SetClassID(UICLASS_CANDITEM + v);
  SetLayoutType(v);
  // Numbers stay upright in a vertical list too.
  CUIText* number = AddText(this, UICLASS_CANDINDEX + v, 0, numberFont, kNumberAlign);
  number->SetScaleType(1);
  auto* candidate = new CUICandText;
  candidate->SetClassID(UICLASS_CANDKOHO + v);
  candidate->SetID(0);
  candidate->Fusion(1);
  AddPanel(candidate);
  candidate->Init(vertical, textFont);
  AddText(this, UICLASS_CANDSUBST + v, vertical, textFont, kTextAlign);
  AddText(this, UICLASS_CANDKAKUSU + v, vertical, textFont, kTextAlign);
  AddText(this, UICLASS_CANDCOMMENT + v, vertical, textFont, kTextAlign)->SetFlex(1);
  // The mark images are made without a picture; setData gives them one, and a size, when the
  // candidate has the mark.
  for (DWORD mark : {UICLASS_CANDHOMONYMMARK, UICLASS_CANDDRMMARK}) {
    auto* image = new CUIImage;
    image->SetClassID(mark + v);
    image->SetID(0);
    image->Fusion(1);
    AddPanel(image);
  }
  SetPseudoID(UIPS_NORMAL);
  // Comes last because the parts it looks up have to be there already.
  return changeItemType(ITEM_EMPTY);
}

// Callers name the horizontal class and the item's direction chooses between the two ids of the
// pair. The result is null when there is no such part.
CUIPanel* CUICandItem::Part(DWORD horizontalClass) {
  return GetSpecificPanel(kUIAny, horizontalClass + (IsVertical() ? 1 : 0), kUIAny);
}

// Null when the parent is not a candidate panel; FitToClient and RecalcLayout then fall back to
// the general layout.
CUICandPanel* CUICandItem::List() { return dynamic_cast<CUICandPanel*>(m_pParent); }

int CUICandItem::changeItemType(unsigned type) {
  if (type == m_nItemType) return 1;
  if (type > ITEM_SUBST) return 0;
  CUIPanel* parts[] = {Part(UICLASS_CANDINDEX),   Part(UICLASS_CANDKOHO),        Part(UICLASS_CANDSUBST),
                       Part(UICLASS_CANDKAKUSU),  Part(UICLASS_CANDCOMMENT),     Part(UICLASS_CANDHOMONYMMARK),
                       Part(UICLASS_CANDDRMMARK)};
  // The parts are checked before any is shown or hidden, so a failure leaves the item in its
  // former type.
  for (CUIPanel* part : parts) {
    if (!part) return 0;
  }
  parts[0]->Show(1);
  // The candidate text and the substitute share one place in the item, so exactly one of them is
  // visible. An empty item keeps the candidate text.
  parts[1]->Show(type != ITEM_SUBST);
  parts[2]->Show(type == ITEM_SUBST);
  for (int i = 3; i < 7; ++i) parts[i]->Show(1);
  m_nItemType = type;
  return 1;
}

void CUICandItem::setData(const WCHAR* number, const WCHAR* independent, const WCHAR* ancillary,
                          const WCHAR* substitute, const WCHAR* stroke, const WCHAR* comment, int marks) {
  const struct {
    DWORD cls;
    const WCHAR* text;
  } texts[] = {{UICLASS_CANDINDEX, number},   {UICLASS_CANDJIRITU, independent}, {UICLASS_CANDFUZOKU, ancillary},
               {UICLASS_CANDSUBST, substitute}, {UICLASS_CANDKAKUSU, stroke},    {UICLASS_CANDCOMMENT, comment}};
  // A null text is passed on as the caption, but the part is not fitted to it.
  for (const auto& t : texts) {
    CUIPanel* part = Part(t.cls);
    if (!part) continue;
    part->SetCaption(t.text, 0);
    if (t.text) part->FitToClient(0);
  }
  const int v = IsVertical() ? 1 : 0;
  const struct {
    DWORD cls;
    int bit;
    int picture;
  } pictures[] = {{UICLASS_CANDHOMONYMMARK, UICAND_HOMONYMMARK, 9}, {UICLASS_CANDDRMMARK, UICAND_DRMMARK, 11}};
  for (const auto& p : pictures) {
    auto* image = dynamic_cast<CUIImage*>(Part(p.cls));
    if (!image) continue;
    // A mark is 5 pixels long along the item; its breadth is the item's.
    const bool on = (marks & p.bit) != 0;
    // Without the mark the rectangle is empty, so a list in which no candidate has it reserves no
    // room for it.
    const RECT r = !on ? RECT{} : v ? RECT{0, 0, 0, 5} : RECT{0, 0, 5, 0};
    // The vertical picture follows the horizontal one: 9 and 10 for the homonym mark, 11 and 12
    // for the other. Picture 0 goes with an absent mark.
    image->SetResPict(on ? p.picture + v : 0, 0);
    image->SetDefRect(&r);
  }
}

int CUICandItem::SetCandData(const WCHAR* number, const WCHAR* independent, const WCHAR* ancillary,
                             const WCHAR* stroke, const WCHAR* comment, int marks) {
  if (!changeItemType(ITEM_CAND)) return 0;
  setData(number, independent, ancillary, nullptr, stroke, comment, marks);
  return 1;
}

// The substitute takes the place of both candidate texts, which are passed as null so that nothing
// of an earlier candidate remains.
int CUICandItem::SetSubstData(const WCHAR* number, const WCHAR* substitute, const WCHAR* stroke,
                              const WCHAR* comment, int marks) {
  if (!changeItemType(ITEM_SUBST)) return 0;
  setData(number, nullptr, nullptr, substitute, stroke, comment, marks);
  return 1;
}

int CUICandItem::ClearData() {
  if (!changeItemType(ITEM_EMPTY)) return 0;
  setData(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
  return 1;
}

// The states are kept as bits but only one look is shown: selected before hovered, hovered before
// grouped. An item both selected and hovered shows the hover look again once it is deselected.
int CUICandItem::setState(unsigned bit, int on, int repaint) {
  const unsigned before = m_nItemState;
  m_nItemState = on ? (m_nItemState | bit) : (m_nItemState & ~bit);
  const DWORD pseudo = (m_nItemState & STATE_SELECT)  ? UIPS_SELECT
                       : (m_nItemState & STATE_HOVER) ? UIPS_FOCUS
                       : (m_nItemState & STATE_GROUP) ? UIPS_GROUP
                                                      : UIPS_NORMAL;
  SetPseudoID(pseudo);
  // The look is set in each case, but painting is asked for only when a bit really changed.
  if (repaint && before != m_nItemState) RePaint();
  return 1;
}

int CUICandItem::SetSelectState(int on, int repaint) { return setState(STATE_SELECT, on, repaint); }
int CUICandItem::SetMouseOverState(int on, int repaint) { return setState(STATE_HOVER, on, repaint); }
int CUICandItem::SetGroupState(int on, int repaint) { return setState(STATE_GROUP, on, repaint); }
int CUICandItem::ClearItemState(int repaint) {
  // Clears the three bits in one call, so there is at most one repaint.
  return setState(STATE_SELECT | STATE_HOVER | STATE_GROUP, 0, repaint);
}

int CUICandItem::FitToClient(int) {
  CUICandPanel* list = List();
  if (!list) return CUILayoutPanel::FitToClient(0);
  // The widths come from the panel, not from this item's own texts, so items of one panel get the
  // same size. With number 10, candidate 60, comment 30, no strokes or marks and a greatest pair
  // of 75, the length is 85 rather than 100.
  const int n = list->GetIndexWidth(), k = list->GetKohoWidth(), s = list->GetKakusuWidth();
  const int c = list->GetCommentWidth(), u = list->GetHomonymMarkWidth(), r = list->GetDrmMarkWidth();
  // Without a stroke column anywhere in the list the comment follows the
  // candidate text, so only their sum is reserved.
  const int along = s < 1 ? n + list->GetKohoCommentWidth() + u + r : n + k + s + c + u + r;
  const int across = list->GetItemClientHeight();
  RECT client{};
  GetClientRect(&client, 0);
  client.right = client.left + (IsVertical() ? across : along);
  client.bottom = client.top + (IsVertical() ? along : across);
  RECT panel{};
  // The rectangle so far is the inside of the item; this turns it into the outer one that SetRect
  // takes.
  calcClientRectToPanelRect(&client, &panel);
  return SetRect(&panel);
}

int CUICandItem::RecalcLayout() {
  CUICandPanel* list = List();
  if (!list) return CUILayoutPanel::RecalcLayout();
  const bool vertical = IsVertical();
  RECT client{};
  GetClientRect(&client, 0);
  const LONG length = vertical ? Height(client) : Width(client);
  // The parts are fitted first because the candidate's natural length is read from its size
  // further down.
  for (CUIPanel* child : m_vecPanels) {
    if (child && child->IsVisible(0)) child->FitToClient(0);
  }
  CUIPanel* candidate = m_nItemType == ITEM_SUBST ? Part(UICLASS_CANDSUBST) : Part(UICLASS_CANDKOHO);
  CUIPanel* parts[] = {Part(UICLASS_CANDINDEX), candidate, Part(UICLASS_CANDKAKUSU), Part(UICLASS_CANDCOMMENT),
                       Part(UICLASS_CANDHOMONYMMARK), Part(UICLASS_CANDDRMMARK)};
  const int n = list->GetIndexWidth(), k = list->GetKohoWidth(), s = list->GetKakusuWidth();
  const int c = list->GetCommentWidth(), u = list->GetHomonymMarkWidth(), r = list->GetDrmMarkWidth();
  // In the same order as parts above; the two arrays are walked together at the end.
  LONG lengths[] = {n, k, s, c, u, r};
  if (s < 1) {
    const LONG kc = list->GetKohoCommentWidth();
    // This comes to the length less number and marks. With length 100, number 10 and marks of 5
    // each it is 80: a candidate of 50 leaves 30 to the comment, and one of 95 is cut to 80 with
    // no comment.
    const LONG space = kc + (length - (n + kc + u + r));
    LONG natural = 0;
    if (candidate) {
      SIZE size{};
      candidate->GetSize(&size);
      natural = vertical ? size.cy : size.cx;
    }
    lengths[1] = space > 0 ? std::min(natural, space) : 0;
    lengths[3] = space > 0 ? space - lengths[1] : 0;
  } else {
    // Number 10, candidate 50, strokes 10 and comment 30 make 100. At length 120 the candidate
    // grows to 70; at 85 the comment shrinks to 15; at 60 the comment is gone and the candidate
    // gets 40.
    const LONG total = n + k + s + c + u + r;
    if (length >= total) {
      lengths[1] = k + (length - total);
    } else if (total - length < c) {
      // A short item gives up comment before candidate text.
      lengths[3] = c - (total - length);
    } else {
      lengths[3] = 0;
      lengths[1] = std::max<LONG>(0, length - (r + u + n + s));
    }
  }
  LONG position = vertical ? client.top : client.left;
  for (int i = 0; i < 6; ++i) {
    // A missing part takes up no room, and the next one moves into its place.
    if (!parts[i]) continue;
    const RECT place = vertical ? RECT{client.left, position, client.right, position + lengths[i]}
                                : RECT{position, client.top, position + lengths[i], client.bottom};
    parts[i]->SetRect(&place);
    position += lengths[i];
  }
  return 1;
}

// ---------------------------------------------------------------------------

CUICandPanel::CUICandPanel() { m_nUIType = UITYPE_CANDPANEL; }

// Items, columns and the sample belong to the panel alone and are deleted here.
CUICandPanel::~CUICandPanel() {
  destroyItems();
  destroyColumns();
  delete m_pSample;
}

int CUICandPanel::SetRect(const RECT* rect) { return CUIPanel::SetRect(rect); }
int CUICandPanel::FitToClient(int recursive) { return CUIPanel::FitToClient(recursive); }

// Items are held in the panel's own vector, not added as child panels, so the parent and the
// window are set by hand. List depends on that parent. A failed Init gives null and leaves nothing
// behind.
CUICandItem* CUICandPanel::newItem() {
  auto* item = new CUICandItem;
  item->SetParent(this);
  item->AttachLayoutWnd(GetLayoutWnd());
  if (!item->Init(m_bVertical, m_hNumberFont, m_hTextFont)) {
    delete item;
    return nullptr;
  }
  item->SetFontRatio(GetFontRatio());
  item->SetID(0);
  item->UpdateStyle(1);
  return item;
}

bool CUICandPanel::makeColumns(int count) {
  // There is one column for each place along a line, not for each item. Columns are added or
  // dropped at the end, so the ones that stay are reused.
  while (static_cast<int>(m_vecColumns.size()) < count) {
    auto* column = new CUIPanel;
    column->SetParent(this);
    column->AttachLayoutWnd(GetLayoutWnd());
    column->SetID(0);
    column->SetClassID(UICLASS_CANDINDEXCOLUMN + (m_bVertical ? 1 : 0));
    column->UpdateStyle(0);
    m_vecColumns.push_back(column);
  }
  while (static_cast<int>(m_vecColumns.size()) > count) {
    delete m_vecColumns.back();
    m_vecColumns.pop_back();
  }
  return true;
}

void CUICandPanel::destroyItems() {
  for (CUICandItem* item : m_vecItems) delete item;
  m_vecItems.clear();
  // Both numbers are indexes into the vector just emptied.
  m_nSelect = -1;
  m_nHover = -1;
}

void CUICandPanel::destroyColumns() {
  for (CUIPanel* column : m_vecColumns) delete column;
  m_vecColumns.clear();
}

void CUICandPanel::resetSizes() {
  // Measuring can only raise these sizes, so they must be zeroed before another list is measured
  // or its columns keep the old widths.
  m_sizeIndex = m_sizeKoho = m_sizeSubst = m_sizeKakusu = m_sizeComment = m_sizeHomonym = m_sizeDrm = SIZE{};
  m_nKohoCommentHorz = m_nKohoCommentVert = 0;
}

int CUICandPanel::Init(int itemsPerLine, int lines, int vertical, HFONT numberFont, HFONT textFont) {
  // The old contents go even when the arguments are then refused, so a failed call leaves an empty
  // panel.
  destroyItems();
  destroyColumns();
  delete m_pSample;
  m_pSample = nullptr;
  m_nItemsPerLine = m_nLines = 0;
  if (itemsPerLine < 1 || lines < 1) return 0;
  m_nItemsPerLine = itemsPerLine;
  m_nLines = lines;
  // Direction and fonts must be stored before the loop, since newItem reads them.
  m_bVertical = vertical ? 1 : 0;
  m_hNumberFont = numberFont;
  m_hTextFont = textFont;
  for (int i = 0; i < itemsPerLine * lines; ++i) {
    CUICandItem* item = newItem();
    if (!item) {
      destroyItems();
      m_nItemsPerLine = m_nLines = 0;
      return 0;
    }
    m_vecItems.push_back(item);
  }
  makeColumns(itemsPerLine);
  resetSizes();
  m_nSelect = -1;
  return 1;
}

// Changes the grid but keeps the items that still fit, with their data; only the end of the vector
// grows or shrinks. Going from 9 by 1 to 9 by 3 adds 18 items. The measured sizes are not reset.
int CUICandPanel::ChangeRowLine(int itemsPerLine, int lines) {
  if (itemsPerLine < 1 || lines < 1) return 0;
  const size_t wanted = static_cast<size_t>(itemsPerLine) * static_cast<size_t>(lines);
  while (m_vecItems.size() > wanted) {
    delete m_vecItems.back();
    m_vecItems.pop_back();
  }
  while (m_vecItems.size() < wanted) {
    CUICandItem* item = newItem();
    if (!item) {
      destroyItems();
      return 0;
    }
    m_vecItems.push_back(item);
  }
  makeColumns(itemsPerLine);
  m_nItemsPerLine = itemsPerLine;
  m_nLines = lines;
  // The selection and the hovered item survive if they are still inside the new grid, otherwise
  // they become none.
  if (m_nSelect >= static_cast<int>(wanted)) m_nSelect = -1;
  if (m_nHover >= static_cast<int>(wanted)) m_nHover = -1;
  return 1;
}

// Made on first need and kept out of m_vecItems, so it is neither painted nor hit. It exists to be
// measured and to supply margins.
CUICandItem* CUICandPanel::sampleItem() {
  if (!m_pSample) m_pSample = newItem();
  return m_pSample;
}

// Takes the sample as its SetCalc caller has just filled it, and raises the greatest size of each
// part. The sample must exist, which both callers check.
void CUICandPanel::measure() {
  CUICandItem* item = m_pSample;
  const bool subst = item->GetItemType() == CUICandItem::ITEM_SUBST;
  const struct {
    DWORD cls;
    SIZE* max;
  } parts[] = {{UICLASS_CANDINDEX, &m_sizeIndex},
               {subst ? UICLASS_CANDSUBST : UICLASS_CANDKOHO, &m_sizeKoho},
               {UICLASS_CANDKAKUSU, &m_sizeKakusu},
               {UICLASS_CANDCOMMENT, &m_sizeComment},
               {UICLASS_CANDHOMONYMMARK, &m_sizeHomonym},
               {UICLASS_CANDDRMMARK, &m_sizeDrm}};
  SIZE candidate{}, comment{};
  for (const auto& p : parts) {
    CUIPanel* part = item->Part(p.cls);
    if (!part) continue;
    part->FitToClient(0);
    SIZE s{};
    part->GetSize(&s);
    Raise(*p.max, s);
    if (p.max == &m_sizeKoho) candidate = s;
    if (p.max == &m_sizeComment) comment = s;
  }
  if (!m_bVertical) {
    // The sum is taken within one candidate. Texts of 60 and 20 with comments of 5 and 30 give 65,
    // where adding the widest of each would give 90.
    m_nKohoCommentHorz = std::max<int>(m_nKohoCommentHorz, candidate.cx + comment.cx);
    m_nKohoCommentVert = std::max<int>(m_nKohoCommentVert, candidate.cy);
  } else {
    m_nKohoCommentHorz = std::max<int>(m_nKohoCommentHorz, candidate.cx);
    m_nKohoCommentVert = std::max<int>(m_nKohoCommentVert, candidate.cy + comment.cy);
  }
}

// Called once for each candidate to be shown; the sizes add up over the calls. The result is 0
// only when there is no sample item.
int CUICandPanel::SetCalcCandItem(const WCHAR* number, const WCHAR* independent, const WCHAR* ancillary,
                                  const WCHAR* stroke, const WCHAR* comment, int marks) {
  CUICandItem* item = sampleItem();
  if (!item) return 0;
  item->SetCandData(number, independent, ancillary, stroke, comment, marks);
  measure();
  return 1;
}

int CUICandPanel::SetCalcSubstItem(const WCHAR* number, const WCHAR* substitute, const WCHAR* stroke,
                                   const WCHAR* comment, int marks) {
  CUICandItem* item = sampleItem();
  if (!item) return 0;
  item->SetSubstData(number, substitute, stroke, comment, marks);
  measure();
  return 1;
}

int CUICandPanel::setItemMaxSize(CUICandItem* item) {
  if (!item) return 0;
  const struct {
    DWORD cls;
    const SIZE* size;
  } parts[] = {{UICLASS_CANDINDEX, &m_sizeIndex},        {UICLASS_CANDKOHO, &m_sizeKoho},
               {UICLASS_CANDSUBST, &m_sizeSubst},        {UICLASS_CANDKAKUSU, &m_sizeKakusu},
               {UICLASS_CANDCOMMENT, &m_sizeComment},    {UICLASS_CANDHOMONYMMARK, &m_sizeHomonym},
               {UICLASS_CANDDRMMARK, &m_sizeDrm}};
  for (const auto& p : parts) {
    if (CUIPanel* part = item->Part(p.cls)) part->SetSize(p.size);
  }
  return 1;
}

// Fits the sample to the greatest sizes and returns its outer size, margins included. It has a
// meaning only after the candidates have been measured.
SIZE CUICandPanel::GetItemMaxSize() {
  CUICandItem* item = sampleItem();
  if (!item) return SIZE{};
  setItemMaxSize(item);
  item->FitToClient(0);
  SIZE s{};
  item->GetSize(&s);
  return s;
}

int CUICandPanel::SetItemSize(SIZE size) {
  m_nItemWidth = size.cx;
  m_nItemHeight = size.cy;
  return 1;
}

CUICandItem* CUICandPanel::GetItem(int index) const {
  // Accepts indexes outside the grid and answers null, so callers can pass -1 for no selection or
  // no hovered item.
  if (index < 0 || index >= GetItemCount()) return nullptr;
  return m_vecItems[static_cast<size_t>(index)];
}

int CUICandPanel::SetCandItem(int index, const WCHAR* number, const WCHAR* independent, const WCHAR* ancillary,
                              const WCHAR* stroke, const WCHAR* comment, int marks) {
  CUICandItem* item = GetItem(index);
  if (!item || !item->SetCandData(number, independent, ancillary, stroke, comment, marks)) return 0;
  item->SetPseudoID(UIPS_NORMAL);
  // The split between candidate and comment depends on this candidate's own length, so new data
  // needs a new layout.
  item->RecalcLayout();
  return 1;
}

int CUICandPanel::SetSubstItem(int index, const WCHAR* number, const WCHAR* substitute, const WCHAR* stroke,
                               const WCHAR* comment, int marks) {
  CUICandItem* item = GetItem(index);
  if (!item || !item->SetSubstData(number, substitute, stroke, comment, marks)) return 0;
  item->SetPseudoID(UIPS_NORMAL);
  item->RecalcLayout();
  return 1;
}

int CUICandPanel::ClearData() {
  // The items stay in place and become empty; GetCandItemIndexFromPt then passes over them.
  for (CUICandItem* item : m_vecItems) {
    item->ClearData();
    item->ClearItemState(0);
  }
  m_nSelect = -1;
  return 1;
}

// Accepts -1 to select nothing; other indexes outside the grid are refused and the old selection
// stays. No notice is sent from here, so a window setting the selection itself does not get it
// back as a user's choice.
int CUICandPanel::SelectItem(int index, int repaint) {
  if (index < -1 || index >= GetItemCount()) return 0;
  // The old item is cleared before the new one is set, so choosing the same index again leaves it
  // selected. Both go without painting, and one repaint covers them.
  if (CUICandItem* old = GetItem(m_nSelect)) old->SetSelectState(0, 0);
  if (CUICandItem* item = GetItem(index)) item->SetSelectState(1, 0);
  m_nSelect = index;
  if (repaint) RePaint();
  return 1;
}

int CUICandPanel::SetGroupState(int index, int on, int repaint) {
  CUICandItem* item = GetItem(index);
  return item ? item->SetGroupState(on, repaint) : 0;
}

int CUICandPanel::GetGroupState(int index) {
  CUICandItem* item = GetItem(index);
  return item && (item->GetItemState() & CUICandItem::STATE_GROUP) ? 1 : 0;
}

int CUICandPanel::GetCandItemIndexFromPt(POINT point) {
  for (int i = 0; i < GetItemCount(); ++i) {
    CUICandItem* item = m_vecItems[static_cast<size_t>(i)];
    RECT r{};
    item->GetRect(&r);
    // Empty items do not count, so the unused places of a part-filled grid give -1. The point must
    // be in the same coordinates as the items' rectangles.
    if (::PtInRect(&r, point) && !item->IsDataEmpty()) return i;
  }
  return -1;
}

int CUICandPanel::GetIndexWidth() const { return Along(m_sizeIndex); }
int CUICandPanel::GetKohoWidth() const { return Along(m_sizeKoho); }
int CUICandPanel::GetKakusuWidth() const { return Along(m_sizeKakusu); }
int CUICandPanel::GetCommentWidth() const { return Along(m_sizeComment); }
int CUICandPanel::GetHomonymMarkWidth() const { return Along(m_sizeHomonym); }
int CUICandPanel::GetDrmMarkWidth() const { return Along(m_sizeDrm); }
int CUICandPanel::GetKohoCommentWidth() const { return m_bVertical ? m_nKohoCommentVert : m_nKohoCommentHorz; }
int CUICandPanel::GetItemClientHeight() const {
  int h = 0;
  // The broadest part decides. Substitutes are covered too, being measured into m_sizeKoho.
  for (const SIZE* s : {&m_sizeIndex, &m_sizeKoho, &m_sizeKakusu, &m_sizeComment, &m_sizeHomonym, &m_sizeDrm}) {
    h = std::max(h, Across(*s));
  }
  return h;
}

int CUICandPanel::GetMinimumClientSize(SIZE* size) {
  if (!size) return 0;
  *size = SIZE{};
  if (m_nItemsPerLine < 1 || m_nLines < 1) return 1;
  RECT m{};
  if (m_pSample) m_pSample->GetMarginPixel(&m);
  // Neighbouring margins overlap: the gap between two items is the larger of the two margins, not
  // their sum.
  const LONG ml = std::max(m.left, m.right), mt = std::max(m.top, m.bottom);
  const LONG p = m_nItemsPerLine, q = m_nLines;
  if (!m_bVertical) {
    // Three items of 50 with margins of 2 and 4 need 150, two gaps of 4 and the outer 6, which
    // makes 164.
    size->cx = p * m_nItemWidth + (p - 1) * ml + m.left + m.right;
    size->cy = q * m_nItemHeight + (q - 1) * mt + m.top + m.bottom;
  } else {
    // In a vertical list the lines stand side by side, so the count of lines governs the width and
    // the items per line the height.
    size->cx = q * m_nItemWidth + (q - 1) * ml + m.left + m.right;
    size->cy = p * m_nItemHeight + (p - 1) * mt + m.top + m.bottom;
  }
  return 1;
}

int CUICandPanel::RecalcLayout() {
  if (m_nItemsPerLine < 1 || m_nLines < 1) return 1;
  RECT m{};
  if (m_pSample) m_pSample->GetMarginPixel(&m);
  const LONG ml = std::max(m.left, m.right), mt = std::max(m.top, m.bottom);
  RECT c{};
  GetClientRect(&c, 0);
  const LONG p = m_nItemsPerLine;
  if (!m_bVertical) {
    // The width is shared equally whatever SetItemSize was given; only the height comes from
    // there. A width of 164 with the margins above gives 50 each, and pixels left over by the
    // division stay at the right edge.
    const LONG w = (Width(c) - m.left - m.right - (p - 1) * ml) / p;
    for (size_t i = 0; i < m_vecItems.size(); ++i) {
      // Items run along a line first: with 3 to a line, item 7 is in column 1 of row 2.
      const LONG col = static_cast<LONG>(i) % p, row = static_cast<LONG>(i) / p;
      const LONG left = c.left + m.left + col * (ml + w), top = c.top + m.top + row * (mt + m_nItemHeight);
      const RECT r{left, top, left + w, top + m_nItemHeight};
      m_vecItems[i]->SetRect(&r);
    }
    for (size_t j = 0; j < m_vecColumns.size(); ++j) {
      const LONG left = c.left + m.left + static_cast<LONG>(j) * (w + ml);
      // A number column covers the panel's full height, not just its client, and is as wide as the
      // widest number.
      const RECT r{left, m_rcPanel.top, left + GetIndexWidth(), m_rcPanel.bottom};
      m_vecColumns[j]->SetRect(&r);
    }
  } else {
    const LONG v = (Height(c) - m.top - m.bottom - (p - 1) * mt) / p;
    for (size_t i = 0; i < m_vecItems.size(); ++i) {
      const LONG line = static_cast<LONG>(i) / p, place = static_cast<LONG>(i) % p;
      // Vertical lines run from right to left, so positions are counted back from the right edge.
      // With 3 to a line, item 4 is second from the top in the second line from the right.
      const LONG right = c.right - m.right - line * (ml + m_nItemWidth);
      const LONG top = c.top + m.top + place * (mt + v);
      const RECT r{right - m_nItemWidth, top, right, top + v};
      m_vecItems[i]->SetRect(&r);
    }
    for (size_t j = 0; j < m_vecColumns.size(); ++j) {
      const LONG top = c.top + m.top + static_cast<LONG>(j) * (mt + v);
      const RECT r{m_rcPanel.left, top, m_rcPanel.right, top + Across(m_sizeIndex)};
      m_vecColumns[j]->SetRect(&r);
    }
  }
  return 1;
}

int CUICandPanel::SetFontRatio(int ratio) {
  CUIPanel::SetFontRatio(ratio);
  // The items are not child panels, so the ratio has to be handed on here. Items made later get it
  // in newItem.
  for (CUICandItem* item : m_vecItems) item->SetFontRatio(ratio);
  return 1;
}

// Items and sample are attached to the window, so they go before the panel itself is detached. The
// grid ends at 0 by 0, where RecalcLayout does nothing, and Init is needed before it is used
// again.
int CUICandPanel::DetachLayoutWnd() {
  destroyItems();
  destroyColumns();
  delete m_pSample;
  m_pSample = nullptr;
  if (m_bCaptured) {
    ReleaseCapture();
    m_bCaptured = 0;
  }
  m_nItemsPerLine = m_nLines = m_nItemWidth = m_nItemHeight = 0;
  resetSizes();
  m_nHover = -1;
  return CUIPanel::DetachLayoutWnd();
}

int CUICandPanel::OnPaint(HDC dc) {
  if (!CUIPanel::OnPaint(dc)) return 0;
  // The columns are painted before the items, so that the numbers come out on top of them.
  for (CUIPanel* column : m_vecColumns) column->OnPaint(dc);
  int all = 1;
  for (CUICandItem* item : m_vecItems) {
    // A failing item does not stop the others; it only turns the result to 0.
    if (!item->OnPaint(dc)) all = 0;
  }
  return all;
}

int CUICandPanel::itemUnderCursor() {
  // Uses the cursor's present position, not a message's point, so that OnMouseOver, which has no
  // point, can use it too.
  POINT p{};
  ::GetCursorPos(&p);
  ScreenToClient(&p);
  return GetCandItemIndexFromPt(p);
}

// The notice carries the panel's id and the code but no index. The window asks for the selection,
// so it must be set before this is called.
void CUICandPanel::notify(UINT code) { SendPanelNotify(this, GetID(), code); }

void CUICandPanel::selectionCheck() {
  const int hit = itemUnderCursor();
  // Dragging off the items keeps the last selection, and staying on one item sends no further
  // notices.
  if (hit >= 0 && hit != m_nSelect) {
    SelectItem(hit, 1);
    notify(UICPN_SELCHANGE);
  }
}

void CUICandPanel::hoverCheck() {
  const int hit = itemUnderCursor();
  // Without this test each mouse move inside an item would repaint the panel.
  if (hit == m_nHover) return;
  if (CUICandItem* old = GetItem(m_nHover)) old->SetMouseOverState(0, 0);
  if (CUICandItem* item = GetItem(hit)) item->SetMouseOverState(1, 0);
  m_nHover = hit;
  RePaint();
}

int CUICandPanel::OnLButtonDown(UINT flags, LPARAM point) {
  CUIPanel::OnLButtonDown(flags, point);
  // The capture lets the selection follow a drag that leaves the panel and makes sure the release
  // arrives here.
  SetCapture();
  m_bCaptured = 1;
  selectionCheck();
  return 1;
}

int CUICandPanel::OnMouseMove(UINT flags, LPARAM point) {
  CUIPanel::OnMouseMove(flags, point);
  // While the button is held the selection follows the cursor; otherwise just the hover look does.
  if (m_bCaptured) {
    selectionCheck();
  } else {
    hoverCheck();
  }
  return 1;
}

int CUICandPanel::OnLButtonUp(UINT flags, LPARAM point) {
  CUIPanel::OnLButtonUp(flags, point);
  if (m_bCaptured) {
    ReleaseCapture();
    // Cleared before the notice goes out, so whatever the window does in answer finds the drag
    // already over.
    m_bCaptured = 0;
    // A release over an item decides the selection, and one elsewhere cancels. The selection
    // itself is not undone here.
    notify(itemUnderCursor() >= 0 ? UICPN_DECIDE : UICPN_CANCEL);
  }
  return 1;
}

int CUICandPanel::OnMouseOver(int entering) {
  CUIPanel::OnMouseOver(entering);
  // Entering and leaving need no separate paths: after leaving, the cursor is over no item, the
  // hit is -1 and the hover look goes.
  hoverCheck();
  return 1;
}
