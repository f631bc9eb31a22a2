// CTangoInfoEdit: coding, building and changing a word, its comments.
#include "dic/tango_info_edit.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "common/dic_request.h"
#include "common/text_units.h"
#include "dic/dic_bytes.h"
#include "dic/dic_check.h"
#include "dic/dic_error.h"
#include "dic/dic_lib_unix.h"
#include "dic/ucs_unity.h"

namespace {

// Records the damage and gives the 0 that means failure, so a decoder can leave with one return
// statement.
int Damaged() {
  FailDamaged();
  return 0;
}

int NoMemory() {
  dSetLastError(DICERR_NO_MEMORY);
  return 0;
}

// Bytes of a short-number length and that many bytes.
DWORD BlockSize(const CBuf_t<BYTE>& block) {
  // With a null output W_MB only measures the length number; WriteBlock passes a real pointer to
  // write it. The two must agree, because GetDataSize is summed from this value.
  return static_cast<DWORD>(W_MB(block.GetLen(), nullptr)) + block.GetLen();
}

// The length comes from the stored data, so Take checks it against what is left: a block said to
// be longer than the rest of the input is damage, not a short read. The block keeps its own copy
// of the bytes.
int ReadBlock(CByteReader& r, CBuf_t<BYTE>& block) {
  WORD n = 0;
  if (!r.ReadShortNumber(n)) return Damaged();
  const BYTE* bytes = r.Take(n);
  if (bytes == nullptr) return Damaged();
  return block.Set(bytes, n) ? 1 : NoMemory();
}

// Returns the place after the block, where the next field goes. Nothing here checks for room; the
// caller's buffer must already hold the whole record. An empty block writes its length number and
// skips memcpy, which needs valid pointers even for zero bytes.
BYTE* WriteBlock(BYTE* p, const CBuf_t<BYTE>& block) {
  p += W_MB(block.GetLen(), p);
  if (!block.IsEmpty()) memcpy(p, block.Get(), block.GetLen());
  return p + block.GetLen();
}

// Notations longer than this cannot have their size code stored.
constexpr DWORD kSizedHyokiUnitsMax = kMaxShortNumber / 2;

// Fills a part of the record made on first need; a part made for this call
// and left unfilled by a refusal goes again. -1: no memory for it.
template <class Part, class Fill>
int FillPartOnDemand(Part*& part, Fill fill) {
  // Remembers whether the part is this call's own: a part that was there before belongs to the
  // word and stays even when the fill refuses.
  const bool created = part == nullptr;
  if (created) {
    part = new (std::nothrow) Part;
    if (part == nullptr) return -1;
  }
  if (!fill(*part)) {
    if (created) {
      delete part;
      part = nullptr;
    }
    return 0;
  }
  // The part is in place, but its presence bit is not: the caller sets that, and the new size,
  // only on this result.
  return 1;
}

}  // namespace

CTangoInfoEdit::CTangoInfoEdit(DWORD version)
    : m_wSize(0),
      m_wHyokiCode(0),
      m_pwzHyoki(nullptr),
      m_pHinsi(nullptr),
      m_byWordFlag(0),
      m_byAttachFlag(0),
      m_byStateFlag(0),
      m_byOkuriDel(0),
      m_byOkuriNarabi(0),
      m_dwOkuriIndex(0),
      m_dwTimeInfo(0),
      m_pSysCmnt(nullptr),
      m_pUserCmnt(nullptr),
      m_pKugiri(nullptr),
      m_pCatExt(nullptr),
      m_dwVersion(version) {
  // m_pHinsi points at one of two members, chosen once by the version, so it is never deleted. The
  // rest of the class works through it and asks IsPlainForm where the two forms need different
  // calls.
  m_pHinsi = version == kDicFormatPlain ? static_cast<CDicHinsiCoreIF*>(&m_HinsiPlain)
                                        : static_cast<CDicHinsiCoreIF*>(&m_HinsiCore);
}

// Init frees the owned parts. Its call through m_pHinsi is still valid here, because members are
// destroyed after this body has run.
CTangoInfoEdit::~CTangoInfoEdit() { Init(); }

// Empties the word for reuse: the owned parts are freed and their pointers nulled, so a second
// call does no harm. The version and the part-of-speech form it chose stay as the constructor set
// them.
int CTangoInfoEdit::Init() {
  delete[] m_pwzHyoki;
  m_pwzHyoki = nullptr;
  m_Imi.Free();
  m_Bunya.Free();
  delete m_pSysCmnt;
  m_pSysCmnt = nullptr;
  delete m_pUserCmnt;
  m_pUserCmnt = nullptr;
  delete m_pKugiri;
  m_pKugiri = nullptr;
  delete m_pCatExt;
  m_pCatExt = nullptr;
  m_Extra1.Free();
  m_Extra2.Free();
  m_Cat.Init(0);
  m_pHinsi->Init();
  m_byWordFlag = m_byAttachFlag = m_byStateFlag = 0;
  m_byOkuriDel = m_byOkuriNarabi = 0;
  m_wHyokiCode = 0;
  m_wSize = 0;
  m_dwOkuriIndex = 0;
  m_dwTimeInfo = 0;
  return 1;
}

// --- Sizes and coding -------------------------------------------------------------

DWORD CTangoInfoEdit::CatStoredSize() const {
  DWORD size = 0;
  // The flag decides, not the content: a flagged part that is empty still takes its length number.
  if (m_byAttachFlag & TANGO_A_CAT_SYS) {
    size += static_cast<DWORD>(W_MB(m_Cat.GetSysLen(), nullptr)) + m_Cat.GetSysLen();
  }
  if (m_byAttachFlag & TANGO_A_CAT_USER) {
    size += static_cast<DWORD>(W_MB(m_Cat.GetUserLen(), nullptr)) + m_Cat.GetUserLen();
  }
  return size;
}

// Adds up what GetTangoData writes, field by field under the same flags, so a change to one needs
// the same change in the other. A two-unit notation (code 4) with 3 bytes of part-of-speech data
// and a state byte takes 4 + 3 + 2 + 1 = 10 bytes beside the notation's length number; the 2 are
// the flag bytes.
WORD CTangoInfoEdit::GetDataSize() const {
  DWORD size = static_cast<DWORD>(W_MB(m_wHyokiCode, nullptr));
  size += m_wHyokiCode;  // the filler byte of code 1, the notation bytes of the others
  size += static_cast<DWORD>(m_pHinsi->GetLen()) + 2;
  if (m_byWordFlag & TANGO_F_STATE) size += 1;
  if (m_byWordFlag & TANGO_F_OKURI) size += 2;
  if (m_byWordFlag & TANGO_F_TIME) size += 4;
  if (m_byWordFlag & TANGO_F_BUNYA) size += BlockSize(m_Bunya);
  if (m_byWordFlag & TANGO_F_IMI) size += BlockSize(m_Imi);
  size += CatStoredSize();
  if ((m_byAttachFlag & TANGO_A_SYS_CMNT) && m_pSysCmnt) size += m_pSysCmnt->GetSize();
  if ((m_byAttachFlag & TANGO_A_USER_CMNT) && m_pUserCmnt) size += m_pUserCmnt->GetSize();
  if ((m_byAttachFlag & TANGO_A_KUGIRI) && m_pKugiri) size += m_pKugiri->GetSize();
  if ((m_byAttachFlag & TANGO_A_CAT_EXT) && m_pCatExt) size += m_pCatExt->GetSize();
  if (m_byAttachFlag & TANGO_A_EXTRA1) size += BlockSize(m_Extra1);
  if (m_byAttachFlag & TANGO_A_EXTRA2) size += BlockSize(m_Extra2);
  // The sum is kept in 32 bits and held at 0xFFFF, since a plain cast would wrap: 65,546 bytes
  // would be reported as 10.
  return size > 0xFFFF ? static_cast<WORD>(0xFFFF) : static_cast<WORD>(size);
}

// Writes the record in the order in which Decode reads it. There is no capacity argument, so `out`
// must have room for the whole record. `length` stays 0 until everything is written; after a
// refusal `out` may already hold the first fields. A word without part-of-speech data is refused
// at once.
int CTangoInfoEdit::GetTangoData(BYTE* out, WORD& length) const {
  length = 0;
  if (out == nullptr || m_pHinsi->GetLen() == 0) return 0;
  BYTE* p = out;
  p += W_MB(m_wHyokiCode, p);
  if (m_wHyokiCode == 1) {
    *p++ = 0x00;
  } else if (m_wHyokiCode > 1) {
    for (DWORD i = 0; i < m_wHyokiCode / 2u; ++i) {
      Word2Byte_BE(m_pwzHyoki[i], p);
      p += 2;
    }
  }
  // The flag bytes come right after this data and have no marker of their own, so a reader finds
  // them only by the length the part-of-speech data reports.
  if (!m_pHinsi->GetHinsiDic(p, static_cast<DWORD>(m_pHinsi->GetLen()))) return 0;
  p += m_pHinsi->GetLen();
  *p++ = m_byWordFlag;
  *p++ = m_byAttachFlag;
  if (m_byWordFlag & TANGO_F_STATE) *p++ = m_byStateFlag;
  if (m_byWordFlag & TANGO_F_OKURI) {
    *p++ = m_byOkuriDel;
    *p++ = m_byOkuriNarabi;
  }
  if (m_byWordFlag & TANGO_F_TIME) {
    Dword2Byte_BE(m_dwTimeInfo, p);
    p += 4;
  }
  if (m_byWordFlag & TANGO_F_BUNYA) p = WriteBlock(p, m_Bunya);
  if (m_byWordFlag & TANGO_F_IMI) p = WriteBlock(p, m_Imi);
  if (m_byAttachFlag & (TANGO_A_CAT_SYS | TANGO_A_CAT_USER)) {
    // One call codes both category parts; the mask names those whose flags are set, so the bytes
    // match what the flag byte already written promises.
    int parts = ((m_byAttachFlag & TANGO_A_CAT_SYS) ? kCatPartSys : 0) |
                ((m_byAttachFlag & TANGO_A_CAT_USER) ? kCatPartUser : 0);
    DWORD n = 0;
    if (!m_Cat.GetData(p, n, parts)) return 0;
    p += n;
  }
  WORD n = 0;
  // From here on a flag whose part is missing or cannot be coded fails the whole record. Leaving
  // the part out would make a reader take the following bytes for it.
  if (m_byAttachFlag & TANGO_A_SYS_CMNT) {
    if (!m_pSysCmnt || !m_pSysCmnt->GetCmntData(p, n)) return 0;
    p += n;
  }
  if (m_byAttachFlag & TANGO_A_USER_CMNT) {
    if (!m_pUserCmnt || !m_pUserCmnt->GetCmntData(p, n)) return 0;
    p += n;
  }
  if (m_byAttachFlag & TANGO_A_KUGIRI) {
    if (!m_pKugiri || !m_pKugiri->GetKugiriData(p, n)) return 0;
    p += n;
  }
  if (m_byAttachFlag & TANGO_A_CAT_EXT) {
    DWORD ext = 0;
    if (!m_pCatExt || !m_pCatExt->GetData(p, ext)) return 0;
    p += ext;
  }
  if (m_byAttachFlag & TANGO_A_EXTRA1) p = WriteBlock(p, m_Extra1);
  if (m_byAttachFlag & TANGO_A_EXTRA2) p = WriteBlock(p, m_Extra2);
  length = static_cast<WORD>(p - out);
  return 1;
}

// Code 0 and code 1 carry no text, so the pointer stays null for them; a higher code is the text's
// length in bytes. The old text is freed first, so `notation` must not point into this word's own
// buffer.
int CTangoInfoEdit::SetHyoki(const WCHAR* notation, WORD code) {
  delete[] m_pwzHyoki;
  m_pwzHyoki = nullptr;
  m_wHyokiCode = code;
  if (code <= 1) return 1;
  // A notation holds whole units: an odd code loses its last byte.
  DWORD units = code / 2u;
  // Code 7 gives 3 units and is kept as 6, so the stored code always matches the units held.
  m_wHyokiCode = static_cast<WORD>(2 * units);
  // The buffer starts zeroed and has one unit more than the text, which keeps it terminated. A
  // shorter notation leaves zeros behind it, and a null one leaves the whole text zero for
  // TakeHyokiText to fill in.
  m_pwzHyoki = new (std::nothrow) WCHAR[units + 1]();
  if (m_pwzHyoki == nullptr) {
    m_wHyokiCode = 0;
    return NoMemory();
  }
  for (DWORD i = 0; i < units && notation != nullptr && notation[i] != 0; ++i) {
    m_pwzHyoki[i] = notation[i];
  }
  return 1;
}

int CTangoInfoEdit::SetHyokiData(const BYTE* in, DWORD avail, WORD& length) {
  length = 0;
  CByteReader r(in, avail);
  WORD code = 0;
  // Only the way the code is read differs between this form and the older one; TakeHyokiText does
  // the rest for both.
  if (!r.ReadShortNumber(code)) return Damaged();
  return TakeHyokiText(r, code, length);
}

// The older form counts the notation's bytes in one byte.
int CTangoInfoEdit::SetOldHyokiData(const BYTE* in, DWORD avail, WORD& length) {
  length = 0;
  CByteReader r(in, avail);
  BYTE code = 0;
  if (!r.ReadByte(code)) return Damaged();
  return TakeHyokiText(r, code, length);
}

int CTangoInfoEdit::TakeHyokiText(CByteReader& r, WORD code, WORD& length) {
  // Takes exactly `code` bytes: none for code 0, the filler byte for code 1, the text for the
  // others.
  const BYTE* text = r.Take(code);
  if (text == nullptr) return Damaged();
  if (!SetHyoki(nullptr, code)) return 0;
  for (DWORD i = 0; i < m_wHyokiCode / 2u; ++i) m_pwzHyoki[i] = Byte2Word_BE(text + 2 * i);
  m_wSize = static_cast<WORD>(W_MB(m_wHyokiCode, nullptr) + m_wHyokiCode);
  // Counts the bytes read, not those kept. With code 7 all seven text bytes are passed over
  // although three units are stored, so the next field is still found in its place.
  length = static_cast<WORD>(r.pos());
  return 1;
}

// Decode may stop halfway with some parts already attached; the Init here frees them, so a failed
// call leaves an empty word and a `length` of 0.
int CTangoInfoEdit::SetTangoData(const BYTE* in, DWORD avail, WORD& length, int plain) {
  if (Decode(in, avail, length, plain, false)) return 1;
  Init();
  return 0;
}

int CTangoInfoEdit::SetOldTangoData(const BYTE* in, DWORD avail, WORD& length) {
  if (Decode(in, avail, length, 0, true)) return 1;
  Init();
  return 0;
}

// Clears the word, then reads the notation, the part-of-speech data, the two flag bytes, the
// fields those flags announce and last the attached parts. Each part reports how much it used, and
// the reader skips that much to reach the next one. On failure it returns with the word half
// filled and leaves the clearing to its two callers.
int CTangoInfoEdit::Decode(const BYTE* in, DWORD avail, WORD& length, int plain, bool old) {
  length = 0;
  Init();
  if (in == nullptr) return Damaged();
  WORD n = 0;
  if (!(old ? SetOldHyokiData(in, avail, n) : SetHyokiData(in, avail, n))) return 0;
  // The notation was read by a reader of its own, so this one starts again at the front and skips
  // the bytes that were used.
  CByteReader r(in, avail);
  r.Skip(n);

  // The part-of-speech data: the form stored in the file, brought to the
  // form this word keeps.
  const BYTE* p = in + r.pos();
  DWORD rem = static_cast<DWORD>(r.remaining());
  DWORD used = 0;
  // Three stored forms (old, plain, compact) meet two kept forms. Where the stored form is the one
  // this word keeps, it is read straight into the member; otherwise a temporary reads it and is
  // then converted, and the conversion runs only if the reading succeeded.
  int ok;
  if (old) {
    WORD oldUsed = 0;
    if (m_pHinsi->IsPlainForm()) {
      CDicHinsiCore stored;
      ok = stored.SetOldHinsiDic(p, rem, oldUsed) && m_HinsiPlain.CopyFrom(stored);
    } else {
      ok = m_HinsiCore.SetOldHinsiDic(p, rem, oldUsed);
    }
    used = oldUsed;
  } else if (plain) {
    if (m_pHinsi->IsPlainForm()) {
      ok = m_HinsiPlain.SetHinsiDic(p, rem, used);
    } else {
      CDicHinsiCorePlain stored;
      ok = stored.SetHinsiDic(p, rem, used) && m_HinsiCore.Copy(&stored);
    }
  } else {
    // The compact form is offered at most kHinsiDicMaxLen bytes, however much input follows it.
    DWORD room = std::min(rem, kHinsiDicMaxLen);
    if (m_pHinsi->IsPlainForm()) {
      CDicHinsiCore stored;
      ok = stored.SetHinsiDic(p, room, used) && m_HinsiPlain.CopyFrom(stored);
    } else {
      ok = m_HinsiCore.SetHinsiDic(p, room, used);
    }
  }
  if (!ok || m_pHinsi->GetLen() == 0) return Damaged();
  r.Skip(used);

  // These fixed fields are read in a row and judged together by r.ok(). The check has to come
  // before the blocks and parts, whose presence depends on the flags read here.
  r.ReadByte(m_byWordFlag);
  r.ReadByte(m_byAttachFlag);
  if (m_byWordFlag & TANGO_F_STATE) r.ReadByte(m_byStateFlag);
  if (m_byWordFlag & TANGO_F_OKURI) {
    r.ReadByte(m_byOkuriDel);
    r.ReadByte(m_byOkuriNarabi);
  }
  if (m_byWordFlag & TANGO_F_TIME) r.ReadDwordBE(m_dwTimeInfo);
  if (!r.ok()) return Damaged();
  if ((m_byWordFlag & TANGO_F_BUNYA) && !ReadBlock(r, m_Bunya)) return 0;
  if ((m_byWordFlag & TANGO_F_IMI) && !ReadBlock(r, m_Imi)) return 0;

  // The attached parts read themselves and report their lengths.
  if (m_byAttachFlag & (TANGO_A_CAT_SYS | TANGO_A_CAT_USER)) {
    // The mask tells m_Cat which parts the input holds, as nothing but the flag byte says so.
    int parts = ((m_byAttachFlag & TANGO_A_CAT_SYS) ? kCatPartSys : 0) |
                ((m_byAttachFlag & TANGO_A_CAT_USER) ? kCatPartUser : 0);
    DWORD catUsed = 0;
    DWORD rest = static_cast<DWORD>(r.remaining());
    const BYTE* at = in + r.pos();
    if (!(old ? m_Cat.SetOldKyokiData(at, rest, catUsed, parts)
              : m_Cat.SetData(at, rest, catUsed, parts))) {
      return 0;
    }
    r.Skip(catUsed);
  }
  CCmntInfo** lists[2] = {&m_pSysCmnt, &m_pUserCmnt};
  const BYTE listBits[2] = {TANGO_A_SYS_CMNT, TANGO_A_USER_CMNT};
  for (int k = 0; k < 2; ++k) {
    if (!(m_byAttachFlag & listBits[k])) continue;
    // The list is attached to the word before it reads its data, so if it refuses, the caller's
    // Init frees it.
    CCmntInfo* list = new (std::nothrow) CCmntInfo;
    if (list == nullptr) return NoMemory();
    *lists[k] = list;
    WORD cmntUsed = 0;
    const BYTE* at = in + r.pos();
    DWORD rest = static_cast<DWORD>(r.remaining());
    if (!(old ? list->SetOldCmntData(at, rest, cmntUsed) : list->SetCmntData(at, rest, cmntUsed))) {
      return 0;
    }
    r.Skip(cmntUsed);
    if (list->GetTotal() == 0) {
      // A list stored empty is no list.
      delete list;
      *lists[k] = nullptr;
      // The flag goes with the list: GetTangoData refuses a word whose flag is set without a list
      // behind it.
      m_byAttachFlag = static_cast<BYTE>(m_byAttachFlag & ~listBits[k]);
    }
  }
  if (m_byAttachFlag & TANGO_A_KUGIRI) {
    m_pKugiri = new (std::nothrow) CKugiriInfo;
    if (m_pKugiri == nullptr) return NoMemory();
    WORD kugiriUsed = 0;
    if (!m_pKugiri->SetKugiriData(in + r.pos(), static_cast<DWORD>(r.remaining()), kugiriUsed)) {
      return 0;
    }
    r.Skip(kugiriUsed);
  }
  if (m_byAttachFlag & TANGO_A_CAT_EXT) {
    m_pCatExt = new (std::nothrow) CCatExtInfo;
    if (m_pCatExt == nullptr) return NoMemory();
    DWORD extUsed = 0;
    if (!m_pCatExt->SetData(in + r.pos(), static_cast<DWORD>(r.remaining()), extUsed)) return 0;
    r.Skip(extUsed);
    // Treated like an empty comment list: the object and its flag go together.
    if (m_pCatExt->GetSize() == 0) {
      delete m_pCatExt;
      m_pCatExt = nullptr;
      m_byAttachFlag = static_cast<BYTE>(m_byAttachFlag & ~TANGO_A_CAT_EXT);
    }
  }
  if ((m_byAttachFlag & TANGO_A_EXTRA1) && !ReadBlock(r, m_Extra1)) return 0;
  if ((m_byAttachFlag & TANGO_A_EXTRA2) && !ReadBlock(r, m_Extra2)) return 0;
  if (!r.ok()) return Damaged();
  UpdateSize();
  // The bytes taken from the input, including those of empty lists dropped above, so the caller
  // can step to the next record. Coding the word again may give fewer.
  length = static_cast<WORD>(r.pos());
  return 1;
}

int CTangoInfoEdit::Copy(const CTangoInfoEdit& other) {
  // Without this test the Init below would wipe the source along with the target.
  if (&other == this) return 1;
  Init();
  if (!SetHyoki(other.m_pwzHyoki, other.m_wHyokiCode)) return 0;
  // The data is copied through the interface into the form this word was built with; the other
  // word's version is not taken over.
  if (!m_pHinsi->Copy(other.m_pHinsi)) return 0;
  m_byWordFlag = other.m_byWordFlag;
  m_byAttachFlag = other.m_byAttachFlag;
  m_byStateFlag = other.m_byStateFlag;
  m_byOkuriDel = other.m_byOkuriDel;
  m_byOkuriNarabi = other.m_byOkuriNarabi;
  // GetTangoData does not write this field, so it passes from word to word by Copy, while a word
  // that is coded and decoded again has 0 here.
  m_dwOkuriIndex = other.m_dwOkuriIndex;
  m_dwTimeInfo = other.m_dwTimeInfo;
  if (!m_Imi.Copy(other.m_Imi) || !m_Bunya.Copy(other.m_Bunya) || !m_Extra1.Copy(other.m_Extra1) ||
      !m_Extra2.Copy(other.m_Extra2)) {
    return NoMemory();
  }
  // The attached parts are cloned, not shared, since each word deletes its own in Init.
  if (other.m_pSysCmnt) {
    m_pSysCmnt = new (std::nothrow) CCmntInfo;
    if (m_pSysCmnt == nullptr || !m_pSysCmnt->Copy(*other.m_pSysCmnt)) return NoMemory();
  }
  if (other.m_pUserCmnt) {
    m_pUserCmnt = new (std::nothrow) CCmntInfo;
    if (m_pUserCmnt == nullptr || !m_pUserCmnt->Copy(*other.m_pUserCmnt)) return NoMemory();
  }
  if (other.m_pKugiri) {
    m_pKugiri = new (std::nothrow) CKugiriInfo;
    if (m_pKugiri == nullptr || !m_pKugiri->Copy(*other.m_pKugiri)) return NoMemory();
  }
  if (other.m_pCatExt) {
    m_pCatExt = new (std::nothrow) CCatExtInfo;
    if (m_pCatExt == nullptr || !m_pCatExt->Copy(*other.m_pCatExt)) return NoMemory();
  }
  if (!m_Cat.Copy(other.m_Cat, 1)) return NoMemory();
  UpdateSize();
  return 1;
}

// --- Building and changing ----------------------------------------------------------

void CTangoInfoEdit::UpdateStatePresence() {
  // Keeps the flag and the byte in step: a zero state byte is not stored and saves its place in
  // the record.
  if (m_byStateFlag != 0) {
    m_byWordFlag |= TANGO_F_STATE;
  } else {
    m_byWordFlag = static_cast<BYTE>(m_byWordFlag & ~TANGO_F_STATE);
  }
}

// Sets the notation in its shortest code and derives the state bits that depend on its characters.
// With `keep` the other state bits, such as the deleted mark, survive; without it the byte starts
// from zero. The caller has to update the size.
int CTangoInfoEdit::ApplyHyoki(const BYTE* reading, const WCHAR* notation, bool keep) {
  if (reading == nullptr || notation == nullptr) {
    dSetLastError(DICERR_BAD_ARGUMENT);
    return 0;
  }
  DWORD units = quibtext::UnitLength(notation);
  DWORD yomiLen = static_cast<DWORD>(strlen(reinterpret_cast<const char*>(reading)));
  // Checked before the code is worked out: the code is twice the units and must still fit a short
  // number.
  if (units > kSizedHyokiUnitsMax) {
    dSetLastError(DICERR_HYOKI_TOO_LONG);
    return 0;
  }
  // A notation that is its reading in katakana or hiragana is stored as a
  // size code alone.
  WCHAR* kana = new (std::nothrow) WCHAR[yomiLen + 1];
  if (kana == nullptr) return NoMemory();
  WORD code = static_cast<WORD>(2 * units);
  // The reading is converted in each of the two kana forms in turn and compared with the notation.
  // The lengths are compared first, so memcmp stays inside both strings. On a match the code is 0
  // or 1 and SetHyoki stores no text; the notation then follows from the reading.
  ConvertAsciiStrToUcs2Zen(kana, reading, 0);
  if (quibtext::UnitLength(kana) == units && memcmp(kana, notation, units * sizeof(WCHAR)) == 0) {
    code = 0;
  } else {
    ConvertAsciiStrToUcs2Zen(kana, reading, 1);
    if (quibtext::UnitLength(kana) == units && memcmp(kana, notation, units * sizeof(WCHAR)) == 0) code = 1;
  }
  delete[] kana;
  if (!SetHyoki(notation, code)) return 0;

  WORD attrs[kUnityMaxUnits];
  // At most the first 100 units are examined, which also keeps the count within a short.
  int a = GetUCSStringAttrForRegister(2, notation, static_cast<short>(std::min<DWORD>(units, 100)),
                                      attrs);
  if (!keep) m_byStateFlag = 0;
  if (a & (kAttrNoRoundTrip | kAttrVendorSjis)) {
    // Bits 13 to 15 of the attributes become bits 5 to 7 of the state byte: 0x2000 turns into
    // 0x20.
    m_byStateFlag = static_cast<BYTE>(m_byStateFlag | ((a >> 8) & 0xE0));
  }
  if (HyokiZenHanChk(notation, nullptr)) {
    m_byStateFlag |= TANGO_S_ZENHAN;
  } else {
    m_byStateFlag = static_cast<BYTE>(m_byStateFlag & ~TANGO_S_ZENHAN);
  }
  UpdateStatePresence();
  return 1;
}

int CTangoInfoEdit::SetTangoInfo(const tagTANGO* word) {
  Init();
  if (word == nullptr) return 0;
  // `false` starts the state byte afresh, as this is a new word and not a change to one.
  if (!ApplyHyoki(word->pYomi, word->pwzHyoki, false)) return 0;
  if (!m_pHinsi->SetHinsiNo(word->dwHinsi)) {
    Init();
    return 0;
  }
  // Comes after SetHinsiNo because setting the kind also sets the auto kind, which is kept in the
  // part-of-speech data.
  SetTangoKind(word->dwKind & 0xFFFF, 0);
  UpdateSize();
  return 1;
}

// Takes over the notation, part of speech and kind of `word` and marks this one as appended. There
// is no Init, so the time, comments and other parts this word already has stay. The state byte and
// the okuri bytes are replaced only when `word` has them.
int CTangoInfoEdit::MakeAppendTango(const CTangoInfoEdit& word) {
  if (&word == this) return 1;
  if (!SetHyoki(word.m_pwzHyoki, word.m_wHyokiCode)) return 0;
  if (!m_pHinsi->Copy(word.m_pHinsi)) return NoMemory();
  BYTE kind = word.m_byWordFlag & (TANGO_F_KIND_HIGH | TANGO_F_KIND_LOW);
  m_byWordFlag = static_cast<BYTE>((m_byWordFlag & ~(TANGO_F_KIND_HIGH | TANGO_F_KIND_LOW)) | kind |
                                   TANGO_F_APPEND);
  if (word.m_byWordFlag & TANGO_F_STATE) {
    m_byWordFlag |= TANGO_F_STATE;
    m_byStateFlag = word.m_byStateFlag;
  }
  if (word.m_byWordFlag & TANGO_F_OKURI) {
    m_byWordFlag |= TANGO_F_OKURI;
    m_byOkuriDel = word.m_byOkuriDel;
    m_byOkuriNarabi = word.m_byOkuriNarabi;
  }
  UpdateSize();
  return 1;
}

int CTangoInfoEdit::ChgHyoki(const BYTE* reading, const WCHAR* notation) {
  // Passing `true` lets a deleted or auto-learned mark outlive the change of notation.
  int ok = ApplyHyoki(reading, notation, true);
  // Runs after a failure too, since SetHyoki drops the old text before it asks for memory.
  UpdateSize();
  return ok;
}

int CTangoInfoEdit::ChgHinsiNo(DWORD pos) {
  // The new part of speech is built aside, so a number the data cannot
  // represent leaves the word as it was.
  CDicHinsiCore compact;
  CDicHinsiCorePlain plain;
  CDicHinsiCoreIF& fresh = m_pHinsi->IsPlainForm() ? static_cast<CDicHinsiCoreIF&>(plain)
                                                   : static_cast<CDicHinsiCoreIF&>(compact);
  if (!fresh.SetHinsiNo(pos)) {
    dSetLastError(DICERR_NONE);
    return 0;
  }
  // Copy replaces the part-of-speech data as a whole, so the auto kind is saved before it and put
  // back after it.
  int autoKind = m_pHinsi->GetAutoKind();
  if (!m_pHinsi->Copy(&fresh)) return NoMemory();
  m_pHinsi->ChgAutoKind(static_cast<DWORD>(autoKind));
  if (m_pUserCmnt) {
    // The user comments are checked against the new number. A list left with no entries is removed
    // whole, so that its flag does not remain; the kugiri data goes in every case.
    m_pUserCmnt->CheckAndDeleteCmntInfo(static_cast<WORD>(pos));
    if (m_pUserCmnt->GetCount() == 0) DeleteUserCmnt();
  }
  if (m_pKugiri) DeleteKugiriInfo();
  UpdateSize();
  return 1;
}

// System words have the high bit clear, user words have it set with the low bit clear, and every
// other kind sets both. Only the other kinds keep the auto kind passed in; the two registered
// kinds reset it to 0.
int CTangoInfoEdit::SetTangoKind(DWORD kind, DWORD autoKind) {
  if (kind == TANGO_KIND_SYSTEM) {
    m_byWordFlag = static_cast<BYTE>(m_byWordFlag & ~(TANGO_F_KIND_HIGH | TANGO_F_KIND_LOW));
  } else if (kind == TANGO_KIND_USER) {
    m_byWordFlag = static_cast<BYTE>((m_byWordFlag | TANGO_F_KIND_HIGH) & ~TANGO_F_KIND_LOW);
  } else {
    m_byWordFlag |= TANGO_F_KIND_HIGH | TANGO_F_KIND_LOW;
  }
  bool registered = kind == TANGO_KIND_SYSTEM || kind == TANGO_KIND_USER;
  m_pHinsi->ChgAutoKind(registered ? 0 : autoKind);
  UpdateSize();
  return 1;
}

int CTangoInfoEdit::ChgTangoKind(DWORD kindAndAutoKind) {
  // Two values share the argument: the kind in the low 16 bits and the auto kind above them. With
  // TANGO_KIND_AUTO below and 5 << 16 above, 5 is passed on; for any other kind the upper half is
  // ignored and 0 is set.
  DWORD kind = kindAndAutoKind & 0xFFFF;
  if (kind == TANGO_KIND_SYSTEM) {
    // Only the high bit: a kind-4 word that becomes a system word keeps
    // bit 5.
    m_byWordFlag = static_cast<BYTE>(m_byWordFlag & ~TANGO_F_KIND_HIGH);
  } else if (kind == TANGO_KIND_USER) {
    m_byWordFlag = static_cast<BYTE>((m_byWordFlag | TANGO_F_KIND_HIGH) & ~TANGO_F_KIND_LOW);
  } else {
    m_byWordFlag |= TANGO_F_KIND_HIGH | TANGO_F_KIND_LOW;
  }
  m_pHinsi->ChgAutoKind(kind == TANGO_KIND_AUTO ? kindAndAutoKind >> 16 : 0);
  UpdateSize();
  return 1;
}

int CTangoInfoEdit::SetLrnToAppend(DWORD kind) {
  // Only bits of the flag byte change here, and none of them announces a field, so the size stays
  // as it was.
  m_byWordFlag = static_cast<BYTE>(m_byWordFlag & ~TANGO_F_APPEND);
  if (kind == TANGO_KIND_USER) {
    m_byWordFlag = static_cast<BYTE>((m_byWordFlag | TANGO_F_KIND_HIGH) & ~TANGO_F_KIND_LOW);
  } else if (kind == TANGO_KIND_AUTO) {
    m_byWordFlag |= TANGO_F_KIND_HIGH | TANGO_F_KIND_LOW;
  } else {
    // For any other kind the low bit is left alone, so it still decides whether GetTangoKind
    // answers user or auto.
    m_byWordFlag |= TANGO_F_KIND_HIGH;
  }
  return 1;
}

int CTangoInfoEdit::GetTangoKind() const {
  // The high bit is tested first because a system word may still carry the low one after
  // ChgTangoKind.
  if (!(m_byWordFlag & TANGO_F_KIND_HIGH)) return TANGO_KIND_SYSTEM;
  return (m_byWordFlag & TANGO_F_KIND_LOW) ? TANGO_KIND_AUTO : TANGO_KIND_USER;
}

void CTangoInfoEdit::SetTimeInfo(DWORD time) {
  // The flag alone marks the time as present, so a time of 0 is stored as well and takes its 4
  // bytes.
  m_byWordFlag |= TANGO_F_TIME;
  m_dwTimeInfo = time;
  UpdateSize();
}

int CTangoInfoEdit::SetAutoLrn() {
  // Without the flag the byte does not count, so it is cleared before the first bit goes in;
  // otherwise old bits would become valid with it.
  if (!(m_byWordFlag & TANGO_F_STATE)) {
    m_byWordFlag |= TANGO_F_STATE;
    m_byStateFlag = 0;
  }
  m_byStateFlag |= TANGO_S_AUTO_LRN;
  UpdateSize();
  return 1;
}

int CTangoInfoEdit::SetDelete() {
  if (!(m_byWordFlag & TANGO_F_STATE)) {
    m_byWordFlag |= TANGO_F_STATE;
    m_byStateFlag = 0;
  }
  m_byStateFlag |= TANGO_S_DELETED;
  UpdateSize();
  return 1;
}

int CTangoInfoEdit::SetUndelete() {
  if (!(m_byWordFlag & TANGO_F_STATE)) return 0;
  m_byStateFlag = static_cast<BYTE>(m_byStateFlag & ~TANGO_S_DELETED);
  // The byte goes with its last bit; bits carried for others keep it.
  UpdateStatePresence();
  UpdateSize();
  // Returns the state bits that remain, so 0 means either that there was no state byte or that the
  // deleted mark was its last bit.
  return m_byStateFlag;
}

int CTangoInfoEdit::IsDeleted() const {
  // The bit counts only while the flag says that the state byte is present.
  return ((m_byWordFlag & TANGO_F_STATE) && (m_byStateFlag & TANGO_S_DELETED)) ? 1 : 0;
}

int CTangoInfoEdit::SetKugiriInfo(const tagKGRINF* kgr) {
  // A refused fill leaves the flag untouched, so a word that had no kugiri data still has none and
  // one that had it keeps its part.
  const int r = FillPartOnDemand(m_pKugiri, [&](CKugiriInfo& k) { return k.SetKugiriInfo(kgr) != 0; });
  if (r < 0) return NoMemory();
  if (r == 0) return 0;
  m_byAttachFlag |= TANGO_A_KUGIRI;
  UpdateSize();
  return 1;
}

void CTangoInfoEdit::DeleteKugiriInfo() {
  delete m_pKugiri;
  m_pKugiri = nullptr;
  // Pointer and flag are cleared together, since a flag without its part makes GetTangoData refuse
  // the word.
  m_byAttachFlag = static_cast<BYTE>(m_byAttachFlag & ~TANGO_A_KUGIRI);
  UpdateSize();
}

int CTangoInfoEdit::SetImiKugiriBack() {
  BYTE* imi = m_Imi.Data();
  // Walks the data as big-endian 16-bit codes and stops before an odd last byte. Null data ends
  // the loop at once.
  for (DWORD i = 0; imi != nullptr && i + 1 < m_Imi.GetLen(); i += 2) {
    WORD code = Byte2Word_BE(imi + i);
    // Codes from 0xB000 to 0xEFFE and those with high byte 0xFF stay as they are; the others get
    // bit 11. So 0x0102 becomes 0x0902, while 0xB123 and 0xFF01 are unchanged. A code that has the
    // bit already is not altered by a second call.
    if ((code < 0xB000 || code > 0xEFFE) && (code >> 8) != 0xFF) {
      Word2Byte_BE(static_cast<WORD>(code | 0x0800), imi + i);
    }
  }
  return 1;
}

void CTangoInfoEdit::SetOkuriData(BYTE removal, BYTE order) {
  m_byWordFlag |= TANGO_F_OKURI;
  m_byOkuriDel = removal;
  m_byOkuriNarabi = order;
  UpdateSize();
}

int CTangoInfoEdit::SetBunyaData(const BYTE* data, DWORD length) {
  // The length is stored as a short number, which sets the limit. Null data is accepted only with
  // length 0, which means removal.
  if (length > kMaxShortNumber || (length != 0 && data == nullptr)) return 0;
  if (length == 0) {
    m_Bunya.Free();
    m_byWordFlag = static_cast<BYTE>(m_byWordFlag & ~TANGO_F_BUNYA);
  } else {
    if (!m_Bunya.Set(data, length)) return NoMemory();
    // Set only once the bytes are held, so the flag never announces a block that could not be
    // stored.
    m_byWordFlag |= TANGO_F_BUNYA;
  }
  UpdateSize();
  return 1;
}

int CTangoInfoEdit::SetImiData(const BYTE* data, DWORD length) {
  if (length > kMaxShortNumber || (length != 0 && data == nullptr)) return 0;
  if (length == 0) {
    m_Imi.Free();
    // Clearing the flag takes the length number out of the record too; an empty block left flagged
    // would still cost it.
    m_byWordFlag = static_cast<BYTE>(m_byWordFlag & ~TANGO_F_IMI);
  } else {
    if (!m_Imi.Set(data, length)) return NoMemory();
    m_byWordFlag |= TANGO_F_IMI;
  }
  UpdateSize();
  return 1;
}

// --- Part-of-speech operations --------------------------------------------------

// Each changes the part-of-speech data and the size with it; a word without
// part-of-speech data answers 0.
int CTangoInfoEdit::SetDelHinsi(DWORD pos) {
  if (m_pHinsi->GetLen() == 0) return 0;
  int result = m_pHinsi->DeleteHinsiNo(pos);
  // The size is brought up to date whatever the result, and the result is handed on unchanged; the
  // operations below work the same way.
  UpdateSize();
  return result;
}

int CTangoInfoEdit::SetUndelHinsi(DWORD pos) {
  if (m_pHinsi->GetLen() == 0) return 0;
  int result = m_pHinsi->UndeleteHinsiNo(pos);
  UpdateSize();
  return result;
}

int CTangoInfoEdit::SetDelAllHinsi() {
  if (m_pHinsi->GetLen() == 0) return 0;
  int result = m_pHinsi->DeleteAllHinsi();
  UpdateSize();
  return result;
}

int CTangoInfoEdit::SetUndelAllHinsi() {
  if (m_pHinsi->GetLen() == 0) return 0;
  int result = m_pHinsi->UndeleteAllHinsi();
  UpdateSize();
  return result;
}

int CTangoInfoEdit::SetHinsiAnl(const BYTE* analysisForm) {
  if (m_pHinsi->GetLen() == 0) return 0;
  int result = m_pHinsi->SetHinsiAnl(analysisForm);
  UpdateSize();
  return result;
}

int CTangoInfoEdit::SetInvisible() {
  if (m_pHinsi->GetLen() == 0) return 0;
  m_pHinsi->SetInvisible();
  UpdateSize();
  return 1;
}

int CTangoInfoEdit::UnsetInvisible() {
  if (m_pHinsi->GetLen() == 0) return 0;
  m_pHinsi->UnsetInvisible();
  UpdateSize();
  return 1;
}

int CTangoInfoEdit::UnsetColloquial() {
  if (m_pHinsi->GetLen() == 0) return 0;
  m_pHinsi->UnsetColloquial();
  UpdateSize();
  return 1;
}

int CTangoInfoEdit::SetPrfInfo(const CDicHinsiCoreIF* other) {
  if (m_pHinsi->GetLen() == 0) return 0;
  // Gives no result of its own, so 1 here says only that the word had part-of-speech data to work
  // on.
  m_pHinsi->SetPrfInfo(other);
  UpdateSize();
  return 1;
}

int CTangoInfoEdit::UpdateRensetsu(const BYTE* form, DWORD pos) {
  if (m_pHinsi->GetLen() == 0) return 0;
  m_pHinsi->UpdateRensetu(form, pos);
  return 1;
}

int CTangoInfoEdit::IsConforming() const {
  // A code equal to the limit still conforms, and so does a part-of-speech number equal to
  // kHinsiCount.
  if (m_wHyokiCode > kTangoHyokiCodeMax) return 0;
  for (int i = 0; i < m_pHinsi->GetHinsiCtr(0); ++i) {
    if (m_pHinsi->GetHinsiNo(static_cast<DWORD>(i), 0) > kHinsiCount) return 0;
  }
  return 1;
}

int CTangoInfoEdit::GetHyokiSize(const BYTE* reading) const {
  if (m_wHyokiCode > 1) return m_wHyokiCode;
  // Codes 0 and 1 store no text, so the size is worked out from the reading at two bytes for each
  // of its bytes: a 5-byte reading gives 10. Without a reading the answer is 0.
  return reading != nullptr ? 2 * static_cast<int>(strlen(reinterpret_cast<const char*>(reading)))
                            : 0;
}

// --- Comments ------------------------------------------------------------------

int CTangoInfoEdit::SetCmntInfo(const tagCMNTPAC* cmnt, DWORD pos) {
  // The same comment for the same part of speech is refused with its own error before anything is
  // made or changed.
  if (m_pUserCmnt && m_pUserCmnt->IsSameCmntExist(cmnt, static_cast<WORD>(pos))) {
    dSetLastError(DICERR_EXISTS);
    return 0;
  }
  bool created = m_pUserCmnt == nullptr;
  if (created) {
    m_pUserCmnt = new (std::nothrow) CCmntInfo;
    if (m_pUserCmnt == nullptr) return NoMemory();
  }
  if (!m_pUserCmnt->SetCmntInfo(cmnt, static_cast<WORD>(pos))) {
    // Only a list made by this call is thrown away; one that was there before keeps its comments.
    if (created) DeleteUserCmnt();
    return 0;
  }
  m_byAttachFlag |= TANGO_A_USER_CMNT;
  UpdateSize();
  return 1;
}

int CTangoInfoEdit::SetSysCmntInfo(const tagCMNTPAC* cmnt) {
  // System comments are stored under part of speech 0, so this call takes no number.
  const int r = FillPartOnDemand(m_pSysCmnt, [&](CCmntInfo& c) { return c.SetCmntInfo(cmnt, 0) != 0; });
  if (r < 0) return NoMemory();
  if (r == 0) return 0;
  m_byAttachFlag |= TANGO_A_SYS_CMNT;
  UpdateSize();
  return 1;
}

int CTangoInfoEdit::DeleteCmntInfo(const tagCMNTPAC* cmnt, DWORD pos) {
  if (m_pUserCmnt == nullptr) {
    dSetLastError(DICERR_NOT_FOUND);
    return 0;
  }
  if (!m_pUserCmnt->DeleteCmntInfo(cmnt, static_cast<WORD>(pos))) return 0;
  // With the last comment gone the list goes too, and DeleteUserCmnt clears its flag, so no empty
  // list is coded.
  if (m_pUserCmnt->GetCount() == 0) DeleteUserCmnt();
  UpdateSize();
  return 1;
}

int CTangoInfoEdit::IsCmntInfoExist(DWORD pos, int mode) const {
  return m_pUserCmnt ? m_pUserCmnt->IsCmntDataExist(static_cast<WORD>(pos), mode) : 0;
}

int CTangoInfoEdit::IsSameCmntExist(const tagCMNTPAC* cmnt, DWORD pos) const {
  return m_pUserCmnt ? m_pUserCmnt->IsSameCmntExist(cmnt, static_cast<WORD>(pos)) : 0;
}

int CTangoInfoEdit::IsSysCmntInfoExist(DWORD pos) const {
  return m_pSysCmnt ? m_pSysCmnt->IsSysCmntDataExist(static_cast<WORD>(pos)) : 0;
}

int CTangoInfoEdit::GetCmntInfo(CCmntInfo& list) const {
  // Hands out a copy, so the caller may change it without touching the word. Without user comments
  // the answer is 0 and `list` is left as it was.
  return m_pUserCmnt ? list.Copy(*m_pUserCmnt) : 0;
}

int CTangoInfoEdit::SetCmntInfo(const CCmntInfo& list) {
  // This has to come before the test for an empty list, which would otherwise delete the very
  // object `list` refers to.
  if (&list == m_pUserCmnt) return 1;
  // An empty list means that the word is to have no user comments, and that counts as success.
  if (list.GetTotal() == 0) {
    DeleteUserCmnt();
    return 1;
  }
  if (m_pUserCmnt == nullptr) {
    m_pUserCmnt = new (std::nothrow) CCmntInfo;
    if (m_pUserCmnt == nullptr) return NoMemory();
  }
  if (!m_pUserCmnt->Copy(list)) {
    // A copy that failed may be incomplete, so the whole list is dropped, including one the word
    // had before the call.
    DeleteUserCmnt();
    return 0;
  }
  m_byAttachFlag |= TANGO_A_USER_CMNT;
  UpdateSize();
  return 1;
}

void CTangoInfoEdit::DeleteUserCmnt() {
  delete m_pUserCmnt;
  m_pUserCmnt = nullptr;
  // The flag must go with the list, and the size after both, as GetDataSize looks at the flag and
  // the pointer.
  m_byAttachFlag = static_cast<BYTE>(m_byAttachFlag & ~TANGO_A_USER_CMNT);
  UpdateSize();
}

// --- CTangoInfoEditArray ---------------------------------------------------------

int CTangoInfoEditArray::PushBack(CTangoInfoEdit* word) { return Insert(m_dwCount, word); }

int CTangoInfoEditArray::Insert(DWORD i, CTangoInfoEdit* word) {
  // Inserting at m_dwCount appends, which is how PushBack uses it. The array owns the word once 1
  // is returned, because Remove and Clear delete it; after a 0 it is still the caller's.
  if (word == nullptr || m_dwCount >= kMax || i > m_dwCount) return 0;
  // Moves from the end down so that no pointer is overwritten before it is copied. With 3 words
  // and i = 1, slot 2 goes to 3 and slot 1 to 2, then the new word takes slot 1.
  for (DWORD k = m_dwCount; k > i; --k) m_apWord[k] = m_apWord[k - 1];
  m_apWord[i] = word;
  ++m_dwCount;
  return 1;
}

int CTangoInfoEditArray::Remove(DWORD i) {
  if (i >= m_dwCount) return 0;
  // Deletes the word itself, so pointers to it held elsewhere end here. The later words move down
  // one place and their indexes change.
  delete m_apWord[i];
  for (DWORD k = i; k + 1 < m_dwCount; ++k) m_apWord[k] = m_apWord[k + 1];
  // After the move the last slot still repeats the pointer before it; nulling it leaves one owner
  // slot for each word.
  m_apWord[--m_dwCount] = nullptr;
  return 1;
}

void CTangoInfoEditArray::Clear() {
  // Only the slots below the count hold words, so the others are not touched.
  for (DWORD k = 0; k < m_dwCount; ++k) {
    delete m_apWord[k];
    m_apWord[k] = nullptr;
  }
  m_dwCount = 0;
}
