/*
 * Carries the two histories and the deleted-word list between the common block and the user's
 * file, and empties them. Each function handles the list through a temporary CAbbrevDeleteWord
 * and, where the block's list is to change, copies the temporary's image back.
 */
#include "ce/history_words.h"

#include <cstring>

#include "ce/abbrev_delete_word.h"
#include "platform/core/decision_stock.h"
#include "platform/core/history_file.h"

void LoadHistoryWords(tag_Shared_CommonData* common, tag_SharedData* shared, const char* folder,
                      NSIO_MNG* mng) {
  BYTE stored[SHARED_ABBREVDEL_SIZE];
  const int read = ReadHistoryFile(common, shared, folder, mng, stored);
  // A negative result leaves the block's list alone, whereas 0 goes on with the new empty list, so
  // the copy below clears the deleted words.
  if (read < 0) return;
  CAbbrevDeleteWord list(nullptr);
  if (read > 0) list.SetLoadData(stored, sizeof stored);
  std::memcpy(common->AbbrevDelete, list.GetData(), SHARED_ABBREVDEL_SIZE);
}

void SaveHistoryWords(tag_Shared_CommonData* common, tag_SharedData* shared, const char* folder,
                      NSIO_MNG* mng) {
  if (!common) return;
  CAbbrevDeleteWord list(nullptr);
  list.SetData(common->AbbrevDelete, SHARED_ABBREVDEL_SIZE);
  BYTE stored[SHARED_ABBREVDEL_SIZE] = {};
  list.GetSaveData(stored, sizeof stored);
  WriteHistoryFile(common, shared, folder, mng, stored);
}

void FlushHistoryWords(tag_Shared_CommonData* common, tag_SharedData*) {
  if (!common) return;
  CDecisionStock history;
  // A history that Init refuses is skipped, and the other one is still emptied.
  if (history.Init(&common->History)) history.FlushData();
  CDecisionStock learning;
  if (learning.Init(&common->GakuHistory)) learning.FlushData();
  CAbbrevDeleteWord list(nullptr);
  list.SetData(common->AbbrevDelete, SHARED_ABBREVDEL_SIZE);
  list.Init();
  std::memcpy(common->AbbrevDelete, list.GetData(), SHARED_ABBREVDEL_SIZE);
  common->bHistoryChanged = 1;
}
