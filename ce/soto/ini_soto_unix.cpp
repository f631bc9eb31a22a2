// The desktop and its history functions (exports).
#include "ce/soto/ini_soto_unix.h"

#include <cstring>
#include <new>
#include <vector>

#include "ce/history_words.h"
#include "common/ce_decdata.h"
#include "common/quibce_packet.h"
#include "platform/core/decision_stock.h"
#include "platform/core/history_file.h"
#include "platform/quib_export.h"

namespace {

// Builds, serves and tears down a desktop, which owns the shared settings, two history blocks and
// a store over each block. OpenDesktop loads the blocks from the folder before making the stores,
// and CloseDesktop saves before releasing. In between, the Store functions pass packets to one of
// the two stores and mark the history as changed. Release deletes the stores before pCommon,
// because they work on blocks inside it, and it also accepts a desktop that was only partly built.
void ReleaseDesktop(DesktopData* desktop) {
  if (desktop->pHistory != nullptr) {
    delete desktop->pHistory->pHistory;
    delete desktop->pHistory->pGakuHistory;
  }
  if (desktop->pFolder != nullptr) delete[] desktop->pFolder->pFolder;
  delete desktop->pCommon;
  delete desktop->pShared;
  delete desktop->pHistory;
  delete desktop->pFolder;
  delete desktop;
}

// A store over a history block, kept only when it takes the block.
CDecisionStock* MakeStore(tag_DecData* block) {
  auto* store = new (std::nothrow) CDecisionStock();
  // Only an answer of exactly 1 counts as taken. A refused block gives null, and the desktop then
  // works without that store.
  if (store != nullptr && store->Init(block) != 1) {
    delete store;
    store = nullptr;
  }
  return store;
}

// The store of a desktop while recording is on: null when the desktop, its
// blocks or the store are missing, or the history-save mode is 0.
CDecisionStock* RecordingStore(DesktopData* desktop, bool learning) {
  // Callers write to pCommon without testing it again, so that check must stay here. The save mode
  // is read on every call, so a change takes effect with the next record.
  if (desktop == nullptr || desktop->pShared == nullptr || desktop->pCommon == nullptr ||
      desktop->pShared->dwHistorySaveMode == HISTORY_SAVE_NONE || desktop->pHistory == nullptr) {
    return nullptr;
  }
  return learning ? desktop->pHistory->pGakuHistory : desktop->pHistory->pHistory;
}

// Ignores the save mode, so existing history can still be read while recording is off.
tag_DecData* Replica(DesktopData* desktop, bool learning) {
  if (desktop == nullptr || desktop->pHistory == nullptr) return nullptr;
  CDecisionStock* store = learning ? desktop->pHistory->pGakuHistory : desktop->pHistory->pHistory;
  return store != nullptr ? store->BearReplica() : nullptr;
}

}  // namespace

QUIB_EXPORT DesktopData* OpenDesktop(const char* folder, NSIO_MNG* io, int mode) {
  try {
    auto* desktop = new (std::nothrow) DesktopData();
    if (desktop == nullptr) return nullptr;
    // An allocation that fails must leave null instead of throwing, since ReleaseDesktop then
    // frees whichever parts do exist.
    desktop->pCommon = new (std::nothrow) tag_Shared_CommonData();
    desktop->pShared = new (std::nothrow) tag_SharedData();
    desktop->pHistory = new (std::nothrow) DesktopHistory();
    desktop->pFolder = new (std::nothrow) DesktopFolder();
    if (desktop->pCommon == nullptr || desktop->pShared == nullptr ||
        desktop->pHistory == nullptr || desktop->pFolder == nullptr) {
      ReleaseDesktop(desktop);
      return nullptr;
    }
    if (folder != nullptr) {
      // Counts the terminator: a folder of "ab" gives 3 bytes. The desktop keeps its own copy
      // because CloseDesktop needs the path long after the caller's string may be gone.
      const size_t n = std::strlen(folder) + 1;
      desktop->pFolder->pFolder = new char[n];
      std::memcpy(desktop->pFolder->pFolder, folder, n);
    }
    tag_Shared_CommonData* common = desktop->pCommon;
    // Both blocks are reset before loading, so a desktop opened without a folder still gives its
    // stores initialised blocks.
    ResetDecData(&common->History);
    ResetDecData(&common->GakuHistory);
    desktop->pFolder->pMng = io;
    desktop->pShared->dwHistorySaveMode = static_cast<DWORD>(mode);
    if (folder != nullptr) {
      LoadHistoryWords(common, desktop->pShared, desktop->pFolder->pFolder, io);
      LoadCorrectHistory(common, desktop->pFolder->pFolder, io);
    }
    // The stores come last so that Init sees the loaded words, not blank blocks. A null store
    // doesn't fail the opening.
    desktop->pHistory->pHistory = MakeStore(&common->History);
    desktop->pHistory->pGakuHistory = MakeStore(&common->GakuHistory);
    return desktop;
  } catch (...) {
    return nullptr;
  }
}

QUIB_EXPORT int CloseDesktop(DesktopData* desktop) {
  if (desktop == nullptr) return 0;
  try {
    const DesktopFolder* folder = desktop->pFolder;
    // A desktop opened without a folder has nowhere to save to, so its history is dropped on
    // closing.
    if (folder != nullptr && folder->pFolder != nullptr) {
      SaveHistoryWords(desktop->pCommon, desktop->pShared, folder->pFolder, folder->pMng);
      SaveCorrectHistory(desktop->pCommon, folder->pFolder, folder->pMng);
    }
  } catch (...) {
  }
  // Stands outside the try block so that the memory is released even when saving throws. The
  // result is 1 in that case too.
  ReleaseDesktop(desktop);
  return 1;
}

QUIB_EXPORT tag_DecData* GetHistory(DesktopData* desktop) {
  try {
    // Null can mean a missing desktop, a missing store or a throw; the caller can't tell which.
    return Replica(desktop, false);
  } catch (...) {
    return nullptr;
  }
}

QUIB_EXPORT tag_DecData* GetGakuHistory(DesktopData* desktop) {
  try {
    return Replica(desktop, true);
  } catch (...) {
    return nullptr;
  }
}

QUIB_EXPORT void StoreHistory(DesktopData* desktop, void* context, _tagQUIBCEPACKET* packet) {
  try {
    CDecisionStock* store = RecordingStore(desktop, false);
    // The changed flag is set only when the store reports that it took the packet.
    if (store != nullptr && store->StoreHistory(context, packet)) {
      desktop->pCommon->bHistoryChanged = 1;
    }
  } catch (...) {
  }
}

QUIB_EXPORT void StoreHistoryWithoutYomi(DesktopData* desktop, void* context, const WCHAR* text,
                                         int length) {
  try {
    CDecisionStock* store = RecordingStore(desktop, false);
    // The length test must come before the cast: -1 would turn into a huge unsigned count.
    if (store != nullptr && text != nullptr && length > 0 &&
        store->StoreHistoryNoYomi(context, text, static_cast<unsigned long>(length))) {
      desktop->pCommon->bHistoryChanged = 1;
    }
  } catch (...) {
  }
}

QUIB_EXPORT void StoreGakuHistory(DesktopData* desktop, void* context, _tagQUIBCEPACKET* packet) {
  try {
    CDecisionStock* store = RecordingStore(desktop, true);
    if (store == nullptr) return;
    store->StoreHistory(context, packet);
    desktop->pCommon->bHistoryChanged = 1;
  } catch (...) {
  }
}

QUIB_EXPORT void StoreAutoHistory(DesktopData* desktop, void* context, _tagQUIBCEPACKET* packet) {
  try {
    if (packet == nullptr || packet->pExtra == nullptr || packet->pExtra->pAutoHistory == nullptr) return;
    CDecisionStock* store = RecordingStore(desktop, true);
    // A refused packet returns here, leaving the flag and the store's context alone. After a
    // successful one, ResetGakuHistory tells the same store that its context has changed.
    if (store == nullptr || store->StoreAutoHistory(context, packet) == 0) return;
    desktop->pCommon->bHistoryChanged = 1;
    ResetGakuHistory(desktop);
  } catch (...) {
  }
}

QUIB_EXPORT void ResetGakuHistory(DesktopData* desktop) {
  try {
    // With the save mode at 0 this gives null, so the context isn't reset while recording is off.
    CDecisionStock* store = RecordingStore(desktop, true);
    if (store != nullptr) store->ContextChanged();
  } catch (...) {
  }
}

QUIB_EXPORT void ClearHistory(DesktopData* desktop) {
  if (desktop == nullptr || desktop->pCommon == nullptr || desktop->pShared == nullptr) return;
  try {
    // Works on the blocks directly instead of through RecordingStore, so clearing is possible in
    // any save mode and without stores.
    FlushHistoryWords(desktop->pCommon, desktop->pShared);
  } catch (...) {
  }
}

QUIB_EXPORT int SetHistorySaveMode(DesktopData* desktop, int mode) {
  if (desktop == nullptr || desktop->pShared == nullptr) return 0;
  // The stores stay in place when the mode becomes 0, so recording can resume once a nonzero mode
  // is set.
  desktop->pShared->dwHistorySaveMode = static_cast<DWORD>(mode);
  return 1;
}
