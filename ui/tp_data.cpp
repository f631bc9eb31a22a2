/*
 * Loads, edits, expands and saves a text palette: phrases, the categories that list them by
 * identifier, and the tags a phrase can hold. A load reads a file into a local file object, copies
 * its stores here and then merges fixed and user tags into m_Merged, which expansion reads. A save
 * first splits m_Merged back, then rewrites files that already load. SetUserFolder must come
 * before work on the user folder's files, since it sets the paths they share.
 */
#include "ui/tp_data.h"

#include <cstring>
#include <exception>
#include <vector>

#include "common/text_units.h"
#include "platform/core/user_file.h"
#include "platform/windows.h"
#include "ui/tp_data_file.h"
#include "common/nsio.h"

namespace {

const char kUserFile[] = "quibtp.tpu";
const char kFixedFile[] = "quibtp.tpf";
const char kUserBackup[] = "quibtpu.t$$";
const char kFixedBackup[] = "quibtpf.t$$";
// In a phrase this unit is followed by one unit holding a tag's identifier, so the pair 0x1F,
// 0x101 stands for tag 0x101. An identifier must be non-zero and fit in 16 bits to be used this
// way.
constexpr WCHAR kTagMark = 0x1F;

// The system's own fixed tags, used while no fixed-tag file loads.
const char16_t* const kFixedTagNames[] = {u"名前",     u"メールアドレス", u"部署・所属",
                                          u"ホームページアドレス", u"会社名",  u"役職",
                                          u"会社住所", u"会社電話番号",   u"会社FAX番号"};

// Copies a file whole through the file manager; true when copied.
bool CopyWhole(const std::string& from, const std::string& to, NSIO_MNG* mng) {
  std::vector<BYTE> bytes;
  // The source is read whole before the target is opened, so an unreadable source leaves the
  // target untouched.
  if (!CTPDataFile::ReadFileBytes(from, mng, &bytes)) return false;
  HANDLE out = CreateFile(to.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr, mng,
                          NSIO_FLAG_CORE_FILE);
  if (out == INVALID_HANDLE_VALUE || !out) return false;
  DWORD written = 0;
  // For an empty source, creating the target is enough; a short write counts as failure.
  const bool ok = bytes.empty() ||
       (WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr, mng) &&
        written == bytes.size());
  return CloseFileHandle(out, mng) && ok;
}

// Appends every tag of `from` (at most `most`) to `to`.
void AppendTags(CTagData& to, const CTagData& from, int most) {
  // GetData gives null past the last tag, which ends the loop early.
  for (int i = 0; i < most && from.GetData(i); ++i) {
    const tag_TAGDATA& tag = *from.GetData(i);
    to.SetDataMem(-1, tag.name, tag.text, tag.id, tag.format);
  }
}

}  // namespace

CTPData::CTPData(NSIO_MNG* mng) : m_pMng(mng) { InitData(); }

CTPData::~CTPData() { DeInit(); }

void CTPData::InitData() {
  m_Categories.InitData();
  m_Texts.InitData();
  m_Fixed.InitData();
  m_User.InitData();
  m_Merged.InitData();
  m_UserBackupPath.clear();
  m_UserPath.clear();
  m_FixedBackupPath.clear();
  m_FixedPath.clear();
  m_UserFolder.clear();
  m_nUserFlag = m_nFixedFlag = 0;
}

void CTPData::DeInit() {
  m_Categories.DeInit();
  m_Texts.DeInit();
  m_Fixed.DeInit();
  m_User.DeInit();
  m_Merged.DeInit();
  m_UserPath.clear();
  // Must run before the backup paths are cleared, since it removes the files by those paths.
  DeleteBackupData();
  m_UserBackupPath.clear();
  m_FixedBackupPath.clear();
  m_FixedPath.clear();
  m_UserFolder.clear();
}

// Adds a slash unless the folder ends in one: "/a" and "quibtp.tpu" give "/a/quibtp.tpu". The
// limit of 261 leaves room for a terminator, so 260 characters still fit; *out is written only on
// success.
bool CTPData::Join(const char* folder, const char* name, std::string* out) const {
  std::string path = folder;
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  if (path.size() >= static_cast<size_t>(kPathSize)) return false;
  *out = path;
  return true;
}

int CTPData::SetUserFolder(const char* folder) {
  if (!folder) return 0;
  std::string user, fixed, userBackup, fixedBackup;
  // A path that does not fit is refused, never cut.
  if (!Join(folder, kUserFile, &user) || !Join(folder, kFixedFile, &fixed) ||
      !Join(folder, kUserBackup, &userBackup) || !Join(folder, kFixedBackup, &fixedBackup)) {
    return 0;
  }
  // Reached only when all four paths fit, so a refused folder leaves the earlier paths in force.
  m_UserFolder = folder;
  m_UserPath = user;
  m_FixedPath = fixed;
  m_UserBackupPath = userBackup;
  m_FixedBackupPath = fixedBackup;
  return 1;
}

void CTPData::UpdateCategoryObject(const CTPCategory* categories) {
  if (categories) m_Categories = *categories;
}

void CTPData::SetCompStr(const WCHAR* text) {
  if (text) m_Merged.SetTagDataCompStr(text, quibtext::UnitLength(text));
}

DWORD CTPData::AppendNewText(tag_CATEGORY_DATA* category, const WCHAR* text, int limit) {
  // A full category is refused before the phrase is stored, as the phrase would have no category
  // to list it.
  if (!category || !text || CTPCategory::GetTextMemNum(category) >= CTPCategory::kMembers) return 0;
  // The limit counts the phrases of the whole collection, not of this category.
  if (limit && m_Texts.GetDataNum() >= kLimitedPhrases) return 0;
  const DWORD id = m_Texts.GetNewDataID();
  if (!id || m_Texts.AppendTextData(text, id, 0) < 0) return 0;
  return m_Categories.SetTextMember(category->id, id) ? id : 0;
}

// Checks all positions before changing anything, so one bad or empty position refuses the whole
// call. Returns the result of the last deletion, or 0 when count is 0.
int CTPData::DeleteText(tag_CATEGORY_DATA* category, const int* positions, int count) {
  if (!category || !positions || count < 0 || count > CTPCategory::kMembers) return 0;
  std::vector<DWORD> ids;
  for (int i = 0; i < count; ++i) {
    const int at = positions[i];
    if (at < 0 || at >= CTPCategory::kMembers || category->members[at] == CTPCategory::kEmpty) return 0;
    ids.push_back(category->members[at]);
  }
  // The identifiers were copied out first because this call removes them from the category.
  CTPCategory::DeleteTextInCategory(category, positions, count);
  int result = 0;
  for (DWORD id : ids) result = m_Texts.DeleteTextData(id);
  return result;
}

// Works like TextDataExpand, but with the caller's tags and a size limit, and notes for each unit
// where it came from. With n = 10, no new piece starts once 20 units are held, while a tag begun
// at 19 may run on to 30.
int CTPData::TextDataExpandEx(WCHAR* out, const WCHAR* text, CTagData& tags, DWORD* attributes, int n) {
  if (!text) return -1;
  if (n < 0) n = 0;
  const size_t room = 3 * static_cast<size_t>(n);
  std::vector<WCHAR> work(room + 1, 0);
  std::vector<DWORD> marks(room + 1, 0);
  std::vector<WCHAR> tag(CTagData::kClipboardMax + 1);
  size_t length = 0;
  for (const WCHAR* p = text; *p && length < 2 * static_cast<size_t>(n); ++p) {
    if (*p == kTagMark) {
      // A mark at the very end has no identifier after it; stopping here keeps p from stepping
      // past the terminator.
      if (!p[1]) break;
      const WORD id = p[1];
      ++p;
      const int count = tags.GetFormatStr(id, tag.data(), 0);
      // Every append stays within the work buffer.
      for (int i = 0; i < count && length < room; ++i) {
        work[length] = tag[static_cast<size_t>(i)];
        marks[length++] = id;
      }
    } else if (length < room) {
      work[length] = *p;
      marks[length++] = 0;
    }
  }
  // The work buffer is zero-filled and one unit longer than `room`, so the unit after the text is
  // the terminator. out needs space for up to 3n + 1 units, attributes for 3n.
  if (out) std::memcpy(out, work.data(), (length + 1) * sizeof(WCHAR));
  if (attributes) std::memcpy(attributes, marks.data(), length * sizeof(DWORD));
  return static_cast<int>(length);
}

int CTPData::TextDataExpand(WCHAR* out, const WCHAR* text) {
  if (!text) return -1;
  std::vector<WCHAR> work(kExpandUnits + 1, 0);
  std::vector<WCHAR> tag(CTagData::kClipboardMax + 1);
  size_t length = 0;
  // The length is tested before each piece, not after: 1,999 units followed by a 500-unit tag give
  // 2,499, and then the loop ends.
  for (const WCHAR* p = text; *p && length <= static_cast<size_t>(kExpandStop); ++p) {
    if (*p == kTagMark) {
      if (!p[1]) break;
      const int count = m_Merged.GetFormatStr(p[1], tag.data(), 0);
      ++p;
      // At most 1,999 units before a tag of at most 500: within the buffer.
      std::memcpy(&work[length], tag.data(), static_cast<size_t>(count) * sizeof(WCHAR));
      length += static_cast<size_t>(count);
    } else {
      work[length++] = *p;
    }
  }
  work[length] = 0;
  if (out) std::memcpy(out, work.data(), (length + 1) * sizeof(WCHAR));
  return static_cast<int>(length);
}

// An unknown identifier gives -1, the same result as a null phrase.
int CTPData::GetFormatString(WCHAR* out, DWORD id) {
  WCHAR** text = m_Texts.GetData(id);
  return text && *text ? TextDataExpand(out, *text) : -1;
}

// Blanks a mark and its identifier when m_Merged lacks that tag. Two units become two spaces, so
// the phrase keeps its length and can be changed in place. The tags must be merged before this
// runs.
int CTPData::AdjustTextDataLine(WCHAR* text) {
  for (WCHAR* p = text; p && *p; ++p) {
    if (*p != kTagMark) continue;
    if (!p[1]) break;
    if (!m_Merged.IsValidTagData(p[1])) p[0] = p[1] = u' ';
    ++p;
  }
  return 1;
}

int CTPData::AdjustTextData(CTPText& texts) {
  for (int i = 0; i < texts.GetDataNum(); ++i) AdjustTextDataLine(texts.GetDataFromIndex(i)->text);
  return 1;
}

// The result speaks for the user file alone: the fixed tags are loaded and merged even when that
// file fails.
int CTPData::LoadData() {
  try {
    const int result = LoadUserTPData();
    LoadFixedTagData(nullptr);
    MeargeTagData();
    return result;
  } catch (const std::exception&) {
    return 0;
  }
}

int CTPData::MapData() {
  LoadData();
  return 1;
}

// Takes phrases and categories but drops the user's tags before the merge, so m_Merged ends up
// with fixed tags only. Unlike LoadData, it lets exceptions through.
int CTPData::LoadDataForConvert() {
  const int result = LoadUserTPData();
  m_User.InitData();
  LoadFixedTagData(nullptr);
  MeargeTagData();
  return result;
}

void CTPData::TakeUserFile(CTPUserDataFile& file) {
  m_Texts = file.Texts();
  m_Categories = file.Categories();
  m_User = file.Tags();
}

// A failed load returns before anything is copied, so the phrases, categories and flag stay as
// they were.
int CTPData::LoadUserTPData() {
  CTPUserDataFile file(m_pMng);
  file.SetDataFilePath(m_UserPath.c_str());
  if (!file.Load()) return 0;
  TakeUserFile(file);
  m_nUserFlag = file.GetFlag();
  return 1;
}

void CTPData::LoadFixedTagData(const char* folder) {
  CFixedTagFile file(m_pMng);
  std::string path = m_FixedPath;
  // A folder that does not fit empties the path, which leads to the built-in tags below.
  if (folder && !Join(folder, kFixedFile, &path)) path.clear();
  file.SetDataFilePath(path.c_str());
  if (!path.empty() && file.Load()) {
    m_Fixed = file.Tags();
    m_nFixedFlag = file.GetFlag();
    return;
  }
  m_Fixed.InitData();
  for (int i = 0; i < 9; ++i) {
    // The built-in text is the name in brackets, as 『名前』 for 名前, with identifiers 0x101 to 0x109.
    const std::u16string text = u"『" + std::u16string(kFixedTagNames[i]) + u"』";
    m_Fixed.SetDataMem(-1, kFixedTagNames[i], text.c_str(), 0x101 + static_cast<DWORD>(i), 0);
  }
  // With the flag at 0, SaveData leaves the fixed-tag file alone.
  m_nFixedFlag = 0;
}

// Moves both stores into m_Merged and empties them. A second call without a load or a split
// between would merge two empty stores and lose the tags.
void CTPData::MeargeTagData() {
  m_Merged.InitData();
  AppendTags(m_Merged, m_Fixed, kTagsPerStore);
  m_Fixed.InitData();
  AppendTags(m_Merged, m_User, kTagsPerStore);
  // The composition setting travels with the user's tags, so it is taken before m_User is emptied.
  m_Merged.SetCompDetailData(m_User.GetCompDetailData());
  m_User.InitData();
}

// Sorts the merged tags back by identifier. m_Merged itself stays filled, so expansion goes on
// working after a save.
void CTPData::DevisionTagData() {
  m_Fixed.InitData();
  m_User.InitData();
  for (int i = 0; i < CTagData::kSlots && m_Merged.GetData(i); ++i) {
    const tag_TAGDATA& tag = *m_Merged.GetData(i);
    (CTagData::IsFixedId(tag.id) ? m_Fixed : m_User).SetDataMem(-1, tag.name, tag.text, tag.id, tag.format);
  }
  m_User.SetCompDetailData(m_Merged.GetCompDetailData());
}

void CTPData::SaveData() {
  DevisionTagData();
  if (m_nFixedFlag) SaveFixedTagData();
  SaveUserTPData();
}

void CTPData::SaveFixedTagData() {
  CFixedTagFile file(m_pMng);
  file.SetDataFilePath(m_FixedPath.c_str());
  // Loading first keeps the file's header and its other words; the tags just read are then
  // replaced. A file that does not load is not written.
  if (!file.Load()) return;
  if (m_nFixedFlag) file.SetFlag(1);
  file.Tags() = m_Fixed;
  file.Save();
}

// Writes m_User, which a merge leaves empty, so DevisionTagData has to run first, as in SaveData.
void CTPData::SaveUserTPData() {
  CTPUserDataFile file(m_pMng);
  file.SetDataFilePath(m_UserPath.c_str());
  if (!file.Load()) return;
  if (m_nUserFlag) file.SetFlag(1);
  file.Texts() = m_Texts;
  file.Categories() = m_Categories;
  file.Tags() = m_User;
  file.Save();
}

int CTPData::LoadUserTPDataForm(const char* path, const char* fixedFolder) {
  CTPUserDataFile file(m_pMng);
  file.SetDataFilePath(path);
  if (!path || !file.Load()) return 0;
  TakeUserFile(file);
  m_nUserFlag = file.GetFlag();
  // Without a folder no merge is done: the user's tags wait in m_User and m_Merged keeps its old
  // contents.
  if (fixedFolder) {
    LoadFixedTagData(fixedFolder);
    MeargeTagData();
  }
  return 1;
}

int CTPData::LoadDataF(const char* path) {
  CTPUserDataFile file(m_pMng);
  file.SetDataFilePath(path);
  int result = 0;
  if (path && file.Load()) {
    TakeUserFile(file);
    // The flag of the file at `path` is not taken over, so a later save does not set it in the
    // user file.
    m_nUserFlag = 0;
    result = 1;
  }
  LoadFixedTagData(nullptr);
  MeargeTagData();
  return result;
}

// Extension files carry no tags, so m_User is left alone and joins the merge as it stands.
int CTPData::LoadExtDataF(const char* path) {
  CTpExtDataFile file(m_pMng);
  file.SetDataFilePath(path);
  int result = 0;
  if (path && file.Load()) {
    m_Texts = file.Texts();
    m_Categories = file.Categories();
    m_nUserFlag = 0;
    result = 1;
  }
  LoadFixedTagData(nullptr);
  MeargeTagData();
  return result;
}

int CTPData::MakeNewUserData(const char* path, const CQBDataCommonHeader& header) {
  CTPUserDataFile file(m_pMng);
  file.SetDataFilePath(path);
  file.Header() = header;
  // The header-only file has to exist first, because Save reads the header back from disk.
  if (!path || !file.MakeNewHeader()) return 0;
  file.Texts() = m_Texts;
  file.Categories() = m_Categories;
  file.Tags() = m_User;
  m_nUserFlag = 0;
  return file.Save();
}

int CTPData::MakeExtData(const char* path, const CQBDataCommonHeader& header) {
  CTpExtDataFile file(m_pMng);
  file.SetDataFilePath(path);
  file.Header() = header;
  if (!path || !file.MakeNewHeader()) return 0;
  file.Texts() = m_Texts;
  file.Categories() = m_Categories;
  return file.Save();
}

void CTPData::InitDefDataMk() {
  m_Texts.InitData();
  m_User.InitData();
  m_Categories.InitDefMk();
  LoadFixedTagData(nullptr);
  MeargeTagData();
}

// Notes for each file whether its copy succeeded, so that restoring and deleting touch only
// backups made here.
void CTPData::MakeBackupData() {
  m_bUserBackup = m_bFixedBackup = 0;
  if (m_UserFolder.empty()) return;
  m_bUserBackup = CopyWhole(m_UserPath, m_UserBackupPath, m_pMng) ? 1 : 0;
  m_bFixedBackup = CopyWhole(m_FixedPath, m_FixedBackupPath, m_pMng) ? 1 : 0;
}

// The flags stay set, so the backups can still be restored again or deleted.
void CTPData::RestoreBackupData() {
  if (m_bUserBackup) CopyWhole(m_UserBackupPath, m_UserPath, m_pMng);
  if (m_bFixedBackup) CopyWhole(m_FixedBackupPath, m_FixedPath, m_pMng);
}

void CTPData::DeleteBackupData() {
  // The file manager removes nothing; the backups are files of the user
  // folder, removed as the system's own saves remove their left-overs.
  if (m_bUserBackup) UserFileRemove(m_UserBackupPath.c_str());
  if (m_bFixedBackup) UserFileRemove(m_FixedBackupPath.c_str());
  m_bUserBackup = m_bFixedBackup = 0;
}
