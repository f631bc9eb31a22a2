// Operations of the controller whose behaviour is built in the next
// steps: until then they change nothing and answer 0 (false, null).
#include "shell/win_ui_ctrlr.h"

void CWinUICtrlr::UpdateInputMode(int) {}
void CWinUICtrlr::UpdateInputCharType(int) {}
void CWinUICtrlr::UpdateConversionMode(int) {}
void CWinUICtrlr::UpdateKutotenMode(bool) {}
void CWinUICtrlr::UpdateKutotenDefaultSet(int) {}
void CWinUICtrlr::UpdateHankakuMode(int) {}
void CWinUICtrlr::UpdateHankakuStatus(int) {}
void CWinUICtrlr::UpdateKanaInputMode(bool) {}
void CWinUICtrlr::UpdateKougotaiMode(bool) {}
void CWinUICtrlr::UpdateOkuriganaMode(int) {}
void CWinUICtrlr::UpdateCodeInputMode(int) {}
void CWinUICtrlr::UpdateGakusyuMode(int) {}
void CWinUICtrlr::UpdateFukugougoSubMode(int) {}
void CWinUICtrlr::UpdateDefaultDicSelection(int) {}
void CWinUICtrlr::UpdateActiveDicSelection(int) {}
void CWinUICtrlr::UpdateCommentMark(const WCHAR*) {}
void CWinUICtrlr::UpdateInputStatus(int) {}
void CWinUICtrlr::UpdateOldInputStatus(int) {}
void CWinUICtrlr::UpdateConversitonType(int) {}
void CWinUICtrlr::UpdateIncrementalMode(bool) {}
void CWinUICtrlr::UpdateExcelFuncMode(bool) {}
void CWinUICtrlr::UpdateProofMode(int) {}
void CWinUICtrlr::UpdateComposition(const CCompositionInfo&) {}
void CWinUICtrlr::OpenCandList(bool, bool, const CCandidateInfo&, int) {}
void CWinUICtrlr::CloseCandList() {}
void CWinUICtrlr::HideCandList() {}
void CWinUICtrlr::ShowCandList(int) {}
void CWinUICtrlr::UpdateCandListContents(const CCandidateInfo&, int) {}
void CWinUICtrlr::UpdateCandListSelection(int) {}
int CWinUICtrlr::SetCandidatePageSize(int) { return 0; }
int CWinUICtrlr::SetCandidatePageStart(int) { return 0; }
void CWinUICtrlr::GetCandListSize(int& pageSize, int& columns) { pageSize = 0; columns = 0; }
void CWinUICtrlr::ExpandCandList(bool) {}
bool CWinUICtrlr::IsCandListExpanded() { return false; }
void CWinUICtrlr::ExpandBusyuWnd(bool) {}
bool CWinUICtrlr::IsBusyuWndExpand() { return false; }
void CWinUICtrlr::SetCandidateGroupInfo(long) {}
void CWinUICtrlr::UpdateYoureiCmnt(void*) {}
void CWinUICtrlr::ShowErrorMessage(int, int, const CDualString&, const CGuideLineInfo&) {}
void CWinUICtrlr::UpdateSystemLine(const CDualCompStr&, const CGuideLineInfo&) {}
void CWinUICtrlr::CommitString(const CCommitStringInfo&) {}
void CWinUICtrlr::CancelLastCommittedString(int, bool) {}
void CWinUICtrlr::ReturnKeyEvent(CKeyEvent&) {}
void CWinUICtrlr::GenerateBSKeyEvent() {}
void CWinUICtrlr::GenerateCRKeyEvent() {}
void CWinUICtrlr::ErrorBeep() {}
bool CWinUICtrlr::IsKanaLockOn() { return false; }
void CWinUICtrlr::SetKanaLock(bool) {}
void CWinUICtrlr::NotifyLastEngKanaSetting(bool) {}
void CWinUICtrlr::CopyString(const CDualString&, int) {}
void CWinUICtrlr::ShowGeneralMenu() {}
void CWinUICtrlr::ShowInputModeMenu() {}
void CWinUICtrlr::ShowInputCharTypeMenu() {}
void CWinUICtrlr::ShowConversionModeMenu() {}
void CWinUICtrlr::ShowKutotenModeMenu() {}
void CWinUICtrlr::ShowHankakuModeMenu() {}
void CWinUICtrlr::ShowRomajiKanaMenu() {}
void CWinUICtrlr::ShowKougotaiModeMenu() {}
void CWinUICtrlr::ShowOkuriganaModeMenu() {}
void CWinUICtrlr::ShowCodeInputModeMenu() {}
void CWinUICtrlr::ShowDicSelectMenu() {}
void CWinUICtrlr::ShowZorvetSelectMenu() {}
void CWinUICtrlr::ShowCompStrMenu() {}
void CWinUICtrlr::ShowCandListMenu() {}
void CWinUICtrlr::ShowGuideMenu() {}
void CWinUICtrlr::ShowOperationMenu() {}
void CWinUICtrlr::ShowHelpMenu() {}
void CWinUICtrlr::ShowBetsuYomiMenu() {}
void CWinUICtrlr::ShowDrtSelectMenu() {}
void CWinUICtrlr::ShowProofModeMenu() {}
void CWinUICtrlr::ShowFuncKeyGuide() {}
void CWinUICtrlr::ShowSoftKeyboard() {}
void CWinUICtrlr::ShowVersionInfo() {}
void CWinUICtrlr::OpenWordDelDialog(const CDualString&, int, int) {}
void CWinUICtrlr::OpenIncreDelDialog() {}
void CWinUICtrlr::CloseWordDelDialog() {}
void CWinUICtrlr::ShowPropertyDialog() {}
void CWinUICtrlr::ShowSelectDicDialog() {}
void CWinUICtrlr::ShowRegWordDialog() {}
void CWinUICtrlr::ShowHelp() {}
void CWinUICtrlr::ShowHelp(char*, unsigned, unsigned long) {}
void CWinUICtrlr::ShowWebPage() {}
void CWinUICtrlr::ShowDicUtility() {}
void CWinUICtrlr::ShowCharPalette() {}
void CWinUICtrlr::ShowExampleSentence() {}
void CWinUICtrlr::ShowZorvet(int) {}
void CWinUICtrlr::ShowHandlPalette() {}
void CWinUICtrlr::ShowUserDocument() {}
void CWinUICtrlr::ShowShellExecute(const WCHAR*, int) {}
void CWinUICtrlr::ShowTextPalette(bool) {}
void CWinUICtrlr::ShowTextPaletteDialog() {}
void CWinUICtrlr::ShowTextPaletteWizard() {}
void CWinUICtrlr::ShowPltCustomizeDialog() {}
void CWinUICtrlr::ShowAboutQuibSync() {}
void CWinUICtrlr::ShowQuibSyncDialog() {}
void CWinUICtrlr::ShowNavi() {}
void CWinUICtrlr::ShowCharPaletteEx(int) {}
void CWinUICtrlr::ShowDicmakeTool() {}
void CWinUICtrlr::ShowLanDicGetTool() {}
void CWinUICtrlr::ShowLanDicDistributeTool() {}
void CWinUICtrlr::ShowDatePalette() {}
int CWinUICtrlr::GetReconvertString(void*) { return 0; }
int CWinUICtrlr::ConfirmReconvertString(void*) { return 0; }
void CWinUICtrlr::PreDocumentFeedback() {}
int CWinUICtrlr::GetDocumentFeedback(void*) { return 0; }
int CWinUICtrlr::GetCompositionForm(void*) { return 0; }
void CWinUICtrlr::EnableShiftKeyWatch(bool) {}
void CWinUICtrlr::SetExtraTransMode(int) {}
void CWinUICtrlr::BywayCandidateEvent(void*, short, void*) {}
void CWinUICtrlr::ExplainViewEvent(bool, short, void*) {}
void CWinUICtrlr::StoreHistory(QUIBCEPACKET*) {}
void CWinUICtrlr::StoreGakuHistory(QUIBCEPACKET*) {}
void CWinUICtrlr::StoreAutoHistory(QUIBCEPACKET*) {}
void CWinUICtrlr::ResetGakuHistory() {}
void CWinUICtrlr::StoreHistoryWithoutYomi(const WCHAR*, int) {}
BYTE* CWinUICtrlr::GetHistory() { return nullptr; }
BYTE* CWinUICtrlr::GetGakuHistory() { return nullptr; }
void CWinUICtrlr::StoreHistoryStr(const char*, int, const WCHAR*, int) {}
void CWinUICtrlr::UpdateNaviFunc(int) {}
void CWinUICtrlr::UpdateExtensionUIState() {}
