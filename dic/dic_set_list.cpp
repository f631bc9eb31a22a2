/*
 * Walks several dictionaries at once and lists their words in order of reading. Each dictionary
 * keeps its own position in m_aState; after each step CompareYomi picks the one whose reading
 * comes next and marks those that stand at the same reading. A reading held by one dictionary is
 * listed by that dictionary (m_nCurrent is its slot), a shared one is merged into m_pList
 * (m_nCurrent is -1). GetListStart must come first, because GetList moves on exactly the
 * dictionaries that the step before selected. Status 0 means a word was delivered, 1 that this
 * step gave none, 2 that the current list is used up, and -1 that all dictionaries have ended.
 */
#include "dic/dic_set_list.h"

#include <cstring>
#include <new>

#include "dic/block_info.h"
#include "dic/dic_check.h"
#include "dic/dic_error.h"
#include "dic/dic_file.h"
#include "dic/dic_hinsi.h"
#include "dic/dic_lib_unix.h"
#include "dic/dic_property.h"
#include "dic/dic_record.h"
#include "dic/kugiri_info.h"

namespace {

// Words answered by a listing carry these buffers: a reading of 36 bytes
// and a notation of 101 units.
constexpr DWORD kListYomiRoom = kListKeySize;

// Copies at most kListKeySize - 1 bytes and always ends the result, so longer readings are cut. A
// null input gives an empty key.
void KeyCopy(BYTE* out, const unsigned char* in) {
  size_t n = 0;
  if (in != nullptr)
    for (; n + 1 < kListKeySize && n < kMaxYomiLen && in[n] != 0; ++n) out[n] = in[n];
  out[n] = 0;
}

int Cmp(const BYTE* a, const BYTE* b) { return dStrCompare(a, b); }

}  // namespace

CDicSetList::CDicSetList()
    : m_aState(), m_nCurrent(-1), m_abSelected(), m_dwCursor(0), m_pList(nullptr) {}

CDicSetList::~CDicSetList() { delete m_pList; }

// Needed before a new search: positions, selection and the merged list of the last one would
// otherwise carry over.
int CDicSetList::Init(CDicSet&) {
  for (DicState& state : m_aState) state = DicState{};
  for (int& selected : m_abSelected) selected = 0;
  m_nCurrent = -1;
  m_dwCursor = 0;
  delete m_pList;
  m_pList = nullptr;
  return 1;
}

// The use flag applies to the system dictionaries; a user dictionary that is present takes part
// regardless of it.
int CDicSetList::IsDicFileAvailable(CDicSet& set, int slot) const {
  if (set.GetDic(slot) == nullptr) return 0;
  return slot == kDicSlotUser || set.GetUseFlag(slot) ? 1 : 0;
}

// Also answers 1 when no dictionary is available, so an empty set ends at once.
int CDicSetList::CheckSearchingEnd(CDicSet& set) const {
  for (int slot = 0; slot < kDicSlotCount; ++slot)
    if (IsDicFileAvailable(set, slot) && !Ended(slot)) return 0;
  return 1;
}

// Called once all walks have ended. A further GetList is then a merged step that asks each
// available dictionary again.
void CDicSetList::SelectAll(CDicSet& set) {
  for (int slot = 0; slot < kDicSlotCount; ++slot)
    m_abSelected[slot] = IsDicFileAvailable(set, slot);
  m_nCurrent = -1;
}

// Moves one dictionary by a step and records where it stands. On failure the state keeps its old
// values, because progress and status are first received in locals.
int CDicSetList::Ask(CDicSet& set, int slot, tagSRCHPAC* search, DWORD& flags, bool merged,
                     bool startAtEnd) {
  CDicFile* dic = set.GetDic(slot);
  DicState& state = m_aState[slot];
  DWORD progress = state.dwProgress;
  int status = 0;
  if (!dic->GetListRecord(search, flags, &progress, status)) return 0;
  if (status == -1) {
    const tagSEARCH* range = search->pSearch;
    // An ended dictionary is parked at the edge of the range it ran towards: the upper one, or the
    // lower one when startAtEnd is set.
    KeyCopy(state.abyKey, startAtEnd ? range->pYomiFrom : range->pYomiTo);
    state.nStatus = -1;
    state.bLoaded = 0;
    return 1;
  }
  state.dwProgress = progress;
  state.nStatus = status;
  if (status == 0) {
    KeyCopy(state.abyKey, dic->GetListYomi());
    state.bLoaded = 1;
    return 1;
  }
  state.bLoaded = 0;
  if (merged && m_abSelected[slot]) {
    // A dictionary of a merged step that stopped at a block boundary waits
    // at that block's first reading.
    BYTE first[kBlockKeyBufferSize] = {};
    const int block = dic->GetBlockInfo().GetBlockNo(dic->GetListYomi());
    if (block >= 0) dic->GetBlockInfo().GetBlockIndex(static_cast<DWORD>(block), first);
    KeyCopy(state.abyKey, first[0] != 0 ? first : dic->GetListYomi());
  } else {
    KeyCopy(state.abyKey, dic->GetListYomi());
  }
  return 1;
}

// The winner is the first dictionary that loses to no other. Loaded keys b, a, a give the second
// slot as winner; the third joins it, so the result is 1 and m_nCurrent is -1. With b, a, c the
// winner stands alone, the result is 0 and m_nCurrent is its slot.
int CDicSetList::CompareYomi(CDicSet& set, int descending, int* loaded) {
  for (int& selected : m_abSelected) selected = 0;
  int winner = -1;
  for (int i = 0; i < kDicSlotCount && winner < 0; ++i) {
    if (!IsDicFileAvailable(set, i) || Ended(i)) continue;
    bool loses = false;
    for (int j = 0; j < kDicSlotCount && !loses; ++j) {
      if (j == i || !IsDicFileAvailable(set, j) || Ended(j)) continue;
      const DicState& a = m_aState[i];
      const DicState& b = m_aState[j];
      if (!descending) {
        const int c = Cmp(a.abyKey, b.abyKey);
        // On equal keys the dictionary without a record goes first. It may still reach a record of
        // that same reading, which has to be merged with the one already loaded.
        loses = c > 0 || (c == 0 && a.bLoaded && !b.bLoaded);
      } else {
        const int c = Cmp(set.GetDic(i)->GetListYomi(), set.GetDic(j)->GetListYomi());
        loses = c < 0 || (c == 0 && !a.bLoaded && b.bLoaded);
      }
    }
    if (!loses) winner = i;
  }
  if (winner < 0) {
    m_nCurrent = -1;
    if (loaded != nullptr) *loaded = 0;
    return 0;
  }
  const DicState& w = m_aState[winner];
  bool joined = false;
  for (int k = 0; k < kDicSlotCount; ++k) {
    if (k == winner || !IsDicFileAvailable(set, k) || Ended(k)) continue;
    // Only dictionaries in the same state join: one with a record and one still waiting at a
    // boundary cannot be listed together.
    if (Cmp(m_aState[k].abyKey, w.abyKey) == 0 && m_aState[k].bLoaded == w.bLoaded) {
      m_abSelected[k] = 1;
      joined = true;
    }
  }
  m_abSelected[winner] = 1;
  if (loaded != nullptr) *loaded = w.bLoaded;
  m_nCurrent = joined ? -1 : winner;
  return joined ? 1 : 0;
}

// Builds the merged list for the current reading. The words are first collected from the set's
// line-up by part of speech, then filtered by kind and comments.
int CDicSetList::MakeListImage(CDicSet& set, const BYTE* posFilter, DWORD& flags, DWORD* count,
                               const CDicProperty& props, int&, int includeDeleted) {
  int first = -1;
  for (int slot = 0; slot < kDicSlotCount && first < 0; ++slot)
    if (m_abSelected[slot]) first = slot;
  if (first < 0 || posFilter == nullptr) {
    dSetLastError(DICERR_BAD_ARGUMENT);
    return 0;
  }
  BYTE reading[kListKeySize];
  // Any selected slot would do, since CompareYomi selects only dictionaries with equal keys.
  KeyCopy(reading, m_aState[first].abyKey);
  set.ClearLineup();
  if (!set.GetCont(reading, props, 0, 1)) return 0;
  if (m_pList == nullptr) {
    m_pList = new (std::nothrow) CListTango;
    if (m_pList == nullptr) {
      dSetLastError(DICERR_NO_MEMORY);
      return 0;
    }
  } else {
    m_pList->Init();
  }
  m_pList->SetKey(reading);
  tagHYOKIMODE mode = props.GetHyokiMode();
  if (mode.dwOkuri == 3) mode.dwOkuri = 0;
  const bool withCat = (flags & LISTF_CAT) != 0;
  BYTE catData[kListCatBuffer];
  tagCATGET cat{catData, kListCatBuffer, 0, 0};
  CLineupKohoEx& lineup = set.GetLineup();
  CTangoInfoEdit merged(kDicVersionStandard);

  for (DWORD i = 0; i < lineup.GetCount(); i = set.NextGroup(i)) {
    const bool deleted = set.GroupDeleted(i) != 0;
    if (deleted && !includeDeleted) continue;
    const DWORD entry = lineup.GetEntry(i);
    const CTangoInfoEdit* word;
    // A chained entry stands for a word with several entries, whose data must be merged first. A
    // single one is read straight from its record.
    if (entry & kLineupChain) {
      if (!set.GetMergeTango(merged, i, 0, nullptr, 1, g_bSysTangoInaccessible)) return 0;
      word = &merged;
    } else {
      word = set.KeyWord(static_cast<WORD>(entry & kKeyMask));
      if (word == nullptr) continue;
    }
    const CDicHinsiCoreIF* hinsi = word->GetHinsi();
    if (word->IsAppendTango() || hinsi == nullptr || hinsi->IsInvisible() ||
        (g_bSysTangoInaccessible && word->GetTangoKind() == 1) ||
        (withCat && !(word->GetAttachFlag() & TANGO_A_CAT_USER)))
      continue;
    if (withCat) {
      // Co-occurrence data go out in a buffer of 4,096 bytes: a word whose
      // data are larger cannot be listed with them.
      const CCatInfo& info = word->GetCatInfo();
      // The sum is taken in 64 bits, so two large lengths cannot wrap round and pass the test.
      if (static_cast<ULONGLONG>(info.GetSysLen()) + info.GetUserLen() > kListCatBuffer) continue;
      // The same structure serves each word, so the lengths of the word before must be cleared.
      cat.dwSysLen = cat.dwUserLen = 0;
      word->GetInfo(nullptr, &cat);
    }
    WCHAR notation[kMaxHyokiUnits + 1];
    DWORD variant = 0;
    word->GetHyoki(reading, notation, mode, nullptr, variant);
    const int loose = includeDeleted ? 0 : 1;
    // The count and the numbers read in the loop must use the same loose value, or k would run
    // over a different set.
    const int parts = hinsi->GetHinsiCtr(loose);
    tagKGRINF kgr{};
    const bool withKugiri = (word->GetAttachFlag() & TANGO_A_KUGIRI) && word->GetKugiriInfo();
    if (withKugiri) word->GetKugiriInfo()->GetKugiriInfo(&kgr);
    const bool fromUser = CDicSet::KeySlot(static_cast<WORD>(entry & kKeyMask)) == kDicSlotUser;
    for (int k = 0; k < parts; ++k) {
      const int code = hinsi->GetHinsiNo(static_cast<DWORD>(k), loose);
      // Codes start at 1 and the filter at 0: code 1 is answered by posFilter[0]. The filter must
      // therefore have kHinsiCount entries.
      if (code < 1 || code > kHinsiCount || posFilter[code - 1] == 0) continue;
      const DWORD cmntCode = parts == 1 ? 0 : static_cast<DWORD>(code);
      DWORD wordFlags = 0;
      if (word->IsCmntInfoExist(cmntCode, 1)) wordFlags |= LIST_F_USER_CMNT;
      if (word->IsSysCmntInfoExist(cmntCode)) wordFlags |= LIST_F_SYS_CMNT;
      if (withKugiri) wordFlags |= LIST_F_KUGIRI;
      // The mark is set when the whole group is deleted, or just this part of speech of the word.
      const int value = deleted || hinsi->IsDeleted(static_cast<DWORD>(code)) ? 1 : 0;
      tagTANGO listed{reading, notation, static_cast<DWORD>(code),
                      static_cast<DWORD>(word->GetTangoKind())};
      if (!m_pList->Add(&listed, withKugiri ? &kgr : nullptr, withCat ? &cat : nullptr, wordFlags,
                        (flags & LISTF_KIND2_FRONT) ? 1 : 0, fromUser ? 1 : 0, value))
        return 0;
    }
  }

  // Words of kinds not asked for, and without comments when only those are
  // asked for, leave the list.
  BYTE yomi[kListYomiRoom];
  WCHAR notation[kMaxHyokiUnits + 1];
  for (DWORD n = 0;;) {
    tagTANGO listed{yomi, notation, 0, 0};
    DWORD wordFlags = 0;
    if (!m_pList->GetAt(n, &listed, nullptr, wordFlags, nullptr)) break;
    // The position moves on only when a word stays. After a deletion the next word takes the same
    // position: if B is removed from A, B, C at position 1, C is tested there next.
    const bool keep = (listed.dwKind & flags & LISTF_KINDS) != 0 &&
                      (!(flags & LISTF_CMNT_ONLY) || (wordFlags & LIST_F_USER_CMNT));
    if (keep)
      ++n;
    else
      m_pList->Delete(&listed);
  }
  // Counted after the filter, so the caller gets the number of words that can really be read.
  if (count != nullptr) *count = m_pList->GetCount();
  m_dwCursor = 0;
  return 1;
}

int CDicSetList::FirstWord(CDicSet& set, tagTANGO* word, DWORD& flags, int& status, tagKGRINF* kgr,
                           tagCATGET* cat, int* value) {
  const bool withCat = (flags & LISTF_CAT) != 0;
  // The sign of m_nCurrent decides which list is read, so it must not change between building a
  // list and reading it.
  if (m_nCurrent < 0)
    return withCat ? GetListKyoki(word, cat, status, value)
                   : GetListTango(word, kgr, flags, status, value);
  CDicFile* dic = set.GetDic(m_nCurrent);
  return withCat ? dic->GetListKyoki(word, cat, status, value)
                 : dic->GetListTango(word, kgr, flags, status, value);
}

// Asks each available dictionary for its first position, then lists the reading that comes first.
// If the leading dictionary has no record loaded, no list is built and status 1 asks for a further
// GetList.
int CDicSetList::GetListStart(CDicSet& set, tagSRCHPAC* search, tagTANGO* word, DWORD& flags,
                              DWORD* count, DWORD* progress, const CDicProperty& props, int& status,
                              tagKGRINF* kgr, tagCATGET* cat, int* value) {
  if (value != nullptr) *value = 0;
  for (int slot = 0; slot < kDicSlotCount; ++slot)
    if (IsDicFileAvailable(set, slot) && !Ask(set, slot, search, flags, false, false)) return 0;
  if (CheckSearchingEnd(set)) {
    SelectAll(set);
    status = -1;
    if (progress != nullptr) *progress = 100;
    return 1;
  }
  int loaded = 0;
  const int merged = CompareYomi(set, (flags & LISTF_DESCENDING) ? 1 : 0, &loaded);
  if (merged && loaded) {
    if (!MakeListImage(set, search->pHinsi, flags, count, props, status, search->bDeleted))
      return 0;
    return FirstWord(set, word, flags, status, kgr, cat, value);
  }
  if (!merged && m_nCurrent >= 0 && loaded) {
    CDicFile* dic = set.GetDic(m_nCurrent);
    if (!dic->MakeListImage(search->pHinsi, flags, count, props.GetHyokiMode(), status, 1,
                            search->bDeleted))
      return 0;
    return FirstWord(set, word, flags, status, kgr, cat, value);
  }
  status = 1;
  if (progress != nullptr) *progress = 0;
  return 1;
}

int CDicSetList::GetList(CDicSet& set, tagSRCHPAC* search, tagTANGO* word, DWORD& flags,
                         DWORD* count, DWORD* progress, const CDicProperty& props, int& status,
                         tagKGRINF* kgr, tagCATGET* cat, int* value) {
  if (value != nullptr) *value = 0;
  const bool descending = (flags & LISTF_DESCENDING) != 0;
  const bool mergedStep = m_nCurrent < 0;
  // Each dictionary moves on from where its own walk stands: one that
  // stopped at a block boundary starts again at that block's first reading
  // (and the search record's phase then stays 1), one that stopped at a
  // record goes on to the next record, whatever value the caller's phase
  // for moving on has (a file asked to start again at a record would
  // answer the same record for ever).
  const DWORD callerMode = search->dwMode;
  bool restarted = false;
  auto ask = [&](int slot, bool moveReading) {
    DicState& state = m_aState[slot];
    const bool edge = state.nStatus == LIST_STATUS_BLOCK_EDGE;
    restarted = restarted || edge;
    search->dwMode = edge ? SRCHPAC_MODE_RESTART : SRCHPAC_MODE_RECORD;
    tagSEARCH* range = search->pSearch;
    unsigned char* saved = range->pYomiNow;
    if (moveReading && saved != nullptr) {
      const int c = Cmp(saved, state.abyKey);
      // A dictionary that is already past the caller's position continues from its own key.
      // Ascending, with the caller at "ab" and the dictionary at "ad", it goes on from "ad"; with
      // the caller at "ae" it uses "ae".
      if ((!descending && c < 0) || (descending && c > 0)) range->pYomiNow = state.abyKey;
    }
    const int done = Ask(set, slot, search, flags, mergedStep, descending);
    // The search record belongs to the caller, so the pointer into this object's state must not
    // stay in it.
    range->pYomiNow = saved;
    search->dwMode = restarted ? SRCHPAC_MODE_RESTART : callerMode;
    return done;
  };
  if (mergedStep) {
    // Dictionaries that were not selected stand at a later reading in the walk and have to wait
    // there; moving them would skip their record.
    for (int slot = 0; slot < kDicSlotCount; ++slot)
      if (m_abSelected[slot] && IsDicFileAvailable(set, slot) && !ask(slot, !Ended(slot))) return 0;
  } else if (!ask(m_nCurrent, true)) {
    return 0;
  }
  if (CheckSearchingEnd(set)) {
    SelectAll(set);
    status = -1;
    if (progress != nullptr) *progress = 100;
    return 1;
  }
  int loaded = 0;
  const int merged = CompareYomi(set, descending ? 1 : 0, &loaded);
  if (merged && loaded) {
    DWORD words = 0;
    if (!MakeListImage(set, search->pHinsi, flags, &words, props, status, search->bDeleted))
      return 0;
    if (count != nullptr) *count = words;
    // The filters can empty a reading completely. Status 1 then sends the caller on to the next
    // step, where status 0 would promise a word.
    if (words == 0) {
      status = 1;
      return 1;
    }
    return FirstWord(set, word, flags, status, kgr, cat, value);
  }
  if (!merged && m_nCurrent >= 0 && loaded) {
    CDicFile* dic = set.GetDic(m_nCurrent);
    int found = 0;
    DWORD words = 0;
    // The dictionary's record is looked up again by its stored key before the list is built from
    // it.
    if (!dic->GetCont(m_aState[m_nCurrent].abyKey, found, 1) ||
        !dic->MakeListImage(search->pHinsi, flags, &words, props.GetHyokiMode(), status, 1,
                            search->bDeleted))
      return 0;
    if (count != nullptr) *count = words;
    if (words == 0) {
      status = 1;
      return 1;
    }
    return FirstWord(set, word, flags, status, kgr, cat, value);
  }
  status = 1;
  return 1;
}

// Reads from the list of the last step and moves no dictionary.
int CDicSetList::GetListOnly(CDicSet& set, tagTANGO* word, DWORD& flags, DWORD*, int& status,
                             tagKGRINF* kgr, tagCATGET* cat, int* value) {
  if (value != nullptr) *value = 0;
  return FirstWord(set, word, flags, status, kgr, cat, value) ? 1 : 0;
}

int CDicSetList::GetListTango(tagTANGO* word, tagKGRINF* kgr, DWORD& flags, int& status,
                              int* value) {
  if (m_pList != nullptr && m_pList->GetAt(m_dwCursor, word, kgr, flags, value)) {
    // Reading a merged word also moves the cursor on, so repeated calls deliver one word after
    // another. GetListKyoki leaves the cursor alone and needs NextTango in between.
    ++m_dwCursor;
    status = 0;
  } else {
    status = 2;
  }
  return 1;
}

int CDicSetList::GetListKyoki(tagTANGO* word, tagCATGET* cat, int& status, int* value) {
  status = m_pList != nullptr && m_pList->GetAt(m_dwCursor, word, cat, value) ? 0 : 2;
  return 1;
}

void CDicSetList::NextTango(CDicSet& set) {
  if (m_nCurrent < 0)
    ++m_dwCursor;
  else if (set.GetDic(m_nCurrent) != nullptr)
    set.GetDic(m_nCurrent)->SetListCursor(set.GetDic(m_nCurrent)->GetListCursor() + 1);
}

// Averages the progress of the dictionaries taking part, rounded down: 50 and 25 give 37. With
// none taking part the search counts as complete.
DWORD CDicSetList::GetPercent(CDicSet& set) const {
  const int last = set.IsNoUserDic() ? kDicSlotSystem - 1 : kDicSlotUser;
  DWORD sum = 0, taking = 0;
  for (int slot = 0; slot <= last; ++slot) {
    if (!IsDicFileAvailable(set, slot)) continue;
    sum += m_aState[slot].dwProgress;
    ++taking;
  }
  return taking != 0 ? sum / taking : 100;
}
