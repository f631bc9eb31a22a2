/*
 * Checks how module and folder paths are answered: built-in defaults, configured values, and the
 * joining of a folder with a file name. Every test uses a HostFixture, whose Set supplies a
 * configuration answer, and compares what the getters return. The getters keep a configured answer
 * between calls, so whether a key is set before or after the first call decides what a test sees.
 * HostFixture::ResetPathCaches ends that state.
 */
#include "platform/cm_conf.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/host_fixture.h"

namespace {

using quibtest::HostFixture;

TEST(ModulePaths, WithoutConfigurationEveryGetterAnswersItsDefaultOnEveryCall) {
  HostFixture fixture;
  // The second round would show a getter whose answer changes once it has been called.
  for (int call = 0; call < 2; ++call) {
    EXPECT_STREQ("/opt/quibx3/lib/server/", GetQuibServerModulesDir());
    EXPECT_STREQ("/opt/quibx3/share/systemdic/", GetQuibSystemdicDir());
    EXPECT_STREQ("/opt/quibx3/share/original/", GetQuibOriginalDir());
    EXPECT_STREQ("/var/lib/iiim/le/quibx3/users/", GetQuibUsersDir());
    EXPECT_STREQ("/opt/quibx3/share/systemdic/quib20.dkd", GetQuibDkdPath());
    EXPECT_STREQ("/opt/quibx3/lib/server/quibx3de.so", GetQuibDeSoPath());
    EXPECT_STREQ("/opt/quibx3/lib/server/quibdr2.so", GetQuibDr2SoPath());
  }
  // A default is not cached: the configuration is asked again.
  fixture.Set("UsersDir", "/home/u/quib/");
  EXPECT_STREQ("/home/u/quib/", GetQuibUsersDir());
}

TEST(ModulePaths, AConfiguredAnswerIsCachedForTheLifeOfTheLibrary) {
  HostFixture fixture;
  fixture.Set("SystemdicDir", "/srv/dic/");
  const char* first = GetQuibSystemdicDir();
  EXPECT_STREQ("/srv/dic/", first);
  fixture.Set("SystemdicDir", "/elsewhere/");
  // Compares pointers, not text: the very same buffer must come back. `first` must not be read
  // after the reset below, which frees it.
  EXPECT_EQ(first, GetQuibSystemdicDir()) << "read at most once while it answers";
  HostFixture::ResetPathCaches();
  EXPECT_STREQ("/elsewhere/", GetQuibSystemdicDir()) << "unload frees the caches";
}

TEST(ModulePaths, ModuleFilesSitInTheServerModulesFolder) {
  const struct {
    const char* what;
    const char* folder;
    const char* expected;
  } cases[] = {
      {"trailing slash", "/srv/quib/lib/", "/srv/quib/lib/quibx3de.so"},
      {"no trailing slash", "/srv/quib/lib", "/srv/quib/lib/quibx3de.so"},
  };
  for (const auto& c : cases) {
    // Both rows expect the same path, so an answer cached from the first row would also satisfy
    // the second; each row therefore gets its own fixture.
    HostFixture fixture;
    fixture.Set("ServerModules", c.folder);
    EXPECT_STREQ(c.expected, GetQuibDeSoPath()) << c.what;
  }
  HostFixture fixture;
  fixture.Set("ServerModules", "/m");
  EXPECT_STREQ("/m/quibdr0.so", GetQuibDr0SoPath());
  EXPECT_STREQ("/m/quibx3dr.so", GetQuibDrSoPath()) << "each getter keeps its own slot";
  EXPECT_STREQ("/m/quibdr1.so", GetQuibDr1SoPath());
  EXPECT_STREQ("/m/quibx3config.so", GetQuibConfigSoPath());
  EXPECT_STREQ("/m/quibx3core.so", GetQuibCoreSoPath());
  EXPECT_STREQ("/m/quibx3ae.so", GetQuibAeSoPath());
  EXPECT_STREQ("/m/quibx3te.so", GetQuibTeSoPath());
  EXPECT_STREQ("/m/quibx3rt.so", GetQuibRtSoPath());
  EXPECT_STREQ("quibx3.aen", GetAenFileName());
  EXPECT_EQ(nullptr, GetQuibGuestUserDir());
  EXPECT_EQ(nullptr, GetGuestUserDirName());
}

TEST(ModulePaths, JoiningAFolderAndAName) {
  const struct {
    const char* folder;
    const char* name;
    const char* expected;  // null: no path
  } cases[] = {
      {"/a/", "b.so", "/a/b.so"}, {"/a", "b.so", "/a/b.so"},  {"/", "b.so", "/b.so"},
      {"", "b.so", nullptr},      {nullptr, "b.so", nullptr}, {"/a", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    // The caller owns the joined path. An empty or null folder, or a null name, yields null, which
    // free accepts, so one call below serves every row.
    char* path = AllocAndMakePath(c.folder, c.name);
    if (c.expected == nullptr) {
      EXPECT_EQ(nullptr, path) << (c.folder ? c.folder : "(null)");
    } else {
      EXPECT_STREQ(c.expected, path);
    }
    free(path);
  }
  HostFixture fixture;
  // Without a slot to fill the call answers 0.
  EXPECT_EQ(0, GetCustomModulePath("x.so", nullptr));
  // Heap memory, since the test frees whatever the slot holds afterwards.
  char* slot = strdup("/kept");
  EXPECT_EQ(1, GetCustomModulePath("x.so", &slot));
  EXPECT_STREQ("/kept", slot) << "a filled slot is kept";
  free(slot);
}

}  // namespace
