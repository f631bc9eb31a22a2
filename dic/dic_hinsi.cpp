/*
 * Holds a word's part of speech in two interchangeable forms and converts it between dictionary
 * records, numbers, keys and the flat pattern array used for analysis. The compact form is a code
 * plus optional groups, where one flag byte says which groups exist and the record length is
 * derived from that flag. The plain form is a single number with optional marks and extension
 * bytes. An object starts empty, a Set or Copy call fills it, and the mark setters do nothing
 * until then. The plain form borrows a temporary compact object for patterns and keys, so both
 * share the same tables. Deletion only records bits beside the kinds; callers that pass a non-zero
 * `loose` see the word without them.
 */
#include "dic/dic_hinsi.h"

#include <cstdint>
#include <cstring>

#include "dic/dic_bytes.h"
#include "dic/dic_hinsi_table.h"

CDicHinsiCoreIF::~CDicHinsiCoreIF() = default;

namespace {

// The numbers a part-of-speech object answers, for membership tests.
bool HasNumber(const CDicHinsiCoreIF& pos, int number, int loose) {
  // The count and the index must use the same `loose`, or the loop would walk a list of a
  // different length from the one it reads.
  int n = pos.GetHinsiCtr(loose);
  for (int i = 0; i < n; ++i) {
    if (pos.GetHinsiNo(static_cast<DWORD>(i), loose) == number) return true;
  }
  return false;
}

// The rows of each code, in the table's order: a word's part of speech is
// looked up for every record a lookup in a user dictionary decodes, and a
// walk of all 88 rows cost more than the rest of the decoding.
struct RowsByCode {
  // Row 0 is a real row, so the end of a chain needs a value outside the table's range.
  static constexpr int16_t kNone = -1;
  int16_t first[256];
  int16_t next[kDicHinTblRows];
  RowsByCode() {
    for (int16_t& r : first) r = kNone;
    // Linked from the last row up, so that each code's chain runs in the
    // table's order and the first row that matches is the same row.
    for (int r = kDicHinTblRows - 1; r >= 0; --r) {
      // The code is signed; without the cast a negative one would index before the array.
      const BYTE code = static_cast<BYTE>(DicHinTbl[r].chCode);
      next[r] = first[code];
      first[code] = static_cast<int16_t>(r);
    }
  }
};

// The first row of the 88 with that code whose sub-code is 0 or `sub`
// (when `withSub`); null when none.
const tagDICHINTBL* FindRowByCode(signed char code, bool withSub, BYTE sub) {
  // Process-wide because the table is: built once, at the first lookup
  // (the language makes that build thread-safe), and only read after.
  static const RowsByCode rows;
  for (int r = rows.first[static_cast<BYTE>(code)]; r != RowsByCode::kNone; r = rows.next[r]) {
    const tagDICHINTBL& row = DicHinTbl[r];
    // A row with sub-code 0 accepts any sub-code, so its place in the table decides whether a more
    // specific row after it is ever reached.
    if (row.bySubCode == 0 || (withSub && row.bySubCode == sub)) return &row;
  }
  return nullptr;
}

// The numbers of a suffix of these kinds (sub-code bits): 21 and 22 by the
// two low bits, then those of the high nibble. Answers the count.
int SuffixNumbers(BYTE kinds, BYTE* out) {
  // `out` needs room for six numbers: two from the low bits and at most four from the nibble's
  // row. Bits 0x0C give no number at all.
  int n = 0;
  if (kinds & 0x01) out[n++] = 21;
  if (kinds & 0x02) out[n++] = 22;
  const tagDICHINTBLSETUBI& row = DicHinTblSetubi[kinds >> 4];
  for (int k = 0; k < row.wCount && k < 4; ++k) out[n++] = row.abyNumbers[k];
  return n;
}

// The connection byte of a word registered by number: the one a system
// dictionary word of that kind stores, so that a registered noun takes
// particles as the system's nouns do.
BYTE RegisteredConnection(const tagDICHINTBL& row) {
  // The proper noun test comes first so that its own byte wins whatever the pattern says. Zero
  // means there is no connection byte to store.
  if (row.chCode == kHinsiProperNoun) return kProperNounConnection;
  return (row.abyPattern[0] & kNounFamilyPattern13) ? kNounConnection : 0;
}

// Finds which row of a conjugation table holds this pair of bytes, or -1. The result counts from
// 0, while the sub-codes made from it start at 1.
int ConjugationRow(const BYTE (*table)[2], const BYTE* pair) {
  for (int k = 0; k < kConjugationRows; ++k) {
    if (table[k][0] == pair[0] && table[k][1] == pair[1]) return k;
  }
  return -1;
}

}  // namespace

// --- Compact form -------------------------------------------------------

CDicHinsiCore::CDicHinsiCore() { Init(); }

CDicHinsiCore::~CDicHinsiCore() = default;

// A length of 0 is what marks the object as empty; a filled one is at least 2, for the flag and
// the code.
int CDicHinsiCore::Init() {
  m_dwLen = 0;
  m_byFlag = 0;
  m_chCode = 0;
  m_bySub = 0;
  m_byDel = 0;
  memset(m_abyLevel, 0, sizeof m_abyLevel);
  memset(m_abyAddr, 0, sizeof m_abyAddr);
  memset(m_abyAttr, 0, sizeof m_abyAttr);
  m_byRensetu = 0;
  m_byAutoKind = 0;
  return 1;
}

// The length follows from the flag alone. A flag with only the sub-code and connection groups
// gives 2 + 1 + 1 = 4; with all seven groups it is 14.
DWORD CDicHinsiCore::LenOf(BYTE f) {
  DWORD len = 2;
  if (f & HINSI_F_SUB) len += 1;
  if (f & HINSI_F_DEL) len += 1;
  if (f & HINSI_F_LEVEL) len += 2;
  if (f & HINSI_F_ADDR) len += 3;
  if (f & HINSI_F_ATTR) len += 3;
  if (f & HINSI_F_RENSETU) len += 1;
  if (f & HINSI_F_AUTO) len += 1;
  return len;
}

// Makes a group present and keeps m_dwLen in step with the flag. A group that is already there
// keeps its bytes, so callers can use this before OR-ing in one more bit.
void CDicHinsiCore::SetGroup(BYTE bit) {
  if (!Has(bit)) {
    // A group added is zero until it is set.
    switch (bit) {
      case HINSI_F_SUB:
        m_bySub = 0;
        break;
      case HINSI_F_DEL:
        m_byDel = 0;
        break;
      case HINSI_F_LEVEL:
        memset(m_abyLevel, 0, sizeof m_abyLevel);
        break;
      case HINSI_F_ADDR:
        memset(m_abyAddr, 0, sizeof m_abyAddr);
        break;
      case HINSI_F_ATTR:
        memset(m_abyAttr, 0, sizeof m_abyAttr);
        break;
      case HINSI_F_RENSETU:
        m_byRensetu = 0;
        break;
      case HINSI_F_AUTO:
        m_byAutoKind = 0;
        break;
      default:
        break;
    }
    m_byFlag = static_cast<BYTE>(m_byFlag | bit);
  }
  m_dwLen = LenOf(m_byFlag);
}

// The group's bytes are left as they were; SetGroup zeroes them if the group is added again. `bit`
// may combine several groups.
void CDicHinsiCore::ClearGroup(BYTE bit) {
  m_byFlag = static_cast<BYTE>(m_byFlag & ~bit);
  m_dwLen = LenOf(m_byFlag);
}

// The target is emptied before it is filled, so a plain source whose number has no table row
// leaves it empty and returns 0. An empty source counts as a successful copy.
int CDicHinsiCore::Copy(const CDicHinsiCoreIF* other) {
  if (other == nullptr) return 0;
  // This must come before Init, which would otherwise wipe the source.
  if (other == this) return 1;
  Init();
  if (other->IsPlainForm()) {
    if (other->GetLen() == 0) return 1;
    // The number goes first because the mark setters below ignore an empty object.
    if (!SetHinsiNo(static_cast<DWORD>(other->GetHinsiNo(0, 0)))) return 0;
    if (other->IsLevelDown()) SetLevelDown();
    if (other->IsInvisible()) SetInvisible();
    if (other->IsPostalPref()) SetPostalPref();
    BYTE addr[3];
    other->GetAddrPrefData(addr);
    SetAddrPrefData(addr);
    return 1;
  }
  // The cast relies on the IsPlainForm test above: what is not plain is taken to be compact.
  const CDicHinsiCore& o = static_cast<const CDicHinsiCore&>(*other);
  m_dwLen = o.m_dwLen;
  m_byFlag = o.m_byFlag;
  m_chCode = o.m_chCode;
  m_bySub = o.m_bySub;
  m_byDel = o.m_byDel;
  memcpy(m_abyLevel, o.m_abyLevel, sizeof m_abyLevel);
  memcpy(m_abyAddr, o.m_abyAddr, sizeof m_abyAddr);
  memcpy(m_abyAttr, o.m_abyAttr, sizeof m_abyAttr);
  m_byRensetu = o.m_byRensetu;
  m_byAutoKind = o.m_byAutoKind;
  return 1;
}

// Reads one record: flag, code, then the groups present, in the fixed order that GetHinsiDic
// writes. `used` tells the caller how far to advance and stays 0 on failure.
int CDicHinsiCore::SetHinsiDic(const BYTE* in, DWORD room, DWORD& used) {
  used = 0;
  Init();
  if (in == nullptr || room == 0) return 0;
  BYTE flag = in[0];
  DWORD len = LenOf(flag);
  // This one test covers the reads below, since they take exactly the bytes that LenOf counted.
  if (room < len) return 0;
  const BYTE* p = in + 1;
  m_byFlag = flag;
  m_chCode = static_cast<signed char>(*p++);
  if (flag & HINSI_F_SUB) m_bySub = *p++;
  if (flag & HINSI_F_DEL) m_byDel = *p++;
  if (flag & HINSI_F_LEVEL) {
    memcpy(m_abyLevel, p, 2);
    p += 2;
  }
  if (flag & HINSI_F_ADDR) {
    memcpy(m_abyAddr, p, 3);
    p += 3;
  }
  if (flag & HINSI_F_ATTR) {
    memcpy(m_abyAttr, p, 3);
    p += 3;
  }
  if (flag & HINSI_F_RENSETU) m_byRensetu = *p++;
  if (flag & HINSI_F_AUTO) m_byAutoKind = *p++;
  m_dwLen = len;
  used = len;
  return 1;
}

// The record does not carry its own length; a reader gets it back from the flag. The order of the
// groups must stay the same as in SetHinsiDic.
int CDicHinsiCore::GetHinsiDic(BYTE* out, DWORD room) const {
  if (m_dwLen == 0 || out == nullptr || room < m_dwLen) return 0;
  BYTE* p = out;
  *p++ = m_byFlag;
  *p++ = static_cast<BYTE>(m_chCode);
  if (Has(HINSI_F_SUB)) *p++ = m_bySub;
  if (Has(HINSI_F_DEL)) *p++ = m_byDel;
  if (Has(HINSI_F_LEVEL)) {
    memcpy(p, m_abyLevel, 2);
    p += 2;
  }
  if (Has(HINSI_F_ADDR)) {
    memcpy(p, m_abyAddr, 3);
    p += 3;
  }
  if (Has(HINSI_F_ATTR)) {
    memcpy(p, m_abyAttr, 3);
    p += 3;
  }
  if (Has(HINSI_F_RENSETU)) *p++ = m_byRensetu;
  if (Has(HINSI_F_AUTO)) *p++ = m_byAutoKind;
  return 1;
}

// Writes a shorter record with only the sub-code, deletion and auto-kind groups, and masks the
// flag to match so that SetHinsiDic can still read it. The room asked for is that of the full
// record, an upper bound for what is written.
int CDicHinsiCore::GetHinsiDicSub(BYTE* out, DWORD room) const {
  if (m_dwLen == 0 || out == nullptr || room < m_dwLen) return 0;
  BYTE* p = out;
  *p++ = static_cast<BYTE>(m_byFlag & (HINSI_F_SUB | HINSI_F_DEL | HINSI_F_AUTO));
  *p++ = static_cast<BYTE>(m_chCode);
  if (Has(HINSI_F_SUB)) *p++ = m_bySub;
  if (Has(HINSI_F_DEL)) *p++ = m_byDel;
  if (Has(HINSI_F_AUTO)) *p++ = m_byAutoKind;
  return 1;
}

int CDicHinsiCore::SetOldHinsiDic(const BYTE* in, DWORD room, WORD& used) {
  DWORD n = 0;
  used = 0;
  if (!SetHinsiDic(in, room, n)) return 0;
  // This is the size of the record as read. The moves below can add groups, so the object's own
  // length may end up larger.
  used = static_cast<WORD>(n);
  // Older dictionaries kept some marks in other groups; move them to where
  // the current form has them.
  if ((m_chCode == 68 || m_chCode == 70) && Has(HINSI_F_LEVEL) && (m_abyLevel[1] & 0x08)) {
    m_abyLevel[1] = static_cast<BYTE>(m_abyLevel[1] & ~0x08);
    if (!Has(HINSI_F_RENSETU)) SetGroup(HINSI_F_RENSETU);
    m_byRensetu = static_cast<BYTE>(m_byRensetu | 0x80);
  }
  if (Has(HINSI_F_LEVEL)) m_abyLevel[0] = static_cast<BYTE>(m_abyLevel[0] & ~0x30);
  // The mark moves from bit 0x08 of the first attribute byte to bit 0x80 of the first level byte,
  // adding the level group when the word has none.
  if (Has(HINSI_F_ATTR) && (m_abyAttr[0] & 0x08)) {
    m_abyAttr[0] = static_cast<BYTE>(m_abyAttr[0] & ~0x08);
    if (!Has(HINSI_F_LEVEL)) {
      SetGroup(HINSI_F_LEVEL);
      m_abyLevel[0] = 0x80;
      m_abyLevel[1] = 0x00;
    }
    m_abyLevel[0] = static_cast<BYTE>(m_abyLevel[0] | 0x80);
  }
  if (Has(HINSI_F_LEVEL) && (m_abyLevel[1] & 0x20)) {
    m_abyLevel[1] = static_cast<BYTE>((m_abyLevel[1] & ~0x28) | 0x08);
  }
  // Any bit in the high nibble is folded into the single bit 0x80, so 0x35 becomes 0x85.
  if (Has(HINSI_F_ATTR) && m_abyAttr[0] > 15) {
    m_abyAttr[0] = static_cast<BYTE>((m_abyAttr[0] & 0x0F) | 0x80);
  }
  return 1;
}

// Fills the object from the first table row with this number. It is reset first, so a number
// without a row leaves it empty.
int CDicHinsiCore::SetHinsiNo(DWORD number) {
  Init();
  BYTE wanted = static_cast<BYTE>(number & 0xFF);
  for (int r = 0; r < kDicHinTblRows; ++r) {
    const tagDICHINTBL& row = DicHinTbl[r];
    if (row.byNumber != wanted) continue;
    m_chCode = row.chCode;
    // The sub-code group is stored only when the row has one, which keeps the record as short as
    // possible.
    if (row.bySubCode != 0) {
      m_byFlag = HINSI_F_SUB;
      m_bySub = row.bySubCode;
    }
    m_dwLen = LenOf(m_byFlag);
    if (BYTE connection = RegisteredConnection(row)) {
      SetGroup(HINSI_F_RENSETU);
      m_byRensetu = connection;
    }
    return 1;
  }
  return 0;
}

// Answers the i-th number of the word. An empty object, or an index past the end of a suffix's or
// proper noun's list, gives kHinsiNoFallback, so callers should bound `i` by GetHinsiCtr with the
// same `loose`.
int CDicHinsiCore::GetHinsiNo(DWORD i, int loose) const {
  if (m_dwLen == 0) return kHinsiNoFallback;
  BYTE mask = loose ? GetDelMask() : 0;
  switch (m_chCode) {
    case kHinsiNounAdverb:
      // With only bit 0x01 deleted, number 1 is gone and 14 is what remains, so it is answered at
      // index 0.
      if (loose && Has(HINSI_F_DEL)) return ((m_byDel & 0x01) && !(m_byDel & 0x10)) ? 14 : 1;
      return i == 0 ? 1 : 14;
    case kHinsiSuffix: {
      BYTE numbers[6];
      int n = SuffixNumbers(static_cast<BYTE>(GetSubCode() & ~mask), numbers);
      return i < static_cast<DWORD>(n) ? numbers[i] : kHinsiNoFallback;
    }
    case kHinsiProperNoun: {
      BYTE kinds = static_cast<BYTE>(GetSubCode() & ~mask);
      DWORD k = 0;
      for (int r = 0; DicHinTblKoyu[r].byMask != 0; ++r) {
        // Numbers come out in the table's order, not in bit order; `k` counts only the rows whose
        // mask the word has. A zero mask ends the table.
        if (!(kinds & DicHinTblKoyu[r].byMask)) continue;
        if (k++ == i) return DicHinTblKoyu[r].byNumber;
      }
      return kHinsiNoFallback;
    }
    default: {
      // Other codes have one number, so the index and the deletion bits play no part.
      const tagDICHINTBL* row = FindRowByCode(m_chCode, Has(HINSI_F_SUB), m_bySub);
      return row != nullptr ? row->byNumber : kHinsiNoFallback;
    }
  }
}

int CDicHinsiCore::GetHinsiCtr(int loose) const {
  if (m_dwLen == 0) return 0;
  BYTE mask = loose ? GetDelMask() : 0;
  switch (m_chCode) {
    case kHinsiNounAdverb:
      // Each half counts unless its bit is deleted: m_byDel of 0x01 leaves 1, and 0x11 leaves 0.
      if (loose && Has(HINSI_F_DEL)) return ((m_byDel & 0x01) ? 0 : 1) + ((m_byDel & 0x10) ? 0 : 1);
      return 2;
    case kHinsiSuffix: {
      if (!Has(HINSI_F_SUB)) return 0;
      // Counted as GetHinsiNo lists them, so that the two always agree.
      BYTE numbers[6];
      return SuffixNumbers(static_cast<BYTE>(m_bySub & ~mask), numbers);
    }
    case kHinsiProperNoun: {
      if (!Has(HINSI_F_SUB)) return 1;
      BYTE kinds = static_cast<BYTE>(m_bySub & ~mask);
      int n = 0;
      for (int r = 0; DicHinTblKoyu[r].byMask != 0; ++r) {
        if (kinds & DicHinTblKoyu[r].byMask) ++n;
      }
      return n;
    }
    default:
      return 1;
  }
}

// Spreads the groups over the flat form that SetHinsiAnl reads back. Bytes 0 to 7 hold marks, 12
// the kinds of a proper noun, 13 to 16 the pattern, and 17 and 18 the conjugation pair, or in 17
// the connection byte. A return of 0 from a verb's sub-code check comes after the earlier bytes
// have been written.
int CDicHinsiCore::GetHinsiAnl(BYTE* form, int loose) const {
  if (m_dwLen == 0 || form == nullptr) return 0;
  memset(form, 0, kHinsiAnlLen);
  // The first level byte is split by nibble because bytes 0 and 4 are shared with other data: 0x83
  // puts 0x03 into byte 0 and 0x80 into byte 4.
  if (Has(HINSI_F_LEVEL)) {
    form[0] = static_cast<BYTE>(form[0] | (m_abyLevel[0] & 0x0F));
    form[3] = static_cast<BYTE>(m_abyLevel[1] & ~0x20);
    form[4] = static_cast<BYTE>(form[4] | (m_abyLevel[0] & 0xF0));
  }
  if (Has(HINSI_F_ADDR)) {
    form[0] = static_cast<BYTE>(form[0] | (m_abyAddr[0] & 0xF0));
    form[1] = m_abyAddr[1];
    form[2] = m_abyAddr[2];
  }
  if (Has(HINSI_F_ATTR)) {
    form[5] = m_abyAttr[0];
    form[6] = static_cast<BYTE>(m_abyAttr[1] & ~0x20);
    // The colloquial bit travels in byte 7 rather than in byte 6; SetHinsiAnl puts it back as
    // 0x20.
    if (m_abyAttr[1] & 0x20) form[7] = static_cast<BYTE>(form[7] | 0x80);
  }
  if (Has(HINSI_F_AUTO)) form[7] = static_cast<BYTE>(form[7] | (m_byAutoKind & 0x0F));
  // A zero mask means nothing is left out, so the cases below need no test of `loose` themselves.
  BYTE mask = (loose && Has(HINSI_F_DEL)) ? m_byDel : 0;
  if (m_chCode == kHinsiSuffix && Has(HINSI_F_SUB)) {
    form[4] = static_cast<BYTE>(form[4] | (m_bySub & 0x0C));
  }
  if (m_chCode == kHinsiProperNoun && Has(HINSI_F_SUB)) {
    form[12] = static_cast<BYTE>(m_bySub & ~mask);
  }
  // The scan stops at the first suffix row, so a suffix takes no pattern from the table. Bytes 13
  // to 16 are still zero for it when the rules below build them bit by bit.
  for (int r = 0; r < kDicHinTblRows && DicHinTbl[r].chCode != kHinsiSuffix; ++r) {
    if (DicHinTbl[r].chCode == m_chCode) {
      memcpy(form + 13, DicHinTbl[r].abyPattern, 4);
      break;
    }
  }

  BYTE sub = GetSubCode();
  switch (m_chCode) {
    case kHinsiNounAdverb:
      // The table's pattern carries both the noun and the adverb bit; the deleted half is taken
      // out.
      if (mask & 0x01) form[13] = static_cast<BYTE>(form[13] & ~0x80);
      if (mask & 0x10) form[14] = static_cast<BYTE>(form[14] & ~0x80);
      break;
    case kHinsiSuffix: {
      // Each kind of the sub-code sets one pattern bit; a deleted kind
      // clears it again when deleted parts of speech are left out.
      struct Rule {
        BYTE kinds;
        int byte;
        BYTE bit;
      };
      const Rule rules[] = {
          {0x01, 13, 0x08}, {0x02, 13, 0x04}, {0x40, 15, 0x20}, {0x20, 15, 0x10}, {0x10, 14, 0x02},
      };
      // A sub-code of 0x03 sets 0x08 and 0x04 in byte 13, giving 0x0C; if kind 0x01 is deleted,
      // only 0x04 is left.
      for (const Rule& rule : rules) {
        if (!(sub & rule.kinds)) continue;
        form[rule.byte] = static_cast<BYTE>(form[rule.byte] | rule.bit);
        if (mask & rule.kinds) form[rule.byte] = static_cast<BYTE>(form[rule.byte] & ~rule.bit);
      }
      // Bits 7 and 6 together are a noun that takes する; bit 7 alone a
      // plain noun.
      if ((sub & 0xC0) == 0xC0) {
        // This reading goes only when both bits are deleted. Bit 0x40 has also set 0x20 in byte 15
        // through the rules above, and SetHinsiAnl needs that to rebuild 0xC0.
        if ((mask & 0xC0) != 0xC0) form[13] = static_cast<BYTE>(form[13] | 0x40);
      } else if (sub & 0x80) {
        if (!(mask & 0x80)) form[13] = static_cast<BYTE>(form[13] | 0x80);
      }
      break;
    }
    case kHinsiGodan: {
      int row;
      if (sub >= 1 && sub <= 13) {
        row = sub - 1;
      } else if (sub >= 115 && sub <= 130) {
        // SetHinsiAnl numbers table rows 0 to 12 as 1 to 13 and later ones from 128, so row 13 is
        // stored as 128 and 128 - 115 is 13 again.
        row = sub - 115;
      } else {
        return 0;
      }
      form[17] = byGodanTbl[row][0];
      form[18] = byGodanTbl[row][1];
      // Returning here keeps the connection byte below from overwriting the first byte of the
      // conjugation pair.
      return 1;
    }
    case kHinsiKaminidan:
    case kHinsiSimonidan: {
      // The sub-code is the table row plus one, so 0 has no row.
      if (sub < 1 || sub > 16) return 0;
      const BYTE(*table)[2] = m_chCode == kHinsiKaminidan ? byKaminidanTbl : bySimonidanTbl;
      form[17] = table[sub - 1][0];
      form[18] = table[sub - 1][1];
      return 1;
    }
    default:
      break;
  }
  if (Has(HINSI_F_RENSETU)) form[17] = m_byRensetu;
  return 1;
}

// Rebuilds the groups from a flat form. The pattern picks the code, then groups are added only
// where the form has something in them, so the record stays short. The object is left empty when
// no row matches.
int CDicHinsiCore::SetHinsiAnl(const BYTE* form) {
  Init();
  if (form == nullptr) return 0;
  const tagDICHINTBL* found = nullptr;
  for (int r = 0; r < kDicHinTblRows; ++r) {
    const tagDICHINTBL& row = DicHinTbl[r];
    // Each row says how many leading pattern bytes count, and the first match wins, so the order
    // of the table matters when a short comparison also fits a later row.
    if (memcmp(row.abyPattern, form + 13, row.byCompare) == 0) {
      found = &row;
      break;
    }
  }
  if (found == nullptr) return 0;
  m_chCode = found->chCode;
  m_dwLen = 2;

  switch (m_chCode) {
    case kHinsiNoun:
      // A proper noun is told from a common noun by the kinds in byte 12, not by its pattern.
      if (form[12] != 0) {
        m_chCode = kHinsiProperNoun;
        SetGroup(HINSI_F_SUB);
        m_bySub = form[12];
      }
      break;
    case kHinsiSuffix: {
      BYTE sub = static_cast<BYTE>(form[4] & 0x0C);
      if (form[13] & 0x08) sub |= 0x01;
      if (form[13] & 0x04) sub |= 0x02;
      // Above 63 means bit 0x80 or 0x40 is set, that is, a noun of either sort. Byte 13 of 0x40
      // with 0x20 in byte 15 gives 0x80 and then 0x40, the pair 0xC0 that GetHinsiAnl started
      // from.
      if (form[13] > 63) sub |= 0x80;
      if (form[15] & 0x20) sub |= 0x40;
      if (form[15] & 0x10) sub |= 0x20;
      if (form[14] & 0x03) sub |= 0x10;
      SetGroup(HINSI_F_SUB);
      m_bySub = sub;
      break;
    }
    case kHinsiGodan: {
      int k = ConjugationRow(byGodanTbl, form + 17);
      // A pair that is not in the table leaves the verb without a sub-code group, and the call
      // still succeeds.
      if (k >= 0) {
        SetGroup(HINSI_F_SUB);
        m_bySub = static_cast<BYTE>(k <= 12 ? k + 1 : k + 115);
      }
      break;
    }
    case kHinsiKaminidan:
    case kHinsiSimonidan: {
      int k =
          ConjugationRow(m_chCode == kHinsiKaminidan ? byKaminidanTbl : bySimonidanTbl, form + 17);
      if (k >= 0) {
        SetGroup(HINSI_F_SUB);
        m_bySub = static_cast<BYTE>(k + 1);
      }
      break;
    }
    default:
      break;
  }

  BYTE level1 = static_cast<BYTE>(form[3] & ~0x20);
  // Byte 4 is masked to its high nibble because its bits 0x0C belong to a suffix's sub-code.
  if ((form[0] & 0x0F) || (form[4] & 0xF0) || level1) {
    SetGroup(HINSI_F_LEVEL);
    m_abyLevel[0] = static_cast<BYTE>((form[4] & 0xF0) + (form[0] & 0x0F));
    m_abyLevel[1] = level1;
  }
  // Above 15 means the high nibble is in use; the low one belongs to the level group.
  if (form[0] > 15 || form[1] || form[2]) {
    SetGroup(HINSI_F_ADDR);
    m_abyAddr[0] = static_cast<BYTE>(form[0] & 0xF0);
    m_abyAddr[1] = form[1];
    m_abyAddr[2] = form[2];
  }
  BYTE attr1 = static_cast<BYTE>(form[6] & ~0x20);
  if (form[5] || attr1 || (form[7] & 0x80)) {
    SetGroup(HINSI_F_ATTR);
    m_abyAttr[0] = form[5];
    m_abyAttr[1] = static_cast<BYTE>(attr1 + ((form[7] & 0x80) ? 0x20 : 0));
    m_abyAttr[2] = 0;
  }
  // For these verbs byte 17 is half of the conjugation pair and must not be taken for a connection
  // byte.
  bool verb = m_chCode == kHinsiGodan || m_chCode == kHinsiKaminidan || m_chCode == kHinsiSimonidan;
  if (form[17] != 0 && !verb) {
    SetGroup(HINSI_F_RENSETU);
    m_byRensetu = form[17];
  }
  if (form[7] & 0x0F) {
    SetGroup(HINSI_F_AUTO);
    m_byAutoKind = static_cast<BYTE>(form[7] & 0x0F);
  }
  return 1;
}

// The key is two bytes, the code and the sub-code, with 0 for no sub-code. The code is not looked
// up, so one without a table row is accepted.
int CDicHinsiCore::SetHinsiKgr(const BYTE* key) {
  Init();
  if (key == nullptr) return 0;
  m_chCode = static_cast<signed char>(key[0]);
  if (key[1] != 0) {
    m_byFlag = HINSI_F_SUB;
    m_bySub = key[1];
  }
  m_dwLen = LenOf(m_byFlag);
  return 1;
}

int CDicHinsiCore::GetHinsiKgr(BYTE* key) const {
  if (key == nullptr) return 0;
  key[0] = static_cast<BYTE>(m_chCode);
  key[1] = GetSubCode();
  return m_dwLen != 0 ? 1 : 0;
}

// Kinds 1 to 8 are stored; 0 or anything above 8 removes the group, which makes the record one
// byte shorter.
int CDicHinsiCore::ChgAutoKind(DWORD kind) {
  if (m_dwLen == 0) return 0;
  if (kind >= 1 && kind <= 8) {
    SetGroup(HINSI_F_AUTO);
    m_byAutoKind = static_cast<BYTE>(kind);
  } else if (Has(HINSI_F_AUTO)) {
    ClearGroup(HINSI_F_AUTO);
    m_byAutoKind = 0;
  }
  return 1;
}

int CDicHinsiCore::GetAutoKind() const { return Has(HINSI_F_AUTO) ? m_byAutoKind : 0; }

// Two compact words are equal when their codes match and, if both carry a sub-code, those match
// too. Against a plain word, this one must have at most one number.
int CDicHinsiCore::Compare(const CDicHinsiCoreIF* other, int loose) const {
  if (other == nullptr) return 0;
  if (other->IsPlainForm()) {
    return (GetHinsiCtr(loose) <= 1 && GetHinsiNo(0, loose) == other->GetHinsiNo(0, loose)) ? 1 : 0;
  }
  const CDicHinsiCore& o = static_cast<const CDicHinsiCore&>(*other);
  if (m_dwLen == 0 || o.m_dwLen == 0) return 0;
  // With deleted parts left out a noun-adverb compares as what is left of
  // it (17 both, 16 the adverb, 1 the noun), and other kinds lose their
  // deleted bits.
  auto key = [loose](const CDicHinsiCore& p, int& code, BYTE& sub) {
    code = p.m_chCode;
    sub = p.GetSubCode();
    if (!loose || !p.Has(HINSI_F_DEL)) return;
    if (p.m_chCode == kHinsiNounAdverb) {
      code = static_cast<BYTE>(~p.m_byDel) & 0x11;
    } else {
      sub = static_cast<BYTE>(sub & ~p.m_byDel);
    }
  };
  int codeA, codeB;
  BYTE subA, subB;
  key(*this, codeA, subA);
  key(o, codeB, subB);
  if (codeA != codeB) return 0;
  // A word without a sub-code stands for its whole code, so it matches any sub-code.
  if (!Has(HINSI_F_SUB) || !o.Has(HINSI_F_SUB)) return 1;
  BYTE bits = 0xFF;
  // Bits 0x0C of a suffix do not affect its numbers and are ignored: 0x81 and 0x8D compare equal.
  // For a proper noun only bit 0x01 is ignored.
  if (codeA == kHinsiSuffix) bits = 0xF3;
  if (codeA == kHinsiProperNoun) bits = 0xFE;
  return ((subA & bits) == (subB & bits)) ? 1 : 0;
}

// Answers whether this word covers `other`. One number is looked up in this word's list; otherwise
// each pattern bit of `other` must also be set here.
int CDicHinsiCore::IsIncluded(const CDicHinsiCoreIF* other, int loose) const {
  if (other == nullptr) return 0;
  if (other->GetHinsiCtr(loose) == 1) {
    return HasNumber(*this, other->GetHinsiNo(0, loose), loose) ? 1 : 0;
  }
  BYTE mine[kHinsiAnlLen], theirs[kHinsiAnlLen];
  if (!GetHinsiAnl(mine, loose) || !other->GetHinsiAnl(theirs, loose)) return 0;
  // Kinds of proper nouns are not visible in the pattern bytes, so the bit test below cannot
  // decide for them.
  if (mine[12] || theirs[12]) return 0;
  for (int k = 13; k <= 16; ++k) {
    // A subset test: theirs 0x80 against mine 0xC0 passes, and the other way round fails.
    if ((theirs[k] & mine[k]) != theirs[k]) return 0;
  }
  // Bytes 17 and 18 count only when one of the top two bits of byte 15 is set in `other`.
  if (theirs[15] & 0xC0) {
    for (int k = 17; k <= 18; ++k) {
      if ((theirs[k] & mine[k]) != theirs[k]) return 0;
    }
  }
  return 1;
}

// Marks a number as deleted without touching the sub-code, so UndeleteHinsiNo can bring it back.
// For suffixes and proper nouns the deletion bits sit at the same positions as the kinds they
// cancel; a noun-adverb uses 0x01 for number 1 and 0x10 for 14.
int CDicHinsiCore::DeleteHinsiNo(DWORD number) {
  if (m_dwLen == 0) return 0;
  if (!Has(HINSI_F_DEL)) SetGroup(HINSI_F_DEL);
  switch (m_chCode) {
    case kHinsiNounAdverb:
      if (number == 1) m_byDel |= 0x01;
      if (number == 14) m_byDel |= 0x10;
      break;
    case kHinsiProperNoun:
      for (int r = 0; DicHinTblKoyu[r].byMask != 0; ++r) {
        if (DicHinTblKoyu[r].byNumber == number) {
          m_byDel = static_cast<BYTE>(m_byDel | DicHinTblKoyu[r].byMask);
          break;
        }
      }
      break;
    case kHinsiSuffix:
      if (number == 21) {
        m_byDel |= 0x01;
      } else if (number == 22) {
        m_byDel |= 0x02;
      } else {
        for (const tagDICHINTBLSETUBI& row : DicHinTblSetubi) {
          // Only rows that name a single number are used, because a row for a combination would
          // mark its other numbers too.
          if (row.wCount == 1 && row.abyNumbers[0] == number) {
            m_byDel = static_cast<BYTE>(m_byDel | row.byNibble);
            break;
          }
        }
      }
      break;
    default:
      break;
  }
  return 1;
}

// Finds the bit the way DeleteHinsiNo does, so the two mappings must be changed together. A number
// that matches nothing clears no bits.
int CDicHinsiCore::UndeleteHinsiNo(DWORD number) {
  if (!Has(HINSI_F_DEL)) return 1;
  BYTE bits = 0;
  switch (m_chCode) {
    case kHinsiNounAdverb:
      if (number == 1) bits = 0x01;
      if (number == 14) bits = 0x10;
      break;
    case kHinsiProperNoun:
      for (int r = 0; DicHinTblKoyu[r].byMask != 0; ++r) {
        if (DicHinTblKoyu[r].byNumber == number) {
          bits = DicHinTblKoyu[r].byMask;
          break;
        }
      }
      break;
    case kHinsiSuffix:
      if (number == 21) {
        bits = 0x01;
      } else if (number == 22) {
        bits = 0x02;
      } else {
        for (const tagDICHINTBLSETUBI& row : DicHinTblSetubi) {
          if (row.wCount == 1 && row.abyNumbers[0] == number) {
            bits = row.byNibble;
            break;
          }
        }
      }
      break;
    default:
      break;
  }
  m_byDel = static_cast<BYTE>(m_byDel & ~bits);
  // The group goes once nothing is deleted, since its mere presence changes how a noun-adverb is
  // counted and answered.
  if (m_byDel == 0) ClearGroup(HINSI_F_DEL);
  return 1;
}

// A number is deleted when the full list has it and the loose list does not. For a noun-adverb
// with m_byDel 0x01 the lists are 1, 14 and 14, so 1 is deleted and 14 is not. A word with one
// number never answers yes.
int CDicHinsiCore::IsDeleted(DWORD number) const {
  if (GetHinsiCtr(0) <= 1) return 0;
  int n = static_cast<int>(number);
  return (HasNumber(*this, n, 0) && !HasNumber(*this, n, 1)) ? 1 : 0;
}

int CDicHinsiCore::DeleteAllHinsi() {
  if (m_dwLen == 0) return 1;
  if (m_chCode == kHinsiProperNoun || m_chCode == kHinsiSuffix) {
    SetGroup(HINSI_F_DEL);
    // The sub-code itself is the mask that cancels each kind it holds.
    m_byDel = GetSubCode();
  } else if (m_chCode == kHinsiNounAdverb) {
    SetGroup(HINSI_F_DEL);
    m_byDel = 0x11;
  }
  return 1;
}

int CDicHinsiCore::UndeleteAllHinsi() {
  if (m_chCode == kHinsiProperNoun || m_chCode == kHinsiSuffix || m_chCode == kHinsiNounAdverb) {
    if (Has(HINSI_F_DEL)) ClearGroup(HINSI_F_DEL);
  }
  return 1;
}

// Adds the other word's deletions to this one. Returning 1 does not mean that anything changed; 0
// is only for a null argument.
int CDicHinsiCore::MergeDelHinsi(const CDicHinsiCoreIF* other) {
  if (other == nullptr) return 0;
  if (other->IsPlainForm() || m_dwLen == 0) return 1;
  const CDicHinsiCore& o = static_cast<const CDicHinsiCore&>(*other);
  // The same bit means a different kind under another code, so the masks may be joined only when
  // the codes agree.
  if (o.GetDelMask() == 0 || o.m_chCode != m_chCode) return 1;
  if (m_chCode != kHinsiProperNoun && m_chCode != kHinsiNounAdverb && m_chCode != kHinsiSuffix) {
    return 1;
  }
  if (!Has(HINSI_F_DEL)) SetGroup(HINSI_F_DEL);
  m_byDel = static_cast<BYTE>(m_byDel | o.m_byDel);
  return 1;
}

int CDicHinsiCore::IsInvisible() const {
  return (Has(HINSI_F_ATTR) && (m_abyAttr[1] & 0x10)) ? 1 : 0;
}

void CDicHinsiCore::SetInvisible() {
  // Adding a group would raise m_dwLen from 0 and make an empty object look like a word with code
  // 0; the other mark setters check for the same reason.
  if (m_dwLen == 0) return;
  SetGroup(HINSI_F_ATTR);
  m_abyAttr[1] = static_cast<BYTE>(m_abyAttr[1] | 0x10);
}

void CDicHinsiCore::UnsetInvisible() {
  if (m_dwLen == 0) return;
  ClearGroup(HINSI_F_LEVEL | HINSI_F_ADDR | HINSI_F_ATTR);
}

// The mark can sit in either of two groups. The attribute mask 0xD0 includes the 0x10 that
// SetInvisible sets, so an invisible word answers yes here too.
int CDicHinsiCore::IsLevelDown() const {
  if (Has(HINSI_F_LEVEL) && (m_abyLevel[1] & 0xC0)) return 1;
  if (Has(HINSI_F_ATTR) && (m_abyAttr[1] & 0xD0)) return 1;
  return 0;
}

void CDicHinsiCore::SetLevelDown() {
  if (m_dwLen == 0) return;
  SetGroup(HINSI_F_LEVEL);
  m_abyLevel[1] = static_cast<BYTE>(m_abyLevel[1] | 0x80);
}

int CDicHinsiCore::IsColloquial() const {
  return (Has(HINSI_F_ATTR) && (m_abyAttr[1] & 0x20)) ? 1 : 0;
}

void CDicHinsiCore::UnsetColloquial() {
  if (!IsColloquial()) return;
  m_abyAttr[1] = static_cast<BYTE>(m_abyAttr[1] & ~0x20);
  // The group is dropped only when all three bytes are zero, as the others may hold unrelated
  // marks.
  if (m_abyAttr[0] == 0 && m_abyAttr[1] == 0 && m_abyAttr[2] == 0) ClearGroup(HINSI_F_ATTR);
}

int CDicHinsiCore::IsPostalPref() const {
  return (Has(HINSI_F_ATTR) && (m_abyAttr[0] & 0x40)) ? 1 : 0;
}

void CDicHinsiCore::SetPostalPref() {
  if (m_dwLen == 0) return;
  SetGroup(HINSI_F_ATTR);
  m_abyAttr[0] = static_cast<BYTE>(m_abyAttr[0] | 0x40);
}

// Merges the first attribute byte only; the invisible and colloquial bits are in the second and
// are not passed on. Existing bits stay.
void CDicHinsiCore::SetPrfInfo(const CDicHinsiCoreIF* other) {
  if (other == nullptr || m_dwLen == 0) return;
  if (other->IsPlainForm()) {
    if (other->IsPostalPref()) SetPostalPref();
    return;
  }
  const CDicHinsiCore& o = static_cast<const CDicHinsiCore&>(*other);
  if (!o.Has(HINSI_F_ATTR) || o.m_abyAttr[0] == 0) return;
  SetGroup(HINSI_F_ATTR);
  m_abyAttr[0] = static_cast<BYTE>(m_abyAttr[0] | o.m_abyAttr[0]);
}

// Three zero bytes mean there is no data: no group is added, and one already present is not
// cleared.
void CDicHinsiCore::SetAddrPrefData(const BYTE* bytes) {
  if (bytes == nullptr || m_dwLen == 0) return;
  if (bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 0) return;
  SetGroup(HINSI_F_ADDR);
  memcpy(m_abyAddr, bytes, 3);
}

// Zeros are written when the group is absent, so the result can go straight to SetAddrPrefData, as
// the copy methods do.
void CDicHinsiCore::GetAddrPrefData(BYTE* bytes) const {
  if (bytes == nullptr) return;
  if (Has(HINSI_F_ADDR)) {
    memcpy(bytes, m_abyAddr, 3);
  } else {
    memset(bytes, 0, 3);
  }
}

// Takes the kinds of another proper noun, given as a flat form or, when that is null, as a number,
// out of this word's connection byte. If the other one cannot be set or is not a proper noun,
// nothing changes.
void CDicHinsiCore::UpdateRensetu(const BYTE* form, DWORD number) {
  if (m_chCode != kHinsiProperNoun || !Has(HINSI_F_RENSETU)) return;
  CDicHinsiCore other;
  int ok = form != nullptr ? other.SetHinsiAnl(form) : other.SetHinsiNo(number);
  if (!ok || other.m_chCode != kHinsiProperNoun) return;
  // 0xFF stands for every kind of the word.
  BYTE kinds = m_byRensetu == 0xFF ? static_cast<BYTE>(GetSubCode() | 0x01) : m_byRensetu;
  // With 0xFF stored and a sub-code of 0x06 the kinds start as 0x07. Taking out 0x02 leaves 0x05,
  // while taking out 0x06 leaves only 0x01, which is stored as 0.
  kinds = static_cast<BYTE>(kinds & ~other.GetSubCode());
  m_byRensetu = kinds == 0x01 ? 0 : kinds;
}

// --- Plain form ---------------------------------------------------------

CDicHinsiCorePlain::CDicHinsiCorePlain() { Init(); }

CDicHinsiCorePlain::~CDicHinsiCorePlain() = default;

int CDicHinsiCorePlain::Init() {
  m_bSet = false;
  m_byFlag = 0;
  m_Lead.Free();
  m_wNo = 0;
  m_byAttr = 0;
  memset(m_abyAddr, 0, sizeof m_abyAddr);
  m_Trail.Free();
  return 1;
}

// Counts the body without the size number in front of it; GetLen adds that. A null buffer makes
// W_MB report only the encoded length.
DWORD CDicHinsiCorePlain::CalcSize() const {
  DWORD t = 1 + m_Lead.GetLen() + static_cast<DWORD>(W_MB(m_wNo, nullptr)) + m_Trail.GetLen();
  if (m_byFlag & HINSI_PLAIN_F_ATTR) t += 1;
  if (m_byFlag & HINSI_PLAIN_F_ADDR) t += 3;
  return t;
}

int CDicHinsiCorePlain::GetLen() const {
  if (!m_bSet) return 0;
  DWORD t = CalcSize();
  return static_cast<int>(t) + W_MB(t, nullptr);
}

int CDicHinsiCorePlain::Copy(const CDicHinsiCoreIF* other) {
  if (other == nullptr) return 0;
  return CopyFrom(*other);
}

// Between plain words this is a full copy, extension bytes included. From a compact word only one
// number, the three marks and the address bytes come over.
int CDicHinsiCorePlain::CopyFrom(const CDicHinsiCoreIF& other) {
  if (&other == this) return 1;
  if (other.IsPlainForm()) {
    const CDicHinsiCorePlain& o = static_cast<const CDicHinsiCorePlain&>(other);
    Init();
    // The buffer copies can fail, so they are done before the other fields, and a failure leaves
    // an empty object instead of half of one.
    if (!m_Lead.Copy(o.m_Lead) || !m_Trail.Copy(o.m_Trail)) {
      Init();
      return 0;
    }
    m_bSet = o.m_bSet;
    m_byFlag = o.m_byFlag;
    m_wNo = o.m_wNo;
    m_byAttr = o.m_byAttr;
    memcpy(m_abyAddr, o.m_abyAddr, sizeof m_abyAddr);
    return 1;
  }
  Init();
  if (other.GetLen() == 0) return 1;
  // A word with several numbers is reduced to its first one that is not deleted: a noun-adverb
  // gives 1, or 14 when 1 is deleted.
  m_wNo = static_cast<WORD>(other.GetHinsiNo(0, 1));
  // This must be set before the mark setters, which return at once on an unset object.
  m_bSet = true;
  if (other.IsLevelDown()) SetLevelDown();
  if (other.IsInvisible()) SetInvisible();
  if (other.IsPostalPref()) SetPostalPref();
  BYTE addr[3];
  other.GetAddrPrefData(addr);
  SetAddrPrefData(addr);
  return 1;
}

// The number has to be set first, both because it resets the target and because the target's
// setters ignore an empty object. It fails when the target refuses the number, as the compact form
// does for one without a table row.
int CDicHinsiCorePlain::CopyTo(CDicHinsiCoreIF& target) const {
  if (&target == this) return 1;
  target.Init();
  if (!m_bSet || !target.SetHinsiNo(m_wNo)) return 0;
  if (IsLevelDown()) target.SetLevelDown();
  if (IsInvisible()) target.SetInvisible();
  if (IsPostalPref()) target.SetPostalPref();
  BYTE addr[3];
  GetAddrPrefData(addr);
  target.SetAddrPrefData(addr);
  target.SetPlainData(m_Lead, m_Trail);
  return 1;
}

// Reads a size number, then a body of that many bytes: flag, leading extension bytes, the word's
// number, the optional attribute and address bytes, and the rest as trailing extension bytes.
// `used` includes the size number.
int CDicHinsiCorePlain::SetHinsiDic(const BYTE* in, DWORD room, DWORD& used) {
  used = 0;
  Init();
  if (in == nullptr || room == 0) return 0;
  WORD t = 0;
  int snLen = MB_W(in, room, t);
  // The size must be non-zero and fit in what is left, so the body can be indexed up to t without
  // further checks.
  if (snLen == 0 || t == 0 || room - static_cast<DWORD>(snLen) < t) return 0;
  const BYTE* body = in + snLen;
  // The flag byte opens the chain of leading extension bytes: each byte
  // with bit 7 set is followed by another.
  DWORD last = 0;
  while (body[last] & 0x80) {
    // A chain that never ends inside the body is refused. For 0x81 0x80 0x05 the loop stops at
    // `last` = 2: the flag is 0x81 and the other two are the leading bytes.
    if (++last >= t) return 0;
  }
  CByteReader r(body, t);
  BYTE flag = 0;
  r.ReadByte(flag);
  const BYTE* lead = r.Take(last);
  WORD number = 0;
  BYTE attr = 0;
  BYTE addr[3] = {};
  // These reads go into locals and are checked together by r.ok(), so a short body never reaches
  // the members.
  r.ReadShortNumber(number);
  if (flag & HINSI_PLAIN_F_ATTR) r.ReadByte(attr);
  if (flag & HINSI_PLAIN_F_ADDR) r.ReadBytes(addr, 3);
  if (!r.ok()) return 0;
  // Bytes after the known fields are kept as they are, so GetHinsiDic can write them back
  // unchanged.
  DWORD trailLen = static_cast<DWORD>(r.remaining());
  if (!m_Lead.Set(lead, last) || !m_Trail.Set(r.Take(trailLen), trailLen)) {
    Init();
    return 0;
  }
  m_byFlag = flag;
  m_wNo = number;
  m_byAttr = attr;
  memcpy(m_abyAddr, addr, 3);
  m_bSet = true;
  used = t + static_cast<DWORD>(snLen);
  return 1;
}

// Writes the fields in the order SetHinsiDic reads them. The size comes first, so it is computed
// from the fields before anything is written.
int CDicHinsiCorePlain::GetHinsiDic(BYTE* out, DWORD room) const {
  if (!m_bSet || out == nullptr) return 0;
  DWORD t = CalcSize();
  CByteWriter w(out, room);
  w.WriteShortNumber(t);
  w.WriteByte(m_byFlag);
  w.WriteBytes(m_Lead.Get(), m_Lead.GetLen());
  w.WriteShortNumber(m_wNo);
  if (m_byFlag & HINSI_PLAIN_F_ATTR) w.WriteByte(m_byAttr);
  if (m_byFlag & HINSI_PLAIN_F_ADDR) w.WriteBytes(m_abyAddr, 3);
  w.WriteBytes(m_Trail.Get(), m_Trail.GetLen());
  return w.ok() ? 1 : 0;
}

// Any number from 1 to kMaxShortNumber is accepted without looking at the table, so a plain word
// can hold a number that the compact form cannot represent.
int CDicHinsiCorePlain::SetHinsiNo(DWORD number) {
  Init();
  if (number == 0 || number > kMaxShortNumber) return 0;
  m_wNo = static_cast<WORD>(number);
  m_bSet = true;
  return 1;
}

int CDicHinsiCorePlain::GetHinsiNo(DWORD, int) const { return m_bSet ? m_wNo : kHinsiNoFallback; }

// The pattern is resolved by a temporary compact object and then reduced to one number by
// CopyFrom. On failure this object is emptied, as the compact form would be.
int CDicHinsiCorePlain::SetHinsiAnl(const BYTE* form) {
  CDicHinsiCore compact;
  if (!compact.SetHinsiAnl(form)) {
    Init();
    return 0;
  }
  return CopyFrom(compact);
}

// This fails for a number without a table row, since the pattern comes from the compact form.
int CDicHinsiCorePlain::GetHinsiAnl(BYTE* form, int loose) const {
  CDicHinsiCore compact;
  if (!CopyTo(compact)) return 0;
  return compact.GetHinsiAnl(form, loose);
}

int CDicHinsiCorePlain::SetHinsiKgr(const BYTE* key) {
  CDicHinsiCore compact;
  if (!compact.SetHinsiKgr(key)) {
    Init();
    return 0;
  }
  return CopyFrom(compact);
}

int CDicHinsiCorePlain::GetHinsiKgr(BYTE* key) const {
  CDicHinsiCore compact;
  if (!CopyTo(compact)) return 0;
  return compact.GetHinsiKgr(key);
}

// Equal only when the other word has no second number, so a noun-adverb with both halves does not
// equal plain number 1.
int CDicHinsiCorePlain::Compare(const CDicHinsiCoreIF* other, int loose) const {
  if (other == nullptr || !m_bSet) return 0;
  return (other->GetHinsiCtr(loose) <= 1 && other->GetHinsiNo(0, loose) == m_wNo) ? 1 : 0;
}

int CDicHinsiCorePlain::IsIncluded(const CDicHinsiCoreIF* other, int loose) const {
  if (other == nullptr || !m_bSet) return 0;
  return HasNumber(*other, m_wNo, loose) ? 1 : 0;
}

int CDicHinsiCorePlain::IsInvisible() const {
  return ((m_byFlag & HINSI_PLAIN_F_ATTR) && (m_byAttr & HINSI_PLAIN_INVISIBLE)) ? 1 : 0;
}

void CDicHinsiCorePlain::SetInvisible() {
  if (!m_bSet) return;
  // The byte is zeroed only when the group is new; a level-down or postal mark already in it has
  // to survive.
  if (!(m_byFlag & HINSI_PLAIN_F_ATTR)) {
    m_byFlag |= HINSI_PLAIN_F_ATTR;
    m_byAttr = 0;
  }
  m_byAttr |= HINSI_PLAIN_INVISIBLE;
}

void CDicHinsiCorePlain::UnsetInvisible() {
  if (!(m_byFlag & HINSI_PLAIN_F_ATTR)) return;
  m_byAttr = static_cast<BYTE>(m_byAttr & ~HINSI_PLAIN_INVISIBLE);
  // The three marks share this byte, so the group is dropped only when none is left, which
  // shortens the record by one byte.
  if (m_byAttr == 0) m_byFlag = static_cast<BYTE>(m_byFlag & ~HINSI_PLAIN_F_ATTR);
}

int CDicHinsiCorePlain::IsLevelDown() const {
  return ((m_byFlag & HINSI_PLAIN_F_ATTR) && (m_byAttr & HINSI_PLAIN_LEVELDOWN)) ? 1 : 0;
}

void CDicHinsiCorePlain::SetLevelDown() {
  if (!m_bSet) return;
  if (!(m_byFlag & HINSI_PLAIN_F_ATTR)) {
    m_byFlag |= HINSI_PLAIN_F_ATTR;
    m_byAttr = 0;
  }
  m_byAttr |= HINSI_PLAIN_LEVELDOWN;
}

int CDicHinsiCorePlain::IsPostalPref() const {
  return ((m_byFlag & HINSI_PLAIN_F_ATTR) && (m_byAttr & HINSI_PLAIN_POSTAL)) ? 1 : 0;
}

void CDicHinsiCorePlain::SetPostalPref() {
  if (!m_bSet) return;
  if (!(m_byFlag & HINSI_PLAIN_F_ATTR)) {
    m_byFlag |= HINSI_PLAIN_F_ATTR;
    m_byAttr = 0;
  }
  m_byAttr |= HINSI_PLAIN_POSTAL;
}

void CDicHinsiCorePlain::SetPrfInfo(const CDicHinsiCoreIF* other) {
  if (other != nullptr && other->IsPostalPref()) SetPostalPref();
}

void CDicHinsiCorePlain::SetAddrPrefData(const BYTE* bytes) {
  if (bytes == nullptr || !m_bSet) return;
  // As in the compact form, three zeros add nothing and do not clear earlier data.
  if (bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 0) return;
  m_byFlag |= HINSI_PLAIN_F_ADDR;
  memcpy(m_abyAddr, bytes, 3);
}

void CDicHinsiCorePlain::GetAddrPrefData(BYTE* bytes) const {
  if (bytes == nullptr) return;
  if (m_byFlag & HINSI_PLAIN_F_ADDR) {
    memcpy(bytes, m_abyAddr, 3);
  } else {
    memset(bytes, 0, 3);
  }
}

int CDicHinsiCorePlain::SetPlainData(const CBuf_t<BYTE>& lead, const CBuf_t<BYTE>& trail) {
  if (!m_Lead.Copy(lead) || !m_Trail.Copy(trail)) return 0;
  // The lead flag must follow the buffer: the flag byte opens the chain, and SetHinsiDic finds the
  // leading bytes only through it.
  if (m_Lead.IsEmpty()) {
    m_byFlag = static_cast<BYTE>(m_byFlag & ~HINSI_PLAIN_F_LEAD);
  } else {
    m_byFlag |= HINSI_PLAIN_F_LEAD;
  }
  return 1;
}

int CDicHinsiCorePlain::GetPlainData(CBuf_t<BYTE>& lead, CBuf_t<BYTE>& trail) const {
  if (!lead.Copy(m_Lead) || !trail.Copy(m_Trail)) return 0;
  return 1;
}
