/*
 * Keeps the trie in a buffer that grows on demand instead of refusing keys. EnsureNode calls
 * Expand until the wanted node fits or growth fails. For loading, ReadBcSize gives the stored size
 * that ReadNodes then takes.
 */
#include "dic/dic_bc_nion.h"

#include <cstring>
#include <new>

#include "dic/dic_bytes.h"
#include "dic/dic_error.h"
#include "dic/dic_lib_unix.h"
#include "dic/quib_file.h"

namespace {
// The table's sizes are 16-bit words of the dictionary header.
constexpr DWORD kMaxTableSize = 0xFFFC;
constexpr DWORD kEmptySize = 3 * kDicBcNodeSize;
}  // namespace

CDicBcNion::CDicBcNion() = default;

CDicBcNion::~CDicBcNion() = default;

int CDicBcNion::Init(DWORD size) {
  if (size == 0) return CDicBc::Init(0);
  if (size < kEmptySize) size = kEmptySize;
  if (size > kMaxTableSize) size = kMaxTableSize;
  return CDicBc::Init(size);
}

int CDicBcNion::Expand() {
  // From 65024 bytes another step would make 65536, above the limit, so growth is refused.
  DWORD size = m_dwSize + kDicBcNionGrowStep;
  if (m_pData == nullptr || size > kMaxTableSize) return 0;
  BYTE* grown = new (std::nothrow) BYTE[size];
  if (grown == nullptr) return 0;
  memcpy(grown, m_pData, m_dwSize);
  memset(grown + m_dwSize, 0, kDicBcNionGrowStep);
  delete[] m_pData;
  m_pData = grown;
  m_dwSize = size;
  SetNodeLimit();
  // SetNodeLimit also sets an insert limit, which this array must not have.
  m_nLimit = 0;
  return 1;
}

int CDicBcNion::EnsureNode(int n) {
  if (n < 0) return 0;
  // Growth made before a failing step is kept.
  while (n >= m_nCapacity) {
    if (!Expand()) return 0;
  }
  return 1;
}

int CDicBcNion::ReadBcSize(CQuibFile& file, DWORD offset, DWORD& size) {
  BYTE header[2];
  if (!file.Seek(offset) || !file.Read(header, sizeof header)) return 0;
  int maxNode = static_cast<short>(Byte2Word_BE(header));
  // The highest node accepted is 16382, as 16383 x 4 = 65532.
  if (maxNode < 1 || static_cast<DWORD>(maxNode + 1) * kDicBcNodeSize > kMaxTableSize) {
    FailDamaged();
    return 0;
  }
  size = static_cast<DWORD>(maxNode + 1) * kDicBcNodeSize;
  return 1;
}

int CDicBcNion::ReadNodes(CQuibFile& file, DWORD offset, DWORD size, DWORD bufferSize) {
  if (bufferSize < size) bufferSize = size;
  if (bufferSize > kMaxTableSize) bufferSize = kMaxTableSize;
  // The buffer is made first because the read keeps a larger one, leaving room for inserts.
  if (!CDicBc::Init(bufferSize)) {
    dSetLastError(DICERR_NO_MEMORY);
    return 0;
  }
  if (!CDicBc::Read(file, offset, size)) return 0;
  m_nLimit = 0;
  return 1;
}

void CDicBcNion::ResetLargerLeafNode(int n) {
  if (m_pData == nullptr) return;
  for (int node = 1; node <= m_nMaxNode; ++node) {
    short base = BaseAt(node);
    // With n = 5, a leaf with BASE -6 is freed and one with -5 stays.
    if (base < 0 && -base > n) FreeNode(node);
  }
}
