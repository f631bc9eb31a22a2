/*
 * Checks how a configuration store is filled and how lookups answer from it. The loading tests
 * point QUIBCONFDIR and HOME at temporary folders before Cmcnf_Init, which looks for the system
 * file first and the user's file second. Values are then read back through Get or the number
 * readers, and Cmcnf_Term empties the store. One test swaps the file table to watch the paths, and
 * the last covers the walk through comma-separated values, which needs no store.
 */
#include "clickpalette/cm_conf.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "clickpalette_test_util.h"

namespace {

using cptest::ScopedEnv;
using cptest::TempDir;

// Copies the value into a string, so the result stays good after Cmcnf_Term. The fallback comes
// back for a missing key and for an empty value alike.
std::string Get(CmcnfStore* store, const char* section, const char* key,
                const char* fallback = "(default)") {
  const char* value = nullptr;
  Cmcnf_GetString(store, section, key, fallback, &value);
  return value ? value : "(null)";
}

TEST(ConfigLoading, TheUserFileHidesTheSystemFileKeyByKey) {
  TempDir etc, home;
  etc.Write("quibx3client.cf",
            "[ClientLog]\nLevel=low\nFacility=LOCAL1\n[Common/UI]\nNoTooltips=1\n");
  // The line ends are CR LF here: the value has to come out as "high" without the CR.
  home.Write(".quibx3client.cf", "[ClientLog]\r\nLevel=high\r\n");
  ScopedEnv confDir("QUIBCONFDIR", etc.path().c_str());
  ScopedEnv homeDir("HOME", home.path().c_str());
  CmcnfStore store;
  ASSERT_EQ(0, Cmcnf_Init(&store, 0, Cmcnf_PeekLocalCfFile()));
  EXPECT_EQ("high", Get(&store, "ClientLog", "Level")) << "the user's value wins";
  EXPECT_EQ("LOCAL1", Get(&store, "ClientLog", "Facility")) << "keys the user left out stay";
  EXPECT_EQ("1", Get(&store, "Common/UI", "NoTooltips"));
  // The server flag reads the server file and no user file.
  etc.Write("quibx3server.cf", "[ClientLog]\nLevel=middle\n");
  // The store is filled again without a Cmcnf_Term in between. The new contents replace the old
  // ones, so Facility, set only in the client file, is gone.
  ASSERT_EQ(0, Cmcnf_Init(&store, 1, Cmcnf_PeekLocalCfFile()));
  EXPECT_EQ("middle", Get(&store, "ClientLog", "Level"));
  EXPECT_EQ("(default)", Get(&store, "ClientLog", "Facility"));
  Cmcnf_Term(&store);
  EXPECT_EQ(nullptr, store.sections);
}

TEST(ConfigLoading, LinesAreReadAsTheyStand) {
  TempDir etc, home;
  // Text is split at '=' without trimming, so "spaced = both" has the key "spaced " and the value
  // " both". Section A comes twice and is read as one, while in B the later empty Level hides the
  // earlier "high" and leads to the fallback.
  etc.Write("quibx3client.cf",
            "Orphan=before any section\n"
            "# comment\n; comment\n\n"
            "[A]\nLevel=\nLevel=high\n"
            "[B]\nLevel=high\nLevel=\n"
            "[Open section\nkey=1\n"
            "[A]\nspaced = both\nbare\nhex=0x1F\noctal=010\nword=abc\n");
  ScopedEnv confDir("QUIBCONFDIR", etc.path().c_str());
  ScopedEnv homeDir("HOME", home.path().c_str());
  CmcnfStore store;
  ASSERT_EQ(0, Cmcnf_Init(&store, 0, nullptr));
  EXPECT_EQ("(default)", Get(&store, "", "Orphan")) << "no section: ignored";
  EXPECT_EQ("high", Get(&store, "A", "Level")) << "a later line hides an earlier empty one";
  EXPECT_EQ("none", Get(&store, "B", "Level", "none")) << "a later empty value counts as absent";
  EXPECT_EQ("1", Get(&store, "Open section", "key")) << "the name runs to the end of the line";
  EXPECT_EQ(" both", Get(&store, "A", "spaced ")) << "two sections of one name are one section";
  EXPECT_EQ("(default)", Get(&store, "A", "bare")) << "a key without '=' has an empty value";
  EXPECT_EQ("(default)", Get(&store, "a", "Level")) << "names are case-sensitive";
  long n = -1;
  EXPECT_EQ(0, Cmcnf_GetLong(&store, "A", "hex", 7, &n));
  // The base follows the prefix: 0x1F is 31, and 010 is octal, so 8.
  EXPECT_EQ(31, n);
  Cmcnf_GetLong(&store, "A", "octal", 7, &n);
  EXPECT_EQ(8, n);
  Cmcnf_GetLong(&store, "A", "word", 7, &n);
  EXPECT_EQ(0, n) << "text that is not a number reads as 0";
  unsigned long u = 0;
  // The result is 1 when the fallback was used and 0 when the key supplied the value.
  EXPECT_EQ(1, Cmcnf_GetULong(&store, "A", "missing", 20, &u));
  EXPECT_EQ(20u, u);
  Cmcnf_Term(&store);
}

// The file table lets the test see which files the loader looks for.
std::vector<std::string> g_opened;
// Notes the path and fails as open does for a missing file, so nothing is read.
int RecordingOpen(const char* path, int) {
  g_opened.push_back(path);
  return -1;
}

TEST(ConfigLoading, AnEmptyFolderVariableMeansTheSystemFolderAndMissingFilesAreNoError) {
  TempDir home;
  ScopedEnv confDir("QUIBCONFDIR", "");
  ScopedEnv homeDir("HOME", home.path().c_str());
  // A copy of the table, so replacing open here leaves the shared one as it was for other tests.
  CmcnfFileOps ops = *Cmcnf_PeekLocalCfFile();
  ops.open = RecordingOpen;
  g_opened.clear();
  CmcnfStore store;
  EXPECT_EQ(0, Cmcnf_Init(&store, 0, &ops));
  // ASSERT rather than EXPECT, because the next lines index both entries.
  ASSERT_EQ(2u, g_opened.size());
  EXPECT_EQ("/etc/opt/quibx3/quibx3client.cf", g_opened[0]);
  EXPECT_EQ(home.path() + "/.quibx3client.cf", g_opened[1]);
  EXPECT_EQ(nullptr, store.sections);
}

TEST(ConfigLoading, ANullStoreIsTheDefaultStore) {
  TempDir etc, home;
  etc.Write("quibx3client.cf", "[S]\nk=v\n");
  ScopedEnv confDir("QUIBCONFDIR", etc.path().c_str());
  ScopedEnv homeDir("HOME", home.path().c_str());
  CmcnfStore store;
  Cmcnf_SetDefaultConf(&store);
  ASSERT_EQ(0, Cmcnf_Init(nullptr, 0, nullptr));
  EXPECT_EQ("v", Get(nullptr, "S", "k"));
  EXPECT_EQ("v", Get(&store, "S", "k"));
  Cmcnf_Term(nullptr);
  // The store is a local variable, so the default must be dropped before it goes out of scope.
  Cmcnf_SetDefaultConf(nullptr);
}

TEST(ConfigLoading, SkipItemWalksCommaSeparatedValues) {
  const char* text = "a,bb,c";
  const char* p = Cmcnf_SkipItem(text);
  EXPECT_STREQ("bb,c", p);
  p = Cmcnf_SkipItem(p);
  EXPECT_STREQ("c", p);
  // The last item has no comma after it: the result is the end of the text, and skipping from
  // there stays put, so a loop can stop on the NUL.
  p = Cmcnf_SkipItem(p);
  EXPECT_EQ('\0', *p);
  EXPECT_EQ(p, Cmcnf_SkipItem(p));
}

}  // namespace
