#include "platform/core/module_instance.h"

namespace {
// Its address is the library's instance until the start-up sets another.
char g_instanceMark;
}  // namespace

HINSTANCE hInst = reinterpret_cast<HINSTANCE>(&g_instanceMark);
