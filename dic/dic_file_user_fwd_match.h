// CDicFileUserFwdMatch: the user's forward-match (prediction) dictionary, a
// user dictionary whose records the forward-match dictionary set searches.
// Its new files are of version 10 (kind 15 to the kind test), which the
// user open refuses (last error 7) until the file is converted.
#ifndef QUIB_DIC_DIC_FILE_USER_FWD_MATCH_H
#define QUIB_DIC_DIC_FILE_USER_FWD_MATCH_H

#include "dic/dic_file_user.h"

class CDicFileUserFwdMatch : public CDicFileUser {
 public:
  CDicFileUserFwdMatch(NSIO_MNG* mng, NSIO_FLAG flag, DWORD version);
  ~CDicFileUserFwdMatch() override;

  // As a new user dictionary, with version 10, type 223, kind 15, always
  // the built-in forward-match title (the comment is not used) and the
  // given texts or none (no built-in guidance).
  int WriteNewFile(const BYTE* comment, const WCHAR* copyright, const WCHAR* guidance) override;
};

#endif  // QUIB_DIC_DIC_FILE_USER_FWD_MATCH_H
