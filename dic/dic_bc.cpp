#include "dic/dic_bc.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "dic/dic_bytes.h"
#include "dic/dic_code.h"
#include "dic/dic_error.h"
#include "dic/dic_lib_unix.h"
#include "dic/quib_file.h"

namespace {

// A buffer size is a 16-bit quantity: a node array of more bytes is taken
// as 65535 bytes.
constexpr DWORD kMaxBufferSize = 0xFFFF;
constexpr DWORD kMinBufferSize = kDicBcNodeSize;
// The insert limit keeps 256 nodes in reserve, so that the relocation of a
// node's children still finds room when the array is nearly full; buffers
// of up to 1027 bytes have no limit.
constexpr int kLimitReserve = 256;
constexpr DWORD kLimitThreshold = 1027;
constexpr int kRoot = 1;

}  // namespace

int DicKeyLength(const BYTE* key) {
  if (key == nullptr) return 0;
  for (int i = 0; i < kDicKeyMax; ++i) {
    if (key[i] == kDicEndMark) return i + 1;
    if (key[i] == 0) return 0;
  }
  return 0;
}

CDicBc::CDicBc() : m_nMaxNode(0), m_nCapacity(0), m_nLimit(0) {}

CDicBc::~CDicBc() = default;

// --- Nodes -----------------------------------------------------------------

short CDicBc::BaseAt(int n) const {
  short value;
  memcpy(&value, m_pData + kDicBcNodeSize * n, sizeof value);
  return value;
}

WORD CDicBc::CheckAt(int n) const {
  WORD value;
  memcpy(&value, m_pData + kDicBcNodeSize * n + 2, sizeof value);
  return value;
}

void CDicBc::SetBaseAt(int n, short value) {
  memcpy(m_pData + kDicBcNodeSize * n, &value, sizeof value);
}

void CDicBc::SetCheckAt(int n, WORD value) {
  memcpy(m_pData + kDicBcNodeSize * n + 2, &value, sizeof value);
}

short CDicBc::GetBase(int n) const {
  return (m_pData != nullptr && n >= 0 && n <= m_nMaxNode) ? BaseAt(n) : 0;
}

WORD CDicBc::GetCheck(int n) const {
  return (m_pData != nullptr && n >= 0 && n <= m_nMaxNode) ? CheckAt(n) : 0;
}

int CDicBc::GetChild(int s, int code) const {
  if (m_pData == nullptr || code <= 0 || s <= 0 || s > m_nMaxNode) return 0;
  int t = BaseAt(s) + code;
  if (t <= kRoot || t > m_nMaxNode) return 0;
  if (CheckAt(t) != s || BaseAt(t) == 0) return 0;
  return t;
}

void CDicBc::SetNodeLimit() {
  DWORD bytes = m_dwSize < kMaxBufferSize ? m_dwSize : kMaxBufferSize;
  m_nCapacity = static_cast<int>(bytes / kDicBcNodeSize);
  m_nLimit = bytes > kLimitThreshold ? m_nCapacity - kLimitReserve : 0;
}

void CDicBc::MakeEmpty() {
  memset(m_pData, 0, m_dwSize);
  m_nMaxNode = 2;
  SetBaseAt(0, 2);
  SetCheckAt(0, 1);
  SetBaseAt(kRoot, 1);
  SetCheckAt(kRoot, 0);
}

int CDicBc::EnsureNode(int n) { return n >= 0 && n < m_nCapacity ? 1 : 0; }

int CDicBc::IsInsertLimit() const { return m_nLimit != 0 && m_nMaxNode >= m_nLimit ? 1 : 0; }

int CDicBc::IsBcNodeLimit() const { return m_nMaxNode >= m_nCapacity ? 1 : 0; }

int CDicBc::MaxNodeCheck(int n) {
  if (!EnsureNode(n)) return 0;
  if (n > m_nMaxNode) {
    memset(m_pData + kDicBcNodeSize * (m_nMaxNode + 1), 0,
           kDicBcNodeSize * static_cast<DWORD>(n - m_nMaxNode));
    m_nMaxNode = n;
    SetBaseAt(0, static_cast<short>(n));
  }
  return 1;
}

int CDicBc::WriteBase(int n, short value) {
  if (m_pData == nullptr || n < 0 || !MaxNodeCheck(n)) return 0;
  SetBaseAt(n, value);
  m_bChanged = 1;
  return 1;
}

int CDicBc::WriteCheck(int n, WORD value) {
  if (m_pData == nullptr || n < 0 || !MaxNodeCheck(n)) return 0;
  SetCheckAt(n, value);
  m_bChanged = 1;
  return 1;
}

void CDicBc::FreeNode(int n) {
  SetBaseAt(n, 0);
  SetCheckAt(n, 0);
  m_bChanged = 1;
}

void CDicBc::InsertEnd(WORD links) {
  if (m_pData == nullptr) return;
  SetBaseAt(0, static_cast<short>(m_nMaxNode));
  SetCheckAt(0, links);
  m_bChanged = 1;
}

void CDicBc::UpdateMaxNode() {
  if (m_pData == nullptr) return;
  while (m_nMaxNode > kRoot && (BaseAt(m_nMaxNode) == 0 || CheckAt(m_nMaxNode) == 0)) {
    --m_nMaxNode;
  }
  SetBaseAt(0, static_cast<short>(m_nMaxNode));
}

WORD CDicBc::GetBcSize() const {
  if (m_pData == nullptr) return 0;
  return static_cast<WORD>((m_nMaxNode + 1) * static_cast<int>(kDicBcNodeSize));
}

// --- Buffer and file ---------------------------------------------------------

int CDicBc::Init(DWORD size) {
  if (size == 0) {
    FreeData();
    m_nMaxNode = 0;
    m_nCapacity = 0;
    m_nLimit = 0;
    return 1;
  }
  if (size < kMinBufferSize || size > kMaxBufferSize) return 0;
  size &= ~1u;
  if (m_pData != nullptr && m_dwSize != size) FreeData();
  if (m_pData == nullptr) {
    m_pData = new (std::nothrow) BYTE[size];
    if (m_pData == nullptr) return 0;
    m_dwSize = size;
  }
  SetNodeLimit();
  if (m_nCapacity < 3) {
    // Too small for the empty block's three nodes.
    Init(0);
    return 0;
  }
  MakeEmpty();
  m_bChanged = 0;
  return 1;
}

int CDicBc::Read(CQuibFile& file, DWORD offset, DWORD size) {
  if (size < kMinBufferSize || size > kMaxBufferSize) {
    FailDamaged();
    return 0;
  }
  if (m_pData == nullptr || m_dwSize < size) {
    FreeData();
    m_pData = new (std::nothrow) BYTE[size];
    if (m_pData == nullptr) {
      dSetLastError(DICERR_NO_MEMORY);
      return 0;
    }
    m_dwSize = size;
  }
  SetNodeLimit();
  m_nMaxNode = 0;
  if (!file.Seek(offset) || !file.Read(m_pData, size)) {
    memset(m_pData, 0, m_dwSize);
    if (m_nCapacity >= 3) MakeEmpty();
    return 0;
  }
  // A block is loaded for nearly every lookup that leaves the last one's
  // readings, so only the nodes in use are turned to the machine's order:
  // the header names the highest, and everything past it is zeroed.
  const int nodes = static_cast<int>(size / kDicBcNodeSize);
  const int maxNode = static_cast<short>(Byte2Word_BE(m_pData));
  const bool whole = maxNode >= kRoot && maxNode < nodes;
  const int converted = whole ? maxNode + 1 : nodes;
  int n = 0;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  // Both fields of a node are 16-bit words: four nodes (with SSE2), then
  // two at a time have the bytes of their words swapped.
#if defined(__SSE2__)
  for (; n + 4 <= converted; n += 4) {
    BYTE* node = m_pData + kDicBcNodeSize * n;
    const __m128i words = _mm_loadu_si128(reinterpret_cast<const __m128i*>(node));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(node),
                     _mm_or_si128(_mm_slli_epi16(words, 8), _mm_srli_epi16(words, 8)));
  }
#endif
  constexpr uint64_t kLowBytes = 0x00FF00FF00FF00FFull;
  for (; n + 2 <= converted; n += 2) {
    BYTE* node = m_pData + kDicBcNodeSize * n;
    uint64_t words;
    memcpy(&words, node, sizeof words);
    words = ((words & kLowBytes) << 8) | ((words >> 8) & kLowBytes);
    memcpy(node, &words, sizeof words);
  }
#endif
  for (; n < converted; ++n) {
    BYTE* node = m_pData + kDicBcNodeSize * n;
    SetBaseAt(n, static_cast<short>(Byte2Word_BE(node)));
    SetCheckAt(n, Byte2Word_BE(node + 2));
  }
  memset(m_pData + kDicBcNodeSize * converted, 0,
         m_dwSize - kDicBcNodeSize * static_cast<DWORD>(converted));
  // A node array that does not hold the highest node the header names (or
  // has no root) comes from a damaged file.
  if (!whole) {
    if (m_nCapacity >= 3) MakeEmpty();
    FailDamaged();
    return 0;
  }
  m_nMaxNode = maxNode;
  m_bCurrentFormat = file.GetVersion() == kDicVersionPlain ? 1 : 0;
  m_bChanged = 0;
  return 1;
}

void CDicBc::Swap(CDicBc& other) {
  SwapData(other);
  std::swap(m_nMaxNode, other.m_nMaxNode);
  std::swap(m_nCapacity, other.m_nCapacity);
  std::swap(m_nLimit, other.m_nLimit);
}

int CDicBc::Write(CQuibFile& file, DWORD offset, DWORD size) {
  if (m_pData == nullptr || size > m_dwSize) return 0;
  int nodes = static_cast<int>(size / kDicBcNodeSize);
  // Converted in place, in the block's own buffer, and back after the
  // write.
  for (int n = 0; n < nodes; ++n) {
    short base = BaseAt(n);
    WORD check = CheckAt(n);
    Word2Byte_BE(static_cast<WORD>(base), m_pData + kDicBcNodeSize * n);
    Word2Byte_BE(check, m_pData + kDicBcNodeSize * n + 2);
  }
  int written = file.Seek(offset) && file.Write(m_pData, size);
  for (int n = 0; n < nodes; ++n) {
    BYTE* node = m_pData + kDicBcNodeSize * n;
    short base = static_cast<short>(Byte2Word_BE(node));
    WORD check = Byte2Word_BE(node + 2);
    SetBaseAt(n, base);
    SetCheckAt(n, check);
  }
  if (!written) return 0;
  m_bChanged = 0;
  return 1;
}

int CDicBc::CopyImage(BYTE* out, DWORD size) {
  if (m_pData == nullptr || size > m_dwSize) return 0;
  const int nodes = static_cast<int>(size / kDicBcNodeSize);
  for (int n = 0; n < nodes; ++n) {
    Word2Byte_BE(static_cast<WORD>(BaseAt(n)), out + kDicBcNodeSize * n);
    Word2Byte_BE(CheckAt(n), out + kDicBcNodeSize * n + 2);
  }
  // Bytes after the last whole node go as the buffer holds them.
  const DWORD whole = static_cast<DWORD>(nodes) * kDicBcNodeSize;
  if (size > whole) memcpy(out + whole, m_pData + whole, size - whole);
  return 1;
}

// --- Search, insertion, deletion ---------------------------------------------

int CDicBc::KeyCodes(const BYTE* key, const CDicCode& codes, int* out, int& error) {
  int length = DicKeyLength(key);
  if (length == 0) {
    error = DICERR_YOMI_TOO_LONG;
    return 0;
  }
  for (int i = 0; i < length; ++i) {
    out[i] = codes.GetDicCode(key[i]);
    if (out[i] == 0) {
      error = DICERR_YOMI_BAD_CHAR;
      return 0;
    }
  }
  return length;
}

int CDicBc::Search(const BYTE* key, const CDicCode& codes, int& out) const {
  out = 0;
  int code[kDicKeyMax];
  int error = 0;
  int length = m_pData != nullptr ? KeyCodes(key, codes, code, error) : 0;
  if (length == 0) return 0;
  int s = kRoot;
  for (int i = 0; i < length; ++i) {
    bool endMark = i == length - 1;
    int t = BaseAt(s) + code[i];
    if (t <= kRoot || t > m_nMaxNode || CheckAt(t) != s || BaseAt(t) == 0) {
      if (endMark && t > kRoot && t <= m_nMaxNode) out = 2;
      return 0;
    }
    short base = BaseAt(t);
    if (base < 0) {
      // Only the end mark leads to a leaf; a leaf met earlier is a damaged
      // array, and the key is not there.
      if (!endMark) return 0;
      out = -base;
      return 1;
    }
    if (endMark) return 0;
    s = t;
  }
  return 0;
}

int CDicBc::IsFreeSlot(int t) const {
  if (t <= kRoot || t >= m_nCapacity) return 0;
  if (t > m_nMaxNode) return 1;
  return BaseAt(t) == 0 || CheckAt(t) == 0 ? 1 : 0;
}

int CDicBc::SetList(int s, int* codes) const {
  int count = 0;
  int base = BaseAt(s);
  for (int c = 1; c <= kDicCodeMax; ++c) {
    int t = base + c;
    if (t <= kRoot) continue;
    if (t > m_nMaxNode) break;
    if (CheckAt(t) == s && BaseAt(t) != 0) codes[count++] = c;
  }
  return count;
}

int CDicBc::NodeChgCheck(const int* codes, int count, int exclude) {
  for (int base = 1; base <= 0x7FFF; ++base) {
    bool fits = true;
    for (int i = 0; i < count; ++i) {
      int t = base + codes[i];
      if (!EnsureNode(t)) return 0;
      if (t == exclude || !IsFreeSlot(t)) {
        fits = false;
        break;
      }
    }
    if (fits) return base;
  }
  return 0;
}

int CDicBc::ModifyNode(int node, int track, const int* codes, int count, int newCode) {
  int all[kDicCodeMax + 1];
  memcpy(all, codes, sizeof(int) * count);
  int total = count;
  if (newCode > 0) all[total++] = newCode;
  int newBase = NodeChgCheck(all, total, 0);
  if (newBase == 0) return 0;
  int oldBase = BaseAt(node);
  // The new slots were free when they were chosen, and none of them is an
  // old slot still to be moved, so the copies never overwrite each other.
  for (int i = 0; i < count; ++i) {
    int from = oldBase + codes[i];
    int to = newBase + codes[i];
    short childBase = BaseAt(from);
    if (!WriteBase(to, childBase) || !WriteCheck(to, static_cast<WORD>(node))) return 0;
    if (childBase > 0) {
      int last = childBase + kDicCodeMax;
      if (last > m_nMaxNode) last = m_nMaxNode;
      for (int g = childBase + 1; g <= last; ++g) {
        if (CheckAt(g) == from) SetCheckAt(g, static_cast<WORD>(to));
      }
    }
    FreeNode(from);
    if (track == from) track = to;
  }
  WriteBase(node, static_cast<short>(newBase));
  return track;
}

int CDicBc::BcInsert(int s, int d, int c) {
  int childrenS[kDicCodeMax];
  int childrenD[kDicCodeMax];
  int ns = SetList(s, childrenS) + 1;
  int nd = SetList(d, childrenD);
  if (ns < nd || BaseAt(d) < 0) return ModifyNode(s, s, childrenS, ns - 1, c);
  return ModifyNode(d, s, childrenD, nd, 0);
}

int CDicBc::InsertString(int s, int t, const int* codes, int count, int& out) {
  for (int i = 0; i < count; ++i) {
    if (i == count - 1) {
      // The end mark: t becomes the new leaf, whose BASE the caller sets.
      if (!WriteCheck(t, static_cast<WORD>(s)) || !WriteBase(t, 0)) {
        out = DICERR_BLOCK_FULL;
        return 0;
      }
      out = t;
      return 1;
    }
    int next = codes[i + 1];
    int base = NodeChgCheck(&next, 1, t);
    if (base == 0 || !WriteCheck(t, static_cast<WORD>(s)) ||
        !WriteBase(t, static_cast<short>(base))) {
      out = DICERR_BLOCK_FULL;
      return 0;
    }
    s = t;
    t = base + next;
  }
  out = DICERR_BLOCK_FULL;
  return 0;
}

int CDicBc::Insert(const BYTE* key, const CDicCode& codes, int& out) {
  out = 0;
  if (m_pData == nullptr) {
    out = DICERR_BAD_ARGUMENT;
    return 0;
  }
  if (IsInsertLimit()) {
    out = DICERR_BLOCK_FULL_INNER;
    return 0;
  }
  int code[kDicKeyMax];
  int error = 0;
  int length = KeyCodes(key, codes, code, error);
  if (length == 0) {
    out = error;
    return 0;
  }
  int s = kRoot;
  for (int i = 0; i < length; ++i) {
    int c = code[i];
    int t = BaseAt(s) + c;
    if (t <= kRoot || !EnsureNode(t)) {
      // The slot is unusable (a freed root has BASE 0, or the slot lies
      // past the buffer): s's children move, with room for this byte.
      int children[kDicCodeMax];
      int n = SetList(s, children);
      s = ModifyNode(s, s, children, n, c);
      if (s == 0) {
        out = DICERR_BLOCK_FULL;
        return 0;
      }
      return InsertString(s, BaseAt(s) + c, code + i, length - i, out);
    }
    if (IsFreeSlot(t)) return InsertString(s, t, code + i, length - i, out);
    if (CheckAt(t) == s) {
      short base = BaseAt(t);
      bool endMark = i == length - 1;
      if (base < 0 && endMark) {
        out = base;
        return 1;
      }
      if (base < 0 || endMark) {
        // A leaf before the end mark, or an inner node after it: the array
        // is damaged.
        out = DICERR_NOT_DICTIONARY;
        return 0;
      }
      s = t;
      continue;
    }
    // The slot's owner is a node index read from the block: one outside
    // the array belongs to a damaged block, not to a full one.
    int owner = CheckAt(t);
    if (owner > m_nMaxNode) {
      out = DICERR_NOT_DICTIONARY;
      return 0;
    }
    s = BcInsert(s, owner, c);
    if (s == 0) {
      out = DICERR_BLOCK_FULL;
      return 0;
    }
    return InsertString(s, BaseAt(s) + c, code + i, length - i, out);
  }
  out = DICERR_NOT_DICTIONARY;
  return 0;
}

int CDicBc::Delete(const BYTE* key, const CDicCode& codes, int& out) {
  out = 0;
  int code[kDicKeyMax];
  int error = 0;
  int length = m_pData != nullptr ? KeyCodes(key, codes, code, error) : 0;
  if (length == 0) return 0;
  int path[kDicKeyMax + 1];
  path[0] = kRoot;
  for (int i = 0; i < length; ++i) {
    int t = GetChild(path[i], code[i]);
    if (t == 0) return 0;
    bool endMark = i == length - 1;
    if ((BaseAt(t) < 0) != endMark) return 0;
    path[i + 1] = t;
  }
  int leaf = path[length];
  int link = -BaseAt(leaf);
  // The trailing run of nodes with exactly one child hangs on the key
  // alone; freeing its first node cuts the key from the node above it.
  int runStart = -1;
  int children[kDicCodeMax];
  for (int i = 0; i < length; ++i) {
    if (SetList(path[i], children) == 1) {
      if (runStart < 0) runStart = i;
    } else {
      runStart = -1;
    }
  }
  if (runStart < 0) {
    FreeNode(leaf);
  } else {
    for (int i = runStart; i <= length; ++i) FreeNode(path[i]);
  }
  UpdateMaxNode();
  out = link;
  return 1;
}
