// CBunmyaku: the readers of the context records in a word's dictionary
// data (layout in bunmyaku.h).
#include "ce/naka/bunmyaku.h"

#include <cstring>

namespace {

// Every bound uses the smaller of the data's length and its capacity.
int Length(const BUN_DATA& d) {
  // With DataLen 12 and BufSize 8 the result is 8. A null pointer or a length that is not positive
  // gives 0, which makes Fits fail for every record.
  const int n = d.DataLen < d.BufSize ? d.DataLen : d.BufSize;
  return d.pData != nullptr && n > 0 ? n : 0;
}

// Byte 1's flags, read from the second byte whatever byte 0 says.
BYTE HeaderFlags(const BUN_DATA& d) { return Length(d) >= 2 ? d.pData[1] : 0; }

// A context group is there when its flag in byte 0 and the context flag
// of byte 1 are set.
bool HasGroup(const BUN_DATA& d, BUND_TYPE kind) {
  // Bit kind - 1 stands for the group, so a kind of value 3 is looked up as 0x04; kind must be at
  // least 1. Data shorter than two bytes has no group.
  if (Length(d) < 2 || !(HeaderFlags(d) & 0x01)) return false;
  return (d.pData[0] & (1 << (kind - 1))) != 0;
}

// Positions a cursor of 0 at its group; false when that fails.
bool Position(const BUN_DATA& d, BUND_TYPE kind, short* pos) {
  // A cursor of 0 can stand for "not placed yet" because byte 0 belongs to the header and no
  // record starts there.
  return *pos != 0 || CBunmyaku::BunDicGetDataStartPos(d, kind, pos) != 0;
}

// True when the n bytes of a record at pos lie inside the data.
bool Fits(const BUN_DATA& d, short pos, int n) { return pos >= 0 && pos + n <= Length(d); }

// High byte first: 0x01 0x2C is 300.
WORD Word(const unsigned char* p) { return static_cast<WORD>((p[0] << 8) | p[1]); }

}  // namespace

// Finds where a group starts by reading over the groups before it, in their fixed order. An absent
// group's reader returns 1 with zero flags and leaves p alone, so its loop runs once and skips
// nothing. Since p is past the header by then, the readers do not call back here. On failure *pos
// stays 0.
int CBunmyaku::BunDicGetDataStartPos(const BUN_DATA& data, BUND_TYPE kind, short* pos) {
  const int n = Length(data);
  *pos = 0;
  short p = 0;
  if (kind > BUND_HEADER) {
    // A header whose bytes all continue runs to the end of the data.
    while (p < n && (data.pData[p++] & 0x80) != 0) {
    }
  }
  // Homonym marks are single bytes, chained by their own 0x80 bit.
  if (kind > BUND_HOMO) {
    BYTE mark = 0;
    do {
      if (!BunDicGetHomo(data, &mark, &p)) return 0;
    } while (mark & 0x80);
  }
  // There is a single stem record, so no loop: its reader does not even pass on bit 0x80.
  if (kind > BUND_STEM) {
    BYTE code = 0, flags = 0;
    if (!BunDicGetStem(data, &code, &flags, &p)) return 0;
  }
  // This loop relies on BunDicGetNmlPrl keeping 0x80 among the flags it returns.
  if (kind > BUND_NML) {
    BYTE field = 0, flags = 0;
    do {
      if (!BunDicGetNmlPrl(data, &field, &flags, nullptr, &p)) return 0;
    } while (flags & 0x80);
  }
  if (kind > BUND_NUM) {
    WORD id = 0;
    BYTE flags = 0;
    do {
      if (!BunDicGetNum(data, &id, &flags, &p)) return 0;
    } while (flags & 0x80);
  }
  if (kind > BUND_ENUM) {
    WORD id = 0;
    BYTE flags = 0;
    do {
      if (!BunDicGetEnum(data, &id, &flags, &p)) return 0;
    } while (flags & 0x80);
  }
  if (kind > BUND_SYNC) {
    BYTE group = 0, sub = 0, flags = 0;
    WORD id = 0;
    do {
      if (!BunDicGetSync(data, &group, &id, &sub, &flags, &p)) return 0;
    } while (flags & 0x80);
  }
  // One record of variable length, whose own first byte says how far to step.
  if (kind > BUND_YOGEN && !BunDicGetYogen(data, &p)) return 0;
  *pos = p;
  return 1;
}

// The readers share this contract: 1 with zeroed outputs when the group is absent, 0 when the data
// is too short or the group can't be reached, and otherwise 1 with the cursor behind the record. A
// caller tells "absent" from "present" by the outputs, not by the result.
int CBunmyaku::BunDicGetHomo(const BUN_DATA& data, BYTE* mark, short* pos) {
  *mark = 0;
  if (!HasGroup(data, BUND_HOMO)) return 1;
  if (!Position(data, BUND_HOMO, pos) || !Fits(data, *pos, 1)) return 0;
  *mark = data.pData[(*pos)++];
  return 1;
}

// One byte holds both parts: 0x25 gives code 5 and flags 0x20.
int CBunmyaku::BunDicGetStem(const BUN_DATA& data, BYTE* code, BYTE* flags, short* pos) {
  *code = *flags = 0;
  if (!HasGroup(data, BUND_STEM)) return 1;
  if (!Position(data, BUND_STEM, pos) || !Fits(data, *pos, 1)) return 0;
  const BYTE b = data.pData[(*pos)++];
  *code = b & 0x0F;
  *flags = b & 0x30;
  return 1;
}

// Reads one two-byte record, a field code and its flag byte. A code outside 1 to 19 and 48 to 72
// comes back as 0, yet the cursor still moves on and the flags are still given, so a walk over the
// group keeps its place.
int CBunmyaku::BunDicGetNmlPrl(const BUN_DATA& data, BYTE* field, BYTE* flags, BYTE* weight,
                               short* pos) {
  *field = *flags = 0;
  if (weight != nullptr) *weight = 0;
  if (!HasGroup(data, BUND_NML)) return 1;
  if (!Position(data, BUND_NML, pos) || !Fits(data, *pos, 2)) return 0;
  const BYTE code = data.pData[*pos];
  const BYTE f = data.pData[*pos + 1];
  *pos = static_cast<short>(*pos + 2);
  *field = (code >= 1 && code <= 19) || (code >= 48 && code <= 72) ? code : 0;
  *flags = f & 0x83;
  // Bits 0x10 and 0x20 form a weight of 0 to 3. A flag byte of 0xB1 gives weight 3 and flags 0x81.
  if (weight != nullptr) *weight = static_cast<BYTE>(((f & 0x10) ? 1 : 0) + ((f & 0x20) ? 2 : 0));
  return 1;
}

// Three bytes: a two-byte id and the flags. Bytes 03 FF give id 1023, while 04 00 is out of range
// and becomes 0; the record is stepped over in both cases.
int CBunmyaku::BunDicGetNum(const BUN_DATA& data, WORD* id, BYTE* flags, short* pos) {
  *id = 0;
  *flags = 0;
  if (!HasGroup(data, BUND_NUM)) return 1;
  if (!Position(data, BUND_NUM, pos) || !Fits(data, *pos, 3)) return 0;
  const WORD v = Word(data.pData + *pos);
  *flags = data.pData[*pos + 2];
  *pos = static_cast<short>(*pos + 3);
  *id = v >= 1 && v <= 1023 ? v : 0;
  return 1;
}

// Laid out like the record of BunDicGetNum but with a wider range: 06 FF gives 1791, 07 00 becomes
// 0.
int CBunmyaku::BunDicGetEnum(const BUN_DATA& data, WORD* id, BYTE* flags, short* pos) {
  *id = 0;
  *flags = 0;
  if (!HasGroup(data, BUND_ENUM)) return 1;
  if (!Position(data, BUND_ENUM, pos) || !Fits(data, *pos, 3)) return 0;
  const WORD v = Word(data.pData + *pos);
  *flags = data.pData[*pos + 2];
  *pos = static_cast<short>(*pos + 3);
  *id = v >= 1 && v <= 1791 ? v : 0;
  return 1;
}

// Five bytes: group, two-byte id, sub, flags. Unlike the two readers above, the id is passed on
// without a range test.
int CBunmyaku::BunDicGetSync(const BUN_DATA& data, BYTE* group, WORD* id, BYTE* sub, BYTE* flags,
                             short* pos) {
  *group = *sub = *flags = 0;
  *id = 0;
  if (!HasGroup(data, BUND_SYNC)) return 1;
  if (!Position(data, BUND_SYNC, pos) || !Fits(data, *pos, 5)) return 0;
  const unsigned char* r = data.pData + *pos;
  *group = r[0];
  *id = Word(r + 1);
  *sub = r[3];
  *flags = r[4];
  *pos = static_cast<short>(*pos + 5);
  return 1;
}

// Only steps over the record. The low five bits of its first byte count the bytes that follow, so
// 0x43 has k = 3 and moves the cursor by 4.
int CBunmyaku::BunDicGetYogen(const BUN_DATA& data, short* pos) {
  if (!HasGroup(data, BUND_YOGEN)) return 1;
  if (!Position(data, BUND_YOGEN, pos)) return 0;
  // Two bytes are asked for even when k would turn out to be 0.
  if (!Fits(data, *pos, 2)) {
    ++*pos;
    return 0;
  }
  const int k = data.pData[*pos] & 0x1F;
  if (!Fits(data, *pos, 1 + k)) {
    ++*pos;
    return 0;
  }
  *pos = static_cast<short>(*pos + 1 + k);
  return 1;
}

// Presence hangs on bit 0x02 of byte 1, not on the group flags of byte 0. The position is worked
// out in a copy, so the caller's cursor does not move, unlike with the group readers.
int CBunmyaku::BunDicGetCost(const BUN_DATA& data, BYTE* cost, short* pos) {
  *cost = 0;
  if (Length(data) < 2 || !(HeaderFlags(data) & 0x02)) return 1;
  short at = *pos;
  if (at == 0 && !BunDicGetDataStartPos(data, BUND_COST, &at)) return 0;
  if (!Fits(data, at, 1)) return 0;
  *cost = data.pData[at];
  return 1;
}

int CBunmyaku::BunDicGetSuruCost(const BUN_DATA& data, BYTE* cost) {
  *cost = 0;
  // Both bits are needed: this byte stands directly behind the cost byte, so its place is known
  // only when that one is there too.
  if (Length(data) < 2 || (HeaderFlags(data) & 0x06) != 0x06) return 1;
  short at = 0;
  if (!BunDicGetDataStartPos(data, BUND_COST, &at)) return 0;
  ++at;  // past the cost byte
  if (!Fits(data, at, 1)) return 0;
  *cost = data.pData[at];
  return 1;
}

// Only the field is blanked for a parallel code; flags, weight and cursor remain those of the
// record that was read.
int CBunmyaku::BunDicGetNml(const BUN_DATA& data, BYTE* field, BYTE* flags, BYTE* weight,
                            short* pos) {
  const int ok = BunDicGetNmlPrl(data, field, flags, weight, pos);
  if (*field > 19) *field = 0;  // the codes only parallel entries use
  return ok;
}

int CBunmyaku::BunDicGetPrl(const BUN_DATA& data, BYTE* field, BYTE* flags, short* pos) {
  return BunDicGetNmlPrl(data, field, flags, nullptr, pos);
}

namespace {

// Bit `bit` of homonym mark byte `which` (0 the first, 1 the second); a
// second byte is there only when the first continues.
int HomoMark(const BUN_DATA& data, int which, BYTE bit) {
  // Starting from 0 lets the first read find the group. It leaves pos on the next byte, so the
  // second read continues from there instead of starting over.
  short pos = 0;
  BYTE mark = 0;
  if (!CBunmyaku::BunDicGetHomo(data, &mark, &pos)) return 0;
  if (which == 1) {
    if (!(mark & 0x80)) return 0;
    if (!CBunmyaku::BunDicGetHomo(data, &mark, &pos)) return 0;
  }
  return (mark & bit) != 0 ? 1 : 0;
}

}  // namespace

// These tests walk the data anew on each call and keep no state. An absent group or unreadable
// data answers 0, the same as a bit that is not set.
int CBunmyaku::HAS_HOMO1_43(const BUN_DATA& data) { return HomoMark(data, 0, 0x01); }
int CBunmyaku::HAS_HOMO1_22(const BUN_DATA& data) { return HomoMark(data, 0, 0x02); }
int CBunmyaku::HAS_HOMO1_21(const BUN_DATA& data) { return HomoMark(data, 0, 0x04); }
int CBunmyaku::HAS_HOMO1_ENUM(const BUN_DATA& data) { return HomoMark(data, 0, 0x08); }
int CBunmyaku::HAS_HOMO1_SHGN(const BUN_DATA& data) { return HomoMark(data, 0, 0x10); }
int CBunmyaku::HAS_HOMO1_SHGP(const BUN_DATA& data) { return HomoMark(data, 0, 0x20); }
int CBunmyaku::HAS_HOMO1_YOGEN(const BUN_DATA& data) { return HomoMark(data, 0, 0x40); }
int CBunmyaku::HAS_HOMO1_NEXT(const BUN_DATA& data) { return HomoMark(data, 0, 0x80); }
int CBunmyaku::HAS_HOMO2_SYNC(const BUN_DATA& data) { return HomoMark(data, 1, 0x01); }
int CBunmyaku::HAS_HOMO2_NEXT(const BUN_DATA& data) { return HomoMark(data, 1, 0x80); }

// Collects the field codes that BunDicMatchBunya compares with in the parallel pass. With only
// nonzero, just the entries with flag 0x02 are kept. A read failure returns 0 even when some codes
// are already in the list.
int CBunmyaku::BunDicGetAllPrlBunya(const BUN_DATA& data, int only) {
  std::memset(m_szPrlBunya, 0, sizeof m_szPrlBunya);
  // The last byte stays free, so the list always ends in a zero.
  const int room = static_cast<int>(sizeof m_szPrlBunya) - 1;
  int kept = 0;
  short pos = 0;
  BYTE field = 0, flags = 0;
  do {
    if (!BunDicGetPrl(data, &field, &flags, &pos)) return 0;
    // Ends the walk for an absent group, and also at a code outside the known ranges, whatever its
    // continuation bit says.
    if (field == 0) break;
    if ((only == 0 || (flags & 0x02)) && kept < room) m_szPrlBunya[kept++] = field;
  } while (flags & 0x80);
  return kept > 0 ? 1 : 0;
}

// Looks for the first taking-part entry whose code is in the pass's list. With list 5, 12 and
// entries 7 (flags 0x81) and 12 (flags 0x01) in the normal pass, 7 is not listed but continues,
// then 12 matches and is left in m_byMatchBunya. Other pass kinds never match.
int CBunmyaku::BunDicMatchBunya(const BUN_DATA& data) {
  const BYTE* list = nullptr;
  size_t listSize = 0;
  BYTE takesPart = 0;
  if (m_nPassKind == kPassNormal) {
    list = m_szBunya;
    listSize = sizeof m_szBunya;
    takesPart = 0x01;
  } else if (m_nPassKind == kPassParallel) {
    list = m_szPrlBunya;
    listSize = sizeof m_szPrlBunya;
    takesPart = 0x02;
  } else {
    return 0;
  }
  short pos = 0;
  BYTE field = 0, flags = 0;
  for (;;) {
    const int ok = m_nPassKind == kPassNormal ? BunDicGetNml(data, &field, &flags, nullptr, &pos)
                                              : BunDicGetPrl(data, &field, &flags, &pos);
    // In the normal pass a code above 19 has been turned into 0 by BunDicGetNml, so it ends the
    // search here as an absent group does.
    if (!ok || field == 0) return 0;
    if (flags & takesPart) {
      // The list ends at its first zero, or at the array's end when it is full.
      for (size_t i = 0; i < listSize && list[i] != 0; ++i) {
        if (list[i] == field) {
          m_byMatchBunya = field;
          return 1;
        }
      }
    }
    if (!(flags & 0x80)) return 0;
  }
}
