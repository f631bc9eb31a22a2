/*
 * Walks the trie of a block depth first and turns each leaf into a reading and its link number.
 * Init lists the children of the root, and Walk descends from the current entry, listing one more
 * level at each step, until it meets an end mark. Advance picks the neighbouring entry and climbs
 * when a level is used up. The lists persist between calls, while nodes are looked up afresh in
 * the array passed in.
 */
#include "dic/dic_bc_list.h"

#include <cstring>

#include "dic/dic_code.h"

CDicBcList::CDicBcList()
    : m_abyList(),
      m_abyPos(),
      m_awNode(),
      m_nDepth(0),
      m_bStarted(0),
      m_bExhausted(0),
      m_bBackward(0) {}

void CDicBcList::SetList(const CDicBc& bc, const CDicCode& codes, int depth, int node,
                         int backward) {
  BYTE* list = m_abyList[depth];
  int count = 0;
  int leaf = bc.GetChild(node, codes.GetDicCode(kDicEndMark));
  // The end mark goes first so that a reading comes before its extensions, although 0xFD is a high
  // byte value.
  if (leaf != 0 && bc.GetBase(leaf) < 0) list[count++] = kDicEndMark;
  for (int byte = 1; byte < 256; ++byte) {
    if (byte == kDicEndMark) continue;
    int code = codes.GetDicCode(static_cast<BYTE>(byte));
    if (code == 0) continue;
    int child = bc.GetChild(node, code);
    if (child != 0 && bc.GetBase(child) > 0) list[count++] = static_cast<BYTE>(byte);
  }
  list[count] = 0;
  m_awNode[depth] = static_cast<WORD>(node);
  // Backwards the cursor starts at the last entry: with three children, position 2.
  m_abyPos[depth] = static_cast<BYTE>(backward && count > 0 ? count - 1 : 0);
}

void CDicBcList::Init(const CDicBc& bc, const CDicCode& codes, int backward) {
  SetList(bc, codes, 0, 1, backward);
  m_nDepth = 0;
  m_bStarted = 1;
  m_bExhausted = 0;
  m_bBackward = backward ? 1 : 0;
}

int CDicBcList::Advance(int& depth, int backward) {
  if (backward) {
    while (m_abyPos[depth] == 0) {
      if (depth == 0) return 0;
      --depth;
    }
    --m_abyPos[depth];
    return 1;
  }
  // An empty list already stands on its terminator, which must not be stepped over.
  if (m_abyList[depth][m_abyPos[depth]] != 0) ++m_abyPos[depth];
  while (m_abyList[depth][m_abyPos[depth]] == 0) {
    if (depth == 0) return 0;
    --depth;
    ++m_abyPos[depth];
  }
  return 1;
}

int CDicBcList::Walk(const CDicBc& bc, const CDicCode& codes, BYTE* reading, int& link, int step,
                     int backward) {
  if (!m_bStarted || m_bExhausted || bc.IsBcNodeLimit() || (backward ? 1 : 0) != m_bBackward) {
    return 0;
  }
  // A local depth is used, and m_nDepth changes only when a key is handed out.
  int depth = m_nDepth;
  if (step && !Advance(depth, backward)) {
    m_bExhausted = 1;
    return 0;
  }
  for (;;) {
    BYTE byte = m_abyList[depth][m_abyPos[depth]];
    if (byte == 0) {
      // A node without children (a key whose insertion was abandoned):
      // nothing to hand out below it.
      if (!Advance(depth, backward)) break;
      continue;
    }
    int child = bc.GetChild(m_awNode[depth], codes.GetDicCode(byte));
    if (byte == kDicEndMark) {
      for (int d = 0; d < depth; ++d) reading[d] = m_abyList[d][m_abyPos[d]];
      reading[depth] = 0;
      // A leaf with BASE -7 gives link 7.
      link = -bc.GetBase(child);
      m_nDepth = depth;
      return 1;
    }
    // A 32-byte reading fills depths 0 to 31, so at depth 32 only the end mark can still be used.
    if (child == 0 || depth + 1 >= kDicBcListDepths) {
      if (!Advance(depth, backward)) break;
      continue;
    }
    ++depth;
    SetList(bc, codes, depth, child, backward);
  }
  m_bExhausted = 1;
  return 0;
}

int CDicBcList::CutDicYomi(const CDicBc& bc, const CDicCode& codes, BYTE* reading, int& link,
                           int step) {
  return Walk(bc, codes, reading, link, step, 0);
}

int CDicBcList::CutDicBackYomi(const CDicBc& bc, const CDicCode& codes, BYTE* reading, int& link,
                               int step) {
  return Walk(bc, codes, reading, link, step, 1);
}
