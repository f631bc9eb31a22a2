// The default key-assignment blocks of a session, generated at build time by
// tools/mkfkey from tools/data/fkey_default.txt (little-endian images; the
// session layer gives them their meaning). They are found by name through
// QbFindResource.
#ifndef QUIB_PLATFORM_BUILTIN_FKEY_H
#define QUIB_PLATFORM_BUILTIN_FKEY_H

namespace quib_builtin {

constexpr unsigned kFKeyStateTableSize = 1024;  // 256 masks of 32 bits
constexpr unsigned kFKeyAssignIndexSize = 64;   // 16 pairs of 16-bit record numbers
constexpr unsigned kFKeyAssignDataSize = 2860;  // 286 records of 10 bytes
constexpr unsigned kVFKeyAssignDataSize = 20;   // 2 records

extern const unsigned char FKeyStateTable[kFKeyStateTableSize];
extern const unsigned char FKeyAssignIndex[kFKeyAssignIndexSize];
extern const unsigned char FKeyAssignData[kFKeyAssignDataSize];
extern const unsigned char VFKeyAssignData[kVFKeyAssignDataSize];

}  // namespace quib_builtin

#endif  // QUIB_PLATFORM_BUILTIN_FKEY_H
