// The desktop: one per user folder, shared by the sessions made on it.
//
// It owns the two shared blocks (the per-profile block and the block common
// to all profiles, which also holds the common engine settings and the
// correction history of its sessions), the two committed-string stores and
// the user folder. The histories are read from the user folder when the
// desktop opens and written back when it closes; nothing in between touches
// the disk.
//
// The committed-string history holds what the user typed. It is recorded
// only while the history-save mode is non-zero (a host sets 0 for password
// and other secure input), kept on disk only in the modes that save it, and
// written to files of the user's own (mode 0600) whose masking keeps the
// text from being read at a glance but protects nothing. ClearHistory
// empties both stores and the deleted-word list of the abbreviation
// candidates; the next close writes the emptied history over the old one.
#ifndef QUIB_CE_SOTO_INI_SOTO_UNIX_H
#define QUIB_CE_SOTO_INI_SOTO_UNIX_H

#include "common/nsio.h"
#include "platform/core/dec_data.h"
#include "platform/core/shared_data.h"
#include "platform/quib_export.h"

class CDecisionStock;
struct _tagQUIBCEPACKET;

// The history record of a desktop: its two committed-string stores, each
// null when it could not be set up.
struct DesktopHistory {
  CDecisionStock* pHistory;      // the committed-string history
  CDecisionStock* pGakuHistory;  // the learning history
};

// The folder record of a desktop.
struct DesktopFolder {
  char* pFolder;  // private copy of the user folder; null when none was given
  NSIO_MNG* pMng;
};

// What OpenDesktop returns; the host keeps it as an opaque handle.
struct DesktopData {
  tag_SharedData* pShared;
  tag_Shared_CommonData* pCommon;
  DesktopHistory* pHistory;
  DesktopFolder* pFolder;
};

// A new desktop on a user folder (null: no files), or null. `mode` is the
// history-save mode: 0 nothing recorded, 1 kept in memory, 2 the learning
// history saved, 3 both histories saved.
QUIB_EXPORT DesktopData* OpenDesktop(const char* folder, NSIO_MNG* io, int mode);
// Saves the histories to the user folder and frees the desktop; 1, or 0
// for null. Its sessions must be destroyed first.
QUIB_EXPORT int CloseDesktop(DesktopData* desktop);
// A linear copy of a history block (released by the caller with free), or
// null.
QUIB_EXPORT tag_DecData* GetHistory(DesktopData* desktop);
QUIB_EXPORT tag_DecData* GetGakuHistory(DesktopData* desktop);
// Record the committed string of a packet, or a text without reading; the
// context tags the input context of the host.
QUIB_EXPORT void StoreHistory(DesktopData* desktop, void* context, _tagQUIBCEPACKET* packet);
QUIB_EXPORT void StoreHistoryWithoutYomi(DesktopData* desktop, void* context, const WCHAR* text,
                                         int length);
QUIB_EXPORT void StoreGakuHistory(DesktopData* desktop, void* context, _tagQUIBCEPACKET* packet);
// The commits a session listed for automatic history (the packet's
// extra-output record points to them) into the learning history, last
// first, each as the packet's result; nothing without the list, a desktop
// or its history switch.
QUIB_EXPORT void StoreAutoHistory(DesktopData* desktop, void* context, _tagQUIBCEPACKET* packet);
// The next learning-history record starts a new context.
QUIB_EXPORT void ResetGakuHistory(DesktopData* desktop);
QUIB_EXPORT void ClearHistory(DesktopData* desktop);
// 1, or 0 when the desktop or its shared block is missing.
QUIB_EXPORT int SetHistorySaveMode(DesktopData* desktop, int mode);

#endif  // QUIB_CE_SOTO_INI_SOTO_UNIX_H
