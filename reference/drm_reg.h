// The registry list of reference dictionaries: the dictionaries the user
// registered (the input method's own list and the list of the maker's
// dictionary-search application) and the user's order and enable choice of
// them for Japanese and for English look-ups.
//
// Its registry calls are the only ones of the core that reach the host's
// registry table (g_pWinRegFuncTbl), with the object's user folder and file
// manager; without a table every list stays empty.
//
// The platform's default-dictionary query reads the orders; the session's
// reference interface looks the titles of its dictionaries up here. Only
// one object at a time may read or write the registry lists.
#ifndef QUIB_REFERENCE_DRM_REG_H
#define QUIB_REFERENCE_DRM_REG_H

#include <functional>
#include <vector>

#include "common/nsio.h"
#include "common/win_type.h"

enum { DRM_PATH_SIZE = 260, DRM_MAX_DICS = 30, DRM_MAX_ENABLED = 10 };

// List switches.
enum { DRM_LIST_OWN = 0x1, DRM_LIST_SEARCH_APP = 0x2 };

struct tagDRMDIC {
  char szFile[DRM_PATH_SIZE];
  char szIndex[DRM_PATH_SIZE];  // empty for the input method's own entries
  char szTitle[DRM_PATH_SIZE];
  int bEnglish;
  int bJapanese;
  int bEnabled;
  DWORD dwHive;  // the root the entry was read from
};

class CDrmReg {
 public:
  CDrmReg(const char* userFolder, NSIO_MNG* mng, NSIO_FLAG flag, int listSwitches);
  ~CDrmReg();
  CDrmReg(const CDrmReg&) = delete;
  CDrmReg& operator=(const CDrmReg&) = delete;

  void SetMultiDicEnabled(int listSwitches) { m_nSwitches = listSwitches; }
  // Rebuilds the list of registered dictionaries; its size.
  int ReadDrmDic();
  // The list, then both orders: 1, or 0 when no dictionary is registered.
  int ReadOrder();
  // Rebuilds one order (1 English, 0 Japanese); its size.
  int readOrder(int english);

  tagDRMDIC* GetDrmDic(const char* name);
  tagDRMDIC* GetDrmDic(int index);
  int GetDrmDicCount() const { return static_cast<int>(m_Dics.size()); }
  tagDRMDIC* GetOrderInfo(int english, int index);
  int GetOrderInfoCount(int english) const;
  // With ownOnly, only the input method's own entries.
  void ClearDrmDic(int ownOnly);
  void ClearOrderInfo(int english);
  // The reference folder, ending in its separator, into out (260 bytes).
  int GetDrmFolder(char* out);

  // Writes the input method's own entries back, each into the hive it was
  // read from (the machine's only without userOnly and when it may be
  // written). 1.
  int WriteDrmDic(int userOnly);
  // Both orders. 1.
  int WriteOrder();
  // One hive's list of the input method's own dictionaries, or one order;
  // the number of entries written (-1 when the key cannot be made). A file
  // directly inside the reference folder is written by its bare name.
  int writeDic(HKEY hive, const std::vector<tagDRMDIC*>& entries);
  int writeOrder(int english);
  // Adds a copy, or overwrites the entry of the same file (ASCII case
  // ignored); 0 when the list is full or neither the file nor the index
  // file exists.
  int AddDrmDic(const tagDRMDIC* entry);
  int AddOrderInfo(int english, const tagDRMDIC* entry);
  // 1 when the machine's registry may be written.
  int CanWriteLocalMachineReg();

 private:
  HKEY OpenKey(HKEY root, const char* path, DWORD access = 0x20019);
  // Opens or makes a key for writing.
  HKEY CreateKey(HKEY root, const char* path);
  bool SetText(HKEY key, const char* name, const char* value);
  bool SetNumber(HKEY key, const char* name, DWORD value);
  // Writes `count` numbered entries through write(key, i) and the new
  // "Count", then drops the values of numbers the old count had beyond
  // it, so that a write cut off part-way leaves a counted list.
  int WriteNumbered(HKEY root, const char* path, const char* const* stems, int count,
                    const std::function<void(HKEY, DWORD)>& write);
  // The "File" value of an entry as the lists store it.
  void StoredFile(const tagDRMDIC* entry, char* out);
  void CloseKey(HKEY key);
  bool QueryText(HKEY key, const char* name, char* out);
  bool QueryNumber(HKEY key, const char* name, DWORD* value);
  bool FileExists(const char* path);
  // Calls take(i, text) for each present string "<stem><i>" below the
  // key's "Count".
  void ForEachText(HKEY key, const char* stem, const std::function<void(DWORD, const char*)>& take);
  void ReadOwnList(HKEY root);
  void ReadSearchAppList();
  std::vector<tagDRMDIC*>& Order(int english) { return english ? m_English : m_Japanese; }

  std::vector<tagDRMDIC*> m_Dics;
  std::vector<tagDRMDIC*> m_Japanese;
  std::vector<tagDRMDIC*> m_English;
  int m_nSwitches;
  char m_szUserFolder[DRM_PATH_SIZE];
  NSIO_MNG* m_pMng;
  NSIO_FLAG m_Flag;
};

// The first `count` entries of the Japanese (kind 0) or English (1) order
// of the registered dictionaries (the host's registry, no user folder):
// paths (260 bytes each) and enabled flags; 1 when one was filled. The
// reader the platform's default-dictionary query is handed. A dictionary
// counts only when its file is there, which only a file manager can tell.
int ReadDrmOrder(int kind, int multiEnable, char (*paths)[DRM_PATH_SIZE], int* flags, int count,
                 NSIO_MNG* mng = nullptr);

#endif  // QUIB_REFERENCE_DRM_REG_H
