/*
 * Holds an explanation text as a block of sections, breaks it into lines for a given extent and
 * draws it in rows or in vertical columns. A line keeps its text and one attribute key per unit
 * side by side; the keys are resolved through tables kept by the block. RecalcLayout must run
 * after the text, size or direction changes, because the line counts, heights and drawing use the
 * line breaks it leaves. Measuring and drawing select the same default font first, so that their
 * results agree. A nonzero direction means rows going down, zero means columns going from right to
 * left.
 */
#include "ui/ui_expln.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "common/text_units.h"
#include "platform/windows.h"
#include "ui/ui_color.h"
#include "ui/ui_draw.h"

using quibtext::IsHighSurrogate;
using quibtext::IsLowSurrogate;

namespace {

// The face of the explanation, in the 8-bit form the fonts are named in.
const char kDefaultFace[] = "\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E";
constexpr QBCOL kBackgroundColor = static_cast<QBCOL>(34);
constexpr int kWindowTextColor = 8;

// No break after these.
constexpr WCHAR kOpening[] = {0x0028, 0x005B, 0x007B, 0x3008, 0x300A, 0x300C, 0x300E, 0x3010,
                              0x3014, 0x3016, 0x3018, 0x301A, 0xFF08, 0xFF3B, 0xFF5B, 0xFF62};
// No break before these.
constexpr WCHAR kClosing[] = {0x0029, 0x002C, 0x005D, 0x007D, 0x3001, 0x3002, 0x3009, 0x300B,
                              0x300D, 0x300F, 0x3011, 0x3015, 0x3017, 0x3019, 0x301B, 0xFF09,
                              0xFF0C, 0xFF3D, 0xFF5D, 0xFF61, 0xFF63, 0xFF64};

// Units of the character at `i`: 2 for a whole surrogate pair.
int CharUnits(const WCHAR* text, int i, int length) {
  // A lone surrogate, or a high one at the very end, counts as one unit, so loops stepping by this
  // value move forward and stay within `length`.
  return IsHighSurrogate(text[i]) && i + 1 < length && IsLowSurrogate(text[i + 1]) ? 2 : 1;
}
// -1 marks a colour as not given, which leaves 0 usable as real black.
bool Set(LONG colour) { return colour != -1; }

// A font selected into a text context for as long as the object lives,
// then deselected and deleted.
class SelectedFont {
 public:
  // A null font leaves the context as it is, which lets callers pass null when no bold is wanted.
  // Objects nest: an inner bold font puts the block's default font back when it ends.
  SelectedFont(CDHL& dhl, HANDLE font) : dhl_(dhl), font_(font) {
    if (font_) old_ = UCSSelectFont(dhl_.m_hUcsDC, font_);
  }
  ~SelectedFont() {
    if (!font_) return;
    // The old font goes back first, since a font should not be deleted while it is still selected.
    UCSSelectFont(dhl_.m_hUcsDC, old_);
    UCSDeleteFont(dhl_.m_hUcsDC, font_);
  }
  SelectedFont(const SelectedFont&) = delete;
  SelectedFont& operator=(const SelectedFont&) = delete;

 private:
  // Held by reference, so the CDHL must outlive this object; callers declare it first.
  CDHL& dhl_;
  HANDLE font_;
  HANDLE old_ = nullptr;
};

}  // namespace

CDHL::CDHL(HDC dc) : m_hDC(dc), m_hUcsDC(UCSCreateDCU(dc)) {}

// Only the text context made here is deleted; the HDC still belongs to the caller.
CDHL::~CDHL() {
  if (m_hUcsDC) UCSDeleteDCU(m_hUcsDC);
}

// ---------------------------------------------------------------------------
// Lines.

int CUIExplnLine::SetText(const WCHAR* text, const DWORD* attrs, int count) {
  if (!text || !attrs || count < 0) return 0;
  try {
    m_Text.assign(text, text + count);
    // The terminator has no entry in m_Attr. needsCR relies on it when it looks one unit past the
    // last character.
    m_Text.push_back(0);
    m_Attr.assign(attrs, attrs + count);
    m_bText = true;
  } catch (const std::bad_alloc&) {
    // A failure between the two assignments would leave text and attributes of different lengths,
    // so the line is emptied instead.
    Clear();
    return 0;
  }
  return 1;
}

int CUIExplnLine::Append(const CUIExplnLine* other) {
  if (!other) return 0;
  const int n = other->GetStringLength();
  if (n == 0) return 1;
  try {
    // This line's own terminator is dropped and the other's comes along: "AB" and "CD", each with
    // its terminator, become "ABCD" with one terminator and four attributes. The copies are
    // swapped in only when both are complete, so running out of memory leaves this line unchanged.
    std::vector<WCHAR> text(m_Text.begin(), m_Text.end() - (m_bText ? 1 : 0));
    text.insert(text.end(), other->m_Text.begin(), other->m_Text.end());
    std::vector<DWORD> attr = m_Attr;
    attr.insert(attr.end(), other->m_Attr.begin(), other->m_Attr.end());
    m_Text.swap(text);
    m_Attr.swap(attr);
    m_bText = true;
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

// True means that a break after text[index] is not allowed: an opening bracket stands there or,
// unless openingOnly is set, a closing mark follows. For "A" followed by 0x3001, index 0 gives
// true. With index at the last unit, text[index + 1] must still be readable.
bool CUIExplnLine::needsCR(const WCHAR* text, unsigned long index, unsigned long length, int openingOnly) {
  if (index >= length) return false;
  if (std::find(std::begin(kOpening), std::end(kOpening), text[index]) != std::end(kOpening)) return true;
  if (openingOnly) return false;
  return std::find(std::begin(kClosing), std::end(kClosing), text[index + 1]) != std::end(kClosing);
}

// Keeps what fits in `width` and returns the remainder as a new line. Null means that nothing was
// cut: the text fits, its first character alone is too wide, or memory ran out.
std::unique_ptr<CUIExplnLine> CUIExplnLine::Split(CDHL& dhl, int width) {
  const int length = GetStringLength();
  if (length == 0) return nullptr;
  const WCHAR* text = m_Text.data();
  int sum = 0;
  int over = -1;
  for (int i = 0; i < length;) {
    const int units = CharUnits(text, i, length);
    SIZE size{};
    UCSGetTextExtentPoint32W(dhl.m_hUcsDC, text + i, units, &size);
    sum += size.cx;
    // The walk stands on the last unit of the character.
    const int last = i + units - 1;
    if (sum > width) {
      over = last;
      break;
    }
    i += units;
  }
  if (over < 0) return nullptr;
  int cut = over;
  // `k` is the number of units that would stay. With characters 10 wide and width 35, the fourth
  // overflows, so `over` is 3 and three units are tried first; if the fourth is a closing mark,
  // two are tried. When no allowed break is found down to 2, the cut stays at `over` and the break
  // rule gives way.
  for (int k = over; k >= 2; --k) {
    if (!needsCR(text, static_cast<unsigned long>(k - 1), static_cast<unsigned long>(length), 0) &&
        !IsHighSurrogate(text[k - 1])) {
      cut = k;
      break;
    }
  }
  // A cut that would part a surrogate pair moves before it: the pair goes
  // to the next line whole, or, first on the line, keeps the line whole.
  if (cut > 0 && cut < length && IsHighSurrogate(text[cut - 1]) && IsLowSurrogate(text[cut])) --cut;
  if (cut <= 0 || cut >= length) return nullptr;
  std::unique_ptr<CUIExplnLine> rest(new (std::nothrow) CUIExplnLine(m_pSection));
  if (!rest || !rest->SetText(text + cut, m_Attr.data() + cut, length - cut)) return nullptr;
  // The line is shortened only after the remainder holds its copy, so a failed allocation above
  // loses no text.
  m_Text.resize(static_cast<size_t>(cut));
  m_Text.push_back(0);
  m_Attr.resize(static_cast<size_t>(cut));
  return rest;
}

SIZE CUIExplnLine::Extent(CDHL& dhl) const {
  SIZE size{0, 0};
  if (m_bText) UCSGetTextExtentPoint32W(dhl.m_hUcsDC, m_Text.data(), GetStringLength(), &size);
  return size;
}

int CUIExplnLine::GetLineWidth(CDHL& dhl) const { return m_bText ? Extent(dhl).cx : 0; }

int CUIExplnLine::GetLineHeight(CDHL& dhl) const { return m_bText ? Extent(dhl).cy : 0; }

int CUIExplnLine::GetAttribute(DWORD key, tagUIEXPLN_TEXTATTR* out) const {
  // Key 0 means plain text and is not looked up.
  if (key == 0 || !m_pSection || !m_pSection->GetBlock()) return 0;
  return m_pSection->GetBlock()->GetTextAttribute(key, out);
}

void CUIExplnLine::Draw(CDHL& dhl, int x, int y, int, int, int direction) const {
  const int length = GetStringLength();
  if (length == 0) return;
  // Setting a colour returns the previous one, so setting 0 and putting the result back reads the
  // current colour. That is the line colour when DrawLine has set one.
  const COLORREF defaultColor = UCSSetTextColor(dhl.m_hUcsDC, 0);
  UCSSetTextColor(dhl.m_hUcsDC, defaultColor);
  DWORD current = 0;
  const WCHAR* text = m_Text.data();
  for (int i = 0; i < length;) {
    const int units = CharUnits(text, i, length);
    // The colour changes only where the key changes. A surrogate pair takes the key of its first
    // unit.
    if (m_Attr[static_cast<size_t>(i)] != current) {
      current = m_Attr[static_cast<size_t>(i)];
      tagUIEXPLN_TEXTATTR attr{};
      const bool colored = GetAttribute(current, &attr) && Set(attr.crText);
      // An unknown key or an unset colour returns to the default, so the colour of the preceding
      // run does not carry over.
      UCSSetTextColor(dhl.m_hUcsDC, colored ? static_cast<COLORREF>(attr.crText) : defaultColor);
    }
    UCSTextOutW(dhl.m_hUcsDC, x, y, text + i, units);
    SIZE size{};
    UCSGetTextExtentPoint32W(dhl.m_hUcsDC, text + i, units, &size);
    // The extent's cx is the advance along the text in both directions; in a column it moves the
    // position down.
    if (direction) {
      x += size.cx;
    } else {
      y += size.cx;
    }
    i += units;
  }
  UCSSetTextColor(dhl.m_hUcsDC, defaultColor);
}

void CUIExplnLine::Clear() {
  m_Text.clear();
  m_Attr.clear();
  // Append reads this flag to know whether there is a terminator to drop.
  m_bText = false;
}

// ---------------------------------------------------------------------------
// Sections.

int CUIExplnSectionBase::GetAttribute(tagUIEXPLN_LINEATTR* out) const {
  if (!m_pBlock || m_dwLineAttr == 0) return 0;
  return m_pBlock->GetLineAttribute(m_dwLineAttr, out);
}

HANDLE CUIExplnSectionBase::CreateDefaultFont(CDHL& dhl, int direction, int bold) const {
  return m_pBlock ? m_pBlock->CreateDefaultFont(dhl, direction, bold) : nullptr;
}

// The new line is complete before the old ones are removed, so a failure keeps the former text.
// The result is one unbroken line until RecalcLayout splits it.
int CUIExplnSection::SetText(const WCHAR* text, const DWORD* attrs, int count) {
  std::unique_ptr<CUIExplnLine> line(new (std::nothrow) CUIExplnLine(this));
  if (!line || !line->SetText(text, attrs, count)) return 0;
  m_vecLine.clear();
  m_vecLine.push_back(std::move(line));
  return 1;
}

CUIExplnLine* CUIExplnSection::GetLine(int index) const {
  return index >= 0 && index < GetLineCount() ? m_vecLine[static_cast<size_t>(index)].get() : nullptr;
}

void CUIExplnSection::RecalcLayout(CDHL& dhl, int width, int direction) {
  if (m_vecLine.empty()) return;
  // Earlier breaks are undone first, so the section can be laid out again for a wider or narrower
  // extent. If an append fails, the remaining lines stay as they are and no text is lost.
  while (m_vecLine.size() > 1) {
    if (!m_vecLine[0]->Append(m_vecLine[1].get())) return;
    m_vecLine.erase(m_vecLine.begin() + 1);
  }
  tagUIEXPLN_LINEATTR attr{};
  const bool styled = GetAttribute(&attr) != 0;
  // The margins reduce the room along the text: width 200 with nLeft 10 and nRight 20 leaves 170.
  if (styled) width -= attr.nLeft + attr.nRight;
  // Breaks are measured in bold when the section is drawn in bold, because the character widths
  // may differ.
  SelectedFont bold(dhl, styled && attr.bBold ? CreateDefaultFont(dhl, direction, 1) : nullptr);
  // The vector grows while it is walked: each remainder is appended and is the next line to split.
  // A cut leaves at least one unit behind, so the remainders get shorter and the loop ends.
  for (size_t i = 0; i < m_vecLine.size(); ++i) {
    std::unique_ptr<CUIExplnLine> rest = m_vecLine[i]->Split(dhl, width);
    if (!rest) break;
    m_vecLine.push_back(std::move(rest));
  }
}

int CUIExplnSection::GetLineHeight(CDHL& dhl, int index, int direction) {
  const CUIExplnLine* line = GetLine(index);
  if (!line) return 0;
  tagUIEXPLN_LINEATTR attr{};
  if (!GetAttribute(&attr)) return line->GetLineHeight(dhl);
  SelectedFont bold(dhl, attr.bBold ? CreateDefaultFont(dhl, direction, 1) : nullptr);
  // nTop and nBottom are added to every line of the section, not just the first and last. In
  // vertical text the result is the column's width.
  return line->GetLineHeight(dhl) + attr.nTop + attr.nBottom;
}

void CUIExplnSection::DrawLine(CDHL& dhl, int index, int x, int y, int w, int h, int direction) {
  const CUIExplnLine* line = GetLine(index);
  if (!line) return;
  tagUIEXPLN_LINEATTR attr{};
  if (!GetAttribute(&attr)) {
    line->Draw(dhl, x, y, w, h, direction);
    return;
  }
  if (Set(attr.crBackStart) && Set(attr.crBackEnd)) {
    // In rows (x, y) is the top left corner of the line; in columns it is the top right, so the
    // box extends to the left of x. The background is painted before the margins are applied and
    // covers them too.
    const RECT back = direction ? RECT{x, y, x + w, y + h} : RECT{x - w, y, x, y + h};
    DrawGradation(dhl.m_hDC, static_cast<COLORREF>(attr.crBackStart), static_cast<COLORREF>(attr.crBackEnd),
                  direction ? 0 : 1, &back);
  }
  // Only the section's first line has the rule: one pixel just above the row, or just right of the
  // column.
  if (index == 0 && Set(attr.crRuleStart) && Set(attr.crRuleEnd)) {
    const RECT rule = direction ? RECT{x, y - 1, x + w, y} : RECT{x, y, x + 1, y + h};
    DrawGradation(dhl.m_hDC, static_cast<COLORREF>(attr.crRuleStart), static_cast<COLORREF>(attr.crRuleEnd),
                  direction ? 0 : 1, &rule);
  }
  const COLORREF oldColor = UCSSetTextColor(dhl.m_hUcsDC, 0);
  // The line colour becomes the context's colour, which Draw then takes as the default for runs
  // without their own.
  UCSSetTextColor(dhl.m_hUcsDC, Set(attr.crText) ? static_cast<COLORREF>(attr.crText) : oldColor);
  {
    SelectedFont bold(dhl, attr.bBold ? CreateDefaultFont(dhl, direction, 1) : nullptr);
    if (direction) {
      x += attr.nLeft;
      y += attr.nTop;
      w -= attr.nLeft + attr.nRight;
    } else {
      // The margins turn with the text: nTop moves the column left from its right edge, and nLeft
      // moves the start of the text down.
      x -= attr.nTop;
      y += attr.nLeft;
      h -= attr.nLeft + attr.nRight;
    }
    line->Draw(dhl, x, y, w, h, direction);
  }
  UCSSetTextColor(dhl.m_hUcsDC, oldColor);
}

int CUIExplnSection::GetTextLength() const {
  int n = 0;
  for (const auto& line : m_vecLine) n += line->GetStringLength();
  return n;
}

// `out` must have room for GetTextLength() units and the terminator. Lines are joined with nothing
// between them, so breaks made by the layout do not appear in the result.
int CUIExplnSection::GetText(WCHAR* out) const {
  int n = 0;
  for (const auto& line : m_vecLine) {
    const int length = line->GetStringLength();
    if (length) std::memcpy(out + n, line->GetText(), static_cast<size_t>(length) * sizeof(WCHAR));
    n += length;
  }
  out[n] = 0;
  return n;
}

// A separator is as high as a space in the selected font; its attribute's nTop and nBottom are not
// added.
int CUIExplnSeparator::GetLineHeight(CDHL& dhl, int, int) {
  SIZE size{0, 0};
  UCSGetTextExtentPoint32W(dhl.m_hUcsDC, u" ", 1, &size);
  return size.cy;
}

void CUIExplnSeparator::DrawLine(CDHL& dhl, int index, int x, int y, int w, int h, int direction) {
  tagUIEXPLN_LINEATTR attr{};
  if (!GetAttribute(&attr)) attr = tagUIEXPLN_LINEATTR{};
  // The edge runs through the middle of the line: with a height of 16 it is drawn 8 pixels in.
  // nLeft and nRight shorten it at its two ends.
  const int half = GetLineHeight(dhl, index, direction) / 2;
  if (direction) {
    RECT edge{x + attr.nLeft, y + half, x + w - attr.nRight, y + half + 1};
    DrawEdge(dhl.m_hDC, &edge, EDGE_ETCHED, BF_BOTTOM);
  } else {
    RECT edge{x - half - 1, y + attr.nLeft, x - half, y + h - attr.nRight};
    DrawEdge(dhl.m_hDC, &edge, EDGE_ETCHED, BF_LEFT);
  }
}

// ---------------------------------------------------------------------------
// The block.

CUIExplnBlock::CUIExplnBlock() {
  std::memset(&m_lfDefault, 0, sizeof m_lfDefault);
  // A negative height asks for the character height rather than the cell height.
  m_lfDefault.lfHeight = -14;
  m_lfDefault.lfWeight = 400;
  m_lfDefault.lfCharSet = SHIFTJIS_CHARSET;
  std::strcpy(m_lfDefault.lfFaceName, kDefaultFace);
}

CUIExplnBlock::~CUIExplnBlock() { Clear(); }

void CUIExplnBlock::SetDispStartLine(int line) {
  // A line outside the text is ignored and the former start stays.
  if (line >= 0 && line < GetLineCount()) m_nDispStartLine = line;
}

HANDLE CUIExplnBlock::CreateDefaultFont(CDHL& dhl, int direction, int bold) const {
  LOGFONTA font = m_lfDefault;
  font.lfWeight = bold ? 700 : 400;
  // Windows marks the vertical form of a font with a leading '@' in its face name. The name is
  // adjusted in a local copy, so m_lfDefault serves both directions.
  const bool vertical = font.lfFaceName[0] == '@';
  if (direction) {
    font.lfEscapement = font.lfOrientation = 0;
    if (vertical) std::memmove(font.lfFaceName, font.lfFaceName + 1, sizeof font.lfFaceName - 1);
  } else {
    // The angle is in tenths of a degree: 270 degrees makes the text run downwards.
    font.lfEscapement = font.lfOrientation = 2700;
    if (!vertical) {
      // The name moves up one byte to make room for '@', and the last byte is set to zero so that
      // even a name of full length stays terminated.
      std::memmove(font.lfFaceName + 1, font.lfFaceName, sizeof font.lfFaceName - 2);
      font.lfFaceName[0] = '@';
      font.lfFaceName[sizeof font.lfFaceName - 1] = 0;
    }
  }
  return UCSCreateFontIndirect(dhl.m_hUcsDC, &font);
}

int CUIExplnBlock::AddSection(std::unique_ptr<CUIExplnSectionBase> section) {
  // Connecting gives the section its way to the block's attribute tables and default font. The
  // block owns the section from here on, and the result is its index.
  section->Connect(this);
  m_vecSection.push_back(std::move(section));
  return GetSectionCount() - 1;
}

CUIExplnSectionBase* CUIExplnBlock::GetSection(int index) const {
  return index >= 0 && index < GetSectionCount() ? m_vecSection[static_cast<size_t>(index)].get() : nullptr;
}

int CUIExplnBlock::GetLineCount() const {
  int n = 0;
  for (const auto& section : m_vecSection) n += section->GetLineCount();
  return n;
}

// Visits the lines of all sections in order with their heights until `step` returns false. Heights
// depend on the selected font, so callers select the default font first.
template <typename Step>
void CUIExplnBlock::ForEachLine(CDHL& dhl, Step step) {
  for (const auto& section : m_vecSection) {
    for (int i = 0; i < section->GetLineCount(); ++i) {
      if (!step(*section, i, section->GetLineHeight(dhl, i, m_nDrawDirection))) return;
    }
  }
}

int CUIExplnBlock::GetDispLineCount(HDC dc, int start) {
  CDHL dhl(dc);
  SelectedFont font(dhl, CreateDefaultFont(dhl, m_nDrawDirection, 0));
  int line = 0, fitted = 0, rest = StackExtent();
  ForEachLine(dhl, [&](CUIExplnSectionBase&, int, int height) {
    if (line++ < start) return true;
    // A line that fits exactly still counts. With an extent of 100 and lines of 30, three fit and
    // the fourth leaves -20, which ends the walk.
    rest -= height;
    if (rest < 0) return false;
    ++fitted;
    return true;
  });
  return fitted;
}

int CUIExplnBlock::GetLastDispStartLine(HDC dc) {
  CDHL dhl(dc);
  SelectedFont font(dhl, CreateDefaultFont(dhl, m_nDrawDirection, 0));
  std::vector<int> heights;
  ForEachLine(dhl, [&](CUIExplnSectionBase&, int, int height) {
    heights.push_back(height);
    return true;
  });
  const int total = static_cast<int>(heights.size());
  int fitted = 0, rest = StackExtent();
  // Counts whole lines back from the end. Heights 40, 30, 30, 50 in an extent of 100 fit the last
  // two, so the answer is 2. A last line too large for the view is still its own start; an empty
  // block gives -1, which SetDispStartLine ignores.
  for (int i = total - 1; i >= 0; --i) {
    rest -= heights[static_cast<size_t>(i)];
    if (rest < 0) break;
    ++fitted;
  }
  return fitted == 0 ? total - 1 : total - fitted;
}

void CUIExplnBlock::GetMaxBlockSize(HDC dc, SIZE* size) {
  CDHL dhl(dc);
  SelectedFont font(dhl, CreateDefaultFont(dhl, m_nDrawDirection, 0));
  int sum = 0;
  ForEachLine(dhl, [&](CUIExplnSectionBase&, int, int height) {
    sum += height;
    return true;
  });
  *size = m_sizeBlock;
  // Only the size across the lines is replaced by the sum; along them the block's own size stays.
  if (m_nDrawDirection) {
    size->cy = sum;
  } else {
    size->cx = sum;
  }
}

void CUIExplnBlock::RecalcLayout(HDC dc) {
  CDHL dhl(dc);
  SelectedFont font(dhl, CreateDefaultFont(dhl, m_nDrawDirection, 0));
  // Lines run along the width in rows and along the height in columns, so that side limits them.
  const int extent = m_nDrawDirection ? m_sizeBlock.cx : m_sizeBlock.cy;
  for (const auto& section : m_vecSection) section->RecalcLayout(dhl, extent, m_nDrawDirection);
}

void CUIExplnBlock::Draw(HDC dc, RECT rect) {
  CDHL dhl(dc);
  // Both contexts are made transparent so that text leaves the fill and the gradations visible
  // behind it.
  SetBkMode(dc, TRANSPARENT);
  UCSSetBkMode(dhl.m_hUcsDC, TRANSPARENT);
  HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(CUIColor::QuibColorToRGB(kBackgroundColor)));
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
  SelectedFont font(dhl, CreateDefaultFont(dhl, m_nDrawDirection, 0));
  const COLORREF oldColor = UCSSetTextColor(dhl.m_hUcsDC, GetSysColor(kWindowTextColor));
  int line = 0;
  int x = m_nDrawDirection ? rect.left : rect.right;
  int y = rect.top;
  ForEachLine(dhl, [&](CUIExplnSectionBase& section, int index, int height) {
    if (line++ < m_nDispStartLine) return true;
    if (m_nDrawDirection) {
      section.DrawLine(dhl, index, x, y, rect.right - rect.left, height, 1);
      y += height;
      // Drawing goes on while the next line starts inside the rectangle, so a last line that fits
      // only in part is drawn too, although GetDispLineCount does not count it.
      return y < rect.bottom;
    }
    // A column's thickness is passed as its width, and the rectangle's full height as its length.
    section.DrawLine(dhl, index, x, y, height, rect.bottom - rect.top, 0);
    x -= height;
    return x > rect.left;
  });
  UCSSetTextColor(dhl.m_hUcsDC, oldColor);
}

int CUIExplnBlock::SetLineAttribute(const tagUIEXPLN_LINEATTR* attr) {
  for (tagUIEXPLN_LINEATTR& stored : m_vecLineAttr) {
    // A key has one entry at most: setting it again replaces the stored values. GetLineAttribute
    // relies on this when it stops at the first match.
    if (stored.dwKey == attr->dwKey) {
      stored = *attr;
      return 1;
    }
  }
  try {
    m_vecLineAttr.push_back(*attr);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

int CUIExplnBlock::SetTextAttribute(const tagUIEXPLN_TEXTATTR* attr) {
  for (tagUIEXPLN_TEXTATTR& stored : m_vecTextAttr) {
    if (stored.dwKey == attr->dwKey) {
      stored = *attr;
      return 1;
    }
  }
  try {
    m_vecTextAttr.push_back(*attr);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

int CUIExplnBlock::GetLineAttribute(DWORD key, tagUIEXPLN_LINEATTR* out) const {
  for (const tagUIEXPLN_LINEATTR& stored : m_vecLineAttr) {
    // Without a match `out` is not written, so callers must check the result or fill it
    // beforehand.
    if (static_cast<DWORD>(stored.dwKey) == key) {
      *out = stored;
      return 1;
    }
  }
  return 0;
}

int CUIExplnBlock::GetTextAttribute(DWORD key, tagUIEXPLN_TEXTATTR* out) const {
  for (const tagUIEXPLN_TEXTATTR& stored : m_vecTextAttr) {
    if (stored.dwKey == key) {
      *out = stored;
      return 1;
    }
  }
  return 0;
}

// Also returns to the first line and to rows; the block size and the default font are kept.
void CUIExplnBlock::Clear() {
  m_vecSection.clear();
  m_vecLineAttr.clear();
  m_vecTextAttr.clear();
  m_nDispStartLine = 0;
  m_nDrawDirection = 1;
}
