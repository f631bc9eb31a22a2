/*
 * Exercises the profile calls against an in-memory store in place of a file. While a
 * quibtest::SettingsBackend is alive, the calls read and write its profiles member; with none,
 * they all fail. Each test but the first therefore creates its own backend, seeds it with Put or
 * through the write calls, and compares either the returned text and count or the keys left in the
 * store.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/profile_store.h"
#include "platform/win_api.h"
#include "support/memory_settings.h"

namespace {

const char kFile[] = "C:\\p\\quib20w.aen";

TEST(ProfileCalls, WithoutAStoreNothingIsReadOrWritten) {
  char buffer[16] = "x";
  // The buffer starts as "x", so the empty string afterwards shows that the failing call still
  // writes a terminator.
  EXPECT_EQ(0u, GetPrivateProfileString("s", "k", "default", buffer, sizeof buffer, kFile));
  EXPECT_STREQ("", buffer);
  EXPECT_EQ(0u, GetPrivateProfileInt("s", "k", 7, kFile)) << "not even the default";
  EXPECT_EQ(0, WritePrivateProfileString("s", "k", "v", kFile));
  EXPECT_EQ(0, WritePrivateProfileSection("s", "k=v\0", kFile));
  EXPECT_FALSE(ProfileFileExists(kFile));
}

TEST(ProfileCalls, ReadsKeepTheirWindowsMeaning) {
  quibtest::SettingsBackend backend;
  quibtest::MemoryProfileStore& store = backend.profiles;
  store.Put(kFile, "環境", "Quoted", "  \"a b\"  ");
  store.Put(kFile, "環境", "Single", "'x'");
  store.Put(kFile, "環境", "Odd", "\"x'");
  store.Put(kFile, "環境", "Long", "0123456789");

  // size is the buffer length given to the call, and result counts the characters copied without
  // the terminator. With size 5, "0123456789" leaves room for "0123" and the NUL, so the result is
  // 4.
  struct Case {
    const char* name;
    const char* key;
    DWORD size;
    const char* text;
    DWORD result;
  } cases[] = {
      {"enclosing quotation marks and blanks go", "Quoted", 16, "a b", 3},
      {"single quotation marks go too", "Single", 16, "x", 1},
      {"unpaired marks stay", "Odd", 16, "\"x'", 3},
      {"a text is cut to the buffer", "Long", 5, "0123", 4},
      {"a missing key gives the default", "Missing", 16, "dflt", 4},
      {"keys are found ignoring case", "LONG", 16, "0123456789", 10},
  };
  for (const Case& c : cases) {
    char buffer[16] = {};
    EXPECT_EQ(c.result, GetPrivateProfileString("環境", c.key, "dflt", buffer, c.size, kFile))
        << c.name;
    EXPECT_STREQ(c.text, buffer) << c.name;
  }
  char buffer[8] = "x";
  EXPECT_EQ(0u, GetPrivateProfileString("環境", "Long", "d", buffer, sizeof buffer, ""))
      << "a nameless file is never read";
  EXPECT_TRUE(ProfileFileExists(kFile));
  EXPECT_FALSE(ProfileFileExists("C:\\p\\other.aen"));
}

TEST(ProfileCalls, IntegersParseLikeTheSystemCall) {
  quibtest::SettingsBackend backend;
  struct Case {
    const char* text;
    INT expected;
  } cases[] = {
      {"12", 12}, {"-2", -2},   {"0x1F", 31}, {"12abc", 12},      {"abc", 0},
      {"", 0},    {"\"5\"", 5}, {" 7", 7},    {"4294967295", -1}, {"2147483647", 2147483647},
  };
  for (const Case& c : cases) {
    // Put overwrites the same key each round, so the default of 99 would show up only if the key
    // were not found. "abc" and "" must give 0 instead, and 4294967295 keeps its 32 bits, which
    // read as -1 once cast to INT.
    backend.profiles.Put(kFile, "s", "k", c.text);
    EXPECT_EQ(c.expected, static_cast<INT>(GetPrivateProfileInt("s", "k", 99, kFile))) << c.text;
  }
  EXPECT_EQ(99u, GetPrivateProfileInt("s", "missing", 99, kFile));
}

TEST(ProfileCalls, WritesSetRemoveAndReplace) {
  quibtest::SettingsBackend backend;
  quibtest::MemoryProfileStore& store = backend.profiles;
  EXPECT_EQ(1, WritePrivateProfileString("s", "a", "1", kFile));
  EXPECT_EQ(1, WritePrivateProfileString("s", "b", "2", kFile));
  EXPECT_EQ(1, WritePrivateProfileString("s", "a", nullptr, kFile));
  EXPECT_EQ((std::vector<std::string>{"b"}), store.Keys(kFile, "s")) << "no value removes the key";

  store.Put(kFile, "t", "old", "x");
  // The literal's own terminator follows the last \0, so the list ends with two NULs as the call
  // expects. The section is written as "T" and read back as "t", because section names ignore
  // case.
  EXPECT_EQ(1, WritePrivateProfileSection("T", "k1=v1\0junk\0k2=\0", kFile));
  EXPECT_EQ((std::vector<std::string>{"k1", "k2"}), store.Keys(kFile, "t"))
      << "a section write replaces every key; an entry without = is no key";
  EXPECT_EQ("", store.Text(kFile, "t", "k2"));

  EXPECT_EQ(1, WritePrivateProfileString("t", nullptr, nullptr, kFile));
  EXPECT_TRUE(store.Keys(kFile, "t").empty()) << "no key removes the section";
  EXPECT_EQ(0, WritePrivateProfileString("s", "a", "1", "")) << "a nameless file is not written";
}

}  // namespace
