// The module list: the system's own files with their versions, the
// operating environment (folders, settings files, keyboard, modes,
// dictionaries) and the content files on disk with their header data, each
// built into one list of up to three text columns that the module-list
// dialog shows and copies.
#ifndef QUIB_UI_MODULE_LIST_H
#define QUIB_UI_MODULE_LIST_H

#include <memory>
#include <string>
#include <vector>

#include "common/win_type.h"
#include "platform/win_define.h"

// One row: three 8-bit texts (columns 0, 1 and 2).
struct tag_DISPMODULESET {
  char text[3][261];
};

// A row or the headings handed over: column 0 and the two further columns
// (either may be null).
struct tag_MODULEITEMIF {
  const char* item;
  const char* sub[2];
};

class CDispModuleList {
 public:
  static constexpr size_t kTitleBytes = 33;

  CDispModuleList();
  virtual ~CDispModuleList();
  CDispModuleList(const CDispModuleList&) = delete;
  CDispModuleList& operator=(const CDispModuleList&) = delete;

  // The headings; a null subtitle becomes empty. Each is cut to 32 bytes.
  void SetTitleColumn(const tag_MODULEITEMIF* headings);
  // A list without a title shows and copies nothing.
  int IsValid() const { return m_szTitle[0] != 0; }
  // The leading non-empty subtitles (0 to 2); 0 for an invalid list.
  int GetSubTitleNum() const;
  void AppendItem(const tag_MODULEITEMIF* row);
  void Reset();

  const char* Title() const { return m_szTitle; }
  const char* SubTitle(int n) const { return m_szSubTitle[n]; }
  size_t Count() const { return m_Items.size(); }
  const tag_DISPMODULESET& Item(size_t n) const { return *m_Items[n]; }

 private:
  char m_szTitle[kTitleBytes];
  char m_szSubTitle[2][kTitleBytes];
  std::vector<std::unique_ptr<tag_DISPMODULESET>> m_Items;
};

// The properties of one content file, read from its data-file header.
struct tag_CONTENTPROF {
  char szTitle[65];
  char szFileID[17];
  char szFileDetail[17];
  char szVersion[17];
  char szLot[17];
  char szDate[17];
  char szCopyright[258];
  DWORD dwExtra;  // 0 unless the header's byte 32 is 0: then bytes 812-813 of the file, big-endian
};

// 1 when the file's header was read and the record filled, else 0.
int GetQuibContentProperty(tag_CONTENTPROF* prof, const char* path);

// The list builders; each starts from an empty list. Rows come only for
// files that exist and whose version (or header) can be read.
void GetQuibMudlues(CDispModuleList& list);
void getEnviromentList(CDispModuleList& list);
void getQuibModuleContents(CDispModuleList& list);

// The version texts of the program list: the build's version for a file of
// the system that exists (there are no version resources here), the lot of
// a content file's header as "%d.0". 1 when written, else 0 (out holds at
// least 261 bytes).
int GetProgramVersionStr(char* out, const char* path);
int GetQuibContentVersionStr(char* out, const char* path);

// folder + "/" (unless it ends with one) + name; empty when either is
// empty or the path does not fit the 260 bytes the system's paths have.
std::string PathInFolder(const char* folder, const char* name);

// The list as the clipboard takes it: the headings, then each row, the
// columns joined by tabs and every line ended by CR LF. Empty for a list
// without a title.
std::string ModuleListText(const CDispModuleList& list);

#endif  // QUIB_UI_MODULE_LIST_H
