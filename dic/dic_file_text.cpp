// The parts of a dictionary file that describe it: its title, copyright
// and guidance texts, the two permission bits, a new empty plain system
// dictionary, the conversion to version 15 and the block index taken over
// from an older dictionary.
//
// Copyright and guidance are stored as UTF-16 units, each high byte first,
// zero-padded to their areas and word-rotated (MemoryLeft).
#include <cstring>
#include <memory>
#include <new>

#include "dic/dic_error.h"
#include "common/text_units.h"
#include "dic/dic_file.h"
#include "dic/dic_lib_unix.h"
#include "dic/dic_old.h"
#include "dic/dic_resource.h"
#include "dic/cmn_header.h"

namespace {

constexpr BYTE kVersionOldText1 = 7;
constexpr BYTE kVersionOldText2 = 8;
constexpr BYTE kFirstRotatedVersion = 9;
// Versions above this one carry the permission bits.
constexpr BYTE kLastVersionWithoutPermissions = 12;
// Counts the bytes a caller may pass, not the bytes stored: titles of 65 to 128 bytes are accepted
// and then cut to the 64-byte field by FitSjis.
constexpr DWORD kDicTitleMax = 128;
// Both bits forbid when set, so a permission word of 0 allows everything and the getters return
// the inverse of the bit.
constexpr WORD kPermitNoMigrate = 0x01;
constexpr WORD kPermitNoRegChange = 0x02;
// The layout of a new plain system dictionary.
constexpr DWORD kNewIchionOffset = 1024;
constexpr DWORD kNewCodeOffset = 1792;
constexpr DWORD kNewNionOffset = 2304;
constexpr DWORD kNewHinOrOffset = 3328;
constexpr DWORD kNewIndexOffset = 4352;
constexpr DWORD kNewTableSize = 1024;
// The four learning areas of a new user dictionary.
constexpr DWORD kNewUserAreasSize = 4 * kNewTableSize;
constexpr DWORD kNewBlockSize = 256;
constexpr WORD kSysDicTypePlain = 255;
constexpr DWORD kOldKeyLen = 16;
constexpr DWORD kOldKeyMax = 2048;
constexpr DWORD kOldKindWithIndex = 17;

// The longest start of a Shift-JIS text that fits `room` bytes without
// splitting a two-byte character.
size_t FitSjis(const BYTE* text, size_t length, size_t room) {
  size_t at = 0;
  while (at < length) {
    BYTE c = text[at];
    // Lead bytes are 0x81 to 0x9F and 0xE0 to 0xFC. The bytes between them, 0xA0 to 0xDF, stand
    // alone and count as one.
    size_t step = ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) ? 2 : 1;
    // A character is taken whole or not at all. With room 64, 63 one-byte characters and then a
    // two-byte one, `at` is 63 and 63 + 2 exceeds 64, so the result is 63. A lone lead byte at the
    // end of the text is dropped the same way.
    if (at + step > room || at + step > length) break;
    at += step;
  }
  return at;
}

// The index area for `count` blocks and the end entry, in 1024-byte steps.
DWORD IndexAreaSize(DWORD count) {
  // The end entry makes this at least one entry, so even a count of 0 gets a full step. Rounding
  // up turns 1 to 1024 bytes into 1024, and 1025 into 2048.
  DWORD bytes = (count + 1) * kBlockInfoEntrySize;
  return (bytes + kDicTableGrowStep - 1) / kDicTableGrowStep * kDicTableGrowStep;
}

// An empty block of a new index: its node array (highest node 2, one
// link; the root) and zeros.
void EmptyBlock(BYTE* block) {
  // Clears the whole block first, so the three bytes set below are its only nonzero ones. The
  // caller's buffer must hold kNewBlockSize bytes.
  memset(block, 0, kNewBlockSize);
  block[1] = 2;
  block[3] = 1;
  block[5] = 1;
}

}  // namespace

// --- Common opening --------------------------------------------------------------------

int CDicFile::OpenForText(DWORD mode, bool setter, bool& opened) {
  // Set only when this call does the opening. If a later check fails, `opened` stays true and the
  // file stays open, so closing is left to the caller.
  opened = false;
  // A file that is already open keeps the mode it was opened with; `mode` counts only when the
  // file is opened here.
  if (!IsOpen()) {
    if (!SetOpenMode(mode) || !Open()) return 0;
    opened = true;
  }
  // The header is read again even for a file that was open before, so the checks below and the
  // callers' version tests go by what the file holds now.
  if (!m_CmnHeader.Read(*this, 0, kCmnHeaderSize)) return 0;
  if (!m_CmnHeader.IsMvDic() || m_CmnHeader.GetDicID() != 0) return FailWith(DICERR_NOT_DICTIONARY);
  BYTE version = m_CmnHeader.GetVersion();
  // Getters accept other versions and choose the text form themselves. Setters write only the
  // current form, so they are held to the two versions that use it.
  if (setter && version != kVersionStandard && version != kVersionPlain) {
    return FailWith(DICERR_WRONG_VERSION);
  }
  return 1;
}

namespace {

// Closes the file on every return of an accessor, keeping the last error.
class CloseOnReturn {
 public:
  // Must be constructed before OpenForText is called, so that a failure after the open still
  // closes the file. It does not look at `opened`: a file that was open before the accessor was
  // called is closed as well.
  explicit CloseOnReturn(CQuibFile& file) : file_(file) {}
  ~CloseOnReturn() {
    // Close may set an error of its own, so the accessor's error is taken first and put back
    // afterwards.
    const DicError error = DicLastError();
    file_.Close();
    dSetLastError(error);
  }
  CloseOnReturn(const CloseOnReturn&) = delete;
  CloseOnReturn& operator=(const CloseOnReturn&) = delete;

 private:
  CQuibFile& file_;
};

}  // namespace

// --- Title ----------------------------------------------------------------------------------

int CDicFile::GetDicTitle(char* out) {
  // The buffer needs kCmnHeaderCommentSize + 1 bytes, since the field is copied whole and a zero
  // is added after it.
  if (out == nullptr) return FailWith(DICERR_BAD_ARGUMENT);
  // An open file answers from m_CmnHeader without reading. Unlike the other getters, this one
  // leaves the file open when it succeeds.
  if (!IsOpen()) {
    bool opened = false;
    if (!OpenForText(DIC_ACCESS_READ, false, opened)) {
      const DicError error = DicLastError();
      Close();
      dSetLastError(error);
      return 0;
    }
  }
  memcpy(out, m_CmnHeader.GetComment(), kCmnHeaderCommentSize);
  out[kCmnHeaderCommentSize] = 0;
  return 1;
}

// The scan stops after 129 bytes, enough to tell a title that is too long from one of exactly 128.
// Null, empty and overlong titles are refused before the file is touched.
int CDicFile::SetDicTitle(const char* text) {
  size_t length = text != nullptr ? strnlen(text, kDicTitleMax + 1) : 0;
  if (length == 0 || length > kDicTitleMax) return FailWith(DICERR_BAD_ARGUMENT);
  CloseOnReturn closer(*this);
  bool opened = false;
  if (!OpenForText(DIC_ACCESS_READWRITE, true, opened)) return 0;
  // The field holds 64 bytes: a longer title keeps its whole characters.
  BYTE field[kCmnHeaderCommentSize] = {};
  const BYTE* bytes = reinterpret_cast<const BYTE*>(text);
  memcpy(field, bytes, FitSjis(bytes, length, kCmnHeaderCommentSize));
  m_CmnHeader.SetComment(field);
  // The whole header goes back. Its other fields are the ones OpenForText has just read, so only
  // the title changes.
  return m_CmnHeader.Write(*this, 0, kCmnHeaderSize);
}

// --- Copyright and guidance ----------------------------------------------------------------

int CDicFile::WriteText(DWORD offset, DWORD size, const WCHAR* text, int units) {
  // The area starts zeroed, which supplies the padding; a null text therefore writes an empty
  // area. Callers must keep 2 * units within `size`, as nothing here checks it.
  std::unique_ptr<BYTE[]> area(new (std::nothrow) BYTE[size]());
  if (!area) return FailWith(DICERR_NO_MEMORY);
  for (int i = 0; text != nullptr && i < units; ++i) {
    // The unit 0x3042 is stored as the bytes 0x30, 0x42, whatever the byte order of the machine.
    area[2 * i] = static_cast<BYTE>(text[i] >> 8);
    area[2 * i + 1] = static_cast<BYTE>(text[i]);
  }
  // The rotation covers the whole area, padding included, so it has to come after the last unit is
  // placed and be undone over the same size in ReadText.
  MemoryLeft(area.get(), size);
  return Seek(offset) && Write(area.get(), size);
}

// `out` must hold units + 1 units, and `size` at least 2 * units bytes. All units are copied,
// padding too, so a shorter text ends at its first zero unit.
int CDicFile::ReadText(DWORD offset, DWORD size, WCHAR* out, int units) {
  std::unique_ptr<BYTE[]> area(new (std::nothrow) BYTE[size]);
  if (!area) return FailWith(DICERR_NO_MEMORY);
  if (!Seek(offset) || !Read(area.get(), size)) return 0;
  MemoryRight(area.get(), size);
  for (int i = 0; i < units; ++i) {
    out[i] = static_cast<WCHAR>((area[2 * i] << 8) | area[2 * i + 1]);
  }
  // Needed for a text that fills its area and so has no zero unit of its own.
  out[units] = 0;
  return 1;
}

// An empty text is valid and clears the area. Counting up to one unit past the limit lets a text
// of exactly kDicCopyrightUnits pass while a longer one is refused, not cut.
int CDicFile::SetDicCopyright(const WCHAR* text) {
  if (text == nullptr) return FailWith(DICERR_BAD_ARGUMENT);
  int units = quibtext::UnitLength(text, kDicCopyrightUnits + 1);
  if (units > kDicCopyrightUnits) return FailWith(DICERR_BAD_ARGUMENT);
  CloseOnReturn closer(*this);
  bool opened = false;
  if (!OpenForText(DIC_ACCESS_READWRITE, true, opened)) return 0;
  return WriteText(kDicCopyrightOffset, kDicCopyrightSize, text, units);
}

// Follows the same steps as SetDicCopyright, with the guidance area's own limit, offset and size.
int CDicFile::SetDicGuidance(const WCHAR* text) {
  if (text == nullptr) return FailWith(DICERR_BAD_ARGUMENT);
  int units = quibtext::UnitLength(text, kDicGuidanceUnits + 1);
  if (units > kDicGuidanceUnits) return FailWith(DICERR_BAD_ARGUMENT);
  CloseOnReturn closer(*this);
  bool opened = false;
  if (!OpenForText(DIC_ACCESS_READWRITE, true, opened)) return 0;
  return WriteText(kDicGuidanceOffset, kDicGuidanceSize, text, units);
}

int CDicFile::GetDicCopyright(WCHAR* out) {
  if (out == nullptr) return FailWith(DICERR_BAD_ARGUMENT);
  // Set before anything can fail, so an error, or a version whose text is not read, leaves the
  // caller with an empty string.
  out[0] = 0;
  CloseOnReturn closer(*this);
  bool opened = false;
  if (!OpenForText(DIC_ACCESS_READ, false, opened)) return 0;
  BYTE version = m_CmnHeader.GetVersion();
  if (version == kVersionOldText1 || version == kVersionOldText2) {
    // The older files keep an 8-bit text here.
    BYTE text[kDicCopyrightSize + 1] = {};
    // The buffer is one byte longer than the area and that byte stays zero, so a text filling the
    // area still ends.
    if (!Seek(kDicCopyrightOffset) || !Read(text, kDicCopyrightSize)) return 0;
    WCHAR wide[kDicCopyrightUnits + 1] = {};
    DWORD n = dMultiByteStrToWideCharStr(wide, kDicCopyrightUnits, text);
    memcpy(out, wide, n * sizeof(WCHAR));
    out[n] = 0;
    return 1;
  }
  if ((version >= kFirstRotatedVersion && version <= kVersionStandard) ||
      version == kVersionPlain) {
    return ReadText(kDicCopyrightOffset, kDicCopyrightSize, out, kDicCopyrightUnits);
  }
  return 1;
}

int CDicFile::GetDicGuidance(WCHAR* out) {
  if (out == nullptr) return FailWith(DICERR_BAD_ARGUMENT);
  out[0] = 0;
  CloseOnReturn closer(*this);
  bool opened = false;
  if (!OpenForText(DIC_ACCESS_READ, false, opened)) return 0;
  BYTE version = m_CmnHeader.GetVersion();
  // There is no 8-bit branch here, so versions 7 and 8 give success and an empty guidance.
  if ((version >= kFirstRotatedVersion && version <= kVersionStandard) ||
      version == kVersionPlain) {
    return ReadText(kDicGuidanceOffset, kDicGuidanceSize, out, kDicGuidanceUnits);
  }
  return 1;
}

// --- Permissions ---------------------------------------------------------------------------

int CDicFile::ReadPermission(WORD& bits) {
  // Relies on OpenForText having filled m_CmnHeader. The dictionary header is read into a local
  // object, which leaves m_DicHeader as it was.
  BYTE version = m_CmnHeader.GetVersion();
  if (version <= kLastVersionWithoutPermissions) return FailWith(DICERR_WRONG_VERSION);
  CDicHeader header;
  if (!header.Read(*this, kDicHeaderOffset, kDicHeaderSize)) return 0;
  bits = header.GetFixedWord(DICHDR_PERMISSION);
  return 1;
}

// No version check of its own is needed, because OpenForText in setter mode admits only the
// standard and plain versions.
int CDicFile::WritePermission(int bit, int allowed) {
  CloseOnReturn closer(*this);
  bool opened = false;
  if (!OpenForText(DIC_ACCESS_READWRITE, true, opened)) return 0;
  CDicHeader header;
  if (!header.Read(*this, kDicHeaderOffset, kDicHeaderSize)) return 0;
  WORD bits = header.GetFixedWord(DICHDR_PERMISSION);
  // Allowing clears the bit and forbidding sets it, with the other bit kept. From 0x03, allowing
  // migration gives 0x03 & ~0x01 = 0x02.
  WORD wanted = allowed ? static_cast<WORD>(bits & ~bit) : static_cast<WORD>(bits | bit);
  if (wanted == bits) return 1;
  header.SetFixedWord(DICHDR_PERMISSION, wanted);
  if (!header.WriteAll(*this, kDicHeaderOffset, kDicHeaderSize)) return 0;
  // The copy in memory has to follow the file, or a later write of m_DicHeader would bring the old
  // bits back.
  m_DicHeader.SetFixedWord(DICHDR_PERMISSION, wanted);
  return 1;
}

// `out` is set only on success; on a return of 0 the caller's value is untouched.
int CDicFile::IsDicMigratable(int& out) {
  CloseOnReturn closer(*this);
  bool opened = false;
  WORD bits = 0;
  if (!OpenForText(DIC_ACCESS_READ, false, opened) || !ReadPermission(bits)) return 0;
  out = (bits & kPermitNoMigrate) ? 0 : 1;
  return 1;
}

int CDicFile::IsRegChangeable(int& out) {
  CloseOnReturn closer(*this);
  bool opened = false;
  WORD bits = 0;
  if (!OpenForText(DIC_ACCESS_READ, false, opened) || !ReadPermission(bits)) return 0;
  out = (bits & kPermitNoRegChange) ? 0 : 1;
  return 1;
}

int CDicFile::SetDicMigratability(int migratable) {
  return WritePermission(kPermitNoMigrate, migratable);
}

int CDicFile::SetRegChangeability(int changeable) {
  return WritePermission(kPermitNoRegChange, changeable);
}

// --- New files ---------------------------------------------------------------------------------

int CDicFile::WriteNewFile(const BYTE* comment, const WCHAR* copyright, const WCHAR* guidance) {
  CDicResource resource;
  tagNEWDIC newDic = {};
  newDic.pCmnTemplate = resource.GetPlainDicCmnHeader();
  newDic.byVersion = kVersionPlain;
  newDic.pComment = comment;
  newDic.pwzCopyright = copyright;
  newDic.pwzGuidance = guidance;
  newDic.wUserFlag = 0;
  newDic.wSysDicType = kSysDicTypePlain;
  newDic.wKind = static_cast<WORD>(DICKIND_PLAIN);
  newDic.bUserLayout = false;
  newDic.pFirstKeys = nullptr;
  return WriteNewDic(newDic);
}

// The caller must have created and opened the file already. Headers and index are built in local
// objects, so m_CmnHeader and m_DicHeader are not filled here.
int CDicFile::WriteNewDic(const tagNEWDIC& newDic) {
  if (!IsOpen()) return FailWith(DICERR_BAD_ARGUMENT);
  // A file half written is no dictionary: it goes.
  auto fail = [this]() {
    // Taken before the close and the delete, either of which could replace the reason for the
    // failure.
    const DicError error = DicLastError();
    Close();
    dDeleteFile(reinterpret_cast<const char*>(GetFileName()), m_szPrefix);
    dSetLastError(error);
    return 0;
  };
  const WCHAR* copyright = newDic.pwzCopyright;
  const WCHAR* guidance = newDic.pwzGuidance;
  int copyrightUnits = quibtext::UnitLength(copyright, kDicCopyrightUnits + 1);
  int guidanceUnits = quibtext::UnitLength(guidance, kDicGuidanceUnits + 1);
  // A text that is too long is refused like a failed write: the file is closed and deleted.
  if (copyrightUnits > kDicCopyrightUnits || guidanceUnits > kDicGuidanceUnits) {
    dSetLastError(DICERR_BAD_ARGUMENT);
    return fail();
  }
  CDicResource resource;
  const BYTE* codes = resource.GetCodeData();
  if (newDic.pCmnTemplate == nullptr || codes == nullptr) return fail();

  // Common header.
  CCmnHeader cmn;
  // The template comes first, since the version, batch number, date and title set below replace
  // its values.
  cmn.SetData(newDic.pCmnTemplate);
  cmn.SetVersionWord(newDic.byVersion);
  cmn.SetBatchNo(1);
  SYSTEMTIME now = {};
  dGetSystemTime(&now);
  cmn.SetDate(now.wYear, now.wMonth, now.wDay);
  BYTE title[kCmnHeaderCommentSize] = {};
  if (newDic.pComment != nullptr) {
    size_t length = strnlen(reinterpret_cast<const char*>(newDic.pComment), kDicTitleMax);
    memcpy(title, newDic.pComment, FitSjis(newDic.pComment, length, kCmnHeaderCommentSize));
  }
  cmn.SetComment(title);
  if (!cmn.Write(*this, 0, kCmnHeaderSize)) return fail();

  // Texts.
  if (!WriteText(kDicCopyrightOffset, kDicCopyrightSize, copyright, copyrightUnits) ||
      !WriteText(kDicGuidanceOffset, kDicGuidanceSize, guidance, guidanceUnits)) {
    return fail();
  }

  // The blocks: one from "!", the lowest reading, or one per given key.
  static const BYTE kFirstKeys[2 * kResIndexKeyLen] = {'!'};
  CBlockInfo index;
  if (!index.SetResBlockInfo(newDic.pFirstKeys != nullptr ? newDic.pFirstKeys : kFirstKeys)) {
    return fail();
  }
  // A user dictionary keeps the room of its four learning areas (tables 3
  // to 6, empty until they are first saved) in front of tables 12 and 13.
  DWORD nionOffset = kNewNionOffset + (newDic.bUserLayout ? kNewUserAreasSize : 0);
  // The tables follow one another. A plain dictionary gets 2304, 3328 and 4352 for tables 12, 13
  // and the index; a user dictionary, 4096 bytes further on, gets 6400, 7424 and 8448.
  DWORD hinOrOffset = nionOffset + kNewTableSize;
  DWORD indexOffset = hinOrOffset + kNewTableSize;
  DWORD count = index.GetBlockKosu();
  DWORD indexSize = IndexAreaSize(count);
  DWORD blockStart = indexOffset + indexSize;
  index.SetBlockStart(blockStart);
  // Runs to `count` inclusive, because the end entry holds the address just past the last block.
  // With 3 blocks the addresses are the start plus 0, 256, 512 and 768.
  for (DWORD n = 0; n <= count; ++n) index.SetBlockAddress(n, blockStart + kNewBlockSize * n);

  // Dictionary header.
  CDicHeader header;
  header.Init();
  header.SetDicTableCtr(kDicTableCount);
  header.SetHinOrKosu(0);
  header.SetBlockKosu(count);
  header.SetBlockNoTop(index.GetBlockNoTop());
  header.SetBcSizeMax(index.GetBcSizeMax());
  header.SetBtLinkSizeMax(index.GetBtLinkSizeMax());
  header.SetTailSizeMax(index.GetTailSizeMax());
  header.SetFixedWord(DICHDR_USER_FLAG, newDic.wUserFlag);
  header.SetFixedWord(DICHDR_SYSDIC_TYPE, newDic.wSysDicType);
  header.SetFixedWord(DICHDR_KIND, newDic.wKind);
  header.SetTableEntry(DICTBL_HEADER, kDicHeaderOffset, kDicHeaderSize);
  header.SetTableEntry(DICTBL_ICHION, kNewIchionOffset, kDicIchionSize);
  header.SetTableEntry(DICTBL_CODE, kNewCodeOffset, kDicCodeTableSize);
  if (newDic.bUserLayout) {
    for (int n = DICTBL_KYOKI; n <= DICTBL_ANL_LEARN; ++n) {
      // Size 0 marks the area as empty while its offset already reserves the room. The four
      // offsets are 2304, 3328, 4352 and 5376.
      header.SetTableEntry(n, kNewNionOffset + kNewTableSize * (n - DICTBL_KYOKI), 0);
    }
  }
  header.SetTableEntry(DICTBL_NION, nionOffset, kNewTableSize);
  header.SetTableEntry(DICTBL_HINOR, hinOrOffset, kNewTableSize);
  header.SetTableEntry(DICTBL_BLOCK_INFO, indexOffset, indexSize);
  header.SetTableEntry(DICTBL_BLOCK_AREA, blockStart, 0);
  if (!header.WriteAll(*this, kDicHeaderOffset, kDicHeaderSize)) return fail();

  // Tables: no one-sound entries, the reading codes, the empty areas up to
  // the index (the learning areas and the two-sound and order tables), the
  // index, and the empty blocks.
  BYTE ichion[kDicIchionSize];
  memset(ichion, 0, 256);
  memset(ichion + 256, 0xFF, kDicIchionSize - 256);
  // One zeroed write covers everything between the codes and the index: 2048 bytes in a plain
  // dictionary, 6144 in a user one.
  DWORD zeroSize = indexOffset - kNewNionOffset;
  std::unique_ptr<BYTE[]> zeros(new (std::nothrow) BYTE[zeroSize]());
  if (!zeros) {
    dSetLastError(DICERR_NO_MEMORY);
    return fail();
  }
  BYTE block[kNewBlockSize];
  EmptyBlock(block);
  if (!Seek(kNewIchionOffset) || !Write(ichion, kDicIchionSize) || !Seek(kNewCodeOffset) ||
      !Write(codes, kDicCodeTableSize) || !Seek(kNewNionOffset) || !Write(zeros.get(), zeroSize) ||
      !index.Write(*this, indexOffset, indexSize) || !Seek(blockStart)) {
    return fail();
  }
  // The blocks are written one after another from the Seek to blockStart above, and so land on the
  // addresses given to the index.
  for (DWORD n = 0; n < count; ++n) {
    if (!Write(block, kNewBlockSize)) return fail();
  }
  // The object goes on as an object of the file it wrote, so that words
  // stored through it later take that file's form.
  m_dwVersion = newDic.byVersion == kVersionPlain ? kDicVersionPlain : kDicVersionStandard;
  return 1;
}

// Converts the file in place. DicOpen has to load both headers first, as the steps below change
// the loaded copies and write them back.
int CDicFile::ConvertDic(const BYTE* comment) {
  if (!SetOpenMode(DIC_ACCESS_READWRITE) || !DicOpen(0)) return 0;
  CDicResource resource;
  const BYTE* templateHeader = resource.GetCmnHeader();
  if (templateHeader == nullptr) return 0;
  // The template is passed from just behind its ID bytes. This comes before the version, batch
  // number and date are set, so that those values stand.
  m_CmnHeader.SetMVFileDetail(templateHeader + kCmnHeaderIdSize);
  m_CmnHeader.SetVersionWord(kVersionStandard);
  m_CmnHeader.SetBatchNo(1);
  SYSTEMTIME now = {};
  dGetSystemTime(&now);
  m_CmnHeader.SetDate(now.wYear, now.wMonth, now.wDay);
  BYTE title[kCmnHeaderCommentSize] = {};
  if (comment != nullptr) {
    size_t length = strnlen(reinterpret_cast<const char*>(comment), kDicTitleMax);
    memcpy(title, comment, FitSjis(comment, length, kCmnHeaderCommentSize));
  }
  m_CmnHeader.SetComment(title);
  if (!m_CmnHeader.Write(*this, 0, kCmnHeaderSize)) return 0;
  if (!m_DicHeader.SetDicTable(*this, m_DicHeader, DICTBL_HEADER)) return 0;
  // Set after SetDicTable, so it is the WriteAll below that carries the new kind to the file.
  m_DicHeader.SetFixedWord(DICHDR_KIND, static_cast<WORD>(DICKIND_V15));
  if (!m_DicHeader.WriteAll(*this, kDicHeaderOffset, kDicHeaderSize)) return 0;
  return DicClose();
}

// --- Older dictionaries ---------------------------------------------------------------------

int CDicFile::SetOldHeader(CDicHeader13& header) {
  // Changes memory only; the value reaches the file with the next write of m_DicHeader, such as
  // the one in SetOldBlockIndex.
  m_DicHeader.SetTimeInfo(header.GetTimeInfo());
  return 1;
}

int CDicFile::SetOldBlockIndex(CDicOld* old, DWORD oldKind) {
  if (old == nullptr) return 0;
  // Kinds above 17 report their block count, so each key must be readable. For the others the
  // count is found by reading keys until one is missing.
  if (oldKind > kOldKindWithIndex) {
    DWORD count = 0;
    if (!old->GetBlockKosu(count)) return 0;
    if (count != 0) {
      if (!m_BlockInfo.MakeBlockInfo(count)) return 0;
      for (DWORD n = 0; n < count; ++n) {
        BYTE key[kBlockKeyBufferSize] = {};
        if (!old->GetBlockIndex(n, key)) {
          // Drops the partly filled index, so that no later step takes it for a complete one.
          m_BlockInfo.SetBlockKosu(0);
          return 0;
        }
        key[kBlockKeySize] = 0;
        m_BlockInfo.SetBlockIndex(n, key);
      }
    }
  } else {
    // Keys of 16 bytes one after the other, ended by an empty one.
    std::unique_ptr<BYTE[]> keys(new (std::nothrow) BYTE[(kOldKeyMax + 1) * kOldKeyLen]());
    if (!keys) return FailWith(DICERR_NO_MEMORY);
    DWORD n = 0;
    for (; n < kOldKeyMax; ++n) {
      BYTE key[kBlockKeyBufferSize] = {};
      // A key that cannot be read ends the list just as an empty one does; it is not an error
      // here.
      if (!old->GetBlockIndex(n, key) || key[0] == 0) break;
      memcpy(keys.get() + n * kOldKeyLen, key, kOldKeyLen);
      // Keeps at most 15 bytes of each key and ends it with a zero. Key 2 starts at byte 32 and
      // its zero goes to byte 47.
      keys[n * kOldKeyLen + kOldKeyLen - 1] = 0;
    }
    if (n != 0 && !m_BlockInfo.SetResBlockInfo(keys.get())) return 0;
  }
  DWORD count = m_BlockInfo.GetBlockKosu();
  DWORD indexSize = IndexAreaSize(count);
  // The index stays where the header already places it, and the block area moves to follow its new
  // size. m_DicHeader must therefore be loaded before this call.
  DWORD start = m_DicHeader.GetTableOffset(DICTBL_BLOCK_INFO) + indexSize;
  m_DicHeader.SetBlockKosu(count);
  m_DicHeader.SetBlockNoTop(m_BlockInfo.GetBlockNoTop());
  m_DicHeader.SetBcSizeMax(m_BlockInfo.GetBcSizeMax());
  m_DicHeader.SetBtLinkSizeMax(m_BlockInfo.GetBtLinkSizeMax());
  m_DicHeader.SetTailSizeMax(m_BlockInfo.GetTailSizeMax());
  m_DicHeader.SetTableEntry(DICTBL_BLOCK_INFO, m_DicHeader.GetTableOffset(DICTBL_BLOCK_INFO),
                            indexSize);
  m_DicHeader.SetTableEntry(DICTBL_BLOCK_AREA, start, 0);
  m_BlockInfo.SetBlockStart(start);
  for (DWORD n = 0; n <= count; ++n) m_BlockInfo.SetBlockAddress(n, start + kNewBlockSize * n);
  // The header and the empty blocks go to the file here, while the new index itself stays in
  // m_BlockInfo.
  if (!m_DicHeader.WriteAll(*this, kDicHeaderOffset, kDicHeaderSize)) return 0;
  BYTE block[kNewBlockSize];
  EmptyBlock(block);
  if (!Seek(start)) return 0;
  for (DWORD n = 0; n < count; ++n) {
    if (!Write(block, kNewBlockSize)) return 0;
  }
  return 1;
}
