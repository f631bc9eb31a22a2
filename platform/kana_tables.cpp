#include "platform/kana_tables.h"

namespace {
constexpr unsigned char kDaku = kDakuten;
constexpr unsigned char kHandaku = kHandakuten;
}  // namespace

// Hiragana U+3041-U+3094 in code-point order; the comment shows the
// hiragana, the katakana 0x60 above it and the reading code ("-" for an
// extension byte).
const KanaSound kKanaSounds[kKanaSoundCount] = {
    {0xA7, 0},        // ぁ ァ ｧ
    {0xB1, 0},        // あ ア ｱ
    {0xA8, 0},        // ぃ ィ ｨ
    {0xB2, 0},        // い イ ｲ
    {0xA9, 0},        // ぅ ゥ ｩ
    {0xB3, 0},        // う ウ ｳ
    {0xAA, 0},        // ぇ ェ ｪ
    {0xB4, 0},        // え エ ｴ
    {0xAB, 0},        // ぉ ォ ｫ
    {0xB5, 0},        // お オ ｵ
    {0xB6, 0},        // か カ ｶ
    {0xB6, kDaku},    // が ガ ｶﾞ
    {0xB7, 0},        // き キ ｷ
    {0xB7, kDaku},    // ぎ ギ ｷﾞ
    {0xB8, 0},        // く ク ｸ
    {0xB8, kDaku},    // ぐ グ ｸﾞ
    {0xB9, 0},        // け ケ ｹ
    {0xB9, kDaku},    // げ ゲ ｹﾞ
    {0xBA, 0},        // こ コ ｺ
    {0xBA, kDaku},    // ご ゴ ｺﾞ
    {0xBB, 0},        // さ サ ｻ
    {0xBB, kDaku},    // ざ ザ ｻﾞ
    {0xBC, 0},        // し シ ｼ
    {0xBC, kDaku},    // じ ジ ｼﾞ
    {0xBD, 0},        // す ス ｽ
    {0xBD, kDaku},    // ず ズ ｽﾞ
    {0xBE, 0},        // せ セ ｾ
    {0xBE, kDaku},    // ぜ ゼ ｾﾞ
    {0xBF, 0},        // そ ソ ｿ
    {0xBF, kDaku},    // ぞ ゾ ｿﾞ
    {0xC0, 0},        // た タ ﾀ
    {0xC0, kDaku},    // だ ダ ﾀﾞ
    {0xC1, 0},        // ち チ ﾁ
    {0xC1, kDaku},    // ぢ ヂ ﾁﾞ
    {0xAF, 0},        // っ ッ ｯ
    {0xC2, 0},        // つ ツ ﾂ
    {0xC2, kDaku},    // づ ヅ ﾂﾞ
    {0xC3, 0},        // て テ ﾃ
    {0xC3, kDaku},    // で デ ﾃﾞ
    {0xC4, 0},        // と ト ﾄ
    {0xC4, kDaku},    // ど ド ﾄﾞ
    {0xC5, 0},        // な ナ ﾅ
    {0xC6, 0},        // に ニ ﾆ
    {0xC7, 0},        // ぬ ヌ ﾇ
    {0xC8, 0},        // ね ネ ﾈ
    {0xC9, 0},        // の ノ ﾉ
    {0xCA, 0},        // は ハ ﾊ
    {0xCA, kDaku},    // ば バ ﾊﾞ
    {0xCA, kHandaku}, // ぱ パ ﾊﾟ
    {0xCB, 0},        // ひ ヒ ﾋ
    {0xCB, kDaku},    // び ビ ﾋﾞ
    {0xCB, kHandaku}, // ぴ ピ ﾋﾟ
    {0xCC, 0},        // ふ フ ﾌ
    {0xCC, kDaku},    // ぶ ブ ﾌﾞ
    {0xCC, kHandaku}, // ぷ プ ﾌﾟ
    {0xCD, 0},        // へ ヘ ﾍ
    {0xCD, kDaku},    // べ ベ ﾍﾞ
    {0xCD, kHandaku}, // ぺ ペ ﾍﾟ
    {0xCE, 0},        // ほ ホ ﾎ
    {0xCE, kDaku},    // ぼ ボ ﾎﾞ
    {0xCE, kHandaku}, // ぽ ポ ﾎﾟ
    {0xCF, 0},        // ま マ ﾏ
    {0xD0, 0},        // み ミ ﾐ
    {0xD1, 0},        // む ム ﾑ
    {0xD2, 0},        // め メ ﾒ
    {0xD3, 0},        // も モ ﾓ
    {0xAC, 0},        // ゃ ャ ｬ
    {0xD4, 0},        // や ヤ ﾔ
    {0xAD, 0},        // ゅ ュ ｭ
    {0xD5, 0},        // ゆ ユ ﾕ
    {0xAE, 0},        // ょ ョ ｮ
    {0xD6, 0},        // よ ヨ ﾖ
    {0xD7, 0},        // ら ラ ﾗ
    {0xD8, 0},        // り リ ﾘ
    {0xD9, 0},        // る ル ﾙ
    {0xDA, 0},        // れ レ ﾚ
    {0xDB, 0},        // ろ ロ ﾛ
    {0xE4, 0},        // ゎ ヮ -
    {0xDC, 0},        // わ ワ ﾜ
    {0xE0, 0},        // ゐ ヰ -
    {0xE1, 0},        // ゑ ヱ -
    {0xA6, 0},        // を ヲ ｦ
    {0xDD, 0},        // ん ン ﾝ
    {0xB3, kDaku},    // ゔ ヴ ｳﾞ
};

const KanaSound kKatakanaExtraSounds[6] = {
    {0xE2, 0},     // ヵ
    {0xE3, 0},     // ヶ
    {0xDC, kDaku}, // ヷ ﾜﾞ
    {0xB2, kDaku}, // ヸ ｲﾞ
    {0xB4, kDaku}, // ヹ ｴﾞ
    {0xA6, kDaku}, // ヺ ｦﾞ
};

// ヰ ｲ, ヱ ｴ, ヵ ｶ, ヶ ｹ, ヮ ﾜ
const unsigned char HhcvtTbl[5] = {0xB2, 0xB4, 0xB6, 0xB9, 0xDC};

// ｡｢｣､･ ｦ ｧｨｩｪｫ ｬｭｮ ｯ ｰ ｱ-ﾝ ﾞﾟ
const WCHAR kHalfWidthToFull[kHalfWidthCount + 1] =
    u"。「」、・"
    u"を"
    u"ぁぃぅぇぉ"
    u"ゃゅょ"
    u"っ"
    u"ー"
    u"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわん"
    u"゛゜";

const SmallKanaPair kSmallKana[kSmallKanaCount] = {
    {u'ぁ', u'あ'}, {u'ぃ', u'い'}, {u'ぅ', u'う'}, {u'ぇ', u'え'}, {u'ぉ', u'お'},
    {u'っ', u'つ'}, {u'ゃ', u'や'}, {u'ゅ', u'ゆ'}, {u'ょ', u'よ'}, {u'ゎ', u'わ'},
    {u'ァ', u'ア'}, {u'ィ', u'イ'}, {u'ゥ', u'ウ'}, {u'ェ', u'エ'}, {u'ォ', u'オ'},
    {u'ッ', u'ツ'}, {u'ャ', u'ヤ'}, {u'ュ', u'ユ'}, {u'ョ', u'ヨ'}, {u'ヮ', u'ワ'},
    {u'ヵ', u'カ'}, {u'ヶ', u'ケ'},
    {u'ｧ', u'ｱ'}, {u'ｨ', u'ｲ'}, {u'ｩ', u'ｳ'}, {u'ｪ', u'ｴ'}, {u'ｫ', u'ｵ'},
    {u'ｬ', u'ﾔ'}, {u'ｭ', u'ﾕ'}, {u'ｮ', u'ﾖ'}, {u'ｯ', u'ﾂ'},
};

int KanaReadingCode(WCHAR c) {
  const KanaSound* s = nullptr;
  if (c >= 0x3041 && c <= 0x3094) {
    s = &kKanaSounds[c - 0x3041];
  } else if (c >= 0x30A1 && c <= 0x30F4) {
    s = &kKanaSounds[c - 0x30A1];
  } else if (c >= 0x30F5 && c <= 0x30FA) {
    s = &kKatakanaExtraSounds[c - 0x30F5];
  } else {
    return -1;
  }
  return s->mark << 8 | s->code;
}

DWORD HiraganaHalfEntry(WCHAR hiragana) {
  const KanaSound& s = kKanaSounds[hiragana - 0x3041];
  if (s.code >= 0xE0) return hiragana;
  DWORD entry = 0xFEC0u + s.code;
  entry |= 0x10000;
  if (s.mark == kDakuten) entry |= 0x1000000;
  if (s.mark == kHandakuten) entry |= 0x2000000;
  return entry;
}
