// Every entry of the modules the system loads by path, called the way the
// system calls it: through the caller's own pointer types, from a program
// apart from the module. A clang build with -fsanitize=function stops at an
// entry defined with other parameter types (test.sh's clang stage runs this
// suite); the kanji-information module has a suite of its own.
//
// The calls ask for nothing (no handle, no dictionary): what is checked is
// that each entry is reached through its type and answers as a module
// without work to do answers.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ce/spell_check_if.h"
#include "common/dic_request.h"
#include "host/quibhost.h"
#include "modules/api/association_engine.h"
#include "modules/api/recordmgr_api.h"
#include "modules/api/rich_module.h"
#include "platform/core/module_call.h"
#include "platform/core/quib_dar.h"
#include "quib_test_paths.h"
#include "shell/reconv_lib.h"

// Type of MV_SetCommonFuncTable, which the engine test looks up by name in both engine modules.
// The typedef stands outside the anonymous namespace as extern "C", so that the pointer type has C
// linkage. The test calls the entry twice for a module: with the host's table before Construct,
// and with null after Destruct.
extern "C" typedef void (*SetFuncTableFn)(tagCOMMON_FUNCTBL* table);

namespace {

// One entry: its exported name and a call through the caller's type, which
// checks the answer.
struct EntryCall {
  // CallEach looks this up as it stands, so it must be the full exported name there. The engine
  // test stores the name without its prefix and adds the prefix before the lookup.
  const char* name;
  // Takes the raw address from dlsym. The cast to the entry's own type happens inside the lambda,
  // which lets entries of quite different signatures share one vector.
  std::function<void(void* entry)> call;
};

// Fn cannot be deduced and must be named at the call. The cast checks nothing: a type that does
// not match the module's definition still compiles, and shows only when the entry is called in a
// build that checks function types.
template <typename Fn>
Fn As(void* entry) {
  return reinterpret_cast<Fn>(entry);
}

// The entries are called in the order listed, and a list may depend on it: RM_Error, for one, is
// expected to report the failure of the call before it.
struct ModuleCase {
  std::string path;
  std::vector<EntryCall> entries;
};

// The ASSERT lines return from this function only. After a failed load or a missing entry the rest
// of this module's list is skipped, and control goes back to the test that called.
void CallEach(const ModuleCase& module) {
  SCOPED_TRACE(module.path);
  // RTLD_NOW resolves the module's functions at once, so an unresolved one fails here with a
  // dlerror text and not in the middle of a later call. RTLD_LOCAL keeps the module's names from
  // serving modules loaded after it.
  void* handle = dlopen(module.path.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(nullptr, handle) << dlerror();
  for (const EntryCall& entry : module.entries) {
    // Lasts until the end of this pass, so a failed check inside the lambda is reported with both
    // the module's path and the entry's name.
    SCOPED_TRACE(entry.name);
    void* address = dlsym(handle, entry.name);
    // Has to be fatal, since the lambda would otherwise call through a null pointer.
    ASSERT_NE(nullptr, address) << "the module exports the entry";
    entry.call(address);
  }
  // The modules stay loaded: a module's threads or exit handlers may still
  // refer to its code, as they do under the host, which never unloads one.
}

TEST(ModuleEntries, TheRichDictionaryModuleAnswersThroughTheEnginesTypes) {
  // The variables are static so that the lambdas can use them with an empty capture list.
  static WCHAR text[4096];
  // The two open calls are given a null first argument and are expected to answer 0. The calls
  // after them pass -1 and not this variable, so none of them depends on what an open wrote here.
  static int handle, index, width, height, count;
  static DWORD a, b;
  CallEach({std::string(QUIB_TEST_LIB_DIR) + "/quibrichdic.so",
            {{"RT_Open", [](void* e) { EXPECT_EQ(0, As<RT_OpenFn>(e)(nullptr, &handle)); }},
             {"RT_Open2", [](void* e) { EXPECT_EQ(0, As<RT_Open2Fn>(e)(nullptr, &handle)); }},
             {"RT_Close", [](void* e) { As<RT_CloseFn>(e)(-1); }},
             {"RT_CheckDic", [](void* e) { EXPECT_EQ(0, As<RT_CheckDicFn>(e)(-1)); }},
             {"RT_GetDicTitle", [](void* e) { EXPECT_EQ(0, As<RT_GetDicTitleFn>(e)(-1, text)); }},
             {"RT_GetCopyright", [](void* e) { EXPECT_EQ(0, As<RT_GetCopyrightFn>(e)(-1, text)); }},
             {"RT_GetResource", [](void* e) { EXPECT_EQ(0, As<RT_GetResourceFn>(e)(-1, 0, &a, &b)); }},
             {"RT_GetContentsLenMax", [](void* e) { EXPECT_EQ(0, As<RT_GetContentsLenMaxFn>(e)(-1)); }},
             {"RT_IsKeywordExist",
              [](void* e) { EXPECT_EQ(0, As<RT_IsKeywordExistFn>(e)(-1, u"い", &index, 64)); }},
             {"RT_GetContents", [](void* e) { EXPECT_EQ(0, As<RT_GetContentsFn>(e)(-1, 0, &index, text)); }},
             {"RT_GetKeyword", [](void* e) { EXPECT_EQ(0, As<RT_GetKeywordFn>(e)(-1, 0, text, 0)); }},
             {"RT_LoadResource",
              [](void* e) { EXPECT_EQ(0, As<RT_LoadResourceFn>(e)(-1, nullptr, 0, 0, 0, 0, 0, 0)); }},
             {"RT_GetResourceSize",
              [](void* e) {
                EXPECT_EQ(0, As<RT_GetResourceSizeFn>(e)(-1, nullptr, 0, &width, &height, 0, 0, 0));
              }},
             {"RT_GetExtTag", [](void* e) { EXPECT_EQ(nullptr, As<RT_GetExtTagFn>(e)(-1, u"BASE")); }},
             {"RT_FreeData", [](void* e) { As<RT_FreeDataFn>(e)(nullptr); }},
             {"RT_GetSearchTarget", [](void* e) { EXPECT_EQ(0, As<RT_GetSearchTargetFn>(e)(-1)); }},
             {"RT_NotifyUseSharedMem", [](void* e) { As<RT_NotifyUseSharedMemFn>(e)(0); }},
             {"RT_CheckDrtUpdate", [](void* e) { EXPECT_EQ(0, As<RT_CheckDrtUpdateFn>(e)(-1)); }},
             {"RT_Resize",
              [](void* e) {
                EXPECT_EQ(0, As<RT_ResizeFn>(e)(-1, 0, nullptr, 0, 0, &width, &height, 0, 0));
              }},
             {"RT_Paint", [](void* e) { EXPECT_EQ(0, As<RT_PaintFn>(e)(nullptr, 0, 0)); }},
             {"RT_MouseEvent",
              [](void* e) { EXPECT_EQ(0, As<RT_MouseEventFn>(e)(nullptr, 0, 0, 0, &count)); }},
             {"RT_CopyDataToClipboard",
              [](void* e) { EXPECT_EQ(0, As<RT_CopyDataToClipboardFn>(e)(nullptr)); }},
             {"RT_GetKwicSize", [](void* e) { EXPECT_EQ(0, As<RT_GetKwicSizeFn>(e)(0)); }},
             {"RT_GetKwic", [](void* e) { EXPECT_EQ(0, As<RT_GetKwicFn>(e)(0, text)); }},
             {"RT_CopyKwicToClipboard",
              [](void* e) { EXPECT_EQ(0, As<RT_CopyKwicToClipboardFn>(e)(nullptr, 0)); }},
             {"RT_CheckDicChanged",
              [](void* e) { EXPECT_EQ(0, As<RT_CheckDicChangedFn>(e)(nullptr, nullptr)); }},
             {"RT_GetSelectStringSize", [](void* e) { EXPECT_EQ(0, As<RT_GetSelectStringSizeFn>(e)()); }},
             {"RT_GetSelectString", [](void* e) { EXPECT_EQ(0, As<RT_GetSelectStringFn>(e)(text)); }},
             {"RT_SelectAll", [](void* e) { EXPECT_EQ(0, As<RT_SelectAllFn>(e)(nullptr, 0)); }}}});
  // The list above holds 29 entries. An entry added to the module's count fails this check, a
  // reminder to add its call above and then raise the number. Only the count is compared, not the
  // names.
  EXPECT_EQ(kRtEntryCount, 29);
}

TEST(ModuleEntries, TheRecordManagerAnswersThroughTheReferenceEnginesTypes) {
  static char record[64];
  static int length;
  static int32_t position;
  // Login and logout frame the list and are expected to answer 0. The calls between them get null
  // names or the handle -1 and must be refused: RM_Open2 with a negative value, the others with a
  // value other than 0.
  CallEach({std::string(QUIB_TEST_LIB_DIR) + "/quibrecordmgr.so",
            {{"RM_Login2", [](void* e) { EXPECT_EQ(0, As<RM_Login2Fn>(e)(0, 0)); }},
             {"RM_Create2",
              [](void* e) {
                // This refusal is also the setup for the next entry: RM_Error must answer non-zero
                // because a call has just failed. Keep the two together and in this order.
                EXPECT_NE(0, As<RM_Create2Fn>(e)(nullptr, nullptr, 0, nullptr, nullptr, 0, 0));
              }},
             {"RM_Error", [](void* e) { EXPECT_NE(0, As<RM_ErrorFn>(e)()) << "the refusal before"; }},
             {"RM_Open2", [](void* e) { EXPECT_LT(As<RM_Open2Fn>(e)(nullptr, nullptr, 0, 0, 0), 0); }},
             {"RM_Drop2", [](void* e) { EXPECT_NE(0, As<RM_Drop2Fn>(e)(nullptr, nullptr, 0)); }},
             {"RM_Stat", [](void* e) { EXPECT_NE(0, As<RM_StatFn>(e)(-1, record, &length, nullptr)); }},
             {"RM_Insert", [](void* e) { EXPECT_NE(0, As<RM_InsertFn>(e)(-1, record, 0, 0)); }},
             {"RM_Update", [](void* e) { EXPECT_NE(0, As<RM_UpdateFn>(e)(-1, record, 0, 0)); }},
             {"RM_Delete", [](void* e) { EXPECT_NE(0, As<RM_DeleteFn>(e)(-1)); }},
             {"RM_Get",
              [](void* e) { EXPECT_NE(0, As<RM_GetFn>(e)(-1, record, &length, 0, record, 0, 0)); }},
             {"RM_Step", [](void* e) { EXPECT_NE(0, As<RM_StepFn>(e)(-1, record, &length, 0, 0)); }},
             {"RM_GetPosition", [](void* e) { EXPECT_NE(0, As<RM_GetPositionFn>(e)(-1, &position)); }},
             {"RM_GetDirect",
              [](void* e) { EXPECT_NE(0, As<RM_GetDirectFn>(e)(-1, record, &length, 0, 0, 0)); }},
             {"RM_Close", [](void* e) { EXPECT_NE(0, As<RM_CloseFn>(e)(-1)); }},
             {"RM_Logout2", [](void* e) { EXPECT_EQ(0, As<RM_Logout2Fn>(e)(0, 0)); }}}});
}

TEST(ModuleEntries, TheSpellingModuleAnswersThroughTheSessionsTypes) {
  // Without dictionaries named, preparing fails and nothing is checked.
  static SPELLCHECK_PARAM param;
  static SPELLCHECK_REQUEST request;
  // Four of the ordinals are called through SpellPrepareFn. Ordinals 4 and 17 get a null parameter
  // block and must answer non-zero, while 7 and 5 get the static block and must answer 0. The
  // check itself, ordinal 43, answers -1 here and not 0.
  CallEach({QUIB_TEST_SPELL_MODULE,
            {{"QbOrdinal4", [](void* e) { EXPECT_NE(0, As<SpellPrepareFn>(e)(nullptr)); }},
             {"QbOrdinal19", [](void* e) { EXPECT_EQ(0, As<SpellBeginFn>(e)(0, &param)); }},
             {"QbOrdinal43", [](void* e) { EXPECT_EQ(-1, As<SpellCheckFn>(e)(0, &request, &param, 0)); }},
             {"QbOrdinal7", [](void* e) { EXPECT_EQ(0, As<SpellPrepareFn>(e)(&param)); }},
             {"QbOrdinal20", [](void* e) { EXPECT_EQ(0, As<SpellReplacedFn>(e)(&param, 0)); }},
             {"QbOrdinal17", [](void* e) { EXPECT_NE(0, As<SpellPrepareFn>(e)(nullptr)); }},
             {"QbOrdinal5", [](void* e) { EXPECT_EQ(0, As<SpellPrepareFn>(e)(&param)); }}}});
}

TEST(ModuleEntries, TheReadingListModuleAnswersThroughTheShellsTypes) {
  static int error;
  static char16_t buffer[256];
  // The entries are exported under names made of their ordinals. Ordinals 2, 5 and 6 have no
  // answer checked here, so for them the test is that the call through the caller's type returns.
  CallEach({std::string(QUIB_TEST_BINARY_DIR) + "/dic/QUIB20MC.DLL",
            {{"ordinal_2", [](void* e) { As<McInitFn>(e)("", "", "", "", ""); }},
             {"ordinal_3", [](void* e) { EXPECT_EQ(0, As<McReadStrWFn>(e)(nullptr, 0, &error)); }},
             {"ordinal_4", [](void* e) { EXPECT_EQ(0, As<McReadListFn>(e)("", buffer, 0, 0, nullptr)); }},
             {"ordinal_5", [](void* e) { As<McReadListWFn>(e)(u"", buffer, 0, 0, nullptr); }},
             {"ordinal_6",
              [](void* e) { As<McReadListWAFn>(e)(u"", buffer, 0, 0, nullptr, 0, 0); }}}});
}

TEST(ModuleEntries, TheAssociationModuleIsMadeThroughTheSessionsType) {
  // A non-null answer is the whole check; no method of the object is called.
  CallEach({std::string(QUIB_TEST_LIB_DIR) + "/quib20se.so",
            {{"QBSE_Construct", [](void* e) { EXPECT_NE(nullptr, As<QBSE_ConstructFn>(e)()); }}}});
}

// The dictionary engine and the prediction module, through the handle's
// types: made with the host's file manager, asked a command that is not
// theirs, ended.
TEST(ModuleEntries, TheEngineModulesAnswerThroughTheHandlesTypes) {
  // Serves both modules with its function table and file manager. No configuration is loaded into
  // it, as the calls below need only these two.
  static quibhost::Host host;
  // Carries the object from Construct to the later lambdas, which capture nothing. The second
  // module's Construct overwrites it, after the first module's object has been destroyed.
  static void* instance;
  struct Engine {
    std::string path;
    const char* prefix;
  } engines[] = {{std::string(QUIB_TEST_LIB_DIR) + "/quibx3de.so", "QBDE_"},
                 {std::string(QUIB_TEST_LIB_DIR) + "/quibx3ae.so", "QBAE_"}};
  // CallEach does not fit here: the function table must be set between loading the module and the
  // first entry, and taken back after the last.
  for (const Engine& engine : engines) {
    void* handle = dlopen(engine.path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(nullptr, handle) << dlerror();
    auto set = reinterpret_cast<SetFuncTableFn>(dlsym(handle, "MV_SetCommonFuncTable"));
    ASSERT_NE(nullptr, set);
    set(host.FuncTable());
    // Chooses the entries by module: three CallDic entries for QBDE_, two CallDar entries for
    // QBAE_, whose packets have types of their own.
    const bool de = std::string(engine.prefix) == "QBDE_";
    // Builds the exported name, for example "QBDE_" and "CallDicCmn" to "QBDE_CallDicCmn".
    auto name = [&](const char* entry) { return std::string(engine.prefix) + entry; };
    static tagCMNPAC cmn;
    static tagANLPAC anl;
    static tagUTPAC utl;
    static tagCMNPAC_AE cmnAe;
    static tagUTPAC_AE utlAe;
    // As a constant passed by value it can be used in the lambdas without being captured.
    constexpr DWORD kNoCommand = 0xFFFF;
    // Construct has to stay first, because each later entry is handed the instance it stores.
    std::vector<EntryCall> entries = {
        {"Construct",
         [](void* e) {
           instance = As<modulecall::ConstructFn>(e)(host.FileManager(), 0);
           EXPECT_NE(nullptr, instance);
         }}};
    if (de) {
      entries.push_back({"CallDicCmn", [](void* e) {
                           EXPECT_EQ(0, As<modulecall::EntryFn<tagCMNPAC>>(e)(instance, kNoCommand, &cmn));
                         }});
      entries.push_back({"CallDicAnl", [](void* e) {
                           EXPECT_EQ(0, As<modulecall::EntryFn<tagANLPAC>>(e)(instance, kNoCommand, &anl));
                         }});
      entries.push_back({"CallDicUtl", [](void* e) {
                           EXPECT_EQ(0, As<modulecall::EntryFn<tagUTPAC>>(e)(instance, kNoCommand, &utl));
                         }});
    } else {
      entries.push_back({"CallDarCmn", [](void* e) {
                           EXPECT_EQ(0, As<modulecall::EntryFn<tagCMNPAC_AE>>(e)(instance, kNoCommand,
                                                                                  &cmnAe));
                         }});
      entries.push_back({"CallDarUtl", [](void* e) {
                           EXPECT_EQ(0, As<modulecall::EntryFn<tagUTPAC_AE>>(e)(instance, kNoCommand,
                                                                                 &utlAe));
                         }});
    }
    // Added after the branch so that it comes last for either module; a command placed behind it
    // would be given a destroyed object.
    entries.push_back({"Destruct", [](void* e) { As<modulecall::DestructFn>(e)(instance); }});
    for (EntryCall& entry : entries) {
      SCOPED_TRACE(name(entry.name));
      void* address = dlsym(handle, name(entry.name).c_str());
      // This stands in the test body itself, so a missing entry ends the whole test: the remaining
      // entries, Destruct among them, and any module still to come are not called.
      ASSERT_NE(nullptr, address);
      entry.call(address);
    }
    set(nullptr);
  }
}

}  // namespace
