/*
 * Both exported calls pass through one routine that changes the caller's buffer in place and does
 * nothing for a null or empty one. The direction flag matters to the rotation alone, since a
 * second XOR with the same digest restores the data.
 */
#include "dic/scrambler.h"

#include <md5.h>

const int kScrambleRotation[8] = {3, 7, 1, 5, 8, 2, 6, 4};

namespace {

constexpr unsigned long kBlock = 64;

void XorWithDigest(unsigned char* data, unsigned long length, const unsigned char* key,
                   unsigned long keyLength) {
  // The digest and its context are the call's own, so calls may run at
  // the same time.
  MD5_CTX context;
  unsigned char digest[MD5_DIGEST_LENGTH];
  MD5Init(&context);
  MD5Update(&context, key, keyLength);
  MD5Final(digest, &context);
  for (unsigned long i = 0; i < length; ++i) data[i] ^= digest[i % MD5_DIGEST_LENGTH];
}

WORD RotateLeft(WORD word, int bits) {
  // The shifts work on a promoted int, and the cast drops what passed bit 15: 0x8001 turned by 3
  // gives 0x0008 | 0x0004 = 0x000C.
  return static_cast<WORD>(word << bits | word >> (16 - bits));
}

void RotateBlocks(unsigned char* data, unsigned long length, bool left) {
  const unsigned long whole = length - length % kBlock;
  for (unsigned long at = 0; at < whole; at += 2) {
    const int rotation = kScrambleRotation[at / 2 % 8];
    const WORD word = static_cast<WORD>(data[at] << 8 | data[at + 1]);
    // Turning left by 16 - n undoes a left turn by n: 0x000C turned by 13 is 0x8001 again.
    const WORD turned = RotateLeft(word, left ? rotation : 16 - rotation);
    data[at] = static_cast<unsigned char>(turned >> 8);
    data[at + 1] = static_cast<unsigned char>(turned);
  }
}

void Scramble(unsigned char* data, unsigned long length, const unsigned char* key,
              unsigned long keyLength, bool encrypt) {
  if (!data || length == 0) return;
  if (key && keyLength > 0) {
    XorWithDigest(data, length, key, keyLength);
  } else {
    RotateBlocks(data, length, encrypt);
  }
}

}  // namespace

QUIB_EXPORT void MD5_Encrypt(unsigned char* data, unsigned long length, unsigned char* key,
                             unsigned long keyLength) {
  Scramble(data, length, key, keyLength, true);
}

QUIB_EXPORT void MD5_Decrypt(unsigned char* data, unsigned long length, unsigned char* key,
                             unsigned long keyLength) {
  Scramble(data, length, key, keyLength, false);
}
