// CUITxtPlt: the text palette as the user sees it, a drawn popup menu
// opened at the caret. It lists the categories of the user's phrase
// collection with their phrases (each already expanded: date, time,
// clipboard and composed text in place of their tags), the phrases of the
// extension collections, the greeting collection, and entries to repeat the
// previous phrase, change the palette's settings, open the phrase box, get
// help or type a fixed-form document.
//
// One object serves one opening: the caller hands it the folders, the
// point and the settings, runs Exec (or GetExpandStrDirect to repeat the
// previous phrase without a menu), reads the result and deletes it.
#ifndef QUIB_UI_TXT_PLT_H
#define QUIB_UI_TXT_PLT_H

#include <memory>
#include <string>
#include <vector>

#include "common/win_type.h"
#include "platform/win_define.h"
#include "shell/qb_menu_row.h"

class CTPData;

class CUITxtPlt {
 public:
  // What the user chose (GetResult).
  enum : int {
    kResultNone = 0,
    kResultPhrase = 1,
    kResultPrevious = 2,
    kResultEnter = 3,
    kResultCopy = 4,
    kResultPhraseBox = 5,
    kResultDirect = 6,
    kResultFirstUse = 7,
    kResultLarge = 8,
    kResultMedium = 9,
    kResultSmall = 10,
    kResultHelp = 11,
    kResultFixedForm = 12,
  };
  // Menu item identifiers.
  enum : WORD {
    kItemUserPhrase = 0x1000,
    kItemPrevious = 0x1501,
    kItemEnter = 0x1502,
    kItemCopy = 0x1503,
    kItemPhraseBox = 0x1504,
    kItemFirstUse = 0x1505,
    kItemLarge = 0x1506,
    kItemMedium = 0x1507,
    kItemSmall = 0x1508,
    kItemHelp = 0x1509,
    kItemFixedForm = 0x150A,
    kItemExtPhrase = 0x1600,
    kItemGreetingPhrase = 0x1900,
  };
  enum : int {
    kMainRows = 44,
    kSubRows = 41,
    kTableRows = kMainRows + kMainRows * kSubRows,
    kExtCollections = 10,
    // Extension phrases are numbered 40 to a collection in the item space.
    kExtPhraseSpan = 40,
    kPathSize = 261,
  };
  static constexpr const char* kGreetingFile = "qbesdab.tpu";

  CUITxtPlt();
  virtual ~CUITxtPlt();
  CUITxtPlt(const CUITxtPlt&) = delete;
  CUITxtPlt& operator=(const CUITxtPlt&) = delete;

  int Init();
  void DeInit();
  void SetUserFolder(const char* folder);
  void SetQuibFolder(const char* folder);
  void SetDispPos(const POINT& point);
  void SetExcludeRect(const RECT& rect);
  void SetCaretHeight(int height);
  void SetSendMode(int mode) { m_nSendMode = mode; }
  int SetPrevSendStr(const WCHAR* text);
  void SetCompStr(const WCHAR* text);
  void SetVertical(int vertical) { m_bVertical = vertical; }
  void SetDispSize(int size) { m_nDispSize = size; }
  void SetResultCopy(int copy) { m_bResultCopy = copy; }
  void SetShowFixedForm(int shown) { m_bShowFixedForm = shown; }
  void SetShowGreeting(int shown) { m_bShowGreeting = shown; }

  // The previous phrase expanded without a menu into out (may be null: the
  // length alone); -1 when the object is not ready.
  int GetExpandStrDirect(WCHAR* out, const WCHAR* text);
  // Builds and shows the menu over `owner` and records the choice: 1 when
  // an item was chosen, else 0.
  int Exec(void* owner);

  int GetAddDataNum() const;
  int SetAddData(int index, int row);
  int GetAisatuMenu();
  static void SetMenu(tagQBMENU* row, int check, unsigned int style, int enable, int bitmap, int command,
                      const WCHAR* text, const tagQBMENU* submenu, WORD item, int last);

  void SetSelectText(WORD id);
  void SetSelectAddText(int index, WORD id);
  void SelectAisatuText(WORD id);
  void SelectEvent(WORD item);

  int GetResult() const { return m_nResult; }
  // The chosen phrase as stored (tags unexpanded) and expanded; null when
  // there is none.
  const WCHAR* GetSelectStr() const { return m_SelectStr ? m_SelectStr->c_str() : nullptr; }
  const WCHAR* GetExpandStr() const { return m_ExpandStr ? m_ExpandStr->c_str() : nullptr; }
  int GetCaretHeight() const { return m_nCaretHeight; }
  int IsReady() const { return m_bReady; }
  const tagQBMENU* GetMainTable() const { return m_MainTable.empty() ? nullptr : m_MainTable.data(); }
  const tagQBMENU* GetAisatuTable() const { return m_AisatuTable.empty() ? nullptr : m_AisatuTable.data(); }
  // The area the menu keeps clear of for the point set: from (x, y - h - 3)
  // to (x + h + 3, y), h the caret height, or the exclusion rectangle when
  // one is set.
  RECT GetClearArea() const;

  // The palette's settings sub-menu, shared by every palette of the process.
  static tagQBMENU s_SettingsMenu[3];
  static tagQBMENU s_BehaviourMenu[3];
  static tagQBMENU s_SizeMenu[4];

 private:
  using Text = std::unique_ptr<WCHAR[]>;
  // Writes the phrase rows of `category` into `sub` (items base + phrase
  // identifier), keeping the expanded texts in `texts`; phrases whose
  // identifier is `idLimit` or more are left out.
  void BuildSubMenu(CTPData& data, const void* category, tagQBMENU* sub, WORD base, std::vector<Text>* texts,
                    DWORD idLimit);
  void RecordPhrase(CTPData* data, WORD id);
  void MarkSettings();
  tagQBMENU* SubMenu(std::vector<tagQBMENU>& table, int row) {
    return &table[kMainRows + static_cast<size_t>(row) * kSubRows];
  }

  int m_bShowFixedForm = 1;
  int m_bShowGreeting = 1;
  std::vector<tagQBMENU> m_AisatuTable;
  std::vector<Text> m_AisatuTexts;
  std::unique_ptr<CTPData> m_pAisatuData;
  std::unique_ptr<CTPData> m_pExtData[kExtCollections];
  std::vector<Text> m_ExtTexts[kExtCollections];
  int m_bVertical = 0;
  int m_nCaretHeight = 0;
  int m_nDispSize = 0;
  int m_bResultCopy = 0;
  RECT m_DispRect{0, 0, 1, 1};
  int m_bReady = 0;
  std::unique_ptr<std::u16string> m_CompStr;
  std::unique_ptr<std::u16string> m_PrevStr;
  int m_nSendMode = 0;
  std::string m_UserFolder;
  std::string m_QuibFolder;
  int m_nResult = 0;
  std::unique_ptr<std::u16string> m_SelectStr;
  std::unique_ptr<std::u16string> m_ExpandStr;
  std::unique_ptr<CTPData> m_pUserData;
  std::vector<Text> m_UserTexts;
  std::vector<tagQBMENU> m_MainTable;
  RECT m_ExcludeRect{0, 0, 0, 0};
};

#endif  // QUIB_UI_TXT_PLT_H
