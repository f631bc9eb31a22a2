// CDecisionHistory: the clauses the user confirmed, over a private copy of a
// committed-string history block (the committed-string history, source 0,
// or the learning history, source 1), for prediction and abbreviation:
// clause n counted back from the newest, the newest clause or run of
// clauses whose reading, romaji or notation matches what the user types,
// how many clauses after a found one belong to one phrase, and the reading
// of such a run.
//
// Clause indices count back from the newest record: 0 is the newest, up to
// 2047. A run of n clauses from s forward in time is s, s - 1, ...,
// s - n + 1; backward in time s, s + 1, ..., s + n - 1.
//
// The copy comes from the host, so it is bounded data: a record that wraps
// around the end of the ring, or whose length is no record's, is never
// returned, and a view is never placed beyond its record.
#ifndef QUIB_CE_DECISION_HISTORY_H
#define QUIB_CE_DECISION_HISTORY_H

#include <memory>
#include <vector>

#include "ce/decision_bunsetu.h"
#include "platform/core/decision.h"

class CDecisionHistory : public CDecision {
 public:
  static constexpr int kMaxIndex = 2047;
  // A run has at most this many clauses.
  static constexpr int kMaxRun = 15;

  // Copies the block and moves to the newest clause. On failure (no block,
  // no memory, a block that is not valid) *ok becomes 0; on success *ok is
  // left as it is, so callers set it to 1 first.
  CDecisionHistory(tag_DecData* block, int source, int* ok);
  virtual ~CDecisionHistory();
  CDecisionHistory(const CDecisionHistory&) = delete;
  CDecisionHistory& operator=(const CDecisionHistory&) = delete;

  // To the newest record: 1 (index 0), or 0 for an empty history (index -1).
  int initBunsetuPos();
  // Places the view on clause n; 1, or 0 when there is no such clause or it
  // cannot be read.
  int GetDecisionBunsetu(int n, CDecisionBunsetu* view);
  // A new view on clause n, which the caller deletes; null when none.
  CDecisionBunsetu* GetDecisionBunsetu(int n);

  // The first clause from `start` on whose reading (or run of readings, with
  // kCmpWhole or kCmpExtend) matches, or whose notation matches the romaji;
  // -1 when none. Continuations are the readings pending romaji may become.
  int SearchByYomiRomaji(const unsigned char* reading, int length, const unsigned char* romaji,
                         int romajiLength, const std::vector<unsigned char*>* continuations,
                         int start, int flags);
  int SearchByHyoki(const WCHAR* notation, int count, int start, int flags);
  int SearchByYomiHyoki(const unsigned char* reading, int length, const WCHAR* notation, int count,
                        int start, int flags);
  // The number of clauses n, n - 1, ... (depth already matched before them)
  // that the reading spans together; 0 when they do not.
  int CmpSentenceByYomi(const unsigned char* reading, int length,
                        const std::vector<unsigned char*>* continuations, int n, int depth,
                        int flags);
  int GetLastSearchStatus() const { return m_nLastStatus; }
  int GetLastSearchWordNum() const { return m_nLastWordNum; }

  // 2 when the n clauses from s forward form one phrase, 1 when they do
  // through a particle (other than ﾉ), 0 when not. The break flag then says
  // whether longer runs from s need no look.
  int ChkConnectionForward(int s, int n, int mode);
  // How many clauses from s forward to take as one candidate.
  int GetForwardConnectionLen(int s, int count, int flagA, int flagB, int flagC);
  int ChkConnectionBackward(int s, int n);
  int GetBackwardConnectionLen(int s, int flag);
  // The reading of the run of n clauses from s forward, the last one cut at
  // what is left of limit (CDecisionBunsetu::GetKanaLen(1, ...)). The string
  // form writes it NUL-terminated (the buffer holds the length plus one).
  // A clause of the run that cannot be read ends the run there.
  int GetTotalKanaLen(int s, int n, int limit);
  int GetTotalKanaString(int s, int n, unsigned char* buffer, int limit);

  int GetBreakFlag() const { return m_bBreak; }

 private:
  // Fetches clause n and checks that a search or connection check may use
  // it: consistent, with a reading and a stem of at most 32 bytes.
  bool UsableClause(int n, CDecisionBunsetu& view);
  template <typename Match>
  int Search(int start, Match match);
  // Before the first clause of a connection check: 0 for a run out of range
  // (break flag 1), 2 for an empty run (break flag 0), -1 to go on.
  int StartRun(bool outOfRange, int n);
  int TotalKana(int s, int n, unsigned char* buffer, int limit);

  std::unique_ptr<tag_DecData> m_pCopy;
  int m_nSource;
  int m_nIndex = -1;  // the clause at the cursor; -1 none
  int m_nLastStatus = -1;
  int m_nLastWordNum = 0;
  int m_bBreak = 1;
};

#endif  // QUIB_CE_DECISION_HISTORY_H
