/*
 * Holds one file structure in an owned buffer and moves it between memory and a dictionary file. A
 * plain read needs AllocData first; a table read allocates by itself. Writing and copying fetch
 * their bytes through the virtual GetData, so a subclass can supply another image.
 */
#include "dic/dic_data.h"

#include <cstring>
#include <new>
#include <utility>

#include "dic/quib_file.h"

CDicData::CDicData() : m_pData(nullptr), m_dwSize(0), m_bChanged(0), m_bCurrentFormat(0) {}

CDicData::~CDicData() { delete[] m_pData; }

int CDicData::Read(CQuibFile& file, DWORD offset, DWORD size) {
  if (m_pData == nullptr || size > m_dwSize) return 0;
  m_bCurrentFormat = file.GetVersion() == kDicVersionPlain ? 1 : 0;
  if (!file.Seek(offset)) return 0;
  return file.Read(m_pData, size);
}

int CDicData::Write(CQuibFile& file, DWORD offset, DWORD size) {
  BYTE* image = GetData();
  // The size check covers only the object's own buffer; an override returning another image must
  // itself provide size bytes.
  if (image == nullptr || (image == m_pData && size > m_dwSize)) return 0;
  if (!file.Seek(offset) || !file.Write(image, size)) return 0;
  m_bChanged = 0;
  return 1;
}

int CDicData::CopyImage(BYTE* out, DWORD size) {
  const BYTE* image = GetData();
  if (image == nullptr || (image == m_pData && size > m_dwSize)) return 0;
  memcpy(out, image, size);
  return 1;
}

BYTE* CDicData::GetData() { return m_pData; }

void CDicData::SwapData(CDicData& other) {
  std::swap(m_pData, other.m_pData);
  std::swap(m_dwSize, other.m_dwSize);
  std::swap(m_bChanged, other.m_bChanged);
  std::swap(m_bCurrentFormat, other.m_bCurrentFormat);
}

int CDicData::Init() {
  FreeData();
  return 1;
}

int CDicData::AllocData(DWORD size) {
  // A kept buffer keeps its size and flags: asking 60 bytes of a 100-byte buffer zeroes all 100
  // and leaves m_dwSize at 100.
  if (m_pData != nullptr && m_dwSize >= size) {
    memset(m_pData, 0, m_dwSize);
    return 1;
  }
  FreeData();
  // Size 0 still gets one byte, so IsDataExist answers 1.
  m_pData = new (std::nothrow) BYTE[size == 0 ? 1 : size]();
  if (m_pData == nullptr) return 0;
  m_dwSize = size;
  return 1;
}

int CDicData::FreeData() {
  delete[] m_pData;
  m_pData = nullptr;
  m_dwSize = 0;
  m_bChanged = 0;
  m_bCurrentFormat = 0;
  return 1;
}

int CDicData::IsDataExist() { return m_pData != nullptr ? 1 : 0; }

int CDicData::ClearChgFlag() {
  m_bChanged = 0;
  return 1;
}

CDicTable::CDicTable() : m_dwTableID(0) {}

CDicTable::~CDicTable() = default;

int CDicTable::Read(CQuibFile& file, DWORD offset, DWORD size) {
  // The old content is lost even when the read then fails.
  if (!AllocData(size)) return 0;
  return CDicData::Read(file, offset, size);
}

int CDicTable::Write(CQuibFile& file, DWORD offset, DWORD size) {
  return CDicData::Write(file, offset, size);
}
