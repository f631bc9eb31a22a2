// Changing the words of a dictionary file: register, merge, delete and
// change words, their comments and co-occurrence pairs, and the order of
// the homonyms of a reading. Each works on the current record and stores it.
#include <cstring>
#include <new>
#include <vector>

#include "dic/dic_check.h"
#include "dic/dic_error.h"
#include "dic/dic_file.h"
#include "dic/dic_lib_unix.h"

namespace {

// The kind proper is in the low 16 bits of a request's dwKind. Mask a request before comparing it
// with a word's stored kind, or bits above these would make equal kinds differ.
constexpr DWORD kKindMask = 0xFFFF;

}  // namespace

// Returns 1 when the word must not be changed, with the last error already set, so callers can
// return 0 directly. It looks at the word's kind only; callers test IsSystemDic() first.
int CDicFile::SysTangoInaccessible(const CTangoInfoEdit& word) const {
  if (!g_bSysTangoInaccessible || word.GetTangoKind() != TANGO_KIND_SYSTEM) return 0;
  dSetLastError(DICERR_SYSTEM_TANGO_INACCESSIBLE);
  return 1;
}

// Loads the record of the reading and looks for the word from index 0. Gives 1 with the index, 0
// when the reading or the word is not there, and -1 on a failed search. After 0 the record may
// still be loaded, which DeleteWord and ChangeWord rely on.
int CDicFile::FindWord(const tagTANGO* word, const tagHYOKIMODE& mode, int loose, WORD& index) {
  index = 0;
  int found = SearchKey(word->pYomi, 1);
  if (found < 0) return -1;
  if (found == 0) return 0;
  return m_Record.GetCont().IsSameTangoExist(word, mode, index, loose, nullptr) ? 1 : 0;
}

int CDicFile::StoreCurrent(const BYTE* reading) {
  // The append info is taken from the words as they are now; without this the record would be
  // written with the info from before the edit.
  m_Record.SetAppInfo(m_Record.GetCont().GetAppInfo());
  if (!WriteRecord(reading)) {
    ResetRecord();
    return 0;
  }
  return 1;
}

// --- Append and merge -------------------------------------------------------------

int CDicFile::AddWord(const tagTANGO* word, const tagHYOKIMODE& mode, const tagKGRINF* kugiri,
                      int checkKoho, int invisible, int deleted, bool merge, int lrnToAppend) {
  // Registration and merge share this path: the word is prepared, then either added or used to
  // update the one already there, and the record is stored once at the end. Failures after the
  // record has been edited go through the fail helper, which drops the changes.
  if (!CheckText(word)) return 0;
  int found = SearchKey(word->pYomi, 1);
  if (found < 0) return 0;
  // A new word learned automatically becomes a registered one when asked.
  tagTANGO given = *word;
  if (merge && lrnToAppend && (given.dwKind & kKindMask) == TANGO_KIND_AUTO) {
    given.dwKind = TANGO_KIND_USER;
  }
  // Prepared before the record is touched, so a word that cannot be built fails with nothing to
  // undo. Separator data with a zero reading length counts as none.
  CTangoInfoEdit fresh(m_Record.GetKind());
  if (!fresh.SetTangoInfo(&given)) return FailWith(DICERR_BAD_ARGUMENT);
  if (kugiri != nullptr && kugiri->byYomiLen != 0 && !fresh.SetKugiriInfo(kugiri)) return 0;
  CDicContEdit& cont = m_Record.GetCont();
  auto fail = [this](DicError error) {
    ResetRecord();
    return FailWith(error);
  };

  WORD at = 0;
  bool colloquial = false;
  if (found == 0 || !cont.IsSameTangoExist(word, mode, at, 0, nullptr)) {
    // A new word: the first of a new record, or one more of the record.
    if (found != 0) {
      // Only an existing record can be over a limit. The candidate check is left out for merges
      // and when the caller does not ask for it.
      if (cont.GetTangoCount() >= kContTangoMax) return fail(DICERR_RECORD_FULL);
      if (!merge && checkKoho && !cont.CheckKohoMax(word->pYomi)) {
        return fail(DICERR_RECORD_FULL);
      }
    }
    // A merged user word goes in front of the words already there, at index 0; all others are
    // added behind them, so in a record that had three words the new one has index 3.
    bool front = merge && found != 0 && (given.dwKind & kKindMask) == TANGO_KIND_USER;
    int ok = front ? m_Record.InsertTangoInfo(fresh, 0) : m_Record.SetTangoInfo(fresh);
    // The argument is evaluated before the call, so the error of the failed step is kept across
    // the reset.
    if (!ok) return fail(DicLastError());
    at = front ? 0 : static_cast<WORD>(cont.GetTangoCount() - 1);
    if (invisible) cont.SetInvisible(at);
    if (deleted) cont.SetDelete(at);
  } else {
    const CTangoInfoEdit& w = *cont.GetTango(at);
    if (IsSystemDic() && SysTangoInaccessible(w)) return fail(DICERR_SYSTEM_TANGO_INACCESSIBLE);
    DWORD kind = word->dwKind;
    const CDicHinsiCoreIF* hinsi = w.GetHinsi();
    // Both states are read before the marks are cleared below, because the deletion step further
    // down and the final result still depend on what the word was.
    bool hidden = hinsi->IsInvisible() != 0;
    bool spoken = hinsi->IsColloquial() != 0;
    colloquial = spoken && !hidden;
    bool sameKind = static_cast<DWORD>(w.GetTangoKind()) == (kind & kKindMask);
    if (hidden || spoken) {
      // The word is already out of sight and of this kind, so an invisible request would change
      // nothing.
      if (invisible && sameKind) return fail(DICERR_EXISTS);
      if (!invisible) {
        if (hidden) cont.UnsetInvisible(at);
        if (spoken) cont.UnsetColloquial(at);
      }
      cont.ChgTangoKind(at, kind);
    } else if (invisible) {
      cont.SetInvisible(at);
    }
    // Several: the word has more than one part of speech, deleted ones
    // counted.
    bool several = cont.GetTango(at)->GetHinsi()->GetHinsiCtr(0) > 1;
    bool wasDeleted = cont.IsDeleted(at) != 0;
    DWORD pos = word->dwHinsi;
    // Deletes what the request names: one part of speech of several, or the word as a whole when
    // it has just one.
    auto deleteNew = [&]() {
      if (several) {
        cont.SetDelHinsi(at, pos);
      } else {
        cont.SetDelete(at);
      }
    };
    // Follows an undelete, which restores every part of speech: all are deleted again and the
    // requested one is brought back. With parts 10 and 11 and a request for 11, only 11 remains
    // live.
    auto onlyNew = [&]() {
      if (several) {
        cont.SetDelAllHinsi(at);
        cont.SetUndelHinsi(at, pos);
      }
    };
    if (hidden || spoken) {
      if (!deleted && wasDeleted) {
        cont.SetUndelete(at, 1);
        onlyNew();
      } else if (!deleted) {
        if (several && cont.IsDelHinsi(at, pos)) cont.SetUndelHinsi(at, pos);
      } else if (!wasDeleted) {
        deleteNew();
      }
    } else if (deleted && wasDeleted) {
      // The word is deleted already. An invisible request still goes on, since the hidden mark set
      // above has to be stored.
      if (!invisible) return fail(DICERR_EXISTS);
    } else if (deleted) {
      deleteNew();
    } else if (wasDeleted) {
      cont.SetUndelete(at, 0);
      onlyNew();
      if (!sameKind) cont.ChgTangoKind(at, kind);
    } else if (several && cont.IsDelHinsi(at, pos) && sameKind) {
      // A live word gets one deleted part of speech back, but only for a request of the same kind;
      // with another kind this counts as a word already there.
      cont.SetUndelHinsi(at, pos);
    } else if (!invisible) {
      return fail(DICERR_EXISTS);
    }
  }
  if (!StoreCurrent(word->pYomi)) return 0;
  // A colloquial word takes the registration but is reported as there.
  if (colloquial && !merge) return FailWith(DICERR_EXISTS);
  return 1;
}

int CDicFile::AppendWord(const tagTANGO* word, const tagHYOKIMODE& mode, const tagKGRINF* kugiri,
                         int checkKoho, int invisible, int deleted) {
  return AddWord(word, mode, kugiri, checkKoho, invisible, deleted, false, 0);
}

int CDicFile::MergeWord(const tagTANGO* word, const tagHYOKIMODE& mode, const tagKGRINF* kugiri,
                        int lrnToAppend, int invisible, int deleted) {
  return AddWord(word, mode, kugiri, 0, invisible, deleted, true, lrnToAppend);
}

// --- Delete and change ------------------------------------------------------------------

int CDicFile::DeleteWord(const tagTANGO* word, const tagHYOKIMODE& mode) {
  if (word == nullptr || word->pYomi == nullptr || word->pwzHyoki == nullptr) {
    return FailWith(DICERR_BAD_ARGUMENT);
  }
  WORD at = 0;
  int found = FindWord(word, mode, 1, at);
  if (found < 0) return 0;
  // A word not listed in the record is still passed on to DeleteTango when the record has such a
  // link. There is then no index, so the system word test below applies only to a word that was
  // found.
  if (found == 0 && !m_Record.IsBtLinkExist()) return FailWith(DICERR_NOT_FOUND);
  if (found == 1 && IsSystemDic() && SysTangoInaccessible(*m_Record.GetCont().GetTango(at))) {
    return 0;
  }
  if (!m_Record.DeleteTango(word, mode)) {
    ResetRecord();
    return FailWith(DICERR_NOT_FOUND);
  }
  return StoreCurrent(word->pYomi);
}

// With the same reading the word is edited within its record. With another reading two records are
// involved, and the change becomes an append, a copy of the comments and a delete.
int CDicFile::ChangeWord(const tagTANGO* from, const tagTANGO* to, const tagHYOKIMODE& mode) {
  if (from == nullptr || to == nullptr || from->pYomi == nullptr || to->pYomi == nullptr ||
      from->pwzHyoki == nullptr || to->pwzHyoki == nullptr) {
    return FailWith(DICERR_BAD_ARGUMENT);
  }
  if (dStrCompare(from->pYomi, to->pYomi) == 0) {
    WORD at = 0;
    int found = FindWord(from, mode, 1, at);
    if (found < 0) return 0;
    if (found == 0 && !m_Record.IsBtLinkExist()) return FailWith(DICERR_NOT_FOUND);
    if (found == 1 && IsSystemDic() && SysTangoInaccessible(*m_Record.GetCont().GetTango(at))) {
      return 0;
    }
    // A user dictionary stamps the changed word with its learning clock.
    DWORD time = 0;
    if (m_DicHeader.GetFixedWord(DICHDR_USER_FLAG) != 0) {
      DWORD clock = m_DicHeader.GetTimeInfo();
      // The clock moves by two and the word gets the value in between: from 100, the word is
      // stamped 101 and the header holds 102. Other dictionaries pass a time of 0.
      time = clock + 1;
      m_DicHeader.SetTimeInfo(clock + 2);
    }
    if (!m_Record.ChangeTango(from, to, mode, time)) {
      ResetRecord();
      return 0;
    }
    return StoreCurrent(to->pYomi);
  }

  // Another reading: the new word first, its comments from the old one,
  // then the old word goes.
  if (!AppendWord(to, mode, nullptr, 0, 0, 0)) return 0;
  int found = 0;
  // AppendWord left the new word's record current, so the old one has to be loaded before its
  // comments can be looked up.
  if (!GetCont(from->pYomi, found, 1)) return 0;
  WORD n = 0;
  if (found && m_Record.IsUserCmntExist(from, n, mode)) {
    CCmntInfo comments;
    // Copied out first, because m_Record holds one record at a time and the next GetCont replaces
    // the old word's with the new word's.
    if (!m_Record.GetCmntInfo(n, comments)) return 0;
    if (!GetCont(to->pYomi, found, 1)) return 0;
    if (!found) return FailWith(DICERR_NOT_FOUND);
    comments.CheckAndDeleteCmntInfo(static_cast<WORD>(from->dwHinsi));
    if (!m_Record.SetCmntInfo(to, mode, comments)) {
      ResetRecord();
      return 0;
    }
    if (!StoreCurrent(to->pYomi)) return 0;
  }
  // Comes last, so a failure in an earlier step leaves the old word in the file, possibly beside
  // the new one. DeleteWord loads the old record again by itself.
  return DeleteWord(from, mode);
}

// --- Comments ------------------------------------------------------------------------------

int CDicFile::AppendCmnt(const tagTANGO* word, const tagCMNTPAC* cmnt, const tagHYOKIMODE& mode) {
  if (!CheckText(word)) return 0;
  if (cmnt == nullptr) return FailWith(DICERR_BAD_ARGUMENT);
  WORD at = 0;
  int found = FindWord(word, mode, 1, at);
  if (found < 0) return 0;
  if (found == 0) return FailWith(DICERR_NOT_FOUND);
  CDicContEdit& cont = m_Record.GetCont();
  if (IsSystemDic() && SysTangoInaccessible(*cont.GetTango(at))) return 0;
  if (!cont.SetCmntInfo(cmnt, word->dwHinsi, at)) {
    ResetRecord();
    return 0;
  }
  return StoreCurrent(word->pYomi);
}

int CDicFile::DeleteCmnt(const tagTANGO* word, const tagCMNTPAC* cmnt, const tagHYOKIMODE& mode) {
  if (!CheckText(word)) return 0;
  if (cmnt == nullptr) return FailWith(DICERR_BAD_ARGUMENT);
  int found = SearchKey(word->pYomi, 1);
  if (found < 0) return 0;
  if (found == 0) return FailWith(DICERR_NOT_FOUND);
  CDicContEdit& cont = m_Record.GetCont();
  bool removed = false;
  // The index is both the start of the search and its result, and the increment steps past each
  // match. With matches at 1 and 4 the searches start at 0, 2 and 5, and the last one ends the
  // loop.
  for (WORD at = 0; cont.IsSameTangoExist(word, mode, at, 1, nullptr); ++at) {
    if (!cont.IsSameCmntExist(cmnt, word->dwHinsi, at)) continue;
    if (IsSystemDic() && SysTangoInaccessible(*cont.GetTango(at))) {
      // Comments already removed from earlier matches are dropped with the record, so the file
      // keeps all of them.
      ResetRecord();
      return 0;
    }
    if (!cont.DeleteCmntInfo(cmnt, word->dwHinsi, at)) {
      ResetRecord();
      return 0;
    }
    removed = true;
  }
  // Nothing was edited in this case, so there is no change to reset.
  if (!removed) return FailWith(DICERR_NOT_FOUND);
  return StoreCurrent(word->pYomi);
}

int CDicFile::MergeCmnt(const tagTANGO* word, const tagCMNTPAC* cmnt, const tagHYOKIMODE& mode) {
  if (!CheckText(word)) return 0;
  if (cmnt == nullptr) return FailWith(DICERR_BAD_ARGUMENT);
  WORD at = 0;
  int found = FindWord(word, mode, 1, at);
  if (found < 0) return 0;
  if (found == 0) return FailWith(DICERR_NOT_FOUND);
  CDicContEdit& cont = m_Record.GetCont();
  if (IsSystemDic() && SysTangoInaccessible(*cont.GetTango(at))) return 0;
  if (cont.IsDeleted(at)) {
    // A learning entry loses its user comment with the deleted mark.
    cont.SetUndelete(at, cont.GetTango(at)->IsAppendTango());
    if (static_cast<DWORD>(cont.GetTango(at)->GetTangoKind()) != (word->dwKind & kKindMask)) {
      cont.ChgTangoKind(at, word->dwKind);
    }
  }
  CTangoInfoEdit copy(m_Record.GetKind());
  // The comment is added to a copy, which then replaces the word at the same index.
  if (!copy.Copy(*cont.GetTango(at))) {
    ResetRecord();
    return 0;
  }
  // The comment is tied to a part of speech only if the word has more than one: a count of 2 with
  // dwHinsi 11 gives 11, a count of 1 gives 0.
  DWORD key = copy.GetHinsi()->GetHinsiCtr(1) > 1 ? word->dwHinsi : 0;
  if (!copy.SetCmntInfo(cmnt, key) || !m_Record.SetTangoInfo(copy, at)) {
    ResetRecord();
    return 0;
  }
  return StoreCurrent(word->pYomi);
}

// --- Co-occurrence ---------------------------------------------------------------------------

// Both edits of a pair start on the key word of the two, in its record:
// 1 with its index, 0 with the last error set.
int CDicFile::FindKyokiKey(tagTANGO* word1, tagTANGO* word2, BYTE* mask1, BYTE* mask2,
                           const tagHYOKIMODE& mode, WORD& at) {
  if (word1 == nullptr || word2 == nullptr) return FailWith(DICERR_BAD_ARGUMENT);
  // The pair lives with the key word of the two.
  CCatInfo::GetKeyTango(word1, word2, mask1, mask2);
  if (!CheckText(word1)) return 0;
  int found = FindWord(word1, mode, 1, at);
  if (found < 0) return 0;
  if (found == 0) return FailWith(DICERR_NOT_FOUND);
  if (IsSystemDic() && SysTangoInaccessible(*m_Record.GetCont().GetTango(at))) return 0;
  return 1;
}

int CDicFile::AppendUserKyoki(tagTANGO* word1, tagTANGO* word2, BYTE* mask1, BYTE* mask2, int flag,
                              const tagHYOKIMODE& mode) {
  WORD at = 0;
  if (!FindKyokiKey(word1, word2, mask1, mask2, mode, at)) return 0;
  if (!m_Record.GetCont().AppendCat(at, word1, word2, mask1, mask2, flag)) {
    ResetRecord();
    // Every failure of AppendCat is reported as DICERR_NOT_FOUND.
    return FailWith(DICERR_NOT_FOUND);
  }
  return StoreCurrent(word1->pYomi);
}

int CDicFile::DeleteUserKyoki(tagTANGO* word1, tagTANGO* word2, BYTE* mask1, BYTE* mask2,
                              const tagHYOKIMODE& mode) {
  WORD at = 0;
  if (!FindKyokiKey(word1, word2, mask1, mask2, mode, at)) return 0;
  if (!m_Record.GetCont().DeleteCat(at, word1, word2, mask1, mask2)) {
    ResetRecord();
    return 0;
  }
  return StoreCurrent(word1->pYomi);
}

int CDicFile::AppendCatGet(const tagTANGO* word, const tagCATGET* cat, int userPart,
                           const tagHYOKIMODE& mode) {
  if (!CheckText(word)) return 0;
  if (cat == nullptr) return FailWith(DICERR_BAD_ARGUMENT);
  WORD at = 0;
  int found = FindWord(word, mode, 1, at);
  if (found < 0) return 0;
  if (found == 0) return FailWith(DICERR_NOT_FOUND);
  CDicContEdit& cont = m_Record.GetCont();
  if (IsSystemDic() && SysTangoInaccessible(*cont.GetTango(at))) return 0;
  // The system part is merged in every case and the user part only on request. Both are done in
  // memory before the one store, so if the second fails the first is dropped with it.
  if (!cont.MergeCat(at, cat, TANGO_A_CAT_SYS) ||
      (userPart && !cont.MergeCat(at, cat, TANGO_A_CAT_USER))) {
    ResetRecord();
    return 0;
  }
  return StoreCurrent(word->pYomi);
}

// --- Homonym order ------------------------------------------------------------------------------

int CDicFile::SortHomonym(const tagHOMONYMLIST* list) {
  // Moves the listed words to the front in list order. With words A, B, C, D in the record and C,
  // A in the list, the result is C, A, B, D.
  if (list == nullptr || list->pList == nullptr || list->dwCount == 0 || list->pYomi == nullptr) {
    return FailWith(DICERR_BAD_ARGUMENT);
  }
  try {
    int found = SearchKey(list->pYomi, 1);
    if (found < 0) return 0;
    CDicContEdit& cont = m_Record.GetCont();
    // With fewer than two words there is nothing to order, and a reading without a record also
    // counts as success.
    if (found == 0 || cont.GetTangoCount() < 2) return 1;

    std::vector<DWORD> order;
    // Indexes into the list, so that entries can be struck out below without changing the caller's
    // array.
    for (DWORD i = 0; i < list->dwCount; ++i) order.push_back(i);
    std::vector<bool> placed(cont.GetTangoCount(), false);
    CDicContEdit sorted(m_Record.GetKind());
    const tagHYOKIMODE plain = {};
    // Copies one word into the new order and marks its index as placed, which keeps a word from
    // being taken twice.
    auto take = [&](WORD at) {
      if (!sorted.SetTangoInfo(*cont.GetTango(at))) return false;
      // A deleted mark kept in the candidate order goes with the word.
      if (cont.IsDeleted(at) && !sorted.GetTango(sorted.GetTangoCount() - 1)->IsDeleted()) {
        sorted.SetDelete(static_cast<WORD>(sorted.GetTangoCount() - 1));
      }
      placed[at] = true;
      return true;
    };
    for (size_t p = 0; p < order.size(); ++p) {
      tagTANGO entry = list->pList[order[p]];
      entry.pYomi = list->pYomi;
      if (entry.pwzHyoki == nullptr) return FailWith(DICERR_BAD_ARGUMENT);
      WORD at = 0;
      int kindMatch = 0;
      bool hit = false;
      // Goes on past words that match but have another kind: with such a word at 0 and one of the
      // right kind at 3, index 3 is used.
      while (cont.IsSameTangoExist(&entry, plain, at, 0, &kindMatch)) {
        if (kindMatch) {
          hit = true;
          break;
        }
        ++at;
      }
      if (!hit) {
        // One entry that names no word of the record fails the whole sort, and the file keeps its
        // old order.
        ResetRecord();
        return FailWith(DICERR_NOT_FOUND);
      }
      const CTangoInfoEdit& word = *cont.GetTango(at);
      if (IsSystemDic() && SysTangoInaccessible(word)) {
        ResetRecord();
        return 0;
      }
      // A second entry for a word already placed is skipped, so the first one decides its
      // position.
      if (placed[at]) continue;
      if (!take(at)) {
        ResetRecord();
        return FailWith(DICERR_NONE);
      }
      // A word of several parts of speech is placed once: the entries that
      // name it under its other parts of speech go.
      const CDicHinsiCoreIF* hinsi = word.GetHinsi();
      for (int k = 0; k < hinsi->GetHinsiCtr(0); ++k) {
        DWORD other = static_cast<DWORD>(hinsi->GetHinsiNo(static_cast<DWORD>(k), 0));
        if (other == entry.dwHinsi) continue;
        // The search starts behind the current entry, so an erase does not shift the entries
        // already handled. If a word has parts 10 and 11 and was placed under 10, the next entry
        // with the same spelling and part 11 is removed.
        for (size_t q = p + 1; q < order.size(); ++q) {
          const tagTANGO& later = list->pList[order[q]];
          if (later.dwHinsi == other && later.pwzHyoki != nullptr &&
              dWStrCompare(later.pwzHyoki, entry.pwzHyoki) == 0) {
            order.erase(order.begin() + static_cast<long>(q));
            break;
          }
        }
      }
    }
    // The words the list does not name keep their order after the others.
    for (WORD at = 0; at < cont.GetTangoCount(); ++at) {
      if (!placed[at] && !take(at)) {
        ResetRecord();
        return FailWith(DICERR_NONE);
      }
    }
    // The record takes the new order in one step, once every word has been copied, so no word is
    // lost if a copy fails before this.
    if (!m_Record.SetCont(sorted)) {
      ResetRecord();
      return FailWith(DICERR_NONE);
    }
    return StoreCurrent(list->pYomi);
  } catch (...) {
    // The vectors can throw when memory runs out; the exception ends here as a plain failure with
    // the record reset.
    ResetRecord();
    return FailWith(DICERR_NONE);
  }
}
