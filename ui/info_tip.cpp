/*
 * Measures, places and paints tip windows that show text with an optional key line and icon, in a
 * single-text form and a multi-line form. Opening or sizing a tip runs SetStringData, which fills
 * the size fields and key strings; painting lays out from those same fields, so measuring must
 * come first. Painting the multi-line tip also records the line rectangles that the mouse handlers
 * hit-test. A chosen line goes to the engine as an IMM escape, and a confirming click is posted to
 * the parent. The reference window lives in the UI window's block, and the tip destroys it only
 * while that window hangs on the tip.
 */
#include "ui/info_tip.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "common/quibce_packet.h"
#include "common/text_units.h"
#include "platform/core/dual_string.h"
#include "platform/core/shared_data.h"
#include "platform/imm.h"
#include "platform/windows.h"
#include "shell/context.h"
#include "reference/drm_if.h"
#include "shell/menu_keys.h"
#include "ui/ime_ui_wnd.h"
#include "ui/drm_layout.h"
#include "ui/tip_text.h"
#include "ui/ucs_text.h"
#include "ui/ui_draw.h"
#include "ui/ui_drm_wnd.h"
#include "ui/ui_extra.h"
#include "ui/ui_placement.h"
#include "shell/ui_services.h"
#include "ui/ui_settings.h"
#include "ui/ui_wnd.h"
#include "ui/qb_button.h"

// The font name and its flag are static, so the tips of this class share one pair, which the
// constructor hands to CWaitTip.
char CInfoTip::m_szFontName[33] = {};
int CInfoTip::m_bUserFontName = 0;
int CInfoTipMulti::m_bDrmFromTips = 0;

// With the shared settings present the usage-examples setting decides; without them the static
// flag stands in, so UISetting is not called while lpShared is null.
bool CInfoTipMulti::IsDrmWindowEnable() const {
  return lpShared ? UISetting(kSettingUsageExamples) != 0 : m_bDrmFromTips != 0;
}

namespace {

constexpr UINT kMsgTipExpanded = 0x48C;
// The reference window needs this much room beside the tip.
constexpr int kDrmRoom = 149;
constexpr DWORD kDrmWndStyle = 0x88800000;
constexpr DWORD kDrmWndExStyle = 0x100;

// Returns a std::string so that the bytes outlive the temporary CDualString they come from.
std::string Sjis(const char16_t* text) { return CDualString(reinterpret_cast<const WCHAR*>(text)).GetStringA(); }

// Appends text within capacity bytes, never half a character.
void Append(char* out, size_t capacity, const std::string& text) {
  // capacity does not count the terminator: used + n can reach capacity and the zero goes there,
  // so the buffer behind out must hold capacity + 1 bytes. Text that is too long is cut, and a
  // full buffer is left as it is.
  const size_t used = std::strlen(out);
  if (used >= capacity) return;
  const size_t n = CToolTip::FitBytes(text.c_str(), capacity - used);
  std::memcpy(out + used, text.data(), n);
  out[used + n] = 0;
}

// 0xFFFF stands for no key and gives an empty string. Callers test for empty, to show the "no key
// assigned" text or to leave the name out.
std::string KeyName(WORD key) {
  char name[64] = {};
  if (key != 0xFFFF) keycodeToString(key, name);
  return name;
}

}  // namespace

// ---------------------------------------------------------------------------

CInfoTip::CInfoTip() : CWaitTip(m_szFontName, m_bUserFontName) {}

CInfoTip::~CInfoTip() = default;

// The pointer is kept, not copied, so it must stay valid for as long as the tip can paint. A name
// also turns on the expanded form, since the paint code draws an icon only there; passing null
// drops the icon without turning that form off.
void CInfoTip::SetIconName(const char* name) {
  m_pszIconName = name;
  if (name) m_bExpand = 1;
}

// Compares positions relative to the client window, as setPrevPos stored them, so a point still
// matches after that window has moved on the screen.
bool CInfoTip::IsSamePointClient(const POINT& point) const {
  return point.x == m_ptPrevClient.x && point.y == m_ptPrevClient.y;
}

// The anchor is the top right corner for vertical writing and the top left otherwise, the same
// corner SetPos takes. Without a window the answer is (0, 0).
POINT CInfoTip::GetPos() {
  RECT r{};
  if (IsWindow()) GetWindowRect(m_hWnd, &r);
  return m_bVertical ? POINT{r.right, r.top} : POINT{r.left, r.top};
}

void CInfoTip::setPrevPos(const POINT& point) {
  m_ptPrev = point;
  // Without a live client window there is nothing to convert against, so the client position
  // becomes kPosUnset rather than keeping a stale value.
  if (m_hClientWnd && ::IsWindow(m_hClientWnd)) {
    m_ptPrevClient = point;
    ScreenToClient(m_hClientWnd, &m_ptPrevClient);
  } else {
    m_ptPrevClient = POINT{kPosUnset, kPosUnset};
  }
}

// Window long 0 of the parent holds the input context from which the engine is found. No engine
// gives 0xFFFF, which KeyName turns into an empty name.
WORD CInfoTip::KeyOf(int function) {
  CContext* engine = static_cast<CContext*>(
      GetAbsEngContext(reinterpret_cast<HIMC>(m_hParent ? GetWindowLongA(m_hParent, 0) : 0)));
  return engine ? engine->GetAAJFromFKey(function) : 0xFFFF;
}

// Adds the icon to the expanded size, so it must run after that size has been measured.
void CInfoTip::FitIcon() {
  if (!m_pszIconName) {
    m_nIconWidth = m_nIconHeight = m_nIconOffset = 0;
    return;
  }
  m_nIconWidth = GetSystemMetrics(SM_CXICON) + 2;
  m_nIconHeight = GetSystemMetrics(SM_CYICON) + 2;
  m_nExpWidth += m_nIconWidth;
  // Taken before the height is raised, or it would come out as 0. With an icon height of 34 and a
  // text height of 20 the offset is 14 and the height becomes 34; with a text height of 50 the
  // offset is 0 and the height stays 50.
  m_nIconOffset = std::max(0, m_nIconHeight - m_nExpHeight);
  m_nExpHeight = std::max(m_nIconHeight, m_nExpHeight);
}

void CInfoTip::SetStringData() {
  m_szKeyStr[0] = 0;
  // When m_hWnd is null GetDC gives the screen's DC, so text can be measured without a window.
  HDC dc = GetDC(m_hWnd);
  HUCSDC context = UCSCreateDCU(dc);
  // Measured with the upright font even for vertical writing: width here means along the line, and
  // SizeWith swaps the pair at the end.
  const SIZE text = MeasureTipTextW(context, TipUpright(TextFont()), m_wszStr,
                                    static_cast<int>(quibtext::UnitLength(m_wszStr)));
  m_nStrWidth = text.cx;
  m_nStrHeight = text.cy;
  if (m_nKeyFuncNo != -1) {
    std::string name = KeyName(KeyOf(m_nKeyFuncNo));
    if (name.empty()) name = Sjis(u"(キー割付なし)");
    std::snprintf(m_szKeyStr, sizeof m_szKeyStr, Sjis(u"確定 : %s").c_str(), name.c_str());
    // snprintf cuts by bytes and may split a double-byte character; this second cut ends the
    // string on a whole one.
    m_szKeyStr[FitBytes(m_szKeyStr, kKeyBytes)] = 0;
    LOGFONTA plain{};
    GetToolTipLogFont(plain);
    const SIZE key = MeasureTipTextA(context, plain, m_szKeyStr);
    m_nExpWidth = std::max(static_cast<int>(key.cx), m_nStrWidth);
    // The 5 units are the gap between text and key line. DrawHelp reserves the same 5 and puts its
    // rule inside them, so the two must change together.
    m_nExpHeight = key.cy + m_nStrHeight + 5;
  }
  m_nLineHeight = m_nStrHeight;
  FitIcon();
  UCSDeleteDCU(context);
  ReleaseDC(m_hWnd, dc);
}

void CInfoTip::Open(HINSTANCE instance, HWND parent, POINT* point, RECT*) {
  if (!CheckParentWnd(parent)) return;
  m_hParent = parent;
  m_hInst = instance;
  const POINT at = point ? *point : POINT{};
  // The position and icon fields are set up only for a new window. Opening a tip that already
  // stands keeps its previous position and goes straight to measuring the text again.
  if (!IsWindow()) {
    Create(instance, parent);
    setPrevPos(at);
    m_rcTip = RECT{at.x, at.y, at.x, at.y};
    m_nIconWidth = m_nIconHeight = m_nIconOffset = 0;
  }
  if (IsWindow()) {
    // Offsets 28 and 8 lie in the window's extra bytes, so the window class must reserve at least
    // 32 of them.
    SetWindowLongA(m_hWnd, 28, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongA(m_hWnd, 8, reinterpret_cast<LONG_PTR>(parent));
  }
  SetStringData();
  SetHelpWndPos();
  ResetWaitTimer();
  ControlCaretPosWindow(parent, nullptr, 0);
}

void CInfoTip::SetPos(POINT& point) {
  if (!IsWindow()) return;
  RECT now{};
  GetWindowRect(m_hWnd, &now);
  const int w = now.right - now.left, h = now.bottom - now.top;
  // For vertical writing the point is the right edge: a tip 40 wide placed at x = 300 spans 260 to
  // 300.
  RECT r = m_bVertical ? RECT{point.x - w, point.y, point.x, point.y + h}
                       : RECT{point.x, point.y, point.x + w, point.y + h};
  ClipWorkArea(&r);
  SetWindowPos(m_hWnd, nullptr, r.left, r.top, w, h, SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
  // Keeps the point that was asked for, not the clipped one, so a later comparison sees the
  // caller's own value. The clipped rectangle goes to m_rcTip.
  setPrevPos(point);
  m_rcTip = r;
}

// Text, parent and writing direction stay changed after the call; only the function and the expand
// flag are put back, by SizeWith.
void CInfoTip::GetSizePre(HWND parent, const WCHAR* text, short function, int vertical, int expand, SIZE* size) {
  m_hParent = parent;
  SetStrW(text);
  m_bVertical = vertical;
  SizeWith(function, expand, size);
}

// Measures as if the tip had the given function and expand flag, through the virtual SetStringData
// so that a derived tip measures its own content. The two settings are restored afterwards, but
// the measured fields and the key string keep the trial's results until the next SetStringData.
void CInfoTip::SizeWith(short function, int expand, SIZE* size) {
  const short keptFunction = m_nKeyFuncNo;
  const int keptExpand = m_bExpand;
  m_nKeyFuncNo = function;
  m_bExpand = expand;
  SetStringData();
  // Adds margins of 8 along the line and 5 across it. Text of 100 by 16 gives 108 by 21 in the
  // plain form, or 21 by 108 once swapped for vertical writing.
  SIZE s = m_bExpand ? SIZE{m_nExpWidth + 8, m_nExpHeight + 5} : SIZE{m_nStrWidth + 8, m_nStrHeight + 5};
  if (m_bVertical) std::swap(s.cx, s.cy);
  if (size) *size = s;
  m_nKeyFuncNo = keptFunction;
  m_bExpand = keptExpand;
}

void CInfoTip::DrawHelp(HDC dc) {
  if (!::IsWindow(m_hParent)) return;
  LOGFONTA plainFont{};
  GetToolTipLogFont(plainFont);
  TipCanvas c(m_hWnd, dc, TextFont(), plainFont);
  RECT work = c.work;
  const int units = static_cast<int>(quibtext::UnitLength(m_wszStr));
  const SIZE size = c.ExtentW(m_wszStr, units);
  if (!m_bExpand) {
    c.OnlyLineW(m_wszStr, units, size.cx, m_bVertical != 0);
  } else if (!m_bVertical) {
    DrawIconAt(dc, work, false);
    RECT area = work;
    area.bottom -= m_nLineHeight + 5;
    // Centres the text in the room above the key line, rounding up: 30 units of room and text 17
    // high start it 7 down. Text taller than the room starts at the top instead of above it.
    const int y = area.top + std::max(0, static_cast<int>((area.bottom - area.top - size.cy + 1) / 2));
    c.TextW(TipCanvas::Centred(area, size.cx), y, m_wszStr, units);
    c.UsePlain();
    c.TextA(TipCanvas::Centred(work, c.WidthA(m_szKeyStr)), work.bottom - m_nLineHeight, m_szKeyStr);
    c.Rule(work.left, area.bottom + 2, work.right, area.bottom + 2);
  } else {
    const int shift = DrawIconAt(dc, work, true);
    // Vertical columns run from right to left and x is a column's right edge. With x0 = 100, no
    // shift and a line height of 16, the text stands at 100, the rule at 81 and the key line at
    // 79.
    const int x0 = work.right - 2, y = work.top + 2;
    c.TextW(x0 - shift, y, m_wszStr, units);
    c.UsePlain();
    c.TextA(x0 - shift - m_nLineHeight - 5 - shift, y, m_szKeyStr);
    const int x = x0 - shift - m_nLineHeight - 3;
    c.Rule(x, y - 3, x, work.bottom);
  }
}

// Shrinks the work area even when the icon cannot be loaded, because FitIcon reserved the room on
// the strength of the name alone. The result is the sideways shift of the text, nonzero only in
// vertical writing.
int CInfoTip::DrawIconAt(HDC dc, RECT& work, bool vertical) {
  if (!m_pszIconName) return 0;
  if (HICON icon = LoadIconA(nullptr, m_pszIconName)) DrawIcon(dc, work.left + 1, work.top + 1, icon);
  // The text makes way for the icon: beside it, or below it in vertical
  // writing, where a taller icon also moves the text half its excess left.
  if (!vertical) {
    work.left += m_nIconWidth;
    return 0;
  }
  work.top += m_nIconHeight;
  // An offset of 14 moves the text 7 to the left, which centres its column against the wider icon.
  return m_nIconWidth && m_nIconOffset > 0 ? m_nIconOffset / 2 : 0;
}

void CInfoTip::OnPaint(WPARAM, LPARAM) {
  PAINTSTRUCT ps{};
  // BeginPaint also validates the update region; without it Windows would go on sending WM_PAINT.
  HDC dc = BeginPaint(m_hWnd, &ps);
  DrawHelp(dc);
  EndPaint(m_hWnd, &ps);
}

void CInfoTip::Close() {
  // Timers go first, while the window handle they belong to still exists.
  if (m_nExtraTimer && IsWindow()) KillTimer(m_hWnd, m_nExtraTimer);
  KillWaitTimer();
  if (IsWindow()) {
    StopTimers();
    // If the window cannot be destroyed the handle and the remaining state are left alone, so the
    // object still matches the window on the screen.
    if (!DestroyWindow(m_hWnd)) return;
    m_hWnd = nullptr;
  }
  m_bShown = 0;
  init_data();
  m_bExpand = 0;
  // Forgetting both positions keeps the next opening from being compared with the place of a
  // closed tip.
  m_ptPrev = POINT{kPosUnset, kPosUnset};
  m_ptPrevClient = POINT{kPosUnset, kPosUnset};
}

// ---------------------------------------------------------------------------

CInfoTipMulti::CInfoTipMulti() = default;

CInfoTipMulti::~CInfoTipMulti() { Clear(); }

// Frees the text copies the tip owns and resets the whole array, not just the counted lines. Each
// slot's pointer becomes null again, so a later Clear or AddStrFunc cannot free the same buffer
// twice.
void CInfoTipMulti::Clear() {
  for (Line& line : m_Lines) {
    delete[] line.pwszText;
    line = Line{};
  }
  m_nLineCount = 0;
  m_bSelectable = 0;
  m_nCursor = 0;
  m_bLeftAlign = 0;
}

// Counts the leading lines that have text and stops at the first gap. Measuring, hit-testing and
// painting all use this count, so they agree on which lines exist.
UINT CInfoTipMulti::ShownLines() const {
  UINT n = 0;
  while (n < m_nLineCount && n < static_cast<UINT>(kLines) && m_Lines[n].pwszText) ++n;
  return n;
}

// Stores its own copy of the text. The result is 0 only when the line at index already held the
// same text; an added, changed or ignored text gives 1.
int CInfoTipMulti::AddStrFunc(const WCHAR* text, short function, const char* label, int index) {
  if (!text || m_nLineCount >= static_cast<UINT>(kLines) || !text[0] || index >= kLines) return 1;
  const size_t units = quibtext::UnitLength(text);
  WCHAR* copy = new WCHAR[units + 1];
  std::memcpy(copy, text, (units + 1) * sizeof(WCHAR));
  // A negative index appends, and so does the index of an empty slot: with two lines in the tip,
  // index 5 fills slot 2, which keeps the lines free of gaps.
  if (index < 0 || !m_Lines[index].pwszText) {
    Line& line = m_Lines[m_nLineCount++];
    delete[] line.pwszText;
    line.pwszText = copy;
    line.nFuncNo = function;
    if (label) line.strLabel = label;
    return 1;
  }
  Line& line = m_Lines[index];
  // Must come before the delete, since it reads the old text, and text itself may point into that
  // buffer.
  const bool same = quibtext::UnitLength(line.pwszText) == units &&
                    std::memcmp(line.pwszText, text, units * sizeof(WCHAR)) == 0;
  delete[] line.pwszText;
  line.pwszText = copy;
  line.nFuncNo = function;
  if (label) line.strLabel = label;
  return same ? 0 : 1;
}

int CInfoTipMulti::AddStr(const WCHAR* text, int index) { return AddStrFunc(text, -1, nullptr, index); }

// Unlike strcmp, true means equal. Null or empty text, a bad index and an empty slot all give
// false.
bool CInfoTipMulti::IsStrCmp(const WCHAR* text, int index) const {
  if (!text || !text[0] || index < 0 || index >= kLines || !m_Lines[index].pwszText) return false;
  const size_t units = quibtext::UnitLength(text);
  return quibtext::UnitLength(m_Lines[index].pwszText) == units &&
         std::memcmp(m_Lines[index].pwszText, text, units * sizeof(WCHAR)) == 0;
}

// An index beyond the lines is ignored, which keeps m_nCursor valid for indexing m_Lines. Nothing
// is repainted here; the mouse handlers invalidate the window themselves.
void CInfoTipMulti::SetCursor(ULONG index) {
  if (index >= m_nLineCount) return;
  const UINT previous = m_nCursor;
  m_nCursor = static_cast<UINT>(index);
  // The key line names the cursor line's own function when it has one.
  if (m_Lines[previous].nFuncNo != -1 || m_Lines[m_nCursor].nFuncNo != -1) SetStringData();
}

// A null name keeps the old footer label. The buffer is zeroed and at most its size less one is
// copied, so it stays terminated. The footer text itself changes at the next SetStringData.
void CInfoTipMulti::SetFuncNo2(const char* name, short function1, short function2) {
  if (name) {
    std::memset(m_szFooterName, 0, sizeof m_szFooterName);
    std::memcpy(m_szFooterName, name, FitBytes(name, sizeof m_szFooterName - 1));
  }
  m_nFooterFuncNo1 = function1;
  m_nFooterFuncNo2 = function2;
}

void CInfoTipMulti::SetStringData() {
  m_szKeyStr[0] = 0;
  m_szFooter[0] = 0;
  m_nKeyLineHeight = 0;
  HDC dc = GetDC(m_hWnd);
  HUCSDC context = UCSCreateDCU(dc);
  const LOGFONTA textFont = TipUpright(TextFont());
  m_nStrWidth = 0;
  m_nStrHeight = 0;
  const UINT shown = ShownLines();
  for (UINT i = 0; i < shown; ++i) {
    Line& line = m_Lines[i];
    const SIZE s = MeasureTipTextW(context, textFont, line.pwszText,
                                   static_cast<int>(quibtext::UnitLength(line.pwszText)));
    line.nWidth = s.cx;
    line.nHeight = s.cy + 1;
    m_nStrWidth = std::max(m_nStrWidth, line.nWidth);
    m_nStrHeight += line.nHeight;
  }
  if (m_nKeyFuncNo != -1) {
    CContext* engine = static_cast<CContext*>(
        GetAbsEngContext(reinterpret_cast<HIMC>(m_hParent ? GetWindowLongA(m_hParent, 0) : 0)));
    const Line* cursor = m_nCursor < static_cast<UINT>(kLines) ? &m_Lines[m_nCursor] : nullptr;
    // A cursor line with its own function replaces the tip's function and supplies the label as
    // well, which is why SetCursor measures again when such a line is entered or left.
    const bool own = cursor && cursor->nFuncNo != -1;
    const int function = own ? cursor->nFuncNo : m_nKeyFuncNo;
    const WORD* table = engine ? engine->GetAAJFromFKeyTbl(function) : nullptr;
    WORD key = 0xFFFF;
    // Takes the first assigned key of the function's four table entries; {0xFFFF, 0x1041, ...}
    // gives 0x1041. Without an engine or a table the key stays 0xFFFF.
    for (int i = 0; table && i < 4 && key == 0xFFFF; ++i) key = table[i];
    const WORD key1 = m_nFooterFuncNo1 != -1 && engine ? engine->GetAAJFromFKey(m_nFooterFuncNo1) : 0xFFFF;
    const WORD key2 = m_nFooterFuncNo2 != -1 && engine ? engine->GetAAJFromFKey(m_nFooterFuncNo2) : 0xFFFF;
    // Both footer keys with the control bit and not the shift bit: the main
    // key is the table's key of that kind too.
    auto controlOnly = [](WORD k) { return (k & 0x1000) && !(k & 0x400); };
    // 0x1041 passes controlOnly, while 0x1441 fails because bit 0x400 is set. If no table entry
    // passes, the first assigned key found above stays.
    if (table && key1 != 0xFFFF && key2 != 0xFFFF && controlOnly(key1) && controlOnly(key2)) {
      for (int i = 0; i < 4; ++i) {
        if (table[i] != 0xFFFF && controlOnly(table[i])) {
          key = table[i];
          break;
        }
      }
    }
    std::string name = KeyName(key);
    if (name.empty()) name = Sjis(u"(キー割付なし)");
    const std::string label = own ? cursor->strLabel : Sjis(u"確定");
    Append(m_szKeyStr, kKeyBytes, label + ": " + name);
    LOGFONTA plain{};
    GetToolTipLogFont(plain);
    const SIZE keySize = MeasureTipTextA(context, plain, m_szKeyStr);
    m_nExpWidth = std::max(static_cast<int>(keySize.cx), m_nStrWidth);
    m_nKeyLineHeight = keySize.cy;
    m_nExpHeight = keySize.cy + m_nStrHeight + 5;
    if (m_nFooterFuncNo1 != -1 || m_nFooterFuncNo2 != -1) {
      const std::string name1 = KeyName(key1), name2 = KeyName(key2);
      // With neither footer key assigned m_szFooter stays empty, which DrawTip takes as no footer,
      // and no height is added.
      if (!name1.empty() || !name2.empty()) {
        // The footer is bounded by its bytes: the longest label and two key
        // names are cut, never written past it.
        Append(m_szFooter, kFooterBytes, std::string(m_szFooterName) + " : ");
        if (!name1.empty()) Append(m_szFooter, kFooterBytes, name1);
        // The space goes in only between two names, so a lone second key follows the label
        // directly.
        if (!name2.empty()) Append(m_szFooter, kFooterBytes, (name1.empty() ? "" : " ") + name2);
        const SIZE footer = MeasureTipTextA(context, plain, m_szFooter);
        m_nExpWidth = std::max(m_nExpWidth, static_cast<int>(footer.cx));
        m_nExpHeight += footer.cy + 1;
      }
    }
  }
  m_nLineHeight = m_nStrHeight;
  // Must follow the key line and the footer, as it adds the icon to the final expanded width and
  // height.
  FitIcon();
  UCSDeleteDCU(context);
  ReleaseDC(m_hWnd, dc);
}

void CInfoTipMulti::GetSizePre(HWND parent, const WCHAR* text, short function, int vertical, int expand,
                               SIZE* size) {
  // A null text means the lines already added are to be measured, so only the parent and the
  // writing direction are set before sizing.
  if (text) {
    CInfoTip::GetSizePre(parent, text, function, vertical, expand, size);
    return;
  }
  m_hParent = parent;
  m_bVertical = vertical;
  // Without a function the lines keep the key they have.
  SizeWith(function != -1 ? function : m_nKeyFuncNo, expand, size);
}

// Lets the reference window follow the tip's new size first, then tells the parent by a posted
// message, which it handles after the current call has returned.
void CInfoTipMulti::OnWidened() {
  _tagUIEXTRA* block = ::IsWindow(m_hParent) ? UIExtraOf(m_hParent) : nullptr;
  CUIDrmWnd* reference = block ? block->pDrmWnd : nullptr;
  if (reference && reference->IsWindow()) reference->UpdateWindowPos();
  PostMessage(m_hParent, kMsgTipExpanded, 0, 0);
}

// Uses the mouse position at the time of the call, not the one in the message. The line rectangles
// date from the last paint, so lines changed since then are hit at their old places.
int CInfoTipMulti::getCursorDataIndex() {
  if (!IsWindow()) return -1;
  POINT pt{};
  GetCursorPos(&pt);
  ScreenToClient(m_hWnd, &pt);
  // A single line in a tip without selection answers for the whole client area, so a click on the
  // key line or a margin counts as well.
  if (!m_bSelectable && m_nLineCount == 1) {
    RECT client{};
    GetClientRect(m_hWnd, &client);
    return PtInRect(&client, pt) ? 0 : -1;
  }
  const UINT shown = ShownLines();
  for (UINT i = 0; i < shown; ++i) {
    if (PtInRect(&m_Lines[i].rcLine, pt)) return static_cast<int>(i);
  }
  return -1;
}

// Sends nothing for a tip with one line or without selection, since there is no choice to report
// to the engine.
void CInfoTipMulti::selectCursor(ULONG index) {
  if (!m_bSelectable || m_nLineCount <= 1 || !m_hParent) return;
  HIMC context = reinterpret_cast<HIMC>(GetWindowLongA(m_hParent, 0));
  if (!context) return;
  // An engine request: the line in the packet's first argument word.
  QUIBCEPACKET packet{};
  packet.wArg[0] = static_cast<WORD>(index);
  ImmEscapeA(GetKeyboardLayout(0), context, kSelectEscape, &packet);
}

// WM_SETCURSOR carries the mouse message that caused it, and this method uses that to catch the
// button press. A press returns 1 even when it hits no line, which ends the message's handling in
// WndProc.
int CInfoTipMulti::OnSetCursor(HWND window, UINT, UINT mouseMessage) {
  if (!window || !IsWindow()) return 0;
  const int line = getCursorDataIndex();
  if (line >= 0 && mouseMessage == WM_LBUTTONDOWN) {
    // With the capture held, a drag or release outside the tip still reaches OnMouseMove and
    // OnLButtonUp.
    SetCapture(m_hWnd);
    m_bCaptured = 1;
    if (static_cast<UINT>(line) != m_nCursor) {
      SetCursor(static_cast<ULONG>(line));
      selectCursor(static_cast<ULONG>(line));
      InvalidateRect(m_hWnd, nullptr, 0);
      UpdateWindow(m_hWnd);
    }
  }
  return mouseMessage == WM_LBUTTONDOWN ? 1 : 0;
}

// Dragging with the left button down moves the selection. A move that stays on the same line
// returns 0, which avoids repeated engine requests and repaints.
int CInfoTipMulti::OnMouseMove(UINT keys) {
  if (!(keys & MK_LBUTTON)) return 0;
  const int line = getCursorDataIndex();
  if (line < 0 || static_cast<UINT>(line) == m_nCursor) return 0;
  SetCursor(static_cast<ULONG>(line));
  selectCursor(static_cast<ULONG>(line));
  InvalidateRect(m_hWnd, nullptr, 0);
  UpdateWindow(m_hWnd);
  return 1;
}

int CInfoTipMulti::OnLButtonUp(UINT) {
  const int line = getCursorDataIndex();
  // Releasing on a line selects it and then posts the confirm function; the escape is sent first,
  // so the engine has the choice before the function runs. Releasing elsewhere sends the current
  // line again and confirms nothing, so dragging off the tip is the way to cancel.
  if (line >= 0) {
    selectCursor(static_cast<ULONG>(line));
    PostMessage(m_hParent, kMsgPaletteRunFunc, static_cast<WPARAM>(static_cast<LONG_PTR>(m_nKeyFuncNo)), 0);
  } else {
    selectCursor(m_nCursor);
  }
  releaseCaptured();
  return 1;
}

void CInfoTipMulti::releaseCaptured() {
  // The flag is tested so that a capture held by another window is not released.
  if (m_bCaptured) ReleaseCapture();
  m_bCaptured = 0;
}

// A handler that returns 0 lets the message go on to CToolTip. For WM_SETCURSOR a result of 1
// tells Windows that the cursor has been dealt with.
BOOL CInfoTipMulti::WndProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  switch (message) {
    case WM_SETCURSOR:
      if (OnSetCursor(reinterpret_cast<HWND>(wParam), LOWORD(lParam), HIWORD(lParam))) {
        *result = 1;
        return 1;
      }
      break;
    case WM_MOUSEMOVE:
      if (OnMouseMove(static_cast<UINT>(wParam))) {
        *result = 0;
        return 1;
      }
      break;
    case WM_LBUTTONUP:
      if (OnLButtonUp(static_cast<UINT>(wParam))) {
        *result = 0;
        return 1;
      }
      break;
    default:
      break;
  }
  return CToolTip::WndProc(message, wParam, lParam, result);
}

// Returns 0 when there is room on the sides that suit the writing direction, 1 when only the other
// pair has it, and -1 for neither. A horizontal tip spanning 100 to 1800 in an area 1920 wide has
// 100 and 120 beside it, both under the limit, so 300 free above it gives 1.
int CInfoTipMulti::DrmWindowSide() {
  if (!IsWindow()) return -1;
  RECT tip{};
  GetWindowRect(m_hWnd, &tip);
  RECT area{};
  GetWorkAreaFromPoint(&area, POINT{tip.left, tip.top});
  ClipRectToMonitor(&area);
  const bool sideways = tip.left - area.left > kDrmRoom || area.right - tip.right > kDrmRoom;
  const bool upDown = tip.top - area.top > kDrmRoom || area.bottom - tip.bottom > kDrmRoom;
  if (!m_bVertical) return sideways ? 0 : upDown ? 1 : -1;
  return upDown ? 0 : sideways ? 1 : -1;
}

// Gives a hidden reference window ready to be filled, reusing the block's or creating one. Null
// with shown set means one is already visible; null without it means none could be made. The block
// holds the pointer to the object.
CUIDrmWnd* CInfoTipMulti::ReadyDrmWindow(_tagUIEXTRA* block, int turned, bool* shown, bool* made) {
  *shown = *made = false;
  CUIDrmWnd* window = block->pDrmWnd && block->pDrmWnd->IsWindow() ? block->pDrmWnd : nullptr;
  if (window && window->IsWindowVisible()) {
    *shown = true;
    return nullptr;
  }
  // A hidden window about to show itself later would show the old content.
  if (window && (window->m_nLongDelayTimer || window->m_nShortDelayTimer)) {
    CloseDrmWindow(block);
    block->bDrmShow = 0;
  }
  if (!block->pDrmWnd) {
    block->pDrmWnd = new (std::nothrow) CUIDrmWnd;
    if (!block->pDrmWnd) return nullptr;
  }
  // Read from the block again because CloseDrmWindow may have deleted the object the local pointer
  // named.
  window = block->pDrmWnd;
  if (!window->IsWindow()) {
    window->Init();
    window->Create(reinterpret_cast<HINSTANCE>(::GetWindowLongA(m_hParent, GWL_HINSTANCE)), m_hParent,
                   cszUICommentClassName, kDrmWndStyle, nullptr, 1, kDrmWndExStyle);
    if (!window->IsWindow()) {
      // Both block fields are cleared along with the failed object, so no later call finds a dead
      // pointer or handle there.
      block->pDrmWnd = nullptr;
      block->hWndDrm = nullptr;
      delete window;
      return nullptr;
    }
    // These ties are made only for a newly created window; a reused one keeps those it has.
    window->SetCandWnd(m_hWnd);
    window->m_hSvrWnd = m_hParent;
    window->SetVertical(m_bVertical);
    *made = true;
  }
  block->hWndDrm = window->m_hWnd;
  window->m_bFlipOrientation = turned;
  return window;
}

int CInfoTipMulti::OpenDrmWindow(ULONG, INPUTCONTEXT*, _tagUIEXTRA* block, _tagQUIBINFO*) {
  if (!block || !IsDrmWindowEnable() || !IsWindow() || !IsWindowVisible(m_hWnd)) return 0;
  if (m_nCursor >= static_cast<UINT>(kLines) || !m_Lines[m_nCursor].pwszText) return 0;
  // Checked before a window is made, so a tip without room beside it creates nothing.
  const int turned = DrmWindowSide();
  if (turned < 0) return 0;
  bool shown = false, made = false;
  CUIDrmWnd* window = ReadyDrmWindow(block, turned, &shown, &made);
  if (shown) return 1;
  if (!window) return 0;
  // The cursor line's text is the keyword, in every dictionary.
  HIMC context = reinterpret_cast<HIMC>(::GetWindowLongA(m_hParent, kUIWndLongContext));
  // When the lookup gives nothing the window stays hidden in the block, where the next call can
  // reuse it.
  if (!window->ConsultDrmDic(context, 0, 1, 0xFFFF, m_Lines[m_nCursor].pwszText, nullptr)) return 0;
  return ShowDrmWindow(block, window);
}

int CInfoTipMulti::ShowDrmWindow(_tagUIEXTRA* block, CUIDrmWnd* window) {
  // The content is filled in while the window is still hidden, so the check below judges the new
  // data and old content is not shown first.
  if (window->IsDrmMode() && !window->IsWindowVisible()) window->UpdateContent(nullptr, 0);
  if (!window->UICmnt_CheckData()) return 0;
  window->MaximizeWindow(1);
  // Shown without activation, so the keyboard focus stays with the application the user is typing
  // in.
  window->ShowWindow(SW_SHOWNOACTIVATE);
  block->bDrmShow = 1;
  return 1;
}

void CInfoTipMulti::CloseDrmWindow(_tagUIEXTRA* block) {
  // Only the reference window that hangs on this tip is the tip's to close.
  if (!block || !block->pDrmWnd || !m_hWnd || block->pDrmWnd->m_hCandWnd != m_hWnd) return;
  CUIDrmWnd* window = block->pDrmWnd;
  if (CDrmIF* drm = window->GetDrmIF()) drm->SetSearchStatus(DRM_STATUS_REQUESTED);
  // The block lets go of the window before the delete, so code that runs during destruction finds
  // no reference window there.
  block->pDrmWnd = nullptr;
  block->hWndDrm = nullptr;
  delete window;
}

void CInfoTipMulti::Close() {
  // Must come before CInfoTip::Close, which clears m_hWnd: CloseDrmWindow recognises its window by
  // comparing with that handle and would otherwise leave it open.
  CloseDrmWindow(::IsWindow(m_hParent) ? UIExtraOf(m_hParent) : nullptr);
  releaseCaptured();
  CInfoTip::Close();
}

void CInfoTipMulti::DrawTip(HDC dc) {
  if (!::IsWindow(m_hParent)) return;
  LOGFONTA plainFont{};
  GetToolTipLogFont(plainFont);
  TipCanvas c(m_hWnd, dc, TextFont(), plainFont);
  RECT work = c.work;
  const UINT shown = ShownLines();
  // A line's text, inverted on the cursor line of a selectable tip.
  auto drawLine = [&](UINT i, int x, int y) {
    const Line& line = m_Lines[i];
    const bool inverted = m_bSelectable && i == m_nCursor;
    if (inverted) {
      // Fills the line's rectangle, so rcLine must be set before drawLine is called. The text
      // colour is put back afterwards, or the following lines would be drawn in the background
      // colour.
      DrawRect(dc, c.ink, c.ink, &line.rcLine);
      UCSSetTextColor(c.context, c.back);
    }
    c.TextW(x, y, line.pwszText, static_cast<int>(quibtext::UnitLength(line.pwszText)));
    if (inverted) UCSSetTextColor(c.context, c.ink);
  };
  if (!m_bExpand && !m_bVertical) {
    int y = 0;
    for (UINT i = 0; i < shown; ++i) {
      const SIZE s =
          c.ExtentW(m_Lines[i].pwszText, static_cast<int>(quibtext::UnitLength(m_Lines[i].pwszText)));
      m_Lines[i].rcLine = RECT{work.left, work.top + y, work.right, work.top + y + s.cy};
      drawLine(i, TipCanvas::Centred(work, s.cx), work.top + y + 1);
      y += s.cy + 1;
    }
  } else if (!m_bExpand) {
    // Columns start 2 in from the right edge and go left by each line's measured height, which
    // includes the separating unit.
    int x = work.right - 2;
    for (UINT i = 0; i < shown; ++i) {
      m_Lines[i].rcLine = RECT{x - m_Lines[i].nHeight, work.top, x, work.bottom};
      drawLine(i, x, work.top + 2);
      x -= m_Lines[i].nHeight;
    }
  } else if (!m_bVertical) {
    DrawIconAt(dc, work, false);
    int y = 0;
    for (UINT i = 0; i < shown; ++i) {
      const Line& line = m_Lines[i];
      m_Lines[i].rcLine = RECT{work.left, work.top + y, work.right, work.top + y + line.nHeight};
      drawLine(i, m_bLeftAlign ? work.left + 3 : TipCanvas::Centred(work, line.nWidth), work.top + y + 1);
      y += line.nHeight;
    }
    const int b = shown ? y + 1 : y;
    c.UsePlain();
    c.TextA(TipCanvas::Centred(work, c.WidthA(m_szKeyStr)), work.top + b + 6, m_szKeyStr);
    c.Rule(work.left, work.top + b + 3, work.right, work.top + b + 3);
    if (m_szFooter[0]) {
      c.TextA(TipCanvas::Centred(work, c.WidthA(m_szFooter)), work.top + b + 3 + m_nKeyLineHeight + 3, m_szFooter);
    }
  } else {
    const int shift = DrawIconAt(dc, work, true);
    const int x0 = work.right - 2, top = work.top + 2;
    int sum = 0;
    for (UINT i = 0; i < shown; ++i) {
      const int x = x0 - shift - sum;
      m_Lines[i].rcLine = RECT{x - m_Lines[i].nHeight, work.top, x, work.bottom};
      drawLine(i, x, top);
      sum += m_Lines[i].nHeight;
    }
    // With x0 = 200, no shift and two lines of 15, the columns stand at 200 and 185, the rule at
    // 168 and the key line at 165. The footer goes one key-line height further left.
    const int rule = x0 - sum - shift - 2;
    c.Rule(rule, top - 3, rule, work.bottom);
    c.UsePlain();
    const int keyX = x0 - sum - shift - 5 - shift;
    c.TextA(keyX, top, m_szKeyStr);
    if (m_szFooter[0]) c.TextA(keyX - m_nKeyLineHeight, top, m_szFooter);
  }
}

void CInfoTipMulti::OnPaint(WPARAM, LPARAM) {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(m_hWnd, &ps);
  DrawTip(dc);
  EndPaint(m_hWnd, &ps);
}
