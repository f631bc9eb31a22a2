// Segmentation information of a word: its byte forms and the request
// record.
#include "dic/kugiri_info.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/dic_request.h"
#include "dic/dic_error.h"
#include "dic/dic_lib_unix.h"

namespace {

using Bytes = std::vector<BYTE>;

// A request for reading ｶﾝｼﾞ as a godan verb of row 2 (analysis bytes
// 15, 17 = 80, 40).
tagKGRINF Request(BYTE yomiLen) {
  tagKGRINF kgr = {};
  kgr.byYomiLen = yomiLen;
  // A length of 4 gives B1 B2 B3 B4; the remainder keeps the bytes between 0xB1 and 0xD8.
  for (BYTE i = 0; i < yomiLen; ++i) kgr.abyYomi[i] = static_cast<BYTE>(0xB1 + i % 40);
  kgr.byKugiri1 = 7;
  kgr.byKugiri2 = 3;
  kgr.abyHinsi[15] = 0x80;
  kgr.abyHinsi[17] = 0x40;
  return kgr;
}

Bytes Encode(const CKugiriInfo& info) {
  // The buffer has 8 bytes more than GetSize() promises, and the length that was answered is
  // compared with GetSize() before the result is cut to it.
  Bytes out(info.GetSize() + 8, 0xEE);
  WORD length = 0;
  EXPECT_EQ(1, info.GetKugiriData(out.data(), length));
  EXPECT_EQ(info.GetSize(), length);
  out.resize(length);
  return out;
}

TEST(KugiriInfo, CurrentFormFromARequest) {
  tagKGRINF kgr = Request(4);
  CKugiriInfo info;
  ASSERT_EQ(1, info.SetKugiriInfo(&kgr));
  // The size byte does not count itself: form, L, 4 reading bytes, two segmentation bytes and two
  // key bytes make 10, and 11 bytes are stored.
  Bytes stored = Encode(info);
  // size 10, form 64, L 4, reading, the two bytes, key (godan, row 2).
  EXPECT_EQ((Bytes{10, 64, 4, 0xB1, 0xB2, 0xB3, 0xB4, 7, 3, 0x80, 0x02}), stored);
  EXPECT_EQ(4u + 7u, stored.size()) << "L + 7 bytes";

  CKugiriInfo back;
  WORD used = 0;
  ASSERT_EQ(1, back.SetKugiriData(stored.data(), static_cast<DWORD>(stored.size()), used));
  EXPECT_EQ(stored.size(), used);
  tagKGRINF out;
  // Filled with 0xEE so that the terminator and the zero analysis bytes must be written by
  // GetKugiriInfo to pass.
  memset(&out, 0xEE, sizeof out);
  back.GetKugiriInfo(&out);
  EXPECT_EQ(4, out.byYomiLen);
  EXPECT_EQ(0, memcmp(out.abyYomi, kgr.abyYomi, 4));
  EXPECT_EQ(0, out.abyYomi[4]) << "the reading is terminated";
  EXPECT_EQ(0, memcmp(out.abyHinsi, kgr.abyHinsi, kHinsiAnlLen));
}

TEST(KugiriInfo, ExtraBytesAndTwoByteSizesAreKept) {
  // A size of 200: L 32, six fixed bytes, 162 extra bytes.
  Bytes stored = {0xC8, 0x01, 64, 32};
  // The size above is stored low seven bits first, with the high bit announcing another byte: 0x48
  // + (1 << 7) = 200. Together with its own two bytes the form takes 202.
  for (int i = 0; i < 32; ++i) stored.push_back(0xB1);
  stored.insert(stored.end(), {1, 2, 0x01, 0x00});
  for (int i = 0; i < 162; ++i) stored.push_back(static_cast<BYTE>(i));
  CKugiriInfo info;
  WORD used = 0;
  ASSERT_EQ(1, info.SetKugiriData(stored.data(), static_cast<DWORD>(stored.size()), used));
  EXPECT_EQ(202, used);
  EXPECT_EQ(202, info.GetSize());
  CKugiriInfo copy;
  // Copy must carry the 162 extra bytes too, or the encoded copy would differ from the stored
  // bytes.
  ASSERT_EQ(1, copy.Copy(info));
  EXPECT_EQ(stored, Encode(copy));
}

TEST(KugiriInfo, DamagedFormsAreRefused) {
  const struct {
    const char* what;
    Bytes stored;
  } cases[] = {
      {"size past the bytes", {10, 64, 4, 0xB1}},
      {"reading longer than the size allows", {6, 64, 4, 0xB1, 0xB2, 0xB3, 0xB4}},
      {"reading over 32 bytes", {0x7F, 64, 33}},
      {"a two-byte size cut short", {0x80}},
      {"nothing", {}},
  };
  // Case by case: a size of 10 with only 3 bytes after it, a size of 6 where a reading of 4 needs
  // 10, a length of 33, and a lone 0x80 that promises a second size byte. Each must set the damage
  // error and leave the object empty.
  for (const auto& c : cases) {
    CKugiriInfo info;
    WORD used = 9;
    dSetLastError(0);
    EXPECT_EQ(0, info.SetKugiriData(c.stored.data(), static_cast<DWORD>(c.stored.size()), used))
        << c.what;
    EXPECT_EQ(static_cast<DWORD>(DICERR_DAMAGED), dGetLastError()) << c.what;
    EXPECT_EQ(0, info.GetSize()) << c.what;
  }
  tagKGRINF kgr = Request(4);
  // The limit of 32 reading bytes holds for requests as well as for stored forms.
  kgr.byYomiLen = 33;
  CKugiriInfo info;
  EXPECT_EQ(0, info.SetKugiriInfo(&kgr));
}

TEST(KugiriInfo, OlderFormTakesTheFirstByteFromTheCaller) {
  // size, one byte, M 2 and two bytes, seven bytes, L 2 and the reading,
  // segmentation byte 2, six bytes of analysis bytes 9-14 (a noun), then a
  // byte the current form drops.
  Bytes stored = {22, 0, 2, 9, 9, 0, 0, 0, 0, 0, 0, 0, 2, 0xB1, 0xB2, 5, 0, 0, 0, 0, 0x80, 0, 0xFF};
  CKugiriInfo info;
  WORD used = 0;
  // The size of 22 again leaves out its own byte, so 23 bytes are used. The last argument supplies
  // what the old form lacks: the first segmentation byte becomes 12 - 5 = 7.
  ASSERT_EQ(1, info.SetOldKugiriData(stored.data(), static_cast<DWORD>(stored.size()), used, 12));
  EXPECT_EQ(stored.size(), used);
  EXPECT_EQ(7, info.GetKugiri1()) << "12 less segmentation byte 2";
  EXPECT_EQ(5, info.GetKugiri2());
  // In the current form the 0x80 in analysis byte 13 has become the key 1, 0.
  EXPECT_EQ((Bytes{8, 64, 2, 0xB1, 0xB2, 7, 5, 1, 0}), Encode(info));
  EXPECT_EQ(0, info.SetOldKugiriData(stored.data(), 20, used, 12)) << "cut short";
}

TEST(KugiriInfo, AutoRegistrationForm) {
  tagKGRINF kgr = Request(3);
  BYTE out[40];
  // This form has neither size nor form byte, only L, the reading, two segmentation bytes and the
  // key: 3 + 5 = 8 bytes.
  ASSERT_EQ(8, CKugiriInfo::SetAutoKugiriInfo(out, &kgr));
  EXPECT_EQ((Bytes{3, 0xB1, 0xB2, 0xB3, 7, 3, 0x80, 0x02}), Bytes(out, out + 8));
  tagKGRINF back = {};
  ASSERT_EQ(1, CKugiriInfo::GetAutoKugiriInfo(out, 8, &back));
  EXPECT_EQ(3, back.byYomiLen);
  EXPECT_EQ(0, memcmp(back.abyHinsi, kgr.abyHinsi, kHinsiAnlLen));
  // With L 3 the form needs 8 bytes, so the caller's length of 7 is refused.
  EXPECT_EQ(0, CKugiriInfo::GetAutoKugiriInfo(out, 7, &back)) << "one byte short";
}

}  // namespace
