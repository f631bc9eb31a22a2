// The rich-dictionary engine over the module of our own: loading, look-ups
// with their letter-case retries, texts, tag styles, indents, and the
// attribute reader.
#include "reference/rm_ex_if.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "modules/richdic/richdic_format.h"
#include "platform/windows.h"
#include "reference/drm_keyword.h"
#include "support/host_fixture.h"
#include "quib_test_paths.h"

namespace {

// The engine loads a module only by an absolute path, so the library folder the build supplies has
// to be one.
const std::string kModule = std::string(QUIB_TEST_LIB_DIR) + "/quibrichdic.so";
const std::string kRefDic = std::string(QUIB_TEST_BINARY_DIR) + "/refdic";

// Writes dictionaries as real files and sets up engines over them, so that each test runs the
// whole way from the engine through the loaded module to the file.
class RmExIFTest : public quibtest::HostedTest {
 protected:
  // A dictionary file of these tags and entries in the test's folder.
  std::string Write(const std::vector<std::pair<std::u16string, std::u16string>>& tags,
                    const std::vector<std::pair<std::u16string, std::u16string>>& entries) {
    richdic::Dictionary dic;
    dic.title = u"Test";
    dic.tags = tags;
    dic.entries = entries;
    std::vector<uint8_t> file;
    std::string error;
    EXPECT_TRUE(richdic::Write(dic, &file, &error)) << error;
    // The counter gives each file of a test its own name, d1.drt, d2.drt and so on, so a second
    // dictionary does not overwrite the first.
    const std::string path = dir_.File("d" + std::to_string(++files_) + ".drt");
    quibtest::WriteBytes(path, file);
    return path;
  }
  // An engine of the list `type` over the module, with `path` open.
  std::unique_ptr<CRmExIF> Engine(const std::string& path, int type = 0,
                                  WORD option = DRM_ENABLE_RICH) {
    // Only settings are made here: the module is loaded at the first call that needs it, and
    // OpenDic with null arguments then takes the path set here. SetDicType has two forms, one for
    // the path and one for the number of the list.
    auto engine = std::make_unique<CRmExIF>(mng(), 0);
    engine->Init(kModule.c_str(), option, 1);
    engine->SetDicType(path.c_str(), nullptr);
    engine->SetDicType(type);
    return engine;
  }
  std::u16string Record(CRmExIF& engine, int room = 4096) {
    // The question marks make a missing terminator visible. The room counts the terminating zero,
    // so a room of 4 yields three units of text.
    std::vector<WCHAR> buffer(static_cast<size_t>(room), u'?');
    engine.Dic_GetRecordW(buffer.data(), room);
    return buffer.data();
  }

  quibtest::TempDir dir_;
  int files_ = 0;
};

TEST_F(RmExIFTest, TheModuleLoadsOnlyWithItsBitAndByAnAbsolutePath) {
  const std::string path = Write({}, {{u"word", u"text"}});
  auto off = Engine(path, 0, DRM_ENABLE_RECORD);
  EXPECT_TRUE(off->IsValid()) << "nothing tried yet";
  // This first call that needs the module triggers the load, which fails without the rich bit;
  // from then on the engine reports itself invalid.
  EXPECT_EQ(-1, off->Dic_GetCurrentIndex());
  EXPECT_FALSE(off->IsValid()) << "the load was tried";
  EXPECT_EQ(0, off->OpenDic(nullptr, nullptr));
  EXPECT_EQ(-1, off->Dic_SearchKeywordW(u"word", 0));

  auto relative = std::make_unique<CRmExIF>(mng(), 0);
  relative->Init("quibrichdic.so", DRM_ENABLE_RICH, 1);
  EXPECT_EQ(0, relative->OpenDic(path.c_str(), nullptr));
  EXPECT_FALSE(relative->IsValid());

  auto on = Engine(path);
  EXPECT_EQ(1, on->OpenDic(nullptr, nullptr));
  EXPECT_TRUE(on->IsValid());
  // Entry numbers count from 1, so 0 is free to mean that no entry is current, while -1 is the
  // answer of an engine without its module.
  EXPECT_EQ(0, on->Dic_GetCurrentIndex()) << "no entry yet";
  EXPECT_EQ(1, on->CheckDic(path.c_str()));
  EXPECT_EQ(0, on->CheckDic(dir_.File("missing.drt").c_str()));
  EXPECT_EQ(1, on->CheckDic("")) << "an empty name is taken";
  EXPECT_EQ(1, on->CloseDic(1));
  EXPECT_EQ(-1, on->GetExtSearchTargetAdd()) << "no dictionary open";
}

TEST_F(RmExIFTest, LooksKeywordsUpWithTheirLetterCaseRetries) {
  // In unit order capitals come before small letters, and "aa" before "ap". So ROSE is entry 1,
  // the 64 letters a are entry 2 and apple is entry 3, which are the numbers expected below.
  const std::string path = Write({}, {{u"apple", u"a fruit"}, {u"ROSE", u"a flower"},
                                      {std::u16string(64, u'a'), u"long"}});
  // The same file is searched as list 0, which takes a key only as written, and as list 1, which
  // also tries other letter cases.
  for (int type : {0, 1}) {
    SCOPED_TRACE(type);
    auto engine = Engine(path, type);
    ASSERT_EQ(1, engine->OpenDic(nullptr, nullptr));
    // Keys in unit order: ROSE, aaa..., apple.
    EXPECT_EQ(3, engine->Dic_SearchKeywordW(u"apple", 0)) << "1-based";
    EXPECT_EQ(1, engine->Dic_SearchCount());
    EXPECT_EQ(u"a fruit", Record(*engine));
    EXPECT_EQ(u"a f", Record(*engine, 4)) << "cut to the caller's buffer";
    EXPECT_TRUE(engine->Dic_IsKeywordExactW(u"apple"));
    EXPECT_FALSE(engine->Dic_IsKeywordExactW(u"Apple"));
    // Room for the longest keyword, 64 units, and its terminator.
    WCHAR keyword[65] = {};
    EXPECT_EQ(4, engine->Dic_GetKeyWordW(1, keyword));
    EXPECT_EQ(std::u16string(u"ROSE"), keyword);
    // Found only in another letter case: the English list retries.
    const int apple = engine->Dic_SearchKeywordW(u"APPLE", 0);
    // The two words need opposite retries: APPLE is found in small letters, rose only in capitals.
    // The search count checked below belongs to this second search.
    const int rose = engine->Dic_SearchKeywordW(u"rose", 0);
    if (type == 0) {
      EXPECT_EQ(-1, apple);
      EXPECT_EQ(-1, rose);
      EXPECT_EQ(0, engine->Dic_SearchCount());
    } else {
      EXPECT_EQ(3, apple);
      EXPECT_EQ(1, rose);
      EXPECT_EQ(1, engine->Dic_SearchCount());
    }
    // The longest keyword is looked up; one unit more is not (the module
    // would give its nearest entry).
    EXPECT_EQ(2, engine->Dic_SearchKeywordW(std::u16string(64, u'a').c_str(), 0));
    EXPECT_EQ(-1, engine->Dic_SearchKeywordW(std::u16string(65, u'a').c_str(), 0));
    EXPECT_EQ(-1, engine->Dic_SearchKeywordW(u"", 0));
  }
}

TEST_F(RmExIFTest, TheBuiltDictionariesAnswerThroughTheEngine) {
  // The texts must come out of the engine as they do from the module itself, here with the
  // Japanese list's type, 0.
  auto ja = Engine(kRefDic + "/edict_ja.drt", 0);
  ASSERT_EQ(1, ja->OpenDic(nullptr, nullptr));
  ASSERT_GT(ja->Dic_SearchKeywordW(u"今日", 0), 0);
  EXPECT_NE(std::u16string::npos, Record(*ja).find(u"today; this day"));
  ASSERT_GT(ja->Dic_SearchKeywordW(u"きょう", 0), 0);
  EXPECT_NE(std::u16string::npos, Record(*ja).find(u"今日"));
  EXPECT_EQ(0x0004, ja->GetExtSearchTargetAdd());
  WCHAR title[256];
  EXPECT_NE(0, ja->Dic_GetDicTitle(title));
  EXPECT_EQ(u'J', title[0]);

  auto en = Engine(kRefDic + "/edict_en.drt", 1);
  ASSERT_EQ(1, en->OpenDic(nullptr, nullptr));
  ASSERT_GT(en->Dic_SearchKeywordW(u"Today", 0), 0) << "found in small letters";
  EXPECT_NE(std::u16string::npos, Record(*en).find(u"今日【きょう】"));
}

TEST_F(RmExIFTest, EnglishBaseFormsOnTheBuiltDictionary) {
  // Exact look-ups (the Japanese list's type): a form that is no key misses.
  auto en = Engine(kRefDic + "/edict_en.drt", 0);
  ASSERT_EQ(1, en->OpenDic(nullptr, nullptr));
  const struct {
    const WCHAR* word;
    const WCHAR* base;
  } cases[] = {{u"studied", u"study"}, {u"boxes", u"box"}, {u"stopped", u"stop"}};
  for (const auto& c : cases) {
    EXPECT_EQ(-1, en->Dic_SearchKeywordW(c.word, 0)) << "no key";
    // A hit leaves the engine on the entry of the base form, which is how the keyword can be read
    // back below without another search.
    EXPECT_GT(searchOriginalForm(en.get(), c.word, 0), 0);
    WCHAR found[65] = {};
    en->Dic_GetCurrentKeyWordW(found);
    EXPECT_EQ(std::u16string(c.base), found);
  }
  // The English list answers the nearest entry for a word it lacks; the
  // caller sees that the hit is not exact.
  auto near = Engine(kRefDic + "/edict_en.drt", 1);
  ASSERT_EQ(1, near->OpenDic(nullptr, nullptr));
  // A result above 0 does not mean found in this list. A caller has to look at the search count or
  // the exact test as well, or it will show a neighbour's text for the word asked.
  EXPECT_GT(near->Dic_SearchKeywordW(u"studied", 0), 0);
  EXPECT_EQ(0, near->Dic_SearchCount());
  EXPECT_FALSE(near->Dic_IsKeywordExactW(u"studied"));
}

TEST_F(RmExIFTest, TagStylesAndIndents) {
  // The top byte of the number passed picks the tag, written as two hex digits: 0x01000000 is
  // EXT01 and 0x0A000000 is EXT0A, while 0 stands for BASE. What a tag does not set is taken from
  // BASE.
  const std::string path = Write(
      {{u"BASE", u"<BASE color=\"black\" font-size=\"20\" background-color=\"#FFFFF0\">"},
       {u"EXT01", u"<EXT01 color=\"#112233\" font-weight=\"bold\" font-style=\"italic\">"},
       {u"EXT02", u"<EXT02 color=\"#123\" text-decoration=\"underline\">"},
       {u"EXT03", u"<EXT03 color=\"Navy\" font-family=\"Serif,Sans\" font-weight=\"600\">"},
       {u"EXT0A", u"<EXT0A vertical-align=\"super\">"},
       {u"I1", u"<I1 text-indent=\"16\">"},
       {u"I3", u"<I3 text-indent=\"48\">"}},
      {{u"x", u"y"}});
  auto engine = Engine(path);
  EXPECT_EQ(GetSysColor(23), engine->GetTextColor(0x01000000)) << "no dictionary open";
  ASSERT_EQ(1, engine->OpenDic(nullptr, nullptr));
  // The bytes turn round: in #112233 red is 0x11 and goes to the low end, blue is 0x33 and goes to
  // the high one.
  EXPECT_EQ(0x00332211u, engine->GetTextColor(0x01000000)) << "#RRGGBB as 0x00BBGGRR";
  EXPECT_EQ(0x00F0FFFFu, engine->GetBkColor(0x01000000)) << "inherited from the base";
  // The short form #123 is not widened to #112233. The 0 it yields is also the black of the base.
  EXPECT_EQ(0u, engine->GetTextColor(0x02000000)) << "three digits";
  // The colour name is matched although the tag writes it with a capital, and its blue of 0x80
  // lands in the high colour byte.
  EXPECT_EQ(0x00800000u, engine->GetTextColor(0x03000000)) << "navy";
  EXPECT_EQ(0u, engine->GetTextColor(0x00000000)) << "black";
  EXPECT_EQ(0x00F0FFFFu, engine->GetBkColor(0x04000000)) << "a tag the dictionary lacks is the base";

  // A style is reached in two steps: getExtTagInfo turns the number into a key for the tag, and
  // ExtTagInfo turns that key into the record.
  const tag_ExtTagInfo* bold = engine->ExtTagInfo(engine->getExtTagInfo(0x01000000));
  ASSERT_NE(nullptr, bold);
  EXPECT_EQ(700, bold->nWeight);
  EXPECT_EQ(1, bold->bItalic);
  // EXT01 names no size, so this is the 20 of the base.
  EXPECT_EQ(20, bold->nSize);
  const tag_ExtTagInfo* under = engine->ExtTagInfo(engine->getExtTagInfo(0x02000000));
  EXPECT_EQ(1, under->bUnderline);
  // 0xFF marks a property that neither the tag nor the base gives, so it must not be read as a
  // plain true.
  EXPECT_EQ(0xFF, under->bItalic);
  const tag_ExtTagInfo* face = engine->ExtTagInfo(engine->getExtTagInfo(0x03000000));
  EXPECT_STREQ("", face->szFace) << "no face is accepted";
  // A weight can be a word or a number: bold gave 700 above, and "600" is taken as it stands.
  EXPECT_EQ(600, face->nWeight);
  const tag_ExtTagInfo* super = engine->ExtTagInfo(engine->getExtTagInfo(0x0A000000));
  EXPECT_EQ(1, super->bVAlign);
  EXPECT_EQ(10, super->nSize) << "half the base size";

  // Each indent level has a bit of its own: 0x1000 asks for I1, 0x2000 for I2 and 0x4000 for I3. A
  // value with two bits set, such as 0x3000, matches no level and does not add up their widths.
  EXPECT_EQ(16, engine->GetIndentWidth(0x1000));
  EXPECT_EQ(-1, engine->GetIndentWidth(0x2000)) << "no I2 tag";
  EXPECT_EQ(48, engine->GetIndentWidth(0x4000));
  EXPECT_EQ(-1, engine->GetIndentWidth(0x3000)) << "two levels at once";
  EXPECT_EQ(-1, engine->GetIndentWidth(0));

  // Without a BASE tag there is nothing to inherit or halve, so size and text colour fall back to
  // the engine's own defaults.
  auto bare = Engine(Write({{u"EXT01", u"<EXT01 vertical-align=\"sub\">"}}, {{u"x", u"y"}}));
  ASSERT_EQ(1, bare->OpenDic(nullptr, nullptr));
  const tag_ExtTagInfo* sub = bare->ExtTagInfo(bare->getExtTagInfo(0x01000000));
  EXPECT_EQ(2, sub->bVAlign);
  EXPECT_EQ(-7, sub->nSize) << "no base size";
  EXPECT_EQ(GetSysColor(23), sub->crText);
}

TEST(GetAttrValueTest, ReadsAnAttributeOfATag) {
  const WCHAR* tag = u"<EXT01 color=\"red\" font-size=12/>";
  WCHAR out[8] = {u'?', u'?', u'?', u'?', u'?', u'?', u'?', u'?'};
  // Without a buffer the call only measures, and for a quoted value the result is one above the
  // length: three letters and the closing quote.
  EXPECT_EQ(4, GetAttrValue(tag, u"EXT01", u"color", nullptr, 0)) << "the quote counted";
  EXPECT_EQ(3, GetAttrValue(tag, u"EXT01", u"color", out, 5));
  EXPECT_EQ(std::u16string(u"red"), out);
  // A room of 3 holds two letters and the terminator. The value is cut without an error, and the
  // result counts the units written, not the full length.
  EXPECT_EQ(2, GetAttrValue(tag, u"EXT01", u"color", out, 3));
  EXPECT_EQ(std::u16string(u"re"), out);
  EXPECT_EQ(2, GetAttrValue(tag, u"EXT01", u"font-size", out, 8)) << "ends at /";
  EXPECT_EQ(std::u16string(u"12"), out);
  // Each case must give 0. The attribute size is the tail of font-size, so names have to match
  // whole, and the search must stop at the end of the tag and not go on into the next one.
  const struct {
    const WCHAR* text;
    const WCHAR* tagName;
    const WCHAR* attribute;
  } none[] = {
      {tag, u"EXT02", u"color"},
      {tag, u"EXT01", u"size"},
      {u"<EXT01 color=\"red\"", u"EXT01", u"color"},  // no ">"
      {u"<EXT01> <x color=red>", u"EXT01", u"color"},  // after the ">"
      {u"<EXT01 color=\"red>", u"EXT01", u"color"},    // the quote is not closed
      {u"<EXT01 color=red", u"EXT01", u"color"},
      {nullptr, u"EXT01", u"color"},
      {tag, nullptr, u"color"},
      {tag, u"EXT01", nullptr},
  };
  for (const auto& c : none) {
    EXPECT_EQ(0, GetAttrValue(c.text, c.tagName, c.attribute, out, 8));
  }
}

}  // namespace

TEST_F(RmExIFTest, TheOwnDictionaryIsReadOnceAndAnotherFileReplacesIt) {
  const std::string first = Write({}, {{u"word", u"first text"}});
  const std::string second = Write({}, {{u"word", u"second text"}});
  auto engine = Engine(first);
  ASSERT_EQ(1, engine->OpenDic(nullptr, nullptr));
  // Closing with 0 ends the use but keeps the dictionary in memory, which is why the next open
  // works with its file deleted. Closing with 1, as at the end of this test, lets it go.
  engine->CloseDic(0);
  // Every search opens the dictionary again: the open one serves it, even
  // with its file gone (it was not read again).
  ASSERT_EQ(0, std::remove(first.c_str()));
  ASSERT_EQ(1, engine->OpenDic(nullptr, nullptr));
  ASSERT_EQ(1, engine->Dic_SearchKeywordW(u"word", 0));
  EXPECT_EQ(u"first text", Record(*engine));
  // A file named replaces it.
  ASSERT_EQ(1, engine->OpenDic(second.c_str(), nullptr));
  // Both files hold the same single key, so the entry number is 1 in either and only the text
  // shows which one answers.
  ASSERT_EQ(1, engine->Dic_SearchKeywordW(u"word", 0));
  EXPECT_EQ(u"second text", Record(*engine));
  engine->CloseDic(1);
  // Null names mean the path set at the start, not the second file named since; that first file
  // was removed above, so the open fails.
  EXPECT_EQ(0, engine->OpenDic(nullptr, nullptr)) << "closed, its own file is read again";
}
