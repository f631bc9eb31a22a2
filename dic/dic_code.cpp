/*
 * Loads, checks and hands back the 256 reading codes, held both as a big-endian image in m_pData
 * and in native order in m_awCode. Read passes its bytes to SetDicCode, which validates a local
 * copy first, so a rejected table changes neither form. GetData encodes m_awCode into the image
 * again before returning it.
 */
#include "dic/dic_code.h"

#include <cstring>

#include "dic/dic_bytes.h"
#include "dic/dic_error.h"
#include "dic/dic_lib_unix.h"
#include "dic/quib_file.h"

namespace {
constexpr BYTE kEndMarkByte = 0xFD;
}

CDicCode::CDicCode() : m_awCode() {}

CDicCode::~CDicCode() = default;

bool CDicCode::IsValidTable(const WORD* codes) {
  bool seen[kDicCodeMax + 1] = {};
  for (int b = 0; b < kDicCodeCount; ++b) {
    WORD code = codes[b];
    if (code > kDicCodeMax) return false;
    // Several bytes may have code 0, so it is exempt from the duplicate test.
    if (code == 0) continue;
    if (seen[code]) return false;
    seen[code] = true;
  }
  return codes[kEndMarkByte] != 0;
}

int CDicCode::Read(CQuibFile& file, DWORD offset, DWORD size) {
  if (size < kDicCodeTableSize) {
    FailDamaged();
    return 0;
  }
  BYTE image[kDicCodeTableSize];
  if (!file.Seek(offset) || !file.Read(image, kDicCodeTableSize)) return 0;
  if (!SetDicCode(image)) {
    FailDamaged();
    return 0;
  }
  m_bCurrentFormat = file.GetVersion() == kDicVersionPlain ? 1 : 0;
  return 1;
}

int CDicCode::SetDicCode(const BYTE* image) {
  WORD codes[kDicCodeCount];
  for (int b = 0; b < kDicCodeCount; ++b) codes[b] = Byte2Word_BE(image + 2 * b);
  if (!IsValidTable(codes)) return 0;
  // Allocation comes before both copies, so its failure leaves m_awCode as it was.
  if (m_dwSize != kDicCodeTableSize && !CDicData::AllocData(kDicCodeTableSize)) return 0;
  memcpy(m_pData, image, kDicCodeTableSize);
  memcpy(m_awCode, codes, sizeof m_awCode);
  return 1;
}

BYTE* CDicCode::GetData() {
  if (m_pData == nullptr) return nullptr;
  for (int b = 0; b < kDicCodeCount; ++b) Word2Byte_BE(m_awCode[b], m_pData + 2 * b);
  return m_pData;
}

int CDicCode::Init() {
  memset(m_awCode, 0, sizeof m_awCode);
  return CDicTable::Init();
}
