// The small system dictionary as the build makes it (mkdic --small),
// opened and searched with the dictionary engine's own file code: what it
// is, that it holds exactly the words of the build's dump in their order,
// and the words and parts of speech of the readings the examples name and
// the context step's reading lists begin with.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ce/naka/cat_data.h"
#include "ce/naka/rep_tables.h"
#include "dic/dic_check.h"
#include "dic/dic_cont_edit.h"
#include "dic/dic_file.h"
#include "dic/dic_hinsi.h"
#include "common/dic_request.h"
#include "dic/tango_info_edit.h"
#include "support/host_fixture.h"
#include "tools/mkdic/dic_model.h"
#include "tools/mkdic/dic_writer.h"
#include "tools/mkdic/reading_code.h"
#include "tools/mkdic/semantic_codes.h"
#include "tools/mkcontext/counter_codes.h"
#include "tools/mkdic/utf8.h"
#include "quib_test_paths.h"

namespace {

// The code of a counter kanji, which a noun counted by it carries beside
// its category and domain codes.
bool IsCounterCode(int code) {
  for (size_t i = 0; i < mkcontext::kCounterKanjiCount; ++i) {
    if (mkcontext::kCounterKanji[i].code == code) return true;
  }
  return false;
}

// One stored word: its notation as output, its stored compact
// part-of-speech bytes and its field data.
struct StoredWord {
  std::u16string notation;
  std::vector<BYTE> pos;
  std::vector<BYTE> field;
  bool operator==(const StoredWord& o) const {
    return notation == o.notation && pos == o.pos && field == o.field;
  }
};
using Words = std::vector<StoredWord>;

std::ostream& operator<<(std::ostream& out, const StoredWord& w) {
  out << mkdic::Utf16ToUtf8(w.notation) << " [";
  for (BYTE b : w.pos) out << ' ' << std::hex << static_cast<int>(b) << std::dec;
  out << " ] field [";
  for (BYTE b : w.field) out << ' ' << std::hex << static_cast<int>(b) << std::dec;
  return out << " ]";
}

std::string Reading(const char16_t* kana) {
  std::string code;
  EXPECT_TRUE(mkdic::KanaToReadingCode(kana, &code)) << mkdic::Utf16ToUtf8(kana);
  return code;
}

const BYTE* Key(const std::string& reading) {
  return reinterpret_cast<const BYTE*>(reading.c_str());
}

StoredWord Stored(const std::string& reading, const CTangoInfoEdit& word) {
  StoredWord w;
  WCHAR text[101] = {};
  DWORD variant = 0;
  tagHYOKIMODE mode = {};
  word.GetHyoki(Key(reading), text, mode, nullptr, variant);
  w.notation = text;
  BYTE pos[kHinsiDicMaxLen];
  int length = word.GetHinsi()->GetLen();
  word.GetHinsi()->GetHinsiDic(pos, kHinsiDicMaxLen);
  w.pos.assign(pos, pos + length);
  const CBuf_t<BYTE>& field = word.GetBunyaData();
  if (word.GetWordFlag() & TANGO_F_BUNYA) w.field.assign(field.Get(), field.Get() + field.GetLen());
  return w;
}

// The reading of the dump (half-width katakana, the extension codes as
// full-width kana) back in reading code.
std::string DumpReading(const std::string& display) {
  std::u16string text;
  EXPECT_TRUE(mkdic::Utf8ToUtf16(display, &text)) << display;
  static const std::map<char16_t, char> kExtension = {
      {u'ヰ', '\xE0'}, {u'ヱ', '\xE1'}, {u'ヵ', '\xE2'}, {u'ヶ', '\xE3'}, {u'ヮ', '\xE4'}};
  std::string code;
  for (char16_t c : text) {
    if (c >= 0xFF61 && c <= 0xFF9F) {
      code += static_cast<char>(0xA1 + (c - 0xFF61));
    } else {
      auto e = kExtension.find(c);
      EXPECT_NE(kExtension.end(), e) << "unexpected character in the dump's reading " << display;
      if (e != kExtension.end()) code += e->second;
    }
  }
  return code;
}

// The dump the build wrote beside the small dictionary: every record's
// words in the model's order, as the writer stores them.
std::map<std::string, Words> LoadDump() {
  std::map<std::string, Words> records;
  std::ifstream in(QUIB_TEST_SMALL_DIC_WORDS);
  EXPECT_TRUE(in.good()) << "no " << QUIB_TEST_SMALL_DIC_WORDS;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> f;
    std::stringstream fields(line);
    for (std::string field; std::getline(fields, field, '\t');) f.push_back(field);
    if (f.size() < 11) {
      ADD_FAILURE() << "short dump line: " << line;
      continue;
    }
    StoredWord w;
    EXPECT_TRUE(mkdic::Utf8ToUtf16(f[2], &w.notation));
    w.pos.push_back(static_cast<BYTE>(std::stoi(f[6], nullptr, 16)));
    w.pos.push_back(static_cast<BYTE>(std::stoi(f[3])));
    if (f[4] != "-") w.pos.push_back(static_cast<BYTE>(std::stoi(f[4], nullptr, 16)));
    // The level group: 00, then the lowering and the analysis marks.
    if (w.pos[0] & 0x20) {
      w.pos.insert(w.pos.end(), {0x00, static_cast<BYTE>(std::stoi(f[10], nullptr, 16))});
    }
    // The attribute group: the honorific marks, then two zero bytes.
    if (w.pos[0] & 0x08) {
      const bool listed = f.size() > 12 && f[12] != "-";
      const BYTE marks = listed ? static_cast<BYTE>(std::stoi(f[12], nullptr, 16)) : 0;
      w.pos.insert(w.pos.end(), {marks, 0x00, 0x00});
    }
    if (f[5] != "-") w.pos.push_back(static_cast<BYTE>(std::stoi(f[5], nullptr, 16)));
    // The field data: the context groups the dump lists, then the cost byte
    // and the する cost byte.
    mkdic::DicWord model;
    model.costByte = static_cast<uint8_t>(std::stoi(f[9]));
    if (f.size() > 13 && f[13] != "-") model.suruCostByte = static_cast<uint8_t>(std::stoi(f[13]));
    if (f.size() > 11 && f[11] != "-") {
      std::stringstream bytes(f[11]);
      std::string hex;
      bytes >> hex;
      model.contextGroups = static_cast<uint8_t>(std::stoi(hex, nullptr, 16));
      while (bytes >> hex) model.context.push_back(static_cast<uint8_t>(std::stoi(hex, nullptr, 16)));
    }
    w.field = mkdic::FieldData(model);
    records[DumpReading(f[0])].push_back(w);
  }
  return records;
}

class SmallSystemDic : public ::testing::Test {
 protected:
  SmallSystemDic()
      : path_(std::filesystem::canonical(QUIB_TEST_SMALL_DIC).string()),
        folder_(std::filesystem::path(path_).parent_path().string()) {
    fixture_.Set("SystemdicDir", folder_ + "/");
  }

  std::unique_ptr<CDicFile> Open() {
    auto file = std::make_unique<CDicFile>(fixture_.mng(), 0, kDicVersionStandard);
    EXPECT_EQ(1, file->SetFileName(Key(path_)));
    EXPECT_EQ(1, file->SetOpenMode(DIC_ACCESS_READ));
    EXPECT_EQ(1, file->DicOpen(0)) << "engine error " << dGetLastError();
    return file;
  }

  // The words of a reading's record, in stored order.
  Words WordsOf(CDicFile& file, const std::string& reading) {
    int found = 0;
    Words out;
    EXPECT_EQ(1, file.GetCont(Key(reading), found, 1));
    if (found != 1) return out;
    const CDicContEdit& cont = file.GetRecord().GetCont();
    for (WORD i = 0; i < cont.GetTangoCount(); ++i) {
      out.push_back(Stored(reading, *cont.GetTango(i)));
    }
    return out;
  }

  std::string path_;
  std::string folder_;
  quibtest::HostFixture fixture_;
};

TEST_F(SmallSystemDic, OpensAsTheStandardVersion15SystemDictionary) {
  auto file = Open();
  EXPECT_EQ(1, file->IsStdSystemDic()) << "system-dictionary type 0";
  EXPECT_EQ(0, file->GetUpdateFlag()) << "no record changed since the build";
  const CDicHeader& header = file->GetDicHeader();
  EXPECT_EQ(0, header.GetFixedWord(DICHDR_USER_FLAG));
  EXPECT_EQ(DICKIND_V15, header.GetFixedWord(DICHDR_KIND));
  file->DicClose();

  int kind = 0;
  DWORD subKind = 0, user = 1, typeBits = 0xFF;
  int notStandard = 0;
  ASSERT_EQ(1, file->SetOpenMode(DIC_ACCESS_READ));
  ASSERT_EQ(1, file->CheckQuibDic(&kind, &subKind, &user, &typeBits, &notStandard));
  EXPECT_EQ(DICKIND_V15, kind) << "a version-15 dictionary, with compact parts of speech";
  EXPECT_EQ(0u, user);
  EXPECT_EQ(0u, typeBits) << "the type's high bits clear: a set may take it as its main one";
}

TEST_F(SmallSystemDic, HoldsExactlyTheWordsOfTheBuildInTheirOrder) {
  std::map<std::string, Words> expected = LoadDump();
  ASSERT_FALSE(expected.empty());
  auto file = Open();
  std::map<std::string, Words> stored;
  size_t nonConforming = 0, badKeys = 0, orderBlocks = 0;
  CDicRecord record(kDicVersionStandard);
  for (int n = 0; n < file->GetBlockKosu(); ++n) {
    ASSERT_EQ(1, file->ReadBlock(file->GetBlock(), n, 1)) << "block " << n;
    BYTE key[kBlockKeyBufferSize] = {};
    for (int first = 1;; first = 0) {
      int found = file->SearchBlock(key, record, first);
      ASSERT_GE(found, 0) << "block " << n << " does not decode";
      if (found == 0) break;
      BYTE reading[kKeySize] = {};
      record.GetYomi(reading);
      std::string r(reinterpret_cast<const char*>(reading));
      if (!CheckKey(reading)) ++badKeys;
      const CDicContEdit& cont = record.GetCont();
      if (cont.GetFlag() & CONT_F_LINEUP) ++orderBlocks;
      Words& words = stored[r];
      EXPECT_TRUE(words.empty()) << "reading stored twice: " << mkdic::ReadingCodeToDisplay(r);
      for (WORD i = 0; i < cont.GetTangoCount(); ++i) {
        const CTangoInfoEdit& w = *cont.GetTango(i);
        if (!w.IsConforming()) ++nonConforming;
        EXPECT_EQ(TANGO_KIND_SYSTEM, w.GetTangoKind());
        words.push_back(Stored(r, w));
      }
    }
  }
  EXPECT_EQ(0u, badKeys) << "every key passes the engine's key check";
  EXPECT_EQ(0u, nonConforming) << "every word conforms";
  EXPECT_EQ(0u, orderBlocks) << "the stored order is the candidate order";
  EXPECT_EQ(expected.size(), stored.size()) << "records";
  for (const auto& [reading, words] : expected) {
    auto s = stored.find(reading);
    if (s == stored.end()) {
      ADD_FAILURE() << "no record for " << mkdic::ReadingCodeToDisplay(reading);
      continue;
    }
    EXPECT_EQ(words, s->second) << "the words of " << mkdic::ReadingCodeToDisplay(reading);
  }
}

// The co-occurrence data the builder stores is read by the analyser, which
// drops a word's data that its walkers refuse: every word's data, as the
// engine hands it out, must pass them, and the small build holds some.
TEST_F(SmallSystemDic, EveryWordsCoOccurrenceDataPassesTheAnalysersWalkers) {
  auto file = Open();
  CDicRecord record(kDicVersionStandard);
  size_t withData = 0, refused = 0, keys = 0, lists = 0;
  for (int n = 0; n < file->GetBlockKosu(); ++n) {
    ASSERT_EQ(1, file->ReadBlock(file->GetBlock(), n, 1)) << "block " << n;
    BYTE key[kBlockKeyBufferSize] = {};
    for (int first = 1; file->SearchBlock(key, record, first) > 0; first = 0) {
      const CDicContEdit& cont = record.GetCont();
      for (WORD i = 0; i < cont.GetTangoCount(); ++i) {
        const CCatInfo& cat = cont.GetTango(i)->GetCatInfo();
        if (cat.GetSysLen() == 0 && cat.GetUserLen() == 0) continue;
        ++withData;
        std::vector<BYTE> data(2048);
        tagCATGET packet = {data.data(), static_cast<DWORD>(data.size()), 0, 0};
        ASSERT_EQ(1, cat.GetInfo(&packet));
        CAT_LOC loc{};
        const int sys = static_cast<int>(packet.dwSysLen);
        if (!catdata::WalkStored(data.data(), sys, 1, &loc) ||
            !catdata::WalkUser(data.data() + sys, static_cast<int>(packet.dwUserLen), 1, &loc)) {
          ++refused;
          continue;
        }
        if (loc.wMeisiKey != 0 || loc.wYogenKey != 0) ++keys;
        if (loc.wMeisiList != 0 || loc.wYogenList != 0) ++lists;
      }
    }
  }
  EXPECT_EQ(0u, refused) << "of " << withData << " words with co-occurrence data";
  EXPECT_GT(keys, 0u) << "words that others' lists name";
  EXPECT_GT(lists, 0u) << "words that list their partners";
}

// Case frames are the last block of a predicate's stored part: each unit,
// read as the re-analyser's case pass reads it, names two cases of the
// case particles with codes, and the units fill the block to the part's
// end. The small build carries some (かえす's words among them).
TEST_F(SmallSystemDic, ItsPredicatesCaseFramesNameTwoCasesAndFillTheirBlock) {
  auto file = Open();
  CDicRecord record(kDicVersionStandard);
  size_t withFrames = 0;
  for (int n = 0; n < file->GetBlockKosu(); ++n) {
    ASSERT_EQ(1, file->ReadBlock(file->GetBlock(), n, 1)) << "block " << n;
    BYTE key[kBlockKeyBufferSize] = {};
    for (int first = 1; file->SearchBlock(key, record, first) > 0; first = 0) {
      const CDicContEdit& cont = record.GetCont();
      for (WORD i = 0; i < cont.GetTangoCount(); ++i) {
        const CCatInfo& cat = cont.GetTango(i)->GetCatInfo();
        if (cat.GetSysLen() == 0) continue;
        std::vector<BYTE> data(2048);
        tagCATGET packet = {data.data(), static_cast<DWORD>(data.size()), 0, 0};
        ASSERT_EQ(1, cat.GetInfo(&packet));
        const int end = static_cast<int>(packet.dwSysLen);
        CAT_LOC loc{};
        ASSERT_TRUE(catdata::WalkStored(data.data(), end, 0, &loc));
        if (loc.wTail == 0) continue;
        ++withFrames;
        int at = loc.wTail;
        const int units = data[at++];
        EXPECT_GE(units, 1);
        for (int u = 0; u < units && at < end; ++u) {
          ++at;  // the predicate kinds
          ASSERT_EQ(2, data[at++]) << "cases of a unit";
          for (int c = 0; c < 2; ++c) {
            EXPECT_EQ(64, data[at++]) << "the word must match";
            const int codes = data[at++];
            EXPECT_GE(codes, 1);
            at += 2 * codes;
            ASSERT_LE(at + 3, end);
            EXPECT_NE(0, data[at]) << "a case particle";
            at += 3;
          }
        }
        EXPECT_EQ(end, at) << "the units fill the block";
      }
    }
  }
  EXPECT_GT(withFrames, 0u);
}

// Nouns carry the semantic codes of their categories and domains as their
// meaning data, which the analyser takes up to six codes of: a person in
// the person class, other categories and domains in classes of their own.
TEST_F(SmallSystemDic, ItsNounsCarryTheSemanticCodesOfTheirCategories) {
  auto file = Open();
  CDicRecord record(kDicVersionStandard);
  size_t withCodes = 0, bad = 0;
  for (int n = 0; n < file->GetBlockKosu(); ++n) {
    ASSERT_EQ(1, file->ReadBlock(file->GetBlock(), n, 1)) << "block " << n;
    BYTE key[kBlockKeyBufferSize] = {};
    for (int first = 1; file->SearchBlock(key, record, first) > 0; first = 0) {
      const CDicContEdit& cont = record.GetCont();
      for (WORD i = 0; i < cont.GetTangoCount(); ++i) {
        const CBuf_t<BYTE>& imi = cont.GetTango(i)->GetImiData();
        if (!(cont.GetTango(i)->GetWordFlag() & TANGO_F_IMI)) continue;
        ++withCodes;
        const DWORD n = imi.GetLen();
        bool ok = n >= 2 && n <= mkdic::kMaxSemanticCodes * 2 && n % 2 == 0;
        for (DWORD k = 0; ok && k < n; k += 2) {
          const int code = imi.Get()[k] << 8 | imi.Get()[k + 1];
          ok = code == mkdic::kPersonCode || (code >> 8) == mkdic::kCategoryClass ||
               (code >> 8) == mkdic::kDomainClass || IsCounterCode(code);
        }
        if (!ok) ++bad;
      }
    }
  }
  EXPECT_GT(withCodes, 0u);
  EXPECT_EQ(0u, bad) << "of " << withCodes << " words with codes";

  const std::string kisha = Reading(u"きしゃ");
  int found = 0;
  ASSERT_EQ(1, file->GetCont(Key(kisha), found, 1));
  ASSERT_EQ(1, found);
  std::map<std::u16string, std::vector<uint16_t>> codes;
  const CDicContEdit& cont = file->GetRecord().GetCont();
  for (WORD i = 0; i < cont.GetTangoCount(); ++i) {
    const CTangoInfoEdit& w = *cont.GetTango(i);
    std::vector<uint16_t>& c = codes[Stored(kisha, w).notation];
    const CBuf_t<BYTE>& imi = w.GetImiData();
    for (DWORD k = 0; (w.GetWordFlag() & TANGO_F_IMI) && k + 1 < imi.GetLen(); k += 2)
      c.push_back(static_cast<uint16_t>(imi.Get()[k] << 8 | imi.Get()[k + 1]));
  }
  EXPECT_EQ(mkdic::kPersonCode, codes[u"記者"].empty() ? 0 : codes[u"記者"][0]) << "a person";
  EXPECT_EQ((std::vector<uint16_t>{mkdic::CategoryCode("人工物-乗り物"), mkdic::DomainCode("交通")}),
            codes[u"汽車"]);
}

TEST_F(SmallSystemDic, FindsTheWordsOfTheExamplesWithTheirPartsOfSpeech) {
  struct Case {
    const char* name;
    const char16_t* reading;
    const char16_t* notation;
    int code;     // compact code
    int subCode;  // -1: none
    int number;   // registration number (the first)
  } cases[] = {
      {"今日: noun and adverb in one word", u"きょう", u"今日", 17, -1, 1},
      {"京: a proper noun of three kinds", u"きょう", u"京", 2, 0xD0, 2},
      {"書く as its stem, a カ行 godan verb", u"か", u"書", -128, 0x02, 23},
      {"各: a prefix", u"かく", u"各", 96, -1, 19},
      {"東京: a place name", u"とうきょう", u"東京", 2, 0x10, 5},
      {"学校: a noun", u"がっこう", u"学校", 1, -1, 1},
      {"来る under ク", u"く", u"来", -124, -1, 34},
      {"来る under コ (来ない)", u"こ", u"来", -124, -1, 34},
      {"来る under キ (来ます)", u"き", u"来", -124, -1, 34},
      {"する under ス", u"す", u"す", -118, -1, 35},
      {"する under シ", u"し", u"し", -118, -1, 35},
      {"する under セ", u"せ", u"せ", -118, -1, 35},
      {"する under サ", u"さ", u"さ", -118, -1, 35},
      {"行く on its own row", u"い", u"行", -128, 0x0C, 23},
      {"問う on the ウ音便 row", u"と", u"問", -128, 0x0B, 31},
      {"くださる on its own row", u"くださ", u"下さ", -128, 0x0D, 30},
      {"信ずる: ザ変", u"しん", u"信", -120, -1, 36},
      {"食べる: ichidan", u"たべ", u"食べ", -126, -1, 33},
      {"高い: adjective", u"たか", u"高", -96, -1, 37},
      {"察する: サ変", u"さっ", u"察", -122, -1, 35},
  };
  auto file = Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string reading = Reading(c.reading);
    int found = 0;
    ASSERT_EQ(1, file->GetCont(Key(reading), found, 1));
    ASSERT_EQ(1, found) << "no record";
    const CDicContEdit& cont = file->GetRecord().GetCont();
    const CDicHinsiCore* hit = nullptr;
    for (WORD i = 0; i < cont.GetTangoCount() && hit == nullptr; ++i) {
      const CTangoInfoEdit& w = *cont.GetTango(i);
      const auto* pos = static_cast<const CDicHinsiCore*>(w.GetHinsi());
      if (Stored(reading, w).notation == c.notation && pos->GetCode() == c.code &&
          pos->GetSubCode() == (c.subCode < 0 ? 0 : c.subCode)) {
        hit = pos;
      }
    }
    ASSERT_NE(nullptr, hit) << "no such word";
    EXPECT_EQ(c.subCode >= 0, (hit->GetFlag() & HINSI_F_SUB) != 0);
    EXPECT_EQ(c.number, hit->GetHinsiNo(0, 1));
  }
}

// The part-of-speech step replaces a clause whose stem is in one of its
// reading lists by the dictionary's word of that reading and the list's
// part of speech. The first reading of every list is a record of the small
// dictionary, holding the word the step lands on where the lexicon has one
// (it has no 一浪 and no prefix 一: there the step finds no word and leaves
// the clause as it is, a noun).
TEST_F(SmallSystemDic, HoldsTheFirstReadingOfEachListOfThePartOfSpeechStep) {
  const struct {
    const char* what;
    const unsigned char* const* list;
    size_t dropped;  // bytes of the listed reading that are not the stem
    int byte;        // analysis byte (12 to 16) of the class the record holds
    BYTE bit;
  } cases[] = {
      {"一郎: a noun (the list makes sahen nouns)", RepHinNounToMeisa, 0, 13, 0x80},
      {"化: the suffixes the step never makes", RepHinNounSetubiNG, 0, 13, 0x08},
      {"一掃: a sahen noun (一層 is an adverb)", RepHinAdvToMeisa, 0, 13, 0x40},
      {"一: a noun (the list makes prefixes)", RepHinNounToSettou, 0, 13, 0x80},
      {"こう: an adverb", RepHinToAdv, 0, 14, 0x80},
      {"感心: a sahen noun", RepHinNounToMeisa2, 0, 13, 0x40},
      {"減量: a sahen noun", RepHinNounToMeisa3, 0, 13, 0x40},
      {"印刷, the stem of 印刷し: a sahen noun", RepHinNounToMeisa4, 1, 13, 0x40},
      {"変える: an ichidan verb", RepHinNounToItidan, 0, 15, 0x40},
  };
  auto file = Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string reading(reinterpret_cast<const char*>(c.list[1]));
    ASSERT_GT(reading.size(), c.dropped);
    reading.resize(reading.size() - c.dropped);
    BYTE row[kDicHinOrSize] = {};
    DWORD flags = 0;
    int found = 0;
    ASSERT_EQ(1, file->GetHinsi(Key(reading), row, flags, found));
    ASSERT_EQ(1, found) << "no record of " << mkdic::ReadingCodeToDisplay(reading);
    EXPECT_TRUE(row[c.byte - 12] & c.bit);
  }
}

TEST_F(SmallSystemDic, ListsTheWordsOfKamiBestFirst) {
  auto file = Open();
  Words kami = WordsOf(*file, Reading(u"かみ"));
  ASSERT_GE(kami.size(), 3u);
  // Most used first: the language model and the corpus know these three;
  // 紙 and 髪 share a cost byte, where the model, which writes 髪 more,
  // orders them; the サ変 noun 加味, cheapest in the lexicon, comes after
  // them.
  EXPECT_EQ(u"神", kami[0].notation);
  EXPECT_EQ(u"髪", kami[1].notation);
  EXPECT_EQ(u"紙", kami[2].notation);
  EXPECT_EQ(LoadDump()[Reading(u"かみ")], kami) << "every word in the build's order";
}

TEST_F(SmallSystemDic, AnswersThePartsOfSpeechOfAReading) {
  auto file = Open();
  // Summary bytes: analysis bytes 12 to 16.
  BYTE row[kDicHinOrSize] = {};
  DWORD flags = 0;
  int found = 0;
  ASSERT_EQ(1, file->GetHinsi(Key(Reading(u"か")), row, flags, found));
  ASSERT_EQ(1, found);
  EXPECT_TRUE(row[1] & 0x80) << "noun (蚊)";
  EXPECT_TRUE(row[3] & 0x80) << "godan verb (書く)";
  EXPECT_TRUE(row[3] & 0x20) << "サ変 verb (課する)";
  EXPECT_TRUE(row[1] & 0x08) << "suffix (化)";

  // A two-byte reading is answered from its table, a longer one from its
  // block; a reading that only begins longer ones is a prefix.
  ASSERT_EQ(1, file->GetHinsi(Key(Reading(u"かみ")), row, flags, found));
  EXPECT_EQ(1, found);
  EXPECT_TRUE(row[1] & 0x80) << "noun (髪)";
  ASSERT_EQ(1, file->GetHinsi(Key(Reading(u"とうきょう")), row, flags, found));
  EXPECT_EQ(1, found);
  EXPECT_TRUE(row[0] & 0x10) << "place name";
  ASSERT_EQ(1, file->GetHinsi(Key(Reading(u"とうきょ")), row, flags, found));
  EXPECT_EQ(DICFOUND_PREFIX, found);
}

// The part-of-speech bits that the grammar checks of proof-reading test,
// each on a real word.
TEST_F(SmallSystemDic, CarriesThePartOfSpeechBitsTheGrammarChecksTest) {
  auto file = Open();
  const struct {
    const char* what;
    const char16_t* reading;
    int byte;  // analysis byte, 12 to 16
    BYTE bit;
  } cases[] = {
      {"この modifies the noun after it (a formal noun's modifier)", u"この", 14, 0x40},
      {"ない is an adjective (a negation by itself)", u"な", 15, 0x02},
      {"訳 is a noun (わけではない)", u"わけ", 13, 0x80},
      {"書く is a godan verb (書かん: ん for ない)", u"か", 15, 0x80},
  };
  for (const auto& c : cases) {
    BYTE row[kDicHinOrSize] = {};
    DWORD flags = 0;
    int found = 0;
    ASSERT_EQ(1, file->GetHinsi(Key(Reading(c.reading)), row, flags, found)) << c.what;
    ASSERT_EQ(1, found) << c.what;
    EXPECT_TRUE(row[c.byte - 12] & c.bit) << c.what;
  }
}

// The marks the honorific checks of proof-reading read from analysis byte
// 5, each on a real word, and no mark on a word the checks do not name.
TEST_F(SmallSystemDic, CarriesTheHonorificMarksOnTheirWords) {
  auto file = Open();
  const struct {
    const char* what;
    const char16_t* reading;
    const char16_t* notation;
    BYTE marks;
  } cases[] = {
      {"おっしゃる: respectful (おっしゃられる), on both of its rows", u"おっしゃ", u"おっしゃ", 0x04},
      {"仰る", u"おっしゃ", u"仰", 0x04},
      {"伺う: a word of the humble tables (伺われる)", u"うかが", u"伺", 0x10},
      {"存じる: a humble verb (存じていただく)", u"ぞんじ", u"存じ", 0x20},
      {"書く", u"か", u"書", 0x00},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string reading = Reading(c.reading);
    int found = 0;
    ASSERT_EQ(1, file->GetCont(Key(reading), found, 1));
    ASSERT_EQ(1, found) << "no record";
    const CDicContEdit& cont = file->GetRecord().GetCont();
    // The record's first verb stem of that notation (the lexicon also
    // lists literary rows of some, which keep no mark).
    bool seen = false;
    for (WORD i = 0; i < cont.GetTangoCount() && !seen; ++i) {
      const CTangoInfoEdit& w = *cont.GetTango(i);
      if (Stored(reading, w).notation != c.notation) continue;
      if (static_cast<const CDicHinsiCore*>(w.GetHinsi())->GetCode() >= 0) continue;
      BYTE analysis[19] = {};
      ASSERT_EQ(1, w.GetHinsi()->GetHinsiAnl(analysis, 1));
      EXPECT_EQ(c.marks, analysis[5]);
      seen = true;
    }
    EXPECT_TRUE(seen) << "no such verb";
  }
}

}  // namespace
