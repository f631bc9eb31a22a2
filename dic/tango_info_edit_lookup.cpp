// CTangoInfoEdit: the notation a user sees, comparing and merging words,
// lookup results, comment cursors and co-occurrence edits.
#include <algorithm>
#include <cstring>
#include <new>

#include "common/dic_request.h"
#include "common/text_units.h"
#include "dic/dic_bytes.h"
#include "dic/dic_check.h"
#include "dic/dic_error.h"
#include "dic/dic_lib_unix.h"
#include "dic/tango_info_edit.h"
#include "dic/ucs_unity.h"

namespace {

// Output notations hold at most 100 units and the terminator.
constexpr int kHyokiBuf = kMaxHyokiLen + 1;

// The loop ends at the first difference or at the end of a, so the final test also settles length:
// "ab" against "abc" stops at index 2 and compares the terminator with c. Neither string is read
// past its terminator.
bool WEq(const WCHAR* a, const WCHAR* b) {
  DWORD i = 0;
  while (a[i] != 0 && a[i] == b[i]) ++i;
  return a[i] == b[i];
}

DWORD YomiLen(const BYTE* s) {
  return static_cast<DWORD>(strlen(reinterpret_cast<const char*>(s)));
}

// Width unification of a notation in place, with the mode's settings.
void Unify(WCHAR* text, const tagHYOKIMODE& mode) {
  // The result is built in a separate buffer because its length may differ from the input's. Input
  // and output are both capped at 100 units, so text must have room for 101.
  WCHAR dst[kHyokiBuf];
  short count = 0;
  short n = static_cast<short>(std::min<DWORD>(quibtext::UnitLength(text), kMaxHyokiLen));
  UCSZorHUnityString(text, n, dst, &count, kMaxHyokiLen, static_cast<WORD>(mode.dwZenCode),
                     mode.dwUnify, reinterpret_cast<const unsigned char*>(mode.szHankaku),
                     reinterpret_cast<const unsigned char*>(mode.szZenkaku));
  // Copies by the returned count and sets the terminator itself, so nothing depends on the
  // conversion ending dst with a zero. A count left at 0 gives an empty notation.
  memcpy(text, dst, static_cast<size_t>(count) * sizeof(WCHAR));
  text[count] = 0;
}

int NoMemory() {
  dSetLastError(DICERR_NO_MEMORY);
  return 0;
}

}  // namespace

// --- Notation ---------------------------------------------------------------------

void CTangoInfoEdit::BaseHyoki(const BYTE* reading, WCHAR* out) const {
  // Codes above 1 are byte lengths, so 6 copies three units. The copy goes by count and is
  // terminated here. The cap keeps it within the 101 units callers provide.
  if (m_wHyokiCode > 1) {
    DWORD units = std::min<DWORD>(m_wHyokiCode / 2u, kMaxHyokiLen);
    memcpy(out, m_pwzHyoki, units * sizeof(WCHAR));
    out[units] = 0;
    return;
  }
  // Keys hold at most 32 reading bytes; a longer reading has no notation
  // of its own.
  if (reading == nullptr || YomiLen(reading) > kMaxHyokiLen) {
    out[0] = 0;
    return;
  }
  // Only codes 0 and 1 get here, and the code itself goes on as the kana choice: 0 katakana, 1
  // hiragana.
  ConvertAsciiStrToUcs2Zen(out, reading, m_wHyokiCode);
}

// Drops up to two units from the full notation in text. The removal byte holds position p in bits
// 0-2 and q in bits 3-4; its high bits say which variant drops which. Variant 0 can drop p,
// variant 1 can drop p, q or both, and other values leave the text whole. With 0x6A, p is 2 and q
// is 1: variant 1 drops units 2 and 1, variant 0 drops nothing.
void CTangoInfoEdit::ChgOkuri(WCHAR* text, DWORD variant) const {
  BYTE r = m_byOkuriDel;
  DWORD p = r & 7;
  DWORD q = (r >> 3) & 3;
  bool dropP = false, dropQ = false;
  if (variant == 0) {
    dropP = (r & 0x80) != 0;
  } else if (variant == 1) {
    dropP = (r & 0x20) != 0;
    dropQ = (r & 0x40) != 0;
  }
  // Positions count units before anything is dropped: the later one first.
  DWORD drops[2];
  int n = 0;
  if (dropP) drops[n++] = p;
  // When p and q name the same unit and both are to go, it is dropped once; a second removal would
  // take the unit that moved into its place.
  if (dropQ && !(dropP && q == p)) drops[n++] = q;
  // Removing the later unit first keeps the earlier position valid. With positions 1 and 2,
  // dropping 1 first would shift unit 2 to index 1.
  if (n == 2 && drops[0] < drops[1]) std::swap(drops[0], drops[1]);
  for (int k = 0; k < n; ++k) {
    DWORD len = quibtext::UnitLength(text);
    // A position at or past the end is ignored, so a removal byte that doesn't fit a short
    // notation leaves the text alone.
    if (drops[k] >= len) continue;
    // The count of len minus the position takes the terminator along, so the text stays
    // terminated.
    memmove(text + drops[k], text + drops[k] + 1, (len - drops[k]) * sizeof(WCHAR));
  }
}

// Builds the notation in fixed steps: base text, okurigana removal, then width unification. On
// entry variant matters only when the mode asks for the word's own order: 0 takes the entry at
// m_dwOkuriIndex, 1 to 3 name a variant directly. On success it returns the variant used, or 0
// when no own order applied.
int CTangoInfoEdit::GetHyoki(const BYTE* reading, WCHAR* out, const tagHYOKIMODE& mode, DWORD*,
                             DWORD& variant) const {
  if (out == nullptr) return 0;
  out[0] = 0;
  if (!IsConforming()) return 0;
  BaseHyoki(reading, out);
  if (m_byWordFlag & TANGO_F_OKURI) {
    if (mode.dwOkuri == 3) {
      // The word's own order of variants.
      if (variant == 0) {
        // The order byte holds three entries, read from the top, so indexes 0 to 2 are valid. The
        // lowest two bits are not an entry.
        if (m_dwOkuriIndex > 2) {
          out[0] = 0;
          return 0;
        }
        // Shifts of 6, 4 and 2 select entries 0, 1 and 2. An order byte of 0x6C gives 1, 2 and 3
        // in turn.
        DWORD entry = (m_byOkuriNarabi >> (6 - 2 * m_dwOkuriIndex)) & 3;
        // Entry 0 means the word has no variant at this place in its order, so the call fails with
        // an empty notation.
        if (entry == 0) {
          out[0] = 0;
          return 0;
        }
        variant = entry;
      }
      // Entries are stored one higher than the variant number, so entry 1 asks for variant 0 and
      // entry 3 for variant 2, the full notation.
      ChgOkuri(out, variant - 1);
    } else {
      ChgOkuri(out, mode.dwOkuri);
      variant = 0;
    }
  } else {
    variant = 0;
  }
  // Unification comes after the removal because the removal positions count units of the notation
  // before its widths are changed. It needs the mode switch, the word's width flag and a word kind
  // that the mode selects.
  if (mode.dwItaiji && (m_byWordFlag & TANGO_F_STATE) && (m_byStateFlag & TANGO_S_ZENHAN) &&
      (static_cast<DWORD>(GetTangoKind()) & mode.dwUnifyKind)) {
    Unify(out, mode);
  }
  return 1;
}

// Moves the given entry to the front and keeps the others in their relative order. With 0x6C (1,
// 2, 3), variant 3 gives 3, 1, 2, stored as 0xD8; variant 2 gives 2, 1, 3, stored as 0x9C. An
// entry that isn't in the order changes nothing, and the low two bits are carried over.
void CTangoInfoEdit::SetOkuriNarabi(BYTE variant) {
  if (!(m_byWordFlag & TANGO_F_OKURI)) return;
  BYTE e1 = (m_byOkuriNarabi >> 6) & 3, e2 = (m_byOkuriNarabi >> 4) & 3;
  BYTE e3 = (m_byOkuriNarabi >> 2) & 3, low = m_byOkuriNarabi & 3;
  if (variant == e1) return;
  if (variant == e2) {
    std::swap(e1, e2);
  } else if (variant == e3) {
    e3 = e2;
    e2 = e1;
    e1 = variant;
  } else {
    return;
  }
  m_byOkuriNarabi = static_cast<BYTE>(e1 << 6 | e2 << 4 | e3 << 2 | low);
}

// --- Comparing -------------------------------------------------------------------

int CTangoInfoEdit::CompareHyoki(const BYTE* reading, const CTangoInfoEdit& other,
                                 const tagHYOKIMODE& mode) const {
  if (!IsConforming() || !other.IsConforming()) return 0;
  bool mineHira = m_wHyokiCode == 1, theirsHira = other.m_wHyokiCode == 1;
  // A word in hiragana equals only another in hiragana. Since the reading is shared, two such
  // words need no text comparison. A katakana word goes on and can equal a word that stores the
  // same text.
  if (mineHira != theirsHira) return 0;
  if (mineHira) return 1;
  WCHAR a[kHyokiBuf], b[kHyokiBuf];
  BaseHyoki(reading, a);
  other.BaseHyoki(reading, b);
  // Each side is unified by its own kind, so a mode that selects only one kind can change one text
  // and leave the other as stored.
  if (static_cast<DWORD>(GetTangoKind()) & mode.dwUnifyKind) Unify(a, mode);
  if (static_cast<DWORD>(other.GetTangoKind()) & mode.dwUnifyKind) Unify(b, mode);
  return WEq(a, b) ? 1 : 0;
}

int CTangoInfoEdit::Compare(const BYTE* reading, const CTangoInfoEdit& other,
                            const tagHYOKIMODE& mode, int loose) const {
  if (!IsConforming() || !other.IsConforming()) return -1;
  // A strict comparison wants both or neither word to have okurigana data and then compares the
  // base notations. A loose one, when this word has such data, compares the output notations
  // instead.
  bool mineOkuri = (m_byWordFlag & TANGO_F_OKURI) != 0;
  bool theirsOkuri = (other.m_byWordFlag & TANGO_F_OKURI) != 0;
  bool notationDone = false;
  if (!loose) {
    if (mineOkuri != theirsOkuri) return -1;
  } else if (mineOkuri) {
    WCHAR a[kHyokiBuf], b[kHyokiBuf];
    // The variable is shared on purpose: in own-order mode the first call writes back the variant
    // it chose, and the second then renders the other word in that same variant.
    DWORD variant = 0;
    GetHyoki(reading, a, mode, nullptr, variant);
    other.GetHyoki(reading, b, mode, nullptr, variant);
    if (!WEq(a, b)) return -1;
    notationDone = true;
  }
  if (!notationDone) {
    bool zenhan = ((m_byWordFlag & TANGO_F_STATE) && (m_byStateFlag & TANGO_S_ZENHAN)) ||
                  ((other.m_byWordFlag & TANGO_F_STATE) && (other.m_byStateFlag & TANGO_S_ZENHAN));
    if (mode.dwItaiji && zenhan) {
      if (!CompareHyoki(reading, other, mode)) return -1;
    } else {
      // Equal codes 0 or 1 mean the same kana form of the same reading, so only codes above 1 have
      // stored text to compare.
      if (m_wHyokiCode != other.m_wHyokiCode) return -1;
      if (m_wHyokiCode > 1 &&
          memcmp(m_pwzHyoki, other.m_pwzHyoki, m_wHyokiCode / 2u * sizeof(WCHAR)) != 0) {
        return -1;
      }
    }
  }
  // Notations agree from here on and the parts of speech decide. Inclusion is tried in both
  // directions, but only where the including side has more than one part of speech.
  if (other.m_pHinsi->Compare(m_pHinsi, loose)) return 0;
  if (!loose) return -1;
  if (other.m_pHinsi->GetHinsiCtr(loose) > 1 && other.m_pHinsi->IsIncluded(m_pHinsi, loose)) {
    return 1;
  }
  if (m_pHinsi->GetHinsiCtr(loose) > 1 && m_pHinsi->IsIncluded(other.m_pHinsi, loose)) return 1;
  return -1;
}

int CTangoInfoEdit::IsSameTango(const tagTANGO* word, const tagHYOKIMODE& mode, int loose,
                                int* kindMatch) const {
  if (!IsConforming() || word == nullptr || word->pYomi == nullptr || word->pwzHyoki == nullptr) {
    return 0;
  }
  const BYTE* reading = word->pYomi;
  // In own-order mode each of the variants 1 to 3 is asked for by number, so the match depends on
  // neither the order byte nor m_dwOkuriIndex.
  bool ownOrder = (m_byWordFlag & TANGO_F_OKURI) && mode.dwOkuri == 3;
  // This word's output notation (every variant of its own order) against
  // a notation.
  auto gives = [&](const WCHAR* wanted) {
    WCHAR out[kHyokiBuf];
    if (ownOrder) {
      for (DWORD v = 1; v <= 3; ++v) {
        DWORD variant = v;
        if (GetHyoki(reading, out, mode, nullptr, variant) && WEq(out, wanted)) return true;
      }
      return false;
    }
    DWORD variant = 0;
    GetHyoki(reading, out, mode, nullptr, variant);
    return WEq(out, wanted);
  };
  bool match;
  if (mode.dwItaiji && (m_byWordFlag & TANGO_F_STATE) && (m_byStateFlag & TANGO_S_ZENHAN)) {
    // The request's notation is unified the way a word of its kind would be.
    tagTANGO request = *word;
    // The temporary word needs a definite part of speech and kind. Only its notation is used, so 1
    // stands in for the wildcard without affecting the part-of-speech test below, which reads the
    // original request.
    if (request.dwHinsi == kAnyHinsi) request.dwHinsi = 1;
    bool anyKind = request.dwKind == (TANGO_KIND_SYSTEM | TANGO_KIND_USER | TANGO_KIND_AUTO);
    if (anyKind) request.dwKind = TANGO_KIND_SYSTEM;
    match = false;
    // Unification depends on the kind, so a request for all kinds is tried as a system word and
    // then as a user word. A definite kind takes one pass.
    for (int k = 0; k < (anyKind ? 2 : 1) && !match; ++k) {
      if (k == 1) request.dwKind = TANGO_KIND_USER;
      CTangoInfoEdit temp(m_dwVersion);
      if (!temp.SetTangoInfo(&request)) continue;
      WCHAR unified[kHyokiBuf];
      DWORD variant = 0;
      temp.GetHyoki(reading, unified, mode, nullptr, variant);
      match = gives(unified);
    }
  } else {
    match = gives(word->pwzHyoki);
  }
  if (!match) return 0;
  if (word->dwHinsi != kAnyHinsi) {
    bool found = false;
    for (int i = 0; i < m_pHinsi->GetHinsiCtr(loose) && !found; ++i) {
      found =
          static_cast<DWORD>(m_pHinsi->GetHinsiNo(static_cast<DWORD>(i), loose)) == word->dwHinsi;
    }
    if (!found) return 0;
  }
  // Written only when the word matches; on a 0 result the caller's value is untouched.
  if (kindMatch != nullptr) {
    *kindMatch = static_cast<DWORD>(GetTangoKind()) == word->dwKind ? 1 : 0;
  }
  return 1;
}

// --- Merging --------------------------------------------------------------------

void CTangoInfoEdit::UpdateCatFlags() {
  // Both bits are derived afresh from the lengths of the two parts, so a part that has become
  // empty loses its flag. Callers do this before UpdateSize, since the flags announce which fields
  // are stored.
  m_byAttachFlag = static_cast<BYTE>(m_byAttachFlag & ~(TANGO_A_CAT_SYS | TANGO_A_CAT_USER));
  if (m_Cat.GetSysLen() != 0) m_byAttachFlag |= TANGO_A_CAT_SYS;
  if (m_Cat.GetUserLen() != 0) m_byAttachFlag |= TANGO_A_CAT_USER;
}

int CTangoInfoEdit::MergeCatInfo(const CTangoInfoEdit& other, int catMode, int learnOnly) {
  if (!(other.m_byAttachFlag & (TANGO_A_CAT_SYS | TANGO_A_CAT_USER))) return 1;
  int ok = 1;
  if (!(m_byAttachFlag & (TANGO_A_CAT_SYS | TANGO_A_CAT_USER))) {
    ok = m_Cat.Copy(other.m_Cat, catMode);
  } else {
    if (!learnOnly) ok = m_Cat.MergeSys(other.m_Cat, catMode, 255);
    // Each step runs only if the previous one succeeded. The flags are refreshed even after a
    // failure, because a part may already have changed.
    ok = ok && m_Cat.Merge(other.m_Cat, kCatPairTable, 0);
    ok = ok && m_Cat.Merge(other.m_Cat, kCatLearnTable, 0);
  }
  UpdateCatFlags();
  return ok;
}

int CTangoInfoEdit::MergeCmntLists(const CTangoInfoEdit& other, int learnOnly) {
  if (!learnOnly && other.m_pSysCmnt) {
    if (m_pSysCmnt) {
      if (!m_pSysCmnt->MergeCmnt(*other.m_pSysCmnt, 0)) return 0;
    } else {
      m_pSysCmnt = new (std::nothrow) CCmntInfo;
      if (m_pSysCmnt == nullptr || !m_pSysCmnt->Copy(*other.m_pSysCmnt)) return NoMemory();
    }
    m_byAttachFlag |= TANGO_A_SYS_CMNT;
  }
  if (other.m_pUserCmnt) {
    // Comments of a word with one part of speech are keyed 0; merged into a
    // word with several, they take that part of speech's number.
    WORD key = 0;
    if (m_pHinsi->GetHinsiCtr(0) > 1 && other.m_pHinsi->GetHinsiCtr(0) == 1) {
      key = static_cast<WORD>(other.m_pHinsi->GetHinsiNo(0, 0));
    }
    if (m_pUserCmnt) {
      if (!m_pUserCmnt->MergeCmnt(*other.m_pUserCmnt, key)) return 0;
    } else {
      m_pUserCmnt = new (std::nothrow) CCmntInfo;
      if (m_pUserCmnt == nullptr || !m_pUserCmnt->Copy(*other.m_pUserCmnt, key)) return NoMemory();
    }
    m_byAttachFlag |= TANGO_A_USER_CMNT;
  }
  return 1;
}

// An empty word becomes a copy of the other. Otherwise what this word has is kept and gaps are
// filled. With learnOnly, field and meaning data, system comments, segmentation and extended
// co-occurrence are left out. A failed step is remembered in ok while later steps still run, and
// the size is brought up to date once at the end.
int CTangoInfoEdit::Merge(const CTangoInfoEdit& other, int catMode, int learnOnly) {
  if (&other == this) return 1;
  if (m_pHinsi->GetLen() == 0) return Copy(other);
  int ok = 1;
  if (!learnOnly) m_pHinsi->MergeDelHinsi(other.m_pHinsi);
  // Invisible and colloquial survive only when both words carry them; one ordinary word clears the
  // mark.
  if (m_pHinsi->IsInvisible() && !other.m_pHinsi->IsInvisible()) m_pHinsi->UnsetInvisible();
  if (m_pHinsi->IsColloquial() && !other.m_pHinsi->IsColloquial()) m_pHinsi->UnsetColloquial();
  m_pHinsi->SetPrfInfo(other.m_pHinsi);
  if (!learnOnly && (m_byWordFlag & TANGO_F_APPEND) && !(other.m_byWordFlag & TANGO_F_APPEND)) {
    m_byWordFlag = static_cast<BYTE>(m_byWordFlag & ~TANGO_F_APPEND);
  }
  if (!(m_byWordFlag & TANGO_F_OKURI) && (other.m_byWordFlag & TANGO_F_OKURI)) {
    m_byWordFlag |= TANGO_F_OKURI;
    // The removal and order bytes are taken together, since the order entries name variants that
    // the removal byte defines.
    m_byOkuriDel = other.m_byOkuriDel;
    m_byOkuriNarabi = other.m_byOkuriNarabi;
  }
  if (!learnOnly) {
    if (!(m_byWordFlag & TANGO_F_BUNYA) && !other.m_Bunya.IsEmpty()) {
      if (!m_Bunya.Copy(other.m_Bunya)) ok = NoMemory();
      m_byWordFlag |= TANGO_F_BUNYA;
    }
    if (other.m_byWordFlag & TANGO_F_IMI) {
      tagIMIGET imi = {const_cast<BYTE*>(other.m_Imi.Get()), other.m_Imi.GetLen(), nullptr, 0};
      // The call stands before ok so that it runs even after an earlier failure; the comment and
      // co-occurrence merges below do the same.
      ok = MergeImi(&imi) && ok;
    }
  }
  ok = MergeCatInfo(other, catMode, learnOnly) && ok;
  ok = MergeCmntLists(other, learnOnly) && ok;
  if (!learnOnly) {
    if (m_pKugiri == nullptr && other.m_pKugiri != nullptr) {
      m_pKugiri = new (std::nothrow) CKugiriInfo;
      if (m_pKugiri == nullptr || !m_pKugiri->Copy(*other.m_pKugiri)) {
        delete m_pKugiri;
        m_pKugiri = nullptr;
        ok = NoMemory();
      } else {
        m_byAttachFlag |= TANGO_A_KUGIRI;
      }
    }
    if (m_pCatExt == nullptr && other.m_pCatExt != nullptr) {
      m_pCatExt = new (std::nothrow) CCatExtInfo;
      if (m_pCatExt == nullptr || !m_pCatExt->Copy(*other.m_pCatExt)) {
        delete m_pCatExt;
        m_pCatExt = nullptr;
        ok = NoMemory();
      } else {
        m_byAttachFlag |= TANGO_A_CAT_EXT;
      }
    }
  }
  UpdateSize();
  return ok;
}

int CTangoInfoEdit::MergeImi(const tagIMIGET* request) {
  if (request == nullptr || request->pImi == nullptr || request->dwImiSize == 0) return 1;
  if (!(m_byWordFlag & TANGO_F_IMI) || m_Imi.IsEmpty()) {
    DWORD n = std::min<DWORD>(request->dwImiSize, kMaxShortNumber);
    if (!m_Imi.Set(request->pImi, n)) return NoMemory();
    m_byWordFlag |= TANGO_F_IMI;
    return 1;
  }
  // Two-byte codes of the request that this word lacks, in its order.
  DWORD have = m_Imi.GetLen();
  // The sum of both lengths is the most the result can need, when no code is shared.
  BYTE* merged = new (std::nothrow) BYTE[have + request->dwImiSize];
  if (merged == nullptr) return NoMemory();
  memcpy(merged, m_Imi.Get(), have);
  DWORD n = have;
  // An odd last byte of the request is ignored. The search covers codes already added, so repeats
  // within the request go in once: 12 34 merged with 56 78 56 78 gives 12 34 56 78.
  for (DWORD i = 0; i + 1 < request->dwImiSize; i += 2) {
    bool present = false;
    for (DWORD k = 0; k + 1 < n && !present; k += 2) {
      present = merged[k] == request->pImi[i] && merged[k + 1] == request->pImi[i + 1];
    }
    if (present || n + 2 > kMaxShortNumber) continue;
    merged[n++] = request->pImi[i];
    merged[n++] = request->pImi[i + 1];
  }
  int ok = m_Imi.Set(merged, n);
  delete[] merged;
  return ok ? 1 : NoMemory();
}

// --- Lookup results --------------------------------------------------------------

int CTangoInfoEdit::GetInfo(tagDICGET* get, const tagHYOKIMODE& mode) const {
  if (get == nullptr || get->pYomi == nullptr || get->pwzHyoki == nullptr) return 0;
  // dwHenkanType works both ways: the variant wanted on entry, the variant given on return. If no
  // notation results, the function leaves before touching the other result fields.
  DWORD variant = get->dwHenkanType;
  if (!GetHyoki(get->pYomi, get->pwzHyoki, mode, nullptr, variant)) return 0;
  get->dwHenkanType = variant;
  get->nHyokiLen = quibtext::UnitLength(get->pwzHyoki);
  if (get->pWordInfo != nullptr) {
    BYTE* form = get->pWordInfo;
    if (!m_pHinsi->GetHinsiAnl(form, 1)) memset(form, 0, kHinsiAnlLen);
    // The shift brings state bits 0x80 and 0x40 down to 2 and 1 and pushes the rest out, so 0xC8
    // adds 3 to the byte.
    if (m_byWordFlag & TANGO_F_STATE) form[4] = static_cast<BYTE>(form[4] | (m_byStateFlag >> 6));
    if (m_pKugiri != nullptr) form[7] |= 0x40;
    if (m_pCatExt != nullptr) form[7] |= 0x20;
  }
  get->dwHinsiNo = m_pHinsi->GetLen() != 0 ? static_cast<DWORD>(m_pHinsi->GetHinsiNo(0, 0)) : 0;
  get->dwTimeInfo = (m_byWordFlag & TANGO_F_TIME) ? m_dwTimeInfo : 0;
  return 1;
}

int CTangoInfoEdit::GetInfo(tagIMIGET* meaning, tagCATGET* cat) const {
  if (meaning != nullptr) {
    // Meaning data are two-byte codes, field data three-byte entries: a
    // buffer too small takes whole ones.
    DWORD imi = 0, bunya = 0;
    if ((m_byWordFlag & TANGO_F_IMI) && meaning->pImi != nullptr) {
      // The size fields give the buffer sizes on entry and the bytes copied on return. A 5-byte
      // buffer for longer data takes 4 bytes here; an 8-byte one for field data takes 6 below.
      // Absent data or a null buffer returns 0.
      imi = m_Imi.GetLen() < meaning->dwImiSize ? m_Imi.GetLen() : meaning->dwImiSize & ~1u;
      if (imi) memcpy(meaning->pImi, m_Imi.Get(), imi);
    }
    if ((m_byWordFlag & TANGO_F_BUNYA) && meaning->pImi2 != nullptr) {
      bunya = m_Bunya.GetLen() < meaning->dwImi2Size
                  ? m_Bunya.GetLen()
                  : meaning->dwImi2Size - meaning->dwImi2Size % 3;
      if (bunya) memcpy(meaning->pImi2, m_Bunya.Get(), bunya);
    }
    meaning->dwImiSize = imi;
    meaning->dwImi2Size = bunya;
  }
  if (cat != nullptr) return m_Cat.GetInfo(cat);
  return 1;
}

int CTangoInfoEdit::IsNeeded(const BYTE* mask) const {
  BYTE form[kHinsiAnlLen];
  if (mask == nullptr || !m_pHinsi->GetHinsiAnl(form, 1)) return 0;
  // One shared bit in bytes 12 to 16 of the analysis form is enough. The mask is indexed like the
  // form, so it must reach at least 17 bytes.
  for (int k = 12; k <= 16; ++k) {
    if (mask[k] != 0 && (mask[k] & form[k]) != 0) return 1;
  }
  return 0;
}

BYTE CTangoInfoEdit::GetAppInfo() const {
  BYTE info = 0;
  if (GetTangoKind() != TANGO_KIND_SYSTEM) info |= 0x04;
  if (m_byWordFlag & TANGO_F_BUNYA) info |= 0x60;
  if ((m_byWordFlag & TANGO_F_IMI) || (m_byAttachFlag & TANGO_A_CAT_SYS)) info |= 0x10;
  if (m_byAttachFlag & TANGO_A_CAT_USER) info |= 0x08;
  if (m_byAttachFlag & TANGO_A_SYS_CMNT) info |= 0x80;
  if (m_byAttachFlag & TANGO_A_USER_CMNT) info |= 0x02;
  // These two bits are also set separately above, so a result with both does not show whether they
  // came from segmentation, extended co-occurrence or the other data.
  if (m_byAttachFlag & (TANGO_A_KUGIRI | TANGO_A_CAT_EXT)) info |= 0x18;
  return info;
}

// Walks the field data's header to its list of two-byte entries and collects their kinds in the
// bits GetAppInfo uses for field data. Bytes 84 01 10 81 10 02 have a second header byte and two
// entries: 81 gives 0x20 and says another follows, 02 gives 0x40 and ends the list, so the result
// is 0x60.
BYTE CTangoInfoEdit::GetBunyaKind() const {
  if (!(m_byWordFlag & TANGO_F_BUNYA) || m_Bunya.IsEmpty()) return 0;
  CByteReader r(m_Bunya.Get(), m_Bunya.GetLen());
  BYTE head = 0, head2 = 0;
  r.ReadByte(head);
  if (head & 0x80) r.ReadByte(head2);
  if (!(head2 & 0x01)) return 0;
  WORD skipped = 0;
  // The two optional numbers stand before the entries and must be read past, in this order, though
  // their values are not used.
  if (head & 0x01) r.ReadShortNumber(skipped);
  if (head & 0x02) r.ReadShortNumber(skipped);
  if (!(head & 0x04) || !r.ok()) return 0;
  BYTE kind = 0;
  BYTE entry[2];
  while (r.ReadBytes(entry, 2)) {
    if (entry[1] & 0x01) kind |= 0x20;
    if (entry[1] & 0x02) kind |= 0x40;
    if (!(entry[1] & 0x80)) break;
  }
  return kind;
}

// --- Comments by cursor ---------------------------------------------------------

int CTangoInfoEdit::GetCmntInfo(tagCMNTPAC* cmnt, DWORD pos, WORD& cursor, int& found,
                                int withSystem) const {
  // One cursor runs over both lists: values below the system count belong to the system comments,
  // later ones to the user comments. Callers must test found, because an exhausted user list still
  // returns 1. withSystem must stay the same during a walk, or the cursor changes its meaning.
  found = 0;
  bool system = withSystem && m_pSysCmnt != nullptr;
  if (m_pUserCmnt == nullptr && !system) {
    dSetLastError(DICERR_NOT_FOUND);
    return 0;
  }
  WORD base = 0;
  int finished = 1;
  if (system) {
    // The system comments come first.
    base = static_cast<WORD>(m_pSysCmnt->GetCmntCtr(0));
    if (cursor < base) {
      WORD at = cursor;
      m_pSysCmnt->GetCmntInfo(cmnt, 0, at, finished, 1);
      if (!finished) {
        cursor = at;
        found = 1;
        return 1;
      }
    }
  }
  if (m_pUserCmnt == nullptr) return 0;
  // With three system comments, cursor 5 is user position 2. A cursor still below the count, when
  // the system list ended early, starts the user list at 0.
  WORD at = cursor > base ? static_cast<WORD>(cursor - base) : 0;
  m_pUserCmnt->GetCmntInfo(cmnt, static_cast<WORD>(pos), at, finished, 0);
  if (!finished) {
    cursor = static_cast<WORD>(base + at);
    found = 1;
  }
  return 1;
}

int CTangoInfoEdit::GetCmntInfo(tagCMNTGET* cmnt, const BYTE* form, WORD& cursor,
                                const tagHYOKIMODE&, int& found, int userFirst) const {
  found = 0;
  // The keys of the user comments: the parts of speech of the form, or 0
  // for one.
  WORD keys[8] = {0};
  int keyCount = 1;
  CDicHinsiCore pos;
  // Several parts of speech give one key each, up to eight. A single one keeps key 0, the same
  // convention MergeCmntLists follows when it assigns keys.
  if (form != nullptr && pos.SetHinsiAnl(form) && pos.GetHinsiCtr(1) > 1) {
    keyCount = std::min(pos.GetHinsiCtr(1), 8);
    for (int i = 0; i < keyCount; ++i) {
      keys[i] = static_cast<WORD>(pos.GetHinsiNo(static_cast<DWORD>(i), 1));
    }
  }
  // Comments are numbered in one run: the groups in order, a group's keys
  // in order.
  WORD base = 0;
  // Looks in one list under one key, then moves base past its count for the next. With counts 2
  // and 3 and cursor 3, the first list is passed over and the second is asked from position 1. A
  // miss leaves the cursor alone.
  auto ask = [&](const CCmntInfo* list, WORD key, WORD count) {
    WORD local = cursor > base ? static_cast<WORD>(cursor - base) : 0;
    if (list != nullptr && local < count) {
      WORD at = local;
      int hit = 0;
      list->GetCmntInfo(cmnt, key, at, hit);
      if (hit) {
        cursor = static_cast<WORD>(base + at);
        found = 1;
      }
    }
    base = static_cast<WORD>(base + count);
    return found != 0;
  };
  for (int group = 0; group < 2; ++group) {
    // With userFirst set, group 0 is the user list and group 1 the system list; otherwise they
    // swap. The numbering follows this order, so it must not change between calls that share a
    // cursor.
    bool user = (group == 0) == (userFirst != 0);
    if (user) {
      if (m_pUserCmnt == nullptr) continue;
      for (int k = 0; k < keyCount; ++k) {
        if (ask(m_pUserCmnt, keys[k], static_cast<WORD>(m_pUserCmnt->GetCmntCtr(keys[k])))) {
          return 1;
        }
      }
    } else if (m_pSysCmnt != nullptr) {
      if (ask(m_pSysCmnt, 0, static_cast<WORD>(m_pSysCmnt->GetCmntCtr(0)))) return 1;
    }
  }
  return 1;
}

// --- Co-occurrence -------------------------------------------------------------------

int CTangoInfoEdit::AppendCat(tagTANGO* owner, tagTANGO* partner, BYTE* ownerMask,
                              BYTE* partnerMask, int mode) {
  BYTE work[247];
  tagCATGET packet = {work, sizeof work, 0, 0};
  if (!CCatInfo::CnvUtCatToCatGet(&packet, owner, partner, ownerMask, partnerMask)) return 0;
  int ok;
  if (m_byAttachFlag & (TANGO_A_CAT_SYS | TANGO_A_CAT_USER)) {
    // Room is made before merging because the existing data must be kept; a word without
    // co-occurrence data simply takes the packet as its whole content.
    if (!m_Cat.Expand(kCatAddMax)) return NoMemory();
    ok = m_Cat.Merge(&packet, kCatPairTable, mode);
  } else {
    ok = m_Cat.SetInfo(&packet, 0);
  }
  UpdateCatFlags();
  UpdateSize();
  return ok;
}

int CTangoInfoEdit::DeleteCat(tagTANGO* owner, tagTANGO* partner, BYTE* ownerMask,
                              BYTE* partnerMask) {
  // The flag is tested first, so a word without user co-occurrence reports not found without
  // searching. When the last user entry goes, the refresh below clears the flag.
  if (!(m_byAttachFlag & TANGO_A_CAT_USER) ||
      !m_Cat.Delete(owner, partner, ownerMask, partnerMask)) {
    dSetLastError(DICERR_NOT_FOUND);
    return 0;
  }
  UpdateCatFlags();
  UpdateSize();
  return 1;
}

int CTangoInfoEdit::LrnCat(const tagGAKTGT* targets, const tagGAKINF* infos, int flag,
                           const CTangoInfoEdit* partner) {
  int grown;
  if (!(m_byAttachFlag & (TANGO_A_CAT_SYS | TANGO_A_CAT_USER))) {
    grown = m_Cat.Init(kCatLearnStep);
  } else {
    // Grows one learning step at a time up to kCatAddMax; at that limit the capacity requested no
    // longer rises.
    grown = m_Cat.Expand(std::min(m_Cat.GetCapacity() + kCatLearnStep, kCatAddMax));
  }
  if (!grown) return NoMemory();
  const CCatInfo* known =
      (partner != nullptr && partner->m_Cat.GetUserLen() != 0) ? &partner->m_Cat : nullptr;
  int ok = m_Cat.Merge(targets, infos, flag ? 0xA0 : 0x80, known);
  UpdateCatFlags();
  UpdateSize();
  return ok;
}

int CTangoInfoEdit::MergeCat(const tagCATGET* request, DWORD mode, BYTE value, int sysMode,
                             int mergeMode) {
  int grown = (m_byAttachFlag & (TANGO_A_CAT_SYS | TANGO_A_CAT_USER)) ? m_Cat.Expand(kCatMergeMax)
                                                                      : m_Cat.Init(kCatMergeMax);
  if (!grown) return NoMemory();
  int ok;
  // Mode 0 targets the system part and goes through a temporary, since MergeSys takes a CCatInfo;
  // only this path uses sysMode and value. Any other mode is passed on as the table to merge into,
  // with mergeMode.
  if (mode == 0) {
    CCatInfo merged;
    ok = merged.SetInfo(request, 0) && m_Cat.MergeSys(merged, sysMode, value);
  } else {
    ok = m_Cat.Merge(request, static_cast<BYTE>(mode), mergeMode);
  }
  UpdateCatFlags();
  UpdateSize();
  return ok;
}

int CTangoInfoEdit::IsSameLrnCatExist(const tagTANGO* partner, const BYTE* data) const {
  if (!(m_byAttachFlag & TANGO_A_CAT_USER) || partner == nullptr) return 0;
  CDicHinsiCore pos;
  BYTE form[kHinsiAnlLen];
  // The stored entries are compared by analysis form, so the partner's part-of-speech number is
  // converted first. A number that cannot be converted counts as no match.
  if (!pos.SetHinsiNo(partner->dwHinsi) || !pos.GetHinsiAnl(form, 0)) return 0;
  return m_Cat.IsSameLrnCatExist(partner->pYomi, partner->pwzHyoki, form, data);
}
