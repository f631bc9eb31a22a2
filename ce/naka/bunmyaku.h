// CBunmyaku: the context analyser of a session, owned by the analyser.
//
// After a conversion the session manager's conversion loop calls
// SepBunyaCall. The driver then visits the clauses of the conversion one
// by one, each together with the four clauses before it and the clause
// after it (the paragraph records m_apParInfo), and lets the replacement
// and context passes re-choose or rewrite the clause. It works in place on
// the engine's clause tables, through pointers it copies at the start of
// every pass (BunSetConvEngInfo).
//
// Positions: a clause position counts from the engine's first clause
// (WordInfo entry i); the clauses below m_nTopPar (the engine's leading
// clauses) never change; negative positions are the committed clauses of
// the sentence under way (the engine's KAI tables), -1 being the last.
// Reading and notation stops of the engine are relative to the focused
// clause; m_nYomiBase and m_nHyokiBase turn them into offsets into the
// engine's buffers. The committed tables carry no base.
//
// A word's dictionary data is a header (bytes with bit 0x80 continue it;
// byte 0 flags the groups present, byte 1 has 0x01 when context groups are
// present at all, 0x02 when a cost byte follows them and 0x04 when a する
// cost byte follows the cost byte) and then the groups in the order of
// BUND_TYPE. Multi-byte numbers are big-endian. A
// reader given a cursor of 0 first positions at its group; a reader whose
// group is absent answers 1 with zeroed outputs and leaves the cursor; a
// reader whose record does not fit answers 0. The readers and the homonym
// tests are static and keep no state, because the clause selection also
// reads a word's connection cost through them while it runs on the
// session's background analysis thread.
//
// Every change to the engine's tables is refused whole, never truncated:
// the 200-byte notation total of a conversion and the 16-entry candidate
// tables included.
#ifndef QUIB_CE_NAKA_BUNMYAKU_H
#define QUIB_CE_NAKA_BUNMYAKU_H

#include "ce/edit_state.h"
#include "ce/naka/contextual_word_adjuster.h"
#include "common/bun_data.h"
#include "common/win_type.h"

struct HTBL2;
class CAnalysis;
class CConvertEngine;
class CRepDataEx;
class CRepLearn;
struct BUN_BUNYA_DATA;
struct BUN_CANCEL_PACK;
struct BUN_LEARN_DATA;
struct BUNSETU_INFO_BACK;
struct KUGIRIMAE_INFO;
struct REP_PACK;

enum BUND_TYPE : short {
  BUND_HEADER = 0,
  BUND_HOMO = 1,   // homonym marks
  BUND_STEM = 2,   // stem record
  BUND_NML = 3,    // field entries
  BUND_NUM = 4,    // numeral entries
  BUND_ENUM = 5,   // enumeration entries
  BUND_SYNC = 6,   // synchronised-word entries
  BUND_YOGEN = 7,  // predicate record
  BUND_COST = 8,   // connection cost byte
};

// One candidate of a context search.
struct JIKOHO_TBL {
  short nHyokiLen = 0;           // notation length in bytes
  unsigned char aucHyoki[202]{};  // the notation, UTF-16 units as bytes (at most 101)
  DWORD dwWordId = 0;            // the low 17 bits of the hit's word id
  BYTE aucHinsi[20]{};           // the hit's part-of-speech vector; byte 19 the form
  BYTE byHinsiExt = 0;           // the hit's extra class byte
  BYTE aucImi[12]{};             // semantic codes
  BYTE byImiNum = 0;             // their number of bytes
  BUN_DATA data;                 // the hit's dictionary data
};

// The bit of BUN_PAR_INFO::wChkDone that marks the record valid.
constexpr WORD kParValid = 0x1000;
// Bits of BUN_PAR_INFO::wParFlags: the stem's (the lengthened stem's)
// field may change, being in no field cancel list.
constexpr WORD kFieldAllowed = 0x0100;
constexpr WORD kLongFieldAllowed = 0x0200;
// BUN_PAR_INFO::nNmlSearch and the search kind of one lookup: the stem,
// the lengthened stem.
constexpr short kSearchStem = 0x100;
constexpr short kSearchLong = 0x200;
// Added to BUN_PAR_INFO::nMatchKoho when the match is in the second table.
constexpr short kSecondTable = 0x4000;

// Kinds of the replacement ids the passes leave on a clause's word
// (BUN_REP::Ids): the high bits name the kind, the low bits its value (a
// field, a group, a row).
constexpr DWORD kRepNormal = 0x10000;
constexpr DWORD kRepParallel = 0x20000;
constexpr DWORD kRepNumeral = 0x30000;
constexpr DWORD kRepEnum = 0xA0000;
constexpr DWORD kRepYogen = 0xB0000;
constexpr DWORD kRepAuxId = 0x400000;
constexpr DWORD kRepFmlId = 0x500000;
constexpr DWORD kDivFirst = 0x1000000;   // first half of a division
constexpr DWORD kDivSecond = 0x2000000;  // its second half
constexpr DWORD kKeptStem = 0x5000000;
constexpr DWORD kUserSplitFirst = 0x7000000;  // the user's split, first half
constexpr DWORD kUserSplitSecond = 0x8000000;

// One paragraph (clause) record.
struct BUN_PAR_INFO {
  HTBL2* pWordInfo = nullptr;
  short nParPos = 0;   // position; for a committed clause its index in the KAI tables
  short nParKind = 0;  // 1 target, 2 not a target, 3 committed clause
  WORD wChkDone = 0;   // bits of wParFlags computed; kParValid the record is valid
  WORD wParFlags = 0;  // 0x0001 no protected reading character; 0x0002 no digit in
                       // the stem reading; 0x0008, 0x0010, 0x0100, 0x0200 not in the
                       // enumeration, predicate, field, lengthened-field cancel list
  short nParYomiLen = 0, nStemYomiLen = 0, nFuzoYomiLen = 0;
  unsigned char* pucParYomi = nullptr;
  unsigned char* pucFuzoYomi = nullptr;
  short nParHyokiLen = 0, nStemHyokiLen = 0, nFuzoHyokiLen = 0;
  unsigned char* pucParHyoki = nullptr;
  unsigned char* pucFuzoHyoki = nullptr;
  short nMatchKoho = 0;  // low byte the index, 0x4000 the second table, -1 none
  short nJikohoNum = 0, nJikohoNum2 = 0;
  JIKOHO_TBL* pJikoho = nullptr;   // 16 entries, owned
  JIKOHO_TBL* pJikoho2 = nullptr;  // 16 entries, owned
  short nNmlSearch = 0;            // 0x100 stem, 0x300 also the lengthened stem
  short nStemDifLen = 0;           // signed lengthening of the stem for the dictionary
  short nSearchMode = 0;
  WORD wStockFlags = 0;
  short nNumSep = 0;
  WORD wNumId = 0;
  short nNumKind = 0;
  BYTE byNumProp = 0, byNumType = 0, byNumMask = 0;
};

class CBunmyaku {
 public:
  // Bytes of the division learning kept in the analyser's learning block.
  static constexpr int kDivideBytes = 66;
  // Entries of a candidate table.
  static constexpr int kJikohoMax = 16;
  // Bytes of notation a conversion holds at most (exclusive).
  static constexpr int kHyokiLimit = 200;

  // The pass now running (m_nPassKind), read by the shared search.
  enum : WORD {
    kPassNone = 0x0000,
    kPassNormal = 0x0001,
    kPassParallel = 0x0002,
    kPassNumeral = 0x0004,
    kPassDriver = 0x0010,
    kPassEnum = 0x0020,
    kPassAdjuster = 0x0040,
    kPassYogen = 0x0080,
    kPassRule = 0x0100,
    kPassRule2 = 0x0200,
    kPassHinsi = 0x0400,
    kPassAux = 0x0800,
    kPassFormal = 0x1000,
    kPassDivide = 0x2000,
    kPassKeepStem = 0x4000,
    kPassKugiri = 0x8000,
  };
  // Result codes of the passes (0: a search failed inside).
  enum : short {
    kResNotApplicable = 2,
    kResFieldLocked = 4,   // the stem's field may not change
    kResLongLocked = 8,    // the lengthened stem's field may not change
    kResFits = 0x10,       // the present candidate already fits
    kResNoSearch = 0x20,   // the search could not be prepared
    kResFound = 0x40,      // a fitting candidate is in a table
    kResNotFound = 0x80,   // searched, nothing fits
    kResExchangeFailed = 0x100,
    kResExchanged = 0x200  // the candidate was exchanged
  };
  // Replacement id of a candidate exchanged by a context search.
  static constexpr DWORD kRepExchanged = 0x80000000u;
  // What a clause standing between two members of a numeral or parallel
  // group is (BunNumChkMiddleProp, BunPrlChkMiddleProp).
  enum : short {
    kRoleNone = 0,
    kRoleComma = 1,
    kRoleSeparator = 2,  // ・, ～, または, 又は
    kRoleFraction = 3,   // …ぶんの
    kRoleParticle = 4,   // ends with a parallel particle
    kRoleMo = 5,         // ends with も
  };

  using RepChkFunc = int (CBunmyaku::*)();

  // ---- Members, in their order -------------------------------------------
  BUN_PAR_INFO* m_apParInfo[6]{};  // [0] current, [1]-[4] before it, [5] after it
  WORD m_nPassKind{};
  short m_nCurPar{};
  short m_nGroupParNum{};
  BYTE m_byMatchBunya{};
  BYTE m_szBunya[21]{};  // current field, then the listed fields, 0-terminated
  short m_nPrlPartner{};
  BYTE m_szPrlBunya[6]{};  // up to five parallel fields of a word, 0-terminated
  WORD m_nNumBunya{};
  short m_nNumDecided{};
  short m_nNumKind{};
  int m_nNumKindForced{};
  const REP_PACK* m_apAuxPack[22]{};  // the auxiliary-verb rows sorted by reading
  const REP_PACK* m_apFmlPack[26]{};  // the formal-noun rows sorted by reading
  short* m_apnSpdIndex[12]{};  // 44 entries each, owned
  const REP_PACK* m_pCurRepPack{};
  BYTE m_byHinRepType{};
  // The two class bytes a lookup carries in front of its condition (the
  // numeral-class rule of BunDicSetHinsi sets them; every condition built
  // clears them). BunDicGet hands them to the analyser for its lookup.
  BYTE m_byKkrCls[2]{};
  WCHAR m_wzStemHyoki[101]{};
  short m_nMgrState{};  // the manager's edit state (EditState), set before each pass
  BUNSETU_INFO_BACK* m_pBunsetuBack{};
  BUNSETU_INFO_BACK* m_pBunsetuBack2{};
  // The snapshot the division check of a learning step works with, made at
  // the first step and kept: some 25 KB of clause tables that every
  // committed clause would otherwise allocate and clear again. The check
  // saves the tables into it before it reads anything back, so what an
  // earlier step left there is never seen.
  BUNSETU_INFO_BACK* m_pLearnBack{};
  short m_nKugiriYomiLen{};
  KUGIRIMAE_INFO* m_pKugirimaeInfo{};
  WORD m_nSyncId{};
  WORD m_nEnumId{};
  WORD m_nEnumStamp{};
  WORD m_anEnumWork[101]{};
  int m_bPointerReady{};
  int m_bSpdIndexReady{};
  BUN_LEARN_DATA* m_pBunLearn{};
  short m_nParNumConfirming{};  // clauses being committed, set by the caller
  BUN_BUNYA_DATA* m_pBunyaData{};
  CConvertEngine* m_pEngine{};
  CAnalysis* m_pAnalysis{};
  short* m_pnParNum{};  // the engine's clause count
  short m_nProcParNum{};
  short m_nTopPar{};  // the engine's leading clauses
  short m_nConfParNum{};
  short m_nYomiBase{};
  unsigned char* m_pucYomi{};
  short* m_pnYomiStop{};
  short* m_pnHyokiLen{};
  short m_nHyokiBase{};
  unsigned char* m_pucHyoki{};
  short* m_pnHyokiStop{};
  HTBL2* m_WordInfo{};
  unsigned char* m_pucCatState{};
  unsigned char* m_pucConfYomi{};
  short* m_pnConfYomiStop{};
  unsigned char* m_pucConfHyoki{};
  short* m_pnConfHyokiStop{};
  HTBL2* m_ConfWordInfo{};
  RepChkFunc* m_pfnAuxChk{};  // 11 entries, owned
  RepChkFunc* m_pFmlChk{};    // 13 entries, owned
  CRepDataEx* m_pRepData{};
  CRepLearn* m_pRepLearn{};
  int m_bHinChkHit{};
  // What the analyser's learning reads: the learning switch and the
  // replacement state are 1 exactly while the work areas exist; the
  // engine-information flag is the analyser's.
  int m_bLearnSw{};
  int m_nRepState{};
  int m_bEngInfo{};
  // Whether this analyser holds a reference to the contextual word adjuster.
  bool m_bCwaHeld{};

  // ---- Object and work areas (bunmyaku.cpp) --------------------------------
  CBunmyaku(CConvertEngine* engine, CAnalysis* analysis);
  ~CBunmyaku();
  CBunmyaku(const CBunmyaku&) = delete;
  CBunmyaku& operator=(const CBunmyaku&) = delete;

  // 1 once every work area exists; 0 when one cannot be made (those made
  // stay for the next try).
  int BunInitPointer();
  // Frees the learning record and the field memory; the next
  // BunInitPointer makes them again, empty.
  void BunDeleteLearnMemory();
  void BunDeleteMemory();
  // Whether the work areas exist.
  bool IsActive() const { return m_bPointerReady == 1; }
  void BunSetConvEngInfo();

  // ---- The pass (bunmyaku.cpp) ----------------------------------------------
  void SepBunyaCall();
  short BunmyakuReplaceMain();
  short BunmyakuMain();
  // 1 when the development host switched the pass kind off (the engine's
  // m_wBunPassOff); such a pass does not apply.
  int BunPassOff(WORD kind) const;

  // ---- Paragraph records (bunmyaku_par_info.cpp) -----------------------------
  int BunSetParInfo(BUN_PAR_INFO* rec, short pos);
  int BunShiftParInfo();
  void BunSetParInfoYmHyo(BUN_PAR_INFO* rec, short pos, short kind);
  BUN_PAR_INFO* BunGetNextParInfo(const BUN_PAR_INFO* rec);
  BUN_PAR_INFO* BunGetPrevParInfo(const BUN_PAR_INFO* rec);
  int BunChkYomiFixed(BUN_PAR_INFO* rec);
  int BunChkYomiNumeral(BUN_PAR_INFO* rec);
  int BunChkYomiCancel(const BUN_CANCEL_PACK& pack, BUN_PAR_INFO* rec, short kind);
  short BunGetStemDifLen(const BUN_PAR_INFO* rec);
  // Frees a record's candidate tables.
  static void BunFreeJikoho(BUN_PAR_INFO* rec);

  // Accessors over the engine's tables.
  int BunIsParPosValid(short i) const;
  int BunIsConfParPosValid(short i) const;
  short BunGetParYomiFrom(short i) const;
  short BunGetParYomiEnd(short i) const;
  short BunGetParYomiLen(short i) const;
  short BunGetFuzoYomiLen(short i) const;
  short BunGetStemYomiLen(short i) const;
  unsigned char* BunGetParYomi(short i) const;
  unsigned char* BunGetFuzoYomi(short i) const;
  short BunGetParHyokiFrom(short i) const;
  short BunGetParHyokiEnd(short i) const;
  short BunGetParHyokiLen(short i) const;
  short BunGetStemHyokiLen(short i) const;
  short BunGetFuzoHyokiLen(short i) const;
  unsigned char* BunGetParHyoki(short i) const;
  unsigned char* BunGetFuzoHyoki(short i) const;
  BYTE* BunGetHinsi(short i) const;
  HTBL2* BunGetWordInfo(short i) const;
  short BunGetConfParYomiFrom(short i) const;
  short BunGetConfParYomiEnd(short i) const;
  short BunGetConfParHyokiFrom(short i) const;
  short BunGetConfParHyokiEnd(short i) const;
  short BunGetConfParYomiLen(short i) const;
  short BunGetConfFuzoYomiLen(short i) const;
  short BunGetConfStemYomiLen(short i) const;
  unsigned char* BunGetConfParYomi(short i) const;
  unsigned char* BunGetConfFuzoYomi(short i) const;
  short BunGetConfParHyokiLen(short i) const;
  short BunGetConfStemHyokiLen(short i) const;
  short BunGetConfFuzoHyokiLen(short i) const;
  unsigned char* BunGetConfParHyoki(short i) const;
  unsigned char* BunGetConfFuzoHyoki(short i) const;

  // ---- A word's dictionary data (bunmyaku_dic_data.cpp) ----------------------
  // The offset where group `kind` begins (where it would begin when
  // absent): 1, or 0 when a group before it is too short.
  static int BunDicGetDataStartPos(const BUN_DATA& data, BUND_TYPE kind, short* pos);
  static int BunDicGetHomo(const BUN_DATA& data, BYTE* mark, short* pos);
  static int BunDicGetStem(const BUN_DATA& data, BYTE* code, BYTE* flags, short* pos);
  // Field codes 1 to 19 and 48 to 72 (else 0); flags masked with 0x83; the
  // weight (bit 0x10 counts 1, bit 0x20 counts 2) when `weight` is given.
  static int BunDicGetNmlPrl(const BUN_DATA& data, BYTE* field, BYTE* flags, BYTE* weight,
                             short* pos);
  // The same with field codes 1 to 19 only.
  static int BunDicGetNml(const BUN_DATA& data, BYTE* field, BYTE* flags, BYTE* weight,
                          short* pos);
  // The same without the weight.
  static int BunDicGetPrl(const BUN_DATA& data, BYTE* field, BYTE* flags, short* pos);
  static int BunDicGetNum(const BUN_DATA& data, WORD* id, BYTE* flags, short* pos);
  static int BunDicGetEnum(const BUN_DATA& data, WORD* id, BYTE* flags, short* pos);
  static int BunDicGetSync(const BUN_DATA& data, BYTE* group, WORD* id, BYTE* sub, BYTE* flags,
                           short* pos);
  // Skips the predicate record; when its bytes do not fit, moves the
  // cursor by 1 and answers 0.
  static int BunDicGetYogen(const BUN_DATA& data, short* pos);
  // The cost byte: 1 with the cost, or with 0 when the data has none; 0
  // (cost 0) when the groups before it cannot be read or the cost lies past
  // the data's end. Does not move the cursor.
  static int BunDicGetCost(const BUN_DATA& data, BYTE* cost, short* pos);
  // The する cost byte of a verbal noun (header byte 1 0x04), which
  // follows the cost byte: seven steps a decade of the noun's probability
  // with する, from 1. 1 with it, or with 0 when the data has none; 0 (cost
  // 0) when it cannot be read.
  static int BunDicGetSuruCost(const BUN_DATA& data, BYTE* cost);
  // Homonym marks: 1 when the word's first (HAS_HOMO1_*) or second
  // (HAS_HOMO2_*) mark byte has the mark.
  static int HAS_HOMO1_43(const BUN_DATA& data);
  static int HAS_HOMO1_22(const BUN_DATA& data);
  static int HAS_HOMO1_21(const BUN_DATA& data);
  static int HAS_HOMO1_ENUM(const BUN_DATA& data);
  static int HAS_HOMO1_SHGN(const BUN_DATA& data);
  static int HAS_HOMO1_SHGP(const BUN_DATA& data);
  static int HAS_HOMO1_YOGEN(const BUN_DATA& data);
  static int HAS_HOMO1_NEXT(const BUN_DATA& data);
  static int HAS_HOMO2_SYNC(const BUN_DATA& data);
  static int HAS_HOMO2_NEXT(const BUN_DATA& data);
  // The word's parallel fields (only: those with the parallel flag) into
  // m_szPrlBunya, at most five; 1 when one was kept.
  int BunDicGetAllPrlBunya(const BUN_DATA& data, int only);
  // 1 when a field entry of the word matches the running pass's field
  // list (m_byMatchBunya the code).
  int BunDicMatchBunya(const BUN_DATA& data);

  // ---- Dictionary search (bunmyaku_dic_search.cpp) ---------------------------
  int BunDicSetCondition(const BUN_PAR_INFO* rec);
  int BunDicSetYomi(const BUN_PAR_INFO* rec);
  int BunDicSetHinsi(const BUN_PAR_INFO* rec);
  int BunDicSetHinsi(unsigned char* info);
  int BunDicSetHinsi(unsigned char userHinsi);
  // Clears the lookup condition and the class bytes in front of it.
  BYTE* ClearCondition();
  // Irregular conjugations seen in the ancillary reading: adds bits to the
  // condition (report 0, answer 0) or only reports a code (report 1).
  BYTE BunDicSetHinsiHosei(unsigned char* vec, const BUN_PAR_INFO* rec, int report,
                           unsigned char* kind);
  int BunDicSetElse(const BUN_PAR_INFO* rec);
  // 1 hit accepted, 2 no more hits, 3 hit rejected.
  short BunDicGet();
  int BunDicChkDokuritu(BUN_PAR_INFO* rec);
  // The clause's first table, made on first use and filled once with the
  // hits of its search (the predicate and enumeration passes read it):
  // with `corrected` each hit goes through BunPushCorrectedHit, otherwise
  // every independent word goes in as found. 0 when the search cannot be
  // set or the table not made.
  int BunFillFirstTable(BUN_PAR_INFO* rec, int corrected);
  int BunRirAruzivDic(BUN_PAR_INFO* rec, JIKOHO_TBL* table, short* count, int fill);
  int BunRirAruzivBuf(BUN_PAR_INFO* rec, JIKOHO_TBL* table, short count);
  void BunDicPushJikoho(JIKOHO_TBL* out);

  // ---- Candidate exchange (bunmyaku_dic_chg.cpp) -----------------------------
  JIKOHO_TBL* BunDicGetMatchedKoho(BUN_PAR_INFO* rec, short* shift);
  int BunDicChgJikoho(BUN_PAR_INFO* rec);
  int BunDicChgKoho(JIKOHO_TBL* cand, short pos, HTBL2* entry, unsigned char* fuzoYomi,
                    short fuzoYomiLen, BUN_PAR_INFO* rec);
  int BunDicChgHyoki(short pos, const unsigned char* hyoki, short hyokiLen,
                     const unsigned char* fuzoYomi, short fuzoYomiLen, int flag);
  // 1 when clause pos may grow by delta bytes of notation.
  int BunDicChkEnoughBuf(short pos, short delta);
  // Moves the notation after clause pos by delta bytes.
  void BunDicChgMention(short pos, short delta);
  void BunDicChgWordInfo(HTBL2* entry, JIKOHO_TBL* cand, short fuzoYomiLen, short parYomiLen,
                         unsigned char* parYomi);

  // ---- Conjugation form (bunmyaku_katuyo.cpp) --------------------------------
  // The form code of the ancillary reading that starts stemLen bytes into
  // reading and has fuzoLen bytes; the ending length goes to `ending`.
  // May clear one class bit of pos.
  static BYTE RepCommonGetKatuyo(BYTE* pos, const unsigned char* reading, short stemLen,
                                 short fuzoLen, short* ending);
  // 1 when the candidate fits the clause's ancillary words; the clause's
  // word information is as it was afterwards.
  int RepCommonChkRensetu(BUN_PAR_INFO* clause, const JIKOHO_TBL* cand);
  // 1 when the ancillary words of clause pos parse as a clause of their
  // own (the proof-reading parser over a clause view).
  int BunChkFuzoParse(short pos);

  // ---- The normal pass (bunmyaku_normal.cpp) ---------------------------------
  short BunNormalMain();
  // 1 applies, 2 does not, 4 the stem's field may not change.
  short BunNmlChkApplicable(BUN_PAR_INFO* par);
  // The part-of-speech test of a word-info entry's bytes for the running
  // pass kind.
  int BunNmlChkDefaultHinsi(unsigned char* info);
  // Fills m_szBunya; its length, 0 without a current field.
  int BunNmlGetCurrentBunyaNo();
  // 1 when the clause's present word has a field of m_szBunya.
  int BunNmlMatchDefault(BUN_PAR_INFO* par);
  // The clause's candidates for kind 0x100 (the stem, first table) or
  // 0x200 (the lengthened stem, second table), searched once and kept;
  // mode 0 stops at the first fitting one, mode 1 only fills the table.
  // 64 found, 128 not, 0 failed.
  short BunNmlRirAruzivStock(BUN_PAR_INFO* par, short kind, int mode);

  // ---- The parallel-phrase pass (bunmyaku_parallel.cpp) ----------------------
  short BunParallelMain();
  // 1 when a phrase of two or three clauses ends at the current clause
  // (m_nPrlPartner, m_nGroupParNum set).
  int BunPrlChkApplicable();
  // A family name followed by a given name.
  int BunPrlChkIsSeiMei();
  int BunPrlChk2ParApplicable();
  int BunPrlChk3ParApplicable();
  // 1 passes, 2 fails.
  short BunPrlChkParInfo(BUN_PAR_INFO* par);
  // The clause's role with its stem (0x100) or lengthened stem (0x200):
  // 0 none, 2 separator, 4 a parallel particle ends it, 5 も ends it.
  short BunPrlChkMiddleProp(BUN_PAR_INFO* par, short kind);
  short BunPrlMatch();
  int BunPrlMatchDefault();
  // 64, 128, or 2 when the fixed clause has no parallel field.
  short BunPrlRirAruziv(BUN_PAR_INFO* fixed, BUN_PAR_INFO* target);
  int BunPrlDicStock(BUN_PAR_INFO* par);
  int BunPrlMatchJikoho();

  // ---- The numeral-group pass (bunmyaku_numeral.cpp) -------------------------
  short BunNumeralMain();
  // 1 when a numeral group ends at the current clause (m_nGroupParNum its
  // records).
  int BunNumChkApplicable();
  // The record's type (0x20 numeral, 0x04 counter, 0xC0 word with numeral
  // entries), 0 none.
  BYTE BunNumChkHinsi(BUN_PAR_INFO* r);
  // Takes `type` for the record with its kind and id; 0 refused.
  int BunNumChkElseProp(BUN_PAR_INFO* r, BYTE type);
  // The role of the clause before a numeral: 1 it ends with a comma, 2 a
  // separator, 3 a fraction's X 分の, 0 none.
  short BunNumChkMiddleProp(BUN_PAR_INFO* r);
  // The numeral kind of a notation's first unit (after 第).
  static short BunNumGetSuusishu(unsigned char* notation, short bytes);
  short BunNumDecideSuusishu();
  WORD BunNumDecideBunyaNo();
  short BunNumMatch();
  int BunNumMatchDefault();
  int BunNumMatchDefaultEach(BUN_PAR_INFO* r);
  int BunNumMatchJikoho();
  int BunNumMatchJikohoEach(BUN_PAR_INFO* r);
  int BunNumMatchJikohoAgain();
  // The distinct ids of the members and of their candidates (at most 30).
  int BunNumCollectBunno(WORD* ids);
  int BunNumExchangeKoho();

  // ---- The predicate pass (bunmyaku_yogen.cpp) ------------------------------
  short YogenBunmyakuMain();
  int YogenChkApplicable();
  // 1 when the word's usable predicate record holds the id; `out` is not
  // written.
  static int YogenChkRirekiNo(WORD id, const BUN_DATA& data, BYTE* out);
  // The word's predicate record (count byte and ids) when usable: the
  // record is there and all its ids lie inside the data.
  static int YogenGetRecord(const BUN_DATA& data, BYTE* count, const BYTE** ids);
  int YogenMatchDefCand();
  int YogenRirAruziv(BUN_PAR_INFO* cur);
  int YogenMatchNextCand();
  // The analyser's hit as the next candidate of the clause's first table
  // (predicate and synchronised-word searches); 1 when pushed.
  int BunPushCorrectedHit(BUN_PAR_INFO* cur, BYTE* ending);

  // ---- The synchronised-word pass (bunmyaku_sync.cpp) -----------------------
  short SynchroLearnMain();
  int SyncChkApplicable();
  // A word's entries against the history (`present` 0: entries for the
  // present word only are passed over): 528 full match (m_nSyncId set),
  // 1 partial, 2 none.
  short SyncMatchIDNoInFirstGp(const BUN_DATA& data, unsigned char* hinsi, BUN_PAR_INFO* par,
                               int present);
  // 1 when a searched candidate matched fully and was exchanged in.
  int SyncRirAruziv(BUN_PAR_INFO* par);
  // 1 when a stocked candidate matched fully and was exchanged in.
  int SyncMatchIDNoInNextGp(BUN_PAR_INFO* par, short count, JIKOHO_TBL* table);

  // ---- The enumeration pass (bunmyaku_enum.cpp) -----------------------------
  short EnumMain();
  // The undecided ids of the other clauses of the conversion into
  // m_anEnumWork (ids 0-49, their positions 50-99); 0 stops the collection.
  void EnumCollectMikakuteiInfo();
  int EnumCollectMikakuteiInfoSub(short pos, short* count);
  int EnumChkApplicable();
  // The neighbour condition of an id's range (prev and next may be null).
  static int EnumMatchBunnoKobetu(WORD id, const HTBL2* prev, const HTBL2* cur, const HTBL2* next,
                                  BYTE flags);
  // Whether the word's entries hold the id; with check 1 only through an
  // entry whose neighbour condition holds for the current clause
  // (m_nEnumId set).
  int EnumMatchBunnoCore(const BUN_DATA& data, WORD id, int check);
  int EnumMatchBunnoMikakutei(const BUN_DATA& data, short k);
  int EnumMatchBunnoDef();
  int EnumMatchBunnoDef2();
  int EnumRirAruziv(BUN_PAR_INFO* cur);
  void EnumNeighbours(short p, short bound, const HTBL2** prev, const HTBL2** next) const;

  // ---- Division and joining of clauses (bunmyaku_divide.cpp) ----------------
  // Divides every clause under conversion whose ancillary reading hides an
  // auxiliary verb or a formal noun of a division type the user's learning
  // allows. Returns 1.
  int RepDivideMain();
  // Whether the user's learning allows any division type at all.
  bool AnyDivisionLearned() const;
  // Tries to divide the current clause: 1 with the division type in `type`
  // when a division was made (checkOnly 0) or would be possible (checkOnly
  // 1, undone). learnedOnly 1 tries only the types the learning allows; a
  // check-only trial over all types records the split in the boundary
  // record. m_pBunsetuBack must exist.
  int RepDivCheckMain(WORD* type, int checkOnly, int learnedOnly);
  // The context check of the row m_pCurRepPack on the `len` bytes of the
  // ancillary reading before the hidden word.
  int RepDivCheckGokanBunsetu(const unsigned char* part, short len);
  // Splits the last `tail` reading bytes off the current clause and keeps
  // the split when both halves parse; 1 or 0 (the tables as they were).
  int RepDivCheckRensetu(short tail);
  // Opens a slot after the current clause in every clause table; 0 (and
  // nothing moved) when the tables hold no room.
  int RepDivShiftRestBunsetuBackward();
  int RepDivSetNewInfo(short tail);
  // direction 1 saves the engine's clause tables into the snapshot, any
  // other value puts them back.
  void RepDivPushPopWordInfo(BUNSETU_INFO_BACK* back, int direction);
  // 1 when the clause at `pos` and the next one could be one clause whose
  // ancillary words parse; the tables are always put back.
  int RepConnectChechkMain(short pos);
  int RepCnnShiftRestBunsetuForward(short pos);
  int RepCnnSetNewInfo(short pos);

  // ---- Part-of-speech replacement (bunmyaku_hinsi.cpp) -----------------------
  // 0x200 replaced, 0x10 the clause already has the part of speech, 2 not
  // applicable, 0 nothing found.
  short RepHinsiMain();
  // 1 apply, 16 already right, 2 skip.
  int RepHinChkApplicable();
  // The user part-of-speech number of the first check that answers, 0 none.
  int RepHinChkTypeMain();
  static int RepHinChkIsHinsiSame(BYTE number, const BYTE* pos);
  // 1 when the target's stem reading is on the reading list of speed
  // index `list` (3 to 11).
  int RepHinIsYomiInclConstYomi(int list);
  // The checks: a part-of-speech number or 0.
  int RepHinChkToSyujosi();
  int RepHinChkNounToMeisa();
  int RepHinChkMeisiSetubi();
  int RepHinChkNounToVerb();
  int RepHinChkAdvToMeisa();
  int RepHinChkNounToSettou();
  int RepHinChkToAdv();
  int RepHinChkToJosusi();
  int RepHinChkNounToMeisa2();
  int RepHinChkNounToMeisa3();
  int RepHinChkSyujosiToTaigen();
  int RepHinChkNounToMeisa4();
  int RepHinChkNounToItidan();
  int RepHinChkToMotionVerb();
  // Replaces the target's word by a dictionary word of its stem reading
  // and the part of speech m_byHinRepType; 1 on success.
  int RepCommonReplaceHin();

  // ---- Boundary changes and keep-stem (bunmyaku_kugiri.cpp) -------------------
  // Records the first clause before the user moves a clause boundary
  // (m_nKugiriYomiLen set by the manager); nothing with the dictionaries
  // closed.
  void RepKgrSetKugirimaeInfo();
  // 1 when the first clauses are a division's halves (recorded).
  int RepKgrSetDiv2Cnn();
  // 1 when the first clause could be divided (recorded).
  int RepKgrSetCnn2Div();
  // After the move: 1 when the halves were joined or the clause was split
  // at its division point (the clauses are marked).
  int RepKgrChkOperationMain();
  int RepKgrIsDiv2Cnn();
  int RepKgrIsCnn2Div();
  // The keep-stem step: 0x200, 0x10, 0x100 (the exchange failed) or 2.
  short RepKeepStemMain();
  // 1 the recorded word fits the first half, 16 it is there, 2 not
  // applicable.
  int RepKpsChk();
  void RepKpsMark(BUN_PAR_INFO* target);
  // The learned flags of the division's type changed for one conversion;
  // RepKpsPopAuxFmlLearn puts them back.
  int RepKpsChgAuxFmlLearn();
  void RepKpsPopAuxFmlLearn();

  // ---- The built-in tables' sorted views and speed indexes
  // (bunmyaku_rep_index.cpp) ----------------------------------------------------
  // Sorts the two views on their first use and builds the twelve indexes
  // once per object.
  void RepCommonInitSpdData();
  // Positions 0 to count-1 of the view take the table's rows; positions 1
  // to count-2 are then sorted by reading, rows of one reading keeping
  // their table order.
  static void RepCommonSortConstTbl(const REP_PACK* table, const REP_PACK** view, int count);
  // Entry b - 0xB1 of the zero-filled 44-entry index takes the 1-based
  // position of the first row (view, table) or entry (reading list) whose
  // reading begins with b.
  static void RepCommonMakeIndex(const REP_PACK* const* view, short* index);
  static void RepCommonMakeIndex(const REP_PACK* table, short* index);
  static void RepCommonMakeIndex(const unsigned char* const* list, short* index);
  // Where a scan for a reading beginning with `b` starts: 0 (no row) for a
  // byte outside ｱ to ﾜ.
  static short RepCommonGetIndex(const short* index, BYTE b);

  // ---- The per-clause replacement step and its shared checks
  // (bunmyaku_replace.cpp) --------------------------------------------------------
  // Checks answer 1 or 0. Steps answer 0x200 replaced, 0x10 the clause
  // already shows the wanted notation, 2 not applicable, 0 nothing.
  // 2 when the clause may not be replaced, 1 when the keep-stem step, the
  // rules or the auxiliary-verb or formal-noun step handled it, else the
  // adjuster's result when that handled it (the clause is then no target),
  // else 0. Every step runs, even after an earlier one replaced the clause.
  short ReplaceMain();
  // 1 when the target may be replaced; m_wzStemHyoki then holds its stem
  // notation.
  int RepCommonChk();
  // The row m_pCurRepPack's condition reading against the target's; `stop`
  // takes the comparison (1: the row's reading is greater).
  int RepCommonChkYomi(short* stop);
  // Lengths in bytes.
  static int RepCommonChkHyokiSame(const WCHAR* a, short aLen, const WCHAR* b, short bLen);
  // 1 when the two part-of-speech records are compatible.
  static int RepCommonChkHinsi(const BYTE* a, const BYTE* b);
  // The same against a user part-of-speech number (a noun also as a sahen
  // noun and the reverse).
  static int RepCommonChkHinsi(BYTE number, const BYTE* pos);
  int RepCommonChkNextValid();
  int RepCommonChkPreKakuteiNaka();
  int RepCommonChkPreValid();
  int RepCommonChkPreRentai();
  int RepCommonChkPreYogenRentai();
  int RepCommonChkPreDosiRentai();
  int RepCommonChkPreMeisiJosiNasi();
  int RepCommonChkPreShoKakkoO();
  int RepCommonChkPreRenyokei();
  // 0 when the two clauses form one compound word.
  int RepCommonChkConnectionWithPre();
  int RepCommonChkConnectionWithNext();
  int RepCommonChkWosuru();
  int RepCommonChkHasuru();
  int RepNmlChkTypeKinou();
  int RepNmlChkTuseday();
  // Replaces clause `par` at `pos` (the target when null) by the
  // substitute of m_pCurRepPack.
  int RepCommonReplace(BUN_PAR_INFO* par, short pos);
  // Exchanges the clause's word for the analyser's hit.
  int RepCommonChg(BUN_PAR_INFO* par, short pos);
  // 1 and the hit's word id (with its flag bits) in `out` when the reading
  // and notation are a word of the user part of speech `number`; else 0
  // with `out` untouched. The proof-reading's clause builder calls it.
  int RepCommonDicGet(const unsigned char* reading, const WCHAR* notation, BYTE number,
                      DWORD* out);
  // The first place of `pattern` in `text`, or null.
  static const WCHAR* RepCommonStrStr_w(const WCHAR* text, const WCHAR* pattern);

  // ---- Auxiliary verbs and formal nouns (bunmyaku_aux_fml.cpp) --------------------
  // 0x200 replaced, 0x10 already right, 0.
  short RepAuxVerbMain();
  short RepFormalNounMain();
  // For m_pCurRepPack: 1 apply, 16 the clause already shows it, 2 skip.
  int RepAuxChk();
  int RepFmlChk();
  int RepAuxChkTypeMain();
  int RepFmlChkTypeMain();
  // 1 when the target may carry a formal noun: it was split off the clause
  // before it.
  int RepFmlPreChk();
  void RepAuxSetFunc();
  void RepFmlSetFunc();
  int RepAuxChkTypeAge();
  int RepAuxChkTypeKudasa();
  int RepAuxChkTypeYu();
  int RepAuxChkTypeItada();
  int RepAuxChkTypeItas();
  int RepAuxChkTypeDeki();
  int RepFmlChkTypeToki();
  int RepFmlChkTypeKoto();
  int RepFmlChkTypeTame();
  int RepFmlChkTypeWake();
  int RepFmlChkTypeMono();
  int RepFmlChkTypeHoka();
  int RepFmlChkTypeHodo();
  int RepFmlChkTypeYou();
  int RepFmlChkTypeKurai();
  int RepFmlChkTypeTokoro();
  int RepFmlChkTypeToori();
  // The context of the clause before: its ancillary reading (len bytes)
  // and its part-of-speech record.
  static int RepAuxChkPreElse(short len, const unsigned char* fuzo, const BYTE* pos);
  static int RepAuxChkPreItada(short len, const unsigned char* fuzo, const BYTE* pos);
  static int RepAuxChkPreItas(short len, const BYTE* pos);
  static int RepAuxChkPreDeki(short len, const BYTE* pos);
  static int RepFmlChkPreMono(short len, const unsigned char* fuzo, const BYTE* pos);
  static int RepFmlChkPreYou(short len, const unsigned char* fuzo, const BYTE* pos);

  // ---- The field memory of committed text (bunmyaku_bunya.cpp) --------------
  // The commit of the first m_nParNumConfirming clauses: their fields,
  // the current field and the id histories. 0 when the memory cannot be
  // made.
  int SetBunyaDataMain();
  void BunSetStockBunyaData();
  void BunSetSumTotalBunyaData();
  void BunSetSetNmlBunyaNo();
  void BunSetInitWideScope();
  void BunSetStockRireki();
  // Move-to-front insertion into a history of at most max entries; cs and
  // ds are the optional byte arrays beside it.
  static void BunSetStockRirekiData(short max, short* count, WORD value, WORD* values, BYTE c,
                                    BYTE* cs, BYTE d, BYTE* ds);
  // Marks the clauses among the first n whose candidate a learned
  // replacement chose (learning flags 0x1100).
  void BunSetGakuNarabi(short n);
  // The host's 64-byte score block of the field totals: written out, or
  // taken (1) or refused (0; the field part of the memory is cleared
  // either way).
  void BunGetScore(void* block);
  int BunSetScore(const void* block);
  // Clears the field part of the memory; the histories stay.
  void BunSetClearBunScore();
  // The memory, made zero-filled when missing; null when it cannot be.
  BUN_BUNYA_DATA* BunGetBunyaData();

  // ---- The predicate history (bunmyaku_yogen.cpp) ---------------------------
  // Stocks the ids of committed clause `clause` into group 0.
  void YogenSetRireki(short clause);
  void YogenSetRirekiSub(WORD id);
  void YogenSetRirekiShift();
  // ---- The enumeration history (bunmyaku_enum.cpp) --------------------------
  // Hands `take` each stockable enumeration id of clause `pos` whose
  // neighbours match it, in the dictionary's order.
  void EnumEachMatched(short pos, void (CBunmyaku::*take)(WORD));
  // Stocks the ids of committed clause `pos` into group 0.
  void EnumSetRireki2(short pos);
  void EnumSetRirekiSub(WORD id);
  void EnumSetRirekiShift();
  // The confirmed-enumeration list: the ids of confirmed clauses, newest
  // first, each with the stamp (m_nEnumStamp) of the clause that stocked
  // it. Stocks the ids of clause `pos` and moves the stamp on.
  void EnumSetRireki(short pos);
  // Puts (id, m_nEnumStamp) in front; a full list drops its oldest
  // clause's ids whole.
  void EnumStockRirekiDataBnst(WORD id);
  // Drops the entries more than 32 stamps old and renumbers the stamps
  // from the oldest left, so that they cannot run over.
  void EnumChkConfirmedNum();
  void EnumClearHistry();
  // Whether the word matches an id of the clause that stocked confirmed
  // entry k (check 1), when that clause is recent enough.
  int EnumMatchBunnoKakutei(const BUN_DATA& data, short k);

  // ---- Learning of divisions, auxiliary verbs and formal nouns
  // (bunmyaku_div_learn.cpp) -----------------------------------------------------
  // The three ways the kind of a type is told: the learning functions'
  // kinds, the kinds RepLrnAuxFmlType2DivType takes, and the marks
  // RepLrnDivType2AuxFmlType adds to the type it answers.
  static constexpr int kLrnAuxKind = 4096;
  static constexpr int kLrnFmlKind = 8192;
  static constexpr int kDivAuxKind = 2048;
  static constexpr int kDivFmlKind = 4096;
  static constexpr WORD kDivAuxMark = 0x1000;
  static constexpr WORD kDivFmlMark = 0x2000;
  // The auxiliary-verb or formal-noun type of a division type (with its
  // mark), 0 none; and back, 0 none.
  static WORD RepLrnDivType2AuxFmlType(WORD divType);
  static WORD RepLrnAuxFmlType2DivType(WORD type, int kind);
  // Replacement learning of a committed clause boundary: its learning
  // type, word information, notation and clause position.
  void RepLrnWithoutGakuType(WORD type, HTBL2* word, const WCHAR* notation, short clause);
  // The 66 bytes of the divide section: written out, taken back, compared
  // (0 equal).
  void BunLrnGetDataToUserDic(BYTE* out);
  void RepLrnSetDataFromUserDic(const BYTE* in);
  int BunLrnCmpDataToUserDic(const BYTE* in);
  // 1 when the boundary before the clause must not be learned: a
  // division's or a kept split's second half.
  int RepLrnCanGakuKugiOff(short clause, WORD learningType);
  // Makes the first row of the division type's auxiliary-verb or
  // formal-noun type the only one allowed; 1 on success.
  int RepLrnAuxFmlByDivType(WORD divType);
  // Sets a flag and its coupled partner.
  void RepLrnSetAuxFmlCancel(BYTE* flags, short pos, BYTE value);
  void RepLrnSetDivCancel(WORD divType, BYTE value);
  // The first and last sorted positions of the type's rows in the view,
  // and the division type that belongs to it; 0 when the type has none.
  int RepLrnGetSameTypeMinMax(WORD type, const REP_PACK* const* view, short* min, short* max,
                              WORD* divType) const;
  int RepLrnIsDivisibleHyoki(const HTBL2* word, const WCHAR* notation, int kind) const;
  int RepLrnIsConnectableHyoki(short clause);
  // Context learning of the word the user chose for a clause: its
  // reading's first `len` bytes (at most the clause's `readingLen`) go on
  // the cancel lists of the passes that chose the clause's word against
  // the user.
  void BunLearn(HTBL2* word, BYTE len, const unsigned char* reading, short readingLen,
                const WCHAR* notation);
  // Adds a 0-terminated reading to a cancel list; a reading already there,
  // a full list or a reading that can never fit changes nothing.
  static void BunLrnBunya(const unsigned char* reading, BUN_CANCEL_PACK& pack);
  // Replacement learning of one committed clause.
  void RepLearn(HTBL2* word, BYTE clauseByte, const unsigned char* reading, const WCHAR* notation);
  // The auxiliary-verb or formal-noun flags (kind 4096 or 8192) learned
  // from a committed notation; 1 when the word carried such an id.
  int RepLrnAuxFml(HTBL2* word, const WCHAR* notation, int kind);
  // The replacement learner: all its entries as bytes (the length, written
  // only when below 511), rebuilt from bytes, or forgotten.
  int RepLrnAllObject2ByteArray(BYTE* out);
  void RepLrnByteArray2Object(const BYTE* in, int length);
  void RepLrnClear();

 private:
  // The rule's substitute looks itself up through the analyser's lookup.
  friend class CRepSubstitute;
  // Records the numeral group's decision on its members (nParKind 2).
  void BunNumDecide();
  // Records the parallel field on a clause of the phrase (nParKind 2).
  void BunPrlDecide(BUN_PAR_INFO* par);
  // The normal pass's exchange: 512 with its id recorded, or 256.
  short BunNmlExchange(BUN_PAR_INFO* par);
  // Runs a pass unless its kind is switched off (then 2).
  short BunRunPass(WORD kind, short (CBunmyaku::*pass)());
  // The reading and range of the analyser's lookup: n bytes at y, starting
  // at clause-area position first; 0 when the range is refused.
  int BunDicSetLook(const unsigned char* y, short n, short first);
  // Byte k of a record's ancillary reading, read on into the clauses after
  // it up to the end of the conversion's reading (0 past it).
  BYTE BunFuzoAt(const BUN_PAR_INFO* rec, short k) const;
};

#endif  // QUIB_CE_NAKA_BUNMYAKU_H
