// Byte helpers of the dictionary file format.
//
// Numbers in dictionary files are big-endian. Counts and lengths inside
// records are short numbers: 0 to 0x7F in one byte (the value itself),
// 0x80 to 0x7FFF in two bytes (the low seven bits with bit 7 set, then the
// value shifted right by seven); bit 7 of the first byte tells a reader
// whether a second byte follows.
//
// A dictionary file is outside input. Decoders take the number of bytes
// available and use the bounded forms below (or CByteReader), which refuse
// to read or write past them; the unbounded forms are for buffers whose
// size the caller has already checked.
#ifndef QUIB_DIC_DIC_BYTES_H
#define QUIB_DIC_DIC_BYTES_H

#include <cstring>

#include "common/win_type.h"

// Largest value a short number holds.
constexpr DWORD kMaxShortNumber = 0x7FFF;

// Writes the short number of `value` to `out` when `out` is not null and
// returns its byte count, 1 or 2; a value above 0x7FFF writes nothing and
// returns 0.
inline int W_MB(DWORD value, BYTE* out) {
  if (value > kMaxShortNumber) return 0;
  if (value < 0x80) {
    if (out != nullptr) out[0] = static_cast<BYTE>(value);
    return 1;
  }
  if (out != nullptr) {
    out[0] = static_cast<BYTE>((value & 0x7F) | 0x80);
    out[1] = static_cast<BYTE>(value >> 7);
  }
  return 2;
}

// The same into a buffer of `avail` bytes: 0 when the number does not fit.
inline int W_MB(DWORD value, BYTE* out, size_t avail) {
  int n = W_MB(value, nullptr);
  if (n == 0 || out == nullptr || static_cast<size_t>(n) > avail) return 0;
  return W_MB(value, out);
}

// The byte count of the short number at `bytes`.
inline int MB_W(const BYTE* bytes) { return (bytes[0] & 0x80) ? 2 : 1; }

// Reads the short number at `bytes` into `value`; returns its byte count.
inline int MB_W(const BYTE* bytes, WORD& value) {
  if (bytes[0] & 0x80) {
    value = static_cast<WORD>((bytes[0] & 0x7F) | (bytes[1] << 7));
    return 2;
  }
  value = bytes[0];
  return 1;
}

// The same from `avail` bytes: 0 (value untouched) when the number runs
// past them.
inline int MB_W(const BYTE* bytes, size_t avail, WORD& value) {
  if (bytes == nullptr || avail == 0) return 0;
  if ((bytes[0] & 0x80) && avail < 2) return 0;
  return MB_W(bytes, value);
}

inline int IS_BIT_ON(BYTE byte, BYTE mask) { return (byte & mask) != 0 ? 1 : 0; }
inline void BIT_ON(BYTE& byte, BYTE mask) { byte = static_cast<BYTE>(byte | mask); }
inline void BIT_OFF(BYTE& byte, BYTE mask) { byte = static_cast<BYTE>(byte & ~mask); }

// Big-endian numbers (the twins of the engine's little-endian helpers).
inline WORD Byte2Word_BE(const BYTE* p) { return static_cast<WORD>((p[0] << 8) | p[1]); }
inline void Word2Byte_BE(WORD value, BYTE* p) {
  p[0] = static_cast<BYTE>(value >> 8);
  p[1] = static_cast<BYTE>(value);
}
inline DWORD Byte2Dword_BE(const BYTE* p) {
  return (static_cast<DWORD>(p[0]) << 24) | (static_cast<DWORD>(p[1]) << 16) |
         (static_cast<DWORD>(p[2]) << 8) | p[3];
}
inline void Dword2Byte_BE(DWORD value, BYTE* p) {
  p[0] = static_cast<BYTE>(value >> 24);
  p[1] = static_cast<BYTE>(value >> 16);
  p[2] = static_cast<BYTE>(value >> 8);
  p[3] = static_cast<BYTE>(value);
}

// A cursor over `size` bytes of outside input. Every read checks the bytes
// left; the first read that would run past the end fails, leaves its output
// untouched and marks the reader failed, and every later read fails too,
// so a decoder may read a whole structure and test ok() once.
class CByteReader {
 public:
  CByteReader(const BYTE* data, size_t size) : data_(data), size_(data ? size : 0) {}

  bool ok() const { return ok_; }
  size_t pos() const { return pos_; }
  size_t remaining() const { return size_ - pos_; }

  bool ReadByte(BYTE& out) {
    if (!Need(1)) return false;
    out = data_[pos_++];
    return true;
  }
  bool ReadWordBE(WORD& out) {
    if (!Need(2)) return false;
    out = Byte2Word_BE(data_ + pos_);
    pos_ += 2;
    return true;
  }
  bool ReadDwordBE(DWORD& out) {
    if (!Need(4)) return false;
    out = Byte2Dword_BE(data_ + pos_);
    pos_ += 4;
    return true;
  }
  bool ReadShortNumber(WORD& out) {
    if (!ok_) return false;
    int n = MB_W(data_ + pos_, remaining(), out);
    if (n == 0) return Fail();
    pos_ += static_cast<size_t>(n);
    return true;
  }
  bool ReadBytes(void* out, size_t n) {
    if (!Need(n)) return false;
    if (n != 0) memcpy(out, data_ + pos_, n);
    pos_ += n;
    return true;
  }
  // A pointer to the next `n` bytes, which the reader then passes; null
  // when fewer are left.
  const BYTE* Take(size_t n) {
    if (!Need(n)) return nullptr;
    const BYTE* p = data_ + pos_;
    pos_ += n;
    return p;
  }
  bool Skip(size_t n) {
    if (!Need(n)) return false;
    pos_ += n;
    return true;
  }

 private:
  bool Need(size_t n) {
    if (!ok_) return false;
    if (n > remaining()) return Fail();
    return true;
  }
  bool Fail() {
    ok_ = false;
    return false;
  }

  const BYTE* data_;
  size_t size_;
  size_t pos_ = 0;
  bool ok_ = true;
};

// A cursor that writes into `size` bytes, failing like CByteReader when a
// write would not fit.
class CByteWriter {
 public:
  CByteWriter(BYTE* data, size_t size) : data_(data), size_(data ? size : 0) {}

  bool ok() const { return ok_; }
  size_t pos() const { return pos_; }
  size_t remaining() const { return size_ - pos_; }

  bool WriteByte(BYTE value) {
    if (!Need(1)) return false;
    data_[pos_++] = value;
    return true;
  }
  bool WriteWordBE(WORD value) {
    if (!Need(2)) return false;
    Word2Byte_BE(value, data_ + pos_);
    pos_ += 2;
    return true;
  }
  bool WriteDwordBE(DWORD value) {
    if (!Need(4)) return false;
    Dword2Byte_BE(value, data_ + pos_);
    pos_ += 4;
    return true;
  }
  bool WriteShortNumber(DWORD value) {
    if (!ok_) return false;
    int n = W_MB(value, data_ + pos_, remaining());
    if (n == 0) {
      ok_ = false;
      return false;
    }
    pos_ += static_cast<size_t>(n);
    return true;
  }
  bool WriteBytes(const void* bytes, size_t n) {
    if (!Need(n)) return false;
    if (n != 0) memcpy(data_ + pos_, bytes, n);
    pos_ += n;
    return true;
  }

 private:
  bool Need(size_t n) {
    if (!ok_) return false;
    if (n > remaining()) {
      ok_ = false;
      return false;
    }
    return true;
  }

  BYTE* data_;
  size_t size_;
  size_t pos_ = 0;
  bool ok_ = true;
};

#endif  // QUIB_DIC_DIC_BYTES_H
