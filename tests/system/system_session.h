// A fixture for whole-system tests of one session: the development host
// with the built libraries loaded and the default open parameters; Open
// creates the session, which the fixture destroys at the end.
#ifndef QUIB_TESTS_SYSTEM_SYSTEM_SESSION_H
#define QUIB_TESTS_SYSTEM_SYSTEM_SESSION_H

#include <gtest/gtest.h>

#include <string>

#include "host/quibhost.h"

namespace quibtest {

class SystemSession : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(host_.LoadConfig(quibhost::DefaultConfigPath(), &error)) << error;
    ASSERT_TRUE(host_.LoadLibraries(&error)) << error;
    quibhost::DefaultOpenParm(&parm_);
  }
  void TearDown() override {
    if (session_ != nullptr) {
      EXPECT_EQ(1, host_.core().DestroySession(session_));
    }
  }
  void Open() {
    session_ = host_.core().CreateSession(&parm_, nullptr, nullptr, host_.FileManager(), 0);
    ASSERT_NE(nullptr, session_);
  }

  quibhost::Host host_;
  QUIBOPENPARM parm_;
  void* session_ = nullptr;
};

}  // namespace quibtest

#endif  // QUIB_TESTS_SYSTEM_SYSTEM_SESSION_H
