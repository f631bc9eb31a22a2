// CManager: the per-session manager; the session handle.
//
// A session is one CManager: it owns the conversion engine state, the
// dictionary handles, the analyser, the romaji-kana converter, the session
// data block and everything the request handlers keep between requests. Its
// methods are split by family over cmanager_*.cpp:
//   cmanager.cpp            construction, Init, the analyser, destruction
//   cmanager_map_mem.cpp    the session data block and its derived key tables
//   cmanager_open.cpp       defaults and the open-time settings
//   cmanager_all_state.cpp  the whole-state exchange with the open parameters
//   cmanager_cycle.cpp      the request cycle
//   cmanager_option.cpp     option requests
//   cmanager_dic.cpp        dictionary operations of the session
//   cmanager_edit.cpp       editing procedures the engine state calls
// Members of subsystems that are not built yet are declared here under
// their own names and answer neutrally where they are defined (the files
// say which).
#ifndef QUIB_CE_SOTO_CMANAGER_H
#define QUIB_CE_SOTO_CMANAGER_H

#include <string>
#include <vector>

#include "ce/header/ce_decdata.h"
#include "ce/header/htbl.h"
#include "ce/header/quib_openparm.h"
#include "ce/header/quibce_packet.h"
#include "ce/soto/session_data_block.h"
#include "platform/nsio.h"
#include "platform/win_type.h"

class CAnalysis;
class CAssociateDataMgr;
class CBunsetu;
class CBywayCandidateMgr;
class CCmntManager;
class CConvertEngine;
class CConvertKatuFuzoData;
class CCorrectByHistory;
class CDicAutoAbbrev;
class CDrmIF;
class CHistoryManager;
class CKohoGroupList;
class CKseIF;
class CQuibDar;
class CQuibDic;
class CRomaKanaAbbrevA;
class CSpellCheckIF;
class CSubstLearn;

// Process-wide switch: 0 once the process was found unable to make
// threads; the background-analysis option then stays off. Written only on
// the host's calling thread.
extern int fEnableThread;

class CManager {
 public:
  // The signature word of a usable session: the letters "QUIB", Q first.
  static constexpr DWORD kSignature = 'Q' | 'U' << 8 | 'I' << 16 | static_cast<DWORD>('B') << 24;
  static constexpr int kFuncDisableCount = QUIBOP_FUNC_DISABLE;
  static constexpr int kDicNoMax = 10;  // dictionary slots of a set
  static constexpr int kInputMaxLow = 30;
  static constexpr int kInputMaxHigh = 100;
  static constexpr int kMarkLen = 7;  // comment marks: characters without the terminator
  static constexpr int kZorvetItems = 11;
  static constexpr int kAutoAlphaMax = QUIBOP_AUTO_ALPHA_MAX;
  static constexpr int kDrmHistoryCount = 30;

  // A manager with no session behind it until Init: the copy of the path
  // (none for null), the host's file manager and its flag are kept.
  explicit CManager(const char* path = nullptr, NSIO_MNG* io = nullptr, NSIO_FLAG flag = 0);
  ~CManager();
  CManager(const CManager&) = delete;
  CManager& operator=(const CManager&) = delete;

  // ---- Construction (cmanager.cpp) -------------------------------------------
  // Builds the session in its fixed order; 1, or 0 with what was built
  // released.
  int Init(QUIBOPENPARM* parm);
  // Makes the analyser once (the kanji-on request calls it after the
  // engine's work memory exists); 1 when it exists. On failure the session
  // is disabled: its signature is cleared and every later request refused.
  int InitCAnalysis(CConvertEngine* engine, CManager* manager, CQuibDic* dic,
                    CCmntManager** cmntManager);
  // 1 while the session may run requests.
  bool IsUsable() const { return m_dwSignature == kSignature; }
  // Common command 25 of the dictionary engine with an empty record.
  int Unix_CloseDic();

  // ---- Session data block (cmanager_map_mem.cpp) ----------------------------
  int OpenMapMem(const WCHAR* name, const char* suffix, int shared);
  int OpenMapMemSub(const char* mappingName);
  int OpenMapMemInit();
  void CloseMapMem();
  void SetVerticalKeyAssign();
  void SetFunctionKeyInfo();
  void OpenHardAdjust(unsigned short keyboardType);
  // Request 178: the customisable parts of the block.
  void setQUIBCstmdata(QUIBCEPACKET* packet, unsigned short argument);

  // ---- Defaults and open-time settings (cmanager_open.cpp) ------------------
  void SotoAllDataInit();
  void SotoPtrDataInit();
  void OpenDicFileSet(QUIBOPENPARM* parm);
  void OpenDicFileSetWithOutLinkDic(QUIBOPENPARM* parm);
  void OpenAbbrevZipSet(const char* path, const WCHAR* folder);
  void OpenAbbrevDataSet(QUIBOPENPARM* parm);
  void OpenFlagSet(QUIBOPENPARM* parm);
  void OpenAdjust();
  void OpenSynDataSet(QUIBOPENPARM* parm);
  void initializeAutoDecisionData();
  // Runs one request on the session's own packet: the packet is cleared,
  // the argument and selector words set and the full request cycle run.
  // Returns the answer word.
  WORD OwnRequest(unsigned short code, WORD argument, WORD selector = 0);
  // The same in two steps, for requests that carry more than the two words:
  // a cleared own packet with the words set, then the cycle.
  QUIBCEPACKET* NewOwnPacket(WORD argument, WORD selector);
  WORD RunOwnPacket(unsigned short code);

  // ---- Whole-state exchange (cmanager_all_state.cpp) ------------------------
  void GetAllState(QUIBOPENPARM* parm);
  void ChangeAllState(QUIBOPENPARM* parm);

  // ---- Request cycle (cmanager_cycle.cpp) ------------------------------------
  short quib_int(unsigned short code, QUIBCEPACKET* packet);
  short InputInt(unsigned short code, QUIBCEPACKET* packet);
  void InputInt2(unsigned short code, QUIBCEPACKET* packet);
  // 1 while the session converts (input state 2, 7 or 9).
  int chkstatus() const;
  // Request 830: the desktop's correction history for the session.
  void UpdateCorrectHistoryData(QUIBCEPACKET* packet);

  // ---- Function keys (cmanager_fkey.cpp) ------------------------------------
  // The function number that `key` runs in the state of `bit`, -1 when none.
  short GetFkeynoFromAAJ(unsigned short key, unsigned long bit);
  // Function-number enable bits.
  void FKval(short n);
  void FKinval(short n);
  // 0 when number n is enabled, 1 when not.
  int FKVget(short n) const;

  // ---- Option requests (cmanager_option.cpp) --------------------------------
  // The two checking routines of the option setters. The answer word is
  // the previous value, the current value for the query 0xFFFF, or 0xFFFF
  // for a refusal; the limit's low byte is the largest value, a non-zero
  // high byte refuses changes while converting. Only the low byte of the
  // value counts for an 8-bit field.
  unsigned short setALchkCX(unsigned short value, unsigned short limit, unsigned char* field,
                            QUIBCEPACKET* packet);
  unsigned short setAXchkCX(unsigned short value, unsigned short limit, short* field,
                            QUIBCEPACKET* packet);
  // The option requests this session handles; 1 when `code` is one.
  int OptionRequest(unsigned short code, QUIBCEPACKET* packet, unsigned short argument);
  void setkutoData(QUIBCEPACKET* packet, unsigned short argument);
  void setkutoMode(QUIBCEPACKET* packet, unsigned short argument);
  void setRmRcvMode(QUIBCEPACKET* packet, unsigned short argument);
  void setProofCommentMarkStr(QUIBCEPACKET* packet, unsigned short argument);
  void setProofCommentIndxMarkStr(QUIBCEPACKET* packet, unsigned short argument);
  void setRomaTypeM(QUIBCEPACKET* packet, unsigned short argument);
  void setZnhnHykMode(QUIBCEPACKET* packet, unsigned short argument);
  void setZnhnHykType(QUIBCEPACKET* packet, unsigned short argument);
  void setZnhnHykKgoStr(QUIBCEPACKET* packet, unsigned short argument);
  void setZnhnHykExtraflg(QUIBCEPACKET* packet, unsigned short argument);
  void setKohoZnhnAddMode(QUIBCEPACKET* packet, unsigned short argument);
  void setKohoZnhnAddAutoMode(QUIBCEPACKET* packet, unsigned short argument);
  void setAutoAlphaInputList(QUIBCEPACKET* packet, unsigned short argument);
  void setAutoAlphaInputList(AUTO_ALPHAINPUT_DATA** list);
  void SetDateFormatList(QUIBCEPACKET* packet, unsigned short argument);
  void SetIncrementalMode(QUIBCEPACKET* packet, unsigned short argument);
  void setProofEnvDepCharMode(QUIBCEPACKET* packet, unsigned short argument);
  void setZORVETExecType(QUIBCEPACKET* packet, unsigned short argument);
  // A proof-reading kind (0 to 25) as its option request sets it.
  void setProofKind(int kind, QUIBCEPACKET* packet, unsigned short argument, bool whileConverting);
  // A 16-bit engine switch checked through an 8-bit copy (limit 1).
  void setEngineSwitch(short* field, QUIBCEPACKET* packet, unsigned short argument, bool exact);

  // ---- Dictionary operations (cmanager_dic.cpp) -----------------------------
  int DicInit(unsigned short* name, unsigned short* name2, unsigned char* suffix);
  int DarInit(unsigned short* name, unsigned short* name2, unsigned char* suffix);
  void setOnMemoryDelay(unsigned short flag);
  short getDicNoMax() const { return kDicNoMax; }

  // ---- Interfaces made at open when their data is given ----------------------
  int InitKseIF(const char* libraryPath, const char* dataPath);
  int InitDrmIF(void* data);

  // ---- Subsystems not built yet: threads, reference, explanations ----------
  void stopDrmDataThread();
  void deleteDrmSyncObjects();
  void checkDrmDeleteThread();
  void deinitExplainData();

  // ---- Session state and helpers --------------------------------------------
  void BufPtrReset();
  void CreateSyncObjects();
  void DeleteSyncObjects();
  void CheckDeleteThread();
  void WaitSepaThread();
  int IsHenChar(unsigned char ch, unsigned char* table);
  void VlInit();
  void DeInitDecHisReplica();
  void ClearKohoSortOrg();
  short getDecHisApplyMode();
  void setDecHisApplyMode(short mode);
  DWORD GetKohoGroupRange();
  void ResetDrmSearchInfo();
  void closeExplainData();
  void SubstLearn_SetDispPac(QUIBCEPACKET* packet);
  void SubstLearn_NotifyKeyEvent(QUIBCEPACKET* packet, short fno, short key);
  void SubstLearn_Hide();
  int SubstLearn_IsCorrecting();
  void SubstLearn_StopRecordCorrection();
  int SubstLearn_IsExistTango();
  void SubstLearn_AddCorrectedString();
  void SubstLearn_UndoKakuteiString();
  void RecordBackspace();
  void StopRecordBackspace();
  void StopRecordCorrection();
  int MojiUnchangeCheck(unsigned short key);
  void SetPreKakuFlg(short value);
  void SetbDocFeedAddMode(int value);
  void KohoBusyuSort(QUIBCEPACKET* packet);

  // ---- Procedures run by function number (results in the manager's result
  // ---- kind; none takes arguments)
  void BsProc();
  void DelProc();
  void CurRight();
  void CurLeft();
  void CurTailProc();
  void CurHeadProc();
  void BusyuProc();
  void HenProcLight();
  void CnvMainPreProc();
  void CnvPrevMainPreProc();
  void KakuOneProc();
  void CnvHanMuProc();
  void CnvHiraProc();
  void CnvKanaProc();
  void CnvHanProc();
  void CnvMuhenProc();
  void CnvDicMainPreProc();
  void KakuBubunF();
  void CnvZCandMainPreProc();
  void KakuteiAll();
  void EscProc();
  void RUndoPreProc();
  void UndoProc();
  void CurErrYomiProc();
  void OutHeadProc();
  void OutTailProc();
  void CnvCanclProc();
  void CnvCanclAllProc();
  void FocusRightProc();
  void FocusLeftProc();
  void FocusBunProc();
  void FocusBunDel();
  void DecisionAutoabbrevProc();
  void CloseAutoAbbrevWindow();
  void CnvPgNextProc();
  void CnvPgPrevProc();
  void AaExpandProc();
  void KohoCopy();
  void YoureiCommentOn();
  void YoureiCommentOff();
  void KohoBusyuSortOnOff();
  void BusyuWndCursorKey();
  void KohoNextAtr();
  void KohoPrevAtr();
  void TransInOrder();
  void TransAlphabetInOrder();
  void TransKanaInOrder();
  void RomaAdjustChgRight();
  void RomaAdjustChgLeft();
  void CnvReadAorK();
  void CnvReadKtoA();
  void CnvReadAtoK();
  void SwitchMojiHiKa();
  void SwitchMojiHira();
  void SwitchMojiKata();
  void KohoCodeSortOnOff();
  void KohoHeadSortOnOff();
  void KohoTailSortOnOff();
  void CnvComplPreProc();
  void ReCnvPreProc();
  void KohoSelKaku();
  void KohoSel();
  void KohoSelEsc();
  void openExplainData();
  void CandDirectMainPreProc();
  void CandOtherNextProc();

  // ---- Edit frame, keys and mouse -------------------------------------------
  void EditInitProc();
  void EditPreProc();
  void EditAfterProc();
  void EditMojiProc();
  void KanMouseMain();
  void SetCurPos();
  void SetBunMove();
  void KugiriProc();
  void AmriPut();
  void GrphinpAutoClear();
  void IbufBack();
  void undoclr();
  void rundoclr();
  // Closes the dictionaries (the completion and association ones too); 1, or
  // -1 when the engine refused.
  int DicFileClose();
  void SetSotoDECWordInfo(short clause);
  void SaveDicPtrCnt();
  int SaveRegWordComposition();
  void ClearRomanShiftMode();
  int CheckAttrKind(unsigned char kind, unsigned char option);
  int JidoBsState();
  void SetInpMax();
  short getSystemDicNo();
  short getActiveDicNo();
  void ClearGakuTbl(short first);
  int CheckGakuFlash();
  void GakuFlashProc(int flag);
  // The romaji-kana step of the editing code: converts at most 300 typed
  // characters and writes kana, their attributes and reading flags, the
  // relative typed-offset list and the two counts.
  short RomKanEx(const unsigned char* src, const unsigned char* attr, const unsigned char* flags,
                 short length, unsigned char* kana, unsigned char* kanaAttr,
                 unsigned char* kanaFlags, short* kanaLen, short* consumed, short* offsets);
  void YomiPut();
  void InitRomanShiftMode();
  void JikohoDsp();
  void CheckCreateThread();
  void InitDecHisReplica(void* block1, void* block2, int flag);
  void CnvComplement(void* block1, void* block2);
  void RUndoProc(void* block1, void* block2);
  void CnvMainProc(void* block1, void* block2);
  void CnvPrevMainProc(void* block1, void* block2);
  void CnvZCandMainProc(void* block1, void* block2);
  void CnvDicMainProc(void* block1, void* block2);
  void MakeIncrementalKoho(int mode, unsigned long key, int position, int flag);
  void SetupDrmSearchInfo(const WCHAR* text);
  void SetDrmIFEnable(int on);
  short CheckEijiYomiXor(unsigned char* reading);
  void CnvReadAxK_Buf(int form, const unsigned char* source, unsigned char* out,
                      unsigned char* attributes);
  void MoveCurrentWord(short clause);
  void PreKariSet();
  void KgHenProc();
  void ToKugiri(short shorter);
  void NextHen(int a, int b);
  // With input support on, a full stop, comma, middle dot or long-vowel mark
  // after a digit becomes its ASCII counterpart; otherwise `current`.
  unsigned char CharReplace(unsigned char previous, unsigned char current);
  short Hpcal(short index);
  void ReCnvProc(short readingLen, unsigned char* reading, short notationBytes, WCHAR* notation,
                 short flag, short* a, short* b);
  void ReCnvCandProc(short readingLen, unsigned char* reading, short notationBytes, WCHAR* notation,
                     short flag, short* a, short* b, int listFlag);
  void KakuteiBun(short n);
  void CnvReadAny(short argument, short length, unsigned char* reading);
  void CnvFake(short readingLen, unsigned char* reading, short notationBytes, WCHAR* notation,
               short flag, short* a, short* b);
  void JikohoInit();
  int KohoListAdd(short length, const WCHAR* notation, unsigned long tangoNo, short readingLen);
  void SetSepKohoData(short kind);
  void Xxstc();
  void ClearAutoAbbrevString();
  short GetKnblst();
  void SepProofAllCall();
  void clearKohoGroupList();
  void addKohoGropuList(const WCHAR* name, unsigned long first);
  void ToJyflg1_2(short a, short b);
  void BstSift(short length);
  // Re-reads a reading as typed on another key-top layout.
  short ChangeKanaReadSource(short a1, short a2, short a3, short a4, unsigned char* a5,
                             unsigned char* a6, unsigned char* a7, short* a8, short* a9,
                             unsigned char* a10, unsigned char* a11, unsigned char* a12);
  // The execute-substitution mode: bit 0x1 launch "http:" addresses, bit 0x2
  // "mailto:" addresses.
  unsigned short GetExecSubstMode();
  int InitSpellCheckIF(tag_SPELLCHECKDATA* data);
  void Set_DecisionBuf(short n);
  void Set_KAIDecisionBuf(short n);
  void Set_KAI_LastSave();
  void SetHentbl2(HTBL2* dst);
  void ClearEditVals();
  void SepAgainCall(short n);
  unsigned char getFormerKana(unsigned char byte);
  int ChangeReadKtoA(unsigned char kana, unsigned char flags, unsigned char* out);
  void GakuMainKawa(short clause);

  // ---- Prediction and association ------------------------------------------
  void initDsyEngine();
  void deinitDsyEngine();
  // Association lookup for a notation with its clause information and
  // conjugation ending; in mode 1 it fills the association store. 1 when
  // candidates exist.
  int DicGetAssociate(int mode, const WCHAR* key, const unsigned char* clauseInfo,
                      const CConvertKatuFuzoData* ending, int ancillary, const CBunsetu* clause);

  // ---- Members ----------------------------------------------------------------
  // Set at construction and by Init, released by the destructor.
  char* m_pPath = nullptr;  // private copy of the creation path
  NSIO_MNG* m_pMng = nullptr;
  NSIO_FLAG m_Flag = 0;
  CConvertEngine* m_pConvertEngine = nullptr;
  CQuibDic* m_pQuibDic = nullptr;
  CQuibDar* m_pQuibDar = nullptr;          // null: no prediction-dictionary module
  CCmntManager* m_pCmntManager = nullptr;  // owned by the analyser
  CAnalysis* m_pAnalysis = nullptr;
  CRomaKanaAbbrevA* m_pRomaKana = nullptr;
  SESSION_DATA_BLOCK* m_pMapData = nullptr;
  HANDLE m_hMapMem = nullptr;
  DWORD m_dwMapShared = 0;     // 1 when the block is a shared mapping
  QUIBCEPACKET m_OwnPacket{};  // replays settings as requests
  QUIBCEEXTRA m_Extra{};       // the extra-output record of the packet
  std::vector<tag_CE_DECDATA*> m_AutoDecisionData;
  HTBL m_ClauseTbl;
  CSpellCheckIF* m_pSpellCheckIF = nullptr;
  CKseIF* m_pKseIF = nullptr;
  CDrmIF* m_pDrmIF = nullptr;
  CAssociateDataMgr* m_pAssociateDataMgr = nullptr;
  CBywayCandidateMgr* m_pBywayCandidateMgr = nullptr;
  CKohoGroupList* m_pKohoGroupList = nullptr;
  CDicAutoAbbrev* m_pAutoAbbrev = nullptr;  // the completion object, made on first use
  DWORD m_funcDisable[kFuncDisableCount] = {};
  DWORD m_dwSignature = 0;
  CCorrectByHistory* m_pCorrectByHistory = nullptr;
  CSubstLearn* m_pSubstLearn = nullptr;
  CHistoryManager* m_pDrmHistory = nullptr;  // reference results
  HTBL2* m_pSaveComposition[2] = {};         // saved composition, 101 entries each
  HTBL2* m_pSaveRegComposition[2] = {};      // saved registered-word composition
  WCHAR* m_pDirectCommitText = nullptr;
  WCHAR* m_pCandCmdText = nullptr;
  WCHAR* m_pDrmSearchBuf = nullptr;
  int m_bAnalysisFailed = 0;  // the analyser could not be built: closed but never run
  DWORD m_dicClosed = 0;      // set by every close of the dictionaries

  // Session state words.
  short m_inputState = 0;
  unsigned short m_keyboardType = 0;
  BYTE m_fkValid[FKEY_FUNC_COUNT / 8] = {};  // function-number enable bits
  WORD m_zorvetMask = 0;                     // sibling-component items enabled, bit n for item n

  // Settings (defaults in SotoAllDataInit; option requests by code).
  BYTE m_codeMode = 0;  // 5: code system, 0 JIS, 1 Shift-JIS, 2 ku-ten
  WORD m_codeInputSymbol = 0;
  BYTE m_hanInputAllowed = 0;          // 13
  BYTE m_kutoMode = 0;                 // 14: punctuation switch
  BYTE m_hanMode = 0;                  // 25, 26
  BYTE m_kanaKind = 0;                 // the kana kind the width toggle returns to
  short m_imValid = 0;                 // 20: machine-switch permission
  BYTE m_spaceFnc = 0;                 // 45
  BYTE m_rmRcvMode = 0;                // 51
  BYTE m_preReadSw = 0;                // 64
  BYTE m_kAutoSw = 0;                  // 65
  short m_kohoSw1 = 0;                 // 66
  BYTE m_kohoSw2 = 0;                  // 67
  BYTE m_errMesSw = 0;                 // 68
  BYTE m_errBeepSw = 0;                // 69
  short m_autoRecType3 = 0;            // 76
  short m_proofCmntPos = 0;            // 89
  short m_kutoutenTransMode = 0;       // 96
  short m_kutoutenTransKind = 0;       // 97
  short m_tenKeyInputMode = 0;         // 101
  BYTE m_autoKanaLock = 0;             // 102
  short m_tenKeyResultMode = 0;        // 109
  BYTE m_spaceResultMode = 0;          // 113
  BYTE m_koteiResultMode = 0;          // 114
  BYTE m_autoKanaLockSub = 0;          // 119
  BYTE m_autoKanaLockHanMode = 0;      // 120
  short m_romanShiftAutoEijiMode = 0;  // 121
  short m_romanEijiReadMode = 0;       // 122
  BYTE m_shiftSpaceResultMode = 0;     // 124
  // Execute-substitution mode, 0 to 3 (option request 125): bit 0x1
  // launch "http:" addresses, bit 0x2 "mailto:" addresses.
  unsigned short m_execSubstMode = 0;
  DWORD m_useThreadMode = 0;               // 126
  short m_eijiSpaceFnoMode = 0;            // 127
  DWORD m_useExplainView = 0;              // 154
  short m_offResultStrMode = 0;            // 224
  short m_toggleMoveClauseMode = 0;        // 225
  short m_revertCurPosSaveMode = 0;        // 226
  short m_toggleBreadClauseMode = 0;       // 227
  short m_kanaAtohenMode = 0;              // 228
  DWORD m_autoAlphaInputMode = 0;          // 229
  DWORD m_kanaLockFuncDisable = 0;         // 231
  short m_incrementalExKeyMode = 0;        // 238
  DWORD m_incrementalMode = 0;             // 239
  DWORD m_tpMenuOffMode = 0;               // 833
  short m_inputMax = 0;                    // maximum number of input characters
  short m_verticalKeyCorrect = 0;          // vertical-writing key correction
  short m_alwaysShowFuzoku = 0;            // always show ancillary words
  WORD m_conversionType = 0;               // the conversion type of the open parameters
  WCHAR m_cmntMark[2][kMarkLen + 1] = {};  // 83: proof-reading comment marks
  WORD m_cmntMarkLen[2] = {};
  WCHAR m_cmntIndexMark[kMarkLen + 1] = {};  // 91
  WORD m_cmntIndexMarkLen = 0;
  AUTO_ALPHAINPUT_DATA* m_autoAlpha[kAutoAlphaMax] = {};  // 230
  WORD m_autoAlphaOrder[kAutoAlphaMax] = {};              // longest text first
  WORD m_sKeyCode[4] = {};                                // 18
  WORD m_tKeyCode[4] = {};                                // 19
  BYTE m_keyValid[33] = {};                               // key-validity bytes
  WORD m_apExtMlXchgType2 = 0;                            // 802
  WORD m_apExtMlXchgType3 = 0;                            // 803
  WORD m_retKeyCode = 0;        // the key the fourth packet writer hands back
  WORD m_guideLayout[12] = {};  // guide-line and code-input layout words
  WORD m_candWndCmd = 0;
  WORD m_candWndCmdPrev = 0;
  WORD m_lastModeState = 0;
  WORD m_changeBits = 0;  // change bits of the request (packet field 66)
  // Association dictionaries kept at open (OpenSynDataSet).
  std::string m_synPath[QUIBOP_LIST_COUNT];
  DWORD m_synValue[QUIBOP_LIST_COUNT] = {};
  int m_bSynDataSet = 0;
  // The spreadsheet-function dictionary that the abbreviation record is
  // left describing; its storage lives as long as the session.
  std::string m_excelFnPath;
};

// The signature of a session as it lies in memory, for checks that read it
// byte by byte.
static_assert(CManager::kSignature == 0x42495551, "the signature reads QUIB in memory order");

#endif  // QUIB_CE_SOTO_CMANAGER_H
