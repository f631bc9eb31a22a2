/*
 * Keeps one byte buffer that holds a system part followed directly by a user part, and parses,
 * edits, merges and filters both in place. The user part is a header byte whose bits announce a
 * pair table and, after it, a learned table; the system part is a presence mask, the fields it
 * names and trailing bytes. Methods re-parse the stored bytes into views or layouts before
 * touching them, then shift the bytes and adjust the two lengths. Packets carry the same layout in
 * and out, and one-entry classes convert learned entries and extension records between stored and
 * in-memory form.
 */
#include "dic/cat_info.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "common/dic_request.h"
#include "common/text_units.h"
#include "dic/dic_bytes.h"
#include "dic/dic_error.h"
#include "dic/dic_lib_unix.h"

namespace {

// Element size of each system field (0: a fixed two-byte field), and the
// fields of the word's own kind (10 and 11) as presence-mask bits.
constexpr BYTE kSysElemSize[16] = {0, 3, 0, 3, 0, 8, 0, 8, 0, 5, 8, 5, 0, 8, 0, 0};
// The word's own fields as mask bits: 0x0020 for field 10 and 0x0010 for field 11, together
// 0x0030. CutSys keeps just these fields, and MergeSys takes elements from its second source in
// these alone.
constexpr WORD kSysKind2Mask = (0x8000 >> 10) | (0x8000 >> 11);
// The merge of a packet stops short of these bounds.
constexpr DWORD kCatPacketMergeMax = 4091;
// A system part and a user part together stay below this after a merge of
// system parts or a cut.
constexpr DWORD kCatSysMergeMax = 2047;
// The tables of a user part end before this buffer offset.
constexpr DWORD kCatTableEndMax = 4095;

// Field 0 is the top bit, so walking i from 0 to 15 visits the fields in stored order: FieldBit(0)
// is 0x8000 and FieldBit(15) is 0x0001.
WORD FieldBit(int i) { return static_cast<WORD>(0x8000 >> i); }

// Records the damage and yields the 0 that callers return directly, so a failed parse is reported
// in one statement.
int Damaged() {
  FailDamaged();
  return 0;
}

// --- Views of stored entries (bounded) ----------------------------------

struct PairView {
  // The pointers lead into the parsed bytes and own nothing. Once those bytes are shifted or the
  // buffer is replaced, the view is stale; only the plain numbers, such as size, may still be
  // used.
  WORD owner = 0;
  BYTE yomiLen = 0;
  const BYTE* yomi = nullptr;
  WORD hyokiBytes = 0;
  const BYTE* hyoki = nullptr;
  WORD partner = 0;
  const BYTE* masks = nullptr;  // owner mask, then partner mask
  // Bytes the whole entry takes; adding it to the entry's position gives the next entry.
  DWORD size = 0;
};

// Reads straight through and tests the reader once at the end, so the view means something only
// when the answer is true. Callers that ignore the answer have already had the same table walked
// by ParseUser or GetCatSize. maskLen is the length of one mask: 3 in the current form, 2 in the
// older packet form.
bool ParsePair(const BYTE* p, DWORD avail, int maskLen, PairView& v) {
  CByteReader r(p, avail);
  r.ReadShortNumber(v.owner);
  r.ReadByte(v.yomiLen);
  v.yomi = r.Take(v.yomiLen);
  r.ReadShortNumber(v.hyokiBytes);
  v.hyoki = r.Take(v.hyokiBytes);
  r.ReadShortNumber(v.partner);
  v.masks = r.Take(2u * static_cast<DWORD>(maskLen));
  v.size = static_cast<DWORD>(r.pos());
  return r.ok();
}

struct LearnView {
  BYTE kind = 0;
  BYTE yomiLen = 0;
  const BYTE* yomi = nullptr;
  BYTE hyokiBytes = 0;
  const BYTE* hyoki = nullptr;
  BYTE hinsi = 0;
  const BYTE* masks = nullptr;  // six bytes
  DWORD size = 0;
};

// Unlike a pair entry, a learned entry has a one-byte notation length and a one-byte number. Its
// shortest form is 10 bytes: four single bytes and the six mask bytes.
bool ParseLearn(const BYTE* p, DWORD avail, LearnView& v) {
  CByteReader r(p, avail);
  r.ReadByte(v.kind);
  r.ReadByte(v.yomiLen);
  v.yomi = r.Take(v.yomiLen);
  r.ReadByte(v.hyokiBytes);
  v.hyoki = r.Take(v.hyokiBytes);
  r.ReadByte(v.hinsi);
  v.masks = r.Take(6);
  v.size = static_cast<DWORD>(r.pos());
  return r.ok();
}

// Where the tables of a user part lie (offsets from its header byte).
struct UserLayout {
  BYTE header = 0;
  DWORD pairPos = 0;
  DWORD pairSize = 0;  // count byte and entries; 0 when absent
  DWORD learnPos = 0;
  DWORD learnSize = 0;
};

// Finds both tables by measuring every entry, so after a true answer a caller can step through
// them without testing each parse again. An empty part is valid and gives a zero layout. Bytes
// after the last table are neither measured nor refused.
bool ParseUser(const BYTE* user, DWORD len, UserLayout& layout) {
  layout = UserLayout();
  if (len == 0) return true;
  layout.header = user[0];
  DWORD pos = 1;
  if (layout.header & kCatPairTable) {
    DWORD size = CCatInfo::GetCatSize(user + pos, len - pos, kCatPairTable);
    if (size == 0) return false;
    layout.pairPos = pos;
    layout.pairSize = size;
    pos += size;
  }
  // Set even when there is no learned table: it is then the place where one would start, right
  // behind the pair table.
  layout.learnPos = pos;
  if (layout.header & kCatLearnTable) {
    DWORD size = CCatInfo::GetCatSize(user + pos, len - pos, kCatLearnTable);
    if (size == 0) return false;
    layout.learnSize = size;
  }
  return true;
}

// The fields of a system part.
struct SysLayout {
  WORD mask = 0;
  const BYTE* field[16] = {};  // the field's bytes (count or fixed bytes first)
  DWORD fieldLen[16] = {};
  const BYTE* elems[16] = {};  // elements of a counted field
  DWORD count[16] = {};
  const BYTE* trail = nullptr;
  DWORD trailLen = 0;
  bool present = false;
};

// Splits the part by its mask, with the fields stored in bit order and no lengths of their own; a
// single wrong element size would therefore misplace all that follows. An empty part is valid and
// has no mask word, while a part of one byte fails. Pointers in the layout lead into p.
bool ParseSys(const BYTE* p, DWORD len, SysLayout& s) {
  s = SysLayout();
  if (len == 0) return true;
  CByteReader r(p, len);
  if (!r.ReadWordBE(s.mask)) return false;
  s.present = true;
  for (int i = 0; i < 16; ++i) {
    // An absent field keeps null pointers and a count of 0, so loops over its elements simply do
    // nothing.
    if (!(s.mask & FieldBit(i))) continue;
    size_t start = r.pos();
    s.field[i] = p + start;
    if (kSysElemSize[i] == 0) {
      if (!r.Skip(2)) return false;
    } else {
      WORD n = 0;
      if (!r.ReadShortNumber(n)) return false;
      s.count[i] = n;
      // Take gives null when the count promises more bytes than are left, which stops a bad count
      // before any element is read.
      s.elems[i] = r.Take(static_cast<size_t>(n) * kSysElemSize[i]);
      if (s.elems[i] == nullptr) return false;
    }
    s.fieldLen[i] = static_cast<DWORD>(r.pos() - start);
  }
  // Whatever follows the last field is kept as it is, so that a rebuild of the part can write it
  // back.
  s.trailLen = static_cast<DWORD>(r.remaining());
  s.trail = r.Take(s.trailLen);
  return true;
}

// An element starts with a two-byte key and the rest of it is masks, so two elements with
// different masks still count as the same key.
bool HasKey(const SysLayout& s, int field, const BYTE* key) {
  for (DWORD k = 0; k < s.count[field]; ++k) {
    if (memcmp(s.elems[field] + k * kSysElemSize[field], key, 2) == 0) return true;
  }
  return false;
}

// Readings and notations of request words, bounded.
DWORD YomiLen(const unsigned char* s, DWORD max) {
  // Stops at max when no zero byte was met. Callers pass one more than the longest allowed
  // reading, so a result above the limit means "too long" without reading any further.
  DWORD n = 0;
  while (n < max && s[n] != 0) ++n;
  return n;
}

// The stored form is big-endian bytes and the text is native units, so a plain memcmp would not
// do. Three units need exactly 6 stored bytes; an odd stored length can never match.
bool SameHyoki(const BYTE* stored, DWORD bytes, const WCHAR* text, DWORD units) {
  if (bytes != 2 * units) return false;
  for (DWORD i = 0; i < units; ++i) {
    if (Byte2Word_BE(stored + 2 * i) != text[i]) return false;
  }
  return true;
}

void MasksFromInfo(const tagGAKINF* info, BYTE* masks) {
  // The three high bytes of each relation word, most significant first.
  for (int k = 0; k < 3; ++k) {
    // For example a dwRelation1 of 0x12345678 gives the mask bytes 0x12, 0x34, 0x56; the lowest
    // byte is dropped.
    masks[k] = static_cast<BYTE>(info->dwRelation1 >> (24 - 8 * k));
    masks[3 + k] = static_cast<BYTE>(info->dwRelation2 >> (24 - 8 * k));
  }
}

int AnalysisNumber(const BYTE* analysis) {
  CDicHinsiCore pos;
  pos.SetHinsiAnl(analysis);
  return pos.GetHinsiNo(0, 0);
}

// The system and user parts as stored, each after its length; only the
// parts asked for are there.
struct StoredParts {
  WORD sysLen = 0, userLen = 0;
  const BYTE* sys = nullptr;
  const BYTE* user = nullptr;
};

// Reads the parts in their fixed order, system before user. A part not asked for keeps length 0
// and a null pointer, which the parsers accept as an empty part. The pointers stay inside the
// reader's bytes.
bool ReadParts(CByteReader& r, int parts, StoredParts& out) {
  if (parts & kCatPartSys) {
    r.ReadShortNumber(out.sysLen);
    out.sys = r.Take(out.sysLen);
  }
  if (parts & kCatPartUser) {
    r.ReadShortNumber(out.userLen);
    out.user = r.Take(out.userLen);
  }
  return r.ok();
}

}  // namespace

// --- CCatInfoEdit -----------------------------------------------------------

CCatInfoEdit::CCatInfoEdit() { Init(); }

int CCatInfoEdit::Init() {
  m_byKind = 0;
  m_byYomiLen = 0;
  memset(m_abyYomi, 0, sizeof m_abyYomi);
  m_byHyokiLen = 0;
  memset(m_wzHyoki, 0, sizeof m_wzHyoki);
  m_byHinsi = 0;
  memset(m_abyMask, 0, sizeof m_abyMask);
  return 1;
}

// Reads one stored entry and reports in size how far the caller must step to the next. An entry
// that is cut short is reported as damage, while one with fields too long for the arrays, or an
// odd notation length, just answers 0. Both tests come before Init, so the object keeps its old
// value on failure.
int CCatInfoEdit::SetData(const BYTE* data, DWORD avail, DWORD& size) {
  size = 0;
  LearnView v;
  if (!ParseLearn(data, avail, v)) return Damaged();
  if (v.yomiLen > kCatYomiMax || v.hyokiBytes > kCatHyokiBytesMax || (v.hyokiBytes & 1)) return 0;
  Init();
  m_byKind = v.kind;
  m_byYomiLen = v.yomiLen;
  memcpy(m_abyYomi, v.yomi, v.yomiLen);
  m_byHyokiLen = v.hyokiBytes;
  for (int i = 0; i < v.hyokiBytes / 2; ++i) m_wzHyoki[i] = Byte2Word_BE(v.hyoki + 2 * i);
  m_byHinsi = v.hinsi;
  memcpy(m_abyMask, v.masks, 6);
  size = v.size;
  return 1;
}

// Writes the form that ParseLearn reads and returns its length: 10 bytes plus reading and
// notation. A 4-byte reading with a 2-unit notation gives 1+1+4+1+4+1+6 = 18. The room is not
// checked, so the caller must provide it.
DWORD CCatInfoEdit::GetData(BYTE* out) const {
  BYTE* p = out;
  *p++ = m_byKind;
  *p++ = m_byYomiLen;
  memcpy(p, m_abyYomi, m_byYomiLen);
  p += m_byYomiLen;
  *p++ = m_byHyokiLen;
  for (int i = 0; i < m_byHyokiLen / 2; ++i) {
    Word2Byte_BE(m_wzHyoki[i], p);
    p += 2;
  }
  *p++ = m_byHinsi;
  memcpy(p, m_abyMask, 6);
  p += 6;
  return static_cast<DWORD>(p - out);
}

CCatInfoEdit& CCatInfoEdit::operator=(const CCatInfoEdit& other) {
  if (&other == this) return *this;
  m_byKind = other.m_byKind;
  m_byYomiLen = other.m_byYomiLen;
  memcpy(m_abyYomi, other.m_abyYomi, sizeof m_abyYomi);
  m_byHyokiLen = other.m_byHyokiLen;
  memcpy(m_wzHyoki, other.m_wzHyoki, sizeof m_wzHyoki);
  m_byHinsi = other.m_byHinsi;
  memcpy(m_abyMask, other.m_abyMask, sizeof m_abyMask);
  return *this;
}

// Masks are left out on purpose of the comparison: two entries that differ only there are equal
// and can be joined by Merge.
int CCatInfoEdit::Compare(const CCatInfoEdit& other) const {
  return (m_byKind == other.m_byKind && m_byYomiLen == other.m_byYomiLen &&
          memcmp(m_abyYomi, other.m_abyYomi, m_byYomiLen) == 0 &&
          m_byHyokiLen == other.m_byHyokiLen &&
          memcmp(m_wzHyoki, other.m_wzHyoki, m_byHyokiLen) == 0 && m_byHinsi == other.m_byHinsi)
             ? 1
             : 0;
}

// Joins the masks only and does not look at the other fields, so the caller must first know that
// both entries are equal under Compare.
int CCatInfoEdit::Merge(const CCatInfoEdit& other) {
  for (int k = 0; k < 6; ++k) m_abyMask[k] = static_cast<BYTE>(m_abyMask[k] | other.m_abyMask[k]);
  return 1;
}

// --- CCatInfo: buffer -----------------------------------------------------------

CCatInfo::CCatInfo()
    : m_dwCapacity(0), m_dwSysLen(0), m_dwUserLen(0), m_pBuf(nullptr), m_dwAlloc(0) {}

CCatInfo::~CCatInfo() { delete[] m_pBuf; }

// Allocates before it frees, so a failure leaves the old buffer and its contents in place. The new
// bytes start at zero, and a size of 0 still gets a one-byte buffer, which keeps m_pBuf non-null.
// With keep unset the contents are lost, though the two lengths are left for the caller to set.
int CCatInfo::Realloc(DWORD size, bool keep) {
  BYTE* buf = new (std::nothrow) BYTE[size == 0 ? 1 : size]();
  if (buf == nullptr) return 0;
  if (keep && m_pBuf != nullptr) {
    DWORD used = std::min(m_dwSysLen + m_dwUserLen, size);
    memcpy(buf, m_pBuf, used);
  }
  delete[] m_pBuf;
  m_pBuf = buf;
  m_dwAlloc = size;
  m_dwCapacity = size;
  return 1;
}

// Empties both parts. Size 0 also frees the buffer; any other size reuses the present one if it is
// large enough, and then its old bytes are not cleared.
int CCatInfo::Init(DWORD size) {
  m_dwSysLen = 0;
  m_dwUserLen = 0;
  if (size == 0) {
    delete[] m_pBuf;
    m_pBuf = nullptr;
    m_dwAlloc = 0;
    m_dwCapacity = 0;
    return 1;
  }
  if (size > m_dwCapacity || m_pBuf == nullptr) return Realloc(size, false);
  // ReplaceSys may have lowered the capacity to the bytes in use, so the full allocation is made
  // available again.
  m_dwCapacity = m_dwAlloc;
  return 1;
}

// Grows the buffer without losing its contents, unlike Init. A capacity of 0 means that nothing is
// stored, so starting afresh loses nothing.
int CCatInfo::Expand(DWORD size) {
  if (m_dwCapacity == 0) return Init(size);
  if (m_dwCapacity >= size) return 1;
  if (size < m_dwSysLen + m_dwUserLen) return 0;
  return Realloc(size, true);
}

// The size with the length prefix before each part. W_MB with a null target only measures. An
// empty part adds nothing here, not even a prefix.
DWORD CCatInfo::GetSize() const {
  DWORD size = 0;
  if (m_dwSysLen) size += m_dwSysLen + static_cast<DWORD>(W_MB(m_dwSysLen, nullptr));
  if (m_dwUserLen) size += m_dwUserLen + static_cast<DWORD>(W_MB(m_dwUserLen, nullptr));
  return size;
}

// Writes the parts asked for, each behind its length, in the order ReadParts expects. The buffer
// is not bounded here, so the caller must have made it large enough; size becomes non-zero only on
// success.
int CCatInfo::GetData(BYTE* buffer, DWORD& size, int parts) const {
  size = 0;
  if (buffer == nullptr) return 0;
  BYTE* p = buffer;
  if (parts & kCatPartSys) {
    int n = W_MB(m_dwSysLen, p);
    if (n == 0) return 0;
    p += n;
    if (m_dwSysLen) memcpy(p, m_pBuf, m_dwSysLen);
    p += m_dwSysLen;
  }
  if (parts & kCatPartUser) {
    int n = W_MB(m_dwUserLen, p);
    if (n == 0) return 0;
    p += n;
    if (m_dwUserLen) memcpy(p, m_pBuf + m_dwSysLen, m_dwUserLen);
    p += m_dwUserLen;
  }
  size = static_cast<DWORD>(p - buffer);
  return 1;
}

// Both lengths go to 0 first, so the object reads as empty after any failure. Everything is parsed
// before the buffer is replaced. The data must not lie in this object's own buffer, because
// Init(0) frees that before the bytes are copied.
int CCatInfo::SetData(const BYTE* data, DWORD avail, DWORD& size, int parts) {
  size = 0;
  m_dwSysLen = m_dwUserLen = 0;
  CByteReader r(data, avail);
  StoredParts in;
  if (!ReadParts(r, parts, in)) return Damaged();
  const WORD sysLen = in.sysLen, userLen = in.userLen;
  const BYTE* sys = in.sys;
  const BYTE* user = in.user;
  SysLayout sl;
  UserLayout ul;
  if (!ParseSys(sys, sysLen, sl) || !ParseUser(user, userLen, ul)) return Damaged();
  if (!Init(0) || !Realloc(static_cast<DWORD>(sysLen) + userLen, false)) {
    dSetLastError(DICERR_NO_MEMORY);
    return 0;
  }
  if (sysLen) memcpy(m_pBuf, sys, sysLen);
  if (userLen) memcpy(m_pBuf + sysLen, user, userLen);
  m_dwSysLen = sysLen;
  m_dwUserLen = userLen;
  size = static_cast<DWORD>(r.pos());
  return 1;
}

// Like SetData, but for pair entries with a one-byte notation length, which are rewritten entry by
// entry. Two empty parts answer 0 here, without an error being set. The lengths are stored last,
// so each early return leaves the object empty.
int CCatInfo::SetOldKyokiData(const BYTE* data, DWORD avail, DWORD& size, int parts) {
  size = 0;
  m_dwSysLen = m_dwUserLen = 0;
  CByteReader r(data, avail);
  StoredParts in;
  if (!ReadParts(r, parts, in)) return Damaged();
  const WORD sysLen = in.sysLen, userLen = in.userLen;
  const BYTE* sys = in.sys;
  const BYTE* user = in.user;
  if (sysLen == 0 && userLen == 0) return 0;
  SysLayout sl;
  if (!ParseSys(sys, sysLen, sl)) return Damaged();
  // Only the notation length can grow, by at most one byte an entry, and an old pair entry takes
  // at least 10 bytes; twice the old length is therefore ample for the user part.
  if (!Init(0) || !Realloc(static_cast<DWORD>(sysLen) + 2u * userLen, false)) {
    dSetLastError(DICERR_NO_MEMORY);
    return 0;
  }
  if (sysLen) memcpy(m_pBuf, sys, sysLen);
  BYTE* out = m_pBuf + sysLen;
  DWORD o = 0;
  if (userLen != 0) {
    // Pair entries kept their notation length in one byte; it becomes a
    // short number, everything else is copied as it is.
    CByteReader u(user, userLen);
    BYTE header = 0;
    u.ReadByte(header);
    out[o++] = header;
    if (header & kCatPairTable) {
      BYTE count = 0;
      if (!u.ReadByte(count)) return Damaged();
      out[o++] = count;
      for (BYTE e = 0; e < count; ++e) {
        WORD owner = 0, partner = 0;
        BYTE yomiLen = 0, hyokiLen = 0;
        u.ReadShortNumber(owner);
        u.ReadByte(yomiLen);
        const BYTE* yomi = u.Take(yomiLen);
        u.ReadByte(hyokiLen);
        const BYTE* hyoki = u.Take(hyokiLen);
        u.ReadShortNumber(partner);
        const BYTE* masks = u.Take(6);
        // Tested before anything is copied, since the pointers and lengths just read mean nothing
        // after a short read.
        if (!u.ok()) return Damaged();
        o += static_cast<DWORD>(W_MB(owner, out + o));
        out[o++] = yomiLen;
        memcpy(out + o, yomi, yomiLen);
        o += yomiLen;
        o += static_cast<DWORD>(W_MB(hyokiLen, out + o));
        memcpy(out + o, hyoki, hyokiLen);
        o += hyokiLen;
        o += static_cast<DWORD>(W_MB(partner, out + o));
        memcpy(out + o, masks, 6);
        o += 6;
      }
    }
    DWORD rest = static_cast<DWORD>(u.remaining());
    // A header that announces a learned table with no bytes behind it loses that bit, as ParseUser
    // would otherwise refuse the whole part.
    if ((header & kCatLearnTable) && rest == 0)
      out[0] = static_cast<BYTE>(header & ~kCatLearnTable);
    memcpy(out + o, u.Take(rest), rest);
    o += rest;
  }
  UserLayout ul;
  // The converted bytes go through the same parser as current data, so nothing is kept that later
  // walks could not follow.
  if (!ParseUser(out, o, ul)) {
    Init(0);
    return Damaged();
  }
  m_dwSysLen = sysLen;
  m_dwUserLen = o;
  size = static_cast<DWORD>(r.pos());
  return 1;
}

// Wraps a bare user part in the length prefix that SetOldKyokiData expects. Length 0 answers 1 and
// leaves the present contents alone. The error output is set only when the work buffer cannot be
// allocated, so a 0 answer with error 0 is possible, for example for damaged data.
int CCatInfo::SetOldData(const BYTE* data, DWORD length, DWORD& error) {
  error = 0;
  if (length == 0) return 1;
  if (data == nullptr || length > kMaxShortNumber) return Damaged();
  // Two spare bytes for the longest prefix a length up to kMaxShortNumber can need.
  BYTE* work = new (std::nothrow) BYTE[length + 2];
  if (work == nullptr) {
    error = DICERR_NO_MEMORY;
    dSetLastError(DICERR_NO_MEMORY);
    return 0;
  }
  int n = W_MB(length, work);
  memcpy(work + n, data, length);
  DWORD used = 0;
  int ok = SetOldKyokiData(work, length + static_cast<DWORD>(n), used, kCatPartUser);
  delete[] work;
  return ok;
}

// Takes over the other object's capacity as well as its contents, so room reserved for merging
// survives. With keepSystem 0 the system part is then reduced by CutSys, which also shrinks the
// capacity to the bytes in use. Copying an object to itself still makes that cut.
int CCatInfo::Copy(const CCatInfo& other, int keepSystem) {
  if (&other == this) return keepSystem || m_dwSysLen == 0 ? 1 : CutSys();
  DWORD used = other.m_dwSysLen + other.m_dwUserLen;
  if (!Init(0)) return 0;
  if (other.m_dwCapacity == 0 && used == 0) return 1;
  if (!Realloc(std::max(other.m_dwCapacity, used), false)) return 0;
  if (used) memcpy(m_pBuf, other.m_pBuf, used);
  m_dwSysLen = other.m_dwSysLen;
  m_dwUserLen = other.m_dwUserLen;
  if (!keepSystem && m_dwSysLen != 0) return CutSys();
  return 1;
}

// Steps the position past the number only when it was read, so after a 0 the caller still stands
// at the same place.
int CCatInfo::GetVariableData(const BYTE* data, DWORD avail, DWORD& position, WORD& value) {
  if (data == nullptr || position >= avail) return 0;
  int n = MB_W(data + position, avail - position, value);
  if (n == 0) return 0;
  position += static_cast<DWORD>(n);
  return 1;
}

// With a null buffer the position still advances, so the same sequence of calls can first measure
// and then write.
int CCatInfo::SetVariableData(BYTE* buffer, DWORD& position, DWORD value) {
  if (value > kMaxShortNumber) {
    position += 1;
    return 0;
  }
  position += static_cast<DWORD>(W_MB(value, buffer != nullptr ? buffer + position : nullptr));
  return 1;
}

// Returns the count byte plus all entries, so an empty table has size 1 and 0 can stand for "cut
// short or absent". It also serves as the check of the whole table.
DWORD CCatInfo::GetCatSize(const BYTE* table, DWORD avail, BYTE kind) {
  if (table == nullptr || avail == 0) return 0;
  BYTE count = table[0];
  DWORD pos = 1;
  for (BYTE e = 0; e < count; ++e) {
    DWORD size;
    if (kind == kCatPairTable) {
      PairView v;
      if (!ParsePair(table + pos, avail - pos, 3, v)) return 0;
      size = v.size;
    } else if (kind == kCatLearnTable) {
      LearnView v;
      if (!ParseLearn(table + pos, avail - pos, v)) return 0;
      size = v.size;
    } else {
      if (avail - pos < 2) return 0;
      // Entries of other kinds carry the length of their remainder in the second byte: a value of
      // 3 there makes an entry of 5 bytes.
      size = 2u + table[pos + 1];
      if (size > avail - pos) return 0;
    }
    pos += size;
  }
  return pos;
}

// Gives the buffer offset of a table's count byte, or of the place where the table would be
// inserted. With a system part of 10 bytes and a pair table of 20, the pair table is at 11 and the
// learned one at 10 + 21 = 31.
int CCatInfo::GetCatTblPos(BYTE kind, DWORD& position) const {
  if (m_dwUserLen == 0) {
    // There is no header yet; the offset leaves one byte for the header that the caller writes
    // before inserting.
    position = m_dwSysLen + 1;
    return 1;
  }
  UserLayout l;
  if (!ParseUser(m_pBuf + m_dwSysLen, m_dwUserLen, l)) return 0;
  if (m_dwSysLen + 1 + l.pairSize + l.learnSize > kCatTableEndMax) return 0;
  position = m_dwSysLen + (kind == kCatPairTable ? 1 : l.learnPos);
  return 1;
}

// The counterpart of GetCatTblPos for a packet, which also reports the table's size. A missing
// table is no error: the answer is 1 with size 0, so callers must test the size too.
int CCatInfo::GetAddCatPos(const tagCATGET* packet, BYTE kind, DWORD& size, DWORD& start) {
  size = 0;
  start = 0;
  if (packet == nullptr || packet->pData == nullptr) return 0;
  // Added in 64 bits, since two large lengths could wrap in 32 bits and pass the test against
  // dwSize.
  ULONGLONG used = static_cast<ULONGLONG>(packet->dwSysLen) + packet->dwUserLen;
  if (used > packet->dwSize) return 0;
  start = packet->dwSysLen + 1;
  if (packet->dwUserLen == 0) return 1;
  UserLayout l;
  if (!ParseUser(packet->pData + packet->dwSysLen, packet->dwUserLen, l)) return 0;
  if (packet->dwSysLen + 1 + l.pairSize + l.learnSize > kCatTableEndMax) return 0;
  if (kind == kCatPairTable) {
    size = (l.header & kCatPairTable) ? l.pairSize : 0;
  } else {
    start = packet->dwSysLen + l.learnPos;
    size = (l.header & kCatLearnTable) ? l.learnSize : 0;
  }
  return 1;
}

// Opens a gap in the user part and fills it. The caller must have checked that n more bytes fit,
// that the offset lies in the user part or at its end, and that the bytes do not come from the
// buffer being shifted. Counts and header bits are left to the caller.
void CCatInfo::InsertBytes(DWORD at, const BYTE* bytes, DWORD n) {
  DWORD end = m_dwSysLen + m_dwUserLen;
  memmove(m_pBuf + at + n, m_pBuf + at, end - at);
  memcpy(m_pBuf + at, bytes, n);
  m_dwUserLen += n;
}

// Closes the gap and shortens the user part; the caller corrects the table's count or header bit.
// Offsets behind the removed bytes are no longer valid.
void CCatInfo::RemoveBytes(DWORD at, DWORD n) {
  DWORD end = m_dwSysLen + m_dwUserLen;
  memmove(m_pBuf + at, m_pBuf + at + n, end - at - n);
  m_dwUserLen -= n;
}

// Exchanges the system part and moves the user part to fit behind it. The new bytes must not lie
// in m_pBuf, which is freed or shifted before they are copied. On failure nothing has changed.
int CCatInfo::ReplaceSys(const BYTE* sys, DWORD length) {
  if (length + m_dwUserLen > m_dwAlloc) {
    BYTE* buf = new (std::nothrow) BYTE[length + m_dwUserLen]();
    if (buf == nullptr) return 0;
    memcpy(buf + length, m_pBuf + m_dwSysLen, m_dwUserLen);
    delete[] m_pBuf;
    m_pBuf = buf;
    m_dwAlloc = length + m_dwUserLen;
  } else {
    // The user part has to move before the new system part is written, or a longer one would
    // overwrite its beginning.
    memmove(m_pBuf + length, m_pBuf + m_dwSysLen, m_dwUserLen);
  }
  if (length) memcpy(m_pBuf, sys, length);
  m_dwSysLen = length;
  // Capacity shrinks to the bytes in use, so a caller that wants to insert afterwards must restore
  // it, as the merge with another CCatInfo does.
  m_dwCapacity = m_dwSysLen + m_dwUserLen;
  return 1;
}

// --- For the analyser ------------------------------------------------------------

DWORD CCatInfo::AdjustUserKyokiData(BYTE* out) const {
  if (m_dwUserLen == 0 || out == nullptr) return 0;
  const BYTE* user = m_pBuf + m_dwSysLen;
  UserLayout l;
  if (!ParseUser(user, m_dwUserLen, l)) return 0;
  // Starts with the learned bit alone; the pair bit is added only if at least one pair is kept.
  out[0] = static_cast<BYTE>(l.header & kCatLearnTable);
  DWORD o = 1;
  if (l.header & kCatPairTable) {
    // Pairs that name numbers or notations a conforming word cannot have
    // are not handed to the analyser.
    DWORD countAt = o++;
    BYTE kept = 0;
    DWORD pos = l.pairPos + 1;
    for (BYTE e = 0; e < user[l.pairPos]; ++e) {
      PairView v;
      ParsePair(user + pos, m_dwUserLen - pos, 3, v);
      if (v.owner <= kHinsiCount && v.hyokiBytes <= kCatHyokiBytesMax && v.partner <= kHinsiCount) {
        memcpy(out + o, user + pos, v.size);
        o += v.size;
        ++kept;
      }
      pos += v.size;
    }
    if (kept != 0) {
      out[0] |= kCatPairTable;
      out[countAt] = kept;
    } else {
      // No pair was kept, so the reserved count byte is given back and the learned table follows
      // the header directly.
      o = countAt;
    }
  }
  if (l.header & kCatLearnTable) {
    memcpy(out + o, user + l.learnPos, l.learnSize);
    o += l.learnSize;
  }
  // A lone header byte carries no information and is reported as an empty part.
  return o == 1 ? 0 : o;
}

// Fills the packet as far as it has room: both parts, else the system part alone, else nothing and
// 0. An answer of 1 with dwUserLen 0 can thus mean that the user part did not fit. The user part
// handed out is the filtered one, so it may be shorter than what is stored.
int CCatInfo::GetInfo(tagCATGET* packet) const {
  if (packet == nullptr) return 0;
  packet->dwSysLen = m_dwSysLen;
  packet->dwUserLen = m_dwUserLen;
  if (m_dwSysLen == 0 && m_dwUserLen == 0) return 0;
  // One extra byte keeps the allocation non-empty when there is only a system part.
  BYTE* adjusted = new (std::nothrow) BYTE[m_dwUserLen + 1];
  if (adjusted == nullptr) {
    packet->dwSysLen = packet->dwUserLen = 0;
    dSetLastError(DICERR_NO_MEMORY);
    return 0;
  }
  DWORD adjLen = AdjustUserKyokiData(adjusted);
  int ok = 1;
  if (packet->pData != nullptr && static_cast<ULONGLONG>(m_dwSysLen) + adjLen <= packet->dwSize) {
    if (m_dwSysLen) memcpy(packet->pData, m_pBuf, m_dwSysLen);
    if (adjLen) memcpy(packet->pData + m_dwSysLen, adjusted, adjLen);
    packet->dwUserLen = adjLen;
  } else if (packet->pData != nullptr && m_dwSysLen <= packet->dwSize) {
    if (m_dwSysLen) memcpy(packet->pData, m_pBuf, m_dwSysLen);
    packet->dwUserLen = 0;
  } else {
    packet->dwSysLen = packet->dwUserLen = 0;
    ok = 0;
  }
  delete[] adjusted;
  return ok;
}

// --- User pairs ----------------------------------------------------------------

int CCatInfo::CnvUtCatToCatGet(tagCATGET* packet, const tagTANGO* owner, const tagTANGO* partner,
                               const BYTE* ownerMask, const BYTE* partnerMask) {
  if (packet == nullptr || packet->pData == nullptr || owner == nullptr || partner == nullptr ||
      partner->pYomi == nullptr || partner->pwzHyoki == nullptr || ownerMask == nullptr ||
      partnerMask == nullptr) {
    return 0;
  }
  // Measured to one past the limit, so that a text that is too long is seen as such and refused,
  // not cut.
  DWORD yomiLen = YomiLen(partner->pYomi, kCatYomiMax + 1);
  DWORD units = quibtext::UnitLength(partner->pwzHyoki, kCatHyokiBytesMax / 2 + 1);
  if (yomiLen == 0 || yomiLen > kCatYomiMax || units == 0 || 2 * units > kCatHyokiBytesMax)
    return 0;
  // Builds a user part with a single pair. A 4-byte reading and a 2-unit notation give
  // 1+1+1+1+4+1+4+1+6 = 20 bytes when each short number takes one byte. Of the owner only its
  // number is stored, not its texts.
  CByteWriter w(packet->pData, packet->dwSize);
  w.WriteByte(kCatPairTable);
  w.WriteByte(1);
  w.WriteShortNumber(owner->dwHinsi);
  w.WriteByte(static_cast<BYTE>(yomiLen));
  w.WriteBytes(partner->pYomi, yomiLen);
  w.WriteShortNumber(2 * units);
  for (DWORD i = 0; i < units; ++i) w.WriteWordBE(partner->pwzHyoki[i]);
  w.WriteShortNumber(partner->dwHinsi);
  w.WriteBytes(ownerMask, 3);
  w.WriteBytes(partnerMask, 3);
  // One test covers all the writes; the packet's lengths are set only after it, so a packet that
  // is too small keeps its old lengths although its bytes may have been written.
  if (!w.ok()) return 0;
  packet->dwSysLen = 0;
  packet->dwUserLen = static_cast<DWORD>(w.pos());
  return 1;
}

// Works as a cursor: start with index 0 and call again until the answer is 0. With owners 5, 7, 5
// and a key numbered 5, the first call yields entry 0 and sets index to 1, the second skips entry
// 1, yields entry 2 and sets 3, and the third answers 0. The partner's buffers need room for the
// longest reading and notation, each with a terminating zero.
int CCatInfo::CnvCatGetToUtCat(const tagCATGET* packet, DWORD& index, const tagTANGO* key,
                               tagTANGO* partner, BYTE* keyMask, BYTE* partnerMask, int oldForm) {
  if (packet == nullptr || packet->pData == nullptr || key == nullptr || partner == nullptr ||
      partner->pYomi == nullptr || partner->pwzHyoki == nullptr) {
    return 0;
  }
  if (static_cast<ULONGLONG>(packet->dwSysLen) + packet->dwUserLen > packet->dwSize) return 0;
  const BYTE* user = packet->pData + packet->dwSysLen;
  DWORD len = packet->dwUserLen;
  if (len < 2 || !(user[0] & kCatPairTable)) return 0;
  BYTE count = user[1];
  if (count == 0 || index >= count || index >= 256) return 0;
  int maskLen = oldForm ? 2 : 3;
  DWORD pos = 2;
  for (DWORD e = 0; e < count; ++e) {
    PairView v;
    // Entries have no index table, so those before the wanted one must be parsed just to learn
    // their size.
    if (!ParsePair(user + pos, len - pos, maskLen, v)) return 0;
    pos += v.size;
    if (e < index) continue;
    // Moved on before the owner is tested, so that neither a foreign entry nor a refused one is
    // met again in the next call.
    index = e + 1;
    if (v.owner != key->dwHinsi) continue;
    if (v.yomiLen == 0 || v.yomiLen > kCatYomiMax || (v.hyokiBytes & 1) || v.hyokiBytes < 2 ||
        v.hyokiBytes > kCatHyokiBytesMax) {
      return 0;
    }
    memcpy(partner->pYomi, v.yomi, v.yomiLen);
    partner->pYomi[v.yomiLen] = 0;
    for (int i = 0; i < v.hyokiBytes / 2; ++i) {
      partner->pwzHyoki[i] = static_cast<WCHAR>(Byte2Word_BE(v.hyoki + 2 * i));
    }
    partner->pwzHyoki[v.hyokiBytes / 2] = 0;
    partner->dwHinsi = v.partner;
    for (int k = 0; k < 3; ++k) {
      // The older form has two bytes a mask; the third byte is then given as 0, so callers always
      // get three.
      if (keyMask) keyMask[k] = k < maskLen ? v.masks[k] : 0;
      if (partnerMask) partnerMask[k] = k < maskLen ? v.masks[maskLen + k] : 0;
    }
    return 1;
  }
  return 0;
}

// Puts two words in an order that does not depend on how they were passed, so a pair has one key
// word. Answers 1 only when it swapped them; 0 covers equal words and null input too. The swap
// exchanges the structures themselves, and the masks follow only if both were given.
int CCatInfo::GetKeyTango(tagTANGO* first, tagTANGO* second, BYTE* firstMask, BYTE* secondMask) {
  if (first == nullptr || second == nullptr || first->pYomi == nullptr ||
      second->pYomi == nullptr || first->pwzHyoki == nullptr || second->pwzHyoki == nullptr) {
    return 0;
  }
  // The first difference decides: in the readings, else the notations,
  // else the part-of-speech numbers.
  ULONGLONG x = 0, y = 0;
  bool differ = false;
  for (DWORD i = 0; !differ; ++i) {
    x = first->pYomi[i];
    y = second->pYomi[i];
    if (x != y) differ = true;
    if (x == 0) break;
  }
  for (DWORD i = 0; !differ; ++i) {
    x = first->pwzHyoki[i];
    y = second->pwzHyoki[i];
    if (x != y) differ = true;
    if (x == 0) break;
  }
  if (!differ) {
    x = first->dwHinsi;
    y = second->dwHinsi;
    if (x == y) return 0;
  }
  ULONGLONG diff = x > y ? x - y : y - x;
  // For an even difference the smaller value goes first, for an odd one the larger. So 5 and 3 are
  // swapped to 3, 5, while 4 and 5 become 5, 4; passing either pair the other way round gives the
  // same result.
  bool swap = (x > y && diff % 2 == 0) || (x < y && diff % 2 == 1);
  if (!swap) return 0;
  std::swap(*first, *second);
  if (firstMask && secondMask) {
    for (int k = 0; k < 3; ++k) std::swap(firstMask[k], secondMask[k]);
  }
  return 1;
}

// Removes the first pair with the same owner number and the partner's number, reading and
// notation. The two mask arguments are not looked at. Answers 0 when there is no such pair.
int CCatInfo::Delete(const tagTANGO* owner, const tagTANGO* partner, const BYTE*, const BYTE*) {
  if (owner == nullptr || partner == nullptr || partner->pYomi == nullptr ||
      partner->pwzHyoki == nullptr || m_dwUserLen == 0) {
    return 0;
  }
  BYTE* user = m_pBuf + m_dwSysLen;
  UserLayout l;
  if (!ParseUser(user, m_dwUserLen, l) || !(l.header & kCatPairTable)) return 0;
  DWORD yomiLen = YomiLen(partner->pYomi, kCatYomiMax + 1);
  DWORD units = quibtext::UnitLength(partner->pwzHyoki, kCatHyokiBytesMax / 2 + 1);
  DWORD pos = l.pairPos + 1;
  for (BYTE e = 0; e < user[l.pairPos]; ++e) {
    PairView v;
    ParsePair(user + pos, m_dwUserLen - pos, 3, v);
    if (v.owner == owner->dwHinsi && v.partner == partner->dwHinsi && v.yomiLen == yomiLen &&
        memcmp(v.yomi, partner->pYomi, yomiLen) == 0 &&
        SameHyoki(v.hyoki, v.hyokiBytes, partner->pwzHyoki, units)) {
      if (user[l.pairPos] == 1) {
        // The last pair goes with its table.
        RemoveBytes(m_dwSysLen + l.pairPos, l.pairSize);
        user[0] = static_cast<BYTE>(user[0] & ~kCatPairTable);
        // A header without tables is dropped as well, so that a length of 0 is what marks an empty
        // user part.
        if (!(user[0] & (kCatPairTable | kCatLearnTable))) m_dwUserLen = 0;
      } else {
        RemoveBytes(m_dwSysLen + pos, v.size);
        --user[l.pairPos];
      }
      return 1;
    }
    pos += v.size;
  }
  return 0;
}

// --- Merging -----------------------------------------------------------------------

int CCatInfo::Merge(const tagCATGET* packet, BYTE kind, int replaceMasks) {
  // Adds a packet's table of one kind to the user part. An answer of 1 does not prove that
  // anything was added: an empty packet, a missing table and a lack of room all give 1 with the
  // contents unchanged.
  if (packet == nullptr || packet->dwUserLen == 0) return 1;
  if (m_pBuf == nullptr || packet->pData == nullptr) {
    dSetLastError(DICERR_NONE);
    return 0;
  }
  DWORD size = 0, start = 0;
  if (!GetAddCatPos(packet, kind, size, start)) return 0;
  if (size == 0) return 1;
  // Counts the packet's table at full size, before duplicates are dropped, so the check errs on
  // the side of refusing. The extra 4 leaves space for a header byte that may have to be added.
  DWORD total = m_dwUserLen + size + m_dwSysLen;
  if (total > kCatPacketMergeMax || total + 4 >= m_dwCapacity) return 1;
  DWORD pos = 0;
  // Must come before the header byte is written below, because an empty user part is handled as a
  // case of its own there.
  if (!GetCatTblPos(kind, pos)) return 0;
  const BYTE* table = packet->pData + start;

  if (m_dwUserLen == 0) {
    m_pBuf[m_dwSysLen] = 0;
    m_dwUserLen = 1;
  } else if (m_pBuf[m_dwSysLen] & kind) {
    // Entries already here are not added again (pair entries may take the
    // packet's masks); the rest go to the front of the table.
    BYTE count = m_pBuf[pos];
    BYTE pcount = table[0];
    DWORD mine = GetCatSize(m_pBuf + pos, m_dwSysLen + m_dwUserLen - pos, kind);
    if (mine == 0) return 0;
    // The packet's table size is enough for any selection of its entries. They are collected
    // first, so the table being searched does not shift during the comparison.
    BYTE* fresh = new (std::nothrow) BYTE[size];
    if (fresh == nullptr) {
      dSetLastError(DICERR_NO_MEMORY);
      return 0;
    }
    DWORD freshLen = 0;
    int freshCount = 0;
    DWORD ppos = 1;
    for (BYTE e = 0; e < pcount; ++e) {
      PairView pp;
      LearnView pl;
      DWORD psize;
      if (kind == kCatPairTable) {
        ParsePair(table + ppos, size - ppos, 3, pp);
        psize = pp.size;
      } else {
        ParseLearn(table + ppos, size - ppos, pl);
        psize = pl.size;
      }
      bool same = false;
      DWORD mpos = pos + 1;
      for (BYTE k = 0; k < count && !same; ++k) {
        if (kind == kCatPairTable) {
          PairView mp;
          ParsePair(m_pBuf + mpos, pos + mine - mpos, 3, mp);
          // Kind and masks play no part in whether entries are the same; numbers, reading and
          // notation decide. Lengths are compared before each memcmp so that it stays within both
          // entries.
          same = mp.owner == pp.owner && mp.partner == pp.partner && mp.yomiLen == pp.yomiLen &&
                 memcmp(mp.yomi, pp.yomi, pp.yomiLen) == 0 && mp.hyokiBytes == pp.hyokiBytes &&
                 memcmp(mp.hyoki, pp.hyoki, pp.hyokiBytes) == 0;
          if (same && replaceMasks) memcpy(const_cast<BYTE*>(mp.masks), pp.masks, 6);
          mpos += mp.size;
        } else {
          LearnView ml;
          ParseLearn(m_pBuf + mpos, pos + mine - mpos, ml);
          same = ml.hinsi == pl.hinsi && ml.yomiLen == pl.yomiLen &&
                 memcmp(ml.yomi, pl.yomi, pl.yomiLen) == 0 && ml.hyokiBytes == pl.hyokiBytes &&
                 memcmp(ml.hyoki, pl.hyoki, pl.hyokiBytes) == 0;
          mpos += ml.size;
        }
      }
      if (!same) {
        memcpy(fresh + freshLen, table + ppos, psize);
        freshLen += psize;
        ++freshCount;
      }
      ppos += psize;
    }
    int result = 1;
    // When all packet entries are new the limit applies to the sum of both counts; when some were
    // duplicates, only the new ones count. If none is new there is nothing to insert and the
    // answer stays 1.
    if (freshCount == pcount) {
      if (pcount == 0 || count + pcount > kCatTableMax) {
        dSetLastError(DICERR_NONE);
        result = 0;
      }
    } else if (freshCount != 0 && count + freshCount > kCatTableMax) {
      result = 0;
    }
    if (result && freshCount != 0) {
      // The front of the table is where new entries belong, since DeleteOldCat treats the end as
      // the oldest.
      InsertBytes(pos + 1, fresh, freshLen);
      m_pBuf[pos] = static_cast<BYTE>(count + freshCount);
    }
    delete[] fresh;
    return result;
  }
  // The table is not here yet and is inserted whole, count byte included. Its position keeps the
  // pair table ahead of the learned one, the order ParseUser relies on.
  InsertBytes(pos, table, size);
  m_pBuf[m_dwSysLen] = static_cast<BYTE>(m_pBuf[m_dwSysLen] | kind);
  return 1;
}

// Goes through GetInfo, so only the filtered pairs of the other object come in, and only what fits
// the work buffer. With takeSystem set, a non-empty system part of the other replaces this one
// outright; nothing is combined as in MergeSys. Masks of pairs already here stay as they are.
int CCatInfo::Merge(const CCatInfo& other, BYTE kind, int takeSystem) {
  if (&other == this) return 1;
  BYTE work[kCatAddMax];
  tagCATGET packet = {work, sizeof work, 0, 0};
  if (!other.GetInfo(&packet)) return 1;
  DWORD total = m_dwSysLen + m_dwUserLen + packet.dwSysLen + packet.dwUserLen;
  if (total > m_dwCapacity) {
    // When even the largest merge size cannot hold everything, this object's user part is given up
    // in favour of the incoming data.
    if (total > kCatMergeMax && takeSystem) m_dwUserLen = 0;
    if (!Expand(kCatMergeMax)) return 0;
  }
  if (takeSystem && packet.dwSysLen != 0 && packet.dwSysLen + m_dwUserLen <= m_dwAlloc) {
    // ReplaceSys sets the capacity to the bytes in use, and the packet merge would then find no
    // room. The condition above rules out a new allocation, so the saved capacity is still backed
    // by the buffer.
    DWORD capacity = m_dwCapacity;
    if (!ReplaceSys(work, packet.dwSysLen)) return 0;
    m_dwCapacity = std::max(capacity, m_dwSysLen + m_dwUserLen);
  }
  return Merge(&packet, kind, 0);
}

// Rebuilds this system part from two sources, otherFirst choosing which one leads. The first
// supplies all its fields and the trailing bytes; the second only adds elements with new keys to
// fields 10 and 11. Lack of memory or space answers 1 and leaves the part as it was.
int CCatInfo::MergeSys(const CCatInfo& other, int otherFirst, BYTE) {
  if (&other == this) return 1;
  if (m_dwSysLen + m_dwUserLen + other.m_dwSysLen > m_dwCapacity) {
    if (!Expand(kCatMergeMax)) return 1;
  }
  if (m_dwSysLen == 0 && other.m_dwSysLen == 0) return 1;
  // This system part is rebuilt; work on a copy of it.
  BYTE* mine = new (std::nothrow) BYTE[m_dwSysLen + 1];
  if (mine == nullptr) return 1;
  if (m_dwSysLen) memcpy(mine, m_pBuf, m_dwSysLen);
  SysLayout a, b;
  const BYTE* firstBytes = otherFirst ? other.m_pBuf : mine;
  DWORD firstLen = otherFirst ? other.m_dwSysLen : m_dwSysLen;
  const BYTE* secondBytes = otherFirst ? mine : other.m_pBuf;
  DWORD secondLen = otherFirst ? m_dwSysLen : other.m_dwSysLen;
  if (!ParseSys(firstBytes, firstLen, a) || !ParseSys(secondBytes, secondLen, b)) {
    delete[] mine;
    return Damaged();
  }
  // The fields of the first source, and the word's own fields in which the
  // second has elements of keys the first lacks.
  WORD mask = a.mask;
  DWORD fresh[16] = {};
  for (int i = 0; i < 16; ++i) {
    // Other fields that only the second source has are not carried over.
    if (!(kSysKind2Mask & FieldBit(i)) || !(b.mask & FieldBit(i))) continue;
    for (DWORD k = 0; k < b.count[i]; ++k) {
      if (!HasKey(a, i, b.elems[i] + k * kSysElemSize[i])) ++fresh[i];
    }
    if (fresh[i]) mask = static_cast<WORD>(mask | FieldBit(i));
  }
  DWORD estimate = 2 + a.trailLen;
  for (int i = 0; i < 16; ++i) {
    if (!(mask & FieldBit(i))) continue;
    // Two bytes stand for a fixed field or for the longest count, so the estimate is never below
    // the real size. Fields present but not merged have fresh 0.
    estimate += 2 + (a.count[i] + fresh[i]) * kSysElemSize[i];
  }
  if (estimate + m_dwUserLen > kCatSysMergeMax) {
    delete[] mine;
    return 1;
  }
  BYTE built[kCatSysMergeMax + 1];
  CByteWriter w(built, sizeof built);
  w.WriteWordBE(mask);
  for (int i = 0; i < 16; ++i) {
    if (!(mask & FieldBit(i))) continue;
    if (kSysElemSize[i] == 0 || !(kSysKind2Mask & FieldBit(i))) {
      w.WriteBytes(a.field[i], a.fieldLen[i]);
      continue;
    }
    // If the first source has keys A and B in field 10 and the second has B and C, the count is 2
    // + 1 = 3 and 24 element bytes follow. The loop below must use the same key test as the
    // counting pass, or count and elements would disagree.
    w.WriteShortNumber(a.count[i] + fresh[i]);
    w.WriteBytes(a.elems[i], a.count[i] * kSysElemSize[i]);
    for (DWORD k = 0; k < b.count[i]; ++k) {
      const BYTE* elem = b.elems[i] + k * kSysElemSize[i];
      if (!HasKey(a, i, elem)) w.WriteBytes(elem, kSysElemSize[i]);
    }
  }
  w.WriteBytes(a.trail, a.trailLen);
  delete[] mine;
  if (!w.ok() || w.pos() + m_dwUserLen > kCatSysMergeMax) return 0;
  return ReplaceSys(built, static_cast<DWORD>(w.pos()));
}

// Replaces the contents by a packet. Mode 0 takes both parts, both table bits together take the
// whole user part, and a single bit takes just that table under a new header. In the last two
// cases the system part ends up empty, because Init clears it.
int CCatInfo::SetInfo(const tagCATGET* packet, BYTE mode) {
  if (packet == nullptr) return 0;
  if (mode != 0 && mode != kCatPairTable && mode != kCatLearnTable &&
      mode != (kCatPairTable | kCatLearnTable)) {
    dSetLastError(DICERR_NONE);
    return 0;
  }
  ULONGLONG used = static_cast<ULONGLONG>(packet->dwSysLen) + packet->dwUserLen;
  if (used > packet->dwSize || (used != 0 && packet->pData == nullptr)) return 0;
  const BYTE* data = packet->pData;
  if (mode == 0) {
    if (!Init(static_cast<DWORD>(used))) return 0;
    if (used) memcpy(m_pBuf, data, static_cast<size_t>(used));
    m_dwSysLen = packet->dwSysLen;
    m_dwUserLen = packet->dwUserLen;
    return 1;
  }
  if (mode == (kCatPairTable | kCatLearnTable)) {
    if (!Init(packet->dwUserLen)) return 0;
    if (packet->dwUserLen) memcpy(m_pBuf, data + packet->dwSysLen, packet->dwUserLen);
    m_dwUserLen = packet->dwUserLen;
    return 1;
  }
  DWORD size = 0, start = 0;
  if (!GetAddCatPos(packet, mode, size, start)) return 0;
  // One byte more than the table, for the header. If the packet lacks the table, the object is
  // left empty with answer 1.
  if (!Init(size + 1)) return 0;
  if (size == 0) return 1;
  m_pBuf[0] = mode;
  memcpy(m_pBuf + 1, data + start, size);
  m_dwUserLen = size + 1;
  return 1;
}

// Reduces the system part to fields 10 and 11 and the trailing bytes. If none of them exists the
// part becomes empty. The trailing bytes alone still need a mask word, here 0, because ParseSys
// reads one first.
int CCatInfo::CutSys() {
  if (m_dwSysLen == 0) return 1;
  SysLayout s;
  if (!ParseSys(m_pBuf, m_dwSysLen, s)) return Damaged();
  WORD mask = static_cast<WORD>(s.mask & kSysKind2Mask);
  BYTE built[kCatSysMergeMax + 1];
  CByteWriter w(built, sizeof built);
  if (mask != 0 || s.trailLen != 0) {
    w.WriteWordBE(mask);
    for (int i = 0; i < 16; ++i) {
      if (mask & FieldBit(i)) w.WriteBytes(s.field[i], s.fieldLen[i]);
    }
    w.WriteBytes(s.trail, s.trailLen);
  }
  if (!w.ok() || w.pos() + m_dwUserLen > kCatSysMergeMax) return 0;
  return ReplaceSys(built, static_cast<DWORD>(w.pos()));
}

// Clears the mask bits of a direction that was not asked for. For the one-byte mask 0xA5 and
// direction 0x80 the filter is 0xF0 and leaves 0xA0; with wordSide set the halves trade places and
// 0x05 is left. Both bits together keep the mask unchanged and neither clears it. Other lengths
// than 1, 3 and 6 are left alone.
void CCatInfo::CutDirSub(BYTE* mask, DWORD length, BYTE direction, int wordSide) {
  static const BYTE kFirst1[] = {0xF0}, kSecond1[] = {0x0F};
  static const BYTE kFirst3[] = {0x00, 0x07, 0x0F}, kSecond3[] = {0xFF, 0xF8, 0xFF};
  static const BYTE kFirst6[] = {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00};
  static const BYTE kSecond6[] = {0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF};
  const BYTE* first;
  const BYTE* second;
  switch (length) {
    case 1:
      first = kFirst1;
      second = kSecond1;
      break;
    case 3:
      first = kFirst3;
      second = kSecond3;
      break;
    case 6:
      first = kFirst6;
      second = kSecond6;
      break;
    default:
      return;
  }
  bool useFirst = (direction & (wordSide ? 0x40 : 0x80)) != 0;
  bool useSecond = (direction & (wordSide ? 0x80 : 0x40)) != 0;
  for (DWORD k = 0; k < length; ++k) {
    BYTE filter = static_cast<BYTE>((useFirst ? first[k] : 0) | (useSecond ? second[k] : 0));
    mask[k] = static_cast<BYTE>(mask[k] & filter);
  }
}

// Applies the filter to every mask in both parts. It works in place, because only mask bits change
// and no size or position does. Entries whose masks become zero stay in their tables. Direction
// 255 means no filtering.
int CCatInfo::CutDir(BYTE direction) {
  if (direction == 255) return 1;
  if (m_dwSysLen != 0) {
    SysLayout s;
    if (!ParseSys(m_pBuf, m_dwSysLen, s)) return Damaged();
    for (int i = 0; i < 16; ++i) {
      if (!(s.mask & FieldBit(i)) || kSysElemSize[i] <= 2) continue;
      BYTE* elems = m_pBuf + (s.elems[i] - m_pBuf);
      for (DWORD k = 0; k < s.count[i]; ++k) {
        // The two key bytes are skipped, so element sizes 3, 5 and 8 give masks of 1, 3 and 6
        // bytes, the lengths CutDirSub knows. Fields 10 and 11 are read from the word's side, as
        // are the user entries below.
        CutDirSub(elems + k * kSysElemSize[i] + 2, kSysElemSize[i] - 2u, direction,
                  (kSysKind2Mask & FieldBit(i)) ? 1 : 0);
      }
    }
  }
  if (m_dwUserLen != 0) {
    BYTE* user = m_pBuf + m_dwSysLen;
    UserLayout l;
    if (!ParseUser(user, m_dwUserLen, l)) return Damaged();
    if (l.header & kCatPairTable) {
      DWORD pos = l.pairPos + 1;
      for (BYTE e = 0; e < user[l.pairPos]; ++e) {
        PairView v;
        ParsePair(user + pos, m_dwUserLen - pos, 3, v);
        CutDirSub(user + (v.masks - user), 6, direction, 1);
        pos += v.size;
      }
    }
    if (l.header & kCatLearnTable) {
      DWORD pos = l.learnPos + 1;
      for (BYTE e = 0; e < user[l.learnPos]; ++e) {
        LearnView v;
        ParseLearn(user + pos, m_dwUserLen - pos, v);
        CutDirSub(user + (v.masks - user), 6, direction, 1);
        pos += v.size;
      }
    }
  }
  return 1;
}

// Drops the system part completely, trailing bytes included, where CutSys would keep some of it.
// The freed bytes stay available as capacity.
int CCatInfo::DeleteSysKyoki() {
  if (m_dwSysLen == 0) return 1;
  memmove(m_pBuf, m_pBuf + m_dwSysLen, m_dwUserLen);
  m_dwSysLen = 0;
  return 1;
}

// Needs a common bit in the first four bytes. The top bit of byte 3 must then be set in both or in
// neither; when it is set in both, bytes 4 or 5 must share a bit as well. Both arrays need six
// bytes if that bit can be set.
int CCatInfo::CompareCatHinsi(const BYTE* a, const BYTE* b) {
  bool shared = false;
  for (int k = 0; k < 4; ++k) shared = shared || (a[k] & b[k]) != 0;
  if (!shared) return 0;
  if (a[3] & 0x80) {
    if (!(b[3] & 0x80)) return 0;
    return ((a[4] & b[4]) || (a[5] & b[5])) ? 1 : 0;
  }
  return (b[3] & 0x80) ? 0 : 1;
}

// --- Learning ---------------------------------------------------------------------

bool CCatInfo::LearnTable(DWORD& pos) const {
  // Answers whether a learned table exists and can be walked, and gives the offset of its count
  // byte. False therefore also covers a user part that fails to parse.
  if (m_dwUserLen == 0 || !(m_pBuf[m_dwSysLen] & kCatLearnTable)) return false;
  return GetCatTblPos(kCatLearnTable, pos) != 0;
}

// Makes an entry from an analysed word. Answers 0 for an empty or oversized reading or notation,
// since an entry's length bytes and arrays could not hold it.
int CCatInfo::BuildLearnEntry(const tagGAKTGT* target, const tagGAKINF* info, BYTE kind,
                              CCatInfoEdit& entry) const {
  entry.Init();
  if (target == nullptr || info == nullptr || target->dwFuzoLen > target->dwYomiLen) return 0;
  // The last dwFuzoLen bytes of the reading are left out: of 6 bytes with 2 of them trailing, the
  // first 4 are learned. The test above keeps this subtraction from wrapping.
  DWORD yomiLen = target->dwYomiLen - target->dwFuzoLen;
  DWORD units = quibtext::UnitLength(target->wzHyoki, kCatHyokiBytesMax / 2 + 1);
  if (yomiLen == 0 || yomiLen > kCatYomiMax || units == 0 || 2 * units > kCatHyokiBytesMax) {
    return 0;
  }
  entry.m_byKind = kind;
  entry.m_byYomiLen = static_cast<BYTE>(yomiLen);
  memcpy(entry.m_abyYomi, target->abyYomi, yomiLen);
  entry.m_byHyokiLen = static_cast<BYTE>(2 * units);
  memcpy(entry.m_wzHyoki, target->wzHyoki, units * sizeof(WCHAR));
  entry.m_byHinsi = static_cast<BYTE>(AnalysisNumber(target->abyHinsi));
  MasksFromInfo(info, entry.m_abyMask);
  return 1;
}

// The buffer offset of the learned entry with the entry's reading,
// notation and number.
int CCatInfo::FindLearned(const CCatInfoEdit& entry, DWORD& at) const {
  DWORD tpos = 0;
  if (!LearnTable(tpos)) return 0;
  DWORD end = m_dwSysLen + m_dwUserLen;
  DWORD pos = tpos + 1;
  for (BYTE e = 0; e < m_pBuf[tpos]; ++e) {
    LearnView v;
    if (!ParseLearn(m_pBuf + pos, end - pos, v)) return 0;
    // Kind and masks are not compared, so an entry learned under another kind is found as well.
    if (v.hinsi == entry.m_byHinsi && v.yomiLen == entry.m_byYomiLen &&
        memcmp(v.yomi, entry.m_abyYomi, v.yomiLen) == 0 &&
        SameHyoki(v.hyoki, v.hyokiBytes, entry.m_wzHyoki, entry.m_byHyokiLen / 2u)) {
      at = pos;
      return 1;
    }
    pos += v.size;
  }
  return 0;
}

// Despite being a check, this changes the entry it finds: the new masks are added to the stored
// ones. An answer of 1 means that the word is taken care of and must not be inserted again. The
// entry keeps its place in the table.
int CCatInfo::CheckCatLrnDup(DWORD, const tagGAKTGT* target, const tagGAKINF* info) {
  CCatInfoEdit entry;
  DWORD at = 0;
  if (!BuildLearnEntry(target, info, 0, entry) || !FindLearned(entry, at)) return 0;
  LearnView v;
  ParseLearn(m_pBuf + at, m_dwSysLen + m_dwUserLen - at, v);
  BYTE* masks = m_pBuf + (v.masks - m_pBuf);
  for (int k = 0; k < 6; ++k) masks[k] = static_cast<BYTE>(masks[k] | entry.m_abyMask[k]);
  return 1;
}

// Changes nothing, and answers 1 only if the stored masks already hold every requested bit. Stored
// 0x30 covers a request for 0x10 but not one for 0x18.
int CCatInfo::CheckMergeCatLrnDup(const tagGAKTGT* target, const tagGAKINF* info) const {
  CCatInfoEdit entry;
  DWORD at = 0;
  if (!BuildLearnEntry(target, info, 0, entry) || !FindLearned(entry, at)) return 0;
  LearnView v;
  ParseLearn(m_pBuf + at, m_dwSysLen + m_dwUserLen - at, v);
  for (int k = 0; k < 6; ++k) {
    if ((v.masks[k] & entry.m_abyMask[k]) != entry.m_abyMask[k]) return 0;
  }
  return 1;
}

// The same test as CheckMergeCatLrnDup, for a caller with separate texts and six mask bytes in
// place of a target.
int CCatInfo::IsSameLrnCatExist(const BYTE* reading, const WCHAR* notation, const BYTE* analysis,
                                const BYTE* masks) const {
  if (reading == nullptr || notation == nullptr || analysis == nullptr || masks == nullptr)
    return 0;
  CCatInfoEdit entry;
  DWORD yomiLen = YomiLen(reading, kCatYomiMax + 1);
  DWORD units = quibtext::UnitLength(notation, kCatHyokiBytesMax / 2 + 1);
  if (yomiLen > kCatYomiMax || 2 * units > kCatHyokiBytesMax) return 0;
  entry.m_byYomiLen = static_cast<BYTE>(yomiLen);
  memcpy(entry.m_abyYomi, reading, yomiLen);
  entry.m_byHyokiLen = static_cast<BYTE>(2 * units);
  memcpy(entry.m_wzHyoki, notation, units * sizeof(WCHAR));
  entry.m_byHinsi = static_cast<BYTE>(AnalysisNumber(analysis));
  DWORD at = 0;
  if (!FindLearned(entry, at)) return 0;
  LearnView v;
  ParseLearn(m_pBuf + at, m_dwSysLen + m_dwUserLen - at, v);
  for (int k = 0; k < 6; ++k) {
    if ((v.masks[k] & masks[k]) != masks[k]) return 0;
  }
  return 1;
}

// Frees at least the needed bytes by dropping whole entries from the end of the learned table.
// With sizes 18, 20 and 25 and 30 bytes needed, the last gives only 25, so the last two go and the
// count becomes 1. If the whole table is too small, nothing is removed and the answer is 0.
int CCatInfo::DeleteOldCat(DWORD tablePos, DWORD needed) {
  if (needed == 0) return 1;
  DWORD end = m_dwSysLen + m_dwUserLen;
  if (tablePos >= end) return 0;
  BYTE count = m_pBuf[tablePos];
  // Entry offsets, newest first: the oldest go from the end.
  DWORD starts[256];
  DWORD pos = tablePos + 1;
  for (BYTE e = 0; e < count; ++e) {
    LearnView v;
    if (!ParseLearn(m_pBuf + pos, end - pos, v)) return 0;
    starts[e] = pos;
    pos += v.size;
  }
  DWORD tableEnd = pos;
  // This also ensures that the search below ends at entry 0 at the latest, and it turns away a
  // table without entries.
  if (tableEnd - (tablePos + 1) < needed) return 0;
  int first = count - 1;  // the first entry removed
  while (tableEnd - starts[first] < needed) --first;
  // Uses the old offsets, so the count is corrected only afterwards; it lies before the removed
  // bytes and does not move.
  RemoveBytes(starts[first], tableEnd - starts[first]);
  m_pBuf[tablePos] = static_cast<BYTE>(first);
  return 1;
}

// Learns up to two words. Each either strengthens an entry already there or becomes a new one at
// the front. A word that does not fit is skipped and the answer is still 1, while a word from
// which no entry can be built stops with 0, leaving what the first one added.
int CCatInfo::Merge(const tagGAKTGT* targets, const tagGAKINF* infos, BYTE kind,
                    const CCatInfo* systemInfo) {
  if (targets == nullptr || infos == nullptr) return 0;
  for (int t = 0; t < 2; ++t) {
    const tagGAKINF& info = infos[t];
    if (info.dwLearn == 0) continue;
    CCatInfoEdit entry;
    if (!BuildLearnEntry(&targets[t], &info, kind, entry)) return 0;
    if (m_dwSysLen + m_dwUserLen > m_dwCapacity || m_pBuf == nullptr) return 0;
    // What systemInfo already covers with all its masks needs no entry here.
    if (systemInfo != nullptr && systemInfo->CheckMergeCatLrnDup(&targets[t], &info)) continue;
    BYTE bytes[kCatYomiMax + kCatHyokiBytesMax + 10];
    DWORD size = entry.GetData(bytes);

    DWORD tpos = 0;
    if (LearnTable(tpos)) {
      if (CheckCatLrnDup(tpos, &targets[t], &info)) continue;
      DWORD total = m_dwSysLen + m_dwUserLen + size;
      // Keeps the total below kCatAddMax, the size of the work buffer used when one CCatInfo is
      // merged into another. A total of kCatAddMax + 5 asks for 6 bytes to be freed.
      if (total >= kCatAddMax && !DeleteOldCat(tpos, total - (kCatAddMax - 1))) continue;
      // The count is a single byte, and one more entry would wrap it to 0.
      if (m_pBuf[tpos] == 255) return 0;
      while (m_pBuf[tpos] > kCatTableMax) {
        // An entry is always longer than one byte, so this drops exactly the oldest one in each
        // round.
        if (!DeleteOldCat(tpos, 1)) return 0;
      }
      if (m_dwSysLen + m_dwUserLen + size > m_dwCapacity) continue;
      InsertBytes(tpos + 1, bytes, size);
      ++m_pBuf[tpos];
      continue;
    }
    // The 2 is for the header and count bytes that a new table may need.
    if (m_dwSysLen + m_dwUserLen + size + 2 >= m_dwCapacity) continue;
    if (m_dwUserLen == 0) {
      m_pBuf[m_dwSysLen] = kCatLearnTable;
      m_dwUserLen = 1;
    } else if (!GetCatTblPos(kCatLearnTable, tpos)) {
      return 0;
    }
    // The learned table comes after the pair table: at the end of the part.
    DWORD end = m_dwSysLen + m_dwUserLen;
    BYTE one = 1;
    // Count first, then its one entry; the header bit is set last, once the table is complete.
    InsertBytes(end, &one, 1);
    InsertBytes(end + 1, bytes, size);
    m_pBuf[m_dwSysLen] = static_cast<BYTE>(m_pBuf[m_dwSysLen] | kCatLearnTable);
  }
  return 1;
}

// --- CCatExtInfo ---------------------------------------------------------------------

CCatExtInfo::CCatExtInfo() { Init(); }

int CCatExtInfo::Init() {
  m_wLen = 0;
  m_byKind = 0;
  m_byYomiLen = 0;
  memset(m_abyYomi, 0, sizeof m_abyYomi);
  m_byHyokiLen = 0;
  memset(m_wzHyoki, 0, sizeof m_wzHyoki);
  memset(m_abyHinsi, 0, sizeof m_abyHinsi);
  m_Extra.Free();
  return 1;
}

// The extra bytes come first because only their copy can fail; the other fields are then still
// untouched.
int CCatExtInfo::Copy(const CCatExtInfo& other) {
  if (&other == this) return 1;
  if (!m_Extra.Copy(other.m_Extra)) return 0;
  m_wLen = other.m_wLen;
  m_byKind = other.m_byKind;
  m_byYomiLen = other.m_byYomiLen;
  memcpy(m_abyYomi, other.m_abyYomi, sizeof m_abyYomi);
  m_byHyokiLen = other.m_byHyokiLen;
  memcpy(m_wzHyoki, other.m_wzHyoki, sizeof m_wzHyoki);
  memcpy(m_abyHinsi, other.m_abyHinsi, sizeof m_abyHinsi);
  return 1;
}

// m_wLen counts the record without its own length prefix; 0 means that there is no record and
// nothing is to be written.
DWORD CCatExtInfo::GetSize() const {
  if (m_wLen == 0) return 0;
  return m_wLen + static_cast<DWORD>(W_MB(m_wLen, nullptr));
}

// Rebuilds the record from its fields, with m_wLen as prefix; the fields must therefore still have
// the lengths SetData found. Without a record it writes nothing and answers 1 with size 0. The
// caller provides GetSize bytes.
int CCatExtInfo::GetData(BYTE* buffer, DWORD& size) const {
  size = 0;
  if (m_wLen == 0) return 1;
  if (buffer == nullptr) return 0;
  BYTE* p = buffer;
  p += W_MB(m_wLen, p);
  *p++ = m_byKind;
  *p++ = m_byYomiLen;
  memcpy(p, m_abyYomi, m_byYomiLen);
  p += m_byYomiLen;
  *p++ = m_byHyokiLen;
  for (int i = 0; i < m_byHyokiLen / 2; ++i) {
    Word2Byte_BE(m_wzHyoki[i], p);
    p += 2;
  }
  CDicHinsiCore pos;
  // The part of speech is held in its analysis form and converted back here; if that fails, zeros
  // take its place so that the following bytes keep their position.
  if (!pos.SetHinsiAnl(m_abyHinsi) || !pos.GetHinsiKgr(p)) p[0] = p[1] = 0;
  p += kHinsiKgrLen;
  if (!m_Extra.IsEmpty()) {
    memcpy(p, m_Extra.Get(), m_Extra.GetLen());
    p += m_Extra.GetLen();
  }
  size = static_cast<DWORD>(p - buffer);
  return 1;
}

// Reads one record with its length prefix, and size covers both even if the record is empty. Any
// failure leaves the object empty, with size 0.
int CCatExtInfo::SetData(const BYTE* data, DWORD avail, DWORD& size) {
  size = 0;
  Init();
  CByteReader r(data, avail);
  WORD total = 0;
  if (!r.ReadShortNumber(total)) return Damaged();
  // A second reader confined to the record keeps its fields from running into the data that
  // follows.
  CByteReader b(r.Take(total), total);
  if (!r.ok()) return Damaged();
  if (total != 0) {
    BYTE yomiLen = 0, hyokiLen = 0;
    b.ReadByte(m_byKind);
    b.ReadByte(yomiLen);
    const BYTE* yomi = b.Take(yomiLen);
    b.ReadByte(hyokiLen);
    const BYTE* hyoki = b.Take(hyokiLen);
    const BYTE* key = b.Take(kHinsiKgrLen);
    // The fields hold 32 reading bytes and 200 notation bytes.
    if (!b.ok() || yomiLen > kCatYomiMax || hyokiLen > kCatHyokiBytesMax || (hyokiLen & 1)) {
      Init();
      return Damaged();
    }
    // Bytes after the known fields are kept uninterpreted and written back by GetData.
    DWORD extra = static_cast<DWORD>(b.remaining());
    if (!m_Extra.Set(b.Take(extra), extra)) {
      Init();
      dSetLastError(DICERR_NO_MEMORY);
      return 0;
    }
    m_byYomiLen = yomiLen;
    memcpy(m_abyYomi, yomi, yomiLen);
    m_byHyokiLen = hyokiLen;
    for (int i = 0; i < hyokiLen / 2; ++i) m_wzHyoki[i] = Byte2Word_BE(hyoki + 2 * i);
    CDicHinsiCore pos;
    // A key that cannot be converted is not an error: the record is kept with a zeroed analysis.
    if (!pos.SetHinsiKgr(key) || !pos.GetHinsiAnl(m_abyHinsi, 0)) {
      memset(m_abyHinsi, 0, sizeof m_abyHinsi);
    }
    // Set last, since a non-zero length is what marks the record as present.
    m_wLen = total;
  }
  size = static_cast<DWORD>(r.pos());
  return 1;
}
