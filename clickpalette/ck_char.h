// The character pages of the palette: grids of buttons labelled from fixed
// tables, each committing its label when clicked.
#pragma once

#include <string>
#include <vector>

#include "clickpalette/mf_mfc.h"
#include "clickpalette/wd_widget.h"

namespace QUIB_CK {

// Widths and orders as the pages take them.
enum CHARWIDTH { kHalfWidth = 0, kFullWidth = 1 };
enum DISPOSE_NUMBER { kAscending = 0, kDescending = 1 };
enum FONT_SIZE { kSmallFont = 0, kLargeFont = 1 };

struct CharTables {
  std::vector<std::string> kanaH[2][2];  // [kana type][width]: horizontal
  std::vector<std::string> kanaV[2][2];  // vertical
  std::vector<std::string> letters[2];   // [width]
  std::vector<std::string> numerals[2][2];  // [width][order]
  std::vector<std::string> symbols[2];
  std::vector<std::string> signs[2];
  std::vector<std::string> greek;
  std::vector<std::string> enclosed;
  std::vector<std::string> faces;
};
const CharTables& Tables();

// Gives the window's style font (doubled for the large size) to the label
// of each item from first to the item before end (only first when end is
// not above it); 0 when some item has no label.
int SetWidgetFontSize(int size, CWnd* window, int first, int end);
int GetWindowFontSize(GtkWidget* widget);

// What every page shares: its button range, the length a label is read up
// to, the cached font size, and its widget table.
class CCharPageDlg : public CDialog {
 public:
  CCharPageDlg(int first, int last, size_t limit);
  LRESULT XVWindowProc(UINT message, WPARAM first, LPARAM second) override;
  LRESULT XWindowProc(UINT message, WPARAM first, LPARAM second);
  virtual const std::vector<AetRow>& Table() const = 0;
  virtual void SetFontSize(int size, BOOL force);
  void OnBtCharClicked(int item);
  // Labels the buttons from first on and enables those with an entry; with
  // stopAtMissing the first missing button ends the walk.
  void Relabel(const std::vector<std::string>& table, int first, bool stopAtMissing = false);
  bool HasWindow() const { return m_pWidget != nullptr; }

  int m_nFontSize = 0;
  int m_nFirstId;
  int m_nLastId;
  size_t m_nLimit;
};

class CKanaHDlg : public CCharPageDlg {
 public:
  CKanaHDlg() : CCharPageDlg(1117, 1211, 7) {}
  const std::vector<AetRow>& Table() const override;
  int SetCharWidth(int width, BOOL apply);
  void SetKanaType(int type, BOOL apply);
  int m_nWidth = -1;
  int m_nKanaType = -1;

 protected:
  virtual const std::vector<std::string>& Labels() const;
  void Apply();
};

class CKanaVDlg : public CKanaHDlg {
 public:
  CKanaVDlg() {
    m_nFirstId = 1022;
    m_nLastId = 1116;
  }
  const std::vector<AetRow>& Table() const override;

 protected:
  const std::vector<std::string>& Labels() const override;
};

class CEisuDlg : public CCharPageDlg {
 public:
  CEisuDlg() : CCharPageDlg(1212, 1296, 3) {}
  const std::vector<AetRow>& Table() const override;
  int SetCharWidth(int width, BOOL apply);
  void SetDisposeNum(int order, BOOL apply);
  int m_nWidth = -1;
  int m_nOrder = -1;
};

// Symbols and signs: one table in two widths.
class CWidthPageDlg : public CCharPageDlg {
 public:
  CWidthPageDlg(int first, int last, const std::vector<std::string> (&tables)[2], int columns);
  const std::vector<AetRow>& Table() const override { return m_Table; }
  int SetCharWidth(int width, BOOL apply);
  int m_nWidth = -1;

 private:
  const std::vector<std::string> (&m_Tables)[2];
  std::vector<AetRow> m_Table;
};

class CKigouDlg : public CWidthPageDlg {
 public:
  CKigouDlg() : CWidthPageDlg(1297, 1386, Tables().symbols, 18) {}
};

class CPlusMinusDlg : public CWidthPageDlg {
 public:
  CPlusMinusDlg() : CWidthPageDlg(1387, 1461, Tables().signs, 15) {}
};

// Greek letters, enclosed numbers, face marks: one table, labelled once.
class CFacePageDlg : public CCharPageDlg {
 public:
  CFacePageDlg(int first, int last, size_t limit, const std::vector<std::string>& table);
  void SetButtonFace();
  BOOL m_bFacesSet = 0;

 private:
  const std::vector<std::string>& m_Labels;
};

class CGreekDlg : public CFacePageDlg {
 public:
  CGreekDlg() : CFacePageDlg(1462, 1511, 3, Tables().greek) {}
  const std::vector<AetRow>& Table() const override;
};

class CEnclosedDlg : public CFacePageDlg {
 public:
  CEnclosedDlg() : CFacePageDlg(1512, 1601, 3, Tables().enclosed) {}
  const std::vector<AetRow>& Table() const override;
  BOOL OnInitDialog() override;
  void InitConfInfo(unsigned mask) { m_nHiddenMask = mask & 0xF; }
  unsigned m_nHiddenMask = 0;
};

class CFaceDlg : public CFacePageDlg {
 public:
  CFaceDlg() : CFacePageDlg(1655, 1689, 8, Tables().faces) {}
  const std::vector<AetRow>& Table() const override;
};

// A page table: an event box holding a grid of buttons from the first id,
// the button of entry i at cell(i).
struct GridCell {
  int column, row;
};
std::vector<AetRow> GridTable(int firstId, int count, int columns, GridCell (*cell)(int));

}  // namespace QUIB_CK
