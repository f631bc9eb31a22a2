// CDicProperty: what the dictionary engine knows about its ten dictionary
// sets apart from the open dictionaries: the active and the default set,
// the file names of every set's dictionaries and forward-match
// dictionaries, the mode-dependent dictionaries, each set's learning and
// automatic-registration modes and title, the user names and folders, and
// the notation mode that every word comparison and notation output of the
// engine receives.
//
// The properties can be mirrored in a named block shared by the processes
// of one user and dictionary folder (61,776 bytes, machine byte order, see
// tagDICPROPSHARE). On this platform the block is a private allocation, so
// it only mirrors the object's own values; its mapping handle stays -1,
// which keeps the on-memory switch off.
//
// CDicPath is a small record of one dictionary path.
#ifndef QUIB_DIC_DIC_PROPERTY_H
#define QUIB_DIC_DIC_PROPERTY_H

#include <cstddef>

#include "common/dic_request.h"
#include "common/win_type.h"

// Sets and their parts.
constexpr int kDicAutoAppendKinds = 7;    // automatic-registration sub-kinds 0 to 6
constexpr size_t kDicSetTitleUnits = 66;  // a set's title with its terminator
constexpr size_t kDicModeDependPathSize = 260;
constexpr size_t kUserNameUnits = 260;  // a user name without its terminator
// Room of a share name: the base, two converted user names and a folder
// tail.
constexpr size_t kShareNameSize = 1024;
// The base of the properties' share name and of the temporary stores'.
extern const char kShareBaseDic[];  // "SHARE_DATA_QUIB20_SHARED_DIC"
extern const char kShareBaseReg[];  // "SHARE_DATA_QUIB20_SHARE_REG"; the set index follows

// Automatic-registration modes.
enum : DWORD {
  AUTOAPPEND_OFF = 0,
  AUTOAPPEND_AT_ONCE = 1,
  AUTOAPPEND_TEMPORARY = 2,
  AUTOAPPEND_SECOND_TIME = 3,
};

// The shared block: one record per set and per forward-match set.
struct tagDICPROPSHARESET {
  unsigned char szUserDic[kDicPathBufferSize];
  unsigned char aszSysDic[kDicSetFileCount][kDicPathBufferSize];
  BYTE byReserved;
  DWORD adwDicFlag[kDicSetFileCount];
  // Learning mode, seven automatic-registration modes, AI learning mode,
  // append-caps value, take-in mode.
  DWORD adwMode[11];
  WCHAR wzTitle[kDicSetTitleUnits];
};
struct tagDICPROPSHAREFWD {
  unsigned char szUserDic[kDicPathBufferSize];
  unsigned char aszSysDic[kDicSetFileCount][kDicPathBufferSize];
  BYTE byReserved;
  DWORD adwDicFlag[kDicSetFileCount];
  BYTE abyReserved[176];
};
struct tagDICPROPSHARE {
  DWORD dwShare;
  DWORD dwDefaultDic;
  tagDICPROPSHARESET aSet[kDicSetCount];
  tagDICPROPSHAREFWD aFwd[kDicSetCount];
  DWORD dwOnMemory;
  DWORD dwReserved;
};
static_assert(sizeof(tagDICPROPSHARESET) == 3088 &&
                  offsetof(tagDICPROPSHARESET, adwDicFlag) == 2872 &&
                  offsetof(tagDICPROPSHARESET, adwMode) == 2912 &&
                  offsetof(tagDICPROPSHARESET, wzTitle) == 2956,
              "set record of the shared block");
static_assert(sizeof(tagDICPROPSHAREFWD) == 3088, "forward-match record of the shared block");
static_assert(sizeof(tagDICPROPSHARE) == 61776 && offsetof(tagDICPROPSHARE, aSet) == 8 &&
                  offsetof(tagDICPROPSHARE, aFwd) == 30888 &&
                  offsetof(tagDICPROPSHARE, dwOnMemory) == 61768,
              "shared block of the properties");

class CDicProperty {
 public:
  // Indexes 0, the notation mode's defaults, no names, every set's
  // defaults; nothing shared.
  CDicProperty();
  ~CDicProperty();
  CDicProperty(const CDicProperty&) = delete;
  CDicProperty& operator=(const CDicProperty&) = delete;

  // Starts afresh for a user: indexes, share and on-memory switches and
  // notation mode to their defaults, the user names (a failure there is
  // ignored), the shared block named after the users and the folder, every
  // name cleared and every set's defaults. 1.
  int Init(const WCHAR* userName, const WCHAR* userName2, const unsigned char* folder);
  // The set's modes and title to their defaults, locally and in the block.
  void SetDefaultProperty(DWORD set);

  // --- Names and titles ------------------------------------------------
  // The set index of the record selects the set (0 for one above 9). Get
  // copies out the names (empty for missing ones) and the use flags into
  // the record's buffers (a null buffer is skipped); Set stores them
  // (allocating on first use; an empty or null name empties the stored
  // one) locally and in the block. 0 when an allocation fails.
  int GetDicName(tagDICFILESET* names) const;
  int SetDicName(const tagDICFILESET* names);
  int GetFwdMatchDic(tagDICFILESET* names) const;
  int SetFwdMatchDic(const tagDICFILESET* names);
  // At most 65 units are kept; sets 0 to 9 only.
  void SetDicSetTitle(DWORD set, const WCHAR* title);
  const WCHAR* GetDicSetTitle(DWORD set) const;
  // Ten names (empty ones for those not set; null buffers skipped) and ten
  // masks.
  int GetModeDependDic(unsigned char** names, WORD* masks) const;
  // An empty or null name frees the stored one; 0 when an allocation
  // fails.
  int SetModeDependDic(const unsigned char* const* names, const WORD* masks);

  // Read access to the stored names (empty strings for missing ones).
  const unsigned char* GetUserDicName(DWORD set) const;
  const unsigned char* GetSystemDicName(DWORD set, DWORD j) const;
  int GetDicFlag(DWORD set, DWORD j) const;
  const unsigned char* GetFwdUserDicName(DWORD set) const;
  const unsigned char* GetFwdSystemDicName(DWORD set, DWORD j) const;
  int GetFwdDicFlag(DWORD set, DWORD j) const;
  const unsigned char* GetModeDependName(DWORD j) const;
  WORD GetModeDependMask(DWORD j) const;

  // --- Indexes and modes ---------------------------------------------
  // Each setter writes the old value first when `old` is given; a set
  // above 9 or a value out of range changes nothing (and writes nothing).
  int SetActiveDic(DWORD set, DWORD* old);
  // Both the active and the default index become the set.
  int SetDefaultDic(DWORD set, DWORD* old);
  // Changes the switch only while the block is mapped.
  int SetShareDic(int flag, int* old);
  int SetGakuMode(DWORD set, DWORD value, DWORD* old);  // 0 or 1
  int SetAutoAppendMode(DWORD set, DWORD type, DWORD value,
                        DWORD* old);                      // types 0 to 6, values 0 to 3
  int SetAiGakuMode(DWORD set, DWORD value, DWORD* old);  // 0 to 2
  int SetAppendCaps(DWORD set, DWORD value, DWORD* old);  // any value
  int SetTakeInMode(DWORD set, DWORD value, DWORD* old);  // 0 or 1
  // Takes effect only over a mapped block with a valid handle; otherwise
  // the switch becomes 0.
  int SetOnMemoryDic(int value, int* old);

  DWORD GetActiveDic() const { return m_dwActiveDic; }
  DWORD GetDefaultDic() const { return m_dwDefaultDic; }
  int GetShareDic() const { return static_cast<int>(m_dwShare); }
  int GetOnMemoryDic() const { return static_cast<int>(m_dwOnMemory); }
  // 0 for a set above 9 (or a type above 6).
  DWORD GetGakuMode(DWORD set) const;
  DWORD GetAutoAppendMode(DWORD set, DWORD type) const;
  DWORD GetAiGakuMode(DWORD set) const;
  DWORD GetAppendCaps(DWORD set) const;
  DWORD GetTakeInMode(DWORD set) const;

  // The notation mode.
  const tagHYOKIMODE& GetHyokiMode() const { return m_HyokiMode; }
  tagHYOKIMODE& HyokiMode() { return m_HyokiMode; }

  // --- Users, folders and sharing ------------------------------------
  // Empty strings for unset names; `name` and `name2` need 261 units.
  int GetUserName(WCHAR* name, WCHAR* name2) const;
  // Frees both; copies each non-empty name of at most 260 units. A longer
  // one leaves the rest unset and fails with last error 0.
  int SetUserName(const WCHAR* name, const WCHAR* name2);
  // The base (kShareBaseDic when null), then the user name and the second
  // user name in the multi-byte code (at most 260 bytes each) when not
  // empty. `out` holds kShareNameSize bytes.
  void MakeShareName(unsigned char* out, const char* base) const;
  // The two dictionary folders (261 bytes each, empty at first).
  const unsigned char* GetUserFolder() const { return m_szUserFolder; }
  const unsigned char* GetSystemFolder() const { return m_szSystemFolder; }
  void SetFolders(const unsigned char* systemFolder, const unsigned char* userFolder);

  // Stops sharing: the block is released.
  void DisableSharedMemory();
  // From the block: share switch, default index (into both indexes), every
  // set's modes and title.
  void LoadDicShareInfo();
  // From the block: every set's and forward-match set's names and use
  // flags. 0 when an allocation fails; 1 also without a block.
  int LoadDicFileShareInfo();
  // 1 when any name or use flag differs from the block's.
  int IsDicFileChanged() const;
  // Takes over what the block holds while its share switch is on; 1 when
  // the names changed too (the sets are to be rebuilt), else 0.
  int CheckSharedDic();

  const tagDICPROPSHARE* GetSharedBlock() const { return m_pShare; }

 private:
  // One set's file names, local: heap strings of kDicPathBufferSize
  // bytes, null until first set.
  struct DicNames {
    unsigned char* pszUserDic;
    unsigned char* apszSysDic[kDicSetFileCount];
    DWORD adwDicFlag[kDicSetFileCount];
  };
  struct SetModes {
    DWORD dwGakuMode;
    DWORD adwAutoAppend[kDicAutoAppendKinds];
    DWORD dwAiGakuMode;
    DWORD dwAppendCaps;
    DWORD dwTakeInMode;
    DWORD adwReserved[2];
    WCHAR wzTitle[kDicSetTitleUnits];
  };

  void ResetHyokiMode();
  void ClearNames();
  void FreeNames();
  static int GetNames(const DicNames& names, tagDICFILESET* out);
  static const unsigned char* UserName(const DicNames* names, DWORD set);
  static const unsigned char* SystemName(const DicNames* names, DWORD set, DWORD j);
  static int NameFlag(const DicNames* names, DWORD set, DWORD j);
  static int SetNames(DicNames& names, const tagDICFILESET* in, unsigned char* shareUser,
                      unsigned char (*shareSys)[kDicPathBufferSize], DWORD* shareFlags);
  // Defined where it is used, for the two kinds of shared copy.
  template <typename Share>
  static int SetNamesShared(DicNames& stored, const tagDICFILESET* names, Share* share);
  void StoreModes(DWORD set);
  void FreeUserNames();

  DWORD m_dwActiveDic;
  DWORD m_dwDefaultDic;
  tagHYOKIMODE m_HyokiMode;
  DicNames m_aDicName[kDicSetCount];
  SetModes m_aMode[kDicSetCount];
  DicNames m_aFwdName[kDicSetCount];
  unsigned char* m_apszModeDepend[kDicSetFileCount];
  WORD m_awModeDependMask[kDicSetFileCount];
  DWORD m_dwShare;
  void* m_hShare;  // mapping handle; -1 when none
  tagDICPROPSHARE* m_pShare;
  WCHAR* m_pwzUserName;
  WCHAR* m_pwzUserName2;
  unsigned char m_szUserFolder[kDicPathBufferSize];
  unsigned char m_szSystemFolder[kDicPathBufferSize];
  DWORD m_dwOnMemory;
};

// One dictionary path: a number (-1 when unset) and a text.
class CDicPath {
 public:
  CDicPath() { Init(); }
  void Init();
  void SetFilePath(DWORD number) { m_dwNumber = number; }
  // Keeps at most 260 bytes.
  void SetFilePath(const char* path);
  DWORD GetNumber() const { return m_dwNumber; }
  const char* GetPath() const { return m_szPath; }

 private:
  DWORD m_dwNumber;
  char m_szPath[kDicPathBufferSize];
};

#endif  // QUIB_DIC_DIC_PROPERTY_H
