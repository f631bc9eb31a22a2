/*
 * Runs CSpellCheckIF against a scripted library and checks both what the link answers and what it
 * hands over. Opening the same file twice gives one loaded image, so fields a test sets through
 * fake_ steer the link's calls, and the counters and texts it reads back were left by those calls.
 * SetUp clears the block before each test, since the image can outlive a single test. Init only
 * has to succeed there; the library itself is loaded later.
 */
#include "ce/spell_check_if.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "modules/fake_spell/fake_spell.h"
#include "support/hosted_test.h"
#include "quib_test_paths.h"

namespace {

// The link over the stand-in library, whose control block the test reaches
// through its own handle on the same file.
class SpellCheckLink : public quibtest::HostedTest {
 protected:
  void SetUp() override {
    module_ = dlopen(QUIB_TEST_FAKE_SPELL, RTLD_NOW);
    ASSERT_NE(module_, nullptr) << dlerror();
    auto control = reinterpret_cast<FakeSpellControlFn>(dlsym(module_, "FakeSpellControlBlock"));
    ASSERT_NE(control, nullptr);
    fake_ = control();
    *fake_ = FakeSpellControl{};
    // Together with status 2 this is a misspelled word, so a test that sets only the candidate
    // count gets as far as the candidate request.
    fake_->checkResult = 5;
    fake_->status = 2;
    ASSERT_EQ(link_.Init(QUIB_TEST_FAKE_SPELL), 1);
  }
  void TearDown() override {
    // TearDown also runs when an assertion in SetUp failed, and module_ is then null.
    if (module_) dlclose(module_);
  }

  void* module_ = nullptr;
  FakeSpellControl* fake_ = nullptr;
  CSpellCheckIF link_;
};

TEST_F(SpellCheckLink, CandidatesOfAMisspelledWord) {
  fake_->candidates = 150;
  EXPECT_EQ(link_.CheckParagraph(u"speling"), 2);
  EXPECT_STREQ(fake_->text, "speling");
  // The scripted check answers 5, so 6 must arrive here.
  EXPECT_EQ(fake_->fetchArgument, 6) << "the candidate request carries the check's answer + 1";
  EXPECT_EQ(link_.GetSpellKohoNum(), 100) << "at most 100 are kept";
  EXPECT_EQ(std::u16string(link_.GetSpellKoho(0)), u"fix0");
  EXPECT_EQ(std::u16string(link_.GetSpellKoho(99)), u"fix99");
  EXPECT_EQ(link_.GetSpellKoho(100), nullptr);
  EXPECT_EQ(link_.GetSpellKoho(-1), nullptr);
  EXPECT_EQ(fake_->begins, 1);
  EXPECT_EQ(fake_->ends, 1);
}

TEST_F(SpellCheckLink, WhatTheLibraryAnswers) {
  const struct {
    const char* name;
    int prepareResult;
    int checkResult;
    // Decides the outcome once the check itself succeeded: 1 answers 1, 2 goes on to the
    // candidates, and 0xFFFE answers 0.
    int status;
    int fetchResult;
    int candidates;
    int result;
  } cases[] = {
      {"correct", 0, 5, 1, 0, 3, 1},
      {"not checked", 0, 5, 0xFFFE, 0, 3, 0},
      {"the check failed", 0, -1, 2, 0, 3, -1},
      {"the candidate request failed", 0, 5, 2, -1, 3, 0},
      {"no candidates", 0, 5, 2, 0, 0, -1},
      {"preparing refused", 1, 5, 2, 0, 3, 0},
  };
  // All rows share one link and one control block, so each row sets all five inputs and inherits
  // none from the row before.
  for (const auto& c : cases) {
    fake_->prepareResult = c.prepareResult;
    fake_->checkResult = c.checkResult;
    fake_->status = c.status;
    fake_->fetchResult = c.fetchResult;
    fake_->candidates = c.candidates;
    EXPECT_EQ(link_.CheckParagraph(u"word"), c.result) << c.name;
    // No row ends in 2, so the count must be 0 even where the library offers three candidates.
    EXPECT_EQ(link_.GetSpellKohoNum(), c.result == 2 ? c.candidates : 0) << c.name;
  }
}

TEST_F(SpellCheckLink, ShortTextsAndMissingLibraries) {
  EXPECT_EQ(link_.CheckParagraph(u"a"), 0);
  EXPECT_EQ(link_.CheckParagraph(u""), 0);
  EXPECT_EQ(link_.CheckParagraph(nullptr), 0);
  EXPECT_EQ(fake_->prepares, 0) << "a text this short never reaches the library";
  // This has to run before any longer text is checked: Init has succeeded, but the short texts
  // gave no cause to load the library.
  EXPECT_EQ(link_.Term(), 0) << "nothing to end before the library is loaded";

  // The last path names a real library without the spell functions, so a successful load alone
  // must not be enough. Init's answer is left open; what counts is that each later call gives 0.
  for (const char* path : {"/nonexistent/spell.so", "", "libc.so.6"}) {
    CSpellCheckIF missing;
    missing.Init(path);
    EXPECT_EQ(missing.CheckParagraph(u"speling"), 0) << path;
    EXPECT_EQ(missing.GetSpellKohoNum(), 0) << path;
    EXPECT_EQ(missing.IgnoreWord(u"word"), 0) << path;
    EXPECT_EQ(missing.Term(), 0) << path;
  }
  CSpellCheckIF unset;
  EXPECT_EQ(unset.CheckParagraph(u"speling"), 0);
  EXPECT_EQ(unset.Init(nullptr), 0);
  EXPECT_EQ(unset.Init(std::string(300, 'a').c_str()), 0) << "a path longer than its buffer";
}

TEST_F(SpellCheckLink, OptionsDictionariesAndWordReports) {
  link_.SetOpt(0x11, 0x8, 1, 0x2, 1);
  int o[5] = {-1, -1, -1, -1, -1};
  link_.GetOpt(&o[0], &o[1], &o[2], &o[3], &o[4]);
  EXPECT_EQ(o[0], 0x11);
  EXPECT_EQ(o[1], 0x8);
  EXPECT_EQ(o[2], 1);
  EXPECT_EQ(o[3], 0x2);
  EXPECT_EQ(o[4], 1);
  link_.SetOpt(0x1F, 0xF, 0, 0x3, -1);
  // A null pointer is allowed for a value the caller does not want.
  link_.GetOpt(&o[0], &o[1], &o[2], &o[3], nullptr);
  EXPECT_EQ(o[0], 0x1F);
  EXPECT_EQ(o[1], 0xF);
  EXPECT_EQ(o[2], 0);

  EXPECT_EQ(link_.SetDicFile("/dic/one", "", "/dic/three", "", ""), 1);
  EXPECT_EQ(link_.IgnoreWord(u"quibx"), 1);
  EXPECT_STREQ(fake_->kept, "quibx");
  // Two of the five paths are non-empty and two bits are set; an empty path adds none.
  EXPECT_EQ(fake_->dicFlags, 0x08 | 0x01);
  EXPECT_STREQ(fake_->dic1, "/dic/one");
  EXPECT_EQ(fake_->options[8], 1) << "option 3 of 0 is stored as 1";
  EXPECT_EQ(fake_->options[12], 0) << "-1 is no fifth option";

  EXPECT_EQ(link_.ReplaceWord(u"teh", u"the"), 1);
  EXPECT_STREQ(fake_->first, "teh");
  EXPECT_STREQ(fake_->second, "the");
  EXPECT_EQ(link_.ReplaceWord(u"teh", u""), 0) << "an empty word is not reported";
  EXPECT_EQ(fake_->replaces, 1);
  EXPECT_EQ(fake_->ends, fake_->begins) << "every begun operation is ended";
  // Here the words above have loaded the library, so Term passes on its answer instead of the 0
  // given before loading.
  EXPECT_EQ(link_.Term(), 7) << "the library's own answer";
}

}  // namespace
