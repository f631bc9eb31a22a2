// The lock words of the common block: one for each dialog or tool that an
// application may open through the input method. The dialog sets its word
// while it runs, and the requests that would open it again are refused.
// The words follow the UTF-16 flag in the block's reserved tail.
#ifndef QUIB_SHELL_REQUEST_LOCKS_H
#define QUIB_SHELL_REQUEST_LOCKS_H

#include <cstddef>

#include "platform/core/shared_data.h"

enum RequestLock {
  kLockRegisterWord,  // the word-registration dialog
  kLockDeleteWord,    // word deletion
  kLockDicUtility,    // the dictionary utility
  kLockGuideMode,     // the function-key guide's mode
  kLockClickPalette,  // the click palette (both its requests)
  kLockReconvert,     // reconversion
  kLockHandPalette,   // the handwriting palette
  kLockNavi,          // the navigation window
  kLockCharPalette,   // the character palette
  kLockDatePalette,   // the date palette
  kLockCount
};

constexpr size_t kRequestLockWords = 43916;
static_assert(kRequestLockWords + 4 * kLockCount <= SHARED_COMMONDATA_SIZE, "the lock words fit the common block");

// After the lock words in the same tail: whether the caret tip shows its
// extended form (0/1), one word for every process.
constexpr size_t kCaretTipExtension = kRequestLockWords + 4 * kLockCount;  // 43956
static_assert(kCaretTipExtension + 4 <= SHARED_COMMONDATA_SIZE, "the caret tip's word fits the common block");

inline bool IsRequestLocked(RequestLock lock) {
  return lpShared_Common != nullptr && SharedField<DWORD>(lpShared_Common, kRequestLockWords + 4 * lock) != 0;
}

inline void SetRequestLock(RequestLock lock, bool locked) {
  if (lpShared_Common != nullptr) SetSharedField<DWORD>(lpShared_Common, kRequestLockWords + 4 * lock, locked ? 1 : 0);
}

// The lock that guards a direct engine request, or -1 for a request no
// lock guards.
inline int DirectRequestLock(unsigned request) {
  switch (request) {
    case 1344: return kLockRegisterWord;
    case 1347: return kLockDicUtility;
    case 1365: return kLockGuideMode;
    case 1366: case 1383: return kLockClickPalette;
    case 1376: return kLockReconvert;
    case 1389: return kLockHandPalette;
    case 1395: return kLockNavi;
    case 1396: return kLockCharPalette;
    case 1406: return kLockDatePalette;
    default: return -1;
  }
}

#endif  // QUIB_SHELL_REQUEST_LOCKS_H
