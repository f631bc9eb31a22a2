/*
 * Builds small dictionary files on disk, lays one dictionary set over them and checks what the set
 * reads, merges, registers, learns and deletes. The plain fixture writes two system dictionaries
 * that overlap in one word and walks candidates through the set. The user fixture adds a writable
 * user dictionary and looks into the files with file objects of its own, so a change made through
 * the set is confirmed from outside it. The last fixture puts the forward-match set over the same
 * kind of files. The order of calls matters: files are made first, the open mode is chosen before
 * opening, and a writing session is closed before another object reads the user file.
 */
#include "dic/dic_set.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "dic/dic_cont_edit.h"
#include "dic/dic_error.h"
#include "dic/dic_file.h"
#include "dic/dic_file_user.h"
#include "dic/dic_hinsi.h"
#include "dic/dic_lib_unix.h"
#include "dic/dic_property.h"
#include "dic/dic_record.h"
#include "dic/dic_set_fwd_match.h"
#include "dic/tmp_auto_index.h"
#include "dic_lookup.h"
#include "support/host_fixture.h"

namespace {

// Readings in the reading code.
const std::string kAI = "\xB1\xB2";  // ｱｲ
// Readings take one byte per character, so B1 is a true prefix of B1 B2. The prefix tests rely on
// that, and on B7 starting no reading of the system dictionaries.
const std::string kA = "\xB1";       // ｱ
const std::string kKA = "\xB6";      // ｶ
const std::string kKI = "\xB7";      // ｷ

// Owns the strings that a tagTANGO merely points to. The defaults describe a system word with part
// of speech 1; tests that register a user word change the kind first.
struct Word {
  std::string yomi;
  std::u16string hyoki;
  DWORD hinsi = 1;
  DWORD kind = TANGO_KIND_SYSTEM;

  // The result points into this object, so the Word has to outlive it and keep its strings
  // unchanged meanwhile. The function is not const, which is why tests copy a constant such as kAi
  // before calling it.
  tagTANGO Tango() { return {reinterpret_cast<BYTE*>(&yomi[0]), &hyoki[0], hinsi, kind}; }
};

// The pointer is borrowed. Taken from a temporary, as in B(User("user.dic")), it lasts only to the
// end of the full expression that makes the call.
const BYTE* B(const std::string& s) { return reinterpret_cast<const BYTE*>(s.c_str()); }

// The words of the system dictionaries of the tests: 愛 (ｱｲ) is in both,
// 藍 (ｱｲ) in the second only, 蚊 (ｶ) in the first only.
const Word kAi{kAI, u"愛"};
// Shares reading, part of speech and kind with kAi, so the notation alone separates the two words.
// That makes it the test for entries that must not be merged into one group.
const Word kAiIndigo{kAI, u"藍"};
const Word kKaMosquito{kKA, u"蚊"};

// System words are listed and commented only while they are accessible.
class SystemWordsAccessible {
 public:
  // The switch is a global, so the object has to stay in scope for as long as the calls that
  // depend on it, not just for the line that follows.
  SystemWordsAccessible() : saved_(g_bSysTangoInaccessible) { g_bSysTangoInaccessible = 0; }
  // Puts back the value found rather than a fixed one, so guards can nest: CommentOnAi takes one
  // while its calling test already holds another, and the inner one restores 0. It also runs when
  // an ASSERT leaves the test early.
  ~SystemWordsAccessible() { g_bSysTangoInaccessible = saved_; }

 private:
  int saved_;
};

// A new fixture object is built for each test, so folders and properties are not carried over from
// one test to the next.
class DicSetTest : public ::testing::Test {
 protected:
  DicSetTest() { props.Init(nullptr, nullptr, nullptr); }

  std::string Sys(const std::string& name) { return folders.System(name); }
  std::string User(const std::string& name) { return folders.User(name); }

  // A new plain system dictionary holding the words; `extra` runs on the
  // open file before it is closed.
  void MakeSystem(const std::string& path, std::vector<Word> words,
                  void (*extra)(CDicFile&) = nullptr) {
    {
      // The first object only writes an empty dictionary. Its scope ends before the second object
      // opens the same path, so two objects never hold the file at once. A failed ASSERT in here
      // leaves this helper, not the calling test.
      CDicFile created(folders.mng(), 0, kDicVersionStandard);
      ASSERT_EQ(1, created.SetFileName(B(path)));
      ASSERT_EQ(1, created.SetOpenMode(DIC_ACCESS_READWRITE));
      ASSERT_EQ(1, created.Create());
      ASSERT_EQ(1, created.WriteNewFile(B("test"), nullptr, nullptr));
      ASSERT_EQ(1, created.Close());
    }
    CDicFile file(folders.mng(), 0, kDicVersionStandard);
    ASSERT_EQ(1, file.SetFileName(B(path)));
    ASSERT_EQ(1, file.SetOpenMode(DIC_ACCESS_READWRITE));
    ASSERT_EQ(1, file.DicOpen(0));
    tagHYOKIMODE mode = props.GetHyokiMode();
    // The words were taken by value because Tango() needs strings it can hand out as writable.
    // They are appended in the order given, which decides their positions in a record.
    for (Word& w : words) {
      tagTANGO t = w.Tango();
      ASSERT_EQ(1, file.AppendWord(&t, mode, nullptr, 0, 0, 0)) << dGetLastError();
    }
    // Runs after the words are in and before the close, so the callback can attach data to a word
    // just appended, as CommentOnAi does, or append more words itself.
    if (extra != nullptr) extra(file);
    ASSERT_EQ(1, file.DicClose());
  }

  // Leaves a user dictionary without words; they come later through a set or through PutUnstamped.
  // Create, WriteNewFile and Close suffice here, as nothing has to be appended with DicOpen.
  void MakeUser(const std::string& path) {
    CDicFileUser file(folders.mng(), 0, kDicVersionStandard);
    ASSERT_EQ(1, file.SetFileName(B(path)));
    ASSERT_EQ(1, file.SetOpenMode(DIC_ACCESS_READWRITE));
    ASSERT_EQ(1, file.Create());
    ASSERT_EQ(1, file.WriteNewFile(nullptr, nullptr, nullptr));
    ASSERT_EQ(1, file.Close());
  }

  // The two system dictionaries of the tests.
  void MakeSystems() {
    // The files overlap in 愛 alone, so a lookup of ｱｲ meets both a word to merge and a word that
    // stands by itself.
    MakeSystem(Sys("one.dic"), {kAi, kKaMosquito});
    MakeSystem(Sys("two.dic"), {kAi, kAiIndigo});
  }

  // A set over the two system dictionaries and a user dictionary (none for
  // an empty name).
  std::unique_ptr<CDicSet> MakeSet(const std::string& userName = "", int flag1 = 1, int flag2 = 1) {
    auto set = std::make_unique<CDicSet>(folders.mng(), 0, kDicVersionStandard);
    std::string paths[2] = {Sys("one.dic"), Sys("two.dic")};
    // The slots after the first two are filled with null names and, in the array below, with flag
    // 0. A flag of 0 leaves a dictionary out of use even when its file is named and exists.
    const unsigned char* names[kDicSetFileCount] = {B(paths[0]), B(paths[1])};
    const int flags[kDicSetFileCount] = {flag1, flag2};
    std::string user = userName.empty() ? "" : User(userName);
    // EXPECT is used here because an ASSERT returns without a value and cannot be used in a
    // function that returns the set.
    EXPECT_EQ(1, set->SetUserDic(B(user), B(folders.users())));
    EXPECT_EQ(1, set->SetSystemDic(names, flags, B(Sys("")), B(folders.users())));
    EXPECT_EQ(1, set->InitTmpAuto(0, 0, nullptr));
    return set;
  }

  // The chain stops at the first step that fails: the access mode must be set before the check and
  // the opening. On success the set stays open, and the caller has to close it before the user
  // file is read by another object.
  int OpenForWriting(CDicSet& set) {
    return set.SetDicOpenMode(DIC_ACCESS_READWRITE) && set.CheckDic() && set.Open(0);
  }

  // The candidates of a reading, in enumeration order.
  std::vector<std::u16string> Candidates(CDicSet& set, const std::string& yomi) {
    // Owns the buffers that both steps of the walk share, so GetNext continues from what GetFirst
    // left in the same structure.
    quibtest::DicLookup lookup(yomi);
    // A failure comes back as a one-entry list, not as an empty one, so a test expecting no
    // candidates cannot pass on a set that did not open. The set is left open for reading
    // afterwards.
    if (!set.SetDicOpenMode(DIC_ACCESS_READ) || !set.Open(0)) return {u"<open failed>"};
    return lookup.Walk([&](tagDICGET* g) { return set.GetFirst(g, nullptr, props); },
                       [&](tagDICGET* g) { return set.GetNext(g, nullptr, props); });
  }

  quibtest::DicFolders folders;
  CDicProperty props;
};

// --- Line-up and candidates over system dictionaries -------------------------

TEST_F(DicSetTest, AWordOfBothSystemDictionariesIsOneGroup) {
  MakeSystems();
  auto set = MakeSet();
  ASSERT_EQ(1, set->SetDicOpenMode(DIC_ACCESS_READ));
  ASSERT_EQ(1, set->Open(0));
  ASSERT_EQ(1, set->GetCont(B(kAI), props, 0, 1));
  CLineupKohoEx& lineup = set->GetLineup();
  // One entry comes from the first dictionary and two from the second; 蚊 has another reading and
  // is not gathered.
  ASSERT_EQ(3, lineup.GetCount());
  // A line-up key carries the slot number from bit 10 upwards and the position in that
  // dictionary's record below it. The first system dictionary is number 1, so the second word of
  // the second dictionary has the key (2 << 10) | 1 = 0x801.
  const WORD slot0 = 1 << 10, slot1 = 2 << 10;
  // The chain bit says that the next entry belongs to the same group. The last member of a group
  // lacks it, and so does a word that stands alone.
  EXPECT_EQ(slot0 | kLineupChain, lineup.Get(0)) << "愛 of the first dictionary heads its group";
  EXPECT_EQ(slot1 | 0, lineup.Get(1)) << "愛 of the second joins it, last";
  EXPECT_EQ(slot1 | 1, lineup.Get(2)) << "藍 stands alone";
  // The three line-up entries yield two candidates because a chained group is returned once.
  EXPECT_EQ((std::vector<std::u16string>{u"愛", u"藍"}), Candidates(*set, kAI));
  EXPECT_EQ((std::vector<std::u16string>{u"蚊"}), Candidates(*set, kKA));
  EXPECT_TRUE(Candidates(*set, kKI).empty());
}

TEST_F(DicSetTest, PartOfSpeechSummaryFindsPrefixes) {
  MakeSystems();
  auto set = MakeSet();
  struct Case {
    const char* name;
    std::string yomi;
    DWORD result;
  } const cases[] = {
      {"a reading held", kAI, DICGET_FOUND},
      {"the beginning of a reading held", kA, DICGET_PREFIX},
      {"a reading held nowhere", kKI, DICGET_NONE},
  };
  for (const Case& c : cases) {
    // pYomi is a writable pointer, so the lookup gets a copy of the reading and the case table
    // stays const.
    std::string reading = c.yomi;
    BYTE result[kHinsiAnlSize] = {};
    tagDICGET get{};
    get.pYomi = reinterpret_cast<BYTE*>(&reading[0]);
    get.pWordInfo = result;
    ASSERT_EQ(1, set->GetHinsi(&get)) << c.name;
    // B1 B2 matches a whole reading, B1 matches only its first byte, and B7 begins neither B1 B2
    // nor B6. GetHinsi returns 1 in each case; the finding is in nResult.
    EXPECT_EQ(c.result, get.nResult) << c.name;
  }
}

TEST_F(DicSetTest, NoUsedSystemDictionaryIsError16) {
  MakeSystems();
  MakeUser(User("user.dic"));
  // The files are all there and the user dictionary is in place, so the error can come only from
  // both system dictionaries being flagged as unused.
  auto set = MakeSet("user.dic", 0, 0);
  dSetLastError(0);
  EXPECT_EQ(0, set->Open(0));
  EXPECT_EQ(DICERR_NO_DICSET, dGetLastError());
  EXPECT_EQ(0, set->CheckDic());
  EXPECT_EQ(DICERR_NO_DICSET, dGetLastError());
}

TEST_F(DicSetTest, WordCheckReportsWhatItFound) {
  MakeSystems();
  auto set = MakeSet();
  ASSERT_EQ(1, set->SetDicOpenMode(DIC_ACCESS_READ));
  ASSERT_EQ(1, set->Open(0));
  struct Case {
    const char* name;
    Word word;
    // Stored in dwKind, where SearchWord takes it as the kinds that count. The same 愛 answers 0
    // under mask 7 and 6 when only user words are wanted.
    DWORD kindMask;
    int status;
  } cases[] = {
      {"no record", {kKI, u"木"}, 7, 5},
      {"no such notation", {kAI, u"相"}, 7, 4},
      {"the notation without that part of speech", {kAI, u"愛", 2}, 7, 3},
      {"there, of another kind", {kAI, u"愛", 1}, TANGO_KIND_USER, 6},
      {"there", {kAI, u"愛", 1}, 7, 0},
  };
  // Iterates by non-const reference because Tango() points into the strings of the case itself.
  for (Case& c : cases) {
    tagTANGO t = c.word.Tango();
    t.dwKind = c.kindMask;
    BYTE flags[kHinsiCount] = {};
    DWORD count = 0;
    // Starts at a value no case expects, so a call that leaves it untouched fails the comparison.
    // The return value cannot tell the cases apart: it is 1 even when nothing was found.
    int status = -1;
    ASSERT_EQ(1, set->SearchWord(&t, flags, &count, 0, props, status)) << c.name;
    EXPECT_EQ(c.status, status) << c.name;
  }
}

// --- The merged listing ----------------------------------------------------------

struct Listed {
  std::string yomi;
  std::u16string hyoki;
  // Holds just the upper 16 bits of what Search hands back; ListAll masks off the rest before
  // storing it.
  DWORD flags;
  bool operator==(const Listed& o) const {
    return yomi == o.yomi && hyoki == o.hyoki && flags == o.flags;
  }
};

// Used by the test library to print a mismatch. Readings are shown as hex bytes and notations by
// length only. The stream is set back to decimal because the base would otherwise stick for later
// output.
std::ostream& operator<<(std::ostream& out, const Listed& l) {
  out << "{";
  for (unsigned char c : l.yomi) out << std::hex << int(c) << " ";
  out << std::dec << l.hyoki.size() << " units, flags " << std::hex << l.flags << std::dec << "}";
  return out;
}

// `moveOn` is the phase the caller asks the next reading with.
std::vector<Listed> ListAll(CDicSet& set, const CDicProperty& props, DWORD flags,
                            DWORD moveOn = SRCHPAC_MODE_RECORD) {
  // Drives Search as a small state machine. Status 0 delivers a word, and the next call asks for a
  // further entry; -1 ends the listing; anything else means no word this time, and the next call
  // uses the phase in `moveOn`. The range and the search structure stay outside the loop because
  // they carry the position from call to call.
  std::vector<Listed> out;
  BYTE from[] = "!";
  BYTE to[] = {0xE5, 0};
  BYTE now[40] = {};
  const bool descending = (flags & LISTF_DESCENDING) != 0;
  // The walk starts at the end it moves away from: 0x21 going up, 0xE5 going down. Either bound is
  // one byte and its terminator, hence two bytes.
  memcpy(now, descending ? to : from, descending ? 2 : 2);
  tagSEARCH range{from, to, now};
  BYTE filter[kHinsiCount];
  // A one for every part of speech, so none of them is filtered out.
  memset(filter, 1, sizeof filter);
  tagSRCHPAC search{&range, filter, SRCHPAC_MODE_START, 0, 0};
  if (!set.SetDicOpenMode(DIC_ACCESS_READ) || !set.Open(0)) return {{"<open failed>", u"", 0}};
  bool ended = false;
  // The cap turns a listing that never reports its end into the "<no end>" entry instead of a
  // hanging test.
  for (int guard = 0; guard < 2000; ++guard) {
    BYTE yomi[40] = {};
    WCHAR hyoki[101] = {};
    tagTANGO word{yomi, hyoki, 0, 0};
    tagKGRINF kgr{};
    // A fresh copy for each call, since the request goes in and the word's own flags are read back
    // through the same variable.
    DWORD wordFlags = flags;
    DWORD count = 0, progress = 0;
    int status = 0, extra = 0;
    if (!set.Search(&search, &word, &kgr, wordFlags, &count, &progress, props, status, extra))
      return {{"<failed>", u"", dGetLastError()}};
    if (status == -1) {
      ended = true;
      break;
    }
    if (status == 0) {
      out.push_back({reinterpret_cast<char*>(yomi), hyoki, wordFlags & 0xFFFF0000u});
      search.dwMode = SRCHPAC_MODE_ENTRY;
    } else {
      search.dwMode = moveOn;
    }
  }
  if (!ended) return {{"<no end>", u"", 0}};
  return out;
}

// A callback for MakeSystem. It expects 愛 to be in the open file already and carries its own
// access guard, so the caller needs none.
void CommentOnAi(CDicFile& file) {
  SystemWordsAccessible access;
  Word w = kAi;
  tagTANGO t = w.Tango();
  tagCMNTPAC cmnt{};
  cmnt.wKind = 255;
  std::u16string text = u"好き";
  // Copies the characters without a terminator; the zero-initialised structure supplies it.
  std::copy(text.begin(), text.end(), cmnt.wzCmnt);
  tagHYOKIMODE mode{};
  ASSERT_EQ(1, file.AppendCmnt(&t, &cmnt, mode)) << dGetLastError();
}

TEST_F(DicSetTest, AMergedListingListsAWordOfBothDictionariesOnceWithBothFlags) {
  SystemWordsAccessible access;
  // 愛 carries a comment in the first dictionary and segmentation
  // information in the second.
  MakeSystem(Sys("one.dic"), {kAi, kKaMosquito}, CommentOnAi);
  // 愛 is appended by the callback because MakeSystem passes no segmentation data with its words.
  // As a result it follows 藍 in this file.
  MakeSystem(Sys("two.dic"), {kAiIndigo}, [](CDicFile& file) {
    Word w = kAi;
    tagTANGO t = w.Tango();
    tagKGRINF kgr{};
    // One byte, B1, out of the two-byte reading B1 B2.
    kgr.byYomiLen = 1;
    kgr.abyYomi[0] = 0xB1;
    kgr.byKugiri2 = 1;
    tagHYOKIMODE mode{};
    ASSERT_EQ(1, file.AppendWord(&t, mode, &kgr, 0, 0, 0)) << dGetLastError();
  });
  // The user dictionary of many (empty) blocks makes the walks meet block
  // boundaries.
  MakeUser(User("user.dic"));
  auto set = MakeSet("user.dic");
  // One bit stands for a comment, the other for segmentation information. Each is present in one
  // dictionary only, so seeing both (0x30000) proves that the listing merges the flags of the
  // group.
  const DWORD both = 0x10000 | 0x20000;
  const std::vector<Listed> ascending = {{kAI, u"愛", both}, {kAI, u"藍", 0}, {kKA, u"蚊", 0}};
  EXPECT_EQ(ascending, ListAll(*set, props, LISTF_KINDS));
  // Descending order turns round the readings, B6 before B1 B2, but not the words within one
  // reading: 愛 still precedes 藍.
  const std::vector<Listed> descending = {{kKA, u"蚊", 0}, {kAI, u"愛", both}, {kAI, u"藍", 0}};
  EXPECT_EQ(descending, ListAll(*set, props, LISTF_KINDS | LISTF_DESCENDING));
  EXPECT_EQ(ascending, ListAll(*set, props, LISTF_KINDS, SRCHPAC_MODE_RESTART))
      << "a caller that moves on with phase 1";
  // An empty result means the listing ended normally, because ListAll reports its failures as an
  // entry.
  EXPECT_TRUE(ListAll(*set, props, 0).empty()) << "no kind asked for, nothing listed";
}

// --- The user dictionary in the set --------------------------------------------

// The user dictionary's words of a reading: notation, time stamp and
// deleted mark of each.
struct UserWord {
  std::u16string hyoki;
  // Zero means the word carries no stamp.
  DWORD time;
  bool deleted;
};

class DicSetUserTest : public DicSetTest {
 protected:
  // Starts each test with the two usual system dictionaries and a user dictionary without words,
  // so any entry found there later was put there by the test.
  void SetUp() override {
    MakeSystems();
    MakeUser(User("user.dic"));
  }

  // Reads the file with an object of its own, past any set, and returns the entries in record
  // order with deleted ones included. Changes made through a set have to be closed first.
  std::vector<UserWord> UserWords(const std::string& yomi) {
    CDicFileUser file(folders.mng(), 0, kDicVersionStandard);
    std::vector<UserWord> out;
    if (!file.SetFileName(B(User("user.dic"))) || !file.SetOpenMode(DIC_ACCESS_READ) ||
        !file.DicOpen(0))
      return {{u"<open failed>", 0, false}};
    int found = 0;
    if (!file.GetCont(B(yomi), found, 1)) return {{u"<failed>", 0, false}};
    const CDicContEdit& cont = file.GetRecord().GetCont();
    // GetCont also succeeds for a reading the file does not hold; `found` makes the difference,
    // and the list is then empty.
    for (WORD i = 0; found == 1 && i < cont.GetTangoCount(); ++i) {
      WCHAR hyoki[101] = {};
      DWORD variant = 0;
      tagHYOKIMODE mode{};
      cont.GetTango(i)->GetHyoki(B(yomi), hyoki, mode, nullptr, variant);
      out.push_back({hyoki, cont.GetTango(i)->GetTimeInfo(), cont.IsDeleted(i) != 0});
    }
    file.DicClose();
    return out;
  }

  // A word of the system dictionary named, read by a file object of its
  // own.
  bool SystemHas(const std::string& name, const Word& word) {
    // Checks the file directly, because the set would hide a word that has a deleted user copy. An
    // entry marked as deleted counts as absent, and so does a file that cannot be opened.
    CDicFile file(folders.mng(), 0, kDicVersionStandard);
    int found = 0;
    if (!file.SetFileName(B(Sys(name))) || !file.SetOpenMode(DIC_ACCESS_READ) || !file.DicOpen(0) ||
        !file.GetCont(B(word.yomi), found, 1) || found != 1)
      return false;
    const CDicContEdit& cont = file.GetRecord().GetCont();
    for (WORD i = 0; i < cont.GetTangoCount(); ++i) {
      WCHAR hyoki[101] = {};
      DWORD variant = 0;
      tagHYOKIMODE mode{};
      cont.GetTango(i)->GetHyoki(B(word.yomi), hyoki, mode, nullptr, variant);
      if (hyoki == word.hyoki && !cont.IsDeleted(i)) return true;
    }
    return false;
  }

  // A word put straight into the user dictionary, without a time stamp.
  void PutUnstamped(Word word) {
    // The set stamps what it registers, so the entry is written through a file object instead.
    // That shows how the set places a user word that has no stamp.
    CDicFileUser file(folders.mng(), 0, kDicVersionStandard);
    ASSERT_EQ(1, file.SetFileName(B(User("user.dic"))));
    ASSERT_EQ(1, file.SetOpenMode(DIC_ACCESS_READWRITE));
    ASSERT_EQ(1, file.DicOpen(0)) << dGetLastError();
    CTangoInfoEdit edit(kDicVersionStandard);
    tagTANGO t = word.Tango();
    ASSERT_EQ(1, edit.SetTangoInfo(&t));
    ASSERT_EQ(1, file.AppendWord(B(word.yomi), edit, props.GetHyokiMode(), 0x80000000u, 0))
        << dGetLastError();
    ASSERT_EQ(1, file.DicClose());
  }
};

TEST_F(DicSetUserTest, AWordOfEveryDictionaryIsOneGroupWithTheUserEntryFirst) {
  Word mine = kAi;
  mine.kind = TANGO_KIND_USER;
  PutUnstamped(mine);
  auto set = MakeSet("user.dic");
  ASSERT_EQ(1, set->SetDicOpenMode(DIC_ACCESS_READ));
  ASSERT_EQ(1, set->Open(0));
  ASSERT_EQ(1, set->GetCont(B(kAI), props, 0, 1));
  CLineupKohoEx& lineup = set->GetLineup();
  // One entry from the user dictionary, one from the first system dictionary and two from the
  // second.
  ASSERT_EQ(4, lineup.GetCount());
  // In a group of three the first two entries carry the chain bit and the third ends it, whichever
  // dictionary each comes from.
  EXPECT_EQ(kUserKeyBase | kLineupChain, lineup.Get(0)) << "the user entry heads the group";
  EXPECT_EQ((1 << 10) | kLineupChain, lineup.Get(1));
  EXPECT_EQ((2 << 10) | 0, lineup.Get(2)) << "only the first two carry the chain bit";
  EXPECT_EQ((std::vector<std::u16string>{u"愛", u"藍"}), Candidates(*set, kAI))
      << "the group comes back once";
}

// The return value 0 does not mean that nothing changed: the call reports the word as existing,
// yet leaves a stamped copy in the user dictionary. That copy reverses the usual order 愛, 藍.
TEST_F(DicSetUserTest, RegisteringAnExistingSystemWordLearnsItAndAnswersError9) {
  auto set = MakeSet("user.dic");
  ASSERT_TRUE(OpenForWriting(*set));
  Word indigo = kAiIndigo;
  indigo.kind = TANGO_KIND_USER;
  tagTANGO t = indigo.Tango();
  dSetLastError(0);
  EXPECT_EQ(0, set->AppendWord(&t, props, 0, nullptr, nullptr, 0, 0, nullptr));
  EXPECT_EQ(DICERR_EXISTS, dGetLastError());
  ASSERT_EQ(1, set->Close());
  std::vector<UserWord> copy = UserWords(kAI);
  ASSERT_EQ(1u, copy.size()) << "a user copy was made";
  EXPECT_EQ(u"藍", copy[0].hyoki);
  EXPECT_NE(0u, copy[0].time) << "and stamped";
  EXPECT_EQ((std::vector<std::u16string>{u"藍", u"愛"}), Candidates(*set, kAI))
      << "the stamped user word leads with its system entry";
}

TEST_F(DicSetUserTest, ANewWordIsStampedAndFirst) {
  auto set = MakeSet("user.dic");
  ASSERT_TRUE(OpenForWriting(*set));
  // No system dictionary holds this notation, so the call succeeds, unlike the registration of a
  // word that is already there.
  Word love{kAI, u"相", 1, TANGO_KIND_USER};
  tagTANGO t = love.Tango();
  EXPECT_EQ(1, set->AppendWord(&t, props, 0, nullptr, nullptr, 0, 0, nullptr)) << dGetLastError();
  Word tree{kKI, u"木", 1, TANGO_KIND_USER};
  tagTANGO t2 = tree.Tango();
  EXPECT_EQ(1, set->AppendWord(&t2, props, 0, nullptr, nullptr, 0, 0, nullptr))
      << "a reading no dictionary holds";
  ASSERT_EQ(1, set->Close());
  std::vector<UserWord> words = UserWords(kAI);
  ASSERT_EQ(1u, words.size());
  EXPECT_NE(0u, words[0].time);
  // Both words were registered in one session, so stamps have to differ even between two calls in
  // a row. at() throws if the word is missing, which fails the test.
  EXPECT_GT(UserWords(kKI).at(0).time, words[0].time) << "stamps grow";
  EXPECT_EQ((std::vector<std::u16string>{u"相", u"愛", u"藍"}), Candidates(*set, kAI));
  EXPECT_EQ((std::vector<std::u16string>{u"木"}), Candidates(*set, kKI));
}

TEST_F(DicSetUserTest, ADeletedUserCopyHidesTheGroup) {
  auto set = MakeSet("user.dic");
  ASSERT_TRUE(OpenForWriting(*set));
  Word love = kAi;
  tagTANGO t = love.Tango();
  // The system files are not written. The set records the deletion as a deleted copy in the user
  // dictionary, and that copy hides the entries of both system dictionaries; 藍 has the same
  // reading but another notation and stays.
  EXPECT_EQ(1, set->DeleteWord(&t, props, 0)) << dGetLastError();
  ASSERT_EQ(1, set->Close());
  EXPECT_EQ((std::vector<std::u16string>{u"藍"}), Candidates(*set, kAI));
  std::vector<UserWord> copy = UserWords(kAI);
  ASSERT_EQ(1u, copy.size());
  EXPECT_TRUE(copy[0].deleted) << "the user dictionary holds a deleted copy";
  EXPECT_TRUE(SystemHas("one.dic", kAi)) << "the system dictionaries are unchanged";
  EXPECT_TRUE(SystemHas("two.dic", kAi));

  // Registering it again revives it.
  ASSERT_TRUE(OpenForWriting(*set));
  // While the group is hidden, registering the word counts as a success, not as DICERR_EXISTS,
  // although both system dictionaries still hold it.
  Word again = kAi;
  again.kind = TANGO_KIND_USER;
  tagTANGO t2 = again.Tango();
  EXPECT_EQ(1, set->AppendWord(&t2, props, 0, nullptr, nullptr, 0, 0, nullptr));
  ASSERT_EQ(1, set->Close());
  EXPECT_EQ((std::vector<std::u16string>{u"愛", u"藍"}), Candidates(*set, kAI));

  // Deleting a word nobody holds is error 10.
  ASSERT_TRUE(OpenForWriting(*set));
  Word none{kAI, u"無", 1, TANGO_KIND_USER};
  tagTANGO t3 = none.Tango();
  EXPECT_EQ(0, set->DeleteWord(&t3, props, 0));
  EXPECT_EQ(DICERR_NOT_FOUND, dGetLastError());
  set->Close();
}

TEST_F(DicSetUserTest, AutomaticRegistrationMode3RegistersOnTheSecondOccurrence) {
  auto set = MakeSet("user.dic");
  std::string reading = kKI;
  WCHAR hyoki[101] = u"木";
  BYTE form[kHinsiAnlSize] = {};
  CDicHinsiCore hinsi;
  ASSERT_EQ(1, hinsi.SetHinsiNo(1));
  // Turns part of speech 1 into the form the lookup passes in pHinsi, so it has to be filled
  // before the first lookup.
  ASSERT_EQ(1, hinsi.GetHinsiAnl(form, 0));
  BYTE result[kHinsiAnlSize] = {};
  // Every call gives a new structure, so a result from an earlier step cannot pass for the current
  // one. The buffers behind it are shared.
  auto lookup = [&]() {
    tagDICGET get{};
    get.pYomi = reinterpret_cast<BYTE*>(&reading[0]);
    get.pwzHyoki = hyoki;
    get.pHinsi = form;
    get.pWordInfo = result;
    get.dwHinsiNo = 1;
    return get;
  };
  auto inStore = [&]() {
    tagDICGET get = lookup();
    set->GetAutoHinsi(&get);
    return get.nResult == DICGET_FOUND;
  };

  tagDICGET first = lookup();
  ASSERT_EQ(1, set->LrnStart(&first));
  // Returns 1 both when the word is merely kept and when it is registered, so the store and the
  // candidates have to be checked to tell the two apart. Each occurrence has its own LrnStart and
  // LrnEnd.
  EXPECT_EQ(1, set->AppendWordAuto(&first, props, AUTOAPPEND_SECOND_TIME, nullptr))
      << dGetLastError();
  ASSERT_EQ(1, set->LrnEnd(&first));
  EXPECT_TRUE(inStore()) << "the first occurrence is only kept";
  EXPECT_TRUE(Candidates(*set, kKI).empty());

  tagDICGET second = lookup();
  ASSERT_EQ(1, set->LrnStart(&second));
  EXPECT_EQ(1, set->AppendWordAuto(&second, props, AUTOAPPEND_SECOND_TIME, nullptr))
      << dGetLastError();
  ASSERT_EQ(1, set->LrnEnd(&second));
  EXPECT_FALSE(inStore()) << "the second one leaves the store";
  EXPECT_EQ((std::vector<std::u16string>{u"木"}), Candidates(*set, kKI)) << "and registers";
}

TEST_F(DicSetUserTest, CommentsOfAWord) {
  SystemWordsAccessible access;
  auto set = MakeSet("user.dic");
  tagCMNTPAC cmnt{};
  cmnt.wKind = 255;
  std::u16string text = u"好き";
  std::copy(text.begin(), text.end(), cmnt.wzCmnt);
  Word love = kAi;
  // The comment is addressed to the word whatever its part of speech, although the dictionaries
  // hold it under number 1.
  love.hinsi = kAnyHinsi;
  tagTANGO t = love.Tango();
  ASSERT_TRUE(OpenForWriting(*set));
  EXPECT_EQ(1, set->AppendCmnt(&t, &cmnt, props)) << dGetLastError();
  dSetLastError(0);
  // The first call went through in the same session, so the repetition is detected before anything
  // is closed.
  EXPECT_EQ(0, set->AppendCmnt(&t, &cmnt, props)) << "the same comment twice";
  EXPECT_EQ(DICERR_EXISTS, dGetLastError());
  ASSERT_EQ(1, set->Close());

  tagCMNTPAC out{};
  int status = -1;
  ASSERT_EQ(1, set->SetDicOpenMode(DIC_ACCESS_READ));
  ASSERT_EQ(1, set->Open(0));
  ASSERT_EQ(1, set->GetCmnt(&t, 0, &out, props, status)) << dGetLastError();
  EXPECT_EQ(0, status);
  EXPECT_EQ(text, std::u16string(out.wzCmnt));
  // Running past the last comment is a success with status 1. A word that has no comments at all
  // is a failure with DICERR_NOT_FOUND, as the call for 藍 shows.
  ASSERT_EQ(1, set->GetCmnt(&t, 1, &out, props, status));
  EXPECT_EQ(1, status) << "no further comment";
  Word indigo = kAiIndigo;
  tagTANGO t2 = indigo.Tango();
  EXPECT_EQ(0, set->GetCmnt(&t2, 0, &out, props, status)) << "a word without comments";
  EXPECT_EQ(DICERR_NOT_FOUND, dGetLastError());
  set->Close();
  EXPECT_EQ((std::vector<std::u16string>{u"愛", u"藍"}), Candidates(*set, kAI))
      << "the comment's copy joins the group";
}

TEST_F(DicSetUserTest, LearningAChosenCandidateBringsItToTheFront) {
  auto set = MakeSet("user.dic");
  quibtest::DicLookup lookup(kAI);
  // A reference, not a copy: the walk and the learning calls below must work on the same
  // structure.
  tagDICGET& get = lookup.get;
  const WCHAR* hyoki = lookup.hyoki;
  const BYTE* result = lookup.result;
  ASSERT_EQ(1, set->SetDicOpenMode(DIC_ACCESS_READ));
  ASSERT_EQ(1, set->Open(0));
  ASSERT_EQ(1, set->GetFirst(&get, nullptr, props));
  // Before anything is learned the order is 愛, 藍, so the second candidate is the one worth moving.
  ASSERT_EQ(1, set->GetNext(&get, nullptr, props));
  ASSERT_EQ(std::u16string(u"藍"), std::u16string(hyoki));
  EXPECT_EQ(0, result[7] & 0x10) << "a word of a system dictionary (kind 1)";
  set->Close();

  // The analyser learns the candidate it got: the key comes back in dwInfo.
  ASSERT_EQ(1, set->LrnStart(&get));
  // Uses the key that GetNext left in the structure, so it must not be reset or used for another
  // lookup in between.
  ASSERT_EQ(1, set->LrnTango(&get, props)) << dGetLastError();
  ASSERT_EQ(1, set->LrnEnd(&get));
  EXPECT_EQ((std::vector<std::u16string>{u"藍", u"愛"}), Candidates(*set, kAI));
  ASSERT_EQ(1u, UserWords(kAI).size()) << "through a stamped user copy";

  // Learning the user word again keeps one copy and stamps it anew.
  const DWORD first = UserWords(kAI)[0].time;
  ASSERT_EQ(1, set->SetDicOpenMode(DIC_ACCESS_READ));
  ASSERT_EQ(1, set->Open(0));
  // The learned word now leads, so the first candidate is the user copy itself and not the system
  // entry.
  ASSERT_EQ(1, set->GetFirst(&get, nullptr, props));
  set->Close();
  ASSERT_EQ(1, set->LrnStart(&get));
  ASSERT_EQ(1, set->LrnTango(&get, props)) << dGetLastError();
  ASSERT_EQ(1, set->LrnEnd(&get));
  ASSERT_EQ(1u, UserWords(kAI).size());
  // A higher stamp with the count still at one shows that the entry was updated in place of a
  // second being added.
  EXPECT_GT(UserWords(kAI)[0].time, first);
}

TEST_F(DicSetUserTest, CoOccurrencePairsAreKeptAndListed) {
  SystemWordsAccessible access;
  auto set = MakeSet("user.dic");
  Word love = kAi, mosquito = kKaMosquito;
  tagTANGO a = love.Tango(), b = mosquito.Tango();
  BYTE maskA[3] = {1, 0, 0}, maskB[3] = {2, 0, 0};
  ASSERT_TRUE(OpenForWriting(*set));
  ASSERT_EQ(1, set->AppendUserKyoki(&a, &b, maskA, maskB, 0, props)) << dGetLastError();
  ASSERT_EQ(1, set->Close());

  // The pair is listed once, from the word that keeps it.
  BYTE from[] = "#";
  // The bounds 0x23 and 0xE5 enclose the first bytes of both readings, B1 and B6.
  BYTE to[] = {0xE5, 0};
  BYTE now[] = "!";
  tagSEARCH range{from, to, now};
  BYTE filter[kHinsiCount];
  memset(filter, 1, sizeof filter);
  tagSRCHPAC search{&range, filter, SRCHPAC_MODE_START, 0, 0};
  ASSERT_EQ(1, set->SetDicOpenMode(DIC_ACCESS_READ));
  ASSERT_EQ(1, set->Open(0));
  int pairs = 0, calls = 0;
  for (; calls < 5000; ++calls) {
    BYTE yomi1[40] = {}, yomi2[40] = {};
    WCHAR hyoki1[101] = {}, hyoki2[101] = {};
    tagTANGO w1{yomi1, hyoki1, 0, 0}, w2{yomi2, hyoki2, 0, 0};
    BYTE m1[3] = {}, m2[3] = {};
    DWORD progress = 0;
    int status = 0;
    ASSERT_EQ(1, set->SearchUserKyoki(&search, &w1, &w2, &progress, m1, m2, props, status))
        << dGetLastError();
    if (status == -1) break;
    if (status == 0) {
      ++pairs;
      // Either word may be the one that keeps the pair, so both orders are accepted. What matters
      // is the count: listing it from both words would give 2.
      std::u16string both = std::u16string(hyoki1) + u"+" + hyoki2;
      EXPECT_TRUE(both == u"愛+蚊" || both == u"蚊+愛") << "the pair of the two words";
      search.dwMode = SRCHPAC_MODE_ENTRY;
    } else {
      search.dwMode = SRCHPAC_MODE_RECORD;
    }
  }
  EXPECT_EQ(1, pairs);
  EXPECT_LT(calls, 5000) << "the listing ends";
  set->Close();
}

TEST_F(DicSetUserTest, KeysAndSlotsFromCallersAreChecked) {
  auto set = MakeSet("user.dic");
  ASSERT_EQ(1, set->SetDicOpenMode(DIC_ACCESS_READ));
  ASSERT_EQ(1, set->Open(0));
  ASSERT_EQ(1, set->GetCont(B(kAI), props, 0, 1));
  CTangoInfoEdit out(kDicVersionStandard);
  struct Case {
    const char* name;
    // Each key breaks one rule. 0x7C00 names slot 31, 0x0001 names slot 0, and position 500 is
    // beyond a record with a single word. The last one names the user dictionary, which holds no
    // words here.
    WORD key;
  } const cases[] = {
      {"a slot past the set", 0x7C00},
      {"no slot at all", 0x0001},
      {"a position past the record", (1 << 10) | 500},
      {"a slot that holds no record of the reading", kUserKeyBase},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(0, set->GetAppendTango(out, c.key, 0, 0)) << c.name;
    // No result is checked for these two calls; they must simply cope with a key that names no
    // entry.
    set->InitOkuriIndex(c.key);
    set->IncOkuriIndex(c.key);
  }
  // A lookup by a key that names nothing finds nothing.
  std::string reading = kAI;
  WCHAR hyoki[101] = {};
  tagDICGET get{};
  get.pYomi = reinterpret_cast<BYTE*>(&reading[0]);
  get.pwzHyoki = hyoki;
  get.dwInfo = 0x7FFF;
  // Finding nothing is not an error here: the call returns 1 and the answer is in nResult.
  EXPECT_EQ(1, set->GetCatHyokiNo(&get, nullptr, nullptr, props));
  EXPECT_EQ(DICGET_NONE, get.nResult);
  // The learning target of a key that is not in the line-up.
  tagGAKTGT target[3] = {};
  tagGAKINF info[2] = {};
  // The length counts bytes, two for B1 B2, and the reading is copied without a terminator.
  target[1].dwYomiLen = 2;
  memcpy(target[1].abyYomi, kAI.data(), 2);
  target[1].dwFlags = 0x7C05;
  set->Close();
  // In contrast to the lookup above, learning by a key that names nothing fails with an error
  // code.
  EXPECT_EQ(0, set->LrnCat(target, info, props, 0));
  EXPECT_EQ(DICERR_NOT_FOUND, dGetLastError());
  set->LrnEnd(nullptr);
}

TEST_F(DicSetUserTest, AnEmptyUserSlotIsAnswered) {
  // With no system dictionary in use the kind test cannot tell the kind of
  // the set, so a missing user dictionary is not made and its slot goes.
  auto set = MakeSet("missing.dic", 0, 0);
  // Both outputs start at values the call is not expected to return, so the zero checked below
  // must have been written by it.
  DWORD kind = 99;
  int writable = -1;
  ASSERT_EQ(1, set->CheckQuibDic(DIC_ACCESS_READWRITE, &kind, &writable));
  EXPECT_EQ(0u, kind);
  EXPECT_EQ(nullptr, set->GetDic(kDicSlotUser));

  Word love{kAI, u"愛", 1, TANGO_KIND_USER};
  tagTANGO t = love.Tango();
  // The set still exists but has no user slot, so this and the following calls must answer without
  // one: registering and LrnKakari fail, the others succeed with an empty result.
  EXPECT_EQ(0, set->AppendWord(&t, props, 0, nullptr, nullptr, 0, 0, nullptr));
  EXPECT_EQ(DICERR_NO_USER_DIC, dGetLastError());
  EXPECT_EQ(0, set->LrnKakari(&t));
  BYTE block[16];
  // Filled with a non-zero pattern, so a zero in the first byte proves that the call wrote to the
  // block.
  memset(block, 0xA5, sizeof block);
  EXPECT_EQ(1, set->GetAnlLearnData(block, sizeof block));
  EXPECT_EQ(0, block[0]) << "no user dictionary: an empty block";
  tagEXCGET exc{};
  // Preset so that the zero checked after InitExc cannot be left over from the initialisation.
  exc.nNode = 7;
  EXPECT_EQ(1, set->InitExc(&exc));
  EXPECT_EQ(0, exc.nNode);
  EXPECT_EQ(1, set->CloseLite());
  EXPECT_EQ(1, set->Close());
}

TEST_F(DicSetUserTest, TheKindTestMakesAMissingUserDictionary) {
  // The fixture makes only user.dic, so this file does not exist yet. The system dictionaries are
  // in use this time, which lets the test determine the kind and create the file.
  auto set = MakeSet("later.dic");
  DWORD kind = 0;
  int writable = -1;
  ASSERT_EQ(1, set->CheckQuibDic(DIC_ACCESS_READWRITE, &kind, &writable)) << dGetLastError();
  EXPECT_EQ(20u, kind) << "a plain system dictionary counts as the current kind";
  EXPECT_EQ(1, writable);
  ASSERT_NE(nullptr, set->GetDic(kDicSlotUser));
  // Looks at the file on disk as well, since a filled slot alone would not show that anything was
  // written.
  EXPECT_FALSE(quibtest::ReadBytes(User("later.dic")).empty()) << "the user dictionary was made";
}

// --- The forward-match set -------------------------------------------------------

class DicSetFwdMatchTest : public DicSetUserTest {
 protected:
  // Replaces the parent's files: the contents are the same except that 愛 has a comment in the
  // first dictionary, which the comment test looks up.
  void SetUp() override {
    MakeSystem(Sys("one.dic"), {kAi, kKaMosquito}, CommentOnAi);
    MakeSystem(Sys("two.dic"), {kAi, kAiIndigo});
    MakeUser(User("user.dic"));
  }

  std::unique_ptr<CDicSetFwdMatch> MakeFwdSet() {
    // Set up like MakeSet but without InitTmpAuto. The concrete type is returned because
    // LrnFwdMatch and DeleteTangoFwdMatch are called on it.
    auto set = std::make_unique<CDicSetFwdMatch>(folders.mng(), 0, kDicVersionStandard);
    std::string paths[2] = {Sys("one.dic"), Sys("two.dic")};
    const unsigned char* names[kDicSetFileCount] = {B(paths[0]), B(paths[1])};
    const int flags[kDicSetFileCount] = {1, 1};
    std::string user = User("user.dic");
    EXPECT_EQ(1, set->SetUserDic(B(user), B(folders.users())));
    EXPECT_EQ(1, set->SetSystemDic(names, flags, B(Sys("")), B(folders.users())));
    return set;
  }

  // Every word whose reading begins with `yomi`.
  std::vector<std::u16string> Beginning(CDicSet& set, const std::string& yomi) {
    std::vector<std::u16string> out;
    // The upper bound is the prefix followed by E5. For ｱ the range runs from B1 to B1 E5, which
    // takes in B1 B2 and leaves out B6.
    std::string from = yomi, to = yomi + "\xE5", now = yomi;
    tagSEARCH range{reinterpret_cast<BYTE*>(&from[0]), reinterpret_cast<BYTE*>(&to[0]),
                    reinterpret_cast<BYTE*>(&now[0])};
    BYTE filter[kHinsiCount];
    memset(filter, 1, sizeof filter);
    tagSRCHPAC search{&range, filter, SRCHPAC_MODE_START, 0, 0};
    if (!set.SetDicOpenMode(DIC_ACCESS_READ) || !set.Open(0)) return {u"<open failed>"};
    for (int guard = 0; guard < 100; ++guard) {
      BYTE reading[40] = {};
      WCHAR hyoki[101] = {};
      tagTANGO word{reading, hyoki, 0, 0};
      DWORD flags = LISTF_KINDS;
      int status = 0, extra = 0;
      if (!set.Search(&search, &word, nullptr, flags, nullptr, nullptr, props, status, extra))
        return {u"<failed>"};
      if (status == -1) break;
      if (status == 0) out.push_back(hyoki);
      // After a word the next entry is asked for, otherwise the next record. Unlike ListAll, this
      // walk closes the set when it is done.
      search.dwMode = status == 0 ? SRCHPAC_MODE_ENTRY : SRCHPAC_MODE_RECORD;
    }
    set.Close();
    return out;
  }
};

TEST_F(DicSetFwdMatchTest, ListsWordsByTheBeginningOfTheirReading) {
  SystemWordsAccessible access;
  auto set = MakeFwdSet();
  EXPECT_EQ((std::vector<std::u16string>{u"愛", u"藍"}), Beginning(*set, kA));
  EXPECT_EQ((std::vector<std::u16string>{u"蚊"}), Beginning(*set, kKA));
  EXPECT_TRUE(Beginning(*set, kKI).empty());
}

TEST_F(DicSetFwdMatchTest, CommentsAreFoundByNotationWhateverTheKind) {
  auto set = MakeFwdSet();
  ASSERT_EQ(1, set->SetDicOpenMode(DIC_ACCESS_READ));
  ASSERT_EQ(1, set->Open(0));
  // A part of speech other than the word's, while system words are hidden.
  Word love{kAI, u"愛", 7, TANGO_KIND_USER};
  tagTANGO t = love.Tango();
  tagCMNTPAC out{};
  int status = -1;
  // No access guard is held, and both the part of speech and the kind differ from the stored word,
  // so reading and notation alone must lead to the comment.
  ASSERT_EQ(1, set->GetCmnt(&t, 0, &out, props, status)) << dGetLastError();
  EXPECT_EQ(0, status);
  EXPECT_EQ(u"好き", std::u16string(out.wzCmnt));
  ASSERT_EQ(1, set->GetCmnt(&t, 1, &out, props, status));
  EXPECT_EQ(1, status);
  Word indigo = kAiIndigo;
  tagTANGO t2 = indigo.Tango();
  EXPECT_EQ(0, set->GetCmnt(&t2, 0, &out, props, status));
  EXPECT_EQ(DICERR_NOT_FOUND, dGetLastError());
  set->Close();
}

TEST_F(DicSetFwdMatchTest, LearningAndDeletingForwardMatchWords) {
  SystemWordsAccessible access;
  auto set = MakeFwdSet();
  ASSERT_TRUE(OpenForWriting(*set));
  Word indigo = kAiIndigo;
  indigo.hinsi = kAnyHinsi;
  tagTANGO t = indigo.Tango();
  // Works in a session opened for writing, without the LrnStart and LrnEnd pair that LrnTango is
  // used with.
  EXPECT_EQ(1, set->LrnFwdMatch(&t, props)) << dGetLastError();
  Word none{kAI, u"無", kAnyHinsi, TANGO_KIND_USER};
  tagTANGO t2 = none.Tango();
  EXPECT_EQ(0, set->LrnFwdMatch(&t2, props));
  EXPECT_EQ(DICERR_NOT_FOUND, dGetLastError());
  Word love = kAi;
  love.hinsi = kAnyHinsi;
  tagTANGO t3 = love.Tango();
  // Deletes in the same way as DeleteWord, by a deleted copy in the user dictionary, so 愛
  // disappears from the listing though both system files hold it.
  EXPECT_EQ(1, set->DeleteTangoFwdMatch(&t3, props)) << dGetLastError();
  ASSERT_EQ(1, set->Close());
  EXPECT_EQ((std::vector<std::u16string>{u"藍"}), Beginning(*set, kA))
      << "the learned word leads, the deleted one is gone";
  std::vector<UserWord> words = UserWords(kAI);
  // The two changes leave one entry each: the copy of 藍 comes first and the deleted copy of 愛
  // follows.
  ASSERT_EQ(2u, words.size());
  EXPECT_NE(0u, words[0].time) << "a stamped copy of the learned word";
  EXPECT_TRUE(words[1].deleted) << "a deleted copy of the other";
}

}  // namespace
