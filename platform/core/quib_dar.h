// The core's handle on the prediction-dictionary module (quibx3ae.so in the
// server-modules folder; modules/predict builds our own). It has the shape
// of the dictionary-engine handle: the module is loaded on the first call
// and held until the handle ends, and its instance is made on first use. When the module is absent every
// call answers 0 and the session's prediction from that module is off.
#ifndef QUIB_PLATFORM_CORE_QUIB_DAR_H
#define QUIB_PLATFORM_CORE_QUIB_DAR_H

#include "common/dic_request.h"
#include "common/nsio.h"
#include "platform/core/module_call.h"

// The module's own request records. They have the shape of the engine's
// records: the session layer fills the pointer of the third field and the
// value of the fourth and reads that value back.
struct tagCMNPAC_AE : tagCMNPAC {};
struct tagUTPAC_AE : tagUTPAC {};

class CQuibDar {
 public:
  CQuibDar(NSIO_MNG* mng, NSIO_FLAG flag);
  ~CQuibDar();
  CQuibDar(const CQuibDar&) = delete;
  CQuibDar& operator=(const CQuibDar&) = delete;

  // The module entry's result handed back unchanged, or 0 when the module,
  // its instance or the entry is missing.
  int CallDarUtl(unsigned long code, tagUTPAC_AE* record);
  int CallDarCmn(unsigned long code, tagCMNPAC_AE* record);

 private:
  modulecall::KeptModule m_Module;
};

#endif  // QUIB_PLATFORM_CORE_QUIB_DAR_H
