/*
 * Builds and places the caret tip that offers to learn a substituted notation, and copies the
 * outside engine's result out of its shared block. SetSubstLearnInfo reads the context's private
 * data under lock, then either opens the tip with the texts and font found there or hands over to
 * DestroySubstLearnTip. Both share g_pSubstLearnTip, which outlives a removal when its window did
 * not close and is then used again. uiTransReport works apart from them, on the engine block, the
 * result string and the information tip.
 */
#include "ui/subst_learn_tip.h"

#include <cstring>
#include <new>
#include <vector>

#include "common/quibce_packet.h"
#include "platform/core/module_instance.h"
#include "platform/core/shared_data.h"
#include "platform/core/yomi_code.h"
#include "platform/windows.h"
#include "shell/ime_blocks.h"
#include "ui/conjecture_tip.h"
#include "ui/ime_ui_wnd.h"
#include "ui/info_tips.h"
#include "ui/locked_context.h"
#include "ui/navi_link.h"
#include "ui/ui_draw.h"
#include "ui/ui_extra.h"
#include "ui/ui_placement.h"
#include "ui/ui_settings.h"

CConjectureTip* g_pSubstLearnTip = nullptr;
BYTE* g_lpEngShared = nullptr;
UINT g_uTransEngResultMessage = 0;

namespace {

constexpr int kTipNotationMax = 20;
constexpr int kNotationHead = 15;
constexpr int kNotationTail = 2;

// Characters of a UTF-16 text: a surrogate pair is one.
std::vector<std::u16string> Characters(const WCHAR* text) {
  std::vector<std::u16string> out;
  for (const WCHAR* p = text; p && *p;) {
    // Looking at p[1] stays inside the text: *p is not zero here, so p[1] is at worst the
    // terminator. A lone surrogate counts as one character.
    const int units = (*p >= 0xD800 && *p <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) ? 2 : 1;
    out.emplace_back(p, p + units);
    p += units;
  }
  return out;
}

DWORD EngWord(const BYTE* block, size_t offset) {
  DWORD value = 0;
  // The copy lets a field be read at any byte offset, with no alignment asked of the block.
  std::memcpy(&value, block + offset, sizeof value);
  return value;
}

}  // namespace

std::u16string SubstLearnTipText(const char* reading, const WCHAR* notation) {
  std::u16string text;
  // Room for each byte of the reading field to become two, plus a terminator.
  char wide[2 * sizeof(_tagQUIBINFO::szSubstReading) + 1] = {};
  if (reading && convHan2ZenA(wide, sizeof wide, reading) > 0 && wide[0]) {
    // The source length -1 makes both calls include the terminator, so back can be appended as a C
    // string.
    const int n = MultiByteToWideChar(CP_ACP, 0, wide, -1, nullptr, 0);
    std::vector<WCHAR> back(static_cast<size_t>(n > 0 ? n : 1), 0);
    if (n > 0) MultiByteToWideChar(CP_ACP, 0, wide, -1, back.data(), n);
    text += u"「";
    text += back.data();
    text += u"」";
  }
  text += u"から【";
  const std::vector<std::u16string> chars = Characters(notation);
  // Cutting by characters, not units, never splits a surrogate pair. A notation of 20 characters
  // stays whole; one of 21 becomes 15, the ellipsis and 2.
  if (static_cast<int>(chars.size()) > kTipNotationMax) {
    for (int i = 0; i < kNotationHead; ++i) text += chars[static_cast<size_t>(i)];
    text += u"…";
    for (size_t i = chars.size() - kNotationTail; i < chars.size(); ++i) text += chars[i];
  } else {
    for (const std::u16string& c : chars) text += c;
  }
  text += u"】に変換できるようにしますか？";
  return text;
}

void DestroySubstLearnTip(HIMC context) {
  if (g_pSubstLearnTip) {
    g_pSubstLearnTip->Close();
    // A tip whose window is still there after Close is kept, and the next SetSubstLearnInfo takes
    // it up again.
    if (!g_pSubstLearnTip->IsWindow()) {
      delete g_pSubstLearnTip;
      g_pSubstLearnTip = nullptr;
    }
  }
  if (!context) return;
  QUIBCEPACKET packet{};
  packet.wArg[0] = 0;
  packet.wArg[1] = 2;
  ImmEscapeA(GetKeyboardLayout(0), context, kEscapeSubstLearn, &packet);
}

void SetSubstLearnInfo(HWND uiWindow, _tagUIEXTRA* block, HIMC context) {
  if (!block || !context) return;
  LPINPUTCONTEXT input = ImmLockIMC(context);
  if (!input) return;
  auto* info = input->hPrivate && ImmGetIMCCSize(input->hPrivate) >= sizeof(_tagQUIBINFO)
                   ? static_cast<_tagQUIBINFO*>(ImmLockIMCC(input->hPrivate))
                   : nullptr;
  if (!info) {
    ImmUnlockIMC(context);
    return;
  }
  if (g_pSubstLearnTip) {
    g_pSubstLearnTip->Close();
  } else {
    g_pSubstLearnTip = new (std::nothrow) CConjectureTip;
  }
  const int vertical = IsVerticalFontContext(context);
  RECT caret{};
  int beside = 0;
  const bool shown = g_pSubstLearnTip && info->bSubstLearn && info->szSubstReading[0] && info->wzSubstNotation[0] &&
                     CalcCaretTipRect(uiWindow, 0, caret, &beside);
  if (!shown) {
    // The private block goes first, because its handle is read from the still locked input
    // context. Both locks are released before the escape is sent to the same context.
    ImmUnlockIMCC(input->hPrivate);
    ImmUnlockIMC(context);
    DestroySubstLearnTip(context);
    return;
  }
  CConjectureTip* tip = g_pSubstLearnTip;
  tip->SetAutoPopup(0);
  tip->SetAutoDelay(0);
  tip->SetStrW(SubstLearnTipText(info->szSubstReading, info->wzSubstNotation).c_str());
  if (UISetting(kSettingTipFontOfContext)) {
    if (input->fdwInit & INIT_LOGFONT) {
      LOGFONTA font = input->lfFont.A;
      if (lpShared_Common && lpShared_Common->bUnicode == 1) ConvLogFontWtoA(&font, &input->lfFont.W);
      tip->SetTipFont(&font);
    } else {
      tip->SetTipFont(nullptr);
    }
  }
  ImmUnlockIMCC(input->hPrivate);
  ImmUnlockIMC(context);

  // Horizontal text gets the tip under the caret, vertical text to its right unless beside is set.
  POINT at = !vertical || beside ? POINT{caret.left, caret.bottom} : POINT{caret.right, caret.top};
  tip->Open(hInst, uiWindow, CConjectureTip::kLearnKind, &at, nullptr);
  RECT work{}, shownRect{};
  // The size is known only once the tip is open, so it is opened, measured and, if it overruns,
  // opened again across the caret. With a caret from 700 to 720, a tip 40 high and a work area
  // ending at 740, the bottom would be 760, so the top moves to 660.
  if (GetWorkArea2(&work) && tip->GetTipRect(&shownRect)) {
    const int w = shownRect.right - shownRect.left, h = shownRect.bottom - shownRect.top;
    if (!vertical && shownRect.bottom > work.bottom) {
      at = POINT{at.x, caret.top - h};
      tip->Open(hInst, uiWindow, CConjectureTip::kLearnKind, &at, nullptr);
    } else if (vertical && shownRect.right > work.right) {
      at = POINT{caret.left - w, at.y};
      tip->Open(hInst, uiWindow, CConjectureTip::kLearnKind, &at, nullptr);
    }
  }
  ControlCaretPosWindow(uiWindow, block, 0);
  tip->Show();
  if (tip->IsWindow()) SetWindowPosTop(tip->m_hWnd);
}

void uiTransReport(HIMC context, HWND uiWindow) {
  const BYTE* shared = g_lpEngShared;
  if (!shared || EngWord(shared, 0) != kEngSharedBytes || EngWord(shared, 4) != kEngSharedVersion) return;
  std::u16string result;
  if (EngWord(shared, kEngResultFlag)) {
    // The engine's text ends at its terminator or at the end of its room.
    for (size_t i = 0; i < kEngResultUnits; ++i) {
      char16_t unit = 0;
      std::memcpy(&unit, shared + kEngResultText + 2 * i, sizeof unit);
      if (!unit) break;
      result += unit;
    }
  }
  // Stored before the tip flag is looked at, so the result is taken even without a context or a
  // tip.
  g_strExtraTransResult = CDualString(result);
  if (!context || EngWord(shared, kEngTipFlag) != 1) return;
  _tagUIEXTRA* block = UIExtraOf(uiWindow);
  LockedContext locked(context);
  if (!block || !locked.info) return;
  InitSystemForCaretTip();
  SetTransInfoTipData(uiWindow, block, context);
}
