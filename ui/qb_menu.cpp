// Building a drawn popup menu from its tables, opening it and carrying out
// the chosen row.
#include "ui/qb_menu.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/core/system_query.h"
#include "platform/imm.h"
#include "platform/windows.h"
#include "shell/context.h"
#include "shell/ime_query.h"
#include "platform/core/dual_string.h"
#include "shell/menu_keys.h"
#include "shell/qb_menu_row.h"
#include "ui/ui_extra.h"
#include "ui/ui_placement.h"
#include "shell/ui_services.h"
#include "ui/ui_wnd.h"

// Set by OpenMenu just before the menu is tracked and cleared after the chosen row's handler has
// run. bOpenfl drops earlier, so during that handler IsOpenMenu already answers 0 while this
// pointer is still set.
CQBMenu* pQBMenuClass = nullptr;
int bOpenfl = 0;

int IsOpenMenu() { return bOpenfl; }

// OnMenuChar looks a typed code up in the second column and goes on with the key in the first:
// 0xC1 becomes 'a'. The 255 pair ends the scan and must stay last.
const BYTE AlphaKanaCharTbl[39][2] = {
    {'a', 0xC1}, {'b', 0xBA}, {'c', 0xBF}, {'d', 0xBC}, {'e', 0xB2}, {'f', 0xCA}, {'g', 0xB7}, {'h', 0xB8},
    {'i', 0xC6}, {'j', 0xCF}, {'k', 0xC9}, {'l', 0xD8}, {'m', 0xD3}, {'n', 0xD0}, {'o', 0xD7}, {'p', 0xBE},
    {'q', 0xC0}, {'r', 0xBD}, {'s', 0xC4}, {'t', 0xB6}, {'u', 0xC5}, {'v', 0xCB}, {'w', 0xC3}, {'x', 0xBB},
    {'y', 0xDD}, {'z', 0xC2}, {'1', 0xC7}, {'2', 0xCC}, {'3', 0xB1}, {'4', 0xB3}, {'5', 0xB4}, {'6', 0xB5},
    {'7', 0xD4}, {'8', 0xD5}, {'9', 0xD6}, {'0', 0xDC}, {'/', 0xD2}, {'\\', 0xB0}, {255, 255}};

namespace {

constexpr int kZorvetFirst = 145;
constexpr int kZorvetLast = 154;

bool IsZorvet(int function) { return function >= kZorvetFirst && function <= kZorvetLast; }
// The handler is compared by address as a marker: MenuEvent does not call it but posts the row's
// function number to the owner.
bool RunsFunction(QBMENUHANDLER handler) { return handler == QBMenuRunsFunction(); }

// The input context handle is kept in the owner's window data. The result can be null, and callers
// test for it.
CContext* ContextOf(HWND owner) {
  return static_cast<CContext*>(GetAbsEngContext(reinterpret_cast<HIMC>(GetWindowLongA(owner, kUIWndLongContext))));
}

}  // namespace

CQBMenuSet::CQBMenuSet()
    : m_hMenu(nullptr), m_nWidth(0), m_nTextWidth(0), m_nKeyWidth(0), m_nTotalHeight(0), m_nMaxHeight(0) {}

CQBMenuSet::~CQBMenuSet() {
  if (m_hMenu) DestroyMenu(m_hMenu);
}

CQBMenu::CQBMenu() = default;

CQBMenu::~CQBMenu() {
  // Sub-menus are detached from the menus holding them first, so that each
  // level's menu is destroyed once: the sub-menu levels, then the top.
  // Last item first: a removal never moves the position of one still to go.
  for (int i = m_nItems - 1; i >= 0; --i) {
    if (m_Items[i].uFlags & MF_POPUP) {
      RemoveMenu(m_Items[i].pMenuSet->m_hMenu, static_cast<UINT>(m_Items[i].nPos), MF_BYPOSITION);
    }
  }
  for (int i = m_nSubSets - 1; i >= 0; --i) {
    if (m_SubSets[i].m_hMenu) DestroyMenu(m_SubSets[i].m_hMenu);
    // The CQBMenuSet destructors run after this body and destroy a handle that is not null, so it
    // is cleared to avoid destroying the menu twice.
    m_SubSets[i].m_hMenu = nullptr;
  }
  if (m_TopSet.m_hMenu) DestroyMenu(m_TopSet.m_hMenu);
  m_TopSet.m_hMenu = nullptr;
  // Destroying a menu does not free the bitmaps attached to its items, so they are deleted here,
  // once no menu uses them.
  for (HBITMAP& bitmap : m_hBitmaps) {
    if (bitmap) DeleteObject(bitmap);
    bitmap = nullptr;
  }
  for (HICON& icon : m_hZorvetIcons) {
    if (icon) DestroyIcon(icon);
    icon = nullptr;
  }
}

// Works in three steps: SetMenuItems flattens the table into m_Items, the texts are measured, then
// the items are appended to their menus. Expects a newly made object, as neither the item counters
// nor an earlier menu handle are reset. The table is kept by pointer and must outlive the menu.
void CQBMenu::SetMenu(HWND owner, const tagQBMENU* table, int paletteSelector, int fontSizeKind, int checkSize,
                      const char* face) {
  m_pTable = table;
  m_nPaletteSelector = paletteSelector;
  m_hOwner = owner;
  m_TopSet.m_hMenu = CreatePopupMenu();
  m_nCheckSize = 0;
  if (table) SetMenuItems(&m_TopSet, table, fontSizeKind, checkSize, 0);
  // The face must be stored before getMenuFont runs, since that reads m_szFace.
  std::memset(m_szFace, 0, sizeof m_szFace);
  if (face) std::strncpy(m_szFace, face, sizeof m_szFace - 1);

  HDC dc = GetDC(owner);
  HFONT font = getMenuFont();
  HGDIOBJ old = SelectObject(dc, font);
  // Needs the menu font already selected, and must come before the loop, which passes half of
  // m_nMaxCharWidth to StringExtent.
  SetMenuSize(dc);
  for (int i = 0; i < m_nItems; ++i) {
    tag_qbmenudata& item = m_Items[i];
    const std::u16string text = item.str.GetStringW();
    UINT height = 0;
    item.pMenuSet->StringExtent(dc, reinterpret_cast<const WCHAR*>(text.c_str()), &height, item.nFontSizeKind,
                                item.fGothic, item.fNoMnemonic, m_nMaxCharWidth / 2, m_szFace, item.fTabSpace);
    item.nTextHeight = height;
    item.nLineNum = std::max(1, CQBMenuSet::GetStringLineNum(reinterpret_cast<const WCHAR*>(text.c_str())));
  }
  // The old font goes back first because GDI does not delete a font that is still selected in a
  // device context.
  SelectObject(dc, old);
  DeleteObject(font);
  ReleaseDC(owner, dc);

  for (int i = 0; i < m_nItems; ++i) {
    tag_qbmenudata& item = m_Items[i];
    HMENU menu = item.pMenuSet->m_hMenu;
    // Items of one menu lie in m_Items in the order of their positions, so appending in array
    // order makes nPos the real position, which the calls below rely on. For a sub-menu row uID is
    // the handle of the sub-menu.
    AppendMenuA(menu, item.uFlags, item.uID, item.str.GetStringA().c_str());
    if (item.hBitmap) {
      SetMenuItemBitmaps(menu, static_cast<UINT>(item.nPos), MF_BYPOSITION, item.hBitmap, item.hBitmap);
    }
    if ((item.uFlags & MF_CHECKED) && item.nCheckKind == 0) {
      // A range of one item gives this item a bullet without clearing the mark of its neighbours.
      // Rows with fCheckBox set keep the ordinary check mark.
      CheckMenuRadioItem(menu, static_cast<UINT>(item.nPos), static_cast<UINT>(item.nPos),
                         static_cast<UINT>(item.nPos), MF_BYPOSITION);
    }
  }
}

// Adds one level of the table to m_Items and calls itself for sub-menus. A sub-menu's rows are
// stored before the row that opens it: if the first row opens a menu of two rows, these get
// indexes 0 and 1 and the opening row gets 2.
void CQBMenu::SetMenuItems(CQBMenuSet* set, const tagQBMENU* table, int fontSizeKind, int checkSize, int depth) {
  // Found in a pass of its own because one bitmap row changes the whole level: rows with a
  // function number are then owner-drawn, even those before it.
  bool hasBitmaps = false;
  for (const tagQBMENU* row = table; row->nFunc != kQBMenuEnd; ++row) {
    if (row->fBitmap || IsZorvet(row->nFunc)) hasBitmaps = true;
  }
  int position = 0;
  for (const tagQBMENU* row = table; row->nFunc != kQBMenuEnd; ++row) {
    // A skipped row takes no position: states 1, -2, 1 give the positions 0 and 1. The table index
    // and the menu position can therefore differ.
    if (row->nState == -2) continue;
    // A table larger than the menu can hold shows what fits.
    if (m_nItems >= kMaxItems) return;
    const bool unicode = (row->fMenuFlag & QBMS_UNICODE) != 0;
    CDualString text;
    UINT flags = 0;
    if (!row->pszText) {
      text = CDualString(" ");
      flags = MF_SEPARATOR;
    } else if (unicode) {
      text = CDualString(static_cast<const WCHAR*>(row->pszText));
      flags = MF_OWNERDRAW;
    } else {
      std::string label = static_cast<const char*>(row->pszText);
      if (row->fMenuFlag & QBMS_ELLIPSIS) label += "...";
      char key[64] = {};
      if (getKeyAsign(key, row->nFunc)) {
        // The tab divides the label from the key name, so the key goes after the ellipsis. UTF-16
        // rows and separators get neither.
        label += "\t";
        label += key;
      }
      text = CDualString(label);
    }
    UINT_PTR id;
    if (row->pSubMenu) {
      if (m_nSubSets >= kMaxSubMenus) return;
      CQBMenuSet* sub = &m_SubSets[m_nSubSets++];
      sub->m_hMenu = CreatePopupMenu();
      id = reinterpret_cast<UINT_PTR>(sub->m_hMenu);
      flags |= MF_POPUP;
      SetMenuItems(sub, row->pSubMenu, fontSizeKind, checkSize, depth + 1);
      // The recursion may have used up the items. The sub-menu is then attached to nothing, but
      // the destructor still finds its handle in m_SubSets.
      if (m_nItems >= kMaxItems) return;
    } else {
      // No recursion happened on this branch, so m_nItems is still this row's own index. The
      // offset 16 keeps the identifiers clear of 0, the result when nothing is chosen; index 5
      // becomes 21, and OpenMenu subtracts 16 again.
      id = static_cast<UINT_PTR>(m_nItems) + 16;
    }
    if (row->fChecked) flags |= MF_CHECKED;
    // State -1 asks the context whether the function is available now, and without a context the
    // row is greyed. State 1 is enabled; other values, and -1 on a row without a function, are
    // greyed.
    if (row->nState == -1 && row->nFunc != -1) {
      CContext* context = ContextOf(m_hOwner);
      if (!context || !context->IsEnableStateFKey(row->nFunc)) flags |= MF_GRAYED;
    } else if (row->nState != 1) {
      flags |= MF_GRAYED;
    }
    if (row->fMenuFlag & QBMS_BREAK) flags |= MF_MENUBARBREAK;
    HBITMAP bitmap = nullptr;
    if (hasBitmaps) {
      // Settled once, by the first level that has bitmaps, and then shared by all levels. It stays
      // 0 when there are none, which the placement code covers with a minimum of 16.
      if (m_nCheckSize == 0) m_nCheckSize = checkSize > 0 ? checkSize : HIWORD(GetMenuCheckMarkDimensions());
      if (row->nFunc == -1 && row->pszText) flags |= MF_OWNERDRAW;
      if (row->nFunc != -1) {
        flags |= MF_OWNERDRAW;
        if (row->fBitmap && m_nBitmaps < kMaxBitmaps) {
          // The index counts skipped rows too, because it is used on the table and not on the
          // menu. The slot is counted further down, and only for a bitmap that loaded, so a failed
          // load leaves it to the next row.
          bitmap = SetMenuOwnerDrawBitmap(table, set->m_hMenu, static_cast<int>(row - table));
          m_hBitmaps[m_nBitmaps] = bitmap;
          flags |= MF_CHECKED;
        }
      }
    }
    m_pRows[m_nItems] = row;
    tag_qbmenudata& item = m_Items[m_nItems];
    item.pMenuSet = set;
    item.uID = id;
    item.hBitmap = bitmap;
    item.uFlags = flags;
    item.nPos = position;
    item.str = text;
    item.nFontSizeKind = fontSizeKind;
    item.fUnicode = unicode;
    item.fNoMnemonic = (row->fMenuFlag & QBMS_NOMNEMONIC) != 0;
    item.fGothic = (row->fMenuFlag & QBMS_GOTHIC) != 0;
    item.fTabSpace = (row->fMenuFlag & QBMS_TABSPACE) != 0;
    item.nCheckKind = row->fCheckBox;
    item.nDepth = depth;
    // The sibling component's programs are found in its own registry,
    // which is not on this system: their icon slots stay empty.
    item.fZorvet = IsZorvet(row->nFunc);
    ++position;
    ++m_nItems;
    if (bitmap) ++m_nBitmaps;
  }
}

// Gives 0 and leaves the buffer alone when the command is outside 0 to 255, there is no context,
// or no key is assigned (0xFFFF).
int CQBMenu::getKeyAsign(char* buffer, int command) {
  if (command < 0 || command > 255) return 0;
  CContext* context = ContextOf(m_hOwner);
  if (!context) return 0;
  const WORD key = context->GetMaybeAAJFromFKey(command);
  if (key == 0xFFFF) return 0;
  keycodeToString(key, buffer);
  return 1;
}

// The caller owns the font and must delete it. A face given to SetMenu replaces the system's face
// but keeps its size; the cleared field and the limit of 31 characters keep the name terminated.
HFONT CQBMenu::getMenuFont() {
  LOGFONTA font{};
  if (NONCLIENTMETRICSA* metrics = GetSysInfos()) {
    font = metrics->lfMenuFont;
  } else {
    GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
  }
  if (m_szFace[0]) {
    std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
    std::strncpy(font.lfFaceName, m_szFace, 31);
  }
  return CreateFontIndirectA(&font);
}

void CQBMenu::SetMenuSize(HDC dc) {
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  m_nTextHeight = metrics.tmHeight + metrics.tmExternalLeading + (IsRunOnNT351() ? 0 : 2);
  m_nMaxCharWidth = metrics.tmMaxCharWidth;
}

HBITMAP CQBMenu::SetMenuOwnerDrawBitmap(const tagQBMENU* table, HMENU, int row) {
  return GetFuncButtonBMP(table[row].nFunc, m_nCheckSize > 23 ? 1 : 0);
}

// Draws the button's bitmap on a square of the menu colour. Its left part is ANDed in as a mask,
// then the part beside it is ORed in as the picture. A check size of 20 gives a 16-pixel picture
// in the top left corner of a 20 x 20 bitmap. The caller owns the result.
HBITMAP CQBMenu::SetMenuBitmap(const tagQBMENU* table, HMENU, int row) {
  const int size = m_nCheckSize > 23 ? 24 : 16;
  HBITMAP button = GetFuncButtonBMP(table[row].nFunc, m_nCheckSize > 23 ? 1 : 0);
  if (!button) return nullptr;
  HDC screen = GetDC(nullptr);
  HDC target = CreateCompatibleDC(screen);
  HDC source = CreateCompatibleDC(screen);
  HBITMAP out = CreateCompatibleBitmap(screen, m_nCheckSize, m_nCheckSize);
  HGDIOBJ oldTarget = SelectObject(target, out);
  HGDIOBJ oldSource = SelectObject(source, button);
  RECT all{0, 0, m_nCheckSize, m_nCheckSize};
  FillRect(target, &all, GetSysColorBrush(COLOR_MENU));
  BitBlt(target, 0, 0, size, size, source, 0, 0, 0x8800C6);
  BitBlt(target, 0, 0, size, size, source, size, 0, 0xEE0086);
  SelectObject(source, oldSource);
  SelectObject(target, oldTarget);
  DeleteDC(source);
  DeleteDC(target);
  ReleaseDC(nullptr, screen);
  DeleteObject(button);
  return out;
}

// An identifier is either an index plus 16 or, for a sub-menu row, a menu handle, so it has to be
// searched for and cannot just be reduced by 16.
int CQBMenu::GetQBMenuDataIndex(UINT_PTR identifier) const {
  for (int i = 0; i < kMaxItems; ++i) {
    if (m_Items[i].uID == identifier) return i;
  }
  return -1;
}

// Gives the first item of the menu from start on, or -1. Items of one menu need not be neighbours,
// as the rows of its sub-menus can lie between them.
int CQBMenu::SearchHMenuFromQBMenuData(int start, HMENU menu) const {
  for (int i = std::max(start, 0); i < m_nItems; ++i) {
    if (m_Items[i].pMenuSet && m_Items[i].pMenuSet->m_hMenu == menu) return i;
  }
  return -1;
}

// Tracks the menu until it closes and returns the chosen identifier, or 0 for none. In mode 1 the
// menu is first placed against the anchor or the palette; otherwise it opens at the given point,
// or at the cursor without one.
UINT_PTR CQBMenu::OpenMenu(const RECT* position, int mode, const RECT* anchor, int side, int sized) {
  m_bSide = side;
  m_nMenuHeight = 0;
  const bool nt351 = IsRunOnNT351() != 0;
  UINT flags = nt351 ? TPM_RETURNCMD : TPM_RETURNCMD | TPM_RIGHTBUTTON;
  POINT pt{};
  if (position) {
    pt = POINT{position->left, position->top};
  } else {
    GetCursorPos(&pt);
  }
  if (mode == 1) {
    // Adds up the height of the top level, as sub-menus open in windows of their own. With a text
    // height of 19 a separator counts 19 / 2 + 1 = 10 and a text row 20, or the check size if that
    // is larger.
    for (const tagQBMENU* row = m_pTable; row && row->nFunc != kQBMenuEnd; ++row) {
      if (row->nState == -2) continue;
      if (!row->pszText) {
        m_nMenuHeight += m_nTextHeight / 2 + 1;
      } else {
        m_nMenuHeight += std::max(2 * (m_nTextHeight / 2) + 2, m_nCheckSize);
      }
    }
    RECT proposal{pt.x, pt.y, pt.x, pt.y};
    int horizontal = 0;
    int usual;
    if (anchor) {
      // An empty rectangle tells AdjustRectPos to work the place out from the anchor alone.
      proposal = sized ? RECT{pt.x, pt.y, pt.x + static_cast<LONG>(m_TopSet.m_nWidth) + 2, pt.y + m_nMenuHeight}
                       : RECT{0, 0, 0, 0};
      usual = AdjustRectPos(&proposal, anchor, &horizontal);
    } else {
      usual = AdjustPltPos(&proposal, &horizontal);
    }
    if (usual || nt351) {
      if (horizontal) {
        pt.x = proposal.left;
        if (side && !nt351) pt.y = proposal.top;
      } else {
        pt.y = proposal.top;
      }
    } else if (horizontal) {
      pt.x = proposal.right;
      flags |= TPM_RIGHTALIGN;
    } else {
      flags |= TPM_BOTTOMALIGN;
      pt.y = proposal.bottom;
      if (side) flags |= TPM_RIGHTALIGN;
    }
  }
  bOpenfl = 1;
  // The owner hands its measure-item, draw-item and menu-character
  // requests to the open menu: without this the owner-drawn items would be
  // measured by no one and shown with no size.
  pQBMenuClass = this;
  PostMessage(m_hOwner, kMsgMenuOpened, 0, 0);
  const UINT_PTR result =
      static_cast<UINT_PTR>(static_cast<UINT>(TrackPopupMenu(m_TopSet.m_hMenu, flags, pt.x, pt.y, 0, m_hOwner, nullptr)));
  bOpenfl = 0;
  if (result >= 16 && result < static_cast<UINT_PTR>(m_nItems) + 16) {
    // Runs while pQBMenuClass still points here; m_pChosenRow changes only when a row was chosen.
    MenuEvent(static_cast<int>(result - 16));
    m_pChosenRow = m_pRows[result - 16];
  }
  pQBMenuClass = nullptr;
  // The handler may have destroyed the owner, so the window is tested before the closing message
  // is posted.
  if (IsWindow(m_hOwner)) PostMessage(m_hOwner, kMsgMenuClosed, result, 0);
  return result;
}

int CQBMenu::MenuEvent(int index) {
  if (index < 0 || index >= m_nItems) return 0;
  _tagUIEXTRA* extra = UIExtraOf(m_hOwner);
  if (!extra) return 0;
  // Stored before the handler runs, since the handler receives nothing but this block.
  extra->nMenuIndex = index;
  const tagQBMENU* row = m_pRows[index];
  if (RunsFunction(row->pfnHandler)) {
    PostMessage(m_hOwner, kMsgRunMenuFunc, static_cast<WPARAM>(row->nFunc), 2);
  } else if (row->pfnHandler) {
    row->pfnHandler(extra);
  }
  return 1;
}

void CQBMenu::MenuFunc(HWND window, int command) {
  _tagUIEXTRA* extra = UIExtraOf(window);
  if (!extra) return;
  if (command == kMenuProofAddIn) {
    if (extra->hIMC) ExecMVProofAddIn(window, extra->hIMC);
    return;
  }
  // The command number travels in the pointer argument itself; it is not the address of a value.
  ImmEscapeA(GetKeyboardLayout(0), extra->hIMC, kEscapeMenuCommand,
             reinterpret_cast<LPVOID>(static_cast<intptr_t>(command)));
}

LRESULT CQBMenu::OnMenuChar(HWND, UINT character, UINT, HMENU menu) {
  int typed = static_cast<int>(character);
  if (typed >= 160 && typed <= 223) {
    for (int i = 0; AlphaKanaCharTbl[i][0] != 255; ++i) {
      if (AlphaKanaCharTbl[i][1] == typed) {
        typed = AlphaKanaCharTbl[i][0];
        break;
      }
    }
  }
  for (int i = SearchHMenuFromQBMenuData(0, menu); i >= 0 && i < m_nItems; ++i) {
    const tag_qbmenudata& item = m_Items[i];
    if (item.pMenuSet->m_hMenu != menu) continue;
    // Windows matches the mnemonics of ordinary text items itself but cannot do so for owner-drawn
    // ones, so just those are handled here.
    if (!(item.uFlags & MF_OWNERDRAW) || item.fNoMnemonic) continue;
    const std::string& text = item.str.GetStringA();
    const size_t amp = text.rfind('&');
    if (amp == std::string::npos || amp + 1 >= text.size()) continue;
    const int mark = static_cast<unsigned char>(text[amp + 1]);
    // The letter after the last ampersand counts. A mark 'A' answers to both 'A' and 'a'. The
    // first matching item wins, and its position goes back with the order to execute it.
    if (mark == typed || (mark >= 'A' && mark <= 'Z' && mark - 'A' + 'a' == typed)) {
      return MAKELONG(static_cast<WORD>(item.nPos), MNC_EXECUTE);
    }
  }
  return -1;
}

// Places the menu beside a vertical palette or below a horizontal one. Returns 1 for that usual
// side and 0 when it had to go to the left or above, which makes OpenMenu align the far edge
// instead.
int CQBMenu::AdjustPltPos(RECT* proposal, int* horizontal) {
  const int column = std::max(m_nCheckSize, 16);
  // Allows for the check column beside the text: a check size of 0 adds 32 pixels, 16 adds 16 and
  // 24 adds 24.
  const int width = static_cast<int>(m_TopSet.m_nWidth) + 2 * column - m_nCheckSize;
  const int height = m_nMenuHeight;
  _tagUIEXTRA* extra = UIExtraOf(m_hOwner);
  if (!extra) return 1;
  HWND palette = m_nPaletteSelector ? extra->hWndFKG : extra->hWndStatus;
  if (!IsWindow(palette)) {
    // No palette to place against: the point as given.
    if (horizontal) *horizontal = 0;
    return 1;
  }
  RECT pal{};
  ::GetWindowRect(palette, &pal);
  CUIWnd* object = reinterpret_cast<CUIWnd*>(GetWindowLongA(palette, UIWND_WORD_OBJECT));
  const int vertical = object && object->CallUIWndProc(2, 0, 0, 0) != 0;
  if (horizontal) *horizontal = vertical;
  RECT work{};
  GetWorkAreaFromPoint(&work, POINT{pal.left, pal.bottom});
  int usual = 1;
  if (vertical) {
    // Opening to the right asks for 50 spare pixels: with a work area ending at 1280 and a width
    // of 200, the palette may reach 1030. When neither side has room the right one is kept and
    // ClipRectToMonitor gets the result.
    if (pal.right + width + 50 <= work.right) {
      proposal->left = pal.right;
    } else if (pal.left - width >= work.left) {
      proposal->left = pal.left - width;
      usual = 0;
    } else {
      proposal->left = pal.right;
    }
    proposal->top = std::min<LONG>(pal.top, work.bottom - height);
  } else {
    if (pal.bottom + height <= work.bottom) {
      proposal->top = pal.bottom;
    } else if (pal.top - height - 16 >= work.top) {
      proposal->top = pal.top - height;
      usual = 0;
    } else {
      proposal->top = pal.bottom;
    }
    proposal->left = std::min<LONG>(pal.left, work.right - width);
  }
  proposal->right = proposal->left + width;
  proposal->bottom = proposal->top + height;
  ClipRectToMonitor(proposal);
  return usual;
}

int CQBMenu::AdjustRectPos(RECT* proposal, const RECT* anchor, int* horizontal) {
  if (horizontal) *horizontal = 0;
  // A proposal with an area is kept if, once clipped, it does not overlap the anchor; touching
  // edges do not count as overlap. Otherwise the place is worked out from the anchor.
  if (proposal->right > proposal->left && proposal->bottom > proposal->top) {
    ClipRectToMonitor(proposal);
    const bool overlap = proposal->left < anchor->right && anchor->left < proposal->right &&
                         proposal->top < anchor->bottom && anchor->top < proposal->bottom;
    if (!overlap) return 1;
  }
  RECT screen{};
  GetWorkArea(&screen);
  const int column = std::max(m_nCheckSize, 16);
  int usual = 1;
  proposal->left = anchor->left;
  proposal->top = anchor->bottom;
  // Goes above only if there is no room below and enough above. With a screen from 0 to 768, an
  // anchor from 700 to 720 and a height of 100, below would end at 820, so the top becomes 600.
  if (anchor->bottom + m_nMenuHeight > screen.bottom && anchor->top - m_nMenuHeight >= screen.top) {
    usual = 0;
    if (!m_bSide) proposal->top = anchor->top - m_nMenuHeight;
  }
  proposal->bottom = proposal->top + m_nMenuHeight;
  if (m_bSide) {
    usual = 0;
    if (anchor->right + static_cast<LONG>(m_TopSet.m_nWidth) + 2 * column + 16 < screen.right) {
      const LONG width = proposal->right - proposal->left;
      proposal->left = anchor->right;
      // An empty proposal can give a negative width here: with right at 0 and the anchor's left at
      // 100 it is -100, which is raised to 0.
      proposal->right = proposal->left + std::max<LONG>(width, 0);
      usual = 1;
      if (horizontal) *horizontal = 1;
    }
  }
  ClipRectToMonitor(proposal);
  return usual;
}

void CQBMenu::AdjustMenuPos(RECT* rect) {
  // Handles just a rectangle without height, taken as a point; top and bottom move together so
  // that it stays one.
  if (rect->bottom != rect->top) return;
  RECT work{};
  GetWorkAreaFromPoint(&work, POINT{rect->left, rect->top});
  if (rect->top < work.top) rect->top = rect->bottom = work.top;
  if (rect->top > work.bottom) rect->top = rect->bottom = work.bottom;
}

int CQBMenu::GetLongestMenuString(HDC dc, const tagQBMENU* table) {
  int width = 0;
  for (const tagQBMENU* row = table; row && row->nFunc != kQBMenuEnd; ++row) {
    // Separators have no text, and UTF-16 rows cannot go through the byte-string measuring below.
    if (!row->pszText || (row->fMenuFlag & QBMS_UNICODE)) continue;
    const char* text = static_cast<const char*>(row->pszText);
    SIZE size{};
    if (GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size)) width = size.cx;
  }
  return width;
}
