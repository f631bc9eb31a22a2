// The date and time page: today's date and the time in chosen formats, and
// buttons for the words and numerals such texts are made of.
#pragma once

#include <string>
#include <vector>

#include "clickpalette/ck_char.h"
#include "clickpalette/ck_format.h"

namespace QUIB_CK {

enum NUMCHAR_TYPE { kArabicNumerals = 0, kKanjiNumerals = 1 };

class CDateDlg : public CCharPageDlg {
 public:
  CDateDlg();
  const std::vector<AetRow>& Table() const override;
  LRESULT XVWindowProc(UINT message, WPARAM first, LPARAM second) override;
  LRESULT XWindowProc(UINT message, WPARAM first, LPARAM second);
  void SetFontSize(int size, BOOL force) override;
  int SetCharWidth(int width, BOOL apply);
  int SetDisposeNum(int order, BOOL apply);
  int SetNumType(int type, BOOL apply);
  void InitDateFmt(int format);
  void InitTimeFmt(int format);
  void InitDateWeek(int flag);
  int GetDateFormat();
  int GetTimeFormat();
  int IsAppendWeek();
  int getDateStr(char* buffer, size_t size, int format, int width, int weekday);
  int getTimeStr(char* buffer, size_t size, int format, int width);
  void changeNumChar(int type);
  void RefreshTips();

  int m_nWidth = -1;
  int m_nOrder = -1;
  int m_nNumType = -1;
  int m_nPendingTime = -1;
  int m_nPendingDate = -1;
  int m_nPendingWeek = -1;
  // A fixed clock for tests; null means the local time now.
  const _SYSTEMTIME* m_pClock = nullptr;

 private:
  _SYSTEMTIME Now() const;
  int CheckedPosition(int menuId, int count);
  void RelabelMenu(int menuId);
  void Commit(const char* text);
};

// The page's table, or (copy) the copy of its buttons under ids 1690 to
// 1747 that gives the main window its size.
std::vector<AetRow> DateTable(bool copy);
// The numerals of buttons 1635 to 1654: [type][width][order].
const std::vector<std::string>& DateNumerals(int type, int width, int order);
const std::vector<std::string>& DateWords(int width);

}  // namespace QUIB_CK
