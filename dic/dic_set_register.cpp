// CDicSet: registration, merging, deletion and change of words, and the
// automatic registration through the temporary store. Every change goes
// to the user dictionary; a change to a system word is made on a user copy
// of it in the user record of the same reading.
#include <cstring>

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
#include "dic/tmp_auto_index.h"

namespace {

// The word kind of a request, without its automatic kind.
DWORD KindOf(const tagTANGO* word) { return word->dwKind & 0xFFFF; }

// A segmentation with reading length 0 counts as none, so it does not overwrite what a word
// already has.
bool HasKugiri(const tagKGRINF* kgr) { return kgr != nullptr && kgr->byYomiLen != 0; }

int HinsiCount(const CTangoInfoEdit& word, int loose) {
  const CDicHinsiCoreIF* hinsi = word.GetHinsi();
  return hinsi != nullptr ? hinsi->GetHinsiCtr(loose) : 0;
}

}  // namespace

// The flag is set only after mode, check and open have all succeeded, so a failed attempt is tried
// again in full by the next call.
int CDicSet::OpenForLearning() {
  if (m_bLrnOpen) return 1;
  if (!SetDicOpenMode(kDicOpenReadWrite) || !CheckDic() || !Open(0, true)) return 0;
  m_bLrnOpen = 1;
  return 1;
}

int CDicSet::WriteUserRecord(const unsigned char* reading) {
  CDicFileUser* user = UserDic();
  if (user == nullptr) {
    dSetLastError(DICERR_NO_USER_DIC);
    return 0;
  }
  if (!user->WriteRecord(reading)) {
    // The record in memory now holds edits that were not written, so it and the line-up are
    // dropped. The error is saved around this so that the caller sees the cause of the failed
    // write.
    DWORD error = dGetLastError();
    Record(kDicSlotUser).Init();
    ClearLineup();
    dSetLastError(error);
    return 0;
  }
  return 1;
}

// Gives up edits made in memory before any write. The caller sets its error first; it is kept
// across the clean-up, and the constant 0 can be returned directly.
int CDicSet::DropUserEdit() {
  const DWORD error = dGetLastError();
  if (m_apDic[kDicSlotUser] != nullptr) Record(kDicSlotUser).Init();
  ClearLineup();
  dSetLastError(error);
  return 0;
}

// Fills out from the word at key after clearing it, so whatever the caller had put into out is
// lost. The variant is stored only with okurigana mode 3 and a non-zero number.
int CDicSet::GetAppendTango(CTangoInfoEdit& out, WORD key, DWORD okuriMode, DWORD variant) {
  const CTangoInfoEdit* word = KeyWord(key);
  if (word == nullptr) {
    dSetLastError(DICERR_NOT_FOUND);
    return 0;
  }
  out.Init();
  if (!out.MakeAppendTango(*word)) return 0;
  if (okuriMode == 3 && variant != 0) out.SetOkuriNarabi(static_cast<BYTE>(variant));
  return 1;
}

// Answers the first part of speech of the data, or 9 when there is none or it cannot be taken
// over.
int CDicSet::GetHinsiNo(const BYTE* hinsiAnl) {
  CDicHinsiCore hinsi;
  if (hinsiAnl == nullptr || !hinsi.SetHinsiAnl(hinsiAnl)) return 9;
  return hinsi.GetHinsiNo(0, 0);
}

int CDicSet::GetAutoKind(const BYTE* hinsiAnl) {
  CDicHinsiCore hinsi;
  if (hinsiAnl == nullptr || !hinsi.SetHinsiAnl(hinsiAnl)) return 0;
  return hinsi.GetAutoKind();
}

// Marks user word w deleted for a request: one part of speech of a word
// with several, else the whole word (its per-part marks cleared first when
// asked and the request names none).
int CDicSet::MarkDeleted(WORD w, const tagTANGO* request, bool clearFirst) {
  CDicContEdit& cont = Record(kDicSlotUser).GetCont();
  const CTangoInfoEdit* word = cont.GetTango(w);
  if (word == nullptr) return 0;
  const int parts = HinsiCount(*word, 0);
  if (request->dwHinsi == kAnyHinsi) {
    if (clearFirst && parts >= 2) cont.SetUndelAllHinsi(w);
    return cont.SetDelete(w);
  }
  // Only a word with several parts can lose one and live on; with a single part the deletion
  // covers the word.
  if (parts > 1) return cont.SetDelHinsi(w, request->dwHinsi);
  return cont.SetDelete(w);
}

// The new word's position is the count before it is added: with 4 words it becomes 4. behind keeps
// it at that place in the candidate order, otherwise it goes first. A failure may come after the
// word was added, so the caller has to drop the edit.
int CDicSet::AddUserCopy(WORD key, int behind, WORD& position) {
  CDicRecord& record = Record(kDicSlotUser);
  position = record.GetCont().GetTangoCount();
  if (position >= kUserRecordMax) {
    dSetLastError(DICERR_RECORD_FULL);
    return 0;
  }
  CTangoInfoEdit word(UserDic()->GetVersion());
  if (!GetAppendTango(word, key, 0, 0) || !record.SetTangoInfo(word)) return 0;
  return record.SetLineupInfo(position, 0, behind ? position : 0);
}

int CDicSet::AppendWord(const tagTANGO* word, const CDicProperty& props, DWORD classValue,
                        const BYTE* hinsiAnl, const tagKGRINF* kgr, int autoLrn, int deleted,
                        CDicHinsiCoreIF* hinsiOut) {
  return RegisterInUser(word, props, classValue, hinsiAnl, kgr, autoLrn, deleted, hinsiOut, false,
                        0);
}

int CDicSet::MergeWord(const tagTANGO* word, const CDicProperty& props, DWORD classValue,
                       const BYTE* hinsiAnl, const tagKGRINF* kgr, int mergeMode, int deleted) {
  return RegisterInUser(word, props, classValue, hinsiAnl, kgr, 0, deleted, nullptr, true,
                        mergeMode);
}

// Finds out whether the request means a word that is already known. A new word goes to the user
// dictionary as it is; a known system word gets a user copy, and a known user word is changed in
// place. The last two edit the loaded record, which is then written once.
int CDicSet::RegisterInUser(const tagTANGO* word, const CDicProperty& props, DWORD classValue,
                            const BYTE* hinsiAnl, const tagKGRINF* kgr, int autoLrn, int deleted,
                            CDicHinsiCoreIF* hinsiOut, bool merge, int mergeMode) {
  if (word == nullptr || word->pYomi == nullptr || word->pwzHyoki == nullptr) {
    dSetLastError(DICERR_BAD_ARGUMENT);
    return 0;
  }
  if (!CheckKey(word->pYomi) || !CheckWord(word->pwzHyoki)) return 0;
  CDicFileUser* user = UserDic();
  if (user == nullptr) {
    dSetLastError(DICERR_NO_USER_DIC);
    return 0;
  }
  // Loaded with reset, because the decisions below and the positions edited must fit the record as
  // it is now.
  if (!GetCont(word->pYomi, props, 0, 1)) return 0;
  const tagHYOKIMODE& mode = props.GetHyokiMode();
  CTangoInfoEdit work(user->GetVersion());
  if (!work.SetTangoInfo(word)) return 0;
  if (autoLrn) work.SetAutoLrn();
  if (hinsiAnl != nullptr) work.SetHinsiAnl(hinsiAnl);
  // Stamp only on registration, and for a merge of a user word (kind 2).
  const bool stamp = !merge || KindOf(word) == TANGO_KIND_USER;

  // The way for a word with no entry to build on. The line-up is cleared whether or not the call
  // succeeded, as it may no longer match the record.
  auto toUser = [&](DWORD cls) {
    if (HasKugiri(kgr)) work.SetKugiriInfo(kgr);
    int done = merge ? user->MergeWord(word->pYomi, work, mode, cls, mergeMode, deleted)
                     : user->AppendWord(word->pYomi, work, mode, cls, deleted);
    ClearLineup();
    return done;
  };
  if (!AnyHit()) return toUser(0);

  // Which entry the request means: a visible word matching the request, or
  // the learning target of the same word in the records.
  DWORD index = 0;
  WORD target = 0xFFFF;
  // This search skips deleted entries, and a hit that is invisible is not taken. Such words are
  // reached through the learning target below, which lets a registration bring them back.
  if (SearchSameTango(word, mode, index, 1)) {
    const WORD key = static_cast<WORD>(m_Lineup.GetEntry(index) & kKeyMask);
    const CTangoInfoEdit* found = KeyWord(key);
    if (found != nullptr && (found->GetHinsi() == nullptr || !found->GetHinsi()->IsInvisible()))
      target = key;
  }
  // The search starts at the first position of slot 0 and includes the user dictionary.
  WORD sameKey = MakeKey(0, 0);
  const int same = SearchSameTango(word->pYomi, work, mode, sameKey, 1);
  if (target == 0xFFFF) {
    if (same < 0) return toUser(classValue);
    WORD head = m_Lineup.GetLrnTgt(sameKey);
    if (head == 0xFFFF) return toUser(classValue);
    target = static_cast<WORD>(head & kKeyMask);
  }
  const int targetIndex = m_Lineup.GetIndex(target);
  const CTangoInfoEdit* targetWord = KeyWord(target);
  if (targetIndex < 0 || targetWord == nullptr) {
    dSetLastError(DICERR_NOT_FOUND);
    return 0;
  }
  // The state is read here, before the edits below revive the word or lift its marks; the kind
  // change and the return value depend on how it was.
  const DWORD targetEntry = m_Lineup.GetEntry(static_cast<DWORD>(targetIndex));
  const bool targetDeleted = (targetEntry & kLineupFlag) != 0;
  // A user copy with nothing chained behind it, so no other entry of the group follows it in the
  // line-up.
  const bool loneHidden = targetWord->IsAppendTango() && !(targetEntry & kLineupChain);
  bool invisible = false;

  CDicRecord& record = Record(kDicSlotUser);
  CDicContEdit& cont = record.GetCont();
  if (KeySlot(target) != kDicSlotUser) {
    // A user copy of the system word, first in the candidate order.
    if (cont.GetTangoCount() >= kUserRecordMax) {
      dSetLastError(DICERR_RECORD_FULL);
      return 0;
    }
    // This replaces the request's data in work by the copy of the system word, which is why the
    // segmentation has to be set again below.
    if (!GetAppendTango(work, target, 0, 0)) return 0;
    const CDicHinsiCoreIF* hinsi = work.GetHinsi();
    if (hinsi != nullptr && hinsi->IsRensetsu()) work.UpdateRensetsu(nullptr, word->dwHinsi);
    // Visibility is read before UnsetInvisible changes it, since the answer to the caller depends
    // on it.
    if (hinsi != nullptr && (hinsi->IsInvisible() || hinsi->IsColloquial())) {
      invisible = hinsi->IsInvisible() != 0;
      work.UnsetInvisible();
      work.ChgTangoKind(word->dwKind);
    }
    if (HasKugiri(kgr)) work.SetKugiriInfo(kgr);
    // The count before the addition is the position of the copy, used for order, stamp and
    // deletion mark alike.
    const WORD n = cont.GetTangoCount();
    if (!record.SetTangoInfo(work) || !record.SetLineupInfo(n, 0, 0)) return DropUserEdit();
    if (stamp) user->ChgTimeInfo(n);
    // The mark is put on the copy. When the line-up is next built, the deleted copy hides the
    // system word grouped with it.
    if (deleted) MarkDeleted(n, word, false);
    const CTangoInfoEdit* stored = cont.GetTango(n);
    if (hinsiOut != nullptr && stored != nullptr && stored->GetHinsi() != nullptr &&
        stored->GetHinsi()->GetLen() != 0)
      hinsiOut->Copy(stored->GetHinsi());
  } else {
    const WORD w = KeyPos(target);
    const CDicHinsiCoreIF* hinsi = targetWord->GetHinsi();
    if (hinsi != nullptr && (hinsi->IsInvisible() || hinsi->IsColloquial())) {
      invisible = hinsi->IsInvisible() != 0;
      cont.UnsetInvisible(w);
    }
    // w and the user entries chained after it in its group.
    WORD group[kUserRecordMax];
    int members = 0;
    // System members are passed over but do not end the walk; it ends behind the first entry
    // without the chain bit.
    for (DWORD i = static_cast<DWORD>(targetIndex); i < m_Lineup.GetCount(); ++i) {
      const DWORD entry = m_Lineup.GetEntry(i);
      const WORD key = static_cast<WORD>(entry & kKeyMask);
      if (KeySlot(key) == kDicSlotUser && members < kUserRecordMax) group[members++] = KeyPos(key);
      if (!(entry & kLineupChain)) break;
    }
    if (!deleted) {
      for (int m = 0; m < members; ++m) {
        const WORD u = group[m];
        const CTangoInfoEdit* own = cont.GetTango(u);
        if (own == nullptr) continue;
        if (cont.IsDeleted(u)) {
          cont.SetUndelete(u, own->IsAppendTango());
          // Reviving a word with several parts must not bring back parts nobody asked for. With
          // three parts, all three are marked deleted and the requested one is cleared, so two
          // stay deleted.
          if (HinsiCount(*cont.GetTango(u), 0) > 1) {
            cont.SetDelAllHinsi(u);
            cont.SetUndelHinsi(u, word->dwHinsi);
          }
        } else if (word->dwHinsi != kAnyHinsi && cont.IsDelHinsi(u, word->dwHinsi)) {
          cont.SetUndelHinsi(u, word->dwHinsi);
        }
      }
    }
    record.SetLineupInfo(w, 0, 0);
    if (deleted) {
      // Each member is marked, since the group holds several user entries for the same word; those
      // deleted already are left as they are.
      for (int m = 0; m < members; ++m)
        if (!cont.IsDeleted(group[m])) MarkDeleted(group[m], word, false);
    }
    const CTangoInfoEdit* own = cont.GetTango(w);
    if (own != nullptr && own->GetHinsi() != nullptr && own->GetHinsi()->IsRensetsu()) {
      // The stored word is only readable here, so the change is made on a copy and put back at the
      // same position if it took effect.
      CTangoInfoEdit changed(own->GetVersion());
      if (changed.Copy(*own) && changed.UpdateRensetsu(nullptr, word->dwHinsi))
        cont.SetTangoInfo(changed, w);
    }
    if (stamp) user->ChgTimeInfo(w);
    // A word that was revived or made visible takes the kind of the request; a word that was
    // plainly there keeps its own.
    if ((targetDeleted && !cont.IsDeleted(w)) || invisible) record.ChgTangoKind(w, word->dwKind);
    if (loneHidden) record.SetLrnToAppend(w, word->dwKind);
  }
  // Only the class bits are replaced; the record's other flags stay.
  record.SetFlag(
      static_cast<BYTE>((record.GetFlag() & ~kRecordClassMask) | (classValue & kRecordClassMask)));
  if (!WriteUserRecord(word->pYomi)) return 0;
  ClearLineup();
  // The word was there already: it is learned (stamped, first) all the
  // same, and the caller hears of it unless the request changed more.
  dSetLastError(DICERR_EXISTS);
  // The record has been written even when this answers 0. A request with part-of-speech data, as
  // the automatic registration sends, gets 1 for a known word.
  return (hinsiAnl != nullptr || targetDeleted || invisible || loneHidden || deleted) ? 1 : 0;
}

// Removes the word from the temporary store and marks it in the user record. Being found in either
// place is enough for success.
int CDicSet::DeleteWord(const tagTANGO* word, const CDicProperty& props, WORD mode) {
  if (word == nullptr || word->pYomi == nullptr || word->pwzHyoki == nullptr) {
    dSetLastError(DICERR_BAD_ARGUMENT);
    return 0;
  }
  CTmpAutoIndex* store = GetTmpAutoIndex();
  // Remembered because a word held only by the store has no dictionary entry, and the search below
  // would otherwise report it as missing.
  const bool inStore = store != nullptr && store->DeleteTango(word);
  if (!GetCont(word->pYomi, props, mode, 1)) return 0;
  auto nothing = [inStore]() {
    if (inStore) return 1;
    dSetLastError(DICERR_NOT_FOUND);
    return 0;
  };
  if (!AnyHit()) return nothing();
  const tagHYOKIMODE& hyoki = props.GetHyokiMode();
  bool marked = false;
  // All matching groups are marked before the single write. The loop edits the record but not the
  // line-up, so its indexes hold throughout.
  for (DWORD i = 0; i < m_Lineup.GetCount(); i = NextGroup(i)) {
    const DWORD entry = m_Lineup.GetEntry(i);
    if (entry & kLineupFlag) continue;
    const WORD key = static_cast<WORD>(entry & kKeyMask);
    const CTangoInfoEdit* own = KeyWord(key);
    if (own == nullptr || !own->IsSameTango(word, hyoki, 1, nullptr)) continue;
    if (UserDic() == nullptr) {
      dSetLastError(DICERR_NO_USER_DIC);
      return DropUserEdit();
    }
    WORD w = KeyPos(key);
    // A system word is deleted through a user copy put last in the order. If a copy fails, the
    // marks made for earlier groups are dropped with it.
    if (KeySlot(key) != kDicSlotUser && !AddUserCopy(key, 1, w)) return DropUserEdit();
    MarkDeleted(w, word, true);
    marked = true;
  }
  if (!marked) return nothing();
  int written = WriteUserRecord(word->pYomi);
  ClearLineup();
  return written;
}

// Sets up the new word first and deletes the old one last, so a failure on the way leaves the old
// word in place.
int CDicSet::ChangeWord(const tagTANGO* from, const tagTANGO* to, const CDicProperty& props) {
  if (from == nullptr || to == nullptr || from->pYomi == nullptr || to->pYomi == nullptr ||
      from->pwzHyoki == nullptr || to->pwzHyoki == nullptr) {
    dSetLastError(DICERR_BAD_ARGUMENT);
    return 0;
  }
  CCmntInfo cmnt;
  // The comments are read before anything changes, since they hang on the old word, and are then
  // fitted to the new part of speech.
  if (!GetCmntInfo(from, cmnt, props)) return 0;
  cmnt.CheckAndDeleteCmntInfo(static_cast<WORD>(to->dwHinsi));
  const bool hasCmnt = cmnt.GetCount() != 0;

  if (dStrCompare(from->pYomi, to->pYomi) != 0) {
    // AppendWord answers 0 for a word that is already there, so a change onto an existing word of
    // the other reading stops here and the old word is kept.
    if (!AppendWord(to, props, 0, nullptr, nullptr, 0, 0, nullptr)) return 0;
    if (hasCmnt && !SetCmntInfo(to, cmnt, props)) return 0;
    return DeleteWord(from, props, 0);
  }

  CDicFileUser* user = UserDic();
  if (user == nullptr) {
    dSetLastError(DICERR_NO_USER_DIC);
    return 0;
  }
  if (!GetCont(to->pYomi, props, 0, 1)) return 0;
  if (!AnyHit()) {
    dSetLastError(DICERR_NOT_FOUND);
    return 0;
  }
  const tagHYOKIMODE& mode = props.GetHyokiMode();
  // Same reading, notation and part of speech leave the kind as the only thing to change; if that
  // is equal too, there is nothing to do.
  const bool kindOnly =
      dWStrCompare(from->pwzHyoki, to->pwzHyoki) == 0 && from->dwHinsi == to->dwHinsi;
  if (kindOnly && KindOf(from) == KindOf(to)) {
    dSetLastError(DICERR_EXISTS);
    return 0;
  }
  CDicRecord& record = Record(kDicSlotUser);
  CDicContEdit& cont = record.GetCont();
  auto newWord = [&](CTangoInfoEdit& out) {
    if (!out.SetTangoInfo(to)) return 0;
    if (hasCmnt && !out.SetCmntInfo(cmnt)) return 0;
    return 1;
  };

  DWORD index = 0;
  if (SearchSameTango(to, mode, index, 1)) {
    const WORD key = static_cast<WORD>(m_Lineup.GetEntry(index) & kKeyMask);
    const CTangoInfoEdit* found = KeyWord(key);
    if (found == nullptr) {
      dSetLastError(DICERR_NOT_FOUND);
      return 0;
    }
    const CDicHinsiCoreIF* hinsi = found->GetHinsi();
    const bool invisible = hinsi != nullptr && hinsi->IsInvisible();
    const bool colloquial = hinsi != nullptr && hinsi->IsColloquial();
    const bool several = HinsiCount(*found, 0) > 1;
    // A new notation or part of speech may not land on a visible word. A change of kind has to
    // find the word, but with another kind than the one asked for. An invisible word may be taken
    // over in both cases.
    if ((!kindOnly && !invisible) ||
        (kindOnly && !invisible && static_cast<DWORD>(found->GetTangoKind()) == KindOf(to))) {
      dSetLastError(DICERR_EXISTS);
      return 0;
    }
    if (KeySlot(key) != kDicSlotUser) {
      if (cont.GetTangoCount() >= kUserRecordMax) {
        dSetLastError(DICERR_RECORD_FULL);
        return 0;
      }
      CTangoInfoEdit copy(user->GetVersion());
      // Nothing in the record has been edited yet, so a plain return is enough; from SetTangoInfo
      // on, a failure must drop the edit.
      if (!GetAppendTango(copy, key, 0, 0)) return 0;
      if (copy.GetHinsi() != nullptr && copy.GetHinsi()->IsRensetsu())
        copy.UpdateRensetsu(nullptr, to->dwHinsi);
      if (invisible || colloquial) copy.UnsetInvisible();
      copy.ChgTangoKind(to->dwKind);
      if (hasCmnt) copy.SetCmntInfo(cmnt);
      const WORD n = cont.GetTangoCount();
      if (!record.SetTangoInfo(copy) || !record.SetLineupInfo(n, 0, 0)) return DropUserEdit();
      user->ChgTimeInfo(n);
    } else {
      const WORD w = KeyPos(key);
      if (invisible || colloquial) cont.UnsetInvisible(w);
      // The kind belongs to the whole word, so a word with several parts is split: with parts A
      // and B and a change to B, a new word with B goes first in the order, and B is marked
      // deleted in the old word, which keeps A.
      if (several) {
        if (cont.GetTangoCount() >= kUserRecordMax) {
          dSetLastError(DICERR_RECORD_FULL);
          // The word may have been made visible just above, so the edit is dropped here too.
          return DropUserEdit();
        }
        CTangoInfoEdit added(user->GetVersion());
        const WORD n = cont.GetTangoCount();
        if (!newWord(added) || !record.SetTangoInfo(added) || !record.SetLineupInfo(n, 0, 0))
          return DropUserEdit();
        user->ChgTimeInfo(n);
        cont.SetDelHinsi(w, to->dwHinsi);
      } else {
        record.ChgTangoKind(w, to->dwKind);
        user->ChgTimeInfo(w);
      }
      // Looked up again because the record may have been changed by the steps above.
      const CTangoInfoEdit* own = cont.GetTango(w);
      if (own != nullptr && own->GetHinsi() != nullptr && own->GetHinsi()->IsRensetsu()) {
        CTangoInfoEdit changed(own->GetVersion());
        if (changed.Copy(*own) && changed.UpdateRensetsu(nullptr, to->dwHinsi))
          cont.SetTangoInfo(changed, w);
      }
    }
    if (!WriteUserRecord(to->pYomi)) return 0;
    ClearLineup();
    // With only the kind changed, from and to name the same word; going on to DeleteWord would
    // delete what was just written.
    if (kindOnly) return 1;
  } else {
    // No visible word matches the new form, so it is added directly, with its comments, and the
    // old one is deleted afterwards.
    CTangoInfoEdit added(user->GetVersion());
    if (!newWord(added)) return 0;
    int done = user->AppendWord(to->pYomi, added, mode, 0, 0);
    ClearLineup();
    if (!done) return 0;
  }
  // DeleteWord loads the reading again with reset, so it sees the record as just written.
  return DeleteWord(from, props, 0);
}

// --- Automatic registration -------------------------------------------------

int CDicSet::AppendWordAuto(tagDICGET* get, const CDicProperty& props, DWORD autoMode,
                            const tagKGRINF* kgr) {
  if (get == nullptr || get->pYomi == nullptr || get->pwzHyoki == nullptr) {
    dSetLastError(DICERR_BAD_ARGUMENT);
    return 0;
  }
  if (!OpenForLearning()) return 0;
  // A word the checks refuse is not registered, silently.
  const DWORD saved = dGetLastError();
  if (!CheckKey(get->pYomi) || !CheckWord(get->pwzHyoki)) {
    dSetLastError(saved);
    return 1;
  }
  CTmpAutoIndex* store = GetTmpAutoIndex();
  // The old entry is removed first, so the store holds the word once, with a fresh time stamp when
  // the user dictionary can give one. store must not be null; both callers test it.
  auto keep = [&]() {
    tagTANGO word{get->pYomi, get->pwzHyoki, get->dwHinsiNo, 0};
    store->DeleteTango(&word);
    DWORD stamp = 0;
    CDicFileUser* user = UserDic();
    if (user != nullptr && user->IncTimeInfo(stamp)) get->dwTimeInfo = stamp;
    return store->LrnTangoAuto(get, kgr);
  };
  // The automatic kind goes into the upper 16 bits of dwKind: a kind of 2 adds 0x20000 to
  // TANGO_KIND_AUTO. KindOf strips it again.
  auto registerNow = [&]() {
    tagTANGO word{get->pYomi, get->pwzHyoki, static_cast<DWORD>(GetHinsiNo(get->pHinsi)),
                  static_cast<DWORD>(GetAutoKind(get->pHinsi)) * 65536u + TANGO_KIND_AUTO};
    return AppendWord(&word, props, 0, get->pHinsi, kgr, 0, 0, nullptr);
  };
  switch (autoMode) {
    case AUTOAPPEND_AT_ONCE:
      return registerNow();
    case AUTOAPPEND_TEMPORARY:
      return store != nullptr ? keep() : 1;
    case AUTOAPPEND_SECOND_TIME: {
      if (store == nullptr) return 1;
      tagTANGO word{get->pYomi, get->pwzHyoki, get->dwHinsiNo, 0};
      // Removal succeeds only if the word was kept before. The first time it fails and the word is
      // stored; the second time it succeeds and the word moves to the user dictionary.
      if (store->DeleteTango(&word)) return registerNow();
      return keep();
    }
    default:
      return 1;
  }
}

// Learns a word chosen from the temporary store. The entry is looked up by the number in get,
// taken out, and then either stored again or registered in the user dictionary as autoMode says. A
// word the store does not have is no error.
int CDicSet::LrnAutoTangoReal(tagDICGET* get, const CDicProperty& props, DWORD autoMode) {
  if (get == nullptr || get->pYomi == nullptr || get->pwzHyoki == nullptr) {
    dSetLastError(DICERR_BAD_ARGUMENT);
    return 0;
  }
  if (!OpenForLearning()) return 0;
  CTmpAutoIndex* store = GetTmpAutoIndex();
  tagKGRINF kgr{};
  const tagKGRINF* segmentation = nullptr;
  if (store != nullptr) {
    // The lookup comes before the deletion, which needs the reading, notation and part of speech
    // in get, and it also saves the segmentation before the entry goes.
    if (!store->GetTangoByHyokiNo(get, &kgr)) return 1;
    tagTANGO word{get->pYomi, get->pwzHyoki, get->dwHinsiNo, 0};
    store->DeleteTango(&word);
    if (kgr.byYomiLen != 0) segmentation = &kgr;
  }
  switch (autoMode) {
    case AUTOAPPEND_TEMPORARY: {
      if (store == nullptr) return 1;
      DWORD stamp = 0;
      CDicFileUser* user = UserDic();
      // The new stamp marks the word as just used; without a user dictionary it keeps the time it
      // has.
      if (user != nullptr && user->IncTimeInfo(stamp)) get->dwTimeInfo = stamp;
      return store->LrnTangoAuto(get, segmentation);
    }
    case AUTOAPPEND_AT_ONCE:
    case AUTOAPPEND_SECOND_TIME: {
      tagTANGO word{get->pYomi, get->pwzHyoki, get->dwHinsiNo,
                    static_cast<DWORD>(GetAutoKind(get->pHinsi)) * 65536u + TANGO_KIND_AUTO};
      return AppendWord(&word, props, 0, get->pHinsi, segmentation, 0, 0, nullptr);
    }
    default:
      return 1;
  }
}
