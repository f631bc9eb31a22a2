// CRecover: recovery of mistyped readings. The analyser owns one; the
// session manager makes a short-lived one for the recovery by the
// correction history.
//
// A pass rewrites the reading of the current clauses by rules (romaji:
// change, cut and add; kana keys: voiced marks, small tsu, wa, small u),
// by English words typed in romaji, or by the user's recorded corrections,
// has the analyser segment the new reading into a snapshot and keeps it
// only when it is better than the old analysis. Each step is kept in a
// record (REC_INF) and each recovered clause in a clause record (REC_PAR)
// so that the manager can later put the typed reading back, drop the
// recovery or confirm it. It also finds the positions of the command that
// jumps to the next likely reading error.
//
// Files: recover.cpp (the object, the pass and its acceptance),
// recover_rules.cpp (the rule tables and their checks), recover_record.cpp
// (states, snapshot, kept prefix, clause marks and the manager's clause
// operations), recover_jump.cpp (jump positions), recover_eiji.cpp
// (English words), recover_history.cpp (the correction history).
#ifndef QUIB_CE_NAKA_RECOVER_H
#define QUIB_CE_NAKA_RECOVER_H

#include <functional>
#include <string>
#include <vector>

#include "ce/correct_history.h"
#include "common/htbl.h"
#include "common/win_type.h"

class CAnalysis;
class CConvertEngine;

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

// The analysis of a recovered reading (CAnalysis::SepRecNewYomi fills it
// after the kept prefix, which the recovery copies in first), which the
// conversion loop takes over in place of the current clauses
// (CManager::XxstcChg). Clause n's entries are [n]; the stop tables hold
// the position after clause n at [n + 1], the start at [0].
struct REC_CHG {
  static constexpr int kClauses = 100;
  static constexpr int kHyokiBytes = 200;
  static constexpr int kKyokiBytes = 200;
  static constexpr int kKyokiPairs = 20;  // co-occurrence pairs one record keeps
  short RecBunCnt = 0;                    // 0: no result
  short RecHyokiLen = 0;
  unsigned char RecHyoki[kHyokiBytes + 2] = {};  // UTF-16
  short RecKanaStop[kClauses + 1] = {};
  short RecMentionStop[kClauses + 1] = {};
  HTBL2 RecHtbl[kClauses + 1];
  // The clause's co-occurrence kind (0 no pair kept; the per-clause flag
  // byte the recovery compares) and flags, and where its two notations
  // stand in RecKyokiStr.
  unsigned char RecCatKind[kClauses + 1] = {};
  unsigned char RecKyokiFlag[kClauses + 1] = {};
  unsigned char RecKyokiOff[kClauses + 1] = {};
  unsigned char RecKyokiEnd1[kClauses + 1] = {};
  unsigned char RecKyokiLen1[kClauses + 1] = {};
  unsigned char RecKyokiLen2[kClauses + 1] = {};
  unsigned char RecKyokiStr[kKyokiBytes] = {};
  // The second clause record of each kept clause (the engine's WideTbl).
  HTBL2 RecWide[kClauses + 1];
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

// One recovery step.
struct REC_INF {
  enum Kind : int { kHistory = 0, kChange = 1, kCut = 2, kAdd = 3, kKana = 4, kEiji = 5 };
  short SrcPos = 0;  // English words: of the word's last character
  short NewPos = 0;  // English words: start of the word
  unsigned char Replaced = 0;
  int Kind = 0;
  int Rule = 0;  // table row; kana: 1 handakuten, 2 dakuten, 3 wa, 4 small tsu, 5 small u
  unsigned char Src2Before = 0;
  unsigned char Src1Before = 0;
  unsigned char SrcAfter = 0;
  unsigned char Src2After = 0;
  unsigned char New2Before = 0;
  unsigned char New1Before = 0;
  unsigned char NewAt = 0;
  unsigned char NewAfter = 0;
  short NewLen = 0;
  short LenDiff = 0;  // new length minus matched length
};

// One image of the reading being converted.
struct CONV_STATE {
  static constexpr int kYomi = 201;
  static constexpr int kKeys = 301;
  static constexpr int kStops = 101;
  short YomiLen = 0;
  short RomaLen = 0;
  unsigned char Yomi[kYomi] = {};
  unsigned char Attr[kYomi] = {};
  unsigned char InAttr[kYomi] = {};
  unsigned char Roma[kKeys] = {};
  short RomaAdjust[kYomi] = {};
  short StopTbl[kStops] = {};
};

class CRecover {
 public:
  static constexpr int kRecords = 5;
  static constexpr int kJumps = 10;
  static constexpr int kYomiMax = 200;
  static constexpr int kKeyMax = 300;
  // The automatic clause-boundary counter in the clause-delimiting state.
  static constexpr short kDelimiting = 8;

  explicit CRecover(CConvertEngine* engine = nullptr, CAnalysis* analysis = nullptr);
  ~CRecover();
  CRecover(const CRecover&) = delete;
  CRecover& operator=(const CRecover&) = delete;

  // ---- The session's entries ------------------------------------------------
  // Acts on the engine's RecMode: 1 one recovery pass (the snapshot then
  // holds the accepted analysis, or no clause), 2 forget every recovery,
  // 3 the next jump position (the engine's RecJumpPos).
  void SepRecover();
  // Frees every step and clause record and the snapshot.
  void RecInit();
  // Makes what is missing of the snapshot, the two states and (mode 1) the
  // English-word marks; 0 with everything freed when memory runs out.
  int RecNewMemory();
  // Frees the snapshot, the states and the marks.
  void RecDeleteMemory();
  // One recovery pass; 1 when a recovered analysis was accepted.
  int RecMain();
  // Recovery by the user's recorded corrections: 1 with the result filled
  // when a recovered analysis was accepted; the engine is left as it was.
  int RecHistory(CCorrectHistory& history, tagREC_RESULT& result);

  // ---- Clause marks (of a clause record's RecoverMark) ----------------------
  static void RecSetSetRecInfoIndex(HTBL2* record, int slot);
  static void RecSetSetRecParIndex(HTBL2* record, int slot);
  static int RecSetIsRecovered(const HTBL2* record);
  static int RecSetGetRecParIndex(const HTBL2* record);
  // The slots of the steps in the clause, ascending: their count, -1 none.
  static int RecSetGetRecInfoIndex(const HTBL2* record, int* out);
  static void RecSetDelRecover(HTBL2* record);
  static void RecSetSetConfed(HTBL2* record);

  // ---- The manager's clause operations (clause k of the whole table) -----
  // The automatic clause-boundary counter, and the leading current clauses
  // already offered to recovery.
  void RecSetAutoBstctr(short counter);
  // Marks clauses first to end - 1 as offered to recovery.
  void RecSetRecChkMask(short first, short end);
  // Drops the steps and the clause record of clause k; the later clauses'
  // slots move down.
  void RecSetDeleteRecParInfo(short k);
  // Puts the typed reading of clause k back (`offset` is where the current
  // reading starts in the delimiting state, else 0): the clause's reading
  // length afterwards, or -1 when nothing was put back.
  short RecSetOrgParInfoOne(short offset, short k);
  // Puts every recovered current clause back; answers the cursor moved by
  // the clauses restored before it.
  short RecSetOrgParInfoAll(short offset, short cursor);
  // Copies the clause record of clause k (1), or 0 when the clause has none
  // that could be restored.
  int RecSetGetParInfoOne(short k, REC_PAR& out);
  // A commit confirmed the recoveries of its first n clauses.
  void RecSetRecConfirmed(short n);

  // ---- Jump positions ------------------------------------------------------
  // Appends a position; 0 when the list is full or the position lies
  // outside the reading.
  int RecJmpSetJumpPos(short position);

  // ---- State the analyser and the manager read ----------------------------
  // The snapshot (owned; null when none) and the kept prefix.
  REC_CHG* pRecChg = nullptr;
  short RecStartPos = 0;
  short RecStartBun = 0;
  // 1 after RecSetOrgParInfoAll put a typed reading back: the clause
  // division is redone from the start.
  BYTE m_byOrgRestored = 0;
  // The recovery pass's choice from the last segmentation run; every
  // kernel run resets it to 0, 0, 0, -1.
  SHORT m_nRecSel[4] = {0, 0, 0, -1};

  // ---- Internals (open to the tests) ---------------------------------------
  // Steps and states.
  int RecSetInf(short srcPos, short newPos, int kind, int rule, short matched, short diff);
  void RecSetPushConvState(CONV_STATE* state);
  void RecSetPopConvState(const CONV_STATE* state);
  void RecSetPushRestState();
  void RecSetSortRecInfo();
  void RecSetChkStart();
  void RecSetCopyToRecChg(short n);
  void RecSetCopyFromRecChg(short n);
  void RecSetNewYomiRecStart();
  void RecSetNewYomiJmpStart();
  void RecSetRecMask();
  void RecMainDeleteRecParInfoAll();
  void RecMainDeleteRecParInfoCurr();
  void RecMainFirst();
  int RecMainRoma();
  int RecMainKana();
  // One pass over the source reading into the engine's buffers: text before
  // the start position is copied; at each later position `step` either
  // rewrites (true) or copies or skips (false). Stops early, keeping the rest
  // for later, once the records are full. 1 when some step rewrote.
  int RecMainPass(const std::function<bool()>& step);
  void RecMainSetOrg();
  int RecMainSelect(int eiji);
  int RecMainSelectInc(int oldCount, int newCount);
  int RecMainSelectDec(int oldCount, int newCount);
  // Whether a step of the pass lies in a clause of one reading code of the
  // old analysis, or is an English word's.
  bool RecStepsTakeLoneKana() const;
  int RecMainChkStopTblOver() const;
  int RecChkChgNNA() const;
  static int RecChkRmbufKana(const unsigned char* keys, int n);
  static int RecChkRmbufEiji(const unsigned char* keys, int n);

  // Rules: 0 no rule, 1 applied, 2 refused (romaji); 1 applied, else 0 (kana).
  int RecMainChkChg();
  int RecMainChkCut();
  int RecMainChkAdd();
  int RecMainChkHandaku();
  int RecMainChkDaku();
  int RecMainChkTu();
  int RecMainChkWa();
  int RecMainChkSmall();

  // Jumps.
  void RecJmpMain();
  int RecJmpPreChk();
  int RecJmpSetAutoJumpPositions(short first, int flag);
  void RecJmpSortJumpPos();
  int RecJmpInputOrgChk();
  int RecJmpMitoEijiChk(short c);
  int RecJmpMitoNormalChk(short c);
  int RecJmpShortYomiChk(short c);
  int RecJmpShortHyokiChk(short c);
  int RecJmpGrammarChk1(short c);
  int RecJmpShortGokanChk(short c);
  int RecJmpRareYomiChk(short c);
  int RecJmpGrammarChk2(short c);
  int RecJmpKigoChk(short c);

  // English words.
  int RecEiji();

  // Correction history.
  int RecHistoryKana(CCorrectHistory& history, tagREC_RESULT& result);
  int RecHistoryEvaluate();
  void UnifyZnhn();

  CConvertEngine* m_pEngine = nullptr;
  CAnalysis* m_pAnalysis = nullptr;
  short m_nBstctr = 0;       // the manager's automatic clause-boundary counter
  short m_nRestoreOfs = 0;   // where the current reading starts for a restore
  REC_INF* m_pInf[kRecords] = {};
  short m_nInfCnt = 0;
  short m_nInfStart = 0;     // first record of the current pass
  REC_PAR* m_pPar[kRecords] = {};
  short m_nParCnt = 0;
  short m_nParStart = 0;
  short m_nSrcCsr = 0;       // source-reading cursor
  short m_nNewCsr = 0;       // new-reading cursor
  short m_nKeyCsr = 0;       // new-key cursor
  short m_nStartPos = 0;     // nothing before it is changed
  int m_bKeyKana = 0;        // romaji input left only kana codes in the keys
  short m_nKeyOfs = 0;       // new key index minus source key index
  short m_nSkip = 0;         // characters still to copy after a refused rule
  CONV_STATE* m_pSave = nullptr;  // put back when the pass fails
  CONV_STATE* m_pSrc = nullptr;   // what the new reading is built from
  int m_bEiji = 0;                // an English word was recovered in this pass
  int m_bInfFail = 0;             // a step record could not be made: the pass fails
  unsigned char* m_pEijiMark = nullptr;  // 201 bytes, mode 1 only
  // The jump list: the reading it was collected for, the positions, the
  // current index, the count and the state (1 collected, 2 failed).
  short m_nJmpYomiLen = 0;
  unsigned char m_abyJmpYomi[kYomiMax + 1] = {};
  short m_anJmpPos[kJumps] = {};
  short m_nJmpIdx = 0;
  short m_nJmpCnt = 0;
  short m_nJmpState = 0;
  short m_nChkBun = 0;  // leading clauses checked in an earlier pass

 private:
  // Rule helpers.
  int RecChkKotei(int n) const;
  int RecChkKanaSusi(int c) const;
  int RecChkKanaMulti(int c) const;
  int RecChkBoin(int row) const;
  int RecChkChgNYO(int row) const;
  int RecChkCutScope(int row, int n) const;
  int RecChkCutYomi(int row) const;
  int RecChkYoon(int row, int n) const;
  int RecChkAddElse(int row, int c) const;
  int RecChkYoonPostCut(int row) const;
  int RecChkYoonPreNNNN(int row, int n) const;
  int RecChkHandakuDaku() const;
  int RecChkTu() const;
  int RecChkWa() const;
  int RecChkSmall() const;
  // A kana rule: rewrites the key `from` under the cursor to `to` when the
  // rule's bit of the kana setting is on, the key is not fixed and the
  // rule's own context check passes.
  int RecMainChkKana(BYTE setting, unsigned char from, int (CRecover::*check)() const, unsigned char to,
                     int rule, bool sourceIndex, bool clearSmall);
  int ApplyKana(unsigned char to, int rule, bool sourceIndex, bool clearSmall);
  // Room for a rule that changes the reading by `yomi` and the keys by
  // `keys` characters, within the engine's buffers.
  bool Room(int yomi, int keys) const;
  // Clause helpers over the engine's current clauses.
  int ClauseAt(int pos) const;
  int ClauseStart(int c) const;
  int ClauseEnd(int c) const;
  bool IsUnknownClause(int c) const;
  bool IsNumeralClause(int c) const;
  bool LeadingClauseHeld() const;
  // Key index of a source or engine entry (-1 inside a key run).
  static short KeyIndex(short v);
  void FreeInf(int slot);
  void FreePar(int slot);
  REC_INF* Inf(int slot);
  int RecSetBothParInfo(REC_PAR* par, int newStart, int newEnd, int srcStart, int srcEnd);
  int SelectCount(bool snapshot, int eiji, int* letters, bool* reject) const;
  int LetterFreeAdjacent(const unsigned char* y, const unsigned char* attr, int len, int from,
                         int to) const;
  // History.
  int RecHistorySub(const CCorrectHistory& history, const CCorrectHistory::SearchTable_tag& table,
                    CCorrectHistory::tag_Record* record);
  // English words.
  int RecEijiCore(unsigned char* work);
  int RecEijiChkAvail(short c);
  int RecIsPossibleEiji(short start) const;
  int GetEijiYomiLenMin(short c) const;
  int RecEijiWordChk(int min, unsigned char* work);
  int RomaRecover(int s, int n, int ks, int ke, unsigned char* work);
  int IsEijiChecked();
  int IsEijiException(int start, int count, const short* keyIndexes);
  void SetRomaRecAtr(int position, int n);
  void ModifyStopTbl(int from);
  int LookUp(const unsigned char* reading, int n);
  // Jump helpers.
  int JmpClauseCount() const;
  int JmpStart(int c) const;
  int JmpEnd(int c) const;
  const HTBL2& JmpRec(int c) const;
  BYTE JmpFlag(int c) const;
  // Runs `check` on each clause from max(c, from) that has at least `ahead`
  // clauses after it; 1 when it found a position in any of them.
  using JmpClauseCheck = std::function<bool(int i, CConvertEngine& ce, const unsigned char* y, int len)>;
  int RecJmpEachClause(short c, int from, int ahead, const JmpClauseCheck& check);
  // Adds a position and puts the cursor on it.
  int RecJmpMoveTo(int position);
};

#endif  // QUIB_CE_NAKA_RECOVER_H
