/*
 * Keeps a dictionary's per-byte append infos and order numbers in memory and moves them to and
 * from disk as one big-endian image. Read fills the arrays through SetData; Write sends GetData's
 * image back only while the change mark is set. ChangeIchion and ChangeAppInfo set that mark;
 * SetData and SetIchionDic leave it alone.
 */
#include "dic/dic_ichion.h"

#include <cstring>

#include "dic/dic_bytes.h"
#include "dic/quib_file.h"

namespace {
constexpr size_t kOffValues = 256;
}

CDicIchion::CDicIchion() : m_abyAppInfo(), m_awIchion() { Init(); }

CDicIchion::~CDicIchion() = default;

int CDicIchion::Init() {
  memset(m_abyAppInfo, 0, sizeof m_abyAppInfo);
  for (WORD& value : m_awIchion) value = kDicIchionNone;
  m_bChanged = 0;
  return 1;
}

BYTE* CDicIchion::GetData(BYTE* out) const {
  memcpy(out, m_abyAppInfo, sizeof m_abyAppInfo);
  for (int b = 0; b < 256; ++b) Word2Byte_BE(m_awIchion[b], out + kOffValues + 2 * b);
  return out;
}

void CDicIchion::SetData(const BYTE* image) {
  memcpy(m_abyAppInfo, image, sizeof m_abyAppInfo);
  for (int b = 0; b < 256; ++b) m_awIchion[b] = Byte2Word_BE(image + kOffValues + 2 * b);
}

void CDicIchion::SetIchionDic(const BYTE* infos, const WORD* values) {
  memcpy(m_abyAppInfo, infos, sizeof m_abyAppInfo);
  memcpy(m_awIchion, values, sizeof m_awIchion);
}

int CDicIchion::Read(CQuibFile& file, DWORD offset, DWORD size) {
  if (size > kDicIchionSize) size = kDicIchionSize;
  BYTE image[kDicIchionSize];
  // An empty image comes first, so whatever a short area lacks decodes as no record: 300 bytes
  // give all 256 infos and the order numbers of bytes 0 to 21.
  CDicIchion empty;
  empty.GetData(image);
  if (size != 0 && (!file.Seek(offset) || !file.Read(image, size))) return 0;
  SetData(image);
  m_bCurrentFormat = file.GetVersion() == kDicVersionPlain ? 1 : 0;
  m_bChanged = 0;
  return 1;
}

int CDicIchion::Write(CQuibFile& file, DWORD offset, DWORD size) {
  if (!m_bChanged) return 1;
  if (size > kDicIchionSize) size = kDicIchionSize;
  BYTE image[kDicIchionSize];
  GetData(image);
  // The mark survives a failed write, so a later Write tries again.
  if (!file.Seek(offset) || !file.Write(image, size)) return 0;
  m_bChanged = 0;
  return 1;
}

void CDicIchion::ChangeIchion(BYTE byte, WORD value) {
  if (m_awIchion[byte] == value) return;
  m_awIchion[byte] = value;
  m_bChanged = 1;
}

void CDicIchion::ChangeAppInfo(BYTE byte, BYTE info) {
  if (m_abyAppInfo[byte] == info) return;
  m_abyAppInfo[byte] = info;
  m_bChanged = 1;
}
