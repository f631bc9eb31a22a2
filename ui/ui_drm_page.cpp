// CUIDrmWnd's page mode: in reference mode the record of the current hit is
// laid out by the window itself on one page (rows wrapped with their
// indents and line-breaking rules below the title bar), the window is sized
// to it beside the candidate window, and the page is drawn run by run and
// scrolled by pixels. Homonym mode, and a record that gives nothing to lay
// out, keep the comment window's layout.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "platform/core/module_instance.h"
#include "platform/imm.h"
#include "platform/windows.h"
#include "platform/core/prof_setting_internal.h"
#include "platform/core/shared_data.h"
#include "reference/drm_engine.h"
#include "reference/drm_if.h"
#include "reference/drm_search_result.h"
#include "shell/menu_keys.h"
#include "shell/ui_services.h"
#include "shell/win_ui_ctrlr.h"
#include "ui/cand_accessor.h"
#include "ui/drm_entry_text.h"
#include "ui/drm_layout.h"
#include "ui/ime_ui_wnd.h"
#include "ui/increment_tip.h"
#include "ui/ucs_text.h"
#include "ui/ui_drm_wnd.h"
#include "ui/ui_extra.h"
#include "ui/ui_placement.h"
#include "ui/ui_scroll_bar.h"
#include "ui/ui_scroll_panel.h"

namespace {

// Room for a candidate's dictionary form as the engine writes it.
constexpr int kSyuusikeiRoom = 512;

// The title bar's colours: the window text colour behind the window colour.
constexpr int kTitleBarColour = 8;
constexpr int kTitleTextColour = 5;

}  // namespace

// The fonts of one pass: the standard font, and one per other style of
// the runs, made on first use and deleted with the pass.
class CUIDrmWnd::PageFonts {
 public:
  PageFonts(CUIDrmWnd* window, HUCSDC dc) : m_window(window), m_dc(dc), m_standard(window->standardRunFont()) {
    window->makeFonts(dc, &m_base);
  }
  ~PageFonts() {
    for (auto& made : m_made) {
      if (made.second) UCSDeleteFont(m_dc, made.second);
    }
    m_window->deleteFonts(m_dc, &m_base);
  }
  PageFonts(const PageFonts&) = delete;
  PageFonts& operator=(const PageFonts&) = delete;

  HANDLE Standard() const { return m_base.text; }
  // The font of a run's attribute word: its weight, slant, underline and
  // height over the standard face (the faces the dictionaries name for
  // text are not the system's).
  HANDLE For(DWORD attribute) {
    const DrmFontChoice choice = DrmCommentFont(attribute, m_window->m_bVertical != 0, false, DrmEngineFont{});
    if (choice.role == 0) return m_base.text;
    return Make(choice, false);
  }
  // The font of an external character: the face of its kind from the
  // dictionary's file.
  HANDLE ForGaiji(const DrmFontChoice& choice) { return Make(choice, !choice.face.empty()); }

 private:
  HANDLE Make(const DrmFontChoice& choice, bool ownFace) {
    if (!m_base.text) return nullptr;
    const std::string key = (ownFace ? choice.face : std::string()) + "/" + std::to_string(choice.charset) + "/" +
                            std::to_string(choice.height) + "/" + std::to_string(choice.weight) + "/" +
                            std::to_string(choice.italic) + "/" + std::to_string(choice.underline);
    auto found = m_made.find(key);
    if (found != m_made.end()) return found->second ? found->second : m_base.text;
    HANDLE made = m_window->makeRunFont(m_dc, m_standard, choice, ownFace);
    m_made[key] = made;
    return made ? made : m_base.text;
  }

  CUIDrmWnd* m_window;
  HUCSDC m_dc;
  CUICmntWnd::Fonts m_base;
  LOGFONTA m_standard;
  std::map<std::string, HANDLE> m_made;
};

// The standard description of a run's font, as the comment window makes
// its font.
LOGFONTA CUIDrmWnd::standardRunFont() {
  LOGFONTA standard{};
  if (NONCLIENTMETRICSA* metrics = GetSysInfos()) {
    standard = metrics->lfStatusFont;
  } else if (HFONT fallback = CreateDefFontIndirect()) {
    GetObject(fallback, sizeof standard, &standard);
    DeleteObject(fallback);
  }
  standard.lfHeight = -14;
  standard.lfWidth = 0;
  if (m_bVertical) {
    // Vertical text: the face turned, as the comment window makes it.
    standard.lfEscapement = standard.lfOrientation = 2700;
    if (standard.lfFaceName[0] != '@') {
      const std::string face =
          "@" + std::string(standard.lfFaceName, strnlen(standard.lfFaceName, sizeof standard.lfFaceName));
      std::memset(standard.lfFaceName, 0, sizeof standard.lfFaceName);
      std::memcpy(standard.lfFaceName, face.c_str(), std::min(face.size(), sizeof standard.lfFaceName - 1));
    }
  }
  return standard;
}

HANDLE CUIDrmWnd::makeRunFont(HUCSDC dc, const LOGFONTA& standard, const DrmFontChoice& choice, bool ownFace) {
  LOGFONTA font = standard;
  // The standard height is the default's; a smaller one (subscript
  // style) scales it.
  if (choice.height > -14) font.lfHeight = standard.lfHeight * choice.height / -14;
  if (choice.weight) font.lfWeight = choice.weight;
  font.lfItalic = static_cast<BYTE>(choice.italic);
  font.lfUnderline = static_cast<BYTE>(choice.underline);
  if (ownFace) {
    font.lfCharSet = static_cast<BYTE>(choice.charset);
    std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "%s", choice.face.c_str());
  }
  return createMagnifiedFont(dc, font);
}

HANDLE CUIDrmWnd::createCommentFont(HUCSDC dc, DWORD attribute, DWORD& fontFlags) {
  // The engine's size for the word, in reference mode; the faces the
  // dictionaries name for text are not the system's.
  DrmEngineFont engineFont;
  fontFlags = static_cast<DWORD>(-1);
  CDrmEngine* engine = m_bDrmMode ? m_ref.GetDrmEngine() : nullptr;
  char face[LF_FACESIZE] = {};
  int height = -1;
  if (engine && engine->GetFontInfo(attribute, face, &height)) {
    engineFont.has = true;
    engineFont.height = height;
    fontFlags = 0;
  }
  const DrmFontChoice choice = DrmCommentFont(attribute, m_bVertical != 0, UcsIsTxiLoaded() != 0, engineFont);
  return makeRunFont(dc, standardRunFont(), choice, false);
}

HANDLE CUIDrmWnd::createGaijiFont(HUCSDC dc, const tag_GaijiInfo* gaiji, int index, DWORD attribute) {
  if (!gaiji) gaiji = m_ref.Text().GetGaiji(static_cast<DWORD>(index) & 0xFF);
  DrmFontChoice choice;
  if (!gaiji || !DrmGaijiFont(*gaiji, attribute, m_ref.Text().GetGaijiFace(gaiji->fontKind), m_bVertical != 0,
                              UcsIsTxiLoaded() != 0, &choice)) {
    return nullptr;
  }
  return makeRunFont(dc, standardRunFont(), choice, !choice.face.empty());
}

int CUIDrmWnd::UICmnt_TextOutA(HUCSDC dc, int x, int y, const char* text, int count) {
  return UCSTextOutA(dc, x, y, text, count);
}

int CUIDrmWnd::UICmnt_GetTextExtentPoint32A(HUCSDC dc, const char* text, int count, SIZE* size) {
  return UCSGetTextExtentPoint32A(dc, text, count, size);
}

int CUIDrmWnd::getResourceSize(HUCSDC dc, tag_ResourceInfo* resource, SIZE& size, DWORD attribute) {
  size = resource ? pageResource(dc, resource, attribute, false, 0, 0) : SIZE{};
  return size.cx > 0 || size.cy > 0 ? 1 : 0;
}

int CUIDrmWnd::loadResource(HUCSDC dc, POINT at, SIZE& size, tag_ResourceInfo* resource, DWORD attribute) {
  size = resource ? pageResource(dc, resource, attribute, true, at.x, at.y) : SIZE{};
  return resource && resource->page == m_nCurPage && resource->x != kDrmUnplaced ? 1 : 0;
}

int CUIDrmWnd::clipTextOutW(HUCSDC dc, int x, int y, int width, const WCHAR* text, int count) {
  return ::clipTextOutW(dc, x, y, width, text, count);
}

int CUIDrmWnd::getCandidateSyuusikei(WCHAR* buffer, int length) {
  _tagUIEXTRA* block = m_hUIWnd ? UIExtraOf(m_hUIWnd) : nullptr;
  if (!buffer || length < 1 || !block || !block->hIMC) return 0;
  buffer[0] = 0;
  // The current candidate of the context's list; the engine writes a whole
  // dictionary form, so it writes into room of its own first.
  int current = -1;
  if (m_pCandAccessor) {
    LockedAccessor lock(block->hIMC, m_pCandAccessor);
    if (lock.locked) current = m_pCandAccessor->GetSelectIndex();
  }
  if (current < 0) return 0;
  WCHAR form[kSyuusikeiRoom] = {};
  int answer = 0;
  try {
    CWinUICtrlr controller(block->hIMC, false, false);
    answer = controller.GetCandidateSyuusikeiStr(form, current);
  } catch (CWinUICError* error) {
    delete error;
    return 0;
  }
  if (!answer) return 0;
  int n = 0;
  while (n + 1 < length && n + 1 < kSyuusikeiRoom && form[n]) {
    buffer[n] = form[n];
    ++n;
  }
  buffer[n] = 0;
  return 1;
}

COLORREF CUIDrmWnd::getAttributeTextColor(DWORD attribute) {
  const COLORREF text = UICmnt_GetTextColor(static_cast<int>(attribute));
  if (attribute & DRMATTR_BL) {
    const DWORD style = attribute & DRMATTR_STYLE_MASK;
    const COLORREF target = style == DRMATTR_HO ? 0xFF0000 : style == DRMATTR_IL ? 0x008000 : 0x0000FF;
    return compute_color(target, text, UICmnt_GetBkColor(0));
  }
  if (!(attribute & DRMATTR_EXT_MASK)) return text;
  // An extension style on the information colours is told apart by a blend.
  if (UICmnt_GetBkColor(static_cast<int>(attribute)) == GetSysColor(COLOR_INFOBK) &&
      text != GetSysColor(COLOR_INFOTEXT)) {
    return compute_color(text, UICmnt_GetTextColor(0), UICmnt_GetBkColor(0));
  }
  return text;
}

int CUIDrmWnd::needsCR(const WCHAR* text, int index, int length, int openingOnly) {
  if (!m_bDrmMode) return CHomonymWnd::needsCR(text, index, length, openingOnly);
  if (index < 0 || length < 0) return 0;
  return DrmNeedsCR(text, static_cast<size_t>(index), static_cast<size_t>(length), openingOnly);
}

// A sound the engine leaves to the window: the window's loudspeaker, its
// mask combined by AND and its picture by OR. The picture is chosen once,
// the large one for the engine's large text.
SIZE CUIDrmWnd::pageSound(HUCSDC dc, CDrmEngine* engine, tag_ResourceInfo* resource, bool draw, int x, int y) {
  SIZE size{};
  if (!m_pszSoundPicture) {
    char face[LF_FACESIZE] = {};
    int height = -1;
    m_pszSoundPicture = DrmSoundPictureName(engine->GetFontInfo(0, face, &height) ? height : -1);
  }
  HBITMAP picture = LoadBitmapA(hInst, m_pszSoundPicture);
  BITMAP info{};
  if (!picture) return size;
  if (GetObject(picture, sizeof info, &info)) {
    const int width = info.bmWidth / 2, height = info.bmHeight;
    size = m_bVertical ? SIZE{height, width} : SIZE{width, height};
    measuredResource(resource, width, height);
    if (draw) {
      HDC target = UCSGetWinDC(dc);
      HDC memory = CreateCompatibleDC(target);
      HGDIOBJ old = SelectObject(memory, picture);
      const int left = m_bVertical ? x - width : x;
      BitBlt(target, left, y, width, height, memory, 0, 0, SRCAND);
      BitBlt(target, left, y, width, height, memory, width, 0, SRCPAINT);
      SelectObject(memory, old);
      DeleteDC(memory);
      placedResource(resource, left, y);
    }
  }
  DeleteObject(picture);
  return size;
}

// A picture of the record (or a sound the engine draws itself): the engine
// gives its size within the page and draws it.
SIZE CUIDrmWnd::pageResource(HUCSDC dc, const WCHAR* text, size_t count, DWORD word, bool draw, int x, int y) {
  tag_ResourceInfo* resource = count == 1 && text[0] >= 1 ? m_ref.Text().GetResource(text[0] - 1u) : nullptr;
  return resource ? pageResource(dc, resource, word, draw, x, y) : SIZE{};
}

SIZE CUIDrmWnd::pageResource(HUCSDC dc, tag_ResourceInfo* resource, DWORD word, bool draw, int x, int y) {
  SIZE size{};
  CDrmEngine* engine = m_ref.GetDrmEngine();
  if (!engine) return size;
  if ((word & DRMATTR_SOUND) && !(word & DRMATTR_ENGINE_SOUND)) return pageSound(dc, engine, resource, draw, x, y);
  RECT contents{};
  if (!getContentsRect(&contents)) return size;
  // The room: the comment area less the title's.
  const int title = m_layout.TitleExtent(), across = contents.right - contents.left;
  const int down = contents.bottom - contents.top;
  const int roomX = m_bVertical ? across - title - 2 : across - 2 * title - 12;
  const int roomY = m_bVertical ? down - 2 * title - 12 : down - title - 2;
  auto* device = reinterpret_cast<HWND>(UCSGetWinDC(dc));
  int width = 0, height = 0;
  if (!engine->GetResourceSize(device, resource->id, &width, &height, roomX, roomY, word & DRMATTR_COLOR)) return size;
  size = m_bVertical ? SIZE{height, width} : SIZE{width, height};
  measuredResource(resource, width, height);
  const int left = m_bVertical ? x - width : x;
  if (draw && engine->LoadResourceFile(device, resource->id, left, y, width, height, (word & DRMATTR_COLOR) ? 1 : 0)) {
    placedResource(resource, left, y);
  }
  return size;
}

// A measured record is on no page until it is drawn: the page may still be
// laid out anew.
void CUIDrmWnd::measuredResource(tag_ResourceInfo* resource, int width, int height) {
  resource->width = width;
  resource->height = height;
  resource->x = resource->y = kDrmUnplaced;
  resource->page = -1;
}

void CUIDrmWnd::placedResource(tag_ResourceInfo* resource, int left, int top) const {
  resource->x = left;
  resource->y = top;
  resource->page = m_nCurPage;
}

int CUIDrmWnd::getResourceFromPoint(POINT point, WORD* kind) const {
  const CDrmEntryText& text = m_ref.Text();
  for (size_t i = 0; i < text.GetResourceCount(); ++i) {
    const tag_ResourceInfo* r = text.GetResource(i);
    if (r->page != m_nCurPage || r->x == kDrmUnplaced) continue;
    if (point.x >= r->x && point.x < r->x + r->width && point.y >= r->y && point.y < r->y + r->height) {
      if (kind) *kind = static_cast<WORD>(r->kind);
      return static_cast<int>(i);
    }
  }
  return -1;
}

// Measures (and with `draw` draws at x, y) one run of a line: a separator
// is a rule across the page, an external character its code in the face of
// its kind, text in the font and colour of its word, a picture or sound its
// resource.
SIZE CUIDrmWnd::pageRun(HUCSDC dc, PageFonts& fonts, const WCHAR* text, size_t count, DWORD word, bool draw, int x,
                        int y) {
  SIZE size{};
  if (word & DRMATTR_RESOURCE_MASK) return pageResource(dc, text, count, word, draw, x, y);
  if (word & DRMATTR_SEPARATOR) {
    size = SIZE{0, 3};
    RECT contents{};
    if (draw && getContentsRect(&contents)) {
      const RECT rule = m_bVertical ? RECT{x - 3, contents.top + 5, x, contents.bottom - 5}
                                    : RECT{contents.left + 5, y, contents.right - 5, y + 3};
      if (HBRUSH brush = CreateSolidBrush(UICmnt_GetTextColor(0))) {
        FillRect(UCSGetWinDC(dc), &rule, brush);
        DeleteObject(brush);
      }
    }
    return size;
  }
  const tag_GaijiInfo* gaiji = (word & DRMATTR_GAIJI) ? m_ref.Text().GetGaiji(word & 0xFF) : nullptr;
  DrmFontChoice choice;
  if (gaiji && DrmGaijiFont(*gaiji, word, m_ref.Text().GetGaijiFace(gaiji->fontKind), m_bVertical != 0, false, &choice)) {
    char bytes[2] = {};
    const int n = DrmGaijiText(*gaiji, bytes);
    UCSSelectFont(dc, fonts.ForGaiji(choice));
    UICmnt_GetTextExtentPoint32A(dc, bytes, n, &size);
    if (draw && n > 0) {
      UCSSetTextColor(dc, getAttributeTextColor(word));
      UICmnt_TextOutA(dc, x, y, bytes, n);
    }
    return size;
  }
  UCSSelectFont(dc, fonts.For(word));
  UICmnt_GetTextExtentPoint32W(dc, text, static_cast<int>(count), &size, nullptr);
  if (draw) {
    UCSSetTextColor(dc, getAttributeTextColor(word));
    UICmnt_TextOutW(dc, x, y, text, static_cast<int>(count), nullptr);
  }
  return size;
}

CDrmPageLayout::Extent CUIDrmWnd::measureRuns(HUCSDC dc, PageFonts& fonts, size_t line, size_t from, size_t count) {
  CDrmPageLayout::Extent extent;
  const CDualString* text = m_ref.Text().GetLine(line);
  if (!text || count == 0) return extent;
  const std::u16string& units = text->GetStringW();
  count = std::min(count, units.size() > from ? units.size() - from : 0);
  const DWORD* words = m_ref.Text().GetLineAttrs(line);
  const auto* at = reinterpret_cast<const WCHAR*>(units.c_str() + from);
  if (!words) {
    const SIZE size = pageRun(dc, fonts, at, count, 0, false, 0, 0);
    return {static_cast<int>(size.cx), static_cast<int>(size.cy)};
  }
  for (const auto& run : DrmTextRuns(words + from, count)) {
    const SIZE size = pageRun(dc, fonts, at + run.first, run.second, words[from + run.first], false, 0, 0);
    extent.along += size.cx;
    extent.across = std::max(extent.across, static_cast<int>(size.cy));
  }
  return extent;
}

int CUIDrmWnd::layoutPage(HUCSDC dc, int along, int view, int scrollBar) {
  PageFonts fonts(this, dc);
  int l = 0, t = 0, r = 0, b = 0;
  getMainContentsMargin(&l, &t, &r, &b);
  CDrmPageLayout::Page page;
  page.vertical = m_bVertical != 0;
  page.alongEdge = along;
  page.marginBefore = page.vertical ? t : l;
  page.marginAfter = page.vertical ? b : r;
  page.acrossView = view;
  page.scrollBar = scrollBar;
  const std::u16string title = m_ref.GetTitle() ? m_ref.GetTitle()->GetStringW() : std::u16string();
  std::vector<std::u16string> lines;
  for (size_t i = 0; i < m_ref.Text().GetLineCount(); ++i) lines.push_back(m_ref.Text().GetLine(i)->GetStringW());
  const auto measure = [&](size_t line, size_t from, size_t count) { return measureRuns(dc, fonts, line, from, count); };
  const auto measureTitle = [&](size_t, size_t, size_t) {
    UCSSelectFont(dc, fonts.Standard());
    SIZE size{};
    if (!title.empty()) {
      UICmnt_GetTextExtentPoint32W(dc, reinterpret_cast<const WCHAR*>(title.c_str()), static_cast<int>(title.size()),
                                   &size, nullptr);
    }
    return CDrmPageLayout::Extent{static_cast<int>(size.cx), static_cast<int>(size.cy)};
  };
  const auto indent = [&](size_t line) { return UICmnt_GetCommentIndentWidth(static_cast<int>(line), 0); };
  // Pictures fold unless the record keeps them in the text.
  const auto kind = [&](size_t line, size_t index) {
    const DWORD* words = m_ref.Text().GetLineAttrs(line);
    if (!words || !(words[index] & DRMATTR_IMAGE)) return CDrmPageLayout::kText;
    return words[index] & DRMATTR_NO_FOLD ? CDrmPageLayout::kPicture : CDrmPageLayout::kFoldingPicture;
  };
  return m_layout.Layout(page, title, lines, indent, measure, measureTitle, kind);
}

void CUIDrmWnd::updateUICmnt(int keepSize) {
  m_bPageMode = 0;
  // The data check decides the mode (until the window has been shown) and
  // makes the first lookup.
  const int data = UICmnt_CheckData();
  if (!m_bDrmMode || !m_ref.GetDrmIF()) {
    CHomonymWnd::updateUICmnt(keepSize);
    return;
  }
  if (!data) return;
  if (!ensureContent() || !m_ref.GetTitle() || !m_ref.GetDrmEngine()) {
    // The record cannot be read while the search runs over the list: the
    // refresh builds the page once the run is over.
    if (m_ref.GetDrmIF()->IsSearchThreadRunning() && !m_nRefreshTimer) NotifyUpdate(1);
    CHomonymWnd::updateUICmnt(keepSize);
    return;
  }
  ShowScrollBar(0);
  const bool vertical = m_bVertical != 0;
  int L = 0, T = 0, R = 0, B = 0, l = 0, t = 0, r = 0, b = 0;
  getWindowMainMargin(&L, &T, &R, &B);
  getMainContentsMargin(&l, &t, &r, &b);
  RECT candidate{};
  if (HWND candWindow = GetCandWnd()) ::GetWindowRect(candWindow, &candidate);
  const bool anchored = HasFixedPos();
  const POINT anchor = anchored ? m_ptFixed : POINT{candidate.left, candidate.bottom};
  RECT work{};
  GetWorkAreaFromPoint(&work, anchor);
  ClipRectToMonitor(&work);
  // Along the rows (down the columns) and across them.
  int along, across;
  if (vertical) {
    along = anchored ? work.bottom - anchor.y : std::max(work.bottom - candidate.bottom, candidate.top - work.top);
    along = std::max(200, along - (T + B));
    across = (work.right - work.left) - L - R;
  } else {
    along = anchored ? work.right - anchor.x : std::max(work.right - candidate.right, candidate.left - work.left);
    along = std::max(200, along - (L + R));
    across = (work.bottom - work.top) - T - B;
  }
  // Reference mode takes two thirds across at most.
  if (!m_bLimitCross) across = across * 2 / 3;
  if (keepSize) {
    RECT own{};
    GetWindowRect(&own);
    along = vertical ? own.bottom - own.top : own.right - own.left;
    across = vertical ? own.right - own.left : own.bottom - own.top;
  }
  const INT* stored = GetWindowSize();
  const int storedAlong = stored ? stored[vertical ? 1 : 0] : -1, storedAcross = stored ? stored[vertical ? 0 : 1] : -1;
  if (!m_bSizing) {
    const int preferred = storedAlong >= 200 ? storedAlong : vertical ? 400 - T - B : 350 - L - R;
    m_nMainExtent = std::min(preferred, along);
  }
  if (!m_bSizing || !m_bLimitCross) {
    const int preferred = storedAcross >= 0 ? storedAcross : vertical ? 350 : 400;
    m_nCrossExtent = m_bLimitCross ? std::min(preferred, across) : std::max(preferred, across);
  }
  m_nPageCount = 1;
  m_nCurPage = 0;
  m_nScrollPos = 0;
  const int marginsAcross = vertical ? l + r : t + b;
  const auto area = [&](int crossExtent) {
    return vertical ? SIZE{crossExtent, m_nMainExtent} : SIZE{m_nMainExtent, crossExtent};
  };

  HDC windowDc = IsWindow() ? ::GetDC(m_hWnd) : nullptr;
  if (!windowDc) return;
  const int view = m_nCrossExtent - marginsAcross;
  // The dictionary's engine may lay the record out itself; else the window
  // does.
  m_bEngineLayout = 0;
  const int engineExtent = engineResize(L, T, area(m_nCrossExtent));
  if (engineExtent >= 1) {
    m_bEngineLayout = 1;
    m_nContentExtent = engineExtent;
  } else {
    HUCSDC dc = UCSCreateDCU(windowDc);
    m_nContentExtent = layoutPage(dc, m_nMainExtent, view, GetSystemMetrics(SM_CXVSCROLL));
    UCSDeleteDCU(dc);
  }
  ::ReleaseDC(m_hWnd, windowDc);
  if (m_nContentExtent <= 0) {
    CHomonymWnd::updateUICmnt(keepSize);
    return;
  }
  if (m_bEngineLayout ? m_nContentExtent > view : m_layout.ScrollBarShown()) {
    ShowScrollBar(1);
    m_nViewExtent = view;
    m_nPageCount = (m_nContentExtent + view - 1) / std::max(1, view);
  } else {
    // A short record: the window shrinks across to it (the engine lays it
    // out again on the smaller page).
    m_nViewExtent = m_nContentExtent;
    m_nCrossExtent = m_nContentExtent + marginsAcross;
    if (m_bEngineLayout) engineResize(L, T, area(m_nCrossExtent));
  }
  const SIZE size = area(m_nCrossExtent);
  if (m_bSizing) SetWindowSize(size.cx, size.cy);
  RECT rect{};
  if (keepSize) {
    GetWindowRect(&rect);
  } else if (vertical) {
    // Vertical text ends at the candidate window's right edge, below it.
    rect.right = anchored ? m_ptFixed.x : candidate.right;
    rect.top = anchored ? m_ptFixed.y : candidate.bottom;
    rect.left = rect.right - size.cx - L - R;
    rect.bottom = rect.top + size.cy + T + B;
  } else {
    rect.left = anchored ? m_ptFixed.x : candidate.right;
    rect.top = anchored ? m_ptFixed.y : candidate.top;
    rect.right = rect.left + size.cx + L + R;
    rect.bottom = rect.top + size.cy + T + B;
  }
  dropPageImage();
  MoveWindow(&rect, FALSE);
  m_bPageMode = 1;
  setScrollBarInfo(m_hWnd);
}

int CUIDrmWnd::engineResize(int left, int top, SIZE area) {
  CDrmEngine* engine = m_ref.GetDrmEngine();
  const CDrmFindInfo* hit = m_ref.getCurrentDrmInfo();
  if (!engine || !hit) return 0;
  int right = left + area.cx, bottom = top + area.cy;
  convWindowToClient(&left, &top, &right, &bottom);
  LPARAM flags = (lpShared ? SharedField<WORD>(lpShared, prof_setting::kRefPlayback) : 0) | 0xC0000;
  if (m_bVertical) flags |= 0x10000;
  return engine->Resize(m_hWnd, hit->GetPosition(), left, top, &right, &bottom, flags, getTextMagnification());
}

int CUIDrmWnd::drawCommentStrings(HWND window, HDC windowDc) {
  if (m_bPageMode && m_bEngineLayout) {
    CDrmEngine* engine = m_ref.GetDrmEngine();
    const int x = m_bVertical ? m_nScrollPos : 0, y = m_bVertical ? 0 : m_nScrollPos;
    if (engine && engine->Paint(windowDc, x, y)) return 1;
    // The engine declines: the comment window draws the lines.
    m_bPageMode = 0;
  }
  if (!m_bPageMode) return CHomonymWnd::drawCommentStrings(window, windowDc);
  RECT contents{};
  if (!getContentsRect(&contents)) return 0;
  HUCSDC dc = UCSCreateDCU(windowDc);
  int drawn = 0;
  {
    PageFonts fonts(this, dc);
    const int oldMode = UCSSetBkMode(dc, TRANSPARENT);
    const COLORREF oldColour = UCSSetTextColor(dc, UICmnt_GetTextColor(0));
    HBRUSH background = CreateSolidBrush(UICmnt_GetBkColor(0));
    if (background) {
      FillRect(windowDc, &contents, background);
      DeleteObject(background);
    }
    const bool vertical = m_bVertical != 0;
    // Where the page stands: horizontal pages scroll up, vertical ones
    // (whose right edge is the start) to the right.
    const int x0 = vertical ? contents.right + m_nScrollPos - m_nContentExtent : contents.left;
    const int y0 = vertical ? contents.top : contents.top - m_nScrollPos;
    const int room = vertical ? contents.bottom - contents.top : contents.right - contents.left;
    // The title bar: across the top, or down the right edge.
    const std::u16string title = m_ref.GetTitle() ? m_ref.GetTitle()->GetStringW() : std::u16string();
    const int titleBar = m_layout.TitleExtent() + 2;
    const int pageRight = x0 + m_nContentExtent;
    const RECT bar = vertical ? RECT{pageRight - titleBar, y0, pageRight, contents.bottom}
                              : RECT{x0, y0, contents.right, y0 + titleBar};
    if (HBRUSH brush = CreateSolidBrush(GetSysColor(kTitleBarColour))) {
      FillRect(windowDc, &bar, brush);
      DeleteObject(brush);
    }
    UCSSelectFont(dc, fonts.Standard());
    const std::u16string shown = DrmClipText(title, room - kRowSlack, [&](const std::u16string& text) {
      SIZE size{};
      UICmnt_GetTextExtentPoint32W(dc, reinterpret_cast<const WCHAR*>(text.c_str()), static_cast<int>(text.size()),
                                   &size, nullptr);
      return static_cast<int>(size.cx);
    });
    UCSSetTextColor(dc, GetSysColor(kTitleTextColour));
    if (!shown.empty()) {
      const auto* text = reinterpret_cast<const WCHAR*>(shown.c_str());
      if (vertical) {
        UICmnt_TextOutW(dc, pageRight - 1, y0 + kRowInset, text, static_cast<int>(shown.size()), nullptr);
      } else {
        UICmnt_TextOutW(dc, x0 + kRowInset, y0 + 1, text, static_cast<int>(shown.size()), nullptr);
      }
    }
    // The rows (columns), run by run; only the contents area of the
    // picture shows.
    const std::vector<DrmRowPos>& rows = m_layout.RowPos();
    for (size_t k = 0; k < rows.size(); ++k) {
      const DrmRowPos& row = rows[k];
      const CDualString* text = m_ref.Text().GetLine(static_cast<size_t>(row.line));
      if (!text) continue;
      const std::u16string& units = text->GetStringW();
      const DWORD* words = m_ref.Text().GetLineAttrs(static_cast<size_t>(row.line));
      const size_t from = static_cast<size_t>(row.offset);
      if (from >= units.size()) continue;
      const size_t count = std::min(static_cast<size_t>(m_layout.RowLen()[k]), units.size() - from);
      int x = x0 + row.x, y = y0 + row.y;
      // Past the visible area: done; scrolled off before it: skipped.
      if (vertical ? x < contents.left : y > contents.bottom) break;
      const int next = k + 1 < rows.size() ? (vertical ? x0 + rows[k + 1].x : y0 + rows[k + 1].y)
                                           : (vertical ? x0 : y0 + m_nContentExtent);
      if (vertical ? next >= contents.right : next <= contents.top) continue;
      const auto* at = reinterpret_cast<const WCHAR*>(units.c_str() + from);
      if (!words) {
        pageRun(dc, fonts, at, count, 0, true, x, y);
        continue;
      }
      for (const auto& run : DrmTextRuns(words + from, count)) {
        const int advance = pageRun(dc, fonts, at + run.first, run.second, words[from + run.first], true, x, y).cx;
        (vertical ? y : x) += advance;
      }
    }
    UCSSetTextColor(dc, oldColour);
    UCSSetBkMode(dc, oldMode);
    drawn = 1;
  }
  UCSDeleteDCU(dc);
  return drawn;
}

void CUIDrmWnd::setScrollBarInfo(HWND window) {
  if (!m_bPageMode) {
    CHomonymWnd::setScrollBarInfo(window);
    return;
  }
  CUIScrollBar* bar = scrollBar();
  if (!bar) return;
  SCROLLINFO info{};
  info.cbSize = 28;
  info.fMask = 23;
  info.nMin = 0;
  info.nMax = m_nContentExtent;
  info.nPage = static_cast<UINT>(std::max(0, m_nViewExtent));
  info.nPos = m_nScrollPos;
  info.nTrackPos = bar->GetScrollTrackPos();
  int redraw = m_bScrollRedraw;
  SCROLLINFO* present = nullptr;
  if (redraw && bar->GetScrollInfo(&present) && present) {
    redraw = present->nMin != info.nMin || present->nMax != info.nMax || present->nPage != info.nPage ||
             present->nPos != info.nPos;
  }
  bar->SetScrollInfo(&info, redraw);
}

int CUIDrmWnd::OnVScroll(UINT wParam, LPARAM lParam) {
  if (!m_bPageMode) return CHomonymWnd::OnVScroll(wParam, lParam);
  CUIScrollBar* bar = scrollBar();
  if (!bar || !bar->IsVisible(0)) return 0;
  const UINT code = LOWORD(wParam);
  m_bScrollRedraw = code != SB_THUMBTRACK;
  const int page = std::max(1, m_nViewExtent);
  const int position = DrmScrollPosition(static_cast<int>(code), m_nScrollPos, m_nContentExtent, page,
                                         static_cast<int>(HIWORD(wParam)));
  if (position != m_nScrollPos) {
    m_nScrollPos = position;
    m_nCurPage = position / page + (position + page >= m_nContentExtent ? 1 : 0);
    m_nCurPage = std::min(m_nCurPage, m_nPageCount - 1);
    dropPageImage();
    InvalidateRect(nullptr, TRUE);
    if (m_bScrollRedraw) setScrollBarInfo(m_hWnd);
  }
  return 1;
}

int CUIDrmWnd::OnHScroll(UINT wParam, LPARAM lParam) {
  return m_bPageMode ? OnVScroll(wParam, lParam) : CHomonymWnd::OnHScroll(wParam, lParam);
}
