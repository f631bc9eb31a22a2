// Runtime options compiled into every program of a sanitizer build.
//
// The sanitizer runtimes of GCC 12 and 13, and clang 14's, follow each module's dynamic TLS
// block (its thread_local data) through their __tls_get_addr hook. A block
// that starts 16 bytes into a page is taken for one carrying glibc 2.19's
// header, and the two words before it, which belong to malloc, are read as
// the block's bounds. glibc has had no such header since 2.25, and whether a
// block lands there depends only on malloc, so a program that loads our
// libraries (the core and the engine keep thread_local data) was at random
// given a wild range: the leak checker's tracer died scanning it at exit
// ("Tracer caught signal 11"), and ThreadSanitizer would reset its shadow.
//
// Without the hook nothing goes unscanned: the leak checker takes every block
// the dynamic loader allocates, those blocks included, as reachable.
// Options given in the environment still override these.

// gcc names the sanitizer a unit is built with by a macro, clang by a
// feature test.
#if defined(__SANITIZE_ADDRESS__)
#define QUIB_ADDRESS_SANITIZER 1
#endif
#if defined(__SANITIZE_THREAD__)
#define QUIB_THREAD_SANITIZER 1
#endif
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUIB_ADDRESS_SANITIZER 1
#endif
#if __has_feature(thread_sanitizer)
#define QUIB_THREAD_SANITIZER 1
#endif
#endif

extern "C" {

#if defined(QUIB_ADDRESS_SANITIZER)
__attribute__((visibility("default"), used)) const char* __asan_default_options() {
  return "intercept_tls_get_addr=0";
}
#endif

#if defined(QUIB_THREAD_SANITIZER)
__attribute__((visibility("default"), used)) const char* __tsan_default_options() {
  return "intercept_tls_get_addr=0";
}
#endif

}  // extern "C"
