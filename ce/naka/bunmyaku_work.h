// The work areas of the context analyser (CBunmyaku): the records that
// BunInitPointer makes and BunDeleteMemory frees. Each is declared here by
// what its own pass needs.
#ifndef QUIB_CE_NAKA_BUNMYAKU_WORK_H
#define QUIB_CE_NAKA_BUNMYAKU_WORK_H

#include <type_traits>
#include <vector>

#include "common/htbl.h"
#include "common/win_type.h"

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

// The replacement learning's flags: per auxiliary-verb row, per
// formal-noun row, per division type.
constexpr int kAuxFlags = 22;
constexpr int kFmlFlags = 26;
constexpr int kDivFlags = 18;

// The context-learning record: the cancel lists of the field (and
// parallel and numeral) passes, the enumeration pass and the predicate
// pass.
struct BUN_LEARN_DATA {
  BUN_CANCEL_PACK pack[3];
  // The replacement learning's flags, one byte each, 0 or 1: per sorted
  // position of the auxiliary-verb and formal-noun views a row the user
  // turned down (skipped while the clause is a target), and per division
  // type whether it may divide. All 0 in a new record: the first row of
  // every type wins, as for a new user.
  BYTE abyAuxCancel[kAuxFlags]{};
  BYTE abyFmlCancel[kFmlFlags]{};
  BYTE abyDivCancel[kDivFlags]{};
  // What the keep-stem step changed for one conversion and puts back: the
  // kind (4096 auxiliary verbs, 8192 formal nouns, 0 nothing saved), that
  // kind's flags and the division flags.
  short nSaveKind{};
  BYTE abySaveCancel[kFmlFlags]{};
  BYTE abySaveDivCancel[kDivFlags]{};
};

// The field-of-discourse memory of committed text, and the id histories
// of the words committed. Fields of discourse are numbered 1 to 19;
// counter k-1 of every per-field array is field k. It lives only in the
// session: it is made zero-filled on first use and never written out.
struct BUN_BUNYA_DATA {
  static constexpr int kFields = 19;
  static constexpr int kRing = 15;  // slots of the narrow and the wide ring
  BYTE byNmlBunya;                  // the current field, 0 none
  BYTE abyBunyaList[kFields];       // fields with a wide total above 9, ascending
  short sWideIdx;                   // the wide slot the open scope closes into
  short sWideParNum;                // clauses added to the open scope
  BYTE abyWideTotal[kFields];
  BYTE abyWideRing[kRing][kFields];  // the last 15 closed scopes
  BYTE abyWideOpen[kFields];         // the open scope
  short sNarrowIdx;                  // the narrow slot the next clause fills
  BYTE abyNarrowRing[kRing][kFields];  // the last 15 committed clauses
  BYTE abyNarrowTotal[kFields];
  short sNumRirekiNum;
  WORD ausNumRireki[20];  // numeral ids, newest first
  short sSyncRirekiNum;
  BYTE abySyncGroup[5];
  WORD ausSyncId[5];  // synchronised-word ids, newest first
  BYTE abySyncSub[5];
  short sEnumKakuteiNum;
  WORD ausEnumKakutei[50];
  WORD ausEnumStamp[50];
  short asEnumRirekiNum[3];
  WORD ausEnumRireki[3][50];  // group 0 the sentence being committed
  short sRirekiParNum;        // clauses since the last shift of the histories
  short asYogenRirekiNum[3];
  WORD ausYogenRireki[3][100];
};
static_assert(std::is_trivially_copyable_v<BUN_BUNYA_DATA>, "the memory is zero-filled whole");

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
