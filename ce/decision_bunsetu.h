// CDecisionBunsetu: a read-only view on one clause record of a
// committed-string history block (tag_DecData, layout in
// platform/core/decision.h): a clause the user confirmed, with what
// prediction needs to offer it again as a candidate (cut lengths, the
// part-of-speech table with the conjugation form, dependency and route
// codes, the particle test, a word-information entry, and comparisons with
// a typed reading, romaji or notation).
//
// The record belongs to the history's copy of the block. Records come from
// files and from the host, and a view is also placed on records nobody
// checked (IsValidData is the guard the searches apply), so the view is
// given the record's extent and never reads beyond it: the lengths it works
// with are those of the header cut to what the record holds.
#ifndef QUIB_CE_DECISION_BUNSETU_H
#define QUIB_CE_DECISION_BUNSETU_H

#include <memory>
#include <vector>

#include "common/win_type.h"

struct HTBL2;

class CDecisionBunsetu {
 public:
  // Flags of the comparisons.
  enum : int {
    kCmpWhole = 0x02,     // the whole reading (notation) instead of the stem
    kCmpExtend = 0x04,    // with kCmpWhole: the input may go on beyond the clause
    kCmpNoPrefix = 0x10,  // refuse a clause part longer than the input
  };
  // The limit that stands for none.
  static constexpr int kNoLimit = -30000;
  // Sources of a history.
  enum : int { kSourceHistory = 0, kSourceLearning = 1 };

  // Matching switches that prediction sets around a search: letters a-z of
  // readings and romaji match A-Z (initially on); a match may end right
  // before a voiced or semi-voiced mark of the clause (initially off). One
  // pair per thread, so that a search of one session never changes how
  // another session's search matches.
  static inline thread_local int m_bCaseFold{1};
  static inline thread_local int m_bDakutenYure{0};

  CDecisionBunsetu();
  // A view on a record of `length` bytes; -1 takes the length the record's
  // own header gives.
  CDecisionBunsetu(int index, int source, const unsigned char* record, int length = -1);
  virtual ~CDecisionBunsetu();
  CDecisionBunsetu(const CDecisionBunsetu&) = delete;
  CDecisionBunsetu& operator=(const CDecisionBunsetu&) = delete;

  // Re-targets the view; the notation cache and the last notation length are
  // emptied.
  void setBunsetuData(int index, int source, const unsigned char* record, int length = -1);

  // Reading length; with cut, the stem and the attached words kept at a limit
  // (reading bytes from the clause's start).
  int GetKanaLen(int cut, int limit);
  int GetGokanLen() const { return m_nStem; }
  int GetGokanMentionLen() const { return m_nStemMention; }
  int GetKugiriInfo() const { return m_nKind; }
  int GetFuzoLen() const { return m_nKana - m_nStem; }
  // The conjugation-ending length; 0 when the cut drops every attached byte.
  int GetKatuGobiLen(int cut, int limit);
  // The attached length at a limit given from the end of the stem: trailing
  // punctuation may be cut, the attached words not, except that a clause
  // other than a plain conjugating word loses them all at a limit of 0 or
  // less.
  int GetLastFuzoLen(int limit);
  // Notation length (units); with cut, the length matching the cut reading.
  int GetMentionLen(int cut, int limit);
  const unsigned char* GetKanaString() const;
  void GetKanaString(unsigned char* out) const;
  // The notation in native byte order, from a cache of 100 units; not
  // terminated beyond the cache (both give the whole notation).
  const WCHAR* GetMentionString();
  const WCHAR* GetGokanMentionString() { return GetMentionString(); }
  void GetMentionString(WCHAR* out) const;
  void GetGokanMentionString(WCHAR* out) const { GetMentionString(out); }
  // The notation number: the index in bits 0-10 with 0x80402000, or
  // 0xC0402000 in the learning history.
  DWORD GetHyokiNo() const;
  // The 20-byte part-of-speech table of the clause's number, with the
  // particle mark (byte 4 bit 7) and the conjugation form (byte 19).
  void GetHinsi(unsigned char* table) const;
  int GetKakariByJidura(int cut, int limit);
  // 0x20 conjugating word, 0x80 or 0x40 otherwise.
  int GetRoute();
  int IsJosi(const unsigned char* table) const;
  // 1 when the record's lengths and kinds agree with each other and with its
  // total length.
  int IsValidData() const;
  // Fills a word-information entry; answers the route code.
  int GetWordInfo(HTBL2* entry, int cut, int limit);

  // Comparisons; the status of the last one says how the lengths compared:
  // 1 the clause part is longer than the input, 0 equal, -1 the input is
  // longer (or no match).
  int CmpWithYomi(const unsigned char* reading, int length, int flags);
  // As above; then the readings that pending romaji may still become must
  // continue a clause that is longer than the input.
  int CmpWithYomi(const unsigned char* reading, int length,
                  const std::vector<unsigned char*>* continuations, int flags);
  int CmpWithRomaji(const unsigned char* romaji, int length, int flags);
  int CmpWithHyoki(const WCHAR* notation, int count, int flags);
  // The stem notation and then the reading.
  int CmpWithYomiHyoki(const unsigned char* reading, int length, const WCHAR* notation, int count,
                       int flags);
  int GetLastCmpStatus() const { return m_nLastStatus; }

  int GetIndex() const { return m_nIndex; }
  // A conjugating word's table: byte 15 set, byte 16 neither 0 nor 4, or
  // byte 14 bit 1.
  static bool IsConjugating(const unsigned char* table);

 private:
  static constexpr int kCacheUnits = 100;

  WCHAR Unit(int i) const;
  // The first `length` reading bytes without trailing punctuation.
  int TrimmedLength(int length) const;
  bool IsKanaParticle(int length) const;
  void ConjugationForm(unsigned char* table) const;
  int ClassifyFuzo(const unsigned char* table, int ending, int count) const;
  template <typename Same>
  int CompareNotation(int count, int flags, Same same);

  int m_nIndex = 0;
  const unsigned char* m_pRecord = nullptr;
  std::unique_ptr<WCHAR[]> m_pMention;  // the notation cache, made on first use
  int m_nMentionLen = 0;                // the last notation length computed
  int m_nSource = 0;
  int m_nLastStatus = 0;

  // The record's fields, each cut to what the record holds.
  int m_nLength = 0;  // bytes of the record
  int m_nKana = 0;
  int m_nMention = 0;
  int m_nEnding = 0;
  int m_nStem = 0;
  int m_nStemMention = 0;
  int m_nKind = 0;
  int m_nHinsiNo = 0;
};

// Readings: the half-width full stop and comma and the ASCII ones.
bool IsDecisionPunct(unsigned char c);

#endif  // QUIB_CE_DECISION_BUNSETU_H
