/*
 * Describes a new forward-match dictionary in a tagNEWDIC and leaves the writing to the
 * WriteNewDic of the base class.
 */
#include "dic/dic_file_fwd_match.h"

#include "dic/dic_resource.h"

CDicFileFwdMatch::CDicFileFwdMatch(NSIO_MNG* mng, NSIO_FLAG flag)
    : CDicFile(mng, flag, kDicVersionStandard) {}

CDicFileFwdMatch::~CDicFileFwdMatch() = default;

int CDicFileFwdMatch::WriteNewFile(const BYTE* comment, const WCHAR* copyright,
                                   const WCHAR* guidance) {
  CDicResource resource;
  tagNEWDIC newDic = {};
  // The template is obtained from resource, a local that lives until WriteNewDic has returned.
  newDic.pCmnTemplate = resource.GetCmnHeader();
  newDic.byVersion = kFwdMatchVersion;
  newDic.pComment = comment;
  newDic.pwzCopyright = copyright;
  newDic.pwzGuidance = guidance;
  newDic.wUserFlag = 0;
  newDic.wSysDicType = kFwdMatchSysDicType;
  newDic.wKind = kFwdMatchKind;
  newDic.bUserLayout = false;
  newDic.pFirstKeys = nullptr;
  return WriteNewDic(newDic);
}
