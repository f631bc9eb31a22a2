/*
 * Calls the host's function table the way a library does, by taking an entry at its CMFT_ offset
 * and casting it to its type. The tests load a real module and look up its symbols, build and free
 * the file reference and file handle objects, and compare the set of filled slots with the
 * expected one. What an entry hands out goes back through its matching release.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "host_test_util.h"
#include "quib_test_paths.h"

using quibhost_test::Entry;

namespace {

const std::string kDeLibrary = std::string(QUIB_TEST_LIB_DIR) + "/quibx3de.so";

TEST(HostFuncTable, ModuleLoadLookUpAndRelease) {
  quibhost::Host host;
  auto load = Entry<CMFT_DlopenFn>(host, CMFT_DLOPEN);
  auto find = Entry<CMFT_DlsymFn>(host, CMFT_DLSYM);
  auto release = Entry<CMFT_DlcloseFn>(host, CMFT_DLCLOSE);

  EXPECT_EQ(nullptr, load("/nonexistent/quibx3de.so", 1)) << "a missing module gives null";
  EXPECT_EQ(nullptr, load(QUIB_TEST_LIB_DIR, 1)) << "a folder is no module";
  EXPECT_EQ(nullptr, load("", 1));

  void* module = load(kDeLibrary.c_str(), 1);
  ASSERT_NE(nullptr, module) << kDeLibrary;
  EXPECT_NE(nullptr, find(module, "MV_SetCommonFuncTable"));
  EXPECT_EQ(nullptr, find(module, "cmft_FuncTablep")) << "hidden symbols are not found";
  EXPECT_EQ(nullptr, find(module, "NoSuchExport"));
  // A small number cast to a pointer: the entry has to recognise it by its value, since reading a
  // name at address 3 would crash.
  EXPECT_EQ(nullptr, find(module, reinterpret_cast<const char*>(uintptr_t{3})))
      << "an ordinal in the name position answers null";
  // With glibc, dlsym takes a null handle as a search through all loaded objects, so the entry
  // must answer null without passing it on.
  EXPECT_EQ(nullptr, find(nullptr, "MV_SetCommonFuncTable"));
  EXPECT_EQ(0, release(module));
}

TEST(HostFuncTable, ReleasedModuleStaysWhileTheHostHoldsIt) {
  quibhost::Host host;
  auto load = Entry<CMFT_DlopenFn>(host, CMFT_DLOPEN);
  auto find = Entry<CMFT_DlsymFn>(host, CMFT_DLSYM);
  auto release = Entry<CMFT_DlcloseFn>(host, CMFT_DLCLOSE);
  // This first load keeps a reference for the whole test, so releasing `first` does not unmap the
  // module and the address found before stays valid.
  void* held = load(kDeLibrary.c_str(), 1);
  ASSERT_NE(nullptr, held);
  void* first = load(kDeLibrary.c_str(), 1);
  void* address = find(first, "MV_SetCommonFuncTable");
  EXPECT_EQ(0, release(first));
  void* again = load(kDeLibrary.c_str(), 1);
  EXPECT_EQ(address, find(again, "MV_SetCommonFuncTable"))
      << "the module's code stays in place between a release and the next load";
  release(again);
  release(held);
}

TEST(HostFuncTable, FileReferenceAndHandle) {
  quibhost::Host host;
  NSIO_MNG* mng = host.FileManager();
  MV_FILEREF ref = {};
  std::string path = "/some/where/file.dic";
  ASSERT_EQ(1, Entry<CMFT_MakeFileRefFn>(host, CMFT_MAKE_FILEREF)(&ref, mng, 7, path.c_str()));
  EXPECT_EQ(mng, ref.mng);
  EXPECT_EQ(7u, ref.flag);
  ASSERT_NE(nullptr, ref.path);
  // Compares the pointers. A reference that kept the caller's pointer would dangle once the
  // caller's string is gone.
  EXPECT_NE(path.c_str(), ref.path) << "the reference keeps its own copy of the path";
  EXPECT_EQ(path, ref.path);
  ASSERT_NE(nullptr, ref.release);
  ref.release(&ref);  // frees the copy (the sanitizer build checks it)
  EXPECT_EQ(nullptr, ref.path);

  // The descriptor is stored as given, even -1. The handle goes back through the table's own free
  // entry.
  _MV_FHANDLE* handle = Entry<CMFT_MakeFHandleFn>(host, CMFT_MAKE_FHANDLE)(mng, -1);
  ASSERT_NE(nullptr, handle);
  EXPECT_EQ(mng, handle->mng);
  EXPECT_EQ(-1, handle->fd);
  Entry<CMFT_FreeFHandleFn>(host, CMFT_FREE_FHANDLE)(handle);
}

TEST(HostFuncTable, OnlyTheEntriesTheLibrariesUseAreFilled) {
  const std::set<int> used = {
      CMFT_WCSLEN,       CMFT_WCSCPY,       CMFT_WCSNCPY,     CMFT_WCSCAT,      CMFT_WCSCMP,
      CMFT_WCSNCMP,      CMFT_WCSDUP,       CMFT_WCSCHR,      CMFT_WCSNCAT,     CMFT_WCSSTR,
      CMFT_WCSTOL,       CMFT_WCSPBRK,      CMFT_WCSTOK,      CMFT_WCSNICMP,    CMFT_WCSICMP,
      CMFT_WCSLWR,       CMFT_WCSUPR,       CMFT_GETCONFIG,   CMFT_DLOPEN,      CMFT_DLSYM,
      CMFT_DLCLOSE,      CMFT_SJIS_TO_WCS,  CMFT_WCS_TO_SJIS, CMFT_WCS_TO_UCS2, CMFT_UCS2_TO_WCS,
      CMFT_MAKE_FILEREF, CMFT_MAKE_FHANDLE, CMFT_FREE_FHANDLE};
  quibhost::Host host;
  tagCOMMON_FUNCTBL* table = host.FuncTable();
  for (int offset = 0; offset < CMFT_TABLE_BYTES; offset += 4) {
    // Offsets step by 4 while the slots are indexed one by one, so offset 8 is slot 2. A slot
    // filled beyond the list fails just as a missing one does.
    bool filled = table->slot[offset / 4] != nullptr;
    EXPECT_EQ(used.count(offset) != 0, filled) << "offset " << offset;
  }
}

}  // namespace
