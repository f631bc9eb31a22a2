// Scrambling of a caller's buffer, exported for the host; nothing in the
// system calls it.
//
// This is NOT encryption and protects nothing: the keyed form XORs the
// data with the repeating 16-byte MD5 digest of the key, and the unkeyed
// form rotates 16-bit words by a fixed schedule. Anyone with the key, or
// with this code, recovers the data. It only keeps bytes from being read
// at a glance; data that must stay confidential needs real authenticated
// encryption, which this is not.
#ifndef QUIB_DIC_SCRAMBLER_H
#define QUIB_DIC_SCRAMBLER_H

#include "common/win_type.h"
#include "platform/quib_export.h"

// The rotation (1 to 8 bits) of each big-endian 16-bit word of the unkeyed
// form, by its place in its group of eight. Fixed: data scrambled by one
// build must unscramble in every later one.
extern const int kScrambleRotation[8];

// With a key (non-null, non-zero length) both directions XOR the first
// `length` bytes with the key's digest; without one, Encrypt rotates the
// words of each whole 64-byte block left and Decrypt right, and a trailing
// partial block is left as it is.
QUIB_EXPORT void MD5_Encrypt(unsigned char* data, unsigned long length, unsigned char* key,
                             unsigned long keyLength);
QUIB_EXPORT void MD5_Decrypt(unsigned char* data, unsigned long length, unsigned char* key,
                             unsigned long keyLength);

#endif  // QUIB_DIC_SCRAMBLER_H
