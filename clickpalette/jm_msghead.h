// The 128-byte header of an aux message: 32 words of 32 bits in the
// writer's byte order, then the data (the integers, then the strings as
// NUL-terminated UTF-16). A message is queued in this form inside the
// palette and travels in it over the pipe.
#pragma once

#include <cstdint>

enum JmHeaderWord {
  kJmWordByteOrder = 0,
  kJmWordMagic = 1,
  kJmWordHeaderSize = 2,
  kJmWordReserved = 3,
  kJmWordFormat = 4,
  kJmWordFormat2 = 5,
  kJmWordCounter = 6,
  kJmWordAuxIndex = 7,
  kJmWordId0 = 8,
  kJmWordId1 = 9,
  kJmWordOpCode = 10,
  kJmWordDataSize = 11,
  kJmWordIntCount = 12,
  kJmWordStrCount = 13,
  kJmWordWindow0 = 14,  // window fields 0 to 11: words 14 to 25
  kJmHeaderWords = 32,
};

const uint32_t kJmByteOrderMark = 0x12345678u;
const uint32_t kJmByteOrderSwapped = 0x78563412u;
const uint32_t kJmMagic = 0x51425832u;  // "QBX2", the Q most significant
const uint32_t kJmHeaderSize = 128;
const uint32_t kJmFormatLevel = 0x10000;
const uint32_t kJmMaxDataSize = 0x2000000;
const int kJmWindowFields = 12;

// Operation codes.
enum : uint32_t {
  kJmOpAuxStart = 90,
  kJmOpAuxDraw = 92,
  kJmOpAuxDone = 94,
  kJmOpSetValues = 96,
  kJmOpGetValues = 98,
  kJmOpGetValuesReply = 99,
  kJmOpPipeSetValues = 0xFFFF0060u,
  kJmOpPipeGetValues = 0xFFFF0062u,
};

// The input-method connection's default backend reaches the input method
// through the aux daemon on the same pipe: messages for or from the input
// method carry this mark in the reserved word, the aux daemon's own traffic
// keeps it 0.
const uint32_t kJmRelayMark = 0x49494D31u;  // "IIM1"
