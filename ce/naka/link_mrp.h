// CLinkMrp: builds a clause from document-feed text. The application feeds
// the text around the cursor cut into morphemes by its own analyser (the
// notation, its reading, the morpheme boundaries in both and a
// part-of-speech code per morpheme in that analyser's numbering); the
// builder joins the morphemes next to the cursor into the clause that ends
// there (direction -1) or starts there (direction 1) and fills a word
// record for it, which the session converts and commits as context.
#ifndef QUIB_CE_NAKA_LINK_MRP_H
#define QUIB_CE_NAKA_LINK_MRP_H

#include "common/htbl.h"
#include "common/win_type.h"

class CAnalysis;

class CLinkMrp {
 public:
  explicit CLinkMrp(CAnalysis* analysis);
  ~CLinkMrp();
  CLinkMrp(const CLinkMrp&) = delete;
  CLinkMrp& operator=(const CLinkMrp&) = delete;

  // Builds one clause from the `count` morphemes next to the cursor (a unit
  // offset into the notation) and points `record` at its word record, which
  // lives as long as the builder. The four outputs, offsets and lengths into
  // the reading (bytes) and the notation (units), are written whenever a
  // clause was built. 1 when the clause's word is a word of the
  // dictionaries; 0 when no clause could be built or the word is unknown.
  // The offsets (count + 1 each) must rise from 0 and stay within the
  // terminated texts; anything else builds nothing.
  int CreateBunsetu(const WCHAR* notation, const unsigned char* reading, int count, int cursor,
                    const int* notationOffsets, const int* readingOffsets, const WORD* codes,
                    int direction, int& readingStart, int& readingLen, int& notationStart,
                    int& notationLen, HTBL2*& record);

  // The morpheme the cursor lies after (direction -1) or before (1); -1
  // when there is none.
  static int GetCsrPos(const int* offsets, int textLength, int cursor, int count, int direction);
  // The route class of a part-of-speech table: 32 for a word that
  // inflects, 128 for a noun-like word, else 64.
  static BYTE GetRoute(const BYTE* hinsi);
  // 1 when the reading ends in the kana of an attributive form.
  static int YogenRentaiChk(const unsigned char* reading, int length);
  // 1 when the ancillary reading, which is all inflection ending, is the
  // attributive form of the record's word.
  static int YogenRentaiKatuyoChk(const unsigned char* reading, const HTBL2& record);

 private:
  struct Input {
    const WCHAR* notation;
    const unsigned char* reading;
    int count;
    const int* no;
    const int* ro;
    const WORD* codes;
    int direction;
  };
  // 1 when the neighbour of morpheme p in the direction joins its clause.
  int AddBunsetu(const Input& in, int p) const;
  // Fills the record over morphemes start to end: the independent
  // morpheme's index, or -1.
  int SetDataMember(const Input& in, int start, int end);

  long m_readingStart = 0;
  long m_readingLen = 0;
  long m_notationStart = 0;
  long m_notationLen = 0;
  WORD m_hinsiCode = 0;
  CAnalysis* m_pAnalysis = nullptr;
  HTBL2 m_record;
};

#endif  // QUIB_CE_NAKA_LINK_MRP_H
