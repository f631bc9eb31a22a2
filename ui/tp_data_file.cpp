/*
 * Reads and writes the palette files, turning their bytes into tag, phrase and category stores and
 * back. A load goes through ReadWhole, which checks header, kind and marker and takes the words;
 * section readers then walk the rest, each reporting the bytes it used so the next knows where to
 * start. A save builds marker, words and sections in memory and hands them to WriteWhole, which
 * replaces the file in one step. The virtual CheckHeader decides which file id a class accepts. A
 * new file needs MakeNewHeader before its first text save.
 */
#include "ui/tp_data_file.h"

#include <cstring>

#include "common/text_units.h"
#include "platform/core/user_file.h"
#include "platform/windows.h"
#include "common/nsio.h"

namespace {

// Fifteen characters and the terminating zero fill the 16 bytes, and all 16 are compared on
// reading.
const char kMarker[16] = "qbtxt data file";
constexpr DWORD kMarkerSize = 64;

// The sections' limits, as on reading.
constexpr DWORD kMaxTags = 20;

HANDLE Open(const std::string& path, DWORD access, DWORD disposition, NSIO_MNG* mng) {
  return CreateFile(path.c_str(), access, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_RANDOM_ACCESS,
                    nullptr, mng, NSIO_FLAG_CORE_FILE);
}

bool Valid(HANDLE file) { return file != INVALID_HANDLE_VALUE && file != nullptr; }

// A write that succeeds but takes fewer bytes than asked counts as failure.
bool WriteAll(HANDLE file, const void* bytes, DWORD count, NSIO_MNG* mng) {
  DWORD written = 0;
  return WriteFile(file, bytes, count, &written, nullptr, mng) && written == count;
}

}  // namespace

// ---------------------------------------------------------------------------
// CTPDataFile

CTPDataFile::CTPDataFile(NSIO_MNG* mng) : m_pMng(mng) {}

CTPDataFile::~CTPDataFile() = default;

// Null leaves the earlier path in place.
void CTPDataFile::SetDataFilePath(const char* path) {
  if (path) m_Path = path;
}

int CTPDataFile::Load() { return m_Header.FileToQUIBHeader(m_Path.c_str(), m_pMng); }

// Writes 768 bytes and no body. Such a file is too short for ReadWhole, so it cannot be loaded
// until a save has added the sections.
int CTPDataFile::MakeNewHeader() {
  BYTE header[kTpHeaderEnd];
  m_Header.GetData(header);
  return WriteWhole(header, {}) ? 1 : 0;
}

int CTPDataFile::CheckHeader() { return !m_Path.empty() && m_Header.CheckData() ? 1 : 0; }

// Builds the value byte by byte, so p needs no alignment: 01 01 00 00 gives 0x101.
DWORD CTPDataFile::LoadDword(const BYTE* p) {
  return static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8 | static_cast<DWORD>(p[2]) << 16 |
         static_cast<DWORD>(p[3]) << 24;
}

// Writes no terminator; the caller provides it. The bytes 2A 6B become 41 00 after the XOR, which
// is the unit 0x0041, "A".
void CTPDataFile::LoadWstr(WCHAR* out, const BYTE* p, int units) {
  if (!out) return;
  for (int i = 0; i < units; ++i) {
    out[i] = static_cast<WCHAR>((p[2 * i] ^ kTpScrambleByte) | (p[2 * i + 1] ^ kTpScrambleByte) << 8);
  }
}

void CTPDataFile::PutDword(std::vector<BYTE>* out, DWORD value) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<BYTE>(value >> (8 * i)));
}

void CTPDataFile::PutWstr(std::vector<BYTE>* out, const WCHAR* text, int units) {
  for (int i = 0; i < units; ++i) {
    out->push_back(static_cast<BYTE>((text[i] & 0xFF) ^ kTpScrambleByte));
    out->push_back(static_cast<BYTE>((text[i] >> 8) ^ kTpScrambleByte));
  }
}

// Gives 64 marker bytes and 16 words of 4 bytes, 128 in all, which is the gap between kTpHeaderEnd
// (768) and kTpSectionsStart (896).
std::vector<BYTE> CTPDataFile::MarkerAndWords() const {
  std::vector<BYTE> out(kMarkerSize, 0);
  std::memcpy(out.data(), kMarker, sizeof kMarker);
  for (DWORD word : m_dwWords) PutDword(&out, word);
  return out;
}

bool CTPDataFile::ReadFileBytes(const std::string& path, NSIO_MNG* mng, std::vector<BYTE>* bytes) {
  bytes->clear();
  HANDLE file = Open(path, GENERIC_READ, OPEN_EXISTING, mng);
  if (!Valid(file)) return false;
  BYTE chunk[4096];
  DWORD read = 0;
  bool ok;
  // A successful read of 0 bytes marks the end of the file. A failed read also ends the loop, but
  // leaves ok false; *bytes may then hold the part read so far.
  while ((ok = ReadFile(file, chunk, sizeof chunk, &read, nullptr, mng) != 0) && read > 0) {
    bytes->insert(bytes->end(), chunk, chunk + read);
  }
  CloseFileHandle(file, mng);
  return ok;
}

bool CTPDataFile::ReadWhole(std::vector<BYTE>* bytes) {
  // CheckHeader is virtual, so this call also refuses a file of another kind.
  if (m_Header.FileToQUIBHeader(m_Path.c_str(), m_pMng) != 1 || !CheckHeader()) return false;
  // The size is tested before the marker and words are touched, so both lie within the bytes read.
  if (!ReadFileBytes(m_Path, m_pMng, bytes) || bytes->size() < kTpSectionsStart ||
      std::memcmp(bytes->data() + kTpHeaderEnd, kMarker, sizeof kMarker) != 0) {
    return false;
  }
  for (int i = 0; i < kTpWords; ++i) m_dwWords[i] = LoadDword(bytes->data() + kTpHeaderEnd + kMarkerSize + 4 * i);
  return true;
}

// Writes a temporary file and renames it over the target once everything, the close included, has
// succeeded. On a failed write or rename the temporary file is removed and the old file stays.
bool CTPDataFile::WriteWhole(const BYTE* header, const std::vector<BYTE>& body) {
  if (m_Path.empty() || !m_pMng) return false;
  std::string temp(m_Path.size() + 8, '\0');
  UserFileTempPath(m_Path.c_str(), &temp[0], static_cast<unsigned>(temp.size()));
  // The buffer was made 8 characters longer than the path; this cuts it at the terminator. An
  // empty result means there is no temporary path to use.
  temp.resize(std::strlen(temp.c_str()));
  if (temp.empty()) return false;
  // Clears away a temporary file left by an earlier save.
  UserFileRemove(temp.c_str());
  HANDLE file = Open(temp, GENERIC_WRITE, CREATE_ALWAYS, m_pMng);
  if (!Valid(file)) return false;
  bool ok = WriteAll(file, header, kTpHeaderEnd, m_pMng);
  if (ok && !body.empty()) ok = WriteAll(file, body.data(), static_cast<DWORD>(body.size()), m_pMng);
  ok = CloseFileHandle(file, m_pMng) && ok;
  if (ok && UserFileReplace(temp.c_str(), m_Path.c_str())) return true;
  UserFileRemove(temp.c_str());
  return false;
}

// ---------------------------------------------------------------------------
// Tags

int CTpTagDataFile::ReadTagData(const BYTE* p, size_t available, int* used) {
  // Each check below keeps `at` no greater than `available`, so the unsigned subtractions cannot
  // wrap. On failure, tags already read stay in m_Tags, so a caller must drop the object when it
  // gets 0.
  if (available < 4) return 0;
  const DWORD count = LoadDword(p);
  if (count > kMaxTags) return 0;
  size_t at = 4;
  for (DWORD i = 0; i < count; ++i) {
    if (available - at < 16) return 0;
    const DWORD nameLength = LoadDword(p + at);
    const DWORD textLength = LoadDword(p + at + 4);
    // Testing the lengths first protects the fixed arrays below and keeps the doubled sum in the
    // next check from overflowing.
    if (nameLength > CTagData::kNameMax || textLength > CTagData::kTextMax) return 0;
    if (available - at - 16 < 2 * (nameLength + textLength)) return 0;
    // The zero-filled arrays have one unit more than the longest text, which supplies the
    // terminator LoadWstr leaves out.
    WCHAR name[CTagData::kNameMax + 1] = {};
    WCHAR text[CTagData::kTextMax + 1] = {};
    LoadWstr(name, p + at + 16, static_cast<int>(nameLength));
    LoadWstr(text, p + at + 16 + 2 * nameLength, static_cast<int>(textLength));
    // A tag the store does not take (a full store) is passed over.
    m_Tags.SetDataMem(-1, name, text, LoadDword(p + at + 8), LoadDword(p + at + 12));
    // Sixteen bytes of fixed words, then two per unit: a 2-unit name with a 4-unit text takes 28
    // bytes.
    at += 16 + 2 * (nameLength + textLength);
  }
  if (used) *used = static_cast<int>(at);
  return 1;
}

// Must keep the field order that ReadTagData expects. Lengths are counted in units, without
// terminator.
void CTpTagDataFile::PutTagSection(std::vector<BYTE>* out) const {
  const int count = m_Tags.GetDataNum();
  PutDword(out, static_cast<DWORD>(count));
  for (int i = 0; i < count; ++i) {
    const tag_TAGDATA& tag = *m_Tags.GetData(i);
    const int nameLength = quibtext::UnitLength(tag.name);
    const int textLength = quibtext::UnitLength(tag.text);
    PutDword(out, static_cast<DWORD>(nameLength));
    PutDword(out, static_cast<DWORD>(textLength));
    PutDword(out, tag.id);
    PutDword(out, tag.format);
    PutWstr(out, tag.name, nameLength);
    PutWstr(out, tag.text, textLength);
  }
}

int CFixedTagFile::CheckHeader() { return m_Header.CheckData() && m_Header.CompareFileID("TPF") ? 1 : 0; }

int CFixedTagFile::Load() {
  std::vector<BYTE> bytes;
  if (!ReadWhole(&bytes)) return 0;
  // Word 4 counts as set for any non-zero value and is written back as 1.
  m_nFlag = m_dwWords[4] ? 1 : 0;
  int used = 0;
  return ReadTagData(bytes.data() + kTpSectionsStart, bytes.size() - kTpSectionsStart, &used);
}

// Writes the header held in memory, so it must have been loaded or set before; Check refuses one
// of another kind. Words other than word 4 go back as they were loaded.
int CFixedTagFile::Save() {
  if (!Check()) return 0;
  BYTE header[kTpHeaderEnd];
  m_Header.GetData(header);
  m_dwWords[4] = m_nFlag ? 1 : 0;
  std::vector<BYTE> body = MarkerAndWords();
  PutTagSection(&body);
  return WriteWhole(header, body) ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Phrases and categories

int CTpTextDataFile::ReadTextData(const BYTE* p, size_t available, int* used) {
  if (available < 4) return 0;
  const DWORD count = LoadDword(p);
  if (count > static_cast<DWORD>(CTPText::kEntries)) return 0;
  size_t at = 4;
  std::vector<WCHAR> text(CTPText::kTextMax + 1);
  for (DWORD i = 0; i < count; ++i) {
    if (available - at < 12) return 0;
    const DWORD length = LoadDword(p + at);
    // The limit is tested first, so 2 * length is computed only for a length that cannot overflow
    // it.
    if (length > static_cast<DWORD>(CTPText::kTextMax) || available - at - 12 < 2 * length) return 0;
    LoadWstr(text.data(), p + at + 12, static_cast<int>(length));
    // The buffer is reused for every phrase, so without this a short phrase would keep the tail of
    // a longer one.
    text[length] = 0;
    m_Texts.AppendTextData(text.data(), LoadDword(p + at + 4), LoadDword(p + at + 8));
    at += 12 + 2 * length;
  }
  if (used) *used = static_cast<int>(at);
  return 1;
}

int CTpTextDataFile::ReadCategoryData(const BYTE* p, size_t available, int* used) {
  if (available < 4) return 0;
  const DWORD count = LoadDword(p);
  if (count > static_cast<DWORD>(CTPCategory::kCategories)) return 0;
  size_t at = 4;
  for (DWORD i = 0; i < count; ++i) {
    if (available - at < 12) return 0;
    const DWORD length = LoadDword(p + at);
    if (length > static_cast<DWORD>(CTPCategory::kNameMax)) return 0;
    // The name is followed by one byte per member slot, used or not, so that fixed size is added
    // to the check.
    if (available - at - 12 < 2 * length + CTPCategory::kMembers) return 0;
    WCHAR name[CTPCategory::kNameMax + 1] = {};
    LoadWstr(name, p + at + 12, static_cast<int>(length));
    // A repeated name or identifier is passed over; the rest are read.
    m_Categories.AppendCategoryData(name, LoadDword(p + at + 4), p + at + 12 + 2 * length);
    at += 12 + 2 * length + CTPCategory::kMembers;
  }
  if (used) *used = static_cast<int>(at);
  return 1;
}

// Nothing here empties the stores first, so load into a fresh object. The kind argument is unused,
// since CheckHeader has already tested the file id.
int CTpTextDataFile::LoadText(const char*, bool userFile) {
  std::vector<BYTE> bytes;
  if (!ReadWhole(&bytes)) return 0;
  // Words 0 and 4 are taken over only for user files; for extension files they merely stay in
  // m_dwWords.
  if (userFile) {
    m_Tags.SetCompDetailData(m_dwWords[0]);
    m_nFlag = m_dwWords[4] ? 1 : 0;
  }
  size_t at = kTpSectionsStart;
  // Sections have no index: each starts where the one before it ended, so their order here must
  // match SaveText.
  int used = 0;
  if (!ReadTextData(bytes.data() + at, bytes.size() - at, &used)) return 0;
  at += static_cast<size_t>(used);
  if (!ReadCategoryData(bytes.data() + at, bytes.size() - at, &used)) return 0;
  at += static_cast<size_t>(used);
  if (userFile && !ReadTagData(bytes.data() + at, bytes.size() - at, &used)) return 0;
  return 1;
}

int CTpTextDataFile::SaveText(bool userFile) {
  if (!Check()) return 0;
  // The file's own header stays as it is: the file must be there.
  BYTE header[kTpHeaderEnd];
  HANDLE file = Open(m_Path, GENERIC_READ, OPEN_EXISTING, m_pMng);
  if (!Valid(file)) return 0;
  DWORD read = 0;
  // A file shorter than a full header is refused, and nothing is written.
  const bool ok = ReadFile(file, header, kTpHeaderEnd, &read, nullptr, m_pMng) && read == kTpHeaderEnd;
  // Closed before WriteWhole replaces this same file, as it was opened without sharing.
  CloseFileHandle(file, m_pMng);
  if (!ok) return 0;
  if (userFile) {
    m_dwWords[0] = m_Tags.GetCompDetailData();
    m_dwWords[4] = m_nFlag ? 1 : 0;
  }
  std::vector<BYTE> body = MarkerAndWords();
  const int texts = m_Texts.GetDataNum();
  PutDword(&body, static_cast<DWORD>(texts));
  for (int i = 0; i < texts; ++i) {
    const tag_TPTEXT_DATA& entry = *m_Texts.GetDataFromIndex(i);
    const int length = quibtext::UnitLength(entry.text);
    PutDword(&body, static_cast<DWORD>(length));
    PutDword(&body, entry.id);
    PutDword(&body, entry.value);
    PutWstr(&body, entry.text, length);
  }
  const int categories = m_Categories.GetDataNum();
  PutDword(&body, static_cast<DWORD>(categories));
  for (int i = 0; i < categories; ++i) {
    const tag_CATEGORY_DATA& record = *m_Categories.GetData(i);
    const int length = quibtext::UnitLength(record.name);
    PutDword(&body, static_cast<DWORD>(length));
    PutDword(&body, record.id);
    // The reserved word; it must be written to keep the name at offset 12, where ReadCategoryData
    // looks for it.
    PutDword(&body, 0);
    PutWstr(&body, record.name, length);
    body.insert(body.end(), record.members, record.members + CTPCategory::kMembers);
  }
  if (userFile) PutTagSection(&body);
  return WriteWhole(header, body) ? 1 : 0;
}

// Reached through ReadWhole on loading and Check on saving, so a file of another kind is neither
// loaded nor overwritten by Save.
int CTPUserDataFile::CheckHeader() {
  return !m_Path.empty() && m_Header.CheckData() && m_Header.CompareFileID("TPU") ? 1 : 0;
}

int CTpExtDataFile::CheckHeader() {
  return !m_Path.empty() && m_Header.CheckData() && m_Header.CompareFileID("TPE") ? 1 : 0;
}
