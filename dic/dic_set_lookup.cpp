// CDicSet: loading a reading, the candidate line-up, and the lookups of the
// analyser and the dictionary utility over it.
#include <cstring>

#include "dic/dic_cont_edit.h"
#include "dic/dic_error.h"
#include "dic/dic_file.h"
#include "dic/dic_lib_unix.h"
#include "dic/dic_property.h"
#include "dic/dic_record.h"
#include "dic/dic_set.h"

namespace {

// Result block bytes and bits the enumeration sets.
constexpr int kResultWidthByte = 6;
// Set by AnswerCandidate unless the word has state flags and kStateZenhan is among them, so a word
// without state flags gets the bit too.
constexpr BYTE kResultNotWidth = 0x20;
constexpr int kResultKindByte = 7;
constexpr BYTE kResultNotSystem = 0x10;
constexpr int kResultAppByte = 10;
// GetHinsi ORs kDicHinOrSize summary bytes in from this offset, so 12 + kDicHinOrSize may not
// exceed kHinsiAnlSize.
constexpr int kSummaryFirst = 12;
constexpr BYTE kStateZenhan = 0x08;

// Both the flag and a non-zero time are needed. MakeLineupKoho puts a user word that passes at the
// front, so a flagged word with time 0 is placed like an unlearned one.
bool HasTimeStamp(const CTangoInfoEdit& word) {
  return (word.GetWordFlag() & TANGO_F_TIME) != 0 && word.GetTimeInfo() != 0;
}

}  // namespace

// --- Loading and the line-up --------------------------------------------------

int CDicSet::GetCont(const unsigned char* reading, const CDicProperty& props, WORD mode,
                     int reset) {
  if (reading == nullptr) {
    dSetLastError(DICERR_BAD_ARGUMENT);
    return 0;
  }
  // A slot that is not consulted has its hit cleared as well, otherwise a hit from an earlier
  // reading would let a stale record into the line-up and the merges.
  for (int slot = 0; slot < kDicSlotCount; ++slot) {
    if (!Consulted(slot, mode)) {
      m_anHit[slot] = 0;
      continue;
    }
    int found = 0;
    if (!m_apDic[slot]->GetCont(reading, found, reset)) return 0;
    m_anHit[slot] = found == 1 ? 1 : 0;
  }
  // Clearing first defeats the reuse test in MakeLineupKoho, so a caller about to edit gets a
  // line-up built from the records just loaded.
  if (reset) ClearLineup();
  return MakeLineupKoho(reading, props, mode);
}

// Builds the candidate order as a flat list of keys. The chain bit on an entry says that the next
// entry is the same word, so a group runs up to and including its first entry without the bit.
// System slots are grouped first, then the user words are worked in around them.
int CDicSet::MakeLineupKoho(const unsigned char* reading, const CDicProperty& props, WORD mode) {
  const CDicFile* user = m_apDic[kDicSlotUser];
  const DWORD userLoads = user != nullptr ? user->GetLoadCount() : 0;
  // The line-up is kept while reading, mode and the user dictionary's load count are unchanged. An
  // empty stored reading marks a line-up that is not built.
  if (m_Lineup.GetYomi()[0] != 0 && dStrCompare(m_Lineup.GetYomi(), reading) == 0 &&
      m_Lineup.GetMode() == mode && userLoads == m_dwLineupUserLoads)
    return 1;
  ClearLineup();
  m_dwLineupUserLoads = userLoads;
  const tagHYOKIMODE& hyoki = props.GetHyokiMode();

  // The system dictionaries in slot order; a word met before joins the
  // group of its first occurrence as its last member.
  DWORD total = 0;
  for (int slot = 0; slot < kDicSlotSystem; ++slot) {
    if (!m_anHit[slot]) continue;
    const CDicContEdit& cont = Record(slot).GetCont();
    const WORD n = cont.GetTangoCount();
    // total grows by whole record sizes, skipped words included, so the limit is on positions
    // passed and not on entries added: after a record of 30 words, k = 4 is tested as 34.
    for (WORD k = 0; k < n && total + k <= kLineupWordMax; ++k) {
      const CTangoInfoEdit* word = cont.GetTango(k);
      if (word == nullptr || !word->IsConforming()) continue;
      const WORD key = MakeKey(slot, k);
      const int deleted = cont.IsDeleted(k);
      int groupAt = -1;
      // Only lower slots are searched, since their words are already placed; two like words of one
      // record are not grouped here.
      for (int j = 0; j < slot && groupAt < 0; ++j) {
        if (!m_anHit[j]) continue;
        WORD pos = 0;
        // Here 0 is the match that counts; any other answer leaves the word on its own or to the
        // next slot.
        if (Record(j).GetCont().IsSameTangoExist(reading, *word, hyoki, pos, 0) == 0)
          groupAt = m_Lineup.GetIndex(MakeKey(j, pos));
      }
      if (groupAt < 0) {
        if (!m_Lineup.Add(key, deleted)) return NoMemory();
        continue;
      }
      // The match may sit inside a group, so the end of the group is looked up. If entries 2 and 3
      // form it, after is 4: the key goes in at 4 and entry 3 gets the chain bit that ties it on.
      DWORD after = NextGroup(static_cast<DWORD>(groupAt));
      if (!m_Lineup.Insert(after, key, deleted)) return NoMemory();
      m_Lineup.SetChain(after - 1, 1);
    }
    total += n;
  }

  // The user dictionary, in its record's own candidate order when it has
  // one: learned words go to the front with their system entries, the
  // others head the group of their system duplicate or follow at the end.
  if (m_anHit[kDicSlotUser]) {
    const CDicContEdit& cont = Record(kDicSlotUser).GetCont();
    const WORD n = cont.GetTangoCount();
    const CLineupInfo* order =
        (cont.GetFlag() & CONT_F_LINEUP) != 0 ? cont.GetLineupInfo() : nullptr;
    const WORD visits = order != nullptr ? order->GetCount() : n;
    // Index just behind the block of learned words. Whatever is inserted before it must raise it
    // by one, or the next learned word would land inside a group.
    DWORD top = 0;
    for (WORD v = 0; v < visits; ++v) {
      // The stored order may name a position the record does not have, so w is checked against n
      // before use.
      const WORD w = order != nullptr ? static_cast<WORD>(order->Get(v) & kKeyMask) : v;
      const CTangoInfoEdit* word = w < n ? cont.GetTango(w) : nullptr;
      if (word == nullptr || !word->IsConforming()) continue;
      const WORD key = static_cast<WORD>(kUserKeyBase + w);
      const int deleted = cont.IsDeleted(w);
      WORD x = 0;
      // Another user word x counts as the same. If x is placed already, this word joins its group;
      // if not, it is placed by itself and x can join it when its turn comes.
      if (cont.IsSameUserTangoExist(reading, *word, hyoki, x, w)) {
        int groupOfX = m_Lineup.GetIndex(static_cast<WORD>(kUserKeyBase + x));
        if (groupOfX >= 0) {
          if (!m_Lineup.AddUserTango(key, deleted, static_cast<WORD>(kUserKeyBase + x)))
            return NoMemory();
          if (static_cast<DWORD>(groupOfX) < top) ++top;
          continue;
        }
      }
      WORD systemKey = MakeKey(0, 0);
      // A match alone is not enough: a system word left out above, as not conforming or over the
      // limit, has no entry to group with.
      const bool inSystem = SearchSameTango(reading, *word, hyoki, systemKey, 0) >= 0 &&
                            m_Lineup.GetIndex(systemKey) >= 0;
      if (HasTimeStamp(*word)) {
        if (!m_Lineup.Insert(top, key, deleted)) return NoMemory();
        ++top;
        // With top at 0, the user key goes to 0 and top becomes 1; the system word is moved to 1,
        // entry 0 is chained to it, and top then skips to the end of that group.
        if (inSystem) {
          if (!m_Lineup.Move(top, systemKey)) return NoMemory();
          m_Lineup.SetChain(top - 1, 1);
          top = NextGroup(top);
        }
        continue;
      }
      if (!inSystem) {
        if (!m_Lineup.Add(key, deleted)) return NoMemory();
        continue;
      }
      // Walks back to the first member: from 5, with the chain bit on 4 but not on 3, head ends at
      // 4. The user key inserted there brings its own chain bit and so leads the group.
      DWORD head = static_cast<DWORD>(m_Lineup.GetIndex(systemKey));
      while (head > 0 && (m_Lineup.GetEntry(head - 1) & kLineupChain)) --head;
      if (!m_Lineup.Insert(head, static_cast<WORD>(key | kLineupChain), deleted)) return NoMemory();
      if (head < top) ++top;
    }
  }
  // Reading and mode are stored last, so the reuse test cannot take a half-built line-up for a
  // finished one.
  m_Lineup.SetYomi(reading);
  m_Lineup.SetMode(mode);
  return 1;
}

// Drops the partial line-up before setting the error; returning 0 lets the builder leave in one
// statement.
int CDicSet::NoMemory() {
  ClearLineup();
  dSetLastError(DICERR_NO_MEMORY);
  return 0;
}

// Past the last group the answer is the entry count, which ends the group loops and serves as the
// exclusive end of the last group.
DWORD CDicSet::NextGroup(DWORD index) const {
  int next = m_Lineup.GetNextIndex(index);
  return next < 0 ? m_Lineup.GetCount() : static_cast<DWORD>(next);
}

// One deleted member hides the whole group. This is how a deleted user copy suppresses a system
// word that cannot be changed itself. index must be the group's first entry, as members before it
// are not looked at.
int CDicSet::GroupDeleted(DWORD index) const {
  for (DWORD i = index; i < m_Lineup.GetCount(); ++i) {
    DWORD entry = m_Lineup.GetEntry(i);
    if (entry & kLineupFlag) return 1;
    if (!(entry & kLineupChain)) break;
  }
  return 0;
}

// A chained entry is merged into m_Work, a lone one is answered as the record's own word. The
// merged result lasts only until the next merge into m_Work, and the invisible and kind1 filters
// act only in the merge.
CTangoInfoEdit* CDicSet::GroupWord(DWORD index, int invisible, int kind1, int mergeMode) {
  DWORD entry = m_Lineup.GetEntry(index);
  if (index >= m_Lineup.GetCount()) return nullptr;
  if (entry & kLineupChain) {
    if (!GetMergeTango(m_Work, index, mergeMode, nullptr, invisible, kind1)) return nullptr;
    return &m_Work;
  }
  CTangoInfoEdit* word = KeyWord(static_cast<WORD>(entry & kKeyMask));
  if (word == nullptr) dSetLastError(DICERR_NOT_FOUND);
  return word;
}

BYTE CDicSet::HitAppInfo() const {
  BYTE app = 0;
  for (int slot = 0; slot < kDicSlotCount; ++slot)
    if (m_anHit[slot] && m_apDic[slot] != nullptr) app |= Record(slot).GetAppInfo();
  return app;
}

// --- Searching and merging -------------------------------------------------------

int CDicSet::SearchSameTango(const unsigned char* reading, const CTangoInfoEdit& word,
                             const tagHYOKIMODE& mode, WORD& key, int user) {
  // The slot field of a key counts from one, so a field of 0 gives -1 and is refused. The first
  // slot with a result of 0 or more ends the search and its position is written back to key.
  int start = ((key & kKeyMask) >> kKeySlotShift) - 1;
  if (start < 0 || start >= kDicSlotCount) return -1;
  const int last = user ? kDicSlotUser : kDicSlotSystem - 1;
  // The position in key applies to the first slot alone; the loop sets it back to 0 for each later
  // one.
  WORD pos = KeyPos(key);
  for (int slot = start; slot <= last; ++slot, pos = 0) {
    if (!m_anHit[slot] || m_apDic[slot] == nullptr) continue;
    int result = Record(slot).GetCont().IsSameTangoExist(reading, word, mode, pos, user);
    if (result < 0) continue;
    key = MakeKey(slot, pos);
    // When the word found has a learning target in the user dictionary, the answer is the
    // comparison with that user word, while key still names the word found.
    if (user) {
      WORD target = m_Lineup.GetLrnTgt(key);
      if (target != 0xFFFF && KeySlot(target) == kDicSlotUser) {
        const CTangoInfoEdit* own = KeyWord(static_cast<WORD>(target & kKeyMask));
        if (own != nullptr) result = own->Compare(reading, word, mode, 1);
      }
    }
    return result;
  }
  return -1;
}

// Compares the first entry of each group and passes over groups whose first entry is deleted.
// index is both the start and the answer, so the caller must set it; it is unchanged when 0 is
// returned.
int CDicSet::SearchSameTango(const tagTANGO* word, const tagHYOKIMODE& mode, DWORD& index,
                             int partial) {
  if (word == nullptr) return 0;
  for (DWORD i = index; i < m_Lineup.GetCount(); i = NextGroup(i)) {
    DWORD entry = m_Lineup.GetEntry(i);
    if (entry & kLineupFlag) continue;
    const CTangoInfoEdit* own = KeyWord(static_cast<WORD>(entry & kKeyMask));
    if (own != nullptr && own->IsSameTango(word, mode, partial, nullptr)) {
      index = i;
      return 1;
    }
  }
  return 0;
}

// Folds the entries from index to the end of its group into out. Members dropped by the filters
// are no error: if none is left, out stays empty and the answer is still 1. mainSystem is only
// ever set to 1, so the caller clears it.
int CDicSet::GetMergeTango(CTangoInfoEdit& out, DWORD index, int mergeMode, int* mainSystem,
                           int invisible, int kind1) {
  out.Init();
  const DWORD end = NextGroup(index);
  for (DWORD i = index; i < end; ++i) {
    const WORD key = static_cast<WORD>(m_Lineup.GetEntry(i) & kKeyMask);
    const int slot = KeySlot(key);
    if (slot < 0 || !m_anHit[slot]) continue;
    const CTangoInfoEdit* word = KeyWord(key);
    if (word == nullptr) continue;
    if (invisible && word->GetHinsi() != nullptr && word->GetHinsi()->IsInvisible()) continue;
    if (kind1 && word->GetTangoKind() == 1) continue;
    const int fromMain = slot == m_nMainSystem ? 1 : 0;
    if (!out.Merge(*word, fromMain, mergeMode)) return 0;
    if (fromMain && mainSystem != nullptr) *mainSystem = 1;
  }
  return 1;
}

// The variant counter is kept on the record's word, because a merged word is initialised afresh at
// every step and could not carry it.
void CDicSet::InitOkuriIndex(DWORD key) {
  CTangoInfoEdit* word = KeyWord(static_cast<WORD>(key & kKeyMask));
  if (word != nullptr) word->SetOkuriIndex(0);
}

void CDicSet::IncOkuriIndex(DWORD key) {
  CTangoInfoEdit* word = KeyWord(static_cast<WORD>(key & kKeyMask));
  if (word != nullptr) word->SetOkuriIndex(word->GetOkuriIndex() + 1);
}

// --- Lookups ---------------------------------------------------------------------------

int CDicSet::GetHinsi(tagDICGET* get) {
  if (get == nullptr || get->pYomi == nullptr) {
    dSetLastError(DICERR_BAD_ARGUMENT);
    return 0;
  }
  if (!SetDicOpenMode(kDicOpenRead) || !Open(0)) return 0;
  BYTE block[kHinsiAnlSize] = {};
  get->dwState = 0;
  bool found = false, prefix = false;
  // Step 0 is the user slot and step i is slot i - 1, which reaches each slot once only if the
  // user slot is the last.
  for (int i = 0; i < kDicSlotCount; ++i) {
    // The user dictionary is asked first.
    const int slot = i == 0 ? kDicSlotUser : i - 1;
    CDicFile* dic = m_apDic[slot];
    if (dic == nullptr) continue;
    // A mode mask of 0 puts a system slot into every selection; otherwise it must share a bit with
    // wDicSelect.
    if (slot != kDicSlotUser && (!m_anUseFlag[slot] || (m_awModeMask[slot] != 0 &&
                                                        !(m_awModeMask[slot] & get->wDicSelect))))
      continue;
    BYTE summary[kDicHinOrSize] = {};
    DWORD classValue = 0;
    int code = 0;
    if (!dic->GetHinsi(get->pYomi, summary, classValue, code)) return 0;
    if (code == 1) {
      // The summaries of all dictionaries with the word are united, but the stem length is that of
      // the first one, so the user dictionary's wins.
      for (DWORD b = 0; b < kDicHinOrSize; ++b) block[kSummaryFirst + b] |= summary[b];
      block[kResultAppByte] |= Record(slot).GetAppInfo();
      if (!found) get->nGokanLen = classValue & 0x1F;
      found = true;
    } else if (code == 2 && !found) {
      prefix = true;
    }
  }
  if (found) {
    // pWordInfo must have room for the whole block; it is left untouched when nothing was found.
    if (get->pWordInfo != nullptr) memcpy(get->pWordInfo, block, sizeof block);
    get->dwState = block[kResultAppByte];
    get->nResult = DICGET_FOUND;
  } else {
    get->nResult = prefix ? DICGET_PREFIX : DICGET_NONE;
  }
  return 1;
}

// Adds the two negative bits to what GetInfo wrote, then overwrites the application byte with the
// union over all hit records. The key is ORed into dwInfo, so the caller must have cleared it;
// GetCatHyokiNo finds the word again by this key.
void CDicSet::AnswerCandidate(tagDICGET* get, const CTangoInfoEdit& word, DWORD index) {
  if (get->pWordInfo != nullptr) {
    BYTE* result = get->pWordInfo;
    if (!((word.GetWordFlag() & TANGO_F_STATE) && (word.GetStateFlag() & kStateZenhan)))
      result[kResultWidthByte] |= kResultNotWidth;
    if (word.GetTangoKind() != 1) result[kResultKindByte] |= kResultNotSystem;
  }
  get->dwInfo |= m_Lineup.GetEntry(index) & kKeyMask;
  get->nResult = DICGET_FOUND;
  BYTE app = HitAppInfo();
  if (get->pWordInfo != nullptr) get->pWordInfo[kResultAppByte] = app;
  get->dwState = app;
}

// Answers the next usable group from m_dwCursor on. Running out of groups is a success with
// DICGET_NONE; 0 means a failure.
int CDicSet::SetTangoEx(tagDICGET* get, tagIMIGET* imi, tagCATGET* cat, const CDicProperty& props) {
  const tagHYOKIMODE& mode = props.GetHyokiMode();
  while (m_dwCursor < m_Lineup.GetCount()) {
    const DWORD index = m_dwCursor;
    const DWORD next = NextGroup(index);
    if (GroupDeleted(index)) {
      m_dwCursor = next;
      continue;
    }
    CTangoInfoEdit* word = GroupWord(index, 0, 0);
    if (word == nullptr) return 0;
    const CDicHinsiCoreIF* hinsi = word->GetHinsi();
    if (word->IsAppendTango() || hinsi == nullptr || hinsi->GetLen() == 0 ||
        hinsi->GetHinsiCtr(1) == 0 || !word->IsNeeded(get->pHinsi)) {
      m_dwCursor = next;
      continue;
    }
    const WORD key = static_cast<WORD>(m_Lineup.GetEntry(index) & kKeyMask);
    get->dwInfo = 0;
    get->dwHenkanType = 0;
    // A refusal also ends a series of variants: while the cursor rests on a group, each call
    // raises its counter until GetInfo has no more, and the reset lets a later enumeration start
    // at the first variant.
    if (!word->GetInfo(get, mode)) {
      InitOkuriIndex(key);
      m_dwCursor = next;
      continue;
    }
    // With the words' own okurigana order, the next call answers the
    // group's next variant.
    if (mode.dwOkuri == 3 && get->dwHenkanType != 0)
      IncOkuriIndex(key);
    else
      m_dwCursor = next;
    word->GetInfo(imi, cat);
    AnswerCandidate(get, *word, index);
    return 1;
  }
  get->nResult = DICGET_NONE;
  return 1;
}

int CDicSet::GetFirst(tagDICGET* get, tagIMIGET* imi, const CDicProperty& props) {
  return GetCatFirst(get, imi, nullptr, props);
}

int CDicSet::GetNext(tagDICGET* get, tagIMIGET* imi, const CDicProperty& props) {
  return GetCatNext(get, imi, nullptr, props);
}

int CDicSet::GetCatFirst(tagDICGET* get, tagIMIGET* imi, tagCATGET* cat,
                         const CDicProperty& props) {
  if (get == nullptr || !GetCont(get->pYomi, props, get->wDicSelect, 0)) return 0;
  m_dwCursor = 0;
  get->dwHenkanType = 0;
  return SetTangoEx(get, imi, cat, props);
}

// Goes on with the line-up and cursor left by GetCatFirst and loads nothing, so a lookup of
// another reading in between would change what is enumerated.
int CDicSet::GetCatNext(tagDICGET* get, tagIMIGET* imi, tagCATGET* cat, const CDicProperty& props) {
  if (get == nullptr) return 0;
  return SetTangoEx(get, imi, cat, props);
}

int CDicSet::GetByHyokiNo(tagDICGET* get, const CDicProperty& props) {
  if (get == nullptr) return 0;
  get->nResult = DICGET_NONE;
  if (!OpenForLearning()) return 0;
  return GetCatHyokiNo(get, nullptr, nullptr, props);
}

// Takes the key AnswerCandidate left in dwInfo. A key no longer in the line-up, or a word GetInfo
// refuses, gives 1 with DICGET_NONE.
int CDicSet::GetCatHyokiNo(tagDICGET* get, tagIMIGET* imi, tagCATGET* cat,
                           const CDicProperty& props) {
  if (get == nullptr) return 0;
  get->nResult = DICGET_NONE;
  if (!GetCont(get->pYomi, props, get->wDicSelect, 0)) return 0;
  int index = m_Lineup.GetIndex(static_cast<WORD>(get->dwInfo & kKeyMask));
  if (index < 0) return 1;
  CTangoInfoEdit* word = GroupWord(static_cast<DWORD>(index), 0, 0);
  if (word == nullptr) return 0;
  if (!word->GetInfo(get, props.GetHyokiMode())) return 1;
  if (imi != nullptr || cat != nullptr) word->GetInfo(imi, cat);
  get->nResult = DICGET_FOUND;
  return 1;
}

int CDicSet::SearchWord(const tagTANGO* word, BYTE* flags, DWORD* count, int,
                        const CDicProperty& props, int& status) {
  if (word == nullptr || word->pYomi == nullptr || word->pwzHyoki == nullptr || flags == nullptr) {
    dSetLastError(DICERR_BAD_ARGUMENT);
    return 0;
  }
  if (!GetCont(word->pYomi, props, 0, 0)) return 0;
  // flags must hold kHinsiCount bytes; the byte at code - 1 stands for a part of speech.
  memset(flags, 0, kHinsiCount);
  if (count != nullptr) *count = 0;
  if (!AnyHit()) {
    status = 5;
    return 1;
  }
  const tagHYOKIMODE& mode = props.GetHyokiMode();
  const bool anyPos = word->dwHinsi == kAnyHinsi;
  bool notation = false, kindMismatch = false;
  for (DWORD i = 0; i < m_Lineup.GetCount(); i = NextGroup(i)) {
    if (GroupDeleted(i)) continue;
    const CTangoInfoEdit* own = GroupWord(i, 0, 0);
    if (own == nullptr) return 0;
    WCHAR hyoki[kMaxHyokiUnits + 1];
    DWORD variant = 0;
    if (!own->GetHyoki(word->pYomi, hyoki, mode, nullptr, variant) ||
        dWStrCompare(hyoki, word->pwzHyoki) != 0)
      continue;
    notation = true;
    const CDicHinsiCoreIF* hinsi = own->GetHinsi();
    if (hinsi == nullptr) continue;
    const bool kindMeets = (static_cast<DWORD>(own->GetTangoKind()) & word->dwKind) != 0;
    const int n = hinsi->GetHinsiCtr(1);
    for (int k = 0; k < n; ++k) {
      const int code = hinsi->GetHinsiNo(static_cast<DWORD>(k), 1);
      if (code < 1 || code > kHinsiCount) continue;
      // With one part of speech asked, the first group that has both notation and code decides,
      // even if only to report the wrong kind.
      if (!anyPos) {
        if (static_cast<DWORD>(code) != word->dwHinsi) continue;
        if (kindMeets) {
          flags[code - 1] = 1;
          if (count != nullptr) *count = 1;
          status = SEARCHWORD_FOUND;
        } else {
          status = SEARCHWORD_KIND;
        }
        return 1;
      }
      if (kindMeets)
        flags[code - 1] = 1;
      else
        kindMismatch = true;
    }
  }
  // Counts the marked codes, so a part of speech found in two groups counts once: codes 3 and 7
  // set bytes 2 and 6 and give 2. The sum stays 0 when one part of speech was asked.
  DWORD marked = 0;
  for (int code = 0; anyPos && code < kHinsiCount; ++code) marked += flags[code] ? 1 : 0;
  if (marked != 0) {
    if (count != nullptr) *count = marked;
    status = SEARCHWORD_FOUND;
  } else if (anyPos && kindMismatch) {
    status = SEARCHWORD_KIND;
  } else {
    status = notation ? SEARCHWORD_HYOKI_ONLY : SEARCHWORD_NONE;
  }
  return 1;
}
