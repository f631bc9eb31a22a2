// CQuibDic: the utility commands (513 to 548): dictionaries opened by
// handle for dictionary tools, files by path, and the two process-wide
// switches.
#include "dic/dic_hinsi.h"
#include "dic/dic_manager.h"
#include "dic/quib_dic.h"
#include "dic/quib_dic_args.h"

using quibdic::Given;
using quibdic::PathOf;
using quibdic::RefuseArgument;

int CQuibDic::DispatchUtl(DWORD code, tagUTPAC* record, ErrorWord& word) {
  if (record == nullptr) return RefuseArgument();
  CDicManager& manager = *m_pManager;
  tagUTPAC& r = *record;
  switch (code) {
    case 522:
      // Reports the last error through the frame.
      return 0;
    case 534: {
      // A registration number in the analyser's form.
      if (!Given(r.pData1)) return RefuseArgument();
      CDicHinsiCore hinsi;
      hinsi.SetHinsiNo(r.dwParam1);
      hinsi.GetHinsiAnl(static_cast<BYTE*>(r.pData1), 0);
      return 1;
    }
    case 537:
    case 543:
    case 544:
    case 545:
      return 0;
    case 539:
      if (!Given(r.pData1)) return RefuseArgument();
      return manager.GetUserDic(static_cast<unsigned char*>(r.pData1),
                                static_cast<const unsigned char*>(r.pData2));
    case 547:
      manager.SetSystemTangoAccess(r.lParam1);
      return 1;
    case 548:
      manager.SetEaseYomiLimitation(r.lParam1);
      return 1;
    default:
      break;
  }

  // SearchAi answers as it is and never touches the error word, whatever
  // the record lacks.
  if (code == 540) word = kKeepErrorWord;
  // Every other command names its dictionary by the selector.
  tagDICSET* selector = r.pDicSet;
  if (!Given(selector)) return RefuseArgument();
  const DWORD handle = selector->dwHandle;
  // The file or file list a selector names goes to the file layer as it
  // stands.
  if ((code == 513 || code == 514) && !quibdic::SelectorPathsEnd(*selector))
    return RefuseArgument();
  switch (code) {
    case 513:
      return manager.CheckQuibDic(selector, r.dwParam2, &r.dwParam1, r.lParam1, &r.lParam2,
                                  &r.lParam3, &r.lParam4, &r.lParam5, &r.dwParam3);
    case 514:
      return manager.Open(selector, r.dwParam1, r.dwParam2, &r.dwParam3);
    case 515:
      return manager.Close(selector);
    case 516:
      return manager.Search(record);
    case 517:
    case 518:
    case 519:
    case 520:
    case 525:
    case 526:
    case 527:
    case 528:
    case 529:
    case 530:
    case 531:
    case 533:
    case 535:
    case 536:
      // The commands on one word (or the first of a pair) need it.
      if (!Given(r.pTango)) return RefuseArgument();
      break;
    case 540:
      if (!Given(r.pTango)) return 0;
      break;
    default:
      break;
  }
  switch (code) {
    case 517:
      return manager.AppendWord(handle, r.pTango, static_cast<const tagKGRINF*>(r.pData1),
                                r.lParam1, r.lParam2, r.lParam3, r.lParam4);
    case 518:
      return manager.DeleteWord(handle, r.pTango);
    case 519:
      return manager.SearchWord(handle, r.pTango, static_cast<BYTE*>(r.pData1), &r.dwParam1, 0,
                                r.lState, r.lParam1);
    case 520:
      if (!Given(r.pTango2)) return RefuseArgument();
      return manager.ChangeWord(handle, r.pTango, r.pTango2);
    case 521:
      return manager.GabCollect(handle, r.dwParam1, &r.dwParam2, r.lState);
    case 523:
      return manager.ExtendBlock(handle, r.dwParam1, &r.dwParam2, &r.dwParam3, r.lState);
    case 524: {
      const unsigned char* path = PathOf(selector->pszDicPath);
      if (path == nullptr) return 0;
      return manager.MakeDicFile(path, r.lParam1, static_cast<const unsigned char*>(r.pData1),
                                 static_cast<const WCHAR*>(r.pData2),
                                 static_cast<const WCHAR*>(r.pData3),
                                 static_cast<const WCHAR*>(r.pData4));
    }
    case 525:
    case 526:
    case 528: {
      const tagCMNTPAC* cmnt = static_cast<const tagCMNTPAC*>(r.pData1);
      if (!Given(cmnt)) return RefuseArgument();
      if (code == 525) return manager.AppendCmnt(handle, r.pTango, cmnt);
      if (code == 526) return manager.DeleteCmnt(handle, r.pTango, cmnt);
      return manager.MergeCmnt(handle, r.pTango, cmnt);
    }
    case 527:
      if (!Given(r.pData1)) return RefuseArgument();
      return manager.GetCmnt(handle, r.pTango, r.dwParam1, static_cast<tagCMNTPAC*>(r.pData1),
                             r.lState);
    case 529:
      if (!Given(r.pData1, r.pTango2)) return RefuseArgument();
      return manager.SearchUserKyoki(handle, static_cast<tagSEARCH*>(r.pData1), r.dwParam1,
                                     r.pTango, r.pTango2, static_cast<BYTE*>(r.pData2),
                                     static_cast<BYTE*>(r.pData3), &r.dwParam4, 0, r.lState);
    case 530:
      if (!Given(r.pTango2)) return RefuseArgument();
      return manager.AppendUserKyoki(handle, r.pTango, r.pTango2, static_cast<BYTE*>(r.pData1),
                                     static_cast<BYTE*>(r.pData2), r.lParam1);
    case 531:
      if (!Given(r.pTango2)) return RefuseArgument();
      return manager.DeleteUserKyoki(handle, r.pTango, r.pTango2, static_cast<BYTE*>(r.pData1),
                                     static_cast<BYTE*>(r.pData2));
    case 532:
      if (!Given(r.pData1)) return RefuseArgument();
      return manager.MergeUserKyoki(handle, static_cast<tagSEARCH*>(r.pData1), r.dwParam1,
                                    r.dwParam2, r.lParam1, &r.dwParam4, 0, r.lState);
    case 533:
      return manager.MergeWord(handle, r.pTango, static_cast<const tagKGRINF*>(r.pData1), r.lParam2,
                               r.lParam3, r.lParam4);
    case 535:
      if (!Given(r.pTango2, r.pData1)) return RefuseArgument();
      return manager.LrnCat(handle, r.pTango, r.pTango2, static_cast<BYTE*>(r.pData1));
    case 536:
      if (!Given(r.pTango->pYomi)) return RefuseArgument();
      return manager.GetTopHinsi(handle, r.pTango->pYomi, r.dwParam1, r.dwParam2, r.lParam1,
                                 r.lState);
    case 538: {
      const unsigned char* path = PathOf(selector->pszDicPath);
      if (path == nullptr) return 0;
      return manager.CheckUserDic(path, r.dwParam2, &r.dwParam1, r.lParam1, r.lParam2, r.lParam3);
    }
    case 540:
      if (!Given(r.pTango2, r.pData1)) return 0;
      return manager.SearchAi(handle, r.pTango, r.pTango2, static_cast<BYTE*>(r.pData1));
    case 541: {
      const unsigned char* source = PathOf(selector->pszDicPath);
      const unsigned char* target = PathOf(static_cast<const char*>(r.pData1));
      if (source == nullptr || target == nullptr) return 0;
      return manager.ConvertDic(
          source, selector->dwHandle, r.dwParam1, target, r.dwParam2, r.lParam1,
          static_cast<const unsigned char*>(r.pData2), static_cast<const WCHAR*>(r.pData3),
          static_cast<const WCHAR*>(r.pData4), r.dwParam3, &r.dwParam4, r.lState, r.lParam2);
    }
    case 542: {
      const unsigned char* path = PathOf(selector->pszDicPath);
      if (path == nullptr) return 0;
      return manager.MakeFwdMatchDicFile(
          path, r.lParam1, static_cast<const unsigned char*>(r.pData1), nullptr, nullptr, nullptr);
    }
    case 546:
      if (!Given(r.pData1)) return RefuseArgument();
      return manager.SortHomonym(handle, static_cast<const tagHOMONYMLIST*>(r.pData1));
    default:
      return RefuseArgument();
  }
}
