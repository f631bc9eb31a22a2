// Direct requests: a request code and packet from outside the conversion
// cycle (an application's escape, the palettes). A set of codes is served
// here, from the shared blocks, the private block and the tool states;
// every other code goes to the engine context, whose answer then reaches
// the input context.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "ce/history_words.h"
#include "ce/soto/if.h"
#include "platform/core/app_detect.h"
#include "platform/core/decision_stock.h"
#include "platform/core/history_file.h"
#include "platform/core/launch.h"
#include "platform/core/private_setting.h"
#include "platform/core/prof_item_table.h"
#include "platform/core/prof_setting_internal.h"
#include "platform/core/prof_setting.h"
#include "platform/core/shared_data.h"
#include "platform/core/shared_name.h"
#include "platform/core/system_query.h"
#include "platform/prof_registry.h"
#include "platform/windows.h"
#include "shell/context.h"
#include "shell/eng.h"
#include "shell/engine.h"
#include "shell/learn_tools.h"
#include "shell/quib_dialog.h"
#include "shell/ui_services.h"
#include "shell/win_ui_ctrlr.h"
#include "common/quibce_protocol.h"

// The 8-bit font the applications read and set through request 1285.
LOGFONTW lfwAnsiFont;
// Set by the set-up of application profiles, which this platform does
// not run: a reload then keeps the profile it was given.
int fInitAppProf = 0;

namespace {

constexpr size_t kColourTable = 53848;  // per-profile: 40 entries of 12 bytes
constexpr size_t kColourEntries = 40;
constexpr size_t kColourEntryBytes = 12;
// One packet record is a zero byte, three colour bytes, a flag byte and three more colour bytes,
// against two DWORD colours and a DWORD flag in the table.
constexpr size_t kPacketColourBytes = 8;
// Request 178 is served here only with this value in wArg[1]; with another value it goes on to the
// engine context.
constexpr WORD kColourSubCode = 5;
// Offset of lfCharSet in a LOGFONT: five 4-byte LONGs, then the italic, underline and strike-out
// bytes.
constexpr size_t kFontCharSet = 23;

// The order of the list carries no meaning. Having a name here does not mean a code ends here:
// several cases do their part and still pass the packet on to the engine context.
enum : unsigned {
  kReqColourTable = 178,
  kReqFolders = 186,
  kReqDirectOn = 1281,
  kReqDirectOff = 1282,
  kReqColourAddress = 1283,
  kReqVersion = 1284,
  kReqAnsiFont = 1285,
  kReqWordPad = 1286,
  kReqReload = 1296,
  kReqReloadFlag = 1297,
  kReqRegisterWord = 1344,
  kReqDicUtility = 1347,
  kReqDocumentFeed = 1360,
  kReqCaretTip = 1361,
  kReqCaretTipContext = 1362,
  kReqPaletteShow = 1363,
  kReqTray = 1364,
  kReqGuideMode = 1365,
  kReqClickPalette = 1366,
  kReqGuideTaskBar = 1367,
  kReqTaskBar = 1368,
  kReqTaskBarEnable = 1369,
  kReqReconvert = 1376,
  kReqMenuItems = 1377,
  kReqSelectMenu = 1378,
  kReqHelpFile = 1379,
  kReqGuideTexts = 1380,
  kReqDefaultDialog = 1382,
  kReqClickPaletteEx = 1383,
  kReqPaletteBack = 1384,
  kReqGreyButtons = 1385,
  kReqCaretTipExtension = 1387,
  kReqLangBar = 1405,
  kReqSpellTip = 1392,
  kReqPaletteColour = 1393,
  kReqGradation = 1394,
  kReqHandPalette = 1389,
  kReqAbbrevPut = 1390,
  kReqStatusPosition = 1391,
  kReqNavi = 1395,
  kReqCharPalette = 1396,
  kReqDatePalette = 1406,
  kReqClearHistory = 1388,
  kReqReloadHistory = 1398,
  kReqReferenceSetUp = 1401,
  kReqNaviData = 1397,
  kReqAbbrevTool = 1400,
  kReqClearCorrect = 1402,
  kReqLearnTool = 1403,
  kReqCorrectData = 1404,
};

// Callers test lpShared first and keep i below kColourEntries. Entry 2, for instance, starts at
// 53848 + 24 = 53872.
BYTE* ColourEntry(size_t i) { return reinterpret_cast<BYTE*>(lpShared) + kColourTable + i * kColourEntryBytes; }

// The first byte lands in the lowest bits, as in a COLORREF: bytes 0x10, 0x20, 0x30 give 0x302010.
DWORD Rgb(const BYTE* rgb) { return DWORD{rgb[0]} | DWORD{rgb[1]} << 8 | DWORD{rgb[2]} << 16; }
// The reverse of Rgb; bits 24 to 31 of the value are dropped.
void PutRgb(BYTE* rgb, DWORD value) {
  rgb[0] = static_cast<BYTE>(value);
  rgb[1] = static_cast<BYTE>(value >> 8);
  rgb[2] = static_cast<BYTE>(value >> 16);
}

// Exchanges the colour table with the packet's 8-byte records: set with
// argument 0 (only the entries the palette owns: 0 to 10 and 32 to 35),
// get otherwise.
int ColourTable(QUIBCEPACKET* packet) {
  // wArg[2] is a size in bytes. A trailing partial record is ignored and the table size is the
  // ceiling: 20 bytes give 2 records, 400 bytes give 40 rather than 50.
  const size_t n = std::min<size_t>(packet->wArg[2] / kPacketColourBytes, kColourEntries);
  auto* records = static_cast<BYTE*>(packet->pArg[0]);
  if (lpShared != nullptr && records != nullptr) {
    const bool set = packet->wArg[0] == 0;
    for (size_t i = 0; i < n; ++i) {
      BYTE* record = records + i * kPacketColourBytes;
      BYTE* entry = ColourEntry(i);
      if (set) {
        // Skipped entries still use up their record, so record i belongs to entry i throughout.
        // Entries 11 to 31 and 36 to 39 keep their colours.
        if (i >= 11 && (i < 32 || i >= 36)) continue;
        const DWORD first = Rgb(record + 1), second = Rgb(record + 5), flag = record[4] != 0 ? 1 : 0;
        std::memcpy(entry, &first, 4);
        std::memcpy(entry + 4, &second, 4);
        std::memcpy(entry + 8, &flag, 4);
      } else {
        // The fields are copied out with memcpy because the table is reached by a raw byte offset,
        // not through a declared structure.
        DWORD first = 0, second = 0, flag = 0;
        std::memcpy(&first, entry, 4);
        std::memcpy(&second, entry + 4, 4);
        std::memcpy(&flag, entry + 8, 4);
        record[0] = 0;
        PutRgb(record + 1, first);
        record[4] = flag != 0 ? 1 : 0;
        PutRgb(record + 5, second);
      }
    }
    // Done once, after the whole batch has been written, so the palette colours are not refreshed
    // from a half-changed table.
    if (set) UpdatePaletteColor();
  }
  // The reply is the size of the records covered, including those a set passed over; a full table
  // gives 40 * 8 = 320.
  packet->wArg[0] = static_cast<WORD>(n * kPacketColourBytes);
  packet->wDisplayValid = 0;
  packet->wChangeBits = 0;
  return 1;
}

// Words the reload keeps or resets: the per-profile menu style and its
// suffix byte, the common block's word that asks the windows to read the
// settings again, and the engine's reference-search request.
constexpr size_t kMenuStyle = prof_setting::kMenuStatus;
constexpr size_t kSettingsRefresh = 26624;

// Copies the full SHARED_PATH_SIZE bytes, not just up to the terminator, so the target must have
// that much room. A null target is skipped, which lets a caller ask for only some of the folders.
void CopyFolder(void* target, const char* folder) {
  if (target != nullptr) std::memcpy(target, folder, SHARED_PATH_SIZE);
}

}  // namespace

// A case that returns has answered the request itself. A case that breaks reaches the engine
// context at the end, with whatever the case has already changed in the packet.
int CWinUICtrlr::CallEngineDirect(unsigned code, void* data) {
  auto* packet = static_cast<QUIBCEPACKET*>(data);
  if (packet == nullptr) return 0;
  // This is a reference into the packet: the same word carries the request in and the answer out.
  // A case that needs the asked value after writing its answer must copy it first.
  WORD& argument = packet->wArg[0];
  switch (code) {
    case kReqColourTable:
      if (packet->wArg[1] == kColourSubCode) return ColourTable(packet);
      break;
    case kReqFolders:
      if (lpShared_Common != nullptr) {
        CopyFolder(packet->pArg[0], lpShared_Common->szInstallFolder);
        CopyFolder(packet->pArg[1], lpShared_Common->szUserFolder);
        CopyFolder(packet->pArg[2], lpShared_Common->szCommonProfile);
      }
      argument = 0;
      return 1;
    case kReqDirectOn:
    case kReqDirectOff:
      // Only the flag is kept here; the request still goes on, so the engine context also learns
      // of the switch.
      if (m_pInfo != nullptr) m_pInfo->bDirectCall = code == kReqDirectOn ? 1 : 0;
      break;
    case kReqColourAddress:
      // The caller gets the address of the live table in the shared block, not a copy, so it must
      // not be used once lpShared is gone.
      packet->pArg[0] = lpShared != nullptr ? ColourEntry(0) : nullptr;
      argument = 0;
      return 1;
    case kReqVersion:
      argument = lpShared_Common != nullptr ? lpShared_Common->wVersion : 0;
      return 1;
    case kReqAnsiFont:
      // A non-zero argument reads the font, zero sets it. Setting is refused for a null pointer or
      // a character set other than 0 (ANSI_CHARSET).
      if (argument != 0) {
        if (packet->pArg[0] != nullptr) std::memcpy(packet->pArg[0], &lfwAnsiFont, sizeof lfwAnsiFont);
        argument = 0;
      } else if (packet->pArg[0] == nullptr ||
                 static_cast<const BYTE*>(packet->pArg[0])[kFontCharSet] != 0) {
        argument = QUIBCE_ARG_REFUSED;
      } else {
        // The caller must supply a whole LOGFONTW, since its full size is copied.
        std::memcpy(&lfwAnsiFont, packet->pArg[0], sizeof lfwAnsiFont);
        argument = 0;
      }
      return 1;
    case kReqWordPad: {
      // The answer is the state before the call. 0 and 1 change the flag, the query value only
      // reads it, and other values are refused with the flag untouched.
      const WORD previous = fIsWordPad != 0 ? 1 : 0;
      if (argument == 0 || argument == 1) {
        fIsWordPad = argument;
      } else if (argument != QUIBCE_ARG_QUERY) {
        argument = QUIBCE_ARG_REFUSED;
        return 1;
      }
      argument = previous;
      return 1;
    }
    case kReqReload: return ReloadSettings(packet);
    case kReqReloadFlag:
      // Only leaves a mark in the common block; the settings are not read again during this
      // request.
      if (lpShared_Common != nullptr) lpShared_Common->bReload = 1;
      return 1;
    case kReqRegisterWord:
      RegWordDialog(static_cast<HWND>(packet->pArg[2]), m_hIMC, static_cast<const WCHAR*>(packet->pArg[1]),
                    static_cast<const char*>(packet->pArg[0]), 0, nullptr, -1, 0);
      return 1;
    case kReqDicUtility:
      ShowDicUtility();  // which brings its window to the top
      argument = 0;
      return 1;
    case kReqDocumentFeed: {
      CContext* context = GetEngCtx();
      if (context == nullptr) return 0;
      // The state is read back after the change, so this request answers the new state, while the
      // palette and default-dialog requests answer the old one.
      if (argument != QUIBCE_ARG_QUERY) context->EnableDocumentFeedBack(argument != 0, *this, 1);
      argument = context->IsDocumentFeedBackEnabled() ? 1 : 0;
      return 1;
    }
    case kReqCaretTip: return SetCaretTooltipMode(packet);
    case kReqCaretTipExtension: return SetCaretTooltipModeEx(packet);
    case kReqLangBar: return SetLangBarUIMode(packet);
    case kReqCaretTipContext:
      return m_pInfo != nullptr ? PrivateValue(packet, m_pInfo->bCaretTipMode, false, kNotifyPrivate1) : 0;
    case kReqPaletteShow: {
      if (lpShared == nullptr) return 0;
      // Kept because the next line overwrites the argument with the old state. An asked value of 5
      // is stored as 1, and the notification follows the store.
      const WORD asked = argument;
      argument = static_cast<WORD>(IsPaletteShow());
      if (asked != QUIBCE_ARG_QUERY) {
        lpShared->nPaletteShow = asked != 0 ? 1 : 0;
        RaiseNotify(kNotifyPrivate3);
      }
      return 1;
    }
    case kReqTray: return SetTrayMode(packet);
    case kReqGuideMode: return SetFuncKeyGuideMode(packet);
    case kReqClickPalette: return SetClickPaletteMode(packet);
    case kReqGuideTaskBar: return SetFKGTaskBarMode(packet);
    case kReqTaskBar: return SetTaskBarMode(packet);
    case kReqTaskBarEnable:
      SetTaskBarEnable(packet);
      break;
    case kReqReconvert: {
      CContext* context = GetEngCtx();
      if (context == nullptr) return 0;
      // Only the value 1 sets the string; other values query it. The context's own result is
      // returned directly.
      if (argument == 1) return context->SetReconvertString(packet->pArg[0], *this, packet->wArg[2] != 0, 0, 1);
      return context->QueryReconvertString(packet->pArg[0], *this, 1);
    }
    case kReqMenuItems:
      // The two item pointers are passed in the reverse of their packet order, pArg[1] before
      // pArg[0].
      argument = static_cast<WORD>(GetMenuItems(argument, packet->wArg[1],
                                                static_cast<tagIMEMENUITEMINFOW*>(packet->pArg[1]),
                                                static_cast<tagIMEMENUITEMINFOW*>(packet->pArg[0]),
                                                packet->wArg[2], true));
      return 1;
    case kReqSelectMenu:
      argument = static_cast<WORD>(SelectImeMenuItem(argument, packet->wArg[1]));
      return 1;
    case kReqHelpFile: return GetHelpfileName(packet);
    case kReqGuideTexts: return GetFKGResource(packet);
    case kReqDefaultDialog: {
      if (lpShared_Common == nullptr) return 0;
      const WORD asked = argument;
      argument = static_cast<WORD>(lpShared_Common->bDispDefIME);
      if (asked != QUIBCE_ARG_QUERY) lpShared_Common->bDispDefIME = asked != 0 ? 1 : 0;
      return 1;
    }
    case kReqClickPaletteEx: return SetClickPaletteModeEx(packet);
    case kReqPaletteBack:
      SetPaletteBkMode(packet);
      break;
    case kReqGreyButtons: return SetPaletteButtonGrayout(packet);
    case kReqSpellTip: return SetSpellToolTip(packet);
    case kReqPaletteColour: return SetPaletteColor(packet);
    case kReqGradation: return SetPaletteGradationPattern(packet);
    case kReqHandPalette: return SetHandPaletteStatus(packet);
    case kReqAbbrevPut: return SetAutoAbbrevPutCtxt(packet);
    case kReqStatusPosition: {
      // The words are read as signed, so a position left of or above the primary screen survives:
      // 65526 becomes -10.
      const POINT point{static_cast<SHORT>(packet->wArg[1]), static_cast<SHORT>(packet->wArg[2])};
      if (m_pIC != nullptr) m_pIC->ptStatusWndPos = point;
      ChangeStatusWindowPosForce(&point);
      return 1;
    }
    case kReqNavi: return SetQuibNaviStatus(packet);
    case kReqCharPalette:
      // The page is the argument word (the packet's own address is no page).
      ShowCharPaletteEx(static_cast<SHORT>(argument));
      return 1;
    case kReqDatePalette: return SetDatePaletteStatus(packet);
    case kReqClearHistory: return ClearHistoryData(packet);
    case kReqReloadHistory:
      // The method's return value is dropped, as the request continues to the engine context and
      // that answer is returned. The context receives the packet with wArg[0] already set to 0.
      UpdateHistoryData(packet);
      break;
    case kReqReferenceSetUp:
      argument = lpShared_Common != nullptr ? static_cast<WORD>(lpShared_Common->dwRefSetUp) : 0;
      return 1;
    case kReqAbbrevTool: return RegAbbrevDataText(packet);
    case kReqClearCorrect: return ClearCorrectHistory(packet);
    case kReqLearnTool: return LearnWordFromText(packet);
    case kReqNaviData:
      UpdateNaviData(packet);
      break;
    case kReqCorrectData:
      UpdateCorrectHistoryData(packet);
      break;
    default:
      break;
  }
  // Reached by the cases that break. Without a context the answer is 0, even if a case above has
  // already done its part.
  CContext* context = GetEngCtx();
  if (context == nullptr) return 0;
  // The code is narrowed to 16 bits on the way in, and only the low byte of the context's answer
  // is returned.
  return static_cast<BYTE>(context->CallEngineDirect(static_cast<unsigned short>(code), packet, *this, 1));
}

// The order matters: private mode and profile choice first, then the reading, then the values to
// be kept are put back, and only then are the engine, the context and the windows told. Without
// both shared blocks it returns 0 and leaves the packet alone.
int CWinUICtrlr::ReloadSettings(QUIBCEPACKET* packet) {
  if (lpShared == nullptr || lpShared_Common == nullptr) return 0;
  // The private mode follows the setting; leaving it forgets what the
  // committed-string history held meanwhile.
  char folder[SHARED_PATH_SIZE] = {};
  // Only the success of the call counts; the folder it fills in is not used here.
  if (GetPrivateSetting(folder, sizeof folder, lpShared_Common->szUserFolder)) {
    lpShared_Common->dwPrivateSetting = 1;
  } else if (lpShared_Common->dwPrivateSetting != 0) {
    // Runs only on the change from private to normal. A reload with the mode already off leaves
    // the history as it is.
    FlushHistoryWords(lpShared_Common, lpShared);
    lpShared_Common->dwPrivateSetting = 0;
  }
  if (m_pInfo != nullptr) m_pInfo->bPrivateMode = lpShared_Common->dwPrivateSetting;
  // The query value keeps the current profile. Otherwise GetProfile writes the name straight into
  // the shared block, and nAppProfile is reset only if that succeeds. This must come before the
  // number is saved below.
  const WORD profile = packet->wArg[1];
  if (profile != QUIBCE_ARG_QUERY && GetProfile(profile, lpShared->szProfile, SHARED_PATH_SIZE, 1)) {
    lpShared->nAppProfile = 0;
  }
  // The application profile and the menu style of this process outlive
  // the reading.
  const INT kept = lpShared->nAppProfile;
  // Must be taken before ReadProfileSetting, which may replace it.
  const DWORD style = SharedField<DWORD>(lpShared, kMenuStyle);
  // The -1 is temporary: it holds during the reading and the search-mode request, until the saved
  // number is put back.
  if (fInitAppProf != 0 && kept == 0) lpShared->nAppProfile = -1;
  ReadProfileSetting();
  CContext* context = GetEngCtx();
  // Without the reference set-up, searching is turned off in both places, the shared block and the
  // engine context. The zeroed packet with wArg[0] at 0 carries that to the context.
  if (lpShared_Common->dwRefSetUp == 0) {
    lpShared->dwRefSearch = 0;
    if (context != nullptr) {
      QUIBCEPACKET search{};
      search.wArg[0] = 0;
      context->CallEngineDirect(QUIBCE_REQ_SET_DRM_SEARCH_MODE, &search, *this, 1);
    }
  }
  lpShared->nAppProfile = kept;
  // The old style returns only if both old and new are non-zero: old 2 and new 1 give 2, old 2 and
  // new 0 give 0, old 0 and new 1 give 1.
  if (style != 0 && SharedField<DWORD>(lpShared, kMenuStyle) != 0) SetSharedField<DWORD>(lpShared, kMenuStyle, style);
  // Comes after the profile number and menu style are put back, so the engine does not reload with
  // the temporary values in place.
  if (pEngine != nullptr) pEngine->ReloadProfile();
  if (context != nullptr) {
    const DWORD romajiType = SharedField<DWORD>(lpShared, prof_setting::kOpenParm + OP_ROMA_TYPE_M);
    context->SetRomajiTypeM(romajiType != 0, *this, 1);
  }
  if (fInitAppProf != 0 && kept == 0) reinterpret_cast<BYTE*>(lpShared)[prof_setting::kSuffix] = 0;
  // Written before the notification below, so a window that reacts to it already finds the request
  // to read again.
  SetSharedField<INT>(lpShared_Common, kSettingsRefresh, -1);
  if (context != nullptr) context->UpdateSetting();
  ++lpShared_Common->dw1304;
  RaiseNotify(kNotifyStatus);
  SendPropChange();
  packet->wArg[0] = 0;
  return 1;
}

// ---------------------------------------------------------------------------
// The learning tools and the history requests.

namespace {

// With the terminator this makes 260 bytes, the Windows MAX_PATH.
constexpr size_t kToolPathBytes = 259;
constexpr char kLearnTool[] = "QUIB20AL.EXE";
constexpr char kAbbrevTool[] = "QUIB20AR.EXE";
constexpr char kAbbrevToolRunning[] = "MvMtxQuib20wAREXEC";
constexpr DWORD kMapRead = 4;

// A text of the packet: absent when missing or longer than a path.
std::string PacketText(void* text) {
  // Null, empty and overlong texts all come back as an empty string, so callers cannot tell them
  // apart.
  if (text == nullptr) return std::string();
  const char* s = static_cast<const char*>(text);
  // The count stops at 260, so an unterminated text is not scanned further. A length of 259 is
  // accepted; 260 means too long.
  const size_t n = strnlen(s, kToolPathBytes + 1);
  return n > kToolPathBytes ? std::string() : std::string(s, n);
}

// The cell points to a 32-bit window value; it is not the window itself. A null cell gives 0,
// which is then passed to the tool as /HWND0.
long PacketWindow(void* cell) {
  if (cell == nullptr) return 0;
  DWORD window = 0;
  std::memcpy(&window, cell, sizeof window);
  return static_cast<long>(window);
}

}  // namespace

// The texts are placed between quotes on a command line, where a quote inside would end the text
// early and turn the rest into further switches. Bytes are compared unsigned, so those from 0x80
// up pass. An empty text passes too, so callers test a required one separately.
bool IsToolText(const std::string& text) {
  for (unsigned char c : text) {
    if (c == '"' || c < 0x20 || c == 0x7F) return false;
  }
  return true;
}

// Set 1, file C:\a.txt, no title, window 0 and mode 2 give /DSET1, /READ0"C:\a.txt", /HWND0 and
// /LRN2. The texts are not checked here: IsToolText must have accepted them.
std::vector<std::string> LearnWordArguments(int dicSet, const std::string& file, const std::string& title,
                                            long window, int mode) {
  std::vector<std::string> out{"/DSET" + std::to_string(dicSet), "/READ0\"" + file + "\""};
  if (!title.empty()) out.push_back("/TITLE\"" + title + "\"");
  out.push_back("/HWND" + std::to_string(window));
  out.push_back("/LRN" + std::to_string(mode));
  return out;
}

// Needs texts already accepted by IsToolText, like LearnWordArguments. An empty dictionary drops
// the /DAR0 switch altogether.
std::vector<std::string> RegAbbrevArguments(const std::string& file, const std::string& dictionary, long window) {
  std::vector<std::string> out{"/READ0\"" + file + "\""};
  if (!dictionary.empty()) out.push_back("/DAR0\"" + dictionary + "\"");
  out.push_back("/HWND" + std::to_string(window));
  return out;
}

// The caller's request to delete its input file afterwards is not passed
// on: the tool would delete whatever file it was named, and these files
// are the caller's, never made by the input method.
int CWinUICtrlr::LearnWordFromText(QUIBCEPACKET* packet) {
  // Failure is entered first, and only a successful launch changes it to 0. The method itself
  // returns 1 either way, so the caller must look at wArg[0].
  packet->wArg[0] = 1;
  const std::string file = PacketText(packet->pArg[0]);
  const std::string title = PacketText(packet->pArg[1]);
  // A missing file name stops the request, but a title may be empty. An overlong title also
  // arrives empty, so the tool then starts without one.
  if (file.empty() || !IsToolText(file) || !IsToolText(title)) return 1;
  const std::vector<std::string> arguments =
      LearnWordArguments(packet->wArg[2], file, title, PacketWindow(packet->pArg[2]), packet->wArg[3]);
  if (LaunchQuibProgramArgs(kLearnTool, arguments, 0, 0)) packet->wArg[0] = 0;
  return 1;
}

int CWinUICtrlr::RegAbbrevDataText(QUIBCEPACKET* packet) {
  // The answers are 2 for not started, 1 for already running and 0 for launched.
  packet->wArg[0] = 2;
  if (HANDLE running = QbOpenFileMapping(kMapRead, FALSE, kAbbrevToolRunning, TRUE)) {
    // Only the existence of the mapping matters. A handle left open would keep it alive after the
    // tool ends, and later requests would go on answering 1.
    CloseHandle(running);
    packet->wArg[0] = 1;
    return 1;
  }
  const std::string file = PacketText(packet->pArg[0]);
  const std::string dictionary = PacketText(packet->pArg[1]);
  if (file.empty() || !IsToolText(file) || !IsToolText(dictionary)) return 1;
  const std::vector<std::string> arguments = RegAbbrevArguments(file, dictionary, PacketWindow(packet->pArg[2]));
  // The launch mode is shared, so it is set to 0 only around the launch, when wArg[2] is 0, and
  // put back whether or not the launch succeeds.
  const int savedMode = lpShared != nullptr ? lpShared->nLaunchMode : 0;
  if (lpShared != nullptr && packet->wArg[2] == 0) lpShared->nLaunchMode = 0;
  if (LaunchQuibProgramArgs(kAbbrevTool, arguments, 0, 0)) packet->wArg[0] = 0;
  if (lpShared != nullptr) lpShared->nLaunchMode = savedMode;
  return 1;
}

int CWinUICtrlr::ClearHistoryData(QUIBCEPACKET*) {
  if (m_pInfo == nullptr) return 1;
  if (m_pInfo->pHistory != nullptr) m_pInfo->pHistory->FlushData();
  if (m_pInfo->navi.bNaviOn) {
    // The bit is added to changes already waiting and set before the notification, so the receiver
    // finds it there.
    m_pInfo->navi.dwChangeBits |= 1;
    RaiseNotify(kNotifyPrivate10);
  }
  return 1;
}

int CWinUICtrlr::UpdateHistoryData(QUIBCEPACKET* packet) {
  packet->wArg[0] = 0;
  if (lpShared_Common != nullptr && lpShared != nullptr) {
    // What the file holds replaces what this process kept unsaved.
    lpShared_Common->bHistoryChanged = 0;
    LoadHistoryWords(lpShared_Common, lpShared, lpShared->szUserFolder, EngFileManager());
  }
  // Follows the load, so the context takes up the words just read rather than the earlier ones.
  if (CContext* context = GetEngCtx()) context->UpdateVarazCommonData();
  return 1;
}

int CWinUICtrlr::ClearCorrectHistory(QUIBCEPACKET*) {
  // The mark is cleared before the context is told to update, so it does not find the old history
  // still marked as present.
  if (lpShared_Common != nullptr) lpShared_Common->bCorrectPresent = 0;
  if (CContext* context = GetEngCtx()) context->UpdateCorrectHistoryData();
  return 1;
}

int CWinUICtrlr::UpdateCorrectHistoryData(QUIBCEPACKET* packet) {
  packet->wArg[0] = 0;
  // The history is loaded before the context refreshes its own view of it; the other order would
  // leave the context one update behind.
  LoadCorrectHistory(nullptr, nullptr, nullptr);
  if (CContext* context = GetEngCtx()) context->UpdateCorrectHistoryData();
  return 1;
}

int CWinUICtrlr::UpdateNaviData(QUIBCEPACKET* packet) {
  packet->wArg[0] = 0;
  // Nothing is loaded here. The context is told to update first, and CallEngineDirect then hands
  // it the same request.
  if (CContext* context = GetEngCtx()) context->UpdateNaviData();
  return 1;
}
