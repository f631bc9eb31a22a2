// A user-interface controller for the tests of the engine binding: it does
// nothing but note each call by name (with the first argument where it
// matters), so a test sees what an answer made of it and in which order.
#ifndef QUIB_TESTS_SHELL_RECORDING_UI_CTRLR_H
#define QUIB_TESTS_SHELL_RECORDING_UI_CTRLR_H

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/key_event.h"
#include "shell/ui_ctrlr.h"
#include "shell/ui_info.h"

namespace quibtest {

// The override takes its entry name from the macro argument, so the recorded name cannot drift
// from the method's. If the base class changes a signature, override makes the build fail instead
// of leaving a method that is never called.
#define REC0(name) \
  void name() override { Note(#name); }
// Arguments are stored as long whatever their type, so a bool is recorded as 0 or 1.
#define REC1(name, type) \
  void name(type v) override { Note(#name, static_cast<long>(v)); }

// Overrides append to calls through Note, and a few also copy their argument into a field that
// keeps only the latest value. Queries give fixed answers, apart from the kana lock, so a caller
// sees the same replies whatever it did before.
class RecordingUICtrlr : public CUICtrlr {
 public:
  // The value is 0 where a method notes no argument, so 0 alone does not show that one was passed.
  // The name is the method's own except for the ShowHelp overload with arguments, which is noted
  // as ShowHelpTopic.
  struct Call {
    std::string name;
    long value;
  };
  std::vector<Call> calls;
  std::u16string composition;  // the text of the last UpdateComposition
  // Stays -1 until the first UpdateComposition.
  int compositionCursor = -1;
  std::u16string committed;  // the text of the last CommitString
  // Tells whether the last committed result was a CLatin1DualCompStr.
  bool committedLatin1 = false;
  // The candidate count of the last OpenCandList: -1 means it was not called, 0 that it was opened
  // with an empty list.
  int openedWithCandidates = -1;
  // A test may set this directly to choose what IsKanaLockOn answers, without leaving an entry in
  // calls.
  bool kanaLock = false;
  // What the last guide or error line carried of its information record.
  struct Guide {
    DWORD value8 = 0, value36 = 0, mode = 0, value40 = 0, value44 = 0, extraSize = 0;
    std::u16string text, secondText, extraText;
  } guide;

  // Only the call list is emptied; composition, committed, guide and the other kept fields still
  // hold values from before.
  void Clear() { calls.clear(); }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const Call& c : calls) names.push_back(c.name);
    return names;
  }
  bool Called(const std::string& name) const {
    return std::any_of(calls.begin(), calls.end(), [&](const Call& c) { return c.name == name; });
  }
  // The search runs backwards, so the latest call wins: after values 1 and 3 the answer is 3. A
  // result of -1 can also be a recorded value, as with a selection of -1; Called tells the two
  // apart.
  long ValueOf(const std::string& name) const {
    for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
      if (it->name == name) return it->value;
    }
    return -1;
  }
  // The names of the calls of `names`, in the order they were made, each
  // once (the first time).
  std::vector<std::string> OrderOf(const std::vector<std::string>& names) const {
    // The outer loop follows calls, not names, so the order asked for has no effect. With calls A,
    // B, A, C and names {C, A} the result is A, C; a name that was not called is simply absent.
    std::vector<std::string> order;
    for (const Call& c : calls) {
      if (std::find(names.begin(), names.end(), c.name) != names.end() &&
          std::find(order.begin(), order.end(), c.name) == order.end()) {
        order.push_back(c.name);
      }
    }
    return order;
  }

  REC1(UpdateInputMode, int)
  REC1(UpdateInputCharType, int)
  REC1(UpdateConversionMode, int)
  REC1(UpdateKutotenMode, bool)
  REC1(UpdateKutotenDefaultSet, int)
  REC1(UpdateHankakuMode, int)
  REC1(UpdateHankakuStatus, int)
  REC1(UpdateKanaInputMode, bool)
  REC1(UpdateKougotaiMode, bool)
  REC1(UpdateOkuriganaMode, int)
  REC1(UpdateCodeInputMode, int)
  REC1(UpdateGakusyuMode, int)
  REC1(UpdateFukugougoSubMode, int)
  REC1(UpdateDefaultDicSelection, int)
  REC1(UpdateActiveDicSelection, int)
  void UpdateCommentMark(const WCHAR*) override { Note("UpdateCommentMark"); }
  REC1(UpdateInputStatus, int)
  REC1(UpdateOldInputStatus, int)
  REC1(UpdateConversitonType, int)
  REC1(UpdateIncrementalMode, bool)
  REC1(UpdateExcelFuncMode, bool)
  REC1(UpdateProofMode, int)
  REC0(SaveNotifyUI)
  REC0(RestoreNotifyUI)
  void UpdateComposition(const CCompositionInfo& info) override {
    // The text is copied by its length, so it outlives the info record and does not depend on a
    // terminator. pComposition must not be null.
    const CCompStr<WCHAR>& text = info.pComposition->GetCompStrW();
    composition.assign(text.GetText(), text.GetLength());
    compositionCursor = text.GetCursor();
    Note("UpdateComposition");
  }
  void OpenCandList(bool wide, bool reset, const CCandidateInfo& info, int) override {
    openedWithCandidates = static_cast<int>(info.candidates.size());
    // The two flags are packed into one value: wide is 1, reset is 2, both are 3.
    Note("OpenCandList", (wide ? 1 : 0) | (reset ? 2 : 0));
  }
  REC0(CloseCandList)
  REC0(HideCandList)
  REC1(ShowCandList, int)
  void UpdateCandListContents(const CCandidateInfo&, int selection) override {
    Note("UpdateCandListContents", selection);
  }
  REC1(UpdateCandListSelection, int)
  int SetCandidatePageSize(int v) override { return Note("SetCandidatePageSize", v), 1; }
  // Note returns nothing, so the comma operator records the call first and then yields the 1 that
  // the caller gets.
  int SetCandidatePageStart(int v) override { return Note("SetCandidatePageStart", v), 1; }
  void GetCandListSize(int& pageSize, int& columns) override {
    // Both outputs are references the caller will read, so they are set even though there is no
    // list to measure.
    pageSize = columns = 0;
    Note("GetCandListSize");
  }
  // The request is only noted: IsCandListExpanded goes on answering false after
  // ExpandCandList(true), and the Busyu window pair behaves the same way.
  REC1(ExpandCandList, bool)
  bool IsCandListExpanded() override { return false; }
  REC1(ExpandBusyuWnd, bool)
  bool IsBusyuWndExpand() override { return false; }
  REC1(SetCandidateGroupInfo, long)
  void UpdateYoureiCmnt(void*) override { Note("UpdateYoureiCmnt"); }
  // Shares guide with UpdateSystemLine, so guide holds whichever came last; the order in calls
  // tells which one it was.
  void ShowErrorMessage(int kind, int, const CDualString&, const CGuideLineInfo& info) override {
    Keep(info);
    Note("ShowErrorMessage", kind);
  }
  void UpdateSystemLine(const CDualCompStr&, const CGuideLineInfo& info) override {
    Keep(info);
    Note("UpdateSystemLine");
  }
  void CommitString(const CCommitStringInfo& info) override {
    const CCompStr<WCHAR>& text = info.pResult->GetCompStrW();
    committed.assign(text.GetText(), text.GetLength());
    // The text is read in wide form for either class, so the object's own type is the only trace
    // of a Latin-1 result. The cast gives null for any other class.
    committedLatin1 = dynamic_cast<const CLatin1DualCompStr*>(info.pResult) != nullptr;
    Note("CommitString");
  }
  void CancelLastCommittedString(int count, bool) override {
    Note("CancelLastCommittedString", count);
  }
  void ReturnKeyEvent(CKeyEvent&) override { Note("ReturnKeyEvent"); }
  REC0(GenerateBSKeyEvent)
  REC0(GenerateCRKeyEvent)
  REC0(ErrorBeep)
  bool IsKanaLockOn() override { return kanaLock; }
  // The lock is stored as well as noted, so a caller that sets it and then asks gets its own
  // setting back.
  void SetKanaLock(bool on) override {
    kanaLock = on;
    Note("SetKanaLock", on);
  }
  REC1(NotifyLastEngKanaSetting, bool)
  void CopyString(const CDualString&, int length) override { Note("CopyString", length); }
  REC0(ShowGeneralMenu)
  REC0(ShowInputModeMenu)
  REC0(ShowInputCharTypeMenu)
  REC0(ShowConversionModeMenu)
  REC0(ShowKutotenModeMenu)
  REC0(ShowHankakuModeMenu)
  REC0(ShowRomajiKanaMenu)
  REC0(ShowKougotaiModeMenu)
  REC0(ShowOkuriganaModeMenu)
  REC0(ShowCodeInputModeMenu)
  REC0(ShowDicSelectMenu)
  REC0(ShowZorvetSelectMenu)
  REC0(ShowCompStrMenu)
  REC0(ShowCandListMenu)
  REC0(ShowGuideMenu)
  REC0(ShowOperationMenu)
  REC0(ShowHelpMenu)
  REC0(ShowBetsuYomiMenu)
  REC0(ShowDrtSelectMenu)
  REC0(ShowProofModeMenu)
  REC0(ShowFuncKeyGuide)
  REC0(ShowSoftKeyboard)
  REC0(ShowVersionInfo)
  void OpenWordDelDialog(const CDualString&, int, int value) override {
    Note("OpenWordDelDialog", value);
  }
  REC0(OpenIncreDelDialog)
  REC0(CloseWordDelDialog)
  REC0(ShowPropertyDialog)
  REC0(ShowSelectDicDialog)
  REC0(ShowRegWordDialog)
  REC0(ShowHelp)
  void ShowHelp(char*, unsigned, unsigned long) override { Note("ShowHelpTopic"); }
  REC0(ShowWebPage)
  REC0(ShowDicUtility)
  REC0(ShowCharPalette)
  REC0(ShowExampleSentence)
  REC1(ShowZorvet, int)
  REC0(ShowHandlPalette)
  REC0(ShowUserDocument)
  void ShowShellExecute(const WCHAR*, int length) override { Note("ShowShellExecute", length); }
  REC1(ShowTextPalette, bool)
  REC0(ShowTextPaletteDialog)
  REC0(ShowTextPaletteWizard)
  REC0(ShowPltCustomizeDialog)
  REC0(ShowAboutQuibSync)
  REC0(ShowQuibSyncDialog)
  REC0(ShowNavi)
  REC1(ShowCharPaletteEx, int)
  REC0(ShowDicmakeTool)
  REC0(ShowLanDicGetTool)
  REC0(ShowLanDicDistributeTool)
  REC0(ShowDatePalette)
  bool SetOpenStatusForce() override { return Note("SetOpenStatusForce"), false; }
  REC1(SetCloseStatusForce, bool)
  int GetReconvertString(void*) override { return Note("GetReconvertString"), 0; }
  // Requests that would fill a caller's block leave it untouched and answer 0, so the engine gets
  // no text from them.
  int ConfirmReconvertString(void*) override { return Note("ConfirmReconvertString"), 0; }
  REC0(PreDocumentFeedback)
  int GetDocumentFeedback(void*) override { return Note("GetDocumentFeedback"), 0; }
  // Leaves no entry, so Called is false for it even after a call. The same goes for
  // SetPrfCorrectString, IsKanaLockOn and the two queries about expanded windows.
  int GetCompositionForm(void*) override { return 0; }
  REC1(EnableShiftKeyWatch, bool)
  bool SetAutoAbbrev(const WCHAR*, int) override { return Note("SetAutoAbbrev"), false; }
  REC0(UpdateAutoAbbrev)
  REC0(CommitAutoAbbrevString)
  bool SetDecCorrectString(const WCHAR*) override { return Note("SetDecCorrectString"), false; }
  REC0(UpdateDecCorrectString)
  bool SetPrfCorrectString(const WCHAR*) override { return false; }
  REC0(UpdatePrfCorrectString)
  REC0(ReportExtraTransEngine)
  REC0(CommitExtraTransResult)
  REC1(SetExtraTransMode, int)
  bool SetAssociateExist(short kind, const WCHAR*) override {
    return Note("SetAssociateExist", kind), false;
  }
  REC0(UpdateAssociateExist)
  void BywayCandidateEvent(void*, short event, void*) override {
    Note("BywayCandidateEvent", event);
  }
  void ExplainViewEvent(bool, short event, void*) override { Note("ExplainViewEvent", event); }
  // Answers 1, unlike the bool setters above, which answer false.
  int SetSubstLearnKoho(int value, const BYTE*, const WCHAR*, int) override {
    Note("SetSubstLearnKoho", value);
    return 1;
  }
  REC0(UpdateSubstLearnKoho)
  void StoreHistory(QUIBCEPACKET*) override { Note("StoreHistory"); }
  // The packet is neither read nor kept, so it stays the caller's and a test can check only that
  // the call was made.
  void StoreGakuHistory(QUIBCEPACKET*) override { Note("StoreGakuHistory"); }
  void StoreAutoHistory(QUIBCEPACKET*) override { Note("StoreAutoHistory"); }
  REC0(ResetGakuHistory)
  void StoreHistoryWithoutYomi(const WCHAR*, int length) override {
    Note("StoreHistoryWithoutYomi", length);
  }
  // Null is returned even after StoreHistory, since nothing is stored; a caller under test must
  // cope with having no history.
  BYTE* GetHistory() override { return Note("GetHistory"), nullptr; }
  BYTE* GetGakuHistory() override { return Note("GetGakuHistory"), nullptr; }
  void StoreHistoryStr(const char*, int, const WCHAR*, int) override { Note("StoreHistoryStr"); }
  REC1(UpdateNaviFunc, int)
  REC1(DelayRequestEventSet, unsigned long)
  REC0(DelayRequestEvent)
  REC0(UpdateExtensionUIState)

 private:
  // Every entry is appended here, which is what makes the order of calls the order in which they
  // were made.
  void Note(const char* name, long value = 0) { calls.push_back(Call{name, value}); }
  void Keep(const CGuideLineInfo& info) {
    // The values are matched to Guide's fields by position, so the two lists must be changed
    // together; swapping two DWORDs would still compile. The whole record is replaced, so nothing
    // of an earlier line remains.
    guide = Guide{info.dwValue8, info.dwValue36, info.dwMode, info.dwValue40, info.dwValue44,
                  info.dwExtraSize, info.text.GetStringW(), info.secondText.GetStringW(),
                  info.extraText};
  }
};

#undef REC0
#undef REC1

// A key event with a fixed engine key code.
class TestKeyEvent : public CKeyEvent {
 public:
  explicit TestKeyEvent(WORD code, bool input = false) : m_code(code), m_input(input) {}
  // The key reports no virtual key, character or modifier, so code under test can tell keys apart
  // only by GetAAJCode and IsInputKey.
  unsigned char GetVKey() const override { return 0; }
  char GetCharA() const override { return 0; }
  WCHAR GetCharW() override { return 0; }
  bool IsShifted() const override { return false; }
  bool IsCtrlShifted() const override { return false; }
  bool IsCapsLocked() const override { return false; }
  WORD GetAAJCode() const override { return m_code; }
  // -1 rather than 0, so that the key is not taken for a selection number.
  int GetNumberForSelection() const override { return -1; }
  bool IsValidKey() const override { return true; }
  bool IsInputKey() const override { return m_input; }
  // The new code replaces the one given at construction, so an event that has been processed may
  // no longer stand for the same key; use a fresh one for each key press.
  void ChangeAAJCode(WORD code) override { m_code = code; }
  // The code is dropped, and GetPrevCode goes on answering 0.
  void SetPrevOffCode(WORD) override {}
  WORD GetPrevCode() const override { return 0; }

 private:
  WORD m_code;
  bool m_input;
};

}  // namespace quibtest

#endif  // QUIB_TESTS_SHELL_RECORDING_UI_CTRLR_H
