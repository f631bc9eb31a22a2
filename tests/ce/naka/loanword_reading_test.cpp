// Which kana spans read as an unknown loanword.
#include "ce/naka/loanword_reading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ce/naka/yomi_text.h"

namespace {

using quibtest::Yomi;

// The span is the text after `before` up to '|'; the rest follows it. A
// dictionary lookup answers whether one of `words` begins with the piece.
bool Reads(const std::u16string& text, std::vector<std::u16string> words = {},
           const std::u16string& before = u"") {
  const std::u16string::size_type bar = text.find(u'|');
  const std::string span = Yomi(bar == std::u16string::npos ? text : text.substr(0, bar));
  const std::string rest = bar == std::u16string::npos ? "" : Yomi(text.substr(bar + 1));
  const std::string all = Yomi(before) + span + rest;
  const int back = static_cast<int>(Yomi(before).size());
  const loanword::DictionaryReads dictionary = [&](int start, int n, bool whole) {
    const std::string piece = all.substr(static_cast<size_t>(back + start), static_cast<size_t>(n));
    for (const auto& w : words) {
      const std::string word = Yomi(w);
      if (whole ? word == piece : word.compare(0, piece.size(), piece) == 0) return true;
    }
    return false;
  };
  return loanword::ReadsAsLoanword(reinterpret_cast<const unsigned char*>(all.data()) + back,
                                   static_cast<int>(span.size()),
                                   static_cast<int>(all.size()) - back, dictionary, back);
}

TEST(LoanwordReading, ForeignMarksMakeALoanword) {
  const struct {
    std::u16string text;
    bool loanword;
  } cases[] = {
      // A long vowel, a foreign syllable, ヴ, a small yu after a non-i kana.
      {u"ﾌﾟﾛﾃｨｰﾄ|ｦ", true},
      {u"ｸﾞﾗﾝﾃｨ|ｰﾉ", false},  // ends inside the long vowel
      {u"ﾍﾟﾙｹｨｱ|ｶﾞ", true},
      {u"ｳﾞｧﾙﾅｽ|ﾉ", true},
      {u"ﾃﾞｭﾗﾝｶ|ﾊ", true},
      {u"ﾐｭｰﾃｨﾗｽ", true},
      // No mark: native kana or a known kind of word (きゃ, しょ are native).
      {u"ｷｬﾗﾒﾙﾀ|ﾉ", false},
      {u"ｼｮｸﾀｸ|ﾉ", false},
      // Colloquial stretching: a small kana of the same vowel, a vowel or a
      // particle after the long vowel, too short a word.
      {u"ｽｺﾞｫｲ", false},
      {u"ｽｺﾞｰｲ", false},
      {u"ﾃｨｰﾉﾎﾝ", false},
      {u"ｽｹﾞｰ", false},
      {u"ｶﾜｲｲｰ", false},
      // What follows must be what a noun takes, and at the end of the
      // reading only a short tail after the last mark.
      {u"ｸﾞﾘﾊﾟｰ|ｶﾞ", true},
      {u"ｸﾞﾘﾊﾟｰ|ﾃﾞｽ", true},
      {u"ｸﾞﾘﾊﾟｰ|ﾏﾄﾞ", false},
      {u"ｸﾞﾘﾊﾟｰ|ﾊﾟﾝ", false},  // ぱ is no particle は
      // する makes a verb of it, but not after a long plain tail.
      {u"ｸﾞﾘﾊﾟｰ|ｽﾙ", true},
      {u"ｸﾞﾘﾊﾟｰ|ｼﾃｲﾙ", true},
      {u"ｸﾞﾘﾊﾟｰ|ｻﾚﾙ", true},
      {u"ｸﾞﾘﾊﾟｰ|ｽｼ", false},
      {u"ｸﾞﾘﾊﾟｰ|ｾﾝ", false},
      {u"ｼｪﾙﾆﾜﾀ|ｻﾚﾙ", false},
      // A particle kana after the long vowel is part of the word where a
      // small kana or ッ follows it.
      {u"ｺｰﾃﾞｯｸ|ｦ", true},
      {u"ｸﾞﾘｰﾃﾞｨﾝｸﾞ|ﾉ", true},
      {u"ｽｺﾞｰｸｵｿｲ", false},
      {u"ｳﾞｨﾙﾌｪﾙﾄ", true},
      // A particle ends no unknown loanword, nor does a sentence-final kana
      // at the end of the reading; ッ ends none.
      {u"ﾃｨｰﾙｶﾞ|ｱﾙ", false},
      {u"ｲﾈｰﾖ", false},
      {u"ﾌｧｲｯ|ﾄ", false},
      // Marks must come early and often enough: four plain morae before the
      // first or five in a row after it are native.
      {u"ﾌﾟﾛｷｭﾊﾟｰﾄ|ｦ", false},
      {u"ﾌｧﾀﾁﾉｽﾙ|ﾉ", false},
      {u"ﾌｧﾀﾁﾉｽ|ﾉ", true},
      // A span that starts with a mark or ン is no word.
      {u"ｰﾃｨﾙ|ﾉ", false},
      {u"ﾝﾃｨﾙ|ﾉ", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.loanword, Reads(c.text)) << "case " << (&c - cases);
  }
}

// Where the dictionary reads a foreign mark of the span, from its start,
// from a kana inside it or from one just before it, the span is no unknown
// word.
TEST(LoanwordReading, DictionaryWordsComeFirst) {
  const struct {
    std::u16string before, text;
    std::vector<std::u16string> words;
  } cases[] = {
      {u"", u"ﾃｨｰﾙｽﾞ|ﾉ", {u"ﾃｨｰ"}},               // ティー reads every mark
      {u"", u"ｷｭｰﾅｲﾌﾞ|ﾉ", {u"ｷｭｰ"}},             // キュー ない...
      {u"", u"ﾌｧｲﾙﾔｿ|ﾉ", {u"ﾌｧｲﾙ"}},             // ファイル や...
      {u"", u"ｿﾉｷｰﾎﾞｰﾄﾞ", {u"ｷｰ"}},             // その|キー...
      {u"", u"ｻﾚﾀﾌｧｲﾙ", {u"ﾌｧｲﾙ"}},              // された|ファイル
      {u"", u"ﾊﾞｯﾌｧﾍﾄｺﾋﾟｰ|ﾃﾞ", {u"ｺﾋﾟｰ"}},       // バッファへと|コピー
      {u"", u"ﾃﾞｨﾚｸﾄﾘﾌｫﾙﾀﾞ|ﾉ", {u"ﾌｫﾙﾀﾞ"}},     // ディレクトリ|フォルダ
      {u"ﾃﾞ", u"ﾌｫﾙﾄﾙｰﾀ|ﾊ", {u"ﾃﾞﾌｫﾙﾄ"}},      // デフォルト begins before
      {u"ｱﾀﾞ", u"ﾌﾟﾀｰｺﾞﾄ|ﾉ", {u"ｱﾀﾞﾌﾟﾀｰ"}},     // アダプター three codes before
      {u"", u"ｿﾉｷｰ|ｶﾞ", {u"ｷｰ"}},                // の|キー before a particle
      {u"", u"ﾀﾉﾙｰﾙﾐ|ｶﾞ", {u"ﾙｰﾙ"}},            // の|ルール ends inside
      {u"", u"ﾀﾉｹﾞｰ|ﾄ", {u"ｹﾞｰﾄｳｪｲ"}},          // の|ゲート reads on past it
      {u"", u"ｼｶﾅｰ|ﾄ", {u"ﾅｰｽ"}},               // a stretched ending
      {u"", u"ﾏｰﾜﾀｼ|ﾊ", {u"ﾏｰｸ"}},              // a stretched first word
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(Reads(c.text, {}, c.before)) << "case " << (&c - cases) << " without a word";
    EXPECT_FALSE(Reads(c.text, c.words, c.before)) << "case " << (&c - cases);
  }
  // A word that begins at the foreign syllable itself counts where it
  // reads two more syllables of the span.
  EXPECT_FALSE(Reads(u"ｼｮﾌｧｲﾙｲﾛ|ﾊ", {u"ﾌｧｲﾙ"}));
  EXPECT_TRUE(Reads(u"ｽﾃｨｯｷｰ|ﾉ", {u"ﾃｨｰ", u"ﾃｨｯｼｭ"}));
  EXPECT_TRUE(Reads(u"ﾐｭｰﾃｨﾗｽ|ﾉ", {u"ﾃｨﾗﾐｽ"}));
}

// Short pieces such as れー or パー begin many words: before a particle they
// take the span only where the word fits it.
TEST(LoanwordReading, AShortPieceGivesWayOnlyToAWordThatFits) {
  const struct {
    std::u16string before, text;
    std::vector<std::u16string> words;
    bool loanword;
  } cases[] = {
      // Words that begin with the piece but leave the span.
      {u"", u"ｴｼﾚｰ|ｶﾞ", {u"ｴｼ", u"ﾚｰｽ", u"ｼﾚｰﾇ"}, true},
      {u"", u"ﾀﾉｹﾞｰ|ﾄ", {u"ｹﾞｰﾑ"}, true},
      // The piece is a word, but the kana before it end none.
      {u"", u"ｸﾞﾘﾊﾟｰ|ｶﾞ", {u"ﾊﾟｰ"}, true},
      {u"", u"ｸﾞﾘﾊﾟｰ|ｶﾞ", {u"ﾊﾟｰ", u"ｸﾞﾘ"}, false},
      // No word begins after ッ.
      {u"", u"ｽﾃｨｯｷｰﾋﾞｯﾄ|ｦ", {u"ｷｰ"}, true},
      // A particle kana before a loanword is the particle.
      {u"", u"ﾉｽﾃｨｯｷｰ|ｶﾞ", {}, false},
      {u"ﾉ", u"ｽﾃｨｯｷｰ|ｶﾞ", {}, true},
      // At the end of the reading a word must end inside the span, since
      // nothing is left for it to read on; a span whose one mark is the long
      // vowel at its end still gives way to any word that begins so, as a
      // stretched native ending.
      {u"", u"ｴｼﾚｰ", {u"ﾚｰｽ"}, false},
      {u"", u"ﾙﾉﾆｰ", {u"ﾆｰｽﾞ"}, false},
      {u"", u"ﾌﾟﾚﾌｨｸｽ", {u"ﾌﾟﾚﾌｨｯｸｽ"}, true},
      {u"", u"ﾌﾟﾚﾌｨｸｽ", {u"ﾌﾟﾚﾌｨ"}, false},
      {u"", u"ﾌﾟﾚﾌｨｸｽ", {u"ﾌﾟﾚﾌｨｸｽ"}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.loanword, Reads(c.text, c.words, c.before)) << "case " << (&c - cases);
  }
}

TEST(LoanwordReading, LookupsGoOnWhileALoanwordMayFollow) {
  const auto may = [](const std::u16string& text) {
    const std::string y = Yomi(text);
    return loanword::MayBeginLoanword(reinterpret_cast<const unsigned char*>(y.data()),
                                      static_cast<int>(y.size()));
  };
  EXPECT_TRUE(may(u"ｸﾞﾗﾝﾃ"));
  EXPECT_TRUE(may(u"ﾌﾟﾛｷｭﾊﾟ"));
  EXPECT_FALSE(may(u"ｱﾀﾗｼｲｸﾞ"));  // five plain morae
  EXPECT_FALSE(may(u"ﾃｨｰﾉ"));
  EXPECT_FALSE(may(u"ｰﾃｨ"));
}

}  // namespace
