// CContext: one input context as the input-method shell sees it. The
// entry points and the user-interface controller hand it every key, mouse
// click, mode change, candidate choice, composition string and
// reconversion of the context. An operation that can change what the user
// sees takes the controller and an update flag: with a non-zero flag the
// engine's answer is applied at once, with 0 it is dropped. Operations
// answer 1 when the engine request ran, else 0, unless said otherwise.
//
// The operations stand in the order of their virtual slots.
#ifndef QUIB_SHELL_CONTEXT_H
#define QUIB_SHELL_CONTEXT_H

#include <memory>
#include <vector>

#include "common/quibce_packet.h"
#include "common/win_type.h"

class CKeyEvent;
class CMouseEvent;
class CUICtrlr;
class CDualCompStr;
struct CClauseInfo;
struct CCandidateWord;
struct tag_COMPOSITIONPAUSE;

class CContext {
 public:
  virtual ~CContext() = default;

  virtual bool IsKanjiKey(CKeyEvent& event) = 0;
  virtual bool IsKanjiOnKey(CKeyEvent& event) = 0;
  virtual bool IsKanjiOffKey(CKeyEvent& event) = 0;
  virtual int CheckKey(CKeyEvent& event, CUICtrlr& ui) = 0;
  virtual int PreCheckKey(CKeyEvent& event, int value) = 0;
  virtual int ProcessKey(CKeyEvent& event, CUICtrlr& ui, int update) = 0;
  virtual int ProcessMouse(CMouseEvent& event, CUICtrlr& ui, int update) = 0;
  virtual bool IsFuncKey(int function, CKeyEvent& event) = 0;
  virtual bool IsFuncKeyEx(int function, CKeyEvent& event) = 0;
  virtual int SetOpenStatus(bool open, CUICtrlr& ui, int update) = 0;
  virtual int SetInputMode(int mode, CUICtrlr& ui, int update) = 0;
  virtual int SetInputCharType(int type, CUICtrlr& ui, int update) = 0;
  virtual int SetConversionMode(int mode, CUICtrlr& ui, int update) = 0;
  virtual int SetKutotenData(int data, CUICtrlr& ui, int update) = 0;
  virtual int SetKutotenMode(bool on, CUICtrlr& ui, int update) = 0;
  virtual int SetHankakuMode(int mode, CUICtrlr& ui, int update) = 0;
  virtual int SetKanaInputMode(bool kana, CUICtrlr& ui, int update) = 0;
  virtual int SetKougotaiMode(bool on, CUICtrlr& ui, int update) = 0;
  virtual int SetOkuriganaMode(int mode, CUICtrlr& ui, int update) = 0;
  virtual int SetCodeInputMode(int mode, CUICtrlr& ui, int update) = 0;
  virtual int SetGakusyuMode(int mode, CUICtrlr& ui, int update) = 0;
  virtual int SetFukugougoSubMode(int mode, CUICtrlr& ui, int update) = 0;
  virtual int SetRomajiTypeM(bool on, CUICtrlr& ui, int update) = 0;
  virtual int SetVerticalWritingMode(bool vertical, CUICtrlr& ui, int update) = 0;
  // The engine's answer, or -1 when the request did not run.
  virtual int SetSystemDicNo(int number, CUICtrlr& ui, int update) = 0;
  virtual int SetConversionType(int type, CUICtrlr& ui, int update) = 0;
  virtual int SetProofMode(int mode, CUICtrlr& ui, int update) = 0;
  virtual int SetIncrementalMode(int mode, CUICtrlr& ui, int update) = 0;
  virtual int ProcessVKEYFunc(int function, CUICtrlr& ui, int update) = 0;
  virtual int CommitCandidate(int number, CUICtrlr& ui, int update) = 0;
  virtual int SelectCandidate(int index, CUICtrlr& ui, int update) = 0;
  virtual int ChangeCandidatePage(int what, int value, CUICtrlr& ui, int update) = 0;
  virtual int SelectDicCandidate(int index, CUICtrlr& ui, int update) = 0;
  virtual int CheckDicShared(int index, CUICtrlr& ui, int update) = 0;
  virtual int SelectZorvetCandidate(int index, CUICtrlr& ui, int update) = 0;
  virtual int ReconvByOtherReading(int index, CUICtrlr& ui, int update) = 0;
  virtual int SelectGuideLineItem(int index, CUICtrlr& ui, int update) = 0;
  virtual int RequestErrorMessage(int code, CUICtrlr& ui, int update) = 0;
  virtual int SortCandidateByBusyu(int first, int second, CUICtrlr& ui, int update) = 0;
  virtual int SetCompStrA(int index, const void* comp, int compLen, const void* read,
                          int readLen, CUICtrlr& ui, int update) = 0;
  virtual int SetCompStrW(int index, const void* comp, int compLen, const void* read,
                          int readLen, CUICtrlr& ui, int update) = 0;
  virtual int SetCompStrWithPause(tag_COMPOSITIONPAUSE* pause, CUICtrlr& ui, int update) = 0;
  virtual int SetStoredComposition(int number, CUICtrlr& ui, int update) = 0;
  virtual int QueryReconvertString(void* record, CUICtrlr& ui, int update) = 0;
  virtual int SetReconvertString(void* record, CUICtrlr& ui, int flag, int unused,
                                 int update) = 0;
  virtual bool IsDocumentFeedBackEnabled() = 0;
  virtual int EnableDocumentFeedBack(bool on, CUICtrlr& ui, int update) = 0;
  virtual int GetReverseConversionList(const char* reading, void* buffer, int size) = 0;
  virtual int GetReverseConversionListW(const WCHAR* text, void* buffer, int size) = 0;
  virtual int GetConvertString(const char* reading, int length,
                               std::unique_ptr<CDualCompStr>& readingOut,
                               std::unique_ptr<CDualCompStr>& displayOut,
                               std::vector<BYTE>& kinds) = 0;
  virtual int NotifyInactive() = 0;
  virtual int IsEnableStateFKey(int function) = 0;
  // The first of the engine's four key codes of a function, or 0xFFFF.
  virtual WORD GetAAJFromFKey(int function) = 0;
  virtual WORD* GetAAJFromFKeyTbl(int function) = 0;
  virtual WORD GetMaybeAAJFromFKey(int function) = 0;
  virtual int UpdateNaviData() = 0;
  virtual int UpdateVarazCommonData() = 0;
  virtual int UpdateCorrectHistoryData() = 0;
  virtual int RemoveSharedMemory() = 0;
  virtual int Notify16bitApp() = 0;
  virtual int SendUnicode(WCHAR character, CUICtrlr& ui, int update) = 0;
  virtual int SendUnicodeFromVquib(WCHAR character, CUICtrlr& ui, int update) = 0;
  // Fills the current clause; answers its second value.
  virtual int GetCurClauseInfo(CClauseInfo& info) = 0;
  // Fill the candidates; answer the current index.
  virtual int GetCandList(std::vector<CCandidateWord>& candidates) = 0;
  virtual int GetCandListEx(std::vector<CCandidateWord>& candidates, int* total,
                            char** extra) = 0;
  virtual int ReqRedisp(CUICtrlr& ui, int update) = 0;
  virtual int GetKanaStateAdvice() = 0;
  virtual int CallEngineDirect(unsigned short code, QUIBCEPACKET* packet, CUICtrlr& ui,
                               int update) = 0;
  virtual int Select(bool select) = 0;
  virtual int DeInit() = 0;
  virtual int UpdateSetting() = 0;
  virtual int ExtensionImeEscape(int code, CUICtrlr& ui, LRESULT* out, void* data) = 0;
  // 0 the base context, 1 or 2 an extension module, -n module n for every
  // context of the engine.
  virtual int SelectExtensionContext(int selection, bool notify) = 0;
  virtual int GetContextType() = 0;
  virtual CContext* GetExtensionContext() = 0;
  virtual int SetActive(bool active) = 0;
  virtual HIMC GetIMC() = 0;
  // A new controller for the input context, owned by the caller, or null.
  virtual CUICtrlr* CreateUICtrlr() = 0;
  virtual int QueryInterface(int id, void** out) = 0;
  virtual int ContextNotify(int what, void* data) = 0;
};

#endif  // QUIB_SHELL_CONTEXT_H
