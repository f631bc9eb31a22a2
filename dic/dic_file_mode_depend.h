// CDicFileModeDepend: a mode-dependent dictionary, a system dictionary
// file that carries the number of the mode it belongs to (the dictionary
// manager keeps these dictionaries by mode).
#ifndef QUIB_DIC_DIC_FILE_MODE_DEPEND_H
#define QUIB_DIC_DIC_FILE_MODE_DEPEND_H

#include "dic/dic_file.h"

class CDicFileModeDepend : public CDicFile {
 public:
  // Format version 20; mode 0.
  CDicFileModeDepend(NSIO_MNG* mng, NSIO_FLAG flag);
  ~CDicFileModeDepend() override;

  void SetMode(WORD mode) { m_wMode = mode; }
  WORD GetMode() const { return m_wMode; }

 private:
  WORD m_wMode;
};

#endif  // QUIB_DIC_DIC_FILE_MODE_DEPEND_H
