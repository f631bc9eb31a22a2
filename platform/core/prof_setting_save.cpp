// Saving the states that the user interface marked as changed.
#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>

#include "platform/core/history_file.h"
#include "platform/core/prof_item_table.h"
#include "platform/core/prof_setting.h"
#include "platform/core/prof_setting_internal.h"
#include "platform/windows.h"

using namespace prof_setting;

// Set by SaveQuibStatus from the profile's identity; until it is 1, SaveVarAzCommonData and
// SaveDatePaletteState return without writing.
int fProfileExist = 0;
int g_bPltStausChenged = 0;

namespace {

// The mutex has to be recursive: SaveQuibStatus holds it while it calls SaveVarAzCommonData and
// SaveDatePaletteState, which lock it again.
typedef std::lock_guard<std::recursive_mutex> Guard;

// Kept from a save to the next restore of the navigation state in the
// same process, under the settings lock.
WORD g_wNaviCount1 = 0;
WORD g_wNaviCount2 = 0;

// None of these three helpers tests its block's pointer, so callers check it first.
INT CommonInt(size_t offset) { return SharedField<INT>(lpShared_Common, offset); }
void ClearCommon(size_t offset) { SetSharedField<INT>(lpShared_Common, offset, 0); }
INT SharedInt(size_t offset) { return SharedField<INT>(lpShared, offset); }

// The row count comes from the array's type, so a table can grow without a change here.
template <size_t N>
void Write(const tag_ProfItem (&table)[N]) {
  WriteProfile(table, static_cast<int>(N));
}

// A window step: when the state's changed flag is set, the block's record
// goes into the staging record, its table is written and the flag cleared.
template <typename T, size_t N>
void SaveWindow(size_t record, size_t flag, T* staging, const tag_ProfItem (&table)[N]) {
  if (!CommonInt(flag)) return;
  // The table's rows write from the staging record, which therefore has to be refreshed from the
  // block first.
  FromCommon(record, staging);
  Write(table);
  ClearCommon(flag);
}

// With processFlagCounts, a non-zero block flag or this process's own mark will do; without it the
// flag must be exactly 1, so a 2 passes only in the first case. SaveWindow still requires
// kPltChanged as well.
void SavePalette(bool processFlagCounts) {
  const INT blockFlag = SharedInt(kPaletteChanged);
  const bool changed =
      processFlagCounts ? (blockFlag != 0 || g_bPltStausChenged != 0) : blockFlag == 1;
  if (changed) SaveWindow(kPltState, kPltChanged, &PltState, g_ProfPalette);
}

void SaveCandidate() { SaveWindow(kCandState, kCandChanged, &ProCandState, g_ProfCandWnd); }
void SaveGuide() { SaveWindow(kGuideState, kGuideChanged, &GuideState, g_ProfGuideWnd); }
void SaveComment() { SaveWindow(kCommentState, kCommentChanged, &CommentState, g_ProfCommentWnd); }
void SaveClickPalette() {
  SaveWindow(kSoftkeyState, kSoftkeyChanged, &SoftkeyState, g_ProfSoftkey);
}
void SaveUsageExample() {
  SaveWindow(kYoureiStatus, kYoureiChanged, &YoureiCmntStatus, g_ProfYoureiWnd);
}
void SaveRadical() { SaveWindow(kBusyuStatus, kBusyuChanged, &BusyuWndStatus, g_ProfBusyuWnd); }
void SaveExplanation() {
  SaveWindow(kExplainStatus, kExplainChanged, &ExplainWndStatus, g_ProfExplainWnd);
}
void SaveIncremental() { SaveWindow(kIncreStatus, kIncreChanged, &IncreWndStatus, g_ProfIncreWnd); }

// The handwriting pad's font name is written from its record.
void SaveHandwriting() {
  if (!CommonInt(kTegakiChanged)) return;
  FromCommon(kTegakiStatus, &TegakiStatus);
  FreeProfText(&lpszTegakiResultFontFace);
  // Stops one byte short of the field's size, so a name that fills the field without a terminator
  // is cut rather than read past its end.
  const size_t n = strnlen(TegakiStatus.szFont, sizeof TegakiStatus.szFont - 1);
  lpszTegakiResultFontFace = new (std::nothrow) char[n + 1];
  if (lpszTegakiResultFontFace) {
    std::memcpy(lpszTegakiResultFontFace, TegakiStatus.szFont, n);
    lpszTegakiResultFontFace[n] = 0;
  }
  Write(g_ProfTegaki);
  FreeProfText(&lpszTegakiResultFontFace);
  ClearCommon(kTegakiChanged);
}

void SaveTextPalette() {
  if (!CommonInt(kTpChanged)) return;
  nTpSendMode = CommonInt(kTpSendMode);
  nTpFontMode = CommonInt(kTpFontSize);
  Write(g_ProfTpPalette);
  ClearCommon(kTpChanged);
}

void SaveHistoryFiles() {
  // The desktop saves the history files of its user folder (the history
  // words through the engine, ce/history_words.h); here, without a folder,
  // there is nothing to save.
  SaveCorrectHistory(nullptr, nullptr, nullptr);
}

void SaveDefaultImeConfirmation() {
  if (!CommonInt(kDispDefIMEChanged)) return;
  bDispDefIME = CommonInt(kDispDefIME);
  WriteProfItem(&g_ProfDispDefIME[0]);
  ClearCommon(kDispDefIMEChanged);
}

// The record and both counters are taken over at every call, since RestoreNaviState hands the
// counters back later; the flags, one in each block, decide only whether the table is written.
void SaveNavigation() {
  FromCommon(kNaviState, &NaviState);
  g_wNaviCount1 = SharedField<WORD>(lpShared, kNaviCount1);
  g_wNaviCount2 = SharedField<WORD>(lpShared, kNaviCount2);
  if (SharedInt(kNaviChanged) || CommonInt(kNaviStateChanged)) Write(g_ProfNavi);
  SetSharedField<INT>(lpShared, kNaviChanged, 0);
  ClearCommon(kNaviStateChanged);
}

void SaveMenuStatus() {
  // Unlike the window flags, this flag and its value live in lpShared.
  if (!SharedInt(kMenuChanged)) return;
  nMenuStatus = SharedInt(kMenuStatus);
  WriteProfItem(&g_ProfMenuStatus[0]);
  SetSharedField<INT>(lpShared, kMenuChanged, 0);
}

// Only the two cursor-position keys of the profile options are written.
void SaveCursorMode() {
  if (!SharedInt(kCursorModeChanged)) return;
  for (size_t offset : {size_t{PROF_CURSOR_MODE}, size_t{PROF_CURSOR_MODE_DETAIL}}) {
    std::memcpy(Prof + offset, reinterpret_cast<BYTE*>(lpShared) + kProfCopy + offset, 4);
    for (const tag_ProfItem& item : g_ProfMain) {
      // Rows are matched by the address they write from, so the option goes out under whichever
      // key g_ProfMain binds to it.
      if (item.target == Prof + offset) WriteProfItem(&item);
    }
  }
  SetSharedField<INT>(lpShared, kCursorModeChanged, 0);
}

// A number of a packed date or time format, or nothing for 255.
void AppendNumber(char* text, size_t size, unsigned value) {
  if (value == 0xFF) return;
  const size_t n = std::strlen(text);
  // Appends at the end of the text, within the space left: "5/" and 2 give "5/2".
  std::snprintf(text + n, size - n, "%u", value);
}

// The caller owns the copy and releases it with FreeProfText; the result is null when memory runs
// out.
char* NewText(const char* text) {
  const size_t n = std::strlen(text);
  char* copy = new (std::nothrow) char[n + 1];
  if (copy) std::memcpy(copy, text, n + 1);
  return copy;
}

}  // namespace

namespace prof_setting {

WORD& NaviCount1() { return g_wNaviCount1; }
WORD& NaviCount2() { return g_wNaviCount2; }

}  // namespace prof_setting

void SaveVarAzCommonData() {
  Guard guard(Lock());
  if (fProfileExist != 1 || !lpShared_Common || !CommonInt(kVarAzChanged)) return;
  ZenHanGakuStateIni = CommonInt(kVarAzFlags);
  const char* learned = reinterpret_cast<const char*>(CommonBytes() + kVarAzText);
  // Measured over the whole field rather than up to the text limit, so that an overlong text is
  // noticed and not cut.
  const size_t length = strnlen(learned, sizeof lpShared_Common->ZnhnLrnKigo);
  FreeProfText(&lpszGakushuStatus);
  // Quoted, so that blanks at its ends survive the profile call; a text
  // too long for its field is written empty.
  if (length <= kVarAzTextSize) {
    // Room for the text, two quotes and the terminator: 40 bytes of text need 43.
    lpszGakushuStatus = new (std::nothrow) char[length + 3];
    if (lpszGakushuStatus) {
      lpszGakushuStatus[0] = '"';
      std::memcpy(lpszGakushuStatus + 1, learned, length);
      lpszGakushuStatus[length + 1] = '"';
      lpszGakushuStatus[length + 2] = 0;
    }
  }
  AddrGakuStateIni = CommonBytes()[kVarAzAddress];
  Write(g_ProfVarAz);
  FreeProfText(&lpszGakushuStatus);
  ClearCommon(kVarAzChanged);
}

void SaveDatePaletteState() {
  Guard guard(Lock());
  if (fProfileExist != 1 || !lpShared_Common) return;
  // The record and both texts are prepared at every call; the flag decides only about the write.
  FromCommon(kDatePalette, &DatePaletteState);
  const unsigned date = static_cast<unsigned>(DatePaletteState.nDateFormat);
  const unsigned time = static_cast<unsigned>(DatePaletteState.nTimeFormat);
  // The longest text built here is "254/254/", since 255 is left out.
  char text[32] = "";
  // The date's numbers are in bits 16 to 23 and 8 to 15: 0x000502FF gives "5/2/".
  AppendNumber(text, sizeof text, date >> 16 & 0xFF);
  std::strcat(text, "/");
  AppendNumber(text, sizeof text, date >> 8 & 0xFF);
  std::strcat(text, "/");
  FreeProfText(&g_pszDpDateFormat);
  g_pszDpDateFormat = NewText(text);
  std::strcpy(text, "//");
  // The time uses just the low byte: 0x00FFFF03 gives "//3".
  AppendNumber(text, sizeof text, time & 0xFF);
  FreeProfText(&g_pszDpTimeFormat);
  g_pszDpTimeFormat = NewText(text);
  if (CommonInt(kDatePaletteChanged)) Write(g_ProfDatePalette);
  FreeProfText(&g_pszDpDateFormat);
  FreeProfText(&g_pszDpTimeFormat);
  ClearCommon(kDatePaletteChanged);
}

// Checks the profile's identity afresh at each call, then runs the steps that the argument
// selects: 0 takes the full set, 1 leaves out the guide, comment, usage example, radical,
// explanation and incremental windows, and 2 is shorter still and ignores this process's palette
// mark. The result is 0 in every case, so it does not tell whether anything was saved.
int SaveQuibStatus(int when) {
  Guard guard(Lock());
  char id[7] = "";
  // Four characters and a terminator fit, so a stored 12.00 arrives as 12.0, the form the
  // comparison below expects.
  char version[5] = "";
  if (lpShared) {
    GetPrivateProfileString("環境", "IDCode", "", id, sizeof id, lpShared->szProfile);
    GetPrivateProfileString("環境", "Version", "", version, sizeof version, lpShared->szProfile);
  }
  fProfileExist = std::strncmp(id, "QUIB", 4) == 0 && std::strncmp(version, "12.0", 4) == 0;
  // Without lpShared the code is not read and the match fails, so past this line both blocks
  // exist, as the step functions need.
  if (!fProfileExist || !lpShared_Common) return 0;
  switch (when) {
    case 0:
      SavePalette(true);
      SaveVarAzCommonData();
      SaveCandidate();
      SaveGuide();
      SaveComment();
      SaveClickPalette();
      SaveHandwriting();
      SaveUsageExample();
      SaveRadical();
      SaveExplanation();
      SaveIncremental();
      SaveTextPalette();
      SaveHistoryFiles();
      SaveDefaultImeConfirmation();
      SaveNavigation();
      SaveMenuStatus();
      SaveCursorMode();
      SaveDatePaletteState();
      break;
    case 1:
      SavePalette(true);
      SaveVarAzCommonData();
      SaveCandidate();
      SaveClickPalette();
      SaveHandwriting();
      SaveHistoryFiles();
      SaveDefaultImeConfirmation();
      SaveTextPalette();
      SaveNavigation();
      SaveMenuStatus();
      SaveCursorMode();
      SaveDatePaletteState();
      break;
    case 2:
      SavePalette(false);
      SaveClickPalette();
      SaveHandwriting();
      SaveNavigation();
      SaveHistoryFiles();
      SaveCursorMode();
      SaveDatePaletteState();
      break;
    default:
      break;
  }
  return 0;
}

namespace {

// Zero leaves an earlier mark standing; the matching save step clears it. Without a common block
// the mark is dropped.
void MarkChanged(int changed, size_t flag) {
  if (changed && lpShared_Common) SetSharedField<INT>(lpShared_Common, flag, 1);
}

}  // namespace

void CheckPaletteStateChanged(int changed) {
  if (!changed) return;
  Guard guard(Lock());
  // SaveWindow looks at the block's flag and SavePalette at the process's mark, so a change sets
  // both.
  MarkChanged(changed, kPltChanged);
  g_bPltStausChenged = 1;
}

void CheckCandStateChanged(int changed) { MarkChanged(changed, kCandChanged); }
void CheckGuideStateChanged(int changed) { MarkChanged(changed, kGuideChanged); }
void CheckCommentStateChanged(int changed) { MarkChanged(changed, kCommentChanged); }
void CheckYoureiCmntStatusChanged(int changed) { MarkChanged(changed, kYoureiChanged); }
void CheckBusyuWndStatusChanged(int changed) { MarkChanged(changed, kBusyuChanged); }
void CheckExplainWndStatusChanged(int changed) { MarkChanged(changed, kExplainChanged); }
void CheckIncreWndStatusChanged(int changed) { MarkChanged(changed, kIncreChanged); }
