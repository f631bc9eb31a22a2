/*
 * Runs the click palette's window: it fetches stored settings from the input method, applies them
 * to nine tabs backed by eleven layout pages, and sends chosen characters and changed settings
 * back. A launch message leads to two settings requests; once both sections have answered, the
 * window is brought up to date and its window info requested, and that answer places and shows it.
 * Layout pages are built on first use and refreshed from the shared members for tab, widths,
 * orders and font size. User changes go into those members first, because both the save and the
 * page update read them from there.
 */
#include "clickpalette/ck_dialog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "clickpalette/ae_commu.h"
#include "clickpalette/ae_dep.h"
#include "clickpalette/cm_conf.h"
#include "clickpalette/jm_auxdata.h"
#include "clickpalette/mf_ctrl.h"

namespace QUIB_CK {

namespace {

// The section names, keys and value words are matched byte for byte when a reply is read, so the
// spelling used in SaveUserInfo must stay the same as in ApplySetting.
const char kPaletteSection[] = "クリックパレット";
const char kInputSection[] = "入力・変換";
const char kTooltipKey[] = "ツールのバルーンヘルプ表示";
// Indexed by tab, 0 to 8, as m_nWidths is. The digit in the key is one higher, so tab 2 is stored
// under タブ３文字種.
const char* const kWidthKeys[kTabCount] = {"タブ１文字種", "タブ２文字種", "タブ３文字種",
                                           "タブ４文字種", "タブ５文字種", "タブ６文字種",
                                           "タブ７文字種", "タブ８文字種", "タブ９文字種"};
const char kTabKey[] = "選択タブ";
const char kNumberOrderKey[] = "数字並び";
const char kKanaOrderKey[] = "かな並び";
const char kTimeFormatKey[] = "日時シート時刻フォーマット";
const char kDateFormatKey[] = "日時シート日付フォーマット";
const char kWeekdayKey[] = "日時シート曜日";
const char kNumeralKey[] = "日時シート数字タイプ";
const char kPositionKey[] = "ウィンドウ位置";
const char kSizeKey[] = "ウィンドウサイズ";

// These ids must agree with MainTable. Containers run from 1011 in layout order (1011 + 9 = 1020
// holds the date page) and inner notebooks from 1002 in tab order, so both are found by adding an
// index.
enum {
  kTabNote = 1001, kFirstInnerNote = 1002, kFirstContainer = 1011, kFirstCopy = 1690, kLastCopy = 1747,
  kOptionsButton = 1750, kOptionsMenu = 1751, kSpaceButton = 1749, kFontCheck = 1752,
  kFullRadio = 1762, kHalfRadio = 1763, kKanaVerticalItem = 2001, kKanaHorizontalItem = 2002,
  kAscendingItem = 2003, kDescendingItem = 2004,
};
// Widths by tab until stored settings arrive: 1 is full width and 0 half width, so the tabs at
// index 2 and 7 start at half width.
const int kInitialWidths[kTabCount] = {1, 1, 0, 1, 1, 1, 1, 0, 1};

bool Is(const char* a, const char* b) { return a && b && strcmp(a, b) == 0; }

// Requests go through Aedp_GetValue and plain notices through Aedp_SetValue. The fetch methods
// take a zero result as failure.
int Send(unsigned flags, CAuxData* data, bool get) {
  return get ? Aedp_GetValue(flags, data, 0, 0, nullptr) : Aedp_SetValue(flags, data);
}

// Every message built here opens with four integers: the number of integers, the number of
// strings, the message id and a sequence number. The two counts must be changed along with any
// integer or string that is added.
void AppendInts(CAuxData* d, std::initializer_list<int32_t> ints) {
  for (int32_t v : ints) d->AppendInt(v);
}

int32_t Seq() { return static_cast<int32_t>(CAuxData::NextSeqNo()); }

// Message integers are signed, so an id is stored by its bits; OnAuxMessage casts it back to
// unsigned before comparing.
int32_t Id(uint32_t id) { return static_cast<int32_t>(id); }

// A decimal number 0 to max, or -1.
int Decimal(const char* text, int max) {
  if (!text || !*text) return -1;
  char* end = nullptr;
  long v = strtol(text, &end, 10);
  // Trailing characters and out-of-range numbers are refused alike: with max 8, both "7x" and "12"
  // give -1, while "7" gives 7.
  return (*end || v < 0 || v > max) ? -1 : static_cast<int>(v);
}

}  // namespace

int CommitString(const char* text) {
  CAuxData d;
  AppendInts(&d, {4, 1, Id(kAuxIdCommitText), Seq()});
  d.AppendStr(text);
  return Send(kAedpViaPipe | kAedpToAuxZero, &d, false);
}

int NotifyClose() {
  CAuxData d;
  AppendInts(&d, {4, 0, Id(kAuxIdPaletteCloses), Seq()});
  return Send(0, &d, false);
}

int CkGetUserInfo(CWnd* window) {
  if (!window) return 0;
  const char* keys[] = {kTabKey, kWidthKeys[0], kWidthKeys[1], kWidthKeys[2], kWidthKeys[3],
                        kWidthKeys[4], kWidthKeys[5], kWidthKeys[6], kWidthKeys[7], kWidthKeys[8],
                        kNumberOrderKey, kKanaOrderKey, kTimeFormatKey, kDateFormatKey, kWeekdayKey,
                        kNumeralKey, kPositionKey, kSizeKey};
  CAuxData d;
  // The 20 strings are the empty first one, the section name and 18 keys: the tab, nine widths and
  // eight others. The last integer repeats the key count.
  AppendInts(&d, {5, 20, Id(kAuxIdGetUserInfo), Seq(), 18});
  d.AppendStr("");
  d.AppendStr(kPaletteSection);
  for (const char* k : keys) d.AppendStr(k);
  return Send(0, &d, true);
}

int ItGetUserInfo(CWnd* window) {
  if (!window) return 0;
  CAuxData d;
  AppendInts(&d, {5, 3, Id(kAuxIdGetUserInfo), Seq(), 1});
  d.AppendStr("");
  d.AppendStr(kInputSection);
  d.AppendStr(kTooltipKey);
  return Send(0, &d, true);
}

// A value outside its range is left out of the message instead of being sent. The weekday has no
// such test: anything but 1 goes out as なし.
int SaveUserInfo(const _CK_USERINFO_* r, CWnd* window) {
  if (!r || !window) return 0;
  std::vector<std::pair<std::string, std::string>> pairs;
  auto add = [&](const char* key, const std::string& value) { pairs.emplace_back(key, value); };
  if (r->tab >= 0 && r->tab < kTabCount) add(kTabKey, std::to_string(r->tab));
  for (int t = 0; t < kTabCount; ++t) {
    if (r->widths[t] == 0 || r->widths[t] == 1) add(kWidthKeys[t], r->widths[t] ? "全角" : "半角");
  }
  if (r->numberOrder == 0 || r->numberOrder == 1) add(kNumberOrderKey, r->numberOrder ? "降順" : "昇順");
  if (r->kanaOrder == 0 || r->kanaOrder == 1) add(kKanaOrderKey, r->kanaOrder ? "横" : "縦");
  if (r->timeFormat >= 0 && r->timeFormat < kTimeFormats) add(kTimeFormatKey, std::to_string(r->timeFormat));
  if (r->dateFormat >= 0 && r->dateFormat < kDateFormats) add(kDateFormatKey, std::to_string(r->dateFormat));
  add(kWeekdayKey, r->weekday == 1 ? "あり" : "なし");
  if (r->numeralType == 0 || r->numeralType == 1) add(kNumeralKey, r->numeralType ? "漢数字" : "アラビア数字");
  if (r->visible) {
    char position[16];
    // snprintf returns the full length even if it had to cut the text, so this test also rejects a
    // cut one. "1920,1080" has 9 characters and is sent; "-1920,1080" has 10 and is not.
    if (snprintf(position, sizeof position, "%d,%d", r->x, r->y) <= 9) add(kPositionKey, position);
  }
  if (r->fontSize == 0 || r->fontSize == 1) add(kSizeKey, r->fontSize ? "大" : "小");
  const int n = static_cast<int>(pairs.size());
  CAuxData d;
  // n counts key and value pairs. With the empty string and the section name that makes 2 + 2n
  // strings, so all 18 settings give 38.
  AppendInts(&d, {5, 2 + 2 * n, Id(kAuxIdSaveUserInfo), Seq(), n});
  d.AppendStr("");
  d.AppendStr(kPaletteSection);
  for (const auto& p : pairs) {
    d.AppendStr(p.first.c_str());
    d.AppendStr(p.second.c_str());
  }
  return Send(0, &d, true);
}

// m_pPages is in layout order, the numbering ActiveLayout returns, with vertical and horizontal
// kana pages alternating. That differs from the declaration order of the page members, so a page
// must keep its place in this list.
CKMAN_Dialog::CKMAN_Dialog(CWnd* parent)
    : CDialog(200u, parent),
      m_nFlags2(0),
      m_nLaunchPage(0),
      m_nTab(0),
      m_nNumberOrder(kAscending),
      m_nKanaOrder(kKanaVertical),
      m_bMade{},
      m_nFontSize(kSmallFont),
      m_nHiddenMask(0),
      m_nAuxState(kAuxIdle),
      m_nLaunchId{0, 0},
      m_nX(0),
      m_nY(0),
      m_bHelpConfigured(0),
      m_nSettingsBits(0),
      m_pPages{&m_KanaV1, &m_KanaH1, &m_KanaV2, &m_KanaH2, &m_Eisu, &m_Kigou,
               &m_PlusMinus, &m_Greek, &m_Enclosed, &m_Date, &m_Face} {
  memcpy(m_nWidths, kInitialWidths, sizeof m_nWidths);
}

// The pages go in the reverse order of their making (the members' order).
CKMAN_Dialog::~CKMAN_Dialog() = default;

LRESULT CKMAN_Dialog::XVWindowProc(UINT message, WPARAM first, LPARAM second) {
  return XWindowProc(message, first, second);
}

// Maps a tab to its layout page. The two kana tabs own two layouts each, chosen by the current
// kana order: tab 1 gives 3 when horizontal and 2 when vertical. The later tabs have one each and
// shift by two, so tab 7 gives 9.
int CKMAN_Dialog::ActiveLayout(int tab) const {
  if (tab == 0) return m_nKanaOrder == kKanaHorizontal ? 1 : 0;
  if (tab == 1) return m_nKanaOrder == kKanaHorizontal ? 3 : 2;
  return tab + 2;
}

BOOL CKMAN_Dialog::OnInitDialog() {
  CDialog::OnInitDialog();
  Aedp_MakeWindow(MainTable().data(), this, nullptr);
  Aedp_SetAuxDefault(this);
  CWinApp* app = AfxGetApp();
  unsigned long mask = 0;
  Cmcnf_GetULong(app ? &app->m_Config : nullptr, kPaletteSection, "非表示文字", 0, &mask);
  // Only the low four bits count: a configured 18 (binary 10010) becomes 2. A missing entry leaves
  // 0.
  m_nHiddenMask = mask & 0xF;
  m_Enclosed.InitConfInfo(m_nHiddenMask);
  // The sizing copy of the date page's buttons shows the widest texts.
  const std::vector<std::string>& words = DateWords(kFullWidth);
  for (size_t i = 0; i < words.size(); ++i) SetDlgItemText(kFirstCopy + static_cast<int>(i), words[i].c_str());
  const std::vector<std::string>& numerals = DateNumerals(kKanjiNumerals, kFullWidth, kAscending);
  // The numerals' copies begin 33 ids after the first copy, at 1723, behind those of the words.
  for (size_t i = 0; i < numerals.size(); ++i) SetDlgItemText(kFirstCopy + 33 + static_cast<int>(i), numerals[i].c_str());
  // A launch message can be handled before the window is built. The same test is made when the
  // negotiation reply comes, so the fetch starts once the launch is known and the connection has
  // started.
  if (Aedp_CheckStarted() && m_nAuxState == kAuxLaunched) FetchUserInfo();
  return 0;
}

void CKMAN_Dialog::PutCharacters(const char* text) {
  if (text && *text) CommitString(text);
}

// Takes the record from the members and the date page. While the window is visible its real
// position is read and also kept in m_nX and m_nY; when hidden, the last known position stands in.
void CKMAN_Dialog::FillRecord(_CK_USERINFO_* r) {
  r->tab = m_nTab;
  memcpy(r->widths, m_nWidths, sizeof r->widths);
  r->numberOrder = m_nNumberOrder;
  r->kanaOrder = m_nKanaOrder;
  r->dateFormat = m_Date.GetDateFormat();
  r->timeFormat = m_Date.GetTimeFormat();
  r->weekday = m_Date.IsAppendWeek();
  // -1 means no numeral type has been set yet, and is recorded as Arabic numerals.
  r->numeralType = m_Date.m_nNumType == -1 ? kArabicNumerals : m_Date.m_nNumType;
  r->fontSize = m_nFontSize;
  r->visible = IsWindowVisible();
  r->x = m_nX;
  r->y = m_nY;
  if (r->visible) {
    XGetPos(&r->x, &r->y);
    m_nX = r->x;
    m_nY = r->y;
  }
}

void CKMAN_Dialog::saveUserInfo() {
  _CK_USERINFO_ record;
  FillRecord(&record);
  SaveUserInfo(&record, this);
}

// The save has to come before the window is hidden, since FillRecord reads the position, and
// SaveUserInfo sends it, only for a visible window. Clearing bit 0 lets the next window info reply
// place and show the window again.
void CKMAN_Dialog::OnCancel() {
  NotifyClose();
  m_nAuxState = kAuxIdle;
  m_nLaunchId[0] = m_nLaunchId[1] = 0;
  saveUserInfo();
  ShowWindow(0);
  m_nFlags2 &= ~1u;
}

// A visible window already has its settings, so only the window info is asked for. Otherwise both
// sections are requested, and if either request fails the state falls back to idle; the second is
// not sent when the first fails.
void CKMAN_Dialog::FetchUserInfo() {
  if (IsWindowVisible()) {
    FetchWindowInfo();
    return;
  }
  m_nAuxState = kAuxFetchingSettings;
  if (!CkGetUserInfo(this) || !ItGetUserInfo(this)) m_nAuxState = kAuxIdle;
}

void CKMAN_Dialog::FetchWindowInfo() {
  m_nAuxState = kAuxFetchingWindow;
  CAuxData d;
  AppendInts(&d, {4, 0, Id(kAuxIdGetWindowInfo), Seq()});
  // The request carries the id stored from the launch message, so it refers to the same launch.
  d.m_nId[0] = m_nLaunchId[0];
  d.m_nId[1] = m_nLaunchId[1];
  if (!Aedp_GetValue(kAedpViaPipe, &d, 0, 0, nullptr)) m_nAuxState = kAuxIdle;
}

// Stores one key and value pair. Empty, unknown or out-of-range input leaves the current setting
// alone. Tab, widths and font size only change members here; the window follows in ApplyToWindow.
void CKMAN_Dialog::ApplySetting(const char* key, const char* value) {
  if (!key || !*key || !value || !*value) return;
  if (Is(key, kTabKey)) {
    // A page named by the launch wins over the stored tab. Launch pages count from 1, so 3 selects
    // tab 2, and 0 means none was named.
    if (m_nLaunchPage >= 1 && m_nLaunchPage <= kTabCount) {
      m_nTab = m_nLaunchPage - 1;
    } else if (Decimal(value, 8) >= 0) {
      m_nTab = Decimal(value, 8);
    }
    return;
  }
  for (int t = 0; t < kTabCount; ++t) {
    if (!Is(key, kWidthKeys[t])) continue;
    if (Is(value, "全角")) m_nWidths[t] = kFullWidth;
    if (Is(value, "半角")) m_nWidths[t] = kHalfWidth;
    return;
  }
  CMenu* options = dynamic_cast<CMenu*>(GetDlgItem(kOptionsMenu));
  if (Is(key, kNumberOrderKey)) {
    if (Is(value, "昇順") || Is(value, "降順")) {
      m_nNumberOrder = Is(value, "降順") ? kDescending : kAscending;
      if (options) options->CheckMenuRadioItem(0, 0, m_nNumberOrder ? kDescendingItem : kAscendingItem, 0);
    }
  } else if (Is(key, kKanaOrderKey)) {
    if (Is(value, "縦") || Is(value, "横")) {
      m_nKanaOrder = Is(value, "横") ? kKanaHorizontal : kKanaVertical;
      if (options) options->CheckMenuRadioItem(0, 0, m_nKanaOrder ? kKanaHorizontalItem : kKanaVerticalItem, 0);
    }
  } else if (Is(key, kTimeFormatKey)) {
    if (Decimal(value, kTimeFormats - 1) >= 0) m_Date.InitTimeFmt(Decimal(value, kTimeFormats - 1));
  } else if (Is(key, kDateFormatKey)) {
    if (Decimal(value, kDateFormats - 1) >= 0) m_Date.InitDateFmt(Decimal(value, kDateFormats - 1));
  } else if (Is(key, kWeekdayKey)) {
    if (Is(value, "あり")) m_Date.InitDateWeek(1);
    if (Is(value, "なし")) m_Date.InitDateWeek(0);
  } else if (Is(key, kNumeralKey)) {
    if (Is(value, "アラビア数字")) m_Date.SetNumType(kArabicNumerals, TRUE);
    if (Is(value, "漢数字")) m_Date.SetNumType(kKanjiNumerals, TRUE);
  } else if (Is(key, kPositionKey)) {
    // A value without a comma resets the position to 0,0; "120,45" gives x 120 and y 45.
    m_nX = m_nY = 0;
    if (const char* comma = strchr(value, ',')) {
      m_nX = atoi(value);
      m_nY = atoi(comma + 1);
    }
  } else if (Is(key, kSizeKey)) {
    if (Is(value, "大")) m_nFontSize = kLargeFont;
    if (Is(value, "小")) m_nFontSize = kSmallFont;
  }
}

// Handles the reply to either settings request. String 1 names the section, and keys and values
// alternate from string 2 on; a last key without a value is skipped by the loop's bound.
void CKMAN_Dialog::OnUserInfo(CAuxData* data) {
  const char* section = data->PeekStr(1);
  if (Is(section, kPaletteSection)) {
    for (int i = 2; i + 1 < data->GetStrCount(); i += 2) {
      std::string key = data->PeekStr(i) ? data->PeekStr(i) : "";
      const char* value = data->PeekStr(i + 1);
      ApplySetting(key.c_str(), value);
    }
    m_nSettingsBits |= 2;
  } else if (Is(section, kInputSection)) {
    // A help configuration message has priority: once one has arrived, the tooltip setting stored
    // here no longer applies. Without it tooltips are on unless the value is しない.
    if (!m_bHelpConfigured) {
      bool on = true;
      for (int i = 2; i + 1 < data->GetStrCount(); i += 2) {
        if (Is(data->PeekStr(i), kTooltipKey) && Is(data->PeekStr(i + 1), "しない")) on = false;
      }
      Aedp_EnableTooltipsAll(on);
    }
    m_nSettingsBits |= 1;
  } else {
    return;
  }
  // Bit 1 stands for the palette section and bit 0 for the input section, so 3 means both have
  // arrived, in whichever order. The bits are then cleared for the next launch.
  if (m_nSettingsBits == 3) {
    ApplyToWindow();
    FetchWindowInfo();
    m_nSettingsBits = 0;
  }
}

void CKMAN_Dialog::ApplyToWindow() {
  int layout = ActiveLayout(m_nTab);
  MakeLayoutPage(layout);
  UpdateLayoutPage(layout, FALSE);
  if (CPropertySheet* note = dynamic_cast<CPropertySheet*>(GetDlgItem(kTabNote))) note->SetActivePage(m_nTab);
  if (m_nFontSize == kLargeFont) CheckDlgButton(kFontCheck, 1);
  SetWidgetFontSize(m_nFontSize, this, kFirstCopy, kLastCopy + 1);
}

// Builds the page inside its container, joins it to the main window, then initialises it. A
// missing container returns before m_bMade is set, so a later call can try again; a page already
// made is left alone.
void CKMAN_Dialog::MakeLayoutPage(int layout) {
  if (layout < 0 || layout >= kLayoutPages || m_bMade[layout]) return;
  CCharPageDlg* page = m_pPages[layout];
  CWnd* container = GetDlgItem(kFirstContainer + layout);
  if (!container) return;
  Aedp_MakeWindow(page->Table().data(), page, container);
  Aedp_ConcateWindow(this, kFirstContainer + layout, page);
  page->OnInitDialog();
  page->XSetLive(1);
  m_bMade[layout] = 1;
}

void CKMAN_Dialog::UpdateLayoutPage(int layout, BOOL force) {
  if (layout < 0 || layout >= kLayoutPages) return;
  if (layout <= 3) {
    // Layouts 0 to 3 must all be CKanaHDlg objects for this unchecked cast. Layouts 0 and 1 serve
    // tab 0, and 2 and 3 serve tab 1; an odd layout is the second page of the inner notebook.
    CKanaHDlg* kana = static_cast<CKanaHDlg*>(m_pPages[layout]);
    int tab = layout < 2 ? 0 : 1;
    kana->SetKanaType(tab, TRUE);
    kana->SetCharWidth(m_nWidths[tab], TRUE);
    if (CPropertySheet* inner = dynamic_cast<CPropertySheet*>(GetDlgItem(kFirstInnerNote + tab))) {
      inner->SetActivePage(layout % 2);
    }
  } else if (layout == 4) {
    m_Eisu.SetDisposeNum(m_nNumberOrder, TRUE);
    m_Eisu.SetCharWidth(m_nWidths[2], TRUE);
  } else if (layout == 9) {
    m_Date.SetDisposeNum(m_nNumberOrder, TRUE);
    m_Date.SetCharWidth(m_nWidths[7], TRUE);
  } else if (layout == 5) {
    m_Kigou.SetCharWidth(m_nWidths[3], TRUE);
  } else if (layout == 6) {
    m_PlusMinus.SetCharWidth(m_nWidths[4], TRUE);
  } else {
    // Layouts 7, 8 and 10 end here. They get no width or order, and must derive from CFacePageDlg
    // because the cast is unchecked.
    static_cast<CFacePageDlg*>(m_pPages[layout])->SetButtonFace();
  }
  m_pPages[layout]->SetFontSize(m_nFontSize, force);
}

void CKMAN_Dialog::ShowLayout(int layout, bool show) {
  // A page that has not been made has no widget, so hiding it is a harmless no-op.
  if (layout >= 0 && layout < kLayoutPages && m_pPages[layout]->m_pWidget) {
    m_pPages[layout]->ShowWindow(show ? 5 : 0);
  }
}

// m_nTab changes first so that the save records the new tab. The new page is shown before the
// previous one is hidden, and the width radio button is set to the new tab's own width.
void CKMAN_Dialog::OnPageSwitch(int previous, int next) {
  if (next < 0 || next >= kTabCount) return;
  m_nTab = next;
  saveUserInfo();
  int layout = ActiveLayout(next);
  MakeLayoutPage(layout);
  UpdateLayoutPage(layout, FALSE);
  ShowLayout(layout, true);
  if (previous >= 0 && previous < kTabCount && previous != next) ShowLayout(ActiveLayout(previous), false);
  CheckDlgButton(m_nWidths[next] == kFullWidth ? kFullRadio : kHalfRadio, 1);
}

void CKMAN_Dialog::OnWidth(int width) {
  m_nWidths[m_nTab] = width;
  saveUserInfo();
  UpdateLayoutPage(ActiveLayout(m_nTab), FALSE);
}

void CKMAN_Dialog::OnFontSize() {
  int width = m_pWidget ? m_pWidget->allocation.width : 0;
  int height = m_pWidget ? m_pWidget->allocation.height : 0;
  XGetPos(&m_nX, &m_nY);
  m_nFontSize = IsDlgButtonChecked(kFontCheck) ? kLargeFont : kSmallFont;
  SetWidgetFontSize(m_nFontSize, this, kFirstCopy, kLastCopy + 1);
  m_pPages[ActiveLayout(m_nTab)]->SetFontSize(m_nFontSize, FALSE);
  if (m_pWidget) {
    GtkRequisition req;
    gtk_widget_size_request(m_pWidget, &req);
    gtk_window_resize(GTK_WINDOW(m_pWidget), req.width, req.height);
    // Shrinking a window that starts left of or above the screen could leave little of it in view,
    // so its lower right corner is held in place: x -20 with width 500 shrinking to 400 gives -20
    // + 500 - 400 = 80.
    if (m_nFontSize == kSmallFont && (m_nX < 0 || m_nY < 0)) {
      XSetPos(m_nX + width - req.width, m_nY + height - req.height);
    }
  }
  saveUserInfo();
}

void CKMAN_Dialog::OnKanaOrder(int order) {
  if ((m_nTab == 0 || m_nTab == 1) && order != m_nKanaOrder) {
    // The old layout must be hidden before m_nKanaOrder changes, since ActiveLayout would
    // otherwise already return the new one. On tabs without kana only the setting is stored.
    ShowLayout(ActiveLayout(m_nTab), false);
    m_nKanaOrder = order;
    int layout = ActiveLayout(m_nTab);
    MakeLayoutPage(layout);
    UpdateLayoutPage(layout, FALSE);
    ShowLayout(layout, true);
  }
  m_nKanaOrder = order;
  saveUserInfo();
}

void CKMAN_Dialog::OnNumberOrder(int order) {
  m_nNumberOrder = order;
  saveUserInfo();
  UpdateLayoutPage(ActiveLayout(m_nTab), TRUE);
}

// The caller has checked that at least four integers are present. Further ones are optional, so
// each case tests the count before reading them.
void CKMAN_Dialog::OnAuxMessage(CAuxData* data) {
  switch (static_cast<uint32_t>(data->GetInt(2))) {
    case kAuxIdNegotiateReply:
      if (Aedp_CheckStarted() && m_nAuxState == kAuxLaunched) FetchUserInfo();
      break;
    case kAuxIdLaunch:
      m_nAuxState = kAuxLaunched;
      m_nLaunchId[0] = data->m_nId[0];
      m_nLaunchId[1] = data->m_nId[1];
      if (data->GetIntCount() > 4) m_nLaunchPage = data->GetInt(4);
      if (Aedp_CheckStarted()) FetchUserInfo();
      break;
    case kAuxIdWindowInfo:
      // Only the first reply after a launch from hidden places the window; later ones leave it
      // where the user has moved it.
      if (!(m_nFlags2 & 1)) {
        XSetPos(m_nX, m_nY);
        ShowWindow(5);
        m_nFlags2 |= 1;
      }
      break;
    case kAuxIdUserInfo:
      OnUserInfo(data);
      break;
    case kAuxIdHelpConfig:
      m_bHelpConfigured = 1;
      if (data->GetInt(0) > 5) Aedp_EnableTooltipsAll(data->GetInt(5) != 0);
      if (data->GetInt(1) > 0 && data->PeekStr(0)) Aedp_SetHelpBrowser(data->PeekStr(0));
      break;
    default:  // the save reply among them: nothing to do
      break;
  }
}

LRESULT CKMAN_Dialog::XWindowProc(UINT message, WPARAM first, LPARAM second) {
  const int id = static_cast<int>(first & 0xFFFF);
  const int code = static_cast<int>(first >> 16);
  switch (message) {
    case WM_NOTIFY:
      if (code == 0xFD1A && id == kTabNote) {
        const int32_t* notice = reinterpret_cast<const int32_t*>(second);
        OnPageSwitch(notice[3], notice[4]);
        return 0;
      }
      break;
    case XWM_STYLESET:
      // -1 is no real size, so the hidden pages also take the font size afresh when they are next
      // updated.
      for (CCharPageDlg* page : m_pPages) page->m_nFontSize = -1;
      SetWidgetFontSize(m_nFontSize, this, kFirstCopy, kLastCopy + 1);
      m_pPages[ActiveLayout(m_nTab)]->SetFontSize(m_nFontSize, TRUE);
      return 0;
    case XWM_AUXMESSAGE: {
      CAuxData* data = reinterpret_cast<CAuxData*>(second);
      if (!data || data->GetIntCount() < 4) break;
      OnAuxMessage(data);
      return 0;
    }
    case WM_COMMAND:
      if (code != 0) break;
      switch (id) {
        case kFullRadio:
        case kHalfRadio:
          // Only a button that is now checked sets the width; a command from an unchecked one is
          // swallowed.
          if (IsDlgButtonChecked(id)) OnWidth(id == kFullRadio ? kFullWidth : kHalfWidth);
          return 0;
        case kSpaceButton:
          // The space follows the current tab's width: U+3000 for full width, an ASCII space for
          // half.
          PutCharacters(isZenkaku() ? "\u3000" : " ");
          return 0;
        case kFontCheck:
          OnFontSize();
          return 0;
        case kKanaVerticalItem:
        case kKanaHorizontalItem:
          OnKanaOrder(id == kKanaHorizontalItem ? kKanaHorizontal : kKanaVertical);
          return 0;
        case kAscendingItem:
        case kDescendingItem:
          OnNumberOrder(id == kDescendingItem ? kDescending : kAscending);
          return 0;
        default:
          break;
      }
      break;
    default:
      break;
  }
  return CDialog::XWindowProc(message, first, second);
}

}  // namespace QUIB_CK
