// CDicSet: the narrower lookups (comments, words linked by segmentation or
// extended co-occurrence data, the leading part of speech, the data of the
// main system dictionary, cancel lists, exceptions, dependency data, the
// temporary store) and the entries into the listing of the whole set.
#include <cstring>
#include <new>

#include "dic/cat_info.h"
#include "dic/cmnt_info.h"
#include "dic/dic_check.h"
#include "dic/dic_cont_edit.h"
#include "dic/dic_error.h"
#include "dic/dic_file.h"
#include "dic/dic_file_user.h"
#include "dic/dic_hinsi.h"
#include "dic/dic_lib_unix.h"
#include "dic/dic_property.h"
#include "dic/dic_record.h"
#include "dic/dic_set.h"
#include "dic/dic_set_list.h"
#include "dic/kugiri_info.h"
#include "dic/quib_dic_except.h"
#include "dic/tmp_auto_index.h"

namespace {

// Whether a word has the part of speech (any number matches -1).
bool HasHinsi(const CTangoInfoEdit& word, DWORD hinsi) {
  // The wildcard is tested first, so it also accepts a word without part-of-speech data, which any
  // specific number rejects.
  if (hinsi == kAnyHinsi) return true;
  const CDicHinsiCoreIF* h = word.GetHinsi();
  if (h == nullptr) return false;
  const int n = h->GetHinsiCtr(1);
  for (int k = 0; k < n; ++k)
    if (static_cast<DWORD>(h->GetHinsiNo(static_cast<DWORD>(k), 1)) == hinsi) return true;
  return false;
}

// Builds the word's notation for this reading and mode and compares it whole. A word whose
// notation cannot be built counts as different.
bool SameNotation(const CTangoInfoEdit& word, const unsigned char* reading, const WCHAR* notation,
                  const tagHYOKIMODE& mode) {
  WCHAR own[kMaxHyokiUnits + 1];
  DWORD variant = 0;
  return word.GetHyoki(reading, own, mode, nullptr, variant) && dWStrCompare(own, notation) == 0;
}

}  // namespace

// --- Comments ------------------------------------------------------------------

int CDicSet::GetCmnt(const tagTANGO* word, DWORD next, tagCMNTPAC* cmnt, const CDicProperty& props,
                     int& status) {
  // Walks the groups for the reading and takes the first comment of a word that agrees in both
  // notation and part of speech. When nothing is found, `next` decides the outcome: 1 gives
  // success with status 1, other values give DICERR_NOT_FOUND.
  if (word == nullptr || word->pYomi == nullptr || word->pwzHyoki == nullptr || cmnt == nullptr)
    return FailWith(DICERR_BAD_ARGUMENT);
  ClearLineup();
  if (!GetCont(word->pYomi, props, 0, 0)) return 0;
  const tagHYOKIMODE& mode = props.GetHyokiMode();
  for (DWORD i = 0; i < m_Lineup.GetCount(); i = NextGroup(i)) {
    if (GroupDeleted(i)) continue;
    CTangoInfoEdit* own = GroupWord(i, 1, g_bSysTangoInaccessible);
    if (own == nullptr) return 0;
    // While the global switch is on, words of kind 1 are passed over, so their comments cannot be
    // reached from here.
    if (g_bSysTangoInaccessible && own->GetTangoKind() == 1) continue;
    if (!SameNotation(*own, word->pYomi, word->pwzHyoki, mode) || !HasHinsi(*own, word->dwHinsi))
      continue;
    // m_wCmntPos lives in the set between calls. It goes back to the start for a first request and
    // is otherwise left where the previous call put it.
    if (next == 0) m_wCmntPos = 0;
    const CDicHinsiCoreIF* hinsi = own->GetHinsi();
    // The part of speech narrows the comment search just when the word has several. With two of
    // them and dwHinsi 5, pos is 5; with one, pos is 0.
    const DWORD pos = hinsi != nullptr && hinsi->GetHinsiCtr(1) > 1 ? word->dwHinsi : 0;
    int found = 0;
    if (own->GetCmntInfo(cmnt, pos, m_wCmntPos, found, 0) && found) {
      status = 0;
      return 1;
    }
  }
  if (next == 1) {
    status = 1;
    return 1;
  }
  return FailWith(DICERR_NOT_FOUND);
}

// Fills cmnt from the first live group that matches and has comment data. Finding none also
// returns 1 and leaves cmnt untouched, so a caller has to prepare cmnt beforehand to tell the two
// cases apart.
int CDicSet::GetCmntInfo(const tagTANGO* word, CCmntInfo& cmnt, const CDicProperty& props) {
  if (word == nullptr || word->pYomi == nullptr || word->pwzHyoki == nullptr)
    return FailWith(DICERR_BAD_ARGUMENT);
  if (!GetCont(word->pYomi, props, 0, 1)) return 0;
  const tagHYOKIMODE& mode = props.GetHyokiMode();
  for (DWORD i = 0; i < m_Lineup.GetCount(); i = NextGroup(i)) {
    if (GroupDeleted(i)) continue;
    CTangoInfoEdit* own = GroupWord(i, 0, 0);
    if (own == nullptr) return 0;
    if (SameNotation(*own, word->pYomi, word->pwzHyoki, mode) && HasHinsi(*own, word->dwHinsi) &&
        own->IsCmntInfoExist(0, 0))
      return own->GetCmntInfo(cmnt);
  }
  return 1;
}

// Starts a run of comments for the word named by get->dwInfo. With `load` zero the record is not
// read again, so the line-up must already hold that word. The filter and the position are kept in
// the set for GetCmntDataNext.
int CDicSet::GetCmntDataFirst(tagDICGET* get, tagCMNTGET* cmnt, const CDicProperty& props, int load,
                              int filter) {
  if (get == nullptr) return FailWith(DICERR_BAD_ARGUMENT);
  if (load && !GetCont(get->pYomi, props, get->wDicSelect, 0)) return 0;
  m_dwCmntFilter = static_cast<DWORD>(filter);
  m_wCmntPos = 0;
  return SetTangoCmnt(get, cmnt, props.GetHyokiMode());
}

// Goes on from the stored position and filter, so GetCmntDataFirst must come before it and the
// line-up must still be the same.
int CDicSet::GetCmntDataNext(tagDICGET* get, tagCMNTGET* cmnt, const tagHYOKIMODE& mode) {
  if (get == nullptr) return FailWith(DICERR_BAD_ARGUMENT);
  return SetTangoCmnt(get, cmnt, mode);
}

// Shared step of the first and next calls. A word that is not listed, is deleted or is an appended
// one gives success with DICGET_NONE; 0 is kept for real failures.
int CDicSet::SetTangoCmnt(tagDICGET* get, tagCMNTGET* cmnt, const tagHYOKIMODE& mode) {
  get->nResult = DICGET_NONE;
  const int index = m_Lineup.GetIndex(static_cast<WORD>(get->dwInfo & kKeyMask));
  if (index < 0) return 1;
  // GroupDeleted is asked about the head of a group, while the key may name a later member. An
  // entry with the chain flag is tied to the one after it, so the walk goes back while the
  // preceding entry has it: from index 3, with entries 1 and 2 chained and entry 0 not, head
  // becomes 1.
  DWORD head = static_cast<DWORD>(index);
  while (head > 0 && (m_Lineup.GetEntry(head - 1) & kLineupChain)) --head;
  if (GroupDeleted(head)) return 1;
  CTangoInfoEdit* own = GroupWord(static_cast<DWORD>(index), 0, 0);
  if (own == nullptr) return 0;
  if (own->IsAppendTango()) return 1;
  int found = 0;
  int done = own->GetCmntInfo(cmnt, get->pHinsi, m_wCmntPos, mode, found,
                              static_cast<int>(m_dwCmntFilter));
  get->nResult = static_cast<DWORD>(found);
  return done ? 1 : 0;
}

// --- Linked words ------------------------------------------------------------------

int CDicSet::GetKugiriInfo(tagDICGET* get, DWORD& value, const CDicProperty& props) {
  return LinkedWord(get, value, props, false);
}

int CDicSet::GetCatExtInfo(tagDICGET* get, DWORD& value, const CDicProperty& props) {
  return LinkedWord(get, value, props, true);
}

// Works in two passes over m_Lineup. The first finds the word the caller holds and copies its link
// data into local buffers; the second loads the linked reading and looks for a word that fits the
// filter and the notation. The copies are needed because the second GetCont replaces the line-up
// the first word came from.
int CDicSet::LinkedWord(tagDICGET* get, DWORD& value, const CDicProperty& props, bool byCatExt) {
  if (get == nullptr || get->pYomi == nullptr || get->pwzHyoki == nullptr)
    return FailWith(DICERR_BAD_ARGUMENT);
  get->nResult = DICGET_NONE;
  const tagHYOKIMODE& mode = props.GetHyokiMode();
  if (!GetCont(get->pYomi, props, get->wDicSelect, 0)) return 0;
  const int index = m_Lineup.GetIndex(static_cast<WORD>(get->dwInfo & kKeyMask));
  if (index < 0) return 1;
  const CTangoInfoEdit* own = GroupWord(static_cast<DWORD>(index), 0, 0);
  if (own == nullptr) return 0;

  // What the link names: a reading, a part-of-speech filter and a notation.
  BYTE reading[kMaxYomiLen + 1] = {};
  BYTE filter[kHinsiAnlSize] = {};
  WCHAR linked[kMaxHyokiUnits + 1] = {};
  if (!byCatExt) {
    const CKugiriInfo* kugiri = own->GetKugiriInfo();
    // Link data counts when the attach flag confirms it as well. A word without a link is a
    // success with DICGET_NONE.
    if (kugiri == nullptr || !(own->GetAttachFlag() & TANGO_A_KUGIRI)) return 1;
    // A length above kMaxYomiLen is treated as 0 and not cut, so no partial reading is looked up.
    // The zeroed buffer supplies the terminator.
    const BYTE length = kugiri->GetYomiLen() <= kMaxYomiLen ? kugiri->GetYomiLen() : 0;
    memcpy(reading, kugiri->GetYomi(), length);
    memcpy(filter, kugiri->GetHinsi(), sizeof filter);
    value = length;
    // The linked notation is a stretch of the compound's notation.
    WCHAR whole[kMaxHyokiUnits + 1];
    DWORD variant = get->dwHenkanType;
    own->GetHyoki(get->pYomi, whole, mode, nullptr, variant);
    const DWORD units = dWStrLength(whole);
    const DWORD start = kugiri->GetKugiri1();
    DWORD count = kugiri->GetKugiri2();
    if (start > units) count = 0;
    if (start + count > units) count = units - start;
    if (count > 0) memcpy(linked, whole + start, count * sizeof(WCHAR));
    linked[count] = 0;
  } else {
    const CCatExtInfo* ext = own->GetCatExtInfo();
    if (ext == nullptr || !(own->GetAttachFlag() & TANGO_A_CAT_EXT)) return 1;
    const BYTE length = ext->m_byYomiLen <= kMaxYomiLen ? ext->m_byYomiLen : 0;
    memcpy(reading, ext->m_abyYomi, length);
    memcpy(filter, ext->m_abyHinsi, sizeof filter);
    // The stored length is in bytes with two per unit, so 6 bytes give 3 units. The cap leaves
    // room for the terminator.
    DWORD units = ext->m_byHyokiLen / 2u;
    if (units > kMaxHyokiUnits) units = kMaxHyokiUnits;
    memcpy(linked, ext->m_wzHyoki, units * sizeof(WCHAR));
    linked[units] = 0;
    // For this kind of link, `value` returns the kind of the data; for a segmentation link it is
    // the length of the linked reading.
    value = ext->m_byKind;
  }

  if (!GetCont(reading, props, get->wDicSelect, 0)) return 0;
  for (DWORD i = 0; i < m_Lineup.GetCount(); i = NextGroup(i)) {
    if (GroupDeleted(i)) continue;
    CTangoInfoEdit* word = GroupWord(i, 0, 0);
    if (word == nullptr) return 0;
    const CDicHinsiCoreIF* hinsi = word->GetHinsi();
    // Appended words and words without a part of speech cannot be the target, and the rest must
    // pass the filter carried by the link.
    if (word->IsAppendTango() || hinsi == nullptr || hinsi->GetLen() == 0 ||
        hinsi->GetHinsiCtr(1) == 0 || !word->IsNeeded(filter))
      continue;
    // When one of these filter bits is set, the word must also share a bit with the filter in byte
    // 17 or 18. With filter[17] 0x06, a form[17] of 0x02 passes; if both bytes have no bit in
    // common, the word is skipped.
    if (byCatExt && ((filter[15] & 0x80) || (filter[16] & 0xC0))) {
      BYTE form[kHinsiAnlSize] = {};
      hinsi->GetHinsiAnl(form, 1);
      if (!(form[17] & filter[17]) && !(form[18] & filter[18])) continue;
    }
    const WORD key = static_cast<WORD>(m_Lineup.GetEntry(i) & kKeyMask);
    // From here on the caller's structure describes the candidate, so the first word's info and
    // conversion type are cleared. Its reading is overwritten too, so pYomi must have room for the
    // linked reading.
    get->dwInfo = 0;
    get->dwHenkanType = 0;
    memcpy(get->pYomi, reading, dStrLength(reading) + 1);
    if (!word->GetInfo(get, mode)) {
      InitOkuriIndex(key);
      continue;
    }
    bool same;
    if (!byCatExt) {
      same = dWStrCompare(get->pwzHyoki, linked) == 0;
    } else {
      WCHAR stored[kMaxHyokiUnits + 1];
      // A code above 1 is the byte length of a stored notation, so 8 means 4 units. With 0 or 1
      // the notation is produced from the reading, and the code is handed to the conversion.
      if (word->GetHyokiCode() > 1 && word->GetHyokiText() != nullptr) {
        DWORD units = word->GetHyokiCode() / 2u;
        if (units > kMaxHyokiUnits) units = kMaxHyokiUnits;
        memcpy(stored, word->GetHyokiText(), units * sizeof(WCHAR));
        stored[units] = 0;
      } else {
        ConvertAsciiStrToUcs2Zen(stored, reading, word->GetHyokiCode());
      }
      same = dWStrCompare(stored, linked) == 0;
    }
    if (!same) continue;
    // In okurigana mode 3 a word can answer in more than one form, so its own index advances and
    // the cursor stays. Otherwise the cursor moves past the whole group.
    if (mode.dwOkuri == 3 && get->dwHenkanType != 0)
      IncOkuriIndex(key);
    else
      m_dwCursor = NextGroup(i);
    AnswerCandidate(get, *word, i);
    return 1;
  }
  // Rejected candidates have passed through get, so the result is set to none again.
  get->nResult = DICGET_NONE;
  return 1;
}

// --- The leading part of speech and the main system dictionary's data ----------

int CDicSet::GetTopHinsi(const unsigned char* reading, DWORD& hinsi, DWORD& classValue,
                         int& levelDown, int& status) {
  // Reports the first live word that has a nonzero part-of-speech number. For a reading without a
  // hit, status is 1 and the other outputs keep the values the caller gave them.
  if (reading == nullptr) return FailWith(DICERR_BAD_ARGUMENT);
  CDicProperty props;
  if (!GetCont(reading, props, 0, 0)) return 0;
  if (!AnyHit()) {
    status = 1;
    return 1;
  }
  classValue = 0;
  // A hit in the user record settles the class even if its class bits are 0. Otherwise the first
  // nonzero class among the system slots is taken: with 0 in slot 0 and 2 in slot 1, the result is
  // 2.
  if (m_anHit[kDicSlotUser]) {
    classValue = Record(kDicSlotUser).GetFlag() & kRecordClassMask;
  } else {
    for (int slot = 0; slot < kDicSlotSystem && classValue == 0; ++slot)
      if (m_anHit[slot]) classValue = Record(slot).GetFlag() & kRecordClassMask;
  }
  for (DWORD i = 0; i < m_Lineup.GetCount(); i = NextGroup(i)) {
    if (GroupDeleted(i)) continue;
    const CTangoInfoEdit* word = GroupWord(i, 0, 0);
    if (word == nullptr) return 0;
    const CDicHinsiCoreIF* h = word->GetHinsi();
    if (h == nullptr || h->GetLen() == 0) continue;
    const int code = h->GetHinsiNo(0, 1);
    if (code == 0) continue;
    hinsi = static_cast<DWORD>(code);
    levelDown = h->IsLevelDown();
    status = 0;
    return 1;
  }
  status = 1;
  return 1;
}

// The first used system dictionary that is the standard one.
static CDicFile* MainDictionary(CDicFile* const* dics, const int* useFlags) {
  // Lower slots win, and a dictionary whose use flag is 0 is passed over even if it is a standard
  // one.
  for (int slot = 0; slot < kDicSlotSystem; ++slot)
    if (dics[slot] != nullptr && useFlags[slot] && dics[slot]->IsStdSystemDic()) return dics[slot];
  return nullptr;
}

int CDicSet::GetYoureiCmntData(tagYOUREICMNTGET* get, DWORD a, DWORD b) {
  CDicFile* main = MainDictionary(m_apDic, m_anUseFlag);
  return main != nullptr ? main->GetYoureiCmntData(get, a, b) : 0;
}

int CDicSet::GetHyokiRepData(unsigned char* buffer, DWORD& length) {
  CDicFile* main = MainDictionary(m_apDic, m_anUseFlag);
  if (main == nullptr) return 0;
  // Remembers whether the open was done here, so that a dictionary already in use by someone else
  // is not closed under them.
  const bool opened = !main->IsOpen();
  if (opened && (!main->SetOpenMode(kDicOpenRead) || !main->DicOpen(0))) return 0;
  int done = main->GetHyokiRepData(buffer, length);
  if (opened) main->DicClose();
  return done;
}

int CDicSet::GetAnlLearnData(BYTE* buffer, DWORD length) {
  CDicFileUser* user = UserDic();
  if (user == nullptr) {
    // Without a user dictionary the learning data reads as all zeros, and that is a success.
    dZeroMemory(buffer, length);
    return 1;
  }
  // Only the user file is opened for the read, and only it is closed
  // again: closing the whole set would drop the lookups of a conversion
  // under way (the analyser reads this block as a conversion starts).
  const bool opened = !user->IsOpen();
  if (opened && (!user->SetOpenMode(kDicOpenRead) || !user->DicOpen(0))) return 0;
  int done = user->GetAnlLearnData(buffer, length);
  if (opened) user->DicClose();
  return done;
}

int CDicSet::GetCatProNoun(tagPRONOUN* pronoun) {
  // The pronoun categories are those of the dictionary in system slot 1.
  if (m_apDic[1] == nullptr) return FailWith(DICERR_NO_DICSET);
  return m_apDic[1]->GetCatProNoun(pronoun) ? 1 : 0;
}

// --- Cancel lists, exceptions, dependency data --------------------------------

int CDicSet::GetCatCancel(const WCHAR* hyoki1, const WCHAR* hyoki2, BYTE kind) {
  // Calls whatever sits in the user slot, the placeholder included. An empty slot alone is the
  // error.
  if (m_apDic[kDicSlotUser] == nullptr) return FailWith(DICERR_NO_USER_DIC);
  return m_apDic[kDicSlotUser]->GetCatCancel(hyoki1, hyoki2, kind);
}

int CDicSet::GetRecCancel(tagRECOUT* rec) {
  if (m_apDic[kDicSlotUser] == nullptr) return FailWith(DICERR_NO_USER_DIC);
  return m_apDic[kDicSlotUser]->GetRecCancel(rec);
}

// Loads the exception data and overlays the user dictionary's cancel area on it. It needs
// m_pExcept, but a missing user dictionary or area is accepted and merely skips the overlay.
int CDicSet::InitExc(tagEXCGET* exc) {
  if (m_pExcept == nullptr) return FailWith(DICERR_NO_MEMORY);
  m_pExcept->LoadExceptData();
  CDicFileUser* user = UserDic();
  // The argument is 1 as long as no cancel buffer exists and 0 once one has been set up.
  BYTE* area = user != nullptr ? user->GetExcCancel(m_pExcept->GetCancelBuffer() == nullptr ? 1 : 0)
                               : nullptr;
  if (area != nullptr) m_pExcArea = area;
  if (area != nullptr) {
    // The buffer is made on first need and starts zeroed. The allocation may yield null, which is
    // why the next test asks for the buffer again; without a table or a buffer the exception data
    // is cleared instead.
    if (m_pExcept->GetCancelBuffer() == nullptr)
      m_pExcept->SetCancelBuffer(new (std::nothrow) BYTE[kExcCancelBufSize]());
    if (m_pExcept->HasTable() && m_pExcept->GetCancelBuffer() != nullptr)
      m_pExcept->LoadCancelArea(area);
    else
      m_pExcept->Clear();
  }
  if (exc != nullptr) exc->nNode = 0;
  return 1;
}

// These three forward to the exception object; without one they return 0 and set no error code
// here.
int CDicSet::SearchExc(tagEXCGET* exc) { return m_pExcept != nullptr ? m_pExcept->Search(exc) : 0; }
int CDicSet::GetExc(tagEXCGET* exc) { return m_pExcept != nullptr ? m_pExcept->Get(exc) : 0; }
int CDicSet::GetExcCancel(tagEXCGET* exc) {
  return m_pExcept != nullptr ? m_pExcept->GetCancel(exc) : 0;
}

int CDicSet::GetKakari(tagDICGET* get, WORD mode) {
  if (get == nullptr) return FailWith(DICERR_BAD_ARGUMENT);
  CTmpAutoIndex* store = GetTmpAutoIndex();
  // The temporary store takes precedence, but its answer counts just when the call succeeds and
  // the result is DICGET_FOUND. Otherwise the user dictionary is asked.
  if (store != nullptr && store->GetKakari(get) && get->nResult == DICGET_FOUND) return 1;
  CDicFileUser* user = UserDic();
  if (user == nullptr) return FailWith(DICERR_NO_USER_DIC);
  return user->GetKakari(get, mode) ? 1 : 0;
}

// --- The temporary store -----------------------------------------------------------

int CDicSet::GetAutoHinsi(tagDICGET* get) {
  if (get == nullptr) return FailWith(DICERR_BAD_ARGUMENT);
  CTmpAutoIndex* store = GetTmpAutoIndex();
  if (store != nullptr)
    store->GetHinsiSum(get);
  else
    get->nResult = DICGET_NONE;
  return 1;
}

// Success of the call and presence of a word are separate: the return is 1 even without a store,
// and nResult tells whether a word came back. A found word reports both meaning sizes as 0, so
// that old sizes in imi are not taken for its data.
int CDicSet::GetAutoFirst(tagDICGET* get, tagIMIGET* imi, const tagHYOKIMODE&) {
  if (get == nullptr) return FailWith(DICERR_BAD_ARGUMENT);
  CTmpAutoIndex* store = GetTmpAutoIndex();
  const int found = store != nullptr ? store->GetTangoFirst(get) : 0;
  get->nResult = static_cast<DWORD>(found);
  if (found && imi != nullptr) imi->dwImiSize = imi->dwImi2Size = 0;
  return 1;
}

int CDicSet::GetAutoNext(tagDICGET* get, tagIMIGET* imi, const tagHYOKIMODE&) {
  if (get == nullptr) return FailWith(DICERR_BAD_ARGUMENT);
  CTmpAutoIndex* store = GetTmpAutoIndex();
  const int found = store != nullptr ? store->GetTangoNext(get) : 0;
  get->nResult = static_cast<DWORD>(found);
  if (found && imi != nullptr) imi->dwImiSize = imi->dwImi2Size = 0;
  return 1;
}

// --- The listing ---------------------------------------------------------------------

int CDicSet::ListStep(tagSRCHPAC* search, tagTANGO* word, tagKGRINF* kgr, tagCATGET* cat,
                      DWORD& flags, DWORD* count, DWORD* progress, const CDicProperty& props,
                      int& status, int* value) {
  // Common entry of the listing calls, steered by search->dwMode. A start creates the list object
  // if needed and initialises it again, the entry mode reads the word the list stands on, and
  // other modes go on through GetList. The object is kept between calls, so a start has to come
  // before anything else.
  if (search == nullptr || search->pSearch == nullptr || word == nullptr)
    return FailWith(DICERR_BAD_ARGUMENT);
  int done;
  if (search->dwMode == SRCHPAC_MODE_START) {
    if (m_pList == nullptr) {
      m_pList = new (std::nothrow) CDicSetList;
      if (m_pList == nullptr) return FailWith(DICERR_NO_MEMORY);
    }
    m_pList->Init(*this);
    done = m_pList->GetListStart(*this, search, word, flags, count, progress, props, status, kgr,
                                 cat, value);
  } else if (m_pList == nullptr) {
    // No listing was started.
    return FailWith(DICERR_BAD_ARGUMENT);
  } else if (search->dwMode == SRCHPAC_MODE_ENTRY) {
    done = m_pList->GetListOnly(*this, word, flags, count, status, kgr, cat, value);
  } else {
    done = m_pList->GetList(*this, search, word, flags, count, progress, props, status, kgr, cat,
                            value);
  }
  if (!done) return 0;
  // Progress is left alone when status is -1.
  if (status != -1 && progress != nullptr) *progress = m_pList->GetPercent(*this);
  return 1;
}

int CDicSet::Search(tagSRCHPAC* search, tagTANGO* word, tagKGRINF* kgr, DWORD& flags, DWORD* count,
                    DWORD* progress, const CDicProperty& props, int& status, int& extra) {
  // This call passes no co-occurrence buffer, so the request for such data is removed. flags is a
  // reference, so the caller sees the bit cleared.
  flags &= ~static_cast<DWORD>(LISTF_CAT);
  return ListStep(search, word, kgr, nullptr, flags, count, progress, props, status, &extra);
}

int CDicSet::SearchCatGet(tagSRCHPAC* search, tagTANGO* word, tagCATGET* cat, DWORD* progress,
                          const CDicProperty& props, int& status) {
  DWORD flags = LISTF_CAT_ALL;
  // GetListOnly does not move by itself, so in entry mode the list is advanced here first. Without
  // a list the step is skipped and ListStep reports the bad argument.
  if (search != nullptr && search->dwMode == SRCHPAC_MODE_ENTRY && m_pList != nullptr)
    m_pList->NextTango(*this);
  return ListStep(search, word, nullptr, cat, flags, nullptr, progress, props, status, nullptr);
}

// Returns one pair of words per call from the co-occurrence data of the listed words. m_dwCatConv
// holds the place within the current word's data between calls. For a word with two pairs, the
// first call gives one, an entry call gives the other, and the next entry call finds none left and
// moves to the following word.
int CDicSet::SearchUserKyoki(tagSRCHPAC* search, tagTANGO* word1, tagTANGO* word2, DWORD* progress,
                             BYTE* attr1, BYTE* attr2, const CDicProperty& props, int& status) {
  if (search == nullptr || search->pSearch == nullptr || word1 == nullptr || word2 == nullptr)
    return FailWith(DICERR_BAD_ARGUMENT);
  BYTE data[kListCatBuffer];
  tagCATGET cat{data, kListCatBuffer, 0, 0};
  DWORD flags = LISTF_CAT_ALL;
  // Converts the next pair in the buffer into word1 and word2; false means the current word has no
  // further pair.
  auto pair = [&]() {
    return CCatInfo::CnvCatGetToUtCat(&cat, m_dwCatConv, word1, word2, attr1, attr2, 0) != 0;
  };
  bool more = true;
  bool moveFirst = true;
  if (search->dwMode != SRCHPAC_MODE_ENTRY) {
    m_dwCatConv = 0;
    // Progress is not requested here, since the loop below may still move on; it is worked out
    // once at the end.
    if (!ListStep(search, word1, nullptr, &cat, flags, nullptr, nullptr, props, status, nullptr))
      return 0;
    if (status != 0 || pair()) more = false;
  } else {
    if (m_pList == nullptr) return FailWith(DICERR_BAD_ARGUMENT);
    // The remaining pairs of the current word first.
    moveFirst = false;
  }
  while (more) {
    if (moveFirst) {
      // The place must go back to 0 along with the move, or the new word's first pairs would be
      // skipped.
      m_dwCatConv = 0;
      m_pList->NextTango(*this);
    }
    moveFirst = true;
    if (!m_pList->GetListOnly(*this, word1, flags, nullptr, status, nullptr, &cat, nullptr))
      return 0;
    // The loop ends with a pair or with a nonzero status; a word without pairs leads to another
    // round.
    if (status != 0 || pair()) break;
  }
  if (status != -1 && progress != nullptr) *progress = m_pList->GetPercent(*this);
  return 1;
}

// --- Block maintenance ---------------------------------------------------------------

int CDicSet::GabCollect(DWORD a, DWORD* count, int& status) {
  // Block maintenance concerns the user dictionary alone. Its result is reduced to 1 or 0, while
  // count and status are passed on to it.
  if (m_apDic[kDicSlotUser] == nullptr) return FailWith(DICERR_NO_USER_DIC);
  return m_apDic[kDicSlotUser]->GabCollect(a, count, status) ? 1 : 0;
}

int CDicSet::ExtendBlock(DWORD a, DWORD* p, DWORD* q, int& status) {
  if (m_apDic[kDicSlotUser] == nullptr) return FailWith(DICERR_NO_USER_DIC);
  return m_apDic[kDicSlotUser]->ExtendBlock(a, p, q, status) ? 1 : 0;
}
