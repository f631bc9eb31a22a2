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
  kAutoKugiri = 0,
  kAutoFukugo = 1,
  kAutoMitoroku = 2,
  kAutoAtoEiji = 3,
  kAutoAtoKata = 4,
  kAutoAtoHira = 5,
  kAutoFukugoEi = 6,
  kAutoTorikomi = 7,
};

BYTE LowByte(DWORD value) { return static_cast<BYTE>(value & 0xFFu); }
WORD LowWord(DWORD value) { return static_cast<WORD>(value & 0xFFFFu); }

}  // namespace

int CQuibDic::DispatchAnl(DWORD code, tagANLPAC* record, ErrorWord& word) {
  if (m_pManager == nullptr) return RefuseSet();
  if (record == nullptr) return RefuseArgument();
  CDicManager& manager = *m_pManager;
  tagANLPAC& r = *record;
  tagDICGET* get = r.pDicGet;
  const WCHAR* hyoki1 = static_cast<const WCHAR*>(r.pData1);
  const WCHAR* hyoki2 = static_cast<const WCHAR*>(r.pData2);
  tagRECOUT* rec = static_cast<tagRECOUT*>(r.pData1);
  tagEXCGET* exc = static_cast<tagEXCGET*>(r.pData1);

  // Commands on one lookup need it.
  const bool needsGet = (code >= 257 && code <= 262) || (code >= 273 && code <= 278) ||
                        (code >= 280 && code <= 286) || (code >= 290 && code <= 293) ||
                        code == 297 || code == 298;
  if (needsGet && !Given(get)) return RefuseArgument();

  switch (code) {
    case 257:
      return manager.GetHinsi(get);
    case 258:
      return manager.GetFirst(get, r.pImiGet);
    case 259:
      return manager.GetNext(get, r.pImiGet);
    case 260:
      return manager.GetCatFirst(get, r.pImiGet, r.pCatGet);
    case 261:
      return manager.GetCatNext(get, r.pImiGet, r.pCatGet);
    case 262:
      return manager.GetCatHyokiNo(get, r.pImiGet, r.pCatGet);
    case 263:
      if (!Given(r.pData1)) return RefuseArgument();
      return manager.GetCatProNoun(static_cast<tagPRONOUN*>(r.pData1));
    case 264:
      if (!Given(hyoki1, hyoki2)) return RefuseArgument();
      return manager.GetCatCancel(hyoki1, hyoki2, LowByte(r.dwParam));
    case 265:
      if (!Given(rec)) return RefuseArgument();
      return manager.GetRecCancel(rec);
    case 266:
      if (!Given(rec)) return RefuseArgument();
      return manager.ReviveRecCancel(rec);
    case 267:
      if (!Given(rec)) return RefuseArgument();
      return manager.SetRecCancel(rec);
    case 268:
      if (!Given(exc)) return RefuseArgument();
      return manager.InitExc(exc);
    case 269:
    case 270:
      // The exception-word walk fails at every dead end; the error word
      // keeps what the caller last saw.
      word = kKeepErrorWord;
      if (!Given(exc)) return RefuseArgument();
      return code == 269 ? manager.SearchExc(exc) : manager.GetExc(exc);
    case 271:
      if (!Given(exc)) return RefuseArgument();
      return manager.GetExcCancel(exc);
    case 272:
      if (!Given(exc)) return RefuseArgument();
      return manager.SetExcCancel(exc);
    case 273:
      return manager.GetKakari(get, LowByte(r.dwParam));
    case 274:
      return manager.GetAutoHinsi(get);
    case 275:
      return manager.GetAutoFirst(get, r.pImiGet);
    case 276:
      return manager.GetAutoNext(get, r.pImiGet);
    case 277:
      manager.GetAutoCatFirst(get, r.pImiGet, r.pCatGet);
      return 1;
    case 278:
      manager.GetAutoCatNext(get, r.pImiGet, r.pCatGet);
      return 1;
    case 279:
      return manager.CheckDic();
    case 280:
      if (!Given(r.pData1)) return RefuseArgument();
      return manager.GetCmntDataFirst(get, static_cast<tagCMNTGET*>(r.pData1), r.lParam, 1);
    case 281:
      if (!Given(r.pData1)) return RefuseArgument();
      return manager.GetCmntDataNext(get, static_cast<tagCMNTGET*>(r.pData1));
    case 282:
      return manager.LrnStart(get);
    case 283:
      return manager.LrnEnd(get);
    case 284:
      return manager.LrnTango(get);
    case 285:
      return manager.LrnTangokan(get);
    case 286:
      return AppendWordAuto(record, word);
    case 287:
      if (!Given(hyoki1, hyoki2)) return RefuseArgument();
      return manager.ReviveCatCancel(hyoki1, hyoki2, LowByte(r.dwParam));
    case 288:
      if (!Given(hyoki1, hyoki2)) return RefuseArgument();
      return manager.SetCatCancel(hyoki1, hyoki2, LowByte(r.dwParam));
    case 289:
      if (!Given(hyoki1, hyoki2)) return RefuseArgument();
      return manager.SetCatCancelAll(hyoki1, hyoki2);
    case 290:
      if (!Given(r.pData1, r.pData2)) return RefuseArgument();
      return manager.LrnCat(static_cast<const tagGAKTGT*>(r.pData1),
                            static_cast<const tagGAKINF*>(r.pData2), get->wDicSelect);
    case 291:
      return manager.LrnKakari(get, LowWord(r.dwParam));
    case 292:
      return manager.LrnAutoTangoReal(get);
    case 293:
      return manager.GetByHyokiNo(get);
    case 294:
      if (!Given(r.pData1)) return RefuseArgument();
      return manager.GetYoureiCmntData(static_cast<tagYOUREICMNTGET*>(r.pData1), r.dwParam,
                                       r.dwParam2);
    case 295:
      if (!Given(r.pData1)) return RefuseArgument();
      return manager.GetAnlLearnData(static_cast<BYTE*>(r.pData1), r.dwParam);
    case 296:
      if (!Given(r.pData1)) return RefuseArgument();
      return manager.SetAnlLearnData(static_cast<const BYTE*>(r.pData1), r.dwParam);
    case 297:
      return manager.GetKugiriInfo(get, r.dwParam);
    case 298:
      return manager.GetCatExtInfo(get, r.dwParam);
    case 299:
      // A null buffer asks for the size alone.
      return manager.GetHyokiRepData(static_cast<unsigned char*>(r.pData1), r.dwParam);
    default:
      return RefuseArgument();
  }
}

int CQuibDic::AppendWordAuto(tagANLPAC* record, ErrorWord& word) {
  CDicManager& manager = *m_pManager;
  tagDICGET* get = record->pDicGet;
  // Segmentation information is optional: a word without it is
  // registered without it.
  const tagKGRINF* kgr = static_cast<const tagKGRINF*>(record->pData1);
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
      return manager.AppendWordTorikomi(get, kgr, record->dwParam2);
    default:
      // No such kind: error word 0.
      record->dwError = DICERR_NONE;
      word = kErrorWordSet;
      return 0;
  }
}
