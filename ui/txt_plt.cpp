/*
 * Builds a drawn popup menu of phrases, shows it, and turns the chosen row into a result code
 * plus, for a phrase, its stored and expanded texts. Exec fills one flat row table from the phrase
 * collections, and the item number of the row that PopupMenu hands back tells which collection and
 * phrase, or which event, was chosen. Rows hold raw pointers to texts, category names and
 * sub-menus, so the text vectors and the collections must outlive any use of the tables. The
 * results belong to the object too: DeInit drops them along with the folders, so they are read
 * before it.
 */
#include "ui/txt_plt.h"

#include <cstring>
#include <new>
#include <vector>

#include "common/text_units.h"
#include "platform/windows.h"
#include "shell/ime_menu.h"
#include "ui/tp_category.h"
#include "ui/tp_data.h"
#include "ui/text_pal_send.h"
#include "ui/ui_bitmap.h"

namespace {

// Style words of the rows. Every text here is UTF-16, as in the input
// method's other menu tables, so each row carries the wide-text bit.
constexpr unsigned int kStyleText = QBMS_UNICODE;
constexpr unsigned int kStyleDialog = QBMS_UNICODE | QBMS_ELLIPSIS;
// A phrase is shown as typed: "&" is no accelerator, tabs stay visible and
// the fixed-pitch font keeps the phrase's own alignment.
constexpr unsigned int kStylePhrase = QBMS_UNICODE | QBMS_NOMNEMONIC | QBMS_GOTHIC | QBMS_TABSPACE;

// Function numbers the rows name (their key assignment and their state).
constexpr int kFuncFixedForm = 183;
constexpr int kFuncPhraseBox = 191;
constexpr int kFuncPrevious = 195;
constexpr int kFuncFirstUse = 196;

// A greeting category's name takes an accelerator while it is this short.
constexpr int kAccelNameMax = 25;

tagQBMENU Row(const char16_t* text, int state, const tagQBMENU* sub, int item) {
  tagQBMENU row{};
  row.fMenuFlag = static_cast<int>(kStyleText);
  row.nState = state;
  row.nFunc = -1;
  row.pszText = text;
  row.pSubMenu = sub;
  row.nCommand = item;
  return row;
}

// The end mark is kQBMenuEnd in nFunc; GetAisatuMenu also tests for it to recognise a sub-menu
// that got no phrases.
tagQBMENU EndRow() {
  tagQBMENU row{};
  row.nFunc = kQBMenuEnd;
  return row;
}

void WriteEnd(tagQBMENU* row) { CUITxtPlt::SetMenu(row, 0, 0, 0, 0, kQBMenuEnd, nullptr, nullptr, 0, 0); }
// A separator has the same function number, -1, as an ordinary row and differs by having no text,
// state or item.
void WriteSeparator(tagQBMENU* row) { CUITxtPlt::SetMenu(row, 0, 0, 0, 0, -1, nullptr, nullptr, 0, 0); }

// A rectangle of no size stands for a point. SetDispPos stores one, while the initial m_DispRect
// of (0, 0, 1, 1) is not a point and so means that no position was set.
bool IsPoint(const RECT& r) { return r.left == r.right && r.top == r.bottom; }
bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Null and empty text both become a null pointer, so callers need one test for "no text".
std::unique_ptr<std::u16string> CopyOrNone(const WCHAR* text) {
  if (!text || !*text) return nullptr;
  return std::make_unique<std::u16string>(text);
}

// The expanded text of a phrase of `data`, or null when the phrase does not
// exist or no buffer can be had. One expansion into a buffer of the largest
// size and a copy: asking for the length first and expanding again could
// give a longer text the second time (a time tag passing 9:59).
std::unique_ptr<WCHAR[]> Expanded(CTPData& data, DWORD id) {
  std::vector<WCHAR> work(CTPData::kExpandUnits + 1, 0);
  const int n = data.GetFormatString(work.data(), id);
  if (n < 0) return nullptr;
  // n counts units without the terminator: for n = 5 the buffer has 6 units, the copy takes 10
  // bytes and text[5] becomes the terminator.
  std::unique_ptr<WCHAR[]> text(new (std::nothrow) WCHAR[static_cast<size_t>(n) + 1]);
  if (!text) return nullptr;
  std::memcpy(text.get(), work.data(), static_cast<size_t>(n) * sizeof(WCHAR));
  text[n] = 0;
  return text;
}

// folder + "/" + name when it fits in a path, else empty.
std::string JoinPath(const std::string& folder, const char* name) {
  if (folder.empty()) return std::string();
  std::string path = folder;
  if (path.back() != '/') path += '/';
  path += name;
  // The limit of 261 includes the terminator, so a path of 260 characters still fits.
  return path.size() < static_cast<size_t>(CUITxtPlt::kPathSize) ? path : std::string();
}

}  // namespace

tagQBMENU CUITxtPlt::s_BehaviourMenu[3] = {
    Row(u"確定(&N)", 1, nullptr, kItemEnter),
    Row(u"コピー(&C)", 1, nullptr, kItemCopy),
    EndRow(),
};
tagQBMENU CUITxtPlt::s_SizeMenu[4] = {
    Row(u"大(&L)", 1, nullptr, kItemLarge),
    Row(u"中(&M)", 1, nullptr, kItemMedium),
    Row(u"小(&S)", 1, nullptr, kItemSmall),
    EndRow(),
};
// These tables stay writable because MarkSettings changes the check marks and replaces the first
// row here before each menu.
tagQBMENU CUITxtPlt::s_SettingsMenu[3] = {
    Row(u"項目選択の動作(&P)", 1, s_BehaviourMenu, 0),
    Row(u"表示サイズ(&S)", 1, s_SizeMenu, 0),
    EndRow(),
};

CUITxtPlt::CUITxtPlt() {
  GetExtDataFilePath();
  Init();
}

CUITxtPlt::~CUITxtPlt() { DeInit(); }

// When memory runs out this returns 0 and m_bReady stays 0, which Exec and GetExpandStrDirect test
// before they touch a collection. The constructor ignores the return value, so its callers learn
// the outcome from IsReady.
int CUITxtPlt::Init() {
  m_nResult = kResultNone;
  try {
    // The table gets its full size here. Exec holds pointers to rows and sub-menus while it
    // builds, and growing the vector then would leave them dangling.
    m_MainTable.assign(kTableRows, tagQBMENU{});
    NSIO_MNG* mng = GetUIFileManager(nullptr);
    m_pUserData = std::make_unique<CTPData>(mng);
    m_pUserData->InitData();
    m_pAisatuData = std::make_unique<CTPData>(mng);
    m_pAisatuData->InitData();
  } catch (const std::bad_alloc&) {
    return 0;
  }
  m_bReady = 1;
  return 1;
}

// The tables go first because their rows point into the texts and collections released after them.
// A later Init makes new collections that know no user folder, so the folders must be set again.
void CUITxtPlt::DeInit() {
  m_MainTable.clear();
  m_AisatuTable.clear();
  m_UserTexts.clear();
  m_AisatuTexts.clear();
  for (int i = 0; i < kExtCollections; ++i) {
    m_ExtTexts[i].clear();
    if (m_pExtData[i]) m_pExtData[i]->DeInit();
    m_pExtData[i].reset();
  }
  if (m_pUserData) m_pUserData->DeInit();
  m_pUserData.reset();
  if (m_pAisatuData) m_pAisatuData->DeInit();
  m_pAisatuData.reset();
  m_CompStr.reset();
  m_PrevStr.reset();
  m_SelectStr.reset();
  m_ExpandStr.reset();
  m_UserFolder.clear();
  m_QuibFolder.clear();
  m_bReady = 0;
}

void CUITxtPlt::SetUserFolder(const char* folder) {
  // A copy is kept because the extension and greeting collections are loaded only during Exec and
  // need the folder then; the user's collection gets it at once.
  m_UserFolder = folder ? folder : "";
  if (m_pUserData) m_pUserData->SetUserFolder(m_UserFolder.c_str());
}

void CUITxtPlt::SetQuibFolder(const char* folder) { m_QuibFolder = folder ? folder : ""; }

void CUITxtPlt::SetDispPos(const POINT& point) { m_DispRect = RECT{point.x, point.y, point.x, point.y}; }

void CUITxtPlt::SetExcludeRect(const RECT& rect) { m_ExcludeRect = rect; }

// A height outside 0 to 100 counts as 0, which leaves GetClearArea its margin of 3 alone.
void CUITxtPlt::SetCaretHeight(int height) { m_nCaretHeight = height >= 0 && height <= 100 ? height : 0; }

int CUITxtPlt::SetPrevSendStr(const WCHAR* text) {
  m_PrevStr = CopyOrNone(text);
  return m_PrevStr ? 1 : 0;
}

void CUITxtPlt::SetCompStr(const WCHAR* text) { m_CompStr = CopyOrNone(text); }

// The result becomes kResultDirect whatever length comes back, even a negative one; only an object
// that is not ready keeps its old result. The expanded text goes to `out` alone, not to
// GetExpandStr.
int CUITxtPlt::GetExpandStrDirect(WCHAR* out, const WCHAR* text) {
  if (!m_bReady) return -1;
  m_pUserData->MapData();
  if (m_CompStr) m_pUserData->SetCompStr(m_CompStr->c_str());
  CTagData& tags = m_pUserData->GetTagDataObj();
  tags.GetClipboardString();
  const int n = m_pUserData->TextDataExpand(out, text);
  tags.ClearClipboardString();
  m_nResult = kResultDirect;
  return n;
}

void CUITxtPlt::SetMenu(tagQBMENU* row, int check, unsigned int style, int enable, int bitmap, int command,
                        const WCHAR* text, const tagQBMENU* submenu, WORD item, int last) {
  if (!row) return;
  *row = tagQBMENU{};
  row->fChecked = check;
  row->fMenuFlag = static_cast<int>(style);
  row->nState = enable;
  row->fBitmap = bitmap;
  row->nFunc = command;
  row->pfnHandler = nullptr;
  row->pszText = text;
  row->pSubMenu = submenu;
  row->nCommand = item;
  row->reserved = static_cast<DWORD>(last);
}

// n phrases take 2n rows: the phrases, n - 1 separators and the end row. A block of kSubRows (41)
// therefore has room for 20 phrases. The member list stops at the first kEmpty entry.
void CUITxtPlt::BuildSubMenu(CTPData& data, const void* categoryRecord, tagQBMENU* sub, WORD base,
                             std::vector<Text>* texts, DWORD idLimit) {
  const auto* category = static_cast<const tag_CATEGORY_DATA*>(categoryRecord);
  tagQBMENU* row = sub;
  for (int k = 0; k < CTPCategory::kMembers && category->members[k] != CTPCategory::kEmpty; ++k) {
    const DWORD id = category->members[k];
    // A listed phrase that is not in the collection would show as an empty
    // row: it is left out.
    if (id >= idLimit || !data.GetStrData(id)) continue;
    // The separator is written before each phrase but the first, so a phrase left out above leaves
    // no doubled or trailing line.
    if (row != sub) WriteSeparator(row++);
    Text text = Expanded(data, id);
    SetMenu(row++, 0, kStylePhrase, 1, 1, -1, text.get(), nullptr, static_cast<WORD>(base + id), 0);
    // Moving the pointer into the vector does not move the characters, so the row's text stays
    // valid even when the vector grows.
    if (text) texts->push_back(std::move(text));
  }
  WriteEnd(row);
}

int CUITxtPlt::Exec(void* owner) {
  if (!m_bReady) return 0;
  m_pUserData->MapData();
  const bool firstTime = m_pUserData->GetFixedTagFlag() == 0;
  if (m_CompStr) m_pUserData->SetCompStr(m_CompStr->c_str());
  CTagData& tags = m_pUserData->GetTagDataObj();
  // The clipboard text is fetched once for the whole menu, before the phrases are expanded, and
  // dropped when the menu has closed.
  tags.GetClipboardString();

  m_UserTexts.clear();
  std::fill(m_MainTable.begin(), m_MainTable.end(), tagQBMENU{});
  int r = 0;
  tagQBMENU* main = m_MainTable.data();
  if (firstTime) {
    SetMenu(&main[r++], 0, kStyleText, -1, 0, kFuncFirstUse, u"「お気に入り文書」を初めてお使いの方へ", nullptr,
            kItemFirstUse, 0);
    WriteSeparator(&main[r++]);
  }
  SetMenu(&main[r++], 0, kStyleText, m_PrevStr ? 1 : 0, 1, kFuncPrevious, u"前回選択した文書(&A)", nullptr,
          kItemPrevious, 0);
  const int categories = m_pUserData->GetCategoryDataNum();
  for (int c = 0; c < categories; ++c) {
    const tag_CATEGORY_DATA* category = m_pUserData->GetCategoryData(c);
    if (!category) continue;
    if (CTPCategory::GetTextMemNum(category) > 0) {
      // r numbers both the main row and its sub-menu block, which keeps blocks from overlapping.
      // With r = 3, the block starts at 44 + 3 * 41 = 167. The block must be fetched before r is
      // advanced.
      tagQBMENU* sub = SubMenu(m_MainTable, r);
      BuildSubMenu(*m_pUserData, category, sub, kItemUserPhrase, &m_UserTexts, CTPText::kLastId + 1);
      SetMenu(&main[r++], 0, kStyleText, 1, 1, -1, category->name, sub, 0, 0);
    } else {
      SetMenu(&main[r++], 0, kStyleText, 0, 1, -1, category->name, nullptr, 0, 0);
    }
  }
  WriteSeparator(&main[r++]);
  bool added = false;
  const int collections = GetAddDataNum();
  for (int i = 0; i < collections; ++i) {
    // r advances only when the collection loaded, so a failed one leaves no empty row; the next
    // collection reuses both the row and its block.
    if (SetAddData(i, r)) {
      ++r;
      added = true;
    }
  }
  if (added) WriteSeparator(&main[r++]);
  if (m_bShowFixedForm) {
    SetMenu(&main[r++], 0, kStyleDialog, -1, 1, kFuncFixedForm, u"定型文書入力(&T)", nullptr, kItemFixedForm, 0);
    if (m_bShowGreeting && GetAisatuMenu()) {
      SetMenu(&main[r++], 0, kStyleText, 1, 1, -1, u"あいさつ文例(&B)", m_AisatuTable.data(), 0, 0);
    }
    WriteSeparator(&main[r++]);
  }
  SetMenu(&main[r++], 0, kStyleText, 1, 1, -1, u"設定(&S)", s_SettingsMenu, 0, 0);
  SetMenu(&main[r++], 0, kStyleDialog, -1, 1, kFuncPhraseBox, u"お気に入り文書ボックス(&E)", nullptr,
          kItemPhraseBox, 0);
  WriteSeparator(&main[r++]);
  SetMenu(&main[r++], 0, kStyleDialog, 1, 0, -1, u"ヘルプ(&H)", nullptr, kItemHelp, 0);
  WriteEnd(&main[r]);

  MarkSettings();

  RECT position{};
  const RECT* at = nullptr;
  RECT area{};
  const RECT* clear = nullptr;
  // With a point set, the menu gets that position and an area to keep clear of. With only an
  // exclusion rectangle it gets the area and no position, and with neither it gets two null
  // pointers.
  if (IsPoint(m_DispRect)) {
    position = m_DispRect;
    at = &position;
    area = GetClearArea();
    clear = &area;
  } else if (!IsEmpty(m_ExcludeRect)) {
    area = m_ExcludeRect;
    clear = &area;
  }
  const tagQBMENU* chosen = nullptr;
  // ShowCursor changes a counter, so this call and the one after the menu must stay paired.
  ShowCursor(TRUE);
  const UINT_PTR answer = PopupMenu(static_cast<HWND>(owner), at, main, clear ? 1 : 0, clear, 0, &chosen,
                                    m_nDispSize, m_bVertical, 0, nullptr);
  ShowCursor(FALSE);
  tags.ClearClipboardString();

  if (!answer || !chosen) return 0;
  const int item = chosen->nCommand;
  // The item ranges do not overlap, and the events from 0x1501 to 0x150A lie between the user's
  // phrases and the extension phrases. A new item number must keep out of the phrase ranges.
  if (item >= kItemUserPhrase && item <= 0x1500) {
    SetSelectText(static_cast<WORD>(item - kItemUserPhrase));
  } else if (item >= kItemExtPhrase && item <= 0x1800) {
    // Undoes the numbering of SetAddData: item 0x1655 is 85 above the base, so 85 / 40 = 2 gives
    // the collection and 85 % 40 = 5 the phrase.
    SetSelectAddText((item - kItemExtPhrase) / kExtPhraseSpan,
                     static_cast<WORD>((item - kItemExtPhrase) % kExtPhraseSpan));
  } else if (item >= kItemGreetingPhrase && item <= 0x19FF) {
    SelectAisatuText(static_cast<WORD>(item - kItemGreetingPhrase));
  } else {
    SelectEvent(static_cast<WORD>(item));
  }
  return 1;
}

// For the point (100, 200) and a caret height of 20 the area is (100, 177) to (123, 200): above
// the point and to its right.
RECT CUITxtPlt::GetClearArea() const {
  if (!IsEmpty(m_ExcludeRect)) return m_ExcludeRect;
  const LONG x = m_DispRect.left, y = m_DispRect.top, h = m_nCaretHeight;
  return RECT{x, y - h - 3, x + h + 3, y};
}

// The tables are shared by the process, so the marks are set again from this object's settings
// before each menu. Send mode 1 marks the copy row, and any other value marks the enter row.
void CUITxtPlt::MarkSettings() {
  s_BehaviourMenu[0].fChecked = m_nSendMode != 1 ? 1 : 0;
  s_BehaviourMenu[1].fChecked = m_nSendMode == 1 ? 1 : 0;
  for (int k = 0; k < 3; ++k) s_SizeMenu[k].fChecked = m_nDispSize == k ? 1 : 0;
  // The behaviour sub-menu makes no sense while results always go to the
  // clipboard; it comes back as soon as the setting is off again.
  s_SettingsMenu[0] = m_bResultCopy ? Row(u"項目の選択でコピーする", 0, nullptr, 0)
                                    : Row(u"項目選択の動作(&P)", 1, s_BehaviourMenu, 0);
}

int CUITxtPlt::GetAddDataNum() const {
  // Counting stops at the first missing or empty path, so paths after a gap are not reached.
  int n = 0;
  while (n < kExtCollections && g_ExtDataPath[n] && *g_ExtDataPath[n]) ++n;
  return n;
}

int CUITxtPlt::SetAddData(int index, int row) {
  if (index < 0 || index >= kExtCollections || row < 0 || row >= kMainRows || m_MainTable.empty()) return 0;
  if (!g_ExtDataPath[index] || !*g_ExtDataPath[index]) return 0;
  // The collection is built in a local pointer and replaces m_pExtData[index] only at the end, so
  // a failed load leaves the earlier one in place.
  std::unique_ptr<CTPData> data;
  try {
    data = std::make_unique<CTPData>(GetUIFileManager(nullptr));
  } catch (const std::bad_alloc&) {
    return 0;
  }
  data->InitData();
  data->SetUserFolder(m_UserFolder.c_str());
  if (data->LoadExtDataF(g_ExtDataPath[index]) != 1) return 0;
  const tag_CATEGORY_DATA* category = data->GetCategoryData(0);
  if (!category) return 0;
  CTagData& tags = data->GetTagDataObj();
  tags.GetClipboardString();
  tagQBMENU* sub = SubMenu(m_MainTable, row);
  m_ExtTexts[index].clear();
  // Identifiers from 40 on would read as the next collection's phrases.
  BuildSubMenu(*data, category, sub, static_cast<WORD>(kItemExtPhrase + kExtPhraseSpan * index), &m_ExtTexts[index],
               kExtPhraseSpan);
  SetMenu(&m_MainTable[static_cast<size_t>(row)], 0, kStyleText, 1, 1, -1, category->name, sub, 0, 0);
  tags.ClearClipboardString();
  if (m_pExtData[index]) m_pExtData[index]->DeInit();
  // Only the pointer moves. The collection object stays where it is, and with it the category
  // whose name the row points to.
  m_pExtData[index] = std::move(data);
  return 1;
}

int CUITxtPlt::GetAisatuMenu() {
  if (!m_pAisatuData || m_QuibFolder.empty()) return 0;
  try {
    if (m_AisatuTable.empty()) m_AisatuTable.assign(kTableRows, tagQBMENU{});
  } catch (const std::bad_alloc&) {
    return 0;
  }
  std::fill(m_AisatuTable.begin(), m_AisatuTable.end(), tagQBMENU{});
  m_AisatuTexts.clear();
  tagQBMENU* main = m_AisatuTable.data();
  // The main table and its first sub-menu are ended before loading, so GetAisatuTable shows an
  // empty menu, not unmarked rows, when the load fails.
  WriteEnd(&main[0]);
  WriteEnd(SubMenu(m_AisatuTable, 0));
  const std::string path = JoinPath(m_QuibFolder, kGreetingFile);
  if (path.empty() ||
      !m_pAisatuData->LoadUserTPDataForm(path.c_str(), m_UserFolder.empty() ? nullptr : m_UserFolder.c_str())) {
    return 0;
  }
  const int categories = m_pAisatuData->GetCategoryDataNum();
  int k = 0;
  // The last main row is kept for the end mark, so at most 43 categories are listed.
  for (int c = 0; c < categories && k < kMainRows - 1; ++c) {
    tag_CATEGORY_DATA* category = m_pAisatuData->GetCategoryData(c);
    if (!category) continue;
    tagQBMENU* sub = SubMenu(m_AisatuTable, k);
    BuildSubMenu(*m_pAisatuData, category, sub, kItemGreetingPhrase, &m_AisatuTexts, CTPText::kLastId + 1);
    const int length = quibtext::UnitLength(category->name);
    // The accelerator is appended inside the category record itself: "(&A)" for the first row,
    // "(&B)" for the second. A name of 25 units grows to 29 and a terminator, so the name field
    // needs 30 units.
    if (length <= kAccelNameMax) {
      const WCHAR accel[] = {u'(', u'&', static_cast<WCHAR>(u'A' + k), u')', 0};
      std::memcpy(category->name + length, accel, sizeof accel);
    }
    const bool hasPhrases = sub->nFunc != kQBMenuEnd;
    SetMenu(&main[k], 0, kStyleText, hasPhrases ? 1 : 0, 1, -1, category->name, hasPhrases ? sub : nullptr, 0, 0);
    ++k;
  }
  WriteEnd(&main[k]);
  return k > 0 ? 1 : 0;
}

// The result says "phrase" even when the collection or the phrase is missing; the two strings are
// then null, and callers must test them. The phrase is expanded anew, so a time tag gives the time
// of the choice and may differ from the row.
void CUITxtPlt::RecordPhrase(CTPData* data, WORD id) {
  m_nResult = kResultPhrase;
  m_SelectStr.reset();
  m_ExpandStr.reset();
  if (!data) return;
  if (WCHAR** stored = data->GetStrData(id); stored && *stored) m_SelectStr = CopyOrNone(*stored);
  CTagData& tags = data->GetTagDataObj();
  // Exec has already dropped the clipboard text when it gets here, and an extension collection has
  // its own tag data, so the text is fetched again.
  tags.GetClipboardString();
  if (Text text = Expanded(*data, id)) m_ExpandStr = std::make_unique<std::u16string>(text.get());
  tags.ClearClipboardString();
}

void CUITxtPlt::SetSelectText(WORD id) { RecordPhrase(m_pUserData.get(), id); }

void CUITxtPlt::SetSelectAddText(int index, WORD id) {
  RecordPhrase(index >= 0 && index < kExtCollections ? m_pExtData[index].get() : nullptr, id);
}

void CUITxtPlt::SelectAisatuText(WORD id) { RecordPhrase(m_pAisatuData.get(), id); }

void CUITxtPlt::SelectEvent(WORD item) {
  switch (item) {
    case kItemPrevious:
      m_nResult = kResultPrevious;
      // Without a previous phrase only the result code is set. If the expansion fails, the stored
      // text is still there and the expanded one is not.
      if (m_PrevStr && m_pUserData) {
        m_SelectStr = std::make_unique<std::u16string>(*m_PrevStr);
        CTagData& tags = m_pUserData->GetTagDataObj();
        tags.GetClipboardString();
        std::vector<WCHAR> work(CTPData::kExpandUnits + 1, 0);
        if (m_pUserData->TextDataExpand(work.data(), m_PrevStr->c_str()) >= 0) {
          m_ExpandStr = std::make_unique<std::u16string>(work.data());
        }
        tags.ClearClipboardString();
      }
      return;
    case kItemEnter:
      m_nResult = kResultEnter;
      return;
    case kItemCopy:
      m_nResult = kResultCopy;
      return;
    case kItemPhraseBox:
      m_nResult = kResultPhraseBox;
      return;
    case kItemFirstUse:
      m_nResult = kResultFirstUse;
      return;
    case kItemLarge:
    case kItemMedium:
    case kItemSmall:
      // Relies on both enumerations listing the sizes in the same order: 0x1507 - 0x1506 = 1 gives
      // kResultLarge + 1 = kResultMedium.
      m_nResult = kResultLarge + (item - kItemLarge);
      return;
    case kItemHelp:
      m_nResult = kResultHelp;
      return;
    case kItemFixedForm:
      m_nResult = kResultFixedForm;
      return;
    default:
      // An unknown item leaves the result as it was.
      return;
  }
}
