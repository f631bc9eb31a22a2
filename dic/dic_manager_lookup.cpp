// Lookups and learning on the active set, the registration and deletion of
// words there (common commands), and the forward-match searches.
#include <cstring>

#include "dic/dic_error.h"
#include "dic/dic_file.h"
#include "dic/dic_hinsi.h"
#include "dic/dic_manager.h"
#include "dic/dic_set.h"
#include "dic/dic_set_fwd_match.h"

namespace {

// Narrows a nonzero answer to exactly 1. Methods that return the set's value without it, such as
// GetCatCancel and SearchExc, pass it on unchanged.
int Bool(int result) { return result ? 1 : 0; }

// Automatic-registration kinds of the analyser's requests.
enum : DWORD {
  AUTOKIND_KUGIRI = 0,
  AUTOKIND_FUKUGO = 1,
  AUTOKIND_MITOROKU = 2,
  AUTOKIND_ATO_EIJI = 3,
  AUTOKIND_ATO_KATA = 4,
  AUTOKIND_ATO_HIRA = 5,
  AUTOKIND_FUKUGO_EI = 6,
};

// The longest reading of a forward-match search.
constexpr size_t kFwdReadingMax = 32;
// Listing flags of a forward-match search, and the answer bits that say
// the word carries comment data.
constexpr DWORD kFwdListFlags = 7;
// Bits 16 and 18; either one is enough, so an answer of 0x40007 sets hasCmnt to 1 and a bare 7
// sets it to 0.
constexpr DWORD kFwdCmntBits = 0x10000 | 0x40000;

}  // namespace

// --- Lookups on the active set ---------------------------------------------------

int CDicManager::GetHinsi(tagDICGET* get) {
  // The lookups share one pattern: take the active set, answer 0 if there is none, and let the set
  // search. No search position is kept in these methods, so a Next call has to reach the same set
  // as its First.
  CDicSet* set = ActiveSet();
  return set != nullptr ? Bool(set->GetHinsi(get)) : 0;
}

int CDicManager::GetFirst(tagDICGET* get, tagIMIGET* imi) {
  CDicSet* set = ActiveSet();
  return set != nullptr ? Bool(set->GetFirst(get, imi, m_Property)) : 0;
}

int CDicManager::GetNext(tagDICGET* get, tagIMIGET* imi) {
  CDicSet* set = ActiveSet();
  return set != nullptr ? Bool(set->GetNext(get, imi, m_Property)) : 0;
}

int CDicManager::GetCatFirst(tagDICGET* get, tagIMIGET* imi, tagCATGET* cat) {
  CDicSet* set = ActiveSet();
  return set != nullptr ? Bool(set->GetCatFirst(get, imi, cat, m_Property)) : 0;
}

int CDicManager::GetCatNext(tagDICGET* get, tagIMIGET* imi, tagCATGET* cat) {
  CDicSet* set = ActiveSet();
  return set != nullptr ? Bool(set->GetCatNext(get, imi, cat, m_Property)) : 0;
}

int CDicManager::GetCatHyokiNo(tagDICGET* get, tagIMIGET* imi, tagCATGET* cat) {
  CDicSet* set = ActiveSet();
  return set != nullptr ? Bool(set->GetCatHyokiNo(get, imi, cat, m_Property)) : 0;
}

int CDicManager::GetCatProNoun(tagPRONOUN* pronoun) {
  CDicSet* set = ActiveSet();
  return set != nullptr ? Bool(set->GetCatProNoun(pronoun)) : 0;
}

int CDicManager::GetCatCancel(const WCHAR* hyoki1, const WCHAR* hyoki2, DWORD kind) {
  CDicSet* set = ActiveSet();
  // The kind is cut to its low byte, so 0x101 would arrive as 1, and the set's answer is returned
  // as it is, not narrowed to 0 or 1.
  return set != nullptr ? set->GetCatCancel(hyoki1, hyoki2, static_cast<BYTE>(kind)) : 0;
}

int CDicManager::GetRecCancel(tagRECOUT* rec) {
  CDicSet* set = ActiveSet();
  return set != nullptr ? Bool(set->GetRecCancel(rec)) : 0;
}

int CDicManager::ReviveRecCancel(tagRECOUT* rec) {
  CDicSet* set = ActiveSet();
  return set != nullptr ? Bool(set->ReviveRecCancel(rec)) : 0;
}

int CDicManager::SetRecCancel(const tagRECOUT* rec) {
  CDicSet* set = ActiveSet();
  if (set == nullptr) return 0;
  // The entry is kept in the file only while the set learns.
  set->SetRecCancel(rec, static_cast<DWORD>(GetGakuMode(m_Property.GetActiveDic())));
  return 1;
}

int CDicManager::InitExc(tagEXCGET* exc) {
  CDicSet* set = ActiveSet();
  return set != nullptr ? Bool(set->InitExc(exc)) : 0;
}

int CDicManager::GetExcCancel(tagEXCGET* exc) {
  CDicSet* set = ActiveSet();
  return set != nullptr ? Bool(set->GetExcCancel(exc)) : 0;
}

// The exception search runs once per reading byte; a missing set leaves
// the last error alone.
int CDicManager::SearchExc(tagEXCGET* exc) {
  CDicSet* set = GetSet(m_Property.GetActiveDic());
  return set != nullptr ? set->SearchExc(exc) : 0;
}

int CDicManager::GetExc(tagEXCGET* exc) {
  CDicSet* set = GetSet(m_Property.GetActiveDic());
  return set != nullptr ? set->GetExc(exc) : 0;
}

int CDicManager::GetKakari(tagDICGET* get, DWORD selector) {
  CDicSet* set = ActiveSet();
  return set != nullptr ? Bool(set->GetKakari(get, static_cast<WORD>(selector))) : 0;
}

int CDicManager::GetAutoHinsi(tagDICGET* get) {
  CDicSet* set = ActiveSet();
  return set != nullptr ? Bool(set->GetAutoHinsi(get)) : 0;
}

int CDicManager::GetAutoFirst(tagDICGET* get, tagIMIGET* imi) {
  CDicSet* set = ActiveSet();
  return set != nullptr ? Bool(set->GetAutoFirst(get, imi, m_Property.GetHyokiMode())) : 0;
}

int CDicManager::GetAutoNext(tagDICGET* get, tagIMIGET* imi) {
  CDicSet* set = ActiveSet();
  return set != nullptr ? Bool(set->GetAutoNext(get, imi, m_Property.GetHyokiMode())) : 0;
}

int CDicManager::GetAutoCatFirst(tagDICGET* get, tagIMIGET*, tagCATGET*) {
  // No search takes place: nResult becomes DICGET_NONE and the call succeeds, so a caller that
  // walks the results finds none and no error. A null get is accepted too.
  if (get != nullptr) get->nResult = DICGET_NONE;
  return 1;
}

int CDicManager::GetAutoCatNext(tagDICGET* get, tagIMIGET*, tagCATGET*) {
  if (get != nullptr) get->nResult = DICGET_NONE;
  return 1;
}

int CDicManager::GetCmntDataFirst(tagDICGET* get, tagCMNTGET* cmnt, LONG kind, int userFirst) {
  CDicSet* set = ActiveSet();
  // The set takes userFirst before kind, the reverse of this method's order. Both are integers, so
  // a swap would still compile and mix up the two.
  return set != nullptr ? Bool(set->GetCmntDataFirst(get, cmnt, m_Property, userFirst, kind)) : 0;
}

int CDicManager::GetCmntDataNext(tagDICGET* get, tagCMNTGET* cmnt) {
  CDicSet* set = ActiveSet();
  return set != nullptr ? Bool(set->GetCmntDataNext(get, cmnt, m_Property.GetHyokiMode())) : 0;
}

int CDicManager::GetByHyokiNo(tagDICGET* get) {
  CDicSet* set = ActiveSet();
  return set != nullptr ? Bool(set->GetByHyokiNo(get, m_Property)) : 0;
}

int CDicManager::GetYoureiCmntData(tagYOUREICMNTGET* get, DWORD entry, DWORD n) {
  CDicSet* set = ActiveSet();
  return set != nullptr ? set->GetYoureiCmntData(get, entry, n) : 0;
}

int CDicManager::GetHyokiRepData(unsigned char* buffer, DWORD& size) {
  CDicSet* set = ActiveSet();
  return set != nullptr ? set->GetHyokiRepData(buffer, size) : 0;
}

int CDicManager::GetAnlLearnData(BYTE* buffer, DWORD size) {
  CDicSet* set = ActiveSet();
  return set != nullptr ? Bool(set->GetAnlLearnData(buffer, size)) : 0;
}

int CDicManager::GetKugiriInfo(tagDICGET* get, DWORD& size) {
  CDicSet* set = ActiveSet();
  return set != nullptr ? Bool(set->GetKugiriInfo(get, size, m_Property)) : 0;
}

int CDicManager::GetCatExtInfo(tagDICGET* get, DWORD& size) {
  CDicSet* set = ActiveSet();
  return set != nullptr ? Bool(set->GetCatExtInfo(get, size, m_Property)) : 0;
}

// --- Learning on the active set ----------------------------------------------------

bool CDicManager::ActiveLearns() { return GetGakuMode(m_Property.GetActiveDic()) != 0; }

int CDicManager::LrnTango(const tagDICGET* get) {
  // With learning switched off the call succeeds with nothing done, so callers need not ask first.
  // The test stands ahead of ActiveSet, so even a missing set gives 1 then; the word and pair
  // learning methods below keep this order.
  if (!ActiveLearns()) return 1;
  CDicSet* set = ActiveSet();
  return set != nullptr ? Bool(set->LrnTango(get, m_Property)) : 0;
}

int CDicManager::LrnTangokan(const tagDICGET* get) {
  if (!ActiveLearns()) return 1;
  CDicSet* set = ActiveSet();
  return set != nullptr ? Bool(set->LrnTangokan(get, m_Property)) : 0;
}

int CDicManager::LrnKakari(const tagDICGET* get, DWORD selector) {
  if (!ActiveLearns()) return 1;
  CDicSet* set = ActiveSet();
  return set != nullptr ? Bool(set->LrnKakari(get, static_cast<WORD>(selector))) : 0;
}

int CDicManager::LrnCat(const tagGAKTGT* target, const tagGAKINF* info, DWORD dicNo) {
  if (!ActiveLearns()) return 1;
  CDicSet* set = ActiveSet();
  return set != nullptr ? set->LrnCat(target, info, m_Property, static_cast<WORD>(dicNo)) : 0;
}

int CDicManager::ReviveCatCancel(const WCHAR* hyoki1, const WCHAR* hyoki2, DWORD kind) {
  if (!ActiveLearns()) return 1;
  CDicSet* set = ActiveSet();
  return set != nullptr ? set->ReviveCatCancel(hyoki1, hyoki2, static_cast<BYTE>(kind)) : 0;
}

int CDicManager::SetCatCancel(const WCHAR* hyoki1, const WCHAR* hyoki2, DWORD kind) {
  if (!ActiveLearns()) return 1;
  CDicSet* set = ActiveSet();
  return set != nullptr ? Bool(set->SetCatCancel(hyoki1, hyoki2, static_cast<BYTE>(kind))) : 0;
}

int CDicManager::SetCatCancelAll(const WCHAR* hyoki1, const WCHAR* hyoki2) {
  if (!ActiveLearns()) return 1;
  CDicSet* set = ActiveSet();
  return set != nullptr ? Bool(set->SetCatCancelAll(hyoki1, hyoki2)) : 0;
}

int CDicManager::SetAnlLearnData(const BYTE* buffer, DWORD size) {
  if (!ActiveLearns()) return 1;
  CDicSet* set = ActiveSet();
  return set != nullptr ? Bool(set->SetAnlLearnData(buffer, size)) : 0;
}

int CDicManager::SetExcCancel(tagEXCGET* exc) {
  if (!ActiveLearns()) return 1;
  CDicSet* set = ActiveSet();
  return set != nullptr ? Bool(set->SetExcCancel(exc)) : 0;
}

// Shared by most AppendWord wrappers below, which differ in the kind and in whether they carry a
// kgr. The mode is looked up for the active dictionary and this kind, and the set receives it with
// the word.
int CDicManager::AppendAuto(tagDICGET* get, DWORD kind, const tagKGRINF* kgr) {
  if (!ActiveLearns()) return 1;
  CDicSet* set = ActiveSet();
  if (set == nullptr) return 0;
  const DWORD mode = m_Property.GetAutoAppendMode(m_Property.GetActiveDic(), kind);
  return Bool(set->AppendWordAuto(get, m_Property, mode, kgr));
}

int CDicManager::AppendWordKugiri(tagDICGET* get, const tagKGRINF* kgr) {
  return AppendAuto(get, AUTOKIND_KUGIRI, kgr);
}

int CDicManager::AppendWordFukugo(tagDICGET* get, const tagKGRINF* kgr) {
  return AppendAuto(get, AUTOKIND_FUKUGO, kgr);
}

int CDicManager::AppendWordMitoroku(tagDICGET* get) {
  return AppendAuto(get, AUTOKIND_MITOROKU, nullptr);
}

int CDicManager::AppendWordAtoEiji(tagDICGET* get) {
  return AppendAuto(get, AUTOKIND_ATO_EIJI, nullptr);
}

int CDicManager::AppendWordAtoKata(tagDICGET* get) {
  return AppendAuto(get, AUTOKIND_ATO_KATA, nullptr);
}

int CDicManager::AppendWordAtoHira(tagDICGET* get) {
  return AppendAuto(get, AUTOKIND_ATO_HIRA, nullptr);
}

int CDicManager::AppendWordFukugoEi(tagDICGET* get, const tagKGRINF* kgr) {
  return AppendAuto(get, AUTOKIND_FUKUGO_EI, kgr);
}

// The word goes to the active set whatever index says; index serves just to look up the take-in
// mode. kDicActiveSet skips that look-up, and a mode of 0 is a success with nothing stored.
// AUTOAPPEND_AT_ONCE stands in for the mode that AppendAuto reads from the properties.
int CDicManager::AppendWordTorikomi(tagDICGET* get, const tagKGRINF* kgr, DWORD index) {
  if (!ActiveLearns()) return 1;
  CDicSet* set = ActiveSet();
  if (set == nullptr) return 0;
  // Set indexes above 9 take nothing in.
  if (index != kDicActiveSet && m_Property.GetTakeInMode(index) == 0) return 1;
  return Bool(set->AppendWordAuto(get, m_Property, AUTOAPPEND_AT_ONCE, kgr));
}

int CDicManager::LrnAutoTangoReal(tagDICGET* get) {
  if (!ActiveLearns()) return 1;
  CDicSet* set = ActiveSet();
  if (set == nullptr) return 0;
  // pHinsi is read right below to find the mode, so a null get has to be refused first; AppendAuto
  // passes get on without looking into it.
  if (get == nullptr) return FailWith(DICERR_BAD_ARGUMENT);
  const DWORD mode = static_cast<DWORD>(GetAutoAppMode(get->pHinsi));
  return Bool(set->LrnAutoTangoReal(get, m_Property, mode));
}

int CDicManager::LrnStart(const tagDICGET* get) {
  // Goes through the whole array, not just the active set, as LrnEnd does later. Empty places are
  // skipped, and no answer of a set changes the result.
  for (CDicSet* set : m_apDicSet)
    if (set != nullptr) set->LrnStart(get);
  return 1;
}

int CDicManager::LrnEnd(const tagDICGET* get) {
  // Ends learning in each set and goes on after a failure, so one set that cannot save does not
  // keep the others from ending theirs. The failure is remembered in result.
  int result = 1;
  const DWORD reopened = m_Property.GetDefaultDic();
  for (DWORD index = 0; index < static_cast<DWORD>(kDicSetCount); ++index) {
    CDicSet* set = m_apDicSet[index];
    if (set == nullptr ||
        set->LrnEnd(get, index == reopened, index == reopened && !HeldByHandle(index))) {
      continue;
    }
    // What the set could not save must not be learned on top of.
    const DicError error = DicLastError();
    // SetGakuMode may change the last error, so the set's own is read before it and put back
    // after. With the mode at 0, ActiveLearns no longer lets learning through while this set is
    // the active one.
    m_Property.SetGakuMode(index, 0, nullptr);
    dSetLastError(error);
    result = 0;
  }
  // The default set stays open for reading between learning sequences.
  CDicSet* set = GetSet(m_Property.GetDefaultDic());
  if (set != nullptr) {
    // The answer of CheckDic goes to Open as its second argument, so a check already passed is
    // made known there. A failed mode change still lets the open go ahead but turns the result to
    // 0; a failed open returns 0 at once.
    const bool checked = set->CheckDic() != 0;
    if (!set->SetDicOpenMode(kDicOpenRead)) result = 0;
    if (!set->Open(0, checked)) return 0;
  }
  return result;
}

// --- Words of the active set --------------------------------------------------------

int CDicManager::AppendWord(const tagTANGO* word) {
  // Stores the last error in m_dwAppendWordError, where it outlives later calls that change the
  // last error, and returns 0 so that the failure exits can return its value directly.
  auto keep = [this]() {
    m_dwAppendWordError = dGetLastError();
    return 0;
  };
  // The order is fixed: check the set, switch it to read-write, open it, register the word, learn
  // its dependency, close. A failed close gives 0 even when the word was registered, so 1 means
  // that the closing went well too.
  CDicSet* set = ActiveSet();
  if (set == nullptr || !set->CheckDic()) return keep();
  if (!set->SetDicOpenMode(kDicOpenReadWrite) || !set->Open(0)) return keep();
  // Receives the parts of speech that the registration finds, even when it ends in DICERR_EXISTS.
  // A length of 0 means none came back, and LrnKakari2 is then left out.
  CDicHinsiCorePlain hinsi;
  const int result = set->AppendWord(word, m_Property, 0, nullptr, nullptr, 0, 0, &hinsi);
  if (!result) {
    keep();
    // A word that is there already still learns its dependency, with the
    // parts of speech the registration found.
    if (m_dwAppendWordError == DICERR_EXISTS && hinsi.GetLen() != 0) set->LrnKakari2(word, &hinsi);
  } else {
    set->LrnKakari(word);
  }
  const DicError error = DicLastError();
  if (!set->Close()) return keep();
  dSetLastError(error);
  return Bool(result);
}

int CDicManager::DeleteWord(const tagTANGO* word, DWORD mode) {
  CDicSet* set = ActiveSet();
  if (set == nullptr) return 0;
  // The calls stop at the first that fails. Open gets true because CheckDic has just succeeded,
  // the same hand-over as at the end of LrnEnd.
  if (!set->CheckDic() || !set->SetDicOpenMode(kDicOpenReadWrite) || !set->Open(0, true)) return 0;
  const int result = set->DeleteWord(word, m_Property, static_cast<WORD>(mode));
  const DicError error = DicLastError();
  if (!set->Close()) return 0;
  dSetLastError(error);
  return Bool(result);
}

// --- Forward-match searches ------------------------------------------------------------

int CDicManager::SearchFwdMatchDic(DWORD index, tagTANGO* word, const unsigned char* reading,
                                   DWORD phase, DWORD* count, LONG* hasCmnt, DWORD* status) {
  // Tested before the range check, so this index ends as a finished list with success instead of
  // DICERR_NO_DICSET. count and hasCmnt are not written.
  if (index == kDicNoFwdMatchSet) {
    if (status != nullptr) *status = static_cast<DWORD>(LIST_STATUS_END);
    return 1;
  }
  CDicSetFwdMatch* set = index < static_cast<DWORD>(kDicSetCount) ? m_apFwdMatch[index] : nullptr;
  if (set == nullptr) return FailWith(DICERR_NO_DICSET);
  if (!set->SetDicOpenMode(kDicOpenRead) || !set->Open(0)) return 0;
  if (reading == nullptr) return FailWith(DICERR_BAD_ARGUMENT);
  // The count stops at 33 bytes, so an overlong reading is not read to its end; 33 then means too
  // long, while 32 is still accepted.
  const size_t length = strnlen(reinterpret_cast<const char*>(reading), kFwdReadingMax + 1);
  if (length > kFwdReadingMax) return FailWith(DICERR_YOMI_TOO_LONG);
  // From the reading to the reading followed by a byte above every
  // reading byte: every reading that begins with it.
  unsigned char from[kFwdReadingMax + 1] = {};
  unsigned char now[kFwdReadingMax + 1] = {};
  // One byte larger than from: with a full 32-byte reading the upper byte goes to to[32] and the
  // terminator stays in to[33]. For a 3-byte reading, to[3] holds the upper byte and to[4] is 0.
  unsigned char to[kFwdReadingMax + 2] = {};
  memcpy(from, reading, length);
  memcpy(now, reading, length);
  memcpy(to, reading, length);
  to[length] = cszYomiTo[0];
  // range and search point into buffers on the stack, which are gone when this method returns, so
  // the set must copy whatever it wants to keep.
  tagSEARCH range{from, to, now};
  BYTE filter[kHinsiCount];
  memset(filter, 1, sizeof filter);
  tagSRCHPAC search{&range, filter, phase, kFwdListFlags, 0};
  // Goes in as the listing bits and comes back with the answer bits, from which hasCmnt is read;
  // the value inside search is a separate copy.
  DWORD flags = kFwdListFlags;
  int state = 0, extra = 0;
  if (!set->Search(&search, word, nullptr, flags, count, nullptr, m_Property, state, extra))
    return 0;
  if (hasCmnt != nullptr) *hasCmnt = (flags & kFwdCmntBits) != 0 ? 1 : 0;
  if (status != nullptr) *status = static_cast<DWORD>(state);
  return 1;
}

int CDicManager::GetCmntFwdMatchDic(DWORD index, const tagTANGO* word, tagCMNTPAC* cmnt, DWORD next,
                                    DWORD* status) {
  if (index == kDicNoFwdMatchSet) {
    // The set that is never built has no comments.
    if (status != nullptr) *status = 1;
    return 1;
  }
  CDicSetFwdMatch* set = index < static_cast<DWORD>(kDicSetCount) ? m_apFwdMatch[index] : nullptr;
  if (set == nullptr) return FailWith(DICERR_NO_DICSET);
  if (!set->SetDicOpenMode(kDicOpenRead) || !set->Open(0)) return 0;
  int state = 0;
  if (!set->GetCmnt(word, next, cmnt, m_Property, state)) return 0;
  if (status != nullptr) *status = static_cast<DWORD>(state);
  return 1;
}

// Answers 1 and changes nothing, whatever the index; the same holds for the deletion and the file
// making below.
int CDicManager::LrnTangoFwdMatchDic(DWORD, const tagTANGO*) { return 1; }

int CDicManager::DelWordFwdMatchDic(DWORD, const tagTANGO*) { return 1; }

int CDicManager::MakeFwdMatchDicFile(const unsigned char*, int, const unsigned char*, const WCHAR*,
                                     const WCHAR*, const WCHAR*) {
  return 1;
}
