/*
 * Holds a small table of text rows under a title and up to two further headings, and fills it with
 * either the program files and their versions or the state of the running environment. Both
 * fillers reset the list, set the headings and then append rows; the list copies the texts it is
 * given, so callers may pass temporaries. ModuleListText turns a filled list into tab-separated
 * lines. The path and version helpers report failure by an empty string or 0, and the program list
 * then leaves that file out.
 */
#include "ui/module_list.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "platform/cm_conf.h"
#include "platform/core/app_detect.h"
#include "platform/core/dual_string.h"
#include "platform/core/prof_item_table.h"
#include "platform/core/prof_setting_internal.h"
#include "platform/core/reg_option.h"
#include "platform/core/shared_data.h"
#include "platform/core/system_query.h"
#include "platform/folder.h"
#include "platform/prof_registry.h"
#include "platform/windows.h"
#include "ui/palette_tray.h"
#include "ui/qb_data_common_header.h"
#include "ui/tray_icon.h"
#include "ui/ui_bitmap.h"

namespace {

// Size of one column of a row. The version functions write up to this many bytes, so their out
// buffer must be at least as large.
constexpr size_t kRowBytes = sizeof(tag_DISPMODULESET::text[0]);

// Copies at most size - 1 bytes and terminates the result; a null text gives an empty string. The
// size must not be 0.
void CopyCut(char* out, size_t size, const char* text) {
  const size_t n = text ? strnlen(text, size - 1) : 0;
  if (n) std::memcpy(out, text, n);
  out[n] = 0;
}

// The texts are kept in the system code page, as the A-forms take them.
std::string Narrow(const char16_t* text) { return CDualString(reinterpret_cast<const WCHAR*>(text)).GetStringA(); }

// A null first or second heading leaves that column's heading empty. The converted strings live
// until SetTitleColumn has copied them.
void Headings(CDispModuleList& list, const char16_t* title, const char16_t* first, const char16_t* second) {
  const std::string t = Narrow(title), a = first ? Narrow(first) : std::string(),
                    b = second ? Narrow(second) : std::string();
  const tag_MODULEITEMIF headings{t.c_str(), {first ? a.c_str() : nullptr, second ? b.c_str() : nullptr}};
  list.SetTitleColumn(&headings);
}

void Append(CDispModuleList& list, const char* item, const char* value) {
  const tag_MODULEITEMIF row{item, {value, nullptr}};
  list.AppendItem(&row);
}

// The program list. Folder 0 is the libraries' folder (the system
// directory has no files of ours here), folder 1 the program folder;
// version source 0 is the build's version, 1 the lot of a content file's
// header.
struct ProgramRow {
  const char* name;
  int source;
  int folder;
};
// The row with a null name ends the loop in GetQuibMudlues and must stay last.
constexpr ProgramRow kPrograms[] = {
    {"quibx3core.so", 0, 0},    {"quibx3de.so", 0, 0},        {"clickpalette", 0, 0},
    {"quibspell.so", 0, 0},     {"quibrichdic.so", 0, 0},     {"quibkanjiinfo.so", 0, 0},
    {"quibrecordmgr.so", 0, 0}, {"quibx3ae.so", 0, 0},        {"quib20se.so", 0, 0},
    {"QUIB20MC.DLL", 0, 1},     {"QUIB20RT.DLL", 0, 1},       {"quib20.dic", 1, 1},
    {"quib20_small.dic", 1, 1}, {"quib20_names.dic", 1, 1},   {"quib20_places.dic", 1, 1},
    {"quiby7.dic", 1, 1},       {"quib20_predict.dic", 1, 1}, {"quib20.dkd", 0, 1},
    {nullptr, 0, 0},
};

// 0 names the install folder, other values the user folder. Without the shared settings the result
// is empty, which PathInFolder turns into an empty path.
const char* CommonFolder(int which) {
  if (!lpShared_Common) return "";
  return which == 0 ? lpShared_Common->szInstallFolder : lpShared_Common->szUserFolder;
}

// The environment list's values.
std::string OnOff(bool on) { return on ? "ON" : "OFF"; }
std::string Int(int value) { return std::to_string(value); }

// Both numbers are hexadecimal: type 7 with subtype 2 reads "7 , 0002".
std::string KeyboardType() {
  char text[32];
  std::snprintf(text, sizeof text, "%X , %04X", static_cast<unsigned>(GetKeyboardType(0)),
                static_cast<unsigned>(GetKeyboardType(1)));
  return text;
}

std::string KeyLocks() {
  // The low bit of GetKeyState is the toggle state; the high bit would tell whether the key is
  // held down.
  return "CAPS " + OnOff((GetKeyState(VK_CAPITAL) & 1) != 0) + " , KANA " + OnOff((GetKeyState(VK_KANA) & 1) != 0);
}

std::string PaletteState() {
  // The language bar is asked first, so in that mode the palette's own state is not looked at.
  if (IsLangBarUIMode()) return Narrow(u"言語バー");
  return Narrow(IsIconicQuibPlt() ? u"トレイ" : u"パレット");
}

std::string LocalProfile() {
  char path[MAX_PATH] = {};
  GetLocalProfile(path, 0);
  return path;
}

const char* ProfilePath(size_t offset) {
  return lpShared ? reinterpret_cast<const char*>(lpShared) + offset : "";
}

// The current dictionary set of the open parameters (0 to 9).
int CurrentDicSet() {
  constexpr size_t kDicSetWord = prof_setting::kOpenParm + 562;
  // Missing settings also give 0, a valid index, which is why getEnviromentList tests lpShared
  // again before it reads DicSet.
  return lpShared ? SharedField<WORD>(lpShared, kDicSetWord) : 0;
}

}  // namespace

CDispModuleList::CDispModuleList() { Reset(); }

CDispModuleList::~CDispModuleList() = default;

// Null headings change nothing, while a null entry inside them clears that column's heading.
void CDispModuleList::SetTitleColumn(const tag_MODULEITEMIF* headings) {
  if (!headings) return;
  CopyCut(m_szTitle, kTitleBytes, headings->item);
  for (int n = 0; n < 2; ++n) CopyCut(m_szSubTitle[n], kTitleBytes, headings->sub[n]);
}

// Counts up to the first empty heading, so a second heading without a first one is not counted.
int CDispModuleList::GetSubTitleNum() const {
  if (!IsValid()) return 0;
  int n = 0;
  while (n < 2 && m_szSubTitle[n][0]) ++n;
  return n;
}

void CDispModuleList::AppendItem(const tag_MODULEITEMIF* row) {
  if (!row) return;
  auto item = std::make_unique<tag_DISPMODULESET>();
  // Clears the whole row, so a column whose source is null reads as empty.
  std::memset(item.get(), 0, sizeof *item);
  CopyCut(item->text[0], kRowBytes, row->item);
  for (int n = 0; n < 2; ++n) {
    if (row->sub[n]) CopyCut(item->text[n + 1], kRowBytes, row->sub[n]);
  }
  m_Items.push_back(std::move(item));
}

void CDispModuleList::Reset() {
  m_Items.clear();
  m_szTitle[0] = 0;
  m_szSubTitle[0][0] = 0;
  m_szSubTitle[1][0] = 0;
}

// Joins folder and name, and returns an empty string for a missing part, a failed join or a result
// of MAX_PATH bytes or more. Callers treat empty as "skip this file".
std::string PathInFolder(const char* folder, const char* name) {
  if (!folder || !folder[0] || !name || !name[0]) return {};
  char* made = AllocAndMakePath(folder, name);
  if (!made) return {};
  std::string path(made);
  // The joined path is heap memory owned here, freed once the string has its copy.
  std::free(made);
  return path.size() < MAX_PATH ? path : std::string();
}

int GetProgramVersionStr(char* out, const char* path) {
  NSIO_FLAG flag = 0;
  NSIO_MNG* mng = GetUIFileManager(&flag);
  if (!out || !path || !mng) return 0;
  // Stands for "the file exists": the attributes must equal FILE_ATTRIBUTE_NORMAL exactly, so a
  // file reported with other bits gets no version. The version itself is the build's constant and
  // is not read from the file.
  if (GetFileAttributes(path, mng, flag) != FILE_ATTRIBUTE_NORMAL) return 0;
  CopyCut(out, kRowBytes, QUIB_VERSION);
  return 1;
}

int GetQuibContentVersionStr(char* out, const char* path) {
  if (!out || !path) return 0;
  CQBDataCommonHeader header;
  tag_QUIBDATAFILE_COMMONHEADER data;
  if (header.FileToQUIBHeader(path, GetUIFileManager(nullptr)) != 1 || !header.GetQuibHeaderData(&data)) return 0;
  // Byte 20 of the header in decimal: 12 gives "12.0".
  std::snprintf(out, kRowBytes, "%d.0", data.common[20]);
  return 1;
}

void GetQuibMudlues(CDispModuleList& list) {
  list.Reset();
  Headings(list, u"ファイル名", u"バージョン", nullptr);
  const char* folders[2] = {GetQuibServerModulesDir(), CommonFolder(0)};
  for (const ProgramRow* row = kPrograms; row->name; ++row) {
    // Keeps the index inside the two-entry folders array.
    if (row->folder != 0 && row->folder != 1) continue;
    const std::string path = PathInFolder(folders[row->folder], row->name);
    if (path.empty()) continue;
    char version[kRowBytes] = {};
    const int read = row->source == 1 ? GetQuibContentVersionStr(version, path.c_str())
                                      : GetProgramVersionStr(version, path.c_str());
    // A file that is absent or unreadable leaves no row, so the list shows what is really
    // installed.
    if (read) Append(list, row->name, version);
  }
}

void getEnviromentList(CDispModuleList& list) {
  list.Reset();
  Headings(list, u"項目", u"値", nullptr);
  struct Row {
    const char16_t* label;
    std::string value;
  };
  // The values are computed here, at the moment of the call, and kept as strings until the loop
  // below has appended them.
  const Row rows[] = {
      {u"プログラム名", g_szProcessFileName},
      {u"QUIBフォルダ", CommonFolder(0)},
      {u"ユーザーフォルダ", CommonFolder(1)},
      {u"環境設定ファイル", ProfilePath(0)},
      {u"環境設定ファイル(WL)", LocalProfile()},
      {u"スタイルファイル", ProfilePath(prof_setting::kStylePath)},
      {u"FolderMode", Int(GetSavedFolderMode())},
      {u"キーボードタイプ", KeyboardType()},
      {u"キーロック状態", KeyLocks()},
      {u"過剰なカナロック制御", OnOff(g_bExKanalockCtrl != 0)},
      {u"QUIBパレット状態", PaletteState()},
  };
  for (const Row& row : rows) Append(list, Narrow(row.label).c_str(), row.value.c_str());
  if (IsRunOnVistaorLater()) Append(list, "LILObjectMode", Int(LoadKernelObjSecuModeFromReg()).c_str());
  // All ten sets are shown (0 to 9); the row reads 0 for an index that
  // names no set, and then no dictionary rows follow.
  const int set = CurrentDicSet();
  const bool known = set >= 0 && set < SHARED_DICSET_COUNT;
  // Shown counting from 1: the stored index 3 reads as 4.
  Append(list, Narrow(u"基本辞書セット番号").c_str(), Int(known ? set + 1 : 0).c_str());
  if (!known || !lpShared) return;
  const tag_SharedDicSet& dics = lpShared->DicSet[set];
  const std::string user(dics.szUserDic, strnlen(dics.szUserDic, sizeof dics.szUserDic));
  // The user dictionary has its row even when none is set, unlike the system dictionaries below,
  // whose empty slots are skipped.
  Append(list, Narrow(u"ユーザー辞書").c_str(), user.empty() ? Narrow(u"未設定").c_str() : user.c_str());
  const std::string format = Narrow(u"システム辞書%d");
  for (int n = 0; n < 10; ++n) {
    const std::string path(dics.szSysDic[n], strnlen(dics.szSysDic[n], sizeof dics.szSysDic[n]));
    if (path.empty()) continue;
    char label[64];
    // Slots 0 to 8 are labelled 1 to 9 and slot 9 is labelled 0, from (9 + 1) % 10. Skipped slots
    // do not shift the numbers of later ones.
    std::snprintf(label, sizeof label, format.c_str(), (n + 1) % 10);
    Append(list, label, path.c_str());
  }
}

// Writes the headings and then one line per row, with CR LF after each. An empty column adds no
// tab, so a row "a" with the value "1" becomes "a", tab, "1", and one without a value is just "a".
// An invalid list gives an empty text.
std::string ModuleListText(const CDispModuleList& list) {
  std::string text;
  if (!list.IsValid()) return text;
  text += list.Title();
  for (int n = 0; n < 2; ++n) {
    if (list.SubTitle(n)[0]) text.append("\t").append(list.SubTitle(n));
  }
  text += "\r\n";
  for (size_t r = 0; r < list.Count(); ++r) {
    const tag_DISPMODULESET& row = list.Item(r);
    // A row with an empty first column becomes a blank line, even if its other columns hold text.
    if (row.text[0][0]) {
      text += row.text[0];
      for (int n = 1; n < 3; ++n) {
        if (row.text[n][0]) text.append("\t").append(row.text[n]);
      }
    }
    text += "\r\n";
  }
  return text;
}
