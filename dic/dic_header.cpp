/*
 * Translates a dictionary header between its 256-byte big-endian image and fields in memory, and
 * uses the table list in it to find, load, save and grow the other tables. Read goes through
 * SetData; Write and WriteAll go through GetData, and only WriteAll adds the fixed part from
 * GetROData. A layout record chosen at construction supplies the number of fixed words, their
 * starting values and the order of the growing tables, so one class serves both header kinds. The
 * setters and CheckTopBlockMove change memory only; the file follows when the header is written.
 */
#include "dic/dic_header.h"

#include <cstring>

#include "dic/dic_bytes.h"
#include "dic/quib_file.h"

namespace {

// Offsets inside the 256-byte image.
constexpr size_t kOffTableCtr = 64;
constexpr size_t kOffHinOrKosu = 66;
constexpr size_t kOffBlockKosu = 68;
constexpr size_t kOffBlockNoTop = 70;
constexpr size_t kOffBcSizeMax = 72;
constexpr size_t kOffBtLinkSizeMax = 74;
constexpr size_t kOffTailSizeMax = 76;
constexpr size_t kOffTimeInfo = 78;
constexpr size_t kOffDicTime1 = 82;
constexpr size_t kOffDicTime2 = 86;
// Bytes 90 and 91, between dictionary time 2 and this field, belong to kOffUpdateFlag, which the
// header file declares.
constexpr size_t kOffNionDaSize = 92;
constexpr size_t kOffNionKosu = 94;
constexpr size_t kOffReserved = 96;
// 16 entries of 8 bytes from byte 128 end exactly at byte 256, so a list index of 16 or more would
// leave the image.
constexpr size_t kOffTableList = 128;
constexpr size_t kTableEntrySize = 8;

// The fixed part of a new file. The format constants are written with
// these values and never read back.
const tagDICHEADERLAYOUT kCurrentLayout = {
    kDicHeaderFixedWords,
    {32,     100,    19,     8,      253,    32,     5,      0xFFFF, 0xFFFF,
     8192,   6144,   20480,  0x7FFF, 0x2001, 0x3001, 0x1001, 0x1002, 0x1003,
     0x1101, 0x1201, 0x1301, 0x10FF, 0,      255,    20,     0},
    {DICTBL_NION, DICTBL_HINOR, DICTBL_BLOCK_INFO, DICTBL_BLOCK_AREA},
};

// The older header differs in word 5, the block-count limit and the tail
// limit, and keeps its growing tables in the file order 9, 6, 7, 8.
const tagDICHEADERLAYOUT kOlderLayout = {
    kDicHeader13FixedWords,
    {32,     100,    19,     8,      253,    16,     5,      0xFFFF, 2048,
     8192,   6144,   12288,  0x7FFF, 0x2001, 0x3001, 0x1001, 0x1002, 0x1003,
     0x1101, 0x1201, 0x1301, 0x10FF, 0,      0,      0,      0},
    {DICTBL13_NION, DICTBL13_HINOR, DICTBL13_BLOCK_INFO, DICTBL13_BLOCK_AREA},
};

}  // namespace

CDicHeader::CDicHeader() : CDicHeader(&kCurrentLayout) {}

// m_awFixed has to be zeroed before Init runs, because Init reads the user flag out of it; a new
// object therefore starts with flag 0. The layout pointer must be set by then too, since Init
// copies its defaults.
CDicHeader::CDicHeader(const tagDICHEADERLAYOUT* layout)
    : m_pLayout(layout),
      m_awFixed(),
      m_wDicTableCtr(0),
      m_wHinOrKosu(0),
      m_wBlockKosu(0),
      m_wBlockNoTop(0),
      m_wBcSizeMax(0),
      m_wBtLinkSizeMax(0),
      m_wTailSizeMax(0),
      m_dwTimeInfo(0),
      m_dwDicTime1(0),
      m_dwDicTime2(0),
      m_nUpdateFlag(0),
      m_wNionDaSize(0),
      m_wNionKosu(0),
      m_abyReserved(),
      m_Table() {
  Init();
}

CDicHeader::~CDicHeader() = default;

int CDicHeader::Init() {
  // The flag is saved across the reset because the copied defaults hold 0 at this index, which
  // would turn a user dictionary's header into a system one.
  WORD userFlag = m_awFixed[DICHDR_USER_FLAG];
  memset(m_awFixed, 0, sizeof m_awFixed);
  memcpy(m_awFixed, m_pLayout->awDefault, sizeof(WORD) * m_pLayout->nFixedWords);
  m_awFixed[DICHDR_USER_FLAG] = userFlag;
  m_wDicTableCtr = 0;
  m_wHinOrKosu = 0;
  m_wBlockKosu = 0;
  m_wBlockNoTop = 0;
  m_wBcSizeMax = 0;
  m_wBtLinkSizeMax = 0;
  m_wTailSizeMax = 0;
  m_dwTimeInfo = 0;
  m_dwDicTime1 = 0;
  m_dwDicTime2 = 0;
  m_nUpdateFlag = 0;
  m_wNionDaSize = 0;
  m_wNionKosu = 0;
  memset(m_abyReserved, 0, sizeof m_abyReserved);
  memset(m_Table, 0, sizeof m_Table);
  return 1;
}

void CDicHeader::SetData(const BYTE* image) {
  // After this the limits are those of the file, not the layout defaults, and SetLimited checks
  // against them. In the older layout the loop stops after word 22, so words 23 to 25 keep their
  // values.
  for (int i = 0; i < m_pLayout->nFixedWords; ++i) m_awFixed[i] = Byte2Word_BE(image + 2 * i);
  m_wDicTableCtr = Byte2Word_BE(image + kOffTableCtr);
  m_wHinOrKosu = Byte2Word_BE(image + kOffHinOrKosu);
  m_wBlockKosu = Byte2Word_BE(image + kOffBlockKosu);
  m_wBlockNoTop = Byte2Word_BE(image + kOffBlockNoTop);
  m_wBcSizeMax = Byte2Word_BE(image + kOffBcSizeMax);
  m_wBtLinkSizeMax = Byte2Word_BE(image + kOffBtLinkSizeMax);
  m_wTailSizeMax = Byte2Word_BE(image + kOffTailSizeMax);
  m_dwTimeInfo = Byte2Dword_BE(image + kOffTimeInfo);
  m_dwDicTime1 = Byte2Dword_BE(image + kOffDicTime1);
  m_dwDicTime2 = Byte2Dword_BE(image + kOffDicTime2);
  m_nUpdateFlag = Byte2Word_BE(image + kOffUpdateFlag);
  m_wNionDaSize = Byte2Word_BE(image + kOffNionDaSize);
  m_wNionKosu = Byte2Word_BE(image + kOffNionKosu);
  memcpy(m_abyReserved, image + kOffReserved, sizeof m_abyReserved);
  // Only the loop is capped, not the stored count: an image that says 20 loads 16 entries, and
  // m_wDicTableCtr stays 20.
  int count = m_wDicTableCtr < kDicTableCount ? m_wDicTableCtr : kDicTableCount;
  for (int n = 0; n < count; ++n) {
    const BYTE* entry = image + kOffTableList + kTableEntrySize * n;
    m_Table[n].dwOffset = Byte2Dword_BE(entry);
    m_Table[n].dwSize = Byte2Dword_BE(entry + 4);
  }
}

DWORD CDicHeader::GetChangeCount() const {
  // The count has no field of its own. It lives in the first 4 reserved bytes (96 - 96 = index 0),
  // so SetData and GetData carry it along with the rest of that block.
  return Byte2Dword_BE(m_abyReserved + (kDicChangeCountOffset - kOffReserved));
}

void CDicHeader::SetChangeCount(DWORD count) {
  Dword2Byte_BE(count, m_abyReserved + (kDicChangeCountOffset - kOffReserved));
}

BYTE* CDicHeader::GetData(BYTE* image) const {
  // Clearing the 192 bytes from byte 64 first is what leaves zeros in the list entries past the
  // table count when the buffer held something else.
  memset(image + kDicHeaderFixedSize, 0, kDicHeaderSize - kDicHeaderFixedSize);
  Word2Byte_BE(m_wDicTableCtr, image + kOffTableCtr);
  Word2Byte_BE(m_wHinOrKosu, image + kOffHinOrKosu);
  Word2Byte_BE(m_wBlockKosu, image + kOffBlockKosu);
  Word2Byte_BE(m_wBlockNoTop, image + kOffBlockNoTop);
  Word2Byte_BE(m_wBcSizeMax, image + kOffBcSizeMax);
  Word2Byte_BE(m_wBtLinkSizeMax, image + kOffBtLinkSizeMax);
  Word2Byte_BE(m_wTailSizeMax, image + kOffTailSizeMax);
  Dword2Byte_BE(m_dwTimeInfo, image + kOffTimeInfo);
  Dword2Byte_BE(m_dwDicTime1, image + kOffDicTime1);
  Dword2Byte_BE(m_dwDicTime2, image + kOffDicTime2);
  Word2Byte_BE(static_cast<WORD>(m_nUpdateFlag), image + kOffUpdateFlag);
  Word2Byte_BE(m_wNionDaSize, image + kOffNionDaSize);
  Word2Byte_BE(m_wNionKosu, image + kOffNionKosu);
  memcpy(image + kOffReserved, m_abyReserved, sizeof m_abyReserved);
  int count = m_wDicTableCtr < kDicTableCount ? m_wDicTableCtr : kDicTableCount;
  for (int n = 0; n < count; ++n) {
    BYTE* entry = image + kOffTableList + kTableEntrySize * n;
    Dword2Byte_BE(m_Table[n].dwOffset, entry);
    Dword2Byte_BE(m_Table[n].dwSize, entry + 4);
  }
  return image;
}

BYTE* CDicHeader::GetROData(BYTE* out) const {
  for (int i = 0; i < m_pLayout->nFixedWords; ++i) Word2Byte_BE(m_awFixed[i], out + 2 * i);
  return out;
}

// The fields change only after both the seek and the read succeed. A size below 256 leaves zeros
// in the rest of the image, and those are loaded as well: with size 64 the table count becomes 0
// and the table list stays as it was.
int CDicHeader::Read(CQuibFile& file, DWORD offset, DWORD size) {
  if (size == 0 || size > kDicHeaderSize) return 0;
  BYTE image[kDicHeaderSize] = {};
  if (!file.Seek(offset) || !file.Read(image, size)) return 0;
  SetData(image);
  return 1;
}

int CDicHeader::Write(CQuibFile& file, DWORD offset, DWORD size) {
  // A size of 64 or less is refused because the subtraction below would give 0 or wrap around.
  // With offset 768 and size 256, 192 bytes go to offset 832.
  if (size <= kDicHeaderFixedSize || size > kDicHeaderSize) return 0;
  BYTE image[kDicHeaderSize] = {};
  GetData(image);
  if (!file.Seek(offset + kDicHeaderFixedSize) ||
      !file.Write(image + kDicHeaderFixedSize, size - kDicHeaderFixedSize)) {
    return 0;
  }
  // The changed mark is cleared only once the write has succeeded, so a failed save still counts
  // as pending.
  m_bChanged = 0;
  return 1;
}

int CDicHeader::WriteAll(CQuibFile& file, DWORD offset, DWORD size) {
  if (size <= kDicHeaderFixedSize || size > kDicHeaderSize) return 0;
  BYTE image[kDicHeaderSize] = {};
  // GetROData fills the first 52 bytes, or 46 in the older layout, and GetData starts at byte 64;
  // the bytes between them stay zero from the initializer.
  GetROData(image);
  GetData(image);
  if (!file.Seek(offset) || !file.Write(image, size)) return 0;
  m_bChanged = 0;
  return 1;
}

int CDicHeader::SetDicTableCtr(DWORD n) {
  m_wDicTableCtr = static_cast<WORD>(n);
  return 1;
}

int CDicHeader::SetTimeInfo(DWORD time) {
  m_dwTimeInfo = time;
  return 1;
}

int CDicHeader::SetDicTime(DWORD time1, DWORD time2) {
  m_dwDicTime1 = time1;
  m_dwDicTime2 = time2;
  return 1;
}

// The limit is itself a 16-bit word, so a value that passes the test fits the field and the cast
// loses nothing. With the default tail limit of 20480, 20480 is stored and 20481 returns 0.
int CDicHeader::SetLimited(WORD* field, DWORD n, int limitWord) {
  if (n > m_awFixed[limitWord]) return 0;
  *field = static_cast<WORD>(n);
  return 1;
}

int CDicHeader::SetHinOrKosu(DWORD n) { return SetLimited(&m_wHinOrKosu, n, DICHDR_HINOR_LIMIT); }
int CDicHeader::SetBlockKosu(DWORD n) { return SetLimited(&m_wBlockKosu, n, DICHDR_BLOCK_LIMIT); }
int CDicHeader::SetBlockNoTop(DWORD n) { return SetLimited(&m_wBlockNoTop, n, DICHDR_BLOCK_LIMIT); }
int CDicHeader::SetBcSizeMax(DWORD n) { return SetLimited(&m_wBcSizeMax, n, DICHDR_BC_LIMIT); }
int CDicHeader::SetBtLinkSizeMax(DWORD n) {
  return SetLimited(&m_wBtLinkSizeMax, n, DICHDR_BTLINK_LIMIT);
}
int CDicHeader::SetTailSizeMax(DWORD n) {
  return SetLimited(&m_wTailSizeMax, n, DICHDR_TAIL_LIMIT);
}

// An index outside the layout's fixed part is ignored, which for the older header includes 23 to
// 25. Write does not carry a changed word to disk; WriteAll does, and WriteHinOrLen does for word
// 6.
void CDicHeader::SetFixedWord(int index, WORD value) {
  if (index >= 0 && index < m_pLayout->nFixedWords) m_awFixed[index] = value;
}

WORD CDicHeader::GetFixedWord(int index) const {
  return (index >= 0 && index < m_pLayout->nFixedWords) ? m_awFixed[index] : 0;
}

// The table count is not raised here. GetData skips entries at or above that count, so entry 15
// reaches the file only when SetDicTableCtr has set at least 16.
int CDicHeader::SetTableEntry(int n, DWORD offset, DWORD size) {
  if (n < 0 || n >= kDicTableCount) return 0;
  m_Table[n].dwOffset = offset;
  m_Table[n].dwSize = size;
  return 1;
}

DWORD CDicHeader::GetTableOffset(int n) const {
  return (n >= 0 && n < kDicTableCount) ? m_Table[n].dwOffset : 0;
}

DWORD CDicHeader::GetTableSize(int n) const {
  return (n >= 0 && n < kDicTableCount) ? m_Table[n].dwSize : 0;
}

// A table that checks its contents against the size must be prepared first: CDicHinOrTbl needs its
// width and count set before this call.
int CDicHeader::GetDicTable(CQuibFile& file, CDicData& table, int n) {
  if (n < 0 || n >= kDicTableCount) return 0;
  return table.Read(file, m_Table[n].dwOffset, m_Table[n].dwSize);
}

int CDicHeader::SetDicTable(CQuibFile& file, CDicData& table, int n) {
  if (n < 0 || n >= kDicTableCount) return 0;
  return table.Write(file, m_Table[n].dwOffset, m_Table[n].dwSize);
}

// With the current layout, table 13 at 4096 and table 14 at 5120 leave room for 1024 bytes. A need
// of 1023 returns 0; a need of 1024 already grows table 13 and moves tables 14 and 15 on by 1024.
// One call adds one step, however large the need.
int CDicHeader::CheckTopBlockMove(DWORD needed, int n) {
  const int* order = m_pLayout->anGrowOrder;
  int position = -1;
  // Only the first three places are searched, because the fourth is the block area, which has no
  // follower; position + 1 therefore stays inside the array.
  for (int i = 0; i < 3; ++i) {
    if (order[i] == n) position = i;
  }
  if (position < 0) return 0;
  // The room is what lies between the table's offset and the next area's;
  // a next area in front of the table (a damaged list) leaves no room.
  DWORD offset = m_Table[n].dwOffset;
  DWORD next = m_Table[order[position + 1]].dwOffset;
  DWORD room = next > offset ? next - offset : 0;
  if (needed < room) return 0;
  m_Table[n].dwSize += kDicTableGrowStep;
  for (int i = position + 1; i < 4; ++i) m_Table[order[i]].dwOffset += kDicTableGrowStep;
  return 1;
}

// Write leaves the fixed part on disk alone, so a width changed in memory needs this separate
// path. With the header at 768, word 6 lies at byte 780.
int CDicHeader::WriteHinOrLen(CQuibFile& file) {
  DWORD at = m_Table[DICTBL_HEADER].dwOffset + 2 * DICHDR_HINOR_WIDTH;
  BYTE bytes[2] = {};
  if (file.Seek(at) && file.Read(bytes, sizeof bytes) &&
      Byte2Word_BE(bytes) == m_awFixed[DICHDR_HINOR_WIDTH]) {
    return 1;
  }
  Word2Byte_BE(m_awFixed[DICHDR_HINOR_WIDTH], bytes);
  // The read above moved the file position, so the seek has to be repeated before writing.
  if (!file.Seek(at)) return 0;
  return file.Write(bytes, sizeof bytes);
}

// Only the layout differs from the base class; the caller supplies the file offset to Read and the
// write methods.
CDicHeader13::CDicHeader13() : CDicHeader(&kOlderLayout) {}

CDicHeader13::~CDicHeader13() = default;
