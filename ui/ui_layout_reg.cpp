/*
 * Loads the layout lists of the current user and of the machine from the registry, tracks which
 * record is active, and writes changes back. Read fills both lists and then points m_pActive at
 * one of their records, so the lists have to exist before the active entry is resolved. To callers
 * the two lists form one index range, user records first. Changes only set flags, and nothing
 * reaches the registry until Write is called.
 */
#include "ui/ui_layout_reg.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/core/user_setup.h"
#include "platform/windows.h"
#include "platform/winreg.h"

const char cszLayoutRegKey[] = "Software\\Morvane\\QUIB\\20.0\\Design";

namespace {

constexpr DWORD kRead = 0x20019, kWrite = 0x2001F;
constexpr DWORD kTextRoom = 256;

HKEY Open(HKEY root, DWORD access) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(root, cszLayoutRegKey, 0, access, &key, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
    return nullptr;
  }
  return key;
}

void Close(HKEY key) { RegCloseKey(key, nullptr, nullptr); }

// The buffer needs kTextRoom + 1 bytes, since the terminator is written behind a full read.
// Callers pass zeroed memory, so a shorter text stored without a terminator still ends properly.
bool QueryText(HKEY key, const char* name, char* out) {
  DWORD type = 0, size = kTextRoom;
  if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(out), &size, nullptr, nullptr) !=
      ERROR_SUCCESS) {
    return false;
  }
  out[kTextRoom] = '\0';
  return true;
}

bool QueryCount(HKEY key, DWORD* count) {
  DWORD type = 0, size = sizeof *count;
  return RegQueryValueExA(key, "Count", nullptr, &type, reinterpret_cast<BYTE*>(count), &size, nullptr, nullptr) ==
         ERROR_SUCCESS;
}

bool SetText(HKEY key, const char* name, const char* text) {
  return RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                       static_cast<DWORD>(std::strlen(text) + 1), nullptr, nullptr) == ERROR_SUCCESS;
}

std::string Numbered(const char* base, DWORD n) { return base + std::to_string(n); }

}  // namespace

CUILayoutReg::~CUILayoutReg() { ClearLayout(); }

const char* CUILayoutReg::DesignFolder() {
  if (!m_pszDesignFolder) {
    // The extra 8 bytes hold "/Design" and its terminator. The folder is looked up once and kept.
    m_pszDesignFolder.reset(new char[kTextRoom + 8]());
    GetMVPath("QUIB20", m_pszDesignFolder.get(), static_cast<int>(kTextRoom));
    std::strcat(m_pszDesignFolder.get(), "/Design");
  }
  return m_pszDesignFolder.get();
}

// A path from the root or with a drive stays; any other one is in the
// design folder.
std::string CUILayoutReg::Absolute(const char* path) {
  // Testing path[0] first keeps an empty path from being read beyond its terminator.
  const bool absolute = path[0] == '/' || (path[0] && path[1] == ':');
  return absolute ? std::string(path) : std::string(DesignFolder()) + "/" + path;
}

bool CUILayoutReg::SamePath(const char* a, const char* b) { return lstrcmpi(Absolute(a).c_str(), Absolute(b).c_str()) == 0; }

bool CUILayoutReg::Read() {
  ReadList(HKEY_CURRENT_USER, m_userLayouts);
  ReadList(HKEY_LOCAL_MACHINE, m_machineLayouts);
  ReadActive();
  return true;
}

bool CUILayoutReg::ReadList(HKEY root, List& list) {
  HKEY key = Open(root, kRead);
  if (!key) return false;
  DWORD count = 0;
  if (QueryCount(key, &count)) {
    for (DWORD n = 0; n < count; ++n) {
      auto record = std::make_unique<tagUILAYOUTINFO>();
      std::memset(record.get(), 0, sizeof *record);
      record->hRoot = root;
      // A number lacking either text is skipped and does not end the list: with Count 3 and no
      // File1, records 0 and 2 are loaded.
      if (!QueryText(key, Numbered("File", n).c_str(), record->szFile) ||
          !QueryText(key, Numbered("Title", n).c_str(), record->szTitle)) {
        continue;
      }
      const std::string absolute = Absolute(record->szFile);
      if (absolute.size() >= sizeof record->szFile) continue;  // would not fit: not a path of ours
      std::memcpy(record->szFile, absolute.c_str(), absolute.size() + 1);
      // Records are held by pointer, so m_pActive stays valid when a list grows.
      list.push_back(std::move(record));
    }
  }
  Close(key);
  return true;
}

bool CUILayoutReg::ReadActive() {
  m_pActive = nullptr;
  HKEY key = Open(HKEY_CURRENT_USER, kRead);
  if (!key) return false;
  char file[kTextRoom + 1] = {};
  if (QueryText(key, "Active", file)) {
    for (const List* list : {&m_userLayouts, &m_machineLayouts}) {
      for (const auto& r : *list) {
        // The first match wins, so a user layout is preferred to a machine layout with the same
        // path.
        if (!m_pActive && SamePath(r->szFile, file)) m_pActive = r.get();
      }
    }
  }
  Close(key);
  return m_pActive != nullptr;
}

int CUILayoutReg::GetLayoutCount() const { return static_cast<int>(m_userLayouts.size() + m_machineLayouts.size()); }

// With 2 user and 3 machine layouts, index 3 is the second machine record.
bool CUILayoutReg::GetLayout(int index, tagUILAYOUTINFO* out) const {
  if (!out || index < 0 || index >= GetLayoutCount()) return false;
  const int users = static_cast<int>(m_userLayouts.size());
  *out = index < users ? *m_userLayouts[static_cast<size_t>(index)] : *m_machineLayouts[static_cast<size_t>(index - users)];
  return true;
}

// The result is an index into the joint range. It is also 0 when no layout is active, and then out
// is not written.
int CUILayoutReg::GetActiveLayout(tagUILAYOUTINFO* out) const {
  if (!m_pActive || !out) return 0;
  *out = *m_pActive;
  for (size_t i = 0; i < m_userLayouts.size(); ++i) {
    if (m_userLayouts[i].get() == m_pActive) return static_cast<int>(i);
  }
  if (m_pActive->hRoot == HKEY_CURRENT_USER) return -1;
  for (size_t i = 0; i < m_machineLayouts.size(); ++i) {
    if (m_machineLayouts[i].get() == m_pActive) return static_cast<int>(m_userLayouts.size() + i);
  }
  return 0;
}

bool CUILayoutReg::SetActiveLayout(int index) {
  if (index >= 0 && index < GetLayoutCount()) {
    const int users = static_cast<int>(m_userLayouts.size());
    tagUILAYOUTINFO* record = index < users ? m_userLayouts[static_cast<size_t>(index)].get()
                                            : m_machineLayouts[static_cast<size_t>(index - users)].get();
    if (record != m_pActive) m_bActiveChanged = 1;
    m_pActive = record;
  }
  // Tells whether some layout is active, not whether the index was accepted; an index out of range
  // leaves the earlier choice in place.
  return m_pActive != nullptr;
}

bool CUILayoutReg::AddLayout(const tagUILAYOUTINFO* info) {
  if (!info) return false;
  List* list = info->hRoot == HKEY_CURRENT_USER ? &m_userLayouts
               : info->hRoot == HKEY_LOCAL_MACHINE ? &m_machineLayouts
                                                   : nullptr;
  if (!list) return false;
  for (const auto& r : *list) {
    // A known path counts as success, but the stored record stays as it was, so a new title for it
    // is not taken over.
    if (SamePath(r->szFile, info->szFile)) return true;
  }
  list->push_back(std::make_unique<tagUILAYOUTINFO>(*info));
  m_bListsChanged = 1;
  return true;
}

void CUILayoutReg::ClearLayout() {
  m_userLayouts.clear();
  m_machineLayouts.clear();
  // The pointer refers to a record just deleted, so it has to be dropped together with the lists.
  m_pActive = nullptr;
  m_bListsChanged = m_bActiveChanged = 1;
}

bool CUILayoutReg::WriteList(HKEY root, const List& list) {
  HKEY key = Open(root, kWrite);
  if (!key) return false;
  DWORD old = 0;
  if (QueryCount(key, &old) && old) {
    // Count goes first and is written back last, so a run that stops halfway leaves no count that
    // promises missing entries.
    RegDeleteValue(key, "Count", nullptr, nullptr);
    for (DWORD n = 0; n < old; ++n) {
      RegDeleteValue(key, Numbered("File", n).c_str(), nullptr, nullptr);
      RegDeleteValue(key, Numbered("Title", n).c_str(), nullptr, nullptr);
    }
  }
  // Numbers stay without gaps: if the second of three records fails, the third takes number 1 and
  // Count becomes 2.
  DWORD written = 0;
  for (const auto& r : list) {
    // A record that cannot be written is left out and not counted.
    if (SetText(key, Numbered("File", written).c_str(), r->szFile) &&
        SetText(key, Numbered("Title", written).c_str(), r->szTitle)) {
      ++written;
    }
  }
  const bool ok = RegSetValueEx(key, "Count", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&written), sizeof written,
                                nullptr, nullptr) == ERROR_SUCCESS;
  Close(key);
  return ok;
}

bool CUILayoutReg::WriteActive() {
  if (!m_pActive) return false;
  HKEY key = Open(HKEY_CURRENT_USER, kWrite);
  if (!key) return false;
  // The choice is stored under the current user even when the layout comes from the machine list.
  const bool ok = SetText(key, "Active", m_pActive->szFile);
  Close(key);
  return ok;
}

bool CUILayoutReg::Write() {
  bool ok = true;
  if (m_bListsChanged) {
    // Both lists are written before the results are combined, so a failure for the user does not
    // hold back the machine list. If either fails the flag stays set, and the next Write repeats
    // both.
    const bool user = WriteList(HKEY_CURRENT_USER, m_userLayouts);
    const bool machine = WriteList(HKEY_LOCAL_MACHINE, m_machineLayouts);
    if (user && machine) {
      m_bListsChanged = 0;
    } else {
      ok = false;
    }
  }
  if (m_bActiveChanged) {
    if (WriteActive()) {
      m_bActiveChanged = 0;
    } else {
      ok = false;
    }
  }
  return ok;
}
