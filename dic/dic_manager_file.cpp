// One dictionary file named by a path, outside any set: what the file is,
// a new dictionary, the texts and permission bits of a file, the path of a
// user dictionary, and the conversion of an old-format dictionary. Each
// operation makes a short-lived file object of its own.
#include <cstring>
#include <memory>
#include <new>

#include "dic/dic_error.h"
#include "dic/dic_file.h"
#include "dic/dic_file_user.h"
#include "dic/dic_header.h"
#include "dic/dic_manager.h"
#include "dic/dic_old.h"
#include "dic/dic_record.h"
#include "dic/dic_resource.h"
#include "dic/dic_set.h"

namespace {

const char* C(const unsigned char* s) { return reinterpret_cast<const char*>(s); }

// The null test comes first, so s[0] is read only through a real pointer; a null name and a
// zero-length name count alike.
bool IsEmpty(const unsigned char* s) { return s == nullptr || s[0] == 0; }

// Kinds whose update flag the file object reports; other kinds always want
// an update.
bool KnowsUpdateFlag(int kind) {
  // The range test relies on the DICKIND_V constants being numbered in version order.
  return (kind >= DICKIND_V7 && kind <= DICKIND_V15) || kind == DICKIND_PLAIN;
}
// Kinds that carry type bits and the not-standard flag.
bool HasTypeBits(int kind) {
  // The range starts two kinds later than the one above, so DICKIND_V7 and DICKIND_V8 have an
  // update flag but no type bits.
  return (kind >= DICKIND_V9 && kind <= DICKIND_V15) || kind == DICKIND_PLAIN;
}

// The title field of a new file: 64 bytes of Shift-JIS.
constexpr DWORD kNewTitleBytes = 64;
// Buffers of a conversion step: one old record, the old header and the
// learning buffer of an old user dictionary.
constexpr DWORD kConvRecordSize = 20480;
constexpr DWORD kOldHeaderSize = 256;
constexpr DWORD kOldBufferSize = 3072;
// Source versions whose records keep deleted marks that no longer mean
// anything.
constexpr DWORD kOldestMarkedVersion = 18;
// The learning tables of a user dictionary whose sizes travel with its
// learning buffer.
constexpr int kKyokiTable = 3, kRecoverTable = 4, kExcTable = 5;

// The lower and upper key of the range a conversion walks. Both are zero-terminated, and sizeof
// counts the terminator, so the memcpy calls below carry it along.
const unsigned char kConvFrom[] = "#";
const unsigned char kConvTo[] = {0xE5, 0};

}  // namespace

// Makes the short-lived object the other operations work on. The caller owns the result and puts
// it in a unique_ptr. For a null path or lack of memory the error is set here, so callers just
// return 0 on a null result.
CDicFile* CDicManager::NamedFile(const unsigned char* path) {
  if (path == nullptr) {
    dSetLastError(DICERR_BAD_ARGUMENT);
    return nullptr;
  }
  auto* file = new (std::nothrow) CDicFile(m_pMng, m_Flag, kDicVersionStandard);
  if (file == nullptr) {
    dSetLastError(DICERR_NO_MEMORY);
    return nullptr;
  }
  if (!file->SetFileName(path)) {
    delete file;
    return nullptr;
  }
  return file;
}

// --- Tests -----------------------------------------------------------------------

int CDicManager::CheckQuibDic(const unsigned char* path, tagDICCHECK* check, int* update,
                              int* notStandard, DWORD* typeBits) {
  if (check == nullptr || path == nullptr) return FailWith(DICERR_BAD_ARGUMENT);
  *check = tagDICCHECK{};
  tagFILEINFO info{};
  HANDLE search = nullptr;
  // A missing file is an answer, not a failure: the call returns 1 with check all zero, and
  // update, notStandard and typeBits keep what the caller had in them.
  if (!dFindFirstFile(C(path), &info, &search, m_szPrefix, m_pMng, m_Flag)) return 1;
  dFindClose(search);
  check->bExist = 1;
  check->dwAttributes = info.dwAttributes;
  std::unique_ptr<CDicFile> file(NamedFile(path));
  // From here on a failure returns 0, but check already tells that the file exists and what its
  // attributes are.
  if (!file || !file->SetOpenMode(kDicOpenRead)) return 0;
  // A file that cannot be opened now (another process holds it for
  // writing, or its permissions refuse) is not said to be no dictionary:
  // the test fails with the open's error. The kind is read through the
  // same opening, so that the test takes one look at one file.
  if (!file->Open()) return 0;
  int kind = 0, heldNotStandard = 0;
  DWORD subKind = 0, user = 0, heldTypeBits = 0;
  check->bQuibDic =
      file->CheckOpenedQuibDic(&kind, &subKind, &user, &heldTypeBits, &heldNotStandard);
  check->dwKind = static_cast<DWORD>(kind);
  check->dwSubKind = subKind;
  check->dwUserFlag = user;
  // The file's own flag counts only for a kind that has one and a user flag of 0. DICKIND_PLAIN
  // with user 0 reports GetUpdateFlag(), while the same kind with user 1 reports 1.
  if (update != nullptr) *update = !KnowsUpdateFlag(kind) || user != 0 ? 1 : file->GetUpdateFlag();
  // For other kinds both outputs stay untouched, so the caller has to give them a starting value.
  if (HasTypeBits(kind)) {
    if (typeBits != nullptr) *typeBits = heldTypeBits;
    if (notStandard != nullptr) *notStandard = heldNotStandard;
  }
  return 1;
}

// Unlike CheckQuibDic, this fails when the file is missing. The outputs are filled as the test
// proceeds: exists first, then writable once the file is found, then kind, and update last, so an
// early failure leaves the later ones as they were.
int CDicManager::CheckUserDic(const unsigned char* path, DWORD access, DWORD* kind, int& writable,
                              int& update, int& exists) {
  if (path == nullptr) return FailWith(DICERR_BAD_ARGUMENT);
  tagFILEINFO info{};
  HANDLE search = nullptr;
  exists = dFindFirstFile(C(path), &info, &search, m_szPrefix, m_pMng, m_Flag) ? 1 : 0;
  if (!exists) return FailWith(DICERR_FILE_NOT_FOUND);
  dFindClose(search);
  // The answer depends on the access asked for: a read-only file gives 0 for kDicOpenReadWrite but
  // 1 for any other access.
  writable = (info.dwAttributes & FILEINFO_ATTR_READONLY) && access == kDicOpenReadWrite ? 0 : 1;
  std::unique_ptr<CDicFile> file(NamedFile(path));
  // The file is opened for reading whatever access was asked for, so a read-only dictionary can be
  // tested too.
  if (!file || !file->SetOpenMode(kDicOpenRead)) return 0;
  int fileKind = 0;
  DWORD user = 0;
  const int tested = file->CheckQuibDic(&fileKind, nullptr, &user, nullptr, nullptr);
  // The kind is handed out before the result is looked at, so the caller gets it even when the
  // test fails.
  if (kind != nullptr) *kind = static_cast<DWORD>(fileKind);
  if (!tested) return 0;
  if (user != 1) return FailWith(DICERR_NOT_DICTIONARY);
  // Kinds outside this range leave update as the caller set it.
  if (fileKind >= DICKIND_V8 && fileKind <= DICKIND_V15) update = file->GetUpdateFlag();
  return 1;
}

// --- Creation ------------------------------------------------------------------------

int CDicManager::MakeDicFile(const unsigned char* path, int user, const unsigned char* title,
                             const WCHAR* wideTitle, const WCHAR* copyright,
                             const WCHAR* guidance) {
  if (path == nullptr) return FailWith(DICERR_BAD_ARGUMENT);
  // The user argument picks both the class and the version: a user dictionary gets the standard
  // version, any other the plain one. StartConversion has to open the new file with the same
  // pairing.
  std::unique_ptr<CDicFile> file(
      user ? new (std::nothrow) CDicFileUser(m_pMng, m_Flag, kDicVersionStandard)
           : new (std::nothrow) CDicFile(m_pMng, m_Flag, kDicVersionPlain));
  if (!file) return FailWith(DICERR_NO_MEMORY);
  if (!file->SetFileName(path)) return 0;
  // GetFileInfo succeeding means that the name is taken. The test must stay ahead of Create, so
  // that an existing file is refused instead of replaced.
  if (file->GetFileInfo(nullptr)) return FailWith(DICERR_FILE_EXISTS);
  if (!file->Create()) return 0;
  unsigned char converted[kNewTitleBytes + 1] = {};
  // A wide title takes the place of the byte title. The buffer is declared outside this block
  // because title points into it until WriteNewFile has run.
  if (wideTitle != nullptr) {
    DWORD n = dWideCharStrToMultiByteStr(converted, kNewTitleBytes, wideTitle);
    // With n at 64 the terminator lands in converted[64], the extra last byte; a larger n is held
    // to the same place.
    converted[n < kNewTitleBytes ? n : kNewTitleBytes] = 0;
    title = converted;
  }
  if (!file->WriteNewFile(title, copyright, guidance)) return 0;
  // The result of closing is the result of the whole creation, so a failed close is reported as a
  // failure.
  return file->Close();
}

int CDicManager::CopyDicFile(const unsigned char* from, const unsigned char* to) {
  if (IsEmpty(from) || IsEmpty(to)) return 0;
  return dCopyFile(C(from), C(to));
}

int CDicManager::GetRegisterWordStyle(tagHINSTR* list) {
  if (list == nullptr) return FailWith(DICERR_BAD_ARGUMENT);
  CDicResource resource;
  return resource.GetRegWordStyle(list);
}

// --- Texts and attributes ------------------------------------------------------------

int CDicManager::GetDicTitle(const unsigned char* path, WCHAR* title) {
  if (title == nullptr) return FailWith(DICERR_BAD_ARGUMENT);
  std::unique_ptr<CDicFile> file(NamedFile(path));
  if (!file) return 0;
  char text[kDicTitleBufferSize + 1] = {};
  if (!file->GetDicTitle(text)) return 0;
  // A converter fills at most the room it is given and leaves a full
  // buffer unterminated.
  WCHAR wide[kDicTitleUnits + 1] = {};
  DWORD n =
      dMultiByteStrToWideCharStr(wide, kDicTitleUnits, reinterpret_cast<unsigned char*>(text));
  // One unit is kept back for the terminator: a title that fills all kDicTitleUnits units loses
  // its last one, and title[n] stays within kDicTitleUnits. The caller's buffer is written only
  // now, so a failed call leaves it alone.
  if (n > kDicTitleUnits - 1) n = kDicTitleUnits - 1;
  memcpy(title, wide, n * sizeof(WCHAR));
  title[n] = 0;
  return 1;
}

int CDicManager::SetDicTitle(const unsigned char* path, const WCHAR* title) {
  if (title == nullptr) return FailWith(DICERR_BAD_ARGUMENT);
  std::unique_ptr<CDicFile> file(NamedFile(path));
  if (!file) return 0;
  unsigned char text[kDicTitleUnits + 1] = {};
  DWORD n = dWideCharStrToMultiByteStr(text, kDicTitleUnits, title);
  // A title that converts to no bytes, such as an empty one, is refused before the file is
  // touched.
  if (n == 0) return FailWith(DICERR_BAD_ARGUMENT);
  text[n < kDicTitleUnits ? n : kDicTitleUnits] = 0;
  return file->SetDicTitle(reinterpret_cast<char*>(text));
}

int CDicManager::GetDicGuidance(const unsigned char* path, WCHAR* text) {
  std::unique_ptr<CDicFile> file(NamedFile(path));
  // This and the accessors below share one pattern: a temporary object does the work and its
  // result is passed on. When NamedFile gives null, the output argument is left unwritten.
  return file ? file->GetDicGuidance(text) : 0;
}

int CDicManager::SetDicGuidance(const unsigned char* path, const WCHAR* text) {
  std::unique_ptr<CDicFile> file(NamedFile(path));
  return file ? file->SetDicGuidance(text) : 0;
}

int CDicManager::GetDicCopyright(const unsigned char* path, WCHAR* text) {
  std::unique_ptr<CDicFile> file(NamedFile(path));
  return file ? file->GetDicCopyright(text) : 0;
}

int CDicManager::SetDicCopyright(const unsigned char* path, const WCHAR* text) {
  std::unique_ptr<CDicFile> file(NamedFile(path));
  return file ? file->SetDicCopyright(text) : 0;
}

int CDicManager::IsDicMigratable(const unsigned char* path, int& answer) {
  std::unique_ptr<CDicFile> file(NamedFile(path));
  return file ? file->IsDicMigratable(answer) : 0;
}

int CDicManager::IsRegChangeable(const unsigned char* path, int& answer) {
  std::unique_ptr<CDicFile> file(NamedFile(path));
  return file ? file->IsRegChangeable(answer) : 0;
}

int CDicManager::SetDicMigratability(const unsigned char* path, int value) {
  std::unique_ptr<CDicFile> file(NamedFile(path));
  return file ? file->SetDicMigratability(value) : 0;
}

int CDicManager::SetRegChangeability(const unsigned char* path, int value) {
  std::unique_ptr<CDicFile> file(NamedFile(path));
  return file ? file->SetRegChangeability(value) : 0;
}

// --- Paths --------------------------------------------------------------------------

int CDicManager::GetUserDic(unsigned char* name, const unsigned char* folder) {
  if (name == nullptr) return FailWith(DICERR_BAD_ARGUMENT);
  CDicFile file(m_pMng, m_Flag, kDicVersionStandard);
  // The folder is set before the file name, and MakeFullPath joins them last, when both are known.
  file.SetFolderName(nullptr, folder);
  // The caller's buffer holds kDicPathBufferSize bytes.
  unsigned char given[kDicPathBufferSize] = {};
  // name is both input and output, so it is copied first. The zeroed array supplies the terminator
  // when the name is cut at kDicPathBufferSize - 1 bytes.
  strncpy(reinterpret_cast<char*>(given), C(name), kDicPathBufferSize - 1);
  if (!file.SetFileName(given) || !file.MakeFullPath()) return 0;
  // strncpy pads a short path with zeros up to the full count, so the caller's buffer must have
  // its full size even for a short result. After a failure above, name is unchanged.
  strncpy(reinterpret_cast<char*>(name), C(file.GetFileName()), kDicPathBufferSize - 1);
  name[kDicPathBufferSize - 1] = 0;
  return 1;
}

// --- Conversion of old-format dictionaries --------------------------------------------

int CDicManager::ConvertDic(const unsigned char* source, DWORD& sourceHandle, DWORD version,
                            const unsigned char* target, DWORD& targetHandle, int user,
                            const unsigned char* title, const WCHAR* guidance,
                            const WCHAR* copyright, DWORD step, DWORD* progress, LONG& state,
                            int keepOld) {
  // Step 0 opens the source, creates the target and goes straight on to the records. A later call
  // passes another step and continues with the files and the key held in this object.
  if (step == 0) {
    if (version == kDicVersionStandard || version == kDicVersionPlain) {
      // Already in the current format: nothing to convert.
      if (progress != nullptr) *progress = 100;
      // Zero handles tell the caller that nothing was opened and nothing needs closing.
      targetHandle = 0;
      sourceHandle = 0;
      state = -1;
      return 1;
    }
    if (!StartConversion(source, sourceHandle, version, target, targetHandle, user, title, guidance,
                         copyright))
      return 0;
  }
  // Catches a later step made when no conversion is open, before either pointer is used.
  if (m_pDicOld == nullptr || m_pWriteFile == nullptr) return FailWith(DICERR_BAD_ARGUMENT);

  // The step also serves as the mode of the first search; after the first appended record the loop
  // goes on in SRCHPAC_MODE_RECORD.
  DWORD mode = step;
  for (;;) {
    // A new zeroed buffer for each round keeps the bytes of a longer record from showing up behind
    // a shorter one.
    std::unique_ptr<BYTE[]> buffer(new (std::nothrow) BYTE[kConvRecordSize]());
    if (!buffer) return FailWith(DICERR_NO_MEMORY);
    // The bounds are copied afresh for each search because the range takes writable pointers and
    // the constants must not change.
    unsigned char from[sizeof kConvFrom];
    unsigned char to[sizeof kConvTo];
    memcpy(from, kConvFrom, sizeof from);
    memcpy(to, kConvTo, sizeof to);
    tagSEARCH range{from, to, m_abyConvKey};
    BYTE key[kDicConvKeySize] = {};
    DWORD size = 0;
    BYTE subKind = 0;
    int listed = 0;
    if (!m_pDicOld->SearchRecord(&range, mode, key, buffer.get(), &size, progress, &subKind,
                                 &listed))
      return 0;
    // This key outlives the call and is the position the next search is given, so its end is
    // forced before any of the returns below.
    m_abyConvKey[kDicConvKeySize - 1] = 0;
    if (listed != 0) {
      // A nonzero listed means that this round has no record to append. The value -1 gives state
      // -1, the same as for a source that needs no conversion; any other value, such as 1, gives
      // 0. The files stay open in both cases.
      state = listed == -1 ? -1 : 0;
      return 1;
    }
    key[kDicConvKeySize - 1] = 0;
    // The record's version follows the target file, not the source: plain for a plain target,
    // standard for any other.
    CDicRecord record(m_pWriteFile->GetVersion() == static_cast<int>(kDicVersionPlain)
                          ? kDicVersionPlain
                          : kDicVersionStandard);
    WORD length = 0;
    // The size comes from the old file, so it is checked against the buffer before SetOldContData
    // is told to read that many bytes.
    if (size > kConvRecordSize) return FailWith(DICERR_DAMAGED);
    if (!record.SetKey(key)) return 0;
    record.SetFlag(static_cast<BYTE>(subKind & kRecordClassMask));
    // The last argument is 1 for source version 17 and 0 for version 18, the first whose deleted
    // marks are left to count.
    if (!record.SetOldContData(buffer.get(), size, length, keepOld,
                               version < kOldestMarkedVersion ? 1 : 0))
      return 0;
    if (!m_pWriteFile->AppendRecord(record)) return 0;
    mode = SRCHPAC_MODE_RECORD;
  }
}

int CDicManager::StartConversion(const unsigned char* source, DWORD& sourceHandle, DWORD version,
                                 const unsigned char* target, DWORD& targetHandle, int user,
                                 const unsigned char* title, const WCHAR* guidance,
                                 const WCHAR* copyright) {
  tagDICSET from{0, -1, const_cast<char*>(C(source)), nullptr};
  DWORD count = 0;
  if (!Open(&from, version, kDicOpenRead, &count)) return 0;
  // What fails from here on closes what this step opened.
  auto fail = [&](tagDICSET* opened) {
    // The error is taken first because the Close calls may replace it, and is reported again at
    // the end. The target is closed before the source; callers pass null while it is not open yet.
    const DicError error = DicLastError();
    if (opened != nullptr) Close(opened);
    Close(&from);
    sourceHandle = 0;
    targetHandle = 0;
    return FailWith(error);
  };
  // Open can succeed without giving the old-format handle, and m_pDicOld is used below only once
  // that handle is confirmed. The error is set before fail, which reads it.
  if (from.dwHandle != DICHANDLE_OLD) {
    dSetLastError(DICERR_WRONG_VERSION);
    return fail(nullptr);
  }
  sourceHandle = from.dwHandle;
  // The null wide title makes MakeDicFile use the byte title. It also refuses an existing target,
  // so a conversion cannot overwrite a dictionary. The file is closed again there and reopened
  // below for writing records.
  if (!MakeDicFile(target, user, title, nullptr, copyright, guidance)) return fail(nullptr);

  BYTE image[kOldHeaderSize] = {};
  // size goes in as the room available in image.
  DWORD size = sizeof image;
  if (!m_pDicOld->GetDicHeader(image, size)) return fail(nullptr);
  CDicHeader13 header;
  header.SetData(image);
  tagDICSET to{0, -1, const_cast<char*>(C(target)), nullptr};
  if (!Open(&to, user ? kDicVersionStandard : kDicVersionPlain, kDicOpenReadWrite, &count))
    return fail(nullptr);
  targetHandle = to.dwHandle;
  if (!m_pWriteFile->SetOldHeader(header)) return fail(&to);
  // The table sizes come from the old header, so the header must have been read before the
  // learning buffer is carried over.
  if (user) {
    std::unique_ptr<BYTE[]> buffer(new (std::nothrow) BYTE[kOldBufferSize]());
    if (!buffer) {
      dSetLastError(DICERR_NO_MEMORY);
      return fail(&to);
    }
    DWORD length = kOldBufferSize;
    if (!m_pDicOld->GetBuffer(buffer.get(), length) ||
        !m_pWriteFile->SetBuffer(buffer.get(), header.GetTableSize(kKyokiTable),
                                 header.GetTableSize(kRecoverTable),
                                 header.GetTableSize(kExcTable)))
      return fail(&to);
  }
  if (!m_pWriteFile->SetOldBlockIndex(m_pDicOld, version)) return fail(&to);
  // The search key is reset last, once both files are ready, to the lower bound "#", so that the
  // first search starts at the bottom of the range. Clearing it first removes what an earlier
  // conversion left behind the terminator.
  memset(m_abyConvKey, 0, sizeof m_abyConvKey);
  memcpy(m_abyConvKey, kConvFrom, sizeof kConvFrom);
  return 1;
}
