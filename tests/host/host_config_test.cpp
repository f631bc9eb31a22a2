/*
 * Checks how a host loads its configuration file and answers keys from it, both through `Config`
 * itself and through the CMFT_GETCONFIG entry of the function table. Keys come from a file written
 * into a temporary folder or are set in memory, and `Ask` turns a null answer into "<null>" so
 * that an absent key can be compared as text. The expansion test changes the environment of the
 * whole process, so it does so through `ScopedEnv`, which puts the old values back.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <memory>
#include <string>

#include "host_test_util.h"

using quibhost_test::Entry;
using quibhost_test::TempDir;
using quibhost_test::WriteText;

namespace {

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  // A null `value` removes the variable. The old value is copied before setenv runs, because the
  // pointer getenv returns may no longer hold it afterwards.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    const char* old = getenv(name);
    had_ = old != nullptr;
    if (had_) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (had_) {
      setenv(name_.c_str(), old_.c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }

 private:
  std::string name_;
  std::string old_;
  // Tells a variable that was set to an empty text from one that was not set, which the destructor
  // must remove again.
  bool had_ = false;
};

// Asks the configuration entry as the libraries do.
std::string Ask(quibhost::Host& host, const char* section, const char* key) {
  char* out = nullptr;
  // The fallback text is passed so that a test would see it if the entry handed it back for an
  // absent key.
  Entry<CMFT_GetConfigFn>(host, CMFT_GETCONFIG)(0, section, key, "the default", &out);
  return out ? std::string(out) : std::string("<null>");
}

TEST(HostConfig, EntryAnswersConfiguredKeysAndLeavesOthersNull) {
  TempDir dir;
  std::string path = dir.File("quib.conf");
  WriteText(path,
            "# comment\n"
            "; another comment\n"
            "\n"
            "[ModulePath]\n"
            "  ServerModules =  /opt/q/lib/  \n"
            "UsersDir=/home/u/users/\n"
            "[ServerMode]\n"
            "Dic16Access = permit\n");
  quibhost::Host host;
  std::string error;
  ASSERT_TRUE(host.LoadConfig(path, &error)) << error;
  EXPECT_EQ(path, host.config_path());

  struct {
    const char* section;
    const char* key;
    const char* expected;
  } cases[] = {
      {"ModulePath", "ServerModules", "/opt/q/lib/"},
      {"ModulePath", "UsersDir", "/home/u/users/"},
      {"ServerMode", "Dic16Access", "permit"},
      {"ModulePath", "SystemdicDir", "<null>"},  // absent key: not the default
      {"NoSection", "ServerModules", "<null>"},
      {"ServerMode", "ServerModules", "<null>"},  // keys belong to their section
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.expected, Ask(host, c.section, c.key)) << c.section << "/" << c.key;
  }

  char* first = nullptr;
  char* second = nullptr;
  auto get = Entry<CMFT_GetConfigFn>(host, CMFT_GETCONFIG);
  get(0, "ModulePath", "UsersDir", "", &first);
  get(0, "ModulePath", "UsersDir", "", &second);
  // Both are `char*`, so this compares addresses and not the text.
  EXPECT_EQ(first, second) << "the string stays the host's: the same one every time";
}

TEST(HostConfig, AbsentFileFailsAndLeavesEveryKeyNull) {
  TempDir dir;
  quibhost::Host host;
  // Set before the load to show that a failed load also drops what the configuration held.
  host.config().Set("ModulePath", "UsersDir", "/was/set/before");
  std::string error;
  EXPECT_FALSE(host.LoadConfig(dir.File("missing.conf"), &error));
  EXPECT_NE(std::string::npos, error.find(dir.File("missing.conf"))) << error;
  EXPECT_EQ("<null>", Ask(host, "ModulePath", "UsersDir"));
}

TEST(HostConfig, BadLinesAreErrorsNamingTheLine) {
  const struct {
    const char* what;
    const char* text;
    const char* where;
  } cases[] = {
      {"not a key = value line", "[A]\nkey value\n", ":2:"},
      {"a key before any section", "key = value\n", ":1:"},
      {"an unclosed section", "[A\n", ":1:"},
      {"an unterminated ${", "[A]\n\nk = ${HOME\n", ":3:"},
  };
  TempDir dir;
  for (const auto& c : cases) {
    WriteText(dir.File("bad.conf"), c.text);
    quibhost::Config config;
    std::string error;
    EXPECT_FALSE(config.Load(dir.File("bad.conf"), &error)) << c.what;
    EXPECT_NE(std::string::npos, error.find(dir.File("bad.conf") + c.where))
        << c.what << ": " << error;
  }
}

TEST(HostConfig, ValuesExpandEnvironmentVariables) {
  ScopedEnv home("HOME", "/home/tester");
  ScopedEnv xdg("XDG_DATA_HOME", nullptr);
  ScopedEnv mine("QUIB_TEST_VARIABLE", "/somewhere");
  ScopedEnv unset("QUIB_TEST_UNSET", nullptr);
  TempDir dir;
  WriteText(dir.File("env.conf"),
            "[P]\n"
            "users = ${XDG_DATA_HOME}/quibx3/users/\n"
            "mine = ${QUIB_TEST_VARIABLE}/x${QUIB_TEST_VARIABLE}\n"
            "unset = [${QUIB_TEST_UNSET}]\n"
            "dollar = $HOME and $\n");
  quibhost::Config config;
  std::string error;
  ASSERT_TRUE(config.Load(dir.File("env.conf"), &error)) << error;
  EXPECT_STREQ("/home/tester/.local/share/quibx3/users/", config.Get("P", "users"))
      << "XDG_DATA_HOME falls back to $HOME/.local/share";
  EXPECT_STREQ("/somewhere/x/somewhere", config.Get("P", "mine"));
  EXPECT_STREQ("[]", config.Get("P", "unset"));
  EXPECT_STREQ("$HOME and $", config.Get("P", "dollar")) << "only ${...} is expanded";

  // A second object for the same name: it is destroyed before `xdg`, so the value from before the
  // test is the last one restored.
  ScopedEnv set_xdg("XDG_DATA_HOME", "/data");
  ASSERT_TRUE(config.Load(dir.File("env.conf"), &error)) << error;
  EXPECT_STREQ("/data/quibx3/users/", config.Get("P", "users"));
}

TEST(HostConfig, EntryAnswersFromTheNewestLiveHost) {
  quibhost::Host older;
  older.config().Set("S", "k", "older");
  EXPECT_EQ("older", Ask(older, "S", "k"));
  {
    quibhost::Host newer;
    newer.config().Set("S", "k", "newer");
    // `Ask` takes the entry from the older host's table, yet the newer host's key comes back.
    EXPECT_EQ("newer", Ask(older, "S", "k")) << "the entry has no context: the newest answers";
  }
  EXPECT_EQ("older", Ask(older, "S", "k")) << "back to the older host once the newer is gone";
}

}  // namespace
