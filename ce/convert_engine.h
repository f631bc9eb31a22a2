// CConvertEngine: the conversion engine state of one session.
//
// A passive data object: the session manager creates it when the session
// opens and owns it; the analyser and every context, proof-reading,
// prediction and history class get a pointer to it and read and write its
// members directly. It holds the composition's working buffers (in one work
// buffer, ConvertEngineBigBuf, allocated when kanji input is first switched
// on), the candidate table and text buffer, the session's conversion
// settings, a copy of the desktop's common settings block and the
// date-format list.
//
// Member functions live in files by family: convert_engine.cpp (state,
// memory, candidate table, common settings, proof-reading getters),
// convert_engine_char.cpp (character classes and codes, launchable strings,
// links to the session's romaji-kana procedures), convert_engine_width.cpp
// (display text, width unification, kana filter, character checks) and
// convert_engine_katu.cpp (ancillary-word conjugation).
//
// Other parts of the system name some members differently; the names here
// stand, and a comment gives the other name where it helps a reader.
#ifndef QUIB_CE_CONVERT_ENGINE_H
#define QUIB_CE_CONVERT_ENGINE_H

#include "ce/convert_engine_big_buf.h"
#include "ce/convert_katu_fuzo_data.h"
#include "ce/header/kakko_cnv.h"
#include "ce/header/kigou_cnv.h"
#include "ce/header/pre_kaku.h"
#include "ce/kousei_mode.h"
#include "common/htbl.h"
#include "common/varaz_commondata.h"
#include "common/win_type.h"

// A clause's co-occurrence state (OutCatKind, CatStatetbl) with this bit
// names a word that was only the evidence of its partner's class list: the
// pair decided the partner's notation, not this clause's.
constexpr unsigned char kCatStateClassEvidence = 0x40;

class BunsetuMng;
class CAbbrevDeleteWord;
class CManager;

// The buffers that the context re-selection works on, filled by the
// editing code before it runs (CManager::SepAgainCall).
struct SepAgainInfo {
  short* pHyokiLen;
  unsigned char* MentionString;
  short* MentionStopTbl;
  HTBL2* WordInfo;
  unsigned char* CatStatetbl;
  unsigned char* CatPostbl;
  unsigned char* CatOwnptbl;
  unsigned char* CatOthptbl;
  unsigned char* CatOwnLentbl;
  unsigned char* CatOthLentbl;
  unsigned char* CatValbuf;
  short BunsetuNo;
};

// One row of the conjugation table: the part-of-speech number and the
// ending of each of its nine forms (see convert_engine_katu.cpp).
struct KatuTableRow;

class CConvertEngine {
 public:
  // Candidate table and text buffer: initial size and growth limits.
  static constexpr int kKohoTableInit = 32;
  static constexpr int kKohoTableMaxRows = 400;
  static constexpr int kKohoBufInit = 1024;
  static constexpr int kKohoBufMaxBytes = 30720;
  static constexpr int kKohoBufSlack = 64;  // allocated behind the nominal size
  // Symbol lists: at most 40 symbols and a NUL.
  static constexpr int kKigoMax = 40;
  static constexpr int kKigoSize = 42;

  // ---- Header and counters ------------------------------------------------
  int KohoTableMax{};                // rows of the candidate table (0 until it exists)
  int KohoBufMax{};                  // bytes of the candidate text buffer
  int KohoExtendMode{};              // candidate-extension mode
  S_VARAZ_COMMONDATA* CommonData{};  // the engine's common settings block (owned)
  int CommonDataUpdated{};           // learned data was copied out to the session's block
  short CurBunsetuNum{};             // clauses from the current clause to the end
  short CurKanaLen{};                // reading bytes from the current clause to the end
  short CurRomaLen{};                // typed-key bytes from the current clause to the end
  short CurMentionLen{};             // notation bytes from the current clause to the end
  short PreBunsetuNum{};             // clauses before the current clause (its index)
  short PreKanaLen{};
  short PreRomaLen{};
  short PreMentionLen{};

  // ---- Composition buffers (into the work buffer) -------------------------
  unsigned char* PreKanaString{};  // start of the reading area
  unsigned char* KanaString{};     // the reading (PreKanaString + 60)
  unsigned char* PreKanaAttribute{};
  unsigned char* KanaAttribute{};  // one attribute byte per reading byte (+ 60)
  unsigned char* RomaString{};     // the typed keys
  short* PreRomaAdjust{};
  short* RomaAdjust{};             // per reading position the typed-key position (+ 60)
  unsigned char* MentionString{};  // the notation, UTF-16 addressed in bytes
  short* KanaStopTbl{};            // clause starts in the reading, one entry more
  short* MentionStopTbl{};         // clause starts in the notation (bytes)
  HTBL2* WordInfo{};               // one entry per clause
  HTBL2* WideTbl{};                // a second entry per clause, kept by the analyser
  short WideTblTopNo{};            // the clause for which WideTblTop holds entries
  short WideTblLastCnt{};          // the analyser's value saved with WideTblLast
  HTBL2* WideTblTop{};             // six entries for the first clauses
  HTBL2* WideTblLast{};            // six entries for the last clauses
  unsigned char* CatStatetbl{};    // co-occurrence selection per clause
  unsigned char* CatPostbl{};
  unsigned char* CatOwnptbl{};
  unsigned char* CatOthptbl{};
  unsigned char* CatOwnLentbl{};
  unsigned char* CatOthLentbl{};
  unsigned char* CatValbuf{};  // 200 bytes

  // ---- The part just committed (CManager::Set_DecisionBuf) ----------------
  short DecYomiLen{};
  short DecRomaLen{};
  unsigned char DEC_KanaString[204]{};
  unsigned char* DEC_KanaAttribute{};
  unsigned char* DEC_RomaString{};
  short* DEC_RomaAdjust{};  // relative to its first entry
  short DecBunsetuCnt{};
  short DecHyokiLen{};
  alignas(WCHAR) unsigned char DEC_MentionString[204]{};  // UTF-16; the packet points here
  short* DEC_KanaStopTbl{};
  short* DEC_MentionStopTbl{};
  HTBL2* DEC_WordInfo{};
  unsigned char* DEC_CatStatetbl{};
  unsigned char* DEC_CatPostbl{};
  unsigned char* DEC_CatOwnptbl{};
  unsigned char* DEC_CatOthptbl{};
  unsigned char* DEC_CatOwnLentbl{};
  unsigned char* DEC_CatOthLentbl{};
  unsigned char* DEC_CatValbuf{};
  short DecWideCnt{};
  HTBL2* DEC_WideTblLast{};

  // ---- Committed clauses of the current sentence --------------------------
  // (CManager::Set_KAIDecisionBuf, CManager::Set_KAI_LastSave)
  short KaiYomiLen{};
  unsigned char* KAI_KanaString{};
  unsigned char* KAI_KanaAttribute{};
  short KaiBunsetuCnt{};
  short KaiHyokiLen{};
  unsigned char* KAI_MentionString{};
  short* KAI_KanaStopTbl{};
  short* KAI_MentionStopTbl{};
  HTBL2* KAI_WordInfo{};
  unsigned char* KAI_CatStatetbl{};
  unsigned char* KAI_CatPostbl{};
  unsigned char* KAI_CatOwnptbl{};
  unsigned char* KAI_CatOthptbl{};
  unsigned char* KAI_CatOwnLentbl{};
  unsigned char* KAI_CatOthLentbl{};
  unsigned char* KAI_CatValbuf{};
  short KaiWideCnt{};
  HTBL2* KAI_WideTblLast{};
  // The last clause as saved before it is merged.
  short LastSaveYomiLen{};
  short LastSaveHyokiLen{};
  unsigned char LastSaveYomi[93]{};
  unsigned char LastSaveAttr[93]{};
  unsigned char LastSaveHyoki[203]{};
  HTBL2 LastSaveWordInfo;
  short LastSaveWideCnt{};
  HTBL2 LastSaveWide[CE_WIDE_ENTRIES];

  // ---- Tables, candidate table and work buffer ----------------------------
  short* bunGakuTbl{};             // per-clause learning table
  unsigned char* bunGakuTblDic{};  // per clause the dictionary file of the candidate
  unsigned char* Yl1stKohoTbl{};   // candidate-order learning per clause
  unsigned char* PastYlmaxDicKohoTbl{};
  unsigned char* PastYlmaxAllKohoTbl{};
  short KohoCount{};         // rows in use
  HTBL* KohoTable{};         // KohoTableMax + 1 rows (owned)
  short KohoBufUsed{};       // bytes in use
  unsigned char* KohoBuf{};  // KohoBufMax + 64 bytes (owned)
  // The segmentation exchange of the editing code and the analyser (the
  // analyser's m_nSepPos, m_nSepNext and m_nSepEnd; the call kind is
  // m_nSepKind below): the reading position where segmentation goes on, the
  // end of the last clause written out, which the kernel writes back; a
  // position carried from run to run; the end of the reading to segment (0
  // nothing).
  short Knblst{};
  short Knyest{};
  short SepaYomiEnd{};
  HTBL2 OutWordInfo;  // entries that CManager::SetHentbl2 copies into a clause
  // Where the current candidate (OutWordInfo, OutHyoki) came from:
  // kKohoSrcAbbrev for a completion.
  static constexpr BYTE kKohoSrcAbbrev = 255;
  BYTE OutKohoSrc{};
  HTBL2 OutAgnWordInfo;
  HTBL2* wwht_WideLast{};         // six entries in the work buffer
  int BigBufAllocated{};          // 1 after AllocateMemory succeeded
  ConvertEngineBigBuf* BigBuf{};  // the work buffer (owned)

  // ---- Settings and state -------------------------------------------------
  BYTE InputSupportMode{};  // CManager::setAutoRecMode
  BYTE UseCorrectHistory{};
  BYTE AutoRecTypeRoma{};   // bits 0x1, 0x2, 0x4
  BYTE AutoRecTypeKana{};   // bits 0x1, 0x2, 0x4, 0x8
  SepAgainInfo SepAgain{};  // re-segmentation state
  DWORD RomaRecoverAuto{};
  BYTE WideScopeTransMode{};  // [1]
  short BunmyakuTransMode{};  // context analysis [1]
  short SijiSyououMode{};     // demonstrative reference [1]
  short AutoAbbrevMode{};
  short AutoAbbrevFrequency{};  // 0-2
  short DicAbbrevMode{};        // bits 0x1, 0x2, 0x4
  DWORD AbbrevZnhnAddConv{};
  DWORD AbbrevZnhnAaConvUser{};
  DWORD AbbrevAddRireki{};
  BYTE KanaInputMode{};  // kana-input flag: 1 kana keys, 0 romaji
  BYTE InputAttr{};      // displayed input mode bits (1, 2, 10, 4, 12; 0x20 alphabet)
  BYTE EditByte{};       // working byte of the editing code
  int ZnhnLrnAnkType{};  // alphanumeric input types 0-7, bit 0 half width
  int ZnhnLrnAnkType2{};
  short EditWord{};      // working word of the editing code
  short ActDicFileNo{};  // active dictionary file
  short SysDicFileNo{};  // system dictionary file; fills bunGakuTblDic
  // The clause that segmentation writes out, which the conversion loop takes
  // over (CManager::Xxstc): its notation (bytes in OutHyokiLen, 0 none), the
  // co-occurrence pair with its kind and flags, and two reading lengths.
  short OutHyokiLen{};
  WCHAR OutHyoki[101]{};
  BYTE OutCatKind{};  // 0 analysis, 1 to 4 co-occurrence kinds, bits 0x10, 0x20, 0x40 flags
  BYTE OutKyokiFlag{};
  BYTE OutKyokiLen1{};  // bytes
  BYTE OutKyokiLen2{};
  WCHAR OutKyokiHyoki1[101]{};
  WCHAR OutKyokiHyoki2[101]{};
  short OutMaxJiritsuLen{};
  short OutJiritsuLen{};
  short RecMode{};     // what the input-error recovery is asked to do (1 recover)
  short RecJumpPos{};  // where it found the next reading error (RecMode 3)
  short PreKariFlg{};  // provisional pre-commit: 1 by recovery, 2 after a learning flash
  // Positions of the current clause (CManager::BufPtrReset).
  unsigned char* pMentionString{};
  HTBL2* pWordInfo{};
  short* pKanaStopTbl{};
  short* pMentionStopTbl{};
  unsigned char* pKanaString{};
  unsigned char* pKanaAttribute{};
  unsigned char* pRomaString{};
  short* pRomaAdjust{};
  unsigned char KanaReadSource[203]{};  // reading flag buffer: one flag byte per reading byte
  unsigned char* pKanaReadSource{};
  short HenMode{};  // 0 consecutive clauses, 1 compound word, 2 automatic
  short SepaType{};  // 1 while a corrected reading is re-segmented for recovery
  // Compound-word preference: 0 proper nouns, 1 personal names, 2 place
  // names (the second analysis-mode word, HenModeSub, of the analyser).
  // HenMode and this word are two 16-bit values, never one 32-bit one.
  short FukugougoTransKind{};
  short KougotaiTransMode{};
  short ExpressionStyle{};        // grammar set: 0, 4096 colloquial, 41xx regional, 8192 literary
  short ExpressionMode{};         // as set: 0, 1 colloquial, 3-8 regional, 256 literary
  short ExpressionDisabled[9]{};  // modes that may not be chosen, ended by -1
  short AddrOutputMode{};         // 0 long units, 1 short units, 2 all [2]
  BYTE AddrOutputLearned{};       // [0]; in the common block while AddrOutputMode is 2
  DWORD KomagireTransMode{};      // [0]
  DWORD KakkoTransMode{};         // [1]
  DWORD WordCommentMode{};        // [1]
  DWORD CmntKugiriLearn{};        // [1]
  DWORD CmntFukugoLearn{};        // [0]
  DWORD CmntEijiFukugoLearn{};    // [0]
  CKouseiMode* KouseiMode{};      // proof-reading modes (owned)
  short EijiMitorokuConv{};
  short EijiCaseExpand{};
  short ExtHistorySave{};
  WORD ZenkakuCodeRule{};  // full-width code rule bits 0x1, 0x2, 0x4
  DWORD ZnhnHykMode{};     // width unification on (1)
  // Unification per group in its first three bytes (katakana, alphabet,
  // digits): 0 none, 1 half width, 2 full width, 4 learn.
  DWORD ZnhnHykType{};
  static constexpr DWORD kHykLearn = 4;
  unsigned char ZnhnHanKigo[kKigoSize]{};  // symbols unified to half width
  unsigned char ZnhnZenKigo[kKigoSize]{};  // symbols unified to full width
  short ZnhnHykExtraflg[3]{};              // the first also unifies the reading's display
  short KohoAbbrevAddMode{};
  DWORD KohoZnhnAddMode{};
  DWORD KohoZnhnAddUser{};
  DWORD KohoZnhnAddAutoMode{};
  short KohoAthenAddMode{};   // bits 0x1-0x10
  short KohoKeyrvsAddMode{};  // bits 0x1, 0x2
  DWORD ZnhnUnityType{};      // derived: bits 0-1 katakana, 8-9 alphabet, 16-17 digits
  DWORD ZnhnLrnData{};        // learned choices: bits 0-3, 8-11, 16-19; 1 half, 2 full
  unsigned char ZnhnOtherKigo[kKigoSize]{};       // symbols in none of the lists
  unsigned char ZnhnLrnKigo[kKigoSize]{};         // symbols that take part in learning
  unsigned char ZnhnLrnKigoLearned[kKigoSize]{};  // learned (half-width) symbols, sorted
  unsigned char ZnhnLrnKigoOther[kKigoSize]{};    // learning symbols not learned
  short SpellCheckMode{};
  WORD SpellCheckKind{};  // 0 or 1
  short FormerKanaMode{};
  unsigned char FormerKanaKeys[5]{};  // reading bytes of the old-kana feature
  short AssociateConvMode{};
  short AssociateConvCheckMode{};
  WORD WrittenKanaFilterMode{};  // kana restriction in literary mode, 0-7
  DWORD ExtensionState{};        // the kana filter is off while non-zero
  WORD CorrectTipMode{};  // postal-code presentation (option request 157); gates correction tips
  WORD HomonymSubstituteMode{};
  CManager* Manager{};                       // the owning session manager (not owned)
  short DateKeywordConv{};                   // [1]
  short DateFormatConv{};                    // [1]
  short NowDateGuess{};                      // [1]
  short ZenDateKoho{};                       // [0]
  S_VARAZ_DATEFORMATLIST* DateFormatList{};  // owned
  short RetypeLearn{};                       // [1]
  WORD DateKanjiNumeral{};                   // [0]
  // Kept by the session layer and the editing code.
  short PreKakuFlg{};                  // the previous composition was committed by the
                                       // input that started the current one (pre-commit)
  int bDocFeedAddMode{};               // conversion uses the following context
  unsigned char HankakuKakuteiCode{};  // the key that commits and is itself input in
                                       // half width (read by context analysis)
  short VerticalMode{};                // vertical writing (option request 305)
  short AtHenListKind{};               // the after-conversion list shown (0 none)
  // The learning bits (bunGakuTbl) of the last committed clause while it
  // is the pre-commit clause (0 none).
  short PreKakuGaku{};
  // The co-occurrence learning record of a clause (CManager::SetCatLearnK):
  // its state (0 nothing to learn), position, and its own and its
  // partner's co-occurrence texts with their byte lengths.
  BYTE CatLearnKState{};
  BYTE CatLearnKPos{};
  BYTE CatLearnKLen1{};
  BYTE CatLearnKLen2{};
  BYTE CatLearnKText1[202]{};
  BYTE CatLearnKText2[202]{};
  // The pending category cancellation of the learning: kind (0 none),
  // sub-kind, the byte lengths of the two notations and the notations.
  BYTE CatCancelKind{};
  BYTE CatCancelSub{};
  short CatCancelLen1{};
  short CatCancelLen2{};
  WCHAR CatCancelHyoki1[101]{};
  WCHAR CatCancelHyoki2[101]{};
  // The notation kinds of numerals learned from commits: digits typed,
  // numerals read in kana (numeral conversion offers them first).
  DWORD SusiHyokiType{};
  DWORD KanSusiHyokiType{3};
  // Cleared by the learning when a commit ends on an after-conversion, a
  // segmentation or another dictionary's word; nothing reads it yet.
  short m_nContinuation{};
  // Conversion asks the host for decision-history data first; a committed
  // postal-code notation gives decision data (no request sets these two);
  // co-occurrence and replacement learning (they follow the default set).
  short DecHisCnvSw{};
  short ZipAutoDecSw{};
  BYTE CatGakuSw{};
  short RepGakuMode{};
  // The clause views the analyser makes for the composition, the commit
  // and the sentence (kinds 0, 1, 2); the analyser owns them.
  static constexpr int kClauseMngCount = 3;
  BunsetuMng* ClauseMng[kClauseMngCount]{};

  // ---- Read and written by the analyser -----------------------------------
  // Segmentation exchange: the length of a committed clause prepended to
  // the reading (0 none), which ancillary words never cross and before
  // which numerals are not read; that length less the clause's ancillary
  // part; the reading position of the analyser's A answers.
  short m_nFuzoPreLen{};
  short m_nFuzoPreLen2{};
  short m_nSepAPos{};
  // The dependency code of that committed clause (the restart rules of the
  // selection read 2, a continuative form).
  BYTE PreKakuKakari{};
  // The numeral formatter's output (CAnalysis::SuusiHyokiMake), 100 units.
  WCHAR SusiHyoki[101]{};
  // The call kind of the segmentation run: 0 while the reading may still
  // grow, 1 the whole reading, 2 the next candidate of the current clause,
  // 3 a clause of fixed length.
  short m_nSepKind{};
  // Fine segmentation: 2 while a cut-off ancillary fragment is converted.
  LONG m_nKomagireKind{};
  // The saved pre-confirmed clause: its kind (0 none) and its first
  // dependency byte.
  short m_nPreKakuSaveKind{};
  BYTE m_byPreKakuSaveDep{};
  // Reading codes removed from the front since the last run in conversion
  // mode 2 (the editing code's HenYomiOfs); cleared at the end of each run.
  short m_nSepShift{};
  // The composition as segmentation sees it is the editing code's: the
  // reading, attribute bytes and marks are pKanaString, pKanaAttribute and
  // pRomaAdjust (a position whose mark is -1 lies inside a typed unit and
  // ends no clause), each with 60 free positions in front, into which
  // segmentation copies a committed clause; its reading length CurKanaLen,
  // typed length CurRomaLen (at most 299 with a committed clause put in
  // front), the clauses kept ahead of the conversion PreBunsetuNum and the
  // converted clauses CurBunsetuNum. The committed text of the sentence is
  // the KAI_ set, whose last clause may have been joined to what followed;
  // the DEC_ set's clause offsets are compared with it.
  // The pre-confirmed clause records: [0] the clause committed last (its
  // kind, PreKakuFlg above, 1 or 2), [1] the provisional one that the
  // recovery pass sets (its kind PreKariFlg); the dependency code and word
  // class of record 0's clause; and the copy of record 0 that segmentation
  // keeps while a committed clause is put in front of the reading (its
  // kind and first dependency byte are m_nPreKakuSaveKind and
  // m_byPreKakuSaveDep above).
  PRE_KAKU m_PreKaku[2]{};
  BYTE m_byPreKakuDep[2]{};
  PRE_KAKU m_PreKakuSave{};
  BYTE m_byPreKakuSaveDep2{};
  short& PreKakuKind(int i) { return i == 0 ? PreKakuFlg : PreKariFlg; }
  // Fine segmentation: the last committed character (an ASCII digit makes
  // the next clause's context a numeral), the flag that the last output
  // joined the start of the reading to the committed clause, the flag that
  // the join was cancelled, and whether fine segmentation is allowed.
  BYTE m_chLastKaku{};
  LONG m_bFuzoFirstOut{};
  LONG m_bFuzoCancel{};
  LONG m_nKomagireStat{};
  // What a finished run asks of the conversion loop besides the reading
  // recovery (which InputSupportMode and RomaRecoverAuto ask for): the
  // context replacement (with co-occurrence selection on), which
  // BunmyakuTransMode's context analysis joins; and the co-occurrence
  // selection switch.
  BYTE m_byRepAgain{};
  BYTE m_byCatMode{};
  // Context pass kinds switched off (bits of CBunmyaku's pass kinds, each
  // such pass does not apply): a measuring switch that only the
  // development host sets; no setting, request or file writes it.
  WORD m_wBunPassOff{};
  // The join of a new reading to the committed clause before it, as the
  // last output made it and the learner reads it. Besides these, the join
  // record is the LastSave set: the whole joined clause's length
  // (LastSaveYomiLen), its notation's byte length (LastSaveHyokiLen), the
  // reading and attributes of the clause and the word that follows
  // (LastSaveYomi, LastSaveAttr), the output notation (LastSaveHyoki), the
  // output word (LastSaveWordInfo) and the output's six candidate records
  // (LastSaveWide). Here: the clause's length beyond the committed clause,
  // the length of the independent word that follows (0 none) and the flag
  // that the output word was kept.
  short m_nFuzoNewLen{};
  short m_nFuzoNextLen{};
  short m_nFuzoBunFlag{};
  // Bracket and symbol notations keep their width (bit 0).
  BYTE m_byKeepWidth{};
  // The notation that notation-checked lookups compare with (length in
  // bytes), the switch that turns that check off, and the flag of a target
  // of one character; the switch of width unification for every word kind.
  WCHAR m_wzHyokiTarget[101]{};
  short m_nHyokiTargetLen{};
  BYTE m_bHyokiChkInhibit{};
  BYTE m_bHyokiTargetOne{};
  DWORD m_bZnhnUnityAll{};
  // Bracket and symbol conversion, in the user's learned order.
  KAKKO_CNV m_aKakkoCnv[4]{};
  KIGOU_CNV m_aKigouCnv[19]{};
  // The candidate list that the analyser builds: the stage of width work
  // under way (3 while a list is built, 4 while a width variant of a
  // candidate is made; the unification of converted clauses uses 1 to 4 of
  // its own), the longest stem length at which a dictionary word entered
  // the list, and the covered length of the current candidate (lowered to
  // that stem length when it is smaller).
  short ZnhnUnityStage{};
  short m_nKohoLongest{};
  short m_nKohoFirstLen{};
  // Candidate-list settings beside those of the option requests: the text
  // a clause had before its reconversion (not owned; null none), the
  // key-top re-read switch, half-width bracket and symbol candidates (bit
  // 0x01), the alternative forms of the chosen date formats, and width
  // variants for every word (KohoZnhnAddUser asks for them for words with
  // a word kind while a list is extended).
  const WCHAR* m_pReconvOrg{};
  BYTE m_byKeyTopReread{};
  BYTE m_byHanKigouKoho{};
  short m_nDateFormatAlt{};
  DWORD m_bZnhnVariantAll{};

  // ---- Construction and memory --------------------------------------------
  explicit CConvertEngine(CManager* manager);
  ~CConvertEngine();
  CConvertEngine(const CConvertEngine&) = delete;
  CConvertEngine& operator=(const CConvertEngine&) = delete;

  // (Re)allocates the work buffer; 1, or 0 when it could not be allocated.
  int AllocateMemory();
  // Reports every guard element of the work buffer that is not clean, one
  // line each on the diagnostic output; returns how many there were.
  int CheckOverrun() const;

  // ---- Candidate table and buffer -----------------------------------------
  int InitKoho();
  int InitKohoTable();
  int InitKohoBuf();
  int ResizeKohoTable(int n);
  int ResizeKohoBuf(int n);
  int GetKohoTableMax() const { return KohoTableMax; }
  int GetKohoBufMax() const { return KohoBufMax; }
  void SetKohoExtendMode(int mode) { KohoExtendMode = mode; }
  int GetKohoExtendMode() const { return KohoExtendMode; }

  // ---- Common settings ----------------------------------------------------
  S_VARAZ_COMMONDATA* GetVarAzCommonData() const { return CommonData; }
  // Copies a whole block in; nothing for null or the pointer value -1.
  void SetVarAzCommonData(const S_VARAZ_COMMONDATA* src);
  // Stores the list's image in the block and marks the block changed.
  void SetVarAzCommonData(const CAbbrevDeleteWord* list);
  // Copy the learning part / the abbreviation delete list into dst.
  void SyncVarAzCommonGakuData(S_VARAZ_COMMONDATA* dst);
  void SyncVarAzCommonAbbrevDelData(S_VARAZ_COMMONDATA* dst);
  // Learned data from the block into the settings, and back.
  void VarAzCommonData2CeData();
  void CeData2VarAzCommonData();
  void SetZnhnLrnKigoTypeData();
  // Length of a NUL-terminated symbol list of at most `size` bytes (size
  // when there is no NUL), and whether it holds a symbol.
  static size_t SymbolListLen(const unsigned char* s, size_t size);
  static bool SymbolListHas(const unsigned char* list, size_t size, unsigned char c);
  void SetZnhnLrnUnityType();
  void clearLearnData();

  // ---- Proof-reading getters ----------------------------------------------
  int GetKouseiMode() const;
  int GetKouseiRanukiMode() const;
  int GetKouseiSaireMode() const;
  int GetKouseiKeigoMode() const;
  int GetKouseiKenjougoKondouMode() const;
  int GetKouseiGoyouMode() const;
  int GetKouseiKanaMode() const;
  int GetDecCorrectMode() const;
  int GetKouseiJosiType() const;
  int GetKouseiSyusyokuMode() const;
  int GetKouseiHiteiMode() const;
  int GetKouseiBrokenMode() const;
  int GetKouseiBuntaiMode() const;
  int GetKouseiUkemiMode() const;
  int GetKouseiYoureiMode() const;
  int GetKouseiHowToMode() const;
  int GetKouseiSyouhyouMode() const;
  int GetKouseiNameChangeMode() const;
  int GetKouseiDouongoSitekiMode() const;
  int GetKouseiEnvDepCharMode() const;
  int GetKouseiEnvDepCharKind() const;
  int GetKouseiEnvDepCharModeUser() const;
  int GetKouseiCharCodeMode() const;
  int GetKouseiCharRestrictMode() const;
  int GetKouseiPrintStandardMode() const;
  int GetKouseiPrintStandardUserMode() const;
  int GetCorrectTipMode() const { return CorrectTipMode; }
  int GetHomonymSubstituteMode() const { return HomonymSubstituteMode; }

  // ---- Other members ------------------------------------------------------
  void GetDateFormatList(S_VARAZ_DATEFORMATLIST* out) const;
  void SetDateFormatList(const S_VARAZ_DATEFORMATLIST* in);
  // 1 when clause n was settled by the co-occurrence selection.
  int IsCatConcludedBunsetu(short n) const;

  // ---- Character and text routines (convert_engine_char.cpp,
  // ---- convert_engine_width.cpp)
  // Readings are reading code; the UTF-16 outputs are NUL-terminated and
  // need one unit more than the units the call returns.
  // One half-width character per reading byte; n.
  int HanCvts_w(const unsigned char* reading, int n, WCHAR* out) const;
  // Reading code to full-width hiragana (hiragana 1) or katakana under
  // ZenkakuCodeRule; the units written.
  int hkcvt_w(int hiragana, const unsigned char* reading, int n, WCHAR* out) const;
  // Class of a reading byte: 0x01 kana, 0x02 small letter, 0x42 capital,
  // 0x04 digit, 0x08 symbol, 0x28 kana punctuation, 0x200 extension code.
  static int GetYomiCharKindA(unsigned char c);
  // Width-unified attribute bytes of a reading (bits of KanaAttribute:
  // 0x01 hiragana, 0x02 katakana, 0x04 alphanumeric, 0x08 half width, 0x10
  // fixed, 0x20 alphabet input); flags and roma may be null. Option 0x1
  // unifies fixed characters too. The number of attributes changed.
  int ZenOrHanUnityReadAttr(int n, const unsigned char* reading, const unsigned char* attr,
                            const unsigned char* flags, const unsigned char* roma,
                            const short* romaAdjust, unsigned char* outAttr, int options) const;
  // Display text of a reading segment; mode non-zero shows every character
  // that is not fixed as hiragana. The units written.
  int InhyMake_w(int mode, int n, const unsigned char* reading, const unsigned char* attr,
                 const unsigned char* flags, const unsigned char* roma, const short* romaAdjust,
                 WCHAR* out) const;
  // InhyMake_w over the composition from reading position start.
  int inhyget_w(int start, int n, WCHAR* out, int* outCount) const;
  // Width unification of a UTF-16 string by the session's settings (with
  // the learned choices when learn is non-zero): 1 changed, 0 unchanged,
  // -1 when the result does not fit capacity (the text is copied).
  int UCSZenOrHanUnityString(const WCHAR* text, short n, WCHAR* out, short* outLen, short capacity,
                             int learn) const;
  // Unification to full width / half width of all groups (flags 0) and of
  // every ASCII symbol and kana punctuation.
  int UCSZenUnityString(const WCHAR* text, short n, WCHAR* out, short* outLen, short capacity,
                        DWORD flags) const;
  int UCSHanUnityString(const WCHAR* text, short n, WCHAR* out, short* outLen, short capacity,
                        DWORD flags) const;
  int GetUCSStringAttribute(int kind, const WCHAR* text, short n, WORD* out) const;
  // Case conversion of type 0-6 (0 swap, 1 first capital, 2 also after a
  // symbol or long-vowel mark, 3 all small, 4 all capital, 5 first letter or
  // digit capital, 6 also after a space or non-ASCII character); out may
  // be text. 1 when a letter changed.
  static int UCSCapitalCvtString(int type, const WCHAR* text, int n, WCHAR* out);
  // Reading to text by a kind word: low byte 4 half width, else bit 0 the
  // hiragana flag; bits 8-10 c (1-7) then apply case conversion c - 1.
  int ReadToStringW(WORD kind, const unsigned char* reading, int n, WCHAR* out) const;
  // JIS X 0208 code to reading value (reading byte in the low byte, mark
  // 0x20, 0xDE or 0xDF in the high byte), or -1.
  static int sc7(unsigned short jis);
  int sconve(unsigned short jis) const;
  // The kana filter of literary mode in force now (0-7, 0 off).
  int GetCurrentKanaFilterMode() const;
  // Filters at most 100 units of text in place (katakana for hiragana, no
  // small kana) and stores the new length; text must have room for 100
  // units and a NUL, as the half-width unification may lengthen it. The
  // kinds of change (0x01, 0x02, 0x04; 0x80 only half-width kana left).
  int FilterKanaString(WCHAR* text, int n, int* outLen, int unify) const;
  // 1 when a NUL-terminated reading may be registered (mode 0: also no
  // sentence punctuation and no mark at its start).
  static int CheckDicOkYomi(const unsigned char* reading, int mode);
  // Key-top re-reading through the session manager (its third argument 0,
  // its ninth discarded).
  short ChangeReadKeyTop(short a1, short a2, short a4, unsigned char* a5, unsigned char* a6,
                         unsigned char* a7, short* a8, unsigned char* a10, unsigned char* a11,
                         unsigned char* a12);
  // The session's romaji-kana step; with replaceFirst non-zero the new
  // reading passes the input-support replacement, replaceFirst standing
  // for the byte before it.
  short RomaKanaEx(const unsigned char* roma, const unsigned char* attr, const unsigned char* flags,
                   short length, unsigned char* kana, unsigned char* kanaAttr,
                   unsigned char* kanaFlags, short* kanaLen, short* consumed, short* offsets,
                   unsigned char replaceFirst);
  // 1 when a clause string is an address to launch under the session's
  // execute-substitution mode; label (may be null) then receives its text.
  int IsExecBunsetuStr(const WCHAR* text, int length, DWORD tangoNo, int flag, WCHAR* label) const;
  // Character-code and print-standard checks of a candidate.
  int isNonStandardCode(WCHAR c, WORD attr) const;
  int ChkCharCode(const WCHAR* notation, DWORD tangoNo, const BYTE* hinsi, DWORD kind) const;
  int IsStopKohoByNonPrintStd(const WCHAR* notation, short n, DWORD kind, const BYTE* hinsi) const;
  // The class bit of a candidate for the candidate window.
  static DWORD GetKohoInfo(DWORD tangoNo, const BYTE* hinsi, DWORD kind);

  // ---- Ancillary-word conjugation (convert_engine_katu.cpp) --------------
  // Forms are sets of form bits (see convert_engine_katu.cpp); `hinsi` is a
  // part-of-speech bit table, `number` a part-of-speech number.
  // The nine endings of a conjugating number, or null.
  static const KatuTableRow* getKatuTable(int number);
  // Adds form 0-8 to a set; 0 when the set is a variant pair already.
  static int cnvKatuType(unsigned char* set, int form);
  // The forms an ending stands for, and the length it matched.
  static int getKatu(int number, const unsigned char* text, int length, unsigned char* forms,
                     int* matched);
  // Sets out's ending to the ending of the form the set names.
  static int getOutKatu(unsigned char forms, int number, CConvertKatuFuzoData* out);
  // The forms that the ancillary words of `in` require of the word.
  static unsigned char getInKatu(const unsigned char* hinsi, const CConvertKatuFuzoData* in,
                                 int limit);
  // Sets out's ending to the conclusive ending of the number.
  static int GetSyuusiKatu(int number, CConvertKatuFuzoData* out);
  // The notation followed by the conclusive ending in hiragana (at most
  // 100 units and a NUL).
  int GetSyuusikeiHyoki(WCHAR* out, const WCHAR* notation, int length, unsigned char number) const;
  // Converts the ending and ancillary words of a word of table `hinsi`
  // (may be null) for a word of `number`: 1 when out holds them converted,
  // 0 when out holds only the new word's conclusive ending. `keep` keeps
  // causative and passive endings. out may be in.
  static int ConvertKatuFuzo(const unsigned char* hinsi, const CConvertKatuFuzoData* in, int limit,
                             int number, CConvertKatuFuzoData* out, unsigned char* forms, int keep);

 private:
  void FreeBigBuf();
  int KouseiGetter(CKouseiMode::kousei_kind kind) const;
};

#endif  // QUIB_CE_CONVERT_ENGINE_H
