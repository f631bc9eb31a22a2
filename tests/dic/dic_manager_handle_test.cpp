// The dictionaries the utility commands open by handle: handles, their
// refusals, and the word, comment, co-occurrence and listing operations on
// what they name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "dic/user_dic_journal.h"
#include "dic_manager_support.h"
#include "file_lock_probe.h"

namespace {

using quibtest::FreeForAWriter;
using quibtest::kWordAi;
using quibtest::kWordMosquito;
using quibtest::kYomiAi;
using quibtest::MgrWord;
using quibtest::U8;

// The tests drive the manager through a tagDICSET selector, which names a built set by index, one
// file by path, or a temporary set by a list of files. Open writes a handle number into the
// selector, the word, comment and co-occurrence calls take that number, and Close releases it and
// sets it back to 0. Read and write handles are separate: changes need a write handle, listing
// needs a read handle, and a target already open for reading is refused a second read handle. Most
// tests therefore change data through a write handle, close it, and read the result back through a
// read handle or a candidate look-up.
class DicManagerHandleTest : public quibtest::DicManagerFixture {
 protected:
  // The dictionary files exist before each test, but no set is built from them; a test that needs
  // one calls BuildSet itself.
  void SetUp() override {
    MakeSystems();
    MakeUser();
  }

  // A selector of a set, of a path, or of a file list.
  static tagDICSET SetSelector(LONG index) { return {0, index, nullptr, nullptr}; }
  // The selector keeps a pointer into path, so the string must outlive it and must not be
  // reassigned meanwhile. Index -1 says that no set is meant.
  tagDICSET PathSelector(std::string& path) { return {0, -1, &path[0], nullptr}; }

  // Every word a read handle lists, in listing order.
  std::vector<std::u16string> List(tagDICSET& selector) {
    std::vector<std::u16string> out;
    BYTE from[] = "!";
    BYTE to[] = {0xE5, 0};
    BYTE now[] = "!";
    // The range and the record hold pointers to these local arrays, which therefore live outside
    // the loop and keep their contents from one call to the next.
    tagSEARCH range{from, to, now};
    BYTE filter[kHinsiCount];
    // Each part of speech is switched on, so the filter holds no word back.
    memset(filter, 1, sizeof filter);
    tagUTPAC record{};
    record.pDicSet = &selector;
    record.pData1 = &range;
    record.pData2 = filter;
    record.dwParam2 = SRCHPAC_MODE_START;
    // The limit turns a listing that does not end into a failed comparison instead of a hang.
    for (int guard = 0; guard < 1000; ++guard) {
      BYTE reading[40] = {};
      WCHAR hyoki[101] = {};
      tagTANGO word{reading, hyoki, 0, 0};
      record.pTango = &word;
      // This is set again for each call, so nothing that Search leaves in the field carries over.
      record.dwParam1 = LISTF_KINDS;
      if (!mgr.Search(&record)) return {u"<failed>"};
      // The state steers the walk: -1 is the end, 0 means a word was delivered, and other values
      // mean a step that delivered none.
      if (record.lState == -1) break;
      if (record.lState == 0) out.push_back(hyoki);
      // The next mode depends on the last step: SRCHPAC_MODE_ENTRY after a delivered word,
      // SRCHPAC_MODE_RECORD after an empty step. The start mode is used for the first call only.
      record.dwParam2 = record.lState == 0 ? SRCHPAC_MODE_ENTRY : SRCHPAC_MODE_RECORD;
    }
    return out;
  }

  // The text must be shorter than wzCmnt. The copy neither checks the length nor adds a
  // terminator; the zero-initialised structure provides the end.
  static tagCMNTPAC Comment(const std::u16string& text) {
    tagCMNTPAC cmnt{};
    cmnt.wKind = 255;
    std::copy(text.begin(), text.end(), cmnt.wzCmnt);
    return cmnt;
  }
};

TEST_F(DicManagerHandleTest, ASetHandleIsOpenedOnceAndReleasedByItsValue) {
  ASSERT_EQ(1, BuildSet(2));
  tagDICSET read = SetSelector(2);
  DWORD blocks = 0;
  ASSERT_EQ(1, mgr.Open(&read, kDicVersionStandard, DIC_ACCESS_READ, &blocks)) << dGetLastError();
  // A set's handle is the base for its access plus its index, so set 2 opened for reading is
  // DICHANDLE_READ_SET + 2.
  EXPECT_EQ(DICHANDLE_READ_SET + 2, read.dwHandle);
  EXPECT_GT(blocks, 0u) << "the user dictionary's blocks";

  // A second selector for the same set shows that the manager itself remembers the open, not the
  // selector.
  tagDICSET again = SetSelector(2);
  dSetLastError(DICERR_NONE);
  EXPECT_EQ(0, mgr.Open(&again, kDicVersionStandard, DIC_ACCESS_READ, nullptr));
  EXPECT_EQ(DICERR_ALREADY_OPEN, dGetLastError());

  // Close goes by the handle word, not by the index. Otherwise a caller whose own open had failed
  // could release the handle another caller still uses.
  tagDICSET closed = SetSelector(2);
  EXPECT_EQ(0, mgr.Close(&closed)) << "a handle word of 0 names nothing";
  EXPECT_EQ(0, mgr.Open(&again, kDicVersionStandard, DIC_ACCESS_READ, nullptr))
      << "and released nothing";

  ASSERT_EQ(1, mgr.Close(&read));
  EXPECT_EQ(0u, read.dwHandle);
  EXPECT_EQ(1, mgr.Open(&again, kDicVersionStandard, DIC_ACCESS_READ, nullptr));
  tagDICSET write = SetSelector(2);
  // The write handle is opened while the read handle on the same set is still held, so the two
  // must not exclude each other.
  ASSERT_EQ(1, mgr.Open(&write, kDicVersionStandard, DIC_ACCESS_READWRITE, nullptr));
  EXPECT_EQ(DICHANDLE_WRITE_SET + 2, write.dwHandle);
  EXPECT_EQ(1, mgr.Close(&write));
  EXPECT_EQ(1, mgr.Close(&again));
}

TEST_F(DicManagerHandleTest, ARebuiltSetOpensAgainByHandle) {
  // The set a handle opened is gone once its set is built again; the new
  // set is not open, so its handle is free.
  struct Case {
    const char* name;
    DWORD access;
    bool all;  // every set rebuilt from the stored names, else set 2 alone
  } const cases[] = {
      {"read handle, set rebuilt", DIC_ACCESS_READ, false},
      {"write handle, set rebuilt", DIC_ACCESS_READWRITE, false},
      {"read handle, every set rebuilt", DIC_ACCESS_READ, true},
      {"write handle, every set rebuilt", DIC_ACCESS_READWRITE, true},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(1, BuildSet(2)) << c.name;
    tagDICSET first = SetSelector(2);
    ASSERT_EQ(1, mgr.Open(&first, kDicVersionStandard, c.access, nullptr)) << c.name;
    // The first selector is still open at this point. If the rebuild kept its open mark, the next
    // Open would fail with DICERR_ALREADY_OPEN.
    ASSERT_EQ(1, c.all ? mgr.CheckSharedDic() : BuildSet(2)) << c.name;
    tagDICSET again = SetSelector(2);
    dSetLastError(DICERR_NONE);
    EXPECT_EQ(1, mgr.Open(&again, kDicVersionStandard, c.access, nullptr))
        << c.name << ": last error " << dGetLastError();
    EXPECT_EQ(1, mgr.Close(&again)) << c.name;
  }
}

TEST_F(DicManagerHandleTest, SelectorsOutOfRangeOrWithoutASetAreRefused) {
  std::string none = User("none.dic");
  struct Case {
    const char* name;
    LONG index;
    DWORD error;
  } const cases[] = {
      {"index 10", 10, DICERR_NO_DICSET},
      {"index -2", -2, DICERR_NO_DICSET},
      {"a set not built", 4, DICERR_NO_DICSET},
  };
  // Index -1 is not among the rows because path and list selectors use it. Index 4 is accepted
  // once built, as shown below, yet gives the same error as the impossible ones while it has no
  // set.
  for (const Case& c : cases) {
    tagDICSET selector = SetSelector(c.index);
    dSetLastError(DICERR_NONE);
    EXPECT_EQ(0, mgr.Open(&selector, kDicVersionStandard, DIC_ACCESS_READ, nullptr)) << c.name;
    EXPECT_EQ(c.error, dGetLastError()) << c.name;
    EXPECT_EQ(0u, selector.dwHandle) << c.name << ": no handle stays";
    DWORD kind = 0;
    int writable = 0;
    dSetLastError(DICERR_NONE);
    // The file test must refuse a bad selector with the same cause as Open, so a caller may use
    // either one first.
    EXPECT_EQ(0, mgr.CheckQuibDic(&selector, DIC_ACCESS_READ, &kind, writable, nullptr, nullptr,
                                  nullptr, nullptr, nullptr))
        << c.name;
    EXPECT_EQ(c.error, dGetLastError()) << c.name;
  }
  // The handle a failed open made is released: the set opens once built.
  ASSERT_EQ(1, BuildSet(4));
  tagDICSET selector = SetSelector(4);
  EXPECT_EQ(1, mgr.Open(&selector, kDicVersionStandard, DIC_ACCESS_READ, nullptr));
  EXPECT_EQ(1, mgr.Close(&selector));
}

TEST_F(DicManagerHandleTest, AUserDictionaryByPathTakesWordsAndComments) {
  std::string path = User("user.dic");
  tagDICSET write = PathSelector(path);
  dSetLastError(DICERR_NONE);
  // The version asked for is checked against the file. The refusal must leave no handle behind,
  // since the same selector opens correctly just below.
  EXPECT_EQ(0, mgr.Open(&write, kDicVersionPlain, DIC_ACCESS_READWRITE, nullptr))
      << "a user dictionary is never a plain one";
  EXPECT_EQ(DICERR_WRONG_VERSION, dGetLastError());
  ASSERT_EQ(1, mgr.Open(&write, kDicVersionStandard, DIC_ACCESS_READWRITE, nullptr))
      << dGetLastError();
  EXPECT_EQ(DICHANDLE_WRITE_FILE, write.dwHandle);
  const DWORD handle = write.dwHandle;

  MgrWord word{kYomiAi, u"鮎"};
  tagTANGO t = word.Tango();
  ASSERT_EQ(1, mgr.AppendWord(handle, &t, nullptr, 0, 0, 0, 0)) << dGetLastError();
  BYTE flags[kHinsiCount] = {};
  DWORD count = 0;
  // The preset of -1 makes the expected 0 proof that the search wrote its answer.
  LONG state = -1;
  ASSERT_EQ(1, mgr.SearchWord(handle, &t, flags, &count, 0, state, 0));
  EXPECT_EQ(0, state) << "found";

  tagCMNTPAC cmnt = Comment(u"川魚");
  ASSERT_EQ(1, mgr.AppendCmnt(handle, &t, &cmnt)) << dGetLastError();
  tagCMNTPAC out{};
  ASSERT_EQ(1, mgr.GetCmnt(handle, &t, 0, &out, state)) << dGetLastError();
  EXPECT_EQ(u"川魚", std::u16string(out.wzCmnt));
  ASSERT_EQ(1, mgr.DeleteCmnt(handle, &t, &cmnt)) << dGetLastError();
  dSetLastError(DICERR_NONE);
  // Deleting twice tells a real removal from a call that merely reports success.
  EXPECT_EQ(0, mgr.DeleteCmnt(handle, &t, &cmnt)) << "gone, also in the word's own order";
  EXPECT_EQ(DICERR_NOT_FOUND, dGetLastError());

  DWORD next = 0;
  state = -1;
  EXPECT_EQ(1, mgr.GabCollect(handle, static_cast<DWORD>(-1), &next, state)) << dGetLastError();
  // A call through a handle with the wrong access returns 0 but resets the last error to
  // DICERR_NONE. The non-zero preset makes that reset visible, and a caller must go by the return
  // value.
  dSetLastError(DICERR_FILE_EXISTS);
  EXPECT_EQ((std::vector<std::u16string>{u"<failed>"}), List(write))
      << "a write handle lists nothing";
  EXPECT_EQ(DICERR_NONE, dGetLastError());
  ASSERT_EQ(1, mgr.Close(&write));

  // The file opened for reading lists it.
  tagDICSET read = PathSelector(path);
  ASSERT_EQ(1, mgr.Open(&read, kDicVersionStandard, DIC_ACCESS_READ, nullptr));
  EXPECT_EQ(DICHANDLE_READ_FILE, read.dwHandle);
  EXPECT_EQ((std::vector<std::u16string>{u"鮎"}), List(read));
  // The first read handle is still open, so a new selector with the same path is refused, just as
  // for a set.
  tagDICSET again = PathSelector(path);
  dSetLastError(DICERR_NONE);
  EXPECT_EQ(0, mgr.Open(&again, kDicVersionStandard, DIC_ACCESS_READ, nullptr));
  EXPECT_EQ(DICERR_ALREADY_OPEN, dGetLastError());
  dSetLastError(DICERR_FILE_EXISTS);
  // The refusal follows the same pattern as listing by a write handle: 0 is returned and the last
  // error is cleared.
  EXPECT_EQ(0, mgr.AppendWord(read.dwHandle, &t, nullptr, 0, 0, 0, 0)) << "a read handle";
  EXPECT_EQ(DICERR_NONE, dGetLastError());
  EXPECT_EQ(1, mgr.Close(&read));
}

TEST_F(DicManagerHandleTest, AFileListIsATemporarySet) {
  Names names;
  FillNames(names, 0, "user.dic", {"one.dic", "two.dic"});
  // The selector points at names.set, so names must stay alive as long as the handle is in use.
  tagDICSET read{0, -1, nullptr, &names.set};
  dSetLastError(DICERR_NONE);
  EXPECT_EQ(0, mgr.Open(&read, kDicVersionPlain, DIC_ACCESS_READ, nullptr));
  EXPECT_EQ(DICERR_WRONG_VERSION, dGetLastError());
  ASSERT_EQ(1, mgr.Open(&read, kDicVersionStandard, DIC_ACCESS_READ, nullptr)) << dGetLastError();
  EXPECT_EQ(DICHANDLE_READ_LIST, read.dwHandle);
  {
    quibtest::SysWordsAccessible access;
    // The user dictionary is still empty, so these words come from the two system dictionaries, in
    // the order of their readings.
    EXPECT_EQ((std::vector<std::u16string>{u"愛", u"藍", u"蚊"}), List(read));
  }
  DWORD kind = 0;
  int writable = 0;
  tagDICSET test{0, -1, nullptr, &names.set};
  // The list is tested through a second selector while the first still holds it open, so the file
  // test must not need a free handle.
  EXPECT_EQ(1, mgr.CheckQuibDic(&test, DIC_ACCESS_READWRITE, &kind, writable, nullptr, nullptr,
                                nullptr, nullptr, nullptr));
  EXPECT_EQ(static_cast<DWORD>(kDicVersionStandard), kind);
  EXPECT_EQ(1, writable);
  EXPECT_EQ(1, mgr.Close(&read));

  // A list that names only a user dictionary is no set: its file test
  // fails with the cause, as its open does.
  Names userOnly;
  FillNames(userOnly, 0, "user.dic", {});
  tagDICSET none{0, -1, nullptr, &userOnly.set};
  // The first turn runs the file test and the second the open. The preset error differs from the
  // expected one, so each call has to set its own cause.
  for (int open = 0; open < 2; ++open) {
    dSetLastError(DICERR_EXISTS);
    EXPECT_EQ(0, open ? mgr.Open(&none, kDicVersionStandard, DIC_ACCESS_READ, nullptr)
                      : mgr.CheckQuibDic(&none, DIC_ACCESS_READ, &kind, writable, nullptr, nullptr,
                                         nullptr, nullptr, nullptr));
    EXPECT_EQ(DICERR_NO_DICSET, dGetLastError()) << (open ? "open" : "file test");
  }
}

TEST_F(DicManagerHandleTest, OldFormatDictionariesNeedTheirModule) {
  std::string path = User("old.dic");
  quibtest::WriteText(path, "old");
  // The second attempt must again report the missing module. A handle left by the first would be
  // reported as already open instead.
  for (int attempt = 0; attempt < 2; ++attempt) {
    tagDICSET old = PathSelector(path);
    dSetLastError(DICERR_NONE);
    EXPECT_EQ(0, mgr.Open(&old, 13, DIC_ACCESS_READ, nullptr));
    EXPECT_EQ(DICERR_NO_OLD_MODULE, dGetLastError()) << "attempt " << attempt;
  }
}

TEST_F(DicManagerHandleTest, TheFileTestOfAPathSelector) {
  std::string user = User("user.dic"), missing = User("missing.dic");
  tagDICSET selector = PathSelector(user);
  DWORD kind = 0, typeBits = 9;
  int writable = 0, update = -1, userFlag = 0, notStandard = 9, exists = 0;
  // This form of the test takes a selector and fills its outputs one by one; the calls with
  // nullptr show that the pointer outputs may be left out.
  ASSERT_EQ(1, mgr.CheckQuibDic(&selector, DIC_ACCESS_READWRITE, &kind, writable, &update,
                                &userFlag, &notStandard, &exists, &typeBits));
  EXPECT_EQ(1, exists);
  EXPECT_EQ(static_cast<DWORD>(DICKIND_V15), kind);
  EXPECT_EQ(1, userFlag);
  EXPECT_EQ(1, writable);
  EXPECT_EQ(1, update) << "a user dictionary";

  selector = PathSelector(missing);
  // The preset of 1 makes the 0 below an answer of the call. The return value is 1 even so,
  // because finding no file is a valid result.
  exists = 1;
  EXPECT_EQ(1, mgr.CheckQuibDic(&selector, DIC_ACCESS_READ, &kind, writable, nullptr, nullptr,
                                nullptr, &exists, nullptr));
  EXPECT_EQ(0, exists);
}

TEST_F(DicManagerHandleTest, WordsOfASetByItsWriteHandle) {
  quibtest::SysWordsAccessible access;
  ASSERT_EQ(1, BuildSet(0));
  tagDICSET write = SetSelector(0);
  ASSERT_EQ(1, mgr.Open(&write, kDicVersionStandard, DIC_ACCESS_READWRITE, nullptr));
  const DWORD handle = write.dwHandle;
  MgrWord word{kYomiAi, u"鮎"}, changed{kYomiAi, u"鯰"};
  tagTANGO t = word.Tango(), t2 = changed.Tango();
  ASSERT_EQ(1, mgr.AppendWord(handle, &t, nullptr, 0, 0, 0, 0)) << dGetLastError();
  // The change replaces the word appended just before, so the candidates below must contain 鯰 and
  // no longer 鮎.
  ASSERT_EQ(1, mgr.ChangeWord(handle, &t, &t2)) << dGetLastError();
  DWORD hinsi = 0, classValue = 0;
  LONG levelDown = -1, state = -1;
  ASSERT_EQ(1, mgr.GetTopHinsi(handle, U8(kYomiAi), hinsi, classValue, levelDown, state));
  EXPECT_EQ(0, state);
  EXPECT_EQ(1u, hinsi);
  // Close clears the handle word but the selector still names set 0, so the same variable can open
  // the set again further down.
  ASSERT_EQ(1, mgr.Close(&write));
  // The registered word comes ahead of the two system words that share its reading.
  EXPECT_EQ((std::vector<std::u16string>{u"鯰", u"愛", u"藍"}), Candidates(kYomiAi));

  // Co-occurrence learning answers as the set does: 1 once learned, and
  // the relation is then there.
  ASSERT_EQ(1, mgr.Open(&write, kDicVersionStandard, DIC_ACCESS_READWRITE, nullptr));
  MgrWord a = kWordAi, b = kWordMosquito;
  tagTANGO ta = a.Tango(), tb = b.Tango();
  // The six bytes hold the same values as the two three-byte masks in the pair test below: 1, 0, 0
  // followed by 2, 0, 0.
  BYTE masks[6] = {1, 0, 0, 2, 0, 0};
  // The same search runs before and after the learning, so the change from 0 to 1 can only come
  // from LrnCat.
  EXPECT_EQ(0, mgr.SearchAi(write.dwHandle, &ta, &tb, masks)) << "no relation yet";
  EXPECT_EQ(1, mgr.LrnCat(write.dwHandle, &ta, &tb, masks)) << dGetLastError();
  EXPECT_EQ(1, mgr.SearchAi(write.dwHandle, &ta, &tb, masks)) << "the relation is there";
  ASSERT_EQ(1, mgr.Close(&write));

  tagDICSET read = SetSelector(0);
  ASSERT_EQ(1, mgr.Open(&read, kDicVersionStandard, DIC_ACCESS_READ, nullptr));
  dSetLastError(DICERR_FILE_EXISTS);
  // The return values matter here: both changes must be turned down although the handle itself is
  // valid and open.
  EXPECT_EQ(0, mgr.LrnCat(read.dwHandle, &ta, &tb, masks)) << "a read handle learns nothing";
  EXPECT_EQ(0, mgr.DeleteWord(read.dwHandle, &t2));
  EXPECT_EQ(1, mgr.Close(&read));
}

// A set that a utility handle holds stays open past any run of commands,
// so its changes never wait for a let-go: each registration through the
// handle is finished when its command ends, within a hold too, the
// handle's first command included.
TEST_F(DicManagerHandleTest, ASetHeldByHandleFinishesEachChangeWithinAHold) {
  quibtest::SysWordsAccessible access;
  ASSERT_EQ(1, BuildSet(0));
  const std::string journal = User("user.dic") + "-journal";
  // The journal counts as empty when it is shorter than its head or when the head is all zeros, so
  // a file that is absent, cut to nothing or cleared at the front passes alike.
  auto journalEmpty = [&] {
    const std::vector<BYTE> bytes = quibtest::ReadBytes(journal);
    return bytes.size() < kJournalHeadSize ||
           std::all_of(bytes.begin(), bytes.begin() + kJournalHeadSize,
                       [](BYTE b) { return b == 0; });
  };
  MgrWord first{kYomiAi, u"\u9B8E"}, second{kYomiAi, u"\u9BF0"};
  tagTANGO t1 = first.Tango(), t2 = second.Tango();
  tagDICSET write = SetSelector(0);
  // The hold begins before the first command and ends after the last check. Were it let go
  // earlier, an empty journal would no longer show that the change was finished within the hold.
  mgr.HoldUserDics();
  mgr.BeginCommand();
  // The set is opened inside the command that also makes the first change, so the handle does not
  // yet exist when that command begins.
  ASSERT_EQ(1, mgr.Open(&write, kDicVersionStandard, DIC_ACCESS_READWRITE, nullptr));
  ASSERT_EQ(1, mgr.AppendWord(write.dwHandle, &t1, nullptr, 0, 0, 0, 0)) << dGetLastError();
  mgr.EndCommand();
  EXPECT_TRUE(journalEmpty()) << "finished at the end of the handle's first command";
  mgr.BeginCommand();
  // The second change covers the other case: the handle was already open when its command began.
  ASSERT_EQ(1, mgr.AppendWord(write.dwHandle, &t2, nullptr, 0, 0, 0, 0)) << dGetLastError();
  mgr.EndCommand();
  EXPECT_TRUE(journalEmpty()) << "finished at the end of its command";
  mgr.LetGoUserDics();
  ASSERT_EQ(1, mgr.Close(&write));
  // The latest registration stands first: U+9BF0, then U+9B8E, then the two system words.
  EXPECT_EQ((std::vector<std::u16string>{u"\u9BF0", u"\u9B8E", u"\u611B", u"\u85CD"}),
            Candidates(kYomiAi));
}

// A set that a utility handle holds keeps its user dictionary open from
// one command to the next, under its lock: the end of learning opens it for
// reading under the lock again, rather than taking the learning's handle
// back as a reader whose lock waits until it reads the file.
TEST_F(DicManagerHandleTest, ASetHeldByHandleReadsUnderItsLockAfterLearning) {
  ASSERT_EQ(1, BuildSet(0));
  const std::string path = User("user.dic");
  tagDICSET read = SetSelector(0);
  // The open is a command of its own, so what follows depends on the handle keeping the dictionary
  // open after EndCommand.
  mgr.BeginCommand();
  ASSERT_EQ(1, mgr.Open(&read, kDicVersionStandard, DIC_ACCESS_READ, nullptr));
  mgr.EndCommand();
  quibtest::DicLookup lookup(kYomiAi);
  mgr.BeginCommand();
  ASSERT_EQ(1, mgr.GetFirst(&lookup.get, nullptr));
  // The step forward moves from the first candidate, 愛, to the second, 藍, and that second word is
  // the one learned below.
  ASSERT_EQ(1, mgr.GetNext(&lookup.get, nullptr));
  mgr.EndCommand();
  // The wrapper ends this test if the helper fails fatally; a plain call would let the body run on
  // after such a failure.
  ASSERT_NO_FATAL_FAILURE(LearnInCommands(&lookup.get));
  EXPECT_FALSE(FreeForAWriter(path)) << "the handle's reader holds its lock between commands";
  ASSERT_EQ(1, mgr.Close(&read));
  // Once the handle is closed the lock must be gone; otherwise a writer in another process would
  // stay shut out.
  EXPECT_TRUE(FreeForAWriter(path));
  // Learning has moved the chosen word to the front: 愛, 藍 has become 藍, 愛.
  EXPECT_EQ((std::vector<std::u16string>{u"\u85CD", u"\u611B"}), Candidates(kYomiAi));
}

TEST_F(DicManagerHandleTest, CoOccurrencePairsAreListedAndMergedIntoAnotherSet) {
  quibtest::SysWordsAccessible access;
  // Set 1 gets a user dictionary of its own. If both sets shared one, the merged pair would
  // already be there and the final check would prove nothing.
  MakeUser("user2.dic");
  ASSERT_EQ(1, BuildSet(0));
  ASSERT_EQ(1, BuildSet(1, "user2.dic"));
  tagDICSET write = SetSelector(0);
  ASSERT_EQ(1, mgr.Open(&write, kDicVersionStandard, DIC_ACCESS_READWRITE, nullptr));
  MgrWord a = kWordAi, b = kWordMosquito;
  tagTANGO ta = a.Tango(), tb = b.Tango();
  BYTE maskA[3] = {1, 0, 0}, maskB[3] = {2, 0, 0};
  ASSERT_EQ(1, mgr.AppendUserKyoki(write.dwHandle, &ta, &tb, maskA, maskB, 0)) << dGetLastError();
  dSetLastError(DICERR_NONE);
  // The kind of handle is checked as well as its access: a file handle gives DICERR_NO_DICSET,
  // whereas a read handle used for a change to words clears the error.
  EXPECT_EQ(0, mgr.AppendUserKyoki(DICHANDLE_READ_FILE, &ta, &tb, maskA, maskB, 0));
  EXPECT_EQ(DICERR_NO_DICSET, dGetLastError()) << "a handle of another kind";
  ASSERT_EQ(1, mgr.Close(&write));

  // The pairs a read handle lists.
  auto pairs = [this](DWORD handle) {
    std::vector<std::u16string> out;
    BYTE from[2] = {}, to[2] = {}, now[2] = {};
    tagSEARCH range{from, to, now};
    DWORD mode = 0;
    // As in List, the limit keeps an endless walk from hanging the test.
    for (int guard = 0; guard < 5000; ++guard) {
      BYTE yomi1[40] = {}, yomi2[40] = {};
      WCHAR hyoki1[101] = {}, hyoki2[101] = {};
      tagTANGO w1{yomi1, hyoki1, 0, 0}, w2{yomi2, hyoki2, 0, 0};
      BYTE m1[3] = {}, m2[3] = {};
      DWORD progress = 0;
      LONG state = 0;
      if (!mgr.SearchUserKyoki(handle, &range, mode, &w1, &w2, m1, m2, &progress, 0, state))
        return std::vector<std::u16string>{u"<failed>"};
      if (state == -1) break;
      if (state == 0) out.push_back(std::u16string(hyoki1) + u"+" + hyoki2);
      // The walk follows the same protocol as List: an entry step after a delivered pair, a record
      // step after an empty one, until the state is -1.
      mode = state == 0 ? SRCHPAC_MODE_ENTRY : SRCHPAC_MODE_RECORD;
    }
    return out;
  };
  tagDICSET source = SetSelector(0);
  ASSERT_EQ(1, mgr.Open(&source, kDicVersionStandard, DIC_ACCESS_READ, nullptr));
  std::vector<std::u16string> listed = pairs(source.dwHandle);
  // One stored relation must be listed once, not a second time from the side of the other word.
  ASSERT_EQ(1u, listed.size());
  // Either word may come first, since the order inside the pair is not fixed by the order in which
  // the words were passed.
  EXPECT_TRUE(listed[0] == u"愛+蚊" || listed[0] == u"蚊+愛") << "the pair of the two words";

  tagDICSET target = SetSelector(1);
  ASSERT_EQ(1, mgr.Open(&target, kDicVersionStandard, DIC_ACCESS_READWRITE, nullptr));
  BYTE from[2] = {}, to[2] = {}, now[2] = {};
  tagSEARCH range{from, to, now};
  DWORD mode = 0;
  int calls = 0;
  // The merge works in steps: the first call uses mode 0, later ones SRCHPAC_MODE_RECORD, until
  // the state is -1. The range and both handles have to stay valid for the whole loop.
  for (; calls < 5000; ++calls) {
    DWORD progress = 0;
    LONG state = 0;
    ASSERT_EQ(1, mgr.MergeUserKyoki(source.dwHandle, &range, mode, target.dwHandle, 1, &progress, 0,
                                    state))
        << dGetLastError();
    if (state == -1) break;
    mode = SRCHPAC_MODE_RECORD;
  }
  // Leaving through the break keeps calls below 5000; reaching that number means the end state was
  // not seen.
  EXPECT_LT(calls, 5000) << "the merge ends";
  // The target is closed before set 1 is opened again, because a write handle cannot list what was
  // merged.
  ASSERT_EQ(1, mgr.Close(&target));
  ASSERT_EQ(1, mgr.Close(&source));

  tagDICSET merged = SetSelector(1);
  ASSERT_EQ(1, mgr.Open(&merged, kDicVersionStandard, DIC_ACCESS_READ, nullptr));
  // The comparison with the source's own listing also requires the two words to stand in the same
  // order in both sets.
  EXPECT_EQ(listed, pairs(merged.dwHandle)) << "set 1 holds the pair now";
  ASSERT_EQ(1, mgr.Close(&merged));
}

}  // namespace
