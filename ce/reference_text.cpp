// The engine's side of what the dictionary reference takes from it.
#include "reference/engine_link.h"

#include "ce/convert_engine.h"

int DrmCapitalCvtString(int type, const WCHAR* text, int n, WCHAR* out) {
  return CConvertEngine::UCSCapitalCvtString(type, text, n, out);
}
