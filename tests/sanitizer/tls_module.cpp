// A module with thread-local data, as the core and engine libraries have.
namespace {
thread_local int counter = 0;
}

extern "C" __attribute__((visibility("default"))) int quib_tls_bump() { return ++counter; }
