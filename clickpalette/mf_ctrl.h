// Item objects of controls (buttons and menu items, menus, combo boxes and
// option menus, entries, labels) and the layer's growable 8-bit string.
#pragma once

#include <gtk/gtk.h>

#include "clickpalette/mf_mfc.h"

// The MF values are bits that combine in one flags argument, CB and EM values are messages for
// WindowProc, and XBN values travel in the upper half of a WM_COMMAND word.
enum : UINT {
  MF_BYPOSITION = 0x400,
  MF_CHECKED = 0x8,
  MF_GRAYED = 0x1,
  MF_DISABLED = 0x2,
  XMF_LITERAL = 0x10000000,
  CB_ADDSTRING = 323,
  CB_GETCURSEL = 327,
  CB_RESETCONTENT = 331,
  CB_SETCURSEL = 334,
  EM_LIMITTEXT = 197,
  XBN_PRESSED = 0xF01,  // also: text pasted
  XBN_RELEASED = 0xF02,
};

// Stands for push, check and radio buttons and for menu items alike; its methods look at the
// widget's real type.
class CButton : public CWnd {
 public:
  CButton() = default;
  ~CButton() override;
  void PostNcDestroy() override;
  int GetCheck() const;
  void SetCheck(int state);
  void XSetPixIndex(int index);
  void XSetXpm(int imageId);
  void XSetXpmData(void* imageData);
  void XSetRightText(const char* text);
};

class CStatic : public CWnd {
 public:
  ~CStatic() override;
};

// State queries and changes go straight to the GTK items, so no copy of them is kept here.
class CMenu : public CWnd {
 public:
  ~CMenu() override;
  // Items by id (through the window that built them) or by position.
  UINT CheckMenuItem(UINT item, UINT flags);
  BOOL CheckMenuRadioItem(UINT first, UINT last, UINT item, UINT flags);
  UINT EnableMenuItem(UINT item, UINT flags);
  UINT GetMenuState(UINT item, UINT flags);
  BOOL XModifyMenu(UINT item, UINT flags, const char* text);
  BOOL XModifyAccel(UINT item, UINT flags, const char* text);
  GtkWidget* XItemWidget(UINT item, UINT flags) const;
};

// Serves both GtkCombo and GtkOptionMenu.
class CComboBox : public CWnd {
 public:
  CComboBox();
  ~CComboBox() override;
  void SetRedraw(BOOL redraw) override;
  LRESULT WindowProc(UINT message, WPARAM first, LPARAM second) override;
  void PostNcDestroy() override;
  int AddString(const char* text);
  void ResetContent();
  int GetCount() const;
  int GetLBText(int index, char* buffer) const;
  intptr_t GetItemData(int index) const;
  int SetItemData(int index, intptr_t value);
  int GetCurSel() const;
  int SetCurSel(int index);
  BOOL LimitText(int n);

  GList* m_pStrings;  // owned copies, in order
  // Must stay as long as m_pStrings: SetItemData checks an index against the strings, then uses it
  // here.
  GList* m_pData;     // item data words
  BOOL m_bRedraw;
  // Set when a string was added while m_bRedraw was 0; cleared by the rebuild in SetRedraw.
  BOOL m_bPending;

 private:
  void RefreshList();
  void FreeStrings();
};

class CEdit : public CWnd {
 public:
  ~CEdit() override;
  LRESULT WindowProc(UINT message, WPARAM first, LPARAM second) override;
  void LimitText(int n);
  void SetLimitText(int n) { LimitText(n); }
  void Paste();
  unsigned m_nEditFlags = 0;  // bit 0: tell the window after a paste
};

// Copies are deep, so two strings do not share a buffer.
class CString {
 public:
  CString();
  CString(const char* text);
  CString(const CString& other);
  ~CString();
  CString& operator=(const char* text);
  CString& operator=(const CString& other);
  CString& operator+=(const char* text);
  CString& operator+=(const CString& other);
  // Null until something is stored, and invalid after a change that moves the buffer.
  operator const char*() const { return m_pBuffer; }
  int LoadString(UINT id);
  void MakeLower();
  size_t GetCapacity() const { return m_nCapacity; }

  char* m_pBuffer;
  // Allocated bytes including the terminator, often more than the text needs.
  size_t m_nCapacity;
};
