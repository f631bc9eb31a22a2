/*
 * Converts between part-of-speech numbers and the bit table that describes them. SetHinsiNo stores
 * one number and builds its table through getHintbl; SetHinsitbl stores a table and lists its
 * numbers through getNo and addNo. The two directions are not exact inverses, because some numbers
 * share bits and the second and third verb families are written without a row.
 * CvtTesselHinCode2QuibHinCode stands apart and maps external codes by its own table.
 */
#include "common/minor_hinsi.h"
#include "common/hinsi_view.h"

#include <cstring>

namespace {

// One bit of the part-of-speech table: byte index and bit value.
struct Bit {
  int byte;
  // A mask of 0 marks an unused slot, which getHintbl skips.
  unsigned char mask;
};

// The bits that the non-verb numbers 1 to 22 and 33 to 45, 68, 69 and 242
// map to (at most two bits each).
struct NumberBits {
  int number;
  Bit bits[2];
};
// Some entries share bits: 17 and 18 both stand for 0x10 in byte 14, and getNo reads that bit back
// as 18. Number 11 sets two bits that getNo reads as 1 and 39.
constexpr NumberBits kNumberBits[] = {
    {1, {{13, 0x80}, {0, 0}}},      {2, {{13, 0x80}, {12, 0x80}}},  {3, {{13, 0x80}, {12, 0x40}}},
    {4, {{13, 0x80}, {12, 0x20}}},  {5, {{13, 0x80}, {12, 0x10}}},  {6, {{13, 0x80}, {12, 0x08}}},
    {7, {{13, 0x80}, {12, 0x04}}},  {8, {{13, 0x80}, {12, 0x02}}},  {9, {{13, 0x40}, {0, 0}}},
    {10, {{13, 0x80}, {15, 0x10}}}, {11, {{13, 0x80}, {14, 0x02}}}, {12, {{13, 0x40}, {14, 0x02}}},
    {13, {{13, 0x20}, {0, 0}}},     {14, {{14, 0x80}, {0, 0}}},     {15, {{14, 0x40}, {0, 0}}},
    {16, {{14, 0x20}, {0, 0}}},     {17, {{14, 0x10}, {0, 0}}},     {18, {{14, 0x10}, {0, 0}}},
    {19, {{13, 0x02}, {0, 0}}},     {20, {{13, 0x01}, {0, 0}}},     {21, {{13, 0x08}, {0, 0}}},
    {22, {{13, 0x04}, {0, 0}}},     {33, {{15, 0x40}, {0, 0}}},     {34, {{15, 0x04}, {0, 0}}},
    {35, {{15, 0x20}, {0, 0}}},     {36, {{15, 0x10}, {0, 0}}},     {37, {{15, 0x02}, {0, 0}}},
    {38, {{15, 0x01}, {0, 0}}},     {39, {{14, 0x02}, {0, 0}}},     {40, {{14, 0x01}, {0, 0}}},
    {41, {{14, 0x08}, {0, 0}}},     {42, {{14, 0x04}, {0, 0}}},     {43, {{16, 0x20}, {0, 0}}},
    {44, {{16, 0x10}, {0, 0}}},     {45, {{16, 0x08}, {0, 0}}},     {68, {{16, 0x02}, {0, 0}}},
    {69, {{16, 0x01}, {0, 0}}},     {242, {{15, 0x08}, {0, 0}}},
};

// The verb rows: the row bit in bytes 17/18 and the numbers of the
// five-row verb and of the second and third verb families (0 = none).
struct VerbRow {
  Bit row;
  int godan;
  int second;
  int third;
};
// Number 67 stands in two rows, and addNo lists it once when both row bits are set.
constexpr VerbRow kVerbRows[] = {
    {{17, 0x80}, 31, 0, 67},  {{17, 0x40}, 23, 46, 55}, {{17, 0x20}, 24, 47, 56},
    {{17, 0x10}, 25, 0, 57},  {{17, 0x08}, 26, 48, 59}, {{17, 0x04}, 27, 0, 61},
    {{17, 0x02}, 28, 51, 63}, {{17, 0x01}, 29, 52, 64}, {{18, 0x80}, 30, 54, 66},
    {{18, 0x40}, 32, 50, 62}, {{18, 0x04}, 0, 0, 58},   {{18, 0x02}, 0, 49, 60},
    {{18, 0x01}, 0, 53, 67},
};

// A number and the one bit of a given byte that stands for it.
struct NumberBit {
  int number;
  unsigned char mask;
};
// Five-row variants: 15:0x80 plus their own bit in byte 18.
constexpr NumberBit kGodanVariants[] = {{243, 0x20}, {244, 0x10}, {245, 0x08}};
// The numbers read back from bytes 13 to 16, in listing order.
constexpr NumberBit kByte13[] = {{9, 0x40},  {13, 0x20}, {21, 0x08},
                                 {22, 0x04}, {19, 0x02}, {20, 0x01}};
constexpr NumberBit kByte14[] = {{14, 0x80}, {15, 0x40}, {16, 0x20}, {18, 0x10},
                                 {41, 0x08}, {42, 0x04}, {39, 0x02}, {40, 0x01}};
// Bits 0x02 and 0x01 of this byte are left out because getNo reads them last, as 37 and 38.
constexpr NumberBit kByte15[] = {{33, 0x40}, {34, 0x04}, {35, 0x20}, {36, 0x10}, {242, 0x08}};
constexpr NumberBit kByte16[] = {{43, 0x20}, {44, 0x10}, {45, 0x08}};

// External morpheme code -> engine number.
struct CodePair {
  unsigned long code;
  int number;
};
// Several codes may lead to one number, such as 30 to 34 to 19, so a number does not identify its
// code.
constexpr CodePair kCodePairs[] = {
    {1, 1},   {7, 2},   {8, 3},   {9, 4},   {10, 5},  {11, 6},  {12, 7},  {13, 8},  {17, 9},
    {20, 10}, {21, 11}, {22, 12}, {23, 13}, {24, 14}, {26, 15}, {27, 16}, {28, 17}, {29, 18},
    {30, 19}, {31, 19}, {32, 19}, {33, 19}, {34, 19}, {36, 20}, {37, 21}, {38, 21}, {39, 21},
    {40, 21}, {41, 21}, {42, 21}, {43, 22}, {44, 23}, {46, 24}, {48, 25}, {50, 26}, {52, 27},
    {54, 28}, {56, 29}, {58, 30}, {60, 31}, {62, 32}, {63, 33}, {64, 33}, {65, 34}, {66, 35},
    {67, 36}, {72, 37}, {73, 37}, {75, 38}, {76, 39}, {77, 40}, {78, 41},
};
static_assert(sizeof kCodePairs / sizeof kCodePairs[0] == 52, "52 code pairs");

}  // namespace

CMinorHinsi::CMinorHinsi() : m_hinsiCount(0) {
  std::memset(m_hinsiNo, 0, sizeof m_hinsiNo);
  std::memset(m_hinsiTbl, 0, sizeof m_hinsiTbl);
}

CMinorHinsi::~CMinorHinsi() = default;

// The list holds the given number even when getHintbl does not know it; the table is then all
// zero.
void CMinorHinsi::SetHinsiNo(int number) {
  std::memset(m_hinsiNo, 0, sizeof m_hinsiNo);
  m_hinsiNo[0] = number;
  m_hinsiCount = 1;
  getHintbl(number);
}

// A null table leaves the stored one in place and only lists its numbers again. A table shorter
// than HINSI_TBL_SIZE replaces just its leading bytes, and the rest keep their former values.
void CMinorHinsi::SetHinsitbl(const unsigned char* table, unsigned long length) {
  if (table != nullptr) {
    unsigned long n = length < static_cast<unsigned long>(HINSI_TBL_SIZE) ? length : HINSI_TBL_SIZE;
    std::memcpy(m_hinsiTbl, table, n);
  }
  std::memset(m_hinsiNo, 0, sizeof m_hinsiNo);
  m_hinsiCount = 0;
  getNo();
}

// The first matching group decides. Number 2 sets 0x80 in bytes 13 and 12; number 24 sets the
// five-row flag and 0x20 in byte 17. An unknown number leaves the table zero.
void CMinorHinsi::getHintbl(int number) {
  std::memset(m_hinsiTbl, 0, sizeof m_hinsiTbl);
  for (const NumberBits& nb : kNumberBits) {
    if (nb.number != number) continue;
    for (const Bit& b : nb.bits) {
      if (b.mask != 0) m_hinsiTbl[b.byte] |= b.mask;
    }
    return;
  }
  for (const VerbRow& row : kVerbRows) {
    if (row.godan != 0 && row.godan == number) {
      HinsiView(m_hinsiTbl).VerbClass() |= 0x80;
      m_hinsiTbl[row.row.byte] |= row.row.mask;
      return;
    }
  }
  for (const NumberBit& v : kGodanVariants) {
    if (v.number == number) {
      HinsiView(m_hinsiTbl).VerbClass() |= 0x80;
      HinsiView(m_hinsiTbl).Row2() |= v.mask;
      return;
    }
  }
  // The second and third verb families carry only their family bit.
  if (number >= 46 && number <= 54) HinsiView(m_hinsiTbl).VerbClass2() |= 0x80;
  // No row bit is set here, and getNo needs one to name a verb of these families, so the number
  // itself survives only in m_hinsiNo.
  if (number >= 55 && number <= 67) HinsiView(m_hinsiTbl).VerbClass2() |= 0x40;
}

// Ignores 0, which the verb rows use for "none", as well as repeats and numbers past kMaxHinsiNo.
// A zero follows the last number, so m_hinsiNo needs one element more than kMaxHinsiNo.
void CMinorHinsi::addNo(int number) {
  if (number == 0 || m_hinsiCount >= kMaxHinsiNo) return;
  for (int i = 0; i < m_hinsiCount; ++i) {
    if (m_hinsiNo[i] == number) return;
  }
  m_hinsiNo[m_hinsiCount++] = number;
  m_hinsiNo[m_hinsiCount] = 0;
}

// Expects the list to be empty. The order of the steps is the order of the list, and it decides
// which numbers are dropped once the list is full.
void CMinorHinsi::getNo() {
  const unsigned char* t = m_hinsiTbl;
  if (t[13] & 0x80) {
    static constexpr unsigned char kNounBits[] = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02};
    // Number 1 is the noun without a finer bit. A byte 12 of 0xC0 lists 2 and 3 but not 1, while 0
    // lists 1 alone.
    bool any = false;
    for (int i = 0; i < 7; ++i) {
      if (t[12] & kNounBits[i]) {
        addNo(2 + i);
        any = true;
      }
    }
    if (!any) addNo(1);
  }
  for (const NumberBit& b : kByte13) {
    if (t[13] & b.mask) addNo(b.number);
  }
  for (const NumberBit& b : kByte14) {
    if (t[14] & b.mask) addNo(b.number);
  }
  // The higher bits of bytes 15 and 16 open this part; the two lowest bits of each are read after
  // it.
  if (t[15] > 3 || t[16] > 7) {
    // One pass per family: the five-row verbs of every row set, then the
    // second family, then the third.
    for (int family = 0; family < 3; ++family) {
      // The families share the row bits. With 0x40 in byte 17, the five-row flag gives 23 and the
      // second family's flag gives 46; with both flags the two are listed in that order.
      const bool on = family == 0 ? (t[15] & 0x80) : family == 1 ? (t[16] & 0x80) : (t[16] & 0x40);
      if (!on) continue;
      for (const VerbRow& row : kVerbRows) {
        if (!(t[row.row.byte] & row.row.mask)) continue;
        addNo(family == 0 ? row.godan : family == 1 ? row.second : row.third);
      }
    }
    // The variants' bits in byte 18 count only under the five-row flag.
    if (t[15] & 0x80) {
      for (const NumberBit& v : kGodanVariants) {
        if (t[18] & v.mask) addNo(v.number);
      }
    }
    for (const NumberBit& b : kByte15) {
      if (t[15] & b.mask) addNo(b.number);
    }
    for (const NumberBit& b : kByte16) {
      if (t[16] & b.mask) addNo(b.number);
    }
  }
  if ((t[15] & 0x03) || (t[16] & 0x03)) {
    if (t[15] & 0x02) addNo(37);
    if (t[15] & 0x01) addNo(38);
    if (t[16] & 0x02) addNo(68);
    if (t[16] & 0x01) addNo(69);
  }
}

// Takes the first matching pair, so 31 gives 19. A code outside the table, such as 2, gives 0,
// which no pair uses as a number.
int CvtTesselHinCode2QuibHinCode(unsigned long code) {
  for (const CodePair& p : kCodePairs) {
    if (p.code == code) return p.number;
  }
  return 0;
}
