// The comment window's pages: the fonts of a pass, the layout pass that
// cuts the items into rows and pages and sizes the window, the line-break
// rule, and the painting through the cached image.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/text_units.h"
#include "platform/imm.h"
#include "platform/windows.h"
#include "shell/menu_keys.h"
#include "ui/cand_accessor.h"
#include "ui/homonym_wnd.h"
#include "ui/tip_place.h"
#include "ui/tool_tip.h"
#include "ui/ui_cmnt_wnd.h"
#include "ui/ui_color.h"
#include "ui/ui_draw.h"
#include "ui/ui_layout_panel.h"
#include "ui/ui_placement.h"
#include "ui/ui_wnd.h"
#include "platform/ucs_width.h"

using quibtext::IsHighSurrogate;
using quibtext::IsLowSurrogate;

namespace {

// Half-width katakana middle dots stand in for the ellipsis; the array ends in a null, so the
// length constant beside it counts three units and leaves the terminator out.
const WCHAR kEllipsis[] = {0xFF65, 0xFF65, 0xFF65, 0};  // "･･･"
constexpr int kEllipsisLength = 3;
// Sample ideograph measured for the height of a text row and for the width of the column by which
// comment rows are set in.
constexpr WCHAR kLeadChar = 0x5408;

// A null text or a length of 0 gives false, so callers need not test an empty string before they
// choose a font.
bool HasHigh(const WCHAR* text, int length) {
  for (int i = 0; text && i < length; ++i) {
    if (IsHighSurrogate(text[i])) return true;
  }
  return false;
}

COLORREF Palette(int n) { return CUIColor::QuibColorToRGB(static_cast<QBCOL>(n)); }

// Length of the unit that starts at i (a surrogate pair is one unit).
int UnitAt(const WCHAR* text, int i, int length) {
  // A high surrogate without its low half, or one at the very end, counts as a unit of 1, so a
  // scan moves on even through broken text.
  return i + 1 < length && IsHighSurrogate(text[i]) && IsLowSurrogate(text[i + 1]) ? 2 : 1;
}
// Start of the unit that ends just before `end`.
int UnitBefore(const WCHAR* text, int end) {
  // Needs end >= 1. For a text ending in a surrogate pair and end = 5 the result is 3, otherwise
  // 4, so a cut cannot split a pair.
  return end >= 2 && IsLowSurrogate(text[end - 1]) && IsHighSurrogate(text[end - 2]) ? end - 2
                                                                                     : end - 1;
}

bool IsOpening(WCHAR c) {
  static const WCHAR marks[] = {0x0028, 0x005B, 0x007B, 0x3008, 0x300A, 0x300C, 0x300E, 0x3010,
                                0x3014, 0x3016, 0x3018, 0x301A, 0xFF08, 0xFF3B, 0xFF5B, 0xFF62};
  return std::find(std::begin(marks), std::end(marks), c) != std::end(marks);
}
bool IsClosing(WCHAR c) {
  static const WCHAR marks[] = {0x0029, 0x002C, 0x005D, 0x007D, 0x3001, 0x3002, 0x3009, 0x300B,
                                0x300D, 0x300F, 0x3011, 0x3015, 0x3017, 0x3019, 0x301B, 0xFF09,
                                0xFF0C, 0xFF3D, 0xFF5D, 0xFF61, 0xFF63, 0xFF64};
  return std::find(std::begin(marks), std::end(marks), c) != std::end(marks);
}

bool SystemFace(const char* face) {
  return !std::strcmp(face, "System") || !std::strcmp(face, "@System") || !std::strcmp(face, "FixedSys") ||
         !std::strcmp(face, "@FixedSys");
}

}  // namespace

// One set coordinate is enough to count as a fixed position; both have to hold kPosUnset for the
// window to be placed by the candidate window.
bool CUICmntWnd::HasFixedPos() const { return m_ptFixed.x != kPosUnset || m_ptFixed.y != kPosUnset; }

// Moves each channel of the text colour towards the target, scaled by the distance d between text
// and background. With black text on a white background the target 255 (red) gives red 0 + 255 *
// 255 / 255 = 255 and leaves green and blue at 0. Where the text is lighter than the background,
// the target channel is inverted first.
COLORREF compute_color(COLORREF target, COLORREF text, COLORREF background) {
  COLORREF result = 0;
  for (int k = 0; k < 3; ++k) {
    int a = static_cast<int>(target >> (8 * k) & 0xFF);
    const int t = static_cast<int>(text >> (8 * k) & 0xFF), b = static_cast<int>(background >> (8 * k) & 0xFF);
    int d;
    if (t > b) {
      d = t - b;
      a = 255 - a;
    } else {
      d = b - t;
    }
    // The quotient is at most the distance between a and t because d <= 255, so the value stays
    // between the two and fits a byte.
    const int byte = a > t ? t + d * (a - t) / 255 : t - d * (t - a) / 255;
    result |= static_cast<COLORREF>(byte & 0xFF) << (8 * k);
  }
  // The comparison is on the whole colour, not by channel. Black text on white with a black target
  // lands on the text colour again, and the branch then gives 127 in each channel.
  if (result == background || result == text) {
    // Too close to tell apart: half the distance of text and background.
    result = 0;
    for (int k = 0; k < 3; ++k) {
      const int t = static_cast<int>(text >> (8 * k) & 0xFF), b = static_cast<int>(background >> (8 * k) & 0xFF);
      result |= static_cast<COLORREF>(std::abs(t - b) / 2) << (8 * k);
    }
  }
  return result;
}

// Tells whether a row may not end after text[index]: 1 for an opening bracket there or a closing
// mark right after it. An index outside the text gives 0. With openingOnly the following character
// is not looked at, for text that will be followed by something else, such as the dots.
int CUICmntWnd::needsCR(const WCHAR* text, int index, int length, int openingOnly) {
  if (!text || index < 0 || index >= length) return 0;
  if (IsOpening(text[index])) return 1;
  if (openingOnly) return 0;
  return index + 1 < length && IsClosing(text[index + 1]) ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Fonts.

void CUICmntWnd::makeFonts(HUCSDC dc, Fonts* fonts) {
  *fonts = Fonts{};
  // The surrogate fonts come from the input context's own font. Without a context, or with a
  // system face, they stay null and fontFor falls back to the normal pair.
  HIMC context = GetContext();
  if (INPUTCONTEXT* input = context ? ImmLockIMC(context) : nullptr) {
    LOGFONTA font = input->lfFont.A;
    if (!SystemFace(font.lfFaceName)) {
      // A negative height asks GDI for the character height rather than the cell height, and width
      // 0 lets it pick the width that suits the face.
      font.lfHeight = -14;
      font.lfWidth = 0;
      fonts->surrogate = createMagnifiedFont(dc, font);
      font.lfWeight = 700;
      fonts->surrogateBold = createMagnifiedFont(dc, font);
    }
    ImmUnlockIMC(context);
  }
  LOGFONTA font{};
  bool have = false;
  if (NONCLIENTMETRICSA* metrics = GetSysInfos()) {
    font = metrics->lfStatusFont;
    have = true;
  } else if (HFONT fallback = CreateDefFontIndirect()) {
    // Only the description of the fallback font is needed, so the font itself can be deleted as
    // soon as it is read.
    have = GetObject(fallback, sizeof font, &font) != 0;
    DeleteObject(fallback);
  }
  // With no description to build on, both handles come from the text layer's default; the vertical
  // settings below are skipped.
  if (!have) {
    fonts->text = UCSCreateFontIndirect(dc, nullptr);
    fonts->bold = UCSCreateFontIndirect(dc, nullptr);
    return;
  }
  font.lfHeight = -14;
  font.lfWidth = 0;
  if (m_bVertical) {
    // The angle is in tenths of a degree: 2700 turns the baseline by 270 degrees so that text runs
    // downwards. The "@" face added below turns the ideographs so that they stand upright in such
    // a column.
    font.lfEscapement = font.lfOrientation = 2700;
    if (font.lfFaceName[0] != '@') {
      std::string face = std::string("@") + font.lfFaceName;
      // The name with its "@" may be one character too long for the field. A name of 31 characters
      // grows to 32 and is cut to 31, which leaves room for the terminator.
      face.resize(std::min(face.size(), sizeof font.lfFaceName - 1));
      std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
      std::memcpy(font.lfFaceName, face.c_str(), face.size());
    }
  }
  fonts->text = createMagnifiedFont(dc, font);
  font.lfWeight = 700;
  fonts->bold = createMagnifiedFont(dc, font);
}

// The caller must first select its old font back, since a font still selected into the context
// must not be deleted. Clearing the struct makes a second call harmless.
void CUICmntWnd::deleteFonts(HUCSDC dc, Fonts* fonts) {
  for (HANDLE f : {fonts->text, fonts->bold, fonts->surrogate, fonts->surrogateBold}) {
    if (f) UCSDeleteFont(dc, f);
  }
  *fonts = Fonts{};
}

// One high surrogate switches the whole text to the surrogate font, so a string is measured and
// drawn with a single font. The bold surrogate font is made together with the plain one, so
// testing the plain one covers both.
HANDLE CUICmntWnd::fontFor(const Fonts& fonts, bool bold, const WCHAR* text, int length) const {
  if (HasHigh(text, length) && fonts.surrogate) return bold ? fonts.surrogateBold : fonts.surrogate;
  return bold ? fonts.bold : fonts.text;
}

// The size is cleared before the early return, so callers that ignore the result read a width and
// height of 0 for empty text.
int CUICmntWnd::measure(HUCSDC dc, const WCHAR* text, int length, const WORD* attributes, SIZE* size) {
  *size = SIZE{0, 0};
  if (!text || length <= 0) return 0;
  return UICmnt_GetTextExtentPoint32W(dc, text, length, size, attributes) ? 1 : 0;
}

int CUICmntWnd::textHeight(HUCSDC dc) {
  SIZE size{};
  const WCHAR lead = kLeadChar;
  measure(dc, &lead, 1, nullptr, &size);
  return size.cy;
}

// ---------------------------------------------------------------------------
// Rows.

std::vector<int> CUICmntWnd::cutRows(HUCSDC dc, const WCHAR* text, int length, int room, int lead, bool drawing) {
  std::vector<int> starts;
  int start = 0;
  while (start < length) {
    starts.push_back(start);
    int end = start;
    while (end < length) {
      const int next = end + UnitAt(text, end, length);
      SIZE size{};
      // The whole prefix is measured again for each added unit rather than summing unit widths, so
      // the width compared is that of the row as one string.
      measure(dc, text + start, next - start, nullptr, &size);
      if (lead + size.cx > room && end > start) break;
      end = next;
      if (lead + size.cx > room) break;  // a single unit wider than the room keeps its row
    }
    if (end < length) {
      // A row does not end on an opening bracket nor before a closing mark.
      const int tries = drawing ? 5 : 1;
      // Each try moves one unit down to the next row. Drawing may move up to five, the layout pass
      // one; both stop early when the row would become too short.
      for (int t = 0; t < tries && end > start; ++t) {
        const int last = UnitBefore(text, end);
        if (!needsCR(text, last, length, 0)) break;
        const int kept = last - start;
        const bool pair =
            UnitAt(text, last, length) == 2 || (last > start && IsLowSurrogate(text[last - 1]));
        // `kept` is what the row would still hold in UTF-16 units. The drawing minimum is 3, or 4
        // when a surrogate pair is at the cut, as a pair takes two units. The layout minimum is 2.
        // Either way the row keeps some text, so the outer loop moves on.
        if (drawing ? kept < (pair ? 4 : 3) : kept <= 1) break;
        end = last;
      }
    }
    start = end;
  }
  return starts;
}

// ---------------------------------------------------------------------------
// The layout pass.

void CUICmntWnd::updateUICmnt(int keepSize) {
  if (!UICmnt_CheckData()) return;
  {
    // The context is locked before the accessor and released after it, since the accessor works on
    // the locked context.
    HIMC context = GetContext();
    INPUTCONTEXT* input = context && m_pCandAccessor ? ImmLockIMC(context) : nullptr;
    if (input && m_pCandAccessor->Lock(input)) {
      if (m_pCandAccessor->GetCount() > 0) {
        m_nSortState = m_pCandAccessor->GetSortState();
        const auto* sort = static_cast<const BYTE*>(m_pCandAccessor->GetBusyuSortData());
        m_nRadicalSortKey = 0;
        if (sort) {
          WORD low = 0, high = 0;
          // The two words at bytes 2 and 4 are joined into one key, the first as the low half:
          // 0x0012 and 0x0034 give 0x00340012. Copying them avoids reading a word at an unaligned
          // address.
          std::memcpy(&low, sort + 2, 2);
          std::memcpy(&high, sort + 4, 2);
          m_nRadicalSortKey = static_cast<DWORD>(low) | static_cast<DWORD>(high) << 16;
        }
      }
      m_pCandAccessor->Unlock();
    }
    if (input) ImmUnlockIMC(context);
  }
  HDC windowDc = IsWindow() ? ::GetDC(m_hWnd) : nullptr;
  if (!windowDc) return;
  HUCSDC dc = UCSCreateDCU(windowDc);
  Fonts fonts;
  makeFonts(dc, &fonts);
  HANDLE oldFont = UCSSelectFont(dc, fonts.text);

  RECT candidate{};
  if (HWND candWindow = GetCandWnd()) ::GetWindowRect(candWindow, &candidate);
  // The pass begins without the scroll bar and brings it in only when the items overflow one page.
  ShowScrollBar(0);
  const bool horizontal = !m_bVertical;
  const bool anchored = HasFixedPos();
  const int n = UICmnt_GetDataCount();
  const INT* remembered = GetWindowSize();
  const int rememberedX = remembered ? remembered[0] : -1, rememberedY = remembered ? remembered[1] : -1;
  // Kept outside the loop so that the bar is turned on once at most; a second overflow then opens
  // a new page instead of restarting, which is what ends the loop.
  bool scrollShown = false;
  int L = 0, T = 0, R = 0, B = 0, l = 0, t = 0, r = 0, b = 0;
  int C = 0, U = 0;
  int lastHigh = 0xFFFF;
  for (bool again = true; again;) {
    again = false;
    // A restart computes margins, extents and page starts afresh, because the first run's values
    // were found without the scroll bar.
    L = T = R = B = l = t = r = b = 0;
    getWindowMainMargin(&L, &T, &R, &B);
    getMainContentsMargin(&l, &t, &r, &b);
    const POINT anchor = anchored ? m_ptFixed : POINT{candidate.left, candidate.bottom};
    RECT work{};
    GetWorkAreaFromPoint(&work, anchor);
    ClipRectToMonitor(&work);
    // `along` is the room in the direction the text runs, `across` the room in which rows stack;
    // vertical writing swaps width and height.
    int along, across;
    if (horizontal) {
      along = anchored ? work.right - anchor.x
                       : std::max(work.right - candidate.right, candidate.left - work.left);
      along = std::max(200, along - (L + R));
      across = (work.bottom - work.top) - T - B;
    } else {
      along = anchored ? work.bottom - anchor.y
                       : std::max(work.bottom - candidate.bottom, candidate.top - work.top);
      along = std::max(200, along - (T + B));
      across = (work.right - work.left) - L - R;
    }
    if (!m_bLimitCross) across = across * 2 / 3;
    if (keepSize) {
      RECT own{};
      GetWindowRect(&own);
      along = horizontal ? own.right - own.left : own.bottom - own.top;
      across = horizontal ? own.bottom - own.top : own.right - own.left;
    }
    if (!m_bSizing) {
      int preferred = horizontal ? 350 - L - R : 400 - T - B;
      const int stored = horizontal ? rememberedX : rememberedY;
      // A remembered extent below 200, which includes the -1 for none, is ignored in favour of the
      // default; the result is still capped by the room.
      if (stored >= 200) preferred = stored;
      m_nMainExtent = std::min(preferred, along);
    }
    SIZE space{};
    const WCHAR blank = kIdeographicSpace, lead = kLeadChar;
    measure(dc, &blank, 1, nullptr, &space);
    // One indent step is two ideographic spaces wide, or 32 when the space cannot be measured.
    const int unit = space.cx ? 2 * space.cx : 32;
    SIZE leadSize{};
    measure(dc, &lead, 1, nullptr, &leadSize);
    const int W = leadSize.cx;
    m_nPageCount = 1;
    m_nCurPage = 0;
    m_nPageRows = 0;
    m_nRowHeight = 0;
    // While the user sizes a window whose cross extent is limited, that extent is taken as it
    // stands: neither the defaults here nor grow() may change it.
    const bool sizingLimited = m_bSizing && m_bLimitCross;
    if (!sizingLimited) {
      int preferred = horizontal ? rememberedY : rememberedX;
      if (preferred < 0) preferred = horizontal ? 400 : 350;
      // Limited, the preferred extent is capped by the room; otherwise it is at least the two
      // thirds of the room found above. A single page is shrunk to its contents after the loop.
      m_nCrossExtent = m_bLimitCross ? std::min(preferred, across) : std::max(preferred, across);
    }
    const int half = (horizontal ? (work.bottom - work.top) : (work.right - work.left)) / 2 -
                     (horizontal ? T + B : L + R);
    m_vItemPos.clear();
    m_vPageStarts.clear();
    // A page start packs the item index in the low word and the character offset of a comment row
    // in the high word, 0xFFFF there standing for the title. Both values therefore have to stay
    // below 0xFFFF.
    if (n > 0) m_vPageStarts.push_back(0);
    const int A = m_nMainExtent - (horizontal ? l + r : t + b);
    C = m_nCrossExtent - (horizontal ? t + b : l + r);
    U = 0;
    // One strip or row of `extent` at the entry it would start a page with;
    // false when the pass has to start again with the scroll bar shown.
    auto place = [&](int extent, DWORD entry, bool current) {
      if (U + extent <= C) {
        U += extent;
        if (m_nPageCount == 1) ++m_nPageRows;
        return true;
      }
      if (m_nPageCount == 1 && !scrollShown) {
        ShowScrollBar(1);
        scrollShown = true;
        return false;
      }
      // The first page sets the extent for the rest. With C = 380 and rows of 18, 21 rows fill
      // 378, and C becomes 378 so that no partial row is left over.
      if (m_nPageCount == 1) C = U;
      ++m_nPageCount;
      // When the current item runs over a page end, the current page moves along to the last page
      // the item opens.
      if (current) m_nCurPage = m_nPageCount - 1;
      m_vPageStarts.push_back(entry);
      // The entry is taken on the new page without a test, so one larger than a page cannot cause
      // endless paging.
      U = extent;
      return true;
    };
    auto grow = [&](int extent) {
      // Called for the first item alone: if it would not fit in a small window, the extent is
      // raised to half the work area.
      if (!sizingLimited && C < half && extent > C - U) C = half;
    };
    for (int i = 0; i < n && !again; ++i) {
      const bool current = UICmnt_CompareData(i, m_sCurID, m_sCurSubID, m_nCurKind) != 0;
      if (current) m_nCurPage = m_nPageCount - 1;
      if (i == n - 1) lastHigh = 0xFFFF;
      const WCHAR* title = UICmnt_GetTitleString(i);
      const int titleLength = UICmnt_GetTitleLen(i);
      SIZE titleSize{};
      UCSSelectFont(dc, fontFor(fonts, false, title, titleLength));
      const int strip = measure(dc, title, titleLength, UICmnt_GetTitleAttribute(i), &titleSize) && titleSize.cy
                            ? titleSize.cy + 2
                            : 0;
      m_nRowHeight = std::max(m_nRowHeight, strip);
      if (i == 0) grow(strip);
      if (!place(strip, static_cast<DWORD>(i) | 0xFFFF0000u, current)) {
        again = true;
        break;
      }
      const int lines = UICmnt_GetCommentLineCount(i);
      for (int j = 0; j < lines && !again; ++j) {
        const int full = UICmnt_GetCommentLen(i, j, 0, 0), first = UICmnt_GetCommentLen(i, j, 0, 1);
        const WCHAR* source = UICmnt_GetCommentString(i, j);
        if (!source || full <= 0) continue;
        std::u16string text;
        // In the summary view (m_dwWndExtra2 is 0) a line takes one row, and a longer comment is
        // represented by its first part and the dots. The full view takes the whole text and wraps
        // it below.
        if (!m_dwWndExtra2 && full != first) {
          text.assign(reinterpret_cast<const char16_t*>(source), static_cast<size_t>(first));
          text.append(reinterpret_cast<const char16_t*>(kEllipsis), kEllipsisLength);
        } else {
          text.assign(reinterpret_cast<const char16_t*>(source), static_cast<size_t>(full));
        }
        const auto* line = reinterpret_cast<const WCHAR*>(text.c_str());
        const int length = static_cast<int>(text.size());
        const WORD* attributes = UICmnt_GetCommentAttribute(i, j);
        UCSSelectFont(dc, fontFor(fonts, false, line, length));
        SIZE size{};
        measure(dc, line, length, attributes, &size);
        int indent = UICmnt_GetCommentIndentWidth(i, j);
        // Bits 8 to 11 hold the indent level: 0x0200 gives level 2 and thus two steps. Levels
        // other than 1 and 2 keep the width the item supplied.
        const int level = (UICmnt_GetCommentStringAttrib(i, j) >> 8) & 0xF;
        if (level == 1) indent = unit;
        if (level == 2) indent = 2 * unit;
        bool plain = true;
        for (int k = 0; attributes && k < length; ++k) {
          // A line with a character that has any of bits 4 to 7 set is left out of the common row
          // height, though its own height still counts on the page.
          if (attributes[k] & 0xF0) plain = false;
        }
        if (plain) m_nRowHeight = std::max(m_nRowHeight, static_cast<int>(size.cy) + 2);
        std::vector<int> rows{0};
        if (m_dwWndExtra2 && size.cx > A - (W + 7 + indent)) rows = cutRows(dc, line, length, A, W + 7 + indent, false);
        for (int row : rows) {
          const int extent = static_cast<int>(size.cy) + 2;
          if (!m_dwWndExtra2 && i == 0) grow(extent);
          // The number of page starts before and after place() shows whether this row opened a
          // page; for the last item its offset then goes into the closing entry.
          const size_t pages = m_vPageStarts.size();
          if (!place(extent, static_cast<DWORD>(i) | static_cast<DWORD>(row) << 16, current)) {
            again = true;
            break;
          }
          if (i == n - 1 && m_vPageStarts.size() != pages) lastHigh = row;
        }
      }
    }
  }
  if (m_nPageCount == 1) {
    // A single page gives up its unused room, so the window ends right after the last row.
    C = U;
    m_nPageRows = n;
  }
  // This closing entry makes the list one longer than the number of pages, so a page has a
  // following entry to be bounded by.
  if (n > 0) m_vPageStarts.push_back(static_cast<DWORD>(n - 1) | static_cast<DWORD>(lastHigh) << 16);
  // The old font has to be back in the context before the pass's fonts are deleted.
  UCSSelectFont(dc, oldFont);
  deleteFonts(dc, &fonts);
  UCSDeleteDCU(dc);
  ::ReleaseDC(m_hWnd, windowDc);

  m_nCrossExtent = C + (horizontal ? t + b : l + r);
  if (m_bSizing) {
    if (horizontal) {
      SetWindowSize(m_nMainExtent, m_nCrossExtent);
    } else {
      SetWindowSize(m_nCrossExtent, m_nMainExtent);
    }
  }
  RECT rect{};
  if (keepSize) {
    GetWindowRect(&rect);
  } else if (horizontal) {
    // Horizontal windows open at the candidate window's right edge with the tops level. Vertical
    // ones open below it with the right edges level and grow to the left, so there a fixed
    // position is the top right corner.
    rect.left = anchored ? m_ptFixed.x : candidate.right;
    rect.top = anchored ? m_ptFixed.y : candidate.top;
    rect.right = rect.left + m_nMainExtent + L + R;
    rect.bottom = rect.top + m_nCrossExtent + T + B;
  } else {
    rect.right = anchored ? m_ptFixed.x : candidate.right;
    rect.top = anchored ? m_ptFixed.y : candidate.bottom;
    rect.left = rect.right - m_nCrossExtent - L - R;
    rect.bottom = rect.top + m_nMainExtent + T + B;
  }
  // The cached image belongs to the old layout; without it the next Paint draws the page anew.
  dropPageImage();
  MoveWindow(&rect, FALSE);
}

// ---------------------------------------------------------------------------
// Painting.

int CUICmntWnd::Paint(HDC dc) {
  if (m_pToolTip) {
    m_pToolTip->Close();
    delete m_pToolTip;
    m_pToolTip = nullptr;
  }
  m_bPainted = 1;
  RECT client{}, contents{};
  GetClientRect(&client);
  if (!getContentsRect(&contents)) return 0;
  HDC memory = CreateCompatibleDC(dc);
  if (!memory) return 1;
  // Starts at 1 so that a cached image counts as drawn; a fresh one takes the result of the
  // drawing.
  int drawn = 1;
  HGDIOBJ old = nullptr;
  if (m_hPageBitmap) {
    old = SelectObject(memory, m_hPageBitmap);
  } else {
    // Sizes are raised to 1 because GDI answers a zero width or height with a 1 by 1 monochrome
    // bitmap.
    m_hPageBitmap = CreateCompatibleBitmap(dc, std::max<LONG>(1, client.right), std::max<LONG>(1, client.bottom));
    if (m_hPageBitmap) {
      old = SelectObject(memory, m_hPageBitmap);
      drawn = paintCommentWindow(m_hWnd, memory);
    }
  }
  if (m_hPageBitmap && drawn) {
    BitBlt(dc, contents.left, contents.top, contents.right - contents.left, contents.bottom - contents.top, memory,
           contents.left, contents.top, SRCCOPY);
  }
  // The bitmap must leave the memory context before it is dropped below or selected again by the
  // next Paint.
  if (old) SelectObject(memory, old);
  DeleteDC(memory);
  if (!drawn) {
    // Nothing to show yet: hidden, and asked again after the same delay.
    dropPageImage();
    ShowWindow(SW_HIDE);
    Show(m_nShowKind);
    return 1;
  }
  if (m_hPageBitmap) {
    if (m_nPageCount > 1 && isScrollBarVisible()) setScrollBarInfo(m_hWnd);
    CandWindowPosChanged(GetSvrWnd(), nullptr);
  }
  return 1;
}

int CUICmntWnd::paintCommentWindow(HWND window, HDC dc) {
  RECT client{};
  GetClientRect(&client);
  HBRUSH brush = CreateSolidBrush(Palette(34));
  PaintUIFace(dc, 0x400000, 0x10000, &client, brush, nullptr, 0, 0);
  if (brush) DeleteObject(brush);
  return drawCommentStrings(window, dc);
}

// Draws the current page and returns 0 when there is no data, contents area or page, which makes
// Paint hide the window and ask again. Those returns come before any font, brush or context is
// made, so they have nothing to release.
int CUICmntWnd::drawCommentStrings(HWND, HDC windowDc) {
  if (!UICmnt_CheckData()) return 0;
  RECT contents{};
  if (!getContentsRect(&contents)) return 0;
  const DWORD pageStart = UICmnt_GetPageStart(-1), pageEnd = UICmnt_GetPageEnd(-1);
  if (LOWORD(pageStart) == 0xFFFF || LOWORD(pageEnd) == 0xFFFF) return 0;
  HUCSDC dc = UCSCreateDCU(windowDc);
  Fonts fonts;
  makeFonts(dc, &fonts);
  HANDLE oldFont = UCSSelectFont(dc, fonts.text);
  const COLORREF oldColour = UCSSetTextColor(dc, Palette(45));
  const int oldMode = UCSSetBkMode(dc, TRANSPARENT);
  HBRUSH band = CreateSolidBrush(Palette(34));
  SIZE space{}, leadSize{}, dots{};
  const WCHAR blank = kIdeographicSpace, lead = kLeadChar;
  measure(dc, &blank, 1, nullptr, &space);
  measure(dc, &lead, 1, nullptr, &leadSize);
  const int unit = space.cx ? 2 * space.cx : 32, W = leadSize.cx;
  const bool horizontal = !m_bVertical;
  const int E = horizontal ? contents.right - contents.left : contents.bottom - contents.top;
  // Horizontal text moves y down and restarts at x0. Vertical text moves x left, x being the right
  // edge of the next column, and restarts at y0.
  int x0 = contents.left + 5, y = contents.top;      // horizontal
  int x = contents.right, y0 = contents.top + 5;     // vertical
  const int first = LOWORD(pageStart), end = LOWORD(pageEnd);
  // One slot for each item of the page; -1 remains where no title strip was drawn.
  m_vItemPos.assign(static_cast<size_t>(std::max(0, end - first)), -1);
  for (int i = first; i < end; ++i) {
    // Bold needs the same ID alone, while the current colours also depend on the sub ID and kind,
    // so an item can be bold without being current.
    const bool bold = UICmnt_GetDataID(i) == m_sCurID;
    const bool current = UICmnt_CompareData(i, m_sCurID, m_sCurSubID, m_nCurKind) != 0;
    const WCHAR* title = UICmnt_GetTitleString(i);
    const int titleLength = UICmnt_GetTitleLen(i);
    UCSSelectFont(dc, fontFor(fonts, bold, title, titleLength));
    measure(dc, kEllipsis, kEllipsisLength, nullptr, &dots);
    SIZE titleSize{};
    if (measure(dc, title, titleLength, UICmnt_GetTitleAttribute(i), &titleSize) && titleSize.cy) {
      const int h = titleSize.cy + 2;
      const int indent = UICmnt_GetTitleIndentWidth(i);
      RECT strip{};
      RECT separator{};
      if (horizontal) {
        strip = RECT{contents.left, y, contents.left + E, y + h};
        separator = RECT{contents.left, y, contents.right, y + 1};
        m_vItemPos[static_cast<size_t>(i - first)] = y;
      } else {
        strip = RECT{x - h, contents.top, x, contents.top + E};
        separator = RECT{x, contents.top, x + 1, contents.bottom};
        m_vItemPos[static_cast<size_t>(i - first)] = x;
      }
      // Background and separator go to the window context before the title is written, or they
      // would cover it.
      DrawGradation(windowDc, Palette(current ? 37 : 35), Palette(current ? 38 : 36), horizontal ? 0 : 1, &strip);
      if (i != first) {
        DrawGradation(windowDc, Palette(current ? 41 : 39), Palette(current ? 42 : 40), horizontal ? 0 : 1,
                      &separator);
      }
      UCSSetTextColor(dc, Palette(current ? 44 : 43));
      std::u16string shown(reinterpret_cast<const char16_t*>(title), static_cast<size_t>(titleLength));
      if (E < indent + titleSize.cx + 6) {
        // Cut unit by unit until the title and "･･･" fit; nothing fits: none.
        int kept = titleLength;
        SIZE part{};
        // The full title is known not to fit, so a unit is dropped before the first measurement.
        // With E = 100, no indent and dots 12 wide, the cut stops once the rest is at most 82
        // wide.
        do {
          kept = kept > 0 ? UnitBefore(title, kept) : 0;
          measure(dc, title, kept, nullptr, &part);
        } while (kept > 0 && indent + part.cx + 6 + dots.cx > E);
        shown = kept > 0 ? shown.substr(0, static_cast<size_t>(kept)) +
                               std::u16string(reinterpret_cast<const char16_t*>(kEllipsis), kEllipsisLength)
                         : std::u16string();
      }
      if (!shown.empty()) {
        const auto* text = reinterpret_cast<const WCHAR*>(shown.c_str());
        if (horizontal) {
          UICmnt_TextOutW(dc, x0 + indent + 1, y + 1, text, static_cast<int>(shown.size()), nullptr);
        } else {
          UICmnt_TextOutW(dc, x - 1, y0 + 1 + indent, text, static_cast<int>(shown.size()), nullptr);
        }
      }
      if (horizontal) {
        x0 = contents.left + W + 5;
        y += h;
      } else {
        x -= h;
        y0 = contents.top + W + 5;
      }
    }
    const int lines = UICmnt_GetCommentLineCount(i);
    for (int j = 0; j < lines; ++j) {
      const WCHAR* source = UICmnt_GetCommentString(i, j);
      int length = UICmnt_GetCommentLen(i, j, 0, 0);
      if (!source || length <= 0) continue;
      const int attribute = UICmnt_GetCommentStringAttrib(i, j);
      COLORREF colour = Palette(current ? 46 : 45);
      // In a COLORREF the low byte is red, so 255 asks for red, adapted to the normal text colour
      // and the tooltip background.
      if ((attribute & 0xF) == 1) colour = compute_color(255, Palette(45), GetSysColor(COLOR_INFOBK));
      UCSSetTextColor(dc, colour);
      int indent = UICmnt_GetCommentIndentWidth(i, j);
      const int level = (attribute >> 8) & 0xF;
      if (level == 1) indent = unit;
      if (level == 2) indent = 2 * unit;
      int offset = 0;
      // The limit to `length` keeps the size of the remaining text from going negative when the
      // page's offset lies beyond a shorter line.
      if (i == first && HIWORD(pageStart) != 0xFFFF) offset = std::min<int>(HIWORD(pageStart), length);
      std::u16string text(reinterpret_cast<const char16_t*>(source + offset), static_cast<size_t>(length - offset));
      UCSSelectFont(dc, fontFor(fonts, bold, reinterpret_cast<const WCHAR*>(text.c_str()),
                                static_cast<int>(text.size())));
      SIZE size{};
      measure(dc, reinterpret_cast<const WCHAR*>(text.c_str()), static_cast<int>(text.size()), nullptr, &size);
      if (!m_dwWndExtra2 && E < W + size.cx + 7 + indent) {
        // Summary view: shortened at a word end, else unit by unit.
        std::u16string cut;
        SIZE part{};
        // Tries the word ends from the last back to the first and takes the longest piece that
        // fits with the dots; lengths outside the line are passed over.
        for (int words = UICmnt_GetCommentRowCount(i, j); words >= 1 && cut.empty(); --words) {
          const int upTo = UICmnt_GetCommentLen(i, j, words, 0);
          if (upTo <= 0 || upTo > length) continue;
          measure(dc, source, upTo, nullptr, &part);
          if (dots.cx + part.cx + 12 + indent <= E) cut.assign(reinterpret_cast<const char16_t*>(source), upTo);
        }
        // Runs only when no word end fitted. With E = 200, W = 14, dots 12 and no indent, the
        // piece may be 167 wide. If not even one unit fits, the text stays uncut.
        for (int kept = length; kept > 0 && cut.empty(); kept = UnitBefore(source, kept)) {
          measure(dc, source, kept, nullptr, &part);
          if (dots.cx + part.cx + W + 7 + indent <= E) cut.assign(reinterpret_cast<const char16_t*>(source), kept);
        }
        if (!cut.empty()) {
          const auto* c = reinterpret_cast<const WCHAR*>(cut.c_str());
          // An opening bracket directly before the dots is dropped; the dots follow, so no closing
          // mark needs testing.
          if (needsCR(c, static_cast<int>(cut.size()) - 1, static_cast<int>(cut.size()), 1)) cut.pop_back();
          cut.append(reinterpret_cast<const char16_t*>(kEllipsis), kEllipsisLength);
          text = cut;
        }
      }
      const auto* line = reinterpret_cast<const WCHAR*>(text.c_str());
      const int lineLength = static_cast<int>(text.size());
      std::vector<int> rows{0};
      if (m_dwWndExtra2 && W + size.cx + 7 + indent > E) rows = cutRows(dc, line, lineLength, E, W + 7 + indent, true);
      for (size_t k = 0; k < rows.size(); ++k) {
        const int from = rows[k];
        const int to = k + 1 < rows.size() ? rows[k + 1] : lineLength;
        SIZE rowSize{};
        measure(dc, line + from, to - from, nullptr, &rowSize);
        const int h = rowSize.cy + 2;
        // A row that would cross the contents edge is not drawn in part; the rest of this line's
        // rows are skipped with it.
        if (horizontal ? y + h > contents.bottom : x - h < contents.left) break;
        // The band is filled row by row before the text, so it covers just the rows the current
        // item uses.
        if (current && band) {
          RECT r = horizontal ? RECT{contents.left, y, contents.right, y + h}
                              : RECT{x - h, contents.top, x, contents.bottom};
          FillRect(windowDc, &r, band);
        }
        if (horizontal) {
          UICmnt_TextOutW(dc, x0 + indent + 1, y + 1, line + from, to - from, nullptr);
          y += h;
          x0 = contents.left + W + 5;
        } else {
          UICmnt_TextOutW(dc, x - 1, y0 + 1 + indent, line + from, to - from, nullptr);
          x -= h;
          y0 = contents.top + W + 5;
        }
      }
    }
  }
  UCSSetTextColor(dc, oldColour);
  UCSSetBkMode(dc, oldMode);
  // The saved font is selected back before the page's fonts are deleted, and the text context goes
  // last because the calls above still use it. The window context stays with the caller.
  UCSSelectFont(dc, oldFont);
  deleteFonts(dc, &fonts);
  if (band) DeleteObject(band);
  UCSDeleteDCU(dc);
  return 1;
}
