// CUICtrlr: the interface through which the per-input-context object
// applies each engine answer to the user interface: modes, the composition,
// the candidate list, guide and error lines, commits, keys, the kana lock,
// menus, tools and dialogs, reconversion, document feedback, completion,
// corrections, extra translation, association, side candidates,
// explanations, substitution learning, the committed-string histories,
// navigation and delayed requests.
//
// The operations stand in the order of their virtual slots. The window
// controller implements it; the engine binding never touches a window.
#ifndef QUIB_SHELL_UI_CTRLR_H
#define QUIB_SHELL_UI_CTRLR_H

#include "common/quibce_packet.h"
#include "common/win_type.h"

class CDualString;
class CDualCompStr;
class CKeyEvent;
struct CCompositionInfo;
struct CCandidateInfo;
struct CCommitStringInfo;
struct CGuideLineInfo;

class CUICtrlr {
 public:
  virtual ~CUICtrlr() = default;

  virtual void UpdateInputMode(int mode) = 0;
  virtual void UpdateInputCharType(int type) = 0;
  virtual void UpdateConversionMode(int mode) = 0;
  virtual void UpdateKutotenMode(bool on) = 0;
  virtual void UpdateKutotenDefaultSet(int set) = 0;
  virtual void UpdateHankakuMode(int mode) = 0;
  virtual void UpdateHankakuStatus(int status) = 0;
  virtual void UpdateKanaInputMode(bool kana) = 0;
  virtual void UpdateKougotaiMode(bool on) = 0;
  virtual void UpdateOkuriganaMode(int mode) = 0;
  virtual void UpdateCodeInputMode(int mode) = 0;
  virtual void UpdateGakusyuMode(int mode) = 0;
  virtual void UpdateFukugougoSubMode(int mode) = 0;
  virtual void UpdateDefaultDicSelection(int dic) = 0;
  virtual void UpdateActiveDicSelection(int dic) = 0;
  virtual void UpdateCommentMark(const WCHAR* mark) = 0;
  virtual void UpdateInputStatus(int status) = 0;
  virtual void UpdateOldInputStatus(int state) = 0;
  virtual void UpdateConversitonType(int type) = 0;
  virtual void UpdateIncrementalMode(bool on) = 0;
  virtual void UpdateExcelFuncMode(bool on) = 0;
  virtual void UpdateProofMode(int mode) = 0;
  virtual void SaveNotifyUI() = 0;
  virtual void RestoreNotifyUI() = 0;

  virtual void UpdateComposition(const CCompositionInfo& info) = 0;
  virtual void OpenCandList(bool wide, bool reset, const CCandidateInfo& info, int selection) = 0;
  virtual void CloseCandList() = 0;
  virtual void HideCandList() = 0;
  virtual void ShowCandList(int selection) = 0;
  virtual void UpdateCandListContents(const CCandidateInfo& info, int selection) = 0;
  virtual void UpdateCandListSelection(int selection) = 0;
  virtual int SetCandidatePageSize(int size) = 0;
  virtual int SetCandidatePageStart(int start) = 0;
  virtual void GetCandListSize(int& pageSize, int& columns) = 0;
  virtual void ExpandCandList(bool expand) = 0;
  virtual bool IsCandListExpanded() = 0;
  virtual void ExpandBusyuWnd(bool expand) = 0;
  virtual bool IsBusyuWndExpand() = 0;
  virtual void SetCandidateGroupInfo(long group) = 0;
  virtual void UpdateYoureiCmnt(void* comments) = 0;
  virtual void ShowErrorMessage(int kind, int value, const CDualString& message,
                                const CGuideLineInfo& info) = 0;
  virtual void UpdateSystemLine(const CDualCompStr& line, const CGuideLineInfo& info) = 0;
  virtual void CommitString(const CCommitStringInfo& info) = 0;
  virtual void CancelLastCommittedString(int count, bool composing) = 0;
  virtual void ReturnKeyEvent(CKeyEvent& event) = 0;
  virtual void GenerateBSKeyEvent() = 0;
  virtual void GenerateCRKeyEvent() = 0;
  virtual void ErrorBeep() = 0;
  virtual bool IsKanaLockOn() = 0;
  virtual void SetKanaLock(bool on) = 0;
  virtual void NotifyLastEngKanaSetting(bool on) = 0;
  virtual void CopyString(const CDualString& text, int length) = 0;

  virtual void ShowGeneralMenu() = 0;
  virtual void ShowInputModeMenu() = 0;
  virtual void ShowInputCharTypeMenu() = 0;
  virtual void ShowConversionModeMenu() = 0;
  virtual void ShowKutotenModeMenu() = 0;
  virtual void ShowHankakuModeMenu() = 0;
  virtual void ShowRomajiKanaMenu() = 0;
  virtual void ShowKougotaiModeMenu() = 0;
  virtual void ShowOkuriganaModeMenu() = 0;
  virtual void ShowCodeInputModeMenu() = 0;
  virtual void ShowDicSelectMenu() = 0;
  virtual void ShowZorvetSelectMenu() = 0;
  virtual void ShowCompStrMenu() = 0;
  virtual void ShowCandListMenu() = 0;
  virtual void ShowGuideMenu() = 0;
  virtual void ShowOperationMenu() = 0;
  virtual void ShowHelpMenu() = 0;
  virtual void ShowBetsuYomiMenu() = 0;
  virtual void ShowDrtSelectMenu() = 0;
  virtual void ShowProofModeMenu() = 0;
  virtual void ShowFuncKeyGuide() = 0;
  virtual void ShowSoftKeyboard() = 0;
  virtual void ShowVersionInfo() = 0;

  virtual void OpenWordDelDialog(const CDualString& word, int length, int value) = 0;
  virtual void OpenIncreDelDialog() = 0;
  virtual void CloseWordDelDialog() = 0;
  virtual void ShowPropertyDialog() = 0;
  virtual void ShowSelectDicDialog() = 0;
  virtual void ShowRegWordDialog() = 0;
  virtual void ShowHelp() = 0;
  virtual void ShowHelp(char* topic, unsigned command, unsigned long data) = 0;
  virtual void ShowWebPage() = 0;
  virtual void ShowDicUtility() = 0;
  virtual void ShowCharPalette() = 0;
  virtual void ShowExampleSentence() = 0;
  virtual void ShowZorvet(int item) = 0;
  virtual void ShowHandlPalette() = 0;
  virtual void ShowUserDocument() = 0;
  virtual void ShowShellExecute(const WCHAR* path, int length) = 0;
  virtual void ShowTextPalette(bool dialog) = 0;
  virtual void ShowTextPaletteDialog() = 0;
  virtual void ShowTextPaletteWizard() = 0;
  virtual void ShowPltCustomizeDialog() = 0;
  virtual void ShowAboutQuibSync() = 0;
  virtual void ShowQuibSyncDialog() = 0;
  virtual void ShowNavi() = 0;
  virtual void ShowCharPaletteEx(int page) = 0;
  virtual void ShowDicmakeTool() = 0;
  virtual void ShowLanDicGetTool() = 0;
  virtual void ShowLanDicDistributeTool() = 0;
  virtual void ShowDatePalette() = 0;

  // True when the input context was closed and is open now.
  virtual bool SetOpenStatusForce() = 0;
  virtual void SetCloseStatusForce(bool runCloseKey) = 0;
  // The application's reconversion record: with null its size, else
  // filled into the record (whose size field is set); 0 when none.
  virtual int GetReconvertString(void* record) = 0;
  virtual int ConfirmReconvertString(void* record) = 0;
  virtual void PreDocumentFeedback() = 0;
  virtual int GetDocumentFeedback(void* record) = 0;
  virtual int GetCompositionForm(void* form) = 0;
  virtual void EnableShiftKeyWatch(bool on) = 0;
  // The Set operations answer true when what is shown has to change.
  virtual bool SetAutoAbbrev(const WCHAR* text, int value) = 0;
  virtual void UpdateAutoAbbrev() = 0;
  virtual void CommitAutoAbbrevString() = 0;
  virtual bool SetDecCorrectString(const WCHAR* text) = 0;
  virtual void UpdateDecCorrectString() = 0;
  virtual bool SetPrfCorrectString(const WCHAR* text) = 0;
  virtual void UpdatePrfCorrectString() = 0;
  virtual void ReportExtraTransEngine() = 0;
  virtual void CommitExtraTransResult() = 0;
  virtual void SetExtraTransMode(int mode) = 0;
  virtual bool SetAssociateExist(short kind, const WCHAR* text) = 0;
  virtual void UpdateAssociateExist() = 0;
  // The session's side-candidate list (a CBywayCandidateMgr), its event
  // and the usage-example data of the answer.
  virtual void BywayCandidateEvent(void* list, short event, void* data) = 0;
  // Shown or hidden, the event and the session's explanation view.
  virtual void ExplainViewEvent(bool shown, short event, void* view) = 0;
  // Stores (a non-zero flag and both strings) or clears the proposal of
  // substitution learning; 0 when a string is too long to keep.
  virtual int SetSubstLearnKoho(int flag, const BYTE* reading, const WCHAR* notation,
                                int value) = 0;
  virtual void UpdateSubstLearnKoho() = 0;
  virtual void StoreHistory(QUIBCEPACKET* packet) = 0;
  virtual void StoreGakuHistory(QUIBCEPACKET* packet) = 0;
  virtual void StoreAutoHistory(QUIBCEPACKET* packet) = 0;
  virtual void ResetGakuHistory() = 0;
  virtual void StoreHistoryWithoutYomi(const WCHAR* text, int length) = 0;
  // Copies of the two committed-string histories for the engine, each
  // allocated with new BYTE[] and released by the caller with delete[].
  virtual BYTE* GetHistory() = 0;
  virtual BYTE* GetGakuHistory() = 0;
  virtual void StoreHistoryStr(const char* reading, int readingLength, const WCHAR* text,
                               int length) = 0;
  virtual void UpdateNaviFunc(int function) = 0;
  virtual void DelayRequestEventSet(unsigned long request) = 0;
  virtual void DelayRequestEvent() = 0;
  virtual void UpdateExtensionUIState() = 0;
};

#endif  // QUIB_SHELL_UI_CTRLR_H
