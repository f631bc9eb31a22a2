// CLocalContext: life, keys, modes, pass-through requests, the reading of a
// text and the extension contexts.
#include "shell/local_context.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

#include "platform/cm_dlopen.h"
#include "platform/core/app_detect.h"
#include "platform/core/key_event.h"
#include "platform/core/shared_data.h"
#include "platform/win_api.h"
#include "shell/eng.h"
#include "shell/local_engine.h"
#include "shell/quib_dialog.h"
#include "shell/reconv_lib.h"
#include "platform/core/dual_string.h"
#include "shell/ui_info.h"
#include "shell/ui_services.h"
#include "shell/win_ui_ctrlr.h"
#include "shell/ui_ctrlr.h"
#include "common/fkey_assign.h"

namespace {

constexpr WORD kKanaLockBit = QUIBCE_KEY_CAPS_LOCK;
// Bounds the row taken from m_nInputStatus: rows 0 to 12 exist, and a status outside them matches
// no key.
constexpr int kKeyTableRows = 13;
constexpr int kEscapeExtContext = 2112;  // the private escape that names the notify window
constexpr char kExtChangeMessage[] = "Quib Message for ExtContext Change";

// Request 1381, the reading of a text: the shell answers it with the
// reading-list module; the engine has no handler for it.
constexpr unsigned short kReqReadingOfText = 1381;
// The two limits on what ReadingOfText writes through the caller's pointers: this many bytes of
// reading and kMaxTableBytes for each table. A caller's buffers must have that room.
constexpr size_t kMaxTextReadingBytes = 1024;
constexpr size_t kMaxTableBytes = 512;

// Makes a zeroed packet on the heap, or null when memory is short. The nothrow form turns
// exhaustion into a null that each caller checks and answers with 0, so no exception leaves a key
// or mode call.
std::unique_ptr<QUIBCEPACKET> NewPacket() {
  return std::unique_ptr<QUIBCEPACKET>(new (std::nothrow) QUIBCEPACKET());
}

// Row `row` of a shared key table: four engine key codes.
bool InKeyRow(size_t table, int row, WORD code) {
  if (lpShared == nullptr || row < 0 || row >= kKeyTableRows) return false;
  for (int k = 0; k < 4; ++k) {
    // A row takes 8 bytes, four 2-byte codes: row 2, entry 3 is read at table + 16 + 6 = table +
    // 22.
    const WORD entry = SharedField<WORD>(lpShared, table + 8 * row + 2 * k);
    // The lock bit is taken off the entry here and off the key in KeyCode, so a key matches
    // whether or not the lock is on. Masking one side only would lose matches.
    if ((entry & ~kKanaLockBit) == code) return true;
  }
  return false;
}

WORD FunctionKeyCode(int function) { return static_cast<WORD>(QUIBCE_KEY_FUNCTION + function); }

// The extension modules: row 0 is empty. Process-wide, as a module is
// loaded once per process; the shell is driven by one thread.
using ExtInit = int (*)(int mode);
using ExtInitEx = int (*)(int mode, void* shared);
using ExtCreate = CContext* (*)(CContext* base, int selection);
using ExtNotify = int (*)(int value);
// One loadable module. `loaded` means that the library was found and its start was tried, not that
// it works: users must test `create` and `notify` for null. `availability` is the module's bit in
// the common setup word.
struct ExtModule {
  bool loaded = false;
  HMODULE module = nullptr;
  ExtCreate create = nullptr;
  ExtNotify notify = nullptr;
  const char* file;
  DWORD availability;
};
ExtModule g_extModules[3] = {{false, nullptr, nullptr, nullptr, "", 0},
                             {false, nullptr, nullptr, nullptr, "iquib20.dll", 1},
                             {false, nullptr, nullptr, nullptr, "vquib20w.dll", 2}};
// Counts the modules that started and can create contexts; UpdateSetting skips its notices while
// it is 0.
int g_extLoadedCount = 0;
UINT g_extChangeMessage = 0;

// Loads and starts an extension module by its absolute path in the
// dictionary folder; a module that does not start is not tried again.
template <typename Fn>
Fn Entry(HMODULE module, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

void LoadExtensionModule(ExtModule& row) {
  if (row.loaded || lpShared == nullptr) return;
  const char* folder = lpShared->szInstallFolder;
  // Only an absolute folder is accepted, so the library is never looked up along a search path.
  // The test also rules out an empty path, which path.back() below relies on.
  if (folder[0] != '/') return;
  std::string path(folder, strnlen(folder, SHARED_PATH_SIZE));
  if (path.back() != '/') path += '/';
  path += row.file;
  HMODULE module = LoadLibrary(path.c_str());
  if (module == nullptr) return;
  // Set before the start is tried, so a module that refuses to start is not loaded again. A
  // library that could not be opened returned above with the flag still off and is tried at the
  // next selection.
  row.loaded = true;
  // The two conditions are separate bits: 0 neither, 1 logon, 2 the old application kind, 3 both.
  const int mode = (fIsWINLOGON ? 1 : 0) + (fIsWin3xxApp ? 2 : 0);
  auto initEx = Entry<ExtInitEx>(module, "InitExtensionModuleEx");
  auto init = Entry<ExtInit>(module, "InitExtensionModule");
  // The extended entry is preferred and also receives the shared data; the plain one gets the mode
  // alone. A module with neither counts as not started and is unloaded.
  const int started = initEx != nullptr ? initEx(mode, lpShared) : init != nullptr ? init(mode) : 0;
  if (started == 0) {
    FreeLibrary(module);
    return;
  }
  row.module = module;
  // The entries are kept only after a successful start, so a non-null `create` means that the
  // module is running.
  row.create = Entry<ExtCreate>(module, "CreateExtensionContext");
  row.notify = Entry<ExtNotify>(module, "NotifySettingChanged");
  if (row.create != nullptr) ++g_extLoadedCount;
}

}  // namespace

bool IsExtensionContextAvailable(int module) {
  if (module < 1 || module > 2 || lpShared_Common == nullptr) return false;
  // Module 1 is tested against bit 1 and module 2 against bit 2: a setup word of 2 offers the
  // second module only, 3 offers both. This says nothing about whether the library can be loaded.
  return (lpShared_Common->dwExtSetUp & g_extModules[module].availability) != 0;
}

void ResetExtensionModulesForTest() {
  // The rows are forgotten but the libraries stay loaded, so code of contexts made earlier remains
  // in place. The file names and availability bits are kept for the next load.
  for (ExtModule& row : g_extModules) {
    row.loaded = false;
    row.module = nullptr;
    row.create = nullptr;
    row.notify = nullptr;
  }
  g_extLoadedCount = 0;
}

CLocalContext::CLocalContext(CLocalEngine& engine, HIMC inputContext)
    : m_Engine(engine), m_hIMC(inputContext) {
  if (lpShared != nullptr) {
    m_nReconvOption = SharedField<int>(lpShared, 1688);
    m_bResetInputMode = SharedField<DWORD>(lpShared, 1684) != 0 && fIsGuideProcess != 1;
    m_bDocumentFeedback = SharedField<DWORD>(lpShared, 1652) != 0;
  }
  m_pEngineContext = EngOpenCtx();
  // A constructor that throws gets no destructor call, so this test stands before the engine is
  // told of the context. The engine is therefore never left holding a context that failed here.
  if (m_pEngineContext == nullptr) throw std::runtime_error("no engine context");
  EngUpdateTables(m_pEngineContext);
  m_Engine.NotifyNewContext(this);
}

CLocalContext::~CLocalContext() {
  // The session is closed and its pointer cleared before the engine drops this context, and the
  // extension is deleted last. An extension's destructor thus runs when its base has no engine
  // session any more.
  EngCloseCtx(m_pEngineContext);
  m_pEngineContext = nullptr;
  m_Engine.NotifyDeleteContext(this);
  delete m_pExtension;
}

// Shows an answer only when the request ran and the caller asked for an update; a packet of a
// failed request is not displayed.
void CLocalContext::ApplyIf(int ran, QUIBCEPACKET* packet, CUICtrlr& ui, int update) {
  if (ran && update) UpdateUI(packet, ui);
}

// Gets the key's code without the lock bit. On false, for an input key or a key with no code,
// `*code` is left unset, so callers must test the result before they read it.
bool CLocalContext::KeyCode(CKeyEvent& event, WORD* code) {
  if (event.IsInputKey()) return false;
  const WORD c = event.GetAAJCode();
  if (c == FKEY_KEY_NONE) return false;
  *code = static_cast<WORD>(c & ~kKanaLockBit);
  return true;
}

bool CLocalContext::IsKanjiKey(CKeyEvent& event) {
  WORD code;
  // The input status picks the row, so the same key can be a kanji key in one status and an
  // ordinary key in another.
  return KeyCode(event, &code) && InKeyRow(kKanjiKeyTable, m_nInputStatus, code);
}

bool CLocalContext::IsKanjiOnKey(CKeyEvent& event) {
  WORD code;
  // The opening key is looked for in row 0 and only in status 0. IsKanjiOffKey covers the other
  // statuses with their own rows, so the two can never both accept a key.
  return m_nInputStatus == 0 && KeyCode(event, &code) && InKeyRow(kOnOffKeyTable, 0, code);
}

bool CLocalContext::IsKanjiOffKey(CKeyEvent& event) {
  WORD code;
  return m_nInputStatus != 0 && KeyCode(event, &code) &&
         InKeyRow(kOnOffKeyTable, m_nInputStatus, code);
}

bool CLocalContext::IsFuncKey(int function, CKeyEvent& event) {
  WORD code;
  if (!KeyCode(event, &code)) return false;
  // A key that carries the function number itself needs no request.
  if (code == FunctionKeyCode(function)) return true;
  const WORD* table = EngGetAAJFromFKey(m_pEngineContext, function);
  if (table == nullptr) return false;
  // The engine's table holds exactly four codes with no end mark, hence the fixed bound.
  return std::find(table, table + 4, code) != table + 4;
}

// Works as IsFuncKey does, but asks the engine's wider "maybe" table and ignores Shift for one
// group of codes.
bool CLocalContext::IsFuncKeyEx(int function, CKeyEvent& event) {
  WORD code;
  if (!KeyCode(event, &code)) return false;
  if (code == FunctionKeyCode(function)) return true;
  const WORD* table = EngGetMaybeAAJFromFKey(m_pEngineContext, function);
  if (table == nullptr) return false;
  // For codes whose low nine bits are 0x151, Shift is masked out of both sides, so a table entry
  // with Shift matches the key without it and the reverse. Other codes must be equal in all 16
  // bits.
  const bool loose = (code & 0x1FF) == 0x151;
  const WORD mask = loose ? static_cast<WORD>(~QUIBCE_KEY_SHIFT) : 0xFFFF;
  for (int k = 0; k < 4; ++k) {
    // Empty entries are skipped before the mask is applied, because an empty code with its Shift
    // bit removed can no longer be told from a real one.
    if (loose && table[k] == FKEY_KEY_NONE) continue;
    if ((table[k] & mask) == (code & mask)) return true;
  }
  return false;
}

// Asks the engine whether it would use the key, without feeding it. The one visible effect is on
// the substitution proposal: if the answer carries one, it is set and shown, and the result for
// the key stays the same.
int CLocalContext::CheckKey(CKeyEvent& event, CUICtrlr& ui) {
  auto packet = NewPacket();
  if (packet == nullptr) return 0;
  packet->pExtra = nullptr;
  packet->wKeyCode = event.GetAAJCode();
  const int used = EngCheckKey(m_pEngineContext, packet.get());
  const QUIBCEEXTRA* extra = packet->pExtra;
  if (extra != nullptr && extra->dwSubstProposal != 0) {
    ui.SetSubstLearnKoho(static_cast<int>(extra->dwSubstPos1), extra->pSubstReading,
                         extra->pSubstText, static_cast<int>(extra->dwSubstPos2));
    ui.UpdateSubstLearnKoho();
  }
  return used;
}

// Brings the page and row numbers up to date before a list key is handled. The page size and
// columns are cached and read again only when the list was expanded or collapsed, or when
// m_bGeometryKnown was cleared.
void CLocalContext::RefreshGeometry(CUICtrlr& ui) {
  const bool expanded = ui.IsCandListExpanded();
  if (expanded != m_bExpandedSeen) m_bGeometryKnown = false;
  if (!m_bGeometryKnown) {
    ui.GetCandListSize(m_nPageSize, m_nColumns);
    // A window that has no size yet reports 0. The defaults, 35 in 7 columns or 9 in one, also
    // keep the divisions below from dividing by zero.
    if (m_nPageSize == 0) m_nPageSize = m_bAllCandList ? 35 : 9;
    if (m_nColumns == 0) m_nColumns = m_bAllCandList ? 7 : 1;
    m_bExpandedSeen = expanded;
    m_bGeometryKnown = true;
  }
  // Computed every time, as the indexes move while the geometry stays. With 35 per page in 7
  // columns, last index 40 gives row 5 and page 1, and current index 20 gives row 2 and page 0.
  m_nLastRow = m_nLastIndex / m_nColumns;
  m_nLastPage = m_nLastIndex / m_nPageSize;
  m_nCurrentPage = m_nCurrentIndex / m_nPageSize;
  m_nCurrentRow = m_nCurrentIndex / m_nColumns;
}

// Offers a key to the open, active candidate list first and to the engine only if the list leaves
// it. The code is read from the event again at the end, so a code changed on the way is the one
// the engine gets.
int CLocalContext::ProcessKey(CKeyEvent& event, CUICtrlr& ui, int update) {
  if (m_bListOpen && m_bAllCandList) {
    // The all-candidate list takes the conversion keys as next candidate.
    const WORD code = event.GetAAJCode();
    if (code == FunctionKeyCode(8) || code == FunctionKeyCode(28)) {
      event.ChangeAAJCode(FunctionKeyCode(168));
    }
  }
  if (m_bListOpen && m_bListActive) {
    RefreshGeometry(ui);
    const int used = m_bAllCandList ? FeedKeyToAllCandList(event, ui)
                                    : FeedKeyToNormalCandList(event, ui);
    if (used) return 1;
  }
  return FeedAAJToEngine(event.GetAAJCode(), ui, event.GetPrevCode(), update);
}

// Completes a decision answer: the engine gets both histories through the same packet, which the
// caller then goes on to display. It must run before UpdateUI. On false, callers drop the answer
// and report the key or character as not taken.
bool CLocalContext::HandOverHistories(QUIBCEPACKET* packet, CUICtrlr& ui) {
  // The controller's buffers belong to this function and are freed when it returns.
  std::unique_ptr<BYTE[]> history(ui.GetHistory());
  std::unique_ptr<BYTE[]> learning(ui.GetGakuHistory());
  packet->pArg[0] = history.get();
  packet->pArg[1] = learning.get();
  const int ran = EngCallDirect(m_pEngineContext, QUIBCE_REQ_SET_RESULT_STC_CLASS, packet);
  // The packet outlives the two buffers, so its pointers are cleared before they are freed.
  packet->pArg[0] = packet->pArg[1] = nullptr;
  return ran != 0;
}

int CLocalContext::FeedAAJToEngine(WORD code, CUICtrlr& ui, WORD previous, int update) {
  // Taken before the key is fed, as the update below may change it; undoing a commit needs to know
  // whether a composition stood before the key.
  const bool composing = m_bCompPresent;
  auto packet = NewPacket();
  if (packet == nullptr) return 0;
  QUIBCEPACKET* p = packet.get();
  if (!EngFeedKey(m_pEngineContext, code, previous, p)) return 0;
  if (p->nResultKind == QUIBCE_RES_DECISION_DATA && !HandOverHistories(p, ui)) return 0;
  if (update) UpdateUI(p, ui);
  // A key passed through still has its answer displayed, but 0 tells the caller that the input
  // method did not take it.
  if (p->nResultKind == QUIBCE_RES_THROUGH) return 0;
  ActOnResult(p, ui, composing);
  return 1;
}

// Carries out the command an answer may hold. Commands that are one call without arguments stand
// in the table; those that need data from the packet or this context are in the switch. A new
// plain command needs only a row. Kinds found in neither place do nothing.
void CLocalContext::ActOnResult(QUIBCEPACKET* packet, CUICtrlr& ui, bool composing) {
  using Show = void (CUICtrlr::*)();
  struct Row {
    int kind;
    Show show;
  };
  static const Row kShows[] = {
      {QUIBCE_RES_MENU_BASE + 0x20, &CUICtrlr::ShowGeneralMenu},
      {QUIBCE_RES_MENU_BASE + 0x21, &CUICtrlr::ShowConversionModeMenu},
      {QUIBCE_RES_MENU_BASE + 0x22, &CUICtrlr::ShowRomajiKanaMenu},
      {QUIBCE_RES_MENU_BASE + 0x23, &CUICtrlr::ShowInputCharTypeMenu},
      {QUIBCE_RES_MENU_BASE + 0x24, &CUICtrlr::ShowKougotaiModeMenu},
      {QUIBCE_RES_MENU_BASE + 0x26, &CUICtrlr::ShowKutotenModeMenu},
      {QUIBCE_RES_MENU_BASE + 0x28, &CUICtrlr::ShowOkuriganaModeMenu},
      {QUIBCE_RES_MENU_BASE + 0x29, &CUICtrlr::ShowCodeInputModeMenu},
      {QUIBCE_RES_MENU_BASE + 0x2A, &CUICtrlr::ShowHankakuModeMenu},
      {QUIBCE_RES_MENU_BASE + 0x2C, &CUICtrlr::ShowCompStrMenu},
      {QUIBCE_RES_MENU_BASE + 0x2D, &CUICtrlr::ShowCandListMenu},
      {QUIBCE_RES_MENU_BASE + 0x2E, &CUICtrlr::ShowGuideMenu},
      {QUIBCE_RES_MENU_BASE + 0x30, &CUICtrlr::ShowDicSelectMenu},
      {QUIBCE_RES_MENU_BASE + 0x31, &CUICtrlr::ShowZorvetSelectMenu},
      {QUIBCE_RES_MENU_BASE + 0x33, &CUICtrlr::ShowOperationMenu},
      {QUIBCE_RES_MENU_BASE + 0x34, &CUICtrlr::ShowHelpMenu},
      {QUIBCE_RES_MENU_BASE + 0x35, &CUICtrlr::ShowBetsuYomiMenu},
      {QUIBCE_RES_MENU_BASE + 0x37, &CUICtrlr::ShowNavi},
      {QUIBCE_RES_MENU_BASE + 0x39, &CUICtrlr::CommitExtraTransResult},
      {QUIBCE_RES_MENU_BASE + 0x3A, &CUICtrlr::ShowDrtSelectMenu},
      {QUIBCE_RES_MENU_BASE + 0x3C, &CUICtrlr::ShowProofModeMenu},
      {QUIBCE_RES_MENU_BASE + 0x41, &CUICtrlr::ShowSelectDicDialog},
      {QUIBCE_RES_MENU_BASE + 0x42, &CUICtrlr::ShowInputModeMenu},
      {QUIBCE_RES_MENU_BASE + 0x45, &CUICtrlr::OpenIncreDelDialog},
      {QUIBCE_RES_TOOL_BASE + 0x01, &CUICtrlr::ShowAboutQuibSync},
      {QUIBCE_RES_TOOL_BASE + 0x02, &CUICtrlr::ShowPropertyDialog},
      {QUIBCE_RES_TOOL_BASE + 0x03, &CUICtrlr::ShowDicUtility},
      {QUIBCE_RES_TOOL_BASE + 0x04, &CUICtrlr::ShowCharPalette},
      {QUIBCE_RES_TOOL_BASE + 0x05, &CUICtrlr::ShowPltCustomizeDialog},
      {QUIBCE_RES_TOOL_BASE + 0x06, &CUICtrlr::ShowSoftKeyboard},
      {QUIBCE_RES_TOOL_BASE + 0x07, &CUICtrlr::ShowExampleSentence},
      {QUIBCE_RES_TOOL_BASE + 0x08, &CUICtrlr::ShowFuncKeyGuide},
      {QUIBCE_RES_TOOL_BASE + 0x09, &CUICtrlr::ShowHelp},
      {QUIBCE_RES_TOOL_BASE + 0x0A, &CUICtrlr::ShowWebPage},
      {QUIBCE_RES_TOOL_BASE + 0x0B, &CUICtrlr::ShowVersionInfo},
      {QUIBCE_RES_TOOL_BASE + 0x0C, &CUICtrlr::ShowHandlPalette},
      {QUIBCE_RES_TOOL_BASE + 0x0D, &CUICtrlr::ShowUserDocument},
      {QUIBCE_RES_TOOL_BASE + 0x0F, &CUICtrlr::ShowTextPaletteDialog},
      {QUIBCE_RES_TOOL_BASE + 0x12, &CUICtrlr::ShowQuibSyncDialog},
      {QUIBCE_RES_TOOL_BASE + 0x14, &CUICtrlr::ShowTextPaletteWizard},
      {QUIBCE_RES_TOOL_BASE + 0x30, &CUICtrlr::ShowDicmakeTool},
      {QUIBCE_RES_TOOL_BASE + 0x31, &CUICtrlr::ShowLanDicGetTool},
      {QUIBCE_RES_TOOL_BASE + 0x32, &CUICtrlr::ShowLanDicDistributeTool},
      {QUIBCE_RES_TOOL_BASE + 0x35, &CUICtrlr::ShowDatePalette},
  };
  // Only the low 16 bits name the command, so higher bits do not disturb the table or the switch.
  const int kind = static_cast<WORD>(packet->nResultKind);
  for (const Row& row : kShows) {
    if (row.kind == kind) {
      (ui.*row.show)();
      return;
    }
  }
  const QUIBCEEXTRA* extra = packet->pExtra;
  switch (kind) {
    case QUIBCE_RES_UNDO_COMMIT:
      ui.CancelLastCommittedString(packet->wResultLen, composing);
      return;
    case QUIBCE_RES_RECONVERT:
      Reconvert(ui, 1);
      return;
    case QUIBCE_RES_FORCE_OPEN:
      ui.SetOpenStatusForce();
      return;
    case QUIBCE_RES_COMMIT_ABBREV:
      ui.CommitAutoAbbrevString();
      return;
    case QUIBCE_RES_BACKSPACE:
      ui.GenerateBSKeyEvent();
      return;
    case QUIBCE_RES_RETURN:
      ui.GenerateCRKeyEvent();
      return;
    case QUIBCE_RES_MENU_BASE + 0x36:  // copy the current clause
    case QUIBCE_RES_MENU_BASE + 0x43:  // delete the current word
    case QUIBCE_RES_MENU_BASE + 0x44: {
      // The three commands share the current clause: the first copies its notation, the others
      // open the deletion dialog and differ only in the last flag.
      CClauseInfo info;
      GetCurClauseInfo(info);
      if (kind == QUIBCE_RES_MENU_BASE + 0x36) {
        ui.CopyString(info.notation, info.nValue1);
      } else {
        ui.OpenWordDelDialog(info.notation, info.nValue1, kind == QUIBCE_RES_MENU_BASE + 0x44);
      }
      return;
    }
    case QUIBCE_RES_MENU_BASE + 0x38:  // the extra translation engine
      // The mode is set before the status is tested, and it stays set even if nothing is reported.
      ui.SetExtraTransMode(2);
      if (IsEnableExtraTransStatus(packet)) ui.ReportExtraTransEngine();
      return;
    case QUIBCE_RES_MENU_BASE + 0x3B:  // copy a text of the answer
      if (extra != nullptr) {
        ui.CopyString(CDualString(extra->pCopyText != nullptr ? extra->pCopyText : u""),
                      static_cast<int>(extra->dwCopyTextLen));
      }
      return;
    case QUIBCE_RES_MENU_BASE + 0x40:  // word registration
      // The dialog is not opened twice: a second request while it is up is ignored.
      if (!fRegWordDlgOpened) {
        ui.CloseCandList();
        // With the list flags off, the next keys go to the engine instead of the closed list, and
        // the size is read afresh for the next list.
        m_bListOpen = m_bGeometryKnown = m_bListActive = false;
        ui.ShowRegWordDialog();
      }
      return;
    case QUIBCE_RES_EXECUTE: {
      WORD bytes = 0;
      // The word information starts with the text's length in bytes, while the call takes 2-byte
      // units: 10 bytes give 5. Without the information the length is 0.
      if (packet->pDecWordInfo != nullptr) std::memcpy(&bytes, packet->pDecWordInfo, sizeof bytes);
      ui.ShowShellExecute(packet->pResultText, bytes / 2);
      // Function 243 goes back through FeedAAJToEngine, so this method can be entered again. The
      // inner call has its own packet, and its answer is always displayed, whatever the outer
      // caller's `update` was.
      ProcessVKEYFunc(243, ui, 1);
      return;
    }
    case QUIBCE_RES_EXT_CONTEXT_NEXT:
    case QUIBCE_RES_EXT_CONTEXT_PREV: {
      CContext* current = GetExtensionContext();
      const int type = current->GetContextType();
      const bool next = kind == QUIBCE_RES_EXT_CONTEXT_NEXT;
      // Next turns type 1 back to 0 and takes any other type to 1. Previous turns type 2 back to 0
      // and takes any other to -2, where the minus sign asks for the whole engine and not this
      // context alone.
      current->SelectExtensionContext(next ? (type == 1 ? 0 : 1) : (type == 2 ? 0 : -2), true);
      return;
    }
    case QUIBCE_RES_TEXT_PALETTE_OPEN:
      ui.ShowTextPalette(false);
      // The palette is shown first; a delayed request of 2 then opens the input method as well.
      if (packet->dwDelayedRequest == 2) ui.SetOpenStatusForce();
      return;
    case QUIBCE_RES_TOOL_BASE + 0x13:
      ui.ShowTextPalette(true);
      return;
    default:
      // Eleven consecutive kinds carry a number in themselves: base + 1 shows item 0 and base + 11
      // shows item 10.
      if (kind >= QUIBCE_RES_ZORVET_BASE + 1 && kind <= QUIBCE_RES_ZORVET_BASE + 11) {
        ui.ShowZorvet(kind - (QUIBCE_RES_ZORVET_BASE + 1));
      }
      return;
  }
}

// Feeds a mouse event to the engine. Unlike keys, answers do not pass through ActOnResult; the
// composition menu is the one command acted on. An event with a code counts as taken whatever the
// engine answered, except when the histories cannot be handed over.
int CLocalContext::ProcessMouse(CMouseEvent& event, CUICtrlr& ui, int update) {
  const WORD code = event.GetMSECode();
  if (code == FKEY_KEY_NONE) return 0;
  QUIBCEPACKET packet = {};
  const int ran = EngFeedMouseEvent(m_pEngineContext, code, event.GetCharPos(),
                                    event.IsRightHalfOfChar(), &packet);
  if (static_cast<WORD>(packet.nResultKind) == QUIBCE_RES_MENU_BASE + 0x2C) ui.ShowCompStrMenu();
  if (ran && packet.nResultKind == QUIBCE_RES_DECISION_DATA && !HandOverHistories(&packet, ui)) {
    return 0;
  }
  if (update) UpdateUI(&packet, ui);
  return 1;
}

int CLocalContext::ProcessVKEYFunc(int function, CUICtrlr& ui, int update) {
  // The function number is wrapped in a key code with no previous key, so it takes the same path
  // as a typed key, commands included. It skips the candidate list that ProcessKey would ask
  // first.
  return FeedAAJToEngine(FunctionKeyCode(function), ui, 0, update);
}

// The common path of the mode setters below, which differ only in request code and value. The
// result is the engine's own answer, or 0 when no packet could be made.
int CLocalContext::SetMode(unsigned short code, int value, CUICtrlr& ui, int update) {
  auto packet = NewPacket();
  if (packet == nullptr) return 0;
  const int ran = EngSetMode(m_pEngineContext, code, value, packet.get());
  ApplyIf(ran, packet.get(), ui, update);
  return ran;
}

int CLocalContext::SetInputMode(int mode, CUICtrlr& ui, int update) {
  return SetMode(QUIBCE_REQ_SET_ROT_MODE_F, mode, ui, update);
}
int CLocalContext::SetInputCharType(int type, CUICtrlr& ui, int update) {
  return SetMode(QUIBCE_REQ_SET_CHAR_ATTRIBUTE, type, ui, update);
}
int CLocalContext::SetConversionMode(int mode, CUICtrlr& ui, int update) {
  return SetMode(QUIBCE_REQ_SET_HEN_MODE, mode, ui, update);
}
int CLocalContext::SetKutotenData(int data, CUICtrlr& ui, int update) {
  return SetMode(QUIBCE_REQ_SET_KUTO_DATA, data, ui, update);
}
int CLocalContext::SetKutotenMode(bool on, CUICtrlr& ui, int update) {
  return SetMode(QUIBCE_REQ_SET_KUTO_MODE, on ? 1 : 0, ui, update);
}
int CLocalContext::SetHankakuMode(int mode, CUICtrlr& ui, int update) {
  return SetMode(QUIBCE_REQ_SET_HAN_MODE_F, mode, ui, update);
}
int CLocalContext::SetKanaInputMode(bool kana, CUICtrlr& ui, int update) {
  return SetMode(QUIBCE_REQ_SET_KAN_MODE, kana ? 1 : 0, ui, update);
}
int CLocalContext::SetKougotaiMode(bool on, CUICtrlr& ui, int update) {
  return SetMode(QUIBCE_REQ_SET_KOUGOTAI_TRANS_MODE, on ? 1 : 0, ui, update);
}
int CLocalContext::SetOkuriganaMode(int mode, CUICtrlr& ui, int update) {
  return SetMode(QUIBCE_REQ_SET_OKURI_MODE, mode, ui, update);
}
int CLocalContext::SetCodeInputMode(int mode, CUICtrlr& ui, int update) {
  return SetMode(QUIBCE_REQ_SET_CODE_MODE, mode, ui, update);
}
int CLocalContext::SetGakusyuMode(int mode, CUICtrlr& ui, int update) {
  return SetMode(QUIBCE_REQ_SET_GAKU_MODE, mode, ui, update);
}
int CLocalContext::SetFukugougoSubMode(int mode, CUICtrlr& ui, int update) {
  return SetMode(QUIBCE_REQ_SET_FUKUGOUGO_TRANS_KIND, mode, ui, update);
}
int CLocalContext::SetProofMode(int mode, CUICtrlr& ui, int update) {
  return SetMode(QUIBCE_REQ_SET_PROOF_MODE, mode, ui, update);
}
int CLocalContext::SetIncrementalMode(int mode, CUICtrlr& ui, int update) {
  return SetMode(QUIBCE_REQ_SET_INCREMENTAL_MODE, mode, ui, update);
}
int CLocalContext::SetRomajiTypeM(bool on, CUICtrlr& ui, int update) {
  return SetMode(QUIBCE_REQ_SET_ROMA_TYPE_M, on ? 1 : 0, ui, update);
}
int CLocalContext::SetConversionType(int type, CUICtrlr& ui, int update) {
  return SetMode(QUIBCE_REQ_SET_CONVERSION_TYPE, type, ui, update);
}

int CLocalContext::SetSystemDicNo(int number, CUICtrlr& ui, int update) {
  QUIBCEPACKET packet = {};
  // Answers a dictionary number and not a success flag: failure is -1, and 0 can be a number, so
  // callers must test for a negative value.
  if (!EngSetMode(m_pEngineContext, QUIBCE_REQ_SET_SYS_DFILE_NO, number, &packet)) return -1;
  if (update) UpdateUI(&packet, ui);
  return packet.wArg[0];
}

int CLocalContext::SetVerticalWritingMode(bool vertical, CUICtrlr&, int) {
  // No packet comes back from this request, so there is nothing to display and both other
  // parameters are ignored.
  return EngSetKeyForVertical(m_pEngineContext, vertical);
}

int CLocalContext::SetOpenStatus(bool open, CUICtrlr& ui, int update) {
  auto packet = NewPacket();
  if (packet == nullptr) return 0;
  const int ran = EngSetOpenStatus(m_pEngineContext, open, packet.get());
  ApplyIf(ran, packet.get(), ui, update);
  return ran;
}

int CLocalContext::SelectGuideLineItem(int index, CUICtrlr& ui, int update) {
  QUIBCEPACKET packet = {};
  const int ran = EngSelectGuide(m_pEngineContext, index, &packet);
  ApplyIf(ran, &packet, ui, update);
  return ran;
}

int CLocalContext::SelectDicCandidate(int index, CUICtrlr& ui, int update) {
  QUIBCEPACKET packet = {};
  const int ran = EngSelectDicCand(m_pEngineContext, index, &packet);
  ApplyIf(ran, &packet, ui, update);
  return ran;
}

int CLocalContext::SelectZorvetCandidate(int index, CUICtrlr& ui, int update) {
  QUIBCEPACKET packet = {};
  const int ran = EngSelectZorvetCand(m_pEngineContext, index, &packet);
  ApplyIf(ran, &packet, ui, update);
  return ran;
}

int CLocalContext::RequestErrorMessage(int code, CUICtrlr& ui, int update) {
  QUIBCEPACKET packet = {};
  const int ran = EngReqErrorMessage(m_pEngineContext, code, &packet);
  ApplyIf(ran, &packet, ui, update);
  return ran;
}

int CLocalContext::ReqRedisp(CUICtrlr& ui, int update) {
  QUIBCEPACKET packet = {};
  const int ran = EngReqRedisp(m_pEngineContext, &packet);
  ApplyIf(ran, &packet, ui, update);
  return ran;
}

int CLocalContext::SendUnicodeFromVquib(WCHAR character, CUICtrlr& ui, int update) {
  QUIBCEPACKET packet = {};
  const int ran = EngSendUnicodeFromVquib(m_pEngineContext, character, &packet);
  ApplyIf(ran, &packet, ui, update);
  return ran;
}

int CLocalContext::CheckDicShared(int index, CUICtrlr& ui, int update) {
  auto packet = NewPacket();
  if (packet == nullptr) return 0;
  const int ran = EngCheckDicShared(m_pEngineContext, index, packet.get());
  ApplyIf(ran, packet.get(), ui, update);
  return ran;
}

int CLocalContext::SendUnicode(WCHAR character, CUICtrlr& ui, int update) {
  QUIBCEPACKET packet = {};
  const int ran = EngSendUnicode(m_pEngineContext, character, &packet);
  // A character can complete a decision just as a key can, so the histories are handed over before
  // the answer is shown. SendUnicodeFromVquib has no such step.
  if (ran && packet.nResultKind == QUIBCE_RES_DECISION_DATA && !HandOverHistories(&packet, ui)) {
    return 0;
  }
  ApplyIf(ran, &packet, ui, update);
  return ran;
}

int CLocalContext::CallEngineDirect(unsigned short code, QUIBCEPACKET* packet, CUICtrlr& ui,
                                    int update) {
  if (packet == nullptr) return 0;
  // Answered here without the engine, so no display update follows it, whatever `update` says.
  if (code == kReqReadingOfText) return ReadingOfText(packet);
  const int ran = EngCallDirect(m_pEngineContext, code, packet);
  ApplyIf(ran, packet, ui, update);
  return ran;
}

// Fills the caller's packet with the reading of a text. In: the text in pArg[1] and its length in
// wArg[2]. Out: the status in wArg[0], the reading's length in wArg[1] and the clause count in
// wArg[3], with the reading and tables written through the other pointers. The result is 1 even
// when no reading was found, so callers must look at wArg[0].
int CLocalContext::ReadingOfText(QUIBCEPACKET* packet) {
  std::unique_ptr<tag_RECONVERTDATA> data(new (std::nothrow) tag_RECONVERTDATA());
  if (data == nullptr) return 0;
  const auto* text = static_cast<const WCHAR*>(packet->pArg[1]);
  const int length = std::min<int>(packet->wArg[2], RECONV_MAX_TEXT);
  int n = 0;
  // Copying stops at a zero unit or the given length, whichever comes first; a null text copies
  // nothing.
  while (text != nullptr && n < length && text[n] != 0) {
    data->wzText[n] = text[n];
    ++n;
  }
  data->dwSelectionLength = static_cast<DWORD>(length);
  data->dwCursor = 0;
  int error = 0;
  const bool read = GetReadStrW(data.get(), false, &error) == 1;
  // The count stops one below the table size because entry `count` of the offsets is read too: it
  // closes the last clause and so gives the length of the whole reading.
  const DWORD count = read ? std::min<DWORD>(data->dwClauseCount, RECONV_MAX_CLAUSE - 1) : 0;
  const size_t readLength =
      std::min<size_t>(data->dwReadOffset[count], std::min(kMaxTextReadingBytes, sizeof data->szReading - 1));
  packet->wArg[0] = read ? 0 : 0xFFFF;
  if (packet->pArg[0] != nullptr) {
    // No end mark is added when the reading fills the copied length; the receiver goes by wArg[1].
    std::strncpy(static_cast<char*>(packet->pArg[0]), data->szReading, readLength);
  }
  packet->wArg[1] = static_cast<WORD>(readLength);
  packet->wArg[3] = static_cast<WORD>(count);
  // There is one more offset than clauses. Three clauses give 16 bytes of each offset table, 6
  // bytes of clause codes and 8 bytes of clause data. A null pointer leaves out its table.
  const size_t offsets = std::min<size_t>(4 * (count + 1), kMaxTableBytes);
  const size_t words = std::min<size_t>(2 * count, kMaxTableBytes);
  if (packet->pArg[2] != nullptr) std::memcpy(packet->pArg[2], data->dwReadOffset, offsets);
  if (packet->pArg[3] != nullptr) std::memcpy(packet->pArg[3], data->dwTextOffset, offsets);
  if (packet->pArg[4] != nullptr) std::memcpy(packet->pArg[4], data->wClauseCode, words);
  if (packet->pArg[5] != nullptr) {
    std::memcpy(packet->pArg[5], data->wClauseData, std::min<size_t>(2 * count + 2, kMaxTableBytes));
  }
  return 1;
}

int CLocalContext::NotifyInactive() { return EngSetCtxInactive(m_pEngineContext); }

int CLocalContext::SetActive(bool active) {
  // Only activation is reported here; false does nothing and answers 0. NotifyInactive is the call
  // that tells the engine a context went inactive.
  return active ? EngReportCtxActive(m_pEngineContext, true) : 0;
}

int CLocalContext::EnableDocumentFeedBack(bool on, CUICtrlr&, int) {
  // Only this context's flag changes; neither the engine nor the display is told.
  m_bDocumentFeedback = on;
  return 1;
}

int CLocalContext::GetKanaStateAdvice() { return EngGetKanaStateAdvice(m_pEngineContext); }
int CLocalContext::RemoveSharedMemory() { return EngRemoveSharedMemory(m_pEngineContext); }
int CLocalContext::Notify16bitApp() {
  EngNotify16bitApp(m_pEngineContext);
  return 1;
}
int CLocalContext::IsEnableStateFKey(int function) {
  return EngIsEnableStateFKey(m_pEngineContext, function);
}
int CLocalContext::UpdateNaviData() { return EngUpdateNaviData(m_pEngineContext); }
int CLocalContext::UpdateVarazCommonData() { return EngUpdateVarazCommonData(m_pEngineContext); }
int CLocalContext::UpdateCorrectHistoryData() {
  return EngUpdateCorrectHistory(m_pEngineContext);
}
WORD* CLocalContext::GetAAJFromFKeyTbl(int function) {
  return EngGetAAJFromFKey(m_pEngineContext, function);
}

namespace {

// Picks the first real key of a four-entry table, skipping empty entries: empty, A, B, empty gives
// A. A missing table and an empty one both give FKEY_KEY_NONE.
WORD FirstKey(const WORD* table) {
  if (table == nullptr) return FKEY_KEY_NONE;
  for (int k = 0; k < 4; ++k) {
    if (table[k] != FKEY_KEY_NONE) return table[k];
  }
  return FKEY_KEY_NONE;
}

}  // namespace

WORD CLocalContext::GetAAJFromFKey(int function) {
  return FirstKey(EngGetAAJFromFKey(m_pEngineContext, function));
}

WORD CLocalContext::GetMaybeAAJFromFKey(int function) {
  return FirstKey(EngGetMaybeAAJFromFKey(m_pEngineContext, function));
}

// With a window in `data`, remembers it for the change notices of SelectExtensionContext and
// answers 1 in `out`. With null, an earlier window is kept and `out` gets 0, but the escape still
// counts as handled.
int CLocalContext::ExtensionImeEscape(int code, CUICtrlr&, LRESULT* out, void* data) {
  if (code != kEscapeExtContext) return 0;
  if (data != nullptr) {
    m_hNotifyWnd = *static_cast<HWND*>(data);
    // Registered once for the process, and always before a remembered window can be posted to. A
    // receiver gets the same message number by registering the same text.
    if (g_extChangeMessage == 0) g_extChangeMessage = RegisterWindowMessage(kExtChangeMessage);
    if (out != nullptr) *out = 1;
  } else if (out != nullptr) {
    *out = 0;
  }
  return 1;
}

CContext* CLocalContext::GetExtensionContext() {
  // Never null: without an extension the context stands for itself, so callers can use the result
  // directly.
  return m_pExtension != nullptr ? m_pExtension : this;
}

// The caller owns the controller and must delete it, as SelectExtensionContext does through a
// unique_ptr.
CUICtrlr* CLocalContext::CreateUICtrlr() { return NewWinUICtrlr(m_hIMC, true, false); }

int CLocalContext::QueryInterface(int id, void** out) {
  if (out == nullptr) return 0;
  *out = nullptr;
  // `out` was cleared just before, so an unknown interface does not leave the caller with an old
  // pointer.
  return UI_QueryStaticInterface(id, out) != 0 ? 1 : 0;
}

int CLocalContext::UpdateSetting() {
  if (g_extLoadedCount > 0) {
    for (int m = 1; m <= 2; ++m) {
      if (g_extModules[m].notify != nullptr) g_extModules[m].notify(0);
    }
  }
  return 1;
}

// Changes this context's extension: 0 takes it away, 1 or 2 selects that module here, and a
// negative number selects it for the whole engine. A new extension is made only after the old one
// is deleted. If it cannot be made, the result is 0, the context has no extension and no notice is
// posted.
int CLocalContext::SelectExtensionContext(int selection, bool notify) {
  int previous = 0;
  if (m_pExtension != nullptr) {
    previous = m_pExtension->GetContextType();
    // Nothing to do if this extension is already on, or if -2, say, is asked while 2 is on both
    // here and engine-wide. If 2 is on here only, -2 goes on and builds it again.
    if (selection == previous ||
        (selection == -previous && m_Engine.GetExtensionSelection() == previous)) {
      return 1;
    }
    if (notify) m_pExtension->SetActive(false);
    delete m_pExtension;
    // Cleared before the engine is called below, so a call back into this context with 0 returns
    // at once and cannot delete the extension twice.
    m_pExtension = nullptr;
  } else if (selection == 0) {
    return 1;
  }
  const bool engineWide = selection < 0;
  if (engineWide) selection = -selection;
  // A differing engine-wide selection is withdrawn first: if the engine holds 2 and this context
  // takes 1, the engine goes back to 0.
  if (m_Engine.GetExtensionSelection() != selection) m_Engine.SelectExtensionContextAll(0);
  if (selection != 0) {
    CContext* extension = nullptr;
    if (selection == 1 || selection == 2) {
      ExtModule& row = g_extModules[selection];
      if (IsExtensionContextAvailable(selection)) LoadExtensionModule(row);
      if (row.create != nullptr) extension = row.create(this, selection);
    }
    if (extension == nullptr) return 0;
    // Stored before the engine-wide selection, so that a call back into this context with the same
    // number finds it in place and returns.
    m_pExtension = extension;
    if (notify) m_pExtension->SetActive(true);
    if (engineWide) m_Engine.SelectExtensionContextAll(selection);
  }
  if (notify) {
    std::unique_ptr<CUICtrlr> ui(CreateUICtrlr());
    if (ui != nullptr) ui->UpdateExtensionUIState();
    EngReportChangeExtension(m_pEngineContext, selection != 0);
  }
  // Posted even when `notify` is false, and without waiting for the receiver. The sign is gone by
  // now: a change from 1 by a request of -2 posts 1 and 2.
  if (m_hNotifyWnd != nullptr) {
    PostMessage(m_hNotifyWnd, g_extChangeMessage, static_cast<WPARAM>(previous),
                static_cast<LPARAM>(selection));
  }
  return 1;
}
