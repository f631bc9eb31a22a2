/*
 * Creates new forward-match user dictionary files by passing a built-in title and fixed version,
 * type and kind constants to WriteNewUserDic; the rest of its behaviour comes from CDicFileUser.
 */
#include "dic/dic_file_user_fwd_match.h"

#include "dic/dic_file_fwd_match.h"
#include "dic/dic_resource.h"

CDicFileUserFwdMatch::CDicFileUserFwdMatch(NSIO_MNG* mng, NSIO_FLAG flag, DWORD version)
    : CDicFileUser(mng, flag, version) {}

CDicFileUserFwdMatch::~CDicFileUserFwdMatch() = default;

int CDicFileUserFwdMatch::WriteNewFile(const BYTE* /*comment*/, const WCHAR* copyright,
                                       const WCHAR* guidance) {
  CDicResource resource;
  return WriteNewUserDic(resource.GetFwdMatchUserDicTopic(), copyright, guidance, kFwdMatchVersion,
                         kFwdMatchSysDicType, kFwdMatchKind);
}
