// Small helpers shared by the host's tests.
#ifndef QUIB_TESTS_HOST_HOST_TEST_UTIL_H
#define QUIB_TESTS_HOST_HOST_TEST_UTIL_H


#include <string>

#include "host/quibhost.h"
#include "platform/cm_functable.h"
#include "support/test_files.h"

namespace quibhost_test {

// An entry of a host's common function table, typed as the libraries use
// it (the tests do not link a library, so they read the host's own table).
template <typename Fn>
Fn Entry(quibhost::Host& host, CMFT_OFFSET offset) {
  return reinterpret_cast<Fn>(host.FuncTable()->slot[offset / 4]);
}

using quibtest::ReadText;
using quibtest::TempDir;
using quibtest::WriteText;

}  // namespace quibhost_test

#endif  // QUIB_TESTS_HOST_HOST_TEST_UTIL_H
