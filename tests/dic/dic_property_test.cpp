/*
 * Checks how CDicProperty keeps the settings and file names of ten dictionary sets, and how
 * CDicPath holds a number and a path. Each test builds its own object, so values set in one test
 * do not reach the next, and each starts from the constructor's defaults. FileSet carries names
 * into SetDicName and back out of GetDicName. The hosted tests add the shared block: setters write
 * through to it, while changes made in the block come back only through CheckSharedDic with the
 * share switch on.
 */
#include "dic/dic_property.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dic/dic_error.h"
#include "dic/dic_lib_unix.h"
#include "support/hosted_test.h"

namespace {

// A null title compares as an empty string here, so a test that must tell null from empty has to
// compare the pointer itself. The byte overload below has no such check and needs a real string.
std::u16string Str(const WCHAR* s) { return s != nullptr ? std::u16string(s) : std::u16string(); }
std::string Str(const unsigned char* s) { return reinterpret_cast<const char*>(s); }

// The path buffers of a tagDICFILESET, owned by the test.
struct FileSet {
  char user[kDicPathBufferSize] = {};
  char sys[kDicSetFileCount][kDicPathBufferSize] = {};
  tagDICFILESET set{};

  // The set points into this object's own arrays, so a copied FileSet would still refer to the
  // buffers of the one it was copied from.
  explicit FileSet(DWORD index) {
    set.dwDicSetNo = index;
    set.pszUserDic = user;
    for (int j = 0; j < kDicSetFileCount; ++j) set.apszDic[j] = sys[j];
  }
};

TEST(DicProperty, DefaultsOfEverySet) {
  CDicProperty props;
  EXPECT_EQ(Str(props.GetDicSetTitle(0)), u"辞書１");
  EXPECT_EQ(Str(props.GetDicSetTitle(8)), u"辞書９");
  EXPECT_EQ(Str(props.GetDicSetTitle(9)), u"辞書０");
  // Indexed by kind: the first and last kinds start at 3, the five between them at 1.
  const DWORD autoModes[kDicAutoAppendKinds] = {3, 1, 1, 1, 1, 1, 3};
  for (DWORD set = 0; set < kDicSetCount; ++set) {
    EXPECT_EQ(props.GetGakuMode(set), 1u);
    for (DWORD k = 0; k < kDicAutoAppendKinds; ++k)
      EXPECT_EQ(props.GetAutoAppendMode(set, k), autoModes[k]) << "set " << set << " kind " << k;
    EXPECT_EQ(props.GetAiGakuMode(set), 2u);
    EXPECT_EQ(props.GetAppendCaps(set), 1u);
    EXPECT_EQ(props.GetTakeInMode(set), 0u);
  }
  // Both neighbours in range answer 3 by default, so a 0 shows that the index was refused and not
  // clamped or wrapped.
  EXPECT_EQ(props.GetAutoAppendMode(10, 0), 0u) << "a set past the ten";
  EXPECT_EQ(props.GetAutoAppendMode(0, 7), 0u) << "a kind past the seven";
  EXPECT_EQ(props.GetActiveDic(), 0u);
  EXPECT_EQ(props.GetDefaultDic(), 0u);

  const tagHYOKIMODE& mode = props.GetHyokiMode();
  // The space and the ASCII punctuation without <, = and >, which gives the 30 characters counted
  // next.
  EXPECT_EQ(std::string(mode.szHankaku), " !\"#$%&'()*+,-./:;?@[\\]^_`{|}~");
  EXPECT_EQ(strlen(mode.szHankaku), 30u);
  EXPECT_EQ(mode.szZenkaku[0], 0);
  EXPECT_EQ(mode.dwOkuri, 0u);
  EXPECT_EQ(mode.dwUnifyKind, 1u);
  EXPECT_EQ(mode.dwZenCode, 1u);
}

TEST(DicProperty, SettersRefuseValuesOutOfRangeAndKeepTheOldAnswer) {
  CDicProperty props;
  struct Case {
    const char* name;
    int result;
    DWORD after;
    DWORD old;
  };
  DWORD old = 77;
  // The setters run while this table is being filled. Braced initializers are evaluated left to
  // right, so within a row the getter reads the state left by the setter before it.
  const Case cases[] = {
      {"auto-append value 4", props.SetAutoAppendMode(0, 0, 4, &old), props.GetAutoAppendMode(0, 0),
       77},
      {"auto-append type 7", props.SetAutoAppendMode(0, 7, 1, &old), props.GetAutoAppendMode(0, 6),
       77},
      {"learning mode 2", props.SetGakuMode(2, 2, &old), props.GetGakuMode(2), 77},
      {"AI learning 3", props.SetAiGakuMode(2, 3, &old), props.GetAiGakuMode(2), 77},
      {"take-in 2", props.SetTakeInMode(2, 2, &old), props.GetTakeInMode(2), 77},
      {"append-caps of set 10", props.SetAppendCaps(10, 5, &old), props.GetAppendCaps(9), 77},
  };
  // The defaults of what each row reads back. The rows with an index out of range read the last
  // valid neighbour, kind 6 or set 9, to show that nothing spilled into it.
  const DWORD unchanged[] = {3, 3, 1, 2, 0, 1};
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(cases[i].result, 0) << cases[i].name;
    EXPECT_EQ(cases[i].after, unchanged[i]) << cases[i].name;
  }
  EXPECT_EQ(old, 77u) << "a refused setter writes no old value";

  // 3 is accepted where 4 was refused above, so 3 is the highest auto-append value. Kind 2 starts
  // at 1, which is the old value handed back.
  EXPECT_EQ(props.SetAutoAppendMode(4, 2, 3, &old), 1);
  EXPECT_EQ(old, 1u);
  EXPECT_EQ(props.GetAutoAppendMode(4, 2), 3u);
  EXPECT_EQ(props.SetAppendCaps(4, 12345, &old), 1) << "append-caps takes any value";
  EXPECT_EQ(props.GetAppendCaps(4), 12345u);
}

TEST(DicProperty, DefaultAndActiveIndexes) {
  CDicProperty props;
  DWORD old = 0;
  // Setting the default also moves the active index: both go from 0 to 5. The reverse does not
  // hold, as making 3 active leaves the default at 5.
  EXPECT_EQ(props.SetDefaultDic(5, &old), 1);
  EXPECT_EQ(old, 0u);
  EXPECT_EQ(props.GetDefaultDic(), 5u);
  EXPECT_EQ(props.GetActiveDic(), 5u);
  EXPECT_EQ(props.SetActiveDic(3, &old), 1);
  EXPECT_EQ(old, 5u);
  EXPECT_EQ(props.GetActiveDic(), 3u);
  EXPECT_EQ(props.GetDefaultDic(), 5u);
  // Cleared first so that the code read below can only come from the refused call.
  dSetLastError(0);
  EXPECT_EQ(props.SetActiveDic(10, &old), 0);
  EXPECT_EQ(dGetLastError(), DICERR_NO_DICSET) << "an index past the sets";
  EXPECT_EQ(props.SetDefaultDic(10, &old), 0);
  EXPECT_EQ(props.GetActiveDic(), 3u);
}

TEST(DicProperty, NamesAreStoredCopiedOutAndEmptied) {
  CDicProperty props;
  FileSet in(2);
  strcpy(in.user, "/u/user.dic");
  strcpy(in.sys[0], "/s/main.dic");
  strcpy(in.sys[1], "/s/more.dic");
  in.set.adwDicFlag[0] = 1;
  in.set.adwDicFlag[1] = 0;
  ASSERT_EQ(props.SetDicName(&in.set), 1);

  FileSet out(2);
  // Fills a slot that has no stored name, so the empty answer below proves that GetDicName wrote a
  // terminator there.
  memset(out.sys[5], 'x', 10);
  ASSERT_EQ(props.GetDicName(&out.set), 1);
  EXPECT_STREQ(out.user, "/u/user.dic");
  EXPECT_STREQ(out.sys[0], "/s/main.dic");
  EXPECT_STREQ(out.sys[1], "/s/more.dic");
  EXPECT_STREQ(out.sys[5], "") << "a missing name is answered empty";
  EXPECT_EQ(out.set.adwDicFlag[0], 1u);
  EXPECT_EQ(Str(props.GetSystemDicName(2, 1)), "/s/more.dic");

  // An empty user name empties the stored one.
  in.user[0] = 0;
  // The output still holds the earlier user name, so reading it back empty shows that the stored
  // name was really replaced.
  ASSERT_EQ(props.SetDicName(&in.set), 1);
  ASSERT_EQ(props.GetDicName(&out.set), 1);
  EXPECT_STREQ(out.user, "");

  // A path of more than 260 bytes is cut to the buffer.
  std::string longPath(300, 'p');
  strncpy(in.sys[2], longPath.c_str(), kDicPathBufferSize - 1);
  char* saved = in.set.apszDic[2];
  // The slot is pointed at the 300-byte string itself, because the fixture's own buffer is too
  // short to hold a path that has to be cut. The pointer is put back right after the call.
  in.set.apszDic[2] = longPath.data();
  ASSERT_EQ(props.SetDicName(&in.set), 1);
  in.set.apszDic[2] = saved;
  EXPECT_EQ(Str(props.GetSystemDicName(2, 2)).size(), 260u);

  // The sets are numbered 0 to 9, so 10 is the first index refused, for storing and for reading
  // alike.
  FileSet bad(10);
  EXPECT_EQ(props.SetDicName(&bad.set), 0);
  EXPECT_EQ(props.GetDicName(&bad.set), 0);
  EXPECT_EQ(props.SetDicName(nullptr), 0);
}

TEST(DicProperty, ModeDependentDictionaries) {
  CDicProperty props;
  const unsigned char a[] = "/s/mode-a.dic";
  const unsigned char empty[] = "";
  const unsigned char* names[kDicSetFileCount] = {a,     empty, empty, empty, empty,
                                                  empty, empty, empty, empty, empty};
  // The second mask belongs to an empty name, so 0x0004 is dropped and reads back as 0. The
  // remaining masks are zero-initialized.
  WORD masks[kDicSetFileCount] = {0x0002, 0x0004};
  ASSERT_EQ(props.SetModeDependDic(names, masks), 1);
  EXPECT_EQ(Str(props.GetModeDependName(0)), "/s/mode-a.dic");
  EXPECT_EQ(props.GetModeDependMask(0), 0x0002);
  EXPECT_EQ(props.GetModeDependMask(1), 0) << "no mask without a name";

  // Left uninitialized, so the empty second name read below depends on GetModeDependDic writing a
  // terminator for unused slots too.
  unsigned char out[kDicSetFileCount][kDicModeDependPathSize];
  unsigned char* outs[kDicSetFileCount];
  for (int j = 0; j < kDicSetFileCount; ++j) outs[j] = out[j];
  WORD outMasks[kDicSetFileCount];
  ASSERT_EQ(props.GetModeDependDic(outs, outMasks), 1);
  EXPECT_EQ(Str(out[0]), "/s/mode-a.dic");
  EXPECT_EQ(Str(out[1]), "");
  EXPECT_EQ(outMasks[0], 0x0002);
  EXPECT_EQ(outMasks[1], 0);

  names[0] = empty;
  ASSERT_EQ(props.SetModeDependDic(names, masks), 1);
  EXPECT_EQ(Str(props.GetModeDependName(0)), "");
}

TEST(DicProperty, TitlesAreCutTo65Units) {
  CDicProperty props;
  // Each of these characters is one UTF-16 unit, so 80 characters are 80 units and the last 15 are
  // lost.
  std::u16string title(80, u'字');
  props.SetDicSetTitle(1, title.c_str());
  EXPECT_EQ(Str(props.GetDicSetTitle(1)), std::u16string(65, u'字'));
  props.SetDicSetTitle(10, u"ignored");
  EXPECT_EQ(props.GetDicSetTitle(10), nullptr);
}

TEST(DicProperty, UserNames) {
  CDicProperty props;
  WCHAR name[kUserNameUnits + 1], name2[kUserNameUnits + 1];
  ASSERT_EQ(props.SetUserName(u"alice", u""), 1);
  ASSERT_EQ(props.GetUserName(name, name2), 1);
  EXPECT_EQ(Str(name), u"alice");
  EXPECT_EQ(Str(name2), u"");

  // Preset to another code, so finding DICERR_NONE afterwards proves that the refusal itself
  // resets the last error.
  dSetLastError(DICERR_NOT_FOUND);
  std::u16string tooLong(261, u'a');
  EXPECT_EQ(props.SetUserName(tooLong.c_str(), u"bob"), 0);
  EXPECT_EQ(dGetLastError(), DICERR_NONE);
  props.GetUserName(name, name2);
  // The earlier "alice" is gone and the acceptable "bob" was not stored either: a failed call does
  // not restore the previous pair.
  EXPECT_EQ(Str(name), u"") << "a refused name leaves both unset";
  EXPECT_EQ(Str(name2), u"");
}

class DicPropertyHosted : public quibtest::HostedTest {};

TEST_F(DicPropertyHosted, ShareNamesFollowTheBaseAndTheUsers) {
  CDicProperty props;
  unsigned char out[kShareNameSize];
  props.MakeShareName(out, nullptr);
  EXPECT_EQ(Str(out), "SHARE_DATA_QUIB20_SHARED_DIC");
  props.SetUserName(u"bob", u"x2");
  // With a base, the name is the fixed prefix, the base and then both user names without
  // separators: SHARE_REG, 4, bob and x2 run together.
  std::string base = std::string(kShareBaseReg) + "4";
  props.MakeShareName(out, base.c_str());
  EXPECT_EQ(Str(out), "SHARE_DATA_QUIB20_SHARE_REG4bobx2");
}

TEST_F(DicPropertyHosted, TheSharedBlockMirrorsTheProperties) {
  CDicProperty props;
  ASSERT_EQ(props.Init(u"bob", nullptr, reinterpret_cast<const unsigned char*>("C:\\dic")), 1);
  // This pointer stays a live view of the block, so the setter calls below are checked by reading
  // through it again.
  const tagDICPROPSHARE* block = props.GetSharedBlock();
  ASSERT_NE(block, nullptr);
  // Slot 10 of adwMode is the take-in mode. The block and the object differ here from the start,
  // so neither can stand in for the other before a takeover.
  EXPECT_EQ(block->aSet[3].adwMode[10], 1u) << "the block starts its sets with taking in on";
  EXPECT_EQ(props.GetTakeInMode(3), 0u);

  FileSet in(3);
  strcpy(in.user, "/u/user.dic");
  strcpy(in.sys[0], "/s/main.dic");
  in.set.adwDicFlag[0] = 1;
  ASSERT_EQ(props.SetDicName(&in.set), 1);
  EXPECT_EQ(Str(block->aSet[3].szUserDic), "/u/user.dic");
  EXPECT_EQ(block->aSet[3].adwDicFlag[0], 1u);
  DWORD old;
  props.SetGakuMode(3, 0, &old);
  EXPECT_EQ(block->aSet[3].adwMode[0], 0u);
  props.SetDefaultDic(4, &old);
  EXPECT_EQ(block->dwDefaultDic, 4u);

  // The names agree with the block: nothing to take over, and nothing at
  // all while the block's share switch is off.
  EXPECT_EQ(props.IsDicFileChanged(), 0);
  // Writing past the setters changes the block alone. The object keeps its own names, which is the
  // difference that IsDicFileChanged reports even with the share switch off.
  auto* writable = const_cast<tagDICPROPSHARE*>(block);
  strcpy(reinterpret_cast<char*>(writable->aSet[3].aszSysDic[1]), "/s/other.dic");
  EXPECT_EQ(props.IsDicFileChanged(), 1);
  EXPECT_EQ(props.CheckSharedDic(), 0) << "the share switch is off";
  EXPECT_EQ(Str(props.GetSystemDicName(3, 1)), "");

  int oldShare = -1;
  ASSERT_EQ(props.SetShareDic(1, &oldShare), 1);
  EXPECT_EQ(oldShare, 0);
  EXPECT_EQ(props.GetShareDic(), 1);
  // Slot 2 holds the auto-append mode of kind 1, so the takeover is seen to carry modes as well as
  // names.
  writable->aSet[3].adwMode[2] = 2;
  EXPECT_EQ(props.CheckSharedDic(), 1);
  EXPECT_EQ(Str(props.GetSystemDicName(3, 1)), "/s/other.dic");
  EXPECT_EQ(props.GetAutoAppendMode(3, 1), 2u);
  EXPECT_EQ(props.IsDicFileChanged(), 0);

  // The on-memory switch needs a mapping of its own, which this platform
  // never has.
  int oldOnMemory = -1;
  props.SetOnMemoryDic(1, &oldOnMemory);
  EXPECT_EQ(props.GetOnMemoryDic(), 0);

  // The block is no longer reachable after this, so pointers taken from it earlier must not be
  // used. SetShareDic still answers 1 but changes nothing, and CheckSharedDic takes nothing over
  // although the switch still reads 1.
  props.DisableSharedMemory();
  EXPECT_EQ(props.GetSharedBlock(), nullptr);
  EXPECT_EQ(props.SetShareDic(0, &oldShare), 1);
  EXPECT_EQ(props.GetShareDic(), 1) << "without a block the switch stays";
  EXPECT_EQ(props.CheckSharedDic(), 0);
}

TEST(DicPath, NumberAndText) {
  CDicPath path;
  EXPECT_EQ(path.GetNumber(), 0xFFFFFFFFu);
  EXPECT_STREQ(path.GetPath(), "");
  // The two overloads fill separate fields: the number stays 3 when the text is set. 0xFFFFFFFF
  // means that no number is set, and Init returns to it.
  path.SetFilePath(3);
  path.SetFilePath("/s/main.dic");
  EXPECT_EQ(path.GetNumber(), 3u);
  EXPECT_STREQ(path.GetPath(), "/s/main.dic");
  path.Init();
  EXPECT_EQ(path.GetNumber(), 0xFFFFFFFFu);
}

}  // namespace
