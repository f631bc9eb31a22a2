// CRecover: recovery of mistyped readings, owned by the analyser. Declared
// with what the session layer calls of it; the proof-reading and comments
// subsystem defines it.
#ifndef QUIB_CE_NAKA_RECOVER_H
#define QUIB_CE_NAKA_RECOVER_H

#include <string>
#include <vector>

#include "ce/correct_history.h"
#include "ce/header/htbl.h"
#include "platform/win_type.h"

// The result of the recovery by the correction history: the recovered
// reading with its clause boundaries, the notation (UTF-16) with its
// boundaries in units, the clause records, and the correction records
// used (each with its index back from the newest record).
struct tagREC_RESULT {
  std::string Yomi;
  std::vector<short> YomiStop;
  std::u16string Hyoki;
  std::vector<short> HyokiStop;
  std::vector<HTBL2> WordInfo;
  std::vector<CCorrectHistory::tag_Record> Records;
};

// The clauses of a recovered conversion, which the conversion loop takes
// over in place of the current ones (CManager::XxstcChg): clause count,
// notation bytes and notation, the clause tables, word and wide records,
// and the co-occurrence tables with their text.
struct REC_RESULT {
  static constexpr int kClauses = 100;
  short BunsetuCnt = 0;
  short HyokiLen = 0;
  unsigned char Hyoki[202] = {};  // UTF-16
  short KanaStopTbl[kClauses + 1] = {};
  short MentionStopTbl[kClauses + 1] = {};
  HTBL2 WordInfo[kClauses];
  HTBL2 WideTbl[kClauses];
  short WideTblTopNo = 0;
  HTBL2 WideTblTop[6];
  HTBL2 WideTblLast[6];
  unsigned char CatStatetbl[kClauses + 1] = {};
  unsigned char CatPostbl[kClauses + 1] = {};
  unsigned char CatOwnptbl[kClauses + 1] = {};
  unsigned char CatOthptbl[kClauses + 1] = {};
  unsigned char CatOwnLentbl[kClauses + 1] = {};
  unsigned char CatOthLentbl[kClauses + 1] = {};
  unsigned char CatValbuf[200] = {};
};

// One corrected reading segmented by CAnalysis::SepRecNewYomi: the clauses
// from the recovery's first clause on, which the recovery compares between
// corrections. Clause n's entries are [n]; the stop tables hold the
// position after clause n at [n + 1], the start at [0].
struct REC_CHG {
  static constexpr int kClauses = 100;
  static constexpr int kHyokiBytes = 200;
  static constexpr int kKyokiBytes = 200;
  static constexpr int kKyokiPairs = 20;  // co-occurrence pairs one record keeps
  short RecBunCnt = 0;
  short RecHyokiLen = 0;
  unsigned char RecHyoki[kHyokiBytes + 2] = {};  // UTF-16
  short RecKanaStop[kClauses + 1] = {};
  short RecMentionStop[kClauses + 1] = {};
  HTBL2 RecHtbl[kClauses + 1];
  // The clause's co-occurrence kind (0 no pair kept) and flags, and where
  // its two notations stand in RecKyokiStr.
  unsigned char RecCatKind[kClauses + 1] = {};
  unsigned char RecKyokiFlag[kClauses + 1] = {};
  unsigned char RecKyokiOff[kClauses + 1] = {};
  unsigned char RecKyokiEnd1[kClauses + 1] = {};
  unsigned char RecKyokiLen1[kClauses + 1] = {};
  unsigned char RecKyokiLen2[kClauses + 1] = {};
  unsigned char RecKyokiStr[kKyokiBytes] = {};
  // 1 once candidate records were stored: those of the clause numbered
  // WideTblTopNo and those of the last clause stored.
  short RecWideSet = 0;
  HTBL2 RecWideTop[6];
  HTBL2 RecWideLast[6];
};

// What the recovery replaced in one clause: the typed (source) part and the
// recovered (new) part, each as reading, attribute bytes, input-attribute
// bytes, keys and first-key indexes, then by how much the new reading and
// keys are longer than the typed ones.
struct REC_PAR {
  static constexpr int kYomi = 61;
  static constexpr int kKeys = 181;
  unsigned char OrgYomi[kYomi] = {};
  unsigned char OrgAttr[kYomi] = {};
  unsigned char OrgInAttr[kYomi] = {};
  unsigned char OrgKeys[kKeys] = {};
  short OrgKeyIndex[kYomi] = {};
  unsigned char NewYomi[kYomi] = {};
  unsigned char NewAttr[kYomi] = {};
  unsigned char NewInAttr[kYomi] = {};
  unsigned char NewKeys[kKeys] = {};
  short NewKeyIndex[kYomi] = {};
  short YomiDiff = 0;
  short KeyDiff = 0;
};

class CRecover {
 public:
  // The re-segmentation of a corrected reading: the record it fills (not
  // owned), the reading position it starts at and the first clause it
  // makes anew.
  REC_CHG* pRecChg = nullptr;
  short RecStartPos = 0;
  short RecStartBun = 0;

  // The result of the last recovery (owned; null when it produced nothing)
  // and the first clause it changed.
  REC_RESULT* m_pResult = nullptr;
  short m_nFirstChgBun = 0;

  // Clears the recovery state.
  void RecInit();
  // Adds a reading position of a suspicious place to the jump positions.
  void RecJmpSetJumpPos(short position);
  // Frees the result.
  void RecDeleteMemory();
  // Acts by the engine's RecMode (1 recover the current reading).
  void SepRecover();
  // The edit state of the request, and the clauses to check.
  void RecSetAutoBstctr(short state);
  void RecSetRecChkMask(short first, short last);
  // 1 when the word record carries the recovery mark.
  int RecSetIsRecovered(HTBL2* record);
  // Deletes the recovery parameters kept for the clause.
  void RecSetDeleteRecParInfo(short clause);
  // Clears the recovery mark of the record.
  void RecSetDelRecover(HTBL2* record);
  // A commit confirmed the corrections of its first n clauses.
  void RecSetRecConfirmed(short n);
  // Puts the typed readings back in place of the corrections, the reading
  // cut to cutLength in the clause-delimiting state (0 none); answers where
  // the cursor goes.
  short RecSetOrgParInfoAll(short cutLength, short cursor);
  // The same for one clause (absolute index): answers the clause's new
  // reading length, or -1 when nothing was put back.
  short RecSetOrgParInfoOne(short cutLength, short clause);
  // 1 after RecSetOrgParInfoAll put a typed reading back: the clause
  // division is redone from the start.
  BYTE m_byOrgRestored = 0;

  // STAND-IN until the recovery records land: it would copy the record of
  // a clause whose typed reading the recovery changed and answer 1; no
  // clause has one (0, `out` untouched).
  int RecSetGetParInfoOne(short /*clause*/, REC_PAR& /*out*/) { return 0; }

  // STAND-IN until the recovery by the correction history lands: it would
  // rewrite the reading with the recorded corrections and answer 1 with the
  // result filled; it finds none (0, the result untouched).
  int RecHistory(CCorrectHistory& /*history*/, tagREC_RESULT& /*result*/) { return 0; }

  // The recovery pass's choice from the last segmentation run; every
  // kernel run resets it to 0, 0, 0, -1.
  SHORT m_nRecSel[4] = {0, 0, 0, -1};
};

#endif  // QUIB_CE_NAKA_RECOVER_H
