// One clause of a segmentation path as the selection rules read it: its
// answer record, the part-of-speech bytes of the record (HinsiInfo) and of
// its word (the vector GetTngVec gives), its reading and the three lengths
// the rules compare (the reading, the word's end, the ending's end).
//
// A clause that does not exist (no record, or a reading of length 0) reads
// as empty: lengths 0 and every part-of-speech byte 0. Readings are read
// only inside the reading under segmentation: a rule that looks past a
// clause's end or before its start (the end of the clause before) gets 0
// where the reading has none.
#ifndef QUIB_CE_NAKA_SEP_RULE_CLAUSE_H
#define QUIB_CE_NAKA_SEP_RULE_CLAUSE_H

#include "ce/naka/analysis.h"
#include "ce/naka/khsub.h"
#include "ce/naka/sep_hinsi.h"
#include "ce/naka/yomi_match.h"

namespace sep {

struct Clause {
  const CKohoCommon* ans = nullptr;  // null when the clause does not exist
  const BYTE* h = nullptr;           // the record's part-of-speech bytes (20)
  const BYTE* v = nullptr;           // the word's vector (17 at least)
  const unsigned char* reading = nullptr;  // the reading under segmentation
  int readingEnd = 0;                      // its length
  short set = 0, path = 0;
  int pos = 0;  // where the clause starts
  int L = 0;    // reading length
  int S = 0;    // end of the word
  int E = 0;    // end of the inflection ending
  int J = 0;    // numeral and prefix lengths before the word
  // Of an answer (not of a row answer): its dependency code and the row it
  // was made from.
  int kakari = 0;
  int rowNo = -1;

  bool exists() const { return ans != nullptr; }
  int tail() const { return L - S; }
  // The reading byte at offset k from the clause start (negative: the end
  // of the clause before); 0 outside the reading.
  unsigned char at(int k) const {
    const int p = pos + k;
    return reading != nullptr && p >= 0 && p < readingEnd ? reading[p] : 0;
  }
  // The clause's reading begins with the codes.
  bool begins(yomi::Codes codes) const { return beginsAt(0, codes); }
  // The codes stand at offset k of the clause (inside it).
  bool beginsAt(int k, yomi::Codes codes) const {
    if (reading == nullptr || k < 0 || k + static_cast<int>(codes.size()) > L) return false;
    return yomi::Begins(reading + pos + k, L - k, codes);
  }
  // The reading bytes before the clause's end are the codes (they may
  // reach into the clause before, never before the reading's start).
  bool ends(yomi::Codes codes) const { return endsAt(L, codes); }
  // The codes stand just before offset k.
  bool endsAt(int k, yomi::Codes codes) const {
    const int n = static_cast<int>(codes.size());
    const int from = pos + k - n;
    if (reading == nullptr || from < 0 || pos + k > readingEnd) return false;
    return yomi::Begins(reading + from, n, codes);
  }
  // Its first byte is a kana of the reading code.
  bool FirstIsKana() const { return L > 0 && at(0) >= 0xA6 && at(0) <= 0xE4; }
};

inline const BYTE* ZeroBytes() {
  static const BYTE zero[kAnsHinVecLen] = {};
  return zero;
}

// Clause `set` of path `path`.
inline Clause ClauseOf(CAnalysis& an, short set, short path) {
  Clause c;
  c.set = set;
  c.path = path;
  c.reading = an.m_pYomi;
  c.readingEnd = an.m_nYomiLen;
  c.h = c.v = ZeroBytes();
  const CKohoCommon* ans = an.GetAns(set, path);
  if (ans == nullptr || ans->realln == 0) return c;
  c.ans = ans;
  c.h = ans->abyHinsi;
  const BYTE* v = an.GetTngVec(set, path);
  c.v = v != nullptr ? v : ZeroBytes();
  c.pos = an.GetYomiPos(set, path);
  c.L = ans->realln;
  c.S = ans->byStemEnd;
  c.E = ans->byGobiEnd;
  c.J = ans->bySuusiLen + ans->bySettouLen;
  if (set == ANS_CUR || set == ANS_A || set == ANS_B || set == ANS_SP) {
    const KHSUB* sub = static_cast<const KHSUB*>(ans);
    c.kakari = sub->byKakari;
    c.rowNo = sub->wRowNo;
  }
  return c;
}

// A kana of the reading code (the rules' "kana byte").
inline bool IsKanaCode(unsigned char c) { return c >= 0xA6 && c <= 0xE4; }

// The narrower groups of the boundary rules.
inline bool HasStrongPredicateBits(const unsigned char* v) {
  return (v[15] & 0xFC) != 0 || (v[16] & 0xF8) != 0;
}
inline bool HasCoreNounBits(const unsigned char* v) { return v[13] != 0 || (v[14] & 0x81) != 0; }

}  // namespace sep

#endif  // QUIB_CE_NAKA_SEP_RULE_CLAUSE_H
