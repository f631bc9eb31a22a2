// CBuf_t: an owned run of values and its length.
//
// The engine's records carry byte strings that no operation looks into
// (extension bytes, extra blocks): they are read, copied and written back.
// Allocation never throws: a failed Set or Copy answers 0 and leaves the
// buffer empty.
#ifndef QUIB_DIC_BUF_T_H
#define QUIB_DIC_BUF_T_H

#include <cstring>
#include <new>

#include "common/win_type.h"

template <typename T>
class CBuf_t {
 public:
  CBuf_t() = default;
  ~CBuf_t() { Free(); }
  CBuf_t(const CBuf_t&) = delete;
  CBuf_t& operator=(const CBuf_t&) = delete;

  // Replaces the contents by a copy of `n` values (nothing for n 0); 0 when
  // memory runs out.
  int Set(const T* values, DWORD n) {
    Free();
    if (n == 0) return 1;
    m_pBuf = new (std::nothrow) T[n];
    if (m_pBuf == nullptr) return 0;
    memcpy(m_pBuf, values, n * sizeof(T));
    m_dwLen = n;
    return 1;
  }
  int Copy(const CBuf_t& other) {
    if (&other == this) return 1;
    return Set(other.m_pBuf, other.m_dwLen);
  }
  void Free() {
    delete[] m_pBuf;
    m_pBuf = nullptr;
    m_dwLen = 0;
  }

  const T* Get() const { return m_pBuf; }
  T* Data() { return m_pBuf; }
  DWORD GetLen() const { return m_dwLen; }
  bool IsEmpty() const { return m_dwLen == 0; }
  bool operator==(const CBuf_t& other) const {
    return m_dwLen == other.m_dwLen &&
           (m_dwLen == 0 || memcmp(m_pBuf, other.m_pBuf, m_dwLen * sizeof(T)) == 0);
  }

 private:
  T* m_pBuf = nullptr;
  DWORD m_dwLen = 0;
};

#endif  // QUIB_DIC_BUF_T_H
