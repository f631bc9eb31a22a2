/*
 * Builds the panel trees for a fixed set of window ids and hands them out from a cache. A request
 * enters at GetWindowPanel, which runs init if needed, returns a cached tree that Complete
 * accepts, and otherwise has GetDefaultWindowPanel pick a create function by id. Those functions
 * stack bars and a main area in the root column, using small helpers that attach a panel and
 * return it for further settings. The cache owns the roots, and each root points to the manager's
 * default style sheet, so the manager has to outlive every use of a tree.
 */
#include "ui/ui_layout_manager.h"

#include <algorithm>
#include <cstring>

#include "platform/windows.h"
#include "ui/ui_button.h"
#include "ui/ui_cand_panel.h"
#include "ui/ui_layout_panel.h"
#include "ui/ui_layout_reg.h"
#include "ui/ui_scroll_panel.h"
#include "ui/ui_tab.h"

namespace {

// Ids and classes of the trees (the name tables' numbers).
enum : DWORD {
  kFixPosButton = 3,
  kExpandButton = 4,
  kCloseButton = 5,
  kCand = 6,
  kAbbrev = 7,
  kReYomiArea = 8,
  kGroupListArea = 9,
  kReYomiButton = 10,
  kGroupListButton = 11,
  kCandCountText = 12,
  kCandMenuButton = 13,
  kSpellCheckAaButton = 14,
  kCandTitleText = 15,
  kSortHeadButton = 16,
  kSortTailButton = 17,
  kSortBusyubutton = 18,
  kWindowHeaderArea = 19,
  kReYomiText = 20,
  kGroupListText = 21,
  kCandFooterArea = 22,
  kSortHeadText = 23,
  kSortTailText = 24,
  kGuideButton = 28,
  kHomonymTopBarArea = 29,
  kDrmChangeButton = 30,
  kCurrentDrmText = 31,
  kContentsArea = 34,
  kBusyuNameText = 36,
  kBusyuTab = 37,
  kSortHeadAddMenuButton = 38,
  kSortTailAddMenuButton = 39,
  kSortHeadMenuButton = 40,
  kSortTailMenuButton = 41,
  kAllCandReYomiArea = 42,
  kAllCandReYomiPrefix = 43,
  kAllCandReYomi = 44,
  kMainArea = 45,
};
enum : DWORD {
  kClassHorzAbbrev = 33,
  kClassVertAbbrev = 34,
  kClassTopBar = 35,
  kClassTopBarButton = 36,
  kClassFooterButton = 37,
  kClassTabLeft = 38,
  kClassTabMiddle = 39,
  kClassTabRight = 40,
  kClassTopBarMenuMark = 41,
  kClassAllCandReYomiArea = 42,
  kClassFooterButtonMenuMark = 43,
  kClassCandHorz = 44,
  kClassCandVert = 45,
  kClassSortThreeDotText = 32,
  kClassCandVScrollBar = 48,
  kClassCandHScrollBar = 49,
};

// Returns the child under its own type, so that Flex, Aligned and the like can be chained around
// it. An id of 0 or a class of kUIAny leaves what the constructor set.
template <typename T>
T* Add(CUICompoundPanel* parent, T* child, DWORD id = 0, DWORD classId = kUIAny) {
  if (id) child->SetID(id);
  if (classId != kUIAny) child->SetClassID(classId);
  parent->AddPanel(child);
  return child;
}

// A default rectangle of width x height at 0, 0, which is also the start.
template <typename T>
T* Sized(T* panel, int width, int height) {
  const RECT r{0, 0, width, height};
  panel->SetDefRect(&r);
  panel->SetRect(&r);
  return panel;
}

CUILayoutPanel* Box(CUICompoundPanel* parent, DWORD type, DWORD id = 0, DWORD classId = kUIAny) {
  return Add(parent, new CUILayoutPanel(type), id, classId);
}

// Scale type 1 makes a box row give the button a width equal to the height left for it, so 17 x 17
// is a starting size: in a space 24 high it becomes 24 wide. The 17 still counts towards the row's
// minimum size.
CUIButton* SquareButton(CUICompoundPanel* parent, DWORD id) {
  CUIButton* b = Sized(Add(parent, new CUIButton, id), 17, 17);
  b->SetScaleType(1);
  return b;
}

CUIText* Text(CUICompoundPanel* parent, DWORD id, DWORD classId = kUIAny) {
  return Add(parent, new CUIText, id, classId);
}

CUIText* Aligned(CUIText* text, DWORD align) {
  text->SetTextAlign(align);
  return text;
}

template <typename T>
T* Flex(T* panel, int flex = 1) {
  panel->SetFlex(flex);
  return panel;
}

template <typename T>
T* Fused(T* panel) {
  panel->Fusion(1);
  return panel;
}

CUIImage* MenuMark(CUICompoundPanel* parent, DWORD classId, bool proportional) {
  CUIImage* image = Sized(Add(parent, new CUIImage, 0, classId), 10, 17);
  image->SetResPict(4, 0);
  if (proportional) image->SetScaleType(2);
  return Fused(image);
}

CUIScrollBar* ScrollBar(CUICompoundPanel* parent, DWORD classId, int direction, int buttons) {
  CUIScrollBar* bar = Add(parent, new CUIScrollBar, 0, classId);
  bar->SetScrollDirection(direction);
  bar->SetScrollButtonType(buttons);
  return bar;
}

// The title is the one flexible child, so it takes the spare width and holds the buttons added
// after it at the right edge. A button that is switched off is not created, and a lookup by its id
// finds nothing.
void Header(CUIWindowPanel* window, bool fixButton, bool guideButton) {
  CUILayoutPanel* header = Box(window, 0, kWindowHeaderArea);
  if (fixButton) SquareButton(header, kFixPosButton);
  SquareButton(header, kExpandButton);
  Flex(Aligned(Text(header, kCandTitleText), UITA_VCENTER));
  if (guideButton) SquareButton(header, kGuideButton);
  SquareButton(header, kCloseButton);
}

// The re-reading and group-list bars of the candidate windows.
void TopBars(CUIWindowPanel* window) {
  CUILayoutPanel* reYomi = Box(window, 0, kReYomiArea, kClassTopBar);
  CUIButton* reYomiButton = Flex(Add(reYomi, new CUIButton, kReYomiButton, kClassTopBarButton));
  reYomiButton->SetTextID(kReYomiText);
  CUIText* prefix = Fused(Aligned(Text(reYomiButton, 0), UITA_VCENTER));
  prefix->SetCaption(u"読み：", 0);
  Fused(Flex(Aligned(Text(reYomiButton, kReYomiText), UITA_VCENTER)));
  MenuMark(reYomiButton, kClassTopBarMenuMark, true);

  CUILayoutPanel* group = Box(window, 0, kGroupListArea, kClassTopBar);
  CUIButton* groupButton = Flex(Add(group, new CUIButton, kGroupListButton, kClassTopBarButton));
  groupButton->SetTextID(kGroupListText);
  CUIText* groupText = Fused(Flex(Text(groupButton, kGroupListText)));
  groupText->SetCaption("\x83\x4F\x83\x8B\x81\x5B\x83\x76\x88\xEA\x97\x97", 0);  // グループ一覧
  groupText->SetTextAlign(UITA_VCENTER);
  MenuMark(groupButton, kClassTopBarMenuMark, true);
}

// One button made of two parts: id names the whole, mainId and menuId the parts. For the head
// button these are 38, 16 and 40. Unlike SquareButton, no scale type is set here.
CUIAddMenuButton* SortButton(CUICompoundPanel* parent, DWORD id, DWORD mainId, DWORD menuId, DWORD textId) {
  CUIAddMenuButton* b = Sized(Add(parent, new CUIAddMenuButton, id), 17, 17);
  b->SetButtonID(mainId, menuId);
  b->SetTextID(textId);
  return b;
}

CUIText* ThreeDots(CUICompoundPanel* parent, DWORD align) {
  CUIText* dots = Fused(Aligned(Text(parent, 0, kClassSortThreeDotText), align));
  dots->SetCaption(u"...", 0);
  return dots;
}

// The footer's buttons shared by the candidate windows.
void FooterButtons(CUILayoutPanel* footer) {
  SquareButton(footer, kCandMenuButton);
  SquareButton(footer, kSpellCheckAaButton);
  CUIAddMenuButton* head = SortButton(footer, kSortHeadAddMenuButton, kSortHeadButton, kSortHeadMenuButton, kSortHeadText);
  Fused(Text(head, kSortHeadText));
  ThreeDots(head, UITA_BOTTOM);
  CUIAddMenuButton* tail = SortButton(footer, kSortTailAddMenuButton, kSortTailButton, kSortTailMenuButton, kSortTailText);
  ThreeDots(tail, UITA_RIGHT | UITA_BOTTOM);
  Fused(Text(tail, kSortTailText));
  CUIButton* busyu = Sized(Add(footer, new CUIButton, kSortBusyubutton), 17, 17);
  busyu->SetCaption(u"部首", 0);
}

// layoutType and direction go in pairs: 0 with 1 puts the bar beside the contents, 1 with 3 puts
// it below them. The outer weight fills the window's spare height, the inner one leaves the bar
// its own thickness. Complete looks for both ids set here.
void ContentsWithScrollBar(CUIWindowPanel* window, DWORD layoutType, int direction, int buttons) {
  CUILayoutPanel* main = Flex(Box(window, layoutType, kMainArea));
  Flex(Add(main, new CUIOwnerDrawPanel, kContentsArea));
  ScrollBar(main, kUIAny, direction, buttons);
}

}  // namespace

CUILayoutManager::CUILayoutManager() = default;
CUILayoutManager::~CUILayoutManager() = default;

// Two choices separate the three candidate windows: UILAYOUT_ALLCAND has its reading panels in the
// footer instead of the top bars, and UILAYOUT_VERTCAND alone puts the scroll bar under the
// candidates.
CUIWindowPanel* CUILayoutManager::createCandWindow(DWORD id) {
  auto* window = new CUIWindowPanel;
  window->SetID(id);
  const bool all = id == UILAYOUT_ALLCAND;
  Header(window, !all, false);
  if (!all) TopBars(window);
  if (id == UILAYOUT_VERTCAND) {
    // The root can only stack its children, so an extra row is needed to set the kAbbrev panel
    // beside the column of candidates and scroll bar.
    CUILayoutPanel* body = Flex(Box(window, 0));
    Add(body, new CUICandPanel, kAbbrev, kClassVertAbbrev);
    CUILayoutPanel* main = Flex(Box(body, 1, kMainArea));
    Flex(Add(main, new CUICandPanel, kCand, kClassCandVert));
    ScrollBar(main, kClassCandHScrollBar, 3, 2);
  } else {
    CUILayoutPanel* main = Flex(Box(window, 0, kMainArea));
    Flex(Add(main, new CUICandPanel, kCand, kClassCandHorz));
    ScrollBar(main, kClassCandVScrollBar, 1, 2);
    Add(window, new CUICandPanel, kAbbrev, kClassHorzAbbrev);
  }
  CUILayoutPanel* footer = Box(window, 0, kCandFooterArea);
  FooterButtons(footer);
  if (all) {
    // These ids are also used by TopBars. They stay unique within a tree because TopBars is
    // skipped for this window.
    CUILayoutPanel* reYomi = Box(footer, 0, kReYomiArea, kClassAllCandReYomiArea);
    CUIButton* button = Flex(Add(reYomi, new CUIButton, kReYomiButton, kClassFooterButton));
    button->SetTextID(kReYomiText);
    Fused(Text(button, 0))->SetCaption(u"読み：", 0);
    Fused(Flex(Text(button, kReYomiText)));
    MenuMark(button, kClassFooterButtonMenuMark, false);
    CUILayoutPanel* area = Box(footer, 0, kAllCandReYomiArea, kClassAllCandReYomiArea);
    Fused(Text(area, kAllCandReYomiPrefix))->SetCaption(u"読み：", 0);
    Fused(Text(area, kAllCandReYomi));
  }
  Flex(Text(footer, kCandCountText));
  return window;
}

CUIWindowPanel* CUILayoutManager::createHomonymWindow(DWORD id) {
  auto* window = new CUIWindowPanel;
  window->SetID(id);
  Header(window, false, true);
  CUILayoutPanel* bar = Box(window, 0, kHomonymTopBarArea, kClassTopBar);
  CUIButton* drm = Flex(Add(bar, new CUIButton, kDrmChangeButton, kClassTopBarButton));
  drm->SetTextID(kCurrentDrmText);
  Fused(Flex(Aligned(Text(drm, kCurrentDrmText), UITA_VCENTER)));
  MenuMark(drm, kClassTopBarMenuMark, false);
  const bool vertical = id == UILAYOUT_VERTHOMONYM;
  ContentsWithScrollBar(window, vertical ? 1 : 0, vertical ? 3 : 1, 2);
  return window;
}

CUIWindowPanel* CUILayoutManager::createExplainWindow(DWORD id) {
  auto* window = new CUIWindowPanel;
  window->SetID(id);
  CUILayoutPanel* header = Box(window, 0, kWindowHeaderArea);
  Flex(Aligned(Text(header, kCandTitleText), UITA_VCENTER));
  SquareButton(header, kCloseButton);
  const bool vertical = id == UILAYOUT_VERTEXPLAIN;
  ContentsWithScrollBar(window, vertical ? 1 : 0, vertical ? 3 : 1, 1);
  return window;
}

CUIWindowPanel* CUILayoutManager::createBusyuWindow(DWORD id) {
  auto* window = new CUIWindowPanel;
  window->SetID(id);
  Header(window, false, false);
  // The classes depend on position: left for the first tab, right for the last, middle between
  // them. Adding a tab at either end means changing its neighbour's class too.
  CUITabPanel* tabs = Add(window, new CUITabPanel, kBusyuTab);
  tabs->AddTabItem(u"上", 0, kClassTabLeft);
  tabs->AddTabItem(u"下", 0, kClassTabMiddle);
  tabs->AddTabItem(u"左", 0, kClassTabMiddle);
  tabs->AddTabItem(u"右", 0, kClassTabMiddle);
  tabs->AddTabItem(u"その他", 0, kClassTabRight);
  ContentsWithScrollBar(window, 0, 1, 1);
  CUILayoutPanel* footer = Box(window, 0, kCandFooterArea);
  Flex(Aligned(Text(footer, kBusyuNameText), UITA_VCENTER));
  return window;
}

// Builds a new tree on each call, even when one for the id is cached. GetWindowPanel searches from
// the front, so it keeps returning the older tree as long as that one is complete.
CUIWindowPanel* CUILayoutManager::GetDefaultWindowPanel(DWORD id) {
  CUIWindowPanel* window = nullptr;
  switch (id) {
    case UILAYOUT_HORZCAND:
    case UILAYOUT_VERTCAND:
    case UILAYOUT_ALLCAND:
      window = createCandWindow(id);
      break;
    case UILAYOUT_HORZHOMONYM:
    case UILAYOUT_VERTHOMONYM:
      window = createHomonymWindow(id);
      break;
    case UILAYOUT_HORZEXPLAIN:
    case UILAYOUT_VERTEXPLAIN:
      window = createExplainWindow(id);
      break;
    case UILAYOUT_BUSYU:
      window = createBusyuWindow(id);
      break;
    default:
      return nullptr;
  }
  // The root keeps the address of this member, not a copy, so later changes to the sheet reach
  // trees already built.
  window->SetStyleManager(&m_defaultStyle);
  m_trees.emplace_back(window);
  return window;
}

namespace {

// The tree of that id holds the parts its window needs.
bool Complete(CUIWindowPanel* tree, DWORD id) {
  if (tree->GetID() != id) return false;
  switch (id) {
    case UILAYOUT_HORZCAND:
    case UILAYOUT_VERTCAND:
    case UILAYOUT_ALLCAND:
      return tree->GetSpecificPanel(UITYPE_CANDPANEL, kUIAny, kCand) != nullptr;
    case UILAYOUT_BUSYU:
      if (!tree->GetSpecificPanel(UITYPE_TABPANEL, kUIAny, kBusyuTab)) return false;
      // A radical tree needs the tab panel and also the two areas checked for the homonym and
      // explanation windows.
      [[fallthrough]];
    default:
      return tree->GetSpecificPanel(kUIAny, kUIAny, kMainArea) &&
             tree->GetSpecificPanel(UITYPE_OWNERDRAW, kUIAny, kContentsArea);
  }
}

}  // namespace

CUIWindowPanel* CUILayoutManager::GetWindowPanel(DWORD id) {
  if (!m_bInit) init();
  for (const auto& tree : m_trees) {
    if (Complete(tree.get(), id)) return tree.get();
  }
  return GetDefaultWindowPanel(id);
}

// An exception ends the remaining steps but does not leave this method. The flag is set either
// way, so the steps are not tried again until Clear resets it.
void CUILayoutManager::init() {
  try {
    CUILayoutReg registry;
    registry.Read();
    // Zeroed because GetActiveLayout writes nothing when no layout is active; szFile then reads as
    // empty and no layout file is tried.
    tagUILAYOUTINFO active{};
    registry.GetActiveLayout(&active);
    m_strLayoutFile = active.szFile;
    if (!m_strLayoutFile.empty()) readLayoutFile(m_strLayoutFile.c_str());
    if (!m_strStyleFile.empty()) m_userStyle.LoadStyleFile(m_strStyleFile.c_str());
    m_defaultStyle.InitDefaultStyle();
  } catch (...) {
  }
  m_bInit = 1;
}

// For the text kind="1" name=" My x " and the name "name", the first pair is read and dropped, and
// the second gives My x. A buffer of 3 bytes receives My and the result is still true, so a
// shortened value is not reported. When the name is missing, out stays untouched; when its value
// is blank, out becomes an empty string and the result is false.
bool CUILayoutManager::getAttrValue(const char* text, const char* name, char* out, size_t size) {
  if (!text || !name || !out || size == 0) return false;
  std::string token;
  bool matched = false;
  for (const char* p = text; *p; ++p) {
    const char c = *p;
    // Whitespace is dropped rather than ending a name: name = "x" works like name="x", but a b="x"
    // is read as the name ab.
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    if (c == '=' && !token.empty()) {
      matched = token == name;
      token.clear();
      // The value between the next two double quotes.
      const char* open = std::strchr(p + 1, '"');
      if (!open) return false;
      const char* close = std::strchr(open + 1, '"');
      if (!close) return false;
      if (matched) {
        const char* b = open + 1;
        const char* e = close;
        while (b < e && (*b == ' ' || *b == '\t')) ++b;
        while (e > b && (e[-1] == ' ' || e[-1] == '\t')) --e;
        const size_t n = std::min(static_cast<size_t>(e - b), size - 1);
        std::memcpy(out, b, n);
        out[n] = '\0';
        return n > 0;
      }
      // Going on from the closing quote keeps an = or a space inside a value from being taken as
      // part of the next name.
      p = close;
      continue;
    }
    token += c;
  }
  return false;
}

// Tree pointers handed out earlier become invalid here. With the flag back at 0, the next
// GetWindowPanel runs init again and builds trees anew.
void CUILayoutManager::Clear() {
  m_trees.clear();
  m_strLayoutFile.clear();
  m_strStyleFile.clear();
  m_bInit = 0;
}
