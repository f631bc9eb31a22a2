/*
 * Runs the palette page that enters the current date and time, era and unit words, and numerals.
 * DateTable lays the page out and XWindowProc takes its commands, sending finished text through
 * Commit and word or numeral clicks to OnBtCharClicked. The chosen formats live in the check marks
 * of the two format menus. A format set by an Init method waits in a pending field, where -1 means
 * none, until RelabelMenu moves it into the menu; the getters therefore ask the pending field
 * first.
 */
#include "clickpalette/ck_date.h"

#include <cstring>
#include <sstream>

#include "clickpalette/ck_dialog.h"
#include "clickpalette/mf_ctrl.h"

namespace QUIB_CK {

namespace {

const int kDateButton = 1753, kTimeButton = 1754, kDateDrop = 1756, kTimeDrop = 1757;
const int kDateMenu = 1758, kTimeMenu = 1759, kNumMenuButton = 1760, kNumMenu = 1761;
// Format f has the menu item 2005 + f for dates and 2026 + f for times. The date formats must end
// before the week item at 2024, and the time formats before 2033.
const int kFirstDateFormat = 2005, kWeekItem = 2024, kFirstTimeFormat = 2026;
const int kArabicItem = 2033, kKanjiItem = 2034;
const int kFirstWord = 1602, kLastWord = 1634, kFirstNumeral = 1635, kLastNumeral = 1654;
// These are the last buttons of the four numeral rows, such as 1635 + 4 = 1639. They carry 十, 百, 千
// and 万, and their entries are empty in the Arabic tables.
const int kKanjiOnly[] = {1639, 1644, 1649, 1654};
const size_t kDateLimit = 88, kTimeLimit = 40;

std::vector<std::string> Split(const char* text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string item; in >> item;) out.push_back(item == "∅" ? "" : item);
  return out;
}

// The copy's id of a page id.
int CopyId(int id) {
  // The words and numerals 1602 to 1654 become 1690 to 1742, and the five control buttons follow
  // at 1743 to 1747, so the copy's ids run without a gap or a clash.
  switch (id) {
    case kDateButton: return 1743;
    case kTimeButton: return 1744;
    case kDateDrop: return 1745;
    case kTimeDrop: return 1746;
    case kNumMenuButton: return 1747;
    default: return id + 88;
  }
}

// Gives null when the item is absent or is no menu, so callers have to test the result.
CMenu* MenuOf(CWnd* page, int id) { return dynamic_cast<CMenu*>(page->GetDlgItem(id)); }

}  // namespace

// Both lists hold 33 words in the same order, one for each id from 1602 to 1634. Every width other
// than kHalfWidth gets the full-width list.
const std::vector<std::string>& DateWords(int width) {
  static const std::vector<std::string> words[2] = {
      Split("明治 大正 昭和 平成 M T S H 元 月 火 水 木 金 土 日 曜 午前 午後 ( ) ' \" 年 月 日 ~ "
            "時 分 秒 : AM PM"),
      Split("明治 大正 昭和 平成 Ｍ Ｔ Ｓ Ｈ 元 月 火 水 木 金 土 日 曜 午前 午後 （ ） ’ ” 年 月 日 "
            "〜 時 分 秒 ： ＡＭ ＰＭ"),
  };
  return words[width == kHalfWidth ? 0 : 1];
}

// Each table is four rows of five. Descending order swaps the first and third rows. Values outside
// the named ones fall back to Arabic, full width and ascending.
const std::vector<std::string>& DateNumerals(int type, int width, int order) {
  static const std::vector<std::string> tables[2][2][2] = {
      {{Split("1 2 3 / ∅ 4 5 6 * ∅ 7 8 9 + ∅ 0 , . - ∅"),
        Split("7 8 9 / ∅ 4 5 6 * ∅ 1 2 3 + ∅ 0 , . - ∅")},
       {Split("１ ２ ３ ／ ∅ ４ ５ ６ ＊ ∅ ７ ８ ９ ＋ ∅ ０ ， ． － ∅"),
        Split("７ ８ ９ ／ ∅ ４ ５ ６ ＊ ∅ １ ２ ３ ＋ ∅ ０ ， ． － ∅")}},
      {{Split("一 二 三 / 十 四 五 六 * 百 七 八 九 + 千 〇 , . - 万"),
        Split("七 八 九 / 十 四 五 六 * 百 一 二 三 + 千 〇 , . - 万")},
       {Split("一 二 三 ／ 十 四 五 六 ＊ 百 七 八 九 ＋ 千 〇 ， ． － 万"),
        Split("七 八 九 ／ 十 四 五 六 ＊ 百 一 二 三 ＋ 千 〇 ， ． － 万")}},
  };
  return tables[type == kKanjiNumerals ? 1 : 0][width == kHalfWidth ? 0 : 1][order == kDescending ? 1 : 0];
}

std::vector<AetRow> DateTable(bool copy) {
  auto id = [copy](int i) { return copy ? CopyId(i) : i; };
  // Buttons of the copy get mapped ids and no binding; the page's own buttons are bound to their
  // ids.
  auto button = [&](int level, int i, const char* text) {
    AetRow r = AetRow(level, kKindButton, id(i)).Text(text).Flags(kAetLiteral | 0x1000000);
    if (!copy) r.Bind(21, i);
    return r;
  };
  std::vector<AetRow> rows = {AetRow(1, kKindPage).Border(copy ? 0 : 2), AetRow(2, kKindVBox).P(2, 4),
                              AetRow(3, kKindHBox).P(2, 2)};
  AetRow dateButton = button(4, kDateButton, "今日の日付");
  AetRow timeButton = button(4, kTimeButton, "現在の時刻");
  if (!copy) {
    // The same tip numbers come back in XWM_TIPSHOW, where XWindowProc renews the text.
    dateButton.Tip(501, 0x20000);
    timeButton.Tip(502, 0x20000);
  }
  rows.push_back(dateButton);
  // In the copy the drop-downs are plain buttons without menus.
  if (copy) {
    rows.push_back(button(4, kDateDrop, "▼"));
    rows.push_back(timeButton);
    rows.push_back(button(4, kTimeDrop, "▼"));
    rows.push_back(button(4, kNumMenuButton, "漢数字 ▼"));
  } else {
    // A drop-down button whose menu holds one radio item per format.
    auto formatMenu = [&rows](int drop, int menu, int firstItem, int count) {
      rows.push_back(AetRow(4, kKindMenuButton, drop).Text("▼").Flags(kAetLiteral));
      rows.push_back(AetRow(5, kKindMenu, menu).M(18).Bind(3, menu));
      // The items after the first link to it and so form one radio group. Their "-" is replaced by
      // RelabelMenu when the menu opens. As they come first in the menu, an item's position equals
      // its format number.
      for (int f = 0; f < count; ++f) {
        rows.push_back(AetRow(6, kKindRadioMenuItem, firstItem + f)
                           .Text("-")
                           .Flags(kAetLiteral)
                           .Link(f ? firstItem : 0)
                           .Bind(71, firstItem + f));
      }
    };
    formatMenu(kDateDrop, kDateMenu, kFirstDateFormat, kDateFormats);
    // These two rows must directly follow the date menu's items to belong to that menu. The week
    // item's position there is what IsAppendWeek asks for.
    rows.push_back(AetRow(6, kKindSeparatorMenuItem));
    rows.push_back(AetRow(6, kKindCheckMenuItem, kWeekItem).Text("曜日をつける").Flags(kAetLiteral).Bind(71, kWeekItem));
    rows.push_back(timeButton);
    formatMenu(kTimeDrop, kTimeMenu, kFirstTimeFormat, kTimeFormats);
    rows.push_back(AetRow(4, kKindMenuButton, kNumMenuButton).Text("数字 ▼").Flags(kAetLiteral));
    rows.push_back(AetRow(5, kKindMenu, kNumMenu).M(18));
    rows.push_back(AetRow(6, kKindRadioMenuItem, kArabicItem).Text("数字").Flags(kAetLiteral).Bind(71, kArabicItem));
    rows.push_back(AetRow(6, kKindRadioMenuItem, kKanjiItem).Text("漢数字").Flags(kAetLiteral).Link(kArabicItem).Bind(71, kKanjiItem));
  }
  // Era and weekday words at the left, numerals in the middle, brackets,
  // units and time words at the right; four rows.
  rows.push_back(AetRow(3, kKindTable).P(1, 4).P(2, 14).P(3, 1));
  // Words run down the columns. Word 16 (曜) stands alone at column 4, row 0; word 17 (午前) starts
  // the right block at column 10, and word 32 ends it at column 13, row 3. Columns 5 to 9 are left
  // for the numerals.
  for (int i = 0; i <= kLastWord - kFirstWord; ++i) {
    int column = i < 17 ? i / 4 : 10 + (i - 17) / 4;
    int row = i < 17 ? i % 4 : (i - 17) % 4;
    rows.push_back(button(4, kFirstWord + i, "").M(7, column, column + 1, row, row + 1));
  }
  // Numerals run along the rows instead: k = 7 goes to column 7, row 1.
  for (int k = 0; k <= kLastNumeral - kFirstNumeral; ++k) {
    int column = 5 + k % 5, row = k / 5;
    rows.push_back(button(4, kFirstNumeral + k, "").M(7, column, column + 1, row, row + 1));
  }
  rows.push_back(AetFooter());
  return rows;
}

CDateDlg::CDateDlg() : CCharPageDlg(kFirstWord, kLastNumeral, 87) { m_nTemplateId = 208; }

const std::vector<AetRow>& CDateDlg::Table() const {
  static const std::vector<AetRow> table = DateTable(false);
  return table;
}

// Read anew on every call, so a tip shows the time of its last refresh and a click enters the time
// of the click.
_SYSTEMTIME CDateDlg::Now() const { return m_pClock ? *m_pClock : LocalNow(); }

LRESULT CDateDlg::XVWindowProc(UINT message, WPARAM first, LPARAM second) {
  return XWindowProc(message, first, second);
}

void CDateDlg::SetFontSize(int size, BOOL force) {
  // Compared before the new size is stored. The size is kept even without a window, and force
  // serves callers that have relabelled buttons at an unchanged size.
  bool changed = size != m_nFontSize;
  m_nFontSize = size;
  if (!HasWindow() || !(changed || force)) return;
  for (int id : {kDateButton, kTimeButton, kNumMenuButton, kDateDrop, kTimeDrop}) {
    // The end is exclusive, so id + 1 covers a single button.
    SetWidgetFontSize(size, this, id, id + 1);
  }
  SetWidgetFontSize(size, this, kFirstWord, kLastWord + 1);
  SetWidgetFontSize(size, this, kFirstNumeral, kLastNumeral + 1);
}

// Returns the former width and stores the new one in any case. Relabelling needs a window, apply
// and a width that differs from the stored one. The font is then forced, since its size has not
// changed, and the tips are rebuilt because their text depends on the width.
int CDateDlg::SetCharWidth(int width, BOOL apply) {
  int previous = m_nWidth;
  m_nWidth = width;
  if (apply && HasWindow() && width != previous) {
    Relabel(DateWords(width), kFirstWord);
    changeNumChar(m_nNumType);
    SetFontSize(m_nFontSize, TRUE);
    RefreshTips();
  }
  return previous;
}

int CDateDlg::SetDisposeNum(int order, BOOL apply) {
  int previous = m_nOrder;
  m_nOrder = order;
  // The order affects the numerals alone, so the words, font and tips are left as they are.
  if (apply && HasWindow() && order != previous) changeNumChar(m_nNumType);
  return previous;
}

int CDateDlg::SetNumType(int type, BOOL apply) {
  int previous = m_nNumType;
  m_nNumType = type;
  if (apply && HasWindow() && type != previous) changeNumChar(type);
  return previous;
}

void CDateDlg::changeNumChar(int type) {
  // Any unknown type is stored as Arabic. The kanji type is not stored here, so a caller must have
  // set m_nNumType before, as SetNumType does.
  if (type != kKanjiNumerals) type = m_nNumType = kArabicNumerals;
  for (int id : kKanjiOnly) {
    // As in Win32, 5 shows a window and 0 hides it.
    if (CWnd* b = GetDlgItem(id)) b->ShowWindow(type == kKanjiNumerals ? 5 : 0);
  }
  Relabel(DateNumerals(type, m_nWidth, m_nOrder), kFirstNumeral);
  SetDlgItemText(kNumMenuButton, type == kKanjiNumerals ? "漢数字 ▼" : "数字 ▼");
  // Keeps the menu's mark in step when the type was set by a call and not picked by the user.
  if (CMenu* menu = MenuOf(this, kNumMenu)) {
    menu->CheckMenuRadioItem(0, 0, type == kKanjiNumerals ? kKanjiItem : kArabicItem, 0);
  }
}

// The value waits because check marks are set when the menu opens. After InitDateFmt(3),
// GetDateFormat returns 3 from the pending field; opening the menu checks item 2008 and clears the
// field, and then position 3 gives the same answer. While the width is -1 there is no tip to
// renew.
void CDateDlg::InitDateFmt(int format) {
  m_nPendingDate = format;
  if (m_nWidth != -1) RefreshTips();
}

void CDateDlg::InitTimeFmt(int format) {
  m_nPendingTime = format;
  if (m_nWidth != -1) RefreshTips();
}

void CDateDlg::InitDateWeek(int flag) {
  m_nPendingWeek = flag;
  if (m_nWidth != -1) RefreshTips();
}

// The position found is the format number. The result is -1 when the menu is missing or none of
// the first count items is checked.
int CDateDlg::CheckedPosition(int menuId, int count) {
  CMenu* menu = MenuOf(this, menuId);
  if (!menu) return -1;
  for (int i = 0; i < count; ++i) {
    if (menu->GetMenuState(static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED) return i;
  }
  return -1;
}

int CDateDlg::GetDateFormat() {
  return m_nPendingDate != -1 ? m_nPendingDate : CheckedPosition(kDateMenu, kDateFormats);
}

int CDateDlg::GetTimeFormat() {
  return m_nPendingTime != -1 ? m_nPendingTime : CheckedPosition(kTimeMenu, kTimeFormats);
}

int CDateDlg::IsAppendWeek() {
  if (m_nPendingWeek != -1) return m_nPendingWeek;
  CMenu* menu = MenuOf(this, kDateMenu);
  // The 20 is a position, not an id: the week item comes after the kDateFormats radio items and a
  // separator. It has to follow any change in the number of formats.
  return menu && (menu->GetMenuState(20, MF_BYPOSITION) & MF_CHECKED) ? 1 : 0;
}

int CDateDlg::getDateStr(char* buffer, size_t size, int format, int width, int weekday) {
  std::string text;
  GetDateString(format, Now(), weekday, width != kHalfWidth, &text);
  // The size includes the closing null: 87 bytes fit a buffer of 88, while 88 bytes return 0 and
  // leave the buffer untouched. Callers must not use the buffer then.
  if (text.size() >= size) return 0;
  memcpy(buffer, text.c_str(), text.size() + 1);
  return 1;
}

int CDateDlg::getTimeStr(char* buffer, size_t size, int format, int width) {
  std::string text;
  GetTimeString(format, Now(), width != kHalfWidth, &text);
  if (text.size() >= size) return 0;
  memcpy(buffer, text.c_str(), text.size() + 1);
  return 1;
}

// Puts on both buttons the text that a click would enter now. If a text does not fit, the button
// keeps its former tip.
void CDateDlg::RefreshTips() {
  char text[kDateLimit];
  if (CWnd* b = GetDlgItem(kDateButton)) {
    if (getDateStr(text, sizeof text, GetDateFormat(), m_nWidth, IsAppendWeek())) b->XSetTooltipsText(text);
  }
  if (CWnd* b = GetDlgItem(kTimeButton)) {
    if (getTimeStr(text, kTimeLimit, GetTimeFormat(), m_nWidth)) b->XSetTooltipsText(text);
  }
}

void CDateDlg::RelabelMenu(int menuId) {
  CMenu* menu = MenuOf(this, menuId);
  if (!menu) return;
  char text[kDateLimit];
  if (menuId == kDateMenu) {
    // The pending choice becomes a check mark before the field is cleared, so the getters lose
    // nothing in between. Once cleared, it can no longer hide what the user picks from the open
    // menu.
    if (m_nPendingDate != -1) {
      menu->CheckMenuRadioItem(0, 0, static_cast<UINT>(kFirstDateFormat + m_nPendingDate), 0);
      m_nPendingDate = -1;
    }
    if (m_nPendingWeek != -1) {
      menu->CheckMenuItem(kWeekItem, m_nPendingWeek ? UINT{MF_CHECKED} : 0u);
      m_nPendingWeek = -1;
    }
    // The date labels show the weekday setting too, so all of them are rebuilt each time the menu
    // opens.
    int week = IsAppendWeek();
    for (int f = 0; f < kDateFormats; ++f) {
      if (getDateStr(text, sizeof text, f, m_nWidth, week)) {
        menu->XModifyMenu(static_cast<UINT>(f), MF_BYPOSITION | XMF_LITERAL, text);
      }
    }
  } else {
    if (m_nPendingTime != -1) {
      menu->CheckMenuRadioItem(0, 0, static_cast<UINT>(kFirstTimeFormat + m_nPendingTime), 0);
      m_nPendingTime = -1;
    }
    for (int f = 0; f < kTimeFormats; ++f) {
      if (getTimeStr(text, sizeof text, f, m_nWidth)) {
        menu->XModifyMenu(static_cast<UINT>(f), MF_BYPOSITION | XMF_LITERAL, text);
      }
    }
  }
}

void CDateDlg::Commit(const char* text) {
  // Empty text, or a parent that is not a CKMAN_Dialog, makes this do nothing.
  if (!text || !text[0]) return;
  if (CKMAN_Dialog* parent = dynamic_cast<CKMAN_Dialog*>(GetParent())) parent->PutCharacters(text);
}

namespace {
// Called after choices the user makes in the menus; the Init and Set methods do not save by
// themselves.
void SaveSettings() {
  CWinApp* app = AfxGetApp();
  if (CKMAN_Dialog* main = app ? dynamic_cast<CKMAN_Dialog*>(app->m_pMainWnd) : nullptr) main->saveUserInfo();
}
}  // namespace

LRESULT CDateDlg::XWindowProc(UINT message, WPARAM first, LPARAM second) {
  // The low 16 bits carry the item or tip id, the high bits the kind of notification.
  int id = static_cast<int>(first & 0xFFFF);
  if (message == WM_INITMENUPOPUP && (id == kDateMenu || id == kTimeMenu)) {
    RelabelMenu(id);
    return 0;
  }
  if (message == XWM_TIPSHOW && (first >> 16) == 1 && (id == 501 || id == 502)) {
    RefreshTips();
    return 0;
  }
  // Only commands with a zero high part are handled below. All others go straight to CDialog,
  // passing over CCharPageDlg.
  if (message != WM_COMMAND || (first >> 16) != 0) return CDialog::XWindowProc(message, first, second);
  char text[kDateLimit];
  if (id == kArabicItem || id == kKanjiItem) {
    SetNumType(id == kKanjiItem ? kKanjiNumerals : kArabicNumerals, TRUE);
    SaveSettings();
  } else if (id >= kFirstDateFormat && id <= kWeekItem) {
    // Covers the week item as well. The choice is not taken from the id: RefreshTips reads it back
    // from the menu's check marks.
    RefreshTips();
    SaveSettings();
  } else if (id >= kFirstTimeFormat && id < kFirstTimeFormat + kTimeFormats) {
    RefreshTips();
    SaveSettings();
  } else if (id >= kFirstWord && id <= kLastNumeral) {
    OnBtCharClicked(id);
  } else if (id == kDateButton) {
    if (getDateStr(text, sizeof text, GetDateFormat(), m_nWidth, IsAppendWeek())) Commit(text);
  } else if (id == kTimeButton) {
    if (getTimeStr(text, sizeof text, GetTimeFormat(), m_nWidth)) Commit(text);
  } else {
    return CDialog::XWindowProc(message, first, second);
  }
  return 0;
}

}  // namespace QUIB_CK
