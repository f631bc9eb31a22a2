/*
 * Shows an input method's conversion candidates in a popup window built from a tree of layout
 * panels. Resize locks the context's candidate list, picks one of three layouts, makes the fonts,
 * measures the candidates and sizes the window. OnPaint then has FillPage lock the list again and
 * copy the current page, captions, button states and scroll range into the panels before the base
 * class draws them. Both passes share m_hContext, m_nListKind and the fonts, so Create and a
 * successful Resize have to come before a page can be filled. The queries at the end lock the list
 * briefly to read its state.
 */
#include "ui/ui_cand_wnd.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/core/shared_data.h"
#include "platform/core/yomi_code.h"
#include "platform/windows.h"
#include "reference/drm_if.h"
#include "reference/drm_search_result.h"
#include "shell/ime_blocks.h"
#include "ce/koho_group_list.h"
#include "ui/cand_accessor.h"
#include "ui/cand_glue.h"
#include "ui/drm_glue.h"
#include "ui/ime_ui_wnd.h"
#include "ui/ucs_text.h"
#include "ui/ui_button.h"
#include "ui/ui_cand_panel.h"
#include "ui/ui_draw.h"
#include "ui/ui_extra.h"
#include "ui/ui_layout_panel.h"
#include "ui/ui_placement.h"
#include "ui/tool_tip.h"
#include "ui/ui_scroll_bar.h"
#include "ui/ui_scroll_panel.h"
#include "ui/ui_text.h"
#include "ui/ui_settings.h"

namespace {

// Panels of the candidate trees.
enum : DWORD {
  // Ids for GetPanelByID. A layout need not contain them all, so each lookup here is tested for
  // null before the panel is used.
  kFixPosButton = 3,
  kCand = 6,
  kAbbrev = 7,
  kReYomiArea = 8,
  kGroupListArea = 9,
  kReYomiButton = 10,
  kCandCountText = 12,
  kSpellCheckAaButton = 14,
  kCandTitleText = 15,
  kSortBusyubutton = 18,
  kWindowHeaderArea = 19,
  kSortHeadAddMenuButton = 38,
  kSortTailAddMenuButton = 39,
  kAllCandReYomiArea = 42,
  kAllCandReYomiPrefix = 43,
  kAllCandReYomi = 44,
};

// The lowest int, used for both coordinates of m_ptCursor to say that no cursor position has been
// recorded; 0 would not do, because it is a real screen coordinate.
constexpr int kNoPoint = static_cast<int>(0x80000000);

// The default faces of the text layer, in the library's code page.
const char kGothic[] = "\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E";  // ＭＳ ゴシック

// Views UTF-16 text as WCHAR without copying, which relies on WCHAR being 16 bits wide, as it is
// on Windows. The pointer lasts as long as the string: a temporary passed in a call lives until
// the end of that full expression.
const WCHAR* W(const char16_t* text) { return reinterpret_cast<const WCHAR*>(text); }
const WCHAR* W(const std::u16string& text) { return reinterpret_cast<const WCHAR*>(text.c_str()); }

LONG Width(const RECT& r) { return r.right - r.left; }
LONG Height(const RECT& r) { return r.bottom - r.top; }

// Offsets in the list count bytes from its start, hence the BYTE arithmetic. The text must end in
// a null character; it is copied, so the result stays usable after the list is unlocked.
std::u16string Text(const CANDIDATELIST* list, DWORD offset) {
  const auto* p = reinterpret_cast<const char16_t*>(reinterpret_cast<const BYTE*>(list) + offset);
  return std::u16string(p);
}

// The list carries parallel arrays with one DWORD per candidate. The index is not range-checked,
// so callers keep it below dwCount.
DWORD Word(const CANDIDATELIST* list, int array, int index) { return CandListArray(list, array)[index]; }

std::u16string Number(int n) {
  std::u16string s;
  const std::string digits = std::to_string(n);
  for (char c : digits) s += static_cast<char16_t>(c);
  return s;
}

// The count is the low 16 bits read as signed; the high half is dropped. A word of 0x0001000C
// gives 12, and 0xFFFF gives -1, which FillPage does not display.
int StrokeCount(const CANDIDATELIST* list, int index) {
  return static_cast<SHORT>(Word(list, kCandValue3, index));
}

// The first list of a locked candidate block, null when the block is too
// small to hold one.
CANDIDATELIST* FirstList(INPUTCONTEXT* input, BYTE** block) {
  *block = nullptr;
  // The size is tested before locking so that reading dwOffset below stays inside the block.
  if (!input || ImmGetIMCCSize(input->hCandInfo) < sizeof(CANDIDATEINFO)) return nullptr;
  auto* info = static_cast<BYTE*>(ImmLockIMCC(input->hCandInfo));
  if (!info) return nullptr;
  *block = info;
  // From here on *block is set, so the caller has a lock to release even when the offset test
  // fails and null is returned.
  const DWORD offset = reinterpret_cast<CANDIDATEINFO*>(info)->dwOffset[0];
  if (offset + sizeof(CANDIDATELIST) > ImmGetIMCCSize(input->hCandInfo)) return nullptr;
  return reinterpret_cast<CANDIDATELIST*>(info + offset);
}

// The candidate block of a context, locked for a scope.
struct LockedList {
  // Each stage may fail on its own: input can be set while list is null, so users of this struct
  // test the member they need.
  explicit LockedList(HIMC context) : handle(context) {
    if (!context) return;
    input = ImmLockIMC(context);
    if (input) list = FirstList(input, &block);
  }
  ~LockedList() {
    // The candidate block goes first, because its handle is read through input, which must still
    // be locked at that point.
    if (block) ImmUnlockIMCC(input->hCandInfo);
    if (input) ImmUnlockIMC(handle);
  }
  // A copy would release the same locks a second time.
  LockedList(const LockedList&) = delete;
  LockedList& operator=(const LockedList&) = delete;
  HIMC handle;
  INPUTCONTEXT* input = nullptr;
  BYTE* block = nullptr;
  CANDIDATELIST* list = nullptr;
};

// On success the private block is left locked, and the caller must unlock input->hPrivate. A null
// result may mean a missing or undersized block, or a failed lock.
_tagQUIBINFO* PrivateOf(INPUTCONTEXT* input) {
  if (!input || ImmGetIMCCSize(input->hPrivate) < sizeof(_tagQUIBINFO)) return nullptr;
  return static_cast<_tagQUIBINFO*>(ImmLockIMCC(input->hPrivate));
}

DWORD Setting(size_t field) { return UISetting(field); }

}  // namespace

// Tells whether a companion window has room beside this one: 1 if the preferred direction has it,
// 2 if just the other one has, 0 if neither. Sides come first in horizontal order, ends in
// vertical order. With verticalOrder 0 and room above the window alone, sides is false and ends is
// true, so the result is 2. A gap must exceed kCompanionRoom; an equal one does not count.
int CompanionRoom(const RECT& window, const RECT& work, int verticalOrder) {
  const LONG left = window.left - work.left, right = work.right - window.right;
  const LONG top = window.top - work.top, bottom = work.bottom - window.bottom;
  const bool sides = left > kCompanionRoom || right > kCompanionRoom;
  const bool ends = top > kCompanionRoom || bottom > kCompanionRoom;
  const bool first = verticalOrder ? ends : sides;
  const bool second = verticalOrder ? sides : ends;
  if (first) return 1;
  return second ? 2 : 0;
}

// ---------------------------------------------------------------------------

CUICandWnd::CUICandWnd() : m_pAccessor(new CNormalCandAccessor) { m_ptCursor = POINT{kNoPoint, kNoPoint}; }

// OnDestroy is called directly so that the fonts are released whether or not the window was
// destroyed earlier. Running it twice does no harm, since deleteFonts clears the handles it frees.
CUICandWnd::~CUICandWnd() {
  HideSpellTool();
  delete m_pToolTip;
  m_pToolTip = nullptr;
  OnDestroy(0, 0);
  delete m_pScrollWnd;
  m_pScrollWnd = nullptr;
  delete m_pAccessor;
}

// Clearing the handles makes a repeated call do nothing. A panel that was given these fonts must
// get new ones, or null, before it uses them again.
void CUICandWnd::deleteFonts() {
  if (m_hCandFont) UCSDeleteFont(nullptr, m_hCandFont);
  if (m_hSortFont) UCSDeleteFont(nullptr, m_hSortFont);
  m_hCandFont = m_hSortFont = nullptr;
}

int CUICandWnd::OnDestroy(UINT, LPARAM) {
  // -1 makes getCandSortBtnType choose the sort buttons afresh for the next window.
  m_nSortBtns = -1;
  // The window's timers go with it.
  m_nRefTimer = m_nDelayTimer = 0;
  if (m_pRootPanel) {
    // The tree outlives the window: its list forgets the fonts made here.
    if (CUICandPanel* panel = GetCandPanel()) panel->Init(0, 0, 0, nullptr, nullptr);
  }
  // This must follow the Init call above, or the list panel would still hold handles to deleted
  // fonts.
  deleteFonts();
  return 0;
}

int CUICandWnd::OnMove(UINT wParam, LPARAM lParam) {
  CUILayoutWnd::OnMove(wParam, lParam);
  InvalidateRect(nullptr, FALSE);
  return 1;
}

// The measures are accepted only before the window exists; with a live window the call is ignored.
// They are the base from which createCandFontEtc derives font heights and ratios.
void CUICandWnd::Init(SIZE charSize, int baseFontHeight, int smallFontHeight) {
  if (IsWindow()) return;
  m_hWnd = nullptr;
  m_rcWindow = RECT{};
  m_nCharWidth = charSize.cx;
  m_nTextHeight = charSize.cy;
  m_nBaseFontHeight = baseFontHeight;
  m_nSmallFontHeight = smallFontHeight;
}

_tagUIEXTRA* CUICandWnd::Block() const { return m_hUIWnd ? UIExtraOf(m_hUIWnd) : nullptr; }

// Null when no tree is loaded, so callers can look panels up without testing the root first.
CUIPanel* CUICandWnd::GetPanelByID(DWORD id) const {
  return m_pRootPanel ? m_pRootPanel->GetSpecificPanel(kUIAny, kUIAny, id) : nullptr;
}

// The cast also turns a panel of another type into null, which lets callers treat a wrong panel
// like an absent one.
CUICandPanel* CUICandWnd::GetCandPanel() const {
  return m_pRootPanel ? dynamic_cast<CUICandPanel*>(m_pRootPanel->GetSpecificPanel(UITYPE_CANDPANEL, kUIAny, kCand))
                      : nullptr;
}

// Calling it again with a live window just writes the handle into the given block and reports
// success; the window, context and position stay as they were.
int CUICandWnd::Create(HINSTANCE instance, HWND uiWindow, _tagUIEXTRA* block, HIMC context) {
  if (IsWindow()) {
    if (block) block->hWndCand = m_hWnd;
    return 1;
  }
  m_hUIWnd = uiWindow;
  m_hInst = instance;
  m_hContext = context;
  // The origin serves as the position when there is no block or the composition window yields
  // none. The 10 by 10 size is provisional, as sizeWindow sets the real one.
  POINT at{0, 0};
  if (block && GetCandPosFromCompWnd(block, &at)) block->ptCand = at;
  const RECT rect{at.x, at.y, at.x + 10, at.y + 10};
  if (!CUIWnd::Create(instance, uiWindow, "QUIB20Cand", 0x88800000, &rect, 1, 0x100)) return 0;
  // The owner (window long 8) names the user-interface window.
  SetWindowLongA(UIWND_WORD_OWNER, reinterpret_cast<LONG_PTR>(uiWindow));
  if (block) block->hWndCand = m_hWnd;
  delete m_pScrollWnd;
  m_pScrollWnd = new CMyScrollBar(instance);
  return 1;
}

// The area is looked up by the window's top-left corner, so a window spanning two monitors is
// measured against the one holding that corner. Without a window the point (0, 0) is used.
RECT CUICandWnd::WorkArea() const {
  RECT window{};
  if (IsWindow()) ::GetWindowRect(m_hWnd, &window);
  RECT area{};
  GetWorkAreaFromPoint(&area, POINT{window.left, window.top});
  return area;
}

// ---------------------------------------------------------------------------
// Fonts.

HANDLE CUICandWnd::CreateCandFontIndirect(const LOGFONTA& font, LONG height, int kind, int* charHeight) {
  // The caller owns the returned font and must delete it with UCSDeleteFont. A height of -1 keeps
  // the font's own height and width; any other value replaces the height and resets the width.
  // Kind 2 is vertical text, 0 and 1 are upright, and -1 forces the fixed default face whatever
  // the setting says. charHeight may be null; otherwise it receives the measured height, or 0 if
  // no font could be made.
  LOGFONTA lf = font;
  if (height != -1) {
    lf.lfHeight = height;
    lf.lfWidth = 0;
  }
  if ((kind == 0 || kind == 1) && lf.lfFaceName[0] == '@') {
    // A leading @ selects the rotated form of a face on Windows, which upright text must not use.
    // Moving all but one byte shifts the terminator along with the name.
    std::memmove(lf.lfFaceName, lf.lfFaceName + 1, sizeof lf.lfFaceName - 1);
  }
  if (lf.lfQuality == 2) lf.lfQuality = 1;
  // Nearly the whole description is overwritten here; lfHeight survives, so the requested size
  // still applies to the default face.
  if (Setting(kSettingFixedFont) || kind == -1) {
    lf.lfWidth = 0;
    lf.lfEscapement = lf.lfOrientation = 0;
    lf.lfWeight = 0;
    lf.lfItalic = lf.lfUnderline = lf.lfStrikeOut = 0;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    lf.lfOutPrecision = lf.lfClipPrecision = lf.lfQuality = 0;
    lf.lfPitchAndFamily = FIXED_PITCH;
    const bool vertical = kind != -1 && kind != 0 && kind != 1;
    std::string face = vertical ? std::string("@") + kGothic : std::string(kGothic);
    if (vertical) lf.lfEscapement = lf.lfOrientation = kVerticalEscapement;
    std::memset(lf.lfFaceName, 0, sizeof lf.lfFaceName);
    // The buffer was zeroed and at most its size less one is copied, so the name stays terminated.
    std::memcpy(lf.lfFaceName, face.c_str(), std::min(face.size(), sizeof lf.lfFaceName - 1));
  }
  // Made and measured for the screen.
  HDC screen = ::GetDC(nullptr);
  HUCSDC text = UCSCreateDCU(screen);
  HANDLE made = UCSCreateFontIndirect(text, &lf);
  if (charHeight) {
    *charHeight = 0;
    HANDLE old = UCSSelectFont(text, made);
    TEXTMETRICA metrics{};
    if (made && UCSGetTextMetrics(text, &metrics)) *charHeight = metrics.tmHeight;
    // The previous font is selected back before the device context goes, so the new font is not in
    // use when the caller later deletes it.
    UCSSelectFont(text, old);
  }
  UCSDeleteDCU(text);
  ::ReleaseDC(nullptr, screen);
  return made;
}

// Settles the candidate font, the sort button font and m_nFontRatio, the percentage of the base
// height by which other panels scale. It runs before the resize functions, which hand these fonts
// to the panels. Both block and input must be valid; list may be null, in which case default row
// counts are used.
void CUICandWnd::createCandFontEtc(_tagUIEXTRA* block, INPUTCONTEXT* input, const CANDIDATELIST* list) {
  // Fitting first brings the header rectangle up to date; its height is taken off the room for
  // rows below.
  m_pRootPanel->FitToClient(1);
  m_nHeaderHeight = 0;
  if (CUIPanel* header = GetPanelByID(kWindowHeaderArea); header && header->IsVisible(0)) {
    RECT r{};
    header->GetRect(&r);
    m_nHeaderHeight = Height(r);
  }
  const int expanded = IsCandExpandState(m_hContext);
  m_dwWndExtra2 = static_cast<DWORD>(expanded);
  // Kept at 1 or more because it is a divisor below.
  const int base = std::max(1, m_nBaseFontHeight);
  LONG requested;
  if (expanded) {
    // The expanded size builds on the height last stored for the normal state. With 150 percent
    // and a stored height of 20 it asks for -30; negative heights are the Windows way to ask for
    // character height.
    requested = -static_cast<LONG>(Setting(kSettingExpandPercent) * block->nCandFontHeight / 100);
  } else if (Setting(kSettingSizeMode) == 0 && !CheckCandStyle(input)) {
    // -1 is a marker for CreateCandFontIndirect to keep the context's own size, not a height of
    // one pixel.
    requested = -1;
  } else if (Setting(kSettingSizeMode) == 2) {
    requested = -static_cast<LONG>(Setting(kSettingSizePercent) * base / 100);
  } else {
    requested = -base;
  }
  LOGFONTA lf = input->lfFont.A;
  if (lpShared_Common && lpShared_Common->bUnicode == 1) ConvLogFontWtoA(&lf, &input->lfFont.W);
  int measured = 0;
  HANDLE font = CreateCandFontIndirect(lf, requested, m_nListKind == CANDKIND_VERT ? 2 : 0, &measured);

  int rows = list ? static_cast<int>(list->dwPageSize) : (m_nListKind == CANDKIND_ALL ? 5 : 9);
  if (list && m_nListKind == CANDKIND_ALL) {
    const int columns = std::max<int>(1, static_cast<int>(CandListExt(list)->dwColumns));
    // Turns the page size into rows, rounding up: 35 candidates in 7 columns make 5 rows, and 36
    // would make 6.
    rows = (rows + columns - 1) / columns;
  }
  const RECT work = WorkArea();
  const bool vertical = m_nListKind == CANDKIND_VERT;
  int limit;
  if (expanded) {
    // Expanded text may grow until the page fills the work area, with a few rows' worth of room to
    // spare. With 9 rows, no header and a work height of 1040, the limit is 1040 / 13 = 80.
    // Vertical lists divide the width instead, because their lines stand side by side.
    limit = vertical ? Width(work) / (rows + 3) : (Height(work) - m_nHeaderHeight) / (rows + 4);
  } else {
    // In the normal state one character may take a twentieth of the work area: 1040 / 20 = 52.
    limit = (vertical ? Width(work) : Height(work)) / 20;
  }
  int height = measured;
  // A font that measures too large, or smaller than the base, is made again. With base 16 and
  // limit 52, a measured 60 is remade at 52 and a measured 12 at 16. The ratio follows the new
  // target: 52 * 100 / 16 = 325.
  if (limit >= 1 && (measured > limit || measured < base)) {
    const LONG target = measured > limit ? limit : base;
    UCSDeleteFont(nullptr, font);
    font = CreateCandFontIndirect(lf, -target, vertical ? 2 : 0, &height);
    m_nFontRatio = static_cast<int>(target) * 100 / base;
  } else if (requested == -1) {
    // The context's own font, used as it is: the panels follow the height
    // it measures, not the -1 it was asked with.
    m_nFontRatio = std::max(1, measured) * 100 / base;
  } else {
    m_nFontRatio = static_cast<int>(-requested) * 100 / base;
  }
  m_nCandFontHeight = height;
  // The expanded height is not stored, since the next expansion would otherwise multiply a height
  // that was already enlarged.
  if (!expanded) block->nCandFontHeight = height;

  // The small font of the sort buttons.
  HANDLE sortFont = nullptr;
  const int line = std::max(15, height + 6);
  const int target = (line * 10 - 30) / 12 - 4;
  const char* face = input->lfFont.A.lfFaceName;
  // For these faces the sort font is taken from the fixed default face, by way of kind -1.
  const bool system = !std::strcmp(face, "System") || !std::strcmp(face, "@System") ||
                      !std::strcmp(face, "FixedSys") || !std::strcmp(face, "@FixedSys");
  if (system) {
    sortFont = CreateCandFontIndirect(lf, -target, -1, nullptr);
    std::strncpy(m_szMenuFace, kGothic, sizeof m_szMenuFace - 1);
  } else if ((line * 10 - 30) / 12 >= 5) {
    // The height asked for and the height measured can differ, so sizes are tried downwards until
    // one measures no more than the target. Rejected fonts are deleted at once, leaving one font
    // at most.
    for (int h = target; h >= 1 && !sortFont; --h) {
      int got = 0;
      HANDLE candidate = CreateCandFontIndirect(lf, -h, 0, &got);
      if (got <= target) {
        sortFont = candidate;
      } else {
        UCSDeleteFont(nullptr, candidate);
      }
    }
    const char* bare = lf.lfFaceName[0] == '@' ? lf.lfFaceName + 1 : lf.lfFaceName;
    std::strncpy(m_szMenuFace, bare, sizeof m_szMenuFace - 1);
  }
  // The old fonts go only after the new ones have been made. The panels get the new handles when
  // the resize step calls Init and SetRefFont, so nothing may be drawn in between.
  deleteFonts();
  m_hCandFont = font;
  m_hSortFont = sortFont;
}

// ---------------------------------------------------------------------------
// Reading the list.

std::u16string CUICandWnd::setIndexStr(int n) {
  if (n >= 1 && n <= 9) return std::u16string(1, static_cast<char16_t>(u'0' + n));
  if (n >= 10) return std::u16string(1, static_cast<char16_t>(u'A' + (n - 10)));
  return std::u16string();
}

// Maps a virtual key code to the character shown beside a candidate. The punctuation codes follow
// the Japanese keyboard; a key that is not listed shows as a space.
WCHAR CUICandWnd::vKeyToCharCode(int key) {
  if (key >= 'A' && key <= 'Z') return static_cast<WCHAR>(key);
  switch (key) {
    case 0xBA: return u':';
    case 0xBB: return u';';
    case 0xBC: return u',';
    case 0xBD: return u'-';
    case 0xBE: return u'.';
    case 0xBF: return u'/';
    case 0xC0: return u'@';
    case 0xDB: return u'[';
    case 0xDC: return u'\\';
    case 0xDD: return u']';
    case 0xDE: return u'^';
    default: return u' ';
  }
}

int CUICandWnd::getDecimalRawNumber(int n) {
  // Starts at one so that 0 counts as one digit; 10 gives 2 and 999 gives 3.
  int digits = 1;
  for (n /= 10; n != 0; n /= 10) ++digits;
  return digits;
}

// The number of place `place` (0-based) of the page; while measuring the
// places run 1 to 9, 0, 1, ... over the whole list.
std::u16string CUICandWnd::numberOf(const CANDIDATELIST* list, int place, bool measuring, int index) const {
  // Custom selection keys cover the first nine places, and the all-candidates list does not use
  // them. Their settings lie 4 bytes apart, so place 2 is read at kSettingSelectKeys + 8.
  const bool keys = Setting(kSettingSelectKeyMode) == 1 && m_nListKind != CANDKIND_ALL;
  if (keys && place >= 0 && place <= 8) {
    const int key = static_cast<int>(Setting(kSettingSelectKeys + 4 * static_cast<size_t>(place)));
    WCHAR c = vKeyToCharCode(key);
    if (c >= u'a' && c <= u'z') c = static_cast<WCHAR>(c - 32);
    return std::u16string(1, c);
  }
  (void)list;
  if (measuring) return std::u16string(1, static_cast<char16_t>(u'0' + (index + 1) % 10));
  return setIndexStr(place + 1);
}

// Empty unless the candidate is flagged as having a comment and the text is not empty. The
// all-candidates list gets a short mark in place of the text; other lists get the text between a
// prefix and a suffix. Without a private block or its strings, those three stay empty.
std::u16string CUICandWnd::commentOf(INPUTCONTEXT* input, const CANDIDATELIST* list, int index) const {
  if (!Word(list, kCandBit23, index)) return std::u16string();
  const std::u16string comment = Text(list, Word(list, kCandSecondText, index));
  if (comment.empty()) return comment;
  _tagQUIBINFO* info = PrivateOf(input);
  std::u16string prefix, suffix, mark;
  if (info && info->pUIStrings) {
    prefix = reinterpret_cast<const char16_t*>(info->pUIStrings[1]);
    suffix = reinterpret_cast<const char16_t*>(info->pUIStrings[2]);
    mark = reinterpret_cast<const char16_t*>(info->pUIStrings[3]);
  }
  // The strings were copied above, so the block can be released before they are used.
  if (info) ImmUnlockIMCC(input->hPrivate);
  if (m_nListKind == CANDKIND_ALL) return mark;
  std::u16string joined;
  for (char16_t c : comment) {
    // A comment is shown on one line: carriage returns are dropped and line feeds become a middle
    // dot, so a CR LF pair yields a single dot.
    if (c == u'\r') continue;
    joined += c == u'\n' ? u'・' : c;
  }
  return prefix + joined + suffix;
}

// Returns a bit set of the marks drawn beside a candidate. Either of two per-candidate values
// being nonzero earns the homonym mark; the reference mark depends on search results, which may
// still change between measuring and painting.
int CUICandWnd::marksOf(const CANDIDATELIST* list, int index, bool measuring) {
  if (m_nListKind == CANDKIND_ALL || !Setting(kSettingUsageExamples)) return 0;
  int marks = 0;
  // Association lists carry explanations, not usage examples.
  const bool usage = static_cast<SHORT>(Word(list, kCandValue1, index)) != 0 ||
                     static_cast<SHORT>(Word(list, kCandValue2, index)) != 0;
  if (usage && CandListExt(list)->dwListKind != 4) marks |= UICAND_HOMONYMMARK;
  auto* drm = static_cast<CDrmIF*>(CandListExt(list)->pDrmIF);
  if (drm && isDrtEnabled()) {
    if (measuring) {
      // Measuring keeps room for the mark on every candidate while the
      // list can be searched at all.
      if (drm->GetSearchStatus() != DRM_STATUS_OFF) marks |= UICAND_DRMMARK;
    } else if (const CDrmSearchResult* found = drm->GetSearchResult(static_cast<unsigned>(index))) {
      if (!found->IsEmpty()) marks |= UICAND_DRMMARK;
    }
  }
  return marks;
}

int CUICandWnd::isDrtEnabled() {
  if (!Setting(kSettingUsageExamples) || !m_hContext) return 0;
  // A negative value means the question has not been asked yet. The answer is kept, so later calls
  // skip the query.
  if (m_nDrtEnabled < 0) m_nDrtEnabled = static_cast<short>(IsDrtEnabled(m_hContext) ? 1 : 0);
  return m_nDrtEnabled;
}

// The ancillary part of a candidate: that many bytes of the clause reading,
// the stated distance before its end.
static std::u16string AncillaryOf(const CANDIDATELIST* list, int index) {
  const DWORD length = Word(list, kCandValue, index);
  if (length == 0) return std::u16string();
  const DWORD back = Word(list, kCandAttribute, index);
  const char* reading = reinterpret_cast<const char*>(list) + CandListExt(list)->dwReadingOffset;
  const size_t total = std::strlen(reading);
  // Guards the unsigned subtraction below and keeps the piece inside the reading. With 10 bytes of
  // reading, back 4 and length 3, the piece is bytes 6 to 8.
  if (back > total || length > back) return std::u16string();
  const char* start = reading + (total - back);
  const DWORD flags = Word(list, kCandLastValue, index);
  std::u16string out;
  if (flags & 0x80) {
    // With this flag the bytes are taken over one for one as characters. The cast through unsigned
    // char keeps values above 0x7F from being sign-extended.
    for (DWORD i = 0; i < length; ++i) out += static_cast<char16_t>(static_cast<unsigned char>(start[i]));
    return out;
  }
  // The first call, with no buffer, asks for the length; the second fills a string of that size.
  // Flag bit 0 decides the last argument of the conversion, and both calls must pass the same one.
  const int n = YomiCodeToWideChar(start, static_cast<int>(length), nullptr, 0, !(flags & 1));
  std::u16string wide(static_cast<size_t>(std::max(n, 0)), u'\0');
  if (n > 0) YomiCodeToWideChar(start, static_cast<int>(length), reinterpret_cast<WCHAR*>(&wide[0]), n, !(flags & 1));
  if (flags & 2) SmallKanaProhibition(reinterpret_cast<WCHAR*>(&wide[0]), static_cast<int>(wide.size()));
  return wide;
}

// Puts one candidate into the panel, both for measuring and for painting, so that the sizes come
// from the same text that is later drawn. While measuring, place is ignored. In the all-candidates
// list the comment mark is joined to the front of the text; elsewhere the comment is passed
// separately. Empty optional parts are passed as null.
void CUICandWnd::setItem(CUICandPanel* panel, INPUTCONTEXT* input, const CANDIDATELIST* list, int index, int place,
                         const std::u16string& number, const std::u16string& stroke, int marks, bool measuring) {
  const std::u16string text = Text(list, Word(list, kCandWideText, index));
  const std::u16string comment = commentOf(input, list, index);
  const bool all = m_nListKind == CANDKIND_ALL;
  const WCHAR* strokeText = stroke.empty() ? nullptr : W(stroke);
  // These candidates go in as substitutions: they get an arrow in front and no ancillary part.
  if (Word(list, kCandBit24, index)) {
    const std::u16string shown = all ? u"→" + comment + text : u"→" + text;
    const WCHAR* c = all || comment.empty() ? nullptr : W(comment);
    if (measuring) {
      panel->SetCalcSubstItem(W(number), W(shown), strokeText, c, marks);
    } else {
      panel->SetSubstItem(place, W(number), W(shown), strokeText, c, marks);
    }
    return;
  }
  const std::u16string independent = all ? comment + text : text;
  const std::u16string ancillary = all ? std::u16string() : AncillaryOf(list, index);
  const WCHAR* a = ancillary.empty() ? nullptr : W(ancillary);
  const WCHAR* c = all || comment.empty() ? nullptr : W(comment);
  if (measuring) {
    panel->SetCalcCandItem(W(number), W(independent), a, strokeText, c, marks);
  } else {
    panel->SetCandItem(place, W(number), W(independent), a, strokeText, c, marks);
  }
}

// The clause reading of the list, in hiragana.
static std::u16string ReadingOf(const CANDIDATELIST* list) {
  const char* reading = reinterpret_cast<const char*>(list) + CandListExt(list)->dwReadingOffset;
  const int length = static_cast<int>(std::strlen(reading));
  const int n = YomiCodeToWideChar(reading, length, nullptr, 0, true);
  if (n <= 0) return std::u16string();
  std::u16string wide(static_cast<size_t>(n), u'\0');
  YomiCodeToWideChar(reading, length, reinterpret_cast<WCHAR*>(&wide[0]), n, true);
  return wide;
}

int CUICandWnd::getCandSortBtnType(const CANDIDATELIST* list) {
  // The first choice sticks until the value is reset to -1, so the buttons do not change while the
  // same window is shown again for other lists.
  if (m_nSortBtns != -1) return m_nSortBtns;
  // The value is a set of bits: 1 for the head button, 2 for the tail button, 4 for the third. 8
  // matches none of them, which hides all three for this kind of list.
  if (CandListExt(list)->dwListKind == 3) return 8;
  // A list that fits on one page needs no sorting.
  if (list->dwPageSize >= list->dwCount) return 0;
  int single = 0;
  const int total = static_cast<int>(list->dwCount);
  for (int i = 0; i < total; ++i) {
    const std::u16string t = Text(list, Word(list, kCandWideText, i));
    // A surrogate pair is two units but one character, so it counts as single too.
    if (t.size() == 1 || (t.size() == 2 && t[0] >= 0xD800 && t[0] <= 0xDBFF)) ++single;
  }
  // When more than two thirds are single characters, head and tail would be the same, so just the
  // third button is offered. With 10 candidates the bound is 20 / 3 = 6, so 7 single ones are
  // needed.
  return single > 2 * total / 3 ? 4 : 7;
}

// Gives the panels their visibility, scale and widest expected captions, so that the window fits
// any page without being resized. The list panel must already have been set up with its font by
// Init. FillPage later replaces the placeholder captions with real ones.
void CUICandWnd::resizeWindowPanelMaxSize(INPUTCONTEXT* input, const CANDIDATELIST* list, int vertical) {
  const QuibCandListExt* ext = CandListExt(list);
  const bool all = m_nListKind == CANDKIND_ALL;
  // The title by the candidate state.
  if (CUIPanel* title = GetPanelByID(kCandTitleText)) {
    static const char16_t* const kAllTitles[] = {u"変換候補表示", u"省入力候補表示", u"確定履歴候補表示",
                                                 u"スペルチェック候補表示", u"連想変換候補表示"};
    static const char16_t* const kTitles[] = {u"", u"省入力候補", u"確定履歴候補", u"スペルチェック候補",
                                              u"連想変換候補"};
    // A kind beyond the title tables falls back to entry 0.
    const DWORD state = ext->dwListKind <= 4 ? ext->dwListKind : 0;
    std::u16string caption = all ? kAllTitles[state] : kTitles[state];
    // Blank full-width characters hold room for a title when the list has none.
    if (!all && state == 0) caption = vertical ? u"　" : u"　　　　";
    title->SetCaption(W(caption), 0);
  }
  // Other readings, and the reading of the all-candidates list.
  CUIPanel* reYomi = GetPanelByID(kReYomiArea);
  CUIPanel* allReYomi = GetPanelByID(kAllCandReYomiArea);
  const auto* readings =
      reinterpret_cast<const CANDIDATELIST*>(reinterpret_cast<const BYTE*>(list) + ext->dwOtherReadingsOffset);
  // The count is read after the offset has been found nonzero; with a zero offset, readings would
  // point at the candidate list itself.
  const bool other = ext->dwFlagB && ext->dwOtherReadingsOffset && readings->dwCount > 1;
  if (reYomi) reYomi->Show(other);
  // At most one of the two reading areas is shown; FillPage relies on this when it picks where to
  // put the reading.
  if (allReYomi) allReYomi->Show(!other && all && ext->dwListKind == 0);
  if (other) {
    if (CUIPanel* button = GetPanelByID(kReYomiButton)) button->SetFontRatio(m_nFontRatio);
  } else if (all && ext->dwListKind == 0) {
    for (DWORD id : {kAllCandReYomiPrefix, kAllCandReYomi}) {
      if (CUIPanel* p = GetPanelByID(id)) p->SetFontRatio(m_nFontRatio);
    }
  }
  // The group buttons, for a list of more than one group.
  const auto* groups = static_cast<const CKohoGroupList*>(ext->pKohoGroupList);
  m_bGroupListShown = groups && groups->GetDataNum() > 1 ? 1 : 0;
  if (CUIPanel* group = GetPanelByID(kGroupListArea)) {
    group->Show(m_bGroupListShown);
    if (m_bGroupListShown) group->SetFontRatio(m_nFontRatio);
  }

  CUICandPanel* panel = GetCandPanel();
  if (!panel) return;
  const int count = static_cast<int>(list->dwCount);
  // Measures the whole list and not just the page, so that the item size holds for later pages.
  // The stroke text is a two-digit placeholder, as FillPage shows counts from 1 to 99.
  for (int i = 0; i < count; ++i) {
    const std::u16string stroke = !all && StrokeCount(list, i) ? u"[00画]" : u"";
    setItem(panel, input, list, i, 0, numberOf(list, i - static_cast<int>(list->dwPageStart), true, i), stroke,
            marksOf(list, i, true), true);
  }
  SIZE item = panel->GetItemMaxSize();
  if (all) {
    // Adds space in proportion to the line thickness. An item of 200 by 20 becomes 220 wide in the
    // all-candidates list and 230 in a horizontal one; a vertical one grows in height instead.
    item.cx += item.cy;
  } else if (vertical) {
    item.cy += item.cx * 3 / 2;
  } else {
    item.cx += item.cy * 3 / 2;
  }
  panel->SetItemSize(item);
  if (CUIPanel* bar = m_pRootPanel->GetSpecificPanel(UITYPE_SCROLLBAR, kUIAny, kUIAny)) {
    bar->Show(list->dwPageSize < list->dwCount);
  }
  if (auto* abbrev = dynamic_cast<CUICandPanel*>(GetPanelByID(kAbbrev))) {
    if (abbrev->GetID() == kAbbrev && ext->dwFlagA) {
      abbrev->Show(1);
      abbrev->Init(1, 1, vertical, nullptr, static_cast<HFONT>(m_hCandFont));
      abbrev->SetFontRatio(m_nFontRatio);
      // One placeholder character sets the size of this line, so it does not depend on the text
      // put there later.
      abbrev->SetCalcCandItem(W(u"0"), W(u"あ"), nullptr, nullptr, nullptr, 0);
      abbrev->SetItemSize(abbrev->GetItemMaxSize());
    } else {
      abbrev->Show(0);
    }
  }
  if (CUIPanel* spell = GetPanelByID(kSpellCheckAaButton)) spell->Show(ext->dwListKind == 3);
  m_nSortBtns = getCandSortBtnType(list);
  const struct {
    DWORD id;
    int bit;
  } sorts[] = {{kSortHeadAddMenuButton, 1}, {kSortTailAddMenuButton, 2}, {kSortBusyubutton, 4}};
  for (const auto& s : sorts) {
    CUIPanel* button = GetPanelByID(s.id);
    if (!button) continue;
    // Reserves the width of one full character; FillPage puts in the selected candidate's first or
    // last one. The third button keeps its own caption.
    if (s.bit != 4) button->SetCaption(W(u"あ"), 0);
    button->SetRefFont(static_cast<HFONT>(m_hSortFont));
    button->Show((m_nSortBtns & s.bit) != 0);
  }
  if (CUIPanel* counter = GetPanelByID(kCandCountText)) {
    counter->SetFontRatio(m_nFontRatio);
    counter->SetCaption(W(u"XXXX/XXXX"), 0);
  }
  // Done last, because the visibility, captions and scales set above all affect the size of the
  // tree.
  m_pRootPanel->FitToClient(1);
}

void CUICandWnd::resizeCandWindowNormal(INPUTCONTEXT* input, const CANDIDATELIST* list, int vertical) {
  CUICandPanel* panel = GetCandPanel();
  if (!panel) return;
  m_nLineCount = 1;
  // A short list gets a short window: 3 candidates with a page size of 9 give 3 lines.
  const int lines = static_cast<int>(std::min(list->dwCount, list->dwPageSize));
  panel->Init(1, lines, vertical, nullptr, static_cast<HFONT>(m_hCandFont));
  panel->SetFontRatio(m_nFontRatio);
  resizeWindowPanelMaxSize(input, list, vertical);
  m_nLineCount = lines;
}

void CUICandWnd::resizeCandWindowAll(INPUTCONTEXT* input, CANDIDATELIST* list) {
  CUICandPanel* panel = GetCandPanel();
  if (!panel) return;
  const int count = static_cast<int>(list->dwCount);
  int columns = std::min(7, count);
  // Rows round up but stop at 5: 20 candidates take 3 rows in 7 columns and 4 rows in 6. The count
  // must not be 0, since columns would then be 0 and divide; Resize turns empty lists away.
  auto rowsOf = [count](int c) { return std::min(5, (count + c - 1) / c); };
  int rows = rowsOf(columns);
  panel->Init(columns, rows, 0, nullptr, static_cast<HFONT>(m_hCandFont));
  panel->SetFontRatio(m_nFontRatio);
  resizeWindowPanelMaxSize(input, list, 0);
  QuibCandListExt* ext = CandListExt(list);
  // The page keeps whole rows of the columns that fit.
  auto store = [&]() {
    ext->dwColumns = static_cast<DWORD>(columns);
    list->dwPageSize = static_cast<DWORD>(columns * rows);
    // Moves the page start to the page holding the selection, because the page size may have
    // changed. With 35 per page, selection 36 gives 35 * (36 / 35) = 35; with 30 per page it gives
    // 30.
    list->dwPageStart = list->dwPageSize * (list->dwSelection / list->dwPageSize);
  };
  const RECT work = WorkArea();
  RECT root{};
  m_pRootPanel->GetRect(&root);
  // Gives up one column at a time until the tree fits the work area or a single column is left.
  // The new page size is stored inside the loop because the scroll bar test reads it, and a bar
  // that appears changes the width measured next.
  while (Width(root) > Width(work) && columns >= 2) {
    --columns;
    rows = rowsOf(columns);
    panel->ChangeRowLine(columns, rows);
    store();
    if (CUIPanel* bar = m_pRootPanel->GetSpecificPanel(UITYPE_SCROLLBAR, kUIAny, kUIAny)) {
      bar->Show(list->dwPageSize < list->dwCount);
    }
    m_pRootPanel->FitToClient(1);
    m_pRootPanel->GetRect(&root);
  }
  // Covers the case where the loop did not run and nothing has been stored yet.
  store();
  m_nLineCount = rows;
}

void CUICandWnd::sizeWindow() {
  const RECT work = WorkArea();
  RECT root{};
  m_pRootPanel->GetRect(&root);
  // The window is the tree plus a border on both sides, cut down to the work area where needed.
  const int w = std::min<int>(Width(work), Width(root) + 2 * GetSystemMetrics(SM_CXBORDER));
  const int h = std::min<int>(Height(work), Height(root) + 2 * GetSystemMetrics(SM_CYBORDER));
  RECT window{};
  ::GetWindowRect(m_hWnd, &window);
  const RECT client{0, 0, w - 2 * GetSystemMetrics(SM_CXBORDER), h - 2 * GetSystemMetrics(SM_CYBORDER)};
  // When the size was cut, the tree is squeezed into the remaining client area; otherwise the
  // rectangles agree and the layout is left alone.
  if (Width(root) != Width(client) || Height(root) != Height(client)) m_pRootPanel->SetRect(&client);
  MoveWindow(window.left, window.top, w, h, TRUE);
  m_rcWindow = RECT{window.left, window.top, window.left + w, window.top + h};
}

// Rebuilds the window for the context's current list and returns 0 if there is nothing to show.
// The list stays locked throughout, since the steps below read it and, for the all-candidates
// list, write its page fields. The kind must be settled before the layout, the layout before the
// fonts, and the fonts before measuring.
int CUICandWnd::Resize(_tagUIEXTRA* block, HIMC context) {
  if (!IsWindow() || !block) return 0;
  m_hContext = context;
  LockedList locked(context);
  if (!locked.list) return 0;
  CANDIDATELIST* list = locked.list;
  if (list->dwCount == 0) return 0;
  INPUTCONTEXT* input = locked.input;
  block->bVertical = input->lfFont.A.lfEscapement == kVerticalEscapement && !CheckCandStyle(input);
  const QuibCandListExt* ext = CandListExt(list);
  m_nListKind = ext->dwWideList == 1 ? CANDKIND_ALL : block->bVertical ? CANDKIND_VERT : CANDKIND_HORZ;
  SetWindowLongA(kCandWndWordKind, m_nListKind);
  const DWORD layout =
      m_nListKind == CANDKIND_ALL ? UILAYOUT_ALLCAND : m_nListKind == CANDKIND_VERT ? UILAYOUT_VERTCAND : UILAYOUT_HORZCAND;
  // The tree is kept while the kind of list stays the same. On a change the old one is detached
  // but not deleted, because trees outlive the window; if loading fails the root stays unset or
  // unusable and the resize ends here.
  if (!m_pRootPanel || m_pRootPanel->GetID() != layout) {
    if (m_pRootPanel) m_pRootPanel->DetachLayoutWnd();
    m_pRootPanel = nullptr;
    if (!LoadLayout(layout)) return 0;
  }
  createCandFontEtc(block, input, list);
  m_nNextGroupState = 0;
  if (m_nListKind == CANDKIND_ALL) {
    resizeCandWindowAll(input, list);
  } else {
    resizeCandWindowNormal(input, list, m_nListKind == CANDKIND_VERT);
  }
  sizeWindow();
  block->bDrmShow = 0;
  if (CandListExt(list)->dwSecondKind == 4) OpenBusyuWnd(block, list, 1);
  return 1;
}

// ---------------------------------------------------------------------------
// Painting.

int CUICandWnd::FillPage() {
  if (!m_pRootPanel) return 0;
  LockedList locked(m_hContext);
  if (!locked.list) return 0;
  CANDIDATELIST* list = locked.list;
  const QuibCandListExt* ext = CandListExt(list);
  if (CUIPanel* fix = GetPanelByID(kFixPosButton)) fix->SetPseudoID(IsFixedMode() ? UIPS_PUSH : UIPS_NORMAL);
  if (!ext->dwShown) {
    ShowWindow(SW_HIDE);
    if (_tagUIEXTRA* block = Block()) block->bCandShow = 0;
    return 0;
  }
  const int count = static_cast<int>(list->dwCount);
  const int selection = static_cast<int>(list->dwSelection);
  int groupFirst = -1, groupLast = -1;
  if (ext->dwSecondKind != 0 && ext->dwValueG != 0xFFFFFFFFu) {
    // The halves of the value are two group borders, neither of them part of the group. With
    // borders 10 and 20 and the selection at 15, candidates 11 to 19 are marked; 0xFFFFFFFF stands
    // for no borders.
    const int b1 = static_cast<int>(ext->dwValueG >> 16), b2 = static_cast<int>(ext->dwValueG & 0xFFFF);
    groupFirst = selection >= b1 ? b1 + 1 : 0;
    groupLast = selection <= b2 ? b2 - 1 : count - 1;
  }
  CUICandPanel* panel = GetCandPanel();
  if (!panel) return 0;
  // Clears the old page first, so that a shorter last page does not keep items of the page before.
  panel->ClearData();
  const int start = static_cast<int>(list->dwPageStart);
  const int end = std::min<int>(start + static_cast<int>(list->dwPageSize), count);
  const bool all = m_nListKind == CANDKIND_ALL;
  for (int i = start; i < end; ++i) {
    const int place = i - start;
    std::u16string stroke;
    const int strokes = StrokeCount(list, i);
    // A run of candidates with the same count shows it on its first only.
    if (!all && strokes >= 1 && strokes <= 99 && !(i > start && StrokeCount(list, i - 1) == strokes)) {
      stroke = u"[" + Number(strokes) + u"画]";
    }
    setItem(panel, locked.input, list, i, place, numberOf(list, place, false, i), stroke, marksOf(list, i, false), false);
    // A group of a single candidate is not marked.
    if (groupFirst >= 0 && groupLast > groupFirst && i >= groupFirst && i <= groupLast) {
      panel->SetGroupState(place, 1, 0);
    }
  }
  panel->SelectItem(selection - start, 0);

  // The reading the list was converted from.
  const std::u16string reading = ReadingOf(list);
  if (CUIPanel* area = GetPanelByID(kReYomiArea); area && area->IsVisible(0)) {
    CUIPanel* button = GetPanelByID(kReYomiButton);
    // The caption is replaced only if it differs, which avoids a new layout on every paint. The
    // layout itself is put off to the end through m_bNeedLayout, so it is done once.
    if (button && !button->IsSameCaption(W(reading))) {
      button->SetCaption(W(reading), 0);
      area->FitToClient(1);
      m_bNeedLayout = 1;
    }
  } else if (CUIPanel* all = GetPanelByID(kAllCandReYomiArea); all && all->IsVisible(0)) {
    CUIPanel* text = GetPanelByID(kAllCandReYomi);
    if (text && !text->IsSameCaption(W(reading))) {
      text->SetCaption(W(reading), 0);
      all->FitToClient(1);
      m_bNeedLayout = 1;
    }
  }
  // The decoration line: candidate 0's decoration text.
  if (auto* abbrev = dynamic_cast<CUICandPanel*>(GetPanelByID(kAbbrev)); abbrev && abbrev->IsVisible(0)) {
    const std::u16string decoration = Text(list, ext->dwTitleOffset);
    if (!decoration.empty()) {
      std::u16string number = u"0";
      if (Setting(kSettingSelectKeyMode) == 1 && !all) {
        // This line takes the tenth selection key, at offset 36 from the first, as the nine before
        // it belong to the places on the page.
        WCHAR c = vKeyToCharCode(static_cast<int>(Setting(kSettingSelectKeys + 4 * 9)));
        if (c >= u'a' && c <= u'z') c = static_cast<WCHAR>(c - 32);
        number = std::u16string(1, c);
      }
      abbrev->SetCandItem(0, W(number), W(decoration), nullptr, nullptr, nullptr, 0);
      abbrev->RecalcLayout();
    }
  }
  // The sort buttons show the selected candidate's first and last
  // character, pressed while the list is sorted by them.
  const std::u16string selected =
      selection >= 0 && selection < count ? Text(list, Word(list, kCandWideText, selection)) : std::u16string();
  // The button may be of either type; the cast that does not match gives null, and a missing panel
  // is skipped the same way.
  auto push = [this](DWORD id, bool pushed) {
    if (auto* button = dynamic_cast<CUIButton*>(GetPanelByID(id))) button->Push(pushed ? 1 : 0, 0);
    if (auto* split = dynamic_cast<CUIAddMenuButton*>(GetPanelByID(id))) split->Push(pushed ? 1 : 0, 0);
  };
  push(kSpellCheckAaButton, (ext->dwFlagDValueE >> 8) != 0);
  if (!selected.empty()) {
    // A leading or trailing surrogate pair is taken as two units, so that a character is not cut
    // in half.
    const size_t head = selected.size() >= 2 && selected[0] >= 0xD800 && selected[0] <= 0xDBFF ? 2 : 1;
    size_t tail = 1;
    if (selected.size() >= 2 && selected.back() >= 0xDC00 && selected.back() <= 0xDFFF) tail = 2;
    if (CUIPanel* h = GetPanelByID(kSortHeadAddMenuButton)) h->SetCaption(W(selected.substr(0, head)), 0);
    if (CUIPanel* t = GetPanelByID(kSortTailAddMenuButton)) t->SetCaption(W(selected.substr(selected.size() - tail)), 0);
  }
  push(kSortHeadAddMenuButton, ext->dwSecondKind == 1);
  push(kSortTailAddMenuButton, ext->dwSecondKind == 2);
  push(kSortBusyubutton, ext->dwSecondKind == 4);

  if (CUIPanel* counter = GetPanelByID(kCandCountText)) {
    counter->SetCaption(W(Number(selection + 1) + u"/" + Number(count)), 0);
  }
  if (auto* bar = dynamic_cast<CUIScrollBar*>(m_pRootPanel->GetSpecificPanel(UITYPE_SCROLLBAR, kUIAny, kUIAny))) {
    if (bar->IsVisible(0) && list->dwPageSize) {
      const int page = static_cast<int>(list->dwPageSize);
      SCROLLINFO info{};
      SCROLLINFO* old = nullptr;
      // The current tracking position is carried over, so that a paint during a drag does not
      // reset it.
      if (bar->GetScrollInfo(&old) && old) info.nTrackPos = old->nTrackPos;
      info.cbSize = sizeof info;
      info.nMin = 0;
      // The range is rounded up to whole pages: 20 candidates with 9 per page give 28 / 9 * 9 =
      // 27. The part-filled last page, starting at 18, thus gets as much of the range as a full
      // one.
      info.nMax = (count + page - 1) / page * page;
      info.nPage = static_cast<UINT>(page);
      info.nPos = start;
      bar->SetScrollInfo(&info, 1);
    }
  }
  if (m_bNeedLayout) {
    m_pRootPanel->RecalcLayout();
    m_bNeedLayout = 0;
  }
  return 1;
}

int CUICandWnd::OnPaint(UINT wParam, LPARAM lParam) {
  if (!FillPage()) {
    // An empty paint marks the area as drawn; without it Windows would keep sending paint
    // messages.
    PAINTSTRUCT ps{};
    ::BeginPaint(m_hWnd, &ps);
    ::EndPaint(m_hWnd, &ps);
    return 1;
  }
  return CUILayoutWnd::OnPaint(wParam, lParam);
}

// ---------------------------------------------------------------------------
// Queries.

int CUICandWnd::isCandScrollBar(const CANDIDATELIST* list) { return list && list->dwPageSize < list->dwCount ? 1 : 0; }

// Kinds 0 to 2 ask which sort is in force, and 3 asks for the separate flag kept in the upper bits
// of dwFlagDValueE. A null list or another kind gives 0.
int CUICandWnd::isCandSortState(const CANDIDATELIST* list, int kind) {
  if (!list) return 0;
  const QuibCandListExt* ext = CandListExt(list);
  switch (kind) {
    case 0: return ext->dwSecondKind == 1 ? 1 : 0;
    case 1: return ext->dwSecondKind == 2 ? 1 : 0;
    case 2: return ext->dwSecondKind == 4 ? 1 : 0;
    case 3: return (ext->dwFlagDValueE >> 8) == 1 ? 1 : 0;
    default: return 0;
  }
}

// Despite its name it returns 1 if there are candidates and 0 if not, rather than their number.
int CUICandWnd::getCandidateCount(HIMC context) {
  LockedList locked(context);
  if (!locked.input || ImmGetIMCCSize(locked.input->hCandInfo) < 144 || !locked.list) return 0;
  return locked.list->dwCount > 0 ? 1 : 0;
}

// Returns the list kind. 0 is also the answer when there is no list, and *decorationKind is then
// left untouched, so callers should set it beforehand.
int CUICandWnd::GetCandStatus(int* decorationKind) {
  LockedList locked(m_hContext);
  if (!locked.list) return 0;
  const QuibCandListExt* ext = CandListExt(locked.list);
  if (decorationKind) *decorationKind = static_cast<int>(ext->dwFlagC);
  return static_cast<int>(ext->dwListKind);
}

int CUICandWnd::GetCandSortStatus(int kind) {
  LockedList locked(m_hContext);
  // The list may be null here; isCandSortState accepts that.
  return isCandSortState(locked.list, kind);
}

int CUICandWnd::GetCandReYomiStatus() {
  LockedList locked(m_hContext);
  return locked.list && CandListExt(locked.list)->dwFlagB ? 1 : 0;
}

// Tells whether the list has the decoration line that Resize makes room for. As in GetCandStatus,
// *decorationKind is written only if a list was found.
int CUICandWnd::GetCandKoho0DecorationStatus(int* decorationKind) {
  LockedList locked(m_hContext);
  if (!locked.list) return 0;
  const QuibCandListExt* ext = CandListExt(locked.list);
  if (decorationKind) *decorationKind = static_cast<int>(ext->dwFlagC);
  return ext->dwFlagA ? 1 : 0;
}

// Uses the scroll bar test, which agrees with getCandSortBtnType: a list that fits on one page
// gets no sort buttons.
int CUICandWnd::GetCandDispSortBtnStatus() {
  LockedList locked(m_hContext);
  return isCandScrollBar(locked.list);
}
