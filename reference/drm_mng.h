// CDrmMng: the session's two ordered lists of reference dictionaries, list
// 0 for Japanese keywords and list 1 for English ones (any list number but
// 1 selects the Japanese list). Each entry (CDrmDicInfo) holds the name the
// dictionary was added under and its front CDrmEngine, which receives the
// list's settings: the module names, the enabled type (option word), the
// shared-memory value, the search-target and English status bits.
//
// The lists are changed only on the host's thread and only while no search
// run is in progress: the session stops its reference worker before it
// applies new settings, and the worker only reads the lists.
#ifndef QUIB_REFERENCE_DRM_MNG_H
#define QUIB_REFERENCE_DRM_MNG_H

#include <memory>
#include <string>
#include <vector>

#include "common/nsio.h"
#include "common/win_type.h"
#include "reference/drm_engine.h"

// English status bit: ASCII keywords may be searched in the English list.
enum : DWORD { DRM_ENGLISH_ASCII = 0x0002 };

class CDrmDicInfo {
 public:
  CDrmDicInfo() = default;
  CDrmDicInfo(const CDrmDicInfo&) = delete;
  CDrmDicInfo& operator=(const CDrmDicInfo&) = delete;
  virtual ~CDrmDicInfo() = default;

  void SetDicName(const char* name) { m_Name = name ? name : ""; }
  const char* GetDicName() const { return m_Name.c_str(); }
  void SetDrmEngine(std::unique_ptr<CDrmEngine> engine) { m_pEngine = std::move(engine); }
  CDrmEngine* GetDrmEngine() const { return m_pEngine.get(); }

 private:
  std::string m_Name;
  std::unique_ptr<CDrmEngine> m_pEngine;
};

class CDrmMng {
 public:
  CDrmMng(const char* userFolder, NSIO_MNG* mng, NSIO_FLAG flag);
  CDrmMng(const CDrmMng&) = delete;
  CDrmMng& operator=(const CDrmMng&) = delete;
  virtual ~CDrmMng();

  // Empties both lists and takes the module names (a name that does not
  // fit in 259 bytes is not taken), the enabled type and the shared-memory
  // value.
  virtual int Init(const char* richModule, const char* recordModule, WORD enabledType,
                   int sharedMem);
  virtual int AddJapaneseDic(const char* name, const char* title, DWORD use) {
    return AddDic(0, name, title, use);
  }
  virtual int GetJapaneseDicCount() { return GetDicCount(0); }
  virtual int GetJapaneseDic(int index, char* name, DWORD* use) {
    return GetDic(0, index, name, use);
  }
  virtual int AddEnglishDic(const char* name, const char* title, DWORD use) {
    return AddDic(1, name, title, use);
  }
  virtual int GetEnglishDicCount() { return GetDicCount(1); }
  virtual int GetEnglishDic(int index, char* name, DWORD* use) {
    return GetDic(1, index, name, use);
  }
  // Puts the named dictionary (ASCII case ignored) at the position, or an
  // empty entry there when none has the name; 0 for a position outside the
  // list.
  virtual int MoveDic(int list, const char* name, int position);
  // Appends a dictionary with a front of its own; a name already listed
  // (ASCII case ignored) changes nothing. 1, or 0 for a null name or one
  // that does not fit in 259 bytes.
  virtual int AddDic(int list, const char* name, const char* title, DWORD use);
  // Copies the name into a buffer of 260 bytes and gives the use flag; 0
  // for an index outside the list or an empty entry.
  virtual int GetDic(int list, int index, char* name, DWORD* use);
  virtual int GetDicCount(int list);
  // The front of the first entry of that name (ASCII case ignored), or of
  // the entry at the index; null when none.
  virtual CDrmEngine* GetDrmEngine(int list, const char* name);
  virtual CDrmEngine* GetDrmEngine(int list, int index);
  virtual void ClearAllDic();
  virtual void ClearDic(int list);
  virtual void SetSearchTargetAdd(DWORD bits);
  virtual void SetEnglishDicStatus(DWORD bits);
  virtual DWORD GetSearchTargetAdd() { return m_dwSearchTarget; }
  virtual DWORD GetEnglishDicStatus() { return m_dwEnglishStatus; }
  virtual DWORD CheckEnglishDicStatus(DWORD mask) { return mask & m_dwEnglishStatus; }
  virtual void SetEnabledType(WORD type);
  virtual WORD GetEnabledType() { return m_wEnabledType; }

 protected:
  const char* UserFolder() const { return m_UserFolder.empty() ? nullptr : m_UserFolder.c_str(); }
  NSIO_MNG* FileManager() const { return m_pMng; }
  NSIO_FLAG IoFlag() const { return m_Flag; }

 private:
  using List = std::vector<std::unique_ptr<CDrmDicInfo>>;
  List& getVecDic(int list) { return list == 1 ? m_English : m_Japanese; }
  template <typename Fn>
  void ForEachEngine(Fn fn);

  std::string m_RichModule;    // empty: none
  std::string m_RecordModule;  // empty: none
  List m_Japanese;
  List m_English;
  WORD m_wEnabledType = 0;
  int m_nSharedMem = 1;
  DWORD m_dwSearchTarget = 0;
  DWORD m_dwEnglishStatus = 0;
  std::string m_UserFolder;
  NSIO_MNG* m_pMng;
  NSIO_FLAG m_Flag;
};

#endif  // QUIB_REFERENCE_DRM_MNG_H
