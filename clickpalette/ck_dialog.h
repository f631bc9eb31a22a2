// The click palette's one top-level window: the notebook of nine character
// pages and its controls, and the exchange with the input method that
// launches it, fetches its settings, shows it and saves them back.
#pragma once

#include <memory>

#include "clickpalette/ck_char.h"
#include "clickpalette/ck_date.h"
#include "clickpalette/mf_mfc.h"

class CAuxData;

namespace QUIB_CK {

enum PROPERTY_PAGE { kTabCount = 9 };
enum DISPOSE_KANA { kKanaVertical = 0, kKanaHorizontal = 1 };
enum LAYOUT_PAGE { kLayoutPages = 11 };
enum AuxState { kAuxIdle = 0, kAuxLaunched = 1, kAuxFetchingSettings = 2, kAuxFetchingWindow = 3 };

// The settings exchanged with the input method, in the record's order.
struct _CK_USERINFO_ {
  int tab;
  int widths[kTabCount];
  int numberOrder;
  int kanaOrder;
  int dateFormat;
  int timeFormat;
  int weekday;
  int numeralType;
  int fontSize;
  int visible;
  int x;
  int y;
};

class CKMAN_Dialog : public CDialog {
 public:
  explicit CKMAN_Dialog(CWnd* parent = nullptr);
  ~CKMAN_Dialog() override;
  LRESULT XVWindowProc(UINT message, WPARAM first, LPARAM second) override;
  LRESULT XWindowProc(UINT message, WPARAM first, LPARAM second);
  BOOL OnInitDialog() override;
  void OnCancel() override;

  void PutCharacters(const char* text);
  void saveUserInfo();
  bool isZenkaku() const { return m_nWidths[m_nTab] == kFullWidth; }
  CCharPageDlg* Page(int layout) const { return m_pPages[layout]; }
  int ActiveLayout(int tab) const;
  // A layout page is made once, on first use, and updated to the settings.
  void MakeLayoutPage(int layout);
  void UpdateLayoutPage(int layout, BOOL force);

  unsigned m_nFlags2;  // bit 0: placed and shown since the last launch
  int m_nLaunchPage;
  int m_nTab;
  int m_nNumberOrder;
  int m_nKanaOrder;
  BOOL m_bMade[kLayoutPages];
  int m_nFontSize;
  unsigned m_nHiddenMask;
  int m_nWidths[kTabCount];
  CKanaVDlg m_KanaV1, m_KanaV2;
  CKanaHDlg m_KanaH1, m_KanaH2;
  CEisuDlg m_Eisu;
  CKigouDlg m_Kigou;
  CPlusMinusDlg m_PlusMinus;
  CGreekDlg m_Greek;
  CEnclosedDlg m_Enclosed;
  CDateDlg m_Date;
  CFaceDlg m_Face;
  int m_nAuxState;
  int32_t m_nLaunchId[2];
  int m_nX, m_nY;
  BOOL m_bHelpConfigured;
  unsigned m_nSettingsBits;

 private:
  CCharPageDlg* m_pPages[kLayoutPages];
  void OnAuxMessage(CAuxData* data);
  void FetchUserInfo();
  void FetchWindowInfo();
  void OnUserInfo(CAuxData* data);
  void ApplySetting(const char* key, const char* value);
  void ApplyToWindow();
  void ShowLayout(int layout, bool show);
  void OnPageSwitch(int previous, int next);
  void OnWidth(int width);
  void OnFontSize();
  void OnKanaOrder(int order);
  void OnNumberOrder(int order);
  void FillRecord(_CK_USERINFO_* record);
};

// Sends the text to the input method to commit; the send's result.
int CommitString(const char* text);
int NotifyClose();
int CkGetUserInfo(CWnd* window);
int ItGetUserInfo(CWnd* window);
int SaveUserInfo(const _CK_USERINFO_* record, CWnd* window);

// The main window's widget table.
const std::vector<AetRow>& MainTable();

}  // namespace QUIB_CK
