// The words of a user dictionary: registration, merge and deletion, the
// learning steps that store prepared words, and dependency data. Every
// operation works on the current record and stores it (StoreCurrent).
#include <cstring>

#include "dic/dic_check.h"
#include "dic/dic_error.h"
#include "dic/dic_file_user.h"
#include "dic/dic_lib_unix.h"

namespace {

// The kind of a request's word; automatic registrations carry their
// auto-kind above it.
constexpr DWORD kKindMask = 0xFFFF;
// The record flag bits that learning sets.
constexpr BYTE kRecordFlagBits = 0x1F;

}  // namespace

// --- Registration and merge ---------------------------------------------------------

int CDicFileUser::AppendWord(const tagTANGO* word, const tagHYOKIMODE& mode,
                             const tagKGRINF* kugiri, int /*checkKoho*/, int invisible,
                             int deleted) {
  // checkKoho is dropped here: a user record is limited by kContTangoMax in AddNewUserWord, with
  // no separate candidate check as in CDicFile::AddWord.
  return AddUserWord(word, mode, kugiri, invisible, deleted, false, 0);
}

// The caller's invisible flag is dropped and 0 passed on, so a merge does not hide a word, and it
// uncovers one that was hidden or colloquial.
int CDicFileUser::MergeWord(const tagTANGO* word, const tagHYOKIMODE& mode, const tagKGRINF* kugiri,
                            int lrnToAppend, int /*invisible*/, int deleted) {
  return AddUserWord(word, mode, kugiri, 0, deleted, true, lrnToAppend);
}

// Adds the word at the end of the current record, so SearchKey must have loaded that record first.
// Nothing is written to the file and a failure may leave the record half changed: AddUserWord does
// the store or the reset.
int CDicFileUser::AddNewUserWord(const tagTANGO* word, const tagKGRINF* kugiri, int invisible,
                                 int deleted, bool merge, int lrnToAppend, bool afterLearning) {
  CDicContEdit& cont = m_Record.GetCont();
  if (cont.GetTangoCount() >= kContTangoMax) return FailWith(DICERR_RECORD_FULL);
  tagTANGO given = *word;
  // A word learned automatically comes in as a registered one when asked.
  if (merge && lrnToAppend && (given.dwKind & kKindMask) == TANGO_KIND_AUTO) {
    // Only the low 16 bits are replaced, so an auto-kind above them survives. The change is made
    // in the local copy, not in the caller's word.
    given.dwKind = (given.dwKind & ~kKindMask) | TANGO_KIND_USER;
  }
  // Read after the conversion above, so a converted automatic word counts as a user word for the
  // stamp and the position below.
  DWORD kind = given.dwKind & kKindMask;
  CTangoInfoEdit fresh(m_Record.GetKind());
  if (!fresh.SetTangoInfo(&given)) return FailWith(DICERR_BAD_ARGUMENT);
  if (kugiri != nullptr && kugiri->byYomiLen != 0 && !fresh.SetKugiriInfo(kugiri)) return 0;
  if (!m_Record.SetTangoInfo(fresh)) return 0;
  WORD at = static_cast<WORD>(cont.GetTangoCount() - 1);
  // A registration stamps every new word; a merge its user words, or, for
  // a word added after a learning entry, any word with a kind.
  bool stamp = !merge || kind == TANGO_KIND_USER || (afterLearning && kind != 0);
  if (stamp) Stamp(at);
  if (invisible) cont.SetInvisible(at);
  // Position 0 is the front of the homonym order. A merged word of another kind keeps its place at
  // the end: as the fifth word it has index 4 and gets position 4.
  DWORD position = !merge || kind == TANGO_KIND_USER ? 0 : at;
  if (!m_Record.SetLineupInfo(at, 0, position)) return 0;
  if (deleted) cont.SetDelete(at);
  return 1;
}

// Turns the learning entry at this index into a registered word in place, keeping its index. The
// caller stores or resets the record.
int CDicFileUser::ConvertLearnEntry(WORD at, const tagTANGO* word, int invisible, int deleted,
                                    bool merge) {
  CDicContEdit& cont = m_Record.GetCont();
  // Read before the conversion, which clears the mark; afterwards it could no longer be told that
  // the entry had been deleted.
  bool wasDeleted = cont.IsDeleted(at) != 0;
  if (!m_Record.SetLrnToAppend(at, TANGO_KIND_USER)) return 0;
  if (!merge || (word->dwKind & kKindMask) == TANGO_KIND_USER) Stamp(at);
  if (invisible) cont.SetInvisible(at);
  if (deleted) {
    if (!cont.IsDeleted(at)) cont.SetDelete(at);
  } else if (wasDeleted) {
    // Undeleted (the conversion did that); the learning entry's user
    // comment goes.
    cont.SetUndelete(at, 1);
  }
  return 1;
}

// Applies a request to a word that is already registered. The outcome depends on whether the word
// is deleted now and whether the request is for a deleted word; a request that would change
// nothing fails with DICERR_EXISTS unless it is an invisible one.
int CDicFileUser::UpdateRegistered(WORD at, const tagTANGO* word, int invisible, int deleted) {
  CDicContEdit& cont = m_Record.GetCont();
  DWORD kind = word->dwKind;
  DWORD pos = word->dwHinsi;
  if (invisible) cont.SetInvisible(at);
  const CTangoInfoEdit& w = *cont.GetTango(at);
  bool sameKind = static_cast<DWORD>(w.GetTangoKind()) == (kind & kKindMask);
  bool several = w.GetHinsi()->GetHinsiCtr(0) > 1;
  bool wasDeleted = cont.IsDeleted(at) != 0;
  // A merge passes no invisible flag, so it reports every word already
  // there.
  if (wasDeleted && deleted) {
    if (!invisible) return FailWith(DICERR_EXISTS);
  } else if (wasDeleted) {
    // Undeleting brings back the whole word, so with several parts of speech they are all deleted
    // again and only the requested one is restored. A deleted word with parts 10, 11 and 12 that
    // is registered as 11 ends up with 11 alone.
    cont.SetUndelete(at, 0);
    if (several) {
      cont.SetDelAllHinsi(at);
      cont.SetUndelHinsi(at, pos);
    }
    if (!sameKind) cont.ChgTangoKind(at, kind);
  } else if (deleted) {
    if (several) {
      // Only the requested part of speech goes; the word stays for its others.
      cont.SetDelHinsi(at, pos);
    } else {
      cont.SetDelete(at);
    }
  } else if (cont.IsDelHinsi(at, pos) && sameKind) {
    // The word itself is live and of the same kind, but this part of speech was deleted: it alone
    // comes back.
    cont.SetUndelHinsi(at, pos);
  } else if (!invisible) {
    return FailWith(DICERR_EXISTS);
  }
  return 1;
}

// Shared by registration and merge. A word not in the record is added; a learning entry is
// converted or split; a hidden or colloquial word is uncovered and takes the new kind; any other
// goes to UpdateRegistered. The edits are made in memory and reach the file through one
// StoreCurrent at the end, so a failure before that only needs the record reset.
int CDicFileUser::AddUserWord(const tagTANGO* word, const tagHYOKIMODE& mode,
                              const tagKGRINF* kugiri, int invisible, int deleted, bool merge,
                              int lrnToAppend) {
  if (!CheckText(word)) return 0;
  int found = SearchKey(word->pYomi, 1);
  if (found < 0) return 0;
  CDicContEdit& cont = m_Record.GetCont();
  // The error is read before ResetRecord and set again after it, so the caller sees the cause of
  // the failure whatever the reset does to the last error.
  auto fail = [this]() {
    const DicError error = DicLastError();
    ResetRecord();
    dSetLastError(error);
    return 0;
  };

  WORD at = 0;
  if (found == 0 || !cont.IsSameTangoExist(word, mode, at, 0, nullptr)) {
    if (!AddNewUserWord(word, kugiri, invisible, deleted, merge, lrnToAppend, false)) {
      return fail();
    }
    return StoreCurrent(word->pYomi);
  }

  DWORD kind = word->dwKind;
  DWORD pos = word->dwHinsi;
  const CTangoInfoEdit& w = *cont.GetTango(at);
  const CDicHinsiCoreIF* hinsi = w.GetHinsi();
  bool several = hinsi->GetHinsiCtr(0) > 1;
  int ok = 1;
  if (w.IsAppendTango()) {
    // A learning entry: the registration makes it a registered word.
    if (several) {
      // The entry covers other parts of speech too, so only the requested one is taken out of it
      // and registered as a word of its own. A registration first looks behind the entry for a
      // word that already matches and updates that; a merge skips the search and adds a new word.
      cont.SetDelHinsi(at, pos);
      WORD later = at;
      bool match = false;
      if (!merge) {
        for (WORD i = static_cast<WORD>(at + 1); i < cont.GetTangoCount() && !match; ++i) {
          if (cont.GetTango(i)->IsSameTango(word, mode, 0, nullptr)) {
            later = i;
            match = true;
          }
        }
      }
      if (!match) {
        ok = AddNewUserWord(word, kugiri, invisible, deleted, merge, lrnToAppend, true);
      } else if (cont.GetTango(later)->IsAppendTango()) {
        ok = ConvertLearnEntry(later, word, invisible, deleted, merge);
      } else {
        ok = UpdateRegistered(later, word, invisible, deleted);
      }
    } else {
      for (WORD i = static_cast<WORD>(at + 1); i < cont.GetTangoCount(); ++i) {
        if (cont.GetTango(i)->IsSameTango(word, mode, 0, nullptr)) {
          // The entry itself becomes the registered word, so the next matching word gives up this
          // part of speech and the two do not both offer it.
          cont.SetDelHinsi(i, pos);
          break;
        }
      }
      ok = ConvertLearnEntry(at, word, invisible, deleted, merge);
    }
  } else if (hinsi->IsInvisible() || hinsi->IsColloquial()) {
    // Hidden or colloquial: as the base registration, and stamped with the
    // new kind.
    bool hidden = hinsi->IsInvisible() != 0;
    bool spoken = hinsi->IsColloquial() != 0;
    bool sameKind = static_cast<DWORD>(w.GetTangoKind()) == (kind & kKindMask);
    // Hidden already and of the same kind: an invisible request has nothing to change.
    if (invisible && sameKind) {
      dSetLastError(DICERR_EXISTS);
      return fail();
    }
    if (!invisible) {
      if (hidden) cont.UnsetInvisible(at);
      if (spoken) cont.UnsetColloquial(at);
    }
    cont.ChgTangoKind(at, kind);
    if (!merge || (kind & kKindMask) == TANGO_KIND_USER) Stamp(at);
    bool wasDeleted = cont.IsDeleted(at) != 0;
    if (!deleted && wasDeleted) {
      // The 1 drops the user comment along with the deleted mark, where UpdateRegistered passes 0
      // and keeps it.
      cont.SetUndelete(at, 1);
      if (several) {
        cont.SetDelAllHinsi(at);
        cont.SetUndelHinsi(at, pos);
      }
    } else if (!deleted) {
      if (several && cont.IsDelHinsi(at, pos)) cont.SetUndelHinsi(at, pos);
    } else if (!wasDeleted) {
      if (several) {
        cont.SetDelHinsi(at, pos);
      } else {
        cont.SetDelete(at);
      }
    }
  } else {
    ok = UpdateRegistered(at, word, invisible, deleted);
  }
  if (!ok) return fail();
  return StoreCurrent(word->pYomi);
}

int CDicFileUser::DeleteWord(const tagTANGO* word, const tagHYOKIMODE& mode) {
  if (word == nullptr || word->pYomi == nullptr || word->pwzHyoki == nullptr) {
    return FailWith(DICERR_BAD_ARGUMENT);
  }
  int found = SearchKey(word->pYomi, 1);
  if (found < 0) return 0;
  if (found == 0) return FailWith(DICERR_NOT_FOUND);
  if (!m_Record.DeleteTango(word, mode)) {
    ResetRecord();
    // Whatever stopped DeleteTango, the caller gets DICERR_NOT_FOUND, the same as for a reading
    // without a record.
    return FailWith(DICERR_NOT_FOUND);
  }
  return StoreCurrent(word->pYomi);
}

// --- Learning ----------------------------------------------------------------------------

int CDicFileUser::AppendWord(const BYTE* reading, CTangoInfoEdit& word, const tagHYOKIMODE& mode,
                             DWORD flags, int deleted) {
  return LearnWord(reading, word, mode, flags, deleted, false, 0);
}

int CDicFileUser::MergeWord(const BYTE* reading, CTangoInfoEdit& word, const tagHYOKIMODE& mode,
                            DWORD flags, int lrnToAppend, int deleted) {
  return LearnWord(reading, word, mode, flags, deleted, true, lrnToAppend);
}

// Stores a prepared word: it replaces the matching word of the record or is added as a new one.
// The caller's word object is itself changed when it is stamped or its kind is converted.
int CDicFileUser::LearnWord(const BYTE* reading, CTangoInfoEdit& word, const tagHYOKIMODE& mode,
                            DWORD flags, int deleted, bool merge, int lrnToAppend) {
  if (!CheckKey(reading)) return 0;
  int found = SearchKey(reading, 1);
  if (found < 0) return 0;
  // Kept from before the conversion below, so an automatic word turned into a user word by a merge
  // still gets no stamp and, in an existing record, goes to the end.
  int kindBefore = word.GetTangoKind();
  // A set top bit, as in 0x80000000, makes the value negative and turns off the stamp, the kind
  // conversion and the record flag update.
  bool setFlags = static_cast<LONG>(flags) >= 0;
  if (setFlags) {
    if (!merge || kindBefore == TANGO_KIND_USER) {
      DWORD time = 0;
      IncTimeInfo(time);
      word.SetTimeInfo(time);
    }
    if (merge && lrnToAppend && kindBefore == TANGO_KIND_AUTO) word.ChgTangoKind(TANGO_KIND_USER);
  }
  CDicContEdit& cont = m_Record.GetCont();
  auto fail = [this]() {
    const DicError error = DicLastError();
    ResetRecord();
    dSetLastError(error);
    return 0;
  };

  WORD at = 0;
  // From the first word on; 0 (the same word) or 1 (a looser match) finds.
  if (found != 0 && cont.IsSameTangoExist(reading, word, mode, at, 0) >= 0) {
    bool wasDeleted = cont.IsDeleted(at) != 0;
    // Replaces the word at this index, deleted mark included, so the mark is checked again below
    // and brought in line with the request.
    if (!m_Record.SetTangoInfo(word, at)) return fail();
    if (deleted) {
      if (!cont.IsDeleted(at)) cont.SetDelete(at);
    } else if (wasDeleted || cont.IsDeleted(at)) {
      cont.SetUndelete(at, cont.GetTango(at)->IsAppendTango());
    }
  } else {
    // Only an existing record can be full, and a replacement above does not add to the count.
    if (found != 0 && cont.GetTangoCount() >= kContTangoMax) {
      dSetLastError(DICERR_RECORD_FULL);
      return fail();
    }
    if (!m_Record.SetTangoInfo(word)) return fail();
    at = static_cast<WORD>(cont.GetTangoCount() - 1);
    DWORD position = !merge || found == 0 || kindBefore == TANGO_KIND_USER ? 0 : at;
    if (!m_Record.SetLineupInfo(at, 0, position)) return fail();
    if (deleted) cont.SetDelete(at);
  }
  if (setFlags) {
    // The upper three bits of the record flag stay and the lower five are replaced: 0xE3 with
    // flags 0x04 gives 0xE4.
    m_Record.SetFlag(
        static_cast<BYTE>((m_Record.GetFlag() & ~kRecordFlagBits) | (flags & kRecordFlagBits)));
  }
  return StoreCurrent(reading);
}

// --- Dependency data ---------------------------------------------------------------------------

int CDicFileUser::StoreKakari(const BYTE* reading) {
  // Stored as it is: the record's dependency bit in its append info is not
  // one the words give.
  if (!WriteRecord(reading)) {
    const DicError error = DicLastError();
    ResetRecord();
    dSetLastError(error);
    return 0;
  }
  return 1;
}

// A reading without a record is not an error: nResult is 0 and the call returns 1, so callers must
// look at nResult as well.
int CDicFileUser::GetKakari(tagDICGET* request, WORD selector) {
  if (request == nullptr || request->pYomi == nullptr) return FailWith(DICERR_BAD_ARGUMENT);
  int found = 0;
  if (!GetCont(request->pYomi, found, 0)) return 0;
  request->nResult = static_cast<DWORD>(found);
  if (!found) return 1;
  return m_Record.GetKakari(request, selector);
}

// Learns only for readings that already have a record. For others it returns 1 and writes nothing.
int CDicFileUser::LrnKakari(const tagDICGET* request, WORD selector) {
  if (request == nullptr || request->pYomi == nullptr) return FailWith(DICERR_BAD_ARGUMENT);
  int found = 0;
  if (!GetCont(request->pYomi, found, 1)) return 0;
  if (!found) return 1;
  m_Record.LrnKakari(request, selector);
  return StoreKakari(request->pYomi);
}

int CDicFileUser::LrnKakari(const tagTANGO* word) {
  if (word == nullptr || word->pYomi == nullptr) return FailWith(DICERR_BAD_ARGUMENT);
  int found = 0;
  if (!GetCont(word->pYomi, found, 1)) return 0;
  if (!found) return 1;
  m_Record.LrnKakari(word);
  return StoreKakari(word->pYomi);
}
