// White-box tests look inside a session through this friend of CManager:
// the rooms of its data and the steps of the request cycle that the tests
// run one at a time, which CManager keeps private.
#ifndef QUIB_TESTS_CE_SOTO_MANAGER_PEER_H
#define QUIB_TESTS_CE_SOTO_MANAGER_PEER_H

#include "ce/soto/cmanager.h"

// Forwards calls from tests to members of a CManager session, so that one step can run without a
// full request around it. Nearly every function is a one-line static forwarder that takes the
// session first and hands the other arguments on in the same order; the peer keeps no state, so
// what a step leaves behind is found in the session, through Data, or in the packet and buffers
// the test passed. Session pointers are dereferenced unchecked and no preconditions are set up
// here, so the test must supply a live session in a fitting state.
class CManagerTestPeer {
 public:
  // Gives a reference into the session itself, not a copy: a write through it changes what the
  // next step sees, and it must not be used after the session is destroyed. The conversion to
  // SessionData is done inside the friend, so it works even if it is closed to other code.
  static cmanager::SessionData& Data(CManager* s) { return *s; }

  // The return value is passed back untouched, so a test can check it apart from what the step
  // wrote into the packet. The packet stays the test's own object and is not filled or cleared
  // here.
  static int OptionRequest(CManager* s, unsigned short code, QUIBCEPACKET* packet, WORD a) {
    return s->OptionRequest(code, packet, a);
  }
  static void CandWndCmdSet(CManager* s, unsigned short code, QUIBCEPACKET* packet) {
    s->CandWndCmdSet(code, packet);
  }
  static void CompositionInfoSet(CManager* s, QUIBCEPACKET* packet) {
    s->CompositionInfoSet(packet);
  }
  // The limit in columns comes before the text, and no text length is passed along with it.
  static short DispClmToCtr(CManager* s, short columns, const WCHAR* text) {
    return s->DispClmToCtr(columns, text);
  }
  static short SysLIndxCheck(CManager* s) { return s->SysLIndxCheck(); }
  static void statusInit(CManager* s) { s->statusInit(); }
  static void phraseSet01(CManager* s, QUIBCEPACKET* packet, short count) {
    s->phraseSet01(packet, count);
  }
  static void DBCrtn(CManager* s, unsigned short c) { s->DBCrtn(c); }
  static void KanWritePack(CManager* s, QUIBCEPACKET* packet) { s->KanWritePack(packet); }
  // Guide line, modes and composition building.
  static void SysDisp(CManager* s) { s->SysDisp(); }
  static void BstSift(CManager* s, short pos) { s->BstSift(pos); }
  static short XferChg(CManager* s, short kind) { return s->XferChg(kind); }
  static int MoveBunProc(CManager* s, short clause) { return s->MoveBunProc(clause); }
  static void TransKanaInOrder(CManager* s) { s->TransKanaInOrder(); }
  static void TransAlphabetInOrder(CManager* s) { s->TransAlphabetInOrder(); }
  static void TransInOrder(CManager* s) { s->TransInOrder(); }
  static void PreKakuSet(CManager* s) { s->PreKakuSet(); }
  static void CnvDicProc(CManager* s, short n) { s->CnvDicProc(n); }
  static void PickOne(CManager* s) { s->PickOne(); }
  static void modmsg(CManager* s) { s->modmsg(); }
  static void emeseg(CManager* s, short n) { s->emeseg(n); }
  // The length comes before the text here, while TanDelAbbrevUndo takes the text first.
  static void CommentGuideDisp(CManager* s, short len, const WCHAR* text) {
    s->CommentGuideDisp(len, text);
  }
  static short PreCheckOverflowSysDisp(CManager* s) { return s->PreCheckOverflowSysDisp(); }
  static void Bell(CManager* s) { s->Bell(); }
  static short busyu(CManager* s) { return s->busyu(); }
  static void SetNaviFuncCount(CManager* s, short n) { s->SetNaviFuncCount(n); }
  static short GetNowAttribute(CManager* s) { return s->GetNowAttribute(); }
  static int SaveRegWordComposition(CManager* s) { return s->SaveRegWordComposition(); }
  static void setExpressionMode(CManager* s, unsigned short type) { s->setExpressionMode(type); }
  static short IctCtrlProc(CManager* s, short n, QUIBCEPACKET* packet) {
    return s->IctCtrlProc(n, packet);
  }
  static short KanOnKeyProc(CManager* s, QUIBCEPACKET* packet) { return s->KanOnKeyProc(packet); }
  // Dictionary requests.
  static bool IsPostalDicName(const char* path) { return CManager::IsPostalDicName(path); }
  // Needs no session. The reading goes in through a non-const pointer, so the test has to supply a
  // writable buffer.
  static short CheckEijiYomiXor(unsigned char* reading) {
    return CManager::CheckEijiYomiXor(reading);
  }
  // Code arithmetic of code input and the symbol table.
  static WORD jissft(WORD jis) { return CManager::jissft(jis); }
  static WORD mconve(WORD sjis) { return CManager::mconve(sjis); }
  // The result is an int, as is the argument of checkKuten, so a test can feed one into the other
  // without narrowing the value to WORD.
  static int sftkuten(WORD sjis) { return CManager::sftkuten(sjis); }
  static short checkJis(WORD jis) { return CManager::checkJis(jis); }
  static short checkKuten(int kuten) { return CManager::checkKuten(kuten); }
  // The second argument is fixed to null, so this forwarder covers just the returned verdict. A
  // test that needs the second argument has to add a forwarder that takes it.
  static short checkSft(WORD code) { return CManager::checkSft(code, nullptr); }
  static WORD YukoCode(BYTE type, int value) { return CManager::YukoCode(type, value); }
  static WORD HoseiCodeNext(WORD c) { return CManager::HoseiCodeNext(c); }
  static WORD HoseiCodePrv(WORD c) { return CManager::HoseiCodePrv(c); }
  static WORD kgchk(WORD c, short direction) { return CManager::kgchk(c, direction); }
  // Word deletion and typing-code input.
  static void TanDelAbbrevUndo(CManager* s, const WCHAR* notation, short length) {
    s->TanDelAbbrevUndo(notation, length);
  }
  static short ChkTKOpe(CManager* s, WORD key) { return s->ChkTKOpe(key); }
  static WORD GetTKcode(CManager* s, WORD key) { return s->GetTKcode(key); }
  // Associate conversion.
  static void AssociateConvRequest(CManager* s) { s->AssociateConvRequest(); }
  static void AssociateConvCheck(CManager* s, int fromRequest) {
    s->AssociateConvCheck(fromRequest);
  }
  // The span pointer is passed through as given, so the int it points to must live in the test for
  // the length of the call.
  static int GetAssociate(CManager* s, int fetch, int* span) { return s->GetAssociate(fetch, span); }
  static void ConnectComposition(CManager* s, int p, int c) { s->ConnectComposition(p, c); }
  static void SaveComposition(CManager* s) { s->SaveComposition(); }
  // The reference keyword of a slot and the search of one dictionary.
  static int searchKeyword(CManager* s, CDrmEngine* engine, unsigned slot, const WCHAR* keyword,
                           DWORD info, int join, int* exact) {
    return s->searchKeyword(engine, slot, keyword, info, join, exact);
  }
  // Unlike searchKeyword this takes no engine. The half and full buffers are non-const and come
  // without a capacity, so the test must size both for the longest text it expects; being of the
  // same type, they can be swapped without a compile error.
  static int checkKeyword(CManager* s, unsigned slot, int length, const WCHAR* keyword, WCHAR* half,
                          WCHAR* full, int join) {
    return s->checkKeyword(slot, length, keyword, half, full, join);
  }
  // No capacity for out is passed, so the buffer must hold the whole text the test expects, with
  // its terminator.
  static int getSelectKoho(CManager* s, unsigned slot, WCHAR* out, DWORD info, int join) {
    return s->getSelectKoho(slot, out, info, join);
  }
  // The dictionary reference: set-up, preparation and search runs.
  static int InitDrmIF(CManager* s, void* data) { return s->InitDrmIF(data); }
  static void SetDrmIFEnable(CManager* s, int on) { s->SetDrmIFEnable(on); }
  // The keyword is passed as a bare pointer with no length, as in setupDrmData, which additionally
  // takes the fromWorker switch.
  static int SetupDrmSearchInfo(CManager* s, const WCHAR* keyword) {
    return s->SetupDrmSearchInfo(keyword);
  }
  static void ResetDrmSearchInfo(CManager* s) { s->ResetDrmSearchInfo(); }
  static void FillReference(CManager* s, QUIBCEPACKET* packet) { s->FillReference(packet); }
  // A test can pass either value of fromWorker from its own thread; the forwarder starts no
  // worker.
  static int setupDrmData(CManager* s, const WCHAR* keyword, int fromWorker) {
    return s->setupDrmData(keyword, fromWorker);
  }
  // A composition without analysis, reconversion and the reading change.
  static int CnvFake(CManager* s, short len, unsigned char* reading, short bytes, WCHAR* notation,
                     short n, short* kana, short* hyoki) {
    return s->CnvFake(len, reading, bytes, notation, n, kana, hyoki);
  }
  // Unlike CnvFake this returns nothing, so a test has to judge the outcome from the session data
  // afterwards. The reading and notation are passed as writable buffers.
  static void ReCnvProc(CManager* s, short len, unsigned char* reading, short bytes,
                        WCHAR* notation, short n, short* kana, short* hyoki) {
    s->ReCnvProc(len, reading, bytes, notation, n, kana, hyoki);
  }
  static void CnvReadAny(CManager* s, short mode, short len, unsigned char* reading) {
    s->CnvReadAny(mode, len, reading);
  }
  // Spelling candidates.
  static int InitSpellCheckIF(CManager* s, tag_SPELLCHECKDATA* data) {
    return s->InitSpellCheckIF(data);
  }
  // Takes the word from the test, while the Eiji and AtHen forms below take just the session and
  // so depend on the state the test has set up in it.
  static int GetSpellCheckDecoration(CManager* s, const WCHAR* word, int toFull) {
    return s->GetSpellCheckDecoration(word, toFull);
  }
  static int EijiGetSpellCheckDecoration(CManager* s) { return s->EijiGetSpellCheckDecoration(); }
  static int AtHenGetSpellCheckDecoration(CManager* s) { return s->AtHenGetSpellCheckDecoration(); }
  static void NextHenSpellCheck1st(CManager* s, int toFull) { s->NextHenSpellCheck1st(toFull); }
  static void NextEijiHenSpellCheck1st(CManager* s) { s->NextEijiHenSpellCheck1st(); }
  static int GetSpellCheck1stComposition(CManager* s) { return s->GetSpellCheck1stComposition(); }
  // Both areas are untyped pointers, so the compiler cannot catch history and learning being
  // swapped. The peer keeps neither pointer and frees neither area.
  static void InitDecHisReplica(CManager* s, void* history, void* learning, int mode) {
    s->InitDecHisReplica(history, learning, mode);
  }
  static void DeInitDecHisReplicaCall(CManager* s, int full) { s->DeInitDecHisReplicaCall(full); }
  // Six of the arguments are short pointers (next, yomiLen, yomiStops, hyokiLen, hyokiStops and
  // startOut), so a wrong order compiles without a warning; keep this list in step with the
  // CManager declaration. No buffer capacity is passed, so the test must size the reading,
  // notation and stop arrays for the result it expects.
  static int GetDecHisUserComposition(CManager* s, CDecisionHistory* his, short start, short* next,
                                      unsigned char* yomi, short* yomiLen, short* yomiStops,
                                      WCHAR* hyoki, short* hyokiLen, short* hyokiStops,
                                      short* startOut, int fuzoOnly, short count) {
    return s->GetDecHisUserComposition(his, start, next, yomi, yomiLen, yomiStops, hyoki, hyokiLen,
                                       hyokiStops, startOut, fuzoOnly, count);
  }
  static int GetDecHis1stComposition(CManager* s, int mode) {
    return s->GetDecHis1stComposition(mode);
  }
  static void NextHenDecHis1st(CManager* s) { s->NextHenDecHis1st(); }
  static short GetDecHisKohoYomi(CManager* s, short k, unsigned char* reading) {
    return s->GetDecHisKohoYomi(k, reading);
  }
  // The kind comes before the source, as in ResultRound1Bunsetu. Both are integers that convert to
  // each other implicitly, so swapped arguments still compile.
  static void CompRound1Bunsetu(CManager* s, unsigned long kind, short src) {
    s->CompRound1Bunsetu(kind, src);
  }
  static void ResultRound1Bunsetu(CManager* s, unsigned long kind, short src) {
    s->ResultRound1Bunsetu(kind, src);
  }
  static int DecHisWordExpand(CManager* s, short side) { return s->DecHisWordExpand(side); }
  // Hands back the raw pointer from the session. The peer neither owns nor frees the object, and a
  // test should not assume it may do so.
  static CDicAutoAbbrev* AutoAbbrevForHistory(CManager* s) { return s->AutoAbbrevForHistory(); }
  static int IsRomanShiftAttribute(CManager* s, unsigned char attr) {
    return s->IsRomanShiftAttribute(attr);
  }
  // The saved value lives in the test, not in the peer. If two calls are meant to work on the same
  // saved value, the test must pass the same variable to both.
  static void SetHnznTypeTemp(CManager* s, DWORD* saved, int get, const unsigned char* attr,
                              int count) {
    s->SetHnznTypeTemp(saved, get, attr, count);
  }
  static void MakePredictKoho(CManager* s) { s->MakePredictKoho(); }
  static void GetSnapShotHistory(CManager* s) { s->GetSnapShotHistory(); }
  static void CorrectHistory_SetCancelConvertString(CManager* s) {
    s->CorrectHistory_SetCancelConvertString();
  }
  static void SetCorrectedString(CManager* s) { s->SetCorrectedString(); }
  static void SubstLearn_SetCancelConvertString(CManager* s) {
    s->SubstLearn_SetCancelConvertString();
  }
  static void RecordBackspace(CManager* s) { s->RecordBackspace(); }
  static int UpdateCorrectHistoryString(CManager* s) { return s->UpdateCorrectHistoryString(); }
  static int LearnCorrectHistory(CManager* s, int index) { return s->LearnCorrectHistory(index); }
  static void ClearAutoAbbrevString(CManager* s) { s->ClearAutoAbbrevString(); }
  static int GetCandAbbrevDecoration(CManager* s) { return s->GetCandAbbrevDecoration(); }
  // Takes two untyped pointers in the same order as InitDecHisReplica, history first and learning
  // second; nothing but that order tells them apart.
  static void CnvComplement(CManager* s, void* history, void* learning) {
    s->CnvComplement(history, learning);
  }
  static void DocFeedLoopStc(CManager* s) { s->DocFeedLoopStc(); }
  // The narrow switch and the dictionary value come first, as in SetIncrementalKohoSubMode, but
  // the arguments after them differ: func and full here, a single excel switch there.
  static int MakeIncrementalKoho(CManager* s, int narrow, unsigned long dic, int func, int full) {
    return s->MakeIncrementalKoho(narrow, dic, func, full);
  }
  static int SetIncrementalKohoSubMode(CManager* s, int narrow, unsigned long dic, int excel) {
    return s->SetIncrementalKohoSubMode(narrow, dic, excel);
  }
  // Runs the procedure of function number n, as the key machine does.
  static void Run(CManager* s, short n) {
    // The lookup gives a pointer to a member function, or null for a number without a procedure.
    // With null nothing runs and nothing is reported, so a test should check an effect of the
    // procedure and not just that the call returned.
    CManager::Procedure run = CManager::ProcedureOf(n);
    // The parentheses around the member access are required, because a function call binds tighter
    // than the ->* operator.
    if (run != nullptr) (s->*run)();
  }

  // Undo with decision-history candidates, answered without history data.
  static short getDecHisApplyMode(CManager* s) { return s->getDecHisApplyMode(); }
  static void setDecHisApplyMode(CManager* s, short mode) { s->setDecHisApplyMode(mode); }
  // Both arguments are fixed to null, so a test can steer the undo just through the session's own
  // state, such as the mode set with setDecHisApplyMode.
  static void RUndoProc(CManager* s) { s->RUndoProc(nullptr, nullptr); }
  // The process-wide enable bits of the mouse events.
  static void MouseMaskInit() { CManager::MouseMaskInit(); }
  // No session is involved, so a bit changed by one test is still changed for later tests in the
  // same process, whichever session they use. A test that alters the bits must put them back or
  // set the state it needs first.
  static void FMval(unsigned short e) { CManager::FMval(e); }
  static void FMinval(unsigned short e) { CManager::FMinval(e); }
  static int FMVget(unsigned short e) { return CManager::FMVget(e); }
  // Removing a clause or a character from a shown conversion.
  static void PhraseRest(CManager* s, short n) { s->PhraseRest(n); }
  static void DecisionOneProc(CManager* s) { s->DecisionOneProc(); }
  static void DestructionOneProc(CManager* s) { s->DestructionOneProc(); }
  // The editing state and the reading buffers.
  static short OnShort(CManager* s, short pos) { return s->OnShort(pos); }
  static short OnLong(CManager* s, short pos) { return s->OnLong(pos); }
  // The four byte arrays kana, attr, source and roma have the same type, and so do the two counts
  // before them, so just the order keeps them apart. The arrays are const and can be constant
  // tables in the test; count and romaCount are given separately because kana and its romaji may
  // differ in length.
  static int KanaStrInsert(CManager* s, short count, short romaCount, const unsigned char* kana,
                           const unsigned char* attr, const unsigned char* source,
                           const unsigned char* roma, const short* adjust) {
    return s->KanaStrInsert(count, romaCount, kana, attr, source, roma, adjust);
  }
  static int KanaStrDelete(CManager* s, short from, short to) { return s->KanaStrDelete(from, to); }
  static void YomiAmri(CManager* s) { s->YomiAmri(); }
  static void AmriPut(CManager* s) { s->AmriPut(); }
  static void ClearEditVals(CManager* s) { s->ClearEditVals(); }
  static void SetInpMax(CManager* s) { s->SetInpMax(); }
  static short SetSvfkactr_rm(CManager* s, short a, short b) { return s->SetSvfkactr_rm(a, b); }
  // Writes into a buffer of the test without being told its size, so out must have room for the
  // longest candidate the test sets up.
  static short GetKohoStringW(CManager* s, short tail, short i, WCHAR* out) {
    return s->GetKohoStringW(tail, i, out);
  }
  static int InpMaxChk(CManager* s) { return s->InpMaxChk(); }
  static void RkbufIns(CManager* s, short count) { s->RkbufIns(count); }
  // Const marks the direction: src, attr and flags are inputs, while kana, kanaAttr, kanaFlags,
  // kanaLen, consumed and offsets are non-const for results. The single length belongs to the
  // input side; no capacity goes with the output arrays, and one input character can yield more
  // than one output byte, so they need room to spare.
  static short RomKanEx(CManager* s, const unsigned char* src, const unsigned char* attr,
                        const unsigned char* flags, short length, unsigned char* kana,
                        unsigned char* kanaAttr, unsigned char* kanaFlags, short* kanaLen,
                        short* consumed, short* offsets) {
    return s->RomKanEx(src, attr, flags, length, kana, kanaAttr, kanaFlags, kanaLen, consumed,
                       offsets);
  }
  // The optional second pointer is always null here, so a test sees just the returned answer.
  static int IsHenChar(CManager* s, unsigned char ch) { return s->IsHenChar(ch, nullptr); }
  static void FilterKanaComposition(CManager* s) { s->FilterKanaComposition(); }
  // Display attributes and width.
  static void katrset(CManager* s, short start, short len, unsigned char* attr, short n) {
    s->katrset(start, len, attr, n);
  }
  static short InHychk_w(CManager* s, short start, short count, unsigned short limit) {
    return s->InHychk_w(start, count, limit);
  }
  static short RevertOverCheck(CManager* s, short kind) { return s->RevertOverCheck(kind); }
  // The conversion loop and its thread.
  static void LoopStc(CManager* s, short n) { s->LoopStc(n); }
  static void Sorenari(CManager* s) { s->Sorenari(); }
  static short S_Sepam(CManager* s) { return s->S_Sepam(); }
  static short Xxstc(CManager* s) { return s->Xxstc(); }
  static void XxstcChg(CManager* s) { s->XxstcChg(); }
  // The peer adds no lock and no waiting to these thread steps. While a worker may be running, a
  // test must not read or change session data the worker uses; it has to bring the thread to rest
  // first.
  static void WakeupSepaThread(CManager* s) { s->WakeupSepaThread(); }
  static void WaitSepaThread(CManager* s) { s->WaitSepaThread(); }
  static void StopSepaThread(CManager* s) { s->StopSepaThread(); }
  static void CheckCreateThread(CManager* s) { s->CheckCreateThread(); }
  // The candidate list, stepping and the transfer into the clause.
  static int KohoListAdd(CManager* s, short len, const WCHAR* text, unsigned long kind, short pos) {
    return s->KohoListAdd(len, text, kind, pos);
  }
  static void KohoListShift(CManager* s, short from, short to) { s->KohoListShift(from, to); }
  static void SetSepKohoData(CManager* s, short keep) { s->SetSepKohoData(keep); }
  static void SnppSet(CManager* s) { s->SnppSet(); }
  static void NextHen(CManager* s, int restart, int listArg) { s->NextHen(restart, listArg); }
  static void PrevHen(CManager* s) { s->PrevHen(); }
  static void XnextHen(CManager* s) { s->XnextHen(); }
  static void XprevHen(CManager* s) { s->XprevHen(); }
  // Commit and the decision buffers.
  static void ZenkakuteiProc(CManager* s) { s->ZenkakuteiProc(); }
  static short Set_UnDecisionBuf(CManager* s) { return s->Set_UnDecisionBuf(); }
  static void Set_DecisionBuf(CManager* s, short n) { s->Set_DecisionBuf(n); }
  static void Set_KAIDecisionBuf(CManager* s, short keep) { s->Set_KAIDecisionBuf(keep); }
  static void Bubun(CManager* s, short n) { s->Bubun(n); }
  static void KakuteiOne(CManager* s) { s->KakuteiOne(); }
  static int KoteiFuzokugo(CManager* s, unsigned char mask) { return s->KoteiFuzokugo(mask); }
  static void PreKakuSetKAI(CManager* s, short k) { s->PreKakuSetKAI(k); }
  // Learning records.
  static void SetGakuInfo(CManager* s, short next) { s->SetGakuInfo(next); }
  static void BunGakuSameChk(CManager* s) { s->BunGakuSameChk(); }
  static void SetSotoWordInfoAll(CManager* s, short i) { s->SetSotoWordInfoAll(i); }
  // Sort orders, candidate groups, candidate choice and the limits.
  static void KohoListSort(CManager* s, int kind) { s->KohoListSort(kind); }
  // The texts are arrays of unsigned short, a type distinct from the char16_t behind WCHAR, so
  // WCHAR strings need a cast. texts and lens are parallel arrays of count entries; lens and order
  // have the same type and must not be swapped.
  static int KohoBakaSort(CManager* s, int kind, int current, int count, unsigned short** texts,
                          unsigned short* lens, unsigned short* order, short* sortNo) {
    return s->KohoBakaSort(kind, current, count, texts, lens, order, sortNo);
  }
  static void KohoBusyuSort(CManager* s, QUIBCEPACKET* packet) { s->KohoBusyuSort(packet); }
  static int isSameKohoGroup(CManager* s, int a, int b) { return s->isSameKohoGroup(a, b); }
  static short GetNextHinKoho(CManager* s, short from, short forward) {
    return s->GetNextHinKoho(from, forward);
  }
  static int JmpNextHinKoho(CManager* s, short forward) { return s->JmpNextHinKoho(forward); }
  static DWORD GetKohoGroupRange(CManager* s) { return s->GetKohoGroupRange(); }
  static int SetJyflg2menu(CManager* s) { return s->SetJyflg2menu(); }
  static void SetCatLearnK(CManager* s, short prev) { s->SetCatLearnK(prev); }
  static void PreKariSet(CManager* s) { s->PreKariSet(); }
  // The second argument is fixed to 0, so a test can vary just the extra value.
  static void EndBstDelCheck(CManager* s, short extra) { s->EndBstDelCheck(extra, 0); }
  static void Bst1stOverProc(CManager* s, const WCHAR* hyoki) { s->Bst1stOverProc(hyoki); }
  static int BlsiftKaku(CManager* s, short n) { return s->BlsiftKaku(n); }
  static void BrsiftGaku(CManager* s, short c, short shift) { s->BrsiftGaku(c, shift); }
  static void clearExplainData(CManager* s) { s->clearExplainData(); }
  // The heading is passed as a pointer without a length. Entries added stay in the session, so a
  // test that builds several lists on one session should empty it with clearKohoGroupList in
  // between.
  static void addKohoGropuList(CManager* s, const WCHAR* heading, unsigned long first) {
    s->addKohoGropuList(heading, first);
  }
  static void clearKohoGroupList(CManager* s) { s->clearKohoGroupList(); }
  static short GetFkeynoFromAAJ(CManager* s, unsigned short key, unsigned long bit) {
    return s->GetFkeynoFromAAJ(key, bit);
  }
};

namespace quibtest {

// The data of a session, to set up a state or read what a request left.
inline cmanager::SessionData& Data(CManager* session) { return CManagerTestPeer::Data(session); }

using Peer = CManagerTestPeer;

}  // namespace quibtest

#endif  // QUIB_TESTS_CE_SOTO_MANAGER_PEER_H
