// A noun read with する is the homophone likeliest with する: a system
// dictionary written by the test holds verbal nouns in the order of their
// use alone, each with a する cost byte or none, and `quib convert` reads
// the readings over it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <string>

#include "dic_config_fixture.h"
#include "support/test_files.h"
#include "tools/mkdic/reading_code.h"
#include "quib_test_paths.h"

namespace mkdic {
namespace {

using quibtest::Quoted;

DicWord VerbalNoun(const char16_t* notation, uint8_t cost, uint8_t suru) {
  DicWord w;
  w.notation = notation;
  w.pos.code = pos_code::kSahenNoun;
  w.pos.hasConnection = true;
  w.pos.connection = 0x20;
  w.costByte = cost;
  w.suruCostByte = suru;
  return w;
}

class SuruConversion : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string folder = dir_.File("dic");
    const std::string users = dir_.File("users");
    ASSERT_EQ(0, mkdir(folder.c_str(), 0700));
    ASSERT_EQ(0, mkdir(users.c_str(), 0700));
    DicModel model;
    const auto add = [&](const char16_t* kana, std::vector<DicWord> words) {
      std::string code;
      ASSERT_TRUE(KanaToReadingCode(kana, &code));
      model.records.push_back({code, std::move(words)});
    };
    // 回転 is the commoner alone, 開店 with する.
    add(u"かいてん", {VerbalNoun(u"回転", 1, 36), VerbalNoun(u"開店", 7, 32)});
    // 公開 is the commoner either way.
    add(u"こうかい", {VerbalNoun(u"公開", 1, 29), VerbalNoun(u"後悔", 7, 33)});
    // The first carries no する cost byte: nothing tells how often it takes
    // する, so it keeps its place.
    add(u"きそん", {VerbalNoun(u"既存", 1, 0), VerbalNoun(u"毀損", 13, 20)});
    std::sort(model.records.begin(), model.records.end(),
              [](const DicRecord& a, const DicRecord& b) { return a.reading < b.reading; });
    users_ = users;
    config_ = dir_.File("quib.conf");
    std::string error;
    ASSERT_TRUE(testing_model::WriteDicAndConfig(model, folder, users, config_, &error)) << error;
  }

  // The first line `quib convert --no-learn READING` prints.
  std::string Convert(const std::string& reading) const {
    return Run("convert --no-learn " + reading);
  }

  // The first line the quib command `verb` prints over the configuration,
  // its standard input `input`.
  std::string Run(const std::string& verb, const std::string& input = "") const {
    const std::string command = "printf " + Quoted(input) + " | " +
                                Quoted(QUIB_TEST_BINARY_DIR "/bin/quib") + " --config " +
                                Quoted(config_) + " " + verb + " 2>/dev/null";
    return quibtest::FirstLineOf(command);
  }

  quibtest::TempDir dir_;
  std::string users_;
  std::string config_;
};

TEST_F(SuruConversion, TheNounLikeliestWithSuruTakesIt) {
  const struct {
    const char* reading;
    const char* expected;
  } cases[] = {
      {"かいてん", "回転"},          {"かいてんする", "開店する"},
      {"かいてんしました", "開店しました"}, {"かいてんして", "開店して"},
      {"かいてんを", "回転を"},      {"こうかいした", "公開した"},
      {"きそんする", "既存する"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.expected, Convert(c.reading)) << c.reading;
}

// A homophone the user chose with する leads it from then on: its learned
// copy carries a time stamp, and the likelier word with する no longer
// takes its place.
TEST_F(SuruConversion, TheUsersChoiceWithSuruLeads) {
  const std::string user = Quoted(users_ + "/user.dic");
  ASSERT_NE(std::string::npos, Run("dic add ほげ 保解 名詞 --user " + user).find("registered"));
  EXPECT_EQ("開店する", Run("convert --user " + user + " かいてんする"));
  // Space converts, a second Space steps to the next candidate, Enter
  // commits it.
  EXPECT_EQ("回転する", Run("type --user " + user, "かいてんする  \r"));
  EXPECT_EQ("回転する", Run("convert --user " + user + " かいてんする"));
}

}  // namespace
}  // namespace mkdic
