// A stand-in dictionary-engine module for the core's handle tests. It is
// built as quibx3de.so in a folder of its own, which a test configuration
// names as "ServerModules". It exports the construct, destruct, common and
// analysis entries (no utility entry, so a missing entry can be tested) and
// a counter export through which the test sees what happened.
#include "dic/dic_request.h"

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct FakeEngine {
  NSIO_MNG* mng;
  NSIO_FLAG flag;
};

struct Counts {
  int constructs;
  int destructs;
  int calls;
  NSIO_MNG* lastMng;
  NSIO_FLAG lastFlag;
};

Counts g_counts;

}  // namespace

FAKE_EXPORT void* QBDE_Construct(NSIO_MNG* mng, NSIO_FLAG flag) {
  ++g_counts.constructs;
  g_counts.lastMng = mng;
  g_counts.lastFlag = flag;
  return new FakeEngine{mng, flag};
}

FAKE_EXPORT void QBDE_Destruct(void* engine) {
  ++g_counts.destructs;
  delete static_cast<FakeEngine*>(engine);
}

// Answers the call number in lParam and the code in dwParam; code 99 fails
// with error 42 in the record.
FAKE_EXPORT int QBDE_CallDicCmn(void* engine, DWORD code, tagCMNPAC* record) {
  if (engine == nullptr) return 0;
  ++g_counts.calls;
  record->lParam = g_counts.calls;
  record->dwParam = code;
  if (code == 99) {
    record->dwError = 42;
    return 0;
  }
  return 1;
}

FAKE_EXPORT int QBDE_CallDicAnl(void* engine, DWORD code, tagANLPAC* record) {
  if (engine == nullptr) return 0;
  ++g_counts.calls;
  record->dwParam = code;
  return 1;
}

// The counters: constructs, destructs, calls.
FAKE_EXPORT void FakeEngine_Counts(int* constructs, int* destructs, int* calls, NSIO_MNG** lastMng,
                                   NSIO_FLAG* lastFlag) {
  *constructs = g_counts.constructs;
  *destructs = g_counts.destructs;
  *calls = g_counts.calls;
  *lastMng = g_counts.lastMng;
  *lastFlag = g_counts.lastFlag;
}
