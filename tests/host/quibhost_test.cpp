/*
 * Checks at compile time that the host's function pointers have the types of the exports they are
 * named after, then runs quibhost::Host against the built libraries. Each runtime test first gives
 * the host its ModulePath/ServerModules folder, from the default config file or by setting it
 * directly, because LoadLibraries takes the folder from there. After a load the tests read back
 * the module handles, the symbols looked up by name and the per-library records. A failed load has
 * to report through the error string and leave the host empty. The last test calls an export found
 * by name and uses the objects it hands out.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <type_traits>

#include "ce/soto/if_eng_unix.h"
#include "ce/soto/ini_soto_unix.h"
#include "host_test_util.h"
#include "quib_test_paths.h"
#include "ui/ext_interfaces.h"

using quibhost_test::TempDir;

namespace {

// Every core export the host binds has the type of the export: a call
// through a pointer of another type is undefined, however alike the two
// look (void* for DesktopData*).
template <typename Member, typename Export>
constexpr bool kSameType = std::is_same_v<Member, Export>;
// Both operands are unevaluated decltypes, so nothing is called and a mismatch stops the build.
// The :: picks the globally declared export, not the CoreExports member of the same name.
#define QUIB_SAME_AS_EXPORT(name)                                                           \
  static_assert(kSameType<decltype(quibhost::CoreExports::name), decltype(&::name)>, #name \
                " is declared with the export's type")
QUIB_SAME_AS_EXPORT(SizeOfFKEYASSIGNDATA);
QUIB_SAME_AS_EXPORT(SizeOfVFKEYASSIGNDATA);
QUIB_SAME_AS_EXPORT(OpenDesktop);
QUIB_SAME_AS_EXPORT(CloseDesktop);
QUIB_SAME_AS_EXPORT(GetHistory);
QUIB_SAME_AS_EXPORT(GetGakuHistory);
QUIB_SAME_AS_EXPORT(StoreHistory);
QUIB_SAME_AS_EXPORT(StoreHistoryWithoutYomi);
QUIB_SAME_AS_EXPORT(StoreGakuHistory);
QUIB_SAME_AS_EXPORT(ResetGakuHistory);
QUIB_SAME_AS_EXPORT(ClearHistory);
QUIB_SAME_AS_EXPORT(SetHistorySaveMode);
QUIB_SAME_AS_EXPORT(CreateSession);
QUIB_SAME_AS_EXPORT(DestroySession);
QUIB_SAME_AS_EXPORT(CommunicateSession);
QUIB_SAME_AS_EXPORT(GetSessionStatus);
QUIB_SAME_AS_EXPORT(ChangeSessionStatus);
QUIB_SAME_AS_EXPORT(UpdateCorrectHistory);
QUIB_SAME_AS_EXPORT(ClearCorrectHistory);
QUIB_SAME_AS_EXPORT(GetBywayCandidate_DataNum);
QUIB_SAME_AS_EXPORT(GetBywayCandidate_Cursor);
QUIB_SAME_AS_EXPORT(SetBywayCandidate_CursorPos);
QUIB_SAME_AS_EXPORT(GetBywayCandidate_StrAndType);
QUIB_SAME_AS_EXPORT(GetBywayCandidate_CommentStr);
QUIB_SAME_AS_EXPORT(IsInTypeBywayCandidate);
QUIB_SAME_AS_EXPORT(GetDecodedFucKeyCustomData);
QUIB_SAME_AS_EXPORT(GetDecodedRomajiCustomData);
#undef QUIB_SAME_AS_EXPORT

TEST(Host, LoadsTheBuiltLibrariesFromTheConfiguredFolder) {
  quibhost::Host host;
  std::string error;
  ASSERT_TRUE(host.LoadConfig(quibhost::DefaultConfigPath(), &error)) << error;
  ASSERT_TRUE(host.LoadLibraries(&error)) << error;
  ASSERT_NE(nullptr, host.core_module());
  ASSERT_NE(nullptr, host.de_module());
  EXPECT_NE(host.core_module(), host.de_module());
  EXPECT_NE(nullptr, host.CoreSymbol("SetWinRegFuncTbl"));
  EXPECT_EQ(nullptr, host.DeSymbol("SetWinRegFuncTbl")) << "only the core has it";
  // Both libraries export this name. A lookup that searched the whole process could give the same
  // address for both, so the two addresses must differ.
  EXPECT_NE(host.CoreSymbol("MV_SetCommonFuncTable"), host.DeSymbol("MV_SetCommonFuncTable"))
      << "each library has its own";

  const auto& libs = host.libraries();
  // Fatal on a mismatch, because the checks below index up to libs[2].
  ASSERT_EQ(3u, libs.size());
  EXPECT_EQ("quibx3core.so", libs[0].file);
  EXPECT_EQ(std::string(QUIB_TEST_LIB_DIR) + "/quibx3core.so", libs[0].path);
  // Vector equality checks the order of the setup calls too, not just which ones were made.
  EXPECT_EQ((std::vector<std::string>{"MV_SetCommonFuncTable", "SetWinRegFuncTbl"}),
            libs[0].setup_calls);
  EXPECT_EQ("quibx3de.so", libs[1].file);
  EXPECT_EQ((std::vector<std::string>{"MV_SetCommonFuncTable"}), libs[1].setup_calls);
  EXPECT_EQ("quibx3ae.so", libs[2].file) << "the prediction module, when it is there";
  EXPECT_EQ((std::vector<std::string>{"MV_SetCommonFuncTable"}), libs[2].setup_calls);
  EXPECT_TRUE(host.LoadLibraries(&error)) << "a second call keeps what is loaded";

  // Without the prediction module the host loads the other two.
  TempDir two;
  // Links to two of the three libraries make a folder that lacks only quibx3ae.so, while the built
  // files stay where they are.
  for (const char* file : {"quibx3core.so", "quibx3de.so"}) {
    ASSERT_EQ(0, symlink((std::string(QUIB_TEST_LIB_DIR) + "/" + file).c_str(),
                         (two.path() + "/" + file).c_str()));
  }
  quibhost::Host without;
  without.config().Set("ModulePath", "ServerModules", two.path().c_str());
  ASSERT_TRUE(without.LoadLibraries(&error)) << error;
  EXPECT_EQ(2u, without.libraries().size());
}

TEST(Host, FolderWithoutATrailingSlashWorks) {
  quibhost::Host host;
  host.config().Set("ModulePath", "ServerModules", QUIB_TEST_LIB_DIR);
  std::string error;
  ASSERT_TRUE(host.LoadLibraries(&error)) << error;
  // The expected path has exactly one slash between folder and file, so the host must add the
  // separator itself.
  EXPECT_EQ(std::string(QUIB_TEST_LIB_DIR) + "/quibx3de.so", host.libraries()[1].path);
}

TEST(Host, LoadFailuresNameWhatFailed) {
  TempDir empty;
  const struct {
    const char* what;
    const char* folder;  // null: not configured
    std::string expected;
  } cases[] = {
      {"missing folder", "/nonexistent/quib/modules/", "/nonexistent/quib/modules/"},
      {"folder without the libraries", empty.path().c_str(),
       empty.path() + "/quibx3core.so"},
      {"a file named as the folder", QUIB_TEST_LIB_DIR "/quibx3core.so", "is not a folder"},
      {"no folder configured", nullptr, "ModulePath/ServerModules"},
  };
  for (const auto& c : cases) {
    // A fresh host for each case keeps a folder set by an earlier row from reaching the row that
    // configures none.
    quibhost::Host host;
    if (c.folder) host.config().Set("ModulePath", "ServerModules", c.folder);
    std::string error;
    EXPECT_FALSE(host.LoadLibraries(&error)) << c.what;
    // Searches for a part of the message, so the wording around the path or setting name may
    // change freely.
    EXPECT_NE(std::string::npos, error.find(c.expected)) << c.what << ": " << error;
    EXPECT_EQ(nullptr, host.core_module()) << c.what;
    EXPECT_TRUE(host.libraries().empty()) << c.what;
  }
}

}  // namespace

// The user interface's services for extension modules, through the export
// as the host binds exports.
namespace {

TEST(HostExtensionServices, TheStaticInterfacesOfTheBuiltLibrary) {
  quibhost::Host host;
  std::string error;
  ASSERT_TRUE(host.LoadConfig(quibhost::DefaultConfigPath(), &error)) << error;
  ASSERT_TRUE(host.LoadLibraries(&error)) << error;
  using Query = int (*)(int, void**);
  // The lookup yields an untyped address, so Query must match the export's real signature; the
  // compiler can't check this cast.
  auto query = reinterpret_cast<Query>(host.CoreSymbol("UI_QueryStaticInterface"));
  ASSERT_NE(nullptr, query);
  void* helper = nullptr;
  void* factory = nullptr;
  ASSERT_EQ(1, query(3, &helper));
  ASSERT_EQ(1, query(4, &factory));
  void* again = nullptr;
  // Asking again must give the same pointer: 3 and 4 name shared objects, not new ones made for
  // each query.
  EXPECT_EQ(1, query(3, &again));
  EXPECT_EQ(helper, again);
  EXPECT_EQ(1, query(4, &again));
  EXPECT_EQ(factory, again);
  // Starts out as a non-null address, so that a query which cleared it on failure would be
  // noticed.
  void* out = &again;
  EXPECT_EQ(0, query(5, &out));
  EXPECT_EQ(static_cast<void*>(&again), out) << "left alone";

  EXPECT_EQ(0, static_cast<CExtMenuHelper*>(helper)->PopupMenuByID(nullptr, POINT{0, 0}, 2));
  // The cast from void* is unchecked: interface 4 has to be the CExtFactory, as 3 is the
  // CExtMenuHelper.
  auto* lists = static_cast<CExtFactory*>(factory);
  void* list = lists->Create();
  ASSERT_NE(nullptr, list);
  lists->Delete(list);
  lists->Release();
  void* still = lists->Create();
  EXPECT_NE(nullptr, still) << "the static factory outlives Release";
  lists->Delete(still);
}

}  // namespace
