// CSiji: the demonstrative resolver, owned by the analyser. Declared with
// what the conversion loop calls of it and the state the co-occurrence
// adjacency test reads (while a resolution runs, a pair of clauses counts
// as adjacent when the governing clause directly follows the
// demonstrative); the context analysis and replacement subsystem defines
// it.
#ifndef QUIB_CE_NAKA_SIJI_H
#define QUIB_CE_NAKA_SIJI_H

#include "ce/naka/tango_inf.h"
#include "common/bun_data.h"
#include "common/hinsi_view.h"
#include "common/htbl.h"
#include "common/win_type.h"

class CAnalysis;
class CConvertEngine;
struct KYO_TBL;

// A position of the resolver's rings: slots and sentence numbers count
// modulo 40.
struct CRingShort {
  static constexpr short m_sMod = 40;
  short m_s = 0;

  static short Next(short p) { return static_cast<short>((p + 1) % m_sMod); }
  static short Prev(short p) { return static_cast<short>((m_sMod + p - 1) % m_sMod); }
  // Steps from a to b.
  static short Distance(short a, short b) { return static_cast<short>((m_sMod + b - a) % m_sMod); }
};

// A byte view: where the bytes start and how many there are. Readings are
// viewed with their byte count, UTF-16 notations with twice their units.
struct CPUChar {
  unsigned char* pData = nullptr;
  short nLen = 0;

  void Set(unsigned char* p, short n) {
    pData = p;
    nLen = n;
  }
  void SetFromPsz(unsigned char* p);
  void SetFromPwz(WCHAR* w);
  // Entry i of a text cut by an offset table.
  void SetFromTable(unsigned char* base, const short* offsets, int i);
  bool operator==(const CPUChar& other) const;
  // This view is the end of `other`.
  bool IsSetubiOf(const CPUChar& other) const;
  void CopyToMem(unsigned char* dst) const;
  void CopyToPsz(unsigned char* dst) const;
  void CopyToPwz(WCHAR* dst) const;
  // Appends behind this view's bytes, which must lie in a buffer of
  // `limit` bytes: 0, with nothing changed, when it would pass the limit.
  int Append(const CPUChar& src, short limit);
  int AppendPwz(WCHAR* w, short limit);
  // The reading `src` in UTF-16 (width-unified when the session unifies).
  int AppendConverted(const CPUChar& src, const CConvertEngine* engine, short limit);
};

// Semantic codes of a word: the count of code bytes, then the codes.
struct IMI_INF {
  DWORD dwLen = 0;
  BYTE abyImi[12] = {};
};

// One decided clause, as the ring keeps it.
struct CBunsetuData {
  unsigned char* pucYomi = nullptr;
  unsigned char* pucAttr = nullptr;
  unsigned char* pucHyoki = nullptr;
  BYTE byYomiLen = 0;
  BYTE byJiYomiLen = 0;  // without the ancillary reading
  BYTE byHyokiLen = 0;   // bytes
  BYTE byJiHyokiLen = 0;
  DWORD dwWordId = 0;
  IMI_INF Imi;
  BUN_DATA data;
  BYTE aucHinsi[HINSI_TBL_SIZE] = {};
  BYTE byRoute = 0;
  BYTE byKakariKind = 0;
  short sBunNo = 0;

  // Every field but the sentence number, from the three views and the
  // clause's word information.
  void SetData(const CPUChar& reading, const CPUChar& attributes, const CPUChar& notation,
               const HTBL2& word);
  // The word is noun-like.
  bool IsTaigen() const {
    return HinsiView(aucHinsi).NounClass() != 0 ||
           (HinsiView(aucHinsi).VerbClass() & hinbit::kSahenVerb) != 0;
  }
};

// A circular byte store whose strings never wrap: a string that would
// reach the end starts again at 0.
struct CRingUCharBuf {
  static constexpr short kSize = 500;
  unsigned char m_aucBuf[kSize] = {};
  short m_sSize = kSize;
  short m_sHead = 0;  // where the oldest string in use begins
  short m_sTail = 0;  // where the next string would begin

  // Where a string of n bytes would go, or -1 when it does not fit.
  short CheckTail(short n) const;
  // The stored copy, or null when it does not fit.
  unsigned char* AddTail(const CPUChar& view);
  short Offset(const unsigned char* p) const { return static_cast<short>(p - m_aucBuf); }
};

// The ring of decided clauses that the resolver keeps: at most 39, each
// with the number of its sentence; the commit adds the clauses of the DEC
// or KAI buffers from..to-1.
class CRingBunsetuBuf {
 public:
  static constexpr short kSlots = CRingShort::m_sMod;

  CRingBunsetuBuf(const CConvertEngine* engine, CAnalysis* analysis);

  int AddTail(const CBunsetuData& clause);
  int DelHead();
  // Stores a clause, dropping the oldest ones until it fits.
  int Set(const CBunsetuData& clause);
  CBunsetuData* GetPBD(const CRingShort& p) { return &m_aBunsetu[p.m_s]; }
  int CheckCategory(const CRingShort& p) const;
  bool IsEmpty() const { return m_sHead == m_sTail; }
  void AddKAI(short from, short to);
  void AddDEC(short from, short to);
  void SaveState();
  int UndoState();
  // Closes the open sentence at the start of a pass: 1 when it did.
  int CheckPreKakuFlg();

  // Sentences between the clause at p and the current one.
  short GetBunCount(const CRingShort& p) const;
  // The first position of the sentence that ends just before p; p itself
  // when no stored clause precedes it.
  CRingShort GetBunTou(const CRingShort& p) const;
  // The clause at p ends its sentence.
  int IsTaigenDome(const CRingShort& p) const;
  // How good an antecedent the clause at p is: 3 best, 0 worst, -1 never.
  int GetSenkousiPoint(const CRingShort& p) const;
  // The window's offsets from `from` in the order they are tried: class 3
  // then 2 oldest first, then 1 and 0 newest first, down to minClass;
  // closed by -1.
  short* SetSenkousiOrder(const CRingShort& from, const CRingShort& to, int minClass);
  // Stored words of a fine segmentation take their dictionary word when
  // their notation is one.
  void Normalize();

  const CConvertEngine* m_pEngine = nullptr;
  CAnalysis* m_pAnalysis = nullptr;
  CBunsetuData m_aBunsetu[kSlots];
  CRingUCharBuf m_YomiBuf;
  CRingUCharBuf m_AttrBuf;
  CRingUCharBuf m_HyokiBuf;
  short m_sHead = 0;
  short m_sTail = 0;
  short m_sBunNo = 0;
  LONG m_bSaved = 0;
  short m_sSavedTail = 0;
  short m_sSavedBunNo = 0;
  short m_asOrder[kSlots] = {};

 private:
  // The first clause stored since the save was dropped.
  LONG m_bSavedLost = 0;
  // Stores engine clauses from..to-1 of one store.
  void AddFrom(bool decided, short from, short to);
  // Each store's read position at the oldest clause's strings.
  void HeadsAt(const CBunsetuData& oldest);
};

class CAgnCat;

// The demonstrative resolver: a demonstrative (この, それ, ...) before the
// clause it modifies or depends on is read as its antecedent, found among
// the clauses decided before, and the governing clause is chosen again by
// co-occurrence with it. Owned by the analyser.
class CSiji {
 public:
  CSiji(const CConvertEngine* engine, CAnalysis* analysis, CAgnCat* agnCat);
  CSiji(const CSiji&) = delete;
  CSiji& operator=(const CSiji&) = delete;

  // Resolves demonstratives against the ring of decided clauses: every
  // segment of the row in turn; the ring is left as it was.
  void Entry();
  // One segment: each clause is tried as a demonstrative, then stored in
  // the ring for the clauses after it.
  int Main();
  // The searches of an adnominal (この) and a nominal (それが)
  // demonstrative at pos.
  int RentaiMain(short pos);
  int MeisiMain(short pos);
  // 0 when clause g may govern the demonstrative at d as far as an
  // earlier co-occurrence decision of g goes.
  int CheckCat(short d, short g);
  // The predicate a nominal demonstrative depends on, and the predicate of
  // the case pair it is one of; -1 none.
  short GetKkrSyoForMeisiKeitai(short d);
  int CheckKkrSyoForMeisiKeitai(short d, short g);
  short GetKakuSyoForMeisiKeitai(short d);
  // The antecedent searches, window by window: 1 when one was used.
  int SetSenkousiAreaForRentaiKeitai();
  int SetSenkousiAreaForMeisiKeitai();
  // One window of the ring, n sentences back (0: the current input).
  int MatchSenkousiForRentaiKeitai(const CRingShort& from, const CRingShort& to, short n);
  int MatchSenkousiForMeisiKeitai(const CRingShort& from, const CRingShort& to, short n);
  // While a substitution runs: the governing word must be able to take
  // the substitute (1), and its partner notation is marked as one (1, or 0
  // when it does not fit).
  int CheckRentaiKeitai(const BYTE* pos);
  int InsertSharpInHyoki(WCHAR* notation);

  // The tests of the ring clause at p as the antecedent; each that holds
  // also resolves (1). ukeStem: the governing clause's stem reading; pos:
  // the part of speech of its candidate under test.
  int CatKanzenIcchi(const CRingShort& p, const CPUChar& ukeStem, const BYTE (&pos)[HINSI_TBL_SIZE]);
  int CatJouigoKaigo(const CRingShort& p, const CPUChar& ukeStem, const BYTE (&pos)[HINSI_TBL_SIZE]);
  int CatDaikouSiji(const CRingShort& p);
  // The governing clause takes the word: 1 when the re-analyser changed it.
  int CatGenteiSiji(const TANGO_INF& word, const BYTE (&pos)[HINSI_TBL_SIZE]);
  // The substitute clause: the antecedent's stem and the demonstrative's
  // particle; 0 when it does not fit.
  int MergeSenkousiSijisi();
  // Codes of a city hold only when the antecedent ends with the word.
  static int CheckCity(const CPUChar& anteStem, const CPUChar& word, WORD code);
  // The codes allow a substitute.
  static int IsImiMeisiKeitai(const IMI_INF& imi);
  // A part of speech passes for the selector v (a pos[13] value, 0x80 for
  // any noun-like word).
  static bool PassesCategory(const BYTE* pos, int v);
  // The stem is a nominal demonstrative (それ, これら...).
  static bool IsMeisiSijisi(const CPUChar& stem);

  // The dictionary's words of a reading, one per call of GetHyokiFromDic
  // (-1 after the last).
  void InitYomiOfDic(const CPUChar& reading);
  short GetHyokiFromDic(CPUChar& notation, BYTE (&pos)[HINSI_TBL_SIZE], IMI_INF& imi);
  void GetTangoInfoFromDic(TANGO_INF& word);
  static void GetTangoInfoFromKyo(TANGO_INF& word, const BYTE* data, const KYO_TBL& entry);

  // 0 no demonstrative, 1 adnominal (この), 2 nominal (それが); sets
  // m_sSijiType.
  int GetSijisiType(const CPUChar& stem, const CPUChar& ancillary);
  // The comma points of a segment (m_asTotenPos, closed by -1).
  void SetTotenPos(short first, short last);
  // The local scope of the demonstrative at pos in the re-analyser.
  void SetTotenFromTo(short pos);
  // Index of the first comma point at or after pos, -1 when none.
  short GetNumOfToten(short pos) const;
  // The clause views over the re-analyser's row.
  CPUChar GetKanaString(short i);
  CPUChar GetKanaAttribute(short i);
  CPUChar GetMentionString(short i);
  HTBL2* GetWordInfo(short i, short k);

  // Flag bits of m_sSijiType: which actions to try, and the substitute's
  // conditions.
  static constexpr SHORT kTypeComplete = 0x01;
  static constexpr SHORT kTypeBroader = 0x04;
  static constexpr SHORT kTypeSubstitute = 0x08;
  static constexpr SHORT kTypeNoPlaceCodes = 0x10;
  static constexpr SHORT kTypeNoNominal = 0x20;
  static constexpr SHORT kTypeNo = 0x40;
  static constexpr int kTotenMax = 8;  // comma points kept of a segment
  // Actions (m_sMode) and the relations of the nominal search.
  static constexpr SHORT kModeComplete = 1;
  static constexpr SHORT kModeBroader = 4;
  static constexpr SHORT kRelationKakari = 16;
  static constexpr SHORT kRelationCaseX = 33;
  static constexpr SHORT kRelationCaseY = 34;

  SHORT m_sDicCount = 0;
  const CConvertEngine* m_pEngine = nullptr;
  CAnalysis* m_pAnalysis = nullptr;
  CAgnCat* m_pAgnCat = nullptr;
  CRingBunsetuBuf m_Ring;
  // The ring the commits feed.
  CRingBunsetuBuf* m_pRing = nullptr;
  LONG m_bRunning = 0;   // 1 while the resolver's pass runs
  // Matching mode of the action under way; with kModeSubstitute the
  // re-analyser's view answers for the demonstrative's clause with the
  // substitute clause below (its reading, attribute bytes, notation in
  // bytes and word information).
  static constexpr SHORT kModeSubstitute = 8;
  SHORT m_sMode = 0;
  SHORT m_sSijiType = 0;
  SHORT m_sKohoNo = 0;
  SHORT m_sSijiPos = 0;  // clause of the demonstrative
  SHORT m_sUkePos = 0;   // clause it attaches to
  SHORT m_sPairPos = 0;
  SHORT m_sRelation = 0;
  SHORT m_sSkip1 = 0;
  SHORT m_sSkip2 = 0;
  unsigned char* m_pucUkeYomi = nullptr;
  SHORT m_sUkeYomiLen = 0;
  CBunsetuData* m_pSenkousi = nullptr;
  SHORT m_asTotenPos[kTotenMax + 2] = {};
  unsigned char m_aucSubYomi[60] = {};
  unsigned char m_aucSubAttr[60] = {};
  unsigned char m_aucSubHyoki[202] = {};
  CPUChar m_SubYomi;
  CPUChar m_SubAttr;
  CPUChar m_SubHyoki;
  HTBL2 m_SubWordInfo;

 private:
  // The governing clause and its reading; its stem for candidate k.
  void SetUke(short g);
  short UkeStemLen(short k);
  int SetSenkousiArea(bool rentai);
};

#endif  // QUIB_CE_NAKA_SIJI_H
