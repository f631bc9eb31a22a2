#include "dic/dic_res_blocks.h"

#include <array>

namespace {

// --- Common-header templates ------------------------------------------------
// File id "DIC", a file detail naming the format, the header mark at byte 31
// and the format magic at bytes 60-63; every other byte zero.
constexpr std::array<BYTE, 128> CmnHeader(const char* detail) {
  std::array<BYTE, 128> h{};
  h[0] = 'D';
  h[1] = 'I';
  h[2] = 'C';
  for (int i = 0; detail[i] != 0 && i < 8; ++i) h[8 + i] = static_cast<BYTE>(detail[i]);
  h[31] = 1;
  h[60] = 0x19;
  h[61] = 0x89;
  h[62] = 0x02;
  h[63] = 0x22;
  return h;
}

constexpr std::array<BYTE, 128> lpResCmnHeader = CmnHeader("QUIB20");
constexpr std::array<BYTE, 128> lpResPDicCmnHeader = CmnHeader("QUIB");
constexpr std::array<BYTE, 128> lpRes16CmnHeader = CmnHeader("QUIB16");

// --- Topics of new user dictionaries, Shift-JIS ---------------------------------
// ユーザー辞書
const BYTE lpUserDicTopic[14] = {0x83, 0x86, 0x81, 0x5B, 0x83, 0x55,
                                 0x81, 0x5B, 0x8E, 0xAB, 0x8F, 0x91};
// QUIB15省入力学習ﾃﾞｰﾀ
const BYTE lpFwdMatchUserDicTopic[22] = {'Q',  'U',  'I',  'B',  '1',  '5',  0x8F,
                                         0xC8, 0x93, 0xFC, 0x97, 0xCD, 0x8A, 0x77,
                                         0x8F, 0x4B, 0xC3, 0xDE, 0xB0, 0xC0};
// QUIB16ﾕｰｻﾞｰ辞書
const BYTE lp16UserDicTopic[18] = {'Q',  'U',  'I',  'B',  '1',  '6',  0xD5, 0xB0,
                                   0xBB, 0xDE, 0xB0, 0x8E, 0xAB, 0x8F, 0x91};

// --- Reading-code table ---------------------------------------------------------
// The code of each reading byte in the double arrays (16-bit big-endian, byte
// value b at offset 2b), a permutation of 1 to 256 that gives the smallest
// codes to the bytes met most in readings. Two zero bytes follow the table.
constexpr std::array<BYTE, 514> ReadingCodes() {
  std::array<BYTE, 514> t{};
  int code = 1;
  auto give = [&t, &code](int from, int to) {
    for (int b = from; b <= to; ++b, ++code) {
      t[2 * b] = static_cast<BYTE>(code >> 8);
      t[2 * b + 1] = static_cast<BYTE>(code);
    }
  };
  give(0xFD, 0xFD);  // the end mark of a key
  give(0xDE, 0xDF);  // voiced and semi-voiced marks
  give(0xB1, 0xDD);  // ｱ to ﾝ
  give(0xA6, 0xAF);  // ｦ and the small kana
  give(0xA1, 0xA5);  // ｡｢｣､･
  give(0xB0, 0xB0);  // ｰ
  give(0x40, 0x7F);
  give(0x20, 0x3F);
  give(0x80, 0x9F);
  give(0xE0, 0xFC);  // the extension codes first
  give(0xFE, 0xFF);
  give(0x00, 0x1F);
  give(0xA0, 0xA0);
  return t;
}
constexpr std::array<BYTE, 514> lpResDouble = ReadingCodes();

// --- First keys of the blocks of a new dictionary ----------------------------------
// 468 keys of 16 bytes in ascending byte order and an empty one. Readings
// of user dictionaries are mostly half-width katakana, so each letter ｱ to
// ﾝ starts ten blocks (the letter alone, then followed by ｶ ｻ ﾀ ﾅ ﾊ ﾏ ﾔ ﾗ
// and ﾞ); "!" (the lowest reading byte), "0", "A", the small kana and the
// extension codes start one each.
constexpr int kResBlockKeys = 468;
constexpr int kResBlockKeyLen = 16;

constexpr std::array<BYTE, (kResBlockKeys + 1) * kResBlockKeyLen> BlockKeys() {
  std::array<BYTE, (kResBlockKeys + 1) * kResBlockKeyLen> t{};
  int n = 0;
  auto key = [&t, &n](BYTE first, BYTE second) {
    t[n * kResBlockKeyLen] = first;
    t[n * kResBlockKeyLen + 1] = second;
    ++n;
  };
  key('!', 0);
  key('0', 0);
  key('A', 0);
  for (int b = 0xA6; b <= 0xAF; ++b) key(static_cast<BYTE>(b), 0);
  const BYTE seconds[] = {0, 0xB6, 0xBB, 0xC0, 0xC5, 0xCA, 0xCF, 0xD4, 0xD7, 0xDE};
  for (int b = 0xB1; b <= 0xDD; ++b) {
    for (BYTE s : seconds) key(static_cast<BYTE>(b), s);
  }
  for (int b = 0xE0; b <= 0xE4; ++b) key(static_cast<BYTE>(b), 0);
  return t;
}
constexpr std::array<BYTE, (kResBlockKeys + 1)* kResBlockKeyLen> lpResBlockInfo = BlockKeys();
static_assert(sizeof lpResBlockInfo == 7504, "468 keys and the empty one");
static_assert(lpResBlockInfo[(kResBlockKeys - 1) * kResBlockKeyLen] == 0xE4 &&
                  lpResBlockInfo[kResBlockKeys * kResBlockKeyLen] == 0,
              "every key is placed");

// --- Names of the registration parts of speech -------------------------------------
// 70 names, numbered from 1, Shift-JIS in 16 NUL-padded bytes each.
const BYTE kHinsiNames[70][16] = {
    "\x96\xBC\x8E\x8C",                                  // 1 名詞
    "\x8C\xC5\x97\x4C\x90\x6C\x90\xA9",                  // 2 固有人姓
    "\x8C\xC5\x97\x4C\x90\x6C\x96\xBC",                  // 3 固有人名
    "\x8C\xC5\x97\x4C\x90\x6C\x91\xBC",                  // 4 固有人他
    "\x8C\xC5\x97\x4C\x92\x6E\x96\xBC",                  // 5 固有地名
    "\x8C\xC5\x97\x4C\x91\x67\x90\x44",                  // 6 固有組織
    "\x8C\xC5\x97\x4C\x8F\xA4\x95\x69",                  // 7 固有商品
    "\x8C\xC5\x97\x4C\x88\xEA\x94\xCA",                  // 8 固有一般
    "\x96\xBC\x8E\x8C\x83\x54\x95\xCF",                  // 9 名詞サ変
    "\x96\xBC\x8E\x8C\x83\x55\x95\xCF",                  // 10 名詞ザ変
    "\x96\xBC\x8E\x8C\x8C\x60\x93\xAE",                  // 11 名詞形動
    "\x96\xBC\x83\x54\x8C\x60\x93\xAE",                  // 12 名サ形動
    "\x90\x94\x8E\x8C",                                  // 13 数詞
    "\x95\x9B\x8E\x8C",                                  // 14 副詞
    "\x98\x41\x91\xCC\x8E\x8C",                          // 15 連体詞
    "\x90\xDA\x91\xB1\x8E\x8C",                          // 16 接続詞
    "\x8A\xB4\x93\xAE\x8E\x8C",                          // 17 感動詞
    "\x93\xC6\x97\xA7\x8C\xEA",                          // 18 独立語
    "\x90\xDA\x93\xAA\x8C\xEA",                          // 19 接頭語
    "\x8A\xA5\x90\x94\x8E\x8C",                          // 20 冠数詞
    "\x90\xDA\x94\xF6\x8C\xEA",                          // 21 接尾語
    "\x8F\x95\x90\x94\x8E\x8C",                          // 22 助数詞
    "\x83\x4A\x8D\x73\x8C\xDC\x92\x69",                  // 23 カ行五段
    "\x83\x4B\x8D\x73\x8C\xDC\x92\x69",                  // 24 ガ行五段
    "\x83\x54\x8D\x73\x8C\xDC\x92\x69",                  // 25 サ行五段
    "\x83\x5E\x8D\x73\x8C\xDC\x92\x69",                  // 26 タ行五段
    "\x83\x69\x8D\x73\x8C\xDC\x92\x69",                  // 27 ナ行五段
    "\x83\x6F\x8D\x73\x8C\xDC\x92\x69",                  // 28 バ行五段
    "\x83\x7D\x8D\x73\x8C\xDC\x92\x69",                  // 29 マ行五段
    "\x83\x89\x8D\x73\x8C\xDC\x92\x69",                  // 30 ラ行五段
    "\x83\x8F\x8D\x73\x8C\xDC\x92\x69",                  // 31 ワ行五段
    "\x83\x6E\x8D\x73\x8E\x6C\x92\x69",                  // 32 ハ行四段
    "\x88\xEA\x92\x69\x93\xAE\x8E\x8C",                  // 33 一段動詞
    "\x83\x4A\x95\xCF\x93\xAE\x8E\x8C",                  // 34 カ変動詞
    "\x83\x54\x95\xCF\x93\xAE\x8E\x8C",                  // 35 サ変動詞
    "\x83\x55\x95\xCF\x93\xAE\x8E\x8C",                  // 36 ザ変動詞
    "\x8C\x60\x97\x65\x8E\x8C",                          // 37 形容詞
    "\x8C\x60\x97\x65\x8E\x8C\x83\x45",                  // 38 形容詞ウ
    "\x8C\x60\x97\x65\x93\xAE\x8E\x8C",                  // 39 形容動詞
    "\x8C\x60\x93\xAE\x83\x5E\x83\x8A",                  // 40 形動タリ
    "\x92\x50\x8A\xBF\x8E\x9A",                          // 41 単漢字
    "\x8F\x49\x8F\x95\x8E\x8C",                          // 42 終助詞
    "\x83\x8F\x8D\x73\x8C\xDC\x92\x69\x89\xB9\x95\xD6",  // 43 ワ行五段音便
    "\x83\x69\x95\xCF\x93\xAE\x8E\x8C",                  // 44 ナ変動詞
    "\x83\x89\x95\xCF\x93\xAE\x8E\x8C",                  // 45 ラ変動詞
    "\x83\x4A\x8D\x73\x8F\xE3\x93\xF1\x92\x69",          // 46 カ行上二段
    "\x83\x4B\x8D\x73\x8F\xE3\x93\xF1\x92\x69",          // 47 ガ行上二段
    "\x83\x5E\x8D\x73\x8F\xE3\x93\xF1\x92\x69",          // 48 タ行上二段
    "\x83\x5F\x8D\x73\x8F\xE3\x93\xF1\x92\x69",          // 49 ダ行上二段
    "\x83\x6E\x8D\x73\x8F\xE3\x93\xF1\x92\x69",          // 50 ハ行上二段
    "\x83\x6F\x8D\x73\x8F\xE3\x93\xF1\x92\x69",          // 51 バ行上二段
    "\x83\x7D\x8D\x73\x8F\xE3\x93\xF1\x92\x69",          // 52 マ行上二段
    "\x83\x84\x8D\x73\x8F\xE3\x93\xF1\x92\x69",          // 53 ヤ行上二段
    "\x83\x89\x8D\x73\x8F\xE3\x93\xF1\x92\x69",          // 54 ラ行上二段
    "\x83\x4A\x8D\x73\x89\xBA\x93\xF1\x92\x69",          // 55 カ行下二段
    "\x83\x4B\x8D\x73\x89\xBA\x93\xF1\x92\x69",          // 56 ガ行下二段
    "\x83\x54\x8D\x73\x89\xBA\x93\xF1\x92\x69",          // 57 サ行下二段
    "\x83\x55\x8D\x73\x89\xBA\x93\xF1\x92\x69",          // 58 ザ行下二段
    "\x83\x5E\x8D\x73\x89\xBA\x93\xF1\x92\x69",          // 59 タ行下二段
    "\x83\x5F\x8D\x73\x89\xBA\x93\xF1\x92\x69",          // 60 ダ行下二段
    "\x83\x69\x8D\x73\x89\xBA\x93\xF1\x92\x69",          // 61 ナ行下二段
    "\x83\x6E\x8D\x73\x89\xBA\x93\xF1\x92\x69",          // 62 ハ行下二段
    "\x83\x6F\x8D\x73\x89\xBA\x93\xF1\x92\x69",          // 63 バ行下二段
    "\x83\x7D\x8D\x73\x89\xBA\x93\xF1\x92\x69",          // 64 マ行下二段
    "\x83\x84\x8D\x73\x89\xBA\x93\xF1\x92\x69",          // 65 ヤ行下二段
    "\x83\x89\x8D\x73\x89\xBA\x93\xF1\x92\x69",          // 66 ラ行下二段
    "\x83\x8F\x8D\x73\x89\xBA\x93\xF1\x92\x69",          // 67 ワ行下二段
    "\x8C\x60\x97\x65\x8E\x8C\x83\x43",                  // 68 形容詞イ
    "\x8C\x60\x97\x65\x8E\x8C\x83\x47",                  // 69 形容詞エ
    "\x8A\xE7\x95\xB6\x8E\x9A",                          // 70 顔文字
};
static_assert(sizeof kHinsiNames == 1120, "70 names of 16 bytes");

}  // namespace

const tagRESBLOCK g_ResBlocks[kResBlockCount] = {
    {"RESBLOCKINFO", lpResBlockInfo.data(), sizeof lpResBlockInfo},
    {"RESCMNHEADER", lpResCmnHeader.data(), sizeof lpResCmnHeader},
    {"RESDICHINSISTRING", &kHinsiNames[0][0], sizeof kHinsiNames},
    {"RESDOUBLE", lpResDouble.data(), sizeof lpResDouble},
    {"USERDICTOPIC", lpUserDicTopic, sizeof lpUserDicTopic},
    {"FWDMATCHUSERDICTOPIC", lpFwdMatchUserDicTopic, sizeof lpFwdMatchUserDicTopic},
    {"RES16CMNHEADER", lpRes16CmnHeader.data(), sizeof lpRes16CmnHeader},
    {"16USERDICTOPIC", lp16UserDicTopic, sizeof lp16UserDicTopic},
    {"RESPDICCMNHEADER", lpResPDicCmnHeader.data(), sizeof lpResPDicCmnHeader},
};
