// CDicFileFwdMatch: the system forward-match (prediction) dictionary, whose
// records the forward-match dictionary set searches. A dictionary file of
// its own kind only in the new files it writes: version 10 (kind 15 to the
// kind test), which the open refuses (last error 7) until the file is
// converted to version 15.
#ifndef QUIB_DIC_DIC_FILE_FWD_MATCH_H
#define QUIB_DIC_DIC_FILE_FWD_MATCH_H

#include "dic/dic_file.h"

// The version byte, system-dictionary type and kind number of new
// forward-match dictionaries.
constexpr BYTE kFwdMatchVersion = 10;
constexpr WORD kFwdMatchSysDicType = 223;
constexpr WORD kFwdMatchKind = 15;

class CDicFileFwdMatch : public CDicFile {
 public:
  // Format version 20.
  CDicFileFwdMatch(NSIO_MNG* mng, NSIO_FLAG flag);
  ~CDicFileFwdMatch() override;

  // As a new plain system dictionary (one block from "!"), with the common
  // header of user and forward-match dictionaries, version 10, the given
  // title and texts (or none), user flag 0, type 223 and kind 15.
  int WriteNewFile(const BYTE* comment, const WCHAR* copyright, const WCHAR* guidance) override;
};

#endif  // QUIB_DIC_DIC_FILE_FWD_MATCH_H
