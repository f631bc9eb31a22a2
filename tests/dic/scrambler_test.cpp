/*
 * Checks the scrambler with and without a key, and GetPrivateSetting. With a key, any of the
 * tested lengths works and a second MD5_Encrypt undoes the first. Without one, only whole 64-byte
 * blocks change and MD5_Decrypt turns them back. Both calls work in place, so the tests keep a
 * copy from Pattern to compare with.
 */
#include "dic/scrambler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "dic/private_setting.h"
#include "support/hosted_test.h"

namespace {

// Byte i is i * 37 + 11 cut to 8 bits: 11, 48, 85 and so on. As 37 is odd, the first 256 bytes all
// differ, so a moved byte shows as well as a changed one.
std::vector<unsigned char> Pattern(size_t n) {
  std::vector<unsigned char> data(n);
  for (size_t i = 0; i < n; ++i) data[i] = static_cast<unsigned char>(i * 37 + 11);
  return data;
}

TEST(Scrambler, KeyedRoundTripsAndIsItsOwnInverse) {
  unsigned char key[] = "secret";
  // An MD5 digest has 16 bytes: these lengths lie below it, on it, one past it, and at six digests
  // and a part.
  for (size_t n : {1u, 16u, 17u, 100u}) {
    const std::vector<unsigned char> original = Pattern(n);
    std::vector<unsigned char> data = original;
    MD5_Encrypt(data.data(), data.size(), key, 6);
    EXPECT_NE(original, data) << n;
    MD5_Decrypt(data.data(), data.size(), key, 6);
    EXPECT_EQ(original, data) << n;
    MD5_Encrypt(data.data(), data.size(), key, 6);
    MD5_Encrypt(data.data(), data.size(), key, 6);
    EXPECT_EQ(original, data) << "the same operation both ways";
  }
  // The digest of "abc" starts 90 01 50 98: zero bytes show it.
  unsigned char zeros[4] = {};
  unsigned char abc[] = "abc";
  MD5_Encrypt(zeros, 4, abc, 3);
  EXPECT_EQ((std::vector<unsigned char>{0x90, 0x01, 0x50, 0x98}),
            std::vector<unsigned char>(zeros, zeros + 4));
  std::vector<unsigned char> data = Pattern(8);
  MD5_Encrypt(data.data(), 0, key, 6);
  EXPECT_EQ(Pattern(8), data) << "a length of 0 changes nothing";
}

TEST(Scrambler, UnkeyedRotatesWholeBlocksOnly) {
  for (size_t n : {64u, 128u}) {
    const std::vector<unsigned char> original = Pattern(n);
    std::vector<unsigned char> data = original;
    MD5_Encrypt(data.data(), data.size(), nullptr, 0);
    EXPECT_NE(original, data);
    MD5_Decrypt(data.data(), data.size(), nullptr, 5);
    EXPECT_EQ(original, data) << "a null key is no key, whatever its length";
  }
  std::vector<unsigned char> data(64, 0);
  data[2] = 0xFF;
  data[3] = 0xFF;
  MD5_Encrypt(data.data(), data.size(), nullptr, 0);
  EXPECT_EQ(std::vector<unsigned char>(64, 0).size(), data.size());
  EXPECT_EQ(0xFF, data[2]) << "0xFFFF and 0x0000 words are unchanged";
  EXPECT_EQ(0, data[0]);
  // The first word turns by its rotation: 0x0001 left by 3 is 0x0008.
  std::vector<unsigned char> one(64, 0);
  one[1] = 1;
  MD5_Encrypt(one.data(), one.size(), nullptr, 0);
  // Words are big-endian, so the bytes 0x00 0x08 are joined again as 0 << 8 | 8 = 8.
  EXPECT_EQ(1 << kScrambleRotation[0], one[0] << 8 | one[1]);

  const std::vector<unsigned char> original = Pattern(100);
  std::vector<unsigned char> tail = original;
  MD5_Encrypt(tail.data(), tail.size(), nullptr, 0);
  EXPECT_TRUE(std::equal(original.begin() + 64, original.end(), tail.begin() + 64))
      << "the partial block after the first 64 bytes is left alone";
}

class EnginePrivateSetting : public quibtest::HostedTest {};

TEST_F(EnginePrivateSetting, TheUserFolderOrNothing) {
  // Seven letters and the end mark fill the buffer, so any write by the call with size 0 would
  // show.
  char out[8] = "zzzzzzz";
  EXPECT_EQ(1, GetPrivateSetting(out, 0));
  EXPECT_STREQ("zzzzzzz", out);
  EXPECT_EQ(1, GetPrivateSetting(nullptr, 8, 0));
  EXPECT_EQ(1, GetPrivateSetting(out, 8, 0));
  EXPECT_STREQ("", out) << "no user folder is known on this platform";
}

}  // namespace
