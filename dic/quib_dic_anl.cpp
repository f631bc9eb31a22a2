// CQuibDic: the analysis commands (257 to 299): the analyser's lookups,
// co-occurrence and comment data, learning and automatic registration on
// the active set.
#include "dic/dic_manager.h"
#include "dic/quib_dic.h"
#include "dic/quib_dic_args.h"

using quibdic::Given;
using quibdic::RefuseArgument;
using quibdic::RefuseSet;

namespace {

// Kinds of an automatically found word (analysis command 286).
enum : DWORD {
  // The caller passes these numbers in dwParam, so they are part of the request format and must
  // keep their values.
  kAutoKugiri = 0,
  kAutoFukugo = 1,
  kAutoMitoroku = 2,
  kAutoAtoEiji = 3,
  kAutoAtoKata = 4,
  kAutoAtoHira = 5,
  kAutoFukugoEi = 6,
  kAutoTorikomi = 7,
};

// Both helpers cut without complaint: LowByte(0x1234) is 0x34 and LowWord(0x12345) is 0x2345, so
// higher bits a caller leaves in a parameter have no effect.
BYTE LowByte(DWORD value) { return static_cast<BYTE>(value & 0xFFu); }
WORD LowWord(DWORD value) { return static_cast<WORD>(value & 0xFFFFu); }

}  // namespace

// Runs inside CallDicAnl, which has already refused codes outside the family. A result of 0 makes
// that frame copy the last error into the record, unless `word` says otherwise, so each refusal
// here only has to set the last error and return 0. The manager is tested before the record: with
// both missing, the cause is the missing set.
int CQuibDic::DispatchAnl(DWORD code, tagANLPAC* record, ErrorWord& word) {
  if (m_pManager == nullptr) return RefuseSet();
  if (record == nullptr) return RefuseArgument();
  CDicManager& manager = *m_pManager;
  tagANLPAC& r = *record;
  tagDICGET* get = r.pDicGet;
  // pData1 and pData2 mean something different for each command. These casts read nothing; a case
  // may use only the view that belongs to its command, and only after testing it with Given.
  const WCHAR* hyoki1 = static_cast<const WCHAR*>(r.pData1);
  const WCHAR* hyoki2 = static_cast<const WCHAR*>(r.pData2);
  tagRECOUT* rec = static_cast<tagRECOUT*>(r.pData1);
  tagEXCGET* exc = static_cast<tagEXCGET*>(r.pData1);

  // Commands on one lookup need it.
  const bool needsGet = (code >= DICANL_GET_HINSI && code <= DICANL_GET_CAT_HYOKI_NO) ||
                        (code >= DICANL_GET_KAKARI && code <= DICANL_GET_AUTO_CAT_NEXT) ||
                        (code >= DICANL_GET_CMNT_DATA_FIRST && code <= DICANL_APPEND_WORD_AUTO) ||
                        (code >= DICANL_LRN_CAT && code <= DICANL_GET_BY_HYOKI_NO) ||
                        code == DICANL_GET_KUGIRI_INFO || code == DICANL_GET_CAT_EXT_INFO;
  // The ranges above rest on the numeric order of the command codes. A new command inside one of
  // them gets this test for nothing; one outside that uses `get` must be added to the condition,
  // because the cases below do not test it again.
  if (needsGet && !Given(get)) return RefuseArgument();

  switch (code) {
    case DICANL_GET_HINSI:
      return manager.GetHinsi(get);
    case DICANL_GET_FIRST:
      // Only the lookup record is required here. pImiGet, and pCatGet in the category commands, go
      // to the manager just as the caller left them.
      return manager.GetFirst(get, r.pImiGet);
    case DICANL_GET_NEXT:
      return manager.GetNext(get, r.pImiGet);
    case DICANL_GET_CAT_FIRST:
      return manager.GetCatFirst(get, r.pImiGet, r.pCatGet);
    case DICANL_GET_CAT_NEXT:
      return manager.GetCatNext(get, r.pImiGet, r.pCatGet);
    case DICANL_GET_CAT_HYOKI_NO:
      return manager.GetCatHyokiNo(get, r.pImiGet, r.pCatGet);
    case DICANL_GET_CAT_PRONOUN:
      if (!Given(r.pData1)) return RefuseArgument();
      return manager.GetCatProNoun(static_cast<tagPRONOUN*>(r.pData1));
    case DICANL_GET_CAT_CANCEL:
      if (!Given(hyoki1, hyoki2)) return RefuseArgument();
      // Only the low byte of dwParam counts; the two notations are what the command cannot do
      // without.
      return manager.GetCatCancel(hyoki1, hyoki2, LowByte(r.dwParam));
    case DICANL_GET_REC_CANCEL:
      if (!Given(rec)) return RefuseArgument();
      return manager.GetRecCancel(rec);
    case DICANL_REVIVE_REC_CANCEL:
      if (!Given(rec)) return RefuseArgument();
      return manager.ReviveRecCancel(rec);
    case DICANL_SET_REC_CANCEL:
      if (!Given(rec)) return RefuseArgument();
      return manager.SetRecCancel(rec);
    case DICANL_INIT_EXC:
      if (!Given(exc)) return RefuseArgument();
      return manager.InitExc(exc);
    case DICANL_SEARCH_EXC:
    case DICANL_GET_EXC:
      // The exception-word walk fails at every dead end; the error word
      // keeps what the caller last saw.
      word = kKeepErrorWord;
      // The mode is chosen before this test, so even a missing record leaves dwError as it was;
      // the cause is then found only in the last error.
      if (!Given(exc)) return RefuseArgument();
      return code == DICANL_SEARCH_EXC ? manager.SearchExc(exc) : manager.GetExc(exc);
    case DICANL_GET_EXC_CANCEL:
      if (!Given(exc)) return RefuseArgument();
      return manager.GetExcCancel(exc);
    case DICANL_SET_EXC_CANCEL:
      if (!Given(exc)) return RefuseArgument();
      return manager.SetExcCancel(exc);
    case DICANL_GET_KAKARI:
      return manager.GetKakari(get, LowByte(r.dwParam));
    case DICANL_GET_AUTO_HINSI:
      return manager.GetAutoHinsi(get);
    case DICANL_GET_AUTO_FIRST:
      return manager.GetAutoFirst(get, r.pImiGet);
    case DICANL_GET_AUTO_NEXT:
      return manager.GetAutoNext(get, r.pImiGet);
    case DICANL_GET_AUTO_CAT_FIRST:
      // The answer is 1 whatever the manager found, here and in the next command, so the frame
      // never writes the error word for either.
      manager.GetAutoCatFirst(get, r.pImiGet, r.pCatGet);
      return 1;
    case DICANL_GET_AUTO_CAT_NEXT:
      manager.GetAutoCatNext(get, r.pImiGet, r.pCatGet);
      return 1;
    case DICANL_CHECK_DIC:
      return manager.CheckDic();
    case DICANL_GET_CMNT_DATA_FIRST:
      if (!Given(r.pData1)) return RefuseArgument();
      return manager.GetCmntDataFirst(get, static_cast<tagCMNTGET*>(r.pData1), r.lParam, 1);
    case DICANL_GET_CMNT_DATA_NEXT:
      if (!Given(r.pData1)) return RefuseArgument();
      return manager.GetCmntDataNext(get, static_cast<tagCMNTGET*>(r.pData1));
    case DICANL_LRN_START:
      return manager.LrnStart(get);
    case DICANL_LRN_END:
      return manager.LrnEnd(get);
    case DICANL_LRN_TANGO:
      return manager.LrnTango(get);
    case DICANL_LRN_TANGOKAN:
      return manager.LrnTangokan(get);
    case DICANL_APPEND_WORD_AUTO:
      // `word` goes along because an unknown kind reports its own error code instead of the last
      // error.
      return AppendWordAuto(record, word);
    case DICANL_REVIVE_CAT_CANCEL:
      if (!Given(hyoki1, hyoki2)) return RefuseArgument();
      return manager.ReviveCatCancel(hyoki1, hyoki2, LowByte(r.dwParam));
    case DICANL_SET_CAT_CANCEL:
      if (!Given(hyoki1, hyoki2)) return RefuseArgument();
      return manager.SetCatCancel(hyoki1, hyoki2, LowByte(r.dwParam));
    case DICANL_SET_CAT_CANCEL_ALL:
      if (!Given(hyoki1, hyoki2)) return RefuseArgument();
      return manager.SetCatCancelAll(hyoki1, hyoki2);
    case DICANL_LRN_CAT:
      if (!Given(r.pData1, r.pData2)) return RefuseArgument();
      // Of the lookup only the dictionary selection is used. It is read right here, which is why
      // this command must stay among those that need `get`.
      return manager.LrnCat(static_cast<const tagGAKTGT*>(r.pData1),
                            static_cast<const tagGAKINF*>(r.pData2), get->wDicSelect);
    case DICANL_LRN_KAKARI:
      return manager.LrnKakari(get, LowWord(r.dwParam));
    case DICANL_LRN_AUTO_TANGO_REAL:
      return manager.LrnAutoTangoReal(get);
    case DICANL_GET_BY_HYOKI_NO:
      return manager.GetByHyokiNo(get);
    case DICANL_GET_YOUREI_CMNT_DATA:
      if (!Given(r.pData1)) return RefuseArgument();
      return manager.GetYoureiCmntData(static_cast<tagYOUREICMNTGET*>(r.pData1), r.dwParam,
                                       r.dwParam2);
    case DICANL_GET_ANL_LEARN_DATA:
      if (!Given(r.pData1)) return RefuseArgument();
      // The test covers the buffer pointer alone; dwParam is handed on in full, not cut to a byte
      // or word.
      return manager.GetAnlLearnData(static_cast<BYTE*>(r.pData1), r.dwParam);
    case DICANL_SET_ANL_LEARN_DATA:
      if (!Given(r.pData1)) return RefuseArgument();
      return manager.SetAnlLearnData(static_cast<const BYTE*>(r.pData1), r.dwParam);
    case DICANL_GET_KUGIRI_INFO:
      return manager.GetKugiriInfo(get, r.dwParam);
    case DICANL_GET_CAT_EXT_INFO:
      return manager.GetCatExtInfo(get, r.dwParam);
    case DICANL_GET_HYOKI_REP_DATA:
      // A null buffer asks for the size alone.
      return manager.GetHyokiRepData(static_cast<unsigned char*>(r.pData1), r.dwParam);
    // A code within the family that has no case fails with last error 1, which the frame stores. A
    // code outside the family never gets this far and stores 0.
    default:
      return RefuseArgument();
  }
}

// DispatchAnl has already tested the manager, the record and pDicGet. A registration that fails
// leaves `word` alone, so the caller sees the raw last error, not the translated codes of
// DicAppendWordError that common command 32 gives.
int CQuibDic::AppendWordAuto(tagANLPAC* record, ErrorWord& word) {
  CDicManager& manager = *m_pManager;
  tagDICGET* get = record->pDicGet;
  // Segmentation information is optional: a word without it is
  // registered without it.
  const tagKGRINF* kgr = static_cast<const tagKGRINF*>(record->pData1);
  // Four kinds take the segmentation information: 0, 1, 6 and 7. For the others pData1 is ignored.
  switch (record->dwParam) {
    case kAutoKugiri:
      return manager.AppendWordKugiri(get, kgr);
    case kAutoFukugo:
      return manager.AppendWordFukugo(get, kgr);
    case kAutoMitoroku:
      return manager.AppendWordMitoroku(get);
    case kAutoAtoEiji:
      return manager.AppendWordAtoEiji(get);
    case kAutoAtoKata:
      return manager.AppendWordAtoKata(get);
    case kAutoAtoHira:
      return manager.AppendWordAtoHira(get);
    case kAutoFukugoEi:
      return manager.AppendWordFukugoEi(get, kgr);
    case kAutoTorikomi:
      // The only kind that also reads dwParam2.
      return manager.AppendWordTorikomi(get, kgr, record->dwParam2);
    default:
      // No such kind: error word 0.
      record->dwError = DICERR_NONE;
      // Without this the frame would replace the 0 just stored with whatever last error an earlier
      // call left behind.
      word = kErrorWordSet;
      return 0;
  }
}
