// The phrases of a text-palette collection: up to 200, each a UTF-16 text
// of at most 1,000 units (tags stand in it as U+001F and the tag's
// identifier), an identifier of 1 to 254 (the category lists hold it in one
// byte, 0xFF marking an empty place) and a word kept with it unchanged.
#ifndef QUIB_UI_TP_TEXT_H
#define QUIB_UI_TP_TEXT_H

#include <memory>

#include "common/win_type.h"

struct tag_TPTEXT_DATA {
  WCHAR* text;  // owned by the store; null for an empty entry
  DWORD id;
  DWORD value;
};

class CTPText {
 public:
  enum : int { kEntries = 200, kTextMax = 1000 };
  enum : DWORD { kLastId = 254 };

  CTPText();
  virtual ~CTPText();
  CTPText(const CTPText&) = delete;
  CTPText& operator=(const CTPText& other);

  void InitData();
  void DeInit();
  int GetDataNum() const;
  tag_TPTEXT_DATA* GetDataFromIndex(int index);
  static int CheckString(const WCHAR* text);
  // The index of the new entry, or -1.
  int AppendTextData(const WCHAR* text, DWORD id, DWORD value);
  int GetIndexFromID(DWORD id) const;
  WCHAR** GetData(DWORD id);
  // flags: 1 replace the text, 2 set the new identifier, 4 set the value.
  int UpdateTextData(DWORD id, const WCHAR* text, DWORD newId, DWORD value, DWORD flags);
  DWORD GetNewDataID() const;
  int DeleteTextData(DWORD id);

 private:
  tag_TPTEXT_DATA m_Data[kEntries];
};

#endif  // QUIB_UI_TP_TEXT_H
