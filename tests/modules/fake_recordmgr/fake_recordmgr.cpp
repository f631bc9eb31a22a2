// A record manager for the record/index engine's tests, loaded by path: it
// counts the calls made to it and hands each one on to the real module
// (FAKE_RM_REAL). Built without the RM_GetDirect entry (FAKE_RM_NO_DIRECT)
// it stands for a module that lacks one.
#include <dlfcn.h>

#include <cstdint>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

int g_calls = 0;

template <typename Fn>
Fn Real(const char* name) {
  static void* module = dlopen(FAKE_RM_REAL, RTLD_NOW | RTLD_LOCAL);
  ++g_calls;
  return reinterpret_cast<Fn>(module ? dlsym(module, name) : nullptr);
}

}  // namespace

FAKE_EXPORT int FakeRmCalls() { return g_calls; }

#define FORWARD(ret, name, params, args)                    \
  FAKE_EXPORT ret name params {                             \
    using Fn = ret(*) params;                               \
    Fn real = Real<Fn>(#name);                              \
    return real ? real args : static_cast<ret>(-1);         \
  }

FORWARD(int, RM_Error, (), ())
FORWARD(int, RM_Close, (short h), (h))
FORWARD(int, RM_Stat, (short h, void* s, int* l, void* e), (h, s, l, e))
FORWARD(int, RM_Login2, (int a, int b), (a, b))
FORWARD(int, RM_Logout2, (int a, int b), (a, b))
FORWARD(int, RM_Create2, (const char* p, const void* f, int n, const void* k, const char* w, int x, int v),
        (p, f, n, k, w, x, v))
FORWARD(short, RM_Open2, (const char* p, const char* w, int m, int a, int b), (p, w, m, a, b))
FORWARD(int, RM_Drop2, (const char* p, const char* w, int v), (p, w, v))
FORWARD(int, RM_Insert, (short h, const void* r, int l, int z), (h, r, l, z))
FORWARD(int, RM_Update, (short h, const void* r, int l, int z), (h, r, l, z))
FORWARD(int, RM_Delete, (short h), (h))
FORWARD(int, RM_Get, (short h, void* r, int* l, int o, const void* k, int n, int z), (h, r, l, o, k, n, z))
FORWARD(int, RM_Step, (short h, void* r, int* l, int o, int z), (h, r, l, o, z))
FORWARD(int, RM_GetPosition, (short h, int32_t* p), (h, p))
#ifndef FAKE_RM_NO_DIRECT
FORWARD(int, RM_GetDirect, (short h, void* r, int* l, int32_t p, int n, int z), (h, r, l, p, n, z))
#endif
