// CEngine: the conversion engine as the input-method shell sees it, one
// object per process (pEngine, made by NewEngine at process start), which
// makes the per-input-context objects and serves word registration and the
// word styles with engine contexts of its own.
#ifndef QUIB_SHELL_ENGINE_H
#define QUIB_SHELL_ENGINE_H

#include <vector>

#include "platform/core/dual_string.h"

class CContext;

// One word style of the word registration: its code and its name.
struct CWordStyle {
  int nCode = 0;
  CDualString name;
};

class CEngine {
 public:
  virtual ~CEngine() = default;
  virtual int Init() = 0;
  // A new per-input-context object for the handle, or null.
  virtual CContext* NewContext(void* inputContext) = 0;
  virtual int ReloadProfile() = 0;
  virtual int RegisterWord(const CDualString& reading, const CDualString& notation, int style) = 0;
  virtual int DeleteWord(const CDualString& reading, const CDualString& notation, int style) = 0;
  virtual std::vector<CWordStyle> GetWordStyleList() = 0;
};

// The process-wide engine of the shell; null until the process start made
// it.
extern CEngine* pEngine;

#endif  // QUIB_SHELL_ENGINE_H
