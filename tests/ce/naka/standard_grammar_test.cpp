// The standard grammar-table set through the analyser: phrases of every
// kind of word parse to their stem, ending and chain of ancillary words,
// and readings the grammar forbids do not parse.
//
// Each case's independent word comes from a small dictionary of the test:
// its part-of-speech vector, which the analyser turns into candidate rows
// as it does for a dictionary hit (KohoMake); every row is then extended
// code by code to the end of the reading, as phrase assembly does.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "tests/ce/reading_text.h"

namespace {

using quibtest::R;

// Part-of-speech vectors of the test's words (bytes 13 to 18 matter here).
struct Hin {
  BYTE b13, b14, b15, b16, b17, b18;
};
constexpr Hin kNoun = {0x80, 0, 0, 0, 0x20, 0};   // 雨, 本, 学校 ...
constexpr Hin kSahenNoun = {0x40, 0, 0x20, 0, 0, 0};  // 勉強
constexpr Hin kGodanKa = {0, 0, 0x80, 0, 0x40, 0};     // 書く
constexpr Hin kGodanKa2 = {0, 0, 0x80, 0, 0, 0x10};    // 行く
constexpr Hin kGodanGa = {0, 0, 0x80, 0, 0x20, 0};     // 泳ぐ
constexpr Hin kGodanSa = {0, 0, 0x80, 0, 0x10, 0};     // 話す
constexpr Hin kGodanMa = {0, 0, 0x80, 0, 0x01, 0};     // 読む
constexpr Hin kIchidan = {0, 0, 0x40, 0, 0, 0};        // 食べる, 見る
constexpr Hin kKahen = {0, 0, 0x04, 0, 0, 0};          // 来る, stored under ｺ, ｷ, ｸ
constexpr Hin kSuru = {0, 0, 0x08, 0, 0, 0};           // する, stored under ｻ, ｼ, ｽ, ｾ
constexpr Hin kAdjective = {0, 0, 0x02, 0, 0, 0};      // 美しい
constexpr Hin kAdjNoun = {0, 0x02, 0, 0, 0, 0};        // 静かだ
constexpr Hin kGodanRa = {0, 0, 0x80, 0, 0, 0x80};     // 分かる
constexpr Hin kWaEuphony = {0, 0, 0, 0x20, 0, 0};      // 貰う of the regions (もろた)
constexpr Hin kAdnominal = {0, 0x40, 0, 0, 0, 0};      // その, この
constexpr Hin kAdverb = {0, 0x80, 0, 0, 0, 0};         // ゆっくり

using Ending = std::vector<BYTE>;  // the inflection entry; empty: a row without ending
const Ending kNone;
const Ending kZeroIchidan = {0x00, 0x40, 0x00, 0x00, 0x00, 0xC0};  // the ichidan stem as a word

struct Word {
  std::u16string key;
  BYTE endClass;
};

struct Phrase {
  const char* name;
  std::u16string reading;
  int stem;  // codes of the dictionary word
  Hin hin;
  Ending ending;
  std::vector<Word> words;
};

class StandardGrammarTest : public ::testing::Test {
 protected:
  StandardGrammarTest() : analysis_(&engine_, nullptr, nullptr, nullptr) {
    engine_.ExpressionStyle = 0;
    analysis_.ParseFuzoInit();
    EXPECT_EQ(&HyoujunFuzoTable, analysis_.m_pFuzoTbl);
    EXPECT_EQ(1, analysis_.NakaNewMemory());
    analysis_.m_nKohoFirst = 0;
    analysis_.m_nKohoEnd = kKhTblSlotRows;
  }

  // The rows of `reading` that reach its end.
  std::vector<KHTBL> Parse(const std::string& reading, int stem, const Hin& h) {
    std::memset(analysis_.m_pKhTbl, 0, sizeof(KHTBL) * kKhTblSlotRows);
    analysis_.ParseFuzoInit();
    yomi_ = reading;
    const auto y = reinterpret_cast<unsigned char*>(yomi_.data());
    analysis_.m_pYomi = y;
    analysis_.m_nYomiLen = static_cast<SHORT>(reading.size());
    BYTE* v = analysis_.m_byLookHin;
    std::memset(v, 0, kHinVecLen);
    v[13] = h.b13, v[14] = h.b14, v[15] = h.b15, v[16] = h.b16, v[17] = h.b17, v[18] = h.b18;
    analysis_.m_nCurLen = static_cast<SHORT>(stem);
    analysis_.m_nKohoCur = -1;
    analysis_.KohoMake(1);
    const int n = static_cast<int>(reading.size());
    for (int end = stem + 1; end <= n; ++end) {
      analysis_.m_nCurLen = static_cast<SHORT>(end);
      // Rows this extension writes are parsed from the next one on.
      std::vector<KHTBL*> open;
      for (int r = 0; r < kKhTblSlotRows; ++r) {
        KHTBL& row = analysis_.m_pKhTbl[r];
        if (row.byState == KHSTATE_STEM || row.byState == KHSTATE_COMPLETE) open.push_back(&row);
      }
      for (KHTBL* row : open) {
        row->byParseEnd = static_cast<BYTE>(end);
        if (row->byState == KHSTATE_STEM) analysis_.ParseKatuGobi(row, y);
        else analysis_.ParseFuzokugo(row, y);
      }
    }
    std::vector<KHTBL> whole;
    for (int r = 0; r < kKhTblSlotRows; ++r) {
      const KHTBL& row = analysis_.m_pKhTbl[r];
      if (row.byState == KHSTATE_COMPLETE && row.realln == n) whole.push_back(row);
    }
    return whole;
  }

  // Whether one of `rows` is the phrase's word with its ending and words.
  static bool Has(const std::vector<KHTBL>& rows, const Phrase& p, std::string* seen) {
    const int n = static_cast<int>(R(p.reading).size());
    for (const KHTBL& row : rows) {
      char buf[96];
      std::snprintf(buf, sizeof buf, "[kind %02X ending %02X %02X %02X %02X %02X %02X, %d words] ", row.byKind,
                    row.abyHinsi[14], row.abyHinsi[15], row.abyHinsi[16], row.abyHinsi[17], row.abyHinsi[18],
                    row.abyHinsi[19], row.byFuzoCnt);
      *seen += buf;
      if (row.byStemEnd != p.stem) continue;
      if (!p.ending.empty() && std::memcmp(row.abyHinsi + 14, p.ending.data(), 6) != 0) continue;
      if (p.ending.empty() && row.byGobiEnd != p.stem) continue;
      if (row.byFuzoCnt != p.words.size()) continue;
      // ends and end classes, newest first
      bool same = true;
      int end = n;
      for (size_t k = 0; k < p.words.size() && same; ++k) {
        const Word& w = p.words[p.words.size() - 1 - k];
        same = (row.abyFuzoEnd[k] & 0x3F) == end && row.abyFuzoClass[k] == w.endClass;
        end -= static_cast<int>(R(w.key).size());
      }
      if (same && end == row.byGobiEnd) return true;
    }
    return false;
  }

  CConvertEngine engine_{nullptr};
  CAnalysis analysis_;
  std::string yomi_;
};

// The phrases of the grammar's design, and some more of daily writing. End
// classes: 0x30 conclusive/attributive, 0x42 euphonic, 0x40 ren'you, 0x20
// conclusive, 0x81 case particle, 0x05 topic, 0x21 conjunctive, 0x01 final.
TEST_F(StandardGrammarTest, PhrasesParseToTheirWords) {
  const Phrase cases[] = {
      {"書かなかった", u"ｶｶﾅｶｯﾀ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x80}, {{u"ﾅｶｯ", 0x42}, {u"ﾀ", 0x30}}},
      {"食べさせられた", u"ﾀﾍﾞｻｾﾗﾚﾀ", 3, kIchidan, kZeroIchidan, {{u"ｻｾ", 0xC0}, {u"ﾗﾚ", 0xC0}, {u"ﾀ", 0x30}}},
      {"行きたくない", u"ｲｷﾀｸﾅｲ", 1, kGodanKa2, {0x00, 0x80, 0x00, 0x40, 0x10, 0x40}, {{u"ﾀｸ", 0x40}, {u"ﾅｲ", 0x30}}},
      {"静かだった", u"ｼｽﾞｶﾀﾞｯﾀ", 4, kAdjNoun, {0x02, 0x00, 0x00, 0x00, 0x00, 0x42}, {{u"ﾀ", 0x30}}},
      {"読んでいる", u"ﾖﾝﾃﾞｲﾙ", 1, kGodanMa, {0x00, 0x80, 0x00, 0x07, 0x00, 0x82}, {{u"ﾃﾞ", 0x21}, {u"ｲﾙ", 0x30}}},
      {"来ない", u"ｺﾅｲ", 1, kKahen, {0x00, 0x04, 0x00, 0x00, 0x00, 0x80}, {{u"ﾅｲ", 0x30}}},
      {"しなければ", u"ｼﾅｹﾚﾊﾞ", 1, kSuru, {0x00, 0x08, 0x00, 0x00, 0x00, 0xC0}, {{u"ﾅｹﾚ", 0x08}, {u"ﾊﾞ", 0x21}}},
      {"美しくて", u"ｳﾂｸｼｸﾃ", 4, kAdjective, {0x00, 0x02, 0x00, 0x00, 0x00, 0x40}, {{u"ﾃ", 0x21}}},
      {"書けば", u"ｶｹﾊﾞ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x0C}, {{u"ﾊﾞ", 0x21}}},
      {"見よう", u"ﾐﾖｳ", 1, kIchidan, kZeroIchidan, {{u"ﾖｳ", 0x20}}},
      {"書いた", u"ｶｲﾀ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x00, 0x42}, {{u"ﾀ", 0x30}}},
      {"泳いだ", u"ｵﾖｲﾀﾞ", 2, kGodanGa, {0x00, 0x80, 0x00, 0x20, 0x00, 0x82}, {{u"ﾀﾞ", 0x30}}},
      {"話して", u"ﾊﾅｼﾃ", 2, kGodanSa, {0x00, 0x80, 0x00, 0x10, 0x00, 0x42}, {{u"ﾃ", 0x21}}},
      {"話します", u"ﾊﾅｼﾏｽ", 2, kGodanSa, {0x00, 0x80, 0x00, 0x10, 0x00, 0x40}, {{u"ﾏｽ", 0x30}}},
      {"行った", u"ｲｯﾀ", 1, kGodanKa2, {0x00, 0x80, 0x00, 0x88, 0x98, 0x42}, {{u"ﾀ", 0x30}}},
      {"勉強します", u"ﾍﾞﾝｷｮｳｼﾏｽ", 6, kSahenNoun, {0x00, 0x20, 0x00, 0x00, 0x00, 0xC0}, {{u"ﾏｽ", 0x30}}},
      {"勉強させる", u"ﾍﾞﾝｷｮｳｻｾﾙ", 6, kSahenNoun, {0x00, 0x20, 0x00, 0x00, 0x00, 0x80}, {{u"ｾﾙ", 0x30}}},
      {"勉強される", u"ﾍﾞﾝｷｮｳｻﾚﾙ", 6, kSahenNoun, {0x00, 0x20, 0x00, 0x00, 0x00, 0x80}, {{u"ﾚﾙ", 0x30}}},
      {"来られる", u"ｺﾗﾚﾙ", 1, kKahen, {0x00, 0x04, 0x00, 0x00, 0x00, 0x80}, {{u"ﾗﾚﾙ", 0x30}}},
      {"書かれた", u"ｶｶﾚﾀ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x80}, {{u"ﾚ", 0xC0}, {u"ﾀ", 0x30}}},
      {"書きました", u"ｶｷﾏｼﾀ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x40}, {{u"ﾏｼ", 0x42}, {u"ﾀ", 0x30}}},
      {"書きません", u"ｶｷﾏｾﾝ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x40}, {{u"ﾏｾ", 0x84}, {u"ﾝ", 0x30}}},
      {"書きましょう", u"ｶｷﾏｼｮｳ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x40}, {{u"ﾏｼｮ", 0x22}, {u"ｳ", 0x20}}},
      {"書こう", u"ｶｺｳ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x22}, {{u"ｳ", 0x20}}},
      {"書かず", u"ｶｶｽﾞ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x80}, {{u"ｽﾞ", 0x60}}},
      {"書くだろう", u"ｶｸﾀﾞﾛｳ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x30}, {{u"ﾀﾞﾛ", 0x80}, {u"ｳ", 0x20}}},
      {"書くらしい", u"ｶｸﾗｼｲ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x30}, {{u"ﾗｼｲ", 0x30}}},
      {"書きそうだ", u"ｶｷｿｳﾀﾞ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x40}, {{u"ｿｳﾀﾞ", 0x20}}},
      {"書くそうです", u"ｶｸｿｳﾃﾞｽ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x30}, {{u"ｿｳﾃﾞｽ", 0x20}}},
      {"美しそうな", u"ｳﾂｸｼｿｳﾅ", 4, kAdjective, kNone, {{u"ｿｳﾅ", 0x10}}},
      {"美しかった", u"ｳﾂｸｼｶｯﾀ", 4, kAdjective, {0x00, 0x02, 0x00, 0x00, 0x00, 0x42}, {{u"ﾀ", 0x30}}},
      {"美しくない", u"ｳﾂｸｼｸﾅｲ", 4, kAdjective, {0x00, 0x02, 0x00, 0x00, 0x00, 0x40}, {{u"ﾅｲ", 0x30}}},
      {"静かです", u"ｼｽﾞｶﾃﾞｽ", 4, kAdjNoun, kNone, {{u"ﾃﾞｽ", 0x20}}},
      {"静かだろう", u"ｼｽﾞｶﾀﾞﾛｳ", 4, kAdjNoun, {0x02, 0x00, 0x00, 0x00, 0x00, 0x80}, {{u"ｳ", 0x20}}},
      {"書いてしまった", u"ｶｲﾃｼﾏｯﾀ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x00, 0x42},
       {{u"ﾃ", 0x21}, {u"ｼﾏｯ", 0x42}, {u"ﾀ", 0x30}}},
      {"書いておいた", u"ｶｲﾃｵｲﾀ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x00, 0x42},
       {{u"ﾃ", 0x21}, {u"ｵ", 0x01}, {u"ｲ", 0x40}, {u"ﾀ", 0x30}}},
      {"書きにくい", u"ｶｷﾆｸｲ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x40}, {{u"ﾆｸ", 0x01}, {u"ｲ", 0x30}}},
      {"書いていた", u"ｶｲﾃｲﾀ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x00, 0x42},
       {{u"ﾃ", 0x21}, {u"ｲ", 0xC0}, {u"ﾀ", 0x30}}},
      {"書くんだ", u"ｶｸﾝﾀﾞ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x30}, {{u"ﾝ", 0x01}, {u"ﾀﾞ", 0x20}}},
      {"書くんだい", u"ｶｸﾝﾀﾞｲ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x30}, {{u"ﾝ", 0x01}, {u"ﾀﾞｲ", 0x01}}},
      {"書かん", u"ｶｶﾝ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x80}, {{u"ﾝ", 0x30}}},
      {"行くって", u"ｲｸｯﾃ", 1, kGodanKa2, {0x00, 0x80, 0x00, 0x40, 0x10, 0x30}, {{u"ｯﾃ", 0x21}}},
      {"彼って", u"ｶﾚｯﾃ", 2, kNoun, kNone, {{u"ｯﾃ", 0x05}}},
      {"行く、", u"ｲｸ､", 1, kGodanKa2, {0x00, 0x80, 0x00, 0x40, 0x10, 0x30}, {{u"､", 0x01}}},
      {"雨、", u"ｱﾒ､", 2, kNoun, kNone, {{u"､", 0x81}}},
      {"書いて、", u"ｶｲﾃ､", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x00, 0x42}, {{u"ﾃ", 0x21}, {u"､", 0x21}}},
      // the question か before the full stop, after a predicate and after a noun
      {"書くか。", u"ｶｸｶ｡", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x30}, {{u"ｶ", 0x09}, {u"｡", 0x01}}},
      {"雨か。", u"ｱﾒｶ｡", 2, kNoun, kNone, {{u"ｶ", 0x09}, {u"｡", 0x01}}},
      // a sentence left open after a conjunctive particle or the て form
      {"雨だし。", u"ｱﾒﾀﾞｼ｡", 2, kNoun, kNone, {{u"ﾀﾞ", 0x20}, {u"ｼ", 0x21}, {u"｡", 0x01}}},
      {"美しいけど。", u"ｳﾂｸｼｲｹﾄﾞ｡", 4, kAdjective, {0x00, 0x02, 0x00, 0x00, 0x00, 0x30},
       {{u"ｹﾄﾞ", 0x21}, {u"｡", 0x01}}},
      {"書くから。", u"ｶｸｶﾗ｡", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x30}, {{u"ｶﾗ", 0x21}, {u"｡", 0x01}}},
      {"食べて。", u"ﾀﾍﾞﾃ｡", 3, kIchidan, kZeroIchidan, {{u"ﾃ", 0x21}, {u"｡", 0x01}}},
      {"読んで。", u"ﾖﾝﾃﾞ｡", 1, kGodanMa, {0x00, 0x80, 0x00, 0x07, 0x00, 0x82}, {{u"ﾃﾞ", 0x21}, {u"｡", 0x01}}},
      // a sentence whose predicate goes unsaid after a particle
      {"友達と。", u"ﾄﾓﾀﾞﾁﾄ｡", 5, kNoun, kNone, {{u"ﾄ", 0x09}, {u"｡", 0x01}}},
      {"雨とか。", u"ｱﾒﾄｶ｡", 2, kNoun, kNone, {{u"ﾄｶ", 0x09}, {u"｡", 0x01}}},
      {"書くかと。", u"ｶｸｶﾄ｡", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x30},
       {{u"ｶ", 0x09}, {u"ﾄ", 0x09}, {u"｡", 0x01}}},
      {"書くとは。", u"ｶｸﾄﾊ｡", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x30},
       {{u"ﾄ", 0x21}, {u"ﾊ", 0x05}, {u"｡", 0x01}}},
      {"子供も。", u"ｺﾄﾞﾓﾓ｡", 4, kNoun, kNone, {{u"ﾓ", 0x05}, {u"｡", 0x01}}},
      {"学校に。", u"ｶﾞｯｺｳﾆ｡", 5, kNoun, kNone, {{u"ﾆ", 0x81}, {u"｡", 0x01}}},
      // a conditional, a limit or a ては left open
      {"書けば。", u"ｶｹﾊﾞ｡", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x0C}, {{u"ﾊﾞ", 0x21}, {u"｡", 0x01}}},
      {"駅まで。", u"ｴｷﾏﾃﾞ｡", 2, kNoun, kNone, {{u"ﾏﾃﾞ", 0x81}, {u"｡", 0x01}}},
      {"書いたら。", u"ｶｲﾀﾗ｡", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x00, 0x42}, {{u"ﾀﾗ", 0x21}, {u"｡", 0x01}}},
      {"書いちゃ。", u"ｶｲﾁｬ｡", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x00, 0x42}, {{u"ﾁｬ", 0x05}, {u"｡", 0x01}}},
      // the spoken でしょ and だろ that drop their う
      {"書くでしょ。", u"ｶｸﾃﾞｼｮ｡", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x30},
       {{u"ﾃﾞｼｮ", 0x22}, {u"｡", 0x01}}},
      {"書くだろ。", u"ｶｸﾀﾞﾛ｡", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x30},
       {{u"ﾀﾞﾛ", 0x80}, {u"｡", 0x01}}},
      // the copula after an adverb, as after a noun
      {"そうです", u"ｿｳﾃﾞｽ", 2, kAdverb, kNone, {{u"ﾃﾞｽ", 0x20}}},
      {"まだだ", u"ﾏﾀﾞﾀﾞ", 3, kAdverb, kNone, {{u"ﾀﾞ", 0x20}}},
      {"どうでしょう", u"ﾄﾞｳﾃﾞｼｮｳ", 3, kAdverb, kNone, {{u"ﾃﾞｼｮ", 0x22}, {u"ｳ", 0x20}}},
      {"そうなんだ", u"ｿｳﾅﾝﾀﾞ", 2, kAdverb, kNone, {{u"ﾅﾝ", 0x01}, {u"ﾀﾞ", 0x20}}},
      {"見れる", u"ﾐﾚﾙ", 1, kIchidan, kZeroIchidan, {{u"ﾚﾙ", 0x30}}},
      {"来て", u"ｷﾃ", 1, kKahen, {0x00, 0x04, 0x00, 0x00, 0x00, 0x40}, {{u"ﾃ", 0x21}}},
      {"書いちゃった", u"ｶｲﾁｬｯﾀ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x00, 0x42}, {{u"ﾁｬｯ", 0x42}, {u"ﾀ", 0x30}}},
      {"読んじゃう", u"ﾖﾝｼﾞｬｳ", 1, kGodanMa, {0x00, 0x80, 0x00, 0x07, 0x00, 0x82}, {{u"ｼﾞｬ", 0x05}, {u"ｳ", 0x30}}},
      {"美しさ", u"ｳﾂｸｼｻ", 4, kAdjective, kNone, {{u"ｻ", 0x01}}},
      {"食べたい", u"ﾀﾍﾞﾀｲ", 3, kIchidan, kZeroIchidan, {{u"ﾀｲ", 0x30}}},
      // the continuative of すぎる as a noun of excess, taking what a noun takes
      {"食べすぎです", u"ﾀﾍﾞｽｷﾞﾃﾞｽ", 3, kIchidan, kZeroIchidan, {{u"ｽｷﾞ", 0xC0}, {u"ﾃﾞｽ", 0x20}}},
      {"書きすぎの", u"ｶｷｽｷﾞﾉ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x40},
       {{u"ｽｷﾞ", 0xC0}, {u"ﾉ", 0x41}}},
      {"美しすぎだし。", u"ｳﾂｸｼｽｷﾞﾀﾞｼ｡", 4, kAdjective, kNone,
       {{u"ｽｷﾞ", 0xC0}, {u"ﾀﾞ", 0x20}, {u"ｼ", 0x21}, {u"｡", 0x01}}},
      {"雨が", u"ｱﾒｶﾞ", 2, kNoun, kNone, {{u"ｶﾞ", 0x81}}},
      {"本を", u"ﾎﾝｦ", 2, kNoun, kNone, {{u"ｦ", 0x81}}},
      {"学校に", u"ｶﾞｯｺｳﾆ", 5, kNoun, kNone, {{u"ﾆ", 0x81}}},
      {"公園で", u"ｺｳｴﾝﾃﾞ", 4, kNoun, kNone, {{u"ﾃﾞ", 0x81}}},
      {"友達と", u"ﾄﾓﾀﾞﾁﾄ", 5, kNoun, kNone, {{u"ﾄ", 0x09}}},
      {"父の", u"ﾁﾁﾉ", 2, kNoun, kNone, {{u"ﾉ", 0x41}}},
      {"私は", u"ﾜﾀｼﾊ", 3, kNoun, kNone, {{u"ﾊ", 0x05}}},
      {"子供も", u"ｺﾄﾞﾓﾓ", 4, kNoun, kNone, {{u"ﾓ", 0x05}}},
      {"山へ", u"ﾔﾏﾍ", 2, kNoun, kNone, {{u"ﾍ", 0x81}}},
      {"東京から", u"ﾄｳｷｮｳｶﾗ", 5, kNoun, kNone, {{u"ｶﾗ", 0x81}}},
      {"駅まで", u"ｴｷﾏﾃﾞ", 2, kNoun, kNone, {{u"ﾏﾃﾞ", 0x81}}},
      {"彼より", u"ｶﾚﾖﾘ", 2, kNoun, kNone, {{u"ﾖﾘ", 0x81}}},
      {"学生です", u"ｶﾞｸｾｲﾃﾞｽ", 5, kNoun, kNone, {{u"ﾃﾞｽ", 0x20}}},
      // the spoken polite です after に (感じにですね)
      {"学校にですね", u"ｶﾞｯｺｳﾆﾃﾞｽﾈ", 5, kNoun, kNone, {{u"ﾆ", 0x81}, {u"ﾃﾞｽ", 0x20}, {u"ﾈ", 0x01}}},
      {"学生でして", u"ｶﾞｸｾｲﾃﾞｼﾃ", 5, kNoun, kNone, {{u"ﾃﾞｼﾃ", 0x21}}},
      {"学生でしたら", u"ｶﾞｸｾｲﾃﾞｼﾀﾗ", 5, kNoun, kNone, {{u"ﾃﾞｼ", 0x42}, {u"ﾀﾗ", 0x21}}},
      // more of daily writing
      {"書きませんでした", u"ｶｷﾏｾﾝﾃﾞｼﾀ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x40},
       {{u"ﾏｾ", 0x84}, {u"ﾝ", 0x30}, {u"ﾃﾞｼ", 0x42}, {u"ﾀ", 0x30}}},
      {"行かなければならない", u"ｲｶﾅｹﾚﾊﾞﾅﾗﾅｲ", 1, kGodanKa2, {0x00, 0x80, 0x00, 0x40, 0x10, 0x80},
       {{u"ﾅｹﾚ", 0x08}, {u"ﾊﾞ", 0x21}, {u"ﾅﾗ", 0x80}, {u"ﾅｲ", 0x30}}},
      {"書いてもいい", u"ｶｲﾃﾓｲｲ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x00, 0x42},
       {{u"ﾃ", 0x21}, {u"ﾓ", 0x05}, {u"ｲｲ", 0x30}}},
      {"行かないで", u"ｲｶﾅｲﾃﾞ", 1, kGodanKa2, {0x00, 0x80, 0x00, 0x40, 0x10, 0x80}, {{u"ﾅｲ", 0x30}, {u"ﾃﾞ", 0x21}}},
      {"学生ではない", u"ｶﾞｸｾｲﾃﾞﾊﾅｲ", 5, kNoun, kNone, {{u"ﾃﾞﾊ", 0x05}, {u"ﾅｲ", 0x30}}},
      {"何してんの", u"ｼﾃﾝﾉ", 1, kSuru, {0x00, 0x08, 0x00, 0x00, 0x00, 0xC0}, {{u"ﾃ", 0x21}, {u"ﾝ", 0x30}, {u"ﾉ", 0x01}}},
      {"書こうと", u"ｶｺｳﾄ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x22}, {{u"ｳ", 0x20}, {u"ﾄ", 0x21}}},
      // the final particles of doubt after the polite forms and the volitional
      {"書きますかね", u"ｶｷﾏｽｶﾈ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x40}, {{u"ﾏｽ", 0x30}, {u"ｶﾈ", 0x01}}},
      {"学生ですかな", u"ｶﾞｸｾｲﾃﾞｽｶﾅ", 5, kNoun, kNone, {{u"ﾃﾞｽ", 0x20}, {u"ｶﾅ", 0x01}}},
      {"書こうかね", u"ｶｺｳｶﾈ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x22}, {{u"ｳ", 0x20}, {u"ｶﾈ", 0x01}}},
      // the final な after です, and the polite そうです (of appearance and of
      // hearsay) taking the finals and conjunctive particles です takes
      {"静かですな", u"ｼｽﾞｶﾃﾞｽﾅ", 4, kAdjNoun, kNone, {{u"ﾃﾞｽ", 0x20}, {u"ﾅ", 0x01}}},
      {"学生ですなぁ", u"ｶﾞｸｾｲﾃﾞｽﾅｧ", 5, kNoun, kNone, {{u"ﾃﾞｽ", 0x20}, {u"ﾅｧ", 0x01}}},
      {"書くそうですね", u"ｶｸｿｳﾃﾞｽﾈ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x30},
       {{u"ｿｳﾃﾞｽ", 0x20}, {u"ﾈ", 0x01}}},
      {"美しそうですか", u"ｳﾂｸｼｿｳﾃﾞｽｶ", 4, kAdjective, kNone, {{u"ｿｳﾃﾞｽ", 0x20}, {u"ｶ", 0x09}}},
      {"書きそうですし", u"ｶｷｿｳﾃﾞｽｼ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x40},
       {{u"ｿｳﾃﾞｽ", 0x20}, {u"ｼ", 0x21}}},
      // the final な after ます, after よ, after から, けど and し and after the
      // presumptive う
      {"書きますな", u"ｶｷﾏｽﾅ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x40}, {{u"ﾏｽ", 0x30}, {u"ﾅ", 0x01}}},
      {"学生だよな", u"ｶﾞｸｾｲﾀﾞﾖﾅ", 5, kNoun, kNone, {{u"ﾀﾞ", 0x20}, {u"ﾖ", 0x01}, {u"ﾅ", 0x01}}},
      {"書くからな", u"ｶｸｶﾗﾅ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x30}, {{u"ｶﾗ", 0x21}, {u"ﾅ", 0x01}}},
      {"美しいけどなぁ", u"ｳﾂｸｼｲｹﾄﾞﾅｧ", 4, kAdjective, {0x00, 0x02, 0x00, 0x00, 0x00, 0x30},
       {{u"ｹﾄﾞ", 0x21}, {u"ﾅｧ", 0x01}}},
      {"書くだろうな", u"ｶｸﾀﾞﾛｳﾅ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x30},
       {{u"ﾀﾞﾛ", 0x80}, {u"ｳ", 0x20}, {u"ﾅ", 0x01}}},
      // the final に of regret after the presumptive, which takes ね
      {"書くだろうに", u"ｶｸﾀﾞﾛｳﾆ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x30},
       {{u"ﾀﾞﾛ", 0x80}, {u"ｳ", 0x20}, {u"ﾆ", 0x01}}},
      {"書くでしょうにね", u"ｶｸﾃﾞｼｮｳﾆﾈ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x30},
       {{u"ﾃﾞｼｮ", 0x22}, {u"ｳ", 0x20}, {u"ﾆ", 0x01}, {u"ﾈ", 0x01}}},
      // the presumptive う after そうだろ and ようだろ, ば after そうなら and ようなら
      {"書きそうだろう", u"ｶｷｿｳﾀﾞﾛｳ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x40},
       {{u"ｿｳﾀﾞﾛ", 0x80}, {u"ｳ", 0x20}}},
      {"雨のようだろう", u"ｱﾒﾉﾖｳﾀﾞﾛｳ", 2, kNoun, kNone, {{u"ﾉ", 0x41}, {u"ﾖｳﾀﾞﾛ", 0x80}, {u"ｳ", 0x20}}},
      // ようです after の is one word, as ようだ is (bare よう is no follower of の)
      {"雨のようです", u"ｱﾒﾉﾖｳﾃﾞｽ", 2, kNoun, kNone, {{u"ﾉ", 0x41}, {u"ﾖｳﾃﾞｽ", 0x20}}},
      {"雨のようですね", u"ｱﾒﾉﾖｳﾃﾞｽﾈ", 2, kNoun, kNone, {{u"ﾉ", 0x41}, {u"ﾖｳﾃﾞｽ", 0x20}, {u"ﾈ", 0x01}}},
      {"美しそうならば", u"ｳﾂｸｼｿｳﾅﾗﾊﾞ", 4, kAdjective, kNone, {{u"ｿｳﾅﾗ", 0x08}, {u"ﾊﾞ", 0x21}}},
      {"書いたようならば", u"ｶｲﾀﾖｳﾅﾗﾊﾞ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x00, 0x42},
       {{u"ﾀ", 0x30}, {u"ﾖｳﾅﾗ", 0x08}, {u"ﾊﾞ", 0x21}}},
      // という wherever the quotative と may stand: after だ, ます, the volitional
      // and the imperative
      {"学生だという", u"ｶﾞｸｾｲﾀﾞﾄｲｳ", 5, kNoun, kNone, {{u"ﾀﾞ", 0x20}, {u"ﾄｲｳ", 0x10}}},
      {"書きますという", u"ｶｷﾏｽﾄｲｳ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x40}, {{u"ﾏｽ", 0x30}, {u"ﾄｲｳ", 0x10}}},
      {"書こうという", u"ｶｺｳﾄｲｳ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x22}, {{u"ｳ", 0x20}, {u"ﾄｲｳ", 0x10}}},
      {"書けという", u"ｶｹﾄｲｳ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x0C}, {{u"ﾄｲｳ", 0x10}}},
      // and after the final な, as the quotative って is (したいなという, いいなって)
      {"書きたいなという", u"ｶｷﾀｲﾅﾄｲｳ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x40},
       {{u"ﾀｲ", 0x30}, {u"ﾅ", 0x01}, {u"ﾄｲｳ", 0x10}}},
      {"美しいなって", u"ｳﾂｸｼｲﾅｯﾃ", 4, kAdjective, {0x00, 0x02, 0x00, 0x00, 0x00, 0x30},
       {{u"ﾅ", 0x01}, {u"ｯﾃ", 0x21}}},
      // the particles that end a clause after という as after a predicate: か,
      // し, ので, the nominal の (だというか, だというし, だというのも)
      {"学生だというか", u"ｶﾞｸｾｲﾀﾞﾄｲｳｶ", 5, kNoun, kNone, {{u"ﾀﾞ", 0x20}, {u"ﾄｲｳ", 0x10}, {u"ｶ", 0x09}}},
      {"学生だというし", u"ｶﾞｸｾｲﾀﾞﾄｲｳｼ", 5, kNoun, kNone, {{u"ﾀﾞ", 0x20}, {u"ﾄｲｳ", 0x10}, {u"ｼ", 0x21}}},
      {"書くというので", u"ｶｸﾄｲｳﾉﾃﾞ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x30},
       {{u"ﾄｲｳ", 0x10}, {u"ﾉﾃﾞ", 0x21}}},
      {"学生だというの", u"ｶﾞｸｾｲﾀﾞﾄｲｳﾉ", 5, kNoun, kNone, {{u"ﾀﾞ", 0x20}, {u"ﾄｲｳ", 0x10}, {u"ﾉ", 0x01}}},
      // ほしい after the て form, the wish of another's doing, in kana
      {"書いてほしい", u"ｶｲﾃﾎｼｲ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x00, 0x42},
       {{u"ﾃ", 0x21}, {u"ﾎｼｲ", 0x30}}},
      {"食べてほしかった", u"ﾀﾍﾞﾃﾎｼｶｯﾀ", 3, kIchidan, kZeroIchidan,
       {{u"ﾃ", 0x21}, {u"ﾎｼｶｯ", 0x42}, {u"ﾀ", 0x30}}},
      {"読んでほしければ", u"ﾖﾝﾃﾞﾎｼｹﾚﾊﾞ", 1, kGodanMa, {0x00, 0x80, 0x00, 0x07, 0x00, 0x82},
       {{u"ﾃﾞ", 0x21}, {u"ﾎｼｹﾚ", 0x08}, {u"ﾊﾞ", 0x21}}},
      // ある and ない after the composite そうで, and the bare そう quoted
      {"書きそうである", u"ｶｷｿｳﾃﾞｱﾙ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x40},
       {{u"ｿｳﾃﾞ", 0x40}, {u"ｱﾙ", 0x30}}},
      {"美しそうでない", u"ｳﾂｸｼｿｳﾃﾞﾅｲ", 4, kAdjective, kNone, {{u"ｿｳﾃﾞ", 0x40}, {u"ﾅｲ", 0x30}}},
      {"書きそうという", u"ｶｷｿｳﾄｲｳ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x40},
       {{u"ｿｳ", 0x01}, {u"ﾄｲｳ", 0x10}}},
      // the polite copula after よう, as だ after it
      {"書くようです", u"ｶｸﾖｳﾃﾞｽ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x30}, {{u"ﾖｳ", 0x01}, {u"ﾃﾞｽ", 0x20}}},
      {"書いたようでしょう", u"ｶｲﾀﾖｳﾃﾞｼｮｳ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x00, 0x42},
       {{u"ﾀ", 0x30}, {u"ﾖｳ", 0x01}, {u"ﾃﾞｼｮ", 0x22}, {u"ｳ", 0x20}}},
      // ている said without its い: the て form takes what the stem い takes
      {"書いてます", u"ｶｲﾃﾏｽ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x00, 0x42}, {{u"ﾃ", 0x21}, {u"ﾏｽ", 0x30}}},
      {"書いてました", u"ｶｲﾃﾏｼﾀ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x00, 0x42},
       {{u"ﾃ", 0x21}, {u"ﾏｼ", 0x42}, {u"ﾀ", 0x30}}},
      {"読んでた", u"ﾖﾝﾃﾞﾀ", 1, kGodanMa, {0x00, 0x80, 0x00, 0x07, 0x00, 0x82}, {{u"ﾃﾞ", 0x21}, {u"ﾀ", 0x30}}},
      {"読んでて", u"ﾖﾝﾃﾞﾃ", 1, kGodanMa, {0x00, 0x80, 0x00, 0x07, 0x00, 0x82}, {{u"ﾃﾞ", 0x21}, {u"ﾃ", 0x21}}},
      {"見てたら", u"ﾐﾃﾀﾗ", 1, kIchidan, kZeroIchidan, {{u"ﾃ", 0x21}, {u"ﾀﾗ", 0x21}}},
      // のみ after a case particle, as だけ; に after まで; は, も, の after
      // について, によって, にとって, において, における; the forms of する
      // after に and と
      {"場合にのみ", u"ﾊﾞｱｲﾆﾉﾐ", 4, kNoun, kNone, {{u"ﾆ", 0x81}, {u"ﾉﾐ", 0x11}}},
      {"ここでのみ", u"ｺｺﾃﾞﾉﾐ", 2, kNoun, kNone, {{u"ﾃﾞ", 0x81}, {u"ﾉﾐ", 0x11}}},
      {"東京からのみ", u"ﾄｳｷｮｳｶﾗﾉﾐ", 5, kNoun, kNone, {{u"ｶﾗ", 0x81}, {u"ﾉﾐ", 0x11}}},
      {"駅までに", u"ｴｷﾏﾃﾞﾆ", 2, kNoun, kNone, {{u"ﾏﾃﾞ", 0x81}, {u"ﾆ", 0x81}}},
      {"本についての", u"ﾎﾝﾆﾂｲﾃﾉ", 2, kNoun, kNone, {{u"ﾆ", 0x81}, {u"ﾂｲﾃ", 0x21}, {u"ﾉ", 0x41}}},
      {"場合によっては", u"ﾊﾞｱｲﾆﾖｯﾃﾊ", 4, kNoun, kNone, {{u"ﾆ", 0x81}, {u"ﾖｯﾃ", 0x21}, {u"ﾊ", 0x05}}},
      {"会議において", u"ｶｲｷﾞﾆｵｲﾃ", 4, kNoun, kNone, {{u"ﾆ", 0x81}, {u"ｵｲﾃ", 0x21}}},
      {"点においても", u"ﾃﾝﾆｵｲﾃﾓ", 2, kNoun, kNone, {{u"ﾆ", 0x81}, {u"ｵｲﾃ", 0x21}, {u"ﾓ", 0x05}}},
      {"日本における", u"ﾆﾎﾝﾆｵｹﾙ", 3, kNoun, kNone, {{u"ﾆ", 0x81}, {u"ｵｹﾙ", 0x10}}},
      {"無効にします", u"ﾑｺｳﾆｼﾏｽ", 3, kNoun, kNone, {{u"ﾆ", 0x81}, {u"ｼ", 0xC0}, {u"ﾏｽ", 0x30}}},
      {"方法として", u"ﾎｳﾎｳﾄｼﾃ", 4, kNoun, kNone, {{u"ﾄ", 0x09}, {u"ｼ", 0xC0}, {u"ﾃ", 0x21}}},
      // the copula で before ない and after べき; に after a verb (書くには); よう
      // after の and after an adnominal
      {"学生でない", u"ｶﾞｸｾｲﾃﾞﾅｲ", 5, kNoun, kNone, {{u"ﾃﾞ", 0x81}, {u"ﾅｲ", 0x30}}},
      {"書くべきである", u"ｶｸﾍﾞｷﾃﾞｱﾙ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x30},
       {{u"ﾍﾞｷ", 0x10}, {u"ﾃﾞ", 0x81}, {u"ｱﾙ", 0x30}}},
      // the question か and the quoting と after べき (どうすべきか, 書くべきと思う)
      {"書くべきか", u"ｶｸﾍﾞｷｶ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x30}, {{u"ﾍﾞｷ", 0x10}, {u"ｶ", 0x09}}},
      {"書くべきと", u"ｶｸﾍﾞｷﾄ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x30}, {{u"ﾍﾞｷ", 0x10}, {u"ﾄ", 0x21}}},
      {"書くには", u"ｶｸﾆﾊ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x30}, {{u"ﾆ", 0x81}, {u"ﾊ", 0x05}}},
      {"書かせるには", u"ｶｶｾﾙﾆﾊ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x80},
       {{u"ｾﾙ", 0x30}, {u"ﾆ", 0x81}, {u"ﾊ", 0x05}}},
      {"本のような", u"ﾎﾝﾉﾖｳﾅ", 2, kNoun, kNone, {{u"ﾉ", 0x41}, {u"ﾖｳﾅ", 0x10}}},
      {"そのように", u"ｿﾉﾖｳﾆ", 2, kAdnominal, kNone, {{u"ﾖｳﾆ", 0x40}}},
      {"そのようです", u"ｿﾉﾖｳﾃﾞｽ", 2, kAdnominal, kNone, {{u"ﾖｳﾃﾞｽ", 0x20}}},
      // くらい and ぐらい after an adnominal (このくらい, そのぐらい); the
      // classical negative ぬ after the polite ませ
      {"このくらいの", u"ｺﾉｸﾗｲﾉ", 2, kAdnominal, kNone, {{u"ｸﾗｲ", 0x11}, {u"ﾉ", 0x41}}},
      {"そのぐらい", u"ｿﾉｸﾞﾗｲ", 2, kAdnominal, kNone, {{u"ｸﾞﾗｲ", 0x11}}},
      {"書きませぬ", u"ｶｷﾏｾﾇ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x40}, {{u"ﾏｾ", 0x84}, {u"ﾇ", 0x30}}},
      {"書きませぬか", u"ｶｷﾏｾﾇｶ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x40},
       {{u"ﾏｾ", 0x84}, {u"ﾇ", 0x30}, {u"ｶ", 0x09}}},
      // the copula after the reason から; に after ず; より after に (により)
      {"書くからです", u"ｶｸｶﾗﾃﾞｽ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x30}, {{u"ｶﾗ", 0x21}, {u"ﾃﾞｽ", 0x20}}},
      {"書かずに", u"ｶｶｽﾞﾆ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x80}, {{u"ｽﾞ", 0x60}, {u"ﾆ", 0x81}}},
      {"設定により", u"ｾｯﾃｲﾆﾖﾘ", 4, kNoun, kNone, {{u"ﾆ", 0x81}, {u"ﾖﾘ", 0x81}}},
      // でも after a case particle and an adverb; a question quoted (かという, かなと,
      // かとか); the topic って after the nominal の
      {"山へでも", u"ﾔﾏﾍﾃﾞﾓ", 2, kNoun, kNone, {{u"ﾍ", 0x81}, {u"ﾃﾞﾓ", 0x05}}},
      {"誰とでも", u"ﾀﾞﾚﾄﾃﾞﾓ", 3, kNoun, kNone, {{u"ﾄ", 0x09}, {u"ﾃﾞﾓ", 0x05}}},
      {"少しでも", u"ｽｺｼﾃﾞﾓ", 3, kAdverb, kNone, {{u"ﾃﾞﾓ", 0x05}}},
      {"東京からでも", u"ﾄｳｷｮｳｶﾗﾃﾞﾓ", 5, kNoun, kNone, {{u"ｶﾗ", 0x81}, {u"ﾃﾞﾓ", 0x05}}},
      {"書くかという", u"ｶｸｶﾄｲｳ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x30}, {{u"ｶ", 0x09}, {u"ﾄｲｳ", 0x10}}},
      {"書くかなと", u"ｶｸｶﾅﾄ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x30}, {{u"ｶﾅ", 0x01}, {u"ﾄ", 0x21}}},
      {"雨かしらという", u"ｱﾒｶｼﾗﾄｲｳ", 2, kNoun, kNone, {{u"ｶｼﾗ", 0x01}, {u"ﾄｲｳ", 0x10}}},
      {"書くかとか", u"ｶｸｶﾄｶ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x30}, {{u"ｶ", 0x09}, {u"ﾄｶ", 0x09}}},
      {"書くのって", u"ｶｸﾉｯﾃ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x30}, {{u"ﾉ", 0x01}, {u"ｯﾃ", 0x05}}},
      // the listing たり with も and とか; する after など and とか; じゃ after
      // とか and なんか
      {"読んだりも", u"ﾖﾝﾀﾞﾘﾓ", 1, kGodanMa, {0x00, 0x80, 0x00, 0x07, 0x00, 0x82}, {{u"ﾀﾞﾘ", 0x21}, {u"ﾓ", 0x05}}},
      {"書いたりとか", u"ｶｲﾀﾘﾄｶ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x00, 0x42}, {{u"ﾀﾘ", 0x21}, {u"ﾄｶ", 0x09}}},
      {"掃除などする", u"ｿｳｼﾞﾅﾄﾞｽﾙ", 4, kNoun, kNone, {{u"ﾅﾄﾞ", 0x11}, {u"ｽﾙ", 0x30}}},
      {"本とかします", u"ﾎﾝﾄｶｼﾏｽ", 2, kNoun, kNone, {{u"ﾄｶ", 0x09}, {u"ｼ", 0xC0}, {u"ﾏｽ", 0x30}}},
      {"本とかじゃない", u"ﾎﾝﾄｶｼﾞｬﾅｲ", 2, kNoun, kNone, {{u"ﾄｶ", 0x09}, {u"ｼﾞｬ", 0x05}, {u"ﾅｲ", 0x30}}},
      {"本なんかじゃない", u"ﾎﾝﾅﾝｶｼﾞｬﾅｲ", 2, kNoun, kNone, {{u"ﾅﾝｶ", 0x11}, {u"ｼﾞｬ", 0x05}, {u"ﾅｲ", 0x30}}},
      // だけ, ばかり, ほど, くらい and など after a predicate or a noun, with
      // the copula's forms, かも, でも, では, なので and the final particles
      {"書くだけかも", u"ｶｸﾀﾞｹｶﾓ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x30},
       {{u"ﾀﾞｹ", 0x11}, {u"ｶ", 0x09}, {u"ﾓ", 0x05}}},
      {"書くだけでも", u"ｶｸﾀﾞｹﾃﾞﾓ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x30},
       {{u"ﾀﾞｹ", 0x11}, {u"ﾃﾞﾓ", 0x05}}},
      {"書くだけなので", u"ｶｸﾀﾞｹﾅﾉﾃﾞ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x30},
       {{u"ﾀﾞｹ", 0x11}, {u"ﾅ", 0x10}, {u"ﾉﾃﾞ", 0x21}}},
      {"見るだけじゃない", u"ﾐﾙﾀﾞｹｼﾞｬﾅｲ", 1, kIchidan, {0x00, 0x40, 0x00, 0x00, 0x00, 0x30},
       {{u"ﾀﾞｹ", 0x11}, {u"ｼﾞｬ", 0x05}, {u"ﾅｲ", 0x30}}},
      {"書くばかりでした", u"ｶｸﾊﾞｶﾘﾃﾞｼﾀ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x30},
       {{u"ﾊﾞｶﾘ", 0x11}, {u"ﾃﾞｼ", 0x42}, {u"ﾀ", 0x30}}},
      {"本ほどではない", u"ﾎﾝﾎﾄﾞﾃﾞﾊﾅｲ", 2, kNoun, kNone, {{u"ﾎﾄﾞ", 0x11}, {u"ﾃﾞﾊ", 0x05}, {u"ﾅｲ", 0x30}}},
      {"本くらいなら", u"ﾎﾝｸﾗｲﾅﾗ", 2, kNoun, kNone, {{u"ｸﾗｲ", 0x11}, {u"ﾅﾗ", 0x21}}},
      {"本などだった", u"ﾎﾝﾅﾄﾞﾀﾞｯﾀ", 2, kNoun, kNone, {{u"ﾅﾄﾞ", 0x11}, {u"ﾀﾞｯ", 0x42}, {u"ﾀ", 0x30}}},
      {"書くだけなんだ", u"ｶｸﾀﾞｹﾅﾝﾀﾞ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x30},
       {{u"ﾀﾞｹ", 0x11}, {u"ﾅﾝ", 0x01}, {u"ﾀﾞ", 0x20}}},
      {"書くだけだね", u"ｶｸﾀﾞｹﾀﾞﾈ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x30},
       {{u"ﾀﾞｹ", 0x11}, {u"ﾀﾞ", 0x20}, {u"ﾈ", 0x01}}},
      // spoken endings: んで of reason, じゃん after a predicate, っす, the final や
      {"遅いんで", u"ｵｿｲﾝﾃﾞ", 2, kAdjective, {0x00, 0x02, 0x00, 0x00, 0x00, 0x30}, {{u"ﾝ", 0x01}, {u"ﾃﾞ", 0x21}}},
      {"書いたんでね", u"ｶｲﾀﾝﾃﾞﾈ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x00, 0x42},
       {{u"ﾀ", 0x30}, {u"ﾝ", 0x01}, {u"ﾃﾞ", 0x21}, {u"ﾈ", 0x01}}},
      {"書くじゃん", u"ｶｸｼﾞｬﾝ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x30}, {{u"ｼﾞｬﾝ", 0x01}}},
      {"分からないじゃん", u"ﾜｶﾗﾅｲｼﾞｬﾝ", 2, kGodanRa, {0x00, 0x80, 0x00, 0x00, 0x88, 0x80},
       {{u"ﾅｲ", 0x30}, {u"ｼﾞｬﾝ", 0x01}}},
      {"学生っす", u"ｶﾞｸｾｲｯｽ", 5, kNoun, kNone, {{u"ｯｽ", 0x20}}},
      {"書いたっすね", u"ｶｲﾀｯｽﾈ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x00, 0x42},
       {{u"ﾀ", 0x30}, {u"ｯｽ", 0x20}, {u"ﾈ", 0x01}}},
      {"美しいや", u"ｳﾂｸｼｲﾔ", 4, kAdjective, {0x00, 0x02, 0x00, 0x00, 0x00, 0x30}, {{u"ﾔ", 0x01}}},
      {"書かないや", u"ｶｶﾅｲﾔ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x80}, {{u"ﾅｲ", 0x30}, {u"ﾔ", 0x01}}},
      {"書こうや", u"ｶｺｳﾔ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x22}, {{u"ｳ", 0x20}, {u"ﾔ", 0x01}}},
      // the quoting と after the final な, か after the reason から, でしょう after
      // the negative ん, ね after an adjective's く
      {"高いなと", u"ﾀｶｲﾅﾄ", 2, kAdjective, {0x00, 0x02, 0x00, 0x00, 0x00, 0x30}, {{u"ﾅ", 0x01}, {u"ﾄ", 0x21}}},
      {"書いたからか", u"ｶｲﾀｶﾗｶ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x00, 0x42},
       {{u"ﾀ", 0x30}, {u"ｶﾗ", 0x21}, {u"ｶ", 0x09}}},
      {"分からんでしょう", u"ﾜｶﾗﾝﾃﾞｼｮｳ", 2, kGodanRa, {0x00, 0x80, 0x00, 0x00, 0x88, 0x80},
       {{u"ﾝ", 0x30}, {u"ﾃﾞｼｮ", 0x22}, {u"ｳ", 0x20}}},
      {"早くね", u"ﾊﾔｸﾈ", 2, kAdjective, {0x00, 0x02, 0x00, 0x00, 0x00, 0x40}, {{u"ﾈ", 0x01}}},
      // そう after the さ of an adjective's stem (なさそう, 良さそうな)
      {"なさそうだ", u"ﾅｻｿｳﾀﾞ", 1, kAdjective, kNone, {{u"ｻ", 0x01}, {u"ｿｳﾀﾞ", 0x20}}},
      {"良さそうな", u"ﾖｻｿｳﾅ", 1, kAdjective, kNone, {{u"ｻ", 0x01}, {u"ｿｳﾅ", 0x10}}},
      // だけ, くらい and the like before では, でも, なら, なん, な; まで after ぐらい;
      // かどうか before a case particle; こと after って; a quoted よ; も after すら
      {"本だけでは", u"ﾎﾝﾀﾞｹﾃﾞﾊ", 2, kNoun, kNone, {{u"ﾀﾞｹ", 0x11}, {u"ﾃﾞﾊ", 0x05}}},
      {"書くだけなんです", u"ｶｸﾀﾞｹﾅﾝﾃﾞｽ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x30},
       {{u"ﾀﾞｹ", 0x11}, {u"ﾅﾝ", 0x01}, {u"ﾃﾞｽ", 0x20}}},
      {"書くだけなので", u"ｶｸﾀﾞｹﾅﾉﾃﾞ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x30},
       {{u"ﾀﾞｹ", 0x11}, {u"ﾅ", 0x10}, {u"ﾉﾃﾞ", 0x21}}},
      {"本くらいなら", u"ﾎﾝｸﾗｲﾅﾗ", 2, kNoun, kNone, {{u"ｸﾗｲ", 0x11}, {u"ﾅﾗ", 0x21}}},
      {"本ぐらいまで", u"ﾎﾝｸﾞﾗｲﾏﾃﾞ", 2, kNoun, kNone, {{u"ｸﾞﾗｲ", 0x11}, {u"ﾏﾃﾞ", 0x81}}},
      {"書くかどうかは", u"ｶｸｶﾄﾞｳｶﾊ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x30},
       {{u"ｶﾄﾞｳｶ", 0x01}, {u"ﾊ", 0x05}}},
      {"書いたってことは", u"ｶｲﾀｯﾃｺﾄﾊ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x00, 0x42},
       {{u"ﾀ", 0x30}, {u"ｯﾃ", 0x21}, {u"ｺﾄ", 0x01}, {u"ﾊ", 0x05}}},
      {"美しいよという", u"ｳﾂｸｼｲﾖﾄｲｳ", 4, kAdjective, {0x00, 0x02, 0x00, 0x00, 0x00, 0x30},
       {{u"ﾖ", 0x01}, {u"ﾄｲｳ", 0x10}}},
      {"本すらも", u"ﾎﾝｽﾗﾓ", 2, kNoun, kNone, {{u"ｽﾗ", 0x05}, {u"ﾓ", 0x05}}},
      // とか after から, って after とか, the copula's だろ and でしょ after から and
      // まで, ね after て and たり
      {"東京からとか", u"ﾄｳｷｮｳｶﾗﾄｶ", 5, kNoun, kNone, {{u"ｶﾗ", 0x81}, {u"ﾄｶ", 0x09}}},
      {"本とかって", u"ﾎﾝﾄｶｯﾃ", 2, kNoun, kNone, {{u"ﾄｶ", 0x09}, {u"ｯﾃ", 0x05}}},
      {"書くからでしょう", u"ｶｸｶﾗﾃﾞｼｮｳ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x30},
       {{u"ｶﾗ", 0x21}, {u"ﾃﾞｼｮ", 0x22}, {u"ｳ", 0x20}}},
      {"駅までだろう", u"ｴｷﾏﾃﾞﾀﾞﾛｳ", 2, kNoun, kNone, {{u"ﾏﾃﾞ", 0x81}, {u"ﾀﾞﾛ", 0x80}, {u"ｳ", 0x20}}},
      // まで after the て form and after に (書いてまで, 読んでまで, 駅にまで)
      {"書いてまで", u"ｶｲﾃﾏﾃﾞ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x00, 0x42}, {{u"ﾃ", 0x21}, {u"ﾏﾃﾞ", 0x81}}},
      {"読んでまで", u"ﾖﾝﾃﾞﾏﾃﾞ", 1, kGodanMa, {0x00, 0x80, 0x00, 0x07, 0x00, 0x82},
       {{u"ﾃﾞ", 0x21}, {u"ﾏﾃﾞ", 0x81}}},
      {"駅にまで", u"ｴｷﾆﾏﾃﾞ", 2, kNoun, kNone, {{u"ﾆ", 0x81}, {u"ﾏﾃﾞ", 0x81}}},
      // the copula's presumptive after なの
      {"本なのでしょう", u"ﾎﾝﾅﾉﾃﾞｼｮｳ", 2, kNoun, kNone, {{u"ﾅﾉ", 0x01}, {u"ﾃﾞｼｮ", 0x22}, {u"ｳ", 0x20}}},
      {"本なのだろう", u"ﾎﾝﾅﾉﾀﾞﾛｳ", 2, kNoun, kNone, {{u"ﾅﾉ", 0x01}, {u"ﾀﾞﾛ", 0x80}, {u"ｳ", 0x20}}},
      // からには; なん after とか
      {"書くからには", u"ｶｸｶﾗﾆﾊ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x30},
       {{u"ｶﾗ", 0x21}, {u"ﾆ", 0x81}, {u"ﾊ", 0x05}}},
      {"本とかなんです", u"ﾎﾝﾄｶﾅﾝﾃﾞｽ", 2, kNoun, kNone, {{u"ﾄｶ", 0x09}, {u"ﾅﾝ", 0x01}, {u"ﾃﾞｽ", 0x20}}},
      {"書いてね", u"ｶｲﾃﾈ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x00, 0x42}, {{u"ﾃ", 0x21}, {u"ﾈ", 0x01}}},
      {"書いたりね", u"ｶｲﾀﾘﾈ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x00, 0x42}, {{u"ﾀﾘ", 0x21}, {u"ﾈ", 0x01}}},
      // かよ after a noun and a predicate
      {"本かよ", u"ﾎﾝｶﾖ", 2, kNoun, kNone, {{u"ｶﾖ", 0x01}}},
      {"書くかよ", u"ｶｸｶﾖ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x30}, {{u"ｶﾖ", 0x01}}},
      // the long mark drawing out the last particle
      {"書くのー", u"ｶｸﾉｰ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x30}, {{u"ﾉ", 0x01}, {u"ｰ", 0x01}}},
      {"書いてー", u"ｶｲﾃｰ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x00, 0x42}, {{u"ﾃ", 0x21}, {u"ｰ", 0x01}}},
  };
  for (const Phrase& p : cases) {
    const std::vector<KHTBL> rows = Parse(R(p.reading), p.stem, p.hin);
    std::string seen;
    EXPECT_TRUE(Has(rows, p, &seen)) << p.name << ": rows reaching the end: " << seen;
  }
}

// Whether the dictionary would confirm the word of a row: the ending of a
// godan or nidan verb names its conjugation rows, which must meet the
// word's (the rest of the dictionary check does not matter here).
bool Confirmed(const KHTBL& row, const Hin& h) {
  const BYTE* v = row.abyHinsi;
  if (!(v[15] & 0x80) && !(v[16] & 0xC0)) return true;
  return (v[17] & h.b17) || (v[18] & h.b18);
}

// Readings the grammar must not join, each stopped by another rule. An
// ending of another conjugation row may reach the end (書いだ as 泳いだ):
// the dictionary check drops it.
TEST_F(StandardGrammarTest, ForbiddenJoinsDoNotParse) {
  const struct {
    const char* name;
    std::u16string reading;
    int stem;
    Hin hin;
  } cases[] = {
      {"書きた: ren'you before た", u"ｶｷﾀ", 1, kGodanKa},
      {"読んた: voiced euphonic before た", u"ﾖﾝﾀ", 1, kGodanMa},
      {"書いだ: unvoiced euphonic before だ", u"ｶｲﾀﾞ", 1, kGodanKa},
      {"読まだ: mizen before だ", u"ﾖﾏﾀﾞ", 1, kGodanMa},
      {"勉強さない: sahen さ before ない (junction rule)", u"ﾍﾞﾝｷｮｳｻﾅｲ", 6, kSahenNoun},
      {"勉強しれる: sahen し before れる (junction rule)", u"ﾍﾞﾝｷｮｳｼﾚﾙ", 6, kSahenNoun},
      {"話さん: godan さ before ん in the standard style (junction rule)", u"ﾊﾅｻﾝ", 2, kGodanSa},
      {"美しかって: adjective かっ before て", u"ｳﾂｸｼｶｯﾃ", 4, kAdjective},
      {"書かられる: られる after godan", u"ｶｶﾗﾚﾙ", 1, kGodanKa},
      // the に after the presumptive ends a sentence: no case particle's
      // followers (には, にも) run on from it into the next word
      {"書くだろうには: は after the final に", u"ｶｸﾀﾞﾛｳﾆﾊ", 1, kGodanKa},
      {"書こうにつき: a volitional's に takes no つき", u"ｶｺｳﾆﾂｷ", 1, kGodanKa},
      {"食べせる: せる after ichidan", u"ﾀﾍﾞｾﾙ", 3, kIchidan},
      {"静かだらしい: らしい after だ", u"ｼｽﾞｶﾀﾞﾗｼｲ", 4, kAdjNoun},
      {"行いた: 行く's euphonic is っ, not the い of 書いた", u"ｲｲﾀ", 1, kGodanKa2},
      // The し of する after に and と takes no volitional よう (a word read しよう,
      // 使用, would lose to it) and follows no adverb (a noun that is also an
      // adverb would take a verbal noun's place: 秋涼します for 終了します).
      {"山にしよう: volitional after the し of する", u"ﾔﾏﾆｼﾖｳ", 2, kNoun},
      {"ゆっくりします: the し of する after an adverb", u"ﾕｯｸﾘｼﾏｽ", 4, kAdverb},
      // Bare よう joins only a verb or adjective: after の or この it would
      // outrun the word that follows (この要素は as 子のよう).
      {"子のよう: bare よう after の", u"ｺﾉﾖｳ", 1, kNoun},
      {"そのよう: bare よう after an adnominal", u"ｿﾉﾖｳ", 2, kAdnominal},
      // かって and かなって open a clause as often as they quote (買って,
      // 金って); なんかする reads 南下する as often.
      {"書くかって: って after the question か", u"ｶｸｶｯﾃ", 1, kGodanKa},
      {"書くかなって: って after かな", u"ｶｸｶﾅｯﾃ", 1, kGodanKa},
      {"本なんかする: する after なんか", u"ﾎﾝﾅﾝｶｽﾙ", 2, kNoun},
      // The final だい stands after the nominal ん; after a bare noun it
      // would take the place of the suffixes read だい (電気代, 展望台).
      {"本だい: だい after a noun", u"ﾎﾝﾀﾞｲ", 2, kNoun},
      // でして is one word and takes no いる (店で指定する as 店でしている).
      {"本でしている: いる after でして", u"ﾎﾝﾃﾞｼﾃｲﾙ", 2, kNoun},
      // だけ and the like take no conjunctive particle of a predicate's
      // (the copula's forms do: だけだけど).
      {"書くだけけど: けど after だけ", u"ｶｸﾀﾞｹｹﾄﾞ", 1, kGodanKa},
      // The で of the spoken んで is the reason ので: it takes no いる (くるんでいる
      // is くるむ's), and follows no なん of a noun, where a kana な would take
      // なんで and なんでも from 何で and 何でも.
      {"書くんでいる: いる after the reason で", u"ｶｸﾝﾃﾞｲﾙ", 1, kGodanKa},
      {"本なんで: the reason で after なん", u"ﾎﾝﾅﾝﾃﾞ", 2, kNoun},
      // じゃん and the final や follow a predicate, not the copula だ; a verb's
      // plain form takes no final や (行くや否や).
      {"本だじゃん: じゃん after だ", u"ﾎﾝﾀﾞｼﾞｬﾝ", 2, kNoun},
      {"書くや: the final や after a verb", u"ｶｸﾔ", 1, kGodanKa},
      // The copula だ takes no question か (a noun's だか reads 打開 too, and
      // 何だか would go to kana), and も no final な (何もなさそう).
      {"本だか: か after だ", u"ﾎﾝﾀﾞｶ", 2, kNoun},
      {"本もな: the final な after も", u"ﾎﾝﾓﾅ", 2, kNoun},
      // くらい and ほど take no なの: どの位なのか is 位 + なの, not 殿 + くらい.
      {"本くらいなの: なの after くらい", u"ﾎﾝｸﾗｲﾅﾉ", 2, kNoun},
      // The long mark follows no ね, よ or か: ねー, よー and かー begin
      // loanwords as often (電子マネー, ヨーロッパ, カード).
      {"本ねー: the long mark after ね", u"ﾎﾝﾈｰ", 2, kNoun},
      {"書くよー: the long mark after よ", u"ｶｸﾖｰ", 1, kGodanKa},
  };
  for (const auto& c : cases) {
    int confirmed = 0;
    for (const KHTBL& row : Parse(R(c.reading), c.stem, c.hin)) confirmed += Confirmed(row, c.hin);
    EXPECT_EQ(0, confirmed) << c.name;
  }
}

// The other sets start from the standard one and add words of their style.
TEST_F(StandardGrammarTest, OtherStylesParseTheWordsTheirSetsAdd) {
  const struct {
    short style;
    Phrase p;
  } cases[] = {
      {0x1000, {"書いてる", u"ｶｲﾃﾙ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x00, 0x42}, {{u"ﾃﾙ", 0x30}}}},
      {0x1000, {"見りゃいい", u"ﾐﾘｬｲｲ", 1, kIchidan, {0x00, 0x40, 0x00, 0x00, 0x00, 0x0A}, {{u"ｲｲ", 0x30}}}},
      {0x1000, {"分かんない", u"ﾜｶﾝﾅｲ", 2, kGodanRa, {0x00, 0x80, 0x00, 0x00, 0x80, 0x80}, {{u"ﾅｲ", 0x30}}}},
      {0x1000, {"書いといた", u"ｶｲﾄｲﾀ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x00, 0x42},
                {{u"ﾄ", 0x01}, {u"ｲ", 0x40}, {u"ﾀ", 0x30}}}},
      {0x2000, {"行かむ", u"ｲｶﾑ", 1, kGodanKa2, {0x00, 0x80, 0x00, 0x40, 0x10, 0x80}, {{u"ﾑ", 0x30}}}},
      {0x2000, {"書きけむ", u"ｶｷｹﾑ", 1, kGodanKa, {0x00, 0x80, 0x00, 0x40, 0x10, 0x40}, {{u"ｹﾑ", 0x30}}}},
      {0x1010, {"行かへん", u"ｲｶﾍﾝ", 1, kGodanKa2, {0x00, 0x80, 0x00, 0x40, 0x10, 0x80}, {{u"ﾍﾝ", 0x30}}}},
      {0x1010, {"もろた", u"ﾓﾛﾀ", 2, kWaEuphony, {0x00, 0x00, 0x20, 0x00, 0x00, 0x40}, {{u"ﾀ", 0x30}}}},
  };
  for (const auto& c : cases) {
    engine_.ExpressionStyle = c.style;
    const std::vector<KHTBL> rows = Parse(R(c.p.reading), c.p.stem, c.p.hin);
    std::string seen;
    EXPECT_TRUE(Has(rows, c.p, &seen)) << c.p.name << ": rows reaching the end: " << seen;
  }
  engine_.ExpressionStyle = 0;
  EXPECT_TRUE(Parse(R(u"ﾐﾘｬｲｲ"), 1, kIchidan).empty()) << "the standard set has no contracted forms";
}

// A composite key is the only parse of its span: ｲﾙ, never ｲ + ﾙ.
TEST_F(StandardGrammarTest, ACompositeKeyIsNotAlsoParsedAsTwoWords) {
  const std::vector<KHTBL> rows = Parse(R(u"ｶｲﾃｲﾙ"), 1, kGodanKa);
  ASSERT_FALSE(rows.empty());
  for (const KHTBL& row : rows) EXPECT_EQ(2, row.byFuzoCnt) << "て + いる";
}

}  // namespace
