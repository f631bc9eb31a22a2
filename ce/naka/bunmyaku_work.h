// The work areas of the context analyser (CBunmyaku): the records that
// BunInitPointer makes and BunDeleteMemory frees. Each is declared here by
// what its own pass needs; a record whose pass is not built yet holds
// what its creation, its destruction and the checks built so far read.
#ifndef QUIB_CE_NAKA_BUNMYAKU_WORK_H
#define QUIB_CE_NAKA_BUNMYAKU_WORK_H

#include <vector>

#include "ce/header/htbl.h"
#include "platform/win_type.h"

// One cancel list of context learning: readings stored one after the
// other without terminators, entry i spanning anCancelPos[i] up to
// anCancelPos[i + 1].
struct BUN_CANCEL_PACK {
  static constexpr int kMaxEntries = 100;
  static constexpr int kMaxBytes = 199;
  unsigned char aucCancelYomi[202]{};
  short anCancelPos[101]{};
  short nCancelCursor{};  // 0 while the list only grows, else the oldest entry
  short nCancelNum{};     // entries, at most 100
};

// The context-learning record: the cancel lists of the field (and
// parallel and numeral) passes, the enumeration pass and the predicate
// pass.
struct BUN_LEARN_DATA {
  BUN_CANCEL_PACK pack[3];
};

// The field-of-discourse memory of committed text.
struct BUN_BUNYA_DATA {};

// The state of the first clause recorded before the user moves a clause
// boundary.
struct KUGIRIMAE_INFO {
  int bKgrInfo{};
  int bCnn2Div{};
  int bDiv2Cnn{};
  WORD wDivType{};
  HTBL2 SaveWordInfo;
  unsigned char aucYomi[62]{};  // at most 61 bytes and a terminator
  short nYomiLen{}, nStemYomiLen{}, nFuzoYomiLen{};
  std::vector<DWORD> vecRepId;
  unsigned char awzStemHyoki[202]{};  // UTF-16
  short nStemHyokiLen{};
  short nPreYomiLen{}, nPreStemLen{}, nPreFuzoLen{};
  std::vector<DWORD> vecPreRepId;
  short nPostYomiLen{}, nPostStemLen{}, nPostFuzoLen{};
  std::vector<DWORD> vecPostRepId;
  int bKeepStem{};
  short nKeepStemLen{};
  short nNoOpYomiLen{};
};

// A snapshot of the engine's clause tables around a division or a join.
struct BUNSETU_INFO_BACK {
  short anYomiStop[101]{};
  short anHyokiStop[101]{};
  HTBL2 WordInfo[101];
  HTBL2 WideTbl[101];
  unsigned char aucCat[6][101]{};  // the six per-clause co-occurrence tables
  unsigned char aucMention[201]{};
  short nParNum{}, nHyokiLen{}, nProcParNum{};
};

#endif  // QUIB_CE_NAKA_BUNMYAKU_WORK_H
