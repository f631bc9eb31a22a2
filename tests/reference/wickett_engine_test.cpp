// The record/index engine over the record manager: loading the module, the
// files and opening them, keyword search and the current entry, texts and
// user edits; on small dictionaries the tests write and on a copy of the
// computing-terms dictionary the build makes.
#include "reference/wickett_engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/host_fixture.h"
#include "support/record_manager.h"
#include "quib_test_paths.h"

namespace {

using quibtest::DicEntry;
using quibtest::Sjis;

const std::string kModule = std::string(QUIB_TEST_LIB_DIR) + "/quibrecordmgr.so";
const std::string kCounting = QUIB_TEST_FAKE_RECORDMGR;
const std::string kCompdic = std::string(QUIB_TEST_BINARY_DIR) + "/refdic/COMPDIC";

class WickettEngineTest : public quibtest::HostedTest {
 protected:
  void SetUp() override {
    module_ = dlopen(kModule.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_TRUE(rm_.Bind(module_));
    counting_ = dlopen(kCounting.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(nullptr, counting_);
    calls_ = reinterpret_cast<int (*)()>(dlsym(counting_, "FakeRmCalls"));
  }
  void TearDown() override {
    engine_.reset();
    if (counting_) dlclose(counting_);
    if (module_) dlclose(module_);
  }
  // An engine over `module`, locked, with the dictionary of `stem` open.
  CWickettEngine* Open(const std::string& stem, const std::string& module = kModule,
                       WORD option = DRM_ENABLE_RECORD) {
    engine_ = std::make_unique<CWickettEngine>(mng(), 0);
    engine_->Init(module.c_str(), option, 1);
    engine_->Dic_Lock();
    int error = -1;
    open_ = engine_->Dic_Open((stem + "D.DIC").c_str(), (stem + "I.IDX").c_str(), &error);
    error_ = error;
    return engine_.get();
  }
  // A small dictionary of index type `type` in the test's folder.
  std::string Dic(int type, const std::vector<DicEntry>& entries, const std::string& name = "TERMS") {
    const std::string stem = dir_.File(name);
    quibtest::WriteRecordDic(rm_, stem, type, entries);
    return stem;
  }
  // A copy of the computing-terms dictionary the build makes.
  std::string Compdic() {
    const std::string stem = dir_.File("COMPDIC");
    for (const char* suffix : {"I.IDX", "D.DIC"}) {
      std::filesystem::copy_file(kCompdic + suffix, stem + suffix);
    }
    return stem;
  }
  std::string Keyword(CWickettEngine* e) {
    char out[33] = {};
    e->Dic_GetCurrentKeyWord(out);
    return out;
  }
  std::string Text(CWickettEngine* e) {
    const int n = e->Dic_GetRecordLength();
    std::string text(static_cast<size_t>(n), '\0');
    if (n > 0) e->Dic_GetRecord(&text[0], n);
    return text;
  }
  int Calls() { return calls_ ? calls_() : -1; }

  quibtest::TempDir dir_;
  quibtest::RecordManager rm_;
  void* module_ = nullptr;
  void* counting_ = nullptr;
  int (*calls_)() = nullptr;
  std::unique_ptr<CWickettEngine> engine_;
  int open_ = 0;
  int error_ = 0;
};

const std::vector<DicEntry> kWords = {
    {Sjis("あい"), Sjis("愛"), "love"},
    {Sjis("あいう"), Sjis("藍鵜"), "indigo cormorant"},
    {Sjis("あいうえ"), Sjis("合植"), "planting"},
    {Sjis("かき"), Sjis("柿"), "persimmon"},
};

TEST_F(WickettEngineTest, TheModuleIsLoadedOnlyWhenAllowedAndWhole) {
  const std::string stem = Dic(1, kWords);
  // Without the record manager's bit nothing is loaded, and the engine is
  // invalid once it tried.
  CWickettEngine* e = Open(stem, kModule, DRM_ENABLE_RICH);
  EXPECT_EQ(0, open_);
  EXPECT_FALSE(e->IsValid());
  EXPECT_EQ(0, e->Dic_SearchKeyword(Sjis("あい").c_str(), 0));
  // A module that lacks an entry point is let go and not tried again.
  e = Open(stem, QUIB_TEST_FAKE_RECORDMGR_MISSING);
  EXPECT_EQ(0, open_);
  EXPECT_FALSE(e->IsValid());
  EXPECT_EQ(0, e->Dic_Login());
  // A relative path loads nothing.
  e = Open(stem, "quibrecordmgr.so");
  EXPECT_FALSE(e->IsValid());
  EXPECT_EQ(-2, e->GetStatus());
  e = Open(stem);
  EXPECT_EQ(1, open_);
  EXPECT_TRUE(e->IsValid());
  EXPECT_EQ(1, e->Dic_Login());
  EXPECT_EQ(0, e->Dic_Login()) << "logged in already";
  EXPECT_EQ(0, e->Dic_Logout());
}

TEST_F(WickettEngineTest, OpeningTheFiles) {
  const std::string stem = Dic(1, kWords);
  CWickettEngine* e = Open(stem, kCounting);
  ASSERT_EQ(1, open_);
  EXPECT_EQ(0, error_);
  EXPECT_EQ(1, e->Dic_GetIndexType());
  EXPECT_EQ(4, e->Dic_GetIndexCount());
  EXPECT_EQ(Sjis("あい"), Keyword(e)) << "the entry numbered 1 is current";
  // The same stems again: no module call.
  int error = -1;
  const int before = Calls();
  EXPECT_EQ(1, e->Dic_Open((stem + "D.DIC").c_str(), (stem + "I.IDX").c_str(), &error));
  EXPECT_EQ(before, Calls());
  // A data path without "d.dic" fails before any file is opened; the
  // suffixes are found without regard to case.
  EXPECT_EQ(0, e->Dic_Open("/x/TERMS.txt", (stem + "I.IDX").c_str(), &error));
  EXPECT_EQ(1, error);
  EXPECT_EQ(before, Calls());
  EXPECT_EQ(0, e->Dic_Open((stem + "D.DIC").c_str(), "/x/TERMS.txt", &error));
  EXPECT_EQ(2, error);
  // An index that is there but does not open: error 3, the state reset.
  const std::string damaged = dir_.File("BADI.IDX");
  quibtest::WriteText(damaged, "not a record file");
  EXPECT_EQ(0, e->Dic_Open((stem + "D.DIC").c_str(), damaged.c_str(), &error));
  EXPECT_EQ(3, error);
  EXPECT_EQ(0, e->Dic_GetCurrentIndex());
  EXPECT_EQ(-1, e->Dic_GetIndexCount());
  EXPECT_EQ(0, e->Dic_GetIndexType());
  EXPECT_EQ(0, e->Dic_Open(dir_.File("NOD.DIC").c_str(), (stem + "I.IDX").c_str(), &error));
  EXPECT_EQ(1, error) << "no original data file";
}

TEST_F(WickettEngineTest, TheFirstWriteMakesTheUserFile) {
  const std::string stem = Compdic();
  CWickettEngine* e = Open(stem);
  ASSERT_EQ(1, open_);
  ASSERT_NE(0, e->Dic_SearchKeyword(Sjis("記憶装置").c_str(), 0));
  EXPECT_EQ(1, e->Dic_PutRecord("mine", 4));
  const std::string user = stem + "U.UDC";
  ASSERT_TRUE(std::filesystem::exists(user));
  const short h = rm_.Open2(user.c_str(), nullptr, recordmgr::kModeRead, 500, 2);
  ASSERT_GT(h, 0);
  char record[64] = {};
  int length = sizeof record;
  ASSERT_EQ(0, rm_.Step(h, record, &length, recordmgr::kStepFirst, 0));
  EXPECT_EQ(6 + 9, length) << "the name, its u and the terminator";
  EXPECT_STREQ("COMPDICu", record + 6);
  length = sizeof record;
  ASSERT_EQ(0, rm_.Step(h, record, &length, recordmgr::kStepNext, 0));
  EXPECT_EQ(1, record[0]) << "the first text is record 1";
  rm_.Close(h);
  const std::string image = quibtest::ReadText(user);
  EXPECT_EQ("COMPDIC ﾕｰｻﾞ書込辞書", std::string(image.c_str() + wickett::kFileTextOffset));
  EXPECT_EQ("mine", Text(e));
  EXPECT_EQ(1, e->Dic_IsUpdateRecord());
}

TEST_F(WickettEngineTest, KeywordsAreClassifiedAndSearched) {
  CWickettEngine* e = Open(Dic(1, kWords));
  ASSERT_EQ(1, open_);
  const struct {
    const char* keyword;
    int typed;  // condition in an index of type 1
  } cases[] = {
      {"あい", 0x0001},    {"abc-1", 0x0001}, {"あ、い", 0x0001}, {"アイ", 0x0011},
      {"愛", 0x0011},      {"あい〇", 0x0011}, {"±", 0x0011},    {"ｱｲ", 0x0001},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.typed, e->Dic_SearchCondition(Sjis(c.keyword).c_str())) << c.keyword;
  }
  // Over 32 bytes: no module call.
  CWickettEngine* counted = Open(Dic(1, kWords, "C"), kCounting);
  const int before = Calls();
  EXPECT_EQ(0, counted->Dic_SearchKeyword(std::string(33, 'a').c_str(), 0));
  EXPECT_EQ(before, Calls());
  e = Open(Dic(1, kWords, "D"));
  EXPECT_NE(0, e->Dic_SearchKeyword(Sjis("柿").c_str(), 0)) << "the second keyword";
  EXPECT_EQ(Sjis("かき"), Keyword(e));
  EXPECT_EQ("persimmon", Text(e));
  // In an index of type 0 every keyword searches the keyword.
  e = Open(Dic(0, {{Sjis("アイ"), "", "eye"}}, "T0"));
  EXPECT_EQ(0x0001, e->Dic_SearchCondition(Sjis("アイ").c_str()));
  EXPECT_NE(0, e->Dic_SearchKeyword(Sjis("アイ").c_str(), 0));
  EXPECT_EQ("eye", Text(e));
}

TEST_F(WickettEngineTest, NearRemovedAndHeaderEntries) {
  std::vector<DicEntry> words = kWords;
  words.insert(words.begin() + 1, {Sjis("あい"), Sjis("藍"), "indigo"});
  words[0].status = wickett::kStatusRemoved;
  CWickettEngine* e = Open(Dic(1, words));
  ASSERT_EQ(1, open_);
  // An exact search passes over the removed equal entry.
  ASSERT_NE(0, e->Dic_SearchKeyword(Sjis("あい").c_str(), 0));
  EXPECT_EQ("indigo", Text(e));
  EXPECT_EQ(0, e->Dic_SearchKeyword(Sjis("あか").c_str(), 0));
  // Near: the first greater entry that holds the keyword, even with an
  // equal one; otherwise the entry before it.
  const struct {
    const char* keyword;
    const char* found;  // "" none
  } nearCases[] = {{"あい", "あいう"}, {"あいお", "あいうえ"}, {"かか", "あいうえ"}, {"さ", ""}};
  for (const auto& c : nearCases) {
    const int position = e->Dic_SearchKeyword(Sjis(c.keyword).c_str(), 1);
    EXPECT_EQ(*c.found ? Sjis(c.found) : std::string(), position ? Keyword(e) : std::string()) << c.keyword;
  }
  // Browsing lands on the header entry at position 1 first: no hit; yet
  // every entry but the removed one counts.
  e->Dic_SearchCondition(nullptr);
  EXPECT_EQ(0, e->Dic_SearchStart(1));
  e->Dic_SearchEnd();
  EXPECT_EQ(0, e->Dic_GetCurrentIndex());
  EXPECT_EQ(4, e->Dic_SearchCount());
  // Counting the entries equal to a keyword.
  e->Dic_SearchCondition(Sjis("あい").c_str());
  EXPECT_EQ(1, e->Dic_SearchCount());
}

// A count never passes the number of index records the engine knows: here
// the dictionary grew under it (rewritten by another writer).
TEST_F(WickettEngineTest, CountingStopsAtTheIndexSize) {
  const std::string stem = Dic(1, kWords);
  CWickettEngine* e = Open(stem);
  ASSERT_EQ(1, open_);
  ASSERT_EQ(4, e->Dic_GetIndexCount());
  const std::vector<DicEntry> many(8, {Sjis("あい"), Sjis("愛"), "love"});
  Dic(1, many);
  e->Dic_SearchCondition(Sjis("あい").c_str());
  EXPECT_EQ(5, e->Dic_SearchCount()) << "the header and four entries when opened";
  CWickettEngine fresh(mng(), 0);
  fresh.Init(kModule.c_str(), DRM_ENABLE_RECORD, 1);
  fresh.Dic_Lock();
  int error = -1;
  ASSERT_EQ(1, fresh.Dic_Open((stem + "D.DIC").c_str(), (stem + "I.IDX").c_str(), &error));
  fresh.Dic_SearchCondition(Sjis("あい").c_str());
  EXPECT_EQ(8, fresh.Dic_SearchCount());
  fresh.Dic_Unlock();
}

TEST_F(WickettEngineTest, TheComputingTermsDictionary) {
  const std::string stem = Compdic();
  CWickettEngine* e = Open(stem);
  ASSERT_EQ(1, open_);
  const int byHeadword = e->Dic_SearchKeyword(Sjis("記憶装置").c_str(), 0);
  const int byReading = e->Dic_SearchKeyword(Sjis("きおくそうち").c_str(), 0);
  ASSERT_NE(0, byHeadword);
  EXPECT_EQ(byHeadword, byReading);
  EXPECT_NE(std::string::npos, Text(e).find("storage (device)")) << Text(e);
  WCHAR wide[33] = {};
  EXPECT_EQ(6, e->Dic_GetCurrentKeyWordW(wide));
  EXPECT_EQ(std::u16string(u"きおくそうち"), std::u16string(reinterpret_cast<char16_t*>(wide)));
  EXPECT_NE(0, e->Dic_SearchKeywordW(reinterpret_cast<const WCHAR*>(u"記憶装置"), 0));
  // The engine's OpenDic takes the stem as a path.
  CWickettEngine engine(mng(), 0);
  engine.Init(kModule.c_str(), DRM_ENABLE_RECORD, 1);
  engine.Dic_Lock();
  int error = -1;
  EXPECT_EQ(1, engine.OpenDic(stem.c_str(), &error));
  EXPECT_EQ(0, error);
  engine.Dic_Unlock();
}

TEST_F(WickettEngineTest, TextsAndUserEdits) {
  std::vector<DicEntry> words = kWords;
  words[2].data = "xyz";
  CWickettEngine* e = Open(Dic(1, words), kCounting);
  ASSERT_EQ(1, open_);
  // A record number past the file's count: no file is opened.
  const int before = Calls();
  char out[8];
  EXPECT_EQ(0, e->getRecord(99, out, sizeof out));
  EXPECT_EQ(before, Calls());
  // The first user text is record 1; an entry without one gets it (1), one
  // with one has it replaced (0).
  ASSERT_NE(0, e->Dic_SearchKeyword(Sjis("かき").c_str(), 0));
  EXPECT_EQ(1, e->Dic_PutRecord("kaki", 4));
  EXPECT_EQ(1, e->Dic_IsUpdateRecord());
  EXPECT_EQ("kaki", Text(e));
  EXPECT_EQ(0, e->Dic_PutRecord("fruit", 5));
  EXPECT_EQ("fruit", Text(e));
  // Back to the original text; the user text stays for later.
  EXPECT_EQ(1, e->Dic_OriginalRecord(0));
  EXPECT_EQ("persimmon", Text(e));
  // No status bits: nothing changes; with dropData the entry data goes.
  ASSERT_NE(0, e->Dic_SearchKeyword(Sjis("あいうえ").c_str(), 0));
  EXPECT_EQ(0, e->Dic_OriginalRecord(0));
  EXPECT_EQ(3, e->Dic_GetIndexLength());
  EXPECT_EQ(1, e->Dic_OriginalRecord(1));
  EXPECT_EQ(0, e->Dic_GetIndexLength());
  // A new entry with its own text, then a removed one.
  ASSERT_EQ(1, e->Dic_AppendRecord(Sjis("さる").c_str(), Sjis("猿").c_str(), "monkey", 6));
  EXPECT_EQ(5, e->Dic_GetIndexCount());
  ASSERT_NE(0, e->Dic_SearchKeyword(Sjis("猿").c_str(), 0));
  EXPECT_EQ("monkey", Text(e));
  ASSERT_NE(0, e->Dic_SearchKeyword(Sjis("あいう").c_str(), 0));
  EXPECT_EQ(1, e->Dic_RemoveRecord());
  EXPECT_EQ(0, e->Dic_SearchKeyword(Sjis("あいう").c_str(), 0));
}

TEST_F(WickettEngineTest, RestoringTheOriginalClearsEveryEntry) {
  std::vector<DicEntry> words = kWords;
  words[1].status = wickett::kStatusUserText;  // a status without a user file
  words[3].status = wickett::kStatusRemoved;
  const std::string stem = Dic(1, words);
  CWickettEngine* e = Open(stem);
  ASSERT_EQ(1, open_);
  EXPECT_EQ(1, e->Dic_RestoreOriginal(0));
  EXPECT_FALSE(std::filesystem::exists(stem + "U.UDC"));
  for (const char* keyword : {"あい", "あいう", "あいうえ", "かき"}) {
    ASSERT_NE(0, e->Dic_SearchKeyword(Sjis(keyword).c_str(), 0)) << keyword;
    EXPECT_EQ(0, e->Dic_IsUpdateRecord()) << keyword;
  }
  ASSERT_NE(0, e->Dic_SearchKeyword(Sjis("あいう").c_str(), 0));
  EXPECT_EQ("indigo cormorant", Text(e)) << "the original text again";
  // With a user file: the texts go with it.
  ASSERT_NE(0, e->Dic_SearchKeyword(Sjis("かき").c_str(), 0));
  ASSERT_EQ(1, e->Dic_PutRecord("kaki", 4));
  ASSERT_TRUE(std::filesystem::exists(stem + "U.UDC"));
  EXPECT_EQ(1, e->Dic_RestoreOriginal(0));
  EXPECT_FALSE(std::filesystem::exists(stem + "U.UDC"));
  ASSERT_NE(0, e->Dic_SearchKeyword(Sjis("かき").c_str(), 0));
  EXPECT_EQ("persimmon", Text(e));
}

}  // namespace
