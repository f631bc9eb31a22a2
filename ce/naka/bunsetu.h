// CBunsetu: one uniform view of any clause by its number, for the
// proof-reading, context and comment code: the decided clauses of the
// sentence first (the engine's KAI buffers, present while the composition
// continues that sentence), then the clauses of the composition. A view can
// replace a clause's reading or notation in the engine. A second form holds
// a standalone copy of one clause (CTmpBunsetu) for clauses that exist only
// as candidates. The view owns nothing of the engine.
#ifndef QUIB_CE_NAKA_BUNSETU_H
#define QUIB_CE_NAKA_BUNSETU_H

#include "common/htbl.h"
#include "common/win_type.h"

class CConvertEngine;
class CManager;

// A standalone clause: its reading (at most 60 codes), its notation (at
// most 100 units) and its word information, each kept as a value.
struct CTmpBunsetu {
  static constexpr int kYomiMax = 60;
  static constexpr int kHyokiMax = 100;
  unsigned char yomi[kYomiMax + 1] = {};
  WCHAR hyoki[kHyokiMax + 1] = {};
  HTBL2 wordInfo;
};

class CBunsetu {
 public:
  // A view on the engine, without a current clause or with clause i.
  CBunsetu(CConvertEngine* engine, CManager* manager);
  CBunsetu(CConvertEngine* engine, CManager* manager, short i);
  // A view that owns a copy of one clause, with the base's engine, manager
  // and counts; its current clause number is -1.
  CBunsetu(const CBunsetu& base, const unsigned char* reading, const WCHAR* notation,
           const HTBL2* wordInfo);
  ~CBunsetu();
  CBunsetu(const CBunsetu&) = delete;
  CBunsetu& operator=(const CBunsetu&) = delete;

  // Makes clause i current (a copy has no other clause).
  void SetCurrentPos(short i);
  short GetCurrentPos() const { return m_nCurrent; }
  // The current clause: word information, reading length (codes) and
  // reading, notation length (bytes) and notation; null or 0 for a clause
  // out of range.
  HTBL2* GetWordInfo() const { return m_pWordInfo; }
  short GetKanaLen() const { return m_nKanaLen; }
  const unsigned char* GetKanaString() const { return m_pKana; }
  const unsigned char* GetKanaAttribute() const;
  short GetMentionLen() const { return m_nMentionLen; }
  const WCHAR* GetMentionString() const { return m_pMention; }
  // The same of clause i, read from the engine.
  HTBL2* GetWordInfo(short i) const;
  short GetKanaLen(short i) const;
  const unsigned char* GetKanaString(short i) const;
  const unsigned char* GetKanaAttribute(short i) const;
  short GetMentionLen(short i) const;
  const WCHAR* GetMentionString(short i) const;
  // The clause counts: decided, of the composition, and both.
  short GetKakuteiCount() const { return m_nKakutei; }
  short GetCount() const { return m_nCount; }
  short GetTotal() const { return m_nTotal; }

  // 1 when the view is on the engine and clause i is a decided clause.
  int IsKakuteiBunsetu(short i) const;
  // 1 when clause i may be replaced: on the engine, not decided, and no
  // code of its reading typed in a fixed input mode.
  int IsReplacable(short i) const;
  // Replaces the notation (at most 100 units) or the reading (at most 60
  // codes) of clause i, or of the current clause; 1 when done, 0 when
  // refused (a decided clause, a copy, too long, or past the composition's
  // 200 bytes).
  int ReplaceMentionString(short i, const WCHAR* notation);
  int ReplaceMentionString(const WCHAR* notation) { return ReplaceMentionString(m_nCurrent, notation); }
  int ReplaceKanaString(short i, const unsigned char* reading);
  int ReplaceKanaString(const unsigned char* reading) { return ReplaceKanaString(m_nCurrent, reading); }

 private:
  // The engine's offsets of the clause i - D of the composition (reading
  // or notation); false when out of range.
  bool Span(short i, bool notation, int* from, int* to) const;
  void Refresh();

  CConvertEngine* m_pEngine;
  CManager* m_pManager;
  short m_nCount;    // T: clauses of the composition
  short m_nKakutei;  // D: decided clauses seen
  short m_nTotal;    // T + D
  CTmpBunsetu* m_pTmp = nullptr;  // the owned copy, null for a view on the engine
  short m_nCurrent = -1;
  HTBL2* m_pWordInfo = nullptr;
  short m_nKanaLen = 0;
  const unsigned char* m_pKana = nullptr;
  short m_nMentionLen = 0;
  const WCHAR* m_pMention = nullptr;
};

#endif  // QUIB_CE_NAKA_BUNSETU_H
