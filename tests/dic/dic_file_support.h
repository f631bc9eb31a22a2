// Dictionary files made by the engine itself for the tests of its
// searches, stores and texts: a new plain system dictionary, words built
// from readings and notations, and a generator of many distinct words.
#ifndef QUIB_TESTS_DIC_DIC_FILE_SUPPORT_H
#define QUIB_TESTS_DIC_DIC_FILE_SUPPORT_H

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "common/dic_request.h"
#include "dic/dic_file.h"
#include "dic/dic_lib_unix.h"
#include "support/host_fixture.h"

namespace quibtest {

// One word as the tests hold it: a reading in reading code, a notation and
// a part-of-speech number and kind.
struct TestWord {
  std::string yomi;
  std::u16string hyoki;
  DWORD hinsi = 1;
  DWORD kind = TANGO_KIND_USER;

  // A request word pointing into this one (valid while it lives).
  tagTANGO Tango() { return {reinterpret_cast<BYTE*>(&yomi[0]), &hyoki[0], hinsi, kind}; }
  bool operator<(const TestWord& o) const {
    return yomi != o.yomi ? yomi < o.yomi : (hyoki != o.hyoki ? hyoki < o.hyoki : hinsi < o.hinsi);
  }
};

// Distinct words from a fixed seed: readings of 1 to 8 half-width kana
// (some with the voiced and semi-voiced marks they take), notations of 1 to 4 kanji, parts of
// speech 1 to 70.
inline std::vector<TestWord> GenerateWords(size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::set<std::pair<std::string, std::u16string>> seen;
  std::vector<TestWord> words;
  while (words.size() < count) {
    TestWord w;
    int length = 1 + static_cast<int>(random() % 8);
    for (int i = 0; i < length; ++i) {
      int kana = 0xB1 + static_cast<int>(random() % 45);
      w.yomi += static_cast<char>(kana);
      // Voiced marks where kana take them (ｳ, ｶ to ﾄ, ﾊ to ﾎ), semi-voiced
      // after ﾊ to ﾎ.
      bool voiced =
          kana == 0xB3 || (kana >= 0xB6 && kana <= 0xC4) || (kana >= 0xCA && kana <= 0xCE);
      if (voiced && random() % 4 == 0) w.yomi += static_cast<char>(0xDE);
      if (kana >= 0xCA && kana <= 0xCE && random() % 6 == 0) w.yomi += static_cast<char>(0xDF);
    }
    int units = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < units; ++i) w.hyoki += static_cast<char16_t>(0x4E00 + random() % 0x5000);
    w.hinsi = 1 + random() % 70;
    if (!seen.insert({w.yomi, w.hyoki}).second) continue;
    words.push_back(w);
  }
  return words;
}

// A notation mode that compares notations as they are.
inline tagHYOKIMODE PlainMode() { return tagHYOKIMODE{}; }

class DicFileFixture : public ::testing::Test {
 protected:
  std::string Path(const std::string& name = "new.dic") { return dic_.User(name); }

  // A dictionary file object for `name` (not opened).
  std::unique_ptr<CDicFile> File(const std::string& name = "new.dic",
                                 DWORD mode = DIC_ACCESS_READWRITE) {
    auto file = std::make_unique<CDicFile>(dic_.mng(), 0, kDicVersionStandard);
    EXPECT_EQ(1, file->SetFileName(reinterpret_cast<const BYTE*>(Path(name).c_str())));
    EXPECT_EQ(1, file->SetOpenMode(mode));
    return file;
  }

  // Creates a new, empty plain system dictionary.
  void CreateDic(const std::string& name = "new.dic", const char* title = "test") {
    auto file = File(name);
    ASSERT_EQ(1, file->Create());
    ASSERT_EQ(1, file->WriteNewFile(reinterpret_cast<const BYTE*>(title), nullptr, nullptr));
    ASSERT_EQ(1, file->Close());
  }

  // A new dictionary, opened for writing.
  std::unique_ptr<CDicFile> OpenNew(const std::string& name = "new.dic") {
    CreateDic(name);
    auto file = File(name);
    EXPECT_EQ(1, file->DicOpen(0));
    return file;
  }

  // The words of a reading's record: notation and part of speech of each.
  std::vector<std::pair<std::u16string, DWORD>> Words(CDicFile& file, const std::string& yomi) {
    std::vector<std::pair<std::u16string, DWORD>> out;
    int found = 0;
    EXPECT_EQ(1, file.GetCont(reinterpret_cast<const BYTE*>(yomi.c_str()), found, 1));
    if (found != 1) return out;
    const CDicContEdit& cont = file.GetRecord().GetCont();
    for (WORD i = 0; i < cont.GetTangoCount(); ++i) {
      const CTangoInfoEdit* w = cont.GetTango(i);
      if (cont.IsDeleted(i)) continue;
      WCHAR hyoki[101] = {};
      DWORD variant = 0;
      tagHYOKIMODE mode = PlainMode();
      w->GetHyoki(reinterpret_cast<const BYTE*>(yomi.c_str()), hyoki, mode, nullptr, variant);
      out.emplace_back(hyoki, static_cast<DWORD>(w->GetHinsi()->GetHinsiNo(0, 1)));
    }
    return out;
  }

  // 1 when the word is in the file with its notation and part of speech.
  bool Has(CDicFile& file, const TestWord& word) {
    for (const auto& w : Words(file, word.yomi)) {
      if (w.first == word.hyoki && w.second == word.hinsi) return true;
    }
    return false;
  }

  DicFolders dic_;
};

}  // namespace quibtest

#endif  // QUIB_TESTS_DIC_DIC_FILE_SUPPORT_H
