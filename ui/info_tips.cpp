/*
 * Puts up, fills, moves and closes the tips beside the composition, and queues a long result for
 * timed delivery. The information tip's content arrives through SetCtxInfoTipData or
 * SetTransInfoTipData, which read the locked input context and hand it to SetInfoTipData; that one
 * picks or makes the tip object, asks PlaceInfoTip for a point, adds the text and opens the
 * window. The explanation and association tips share KeyTipPos and are pushed clear of the
 * candidate list afterwards. The tips live in globals that stay set between calls, so a function
 * has to cope with a tip that is absent, closed or already shown.
 */
#include "ui/info_tips.h"

#include <algorithm>
#include <new>
#include <vector>

#include "ce/byway_candidate_mgr.h"
#include "ce/explain_view.h"
#include "platform/core/module_instance.h"
#include "platform/core/shared_data.h"
#include "platform/imm.h"
#include "platform/windows.h"
#include "shell/context.h"
#include "shell/ime_blocks.h"
#include "shell/menu_keys.h"
#include "shell/ui_services.h"
#include "ui/cand_glue.h"
#include "ui/ime_ui_wnd.h"
#include "ui/increment_tip.h"
#include "ui/info_tip.h"
#include "ui/spell_tool_tip.h"
#include "ui/text_pal_send.h"
#include "ui/tip_place.h"
#include "ui/ui_cand_wnd.h"
#include "ui/ui_draw.h"
#include "ui/ui_extra.h"
#include "ui/ui_placement.h"
#include "ui/ui_timer.h"
#include "ui/ui_settings.h"
#include "ui/ucs_text.h"

// Owned here: created in SetInfoTipData and freed in DestroyInfoTip. A non-null pointer does not
// mean a visible tip, so test IsWindow and m_bShown as well.
CInfoTipMulti* g_pInfoTip = nullptr;
CSpellToolTip* g_pExplainTip = nullptr;
CSpellToolTip* g_pAssociateInfoTip = nullptr;
// 1 when there are association candidates to announce, 2 when there are none; SetAssociateInfo
// closes its tip for other values.
DWORD g_dwAssociateCode = 0;

namespace {

// The system's information icon.
const char* const kIconInformation = MAKEINTRESOURCEA(32516);
constexpr int kFuncExplain = 224;
constexpr int kFuncAssociate = 107;
// Counted in characters, a surrogate pair being one, whereas kRecordTextUnits counts UTF-16 units.
constexpr int kAssociateWordMax = 20;
constexpr int kRecordTextUnits = 100;
constexpr int kTransDisplayLength = 60;
constexpr int kTipHideMs = 5000;
constexpr int kAssociatePopupMs = 2150;
constexpr UINT kLongResultDelayMs = 50;
constexpr BYTE kEnterKey = 0x0D;

// The handle may outlive its window in the block, hence IsWindow before the visibility test.
bool LiveVisible(HWND window) { return window && IsWindow(window) && IsWindowVisible(window); }

// The candidate window counts while it is live, shown and visible.
bool CandidatesShown(const _tagUIEXTRA* block) {
  return block && block->bCandShow && LiveVisible(block->hWndCand);
}

// The private block of a locked context, when it is this input method's.
_tagQUIBINFO* PrivateOf(LPINPUTCONTEXT input) {
  // The size is checked before locking, so a block too small to be a _tagQUIBINFO is neither read
  // nor left locked.
  if (!input || !input->hPrivate || ImmGetIMCCSize(input->hPrivate) < sizeof(_tagQUIBINFO)) return nullptr;
  return static_cast<_tagQUIBINFO*>(ImmLockIMCC(input->hPrivate));
}

// Holds the context and its private block locked for a scope. The members initialise in
// declaration order, and info is derived from input, so input must stay declared before it. Either
// pointer may be null; callers test the ones they use.
struct Locked {
  explicit Locked(HIMC c) : context(c), input(c ? ImmLockIMC(c) : nullptr), info(PrivateOf(input)) {}
  ~Locked() {
    // The private block goes first, because its handle is read from input, which is valid only
    // while the context is locked.
    if (info) ImmUnlockIMCC(input->hPrivate);
    if (input) ImmUnlockIMC(context);
  }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;
  HIMC context;
  LPINPUTCONTEXT input;
  _tagQUIBINFO* info;
};

// Gives an empty string when there is no engine or the function has no key (0xFFFF); the tip texts
// take empty to mean that no key is assigned.
std::string KeyNameOf(HIMC context, int function) {
  auto* engine = static_cast<CContext*>(GetAbsEngContext(context));
  const WORD key = engine ? engine->GetAAJFromFKey(function) : 0xFFFF;
  char name[81] = {};
  if (key != 0xFFFF) keycodeToString(key, name);
  return name;
}

// A key name of the 8-bit code page in UTF-16.
std::u16string Wide(const std::string& name) {
  if (name.empty()) return {};
  // With a length of -1 the count includes the terminator: "F1" gives 3. The buffer therefore ends
  // in a zero, which the string constructor below relies on.
  const int n = MultiByteToWideChar(CP_ACP, 0, name.c_str(), -1, nullptr, 0);
  if (n <= 0) return {};
  std::vector<WCHAR> out(static_cast<size_t>(n), 0);
  MultiByteToWideChar(CP_ACP, 0, name.c_str(), -1, out.data(), n);
  return std::u16string(reinterpret_cast<const char16_t*>(out.data()));
}

void ApplyContextFont(CInfoTipMulti* tip, LPINPUTCONTEXT input) {
  // With the setting off the tip's font is left alone; with it on, a context that has no font set
  // resets the tip's font with a null.
  if (!UISetting(kSettingTipFontOfContext)) return;
  if (input && (input->fdwInit & INIT_LOGFONT)) {
    LOGFONTA font = input->lfFont.A;
    // With bUnicode at 1 the context's font is taken as the wide form, so the copy made above is
    // overwritten by a converted one.
    if (lpShared_Common && lpShared_Common->bUnicode == 1) ConvLogFontWtoA(&font, &input->lfFont.W);
    tip->SetTipFont(&font);
  } else {
    tip->SetTipFont(nullptr);
  }
}

// Steps shared by showing and re-placing: the point of the tip and the
// rectangle it will take. placedAtCaret tells that the point came from the
// caret (or the composition).
struct TipPlace {
  POINT point{};
  RECT rect{};
  int vertical = 0;
  bool atCaret = false;
};

TipPlace PlaceInfoTip(HWND uiWindow, _tagUIEXTRA* block, HIMC context, LPINPUTCONTEXT input, _tagQUIBINFO* info,
                      CInfoTipMulti* tip, const tag_INFOTIPIF* content, int mode) {
  TipPlace p;
  // Reading the escapement through the A member works for both forms of the font, since LOGFONTA
  // and LOGFONTW differ only from the face name on.
  p.vertical = input->lfFont.A.lfEscapement == kVerticalEscapement ? 1 : 0;
  POINT at{};
  p.atCaret = GetInfoTipDispPos(uiWindow, block, context, &at, 0) != 0;
  if (!p.atCaret) p.vertical = 0;
  // A point of exactly (0, 0) is taken as no point at all, and the tip falls back to the lower
  // left corner of the client window.
  if (at.x == 0 && at.y == 0) {
    RECT window{};
    if (GetWindowRect(input->hWnd, &window)) at = POINT{window.left, window.bottom};
  }
  const POINT last = tip->m_ptPrev;
  // 0x80000000 in both coordinates marks a tip that has no earlier position to keep.
  const bool unset = last.x == static_cast<LONG>(0x80000000) && last.y == static_cast<LONG>(0x80000000);
  // A tip not yet shown, or a call with mode 1, goes back to its earlier position whatever the new
  // point is.
  if (!tip->m_bShown || mode == 1) {
    if (!unset) at = last;
  } else if (!unset) {
    // A shown tip stays where it is while the new point lies further on.
    const bool further = p.vertical ? last.x <= at.x && last.y <= at.y : last.x <= at.x && last.y >= at.y;
    if (further) at = last;
  }
  SIZE size{};
  // The size comes from the best source at hand: the rectangle on screen, then a measurement of
  // the content about to be added, then the tip's own rectangle. If none answers it stays zero and
  // the rectangle is empty.
  RECT shown{};
  if (tip->m_bShown && tip->GetTipDisplayRect(&shown, 0)) {
    size = SIZE{shown.right - shown.left, shown.bottom - shown.top};
  } else if (content && content->bByway) {
    GetBywayTipSizePre(uiWindow, info, content->pList, -1, p.vertical, tip, 0, &size);
  } else if (content) {
    tip->GetSizePre(uiWindow, content->pText, -1, p.vertical, 0, &size);
  } else if (tip->GetTipRect(&shown)) {
    size = SIZE{shown.right - shown.left, shown.bottom - shown.top};
  }
  // For vertical text the point is the top right corner: (500, 100) with a size of 40 by 200 gives
  // x 460 to 500 and y 100 to 300.
  p.rect = p.vertical ? RECT{at.x - size.cx, at.y, at.x, at.y + size.cy}
                      : RECT{at.x, at.y, at.x + size.cx, at.y + size.cy};
  RECT work{};
  GetWorkArea2(&work);
  // The unclipped copy is kept because the tests below must know which edge was crossed, which the
  // clipped rectangle may no longer show.
  const RECT before = p.rect;
  ClipWorkArea(&p.rect);
  if (p.atCaret && !p.vertical) {
    POINT again{};
    // Past the left edge, a second point is asked for with the last argument 1 and gives the new
    // left side; the clipped top is kept.
    if (before.left < work.left) {
      GetInfoTipDispPos(uiWindow, block, context, &again, 1);
      p.rect = RECT{again.x, p.rect.top, again.x + size.cx, p.rect.top + size.cy};
    } else if (before.bottom > work.bottom) {
      // Past the bottom, the second point's y becomes the lower edge, so the tip stands above it:
      // y 700 with a height of 30 gives 670 to 700.
      GetInfoTipDispPos(uiWindow, block, context, &again, 1);
      p.rect = RECT{p.rect.left, again.y - size.cy, p.rect.left + size.cx, again.y};
    }
  }
  POINT corner{};
  // The point returned is the corner from RepCandPos, which is also given the block, and not
  // simply the corner of p.rect.
  RepCandPos(&corner, uiWindow, block, &p.rect, p.vertical);
  p.point = corner;
  return p;
}

void MoveInfoTip(CInfoTipMulti* tip, POINT point) {
  if (!tip->IsSamePoint(point)) tip->SetPos(point);
}

}  // namespace

void DestroyInfoTip(int hide) {
  if (g_pInfoTip) {
    // Worked out before Close, while the tip can still be seen as shown. A 1 makes
    // SetCtxInfoTipData return early; without a tip the flag keeps its value.
    bHideInfoTip = hide && g_pInfoTip->IsWindow() && g_pInfoTip->m_bShown ? 1 : 0;
    g_pInfoTip->Close();
    // The object is freed only once its window is gone; otherwise the pointer stays and a later
    // call uses the same object.
    if (!g_pInfoTip->IsWindow()) {
      delete g_pInfoTip;
      g_pInfoTip = nullptr;
    }
  }
  // Cleared even when there was no tip, so a caller that still needs the result must copy it
  // first.
  g_strExtraTransResult = CDualString();
}

void ResetInfoTipPos(POINT point) {
  if (g_pInfoTip) g_pInfoTip->SetPos(point);
}

void SetInfoTipData(HWND uiWindow, _tagUIEXTRA* block, HIMC context, _tagQUIBINFO* info, const tag_INFOTIPIF& content,
                    int displayLength, const char* iconName, int mode) {
  if (!block || !context || !info) return;
  if (content.bByway ? !content.pList : !content.pText || !content.pText[0]) {
    DestroyInfoTip(0);
    return;
  }
  CBywayCandidateMgr* list = content.bByway ? content.pList : nullptr;
  const bool incremental = list && list->IsInType(BYWAY_INCREMENTAL);
  // The incremental tip is a different class, so changing between it and the plain tip means
  // replacing the object, not just its kind.
  if (g_pInfoTip && (g_pInfoTip->m_nTipKind == kInfoTipIncremental) != incremental) DestroyInfoTip(0);
  if (g_pInfoTip) {
    g_pInfoTip->m_nTipKind = incremental ? kInfoTipIncremental
                             : !list                          ? 0
                             : list->IsInType(BYWAY_PREDICT)  ? kInfoTipPrediction
                                                              : 0;
  } else if (incremental) {
    g_pInfoTip = new (std::nothrow) CIncrementTip(info->bExternalView ? 1 : 0);
  } else {
    g_pInfoTip = new (std::nothrow) CInfoTipMulti;
    if (g_pInfoTip) g_pInfoTip->m_nTipKind = list && list->IsInType(BYWAY_PREDICT) ? kInfoTipPrediction : 0;
  }
  CInfoTipMulti* tip = g_pInfoTip;
  if (!tip) return;
  // An open incremental tip refreshes its own content and is only re-placed. This comes before the
  // lock below because UpdateInfoTipPos takes its own.
  if (incremental && tip->IsWindow()) {
    tip->Update();
    UpdateInfoTipPos(uiWindow, block, context, mode);
    return;
  }
  LPINPUTCONTEXT input = ImmLockIMC(context);
  if (!input) return;
  // Placed before the new text is added, so a tip already on screen is measured at its present
  // size.
  const TipPlace place = PlaceInfoTip(uiWindow, block, context, input, info, tip, &content, mode);
  tip->m_bVertical = place.vertical;
  tip->SetIconName(iconName);
  int added = 0;
  if (list) {
    added = AddBywayData(info, list, tip);
  } else {
    added = tip->AddStr(content.pText, 0);
  }
  tip->m_nDispLength = displayLength;
  POINT point = place.point;
  // The same text at the same point on a shown tip changes nothing, and the window is not opened
  // again.
  if (added || !tip->m_bShown || !tip->IsSamePoint(point)) {
    tip->m_hClientWnd = input->hWnd;
    POINT corrected{};
    // The base class answers 0 here and keeps the computed point; a derived tip may supply its
    // own.
    if (tip->GetDefaultPos(&corrected)) point = corrected;
    MoveInfoTip(tip, point);
    ApplyContextFont(tip, input);
    tip->Open(hInst, uiWindow, &point, nullptr);
  }
  ImmUnlockIMC(context);
  if (info->bExternalView) DispExternalView(list);
}

void UpdateInfoTipPos(HWND uiWindow, _tagUIEXTRA* block, HIMC context, int mode) {
  CInfoTipMulti* tip = g_pInfoTip;
  if (!tip || !tip->IsWindow() || !tip->m_bShown || !block || !context) return;
  Locked locked(context);
  if (!locked.input || !locked.info) return;
  // No content is passed: the tip is shown, so its size is read from the screen.
  const TipPlace place = PlaceInfoTip(uiWindow, block, context, locked.input, locked.info, tip, nullptr, mode);
  MoveInfoTip(tip, place.point);
}

void SetCtxInfoTipData(HWND uiWindow, _tagUIEXTRA* block, HIMC context, int mode) {
  if (bHideInfoTip || !block || !context) return;
  Locked locked(context);
  if (!locked.input || !locked.info) return;
  _tagQUIBINFO* info = locked.info;
  // The controller leaves what waits for the tip in the proof fields.
  if (!info->bProof) {
    DestroyInfoTip(0);
    return;
  }
  // One unit longer than the copy limit and zeroed, so the text is terminated even when all 100
  // units of the record are used.
  WCHAR text[kRecordTextUnits + 1] = {};
  for (int i = 0; i < kRecordTextUnits && info->wzCorrect[i]; ++i) text[i] = info->wzCorrect[i];
  tag_INFOTIPIF content;
  content.bByway = static_cast<short>(info->bByway);
  content.pText = text;
  content.pList = info->pBywayList;
  SetInfoTipData(uiWindow, block, context, info, content, info->nCorrectTime,
                 info->wCorrectFlag ? kIconInformation : nullptr, mode);
}

void SetTransInfoTipData(HWND uiWindow, _tagUIEXTRA* block, HIMC context) {
  if (!block || !context) return;
  Locked locked(context);
  if (!locked.info) return;
  const DWORD status = locked.info->dwInputStatus;
  const bool candidatesLive = block->hWndCand && IsWindow(block->hWndCand);
  // Converting is enough by itself, but the candidate status also needs a live candidate window;
  // in any other state the tip is closed.
  if ((status == kInputStatusCandidates && !candidatesLive) ||
      (status != kInputStatusConverting && status != kInputStatusCandidates)) {
    DestroyInfoTip(0);
    return;
  }
  if (locked.info->bTransInfoTip && !g_strExtraTransResult.GetStringW().empty()) {
    // A copy of its own, because SetInfoTipData may call DestroyInfoTip, which clears
    // g_strExtraTransResult while the text is still in use.
    const std::u16string result = g_strExtraTransResult.GetStringW();
    tag_INFOTIPIF content;
    content.pText = reinterpret_cast<const WCHAR*>(result.c_str());
    SetInfoTipData(uiWindow, block, context, locked.info, content, kTransDisplayLength, nullptr, 0);
  } else {
    DestroyInfoTip(0);
  }
}

// ---------------------------------------------------------------------------
// The explanation and association tips.

namespace {

// Returns 1 with `beside` set when the point is under the candidate list; otherwise the result of
// the caret lookup, with the point 24 right and 4 down, so (300, 400) gives (324, 404). Without a
// list or a context, the point is not written.
int KeyTipPos(HWND uiWindow, _tagUIEXTRA* block, HIMC context, POINT* point, int* beside) {
  if (beside) *beside = 0;
  if (block && CandidatesShown(block)) {
    // Beside the list means under it: a tip at the list's own corner,
    // raised over it, hid its caption and its first rows, the selected
    // one among them (KeepOffTheList moves it above the list when the
    // work area ends first).
    RECT r{};
    GetWindowRect(block->hWndCand, &r);
    *point = POINT{r.left, r.bottom};
    if (beside) *beside = 1;
    return 1;
  }
  if (!context) return 0;
  POINT at{};
  const int found = GetInfoTipDispPos(uiWindow, block, context, &at, 0);
  *point = POINT{at.x + 24, at.y + 4};
  return found;
}

// A tip over the candidate window (the work area pushed it back, or the
// list opened or moved after it) goes beside it.
void KeepOffTheList(CSpellToolTip* tip, const _tagUIEXTRA* block) {
  if (!tip || !tip->IsWindow() || !CandidatesShown(block)) return;
  RECT list{}, overlap{};
  GetWindowRect(block->hWndCand, &list);
  const RECT shown = tip->m_rcTip;
  if (!IntersectRect(&overlap, &shown, &list)) return;
  POINT at = TipCornerBesideList(list, shown.bottom - shown.top);
  tip->SetPos(at, 1);
}

// Takes the pointer by reference so that the global itself becomes null. If the window outlives
// Close, both object and pointer are kept.
void CloseSpellTip(CSpellToolTip*& tip) {
  if (!tip) return;
  tip->Close();
  if (!tip->IsWindow()) {
    delete tip;
    tip = nullptr;
  }
}

}  // namespace

int GetSetExplainInfoTipPos(HWND uiWindow, _tagUIEXTRA* block, HIMC context, POINT* point, int* beside) {
  return KeyTipPos(uiWindow, block, context, point, beside);
}

int GetSetAssociateInfoTipPos(HWND uiWindow, _tagUIEXTRA* block, HIMC context, POINT* point, int* beside) {
  return KeyTipPos(uiWindow, block, context, point, beside);
}

std::u16string ExplainTipText(const WCHAR* heading, const std::string& keyName) {
  // Without a key the heading is dropped and the text says that none is assigned; with one,
  // heading "X" and key "F1" give "X : F1".
  if (keyName.empty()) return u"解説表示 : キー割付なし";
  std::u16string text = heading && heading[0] ? std::u16string(reinterpret_cast<const char16_t*>(heading)) : u"解説表示";
  return text + u" : " + Wide(keyName);
}

std::u16string AssociateTipText(const WCHAR* word, DWORD code, const std::string& keyName) {
  std::u16string w;
  int characters = 0;
  for (const WCHAR* p = word; p && *p;) {
    // Looking at p[1] stays inside the string: *p is not zero, so the next unit is at worst the
    // terminator.
    const int units = (*p >= 0xD800 && *p <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) ? 2 : 1;
    // Tested before a character is added, so a word of exactly 20 characters stays whole and a
    // 21st turns into the ellipsis.
    if (characters == kAssociateWordMax) {
      w += u"…";
      break;
    }
    w.append(reinterpret_cast<const char16_t*>(p), static_cast<size_t>(units));
    p += units;
    ++characters;
  }
  const std::u16string key = Wide(keyName);
  if (!w.empty()) {
    if (code == 2) return u"【" + w + u"】の連想変換候補はありません";
    return key.empty() ? u"【" + w + u"】の連想変換候補があります" : u"【" + w + u"】の連想変換 : " + key;
  }
  if (code == 2) return u"連想変換候補はありません";
  return key.empty() ? u"連想変換候補があります" : key + u" ：連想変換候補";
}

void KeepTipsOffTheList(const _tagUIEXTRA* block) {
  KeepOffTheList(g_pAssociateInfoTip, block);
  KeepOffTheList(g_pExplainTip, block);
}

void DestroyExplainTip() { CloseSpellTip(g_pExplainTip); }
void DestroyAssociateInfo() { CloseSpellTip(g_pAssociateInfoTip); }

void SetExplainTip(HWND uiWindow, _tagUIEXTRA* block, HIMC context) {
  if (!block || !context) return;
  std::u16string text;
  {
    // The text is built inside this scope so that the context is unlocked again before any window
    // is opened.
    Locked locked(context);
    _tagQUIBINFO* info = locked.info;
    if (!info || info->bHasExplain != 1 || info->bExplainWnd != 0 || info->dwExplainMode != 0) return;
    // The timer is stopped before the test for an existing tip, so it does not fire again when one
    // is already there.
    if (g_nExplainTipTimerID) {
      KillTimer(uiWindow, g_nExplainTipTimerID);
      g_nExplainTipTimerID = 0;
    }
    if (g_pExplainTip) return;
    const WCHAR* heading = info->pExplainView ? info->pExplainView->GetExplainToolTip() : nullptr;
    text = ExplainTipText(heading, KeyNameOf(context, kFuncExplain));
  }
  g_pExplainTip = new (std::nothrow) CSpellToolTip;
  if (!g_pExplainTip) return;
  POINT point{};
  GetSetExplainInfoTipPos(uiWindow, block, context, &point, nullptr);
  CSpellToolTip* tip = g_pExplainTip;
  tip->SetAutoPopup(0);
  tip->SetAutoDelay(1);
  tip->SetAutoDelayTime(kTipHideMs);
  tip->SetStrW(reinterpret_cast<const WCHAR*>(text.c_str()));
  tip->Open(hInst, uiWindow, &point, nullptr, 1);
  KeepOffTheList(tip, block);
  ControlCaretPosWindow(uiWindow, block, 0);
}

void SetAssociateInfo(HWND uiWindow, _tagUIEXTRA* block, HIMC context) {
  if (!block || !context) return;
  std::u16string text;
  DWORD code = 0;
  {
    Locked locked(context);
    _tagQUIBINFO* info = locked.info;
    if (!info) return;
    // Status 5 or an empty word forces the code to 0, which closes the tip below; past that test
    // the word is not empty.
    code = info->dwInputStatus == 5 || !info->wzAssociateWord[0] ? 0 : g_dwAssociateCode;
    if (info->dwOldInputStatus != 2 || (code != 1 && code != 2)) {
      DestroyAssociateInfo();
      return;
    }
    text = AssociateTipText(info->wzAssociateWord, code, KeyNameOf(context, kFuncAssociate));
  }
  if (g_pAssociateInfoTip) {
    // An existing object is closed and filled again rather than replaced.
    g_pAssociateInfoTip->Close();
  } else {
    g_pAssociateInfoTip = new (std::nothrow) CSpellToolTip;
    if (!g_pAssociateInfoTip) return;
  }
  CSpellToolTip* tip = g_pAssociateInfoTip;
  POINT point{};
  int beside = 0;
  GetSetAssociateInfoTipPos(uiWindow, block, context, &point, &beside);
  // The popup wait is for a tip at the caret that announces candidates; under the list, or with
  // nothing to offer, popup is off.
  const bool popup = !beside && code != 2;
  tip->SetAutoPopup(popup ? 1 : 0);
  if (popup) tip->SetAutoPopupTime(kAssociatePopupMs);
  tip->SetAutoDelay(1);
  tip->SetAutoDelayTime(kTipHideMs);
  tip->SetStrW(reinterpret_cast<const WCHAR*>(text.c_str()));
  tip->Open(hInst, uiWindow, &point, nullptr, 0);
  // Moved clear of the list before Show is called.
  KeepOffTheList(tip, block);
  ControlCaretPosWindow(uiWindow, block, 0);
  tip->Show();
  if (tip->IsWindow()) SetWindowPosTop(tip->m_hWnd);
}

int GetExtraTransDispPos(HWND uiWindow, _tagUIEXTRA* block, HIMC context, POINT* point) {
  int vertical = IsVerticalFontContext(context);
  POINT at{};
  if (!GetInfoTipDispPos(uiWindow, block, context, &at, 0)) vertical = 0;
  *point = at;
  const bool candidates = CandidatesShown(block);
  if (!block || (!candidates && !LiveVisible(block->hWndDrm))) return vertical;
  RECT r{};
  // A shown tip gives its real rectangle; otherwise one is built from the measured result text, or
  // from the candidate window where that gives no extent. A horizontal text without a tip beside a
  // list 200 wide gets 200 by 10.
  if (!(g_pInfoTip && g_pInfoTip->m_bShown && g_pInfoTip->GetTipDisplayRect(&r, 0))) {
    SIZE size{};
    if (g_pInfoTip) {
      const std::u16string result = g_strExtraTransResult.GetStringW();
      g_pInfoTip->GetSizePre(uiWindow, reinterpret_cast<const WCHAR*>(result.c_str()), -1, vertical, 0, &size);
    }
    RECT cand{};
    if (candidates) GetWindowRect(block->hWndCand, &cand);
    // A side the text gave no extent takes the candidate window's, the
    // other a sliver.
    if (size.cx <= 0) size.cx = vertical ? 10 : cand.right - cand.left;
    if (size.cy <= 0) size.cy = vertical ? cand.bottom - cand.top : 10;
    r = vertical ? RECT{at.x - size.cx, at.y, at.x, at.y + size.cy} : RECT{at.x, at.y, at.x + size.cx, at.y + size.cy};
  }
  RepCandPos(point, uiWindow, block, &r, vertical);
  return vertical;
}

// ---------------------------------------------------------------------------
// Delivery of a long result.

void DecLongResultString(HWND uiWindow, HWND contextWindow, const std::u16string& text) {
  TextPaletteSendState& state = TpSendState();
  // Readers take the buffer as a terminated string: keep room for the end.
  const size_t units = std::min(text.size(), static_cast<size_t>(kTpSendUnits - 1));
  // Clearing the whole buffer removes the rest of a longer earlier text and supplies the
  // terminator after the copy.
  std::fill(std::begin(state.wzTpSendBuf), std::end(state.wzTpSendBuf), WCHAR{0});
  std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(units), state.wzTpSendBuf);
  state.nTpReadPos = 0;
  // A delivery still pending is stopped, since the buffer and read position it would use now
  // belong to this text.
  if (nTextPalTimerID) {
    KillTimer(uiWindow, nTextPalTimerID);
    nTextPalTimerID = 0;
  }
  g_hTpFocusWnd = GetFocus();
  g_hTpFocusCtxWnd = contextWindow;
  BYTE keys[256] = {};
  if (GetKeyboardState(keys)) {
    // Clears the "down" bit and keeps the toggle bit, 0x81 becoming 0x01, so this thread's key
    // state no longer reports Enter as held when the text goes out.
    keys[kEnterKey] &= 0x7F;
    SetKeyboardState(keys);
  }
  // Nothing is sent here; the text waits in the shared state for the timer.
  nTextPalTimerID = ui_SetTimer(uiWindow, kUITimerTextPalette, kLongResultDelayMs);
}

void DecExtraTransResultString(HWND uiWindow, HIMC context) {
  Locked locked(context);
  if (!locked.input) return;
  DecLongResultString(uiWindow, locked.input->hWnd, g_strExtraTransResult.GetStringW());
}
