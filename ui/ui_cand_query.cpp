// The candidate window's helpers that other windows and the menus ask of
// it: the next group's first candidate, the page's reference state, the
// length limit of the list's texts, texts cut to a width, the colour of
// ancillary parts, the marks' font, its header and reading areas, and its
// text calls.
#include <algorithm>
#include <cstring>
#include <string>

#include "ce/koho_group_list.h"
#include "common/text_units.h"
#include "platform/core/shared_data.h"
#include "platform/windows.h"
#include "reference/drm_if.h"
#include "reference/drm_search_result.h"
#include "shell/context.h"
#include "shell/ime_blocks.h"
#include "shell/ui_services.h"
#include "ui/cand_accessor.h"
#include "ui/ime_ui_wnd.h"
#include "ui/ucs_text.h"
#include "ui/ui_cand_wnd.h"
#include "ui/ui_panel.h"
#include "ui/ui_settings.h"
#include "common/fkey_assign.h"

using quibtext::IsHighSurrogate;
using quibtext::IsLowSurrogate;

namespace {

enum : DWORD {
  kReYomiArea = 8,
  kWindowHeaderArea = 19,
  kAllCandReYomiArea = 42,
};

// The longest candidate a list shows, by candidate state 0 (conversion),
// 1 (input saving) and 2 (decision history); -1 for no limit.
constexpr size_t kSettingMaxLength[3] = {56, 60, 64};

// The key function that jumps to the next group.
constexpr int kFnNextGroup = 118;
constexpr int kNextGroupUnknown = 0, kNextGroupKey = 1, kNextGroupNone = 255;

// ＭＳ 明朝 in the library's code page.
const char kMincho[] = "\x82\x6C\x82\x72 \x96\xBE\x92\xA9";

}  // namespace

int CUICandWnd::GetNextGroupIndex() {
  if (m_nNextGroupState == kNextGroupUnknown) {
    auto* engine = static_cast<CContext*>(GetAbsEngContext(m_hContext));
    const WORD key = engine ? engine->GetAAJFromFKey(kFnNextGroup) : static_cast<WORD>(FKEY_KEY_NONE);
    m_nNextGroupKey = static_cast<short>(key);
    m_nNextGroupState = key != FKEY_KEY_NONE ? kNextGroupKey : kNextGroupNone;
  }
  if (m_nNextGroupState != kNextGroupKey) return -1;
  LockedAccessor lock(m_hContext, m_pAccessor);
  const CANDIDATELIST* list = lock.locked ? m_pAccessor->GetList() : nullptr;
  if (!list) return -1;
  const DWORD pair = CandListExt(list)->dwValueG;
  if (pair == 0xFFFFFFFFu) return -1;
  // The low half of the group pair is where the next group starts.
  const int next = static_cast<int>(pair & 0xFFFF);
  if (next >= static_cast<int>(list->dwCount)) return -1;
  const int start = static_cast<int>(list->dwPageStart);
  if (next >= start && next < start + static_cast<int>(list->dwPageSize)) return -1;
  return next;
}

int CUICandWnd::checkDrmInPage() {
  LockedAccessor lock(m_hContext, m_pAccessor);
  const CANDIDATELIST* list = lock.locked ? m_pAccessor->GetList() : nullptr;
  if (!list) return 0;
  auto* drm = static_cast<CDrmIF*>(CandListExt(list)->pDrmIF);
  if (!drm || drm->GetSearchStatus() != DRM_STATUS_REQUESTED) return 0;
  const int start = static_cast<int>(list->dwPageStart);
  const int end = std::min<int>(start + static_cast<int>(list->dwPageSize), static_cast<int>(list->dwCount));
  for (int i = start; i < end; ++i) {
    const CDrmSearchResult* found = drm->GetSearchResult(static_cast<unsigned>(i));
    if (found && !found->IsEmpty()) return 1;
  }
  return 0;
}

int CUICandWnd::IsGroupListMenu() {
  LockedAccessor lock(m_hContext, m_pAccessor);
  const CANDIDATELIST* list = lock.locked ? m_pAccessor->GetList() : nullptr;
  if (!list) return 0;
  const auto* groups = static_cast<const CKohoGroupList*>(CandListExt(list)->pKohoGroupList);
  return groups && groups->GetDataNum() > 1 ? 1 : 0;
}

int CUICandWnd::getExistMaxStrLenW(const CANDIDATELIST* list) const {
  if (!list || m_nListKind == CANDKIND_ALL) return -1;
  const DWORD state = CandListExt(list)->dwListKind;
  if (state > 2) return -1;
  const int limit = static_cast<int>(UISetting(kSettingMaxLength[state]));
  return limit > 0 ? limit : -1;
}

int CUICandWnd::isOverMaxStrLenW(const CANDIDATELIST* list, const WCHAR* text) const {
  const int limit = getExistMaxStrLenW(list);
  return limit >= 0 && static_cast<int>(quibtext::UnitLength(text)) > limit ? 1 : 0;
}

int CUICandWnd::getLenW_CheckMaxStrLenW(const CANDIDATELIST* list, const WCHAR* text) const {
  const int length = quibtext::UnitLength(text);
  const int limit = getExistMaxStrLenW(list);
  if (limit < 0 || length <= limit) return length;
  // A surrogate pair is never cut in two.
  return limit > 0 && IsHighSurrogate(text[limit - 1]) && IsLowSurrogate(text[limit]) ? limit - 1
                                                                                      : limit;
}

std::u16string CUICandWnd::addThreePotWstr(HUCSDC dc, const std::u16string& text, const std::u16string& suffix,
                                           int width) {
  std::u16string kept = text;
  for (;;) {
    const std::u16string shown = kept + suffix;
    SIZE size{};
    UICand_GetTextExtentPoint32W(dc, reinterpret_cast<const WCHAR*>(shown.c_str()), static_cast<int>(shown.size()),
                                 &size);
    if (size.cx <= width || kept.empty()) return shown;
    // One character at a time from the end, a surrogate pair as one.
    size_t cut = kept.size() - 1;
    if (cut > 0 && IsLowSurrogate(kept[cut]) && IsHighSurrogate(kept[cut - 1])) --cut;
    kept.erase(cut);
  }
}

COLORREF CUICandWnd::getFuzoTextColor(int blend) {
  const COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
  // Grey text on a selection of the same colour would vanish: halfway
  // to the selection's text colour instead.
  if (!blend || grey != GetSysColor(COLOR_HIGHLIGHT)) return grey;
  const COLORREF text = GetSysColor(COLOR_HIGHLIGHTTEXT);
  return RGB(static_cast<BYTE>((GetRValue(grey) + GetRValue(text)) / 2),
             static_cast<BYTE>((GetGValue(grey) + GetGValue(text)) / 2),
             static_cast<BYTE>((GetBValue(grey) + GetBValue(text)) / 2));
}

HANDLE CUICandWnd::CreateCandMarkFontIndirect(int height, int vertical) {
  LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfCharSet = SHIFTJIS_CHARSET;
  std::string face = vertical ? std::string("@") + kMincho : std::string(kMincho);
  if (vertical) lf.lfEscapement = lf.lfOrientation = kVerticalEscapement;
  std::memcpy(lf.lfFaceName, face.c_str(), std::min(face.size(), sizeof lf.lfFaceName - 1));
  HDC screen = ::GetDC(nullptr);
  HUCSDC text = UCSCreateDCU(screen);
  HANDLE made = UCSCreateFontIndirect(text, &lf);
  UCSDeleteDCU(text);
  ::ReleaseDC(nullptr, screen);
  return made;
}

int CUICandWnd::getRectCaptionAllArea(RECT* rect) const {
  if (!rect) return 0;
  *rect = RECT{};
  CUIPanel* header = GetPanelByID(kWindowHeaderArea);
  if (!header || !header->IsVisible(0)) return 0;
  header->GetRect(rect);
  return 1;
}

int CUICandWnd::getRectReYomiAllArea(RECT* rect) const {
  if (!rect) return 0;
  *rect = RECT{};
  for (DWORD id : {kReYomiArea, kAllCandReYomiArea}) {
    CUIPanel* area = GetPanelByID(id);
    if (area && area->IsVisible(0)) {
      area->GetRect(rect);
      return 1;
    }
  }
  return 0;
}

int CUICandWnd::UICand_GetTextExtentPoint32W(HUCSDC dc, const WCHAR* text, int count, SIZE* size) {
  if (size) *size = SIZE{};
  if (!text || count <= 0 || !size) return 0;
  return UISetting(kSettingFixedFont) ? UCSGetTextExtentPoint32W(dc, text, count, size)
                                      : UCSGetTextExtentPoint32W4(dc, text, count, size);
}

int CUICandWnd::UICand_TextOutW(HUCSDC dc, int x, int y, const WCHAR* text, int count) {
  if (!text || count <= 0) return 0;
  return UISetting(kSettingFixedFont) ? UCSTextOutW(dc, x, y, text, count) : UCSTextOutW4(dc, x, y, text, count);
}
