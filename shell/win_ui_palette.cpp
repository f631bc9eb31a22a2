// The controller's handlers of the palette, function-key guide, task-bar,
// tray and help requests an application or tool sends: each answers the
// current value and, unless asked only to read (-1), stores the new one and
// tells the windows that show it.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "ce/soto/if.h"
#include "platform/core/launch.h"
#include "platform/core/prof_item_table.h"
#include "platform/core/shared_data.h"
#include "platform/core/system_query.h"
#include "platform/win_api.h"
#include "platform/winnls.h"
#include "shell/ime_menu.h"
#include "shell/request_locks.h"
#include "shell/ui_services.h"
#include "shell/win_ui_ctrlr.h"
#include "shell/win_ui_palette.h"
#include "common/quibce_protocol.h"

namespace {

// A request value in the side word, while kNoSide marks an empty saved side. A saved side is a
// full DWORD, so the two cannot be confused.
constexpr WORD kRestoreSide = 0x8000;
constexpr DWORD kNoSide = static_cast<DWORD>(-1);
constexpr DWORD kDefaultSide = 3;
constexpr char kHelpFile[] = "QUIB20W.CHM>Main";
constexpr size_t kCandTitleBytes = 16;
constexpr size_t kFKGSets = 7;
// Must cover the four groups of kFKGKeys keys each, since GetFKGResource indexes the codes by
// group * kFKGKeys + key.
constexpr size_t kFKGCodes = 60;
// One record holds the key DWORD at byte 0 and, from byte 8, room for 16 WCHARs: 8 + 32 = 40.
constexpr size_t kFKGRecordBytes = 40;
constexpr UINT kFKGStringBase = 2000;
constexpr DWORD kFKGFirstKey = 289;
constexpr DWORD kFKGHasText = 0x80000000u;
// Indexed by group; the last entry is the second and third combined. The bits lie above the key
// numbers, so they can be joined with OR.
constexpr DWORD kFKGGroupBits[4] = {0, 0x400, 0x1000, 0x1400};
constexpr DWORD kUIDatePalette = 34;
constexpr DWORD kUINavi = 31;

char szWorkCandTitle[kCandTitleBytes + 1];
char szWorkImeFileName[kCandTitleBytes + 1];

// Returns a reference into the packet, so writing the answer destroys the request. The handlers
// copy the asked value before they answer.
WORD& Argument(QUIBCEPACKET* packet) { return packet->wArg[0]; }

void SetTitle(char* title, const char* text) {
  // Clears one byte more than strncpy may fill, which keeps a NUL behind a title of 16 bytes or
  // longer. A null text leaves the title empty.
  std::memset(title, 0, kCandTitleBytes + 1);
  if (text != nullptr) std::strncpy(title, text, kCandTitleBytes);
}

// Docking of one window in the task bar: its mode, side and saved side.
struct Dock {
  // These are references to the controller's own fields, so DockRequest changes the shared state
  // directly.
  DWORD& docked;
  DWORD& side;
  DWORD& saved;
};

}  // namespace

// The caller provides room for 60 codes and keeps `set` below 7. Sets 0 and 1 are copied as they
// stand, so set 1 at position 5 reads rows[65].
void FKGSetCodes(const WORD* rows, WORD set, WORD* codes) {
  for (size_t i = 0; i < kFKGCodes; ++i) {
    if (set < 2) {
      codes[i] = rows[set * kFKGCodes + i];
      continue;
    }
    // Sets 2 to 6 are shown as one: a position keeps its text only where
    // they all agree.
    const WORD first = rows[2 * kFKGCodes + i];
    bool same = true;
    for (size_t s = 3; s < kFKGSets; ++s) same = same && rows[s * kFKGCodes + i] == first;
    // 0xFFFF marks a position without a common text, and GetFKGResource loads no string for it.
    // Position 0 is compared across rows 120, 180, 240, 300 and 360.
    codes[i] = same ? first : 0xFFFF;
  }
}

const char* CandTitleForTest() { return szWorkCandTitle; }

void CWinUICtrlr::SetCandTitle(const char* title) { SetTitle(szWorkCandTitle, title); }
void CWinUICtrlr::SetImeFileName(const char* name) { SetTitle(szWorkImeFileName, name); }

DWORD CWinUICtrlr::GetMenuItems(DWORD flags, DWORD type, tagIMEMENUITEMINFOW* items, tagIMEMENUITEMINFOW* parent,
                                DWORD size, bool unicode) {
  return GetImeMenuItems(m_hIMC, m_pInfo, flags, type, items, parent, size, unicode);
}

// Only records the chosen index and raises the notice. The second argument is ignored, and the
// result is 1 even without m_pInfo.
int CWinUICtrlr::SelectImeMenuItem(DWORD index, DWORD) {
  if (m_pInfo != nullptr) m_pInfo->nMenuRequest = index;
  RaiseNotify(kNotifyPrivate2);
  return 1;
}

void CWinUICtrlr::SetTrayMode(int mode) {
  if (m_pInfo == nullptr) return;
  m_pInfo->dwTrayMode = static_cast<DWORD>(mode);
  RaiseNotify(kNotifyPrivate3);
}

// A private word read and then, unless only read, stored (as 0/1 when
// `flag`), with a notice.
int CWinUICtrlr::PrivateValue(QUIBCEPACKET* packet, DWORD& field, bool flag, DWORD notice) {
  // `field` is a reference into the controller's info, so callers check m_pInfo before calling.
  // The answer is the low 16 bits of the old value, and it is written for a query and a change
  // alike.
  WORD& argument = Argument(packet);
  const WORD asked = argument;
  argument = static_cast<WORD>(field);
  if (asked == QUIBCE_ARG_QUERY) return 1;
  field = flag ? (asked != 0 ? 1 : 0) : asked;
  RaiseNotify(notice);
  return 1;
}

int CWinUICtrlr::SetTrayMode(QUIBCEPACKET* packet) {
  if (m_pInfo == nullptr) return 0;
  WORD& argument = Argument(packet);
  const WORD asked = argument;
  argument = static_cast<WORD>(m_pInfo->dwTrayMode);
  // An int argument selects the other SetTrayMode, which stores the value and raises the notice.
  // The caller's value is reduced to 0 or 1 first.
  if (asked != QUIBCE_ARG_QUERY) SetTrayMode(asked != 0 ? 1 : 0);
  return 1;
}

int CWinUICtrlr::SetClickPaletteMode(QUIBCEPACKET* packet) {
  if (m_pInfo == nullptr) return 0;
  // Copied before PrivateValue replaces the argument with the old mode; otherwise the test below
  // would look at the answer.
  const WORD asked = Argument(packet);
  PrivateValue(packet, m_pInfo->dwClickPaletteMode, true, kNotifyPrivate3);
  // The plain form carries no submode, so a change resets it to -1, while a query leaves it alone.
  if (asked != QUIBCE_ARG_QUERY) m_pInfo->dwClickPaletteSubMode = static_cast<DWORD>(-1);
  return 1;
}

int CWinUICtrlr::SetClickPaletteModeEx(QUIBCEPACKET* packet) {
  if (m_pInfo == nullptr) return 0;
  const WORD asked = Argument(packet);
  PrivateValue(packet, m_pInfo->dwClickPaletteMode, true, kNotifyPrivate3);
  // The mode keeps only 0 or 1, and the submode keeps the value as asked: 3 gives mode 1 and
  // submode 3.
  if (asked != QUIBCE_ARG_QUERY) m_pInfo->dwClickPaletteSubMode = asked;
  return 1;
}

int CWinUICtrlr::SetAutoAbbrevPutCtxt(QUIBCEPACKET* packet) {
  if (m_pInfo == nullptr) return 0;
  // Stores the word as it was asked, not as 0 or 1, and passes 0 as the notice.
  return PrivateValue(packet, m_pInfo->dwClickPalettePut, false, 0);
}

int CWinUICtrlr::SetHandPaletteStatus(QUIBCEPACKET* packet) {
  if (m_pInfo == nullptr) return 0;
  WORD& argument = Argument(packet);
  const WORD asked = argument;
  // Folds two fields into one answer: 0 when the kind is 0, otherwise 2 or 1 depending on the
  // state.
  argument = m_pInfo->bTegakiKind == 0 ? 0 : m_pInfo->bTegakiState != 0 ? 2 : 1;
  if (asked == QUIBCE_ARG_QUERY) return 1;
  m_pInfo->bTegakiKind = asked != 0 ? 1 : 0;
  // Switching off leaves the state untouched. Asking for 2 sets kind and state to 1, and a later 0
  // clears the kind only.
  if (asked != 0) m_pInfo->bTegakiState = asked == 2 ? 1 : 0;
  RaiseNotify(kNotifyPrivate3);
  return 1;
}

int CWinUICtrlr::SetQuibNaviStatus(QUIBCEPACKET* packet) {
  if (m_pInfo == nullptr) return 0;
  WORD& argument = Argument(packet);
  const WORD asked = argument;
  // The answer comes from bNaviOn, but a change is written to dwNaviFlag and passed on with
  // RequestSpecialUI, so the two fields may differ for a while.
  argument = static_cast<WORD>(m_pInfo->navi.bNaviOn);
  if (asked == QUIBCE_ARG_QUERY) return 1;
  m_pInfo->navi.dwNaviFlag = asked != 0 ? 1 : 0;
  RequestSpecialUI(kUINavi);
  return 1;
}

int CWinUICtrlr::SetDatePaletteStatus(QUIBCEPACKET* packet) {
  if (m_pInfo == nullptr) return 0;
  WORD& argument = Argument(packet);
  const WORD asked = argument;
  argument = static_cast<WORD>(m_pInfo->dwDatePaletteStatus);
  // Requests the window only when the asked status differs from the current one. The status field
  // itself is not written here, so repeating a request before it changes asks again.
  if (asked != QUIBCE_ARG_QUERY && asked != static_cast<WORD>(m_pInfo->dwDatePaletteStatus)) RequestSpecialUI(kUIDatePalette);
  return 1;
}

// ---------------------------------------------------------------------------
// Function-key guide and task-bar docking.

int CWinUICtrlr::SetFuncKeyGuideMode(QUIBCEPACKET* packet) { return SetFuncKeyGuide(packet, false); }

int CWinUICtrlr::SetFuncKeyGuideModeContext(QUIBCEPACKET* packet) { return SetFuncKeyGuide(packet, true); }

int CWinUICtrlr::SetFuncKeyGuide(QUIBCEPACKET* packet, bool flagFollowsMode) {
  if (m_pInfo == nullptr) return 0;
  WORD& argument = Argument(packet);
  const WORD asked = argument;
  const bool open = m_pIC != nullptr && m_pIC->fOpen;
  // With neither the palette shown nor the input context open, the request is answered with 0 and
  // nothing is stored, even for a change.
  if (!IsPaletteShow() && !open) {
    argument = 0;
    return 1;
  }
  // The mode is reported only while the flag is on; a guide whose flag is off reads as 0 whatever
  // its stored mode.
  argument = static_cast<WORD>(m_pInfo->bFKGuideFlag ? m_pInfo->bFKGuideMode : 0);
  if (asked == QUIBCE_ARG_QUERY) return 1;
  m_pInfo->bFKGuideMode = asked != 0 ? 1 : 0;
  // The context's form turns the guide off with the mode; the general form
  // only ever turns it on.
  if (flagFollowsMode || m_pInfo->bFKGuideMode == 1) m_pInfo->bFKGuideFlag = m_pInfo->bFKGuideMode;
  RaiseNotify(kNotifyPrivate3);
  return 1;
}

namespace {

// One window's docking request; false when nothing more is to be done.
bool DockRequest(QUIBCEPACKET* packet, const Dock& dock, DWORD enabled) {
  WORD& argument = packet->wArg[0];
  WORD& sideWord = packet->wArg[1];
  // Three states: -1 only reads, 0 undocks, and any other value docks.
  int on = argument == QUIBCE_ARG_QUERY ? -1 : argument;
  DWORD side = sideWord;
  // The restore value in the side word overrides the argument, even a query. A window docked at
  // side 1 and then undocked has 1 saved; the next restore docks it there again, and the one after
  // undocks it with side 3.
  if (side == kRestoreSide) {
    if (dock.saved != kNoSide) {
      on = 1;
      side = dock.saved;
    } else {
      on = 0;
      side = kDefaultSide;
    }
  }
  // While docking is disabled, only an undock request gets through. A query is answered with -1 as
  // well, and the side word is left as it came.
  if (enabled == 0 && on != 0) {
    argument = QUIBCE_ARG_QUERY;
    return false;
  }
  // Old values are answered only now, because both words had to be read as the request first.
  argument = static_cast<WORD>(dock.docked);
  sideWord = static_cast<WORD>(dock.side);
  if (on == -1) return false;
  // Must come before docked and side change, since it keeps the side being left. If the window was
  // not docked, the saved side becomes empty.
  dock.saved = dock.docked ? dock.side : kNoSide;
  dock.docked = on != 0 ? 1 : 0;
  // Sides above 3 are ignored and the former side stays, while the docking itself still takes
  // effect.
  if (side <= 3) dock.side = side;
  return true;
}

}  // namespace

int CWinUICtrlr::SetTaskBarMode(QUIBCEPACKET* packet) {
  if (m_pInfo == nullptr) return 0;
  // The temporary Dock binds the status window's fields and the first saved side. The guide uses
  // its own fields and the second, but both share one enable switch.
  if (DockRequest(packet, {m_pInfo->bStatusTaskBar, m_pInfo->dwStatusTaskBarEdge, m_pInfo->adwSavedTaskBarEdge[0]},
                  m_pInfo->bTaskBarEnable)) {
    RaiseNotify(kNotifyPrivate3);
  }
  return 1;
}

int CWinUICtrlr::SetFKGTaskBarMode(QUIBCEPACKET* packet) {
  if (m_pInfo == nullptr) return 0;
  if (DockRequest(packet, {m_pInfo->bGuideTaskBar, m_pInfo->dwGuideTaskBarEdge, m_pInfo->adwSavedTaskBarEdge[1]},
                  m_pInfo->bTaskBarEnable)) {
    RaiseNotify(kNotifyPrivate3);
  }
  return 1;
}

int CWinUICtrlr::SetTaskBarEnable(QUIBCEPACKET* packet) {
  if (m_pInfo == nullptr) return 0;
  WORD& argument = Argument(packet);
  const WORD asked = argument;
  argument = static_cast<WORD>(m_pInfo->bTaskBarEnable);
  if (asked == QUIBCE_ARG_QUERY) return 1;
  m_pInfo->bTaskBarEnable = asked != 0 ? 1 : 0;
  // Noted before the fields are cleared, so the notice goes out only if a window really was
  // docked. Enabling undocks both windows just as disabling does, and the saved sides are kept.
  const bool wasDocked = m_pInfo->bStatusTaskBar != 0 || m_pInfo->bGuideTaskBar != 0;
  m_pInfo->bStatusTaskBar = m_pInfo->bGuideTaskBar = 0;
  if (wasDocked) RaiseNotify(kNotifyPrivate3);
  return 1;
}

// ---------------------------------------------------------------------------
// Help file and function-key guide texts.

int CWinUICtrlr::GetImeHelpfileName(void* out, int wide) {
  if (out == nullptr) return 1;
  std::unique_ptr<char[]> path(MakeFullPathToQuibDir(kHelpFile));
  // Without a path the caller still gets a terminated, empty string.
  const char* text = path ? path.get() : "";
  if (wide == 0) {
    std::strcpy(static_cast<char*>(out), text);
    return 1;
  }
  // The length of -1 converts the NUL too. The wide buffer must hold MAX_PATH units, the limit
  // given here; if the conversion fails, the next line leaves an empty string.
  const int units = MultiByteToWideChar(0, 0, text, -1, static_cast<WCHAR*>(out), MAX_PATH);
  if (units <= 0) static_cast<WCHAR*>(out)[0] = 0;
  return 1;
}

int CWinUICtrlr::GetHelpfileName(QUIBCEPACKET* packet) {
  if (packet->pArg[0] != nullptr) GetImeHelpfileName(packet->pArg[0], 1);
  return 1;
}

int CWinUICtrlr::GetFKGResource(QUIBCEPACKET* packet) {
  WORD& argument = Argument(packet);
  const WORD set = argument;
  // The set number is checked before it is used as an index into the rows. The refusal shows both
  // in the argument and in the result of -1.
  if (m_pInfo == nullptr || m_pInfo->pFuncKeyRows == nullptr || set >= kFKGSets) {
    argument = QUIBCE_ARG_REFUSED;
    return -1;
  }
  WORD codes[kFKGCodes];
  FKGSetCodes(static_cast<const WORD*>(m_pInfo->pFuncKeyRows), set, codes);
  auto* out = static_cast<BYTE*>(packet->pArg[0]);
  // A null buffer skips the filling but still counts as success. Otherwise the caller provides 4 *
  // kFKGKeys records of 40 bytes.
  for (size_t g = 0; out != nullptr && g < 4; ++g) {
    for (size_t k = 0; k < kFKGKeys; ++k) {
      BYTE* record = out + (g * kFKGKeys + k) * kFKGRecordBytes;
      std::memset(record, 0, kFKGRecordBytes);
      // Keys count up from 289 within each group. The third key of the second group is 291 |
      // 0x400, that is 0x523.
      DWORD key = (kFKGFirstKey + static_cast<DWORD>(k)) | kFKGGroupBits[g];
      const WORD code = codes[g * kFKGKeys + k];
      if (code != 0xFFFF) {
        char text[64] = {};
        if (LoadString(nullptr, kFKGStringBase + code, text, sizeof text) > 0) {
          WCHAR wide[64] = {};
          const int units = MultiByteToWideChar(0, 0, text, -1, wide, 64);
          if (units > 0) {
            auto* target = reinterpret_cast<WCHAR*>(record + 8);
            // units includes the NUL, so one is taken off. At most 15 units are copied into the
            // room for 16, and the zeroed record supplies the terminator.
            const size_t n = std::min<size_t>(static_cast<size_t>(units - 1), 15);
            std::memcpy(target, wide, n * sizeof(WCHAR));
            if (n != 0) key |= kFKGHasText;
          }
        }
      }
      // Written last, because the text bit is known only after the string was loaded. Positions
      // without text still get their key number.
      std::memcpy(record, &key, sizeof key);
    }
  }
  argument = 0;
  return 0;
}

// ---------------------------------------------------------------------------
// Palette settings of the profile: kept in the per-profile block's settings
// record and in this process's copy of it, which the windows read.

namespace {

constexpr size_t kProfRecord = 1280;  // the settings record in the per-profile block
constexpr size_t kProfPaletteBack = 392;
constexpr size_t kProfGreyButtons = 396;
constexpr size_t kProfGradation = 452;
// The order matches pArg[0] to pArg[2] in SetPaletteColor, which uses one index for both.
constexpr size_t kProfColours[3] = {456, 460, 464};  // background 1 and 2, text
constexpr size_t kProfSpellTip = 468;
constexpr size_t kProfCaretModeTip = 364;

// Reads this process's copy only; SetProfWord writes the copy and the per-profile block so that
// the two agree.
DWORD ProfWord(size_t offset) { return SharedField<DWORD>(Prof, offset); }

void SetProfWord(size_t offset, DWORD value) {
  SetSharedField<DWORD>(Prof, offset, value);
  // The same offset counts from the start of the record, which lies 1280 bytes into the block: the
  // spell tip at 468 is at 1748 there. Without the block only the copy changes.
  if (lpShared != nullptr) SetSharedField<DWORD>(lpShared, kProfRecord + offset, value);
}

// A changed caret-tip setting is marked in the per-profile block; the
// user-interface window hands the shared settings on when it sees the mark.
void MarkSettingsChanged(DWORD before, DWORD after) {
  if (before != after && lpShared != nullptr) lpShared->bSettingsChanged = 1;
}

}  // namespace

// The counterpart of PrivateValue for settings in the profile record, addressed by byte offset.
// The old value is answered before the new one is stored.
int CWinUICtrlr::ProfileValue(QUIBCEPACKET* packet, size_t offset, bool flag, DWORD notice) {
  WORD& argument = Argument(packet);
  const WORD asked = argument;
  argument = static_cast<WORD>(ProfWord(offset));
  if (asked == QUIBCE_ARG_QUERY) return 1;
  SetProfWord(offset, flag ? (asked != 0 ? 1 : 0) : asked);
  RaiseNotify(notice);
  return 1;
}

int CWinUICtrlr::SetPaletteBkMode(QUIBCEPACKET* packet) { return ProfileValue(packet, kProfPaletteBack, false); }
int CWinUICtrlr::SetPaletteButtonGrayout(QUIBCEPACKET* packet) {
  return ProfileValue(packet, kProfGreyButtons, true);
}
int CWinUICtrlr::SetPaletteGradationPattern(QUIBCEPACKET* packet) {
  return ProfileValue(packet, kProfGradation, false);
}
int CWinUICtrlr::SetSpellToolTip(QUIBCEPACKET* packet) { return ProfileValue(packet, kProfSpellTip, true); }
int CWinUICtrlr::SetCaretTooltipMode(QUIBCEPACKET* packet) {
  // Read before ProfileValue may store a new value. After a query both readings are equal, so no
  // mark is set.
  const DWORD before = ProfWord(kProfCaretModeTip);
  const int answer = ProfileValue(packet, kProfCaretModeTip, false, kNotifyPrivate1);
  MarkSettingsChanged(before, ProfWord(kProfCaretModeTip));
  return answer;
}

int CWinUICtrlr::SetCaretTooltipModeEx(QUIBCEPACKET* packet) {
  if (lpShared_Common == nullptr) return 0;
  WORD& argument = Argument(packet);
  const WORD asked = argument;
  argument = static_cast<WORD>(SharedField<DWORD>(lpShared_Common, kCaretTipExtension));
  if (asked == QUIBCE_ARG_QUERY) return 1;
  SetSharedField<DWORD>(lpShared_Common, kCaretTipExtension, asked != 0 ? 1 : 0);
  // `argument` already holds the old value as the answer, so it serves as the "before" side of the
  // comparison.
  MarkSettingsChanged(argument, asked != 0 ? 1 : 0);
  RaiseNotify(kNotifyPrivate3);
  return 1;
}

int CWinUICtrlr::SetLangBarUIMode(QUIBCEPACKET* packet) {
  WORD& argument = Argument(packet);
  const WORD asked = argument;
  argument = static_cast<WORD>(IsLangBarUIMode());
  // A query ends here, before the mode, the tray icon or any window is touched.
  if (asked == QUIBCE_ARG_QUERY) return 1;
  ::SetLangBarUIMode(asked != 0 ? 1 : 0);
  // No tray icon to remove is not an error here.
  if (asked == 1 && hWndNotifyParent != nullptr) DeleteTrayIcon(hWndNotifyParent);
  RaiseNotify(0, kNotify2LangBar);
  return 1;
}

int CWinUICtrlr::SetPaletteColor(QUIBCEPACKET* packet) {
  // Has to be read before the next line clears the argument for the answer.
  const bool read = Argument(packet) == QUIBCE_ARG_QUERY;
  Argument(packet) = 0;
  for (size_t i = 0; i < 3; ++i) {
    auto* cell = static_cast<DWORD*>(packet->pArg[i]);
    // A null pointer skips that colour, so a caller can read or set just one of the three.
    if (cell == nullptr) continue;
    if (read) {
      *cell = ProfWord(kProfColours[i]);
    } else {
      // Colours travel as whole DWORDs through the caller's cells, since a packet argument holds
      // only 16 bits.
      SetProfWord(kProfColours[i], *cell);
    }
  }
  // One notice after the loop covers all the colours, so the windows are told once they are all
  // stored.
  if (!read) RaiseNotify(kNotifyPrivate3);
  return 1;
}
