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

#include "platform/core/shared_data.h"
#include "platform/nsio.h"

class CDecisionStock;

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

#endif  // QUIB_CE_SOTO_INI_SOTO_UNIX_H
