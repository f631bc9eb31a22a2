// A replacement-rule block written record by record, for the reader's and
// the applier's tests: each record is its content (flags and fields); the
// writer adds the length bytes, the block frames, the offset table and the
// header.
#ifndef QUIB_TESTS_CE_NAKA_REP_RULE_BLOCK_H
#define QUIB_TESTS_CE_NAKA_REP_RULE_BLOCK_H

#include <string>
#include <vector>

#include "ce/naka/yomi_text.h"
#include "common/win_type.h"

namespace reptest {

using Bytes = std::vector<BYTE>;

// Byte i of the value is v shifted right by 8 * i, so numbers are stored low byte first on every
// host: 0x1001 becomes 01 10 00 00.
inline void Put32(Bytes& b, DWORD v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<BYTE>(v >> (8 * i)));
}

// Callers take a record's length byte from the size of these bytes, not from the length of the
// kana string.
inline Bytes Reading(const std::u16string& kana) {
  const std::string y = quibtest::Yomi(kana);
  return Bytes(y.begin(), y.end());
}

// Record contents.
inline Bytes Premise(const std::u16string& kana, BYTE target = 1, BYTE type = 1, BYTE permit = 0) {
  const Bytes y = Reading(kana);
  // Five flag bits are set and five fields follow: target, type, permit, the reading's length and
  // the reading.
  Bytes r = {0x1F, target, type, permit, static_cast<BYTE>(y.size())};
  r.insert(r.end(), y.begin(), y.end());
  return r;
}
inline Bytes Substitute(const std::u16string& kana, const std::u16string& notation, BYTE pos) {
  const Bytes y = Reading(kana);
  Bytes r = {0x1F, static_cast<BYTE>(y.size())};
  r.insert(r.end(), y.begin(), y.end());
  // The length counts bytes, two for each unit, and must fit one byte: 学校 gives 4, followed by 66
  // 5B for 学, low byte first.
  r.push_back(static_cast<BYTE>(2 * notation.size()));
  for (char16_t u : notation) {
    r.push_back(static_cast<BYTE>(u & 0xFF));
    r.push_back(static_cast<BYTE>(u >> 8));
  }
  r.push_back(pos);
  return r;
}
inline Bytes Special(BYTE mode, BYTE target, BYTE group, BYTE item) {
  // The fourth byte tells the condition kinds apart: 4 here, 2 in YomiCond and 5 in Or. The fields
  // after it have a flag byte of their own.
  return {0x07, mode, target, 4, 0x03, group, item};
}
inline Bytes YomiCond(BYTE mode, BYTE target, BYTE mt, BYTE type, BYTE permit,
                      const std::u16string& kana) {
  const Bytes y = Reading(kana);
  Bytes r = {0x07, mode, target, 2, 0x1F, mt, type, permit, static_cast<BYTE>(y.size())};
  r.insert(r.end(), y.begin(), y.end());
  return r;
}
inline Bytes Or(BYTE mode, BYTE target, const std::vector<DWORD>& children) {
  // The count is a single byte, but each child is a full 32-bit number, written just as the caller
  // gives it.
  Bytes r = {0x07, mode, target, 5, 0x03, static_cast<BYTE>(children.size())};
  for (DWORD c : children) Put32(r, c);
  return r;
}
inline Bytes Set(BYTE mode, const std::vector<DWORD>& conditions) {
  Bytes r = {0x07, mode, static_cast<BYTE>(conditions.size())};
  for (DWORD c : conditions) Put32(r, c);
  return r;
}
inline Bytes Rule(DWORD id, DWORD premise, DWORD substitute, const std::vector<DWORD>& sets) {
  Bytes r = {0x1F};
  Put32(r, id);
  Put32(r, premise);
  Put32(r, substitute);
  r.push_back(static_cast<BYTE>(sets.size()));
  for (DWORD s : sets) Put32(r, s);
  return r;
}

struct RuleBlock {
  std::vector<Bytes> blocks[5];  // premise, substitute, condition, set, rule records
  BYTE flags = 0x1F;
  DWORD marker = 1;

  Bytes Build() const {
    Bytes body;
    DWORD offsets[5] = {};
    // The body begins after 8 fixed bytes, 9 for the length, marker and flags, and five 4-byte
    // offsets: 8 + 9 + 20 = 37. Offsets therefore count from the start of the whole output.
    const DWORD start = 8 + 9 + 4 * 5;
    for (int i = 0; i < 5; ++i) {
      offsets[i] = start + static_cast<DWORD>(body.size());
      Bytes records;
      for (const Bytes& r : blocks[i]) {
        // The length byte leaves itself out, so a record can have at most 255 bytes.
        records.push_back(static_cast<BYTE>(r.size()));
        records.insert(records.end(), r.begin(), r.end());
      }
      // The frame's size covers the count and the records but not itself. A premise with a
      // five-byte reading has 10 bytes, 11 with its length byte; the size is 15, the frame takes
      // 19 bytes, and the next one begins at 37 + 19 = 56.
      Put32(body, static_cast<DWORD>(4 + records.size()));
      Put32(body, static_cast<DWORD>(blocks[i].size()));
      body.insert(body.end(), records.begin(), records.end());
    }
    Bytes out = {8, 0, 0, 0, 1, 0, 0, 0};
    // 29 is the 9 bytes from this number to the flags plus the 20 bytes of offsets.
    Put32(out, 29);
    Put32(out, marker);
    out.push_back(flags);
    for (int i = 0; i < 5; ++i) {
      // Bit i of the flags decides whether offset i is written; the default 0x1F writes all five.
      if (flags & (1 << i)) Put32(out, offsets[i]);
    }
    out.insert(out.end(), body.begin(), body.end());
    return out;
  }
};

// ｶﾞｯｺｳ → 学校 (a noun) when the clause before is a noun.
inline RuleBlock Example() {
  // Every block holds a single record, so each reference is 0: the rule names premise 0,
  // substitute 0 and set 0, and the set names condition 0.
  RuleBlock b;
  b.blocks[0] = {Premise(u"ｶﾞｯｺｳ")};
  b.blocks[1] = {Substitute(u"ｶﾞｯｺｳ", u"学校", 1)};
  b.blocks[2] = {Special(1, 2, 1, 10)};
  b.blocks[3] = {Set(1, {0})};
  b.blocks[4] = {Rule(0x1001, 0, 0, {0})};
  return b;
}

}  // namespace reptest

#endif  // QUIB_TESTS_CE_NAKA_REP_RULE_BLOCK_H
