// Fixtures for unit tests that link a library's objects and run them over
// the development host's tables, the way the host hands them over.
#ifndef QUIB_TESTS_SUPPORT_HOSTED_TEST_H
#define QUIB_TESTS_SUPPORT_HOSTED_TEST_H

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "host/quibhost.h"
#include "platform/cm_functable.h"
#include "support/test_files.h"

// The set-up export of each library (C linkage, defined in
// platform/cm_functable.cpp).
extern "C" void MV_SetCommonFuncTable(tagCOMMON_FUNCTBL* table);

namespace quibtest {

// A development host whose common function table is set on the linked
// library objects for the length of each test.
class HostedTest : public ::testing::Test {
 protected:
  HostedTest() { MV_SetCommonFuncTable(host_.FuncTable()); }
  ~HostedTest() override { MV_SetCommonFuncTable(nullptr); }

  NSIO_MNG* mng() { return host_.FileManager(); }

  quibhost::Host host_;
};

}  // namespace quibtest

#endif  // QUIB_TESTS_SUPPORT_HOSTED_TEST_H
