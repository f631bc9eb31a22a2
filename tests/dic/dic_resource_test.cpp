// The engine's built-in tables and their lookup by name.
#include "dic/dic_resource.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "common/dic_request.h"
#include "dic/cmn_header.h"
#include "dic/dic_error.h"
#include "dic/dic_lib_unix.h"
#include "reading_codes.h"

namespace {

using Bytes = std::vector<BYTE>;

// Shift-JIS (the Windows code page) to UTF-8 through the C library.
std::string FromSjis(const char* sjis) {
  iconv_t cd = iconv_open("UTF-8", "CP932");
  // The "?" makes the caller's comparison fail with readable output when the C library lacks this
  // conversion.
  if (cd == reinterpret_cast<iconv_t>(-1)) return "?";
  std::string in(sjis);
  char out[128] = {};
  char* src = in.data();
  char* dst = out;
  // One byte is held back so that the zeroed buffer always ends in a terminator. The result of
  // iconv is not checked: input it cannot convert leaves the text cut short, which then fails the
  // comparison.
  size_t inLeft = in.size(), outLeft = sizeof out - 1;
  iconv(cd, &src, &inLeft, &dst, &outLeft);
  iconv_close(cd);
  return out;
}

TEST(DicResource, RegistrationNamesAreNumberedFromOne) {
  CDicResource res;
  tagHINSTR list[kHinsiCount];
  dSetLastError(77);
  ASSERT_EQ(1, res.GetRegWordStyle(list));
  EXPECT_EQ(static_cast<DWORD>(DICERR_NONE), dGetLastError()) << "the last error is cleared";
  // The order is part of the check, because a name's position gives its number: index 0 is number
  // 1. Inserting a name would shift every number after it.
  const char* names[kHinsiCount] = {
      "名詞",         "固有人姓",   "固有人名",   "固有人他",   "固有地名",   "固有組織",
      "固有商品",     "固有一般",   "名詞サ変",   "名詞ザ変",   "名詞形動",   "名サ形動",
      "数詞",         "副詞",       "連体詞",     "接続詞",     "感動詞",     "独立語",
      "接頭語",       "冠数詞",     "接尾語",     "助数詞",     "カ行五段",   "ガ行五段",
      "サ行五段",     "タ行五段",   "ナ行五段",   "バ行五段",   "マ行五段",   "ラ行五段",
      "ワ行五段",     "ハ行四段",   "一段動詞",   "カ変動詞",   "サ変動詞",   "ザ変動詞",
      "形容詞",       "形容詞ウ",   "形容動詞",   "形動タリ",   "単漢字",     "終助詞",
      "ワ行五段音便", "ナ変動詞",   "ラ変動詞",   "カ行上二段", "ガ行上二段", "タ行上二段",
      "ダ行上二段",   "ハ行上二段", "バ行上二段", "マ行上二段", "ヤ行上二段", "ラ行上二段",
      "カ行下二段",   "ガ行下二段", "サ行下二段", "ザ行下二段", "タ行下二段", "ダ行下二段",
      "ナ行下二段",   "ハ行下二段", "バ行下二段", "マ行下二段", "ヤ行下二段", "ラ行下二段",
      "ワ行下二段",   "形容詞イ",   "形容詞エ",   "顔文字",
  };
  for (int i = 0; i < kHinsiCount; ++i) {
    EXPECT_EQ(static_cast<DWORD>(i + 1), list[i].dwHinsiNo);
    // This has to hold before FromSjis reads the field as a C string. The longest names have six
    // double-byte characters, 12 bytes, so they leave room for the padding.
    ASSERT_EQ(0, list[i].szName[15]) << "NUL-padded within 16 bytes";
    EXPECT_EQ(std::string(names[i]), FromSjis(list[i].szName)) << "number " << i + 1;
  }
}

TEST(DicResource, TemplatesOfNewFiles) {
  CDicResource res;
  const BYTE* topic = res.GetUserDicTopic();
  ASSERT_NE(nullptr, topic);
  // The thirteenth byte compared is the terminator, so a longer text with the same beginning would
  // fail.
  EXPECT_EQ((Bytes{0x83, 0x86, 0x81, 0x5B, 0x83, 0x55, 0x81, 0x5B, 0x8E, 0xAB, 0x8F, 0x91, 0}),
            Bytes(topic, topic + 13));
  EXPECT_EQ(std::string("QUIB15省入力学習ﾃﾞｰﾀ"),
            FromSjis(reinterpret_cast<const char*>(res.GetFwdMatchUserDicTopic())));

  const struct {
    const BYTE* image;
    const char* detail;
  } headers[] = {{res.GetCmnHeader(), "QUIB20"}, {res.GetPlainDicCmnHeader(), "QUIB"}};
  // Both header images have to pass the same checks and differ here only in the detail text.
  for (const auto& h : headers) {
    ASSERT_NE(nullptr, h.image);
    CCmnHeader header;
    header.SetData(h.image);
    EXPECT_EQ(1, header.IsMvDic());
    EXPECT_EQ(1, header.IsQuibDic());
    EXPECT_EQ(
        std::string(h.detail),
        std::string(reinterpret_cast<const char*>(header.GetMVFileDetail()), strlen(h.detail)));
    // The comparison above covers just the expected length, so "QUIB" would also match the start
    // of "QUIB20". The zero after it tells the two apart.
    EXPECT_EQ(0, header.GetMVFileDetail()[strlen(h.detail)]);
    EXPECT_EQ(1, h.image[31]);
    EXPECT_EQ((Bytes{0x19, 0x89, 0x02, 0x22}), Bytes(h.image + 60, h.image + 64));
    EXPECT_EQ(0, h.image[64]) << "no title";
  }
}

TEST(DicResource, ReadingCodesArePermutationOfOneTo256) {
  CDicResource res;
  const BYTE* codes = res.GetCodeData();
  ASSERT_NE(nullptr, codes);
  // Each byte value has a two-byte entry, high byte first: the entry of 0xA0 starts at 320 and
  // holds 0x01 0x00 for 256.
  auto code = [codes](int b) { return codes[2 * b] << 8 | codes[2 * b + 1]; };
  std::set<int> seen;
  for (int b = 0; b < 256; ++b) seen.insert(code(b));
  // 256 different codes with lowest 1 and highest 256 leave no gap, which makes the table a
  // permutation.
  EXPECT_EQ(256u, seen.size());
  EXPECT_EQ(1, *seen.begin());
  EXPECT_EQ(256, *seen.rbegin());
  // With the lowest code on the end mark, a key sorts before any longer key that begins with it
  // when compared by these codes.
  EXPECT_EQ(1, code(0xFD)) << "the end mark";
  EXPECT_EQ(2, code(0xDE));
  EXPECT_EQ(4, code(0xB1));
  EXPECT_EQ(48, code(0xDD));
  EXPECT_EQ(256, code(0xA0));
  std::vector<BYTE> rule = quibtest::ReadingCodeImage();
  EXPECT_TRUE(std::equal(rule.begin(), rule.end(), codes))
      << "the built-in table is the one the tests build from the rule";
}

TEST(DicResource, FirstKeysOfNewBlocksAscend) {
  CDicResource res;
  const BYTE* keys = res.GetIndexData();
  ASSERT_NE(nullptr, keys);
  std::vector<std::string> list;
  // A key starting with a zero byte ends the table. The limit inside the loop stops the walk if
  // that end is missing, and the exact count of 468 is checked afterwards.
  for (int k = 0; keys[k * kResIndexKeyLen] != 0; ++k) {
    ASSERT_LT(k, 469);
    list.emplace_back(reinterpret_cast<const char*>(keys + k * kResIndexKeyLen));
  }
  ASSERT_EQ(468u, list.size());
  EXPECT_EQ("!", list.front());
  for (size_t k = 1; k < list.size(); ++k) {
    // The first two bytes are compared as one big-endian number and must strictly rise, so two
    // keys may not share both. A one-byte key counts its terminator as the second byte: "!" gives
    // 0x21 * 256 + 0 = 8448.
    EXPECT_LT(static_cast<unsigned char>(list[k - 1][0]) * 256 +
                  static_cast<unsigned char>(list[k - 1][1]),
              static_cast<unsigned char>(list[k][0]) * 256 + static_cast<unsigned char>(list[k][1]))
        << "key " << k;
  }
}

TEST(DicResource, OnlyTheLibrarysOwnModuleHasTheTables) {
  // An unknown name in the library's own module ends in null after passing through both loading
  // calls, so the lookup can be chained and tested once at the end.
  EXPECT_EQ(nullptr, dLockResource(dLoadResource(dGetModuleHandle(szMyDllName), "RESNOTHING")));
  EXPECT_EQ(nullptr, dGetModuleHandle("/tmp/other.so"));
}

}  // namespace
