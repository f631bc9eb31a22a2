// Dictionary file lookups: records by reading, the analyser's
// part-of-speech summary, word search, the listing walk over a range of
// readings, comments and the data blocks of system dictionaries.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "dic/dic_check.h"
#include "dic/dic_error.h"
#include "dic/dic_file.h"
#include "dic/dic_lib_unix.h"
#include "platform/kana_tables.h"

namespace {

// Readings that open below this byte go to block 0 in BlockOf and are not taken for damage in
// ReadBlockForLookup.
constexpr BYTE kFirstReadingByte = 0x21;
constexpr DWORD kFlagBits = 0x1F;
constexpr int kPercent = 100;
// Voiced and semi-voiced marks, and the highest kana, of the reading code.
constexpr BYTE kLastKana = 0xDD;
// A listing of co-occurrence data takes every word kind and only words with
// user co-occurrence data.
constexpr DWORD kKyokiListOptions = LIST_OPT_KINDS | LIST_OPT_KYOKI;

// Looks at no more than kMaxYomiLen + 1 bytes, so a result above kMaxYomiLen means "too long", not
// the true length.
size_t Length(const BYTE* s) { return strnlen(reinterpret_cast<const char*>(s), kMaxYomiLen + 1); }

// The block a range end falls in; a reading below the first block's key
// belongs to block 0.
int BlockOf(const CBlockInfo& index, const BYTE* reading) {
  if (reading == nullptr || reading[0] < kFirstReadingByte) return 0;
  int n = index.GetBlockNo(reading);
  return n < 0 ? 0 : n;
}

}  // namespace

// --- Records -----------------------------------------------------------------------

int CDicFile::Reported(int result) {
  // Passes the result through unchanged, so a call can be wrapped in the return statement or
  // condition that uses it; a 0 is reported with the file name on the way.
  if (!result) ReportDamage(reinterpret_cast<const char*>(GetFileName()));
  return result;
}

// Passing no recordless place turns off the shortcut for blocks without links, so after success
// m_Block is the block of this reading.
int CDicFile::ReadBlock(const BYTE* reading, int withTails) {
  return ReadBlockForLookup(reading, withTails, nullptr);
}

// Makes m_Block the block the index names for a reading, by the first way that serves: it is
// current already, it is known to hold no records, it was kept aside, or it is read from the file.
// When *recordless comes back as a block number, nothing was read and m_Block may still be another
// block, so callers must test it before they search.
int CDicFile::ReadBlockForLookup(const BYTE* reading, int withTails, int* recordless) {
  tagBLOCKTBL entry;
  int n = -1;
  if (recordless != nullptr) *recordless = -1;
  if (!m_BlockInfo.GetBlockInfo(reading, &entry, &n)) {
    // The index should place any reading that opens with 0x21 or above, so a miss there counts as
    // a damaged file. For a null or lower reading the error already set is left alone, and GetCont
    // and GetHinsi test for it.
    if (reading != nullptr && reading[0] >= kFirstReadingByte) FailDamaged();
    return Reported(0);
  }
  // A current block read without its tails does not serve a request for them; it is loaded again.
  if (m_Block.GetBlockNo() == n && (!withTails || m_Block.GetTail().IsLoaded())) return 1;
  // Every record of a block has its link, so a block the index gives no
  // links holds none: most blocks of a new user dictionary, looked up at
  // nearly every key, each read afresh after every change of the file.
  // The index is the file's as much as a read through it would be: it is
  // read again whenever another writer changed the file.
  if (recordless != nullptr && !withTails && entry.wBtLinkSize == 0) {
    *recordless = n;
    return 1;
  }
  // Blocks are kept aside only for files open without write access and for reads without tails.
  if (!withTails && (GetOpenMode() & DIC_ACCESS_WRITE) == 0) {
    return Reported(LoadKeptBlock(entry, n));
  }
  return Reported(m_Block.Load(*this, entry, n, withTails));
}

// Serves a lookup from m_KeptBlocks, a short list with the block put aside last at its front. On a
// hit, m_Block and the kept entry trade places. On a miss, the block that was current goes into a
// slot and the wanted one is loaded into m_Block.
int CDicFile::LoadKeptBlock(const tagBLOCKTBL& entry, int n) {
  // Blocks made before the reads were last forgotten may not be the file's
  // any more, nor may the current block be, which then goes unkept.
  bool currentKeepable = true;
  if (m_dwKeptGeneration != GetReadsGeneration()) {
    m_KeptBlocks.clear();
    m_dwKeptGeneration = GetReadsGeneration();
    currentKeepable = false;
  }
  auto kept = m_KeptBlocks.begin();
  while (kept != m_KeptBlocks.end() && (*kept)->n != n) ++kept;
  if (kept == m_KeptBlocks.end()) {
    // The current block goes aside in place of the oldest kept one, whose
    // buffers the block read now reuses.
    if (currentKeepable && m_Block.IsKeepable()) {
      // The list grows up to kKeptBlocks entries, and after that the last entry gives up its slot.
      // When no memory is left for a new entry, an existing one is reused, or, with an empty list,
      // the current block is simply not kept.
      if (m_KeptBlocks.size() < kKeptBlocks) {
        auto fresh = std::unique_ptr<CDicBlock::Kept>(new (std::nothrow) CDicBlock::Kept);
        if (fresh) m_KeptBlocks.push_back(std::move(fresh));
      }
      if (!m_KeptBlocks.empty()) {
        kept = m_KeptBlocks.end() - 1;
        if (!m_Block.Trade(**kept)) return 0;
      }
    }
    // Moves the slot just filled to the front and the ones before it back by one: a, b, c with
    // kept at c becomes c, a, b. This keeps the oldest entry last, where the next miss looks for
    // it.
    if (kept != m_KeptBlocks.end()) std::rotate(m_KeptBlocks.begin(), kept, kept + 1);
    // The load must come after the trade, or it would overwrite the block that is to be put aside.
    return m_Block.Load(*this, entry, n, 0);
  }
  const bool keep = currentKeepable && m_Block.IsKeepable();
  if (!m_Block.Trade(**kept)) return 0;
  // After the trade the entry holds the former current block. The number -1 matches no block
  // looked up, so an unfit block is not served later, while its slot stays in the list for reuse.
  if (!keep) (*kept)->n = -1;
  std::rotate(m_KeptBlocks.begin(), kept, kept + 1);
  return 1;
}

// Reads a block by number, into m_Block or a block of the caller's. Only m_Block is spared a
// second read; a caller's own block is loaded each time.
int CDicFile::ReadBlock(CDicBlock& block, int n, int withTails) {
  tagBLOCKTBL entry;
  if (n < 0 || static_cast<DWORD>(n) >= m_BlockInfo.GetBlockKosu() ||
      !m_BlockInfo.GetBlockInfo(static_cast<DWORD>(n), &entry)) {
    dSetLastError(DICERR_BAD_ARGUMENT);
    return 0;
  }
  if (&block == &m_Block && block.GetBlockNo() == n && (!withTails || block.GetTail().IsLoaded())) {
    return 1;
  }
  return Reported(block.Load(*this, entry, n, withTails));
}

// GetHinsi passes the number of the block after the reading's own, and a 1 makes it answer
// DICFOUND_PREFIX. A number past the last block gives 0, so callers can add one without a check of
// their own.
int CDicFile::CompareNextIndex(const BYTE* reading, int n) {
  if (reading == nullptr || n < 0 || static_cast<DWORD>(n) >= m_BlockInfo.GetBlockKosu()) return 0;
  BYTE key[kBlockKeyBufferSize];
  if (!m_BlockInfo.GetBlockIndex(static_cast<DWORD>(n), key)) return 0;
  return dStrCompareInc(reading, key) >= 0 ? 1 : 0;
}

// Brings the record of a reading into m_Record: 1 when there is one, 0 when there is none, -1 on
// failure. Any withContent other than 0 loads the block's tails, but only the value 1 reads the
// words, and m_bRecordCont remembers whether that was done.
int CDicFile::SearchKey(const BYTE* reading, int withContent) {
  if (reading == nullptr) {
    dSetLastError(DICERR_BAD_ARGUMENT);
    return -1;
  }
  // The key alone does not prove a record, since a search without a hit leaves the key set with
  // link number 0.
  if (m_Record.IsSameKey(reading) && m_Record.IsBtLinkExist()) {
    // The words of a record found without them are read now: a change to a
    // record whose words were never read would drop them.
    if (withContent == 1 && (!m_Block.GetTail().IsLoaded() || !m_bRecordCont)) {
      if (!ReadBlock(reading, 1) || !Reported(m_Block.GetCont(*this, m_Record))) return -1;
      m_bRecordCont = 1;
    }
    return 1;
  }
  ResetRecord();
  if (!m_Record.SetKey(reading) || !ReadBlock(reading, withContent)) return -1;
  int out = 0;
  if (!m_Block.Search(*this, m_Record, m_Code, out, withContent == 1)) {
    Reported(0);
    ResetRecord();
    return -1;
  }
  if (out != DICFOUND_RECORD) {
    // The key stays: a store of this reading makes the record.
    m_Record.SetLinkNo(0);
    return 0;
  }
  m_bRecordCont = withContent == 1 ? 1 : 0;
  return 1;
}

// Finds a record together with its words. A reading without a record is a success with found at
// DICFOUND_NONE; 0 is kept for failures. A nonzero reload passes over the current record, searches
// again and asks for the block's tails.
int CDicFile::GetCont(const BYTE* reading, int& found, int reload) {
  found = DICFOUND_NONE;
  if (reading == nullptr) {
    dSetLastError(DICERR_BAD_ARGUMENT);
    return 0;
  }
  if (m_Record.IsSameKey(reading) && !reload && m_Record.IsBtLinkExist()) {
    if (!m_bRecordCont) {
      // GetHinsi leaves a record without its words. Its block may have been replaced in m_Block
      // since then, so it is brought back before the words are read from it.
      if (!ReadBlock(reading, 0) || !Reported(m_Block.GetCont(*this, m_Record))) return 0;
      m_bRecordCont = 1;
    }
    found = DICFOUND_RECORD;
    return 1;
  }
  ResetRecord();
  if (!m_Record.SetKey(reading)) return 0;
  int recordless = -1;
  if (!ReadBlockForLookup(reading, reload, &recordless)) {
    // A reading with a first character that no block can hold is an ordinary miss, not a failure.
    if (dGetLastError() == DICERR_YOMI_BAD_FIRST_CHAR) return 1;
    return 0;
  }
  // Nothing was read, so m_Block must not be searched here; the index has already given the
  // answer.
  if (recordless >= 0) {
    m_Record.SetLinkNo(0);
    return 1;
  }
  int out = 0;
  if (!m_Block.Search(*this, m_Record, m_Code, out, 1)) {
    ResetRecord();
    return 0;
  }
  if (out != DICFOUND_RECORD) {
    m_Record.SetLinkNo(0);
    return 1;
  }
  m_bRecordCont = 1;
  found = DICFOUND_RECORD;
  return 1;
}

// Tells whether a reading is a record, with its part-of-speech row and flags, or whether longer
// readings may go on from it. It tries the current record, the one-byte table, the two-byte table
// and then the block; each supplies a row number for m_HinOrTbl. The row and flags are written
// only when found is DICFOUND_RECORD.
int CDicFile::GetHinsi(const BYTE* reading, BYTE* row, DWORD& flags, int& found) {
  found = DICFOUND_NONE;
  if (reading == nullptr || row == nullptr) {
    dSetLastError(DICERR_BAD_ARGUMENT);
    return 0;
  }
  if (!m_Record.IsSameKey(reading) || !m_Record.IsBtLinkExist()) {
    ResetRecord();
    if (!m_Record.SetKey(reading)) return 0;
    size_t length = Length(reading);
    bool known = false;
    // The tables for one and two bytes spare the block read. They supply no link number, so a
    // later SearchKey or GetCont still has to find the record in its block.
    if (length == 1 && m_Ichion.GetIchion(reading[0]) != kDicIchionNone) {
      m_Record.SetHinOrNo(static_cast<short>(m_Ichion.GetIchion(reading[0])));
      m_Record.SetAppInfo(m_Ichion.GetAppInfo(reading[0]));
      known = true;
    } else if (length == 2) {
      WORD value = 0;
      BYTE info = 0;
      int flag = 0;
      if (m_Nion.Search(reading, m_Code, value, info, flag)) {
        m_Record.SetHinOrNo(static_cast<short>(value));
        m_Record.SetAppInfo(info);
        m_Record.SetFlag(flag ? 1 : 0);
        known = true;
      }
    }
    if (!known) {
      int recordless = -1;
      if (!ReadBlockForLookup(reading, 0, &recordless)) {
        if (dGetLastError() == DICERR_YOMI_BAD_FIRST_CHAR) return 1;
        return 0;
      }
      if (recordless >= 0) {
        m_Record.SetLinkNo(0);
        // An empty block cannot show that longer readings follow, so the key of the block after it
        // decides.
        if (CompareNextIndex(reading, recordless + 1)) found = DICFOUND_PREFIX;
        return 1;
      }
      int out = 0;
      if (!m_Block.Search(*this, m_Record, m_Code, out, 0)) {
        ResetRecord();
        return 0;
      }
      // The search sees only its own block. If the reading sorts last in block 7, readings that
      // begin with it may open block 8, so the key of block 8 is compared before the answer is
      // "none".
      if (out == DICFOUND_NONE) {
        m_Record.SetLinkNo(0);
        if (CompareNextIndex(reading, m_Block.GetBlockNo() + 1)) found = DICFOUND_PREFIX;
        return 1;
      }
      // What remains is the block's own answer for a reading that is no record but was not simply
      // absent, and it goes out as it is.
      if (out != DICFOUND_RECORD) {
        m_Record.SetLinkNo(0);
        found = out;
        return 1;
      }
    }
  }
  // A row the table does not hold (a store cut off before the tables were
  // written) answers an empty summary.
  if (!m_HinOrTbl.GetHinOr(static_cast<WORD>(m_Record.GetHinOrNo()), row)) {
    memset(row, 0, kDicHinOrSize);
  }
  // Only the low five bits go out: a record flag of 0x23 gives 0x03.
  flags = m_Record.GetFlag() & kFlagBits;
  found = DICFOUND_RECORD;
  return 1;
}

// Looks for one word under its reading. It always searches afresh with the tails loaded, even if
// the record is current. It returns -1 when the block search fails, 0 for the other failures and 1
// otherwise, with found telling the outcome.
int CDicFile::SearchWord(tagTANGO* word, BYTE* flags, DWORD* hits, int unused,
                         const tagHYOKIMODE& mode, int& found, int registeredOnly) {
  found = DICFOUND_NONE;
  if (word == nullptr || word->pYomi == nullptr) {
    dSetLastError(DICERR_BAD_ARGUMENT);
    return 0;
  }
  ResetRecord();
  if (!m_Record.SetKey(word->pYomi)) return 0;
  if (!ReadBlock(word->pYomi, 1)) return 0;
  int out = 0;
  if (!m_Block.Search(*this, m_Record, m_Code, out, 1)) {
    ResetRecord();
    return -1;
  }
  if (out != DICFOUND_RECORD) {
    m_Record.SetLinkNo(0);
    // This value tells the caller that the reading itself has no record.
    found = DICFOUND_NO_RECORD;
    return 1;
  }
  m_bRecordCont = 1;
  if (!m_Record.GetCont().SearchWord(word, flags, hits, static_cast<DWORD>(unused), mode, found,
                                     registeredOnly)) {
    return 0;
  }
  m_Record.SetAppInfo(m_Record.GetCont().GetAppInfo());
  return 1;
}

// --- Listing -------------------------------------------------------------------------

int CDicFile::MakeLastYomi(BYTE* key) {
  if (key == nullptr) return 0;
  int n = static_cast<int>(strnlen(reinterpret_cast<char*>(key), kBlockKeySize));
  if (n == 0) return 0;
  BYTE last = key[n - 1];
  // Turns a block's key into the highest reading below it, where a backward walk enters the block
  // before. For example, 0xB2 0xB7 becomes 0xB2 0xB6, the voiced mark, and then 0xDD up to
  // kBlockKeySize bytes. The buffer needs one byte more for the closing zero.
  key[n - 1] = static_cast<BYTE>(last - 1);
  // The kana before a voiced one also comes voiced (and semi-voiced), and
  // those readings sort after it.
  if (n < kBlockKeySize) {
    if (last == 0xB4 || (last >= 0xB7 && last <= 0xC5)) {
      key[n++] = kDakuten;
    } else if (last >= 0xCB && last <= 0xCF) {
      key[n++] = kHandakuten;
    }
  }
  while (n < kBlockKeySize) key[n++] = kLastKana;
  key[n] = 0;
  return n;
}

// Takes one step of the listing walk. It leaves the next record with its words in m_Record, or
// moves to the neighbouring block and reports LIST_STATUS_BLOCK_EDGE, or reports the end. Between
// calls the position lives in m_nListBlockNo and m_abyListKey, so two listings cannot run side by
// side on one object.
int CDicFile::GetListRecord(tagSRCHPAC* request, DWORD& options, DWORD* progress, int& status) {
  status = LIST_STATUS_READY;
  if (request == nullptr || request->pSearch == nullptr) {
    dSetLastError(DICERR_BAD_ARGUMENT);
    return 0;
  }
  const tagSEARCH& range = *request->pSearch;
  bool backward = (options & LIST_OPT_BACKWARD) != 0;
  DWORD mode = request->dwMode;
  auto report = [&](DWORD value) {
    if (progress != nullptr) *progress = value;
  };
  // From block 10 to block 30, standing in block 15, this gives 5 * 100 / 20 = 25. A range inside
  // one block has span 0 and reports 0 until the end. A backward walk counts down, because the
  // distance is measured from the first block.
  auto percent = [&]() -> DWORD {
    if (m_nListBlockSpan == 0) return 0;
    return static_cast<DWORD>(m_nListBlockNo - m_nListBlockFirst) * kPercent /
           static_cast<DWORD>(m_nListBlockSpan);
  };
  // The end of the range is a success with its own status, not a failure.
  auto end = [&]() {
    status = LIST_STATUS_END;
    report(kPercent);
    return 1;
  };
  // Only this mode sets the position; the others go on from what the last call left. Without a
  // current reading the walk starts in block 0 with an empty key.
  if (mode == SRCHPAC_MODE_START) {
    int first = BlockOf(m_BlockInfo, range.pYomiFrom);
    int last = BlockOf(m_BlockInfo, range.pYomiTo);
    m_nListBlockNo = BlockOf(m_BlockInfo, range.pYomiNow);
    m_nListBlockFirst = first;
    m_nListBlockSpan = last - first;
    memset(m_abyListKey, 0, sizeof m_abyListKey);
    if (range.pYomiNow != nullptr) {
      // Copies the bytes without a terminator; the zeros written just before supply it. A reading
      // that is too long is cut to kMaxYomiLen.
      memcpy(m_abyListKey, range.pYomiNow,
             Length(range.pYomiNow) > kMaxYomiLen ? kMaxYomiLen : Length(range.pYomiNow));
    }
  }
  ResetRecord();
  // The walk goes on in the block it stands in only when that block is
  // still the one in memory; any other read starts the block's walker
  // again at the list key.
  bool restart = true;
  if (mode == SRCHPAC_MODE_RECORD && m_Block.GetBlockNo() == m_nListBlockNo &&
      m_Block.GetTail().IsLoaded()) {
    restart = false;
  } else if (!ReadBlock(m_Block, m_nListBlockNo, 1)) {
    return 0;
  }
  report(percent());

  BYTE reading[kBlockKeyBufferSize] = {};
  int linkNo = 0;
  tagBTLINK link = {};
  bool inclusive = mode != SRCHPAC_MODE_RECORD;
  int got = m_Block.GetListWord(m_abyListKey, reading, linkNo, link, m_Code, restart ? 1 : 0,
                                backward ? 1 : 0);
  // In record mode the record at the list key was handed out by an earlier call. A restarted
  // walker can stop on it again, so it is stepped over once; otherwise the same record would be
  // listed twice.
  if (got && !inclusive && restart && dStrCompare(reading, m_abyListKey) == 0) {
    got = m_Block.GetListWord(m_abyListKey, reading, linkNo, link, m_Code, 0, backward ? 1 : 0);
  }
  if (got) {
    memcpy(m_abyListKey, reading, sizeof reading);
    // Only the end the walk moves towards is tested. The near end depends on the caller giving a
    // current reading inside the range.
    if (!backward && range.pYomiTo != nullptr && dStrCompare(reading, range.pYomiTo) > 0) {
      return end();
    }
    if (backward && range.pYomiFrom != nullptr && dStrCompare(reading, range.pYomiFrom) < 0) {
      return end();
    }
    if (!m_Record.SetKey(reading)) return 0;
    // The walker has already supplied the link, so its values go straight into the record and
    // GetCont can read the words without another search.
    m_Record.SetLinkNo(static_cast<short>(linkNo));
    m_Record.SetAppInfo(link.byAppInfo);
    m_Record.SetFlag(link.byFlag);
    m_Record.SetHinOrNo(static_cast<short>(link.wHinOrNo));
    m_Record.SetOffset(static_cast<short>(link.wContAddr));
    if (!m_Block.GetCont(*this, m_Record)) {
      ResetRecord();
      return 0;
    }
    m_bRecordCont = 1;
    m_byListFlag = 1;
    return 1;
  }

  // The block is used up: on to the neighbouring block.
  m_byListFlag = 0;
  BYTE key[kBlockKeyBufferSize] = {};
  if (!backward) {
    DWORD next = static_cast<DWORD>(m_nListBlockNo) + 1;
    if (next >= m_BlockInfo.GetBlockKosu()) return end();
    // A block's key is its lower bound, so a range that ends below the next block's key has
    // nothing in it.
    m_BlockInfo.GetBlockIndex(next, key);
    if (range.pYomiTo != nullptr && dStrCompare(range.pYomiTo, key) < 0) return end();
    m_nListBlockNo = static_cast<int>(next);
  } else {
    if (m_nListBlockNo <= 0) return end();
    // Backward, the key of the block being left is needed, so it is fetched before the number goes
    // down. Lowered by MakeLastYomi, it is the highest reading the block before can hold, and if
    // that lies below the range the walk is over.
    m_BlockInfo.GetBlockIndex(static_cast<DWORD>(m_nListBlockNo), key);
    MakeLastYomi(key);
    if (range.pYomiFrom != nullptr && dStrCompare(key, range.pYomiFrom) < 0) return end();
    --m_nListBlockNo;
  }
  // The saved key is where the next call enters the new block. Record mode would step over a
  // record with exactly this reading, and start mode would reset the position, so that call needs
  // another mode.
  memcpy(m_abyListKey, key, sizeof key);
  status = LIST_STATUS_BLOCK_EDGE;
  return 1;
}

// Spreads the words of m_Record into m_pListTango, one entry for each word and part of speech, and
// then drops the entries the options do not ask for. GetListRecord must have left a record first.
// GetListTango and GetListKyoki hand the entries out by the cursors reset here.
int CDicFile::MakeListImage(const BYTE* hinsiFilter, DWORD& options, DWORD* count,
                            const tagHYOKIMODE& mode, int& /*status*/, int /*unused*/,
                            int withDeleted) {
  if (!PrepareList()) return 0;
  m_nListCursor = 0;
  m_dwKyokiCursor = 0;
  BYTE reading[kMaxYomiLen + 1];
  m_Record.GetYomi(reading);
  m_pListTango->SetKey(reading);
  tagHYOKIMODE out = mode;
  // The change affects only how spellings are written out; the comparisons of words below still
  // use the mode as given.
  if (out.dwOkuri == 3) out.dwOkuri = 0;
  const CDicContEdit& content = m_Record.GetCont();
  int loose = withDeleted ? 0 : 1;
  std::unique_ptr<BYTE[]> catData;
  // One buffer serves all words in turn. Without the option it stays null, which also switches off
  // the co-occurrence steps in the loop.
  if (options & LIST_OPT_KYOKI) {
    catData.reset(new (std::nothrow) BYTE[kListCatSize]);
    if (!catData) {
      dSetLastError(DICERR_NO_MEMORY);
      return 0;
    }
  }
  for (WORD i = 0; i < content.GetTangoCount(); ++i) {
    const CTangoInfoEdit& word = *content.GetTango(i);
    int deleted = content.IsDeleted(i);
    if (deleted && !withDeleted) continue;
    if (word.IsAppendTango() || word.GetHinsi()->IsInvisible()) continue;
    if (g_bSysTangoInaccessible && word.GetTangoKind() == TANGO_KIND_SYSTEM) continue;
    if (!word.IsConforming()) continue;
    if (mode.dwItaiji) {
      // Words that the mode writes the same way stand for each other: one
      // of them deleted hides the word.
      WORD at = 0;
      // The first match may be the word itself, so a second search starts behind it. If words 2
      // and 5 are written alike and 5 is deleted, word 2 finds itself first, then 5, and is
      // hidden. If the first match is another word and deleted, that is enough.
      if (content.IsSameTangoExist(reading, word, mode, at, 0) != -1) {
        bool hidden = at != i && content.IsDeleted(at);
        WORD after = static_cast<WORD>(at + 1);
        if (!hidden && content.IsSameTangoExist(reading, word, mode, after, 0) != -1) {
          hidden = content.IsDeleted(after) != 0;
        }
        if (hidden) continue;
      }
    }
    if ((options & LIST_OPT_KYOKI) && !(word.GetAttachFlag() & TANGO_A_CAT_USER)) continue;

    WCHAR hyoki[kMaxHyokiLen + 1];
    DWORD variant = 0;
    word.GetHyoki(reading, hyoki, out, nullptr, variant);
    const CDicHinsiCoreIF* hinsi = word.GetHinsi();
    bool single = hinsi->GetHinsiCtr(0) < 2;
    tagKGRINF kugiri = {};
    bool hasKugiri = (word.GetAttachFlag() & TANGO_A_KUGIRI) && word.GetKugiriInfo() != nullptr &&
                     word.GetKugiriInfo()->GetKugiriInfo(&kugiri);
    tagCATGET cat = {catData.get(), kListCatSize, 0, 0};
    if (catData) word.GetInfo(nullptr, &cat);
    for (int k = 0; k < hinsi->GetHinsiCtr(loose); ++k) {
      int number = hinsi->GetHinsiNo(static_cast<DWORD>(k), loose);
      // The filter has one byte for each part of speech, counted from 0: number 12 is looked up at
      // index 11. The range test keeps that index inside the table, and a null filter lets every
      // number through.
      if (number < 1 || number > kHinsiCount) continue;
      if (hinsiFilter != nullptr && hinsiFilter[number - 1] == 0) continue;
      // Comments of a word with a single part of speech are looked up under key 0, otherwise under
      // the number of the part of speech. GetCmnt picks its key by a like rule.
      DWORD key = single ? 0 : static_cast<DWORD>(number);
      DWORD flags = 0;
      if (word.IsCmntInfoExist(key, 1)) flags |= LIST_F_USER_CMNT;
      if (word.IsSysCmntInfoExist(key)) flags |= LIST_F_SYS_CMNT;
      if (hasKugiri) flags |= LIST_F_KUGIRI;
      // Marks the entry as deleted when the whole word is, or only this part of speech of it.
      int value = (deleted || hinsi->IsDeleted(static_cast<DWORD>(number))) ? 1 : 0;
      tagTANGO entry = {reading, hyoki, static_cast<DWORD>(number),
                        static_cast<DWORD>(word.GetTangoKind())};
      if (!m_pListTango->Add(&entry, hasKugiri ? &kugiri : nullptr, catData ? &cat : nullptr, flags,
                             (options & LIST_OPT_USER_FRONT) ? 1 : 0, 0, value)) {
        dSetLastError(DICERR_NO_MEMORY);
        return 0;
      }
    }
  }

  // The kinds and comments asked for.
  BYTE yomi[kListKeySize];
  WCHAR hyoki[kMaxHyokiLen + 1];
  tagTANGO entry = {yomi, hyoki, 0, 0};
  for (DWORD n = 0; n < m_pListTango->GetCount();) {
    DWORD flags = 0;
    m_pListTango->GetAt(n, &entry, nullptr, flags, nullptr);
    // Word kinds are bits at the same places as in the options, so an entry stays when the option
    // bit of its own kind is set.
    bool keep = (entry.dwKind & options & LIST_OPT_KINDS) != 0;
    if ((options & LIST_OPT_USER_CMNT) && !(flags & LIST_F_USER_CMNT)) keep = false;
    if (keep) {
      ++n;
    } else {
      // The index stands still here, because the next entry moves up into the freed place.
      m_pListTango->Delete(&entry);
    }
  }
  // The count is taken after the filtering, so it matches what the caller will be handed.
  if (count != nullptr) *count = m_pListTango->GetCount();
  return 1;
}

// Hands out one entry per call. The cursor moves only on a hit, and a used-up list is told by
// status while the return value stays 1.
int CDicFile::GetListTango(tagTANGO* out, tagKGRINF* kugiri, DWORD& flags, int& status,
                           int* extra) {
  if (m_pListTango &&
      m_pListTango->GetAt(static_cast<DWORD>(m_nListCursor), out, kugiri, flags, extra)) {
    ++m_nListCursor;
    status = LIST_STATUS_READY;
  } else {
    status = LIST_STATUS_USED_UP;
  }
  return 1;
}

// Unlike GetListTango this leaves the cursor in place, because the data of one entry can take
// SearchUserKyoki several calls; the callers move it themselves.
int CDicFile::GetListKyoki(tagTANGO* out, tagCATGET* cat, int& status, int* extra) {
  if (m_pListTango && m_pListTango->GetAt(static_cast<DWORD>(m_nListCursor), out, cat, extra)) {
    status = LIST_STATUS_READY;
  } else {
    status = LIST_STATUS_USED_UP;
  }
  return 1;
}

// In entry mode the next entry of the current list is handed out. In the other modes the walk
// takes a step first and the list is built anew from the record reached. If the step ends at a
// block edge or at the end of the range, the call returns 1 with that status and out unwritten.
int CDicFile::Search(tagSRCHPAC* request, tagTANGO* out, tagKGRINF* kugiri, DWORD& options,
                     DWORD* count, DWORD* progress, const tagHYOKIMODE& mode, int& status,
                     int* extra) {
  if (request == nullptr || request->pSearch == nullptr) {
    dSetLastError(DICERR_BAD_ARGUMENT);
    return 0;
  }
  if (request->dwMode == SRCHPAC_MODE_ENTRY) {
    if (progress != nullptr) {
      *progress = m_nListBlockSpan == 0 ? 0
                                        : static_cast<DWORD>(m_nListBlockNo - m_nListBlockFirst) *
                                              kPercent / static_cast<DWORD>(m_nListBlockSpan);
    }
  } else {
    if (!GetListRecord(request, options, progress, status)) return 0;
    if (status != LIST_STATUS_READY) return 1;
    if (!MakeListImage(request->pHinsi, options, count, mode, status, 1, request->bDeleted)) {
      return 0;
    }
  }
  // The options come back overwritten with the flags of the entry handed out, so the caller has to
  // set them again before a call that lists another record.
  return GetListTango(out, kugiri, options, status, extra);
}

// Works like Search, but with fixed options and with the co-occurrence data of a whole entry at a
// time.
int CDicFile::SearchCatGet(tagSRCHPAC* request, tagTANGO* out, tagCATGET* cat, DWORD* progress,
                           const tagHYOKIMODE& mode, int& status) {
  if (request == nullptr || request->pSearch == nullptr) {
    dSetLastError(DICERR_BAD_ARGUMENT);
    return 0;
  }
  DWORD options = kKyokiListOptions;
  if (request->dwMode != SRCHPAC_MODE_ENTRY) {
    if (!GetListRecord(request, options, progress, status)) return 0;
    if (status != LIST_STATUS_READY) return 1;
    if (!MakeListImage(request->pHinsi, options, nullptr, mode, status, 1, 0)) return 0;
  }
  GetListKyoki(out, cat, status, nullptr);
  ++m_nListCursor;
  return 1;
}

// Hands out co-occurrences one by one with two cursors: m_nListCursor stands on the word,
// m_dwKyokiCursor inside its data. An entry-mode call goes on from both.
int CDicFile::SearchUserKyoki(tagSRCHPAC* request, tagTANGO* out1, tagTANGO* out2, DWORD* progress,
                              BYTE* mask1, BYTE* mask2, const tagHYOKIMODE& mode, int& status) {
  if (request == nullptr || request->pSearch == nullptr || out1 == nullptr) {
    dSetLastError(DICERR_BAD_ARGUMENT);
    return 0;
  }
  DWORD options = kKyokiListOptions;
  if (request->dwMode != SRCHPAC_MODE_ENTRY) {
    if (!GetListRecord(request, options, progress, status)) return 0;
    if (status != LIST_STATUS_READY) return 1;
    if (!MakeListImage(request->pHinsi, options, nullptr, mode, status, 1, 0)) return 0;
  }
  std::unique_ptr<BYTE[]> data(new (std::nothrow) BYTE[kListCatSize]);
  if (!data) {
    dSetLastError(DICERR_NO_MEMORY);
    return 0;
  }
  for (;;) {
    tagCATGET cat = {data.get(), kListCatSize, 0, 0};
    GetListKyoki(out1, &cat, status, nullptr);
    if (status != LIST_STATUS_READY) return 1;
    // After a hit the word cursor stays, so the next call reads the same entry again and goes on
    // inside it. A 0 means the entry has no more to give, and the next word starts at position 0.
    if (CCatInfo::CnvCatGetToUtCat(&cat, m_dwKyokiCursor, out1, out2, mask1, mask2, 0)) return 1;
    ++m_nListCursor;
    m_dwKyokiCursor = 0;
  }
}

// --- Comments and system data ------------------------------------------------------------

int CDicFile::GetCmnt(const tagTANGO* word, DWORD next, tagCMNTPAC* out, const tagHYOKIMODE& mode,
                      int& status) {
  // Stands until a comment is found, so failures also leave the status at "none".
  status = 1;
  if (word == nullptr || word->pYomi == nullptr || out == nullptr) {
    dSetLastError(DICERR_BAD_ARGUMENT);
    return 0;
  }
  WORD index = 0;
  // A failed search and a missing word end alike, with "not found" as the last error.
  if (SearchKey(word->pYomi, 1) != 1 ||
      !m_Record.GetCont().IsSameTangoExist(word, mode, index, 1, nullptr)) {
    dSetLastError(DICERR_NOT_FOUND);
    return 0;
  }
  const CTangoInfoEdit& stored = *m_Record.GetCont().GetTango(index);
  if (IsSystemDic() && g_bSysTangoInaccessible && stored.GetTangoKind() == TANGO_KIND_SYSTEM) {
    dSetLastError(DICERR_SYSTEM_TANGO_INACCESSIBLE);
    return 0;
  }
  // Works on a copy, so anything GetCmntInfo changes stays out of the current record.
  CTangoInfoEdit copy(m_Record.GetKind());
  if (!copy.Copy(stored)) return 0;
  DWORD key = copy.GetHinsi()->GetHinsiCtr(1) > 1 ? word->dwHinsi : 0;
  // A next of 0 starts with the word's first comment; any other value goes on from where the last
  // call stopped.
  if (next == 0) m_wCmntCursor = 0;
  int found = 0;
  if (!copy.GetCmntInfo(out, key, m_wCmntCursor, found, 1)) return 0;
  status = found ? 0 : 1;
  return 1;
}

int CDicFile::GetCatProNoun(tagPRONOUN* out) {
  if (out == nullptr) {
    dSetLastError(DICERR_BAD_ARGUMENT);
    return 0;
  }
  // The open mode has to be set before DicOpen, and the header words are taken only once the file
  // is open.
  if (!IsOpen() && !SetOpenMode(DIC_ACCESS_READ)) return 0;
  if (!DicOpen(0)) return 0;
  for (int i = 0; i < kDicPronounCount; ++i) {
    out->awCategory[i] = m_DicHeader.GetFixedWord(DICHDR_PRONOUN + i);
  }
  return 1;
}

// Call it with a null out to learn the size, then with a buffer. If the table has 600 bytes and
// length says 512, length becomes 600 and the result is 0. A larger length is left as it was, and
// a file without the table gives 0 with length untouched.
int CDicFile::GetHyokiRepData(BYTE* out, DWORD& length) {
  DWORD size = m_DicHeader.GetTableSize(DICTBL_HYOKI_REP);
  if (size == 0) return 0;
  if (out == nullptr) {
    length = size;
    return 1;
  }
  if (length < size) {
    length = size;
    return 0;
  }
  if (!Seek(m_DicHeader.GetTableOffset(DICTBL_HYOKI_REP)) || !Read(out, size)) return 0;
  // The table is stored with its words rotated; this turns them back, and the bytes make no sense
  // before it.
  MemoryRight(out, size);
  return 1;
}

int CDicFile::GetYoureiCmntData(tagYOUREICMNTGET* out, DWORD entry, DWORD n) {
  // The table is read on the first request and answered from memory afterwards. Until a load
  // succeeds, each call tries again.
  if (!m_YoureiData.IsLoaded()) {
    DWORD size = m_DicHeader.GetTableSize(DICTBL_YOUREI);
    if (size == 0) return 0;
    std::unique_ptr<BYTE[]> block(new (std::nothrow) BYTE[size]);
    if (!block) {
      dSetLastError(DICERR_NO_MEMORY);
      return 0;
    }
    if (!Seek(m_DicHeader.GetTableOffset(DICTBL_YOUREI)) || !Read(block.get(), size)) return 0;
    MemoryRight(block.get(), size);
    if (!m_YoureiData.InitYoureiCmntData(block.get(), size)) return 0;
  }
  return m_YoureiData.GetYoureiCmntData(out, entry, n);
}
