// Every character a user types reaches the engine: a character typed over
// a shown conversion commits it and begins the next reading; a line with
// symbols, digits, letters and characters no composition holds converts in
// pieces; a reading that begins with a particle or an ending keeps it in
// kana; the command to the next likely reading error moves the cursor
// there over a reading typed as one romaji run.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "host/convert_session.h"
#include "host/host_test_util.h"
#include "host/quibhost.h"
#include "quib_test_paths.h"

namespace {

using quibhost::KeyPress;
using quibhost_test::TempDir;
using quibhost_test::WriteText;

class TypingPiecesSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mkdir(dir_.File("systemdic").c_str(), 0700);
    std::filesystem::copy_file(QUIB_TEST_SMALL_DIC, dir_.File("systemdic/quib20_small.dic"));
    WriteText(config_, std::string("[ModulePath]\nServerModules = ") + QUIB_TEST_LIB_DIR +
                           "/\nSystemdicDir = " + dir_.File("systemdic") + "/\n");
    std::string error;
    ASSERT_TRUE(host_.LoadConfig(config_, &error)) << error;
    ASSERT_TRUE(host_.LoadLibraries(&error)) << error;
    session_.reset(new quibhost::ConvertSession(host_));
    ASSERT_TRUE(session_->Open({{dir_.File("systemdic/quib20_small.dic")}, ""}, &error)) << error;
  }

  // The committed text of a line, with "|" between its clauses.
  std::string Clauses(const std::string& line, std::vector<std::string>* notes = nullptr) {
    quibhost::Conversion conversion;
    std::string error;
    std::vector<std::string> kept;
    EXPECT_TRUE(session_->ConvertLine(line, 0, &conversion, &error, notes ? notes : &kept))
        << line << ": " << error;
    std::string out;
    for (const quibhost::ConvertedClause& clause : conversion.clauses) {
      if (!out.empty()) out += '|';
      out += quibhost::Utf16ToUtf8(clause.text);
    }
    return out;
  }

  TempDir dir_;
  std::string config_ = dir_.File("quib.conf");
  quibhost::Host host_;
  std::unique_ptr<quibhost::ConvertSession> session_;
};

TEST_F(TypingPiecesSystemTest, ACharacterTypedOverAConversionBeginsTheNextReading) {
  for (const KeyPress& next : {KeyPress{QUIBCE_KEY_DIRECT_CHAR, u'か'}, KeyPress{'k', 0}}) {
    QUIBCEPACKET packet;
    for (char16_t c : std::u16string(u"かな")) {
      ASSERT_TRUE(session_->Key(KeyPress{QUIBCE_KEY_DIRECT_CHAR, c}, &packet));
    }
    ASSERT_TRUE(session_->Key(KeyPress{QUIBCE_KEY_SPACE, 0}, &packet));
    ASSERT_TRUE(session_->Key(next, &packet));
    EXPECT_EQ(QUIBCE_RES_COMMIT, packet.nResultKind) << "key 0x" << std::hex << next.code;
    EXPECT_GT(packet.wResultLen, 0);
    ASSERT_TRUE(packet.wDisplayValid);
    const std::u16string shown(reinterpret_cast<const char16_t*>(packet.pCompText), packet.wCompLen);
    EXPECT_EQ(next.code == 'k' ? u"ｋ" : u"か", shown) << "key 0x" << std::hex << next.code;
    ASSERT_TRUE(session_->Key(KeyPress{QUIBCE_KEY_ESC, 0}, &packet));
  }
}

TEST_F(TypingPiecesSystemTest, EveryCharacterOfALineComesOut) {
  // Letters and digits half width, as the text holds them.
  std::string error;
  ASSERT_TRUE(session_->HalfWidthLettersAndDigits(&error)) << error;
  // What each line's text must hold, in order.
  const struct {
    const char* line;
    std::vector<std::string> held;
  } cases[] = {
      {"かっこ（かっこ）", {"（", "）"}},
      {"「ほん」をよむ", {"「", "」"}},
      {"abcをかう", {"abc"}},
      {"ver2をつかう", {"ver", "2"}},
      {"2024ねん", {"2024"}},
      {"かっこ【かっこ】", {"【", "】"}},
      {"漢字をかく", {"漢", "字"}},
      {"きごう…と※", {"…", "※"}},
      {"😀をおくる", {"😀"}},
  };
  for (const auto& c : cases) {
    const std::string text = Clauses(c.line);
    size_t at = 0;
    for (const std::string& piece : c.held) {
      at = text.find(piece, at);
      ASSERT_NE(std::string::npos, at) << c.line << " gave " << text << ", not " << piece;
      at += piece.size();
    }
  }
  // A control character is no text for the session: kept as typed, named.
  std::vector<std::string> notes;
  EXPECT_NE(std::string::npos, Clauses("か\tか", &notes).find('\t'));
  ASSERT_FALSE(notes.empty());
  EXPECT_NE(std::string::npos, notes[0].find("U+0009")) << notes[0];
}

// A symbol or a space stands in the converted text in the width it has in
// the line (before, a half-width bracket or space came out full width, the
// width of the dictionary's symbol words), and a line after it is not
// bound by the widths of the line before.
TEST_F(TypingPiecesSystemTest, ASymbolKeepsTheWidthItIsTypedIn) {
  std::string error;
  ASSERT_TRUE(session_->HalfWidthLettersAndDigits(&error)) << error;
  const struct {
    const char* line;
    const char* held;
    const char* absent;
  } cases[] = {
      {"ほん(ほん)", "(", "（"},       {"かっこ（かっこ）", "（", "("}, {"ほん ほん", " ", "　"},
      {"ほん　ほん", "　", " "},       {"ほん: ほん", ": ", "："},       {"ほん-ほん", "-", "－"},
      {"ほん/ほん(ほん)", "/", "／"}, {"「ほん」", "「", "｢"},
  };
  for (const auto& c : cases) {
    // The text without its clause marks: a symbol may stand alone.
    std::string text = Clauses(c.line);
    text.erase(std::remove(text.begin(), text.end(), '|'), text.end());
    EXPECT_NE(std::string::npos, text.find(c.held)) << c.line << " gave " << text;
    EXPECT_EQ(std::string::npos, text.find(c.absent)) << c.line << " gave " << text;
  }
}

// A line is a reading of its own: it is not joined to the clause the line
// before committed.
TEST_F(TypingPiecesSystemTest, ALineIsNotJoinedToTheLineBefore) {
  const std::string alone = Clauses("をかいた");
  for (const char* before : {"ほん", "かいた", "わたし"}) {
    Clauses(before);
    EXPECT_EQ(alone, Clauses("をかいた")) << "after " << before;
  }
}

// Every host switches the input method off and on. Switching off closes
// the dictionaries, and the first conversion afterwards reads the learning
// block again: it must not close the files under the lookups that typing
// the reading made.
TEST_F(TypingPiecesSystemTest, ASessionSwitchedOffAndOnConvertsAsBefore) {
  const char* const lines[] = {"わたしはがっこうにいく", "きょうはいいてんきです", "ほんをよむ"};
  std::vector<std::string> before;
  for (const char* line : lines) before.push_back(Clauses(line));
  for (size_t i = 0; i < std::size(lines); ++i) {
    for (unsigned short code : {QUIBCE_REQ_KANJI_OFF, QUIBCE_REQ_KANJI_ON}) {
      QUIBCEPACKET packet = {};
      ASSERT_TRUE(session_->Request(code, &packet));
    }
    EXPECT_EQ(before[i], Clauses(lines[i])) << lines[i];
  }
}

// A reading that begins with an ancillary word (a piece typed after a
// commit) keeps its leading ancillary run in kana, as its own clause,
// and the rest converts as usual.
TEST_F(TypingPiecesSystemTest, AReadingThatBeginsWithAnAncillaryWordKeepsItInKana) {
  const char* const fragments[] = {
      "をかいた", "にむかう", "がおおい", "へいく",     "もよむ",   "がない",   "にのる",
      "までまつ", "よりおおきい", "とはなす", "でしょう", "ですね",   "のでいく",
      "けれどもいい", "だけだ", "ばかりだ", "がすきだ", "までいく", "をみた",   "がいる",
      "をかう",   "からでる", "よりよい", "をとる",     "がくる",   "にすむ",   "でかう",
      "へかえる", "もある",   "のいえ",   "がほしい",   "をたべる", "からくる",
      // Endings of a verb form committed before the piece.
      "たあとで", "てしまった", "ていた", "てから", "たら", "てもいい",
  };
  for (const char* fragment : fragments) {
    const std::string reading(fragment);
    const std::string text = Clauses(fragment);
    const std::string first = text.substr(0, text.find('|'));
    EXPECT_FALSE(first.empty()) << fragment;
    EXPECT_EQ(0, reading.compare(0, first.size(), first))
        << fragment << " gave " << text << ": its first clause is not the reading's kana";
  }
}

// A piece typed right after a commit follows the committed clause, which
// the session keeps: its leading particle or ending stays in kana as a
// clause of its own, whether the committed clause ends with a word (学校 +
// に) or with endings (読まれ + た). Before, 学校 then にいく gave 二|行く, 読まれ
// then たあとで gave 他|あ|徒で, 私 then はいい gave 葉|いい.
TEST_F(TypingPiecesSystemTest, APieceTypedAfterACommitFollowsTheCommittedClause) {
  const struct {
    const char* committed;
    const char* piece;
    const char* first;  // the piece's first clause
  } cases[] = {
      {"がっこう", "にいく", "に"}, {"がっこう", "へいく", "へ"}, {"よまれ", "たあとで", "た"},
      {"わたし", "はいい", "は"},   {"わたし", "をみた", "を"},   {"わたし", "もよむ", "も"},
  };
  for (const auto& c : cases) {
    quibhost::Conversion before, piece;
    std::vector<KeyPress> keys;
    std::string error;
    ASSERT_TRUE(quibhost::KeysOfReading(c.committed, &keys, &error)) << error;
    ASSERT_TRUE(session_->Convert(keys, 0, &before, &error)) << error;
    ASSERT_NE(c.committed, quibhost::Utf16ToUtf8(before.text)) << c.committed << " stayed in kana";
    keys.clear();
    ASSERT_TRUE(quibhost::KeysOfReading(c.piece, &keys, &error)) << error;
    ASSERT_TRUE(session_->Convert(keys, 0, &piece, &error)) << error;
    ASSERT_FALSE(piece.clauses.empty()) << c.piece;
    EXPECT_EQ(c.first, quibhost::Utf16ToUtf8(piece.clauses[0].text))
        << quibhost::Utf16ToUtf8(before.text) << " then " << c.piece << " gave "
        << quibhost::Utf16ToUtf8(piece.text);
  }
}

// A noun with a suffix of a particle's sound (屋 of や) that the model
// writes as a word stays one word against the shorter noun and the
// particle, which the dictionary once preferred whatever the model said:
// 花屋で, not 花やで.
TEST_F(TypingPiecesSystemTest, ANounWithASuffixOfAParticlesSoundStaysAWord) {
  const struct {
    const char* line;
    const char* clause;  // the line's first clause
  } cases[] = {
      {"はなやでかう", "花屋で"},
      {"ほんやにいく", "本屋に"},
  };
  for (const auto& c : cases) {
    const std::string text = Clauses(c.line);
    EXPECT_EQ(c.clause, text.substr(0, text.find('|'))) << c.line << " gave " << text;
  }
}

// A verb's continuative that ends the reading after a clause that asks for
// no noun ends the phrase as a predicate, where it is as likely as the noun
// of its syllables (注意|あり, not 注意|蟻); after の, which asks for a noun,
// the noun stays (この|月, not この|付き).
TEST_F(TypingPiecesSystemTest, AContinuativeEndsTheReadingWhereNoNounIsAskedFor) {
  const struct {
    const char* line;
    const char* clauses;
  } cases[] = {
      {"ちゅういあり", "注意|あり"},
      {"せつめいあり", "説明|あり"},
      {"このつき", "この|月"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.clauses, Clauses(c.line)) << c.line;
}

// Where a common word reads the same syllables as the leading ancillary
// run and its clause goes on with ancillary words of its own to the end of
// the kana typed, the word is the cheaper reading and wins (ならには is
// 奈良 + には, not なら + 二は). Where its clause stops short, the run
// stands (the fragments above: からでる is から + 出る, not 殻で + る).
TEST_F(TypingPiecesSystemTest, ACommonWordThatReadsTheLeadingRunWinsWhereItIsCheaper) {
  const struct {
    const char* line;
    const char* clauses;  // found in the line's clauses
  } cases[] = {
      {"ならには", "奈良には"},
      {"ならでも", "奈良でも"},
      {"「ならには」", "「|奈良には|」"},
  };
  for (const auto& c : cases) {
    const std::string text = Clauses(c.line);
    EXPECT_NE(std::string::npos, text.find(c.clauses)) << c.line << " gave " << text;
  }
}

// A leading run that ends a sentence (かね, かな, さ) takes no particle
// after it, so a word of its syllables whose own particles go on reads the
// start (かねがない is 金が + ない, not かね + が + ない; the small dictionary
// has 差).
TEST_F(TypingPiecesSystemTest, AWordWithParticlesOutrunsALeadingFinalParticle) {
  const struct {
    const char* line;
    const char* clause;  // the line's first clause
  } cases[] = {
      {"さをつける", "差を"},
      {"さもある", "差も"},
  };
  for (const auto& c : cases) {
    const std::string text = Clauses(c.line);
    EXPECT_EQ(c.clause, text.substr(0, text.find('|'))) << c.line << " gave " << text;
  }
}

// The sentence-final よ after a predicate ends its clause where more
// reading follows (いいよ|きっと, not いい|世|きっと), while よ that begins
// the next word after a noun or a particle stays that word's (世の中,
// 方が|良い).
TEST_F(TypingPiecesSystemTest, AFinalYoAfterAPredicateEndsItsClause) {
  const struct {
    const char* line;
    const char* clauses;  // found in the line's clauses
  } cases[] = {
      {"いいよきっと", "いいよ|"},
      {"いきますよきっと", "行きますよ|"},
      {"いったよきっと", "ったよ|"},
      {"いいですよほんとに", "いいですよ|"},
      {"よのなか", "世の"},
      {"ほうがよい", "良い"},
  };
  for (const auto& c : cases) {
    const std::string text = Clauses(c.line);
    EXPECT_NE(std::string::npos, text.find(c.clauses)) << c.line << " gave " << text;
  }
}

// A reply that leaves its predicate out puts the polite copula after a
// noun's も (私もです, 今日もでしたな, 子供もでしょう), which stays the
// particle rather than a noun read も (藻); a word whose reading ends with
// も keeps it before the copula (桃です, 雲でした).
TEST_F(TypingPiecesSystemTest, ANounsMoTakesThePoliteCopula) {
  const struct {
    const char* line;
    const char* text;
  } cases[] = {
      {"わたしもです", "私もです"},
      {"きょうもでしたな", "今日もでしたな"},
      {"こどももでしょう", "子供もでしょう"},
      {"ももです", "桃です"},
      {"くもでした", "雲でした"},
  };
  for (const auto& c : cases) {
    std::string text = Clauses(c.line);
    text.erase(std::remove(text.begin(), text.end(), '|'), text.end());
    EXPECT_EQ(c.text, text) << c.line;
  }
}

// A reason's から goes on with といって in kana (高いからといって, 読んだから
// といっても), where the から took no と and the kana went to 問い; から after
// a noun keeps its own followers (学校からの).
TEST_F(TypingPiecesSystemTest, AReasonsKaraTakesToitteInKana) {
  const struct {
    const char* line;
    const char* clauses;  // found in the line's clauses
  } cases[] = {
      {"たかいからといって", "高いからといって"},
      {"よんだからといっても", "だからといっても"},
      {"がっこうからの", "学校からの"},
  };
  for (const auto& c : cases) {
    std::string text = Clauses(c.line);
    text.erase(std::remove(text.begin(), text.end(), '|'), text.end());
    EXPECT_NE(std::string::npos, text.find(c.clauses)) << c.line << " gave " << text;
  }
}

// A sentence ended in regret after the presumptive keeps its に in kana
// (いるでしょうに, not いるでしょう|二), and so does one that goes on
// (だろうに|行く).
TEST_F(TypingPiecesSystemTest, AFinalNiAfterThePresumptiveStaysKana) {
  const struct {
    const char* line;
    const char* clauses;  // found in the line's clauses
  } cases[] = {
      {"いるでしょうに", "でしょうに"},
      {"いいだろうにね", "だろうにね"},
      {"だろうにいく", "だろうに|"},
  };
  for (const auto& c : cases) {
    const std::string text = Clauses(c.line);
    EXPECT_NE(std::string::npos, text.find(c.clauses)) << c.line << " gave " << text;
  }
}

// The words people type most come out as people write them where a rarer
// word reads the same syllables: a rare noun with する's ending (揣摩した)
// does not take the place of the verb itself, a verb's own ending does
// not count against it (行きました, not 生きました), a verb whose stem a
// noun shares keeps its usage (遅れている, not 送れている), and a suffix
// never opens a reading that begins with a particle (が|多い, not 画|多い
// after 顔 read がお), and an adjective's own ending does not count against
// it beside a verb that takes its particle's syllable (中に|なければ, not
// 中|似なければ), and a particle a reading starts with stays before the
// verb (に|行く), and a time noun standing bare before another clause is
// read as the adverb it acts as where a plain noun of its reading is only a
// decade commoner (私は昨日友達と) or before a noun that time nouns
// modify as a class (昨日の会議), while that noun stays where its own
// particle or a modifier asks for it (機能が, 新しい機能), and a verb
// the nouns of a person's class choose after に wins over its commoner
// homophone (友達に会いました, not 合いました), and a verb whose kana unit
// mostly ends another predicate is written in kanji as a clause of its own
// (期限が過ぎた) and stays an ending in kana after a predicate (食べすぎる),
// and a noun that takes する is read with it where a noun used as an adverb
// reads the same syllables (移行する, not 以降する; 仕事して, not 死後 +
// として), and a verb's past or volitional is not a noun with the copula
// (死んだ, not 真だ; 呼び出そう, not 予備だそう), nor is a one-row verb
// 来 + える (消える, 消えた), and a verb's conclusive form that ends the
// reading is not a bare noun of the same syllables (行く, not the numeral
// 幾), and a verb's continuative and に of purpose before 行く or 来る is
// not a bare noun (見に行く, not ミニ行く; ミニ alone stays), and a bare
// noun that ends the reading is not a verb's form that no sentence ends
// with (これが妻, not 積ま; 積む stays), and an adjective's form gives way
// to a verb's form of the same stretch and ending that the same ancillary
// words follow and that is as likely (扱った, not the rarer 厚かった;
// 高かった stays; いい and いいな, bare or with another な than 言いな's,
// stay), and a reading that is a prefix's syllables alone is the word of
// those syllables (地区, not 築; 役, not 約), while the prefix keeps its
// place before a word (約三年), and a noun that doubles as an adverb gives
// way at the reading's end after another clause to a plain noun of its
// syllables that is as likely (これは一つ, not ひとつ). The small dictionary
// holds the rarer words too.
TEST_F(TypingPiecesSystemTest, TheCommonestWordsComeOutAsPeopleWriteThem) {
  const struct {
    const char* line;
    const char* text;
  } cases[] = {
      {"しました", "しました"},
      {"しましたか", "しましたか"},
      {"いきました", "行きました"},
      {"いきます", "行きます"},
      {"たべにいきましょう", "食べに行きましょう"},
      {"でんしゃがおくれている", "電車が遅れている"},
      {"おくれる", "遅れる"},
      {"がおおい", "が多い"},
      {"がおおいです", "が多いです"},
      {"なかになければ", "中になければ"},
      {"わたしはきのうともだちと", "私は昨日友達と"},
      {"きのうのかいぎは", "昨日の会議は"},
      {"きのうがあたらしい", "機能が新しい"},
      {"あたらしいきのう", "新しい機能"},
      {"ともだちにあいました", "友達に会いました"},
      {"にいく", "に行く"},
      {"きげんがすぎた", "期限が過ぎた"},
      {"たべすぎる", "食べすぎる"},
      {"いこうする", "移行する"},
      {"しごとして", "仕事して"},
      {"しごとしました", "仕事しました"},
      {"しんだ", "死んだ"},
      {"よびだそう", "呼び出そう"},
      {"きえる", "消える"},
      {"きえた", "消えた"},
      {"きます", "来ます"},
      {"いく", "行く"},
      {"みにいく", "見に行く"},
      {"みにきました", "見に来ました"},
      {"みに", "ミニ"},
      {"これがつま", "これが妻"},
      {"これがつむ", "これが積む"},
      {"あつかった", "扱った"},
      {"あつかったら", "扱ったら"},
      {"たかかった", "高かった"},
      {"いい", "いい"},
      {"いいな", "いいな"},
      {"きょうみないです", "興味ないです"},
      {"よさんないで", "予算内で"},
      {"ちく", "地区"},
      {"やく", "役"},
      {"ぞく", "族"},
      {"やくさんねん", "約三年"},
      {"これはひとつ", "これは一つ"},
      {"もうひとつ", "もう一つ"},
  };
  for (const auto& c : cases) {
    std::string text = Clauses(c.line);
    text.erase(std::remove(text.begin(), text.end(), '|'), text.end());
    EXPECT_EQ(c.text, text) << c.line;
  }
}

// A full stop or comma typed at the reading's end ends it as the end of the
// kana does, and so do the marks that close a sentence or a quotation: the
// rules that weigh a word read to the end (行く, not the numeral 幾; これが
// 妻, not the irrealis 積ま) still hold with them.
TEST_F(TypingPiecesSystemTest, PunctuationAtTheReadingsEndEndsItAsTheKanaDo) {
  const struct {
    const char* line;
    const char* text;
  } cases[] = {
      {"いく。", "行く。"},
      {"いく、", "行く、"},
      {"これがつま。", "これが妻。"},
      {"いく？", "行く？"},
      {"「いく」", "「行く」"},
  };
  for (const auto& c : cases) {
    std::string text = Clauses(c.line);
    text.erase(std::remove(text.begin(), text.end(), '|'), text.end());
    EXPECT_EQ(c.text, text) << c.line;
  }
}

// A verb's euphonic form (書い, 空い, 死ん, 行っ) only stands before its
// ending (た, て, たり): with nothing after it, it ends no clause, before
// more reading or at the reading's end (かいもの is no 書い|もの, かい no 書い;
// the small dictionary has 買 too), though the list of a clause that ends
// the reading still offers it; the forms with their endings stay whole,
// and so does a continuative that ends a clause (書き|...). Nor does an
// irrealis (書か) or a volitional's stub (書こ) end a clause before more
// reading without its auxiliary.
TEST_F(TypingPiecesSystemTest, AFormThatAsksForItsEndingEndsNoClauseWithoutIt) {
  const struct {
    const char* line;
    const char* has;     // a stretch of the answer, "|" between clauses
    const char* hasNot;  // never a clause of the answer
  } cases[] = {
      {"かいもの", "", "書い"},
      {"しんじゅくでかいもの", "", "書い"},
      {"つきあいかた", "", "空い"},
      {"かい", "", "書い"},
      {"しんじゅくでかい", "", "書い"},
      {"てがみをかいた", "書いた", ""},
      {"いぬがしんで", "死んで", ""},
      {"かれがいった", "言った", ""},
      {"がっこうへいって", "行って", ""},
      {"たかかった", "高かった", ""},
      {"かいたりよんだり", "書いたり|読んだり", ""},
      {"かきかた", "書き|", ""},
      {"かかさっき", "", "書か"},
      {"かこさっき", "", "書こ"},
      {"てがみをかかない", "書かない", ""},
      {"てがみをかこう", "書こう", ""},
  };
  for (const auto& c : cases) {
    const std::string text = Clauses(c.line);
    EXPECT_NE(std::string::npos, text.find(c.has)) << c.line << " gave " << text;
    if (*c.hasNot != '\0') {
      EXPECT_EQ(std::string::npos, ("|" + text + "|").find(std::string("|") + c.hasNot + "|"))
          << c.line << " gave " << text;
    }
  }
  quibhost::Conversion conversion;
  std::string error;
  std::vector<std::string> notes;
  ASSERT_TRUE(session_->ConvertLine("かい", 10, &conversion, &error, &notes)) << error;
  ASSERT_EQ(1u, conversion.clauses.size());
  std::vector<std::string> offered;
  for (const auto& candidate : conversion.clauses[0].candidates)
    offered.push_back(quibhost::Utf16ToUtf8(candidate));
  EXPECT_NE(offered.end(), std::find(offered.begin(), offered.end(), "書い"));
}

// いっ after a verb's continuative and the に of purpose is 行く's form,
// though the dictionary lists 言う's stem first: a voiced continuative
// (遊び, 泳ぎ) is two bytes of reading with its mark and asks for 行く as
// much as 食べ or 読み does.
TEST_F(TypingPiecesSystemTest, AContinuativeAndTheNiOfPurposeAskForIku) {
  const struct {
    const char* line;
    const char* has;  // a stretch of the answer, "|" between clauses
  } cases[] = {
      {"あそびにいった", "行った"},
      {"およぎにいって", "行って"},
      {"がっこうにあそびにいった", "行った"},
      {"がっこうへいって", "行って"},
      {"かれがいった", "言った"},
  };
  for (const auto& c : cases) {
    const std::string text = Clauses(c.line);
    EXPECT_NE(std::string::npos, text.find(c.has)) << c.line << " gave " << text;
  }
}

// A predicate stem rule of the small dictionary's (はか is 図 after a
// clause that is a word and を alone): the stem changes, its ending stays,
// and a clause whose ancillary reading only ends with を (までを) or no
// clause before leaves the usage order's 測.
TEST_F(TypingPiecesSystemTest, AStemRuleWantsTheParticleAlone) {
  const struct {
    const char* line;
    const char* has;  // a stretch of the answer
  } cases[] = {
      {"がっこうをはかる", "を|図る"},
      {"がっこうをはかった", "を|図った"},
      {"がっこうまでをはかる", "測る"},
      {"はかる", "測る"},
  };
  for (const auto& c : cases) {
    const std::string text = Clauses(c.line);
    EXPECT_NE(std::string::npos, text.find(c.has)) << c.line << " gave " << text;
  }
}

// A reading typed piece by piece starts with a particle: a word that reads
// across it gives way where it is clearly rarer than the particle and a
// common word after it (がばあい has ガバ in the small dictionary, はみつかる
// はみ), but a common word still reads across it (日本 of にほん). A word no
// usage data knows gives way where it reads a particle of one mora and two
// more (画才 against が|最大) or a verb's stem reads the particle and its
// ending one mora more (賀し and 賀せ of 賀す against が and the next word's
// start), and stays where it is a longer compound that only begins with the
// particle's kana (苦虫).
TEST_F(TypingPiecesSystemTest, ARareWordDoesNotReadAcrossALeadingParticle) {
  const struct {
    const char* line;
    const char* clause;  // the line's first clause
  } cases[] = {
      {"がばあい", "が"},
      {"はみつかる", "は"},
      {"にほんにいく", "日本に"},
      {"がさいだい", "が"},
      {"がしえん", "が"},
      {"がせんもん", "が"},
      {"にがむし", "苦虫"},
  };
  for (const auto& c : cases) {
    const std::string text = Clauses(c.line);
    EXPECT_EQ(c.clause, text.substr(0, text.find('|'))) << c.line << " gave " << text;
  }
}

// At a fresh start a word that reads across the leading particle also gives
// way where it is more than a decade rarer than the commonest noun, verb
// or adjective that begins right after the particle and reads past the
// word (瓦解 of がかいしして against が|開始して), but not to an adnominal or an
// adverb of the particle's kana, which begin many words (過疎 stays before
// その, 途端 before 単に).
TEST_F(TypingPiecesSystemTest, ARareWordGivesWayToAMuchCommonerWordAfterTheParticle) {
  const struct {
    const char* line;
    const char* clause;  // the line's first clause
  } cases[] = {
      {"がかいしして", "が"},
      {"がかいししました", "が"},
      {"かそのむら", "過疎の"},
      {"とたんにきえた", "途端に"},
  };
  for (const auto& c : cases) {
    const std::string text = Clauses(c.line);
    EXPECT_EQ(c.clause, text.substr(0, text.find('|'))) << c.line << " gave " << text;
  }
}

// Where two cuts reach as far, the likelier words decide beyond the lead in
// dependency value that a compound's part or a suffix gives a path (が|大臣,
// not 画題|人), and a slot that holds the cheapest path a second time does
// not stand in its way (は|デフォルト, not 派手|フォルト). A bare noun before a
// suffix goes without a particle less often than before a compound's part
// but far more often than before a word of its own (会社|帰り, not 会社が|襟).
TEST_F(TypingPiecesSystemTest, ThePathsPricesDecideBetweenCutsThatReachAsFar) {
  const struct {
    const char* line;
    const char* clauses;
  } cases[] = {
      {"がだいじんを", "が|大臣を"},
      {"はでふぉると", "は|デフォルト"},
      {"かいしゃがえりだった", "会社|帰りだった"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.clauses, Clauses(c.line)) << c.line;
}

// The shorter pick that rivals a clause never stops right after the し of
// a te-form: cut back there, the verb (関し + て) or the particles (と +
// し + て) would leave the て to a word of its own (手間で), and a noun
// that ends with the same し (監視) must not take its place. まで goes on
// the te-form's clause.
TEST_F(TypingPiecesSystemTest, AShorterPickKeepsATeFormWhole) {
  const struct {
    const char* line;
    const char* first;  // the first clause
  } cases[] = {
      {"かんしてまで", "関してまで"},
      {"ぜんたいとしてまで", "全体としてまで"},
  };
  for (const auto& c : cases) {
    const std::string text = Clauses(c.line);
    EXPECT_EQ(c.first, text.substr(0, text.find('|'))) << c.line << " gave " << text;
  }
}

// A reading that opens with a particle, where a word reading across the
// particle won the first pick: the path that keeps the particle apart goes
// ahead wherever its prices are the lower (が|訴訟, not 画素|賞: the word
// won the pick with a margin, so the prices ask for none again), a
// co-occurrence relation between two words read across the particle does
// not take the cut back (が|会議, not 画会|議; が|黄色, not ガキ|いろ), nor
// does the boundary shift's cost stage, which weighs each word's cost
// alone (が|造船, not 画像|線).
TEST_F(TypingPiecesSystemTest, AnOpeningParticleStaysApartWhereItsPathIsCheaper) {
  const struct {
    const char* line;
    const char* clauses;
  } cases[] = {
      {"がそしょう", "が|訴訟"},
      {"がかいぎ", "が|会議"},
      {"がきいろ", "が|黄色"},
      {"がぞうせん", "が|造船"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.clauses, Clauses(c.line)) << c.line;
}

// Where a word read across a reading's opening particle won the first pick
// (ガセ of がせいさく) and the shorter cut reads the particle as a word in
// kana, that clause stands for the particle: no co-occurrence relation
// gives it a noun of the particle's sound (画, which goes with 制作).
TEST_F(TypingPiecesSystemTest, ARelationGivesAnOpeningParticleNoNoun) {
  for (const char* line : {"がせいさくしました", "がせいさく"}) {
    const std::string text = Clauses(line);
    EXPECT_EQ("が", text.substr(0, text.find('|'))) << line << " gave " << text;
  }
}

// Right after a symbol or a Latin word typed in the reading, no word takes
// the particles that follow: they stay in kana and begin the next clause
// (before, を after 」 or abc became the katakana word ヲ).
TEST_F(TypingPiecesSystemTest, AParticleAfterASymbolOrALatinWordKeepsItInKana) {
  std::string error;
  ASSERT_TRUE(session_->HalfWidthLettersAndDigits(&error)) << error;
  const struct {
    const char* line;
    const char* join;  // the end of a clause and the start of the next
  } cases[] = {
      {"「ほん」をよむ", "」|を"}, {"abcをかう", "abc|を"},   {"（ほん）がある", "）|が"},
      {"xyzにすむ", "xyz|に"},   {"「き」もある", "」|も"}, {"abcからでる", "abc|から"},
      // A word that wins over the particle (話す) may not leave a shorter
      // clause that turns the particle into a one-kana word (葉, 二).
      {"abc はある", " |は|"},   {"abc にいく", " |に|"},   {"abc はいい", " |は|"},
      // Nor does a rare word that reads across the particle (賀し of
      // がしていされる against が + 指定).
      {"abc がしていされる", " |が|"},
      // Nor one that cuts the stem of the word after the particle and is no
      // decade likelier than the particle (ハム of はむいみ against 無意味);
      // where it cuts no word, it stands.
      {"abcはむいみ", "abc|は|無意味"}, {"「き」はむいみ", "」|は|無意味"}, {"abcはむ", "abc|ハム"},
      // A number before the space takes a counter as readily as a
      // particle: the counter stands.
      {"7 にちいじょう", " |日|以上"},
  };
  for (const auto& c : cases) {
    const std::string text = Clauses(c.line);
    EXPECT_NE(std::string::npos, text.find(c.join)) << c.line << " gave " << text;
  }
}

// A number typed with spaces before its counter keeps the counter as it
// does without them (3 つの is three of something, not 3 角の); a particle
// there stays in kana, and a word that reads farther than any counter
// stands (人間, not 人 + げん). The spaces stay as typed.
TEST_F(TypingPiecesSystemTest, ANumberBeforeSpacesTakesItsCounter) {
  std::string error;
  ASSERT_TRUE(session_->HalfWidthLettersAndDigits(&error)) << error;
  const struct {
    const char* line;
    const char* clauses;
  } cases[] = {
      // number, spaces, counter
      {"5 にん", "5| |人"},
      {"5  にん", "5| | |人"},
      {"3 つの", "3| |つの"},
      {"3 ひき", "3| |匹"},
      // number, space, particle
      {"3 を", "3| |を"},
      // number, space, a word that is no counter
      {"5 にんげん", "5| |人間"},
      // a space after no number: no counter
      {"abc ひき", "abc| |引き"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.clauses, Clauses(c.line)) << c.line;
}

TEST_F(TypingPiecesSystemTest, TheReadingErrorJumpReachesItsPlacesOverAReadingTypedAsOneRun) {
  QUIBCEPACKET packet;
  for (char c : std::string("yamakuuu")) ASSERT_TRUE(session_->Key(KeyPress{static_cast<WORD>(c), 0}, &packet));
  // ｸｳｳ: the doubled vowel at 4 first, then the start, then the end.
  const KeyPress jump{0x032F, 0};
  for (int expected : {4, 0, 5, 4}) {
    ASSERT_TRUE(session_->Key(jump, &packet));
    ASSERT_TRUE(packet.wDisplayValid);
    EXPECT_EQ(u"やまくうう", std::u16string(reinterpret_cast<const char16_t*>(packet.pCompText), packet.wCompLen));
    EXPECT_EQ(expected, packet.wCursorPos);
  }
}

}  // namespace
