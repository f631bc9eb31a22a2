/*
 * Loads and saves two history files, one for result strings and one for corrections, between disk
 * and the shared data. Each starts with a header whose mask byte is XORed over the data that
 * follows. Result data is read and decoded in private buffers and copied to the shared blocks only
 * when the whole file is good. Saves go through a temporary file that replaces the target on
 * success. The changed flags tie the two directions together: a load of results is skipped while
 * unsaved changes exist, and a successful save clears the flag.
 */
#include "platform/core/history_file.h"

#include <syslog.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/core/decision_stock.h"
#include "platform/core/user_file.h"
#include "platform/mbstring.h"
#include "platform/windows.h"
#include "common/nsio.h"

namespace {

constexpr char kResultText[] = "QUIB RESULT STRING HISTORY";  // and its 0: 27 bytes
constexpr char kCorrectText[] = "QUIB CORRECT HISTORY";       // and its 0: 21 bytes
constexpr char kResultFile[] = "quibrh.bin";
constexpr char kCorrectFile[] = "quibch.bin";

// Header bytes.
enum {
  // These offsets lie after the longer of the two signature texts, which ends at byte 26.
  kHeaderVersion = 28,
  kHeaderKind = 29,
  kHeaderMask = 30,
  kHeaderMode = 31,
  kResultKind = 2,
  kCorrectKind = 1,
};

// The mode and flags every history file is opened with: no sharing,
// inheritable handles without a descriptor, a normal file read in sequence
// (and the core's file-manager flag).
constexpr DWORD kFileAttributes = 0x08000080;

// Reading needs an existing file, so a missing one gives an invalid handle, which the loaders
// treat as no history rather than as damage.
HANDLE OpenHistoryFile(const char* path, bool forWriting, NSIO_MNG* mng) {
  SECURITY_ATTRIBUTES security = {12, nullptr, TRUE};
  return CreateFile(path, forWriting ? GENERIC_WRITE : GENERIC_READ, 0, &security,
                    forWriting ? CREATE_ALWAYS : OPEN_EXISTING, kFileAttributes, nullptr, mng,
                    NSIO_FLAG_CORE_FILE);
}

// Reads exactly `count` bytes; false on an error or at the end of the file.
bool ReadAll(HANDLE file, void* buffer, DWORD count, NSIO_MNG* mng) {
  BYTE* p = static_cast<BYTE*>(buffer);
  while (count > 0) {
    DWORD got = 0;
    // A zero count would loop forever, and a count above the request would make the subtraction
    // wrap.
    if (!ReadFile(file, p, count, &got, nullptr, mng) || got == 0 || got > count) return false;
    p += got;
    count -= got;
  }
  return true;
}

// A short write counts as a failure and is not continued.
bool WriteAll(HANDLE file, const void* buffer, DWORD count, NSIO_MNG* mng) {
  DWORD written = 0;
  return WriteFile(file, buffer, count, &written, nullptr, mng) && written == count;
}

void PutDWORD(BYTE* p, DWORD value) {
  p[0] = static_cast<BYTE>(value >> 24);
  p[1] = static_cast<BYTE>(value >> 16);
  p[2] = static_cast<BYTE>(value >> 8);
  p[3] = static_cast<BYTE>(value);
}

DWORD SaveMode(const tag_SharedData* shared) { return shared->dwHistorySaveMode; }

// Records of the older versions listed here are converted after decoding. Another version number
// sends ReadHistoryFile down its damaged-file path.
bool IsReadableVersion(BYTE version) {
  return version == 2 || version == 3 || version == 5 || version == HISTORY_RECORD_VERSION;
}

// A save in progress: a new file beside the target, replaced over it only
// when every write went through.
class CHistorySave {
 public:
  CHistorySave(const char* path, NSIO_MNG* mng) : m_mng(mng), m_ok(false) {
    // The path must fit HISTORY_PATH_SIZE; the functions that build it for the callers enforce
    // that limit.
    std::strcpy(m_path, path);
    UserFileTempPath(path, m_temp, sizeof m_temp);
    // With no temporary path the file stays unopened and opened() reports false.
    if (!m_temp[0]) return;
    // A left-over of a save that was cut off is removed first, so that the
    // new file is created afresh with the mode of a new file.
    UserFileRemove(m_temp);
    m_file = OpenHistoryFile(m_temp, true, mng);
    m_ok = m_file != INVALID_HANDLE_VALUE;
  }
  ~CHistorySave() {
    if (m_file != INVALID_HANDLE_VALUE) CloseFileHandle(m_file, m_mng);
    // A save that was given up or failed leaves the target as it was and takes its temporary file
    // away.
    if (m_temp[0] && !m_done) UserFileRemove(m_temp);
  }
  CHistorySave(const CHistorySave&) = delete;
  CHistorySave& operator=(const CHistorySave&) = delete;

  bool opened() const { return m_file != INVALID_HANDLE_VALUE; }
  void Write(const void* bytes, DWORD count) {
    // After one failed write the later ones are skipped and Commit refuses, so a file with a gap
    // never replaces the target.
    if (m_ok) m_ok = WriteAll(m_file, bytes, count, m_mng);
  }
  // Closes the new file and puts it in place; true when the target now
  // holds everything written.
  bool Commit() {
    // The close comes before the test of m_ok so that the handle is released on failure too, and
    // its own result counts because a write error can surface only then. Clearing m_file stops the
    // destructor from closing it again. Call this only when opened() is true.
    bool closed = CloseFileHandle(m_file, m_mng) != 0;
    m_file = INVALID_HANDLE_VALUE;
    if (!m_ok || !closed) return false;
    m_done = UserFileReplace(m_temp, m_path);
    return m_done;
  }

 private:
  NSIO_MNG* m_mng;
  HANDLE m_file = INVALID_HANDLE_VALUE;
  bool m_ok;
  bool m_done = false;
  char m_path[HISTORY_PATH_SIZE];
  char m_temp[HISTORY_PATH_SIZE + 8];
};

void LogDamaged(const char* path, bool keptAside) {
  if (keptAside) {
    syslog(LOG_WARNING, "quibx3core: history file %s is damaged; kept as %s.damaged", path, path);
  } else {
    syslog(LOG_WARNING, "quibx3core: history file %s is damaged", path);
  }
}

bool CorrectHistoryPath(const char* folder, char* path) {
  if (!folder || !*folder) return false;
  // The folder is copied into a path buffer of its own size first.
  if (std::strlen(folder) >= HISTORY_PATH_SIZE) return false;
  std::strcpy(path, folder);
  return CatFilePath(path, kCorrectFile);
}

}  // namespace

int MakeHistoryFullPath(char* destination, const char* folder) {
  if (!destination || !folder || !*folder) return 0;
  size_t n = std::strlen(folder);
  bool slash = folder[n - 1] != '/';
  // sizeof counts the terminating 0. For the folder "/a/b" the sum is 4 + 1 + 11 = 16 bytes, the
  // full size of "/a/b/quibrh.bin" with its 0.
  if (n + (slash ? 1 : 0) + sizeof kResultFile > HISTORY_PATH_SIZE) return 0;
  std::memcpy(destination, folder, n);
  if (slash) destination[n++] = '/';
  std::memcpy(destination + n, kResultFile, sizeof kResultFile);
  return 1;
}

// Appends in place, so the destination must be a terminated string in a buffer of
// HISTORY_PATH_SIZE bytes; it is unchanged on failure. "/a" with "b" and "/a/" with "b" both give
// "/a/b". A name that starts with "/" gets no separator, and an empty destination gets one.
bool CatFilePath(char* destination, const char* name) {
  if (!destination || !name) return false;
  size_t n = std::strlen(destination);
  bool slash = false;
  if (name[0] != '/') {
    if (n == 0 || destination[n - 1] != '/') {
      slash = true;
    } else if (n > 1 && _ismbblead(static_cast<unsigned char>(destination[n - 2]))) {
      // The final "/" is the second byte of a double-byte character.
      slash = true;
    }
  }
  size_t need = n + (slash ? 1 : 0) + std::strlen(name);
  // The length leaves out the terminating 0, so equality is already too long.
  if (need >= HISTORY_PATH_SIZE) return false;
  if (slash) destination[n++] = '/';
  std::memcpy(destination + n, name, std::strlen(name) + 1);
  return true;
}

// Each byte is unmasked before it is shifted into place, high byte first. With mask 0x0F the bytes
// 0F 0F 3F 0F become 00 00 30 00, which is 12288.
DWORD DecodeDWORD(const BYTE* bytes, BYTE mask) {
  return (static_cast<DWORD>(bytes[0] ^ mask) << 24) | (static_cast<DWORD>(bytes[1] ^ mask) << 16) |
         (static_cast<DWORD>(bytes[2] ^ mask) << 8) | static_cast<DWORD>(bytes[3] ^ mask);
}

WORD DecodeWORD(const BYTE* bytes, BYTE mask) {
  return static_cast<WORD>(((bytes[0] ^ mask) << 8) | (bytes[1] ^ mask));
}

// Fills a 24-byte prefix and then the full ring. The context tag and record count are written as
// zeros, since decoding resets both. The mask goes on last, over prefix and ring alike.
int EncodeHistoryData(const tag_DecData* block, BYTE* area) {
  PutDWORD(area, block->dwValid);
  PutDWORD(area + 4, 0);
  PutDWORD(area + 8, 0);
  PutDWORD(area + 12, block->dwRingSize);
  PutDWORD(area + 16, block->dwWritePos);
  PutDWORD(area + 20, block->dwFlags);
  std::memcpy(area + 24, block->Ring, DECDATA_RING_SIZE);
  for (DWORD i = 0; i < HISTORY_AREA_SIZE; ++i) area[i] ^= kHistoryMask;
  return 1;
}

// The block is written to before all checks are done, so pass a scratch block and use it only when
// the result is 1.
int DecodeHistoryData(tag_DecData* block, const BYTE* area, BYTE mask, int version) {
  block->dwValid = DecodeDWORD(area, mask);
  // A wrong mask normally shows up here too, as the unmasked value then differs from the expected
  // one.
  if (block->dwValid != DECDATA_VALID) return 0;
  DWORD ringSize = DecodeDWORD(area + 12, mask);
  DWORD writePos = DecodeDWORD(area + 16, mask);
  // The ring of a block holds 12,288 bytes; a larger size or a write
  // position past the ring cannot have been written by a block.
  if (ringSize == 0 || ringSize > DECDATA_RING_SIZE || writePos > ringSize) return 0;
  block->dwContext = 0;
  block->dwCount = 0;
  block->dwRingSize = ringSize;
  block->dwWritePos = writePos;
  block->dwFlags = DecodeDWORD(area + 20, mask);
  for (DWORD i = 0; i < DECDATA_RING_SIZE; ++i) block->Ring[i] = area[24 + i] ^ mask;
  CDecisionStock stock;
  // Conversion must come before the copy below, which walks the records in the current format.
  if (!stock.Init(block) || !stock.UpdateData(version)) return 0;
  // The copy is made only as a test: it succeeds when the ring is empty or its records can be
  // walked from newest to oldest. It is then discarded.
  tag_DecData* copy = stock.BearReplica();
  if (!copy) return 0;
  std::free(copy);
  return 1;
}

// Returns -1 when no load was tried, 1 when storedList was filled and 0 otherwise, including a
// good file of an older version. storedList must hold SHARED_ABBREVDEL_SIZE bytes and is untouched
// unless the result is 1.
int ReadHistoryFile(tag_Shared_CommonData* common, tag_SharedData* shared, const char* folder,
                    NSIO_MNG* mng, BYTE* storedList) {
  // With unsaved changes in memory, loading would overwrite them with older data.
  if (!common || !shared || common->bHistoryChanged == 1 || !folder) return -1;
  const DWORD mode = SaveMode(shared);
  if (mode != HISTORY_SAVE_LEARNING && mode != HISTORY_SAVE_BOTH) return -1;
  char path[HISTORY_PATH_SIZE];
  if (!MakeHistoryFullPath(path, folder)) return -1;

  HANDLE file = OpenHistoryFile(path, false, mng);
  if (file == INVALID_HANDLE_VALUE) return 0;
  // Everything is read and decoded aside first: a file that is damaged
  // anywhere gives no history at all rather than part of one.
  bool good = false;
  bool hasList = false;
  BYTE header[HISTORY_HEADER_SIZE];
  if (ReadAll(file, header, sizeof header, mng) &&
      std::memcmp(header, kResultText, sizeof kResultText) == 0 &&
      IsReadableVersion(header[kHeaderVersion]) && header[kHeaderKind] == kResultKind &&
      (header[kHeaderMode] == HISTORY_SAVE_LEARNING || header[kHeaderMode] == HISTORY_SAVE_BOTH)) {
    const BYTE version = header[kHeaderVersion];
    const BYTE mask = header[kHeaderMask];
    const bool fileHasHistory = header[kHeaderMode] == HISTORY_SAVE_BOTH;
    const bool keepHistory = fileHasHistory && mode == HISTORY_SAVE_BOTH;
    // The area and both blocks each hold a ring of 12,288 bytes, so they are kept off the stack.
    std::unique_ptr<BYTE[]> area(new BYTE[HISTORY_AREA_SIZE]);
    std::unique_ptr<tag_DecData> history(new tag_DecData());
    std::unique_ptr<tag_DecData> learning(new tag_DecData());
    BYTE stored[SHARED_ABBREVDEL_SIZE];
    good = true;
    if (fileHasHistory) {
      // The history area is read even when the current mode does not want it, because the learning
      // area comes after it in the file. Only the decoding is skipped.
      good = ReadAll(file, area.get(), HISTORY_AREA_SIZE, mng) &&
             (!keepHistory || DecodeHistoryData(history.get(), area.get(), mask, version));
    }
    good = good && ReadAll(file, area.get(), HISTORY_AREA_SIZE, mng) &&
           DecodeHistoryData(learning.get(), area.get(), mask, version);
    // Files of older versions end without the list.
    hasList = version == HISTORY_RECORD_VERSION;
    good = good && (!hasList || ReadAll(file, stored, sizeof stored, mng));
    if (good) {
      // From here on nothing can fail, so the shared blocks change together or not at all.
      if (keepHistory) std::memcpy(&common->History, history.get(), sizeof(tag_DecData));
      std::memcpy(&common->GakuHistory, learning.get(), sizeof(tag_DecData));
      if (hasList) std::memcpy(storedList, stored, sizeof stored);
    }
  }
  CloseFileHandle(file, mng);
  if (!good) {
    // The blocks stay as they were and the next save writes them; the
    // damaged bytes are kept beside the file first.
    LogDamaged(path, UserFileKeepAside(path));
    // Besides asking for a save, this makes further loads return -1 until a save succeeds.
    common->bHistoryChanged = 1;
    return 0;
  }
  return hasList ? 1 : 0;
}

// Writes the parts in the order ReadHistoryFile expects: header, history area when the mode
// includes it, learning area, list. The header's mode byte tells the reader whether the first area
// is there.
void WriteHistoryFile(tag_Shared_CommonData* common, tag_SharedData* shared, const char* folder,
                      NSIO_MNG* mng, const BYTE* storedList) {
  if (!common || !shared || common->bHistoryChanged == 0 || !folder) return;
  const DWORD mode = SaveMode(shared);
  if (mode != HISTORY_SAVE_LEARNING && mode != HISTORY_SAVE_BOTH) return;
  char path[HISTORY_PATH_SIZE];
  if (!MakeHistoryFullPath(path, folder)) return;

  CHistorySave save(path, mng);
  if (!save.opened()) return;
  BYTE header[HISTORY_HEADER_SIZE] = {};
  std::memcpy(header, kResultText, sizeof kResultText);
  header[kHeaderVersion] = HISTORY_RECORD_VERSION;
  header[kHeaderKind] = kResultKind;
  header[kHeaderMask] = kHistoryMask;
  header[kHeaderMode] = static_cast<BYTE>(mode);
  save.Write(header, sizeof header);
  std::unique_ptr<BYTE[]> area(new BYTE[HISTORY_AREA_SIZE]);
  if (mode == HISTORY_SAVE_BOTH) {
    EncodeHistoryData(&common->History, area.get());
    save.Write(area.get(), HISTORY_AREA_SIZE);
  }
  EncodeHistoryData(&common->GakuHistory, area.get());
  save.Write(area.get(), HISTORY_AREA_SIZE);
  save.Write(storedList, SHARED_ABBREVDEL_SIZE);
  // On failure the flag stays set, so a later call tries again.
  if (save.Commit()) common->bHistoryChanged = 0;
}

// Mode 1 opens for writing and empties an existing file at once, without a temporary file; other
// values open for reading. The caller closes the handle.
HANDLE OpenCorrectHistoryFile(int mode, tag_Shared_CommonData*, const char* folder, NSIO_MNG* mng) {
  char path[HISTORY_PATH_SIZE];
  if (!CorrectHistoryPath(folder, path)) return INVALID_HANDLE_VALUE;
  return OpenHistoryFile(path, mode == 1, mng);
}

void LoadCorrectHistory(tag_Shared_CommonData* common, const char* folder, NSIO_MNG* mng) {
  if (!common) return;
  common->bCorrectPresent = 0;
  HANDLE file = OpenCorrectHistoryFile(0, common, folder, mng);
  if (file == INVALID_HANDLE_VALUE) return;
  BYTE header[HISTORY_HEADER_SIZE];
  bool damaged = true;
  if (ReadAll(file, header, sizeof header, mng) &&
      std::memcmp(header, kCorrectText, sizeof kCorrectText) == 0 && header[kHeaderVersion] == 0) {
    BYTE ring[SHARED_CORRECT_HISTORY_SIZE];
    if (ReadAll(file, ring, sizeof ring, mng)) {
      // The mask comes from the file, so data saved with a different mask value still loads.
      for (BYTE& b : ring) b ^= header[kHeaderMask];
      std::memcpy(common->CorrectHistory, ring, sizeof ring);
      damaged = false;
    } else {
      // A ring cut short is cleared; its signature test then rejects it.
      std::memset(common->CorrectHistory, 0, sizeof common->CorrectHistory);
    }
  }
  CloseFileHandle(file, mng);
  // Set once the file could be opened, even if it proved damaged. After a bad header the ring in
  // memory keeps its earlier content.
  common->bCorrectPresent = 1;
  if (damaged) {
    char path[HISTORY_PATH_SIZE];
    // The path is built again because OpenCorrectHistoryFile keeps its own to itself.
    if (CorrectHistoryPath(folder, path)) LogDamaged(path, UserFileKeepAside(path));
  }
}

void SaveCorrectHistory(tag_Shared_CommonData* common, const char* folder, NSIO_MNG* mng) {
  if (!common || common->bCorrectChanged == 0) return;
  char path[HISTORY_PATH_SIZE];
  if (!CorrectHistoryPath(folder, path)) return;
  CHistorySave save(path, mng);
  if (!save.opened()) return;
  BYTE header[HISTORY_HEADER_SIZE] = {};
  std::memcpy(header, kCorrectText, sizeof kCorrectText);
  header[kHeaderKind] = kCorrectKind;
  header[kHeaderMask] = kHistoryMask;
  BYTE ring[SHARED_CORRECT_HISTORY_SIZE];
  // The masked bytes go into a copy, so the shared ring stays readable during the save.
  for (size_t i = 0; i < sizeof ring; ++i) ring[i] = common->CorrectHistory[i] ^ kHistoryMask;
  save.Write(header, sizeof header);
  save.Write(ring, sizeof ring);
  if (save.Commit()) common->bCorrectChanged = 0;
}
