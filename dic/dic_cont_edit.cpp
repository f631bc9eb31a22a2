/*
 * Keeps one dictionary record in editable form: an array of owned words, an optional
 * dependency-learning block and an optional order list, the last two announced by bits of
 * m_byFlag. Decode builds these from stored bytes and GetContData writes them back in the same
 * sequence. In between, words are addressed by index, and most single-word edits pass through
 * ChangeWord. Once an order list exists, its entries name words by index and hold the deleted
 * marks, so inserting or removing a word must also renumber the list. UpdateSize follows changes
 * to the words.
 */
#include "dic/dic_cont_edit.h"

#include <cstring>
#include <new>

#include "common/dic_request.h"
#include "dic/dic_bytes.h"
#include "dic/dic_check.h"
#include "dic/dic_error.h"
#include "dic/dic_lib_unix.h"

namespace {

// Bytes of the dependency-learning block.
constexpr DWORD kKakariSize = 5;
// The smallest stored word: a size code, compact part-of-speech data and
// the two flag bytes.
constexpr DWORD kTangoMinSize = 5;
// Room a record gives the notations of its words, less 4 per reading byte.
constexpr DWORD kKohoHyokiRoom = 1200;

int Damaged() {
  FailDamaged();
  return 0;
}

// Returns 0 so that a method can set the error and fail in one return statement.
int RecordFull() {
  dSetLastError(DICERR_RECORD_FULL);
  return 0;
}

DWORD YomiLen(const BYTE* s) {
  return s != nullptr ? static_cast<DWORD>(strlen(reinterpret_cast<const char*>(s))) : 0;
}

// The loop stops at the first difference or at the end of a, and the units found there decide. For
// "ab" and "abc" it stops at index 2, where 0 differs from 'c'.
bool WEq(const WCHAR* a, const WCHAR* b) {
  DWORD i = 0;
  while (a[i] != 0 && a[i] == b[i]) ++i;
  return a[i] == b[i];
}

}  // namespace

// An empty record already takes 2 bytes, the flag byte and a one-byte word count, hence the
// starting size.
CDicContEdit::CDicContEdit(DWORD version)
    : m_wSize(2),
      m_byFlag(0),
      m_wCount(0),
      m_apTango(),
      m_pLineup(nullptr),
      m_abyKakari(),
      m_abyKakariKey(),
      m_byKakariSelector(0),
      m_dwVersion(version) {}

CDicContEdit::~CDicContEdit() {
  DestroyWords();
  delete m_pLineup;
}

// The record owns its words. Slots are set to null as they are freed, so no pointer to a deleted
// word stays in the table.
void CDicContEdit::DestroyWords() {
  for (WORD i = 0; i < m_wCount; ++i) {
    delete m_apTango[i];
    m_apTango[i] = nullptr;
  }
  m_wCount = 0;
}

// Returns to the empty record but keeps m_dwVersion, which later words are built with.
int CDicContEdit::Init() {
  DestroyWords();
  delete m_pLineup;
  m_pLineup = nullptr;
  m_byFlag = 0;
  memset(m_abyKakari, 0, sizeof m_abyKakari);
  memset(m_abyKakariKey, 0, sizeof m_abyKakariKey);
  m_byKakariSelector = 0;
  m_wSize = 2;
  return 1;
}

// Each word receives the version when it is constructed, so the record is emptied instead of
// keeping words made for the earlier version.
int CDicContEdit::SetVersion(DWORD version) {
  Init();
  m_dwVersion = version;
  return 1;
}

// Has to agree with what GetContData writes. The count takes one byte up to 127 words and two from
// 128 on, so a record of 128 words starts with 3 bytes. The sum is kept in 32 bits and held at
// 0xFFFF, so that an oversized record cannot wrap round to a small size.
WORD CDicContEdit::GetDataSize() const {
  DWORD size = 2 + (m_wCount > 0x7F ? 1 : 0);
  for (WORD i = 0; i < m_wCount; ++i) size += m_apTango[i]->GetDataSize();
  if (m_byFlag & CONT_F_KAKARI) size += kKakariSize;
  if ((m_byFlag & CONT_F_LINEUP) && m_pLineup) size += m_pLineup->GetDataSize();
  return size > 0xFFFF ? static_cast<WORD>(0xFFFF) : static_cast<WORD>(size);
}

// The copy is built with this record's version, not with that of the source. The caller owns it;
// null comes back when either the allocation or the copying fails.
CTangoInfoEdit* CDicContEdit::NewCopy(const CTangoInfoEdit& word) const {
  CTangoInfoEdit* copy = new (std::nothrow) CTangoInfoEdit(m_dwVersion);
  if (copy == nullptr) {
    dSetLastError(DICERR_NO_MEMORY);
    return nullptr;
  }
  if (!copy->Copy(word)) {
    delete copy;
    return nullptr;
  }
  return copy;
}

// Copying a record to itself must return early, because Init would destroy the source. The version
// is not taken over. If a word fails to copy, those before it remain and the flags stay 0.
int CDicContEdit::Copy(const CDicContEdit& other) {
  if (&other == this) return 1;
  Init();
  for (WORD i = 0; i < other.m_wCount; ++i) {
    CTangoInfoEdit* copy = NewCopy(*other.m_apTango[i]);
    if (copy == nullptr) {
      UpdateSize();
      return 0;
    }
    m_apTango[m_wCount++] = copy;
  }
  m_byFlag = other.m_byFlag;
  if (m_byFlag & CONT_F_KAKARI) {
    memcpy(m_abyKakari, other.m_abyKakari, sizeof m_abyKakari);
    memcpy(m_abyKakariKey, other.m_abyKakariKey, sizeof m_abyKakariKey);
    m_byKakariSelector = other.m_byKakariSelector;
  }
  if ((m_byFlag & CONT_F_LINEUP) && other.m_pLineup) {
    m_pLineup = new (std::nothrow) CLineupInfo;
    if (m_pLineup == nullptr) {
      // The bit is taken back so that the flags do not announce a list that is not there.
      m_byFlag = static_cast<BYTE>(m_byFlag & ~CONT_F_LINEUP);
      UpdateSize();
      dSetLastError(DICERR_NO_MEMORY);
      return 0;
    }
    m_pLineup->Copy(*other.m_pLineup);
  }
  UpdateSize();
  return 1;
}

// --- Coding ---------------------------------------------------------------------

int CDicContEdit::Decode(const BYTE* data, DWORD avail, int plain, bool old, WORD& used) {
  // The parts are taken in stored order: flag, count, words, learning block, order list. The used
  // length stays 0 until all of them have loaded. When a later part fails, the words read before
  // it stay in the record.
  used = 0;
  Init();
  CByteReader r(data, avail);
  BYTE flag = 0;
  WORD count = 0;
  r.ReadByte(flag);
  // The count is tested before any word is allocated. With 40 bytes left behind it, at most 40 / 5
  // = 8 words are accepted.
  r.ReadShortNumber(count);
  // The word table holds 512 words, and each stored word takes some bytes.
  if (!r.ok() || count > kContTangoMax || count > r.remaining() / kTangoMinSize) return Damaged();
  m_byFlag = flag;
  for (WORD i = 0; i < count; ++i) {
    CTangoInfoEdit* word = new (std::nothrow) CTangoInfoEdit(m_dwVersion);
    if (word == nullptr) {
      UpdateSize();
      dSetLastError(DICERR_NO_MEMORY);
      return 0;
    }
    WORD length = 0;
    // The word parses straight from memory and reports its length; the reader itself moves on only
    // with the Skip below.
    const BYTE* at = data + r.pos();
    DWORD rest = static_cast<DWORD>(r.remaining());
    int ok =
        old ? word->SetOldTangoData(at, rest, length) : word->SetTangoData(at, rest, length, plain);
    if (!ok) {
      delete word;
      UpdateSize();
      return 0;
    }
    m_apTango[m_wCount++] = word;
    r.Skip(length);
  }
  // Two learned bytes, two key bytes and the selector make up the 5 bytes of kKakariSize.
  if (flag & CONT_F_KAKARI) {
    r.ReadBytes(m_abyKakari, 2);
    r.ReadBytes(m_abyKakariKey, 2);
    r.ReadByte(m_byKakariSelector);
    if (!r.ok()) {
      UpdateSize();
      return Damaged();
    }
  }
  if (flag & CONT_F_LINEUP) {
    m_pLineup = new (std::nothrow) CLineupInfo;
    if (m_pLineup == nullptr) {
      m_byFlag = static_cast<BYTE>(m_byFlag & ~CONT_F_LINEUP);
      UpdateSize();
      dSetLastError(DICERR_NO_MEMORY);
      return 0;
    }
    // A stored order that does not load (too many entries, cut off) comes
    // from a damaged record.
    bool ok = m_pLineup->SetData(data + r.pos(), static_cast<DWORD>(r.remaining())) != 0;
    if (!ok) Damaged();
    // Entries name words of this record.
    for (WORD e = 0; ok && e < m_pLineup->GetCount(); ++e) {
      // The top bit is not part of the index: in a record of 3 words the entry 0x8002 names word 2
      // and passes, while 0x0003 is refused. The comma expression sets the error and ends the loop
      // through ok.
      if ((m_pLineup->Get(e) & 0x7FFF) >= m_wCount) ok = (Damaged(), false);
    }
    // A rejected list is removed together with its flag, because the other methods take the mere
    // presence of m_pLineup as the sign to use it.
    if (!ok) {
      delete m_pLineup;
      m_pLineup = nullptr;
      m_byFlag = static_cast<BYTE>(m_byFlag & ~CONT_F_LINEUP);
      UpdateSize();
      return 0;
    }
    r.Skip(m_pLineup->GetDataSize());
  }
  used = static_cast<WORD>(r.pos());
  UpdateSize();
  return 1;
}

// The used length is optional; when asked for, it is also written after a failure, as 0.
int CDicContEdit::SetContData(const BYTE* data, DWORD avail, int plain, WORD* used) {
  WORD n = 0;
  int ok = Decode(data, avail, plain, false, n);
  if (used != nullptr) *used = n;
  return ok;
}

// There is no limit on the output, so the caller must provide room for the whole record, as
// GetDataSize counts it. After a failure length is 0, even though some bytes may have been
// written.
int CDicContEdit::GetContData(BYTE* out, WORD& length) const {
  length = 0;
  if (out == nullptr) return 0;
  BYTE* p = out;
  *p++ = m_byFlag;
  p += W_MB(m_wCount, p);
  for (WORD i = 0; i < m_wCount; ++i) {
    WORD n = 0;
    if (!m_apTango[i]->GetTangoData(p, n)) return 0;
    p += n;
  }
  if (m_byFlag & CONT_F_KAKARI) {
    *p++ = m_abyKakari[0];
    *p++ = m_abyKakari[1];
    *p++ = m_abyKakariKey[0];
    *p++ = m_abyKakariKey[1];
    *p++ = m_byKakariSelector;
  }
  // Both the flag and the pointer are tested, as in GetDataSize, so that size and output agree.
  if ((m_byFlag & CONT_F_LINEUP) && m_pLineup) {
    m_pLineup->GetData(p);
    p += m_pLineup->GetDataSize();
  }
  length = static_cast<WORD>(p - out);
  return 1;
}

int CDicContEdit::SetOldContData(const BYTE* data, DWORD avail, WORD& length, const BYTE*,
                                 int kindFix, int clearDeleted) {
  // The adjustments below run only on a record that decoded completely. clearDeleted revives the
  // words, and kindFix passes system words that carry a comment to SetLrnToAppend as user words.
  if (!Decode(data, avail, 0, true, length)) return 0;
  for (WORD i = 0; i < m_wCount; ++i) {
    CTangoInfoEdit& word = *m_apTango[i];
    if (clearDeleted) word.SetUndelete();
    if (!kindFix || word.GetTangoKind() != TANGO_KIND_SYSTEM) continue;
    const CDicHinsiCoreIF* pos = word.GetHinsi();
    int ctr = pos->GetHinsiCtr(0);
    bool commented = false;
    // A word with one part of speech is asked under key 0; one with several is asked under each
    // number until a comment turns up.
    if (ctr == 1) {
      commented = word.IsCmntInfoExist(0, 0) != 0;
    } else {
      for (int k = 0; k < ctr && !commented; ++k) {
        commented = word.IsCmntInfoExist(static_cast<DWORD>(pos->GetHinsiNo(k, 0)), 0) != 0;
      }
    }
    if (commented) word.SetLrnToAppend(TANGO_KIND_USER);
  }
  UpdateSize();
  return 1;
}

// --- Words by index ----------------------------------------------------------------

int CDicContEdit::Append(CTangoInfoEdit* word) {
  // Ownership passes to the record only on success. When the table is full, the caller still has
  // to delete the word.
  if (m_wCount >= kContTangoMax) return RecordFull();
  m_apTango[m_wCount++] = word;
  UpdateSize();
  return 1;
}

// Closing the gap lowers the index of each later word by one, so index i then names the next word.
// The order list is renumbered to match, and any index a caller has kept must be adjusted too.
int CDicContEdit::RemoveAt(WORD i) {
  if (i >= m_wCount) return 0;
  delete m_apTango[i];
  for (WORD k = i; k + 1 < m_wCount; ++k) m_apTango[k] = m_apTango[k + 1];
  m_apTango[--m_wCount] = nullptr;
  if (m_pLineup) m_pLineup->RemoveIndex(i);
  UpdateSize();
  return 1;
}

int CDicContEdit::SetTangoInfo(const CTangoInfoEdit& word) {
  // Tested before copying, so a full record costs no allocation.
  if (m_wCount >= kContTangoMax) return RecordFull();
  CTangoInfoEdit* copy = NewCopy(word);
  if (copy == nullptr) return 0;
  return Append(copy);
}

// An index equal to the count appends. The new copy is made before the old word is deleted, so a
// failure leaves the old word in place; a word handed back to its own slot needs no work.
int CDicContEdit::SetTangoInfo(const CTangoInfoEdit& word, WORD i) {
  if (i > m_wCount) return 0;
  if (i == m_wCount) return SetTangoInfo(word);
  if (&word == m_apTango[i]) return 1;
  CTangoInfoEdit* copy = NewCopy(word);
  if (copy == nullptr) return 0;
  delete m_apTango[i];
  m_apTango[i] = copy;
  UpdateSize();
  return 1;
}

int CDicContEdit::InsertTangoInfo(const CTangoInfoEdit& word, WORD i) {
  if (i > m_wCount) return 0;
  if (i == m_wCount) return SetTangoInfo(word);
  if (m_wCount >= kContTangoMax) return RecordFull();
  CTangoInfoEdit* copy = NewCopy(word);
  if (copy == nullptr) return 0;
  // Moves from the top down so that no pointer is overwritten before it has been copied. Inserting
  // at 1 among 3 words moves slot 2 to 3, then slot 1 to 2.
  for (WORD k = m_wCount; k > i; --k) m_apTango[k] = m_apTango[k - 1];
  m_apTango[i] = copy;
  ++m_wCount;
  // The order follows its words to their new places.
  if (m_pLineup) m_pLineup->InsertIndex(i);
  UpdateSize();
  return 1;
}

int CDicContEdit::GetCmntInfo(WORD i, CCmntInfo& list) const {
  return i < m_wCount ? m_apTango[i]->GetCmntInfo(list) : 0;
}

int CDicContEdit::IsDelHinsi(WORD i, DWORD pos) const {
  return i < m_wCount ? m_apTango[i]->GetHinsi()->IsDeleted(pos) : 0;
}

// Shared path of the single-word edits: it tests the index, applies the change, refreshes the size
// and passes on the result. The size is refreshed even when the change reports failure. A bad
// index gives 0 without calling the change.
template <typename F>
int CDicContEdit::ChangeWord(WORD i, F change) {
  if (i >= m_wCount) return 0;
  int result = change(*m_apTango[i]);
  UpdateSize();
  return result;
}

int CDicContEdit::SetDelHinsi(WORD i, DWORD pos) {
  return ChangeWord(i, [pos](CTangoInfoEdit& w) { return w.SetDelHinsi(pos); });
}

int CDicContEdit::SetUndelHinsi(WORD i, DWORD pos) {
  return ChangeWord(i, [pos](CTangoInfoEdit& w) { return w.SetUndelHinsi(pos); });
}

int CDicContEdit::SetDelAllHinsi(WORD i) {
  return ChangeWord(i, [](CTangoInfoEdit& w) { return w.SetDelAllHinsi(); });
}

int CDicContEdit::SetUndelAllHinsi(WORD i) {
  return ChangeWord(i, [](CTangoInfoEdit& w) { return w.SetUndelAllHinsi(); });
}

int CDicContEdit::SetTimeInfo(WORD i, DWORD time) {
  return ChangeWord(i, [time](CTangoInfoEdit& w) {
    w.SetTimeInfo(time);
    // The result of SetTimeInfo is not passed on, so 1 here only says that the index was valid.
    return 1;
  });
}

int CDicContEdit::SetCmntInfo(WORD i, const CCmntInfo& list) {
  return ChangeWord(i, [&list](CTangoInfoEdit& w) { return w.SetCmntInfo(list); });
}

int CDicContEdit::ChgTangoKind(WORD i, DWORD kind) {
  return ChangeWord(i, [kind](CTangoInfoEdit& w) { return w.ChgTangoKind(kind); });
}

int CDicContEdit::SetInvisible(WORD i) {
  return ChangeWord(i, [](CTangoInfoEdit& w) { return w.SetInvisible(); });
}

int CDicContEdit::UnsetInvisible(WORD i) {
  return ChangeWord(i, [](CTangoInfoEdit& w) { return w.UnsetInvisible(); });
}

int CDicContEdit::UnsetColloquial(WORD i) {
  return ChangeWord(i, [](CTangoInfoEdit& w) { return w.UnsetColloquial(); });
}

int CDicContEdit::AppendCat(WORD i, tagTANGO* owner, tagTANGO* partner, BYTE* ownerMask,
                            BYTE* partnerMask, int mode) {
  return ChangeWord(i, [&](CTangoInfoEdit& w) {
    return w.AppendCat(owner, partner, ownerMask, partnerMask, mode);
  });
}

int CDicContEdit::DeleteCat(WORD i, tagTANGO* owner, tagTANGO* partner, BYTE* ownerMask,
                            BYTE* partnerMask) {
  return ChangeWord(
      i, [&](CTangoInfoEdit& w) { return w.DeleteCat(owner, partner, ownerMask, partnerMask); });
}

int CDicContEdit::MergeCat(WORD i, const tagCATGET* data, DWORD mode) {
  return ChangeWord(i, [&](CTangoInfoEdit& w) { return w.MergeCat(data, mode, 255, 0, 0); });
}

// A word with a single part of speech files its comments under key 0, others under the part of
// speech number. The index is not tested here, so callers must do it first.
DWORD CDicContEdit::CmntKey(WORD i, DWORD pos) const {
  return m_apTango[i]->GetHinsi()->GetHinsiCtr(1) == 1 ? 0 : pos;
}

int CDicContEdit::SetCmntInfo(const tagCMNTPAC* cmnt, DWORD pos, WORD i) {
  // ChangeWord tests the index as well, but CmntKey reads the word before that.
  if (i >= m_wCount) return 0;
  DWORD key = CmntKey(i, pos);
  return ChangeWord(i, [&](CTangoInfoEdit& w) { return w.SetCmntInfo(cmnt, key); });
}

int CDicContEdit::DeleteCmntInfo(const tagCMNTPAC* cmnt, DWORD pos, WORD i) {
  if (i >= m_wCount) return 0;
  DWORD key = CmntKey(i, pos);
  return ChangeWord(i, [&](CTangoInfoEdit& w) { return w.DeleteCmntInfo(cmnt, key); });
}

int CDicContEdit::IsSameCmntExist(const tagCMNTPAC* cmnt, DWORD pos, WORD i) const {
  if (i >= m_wCount) return 0;
  return m_apTango[i]->IsSameCmntExist(cmnt, CmntKey(i, pos));
}

// --- Searching and summaries --------------------------------------------------------

int CDicContEdit::IsSameTangoExist(const BYTE* reading, const CTangoInfoEdit& word,
                                   const tagHYOKIMODE& mode, WORD& pos, int loose) const {
  // The search starts at pos, so passing a hit plus one continues behind it. When nothing matches,
  // the answer is -1 and pos keeps its value; otherwise the result is that of Compare.
  for (WORD i = pos; i < m_wCount; ++i) {
    int result = m_apTango[i]->Compare(reading, word, mode, loose);
    if (result != -1) {
      pos = i;
      return result;
    }
  }
  return -1;
}

// Same forward search for a request structure, but answering 1 or 0. pos is both the start and the
// place of the hit.
int CDicContEdit::IsSameTangoExist(const tagTANGO* word, const tagHYOKIMODE& mode, WORD& pos,
                                   int loose, int* kindMatch) const {
  for (WORD i = pos; i < m_wCount; ++i) {
    if (m_apTango[i]->IsSameTango(word, mode, loose, kindMatch)) {
      pos = i;
      return 1;
    }
  }
  return 0;
}

int CDicContEdit::IsSameUserTangoExist(const BYTE* reading, const CTangoInfoEdit& word,
                                       const tagHYOKIMODE& mode, WORD& pos, WORD n) const {
  // Looks for an equal word that comes before word n, by the order list if there is one, else by
  // index: n = 3 examines words 0, 1 and 2. Here pos is only written, not used as a start.
  if (m_pLineup) {
    // Earlier in the order; a word without an entry has nothing before it.
    int end = m_pLineup->GetIndex(n);
    for (int e = 0; e < end; ++e) {
      WORD i = static_cast<WORD>(m_pLineup->Get(static_cast<WORD>(e)) & 0x3FF);
      if (i < m_wCount && m_apTango[i]->Compare(reading, word, mode, 0) == 0) {
        pos = i;
        return 1;
      }
    }
    return 0;
  }
  for (WORD i = 0; i < n && i < m_wCount; ++i) {
    if (m_apTango[i]->Compare(reading, word, mode, 0) == 0) {
      pos = i;
      return 1;
    }
  }
  return 0;
}

// The return value is 1 in every case; the outcome is in status. flags has one entry per part of
// speech and must arrive zeroed, because the count at the end includes whatever is set.
int CDicContEdit::SearchWord(const tagTANGO* word, BYTE* flags, DWORD* hits, DWORD,
                             const tagHYOKIMODE& mode, int& status, int registeredOnly) const {
  if (hits) *hits = 0;
  status = SEARCHWORD_NONE;
  if (word == nullptr || word->pwzHyoki == nullptr || flags == nullptr) return 1;
  bool anyPos = word->dwHinsi == kAnyHinsi;
  bool notationFound = false, kindMismatch = false;
  for (WORD i = 0; i < m_wCount; ++i) {
    const CTangoInfoEdit& w = *m_apTango[i];
    // This test must come before GetHyoki, since the local buffer holds just the 100 units of a
    // conforming notation and the terminator.
    if (!w.IsConforming()) continue;
    WCHAR out[kMaxHyokiLen + 1];
    DWORD variant = 0;
    w.GetHyoki(word->pYomi, out, mode, nullptr, variant);
    if (!WEq(out, word->pwzHyoki)) continue;
    if (registeredOnly && (w.IsAppendTango() || w.GetHinsi()->IsInvisible() || IsDeleted(i))) {
      continue;
    }
    notationFound = true;
    // The request's kind is a bit mask and may admit several kinds at once.
    bool kindIn = (static_cast<DWORD>(w.GetTangoKind()) & word->dwKind) != 0;
    const CDicHinsiCoreIF* pos = w.GetHinsi();
    for (int k = 0; k < pos->GetHinsiCtr(1); ++k) {
      int p = pos->GetHinsiNo(static_cast<DWORD>(k), 1);
      // Keeps the index p - 1 inside flags.
      if (p < 1 || p > kHinsiCount) continue;
      if (anyPos) {
        if (kindIn) {
          flags[p - 1] = 1;
        } else {
          kindMismatch = true;
        }
      } else if (static_cast<DWORD>(p) == word->dwHinsi) {
        if (kindIn) {
          flags[p - 1] = 1;
          if (hits) *hits = 1;
          status = SEARCHWORD_FOUND;
        } else {
          status = SEARCHWORD_KIND;
        }
        // For a particular part of speech the first word that has it settles the search, even when
        // its kind is wrong.
        return 1;
      }
    }
  }
  if (anyPos) {
    DWORD n = 0;
    for (int k = 0; k < kHinsiCount; ++k) n += flags[k] != 0 ? 1 : 0;
    // For any part of speech, one hit of an admitted kind outweighs mismatches elsewhere, and hits
    // is the number of different parts of speech found.
    if (n != 0) {
      if (hits) *hits = n;
      status = SEARCHWORD_FOUND;
      return 1;
    }
    if (kindMismatch) {
      status = SEARCHWORD_KIND;
      return 1;
    }
  }
  status = notationFound ? SEARCHWORD_HYOKI_ONLY : SEARCHWORD_NONE;
  return 1;
}

// Combines bytes 12 to 16 of each word's analysis form by OR: 0x01 in one word and 0x04 in another
// give 0x05. Words whose first number lies above kHinsiCount add nothing.
int CDicContEdit::GetHinSowa(BYTE* summary) const {
  memset(summary, 0, 5);
  for (WORD i = 0; i < m_wCount; ++i) {
    const CDicHinsiCoreIF* pos = m_apTango[i]->GetHinsi();
    if (pos->GetHinsiNo(0, 0) > kHinsiCount) continue;
    BYTE form[kHinsiAnlLen];
    if (!pos->GetHinsiAnl(form, 1)) return 0;
    for (int k = 0; k < 5; ++k) summary[k] = static_cast<BYTE>(summary[k] | form[12 + k]);
  }
  return 1;
}

// Bit 0x01 is set here for the learning block; further bits come from the words.
BYTE CDicContEdit::GetAppInfo() const {
  BYTE info = (m_byFlag & CONT_F_KAKARI) ? 0x01 : 0x00;
  for (WORD i = 0; i < m_wCount; ++i) info = static_cast<BYTE>(info | m_apTango[i]->GetAppInfo());
  return info;
}

int CDicContEdit::CheckKohoMax(const BYTE* reading) const {
  if (m_wCount >= kContKohoMax) return 0;
  DWORD yomiLen = YomiLen(reading);
  DWORD sum = 0;
  for (WORD i = 0; i < m_wCount; ++i) {
    sum += static_cast<DWORD>(m_apTango[i]->GetHyokiSize(reading));
  }
  // A reading of 10 bytes leaves 1200 - 40 = 1160, so notations adding up to 1159 still pass and
  // 1160 do not. The subtraction is unsigned and relies on short readings; at the 32-byte limit it
  // gives 1072.
  return kKohoHyokiRoom - 4 * yomiLen > sum ? 1 : 0;
}

// --- Changing words --------------------------------------------------------------

int CDicContEdit::DeleteTango(const tagTANGO* word, const tagHYOKIMODE& mode) {
  // Goes through the whole record, so each matching word is treated, not just the first. Words for
  // which IsAppendTango holds are passed over.
  bool changed = false;
  for (WORD i = 0; i < m_wCount;) {
    CTangoInfoEdit& w = *m_apTango[i];
    if (w.IsAppendTango() || !w.IsSameTango(word, mode, 1, nullptr)) {
      ++i;
      continue;
    }
    changed = true;
    // Where other parts of speech remain, only the requested one is marked deleted; otherwise the
    // whole word goes.
    if (w.GetHinsi()->GetHinsiCtr(1) > 1 && word->dwHinsi != kAnyHinsi) {
      w.SetDelHinsi(word->dwHinsi);
      ++i;
    } else {
      // The next word moves into this place.
      RemoveAt(i);
    }
  }
  UpdateSize();
  if (!changed) {
    dSetLastError(DICERR_NOT_FOUND);
    return 0;
  }
  return 1;
}

// A time of 0 leaves the word's own time alone. After Append the record owns the word, so a
// failure in the order list must not delete it, and added then remains null.
int CDicContEdit::AddForTarget(const tagTANGO* to, DWORD time, CTangoInfoEdit** added) {
  *added = nullptr;
  if (m_wCount >= kContTangoMax) return RecordFull();
  CTangoInfoEdit* word = new (std::nothrow) CTangoInfoEdit(m_dwVersion);
  if (word == nullptr || !word->SetTangoInfo(to)) {
    delete word;
    return 0;
  }
  if (time != 0) word->SetTimeInfo(time);
  if (!Append(word)) {
    delete word;
    return 0;
  }
  // Position 0 puts the new word at the front of the order, not deleted.
  if (m_pLineup && !SetLineupInfo(static_cast<WORD>(m_wCount - 1), 0, 0)) return 0;
  *added = word;
  return 1;
}

// Stores the changed part of speech as a word of its own, after ChangeTango has marked it deleted
// in the old word.
int CDicContEdit::AddForSplit(const tagTANGO* to, DWORD time, const CCmntInfo& kept) {
  if (m_wCount >= kContTangoMax) return RecordFull();
  CTangoInfoEdit* word = new (std::nothrow) CTangoInfoEdit(m_dwVersion);
  if (word == nullptr || !word->SetTangoInfo(to)) {
    delete word;
    return 0;
  }
  word->SetTimeInfo(time);
  if (kept.GetCount() > 1) word->SetCmntInfo(kept);
  if (!Append(word)) {
    delete word;
    return 0;
  }
  if (m_pLineup && !SetLineupInfo(static_cast<WORD>(m_wCount - 1), 0, 0)) return 0;
  return 1;
}

int CDicContEdit::ChangeTango(const tagTANGO* from, const tagTANGO* to, const tagHYOKIMODE& mode,
                              DWORD time) {
  // Three cases follow: only the kind changes, the new word is not in the record yet, or it
  // already exists and has to be made usable before the old one is removed.
  if (from == nullptr || to == nullptr || from->pwzHyoki == nullptr || to->pwzHyoki == nullptr) {
    dSetLastError(DICERR_BAD_ARGUMENT);
    return 0;
  }
  WORD at = 0;
  if (!IsSameTangoExist(from, mode, at, 1, nullptr)) {
    dSetLastError(DICERR_NOT_FOUND);
    return 0;
  }
  CTangoInfoEdit* old = m_apTango[at];
  // The user comments of the old word that belong to the part of speech
  // that changes go with it.
  CCmntInfo kept;
  DWORD key = old->GetHinsi()->GetHinsiCtr(0) < 2 ? 0 : from->dwHinsi;
  if (old->IsCmntInfoExist(key, 0)) {
    // Collected now, because the steps below may alter or free the old word.
    if (!old->GetCmntInfo(kept)) return 0;
    kept.CheckAndDeleteCmntInfo(static_cast<WORD>(from->dwHinsi));
  }
  // With two or more parts of speech the old word cannot be edited in place, since the others
  // would change with it.
  bool split = old->GetHinsi()->GetHinsiCtr(0) >= 2;

  if (WEq(from->pwzHyoki, to->pwzHyoki) && from->dwHinsi == to->dwHinsi) {
    if (split) {
      old->SetDelHinsi(from->dwHinsi);
      UpdateSize();
      return AddForSplit(to, time, kept);
    }
    old->ChgTangoKind(to->dwKind);
    UpdateSize();
    return 1;
  }

  WORD t = 0;
  if (!IsSameTangoExist(to, mode, t, 1, nullptr)) {
    if (split) {
      old->SetDelHinsi(from->dwHinsi);
      UpdateSize();
      return AddForSplit(to, time, kept);
    }
    int ok = old->ChgHyoki(to->pYomi, to->pwzHyoki);
    old->ChgHinsiNo(to->dwHinsi);
    if (static_cast<DWORD>(old->GetTangoKind()) != to->dwKind) old->ChgTangoKind(to->dwKind);
    if (old->GetKugiriInfo() != nullptr) old->DeleteKugiriInfo();
    UpdateSize();
    return ok;
  }

  CTangoInfoEdit* target = m_apTango[t];
  // The word that receives the kept comments: the existing target, or the one that AddForTarget
  // creates.
  CTangoInfoEdit* result = target;
  if (target->GetHinsi()->IsInvisible()) {
    target->UnsetInvisible();
    target->ChgTangoKind(to->dwKind);
    if (time != 0) target->SetTimeInfo(time);
  } else if (target->IsAppendTango()) {
    // With several parts of speech, only the wanted one is taken out and added as a separate word;
    // a single one is converted where it stands.
    if (target->GetHinsi()->GetHinsiCtr(0) > 1) {
      target->SetDelHinsi(to->dwHinsi);
      UpdateSize();
      if (!AddForTarget(to, time, &result)) return 0;
    } else {
      target->SetLrnToAppend(TANGO_KIND_USER);
      if (time != 0) target->SetTimeInfo(time);
    }
  } else {
    // A registered word that is not deleted is a real duplicate, and the change is refused before
    // anything has been altered.
    if (!IsDeleted(t)) {
      dSetLastError(DICERR_EXISTS);
      return 0;
    }
    if (target->GetHinsi()->GetHinsiCtr(0) > 1) {
      if (!AddForTarget(to, time, &result)) return 0;
    } else {
      // The 1 drops the user comments from before the deletion, so the kept ones do not mix with
      // them.
      SetUndelete(t, 1);
    }
  }
  // Done before DeleteTango, which shifts the array and may free words.
  if (kept.GetCount() != 0) result->SetCmntInfo(kept);
  UpdateSize();
  return DeleteTango(from, mode);
}

int CDicContEdit::SetDelete(WORD i) {
  // With an order list the mark goes into the list entry and the word itself is not touched.
  // IsDeleted and SetUndelete make the same choice, so the three must be changed together.
  if (m_pLineup) return m_pLineup->Delete(i);
  if (i >= m_wCount) return 0;
  m_apTango[i]->SetDelete();
  UpdateSize();
  return 1;
}

int CDicContEdit::SetUndelete(WORD i, int dropUserComments) {
  // The comments belong to the word, so they are dropped whichever way the deletion is recorded.
  if (i < m_wCount && dropUserComments) m_apTango[i]->DeleteUserCmnt();
  int result = 0;
  if (m_pLineup) {
    result = m_pLineup->Undelete(i);
  } else if (i < m_wCount) {
    m_apTango[i]->SetUndelete();
    result = 1;
  }
  UpdateSize();
  return result;
}

int CDicContEdit::IsDeleted(WORD i) const {
  if (m_pLineup) {
    int p = m_pLineup->GetIndex(i);
    // A word without an entry in the list counts as not deleted.
    return p < 0 ? 0 : m_pLineup->IsDeletedAt(static_cast<WORD>(p));
  }
  return i < m_wCount ? m_apTango[i]->IsDeleted() : 0;
}

// The first call creates the list with this one entry, and position has no effect. Later calls
// insert word n or, if it is already listed, move it; a move does not apply the deleted argument.
int CDicContEdit::SetLineupInfo(WORD n, int deleted, DWORD position) {
  if (m_pLineup == nullptr) {
    m_pLineup = new (std::nothrow) CLineupInfo;
    if (m_pLineup == nullptr) {
      dSetLastError(DICERR_NO_MEMORY);
      return 0;
    }
    m_pLineup->Add(n, deleted);
    m_byFlag |= CONT_F_LINEUP;
    UpdateSize();
    return 1;
  }
  m_byFlag |= CONT_F_LINEUP;
  // A position past the entries means behind them.
  WORD count = m_pLineup->GetCount();
  if (m_pLineup->GetIndex(n) < 0) {
    m_pLineup->Insert(static_cast<WORD>(position > count ? count : position), n, deleted);
  } else {
    // A move adds no entry, so its last place is count - 1. With 3 entries and position 9, a new
    // word goes to place 3 and a listed one to place 2.
    m_pLineup->Move(static_cast<WORD>(position >= count ? count - 1 : position), n);
  }
  UpdateSize();
  return 1;
}

// --- Dependency learning -----------------------------------------------------------

int CDicContEdit::LrnKakari(const tagTANGO* word) {
  // A null word, or a part of speech that SetHinsiNo refuses, stores the key 0, 0; the block is
  // marked present either way.
  CDicHinsiCore pos;
  BYTE key[kHinsiKgrLen] = {0, 0};
  if (word != nullptr && pos.SetHinsiNo(word->dwHinsi)) pos.GetHinsiKgr(key);
  memcpy(m_abyKakariKey, key, sizeof key);
  m_abyKakari[0] = m_abyKakari[1] = 0;
  m_byKakariSelector = 0;
  m_byFlag |= CONT_F_KAKARI;
  UpdateSize();
  return 1;
}

int CDicContEdit::LrnKakari(const tagDICGET* get, WORD selector) {
  if (get == nullptr || get->pHinsi == nullptr) return 1;
  // The learning bytes: byte 0, then analysis bytes 13 to 18.
  const BYTE* learned = get->pHinsi;
  BYTE form[kHinsiAnlLen] = {};
  // Learned bytes 1 to 6 land in form bytes 13 to 18, so pHinsi must have 7 readable bytes. The
  // other form bytes stay 0.
  memcpy(form + 13, learned + 1, 6);
  CDicHinsiCore pos;
  BYTE key[kHinsiKgrLen] = {0, 0};
  if (pos.SetHinsiAnl(form)) pos.GetHinsiKgr(key);
  memcpy(m_abyKakariKey, key, sizeof key);
  m_abyKakari[0] = learned[0];
  // Byte 5 is also kept outside the key, so that GetKakari can restore it when the key yields
  // nothing there.
  m_abyKakari[1] = learned[5];
  // Only the low byte is stored, and GetKakari compares the same way: selectors 0x101 and 0x01
  // count as equal.
  m_byKakariSelector = static_cast<BYTE>(selector);
  m_byFlag |= CONT_F_KAKARI;
  UpdateSize();
  return 1;
}

// The outcome is in nResult, as the return value is 1 throughout. Nothing is delivered unless the
// block is present and was learned under the same selector.
int CDicContEdit::GetKakari(tagDICGET* get, WORD selector) const {
  if (get == nullptr) return 1;
  if (!(m_byFlag & CONT_F_KAKARI) || m_byKakariSelector != static_cast<BYTE>(selector) ||
      get->pWordInfo == nullptr) {
    get->nResult = DICGET_NONE;
    return 1;
  }
  CDicHinsiCore pos;
  BYTE form[kHinsiAnlLen] = {};
  pos.SetHinsiKgr(m_abyKakariKey);
  // If the key does not expand, the form is cleared so that no partial bytes go out.
  if (!pos.GetHinsiAnl(form, 0)) memset(form, 0, sizeof form);
  BYTE* out = get->pWordInfo;
  // Reverses the layout used for learning: form bytes 12 to 18 become output bytes 0 to 6, and
  // byte 0 is then replaced by the learned one.
  memcpy(out, form + 12, 7);
  out[0] = m_abyKakari[0];
  if (out[5] == 0 && out[6] == 0 && m_abyKakari[1] != 0) out[5] = m_abyKakari[1];
  get->nResult = DICGET_FOUND;
  return 1;
}
