// CAgnCat: the re-analyser of a converted sentence, owned by the analyser.
//
// After the first conversion it looks again at pairs of clauses through
// the co-occurrence data of the dictionaries: a modifying clause and the
// clause it depends on, two case-marked clauses and their predicate, and
// the clause confirmed just before together with the clause the user is
// converting now (the correction of confirmed text, which only proposes).
//
// The clauses are seen in one row: first the clauses of the sentence
// committed before that the engine still holds (its KAI tables: the
// previous clauses), then the clauses of the current input. m_sPrevNum,
// m_sCnvTop and m_sBunNum fix the row; the current input's word
// information is indexed from the engine's first clause (index minus
// m_sPrevNum), its second candidates (WideTbl) from the first changeable
// clause (index minus m_sCnvTop). The current input's notation, word
// information and co-occurrence tables are reached through the engine's
// SepAgain view, which the session manager points at them before a pass;
// its notation offsets count from the focused clause, like the engine's.
//
// Every change to the engine's tables is refused whole, never truncated:
// a clause notation of more than 100 units, a notation total of more than
// 200 bytes and a pair pool of more than 199 bytes.
#ifndef QUIB_CE_NAKA_AGN_CAT_H
#define QUIB_CE_NAKA_AGN_CAT_H

#include <functional>

#include "ce/naka/cat_loc.h"
#include "ce/naka/cat_tng.h"
#include "ce/naka/khsub.h"
#include "common/win_type.h"

class CAnalysis;
class CConvertEngine;
class CSiji;
struct CAT_KH;
struct HTBL2;
struct KYO_TBL;
struct tag_PRFREPLACE;

// One clause of the row, as the re-analysis passes classify it.
struct AGN_BUN_INFO {
  DWORD ulJosi;   // particle bits of the ancillary words (masked with 0xFF700000)
  BYTE byCatPos;  // co-occurrence category position, when the clause has a state
  BYTE byKugiri;  // boundary bits (kKugiri*)
  BYTE byKakari;  // dependent-side bits
  BYTE byUke;     // governing-side bits
  BYTE byKkrDist; // governing minus dependent index, set by the change step
};

// Learned co-occurrence pairs met in the first try of a correction pass.
struct CDecCorrectUserCat {
  static constexpr int kPairs = 16;
  static constexpr int kPoolUnits = 202;

  short sUsed = 0;  // units of wzPool in use
  short sNum = 0;   // pairs stored
  WCHAR wzPool[kPoolUnits] = {};
  short asTop[kPairs] = {};
  short asLen1[kPairs] = {};
  short asLen2[kPairs] = {};
  DWORD alOpen[kPairs] = {};  // 1 until the pair is met again

  // 1 stored; 0 when full or when the pool would overflow.
  short Push(const WCHAR* first, short len1, const WCHAR* second, short len2);
  // 1 when the pair is stored; every copy of it is marked met.
  short Pick(const WCHAR* first, short len1, const WCHAR* second, short len2);
  // 1 when a stored pair was never met again.
  short IsExist() const;
};

// The variant-notation codes of one notation.
struct CDecCorrectIhyokiTable {
  static constexpr int kCodes = 16;

  short sNum = 0;
  WORD ausCode[kCodes] = {};

  // 1 stored, already present or ignored (codes of the two ranges that
  // stand for no variant group); 0 when full.
  short Push(WORD code);
  short Find(WORD code) const;
  // 1 when a code of this table is in the other.
  short Check(const CDecCorrectIhyokiTable* other) const;
};

// The candidate notation pairs that a correction pass met.
struct AGN_REP_PAIRS {
  static constexpr int kPairs = 16;
  static constexpr int kUnits = 102;

  WCHAR wzBestKakari[kUnits] = {};
  WCHAR wzBestUke[kUnits] = {};
  short sBestKakariLen = 0;
  short sBestUkeLen = 0;
  WCHAR awzKakari[kPairs][kUnits] = {};
  WCHAR awzUke[kPairs][kUnits] = {};
  short asKakariLen[kPairs] = {};
  short asUkeLen[kPairs] = {};
  short sNum = 0;  // pairs recorded; kPairs + 1 once more arrived
};

class CAgnCat {
 public:
  static constexpr int kBunInfo = 101;      // clause records
  static constexpr int kRowMax = 100;       // previous clauses drop at this row size
  static constexpr int kClauseUnits = 100;  // a clause notation
  static constexpr int kNotationBytes = 200;  // the input's notation and reading
  static constexpr int kChangedTotal = 199;   // the input's notation after a change
  static constexpr int kPoolBytes = 199;    // the pair pool
  static constexpr int kRepUnits = 200;     // the replacement notation

  // byKugiri bits.
  static constexpr BYTE kKugiriClose = 0x01;
  static constexpr BYTE kKugiriOpen = 0x02;
  static constexpr BYTE kKugiriExcl = 0x04;
  static constexpr BYTE kKugiriQuest = 0x08;
  static constexpr BYTE kKugiriLoneComma = 0x10;
  static constexpr BYTE kKugiriComma = 0x20;
  static constexpr BYTE kKugiriLoneStop = 0x40;
  static constexpr BYTE kKugiriStop = 0x80;

  CAgnCat(CConvertEngine* engine, CAnalysis* analysis);
  ~CAgnCat() = default;
  CAgnCat(const CAgnCat&) = delete;
  CAgnCat& operator=(const CAgnCat&) = delete;

  // ---- The view (all take a clause index of the row) ----------------------
  short AgnGetKanaString(short index, unsigned char** reading);
  short AgnGetKanaAttribute(short index, unsigned char** attributes);
  short AgnGetMentionString(short index, WCHAR** notation);
  HTBL2* AgnGetWordInfo(short index);
  BYTE AgnGetCatState(short index);
  BYTE AgnGetCatPos(short index);
  // The clause's second candidate (null before the changeable clauses).
  HTBL2* AgnGetWideInfo(short index);
  // Fills an answer record for the clause from its word information, its
  // second candidate (mode 0, candidate non-zero) or entry `candidate` of
  // a candidate list (mode non-zero); the word id used, or -1.
  DWORD AgnSetKohoStruct(unsigned char** reading, unsigned char** attributes, KHSUB* khsub,
                         short index, short candidate, short mode);
  static constexpr DWORD kNoKoho = 0xFFFFFFFF;  // AgnSetKohoStruct's -1
  void AgnSetBunsetuPos();
  void AgnSetBunsetuInfo();
  // Points the engine's SepAgain view at its current-input tables, as the
  // session manager does before a re-analysis.
  void AgnSetCurrentView(short bunsetuNo);

  // ---- Changes (the dependency, case and resolver passes) -----------------
  // A dependency match of the analyser's current entries: 1 when a clause
  // was changed, else 2.
  short AgnChgKkrMain();
  // A case match (two case words and their predicate): 1 when a clause
  // was changed, else 2.
  short AgnChgKakuMain();
  // Clause kakari (or uke) takes the word of the slot: 1 when changed.
  short AgnChgKakari(short kakari, short uke, unsigned char* reading, unsigned char* attributes,
                     KHSUB* khsub, CCatTng* slot, short mode);
  short AgnChgUke(short kakari, short uke, unsigned char* reading, unsigned char* attributes,
                  KHSUB* khsub, CCatTng* slot, short mode);
  void AgnChgKohoReverse(short index);
  void AgnChgWordInfo(short index, const CCatTng* slot, short bytes);
  // Records the pair that decided the clause in the engine's pair pool.
  void AgnChgCat(short index, const CCatTng* slot, BYTE state);
  void AgnChgMention(short index, const WCHAR* notation, short oldBytes, short newBytes);

  // ---- The correction of the confirmed clause ------------------------------
  // A match of the correction pass: recorded, always 2 (matching goes on).
  short AgnChgKouseiMain();
  // 1 when the clause confirmed just before should read otherwise; with a
  // record, the replacement and the lengths it replaces are written.
  short AgnKouseiMain(tag_PRFREPLACE* record);
  // A test of proof-reading may answer in the pass's place.
  std::function<int(tag_PRFREPLACE*)> kouseiScript;
  short AgnKouseiMatInit(short kakari, short uke);
  short AgnKouseiGetKakari(short unused, short koho);
  short AgnKouseiGetUke(short unused, short koho);
  short AgnKouseiMatBunsetu();
  void AgnKouseiUnifyZnhnMain(short kakari, short uke);
  // Kanji comparison of two notations: 0 when the kanji of the one with
  // fewer are not all in the other in order; else 3 same count, 2 p has
  // fewer, 1 q has fewer.
  static short AgnKouseiChkSameHyoki(const WCHAR* p, short np, const WCHAR* q, short nq);

  // ---- The sentence re-analysis ---------------------------------------------
  // The dependency and case passes over the scopes of the row that the
  // SepAgain view names: 1 when a clause was changed.
  short SepAgain();
  // The next scope of at least three clauses (m_sScopeTop, m_sScopeEnd);
  // the first is the one around the first changeable clause.
  short AgnScopeMain();
  short AgnScopeNonActive();
  short AgnScopeActive();
  // The comma segments of a scope (m_asToten, ended by -1): 0 when it has
  // too many.
  short AgnSetTotenPos(short top, short end);
  // The predicate of a stretch (a compound one in two clauses).
  short AgnSetYogenPos(short* first, short* second, short top, short end);
  short AgnKkrMain();
  short AgnKkrLocal();
  short AgnKkrGlobal();
  short AgnKkrChkLocal(short kakari, short uke);
  // The pair checks, which the demonstrative resolver asks as well: 1 yes.
  short AgnChkKkrJosi(short first, short last, DWORD bits);
  short AgnChkDosiNotRentai(short kakari, short uke);
  short AgnChkNextWord(short kakari, short uke);
  short AgnChkNonExistDosi(short first, short last);
  short AgnChkImiHumanAll(short index);

  // ---- The dependency matcher ----------------------------------------------
  // 1 when a match changed the pair, else 2.
  short AgnKkrMatMain(short kakari, short uke);
  short AgnKkrMatInit(short kakari, short uke);
  short AgnKkrGetKakari();
  short AgnKkrGetUke();
  short AgnKkrMatSub();
  short AgnKkrMatBunsetu();
  short AgnKkrMatHyoki(CAT_LOC* dependent, CAT_LOC* governing);
  short AgnChkRejectReigaiYomi(short index, short mode);
  short AgnChkDosiYomiRenzoku(short kakari, short uke);

  // ---- The case pass ---------------------------------------------------------
  // The scope's predicate and the two case-marked clauses before it against
  // the predicate's case frames: 1 when a clause was changed.
  short AgnKakuMain();
  // 1 changed, 2 nothing.
  short AgnKakuMatMain(short x, short y, short predicate);
  short AgnKakuMatInit(short x, short y, short predicate);
  // 1 when the predicate has co-occurrence data with case frames.
  short AgnKakuGetUke();
  // 1 when X's and Y's data were found and one takes a case particle or は.
  short AgnKakuGetKakari();
  short AgnKakuGetKakariX();
  short AgnKakuGetKakariY();
  // An entry (row side * 64) from the clause's own semantic codes.
  short AgnKakuGetImi(short index, short side);
  short AgnKakuMatBunsetu();
  // The kind of the predicate's auxiliary part (one bit).
  DWORD AgnChkYogenType(const KHSUB* record, const unsigned char* reading);

  // ---- Members --------------------------------------------------------------
  CAnalysis* m_pAnalysis = nullptr;
  CConvertEngine* m_pEngine = nullptr;
  CSiji* m_pSiji = nullptr;
  short m_sKakuTblNo = 0;
  KHSUB* m_pKakuKhsub = nullptr;
  CAT_KH* m_pKakuTng = nullptr;
  CAT_LOC m_KakuLoc{};
  AGN_BUN_INFO m_aBunInfo[kBunInfo]{};
  short m_asToten[10]{};
  short m_sPrevNum = 0;
  short m_sCnvTop = 0;
  short m_sBunNum = 0;
  short m_sScopeTop = 0;
  short m_sScopeEnd = 0;
  short m_sLocalTop = 0;
  short m_sLocalEnd = 0;
  short m_sYogen1 = 0;
  short m_sYogen2 = 0;
  short m_sKakariMode = 0;
  short m_sUkeMode = 0;
  short m_sKakari = 0;
  short m_sUke = 0;
  short m_sKakuModeX = 0;
  short m_sKakuModeY = 0;
  short m_sKakuX = 0;
  short m_sKakuY = 0;
  DWORD m_ulJosiX = 0;
  DWORD m_ulJosiY = 0;
  DWORD m_lYogenType = 0;
  unsigned char* m_pKakariYomi = nullptr;  // the dependent clause's reading
  unsigned char* m_pUkeYomi = nullptr;     // the governing clause's reading
  unsigned char* m_pKakuYomi = nullptr;
  unsigned char* m_pKakariAttr = nullptr;
  unsigned char* m_pUkeAttr = nullptr;
  unsigned char* m_pKakuAttr = nullptr;
  short m_sOkuriMode = 0;
  WCHAR m_wzRepHyoki[kRepUnits + 1]{};
  short m_sRepState = 0;
  short m_sRepLevel = 0;
  DWORD m_lRepLearned = 0;
  short m_sRepKakariLen = 0;
  short m_sRepUkeLen = 0;
  short m_sRepKakariKoho = 0;
  short m_sRepUkeKoho = 0;
  short m_sRepKakariTry = 0;
  short m_sRepUkeTry = 0;
  short m_sRepKakariTbl = 0;
  short m_sRepUkeTbl = 0;
  CCatTng m_KakariTng;
  CCatTng m_UkeTng;
  DWORD m_lRepCancel = 0;
  short m_sRepPass = 0;
  CDecCorrectUserCat* m_pUserCat = nullptr;
  CDecCorrectIhyokiTable* m_pIhyokiNew = nullptr;
  CDecCorrectIhyokiTable* m_pIhyokiOld = nullptr;
  AGN_REP_PAIRS* m_pRepPairs = nullptr;
  // The passes' answer records. The correction: 0 to 5 the confirmed
  // clause's candidates, 6 to 11 the focused clause's. The dependency
  // matcher: 0 and 1 the dependent's first and second candidate, 2 and 3
  // the governing clause's, 4 and 5 the clause before the governing clause
  // and the governing clause in the exception check.
  KHSUB m_aKouseiAns[12]{};
  // Set by the correction's recording step, cleared when the analyser's
  // notation matcher starts a call: a later match of the same call.
  LONG m_lMatHit = 0;

 private:
  // The co-occurrence work of a pair: the pass, both sides' answer sets,
  // the results and a word slot for each; false when a slot is not free.
  bool AgnMatInit(short kakari, short uke, short pass, short kakariFix, short ukeFix);
  void AgnMatRelease();
  // Points the analyser's co-occurrence lookup at one side's candidate:
  // its record, reading and attribute bytes, looked at over its stem.
  void AgnMatPointAt(short side, KHSUB* rec, unsigned char* reading, unsigned char* attributes);
  struct KakuCase;
  short AgnKakuGetCase(short side);
  short AgnKakuMatUnitMain(int* cursor, int end);
  short AgnKakuMatUnitSub(const KakuCase& x, const KakuCase& y);
  short AgnKakuMatZok(const KakuCase& k, WORD section, short base);
  short AgnKakuMatZokNothing(const KakuCase& k, short base);
  // One side's lookup for the dependency matcher (0 dependent, 1 governing).
  short AgnKkrGetSide(short side);
  bool IsBoundary(short index) const;
  bool IsVerb(short index);
  int AncillaryLen(short index);
  static short AgnRowNotation(const CAnalysis* a, const KYO_TBL& row, WCHAR* out);
  static bool AgnPairCancelled(CAnalysis* a, WCHAR* x, WCHAR* y);
  // The pool bytes the current input's pairs use.
  short AgnCatPoolUsed() const;
  short AgnChgSide(short index, BYTE dist, unsigned char* reading, unsigned char* attributes,
                   KHSUB* khsub, CCatTng* slot, short mode);
  // The clause's stem notation (the whole notation when none is marked).
  short AgnStemNotation(short index, WCHAR** notation);
  HTBL2* SavedKakari(short koho);
  HTBL2* SavedUke(short koho);
  short AgnKouseiKana(const unsigned char* reading, int n, WCHAR* out);
  void AgnKouseiSetBest(short kind, short level, bool learned, const WCHAR* d, short nd, const WCHAR* g,
                        short ng);
  short AgnKouseiGetSide(short side, short index, HTBL2* cand, KHSUB* rec, short koho);
  short AgnKouseiRun(short kakari, short uke, tag_PRFREPLACE* record);
  bool AgnKouseiConfirm(short kakari, short uke);
  short AgnGetYomiBytes(short index, bool attributes, unsigned char** out);
  // The resolver answers for this clause with its substitute.
  bool Substituted(short index) const;
  void AgnSetKugiri(short index, const unsigned char* reading, short n);
  void AgnSetKakari(short index, const unsigned char* reading, short n, const HTBL2* w);
  void AgnSetKakariEx(short index);
  void AgnSetKkrJosi(short index, const unsigned char* reading, short n, const HTBL2* w);
  void AgnSetUke(short index, const unsigned char* reading, short n, const HTBL2* w);
  void AgnSetUkeEx(short index);
  bool AgnSetUkeChkYomi(short index, const unsigned char* reading, short n, const HTBL2* w);
  bool AgnSetUkeChkLen(short index, const unsigned char* reading, short n);
  void AgnSetCatPos(short index);
  static bool AgnSetChkYomiJosiNo(const unsigned char* reading, short n, BYTE fuzo, BYTE kugiri);
  static bool AgnSetChkYomiKeiyodosi(const unsigned char* reading, short n);
  // A candidate can modify a later clause through its ancillary reading
  // (an adjectival noun before な or だ cannot).
  static bool AgnSetCanModify(const BYTE* pos, const unsigned char* anc, short a);
};

#endif  // QUIB_CE_NAKA_AGN_CAT_H
