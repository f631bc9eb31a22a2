// The history words of a desktop: the committed-string history, the
// learning history and the deleted-word list of the abbreviation candidates,
// loaded from and saved to "quibrh.bin" of the user folder. The file's
// format is the platform's (platform/core/history_file.h); the deleted-word
// list is the engine's (CAbbrevDeleteWord), converted here between its
// stored form in the file and its image in the common block.
#ifndef QUIB_CE_HISTORY_WORDS_H
#define QUIB_CE_HISTORY_WORDS_H

#include "common/nsio.h"
#include "platform/core/shared_data.h"

// Loads the file into the common block when it is to be read (see
// ReadHistoryFile); the deleted-word list is emptied unless the file had a
// well-formed one.
void LoadHistoryWords(tag_Shared_CommonData* common, tag_SharedData* shared, const char* folder,
                      NSIO_MNG* mng);
// Saves the blocks and the list when a change waits to be saved.
void SaveHistoryWords(tag_Shared_CommonData* common, tag_SharedData* shared, const char* folder,
                      NSIO_MNG* mng);
// Empties the two histories and the list, and marks them changed.
void FlushHistoryWords(tag_Shared_CommonData* common, tag_SharedData* shared);

#endif  // QUIB_CE_HISTORY_WORDS_H
