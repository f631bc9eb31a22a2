#include "dic/dic_file_fwd_match.h"

#include "dic/dic_resource.h"

CDicFileFwdMatch::CDicFileFwdMatch(NSIO_MNG* mng, NSIO_FLAG flag)
    : CDicFile(mng, flag, kDicVersionStandard) {}

CDicFileFwdMatch::~CDicFileFwdMatch() = default;

int CDicFileFwdMatch::WriteNewFile(const BYTE* comment, const WCHAR* copyright,
                                   const WCHAR* guidance) {
  CDicResource resource;
  tagNEWDIC spec = {};
  spec.pCmnTemplate = resource.GetCmnHeader();
  spec.byVersion = kFwdMatchVersion;
  spec.pComment = comment;
  spec.pwzCopyright = copyright;
  spec.pwzGuidance = guidance;
  spec.wUserFlag = 0;
  spec.wSysDicType = kFwdMatchSysDicType;
  spec.wKind = kFwdMatchKind;
  spec.bUserLayout = false;
  spec.pFirstKeys = nullptr;
  return WriteNewDic(spec);
}
