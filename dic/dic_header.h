// The dictionary header (256 bytes at offset 768 of a dictionary file) with
// its list of 16 tables, and the older header of format versions 7 and 8.
//
// Image (numbers big-endian):
//    0   52  fixed part: 26 words (format constants, entry widths, limits,
//            pronoun categories, user flag, system-dictionary type, kind
//            number, permission bits); only a full header write changes it
//   52   12  zero
//   64    2  number of tables in the list
//   66    2  part-of-speech order count
//   68    2  block count
//   70    2  top block number
//   72    2  largest double-array area of a block
//   74    2  largest BT-link area of a block
//   76    2  largest tail area of a block
//   78    4  time info: the dictionary's learning clock
//   82    4  dictionary time 1 (carried)
//   86    4  dictionary time 2 (carried)
//   90    2  update flag: 1 once a record was stored
//   92    2  size of the two-sound table's double-array part
//   94    2  number of two-sound entries (table 12 is read only when not 0)
//   96   32  reserved, carried; a user dictionary keeps its change count
//            in bytes 96-99 (see CDicFileUser)
//  128  128  table list: 16 entries of (4-byte offset from the start of the
//            file, 4-byte size)
//
// The older header has the same shape at offset 256 with a fixed part of
// 23 words and other table numbers; the engine reads it only for the kind
// test.
#ifndef QUIB_DIC_DIC_HEADER_H
#define QUIB_DIC_DIC_HEADER_H

#include "dic/dic_data.h"

// The update flag's offset in the image, which a store sets without writing
// the whole header.
constexpr size_t kOffUpdateFlag = 90;
// The largest double-array, BT-link or tail area: the header keeps each
// size in a 16-bit word.
constexpr DWORD kMaxAreaSize = 0xFFFF;

constexpr DWORD kDicHeaderOffset = 768;
constexpr DWORD kDicHeader13Offset = 256;
constexpr DWORD kDicHeaderSize = 256;
constexpr DWORD kDicHeaderFixedSize = 64;
constexpr int kDicTableCount = 16;
// Table areas grow in steps of this many bytes.
constexpr DWORD kDicTableGrowStep = 1024;
// The change count of a user dictionary: the first 4 of the reserved bytes,
// which every other dictionary leaves zero.
constexpr DWORD kDicChangeCountOffset = 96;

// Table numbers of the current layout.
enum DicTableNo : int {
  DICTBL_HEADER = 0,
  DICTBL_ICHION = 1,       // one-sound table
  DICTBL_CODE = 2,         // reading-code table
  DICTBL_KYOKI = 3,        // co-occurrence learning buffer
  DICTBL_RECOVER = 4,      // cancel (recovery) buffer
  DICTBL_EXC_CANCEL = 5,   // exception-cancel area
  DICTBL_ANL_LEARN = 6,    // analyser learning area
  DICTBL_YOUREI = 7,       // usage-example comments
  DICTBL_HYOKI_REP = 8,    // replacement rules
  DICTBL_NION = 12,        // two-sound table
  DICTBL_HINOR = 13,       // part-of-speech order table
  DICTBL_BLOCK_INFO = 14,  // block index
  DICTBL_BLOCK_AREA = 15,  // start of the block area (size 0)
};

// Table numbers of the older layout.
enum DicTableNo13 : int {
  DICTBL13_HINOR = 6,
  DICTBL13_BLOCK_INFO = 7,
  DICTBL13_BLOCK_AREA = 8,
  DICTBL13_NION = 9,
};

// Words of the fixed part.
enum DicHeaderWord : int {
  DICHDR_BTLINK_WIDTH = 3,   // bytes of one BT link
  DICHDR_HINOR_WIDTH = 6,    // bytes of one part-of-speech order entry
  DICHDR_HINOR_LIMIT = 7,    // limit of the part-of-speech order count
  DICHDR_BLOCK_LIMIT = 8,    // limit of the block count and top block number
  DICHDR_BC_LIMIT = 9,       // limit of a block's double-array area
  DICHDR_BTLINK_LIMIT = 10,  // limit of a block's BT-link area
  DICHDR_TAIL_LIMIT = 11,    // limit of a block's tail area
  DICHDR_PRONOUN = 15,       // seven pronoun category codes
  DICHDR_USER_FLAG = 22,     // 0 system dictionary, 1 user dictionary
  DICHDR_SYSDIC_TYPE = 23,   // 0 marks the standard system dictionary
  DICHDR_KIND = 24,          // kind number (written, not read)
  DICHDR_PERMISSION = 25,    // bit 0 not migratable, bit 1 registrations fixed
};
constexpr int kDicHeaderFixedWords = 26;
constexpr int kDicHeader13FixedWords = 23;
constexpr int kDicPronounCount = 7;

// The layout of a header kind: the size of its fixed part with the values
// of a new file, and its growing tables in file order followed by the block
// area.
struct tagDICHEADERLAYOUT {
  int nFixedWords;
  WORD awDefault[kDicHeaderFixedWords];
  int anGrowOrder[4];
};

struct tagDICTABLEENTRY {
  DWORD dwOffset;  // from the start of the file
  DWORD dwSize;
};

class CDicHeader : public CDicTable {
 public:
  CDicHeader();
  ~CDicHeader() override;

  // Sets the fixed part to the values of a new file (the user flag keeps
  // its value; system-dictionary type 255, kind 20, permissions 0 until the
  // creator sets its kind's) and zeroes bytes 64-127 and the table list; 1.
  int Init() override;

  // Loads the fields from a 256-byte image: the fixed part, bytes 64-127
  // and the first min(table count, 16) entries of the table list (the
  // others stay as they were).
  void SetData(const BYTE* image);
  // Writes bytes 64-255 of the image into `image` (a 256-byte buffer whose
  // bytes 0-63 are left alone); the table list for the first min(table
  // count, 16) entries, zero after them. Returns `image`.
  BYTE* GetData(BYTE* image) const;
  using CDicData::GetData;
  // Writes the fixed part's words (52 bytes, or 46 in the older header).
  BYTE* GetROData(BYTE* out) const;

  // Seeks to `offset`, reads `size` bytes (at most 256) and loads them.
  int Read(CQuibFile& file, DWORD offset, DWORD size) override;
  // Writes bytes 64 to `size` of the image at `offset` + 64; the fixed
  // part on disk keeps its bytes.
  int Write(CQuibFile& file, DWORD offset, DWORD size) override;
  // Writes the whole image from memory, fixed part included.
  int WriteAll(CQuibFile& file, DWORD offset, DWORD size);

  int SetDicTableCtr(DWORD n);
  int SetTimeInfo(DWORD time);
  int SetDicTime(DWORD time1, DWORD time2);
  // Each refuses (0, value kept) a value above its limit in the fixed
  // part; a value equal to the limit is accepted.
  int SetHinOrKosu(DWORD n);
  int SetBlockKosu(DWORD n);
  int SetBlockNoTop(DWORD n);
  int SetBcSizeMax(DWORD n);
  int SetBtLinkSizeMax(DWORD n);
  int SetTailSizeMax(DWORD n);
  void SetUpdateFlag(int flag) { m_nUpdateFlag = flag & 0xFFFF; }
  void SetNionDaSize(WORD size) { m_wNionDaSize = size; }
  void SetNionKosu(WORD n) { m_wNionKosu = n; }
  void SetFixedWord(int index, WORD value);
  // Sets entry n of the table list; 0 for n outside 0 to 15.
  int SetTableEntry(int n, DWORD offset, DWORD size);

  WORD GetDicTableCtr() const { return m_wDicTableCtr; }
  WORD GetHinOrKosu() const { return m_wHinOrKosu; }
  WORD GetBlockKosu() const { return m_wBlockKosu; }
  WORD GetBlockNoTop() const { return m_wBlockNoTop; }
  WORD GetBcSizeMax() const { return m_wBcSizeMax; }
  WORD GetBtLinkSizeMax() const { return m_wBtLinkSizeMax; }
  WORD GetTailSizeMax() const { return m_wTailSizeMax; }
  DWORD GetTimeInfo() const { return m_dwTimeInfo; }
  DWORD GetDicTime1() const { return m_dwDicTime1; }
  DWORD GetDicTime2() const { return m_dwDicTime2; }
  int GetUpdateFlag() const { return m_nUpdateFlag; }
  WORD GetNionDaSize() const { return m_wNionDaSize; }
  WORD GetNionKosu() const { return m_wNionKosu; }
  DWORD GetChangeCount() const;
  void SetChangeCount(DWORD count);
  // A word of the fixed part; 0 outside it.
  WORD GetFixedWord(int index) const;
  // Entry n of the table list; 0 for n outside 0 to 15.
  DWORD GetTableOffset(int n) const;
  DWORD GetTableSize(int n) const;

  // Reads table n into `table` (its virtual Read with the entry's offset
  // and size); SetDicTable writes it (with the header itself as table 0
  // this saves bytes 64-255 of the header). 0 for n outside 0 to 15.
  int GetDicTable(CQuibFile& file, CDicData& table, int n);
  int SetDicTable(CQuibFile& file, CDicData& table, int n);

  // Grows table n in place: when `needed` does not fit the room up to the
  // area that follows it, the table grows by 1024 bytes and every later
  // area moves 1024 bytes further (the caller then moves the blocks in the
  // way and saves the header); 1. 0 when nothing changed or for a table
  // that does not grow (only the two-sound, part-of-speech order and block
  // index tables do).
  int CheckTopBlockMove(DWORD needed, int n);

  // Makes the part-of-speech order entry width on disk (fixed-part word 6)
  // equal to the one in memory, writing it only when it differs.
  int WriteHinOrLen(CQuibFile& file);

 protected:
  explicit CDicHeader(const tagDICHEADERLAYOUT* layout);

  const tagDICHEADERLAYOUT* m_pLayout;
  WORD m_awFixed[kDicHeaderFixedWords];
  WORD m_wDicTableCtr;
  WORD m_wHinOrKosu;
  WORD m_wBlockKosu;
  WORD m_wBlockNoTop;
  WORD m_wBcSizeMax;
  WORD m_wBtLinkSizeMax;
  WORD m_wTailSizeMax;
  DWORD m_dwTimeInfo;
  DWORD m_dwDicTime1;
  DWORD m_dwDicTime2;
  int m_nUpdateFlag;  // holds the 16-bit value
  WORD m_wNionDaSize;
  WORD m_wNionKosu;
  BYTE m_abyReserved[32];
  tagDICTABLEENTRY m_Table[kDicTableCount];

 private:
  int SetLimited(WORD* field, DWORD n, int limitWord);
};

// The older header (format versions 7 and 8, at offset 256).
class CDicHeader13 : public CDicHeader {
 public:
  CDicHeader13();
  ~CDicHeader13() override;
};

#endif  // QUIB_DIC_DIC_HEADER_H
