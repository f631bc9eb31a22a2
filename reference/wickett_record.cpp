// CWickettEngine: the texts of the entries, from the original or the user
// data file, and the user's edits (user texts, index entries, removal, the
// way back to the original).
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "reference/wickett_engine.h"

namespace {

// Reads and writes the texts of index entries and records the user's edits in the index. The
// status word of the current entry, kept in the state block, decides where a text comes from: the
// user file under the user number when the user-text bit is set, otherwise the original file under
// the original number. An edit changes the fixed part in the state block first and then writes it,
// followed by the entry data, as one index record. Texts are written only to the user file; the
// original data file is just read.
int Get16(const unsigned char* p) { return p[0] | p[1] << 8; }
int32_t Get32(const unsigned char* p) {
  // The bytes are widened to unsigned first, since shifting a byte of 0x80 or more by 24 would
  // overflow an int. Bytes 02 01 00 00 give 258.
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                              static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}
void Put16(unsigned char* p, int v) {
  p[0] = static_cast<unsigned char>(v & 0xFF);
  p[1] = static_cast<unsigned char>((v >> 8) & 0xFF);
}
void Put32(unsigned char* p, int32_t v) {
  Put16(p, v & 0xFFFF);
  Put16(p + 2, static_cast<int>((static_cast<uint32_t>(v) >> 16) & 0xFFFF));
}

}  // namespace

int CWickettEngine::getIndexStatus() const { return m_pState ? Get16(m_pState->entry + Layout().status) : 0; }
int32_t CWickettEngine::getIndexUsrNo() const { return m_pState ? Get32(m_pState->entry + Layout().userNumber) : 0; }
int32_t CWickettEngine::getIndexOrgNo() const {
  return m_pState ? Get32(m_pState->entry + Layout().originalNumber) : 0;
}
int CWickettEngine::getIndexRecSize() const { return m_pState ? Get16(m_pState->entry + Layout().dataSize) : 0; }
// Changes only the copy in the state block; the file follows when putIndexOnly writes the entry.
void CWickettEngine::putIndexStatus(int status) {
  if (m_pState) Put16(m_pState->entry + Layout().status, status);
}
void CWickettEngine::putIndexUsrNo(int32_t number) {
  if (m_pState) Put32(m_pState->entry + Layout().userNumber, number);
}
void CWickettEngine::putIndexOrgNo(int32_t number) {
  if (m_pState) Put32(m_pState->entry + Layout().originalNumber, number);
}
// The field holds 16 bits, which is why putIndex turns away lengths above 65,535.
void CWickettEngine::putIndexRecSize(int size) {
  if (m_pState) Put16(m_pState->entry + Layout().dataSize, size);
}

// A nonzero user forces the user number; otherwise the status bit chooses. With original number
// 12, user number 3 and status 1 the result is 3; once the status is back to 0 it is 12, even
// though the 3 is still stored.
int CWickettEngine::getCurrentRecordNo(int user) const {
  return user || (getIndexStatus() & wickett::kStatusUserText) ? getIndexUsrNo() : getIndexOrgNo();
}

int CWickettEngine::Dic_IsUpdateRecord() { return (getIndexStatus() & wickett::kStatusUserText) != 0; }

int CWickettEngine::Dic_GetExsample() {
  return m_pState ? Get16(m_pState->header + wickett::kHeaderExample) : 0;
}

// The number is looked up in the file the current entry's status selects, so it must belong to
// that file. Returns 1 on success, 0 on failure.
int CWickettEngine::getRecord(int number, char* out, int length) {
  if (!Ready() || !out || length < 0) return 0;
  const int user = (getIndexStatus() & wickett::kStatusUserText) ? 1 : 0;
  if (number <= 0 || number > (user ? m_pState->userCount : m_pState->originalCount)) return 0;
  if (!openDatDic(user, recordmgr::kModeRead)) return 0;
  // The text follows a 6-byte head in the record, so the buffer needs that much more than the
  // caller asked for.
  std::vector<unsigned char> buffer(static_cast<size_t>(length) + wickett::kRecordHead);
  int size = static_cast<int>(buffer.size());
  unsigned char key[4];
  Put32(key, number);
  const int rc = m_pModule->Get(user ? m_pState->userHandle : m_pState->originalHandle, buffer.data(),
                                &size, recordmgr::kGetEqual, key, 0, 0);
  const bool ok = !Failed(rc);
  if (ok) {
    // A shorter text is padded with NULs; one that fills the whole length has no terminating NUL.
    std::memset(out, 0, static_cast<size_t>(length));
    if (size > wickett::kRecordHead) {
      std::memcpy(out, buffer.data() + wickett::kRecordHead, static_cast<size_t>(size - wickett::kRecordHead));
    }
  }
  closeDatDic(user);
  return ok ? 1 : 0;
}

int CWickettEngine::Dic_GetRecord(char* out, int length) { return getRecord(getCurrentRecordNo(0), out, length); }

// Fetches only the head and takes the length from its bytes 4-5: 2C 01 there means 300. A failure
// and an empty text both give 0.
int CWickettEngine::Dic_GetRecordLength() {
  if (!Ready()) return 0;
  const int user = (getIndexStatus() & wickett::kStatusUserText) ? 1 : 0;
  if (!openDatDic(user, recordmgr::kModeRead)) return 0;
  unsigned char key[4];
  Put32(key, getCurrentRecordNo(0));
  int size = wickett::kRecordHead;
  // The 6-byte buffer cuts off any record that has text, which Failed does not count as a failure.
  const bool failed = Failed(m_pModule->Get(user ? m_pState->userHandle : m_pState->originalHandle,
                                            m_pState->head, &size, recordmgr::kGetEqual, key, 0, 0));
  closeDatDic(user);
  return failed ? 0 : Get16(m_pState->head + 4);
}

// Unlike its neighbours this hands back a module error code, where 0 stands for a head that was
// read, even if the text was cut off.
int CWickettEngine::getRecordHead(int user, int number, unsigned char* head) {
  if (!Ready()) return 0;
  if (!openDatDic(user, recordmgr::kModeRead)) return recordmgr::kErrNoFile;
  unsigned char key[4];
  Put32(key, number);
  int size = wickett::kRecordHead;
  const int rc = m_pModule->Get(user ? m_pState->userHandle : m_pState->originalHandle, head, &size,
                                recordmgr::kGetEqual, key, 0, 0);
  // The error is fetched before the file is closed, because Error reports on the last module call.
  const int error = rc == -1 ? m_pModule->Error() : 0;
  closeDatDic(user);
  return error == recordmgr::kErrShort ? 0 : error;
}

// Number 0 means the current entry's user number, or a new one if it has none. The length must fit
// the two-byte field of the head. The number used stays in the state block's head, where
// Dic_PutRecord picks it up.
int CWickettEngine::putRecord(int number, const char* text, int length) {
  if (!Ready() || length < 0 || length > 0xFFFF || (!text && length > 0)) return 0;
  if (!openDatDic(1, recordmgr::kModeUpdate)) return 0;
  const short h = m_pState->userHandle;
  if (number == 0) number = getIndexUsrNo();
  bool isNew = number == 0 || number > m_pState->userCount;
  if (!isNew) {
    unsigned char key[4];
    Put32(key, number);
    unsigned char head[wickett::kRecordHead];
    int size = sizeof head;
    // This read shows whether the record exists and also makes it the record that Update rewrites
    // below.
    if (m_pModule->Get(h, head, &size, recordmgr::kGetEqual, key, 0, 0) == -1) {
      const int error = m_pModule->Error();
      if (error == recordmgr::kErrNoRecord) {
        // A number within the count can belong to a deleted record; it is then inserted again
        // under the same number.
        isNew = true;
      } else if (error != recordmgr::kErrShort) {
        closeDatDic(1);
        return 0;
      }
    }
  }
  // With a highest number of 7, the new record becomes 8.
  if (isNew && number == 0) number = m_pState->userCount + 1;
  Put32(m_pState->head, number);
  Put16(m_pState->head + 4, length);
  std::vector<unsigned char> record(m_pState->head, m_pState->head + wickett::kRecordHead);
  if (length > 0) record.insert(record.end(), text, text + length);
  int rc;
  if (isNew) {
    rc = m_pModule->Insert(h, record.data(), static_cast<int>(record.size()), 0);
    // The count is the highest number in use, so it grows only after a successful insert, and not
    // when a deleted number is filled again.
    if (rc != -1 && number > m_pState->userCount) m_pState->userCount = number;
  } else {
    rc = m_pModule->Update(h, record.data(), static_cast<int>(record.size()), 0);
  }
  closeDatDic(1);
  return rc == -1 ? 0 : 1;
}

// Deletes the user text only; the index is not changed. The count is not lowered, so a new record
// does not take over the freed number.
int CWickettEngine::delRecord(int number) {
  if (!Ready() || number <= 0 || number > m_pState->userCount) return 0;
  if (!openDatDic(1, recordmgr::kModeUpdate)) return 0;
  unsigned char key[4];
  Put32(key, number);
  unsigned char head[wickett::kRecordHead];
  int size = sizeof head;
  const short h = m_pState->userHandle;
  // Delete acts on the record last read, so it runs only when the read has found the right one.
  const bool ok = !Failed(m_pModule->Get(h, head, &size, recordmgr::kGetEqual, key, 0, 0)) &&
                  m_pModule->Delete(h) != -1;
  closeDatDic(1);
  return ok ? 1 : 0;
}

// Needs the index file open already. The fixed part is read along and skipped, and the state
// block's entry is left alone. With a null buffer or length 0 it only tells whether the entry can
// be read.
int CWickettEngine::getIndexOnly(int position, char* out, int length) {
  const int fixed = Layout().fixed;
  std::vector<unsigned char> buffer(static_cast<size_t>(fixed + length));
  int size = static_cast<int>(buffer.size());
  if (Failed(m_pModule->GetDirect(m_pState->indexHandle, buffer.data(), &size, position, 0, 0))) return 0;
  if (out && length > 0) {
    std::memset(out, 0, static_cast<size_t>(length));
    if (size > fixed) std::memcpy(out, buffer.data() + fixed, static_cast<size_t>(size - fixed));
  }
  return 1;
}

int CWickettEngine::getIndex(int position, char* out, int length) {
  if (!Ready() || length < 0 || !openIdxDic(recordmgr::kModeRead)) return 0;
  const int ok = getIndexOnly(position, out, length);
  closeIdxDic();
  return ok;
}

int CWickettEngine::Dic_GetIndex(char* out, int length) {
  return m_pState ? getIndex(m_pState->position, out, length) : 0;
}

// The size comes from the file, not from the copy in the state block. An entry larger than
// m_Record is cut, but the size field lies in the fixed part and still arrives. The call
// overwrites m_Record, which a running search uses too.
int CWickettEngine::Dic_GetIndexLength() {
  if (!Ready() || !openIdxDic(recordmgr::kModeRead)) return 0;
  int size = sizeof m_Record;
  const bool failed = Failed(m_pModule->GetDirect(m_pState->indexHandle, m_Record, &size, m_pState->position, 0, 0));
  closeIdxDic();
  return failed ? 0 : Get16(m_Record + Layout().dataSize);
}

// Writes the state block's fixed part plus the given data, replacing the entry at the position, or
// inserting one when the position is 0 or holds no record. The index must be open for update, and
// callers set the fields before the call.
int CWickettEngine::putIndexOnly(int position, const char* data, int length) {
  const short h = m_pState->indexHandle;
  const int fixed = Layout().fixed;
  putIndexRecSize(length);
  bool rewrite = false;
  if (position) {
    int size = sizeof m_Record;
    // The content read is not used; the read makes the entry the one Update rewrites. An entry cut
    // to the buffer was still found, so it is rewritten as well.
    if (m_pModule->GetDirect(h, m_Record, &size, position, 0, 0) == -1) {
      const int error = m_pModule->Error();
      if (error == recordmgr::kErrShort) {
        rewrite = true;
      } else if (error != recordmgr::kErrNoRecord) {
        return 0;
      }
    } else {
      rewrite = true;
    }
  }
  // The old data is replaced as a whole: null data or length 0 leaves just the fixed part.
  std::vector<unsigned char> record(m_pState->entry, m_pState->entry + fixed);
  if (data && length > 0) record.insert(record.end(), data, data + length);
  if (rewrite) return m_pModule->Update(h, record.data(), static_cast<int>(record.size()), 0) == -1 ? 0 : 1;
  if (m_pModule->Insert(h, record.data(), static_cast<int>(record.size()), 0) == -1) return 0;
  ++m_pState->indexCount;
  int32_t added = 0;
  // The inserted entry becomes the current one, at the position the record manager gave it.
  if (m_pModule->GetPosition(h, &added) != -1) m_pState->position = added;
  return 1;
}

int CWickettEngine::putIndex(int position, const char* data, int length) {
  if (!Ready() || length < 0 || length > 0xFFFF || !openIdxDic(recordmgr::kModeUpdate)) return 0;
  const int ok = putIndexOnly(position, data, length);
  closeIdxDic();
  return ok;
}

int CWickettEngine::Dic_PutIndex(const char* data, int length) {
  return m_pState ? putIndex(m_pState->position, data, length) : 0;
}

// Takes the entry out of the index file, whereas Dic_RemoveRecord only marks it.
int CWickettEngine::delIndex(int position) {
  if (!Ready() || position <= 0 || !openIdxDic(recordmgr::kModeUpdate)) return 0;
  int size = sizeof m_Record;
  const short h = m_pState->indexHandle;
  const bool ok = !Failed(m_pModule->GetDirect(h, m_Record, &size, position, 0, 0)) && m_pModule->Delete(h) != -1;
  closeIdxDic();
  return ok ? 1 : 0;
}

// The current entry's data, as large as its stored size says.
static std::vector<char> EntryData(CWickettEngine* engine, int size) {
  // The state block holds just the fixed part of an entry. Edits read the data back here because
  // writing an entry replaces the whole record.
  std::vector<char> data(static_cast<size_t>(size));
  if (size > 0 && !engine->getIndex(engine->Dic_GetCurrentIndex(), data.data(), size)) data.clear();
  return data;
}

// The text is written before the entry is changed, so a failed write leaves no entry naming a
// missing text.
int CWickettEngine::Dic_PutRecord(const char* text, int length) {
  if (!Ready()) return 0;
  // A number left over from before Dic_OriginalRecord is used again: status 0 with user number 3
  // overwrites record 3 and sets the bit once more. With 0, putRecord picks the next number.
  const int32_t had = getIndexUsrNo();
  if (!putRecord(had, text, length)) return 0;
  if (had != 0 && (getIndexStatus() & wickett::kStatusUserText)) return 0;
  std::vector<char> data = EntryData(this, getIndexRecSize());
  putIndexStatus(getIndexStatus() | wickett::kStatusUserText);
  putIndexUsrNo(Get32(m_pState->head));
  putIndex(m_pState->position, data.data(), static_cast<int>(data.size()));
  return 1;
}

int CWickettEngine::Dic_AppendRecord(const char* keyword, const char* keyword2, const char* text, int length) {
  if (!Ready() || !keyword) return 0;
  // Taken before putRecord, which raises the count.
  const int32_t number = m_pState->userCount + 1;
  if (!putRecord(number, text, length)) return 0;
  const wickett::IndexLayout& layout = Layout();
  // Clearing the entry leaves the original number and the index number at 0 and removes what the
  // previous entry held.
  std::memset(m_pState->entry, 0, static_cast<size_t>(layout.fixed));
  // Pads with NULs and cuts at 32 bytes; a keyword of exactly 32 bytes has no terminator.
  std::strncpy(reinterpret_cast<char*>(m_pState->entry + layout.keyword), keyword, wickett::kKeywordBytes);
  if (layout.keyword2 >= 0 && keyword2) {
    std::strncpy(reinterpret_cast<char*>(m_pState->entry + layout.keyword2), keyword2, wickett::kKeywordBytes);
  }
  putIndexStatus(wickett::kStatusUserText);
  putIndexUsrNo(number);
  // Position 0 makes putIndexOnly insert a new entry instead of rewriting the current one.
  return putIndex(0, nullptr, 0);
}

// Sets a mark and keeps the entry, its data and its texts. An entry with a user text goes from
// status 1 to 3.
int CWickettEngine::Dic_RemoveRecord() {
  if (!Ready()) return 0;
  std::vector<char> data = EntryData(this, getIndexRecSize());
  putIndexStatus(getIndexStatus() | wickett::kStatusRemoved);
  return putIndex(m_pState->position, data.data(), static_cast<int>(data.size()));
}

// Clears the whole status, the removed mark included, but keeps the user number and the user
// record. Without a user text it acts only if there is data to drop.
int CWickettEngine::Dic_OriginalRecord(int dropData) {
  if (!Ready()) return 0;
  const bool user = (getIndexStatus() & wickett::kStatusUserText) != 0;
  if (!user && !(dropData && getIndexRecSize() > 0)) return 0;
  std::vector<char> data = dropData ? std::vector<char>() : EntryData(this, getIndexRecSize());
  putIndexStatus(0);
  return putIndex(m_pState->position, data.data(), static_cast<int>(data.size()));
}

// Walks the whole index, clears the status and user number of the entries, then deletes the user
// file. Returns 1 only if both parts succeeded.
int CWickettEngine::Dic_RestoreOriginal(int dropData) {
  if (!Ready()) return 0;
  const int remembered = m_pState->position;
  // The entries are cleared first and the user file dropped last: a walk
  // cut off part-way leaves no entry naming a text of a deleted file.
  bool whole = false;
  if (openIdxDic(recordmgr::kModeUpdate)) {
    const short h = m_pState->indexHandle;
    const wickett::IndexLayout& layout = Layout();
    whole = true;
    // An entry's data takes at most 65,535 bytes.
    std::vector<unsigned char> record(static_cast<size_t>(layout.fixed) + 0x10000);
    for (int i = 0; i < m_pState->indexCount; ++i) {
      int size = static_cast<int>(record.size());
      if (Failed(m_pModule->Step(h, record.data(), &size,
                                 i == 0 ? recordmgr::kStepFirst : recordmgr::kStepNext, 0))) {
        // Reaching the end before the counted number of entries still makes a complete walk; any
        // other error keeps the user file.
        whole = m_pModule->Error() == recordmgr::kErrEnd;
        break;
      }
      const int status = Get16(record.data() + layout.status);
      const int32_t userNumber = Get32(record.data() + layout.userNumber);
      const int dataSize = Get16(record.data() + layout.dataSize);
      // Entries with nothing to clear are not rewritten. One with status 0 but user number 3, as
      // Dic_OriginalRecord leaves it, must be, or it would go on naming a record of the deleted
      // file.
      if (!status && !userNumber && !(dropData && dataSize)) continue;
      Put16(record.data() + layout.status, 0);
      Put32(record.data() + layout.userNumber, 0);
      if (dropData) {
        // Writing only the fixed part drops the data; otherwise the size from Step carries it
        // along unchanged.
        size = layout.fixed;
        Put16(record.data() + layout.dataSize, 0);
      }
      // The record manager rewrites the record last read, which stays the
      // place the walk goes on from.
      if (m_pModule->Update(h, record.data(), size, 0) == -1) {
        whole = false;
        break;
      }
    }
    closeIdxDic();
  }
  if (whole) {
    // A user file that does not exist is no failure, as there was nothing to delete.
    if (!Drop(usrPathName()) && m_pModule->Error() != recordmgr::kErrNoFile) {
      whole = false;
    } else {
      // The next user text is numbered from 1 again.
      m_pState->userCount = 0;
    }
  }
  // The walk changed entries in the file but not the copy in the state block, so the remembered
  // entry is selected anew.
  Dic_SetCurrentIndex(remembered);
  return whole ? 1 : 0;
}
