// CDicSet: the learning sequence, learning of chosen candidates and of
// co-occurrence, dependency learning, comments and co-occurrence data of
// words, and the cancel lists kept in the user dictionary.
#include <cstring>
#include <utility>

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
#include "dic/quib_dic_except.h"
#include "dic/tmp_auto_index.h"

namespace {

// Co-occurrence parts of a tagCATGET merge.
constexpr DWORD kCatMergeSystem = 128;
// Goes into a copied word only when AppendCatGet is called with withUser set; the system part is
// merged into each such copy.
constexpr DWORD kCatMergeUser = 64;

// Answers 0 for a word without part-of-speech data, so AppendCmnt treats it like a word with a
// single part of speech and files the comment under 0.
int HinsiCount(const CTangoInfoEdit& word) {
  const CDicHinsiCoreIF* hinsi = word.GetHinsi();
  return hinsi != nullptr ? hinsi->GetHinsiCtr(0) : 0;
}

// Checks the pointers alone. Empty strings pass, so a caller that needs usable text checks it
// separately, as AppendCatGet does with CheckKey and CheckWord.
bool ValidWord(const tagTANGO* word) {
  return word != nullptr && word->pYomi != nullptr && word->pwzHyoki != nullptr;
}

// The two partners of a step's key word (the previous and the next
// entry), as the word's co-occurrence learning takes them: paired with the
// two learning-information entries.
void Partners(const tagGAKTGT* target, tagGAKTGT* partners) {
  // Slot 1 holds the key word itself and is left out. Data for the word in target[0] must
  // therefore sit in info[0], and data for target[2] in info[1].
  partners[0] = target[0];
  partners[1] = target[2];
}

}  // namespace

// --- The learning sequence ----------------------------------------------------

int CDicSet::LrnStart(const tagDICGET*) {
  // Opens nothing. The learning methods open on demand through OpenForLearning, and LrnEnd takes a
  // flag still at 0 to mean that there is nothing to close.
  m_bLrnOpen = 0;
  return 1;
}

// The flag is cleared before closing, so a second call returns 1 without closing again, even when
// the first close failed. parkUser has an effect only together with keepSystems.
int CDicSet::LrnEnd(const tagDICGET*, bool keepSystems, bool parkUser) {
  if (!m_bLrnOpen) return 1;
  m_bLrnOpen = 0;
  // Learning wrote the user dictionary alone: the system dictionaries,
  // only read, need no close and open again around it, and the set that
  // opens for reading next takes the user dictionary's handle back.
  if (!keepSystems) return Close() ? 1 : 0;
  return CloseUserDic(parkUser) ? 1 : 0;
}

// A word chosen from a system dictionary is copied into the user dictionary; one already there
// moves to the front of its record's line-up, gets a new time and is written back. The key in
// dwInfo is looked up in the line-up that GetCont builds here, so it must belong to the same
// reading, properties and wDicSelect.
int CDicSet::LrnTango(const tagDICGET* get, const CDicProperty& props) {
  if (get == nullptr || get->pYomi == nullptr) return FailWith(DICERR_BAD_ARGUMENT);
  if (!OpenForLearning()) return 0;
  CDicFileUser* user = UserDic();
  if (user == nullptr) return FailWith(DICERR_NO_USER_DIC);
  if (!GetCont(get->pYomi, props, get->wDicSelect, 1)) return 0;
  const WORD key = static_cast<WORD>(get->dwInfo & kKeyMask);
  if (m_Lineup.GetIndex(key) < 0 || KeyWord(key) == nullptr) return FailWith(DICERR_NOT_FOUND);
  const tagHYOKIMODE& mode = props.GetHyokiMode();
  const BYTE variant = static_cast<BYTE>(get->dwHenkanType);
  // Words outside the user slot cannot be edited in place. The copy carries the chosen okurigana
  // variant, and the line-up is cleared after the append whether or not it worked, because it
  // describes the record as it was before.
  if (KeySlot(key) != kDicSlotUser) {
    CTangoInfoEdit copy(user->GetVersion());
    if (!GetAppendTango(copy, key, mode.dwOkuri, variant)) return 0;
    int done = user->AppendWord(get->pYomi, copy, mode, 0, 0);
    ClearLineup();
    return done;
  }
  CDicRecord& record = Record(kDicSlotUser);
  CDicContEdit& cont = record.GetCont();
  const WORD w = KeyPos(key);
  // Under order 3 the words' own okurigana order counts, so the chosen variant has to be stored in
  // the word. Variant 0 means no choice, and the word stays as it is.
  if (mode.dwOkuri == 3 && variant != 0) {
    CTangoInfoEdit fixed(user->GetVersion());
    if (!fixed.Copy(*cont.GetTango(w))) return 0;
    fixed.SetOkuriNarabi(variant);
    if (!cont.SetTangoInfo(fixed, w)) return DropUserEdit();
  }
  // From the first edit on, the loaded record may differ from the one on file. Failures therefore
  // leave through DropUserEdit and not with a plain 0.
  if (!m_Lineup.Move(0, key)) return DropUserEdit();
  user->ChgTimeInfo(w);
  // Word w gets place 0 and keeps its deletion mark. The methods that add a word pass n, 0, n
  // instead, which puts the new word last and not deleted.
  record.SetLineupInfo(w, cont.IsDeleted(w), 0);
  int written = WriteUserRecord(get->pYomi);
  ClearLineup();
  return written;
}

// Keeps the low bits of nGokanLen as the class in the reading's record flags. A user record is
// updated in place; without one, a word of the first system dictionary that has the reading is
// copied over to carry the class.
int CDicSet::LrnTangokan(const tagDICGET* get, const CDicProperty& props) {
  if (get == nullptr || get->pYomi == nullptr) return FailWith(DICERR_BAD_ARGUMENT);
  CTmpAutoIndex* store = GetTmpAutoIndex();
  // The temporary store learns before the dictionaries are opened, so it has the value even when
  // opening fails.
  if (store != nullptr) store->LrnTangokan(get);
  if (!OpenForLearning()) return 0;
  if (!GetCont(get->pYomi, props, get->wDicSelect, 1)) return 0;
  // A reading found nowhere is not an error: there is no record to hold the class, and the call
  // reports success.
  if (!AnyHit()) return 1;
  CDicFileUser* user = UserDic();
  if (user == nullptr) return FailWith(DICERR_NO_USER_DIC);
  if (m_anHit[kDicSlotUser]) {
    CDicRecord& record = Record(kDicSlotUser);
    // Replaces the class bits alone; the other flag bits of the record must survive.
    record.SetFlag(static_cast<BYTE>((record.GetFlag() & ~kRecordClassMask) |
                                     (get->nGokanLen & kRecordClassMask)));
    return WriteUserRecord(get->pYomi);
  }
  for (int slot = 0; slot < kDicSlotSystem; ++slot) {
    if (!m_anHit[slot]) continue;
    CTangoInfoEdit copy(user->GetVersion());
    // Word 0 of the system record stands in for the reading. The lowest slot with a hit decides,
    // since the loop body returns in each case once a hit is found.
    if (!GetAppendTango(copy, MakeKey(slot, 0), 0, 0)) return 0;
    int done = user->AppendWord(get->pYomi, copy, props.GetHyokiMode(),
                                kClassNoStamp | (get->nGokanLen & kRecordClassMask), 0);
    ClearLineup();
    return done ? 1 : 0;
  }
  return 1;
}

// Teaches the middle one of three words its neighbours. The ending is cut off its reading, the
// stem is looked up, and the relation goes into the user's word when the learning target is one,
// otherwise into a copy of the system word that is appended to the user dictionary.
int CDicSet::LrnCat(const tagGAKTGT* target, const tagGAKINF* info, const CDicProperty& props,
                    WORD mode) {
  if (target == nullptr || info == nullptr) return FailWith(DICERR_BAD_ARGUMENT);
  if (!OpenForLearning()) return 0;
  const tagGAKTGT& middle = target[1];
  // The lengths are unsigned, so an ending longer than the reading would wrap round to a huge
  // length. With dwYomiLen 10 and dwFuzoLen 4, the first 6 bytes are looked up.
  if (middle.dwFuzoLen > middle.dwYomiLen) return FailWith(DICERR_BAD_ARGUMENT);
  DWORD length = middle.dwYomiLen - middle.dwFuzoLen;
  // Longer stems are cut to fit the buffer, whose zero fill leaves a terminator after the copied
  // bytes.
  if (length > kMaxYomiLen) length = kMaxYomiLen;
  unsigned char reading[kMaxYomiLen + 1] = {};
  memcpy(reading, middle.abyYomi, length);
  if (!GetCont(reading, props, mode, 1)) return 0;
  // The word that learns is the one GetLrnTgt names, which need not be the one the caller marked.
  // 0xFFFF means there is none and must be tested before masking, which would turn it into an
  // ordinary-looking key.
  const WORD head = m_Lineup.GetLrnTgt(static_cast<WORD>(middle.dwFlags & kKeyMask));
  if (head == 0xFFFF) return FailWith(DICERR_NOT_FOUND);
  const WORD key = static_cast<WORD>(head & kKeyMask);
  // Bits 16 to 23 of the flags hold the okurigana variant, and the cast drops the bits above them.
  // For 0x00020005 the variant is 2.
  const BYTE variant = static_cast<BYTE>(middle.dwFlags >> 16);
  CDicFileUser* user = UserDic();
  if (user == nullptr) return FailWith(DICERR_NO_USER_DIC);
  tagGAKTGT partners[2];
  Partners(target, partners);
  const int index = m_Lineup.GetIndex(key);
  if (m_anHit[kDicSlotUser] && KeySlot(key) == kDicSlotUser) {
    const WORD w = KeyPos(key);
    CDicRecord& record = Record(kDicSlotUser);
    const CTangoInfoEdit* own = record.GetCont().GetTango(w);
    if (own == nullptr) return FailWith(DICERR_NOT_FOUND);
    CTangoInfoEdit copy(user->GetVersion()), merged(user->GetVersion());
    // Learning runs on a copy of the user's own word, with the merged data of its whole group at
    // hand. The record is touched only by the last call of the chain, so an earlier failure leaves
    // it unchanged.
    if (!copy.Copy(*own) || !GetMergeTango(merged, static_cast<DWORD>(index), 1, nullptr, 0, 0) ||
        !copy.LrnCat(partners, info, 0, &merged) || !record.SetTangoInfo(copy, w))
      return 0;
    int written = WriteUserRecord(reading);
    ClearLineup();
    return written;
  }
  if (index < 0) return FailWith(DICERR_NOT_FOUND);
  CTangoInfoEdit copy(user->GetVersion());
  if (!GetAppendTango(copy, key, props.GetHyokiMode().dwOkuri, variant) ||
      !copy.LrnCat(partners, info, 0, nullptr))
    return 0;
  int done = user->AppendWord(reading, copy, props.GetHyokiMode(), 0, 0);
  ClearLineup();
  return done;
}

// Learns a relation between two given words. The first three attribute bytes belong to word1, the
// next three to word2. The pair is brought into the form of a three-word target, so that the
// word's own LrnCat serves both overloads.
int CDicSet::LrnCat(tagTANGO* word1, tagTANGO* word2, BYTE* attributes) {
  if (!ValidWord(word1) || !ValidWord(word2) || attributes == nullptr)
    return FailWith(DICERR_BAD_ARGUMENT);
  CDicFileUser* user = UserDic();
  if (user == nullptr) return FailWith(DICERR_NO_USER_DIC);
  // The key word stores the relation.
  tagTANGO key = *word1, other = *word2;
  // GetKeyTango works on these local copies, so the caller's words and attributes stay as they
  // were whichever word becomes the key.
  BYTE keyMask[3], otherMask[3];
  memcpy(keyMask, attributes, 3);
  memcpy(otherMask, attributes + 3, 3);
  const int swapped = CCatInfo::GetKeyTango(&key, &other, keyMask, otherMask);

  tagGAKTGT target[3] = {};
  tagGAKINF info[2] = {};
  auto fill = [](tagGAKTGT& t, const tagTANGO& word) {
    // Both texts are cut to the room in the target, and the zeroed array ends the shortened
    // reading. If the part-of-speech number is refused, the analysis bytes stay zero.
    DWORD length = dStrLength(word.pYomi);
    if (length > sizeof t.abyYomi - 1) length = sizeof t.abyYomi - 1;
    t.dwYomiLen = length;
    memcpy(t.abyYomi, word.pYomi, length);
    DWORD units = dWStrLength(word.pwzHyoki);
    if (units > kMaxHyokiUnits) units = kMaxHyokiUnits;
    memcpy(t.wzHyoki, word.pwzHyoki, units * sizeof(WCHAR));
    CDicHinsiCore hinsi;
    if (hinsi.SetHinsiNo(word.dwHinsi)) hinsi.GetHinsiAnl(t.abyHinsi, 0);
  };
  fill(target[1], key);
  // After a swap the other word takes the place before the key, otherwise the one after it. The
  // info entry must be chosen by the same test, or the relation would be paired with an empty
  // neighbour.
  fill(target[swapped ? 0 : 2], other);
  tagGAKINF& side = info[swapped ? 0 : 1];
  side.dwLearn = 1;
  // The three mask bytes fill the value from the top and leave the low byte 0: 0x12, 0x34, 0x56
  // become 0x12345600.
  side.dwRelation1 =
      (DWORD{keyMask[0]} << 24) | (DWORD{keyMask[1]} << 16) | (DWORD{keyMask[2]} << 8);
  side.dwRelation2 =
      (DWORD{otherMask[0]} << 24) | (DWORD{otherMask[1]} << 16) | (DWORD{otherMask[2]} << 8);

  CDicProperty props;
  props.Init(nullptr, nullptr, nullptr);
  const tagHYOKIMODE& mode = props.GetHyokiMode();
  if (!GetCont(key.pYomi, props, 0, 1)) return 0;
  // Only the first slot with a hit is used, because each path below the test returns. If the word
  // is not in that slot's record, the search ends there with an error.
  for (int slot = 0; slot < kDicSlotCount; ++slot) {
    if (!m_anHit[slot]) continue;
    CTangoInfoEdit probe(user->GetVersion());
    if (!probe.SetTangoInfo(&key)) return 0;
    WORD found = MakeKey(slot, 0);
    if (SearchSameTango(key.pYomi, probe, mode, found, 1) < 0) return FailWith(DICERR_NOT_FOUND);
    const WORD head = m_Lineup.GetLrnTgt(found);
    // Without a separate learning target, the word that was found takes the relation itself.
    const WORD target_key = head != 0xFFFF ? static_cast<WORD>(head & kKeyMask) : found;
    const int index = m_Lineup.GetIndex(target_key);
    tagGAKTGT partners[2];
    Partners(target, partners);
    if (KeySlot(target_key) == kDicSlotUser) {
      const WORD w = KeyPos(target_key);
      CDicRecord& record = Record(kDicSlotUser);
      const CTangoInfoEdit* own = record.GetCont().GetTango(w);
      if (own == nullptr || index < 0) return FailWith(DICERR_NOT_FOUND);
      CTangoInfoEdit copy(user->GetVersion()), merged(user->GetVersion());
      if (!copy.Copy(*own) || !GetMergeTango(merged, static_cast<DWORD>(index), 1, nullptr, 0, 0) ||
          !copy.LrnCat(partners, info, 1, &merged) || !record.SetTangoInfo(copy, w))
        return 0;
      int written = WriteUserRecord(key.pYomi);
      ClearLineup();
      return written;
    }
    CTangoInfoEdit copy(user->GetVersion());
    if (!GetAppendTango(copy, target_key, 0, 0) || !copy.LrnCat(partners, info, 1, nullptr))
      return 0;
    // Adding a word must not change the reading's class: it comes from the user record when there
    // is one, otherwise from the system record that supplied the word.
    const int classSlot = m_anHit[kDicSlotUser] ? kDicSlotUser : KeySlot(target_key);
    const DWORD classValue = Record(classSlot).GetFlag() & kRecordClassMask;
    int done = user->AppendWord(key.pYomi, copy, mode, kClassNoStamp | classValue, 0);
    ClearLineup();
    return done;
  }
  return FailWith(DICERR_NOT_FOUND);
}

// --- Dependency learning ------------------------------------------------------

int CDicSet::LrnKakari(const tagDICGET* get, WORD mode) {
  // Opening comes first here, so nothing reaches the temporary store when it fails.
  if (!OpenForLearning()) return 0;
  CTmpAutoIndex* store = GetTmpAutoIndex();
  if (store != nullptr) store->LrnKakari(get);
  CDicFileUser* user = UserDic();
  if (user == nullptr) return FailWith(DICERR_NO_USER_DIC);
  return user->LrnKakari(get, mode) ? 1 : 0;
}

// Does not open the dictionaries itself. The store is taught even when there is no user dictionary
// and the call then fails.
int CDicSet::LrnKakari(const tagTANGO* word) {
  CTmpAutoIndex* store = GetTmpAutoIndex();
  if (store != nullptr) store->LrnKakari(word);
  CDicFileUser* user = UserDic();
  if (user == nullptr) return FailWith(DICERR_NO_USER_DIC);
  return user->LrnKakari(word) ? 1 : 0;
}

// Reduces the part of speech to a short pattern and learns it with the reading. Unusable input
// returns 0 without setting an error code.
int CDicSet::LrnKakari2(const tagTANGO* word, CDicHinsiCoreIF* hinsi) {
  if (!ValidWord(word) || hinsi == nullptr || hinsi->GetLen() == 0) return 0;
  BYTE form[kHinsiAnlSize] = {};
  if (!hinsi->GetHinsiAnl(form, 1)) return 0;
  // The dependency pattern: analysis byte 3 (its 0xC8 bits), then bytes 13
  // to 18.
  BYTE pattern[kHinsiAnlSize] = {};
  // Keeps bits 7, 6 and 3, so 0x5A becomes 0x48. Bytes 13 to 18 of the analysis follow as pattern
  // bytes 1 to 6, and the rest stays zero.
  pattern[0] = static_cast<BYTE>(form[3] & 0xC8);
  memcpy(pattern + 1, form + 13, 6);
  tagDICGET get{};
  get.pYomi = word->pYomi;
  get.pHinsi = pattern;
  CTmpAutoIndex* store = GetTmpAutoIndex();
  if (store != nullptr) store->LrnKakari(&get);
  CDicFileUser* user = UserDic();
  if (user == nullptr) return FailWith(DICERR_NO_USER_DIC);
  return user->LrnKakari(&get, 0) ? 1 : 0;
}

// --- Comments --------------------------------------------------------------------

// Finds the group of a requested word in the line-up, trying the words' own
// okurigana order when the mode's does not find it.
static bool FindRequested(CDicSet& set, const tagTANGO* word, tagHYOKIMODE& mode, DWORD& index) {
  index = 0;
  if (set.SearchSameTango(word, mode, index, 1)) return true;
  // The change is made in the caller's mode on purpose of the steps that follow: the user
  // dictionary is then asked with the same order that found the word.
  mode.dwOkuri = 3;
  index = 0;
  return set.SearchSameTango(word, mode, index, 1) != 0;
}

// A comment on a user word is handed to the user dictionary. For a system word, a copy that
// carries the comment is added to the user record of the same reading, since system records are
// not written.
int CDicSet::AppendCmnt(const tagTANGO* word, const tagCMNTPAC* cmnt, const CDicProperty& props) {
  if (!ValidWord(word) || cmnt == nullptr) return FailWith(DICERR_BAD_ARGUMENT);
  if (!GetCont(word->pYomi, props, 0, 1)) return 0;
  if (!AnyHit()) return FailWith(DICERR_NOT_FOUND);
  tagHYOKIMODE mode = props.GetHyokiMode();
  DWORD index = 0;
  if (!FindRequested(*this, word, mode, index)) return FailWith(DICERR_NOT_FOUND);
  CDicFileUser* user = UserDic();
  if (user == nullptr) return FailWith(DICERR_NO_USER_DIC);
  const WORD key = static_cast<WORD>(m_Lineup.GetEntry(index) & kKeyMask);
  if (KeySlot(key) == kDicSlotUser) {
    int done = user->AppendCmnt(word, cmnt, mode);
    ClearLineup();
    return done;
  }
  CDicRecord& record = Record(kDicSlotUser);
  // The count before adding is also the position of the new word, which is why n appears both as
  // word number and as place in the line-up below.
  const WORD n = record.GetCont().GetTangoCount();
  if (n >= kUserRecordMax) return FailWith(DICERR_RECORD_FULL);
  CTangoInfoEdit copy(user->GetVersion());
  if (!GetAppendTango(copy, key, 0, 0)) return 0;
  // With one part of speech the comment is filed under 0, with several under the requested one.
  // The listing in CDicSetList::MakeListImage looks comments up by the same rule, so the two must
  // change together.
  const DWORD pos = HinsiCount(copy) > 1 ? word->dwHinsi : 0;
  if (!copy.SetCmntInfo(cmnt, pos)) return 0;
  // The comment was set on the copy first, so a failure there needs no undoing. From here the
  // loaded record itself changes.
  if (!record.SetTangoInfo(copy) || !record.SetLineupInfo(n, 0, n)) return DropUserEdit();
  int written = WriteUserRecord(word->pYomi);
  ClearLineup();
  return written;
}

int CDicSet::DeleteCmnt(const tagTANGO* word, const tagCMNTPAC* cmnt, const CDicProperty& props) {
  if (!ValidWord(word) || cmnt == nullptr) return FailWith(DICERR_BAD_ARGUMENT);
  if (!GetCont(word->pYomi, props, 0, 1)) return 0;
  if (!AnyHit()) return FailWith(DICERR_NOT_FOUND);
  tagHYOKIMODE mode = props.GetHyokiMode();
  DWORD index = 0;
  if (!FindRequested(*this, word, mode, index)) return FailWith(DICERR_NOT_FOUND);
  const WORD key = static_cast<WORD>(m_Lineup.GetEntry(index) & kKeyMask);
  // Comments of system words are not deleted.
  if (KeySlot(key) != kDicSlotUser) return FailWith(DICERR_SYSTEM_CMNT);
  CDicFileUser* user = UserDic();
  if (user == nullptr) return FailWith(DICERR_NO_USER_DIC);
  int done = user->DeleteCmnt(word, cmnt, mode);
  if (done) {
    ClearLineup();
    return 1;
  }
  // Relies on the error code left by the user dictionary's DeleteCmnt, so no other call may come
  // between. Any other error is passed on to the caller as it stands.
  if (dGetLastError() != DICERR_NOT_FOUND) return 0;
  // Not the user's comment: when a system dictionary has the word, the
  // comment is a system one.
  for (int slot = 0; slot < kDicSlotSystem; ++slot) {
    if (!m_anHit[slot]) continue;
    WORD pos = 0;
    if (Record(slot).GetCont().IsSameTangoExist(word, mode, pos, 1, nullptr))
      return FailWith(DICERR_SYSTEM_CMNT);
  }
  return FailWith(DICERR_NOT_FOUND);
}

// The user dictionary finds the word by itself, without GetCont. The loaded line-up may no longer
// match afterwards, so it is cleared on failure too.
int CDicSet::MergeCmnt(const tagTANGO* word, const tagCMNTPAC* cmnt, const tagHYOKIMODE& mode) {
  CDicFileUser* user = UserDic();
  if (user == nullptr) return FailWith(DICERR_NO_USER_DIC);
  int done = user->MergeCmnt(word, cmnt, mode) ? 1 : 0;
  ClearLineup();
  return done;
}

// Changes the loaded user record directly and then writes it, so GetCont for the reading has to
// come first.
int CDicSet::SetCmntInfo(const tagTANGO* word, const CCmntInfo& cmnt, const CDicProperty& props) {
  if (!ValidWord(word)) return FailWith(DICERR_BAD_ARGUMENT);
  if (UserDic() == nullptr) return FailWith(DICERR_NO_USER_DIC);
  if (!GetCont(word->pYomi, props, 0, 1)) return 0;
  if (!Record(kDicSlotUser).SetCmntInfo(word, props.GetHyokiMode(), cmnt)) return 0;
  int written = WriteUserRecord(word->pYomi);
  ClearLineup();
  return written;
}

// --- Co-occurrence ------------------------------------------------------------------

int CDicSet::AppendCatGet(const tagTANGO* word, const tagCATGET* cat, int withUser,
                          const CDicProperty& props) {
  if (!ValidWord(word) || cat == nullptr) return FailWith(DICERR_BAD_ARGUMENT);
  DWORD index = 0;
  // Order matters: the texts are checked before they are looked up, and the search needs the
  // line-up that GetCont fills. A failure at any of these steps is reported as not found.
  if (!CheckKey(word->pYomi) || !CheckWord(word->pwzHyoki) || !GetCont(word->pYomi, props, 0, 1) ||
      !AnyHit() || !SearchSameTango(word, props.GetHyokiMode(), index, 1))
    return FailWith(DICERR_NOT_FOUND);
  CDicFileUser* user = UserDic();
  if (user == nullptr) return FailWith(DICERR_NO_USER_DIC);
  const WORD key = static_cast<WORD>(m_Lineup.GetEntry(index) & kKeyMask);
  if (KeySlot(key) == kDicSlotUser) {
    int done = user->AppendCatGet(word, cat, withUser, props.GetHyokiMode());
    ClearLineup();
    return done;
  }
  CDicRecord& record = Record(kDicSlotUser);
  const WORD n = record.GetCont().GetTangoCount();
  if (n >= kUserRecordMax) return FailWith(DICERR_RECORD_FULL);
  CTangoInfoEdit copy(user->GetVersion());
  // Everything is merged into the copy before the record is touched, so these two exits can return
  // a plain 0.
  if (!GetAppendTango(copy, key, 0, 0) || !copy.MergeCat(cat, kCatMergeSystem, 255, 0, 0)) return 0;
  if (withUser && !copy.MergeCat(cat, kCatMergeUser, 255, 0, 0)) return 0;
  if (!record.SetTangoInfo(copy) || !record.SetLineupInfo(n, 0, n)) return DropUserEdit();
  int written = WriteUserRecord(word->pYomi);
  ClearLineup();
  return written;
}

int CDicSet::AppendUserKyoki(tagTANGO* word1, tagTANGO* word2, BYTE* attr1, BYTE* attr2, int flag,
                             const CDicProperty& props) {
  if (!ValidWord(word1) || !ValidWord(word2) || attr1 == nullptr || attr2 == nullptr)
    return FailWith(DICERR_BAD_ARGUMENT);
  tagTANGO key = *word1, other = *word2;
  BYTE keyMask[3], otherMask[3];
  memcpy(keyMask, attr1, 3);
  memcpy(otherMask, attr2, 3);
  // The relation is stored with one word of the pair, so the lookup must use the key and not
  // simply word1. The swap result is not needed, because AppendCat takes the key and the other
  // word by role.
  CCatInfo::GetKeyTango(&key, &other, keyMask, otherMask);
  const tagHYOKIMODE& mode = props.GetHyokiMode();
  DWORD index = 0;
  if (!GetCont(key.pYomi, props, 0, 1) || !AnyHit() || !SearchSameTango(&key, mode, index, 1))
    return FailWith(DICERR_NOT_FOUND);
  CDicFileUser* user = UserDic();
  if (user == nullptr) return FailWith(DICERR_NO_USER_DIC);
  const WORD found = static_cast<WORD>(m_Lineup.GetEntry(index) & kKeyMask);
  if (KeySlot(found) == kDicSlotUser) {
    // Gets the caller's words and attributes in their original order, not the exchanged local
    // copies.
    int done = user->AppendUserKyoki(word1, word2, attr1, attr2, flag, mode);
    ClearLineup();
    return done;
  }
  CDicRecord& record = Record(kDicSlotUser);
  const WORD n = record.GetCont().GetTangoCount();
  if (n >= kUserRecordMax) return FailWith(DICERR_RECORD_FULL);
  CTangoInfoEdit copy(user->GetVersion());
  if (!GetAppendTango(copy, found, 0, 0) || !copy.AppendCat(&key, &other, keyMask, otherMask, 0))
    return 0;
  if (!record.SetTangoInfo(copy) || !record.SetLineupInfo(n, 0, n)) return DropUserEdit();
  int written = WriteUserRecord(key.pYomi);
  ClearLineup();
  return written;
}

int CDicSet::DeleteUserKyoki(tagTANGO* word1, tagTANGO* word2, BYTE* attr1, BYTE* attr2,
                             const tagHYOKIMODE& mode) {
  CDicFileUser* user = UserDic();
  if (user == nullptr) return FailWith(DICERR_NO_USER_DIC);
  int done = user->DeleteUserKyoki(word1, word2, attr1, attr2, mode) ? 1 : 0;
  ClearLineup();
  return done;
}

// Returns 0 only when both words were found and neither knows the other. A relation found, bad
// input or a failed lookup all give 1, so 1 does not prove that a relation exists.
int CDicSet::SearchAi(tagTANGO* word1, tagTANGO* word2, BYTE* attributes) {
  if (!ValidWord(word1) || !ValidWord(word2) || attributes == nullptr) return 1;
  CDicProperty props;
  props.Init(nullptr, nullptr, nullptr);
  const tagHYOKIMODE& mode = props.GetHyokiMode();
  tagTANGO a = *word1, b = *word2;
  BYTE masks[6];
  memcpy(masks, attributes, sizeof masks);
  for (int pass = 0; pass < 2; ++pass) {
    DWORD index = 0;
    if (!GetCont(a.pYomi, props, 0, 1) || !SearchSameTango(&a, mode, index, 1)) return 1;
    CTangoInfoEdit merged(kDicVersionStandard);
    if (!GetMergeTango(merged, index, 1, nullptr, 0, 0)) return 1;
    if (merged.IsSameLrnCatExist(&b, masks)) return 1;
    std::swap(a, b);
    // The second pass asks from the other word's side, so the mask halves change places with the
    // words: 1 2 3 4 5 6 becomes 4 5 6 1 2 3.
    for (int k = 0; k < 3; ++k) std::swap(masks[k], masks[3 + k]);
  }
  return 0;
}

// --- Cancel lists, exceptions and the analyser's block ------------------------------

int CDicSet::ReviveCatCancel(const WCHAR* hyoki1, const WCHAR* hyoki2, BYTE kind) {
  // The cancel methods for co-occurrence need the dictionaries open for learning. A set without a
  // user dictionary has no list to change, and that counts as success.
  if (!OpenForLearning()) return 0;
  if (m_apDic[kDicSlotUser] != nullptr)
    m_apDic[kDicSlotUser]->ReviveCatCancel(hyoki1, hyoki2, kind);
  return 1;
}

int CDicSet::SetCatCancel(const WCHAR* hyoki1, const WCHAR* hyoki2, BYTE kind) {
  if (!OpenForLearning()) return 0;
  if (m_apDic[kDicSlotUser] != nullptr) m_apDic[kDicSlotUser]->SetCatCancel(hyoki1, hyoki2, kind);
  return 1;
}

int CDicSet::SetCatCancelAll(const WCHAR* hyoki1, const WCHAR* hyoki2) {
  if (!OpenForLearning()) return 0;
  if (m_apDic[kDicSlotUser] != nullptr) m_apDic[kDicSlotUser]->SetCatCancelAll(hyoki1, hyoki2);
  return 1;
}

int CDicSet::ReviveRecCancel(tagRECOUT* rec) {
  if (m_apDic[kDicSlotUser] != nullptr) m_apDic[kDicSlotUser]->ReviveRecCancel(rec);
  return 1;
}

// Unlike ReviveRecCancel, this one treats a missing user dictionary as an error and passes on the
// result of the call.
int CDicSet::SetRecCancel(const tagRECOUT* rec, DWORD keep) {
  if (m_apDic[kDicSlotUser] == nullptr) return FailWith(DICERR_NO_USER_DIC);
  return m_apDic[kDicSlotUser]->SetRecCancel(rec, keep);
}

int CDicSet::SetExcCancel(tagEXCGET* exc) {
  if (!OpenForLearning()) return 0;
  CDicFileUser* user = UserDic();
  // The cancelled entry goes to the exception dictionary object, while the user dictionary is only
  // marked as changed. Either one may be absent.
  if (user != nullptr) user->SetExcChanged(1);
  if (m_pExcept != nullptr) m_pExcept->SetCancel(exc);
  return 1;
}

int CDicSet::SetAnlLearnData(const BYTE* data, DWORD length) {
  if (!OpenForLearning()) return 0;
  CDicFileUser* user = UserDic();
  if (user != nullptr) user->SetAnlLearnData(data, length);
  return 1;
}
