// CManager: the per-session manager; the session handle.
//
// Its methods are split by family over cmanager_*.cpp. This header is still
// a stand-in: it declares what the conversion engine data needs of the
// editing, conversion-control and learning procedures, with the least
// behaviour its callers need where one is defined (cmanager.cpp,
// cmanager_edit.cpp). Declarations without a definition are filled in by
// the session construction, the request cycle and the editing procedures.
#ifndef QUIB_CE_SOTO_CMANAGER_H
#define QUIB_CE_SOTO_CMANAGER_H

#include "ce/header/htbl.h"
#include "ce/header/quibce_packet.h"
#include "platform/win_type.h"

struct tag_SPELLCHECKDATA;
class CBunsetu;
class CConvertKatuFuzoData;

class CManager {
 public:
  CManager();
  ~CManager();
  CManager(const CManager&) = delete;
  CManager& operator=(const CManager&) = delete;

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
  void DicFileClose();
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
  // Execute-substitution mode, 0 to 3 (option request 125).
  unsigned short m_execSubstMode;
};

#endif  // QUIB_CE_SOTO_CMANAGER_H
