// The operations of the utility commands on the dictionaries opened by
// handle: words, comments, co-occurrence pairs, listings and block
// maintenance.
#include <cstring>

#include "dic/dic_error.h"
#include "dic/dic_file.h"
#include "dic/dic_manager.h"
#include "dic/dic_old.h"
#include "dic/dic_set.h"

namespace {

int Bool(int result) { return result ? 1 : 0; }

// The okurigana setting that compares a word in its own order.
constexpr DWORD kOkuriOwnOrder = 3;
// Option bits of a listing: the kinds listed, and the answer bits the
// listing command hands out separately.
constexpr DWORD kListOptionMask = 0x07;
constexpr DWORD kListOldForm2 = 0x20;
// Bits 17 and 16 of the answer: after a listing that leaves 0x20001 in dwParam1, Search hands out
// 1 in lParam1 and 0 in lParam2.
constexpr int kListAnswerBit1 = 17;
constexpr int kListAnswerBit2 = 16;
// The key range of a co-occurrence walk: every reading, or from "!" on.
const unsigned char kKyokiFrom[] = "#";
const unsigned char kKyokiTo[] = {0xE5, 0};
// Written to pYomiNow when a walk starts in mode 0. As a byte "!" is 0x21 and "#" is 0x23, so the
// walk begins beneath its own lower end and no reading of the range lies before it.
const unsigned char kKyokiAll[] = "!";
// Room of the reading and notation of a word listed with its
// co-occurrence data.
constexpr size_t kListYomiSize = 36;
constexpr size_t kListHyokiUnits = 102;

// Sets a caller's range to the co-occurrence walk; mode 0 starts from the
// lowest reading. 0 when the caller's range has no room.
int KyokiRange(tagSEARCH* range, DWORD mode) {
  // pYomiNow is demanded in mode 0 alone, as only that mode writes it; in the other modes the
  // caller's position is left as it stands.
  if (range == nullptr || range->pYomiFrom == nullptr || range->pYomiTo == nullptr ||
      (mode == 0 && range->pYomiNow == nullptr))
    return FailWith(DICERR_BAD_ARGUMENT);
  // sizeof counts the terminator, so two bytes are written to each buffer. The test above sees
  // pointers, not lengths: callers have to bring that room.
  memcpy(range->pYomiFrom, kKyokiFrom, sizeof kKyokiFrom);
  memcpy(range->pYomiTo, kKyokiTo, sizeof kKyokiTo);
  if (mode == 0) memcpy(range->pYomiNow, kKyokiAll, sizeof kKyokiAll);
  return 1;
}

// Every part of speech passes.
struct AllHinsi {
  // One byte per part of speech, each set to 1. The instances below live on the stack of the
  // calling method, so a search must not hold on to them after it returns.
  BYTE bytes[kHinsiCount];
  AllHinsi() { memset(bytes, 1, sizeof bytes); }
};

}  // namespace

// --- Words -------------------------------------------------------------------------

int CDicManager::AppendWord(DWORD handle, const tagTANGO* word, const tagKGRINF* kgr,
                            LONG checkKoho, LONG autoLrn, LONG invisible, LONG deleted) {
  // Sets take the whole property object, single files just the notation mode. autoLrn goes to a
  // set alone, checkKoho and invisible to a file alone, and deleted to both. A handle has one
  // kind, so at most one branch finds a target, and a handle that is not open for writing ends in
  // DICERR_NONE.
  if (CDicSet* set = WriteTargetSet(handle))
    return Bool(set->AppendWord(word, m_Property, 0, nullptr, kgr, autoLrn, deleted, nullptr));
  if (CDicFile* file = WriteTargetFile(handle))
    return Bool(
        file->AppendWord(word, m_Property.GetHyokiMode(), kgr, checkKoho, invisible, deleted));
  return FailWith(DICERR_NONE);
}

int CDicManager::DeleteWord(DWORD handle, const tagTANGO* word) {
  if (CDicSet* set = WriteTargetSet(handle)) return Bool(set->DeleteWord(word, m_Property, 0));
  if (CDicFile* file = WriteTargetFile(handle))
    return Bool(file->DeleteWord(word, m_Property.GetHyokiMode()));
  return FailWith(DICERR_NONE);
}

int CDicManager::ChangeWord(DWORD handle, const tagTANGO* from, const tagTANGO* to) {
  if (CDicSet* set = WriteTargetSet(handle)) return Bool(set->ChangeWord(from, to, m_Property));
  if (CDicFile* file = WriteTargetFile(handle))
    return Bool(file->ChangeWord(from, to, m_Property.GetHyokiMode()));
  return FailWith(DICERR_NONE);
}

int CDicManager::MergeWord(DWORD handle, const tagTANGO* word, const tagKGRINF* kgr, LONG mergeMode,
                           LONG invisible, LONG deleted) {
  if (CDicSet* set = WriteTargetSet(handle))
    return Bool(set->MergeWord(word, m_Property, 0, nullptr, kgr, mergeMode, deleted));
  if (CDicFile* file = WriteTargetFile(handle))
    return Bool(
        file->MergeWord(word, m_Property.GetHyokiMode(), kgr, mergeMode, invisible, deleted));
  return FailWith(DICERR_NONE);
}

int CDicManager::SearchWord(DWORD handle, tagTANGO* word, BYTE* flags, DWORD* count, int,
                            LONG& state, LONG registeredOnly) {
  // Read handles are tried first, then write handles, so a word can also be looked up in a
  // dictionary opened for changing. registeredOnly reaches a single file but not a set, and the
  // unnamed int is ignored.
  CDicSet* set = ReadTargetSet(handle);
  if (set == nullptr) set = WriteTargetSet(handle);
  if (set != nullptr) return Bool(set->SearchWord(word, flags, count, 0, m_Property, state));
  CDicFile* file = ReadTargetFile(handle);
  if (file == nullptr) file = WriteTargetFile(handle);
  if (file != nullptr)
    return Bool(
        file->SearchWord(word, flags, count, 0, m_Property.GetHyokiMode(), state, registeredOnly));
  return (handle & DICHANDLE_OLD) != 0 ? 0 : 1;
}

// --- Block maintenance -------------------------------------------------------------

int CDicManager::GabCollect(DWORD handle, DWORD first, DWORD* next, LONG& state) {
  // No progress is kept in the manager: first goes in, and next and state come back from the
  // target, so a caller that works in several calls must carry them along.
  if (CDicSet* set = WriteTargetSet(handle)) return Bool(set->GabCollect(first, next, state));
  if (CDicFile* file = WriteTargetFile(handle)) return Bool(file->GabCollect(first, next, state));
  return FailWith(DICERR_NONE);
}

int CDicManager::ExtendBlock(DWORD handle, DWORD first, DWORD* next, DWORD* percent, LONG& state) {
  if (CDicSet* set = WriteTargetSet(handle))
    return Bool(set->ExtendBlock(first, next, percent, state));
  if (CDicFile* file = WriteTargetFile(handle))
    return Bool(file->ExtendBlock(first, next, percent, state));
  return FailWith(DICERR_NONE);
}

// --- Comments -------------------------------------------------------------------------

// A comment that a single file does not find under the notation mode may
// be stored under the word's own okurigana order: one more try with that
// order.
template <typename Call>
static int WithOwnOrderRetry(const tagHYOKIMODE& mode, Call call) {
  if (call(mode)) return 1;
  // DICERR_NOT_FOUND alone earns the second try; with another error a retry could hide the cause,
  // so 0 is returned with that error still set.
  if (dGetLastError() != DICERR_NOT_FOUND) return 0;
  // The change is made on a copy, so just dwOkuri differs and the manager's own setting stays as
  // it was. If the second try fails too, its error is the one the caller sees.
  tagHYOKIMODE own = mode;
  own.dwOkuri = kOkuriOwnOrder;
  return Bool(call(own));
}

int CDicManager::AppendCmnt(DWORD handle, const tagTANGO* word, const tagCMNTPAC* cmnt) {
  if (CDicSet* set = WriteTargetSet(handle)) return Bool(set->AppendCmnt(word, cmnt, m_Property));
  if (CDicFile* file = WriteTargetFile(handle)) {
    return WithOwnOrderRetry(m_Property.GetHyokiMode(), [&](const tagHYOKIMODE& mode) {
      return file->AppendCmnt(word, cmnt, mode);
    });
  }
  return FailWith(DICERR_NONE);
}

int CDicManager::DeleteCmnt(DWORD handle, const tagTANGO* word, const tagCMNTPAC* cmnt) {
  if (CDicSet* set = WriteTargetSet(handle)) return Bool(set->DeleteCmnt(word, cmnt, m_Property));
  if (CDicFile* file = WriteTargetFile(handle)) {
    return WithOwnOrderRetry(m_Property.GetHyokiMode(), [&](const tagHYOKIMODE& mode) {
      return file->DeleteCmnt(word, cmnt, mode);
    });
  }
  return FailWith(DICERR_NONE);
}

int CDicManager::MergeCmnt(DWORD handle, const tagTANGO* word, const tagCMNTPAC* cmnt) {
  if (CDicSet* set = WriteTargetSet(handle)) {
    // Unlike in AppendCmnt and DeleteCmnt, a set gets the second try as well: its MergeCmnt takes
    // a notation mode, not the property object, so the other order can be handed in.
    return WithOwnOrderRetry(m_Property.GetHyokiMode(), [&](const tagHYOKIMODE& mode) {
      return set->MergeCmnt(word, cmnt, mode);
    });
  }
  if (CDicFile* file = WriteTargetFile(handle)) {
    return WithOwnOrderRetry(m_Property.GetHyokiMode(), [&](const tagHYOKIMODE& mode) {
      return file->MergeCmnt(word, cmnt, mode);
    });
  }
  return FailWith(DICERR_NONE);
}

int CDicManager::GetCmnt(DWORD handle, tagTANGO* word, DWORD next, tagCMNTPAC* cmnt, LONG& state) {
  // The order is read set, write set, read file, write file and last the old dictionary, which
  // takes no notation mode. Since a handle has one kind, the order does not change which target is
  // found.
  CDicSet* set = ReadTargetSet(handle);
  if (set == nullptr) set = WriteTargetSet(handle);
  if (set != nullptr) return Bool(set->GetCmnt(word, next, cmnt, m_Property, state));
  CDicFile* file = ReadTargetFile(handle);
  if (file == nullptr) file = WriteTargetFile(handle);
  if (file != nullptr)
    return Bool(file->GetCmnt(word, next, cmnt, m_Property.GetHyokiMode(), state));
  if (CDicOld* old = OldTarget(handle)) return Bool(old->GetCmnt(word, next, cmnt, state));
  return FailWith(DICERR_NONE);
}

// --- Co-occurrence pairs -------------------------------------------------------------

int CDicManager::AppendUserKyoki(DWORD handle, tagTANGO* word1, tagTANGO* word2, BYTE* attr1,
                                 BYTE* attr2, LONG mode) {
  if (CDicSet* set = WriteTargetSet(handle))
    return Bool(set->AppendUserKyoki(word1, word2, attr1, attr2, mode, m_Property));
  if (CDicFile* file = WriteTargetFile(handle))
    return Bool(file->AppendUserKyoki(word1, word2, attr1, attr2, mode, m_Property.GetHyokiMode()));
  return FailWith(DICERR_NO_DICSET);
}

int CDicManager::DeleteUserKyoki(DWORD handle, tagTANGO* word1, tagTANGO* word2, BYTE* attr1,
                                 BYTE* attr2) {
  if (CDicSet* set = WriteTargetSet(handle))
    return Bool(set->DeleteUserKyoki(word1, word2, attr1, attr2, m_Property.GetHyokiMode()));
  if (CDicFile* file = WriteTargetFile(handle))
    return Bool(file->DeleteUserKyoki(word1, word2, attr1, attr2, m_Property.GetHyokiMode()));
  return FailWith(DICERR_NO_DICSET);
}

int CDicManager::SearchUserKyoki(DWORD handle, tagSEARCH* range, DWORD mode, tagTANGO* word1,
                                 tagTANGO* word2, BYTE* attr1, BYTE* attr2, DWORD* progress, int,
                                 LONG& state) {
  // The range is overwritten before the handle is looked at, so pYomiFrom and pYomiTo are changed
  // even when no target is found. Write handles are not served here.
  if (!KyokiRange(range, mode)) return 0;
  AllHinsi filter;
  tagSRCHPAC search{range, filter.bytes, mode, 0, 0};
  if (CDicSet* set = ReadTargetSet(handle))
    return Bool(
        set->SearchUserKyoki(&search, word1, word2, progress, attr1, attr2, m_Property, state));
  if (CDicFile* file = ReadTargetFile(handle))
    return Bool(file->SearchUserKyoki(&search, word1, word2, progress, attr1, attr2,
                                      m_Property.GetHyokiMode(), state));
  if (CDicOld* old = OldTarget(handle))
    return Bool(old->SearchUserKyoki(&search, word1, word2, attr1, attr2, progress, &state));
  return FailWith(DICERR_NO_DICSET);
}

int CDicManager::MergeUserKyoki(DWORD source, tagSEARCH* range, DWORD mode, DWORD target,
                                LONG userPart, DWORD* progress, int, LONG& state) {
  // One call moves at most one word's pair data from source to target. The caller repeats it until
  // state is LIST_STATUS_END; mode 0 starts the walk.
  if (!KyokiRange(range, mode)) return 0;
  // A new walk forgets the pause of an earlier one. Otherwise the pause is cleared after a
  // successful listing, so if the listing fails, the next SRCHPAC_MODE_RECORD call restarts once
  // more.
  if (mode == 0) m_dwMergeState = 0;
  // A merge paused at a block edge goes on where it stood.
  if (mode == SRCHPAC_MODE_RECORD && m_dwMergeState == kDicMergePaused) mode = SRCHPAC_MODE_RESTART;
  AllHinsi filter;
  tagSRCHPAC search{range, filter.bytes, mode, 0, 0};
  // The listing writes the word and its data into these buffers and AppendCatGet reads the same
  // ones, so they have to last through both calls.
  BYTE data[kListCatBuffer] = {};
  tagCATGET cat{data, kListCatBuffer, 0, 0};
  unsigned char yomi[kListYomiSize] = {};
  WCHAR hyoki[kListHyokiUnits] = {};
  tagTANGO word{yomi, hyoki, 0, 0};
  int listed = 0;
  if (CDicSet* set = ReadTargetSet(source)) {
    listed = set->SearchCatGet(&search, &word, &cat, progress, m_Property, state);
  } else if (CDicFile* file = ReadTargetFile(source)) {
    listed = file->SearchCatGet(&search, &word, &cat, progress, m_Property.GetHyokiMode(), state);
  } else if (CDicOld* old = OldTarget(source)) {
    listed = old->SearchCatGet(&search, &word, &cat, progress, nullptr, &state);
  } else {
    return FailWith(DICERR_NO_DICSET);
  }
  if (!listed) return 0;
  m_dwMergeState = 0;
  if (state == LIST_STATUS_END) return 1;
  if (state == LIST_STATUS_BLOCK_EDGE) m_dwMergeState = kDicMergePaused;
  // A ready word without user data has nothing to copy and falls through to the last lines. The
  // target handle is looked up just when there is something to store.
  if (state == LIST_STATUS_READY && cat.dwUserLen != 0) {
    int appended;
    if (CDicSet* set = WriteTargetSet(target)) {
      appended = set->AppendCatGet(&word, &cat, userPart, m_Property);
    } else if (CDicFile* file = WriteTargetFile(target)) {
      appended = file->AppendCatGet(&word, &cat, userPart, m_Property.GetHyokiMode());
    } else {
      return FailWith(DICERR_NO_DICSET);
    }
    // A word the target does not hold is passed over.
    return appended || dGetLastError() == DICERR_NOT_FOUND ? 1 : 0;
  }
  // Reached at a block edge and for a word without user data: nothing was stored, and the caller
  // learns it from state 1 with result 1. After an append, state stays LIST_STATUS_READY.
  state = 1;
  return 1;
}

// --- Listing ------------------------------------------------------------------------------

int CDicManager::Search(tagUTPAC* record) {
  if (record == nullptr || record->pDicSet == nullptr) return FailWith(DICERR_BAD_ARGUMENT);
  const DWORD handle = record->pDicSet->dwHandle;
  CDicSet* set = ReadTargetSet(handle);
  CDicFile* file = ReadTargetFile(handle);
  CDicOld* old = OldTarget(handle);
  if (set == nullptr && file == nullptr && old == nullptr) return FailWith(DICERR_NONE);
  const bool withDeleted = record->lParam3 == 1;
  tagSRCHPAC search{static_cast<tagSEARCH*>(record->pData1), static_cast<BYTE*>(record->pData2),
                    record->dwParam2, record->dwParam1 & kListOptionMask, withDeleted ? 1u : 0u};
  auto* kgr = static_cast<tagKGRINF*>(record->pData3);
  // dwParam1 serves both ways: its low three bits went into search as the kinds to list, and the
  // target is given the field itself and leaves its answer bits there.
  DWORD& options = record->dwParam1;
  int state = 0, extra = 0;
  int listed;
  if (set != nullptr) {
    listed = set->Search(&search, record->pTango, kgr, options, &record->dwParam3,
                         &record->dwParam4, m_Property, state, extra);
  } else if (file != nullptr) {
    listed = file->Search(&search, record->pTango, kgr, options, &record->dwParam3,
                          &record->dwParam4, m_Property.GetHyokiMode(), state, &extra);
  } else if (options & kListOldForm2) {
    // Bit 0x20 picks Search2 here; the mask keeps it out of search, as 0x27 becomes 7.
    listed = old->Search2(&search, record->pTango, kgr, &options, &record->dwParam3,
                          &record->dwParam4, &state);
  } else {
    listed = old->Search(&search, record->pTango, kgr, &options, &record->dwParam3,
                         &record->dwParam4, &state);
  }
  // Stored ahead of the failure test, so the record shows the state after a failed listing too.
  // lParam1, lParam2 and lParam4 are filled for state 0 alone; otherwise they hold what the caller
  // put there.
  record->lState = state;
  if (!listed) return 0;
  if (state != 0) return 1;
  record->lParam1 = static_cast<LONG>((options >> kListAnswerBit1) & 1);
  record->lParam2 = static_cast<LONG>((options >> kListAnswerBit2) & 1);
  record->lParam4 = withDeleted ? extra : 0;
  return 1;
}

// --- Learning through a write handle --------------------------------------------------
// These answer as the set does: 1 when the learning, the look-up or the
// relation test succeeded.

int CDicManager::LrnCat(DWORD handle, tagTANGO* word1, tagTANGO* word2, BYTE* masks) {
  // Needs a set or a list handle: a single file opened for writing is refused with DICERR_NONE, as
  // in GetTopHinsi and SearchAi.
  if (CDicSet* set = WriteTargetSet(handle)) return set->LrnCat(word1, word2, masks);
  return FailWith(DICERR_NONE);
}

int CDicManager::GetTopHinsi(DWORD handle, const unsigned char* reading, DWORD& hinsi,
                             DWORD& classValue, LONG& levelDown, LONG& state) {
  if (CDicSet* set = WriteTargetSet(handle))
    return set->GetTopHinsi(reading, hinsi, classValue, levelDown, state);
  return FailWith(DICERR_NONE);
}

int CDicManager::SearchAi(DWORD handle, tagTANGO* word1, tagTANGO* word2, BYTE* masks) {
  if (CDicSet* set = WriteTargetSet(handle)) return set->SearchAi(word1, word2, masks);
  return FailWith(DICERR_NONE);
}

int CDicManager::SortHomonym(DWORD handle, const tagHOMONYMLIST* list) {
  // The reverse of the three methods above: sorting works on a single file, so set and list
  // handles are refused.
  if (CDicFile* file = WriteTargetFile(handle)) return Bool(file->SortHomonym(list));
  return FailWith(DICERR_NONE);
}
