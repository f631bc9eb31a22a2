/*
 * Keeps two byte strings back to back in one zero-terminated buffer, with m_katuLen marking where
 * the second begins. The setters for a single part rebuild the joined string and pass it to
 * SetKatuFuzo, which checks the limit and stores it. The getters hand out pointers into the
 * buffer, so a later set changes what they show.
 */
#include "ce/convert_katu_fuzo_data.h"

#include <cstring>

CConvertKatuFuzoData::CConvertKatuFuzoData() : m_katuLen(0), m_fuzoLen(0) {
  std::memset(m_text, 0, sizeof m_text);
}

int CConvertKatuFuzoData::SetKatuFuzo(int e, int f, const unsigned char* bytes) {
  if (e < 0 || f < 0 || e + f > kMaxLen) return 0;
  if (e + f > 0 && bytes == nullptr) return 0;
  // Going through tmp lets `bytes` point into m_text itself, as the getters' pointers do.
  unsigned char tmp[kMaxLen];
  if (e + f > 0) std::memcpy(tmp, bytes, e + f);
  std::memcpy(m_text, tmp, e + f);
  m_text[e + f] = 0;
  m_katuLen = e;
  m_fuzoLen = f;
  return 1;
}

int CConvertKatuFuzoData::SetKatu(int e, const unsigned char* bytes) {
  if (e < 0 || e > kMaxLen || e + m_fuzoLen > kMaxLen) return 0;
  unsigned char tmp[kMaxLen];
  if (e > 0) {
    if (bytes == nullptr) return 0;
    std::memcpy(tmp, bytes, e);
  }
  // The kept words move to the new boundary: replacing a 2-byte ending by 3 bytes shifts them from
  // offset 2 to 3.
  std::memcpy(tmp + e, m_text + m_katuLen, m_fuzoLen);
  return SetKatuFuzo(e, m_fuzoLen, tmp);
}

int CConvertKatuFuzoData::SetFuzo(int f, const unsigned char* bytes) {
  if (f < 0 || f > kMaxLen || m_katuLen + f > kMaxLen) return 0;
  unsigned char tmp[kMaxLen];
  std::memcpy(tmp, m_text, m_katuLen);
  if (f > 0) {
    if (bytes == nullptr) return 0;
    std::memcpy(tmp + m_katuLen, bytes, f);
  }
  return SetKatuFuzo(m_katuLen, f, tmp);
}

void CConvertKatuFuzoData::GetKatuFuzo(int* e, int* f, const unsigned char** bytes) const {
  if (e != nullptr) *e = m_katuLen;
  if (f != nullptr) *f = m_fuzoLen;
  if (bytes != nullptr) *bytes = m_text;
}

void CConvertKatuFuzoData::GetKatu(int* e, const unsigned char** bytes) const {
  if (e != nullptr) *e = m_katuLen;
  if (bytes != nullptr) *bytes = m_text;
}

void CConvertKatuFuzoData::GetFuzo(int* f, const unsigned char** bytes) const {
  if (f != nullptr) *f = m_fuzoLen;
  if (bytes != nullptr) *bytes = m_text + m_katuLen;
}

void CConvertKatuFuzoData::GetKatuFuzoString(unsigned char* out) const {
  std::memcpy(out, m_text, m_katuLen);
  out[m_katuLen] = ':';
  std::memcpy(out + m_katuLen + 1, m_text + m_katuLen, m_fuzoLen);
  out[m_katuLen + 1 + m_fuzoLen] = 0;
}
