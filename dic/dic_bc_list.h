// CDicBcList: a depth-first cursor over a block's node array that hands out
// the block's readings in byte order, a reading before the readings that
// extend it (or the reverse, walking backwards).
//
// For each depth it keeps the list of the child bytes of the node at that
// depth: the end mark first when the node ends a key, then every byte with
// a code and a child, in ascending order, zero-terminated.
#ifndef QUIB_DIC_DIC_BC_LIST_H
#define QUIB_DIC_DIC_BC_LIST_H

#include "dic/dic_bc.h"

class CDicCode;

// Depths 0 to 32: 32 reading bytes and the end mark.
constexpr int kDicBcListDepths = kDicKeyMax;
// Room of a reading handed out: 32 bytes and a NUL.
constexpr int kDicYomiBufferSize = kDicKeyYomiMax + 1;

class CDicBcList {
 public:
  CDicBcList();
  CDicBcList(const CDicBcList&) = delete;
  CDicBcList& operator=(const CDicBcList&) = delete;

  // Builds the list of the root's children and stands at its first entry
  // (or its last, walking backwards).
  void Init(const CDicBc& bc, const CDicCode& codes, int backward);
  // Descends from the current entry to a key and hands out its reading
  // (NUL-terminated, at most 32 bytes) and link number; with `step` it
  // first moves on to the next key. 0 when the walk is exhausted (or was
  // never started, or started in the other direction) or the node array
  // is at its limit.
  int CutDicYomi(const CDicBc& bc, const CDicCode& codes, BYTE* reading, int& link, int step);
  // The same backwards: readings in descending order.
  int CutDicBackYomi(const CDicBc& bc, const CDicCode& codes, BYTE* reading, int& link, int step);
  // 1 once Init was called (also after the walk is exhausted).
  int IsStarted() const { return m_bStarted; }
  int IsBackward() const { return m_bBackward; }

 private:
  int Walk(const CDicBc& bc, const CDicCode& codes, BYTE* reading, int& link, int step,
           int backward);
  // Moves to the next entry (or the previous one), climbing as needed; 0
  // when the walk is exhausted.
  int Advance(int& depth, int backward);
  void SetList(const CDicBc& bc, const CDicCode& codes, int depth, int node, int backward);

  BYTE m_abyList[kDicBcListDepths][256];
  BYTE m_abyPos[kDicBcListDepths];
  WORD m_awNode[kDicBcListDepths];
  int m_nDepth;  // depth of the current entry
  int m_bStarted;
  int m_bExhausted;
  int m_bBackward;
};

#endif  // QUIB_DIC_DIC_BC_LIST_H
