/*
 * Answers questions about the system version, the keyboard, the default input layout and optional
 * components from the shared blocks, the keyboard calls and the registry. The version tests decode
 * the kind and version words of the common block afresh on each call. The component queries open
 * their key read-only, close it before they answer, and answer 0 when it does not open.
 * SetDefaultIME is the one that writes: it reads the numbered preload list, reorders it through
 * PreloadWithFirst and stores it back under the same numbers.
 */
#include "platform/core/system_query.h"

#include <cstdio>
#include <cstring>

#include "platform/core/shared_data.h"
#include "platform/core/user_setup.h"
#include "platform/prof_registry.h"
#include "platform/windows.h"

int g_bPaletteShow = 0;

namespace {

const char kPreloadKey[] = "keyboard layout\\preload";
const char kProofKey[] = "Software\\Morvane\\MVProof\\ActiveVersion";
const char kProofFolderKey[] = "Software\\Morvane\\MVProof\\SETUP\\Folder";
constexpr int kMaxPreload = 100;
constexpr UINT kSetDefaultInputLang = 90;

// Process-wide answers: the synchronisation option once asked, and the
// palette's sending state. Set on the user-interface thread only.
int g_nQuibSync = 0;
int g_bSendingChar = 0;

DWORD Kind() { return lpShared_Common ? lpShared_Common->dwOsKind : 0; }
DWORD Version() { return lpShared_Common ? lpShared_Common->dwOsVersion : 0; }
// The word is unsigned, so its sign is tested as bit 31; a comparison with zero would never hold.
bool KindNegative() { return (Kind() & 0x80000000u) != 0; }

}  // namespace

int IsPaletteShow() {
  if (!lpShared) return 0;
  if (lpShared->nPaletteShow == -1) return g_bPaletteShow ? 1 : 0;
  return lpShared->nPaletteShow ? 1 : 0;
}

int IsRunOnNT351() { return (Kind() & 0x10000u) != 0; }
int IsRunOnNT0() { return KindNegative(); }
int IsRunOnNT4() { return (Kind() & 0x20000u) != 0; }
int IsRunOn2K() { return IsRunOnNT4() && Version() == 0x500; }
int IsRunOn2KorLater() { return KindNegative() && Version() >= 0x500; }
int IsRunOnVer2KorLater() { return Version() >= 0x500; }
// The version is major * 256 + minor: 0x40A is 4.10 and 0x501 is 5.1, so a plain comparison orders
// versions correctly.
int IsRunOnVer98orLater() { return Version() >= 0x40A; }
int IsRunOnXPorLater() { return Version() >= 0x501; }
int IsRunOnVista() { return Version() == 0x600; }
int IsRunOnVistaorLater() { return 1; }

bool IsKnownKeyboardType(int type) {
  switch (type) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 13:
    case 14:
    case 15:
    case 0x500:
    case 0x501:
    case 0xD01:
    case 0xD04:
    case 0xD05:
    case 0xD07:
      return true;
    default:
      return false;
  }
}

int GetJapaneseKeyboardType() {
  if (GetKeyboardType(0) != 7) return -1;
  const int subtype = GetKeyboardType(1);
  if (IsKnownKeyboardType(subtype)) return subtype;
  // The shift binds tighter than the mask, so this is the second byte: an unlisted 0xD02 gives
  // 0x0D and answers -2, an unlisted 0x602 gives 6 and answers -1.
  return (subtype >> 8 & 0xFF) == 0x0D ? -2 : -1;
}

std::vector<DWORD> PreloadWithFirst(const std::vector<DWORD>& list, DWORD layout) {
  std::vector<DWORD> out{layout};
  for (DWORD entry : list) {
    // Every later copy of the layout is dropped, other duplicates stay: {A, B, C} with B becomes
    // {B, A, C}. A full list of 100 that lacks the layout loses its last entry.
    if (entry != layout && out.size() < static_cast<size_t>(kMaxPreload)) out.push_back(entry);
  }
  return out;
}

int SetDefaultIME(HKL layout) {
  if (!SystemParametersInfo(kSetDefaultInputLang, 0, &layout, 2)) return 0;
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kPreloadKey, 0, KEY_ALL_ACCESS, &key, nullptr, nullptr,
                    nullptr) != ERROR_SUCCESS) {
    return 0;
  }
  std::vector<DWORD> list;
  // The entries are values named "1", "2" and so on; the first name that is missing ends the list.
  for (int i = 1; i <= kMaxPreload; ++i) {
    char name[8];
    char value[16] = {};
    std::snprintf(name, sizeof name, "%d", i);
    DWORD type = 0;
    // One byte is held back from the read, so the zeroed buffer still ends in a NUL when sscanf
    // parses it.
    DWORD size = sizeof value - 1;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size, nullptr,
                         nullptr) != ERROR_SUCCESS) {
      break;
    }
    unsigned long number = 0;
    std::sscanf(value, "%08lX", &number);
    list.push_back(static_cast<DWORD>(number));
  }
  const std::vector<DWORD> written =
      PreloadWithFirst(list, static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(layout)));
  for (size_t i = 0; i < written.size(); ++i) {
    char name[8];
    // Eight hexadecimal digits and the terminator: layout 0x411 is stored as "00000411", and the
    // terminator is counted in the size written.
    char value[9];
    std::snprintf(name, sizeof name, "%d", static_cast<int>(i + 1));
    std::snprintf(value, sizeof value, "%08lX", static_cast<unsigned long>(written[i]));
    RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), sizeof value, nullptr,
                  nullptr);
  }
  // The name after the last entry is deleted so that a reader counting upwards stops there. It
  // matters when duplicates were dropped: {A, B, B} with B is written as {B, A}, and the old "3"
  // must go.
  char after[8];
  std::snprintf(after, sizeof after, "%d", static_cast<int>(written.size() + 1));
  RegDeleteValue(key, after, nullptr, nullptr);
  RegCloseKey(key, nullptr, nullptr);
  return 1;
}

int GetQuibHomePageAddress(char* out, int size, const char* name) {
  return GetMVCommon("HomePageURL", name ? name : "Quib", out, size);
}

int IsQUIBSyncEnalbed() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kQuibProductKey, 0, KEY_READ, &key, nullptr, nullptr,
                    nullptr) != ERROR_SUCCESS) {
    return 0;
  }
  DWORD value = 0;
  DWORD type = 0;
  DWORD size = sizeof value;
  const bool on = RegQueryValueExA(key, "QuibSync", nullptr, &type, reinterpret_cast<BYTE*>(&value),
                                   &size, nullptr, nullptr) == ERROR_SUCCESS &&
                  type == REG_DWORD && value == 1;
  RegCloseKey(key, nullptr, nullptr);
  return on ? 1 : 0;
}

int CheckQuibSyncEnabled() {
  // Only a non-zero answer is kept. While the option is off, each call asks the registry again, so
  // switching it on is noticed but switching it off later is not.
  if (!g_nQuibSync) g_nQuibSync = IsQUIBSyncEnalbed();
  return g_nQuibSync;
}

int IsSendingChar() { return g_bSendingChar ? 1 : 0; }
void SetSendingChar(int sending) { g_bSendingChar = sending; }

int GetExtensionSetupInfoFromRegistry() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Morvane\\QUIB\\20.0\\Extension", 0, KEY_READ, &key, nullptr,
                    nullptr, nullptr) != ERROR_SUCCESS) {
    return 0;
  }
  DWORD value = 0, type = 0, size = sizeof value;
  const bool set = RegQueryValueExA(key, "VoiceInput", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size,
                                    nullptr, nullptr) == ERROR_SUCCESS &&
                   type == REG_DWORD && size == sizeof value && value != 0;
  RegCloseKey(key, nullptr, nullptr);
  return set ? 2 : 0;
}

int GetMVProofSetupInfoFromRegistry() {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kProofKey, 0, KEY_READ, &key, nullptr, nullptr, nullptr) !=
      ERROR_SUCCESS) {
    return 0;
  }
  // The key's existence is the whole answer; no value is read from it.
  RegCloseKey(key, nullptr, nullptr);
  return 1;
}

int GetMVProofPath(const char* name, char* out, int size) {
  if (!name || !out || size <= 0) return 0;
  out[0] = 0;
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kProofFolderKey, 0, KEY_READ, &key, nullptr, nullptr,
                    nullptr) != ERROR_SUCCESS) {
    return 0;
  }
  DWORD type = 0;
  // Room for a terminator is kept back, because a registry string may be stored without one.
  DWORD bytes = static_cast<DWORD>(size) - 1;
  const bool read = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(out),
                                     &bytes, nullptr, nullptr) == ERROR_SUCCESS &&
                    type == REG_SZ;
  RegCloseKey(key, nullptr, nullptr);
  if (!read) {
    // A value of another type may already have been copied into the buffer, so it is emptied
    // before the failure is reported.
    out[0] = 0;
    return 0;
  }
  out[bytes < static_cast<DWORD>(size) ? bytes : static_cast<DWORD>(size) - 1] = 0;
  return static_cast<int>(std::strlen(out));
}
