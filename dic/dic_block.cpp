#include "dic/dic_block.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "dic/dic_code.h"
#include "dic/dic_error.h"
#include "dic/dic_lib_unix.h"
#include "dic/dic_record.h"
#include "dic/quib_file.h"

namespace {

int CompareYomi(const BYTE* a, const BYTE* b) {
  int result = strcmp(reinterpret_cast<const char*>(a), reinterpret_cast<const char*>(b));
  return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

}  // namespace

CDicBlock::CDicBlock(WORD bcSize, WORD btLinkSize, WORD tailSize)
    : m_nBlockNo(-1), m_wBcSize(bcSize), m_wBtLinkSize(btLinkSize), m_wTailSize(tailSize) {}

CDicBlock::~CDicBlock() = default;

void CDicBlock::SetBlockDefaultSize(WORD bcSize, WORD btLinkSize, WORD tailSize) {
  m_wBcSize = bcSize;
  m_wBtLinkSize = btLinkSize;
  m_wTailSize = tailSize;
}

int CDicBlock::InitBlock(int n) {
  m_nBlockNo = -1;
  if (!m_Bc.Init(m_wBcSize) || !m_BtLink.Init(m_wBtLinkSize) || !m_Tail.Init(m_wTailSize)) {
    dSetLastError(DICERR_NO_MEMORY);
    return 0;
  }
  // A new block is whole in memory.
  m_Tail.SetLoaded();
  m_nBlockNo = n;
  return 1;
}

int CDicBlock::Load(CQuibFile& file, const tagBLOCKTBL& entry, int n, int withTail) {
  if (n >= 0 && m_nBlockNo == n && !withTail) return 1;
  m_nBlockNo = -1;
  // With its tail, as every store loads it, the block gets at least the
  // room InitBlock gave its buffers, whatever a trade with a kept block
  // left here (a new kept block has none, and a read makes a missing
  // buffer only as large as its block): a store grows the block into that
  // room, and the node array's insert limit, and with it where blocks
  // split, follows the buffer's size.
  if (withTail &&
      ((m_wBcSize != 0 && m_Bc.GetSize() < (m_wBcSize & ~1u) && !m_Bc.Init(m_wBcSize)) ||
       (m_wBtLinkSize != 0 && m_BtLink.GetSize() < m_wBtLinkSize &&
        !m_BtLink.Init(m_wBtLinkSize)))) {
    dSetLastError(DICERR_NO_MEMORY);
    return 0;
  }
  if (!m_Bc.Read(file, entry.dwAddress, entry.wBcSize)) return 0;
  DWORD linkAt = entry.dwAddress + entry.wBcSize;
  if (entry.wBtLinkSize != 0) {
    if (!m_BtLink.Read(file, linkAt, entry.wBtLinkSize)) return 0;
  } else if (!m_BtLink.Init(m_wBtLinkSize)) {
    dSetLastError(DICERR_NO_MEMORY);
    return 0;
  }
  if (!m_BtLink.IsInsideTail(entry.wTailSize)) {
    FailDamaged();
    return 0;
  }
  DWORD tailAt = linkAt + entry.wBtLinkSize;
  if (withTail && entry.wTailSize != 0) {
    // The tail buffer keeps at least its default size: it is the room that
    // records are stored into.
    if (!m_Tail.Init(m_wTailSize) || !m_Tail.Read(file, tailAt, entry.wTailSize, 1)) return 0;
  } else {
    if (!m_Tail.Init(m_wTailSize)) {
      dSetLastError(DICERR_NO_MEMORY);
      return 0;
    }
    m_Tail.SetTailAddress(tailAt);
    if (withTail) m_Tail.SetLoaded();
  }
  m_nBlockNo = n;
  return 1;
}

int CDicBlock::Trade(Kept& kept) {
  std::swap(m_nBlockNo, kept.n);
  m_Bc.Swap(kept.bc);
  m_BtLink.Swap(kept.links);
  const DWORD tailAt = m_Tail.GetTailAddress();
  if (!m_Tail.Init(m_wTailSize)) {
    kept.n = -1;
    m_nBlockNo = -1;
    dSetLastError(DICERR_NO_MEMORY);
    return 0;
  }
  m_Tail.SetTailAddress(kept.tailAt);
  kept.tailAt = tailAt;
  return 1;
}

int CDicBlock::Save(CQuibFile& file, const tagBLOCKTBL& entry, int withTail) {
  DWORD linkAt = entry.dwAddress + entry.wBcSize;
  DWORD tailAt = linkAt + entry.wBtLinkSize;
  // A tail that was never read would write whatever its buffer holds.
  if (withTail && entry.wTailSize != 0 && !m_Tail.IsLoaded()) {
    dSetLastError(DICERR_BAD_ARGUMENT);
    return 0;
  }
  // The three areas lie one after another: they go in one write, which
  // costs a system call and, in a user dictionary, a step of its journal
  // where three did.
  const DWORD bcSize = entry.wBcSize;
  const DWORD linkSize = entry.wBtLinkSize;
  const DWORD tailSize = withTail ? entry.wTailSize : 0;
  if (bcSize == 0) return 0;
  m_SaveImage.resize(bcSize + linkSize + tailSize);
  BYTE* image = m_SaveImage.data();
  if (!m_Bc.CopyImage(image, bcSize) ||
      (linkSize != 0 && !m_BtLink.CopyImage(image + bcSize, linkSize)) ||
      (tailSize != 0 && !m_Tail.CopyImage(image + bcSize + linkSize, tailSize))) {
    return 0;
  }
  if (!file.Seek(entry.dwAddress) ||
      !file.Write(image, static_cast<DWORD>(m_SaveImage.size()))) {
    return 0;
  }
  m_Bc.Written();
  if (linkSize != 0) m_BtLink.Written();
  if (tailSize != 0) m_Tail.Written();
  m_Tail.SetTailAddress(tailAt);
  return 1;
}

int CDicBlock::GetCont(CQuibFile& file, const tagBTLINK& link, const BYTE** content) {
  if (link.wContSize == 0) {
    FailDamaged();
    return 0;
  }
  return m_Tail.GetCont(file, link.wContAddr, link.wContSize, content);
}

int CDicBlock::Search(CQuibFile& file, const BYTE* key, const CDicCode& codes, int& out,
                      int& linkNo, tagBTLINK& link, const BYTE** content) {
  out = 0;
  if (m_nBlockNo < 0) {
    dSetLastError(DICERR_BAD_ARGUMENT);
    return 0;
  }
  int found = 0;
  if (!m_Bc.Search(key, codes, found)) {
    out = found;
    return 1;
  }
  if (!m_BtLink.GetBcTailLinkInfo(link, found)) {
    // A leaf that names no link: the block is damaged.
    FailDamaged();
    return 0;
  }
  linkNo = found;
  if (content != nullptr && !GetCont(file, link, content)) return 0;
  out = 1;
  return 1;
}

// --- Records ---------------------------------------------------------------------

namespace {

void TakeLink(CDicRecord& record, int linkNo, const tagBTLINK& link) {
  record.SetLinkNo(static_cast<short>(linkNo));
  record.SetAppInfo(link.byAppInfo);
  record.SetFlag(link.byFlag);
  record.SetHinOrNo(static_cast<short>(link.wHinOrNo));
  record.SetOffset(static_cast<short>(link.wContAddr));
}

}  // namespace

int CDicBlock::Search(CQuibFile& file, CDicRecord& record, const CDicCode& codes, int& out,
                      int withContent) {
  int linkNo = 0;
  tagBTLINK link = {};
  if (!Search(file, record.GetKey(), codes, out, linkNo, link, nullptr)) return 0;
  if (out != 1) return 1;
  TakeLink(record, linkNo, link);
  if (withContent && !GetCont(file, record)) {
    out = 0;
    return 0;
  }
  return 1;
}

int CDicBlock::GetCont(CQuibFile& file, CDicRecord& record) {
  tagBTLINK link = {};
  if (m_nBlockNo < 0 || !m_BtLink.GetBcTailLinkInfo(link, record.GetLinkNo())) {
    FailDamaged();
    return 0;
  }
  const BYTE* content = nullptr;
  if (!GetCont(file, link, &content)) return 0;
  return record.SetContData(content, link.wContSize, file.GetVersion() == kDicVersionPlain ? 1 : 0);
}

int CDicBlock::AppendRecord(CDicRecord& record, const CDicCode& codes, int* full) {
  if (full != nullptr) *full = 0;
  WORD size = record.GetContSize();
  std::unique_ptr<BYTE[]> content(new (std::nothrow) BYTE[size]);
  if (!content) {
    dSetLastError(DICERR_NO_MEMORY);
    return 0;
  }
  WORD length = 0;
  if (!record.GetCont().GetContData(content.get(), length) || length != size) {
    dSetLastError(DICERR_NONE);
    return 0;
  }
  tagBTLINK link = {record.GetAppInfo(), record.GetFlag(), static_cast<WORD>(record.GetHinOrNo()),
                    0, 0};
  int linkNo = 0;
  if (!AppendRecord(record.GetKey(), link, content.get(), size, codes, full, linkNo)) return 0;
  record.SetLinkNo(static_cast<short>(linkNo));
  record.SetOffset(static_cast<short>(link.wContAddr));
  return 1;
}

int CDicBlock::PlaceContent(int n, WORD size, DWORD& offset) {
  DWORD capacity = m_Tail.GetSize();
  auto choose = [&]() -> DWORD {
    if (n > 0) {
      DWORD old = m_BtLink.GetContAddr(n);
      if (m_BtLink.IsLastContAddr(n, old) || size <= m_BtLink.GetContSize(n)) return old;
    }
    return m_BtLink.GetTailPos();
  };
  offset = choose();
  if (offset + size <= capacity) return 1;
  // Compaction keeps the contents in their order, so the same rule picks
  // the place again.
  if (!GabCollect()) return 0;
  offset = choose();
  return offset + size <= capacity ? 1 : 0;
}

int CDicBlock::AppendRecord(const BYTE* key, tagBTLINK& link, const BYTE* content, WORD size,
                            const CDicCode& codes, int* full, int& linkNo) {
  if (full != nullptr) *full = 0;
  auto fail = [&](int error) {
    if (full == nullptr) return 0;
    if (error == DICERR_BLOCK_FULL || error == DICERR_BLOCK_FULL_INNER) {
      *full = 1;
    } else {
      dSetLastError(static_cast<DWORD>(error));
    }
    return 0;
  };
  // Records go into a tail held in memory; one left on disk would be
  // overwritten by the buffer's stale bytes.
  if (m_nBlockNo < 0 || !m_Tail.IsLoaded() || size == 0) return fail(DICERR_BAD_ARGUMENT);
  int out = 0;
  if (!m_Bc.Insert(key, codes, out)) return fail(out);
  DWORD offset = 0;
  if (out < 0) {
    int n = -out;
    tagBTLINK old;
    if (!m_BtLink.GetBcTailLinkInfo(old, n)) return fail(DICERR_NOT_DICTIONARY);
    if (!PlaceContent(n, size, offset)) return fail(DICERR_BLOCK_FULL);
    link.wContAddr = static_cast<WORD>(offset);
    link.wContSize = size;
    m_BtLink.SetBcTailLinkInfo(link, n);
    linkNo = n;
  } else {
    // The new leaf keeps BASE 0, a free node, until its link is known.
    int leaf = out;
    if (!PlaceContent(0, size, offset)) return fail(DICERR_BLOCK_FULL);
    link.wContAddr = static_cast<WORD>(offset);
    link.wContSize = size;
    int n = 0;
    if (!m_BtLink.AddBcTailLinkInfo(link, n)) return fail(DICERR_BLOCK_FULL);
    m_Bc.WriteBase(leaf, static_cast<short>(-n));
    m_Bc.InsertEnd(static_cast<WORD>(n));
    linkNo = n;
  }
  m_Tail.SetCont(static_cast<WORD>(offset), content, size);
  return 1;
}

int CDicBlock::DeleteRecord(const BYTE* key, const CDicCode& codes) {
  if (m_nBlockNo < 0 || !m_Tail.IsLoaded()) {
    dSetLastError(DICERR_BAD_ARGUMENT);
    return 0;
  }
  int link = 0;
  if (!m_Bc.Delete(key, codes, link)) {
    dSetLastError(DICERR_NOT_FOUND);
    return 0;
  }
  if (link > 0) m_BtLink.DeleteBcTailLinkInfo(link);
  m_Bc.InsertEnd(static_cast<WORD>(m_BtLink.GetCount()));
  return GabCollect();
}

int CDicBlock::GabCollect() {
  if (!m_Tail.IsLoaded()) return 0;
  // The contents in the order of their offsets (the lower link first of
  // equal offsets), each moved down to where the ones before it end.
  std::vector<std::pair<DWORD, int>> order;
  int links = m_BtLink.GetCount();
  order.reserve(static_cast<size_t>(links));
  for (int n = 1; n <= links; ++n) {
    if (!m_BtLink.IsNullInfo(n)) order.emplace_back(m_BtLink.GetContAddr(n), n);
  }
  std::sort(order.begin(), order.end());
  DWORD position = 0;
  for (const auto& content : order) {
    // Contents that overlap one moved before them (a damaged block) stay.
    if (content.first < position) continue;
    DWORD size = m_BtLink.GetContSize(content.second);
    if (!m_Tail.MoveCont(position, content.first, size)) return 0;
    m_BtLink.SetContAddr(content.second, static_cast<WORD>(position));
    position += size;
  }
  return 1;
}

template <typename Accept>
int CDicBlock::WalkTo(std::unique_ptr<CDicBcList>& walker, const CDicCode& codes, int restart,
                      int backward, BYTE* reading, int& linkNo, tagBTLINK& link, Accept accept) {
  if (m_nBlockNo < 0) return 0;
  if (!walker) {
    walker.reset(new (std::nothrow) CDicBcList);
    if (!walker) {
      dSetLastError(DICERR_NO_MEMORY);
      return 0;
    }
  }
  int step = 1;
  if (restart || !walker->IsStarted() || walker->IsBackward() != (backward ? 1 : 0)) {
    walker->Init(m_Bc, codes, backward);
    step = 0;
  }
  for (;;) {
    int n = 0;
    int found = backward ? walker->CutDicBackYomi(m_Bc, codes, reading, n, step)
                         : walker->CutDicYomi(m_Bc, codes, reading, n, step);
    if (!found) return 0;
    step = 1;
    if (!accept(reading)) continue;
    if (!m_BtLink.GetBcTailLinkInfo(link, n)) {
      FailDamaged();
      return 0;
    }
    linkNo = n;
    return 1;
  }
}

int CDicBlock::GetListWord(const BYTE* given, BYTE* reading, int& linkNo, tagBTLINK& link,
                           const CDicCode& codes, int restart, int backward) {
  if (given == nullptr || given[0] == 0) {
    return WalkTo(m_pList, codes, 1, 0, reading, linkNo, link, [](const BYTE*) { return true; });
  }
  if (backward) {
    return WalkTo(m_pList, codes, restart, 1, reading, linkNo, link,
                  [given](const BYTE* r) { return CompareYomi(r, given) <= 0; });
  }
  return WalkTo(m_pList, codes, restart, 0, reading, linkNo, link, [given, restart](const BYTE* r) {
    int order = CompareYomi(r, given);
    return restart ? order >= 0 : order > 0;
  });
}

int CDicBlock::GetBlockListWord(const BYTE* given, BYTE* reading, int& linkNo, tagBTLINK& link,
                                const CDicCode& codes) {
  return WalkTo(m_pBlockList, codes, 1, 0, reading, linkNo, link,
                [given](const BYTE* r) { return CompareYomi(r, given) >= 0; });
}

int CDicBlock::GetBlockNextWord(const BYTE* given, BYTE* reading, int& linkNo, tagBTLINK& link,
                                const CDicCode& codes) {
  return WalkTo(m_pBlockList, codes, 0, 0, reading, linkNo, link,
                [given](const BYTE* r) { return CompareYomi(r, given) > 0; });
}
