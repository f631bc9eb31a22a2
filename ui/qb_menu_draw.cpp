// Measuring and drawing the owner-drawn items of a drawn menu: the check
// column (check mark, bullet, function-button bitmap or program icon), one
// or several lines of text with a mnemonic, shortened where they do not
// fit, and the key names in a column of their own.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/core/module_instance.h"
#include "platform/windows.h"
#include "platform/core/dual_string.h"
#include "shell/menu_keys.h"
#include "ui/qb_menu.h"
#include "ui/ui_placement.h"
#include "platform/ucs_width.h"

namespace {

// Three of these end a single line that DrawMenuStringW has cut to fit the width.
constexpr char16_t kHalfDot = u'\uFF65';
// Three of these stand in for whole lines left out at the bottom of an item.
constexpr char16_t kMiddleDot = u'\u30FB';

// A null text becomes an empty string, so GetStringLineNum answers 0 for it and StringExtent stops
// early.
std::u16string Wide(const WCHAR* text) {
  return text ? std::u16string(reinterpret_cast<const char16_t*>(text)) : std::u16string();
}

// TABs as two ideographic spaces.
std::u16string TabsAsSpaces(const std::u16string& text) {
  // After this no TAB is left, so a search for the key column finds none and the whole text counts
  // as label.
  std::u16string out;
  for (char16_t c : text) {
    if (c == u'\t') {
      out += kIdeographicSpace;
      out += kIdeographicSpace;
    } else {
      out += c;
    }
  }
  return out;
}

// The line starting at `at` (up to CR, LF or the end) and where the next
// one starts: CR LF and LF CR end a line once.
std::u16string LineAt(const std::u16string& text, size_t at, size_t* next) {
  // With "a\r\nb" and `at` 0, `end` stops at 1 and `after` reaches 3, so the answer is "a" and the
  // next line starts at "b".
  size_t end = at;
  while (end < text.size() && text[end] != u'\r' && text[end] != u'\n') ++end;
  size_t after = end;
  if (after < text.size()) {
    const char16_t first = text[after++];
    // The second break character must differ from the first: "\n\n" is two breaks with an empty
    // line between them, while "\r\n" is one.
    if (after < text.size() && (text[after] == u'\r' || text[after] == u'\n') && text[after] != first) ++after;
  }
  *next = after;
  return text.substr(at, end - at);
}

// Nonzero when the text layer could measure. The length passed counts UTF-16 units without the
// terminator.
int Extent(HUCSDC context, const std::u16string& text, SIZE* size) {
  return UCSGetTextExtentPoint32W(context, reinterpret_cast<LPCWSTR>(text.c_str()), static_cast<int>(text.size()),
                                  size);
}

void Out(HUCSDC context, int x, int y, const std::u16string& text) {
  UCSTextOutW(context, x, y, reinterpret_cast<LPCWSTR>(text.c_str()), static_cast<int>(text.size()));
}

std::string Narrow(const std::u16string& text) { return CDualString(text).GetStringA(); }

// Where the label's mnemonic "&" stands (the last one before a printable
// character), or npos: only that "&" is left out when the label is drawn.
size_t MnemonicAt(const std::u16string& label) {
  // Searching from the end makes the last candidate win: "A&B&C" gives 3. A trailing "&" or one
  // before a space does not count, nor does one before a kana character, which lies above 0xFE.
  for (size_t i = label.size(); i-- > 0;) {
    if (label[i] == u'&' && i + 1 < label.size() && label[i + 1] >= 0x21 && label[i + 1] <= 0xFE) return i;
  }
  return std::u16string::npos;
}

}  // namespace

// Counts breaks, starting from one line: "a\r\nb\n\nc" gives 4. A break at the very end counts as
// well, so "a\n" gives 2.
int CQBMenuSet::GetStringLineNum(const WCHAR* text) {
  const std::u16string s = Wide(text);
  if (s.empty()) return 0;
  int lines = 1;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != u'\r' && s[i] != u'\n') continue;
    ++lines;
    // Skips the second half of a mixed pair, by the same rule LineAt uses to find the next line.
    if (i + 1 < s.size() && (s[i + 1] == u'\r' || s[i + 1] == u'\n') && s[i + 1] != s[i]) ++i;
  }
  return lines;
}

namespace {

// The description of an item's font: the menu font of the system's
// metrics (scaled fixed gothic with the gothic flag), or the stock GUI
// font without them; the face replaced by the menu's when it has one.
LOGFONTA ItemLogFont(int gothic, int fontSizeKind, const char* face) {
  LOGFONTA font{};
  if (NONCLIENTMETRICSA* metrics = GetSysInfos()) {
    font = metrics->lfMenuFont;
    if (gothic) {
      // The size kind matters only together with the gothic flag: kind 1 scales to 4/5, kind 2 to
      // 2/3, others keep the size. A height of -15 becomes -12 or -10. Multiplying before dividing
      // keeps the fraction from becoming 0 in integer arithmetic.
      const int num = fontSizeKind == 1 ? 4 : fontSizeKind == 2 ? 2 : 1;
      const int den = fontSizeKind == 1 ? 5 : fontSizeKind == 2 ? 3 : 1;
      if (font.lfHeight) font.lfHeight = font.lfHeight * num / den;
      if (font.lfWidth) font.lfWidth = font.lfWidth * num / den;
      font.lfEscapement = 0;
      font.lfOrientation = 0;
      font.lfWeight = FW_NORMAL;
      font.lfItalic = 0;
      font.lfUnderline = 0;
      font.lfStrikeOut = 0;
      font.lfOutPrecision = 0;
      font.lfClipPrecision = 0;
      font.lfQuality = 0;
      font.lfPitchAndFamily = FIXED_PITCH;
      std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
      // The fixed gothic face, in the system code page.
      std::strcpy(font.lfFaceName, "\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E");
      // Leaves before the face replacement below, so the menu's own face does not touch a gothic
      // item.
      return font;
    }
  } else {
    GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
  }
  if (face && face[0]) {
    // Clearing the field first leaves its 32nd byte 0, so a face name cut at 31 characters is
    // still terminated.
    std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
    std::strncpy(font.lfFaceName, face, 31);
  }
  return font;
}

}  // namespace

// Measuring and drawing both get their font here; if one of them used another font, the measured
// columns would no longer fit the drawn text. The result is released with UCSDeleteFont on the
// same context.
HANDLE getItemFont(HUCSDC context, int gothic, int fontSizeKind, const char* face) {
  const LOGFONTA font = ItemLogFont(gothic, fontSizeKind, face);
  return UCSCreateFontIndirect(context, &font);
}

// Called for the items of one level in turn: the column widths and the greatest height only grow,
// while the total height adds up. An empty label returns 0 before anything is created, leaving
// `height` and the set unchanged.
UINT CQBMenuSet::StringExtent(HDC dc, const WCHAR* text, UINT* height, int fontSizeKind, int gothic,
                              int noMnemonic, int keyGap, const char* face, int tabSpace) {
  std::u16string copy = Wide(text);
  if (tabSpace) copy = TabsAsSpaces(copy);
  // Without a TAB, find gives npos and min turns it into the text's size, so all of it is label.
  // "Open\tCtrl+O" gives 4: label "Open", key text "Ctrl+O".
  const size_t labelEnd = std::min(copy.find(u'\t'), copy.size());
  const std::u16string label = copy.substr(0, labelEnd);
  if (label.empty()) return 0;
  const int lines = std::max(1, GetStringLineNum(reinterpret_cast<const WCHAR*>(copy.c_str())));

  HUCSDC context = UCSCreateDCU(dc);
  HANDLE font = getItemFont(context, gothic, fontSizeKind, face);
  HANDLE old = UCSSelectFont(context, font);
  int ampWidth = 0;
  // Measured once for the whole label; it stays 0 when the item has no mnemonic, so nothing is
  // subtracted below.
  if (!noMnemonic) {
    SIZE amp{};
    if (Extent(context, u"&", &amp)) ampWidth = amp.cx;
  }
  UINT summed = 0;
  for (size_t at = 0; at < label.size();) {
    size_t next = 0;
    std::u16string line = LineAt(label, at, &next);
    // Caps the measured part of a line at 256 units; DrawMenuStringW starts from the same limit
    // when it shortens one.
    if (line.size() > 256) line.resize(256);
    SIZE size{};
    // An empty line is measured as a space to obtain a height, but adds no width.
    const bool measured = line.empty() ? Extent(context, u" ", &size) != 0 : Extent(context, line, &size) != 0;
    if (measured) {
      // The "&" that is not drawn takes no room; a label without one keeps
      // its whole width, or its last glyph would be clipped.
      const bool hidden = MnemonicAt(line) != std::u16string::npos;
      const int width = line.empty() ? 0 : size.cx - (hidden ? ampWidth : 0);
      m_nTextWidth = std::max(m_nTextWidth, width);
      summed += static_cast<UINT>(size.cy) + 2;
    }
    if (next <= at) break;
    at = next;
  }
  if (labelEnd < copy.size()) {
    const std::u16string key = copy.substr(labelEnd + 1);
    SIZE size{};
    if (Extent(context, key, &size) && m_nKeyWidth < static_cast<UINT>(size.cx)) {
      m_nKeyWidth = static_cast<UINT>(size.cx + keyGap);
    }
  }
  // The old font goes back before the new one is deleted, and the context is released last,
  // because both font calls still need it.
  UCSSelectFont(context, old);
  UCSDeleteFont(context, font);
  UCSDeleteDCU(context);

  // A key column of 60 and a text column of 120 give 182. The text width is signed, so it is held
  // at 0 or more before the cast, where a negative value would become huge.
  const UINT width = m_nKeyWidth + static_cast<UINT>(std::max(m_nTextWidth, 0)) + 2;
  m_nWidth = std::max(m_nWidth, width);
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  UINT itemHeight = static_cast<UINT>(lines * metrics.tmHeight);
  // The larger of two estimates: two lines at a tmHeight of 15 make 30, but measured lines of 16
  // plus gaps make 36, so 36 is returned. `height` receives the measured sum alone.
  itemHeight = std::max(itemHeight, summed);
  if (height) *height = summed;
  m_nMaxHeight = std::max(m_nMaxHeight, itemHeight);
  m_nTotalHeight += itemHeight;
  return itemHeight;
}

// Menu requests come with control id 0. For other requests, and for ids that match no item, the
// record is left as it was.
void CQBMenu::OnMeasureItem(HWND, UINT controlId, MEASUREITEMSTRUCT* record) {
  if (controlId != 0 || !record || record->CtlType != ODT_MENU) return;
  const int index = GetQBMenuDataIndex(record->itemID);
  if (index < 0) return;
  tag_qbmenudata& item = m_Items[index];
  const int column = std::max(m_nCheckSize, 16);
  // The extra room depends on the check size: 13 gives a column of 16 and adds 19, while 24 adds
  // 24.
  int width = static_cast<int>(item.pMenuSet->m_nWidth) + 2 * column - m_nCheckSize;
  // At least 16 high, the size at which program icons are drawn. Items of several lines add their
  // text height on top of this base.
  int height = std::max({m_nTextHeight, m_nCheckSize, 16});
  if (item.nLineNum > 1) height += static_cast<int>(item.nTextHeight);
  POINT cursor{};
  // The limits come from the work area under the cursor; if the cursor position cannot be had, the
  // sizes stay unlimited.
  if (GetCursorPos(&cursor)) {
    RECT work{};
    GetWorkAreaFromPoint(&work, cursor);
    const int w = work.right - work.left, h = work.bottom - work.top;
    // The first levels may take 4/5 of the work area's width, deeper ones 2/5: on a width of 1920
    // that is 1536 and 768.
    width = std::min(width, item.nDepth <= 1 ? w - w / 5 : w - 3 * w / 5);
    // Applies when the level is higher than 4/5 of the work area and this item higher than a
    // third. With a work height of 1080 the item is cut to 360, and a base text height of 18
    // leaves 342 for its text. The new text height is stored in the item because drawing centres
    // by it.
    if (static_cast<int>(item.pMenuSet->m_nTotalHeight) > h - h / 5 && height > h / 3) {
      height = h / 3;
      item.nTextHeight = static_cast<UINT>(std::max(0, h / 3 - std::max(m_nTextHeight, 16)));
    }
  }
  record->itemWidth = static_cast<UINT>(std::max(width, 0));
  record->itemHeight = static_cast<UINT>(std::max(height, 0));
}

// Fills the background, draws the check column, then hands the text to one of three routines. A
// pure focus change is skipped, as nothing drawn here depends on focus.
void CQBMenu::OnDrawItem(HWND, UINT controlId, const DRAWITEMSTRUCT* record) {
  if (controlId != 0 || !record || record->CtlType != ODT_MENU || record->itemAction == ODA_FOCUS) return;
  HDC dc = record->hDC;
  const bool selected = (record->itemState & ODS_SELECTED) != 0;
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  RECT box = record->rcItem;
  FillRect(dc, &box, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
  // Grayed is tested first, so a selected grayed item keeps gray text on the highlight background.
  const COLORREF color = GetSysColor((record->itemState & ODS_GRAYED) ? COLOR_GRAYTEXT
                                     : selected                        ? COLOR_HIGHLIGHTTEXT
                                                                       : COLOR_MENUTEXT);
  const COLORREF oldColor = SetTextColor(dc, color);
  const int index = GetQBMenuDataIndex(record->itemID);
  if (index >= 0) {
    const tag_qbmenudata& item = m_Items[index];
    // The item's own bitmap replaces the standard mark, and both appear only while the item is
    // checked. The program icon appears only while it is not.
    if (item.uFlags & MF_CHECKED) {
      if (item.hBitmap) {
        DrawMenuBitmap(dc, box.left, box.top, item.hBitmap);
      } else {
        DrawCheckBitmap(dc, box.left, box.top, selected, item.nCheckKind);
      }
    } else if (item.fZorvet) {
      // m_pRows and m_Items share one index. nFunc 145 to 154 map to slots 0 to 9; a row outside
      // that range gets no icon.
      const int slot = m_pRows[index]->nFunc - 145;
      if (slot >= 0 && slot < kZorvetApps && m_hZorvetIcons[slot]) {
        const int offset = std::max(0, (m_nCheckSize - 16) / 2);
        DrawIconEx(dc, box.left + offset, box.top + offset, m_hZorvetIcons[slot], 16, 16, 0, nullptr, DI_NORMAL);
      }
    }
    RECT text = box;
    // Starts after the same column of at least 16 that OnMeasureItem reckons with.
    text.left = box.left + std::max(m_nCheckSize, 16) + 2;
    // Texts not marked as Unicode take the 8-bit routine. DrawMenuStringW breaks lines and gives
    // "&" no special treatment, so it serves items with several lines or no mnemonic; the
    // single-line routine underlines the mnemonic.
    if (!item.fUnicode) {
      DrawMenuString(dc, &item, &text, color);
    } else if (item.nLineNum > 1 || item.fNoMnemonic) {
      DrawMenuStringW(dc, &item, &text, color);
    } else {
      DrawSingleMenuStringW(dc, &item, &text, color);
    }
  }
  // The device context arrives with the request, so its colour and background mode are put back as
  // found.
  SetTextColor(dc, oldColor);
  SetBkMode(dc, oldMode);
}

// The colour argument is unnamed because OnDrawItem has already set it on the device context,
// which DrawTextA uses.
void CQBMenu::DrawMenuString(HDC dc, const tag_qbmenudata* item, RECT* rect, COLORREF) {
  const std::string& text = item->str.GetStringA();
  const size_t tab = text.find('\t');
  const std::string label = text.substr(0, tab);
  HFONT font = getMenuFont();
  HGDIOBJ old = SelectObject(dc, font);
  if (item->nLineNum <= 1) {
    // DT_VCENTER works only together with DT_SINGLELINE, which is why the branch for several lines
    // centres by hand.
    DrawTextA(dc, label.c_str(), static_cast<int>(label.size()), rect, DT_VCENTER | DT_SINGLELINE | DT_EXPANDTABS);
  } else {
    RECT r = *rect;
    // Half the spare height goes above the text: a box 60 high with text of 36 starts 12 lower.
    r.top += (r.bottom - r.top - static_cast<int>(item->nTextHeight)) / 2;
    DrawTextA(dc, label.c_str(), static_cast<int>(label.size()), &r, 0);
  }
  if (tab != std::string::npos) {
    const std::string key = text.substr(tab + 1);
    RECT r = *rect;
    // The key column starts half a character width after the level's widest label. The three text
    // routines use the same sum, so keys line up between items of different kinds.
    r.left = rect->left + m_nMaxCharWidth / 2 + item->pMenuSet->m_nTextWidth;
    DrawTextA(dc, key.c_str(), static_cast<int>(key.size()), &r, DT_VCENTER | DT_SINGLELINE | DT_EXPANDTABS);
  }
  // The font from getMenuFont is deleted here, so it has to be out of the device context first.
  SelectObject(dc, old);
  DeleteObject(font);
}

void CQBMenu::DrawMenuStringW(HDC dc, const tag_qbmenudata* item, RECT* rect, COLORREF color) {
  const int rectHeight = rect->bottom - rect->top;
  const int rectWidth = rect->right - rect->left;
  int y = rect->top + (rectHeight - static_cast<int>(item->nTextHeight)) / 2;
  HUCSDC context = UCSCreateDCU(dc);
  HANDLE font = getItemFont(context, item->fGothic, item->nFontSizeKind, m_szFace);
  HANDLE old = UCSSelectFont(context, font);
  UCSSetBkMode(context, TRANSPARENT);
  const COLORREF oldColor = UCSSetTextColor(context, color);
  std::u16string copy = item->str.GetStringW();
  // StringExtent makes the same replacement when measuring; with it, no line below has a key part.
  if (item->fTabSpace) copy = TabsAsSpaces(copy);
  const int keyX = rect->left + m_nMaxCharWidth / 2 + item->pMenuSet->m_nTextWidth;
  // The stored line count bounds the loop, so an item with a count of 0 draws no text.
  int linesLeft = item->nLineNum;
  for (size_t at = 0; linesLeft > 0 && at <= copy.size();) {
    size_t next = 0;
    const std::u16string line = LineAt(copy, at, &next);
    const size_t tab = line.find(u'\t');
    const std::u16string visible = line.substr(0, tab);
    SIZE size{};
    if (visible.empty()) {
      // An empty line draws nothing but needs a height for the step to the next line.
      Extent(context, std::u16string(1, kIdeographicSpace), &size);
    } else if (Extent(context, visible, &size) && size.cx > rectWidth) {
      bool drawn = false;
      // Leaves room for the three dots. A line of three characters or fewer starts at 0 or below,
      // skips the loop and is drawn whole.
      int n = static_cast<int>(std::min<size_t>(visible.size(), 256)) - 3;
      while (n > 0) {
        std::u16string cut = visible.substr(0, static_cast<size_t>(n)) + std::u16string(3, kHalfDot);
        SIZE cs{};
        Extent(context, cut, &cs);
        if (cs.cx < rectWidth) {
          Out(context, rect->left, y, cut);
          size = cs;
          drawn = true;
          break;
        }
        // Near the goal the cut shrinks by the excess, at a guess of 30 pixels a character: 420 in
        // a width of 300 drops 5. At three times the width or more it halves: 100 characters
        // become 49. Both ways remove at least one character, so the loop ends.
        n = cs.cx < 3 * rectWidth ? n - (cs.cx - rectWidth) / 30 - 1 : n / 2 - 1;
      }
      if (!drawn) Out(context, rect->left, y, visible);
    } else {
      Out(context, rect->left, y, visible);
    }
    if (tab != std::u16string::npos) Out(context, keyX, y, line.substr(tab + 1));
    --linesLeft;
    if (next >= copy.size() || next == at) break;
    at = next;
    y += size.cy + 2;
    // No room for the line after this one while two or more remain: the
    // rest is marked as left out.
    if (linesLeft >= 2 && y + 2 * (size.cy + 2) > rect->bottom) {
      Out(context, rect->left, y, std::u16string(3, kMiddleDot));
      break;
    }
  }
  UCSSetTextColor(context, oldColor);
  UCSSelectFont(context, old);
  UCSDeleteFont(context, font);
  UCSDeleteDCU(context);
}

// Draws the label in up to two parts: the text before the "&" through the text layer, and the
// remainder through GDI for its underline.
void CQBMenu::DrawSingleMenuStringW(HDC dc, const tag_qbmenudata* item, RECT* rect, COLORREF color) {
  const std::u16string text = item->str.GetStringW();
  const size_t tab = text.find(u'\t');
  const std::u16string label = text.substr(0, tab);
  const size_t mnemonic = MnemonicAt(label);
  RECT r = *rect;
  r.top += (r.bottom - r.top - static_cast<int>(item->nTextHeight)) / 2;
  HUCSDC context = UCSCreateDCU(dc);
  HANDLE font = getItemFont(context, item->fGothic, item->nFontSizeKind, m_szFace);
  HANDLE old = UCSSelectFont(context, font);
  UCSSetBkMode(context, TRANSPARENT);
  const COLORREF oldColor = UCSSetTextColor(context, color);
  if (mnemonic == std::u16string::npos) {
    Out(context, r.left, r.top, label);
  } else {
    const std::u16string before = label.substr(0, mnemonic);
    Out(context, r.left, r.top, before);
    // Stays 0 when the label begins with the mnemonic, so the second part then starts at the left
    // edge.
    SIZE size{};
    if (!before.empty()) Extent(context, before, &size);
    // The rest in its 8-bit form through DrawTextA, which underlines the
    // character after the "&" and leaves the "&" out.
    const std::string rest = Narrow(label.substr(mnemonic));
    RECT restBox{r.left + size.cx, r.top, r.right, r.bottom};
    // Built from the same description as the text layer's font, so that both parts of the label
    // match in size and face.
    const LOGFONTA described = ItemLogFont(item->fGothic, item->nFontSizeKind, m_szFace);
    HFONT gdiFont = CreateFontIndirectA(&described);
    HGDIOBJ oldGdi = SelectObject(dc, gdiFont);
    SetTextColor(dc, color);
    DrawTextA(dc, rest.c_str(), static_cast<int>(rest.size()), &restBox, 0);
    SelectObject(dc, oldGdi);
    DeleteObject(gdiFont);
  }
  if (tab != std::u16string::npos) {
    Out(context, r.left + m_nMaxCharWidth / 2 + item->pMenuSet->m_nTextWidth, r.top, text.substr(tab + 1));
  }
  UCSSetTextColor(context, oldColor);
  UCSSelectFont(context, old);
  UCSDeleteFont(context, font);
  UCSDeleteDCU(context);
}

// Kind 0 draws the bullet, other kinds a check mark. If the bitmap cannot be loaded, the column
// stays blank.
void CQBMenu::DrawCheckBitmap(HDC dc, int x, int y, int selected, int checkKind) {
  const int column = std::max(m_nCheckSize, 16);
  // A starting size for the system's mark, taken from the height in the high word. Marks from the
  // module's resources replace it with their own size below.
  int size = m_nCheckSize > 23 ? 12 : HIWORD(GetMenuCheckMarkDimensions());
  int offset = std::max(0, (column - size) / 2);
  HBITMAP mark = nullptr;
  bool own = false;
  if (checkKind == 0) {
    mark = LoadBitmapA(hInst, "BULLET16");
    own = true;
  } else if (m_nCheckSize > 23) {
    mark = LoadBitmapA(hInst, "CheckBmp24");
    own = true;
  } else {
    mark = LoadBitmapA(nullptr, MAKEINTRESOURCEA(32760));
  }
  if (!mark) return;
  BITMAP info{};
  if (own && GetObject(mark, sizeof info, &info)) {
    // Such a bitmap is two squares wide and only its left one is drawn: a width of 48 gives a mark
    // of 24.
    size = info.bmWidth / 2;
    offset = std::max(0, (m_nCheckSize - size) / 2);
  }
  const COLORREF text = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, mark);
  if ((text & 0xFFFFFF) == 0) {
    // ANDing black pixels gives black and ANDing white ones keeps the background, so black text
    // needs no separate colouring.
    BitBlt(dc, x + offset, y + offset, size, size, memory, 0, 0, SRCAND);
  } else {
    // A light text colour: the mark painted in that colour where it is dark.
    HBRUSH brush = GetSysColorBrush(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    HDC screen = GetDC(nullptr);
    HBITMAP maskBitmap = CreateBitmap(size, size, 1, 1, nullptr);
    HDC maskDc = CreateCompatibleDC(screen);
    HGDIOBJ oldMask = SelectObject(maskDc, maskBitmap);
    // Copying to a bitmap of one bit per pixel leaves just black or white, so the loop can test
    // for 0.
    BitBlt(maskDc, 0, 0, size, size, memory, 0, 0, SRCCOPY);
    for (int row = 0; row < size; ++row) {
      for (int col = 0; col < size; ++col) {
        if ((GetPixel(maskDc, col, row) & 0xFFFFFF) == 0) {
          // FillRect leaves out the right and bottom edges, so this box covers exactly one pixel.
          RECT dot{x + offset + col, y + offset + row, x + offset + col + 1, y + offset + row + 1};
          FillRect(dc, &dot, brush);
        }
      }
    }
    SelectObject(maskDc, oldMask);
    DeleteDC(maskDc);
    DeleteObject(maskBitmap);
    ReleaseDC(nullptr, screen);
  }
  SelectObject(memory, old);
  DeleteDC(memory);
  if (own) DeleteObject(mark);
}

// The bitmap holds two squares side by side, the mask at the left and the picture at the right. It
// remains the caller's and is not deleted here.
void CQBMenu::DrawMenuBitmap(HDC dc, int x, int y, HBITMAP bitmap) {
  // Below a check size of 24 the squares are 16 wide, otherwise 24. A check size of 32 centres the
  // larger one with an offset of 4.
  const int size = m_nCheckSize < 24 ? 16 : 24;
  const int offset = std::max(0, (std::max(m_nCheckSize, 16) - size) / 2);
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, bitmap);
  // The mask must come first: its black pixels clear the shape and its white ones keep the
  // background, and the OR that follows then adds the picture into the cleared place.
  BitBlt(dc, x + offset, y + offset, size, size, memory, 0, 0, SRCAND);
  BitBlt(dc, x + offset, y + offset, size, size, memory, size, 0, SRCPAINT);
  SelectObject(memory, old);
  DeleteDC(memory);
}
