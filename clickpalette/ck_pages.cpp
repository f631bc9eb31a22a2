/*
 * Lays out the character pages as grids of buttons, labels them from tables and turns a click into
 * text for the palette dialog. GridTable makes blank buttons with consecutive ids, and Relabel
 * writes table entry i on the button first + i. A click reads the label back and hands it to the
 * parent, so the label itself is the data. Cell functions, id ranges and label tables therefore
 * have to agree on one order. The setters record their new state first and touch buttons only when
 * the window exists.
 */
#include <algorithm>
#include <cstring>

#include "clickpalette/ck_char.h"
#include "clickpalette/ck_dialog.h"
#include "clickpalette/mf_ctrl.h"

namespace QUIB_CK {

namespace {

GridCell ByColumn5(int i) { return {i / 5, i % 5}; }

// The first 75 buttons form three blocks of 5 x 5 read along the rows; the last 20 fill columns 15
// to 18, four to a row. Index 27 lands in column 7, row 0, and index 94 in column 18, row 4.
GridCell KanaHorizontal(int i) {
  if (i < 75) return {(i / 25) * 5 + i % 5, (i % 25) / 5};
  int k = i - 75;
  return {15 + k % 4, k / 4};
}

// Index 65 opens column 13, where the numerals begin; its id is 1212 + 65 = 1277, the base used
// when numerals are relabelled.
GridCell Alphanumeric(int i) { return i < 65 ? GridCell{i / 5, i % 5} : GridCell{13 + (i - 65) / 5, (i - 65) % 5}; }

// Blocks of 20, 20, 25 and 25 buttons, 4, 4, 5 and 5 columns wide, make up the 18 columns.
// CEnclosedDlg::OnInitDialog hides by the same blocks.
GridCell Enclosed(int i) {
  if (i < 20) return {i % 4, i / 4};
  if (i < 40) return {4 + (i - 20) % 4, (i - 20) / 4};
  if (i < 65) return {8 + (i - 40) % 5, (i - 40) / 5};
  return {13 + (i - 65) % 5, (i - 65) / 5};
}

}  // namespace

std::vector<AetRow> GridTable(int firstId, int count, int columns, GridCell (*cell)(int)) {
  std::vector<AetRow> rows = {AetRow(1, kKindPage), AetRow(2, kKindTable).P(1, 5).P(2, columns).P(3, 1)};
  for (int i = 0; i < count; ++i) {
    GridCell c = cell(i);
    int id = firstId + i;
    rows.push_back(AetRow(3, kKindButton, id)
                       .Text("")
                       .Flags(kAetLiteral | 0x1000000)
                       .M(7, c.column, c.column + 1, c.row, c.row + 1)
                       .Bind(21, id));
  }
  rows.push_back(AetFooter());
  return rows;
}

// The size is in Pango's own units, not points; 0 means there is no font to ask.
int GetWindowFontSize(GtkWidget* widget) {
  if (!widget || !widget->style || !widget->style->font_desc) return 0;
  return pango_font_description_get_size(widget->style->font_desc);
}

// The size is worked out from the window's font rather than the button's, so repeated calls do not
// double it again. The end id is exclusive, and an end not above first means one button.
int SetWidgetFontSize(int size, CWnd* window, int first, int end) {
  if (!window || !window->m_pWidget) return 0;
  PangoFontDescription* font = pango_font_description_copy(window->m_pWidget->style->font_desc);
  if (size == kLargeFont) pango_font_description_set_size(font, pango_font_description_get_size(font) * 2);
  int result = 1;
  if (end <= first) end = first + 1;
  for (int id = first; id < end; ++id) {
    CWnd* item = window->GetDlgItem(id);
    // The font goes on the label inside the button, because modifying the button's own font does
    // not reach its child.
    GtkWidget* child = item && item->m_pWidget && GTK_IS_BIN(item->m_pWidget) ? GTK_BIN(item->m_pWidget)->child : nullptr;
    if (!child) {
      // An id with no control is skipped quietly; a control without a child makes the result 0,
      // but the rest are still done.
      if (item) result = 0;
      continue;
    }
    gtk_widget_modify_font(child, font);
  }
  pango_font_description_free(font);
  return result;
}

CCharPageDlg::CCharPageDlg(int first, int last, size_t limit)
    : m_nFirstId(first), m_nLastId(last), m_nLimit(limit) {}

LRESULT CCharPageDlg::XVWindowProc(UINT message, WPARAM first, LPARAM second) {
  return XWindowProc(message, first, second);
}

LRESULT CCharPageDlg::XWindowProc(UINT message, WPARAM first, LPARAM second) {
  int id = static_cast<int>(first & 0xFFFF);
  // The low word carries the control id and the high word the notification code, 0 for a click.
  // Ids outside this page's range go on to CDialog.
  if (message == WM_COMMAND && (first >> 16) == 0 && id >= m_nFirstId && id <= m_nLastId) {
    OnBtCharClicked(id);
    return 0;
  }
  return CDialog::XWindowProc(message, first, second);
}

// With force the font is applied again at an unchanged size, which the width switches need after
// relabelling.
void CCharPageDlg::SetFontSize(int size, BOOL force) {
  bool changed = size != m_nFontSize;
  m_nFontSize = size;
  if (HasWindow() && (changed || force)) SetWidgetFontSize(size, this, m_nFirstId, m_nLastId + 1);
}

void CCharPageDlg::OnBtCharClicked(int item) {
  char label[16];
  // One byte is added for the NUL, and the buffer caps a label at 15 bytes whatever the page's
  // limit.
  size_t limit = std::min(m_nLimit + 1, sizeof label);
  if (GetDlgItemText(item, label, static_cast<int>(limit)) == 0 || !label[0]) return;
  // A label is read whole characters at a time, so a cut never splits one.
  if (CKMAN_Dialog* parent = dynamic_cast<CKMAN_Dialog*>(GetParent())) parent->PutCharacters(label);
}

// An empty entry blanks its button and disables it; a later table with text there enables it
// again. With stopAtMissing the first absent id ends the run, otherwise it is passed over.
void CCharPageDlg::Relabel(const std::vector<std::string>& table, int first, bool stopAtMissing) {
  for (size_t i = 0; i < table.size(); ++i) {
    CWnd* button = GetDlgItem(first + static_cast<int>(i));
    if (!button) {
      if (stopAtMissing) return;
      continue;
    }
    button->SetWindowText(table[i].c_str());
    button->EnableWindow(!table[i].empty());
  }
}

// --- kana ---------------------------------------------------------------------

const std::vector<AetRow>& CKanaHDlg::Table() const {
  // Built on the first call and shared by later ones; 95 buttons fill 19 columns of 5, ids 1117 to
  // 1211.
  static const std::vector<AetRow> table = GridTable(1117, 95, 19, KanaHorizontal);
  return table;
}

const std::vector<AetRow>& CKanaVDlg::Table() const {
  static const std::vector<AetRow> table = GridTable(1022, 95, 19, ByColumn5);
  return table;
}

const std::vector<std::string>& CKanaHDlg::Labels() const {
  return Tables().kanaH[m_nKanaType == 1 ? 1 : 0][m_nWidth == kHalfWidth ? 0 : 1];
}

const std::vector<std::string>& CKanaVDlg::Labels() const {
  return Tables().kanaV[m_nKanaType == 1 ? 1 : 0][m_nWidth == kHalfWidth ? 0 : 1];
}

void CKanaHDlg::Apply() { Relabel(Labels(), m_nFirstId, true); }

// The width is recorded even when nothing is redrawn, and the previous one is returned so that a
// caller can restore it.
int CKanaHDlg::SetCharWidth(int width, BOOL apply) {
  int previous = m_nWidth;
  m_nWidth = width;
  if (apply && HasWindow() && width != previous) {
    Apply();
    SetFontSize(m_nFontSize, TRUE);
  }
  return previous;
}

void CKanaHDlg::SetKanaType(int type, BOOL apply) {
  int previous = m_nKanaType;
  m_nKanaType = type;
  if (apply && HasWindow() && type != previous) Apply();
}

// --- alphanumerics --------------------------------------------------------------

const std::vector<AetRow>& CEisuDlg::Table() const {
  static const std::vector<AetRow> table = GridTable(1212, 85, 17, Alphanumeric);
  return table;
}

int CEisuDlg::SetCharWidth(int width, BOOL apply) {
  int previous = m_nWidth;
  m_nWidth = width;
  if (apply && HasWindow() && width != previous) {
    int w = width == kHalfWidth ? 0 : 1;
    Relabel(Tables().letters[w], 1212);
    // Numerals depend on both width and order, so a width change has to keep the current order
    // when it picks their table.
    Relabel(Tables().numerals[w][m_nOrder == kDescending ? 1 : 0], 1277);
    SetFontSize(m_nFontSize, TRUE);
  }
  return previous;
}

void CEisuDlg::SetDisposeNum(int order, BOOL apply) {
  int previous = m_nOrder;
  m_nOrder = order;
  if (apply && HasWindow() && order != previous) {
    Relabel(Tables().numerals[m_nWidth == kHalfWidth ? 0 : 1][order == kDescending ? 1 : 0], 1277);
  }
}

// --- symbols and signs ------------------------------------------------------------

CWidthPageDlg::CWidthPageDlg(int first, int last, const std::vector<std::string> (&tables)[2], int columns)
    : CCharPageDlg(first, last, 3), m_Tables(tables),
      m_Table(GridTable(first, last - first + 1, columns, ByColumn5)) {}

int CWidthPageDlg::SetCharWidth(int width, BOOL apply) {
  int previous = m_nWidth;
  m_nWidth = width;
  if (apply && HasWindow() && width != previous) {
    Relabel(m_Tables[width == kHalfWidth ? 0 : 1], m_nFirstId);
    SetFontSize(m_nFontSize, TRUE);
  }
  return previous;
}

// --- Greek, enclosed, face marks -----------------------------------------------------

CFacePageDlg::CFacePageDlg(int first, int last, size_t limit, const std::vector<std::string>& table)
    : CCharPageDlg(first, last, limit), m_Labels(table) {}

void CFacePageDlg::SetButtonFace() {
  // Without a window the flag stays clear, so a later call can still label the buttons; after that
  // the labels are not written again.
  if (m_bFacesSet || !HasWindow()) return;
  Relabel(m_Labels, m_nFirstId);
  m_bFacesSet = 1;
}

const std::vector<AetRow>& CGreekDlg::Table() const {
  static const std::vector<AetRow> table = GridTable(1462, 50, 10, ByColumn5);
  return table;
}

const std::vector<AetRow>& CEnclosedDlg::Table() const {
  static const std::vector<AetRow> table = GridTable(1512, 90, 18, Enclosed);
  return table;
}

const std::vector<AetRow>& CFaceDlg::Table() const {
  static const std::vector<AetRow> table = GridTable(1655, 35, 7, ByColumn5);
  return table;
}

BOOL CEnclosedDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Groups of buttons the configuration hides.
  static const int kGroups[4][2] = {{1512, 1531}, {1532, 1551}, {1552, 1576}, {1577, 1601}};
  for (int bit = 0; bit < 4; ++bit) {
    // Bit n hides group n: a mask of 5 hides 1512 to 1531 and 1552 to 1576.
    if (!(m_nHiddenMask & (1u << bit))) continue;
    for (int id = kGroups[bit][0]; id <= kGroups[bit][1]; ++id) {
      if (CWnd* button = GetDlgItem(id)) button->ShowWindow(0);
    }
  }
  return 0;
}

}  // namespace QUIB_CK
