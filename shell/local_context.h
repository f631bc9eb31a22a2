// CLocalContext: one input context over an engine context of its own in
// the same process. Each operation becomes one request packet through the
// engine command layer; when the caller asks for it, the answer is applied
// to the user interface through the abstract controller by UpdateUI, in a
// fixed order of steps.
//
// Its state follows the answers: the input status and state, the
// character-type and half-width flags of every status answer, whether a
// composition is present, and the candidate list (closed; open and active;
// open but hidden) with the page geometry asked of the controller.
#ifndef QUIB_SHELL_LOCAL_CONTEXT_H
#define QUIB_SHELL_LOCAL_CONTEXT_H

#include <string>

#include "shell/context.h"
#include "shell/ui_info.h"

class CLocalEngine;

class CLocalContext : public virtual CContext {
 public:
  // Opens the engine context and registers with the engine; throws when no
  // engine context can be opened (nothing is registered then).
  CLocalContext(CLocalEngine& engine, HIMC inputContext);
  ~CLocalContext() override;
  CLocalContext(const CLocalContext&) = delete;
  CLocalContext& operator=(const CLocalContext&) = delete;

  bool IsKanjiKey(CKeyEvent& event) override;
  bool IsKanjiOnKey(CKeyEvent& event) override;
  bool IsKanjiOffKey(CKeyEvent& event) override;
  int CheckKey(CKeyEvent& event, CUICtrlr& ui) override;
  int PreCheckKey(CKeyEvent&, int) override { return 0; }
  int ProcessKey(CKeyEvent& event, CUICtrlr& ui, int update) override;
  int ProcessMouse(CMouseEvent& event, CUICtrlr& ui, int update) override;
  bool IsFuncKey(int function, CKeyEvent& event) override;
  bool IsFuncKeyEx(int function, CKeyEvent& event) override;
  int SetOpenStatus(bool open, CUICtrlr& ui, int update) override;
  int SetInputMode(int mode, CUICtrlr& ui, int update) override;
  int SetInputCharType(int type, CUICtrlr& ui, int update) override;
  int SetConversionMode(int mode, CUICtrlr& ui, int update) override;
  int SetKutotenData(int data, CUICtrlr& ui, int update) override;
  int SetKutotenMode(bool on, CUICtrlr& ui, int update) override;
  int SetHankakuMode(int mode, CUICtrlr& ui, int update) override;
  int SetKanaInputMode(bool kana, CUICtrlr& ui, int update) override;
  int SetKougotaiMode(bool on, CUICtrlr& ui, int update) override;
  int SetOkuriganaMode(int mode, CUICtrlr& ui, int update) override;
  int SetCodeInputMode(int mode, CUICtrlr& ui, int update) override;
  int SetGakusyuMode(int mode, CUICtrlr& ui, int update) override;
  int SetFukugougoSubMode(int mode, CUICtrlr& ui, int update) override;
  int SetRomajiTypeM(bool on, CUICtrlr& ui, int update) override;
  int SetVerticalWritingMode(bool vertical, CUICtrlr& ui, int update) override;
  int SetSystemDicNo(int number, CUICtrlr& ui, int update) override;
  int SetConversionType(int type, CUICtrlr& ui, int update) override;
  int SetProofMode(int mode, CUICtrlr& ui, int update) override;
  int SetIncrementalMode(int mode, CUICtrlr& ui, int update) override;
  int ProcessVKEYFunc(int function, CUICtrlr& ui, int update) override;
  int CommitCandidate(int number, CUICtrlr& ui, int update) override;
  int SelectCandidate(int index, CUICtrlr& ui, int update) override;
  int ChangeCandidatePage(int what, int value, CUICtrlr& ui, int update) override;
  int SelectDicCandidate(int index, CUICtrlr& ui, int update) override;
  int CheckDicShared(int index, CUICtrlr& ui, int update) override;
  int SelectZorvetCandidate(int index, CUICtrlr& ui, int update) override;
  int ReconvByOtherReading(int index, CUICtrlr& ui, int update) override;
  int SelectGuideLineItem(int index, CUICtrlr& ui, int update) override;
  int RequestErrorMessage(int code, CUICtrlr& ui, int update) override;
  int SortCandidateByBusyu(int first, int second, CUICtrlr& ui, int update) override;
  int SetCompStrA(int index, const void* comp, int compLen, const void* read, int readLen,
                  CUICtrlr& ui, int update) override;
  int SetCompStrW(int index, const void* comp, int compLen, const void* read, int readLen,
                  CUICtrlr& ui, int update) override;
  int SetCompStrWithPause(tag_COMPOSITIONPAUSE* pause, CUICtrlr& ui, int update) override;
  int SetStoredComposition(int number, CUICtrlr& ui, int update) override;
  int QueryReconvertString(void* record, CUICtrlr& ui, int update) override;
  int SetReconvertString(void* record, CUICtrlr& ui, int flag, int unused, int update) override;
  bool IsDocumentFeedBackEnabled() override { return m_bDocumentFeedback; }
  int EnableDocumentFeedBack(bool on, CUICtrlr& ui, int update) override;
  int GetReverseConversionList(const char* reading, void* buffer, int size) override;
  int GetReverseConversionListW(const WCHAR* text, void* buffer, int size) override;
  int GetConvertString(const char* reading, int length, std::unique_ptr<CDualCompStr>& readingOut,
                       std::unique_ptr<CDualCompStr>& displayOut,
                       std::vector<BYTE>& kinds) override;
  int NotifyInactive() override;
  int IsEnableStateFKey(int function) override;
  WORD GetAAJFromFKey(int function) override;
  WORD* GetAAJFromFKeyTbl(int function) override;
  WORD GetMaybeAAJFromFKey(int function) override;
  int UpdateNaviData() override;
  int UpdateVarazCommonData() override;
  int UpdateCorrectHistoryData() override;
  int RemoveSharedMemory() override;
  int Notify16bitApp() override;
  int SendUnicode(WCHAR character, CUICtrlr& ui, int update) override;
  int SendUnicodeFromVquib(WCHAR character, CUICtrlr& ui, int update) override;
  int GetCurClauseInfo(CClauseInfo& info) override;
  int GetCandList(std::vector<CCandidateWord>& candidates) override;
  int GetCandListEx(std::vector<CCandidateWord>& candidates, int* total, char** extra) override;
  int ReqRedisp(CUICtrlr& ui, int update) override;
  int GetKanaStateAdvice() override;
  int CallEngineDirect(unsigned short code, QUIBCEPACKET* packet, CUICtrlr& ui,
                       int update) override;
  int Select(bool) override { return 1; }
  int DeInit() override { return 1; }
  int UpdateSetting() override;
  int ExtensionImeEscape(int code, CUICtrlr& ui, LRESULT* out, void* data) override;
  int SelectExtensionContext(int selection, bool notify) override;
  int GetContextType() override { return 0; }
  CContext* GetExtensionContext() override;
  int SetActive(bool active) override;
  HIMC GetIMC() override { return m_hIMC; }
  CUICtrlr* CreateUICtrlr() override;
  int QueryInterface(int id, void** out) override;
  int ContextNotify(int, void*) override { return 0; }

  virtual int FeedKeyToNormalCandList(CKeyEvent& event, CUICtrlr& ui);
  virtual int FeedKeyToAllCandList(CKeyEvent& event, CUICtrlr& ui);
  virtual int FeedAAJToEngine(WORD code, CUICtrlr& ui, WORD previous, int update);
  virtual int SetMode(unsigned short code, int value, CUICtrlr& ui, int update);
  virtual void NotifyExtraTansEngine(QUIBCEPACKET* packet, CUICtrlr& ui);
  virtual bool IsEnableExtraTransStatus(QUIBCEPACKET* packet);
  virtual void BywayCandEvent(QUIBCEPACKET* packet, CUICtrlr& ui);
  virtual void AssociateConvEvent(QUIBCEPACKET* packet, CUICtrlr& ui);
  virtual void ExplainViewEvent(QUIBCEPACKET* packet, CUICtrlr& ui);
  virtual int Reconvert(CUICtrlr& ui, int update);
  virtual int FeedbackDocumentInfo(CUICtrlr& ui, int update);
  virtual void UpdateUI(QUIBCEPACKET* packet, CUICtrlr& ui);
  virtual void UpdateStatus(QUIBCEPACKET* packet, CUICtrlr& ui);
  virtual void UpdateCompStr(QUIBCEPACKET* packet, CUICtrlr& ui);
  virtual void UpdateCandList(QUIBCEPACKET* packet, CUICtrlr& ui);
  virtual void SetupCandidateInfo(CCandidateInfo& info, int& current, QUIBCEPACKET* packet);
  virtual int GetCandListSelection();
  virtual void UpdateGuideLine(QUIBCEPACKET* packet, CUICtrlr& ui);
  virtual void SetupGuideLineInfo(CGuideLineInfo& info, QUIBCEPACKET* packet);
  virtual void UpdateNavi(QUIBCEPACKET* packet, CUICtrlr& ui);
  virtual void UpdateCorrectHistory(QUIBCEPACKET* packet, CUICtrlr& ui);

  // The engine context, and what the answers left in the context.
  void* GetEngineContext() const { return m_pEngineContext; }
  int GetInputStatus() const { return m_nInputStatus; }
  int GetInputState() const { return m_nInputState; }
  bool IsCompositionPresent() const { return m_bCompPresent; }
  bool IsListOpen() const { return m_bListOpen; }
  bool IsListActive() const { return m_bListActive; }
  bool IsAllCandidateList() const { return m_bAllCandList; }
  bool IsAlphanumeric() const { return m_bAlphanumeric; }
  bool IsHalfWidth() const { return m_bHalfWidth; }
  int GetCurrentIndex() const { return m_nCurrentIndex; }
  // The engine's own line of the modes, as its last answer that changed it
  // left it (the cells, blanks included); a status window draws the same
  // modes, a host without one shows this line.
  const std::u16string& GetModeText() const { return m_modeText; }
  int GetLastIndex() const { return m_nLastIndex; }
  const CCandidateInfo& GetCandidateInfo() const { return m_CandInfo; }

 private:
  // The answer kinds that ask the controller for a menu, a tool or a dialog.
  void ActOnResult(QUIBCEPACKET* packet, CUICtrlr& ui, bool composing);
  // Answers the engine's request for the decision histories (result kind
  // 17) with request 294; false when that did not run.
  bool HandOverHistories(QUIBCEPACKET* packet, CUICtrlr& ui);
  void RefreshGeometry(CUICtrlr& ui);
  // The index a page key selects in either list; -1 for another key.
  int PageKeyTarget(CKeyEvent& event);
  // The reconversion record from an application's record: the scope, its
  // reading and clauses; 0 on failure with the error to show (0 none).
  int BuildReconvertData(const void* record, bool documentFeed, struct tag_RECONVERTDATA* data, int* error);
  void ShowReconvertError(int error, CUICtrlr& ui, int update);
  // The record built from the application's (errors shown), with the input
  // mode reset when the context asks for it; null on failure.
  std::unique_ptr<struct tag_RECONVERTDATA> PrepareReconvert(void* record, CUICtrlr& ui, int update);
  // Whether the application's selection is checked as given.
  bool StrictReconvert(const void* record, const struct tag_RECONVERTDATA& data) const;
  int ReadingOfText(QUIBCEPACKET* packet);
  bool KeyCode(CKeyEvent& event, WORD* code);
  void ApplyIf(int ran, QUIBCEPACKET* packet, CUICtrlr& ui, int update);

  int m_nInputState = 0;
  bool m_bAlphanumeric = false;
  bool m_bHalfWidth = false;
  int m_nInputStatus = 0;
  bool m_bCompPresent = false;
  bool m_bListOpen = false;
  bool m_bGeometryKnown = false;
  bool m_bListActive = false;
  bool m_bAllCandList = false;
  CCandidateInfo m_CandInfo;
  int m_nPageSize = 0;
  int m_nColumns = 0;
  int m_nLastIndex = 0;
  int m_nCurrentIndex = 0;
  int m_nLastRow = 0;
  int m_nLastPage = 0;
  int m_nCurrentPage = 0;
  int m_nCurrentRow = 0;
  bool m_bExpandedSeen = false;
  bool m_bKanaLockMemory = false;
  int m_nStatusUpdates = 0;
  std::u16string m_modeText;
  int m_nReconvOption = 0;
  bool m_bResetInputMode = false;
  CLocalEngine& m_Engine;
  bool m_bDocumentFeedback = false;
  void* m_pEngineContext = nullptr;
  HIMC m_hIMC;
  CContext* m_pExtension = nullptr;  // owned
  HWND m_hNotifyWnd = nullptr;
};

// Whether extension module 1 or 2 is available to this installation.
bool IsExtensionContextAvailable(int module);

// Forgets the extension modules loaded. Tests only.
void ResetExtensionModulesForTest();

#endif  // QUIB_SHELL_LOCAL_CONTEXT_H
