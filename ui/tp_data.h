// CTPData: one text-palette collection in memory: its phrases, categories
// and tags, the user folder whose files it loads and saves, backups of those
// files, and the expansion of a phrase into the text finally entered.
//
// Tags live in three stores: the fixed tags (the fixed-tag file, or the
// nine built-in ones), the user's tags (the user text file), and the merged
// set, fixed tags first, through which phrases are expanded; the merge and
// the split move them between them around loading and saving.
#ifndef QUIB_UI_TP_DATA_H
#define QUIB_UI_TP_DATA_H

#include <string>

#include "common/nsio.h"
#include "common/win_type.h"
#include "ui/qb_data_common_header.h"
#include "ui/tag_data.h"
#include "ui/tp_category.h"
#include "ui/tp_text.h"

class CTPUserDataFile;

class CTPData {
 public:
  enum : int {
    kPathSize = 261,
    kExpandUnits = 3000,    // work buffer of an expansion, without terminator
    kExpandStop = 1999,     // an expansion stops once it grows beyond this
    kLimitedPhrases = 100,  // AppendNewText's limit with the limit flag
    kTagsPerStore = 20,
  };

  explicit CTPData(NSIO_MNG* mng);
  virtual ~CTPData();
  CTPData(const CTPData&) = delete;
  CTPData& operator=(const CTPData&) = delete;

  void InitData();
  void DeInit();
  // 0 for null or a folder whose paths do not fit.
  int SetUserFolder(const char* folder);
  const char* GetUserFilePath() const { return m_UserPath.c_str(); }
  const char* GetFixedFilePath() const { return m_FixedPath.c_str(); }

  CTagData& GetTagDataObj() { return m_Merged; }
  CTPCategory& GetCategoryObject() { return m_Categories; }
  void UpdateCategoryObject(const CTPCategory* categories);
  int GetCategoryDataNum() const { return m_Categories.GetDataNum(); }
  tag_CATEGORY_DATA* GetCategoryData(int index) { return m_Categories.GetData(index); }
  tag_CATEGORY_DATA* GetCategoryDataFromKind(DWORD id) { return m_Categories.GetDataFromKind(id); }
  CTPText& GetTextObject() { return m_Texts; }
  WCHAR** GetStrData(DWORD id) { return m_Texts.GetData(id); }
  int UpdateStrData(DWORD id, const WCHAR* text, DWORD newId, DWORD value, DWORD flags) {
    return m_Texts.UpdateTextData(id, text, newId, value, flags);
  }
  int InitCategory() { return 1; }
  int InitText() { return 1; }
  int InitTagData() { return 1; }
  void SetCompStr(const WCHAR* text);
  int GetUserDataFlag() const { return m_nUserFlag; }
  int GetFixedTagFlag() const { return m_nFixedFlag; }

  // The new phrase's identifier, or 0.
  DWORD AppendNewText(tag_CATEGORY_DATA* category, const WCHAR* text, int limit);
  int DeleteText(tag_CATEGORY_DATA* category, const int* positions, int count);
  int MoveTextToCategory(tag_CATEGORY_DATA* target, tag_CATEGORY_DATA* source, DWORD id) {
    return m_Categories.MoveTextToCategory(target, source, id);
  }
  int MoveTextDataInCategory(tag_CATEGORY_DATA* category, int a, int b) {
    return CTPCategory::MoveTextDataInCategory(category, a, b);
  }

  // The expanded phrase into out (may be null: the length alone); -1 for a
  // null phrase.
  int TextDataExpand(WCHAR* out, const WCHAR* text);
  int GetFormatString(WCHAR* out, DWORD id);
  // Expands with `tags` into at most 2n units (the work buffer holds
  // 3n + 1); one attribute word per unit into `attributes` (0 for a unit of
  // the phrase, the tag's identifier for one of a tag). The length, or -1.
  static int TextDataExpandEx(WCHAR* out, const WCHAR* text, CTagData& tags, DWORD* attributes, int n);
  int AdjustTextDataLine(WCHAR* text);
  int AdjustTextData(CTPText& texts);
  int AdjustTextData() { return AdjustTextData(m_Texts); }

  int LoadData();
  int MapData();
  int LoadDataForConvert();
  int LoadUserTPData();
  void LoadFixedTagData(const char* folder);
  void MeargeTagData();
  void DevisionTagData();
  void SaveData();
  void SaveFixedTagData();
  void SaveUserTPData();
  int LoadUserTPDataForm(const char* path, const char* fixedFolder);
  int LoadDataF(const char* path);
  int LoadExtDataF(const char* path);
  int MakeNewUserData(const char* path, const CQBDataCommonHeader& header);
  int MakeExtData(const char* path, const CQBDataCommonHeader& header);
  void InitDefDataMk();
  void MakeBackupData();
  void RestoreBackupData();
  void DeleteBackupData();

 private:
  // Takes phrases, categories and user tags of a loaded user-format file.
  void TakeUserFile(CTPUserDataFile& file);
  bool Join(const char* folder, const char* name, std::string* out) const;

  NSIO_MNG* m_pMng;
  int m_nUserFlag = 0;
  int m_bUserBackup = 0;
  std::string m_UserBackupPath;
  std::string m_UserPath;
  int m_bFixedBackup = 0;
  std::string m_FixedBackupPath;
  std::string m_FixedPath;
  int m_nFixedFlag = 0;
  std::string m_UserFolder;
  CTagData m_Fixed;
  CTagData m_User;
  CTagData m_Merged;
  CTPText m_Texts;
  CTPCategory m_Categories;
};

#endif  // QUIB_UI_TP_DATA_H
