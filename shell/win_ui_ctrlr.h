// CWinUICtrlr: the user-interface controller over one input context of the
// emulated input-method manager. It is made for one operation (an entry
// point, a timer or window procedure, a callback) and destroyed at its end.
// While it lives it holds the input context and its five sub-blocks locked
// (composition string, candidate information, guide line, private block,
// message buffer); every update writes the blocks and raises a pending
// notification bit, and FlushMessage (run by a valid controller's
// destructor) turns the bits into IME messages, into a caller's list or
// into the context's message buffer delivered to the context's window.
#ifndef QUIB_SHELL_WIN_UI_CTRLR_H
#define QUIB_SHELL_WIN_UI_CTRLR_H

#include "common/win_type.h"
#include "platform/imm.h"
#include "shell/ime_blocks.h"
#include "shell/ui_ctrlr.h"

// Thrown (as a pointer to a new object) when a controller cannot open its
// input context and was not told to tolerate it.
class CWinUICError {};

class CContext;
class CKeyEvent;
struct tagIMEMENUITEMINFOW;
struct tag_QBCONVERTSTRING;
struct tag_QBCONVERTSTRINGEX;

// Pending notification bits (see FlushMessage).
enum : DWORD {
  kNotifyComposition = 0x1,
  kNotifyConversionMode = 0x2,
  kNotifySentenceMode = 0x4,
  kNotifyOpenCand = 0x8,
  kNotifyChangeCand = 0x10,
  kNotifyCloseCand = 0x20,
  kNotifyGuideLine = 0x40,
  kNotifyStatus = 0x80,
  kNotifyCandPos = 0x100,
  kNotifyStatusWndPos = 0x200,
  kNotifyPrivate4 = 0x10000,
  kNotifyPrivate1 = 0x20000,
  kNotifyPrivate2 = 0x40000,
  kNotifyPrivate3 = 0x80000,
  kNotifyPrivate5 = 0x100000,
  kNotifyPrivate6 = 0x200000,
  kNotifyPrivate7 = 0x400000,
  kNotifyPrivate8 = 0x800000,
  kNotifyResult = 0x1000000,
  kNotifyPrivate9 = 0x2000000,
  kNotifyPrivate10 = 0x4000000,
  kNotifyPrivate12 = 0x8000000,
  kNotifyPrivate13 = 0x10000000,
  kNotifyPrivate14 = 0x20000000,
  kNotifyPrivate15 = 0x40000000,
  kNotifySecondWord = 0x80000000u,
};
// Bits of the second notification word: private notices 16, 17 and 18.
enum : DWORD { kNotify2SubstLearn = 0x1, kNotify2CopiedString = 0x2, kNotify2LangBar = 0x4 };

// The message buffer holds 85 messages at least.
constexpr DWORD kMinMessageCapacity = 85;

class CWinUICtrlr : public virtual CUICtrlr {
 public:
  // Locks the input context and its blocks; with `initialise` it first
  // makes and initialises them and asks the engine for a context. Throws a
  // new CWinUICError on failure unless `tolerate` is set (the controller
  // then stays, not valid).
  CWinUICtrlr(HIMC inputContext, bool tolerate, bool initialise);
  ~CWinUICtrlr() override;
  CWinUICtrlr(const CWinUICtrlr&) = delete;
  CWinUICtrlr& operator=(const CWinUICtrlr&) = delete;

  // --- construction, messages and the private block's life ---
  bool IsValid() const { return m_bValid; }
  // Ends the input context's life: the engine context, the history stores,
  // the side candidates, the explanation view and the copied string go and
  // the signature is cleared.
  void DeinitIMC();
  void StoreMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // Turns the pending bits into messages: into `list` (a TRANSMSGLIST whose
  // count holds its capacity; the number stored is returned) or, without
  // one, into the context's buffer, which is then delivered (0 returned).
  int FlushMessage(TRANSMSGLIST* list);
  int FlushMessage(void* list) { return FlushMessage(static_cast<TRANSMSGLIST*>(list)); }
  void FlushMessage() { FlushMessage(static_cast<TRANSMSGLIST*>(nullptr)); }
  // Re-attaches both history stores to the common block's history blocks.
  int MoveSaredMemory();
  // The active engine context: the extension context of the private
  // block's engine context, or null.
  CContext* GetEngCtx() const;

  HIMC GetIMC() const { return m_hIMC; }
  LPINPUTCONTEXT GetInputContext() const { return m_pIC; }
  _tagQUIBINFO* GetQuibInfo() const { return m_pInfo; }
  QuibCompStrBlock* GetCompStrBlock() const { return m_pCompStr; }
  CANDIDATELIST* GetCandList() const { return m_pCandList; }
  QuibGuideLineBlock* GetGuideLineBlock() const { return m_pGuideLine; }
  // Raises pending notification bits (and bits of the second word, which
  // raise kNotifySecondWord with them).
  void RaiseNotify(DWORD bits, DWORD second = 0) {
    m_dwNotify |= bits | (second != 0 ? DWORD{kNotifySecondWord} : DWORD{0});
    m_dwNotify2 |= second;
  }
  DWORD GetNotifyFlags() const { return m_dwNotify; }
  DWORD GetNotifyFlags2() const { return m_dwNotify2; }
  bool IsWide() const { return m_bWide; }

  // What the property dialog and the proof-reading add-in read of the
  // private block: its private-mode word, the profile file name the dialog
  // works on (present when not empty) and the input status.
  DWORD GetSettingsWord() const;
  void* GetPrivateArea(int* present) const;
  DWORD GetConversionState() const;

  // --- key filtering, open status and results from outside the engine ---
  // Non-zero when the input method takes the key (`keyData` is the high
  // word of the key message's lParam, `keyState` the 256-byte keyboard
  // state).
  int IsKeyToProcess(BYTE vk, BYTE ch, WORD keyData, BYTE* keyState);
  // Feeds the key to the engine context; with a key-target window, the
  // answer of that window to the key message.
  LRESULT ProcessKey(BYTE vk, BYTE ch, WORD keyData, BYTE* keyState);
  void UpdateModifyKeyState(bool shift, bool control);
  // Turns the Windows open state and conversion and sentence words into
  // the engine's modes.
  int SetOpenStatus(bool open);
  int SetConversionStatus(DWORD conversion, DWORD sentence);
  // Sets the keyboard's kana lock as the engine advises.
  void RestoreKanaLock();
  // Commits a text from outside the engine in the named font (null: none),
  // after cancelling what is composed; 0 when both texts are null.
  int SetResultString(const WCHAR* textW, const char* textA, const char* fontName);
  // Commits the composition and then it joined with `text` as one result;
  // 0 without a composition block or text.
  int DecisionString(const WCHAR* text);

  // --- candidate list and composition ---
  // Fills the list from the candidate information; 0 when it has no
  // candidates, the block cannot grow or the texts overrun the string area
  // (the list is then emptied).
  int SetCandList(bool wide, bool open, const CCandidateInfo& info, int selection);
  // Gives the candidate block room for `count` candidates and a string
  // area of `stringBytes`; 0 when it cannot grow (the old block stays).
  int ResizeCandbuf(DWORD count, DWORD stringBytes);
  // The candidate window's title (at most 16 bytes kept).
  void SetCandTitle(const char* title);
  // The palette's settings of the profile: background mode, greyed
  // buttons, gradation pattern, spelling tip, and its three colours (the
  // three pointers' cells: read with -1, else written).
  int SetPaletteBkMode(QUIBCEPACKET* packet);
  int SetPaletteButtonGrayout(QUIBCEPACKET* packet);
  int SetPaletteGradationPattern(QUIBCEPACKET* packet);
  int SetSpellToolTip(QUIBCEPACKET* packet);
  // The profile's mode tip at the caret (every process's).
  int SetCaretTooltipMode(QUIBCEPACKET* packet);
  // Whether the caret tip shows its extended form (every process's; 0/1).
  int SetCaretTooltipModeEx(QUIBCEPACKET* packet);
  // The language bar's mode, kept by the platform; switching it on takes
  // the tray icon away.
  int SetLangBarUIMode(QUIBCEPACKET* packet);
  int SetPaletteColor(QUIBCEPACKET* packet);
  // Clears the result parts of both composition headers.
  void ClearCommitStr();
  // Maps the engine's attribute codes to the standard ones in place.
  static void ConvAttrToStdAttr(BYTE* attributes, DWORD length);
  // The dictionary-reference window's request of a composition; the
  // previous state.
  int UpdateDrmWindow(int request);

  // --- guide line, error line and modes ---
  // Shows a guide line (an empty text takes a shown one away); the
  // previous guide-line flag.
  int UpdateGuideLine(int level, int index, const CDualCompStr& text, const CGuideLineInfo& info);
  // Takes the error line away.
  void ClearErrorMessage();
  // The timer procedure that takes the process's pending error line away.
  static void ClearErrorProc(HWND window, UINT message, UINT_PTR timer, DWORD time);
  void ClearCommentGuideLineBit();
  void UpdateSentenceMode();
  void UpdateNaviStatus();
  void SetVerticalMode(int mode);
  void OnCandPosChange();
  void OnInactive();
  void OnStatusWindowPosChange();
  // Tells the maker's applications that the settings changed since this
  // context last looked; 1 when a report was posted.
  int SendPropChange();

  // --- special UI, word deletion, text palette ---
  // Asks the UI window for a menu or tool, unless one is being opened.
  void RequestSpecialUI(DWORD code);
  // The text palette's text: the composition without its hidden characters.
  void GetTextPaletteString();
  // Gives the engine back the composition it kept for a word registration
  // (1: offer the clause's candidates again, as a word was registered).
  int SetStoredComposition(unsigned number);

  // --- conversion lists ---
  // The candidates of a reading (8-bit text of code page 0, or UTF-16 with
  // every combination of its clauses' candidates) converted in a scratch
  // context, as a candidate list in `list`: its size in bytes (for UTF-16
  // with room for a closing NUL), or without a list the size it needs; 0
  // when there is none.
  DWORD GetConversionList(const char* reading, CANDIDATELIST* list, DWORD bufferLength);
  DWORD GetConversionListW(const WCHAR* reading, CANDIDATELIST* list, DWORD bufferLength);
  // The recently committed strings, and the completions of a reading, as
  // UTF-16 candidate lists on the same terms.
  DWORD GetKakuteiHistoryListW(CANDIDATELIST* list, DWORD bufferLength);
  DWORD GetAbbrevConversionListW(const WCHAR* reading, CANDIDATELIST* list, DWORD bufferLength);
  // A reading converted in a scratch context (see tag_QBCONVERTSTRING); 1
  // on success.
  int GetConvertString(tag_QBCONVERTSTRING* record);
  int GetConvertStringEx(tag_QBCONVERTSTRINGEX* record);
  // The current clause's text (at most 101 units and a NUL; empty without
  // a composition).
  void GetCurClauseStr(WCHAR* out);
  // The dictionary form of candidate `index` into `out` (101 units); 1
  // when the engine gave one.
  int GetCandidateSyuusikeiStr(WCHAR* out, int index);

  // --- menus ---
  // The menu items of the input method for this context (shell/ime_menu.h's
  // GetImeMenuItems): the items written, or their count without `items`.
  DWORD GetMenuItems(DWORD flags, DWORD type, tagIMEMENUITEMINFOW* items, tagIMEMENUITEMINFOW* parent,
                     DWORD size, bool unicode);
  // Keeps the menu item the manager's menu chose for the UI window; 1.
  int SelectImeMenuItem(DWORD index, DWORD value);

  // --- direct requests ---
  // Serves a request code with its packet (QUIBCEPACKET): the codes of the
  // shared blocks, the tools and the menus here, every other one by the
  // engine context, whose answer is applied (update flag 1). Non-zero on
  // success (1, or the engine's byte result).
  int CallEngineDirect(unsigned code, void* packet);
  // The history requests: empty the committed-string history, mark the
  // correction history empty, read it again, and tell the engine.
  int ClearHistoryData(QUIBCEPACKET* packet);
  // Reads the committed-string history again from the user's folder.
  int UpdateHistoryData(QUIBCEPACKET* packet);
  // Reads the profile again (the one of the argument's list index unless
  // it is -1) into the shared blocks, keeps this process's application
  // profile and menu style, and hands the settings to the engine and the
  // context; the status windows are told.
  int ReloadSettings(QUIBCEPACKET* packet);
  int ClearCorrectHistory(QUIBCEPACKET* packet);
  int UpdateCorrectHistoryData(QUIBCEPACKET* packet);
  int UpdateNaviData(QUIBCEPACKET* packet);
  // Start the learning tools with the packet's files (argument 0 when
  // started; 1, or for the abbreviation tool 2, when not, and 1 when that
  // tool already runs).
  int LearnWordFromText(QUIBCEPACKET* packet);
  int RegAbbrevDataText(QUIBCEPACKET* packet);

  // --- palette, function-key guide, task bar, tray and help (requests
  // with a packet: the argument word answers the current value; -1 only
  // reads) ---
  int SetTrayMode(QUIBCEPACKET* packet);
  void SetTrayMode(int mode);
  int SetClickPaletteMode(QUIBCEPACKET* packet);
  // As SetClickPaletteMode, with the argument kept as the sub-mode.
  int SetClickPaletteModeEx(QUIBCEPACKET* packet);
  int SetAutoAbbrevPutCtxt(QUIBCEPACKET* packet);
  // 0 off, 1 on, 2 on with the hand palette's status set.
  int SetHandPaletteStatus(QUIBCEPACKET* packet);
  int SetQuibNaviStatus(QUIBCEPACKET* packet);
  int SetDatePaletteStatus(QUIBCEPACKET* packet);
  // The guide's mode; nothing changes while the palette is hidden and the
  // context closed (0 answered).
  int SetFuncKeyGuideMode(QUIBCEPACKET* packet);
  int SetFuncKeyGuideModeContext(QUIBCEPACKET* packet);
  // Docks the status window (the guide) in the task bar: argument on/off,
  // word 2 the side (0 to 3; 0x8000 back to the side before); answers the
  // previous state, or -1 while docking is not enabled.
  int SetTaskBarMode(QUIBCEPACKET* packet);
  int SetFKGTaskBarMode(QUIBCEPACKET* packet);
  // Enables or disables docking; both windows are undocked.
  int SetTaskBarEnable(QUIBCEPACKET* packet);
  // The help file's full path (UTF-16 when `wide`, else 8-bit) into `out`
  // (MAX_PATH characters); 1.
  int GetImeHelpfileName(void* out, int wide);
  int GetHelpfileName(QUIBCEPACKET* packet);
  // The function-key guide's 60 texts of a set (the argument, 0 to 6) as
  // 40-byte records into the first pointer's buffer (2,400 bytes); -1 when
  // there is no table or no such set.
  int GetFKGResource(QUIBCEPACKET* packet);
  // The input method's file name (at most 16 bytes kept).
  void SetImeFileName(const char* name);

  // --- font, position and activity reactions ---
  void OnCompFontChange();

  // --- CUICtrlr ---
  void UpdateInputMode(int mode) override;
  void UpdateInputCharType(int type) override;
  void UpdateConversionMode(int mode) override;
  void UpdateKutotenMode(bool on) override;
  void UpdateKutotenDefaultSet(int set) override;
  void UpdateHankakuMode(int mode) override;
  void UpdateHankakuStatus(int status) override;
  void UpdateKanaInputMode(bool kana) override;
  void UpdateKougotaiMode(bool on) override;
  void UpdateOkuriganaMode(int mode) override;
  void UpdateCodeInputMode(int mode) override;
  void UpdateGakusyuMode(int mode) override;
  void UpdateFukugougoSubMode(int mode) override;
  void UpdateDefaultDicSelection(int dic) override;
  void UpdateActiveDicSelection(int dic) override;
  void UpdateCommentMark(const WCHAR* mark) override;
  void UpdateInputStatus(int status) override;
  void UpdateOldInputStatus(int state) override;
  void UpdateConversitonType(int type) override;
  void UpdateIncrementalMode(bool on) override;
  void UpdateExcelFuncMode(bool on) override;
  void UpdateProofMode(int mode) override;
  void SaveNotifyUI() override;
  void RestoreNotifyUI() override;

  void UpdateComposition(const CCompositionInfo& info) override;
  void OpenCandList(bool wide, bool reset, const CCandidateInfo& info, int selection) override;
  void CloseCandList() override;
  void HideCandList() override;
  void ShowCandList(int selection) override;
  void UpdateCandListContents(const CCandidateInfo& info, int selection) override;
  void UpdateCandListSelection(int selection) override;
  int SetCandidatePageSize(int size) override;
  int SetCandidatePageStart(int start) override;
  void GetCandListSize(int& pageSize, int& columns) override;
  void ExpandCandList(bool expand) override;
  bool IsCandListExpanded() override;
  void ExpandBusyuWnd(bool expand) override;
  bool IsBusyuWndExpand() override;
  void SetCandidateGroupInfo(long group) override;
  void UpdateYoureiCmnt(void* comments) override;
  void ShowErrorMessage(int kind, int value, const CDualString& message,
                        const CGuideLineInfo& info) override;
  void UpdateSystemLine(const CDualCompStr& line, const CGuideLineInfo& info) override;
  void CommitString(const CCommitStringInfo& info) override;
  void CancelLastCommittedString(int count, bool composing) override;
  void ReturnKeyEvent(CKeyEvent& event) override;
  void GenerateBSKeyEvent() override;
  void GenerateCRKeyEvent() override;
  void ErrorBeep() override;
  bool IsKanaLockOn() override;
  void SetKanaLock(bool on) override;
  void NotifyLastEngKanaSetting(bool on) override;
  void CopyString(const CDualString& text, int length) override;

  void ShowGeneralMenu() override;
  void ShowInputModeMenu() override;
  void ShowInputCharTypeMenu() override;
  void ShowConversionModeMenu() override;
  void ShowKutotenModeMenu() override;
  void ShowHankakuModeMenu() override;
  void ShowRomajiKanaMenu() override;
  void ShowKougotaiModeMenu() override;
  void ShowOkuriganaModeMenu() override;
  void ShowCodeInputModeMenu() override;
  void ShowDicSelectMenu() override;
  void ShowZorvetSelectMenu() override;
  void ShowCompStrMenu() override;
  void ShowCandListMenu() override;
  void ShowGuideMenu() override;
  void ShowOperationMenu() override;
  void ShowHelpMenu() override;
  void ShowBetsuYomiMenu() override;
  void ShowDrtSelectMenu() override;
  void ShowProofModeMenu() override;
  void ShowFuncKeyGuide() override;
  void ShowSoftKeyboard() override;
  void ShowVersionInfo() override;

  void OpenWordDelDialog(const CDualString& word, int length, int value) override;
  void OpenIncreDelDialog() override;
  void CloseWordDelDialog() override;
  void ShowPropertyDialog() override;
  void ShowSelectDicDialog() override;
  void ShowRegWordDialog() override;
  void ShowHelp() override;
  void ShowHelp(char* topic, unsigned command, unsigned long data) override;
  void ShowWebPage() override;
  void ShowDicUtility() override;
  void ShowCharPalette() override;
  void ShowExampleSentence() override;
  void ShowZorvet(int item) override;
  void ShowHandlPalette() override;
  void ShowUserDocument() override;
  void ShowShellExecute(const WCHAR* path, int length) override;
  void ShowTextPalette(bool dialog) override;
  void ShowTextPaletteDialog() override;
  void ShowTextPaletteWizard() override;
  void ShowPltCustomizeDialog() override;
  void ShowAboutQuibSync() override;
  void ShowQuibSyncDialog() override;
  void ShowNavi() override;
  void ShowCharPaletteEx(int page) override;
  void ShowDicmakeTool() override;
  void ShowLanDicGetTool() override;
  void ShowLanDicDistributeTool() override;
  void ShowDatePalette() override;

  bool SetOpenStatusForce() override;
  void SetCloseStatusForce(bool runCloseKey) override;
  int GetReconvertString(void* record) override;
  int ConfirmReconvertString(void* record) override;
  void PreDocumentFeedback() override;
  int GetDocumentFeedback(void* record) override;
  int GetCompositionForm(void* form) override;
  void EnableShiftKeyWatch(bool on) override;
  bool SetAutoAbbrev(const WCHAR* text, int value) override;
  void UpdateAutoAbbrev() override;
  void CommitAutoAbbrevString() override;
  bool SetDecCorrectString(const WCHAR* text) override;
  void UpdateDecCorrectString() override;
  bool SetPrfCorrectString(const WCHAR* text) override;
  void UpdatePrfCorrectString() override;
  void ReportExtraTransEngine() override;
  void CommitExtraTransResult() override;
  void SetExtraTransMode(int mode) override;
  bool SetAssociateExist(short kind, const WCHAR* text) override;
  void UpdateAssociateExist() override;
  void BywayCandidateEvent(void* list, short event, void* data) override;
  void ExplainViewEvent(bool shown, short event, void* view) override;
  int SetSubstLearnKoho(int flag, const BYTE* reading, const WCHAR* notation, int value) override;
  void UpdateSubstLearnKoho() override;
  void StoreHistory(QUIBCEPACKET* packet) override;
  void StoreGakuHistory(QUIBCEPACKET* packet) override;
  void StoreAutoHistory(QUIBCEPACKET* packet) override;
  void ResetGakuHistory() override;
  void StoreHistoryWithoutYomi(const WCHAR* text, int length) override;
  BYTE* GetHistory() override;
  BYTE* GetGakuHistory() override;
  void StoreHistoryStr(const char* reading, int readingLength, const WCHAR* text,
                       int length) override;
  void UpdateNaviFunc(int function) override;
  void DelayRequestEventSet(unsigned long request) override;
  void DelayRequestEvent() override;
  // The input status, the half-width status and the shift-key watch of
  // the private block; 0 without it.
  int GetEngineModeStatus(unsigned long* out) const;
  int GetSBCSInputStatus(unsigned long* out) const;
  int GetShiftWatchStatus(unsigned short* out) const;
  void UpdateExtensionUIState() override;

 private:
  bool Open(bool initialise);
  void Release();
  bool InitQUIBInfo();
  bool InitCompStr();
  bool InitCandInfo();
  bool InitCandList();
  bool InitGuideLine();
  bool LockBlock(HIMCC handle, void** out, HIMCC* locked);
  bool CandListOpen() const;
  // A history store kept a string: the history files are to be saved and
  // the navigation window told.
  void HistoryStored();
  void SetCandCount(DWORD count);
  void SetUpModes();
  DWORD CompositionFlags() const;
  // Sends a request to the application: its registered message, else the
  // manager's request entry; the application's answer or 0.
  int AskApplication(UINT message, WPARAM messageParam, WPARAM command, void* record);
  // Rewrites bits of the conversion word, noticing a change.
  void SetConversionWord(DWORD clear, DWORD set);
  // An incremental, spreadsheet-function or proof-reading mode changed.
  void ModeChanged();
  void StoreMode(DWORD& field, DWORD value);
  // A private word answered and, unless only read, stored (as 0/1 when
  // `flag`), raising `notice`.
  int PrivateValue(QUIBCEPACKET* packet, DWORD& field, bool flag, DWORD notice);
  // The two forms of the guide's mode; the context's form also sets the
  // guide's flag when the mode goes off.
  int SetFuncKeyGuide(QUIBCEPACKET* packet, bool flagFollowsMode);
  // The same for a word of the profile's settings record, with private
  // notice 3.
  int ProfileValue(QUIBCEPACKET* packet, size_t offset, bool flag, DWORD notice = kNotifyPrivate3);
  void SetWordDelText(const WCHAR* word, size_t length);
  void OpenPropertyPage(unsigned long page);
  void StorePrivate(LPARAM notice) { StoreMessage(WM_IME_NOTIFY, IMN_PRIVATE, notice); }
  // The layout kind a key event is read with: the half-width mode's
  // arrangement in half-width input, else 0.
  unsigned KeyLayout() const;
  // A kanji key is taken, except the word processor's own when its
  // setting keeps it.
  int KanjiKeyAnswer(CKeyEvent& event) const;
  // Releases the kana lock (the romaji input's kana lock follows it).
  void ClearKanaToggle();
  // Empties the correction text and hides it.
  void ClearCorrectString();

  bool m_bValid = false;
  HIMC m_hIMC = nullptr;
  LPINPUTCONTEXT m_pIC = nullptr;
  _tagQUIBINFO* m_pInfo = nullptr;
  QuibCompStrBlock* m_pCompStr = nullptr;
  CANDIDATEINFO* m_pCandInfo = nullptr;
  CANDIDATELIST* m_pCandList = nullptr;
  QuibGuideLineBlock* m_pGuideLine = nullptr;
  TRANSMSG* m_pMsgBuf = nullptr;
  DWORD m_dwMsgCapacity = 0;
  // The handles locked, so that the destructor unlocks exactly those.
  HIMCC m_hLockedCompStr = nullptr;
  HIMCC m_hLockedCandInfo = nullptr;
  HIMCC m_hLockedGuideLine = nullptr;
  HIMCC m_hLockedPrivate = nullptr;
  HIMCC m_hLockedMsgBuf = nullptr;
  DWORD m_dwNotify = 0;
  DWORD m_dwSavedNotify = 0;
  DWORD m_dwNotify2 = 0;
  DWORD m_dwSavedNotify2 = 0;
  TRANSMSG* m_pWrite = nullptr;
  DWORD m_dwFlushCapacity = 0;
  DWORD m_dwFlushCount = 0;
  DWORD m_dwMinDeltaWide = 0x7FFFFFFF;
  DWORD m_dwMinDelta = 0x7FFFFFFF;
  bool m_bWide = false;
};

// A controller for the input context, owned by the caller; null when the
// context cannot be opened.
CUICtrlr* NewWinUICtrlr(HIMC inputContext, bool tolerate, bool initialise);

#endif  // QUIB_SHELL_WIN_UI_CTRLR_H
