// The project's association module (lib/quib20se.so) over a groups file the
// test writes: the headwords a word finds, the words of their groups, the
// broader terms and the record it fills, through its operation table.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modules/api/association_engine.h"
#include "quib_test_paths.h"
#include "support/test_files.h"

namespace {

constexpr char kGroups[] =
    "@\t人工物-乗り物\t交通\n"
    "車\tくるま\t1\n"
    "汽車\tきしゃ\t1\n"
    "オートバイ\tおーとばい\t1\n"
    "@\t人工物-その他\t家庭・暮らし\n"
    "車\tくるま\t1\n"
    "乳母車\tうばぐるま\t1\n"
    "@\t抽象物\t交通\n"
    "運転\tうんてん\t2\n"
    "bad line\n"
    "運行\tうんこう\tx\n";

class AssociationModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = dlopen(QUIB_TEST_LIB_DIR "/quib20se.so", RTLD_NOW);
    ASSERT_NE(nullptr, module_) << dlerror();
    auto construct = reinterpret_cast<QBSE_ConstructFn>(dlsym(module_, "QBSE_Construct"));
    ASSERT_NE(nullptr, construct);
    engine_ = construct();
    ASSERT_NE(nullptr, engine_);
    engine_->Initialize();
    quibtest::WriteText(dir_.File("groups.txt"), kGroups);
    ASSERT_EQ(1, engine_->SetDic(dir_.File("groups.txt").c_str(), 3, 0));
    context_ = engine_->CreateContext();
  }
  void TearDown() override {
    if (module_ != nullptr) dlclose(module_);
  }
  // The notations of a search's headwords with their numbers and ids.
  std::vector<std::u16string> Heads(const std::u16string& key, const BYTE* filter,
                                    std::vector<DWORD>* ids = nullptr) {
    DWORD count = 0;
    EXPECT_EQ(1, engine_->Search(context_, reinterpret_cast<const WCHAR*>(key.c_str()), filter,
                                 &count));
    std::vector<std::u16string> heads;
    for (DWORD i = 0; i < count; ++i) {
      WCHAR text[kAssocNotation];
      QBSE_WORD w = {};
      w.pHyoki = text;
      EXPECT_EQ(1, engine_->GetKey(i, &w));
      heads.emplace_back(reinterpret_cast<const char16_t*>(text));
      if (ids != nullptr) ids->push_back(w.dwKeyId);
    }
    return heads;
  }

  quibtest::TempDir dir_;
  void* module_ = nullptr;
  CQuibAssocEngine* engine_ = nullptr;
  void* context_ = nullptr;
};

TEST_F(AssociationModuleTest, AWordFindsEveryGroupThatHoldsIt) {
  const BYTE nouns[] = {0x01, 0x09, 0xF0, 0};
  std::vector<DWORD> ids;
  EXPECT_EQ((std::vector<std::u16string>{u"車", u"車"}), Heads(u"車", nouns, &ids));
  EXPECT_EQ((std::vector<DWORD>{1, 2}), ids) << "dictionary 0, groups 1 and 2";
  // The first group: its broader term and its words, with their readings.
  DWORD count = 0;
  ASSERT_EQ(1, engine_->SelectKey(context_, ids[0], &count));
  EXPECT_EQ(3u, count);
  WCHAR term[kAssocNameUnits];
  engine_->GetSupConcept(term);
  EXPECT_EQ(u"人工物-乗り物・交通", std::u16string(reinterpret_cast<const char16_t*>(term)));
  // Reading code: half-width kana bytes, a voiced mark its own byte.
  const char* readings[] = {"\xB8\xD9\xCF", "\xB7\xBC\xAC", "\xB5\xB0\xC4\xCA\xDE\xB2"};
  const char16_t* notations[] = {u"車", u"汽車", u"オートバイ"};
  for (DWORD u = 0; u < count; ++u) {
    WCHAR text[kAssocNotation];
    char reading[kAssocReadingBytes];
    WCHAR explanation[kAssocExplanation];
    QBSE_WORD w = {text, 0, 0, 0, 0, 0, reading, explanation};
    ASSERT_EQ(1, engine_->GetWord(u, &w));
    EXPECT_EQ(notations[u], std::u16string(reinterpret_cast<const char16_t*>(text)));
    EXPECT_STREQ(readings[u], reading);
    EXPECT_EQ(1u, w.dwHinsi);
    EXPECT_EQ(kAssocWordOffered, w.dwFlags);
    EXPECT_EQ(ids[0], w.dwKeyId);
  }
  QBSE_WORD past = {};
  EXPECT_EQ(0, engine_->GetWord(count, &past));
  ASSERT_EQ(1, engine_->SelectKey(context_, ids[1], &count));
  EXPECT_EQ(2u, count) << "車 and 乳母車";
}

TEST_F(AssociationModuleTest, TheFilterAndTheIdsAreChecked) {
  const BYTE verbs[] = {0x02, 0xF0, 0};
  EXPECT_TRUE(Heads(u"車", verbs).empty()) << "a noun under a filter without nouns";
  EXPECT_EQ((std::vector<std::u16string>{u"運転"}), Heads(u"運転", verbs));
  const BYTE none[] = {0};
  EXPECT_EQ(2u, Heads(u"車", none).size()) << "an empty filter takes every word";
  EXPECT_TRUE(Heads(u"運行", none).empty()) << "a line without a number is passed over";
  DWORD count = 9;
  EXPECT_EQ(0, engine_->SelectKey(context_, 0, &count)) << "no group 0";
  EXPECT_EQ(0, engine_->SelectKey(context_, 99, &count));
  EXPECT_EQ(0, engine_->SelectKey(context_, 0x0A000001, &count)) << "no dictionary 10";
  int other = 0;
  EXPECT_EQ(0, engine_->SelectKey(&other, 1, &count)) << "a context it did not make";
  EXPECT_EQ(0u, count);
}

TEST_F(AssociationModuleTest, DictionariesAreNamedByTheirFiles) {
  const char* name = nullptr;
  DWORD flag = 0;
  ASSERT_EQ(1, engine_->GetDic(0, &name, &flag));
  EXPECT_EQ(dir_.File("groups.txt"), name);
  EXPECT_EQ(3u, flag);
  EXPECT_EQ(0, engine_->GetDic(1, &name, &flag));
  EXPECT_EQ(0, engine_->SetDic(dir_.File("missing.txt").c_str(), 0, 1)) << "a missing file";
  EXPECT_EQ(0, engine_->SetDic(dir_.File("groups.txt").c_str(), 0, 10)) << "no slot 10";
  EXPECT_EQ(1, engine_->SetDic("", 0, 0)) << "an empty name empties the slot";
  EXPECT_EQ(0, engine_->GetDic(0, &name, &flag));
  const BYTE none[] = {0};
  EXPECT_TRUE(Heads(u"車", none).empty());
}

// Every session makes an object and none is destroyed: objects that name
// one file share its groups (a process opening many sessions kept a copy
// for each, megabytes a session), and a file changed since is read again.
TEST_F(AssociationModuleTest, ObjectsOfOneFileShareItsGroupsUntilItChanges) {
  auto construct = reinterpret_cast<QBSE_ConstructFn>(dlsym(module_, "QBSE_Construct"));
  ASSERT_NE(nullptr, construct);
  const BYTE nouns[] = {0x01, 0x09, 0xF0, 0};
  const std::string file = dir_.File("groups.txt");
  auto heads = [&](CQuibAssocEngine* engine, const std::u16string& key) {
    void* context = engine->CreateContext();
    DWORD count = 0;
    EXPECT_EQ(1, engine->Search(context, reinterpret_cast<const WCHAR*>(key.c_str()), nouns, &count));
    engine->CloseContext(context);
    return count;
  };
  CQuibAssocEngine* second = construct();
  ASSERT_NE(nullptr, second);
  ASSERT_EQ(1, second->SetDic(file.c_str(), 0, 0));
  EXPECT_EQ(2u, heads(second, u"車"));
  EXPECT_EQ(0u, heads(second, u"船"));
  // A newer file of another size: the next object reads it.
  quibtest::WriteText(file, std::string(kGroups) + "@\t人工物-乗り物\t交通\n船\tふね\t1\n");
  CQuibAssocEngine* third = construct();
  ASSERT_NE(nullptr, third);
  ASSERT_EQ(1, third->SetDic(file.c_str(), 0, 0));
  EXPECT_EQ(1u, heads(third, u"船"));
  EXPECT_EQ(0u, heads(second, u"船")) << "an object keeps the groups it read";
}

}  // namespace
