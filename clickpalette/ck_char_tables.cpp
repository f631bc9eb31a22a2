// The characters of the palette's pages, one entry per button ("∅" marks an
// empty entry, whose button is disabled).
#include "clickpalette/ck_char.h"

#include <sstream>

namespace QUIB_CK {

namespace {

// Any run of whitespace parts two entries, so an entry cannot hold a blank. An empty entry still
// takes its place, which keeps all later entries on their buttons.
std::vector<std::string> Split(const char* text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string item; in >> item;) out.push_back(item == "∅" ? "" : item);
  return out;
}

// Replaces each "from" entry by "to", pairwise.
std::vector<std::string> Swap(std::vector<std::string> table, const char* from, const char* to) {
  // Pair i turns f[i] into t[i], so both lists must keep the same order; entries found in neither
  // stay as they are. The table came by value, and the caller's own is unchanged.
  std::vector<std::string> f = Split(from), t = Split(to);
  for (std::string& e : table) {
    for (size_t i = 0; i < f.size() && i < t.size(); ++i) {
      if (e == f[i]) {
        e = t[i];
        // Stopping at the first match keeps a replaced entry from being compared with the later
        // pairs.
        break;
      }
    }
  }
  return table;
}

// The vertical order: the groups of five in reverse, the punctuation
// group in its own order.
std::vector<std::string> Vertical(const std::vector<std::string>& h, const char* first) {
  std::vector<std::string> v = Split(first);
  // The table h needs at least 90 entries: g = 17 copies entries 85 to 89 and g = 0 ends with 0 to
  // 4. The group at 90 to 94 is left out because first stands in for it, so the result has 95
  // entries again.
  for (int g = 17; g >= 0; --g) v.insert(v.end(), h.begin() + g * 5, h.begin() + g * 5 + 5);
  return v;
}

// Nineteen groups of five make 95 entries, one for each id from 1117 to 1211. The empty entries
// around ゆ keep that row at five.
const char kHiragana[] =
    "あ い う え お か き く け こ さ し す せ そ た ち つ て と な に ぬ ね の は ひ ふ へ ほ "
    "ま み む め も や ∅ ゆ ∅ よ ら り る れ ろ わ を ん ゛ ゜ が ぎ ぐ げ ご ざ じ ず ぜ ぞ "
    "だ ぢ づ で ど ば び ぶ べ ぼ ぱ ぴ ぷ ぺ ぽ ぁ ぃ ぅ ぇ ぉ ゃ ゅ ょ っ ー ゐ ゑ ゎ ∅ ∅ "
    "・ 「 」 、 。";
const char kKatakana[] =
    "ア イ ウ エ オ カ キ ク ケ コ サ シ ス セ ソ タ チ ツ テ ト ナ ニ ヌ ネ ノ ハ ヒ フ ヘ ホ "
    "マ ミ ム メ モ ヤ ∅ ユ ∅ ヨ ラ リ ル レ ロ ワ ヲ ン ゛ ゜ ガ ギ グ ゲ ゴ ザ ジ ズ ゼ ゾ "
    "ダ ヂ ヅ デ ド バ ビ ブ ベ ボ パ ピ プ ペ ポ ァ ィ ゥ ェ ォ ャ ュ ョ ッ ー ヰ ヱ ヮ ヵ ヶ "
    "・ 「 」 、 。";
// A voiced sound is two characters written without a blank, as in ｶﾞ, so that it stays one entry.
// ヰ ヱ ヮ ヵ ヶ have no half-width form and remain full-width.
const char kKatakanaHalf[] =
    "ｱ ｲ ｳ ｴ ｵ ｶ ｷ ｸ ｹ ｺ ｻ ｼ ｽ ｾ ｿ ﾀ ﾁ ﾂ ﾃ ﾄ ﾅ ﾆ ﾇ ﾈ ﾉ ﾊ ﾋ ﾌ ﾍ ﾎ "
    "ﾏ ﾐ ﾑ ﾒ ﾓ ﾔ ∅ ﾕ ∅ ﾖ ﾗ ﾘ ﾙ ﾚ ﾛ ﾜ ｦ ﾝ ﾞ ﾟ ｶﾞ ｷﾞ ｸﾞ ｹﾞ ｺﾞ ｻﾞ ｼﾞ ｽﾞ ｾﾞ ｿﾞ "
    "ﾀﾞ ﾁﾞ ﾂﾞ ﾃﾞ ﾄﾞ ﾊﾞ ﾋﾞ ﾌﾞ ﾍﾞ ﾎﾞ ﾊﾟ ﾋﾟ ﾌﾟ ﾍﾟ ﾎﾟ ｧ ｨ ｩ ｪ ｫ ｬ ｭ ｮ ｯ ｰ ヰ ヱ ヮ ヵ ヶ "
    "･ ｢ ｣ ､ ｡";
// Hiragana has no half-width form, so these eight marks are the whole difference between its two
// widths.
const char kKanaPunct[] = "・ 「 」 、 。 ゛ ゜ ー";
const char kKanaPunctHalf[] = "･ ｢ ｣ ､ ｡ ﾞ ﾟ ｰ";

// Thirteen groups of five: a capital, the capital 13 places on, both small letters and a mark.
// These 65 and the 20 numerals fill the 85 ids from 1212 to 1296.
const char kLetters[] =
    "Ａ Ｎ ａ ｎ ’ Ｂ Ｏ ｂ ｏ ” Ｃ Ｐ ｃ ｐ ｀ Ｄ Ｑ ｄ ｑ ＾ Ｅ Ｒ ｅ ｒ ； Ｆ Ｓ ｆ ｓ ： "
    "Ｇ Ｔ ｇ ｔ ！ Ｈ Ｕ ｈ ｕ ？ Ｉ Ｖ ｉ ｖ ＠ Ｊ Ｗ ｊ ｗ ∅ Ｋ Ｘ ｋ ｘ ∅ Ｌ Ｙ ｌ ｙ ＆ "
    "Ｍ Ｚ ｍ ｚ ＃";
const char kLettersHalf[] =
    "A N a n ' B O b o \" C P c p ` D Q d q ^ E R e r ; F S f s : G T g t ! H U h u ? "
    "I V i v @ J W j w ∅ K X k x ∅ L Y l y & M Z m z #";
const char kNumeralsUp[] = "１ ４ ７ ０ ￥ ２ ５ ８ ， ＄ ３ ６ ９ ． ％ ／ ＊ ＋ － ＝";
// The descending order swaps 1, 2, 3 with 7, 8, 9; the other entries keep their places.
const char kNumeralsDown[] = "７ ４ １ ０ ￥ ８ ５ ２ ， ＄ ９ ６ ３ ． ％ ／ ＊ ＋ － ＝";
const char kNumeralsUpHalf[] = "1 4 7 0 \\ 2 5 8 , $ 3 6 9 . % / * + - =";
const char kNumeralsDownHalf[] = "7 4 1 0 \\ 8 5 2 , $ 9 6 3 . % / * + - =";

const char kSymbols[] =
    "□ △ ◯ ◎ ∅ ■ ▲ ● ∅ ← ◇ ▽ ☆ ↑ ↓ ◆ ▼ ★ ∅ → （ ｛ 「 ‘ ∅ ） ｝ 」 ’ ∅ "
    "〔 〈 『 “ ∅ 〕 〉 』 ” ∅ ［ 《 【 ∅ ∅ ］ 》 】 ∅ ∅ 、 ？ ヽ ￣ ／ 。 ！ ヾ ＿ ＼ "
    "， ゛ ゝ ー ∥ ． ゜ ゞ ― ｜ ・ ´ 〃 ‐ 〇 ： ｀ 仝 〜 ∅ ； ¨ 々 … ∅ ∅ ＾ 〆 ‥ ∅";
// Only marks listed here change with the width; the opening quotes ‘ and “, for instance, are the
// same in both tables.
const char kSymbolsZenHan[] = "（ ｛ ） ｝ ’ ” ［ ］ ？ ／ ！ ＿ ， ． ｜ ： ｀ 〜 ； ＾";
const char kSymbolsHan[] = "( { ) } ' \" [ ] ? / ! _ , . | : ` ~ ; ^";

const char kSigns[] =
    "＋ ＜ √ ∧ ∈ － ＞ ∠ ∨ ∋ ± ≦ ⊥ ￢ ⊆ × ≧ ⌒ ⇒ ⊇ ÷ ≪ ∂ ⇔ ⊂ ＝ ≫ ∫ ∀ ⊃ "
    "≠ ∞ ∬ ∃ ∪ ≡ ∽ ∴ ♂ ∩ ≒ ∝ ∵ ♀ ∇ ＃ ＠ 〒 ♯ † ＆ § 〓 ♭ ‡ ＊ ※ ◯ ♪ ¶ "
    "￥ ￠ Å ° ∅ ＄ ￡ ‰ ′ ∅ ℃ ％ ∅ ″ ∅";
const char kSignsZenHan[] = "＋ ＜ － ＞ ＝ ＃ ＠ ＆ ＊ ＄ ％ ￥";
const char kSignsHan[] = "+ < - > = # @ & * $ % \\";

// Each group steps five letters through the alphabet: α ζ λ π φ, then β η μ ρ χ. With 24 letters,
// the 25th place is empty.
const char kGreek[] =
    "α ζ λ π φ β η μ ρ χ γ θ ν σ ψ δ ι ξ τ ω ε κ ο υ ∅ "
    "Α Ζ Λ Π Φ Β Η Μ Ρ Χ Γ Θ Ν Σ Ψ Δ Ι Ξ Τ Ω Ε Κ Ο Υ ∅";

const char kEnclosed[] =
    "① ② ③ ④ ⑤ ⑥ ⑦ ⑧ ⑨ ⑩ ⑪ ⑫ ⑬ ⑭ ⑮ ⑯ ⑰ ⑱ ⑲ ⑳ "
    "Ⅰ Ⅱ Ⅲ Ⅳ Ⅴ Ⅵ Ⅶ Ⅷ Ⅸ Ⅹ ⅰ ⅱ ⅲ ⅳ ⅴ ⅵ ⅶ ⅷ ⅸ ⅹ "
    "㍉ ㌔ ㌢ ㍍ ㌘ ㌧ ㌃ ㌶ ㍑ ㍗ ㌍ ㌦ ㌣ ㌫ ㍊ ㌻ ㎜ ㎝ ㎞ ㎡ ㎎ ㎏ ㏄ ∅ ∅ "
    "№ ㏍ ℡ ∑ ∮ ㊤ ㊥ ㊦ ㊧ ㊨ ㈱ ㈲ ㈹ ∟ ⊿ ㍾ ㍽ ㍼ ㍻ ∅ ￤ 〝 〟 ＇ ＂";

const char kFaces[] =
    "(^_^) (^_^;) m(_ _)m (;_;) (^_^)/ (^^) (^^;) <(_ _)> (/_;) (^^)/ (^o^) ^^; _(._.)_ "
    "(T_T) (^^)/~~~ (*^_^*) (-_-;) _(_^_)_ ('_') (^_^)/~ :-) (^_-) (^O^) (>_<) (?_?) :-( "
    "(^-^) (~o~) (*_*) (=_=) :-O (^_^)v !(^^)! (@_@) (-_-)";

}  // namespace

const CharTables& Tables() {
  // Built once from the texts above and kept for the process.
  static const CharTables tables = [] {
    // The order matters: Swap and Vertical read tables that must already be filled. The last index
    // of the kana tables is the width, 0 for half and 1 for full.
    CharTables t;
    t.kanaH[0][1] = Split(kHiragana);
    t.kanaH[0][0] = Swap(t.kanaH[0][1], kKanaPunct, kKanaPunctHalf);
    t.kanaH[1][1] = Split(kKatakana);
    t.kanaH[1][0] = Split(kKatakanaHalf);
    t.kanaV[0][1] = Vertical(t.kanaH[0][1], "「 」 ・ 、 。");
    t.kanaV[0][0] = Vertical(t.kanaH[0][0], "｢ ｣ ･ ､ ｡");
    t.kanaV[1][1] = Vertical(t.kanaH[1][1], "「 」 ・ 、 。");
    t.kanaV[1][0] = Vertical(t.kanaH[1][0], "｢ ｣ ･ ､ ｡");
    t.letters[1] = Split(kLetters);
    t.letters[0] = Split(kLettersHalf);
    t.numerals[1][0] = Split(kNumeralsUp);
    t.numerals[1][1] = Split(kNumeralsDown);
    t.numerals[0][0] = Split(kNumeralsUpHalf);
    t.numerals[0][1] = Split(kNumeralsDownHalf);
    t.symbols[1] = Split(kSymbols);
    t.symbols[0] = Swap(t.symbols[1], kSymbolsZenHan, kSymbolsHan);
    t.signs[1] = Split(kSigns);
    t.signs[0] = Swap(t.signs[1], kSignsZenHan, kSignsHan);
    t.greek = Split(kGreek);
    t.enclosed = Split(kEnclosed);
    // Face marks may hold a blank ("m(_ _)m"): split at the separators of
    // this list only, which are single blanks between marks.
    std::string faces = kFaces;
    std::vector<std::string> marks;
    // Each mark listed here must occur in kFaces, because replace throws when find returns npos. A
    // new face with a blank has to be added to both.
    const char* const kBlankMarks[] = {"m(_ _)m", "<(_ _)>"};
    for (const char* mark : kBlankMarks) {
      std::string m = mark, placeholder = m;
      // The byte 1 is not whitespace to the stream, so "m(_ _)m" passes through Split as one
      // entry; the loop below puts the blank back.
      for (char& c : placeholder) c = c == ' ' ? '\x01' : c;
      faces.replace(faces.find(m), m.size(), placeholder);
    }
    for (std::string& f : Split(faces.c_str())) {
      for (char& c : f) c = c == '\x01' ? ' ' : c;
      marks.push_back(f);
    }
    t.faces = marks;
    return t;
  }();
  return tables;
}

}  // namespace QUIB_CK
