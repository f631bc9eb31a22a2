// The dictionary built from a small fixture of every source, each written
// by the test in its package's format: a lexicon, a language model, corpus
// tables, a juman-dic file and a Canna dump. It shows the order of a
// reading's words, their cost bytes, the words added and where a name
// goes; and each reader's refusal of a damaged source.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include <marisa.h>

#include "support/test_files.h"
#include "tools/kkc_model_files.h"
#include "tools/mkdic/canna_reader.h"
#include "tools/mkdic/charset.h"
#include "tools/mkdic/corpus_tables.h"
#include "tools/mkdic/front_end.h"
#include "tools/mkdic/kkc_model.h"
#include "tools/mkdic/reading_code.h"
#include "tools/mkdic/usage.h"
#include "tools/mkdic/utf8.h"
#include "quib_test_paths.h"

namespace mkdic {
namespace {

// Left ids 0-3, all alike from a sentence start.
const char kMatrix[] = "4 4\n0 0 0\n0 1 0\n0 2 0\n0 3 0\n";

const char kLexicon[] =
    "麻疹,1,1,5000,名詞,一般,*,*,*,*,麻疹,マシン,マシン\n"
    "加味,2,2,4000,名詞,サ変接続,*,*,*,*,加味,カミ,カミ\n"
    "紙,1,1,5200,名詞,一般,*,*,*,*,紙,カミ,カミ\n"
    "神,1,1,5300,名詞,一般,*,*,*,*,神,カミ,カミ\n"
    "上,1,1,5600,名詞,一般,*,*,*,*,上,カミ,カミ\n"
    "私,1,1,3000,名詞,代名詞,一般,*,*,*,私,ワタシ,ワタシ\n"
    "渡志,3,3,8000,名詞,固有名詞,人名,名,*,*,渡志,ワタシ,ワタシ\n"
    "中野,3,3,7000,名詞,固有名詞,人名,姓,*,*,中野,ナカノ,ナカノ\n"
    "中野,3,3,7100,名詞,固有名詞,地域,一般,*,*,中野,ナカノ,ナカノ\n"
    "仲野,3,3,7200,名詞,固有名詞,人名,姓,*,*,仲野,ナカノ,ナカノ\n"
    "中ノ,3,3,7300,名詞,固有名詞,地域,一般,*,*,中ノ,ナカノ,ナカノ\n"
    "中之,3,3,7400,名詞,固有名詞,組織,*,*,*,中之,ナカノ,ナカノ\n"
    "奈加野,3,3,7500,名詞,固有名詞,人名,姓,*,*,奈加野,ナカノ,ナカノ\n"
    "奈加野,3,3,7500,名詞,固有名詞,組織,*,*,*,奈加野,ナカノ,ナカノ\n"
    "設定,2,2,3000,名詞,サ変接続,*,*,*,*,設定,セッテイ,セッテイ\n"
    "彼,1,1,4000,名詞,代名詞,一般,*,*,*,彼,カレ,カレ\n"
    "枯葉,1,1,3500,名詞,一般,*,*,*,*,枯葉,カレハ,カレハ\n"
    "中,1,1,4000,名詞,一般,*,*,*,*,中,ナカ,ナカ\n"
    "上,1,1,4000,名詞,一般,*,*,*,*,上,ウエ,ウエ\n"
    "上野,3,3,7000,名詞,固有名詞,地域,一般,*,*,上野,ウエノ,ウエノ\n"
    "川,1,1,6000,名詞,接尾,一般,*,*,*,川,カワ,カワ\n"
    "川,1,1,5000,名詞,一般,*,*,*,*,川,カワ,カワ\n"
    "皮,1,1,4000,名詞,一般,*,*,*,*,皮,カワ,カワ\n"
    "駅,1,1,6000,名詞,接尾,一般,*,*,*,駅,エキ,エキ\n"
    "駅,1,1,5000,名詞,一般,*,*,*,*,駅,エキ,エキ\n"
    "ミル,1,1,4000,名詞,一般,*,*,*,*,ミル,ミル,ミル\n"
    "見る,1,1,4000,動詞,自立,*,*,一段,基本形,見る,ミル,ミル\n"
    "見留,3,3,7000,名詞,固有名詞,人名,姓,*,*,見留,ミル,ミル\n"
    "ミルン,1,1,4000,名詞,一般,*,*,*,*,ミルン,ミルン,ミルン\n"
    "一極,1,1,5000,名詞,一般,*,*,*,*,一極,イッキョク,イッキョク\n"
    "一曲,1,1,5100,名詞,一般,*,*,*,*,一曲,イッキョク,イッキョク\n"
    "一局,1,1,5200,名詞,一般,*,*,*,*,一局,イッキョク,イッキョク\n"
    "花や,1,1,5000,名詞,一般,*,*,*,*,花や,ハナヤ,ハナヤ\n"
    "花屋,1,1,5100,名詞,一般,*,*,*,*,花屋,ハナヤ,ハナヤ\n"
    "御返事,1,1,5000,名詞,サ変接続,*,*,*,*,御返事,オヘンジ,オヘンジ\n"
    "お返事,1,1,5100,名詞,サ変接続,*,*,*,*,お返事,オヘンジ,オヘンジ\n"
    // One notation in several classes: kanji, hiragana, and a name beside
    // a common noun.
    "自由,1,1,4000,名詞,形容動詞語幹,*,*,*,*,自由,ジユウ,ジユウ\n"
    "自由,1,1,4200,名詞,副詞可能,*,*,*,*,自由,ジユウ,ジユウ\n"
    "事由,1,1,4300,名詞,一般,*,*,*,*,事由,ジユウ,ジユウ\n"
    "自由,1,1,4500,名詞,接尾,一般,*,*,*,自由,ジユウ,ジユウ\n"
    "ただ,1,1,4000,名詞,副詞可能,*,*,*,*,ただ,タダ,タダ\n"
    "ただ,1,1,4100,名詞,形容動詞語幹,*,*,*,*,ただ,タダ,タダ\n"
    "朝日,1,1,4000,名詞,一般,*,*,*,*,朝日,アサヒ,アサヒ\n"
    "朝日,3,3,7000,名詞,固有名詞,人名,姓,*,*,朝日,アサヒ,アサヒ\n"
    // Katakana spellings of readings the model mostly writes in hiragana
    // (その, あり), and one it mostly writes in katakana (ダメ).
    "ソノ,3,3,7000,名詞,固有名詞,一般,*,*,*,ソノ,ソノ,ソノ\n"
    "アリ,1,1,5000,名詞,一般,*,*,*,*,アリ,アリ,アリ\n"
    "ダメ,1,1,5000,名詞,形容動詞語幹,*,*,*,*,ダメ,ダメ,ダメ\n"
    // Katakana and kanji spellings of a native noun: within one cost step
    // of each other (イモ, 芋) and a step apart (クセ, 癖).
    "イモ,1,1,4000,名詞,一般,*,*,*,*,イモ,イモ,イモ\n"
    "芋,1,1,5000,名詞,一般,*,*,*,*,芋,イモ,イモ\n"
    "クセ,1,1,4000,名詞,一般,*,*,*,*,クセ,クセ,クセ\n"
    "癖,1,1,5000,名詞,一般,*,*,*,*,癖,クセ,クセ\n"
    // Nouns whose notation is also a verb's stem (歌 of 歌う, 飽き of 飽きる),
    // beside a hiragana spelling of the first.
    "歌う,1,1,4000,動詞,自立,*,*,五段・ワ行促音便,基本形,歌う,ウタウ,ウタウ\n"
    "歌,1,1,5000,名詞,一般,*,*,*,*,歌,ウタ,ウタ\n"
    "うた,1,1,5000,名詞,一般,*,*,*,*,うた,ウタ,ウタ\n"
    "飽きる,1,1,4000,動詞,自立,*,*,一段,基本形,飽きる,アキル,アキル\n"
    "飽き,1,1,5000,名詞,一般,*,*,*,*,飽き,アキ,アキ\n"
    // A verb in kana and in kanji, the kana being also a particle's (しか).
    "しかる,1,1,4000,動詞,自立,*,*,五段・ラ行,基本形,しかる,シカル,シカル\n"
    "叱る,1,1,4000,動詞,自立,*,*,五段・ラ行,基本形,叱る,シカル,シカル\n"
    "もらう,1,1,4000,動詞,自立,*,*,五段・ワ行促音便,基本形,もらう,モラウ,モラウ\n"
    // A verb of the row whose continuative ends in い (ござい + ます).
    "ござる,1,1,4000,動詞,自立,*,*,五段・ラ行特殊,基本形,ござる,ゴザル,ゴザル\n"
    // An adjective in kanji whose notation is also a noun's, and in kana.
    "安い,1,1,4000,形容詞,自立,*,*,形容詞・アウオ段,基本形,安い,ヤスイ,ヤスイ\n"
    "やすい,1,1,4000,形容詞,自立,*,*,形容詞・アウオ段,基本形,やすい,ヤスイ,ヤスイ\n"
    "安,1,1,5000,名詞,一般,*,*,*,*,安,ヤス,ヤス\n"
    // An adjective in kana whose unit mostly ends another predicate's
    // continuative (見にくい, 食べにくい) and in kanji, a one-row verb whose
    // stem in kanji is that continuative, and one whose stem in kana is
    // the particle で's kana.
    "にくい,1,1,4000,形容詞,自立,*,*,形容詞・アウオ段,基本形,にくい,ニクイ,ニクイ\n"
    "憎い,1,1,4000,形容詞,自立,*,*,形容詞・アウオ段,基本形,憎い,ニクイ,ニクイ\n"
    "食べる,1,1,4000,動詞,自立,*,*,一段,基本形,食べる,タベル,タベル\n"
    "でる,1,1,4000,動詞,自立,*,*,一段,基本形,でる,デル,デル\n"
    // A transitive and an intransitive verb of one stem, and a rarer verb
    // of the intransitive one's reading.
    "直す,1,1,4000,動詞,自立,*,*,五段・サ行,基本形,直す,ナオス,ナオス\n"
    "直る,1,1,4000,動詞,自立,*,*,五段・ラ行,基本形,直る,ナオル,ナオル\n"
    "治る,1,1,4000,動詞,自立,*,*,五段・ラ行,基本形,治る,ナオル,ナオル\n"
    // Verbs of one kanji + する of one reading, and a suffix of the rarer
    // one's kanji (連帯 + 帯) that takes the model's unit of it.
    "対する,1,1,5000,動詞,自立,*,*,サ変・−スル,基本形,対する,タイスル,タイスル\n"
    "帯する,1,1,5000,動詞,自立,*,*,サ変・−スル,基本形,帯する,タイスル,タイスル\n"
    "帯,1,1,5000,名詞,接尾,一般,*,*,*,帯,タイ,タイ\n"
    // Set phrases in kana: a conjunction and an adverb of one notation, an
    // interjection beside an adverb, and adverbs the model has no unit of.
    "さて,1,1,4000,接続詞,*,*,*,*,*,さて,サテ,サテ\n"
    "さて,1,1,4100,副詞,一般,*,*,*,*,さて,サテ,サテ\n"
    "いや,1,1,4000,感動詞,*,*,*,*,*,いや,イヤ,イヤ\n"
    "いや,1,1,4100,副詞,一般,*,*,*,*,いや,イヤ,イヤ\n"
    "どうも,1,1,4000,副詞,一般,*,*,*,*,どうも,ドウモ,ドウモ\n"
    "どうぞ,1,1,4000,副詞,一般,*,*,*,*,どうぞ,ドウゾ,ドウゾ\n"
    "はよう,1,1,4000,副詞,一般,*,*,*,*,はよう,ハヨウ,ハヨウ\n"
    // A suffix the lexicon has in kanji and in kana.
    "達,1,1,5000,名詞,接尾,一般,*,*,*,達,タチ,タチ\n"
    "たち,1,1,5000,名詞,接尾,一般,*,*,*,たち,タチ,タチ\n"
    // A noun written with a verb's ending, and one without.
    "割り当て,1,1,5000,名詞,サ変接続,*,*,*,*,割り当て,ワリアテ,ワリアテ\n"
    "巻,1,1,5000,名詞,一般,*,*,*,*,巻,マキ,マキ\n"
    // Interjections stretched with a long vowel, in katakana and hiragana.
    "ウーン,1,1,3000,感動詞,*,*,*,*,*,ウーン,ウーン,ウーン\n"
    "うーん,1,1,6000,感動詞,*,*,*,*,*,うーん,ウーン,ウーン\n"
    "ヘー,1,1,3000,感動詞,*,*,*,*,*,ヘー,ヘー,ヘー\n"
    "へー,1,1,6000,感動詞,*,*,*,*,*,へー,ヘー,ヘー\n";

// The model's units and their log10 probabilities.
struct Unit {
  const char* key;
  double log10Prob;
};
const Unit kUnits[] = {
    {"ましん/マシン", -3.0},       {"ましん/麻疹", -5.5},   {"かみ/神", -3.5},
    {"かみ/紙", -4.5},             {"なかの/中野", -4.5},   {"わたし/私", -3.0},
    {"さぷりめんと/サプリメント", -5.0}, {"わたし/わたし", -4.0}, {"</s>", -2.0},
    {"かれ/彼", -3.0},             {"かれは/枯葉", -5.5},   {"なか/中", -2.5},
    {"かわ/川", -3.0},             {"かわ/皮", -3.8},
    {"えき/駅", -3.0},             {"しん/新", -3.0},       {"お/小", -3.0},
    {"み/見", -2.5},               {"みる/ミル", -5.0},     {"みる/見留", -5.0},
    {"みるん/ミルン", -5.0},
    {"うえ/上", -3.0},             {"うえの/上野", -3.5},
    {"いっきょく/一極", -5.5},     {"いっ/一", -3.0},       {"きょく/曲", -4.0},
    {"きょく/局", -4.0},
    {"はな/花", -3.0},             {"や/や", -1.5},
    {"お/お", -2.0},               {"へんじ/返事", -4.0},
    {"じゆう/自由", -3.5},         {"じゆう/事由", -5.0},   {"ただ/ただ", -2.5},
    {"あさひ/朝日", -4.0},
    {"その/その", -3.3},           {"その/ソノ", -5.8},     {"その/薗", -5.8},
    {"あり/あり", -4.0},           {"あり/アリ", -4.6},     {"だめ/だめ", -4.9},
    {"だめ/ダメ", -4.5},           {"いも/イモ", -5.0},     {"いも/芋", -5.05},
    {"くせ/クセ", -5.0},           {"くせ/癖", -6.0},
    {"うた/歌", -3.5},             {"うた/うた", -4.5},     {"あき/飽き", -4.0},
    {"たい/対", -4.0},             {"たい/帯", -3.5},       {"し/し", -1.5},
    {"する/する", -1.5},             {"しか/しか", -2.5},     {"しか/叱", -5.0},
    {"っ/っ", -2.0},                 {"もら/もら", -3.0},     {"ござ/ござ", -3.0},
    {"やす/安", -4.0},             {"やす/やす", -4.6},     {"い/い", -1.5},
    {"なお/直", -4.0},             {"なお/治", -5.5},
    {"にく/にく", -4.0},           {"にく/憎", -4.2},       {"み/み", -2.0},
    {"たべ/食べ", -3.5},           {"で/で", -1.5},
    {"が/が", -1.2},               {"を/を", -1.3},         {"る/る", -1.5},
    {"さて/さて", -3.5},           {"いや/いや", -3.5},     {"どう/どう", -3.0},
    {"も/も", -2.0},               {"ぞ/ぞ", -2.5},         {"は/は", -1.5},
    {"よう/よう", -3.0},
    // Words in kanji the lexicon lacks: a word, one of the model's rarest
    // units, and a single kanji.
    {"ふゆうそう/富裕層", -5.0},   {"あいえ/会入会", -5.8}, {"ぼく/僕", -3.0},
    // As rare, and words skkdic's fixture lists (the third in a spelling
    // after one in kana).
    {"ぴりから/ピリ辛", -5.8},     {"ろない/炉内", -5.8},   {"りんしょう/林床", -5.8},
    // Units in kanji and kana: a noun, and pieces of phrases and stems.
    {"かいねこ/飼い猫", -5.0},     {"かつどん/カツ丼", -5.0}, {"しなお/し直", -5.0},
    {"しかたな/仕方な", -5.0},     {"えきー/駅ー", -5.0},
    // Words of the lexicon supplement: rarer than the model's kanji words.
    {"たいあたり/体当たり", -6.0}, {"まるい/まるい", -4.0}, {"がっぴ/月日", -6.0},
    {"ごま/駒", -4.0},             {"せんねん/せん年", -4.0}, {"そん/ソン", -4.0},
    {"かれは/かれ葉", -4.0},       {"かみしばい/紙しばい", -4.0},
    // Katakana units of native readings: one the hiragana units の + とき
    // outweigh, one whose hiragana units (の, り) come far less often, one
    // a word in kanji outweighs (中野) and one a word in kanji and a
    // particle do (彼 + は).
    {"のとき/ノトキ", -5.8},       {"の/の", -1.0},         {"とき/とき", -3.0},
    {"のりのり/ノリノリ", -4.0},   {"り/り", -3.5},
    {"なかの/ナカノ", -5.0},       {"かれは/カレハ", -5.0},
    {"へー/ヘー", -4.0},
};

// Pairs of units: log10 P(unit | previous).
struct Pair {
  const char* previous;
  const char* unit;
  double log10Prob;
};
const Pair kPairs[] = {
    {"いっ/一", "きょく/曲", -1.0},  // 一曲 is written as the two units
    {"はな/花", "や/や", -0.5},      // 花 + the particle や
    {"お/お", "へんじ/返事", -1.0},  // the honorific prefix before 返事
    // 歌 takes a particle a fifth of the time (the noun), 飽き never (the
    // verb's stem alone).
    {"うた/歌", "が/が", -1.0},
    {"うた/歌", "を/を", -1.0},
    {"あき/飽き", "る/る", -0.2},
    // 対 is mostly the stem of 対する; 帯 ends compounds, never before する.
    {"たい/対", "し/し", -0.5},
    {"たい/対", "する/する", -1.0},
    {"たい/帯", "の/の", -0.3},
    // The unit しか is mostly the particle: an ending of しかる seldom
    // follows it, and mostly follows 叱.
    {"しか/しか", "り/り", -3.0},
    {"しか/叱", "り/り", -0.3},
    {"しか/叱", "っ/っ", -0.5},
    {"もら/もら", "っ/っ", -0.3},  // the unit もら is the verb's
    {"ござ/ござ", "い/い", -0.3},  // and ござ, before the い of its row
    {"やす/安", "い/い", -0.3},    // half of 安 is the adjective's
    {"やす/やす", "い/い", -0.3},
    // The unit 直 is mostly 直す's (し), a tenth of the time 直る's (っ).
    {"なお/直", "し/し", -0.3},
    {"なお/直", "っ/っ", -1.0},
    // The unit にく follows the continuatives み and 食べ (見にくい, 食べにくい)
    // more than the particle が; 憎 follows the particles で and が.
    {"み/み", "にく/にく", -1.8},
    {"たべ/食べ", "にく/にく", -0.5},
    {"が/が", "にく/にく", -2.5},
    {"にく/にく", "い/い", -0.3},
    {"で/で", "にく/憎", -0.5},
    {"が/が", "にく/憎", -1.0},
    {"どう/どう", "も/も", -1.0},  // the adverb どうも, cut by the model
    {"は/は", "よう/よう", -1.0},  // a particle before a noun
    {"の/の", "とき/とき", -1.5},
    // The suffix 駅 ends 新駅 (10^-3 · 10^-0.5 of the uses), and 駅 stands
    // alone after の (10^-1 · 10^-2.3): 0.61 of its uses. 川 ends 小川 only.
    {"しん/新", "えき/駅", -0.5},
    {"の/の", "えき/駅", -2.3},
    {"お/小", "かわ/川", -0.5},
};

const char kCorpusWords[] =
    "# made by a test\n"
    "# tokens\t1000\n"
    "名詞\tかみ\t紙\t30\n"
    "名詞\tせってい\t設定\t50\n"
    "動詞,一段\tかみ\t紙\t99\n";  // a class the reading's word lacks
// Rows the dictionary's fixture adds: the corpus counts the verbs, so their
// stems take the model's units of 歌 and 飽き.
const char kCorpusStemWords[] =
    "動詞,五段・ワ行促音便\tうた\t歌\t3\n"
    "動詞,一段\tあき\t飽き\t3\n"
    "名詞\tやす\t安\t3\n"
    "動詞,五段・サ行\tなお\t直\t3\n";
const char kCorpusCompounds[] =
    "せっていふぁいる\t設定ファイル\t5\n"
    "えんざんし\t演算子\t2\n";     // seen too seldom

// The lexicon's classes by id, and the supplement's, numbered otherwise and
// with a class the lexicon lacks.
const char kLexiconIds[] =
    "0 BOS/EOS,*,*,*,*,*,BOS/EOS\n1 名詞,一般,*,*,*,*,*\n2 名詞,サ変接続,*,*,*,*,*\n"
    "3 名詞,固有名詞,人名,姓,*,*,*\n";
const char kSupplementIds[] =
    "0 BOS/EOS,*,*,*,*,*,BOS/EOS\n7 名詞,サ変接続,*,*,*,*,*\n8 名詞,一般,*,*,*,*,*\n"
    "9 名詞,新種,*,*,*,*,*\n";
// Its lines carry two fields of its own (spelling variants and structure).
const char kSupplement[] =
    "体当たり,7,7,3000,名詞,サ変接続,*,*,*,*,体当たり,タイアタリ,タイアタリ,体当り,\n"
    "月日,8,8,3000,名詞,一般,*,*,*,*,月日,ガッピ,ガッピ,,\n"
    "芝刈り,8,8,3000,名詞,一般,*,*,*,*,芝刈り,シバカリ,シバカリ,,\n"  // no usage known
    "紙,7,7,3000,名詞,サ変接続,*,*,*,*,紙,カミ,カミ,,\n"            // the lexicon's
    "まるい,8,8,3000,名詞,一般,*,*,*,*,まるい,マルイ,マルイ,,\n"    // hiragana
    "せん年,8,8,3000,名詞,一般,*,*,*,*,せん年,センネン,センネン,,\n"  // begins in kana
    "駒,8,8,3000,名詞,一般,*,*,*,*,駒,ゴマ,ゴマ,,\n"                  // one kanji
    "ソン,8,8,3000,名詞,一般,*,*,*,*,ソン,ソン,ソン,,\n"              // katakana
    "かれ葉,8,8,3000,名詞,一般,*,*,*,*,かれ葉,カレハ,カレハ,,\n"    // 枯葉 in kana
    "紙しばい,8,8,3000,名詞,一般,*,*,*,*,紙しばい,カミシバイ,カミシバイ,,\n"
    "\",\",8,8,3000,記号,読点,*,*,*,*,\",\",\",\",\",\",,\n"       // a quoted symbol
    "富裕層,9,9,3000,名詞,新種,*,*,*,*,富裕層,フユウソウ,フユウソウ,,\n";

const char kJuman[] =
    "(名詞 (普通名詞 ((読み ぱーみっしょん)(見出し語 パーミッション)(意味情報 \"カテゴリ:抽象物\"))))\n"
    "(名詞 (普通名詞 ((読み ぴん)(見出し語 ピン))))\n"           // too short
    "(名詞 (普通名詞 ((読み ましん)(見出し語 マシン))))\n"       // given by the model first
    "(名詞 (普通名詞 ((読み しょうねん)(見出し語 少年))))\n";    // not katakana

const char kCanna[] = "ぶらうざ #T35 ブラウザ 部等座\nぶらうざー #T35 ブラウザー\n";

std::string Code(const char16_t* kana) {
  std::string code;
  EXPECT_TRUE(KanaToReadingCode(kana, &code));
  return code;
}

void WriteModel(const std::string& dir) {
  marisa::Keyset keys;
  for (const Unit& u : kUnits) keys.push_back(u.key);
  marisa::Trie trie;
  trie.build(keys);
  trie.save((dir + "/data.1gram.index").c_str());
  std::string data(trie.num_keys() * 6, '\0');
  marisa::Agent agent;
  for (const Unit& u : kUnits) {
    agent.set_query(u.key);
    ASSERT_TRUE(trie.lookup(agent));
    uint16_t stored = static_cast<uint16_t>(std::lround(u.log10Prob * (-65535.0 / 8)));
    data[agent.key().id() * 6] = static_cast<char>(stored & 0xFF);
    data[agent.key().id() * 6 + 1] = static_cast<char>(stored >> 8);
  }
  quibtest::WriteText(dir + "/data.1gram", data);
  // The pair records, sorted by the unit's and the previous unit's number
  // as bytes (little-endian).
  std::vector<std::string> records;
  for (const Pair& p : kPairs) {
    uint32_t ids[2];
    for (int k = 0; k < 2; ++k) {
      agent.set_query(k == 0 ? p.unit : p.previous);
      ASSERT_TRUE(trie.lookup(agent));
      ids[k] = static_cast<uint32_t>(agent.key().id());
    }
    std::string r;
    for (uint32_t id : ids) {
      for (int i = 0; i < 4; ++i) r.push_back(static_cast<char>(id >> (8 * i)));
    }
    const uint16_t stored = static_cast<uint16_t>(std::lround(p.log10Prob * (-65535.0 / 8)));
    r += {static_cast<char>(stored & 0xFF), static_cast<char>(stored >> 8), '\0', '\0'};
    records.push_back(r);
  }
  std::sort(records.begin(), records.end(), [](const std::string& a, const std::string& b) {
    return std::memcmp(a.data(), b.data(), 8) < 0;
  });
  std::string pairs;
  for (const std::string& r : records) pairs += r;
  quibtest::WriteText(dir + "/data.2gram", pairs);
  quibtest::WriteText(dir + "/data.3gram", "");  // no trigrams
}

// The word of `notation` under `reading` in `model`, or null.
const DicWord* Word(const DicModel& model, const char16_t* reading, const char16_t* notation) {
  if (const DicRecord* r = model.Find(Code(reading))) {
    for (const DicWord& w : r->words) {
      if (w.notation == notation) return &w;
    }
  }
  return nullptr;
}

// A word of a model and whether a lowering pass is to take it down.
struct LoweredCase {
  const char16_t* reading;
  const char16_t* notation;
  bool lowered;
};

// A word of a hand-made model: its notation, part-of-speech code, the tag
// it came from and its usage.
DicWord ModelWord(const char16_t* notation, int8_t code, uint16_t tag, double usage) {
  DicWord w;
  w.notation = notation;
  w.pos.code = code;
  w.sources = {tag};
  w.usage = usage;
  return w;
}

// Adds a record of a kana reading and its words to a hand-made model.
auto RecordAdder(DicModel* model) {
  return [model](const char16_t* reading, std::vector<DicWord> words) {
    model->records.push_back({Code(reading), std::move(words)});
  };
}

// Puts a hand-made model's records in the order a built one keeps.
void SortByReading(DicModel* model) {
  std::sort(model->records.begin(), model->records.end(),
            [](const DicRecord& a, const DicRecord& b) { return a.reading < b.reading; });
}

template <size_t N>
void ExpectLowered(const DicModel& model, const LoweredCase (&cases)[N]) {
  for (const LoweredCase& c : cases) {
    const DicWord* w = Word(model, c.reading, c.notation);
    ASSERT_NE(nullptr, w) << Utf16ToUtf8(c.notation);
    EXPECT_EQ(c.lowered, w->pos.levelDown) << Utf16ToUtf8(c.notation);
  }
}

class FrequencyData : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* folder : {"/ipadic", "/naist", "/kkc", "/juman", "/juman/dic", "/canna"}) {
      ASSERT_EQ(0, mkdir((dir_.path() + folder).c_str(), 0700));
    }
    WriteSources();
    options_.ipadicDir = dir_.File("ipadic");
    options_.mapPath = MKDIC_DEFAULT_MAP;
    options_.kkcModelDir = dir_.File("kkc");
    options_.corpusWordsPath = dir_.File("words.tsv");
    options_.corpusCompoundsPath = dir_.File("compounds.tsv");
    options_.supplementDir = dir_.File("naist");
    options_.jumanDir = dir_.File("juman");
    options_.cannaDumpDir = dir_.File("canna");
  }

  void WriteSources() {
    std::string euc, error;
    ASSERT_TRUE(ConvertCharset("UTF-8", "EUC-JP", kLexicon, &euc, &error)) << error;
    quibtest::WriteText(dir_.File("ipadic/Noun.csv"), euc);
    quibtest::WriteText(dir_.File("ipadic/matrix.def"), kMatrix);
    for (const auto& [folder, ids] : {std::pair{"ipadic/", kLexiconIds}, {"naist/", kSupplementIds}}) {
      ASSERT_TRUE(ConvertCharset("UTF-8", "EUC-JP", ids, &euc, &error)) << error;
      for (const char* side : {"left-id.def", "right-id.def"}) {
        quibtest::WriteText(dir_.File(std::string(folder) + side), euc);
      }
    }
    ASSERT_TRUE(ConvertCharset("UTF-8", "EUC-JP", kSupplement, &euc, &error)) << error;
    quibtest::WriteText(dir_.File("naist/naist-jdic.csv"), euc);
    WriteModel(dir_.File("kkc"));
    quibtest::WriteText(dir_.File("words.tsv"), std::string(kCorpusWords) + kCorpusStemWords);
    quibtest::WriteText(dir_.File("compounds.tsv"), kCorpusCompounds);
    quibtest::WriteText(dir_.File("juman/dic/ContentW.dic"), kJuman);
    ASSERT_TRUE(ConvertCharset("UTF-8", "EUC-JP", kCanna, &euc, &error)) << error;
    quibtest::WriteText(dir_.File("canna/pub.txt"), euc);
  }

  void Build() {
    std::string error;
    ASSERT_TRUE(RunFrontEnd(options_, &built_, &report_, &error)) << error;
  }

  static std::vector<std::u16string> Notations(const DicModel& model, const char16_t* reading) {
    std::vector<std::u16string> out;
    if (const DicRecord* r = model.Find(Code(reading))) {
      for (const DicWord& w : r->words) out.push_back(w.notation);
    }
    return out;
  }

  quibtest::TempDir dir_;
  FrontEndOptions options_;
  Dictionaries built_;
  BuildReport report_;
};

using Words = std::vector<std::u16string>;

TEST_F(FrequencyData, OrdersAReadingsWordsByUsageAndGivesTheirCostBytes) {
  Build();
  // The model's マシン (a loanword it adds) goes before the lexicon's 麻疹.
  EXPECT_EQ((Words{u"マシン", u"麻疹"}), Notations(built_.main, u"ましん"));
  // ½·10^-3.5 for 神 against ½·10^-4.5 + ½·30/1000 for 紙: the corpus
  // count leads the usage, but both nouns share the top cost byte, where
  // general prose (the model) orders the nouns it knows; 加味 and 上, which
  // neither source knows, keep the lexicon's order behind them.
  EXPECT_EQ((Words{u"神", u"紙", u"加味", u"上"}), Notations(built_.main, u"かみ"));
  // The suffix 川 (小川) takes the model's unit of its notation; the noun
  // 川 gets a quarter of it, and with that its place before 皮 (without
  // it, behind 皮 as a word without usage).
  EXPECT_EQ((Words{u"川", u"川", u"皮"}), Notations(built_.main, u"かわ"));
  // The cost byte follows the usage: the commonest word (設定, ½·50/1000)
  // gets 1, rarer ones more, a word without usage 20.
  EXPECT_EQ(1, Word(built_.main, u"せってい", u"設定")->costByte);
  EXPECT_LE(Word(built_.main, u"かみ", u"紙")->costByte, Word(built_.main, u"かみ", u"神")->costByte);
  EXPECT_LT(Word(built_.main, u"かみ", u"神")->costByte,
            Word(built_.main, u"みる", u"ミル")->costByte);
  EXPECT_LT(Word(built_.main, u"みる", u"ミル")->costByte,
            Word(built_.main, u"ましん", u"麻疹")->costByte);
  EXPECT_EQ(20, Word(built_.main, u"かみ", u"加味")->costByte);
  EXPECT_EQ(20, Word(built_.main, u"ぱーみっしょん", u"パーミッション")->costByte);
  for (const DicRecord& r : built_.main.records) {
    for (const DicWord& w : r.words) {
      EXPECT_GE(w.costByte, 1);
      EXPECT_LE(w.costByte, 20);
    }
  }
}

TEST_F(FrequencyData, AWordTheModelCutIntoUnitsTakesTheChainsProbability) {
  Build();
  // 一曲 is no unit of the model, but 一 and 曲 are, and 曲 follows 一 a
  // tenth of the time: 10^-3 · 10^-1, above the unit 一極 (10^-5.5).
  EXPECT_EQ((Words{u"一曲", u"一極", u"一局"}), Notations(built_.main, u"いっきょく"));
  EXPECT_LT(Word(built_.main, u"いっきょく", u"一曲")->costByte,
            Word(built_.main, u"いっきょく", u"一極")->costByte);
  // 局 never follows 一 in the model: the pair backs off to 局's own
  // probability (10^-3 · 10^-4), a usage below the cost scale's floor but
  // still one, which puts 一局 before the words without usage.
  EXPECT_GT(Word(built_.main, u"いっきょく", u"一局")->usage, 0);
  EXPECT_EQ(20, Word(built_.main, u"いっきょく", u"一局")->costByte);
  // A chain through a particle is a phrase, no word: 花 + や gives 花や
  // nothing, and it stays behind in the lexicon's order, without usage.
  EXPECT_EQ(20, Word(built_.main, u"はなや", u"花や")->costByte);
  EXPECT_EQ(20, Word(built_.main, u"はなや", u"花屋")->costByte);
  // The honorific prefix in kana that starts a word is a part of it, not
  // a particle: お + 返事 gives お返事 10^-2 · 10^-1, ahead of the
  // lexicon's first 御返事, which no chain spells.
  EXPECT_EQ((Words{u"お返事", u"御返事"}), Notations(built_.main, u"おへんじ"));
  EXPECT_LT(Word(built_.main, u"おへんじ", u"お返事")->costByte, 20);
}

TEST_F(FrequencyData, EveryNounAndAdverbOfANotationInKanjiTakesItsProbability) {
  Build();
  const DicRecord* jiyuu = built_.main.Find(Code(u"じゆう"));
  ASSERT_NE(nullptr, jiyuu);
  // The model's unit 自由 is the な-noun and the adverbial noun alike:
  // both take it and rank before the rarer 事由, where only the first
  // would have, and the other fallen behind 事由 without usage. A suffix
  // of the notation is another word, which the unit does not count.
  ASSERT_EQ(4u, jiyuu->words.size());
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(u"自由", jiyuu->words[i].notation) << i;
    EXPECT_DOUBLE_EQ(jiyuu->words[0].usage, jiyuu->words[i].usage) << i;
    EXPECT_EQ(jiyuu->words[0].costByte, jiyuu->words[i].costByte) << i;
  }
  EXPECT_NE(jiyuu->words[0].pos.code, jiyuu->words[1].pos.code);
  EXPECT_EQ(u"事由", jiyuu->words[2].notation);
  EXPECT_LT(jiyuu->words[0].costByte, jiyuu->words[2].costByte);
  EXPECT_LT(jiyuu->words[2].costByte, 20);
  EXPECT_EQ(u"自由", jiyuu->words[3].notation);
  EXPECT_EQ(pos_code::kSuffix, jiyuu->words[3].pos.code);
  EXPECT_EQ(20, jiyuu->words[3].costByte);

  // A unit in hiragana is mostly a particle or an ending in the model's
  // text: one word of the notation takes it, the other none.
  const DicRecord* tada = built_.main.Find(Code(u"ただ"));
  ASSERT_NE(nullptr, tada);
  ASSERT_EQ(2u, tada->words.size());
  EXPECT_GT(tada->words[0].usage, 0);
  EXPECT_EQ(0, tada->words[1].usage);
  EXPECT_EQ(20, tada->words[1].costByte);

  // A name is no other use of the common noun: it stays unattested and
  // leaves for the name dictionary.
  EXPECT_EQ((Words{u"朝日"}), Notations(built_.main, u"あさひ"));
  EXPECT_EQ(pos_code::kNoun, Word(built_.main, u"あさひ", u"朝日")->pos.code);
  EXPECT_EQ((Words{u"朝日"}), Notations(built_.names, u"あさひ"));
}

TEST_F(FrequencyData, AnAdverbInKanaTakesItsSetPhrasesChainAndItsConjunctionsUnit) {
  Build();
  // The model's unit さて is the conjunction's and the adverb's alike: each
  // takes it. An interjection's unit is its own: the adverb いや gets none.
  const DicRecord* sate = built_.main.Find(Code(u"さて"));
  ASSERT_NE(nullptr, sate);
  ASSERT_EQ(2u, sate->words.size());
  EXPECT_GT(sate->words[1].usage, 0);
  EXPECT_DOUBLE_EQ(sate->words[0].usage, sate->words[1].usage);
  const DicRecord* iya = built_.main.Find(Code(u"いや"));
  ASSERT_NE(nullptr, iya);
  ASSERT_EQ(2u, iya->words.size());
  EXPECT_GT(iya->words[0].usage, 0);
  EXPECT_EQ(0, iya->words[1].usage);

  // どうも is no unit: the adverb takes the chain どう + も through the
  // particle (10^-3 · 10^-1), where a noun's chain may not pass through a
  // particle (花や above). どう + ぞ, a pair the model never saw, and は +
  // よう, which starts with a particle, spell no adverb.
  const double unit = UsageWeights().model * std::pow(10.0, -4.0);
  const DicWord* doumo = Word(built_.main, u"どうも", u"どうも");
  ASSERT_NE(nullptr, doumo);
  EXPECT_NEAR(unit, doumo->usage, 0.01 * unit);
  EXPECT_LT(doumo->costByte, 20);
  for (const char16_t* reading : {u"どうぞ", u"はよう"}) {
    const DicWord* w = Word(built_.main, reading, reading);
    ASSERT_NE(nullptr, w) << Utf16ToUtf8(reading);
    EXPECT_EQ(0, w->usage) << Utf16ToUtf8(reading);
  }
}

TEST_F(FrequencyData, ANounSharingAVerbsStemTakesTheShareParticlesFollow) {
  Build();
  // The verb's stem took the unit 歌; the noun of its notation takes the
  // part particles follow (10^-1 + 10^-1 of 10^-3.5, above うた's 10^-4.5)
  // and ranks before the hiragana noun, where without it, unattested, it
  // would fall behind.
  ASSERT_NE(nullptr, built_.main.Find(Code(u"うた")));
  ASSERT_NE(nullptr, built_.main.Find(Code(u"あき")));
  const DicWord* stem = nullptr;
  const DicWord* noun = nullptr;
  for (const DicWord& w : built_.main.Find(Code(u"うた"))->words) {
    if (w.notation == u"歌") (w.pos.code < 0 ? stem : noun) = &w;
  }
  ASSERT_NE(nullptr, stem);
  ASSERT_NE(nullptr, noun);
  const DicWord* kana = Word(built_.main, u"うた", u"うた");
  ASSERT_NE(nullptr, kana);
  const double unit = std::pow(10.0, -3.5);
  EXPECT_NEAR(UsageWeights().model * 0.2 * unit, noun->usage, 0.001 * unit);
  EXPECT_LT(noun->costByte, kana->costByte);
  // The model never puts a particle after the unit 飽き: the noun of the
  // notation gets none of it.
  for (const DicWord& w : built_.main.Find(Code(u"あき"))->words) {
    if (w.notation == u"飽き" && w.pos.code >= 0) EXPECT_EQ(0, w.usage);
  }
}

TEST_F(FrequencyData, ANounBesideASuffixTakesTheShareOfTheUnitWrittenAlone) {
  Build();
  // The suffix that took the unit keeps it whole; the common noun of its
  // notation takes the share of the unit's uses after a particle, an
  // ending or the sentence start, where no noun goes before it for the
  // suffix to end, and a quarter where that share is smaller.
  const struct {
    const char16_t* reading;
    const char16_t* notation;
    double share;
  } cases[] = {
      {u"えき", u"駅", 1 / (1 + std::pow(10.0, -0.2))},  // after の, not after 新
      {u"かわ", u"川", 0.25},                            // after 小 alone
  };
  for (const auto& c : cases) {
    const DicRecord* record = built_.main.Find(Code(c.reading));
    ASSERT_NE(nullptr, record) << Utf16ToUtf8(c.notation);
    const DicWord* suffix = nullptr;
    const DicWord* noun = nullptr;
    for (const DicWord& w : record->words) {
      if (w.notation == c.notation) (w.pos.code == pos_code::kSuffix ? suffix : noun) = &w;
    }
    ASSERT_NE(nullptr, suffix) << Utf16ToUtf8(c.notation);
    ASSERT_NE(nullptr, noun) << Utf16ToUtf8(c.notation);
    EXPECT_NEAR(1e-3, suffix->modelUsage, 1e-6) << Utf16ToUtf8(c.notation);
    EXPECT_NEAR(c.share * 1e-3, noun->modelUsage, 1e-6) << Utf16ToUtf8(c.notation);
  }
}

TEST_F(FrequencyData, AOneKanjiSuruVerbTakesTheShareItsEndingsFollow) {
  Build();
  ASSERT_NE(nullptr, built_.main.Find(Code(u"たい")));
  const DicWord* verb = nullptr;
  const DicWord* rareVerb = nullptr;
  const DicWord* suffix = nullptr;
  for (const DicWord& w : built_.main.Find(Code(u"たい"))->words) {
    if (w.notation == u"対" && w.pos.code < 0) verb = &w;
    if (w.notation == u"帯") (w.pos.code < 0 ? rareVerb : suffix) = &w;
  }
  ASSERT_NE(nullptr, verb);
  ASSERT_NE(nullptr, rareVerb);
  ASSERT_NE(nullptr, suffix);
  // し and する follow 対 (10^-0.5 + 10^-1 of 10^-4): the verb takes that
  // part of the unit, though no other word of its notation shares it.
  const double unit = 1e-4;
  EXPECT_NEAR(UsageWeights().model * (std::pow(10.0, -0.5) + 0.1) * unit, verb->usage,
              0.001 * unit);
  // The commoner unit 帯 is never followed by an ending of する: its verb
  // gets none of it, and the suffix that took the unit keeps it whole.
  EXPECT_EQ(0, rareVerb->usage);
  EXPECT_NEAR(UsageWeights().model * std::pow(10.0, -3.5), suffix->usage, 1e-3 * unit);
  EXPECT_LT(verb->costByte, rareVerb->costByte);
}

TEST_F(FrequencyData, AVerbStemInKanaTakesTheShareItsEndingsFollowWhereThatIsSmall) {
  Build();
  // The unit しか is the particle's far more than the verb's: the stem in
  // kana takes only the part an ending of its row follows (10^-3 of
  // 10^-2.5), and the verb in kanji goes first.
  const DicWord* kana = Word(built_.main, u"しか", u"しか");
  const DicWord* kanji = Word(built_.main, u"しか", u"叱");
  ASSERT_NE(nullptr, kana);
  ASSERT_NE(nullptr, kanji);
  const double unit = std::pow(10.0, -2.5);
  EXPECT_NEAR(UsageWeights().model * 1e-3 * unit, kana->usage, 1e-3 * 1e-3 * unit);
  EXPECT_LT(kanji->costByte, kana->costByte);
  EXPECT_EQ(u"叱", built_.main.Find(Code(u"しか"))->words.front().notation);
  // A unit its endings mostly follow is the verb's: the stem keeps it whole.
  const DicWord* morau = Word(built_.main, u"もら", u"もら");
  ASSERT_NE(nullptr, morau);
  EXPECT_NEAR(UsageWeights().model * 1e-3, morau->usage, 1e-6);
  // So is one the continuative い of its row follows (ござい + ます).
  const DicWord* gozaru = Word(built_.main, u"ござ", u"ござ");
  ASSERT_NE(nullptr, gozaru);
  EXPECT_NEAR(UsageWeights().model * 1e-3, gozaru->usage, 1e-6);
}

TEST_F(FrequencyData, APredicateStemWhoseUnitANounTookTakesTheShareItsEndingsFollow) {
  Build();
  // The corpus gives the unit 安 to the noun; the adjective of the notation
  // takes the part its endings follow (10^-0.3 of 10^-4), and goes before its
  // kana spelling (10^-4.6), where without it, unattested, it would fall
  // behind.
  const DicRecord* yasu = built_.main.Find(Code(u"やす"));
  ASSERT_NE(nullptr, yasu);
  const DicWord* adjective = nullptr;
  for (const DicWord& w : yasu->words) {
    if (w.notation == u"安" && w.pos.code < 0) adjective = &w;
  }
  ASSERT_NE(nullptr, adjective);
  const double unit = 1e-4;
  EXPECT_NEAR(UsageWeights().model * std::pow(10.0, -0.3) * unit, adjective->usage,
              0.001 * unit);
  const DicWord* kana = Word(built_.main, u"やす", u"やす");
  ASSERT_NE(nullptr, kana);
  EXPECT_LT(kana->usage, adjective->usage);
  EXPECT_LE(adjective->costByte, kana->costByte);
}

TEST_F(FrequencyData, AVerbOfAnotherRowSharingTheStemTakesThePartItsEndingsFollow) {
  Build();
  // 直す took the unit 直 (the corpus counts it); 直る, whose row's
  // endings follow the unit a tenth of the time, takes that part and goes
  // before 治る, whose own unit is rarer. Without it 直る had no usage.
  const DicRecord* record = built_.main.Find(Code(u"なお"));
  ASSERT_NE(nullptr, record);
  std::vector<std::u16string> order;
  for (const DicWord& w : record->words) order.push_back(w.notation);
  ASSERT_EQ((std::vector<std::u16string>{u"直", u"直", u"治"}), order);
  const double unit = 1e-4;
  EXPECT_NEAR(UsageWeights().model * 0.1 * unit, record->words[1].usage, 1e-3 * unit);
  EXPECT_NEAR(UsageWeights().model * std::pow(10.0, -5.5), record->words[2].usage, 1e-3 * unit);
  // The verb that took the unit keeps it whole.
  EXPECT_NEAR(UsageWeights().model * unit + UsageWeights().corpus * 3e-3, record->words[0].usage,
              1e-3 * unit);
}

TEST_F(FrequencyData, APredicateMostlyAfterAContinuativeTakesTheShareOfItsOtherUses) {
  Build();
  // The model finds the unit にく after み and after the one-row stem 食べ
  // (bound uses, which the grammar reads as an ending) more than after が:
  // the adjective in kana keeps only the part after が and goes behind 憎い.
  // 食べ tips it: after み alone the share would stay below half.
  const DicWord* kana = Word(built_.main, u"にく", u"にく");
  const DicWord* kanji = Word(built_.main, u"にく", u"憎");
  ASSERT_NE(nullptr, kana);
  ASSERT_NE(nullptr, kanji);
  const double afterMi = std::pow(10.0, -2.0 - 1.8);
  const double afterTabe = std::pow(10.0, -3.5 - 0.5);
  const double afterGa = std::pow(10.0, -1.2 - 2.5);
  const double bound = (afterMi + afterTabe) / (afterMi + afterTabe + afterGa);
  EXPECT_NEAR(UsageWeights().model * (1 - bound) * 1e-4, kana->usage, 1e-3 * 1e-4);
  EXPECT_EQ(u"憎", built_.main.Find(Code(u"にく"))->words.front().notation);
  // 憎 follows で most, but a stem in kana (で of でる) is no continuative
  // here: that kana is mostly the particle's. 憎 keeps its unit whole.
  EXPECT_NEAR(UsageWeights().model * std::pow(10.0, -4.2), kanji->usage, 1e-3 * 1e-4);
}

TEST(UsageCostByte, FollowsTheUsageProbabilityNotTheWordsRanks) {
  struct Case {
    double usage;
    int byte;
  } cases[] = {
      {0.5, 1},      {1.2e-4, 1},   {8e-5, 1},     {3e-5, 4},   {1.2e-5, 7},
      {3e-6, 11},    {1.6e-6, 13},  {1.05e-6, 14}, {3e-7, 18},  {2e-7, 19},
      {1.5e-7, 20},  {1e-12, 20},   {0, 20},       {-1, 20},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.byte, UsageCostByte(c.usage)) << c.usage;
  }
  // Each step is the same factor of usage, all the way down.
  for (double u = 1e-4; u > 1e-7; u /= 2) {
    EXPECT_LE(UsageCostByte(u), UsageCostByte(u / 2));
    EXPECT_LE(UsageCostByte(u / 2) - UsageCostByte(u), 3) << u;
  }
}

TEST(ApplyUsage, OrdersTheNounsOfTheTopByteByTheModel) {
  // Every word here is used once in ten thousand or more (cost byte 1).
  // The corpus counts the verbal noun 記 most and the model the noun 気:
  // the model's order holds among the nouns, while the adverb and the noun
  // adverb, whose model units other uses share, keep their places.
  DicModel model;
  model.tags = {"名詞,一般,*,*,*", "名詞,サ変接続,*,*,*", "副詞,一般,*,*,*",
                "名詞,副詞可能,*,*,*"};
  DicRecord record;
  record.reading = Code(u"き");
  record.words = {ModelWord(u"記", pos_code::kSahenNoun, 1, 0),
                  ModelWord(u"気", pos_code::kNoun, 0, 0),
                  ModelWord(u"木", pos_code::kNoun, 0, 0),
                  ModelWord(u"きき", pos_code::kAdverb, 2, 0),
                  ModelWord(u"期", pos_code::kNounAdverb, 3, 0)};
  model.records.push_back(record);
  UsageData usage;
  ASSERT_TRUE(usage.AddModelUnit("き", "記", -4.0));
  ASSERT_TRUE(usage.AddModelUnit("き", "気", -3.0));
  ASSERT_TRUE(usage.AddModelUnit("き", "木", -3.5));
  ASSERT_TRUE(usage.AddModelUnit("き", "きき", -3.2));
  ASSERT_TRUE(usage.AddModelUnit("き", "期", -2.9));
  CorpusCounts counts;
  counts.tokens = 1000;
  counts.words = {{"名詞", "き", "記", 100}, {"名詞", "き", "期", 10}, {"副詞", "き", "きき", 50}};
  usage.SetCorpus(counts);
  UsageReport report;
  ApplyUsage(usage, UsageWeights(), &model, &report);
  std::vector<std::u16string> order;
  for (const DicWord& w : model.records[0].words) {
    EXPECT_EQ(1, w.costByte) << Utf16ToUtf8(w.notation);
    order.push_back(w.notation);
  }
  // The mixed usage alone would give 記, きき, 期, 気, 木.
  EXPECT_EQ((std::vector<std::u16string>{u"気", u"きき", u"期", u"木", u"記"}), order);
}

TEST(ApplyUsage, PutsKatakanaOfTheRarestByteBehindReadableKanji) {
  // In the rarest byte, where the usage hardly tells words apart, a
  // katakana spelling of a native reading goes behind a spelling in kanji
  // that people read well (大枚), even one no usage data knows; not behind
  // one of rare kanji (鶺鴒, 玳瑁), nor where the usage puts the katakana
  // word in a byte of its own (ウサギ).
  DicModel model;
  model.tags = {"名詞,一般,*,*,*"};
  const auto familiar = [](DicWord w, int32_t familiarity) {
    w.familiarity = familiarity;
    return w;
  };
  const int8_t noun = pos_code::kNoun;
  model.records = {
      {Code(u"たいまい"),
       {ModelWord(u"タイマイ", noun, 0, 0), familiar(ModelWord(u"大枚", noun, 0, 0), 50),
        familiar(ModelWord(u"玳瑁", noun, 0, 0), 1)}},
      {Code(u"せきれい"),
       {ModelWord(u"セキレイ", noun, 0, 0), familiar(ModelWord(u"鶺鴒", noun, 0, 0), 2)}},
      {Code(u"うさぎ"),
       {ModelWord(u"ウサギ", noun, 0, 0), familiar(ModelWord(u"兎", noun, 0, 0), 50)}},
  };
  SortByReading(&model);
  UsageData usage;
  ASSERT_TRUE(usage.AddModelUnit("たいまい", "タイマイ", -7.0));
  ASSERT_TRUE(usage.AddModelUnit("せきれい", "セキレイ", -7.0));
  ASSERT_TRUE(usage.AddModelUnit("うさぎ", "ウサギ", -5.0));
  UsageReport report;
  ApplyUsage(usage, UsageWeights(), &model, &report);
  const auto order = [&](const char16_t* reading) {
    std::string s;
    for (const DicWord& w : model.Find(Code(reading))->words) {
      s += (s.empty() ? "" : " ") + Utf16ToUtf8(w.notation);
    }
    return s;
  };
  EXPECT_EQ(20, model.Find(Code(u"たいまい"))->words[1].costByte);
  EXPECT_EQ("大枚 タイマイ 玳瑁", order(u"たいまい"));
  EXPECT_EQ("セキレイ 鶺鴒", order(u"せきれい"));
  EXPECT_EQ("ウサギ 兎", order(u"うさぎ"));
}

TEST(ApplyUsage, OrdersTheNounsOfEachByteByTheModel) {
  // The corpus lifts 低減 a little ahead of 提言 within one cost byte, where
  // general prose (the model) writes 提言 more: the model's order holds
  // there. 定言, which the model writes more than 低減 too, stays behind
  // both: its usage is two bytes rarer, and an order across bytes would
  // disagree with the costs the analyser reads.
  DicModel model;
  model.tags = {"名詞,一般,*,*,*", "名詞,サ変接続,*,*,*"};
  DicRecord record;
  record.reading = Code(u"ていげん");
  record.words = {ModelWord(u"定言", pos_code::kNoun, 0, 0),
                  ModelWord(u"提言", pos_code::kSahenNoun, 1, 0),
                  ModelWord(u"低減", pos_code::kSahenNoun, 1, 0)};
  model.records.push_back(record);
  UsageData usage;
  ASSERT_TRUE(usage.AddModelUnit("ていげん", "低減", -5.3));
  ASSERT_TRUE(usage.AddModelUnit("ていげん", "提言", -4.9));
  ASSERT_TRUE(usage.AddModelUnit("ていげん", "定言", -5.1));
  CorpusCounts counts;
  counts.tokens = 1000000;
  counts.words = {{"名詞", "ていげん", "低減", 17}};
  usage.SetCorpus(counts);
  UsageReport report;
  ApplyUsage(usage, UsageWeights(), &model, &report);
  const std::vector<DicWord>& words = model.records[0].words;
  ASSERT_EQ(3u, words.size());
  // The mixed usage alone would give 低減, 提言, 定言.
  EXPECT_EQ(u"提言", words[0].notation);
  EXPECT_EQ(u"低減", words[1].notation);
  EXPECT_EQ(u"定言", words[2].notation);
  EXPECT_EQ(8, words[0].costByte);
  EXPECT_EQ(8, words[1].costByte);
  EXPECT_EQ(10, words[2].costByte);
}

TEST(ApplyUsage, PutsAStemOfOneKanaBehindItsRowsKanjiStemInANearTie) {
  // The model gives a notation of one hiragana no usage, so the corpus
  // alone counts the verb stem と, and it counts にとって's とっ too. Less
  // than two cost steps ahead of 取, which the model attests as well, it
  // goes behind it; it never goes behind a stem of another row (解 of 解く),
  // and a lead of more than two steps stands (な of ない before 無).
  const int8_t godan = -128;
  const int8_t adjective = -96;
  DicModel model;
  model.tags = {"動詞,自立,*,*,五段・ラ行", "動詞,自立,*,*,五段・カ行イ音便",
                "形容詞,自立,*,*,形容詞・アウオ段"};
  model.records = {
      {Code(u"と"),
       {ModelWord(u"と", godan, 0, 0), ModelWord(u"取", godan, 0, 0),
        ModelWord(u"解", godan, 1, 0)}},
      {Code(u"な"), {ModelWord(u"な", adjective, 2, 0), ModelWord(u"無", adjective, 2, 0)}},
  };
  SortByReading(&model);
  UsageData usage;
  ASSERT_TRUE(usage.AddModelUnit("と", "取", -4.3));
  ASSERT_TRUE(usage.AddModelUnit("と", "解", -3.0));
  ASSERT_TRUE(usage.AddModelUnit("な", "無", -4.0));
  CorpusCounts counts;
  counts.tokens = 100000;
  counts.words = {{"動詞,五段・ラ行", "と", "と", 217},
                  {"動詞,五段・ラ行", "と", "取", 135},
                  {"形容詞", "な", "な", 1100},
                  {"形容詞", "な", "無", 190}};
  usage.SetCorpus(counts);
  UsageReport report;
  ApplyUsage(usage, UsageWeights(), &model, &report);
  const auto order = [&](const char16_t* reading) {
    std::string s;
    for (const DicWord& w : model.Find(Code(reading))->words) {
      EXPECT_EQ(1, w.costByte) << Utf16ToUtf8(w.notation);
      s += (s.empty() ? "" : " ") + Utf16ToUtf8(w.notation);
    }
    return s;
  };
  // The usage alone would give と 解 取.
  EXPECT_EQ("解 取 と", order(u"と"));
  EXPECT_EQ("な 無", order(u"な"));
}

TEST_F(FrequencyData, LowersARareNounThatANounAndParticleRead) {
  Build();
  // The analyser would otherwise prefer the longer word and take the
  // particle into it; a name the data attests is no exception.
  const LoweredCase cases[] = {
      {u"かれは", u"枯葉", true},   // 彼 + は is used far more
      {u"かれ", u"彼", false},
      {u"なかの", u"中野", true},   // a surname and place, 中 + の a hundred times as common
      {u"なかの", u"中之", true},   // an organisation the data does not know
      {u"うえの", u"上野", false},  // a place used a third as often as 上 + の
  };
  ExpectLowered(built_.main, cases);
}

TEST_F(FrequencyData, LowersARareNounThatAPredicatesPlainFormReads) {
  Build();
  // みる: the one-row verb 見 (stored as its stem み) plus る is used far
  // more than the noun ミル, which would otherwise take the clause.
  ASSERT_NE(nullptr, Word(built_.main, u"み", u"見"));
  EXPECT_TRUE(Word(built_.main, u"みる", u"ミル")->pos.levelDown);
  // A surname the data attests as rarely: the same.
  EXPECT_TRUE(Word(built_.main, u"みる", u"見留")->pos.levelDown);
  // So is one that reads the plain form and the nominal ん (見るんです).
  EXPECT_TRUE(Word(built_.main, u"みるん", u"ミルン")->pos.levelDown);
  EXPECT_FALSE(Word(built_.main, u"かわ", u"皮")->pos.levelDown);
  EXPECT_EQ(3u, report_.usage.loweredPredicateSwallowers);
}

TEST_F(FrequencyData, LowersAKatakanaSpellingTheModelWritesInHiraganaMoreOften) {
  Build();
  const LoweredCase cases[] = {
      {u"その", u"ソノ", true},     // a name, under the determiner's hiragana
      {u"あり", u"アリ", true},     // a common noun, under a verb form's
      {u"だめ", u"ダメ", false},    // the model's commoner spelling
      {u"ましん", u"マシン", false},  // no hiragana unit of its reading
      {u"かみ", u"紙", false},       // no katakana
  };
  ExpectLowered(built_.main, cases);
  EXPECT_EQ(2u, report_.usage.loweredKatakanaTwins);
}

TEST_F(FrequencyData, AKatakanaSpellingGoesBehindTheUsualOneUnlessAStepCommoner) {
  Build();
  ASSERT_EQ(Word(built_.main, u"いも", u"イモ")->costByte,
            Word(built_.main, u"いも", u"芋")->costByte);
  EXPECT_EQ((Words{u"芋", u"イモ"}), Notations(built_.main, u"いも"));
  EXPECT_EQ((Words{u"クセ", u"癖"}), Notations(built_.main, u"くせ"));
  // With a long-vowel mark it goes behind its own letters in hiragana, but
  // not a step commoner (ヘー).
  EXPECT_EQ((Words{u"うーん", u"ウーン"}), Notations(built_.main, u"うーん"));
  EXPECT_EQ((Words{u"ヘー", u"へー"}), Notations(built_.main, u"へー"));
}

// A model of a few records: predicates stored as their stems and nouns
// that read their negative forms. The noun goes down where the form's
// predicates together are used ten times as often or more; the usage of a
// verb spread over its notations counts whole.
TEST(NegativeFormSwallowers, LowerANounOnlyWhereThePredicatesOutweighIt) {
  DicModel model;
  model.tags = {"動詞,自立,*,*,一段", "動詞,自立,*,*,五段・カ行イ音便", "動詞,自立,*,*,サ変・スル",
                "形容詞,自立,*,*,形容詞・アウオ段", "名詞,一般,*,*,*"};
  const auto word = ModelWord;
  const auto add = RecordAdder(&model);
  const int8_t verb = pos_code::kIchidanVerb, godan = -128, noun = pos_code::kNoun;
  // Three notations of one stem, each under a tenth of the noun's ten
  // times, together above it.
  add(u"お", {word(u"お", verb, 0, 4e-4), word(u"居", verb, 0, 4e-4), word(u"於", verb, 0, 3e-4)});
  add(u"おない", {word(u"尾内", noun, 4, 1e-4)});
  // A five-row verb puts か before ない; a noun of its stem and ない alone
  // is no form of it.
  add(u"ひ", {word(u"引", godan, 1, 1e-2)});
  add(u"ひかない", {word(u"比可内", noun, 4, 1e-5)});
  add(u"ひない", {word(u"日内", noun, 4, 1e-6)});
  // する keeps し as its stem; a name reads the form as well.
  add(u"し", {word(u"し", -118, 2, 1e-2)});
  DicWord name = word(u"詩名井", pos_code::kProperNoun, 4, 1e-6);
  add(u"しない", {word(u"詩内", noun, 4, 5e-5), name});
  // An adjective puts く before ない; a noun used as much stays.
  add(u"たか", {word(u"高", -96, 3, 1e-3)});
  add(u"たかくない", {word(u"高久内", noun, 4, 2e-4)});
  SortByReading(&model);

  EXPECT_EQ(4u, LowerNegativeFormSwallowers(10, &model));
  const LoweredCase cases[] = {
      {u"おない", u"尾内", true},        {u"ひかない", u"比可内", true},
      {u"ひない", u"日内", false},       {u"しない", u"詩内", true},
      {u"しない", u"詩名井", true},      {u"たかくない", u"高久内", false},
      {u"お", u"居", false},
  };
  ExpectLowered(model, cases);
}

// Nouns that read the て or た form of a predicate: the stem and the kana of
// its conjugation row's euphonic form (行 + って, 読 + んだ, 書 + いて), or the
// stem alone for an ichidan verb and the し of する, or く + て and かっ + た
// for an adjective. The forms of every predicate of a reading count
// together.
TEST(TeTaFormSwallowers, LowerANounOnlyWhereThePredicatesOutweighIt) {
  DicModel model;
  model.tags = {"動詞,自立,*,*,一段",         "動詞,自立,*,*,五段・カ行促音便",
                "動詞,自立,*,*,五段・ワ行促音便", "動詞,自立,*,*,五段・マ行",
                "動詞,自立,*,*,サ変・スル",     "形容詞,自立,*,*,形容詞・アウオ段",
                "名詞,一般,*,*,*",              "動詞,自立,*,*,五段・カ行イ音便"};
  const auto word = ModelWord;
  const auto add = RecordAdder(&model);
  const int8_t verb = pos_code::kIchidanVerb, godan = -128, noun = pos_code::kNoun;
  // 行く and 言う share いって: each alone under a hundred times the noun,
  // together above it.
  add(u"い", {word(u"行", godan, 1, 6e-4), word(u"言", godan, 2, 6e-4)});
  add(u"いって", {word(u"一手", noun, 6, 1e-5)});
  add(u"いった", {word(u"一太", pos_code::kProperNoun, 6, 1e-6)});
  // voiced euphonic ん + で, and the ending of another row is no form of it
  add(u"よ", {word(u"読", godan, 3, 1e-3)});
  add(u"よんで", {word(u"四出", noun, 6, 1e-6)});
  add(u"よいて", {word(u"余井手", noun, 6, 1e-6)});
  // ichidan and する: the stem and て or た; a common noun stays
  add(u"み", {word(u"見", verb, 0, 1e-3)});
  add(u"みた", {word(u"三田", pos_code::kProperNoun, 6, 1e-6)});
  add(u"し", {word(u"し", -118, 4, 3e-2)});
  add(u"した", {word(u"下", noun, 6, 1e-3)});
  add(u"して", {word(u"仕手", noun, 6, 1e-6)});
  // an adjective: く + て, かっ + た
  add(u"たか", {word(u"高", -96, 5, 1e-3)});
  add(u"たかくて", {word(u"高久手", noun, 6, 1e-6)});
  add(u"たかかった", {word(u"高香田", noun, 6, 1e-6)});
  // the unvoiced い of 書く
  add(u"か", {word(u"書", godan, 7, 1e-3)});
  add(u"かいて", {word(u"海底", noun, 6, 1e-4), word(u"貝手", noun, 6, 1e-6)});
  SortByReading(&model);

  EXPECT_EQ(8u, LowerTeTaFormSwallowers(100, &model));
  const LoweredCase cases[] = {
      {u"いって", u"一手", true},       {u"いった", u"一太", true},     {u"よんで", u"四出", true},
      {u"よいて", u"余井手", false},    {u"みた", u"三田", true},       {u"した", u"下", false},
      {u"して", u"仕手", true},         {u"たかくて", u"高久手", true}, {u"たかかった", u"高香田", true},
      {u"かいて", u"海底", false},      {u"かいて", u"貝手", true},     {u"み", u"見", false},
  };
  ExpectLowered(model, cases);
}

// Katakana nouns that read a form a predicate is typed alone in: lowered
// where the predicates of that form are used as often as the noun; a
// spelling with a long-vowel mark or a small vowel, a kanji noun and a form
// of another row stay.
TEST(KatakanaFormSwallowers, LowerANativeLookingKatakanaNounUnderAnyForm) {
  DicModel model;
  model.tags = {"動詞,自立,*,*,一段",         "動詞,自立,*,*,五段・ラ行特殊",
                "動詞,自立,*,*,五段・マ行",    "形容詞,自立,*,*,形容詞・アウオ段",
                "名詞,一般,*,*,*",            "動詞,自立,*,*,五段・ラ行"};
  const auto word = ModelWord;
  const auto add = RecordAdder(&model);
  const int8_t verb = pos_code::kIchidanVerb, godan = -128, noun = pos_code::kNoun;
  // plain form of a one-row verb, and its polite form; a kanji noun as rare stays
  add(u"ね", {word(u"寝", verb, 0, 1e-5)});
  add(u"ねる", {word(u"ネル", noun, 4, 5e-6), word(u"練る", noun, 4, 1e-6)});
  add(u"ねます", {word(u"ネマス", noun, 4, 1e-6)});
  // ござる puts い before ます; ラ行 puts り
  add(u"ござ", {word(u"ござ", godan, 1, 1e-5)});
  add(u"ございます", {word(u"ゴザイマス", noun, 4, 1e-6)});
  add(u"ござります", {word(u"ゴザリマス", noun, 4, 1e-6)});
  // a five-row verb's negative, and a loanword used more than the form
  add(u"こ", {word(u"混", godan, 2, 1e-6)});
  add(u"こむ", {word(u"コム", noun, 4, 1e-6)});
  add(u"こまない", {word(u"コマナイ", noun, 4, 1e-7)});
  add(u"のむ", {word(u"ノム", noun, 4, 1e-6)});
  add(u"の", {word(u"飲", godan, 2, 1e-8)});
  // an adjective's continuative and its た form (a name too); a long-vowel
  // mark stays
  add(u"かる", {word(u"軽", -96, 3, 1e-5)});
  add(u"かるく", {word(u"カルク", noun, 4, 1e-6)});
  add(u"かるかった", {word(u"カルカッタ", pos_code::kProperNoun, 4, 1e-6)});
  add(u"かるい", {word(u"カルーイ", noun, 4, 1e-7)});
  SortByReading(&model);

  EXPECT_EQ(7u, LowerKatakanaFormSwallowers(1, &model));
  const LoweredCase cases[] = {
      {u"ねる", u"ネル", true},           {u"ねる", u"練る", false},
      {u"ねます", u"ネマス", true},       {u"ございます", u"ゴザイマス", true},
      {u"ござります", u"ゴザリマス", false}, {u"こむ", u"コム", true},
      {u"こまない", u"コマナイ", true},   {u"のむ", u"ノム", false},
      {u"かるく", u"カルク", true},       {u"かるい", u"カルーイ", false},
      {u"かるかった", u"カルカッタ", true},
  };
  ExpectLowered(model, cases);
}

// A noun and a suffix of the particle's sound (花 + 屋) stays where the
// model writes the word, as a unit of its own or as the noun's pair with
// the suffix, likelier than the likeliest noun of the shorter reading with
// the particle; any other word under a far commoner noun is lowered as
// before, and so is every word where no model is given.
TEST(ParticleSwallowers, KeepANounWithASuffixTheModelWritesMoreThanTheParticle) {
  quibtest::TempDir dir;
  kkctest::KkcModelFiles files(
      dir.path(), {"はな/花", "はな/鼻", "はなや/花屋", "ぱん/パン", "や/や", "や/屋", "りょう/量",
                   "りょう/両", "は/は", "は/派", "</s>"});
  files.Unigram("はな/花", -4.0, 0);
  files.Unigram("はな/鼻", -4.5, 0);
  files.Unigram("はなや/花屋", -5.2, 0);  // above 花 + や (-5.7), not only 花 alone
  files.Unigram("ぱん/パン", -4.3, 0);
  files.Unigram("りょう/量", -3.5, 0);
  files.Unigram("りょう/両", -4.5, 0);
  files.Unigram("や/や", -2.2, 0);
  files.Unigram("や/屋", -3.6, 0);
  files.Unigram("は/は", -1.5, 0);
  files.Unigram("は/派", -4.0, 0);
  files.Bigram("はな/花", "や/や", -1.7);
  files.Bigram("はな/鼻", "や/や", -2.0);
  files.Bigram("ぱん/パン", "や/屋", -1.4);  // the suffix more often than the particle
  files.Bigram("ぱん/パン", "や/や", -2.3);
  files.Bigram("りょう/両", "は/派", -1.0);  // 両 + 派 above 両 + は, far below 量 + は
  files.Bigram("りょう/両", "は/は", -2.0);
  files.Bigram("りょう/量", "は/は", -1.0);
  files.Write();
  KkcBigramModel kkc;
  std::string error;
  ASSERT_TRUE(kkc.Load(dir.path(), &error)) << error;

  const auto build = [] {
    DicModel model;
    model.tags = {"名詞,一般,*,*,*", "名詞,接尾,一般,*,*"};
    const auto add = RecordAdder(&model);
    const int8_t noun = pos_code::kNoun;
    add(u"はな", {ModelWord(u"花", noun, 0, 1e-3), ModelWord(u"鼻", noun, 0, 3e-4)});
    add(u"はなや", {ModelWord(u"花屋", noun, 0, 1e-6)});
    add(u"ぱん", {ModelWord(u"パン", noun, 0, 1e-3)});
    add(u"ぱんや", {ModelWord(u"パン屋", noun, 0, 1e-6)});
    add(u"りょう", {ModelWord(u"量", noun, 0, 1e-3), ModelWord(u"両", noun, 0, 1e-4)});
    add(u"りょうは", {ModelWord(u"両派", noun, 0, 1e-6)});
    add(u"なか", {ModelWord(u"中", noun, 0, 1e-3)});
    add(u"なかや", {ModelWord(u"中谷", noun, 0, 1e-6)});  // 谷 is no suffix of や
    add(u"や", {ModelWord(u"屋", pos_code::kSuffix, 1, 1e-4)});
    add(u"は", {ModelWord(u"派", pos_code::kSuffix, 1, 1e-4)});
    SortByReading(&model);
    return model;
  };
  DicModel withModel = build();
  EXPECT_EQ(2u, LowerParticleSwallowers(10, &kkc, &withModel));
  const LoweredCase cases[] = {
      {u"はなや", u"花屋", false},  // a unit of its own
      {u"ぱんや", u"パン屋", false}, // the noun's pair with the suffix
      {u"りょうは", u"両派", true},  // 量 + は is the likelier reading
      {u"なかや", u"中谷", true},
  };
  ExpectLowered(withModel, cases);
  DicModel withoutModel = build();
  EXPECT_EQ(4u, LowerParticleSwallowers(10, nullptr, &withoutModel));
}

// Nouns that read a particle and then a common noun, the particle ending
// the clause before: lowered where that noun is used ten times as often;
// a rest of one kana tells nothing.
TEST(LeadingParticleSwallowers, LowerANounOnlyWhereAParticleAndACommonNounReadIt) {
  DicModel model;
  model.tags = {"名詞,一般,*,*,*"};
  const auto word = [](const char16_t* notation, int8_t code, double usage) {
    return ModelWord(notation, code, 0, usage);
  };
  const auto add = RecordAdder(&model);
  const int8_t noun = pos_code::kNoun;
  add(u"いか", {word(u"以下", noun, 1e-3)});
  add(u"はいか", {word(u"配下", noun, 1e-5), word(u"肺化", pos_code::kProperNoun, 1e-6)});
  add(u"がいか", {word(u"外貨", noun, 2e-4)});                 // used a fifth as often: stays
  add(u"く", {word(u"区", noun, 1e-3)});
  add(u"はく", {word(u"箔", noun, 1e-5)});                     // a rest of one kana
  add(u"ぐ", {word(u"具", noun, 1e-3)});
  add(u"はぐ", {word(u"破具", noun, 1e-6)});                   // one kana, voiced
  add(u"ほん", {word(u"本", noun, 1e-3)});
  add(u"にほん", {word(u"日本", noun, 1e-3)});
  add(u"ばいか", {word(u"倍化", noun, 1e-6)});                 // ば is no particle
  add(u"み", {word(u"見", pos_code::kIchidanVerb, 1e-2)});
  add(u"をみ", {word(u"緒美", noun, 1e-6)});                   // a verb's stem is no noun
  SortByReading(&model);

  EXPECT_EQ(2u, LowerLeadingParticleSwallowers(10, &model));
  const LoweredCase cases[] = {
      {u"はいか", u"配下", true}, {u"はいか", u"肺化", true}, {u"がいか", u"外貨", false},
      {u"はく", u"箔", false},    {u"はぐ", u"破具", false},  {u"にほん", u"日本", false},
      {u"ばいか", u"倍化", false}, {u"をみ", u"緒美", false}, {u"いか", u"以下", false},
  };
  ExpectLowered(model, cases);
}

// An adverb in hiragana that reads a pronoun and a particle goes behind
// them where the model writes the pronoun in kanji before the particle a
// third of a decade likelier than in kana (何 + か); where the kana unit
// is the likelier (なん + と), or the shorter word is no pronoun (皿 of
// さらに), the adverb stays.
TEST(KanaPronounAdverbs, LoweredOnlyBehindAPronounTheModelWritesInKanji) {
  quibtest::TempDir dir;
  kkctest::KkcModelFiles files(dir.path(), {"なに/何", "なに/なに", "なん/何", "なん/なん",
                                            "さら/皿", "か/か", "と/と", "に/に", "</s>"});
  files.Unigram("なに/何", -3.0, 0);
  files.Unigram("なに/なに", -4.0, 0);
  files.Unigram("なん/何", -4.0, 0);
  files.Unigram("なん/なん", -3.0, 0);
  files.Unigram("さら/皿", -3.0, 0);
  files.Unigram("か/か", -1.5, 0);
  files.Unigram("と/と", -1.5, 0);
  files.Unigram("に/に", -1.5, 0);
  files.Bigram("なに/何", "か/か", -1.0);
  files.Bigram("なに/なに", "か/か", -1.0);
  files.Bigram("なん/何", "と/と", -1.0);
  files.Bigram("なん/なん", "と/と", -1.0);
  files.Bigram("さら/皿", "に/に", -1.0);
  files.Write();
  KkcBigramModel kkc;
  std::string error;
  ASSERT_TRUE(kkc.Load(dir.path(), &error)) << error;

  DicModel model;
  model.tags = {"名詞,代名詞,一般,*,*", "名詞,一般,*,*,*", "副詞,一般,*,*,*"};
  const auto add = RecordAdder(&model);
  add(u"なに", {ModelWord(u"何", pos_code::kNoun, 0, 1e-3)});
  add(u"なにか", {ModelWord(u"なにか", pos_code::kAdverb, 2, 1e-6)});
  add(u"なん", {ModelWord(u"何", pos_code::kNoun, 0, 1e-4)});
  add(u"なんと", {ModelWord(u"なんと", pos_code::kAdverb, 2, 1e-6)});
  add(u"さら", {ModelWord(u"皿", pos_code::kNoun, 1, 1e-3)});
  add(u"さらに", {ModelWord(u"さらに", pos_code::kAdverb, 2, 1e-6)});
  SortByReading(&model);

  EXPECT_EQ(1u, LowerKanaPronounAdverbs(kkc, kPronounAdverbDecades, &model));
  for (const auto& [reading, notation, lowered] :
       {std::tuple{u"なにか", u"なにか", true}, std::tuple{u"なんと", u"なんと", false},
        std::tuple{u"さらに", u"さらに", false}, std::tuple{u"なに", u"何", false}}) {
    const DicWord* w = Word(model, reading, notation);
    ASSERT_NE(nullptr, w) << Utf16ToUtf8(notation);
    EXPECT_EQ(lowered, w->pos.levelDown) << Utf16ToUtf8(notation);
  }
}

// A noun or adverb in native-looking katakana goes down where the model
// reads its reading as two native units or more more readily than as the
// word (ツノ against つ + の, トテモ against と + ても); not where one native
// unit does (兎 is a homophone, which the usage weighs), nor where the
// chain is the rarer or the model lacks the word.
TEST(KatakanaInNativeUnits, LoweredOnlyBelowAChainOfNativeUnits) {
  quibtest::TempDir dir;
  kkctest::KkcModelFiles files(
      dir.path(), {"つの/ツノ", "つ/つ", "の/の", "うさぎ/ウサギ", "うさぎ/兎", "う/う", "さぎ/詐欺",
                   "がむ/ガム", "が/が", "む/む", "よ/よ", "ね/ね", "とても/トテモ", "と/と",
                   "ても/ても", "</s>"});
  files.Unigram("つの/ツノ", -4.5, 0);
  files.Unigram("つ/つ", -2.5, 0);
  files.Unigram("の/の", -1.0, 0);
  files.Unigram("うさぎ/ウサギ", -4.5, 0);
  files.Unigram("うさぎ/兎", -4.0, 0);
  files.Unigram("う/う", -3.0, -3.0);
  files.Unigram("さぎ/詐欺", -4.0, 0);
  files.Unigram("がむ/ガム", -4.5, 0);
  files.Unigram("が/が", -1.0, -2.0);
  files.Unigram("む/む", -3.0, 0);
  files.Unigram("よ/よ", -2.0, 0);
  files.Unigram("ね/ね", -2.0, 0);
  files.Unigram("とても/トテモ", -5.0, 0);
  files.Unigram("と/と", -1.5, 0);
  files.Unigram("ても/ても", -2.5, 0);
  files.Bigram("と/と", "ても/ても", -2.0);
  files.Write();
  KkcBigramModel kkc;
  std::string error;
  ASSERT_TRUE(kkc.Load(dir.path(), &error)) << error;

  DicModel model;
  model.tags = {"名詞,一般,*,*,*", "副詞,一般,*,*,*", "名詞,固有名詞,人名,名,*"};
  const auto add = RecordAdder(&model);
  const int8_t noun = pos_code::kNoun;
  add(u"つの", {ModelWord(u"ツノ", noun, 0, 1e-5), ModelWord(u"角", noun, 0, 1e-4)});
  add(u"うさぎ", {ModelWord(u"兎", noun, 0, 1e-4), ModelWord(u"ウサギ", noun, 0, 1e-5)});
  add(u"がむ", {ModelWord(u"ガム", noun, 0, 1e-5)});  // が + む: -6.0
  add(u"よね", {ModelWord(u"ヨネ", pos_code::kProperNoun, 2, 1e-6)});  // no unit
  add(u"とても", {ModelWord(u"トテモ", pos_code::kAdverb, 1, 1e-6)});
  SortByReading(&model);

  EXPECT_EQ(2u, LowerKatakanaInNativeUnits(kkc, &model));
  const LoweredCase cases[] = {
      {u"つの", u"ツノ", true},    {u"つの", u"角", false},  {u"うさぎ", u"ウサギ", false},
      {u"うさぎ", u"兎", false},   {u"がむ", u"ガム", false}, {u"よね", u"ヨネ", false},
      {u"とても", u"トテモ", true},
  };
  ExpectLowered(model, cases);
}

// A verbal noun lowered under a common noun and particle stops taking する
// where the model writes the noun, the particle and する (a trigram of its
// own) a decade likelier than the verbal noun with する; other words, and a
// verbal noun the model uses with する more, keep their classes.
TEST(SuruOfParticleSwallowers, DropOnlyWhereTheNounParticleAndSuruAreFarLikelier) {
  quibtest::TempDir dir;
  kkctest::KkcModelFiles files(dir.path(), {"き/気", "が/が", "と/と", "す/す", "し/し",
                                            "せん/千", "せんと/船頭", "か/蚊", "</s>"});
  files.Unigram("き/気", -3.0, 0);
  files.Unigram("せん/千", -3.0, 0);
  files.Unigram("せんと/船頭", -4.0, 0);
  files.Unigram("か/蚊", -3.0, 0);
  files.Bigram("き/気", "が/が", -1.0);
  files.Bigram("せん/千", "と/と", -2.0);
  files.Bigram("か/蚊", "が/が", -1.0);
  files.Bigram("せんと/船頭", "し/し", -0.3);
  files.Write();
  KkcBigramModel kkc;
  std::string error;
  ASSERT_TRUE(kkc.Load(dir.path(), &error)) << error;
  // log10 P(す | 気 が) and P(す | 千 と); 蚊 が has no trigram with する.
  const SuruAfterParticle suru = {{"き/気\tが", -1.0}, {"せん/千\tと", -1.0}};

  DicModel model;
  model.tags = {"名詞,一般,*,*,*"};
  const auto word = [](const char16_t* notation, int8_t code, bool lowered) {
    DicWord w = ModelWord(notation, code, 0, 1e-7);
    w.pos.levelDown = lowered;
    return w;
  };
  const auto add = RecordAdder(&model);
  const int8_t sahen = pos_code::kSahenNoun;
  add(u"き", {word(u"気", pos_code::kNoun, false)});
  add(u"きが", {word(u"貴臥", sahen, true),                      // model has no unit: drops
                word(u"喜臥", pos_code::kSahenKeidoNoun, true),  // keeps な
                word(u"飢餓", pos_code::kNoun, true),            // takes no する anyway
                word(u"鬼臥", sahen, false)});                   // not lowered
  add(u"せん", {word(u"千", pos_code::kNoun, false)});
  add(u"せんと", {word(u"船頭", sahen, true)});  // with する likelier than 千 + と + する
  add(u"か", {word(u"蚊", pos_code::kNoun, false)});
  add(u"かが", {word(u"過臥", sahen, true)});    // no trigram of 蚊 が する
  SortByReading(&model);

  EXPECT_EQ(2u, DropSuruOfParticleSwallowers(kkc, suru, 1.0, &model));
  const struct {
    const char16_t* reading;
    const char16_t* notation;
    int8_t code;
  } cases[] = {
      {u"きが", u"貴臥", pos_code::kNoun},    {u"きが", u"喜臥", pos_code::kKeidoNoun},
      {u"きが", u"飢餓", pos_code::kNoun},    {u"きが", u"鬼臥", sahen},
      {u"せんと", u"船頭", sahen},            {u"かが", u"過臥", sahen},
      {u"き", u"気", pos_code::kNoun},
  };
  for (const auto& c : cases) {
    const DicWord* w = Word(model, c.reading, c.notation);
    ASSERT_NE(nullptr, w) << Utf16ToUtf8(c.notation);
    EXPECT_EQ(c.code, w->pos.code) << Utf16ToUtf8(c.notation);
  }
}

// A verbal noun that stands before a homophone the model writes with する
// a decade likelier (its probability times the share of its uses that a
// form of する follows) stops taking する; one within the decade, one the
// model does not know, one of one kanji and the words after the likeliest
// keep their classes.
TEST(SuruUnderLikelierHomophones, DropOnlyBeforeAFarLikelierVerbalNoun) {
  quibtest::TempDir dir;
  kkctest::KkcModelFiles files(
      dir.path(), {"きそん/既存", "きそん/毀損", "こうかい/公開", "こうかい/後悔", "せん/選",
                   "せん/撰", "し/し", "す/す", "</s>"});
  files.Unigram("し/し", -6.0, 0);
  files.Unigram("す/す", -6.0, 0);
  files.Unigram("きそん/既存", -3.0, 0);  // common, hardly ever with する: -6.5
  files.Unigram("きそん/毀損", -4.5, 0);  // with する: -5
  files.Bigram("きそん/既存", "し/し", -3.5);
  files.Bigram("きそん/毀損", "し/し", -0.5);
  files.Unigram("こうかい/公開", -3.0, 0);  // with する: -4
  files.Unigram("こうかい/後悔", -3.5, 0);  // with する: -3.8, within the decade
  files.Bigram("こうかい/公開", "し/し", -1.0);
  files.Bigram("こうかい/後悔", "し/し", -0.3);
  files.Unigram("せん/選", -3.0, 0);
  files.Unigram("せん/撰", -4.0, 0);
  files.Bigram("せん/撰", "し/し", -0.1);
  files.Write();
  KkcBigramModel kkc;
  std::string error;
  ASSERT_TRUE(kkc.Load(dir.path(), &error)) << error;

  DicModel model;
  model.tags = {"名詞,サ変接続,*,*,*"};
  const int8_t sahen = pos_code::kSahenNoun;
  const auto add = RecordAdder(&model);
  add(u"きそん", {ModelWord(u"既存", pos_code::kSahenKeidoNoun, 0, 1e-3),
                  ModelWord(u"棄損", sahen, 0, 1e-4),  // the model has no unit
                  ModelWord(u"毀損", sahen, 0, 1e-5)});
  add(u"こうかい", {ModelWord(u"公開", sahen, 0, 1e-3), ModelWord(u"後悔", sahen, 0, 1e-4)});
  add(u"せん", {ModelWord(u"選", sahen, 0, 1e-3), ModelWord(u"撰", sahen, 0, 1e-4)});
  SortByReading(&model);

  EXPECT_EQ(1u, DropSuruUnderLikelierHomophones(kkc, 1.0, &model));
  const struct {
    const char16_t* reading;
    const char16_t* notation;
    int8_t code;
  } cases[] = {
      {u"きそん", u"既存", pos_code::kKeidoNoun}, {u"きそん", u"棄損", sahen},
      {u"きそん", u"毀損", sahen},                {u"こうかい", u"公開", sahen},
      {u"こうかい", u"後悔", sahen},              {u"せん", u"選", sahen},
      {u"せん", u"撰", sahen},
  };
  for (const auto& c : cases) {
    const DicWord* w = Word(model, c.reading, c.notation);
    ASSERT_NE(nullptr, w) << Utf16ToUtf8(c.notation);
    EXPECT_EQ(c.code, w->pos.code) << Utf16ToUtf8(c.notation);
  }
}

// Each verbal noun with a usage gets a する cost byte from its usage times
// the share of its model unit's uses that a form of する follows; a noun
// the model does not know takes the median share of those it knows. A
// noun common alone but rare with する (回転) so costs more with する than
// a rarer homophone mostly put to it (開店). Other nouns and nouns without
// a usage get none.
TEST(SuruCostBytes, FollowTheUsageWithSuru) {
  quibtest::TempDir dir;
  kkctest::KkcModelFiles files(dir.path(), {"かいてん/回転", "かいてん/開店", "こうかい/公開",
                                            "し/し", "</s>"});
  files.Unigram("し/し", -6.0, 0);
  files.Unigram("かいてん/回転", -3.0, 0);
  files.Unigram("かいてん/開店", -4.0, 0);
  files.Unigram("こうかい/公開", -3.0, 0);
  files.Bigram("かいてん/回転", "し/し", -2.1);
  files.Bigram("かいてん/開店", "し/し", -0.5);
  files.Bigram("こうかい/公開", "し/し", -1.05);  // the median share
  files.Write();
  KkcBigramModel kkc;
  std::string error;
  ASSERT_TRUE(kkc.Load(dir.path(), &error)) << error;

  DicModel model;
  model.tags = {"名詞,サ変接続,*,*,*"};
  const int8_t sahen = pos_code::kSahenNoun;
  model.records.push_back({Code(u"かいてん"),
                           {ModelWord(u"回転", sahen, 0, 1e-3),
                            ModelWord(u"開店", pos_code::kSahenKeidoNoun, 0, 1e-4),
                            ModelWord(u"回天", pos_code::kNoun, 0, 1e-4),
                            ModelWord(u"廻転", sahen, 0, 1e-6),  // the model has no unit
                            ModelWord(u"廻天", sahen, 0, 0)}});
  model.records.push_back({Code(u"こうかい"), {ModelWord(u"公開", sahen, 0, 1e-3)}});
  SortByReading(&model);

  EXPECT_EQ(4u, SetSuruCostBytes(kkc, &model));
  const struct {
    const char16_t* reading;
    const char16_t* notation;
    int suru;  // seven steps a decade from a probability of 1
  } cases[] = {
      {u"かいてん", u"回転", 36},  // 10^-5.1
      {u"かいてん", u"開店", 32},  // 10^-4.5
      {u"かいてん", u"回天", 0},   {u"かいてん", u"廻転", 50},  // 10^-7.05
      {u"かいてん", u"廻天", 0},   {u"こうかい", u"公開", 29},  // 10^-4.05
  };
  for (const auto& c : cases) {
    const DicWord* w = Word(model, c.reading, c.notation);
    ASSERT_NE(nullptr, w) << Utf16ToUtf8(c.notation);
    EXPECT_EQ(c.suru, w->suruCostByte) << Utf16ToUtf8(c.notation);
  }
  // The scale's ends: a probability of 1 is the first step; none, no byte;
  // the rarest stop at the byte's top.
  EXPECT_EQ(1, SuruCostByte(1.0));
  EXPECT_EQ(3, SuruCostByte(0.5));
  EXPECT_EQ(0, SuruCostByte(0));
  EXPECT_EQ(255, SuruCostByte(1e-40));
}

TEST_F(FrequencyData, AddsLoanwordsCompoundsAndKanjiWordsTheLexiconLacks) {
  Build();
  struct Case {
    const char16_t* reading;
    const char16_t* notation;
    bool added;
  } cases[] = {
      {u"さぷりめんと", u"サプリメント", true},  // the model
      {u"ぱーみっしょん", u"パーミッション", true},  // juman-dic
      {u"ぶらうざ", u"ブラウザ", true},          // Canna
      {u"ぶらうざー", u"ブラウザー", true},
      {u"せっていふぁいる", u"設定ファイル", true},  // a compound seen 5 times
      {u"えんざんし", u"演算子", false},          // seen twice
      {u"ぴん", u"ピン", false},                  // too short
      {u"ぶらうざ", u"部等座", false},            // not katakana
      {u"しょうねん", u"少年", false},
      {u"ふゆうそう", u"富裕層", true},           // the model, in kanji
      {u"かいねこ", u"飼い猫", true},             // kanji with kana
      {u"かつどん", u"カツ丼", true},
      {u"しなお", u"し直", false},                // begins with a stem's kana
      {u"しかたな", u"仕方な", false},            // ends in a particle's kana
      {u"えきー", u"駅ー", false},                // stretched in speech
      {u"へんじ", u"返事", true},                 // the lexicon has it with お only
      {u"あいえ", u"会入会", false},              // as rare as the model's units come
      {u"ぼく", u"僕", false},                    // one kanji
      {u"のりのり", u"ノリノリ", true},
      {u"のとき", u"ノトキ", false},  // the model's hiragana units outweigh it
      {u"なかの", u"ナカノ", false},  // and its word in kanji
      {u"かれは", u"カレハ", false},  // and its word in kanji with a particle
  };
  for (const Case& c : cases) {
    const DicWord* w = Word(built_.main, c.reading, c.notation);
    EXPECT_EQ(c.added, w != nullptr) << Utf16ToUtf8(c.notation);
    if (w != nullptr) {
      EXPECT_EQ(pos_code::kNoun, w->pos.code) << "a common noun";
      EXPECT_TRUE(w->pos.hasConnection && w->pos.connection == 0x20)
          << "it takes particles as the lexicon's nouns do";
    }
  }
  EXPECT_EQ(1u, report_.newWordsByOrigin["juman-dic"]) << "マシン came from the model first";
  EXPECT_EQ(2u, report_.newWordsByOrigin["Canna"]);
  EXPECT_EQ(3u, report_.newWordsByOrigin["libkkc-data"]);
  EXPECT_EQ(3u, report_.newWordsInNativeUnits);
  EXPECT_EQ(1u, report_.newWordsByOrigin["corpus compounds"]);
  EXPECT_EQ(4u, report_.newWordsByOrigin["libkkc-data kanji words"]);
}

// The supplement's words join in their own class where the model knows
// them, whatever their probability; not those it does not know, nor
// those the lexicon has in another class, nor kana spellings, words
// beginning in kana, of one kanji or without one, nor a spelling that
// writes in kana a kanji of the lexicon's word.
TEST_F(FrequencyData, AddsTheSupplementsWordsTheModelAttestsInTheirClasses) {
  Build();
  const DicWord* suru = Word(built_.main, u"たいあたり", u"体当たり");
  ASSERT_NE(nullptr, suru);
  EXPECT_EQ(Word(built_.main, u"かみ", u"加味")->pos.code, suru->pos.code)
      << "a noun that takes する, as the lexicon's 加味";
  const DicWord* noun = Word(built_.main, u"がっぴ", u"月日");
  ASSERT_NE(nullptr, noun);
  EXPECT_EQ(pos_code::kNoun, noun->pos.code);
  EXPECT_EQ(nullptr, Word(built_.main, u"しばかり", u"芝刈り")) << "no usage known";
  EXPECT_EQ(nullptr, Word(built_.main, u"まるい", u"まるい")) << "a kana spelling";
  EXPECT_EQ(nullptr, Word(built_.main, u"せんねん", u"せん年")) << "its first part in kana";
  EXPECT_EQ(nullptr, Word(built_.main, u"ごま", u"駒")) << "one kanji";
  EXPECT_EQ(nullptr, Word(built_.main, u"そん", u"ソン")) << "a native word in katakana";
  EXPECT_EQ(nullptr, Word(built_.main, u"かれは", u"かれ葉")) << "the lexicon's 枯葉 in kana";
  const Words kami = Notations(built_.main, u"かみ");
  EXPECT_EQ(1, std::count(kami.begin(), kami.end(), u"紙")) << "the lexicon's word stays one";
  EXPECT_EQ(3u, report_.newWordsByOrigin["NAIST-jdic"]) << "紙しばい: the lexicon has no word";
  EXPECT_EQ(2u, report_.supplementLeftOut) << "the symbol and the class the lexicon lacks";

  options_.supplementDir.clear();
  Build();
  EXPECT_EQ(nullptr, Word(built_.main, u"がっぴ", u"月日"));
}

// skkdic's plain entries in kanji (or kanji with katakana or a verb's
// ending) become common nouns of the rarest cost, unless short, annotated,
// or a particle before a word of the lexicon, spelling in kanji a suffix the
// lexicon has in kana, leaving out a kana that another spelling writes, or
// listed after an entry's first spelling that begins in kana.
TEST_F(FrequencyData, AddsSkkdicsCompoundsTheLexiconLacks) {
  const char kSkk[] =
      ";; okuri-ari entries.\n"
      "かわk /乾/\n"
      ";; okuri-nasi entries.\n"
      "せっていち /設定値/\n"
      "ぱんこうじょう /パン工場/\n"
      "せっていの /設定野/\n"
      "にせってい /二設定/\n"
      "せっていたち /設定達/\n"
      "かみや /紙屋/\n"
      "じゆうりつ /自由率;注釈/\n"
      "ごせってい /御設定/\n"
      "みつかみや /三ツ紙屋/\n"
      "いっきょく /一極/一局/\n"
      "かれはいろ /枯葉色/(concat \"枯葉\\057色\")/\n"
      "もじばけ /文字化け/\n"
      "いたみどめ /痛み止め/\n"
      "なにげなく /何気なく/\n"
      "てんぽうのかいかく /天保の改革/\n"
      "はなつまみもの /鼻つまみ者/\n"
      "わりあて /割当て/\n"
      "わりあてかのう /割当て可能/\n"
      "ぞうりとり /ぞうり取り/\n"
      "おきばしょ /置き場所/置場所/\n"
      "まきもどし /巻戻し/巻き戻し/\n"
      "ごみばこ /ごみ箱/塵箱/\n"
      "たこあしはいせん /タコ足配線/蛸足配線/\n"
      "すりきず /擦り傷/すり傷/\n"
      "ぴりから /ピリ辛/\n"
      "ろない /炉内/\n"
      "りんしょう /りんしょう/林床/\n";
  std::string euc, error;
  ASSERT_TRUE(ConvertCharset("UTF-8", "EUC-JP", kSkk, &euc, &error)) << error;
  quibtest::WriteText(dir_.File("SKK-JISYO.L"), euc);
  options_.skkPath = dir_.File("SKK-JISYO.L");
  Build();
  struct Case {
    const char16_t* reading;
    const char16_t* notation;
    bool added;
    const char* why;
  };
  const Case cases[] = {
      {u"せっていち", u"設定値", true, "kanji"},
      {u"ぱんこうじょう", u"パン工場", true, "katakana and kanji"},
      {u"かれはいろ", u"枯葉色", true, "the entry's plain word"},
      {u"せっていの", u"設定野", true, "a noun and a particle: lowered, not left out"},
      {u"にせってい", u"二設定", false, "the particle に before 設定"},
      {u"せっていたち", u"設定達", false, "達 is たち in kana too"},
      {u"かみや", u"紙屋", false, "three kana"},
      {u"じゆうりつ", u"自由率", false, "annotated"},
      {u"ごせってい", u"御設定", false, "the honorific prefix's compounds are spelt in kana"},
      {u"みつかみや", u"三ツ紙屋", false, "one katakana stands for a kana of the reading"},
      {u"かわ", u"乾", false, "an entry with a kana ending"},
      {u"もじばけ", u"文字化け", true, "kanji and a continuative's ending"},
      {u"いたみどめ", u"痛み止め", true, "a verb's ending between kanji and at the end"},
      {u"なにげなく", u"何気なく", false, "ends as an adverb, not a continuative"},
      {u"てんぽうのかいかく", u"天保の改革", false, "a particle between kanji: a phrase"},
      {u"はなつまみもの", u"鼻つまみ者", false, "three kana in a row: a word in kana"},
      {u"わりあて", u"割当て", false, "the lexicon's 割り当て with fewer kana"},
      {u"わりあてかのう", u"割当て可能", false, "begins with the lexicon's 割り当て so spelt"},
      {u"ぞうりとり", u"ぞうり取り", false, "begins in hiragana"},
      {u"おきばしょ", u"置き場所", true, "the spelling with the kana"},
      {u"おきばしょ", u"置場所", false, "leaves out the き of skkdic's 置き場所"},
      {u"まきもどし", u"巻き戻し", true, "writes a kana the lexicon's 巻 has not"},
      {u"まきもどし", u"巻戻し", false, "leaves out the き of skkdic's 巻き戻し"},
      {u"ごみばこ", u"塵箱", false, "the entry's first spelling begins in hiragana"},
      {u"たこあしはいせん", u"タコ足配線", true, "katakana and kanji, the entry's first"},
      {u"たこあしはいせん", u"蛸足配線", false, "the entry's first spelling begins in katakana"},
      {u"すりきず", u"擦り傷", true, "the entry's first spelling, before one in kana"},
  };
  for (const Case& c : cases) {
    const DicWord* w = Word(built_.main, c.reading, c.notation);
    EXPECT_EQ(c.added, w != nullptr) << c.why;
    if (w == nullptr || !c.added) continue;
    EXPECT_EQ(UsageCostByte(0), w->costByte) << c.why;
  }
  EXPECT_TRUE(Word(built_.main, u"せっていの", u"設定野")->pos.levelDown);
  EXPECT_FALSE(Word(built_.main, u"せっていち", u"設定値")->pos.levelDown);
  EXPECT_EQ(10u, report_.newWordsByOrigin["skkdic's words"]) << "一極 and 一局 are the lexicon's";
  // The model's rarest units join where skkdic lists them too, with the
  // model's usage, even with one kanji, which skkdic's own words need two
  // of; not under a reading of three kana, nor a spelling skkdic lists
  // after one in kana, nor a unit skkdic lacks.
  const DicWord* rare = Word(built_.main, u"ぴりから", u"ピリ辛");
  ASSERT_NE(nullptr, rare);
  EXPECT_LT(rare->costByte, UsageCostByte(0));
  EXPECT_EQ(nullptr, Word(built_.main, u"ろない", u"炉内"));
  EXPECT_EQ(nullptr, Word(built_.main, u"りんしょう", u"林床"));
  EXPECT_EQ(nullptr, Word(built_.main, u"あいえ", u"会入会"));
  EXPECT_EQ(1u, report_.newWordsByOrigin["libkkc-data kanji words skkdic lists"]);
}

TEST_F(FrequencyData, NamesTheDataDoesNotAttestGoToTheNameAndAddressDictionaries) {
  Build();
  // 中野 (a surname and a place) is attested: it stays, as one word.
  EXPECT_EQ((Words{u"中野", u"中之", u"奈加野"}), Notations(built_.main, u"なかの"));
  const DicWord* organisation = Word(built_.main, u"なかの", u"奈加野");
  EXPECT_EQ(0x08, organisation->pos.subCode) << "only the kind that is no name stays";
  EXPECT_EQ((Words{u"私"}), Notations(built_.main, u"わたし"));

  EXPECT_EQ((Words{u"仲野", u"奈加野"}), Notations(built_.names, u"なかの"));
  EXPECT_EQ((Words{u"渡志"}), Notations(built_.names, u"わたし"));
  const DicWord* surname = Word(built_.names, u"なかの", u"仲野");
  EXPECT_EQ(0x80, surname->pos.subCode);
  EXPECT_FALSE(surname->pos.levelDown) << "a name is the point of its dictionary";
  EXPECT_EQ((Words{u"中ノ"}), Notations(built_.places, u"なかの"));
  EXPECT_EQ(0x10, Word(built_.places, u"なかの", u"中ノ")->pos.subCode);
  EXPECT_EQ(nullptr, built_.places.Find(Code(u"わたし")));
  EXPECT_EQ(built_.main.tags, built_.names.tags);
}

TEST_F(FrequencyData, WithoutTheCorpusTheModelAloneOrders) {
  options_.corpusWordsPath.clear();
  Build();
  EXPECT_EQ((Words{u"神", u"紙", u"加味", u"上"}), Notations(built_.main, u"かみ"));
  EXPECT_EQ(nullptr, Word(built_.main, u"せっていふぁいる", u"設定ファイル"));
  EXPECT_NE(nullptr, Word(built_.main, u"ぶらうざ", u"ブラウザ"));
}

TEST_F(FrequencyData, WithoutFrequencyDataTheLexiconKeepsEveryName) {
  for (auto source : {&FrontEndOptions::kkcModelDir, &FrontEndOptions::corpusWordsPath,
                      &FrontEndOptions::jumanDir, &FrontEndOptions::cannaDumpDir}) {
    (options_.*source).clear();
  }
  Build();
  EXPECT_TRUE(built_.names.records.empty());
  EXPECT_EQ((Words{u"加味", u"紙", u"神", u"上"}), Notations(built_.main, u"かみ"));
  EXPECT_NE(nullptr, Word(built_.main, u"なかの", u"仲野"));
}

TEST_F(FrequencyData, ASourceThatCannotBeReadStopsTheBuild) {
  struct Case {
    const char* name;
    const char* damaged;  // a file of the source, overwritten with nonsense
    const char* message;
  } cases[] = {
      {"the model", "kkc/data.1gram.index", "data.1gram.index"},
      {"the corpus tables", "words.tsv", "words.tsv:1: expected CLASS"},
      {"juman-dic", "juman/dic/ContentW.dic", "ContentW.dic:1: '(' never closed"},
      {"NAIST-jdic", "naist/naist-jdic.csv", "naist-jdic.csv:1: not a lexicon line"},
      {"NAIST-jdic's ids", "naist/left-id.def", "left-id.def: line 1: expected ID and CLASS"},
  };
  for (const Case& c : cases) {
    quibtest::WriteText(dir_.File(c.damaged), "(broken\n");
    Dictionaries out;
    BuildReport report;
    std::string error;
    EXPECT_FALSE(RunFrontEnd(options_, &out, &report, &error)) << c.name;
    EXPECT_NE(std::string::npos, error.find(c.message)) << c.name << ": " << error;
    WriteSources();
  }
  options_.cannaDumpDir = dir_.File("nothing-here");
  std::string error;
  EXPECT_FALSE(RunFrontEnd(options_, &built_, &report_, &error));
  EXPECT_NE(std::string::npos, error.find("no Canna dictionary dumps")) << error;
}

TEST(FrequencySources, ReadTheirFormats) {
  // Corpus tables: counts out of the token total.
  CorpusCounts counts;
  std::string error;
  ASSERT_TRUE(ParseCorpusWords(kCorpusWords, "w", &counts, &error)) << error;
  EXPECT_EQ(1000u, counts.tokens);
  ASSERT_EQ(3u, counts.words.size());
  EXPECT_EQ("動詞,一段", counts.words[2].wordClass);
  EXPECT_FALSE(ParseCorpusWords("名詞\tかみ\t紙\t3\n", "w", &counts, &error));
  EXPECT_NE(std::string::npos, error.find("tokens")) << error;
  EXPECT_FALSE(ParseCorpusWords("# tokens\t9\n名詞\tかみ\t紙\t0\n", "w", &counts, &error));
  EXPECT_EQ("w:2: bad count '0'", error);
  EXPECT_FALSE(ParseCorpusCompounds("えんざんし\t演算子\n", "c", &counts, &error));
  EXPECT_EQ("c:1: expected READING, NOTATION and COUNT", error);

  // A Canna dump: class marks and the words after them.
  std::vector<std::string> words;
  ASSERT_TRUE(ParseCannaText("ましん #T35 マシン 麻疹 #JN 真進\n", "d",
                             [&](const CannaWord& w) { words.push_back(w.wordClass + ":" + w.notation); },
                             &error));
  EXPECT_EQ((std::vector<std::string>{"T35:マシン", "T35:麻疹", "JN:真進"}), words);
  EXPECT_FALSE(ParseCannaText("ましん マシン\n", "d", [](const CannaWord&) {}, &error));
  EXPECT_EQ("d:1: a word before any class mark", error);

  // The model's keys and values.
  std::string reading, notation;
  EXPECT_TRUE(SplitKkcKey("ましん/マシン", &reading, &notation));
  EXPECT_EQ("マシン", notation);
  EXPECT_TRUE(SplitKkcKey("わり/1/2", &reading, &notation)) << "the first slash splits";
  EXPECT_EQ("1/2", notation);
  EXPECT_FALSE(SplitKkcKey("<s>", &reading, &notation));
  EXPECT_FALSE(SplitKkcKey("/x", &reading, &notation));
  EXPECT_DOUBLE_EQ(-8.0, KkcLog10Prob(65535));
  EXPECT_DOUBLE_EQ(0.0, KkcLog10Prob(0));

  // The class a corpus table counts a lexicon row's word in.
  struct Tag {
    const char* tag;
    const char* cls;
  } tags[] = {
      {"名詞,固有名詞,人名,姓,*", "名詞"}, {"名詞,接尾,助数詞,*,*", "接尾"},
      {"動詞,自立,*,*,五段・カ行イ音便", "動詞,五段・カ行イ音便"}, {"フィラー,*,*,*,*", "感動詞"},
      {"形容詞,自立,*,*,形容詞・アウオ段", "形容詞"}, {"助詞,格助詞,一般,*,*", ""},
  };
  for (const Tag& t : tags) EXPECT_EQ(t.cls, CorpusClassOfTag(t.tag)) << t.tag;
}

}  // namespace
}  // namespace mkdic
