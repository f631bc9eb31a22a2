// The controller's mode records for the status window, the special UI
// (menus and tools) the UI window is asked to open, the kana lock, the
// synthetic keys, the copied string, word deletion, and the extra
// translation, side-candidate and explanation states.
#include "shell/win_ui_tools.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "platform/core/app_detect.h"
#include "platform/core/key_event.h"
#include "platform/core/launch.h"
#include "platform/core/system_query.h"
#include "platform/core/shared_data.h"
#include "platform/prof_registry.h"
#include "platform/windows.h"
#include "ce/byway_candidate_mgr.h"
#include "shell/context.h"
#include "ce/explain_view.h"
#include "shell/helper_links.h"
#include "shell/kana_key.h"
#include "shell/key_settings.h"
#include "shell/quib_dialog.h"
#include "platform/core/dual_string.h"
#include "shell/ui_services.h"
#include "shell/win_ui_ctrlr.h"
#include "fkey_numbers.h"

namespace {

// Turns calls into fields of the private block plus a notice for the windows that read them, and
// starts helper programs, help and web pages. Menus and tools of the UI window go through
// RequestSpecialUI, which keeps a single request code in the block. Programs of the product folder
// go through LaunchQuibProgramEx, then BringHelperToTop. Where a member sets a field and raises a
// notice for it, the field comes first, so the reader finds the new value. The block owns its
// copies of the side-candidate list, the explanation view and the copied string.
constexpr size_t kHomePageBytes = 260;
// The lParam of a WM_KEYUP: repeat count 1, with the top two bits set to say that the key was down
// before and is now being released.
constexpr LPARAM kKeyUpLParam = static_cast<LPARAM>(0xC0000001u);
// Units the dialog's word field can show. The terminator goes at index 64, so the field needs 65
// units.
constexpr size_t kWordDelUnits = 64;
constexpr WCHAR kEllipsis = 0x2026;
constexpr DWORD kCorrectionType = 2;  // side candidates of a correction
constexpr SHORT kCorrectTime = 60;


}  // namespace

// Does not test m_pInfo: the field reference is already part of the block, so the caller has to
// check before forming it.
void CWinUICtrlr::StoreMode(DWORD& field, DWORD value) {
  field = value;
  RaiseNotify(kNotifyStatus);
}

// Generates one Update member per field. Each does nothing without a block and otherwise stores
// the value as a DWORD, a bool becoming 0 or 1, and raises the status notice even if the value is
// unchanged.
#define QUIB_MODE_UPDATE(operation, type, field)                                        \
  void CWinUICtrlr::operation(type value) {                                              \
    if (m_pInfo != nullptr) StoreMode(m_pInfo->field, static_cast<DWORD>(value));          \
  }
QUIB_MODE_UPDATE(UpdateKutotenMode, bool, bKutotenMode)
QUIB_MODE_UPDATE(UpdateKutotenDefaultSet, int, dwKutotenSet)
QUIB_MODE_UPDATE(UpdateHankakuMode, int, dwHankakuMode)
QUIB_MODE_UPDATE(UpdateHankakuStatus, int, dwSBCSInputStatus)
QUIB_MODE_UPDATE(UpdateOkuriganaMode, int, dwOkuriganaMode)
QUIB_MODE_UPDATE(UpdateCodeInputMode, int, dwCodeKind)
QUIB_MODE_UPDATE(UpdateGakusyuMode, int, dwGakusyuMode)
QUIB_MODE_UPDATE(UpdateFukugougoSubMode, int, dwFukugougoSubMode)
QUIB_MODE_UPDATE(UpdateDefaultDicSelection, int, dwDefaultDicSel)
QUIB_MODE_UPDATE(UpdateActiveDicSelection, int, dwActiveDicSel)
QUIB_MODE_UPDATE(UpdateConversitonType, int, dwConvType)
#undef QUIB_MODE_UPDATE

void CWinUICtrlr::UpdateCommentMark(const WCHAR* mark) {
  if (m_pInfo == nullptr) return;
  // Only the pointer is kept, so the caller's string must stay valid for as long as the block
  // refers to it.
  m_pInfo->pCommentMark = const_cast<WCHAR*>(mark);
  RaiseNotify(kNotifyStatus);
}

void CWinUICtrlr::UpdateKougotaiMode(bool) {}

void CWinUICtrlr::UpdateInputStatus(int status) {
  if (m_pInfo == nullptr) return;
  m_pInfo->dwInputStatus = static_cast<DWORD>(status);
  RaiseNotify(kNotifyPrivate4);
}

void CWinUICtrlr::UpdateExtensionUIState() {
  RaiseNotify(kNotifyPrivate3);
  UpdateNaviStatus();
}

void CWinUICtrlr::EnableShiftKeyWatch(bool on) {
  if (m_pInfo != nullptr) m_pInfo->wShiftKeyWatch = on ? 1 : 0;
}

// There is one slot and no queue. While the busy flag is set a request is dropped, and otherwise a
// new code overwrites one that has not been read yet.
void CWinUICtrlr::RequestSpecialUI(DWORD code) {
  if (m_pInfo == nullptr || m_pInfo->bUIRequestBusy) return;
  m_pInfo->dwUIRequest = code;
  RaiseNotify(kNotifyStatus);
}

void CWinUICtrlr::ShowGeneralMenu() { RequestSpecialUI(1); }
void CWinUICtrlr::ShowInputModeMenu() { RequestSpecialUI(2); }
void CWinUICtrlr::ShowInputCharTypeMenu() {
  if (!fIsNTDOSPrompt) RequestSpecialUI(3);
}
void CWinUICtrlr::ShowRomajiKanaMenu() { RequestSpecialUI(4); }
void CWinUICtrlr::ShowConversionModeMenu() { RequestSpecialUI(5); }
void CWinUICtrlr::ShowHankakuModeMenu() { RequestSpecialUI(6); }
void CWinUICtrlr::ShowKutotenModeMenu() {
  if (!fIsNTDOSPrompt) RequestSpecialUI(8);
}
void CWinUICtrlr::ShowOkuriganaModeMenu() { RequestSpecialUI(9); }
void CWinUICtrlr::ShowCodeInputModeMenu() { RequestSpecialUI(10); }
void CWinUICtrlr::ShowKougotaiModeMenu() { RequestSpecialUI(11); }
void CWinUICtrlr::CloseWordDelDialog() { RequestSpecialUI(14); }
void CWinUICtrlr::ShowCompStrMenu() { RequestSpecialUI(16); }
void CWinUICtrlr::ShowCandListMenu() { RequestSpecialUI(17); }
void CWinUICtrlr::ShowGuideMenu() { RequestSpecialUI(18); }
void CWinUICtrlr::ShowSoftKeyboard() { RequestSpecialUI(19); }
void CWinUICtrlr::ShowDicSelectMenu() { RequestSpecialUI(20); }
void CWinUICtrlr::ShowZorvetSelectMenu() { RequestSpecialUI(21); }
void CWinUICtrlr::ShowFuncKeyGuide() { RequestSpecialUI(22); }
void CWinUICtrlr::ShowOperationMenu() { RequestSpecialUI(24); }
void CWinUICtrlr::ShowHelpMenu() { RequestSpecialUI(25); }
void CWinUICtrlr::ShowVersionInfo() { RequestSpecialUI(26); }
void CWinUICtrlr::ShowBetsuYomiMenu() { RequestSpecialUI(27); }
void CWinUICtrlr::ShowHandlPalette() { RequestSpecialUI(28); }
void CWinUICtrlr::ShowNavi() {
  if (fIsWINLOGON || m_pInfo == nullptr) return;
  // Set before the request, so the flag is in place when the notice goes out.
  m_pInfo->navi.dwNaviFlag = 2;
  RequestSpecialUI(31);
}
void CWinUICtrlr::ShowDrtSelectMenu() { RequestSpecialUI(33); }
void CWinUICtrlr::ShowDatePalette() {
  if (!fIsWINLOGON) RequestSpecialUI(34);
}
void CWinUICtrlr::ShowProofModeMenu() { RequestSpecialUI(35); }

bool CWinUICtrlr::IsKanaLockOn() {
  BYTE state[256] = {};
  // The low bit of a key's state is its toggle and the high bit tells whether it is held down, so
  // only the low bit is tested. If the state cannot be read, the lock counts as off. The block's
  // copy is refreshed on the way.
  const bool on = GetKeyboardState(state) && (state[VK_KANA] & 1) != 0;
  if (m_pInfo != nullptr) m_pInfo->bKanaLock = on ? 1 : 0;
  return on;
}

void CWinUICtrlr::SetKanaLock(bool on) {
  if (keyset::ProfOn(keyset::kProfSendKanaKey) && keyset::OpOn(keyset::kOpAutoKanaLock)) {
    // The keyboard's own lock: the kana key is pressed and released when
    // its toggle differs.
    SendKanaKey(on ? 1 : 0);
  } else {
    BYTE state[256] = {};
    if (GetKeyboardState(state)) {
      // Changes the toggle bit alone and keeps the pressed bit: 0x80 becomes 0x81 for on, and 0x81
      // becomes 0x80 for off. SetKeyboardState changes only the calling thread's key table, not
      // the keyboard itself.
      state[VK_KANA] = static_cast<BYTE>(on ? state[VK_KANA] | 1 : state[VK_KANA] & ~1);
      SetKeyboardState(state);
    }
    if (m_pInfo != nullptr) m_pInfo->bKanaLock = on ? 1 : 0;
  }
  RaiseNotify(kNotifyStatus);
}

void CWinUICtrlr::NotifyLastEngKanaSetting(bool on) {
  // On and off are stored as 1 and 2, so both differ from zero.
  if (m_pInfo != nullptr) m_pInfo->dwKanaSettingNotice = on ? 1 : 2;
}

void CWinUICtrlr::ErrorBeep() { MessageBeep(16); }

void CWinUICtrlr::GenerateBSKeyEvent() {
  if (m_pIC == nullptr) return;
  // This application gets the finished character instead of a key press and release.
  if (fIsMorv3xxApp) {
    PostMessage(m_pIC->hWnd, WM_CHAR, VK_BACK, 1);
    return;
  }
  PostMessage(m_pIC->hWnd, WM_KEYDOWN, VK_BACK, 1);
  PostMessage(m_pIC->hWnd, WM_KEYUP, VK_BACK, kKeyUpLParam);
}

void CWinUICtrlr::GenerateCRKeyEvent() {
  if (m_pIC == nullptr) return;
  PostMessage(m_pIC->hWnd, WM_KEYDOWN, VK_RETURN, 1);
  PostMessage(m_pIC->hWnd, WM_KEYUP, VK_RETURN, kKeyUpLParam);
}

// Posts only the key press; no release follows, unlike the two members above.
void CWinUICtrlr::ReturnKeyEvent(CKeyEvent& event) {
  if (m_pIC != nullptr) PostMessage(m_pIC->hWnd, WM_KEYDOWN, event.GetVKey(), 1);
}

void CWinUICtrlr::CopyString(const CDualString& text, int) {
  if (m_pInfo == nullptr) return;
  // The old copy is freed and the pointer cleared before the new allocation. If that fails, the
  // block holds no text rather than a dangling pointer, and no notice is raised.
  delete[] m_pInfo->pClipText;
  m_pInfo->pClipText = nullptr;
  const std::u16string& units = text.GetStringW();
  // One unit more than the text, for the terminator that the copy below takes along. The block
  // owns this array, which must be released with delete[].
  WCHAR* copy = new (std::nothrow) WCHAR[units.size() + 1];
  if (copy == nullptr) return;
  std::memcpy(copy, units.c_str(), (units.size() + 1) * sizeof(WCHAR));
  m_pInfo->pClipText = copy;
  RaiseNotify(0, kNotify2CopiedString);
}

// The caller must have checked m_pInfo, and word must hold at least length units. A word of 64
// units is stored whole with its terminator at index 64. One of 65 keeps its first 63, followed by
// the ellipsis at index 63 and the terminator at 64.
void CWinUICtrlr::SetWordDelText(const WCHAR* word, size_t length) {
  WCHAR* field = m_pInfo->wordDel.wzWord;
  if (length <= kWordDelUnits) {
    std::memcpy(field, word, length * sizeof(WCHAR));
    field[length] = 0;
  } else {
    // Too long for the dialog's field: cut, and say so.
    std::memcpy(field, word, (kWordDelUnits - 1) * sizeof(WCHAR));
    field[kWordDelUnits - 1] = kEllipsis;
    field[kWordDelUnits] = 0;
  }
}

void CWinUICtrlr::OpenWordDelDialog(const CDualString& word, int length, int value) {
  if (m_pInfo == nullptr) return;
  const std::u16string& units = word.GetStringW();
  // A negative length becomes 0 before the cast; cast directly, -1 would turn into a huge count
  // and select the whole text. A length beyond the text is cut to its size.
  const size_t n = std::min(units.size(), static_cast<size_t>(std::max(length, 0)));
  SetWordDelText(reinterpret_cast<const WCHAR*>(units.c_str()), n);
  m_pInfo->wordDel.dwKind = static_cast<DWORD>(value);
  RequestSpecialUI(13);
}

void CWinUICtrlr::OpenIncreDelDialog() {
  if (m_pInfo == nullptr) return;
  // The word is filled in only from an existing candidate in increment mode. In the other cases
  // the word field keeps what it held, and the dialog is requested all the same.
  if (m_pInfo->bIncrement && m_pInfo->pBywayList != nullptr) {
    if (const CBywayCandidateStr* current = m_pInfo->pBywayList->GetBywayCandidateStr(-1)) {
      const WCHAR* text = current->m_pText != nullptr ? current->m_pText : u"";
      size_t n = 0;
      while (text[n] != 0) ++n;
      SetWordDelText(text, n);
      m_pInfo->wordDel.dwKind = 1;
    }
  }
  RequestSpecialUI(13);
}

// Mode 0 switches off, 1 switches on and 2 toggles; any other value leaves the state alone. The
// notice is raised in every case.
void CWinUICtrlr::SetExtraTransMode(int mode) {
  if (m_pInfo == nullptr) return;
  if (mode == 0) {
    m_pInfo->bExtraTrans = 0;
  } else if (mode == 1) {
    m_pInfo->bExtraTrans = 1;
  } else if (mode == 2) {
    m_pInfo->bExtraTrans = m_pInfo->bExtraTrans ? 0 : 1;
  }
  // Tests the resulting state, not the mode, so the engine is also initialised when the
  // translation was already on.
  if (m_pInfo->bExtraTrans) InitExtraTransEng();
  RaiseNotify(kNotifyPrivate3);
}

// A filled list of kind 1 or 3 is stored and announced. An empty or null list clears the state
// whatever the kind, and so does a filled list of kind 0 or 2. A filled list of any other kind is
// ignored.
void CWinUICtrlr::BywayCandidateEvent(void* list, short kind, void* data) {
  if (m_pInfo == nullptr) return;
  _tagQUIBINFO& info = *m_pInfo;
  const auto* given = static_cast<const CBywayCandidateMgr*>(list);
  const bool filled = given != nullptr && given->GetDataNum() > 0;
  if (filled && (kind == 1 || kind == 3)) {
    // A correction text already in the block keeps its own time, flag and kind; these are set only
    // when the candidates stand alone.
    if (info.wzCorrect[0] == 0) {
      info.bProof = 1;
      info.nCorrectTime = kCorrectTime;
      info.wCorrectFlag = given->IsInType(kCorrectionType) ? 1 : 0;
      info.dwCorrectKind = 1;
    }
    info.bByway = 1;
    if (info.pBywayList == nullptr) info.pBywayList = new (std::nothrow) CBywayCandidateMgr();
    // The list is assigned into the block's own object, so the caller keeps its list. The data
    // pointer below is merely stored, so what it points to stays the caller's concern.
    if (info.pBywayList != nullptr) *info.pBywayList = *given;
    info.wBywayKind = static_cast<WORD>(kind);
    info.pBywayData = data;
    RaiseNotify(kNotifyPrivate12);
    return;
  }
  if (filled && (kind < 0 || kind > 3)) return;
  // Read before bProof may be reset below; the final test needs the old value to know whether
  // something was on display.
  const bool wasProof = info.bProof != 0;
  if (info.wzCorrect[0] != 0) {
    // A correction text that outlives the candidates is put under kind 0. From then on an empty
    // text given to SetDecCorrectString clears it, and one given to SetPrfCorrectString does not.
    info.dwCorrectKind = 0;
  } else {
    info.bProof = 0;
    info.dwCorrectKind = 0;
  }
  info.bByway = 0;
  delete info.pBywayList;
  info.pBywayList = nullptr;
  // The notice is needed only if something was shown and no correction text is left to show in its
  // place.
  if (wasProof && info.wzCorrect[0] == 0) {
    info.wBywayKind = 2;
    RaiseNotify(kNotifyPrivate12);
  }
}

void CWinUICtrlr::ExplainViewEvent(bool show, short kind, void* view) {
  if (m_pInfo == nullptr) return;
  _tagQUIBINFO& info = *m_pInfo;
  const auto* given = static_cast<const CExplainView*>(view);
  // Without a view the kind given by the caller is ignored and the call is handled as kind 0.
  if (given == nullptr) kind = 0;
  bool notice = false;
  if (kind == 0) {
    // Kind 0 leaves dwExplainState alone. Showing always raises the notice; hiding does so only if
    // a view was given, an explanation was present, the state is 0 and dwExplainWord is set. This
    // has to be decided before bHasExplain is overwritten below.
    notice = show || (given != nullptr && info.dwExplainState == 0 && (info.bHasExplain != 0) != show &&
                      info.dwExplainWord != 0);
  } else if (kind == 1 || kind == 3) {
    info.dwExplainState = 1;
    notice = true;
  } else if (kind == 2) {
    info.dwExplainState = 0;
    notice = true;
  } else {
    info.dwExplainState = 0;
  }
  info.bHasExplain = show ? 1 : 0;
  info.dwExplainMode = static_cast<DWORD>(kind);
  if (show) {
    if (info.pExplainView == nullptr) info.pExplainView = new (std::nothrow) CExplainView();
    if (info.pExplainView != nullptr) {
      // The view object is reused between calls, so it is emptied first. Showing without a given
      // view thus leaves an empty view, not the previous one.
      info.pExplainView->Reset();
      if (given != nullptr) *info.pExplainView = *given;
    }
  } else {
    delete info.pExplainView;
    info.pExplainView = nullptr;
  }
  if (notice) RaiseNotify(kNotifyPrivate15);
}

void CWinUICtrlr::GetTextPaletteString() {
  if (m_pInfo == nullptr || m_pCompStr == nullptr) return;
  const QuibWideCompStr& w = m_pCompStr->wide;
  // The length is taken as bytes, so 6 means 3 units. It is also capped at the size of the
  // composition buffer, so a larger value in the header cannot lead the loop past the end.
  const size_t units = std::min<size_t>(w.header.dwCompStrLen / sizeof(WCHAR), sizeof w.wzCompStr / sizeof(WCHAR));
  constexpr size_t kRoom = sizeof m_pInfo->wzTpCompStr / sizeof(WCHAR);
  size_t out = 0;
  for (size_t i = 0; i < units && out + 1 < kRoom; ++i) {
    const BYTE attribute = i < sizeof w.abCompAttr ? w.abCompAttr[i] : 0;
    // Units with attribute 9 or 10 are left out and the rest move up: "ABC" with attributes 0, 9,
    // 0 gives "AC".
    if (attribute == 9 || attribute == 10) continue;
    m_pInfo->wzTpCompStr[out++] = w.wzCompStr[i];
  }
  m_pInfo->wzTpCompStr[out] = 0;
}

void CWinUICtrlr::ShowTextPalette(bool dialog) {
  // The text is refreshed before the request, so it is ready when the notice is raised.
  GetTextPaletteString();
  RequestSpecialUI(dialog ? 30 : 29);
}

// ---------------------------------------------------------------------------
// Helper programs, help, pages and dialogs. Programs start only from the
// product folder with an argument vector; pages open only as checked
// https addresses.

namespace {

constexpr char kHelpFile[] = "QUIB20W.CHM>Main";
constexpr UINT kHelpContents = 1;

// "/T" while the outside text module draws the texts.
std::string TextModuleOption() { return UcsIsTxiLoaded() ? "/T" : ""; }

// The maker's word processor draws its texts the same way when its own
// setting says so.
std::string TextOption() {
  return UcsIsTxiLoaded() || (fIsMvFerndocApp && keyset::ProfOn(keyset::kProfWordProcessorKey)) ? "/T" : "";
}

// The product's pages: the user page unless the settings name another, and
// the synchronisation service's; each address ends in the query the
// product's web commands carry, which names the edition.
constexpr char kProductSite[] = "https://quib.example.org";
// Both paths begin with a slash because they are appended directly to the site address.
constexpr char kUserPagePath[] = "/quib/user.html";
constexpr char kSyncPagePath[] = "/quibs/";
constexpr char kEditionQuery[] = "?p=x3";

// An empty text is not a code. Accepting only hex digits also means that each unit fits a char and
// that no space or slash can start another program option.
bool IsHexText(const std::u16string& text) {
  if (text.empty()) return false;
  for (char16_t c : text) {
    if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f'))) return false;
  }
  return true;
}

constexpr char16_t kCharPaletteTitle[] = u"QUIB 文字パレット";
// The per-profile block's word that brings a started helper to the top.
constexpr size_t kHelperToTopAt = 1656;

}  // namespace

// Does nothing if there is no shared block or its word is zero. It looks for the window just once,
// so a helper that has not created its window yet is not brought forward. A null class means
// searching by title alone.
void BringHelperToTop(const char16_t* title, const char* windowClass) {
  if (lpShared == nullptr || SharedField<INT>(lpShared, kHelperToTopAt) == 0) return;
  const std::string name = CDualString(title).GetStringA();
  HWND window = FindWindowA(windowClass, name.c_str());
  if (window == nullptr) return;
  // If the helper has a dialog open, that dialog is raised instead of the main window behind it.
  HWND popup = GetLastActivePopup(window);
  BringWindowToTop(popup != nullptr ? popup : window);
}

// Only input modes 3 and 4 add a code option. Mode 3 with code kind 1 and the guide text 3021
// gives " /CODE:1:3021"; mode 4 with kind 2 and no usable guide text gives " /SIGN:3". Kind 2 maps
// to digit 3, and kinds other than 1 and 2 map to digit 2.
std::string CharPaletteOptions(const _tagQUIBINFO* info, const QuibGuideLineBlock* guide) {
  std::string options = TextOption();
  if (info == nullptr) return options;
  const DWORD mode = info->dwInputMode;
  if (mode != 3 && mode != 4) return options;
  const DWORD kind = info->dwCodeKind;
  const char digit = kind == 1 ? '1' : kind == 2 ? '3' : '2';
  options += mode == 3 ? " /CODE:" : " /SIGN:";
  options += digit;
  // The palette takes the code typed so far; anything but a code (hex
  // digits) stays out of its arguments.
  if (guide != nullptr) {
    const std::u16string text(reinterpret_cast<const char16_t*>(guide->wzGuideText),
                              std::min<size_t>(guide->nGuideChars, 127));
    if (IsHexText(text)) {
      options += ':';
      for (char16_t c : text) options += static_cast<char>(c);
    }
  }
  return options;
}

void CWinUICtrlr::ShowCharPalette() {
  SetOpenStatusForce();
  LaunchQuibProgramEx("QUIB20CP.EXE", CharPaletteOptions(m_pInfo, m_pGuideLine).c_str(), 0, 0);
  BringHelperToTop(kCharPaletteTitle);
}

std::string CharPaletteExOptions(int page) {
  std::string options = TextOption();
  // A page outside 0 to 4 adds no argument. Page 3 gives " 3", or "/T 3" with the text option.
  if (page >= 0 && page <= 4) {
    options += ' ';
    options += static_cast<char>('0' + page);
  }
  return options;
}

void CWinUICtrlr::ShowCharPaletteEx(int page) {
  LaunchQuibProgramEx("QUIB20CP.EXE", CharPaletteExOptions(page).c_str(), 0, 0);
  BringHelperToTop(kCharPaletteTitle);
}

void CWinUICtrlr::ShowDicUtility() {
  LaunchQuibProgramEx("QUIB20UT.EXE", TextModuleOption().c_str(), 0, 0);
  BringHelperToTop(u"QUIB 辞書ﾕｰﾃｨﾘﾃｨ");
}
void CWinUICtrlr::ShowExampleSentence() {
  AimExampleSentence(m_pIC != nullptr ? m_pIC->hWnd : nullptr);
  LaunchQuibProgramEx("QUIB20ES.EXE", "", 0, 0);
  BringHelperToTop(u"QUIB 定型文書入力", "QUIB20ES.EXE");
}
void CWinUICtrlr::ShowUserDocument() {
  LaunchQuibProgramEx("QUIB20AL.EXE", TextOption().c_str(), 0, 0);
  BringHelperToTop(u"QUIB AI辞書ﾄﾚｰﾅｰ");
}

void CWinUICtrlr::ShowTextPaletteDialog() {
  // The composition is copied here and handed over before the engine is told to cancel or flush,
  // since that call can end the composition. The program starts last, when the text is already in
  // the common block.
  GetTextPaletteString();
  // The text palette's program reads the composition from the common block.
  if (m_pInfo != nullptr) PutTpText(m_pInfo->wzTpCompStr);
  if (m_pInfo != nullptr && m_pInfo->pEngineContext != nullptr) {
    m_pInfo->pEngineContext->ProcessVKEYFunc(kFnoCancelOrFlush, *this, 1);
  }
  LaunchQuibProgramEx("QUIB20TP.EXE", TextOption().c_str(), 0, 0);
  BringHelperToTop(u"QUIB お気に入り文書ボックス");
}

void CWinUICtrlr::ShowTextPaletteWizard() {
  LaunchQuibProgramEx("QUIB20TP.EXE", UcsIsTxiLoaded() ? "/W /T" : "/W", 0, 0);
  BringHelperToTop(u"QUIB お気に入り文書設定");
}

void CWinUICtrlr::ShowQuibSyncDialog() {
  CheckQuibSyncEnabled();
  // A disabled service and a failed start both lead to the message below, except on the logon
  // desktop, where nothing is shown.
  if (IsQUIBSyncEnalbed() && LaunchQuibProgramEx("QUIB20SY.EXE", "", 0, 0)) {
    BringHelperToTop(u"QUIB Sync ツール");
    return;
  }
  if (!fIsWINLOGON) MessageBox(m_pIC != nullptr ? m_pIC->hWnd : nullptr, "QUIB Syncを起動できませんでした", "QUIB", 48);
}

void CWinUICtrlr::ShowDicmakeTool() {
  LaunchQuibProgramEx("QUIB20DM.EXE", "", 0, 0);
  BringHelperToTop(u"QUIB 便利辞書作成ツール");
}
void CWinUICtrlr::ShowLanDicGetTool() { LaunchLanProgramEx("QUIBLGT.EXE", 0x20000, nullptr, 0, 0); }
void CWinUICtrlr::ShowLanDicDistributeTool() { LaunchLanProgramEx("QUIBLDS.EXE", 0x20000, nullptr, 0, 0); }

void CWinUICtrlr::ShowHelp() { LaunchQuibHelp(kHelpFile, kHelpContents, 0); }

void CWinUICtrlr::ShowHelp(char* topic, unsigned command, unsigned long data) {
  // A null or empty topic falls back to the main help file, while command and data are passed on
  // unchanged.
  LaunchQuibHelp(topic != nullptr && topic[0] != 0 ? topic : kHelpFile, command, data);
}

void CWinUICtrlr::ShowShellExecute(const WCHAR* path, int length) {
  if (path == nullptr || length <= 0) return;
  // An engine answer names what to open: only a checked web address goes
  // to the launcher, never a program or a file.
  const std::string target = CDualString(path, static_cast<unsigned>(length)).GetStringA();
  if (IsSafeWebAddress(target.c_str())) ExecuteRelatedApl(m_pIC != nullptr ? m_pIC->hWnd : nullptr, target.c_str());
}

// A custom address replaces both the site and the path. Without one, the path "/quibs/" gives the
// site followed by "/quibs/?p=x3". The query is added in both cases.
std::string ProductPageAddress(const char* custom, const char* path) {
  std::string address = custom != nullptr && custom[0] != 0 ? custom : std::string(kProductSite) + path;
  return address + kEditionQuery;
}

void CWinUICtrlr::ShowWebPage() {
  if (fIsWINLOGON) return;
  char custom[kHomePageBytes] = {};
  // A failed or empty lookup leaves an empty string, which makes ProductPageAddress use the
  // product's own page.
  if (GetQuibHomePageAddress(custom, sizeof custom, nullptr) <= 0) custom[0] = 0;
  custom[sizeof custom - 1] = 0;
  // The launcher opens only a checked web address, whoever named it.
  ExecuteRelatedApl(m_pIC != nullptr ? m_pIC->hWnd : nullptr, ProductPageAddress(custom, kUserPagePath).c_str());
}

void CWinUICtrlr::ShowAboutQuibSync() {
  if (fIsWINLOGON) return;
  ExecuteRelatedApl(m_pIC != nullptr ? m_pIC->hWnd : nullptr, ProductPageAddress(nullptr, kSyncPagePath).c_str());
}

void CWinUICtrlr::OpenPropertyPage(unsigned long page) {
  // No dialog over a console window.
  if (m_pIC == nullptr || fIsNTDOSPrompt) return;
  if (IsIEonProtectMode()) {
    MessageBoxOnProtectMode(m_pIC->hWnd);
    return;
  }
  // The dialog is told the context's profile and may hand back another
  // one the user chose; the context then works with that profile's file.
  const long current = m_pInfo != nullptr ? SearchProfile(m_pInfo->szProfileFile) : -1;
  // A profile that was not found is -1 and becomes the largest unsigned value here. The comparison
  // after the dialog uses the same conversion, so an untouched value still counts as unchanged.
  unsigned long profile = static_cast<unsigned long>(current);
  PropertyDialog(m_pIC->hWnd, static_cast<LPARAM>(page), m_hIMC, &profile);
  if (m_pInfo == nullptr || profile == static_cast<unsigned long>(current)) return;
  char file[sizeof m_pInfo->szProfileFile] = {};
  // A profile the list cannot name leaves the context's file as it was.
  if (GetProfile(profile, file, sizeof file, 1) && file[0] != 0) {
    // Both buffers have the same size and file starts zeroed, so the whole field is replaced.
    std::memcpy(m_pInfo->szProfileFile, file, sizeof file);
  }
}

void CWinUICtrlr::ShowPropertyDialog() { OpenPropertyPage(1); }
void CWinUICtrlr::ShowSelectDicDialog() { OpenPropertyPage(3); }
void CWinUICtrlr::ShowPltCustomizeDialog() { OpenPropertyPage(0xFFFF0003); }

void CWinUICtrlr::ShowZorvet(int item) {
  // The range check must come first, because item indexes the shared table of programs below.
  if (item < 0 || item > 9 || m_pInfo == nullptr) return;
  // Only an item the settings name a program for.
  if (lpShared == nullptr || lpShared->szZorvetId[item][0] == 0) return;
  if (IsIEonProtectMode()) {
    MessageBoxOnProtectMode(m_pIC != nullptr ? m_pIC->hWnd : nullptr);
    return;
  }
  // Runs on the composition before the engine call that may cancel or flush it. If it fails, the
  // composition and the block are not touched any further here.
  if (!ModifySendZorvetData(m_pCompStr)) return;
  if (m_pInfo->pEngineContext != nullptr) m_pInfo->pEngineContext->ProcessVKEYFunc(kFnoCancelOrFlush, *this, 1);
  // The item is stored before the notice, whose receiver has no other word from this member of
  // which one was chosen.
  m_pInfo->dwZorvetChar = static_cast<DWORD>(item);
  RaiseNotify(kNotifyPrivate6);
}
