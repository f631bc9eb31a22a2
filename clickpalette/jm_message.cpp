/*
 * Builds, checks and reads aux messages, each one buffer holding a header of 32-bit words, then
 * the integers, then NUL-terminated UTF-16 strings. A writer calls Jmmsg_SetValue first, since the
 * identifier and window setters need its buffer. A reader of foreign bytes runs
 * Jmmsg_RegularHeader, then Jmmsg_RegularData, and after that takes the values through
 * Jmmsg_GetValue. The header and data checks may rewrite the buffer in place to bring it into this
 * machine's byte order.
 */
#include "clickpalette/jm_message.h"

#include <X11/Xlib.h>
#include <byteswap.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "clickpalette/cm_wcs.h"

namespace {

// Counters of the writing process: messages written and sequence numbers
// handed out. One thread, no lock.
uint32_t g_messageCounter = 0;
uint32_t g_seqNo = 0;

// Goes through memcpy because the bytes need not be aligned for a 32-bit access.
uint32_t ReadWord(const unsigned char* p) {
  uint32_t v;
  memcpy(&v, p, sizeof v);
  return v;
}

void WriteWord(unsigned char* p, uint32_t v) { memcpy(p, &v, sizeof v); }

void FreeBuffer(JmMessage* message) {
  if (!message->buffer) return;
  // Bit 0 of flags marks a buffer that Xlib allocated and XFree must release. It is cleared below
  // so that a calloc buffer put in its place goes to free.
  if (message->flags & 1) {
    XFree(message->buffer);
  } else {
    free(message->buffer);
  }
  message->buffer = nullptr;
  message->size = 0;
  message->flags &= ~1u;
}

}  // namespace

JmMessage* Jmmsg_NewMessage() { return static_cast<JmMessage*>(calloc(1, sizeof(JmMessage))); }

void Jmmsg_FreeMessage(JmMessage* message) {
  if (!message) return;
  FreeBuffer(message);
  free(message);
}

uint32_t Jmmsg_NewSeqNo() {
  // The number after 0xFFFFFFFF is 1, so 0 is never handed out.
  g_seqNo = (g_seqNo == 0xFFFFFFFFu) ? 1 : g_seqNo + 1;
  return g_seqNo;
}

// Sets the last number used: the next one handed out is value + 1, or 1 after 0xFFFFFFFF.
void JmmsgP_SetSeqNo(uint32_t value) { g_seqNo = value; }

uint32_t JmmsgP_Word(const JmMessage* message, int word) {
  // Word 2 needs a buffer of at least 12 bytes. A word outside the buffer reads as 0, which a
  // caller cannot tell from a stored 0.
  if (!message || !message->buffer || message->size < (static_cast<size_t>(word) + 1) * 4) return 0;
  return ReadWord(message->buffer + word * 4);
}

void JmmsgP_SetWord(JmMessage* message, int word, uint32_t value) {
  if (!message || !message->buffer || message->size < (static_cast<size_t>(word) + 1) * 4) return;
  WriteWord(message->buffer + word * 4, value);
}

// Measures the strings first, then fills one new buffer. wstrs takes precedence over lenstrs; with
// neither, strCount empty strings are written, and null ints give zeros. The sources must not lie
// in this message's present buffer, which is freed before they are copied. If the allocation
// fails, the message keeps its old content.
int Jmmsg_SetValue(JmMessage* message, int auxIndex, uint32_t opCode, int intCount,
                   const int32_t* ints, int strCount, const WCHAR* const* wstrs,
                   const JmLenStr* lenstrs) {
  if (!message || intCount < 0 || strCount < 0) return 0;
  // Byte length of each string in the data, its NUL unit included.
  std::vector<size_t> bytes(static_cast<size_t>(strCount));
  size_t dataSize = static_cast<size_t>(intCount) * 4;
  for (int i = 0; i < strCount; ++i) {
    if (wstrs) {
      // Three units of text take (3 + 1) * 2 = 8 bytes.
      bytes[i] = (WcsLen(wstrs[i]) + 1) * 2;
    } else if (lenstrs) {
      int n = lenstrs[i].bytes < 0 ? 0 : lenstrs[i].bytes;
      // An odd length loses its last byte: 7 gives 6 bytes of text plus 2 for the NUL, 8 in all. A
      // negative length counts as 0 and gives just the NUL.
      bytes[i] = (static_cast<size_t>(n) & ~size_t{1}) + 2;
    } else {
      bytes[i] = 2;
    }
    dataSize += bytes[i];
  }
  // The zeroed memory supplies the NUL units and the header words not set below, such as the
  // window fields.
  unsigned char* buffer = static_cast<unsigned char*>(calloc(1, kJmHeaderSize + dataSize));
  if (!buffer) return 0;
  FreeBuffer(message);
  message->buffer = buffer;
  message->size = kJmHeaderSize + dataSize;
  JmmsgP_SetWord(message, kJmWordByteOrder, kJmByteOrderMark);
  JmmsgP_SetWord(message, kJmWordMagic, kJmMagic);
  JmmsgP_SetWord(message, kJmWordHeaderSize, kJmHeaderSize);
  JmmsgP_SetWord(message, kJmWordFormat, kJmFormatLevel);
  JmmsgP_SetWord(message, kJmWordFormat2, kJmFormatLevel);
  JmmsgP_SetWord(message, kJmWordCounter, g_messageCounter++);
  JmmsgP_SetWord(message, kJmWordAuxIndex, static_cast<uint32_t>(auxIndex));
  // Both identifiers read back as -1 until Jmmsg_SetId replaces them.
  JmmsgP_SetWord(message, kJmWordId0, 0xFFFFFFFFu);
  JmmsgP_SetWord(message, kJmWordId1, 0xFFFFFFFFu);
  JmmsgP_SetWord(message, kJmWordOpCode, opCode);
  JmmsgP_SetWord(message, kJmWordDataSize, static_cast<uint32_t>(dataSize));
  JmmsgP_SetWord(message, kJmWordIntCount, static_cast<uint32_t>(intCount));
  JmmsgP_SetWord(message, kJmWordStrCount, static_cast<uint32_t>(strCount));
  unsigned char* p = buffer + kJmHeaderSize;
  for (int i = 0; i < intCount; ++i, p += 4) WriteWord(p, ints ? static_cast<uint32_t>(ints[i]) : 0);
  for (int i = 0; i < strCount; ++i) {
    size_t textBytes = bytes[i] - 2;  // the NUL unit stays zero
    const WCHAR* text = wstrs ? wstrs[i] : (lenstrs ? lenstrs[i].text : nullptr);
    // A string given with a byte length keeps its NUL at the even offset at
    // or below that length.
    if (text && textBytes) memcpy(p, text, textBytes);
    p += bytes[i];
  }
  return 1;
}

int Jmmsg_SetId(JmMessage* message, int32_t first, int32_t second) {
  if (!message || !message->buffer) return 0;
  JmmsgP_SetWord(message, kJmWordId0, static_cast<uint32_t>(first));
  JmmsgP_SetWord(message, kJmWordId1, static_cast<uint32_t>(second));
  return 1;
}

int Jmmsg_SetWindow(JmMessage* message, const uint32_t window[kJmWindowFields]) {
  if (!message || !message->buffer) return 0;
  for (int i = 0; i < kJmWindowFields; ++i) JmmsgP_SetWord(message, kJmWordWindow0 + i, window[i]);
  return 1;
}

int Jmmsg_GetAuxIndex(const JmMessage* message) {
  return static_cast<int>(JmmsgP_Word(message, kJmWordAuxIndex));
}

// Either output pointer may be null when the caller wants just the other identifier.
int Jmmsg_GetId(const JmMessage* message, int32_t* first, int32_t* second) {
  if (!message || !message->buffer || message->size < kJmHeaderSize) return 0;
  if (first) *first = static_cast<int32_t>(JmmsgP_Word(message, kJmWordId0));
  if (second) *second = static_cast<int32_t>(JmmsgP_Word(message, kJmWordId1));
  return 1;
}

uint32_t Jmmsg_GetOpCode(const JmMessage* message) { return JmmsgP_Word(message, kJmWordOpCode); }

int Jmmsg_GetWindow(const JmMessage* message, uint32_t window[kJmWindowFields]) {
  if (!message || !message->buffer || message->size < kJmHeaderSize) return 0;
  for (int i = 0; i < kJmWindowFields; ++i) window[i] = JmmsgP_Word(message, kJmWordWindow0 + i);
  return 1;
}

// Fills the view without copying: ints and strs point into the message's buffer, and just the
// array of string pointers is allocated. The view must therefore not be used after the message is
// freed or given a new buffer. It must come in zeroed or filled by an earlier call, because its
// old pointer array is freed first.
int Jmmsg_GetValue(const JmMessage* message, JmaxdView* view) {
  if (!message || !view || !message->buffer || message->size < kJmHeaderSize) return 0;
  JmaxdP_Clear(view);
  // Everything is measured against the buffer that is really there, so a
  // header that promises more than arrived is refused rather than read past.
  uint64_t headerSize = JmmsgP_Word(message, kJmWordHeaderSize);
  // Held in 64 bits so that the checks cannot wrap: an intCount of 0x40000000 times 4 would be 0
  // in 32 bits and pass.
  uint64_t dataSize = JmmsgP_Word(message, kJmWordDataSize);
  uint64_t intCount = JmmsgP_Word(message, kJmWordIntCount);
  uint64_t strCount = JmmsgP_Word(message, kJmWordStrCount);
  if (headerSize < kJmHeaderSize || headerSize % 4 || headerSize + dataSize > message->size) return 0;
  // Each string takes at least the 2 bytes of its NUL, so this also bounds the pointer array
  // before it is allocated.
  if (intCount * 4 > dataSize || strCount > dataSize / 2) return 0;
  const unsigned char* data = message->buffer + headerSize;
  const unsigned char* end = data + dataSize;
  const WCHAR** strs = nullptr;
  if (strCount) {
    strs = static_cast<const WCHAR**>(calloc(strCount, sizeof(WCHAR*)));
    if (!strs) return 0;
  }
  const unsigned char* p = data + intCount * 4;
  // Each string starts right after the NUL of the one before. With one integer and the strings "a"
  // and "", they start at offsets 4 and 8 and the data ends at 10.
  for (uint64_t i = 0; i < strCount; ++i) {
    strs[i] = reinterpret_cast<const WCHAR*>(p);
    for (;;) {
      // The data ended before this string's NUL, so the message is refused and the view stays
      // empty.
      if (p + 2 > end) {
        free(strs);
        return 0;
      }
      uint16_t unit;
      memcpy(&unit, p, 2);
      p += 2;
      if (!unit) break;
    }
  }
  view->intCount = static_cast<int>(intCount);
  view->ints = reinterpret_cast<const int32_t*>(data);
  view->strCount = static_cast<int>(strCount);
  view->strs = strs;
  return 1;
}

JmaxdView* Jmaxd_NewAuxData() { return static_cast<JmaxdView*>(calloc(1, sizeof(JmaxdView))); }

// Frees just the pointer array, as the integers and texts belong to the message. Zeroing the view
// lets it be filled again or cleared twice.
void JmaxdP_Clear(JmaxdView* view) {
  if (!view) return;
  free(view->strs);
  memset(view, 0, sizeof *view);
}

void Jmaxd_FreeAuxData(JmaxdView* view) {
  JmaxdP_Clear(view);
  free(view);
}

// Works on raw bytes before any check, so the caller must have kJmHeaderSize of them. A mark other
// than the native one is taken as swapped here; Jmmsg_RegularHeader refuses unknown marks later.
// The sum is made in 64 bits and cannot wrap.
uint64_t JmmsgP_MessageSize(const unsigned char* header) {
  uint32_t mark = ReadWord(header + kJmWordByteOrder * 4);
  uint32_t headerSize = ReadWord(header + kJmWordHeaderSize * 4);
  uint32_t dataSize = ReadWord(header + kJmWordDataSize * 4);
  if (mark != kJmByteOrderMark) {
    headerSize = bswap_32(headerSize);
    dataSize = bswap_32(dataSize);
  }
  return static_cast<uint64_t>(headerSize) + dataSize;
}

int Jmmsg_RegularHeader(JmMessage* message, int* swapped) {
  if (swapped) *swapped = 0;
  if (!message || !message->buffer || message->size < kJmHeaderSize) return 0;
  uint32_t mark = JmmsgP_Word(message, kJmWordByteOrder);
  bool swap = false;
  if (mark == kJmByteOrderSwapped) {
    // The header size has to be swapped ahead of the rest, because it tells how many words to
    // swap.
    uint32_t size = bswap_32(JmmsgP_Word(message, kJmWordHeaderSize));
    if (size < kJmHeaderSize || size % 4 || size > message->size) return 0;
    // The mark is swapped along with the other words, so a second call would report swapped as 0.
    // The caller must keep the first answer for Jmmsg_RegularData.
    for (uint32_t w = 0; w < size / 4; ++w) {
      JmmsgP_SetWord(message, static_cast<int>(w), bswap_32(JmmsgP_Word(message, static_cast<int>(w))));
    }
    swap = true;
  } else if (mark != kJmByteOrderMark) {
    return 0;
  }
  if (swapped) *swapped = swap;
  uint32_t headerSize = JmmsgP_Word(message, kJmWordHeaderSize);
  uint32_t dataSize = JmmsgP_Word(message, kJmWordDataSize);
  if (JmmsgP_Word(message, kJmWordMagic) != kJmMagic) return 0;
  if (headerSize < kJmHeaderSize || headerSize % 4 || headerSize > message->size) return 0;
  // Lower format levels pass; a higher one is refused.
  if (JmmsgP_Word(message, kJmWordFormat) > kJmFormatLevel) return 0;
  // The data consists of 4-byte integers and 2-byte units, so its size is even. The upper limit
  // also bounds the allocation below.
  if (dataSize % 2 || dataSize > kJmMaxDataSize) return 0;
  size_t whole = static_cast<size_t>(headerSize) + dataSize;
  // When the buffer is shorter than the header promises, it is replaced by one of full size with
  // the missing part zeroed.
  if (message->size < whole) {
    unsigned char* bigger = static_cast<unsigned char*>(calloc(1, whole));
    if (!bigger) return 0;
    memcpy(bigger, message->buffer, message->size);
    FreeBuffer(message);
    message->buffer = bigger;
    message->size = whole;
  }
  return 1;
}

// Needs the header already in native order and the swapped value that Jmmsg_RegularHeader gave.
// The data is swapped in place, so a second call with swapped set would undo it.
int Jmmsg_RegularData(JmMessage* message, int swapped) {
  if (!message || !message->buffer) return 0;
  uint64_t headerSize = JmmsgP_Word(message, kJmWordHeaderSize);
  uint64_t dataSize = JmmsgP_Word(message, kJmWordDataSize);
  uint64_t intCount = JmmsgP_Word(message, kJmWordIntCount);
  uint64_t strCount = JmmsgP_Word(message, kJmWordStrCount);
  if (headerSize + dataSize > message->size || intCount * 4 > dataSize) return 0;
  unsigned char* data = message->buffer + headerSize;
  if (swapped) {
    for (uint64_t i = 0; i < intCount; ++i) WriteWord(data + i * 4, bswap_32(ReadWord(data + i * 4)));
    // What follows the integers is text, so it is swapped in units of 2 bytes instead of 4.
    for (unsigned char* u = data + intCount * 4; u + 2 <= data + dataSize; u += 2) {
      uint16_t unit;
      memcpy(&unit, u, 2);
      unit = bswap_16(unit);
      memcpy(u, &unit, 2);
    }
  }
  uint64_t nuls = 0;
  for (unsigned char* u = data + intCount * 4; u + 2 <= data + dataSize; u += 2) {
    if (u[0] == 0 && u[1] == 0) ++nuls;
  }
  // The zero units must match the string count exactly. "ab" and "" make the units a, b, 0, 0 and
  // pass with a count of 2; a string with a NUL inside adds one more and the message is refused.
  return nuls == strCount ? 1 : 0;
}
