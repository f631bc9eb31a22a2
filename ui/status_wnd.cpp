/*
 * Runs the status palette, a strip of mode and function buttons that floats, docks to a screen
 * edge or shares one docked line with the function-key guide. setStatusSizeFromProfile takes over
 * the settings, setModeButton and setFuncButtonItem dress the buttons, and setButtonRect sizes the
 * window and lets replaceItems place everything for OnPaint. A mouse press starts in OnSetCursor,
 * is tracked by OnMouseMove and is carried out in OnLButtonUp. PltState holds the stored layout,
 * and several steps reload members from it, so a changed member has to be written there before the
 * next layout. Other windows drive the palette through CallUIWndProc.
 */
#include "ui/status_wnd.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "platform/core/app_detect.h"
#include "platform/core/custom_data.h"
#include "platform/core/module_instance.h"
#include "platform/core/prof_item_table.h"
#include "platform/core/prof_setting.h"
#include "platform/core/prof_setting_internal.h"
#include "platform/core/shared_data.h"
#include "platform/core/system_query.h"
#include "platform/imm.h"
#include "platform/win_api.h"
#include "shell/context.h"
#include "shell/helper_links.h"
#include "shell/ime_blocks.h"
#include "shell/ime_query.h"
#include "ui/library_dialogs.h"
#include "ui/locked_context.h"
#include "ui/palette_context.h"
#include "ui/func_key_guide.h"
#include "ui/qb_button.h"
#include "ui/palette_tray.h"
#include "ui/status_mode.h"
#include "ui/task_bar_manager.h"
#include "ui/func_tool_tip.h"
#include "ui/guide_wnd.h"
#include "ui/tool_tip.h"
#include "ui/tray_icon.h"
#include "ui/ui_draw.h"
#include "ui/ui_bitmap.h"
#include "ui/ui_color.h"
#include "ui/ui_exports.h"
#include "ui/ui_extra.h"
#include "ui/ui_placement.h"
#include "shell/ui_services.h"
#include "ui/ui_settings.h"

namespace {

// The input defaults among the open parameters.
constexpr size_t kOpenParm = 3156;
// Byte offsets into the shared data, 3188, 3189 and 3192, from which init takes the modes shown
// until a context supplies its own.
constexpr size_t kOpenKanaInput = kOpenParm + 32;
constexpr size_t kOpenCharKind = kOpenParm + 33;
constexpr size_t kOpenConvMode = kOpenParm + 36;

constexpr int kFuncFixedAtEnd = 105;

// The order is that of charEntry in setModeButton, 0 to 6; the large table below must keep the
// same order.
const char* const CharBitmap2[] = {"BMBtn1", "BMBtn2", "BMBtn3", "BMBtn4", "BMBtn5", "BMBTN5_1", "BMBTN5_2"};
const char* const CharBitmapL2[] = {"BMBtn1L", "BMBtn2L", "BMBtn3L", "BMBtn4L", "BMBtn5L", "BMBTN5_1L", "BMBTN5_2L"};
// Entry 0 stands for conversion mode 0, entry 2 for mode 1, entry 1 for other modes and entry 3
// for fixed input.
const char* const SentenceBitmap2[] = {"BMBtn6", "BMBtn7", "BMBtn8", "BMBtn9"};
const char* const SentenceBitmapL2[] = {"BMBtn6L", "BMBtn7L", "BMBtn8L", "BMBtn9L"};
// The row is 2 for large buttons plus 1 for a vertical palette; the column is 0 for roman input
// and 1 otherwise.
const char* const RomanBitmap[4][2] = {
    {"BMBtn11", "BMBtn12"}, {"BMBtn11H", "BMBtn12H"}, {"BMBtn11L", "BMBtn12L"}, {"BMBtn11LH", "BMBtn12LH"}};
// Sixteen small pictures, then the same sixteen large. Entries 0 and 1 serve both directions; from
// entry 2 on they come in pairs, horizontal then vertical.
const char* const g_cszConversionTypeBMP[32] = {
    "BMBTN_TYPENORMAL",     "BMBTN_TYPESPOKEN",       "BMBTN_TYPEKANSAI",      "BMBTN_TYPEKANSAI_V",
    "BMBTN_TYPEKYUUSYUU",   "BMBTN_TYPEKYUUSYUU_V",   "BMBTN_TYPETOUHOKU",     "BMBTN_TYPETOUHOKU_V",
    "BMBTN_TYPEBUNGO",      "BMBTN_TYPEBUNGO_V",      "BMBTN_TYPECYUHOKU",     "BMBTN_TYPECYUHOKU_V",
    "BMBTN_TYPECYUSIKOKU",  "BMBTN_TYPECYUSIKOKU_V",  "BMBTN_TYPEKANTOU",      "BMBTN_TYPEKANTOU_V",
    "BMBTN_TYPENORMAL_L",   "BMBTN_TYPESPOKEN_L",     "BMBTN_TYPEKANSAI_L",    "BMBTN_TYPEKANSAI_L_V",
    "BMBTN_TYPEKYUUSYUU_L", "BMBTN_TYPEKYUUSYUU_L_V", "BMBTN_TYPETOUHOKU_L",   "BMBTN_TYPETOUHOKU_L_V",
    "BMBTN_TYPEBUNGO_L",    "BMBTN_TYPEBUNGO_L_V",    "BMBTN_TYPECYUHOKU_L",   "BMBTN_TYPECYUHOKU_L_V",
    "BMBTN_TYPECYUSIKOKU_L", "BMBTN_TYPECYUSIKOKU_L_V", "BMBTN_TYPEKANTOU_L",  "BMBTN_TYPEKANTOU_L_V"};
// Row as in RomanBitmap, column from sbcsEntry in setModeButton.
const char* const SBCSBitmap[4][9] = {
    {"BMBtn13", "BMBtn14", "BMBtn15", "BMBtn17", "BMBtn18", "BMBtn19", "BMBtn15_1", "BMBtn17_1", "BMBtn18_1"},
    {"BMBtn13H", "BMBtn14H", "BMBtn15H", "BMBtn17H", "BMBtn18H", "BMBtn19H", "BMBtn15_1H", "BMBtn17_1H",
     "BMBtn18_1H"},
    {"BMBtn13L", "BMBtn14L", "BMBtn15L", "BMBtn17L", "BMBtn18L", "BMBtn19L", "BMBtn15_1L", "BMBtn17_1L",
     "BMBtn18_1L"},
    {"BMBtn13LH", "BMBtn14LH", "BMBtn15LH", "BMBtn17LH", "BMBtn18LH", "BMBtn19LH", "BMBtn15_1LH", "BMBtn17_1LH",
     "BMBtn18_1LH"}};
// Same columns as SBCSBitmap, for a merged button too short for the full picture.
const char* const SBCSBitmapHalfSize[] = {"BMBTN_16HAN",  "BMBTN_16KIGO",  "BMBTN_16HATU",
                                          "BMBTN_16DOKU", "BMBTN_16FUTU",  "BMBTN_16CODE",
                                          "BMBTN_16HATUN", "BMBTN_16DOKUN", "BMBTN_16FUTUN"};
const char* const SBCSBitmapHalfSizeL[] = {"BMBTN_24HAN",  "BMBTN_24KIGO",  "BMBTN_24HATU",
                                           "BMBTN_24DOKU", "BMBTN_24FUTU",  "BMBTN_24CODE",
                                           "BMBTN_24HATUN", "BMBTN_24DOKUN", "BMBTN_24FUTUN"};
// Entry 0 is for the kana lock, 2 for Caps Lock and 1 for neither.
const char* const KeyShiftBitmap2[] = {"BMLbl1", "BMLbl2", "BMLbl3"};
const char* const KeyShiftBitmapL2[] = {"BMLbl1L", "BMLbl2L", "BMLbl3L"};
// Entries: detailed + 2 * vertical; [style][on][hicolour].
// The on/off button's pictures: [style][open][low colour][entry], style 0
// the wide button, 1 the wide one on white text, 2 the narrow one.
const char* const kIndicator[3][2][2][4] = {
    {{{"BMINDICATOR_OFF", "BMLINDICATOR_OFF", "BMINDICATOR_OFFV", "BMLINDICATOR_OFFV"},
      {"BMINDICATOR_OFF_16", "BMLINDICATOR_OFF_16", "BMINDICATOR_OFFV_16", "BMLINDICATOR_OFFV_16"}},
     {{"BMINDICATOR_ON", "BMLINDICATOR_ON", "BMINDICATOR_ONV", "BMLINDICATOR_ONV"},
      {"BMINDICATOR_ON_16", "BMLINDICATOR_ON_16", "BMINDICATOR_ONV_16", "BMLINDICATOR_ONV_16"}}},
    {{{"BMINDICATOR_OFF_W", "BMLINDICATOR_OFF_W", "BMINDICATOR_OFFV_W", "BMLINDICATOR_OFFV_W"},
      {"BMINDICATOR_OFF_W_16", "BMLINDICATOR_OFF_W_16", "BMINDICATOR_OFFV_W_16", "BMLINDICATOR_OFFV_W_16"}},
     {{"BMINDICATOR_ON_W", "BMLINDICATOR_ON_W", "BMINDICATOR_ONV_W", "BMLINDICATOR_ONV_W"},
      {"BMINDICATOR_ON_W_16", "BMLINDICATOR_ON_W_16", "BMINDICATOR_ONV_W_16", "BMLINDICATOR_ONV_W_16"}}},
    {{{"BMINDICATOR2_OFF", "BMLINDICATOR2_OFF", "BMINDICATOR2_OFFV", "BMLINDICATOR2_OFFV"},
      {"BMINDICATOR2_OFF_16", "BMLINDICATOR2_OFF_16", "BMINDICATOR2_OFFV_16", "BMLINDICATOR2_OFFV_16"}},
     {{"BMINDICATOR2_ON", "BMLINDICATOR2_ON", "BMINDICATOR2_ONV", "BMLINDICATOR2_ONV"},
      {"BMINDICATOR2_ON_16", "BMLINDICATOR2_ON_16", "BMINDICATOR2_ONV_16", "BMLINDICATOR2_ONV_16"}}}};
// Index: 1 when on, plus 2 for low colour, plus 4 for large buttons. IncreBMP follows the same
// scheme.
const char* const VQUIBBitmap[] = {"B9D", "B9D_ON", "B9D_16", "B9D_ON16", "L9D", "L9D_ON", "L9D_16", "L9D_ON16"};
const char* const IncreBMP[] = {"INCRE_OFF",  "INCRE_ON",  "INCRE_OFF_16",  "INCRE_ON_16",
                                "LINCRE_OFF", "LINCRE_ON", "LINCRE_OFF_16", "LINCRE_ON_16"};
const char* const ExtraTransBMP[] = {"EXTRATRANS_OFF", "EXTRATRANS_ON", "EXTRATRANS_OFF_L", "EXTRATRANS_ON_L"};
const char* const ExtraTransBMP_16[] = {"EXTRATRANS_OFF_16", "EXTRATRANS_ON_16", "EXTRATRANS_OFF_L_16",
                                        "EXTRATRANS_ON_L_16"};
// Index: the proof mode, 0 to 2, plus 3 for large buttons.
const char* const ProofBMP[] = {"PROOF_OFF", "PROOF_ON", "PROOF_STRONG", "LPROOF_OFF", "LPROOF_ON", "LPROOF_STRONG"};
// The functions of the default function row.
constexpr int kDefaultFunctions[9] = {34, 180, 188, 182, 178, 65, 179, 144, 176};
// Functions that stay usable while the input method is off.
constexpr int g_EnabledFuncQUIBOff[] = {34,  65,  78,  89,  105, 144, 145, 146, 147, 148, 149, 150, 151, 152,
                                        153, 154, 157, 159, 165, 166, 167, 176, 177, 178, 179, 180, 181, 182,
                                        183, 184, 185, 186, 187, 188, 189, 190, 191, 194, 195, 196, 226, 229,
                                        256, -1};

int OpenByte(size_t offset) { return lpShared ? SharedField<BYTE>(lpShared, offset) : 0; }

// One DWORD per function: function 35 is read 140 bytes into the table. Numbers outside 0 to 255
// have no entry and count as switched on.
bool FunctionSwitchedOff(int function) {
  if (!lpShared_Common || function < 0 || function >= 256) return false;
  return SharedField<DWORD>(lpShared_Common, kDisabledFunctions + 4 * static_cast<size_t>(function)) != 0;
}

bool Hicolour() {
  HDC screen = GetDC(nullptr);
  const int hicolour = IsHicolorEnv(screen);
  ReleaseDC(nullptr, screen);
  return hicolour != 0;
}

COLORREF Mean(COLORREF a, COLORREF b, COLORREF c) {
  // Averages one colour channel at a time so that no carry spills into the next: 0, 255 and 255
  // give 170.
  auto channel = [&](int shift) {
    return ((((a >> shift) & 0xFF) + ((b >> shift) & 0xFF) + ((c >> shift) & 0xFF)) / 3) << shift;
  };
  return channel(0) | channel(8) | channel(16);
}

int Along(const RECT& r, int vertical) { return vertical ? r.bottom - r.top : r.right - r.left; }

}  // namespace

CUIState::CUIState() {
  std::fill(std::begin(m_aFuncNo), std::end(m_aFuncNo), -1);
  CUIWnd::m_colBk = CUIColor(15, -3).GetColor();
  m_colBk1 = CUIColor(15, 90).GetColor();
  m_colText = GetSysColor(COLOR_BTNTEXT);
}

CUIState::~CUIState() {
  if (m_hWnd && m_nAutoMaxTimer) KillTimer(m_hWnd, m_nAutoMaxTimer);
}

// How many buttons the palette counts as showing. One maximised by the user counts five modes; one
// that grew by itself still counts the stored number, since it will shrink back to that.
int CUIState::ModeLimit() const {
  if (m_bMaximize && !m_bAutoMaximized) return 5;
  return lpShared_Common ? PltState.nNormalButtons : 8;
}

int CUIState::init() {
  m_nModePaletteSize = m_nFuncPaletteSize = 0;
  m_bMaximize = m_bPainted = m_bAppBar = m_bVerticalBeforeDock = m_bVertical = m_bLargeFont = m_bGripDrag = 0;
  m_rcWindow = RECT{};
  m_nDockSize = 23;
  CQBButton::m_hInstance = hInst;
  for (int i = 0; i < 5; ++i) m_btnMode[i].SetQBButton(&m_satbMode[i]);
  m_nIndicatorStyle = Setting(kSettingIndicator);
  m_btnOnOff.Init();
  m_btnOnOff.SetQBButton(m_nIndicatorStyle == 1 ? m_satbOnOff2 : m_satbOnOff);
  m_btnGrip.Init();
  m_btnGrip.SetQBButton(m_satbGrip);
  // A copy, so that the picture and function number can be changed without touching the shared
  // row.
  tag_QBBUTTON close = m_satbClose[0];
  close.pszBitmap = CPalette::ResizeBitmap2[0];
  // A negative function number also keeps OnSetCursor from opening a tip for this button.
  if (Setting(kSettingNoTray)) close.nFuncNo = -1;
  m_btnClose.Init();
  m_btnClose.SetQBButton(&close);
  tag_QBBUTTON maxMin = m_satbMaxMin[0];
  maxMin.pszBitmap = CPalette::ResizeBitmap2[1];
  m_btnMaxMin.Init(0);
  m_btnMaxMin.SetQBButton(&maxMin);
  m_btnClose.m_Button.colSingle = m_btnMaxMin.m_Button.colSingle = GetSysColor(COLOR_BTNTEXT);
  m_btnResizeStart.Init(1);
  m_btnResizeStart.SetQBButton(m_satbResize);
  m_btnResizeEnd.Init(0);
  m_btnResizeEnd.SetQBButton(m_satbResize);

  m_nLastInputMode = 1;
  m_dwLastCharMode = static_cast<DWORD>(OpenByte(kOpenCharKind));
  m_nLastConvMode = OpenByte(kOpenConvMode);
  // The stored byte tells kana input, the member tells roman input, hence the reversal.
  m_bLastRoman = OpenByte(kOpenKanaInput) ? 0 : 1;
  m_nLastSbcsMode = 0;
  m_nLastConvType = 0;

  m_ModePalette.Init(3, 4);
  m_ModePalette.SetItem(m_btnMode, 5);
  m_ModePalette.SetButtonsRect(m_bLargeFont);
  setModeButtonItem();
  m_FuncPalette.Init(4, 3);
  m_FuncPalette.SetItem(m_btnFunc, kStatusFuncButtons);
  setFuncButtonItem();
  m_FuncPalette.SetButtonsRect(m_bLargeFont);
  // Fixed input shows in the background colour of the display colours'
  // record 6.
  if (lpShared) {
    m_colFixedMode = SharedField<COLORDATA>(lpShared, prof_setting::kColours + sizeof(COLORDATA) * 6).crBack;
  }
  return 1;
}

// Brings the palette in line with the settings. The order counts: size and direction of the
// buttons come before the rows are measured, and the measured length is needed for
// resetPalettePlace. Since setTaskBar is among the steps, m_bAppBar may differ after the call.
void CUIState::setStatusSizeFromProfile() {
  // Another button size, or no automatic maximising, measures the grown
  // palette again.
  if ((Setting(kSettingButtonSize) ? 1 : 0) != m_bLargeFont) m_nMaxSize = -1;
  if (Setting(kSettingAutoMax) == -1) {
    m_nMaxSize = -1;
    m_nMaxState = m_bMaximize ? 1 : 0;
    m_bAutoMaximized = 0;
  }
  m_dwFuncAvail = lpShared_Common ? lpShared_Common->dwExtSetUp : 0;
  const int count = Setting(kSettingButtonCount);
  if (count > 0) {
    const int used = std::min(count, kStatusFuncButtons);
    // Functions that cannot be used are left out and the rest close up: 34, 157, 65 without 157
    // becomes 34, 65 and a count of 2.
    int kept = 0;
    for (int i = 0; i < used; ++i) {
      const int function = Setting(kSettingButtonRow + 4 * static_cast<size_t>(i));
      bool available = true;
      if (function == 157) {
        available = (m_dwFuncAvail & 2) != 0;
      } else if (function == 164) {
        available = IsExtraTransEngReady();
      } else if (function == 256) {
        available = GetMVProofSetupInfoFromRegistry() != 0;
      } else if (function < 256) {
        available = !FunctionSwitchedOff(function);
      }
      if (available) m_aFuncNo[kept++] = function;
    }
    for (int i = kept; i < kStatusFuncButtons; ++i) m_aFuncNo[i] = -1;
    m_nFuncBtnNum = kept;
  } else {
    // A negative count selects the built-in row of nine, and 0 means no function row.
    m_nFuncBtnNum = count;
  }

  const int shown = Setting(kSettingModeButtons);
  // Bit 0 is the on/off button and bits 1 to 5 are the five mode buttons: 15 shows the on/off
  // button and the first three modes.
  if (shown & 1) {
    const int style = Setting(kSettingIndicator);
    if (style != m_nIndicatorStyle) {
      m_nIndicatorStyle = style;
      m_btnOnOff.SetQBButton(style == 1 ? m_satbOnOff2 : m_satbOnOff);
    }
    m_btnOnOff.Validate(1);
    m_btnOnOff.ShowButton(1);
  } else {
    m_btnOnOff.ShowButton(0);
    m_btnOnOff.Validate(0);
  }
  m_nModeBtnShown = 0;
  for (int i = 0; i < 5; ++i) {
    if (shown & (2 << i)) {
      m_btnMode[i].Validate(1);
      m_btnMode[i].ShowButton(1);
      // Just the first three mode buttons count here. The sum later serves as the lower limit for
      // how many modes the palette shows.
      if (i < 3) ++m_nModeBtnShown;
    } else {
      m_btnMode[i].ShowButton(0);
      m_btnMode[i].Validate(0);
    }
  }
  setDetailSize(Setting(kSettingButtonSize));
  if (lpShared_Common) setVerticalStatus(PltState.nDispMode ? 1 : 0);
  if (lpShared_Common) setTaskBar(PltState.bTaskbar);

  // The colours, and what shares them.
  const COLORREF back1 = conv_quibcoldata(static_cast<DWORD>(Setting(kSettingBackColour1)));
  const COLORREF back2 = conv_quibcoldata(static_cast<DWORD>(Setting(kSettingBackColour2)));
  const COLORREF text = conv_quibcoldata(static_cast<DWORD>(Setting(kSettingTextColour)));
  if (lpShared && (back1 != m_colBk1 || back2 != CUIWnd::m_colBk || text != m_colText)) updateBackColor();

  setFuncButtonItem();
  m_ModePalette.SetButtonsRect(m_bLargeFont);
  m_FuncPalette.SetButtonsRect(m_bLargeFont);
  setModeButtonItem();

  int modes = 0;
  int funcs = 0;
  getPaletteButtonNum(&modes, &funcs);
  // getPaletteButtonNum can trim or raise the stored number, and the outcome is written back: 12
  // stored buttons with a row of three functions become 5 + 3 = 8.
  if (!m_bMaximize && !m_bAppBar && lpShared_Common && PltState.nNormalButtons != modes + funcs) {
    PltState.nNormalButtons = modes + funcs;
    CheckPaletteStateChanged(1);
  }
  // The extra 2 is the window's frame, one pixel at each end; replaceItems takes it off again when
  // it has no client area to ask for.
  resetPalettePlace(getStatusSize(modes, funcs) + 2);
  const int background = Background();
  if (background == kPltSkeleton || background == kPltTransparent) {
    if (isEineLine()) {
      createSubWnd();
      m_bRgnDirty = 1;
    } else if (m_pFKGuide && m_pFKGuide->IsWindow()) {
      m_pFKGuide->CallUIWndProc(15, 2, 0, 0);
    }
  }
}

void CUIState::setFKGuide() {
  _tagUIEXTRA* block = m_hUIWnd ? UIExtraOf(m_hUIWnd) : nullptr;
  HIMC context = GetContext();
  if (!block || !context || !lpShared_Common) return;
  LPINPUTCONTEXT input = ImmLockIMC(context);
  if (!input) return;
  // The lock merely tests that the context can still be used, and it is released before the
  // message below is sent.
  ImmUnlockIMC(context);
  // The guide opens with the palette when the user keeps it there.
  if (PltState.bKeyGuide && block->bFKGFollow) ::SendMessageA(m_hUIWnd, 1153, 6, 0);
}

void CUIState::updateBackColor() {
  if (lpShared) {
    m_colBk1 = conv_quibcoldata(static_cast<DWORD>(Setting(kSettingBackColour1)));
    CUIWnd::m_colBk = conv_quibcoldata(static_cast<DWORD>(Setting(kSettingBackColour2)));
    m_colText = conv_quibcoldata(static_cast<DWORD>(Setting(kSettingTextColour)));
  }
  // Buttons and rows draw from their own colour members, so a new colour has to be copied to each
  // of these places.
  m_btnClose.m_Button.colSingle = m_btnMaxMin.m_Button.colSingle = m_colText;
  CQBButton::m_colBk = CUIWnd::m_colBk;
  CPalette::m_colBk = CUIWnd::m_colBk;
  CPalette::m_colText = m_colText;
  if (IsWindowVisible()) {
    initBackGround();
    InvalidateRect(nullptr, 0);
    ::UpdateWindow(m_hWnd);
  }
}

void CUIState::setDetailSize(int detail) {
  if ((detail ? 1 : 0) != m_bLargeFont) {
    if (m_pFKGuide) m_pFKGuide->CallUIWndProc(14, 4, 0, 0);
    // A split was set for the old button lengths, so another size drops it; -1 means no split. The
    // comparison must come before m_bLargeFont takes the new value.
    m_nSplitPos = -1;
  }
  m_bLargeFont = detail ? 1 : 0;
  m_nDockSize = detail ? 31 : 23;
  CQBButton* all[] = {&m_btnResizeStart, &m_btnResizeEnd, &m_btnClose, &m_btnMaxMin, &m_btnOnOff, &m_btnGrip};
  for (CQBButton* b : all) b->SetDetailSize(m_bLargeFont);
  for (CQBButton& b : m_btnMode) b.SetDetailSize(m_bLargeFont);
  for (CQBButton& b : m_btnFunc) b.SetDetailSize(m_bLargeFont);
}

// Turns the two rows only. The single buttons and the stored direction follow in
// setVerticalStatus, which calls this first.
void CUIState::SetVertical(int vertical) {
  if (vertical == m_bVertical) return;
  m_bVertical = vertical;
  m_ModePalette.SetVertical(vertical, m_bLargeFont);
  m_FuncPalette.SetVertical(vertical, m_bLargeFont);
}

// Lines up the mode buttons one behind the other, starting a pixel past the on/off button, or past
// the grip when that button is hidden. With an edge at 40 and a button 20 wide, the first runs
// from 41 to 63. Buttons that are not valid take no room.
void CUIState::setModeButtonItem() {
  RECT row{};
  m_ModePalette.GetRect(&row);
  RECT from{};
  if (m_btnOnOff.m_bShow) {
    m_btnOnOff.GetRect(&from);
  } else {
    m_btnGrip.GetRect(&from);
  }
  int position = (m_bVertical ? from.bottom : from.right) + 1;
  for (CQBButton& button : m_btnMode) {
    if (!button.IsValid()) continue;
    const int length = (m_bLargeFont ? button.m_Button.nDetailWidth : button.m_Button.nWidth) + 2;
    RECT r = button.m_rect;
    if (m_bVertical) {
      r.top = position;
      r.bottom = position + length;
    } else {
      r.left = position;
      r.right = position + length;
    }
    button.m_rect = r;
    position += length;
  }
  // Comes last because merging the buttons works on the rectangles just set.
  setModeButton();
}

// Chooses picture, menu, colour and grey state of the on/off button and the five mode buttons.
// Where the context's private block cannot be read, the m_nLast and m_bLast members keep the last
// known modes on show.
void CUIState::setModeButton() {
  const HIMC context = GetContext();
  const bool open = context && ImmGetOpenStatus(context);
  const int entry = (m_bLargeFont ? 1 : 0) + (m_bVertical ? 2 : 0);
  // The narrow picture goes with indicator setting 1; otherwise white text picks the pictures made
  // for it.
  const int style = m_nIndicatorStyle == 1 ? 2 : m_colText == 0xFFFFFF ? 1 : 0;
  m_btnOnOff.m_Button.pszBitmap = kIndicator[style][open ? 1 : 0][Hicolour() ? 0 : 1][entry];
  m_btnOnOff.m_nWord1 = open ? 1 : 0;
  m_btnOnOff.m_nWord2 = context ? 0 : 1;

  // Greyed modes of a switched-off input method blend into the background.
  const int background = Background();
  COLORREF c = m_colText;
  if (!open && background == kPltPlain) c = Mean(m_colText, CUIWnd::m_colBk, 0xFFFFFF);
  if (!open && background == kPltGradation) c = Mean(m_colText, CUIWnd::m_colBk, m_colBk1);
  // On a plain or gradation background the greyed look comes from the blended colour. Where
  // blending left the colour as it was, the buttons are marked disabled instead.
  const int greyed = (!open && c == m_colText) ? 1 : 0;
  for (int i = 0; i < 4; ++i) m_btnMode[i].m_bMenuDisp = open ? 1 : 0;
  m_btnMode[4].m_bMenuDisp = context ? 1 : 0;

  LockedContext locked(context, true);
  const _tagQUIBINFO* info = locked.info;
  if (info) m_nLastInputMode = static_cast<int>(info->dwInputMode);
  m_btnMode[2].m_Button.nMenuNo = m_nLastInputMode == 1 ? 257 : 1;
  // While input is off a mode button has no menu, and a click runs SetKanjiONOFF, which switches
  // input on.
  auto whileOff = [&](CQBButton& b) {
    b.m_Button.fDisable = greyed;
    if (open) {
      b.m_Button.pfnHandler = nullptr;
    } else {
      b.m_Button.nMenuNo = 0;
      b.m_Button.pfnHandler = SetKanjiONOFF;
    }
  };

  // Input mode 1 shows a separate button for each mode. The other input modes show one merged
  // button in their place.
  if (m_nLastInputMode == 1) {
    if (info) m_dwLastCharMode = info->dwInputCharType;
    const DWORD kind = m_dwLastCharMode;
    // Bit 0x20 decides first, then 0x08, then the low bits: 0x28 gives entry 6, 0x09 gives 2, 0x0C
    // gives 4 and 0x04 alone gives 3.
    int charEntry = 0;
    if (kind & 0x20) {
      charEntry = (kind & 0x08) ? 6 : 5;
    } else if (kind & 0x08) {
      charEntry = (kind & 0x03) ? 2 : (kind & 0x04) ? 4 : 0;
    } else {
      charEntry = (kind & 0x01) ? 0 : (kind & 0x02) ? 1 : (kind & 0x04) ? 3 : 0;
    }
    m_btnMode[0].m_Button.pszBitmap = (m_bLargeFont ? CharBitmapL2 : CharBitmap2)[charEntry];
    m_btnMode[0].m_Button.nMenuNo = open ? 2 : 0;
    m_btnMode[0].m_Button.colSingle = c;

    const char* const* sentence = m_bLargeFont ? SentenceBitmapL2 : SentenceBitmap2;
    if (kind & 0x10) {
      m_btnMode[1].m_Button.pszBitmap = sentence[3];
      m_btnMode[1].m_Button.nMenuNo = open ? 515 : 0;
      COLORREF fixed = c;
      if (c == m_colText) {
        fixed = m_colFixedMode;
        // The fixed-input colour would vanish when it equals the background, or either end colour
        // of a gradation; the normal text colour is used then.
        const bool lost = (background == kPltPlain && m_colFixedMode == CUIWnd::m_colBk) ||
                          (background == kPltGradation &&
                           (m_colFixedMode == CUIWnd::m_colBk || m_colFixedMode == m_colBk1));
        if (lost) fixed = c;
      }
      m_btnMode[1].m_Button.colSingle = fixed;
    } else {
      // Not refreshed during fixed input.
      if (info) m_nLastConvMode = static_cast<int>(info->dwConvMode);
      m_btnMode[1].m_Button.pszBitmap = sentence[m_nLastConvMode == 0 ? 0 : m_nLastConvMode == 1 ? 2 : 1];
      m_btnMode[1].m_Button.colSingle = c;
      m_btnMode[1].m_Button.nMenuNo = open ? 3 : 0;
    }

    if (info) m_bLastRoman = info->bRomanInput ? 1 : 0;
    m_btnMode[2].m_Button.pszBitmap = RomanBitmap[(m_bLargeFont ? 2 : 0) + (m_bVertical ? 1 : 0)][m_bLastRoman ? 0 : 1];
    m_btnMode[2].m_Button.colSingle = c;

    if (info) m_nLastConvType = info->dwConvMode == 1 ? 0 : static_cast<int>(info->dwConvType);
    int typeEntry = 0;
    switch (m_nLastConvType) {
      case 1: typeEntry = 1; break;
      case 3: typeEntry = 2; break;
      case 4: typeEntry = 4; break;
      case 8: typeEntry = 6; break;
      case 256: typeEntry = 8; break;
      case 6: typeEntry = 10; break;
      case 5: typeEntry = 12; break;
      case 7: typeEntry = 14; break;
      default: typeEntry = 0; break;
    }
    // Type 3 on a large vertical palette is 2, then 3 for vertical, then 19, which is
    // "BMBTN_TYPEKANSAI_L_V". Entries 0 and 1 have no vertical twin and must not be moved on.
    if (m_bVertical && typeEntry > 1) ++typeEntry;
    if (m_bLargeFont) typeEntry += 16;
    m_btnMode[3].m_Button.pszBitmap = g_cszConversionTypeBMP[typeEntry];
    m_btnMode[3].m_Button.nMenuNo = open ? 516 : 0;
    m_btnMode[3].m_Button.colSingle = c;
    for (int i = 0; i < 4; ++i) whileOff(m_btnMode[i]);
    // Undoes a merge left from another input mode before the separate buttons are drawn.
    setModeButtonSize(0);
  } else {
    int sbcsEntry = 5;
    if (m_nLastInputMode == 2) {
      if (info) m_nLastSbcsMode = static_cast<int>(info->dwHankakuMode);
      // Status 128 selects the second picture of the same mode: mode 1 goes from entry 2 to entry
      // 6.
      const bool second = info && info->dwSBCSInputStatus == 128;
      switch (m_nLastSbcsMode) {
        case 0: sbcsEntry = 0; break;
        case 1: sbcsEntry = second ? 6 : 2; break;
        case 3: sbcsEntry = second ? 7 : 3; break;
        default: sbcsEntry = second ? 8 : 4; break;
      }
    } else if (m_nLastInputMode == 4) {
      sbcsEntry = 1;
    }
    const bool withFourth = m_nModeBtnShown < ModeLimit();
    // Searches from the fourth button down, because setModeButtonSize also lets the last button of
    // the run carry the merged face. The loop ends with the first one found.
    for (int i = 3; i >= 0; --i) {
      if (i == 3 && !withFourth) continue;
      CQBButton& b = m_btnMode[i];
      if (!b.m_bShow) continue;
      b.m_Button.pszBitmap = SBCSBitmap[(m_bLargeFont ? 2 : 0) + (m_bVertical ? 1 : 0)][sbcsEntry];
      b.m_Button.colSingle = c;
      b.m_Button.fDisable = greyed;
      b.m_Button.nMenuNo = open ? 1 : 0;
      b.m_Button.pfnHandler = open ? nullptr : static_cast<QBBUTTONHANDLER>(SetKanjiONOFF);
      setModeButtonSize(1);
      // Measured after the merge, when the rectangle covers the whole run: below 98 pixels for
      // large buttons, or 66 for small ones, the short picture is used.
      if (Along(b.m_rect, m_bVertical) < (m_bLargeFont ? 98 : 66)) {
        b.m_Button.pszBitmap = (m_bLargeFont ? SBCSBitmapHalfSizeL : SBCSBitmapHalfSize)[sbcsEntry];
      }
      break;
    }
  }
  // Runs in both forms, so the third button gets the right handler even when another button
  // carries the merged face.
  if (open) {
    m_btnMode[2].m_Button.pfnHandler = nullptr;
  } else {
    m_btnMode[2].m_Button.nMenuNo = 0;
    m_btnMode[2].m_Button.pfnHandler = SetKanjiONOFF;
  }

  BYTE keys[256] = {};
  GetKeyboardState(keys);
  const char* const* shift = m_bLargeFont ? KeyShiftBitmapL2 : KeyShiftBitmap2;
  // The lowest bit of a key state is its toggle. The kana lock is tested first and hides Caps Lock
  // when both are on.
  m_btnMode[4].m_Button.pszBitmap = (keys[0x15] & 1) ? shift[0] : (keys[0x14] & 1) ? shift[2] : shift[1];
  // This button depends on there being a context, not on whether input is on.
  m_btnMode[4].m_Button.fDisable = (!context && c == m_colText) ? 1 : 0;
  m_btnMode[4].m_Button.colSingle = context ? m_colText : c;

  // A sub-menu whose function is switched off is not offered.
  for (int i = 0; i < 4; ++i) {
    const int menu = m_btnMode[i].m_Button.nMenuNo;
    // Maps a menu number to the function that controls it. Menus 0 and 515 map to -1 and are not
    // checked.
    const int function = (menu == 1 || menu == 257) ? 88 : menu == 2 ? 35 : menu == 3 ? 82 : menu == 516 ? 80 : -1;
    if (function >= 0 && FunctionSwitchedOff(function)) m_btnMode[i].m_bMenuDisp = 0;
  }
}

// With merge, hides the valid buttons among the first four and stretches the last of them over the
// whole run: with buttons 0 to 2 valid, button 2 starts where button 0 did. Without merge, shows
// them again and shrinks the last one back to its own length.
void CUIState::setModeButtonSize(int merge) {
  const bool withFourth = m_nModeBtnShown < ModeLimit();
  if (merge) {
    int first = -1;
    int last = -1;
    for (int i = 0; i < 4; ++i) {
      if (i == 3 && !withFourth) continue;
      if (!m_btnMode[i].IsValid()) continue;
      m_btnMode[i].ShowButton(0);
      if (first < 0) first = i;
      last = i;
    }
    if (last < 0) return;
    // Remembered so that getModePaletteSize still counts the hidden buttons the merged one covers.
    m_nMergedFirst = first;
    m_nMergedLast = last;
    RECT r = m_btnMode[last].m_rect;
    if (m_bVertical) {
      r.top = m_btnMode[first].m_rect.top;
    } else {
      r.left = m_btnMode[first].m_rect.left;
    }
    m_btnMode[last].m_rect = r;
    m_btnMode[last].m_Button.nFuncNo = 518;
    m_btnMode[last].ShowButton(1);
    return;
  }
  m_nMergedFirst = m_nMergedLast = -1;
  bool highest = true;
  for (int i = 3; i >= 0; --i) {
    if (i == 3 && !withFourth) continue;
    CQBButton& b = m_btnMode[i];
    if (!b.IsValid()) continue;
    b.ShowButton(1);
    // The last valid button is the one a merge stretches, so it alone needs its own length and
    // function number back. Its end stays in place and its start moves.
    if (highest) {
      highest = false;
      const int length = (m_bLargeFont ? b.m_Button.nDetailWidth : b.m_Button.nWidth) + 2;
      if (m_bVertical) {
        b.m_rect.top = b.m_rect.bottom - length;
      } else {
        b.m_rect.left = b.m_rect.right - length;
      }
      b.m_Button.nFuncNo = m_satbMode[i].nFuncNo;
    }
  }
}

// The result is not null on any path, which updateFuncPalette relies on when it hands the result
// to strcmp.
const char* CUIState::FuncBitmap(int function, HIMC context) const {
  const bool low = !Hicolour();
  const int large = m_bLargeFont ? 1 : 0;
  LockedContext locked(context, true);
  const _tagQUIBINFO* info = locked.info;
  switch (function) {
    case 157: {
      int entry = 0;
      if (!IsIconicQuibPlt()) {
        auto* engine = static_cast<CContext*>(GetAbsEngContext(context));
        if (engine && engine->GetContextType() == 2) entry = 1;
      }
      // Switched on, low colour and large together make 1 + 2 + 4 = 7, the last entry.
      return VQUIBBitmap[entry + (low ? 2 : 0) + 4 * large];
    }
    case 164:
      return (low ? ExtraTransBMP_16 : ExtraTransBMP)[(info && info->bExtraTrans ? 1 : 0) + 2 * large];
    case 156:
      return IncreBMP[(info && info->bIncrement ? 1 : 0) + (low ? 2 : 0) + 4 * large];
    case 230: {
      const DWORD mode = info ? info->dwProofMode : 0;
      // A proof mode above 2 has no picture and shows as off.
      return ProofBMP[(mode <= 2 ? mode : 0) + 3 * large];
    }
    default:
      // Past the table of function pictures a button shows its face only.
      if (function < 0 || function >= kFuncButtonRows) return "";
      return FuncBtmp[function][large] ? FuncBtmp[function][large] : "";
  }
}

void CUIState::setFuncButtonItem() {
  const HIMC context = GetContext();
  if (m_nFuncBtnNum < 0) {
    for (int i = 0; i < 9; ++i) {
      tag_QBBUTTON row = m_satbFunc[i];
      row.pszBitmap = FuncBtmp[kDefaultFunctions[i]][0] ? FuncBtmp[kDefaultFunctions[i]][0] : "";
      m_btnFunc[i].SetQBButton(&row);
    }
  } else {
    const int count = std::min(m_nFuncBtnNum, kStatusFuncButtons);
    const bool grey = Setting(kSettingGreyUnusable) != 0;
    for (int i = 0; i < count; ++i) {
      const int function = m_aFuncNo[i];
      int enabled = 1;
      // With the palette stored in the tray the buttons count as usable. Otherwise a missing
      // context disables them, and the state of a single function matters only when the grey-out
      // setting is on.
      if (!IsIconicQuibPlt()) enabled = !context ? 0 : grey ? UIPal_IsEnableStateFKey(context, function) : 1;
      tag_QBBUTTON row{19, 17, 27, 25, function, FuncBitmap(function, context), 0, 0, nullptr, enabled ? 0 : 1, 0};
      m_btnFunc[i].SetQBButton(&row);
    }
  }
  const int first = m_nFuncBtnNum < 0 ? 9 : std::min(m_nFuncBtnNum, kStatusFuncButtons);
  // Clears the slots behind the row, so that buttons of a longer earlier row do not linger with
  // their old function numbers.
  for (int i = first; i < kStatusFuncButtons; ++i) {
    const tag_QBBUTTON none{19, 17, 27, 25, 0, nullptr, 0, 0, nullptr, 0, 0};
    m_btnFunc[i].SetQBButton(&none);
  }
  m_FuncPalette.SetButtonNum(m_nFuncBtnNum < 0 ? 9 : std::min(m_nFuncBtnNum, kStatusFuncButtons));
  m_FuncPalette.SetButtonFixed(kFuncFixedAtEnd);
}

// Rechecks the function buttons that can be in view and repaints the row only when a grey state or
// a picture has changed.
void CUIState::updateFuncPalette() {
  if (!Setting(kSettingGreyUnusable) || IsIconicQuibPlt()) return;
  const HIMC context = GetContext();
  int modeStart = std::max(0, m_ModePalette.GetStartIndex());
  int modeEnd = m_ModePalette.GetEndIndex();
  if (modeEnd == -1 || modeEnd > 5) modeEnd = 5;
  if (modeEnd < m_nModeBtnShown) modeEnd = m_nModeBtnShown;
  const int first = std::max(0, m_FuncPalette.GetStartIndex());
  // A floating palette shows what the stored total leaves after the modes: 8 less 5 modes gives
  // three buttons, counted from the first one scrolled into view. A maximised or docked row goes
  // by its own last index.
  int end = (!m_bMaximize && !m_bAppBar) ? ModeLimit() - (modeEnd - modeStart) + first : m_FuncPalette.GetEndIndex() + 1;
  if (end < 1) end = m_nFuncBtnNum;
  end = std::min(end, kStatusFuncButtons);
  bool changed = false;
  for (int i = first; i < end; ++i) {
    CQBButtonFunc& b = m_btnFunc[i];
    const int function = b.m_Button.nFuncNo;
    const int greyed = UIPal_IsEnableStateFKey(context, function) ? 0 : 1;
    if (greyed != b.m_Button.fDisable) {
      b.m_Button.fDisable = greyed;
      changed = true;
    }
    // The picture of these four functions shows a state of the context, so it can change while the
    // function number stays the same.
    if (function == 157 || function == 164 || function == 156 || function == 230) {
      const char* bitmap = FuncBitmap(function, context);
      if (!b.m_Button.pszBitmap || std::strcmp(bitmap, b.m_Button.pszBitmap) != 0) {
        b.m_Button.pszBitmap = bitmap;
        changed = true;
      }
    }
  }
  if (!changed || !context) return;
  RECT row{};
  m_FuncPalette.GetRect(&row);
  InvalidateRect(&row, 0);
}

// The tests go from general to particular. Without the grey-out setting each function is usable,
// and without a context none is. Input switched on lets the engine decide, and input switched off
// leaves the functions of g_EnabledFuncQUIBOff, a list ended by -1.
int CUIState::UIPal_IsEnableStateFKey(HIMC context, int function) {
  if (!Setting(kSettingGreyUnusable)) return 1;
  if (!context) return 0;
  if (function == 256) return IsMVProofEnableState(context);
  if (ImmGetOpenStatus(context)) {
    auto* engine = static_cast<CContext*>(GetAbsEngContext(context));
    return engine ? (engine->IsEnableStateFKey(function) & 0xFF) : 0;
  }
  for (const int* f = g_EnabledFuncQUIBOff; *f != -1; ++f) {
    if (*f == function) return 1;
  }
  return 0;
}

int CUIState::GetFuncButtonRect(int function, RECT* rect) {
  if (!IsWindowVisible() || !rect) return 0;
  const int count = (m_nFuncBtnNum < 0 || m_nFuncBtnNum > kStatusFuncButtons) ? kStatusFuncButtons : m_nFuncBtnNum;
  for (int i = 0; i < count; ++i) {
    const CQBButtonFunc& b = m_btnFunc[i];
    if (b.m_Button.nFuncNo != function) continue;
    // The search ends at the first button with this function, even when it cannot be seen; a
    // hidden, disabled or scrolled-away button answers 0.
    if (!b.m_bEnable || !b.m_bShow) return 0;
    if (m_FuncPalette.GetScrollButtonSize() > 0) {
      const int end = m_FuncPalette.GetEndIndex();
      if (i < m_FuncPalette.GetStartIndex() || (end != -1 && i > end)) return 0;
    }
    RECT r = b.m_rect;
    if (!ClientToScreen(&r)) return 0;
    *rect = r;
    return 1;
  }
  return 0;
}

// Room the button takes along the palette, its width plus a gap of 2. The width is used in a
// vertical palette too, so the layout code needs no second rule.
int CUIState::ButtonLength(const CQBButton& b) const {
  return (m_bLargeFont ? b.m_Button.nDetailWidth : b.m_Button.nWidth) + 2;
}

int CUIState::ButtonCross(const CQBButton& b) const {
  return (m_bLargeFont ? b.m_Button.nDetailHeight : b.m_Button.nHeight) + 2;
}

int CUIState::FuncCount() const {
  // The built-in row has nine buttons.
  return m_nFuncBtnNum < 0 ? 9 : std::min(m_nFuncBtnNum, kStatusFuncButtons);
}

int CUIState::getSideButtonWidth() const {
  const int onOff = m_btnOnOff.m_bShow ? ButtonLength(m_btnOnOff) : 0;
  if (m_bAppBar) return ButtonLength(m_btnGrip) + onOff + 5;
  // The close and maximise buttons lie side by side across the palette, so a single length covers
  // the pair.
  return ButtonLength(m_btnResizeStart) + 2 + ButtonLength(m_btnGrip) + ButtonLength(m_btnResizeEnd) +
         ButtonLength(m_btnMaxMin) + onOff;
}

int CUIState::getModePaletteSize(int count) {
  if (count < 0) count = 5;
  int length = m_ModePalette.GetPaletteMgnSize();
  int seen = 0;
  for (int i = 0; i < 5; ++i) {
    const CQBButton& b = m_btnMode[i];
    if (!b.m_bValid) continue;
    // Hidden valid buttons use up the count as well, because the count is raised before m_bShow is
    // looked at.
    if (seen++ >= count) break;
    // The merged button spans the buttons it hides: counting only its own
    // length left the row too short to show it (or the buttons after it).
    const bool merged = i >= m_nMergedFirst && i <= m_nMergedLast;
    if (b.m_bShow || merged) length += ButtonLength(b);
  }
  return length;
}

int CUIState::getFuncPaletteSize(int count) {
  // No buttons means no row at all, not even its margin. A negative count asks for the whole row.
  if (count == 0) return 0;
  const int all = FuncCount();
  if (count < 0 || count > all) count = all;
  int length = m_FuncPalette.GetPaletteMgnSize();
  for (int i = 0; i < count; ++i) length += ButtonLength(m_btnFunc[i]) - (i == 0 && m_bAppBar ? 1 : 0);
  return length;
}

// More than a query: it stores both row lengths, and replaceItems lays the rows out by them, so
// the last call before the layout decides. The result leaves out the two pixels of frame, which
// callers add.
int CUIState::getStatusSize(int modes, int funcs) {
  if (modes < m_nModeBtnShown) modes = m_nModeBtnShown;
  if (m_bAppBar) modes = 5;
  m_nModePaletteSize = getModePaletteSize(modes);
  m_nFuncPaletteSize = getFuncPaletteSize(funcs);
  return getSideButtonWidth() + m_nModePaletteSize + m_nFuncPaletteSize;
}

void CUIState::getPaletteButtonNum(int* modes, int* funcs) {
  const int shown = lpShared_Common ? PltState.nNormalButtons : 8;
  // Splits the total, with modes first: 4 means four modes and no functions, 6 means 5 + 1, and 8
  // means 5 + 3.
  if (shown < 6) {
    *modes = shown;
    *funcs = 0;
  } else {
    *modes = 5;
    *funcs = shown - 5;
  }
  // Another function row puts the split of the one-line form back.
  static int rememberedCount = -1;
  if (m_nFuncBtnNum != rememberedCount) {
    if (rememberedCount != -1) m_nSplitPos = -1;
    rememberedCount = m_nFuncBtnNum;
  }
  *funcs = std::min(*funcs, FuncCount());
  if (*modes < m_nModeBtnShown) *modes = m_nModeBtnShown;
}

// Counts the buttons that fit into the rectangle. Function buttons are considered only once there
// is more room than the five modes need.
void CUIState::getEnableButtonNum(const RECT& rect, int* modes, int* funcs) {
  const int room = (m_bVertical ? rect.bottom - rect.top : rect.right - rect.left) - getSideButtonWidth();
  *funcs = 0;
  if (room <= getModePaletteSize(5)) {
    *modes = 0;
    int end = 0;
    for (const CQBButton& b : m_btnMode) {
      if (!b.m_bValid) continue;
      end += ButtonLength(b);
      if (end > room) break;
      ++*modes;
    }
    return;
  }
  *modes = 5;
  // With automatic maximising, a small floating palette shows no function buttons; they appear
  // when it grows.
  if (Setting(kSettingAutoMax) != -1 && !m_bMaximize && !m_bAppBar) return;
  int left = room - getModePaletteSize(5) - m_FuncPalette.GetPaletteMgnSize();
  for (int i = 0; i < FuncCount(); ++i) {
    // Each button is paid for before it is counted: 50 pixels hold two of 21, as a third would
    // leave -13.
    left -= ButtonLength(m_btnFunc[i]);
    if (left < 0) break;
    ++*funcs;
  }
}

int CUIState::setNormalPaletteSize() {
  int modes = 0;
  int funcs = 0;
  getEnableButtonNum(m_rcWindow, &modes, &funcs);
  // The window still has its grown size here, so what fits says nothing about the normal size. The
  // stored number limits the modes and the function row goes.
  if (!m_bAppBar && (m_nMaxState == 2 || m_nMaxState == 3)) {
    modes = std::min(modes, lpShared_Common ? PltState.nNormalButtons : 8);
    funcs = 0;
  }
  // A palette dragged so long that everything fits counts as maximised.
  if (modes == 5 && funcs >= FuncCount()) m_bMaximize = 1;
  if (m_bMaximize) {
    funcs = FuncCount();
    modes = 5;
  }
  m_FuncPalette.Enable(funcs != 0 ? 1 : 0);
  m_FuncPalette.SetMaximize(m_bMaximize);
  if (modes < m_nModeBtnShown) modes = m_nModeBtnShown;
  for (CQBButton* b : {static_cast<CQBButton*>(&m_btnResizeStart), static_cast<CQBButton*>(&m_btnResizeEnd),
                       static_cast<CQBButton*>(&m_btnClose), static_cast<CQBButton*>(&m_btnMaxMin)}) {
    b->ShowButton(m_bAppBar ? 0 : 1);
  }
  const int length = getStatusSize(modes, funcs);
  // References into m_rcWindow: assigning to start or end changes the window rectangle itself,
  // along whichever axis the palette runs.
  LONG& start = m_bVertical ? m_rcWindow.top : m_rcWindow.left;
  LONG& end = m_bVertical ? m_rcWindow.bottom : m_rcWindow.right;
  // State 2 means the palette had grown toward its end, so its start is what stays put when it
  // shrinks. In the other states the end stays.
  if (m_nMaxState == 2) {
    end = start + length + 2;
  } else {
    start = end - length - 2;
  }
  m_nMaxState = 0;
  if (!m_bAppBar) setStatusPos();
  if (!m_bMaximize && !m_bAppBar && lpShared_Common && PltState.nNormalButtons != modes + funcs) {
    PltState.nNormalButtons = modes + funcs;
    CheckPaletteStateChanged(1);
  }
  m_FuncPalette.SetScrollMode(0);
  return length;
}

int CUIState::setMaximizePaletteSize() {
  // Tells growing by itself from maximising by button. m_nMaxState is 0 before a layout has
  // chosen, 1 for a full palette that keeps its end, 2 for one grown toward its end and 3 for one
  // grown toward its start.
  const bool grows = !m_bAppBar && m_nMaxState != 1 && (m_nAutoMaxTimer || m_nMaxState != 0);
  const int modes = grows ? (lpShared_Common ? PltState.nNormalButtons : 8) : 5;
  m_FuncPalette.Enable(1);
  m_FuncPalette.SetMaximize(m_bMaximize);
  for (CQBButton* b : {static_cast<CQBButton*>(&m_btnResizeStart), static_cast<CQBButton*>(&m_btnResizeEnd),
                       static_cast<CQBButton*>(&m_btnClose), static_cast<CQBButton*>(&m_btnMaxMin)}) {
    b->ShowButton(m_bAppBar ? 0 : 1);
  }
  const int length = getStatusSize(modes, m_nFuncBtnNum < 0 ? -1 : m_nFuncBtnNum);
  const int grown = length + 2;
  LONG& start = m_bVertical ? m_rcWindow.top : m_rcWindow.left;
  LONG& end = m_bVertical ? m_rcWindow.bottom : m_rcWindow.right;
  if (grows && m_nMaxState == 0) {
    RECT work{};
    GetWorkAreaFromPoint(&work, POINT{m_rcWindow.right, m_rcWindow.bottom});
    ClipRectToMonitor(&work);
    const LONG workStart = m_bVertical ? work.top : work.left;
    const LONG workEnd = m_bVertical ? work.bottom : work.right;
    // Where there is no room toward the end, the palette grows toward its
    // start instead.
    if (start + grown > workEnd) {
      // In a work area from 0 to 1000, a palette from 700 to 900 that needs 400 would end at 1100.
      // Toward the start it fits, so it gets state 3 and begins at 500. When neither side fits,
      // the roomier one is taken and the result is cut at the edge.
      if (end - grown > workStart || start - workStart > workEnd - end) {
        m_nMaxState = 3;
        start = std::max<LONG>(end - grown, workStart);
      } else {
        m_nMaxState = 2;
        end = std::min<LONG>(start + grown, workEnd);
      }
    } else {
      m_nMaxState = 2;
      end = start + grown;
    }
    // Kept for the layouts that follow, which reuse this length and do not choose a direction
    // again.
    m_nMaxSize = end - start;
  } else if (grows) {
    if (m_nMaxSize == -1) m_nMaxSize = grown;
    start = end - m_nMaxSize;
  } else {
    start = end - grown;
    m_nMaxState = 1;
  }
  setStatusPos();
  // Read after setStatusPos, which may have clipped m_rcWindow. A palette shorter than its
  // contents has to scroll its function row.
  const LONG now = end - start;
  if (now < grown) {
    m_FuncPalette.SetScrollMode(1);
  } else {
    m_FuncPalette.SetScrollMode(0);
  }
  return length;
}

// Places the items along the client area: handles and close buttons at the ends, then grip, on/off
// button and the two rows. It reads the row lengths that getStatusSize stored, so a size has to be
// worked out first.
void CUIState::replaceItems(int length) {
  RECT client{};
  if (!GetClientRect(&client) || client.right <= client.left) {
    client = RECT{0, 0, m_rcWindow.right - m_rcWindow.left - 2, m_rcWindow.bottom - m_rcWindow.top - 2};
  }
  const int vertical = m_bVertical;
  if (isEineLine() && m_nSplitPos != -1) {
    // The split is one coordinate along the bar. It is put into both x and y, and only the one for
    // the palette's direction is used after the conversion.
    POINT split{m_nSplitPos, m_nSplitPos};
    ScreenToClient(&split);
    StartOf(client) = vertical ? split.y : split.x;
    EndOf(client) = StartOf(client) + (EndOf(m_rcWindow) - StartOf(m_rcWindow));
  }
  const LONG outerStart = vertical ? client.top : client.left;
  const LONG outerEnd = vertical ? client.bottom : client.right;
  const LONG crossStart = vertical ? client.left : client.top;
  const LONG crossEnd = vertical ? client.right : client.bottom;
  // A rectangle from along/cross extents.
  auto rect = [vertical](LONG a0, LONG a1, LONG c0, LONG c1) {
    return vertical ? RECT{c0, a0, c1, a1} : RECT{a0, c0, a1, c1};
  };
  LONG cursor = outerStart + 1;
  LONG endRoom = 0;
  if (m_bAppBar) {
    // Docked, the items gather at the end of the bar.
    cursor = (outerEnd - 1) - length + 4 + 1;
  } else {
    const LONG endHandle = outerEnd - ButtonLength(m_btnResizeEnd);
    RECT r = rect(endHandle, outerEnd, crossStart, crossEnd);
    m_btnResizeEnd.SetRect(&r, 1);
    const char* const* bitmaps = vertical ? CPalette::ResizeBitmap2H : CPalette::ResizeBitmap2;
    m_btnClose.m_Button.pszBitmap = bitmaps[0];
    m_btnMaxMin.m_Button.pszBitmap = bitmaps[(m_bMaximize && m_nMaxState != 2) ? 2 : 1];
    const LONG closeStart = endHandle - ButtonLength(m_btnClose);
    r = rect(closeStart, endHandle, crossStart, crossStart + ButtonCross(m_btnClose));
    m_btnClose.SetRect(&r, 1);
    // Directly behind the close button in the cross direction, sharing its stretch along the
    // palette.
    r = rect(closeStart, endHandle, crossStart + ButtonCross(m_btnClose),
             crossStart + ButtonCross(m_btnClose) + ButtonCross(m_btnMaxMin));
    m_btnMaxMin.SetRect(&r, 1);
    endRoom = ButtonLength(m_btnClose) + ButtonLength(m_btnResizeEnd);
    r = rect(outerStart, outerStart + ButtonLength(m_btnResizeStart), crossStart, crossEnd);
    m_btnResizeStart.SetRect(&r, 1);
    cursor = outerStart + ButtonLength(m_btnResizeStart);
  }
  RECT r = rect(cursor, cursor + ButtonLength(m_btnGrip), crossStart + 1, crossStart + 1 + ButtonCross(m_btnGrip));
  m_btnGrip.SetRect(&r, 1);
  cursor += ButtonLength(m_btnGrip);
  if (m_btnOnOff.m_bShow) {
    r = rect(cursor, cursor + ButtonLength(m_btnOnOff), crossStart, crossStart + ButtonCross(m_btnOnOff));
    m_btnOnOff.SetRect(&r, 1);
    cursor += ButtonLength(m_btnOnOff);
  }
  const LONG innerEnd = outerEnd - 1;
  RECT modeRow{};
  RECT funcRow{};
  // A palette grown toward its start keeps the mode buttons at the end, where they were before it
  // grew, and the function row fills the space in front of them.
  if (m_nMaxState == 3) {
    modeRow = rect(innerEnd - endRoom - m_nModePaletteSize, innerEnd - endRoom, crossStart + 1, crossEnd - 1);
    funcRow = rect(cursor, innerEnd - endRoom - m_nModePaletteSize, crossStart + 1, crossEnd - 1);
  } else {
    modeRow = rect(cursor, cursor + m_nModePaletteSize, crossStart + 1, crossEnd - 1);
    funcRow = rect(cursor + m_nModePaletteSize, innerEnd - endRoom, crossStart + 1, crossEnd - 1);
  }
  m_ModePalette.SetRect(&modeRow);
  // Starts from the rectangle of the on/off button or the grip, so both had to be placed by now.
  setModeButtonItem();
  m_FuncPalette.SetRect(&funcRow);
}

// The full layout: picks the sizing method for the docked, maximised or normal form, then places
// the items. m_bMaximize is reloaded from PltState first, so a change made to the member alone is
// lost here.
int CUIState::setButtonRect() {
  if (lpShared_Common) m_bMaximize = PltState.nSize ? 1 : 0;
  const int length = m_bAppBar    ? setAppBarPaletteSize()
                     : m_bMaximize ? setMaximizePaletteSize()
                                   : setNormalPaletteSize();
  // A remembered length belongs to a palette that grew by itself; in other states it would be out
  // of date.
  if (m_nMaxState != 2 && m_nMaxState != 3) m_nMaxSize = -1;
  // Written back because setNormalPaletteSize may have found that everything fits and set
  // m_bMaximize.
  if (!m_bAppBar && lpShared_Common) PltState.nSize = m_bMaximize;
  replaceItems(length);
  if (!m_bAppBar) StorePosition(POINT{m_rcWindow.right, m_rcWindow.bottom});
  const int background = Background();
  if (background == kPltSkeleton || background == kPltTransparent) {
    // The shape is cut again at the next paint.
    m_bRgnDirty = 1;
    if (!isEineLine() && m_pBackWnd && m_pBackWnd->IsWindow()) m_pBackWnd->ShowWindow(SW_HIDE);
  }
  if (lpShared_Common && PltState.bAlwaysMax && m_pFKGuide && m_pFKGuide->IsWindow() &&
      m_pFKGuide->IsWindowVisible()) {
    m_pFKGuide->CallUIWndProc(4, 1, 0, 0);
    m_pFKGuide->CallUIWndProc(16, 1, 0, 0);
  }
  return length;
}

// The shortest useful docked palette: the modes and one function button. It also overwrites the
// stored row lengths, so a layout has to measure again afterwards.
int CUIState::getTBMinimumStatusSize() {
  int length = (m_btnOnOff.m_bShow ? ButtonLength(m_btnOnOff) + 2 : 2) + 4;
  m_nModePaletteSize = getModePaletteSize(5);
  length += m_nModePaletteSize;
  if (FuncCount() > 0) {
    m_nFuncPaletteSize = getFuncPaletteSize(1);
    // Room for the row's scroll buttons unless one button is all there is.
    if (static_cast<unsigned>(m_nFuncBtnNum) > 1) m_nFuncPaletteSize += 16;
    length += m_nFuncPaletteSize;
  }
  return length;
}

int CUIState::setAppBarPaletteSize() {
  // Cleared so that setNormalPaletteSize, if it is used below, keeps the end of the bar in place.
  m_nMaxState = 0;
  const bool oneLine = isEineLine() != 0;
  if (!oneLine) m_nSplitPos = -1;
  if (oneLine) {
    // The shared line as the task-bar manager laid it; the guide takes its
    // start.
    m_rcWindow = AppBarShared().rcStatusAppBar;
    const int guide = static_cast<int>(m_pFKGuide->CallUIWndProc(12, static_cast<UINT>(-1), 0, 0));
    // Without a split, or with one that would cut into the guide, the palette begins where the
    // guide ends.
    if (m_nSplitPos == -1 || m_nSplitPos <= guide) {
      StartOf(m_rcWindow) = guide;
    } else {
      const int moved = m_nSplitPos - static_cast<int>(m_pFKGuide->CallUIWndProc(12, static_cast<UINT>(-2), 0, 0));
      // Both ends move by the same distance, so the palette's share keeps its length.
      EndOf(m_rcWindow) += moved;
      StartOf(m_rcWindow) = guide + moved;
    }
  }
  int modes = 0;
  int funcs = 0;
  getEnableButtonNum(m_rcWindow, &modes, &funcs);
  // When all functions fit, the docked palette is sized like a normal one and needs no scrolling.
  // Otherwise it keeps the length of the bar and the row scrolls.
  if (funcs >= FuncCount()) {
    const int length = setNormalPaletteSize();
    m_FuncPalette.SetScrollMode(0);
    return length;
  }
  m_FuncPalette.Enable(funcs != 0 ? 1 : 0);
  m_FuncPalette.SetMaximize(m_bMaximize);
  for (CQBButton* b : {static_cast<CQBButton*>(&m_btnResizeStart), static_cast<CQBButton*>(&m_btnResizeEnd),
                       static_cast<CQBButton*>(&m_btnClose), static_cast<CQBButton*>(&m_btnMaxMin)}) {
    b->ShowButton(0);
  }
  const int length = EndOf(m_rcWindow) - StartOf(m_rcWindow);
  // The function row takes what the bar has left.
  const int used = getStatusSize(modes, funcs);
  // A bar of 600 with 550 used gives the function row 48 more, the remaining 2 being the frame.
  m_nFuncPaletteSize += length - used - 2;
  m_FuncPalette.SetScrollMode(1);
  return length;
}

// The stored position is the palette's bottom-right corner, so a new length grows or shrinks it at
// the start. With a corner at (1000, 700), a length of 300 and a thickness of 23, the horizontal
// palette runs from (700, 677).
void CUIState::resetPalettePlace(int length) {
  POINT end{kPalettePosUnset, kPalettePosUnset};
  if (lpShared_Common) end = POINT{PltState.Pos[0], PltState.Pos[1]};
  convPalettePosAbsolute(end, lpShared_Common ? PltState.nAnchor : 0);
  if (end.x == kPalettePosUnset && end.y == kPalettePosUnset) {
    // A palette nobody placed yet sits at the bottom-right corner of the
    // primary work area.
    RECT work{};
    GetWorkAreaFromPoint(&work, POINT{0, 0});
    end = POINT{work.right - 1, work.bottom - 1};
    StorePosition(end);
  }
  if (m_bVertical) {
    m_rcWindow = RECT{end.x - m_nDockSize, end.y - length, end.x, end.y};
  } else {
    m_rcWindow = RECT{end.x - length, end.y - m_nDockSize, end.x, end.y};
  }
}

// Keeps the corner relative to a corner of the screen area, as convPalettePosRelative chooses it.
// An unchanged place returns early, so that repeated layouts do not report a changed state.
void CUIState::StorePosition(POINT end) {
  if (!lpShared_Common) return;
  int corner = 0;
  convPalettePosRelative(end, &corner);
  if (PltState.Pos[0] == end.x && PltState.Pos[1] == end.y && PltState.nAnchor == corner) return;
  PltState.Pos[0] = end.x;
  PltState.Pos[1] = end.y;
  PltState.nAnchor = corner;
  CheckPaletteStateChanged(1);
}

void CUIState::setStatusPos() {
  if (m_bAppBar) {
    TBManager().ResetAppBar(this, m_nDockSize);
  } else {
    RECT r = m_rcWindow;
    ClipWorkArea(&r);
    m_rcWindow = r;
    MoveWindow(&m_rcWindow, 1);
    // Stored after clipping, so the remembered place is the one where the palette really stands.
    StorePosition(POINT{m_rcWindow.right, m_rcWindow.bottom});
  }
  if (HIMC context = GetContext()) {
    if (LPINPUTCONTEXT input = ImmLockIMC(context)) {
      SetStatusWindowPosToContext(this, input);
      ImmUnlockIMC(context);
    }
  }
}

// Sets the docked state in the places that mirror it: the member, the function row, PltState and
// the context. The items are laid out later, by the setButtonRect call in setAppBar or showStatus.
// Returns the earlier state.
int CUIState::setTaskBar(int on) {
  if (!lpShared_Common || !lpShared_Common->bToolBar) return 0;
  const int stored = PltState.bTaskbar;
  // Asking for the tray manager starts it where there is one; without one
  // the manager still lays the bar along the edge, so the palette docks.
  if (on) TBManager().InitTrayIcon();
  if (IsRunOnNT351() || Tray().bShutdown) on = 0;
  TBManager().SetStatus(this);
  // An empty first rectangle means that the docking rectangles have not been worked out yet.
  if (on && IsRectEmpty(&m_rcAppBar[0])) TBManager().SetDefaultAppBar(this, 0);
  const int previous = m_bAppBar;
  m_bAppBar = on;
  m_abd.uEdge = static_cast<UINT>(convAppBarMode(PltState.nTaskbarPos));
  PltState.bTaskbar = on;
  m_FuncPalette.m_bTaskBar = on;
  // A session that ends keeps the user's choice for the next start.
  if (Tray().bShutdown) PltState.bTaskbar = stored;
  if (PltState.bTaskbar != stored) CheckPaletteStateChanged(1);
  if (HIMC context = GetContext()) {
    if (LPINPUTCONTEXT input = ImmLockIMC(context)) {
      setTaskBarModeToContext(input);
      ImmUnlockIMC(context);
    }
  }
  return previous;
}

void CUIState::setTaskBarModeToContext(INPUTCONTEXT* context) { SetTaskBarModeToContext(context); }

// Does two jobs. With a point on an already docked palette it moves the bar to the edge near that
// point; otherwise it docks or undocks.
int CUIState::setAppBar(int dock, const POINT* point) {
  if (!lpShared_Common || !lpShared_Common->bToolBar) return 0;
  const bool guideLive = m_pFKGuide && m_pFKGuide->IsWindow();
  if (point && m_bAppBar) {
    // The docked bar dragged toward another edge.
    if (getAppBarEdge(point, nullptr) != getEdgeFromWnd()) {
      initBackGround();
      if (isEineLine()) m_pFKGuide->CallUIWndProc(15, 1, 0, 0);
    }
    POINT at = *point;
    TBManager().MoveAppBar(this, at, m_nDockSize);
    m_nAppBarEdge = convAppBarMode(PltState.nTaskbarPos);
    m_abd.uEdge = static_cast<UINT>(m_nAppBarEdge);
    if (HIMC context = GetContext()) {
      if (LPINPUTCONTEXT input = ImmLockIMC(context)) {
        setTaskBarModeToContext(input);
        ImmUnlockIMC(context);
      }
    }
    return 1;
  }
  if (Tray().bShutdown) return 0;
  m_nSplitPos = -1;
  // The shared line is given up before bTaskbar is cleared below, since isEineLine reads that flag
  // and would answer 0 afterwards.
  if (!dock && isEineLine()) {
    m_pFKGuide->CallUIWndProc(15, 1, 0, 0);
    if (m_hUIWnd) ::PostMessage(m_hUIWnd, 1149, 1, 0);
  }
  if (dock && !m_bAppBar) m_bVerticalBeforeDock = m_bVertical;
  const int stored = PltState.bTaskbar;
  // Set ahead of the base call and replaced after it by m_bAppBar, so a refused docking is not
  // left in the stored state.
  PltState.bTaskbar = dock;
  const int result = CUIPalWnd::setAppBar(dock, 0, m_nDockSize, point ? getAppBarEdge(point, nullptr) : -1);
  // A bar the manager refused leaves the palette where it floats: it must
  // not lay itself out as docked.
  if (dock == 1 && !result) m_bAppBar = 0;
  PltState.bTaskbar = m_bAppBar;
  if (m_bAppBar) PltState.nTaskbarPos = static_cast<INT>(m_abd.uEdge);
  if (PltState.bTaskbar != stored) CheckPaletteStateChanged(1);
  setTaskBar(m_bAppBar);
  if (!dock) m_bMaximize = PltState.nSize ? 1 : 0;
  setModeButtonItem();
  if (!m_bAppBar) {
    int modes = 0;
    int funcs = 0;
    getPaletteButtonNum(&modes, &funcs);
    // Back to floating: the place and button count come from PltState, not from the docked
    // rectangle.
    resetPalettePlace(getStatusSize(modes, funcs) + 2);
  } else if (guideLive && m_pFKGuide->CallUIWndProc(6, 0, 0, 0) > 0) {
    m_pFKGuide->CallUIWndProc(4, 0, 0, 0);
  }
  initBackGround();
  if (!IsIconicQuibPlt()) {
    setButtonRect();
    InvalidateRect(nullptr, 0);
    if (m_hWnd) ::UpdateWindow(m_hWnd);
  }
  return result;
}

// Tells whether the palette and the guide share one docked line: both docked, in the same
// direction, at the same edge, with the one-line option set. A result of 1 also proves that
// m_pFKGuide is a live window, and callers use it without another test.
int CUIState::isEineLine() {
  if (!lpShared_Common || !m_bAppBar || !m_pFKGuide || !m_pFKGuide->IsWindow()) return 0;
  const tag_PltState& s = PltState;
  return s.bTaskbar && s.bGuideTaskbar && s.nDispMode == s.nGuideDispMode && s.nTaskbarPos == s.nGuideTaskbarPos &&
                 s.bOneLine
             ? 1
             : 0;
}

// On the shared line the guide comes first, so a point before the palette's start belongs to the
// guide.
int CUIState::ptInFkgPalette(POINT point) {
  if (!isEineLine()) return 0;
  POINT start{m_rcWindow.left, m_rcWindow.top};
  ScreenToClient(&start);
  return m_bVertical ? point.y < start.y : point.x < start.x;
}

int CUIState::ptOnSplitter(POINT point) {
  if (!isEineLine()) return 0;
  RECT guide{};
  m_pFKGuide->GetWindowRect(&guide);
  POINT guideEnd{guide.right, guide.bottom};
  ScreenToClient(&guideEnd);
  POINT start{m_rcWindow.left, m_rcWindow.top};
  ScreenToClient(&start);
  const LONG at = m_bVertical ? point.y : point.x;
  // The splitter is the gap between the two windows plus 4 pixels on either side: a guide ending
  // at 300 and a palette starting at 302 make it 296 to 306.
  return at >= (m_bVertical ? guideEnd.y : guideEnd.x) - 4 && at <= (m_bVertical ? start.y : start.x) + 4;
}

int CUIState::getEineLineSize(int edge) {
  if (!m_bAppBar) return 0;
  RECT line{};
  getAppBarRect(&line, edge);
  RECT work{};
  GetWorkArea2(&work);
  IntersectRect(&line, &line, &work);
  // What the line at this edge leaves for the guide once the palette has its full length. The -1
  // arguments ask for all buttons.
  return EndOf(line) - StartOf(line) - (getStatusSize(-1, -1) + 2);
}

int CUIState::setEineLineSize(int pos) {
  static int remembered = 0;
  if (!m_bAppBar || FuncCount() == 0) return 0;
  // The room is measured from the wanted split to the end of the last function button.
  RECT last = m_btnFunc[FuncCount() - 1].m_rect;
  StartOf(last) = pos;
  const int room = EndOf(last) - pos;
  const int minimum = getTBMinimumStatusSize();
  int value = 0;
  if (room < minimum) {
    RECT work{};
    GetWorkArea2(&work);
    value = (EndOf(last) - StartOf(work)) - (minimum + pos);
  } else {
    int modes = 0;
    int funcs = 0;
    getEnableButtonNum(last, &modes, &funcs);
    value = room - getStatusSize(modes, funcs);
  }
  // A split the palette cannot follow keeps the last length that fitted.
  if (value < 0) return remembered;
  remembered = value;
  return value;
}

int CUIState::moveSplit(int pos) {
  if (!isEineLine()) return 0;
  RECT status = m_rcWindow;
  RECT work{};
  GetWorkArea2(&work);
  // A bar reaching past the work area is cut to it, so the minimum below is checked against room
  // that can be seen.
  if (EndOf(status) > EndOf(work)) EndOf(status) = EndOf(work);
  RECT guide{};
  m_pFKGuide->GetWindowRect(&guide);
  const int statusMinimum = m_nModePaletteSize + 5 + (m_btnOnOff.m_bShow ? ButtonLength(m_btnOnOff) : 0);
  const int guideMinimum =
      static_cast<int>(m_pFKGuide->CallUIWndProc(12, static_cast<UINT>(AppBarShared().nGuideAppBarEdge), 0, 0));
  // The palette's need comes first: with an end at 1000 and a minimum of 200, a split at 900 is
  // moved to 800. If the guide then has too little left, the split is dropped with -1 and the
  // default division returns.
  if (EndOf(status) - pos < statusMinimum) pos = EndOf(status) - statusMinimum;
  if (pos - StartOf(guide) < guideMinimum) pos = -1;
  m_nSplitPos = pos;
  if (pos != -1) {
    StartOf(m_rcWindow) = pos;
    EndOf(guide) = pos;
    m_pFKGuide->MoveWindow(guide.left, guide.top, guide.right - guide.left, guide.bottom - guide.top, 0);
  }
  m_pFKGuide->CallUIWndProc(16, 0, 0, 0);
  setButtonRect();
  return 1;
}

int CUIState::cursorPaletteGoTray() {
  if (!m_hUIWnd) return 0;
  return static_cast<int>(::SendMessageA(m_hUIWnd, 1153, 4, reinterpret_cast<LPARAM>(m_hUIWnd)));
}

// The show value goes on to ShowWindow, so 0 hides and 4 shows without activating. Showing repeats
// the whole setup from the settings, which is why other methods call this to bring a changed state
// onto the screen.
int CUIState::showStatus(int show, int async) {
  delete m_pToolTip;
  m_pToolTip = nullptr;
  const bool guideLive = m_pFKGuide && m_pFKGuide->IsWindow();
  if (!show) {
    m_pPrevFocusBtn = nullptr;
    if (IsIconicQuibPlt() && m_bAppBar) setAppBar(0, nullptr);
  } else {
    // Taken before setStatusSizeFromProfile, whose setTaskBar call changes m_bAppBar. The
    // comparison below needs the old state to tell fresh docking from staying docked.
    const bool wasDocked = m_bAppBar != 0;
    setStatusSizeFromProfile();
    setModeButtonItem();
    setFuncButtonItem();
    setFKGuide();
    const int edge = lpShared_Common ? convAppBarMode(PltState.nTaskbarPos) : 3;
    const bool docked = lpShared_Common && PltState.bTaskbar;
    if (!wasDocked && docked) {
      m_abd.uEdge = static_cast<UINT>(edge);
      setAppBarEdge(0, edge, m_nDockSize);
      if (guideLive && m_pFKGuide->CallUIWndProc(6, 0, 0, 0) <= 0) m_pFKGuide->CallUIWndProc(4, 0, 0, 0);
      if (isEineLine() && m_pFKGuide->CallUIWndProc(6, 0, 0, 0) > 0) {
        AppBarShared().nAppBarThickness = m_nDockSize;
        TBManager().MoveEineLine(edge);
        GetWindowRect(&m_rcWindow);
      }
    } else if (wasDocked && docked) {
      m_abd.uEdge = static_cast<UINT>(edge);
      if (isEineLine()) {
        TBManager().SetEineLineMode(1);
        TBManager().MoveEineLine(edge);
        GetWindowRect(&m_rcWindow);
      } else {
        TBManager().MoveAppWindow(this, edge, m_nDockSize);
        getAppBarRect(&m_rcWindow, edge);
      }
    }
    m_FuncPalette.SetButtonsRect(m_bLargeFont);
    setButtonRect();
    const int background = Background();
    if (!IsIconicQuibPlt() && (background == kPltSkeleton || background == kPltTransparent)) {
      if (background == kPltSkeleton && fIsMorv4xxApp && guideLive) {
        if (m_hUIWnd) ::PostMessage(m_hUIWnd, 1149, 0, 0);
      } else {
        createSubWnd();
      }
    }
    SetLayered();
    // With the palette in the tray or replaced by the language bar, the layout above is kept up to
    // date but the window is not shown.
    if ((IsIconicQuibPlt() && !IsRunOnNT351()) || IsLangBarUIMode()) return 1;
  }
  if (!show) {
    for (CUIBkWnd* layer : {m_pFrontWnd, m_pBackWnd}) {
      if (layer) layer->ShowWindow(SW_HIDE);
    }
    StopTimer(m_nAutoMaxTimer);
  }
  if (m_bAnimateTray) {
    POINT tray{};
    if (!Setting(kSettingNoTray) && FindTrayIconPos(&tray)) {
      RECT window{};
      GetWindowRect(&window);
      // The icon is an empty rectangle at its position. Showing animates from it to the window,
      // hiding the other way round.
      const RECT icon{tray.x, tray.y, tray.x, tray.y};
      ::DrawAnimatedRects(m_hWnd, 3, show ? &icon : &window, show ? &window : &icon);
    }
    // The request holds for one showing or hiding.
    m_bAnimateTray = 0;
    if (IsIconicQuibPlt() && m_hUIWnd) ::SendMessageA(m_hUIWnd, 1153, 7, 0);
  }
  const BOOL result = async ? ::ShowWindowAsync(m_hWnd, show) : ShowWindow(show);
  if (show) {
    initBackGround();
    if (isEineLine() && !GetContext()) {
      m_pFKGuide->CallUIWndProc(17, 0, 0, 0);
    } else {
      InvalidateRect(nullptr, 0);
    }
  }
  return result;
}

void CUIState::CloseToolTip() {
  if (m_pToolTip) m_pToolTip->Close();
}

void CUIState::ResetPrevFocusBtn() {
  if (m_pPrevFocusBtn && (m_pPrevFocusBtn->m_dwStyle & 0x2000000)) m_pPrevFocusBtn = nullptr;
}

HWND CUIState::Create(HINSTANCE instance, HWND owner, const char* className, DWORD style, const RECT* rect,
                      int saveBits, DWORD exStyle) {
  HWND window = CUIPalWnd::Create(instance, owner, className, style, rect, saveBits, exStyle);
  // The function pictures depend on the colour depth, so they are chosen here and again on
  // WM_DISPLAYCHANGE.
  if (window) UpdateFuncBitmap(Hicolour() ? 1 : 0);
  return window;
}

// Changes the direction of the rows and buttons and records it, without laying anything out.
// setVertical adds the layout when its second argument is set.
void CUIState::setVerticalStatus(int vertical) {
  SetVertical(vertical ? 1 : 0);
  CQBButton* singles[] = {&m_btnResizeStart, &m_btnResizeEnd, &m_btnClose, &m_btnMaxMin, &m_btnOnOff, &m_btnGrip};
  for (CQBButton* b : singles) b->SetVertical(m_bVertical);
  for (CQBButton& b : m_btnMode) b.SetVertical(m_bVertical);
  for (CQBButton& b : m_btnFunc) b.SetVertical(m_bVertical);
  if (lpShared_Common && PltState.nDispMode != m_bVertical) {
    PltState.nDispMode = m_bVertical;
    CheckPaletteStateChanged(1);
  }
}

int CUIState::setVertical(int vertical, int full) {
  if (full) {
    StopTimer(m_nAutoMaxTimer);
    // The grown states describe ends along the old axis and mean nothing once the palette turns.
    m_nMaxState = 0;
  }
  setVerticalStatus(vertical);
  if (!full) return 0;
  int modes = 0;
  int funcs = 0;
  getPaletteButtonNum(&modes, &funcs);
  if (!m_bMaximize && !m_bAppBar && lpShared_Common && PltState.nNormalButtons != modes + funcs) {
    PltState.nNormalButtons = modes + funcs;
    CheckPaletteStateChanged(1);
  }
  m_ModePalette.SetButtonsRect(m_bLargeFont);
  m_FuncPalette.SetButtonsRect(m_bLargeFont);
  resetPalettePlace(getStatusSize(modes, funcs) + 2);
  setModeButtonItem();
  setFuncButtonItem();
  if (m_bAppBar && lpShared_Common) {
    // A docked palette turns to the neighbouring edge: top to right,
    // bottom to left, and back.
    const int edge = TurnedEdge(PltState.nTaskbarPos > 3 ? 3 : PltState.nTaskbarPos, m_bVertical);
    if (edge != PltState.nTaskbarPos) {
      PltState.nTaskbarPos = edge;
      CheckPaletteStateChanged(1);
    }
    m_abd.uEdge = static_cast<UINT>(edge);
    TBManager().MoveAppWindow(this, edge, m_nDockSize);
  }
  setButtonRect();
  initBackGround();
  InvalidateRect(nullptr, 0);
  if (m_hWnd) ::UpdateWindow(m_hWnd);
  return 0;
}

void CUIState::changeStatusPos(const POINT* point) {
  if (!point) {
    setStatusPos();
    return;
  }
  OffsetRect(&m_rcWindow, point->x - m_rcWindow.left, point->y - m_rcWindow.top);
  // Needed before showStatus, which rebuilds m_rcWindow from the stored position and would put the
  // palette back at its old place.
  StorePosition(POINT{m_rcWindow.right, m_rcWindow.bottom});
  if (IsWindowVisible()) showStatus(4, 0);
}

void CUIState::createSubWnd() {
  const int background = Background();
  if (background != kPltSkeleton && background != kPltTransparent) return;
  CreateLayerWindows(background, m_bRgnDirty || m_bBackRgnDirty);
}

// The numbered entrance for other windows. The two data arguments change type with the command:
// command 21 with parameter 0 writes a button pointer through data2, and with another parameter a
// RECT, so a caller must match both.
LRESULT CUIState::CallUIWndProc(UINT command, UINT parameter, LPARAM data1, LPARAM data2) {
  switch (command) {
    case 0:
      return init();
    case 1:
      return setVertical(static_cast<int>(parameter), data1 != 0);
    case 2:
      return m_bVertical;
    case 3:
      return cursorPaletteGoTray();
    case 4:
      changeStatusPos(reinterpret_cast<const POINT*>(data1));
      return 0;
    case 18:
      createSubWnd();
      return 0;
    case 21:
      if (parameter == 0) {
        return getCursorButton(reinterpret_cast<const POINT*>(data1), reinterpret_cast<CQBButton**>(data2));
      }
      return getCursorButtonRect(reinterpret_cast<const POINT*>(data1), reinterpret_cast<RECT*>(data2));
    case 10:
      return m_nDockSize;
    case 5:
      return setAppBar(static_cast<int>(parameter), reinterpret_cast<const POINT*>(data1));
    case 11:
      return setEineLineSize(static_cast<int>(parameter));
    case 12:
      return getEineLineSize(static_cast<int>(parameter));
    case 13:
      return isEineLine();
    case 14:
      m_bAnimateTray = data1 != 0;
      return showStatus(static_cast<int>(parameter), data2 != 0);
    case 15:
      if (parameter == 0) {
        updateBackColor();
        return 0;
      }
      if (parameter == 4) {
        m_colFixedMode = static_cast<COLORREF>(data1);
        return 0;
      }
      return CUIPalWnd::CallUIWndProc(command, parameter, data1, data2);
    case 16:
      // A parameter other than 0 first takes over the window's real rectangle, as is needed after
      // MoveWindow; 0 lays out m_rcWindow as it stands. An empty window is refused.
      if (parameter) {
        RECT r{};
        if (!GetWindowRect(&r) || r.right - r.left < 1 || r.bottom - r.top < 1) return 0;
        m_rcWindow = r;
      }
      setButtonRect();
      return 1;
    case 17:
      updateFuncPalette();
      return 0;
    case 20:
      m_pFKGuide = reinterpret_cast<CFuncKeyGuide*>(data1);
      return 0;
    default:
      return CUIPalWnd::CallUIWndProc(command, parameter, data1, data2);
  }
}

void CUIState::OnPaint() {
  HDC dc = BeginPaint(m_hWnd, &m_ps);
  // The layout waits for the first paint, when the window has its rectangle.
  if (!m_bPainted) {
    GetWindowRect(&m_rcWindow);
    setButtonRect();
    m_bPainted = 1;
  }
  if (Setting(kSettingAutoMax) != -1 && !m_nAutoMaxTimer && m_bMaximize && !m_bAppBar) {
    // A palette already maximised gets twice the delay, after which OnTimer shrinks it if the
    // cursor is elsewhere.
    m_nAutoMaxTimer = SetTimer(m_hWnd, kAutoMaxTimer, static_cast<UINT>(2 * Setting(kSettingAutoMax)), nullptr);
    m_bAutoMaximized = 1;
  }
  const int background = Background();
  PaintCanvas canvas(*this, dc, background, m_bRgnDirty, m_bBackRgnDirty);
  // An opaque paint leaves the shapes stale for the next see-through one.
  if (canvas.seeThrough) m_bRgnDirty = m_bBackRgnDirty = 0;
  HDC memory = canvas.memory;
  HDC work = canvas.work;
  HDC windowMask = canvas.FrontMask();
  // The background picture is made once and reused while m_hBkBitmap is set.
  if ((background == kPltGradation || background == kPltImage) && !m_hBkBitmap) {
    m_hBkBitmap = CreatePaletteBackground(dc, canvas.width, canvas.height);
  }
  bool ownBrush = false;
  // ownBrush reports whether the brush was made for this paint; only then is it deleted at the
  // end.
  HBRUSH back = PaintBackground(memory, work, canvas.client, background, &ownBrush);
  for (CQBButtonResize* handle : {&m_btnResizeStart, &m_btnResizeEnd}) {
    if (background == kPltPlain) {
      handle->SetInPlain(CUIWnd::m_colBk);
    } else {
      handle->SetInTransparent();
    }
  }
  HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(20));
  HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(16));
  if (m_bAppBar) drawTaskBarBorder(memory, windowMask);
  CQBButton* singles[] = {&m_btnOnOff, &m_btnGrip, &m_btnClose, &m_btnMaxMin, &m_btnResizeStart, &m_btnResizeEnd};
  for (CQBButton* b : singles) {
    if (b->m_bShow) b->Draw(0, memory, work, 0, light, back, 0, 1, windowMask, nullptr);
  }
  // Run within the paint, and before the rows are drawn, so that the pictures match the context at
  // this moment.
  setModeButton();
  m_ModePalette.Draw(m_hWnd, memory, work, 0, light, back, windowMask, nullptr);
  m_FuncPalette.Draw(m_hWnd, memory, work, 0, light, back, windowMask, nullptr);
  // The line between the mode row and the function row.
  if (m_ModePalette.m_bEnable && m_FuncPalette.m_bEnable && m_nMaxState != 3) {
    RECT row{};
    m_ModePalette.GetRect(&row);
    const POINT from = m_bVertical ? POINT{row.left - 1, row.bottom - 1} : POINT{row.right - 1, row.top - 1};
    const POINT to = m_bVertical ? POINT{row.right + 1, row.bottom - 1} : POINT{row.right - 1, row.bottom + 1};
    HGDIOBJ oldPen = SelectObject(memory, shadow);
    MoveToEx(memory, from.x, from.y, nullptr);
    LineTo(memory, to.x, to.y);
    // The old pen goes back before the shadow pen is deleted below.
    SelectObject(memory, oldPen);
    if (windowMask) {
      oldPen = SelectObject(windowMask, GetStockObject(BLACK_PEN));
      MoveToEx(windowMask, from.x, from.y, nullptr);
      LineTo(windowMask, to.x, to.y);
      SelectObject(windowMask, oldPen);
    }
  }
  drawInFrame(memory, windowMask);
  // The window's shape is set without a repaint: this paint is the one
  // that shows it. The back layer follows the window on every paint.
  canvas.Shape(ShapeForm{0, 0, true});
  canvas.Finish();
  DeleteObject(light);
  DeleteObject(shadow);
  if (ownBrush) DeleteObject(back);
  EndPaint(m_hWnd, &m_ps);
}

void CUIState::OnNcPaint() { PaintWindowFrame(); }

// Four strips of one pixel, one per side; the corners belong to two strips each.
void CUIState::GradationFrame(HDC dc, int width, int height, COLORREF light, COLORREF dark) {
  const int mode = m_bVertical ? 0 : 1;
  const RECT strips[4] = {{0, 0, width, 1}, {0, height - 1, width, height}, {0, 0, 1, height},
                          {width - 1, 0, width, height}};
  for (const RECT& strip : strips) DrawGradation(dc, light, dark, mode, &strip);
}

void CUIState::drawTaskBarBorder(HDC dc, HDC mask) {
  RECT client{};
  GetClientRect(&client);
  // The line stands 3 pixels before the grip, across the bar. On the shared line a second, darker
  // one runs beside it over the full thickness, towards the guide.
  const LONG at = (m_bVertical ? m_btnGrip.m_rect.top : m_btnGrip.m_rect.left) - 3;
  auto line = [this](HDC target, HGDIOBJ pen, LONG along, LONG from, LONG to) {
    HGDIOBJ old = SelectObject(target, pen);
    if (m_bVertical) {
      MoveToEx(target, from, along, nullptr);
      LineTo(target, to, along);
    } else {
      MoveToEx(target, along, from, nullptr);
      LineTo(target, along, to);
    }
    SelectObject(target, old);
  };
  const LONG crossStart = m_bVertical ? client.left : client.top;
  const LONG crossEnd = m_bVertical ? client.right : client.bottom;
  HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(16));
  line(dc, shadow, at, crossStart + 1, crossEnd - 1);
  if (mask) line(mask, GetStockObject(BLACK_PEN), at, crossStart + 1, crossEnd - 1);
  DeleteObject(shadow);
  if (isEineLine()) {
    HPEN dark = CreatePen(PS_SOLID, 1, GetSysColor(21));
    line(dc, dark, at - 1, crossStart, crossEnd);
    if (mask) line(mask, GetStockObject(BLACK_PEN), at - 1, crossStart, crossEnd);
    DeleteObject(dark);
  }
}

// Tries the single buttons first and then the two rows. With valid arguments a miss stores a null
// button; with a null argument nothing is written.
int CUIState::getCursorButton(const POINT* point, CQBButton** button) {
  if (!point || !button) return 0;
  CQBButton* singles[] = {&m_btnOnOff, &m_btnGrip, &m_btnClose, &m_btnMaxMin, &m_btnResizeStart, &m_btnResizeEnd};
  for (CQBButton* b : singles) {
    if (b->PtInRect(point)) {
      *button = b;
      return 1;
    }
  }
  CQBButton* found = m_ModePalette.PtInButton(point);
  if (!found) found = m_FuncPalette.PtInButton(point);
  *button = found;
  return found != nullptr;
}

// Tells whether the cursor's place may start the automatic growth. The frame's own buttons, the
// button with function 515 and the scroll buttons do not; a place between the buttons does.
int CUIState::checkAutoMaximize(const POINT* point) {
  if (!point || m_bAppBar || Setting(kSettingAutoMax) == -1) return 0;
  // Bit 0 is the on/off button, so this asks for at least one mode button.
  if (!(Setting(kSettingModeButtons) & ~1)) return 0;
  CQBButton* button = nullptr;
  if (!getCursorButton(point, &button)) return 1;
  if (button == &m_btnResizeStart || button == &m_btnResizeEnd || button == &m_btnClose || button == &m_btnMaxMin ||
      button == &m_btnGrip || button->m_Button.nFuncNo == 515) {
    return 0;
  }
  // The top bit of the style marks the rows' scroll buttons and makes the value negative.
  return static_cast<int>(button->m_dwStyle) >= 0;
}

// Growing takes one delay and shrinking two: 500 means 500 ms to grow and 1000 ms to shrink. While
// waiting to grow, a running timer is left alone, so moving about on the palette does not put the
// moment off.
void CUIState::StartAutoMaxTimer(bool restart) {
  const int delay = Setting(kSettingAutoMax);
  if (delay < 0 || !m_hWnd) return;
  if (m_bMaximize) {
    m_nAutoMaxTimer = SetTimer(m_hWnd, kAutoMaxTimer, static_cast<UINT>(2 * delay), nullptr);
  } else if (restart || !m_nAutoMaxTimer) {
    if (!m_nAutoMaxTimer) m_nAutoMaxTimer = SetTimer(m_hWnd, kAutoMaxTimer, static_cast<UINT>(delay), nullptr);
  }
}

int CUIState::cursorPaletteMaxMin(CQBButton* button) {
  if (!button) return 0;
  m_bMaximize = !m_bMaximize;
  // Stored before showStatus, whose layout reloads m_bMaximize from here.
  if (lpShared_Common) PltState.nSize = m_bMaximize;
  showStatus(4, 0);
  return 1;
}

int CUIState::cursorPaletteScroll(const POINT* point, int backward) {
  CPalette* row = m_FuncPalette.PtInRect(point) ? &m_FuncPalette : m_ModePalette.PtInRect(point) ? &m_ModePalette
                                                                                                  : nullptr;
  if (!row || !row->Scroll(backward)) return 0;
  row->ResetButtonPlace();
  InvalidateRect(nullptr, 0);
  return 1;
}

void CUIState::setCursor(int wantDefault) {
  LPCSTR id = nullptr;
  if (m_pPrevFocusBtn) m_pPrevFocusBtn->GetCursorID(&id);
  // An arrow asked for by the button, or by default, becomes a special cursor on a see-through
  // palette. A cursor the button chose itself is kept, and the splitter overrides them all.
  if ((wantDefault && !id) || id == IDC_ARROW) {
    id = Background() == kPltTransparent ? MAKEINTRESOURCEA(kCursorSeeThrough) : IDC_ARROW;
  }
  if (m_dwHitArea == kHitSplitter) id = MAKEINTRESOURCEA(m_bVertical ? OCR_SIZENS : OCR_SIZEWE);
  if (!id) return;
  HCURSOR cursor = LoadCursorA(nullptr, id);
  // System cursors are tried first; an id that is not one of them is looked up in the module's own
  // resources.
  if (!cursor) cursor = LoadCursorA(m_hInst, id);
  if (cursor) SetCursor(cursor);
}

// Handles presses and hovering, not just the cursor: WM_SETCURSOR carries the mouse message in the
// high word of lParam. The hit area set here tells OnMouseMove and OnLButtonUp what a drag means:
// 0x10000000 moves the palette, 0x20000001 pulls its start and 0x20000002 its end.
void CUIState::OnSetCursor(WPARAM, LPARAM lParam) {
  if (isMenuOpen(0)) return;
  const UINT mouse = HIWORD(lParam);
  POINT cursor{};
  GetCursorPos(&cursor);
  POINT client = cursor;
  ScreenToClient(&client);
  CQBButton* item = nullptr;
  const int found = getCursorButton(&client, &item);
  if (mouse == WM_LBUTTONDOWN) {
    // The screen point measures how far a drag goes; the client point later keeps the palette at
    // the same spot under the cursor.
    m_ptDownScreen = cursor;
    m_ptDown = client;
    GetWindowRect(&m_rcDown);
    m_bGripDrag = 0;
    const bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    if (!found) {
      if (m_dwHitArea != 0x40000000) m_dwHitArea = control ? 0x50000000 : 0x10000000;
    } else if (m_dwHitArea != 0x40000000) {
      CloseToolTip();
      if (item == &m_btnResizeEnd) {
        m_dwHitArea = 0x20000002;
      } else if (item == &m_btnResizeStart) {
        m_dwHitArea = 0x20000001;
      } else if (item == &m_btnGrip) {
        m_dwHitArea = 0x10000000;
        m_btnGrip.SetCursorID(203);
        m_bGripDrag = 1;
      } else {
        drawButton(item, 1, m_rcWindow);
        m_pPrevFocusBtn = nullptr;
        m_dwHitArea = 0x10000000;
      }
      // The grip is not kept as a pushed button, so releasing it without a drag triggers nothing.
      if (item != &m_btnGrip) m_pPushBtn = item;
    }
    m_rcTrack = m_rcDown;
    // Capture brings the moves and the release here even when the cursor leaves the palette.
    SetCapture();
    m_bButtonDown = 1;
    StopTimer(m_nHoverTimer);
    // Stopped so that the palette does not change size under a pressed button.
    StopTimer(m_nAutoMaxTimer);
  } else if (mouse == WM_RBUTTONDOWN) {
    CloseToolTip();
    if (!isMenuOpen(1) && m_hUIWnd) ::PostMessage(m_hUIWnd, 1126, 0, 0);
  } else if (mouse == WM_MOUSEMOVE && ptOnSplitter(client)) {
    m_dwHitArea = kHitSplitter;
  } else if (mouse == WM_MOUSEMOVE) {
    m_dwHitArea = 0x10000000;
    GetWindowRect(&m_rcDown);
    if (!found) {
      if (m_pPrevFocusBtn) drawButton(m_pPrevFocusBtn, 0, m_rcWindow);
      m_pPrevFocusBtn = nullptr;
    } else {
      if (checkAutoMaximize(&client)) StartAutoMaxTimer(false);
      const int id = item->m_Button.nFuncNo;
      const bool tips = id >= 0 && Setting(kSettingToolTips) != 0;
      const bool canOpen = !isMenuOpen(0) && GetContext();
      if (item == m_pPrevFocusBtn) {
        // A mode button's tip follows the mode it shows.
        if (tips && !m_pToolTip) m_pToolTip = new CFuncToolTip;
        // Here the button is the same as before, so it is not redrawn; only its tip is opened
        // again.
        if (tips && canOpen && id >= 516 && id <= 520) OpenFuncTip(item);
      } else {
        // The button being left is drawn normal before the new one is highlighted, so one button
        // at most looks active.
        if (m_pPrevFocusBtn) drawButton(m_pPrevFocusBtn, 0, m_rcWindow);
        drawButton(item, 2, m_rcWindow);
        m_pPrevFocusBtn = item;
        if (tips) {
          if (!m_pToolTip) m_pToolTip = new CFuncToolTip;
          if (canOpen) OpenFuncTip(item);
        }
      }
    }
  }
  setCursor(found ? 0 : 1);
}

void CUIState::OnMouseMove() {
  if (!m_bButtonDown) return;
  POINT cursor{};
  GetCursorPos(&cursor);
  const int dx = cursor.x - m_ptDownScreen.x;
  const int dy = cursor.y - m_ptDownScreen.y;
  bool begun = false;
  if (!m_bDragging) {
    // A small slip of the hand is still a click.
    if (dx > -3 && dx < 3 && dy > -3 && dy < 3) return;
    m_bDragging = 1;
    begun = true;
    // Once the movement counts as a drag the pressed button is let go, and the release will not
    // click it.
    if (m_pPushBtn) drawButton(m_pPushBtn, 0, m_rcWindow);
    m_pPushBtn = nullptr;
    TBManager().SetStatus(this);
    if (m_pFKGuide && m_pFKGuide->IsWindow()) TBManager().SetFKGuide(m_pFKGuide);
  }
  const bool splitter = m_dwHitArea == kHitSplitter;
  // At the start of a drag there is no outline yet. Drawing inverts the screen, so an attempt to
  // erase would leave a frame behind.
  if (begun || splitter) {
    if (m_bAppBar) TBManager().SetDefaultAppBar(this, m_bLargeFont);
  } else {
    DrawFrame();  // off at the old place
  }
  if (m_bAppBar) {
    // Docked, the outline does not follow the cursor but jumps to the bar's place at the nearest
    // edge.
    const int edge = convAppBarMode(getAppBarEdge(&cursor, nullptr));
    getAppBarRect(&m_rcTrack, edge);
  } else {
    // Worked out anew from the rectangle at the press and the whole distance moved, so errors do
    // not add up from move to move.
    m_rcTrack = m_rcDown;
    if (m_dwHitArea & 0x10000000) {
      OffsetRect(&m_rcTrack, dx, dy);
    } else if (m_dwHitArea == 0x20000001) {
      if (m_bVertical) {
        m_rcTrack.top += dy;
      } else {
        m_rcTrack.left += dx;
      }
    } else if (m_dwHitArea == 0x20000002) {
      if (m_bVertical) {
        m_rcTrack.bottom += dy;
      } else {
        m_rcTrack.right += dx;
      }
    }
  }
  if (!splitter) DrawFrame();
}

// Inverts a frame on the screen along m_rcTrack. A second call with the same rectangle restores
// the picture, so each drawing has to be undone before m_rcTrack changes.
void CUIState::DrawFrame() {
  HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  if (!screen) return;
  HGDIOBJ old = SelectObject(screen, GetStockObject(GRAY_BRUSH));
  const int bx = GetSystemMetrics(SM_CXBORDER);
  const int by = GetSystemMetrics(SM_CYBORDER);
  const RECT& r = m_rcTrack;
  const int width = r.right - r.left;
  const int height = r.bottom - r.top;
  PatBlt(screen, r.left, r.top, width, by, PATINVERT);
  PatBlt(screen, r.left, r.bottom - by, width, by, PATINVERT);
  // The sides leave out the corners, which the top and bottom strips already inverted; inverting
  // them twice would leave gaps.
  PatBlt(screen, r.left, r.top + by, bx, height - 2 * by, PATINVERT);
  PatBlt(screen, r.right - bx, r.top + by, bx, height - 2 * by, PATINVERT);
  SelectObject(screen, old);
  DeleteDC(screen);
}

void CUIState::setResizePalette(DWORD hit, int x, int y, POINT* start, int* length, int* thickness) {
  const RECT& d = m_rcDown;
  // The edge not dragged stays; dragged past it, the palette turns over.
  const LONG at = m_bVertical ? y : x;
  // With a palette from 100 to 400, pulling the end to 60 keeps 100 fixed and gives a start of 60
  // and a length of 40.
  const LONG kept = hit == 0x20000002 ? (m_bVertical ? d.top : d.left) : (m_bVertical ? d.bottom : d.right);
  const LONG from = std::min(at, kept);
  *start = m_bVertical ? POINT{d.left, from} : POINT{from, d.top};
  *length = static_cast<int>(std::abs(at - kept));
  *thickness = m_bVertical ? d.right - d.left : d.bottom - d.top;
  initBackGround();
}

// Ends a press. Without a drag it is a click on the pushed button; otherwise it moves the
// splitter, the docked bar or the floating window, by the state and hit area recorded at the
// press.
void CUIState::OnLButtonUp(LPARAM lParam) {
  if (!m_bButtonDown) return;
  StopTimer(m_nAutoMaxTimer);
  m_bButtonDown = 0;
  ReleaseCapture();
  if (m_bGripDrag) m_btnGrip.SetCursorID(202);
  // The casts keep the sign: with the mouse captured, a release left of or above the palette has
  // negative coordinates.
  POINT client{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
  POINT screen = client;
  ClientToScreen(&screen);
  if (m_bDragging && m_dwHitArea != kHitSplitter) DrawFrame();  // the outline goes
  if (!m_bDragging) {
    CQBButton* pushed = m_pPushBtn;
    if (pushed) drawButton(pushed, 0, m_rcWindow);
    CQBButton* item = nullptr;
    // A click counts only when the release is over the button that was pressed.
    if (pushed && getCursorButton(&client, &item) && item == pushed) {
      const auto kind = static_cast<int>(pushed->m_dwStyle);
      if (kind < 0) {
        cursorPaletteScroll(&client, pushed->m_dwStyle == 0x80000001u);
      } else if (pushed == &m_btnMaxMin) {
        // This change is the user's own, so the palette no longer counts as grown by itself, and
        // ModeLimit treats it accordingly.
        m_bAutoMaximized = 0;
        cursorPaletteMaxMin(pushed);
        CheckPaletteStateChanged(1);
      } else if (pushed == &m_btnClose) {
        if (!Setting(kSettingNoTray)) {
          // The first time, the user is asked; a recorded tray mode skips
          // the question.
          if (lpShared_Common && lpShared_Common->dwTrayMode) {
            cursorPaletteGoTray();
          } else {
            HWND owner = nullptr;
            if (HIMC context = GetContext()) {
              if (LPINPUTCONTEXT input = ImmLockIMC(context)) {
                owner = input->hWnd;
                ImmUnlockIMC(context);
              }
            }
            POINT at = screen;
            if (OpenTrayCheckDialog(hInst, owner, &at)) cursorPaletteGoTray();
          }
        }
      } else if (pushed != &m_btnResizeStart && pushed != &m_btnResizeEnd) {
        pushed->Event(m_hWnd, 0);
      }
    }
  } else if (m_dwHitArea == kHitSplitter) {
    if (moveSplit(m_bVertical ? screen.y : screen.x)) {
      const int background = Background();
      if (background == kPltSkeleton || background == kPltTransparent) m_bBackRgnDirty = 1;
      InvalidateRect(nullptr, 0);
    }
  } else if (m_bAppBar) {
    setAppBar(1, &screen);
    if (isEineLine()) {
      initBackGround();
    } else {
      m_nSplitPos = -1;
    }
    // Takes over the rectangle the docking gave the window and lays the items out in it.
    CallUIWndProc(16, 1, 0, 0);
  } else if (m_dwHitArea & 0x30000000) {
    if (m_dwHitArea & 0x20000000) {
      POINT start{};
      int length = 0;
      int thickness = 0;
      setResizePalette(m_dwHitArea, screen.x, screen.y, &start, &length, &thickness);
      // A size pulled by hand ends the maximised form. The stored value is cleared as well,
      // because the layout reads it back.
      m_bMaximize = 0;
      if (lpShared_Common && PltState.nSize != 0) {
        PltState.nSize = 0;
        CheckPaletteStateChanged(1);
      }
      MoveWindow(start.x, start.y, m_bVertical ? thickness : length, m_bVertical ? length : thickness, 1);
    } else {
      // The cursor less the pressed client point gives the client corner; one more pixel for the
      // frame gives the window corner.
      MoveWindow(screen.x - m_ptDown.x - 1, screen.y - m_ptDown.y - 1, m_rcDown.right - m_rcDown.left,
                 m_rcDown.bottom - m_rcDown.top, 1);
    }
    CallUIWndProc(16, 1, 0, 0);
  }
  if (m_bDragging) m_pPrevFocusBtn = nullptr;
  m_bDragging = 0;
  m_bButtonDown = 0;
  // Forgets the press completely, so that the next one does not start with an old hit area or
  // button.
  m_dwHitArea = 0;
  m_pPushBtn = nullptr;
  if (Setting(kSettingAutoMax) != -1 && !m_bAppBar) StartAutoMaxTimer(false);
}

void CUIState::OnTimer(UINT_PTR id) {
  POINT cursor{};
  GetCursorPos(&cursor);
  POINT client = cursor;
  ScreenToClient(&client);
  if (id == kHoverTimer) {
    EndHoverOffButton(client);
  } else if (id == kRedrawTimer) {
    // Window timers repeat, so this is stopped to get a single repaint.
    StopTimer(m_nRedrawTimer);
    if (m_bRedrawPending) {
      RECT row{};
      m_FuncPalette.GetRect(&row);
      InvalidateRect(&row, 0);
      m_bRedrawPending = 0;
    }
  } else if (id == kAutoMaxTimer) {
    // Returns without stopping the timer, so the check comes round again once the menu is closed.
    if (isMenuOpen(0)) return;
    RECT window{};
    GetWindowRect(&window);
    const int inside = ::PtInRect(&window, cursor) ? 1 : 0;
    // Something has to change when the cursor is inside a small palette or outside a maximised
    // one. In the other two cases the timer just starts over or ends.
    if (inside != m_bMaximize) {
      StopTimer(m_nHoverTimer);
      if (!m_bMaximize && !checkAutoMaximize(&client)) {
        StopTimer(m_nAutoMaxTimer);
        return;
      }
      m_pPrevFocusBtn = nullptr;
      // Set before the toggle: growing now sets the flag, shrinking clears it.
      m_bAutoMaximized = !m_bMaximize;
      cursorPaletteMaxMin(&m_btnMaxMin);
    }
    StopTimer(m_nAutoMaxTimer);
    // A maximised palette keeps watching, so that it can shrink when the cursor leaves.
    if (!m_bAppBar && m_bMaximize) StartAutoMaxTimer(true);
  } else if (id == kLayerTimer) {
    RECT window{};
    GetWindowRect(&window);
    if (Setting(kSettingAlpha) && m_nAlpha == 0 && !::PtInRect(&window, cursor)) SetLayered();
  }
}

BOOL CUIState::WinProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      m_rcRestore = RECT{};
      for (RECT& r : m_rcAppBar) r = RECT{};
      TBManager().SetStatus(this);
      return 0;
    case WM_DESTROY:
      // The task-bar manager is made to forget the palette before its parts are taken down.
      TBManager().SetStatus(nullptr);
      delete m_pToolTip;
      m_pToolTip = nullptr;
      DestroyLayerWindows();
      initBackGround();
      StopTimer(m_nRedrawTimer);
      StopTimer(m_nAutoMaxTimer);
      ReleaseCapture();
      return 1;
    case WM_SIZE: {
      RECT r{};
      // An empty rectangle is ignored, so the layout goes on with the last usable one.
      if (GetWindowRect(&r) && r.right > r.left && r.bottom > r.top) m_rcWindow = r;
      setButtonRect();
      return 1;
    }
    case WM_ACTIVATE:
    case WM_LBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
      return 1;
    case WM_PAINT:
      if (fIsMorv4xxApp) OnNcPaint();
      OnPaint();
      return 1;
    case WM_SETCURSOR:
      OnSetCursor(wParam, lParam);
      // Brings the transparency up to date whenever the cursor is over the palette.
      if (IsRunOnVer2KorLater() && Setting(kSettingTranslucent)) SetLayered();
      return 1;
    case WM_DRAWITEM:
      OpenMenuPalleteOnDrawItem(m_hWnd, static_cast<UINT>(wParam), lParam);
      return 1;
    case WM_MEASUREITEM:
      OpenMenuPalleteOnMeasureItem(m_hWnd, static_cast<UINT>(wParam), lParam);
      return 1;
    case WM_DISPLAYCHANGE:
      // For this message wParam is the colour depth in bits per pixel; above 8 the high-colour
      // pictures are used.
      UpdateFuncBitmap(wParam > 8 ? 1 : 0);
      return 1;
    default:
      return PaletteMessage(message, wParam, lParam);
  }
}
