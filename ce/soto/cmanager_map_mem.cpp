// CManager: the session data block. It is opened first when a session is
// built and filled from the library's built-in blocks; the key tables that
// derive from the assignment rows are rebuilt whenever the rows change.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "ce/roma_kana.h"
#include "ce/soto/cmanager.h"
#include "platform/core/mv_sjis.h"
#include "platform/mv_resource.h"
#include "platform/windows.h"

namespace {

// Names of the shared form of the block; the session's name (and the
// suffix, for the mapping) follow them.
constexpr char kSharedMutexName[] = "MvMtx_QUIB20CE_SHARED_DATA";
constexpr char kSharedMappingName[] = "MvMmf_QUIB20CE_SHARED_DATA";
// A longer session name is not used in the names.
constexpr size_t kSharedNameMax = 47;

// The function numbers whose keys are turned for vertical writing, and the
// rules that turn them (old key, new key, compared on the low 9 bits).
constexpr WORD VerticalFKeyCnvTbl[] = {2, 3, 4,   5,   52, 53, 54,  55,  56,    57,
                                       8, 9, 123, 124, 10, 27, 198, 199, 0xFFFF};
struct VerticalRule {
  WORD from;
  WORD to;
};
constexpr VerticalRule VerticalConvRule[] = {
    {QUIBCE_KEY_UP, QUIBCE_KEY_RIGHT},
    {QUIBCE_KEY_LEFT, QUIBCE_KEY_UP},
    {QUIBCE_KEY_RIGHT, QUIBCE_KEY_DOWN},
    {QUIBCE_KEY_DOWN, QUIBCE_KEY_LEFT},
    {0xFFFF, 0xFFFF},
};
constexpr WORD kKeyLow9 = 0x01FF;

// The state bit of each mode-state number 0 to 12, in the numbering of the
// guide line: off, kanji input, reading input, converted, clause focus,
// candidate list, clause edit, half-width input, symbol table, code input,
// its second stage, symbol table from a reading, word deletion.
constexpr DWORD kModeStateBit[SESSION_MODE_STATES] = {
    0x100000, 0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x4000, 0x8000, 0x10000, 0x20000, 0x40000, 0x200000,
};
// F1 to F15 are the keys 0x121 onwards; the four rows of each entry add no
// modifier, shift, control, control and shift.
constexpr WORD kFKeyFirst = QUIBCE_KEY_F_BASE + 1;
constexpr WORD kFKeyModifiers[4] = {0, QUIBCE_KEY_SHIFT, QUIBCE_KEY_CTRL,
                                    QUIBCE_KEY_CTRL | QUIBCE_KEY_SHIFT};

// The built-in blocks of the session data block: (group, item).
constexpr char kGroupIndex[] = "mapFKEYINDEX";
constexpr char kGroupAssign[] = "mapFKEYASSIGNDATA";
constexpr char kGroupState[] = "mapFKEYSTATETABLE";

// Copies a built-in block to `dst`: `size` bytes, or the size the block
// reports when `size` is 0 (refused when that is more than `room`).
bool CopyBlob(const char* group, const char* item, void* dst, DWORD size, DWORD room) {
  void* found = QbFindResource(nullptr, group, item);
  if (found == nullptr) return false;
  void* loaded = QbLoadResource(nullptr, found);
  void* locked = loaded != nullptr ? QbLockResource(loaded) : nullptr;
  if (size == 0) size = QbSizeofResource(nullptr, found);
  bool ok = locked != nullptr && size <= room;
  if (ok) std::memcpy(dst, locked, size);
  if (locked != nullptr) QbUnlockResource(loaded);
  if (loaded != nullptr) QbFreeResource(loaded);
  return ok;
}

const char* KeyTopItem(unsigned short keyboardType) {
  switch (keyboardType) {
    case 0:
      return "KEYTOP101DAT";
    case 1:
    case 13:
      return "KEYTOPAXDAT";
    case 14:
    case 15:
      return "KEYTOPJ3100DAT";
    case 3329:
    case 3332:
      return "KEYTOP98DAT";
    default:
      return nullptr;
  }
}

const char* KeyTopGroup(const char* item) {
  if (std::strcmp(item, "KEYTOP101DAT") == 0) return "mapKT101";
  if (std::strcmp(item, "KEYTOPAXDAT") == 0) return "mapKTAX";
  if (std::strcmp(item, "KEYTOPJ3100DAT") == 0) return "mapKTJ3100";
  return "mapKT98";
}

bool IsVerticalFno(WORD fno) {
  for (WORD n : VerticalFKeyCnvTbl) {
    if (n == 0xFFFF) return false;
    if (n == fno) return true;
  }
  return false;
}

// The session's name for the shared form, in Shift-JIS: empty without a
// name or for one longer than the names allow.
std::string SharedName(const WCHAR* name) {
  if (!QuibOpGiven(name)) return std::string();
  size_t n = 0;
  while (n <= kSharedNameMax && name[n] != 0) ++n;
  if (n > kSharedNameMax) return std::string();
  unsigned char sjis[2 * kSharedNameMax + 1] = {};
  DWORD bytes = UCS2toSJIS(name, static_cast<DWORD>(n), sjis, sizeof sjis - 1);
  return std::string(reinterpret_cast<char*>(sjis), bytes);
}

}  // namespace

int CManager::OpenMapMem(const WCHAR* name, const char* suffix, int shared) {
  m_dwMapShared = 0;
  if (shared != 0) {
    const std::string session = SharedName(name);
    const std::string mutexName = kSharedMutexName + session;
    std::string mappingName = kSharedMappingName + session;
    if (QuibOpGiven(suffix)) mappingName += suffix;
    HANDLE mutex = CreateMutex(nullptr, FALSE, mutexName.c_str());
    if (mutex != nullptr) WaitForSingleObject(mutex, INFINITE);
    const int mapped = OpenMapMemSub(mappingName.c_str());
    if (mutex != nullptr) {
      ReleaseMutex(mutex);
      CloseHandle(mutex);
    }
    if (mapped) {
      ++m_pMapData->wShareCount;
      return 1;
    }
  }
  m_dwMapShared = 0;
  m_pMapData = new (std::nothrow) SESSION_DATA_BLOCK();
  if (m_pMapData == nullptr) return 0;
  return OpenMapMemInit();
}

int CManager::OpenMapMemSub(const char* mappingName) {
  HANDLE mapping = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                     SESSION_DATA_SIZE, mappingName);
  if (mapping == nullptr) return 0;
  void* view = MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, SESSION_DATA_SIZE);
  if (view == nullptr) {
    CloseHandle(mapping);
    return 0;
  }
  m_hMapMem = mapping;
  m_pMapData = static_cast<SESSION_DATA_BLOCK*>(view);
  m_dwMapShared = 1;
  return OpenMapMemInit();
}

int CManager::OpenMapMemInit() {
  SESSION_DATA_BLOCK* b = m_pMapData;
  if (b == nullptr) return 0;
  b->wShareCount = 0;
  b->RomaKana.dwNumber = 0;
  b->RomaKana.dwFlags = kRKFlagCaseless;

  bool ok =
      CopyBlob(kGroupIndex, "FKEYASSIGNINDEX", b->FKeyIndex, sizeof b->FKeyIndex,
               sizeof b->FKeyIndex) &&
      CopyBlob(kGroupAssign, "FKEYASSIGNDATA", b->FKeyAssign, 0, sizeof b->FKeyAssign) &&
      CopyBlob(kGroupAssign, "VFKEYASSIGNDATA", b->VKeyAssignData, 0, sizeof b->VKeyAssignData) &&
      CopyBlob(kGroupState, "FKEYSTATETABLE", b->FKeyState, sizeof b->FKeyState,
               sizeof b->FKeyState);
  if (ok) {
    SetVerticalKeyAssign();
    SetFunctionKeyInfo();
    ok = CopyBlob("mapTUDURI", "TUDURI", b->Tuduri, sizeof b->Tuduri, sizeof b->Tuduri) &&
         CopyBlob("mapKTCMN", "KEYTOPCMNDAT", b->KeyTopCommon, sizeof b->KeyTopCommon,
                  sizeof b->KeyTopCommon) &&
         CopyBlob("mapKT106", "KEYTOP106DAT", b->KeyTopBoard, sizeof b->KeyTopBoard,
                  sizeof b->KeyTopBoard);
  }
  if (!ok) {
    CloseMapMem();
    return 0;
  }
  b->dwRomaTypeM = 0;
  b->dwCorrectValid = 0;
  return 1;
}

void CManager::CloseMapMem() {
  if (m_pMapData == nullptr) return;
  if (m_dwMapShared) {
    UnmapViewOfFile(m_pMapData);
    CloseHandle(m_hMapMem);
    m_hMapMem = nullptr;
  } else {
    delete m_pMapData;
  }
  m_pMapData = nullptr;
}

void CManager::SetVerticalKeyAssign() {
  SESSION_DATA_BLOCK* b = m_pMapData;
  if (b == nullptr) return;
  std::memcpy(b->VFKeyAssign, b->FKeyAssign, sizeof b->VFKeyAssign);
  const int rows = std::min<int>(FKeyAssignCount(b), FKEY_ASSIGN_MAX);
  for (int r = 0; r < rows; ++r) {
    if (!IsVerticalFno(b->FKeyAssign[r].wFno)) continue;
    for (WORD& key : b->VFKeyAssign[r].wKey) {
      for (const VerticalRule& rule : VerticalConvRule) {
        if (rule.from == 0xFFFF) break;
        if ((key & kKeyLow9) == rule.from) {
          key = static_cast<WORD>((key & ~kKeyLow9) | rule.to);
          break;
        }
      }
    }
  }
}

void CManager::SetFunctionKeyInfo() {
  SESSION_DATA_BLOCK* b = m_pMapData;
  if (b == nullptr) return;
  WORD keys[SESSION_FKEY_INFO];
  for (int m = 0; m < 4; ++m) {
    for (int j = 0; j < SESSION_FKEYS; ++j) {
      keys[m * SESSION_FKEYS + j] = static_cast<WORD>(kFKeyFirst + j + kFKeyModifiers[m]);
    }
  }
  FillFkeyNumbers(kModeStateBit, SESSION_MODE_STATES, keys, SESSION_FKEY_INFO, &b->FKeyInfo[0][0]);
}

void CManager::OpenHardAdjust(unsigned short keyboardType) {
  if (keyboardType != QUIBOP_WORD_NONE) m_keyboardType = keyboardType;
  const char* item = KeyTopItem(keyboardType);
  if (item == nullptr || m_pMapData == nullptr) return;
  CopyBlob(KeyTopGroup(item), item, m_pMapData->KeyTopBoard, sizeof m_pMapData->KeyTopBoard,
           sizeof m_pMapData->KeyTopBoard);
}

void CManager::setQUIBCstmdata(QUIBCEPACKET* packet, unsigned short argument) {
  constexpr unsigned short kGet = 0x8000;
  SESSION_DATA_BLOCK* b = m_pMapData;
  WORD& answer = packet->wArg[0];
  const WORD selector = packet->wArg[1];
  if (b == nullptr) {
    answer = 0xFFFF;
    return;
  }
  if (selector == 0) {
    const size_t entries = std::min<size_t>(packet->wArg[2], FKEY_INDEX_COUNT);
    const size_t rows = std::min<size_t>(packet->wArg[3], FKEY_ASSIGN_MAX);
    void* index = packet->pArg[0];
    void* data = packet->pArg[1];
    if (argument == kGet) {
      if (index != nullptr) std::memcpy(index, b->FKeyIndex, entries * sizeof(FKEYINDEX));
      if (data != nullptr) std::memcpy(data, b->FKeyAssign, rows * sizeof(FKEYASSIGNDATA));
    } else {
      if (index != nullptr) std::memcpy(b->FKeyIndex, index, entries * sizeof(FKEYINDEX));
      if (data != nullptr) std::memcpy(b->FKeyAssign, data, rows * sizeof(FKEYASSIGNDATA));
      SetVerticalKeyAssign();
      SetFunctionKeyInfo();
    }
    return;
  }
  if (selector != 2 || m_pRomaKana == nullptr) {
    answer = 0xFFFF;
    return;
  }
  tag_RomaKanaInfo& rules = b->RomaKana;
  DWORD* count = static_cast<DWORD*>(packet->pArg[0]);
  DWORD* flags = static_cast<DWORD*>(packet->pArg[1]);
  if (argument != kGet) {
    m_pRomaKana->EraseAll();
    int ok =
        count != nullptr && flags != nullptr && packet->pArg[2] != nullptr &&
        packet->pArg[3] != nullptr && packet->pArg[4] != nullptr &&
        m_pRomaKana->AddStructFormat(*count, *flags, static_cast<const DWORD*>(packet->pArg[2]),
                                     static_cast<const tag_RomaKanaRule*>(packet->pArg[3]),
                                     static_cast<const WCHAR*>(packet->pArg[4]));
    answer = ok ? static_cast<WORD>(m_pRomaKana->GetNumber()) : 0xFFFF;
    m_pRomaKana->AddOldKutouten(b->byKutoKind);
    return;
  }
  const DWORD n = std::min<DWORD>(rules.dwNumber, kRKMaxRules);
  if (packet->wArg[3] > 95 && packet->pArg[2] != nullptr) {
    std::memcpy(packet->pArg[2], rules.dwIndex, sizeof rules.dwIndex);
  }
  if (n != 0 && packet->wArg[4] >= n && packet->pArg[3] != nullptr) {
    std::memcpy(packet->pArg[3], rules.Rule, n * sizeof(tag_RomaKanaRule));
  }
  DWORD units = 0;
  for (DWORD i = 0; i < n; ++i) {
    const tag_RomaKanaRule& r = rules.Rule[i];
    units = std::max<DWORD>(units, DWORD{r.wOffset} + r.byRomaLen + r.byKanaLen);
  }
  units = std::min<DWORD>(units, kRKPoolUnits);
  if (packet->wArg[5] >= units && count != nullptr && flags != nullptr) {
    if (packet->pArg[4] != nullptr)
      std::memcpy(packet->pArg[4], rules.wcText, units * sizeof(WCHAR));
    *count = rules.dwNumber;
    *flags = rules.dwFlags;
    answer = static_cast<WORD>(n);
  } else {
    answer = 0xFFFF;
  }
}
