// The completion's forward-match dictionaries (mkfwddic): the postal-code
// list read and its addresses cut into clauses, the prediction words taken
// from lexicon entries, and both written with the engine's file code and
// read back through the engine's forward-match requests, as the completion
// reads them; then the small dictionaries the build makes.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dic/quib_dic.h"
#include "support/host_fixture.h"
#include "tools/mkdic/fwd_writer.h"
#include "tools/mkdic/postal.h"
#include "tools/mkdic/predict_words.h"
#include "tools/mkdic/reading_code.h"
#include "tools/mkdic/utf8.h"
#include "quib_test_paths.h"

namespace {

using mkdic::FwdWord;

// A reading that cannot be converted is recorded as a failure that names the kana. The test still
// goes on with whatever is in `code`, because ASSERT cannot be used in a function that returns a
// value.
std::string Code(const char16_t* kana) {
  std::string code;
  EXPECT_TRUE(mkdic::KanaToReadingCode(kana, &code)) << mkdic::Utf16ToUtf8(kana);
  return code;
}

// ---- The postal-code list ----

TEST(PostalList, ReadsCodesWithTheirAddresses) {
  const std::string text =
      ";; comment\n"
      "\n"
      "1000001 /東京都千代田区千代田/\n"
      "0028089 /北海道石狩郡当別町ビトエ/北海道石狩郡当別町ビトエ中島;note/\r\n"
      "1000002 /東京都千代田区皇居外苑/\n";
  std::vector<mkdic::PostalEntry> entries;
  std::string error;
  ASSERT_TRUE(mkdic::ParsePostalList(text, {}, &entries, &error)) << error;
  ASSERT_EQ(3u, entries.size());
  EXPECT_EQ("1000001", entries[0].code);
  EXPECT_EQ((std::vector<std::u16string>{u"東京都千代田区千代田"}), entries[0].addresses);
  EXPECT_EQ((std::vector<std::u16string>{u"北海道石狩郡当別町ビトエ", u"北海道石狩郡当別町ビトエ中島"}),
            entries[1].addresses)
      << "every address of the code, without the annotation";

  // The same vector still holds the three entries of the first call, so a count of one also shows
  // that the parser replaces its output instead of adding to it.
  ASSERT_TRUE(mkdic::ParsePostalList(text, {"1000002"}, &entries, &error)) << error;
  ASSERT_EQ(1u, entries.size()) << "only the listed codes";
  EXPECT_EQ("1000002", entries[0].code);

  // Each text breaks one rule of the line form: a code of six digits, no slash before the address,
  // and no slash after the last address.
  for (const char* bad : {"100001 /東京都/\n", "1000001 東京都\n", "1000001 /東京都\n"}) {
    EXPECT_FALSE(mkdic::ParsePostalList(bad, {}, &entries, &error)) << bad;
    EXPECT_NE(std::string::npos, error.find("line 1")) << error;
  }
  EXPECT_EQ("100-0001", mkdic::PostalReading("1000001"));
}

// Both numbers are end offsets counted in characters from the start of the address, so the
// municipality's includes the prefecture. 東京都千代田区 gives 3 and 3 + 4 = 7. A cut at the first 市
// would be wrong for 三重県四日市市安島, where it falls at 6 and not 7. Equal offsets, as for 長野県, mean
// that no municipality follows.
TEST(PostalList, AddressesAreCutAfterThePrefectureAndTheMunicipality) {
  const struct {
    const char16_t* address;
    size_t prefecture, municipality;
  } cases[] = {
      {u"東京都千代田区千代田", 3, 7},
      {u"東京都千代田区", 3, 7},
      {u"北海道札幌市北区北十条西", 3, 8},     // a designated city's ward
      {u"北海道石狩郡当別町ビトエ", 3, 9},     // a district's town
      {u"神奈川県横浜市青葉区青葉台", 4, 10},
      {u"京都府京都市北区", 3, 8},
      {u"千葉県市川市八幡", 3, 6},             // 市 at the start of the name
      {u"三重県四日市市安島", 3, 7},
      {u"岐阜県郡上市八幡町", 3, 6},           // 郡 at the start of the name
      {u"東京都大島町元町", 3, 6},
      {u"長野県", 3, 3},
  };
  for (const auto& c : cases) {
    size_t p = 0, m = 0;
    ASSERT_TRUE(mkdic::SplitAddress(c.address, &p, &m)) << mkdic::Utf16ToUtf8(c.address);
    EXPECT_EQ(c.prefecture, p) << mkdic::Utf16ToUtf8(c.address);
    EXPECT_EQ(c.municipality, m) << mkdic::Utf16ToUtf8(c.address);
  }
  size_t p = 0, m = 0;
  EXPECT_FALSE(mkdic::SplitAddress(u"札幌市北区", &p, &m)) << "no prefecture";
}

TEST(PostalList, EachReadableAddressBecomesAWordOfClausesUnderItsCode) {
  const std::map<std::u16string, std::u16string> readings = {
      {u"東京都", u"トウキョウト"}, {u"千代田区", u"チヨダク"}, {u"千代田", u"チヨダ"},
      {u"北海道", u"ホッカイドウ"}, {u"札幌市中央区", u"サッポロシチュウオウク"},
      {u"大通西", u"オオドオリニシ"},
      {u"長い町", u"ナガイナガイナガイナガイナガイナガイナガイマチ"},
  };
  // The reader looks up a whole clause and knows no parts of it, so the test decides through the
  // map which clauses count as readable.
  const mkdic::KanaReader reader = [&](const std::u16string& text, std::u16string* kana) {
    auto it = readings.find(text);
    if (it == readings.end()) return false;
    *kana = it->second;
    return true;
  };
  // Of the six addresses three become words. The other three fail for one reason each: the rest
  // 大通西（１～１９丁目） is not in the map, 札幌市中央区 has no prefecture, and the reading of 長い町 is too long.
  // Code 9999999 loses both its addresses, so four codes are read and three are taken.
  const std::vector<mkdic::PostalEntry> entries = {
      {"1000001", {u"東京都千代田区千代田"}},
      {"1000000", {u"東京都千代田区"}},
      {"0600042", {u"北海道札幌市中央区大通西", u"北海道札幌市中央区大通西（１～１９丁目）"}},
      {"9999999", {u"札幌市中央区", u"東京都長い町"}},
  };
  mkdic::PostalReport report;
  const std::vector<FwdWord> words = mkdic::MakePostalWords(entries, reader, &report);
  ASSERT_EQ(3u, words.size());
  EXPECT_EQ("100-0001", words[0].reading);
  EXPECT_EQ(u"東京都千代田区千代田", words[0].notation);
  EXPECT_EQ(mkdic::kPlaceNameHinsi, words[0].hinsi);
  ASSERT_EQ(1u, words[0].comments.size());
  const mkdic::FwdComment& c = words[0].comments[0];
  EXPECT_EQ(u"\x7F\x7F" u"2;", c.text) << "kind 130";
  // The first string holds the clause ends in the notation, the second the ends in the half-width
  // reading, and one reading per clause follows. A voiced mark is a character of its own there:
  // ﾄｳｷｮｳﾄ has 6, ﾁﾖﾀﾞｸ has 5 and ﾁﾖﾀﾞ has 4, which gives 6, 11 and 15.
  EXPECT_EQ((std::vector<std::u16string>{u"3,7,10", u"6,11,15", u"ﾄｳｷｮｳﾄ", u"ﾁﾖﾀﾞｸ", u"ﾁﾖﾀﾞ"}),
            c.related);
  EXPECT_EQ((std::vector<std::u16string>{u"3,7", u"6,11", u"ﾄｳｷｮｳﾄ", u"ﾁﾖﾀﾞｸ"}),
            words[1].comments[0].related)
      << "an address without a rest has two clauses";
  EXPECT_EQ(u"北海道札幌市中央区大通西", words[2].notation);
  EXPECT_EQ(4u, report.codes);
  EXPECT_EQ(3u, report.codesTaken);
  EXPECT_EQ(6u, report.addresses);
  EXPECT_EQ(3u, report.words);
  EXPECT_EQ(1u, report.unreadable) << "the brackets have no kana reading";
  EXPECT_EQ(1u, report.noPrefecture);
  EXPECT_EQ(1u, report.readingTooLong);
}

// ---- The prediction words ----

mkdic::IpadicEntry Entry(const char16_t* surface, const char16_t* reading, int cost,
                         const char* tag = "名詞,一般,*,*,*") {
  // Only the surface, reading, cost and tag differ between the tests' entries. The base repeats
  // the surface and the form is "*", so an entry counts as an uninflected general noun unless a
  // tag is passed.
  mkdic::IpadicEntry e;
  e.surface = surface;
  e.base = surface;
  e.reading = reading;
  e.cost = cost;
  e.tag = tag;
  e.form = "*";
  return e;
}

TEST(PredictWords, NounsOfTwoKanaOrMoreBestFirstWithTheirOrderKeys) {
  mkdic::PredictWords words;
  words.Add(Entry(u"会議", u"カイギ", 3000));
  words.Add(Entry(u"怪偉", u"カイギ", 9000));
  words.Add(Entry(u"懐疑", u"カイギ", 2000));
  // If this higher cost replaced the 2000 above, 懐疑 would move behind 会議 with its 3000, and the
  // order expected below would fail.
  words.Add(Entry(u"懐疑", u"カイギ", 5000));  // the same word again: its lower cost counts
  words.Add(Entry(u"会議室", u"カイギシツ", 4000));
  words.Add(Entry(u"木", u"キ", 100));                                  // one kana
  words.Add(Entry(u"三", u"サン", 100, "名詞,数,*,*,*"));               // a number
  words.Add(Entry(u"走る", u"ハシル", 100, "動詞,自立,*,*,五段・ラ行"));  // not a noun
  words.Add(Entry(u"Ｘ線", u"エックスセン", 100));
  words.Add(Entry(u"ＡＢＣ", u"ABC", 100));                             // no kana reading
  const std::vector<FwdWord> out = words.Finish();
  std::vector<std::u16string> notations;
  for (const FwdWord& w : out) notations.push_back(w.notation);
  EXPECT_EQ((std::vector<std::u16string>{u"Ｘ線", u"懐疑", u"会議", u"怪偉", u"会議室"}), notations)
      << "readings in order, each reading's words by cost";
  ASSERT_EQ(1u, out[1].comments.size());
  // The comment text is the fixed prefix and the order key in decimal digits. The lambda widens
  // the digits one by one, as to_string gives narrow characters.
  EXPECT_EQ(u"\x7F\x7F" u"3;" + [] {
    std::u16string s;
    for (char c : std::to_string(mkdic::PredictOrderKey(2000))) s += static_cast<char16_t>(c);
    return s;
  }(), out[1].comments[0].text);
  EXPECT_LT(mkdic::PredictOrderKey(2000), mkdic::PredictOrderKey(3000));
  // Even a cost far below the usual range may change only the low 16 bits of the key, so the upper
  // half stays equal to the base.
  EXPECT_EQ(mkdic::kPredictKeyBase, mkdic::PredictOrderKey(-100000) & 0xFFFF0000u);
  const mkdic::PredictReport& r = words.report();
  // Ten entries go in: five become words, two are not words of the wanted kind, one reading is too
  // short and one is not kana. The tenth is the second 懐疑, which is merged and raises none of
  // these counts.
  EXPECT_EQ(10u, r.entries);
  EXPECT_EQ(5u, r.words);
  EXPECT_EQ(3u, r.readings);
  EXPECT_EQ(2u, r.notAWord);
  EXPECT_EQ(1u, r.shortReading);
  EXPECT_EQ(1u, r.unreadable);

  // The listed reading has to be a prefix of the entry's reading, not the other way round. カイギシツ
  // begins with カイギシ and stays, while カイギ is shorter than the listed one and is counted as
  // outside.
  mkdic::PredictWords listed({Code(u"カイギシ")});
  listed.Add(Entry(u"会議", u"カイギ", 3000));
  listed.Add(Entry(u"会議室", u"カイギシツ", 4000));
  ASSERT_EQ(1u, listed.Finish().size()) << "only readings that begin with a listed one";
  EXPECT_EQ(1u, listed.report().outsideList);
}

// ---- Written and read back through the engine ----

// One word as the engine's forward-match listing gives it, with its
// comments.
struct Listed {
  std::string reading;
  std::u16string notation;
  std::vector<tagCMNTPAC> comments;
};

// Each test gets its own folders and an initialised engine. The usual order is Write, then Use on
// the same path, then List, since List searches whatever file Use named last.
class FwdDicFile : public ::testing::Test {
 protected:
  FwdDicFile() : engine_(std::make_unique<CQuibDic>(folders_.mng(), 0)) {
    tagCMNPAC r{};
    EXPECT_EQ(1, engine_->CallDicCmn(DICCMN_INIT, &r));
  }

  // Succeeds only if the writer reports success and its word count equals the input's, so a word
  // dropped without an error also fails the test.
  bool Write(const std::vector<FwdWord>& words, const std::string& path, std::string* error) {
    mkdic::FwdWriterOptions options;
    options.path = path;
    options.title = "fwd";
    mkdic::FwdWriterStats stats;
    return mkdic::WriteFwdMatchDic(words, options, folders_.mng(), &stats, error) &&
           stats.words == words.size();
  }

  // Names the file as the forward-match set 0 of the engine.
  void Use(const std::string& path) {
    // The name is copied into a zeroed, writable buffer. Copying at most one character less than
    // its size keeps the terminating zero.
    char file[kDicPathBufferSize] = {};
    path.copy(file, sizeof file - 1);
    char none[kDicPathBufferSize] = {};
    // File 0 is the dictionary under test. The user dictionary and the remaining slots point to an
    // empty name instead of being left null.
    tagDICFILESET names{};
    names.pszUserDic = none;
    names.apszDic[0] = file;
    names.adwDicFlag[0] = 1;
    for (int i = 1; i < kDicSetFileCount; ++i) names.apszDic[i] = none;
    tagCMNPAC r{};
    r.pDicFileSet = &names;
    // A failed ASSERT leaves only this helper, not the test that called it, so the lines after Use
    // still run.
    ASSERT_EQ(1, engine_->CallDicCmn(DICCMN_SET_FWD_MATCH_DIC, &r)) << r.dwError;
    r = tagCMNPAC{};
    ASSERT_EQ(1, engine_->CallDicCmn(DICCMN_CHECK_FWD_MATCH_DIC, &r)) << r.dwError;
  }

  // Every word whose reading begins with `reading`, in listing order.
  std::vector<Listed> List(const std::string& reading) {
    std::vector<Listed> out;
    std::string key = reading;
    // The mode tells the engine how to go on: 0 starts the search, 2 asks for the next word after
    // a hit, and 3 follows a status that is neither a hit nor the end.
    unsigned long mode = 0;
    // The limit ends the loop even if the engine does not report the end. Passes without a word
    // count too, so at most 200 words can be listed.
    for (int guard = 0; guard < 200; ++guard) {
      BYTE yomi[40] = {};
      WCHAR hyoki[101] = {};
      tagTANGO word{yomi, hyoki, 0, 0};
      tagCMNPAC r{};
      r.dwOldParam = mode;
      r.pData1 = &word;
      r.pData2 = &key[0];
      if (!engine_->CallDicCmn(DICCMN_SEARCH_FWD_MATCH_DIC, &r)) break;
      // The status comes back in an unsigned field and has to be made signed before it can be
      // compared with -1.
      const LONG status = static_cast<LONG>(r.dwParam2);
      if (status == -1) break;
      if (status != 0) {
        mode = 3;
        continue;
      }
      Listed l{reinterpret_cast<char*>(yomi), hyoki, {}};
      // Comments are requested only when the hit's lParam is not zero. The first request passes 0
      // and the later ones 1, until the call fails or reports 1 in dwParam2. `word` must still
      // hold the hit just found, as it is passed with each request.
      for (DWORD next = 0; r.lParam != 0; next = 1) {
        tagCMNTPAC cmnt{};
        tagCMNPAC c{};
        c.pData1 = &word;
        c.pData2 = &cmnt;
        c.dwOldParam = next;
        if (!engine_->CallDicCmn(DICCMN_GET_CMNT_FWD_MATCH_DIC, &c) || c.dwParam2 == 1) break;
        l.comments.push_back(cmnt);
      }
      out.push_back(l);
      mode = 2;
    }
    return out;
  }

  // Members are built in this order and destroyed in reverse, so the folders whose manager the
  // engine was given exist before the engine and outlast it.
  quibtest::DicFolders folders_;
  std::unique_ptr<CQuibDic> engine_;
};

TEST_F(FwdDicFile, WordsAndCommentsComeBackThroughTheForwardMatchRequests) {
  std::vector<FwdWord> words;
  words.push_back({"100-0001", u"東京都千代田区千代田", mkdic::kPlaceNameHinsi,
                   {mkdic::ClauseComment({3, 7, 10}, {6, 11, 15}, {u"ﾄｳｷｮｳﾄ", u"ﾁﾖﾀﾞｸ", u"ﾁﾖﾀﾞ"})}});
  words.push_back({"100-0002", u"東京都千代田区皇居外苑", mkdic::kPlaceNameHinsi, {}});
  words.push_back({Code(u"カイギ"), u"会議", 1, {{u"\x7F\x7F" u"3;262144", {}}}});
  std::string error;
  const std::string path = folders_.System("fwd.dic");
  ASSERT_TRUE(Write(words, path, &error)) << error;
  // The partial file must be gone once the write has succeeded.
  EXPECT_FALSE(std::filesystem::exists(path + ".part"));
  Use(path);

  const std::vector<Listed> codes = List("100-000");
  ASSERT_EQ(2u, codes.size());
  EXPECT_EQ("100-0001", codes[0].reading);
  EXPECT_EQ(u"東京都千代田区千代田", codes[0].notation);
  ASSERT_EQ(1u, codes[0].comments.size());
  const tagCMNTPAC& c = codes[0].comments[0];
  EXPECT_EQ(u"\x7F\x7F" u"2;", std::u16string(c.wzCmnt));
  // Five strings: the two lists of clause ends and the three clause readings.
  ASSERT_EQ(5, c.wRelatedCount);
  EXPECT_EQ(u"3,7,10", std::u16string(c.awzRelated[0]));
  EXPECT_EQ(u"ﾁﾖﾀﾞ", std::u16string(c.awzRelated[4]));
  EXPECT_TRUE(codes[1].comments.empty());
  EXPECT_TRUE(List("100-1").empty());
  const std::vector<Listed> kai = List(Code(u"カイ"));
  ASSERT_EQ(1u, kai.size());
  ASSERT_EQ(1u, kai[0].comments.size());
  EXPECT_EQ(u"\x7F\x7F" u"3;262144", std::u16string(kai[0].comments[0].wzCmnt));

  // Nothing to write, or a word the dictionary cannot hold, leaves no file.
  const std::string other = folders_.System("other.dic");
  // The first call has no words, the second a reading of 33 bytes, whose length has to appear in
  // the error message.
  EXPECT_FALSE(Write({}, other, &error));
  EXPECT_FALSE(Write({{std::string(33, '\xB1'), u"長", 1, {}}}, other, &error));
  EXPECT_NE(std::string::npos, error.find("33")) << error;
  EXPECT_FALSE(std::filesystem::exists(other));
  EXPECT_FALSE(std::filesystem::exists(other + ".part"));
}

// The small dictionaries of the build hold the words their lists name.
TEST_F(FwdDicFile, TheBuildsSmallDictionariesHoldTheListedWords) {
  // canonical throws when the file does not exist, so the test fails here if the build did not
  // make the dictionary.
  const std::string postal = std::filesystem::canonical(QUIB_TEST_SMALL_POSTAL_DIC).string();
  // The system dictionary folder is pointed at the folder of the built file. The path caches are
  // cleared afterwards and before Use, so that a folder looked up earlier is not used again.
  folders_.fixture().Set("SystemdicDir", std::filesystem::path(postal).parent_path().string() + "/");
  quibtest::HostFixture::ResetPathCaches();
  Use(postal);
  const std::vector<Listed> codes = List("100-0001");
  ASSERT_EQ(1u, codes.size());
  EXPECT_EQ(u"東京都千代田区千代田", codes[0].notation);
  ASSERT_EQ(1u, codes[0].comments.size());
  EXPECT_EQ(u"3,7,10", std::u16string(codes[0].comments[0].awzRelated[0]));
  EXPECT_EQ(7u, List("100-000").size()) << "1000000 to 1000006";
  EXPECT_TRUE(List("101").empty()) << "a code not listed";

  // This takes the place of the postal file as set 0, so the searches below see only the
  // prediction words.
  Use(std::filesystem::canonical(QUIB_TEST_SMALL_PREDICT_DIC).string());
  const std::vector<Listed> computers = List(Code(u"コンピュ"));
  ASSERT_FALSE(computers.empty());
  bool computer = false;
  for (const Listed& l : computers) {
    computer = computer || l.notation == u"コンピュータ";
    ASSERT_EQ(1u, l.comments.size()) << mkdic::Utf16ToUtf8(l.notation);
    // Position 0 means that the comment begins with the prefix; finding it further on would not be
    // enough.
    EXPECT_EQ(0u, std::u16string(l.comments[0].wzCmnt).find(u"\x7F\x7F" u"3;"));
  }
  EXPECT_TRUE(computer);
  EXPECT_TRUE(List(Code(u"サクラ")).empty()) << "a reading outside the list";
}

}  // namespace
