// The categories of a text-palette collection: up to 20, each with a unique
// name (at most 30 units), an identifier (1 to 20, 255 for the default
// category "ユーザー定義", which cannot be deleted) and the identifiers of its
// phrases in display order, packed at the front of 20 bytes (0xFF marks an
// empty place).
#ifndef QUIB_UI_TP_CATEGORY_H
#define QUIB_UI_TP_CATEGORY_H

#include "common/win_type.h"

struct tag_CATEGORY_DATA {
  WCHAR name[31];
  BYTE members[20];
  BYTE unused[2];
  DWORD id;
  DWORD reserved;
};

class CTPCategory {
 public:
  enum : int { kCategories = 20, kNameMax = 30, kMembers = 20 };
  enum : DWORD { kLastId = 20, kDefaultId = 255 };
  enum : BYTE { kEmpty = 0xFF };
  // CheckString's reasons.
  enum : int { kNameTooLong = 1, kNameInUse = 2 };
  static const tag_CATEGORY_DATA g_tiDef;

  CTPCategory();
  virtual ~CTPCategory();
  CTPCategory(const CTPCategory&) = delete;
  CTPCategory& operator=(const CTPCategory& other);

  void InitData();
  void DeInit() {}
  void InitDefMk();
  tag_CATEGORY_DATA* GetData(int index);
  int GetDataNum() const;
  int IsEnableIndex(int index) const;
  DWORD GetNewID() const;
  int CheckKindData(DWORD id) const;
  int CheckString(const WCHAR* name, int* reason) const;
  // id -1 takes GetNewID(); members null leaves every place empty. The
  // index of the new record, or -1.
  int AppendCategoryData(const WCHAR* name, DWORD id, const BYTE* members);
  int GetIndexFromKind(DWORD id) const;
  tag_CATEGORY_DATA* GetDataFromKind(DWORD id);
  int UpdateCategoryText(int index, const WCHAR* name);
  int MoveCategoryData(int a, int b);
  // 0; -3 not occupied, -1 still lists phrases, -2 the default category.
  int DeleteCategory(int index);
  int GetTextMemNum(int index) const;
  static int GetTextMemNum(const tag_CATEGORY_DATA* record);
  int SetTextMember(DWORD categoryId, DWORD textId);
  static int GetTextIndexInCategory(const tag_CATEGORY_DATA* record, DWORD textId);
  static int MoveTextDataInCategory(tag_CATEGORY_DATA* record, int a, int b);
  static int DeleteTextInCategory(tag_CATEGORY_DATA* record, const int* positions, int count);
  int MoveTextToCategory(tag_CATEGORY_DATA* target, tag_CATEGORY_DATA* source, DWORD textId);

 private:
  static void Clear(tag_CATEGORY_DATA* record);
  tag_CATEGORY_DATA m_Data[kCategories];
};

#endif  // QUIB_UI_TP_CATEGORY_H
