// BunsetuMng: one clause at a time over a clause-buffer set of the engine
// state (the composition, the part just committed, or the committed clauses
// of the current sentence): read and write a clause as a BUNSETU record,
// insert and delete clauses, move the split between the clauses already
// handled (the base part) and the current ones, and check the tables.
//
// Offsets in the boundary tables and the romaji positions are relative to
// the current clause: base clauses lie at negative offsets, the current
// clause starts at 0; each base counter holds the size of the base part, so
// a quantity's total is its counter plus its base counter. Sets without base
// counters have no base part.
//
// Every operation reports through a trailing error word, set to 0 on entry:
// 1 a clause position out of range, 2 a table the operation needs is
// missing, 3 the boundary tables disagree, 4 a length or position out of
// range. Results are 1 for success, 0 for failure. Every length and offset
// read from the tables is checked against the buffers before it is used.
#ifndef QUIB_CE_BUNSETU_MNG_H
#define QUIB_CE_BUNSETU_MNG_H

#include "common/htbl.h"
#include "common/win_type.h"

class CConvertEngine;

// Errors of the clause manager.
enum : short {
  BNST_ERR_POSITION = 1,
  BNST_ERR_NO_TABLE = 2,
  BNST_ERR_BOUNDARY = 3,
  BNST_ERR_LENGTH = 4,
};

// One clause, copied out of or into the tables.
struct BUNSETU {
  static constexpr int kMaxKana = 60;
  static constexpr int kMaxRoma = 300;
  static constexpr int kMaxHyoki = 100;
  static constexpr int kCat = 6;
  static constexpr int kGaku = 6;

  unsigned char yomi[kMaxKana + 1];
  unsigned char attr[kMaxKana + 1];
  unsigned char attrExtra[kMaxKana + 1];
  unsigned char roma[kMaxRoma];
  short romaPos[kMaxKana + 1];  // relative to the clause's first, -1 none
  WCHAR hyoki[kMaxHyoki + 1];
  short yomiLen;
  short fuzoLen;
  short romaLen;
  short hyokiLen;       // units
  short gokanHyokiLen;  // units
  HTBL2 wordInfo;
  HTBL2 wideTbl;
  // CatStatetbl, CatPostbl, CatOwnptbl, CatOthptbl, CatOwnLentbl,
  // CatOthLentbl.
  unsigned char cat[kCat];
  short bunGaku;
  // BunGakuTblDic, Yl1stKohoTbl, PastYlmaxDicKohoTbl, PastYlmaxAllKohoTbl,
  // BunGakuTblHinN, BunGakuTblHinK.
  unsigned char gaku[kGaku];

  BUNSETU() { clear(); }
  void clear();
};

class BunsetuMng {
 public:
  // The clause-buffer sets.
  enum BNST_KIND : int {
    BNST_MAIN = 0,  // the composition: every table, base counters, learning tables
    BNST_DEC = 1,   // the part just committed: no extra attributes, wide entries,
                    // base or learning tables; notation kept in units
    BNST_KAI = 2,   // the sentence: as 1 without romaji; notation kept in bytes
  };
  // Limits of a set (totals include the base part) and of one clause.
  static constexpr int kMaxBunsetu = 100;
  static constexpr int kMaxKana = 200;
  static constexpr int kMaxRoma = 300;
  static constexpr int kMaxSetRoma = 200;
  static constexpr int kMaxHyokiPos = 200;

  BunsetuMng(CConvertEngine* engine, BNST_KIND kind);
  ~BunsetuMng();
  BunsetuMng(const BunsetuMng&) = delete;
  BunsetuMng& operator=(const BunsetuMng&) = delete;

  // Binds the view to a set (any other kind leaves it without tables).
  void setKind(BNST_KIND kind);
  BNST_KIND getKind() const { return m_kind; }

  int GetTotalBunsetuNum(short* n, short* err);
  // The number of base clauses (0 without base counters).
  int GetCurrentWord(short* n, short* err);
  // Moves the split so that clause w becomes the current clause.
  int SetCurrentWord(short w, short* err);

  // Total length of the clauses from..to-1: reading bytes (GetYomi,
  // GetAttr, GetExtra), romaji bytes, notation units (GetHyoki for sets 0
  // and 2, GetHyokiDEC for set 1). The buffer is not written.
  int GetYomi(short from, short to, unsigned char* buffer, short* total, short* err);
  int GetAttr(short from, short to, unsigned char* buffer, short* total, short* err);
  int GetExtra(short from, short to, unsigned char* buffer, short* total, short* err);
  int GetRoma(short from, short to, unsigned char* buffer, short* total, short* err);
  int GetHyoki(short from, short to, WCHAR* buffer, short* total, short* err);
  int GetHyokiDEC(short from, short to, WCHAR* buffer, short* total, short* err);

  // Clause n as a record; on any error the record is cleared.
  int GetBunsetu(short n, BUNSETU* clause, short* err);
  // Writes the record as clause n, part by part (the parts the set has),
  // stopping at the first error.
  int SetBunsetu(short n, const BUNSETU* clause, short* err);
  int InsBunsetu(short n, const BUNSETU* clause, short* err);
  int DelBunsetu(short n, short* err);
  // Reading, romaji and notation tables, in that order.
  int CheckSeigou(short* err);
  // The record's attached length is below its reading length and its
  // notation is at least its stem notation.
  int CheckBunsetuSeigou(const BUNSETU* clause, short* err);

  // One part of clause n. `size` is the room of the destination, which
  // must exceed the part's length.
  int getYomi(short n, unsigned char* out, short size, short* length, short* fuzoLen, short* err);
  int getAttribute(short n, unsigned char* out, short size, short* length, short* err);
  int getAttrExtra(short n, unsigned char* out, short size, short* length, short* err);
  // The romaji and its positions (length of the reading + 1 entries),
  // relative to the first.
  int getRoma(short n, unsigned char* out, short size, short* length, short* positions, short* err);
  // The notation in units and the stem notation length from the word
  // information.
  int getHyoki(short n, WCHAR* out, short size, short* length, short* gokanLen, short* err);
  int getWordInfo(short n, HTBL2* out, short* err);
  // A set without wide entries gives 0 and error 0.
  int getWideTbl(short n, HTBL2* out, short* err);

  // Replace one part of clause n with one of a new length. fuzoLen -1 leaves
  // the word information's attached length as it is.
  int setYomi(short n, const unsigned char* text, short length, short fuzoLen, short* err);
  int setAttribute(short n, const unsigned char* bytes, short length, short* err);
  int setAttrExtra(short n, const unsigned char* bytes, short length, short* err);
  // positions: kanaLength + 1 entries relative to the first (-1 none), for
  // the clause's reading as it will be.
  int setRoma(short n, const unsigned char* text, short length, const short* positions,
              short kanaLength, short* err);
  int setHyoki(short n, const WCHAR* text, short length, short* err);
  int setWordInfo(short n, const HTBL2* info, short* err);
  int setWideTbl(short n, const HTBL2* info, short* err);
  // The notation, then the word information; refused (error 4) when the
  // stem notation length of the information is not the clause's.
  int ChgHyokiWordInfo(short n, const WCHAR* text, short length, const HTBL2* info, short gokanLen,
                       short* err);

  // Entries of the per-clause tables, 0 to the total clause count.
  int getKanaStopTbl(short i, short* value, short* err);
  int setKanaStopTbl(short i, short value, short* err);
  int getMentionStopTbl(short i, short* value, short* err);
  int setMentionStopTbl(short i, short value, short* err);
  int getBunGakuTbl(short i, short* value, short* err);
  int setBunGakuTbl(short i, short value, short* err);
  // Category tables 0-5 and learning tables 0-5 in BUNSETU's order.
  int getCatTbl(int table, short i, unsigned char* value, short* err);
  int setCatTbl(int table, short i, unsigned char value, short* err);
  int getGakuTbl(int table, short i, unsigned char* value, short* err);
  int setGakuTbl(int table, short i, unsigned char value, short* err);

 private:
  struct Counters {
    short* bun;
    short* kana;
    short* roma;
    short* hyoki;
  };

  int Total(const short* counter, const short* base) const;
  // The counters are within the set's limits, so offsets checked against
  // them stay inside the buffers.
  bool Sane() const;
  int TotalBunsetu() const { return Total(m_cur.bun, m_base.bun); }
  int TotalKana() const { return Total(m_cur.kana, m_base.kana); }
  int TotalRoma() const { return Total(m_cur.roma, m_base.roma); }
  int TotalHyoki() const { return Total(m_cur.hyoki, m_base.hyoki); }
  int BaseBunsetu() const { return m_base.bun ? *m_base.bun : 0; }
  int BaseOf(const short* base) const { return base ? *base : 0; }
  // Buffer offsets of clause n's start in the reading and the notation.
  int KanaStart(int n) const { return m_pKanaStop[n] + BaseOf(m_base.kana); }
  int HyokiStart(int n) const { return m_pHyokiStop[n] + BaseOf(m_base.hyoki); }
  // Romaji positions, stored in 12 bits for -512 .. -2.
  int RomaPos(int i) const;
  void SetRomaPos(int i, int value);
  int RomaStart(int kanaOffset) const { return RomaPos(kanaOffset) + BaseOf(m_base.roma); }
  // Notation positions per UTF-16 unit: 2 where the notation is kept in
  // bytes, 1 in the committed part.
  int HyokiScale() const { return m_kind == BNST_DEC ? 1 : 2; }
  int HyokiCapacity() const;
  // Checks clause n and its reading extent; fills start and length.
  int Clause(short n, int* start, int* length, short* err) const;
  int PerClause(short i, short* err) const;
  // Moves boundary entries and a counter after a part of clause n changed
  // by `delta`.
  void Shift(short* table, int n, int delta, short* counter, short* base);
  int TotalRange(short from, short to, const short* stops, short* total, short* err, int scale);
  // Copies clause n's part of a buffer laid out as the reading.
  int GetParallel(short n, const unsigned char* buffer, unsigned char* out, short size,
                  short* length, short* err);
  int ReplaceParallel(short n, unsigned char* buffer, const unsigned char* bytes, short length,
                      short* err);
  int Resplit(int w);

  CConvertEngine* m_pEngine;
  BNST_KIND m_kind;
  Counters m_cur{};
  Counters m_base{};
  unsigned char* m_pKana = nullptr;
  unsigned char* m_pAttr = nullptr;
  unsigned char* m_pExtra = nullptr;
  unsigned char* m_pRoma = nullptr;
  short* m_pRomaPos = nullptr;
  unsigned char* m_pHyoki = nullptr;
  short* m_pKanaStop = nullptr;
  short* m_pHyokiStop = nullptr;
  HTBL2* m_pWordInfo = nullptr;
  HTBL2* m_pWide = nullptr;
  unsigned char* m_pCat[BUNSETU::kCat] = {};
  short* m_pBunGaku = nullptr;
  unsigned char* m_pGaku[BUNSETU::kGaku] = {};
};

#endif  // QUIB_CE_BUNSETU_MNG_H
