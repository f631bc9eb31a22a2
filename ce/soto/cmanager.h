// CManager: the per-session manager; the session handle.
//
// A session is one CManager: it owns the conversion engine state, the
// dictionary handles, the analyser, the romaji-kana converter, the session
// data block and everything the request handlers keep between requests.
//
// Its data lives in rooms, one struct per family (cmanager_data.h), which
// the class holds as private bases: methods name the members directly
// (m_inputState, m_fno, ...), nothing outside the class does. The public
// part below is what the exports, the engine, the analyser and the tests
// call; the private part holds the rest. Both are ordered by the family of
// methods, one section per file over cmanager_*.cpp:
//   cmanager.cpp            construction, Init, the analyser, destruction
//   cmanager_map_mem.cpp    the session data block and its derived key tables
//   cmanager_open.cpp       defaults and the open-time settings
//   cmanager_all_state.cpp  the whole-state exchange with the open parameters
//   cmanager_cycle.cpp      the request cycle
//   cmanager_display.cpp    the display fill
//   cmanager_dispatch.cpp   the request index, dispatch, the key path and input control
//   cmanager_key.cpp        the kanji-mode key machine
//   cmanager_fkey.cpp       function keys and key assignment
//   cmanager_write.cpp      packet writers and string helpers
//   cmanager_state.cpp      state requests (on/off, modes, machines, flush, redisplay)
//   cmanager_exchange.cpp   data exchange (symbols, files, candidates, word data)
//   cmanager_key_string.cpp key validity, string conversion, data blocks, side candidates
//   cmanager_option.cpp     option requests
//   cmanager_dic.cpp        dictionary operations of the session
//   cmanager_dic_requests.cpp  dictionary, registration and learning requests
//   cmanager_code_input.cpp code input and the symbol table
//   cmanager_word_delete.cpp   word deletion and typing-code input
//   cmanager_reconvert.cpp  reconversion and document feed
//   cmanager_associate.cpp  associate conversion
//   cmanager_reading.cpp    the editing state and the reading buffers
//   cmanager_display_width.cpp  display attributes and width of the reading
//   cmanager_romaji.cpp     typed characters into kana, the kana filter
//   cmanager_edit_cycle.cpp the edit cycle around every editing key
//   cmanager_moji.cpp       character entry
//   cmanager_convert_loop.cpp  the conversion loop
//   cmanager_sepa_thread.cpp   the background analysis thread
//   cmanager_convert.cpp    the convert key
//   cmanager_koho_list.cpp  the candidate list of the focused clause
//   cmanager_koho_step.cpp  stepping through it, showing the chosen candidate
//   cmanager_xfer.cpp       the chosen candidate into the clause's notation
//   cmanager_commit.cpp     commit in whole or in part, the pre-commit clause
//   cmanager_decision.cpp   the decision buffers of a commit
//   cmanager_gaku.cpp       learning records, word information, the flash
//   cmanager_commands.cpp   the other conversion commands, escape and cancel
//   cmanager_dic_convert.cpp  conversion with a chosen dictionary set
//   cmanager_cursor.cpp     the cursor keys and the return to reading input
//   cmanager_delete.cpp     deletion, romaji re-opening, clause re-alignment
//   cmanager_focus.cpp      focus moves and the partial commit
//   cmanager_edit.cpp       small editing helpers the key machine and writers share
//   cmanager_mode.cpp       input modes and mode commands
//   cmanager_guide.cpp      mode text, guide line, display line and messages
//   cmanager_compose.cpp    composition building by the host
//   cmanager_drm.cpp        the dictionary reference: set-up, the worker, search runs, requests
//   cmanager_drm_search.cpp the reference keyword of a candidate or clause, one dictionary's search
// A new method goes into the section of its family, private unless another
// class calls it.
#ifndef QUIB_CE_SOTO_CMANAGER_H
#define QUIB_CE_SOTO_CMANAGER_H

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "ce/soto/cmanager_data.h"

class CAssociateDataMgr;
class CBunsetu;
class CConvertKatuFuzoData;
class CDrmEngine;
class CDrmSearchResult;
class CDecisionHistory;
class CCorrectHistory;
class CSpellCheckIF;
struct tagCMNPAC;
struct tagCMNPAC_AE;
struct tagDICFILESET;

// Process-wide switch: 0 once the process was found unable to make
// threads; the background-analysis option then stays off. Written only on
// the host's calling thread.
extern std::atomic<int> fEnableThread;

class CManagerTestPeer;

class CManager : private cmanager::SessionData {
 public:
  // The signature word of a usable session: the letters "QUIB", Q first.
  static constexpr DWORD kSignature = 'Q' | 'U' << 8 | 'I' << 16 | static_cast<DWORD>('B') << 24;
  static constexpr int kFuncDisableCount = cmanager::kFuncDisableCount;
  static constexpr int kDicNoMax = 10;  // dictionary slots of a set
  static constexpr int kInputMaxLow = 30;
  static constexpr int kInputMaxHigh = 100;
  static constexpr int kZorvetItems = 11;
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
  // The reference worker is in a run, reading the candidate buffers and the
  // clause data (the engine's buffers check it in test builds).
  bool DrmRunInProgress() const { return m_drmRunning != 0; }
  // Whether the session may be closed: a usable one, or one whose analyser
  // could not be built.
  bool IsClosable() const { return IsUsable() || m_bAnalysisFailed != 0; }
  // The handles the reference, explanation and usage-example exports take
  // (ce/soto/if_drm.cpp), and what they reach through the session.
  bool OwnsDrmIF(const void* handle) const { return handle != nullptr && handle == m_pDrmIF; }
  bool OwnsExplainView(const void* handle) const {
    return handle != nullptr && handle == m_pExplainData;
  }
  bool OwnsYoureiList(const void* handle) const;
  CHistoryManager* DrmHistory() const { return m_pDrmHistory; }
  int CloseDicForHost() { return Unix_CloseDic(); }
  // Whether `list` is this session's side-candidate list.
  bool OwnsBywayList(const CBywayCandidateMgr* list) const {
    return list != nullptr && list == m_pBywayCandidateMgr;
  }

  // ---- Whole-state exchange (cmanager_all_state.cpp) ------------------------
  void GetAllState(QUIBOPENPARM* parm);
  void ChangeAllState(QUIBOPENPARM* parm);

  // ---- Request cycle (cmanager_cycle.cpp) ------------------------------------
  // One request: pre-step, on/off control, dispatch, post-step.
  short quib_int(unsigned short code, QUIBCEPACKET* packet);

  // ---- Display fill (cmanager_display.cpp) ----------------------------------
  // The session's correction-history ring when the packet hands it back
  // (its extra-output record is the session's own and points at the ring
  // because the request changed it), else null.
  const BYTE* ReturnedCorrectHistory(const QUIBCEPACKET* packet) const;

  // ---- Request index, dispatch and the key path (cmanager_dispatch.cpp) -----
  // One row of the request index: a code, its handler, its kind and whether
  // its cycle fills the display part.
  struct Request;
  // Who runs a request: no handler, InputInt itself, InputInt2 by its
  // handler, InputInt2 by an option table, or a reserved code.
  enum class RequestKind : unsigned char { kNone, kFrame, kHandler, kOption, kReserved };
  static RequestKind KindOf(unsigned short code);

  // ---- Kanji-mode key machine (cmanager_key.cpp) ----------------------------
  // The function number of a key in the current state; -1 a character,
  // -2 none.
  short KeyToFno(unsigned short key);

  // ---- Function keys and key assignment (cmanager_fkey.cpp) -----------------
  unsigned long GetFngStateBit();
  short GetQbModeStateNo();
  // The assignment group of a state bit, 0xFFFF when none.
  unsigned short GetFkeyIndex(unsigned long bit);
  // The function number of a key in a state; -1 a character, -2 a function
  // key without a usable number.
  short GetFkeyNo(unsigned short key, unsigned long bit);
  short SrchFkeyFromIndex(unsigned short key, unsigned long bit, unsigned short* fno,
                          unsigned short group);
  int IsEnableStateFkeyno(unsigned short n);
  // Reverse lookups: 1 with *keys pointing at four key codes (0xFFFF none).
  short GetPAAJsFromFkeyno(unsigned short n, const WORD** keys);
  short GetPAAJsFromFkeynoI(unsigned short n, unsigned long bit, const WORD** keys);
  short GetPAAJsFromFkeynoI(unsigned short n, unsigned long bit, unsigned short group,
                            const WORD** keys);
  // Function-number enable bits.
  void FKval(short n);
  void FKinval(short n);
  // 0 when number n is enabled, 1 when not.
  int FKVget(short n) const;
  // 0 a non-character key, 1 a character, 2 the space key.
  static short IsMojiKey(unsigned short key);
  void ToUppers(unsigned char* text);
  static short ChkYesNo(unsigned short key);
  static short dakschk(unsigned char c, unsigned char mark);
  static short chkdaku(short kind, unsigned char c, unsigned char mark);

  // ---- State requests (cmanager_state.cpp) ----------------------------------
  // 1 while the session converts (input state 2, 7 or 9).
  int chkstatus() const;

  // ---- Guide line and messages (cmanager_guide.cpp) --------------------------
  // The analyser's segmentation error events: shown at once, or kept
  // until the host asks (n 0: no message); 1 when shown or kept.
  int CallSepErrMesEvent(short n);
  int PostSepErrMesEvent(short n);

  // ---- Edit frame, keys and mouse -------------------------------------------
  // Closes the dictionaries (the completion and association ones too); 1, or
  // -1 when the engine refused.
  int DicFileClose();
  // A committed word leaves the abbreviation delete list.
  void TanDelAbbrevUndo(const WCHAR* notation, short length);
  // Typed characters into reading bytes through the session's romaji-kana
  // rules (cmanager_romaji.cpp): at most 300 input bytes (the low 14 bits
  // of `length`; bit 15 finishes an incomplete tail); per output byte its
  // attribute, source and the input offset its romaji unit starts at (0xFF
  // inside a unit), one entry more than the output.
  short RomKanEx(const unsigned char* src, const unsigned char* attr, const unsigned char* flags,
                 short length, unsigned char* kana, unsigned char* kanaAttr,
                 unsigned char* kanaFlags, short* kanaLen, short* consumed, short* offsets);
  // A half-width full stop, comma, middle dot or long-vowel mark after a
  // digit (the long-vowel mark also after a letter or sign) becomes its
  // ASCII counterpart when input support allows; otherwise `current`.
  unsigned char CharReplace(unsigned char previous, unsigned char current);
  // Capital letters of a typed reading for completion: marks the capital
  // positions of yomiA in the 100-byte mask (all of it when the first
  // lengthB bytes are all capitals); 0 when the readings differ or yomiB
  // holds kana. The notation gets capitals at the marked positions.
  static int chkCapitalInYomi(const unsigned char* yomiA, short lengthA, const unsigned char* yomiB,
                              short lengthB, unsigned char* mask);
  static int replaceHyoki2Capital(WCHAR* notation, short length, const unsigned char* mask);
  // Fills a clause's word record from the clause segmentation wrote out.
  void SetHentbl2(HTBL2* entry);
  // Takes over the clause segmentation wrote out; the notation bytes taken.
  short Xxstc();
  // Re-reads a reading as typed on another key-top layout.
  short ChangeKanaReadSource(short a1, short a2, short a3, short a4, unsigned char* a5,
                             unsigned char* a6, unsigned char* a7, short* a8, short* a9,
                             unsigned char* a10, unsigned char* a11, unsigned char* a12);
  // The execute-substitution mode: bit 0x1 launch "http:" addresses, bit 0x2
  // "mailto:" addresses.
  unsigned short GetExecSubstMode();

  // ---- Called by segmentation and the analyser's learning -------------------
  // Loads committed clause i of the sentence as the first pre-confirmed
  // clause record of the engine (cmanager_commit.cpp).
  void PreKakuSetKAI(short i);
  // Forgets every learning record of the composition (full: also the word
  // information of its clauses and the candidates' flags) (cmanager_gaku.cpp).
  void GakuFlashProc(short full);
  // What the learners read of the session: its association store and the
  // clauses' association records, its
  // spell-check link and mode, whether the dictionaries were closed, and the
  // source bytes of the reading committed last (60 bytes).
  CAssociateDataMgr* AssociateDataMgr() const { return m_pAssociateDataMgr; }
  CAssociateDataMgr* AssocBunStore() const { return m_pAssocBunStore; }
  CSpellCheckIF* SpellCheckLink() const { return m_pSpellCheckIF; }
  int SpellCheckModeOn() const { return m_spellChkMode; }
  DWORD DicClosed() const { return m_dicClosed; }
  const unsigned char* PreviousInputSource() const { return m_decReadSource; }
  // The candidate the user has moved to in the current clause's list.
  WORD KohoCursor() const { return m_kohoCurrent; }
  // The clause count recorded at the last conversion step (kept in the
  // clause-boundary state), and the candidate that the host's stored
  // composition chose for the first clause (0 none).
  short RecordedClauseCount() const { return m_stcBunsetuCnt; }
  WORD HostCompositionCandidate() const { return m_decHisCand; }
  // Proof-reading's explanation of the current candidate: the session
  // keeps a copy while the explanation view is in use (cmanager_explain.cpp).
  void setExplainData(CExplainView& view);
  void clearExplainData();
  // The clauses of the composition not committed yet, which a
  // proof-reading pass and its corrections cover.
  short GetRealMikakuteiWordNum() const;
  // The side candidates (always present after initialisation).
  CBywayCandidateMgr* BywayCandidateMgr() const { return m_pBywayCandidateMgr; }
  // The composition's reading and notation lengths after the clause view
  // replaced a clause's reading or notation.
  void SetCompositionLengths(short reading, short notation) {
    m_totalYomiLen = reading;
    m_totalHyokiLen = notation;
  }
  // What the comment code reads of the session: whether comments go to
  // the guide line (comment position 1) rather than into the composition,
  // the first character of the opening (0) or closing (1) comment mark,
  // and whether the user is choosing among the focused clause's
  // candidates (stepping through them or in the list).
  int CommentInGuideLine() const { return m_proofCmntPos == 1 ? 1 : 0; }
  WCHAR CommentMarkChar(int i) const { return m_cmntMark[i != 0 ? 1 : 0][0]; }
  int ChoosingCandidates() const { return m_editState == kEditClauseReading || m_editState == kEditCandidateList ? 1 : 0; }

 private:
  // The white-box tests look inside a session (tests/ce/soto/manager_peer.h).
  friend class CManagerTestPeer;
  // The completion list takes its letter-case forms from GetAaHenKohoStr.
  friend class CAbbrev;
  friend class CDicFwdMatch;  // the session's punctuation for dictionary hits

  using CompositionSnapshot = cmanager::CompositionSnapshot;

  // ---- Construction (cmanager.cpp) -------------------------------------------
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

  // ---- Request cycle (cmanager_cycle.cpp) ------------------------------------
  void MajorPreProc(unsigned short code);
  // Non-zero: the request runs.
  short MajorCtrlProc(unsigned short code, QUIBCEPACKET* packet);
  void MajorIntProc(unsigned short code, QUIBCEPACKET* packet);
  short MajorAfterProc(unsigned short code, QUIBCEPACKET* packet);
  // On/off control in the on and the off state: -1 run, 0 do not run.
  short TransStateMct(unsigned short code, QUIBCEPACKET* packet);
  short OffStateMct(unsigned short code, QUIBCEPACKET* packet);
  // 1 when a key request was handled while off.
  short IsOffEnableVKey(unsigned short code, QUIBCEPACKET* packet);
  // No key toggles the input method by itself here: always 0.
  short IsKanjiKey(unsigned short code, QUIBCEPACKET* packet);
  // State initialisation of the input machine.
  void statusInit();
  short rotTOstatus(short machine);
  void transInit();
  void initDisp();
  void reDispSysline();
  // Request 830: the desktop's correction history for the session.
  void UpdateCorrectHistoryData(QUIBCEPACKET* packet);

  // ---- Display fill (cmanager_display.cpp) ----------------------------------
  // The display part of the packet, for the codes whose row says so.
  void DspAddrSet(unsigned short code, QUIBCEPACKET* packet);
  void DspAddrSSub(unsigned short code, QUIBCEPACKET* packet);
  // The steps of DspAddrSSub, in the order it runs them: the composition,
  // the candidates and completion, the extra-output record, the
  // candidate-window flags (returned), the clause tables and texts, the
  // status fields, the dictionary-reference words and identity pointers.
  void FillComposition(QUIBCEPACKET* packet);
  void FillCandidates(QUIBCEPACKET* packet);
  void FillExtraRecord(QUIBCEPACKET* packet);
  WORD FillCandidateFlags(QUIBCEPACKET* packet);
  void FillTexts(QUIBCEPACKET* packet);
  void FillStatus(QUIBCEPACKET* packet);
  void FillReference(QUIBCEPACKET* packet);
  WORD ViewRequest() const;
  // The candidate-window command of the display fill (packet field 14).
  void CandWndCmdSet(unsigned short code, QUIBCEPACKET* packet);
  // The two clause-boundary arrays and the reading attributes.
  void CompositionInfoSet(QUIBCEPACKET* packet);
  // Clauses [first, end) from the engine's stop tables into the arrays
  // from entry slot + 1, their character ends moved by charBase and their
  // byte ends by byteBase; the next free entry.
  short CompositionInfoSetSub(short first, short end, short slot, short charBase, short byteBase);
  // The composition shown during half-width typing-code input.
  void DfCompositionInfoSet(QUIBCEPACKET* packet);
  // The number of characters of `text` that fill `columns` display columns.
  short DispClmToCtr(short columns, const WCHAR* text);
  // Updates the guide-line selection bits; non-zero when an item lost its
  // selection.
  short SysLIndxCheck();
  void FillGuideRecord();

  // ---- Request index, dispatch and the key path (cmanager_dispatch.cpp) -----
  // The row of a code, null for a code without a handler.
  static const Request* FindRequest(unsigned short code);
  // Whether the cycle of `code` fills the display part of the packet.
  static bool FillsDisplay(unsigned short code);
  // Runs the handler of a row with the argument word `a`; the handler's
  // answer when it gives one, else 0.
  short RunHandler(const Request& row, QUIBCEPACKET* packet, WORD a);
  // The on/off, key, reconversion and composition requests; every other
  // code goes to InputInt2. The answer of the key-proc requests
  // (QUIBCE_REQ_KAN_ON_KEY, QUIBCE_REQ_KAN_OFF_KEY), else 0.
  short InputInt(unsigned short code, QUIBCEPACKET* packet);
  // Option, dictionary, string and data-exchange requests.
  void InputInt2(unsigned short code, QUIBCEPACKET* packet);
  // The handlers of three rows that do more than one call: the key request
  // (a forced half-width commit key first), the association check, and the
  // function-key information, which no handler of its own answers.
  void KeyRequest(QUIBCEPACKET* packet);
  void AssociateConvCheckRequest();
  void FunctionKeyInfoRequest(QUIBCEPACKET* packet);
  // The key requests QUIBCE_REQ_KEY and QUIBCE_REQ_KEY_AUTO_HEN: one key.
  void TransProc(QUIBCEPACKET* packet);
  // Request 368: a key that starts its composition in automatic conversion.
  void TransProcAutoHen(QUIBCEPACKET* packet);
  // Request 320: would the session use this key? Packet word 0: 1 not used.
  void TransProcCheck(QUIBCEPACKET* packet);
  // The function number of a key in the current machine; -1 a character,
  // -2 no function.
  short IsFncKey(short key, QUIBCEPACKET* packet);
  // The engine's commit-key byte before a key runs.
  void SetHankakuKakuteiCode(short key, QUIBCEPACKET* packet);
  short SetHankakuKakuteiCodeForcing(short key, QUIBCEPACKET* packet);
  // Input control: the keys that switch the input machine.
  short TransInputCtrl(QUIBCEPACKET* packet);
  short IctCtrlKeyToFno(short key, QUIBCEPACKET* packet);
  unsigned long IctCtrlGetState();
  short IctCtrlProc(short n, QUIBCEPACKET* packet);
  // Keys while off.
  void IctOffTrans(QUIBCEPACKET* packet);
  short IctOffTransMain(short key, QUIBCEPACKET* packet);

  // ---- Kanji-mode key machine (cmanager_key.cpp) ----------------------------
  void KanmTransProc(QUIBCEPACKET* packet);
  // 1 when the key was answered at once, 0 when it must be run.
  short KanReadPack(QUIBCEPACKET* packet);
  void KanTransMain();
  void KanTransM();
  // Runs KanTransM; true when typing committed the composition in it.
  bool TypeCommitting();
  void PreStatusProc();
  void status1proc();
  void status2proc();
  void status3proc();
  void status7proc();
  void CallEditFunc();
  void CallEditMoji();
  // Special mappings of state 2: 1 when the number was stored in place of
  // the key.
  short KaninTokuKeyToFno(unsigned short* key);
  short TokuSpaceToFno(unsigned short* key);
  short TokuJidoToFno(unsigned short* key);
  short IncrementalExtKeyToFno(unsigned short* key);
  short JudgeSpaceKey();
  // Runs m_fno.
  void JmpKanTable();
  // The procedure of a function number that takes no argument, null for
  // the others.
  using Procedure = void (CManager::*)();
  static Procedure ProcedureOf(short n);
  // The second pass after a key whose result kind was not 0.
  void KanmPreProc(QUIBCEPACKET* packet);
  // QUIBCE_KEY_DIRECT_CHAR: one direct UTF-16 character.
  void KanKanjiInputProc();
  // Commits the single UTF-16 unit c.
  void DBCrtn(unsigned short c);
  void KanmNullProc();
  void KanmNopProc();
  short FerndocTkKeyCheck(short key, unsigned short* kind);
  short ZORVETKeyCheck(short key, unsigned short* kind);
  short ZORVETExecCheck(short n);
  short IsExecSubstResultStr(QUIBCEPACKET* packet);
  void SetMcPtoG(QUIBCEPACKET* packet);
  void KanmOn();
  void KanmOff();
  void KanmStart(short machine);
  void KanmEnd(short machine);
  // 0 when the machine may be switched now, 1 when busy.
  short KanmStatSence(short machine);
  // The host's tool number of the pending user-interface command: the
  // function numbers from 176 on name the tools in order.
  int LaunchTool() const;

  // ---- Function keys and key assignment (cmanager_fkey.cpp) -----------------
  // The assignment rows in force: normal, or turned for vertical writing.
  const FKEYASSIGNDATA* GetPFkeyAssignData();
  // Forward searches: 1 when found and usable, the number stored.
  short SrchFkey(unsigned short key, unsigned long bit, unsigned short* fno);
  short SrchFkeyI(unsigned short key, unsigned long bit, unsigned short* fno, unsigned short group,
                  int extra);
  short SrchVFkeyFromVTbl(unsigned short key, unsigned long bit, unsigned short* fno);
  // The function number that `key` runs in the state of `bit`, -1 when none.
  short GetFkeynoFromAAJ(unsigned short key, unsigned long bit);
  // GetFkeynoFromAAJ of each of `count` keys in each of `states` state bits,
  // into numbers[state * count + key] (-1 as 0xFFFF); each group's rows are
  // searched once for every key, where the one by one search searches them
  // again for every state of the group.
  void FillFkeyNumbers(const DWORD* bits, int states, const WORD* keys, int count, WORD* numbers);
  int IsEnableVfkey(short n, unsigned long bit);
  short GetPAAJsFromFkeynoFkeyIndex(unsigned short n, unsigned short group, const WORD** keys);
  short GetPAAJsFromVFkeyno(unsigned short n, const WORD** keys);
  short GetPAAJsFromIncrementalExtKeyIndex(unsigned short n, unsigned long bit, const WORD** keys);
  static short IsQuibFuncKey(unsigned short key);
  short ChkTokuMode();
  void GaijCnvs(unsigned char* text, unsigned char c);
  static unsigned char ToUpper(unsigned char c);
  unsigned char korhUpper(unsigned char c);
  static unsigned char* StdStrChr(unsigned char* s, unsigned char c, unsigned char end);
  short ChkExtYesNo();
  static short dakchk(unsigned char b);

  // ---- Packet writers (cmanager_write.cpp) -----------------------------------
  void KanWritePack(QUIBCEPACKET* packet);
  void writePack01(QUIBCEPACKET* packet);
  void writePack02(QUIBCEPACKET* packet);
  void writePack03(QUIBCEPACKET* packet);
  void writePack04(QUIBCEPACKET* packet);
  void writePack99(QUIBCEPACKET* packet);
  void writePackAdd(QUIBCEPACKET* packet);
  void phraseSet01(QUIBCEPACKET* packet, short count);
  void NonFixWritePack(QUIBCEPACKET* packet);
  void NonFixWritePackR(QUIBCEPACKET* packet) { NonFixWritePack(packet); }
  void ThrowWritePack(QUIBCEPACKET* packet);
  void ThrowWritePackR(QUIBCEPACKET* packet) { ThrowWritePack(packet); }
  // String helpers between the 8-bit forms and UTF-16; each returns the
  // number of units (or bytes) written and writes at most `max`.
  static int MultiByteStrToWideCharStr(const unsigned char* src, int len, WCHAR* dst, int max);
  static int WideCharStrToMultiByteStr(const WCHAR* src, int len, unsigned char* dst, int max);
  static int MultiByteAttrToWideCharAttr(const unsigned char* text, const unsigned char* attr,
                                         int len, WORD* attr16, int max);
  static int WideCharAttrToMultiByteAttr(const WCHAR* text, const WORD* attr16, int count,
                                         unsigned char* attr, int max);
  static int MultiByteClsToWideCharCls(const unsigned char* text, const DWORD* cls, int clsBytes,
                                       DWORD* cls16, int max);
  static int WideCharClsToMultiByteCls(const WCHAR* text, const DWORD* cls16, int clauses,
                                       DWORD* cls, int maxBytes);
  static int MultiBytePosToWideCharPos(const unsigned char* text, int len);
  static int WideCharReadToSingleByteRead(const WCHAR* src, int len, unsigned char* dst, int max);
  static int WideCharReadAttrToSingleByteReadAttr(const WCHAR* src, const WORD* attr, int len,
                                                  unsigned char* dst, int max);
  static int WideCharReadClsToSingleByteReadCls(const WCHAR* src, const DWORD* cls, int clauses,
                                                DWORD* dst, int max);
  int MbyteKstrToHstr(const unsigned char* src, int len, unsigned char* dst, int max) const;
  static int WcharStrCmp(const WCHAR* a, const WCHAR* b, int n);
  static int WcharStrAttrCmp(const WCHAR* text1, const WORD* attr1, const WCHAR* text2,
                             const WORD* attr2, int n);

  // ---- State requests (cmanager_state.cpp) ----------------------------------
  // Switching on and off, the machine and mode requests, the request
  // bracket and the state helpers that the cycle and the key machine call.
  void KanjiOn(QUIBCEPACKET* packet);
  void KanjiOff(QUIBCEPACKET* packet);
  void quibFlash();
  void setUndoClear();
  void statSence(QUIBCEPACKET* packet);
  void reDispProc();
  void UndoCmdProc();
  void IctPreProc();
  void IctAfterProc();
  // 0 when the machine may be switched now (states 0, 1, 3, 4, 6), else 1.
  short IsRotModeNeutral() const;
  void dspSysLine();
  void Flash();
  void KanFlash();
  // Waits for the background analysis of the composition when it runs.
  void KanFlashWait();
  void undoclr();
  void rundoclr();
  // The character attribute: 1 to 5 the displayed types, 6 to 10 the same
  // as a fixed type, 11 and 12 graphic input in full and half width.
  short GetNowAttribute();
  void GrphinpAutoClear();
  void SetSnapShotHistory(QUIBCEPACKET* packet, unsigned short a);
  // Mode and machine requests.
  void sethenMode(QUIBCEPACKET* packet, unsigned short a);
  void setkoteMode(QUIBCEPACKET* packet, unsigned short a);
  void setKanMode(QUIBCEPACKET* packet, unsigned short a);
  void setKanDsp(QUIBCEPACKET* packet, unsigned short a);
  void setRotModeF(QUIBCEPACKET* packet, unsigned short a);
  void setRotMode(QUIBCEPACKET* packet, unsigned short a);
  void getRotModeEX(QUIBCEPACKET* packet, unsigned short a);
  void setGrphMode(QUIBCEPACKET* packet, unsigned short a);
  void setCharAttribute(QUIBCEPACKET* packet, unsigned short a);
  void reportEngActive(QUIBCEPACKET* packet, unsigned short a);
  void changeExtension(QUIBCEPACKET* packet, unsigned short a);
  void SetResultStcClass(QUIBCEPACKET* packet, unsigned short a);
  void SetErrorMessageString(QUIBCEPACKET* packet, unsigned short a);
  void GetKanalockReq(QUIBCEPACKET* packet);

  // ---- Data exchange (cmanager_exchange.cpp) ---------------------------------
  void SetKigoNoExtMlData(QUIBCEPACKET* packet, unsigned short a);
  void SetKigoCodeNoExtMlData(QUIBCEPACKET* packet, unsigned short a);
  void SetFileNoExtMlData(QUIBCEPACKET* packet, unsigned short a);
  void SetZorvetNoExtMlData(QUIBCEPACKET* packet, unsigned short a);
  void GetWordInfMlData(QUIBCEPACKET* packet);
  void SetKohoNoExtMlData(QUIBCEPACKET* packet, unsigned short a);
  void GetSepClauseInfo(QUIBCEPACKET* packet);
  void SetKohoNoExtMlDataEx(QUIBCEPACKET* packet, unsigned short a);
  // The candidate list into the packet's buffers (words 292, 296, 300);
  // the extended form only when all three are given, with each
  // candidate's kana ending under the candidate-ending option.
  void GetExtMlDataKoho(QUIBCEPACKET* packet, unsigned short a, short current);
  void GetExtMlDataKohoEx(QUIBCEPACKET* packet, unsigned short a, short current);
  void CandidateList(QUIBCEPACKET* packet, short current, bool extended);
  void SetKohoNo(QUIBCEPACKET* packet, unsigned short a, bool extended);

  // ---- Input modes and mode commands (cmanager_mode.cpp) ---------------------
  // The input machine: 1 kanji input, 2 half-width input, 3 symbol table, 4
  // code input.
  void InputM_Start(short machine);
  void InputM_End();
  // 1 when the machine may not be switched now.
  short InputM_StatSence();
  // -1 when busy; else the machine becomes m and the key is taken.
  short InputM_Change(short machine, QUIBCEPACKET* packet);
  void InputAllM_On();
  void InputAllM_Off();
  // 1 when the function number standing for machine m is disabled.
  short ChkRotVal(short machine);
  // The input-machine keys: 0 taken, -1 refused.
  short KanOnKeyProc(QUIBCEPACKET* packet);
  short KanOffKeyProc(QUIBCEPACKET* packet);
  short KtohKeyProc(QUIBCEPACKET* packet);
  short MenuImKeyProc(QUIBCEPACKET* packet);
  short SwtchRotKeyProc(QUIBCEPACKET* packet);
  short ToKanKeyProc(QUIBCEPACKET* packet);
  short ToHanKeyProc(QUIBCEPACKET* packet);
  short ToCodeKeyProc(QUIBCEPACKET* packet);
  short ToKigoKeyProc(QUIBCEPACKET* packet);
  // Character types (1 hiragana, 2 katakana, 10 half-width katakana, 4
  // full-width and 12 half-width alphanumerics, 0 none): the fixed type and
  // the display type.
  void koteixcProc(BYTE type);
  void koteiProc(BYTE type);
  void kandspxcProc(BYTE type);
  void SwitchMojiAorK(short row);
  // The fixed or display type steps by a table of next classes by class.
  void SwitchMojiByTable(const BYTE* next);
  void OnOffHiraProc();
  void OnOffKanaProc();
  void OnOffHkanaProc();
  void OnOffMuhenProc();
  void OnOffHanProc();
  void OnOffFixedProc();
  void OnOffAlphProc();
  void SwtchKoteKanaProc();
  void SwtchKoteAlphProc();
  void SwtchKoteAllProc();
  void ToIndspHiraProc();
  void ToIndspKanaProc();
  void ToIndspHkanaProc();
  void ToIndspMuhenProc();
  void ToIndspHanProc();
  void SwtchKanaIndspProc();
  void SwtchAlphIndspProc();
  void SwtchAllIndspProc();
  void SwitchMojiHiraKataEi();
  void SwitchMojiHiKaEi();
  void SwitchMojiHiraEi();
  void SwitchMojiKataEi();
  void SwitchMojiHiraKata();
  void SwtchMojiZorH();
  // Kana lock: the request word of packet field 16 (16 set, 32 clear, 256
  // toggle) and the state the input mode expects: 1 on, 0 off, 2 no opinion.
  void AutoKanaLock(short request);
  void KanaLockOn();
  void KanaLockOff();
  void KanaLockXor();
  short GetExpectKanjiInputKanaState();
  short GetExpectInputModeKanaState();
  short CheckChangeKanjiInputMode(int state);
  // Settings.
  void kanxcProc(BYTE kana);
  void SwtchKjimProc();
  void hanxcProc(BYTE han);
  void SwtchHanProc();
  void SwtchHenProc();
  void SwtchKougoProc();
  void SwtchOkriProc();
  void SwtchKutoProc();
  void SwitchConvType();
  bool isEnableExpressionMode(unsigned short type);
  void setExpressionMode(unsigned short type);
  void SoloShiftKeyProc();
  // Menus and dialogs asked of the host.
  void MenuAllProc();
  void MenuHenProc();
  void MenuRomaProc();
  void MenuMojiProc();
  void MenuKougoProc();
  void MenuKutoProc();
  void MenuOkriProc();
  void MenuKCodeProc();
  void MenuHanProc();
  void MenuCompAllProc();
  void MenuCandAllProc();
  void MenuGuideAllProc();
  void MenuChgDicProc();
  void MenuChgZorvetProc();
  void MenuOpeProc();
  void MenuHelpProc();
  void MenuReYomiProc();
  void NaviProc();
  void ExtraTransProc();
  void DrtSelectMenuProc();
  void ProofModeMenuProc();
  void tangProc();
  bool isEnableKohoTangProc();
  void DicFileProc();
  void DelayRequestforOpenStatus();
  void IncreRotProc();
  // The use count of function numbers 0 to 255.
  void SetNaviFuncCount(short n);
  // The radical jump: 1 opened, 0 no reading, -1 not found.
  short busyu();
  WORD j_busyu(const unsigned char* key, int length);
  void To_KigouInit(WORD code);
  void GetKanjiInfo(QUIBCEPACKET* packet);
  void SetExcelFuncInputMode(QUIBCEPACKET* packet, unsigned short a);
  void ExcelFuncInputModeOnProc(unsigned short machine);
  void ExcelFuncInputModeOffProc(int returning);
  void SetCorrectionStatus(QUIBCEPACKET* packet, unsigned short a);

  // ---- Key validity, string conversion, data blocks (cmanager_key_string.cpp)
  // The key-code lists of requests 18 and 19.
  void setSkeycode(QUIBCEPACKET* packet, unsigned short a);
  void setTkeycode(QUIBCEPACKET* packet, unsigned short a);
  void setSkeycode01(QUIBCEPACKET* packet, unsigned short a, WORD* list);
  void imValid(QUIBCEPACKET* packet, unsigned short a);
  void fkeyValid(QUIBCEPACKET* packet, unsigned short a);
  void GetAAJFromFkey(QUIBCEPACKET* packet, unsigned short a);
  void GetMaybeAAJFromFkey(QUIBCEPACKET* packet, unsigned short a);
  void GetKanjiKeyAllTbl(QUIBCEPACKET* packet);
  void IsEnableStateFkey(QUIBCEPACKET* packet, unsigned short a);
  // String conversions by the engine's converters; texts through the
  // packet's pointer words, lengths and capacities in its words.
  void SusiConvr(QUIBCEPACKET* packet, unsigned short a);
  void StrToZenStrConvert(QUIBCEPACKET* packet, unsigned short a);
  void StrToHanStrConvert(QUIBCEPACKET* packet, unsigned short a);
  void StrToZenHanStrConvert(QUIBCEPACKET* packet, unsigned short a);
  // Full width, half width, or each character to its own width.
  void UnityConvert(QUIBCEPACKET* packet, int width);
  void ReadToZenStrConvert(QUIBCEPACKET* packet, unsigned short a);
  void ReadToHanStrConvert(QUIBCEPACKET* packet, unsigned short a);
  void StrToReadConvert(QUIBCEPACKET* packet, unsigned short a);
  void CheckCodeStr(QUIBCEPACKET* packet, unsigned short a);
  void StrToCapsConvert(QUIBCEPACKET* packet, unsigned short a);
  void GetAtohenkanString(QUIBCEPACKET* packet, unsigned short a);
  // Switches the code table to the user-defined characters: nothing to do
  // here, where the code table has no other set.
  void CodeFlgSet() {}
  void setBunmyakuScore(QUIBCEPACKET* packet, unsigned short a);
  // The extended-exchange type words, each kept under its mask.
  void SetApExtMlXchgType1(QUIBCEPACKET* packet, unsigned short a);
  void SetApExtMlXchgType2(QUIBCEPACKET* packet, unsigned short a);
  void SetApExtMlXchgType3(QUIBCEPACKET* packet, unsigned short a);
  static void SetExtMlXchgType00(QUIBCEPACKET* packet, unsigned short a, WORD* word, WORD mask);
  void UpdateNaviData(QUIBCEPACKET* packet);
  void UpdateVarazCmnData(QUIBCEPACKET* packet);
  // Side candidates and incremental candidates.
  void selectBywayCandidate(QUIBCEPACKET* packet, unsigned short a);
  void selectBywayCandidatePrev();
  void selectBywayCandidateNext();
  void NarrowIncrementalKoho(QUIBCEPACKET* packet, unsigned short a);
  void SetCsrData(QUIBCEPACKET* packet, unsigned short a);
  void MVAplOn(QUIBCEPACKET* packet, short a);
  void MVAplOff(QUIBCEPACKET* packet, short a);

  // ---- Composition building (cmanager_compose.cpp) ---------------------------
  // Request 288: kind 0 sets a string, 1 changes the target clause by
  // attributes, 2 by clause offsets; the answer 0 or 0xFFFF.
  void ReTransCompA(QUIBCEPACKET* packet, unsigned short kind);
  // Requests 289 and 295 change nothing.
  void ReTransCompW(QUIBCEPACKET* packet, unsigned short kind);
  void SetCompositionSet(QUIBCEPACKET* packet, unsigned short a);
  // The string setters, by reading bytes or by 8-bit notation: 0, or -1
  // with nothing inserted.
  short SetReadString(short length, const unsigned char* bytes);
  short SetCompString(short length, const unsigned char* bytes);
  short SetStrKana(short length, const unsigned char* bytes, BYTE mode);
  short SetStrAlphabet(short length, const unsigned char* bytes, BYTE mode);
  short SetStrMention(short length, const unsigned char* bytes, BYTE mode);
  // Stages one reading byte at position k (0 to 300).
  void SetOneChar(unsigned char c, unsigned char attribute, short k);
  // Inserts n staged reading bytes with their u typed keys at the cursor;
  // 1, or 0 with nothing changed when a limit would be passed.
  short InsKana(const unsigned char* kana, const unsigned char* attributes, short n,
                const unsigned char* typed, const short* offsets, short u);
  // The target clause by the host's attributes (1 target, 2 converted) or
  // clause offsets: 0, or -1 with nothing changed.
  short ChgReadAtr(short length, const unsigned char* attributes);
  short ChgCompAtr(short length, const unsigned char* attributes);
  short ChgReadCls(short count, const DWORD* offsets);
  short ChgCompCls(short count, const DWORD* offsets);
  // The 1-based index of the clause boundary at `position` of the reading
  // (kind 0) or of the notation bytes (kind 1); 0 when it is none.
  short ClauseBoundary(int position, int kind);
  // The boundary index where the target (1) starts, 0 when the attributes
  // change anywhere but on boundaries or in another pattern than 2..1..2.
  short ChkAtrbufSet(short length, const unsigned char* attributes, int kind);
  // The host's attribute bytes (one per byte of its 8-bit notation) as two
  // per notation unit; the bytes written.
  short SetUniTypeAttr(short length, const unsigned char* attributes, unsigned char* out,
                       short capacity);
  // The session's own reading clause offsets; their count.
  short RemakeClsInfo(DWORD* out, short capacity);
  static short SearchBuf_sh(short count, const short* table, short value);
  // The composition kept while word registration runs.
  int SaveRegWordComposition();
  void RestoreRegWordComposition();
  void SetStoredComposition(QUIBCEPACKET* packet, unsigned short a);
  // The dictionary form of a listed candidate (298) or of a notation (300).
  void GetKohoSyuusikeiStr(QUIBCEPACKET* packet);
  void GetSyuusikeiStr(QUIBCEPACKET* packet);

  // ---- Guide line and messages (cmanager_guide.cpp) --------------------------
  // Message kinds of AplMessage: the mode text, the guide line (bit 0x0002;
  // bit 0x8000 an error message) and, for any other kind, the display line.
  enum : unsigned short {
    ap_mod = 1,
    ap_clr = 0x4002,
    ap_sysprof = 0x2402,
    ap_err = 0x8002,
    ap_syscode = 0x1102,
    ap_syskigo = 0x1202,
    ap_syscand = 0x1302,
  };
  // Writes a NUL-terminated text by kind: the mode text from cell
  // `position` with the first attribute, a guide line from cell `position`,
  // the display line from half-cell `position`, one attribute per cell.
  void AplMessage(unsigned short kind, short position, const WCHAR* text, const WORD* attributes);
  // The same with one attribute for every cell.
  void meseg(unsigned short kind, short position, const WCHAR* text, short attribute);
  // Copy `count` cells into the mode text, the guide line or (at a
  // position in half-cells) the display line.
  void setmodl_w(short position, const WCHAR* text, WORD attribute, short count);
  void setsysl_w(short position, const WCHAR* text, const WORD* attributes, short count);
  void setdspl_w(short position, const WCHAR* text, const WORD* attributes, short count);
  void SetGuideInfoExtra(unsigned long kind, unsigned long flags);
  // Clear the guide line with n spaces, with its width, with its clear
  // width.
  void sysclrs(short n);
  void syscl2();
  void sysclr();
  void emeseg(short n);
  void modmsg();
  void modstatus1();
  void modstatus2();
  void modstatus3();
  void modstatus4();
  void CommentGuideDisp(short len, const WCHAR* text);
  // Rebuilds the guide line and the display line for the current state.
  void SysDisp();
  void SyslKohoDisp();
  // The parts of the display line; each takes and returns a position in
  // half-cells, the active parts also set the cursor (half-cells).
  short InActivePhraseDisp(short position);
  short ActivePhraseDisp(short position, short* cursor);
  short KugiriPhraseDisp(short position, short* cursor);
  short ReadingPhraseDisp(short position, short* cursor);
  // The notation of clauses [first, end), the focus (or none, -1) setting
  // the cursor behind it; and units of one attribute.
  short NotationPhraseDisp(short position, short first, short end, short focus, short* cursor);
  // The comment shown behind clause i of the display line: between the
  // comment marks (line feeds as "・"), or, with comments in the guide
  // line, the index mark alone. The position after it.
  short CommentPhraseDisp(short position, short clause, short focus);
  // Cells a comment of `len` units takes in the composition (0 for none).
  short CommentDisplayWidth(int len) const;
  // The focused clause's comment for packet pointers 200 and 204; null
  // when it has none.
  QUIBCECMNTREC* FocusCommentRecord();
  short PutDisplay(short position, const WCHAR* text, int units, WORD attribute);
  // 1 when the display line of the composition would pass 200 cells.
  short PreCheckOverflowSysDisp();
  static void MakeDsp(unsigned char* dst, unsigned char* attr, const unsigned char* src,
                      short attribute, short n);
  void Bell();
  static short ch_nsen() { return 0; }
  // The guide line's width and clear width in cells, and where it starts.
  short GuideWidth() const { return static_cast<short>(m_guideLayout[1]); }
  short GuideClearWidth() const { return static_cast<short>(m_guideLayout[2]); }
  short GuideBase() const { return static_cast<short>(m_guideLayout[0]); }
  // The display text of reading bytes [start, start + n) of the
  // composition into `out` (room for kReadingDisplayMax units); the units.
  int ReadingDisplay(short start, short n, WCHAR* out) const;
  static constexpr int kReadingDisplayMax = CE_MAX_ROMA + CE_MAX_KANA + 2;

  // ---- Request handlers of other families -----------------------------------
  // Vertical writing, an engine switch set as the other options are
  // (cmanager_option.cpp).
  void setVerticalMode(QUIBCEPACKET* packet, unsigned short a);
  // Dictionary reference: a clause's or keyword's entries, and the search
  // state of a slot (cmanager_drm.cpp).
  void consultDrmDic(QUIBCEPACKET* packet, short a);
  void checkDrmMode(QUIBCEPACKET* packet, short a);

  // ---- Dictionary, registration and learning requests (cmanager_dic_requests.cpp)
  // One command of the dictionary engine, or of the prediction-dictionary
  // module (none: 0); 1 when it succeeded.
  int CallDic(unsigned long code, tagCMNPAC* record);
  int CallDar(unsigned long code, tagCMNPAC_AE* record);
  // A mode of the engine read (query) or set through a get and a set
  // command; flags of cmanager_dic_requests.cpp. 1 when a change was made,
  // its previous value in *previous.
  int DicModeRequest(QUIBCEPACKET* packet, unsigned short a, unsigned long get, unsigned long set,
                     int flags, DWORD* previous = nullptr);
  void setgakuMode(QUIBCEPACKET* packet, unsigned short a);
  void setOkuriMode(QUIBCEPACKET* packet, unsigned short a);
  void DICopen(QUIBCEPACKET* packet);
  void DICclose(QUIBCEPACKET* packet);
  void DICmake(QUIBCEPACKET* packet, unsigned short a);
  void setDICSharedMode(QUIBCEPACKET* packet, unsigned short a);
  void SetOnMemoryDic(QUIBCEPACKET* packet, unsigned short a);
  void SetDicTakeInMode(QUIBCEPACKET* packet, unsigned short a);
  void CheckDicShared(QUIBCEPACKET* packet);
  void setFilename(QUIBCEPACKET* packet, unsigned short a);
  void setSysDFileNo(QUIBCEPACKET* packet, unsigned short a);
  void setJappMode(QUIBCEPACKET* packet, unsigned short a);
  void setEijiRegType(QUIBCEPACKET* packet, unsigned short a);
  void getFileToTitle(QUIBCEPACKET* packet);
  void getFileTitle(QUIBCEPACKET* packet);
  void setLinkDicFile(QUIBCEPACKET* packet, unsigned short a);
  void setGakuFile(QUIBCEPACKET* packet, unsigned short a);
  void setDicFolder(QUIBCEPACKET* packet, unsigned short a);
  void setFileUserTitle(QUIBCEPACKET* packet, unsigned short a);
  void CheckDicFileName(QUIBCEPACKET* packet);
  void setCatLearnSw(QUIBCEPACKET* packet, unsigned short a);
  void getActDFileNo(QUIBCEPACKET* packet);
  void CheckDicSetValid(QUIBCEPACKET* packet, unsigned short a);
  void clearLearnData(QUIBCEPACKET* packet);
  void setZenkakuCodeRule(QUIBCEPACKET* packet, unsigned short a);
  void setAbbrevFilename(QUIBCEPACKET* packet, unsigned short a);
  void setAssociateDicFilename(QUIBCEPACKET* packet, unsigned short a);
  void setAbbrevFilenameEx(QUIBCEPACKET* packet, unsigned short a);
  void TanToroku(QUIBCEPACKET* packet);
  void TanDelete(QUIBCEPACKET* packet);
  void getTanHinNum(QUIBCEPACKET* packet);
  void getTanHinSet(QUIBCEPACKET* packet);
  void TanTorokuEx(QUIBCEPACKET* packet, unsigned short a);
  void TanDeleteEx(QUIBCEPACKET* packet, unsigned short a);
  void DisableSharedMem(QUIBCEPACKET* packet);
  void Process16Report(QUIBCEPACKET* packet);
  // The file-set block of request 42's packet words (flags 1, 0, ... when
  // word 332 is null).
  void FillDicFileSet(QUIBCEPACKET* packet, tagDICFILESET* names);
  // Whether a path names the postal-code dictionary: its file name, after
  // a "\" or "/", is QUIBY7.DIC in any letter case.
  static bool IsPostalDicName(const char* path);
  // The reading of a word request in reading code (room for 257 bytes),
  // from Shift-JIS or UTF-16; its length, or -1 when the text is too long.
  int RequestReading(const unsigned char* sjis, unsigned char* reading);
  int RequestReadingW(const WCHAR* text, unsigned char* reading);
  void RegisterWord(QUIBCEPACKET* packet, int length, unsigned char* reading);
  void DeleteWord(QUIBCEPACKET* packet, int length, unsigned char* reading);

  // ---- Code input and the symbol table (cmanager_code_input.cpp) -------------
  // Code arithmetic: Shift-JIS and JIS X 0208 codes, kuten numbers (ku x
  // 100 + ten) and pairs (ku x 256 + ten); checks answer 0 for valid.
  static WORD mconve(WORD sjis);
  static WORD jissft(WORD jis);
  static int j2kuten(WORD jis);
  static WORD kuten2j(int kuten);
  static int sftkuten(WORD sjis);
  static WORD kutensft(int kuten);
  static short SftJisLowChk(BYTE b);
  static short checkKtn(WORD pair);
  static short checkKuten(int kuten);
  static short checkJis(WORD jis);
  // 1 when the code lies outside the valid ranges (*normalised: the next
  // valid code), -1 for a trail byte no code has, 0 valid.
  static short checkSft(WORD code, WORD* normalised);
  // The nearest code inside a valid range at or after / at or before c,
  // wrapping at the ends; in direction d (1 backwards); the start of the
  // kuten row of the one before.
  static WORD HoseiCodeNext(WORD c);
  static WORD HoseiCodePrv(WORD c);
  static WORD HoseiCode(short direction, WORD c);
  static WORD HoseiCodeKutnPrv(WORD c);
  // The nearest valid Shift-JIS code of a typed value of a code type (0
  // JIS, 1 Shift-JIS, 2 kuten); 0xFFFF for another type.
  static WORD YukoCode(BYTE type, int value);
  static WORD YukoSft(WORD c);
  static WORD YukoKutnCode(WORD pair);
  static WORD YukoKuten20(WORD pair);
  static WORD YukoJis(WORD c);
  static WORD YukoKuten(int kuten);
  // Characters counted 94 to a row from 1-1.
  static WORD GetCodeSftNo(WORD c, int n);
  static int GetNoSftJis(WORD c);
  static int NoFromKuten(int kuten);
  static int KutenFromNo(int n);
  // The typed digits as a number; a value as the digits of the code type.
  int CodeTextToBin() const;
  void CodeNoDispGet_w(int value, WCHAR* out) const;
  short codeInCheck(int value, WORD* out);
  bool CodeComplete() const;
  // Converts the typed code into m_codeChar: 0, or 1 (with a beep unless
  // four kuten digits may still grow) when it is no character.
  short codeInTrans();
  unsigned long CodmGetFngStateBit();
  short CodmKeyToFno(short key);
  void CodmInt(QUIBCEPACKET* packet);
  void CodmTransMain();
  void CodTransM();
  // The functions of every state and the code-type functions; 1 handled.
  int CodmStateCmnProc(short n);
  int CodmCodeModeProc(short n);
  void status4proc(short n);
  void status5proc(short n);
  void status6proc(short n);
  void status9proc(short n);
  void _codeInProc();
  void codeInProc();
  void CodeModeDsp();
  void codeInDisp();
  void codeInTransDisp();
  void codemodexc();
  void SwtchCodeProc();
  void kigouProc();
  void kigouinit();
  void kginidsp();
  void kginicmn();
  // The page start moved by a page width in direction d (1 back), the
  // trail byte 0x7F skipped; not yet normalised.
  WORD KgStep(WORD start, short direction) const;
  void kgdimset(short direction);
  static WORD kgchk(WORD code, short direction);
  void KgPageJmp(short direction);
  void KgKutenJmp(short direction);
  // The symbol of a cell as one UTF-16 unit.
  WCHAR KgBufSet(int index) const;
  short KgCellPos(int index) const;
  void KgCellDsp(int index);
  void kigouDsp();
  void kgocur();
  void kgcoddsp();
  int KgWidth() const;
  void CodmWritePack(QUIBCEPACKET* packet);
  void writePack01_cod(QUIBCEPACKET* packet);
  void WritePendingResultKind(QUIBCEPACKET* packet);
  void CodmStart(short machine);
  void CodmEnd();
  // 0 when the machine may be switched now.
  short CodmStatSence();

  // ---- Reconversion and document feed (cmanager_reconvert.cpp) ---------------
  // Request 290: the range to reconvert around the host's cursor, converted
  // with its context; 291: a reconverted text with its candidates; 292:
  // another reading for the current clause; 293: the clauses around the
  // cursor when a new composition starts.
  void CheckReConvertString(QUIBCEPACKET* packet, unsigned short exact);
  void SetReConvertString(QUIBCEPACKET* packet, unsigned short a);
  void SetChangeRead(QUIBCEPACKET* packet, unsigned short a);
  void SetDocumentFeedString(QUIBCEPACKET* packet, unsigned short a);
  // The document units of requests 290 and 293 (packet words 258-266 and
  // pointers 288-304): Load takes them and answers whether they are sound
  // (lengths and count not 0, every array given, both offset arrays from 0
  // rising strictly and within the given lengths). Nothing reads an array
  // of unsound units.
  struct ReconvUnits {
    WORD readingLen = 0, notationLen = 0, count = 0, cursor = 0, selection = 0;
    unsigned char* reading = nullptr;
    WCHAR* notation = nullptr;
    const int32_t* ro = nullptr;  // count + 1 reading offsets
    const int32_t* no = nullptr;  // count + 1 notation offsets
    const int16_t* codes = nullptr;
    bool Load(QUIBCEPACKET* packet);
    bool Sound() const;
    bool AllSpaces(int unit) const;
    bool HasSpace(int unit) const;
  };
  static int CheckReconvApiPack(QUIBCEPACKET* packet);
  // The first unit below count whose end lies after position, else count.
  static int GetCursorSyutaPos(int position, int count, const int32_t* offsets);
  // The independent-word unit before (after) unit k: 1 when one was found
  // that way, 0 with the fallback the search settles on.
  static int GetPrevJirituPos(int k, int end, const int16_t* codes, int* out);
  static int GetNextJirituPos(int k, int end, const int16_t* codes, int* out);
  // The end of a range from start: at most 100 units, 100 notation units
  // and 200 reading bytes, cut before its last independent word.
  static int GetRcnvEposLight(int start, int end, const int32_t* no, const int32_t* ro,
                              const int16_t* codes);
  // The first unusable reading byte of units first to last (forward), or
  // the position the backward scan from last stops at.
  static int CheckMukouYomi(const ReconvUnits& u, int first, int last, int backward);
  // 1 when the conversion has a clause boundary at reading length n; out
  // is its clause index, else the clause the length falls in.
  int IsSameQUIBReadKugiri(int n, int* out);
  void SetCompositionFromSyuta(const ReconvUnits& u, int first, int end);
  // The clause n of the conversion becomes the following context when it
  // is the host's text from unit a on; 1 then, with out the unit after it.
  int SetDocFeedSfixInfo(const ReconvUnits& u, int a, int end, int n, int* out);
  void ReconvAnswer(QUIBCEPACKET* packet);
  void ReconvRefuse(QUIBCEPACKET* packet, int switched, BYTE kind, short message);

  // ---- Word deletion and typing-code input (cmanager_word_delete.cpp) ----------
  // Function number 58: offers the current word for deletion (input state
  // 7 while the host asks), or beeps.
  void TanDelChkStart();
  void TanDelAsk(short request);
  // Every key of input state 7: yes deletes, no returns, anything else
  // keeps asking.
  void TanDelProc();
  void TanDelGo();
  void TanDelAbbrevGo();
  // The notations to delete: the one offered, or with width unification
  // every word of the reading that unifies to it (at most 100).
  void TanDelCollectHyoki(std::vector<std::u16string>* list);
  void TanDelReturn();
  void TanDelEsc(short failed);
  // The abbreviation delete list over the session block's copy; it is
  // stored back into the engine and the block.
  bool TanDelList();
  void TanDelStoreList();
  void TKInit(BYTE han);
  // 1 when the key belongs to typing-code input; its result: 0 nothing to
  // commit, 1 the key runs as usual, else the character.
  short ChkTKOpe(unsigned short key);
  unsigned short GetTKcode(unsigned short key);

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
  // Proof kind 19 keeps one of the modes 1, 2, 4 and 8; requests and the
  // open parameters speak of them as 0 to 3 (anything else reads as 0).
  static unsigned short EnvDepCharValue(int mode);
  // The options of the option tables (a checked value stored); 1 when
  // `code` is one.
  int OptionRequest(unsigned short code, QUIBCEPACKET* packet, unsigned short argument);
  void setkutoData(QUIBCEPACKET* packet, unsigned short argument);
  void setkutoMode(QUIBCEPACKET* packet, unsigned short argument);
  void setRmRcvMode(QUIBCEPACKET* packet, unsigned short argument);
  void setProofCommentMarkStr(QUIBCEPACKET* packet, unsigned short argument);
  void setProofCommentIndxMarkStr(QUIBCEPACKET* packet, unsigned short argument);
  void setRomaTypeM(QUIBCEPACKET* packet, unsigned short argument);
  void setcodeMode(QUIBCEPACKET* packet, unsigned short a);
  void setSPCS(QUIBCEPACKET* packet, unsigned short a);
  void setHanModeF(QUIBCEPACKET* packet, unsigned short a);
  void setHanMode(QUIBCEPACKET* packet, unsigned short a);
  void setKougotaiTransMode(QUIBCEPACKET* packet, unsigned short a);
  void setConversionType(QUIBCEPACKET* packet, unsigned short a);
  void setDrmSearchMode(QUIBCEPACKET* packet, unsigned short a);
  void setDrmSearchInfo(QUIBCEPACKET* packet, unsigned short a);
  void setSpellCheckKind(QUIBCEPACKET* packet, unsigned short a);
  void setDrmSearchInfoEx(QUIBCEPACKET* packet, unsigned short a);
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
  // The okurigana mode of the engine (0 when it cannot be read), its
  // largest value, and its change (the session keeps a copy); the mode
  // after the change.
  short getOkriMode();
  static short getOkriValMax() { return 3; }
  short setOkriMode(short mode);
  // Closing the dictionaries: all of them (1, or -1 when the engine
  // refused), the light close of a state change, and the close of a set
  // change, which has the next key re-read the sets.
  int DicFileCloseLite();
  int dicSetClose();
  int DicFileOpen();
  void notifyDicKanjiOn();
  // The default and active sets; the learning mode of a set (1 on).
  short getSystemDicNo();
  short getActiveDicNo();
  short setActiveDicNo(short n);
  short getDicGakuMode(short n);
  short setDicGakuMode(short n, short v);
  // The engine's co-occurrence selection and co-occurrence learning follow
  // the default set's AI-learning mode: on unless the set's mode is 0.
  void SyncCatSwitches();
  // The engine's replacement learning follows the default set's learning
  // mode, so that switching learning off stops it too.
  void SyncRepLearnSwitch();
  // Non-zero when the active set changed in the engine.
  long CheckActiveDicContent();
  // The conversion type sent with a word deletion.
  static unsigned long getDicHenkanType(unsigned long mode, unsigned long type);

  // ---- Interfaces made at open when their data is given ----------------------
  int InitKseIF(const char* libraryPath, const char* dataPath);
  int InitDrmIF(void* data);

  // ---- Dictionary reference (cmanager_drm.cpp) --------------------------------
  // The reference worker searches the candidates of the open list; the
  // single clause and a free keyword are searched on the calling thread.
  void createDrmSyncObjects();
  void deleteDrmSyncObjects();
  // Asks the worker for a run, making it on first use.
  void wakeupDrmDataThread();
  // Returns once the worker is idle; a run asked for and not taken up is
  // dropped. A run that outlasts the wait is stopped (status -1), never
  // killed. 0.
  int waitDrmDataThread();
  // Status -1, then waitDrmDataThread.
  void StopDrmRun();
  // Ends the worker (status -1, the stop flag under the mutex, joined);
  // the join's result, 0 without a worker.
  int stopDrmDataThread();
  void* checkDrmCreateThread();
  int checkDrmDeleteThread();
  static DWORD DrmDataThread(void* session);
  DWORD DrmDataThreadMain();
  // One search run: the keyword, or every slot (null); 1 when it ran to
  // its end (status 3 or 4), 0 when it could not start or was aborted.
  int setupDrmData(const WCHAR* keyword, int fromWorker);
  // The slot (or keyword) in every usable dictionary of its language; 1
  // when result has a hit.
  int searchKeywordInAllDic(unsigned slot, CDrmSearchResult* result, int research,
                            const WCHAR* keyword, int join);
  // A worker's run over the open list ends when the focused clause starts
  // stepping through its candidates in place.
  bool DrmRunAborted(short recordedState, int fromWorker) const;
  // A copy of the slot's result and its join count, unless a run is in
  // progress; whether the slot has a result.
  bool CopyDrmSlotResult(unsigned slot, CDrmSearchResult* out, WORD* join);

  // ---- Reference keyword search (cmanager_drm_search.cpp) -------------------
  // A slot's text is candidate `slot` of the open list (edit state 7), the
  // typed reading (state 1), or else the clauses from the focused one on;
  // join clauses in all. It divides into a stem and an ending (the
  // ancillary part of its last clause).
  struct DrmSpan;
  bool GetDrmSpan(unsigned slot, int join, DrmSpan* span);
  // Searches one dictionary for the slot's text (keyword null) or the
  // keyword, with the dictionary forms of an inflected word or the
  // English width, letter-case and base forms: the hit's position, 0 when
  // the search was stopped, -1 when nothing was found or the dictionary
  // was skipped. An English search sets *exact when given.
  int searchKeyword(CDrmEngine* engine, unsigned slot, const WCHAR* keyword, DWORD info, int join,
                    int* exact);
  // Classifies the first `length` characters (-1: all) of the slot's text
  // or the keyword: bit 0 when it is not English, bit 1 when all of it is
  // hiragana; -1 without a reference or while it is off, or when a stop
  // comes while the half- and full-width forms are copied out.
  int checkKeyword(unsigned slot, int length, const WCHAR* keyword, WCHAR* half, WCHAR* full,
                   int join);
  // The slot's display keyword (1 to 100 characters, else none) into out,
  // which holds 101 units; its length.
  int getSelectKoho(unsigned slot, WCHAR* out, DWORD info, int join);

  // ---- Session state and helpers --------------------------------------------
  void DeInitDecHisReplica();
  DWORD GetKohoGroupRange();
  void ResetDrmSearchInfo();
  void SubstLearn_SetDispPac(QUIBCEPACKET* packet);
  void SubstLearn_NotifyKeyEvent(QUIBCEPACKET* packet, short fno, short key);
  void SubstLearn_Hide();
  int SubstLearn_IsCorrecting();
  void SubstLearn_StopRecordCorrection();
  int SubstLearn_IsExistTango();
  void SubstLearn_AddCorrectedString();
  void SubstLearn_UndoKakuteiString();
  // Registers the proposed word in the user dictionary and ends the
  // following.
  void SubstLearn_RegisterWord();
  // The whole composition as typed: reading, romaji and notation with their
  // clause tables (one entry per clause and the end; the notation's in
  // units) and the clauses' word records. 1 on success.
  int substlearn_GetOriginalConvertInfo(std::string& yomi, std::vector<short>& yomiStop,
                                        std::string& roma, std::u16string& hyoki,
                                        std::vector<short>& hyokiStop,
                                        std::vector<HTBL2>& wordInfo);
  // Substitution learning is on and its learner made.
  bool SubstLearnOn() const;
  void RecordBackspace();
  void StopRecordBackspace();
  void StopRecordCorrection();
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
  void UndoProc(short keep);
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
  void BusyuWndCursorKey(short key);
  void KohoNextAtr();
  void KohoPrevAtr();
  void TransInOrder();
  void TransAlphabetInOrder();
  void TransKanaInOrder();
  void RomaAdjustChgRight();
  void RomaAdjustChgLeft();
  // One romaji step of the clause delimiter (1 right, -1 left), and the
  // steps themselves: each answers the new delimiter.
  void RomaAdjustChgProc(short dir);
  short RmAdjustLeft(unsigned short pos);
  short RmAdjustRight(unsigned short pos);
  struct RomaPart;
  // The romaji offset of a reading position (the end of the romaji at the
  // end of the reading), without its flag bits.
  short RomaOffsetAt(short pos) const;
  // Converts `count` romaji bytes from `from` into `out`; letters the
  // converter leaves stand as one byte each.
  bool RomaConvert(short from, short count, const unsigned char* attr, const unsigned char* source,
                   unsigned short flag, RomaPart* out);
  // Puts the two parts in place of the reading from `from` to `to`, their
  // offsets counted from the bases; false (nothing changed) when the
  // reading would pass its buffer.
  bool RomaReplace(short from, short to, const RomaPart& left, short leftBase,
                   const RomaPart& right, short rightBase);
  // The attribute and source byte of each of `count` romaji bytes.
  void RomaBytes(short from, short count, short unitFrom, unsigned char* attr,
                 unsigned char* source);
  void CnvReadAorK();
  void CnvReadKtoA();
  void CnvReadAtoK();
  void KohoCodeSortOnOff();
  void KohoHeadSortOnOff();
  void KohoTailSortOnOff();
  void CnvComplPreProc();
  void ReCnvPreProc();
  void KohoSelKaku();
  void KohoSelEsc();
  void openExplainData();
  void CandDirectMainPreProc();
  void CandOtherNextProc();

  // ---- Edit frame, keys and mouse -------------------------------------------
  void EditInitProc();
  void KanMouseMain();
  void SetCurPos();
  void SetBunMove();
  void KugiriProc();
  short IbufBack();
  void SetSotoDECWordInfo(short clause);
  void ClearRomanShiftMode();
  int CheckAttrKind(unsigned char kind, unsigned char option);
  int JidoBsState();
  int CheckGakuFlash();
  void InitRomanShiftMode();
  void JikohoDsp();
  void InitDecHisReplica(void* block1, void* block2, int flag);
  void CnvComplement(void* block1, void* block2);
  void RUndoProc(void* block1, void* block2);
  void CnvMainProc(void* block1, void* block2);
  void CnvPrevMainProc(void* block1, void* block2);
  void CnvZCandMainProc(void* block1, void* block2);
  void CnvDicMainProc(void* block1, void* block2);
  // Non-zero when incremental candidates were made (narrowed).
  int MakeIncrementalKoho(int mode, unsigned long key, int position, int flag);
  // Prepares the reference search of the current candidates (the focused
  // clause when no list is open) or searches a keyword; 1 when a search
  // was set up or made.
  int SetupDrmSearchInfo(const WCHAR* keyword);
  void SetDrmIFEnable(int on);
  // Swaps the case of every ASCII letter of the reading; how many.
  static short CheckEijiYomiXor(unsigned char* reading);
  // The re-reading of CnvReadAxK into the caller's buffers (200 bytes
  // each), the composition unchanged; the characters changed.
  int CnvReadAxK_Buf(short kind, unsigned char* kana, unsigned char* attr, unsigned char* source);
  void MoveCurrentWord(short clause);
  void PreKariSet();
  void KgHenProc();
  void ToKugiri(short shorter);
  void NextHen(int a, int b);
  void ReCnvProc(short readingLen, unsigned char* reading, short notationBytes, WCHAR* notation,
                 short flag, short* a, short* b);
  void ReCnvCandProc(short readingLen, unsigned char* reading, short notationBytes, WCHAR* notation,
                     short flag, short* a, short* b, int listFlag);
  void KakuteiBun(short n);
  void KakuteiOne();
  void CnvReadAny(short argument, short length, unsigned char* reading);
  // A composition of n clauses (their reading and notation stops, n + 1
  // each) set from a reading and notation without analysis; with n 0 or
  // unsound stops one clause over the whole. 0 (nothing set) when the text
  // does not fit the composition.
  int CnvFake(short readingLen, unsigned char* reading, short notationBytes, WCHAR* notation,
              short n, short* kanaStops, short* hyokiStops);
  // Puts a reading into the empty composition; 0 when nothing was put.
  int SetFakeRead(short len, const unsigned char* reading, short cursor);
  // Candidate `index`'s notation equals `notation` (exact) or begins it,
  // compared within `units`; its bytes.
  bool KohoBeginsNotation(short index, const WCHAR* notation, int units, bool exact, short* bytes);
  void JikohoInit();
  void ClearAutoAbbrevString();
  void clearKohoGroupList();
  void addKohoGropuList(const WCHAR* name, unsigned long first);
  void ToJyflg1_2(short a, short b);
  void BstSift(short length);
  int InitSpellCheckIF(tag_SPELLCHECKDATA* data);
  void Set_DecisionBuf(short n);
  void Set_KAIDecisionBuf(short n);
  int Set_KAI_LastSave();
  unsigned char getFormerKana(unsigned char byte);
  int ChangeReadKtoA(unsigned char kana, unsigned char flags, unsigned char* out);
  void GakuMainKawa(short clause);

  // ---- The candidate list (cmanager_koho_list.cpp) -------------------------
  // The first entry from the clause as it stands (keep: the entry there
  // stays); the ordinary list of the analyser behind it.
  void SetSepKohoData(short keep);
  void NextHenNormal1st(short keep);
  // Appends a candidate of len units and moves it to `pos`; 1, or 0 when
  // the table (400 entries) or the text buffer cannot grow.
  int KohoListAdd(short len, const WCHAR* text, unsigned long kind, short pos);
  // The candidate list emptied for a list built from another source.
  void EmptyKohoList();
  // Moves the entry at `from` with the members of its group to `to`.
  void KohoListShift(short from, short to);
  // len units of `in` as they are (kind 0) or in case form kind - 1.
  static int GetAaHenKohoStr(int kind, WCHAR* out, const WCHAR* in, int len);
  void SetJy_27();
  // The page of the candidate window that holds the cursor.
  void SnppSet();
  int KohoWidth(int i) const;
  int KohoPageFrom(int top) const;

  // ---- Stepping through the list (cmanager_koho_step.cpp) ------------------
  bool KohoExtendable() const;
  // Rebuilds the list once with more forms; false when it was extended.
  bool ExtendKohoList();
  void OpenListAtOnce(int* cursor);
  void PrevHen();
  void XnextHen();
  void XprevHen();

  // ---- The notation of the focused clause (cmanager_xfer.cpp) ---------------
  // Kind 0: the current candidate and the tail of the reading it leaves;
  // kinds 3-7: a script form of the reading or romaji (XferChgScript).
  // 1 when a script transfer did not fit the notation limit, else 0.
  short XferChg(short kind);
  short XferChgScript(short kind);
  // The focused clause's new notation in place of its old one, the
  // clauses behind it kept in step and cut at the notation limit; the
  // reading of the clauses behind starts readingShift bytes further on
  // than their boundaries say (the rest of a delimited reading).
  void XferFollow(int outBytes, short clauseEnd, short readingShift);
  // The notation limit over the whole composition, then the new notation
  // to the front of the buffer.
  void XferFinish(const WCHAR* out, int outBytes);

  // ---- The convert key (cmanager_convert.cpp) --------------------------------
  bool AskDecisionDataFirst() const;
  void CnvProc();
  void HenProc(short mode);
  void NextHenProc();
  void NokriHen();
  void BstOverChk();

  // ---- Commit (cmanager_commit.cpp) and the decision buffers
  // ---- (cmanager_decision.cpp)
  short Set_UnDecisionBuf();
  void KbstcSet18(short from, short to);
  // The reading as one clause by one analysis pass; 1 when it was taken
  // (joinedOnly: only a fragment joined to the clause committed before).
  int OneClauseOfReading(bool joinedOnly);
  int KoteiFuzokugo(unsigned char mask);
  int KomagireFuzokugo();
  void PreKakuSet();

  // ---- Learning records (cmanager_gaku.cpp) ----------------------------------
  void GakuAllProc();
  void SetGakuInfo(short next);
  short FukuPreChk();
  short FukuKakChk(short next);
  void BunGakuSameChk();
  // The reading of composition clause i and its length (null when out of
  // range).
  const unsigned char* ClauseReading(int i, int* len) const;
  void SetKoho2WordInfo(short k);
  void GakuFlashLiteProc();
  void GakuFlash(short full, bool lite);
  void AthenKakariReport();
  // Plain word information of clause i, by its kind.
  bool WordInfoIndexOk(short i) const;
  void setSotoWordInfoHinsi(short i);
  void SetSotoWordInfo(short i);
  void SetSotoWordInfoAll(short i);
  void SetAthenWordInfo(short i);
  void SetSotoWordInfoLight(short i);
  void SetOtherDicWordInfo(short i);

  // ---- Procedures the list, commit and learning call (each in its family's
  // ---- file; the association record of a chosen candidate in cmanager_edit.cpp)
  void NextHenDecHis1st();
  void NextAtHenSpellCheck1st();
  void NextHenAaHen1st();
  int AtHenGetSpellCheckDecoration();
  void NextEijiHenSpellCheck1st();
  int EijiGetSpellCheckDecoration();
  // Checks a word and puts the first suggestion (in full width when asked)
  // into the decoration; 1 when one was written.
  int GetSpellCheckDecoration(const WCHAR* word, int toFull);
  // The spelling list from the last check's suggestions.
  void NextHenSpellCheck1st(int toFull);
  // Suggestions are shown in full width unless Latin letters are unified
  // to half width.
  bool SpellToFull() const;
  // The largest ancillary reading length among the listed candidates.
  int SpellAncillaryLen() const;
  // The first completion of a one-clause composition's reading, as the
  // decoration of its candidate list (m_kohoDecoStr); 1 when one was found.
  int GetCandAbbrevDecoration();
  short GetDecHisKohoYomi(short k, unsigned char* reading);
  void XhenProc();
  void DocFeedLoopStc();
  void SetCorrectedString();
  int DecHisWordExpand(short side);
  // The committed result in the decision buffers becomes one clause.
  void ResultRound1Bunsetu(unsigned long kind, short src);
  void UndoSav();
  // The mouse on the composition: the decision of Msts2proc, the event
  // tests and the function number an event runs, the fall-back, where a
  // position lies, and the process-wide enable bits of the events.
  void Msts2proc();
  int ChkMcPosEv(unsigned short event);
  void KanMcTransFunc(unsigned short event);
  void Msts2PreEditCmn();
  int ChkCompStrRange(short pos);
  int ChkActBun(short pos);
  short GetWordNum(short pos);
  static void MouseMaskInit();
  static void FMval(unsigned short event);
  static void FMinval(unsigned short event);
  static int FMVget(unsigned short event);
  // Mouse clause delimiting: entering the state, moving the delimiter to
  // the clicked position, and the delimiter's display column.
  void Jy27KugiriProc();
  int Jy8KugiriProc();
  short KugiDelimiterColumn();
  // The focus and the analysis positions at a commit, kept for its undo.
  void UndoSplitSav();
  // 1 when the committed clauses fit back beside what the composition
  // holds now.
  bool UndoFits() const;
  // The committed clauses back in front of the current conversion (or as
  // the whole composition when the commit emptied it).
  void RestoreDecided();
  void BrsiftUndo(short unused);
  int KanaRemake();
  void TakeAssociateRecord(short kohoNo, HTBL2* clause);

  // ---- Editing state and reading buffers (cmanager_reading.cpp) ------------
  // Positions are kana positions of the editable reading (the engine's
  // working pointers); the reading of a composition holds at most 200
  // bytes, its romaji at most 300.
  static constexpr short kInpMaxAuto = 70;          // input limit of conversion mode 2
  static constexpr short kInpMaxIbufDefault = 32;   // waiting characters
  static constexpr short kRkFlush = short(0x8000);  // RkbufIns: finish an incomplete tail
  // Display attributes (the low byte goes into the composition).
  static constexpr BYTE kInputHenCol = 0;     // reading being typed
  static constexpr BYTE kInputHenCurCol = 5;  // reading at the conversion target
  static constexpr BYTE kKoteiCol = 6;        // converted clause
  static constexpr BYTE kKoteiCurCol = 7;     // focused converted clause
  static constexpr BYTE kKoteiBunCol = 8;     // clause of the clause-delimiting state
  // The engine's reading buffers exist (after the first kanji-on).
  bool ReadingReady() const;
  short KanaRoom() const;  // kana positions the editable part may hold
  short RomaRoom() const;  // romaji bytes the editable part may hold
  // Previous and next romaji-unit boundary.
  short OnShort(short pos);
  short OnLong(short pos);
  void KanaMov(short to, short from, short count);
  void RomaMov(short to, short from, short count);
  // The romaji offsets from the end down to `from` move right by count,
  // each offset not inside a unit growing by romaCount.
  void AdjustShiftRight(short from, short count, short romaCount);
  // Inserts kana with their romaji at the cursor; map entries of 0xFF are
  // inside a unit. 1, or 0 with nothing changed when a limit is reached.
  int KanaStrInsert(short count, short romaCount, const unsigned char* kana,
                    const unsigned char* attr, const unsigned char* source,
                    const unsigned char* roma, const short* adjust);
  // Deletes whole romaji units between two positions; 1 when something
  // was deleted.
  int KanaStrDelete(short from, short to);
  void IbufMov(short to, short from, short count);
  // Waiting input into the reading: converted, unconverted, both, and the
  // flush before a mode change, cursor move or deletion.
  void YomiPut2();
  void YomiAmri();
  void YomiPut();
  void AmriPut();
  void ClampCursor();
  // Inserts display text at m_dspBase (byte lengths).
  void SetDspBuf(short fixed, short length, short tailLength, const WCHAR* text);
  void BufPtrReset();
  void ClearGakuTbl(short first);
  void ClearEditVals();
  void FreeCorrectStrBuf();
  // The per-composition side modes that VlInit and TbrSet both end.
  void EndSideModesOfReset();
  void VlInit();
  void TbrSet();
  void SetKnblst(short pos);
  short GetKnblst();
  void SetKnyest(short pos);
  short GetKnyest();
  short Hpcal(short index);
  // The notation of candidate `index` (at most 100 units and a terminator
  // into `out`), with the clause's uncovered kana as hiragana when asked;
  // its length.
  short GetKohoStringW(short withTail, short index, WCHAR* out);
  int IsCatEffectBunsetu(short n);
  void SetSorenariKanaInfo(short count, const unsigned char* src, unsigned char* kana,
                           unsigned char* attr, unsigned char* source);
  void ClearWordInfoCmntLen(short from, short to);
  short GetWordInfoCmntLen(short from, short to);
  // Cuts the reading when the composition would not fit its display: 0
  // fits, 1 the conversion was dropped, 2 the reading was cut.
  short RevertOverCheck(short kind);
  short SetSvfkactr_rm(short start, short end);
  int ChkSvfkactr(short kanaLen, short romaLen);
  void SetInpMax();
  void KeyConve();

  // ---- Display attributes and width of the reading (cmanager_display_width.cpp)
  void katrsetsub(unsigned char* attr) const;
  void katrset(short start, short len, unsigned char* dspAttr, short dspLen);
  // 0 when the reading positions start..start+count-1 fit `limit` bytes of
  // display, else the unit start (relative to start) where they stop.
  short InHychk_w(short start, short count, unsigned short limit);
  short inhc_09_w(short runStart, short runEnd, short widthBefore, unsigned short limit);
  short ProperPos(short pos);
  static int IsHanAlphabetW(WCHAR c);
  static int IsHanNumericalW(WCHAR c);
  static int IsHanSignW(WCHAR c);
  static int IsHanKatakanaW(WCHAR c);

  // ---- Romaji buffer and kana filtering (cmanager_romaji.cpp) ---------------
  unsigned char CnvKanaKanKutouten(unsigned char c) const;
  short GetRomKanMakeCtr(const unsigned char* chars, const unsigned char* attrs, short len,
                         short* consumed);
  static int IsAlpNumSig(unsigned char c, int mask);
  int IsReplaceChar(unsigned char c) const;
  // Converts up to `count` waiting characters into the reading at the
  // cursor (bit 0x8000: finish the tail).
  void RkbufIns(short count);
  void UpdateInlineDisplay(short cursor, short kanaCount);
  void FilterKanaComposition();

  // ---- Edit cycle (cmanager_edit_cycle.cpp) ---------------------------------
  void EditPreProc();
  void EditMojiProc();
  void EditAfterProc();
  // 1 when the typed character stays as typed (does not enter the reading).
  int MojiUnchangeCheck(unsigned short key);
  void Main1MojiProc();
  void Main2MojiProc();
  short getDecHisApplyMode();
  void setDecHisApplyMode(short mode);
  void SaveDicPtrCnt();

  // ---- Character entry (cmanager_moji.cpp) ----------------------------------
  static const unsigned char* spkgtbl();
  void MojiProc();
  // 1 when no further character fits.
  int InpMaxChk();
  void SetJy();
  int IsHenChar(unsigned char ch, unsigned char* table);
  int IsHenChar2(unsigned char ch, const unsigned char* table) const;
  int IsHenTiming() const;
  // One character into the waiting input and on into the reading.
  void PutPending(unsigned char ch, BYTE attr, BYTE source);
  void AutoChar();
  void PreSub();
  void TrInput();
  short TrInputReadCtr(short n, const unsigned char* kana, const unsigned char* attr,
                       const unsigned char* roma);
  // 0 no target, 1 a target matched, 2 matched and committed.
  int TargetStrToEiji(BYTE* outAttr, BYTE* outSource);
  static int autoAlpahCmpareTarget(const unsigned char* typed, const unsigned char* target,
                                   int length);

  // ---- Conversion loop (cmanager_convert_loop.cpp) --------------------------
  // The analyser's segmentation step, or the step a test put in its place.
  short CallSepamain();
  bool NameBonusApplies() const;
  short SepamainCall(short type, short background);
  void CapReadingAtLastClause(bool cursorFirst);
  void LoopStc(short n);
  void Sorenari();
  short S_Sepam();
  void TakeStepClause();
  void SepamainBackGroundCall();
  void TakeCatData(int clause, bool insert);
  void XxstcChg();
  short SepAgainCall(short n);
  void SepProofAllCall();
  void KakariReport(short n);
  int DecPrfCorrectString();

  // ---- Background analysis thread (cmanager_sepa_thread.cpp) ----------------
  void CreateSyncObjects();
  void DeleteSyncObjects();
  static DWORD SepaThreadMain(void* arg);
  DWORD SepaThreadMainInClass();
  void WakeupSepaThread();
  void RunSepaStepHere();
  void EndSepaThread();
  void WaitSepaThread();
  void StopSepaThread();
  void CheckCreateThread();
  void CheckDeleteThread();

  // ---- Editing procedures of the commit, focus, completion and correction families
  void ZenkakuteiProc();
  void Bubun(short n);
  void BlsiftMove(short n);
  int BlsiftKaku(short n);
  int SetRomanShiftEijiMode();
  void GetSnapShotHistory();
  void MakePredictKoho();
  // The correction-history side candidate after a conversion; 1 when one
  // was offered.
  int UpdateCorrectHistoryString();
  // The correction record `index` back from the newest becomes the newest
  // (its side candidate was taken).
  int LearnCorrectHistory(int index);
  void DeInitDecHisReplicaCall(int flag);

  // ---- The other conversion commands (cmanager_commands.cpp) ----------------
  // The host's decision data for a waiting command: the replica is made,
  // and the waiting mode ends when none came into force.
  void TakeDecisionData(void* block1, void* block2);
  void CnvPrevProc();
  void CnvZCandProc();
  void CandDirect();
  void CandDirectMainProc(void* block1, void* block2);
  // The focused clause holds an after-conversion or other-dictionary word
  // that is not a completion.
  bool FocusedHoldsOtherWord() const;
  bool AskDecisionDataForList() const;
  // The association request (state 2) or its clear (state 3).
  void AfterConvertCommand();
  void resetKanaAtohenMode();
  void ReHenProc();
  void KgHenProcSub();
  void RecordCancel();
  void RevertFlushProc();

  // ---- Conversion with a chosen dictionary set (cmanager_dic_convert.cpp) --
  void CnvDicProc(short n);
  // 1 when the word occurs in a title of the set's dictionaries (an empty
  // word in any non-empty title); 0 also when a request fails.
  int IsSettingDicName(short setNo, const WCHAR* word);
  int SetDicSetDicNameFlg();
  void MakeDicSetActive(short n);

  // ---- Cursor keys (cmanager_cursor.cpp) ------------------------------------
  BYTE CurrentInputAttr() const;
  // The unit at pos was typed in romaji in the current input mode.
  bool RomajiUnitAt(short pos) const;
  short RomajiOfUnit(short pos);
  void ReopenAt(short pos, short letters);
  void OutHead(short mark);
  void BstDumyMake();

  // ---- Deletion and romaji re-opening (cmanager_delete.cpp) -----------------
  // The byte of this attribute was typed in romaji (as letters, or as kana
  // made from letters).
  bool RomajiTyped(BYTE a) const;
  short KanaPosBack(short dir, short pos);
  int IsNoConvert(unsigned short pos);
  void RkbufDel();
  void CharDelProc();
  // Waiting letters into the reading, the cursor to the start of its unit.
  void FlushPendingAtCursor();
  void EndRomanShiftAtTail();
  // Commits the first character of the notation alone, without reading.
  void PickOne();

  // ---- Focus moves and the partial commit (cmanager_focus.cpp) --------------
  int MoveBunProc(short c);
  void ShiftFocus(short c);
  void AfterFocusMove();
  void BrsiftMove(short c);
  void BlsiftGaku(short c, short shift);
  void BrsiftGaku(short c, short shift);
  void TargetLearningContext(short c, bool keepPrevious);
  // Entry i of the learning tables emptied.
  void ClearGakuEntry(int i);
  // The co-occurrence data of the n clauses a partial commit took: kept
  // for the next clause's learning, the rest moved to the front.
  void MoveCatDataLeft(short n);
  bool FocusedBoundaryChanged();

  // ---- Procedures the commands call (each in its family's file: the rest of
  // ---- a phrase, substitution, correction history, delimiting, re-reading)
  void DecisionOneProc();
  void DestructionOneProc();
  void RemoveFirstCharacter(int resultKind);
  void SubstLearn_SetCancelConvertString();
  void CorrectHistory_SetCancelConvertString();
  // The typing-error recorder may run: the setting on, outside automatic
  // conversion unless `anyHenMode`, and a recorder made.
  bool CorrectHistoryOn(bool anyHenMode) const;
  // Places `ring` over the session's correction-history area; false when
  // the area is not valid.
  bool PlaceCorrectHistory(CCorrectHistory& ring);
  void KugiPreProc();
  void KugiDispProc();
  void ToKugiriSub(short clauses);
  // Re-reading (cmanager_reread.cpp): kind 0 letters to kana, 1 kana to
  // letters, 2 each character to its other form.
  void CnvReadAxK(short form);
  void ChangeReadPreProc(short* len, short* cursor);
  short ReReadLen() const;
  // The 56 key-top rows of the keyboard (common keys, then the board's).
  int KeyTopRows(KEYTOPDATA* rows) const;
  short ChangeRomaReadSource(short kind, short len, short cursor, short room,
                             const unsigned char* kana, const unsigned char* attr,
                             const unsigned char* source, const unsigned char* roma,
                             const short* adjust, short* outLen, short* outCursor,
                             unsigned char* outKana, unsigned char* outAttr,
                             unsigned char* outSource, int outMax);
  void ChangeReadProc(short kind, short len, short cursor, short newLen, short newCursor,
                      const unsigned char* kana, const unsigned char* attr,
                      const unsigned char* source);
  // The composition becomes one clause over the whole reading.
  void CompRound1Bunsetu(unsigned long kind, short src);
  int IsRomanShiftAttribute(unsigned char attr);
  // After-conversion of the clause by kind (3 hiragana, 4 katakana, 5 as
  // typed, 6 half width, 7 the first step of half-width as typed), the
  // focused clause taken back into the reading, and the first composition
  // of spelling suggestions or of decision-history completions (1 when one
  // was built).
  // After-conversion (cmanager_athen.cpp): 1 applied, 0 not (the
  // composition went back to reading input).
  int AtHenProc(short kind);
  short AtHenSrtProc(short kind, bool resetList);
  int AtHenKoho(short kind, int step);
  int GetAtHenStrOrg(WCHAR* out);
  void AtHenUpLow(short type);
  int RecoverOrgKohoList();
  // The reading length the after-conversion works on (the whole reading in
  // reading input, up to the delimiter while delimiting, else the focused
  // clause) and whether it holds a symbol.
  short AtHenReadingLen() const;
  bool AtHenHasSymbol() const;
  void PhraseRest(short clause);
  void StuffRest();
  // The first clause of the window leaves the composition with its reading
  // and romaji; its notation (`notation` bytes) leaves the front.
  void CutFirstClause(short notation);
  // The edit state a removal leaves: 2 with clauses, 1 with a reading, 0.
  void StateAfterRemoval();
  void ClearUndoState();
  // A romaji offset moved down by `by`, keeping its flag bits and the
  // inside-unit mark; an offset as a signed count (a negative offset lost
  // its flag bits).
  static short RomaRebase(short offset, short by);
  static short RomaValue(short v);
  int GetSpellCheck1stComposition();
  int GetDecHis1stComposition(int mode);
  // One text of the decision history `his` from position `start`: `count`
  // clauses (below 100) or one sentence (100), oldest first, within 200
  // reading bytes and 100 units, with its clause stops (count + 1 each);
  // 1, or 0 when none.
  int GetDecHisUserComposition(CDecisionHistory* his, short start, short* next, unsigned char* yomi,
                               short* yomiLen, short* yomiStops, WCHAR* hyoki, short* hyokiLen,
                               short* hyokiStops, short* startOut, int fuzoOnly, short count,
                               int* partsOut = nullptr);
  // The kinds of completion a commit rebuilds as the clauses they came
  // from (DecHisWordExpand); 1 when rebuilt.
  int ExpandHistoryCompletion(DWORD code, const WCHAR* committed, int units);
  int ExpandDictionaryCompletion(DWORD code, const WCHAR* committed, int units);
  int ExpandRedo();
  // The completion object, made on first use, over the current replica.
  CDicAutoAbbrev* AutoAbbrevForHistory();
  // Completion conversion: the first completion of the reading as the
  // composition (1, or 0 when none), and the others as its list.
  int FirstCompletion(int firstGetMode);
  void CompletionList();
  // The typed keys of the reading with the pending ones behind them (at
  // most 300, terminated); their count.
  int CompletionRomaji(unsigned char* out);
  // The engine's width type for the length of a call: saved into *saved
  // and set from the first attribute (get set), or put back (get 0).
  void SetHnznTypeTemp(DWORD* saved, int get, const unsigned char* attr, int count);
  // The completion offered for the typed reading (notation into out, its
  // comment into comment when given); non-zero when one was found.
  int GetAutoAbbrevString(WCHAR* out, WCHAR* comment);
  // 1 when the last clause, starting at reading position start, is the
  // text fed from the document; *count the clauses without it.
  int CheckDocFeedResult(short start, short* count) const;
  // A single completion side candidate committed through the history.
  int DecAutoAbbrevProc();
  // Empties the side-candidate list and the incremental state.
  void EmptyBywayList();
  // The readings the pending keys may still become, pointing into the
  // romaji converter's list (valid until its next call); *none set when
  // keys are pending that can become no reading.
  std::vector<unsigned char*> PendingKanaList(bool* none);
  // Narrows incremental candidates to one source; 0 for an unknown one.
  int SetIncrementalKohoSubMode(int narrow, unsigned long dic, int excel);

  // ---- Commands on a shown conversion or list (cmanager_list_commands.cpp) --
  // Kana-key input read as the romaji of its keys for an after-conversion.
  void ReadAsRomajiForAtHen();
  // The first candidate's notation (and entry) kept while the other
  // candidates show, and put back as candidate 0.
  void KeepFirstNotation();
  void KeepFirstCandidate();
  void RestoreFirstCandidate();

  // ---- Sort orders (cmanager_koho_sort.cpp) ---------------------------------
  // Sort kind 0 (off: the order before the sort), 1 code, 2 head, 3 tail
  // or 4 radical on the shown list.
  void KohoListSort(int kind);
  // The new order of `count` notations: order[new] = old; ordering numbers
  // into sortNo (may be null, -1 not looked up). 0 when it cannot complete.
  int KohoBakaSort(int kind, int current, int count, unsigned short** texts, unsigned short* lens,
                   unsigned short* order, short* sortNo);
  // -1, 0 or 1 for two key characters (a unit or a pair, then 0).
  int KohoSortCmpChar(unsigned short* a, unsigned short* b, short* noA, short* noB, int kind);
  void SaveKohoSortOrg();
  void RestoreKohoSortOrg();
  void ClearKohoSortOrg();
  // A sort switch: `kind` on, or off when it is in force.
  void KohoSortSwitch(int kind);

  // ---- Candidate groups and usage examples (cmanager_koho_group.cpp) -------
  // The group range is recomputed at the next report.
  void MarkKohoGroupRange();
  // The first or last unit of a candidate's notation, 0 for none.
  WCHAR KohoUnit(int i, bool last) const;
  int isSameKohoGroup(int a, int b);
  short GetNextHinKoho(short from, short forward);
  // Moves the cursor to the next or previous group and its page; 1 moved.
  int JmpNextHinKoho(short forward);
  // 1 when the first two candidates, each with the kana it leaves, read
  // alike.
  int SetJyflg2menu();
  void YoureiCommentSwitch(short request);

  // ---- Candidate choice and the composition's limits (cmanager_choice.cpp)
  void SetCatLearnK(short prev);
  // Drops clauses from the end until `extra` more fit the 100 clauses.
  void EndBstDelCheck(short extra, short unused);
  // Cuts the focused clause's notation (`hyoki`) to the 200-byte limit.
  void Bst1stOverProc(const WCHAR* hyoki);

  // ---- Explanation data of the current candidate (cmanager_explain.cpp) ----
  void closeExplainData();
  void deinitExplainData();

  // ---- Associate conversion (cmanager_associate.cpp) ------------------------
  // Check state 3 (none) and nothing available.
  void ClearAssociateCheck();
  // After conversions, commits and undo: a check is due; the host is asked
  // (delayed-request code 1) to send request 297.
  void AssociateConvRequest();
  // Request 297 (1) and the candidate-list display (0).
  void AssociateConvCheck(int fromRequest);
  // Function number 107: the associated words as the clause's candidates,
  // or, pressed again, the composition as it was.
  void AssociateConvProc();
  void ReportAssociateChangeCandidate();
  // The candidate list of the association store, and the comments of its
  // selected candidate.
  void NextHenAssoHen1st();
  void SelectAssociateCandlidate(int index);
  // The lookup: 0 not applicable, 1 found, 2 none; span is the number of
  // clauses from the current one that the key covers.
  int GetAssociate(int fetch, int* span);
  int GetAssociateCandidate(int mode, const WCHAR* key, const unsigned char* clauseInfo,
                            const CConvertKatuFuzoData* ending, int ancillary,
                            const CBunsetu* clause);
  void SetAssociateKey(const WCHAR* text, int units);
  bool AssociateSwitch() const;
  // Automatic conversion has not converted the whole reading yet.
  bool AssociatePartialAuto();
  // Merges clauses p to p + c - 1 into clause p.
  void ConnectComposition(int p, int c);
  // The association snapshot of the composition (no reading attributes,
  // no cursor), kept once made.
  void SaveComposition();
  void RestoreComposition();
  // Copies the composition into a snapshot (false: no engine buffers), and
  // back; `reading` includes the reading attributes and the cursor.
  bool CaptureComposition(cmanager::CompositionSnapshot* s);
  void ApplyComposition(const cmanager::CompositionSnapshot& s, bool reading);

  // ---- Prediction and association ------------------------------------------
  void initDsyEngine();
  void deinitDsyEngine();
  // The session's calls into the association engine, made only while one
  // is bound: on-memory use, dictionary i of the engine set and read
  // (1 done), the open search closed, the start of kanji input.
  void DsySetOnMemory(bool on);
  int DsySetDic(int index, const char* name, DWORD flag);
  int DsyGetDic(int index, char* name, DWORD* flag);
  void DsyCloseSearch();
  void DsyKanjiOn();
  // Association lookup for a notation with its clause information and
  // conjugation ending; in mode 1 it fills the association store. 1 when
  // candidates exist.
  int DicGetAssociate(int mode, const WCHAR* key, const unsigned char* clauseInfo,
                      const CConvertKatuFuzoData* ending, int ancillary, const CBunsetu* clause);
};

// The signature of a session as it lies in memory, for checks that read it
// byte by byte.
static_assert(CManager::kSignature == 0x42495551, "the signature reads QUIB in memory order");

#endif  // QUIB_CE_SOTO_CMANAGER_H
