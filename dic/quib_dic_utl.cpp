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

namespace {

// A line feed is the one control code a comment holds (its lines are
// shown apart).
bool TextHoldsControl(const WCHAR* text) {
  // The bound comes first, so a text that fills its array without a closing zero is not read past
  // the end.
  for (size_t i = 0; i < kCmntTextUnits && text[i] != 0; ++i) {
    // A tab (0x09) or an escape (0x1B) is found here, a line feed (0x0A) passes, and so does a
    // space (0x20), the first code above the range.
    if ((text[i] < 0x20 && text[i] != u'\n') || text[i] == 0x7F) return true;
  }
  return false;
}

// Whether the comment's text or a substitution holds a control code other
// than a line feed.
bool CommentHoldsControl(const tagCMNTPAC& cmnt) {
  if (TextHoldsControl(cmnt.wzCmnt)) return true;
  // The count comes from the caller, so it is capped at the array's size: a larger one checks just
  // the kCmntRelatedCount entries there are.
  for (int i = 0; i < cmnt.wRelatedCount && i < kCmntRelatedCount; ++i) {
    if (TextHoldsControl(cmnt.awzRelated[i])) return true;
  }
  return false;
}

}  // namespace

// Works in three stages: commands that need no dictionary selector, then those that take the
// selector or record whole, then those that work by handle or path. Each stage relies on the
// checks made before it. Since r refers to the caller's record, a field passed by address lets the
// manager write its answer straight back to the caller.
int CQuibDic::DispatchUtl(DWORD code, tagUTPAC* record, ErrorWord& word) {
  if (record == nullptr) return RefuseArgument();
  CDicManager& manager = *m_pManager;
  tagUTPAC& r = *record;
  // These commands must be answered before the selector check below, which would refuse a record
  // that has no pDicSet.
  switch (code) {
    case DICUTL_GET_LAST_ERROR:
      // Reports the last error through the frame.
      return 0;
    case DICUTL_HINSI_ANL: {
      // A registration number in the analyser's form.
      if (!Given(r.pData1)) return RefuseArgument();
      CDicHinsiCore hinsi;
      hinsi.SetHinsiNo(r.dwParam1);
      hinsi.GetHinsiAnl(static_cast<BYTE*>(r.pData1), 0);
      return 1;
    }
    // These codes are known and answer a plain 0, while an unknown code ends in RefuseArgument.
    case DICUTL_NOTHING_537:
    case DICUTL_NOTHING_543:
    case DICUTL_NOTHING_544:
    case DICUTL_NOTHING_545:
      return 0;
    case DICUTL_GET_USER_DIC:
      // Only the buffer in pData1 is required; pData2 is passed on as it came.
      if (!Given(r.pData1)) return RefuseArgument();
      return manager.GetUserDic(static_cast<unsigned char*>(r.pData1),
                                static_cast<const unsigned char*>(r.pData2));
    case DICUTL_SET_SYSTEM_TANGO_ACCESS:
      manager.SetSystemTangoAccess(r.lParam1);
      return 1;
    case DICUTL_SET_EASE_YOMI_LIMITATION:
      manager.SetEaseYomiLimitation(r.lParam1);
      return 1;
    default:
      break;
  }

  // SearchAi answers as it is and never touches the error word, whatever
  // the record lacks.
  if (code == DICUTL_SEARCH_AI) word = kKeepErrorWord;
  // Every other command names its dictionary by the selector.
  tagDICSET* selector = r.pDicSet;
  // SearchAi can be refused here too, which is why its error word is set before this check.
  if (!Given(selector)) return RefuseArgument();
  const DWORD handle = selector->dwHandle;
  // The file or file list a selector names goes to the file layer as it
  // stands.
  if ((code == DICUTL_CHECK_QUIB_DIC || code == DICUTL_OPEN) &&
      !quibdic::SelectorPathsEnd(*selector))
    return RefuseArgument();
  // Open, close, check and search finish here. For the commands on a word this switch only checks
  // pTango and then goes on to the next one, so a new command that uses pTango must be listed in
  // both.
  switch (code) {
    case DICUTL_CHECK_QUIB_DIC:
      // The file check reports through six fields of the record: dwParam1, lParam2 to lParam5 and
      // dwParam3. The fields dwParam2 and lParam1 are input only.
      return manager.CheckQuibDic(selector, r.dwParam2, &r.dwParam1, r.lParam1, &r.lParam2,
                                  &r.lParam3, &r.lParam4, &r.lParam5, &r.dwParam3);
    case DICUTL_OPEN:
      return manager.Open(selector, r.dwParam1, r.dwParam2, &r.dwParam3);
    case DICUTL_CLOSE:
      return manager.Close(selector);
    case DICUTL_SEARCH:
      return manager.Search(record);
    case DICUTL_APPEND_WORD:
    case DICUTL_DELETE_WORD:
    case DICUTL_SEARCH_WORD:
    case DICUTL_CHANGE_WORD:
    case DICUTL_APPEND_CMNT:
    case DICUTL_DELETE_CMNT:
    case DICUTL_GET_CMNT:
    case DICUTL_MERGE_CMNT:
    case DICUTL_SEARCH_USER_KYOKI:
    case DICUTL_APPEND_USER_KYOKI:
    case DICUTL_DELETE_USER_KYOKI:
    case DICUTL_MERGE_WORD:
    case DICUTL_LRN_CAT:
    case DICUTL_GET_TOP_HINSI:
      // The commands on one word (or the first of a pair) need it.
      if (!Given(r.pTango)) return RefuseArgument();
      break;
    case DICUTL_SEARCH_AI:
      // A missing word gives a plain 0 instead of a refusal, in keeping with the error word being
      // left alone for this command.
      if (!Given(r.pTango)) return 0;
      break;
    default:
      break;
  }
  // The selector is present from here on, and so is pTango for the commands listed above; each
  // case checks only what it needs beyond that.
  switch (code) {
    case DICUTL_APPEND_WORD:
      return manager.AppendWord(handle, r.pTango, static_cast<const tagKGRINF*>(r.pData1),
                                r.lParam1, r.lParam2, r.lParam3, r.lParam4);
    case DICUTL_DELETE_WORD:
      return manager.DeleteWord(handle, r.pTango);
    case DICUTL_SEARCH_WORD:
      return manager.SearchWord(handle, r.pTango, static_cast<BYTE*>(r.pData1), &r.dwParam1, 0,
                                r.lState, r.lParam1);
    case DICUTL_CHANGE_WORD:
      if (!Given(r.pTango2)) return RefuseArgument();
      return manager.ChangeWord(handle, r.pTango, r.pTango2);
    case DICUTL_GAB_COLLECT:
      return manager.GabCollect(handle, r.dwParam1, &r.dwParam2, r.lState);
    case DICUTL_EXTEND_BLOCK:
      return manager.ExtendBlock(handle, r.dwParam1, &r.dwParam2, &r.dwParam3, r.lState);
    case DICUTL_MAKE_DIC_FILE: {
      // The new file is named by path, so the selector's handle plays no part. A path that PathOf
      // turns down ends the command with 0.
      const unsigned char* path = PathOf(selector->pszDicPath);
      if (path == nullptr) return 0;
      return manager.MakeDicFile(path, r.lParam1, static_cast<const unsigned char*>(r.pData1),
                                 static_cast<const WCHAR*>(r.pData2),
                                 static_cast<const WCHAR*>(r.pData3),
                                 static_cast<const WCHAR*>(r.pData4));
    }
    case DICUTL_APPEND_CMNT:
    case DICUTL_DELETE_CMNT:
    case DICUTL_MERGE_CMNT: {
      // The three comment commands share the record check, but deletion skips the control code
      // test, so a comment that already holds such a code can still be named for removal.
      const tagCMNTPAC* cmnt = static_cast<const tagCMNTPAC*>(r.pData1);
      if (!Given(cmnt)) return RefuseArgument();
      // A stored comment is shown behind its word: no control code (an
      // escape sequence would reach whatever shows it) is stored, as none
      // is in a notation.
      if (code != DICUTL_DELETE_CMNT && CommentHoldsControl(*cmnt)) return FailWith(DICERR_HYOKI_CONTROL_CHAR);
      if (code == DICUTL_APPEND_CMNT) return manager.AppendCmnt(handle, r.pTango, cmnt);
      if (code == DICUTL_DELETE_CMNT) return manager.DeleteCmnt(handle, r.pTango, cmnt);
      return manager.MergeCmnt(handle, r.pTango, cmnt);
    }
    case DICUTL_GET_CMNT:
      if (!Given(r.pData1)) return RefuseArgument();
      return manager.GetCmnt(handle, r.pTango, r.dwParam1, static_cast<tagCMNTPAC*>(r.pData1),
                             r.lState);
    case DICUTL_SEARCH_USER_KYOKI:
      // The search record and the second word are required; the buffers in pData2 and pData3 are
      // passed on as they came.
      if (!Given(r.pData1, r.pTango2)) return RefuseArgument();
      return manager.SearchUserKyoki(handle, static_cast<tagSEARCH*>(r.pData1), r.dwParam1,
                                     r.pTango, r.pTango2, static_cast<BYTE*>(r.pData2),
                                     static_cast<BYTE*>(r.pData3), &r.dwParam4, 0, r.lState);
    case DICUTL_APPEND_USER_KYOKI:
      if (!Given(r.pTango2)) return RefuseArgument();
      return manager.AppendUserKyoki(handle, r.pTango, r.pTango2, static_cast<BYTE*>(r.pData1),
                                     static_cast<BYTE*>(r.pData2), r.lParam1);
    case DICUTL_DELETE_USER_KYOKI:
      if (!Given(r.pTango2)) return RefuseArgument();
      return manager.DeleteUserKyoki(handle, r.pTango, r.pTango2, static_cast<BYTE*>(r.pData1),
                                     static_cast<BYTE*>(r.pData2));
    case DICUTL_MERGE_USER_KYOKI:
      // This command takes a search record instead of a pair of words, so pTango is neither
      // checked above nor used here.
      if (!Given(r.pData1)) return RefuseArgument();
      return manager.MergeUserKyoki(handle, static_cast<tagSEARCH*>(r.pData1), r.dwParam1,
                                    r.dwParam2, r.lParam1, &r.dwParam4, 0, r.lState);
    case DICUTL_MERGE_WORD:
      // The numbers start at lParam2 here, while AppendWord starts at lParam1; lParam1 is not read
      // for a merge.
      return manager.MergeWord(handle, r.pTango, static_cast<const tagKGRINF*>(r.pData1), r.lParam2,
                               r.lParam3, r.lParam4);
    case DICUTL_LRN_CAT:
      if (!Given(r.pTango2, r.pData1)) return RefuseArgument();
      return manager.LrnCat(handle, r.pTango, r.pTango2, static_cast<BYTE*>(r.pData1));
    case DICUTL_GET_TOP_HINSI:
      // The word itself was checked in the switch above, so its reading can be looked at here; the
      // reading is all of the word that is passed on.
      if (!Given(r.pTango->pYomi)) return RefuseArgument();
      return manager.GetTopHinsi(handle, r.pTango->pYomi, r.dwParam1, r.dwParam2, r.lParam1,
                                 r.lState);
    case DICUTL_CHECK_USER_DIC: {
      const unsigned char* path = PathOf(selector->pszDicPath);
      if (path == nullptr) return 0;
      // dwParam1 is passed by address and can carry an answer back, while dwParam2 is input,
      // though it comes first in the call.
      return manager.CheckUserDic(path, r.dwParam2, &r.dwParam1, r.lParam1, r.lParam2, r.lParam3);
    }
    case DICUTL_SEARCH_AI:
      // As with the first word, a missing second word or buffer answers 0 without a refusal.
      if (!Given(r.pTango2, r.pData1)) return 0;
      return manager.SearchAi(handle, r.pTango, r.pTango2, static_cast<BYTE*>(r.pData1));
    case DICUTL_CONVERT_DIC: {
      const unsigned char* source = PathOf(selector->pszDicPath);
      // The source path comes from the selector and the target path from pData1, read as a narrow
      // string; if either is turned down, nothing is converted.
      const unsigned char* target = PathOf(static_cast<const char*>(r.pData1));
      if (source == nullptr || target == nullptr) return 0;
      return manager.ConvertDic(
          source, selector->dwHandle, r.dwParam1, target, r.dwParam2, r.lParam1,
          static_cast<const unsigned char*>(r.pData2), static_cast<const WCHAR*>(r.pData3),
          static_cast<const WCHAR*>(r.pData4), r.dwParam3, &r.dwParam4, r.lState, r.lParam2);
    }
    case DICUTL_MAKE_FWD_MATCH_DIC_FILE: {
      const unsigned char* path = PathOf(selector->pszDicPath);
      if (path == nullptr) return 0;
      // Takes the same arguments as MakeDicFile, but the three texts are fixed to null, so
      // whatever the caller put in pData2 to pData4 is ignored.
      return manager.MakeFwdMatchDicFile(
          path, r.lParam1, static_cast<const unsigned char*>(r.pData1), nullptr, nullptr, nullptr);
    }
    case DICUTL_SORT_HOMONYM:
      if (!Given(r.pData1)) return RefuseArgument();
      return manager.SortHomonym(handle, static_cast<const tagHOMONYMLIST*>(r.pData1));
    default:
      // Reached by a code that none of the switches knows, once its selector has passed the check.
      return RefuseArgument();
  }
}
