/*
 * Builds a standard-version dictionary file whose mode number starts at 0.
 */
#include "dic/dic_file_mode_depend.h"

CDicFileModeDepend::CDicFileModeDepend(NSIO_MNG* mng, NSIO_FLAG flag)
    : CDicFile(mng, flag, kDicVersionStandard), m_wMode(0) {}

CDicFileModeDepend::~CDicFileModeDepend() = default;
