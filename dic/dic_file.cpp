#include "dic/dic_file.h"

#include <syslog.h>

#include <cstring>
#include <new>

#include "dic/dic_bytes.h"
#include "dic/dic_error.h"
#include "dic/dic_lib_unix.h"
#include "dic/cmn_header.h"
#include "dic/dic_header.h"

namespace {

// The kind test looks at this many bytes of the file.
constexpr DWORD kProbeSize = 64;
constexpr size_t kOffDetail = 8;
constexpr size_t kDetailSize = 8;
constexpr size_t kOffVersionWord = 18;
constexpr size_t kOffBatch = 20;
// Words of the dictionary header the kind test reads (byte offsets).
constexpr size_t kOffUserFlag = 44;
constexpr size_t kOffSysDicType = 46;
// The tables lie behind the headers.
constexpr DWORD kFirstTableOffset = kDicHeaderOffset + kDicHeaderSize;
// The smallest block areas a block object can work with.
constexpr WORD kMinBcLimit = 12;
constexpr WORD kMinBtLinkLimit = 8;

// A NUL-terminated string in a field of `size` bytes equals `text`.
bool FieldIs(const BYTE* field, size_t size, const char* text) {
  size_t length = strlen(text);
  if (length > size || memcmp(field, text, length) != 0) return false;
  return length == size || field[length] == 0;
}

int NotADictionary() {
  dSetLastError(DICERR_NOT_DICTIONARY);
  return 0;
}

}  // namespace

CDicFile::CDicFile(NSIO_MNG* mng, NSIO_FLAG flag, DWORD version)
    : CQuibFile(mng, flag, version),
      m_bLoaded(0),
      m_Record(version),
      m_dwRecordVersion(version),
      m_Block(kDicBlockBcSizeDefault, kDicBlockBtLinkSizeDefault, kDicBlockTailSizeDefault),
      m_byListFlag(0),
      m_nListCursor(0),
      m_nListBlockNo(0),
      m_nListBlockSpan(0),
      m_nListBlockFirst(0),
      m_dwKyokiCursor(0),
      m_abyListKey(),
      m_bRecordCont(0),
      m_wCmntCursor(0),
      m_bInStore(0),
      m_wCommittedHinOrKosu(0),
      m_wCommittedNionDaSize(0),
      m_wCommittedNionKosu(0),
      m_dwUnsafePlacements(0) {}

// The word list goes first (unique_ptr), then the members in reverse order.
CDicFile::~CDicFile() = default;

void CDicFile::HandVersionToRecord() {
  DWORD version = CQuibFile::GetVersion();
  if (version == m_dwRecordVersion) return;
  m_dwRecordVersion = version;
  // Words decoded for the other form would be written back in it.
  if (m_Record.GetKind() != version) m_Record.SetKind(version);
  m_bRecordCont = 0;
}

void CDicFile::ResetRecord() {
  m_Record.Init();
  m_bRecordCont = 0;
}

int CDicFile::PrepareList() {
  if (!m_pListTango) {
    m_pListTango.reset(new (std::nothrow) CListTango);
    if (!m_pListTango) {
      dSetLastError(DICERR_NO_MEMORY);
      return 0;
    }
  }
  return m_pListTango->Init();
}

int CDicFile::Init() {
  m_bLoaded = 0;
  int ok = m_CmnHeader.Init() && m_DicHeader.Init() && m_Ichion.Init() && m_Code.Init() &&
           m_HinOrTbl.Init() && m_BlockInfo.Init() && m_Record.Init();
  m_bRecordCont = 0;
  m_Block.SetBlockNo(-1);
  m_KeptBlocks.clear();
  m_pListTango.reset();
  m_nListCursor = 0;
  return ok ? 1 : 0;
}

int CDicFile::Write(const void* buffer, DWORD size) {
  m_KeptBlocks.clear();
  return CQuibFile::Write(buffer, size);
}

int CDicFile::IsStdSystemDic() { return m_DicHeader.GetFixedWord(DICHDR_SYSDIC_TYPE) == 0 ? 1 : 0; }

int CDicFile::DicClose() { return Close(); }

int CDicFile::DicCloseLite() { return Close(); }

int CDicFile::CheckDic() {
  bool held = m_FileInfo.dwRecorded == 1;
  tagFILEINFO earlier = {};
  if (!GetFileInfo(&earlier)) return 0;
  if (!held || earlier.dwRecorded != 1 || earlier.dwAttributes != m_FileInfo.dwAttributes ||
      earlier.dwTimeHigh != m_FileInfo.dwTimeHigh || earlier.dwTimeLow != m_FileInfo.dwTimeLow ||
      earlier.dwSizeHigh != m_FileInfo.dwSizeHigh || earlier.dwSizeLow != m_FileInfo.dwSizeLow) {
    m_bLoaded = 0;
  }
  return 1;
}

// --- Kind test ---------------------------------------------------------------

int CDicFile::TablesFit(DWORD length) const {
  int count = m_DicHeader.GetDicTableCtr();
  if (count > kDicTableCount) count = kDicTableCount;
  for (int n = 0; n < count; ++n) {
    DWORD offset = m_DicHeader.GetTableOffset(n);
    DWORD size = m_DicHeader.GetTableSize(n);
    if (size == 0 && n != DICTBL_BLOCK_AREA) continue;
    if (static_cast<unsigned long long>(offset) + size > length) return 0;
  }
  return 1;
}

int CDicFile::ProbeKind(const BYTE* head, DWORD length, int* kind, DWORD* subKind, DWORD* user,
                        DWORD* typeBits, int* notStandard) {
  if (FieldIs(head, kDetailSize, "DIC")) {
    WORD version = Byte2Word_BE(head + kOffVersionWord);
    if (subKind != nullptr) *subKind = head[kOffBatch];
    const BYTE* detail = head + kOffDetail;
    if (version == 1) {
      *kind = FieldIs(detail, kDetailSize, "QUIB7R") ? DICKIND_ROMAJI : DICKIND_V1;
    } else if (version == 4) {
      *kind = DICKIND_V4;
    } else if (version == 6) {
      DWORD flag = 0;
      if (FieldIs(detail, kDetailSize, "QUIB10S")) {
        flag = 0;
      } else if (FieldIs(detail, kDetailSize, "QUIB10U")) {
        flag = 1;
      } else {
        return NotADictionary();
      }
      if (user != nullptr) *user = flag;
      *kind = DICKIND_V6;
    } else if (version == 7 || version == 8) {
      // The older header at 256 gives the user flag and the update flag.
      if (length < kDicHeader13Offset + kDicHeaderSize) return NotADictionary();
      BYTE header[kDicHeaderSize];
      if (!Seek(kDicHeader13Offset) || !Read(header, kDicHeaderSize)) return 0;
      if (user != nullptr) *user = Byte2Word_BE(header + kOffUserFlag);
      m_DicHeader.SetUpdateFlag(Byte2Word_BE(header + kOffUpdateFlag));
      *kind = version == 7 ? DICKIND_V7 : DICKIND_V8;
    } else if ((version >= 9 && version <= 15) || version == kVersionPlain) {
      if (length < kFirstTableOffset) return NotADictionary();
      if (!m_DicHeader.Read(*this, kDicHeaderOffset, kDicHeaderSize)) return 0;
      // A header whose tables run past the file belongs to a damaged file.
      if (!TablesFit(length)) return NotADictionary();
      WORD type = m_DicHeader.GetFixedWord(DICHDR_SYSDIC_TYPE);
      if (user != nullptr) *user = m_DicHeader.GetFixedWord(DICHDR_USER_FLAG);
      if (typeBits != nullptr) *typeBits = type & 0xF0;
      if (notStandard != nullptr) *notStandard = (type & 0x0F) != 0x0F ? 1 : 0;
      *kind = version == kVersionPlain ? DICKIND_PLAIN : version + 5;
    }
  } else if (FieldIs(head, kDetailSize, "DICPLS1")) {
    if (Byte2Word_BE(head + kOffVersionWord) == 1) *kind = DICKIND_PLS;
  } else {
    // The oldest files store their header word-rotated, little-endian.
    BYTE plain[kProbeSize];
    memcpy(plain, head, kProbeSize);
    MemoryRight(plain, kProbeSize);
    WORD a = static_cast<WORD>(plain[2] | (plain[3] << 8));
    WORD b = static_cast<WORD>(plain[0] | (plain[1] << 8));
    if (a == 4 && b >= 1 && b <= 639) {
      *kind = DICKIND_OLD5;
    } else if (a == 0 && b >= 1 && b <= 1919) {
      *kind = DICKIND_OLD3;
    }
  }
  if (*kind == DICKIND_NONE) return NotADictionary();
  return 1;
}

int CDicFile::CheckQuibDic(int* kind, DWORD* subKind, DWORD* user, DWORD* typeBits,
                           int* notStandard) {
  if (kind != nullptr) *kind = DICKIND_NONE;
  if (!Open()) return 0;
  return CheckOpenedQuibDic(kind, subKind, user, typeBits, notStandard);
}

int CDicFile::CheckOpenedQuibDic(int* kind, DWORD* subKind, DWORD* user, DWORD* typeBits,
                                 int* notStandard) {
  int ignored = 0;
  if (kind == nullptr) kind = &ignored;
  *kind = DICKIND_NONE;
  HandVersionToRecord();
  BYTE head[kProbeSize] = {};
  DWORD length = GetLength();
  int result = 0;
  if (length != 0 && length != 0xFFFFFFFF && SeekToBegin() &&
      Read(head, length < kProbeSize ? length : kProbeSize)) {
    result = ProbeKind(head, length, kind, subKind, user, typeBits, notStandard);
  }
  if (!result) *kind = DICKIND_NONE;
  DWORD error = dGetLastError();
  if (!Close()) return 0;
  dSetLastError(error);
  return result;
}

// --- Open ------------------------------------------------------------------------

int CDicFile::LoadTables() {
  // Tables are read again because the file may have changed.
  ++m_dwLoads;
  ForgetKeptReads();
  m_KeptBlocks.clear();
  DWORD length = GetLength();
  if (length == 0xFFFFFFFF) return 0;
  if (length < kFirstTableOffset) return NotADictionary();
  if (!m_CmnHeader.Read(*this, 0, kCmnHeaderSize)) return 0;
  if (!m_CmnHeader.IsMvDic() || m_CmnHeader.GetDicID() != 0) return NotADictionary();
  // A user dictionary opens only through the user-dictionary class, and
  // only in the standard version; a system dictionary never there.
  bool user = !IsSystemDic();
  BYTE version = m_CmnHeader.GetVersion();
  if (version != kVersionStandard && (user || version != kVersionPlain)) {
    dSetLastError(DICERR_WRONG_VERSION);
    return 0;
  }
  if (!m_DicHeader.Read(*this, kDicHeaderOffset, kDicHeaderSize)) return 0;
  if (m_DicHeader.GetFixedWord(DICHDR_USER_FLAG) != (user ? 1 : 0)) {
    dSetLastError(DICERR_NO_DICSET);
    return 0;
  }
  // Every table read below must lie inside the file, and behind the
  // headers; the readers check their own sizes and indexes.
  static const int kRead[] = {DICTBL_ICHION, DICTBL_CODE,       DICTBL_NION,
                              DICTBL_HINOR,  DICTBL_BLOCK_INFO, DICTBL_BLOCK_AREA};
  if (m_DicHeader.GetDicTableCtr() < kDicTableCount || !TablesFit(length)) {
    return NotADictionary();
  }
  for (int n : kRead) {
    if (m_DicHeader.GetTableOffset(n) < kFirstTableOffset) return NotADictionary();
  }
  WORD bcLimit = m_DicHeader.GetFixedWord(DICHDR_BC_LIMIT);
  WORD btLinkLimit = m_DicHeader.GetFixedWord(DICHDR_BTLINK_LIMIT);
  WORD tailLimit = m_DicHeader.GetFixedWord(DICHDR_TAIL_LIMIT);
  if (bcLimit < kMinBcLimit || btLinkLimit < kMinBtLinkLimit || tailLimit == 0) {
    return NotADictionary();
  }

  if (!m_DicHeader.GetDicTable(*this, m_Ichion, DICTBL_ICHION)) return 0;
  if (!m_DicHeader.GetDicTable(*this, m_Code, DICTBL_CODE)) return 0;
  if (!LoadUserAreas()) return 0;
  if (!m_Nion.Init()) return 0;
  m_Nion.SetNionDaSize(m_DicHeader.GetNionDaSize());
  m_Nion.SetNionKosu(m_DicHeader.GetNionKosu());
  if (m_DicHeader.GetNionKosu() != 0 && !m_DicHeader.GetDicTable(*this, m_Nion, DICTBL_NION)) {
    return 0;
  }
  m_HinOrTbl.SetHinOrLen(m_DicHeader.GetFixedWord(DICHDR_HINOR_WIDTH));
  m_HinOrTbl.SetHinOrKosu(m_DicHeader.GetHinOrKosu());
  if (!m_DicHeader.GetDicTable(*this, m_HinOrTbl, DICTBL_HINOR)) return 0;
  m_BlockInfo.SetBlockKosu(m_DicHeader.GetBlockKosu());
  m_BlockInfo.SetBlockNoTop(m_DicHeader.GetBlockNoTop());
  m_BlockInfo.SetBlockStart(m_DicHeader.GetTableOffset(DICTBL_BLOCK_AREA));
  if (!m_DicHeader.GetDicTable(*this, m_BlockInfo, DICTBL_BLOCK_INFO)) return 0;
  if (!m_BlockInfo.IsInsideFile(length)) return NotADictionary();
  // A store cut off between the block index and the header leaves the
  // header's count and top block behind the index's; the index holds.
  m_DicHeader.SetBlockKosu(m_BlockInfo.GetBlockKosu());
  m_DicHeader.SetBlockNoTop(m_BlockInfo.GetBlockNoTop());

  // The block buffers take this file's limits once; later loads reuse
  // them. A user dictionary keeps the limits of new files that the block
  // was built with.
  if (!user) m_Block.SetBlockDefaultSize(bcLimit, btLinkLimit, tailLimit);
  return m_Block.InitBlock(-1);
}

int CDicFile::IsChangeCountLoaded() {
  BYTE bytes[4];
  DWORD error = dGetLastError();
  // The count is the last write of every change, one write of its own: read
  // without the lock of a reader resumed without it, it is the count of a
  // finished change, and the tables of that count are the file's as it is.
  int same = PeekFromFile(kDicHeaderOffset + kDicChangeCountOffset, bytes, sizeof bytes) &&
             Byte2Dword_BE(bytes) == m_DicHeader.GetChangeCount();
  dSetLastError(error);
  return same;
}

int CDicFile::DeferredLockHolds(int unchanged) {
  // Taken on the way to a read, write or seek of the caller's: the place it
  // noted stays its own.
  const DWORD position = m_dwPosition;
  const bool pending = m_bPositionPending;
  const int holds = unchanged && (!m_bLoaded || IsChangeCountLoaded());
  m_dwPosition = position;
  m_bPositionPending = pending;
  if (holds) return 1;
  m_bLoaded = 0;
  return 0;
}

int CDicFile::DicOpen(int /*unused*/) {
  if (IsOpen()) {
    if (m_bLoaded) return 1;
    Close();
  }
  // A handle parked at the end of the last command comes back without the
  // checks of an open when nothing changed the file since.
  int resumed = Resume();
  if (resumed < 0) return 0;
  if (resumed > 0 && !ResumedCleanly()) {
    CQuibFile::Close();
    resumed = 0;
  }
  if (resumed > 0 && IsLockDeferred()) {
    // Unchanged since the last command: the command runs on the tables and
    // reads kept in memory, and takes the lock only if it reads the file.
    if (m_bLoaded && IsChangeCountLoaded()) {
      HandVersionToRecord();
      TakeBackKeptReads();
      return 1;
    }
    // Another writer's change: the tables are read again under the lock.
    m_bLoaded = 0;
    const int locked = TakeDeferredLock();
    if (locked < 0) return 0;
    if (locked == 0) resumed = 0;
  }
  if (resumed == 0 && ((!m_bStatusJustChecked && !CheckDic()) || !Open())) return 0;
  HandVersionToRecord();
  // The open holds the file's lock now: tables loaded before another
  // writer's change are stale. Tables that still hold were read, as the
  // reads set aside at the close were, from the file as it is.
  if (m_bLoaded && !IsChangeCountLoaded()) m_bLoaded = 0;
  if (m_bLoaded) {
    TakeBackKeptReads();
    return 1;
  }
  if (!LoadTables()) {
    DWORD error = dGetLastError();
    const char* name = reinterpret_cast<const char*>(GetFileName());
    if (!ReportDamage(name) && error == DICERR_NOT_DICTIONARY) {
      syslog(LOG_WARNING, "quibx3de: %s is no dictionary of a known kind, or it is damaged", name);
    }
    // A half-loaded file keeps no handle (and no lock) open.
    Close();
    dSetLastError(error);
    return 0;
  }
  m_bLoaded = 1;
  ResetRecord();
  m_Block.SetBlockNo(-1);
  return 1;
}

// --- The learning stores belong to the user dictionary --------------------------

int CDicFile::SetBuffer(const BYTE*, DWORD, DWORD, DWORD) { return 1; }
int CDicFile::GetCatCancel(const WCHAR*, const WCHAR*, BYTE) { return 1; }
int CDicFile::ReviveCatCancel(const WCHAR*, const WCHAR*, BYTE) { return 1; }
int CDicFile::SetCatCancel(const WCHAR*, const WCHAR*, BYTE) { return 1; }
int CDicFile::SetCatCancelAll(const WCHAR*, const WCHAR*) { return 1; }
int CDicFile::GetRecCancel(tagRECOUT*) { return 1; }
int CDicFile::ReviveRecCancel(tagRECOUT*) { return 1; }
int CDicFile::SetRecCancel(const tagRECOUT*, DWORD) { return 1; }
int CDicFile::LrnKakari(const tagDICGET*, WORD) { return 1; }
int CDicFile::LrnKakari(const tagTANGO*) { return 1; }
