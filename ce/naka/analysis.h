// CAnalysis: the morphological analyser of one session.
//
// One large work object, built once by the session manager on the first
// kanji-on request and kept until the manager goes: it holds the reading
// under analysis, the candidate-row table that phrase analysis fills, the
// answer tables of clause segmentation, the co-occurrence work buffers, the
// dictionary request record, the learning state, and the objects of the
// context and proof-reading passes that work on its results. The analyser,
// the clause segmentation and the proof-reading subsystems add its methods
// by family, each in files of its own (analysis_*.cpp, sep_*.cpp, ...);
// the context, co-occurrence and proof-reading classes read and write its
// members directly, so they are public.
//
// The members keep the order below. A family of work fields that a later
// part of the analyser uses is kept in its place; that part adds its own
// fields there.
//
// The analyser runs on whichever thread runs the session's conversion (the
// request thread or the background analysis thread, never both at once) and
// takes no lock.
#ifndef QUIB_CE_NAKA_ANALYSIS_H
#define QUIB_CE_NAKA_ANALYSIS_H

#include <cstdint>
#include <string>
#include <vector>

#include "ce/header/kakko_cnv.h"
#include "ce/naka/cat_kh.h"
#include "ce/naka/cat_loc.h"
#include "ce/naka/cat_tng_mng.h"
#include "ce/naka/exc_gak.h"
#include "ce/naka/except.h"
#include "ce/naka/fuzo_data.h"
#include "ce/naka/fuzo_out.h"
#include "ce/naka/fuzo_stack.h"
#include "ce/naka/fuzo_table.h"
#include "ce/naka/khsub.h"
#include "ce/naka/khtbl.h"
#include "ce/naka/kyo_buf.h"
#include "ce/naka/kyo_tbl.h"
#include "ce/naka/tango_inf.h"
#include "common/bun_data.h"
#include "common/dic_request.h"
#include "common/htbl.h"
#include "common/win_type.h"

class CAddrMgr;
class CAgnCat;
class CBunmyaku;
class CBunsetu;
class CCatMng;
class CCmntManager;
class CExplainView;
class CConvertEngine;
class CConvertKatuFuzoData;
class CManager;
class CQuibDic;
class CRecover;
class CSiji;
struct KYO_BUF;
struct KYO_TBL;
struct PRE_KAKU;
struct REC_CHG;
struct tag_GAK_PAR;
struct tag_GAK_WORK;
struct tag_KEITAISO;
struct tagBROKEN_PACK;
struct tag_PRF_EXPLAININFO;
struct tag_PRFREPLACE;
struct tag_PRF_STATE;

// Limits of the analyser's tables.
constexpr int kRouteCount = 2;  // look-ahead positions
constexpr int kRouteSlots = 4;  // clause slots per route
constexpr int kSlotCount = kRouteCount * kRouteSlots;
constexpr int kKohoCurCount = 4;       // candidates of the current clause and of an A answer
constexpr int kKohoBCount = 10;        // candidates of a B answer
constexpr int kKohoRowCount = 32;      // candidates of a row answer
constexpr int kLookYomiMax = 32;       // longest span a dictionary lookup takes
constexpr int kLookYomiRoom = 61;      // room of a looked-up span: 60 codes and the end
constexpr int kSusiYomiRoom = 33;      // digits of a kana numeral and their end
constexpr int kLearnBlockSize = 1024;  // the stored learning block
constexpr int kAnsRowCount = 12;       // row numbers of the row answers
constexpr BYTE kNoRow = 255;           // an empty entry of a candidate row list
constexpr int kWordInfoLen = 19;       // information bytes of a word
constexpr int kKkrHinLen = 20;         // the dependency filter of a lookup

// Answer sets of the accessors.
enum : short {
  ANS_CUR = 0,    // the current clause
  ANS_A = 1,      // the A answers (index / 4 names the route)
  ANS_B = 2,      // the B answers
  ANS_ROW = 3,    // the row answers
  ANS_END = 4,    // positions only: the end of a slot's row answer
  ANS_SP = 10,    // the answer of a pre-confirmed clause
  ANS_CAT1 = 21,  // the first co-occurrence side
  ANS_CAT2 = 22,  // the second co-occurrence side
  ANS_SUM = -1,   // sums over sets 1, 2 and 3 (lengths, morae)
};

// Sub-kinds of the automatic registration request (AppendWordAuto).
enum : DWORD {
  APPEND_KUGIRI = 0,     // a segmentation (with a tagKGRINF)
  APPEND_FUKUGO = 1,     // a compound word (with a tagKGRINF)
  APPEND_MITOUROKU = 2,  // an unregistered word
  APPEND_ATO_EI = 3,     // an after-conversion alphabet word
  APPEND_ATO_KATA = 4,   // an after-conversion katakana word
  APPEND_ATO_HIRA = 5,   // an after-conversion hiragana word
  APPEND_FUKUGO_EI = 6,  // a compound English word (with a tagKGRINF)
  APPEND_TORIKOMI = 7,   // a word taken in (with a tagKGRINF and a value)
};

// The built-in notation lists of bracket and symbol conversion.
constexpr int kKakkoCount = 4;
constexpr int kKigouCount = 19;

class CAnalysis {
 public:
  // Also creates the session's comment manager, which it owns, and stores
  // it through `cmntManager` (null when it could not).
  CAnalysis(CConvertEngine* engine, CManager* manager, CQuibDic* dic, CCmntManager** cmntManager);
  ~CAnalysis();
  CAnalysis(const CAnalysis&) = delete;
  CAnalysis& operator=(const CAnalysis&) = delete;

  // ---- Construction and reset -------------------------------------------
  // Working state after construction; called once by the session.
  void NakaInit();
  // Resets segmentation (kind 0), gives it the dependency code and word
  // class of the clause before the one to convert (kind 1), or starts an
  // after-conversion (kind 3) (sep_main.cpp).
  void sepainit(short kind, unsigned char dep, unsigned char cls);
  // ---- The learning block (analysis_learn_block.cpp) --------------------
  // State of the analyser's learning data; 0 makes it read again.
  void AnalysisLearnSetState(short state);
  // Reads the learning block from the user dictionary of the default set:
  // the read request's answer, 1 when it was read already, 0 on failure.
  int AnalysisLearnDataRead();
  // Stores the block when it changed: 1 when nothing needed storing, else
  // the answer of the write request.
  int AnalysisLearnDataWrite();
  // Forgets all analyser learning; the next write stores the empty block.
  void clearLearnData();
  // The sections: 1 read (or skipped), 0 malformed; the writers answer the
  // section's length, 0 when it is left out.
  int ParseLearnBlock(const BYTE* block);
  int AnalysisLearnDataReadPostal(const BYTE* bytes, short len);
  int AnalysisLearnDataReadDivide(const BYTE* bytes, short len);
  int AnalysisLearnDataReadReplace(const BYTE* bytes, short len);
  short AnalysisLearnDataWritePostal(BYTE* out, short room);
  short AnalysisLearnDataWriteDivide(BYTE* out, short room);
  short AnalysisLearnDataWriteReplace(BYTE* out, short room);
  // Whether the context analyser takes or gives learning data (making its
  // work areas first when `retry` finds them missing).
  bool ContextReadyForLearning(bool retry);

  // ---- Learning after a commit (analysis_gaku.cpp) -----------------------
  // Learns from the first `count` committed clauses (at most 100) inside
  // one learning transaction; non-zero on success. A failure reports the
  // dictionary error and flashes the session's learning records.
  int GakuMain(short count);
  int GakuMainLoop(short count);
  void GakuFailed();
  WORD GakuGetGakuType(short clause);
  // Describes the clause and the two before it; 0 ends the running pass.
  int GakuSetGakuParaInfo(short clause);
  void GakuSetGakuParaInfoMikakutei(short slot, short clause);
  int GakuSetGakuParaInfoKakutei(short slot, short historyClause);
  int GakuSetGakuParaInfoKobetu(short historyClause);
  int GakuExc(short count);
  void GakuFuzoOut();
  void SetCatLearn(short clause);
  int GakuSpellCheckNarabi(short clause);
  int GakuSpellCheckAddWord();
  // What the learners read of the engine: the sentence's decided clauses
  // (present while the composition continues the sentence) and their
  // count; an ancillary word carried over from the last commit; whether
  // replacement learning runs; a committed clause's reading offsets.
  bool HistoryValid() const;
  short HistoryCount() const;
  bool CarryOver() const;
  bool RepLearnInForce() const;
  bool ClauseBounds(short clause, int* from, int* to) const;

  // ---- Word learning (analysis_gaku_tango.cpp) -----------------------------
  struct GakuWord;
  bool GakuTakeWord(GakuWord* word) const;
  // A registration that found its word there already is done.
  int Registered(int result) const;
  bool LiteraryLock(BYTE bits) const;
  BYTE ContextWordState(const HTBL2& word) const;
  int GTangMain(short clause);
  int GAtoMain(short clause);
  int GMitouroku(short clause, short mode);
  int GTorikomi(short clause);
  int GAssociateTorikomi();
  int GAutoRealMain(short clause);
  int GShortGokan();
  int GKakariMain(unsigned short kind, const unsigned char* reading, const unsigned char* partOfSpeech,
                  int flag);
  // 0 when the word is neither a bracket nor a symbol, else 1.
  int GKakkoMain(short clause);
  // The class of a notation: 4 alphabet, 2 katakana, 1 hiragana, 0 none.
  static int QBGakuHykChk(const WCHAR* notation);
  void GakuSetAtohenHinsi(unsigned char* partOfSpeech);
  // Swaps the case of the ASCII letters (nothing when caps is non-zero);
  // how many were swapped.
  static short EijiYomiChkXor2(unsigned char* reading, short caps);
  // The learners of co-occurrence, postal codes, addresses, width and
  // replacements, and of segmentation and compound words; the compound
  // checks of the session's commit.
  int GakuSetCatInfo(short clause);
  int GPostalMain(short clause);
  int GAddressMain(short clause);
  int GCatMain();
  int GHyokiMain(short clause);
  int GKugiMain(short clause);
  // The parts of segmentation and compound-word learning
  // (analysis_learn_kugi.cpp): the segmentation information of the clause
  // being learned; whether the clause before it and this one were typed as
  // one alphabet word (its reading out, length 0: not to be learned); the
  // reading attributes spread onto the typed romaji (at most `room`
  // written); a noun followed by a bare copula; the hook of spoken-style
  // segmentation learning.
  int GKugiSetInf(tagKGRINF* info);
  int GFukueiChk(unsigned char* reading, short* length);
  static int KanaAtrToRomaAtr(unsigned char* attributes, unsigned char* attributes2,
                              const short* romajiPositions, const unsigned char* kanaAttributes,
                              const unsigned char* kanaAttributes2, short readingLength, int room);
  int ChkFuzoRen();
  int GKugiriHanasiMain();
  int GakuHanasiCore(const tag_GAK_PAR* clause, const unsigned char* reading, int length);
  // The literary style with a kana restriction is in force (words of
  // literary forms are then not learned).
  bool LiteraryStyleOn() const;
  short FukuPreChkCore(const HTBL2* clause, const HTBL* candidates);
  short FukuKakuChkCore(const HTBL2* clause, const HTBL* candidates, short code);
  // The parts of the learners above that read no clause description: the
  // postal-code kinds, width learning of a notation and of one character
  // (attributes: the class bits of GetUCSStringAttrForConvert), and the
  // word class of a co-occurrence learning target (1 predicate, 2 noun,
  // 3 adverb-like, 4 none).
  int GakuSetCatGakTgt(tagGAKTGT* target, int relation, short clause, int check);
  int GakInfoGet(short pair);
  int GakFukaChk(short pair);
  int GZenHanMain();
  int GDivideMain(short clause);
  void GPostalLearn(BYTE kind);
  void GZenHanLearn(const WCHAR* notation, int units);
  int SetZnhnLrnANKType(int attributes);
  int SetZnhnLrnKigoType(WCHAR character, int attributes);
  void SetAlphaZnhnLrn(bool fullWidth);
  void SetZnhnLrnUnityType();
  void SetZnhnLrnKigoTypeData();
  static int GakHinChk(const tagGAKTGT* target);
  static int GakYogenRentaiChk(const tagGAKTGT* target);
  static int GakYogenSahenChk(const unsigned char* codes, short length);
  static int GakYogenKeidouChk(const unsigned char* codes, short length);
  static int IsHyokiHira(const WCHAR* notation);

  // ---- Work memory and error events (analysis.cpp) -----------------------
  // Allocates the candidate-row table and the co-occurrence buffers when
  // missing: 1, or 0 when the table cannot be had.
  int NakaNewMemory();
  // Frees them; 1.
  int NakaDeleteMemory();
  void FreeCatBuffers();
  // The engine's error word of the last dictionary request.
  DWORD GetDicLastError() const { return m_AnlPac.dwError; }
  // Reports the last dictionary error to the session manager as a
  // segmentation error event (errors 1, 5 and 8 only when `flag` is set);
  // what the manager's post answers, 0 without a manager.
  int NakaMsg(int flag);
  // The same for a learning request, as an immediate event.
  int NakaGakMsg();
  // The event of a dictionary error (NakaMsg's table); 0 is no message.
  static short SepErrEvent(DWORD error, int flag);

  // ---- Dictionary requests (analysis_dic.cpp) ----------------------------
  // Each puts its arguments into m_AnlPac and answers the engine's result
  // (non-zero: success). The lookups report a failure through NakaMsg.
  void SetDicHenkanType(tagDICGET* get);
  int GetHinsi(tagDICGET* get);
  int GetFirst(tagDICGET* get, tagIMIGET* imi);
  int GetNext(tagDICGET* get, tagIMIGET* imi);
  int GetCatFirst(tagDICGET* get, tagIMIGET* imi, tagCATGET* cat);
  int GetCatNext(tagDICGET* get, tagIMIGET* imi, tagCATGET* cat);
  int GetCatHyokiNo(tagDICGET* get, tagIMIGET* imi, tagCATGET* cat);
  int GetCatProNoun(tagPRONOUN* pronoun);
  int GetCatCancel(WCHAR* hyoki1, WCHAR* hyoki2, BYTE kind);
  int GetRecCancel(tagRECOUT* rec);
  int ReviveRecCancel(tagRECOUT* rec);
  int SetRecCancel(tagRECOUT* rec);
  int GetKakari(tagDICGET* get, WORD kakariNo);
  int GetAutoHinsi(tagDICGET* get);
  int GetAutoFirst(tagDICGET* get, tagIMIGET* imi);
  int GetAutoNext(tagDICGET* get, tagIMIGET* imi);
  int CheckDic();
  int GetCmntFirst(tagDICGET* get, tagCMNTGET* cmnt, int flag);
  int GetCmntNext(tagDICGET* get, tagCMNTGET* cmnt);
  int LrnStart(tagDICGET* get);
  int LrnEnd(tagDICGET* get);
  int LrnTango(tagDICGET* get);
  // Not sent (answer 1) when the stem length is negative or not shorter
  // than the reading.
  int LrnShortGokan(tagDICGET* get);
  int AppendWordAuto(tagDICGET* get, DWORD kind, void* arg);
  int AppendWordTorikomi(tagDICGET* get, DWORD value, void* arg);
  int ReviveCatCancel(WCHAR* hyoki1, WCHAR* hyoki2, BYTE kind);
  int SetCatCancel(WCHAR* hyoki1, WCHAR* hyoki2, BYTE kind);
  int SetCatCancelAll(WCHAR* hyoki1, WCHAR* hyoki2);
  // 0 without a request when a word of the target is out of range.
  int LrnCat(tagGAKTGT* target, tagGAKINF* info);
  int LrnKakari(tagDICGET* get, WORD kakariNo);
  int LrnAutoTangoReal(tagDICGET* get);
  int GetByHyokiNo(tagDICGET* get);
  int GetYoureiCmnt(tagYOUREICMNTGET* yourei, DWORD arg, DWORD arg2);
  int GetAnlLearnData(BYTE* buffer, DWORD length);
  int SetAnlLearnData(BYTE* buffer, DWORD length);
  int GetKugiriInfo(tagDICGET* get, BYTE* info);
  int GetCatExtInfo(tagDICGET* get, BYTE* info);
  int GetRepDataSize(DWORD& size);
  int GetRepData(DWORD size, BYTE* buffer);
  // Common requests, each on a record of its own.
  DWORD GetGakuMode(DWORD dicNo);
  DWORD GetAutoAppendMode(DWORD dicNo, DWORD kind);
  DWORD GetAiGakuMode(DWORD dicNo);
  DWORD GetAppendCaps(DWORD dicNo);
  DWORD GetActiveDic();
  int SetActiveDic(DWORD setNo, DWORD* previous);
  DWORD GetDefaultDic();
  int RestoreDefaultDic();
  short GetOkuriMode();
  // Helpers of the requests.
  void NewAnlPac();
  int CallAnl(DWORD code);
  int WordRequest(DWORD code, tagDICGET* get, tagIMIGET* imi, tagCATGET* cat, int repair,
                  int report);
  int CommentRequest(DWORD code, tagDICGET* get, tagCMNTGET* cmnt);
  int InfoRequest(DWORD code, tagDICGET* get, BYTE* info);
  int PointerRequest(DWORD code, void* arg, void* arg2, DWORD param, int report);
  DWORD CmnRequest(DWORD code, DWORD arg, DWORD arg2, int* ok, DWORD* second);

  // ---- Lookup driver (analysis_dic_get.cpp) -------------------------------
  // One lookup of m_szLookYomi in the mode m_nLookMode: 1 found, 0 (mode 1
  // only) longer readings begin with the span, -1 nothing or an error.
  int DicGet();
  // Modes of m_nLookMode that the context passes use.
  static constexpr SHORT kLookFirst = 7;        // first hit, whatever its notation
  static constexpr SHORT kLookNext = 8;         // next hit
  static constexpr SHORT kLookFirstHyoki = 11;  // first hit of the expected notation
  void DicGetInit() {}
  int DicGetHinsi();
  int DicGetFirstWord();
  int DicGetKakari();
  int DicGetKugiri();
  int DicGetHyoki();
  int LikeliestWithSuru(BYTE* filter);
  void BeginDicWalk(BYTE* filter, BYTE* info, tagDICGET* dic, tagIMIGET* imi);
  bool NextDicWord(tagDICGET* dic, tagIMIGET* imi);
  int DicGetHyokiNochk();
  int DicGetHyokiMatch(const tagDICGET* get);
  // 1 when the engine's settings refuse the lookup's notation as a
  // candidate (an environment-dependent character, a non-printing
  // standard).
  int IsHyokiRefused(const tagDICGET* get);
  int HyokiMatch(const tagDICGET* get);
  int HyokiMatchReplace(const tagDICGET* get);
  int HyokiMatchReplace2(const tagDICGET* get);
  int CmpDicHyoki(const tagDICGET* get, const WCHAR* target, int targetLen);
  void SetGetHyokiResult(const tagDICGET* get, const tagIMIGET* imi);
  // The decimal number at the start of a text (16 bits, wrapping); the
  // number of digits goes to `count` when given.
  static WORD __atoi__(const WCHAR* text, short* count);
  // The kind prefix that dictionaries embed in user comment texts.
  static void ParseCmntPrefix(tagCMNTGET* cmnt);

  // ---- Ancillary-word grammar (analysis_fuzo.cpp) -------------------------
  void ParseFuzoInit();
  int SearchKatuGobi(unsigned char (*out)[kKatuEntryLen], int* more, const unsigned char* text,
                     WORD len);
  int SearchFuzokugo(FUZODATA* out, int* more, const unsigned char* text, WORD len);
  void ParseKatuGobi(KHTBL* row, const unsigned char* yomi);
  int ParseFuzokugo(KHTBL* row, const unsigned char* yomi);
  void ParseFuzoFirst(const KHTBL* row, const unsigned char* yomi);
  int ParseFuzoCore(const KHTBL* row, const unsigned char* yomi);
  int FuzoCheck(const KHTBL* row, const unsigned char* yomi);
  void FuzoSetFuzoKoho(const KHTBL* row, const FUZODATA* fuzo, int withWord);
  void FuzoSetKoho(KHTBL* row, WORD stackCount);
  void FuzoHinSet(const KHTBL* row, unsigned char* out);
  int FuzoRensetuOK(const KHTBL* row, const FUZODATA* fuzo, const unsigned char* yomi);
  int FuzoJiritugoRensetuOK(const unsigned char* cls);
  int JiritugoRensetuException(const KHTBL* row, const unsigned char* yomi);
  // 1 when the word may end a phrase.
  int FuzoEndOK(const unsigned char* cls);
  bool KatuGobiDropped(const unsigned char* entry, int b, int d, int stemEnd, int end,
                       const unsigned char* yomi) const;
  // The engine's grammar style word.
  short Style() const;
  void GetTotalHin(short end, short stemEnd, unsigned char* out);
  int IsTatinaoriFuzokugo() { return 1; }
  // ---- The morpheme list of a clause (analysis_prf_parse.cpp) -------------
  // Splits the view's current clause into its independent word and its
  // ancillary words (a list of 21 records the caller cleared): their
  // number, 1 with no ancillary part, 0 when the clause does not parse.
  short PrfParseFuzokugo(const CBunsetu& clause, tag_KEITAISO* morphemes);
  // The notation of a word (reading stem, may be null; notation stem; part
  // of speech) followed by the clause tail converted for it (the tail's
  // table `hinsi`, may be null, and first ancillary length): 1 when the
  // tail was carried over, 0 when the word stands in its conclusive form
  // (carryOff asks for that; a tail that the new clause does not parse as
  // gets it too). out receives at most 100 units and a NUL
  // (analysis_cvt_katu_fuzo.cpp).
  int CvtKatuFuzo(const unsigned char* yomi, const WCHAR* hyoki, int hinsiNo,
                  const CConvertKatuFuzoData* tail, const BYTE* hinsi, int firstFuzoLen,
                  int carryOff, const CBunsetu* clause, WCHAR* out, int mode);
  // The candidate row of the clause's independent word.
  void PrfSetKohoBuf(const CBunsetu& clause, KHTBL* row);
  // The depth-first search from record `level` (`link` the connection code
  // of the word before, -1 after the independent word); 1 on success.
  int PrfFuzoLoop(const KHTBL* row, const CBunsetu& clause, unsigned short level,
                  tag_KEITAISO* morphemes, short link);
  // The class rules over a successful parse.
  void ModifyFuzoResult(const CBunsetu& clause, tag_KEITAISO* morphemes);

  // ---- Dictionary reading (analysis_read_dic.cpp) -------------------------
  // What the span from the route start plus `start` to plus `end` (plus
  // the phrase offset when `offset` is 1) is: 1 found, 0 longer spans may
  // match, negative nothing.
  short ReadDic(short start, short end, short offset);
  short KoteiMake();
  short KakkoMake(int kind, int len);
  void KakkoKigoMake(int len);
  short AlphaMake(int mode);
  // The span as one katakana noun of no dictionary, when it reads as an
  // unknown loanword (loanword_reading.h); 0 when it does not.
  short LoanwordMake(short mode, short answer);
  // 1 when the current word fits the dependency filter, -1 when not.
  int HinMatch();
  short SettouTest();
  short Settou();
  short AtrCheck(unsigned char mask);
  short IsAlphaYomi(int start, int end);
  short MaxTest(short used, const unsigned char* yomi, short len);
  short MaxTest(short used, short row, const unsigned char* yomi);
  static short IsYomiNG(unsigned char code);
  short knspchk(short pos);
  short Onsetu(short start, short count);
  void TanbunHen(KHTBL*) {}
  // The kana notation of reading codes (hiragana 1: hiragana; attributes
  // may be null); its length.
  short Yomi2Hyoki(const unsigned char* yomi, unsigned short len, WCHAR* out, unsigned short max,
                   short unifyKind, short hiragana, const unsigned char* attr);
  // The numeral reading of the looked-up span: in lookup mode 1 1 a
  // numeral, 0 its beginning, -1 none; in the notation modes 1 when the
  // next numeral notation was made into the current word, -1 when there is
  // no more (analysis_suusi_henkan.cpp).
  short SuusiHenkan();
  // Parses a kana numeral (zero-terminated reading codes) into at most 13
  // digits, ';' for a one read aloud: 1 parsed, 0 the reading ends inside a
  // numeral word, -1 no numeral. Outside lookup mode 1 only 1 or -1.
  short SuusiYomi(unsigned char* digits, const unsigned char* yomi);
  // The numeral output of `bytes` bytes as the current word.
  void SuusiOut(short bytes, short fromKana);

  // ---- Phrase assembly (analysis_para.cpp) -----------------------------------
  void ParaInit(short type);
  void ParaInitFuzo();
  // 1 when the reading may begin with ancillary words of its own: no
  // committed clause is known before it and it starts with kana.
  short ParaLooseSeedWanted() const;
  // 1 when the phrase at `pos` may begin with ancillary words of its own
  // because a symbol, a space or a Latin letter typed in the reading stands
  // right before it (「ほん」を, abc を): no word there takes its particles.
  short ParaSeedAfterSymbolWanted(short pos) const;
  // 1 when the committed clause before the reading is known and the
  // reading starts with kana: its first clause gets the loose seed too.
  short ParaSeedAfterCommitWanted() const;
  // 1 when the phrase at `pos` begins where the committed clause put in
  // front of the reading ends (its particles follow that clause: 本|を).
  short ParaSeedAtFrontWanted(short pos) const;
  // The reading at `pos` may start an ancillary run: kana a particle or an
  // ending can begin with, not typed in a fixed input mode.
  short SeedableAt(short pos) const;
  // Whether slot `l` holds such a seed.
  bool SymbolSeeded(short l) const { return SlotOkIndex(l) && (m_dwSymbolSeeds >> l) & 1u; }
  // Whether `row` is the seed row of a slot whose seed stands for no
  // committed clause (a reading typed afresh, or after a symbol).
  bool LooseSeedRow(const KHTBL* row) const;
  // For a seed that stands for no committed clause: the row of the word
  // the slot picks without the seed where that word reaches beyond the
  // seed's ancillary run or is the cheaper reading of it (the seed row is
  // cleared), else -1 with the rows
  // of the words inside the run cleared and the seed kept.
  short PickOverLooseSeed(short limit, short levels);
  // Whether the word the slot picked without the loose seed, reading
  // across the seed's ancillary run, cuts a dictionary word whose stem
  // begins right after the run and ends past the word (ハム of はむいみ
  // against 無意味), and is no decade likelier than the run's particles.
  // The word's dictionary data is the pick's current word.
  bool CutsStemAfterRun(const KHTBL& word, const KHTBL& run);
  // Whether the word the slot picked without the loose seed, reading
  // across the seed's particles at a fresh start (側 of がわかって, 瓦解 of
  // がかいし), is more than a decade rarer than the commonest dictionary
  // word that begins right after the particles and reads past the word's
  // end (分か, 開始): the particles and that word are the likelier start.
  // The word's dictionary data is the pick's current word.
  bool RarerThanWordAfterRun(const KHTBL& word, const KHTBL& run);
  // Looks up the readings that begin at m_pYomi[from], one code longer each
  // time (a kana with the voicing mark after it as one) up to `room` codes
  // and while the dictionary holds a word or a longer word's start there:
  // `visit(span, len, found, info)` for each, with the part-of-speech bytes
  // of a word found, answers whether to go on. Answers false where a look-up
  // failed.
  template <typename Visit>
  bool ForEachPrefixFrom(short from, short room, Visit&& visit);
  // The lowest cost byte of the dictionary words whose readings begin at
  // m_pYomi[from] and end more than `past` codes and at most `room` codes
  // from there; 0 for none. Uses buffers of its own, not the pick's.
  BYTE CheapestWordPast(short from, short past, short room);
  // How far (in codes from m_pYomi[from]) the longest stem of a dictionary
  // word reaches that begins there and ends within `room` codes; 0 for none.
  short StemReachFrom(short from, short room);
  // Whether the reading at m_pYomi[from] begins with a title a name takes
  // (さん, くん) or the longest dictionary word there, of `morae` morae or
  // more, may be a suffix and is no predicate's stem (県 of けん, not 検査
  // of けんさ nor 入 of はいらない).
  bool SuffixOfMoraeFrom(short from, short morae);
  // Whether the word the slot picked without the loose seed, ending where
  // the seed's ancillary run ends, is the cheaper reading of the run. The
  // word's dictionary data is the pick's current word.
  bool WordCheaperThanRun(const KHTBL& word, const KHTBL& run) const;
  // Whether the word the slot picked without the loose seed wins over a
  // run whose first word follows only a verb form: it reads the run's
  // syllables whole where the run is two words or more, or it is a noun
  // in place of the run's first word whose particles read the rest.
  static bool WordOverVerbFormRun(const KHTBL& word, const KHTBL& run);
  // A short seed run of a sentence-final word gives way to a word of its
  // syllables whose own particles go on past it where the word's cost is
  // below the run's price (the word is the pick's current word).
  bool WordOverFinalRun(const KHTBL& word, const KHTBL& run) const;
  // A word read with particles of its own past a loose seed's run that
  // ends with the run and is the cheaper reading of the run's syllables.
  bool WordParticlesOverRun(const KHTBL& word, const KHTBL& run);
  // For an alternative pick of a slot whose loose seed gave way to a
  // word: the row of the word the alternative picks where it reaches
  // beyond the seed's run or reads in kana, else -1 with the run put back
  // as the slot's seed row and the words inside it cleared.
  short PickOverLooseRunForAlt(short limit, short levels);
  short ParaMake();
  short KaiBun();
  short YomiMake();
  short ParaKinshiSet(short clause);
  short JosusiTest();
  short JosusiChk(KHTBL* row, short withPrefix);
  short ParaJosusi(KHTBL* row) { return JosusiChk(row, 0); }
  // The slot being analysed (1 to 8) and its rows.
  short ParaSlot() const { return m_nParaStep; }
  // The pruning and the candidate list of the next-candidate mode.
  void KillKoho(KHTBL* row);
  short Jikoho();

  // ---- Reality and dependency tests (analysis_pick.cpp, analysis_kakari.cpp)
  // The slot's answer among its rows: the row chosen, or -1. `levels`: high
  // byte the clause kind, low byte the level of ParaKinshiSet.
  short PickHyoki(short limit, short levels);
  // The positions of the phrase (bit n: after n codes) where a row of the
  // slot reads a te-form's し with its て after it.
  std::uint64_t TeFormCuts(const unsigned char* phrase) const;
  // Starts (mode 0) or extends (mode 1) the candidate order list with a
  // row; `keys` holds the sort key of each row of the slot.
  void SortGokan(short mode, short row, unsigned char* keys);
  // 1 when slot `slot` may be answered with rows of `length` codes.
  short IsPickUraHyoki(short slot, short length);
  // The row the dependency classes of the level accept, or -1.
  short RealTest(short level);
  // Whether the word the dictionary confirmed for `row`, a noun and the
  // copula's attributive な before more reading, is a noun that stands as
  // an adverb, which takes no such な.
  bool AdverbNounBeforeCopulaNa(const KHTBL& row) const;
  // Whether the word the dictionary confirmed for `row` is a verb read in its
  // continuative with に and a form of する or なる after it, which only a
  // noun's に takes.
  bool ContinuativeNiBeforeSuruNaru(const KHTBL& row) const;
  short CheaperShorterRow(short r, short cls);
  // After row r passed as class cls (trial `trial` of the level): the class
  // of a later trial, or of this one with another row of the same word
  // length, whose word of a row of the same length is far cheaper, else
  // cls; the chosen row is current and its word confirmed on return.
  short CheaperClass(short r, short cls, short level, int trial, int relax, short f);
  // The row accepted by its dependency number alone, or -1.
  short RealTestKakariNo(short kind);
  // 1 when bytes 13 to 16 of the vector meet the mask of the class.
  static short KakariCheck(const unsigned char* vector, short cls);
  // 1 when the dictionary confirms the current row's word for the class.
  short DicCheck(short cls);
  // Builds the lookup filter m_byKkrHin for a row (mode 0 from its vector,
  // 1 for a class, 2 on the filter the caller prepared); 0 when no word can
  // meet it.
  short SetDicHin(short mode, KHTBL* row, short cls, const unsigned char* reading);
  // 1 when the text after a stem is a potential-form ending that the
  // filter must exclude; `len` codes follow the stem.
  short IsKanouKinsi(int len, const unsigned char* text) const;
  // Records the current word as the pick's hit.
  void HinTsumi();
  // The dependency tests of the current row for a class at a level: 1
  // pass, 0 fail. PassKakari2 is asked when another row of the order list
  // has the same stem end.
  short PassKakari(short cls, short level);
  short PassKakari2(short cls, short level);
  // ---- Candidate pruning (analysis_kill.cpp, analysis_kill_rules.cpp) -----
  // Drops the last n ancillary words of a row.
  void DropFuzo(KHTBL* row, int n);
  void KohoShort(KHTBL* row);
  short CutMizen(KHTBL* row);
  short FuzoCut(KHTBL* row);
  short IsTatinaoriFuzokugo(const unsigned char* text, short len);
  short IsTatinaoriException(const KHTBL* row, short pos);
  short IsInputEnd(const KHTBL* row, short pos);
  BYTE PreKakuSaveDep() const;
  enum class KillVerdict { kDone, kRestart };
  KillVerdict KillKohoStep(KHTBL* row);
  short KillKohoFuzoRules(KHTBL* row, short pos);
  short KillKohoSusi(short pos, KHTBL* row);
  short KillKohoHanasiFz(KHTBL* row, short pos);
  short KillKohoBungoFz(KHTBL* row, short pos);
  short KillKohoHanasiKatu(KHTBL* row, short pos);
  short KillKohoBungoKatu(KHTBL* row, short pos);
  // 1 for the comma and full-stop codes.
  static short KutouCheck(unsigned char code);
  // The reading length of a numeral prefix (1 to 9), 0 for none.
  static short PrefixLength(int index);
  short FinishReadDic(short answer);
  static bool SlotOkIndex(short slot) { return slot >= 0 && slot < kSlotCount; }
  // A cleared row of the phrase's range for a new row, keeping row `keep`.
  short GetFreeKoho(short keep);
  // The rows of a dictionary hit (mode 1), or a copy of the current row
  // that takes the override record (m_byJiritsuConn) as its inflection.
  void KohoMake(short mode);
  short KohoWrite(short type, unsigned char state, unsigned char cls);
  void KaeruChk(KHTBL* row);
  // Position of the phrase in the reading: its route's start plus its
  // offset.
  short ParaPos() const;

  // ---- Bracket and symbol conversion (analysis_kakko.cpp) -----------------
  int InitKakkoHenkanData();
  int IsOpenKakko(unsigned char code) const;
  int IsCloseKakko(unsigned char code) const;
  int IsKakko(unsigned char code) const;
  int IsOpenKakkoYomi(const unsigned char* yomi, short len) const;
  int IsCloseKakkoYomi(const unsigned char* yomi, short len) const;
  int IsKakkoYomi(const unsigned char* yomi, short len) const;
  int IsMatchKakko(unsigned char open, unsigned char close) const;
  const WCHAR* GetKakkoHenkanHyoki(unsigned char code);
  static WCHAR GetMatchKakkoHyoki(WCHAR c);
  static void SetKakkoOrder(KAKKO_CNV* record, short k);
  int GakuKakkoOrder(unsigned char code, WCHAR chosen);
  int GetKigouEx(const unsigned char* yomi, short len, const WCHAR** list) const;
  int IsKigou(unsigned char code) const;
  int IsKigouYomi(const unsigned char* yomi, short len) const;
  int CheckKigouExYomi(const unsigned char* yomi, const unsigned char* attr, short start,
                       short end) const;
  const WCHAR* GetKigouHenkanHyoki(const unsigned char* yomi, short len);
  int GakuKigouOrder(const unsigned char* yomi, short len, const WCHAR* chosen, short chosenLen);
  // Whether the engine's bracket-and-symbol setting is on.
  bool KakkoOn() const;
  int KakkoYomi(const unsigned char* yomi, short len, bool open) const;
  // A list of one-character notations written as an output list (pairs of
  // a length 1 and the character, ended by 0) into m_pHenkanBuf.
  const WCHAR* HenkanList(const WCHAR* list, int max);

  // ---- Co-occurrence data model (analysis_cat_data.cpp) --------------------
  // The blocks of row `row` of m_pKyoBuf: each found block's offset into
  // m_pCatBufL goes into loc (which the caller cleared); a row whose data
  // does not lie within its parts records nothing.
  void CatGetLoc(CAT_LOC* loc, short row);
  // The notation of GetTango(set, index) for sets 0 to 3 and 10.
  void GetTangoHyokiCopy(WCHAR* dst, short set, short index);
  // Big-endian 16-bit units of len bytes into units (whole units only).
  static void dCopyBtoWMemory(WCHAR* dst, const unsigned char* src, DWORD len);

  // ---- Co-occurrence buffers (analysis_cat_buf.cpp) --------------------------
  void CatBufInit();
  // 0 when a buffer holds the table of this lookup (it becomes the side's
  // buffer); 1 after a buffer was made ready for it and named the side's.
  short CatBufCheckReadDic(short side, const unsigned char* yomi, const BYTE* hin, short kind,
                           short sub, DWORD word);
  // Moves the table built in the work store into the side's buffer: 1 when
  // it fitted at once, 0 when buffers were erased for it or (no unlocked
  // buffer left to erase) it was not kept.
  short CatBufSetKyoBufFromWork(short side, short rows, short bytes);
  void CatBufFix(short side);
  void CatBufRemovable(short side);
  void CatBufCheckUsing();
  short CatBufEraseGak(const unsigned char* yomi);
  short CatBufGetRank(short buf);
  void CatBufShiftOrder(short buf);
  short CatBufIsExistBuffer(short buf, const unsigned char* yomi, const BYTE* hin, short kind,
                            short sub, DWORD word);
  short CatBufGetEmptyKyoBuf();
  short CatBufGetErasableBuffer();
  short CatBufGetErasableKyoBuf();
  short CatBufArrangeKyoBuf(short buf);
  short CatBufArrangeKyoTbl(short buf);
  void CatBufFollowSideRows(short from, short end, int gap);
  void CatBufClearTable(short buf);
  // The first row of the side's table in m_pKyoBuf, -1 when it has none.
  short CatBufSideRow(short side);

  // ---- Co-occurrence dictionary lookup (analysis_cat_dic.cpp) ----------------
  short CatDicKoho();
  short CatDicTango();
  short CatDicKyoki(short kind);
  short CatDicGet(tagIMIGET* imi, tagCATGET* cat, short kind, short phase, BUN_DATA* data);
  short CatDicSetKyoTbl(tagIMIGET* imi, tagCATGET* cat, BYTE* area, DWORD* offset, DWORD limit,
                        KYO_TBL* row, short how, BYTE first);
  void CatDicGetBase(const tagDICGET* get);
  short CatDicHyokiMatch(short kind, const tagDICGET* get);
  // The semantic-code block, made in place in imi->pImi, which must hold
  // kCatImiRoom bytes; its size (0 none).
  short CatDicGetImi(tagIMIGET* imi);
  void CatDicProNounImi();
  void CatDicGetHin(BYTE* vec);
  short CatDicSetYomi(const unsigned char** spanStart);
  short CatDicIsNormalCat();
  static short CatDicIsKano(const unsigned char* yomi, const BYTE* hin, const unsigned char* stem,
                            const BYTE* verbVec);

  // ---- Co-occurrence rejection checks (analysis_cat_reject.cpp) ---------------
  short CatChkLenDicGet();
  static short CatChkErrYomi(unsigned char c);
  short CatChkYomiRejectY(unsigned char first, unsigned char before);
  short CatChkYomiRejectX(unsigned char first, unsigned char before, const KHSUB* koho);
  short CatChkRenzokuMoji();
  static short CatChkMemCmp(const unsigned char* a, const unsigned char* b, short n);
  short CatChkLenReject(const KHSUB* koho, const KHSUB* ans, const unsigned char* yomi,
                        const CCatMng* mng);
  short CatChkYomiReject(short index);
  static void CatChkUsrHin(BYTE* vec, BYTE number);
  static short CatChkGakHin(BYTE* vec, const BYTE* packed);

  // ---- Co-occurrence result recording (analysis_cat_result.cpp) --------------
  short CatGetResult(short code);
  short CatGetChkTable();
  short CatGetChkFukugoHenkan();
  void CatGetKyoTbl2CatKh(CCatTng* slot, const KYO_TBL* row, const KYO_TBL* partner);
  void CatGetKyoTbl2CatNew(CCatTng* slot, const KYO_TBL* row, const KYO_TBL* partner);
  void CatGetTmpTngNum(short index);
  // Whether table row `row` is the word `word` (its handle and notation).
  bool CatRowIsWord(short row, const TANGO_INF& word) const;
  short CatGetFloatDefaultHyoki(short side, CCatMng* mng);
  short CatGetCatEnable(short set, short index);
  BYTE CatGetKugiriDir(const unsigned char* yomi, short len, DWORD word, const BYTE* vec);

  // ---- Co-occurrence relation checks (analysis_cat_rel.cpp) -----------------
  short CatChkFuzokugoLoc(const unsigned char** anc, short* len, const CCatMng* side);
  DWORD CatChkYomiJosi(const unsigned char* anc, short len);
  DWORD CatChkYomiJosiY(const unsigned char* anc, short len);
  static DWORD CatChkYomiAgnJosi(const unsigned char* anc, short len);
  short CatChkJosiLimitZok();
  short CatChkKougoJosiNothing(DWORD bits);
  short CatChkMeisiFuzokugo(DWORD bits, const CCatMng* side);
  short CatChkRinsetu();
  short CatChkHeiretu();
  short CatChkRensetu();
  short CatChkJojutu(const BYTE* vec1, const BYTE* vec2);
  short CatChkYomiKeiyodosi(const CCatMng* side);
  short CatChkImiHumanAll(short side);
  short CatChkSt(const BYTE* cond);
  short CatChkSp(const BYTE* cond);
  short CatChkSy(const BYTE* cond);
  short CatChkMeisi(const BYTE* cond);
  short CatChkMeisiLocX(DWORD bits);
  short CatChkMeisiZok(DWORD bits) { return CatChkMeisiLocX(bits); }
  short CatChkMeisiLocY(DWORD bits);
  short CatChkMeisiReject(const BYTE* cond);
  short CatChkDefaultHyokiZok();
  const BYTE* CatChkGetBaseHinsi(short row);

  // ---- Co-occurrence predicate checks (analysis_cat_yogen.cpp) --------------
  short CatChkYogen(DWORD cond);
  short CatChkFukaReject(DWORD* cond);
  static short CatChkYogenHinsi(const BYTE* vec);
  short CatChkYogenRentai(const CCatMng* side);
  short CatChkYogenRentaiKousei(const CCatMng* side);
  DWORD CatChkYogenFuzokugo(DWORD cond, DWORD* found);
  short CatChkYogenReject(DWORD found);
  short CatChkFarYogenReject(const KHSUB* first, const KHSUB* second, const unsigned char* reading);
  short CatChkYogenDosi(DWORD found);
  short CatChkYogenKeiyo();
  static short CatChkYomiYogenMode(const unsigned char* anc, short len, BYTE c19, short mode);
  static short CatChkYomiYogenKibo(const unsigned char* anc, short len, BYTE c19);
  static short CatChkYomiYogenTeido(const unsigned char* anc, short len, BYTE c19);
  static short CatChkYomiYogenKekka(const unsigned char* anc, short len, BYTE c19);
  static short CatChkYomiYogenSahenKano(const unsigned char* anc, short len);
  short CatChkYomiSahenSeigen(const CCatMng* side);

  // ---- Co-occurrence relation matchers (analysis_cat_mat.cpp) ---------------
  // Relation kinds of a match (m_nCatMatKind).
  enum : short {
    kCatKindGakTbl = 1,   // a learned class, counted at level 3
    kCatKindGakList = 2,  // a learned pair
    kCatKindMeisi = 3,
    kCatKindYogen = 4,
    kCatKindSt = 5,
    kCatKindSp = 6,
    kCatKindMeisiZok = 7,
    kCatKindYogenZok = 8,
    kCatKindHeiretu = 9,
    kCatKindSy = 10,
    kCatKindGakWeak = 11,  // a learned class, counted at level 1
  };
  static short CatMatGetKyokiKosu(const unsigned char* data, short* pos);
  static short CatMatGetKyokiKosu(const unsigned char** p);
  short CatMatSt(short key, short list);
  short CatMatSp(short key, short list);
  short CatMatSy(short key, short list);
  short CatMatYogen(short key, short list);
  short CatMatMeisi(short key, short list);
  short CatMatMeisiZok(short list, short imi);
  short CatMatYogenZok(short list, short imi);
  short CatMatHeiretuZok(short imi1, short imi2);
  short CatMatChkZentaiZok(unsigned char* pair);
  short CatMatGak(short pos, unsigned char mode, unsigned char mask);
  short CatMatGakChkTango(const unsigned char* yomi, const WCHAR* hyoki, const unsigned char* vec,
                          short pos, unsigned char mode, unsigned char mask);
  // The byte at an offset of the data area, null outside it or at 0.
  const BYTE* CatMatAt(short pos) const;
  short CatMatKeyList(short key, short list, short kind);
  short CatMatClassList(short list, short imi, bool noun);

  // ---- Co-occurrence matching (analysis_cat_match.cpp) ----------------------
  // What the co-occurrence matchers give when nothing matched.
  static constexpr short kCatNoMatch = 2;
  short CatMatMain(short setX, short setY);
  short CatMatSetSel(short* list);
  short CatMatXY(short slot);
  short CatMat(short slot);
  short CatMatChkShort(short slot, const KHSUB* x, const KHSUB* y);
  short CatMatBunsetu();
  short CatMatHyoki(CAT_LOC* first, CAT_LOC* second);
  short CatMatPC(short slot);
  // Clause `set` of the slot has a reading.
  bool CatHasYomi(short set, short slot);
  // The syllables of the n reading codes at pos (cut at the reading's end).
  short CatSyllablesAt(short pos, short n);
  void CatMatSetSpan(short set, short slot, const KHSUB* k);
  short CatMatLookWord(const CAT_KH* cat, short set, short slot);
  // Bytes of the last clause-3 candidate that a repeated lookup compares.
  static constexpr int kCatLastKohoBytes = 40;

  // ---- Co-occurrence selection (analysis_cat_sel.cpp) ----------------------
  void CatSelSet(short final);
  void CatSelDenyAB(short* priority, short final);
  short CatSelChkOr(short set, short later, short f, short i);
  void CatSelCopy();
  short CatSelChkShortAB(short set, short slot, short unused);
  // Whether relation code `code` of clause k of slot p counts for p.
  bool CatSelCounts(short k, short p, short code);
  // Settles a clause 2-3 match that proposed another word for clause 2.
  void CatSelConflict(SHORT state);

  // ---- Co-occurrence post-checks and style rules (analysis_cat_post.cpp) ----
  short CatPostChkMain(short a);
  short CatPostChkDetail(short s, short a);
  short CatPostAfterChk();
  struct CatClause;
  short CatExRuleHyogenMode(const unsigned char* p, short n, DWORD* bits);
  short CatRejectHyogenMode();

  // ---- Personal-name rules (analysis_cat_prp.cpp) ----------------------------
  short CatPrpSeiMei(short slot, short reuse);
  short CatPrpChkNinsyoSetubi(short set, short slot);
  short CatPrpChkHin(short set, short slot, const KHSUB* cand, const unsigned char* vec, short role,
                     short kind);
  short CatPrpSeiMeiBC(short kind, short slot, short reuse);
  short CatPrpSeiMeiC(short slot, short kind);

  // ---- Analysis-table accessors (sep_access.cpp) --------------------------
  CKohoCommon* GetAns(short set, short i);
  // Set 3 answers and candidates are rows of the candidate-row table, the
  // others answer records; both are reached through their shared bytes.
  CKohoCommon* GetKoho(short set, short i, short k);
  CKohoCommon* GetKohoEx(short set, short i, short k) { return GetKoho(set, i, k); }
  TANGO_INF* GetTango(short set, short i);
  BYTE* GetTngVec(short set, short i);
  CAT_KH* GetCat(short set, short i);
  short GetYomiLen(short set, short i);
  short GetYomiPos(short set, short i);
  void SetYomiPos(short set, short i, short pos);
  const unsigned char* GetYomiFrom(short set, short i);
  short GetYomiFromA(short i);
  void SetYomiFromA(short i, short pos);
  short GetKnblst(short i) const;
  void SetKnblst(short i, short pos);
  short GetTangoHyokiLen(short set, short i);
  void SetTangoTotalHinInfo(short set, short i);
  bool TotalHinDemerit(short set, short i, const CKohoCommon& ans, const BYTE* vec,
                       const unsigned char* yomi, int len);
  BYTE TotalHinBits(short set, short i, BYTE bits);
  int IsTotalHinSetubi(short set, short i);
  int IsTotalHinSettou(short set, short i);
  int IsTotalHinHukusi(short set, short i);
  int IsTotalHinMeisi(short set, short i);
  int IsTotalHinRentai(short set, short i);
  int IsTotalHinJosi(short set, short i);
  int IsTotalHinHukusiT(short set, short i);
  int IsTotalHinSettouT(short set, short i);
  static int IsHinJinmeiSei(const BYTE* vec);
  static int IsHinJinmeiMei(const BYTE* vec);
  static int IsHinJinmeiAll(const BYTE* vec);
  static int IsHinTimei(const BYTE* vec);
  static int IsHinKoyuAll(const BYTE* vec);
  static short GetOnsetuLen(const unsigned char* yomi, short n);
  short GetOnsetuLen(short set, short i);
  short GetOnsetuDif(short set, short a, short b);
  short GetLocalKugiri(short set, short i);
  short GetTangoLengthType(short set, short i, const WCHAR* notation);
  static int MemCmp(const unsigned char* a, short na, const unsigned char* b, short nb);
  static int MemCmp(const unsigned char* a, const unsigned char* b, short n);
  BYTE GetKoyuNot(short set, short i);
  void SetKoyuNot(short set, short i, BYTE value);

  // ---- Segmentation entry and kernel (sep_main.cpp) -------------------------
  // One segmentation step: decides the next clause of the reading between
  // the engine's Knblst and SepaYomiEnd and writes it into the engine's
  // output clause. Bits: 0x02 a clause was output, 0x10 it was a prefix
  // piece (the rest follows), 0x20 the reading is done; with 0x20 in call
  // kind 1 the passes asked for: 0x40 reading recovery, 0x80 context
  // replacement, 0x08 context analysis.
  short sepamain();
  static constexpr short kSepaClause = 0x02;    // a clause was output
  static constexpr short kSepaFinished = 0x20;  // the reading is done
  void TakeEngineReading();
  void SepMainFirst();
  short SepMainKernel();
  // The step machine over the slots; 1 when m_nSelSlot holds the choice,
  // 0 when it gave up (the result word in `result`).
  short SepMainKernelSub(short* jinmei, short* result);
  void SepMainStartSlot(short m);
  short SepMainMakeUra3();
  short SepMainChkOverlap(short t);
  void SepMainMoveC(short t, short i);
  void SepMainLast(short result);
  void SepSaveLookAhead();
  void SepInit(short set, short route);
  void SepInitP();
  void SepInitCat(short set);
  // Fine segmentation (sep_komagire.cpp).
  void SetKomagireStat(int v);
  void SepFuzoInit();
  short SepIsKomagireMode(short kind);
  short SepIsKomagireException();
  short SepIsKomagirePromote();
  short SepFuzoFirst(short kind);
  void SepFuzoFirstRestore();
  void SepFuzoCancel();
  void SepPreKakuSet();
  void SepPreKakuRestore();
  short LastKakuClause() const;
  short LastKakuLen() const;

  // ---- Re-segmentation of a corrected reading (sep_rec.cpp) -------------------
  // Segments the reading from the recovery's start position to its end
  // into the recovery's record, leaving the composition alone; 1 when every
  // clause fitted in the record. The engine's conversion mode, pre-commit
  // marks and fine-segmentation lengths are the same afterwards.
  short SepRecNewYomi(CRecover& rec);
  void SepRecNewYomiFirst(CRecover& rec);
  // Clause bun - 1 of the composition becomes the provisional pre-commit
  // clause (when its reading is at most 60 codes).
  void SepRecSetPreKari(short bun);
  // Stores the clause just written; 0 when it does not fit.
  short SepRecStock(REC_CHG* chg);
  void SepRecStockCatInfo(REC_CHG* chg);
  void SepRecStockBunsetuInfo(REC_CHG* chg);

  // ---- Unregistered words, alternative picks, names, postal codes
  // ---- (analysis_mitoroku.cpp)
  // The unregistered-word stretch at m_nMitorokuPos, or -1 when it may
  // still grow with further typing.
  short ParaMitoroku();
  // The syllable count of the stretch; 2 becomes 3 where a clause break is
  // likely at pos.
  short OnsetuCheck(short pos, short count);
  // The alternative row for `slot`, cut shorter than the answer found; -1.
  short ParaUraGet(short levels, short slot, short length);
  short UraPick(short levels, short slot, short length);
  // Re-reads B answer k and its row answer as family and given name: 1 both
  // re-read, 2 no ancillary word and nothing re-read, 0 otherwise.
  short ParaChgJinmei(short clause);
  void ParaChgJinmeiMae(short clause, short pos, unsigned char mask);
  void ParaChgJinmeiAto(short clause, short pos, unsigned char mask);
  // Re-reads postal-code row answers as the region the user chose last.
  void ParaChgPostal();
  short LookUpNamePart(const CKohoCommon& ans, short pos, BYTE mask);
  // The current word becomes a word record.
  void TakeCurrentWord(TANGO_INF& word);
  // Moves a chosen row to the front of the phrase's order list when its
  // stem is as long as the first row's.
  void LeadKohoList(short chosen);
  BYTE ProperNounByte() const;

  // ---- Answers of segmentation (sep_answer.cpp) -----------------------------
  void SepGetAnsB(short slot, short src);
  void SepGetKohoB(short slot, short src);
  // The route for the next clause from the chosen slot's row answer.
  void SepGetMainB(short slot, short levels);
  bool SepGetMainBStops(short slot, bool compound);
  void SepGetMitHyoki();
  void SepGetMainP();
  void SepGetYomiP();
  void SepGetKakariP();
  BYTE SepGetAnsKakari(KHSUB* ans);
  // 0x20, 0x40 or 0x80.
  BYTE SepGetAnsRoute(KHSUB* ans);

  // ---- Joined clauses and the learned joins (sep_fuzo_out.cpp) ---------------
  static int IsKigou_sep(unsigned char c);
  static int IsKutouten(unsigned char c);
  // Copies min(n, max) bytes.
  static void copynum_max(short n, const void* src, void* dst, short max);
  // 1 when the first min(n, max) bytes are equal (also for none).
  static int memcmp_max(const unsigned char* a, const unsigned char* b, short n, short max);
  void InitFuzoOut();
  // Learns the engine's join record as the newest join (the oldest of 32
  // goes).
  void SetFuzoOut();
  void SetFuzoOutSub(FUZO_OUT* rec);
  // 1 when a learned join matches: `yomi` is the reading from the start of
  // `ans` (or of `row` when `ans` has no reading), n the codes of it after
  // the committed clause.
  short SearchFuzoOut(const unsigned char* yomi, short n, const KHSUB* ans, const KHTBL* row);
  short SearchFuzoOutSub(const FUZO_OUT* rec, const unsigned char* yomi, short n, const KHSUB* ans,
                         const KHTBL* row);
  // After every output: records a join to the committed clause in front.
  void SepOutFuzoA(short set, short i);

  // ---- Alternative boundaries (sep_spd.cpp) and clause extension
  // Whether the alternative `slot` is worth analysing (1) or not (0).
  short SepSpdMain(short slot);
  short SepSelChkBunsetuPlus(short set, short idx);
  // The length of the first word of a word table that the reading at pos
  // begins with; 0 none.
  short SepSpdChkTable(const unsigned char* table, short pos);
  // The code of the first boundary entry that holds at the start of clause
  // `set` of `index`; 0 none.
  short SepSpdRefTable(const unsigned char* table, short set, short index);
  // Boundary answers: 0 no alternative, 10 one whose own analysis finds its
  // boundary, 20 + n one whose second clause is n codes long.
  short SepSpdUra2Chk(short route);
  short SepSpdUra2Make(short slot);
  // 1 when the alternative `slot` may be judged by the reduced rules
  // against the route's first slot.
  short SepSpdCheck(short slot, short first);
  // 1 when the alternative cannot beat the route's first slot.
  short SepSpdMake(short slot, short first);
  // 0 when the table or the rules of the third slot drop the alternative.
  short SepSpdErase(short slot, const unsigned char* table);
  // 1 when the slot's B answer starts with a particle after a kana.
  short SepSpdCheckTatinaori(short slot);
  // Co-occurrence selection.
  void CatSelMain();

  // ---- Clause segmentation and selection ----------------------------------
  // The first entry of a segmentation check table that matches a reading
  // (mode 0 whole reading, 1 beginning, 2 prefix); 0 when none.
  short SepSelChkTable(const unsigned char* table, const unsigned char* yomi, short len,
                       short mode);
  short SepSelChkTable(const unsigned char* table, short set, short i);
  // Dependency rules of the grammar styles (sep_kakari_style.cpp): the
  // score of modifier (mset, i) on head (hset, i) adjusted for the
  // colloquial and the literary styles; the last argument is not read.
  void SepSelKakariHanasi(short mset, short hset, short i, short* score, short* aux);
  void SepSelKakariBungo(short mset, short hset, short i, short* score, short* aux);
  // 1 when the style gives the word (set, i) the demerit flag.
  short SepSelGentenHanasi(short set, short i);
  short SepSelGentenBungo(short set, short i);
  // Width unification of a candidate notation: whether it applies, the
  // remake, and the first unit of a class (1 letters, 2 digits, 3 the
  // sets).
  int SepUniChkRemakeZenHanHyoki(const WCHAR* notation, short len, DWORD flags, const BYTE* info,
                                 int sub, const unsigned char* attr, short count);
  int SepUniRemakeZnhnHyoki(WCHAR* notation, short* len, DWORD* wordInfo);
  WCHAR SepUniIsIncluded(const WCHAR* text, short len, short cls, const WCHAR* set1,
                         const WCHAR* set2);
  // 1 when the first letter (kind 1) or digit (kind 2) is full width.
  short SepUniIsFirstLetterZen(const WCHAR* text, short len, short kind);
  // -1 when the two notations are equal, else 0.
  static short SepUniCmpZnhnHyoki(const WCHAR* a, const WCHAR* b);
  // 1 when the notation is to be unified to full width, 0 half width.
  short SepUniIsUnifyZen(const WCHAR* text, short len);
  // The boundary between clauses set - 1 and set of slot i in a boundary
  // table: 1 when an entry holds there (`ref` is the slot whose boundary
  // the entries with code bit 0x08 measure against; a non-zero `exactLeft`
  // wants the clause before to be exactly the entry's part before the
  // boundary), 0 otherwise.
  short SepSelRefTable(const unsigned char* table, short set, short i, short ref, int exactLeft);
  // 1 when two part-of-speech vectors share a class bit of bytes 13 to 16
  // (with flags bit 0x01 also when both bytes 13 are 64 or more).
  static int IsExistSameHinsi(const unsigned char* vec1, const unsigned char* vec2,
                              unsigned char flags);

  // ---- Clause costs (sep_sel_cost.cpp); lower is better ------------------
  short SepSelGetCost(short set, short i);
  short SepSelGetCostFuzo(short set, short i);
  // The cost of the ancillary words that cover y[from, to), as the clause
  // costs count them.
  static short AncillaryCost(const unsigned char* y, int from, int to);
  // The model's price of path i from its clause of answer set `from` to
  // its third clause: each clause's word cost byte and the price of the
  // ancillary words after the word, in the cost bytes' steps (lower is
  // likelier); -1 when a clause has a prefix or a numeral, or a word
  // without a cost.
  int SepSelPathPrice(short i, short from);
  // The highest word cost byte among path i's clauses of sets B and row
  // (a clause of ancillary words alone has none); -1 when a word has no
  // cost.
  int SepSelRarestWord(short i);
  // The dependency cost of clause (front, i) on clause (back, i).
  short SepSelGetCostKkr(short front, short back, short i);
  // The reading position where the word of clause (set, i) ends.
  short SepSelGetJiPos(short set, short i);
  // The dependency score of clause a on clause b (= a + 1) of the path for
  // the path totals (sep_sel_kakari3.cpp); higher is better.
  short SepSelKakari3(short a, short b, short path);
  // 0x80 when the clause's word carries the dependency-demerit mark, else 0.
  short SepSelIsKkrGenten(short set, short i);

  // ---- Connection costs of a path (sep_connection_cost.cpp) --------------
  // The connection cost of clauses set1 and set2 of slot i (and set2 + 1
  // when count is 3): the calculator's cost, or a negative error (-1 for a
  // missing clause). A genuine total may be negative too, so `available`,
  // when given, tells a cost (true) from an error. The fifth argument is
  // not read.
  int getConnectionCost(short set1, short set2, short i, short count, int flag,
                        bool* available = nullptr);
  // Appends one clause to a calculator code sequence (and the end mark
  // when `last`); `vec` is the clause's part-of-speech vector (GetTngVec).
  void addHinshiInfoInVector(std::vector<short>& codes, const CKohoCommon* clause,
                             const unsigned char* yomi, const BYTE* vec, int last);
  // Appends the clause's part-of-speech codes; their number. `info` is the
  // clause record's own 20-byte vector (its byte 19 is read); the three
  // references are the start of the ancillary reading, the flag that it
  // starts at the word's end instead, and the word's extra cost.
  int checkHinshi(const BYTE* vec, std::vector<short>& codes, const CKohoCommon* clause,
                  const unsigned char* yomi, const BYTE* info, int& fuzoStart, int& fromWordEnd,
                  int& extraCost);
  // The readings of the active ancillary-word rows (length and codes each),
  // then 255, 255; the number of rows written.
  int readFuzokugoInfoOfQUIB(std::vector<short>& out);

  // ---- Clause-boundary selection (sep_sel_main.cpp) ----------------------
  // Chooses this pass's slot (m_nSelSlot[0]) and the alternative kept beside
  // it (m_nSelSlot[1], -1 none); the answer is not used.
  short SepSelMain();
  // The final comparison of the two routes' best slots: the route, 0 or 1.
  // Among the tied slots of a route whose scores lie close to the top, a
  // path the model's prices find clearly likelier goes ahead.
  void SepSelPriceTie(short route, short* score, const int* tieFlags);
  // Where a route's longest path leads by one reading code alone and holds
  // a clearly rarer word than a path one code shorter that the prices do
  // not find dearer, the shorter path goes ahead.
  void SepSelRareReach(short route, short* score);
  // Whether slot s's first clause opens the reading with the ancillary run
  // of a loose seed that gave way to a word in its route's first pick, or
  // with a word of no more of the run's codes (が read as the kana word):
  // the path that keeps the opening particle apart from the word after it.
  bool OpeningRunPath(short s);
  short SepSelMainEx(short* score, short* marks, short* fallback);
  // Of three values, how many equal their maximum; flags[0..2] mark them.
  short CompareLength(const short* values, int* flags);
  void SepSelSetCorrectLine(short* lengths);
  void SepSelSusiYuusen(short* lengths, short* score);
  // Word-stem syllables of slot p's clauses less those of slot q's.
  short SepSelGokanchouYuusen(short p, short q);
  // The compound-word weights of conversion mode 1 for route g's slots.
  void SepSelFukugo(const short* lengths, short* score, short route);
  // The boundary shift among route g's first three slots.
  void SepSelShiftInRoute(short route, short* score);
  // One boundary-shift result r between slots a and b of a route: r % 10
  // names the winner (1 a, 2 b, 0 none), a non-zero tens digit makes it
  // firm, and r of 100 or more lowers the loser instead of raising the
  // winner; the loser is marked with the winner ORed with 0x10.
  void SepSelApplyShift(short r, short a, short b, short* score);
  // The long-vowel rule of a route's evaluation.
  void SepSelChoonRule(short route);

  // ---- Dependency values between clauses (sep_sel_kakari*.cpp) -----------
  // The dependency value of clause s1 on clause s2 (= s1 + 1) of path i:
  // higher is a more natural pair; 0 when either record is missing. When
  // the later clause has a numeral prefix, the feedback bits (high four of
  // byte 0) of its vector are cleared.
  short SepSelKakari(short s1, short s2, short i);
  // The boundary-pattern adjustments of a dependency value, in place.
  void SepSelKakariControl(short s1, short s2, short i, short& value);
  // The reduced rule set for paths whose correction flag is 0.
  short SepSelKakariLow(short s1, short s2, short i);
  // Corrects path i's value against the partner path whose earlier clause
  // is longer; the answer is 1 when the value changed.
  short SepSelKakariHosei(short s1, short s2, short i, short partner, short& value);
  // 0, or the modori length (1 to 7) of clause (set, i).
  short SepSelIsModori(short set, short i);
  // Of two paths that cut a reading apart around a numeral prefix: 1 when
  // the pair leans to path p, 2 to path q, 0 undecided.
  short SepSelIsRokuiin(short set, short p, short q, short flag);
  // 1 when the pair of paths p and q (equal values) is decided for p.
  short SepSelEvalModification(short set, short p, short q);
  struct KakariPair;
  short SepSelKakariBase(KakariPair& k);
  short SepSelKakariAdjust(KakariPair& k, short x);

  // ---- Route evaluation, feedback and restart (sep_sel_evaluate.cpp) ------
  // Route g's best slot and runner-up into m_nSelRouteBest/Second; sets the
  // route slots to the route's four. `ties`: how many of its first three
  // slots share the highest score.
  short SepSelEvaluate(short route, const short* score, short fallback, short ties);
  // 0 confirms a restart at the fallback instead of slot p, 1 refuses.
  int SepSelTatinaoriConfirm(short p, short fallback);
  // The slot to promote when the reading continues a committed clause, or
  // 0 for none (route 0 only).
  short IsTatinaoriRestrict(const short* score, short fallback);
  // Applies the restart rule to the scores of slots 0 to 2; 1 when a score
  // was raised.
  int SepSelFuzoTatinaori(short* score, short fallback);
  // The feedback rules among a route's first three slots (scores and
  // marks) and between the two routes' best slots (the extra marks).
  short SepSelFeedBack(short route, short* score, short fallback, short ties, const int* tieFlags,
                       short* marks);
  void SepSelFeedBackAB(short* marks, short* score, const short* fallback);
  // Tests on the clauses of answer set `set` of slots p (the earlier cut)
  // and q (the later), which start at the same position: 0 or 1.
  short FeedBackOK(short set, short p, short q);
  short FeedBackNG(short set, short p, short q);
  short FeedBackSChk(short set, short p, short q);
  short Is_fbjosi(short set, short p, short q);

  // Whether route 1's best slot is taken by exception (sep_sel_ex_kugiri.cpp):
  // 0 keep route 0's, 1 take route 1's, 10 route 1 has no best. The
  // arguments are not read.
  short SepSelExKugiri(const short* score, const short* fallback);

  // ---- Three-clause evaluation (sep_sel_kakari3.cpp) ---------------------
  // Every slot's dependency total (m_nSlotScore) and its total counted from
  // the current answer (m_nSlotScoreFront); `marks` non-zero for a slot
  // that was corrected or lost a comparison.
  void SepSelSetTotalKkr(short* marks);
  // May replace each route's best and runner-up by the totals; 1 prefers
  // route 1's best, -1 route 0's, 0 neither.
  short SepSelEvaluate3(short* marks);

  // ---- Boundary shift (sep_sel_shift*.cpp, sep_sel_settogo.cpp) ----------
  // Of paths p and q, which cut the reading apart between clauses x and
  // y (= x + 1) differently: 0 no decision; else the last digit names the
  // preferred path (1 p, 2 q), a tens digit of 1 makes it firm, and 100 or
  // more marks a result of the final tests. costP and costQ are the paths'
  // connection costs (negative when not available). Callers ask in both
  // orders and combine the two answers.
  short SepSelShift(short x, short y, short p, short q, short costP, short costQ);
  // 1 when the shift pattern (parts separated by 0xFF, ended by 0) holds
  // between front clause x and back clause y of paths p and q.
  short SepSelCheckTable(short x, short y, short p, short q, const unsigned char* pattern);
  // The ancillary-word sum test: 11 firm for p, 1 weak for p, 0.
  short SepSelShiftByFzSum(short x, short y, short p, short q);
  // The ancillary weight of clause (set, i): morae after its ending with
  // the passive and polite forms left out, plus 1 for a demerit word.
  short SepSelGetFzHyoka(short set, short i);
  // A noun with particles against the same noun bare and a suffix word
  // reading the particles' first syllables: 112 when q is the suffix
  // reading and the likelier one, 111 when p is, else 0.
  short SepSelShiftSuffix(short x, short y, short p, short q);
  // The cost stage of the shift: 112 when q is firmly cheaper, else 0.
  short SepSelShiftCost(short x, short y, short p, short q, short costP, short costQ);
  // 1 when the cost comparison leaves a clause (its record, part-of-speech
  // bytes and reading) out, or a pair of neighbouring clauses.
  short checkObjectOutsideOfConnectionCost1(const CKohoCommon* ans, const BYTE* hinsi,
                                            const unsigned char* yomi);
  short checkObjectOutsideOfConnectionCost2(const CKohoCommon* front, const BYTE* frontHinsi,
                                            const unsigned char* frontYomi,
                                            const CKohoCommon* back, const BYTE* backHinsi,
                                            const unsigned char* backYomi);
  // 1 when path p is preferred for its front clause that is a prefix word
  // standing alone, else 0.
  short SepSelSettogoYuusen(short x, short y, short p, short q);

  // ---- Candidate output (sep_out.cpp) -------------------------------------
  // Writes clause (set, i) into the engine's output clause, a numeral
  // prefix first as a clause of its own. Bits: 0x02 a clause was written,
  // 0x10 it was a prefix (the rest follows), 0x20 the reading is done.
  short SepOutMain(short set, short i);
  short SepOutSettogo(short set, short i, short kind);
  short SepOutNotSettogo(short set, short i, short kind);
  void SepOutKoho(short set, short i, int fromCat);
  // One candidate record from candidate k of clause (set, i); set -1 takes
  // the set-aside alternative m_AgnAns.
  void SepOutKohoAgn(HTBL2* record, short set, short i, short k);
  void SepOutKyokiLearnA(const CAT_KH* cat);

  // ---- Candidate shift (sep_sft.cpp) --------------------------------------
  // Moves the answers on by one clause after an output.
  void SepSftMain();
  void SepSftA();
  void SepSftB();
  void SepSftC();
  void SepSftAgn(short set, short route);
  const KHSUB* SepSftAgnSelectKohoB(short slot, const KHSUB* row);
  const KHSUB* SepSftAgn2SelectKohoB(short slot, const KHSUB* row);
  const KHSUB* SepSftSelectKohoB(short slot, const KHSUB* row);
  // The candidate of (set, i) that carries the co-occurrence word of slot
  // `from`'s result of the same set, or null.
  const KHSUB* SepSftGetCatKoho(short set, short i, short from);

  // ---- Dependency-passing rules of the styles (sep_pass_kakari.cpp) -------
  // 1 when the style's rules refuse candidate row `row` (at `offset` from
  // the clause start) as the receiver of the clause before's dependency.
  short PassKakariHanasi(short kakari, short testKind, short row, short offset);
  short PassKakariBungo(short kakari, short testKind, short row, short offset);
  short PassKakariHanasiFz(short kakari, short testKind, short row, short offset);
  short PassKakariBungoFz(short kakari, short testKind, short row, short offset);

  // ---- Numerals -----------------------------------------------------------
  // Renders `digits` ASCII digits as a numeral of the notation kind into
  // the engine's numeral buffer; its length in bytes, 0 when none.
  short SuusiHyokiMake(short kind, short count, const unsigned char* digits);

  // ---- Proof-reading and comments -----------------------------------------
  // Every proof-reading request of the session by mode: 1 a pass over all
  // clauses, 2 a pass from `clause`, 3 and 4 the automatic correction of a
  // clause and its undo, 5 the proof-reading features of a learned clause
  // (`info` its 20 part-of-speech bytes), 6 the jump positions, 7 and 8
  // bracket alignment, 9 clearing the offered corrections
  // (analysis_prf_main.cpp). 0 for any failure.
  short SepProofRead(short mode, short clause, unsigned char* info);
  // The pass from clause `start` of the composition, the clauses walked
  // last to first: 1 when some check reported something.
  short ProofReadMain(short mode, short start);
  short ProofReadCorrect(short clause);
  short ProofReadUndo(short clause);
  short ProofReadSetInfo(short clause, unsigned char* info);
  short ProofReadJumpPos();
  // The offered corrections (analysis_prf_correct.cpp): emptied; the
  // replacement record of one clause (1 when it holds a replacement or an
  // alternative); the corrected texts offered as side candidates (1 when
  // any); and a chosen correction applied: the committed characters it
  // moved back into the composition.
  void ClearProofCorrectString();
  int PrfGetKouseiReplaceInfo(CBunsetu& clause, tag_PRFREPLACE& record, int correcting);
  int UpdateProofCorrectString(int correcting);
  int ProofCorrectMain();
  // The tip kind of side candidate `cursor` (of `offered`, fewer than 5)
  // moves to the front of the correction-tip order.
  void LearnKouseiRepOrder(int cursor, int offered);
  // Ra-nuki, sa-ire and passive (analysis_prf_ranuki.cpp): the tests, the
  // checks that comment, the corrections of the clause notation (1 when
  // rewritten; the record may be null), their restores, and the reading
  // position of the offending kana in the composition (0 none).
  bool PrfIsRanuki1Dan(const CBunsetu& clause) const;
  bool PrfIsRanukiJyodou(const CBunsetu& clause) const;
  bool PrfIsRanuki(const CBunsetu& clause) const;
  bool PrfIsSaire(const CBunsetu& clause) const;
  int PrfChkRanuki(const CBunsetu& clause, tag_PRF_EXPLAININFO& explain);
  int PrfChkSaire(const CBunsetu& clause, tag_PRF_EXPLAININFO& explain);
  int PrfCorrectRanuki1Dan(CBunsetu& clause, tag_PRFREPLACE* record);
  int PrfCorrectRanukiJyodou(CBunsetu& clause, tag_PRFREPLACE* record);
  int PrfCorrectRanuki(CBunsetu& clause, tag_PRFREPLACE* record);
  int PrfCorrectSaire(CBunsetu& clause, tag_PRFREPLACE* record);
  int PrfRestoreRanuki1Dan(CBunsetu& clause);
  int PrfRestoreRanukiJyodou(CBunsetu& clause);
  int PrfRestoreRanuki(CBunsetu& clause);
  int PrfRestoreSaire(CBunsetu& clause);
  short PrfChkRanukiPos(const CBunsetu& clause) const;
  short PrfChkSairePos(const CBunsetu& clause) const;
  int PrfChkUkemi(const CBunsetu& clause, short count, const tag_KEITAISO* morphemes);
  // Checks of other families the pass runs (each 1 when it reported).
  int PrfChkBuntai(const CBunsetu& clause, short count, const tag_KEITAISO* morphemes,
                   tag_PRF_STATE& state);
  int PrfChkJyoshiRenzoku(const CBunsetu& clause, short count, const tag_KEITAISO* morphemes,
                          tag_PRF_STATE& state);
  int PrfChkSyusyoku(const CBunsetu& clause, short count, const tag_KEITAISO* morphemes,
                     tag_PRF_STATE& state);
  int PrfChkHitei(const CBunsetu& clause, short count, const tag_KEITAISO* morphemes,
                  tag_PRF_STATE& state);
  int PrfChkBroken(const CBunsetu& clause, short count, const tag_KEITAISO* morphemes);
  int PrfCorrectBroken(CBunsetu& clause, tag_PRFREPLACE* record);
  int PrfRestoreBroken(CBunsetu& clause, tag_PRFREPLACE* record);
  int PrfChkKeigo(const CBunsetu& clause, short count, const tag_KEITAISO* morphemes,
                  tag_PRFREPLACE& record, tag_PRF_EXPLAININFO& explain, int flag);
  int PrfChkKenjougoKondou(const CBunsetu& clause, short count, const tag_KEITAISO* morphemes,
                           tag_PRFREPLACE& record, tag_PRF_EXPLAININFO& explain, int flag);
  int PrfGetReplaceInfoKeigo(CBunsetu& clause, tag_PRFREPLACE& record);
  int PrfGetReplaceInfoKenjougoKondou(CBunsetu& clause, tag_PRFREPLACE& record);
  short PrfChkKeigoPos(const CBunsetu& clause, short count, const tag_KEITAISO* list);
  short PrfChkKenjougoKondouPos(const CBunsetu& clause, short count, const tag_KEITAISO* list);
  int PrfChkDateFormatConv(const CBunsetu& clause);
  int PrfGetReplaceInfoDateFormatConv(CBunsetu& clause, tag_PRFREPLACE& record);
  int PrfChkCharCode(const CBunsetu& clause);
  // Bracket alignment (analysis_prf_kakko.cpp): gives the partner of a
  // single-bracket clause the bracket that matches the clause's notation,
  // and puts the partner's earlier notation back when the pair breaks.
  // AlignKakko works on the view's current clause and leaves partners
  // before `limit` alone; 1 when the partner was changed.
  int AlignKakko(CBunsetu& clause, short limit);
  short PrfAlignAllKakko(short count);
  short PrfAlignKakko(short clause);
  // Word-class and sentence-end tests of the current clause of a view
  // (analysis_prf_word.cpp): a noun, a formal noun after its modifier
  // (strict: only after a noun with の or a word that modifies it), the
  // end of a sentence, and whether record i of the morpheme list is a
  // conjunctive particle (the custom test: a particle of class 0x01 that
  // is no adverbial one).
  bool IsMeishi(const CBunsetu& clause) const;
  bool IsKeishikiMeishi(const CBunsetu& clause, int strict) const;
  bool PrfIsBunmatu(const CBunsetu& clause) const;
  bool IsSetuzokuJosi(const CBunsetu& clause, short i, const tag_KEITAISO* list) const;
  bool IsSetuzokuJosiCustom(const CBunsetu& clause, short i, const tag_KEITAISO* list) const;
  // The repeated-particle check's tests (analysis_prf_jyoshi.cpp): how
  // often the clause ends in particle `index` (の, で, が, を; 2 for が at
  // both ends of the ancillary part, 0 when not), the first particle the
  // clause ends in (-1 none), and the pass's information test.
  short Chk1Jyoshi(const CBunsetu& clause, short index) const;
  short PrfIsJyoshi(const CBunsetu& clause, short count, const tag_KEITAISO* morphemes) const;
  int Chk1JyoshiKouseiInfo(const CBunsetu& clause, short value) const;
  // The style check's parts (analysis_prf_buntai.cpp): the check on the
  // classified kind (1 polite, 2 plain) with the pass's state, a polite
  // and a plain sentence end, an imperative record, and the class the
  // pass's information request reads (1 polite, 2 plain, 0 neither).
  int ChkBuntaiSub(const CBunsetu& clause, unsigned short kind, tag_PRF_STATE& state);
  bool PrfIsKeitai(const CBunsetu& clause, unsigned short count, const tag_KEITAISO* morphemes) const;
  bool PrfChkJoutai(const CBunsetu& clause, unsigned short count, const tag_KEITAISO* morphemes) const;
  bool IsMeirei(const CBunsetu& clause, short i, const tag_KEITAISO* morphemes) const;
  short PrfGetBuntai(const CBunsetu& clause, short count, const tag_KEITAISO* morphemes) const;
  // The modifier-chain check's tests (analysis_prf_syusyoku.cpp): a noun
  // with に or の alone behind it, a noun with による, に関する and its
  // kind, a clause that modifies the next, one that does so only at a
  // chain's start (と言う, and て forms), one whose head may end a chain,
  // and the pass's information test.
  bool IsMeishiNi(const CBunsetu& clause, unsigned short count, const tag_KEITAISO* morphemes) const;
  bool IsMeishiNo(const CBunsetu& clause, unsigned short count, const tag_KEITAISO* morphemes) const;
  bool IsNiyoru(const CBunsetu& clause, unsigned short count, const tag_KEITAISO* morphemes) const;
  bool IsNikansuru(const CBunsetu& clause, unsigned short count, const tag_KEITAISO* morphemes) const;
  bool IsRentai(const CBunsetu& clause, unsigned short count, const tag_KEITAISO* morphemes) const;
  bool IsRentaiStartOnly(const CBunsetu& clause, unsigned short count,
                         const tag_KEITAISO* morphemes) const;
  bool IsJyoshiTukiWord(const CBunsetu& clause) const;
  bool ConfirmRentai(const CBunsetu& clause) const;
  int PrfIsSyusyoku(const CBunsetu& clause, short count, const tag_KEITAISO* morphemes) const;
  // The double-negation check's parts (analysis_prf_hitei.cpp): the walk
  // of one clause's records with the pass's state; whether record i is a
  // negation (0: the word is a negative adjective; pending: a later
  // negation waits, which lets more nouns count), an exception to it (an
  // apology), a break of the chain, a negation that hands the waiting one
  // on to this clause, a condition, an obligation with the waiting
  // negation at `position`, a rhetorical question or invitation, and a noun
  // with のように.
  int ChkHiteiMain(const CBunsetu& clause, short count, const tag_KEITAISO* morphemes,
                   tag_PRF_STATE& state);
  bool IsHitei(const CBunsetu& clause, short i, const tag_KEITAISO* morphemes, int pending) const;
  bool PrfIsHitei(const CBunsetu& clause, short i, const tag_KEITAISO* morphemes) const;
  bool IsHiteiKeiyousi(const CBunsetu& clause, const tag_KEITAISO* morphemes, int pending) const;
  bool IsHiteiException(const CBunsetu& clause, short i, const tag_KEITAISO* morphemes) const;
  bool IsSorry(const CBunsetu& clause, short i, const tag_KEITAISO* morphemes) const;
  bool IsHiteiAbort(const CBunsetu& clause, short i, const tag_KEITAISO* morphemes) const;
  bool IsPossibleFukubun(const CBunsetu& clause, short i, short count, const tag_KEITAISO* morphemes,
                         short position) const;
  bool IsKatei(const CBunsetu& clause, short i, const tag_KEITAISO* morphemes) const;
  bool IsToui(const CBunsetu& clause, short position, short i, const tag_KEITAISO* morphemes) const;
  bool IsKanyu(const CBunsetu& clause, short i, const tag_KEITAISO* morphemes) const;
  bool IsMeishiNoYouni(const CBunsetu& clause, short i, const tag_KEITAISO* morphemes) const;
  // The colloquial-expression check's parts (analysis_prf_broken.cpp): 1
  // when a word makes the finding at a morpheme end regular (うるんだ); the
  // six detectors (i-dropping, ん for の, fixed contractions, ん for ない,
  // ちゃう, ちゃ), each giving up to five reading positions and, for the
  // contraction packs, their rows; the corrections of the working reading
  // in the record, each made whole or not at all.
  short PrfBrokenIsTaishougai(const CBunsetu& clause, short position, short kind) const;
  bool PrfIsBrokenInuki(const CBunsetu& clause, short count, const tag_KEITAISO* morphemes,
                        short* positions) const;
  bool PrfIsBrokenHatuon(const CBunsetu& clause, short count, const tag_KEITAISO* morphemes,
                         short* positions) const;
  bool PrfIsBrokenMorph(const CBunsetu& clause, short count, const tag_KEITAISO* morphemes,
                        short* positions, short* rows) const;
  bool PrfIsBrokenHiteiNn(const CBunsetu& clause, short count, const tag_KEITAISO* morphemes,
                          short* positions, short* rows) const;
  bool PrfIsBrokenChauTesimau(const CBunsetu& clause, short count, const tag_KEITAISO* morphemes,
                              short* positions, short* rows) const;
  bool PrfIsBrokenChaTeha(const CBunsetu& clause, short count, const tag_KEITAISO* morphemes,
                          short* positions, short* rows) const;
  int PrfCorrectBrokenHatuon(CBunsetu& clause, short count, const tag_KEITAISO* morphemes,
                             tag_PRFREPLACE* record);
  int PrfCorrectBrokenInuki(CBunsetu& clause, short count, const tag_KEITAISO* morphemes,
                            tag_PRFREPLACE* record);
  int PrfCorrectBrokenMorph(CBunsetu& clause, short count, const tag_KEITAISO* morphemes,
                            tag_PRFREPLACE* record);
  int PrfCorrectBrokenHiteiNn(CBunsetu& clause, short count, const tag_KEITAISO* morphemes,
                              tag_PRFREPLACE* record);
  int PrfCorrectBrokenChauTesimau(CBunsetu& clause, short count, const tag_KEITAISO* morphemes,
                                  tag_PRFREPLACE* record);
  int PrfCorrectBrokenChaTeha(CBunsetu& clause, short count, const tag_KEITAISO* morphemes,
                              tag_PRFREPLACE* record);
  int PrfCorrectBrokenSub(CBunsetu& clause, short count, const tag_KEITAISO* morphemes,
                          tag_PRFREPLACE* record, const tagBROKEN_PACK* pack, const short* positions,
                          const short* rows);
  // The proof-reading texts of a clause, and the explanation of a pass
  // (analysis_prf_result.cpp).
  short PrfCheckCancelRepeatedNameChange(int index) const;
  void PrfSetExplanation(CExplainView& view,
                         const std::vector<tag_PRF_EXPLAININFO>& records) const;
  // The similar-homophone candidate mode: starts with the homophones of
  // the current clause's homophone comment data (none: the mode stays as
  // it was); ends with its list emptied (analysis_cmnt.cpp).
  void StartYokunitaDouongoKohoMode();
  void EndYokunitaDouongoKohoMode();
  // Width unification of the notations of the composition's clauses
  // (sep_uni.cpp); 0 when the unification is off.
  short SepUnifyZnhnMain();
  // Unifies the notation of one clause's word (its reading `yomi`; the
  // notation `hyokiBytes` bytes, at most 100 units, replaced in place) with
  // its word record's code, part-of-speech bytes and notation kind, and the
  // clause's attribute bytes; 1 when the notation was replaced.
  short SepUniExchgZnhnHyoki(const unsigned char* yomi, short yomiLen, WCHAR* hyoki,
                             short* hyokiBytes, DWORD* tangoNo, BYTE* hinsi,
                             const unsigned char* attr, short count, BYTE tangoAttr);
  // A dictionary word of the reading, of the word's classes, whose notation
  // is `target`: it becomes the word (notation, code, part of speech); 1.
  short SepUniDicCheck(const unsigned char* yomi, short yomiLen, const WCHAR* target,
                       WCHAR* hyoki, short* hyokiBytes, DWORD* tangoNo, BYTE* hinsi);
  // Non-zero when the lookup's notation holds an environment-dependent
  // character (the analyser's current word for a null lookup).
  int ChkCharCode(const tagDICGET* get);
  // The first (first 1) or next comment record of the current word that
  // the candidate list shows: 1 with the record filled, 0 when none is left.
  int ReadCmntData(tagCMNTGET* record, int first);
  // The lookup of clause k's word for its comments: its stem reading in
  // m_szLookYomi, its part of speech as the condition (any: every one)
  // into lookup->pHinsi (19 bytes), its word number; the word number.
  DWORD SetDicgetForCmnt(short k, tagDICGET* lookup, int any);
  // 1 when the lookup's hit is clause k's word (oneClause: one that the
  // rows of the clause's candidate list take).
  int CmntTangoMatch(short k, const tagDICGET& lookup, int oneClause);
  // Runs the proof-reading comment data of the view's clause: 1 when a
  // comment was set; flags receive the replacement bits (1 a correction,
  // 2 a misuse comment to insert).
  int PrfChkKouseiCmnt(CBunsetu& clause, DWORD& flags, int count, const tag_KEITAISO* morphemes,
                       tag_PRF_EXPLAININFO& explain);
  // Attaches a proof-reading comment to the clause at `position` of the
  // view (never to a confirmed one): 1 when stored.
  int PrfSetResult(const CBunsetu& clause, short position, short, const WCHAR* text) const;
  // The similar-homophone candidate mode and its notations.
  int IsYokunitaDouongoKohoMode() const { return m_nDouongoMode != 0 ? 1 : 0; }
  int IsYokunitaDouongo(const WCHAR* text, int len) const;

  // ---- Candidate writer (analysis_zzbuf.cpp) ------------------------------
  // Write the current word as a candidate covering `len` reading codes:
  // 0 written or refused, -1 when the list cannot grow. `report` asks for
  // the entry's position (into *pos, or *subPos for a sub-candidate); `sub`
  // writes a sub-candidate behind the main candidate at *pos; `cmnt` is
  // not used (every entry starts without comment). ZzbufWriteCore adds the
  // width variants, ZzbufWrite the kana filter and the alphabet variants.
  short ZzbufWriteSub(short len, int report, int sub, short* pos, const WCHAR* cmnt, short* subPos);
  short ZzbufWriteCore(short len, int report, int sub, short* pos, const WCHAR* cmnt,
                       short* subPos);
  short ZzbufWrite(short len, int report, int sub, short* pos, const WCHAR* cmnt, short* subPos);
  // The kana filter of literary mode over the current notation; what it
  // changed is kept for the entry.
  void KohoKanaFilter();
  // Adds a comment line to an entry (once, at most 100 units in all): 0
  // only when the text buffer cannot grow.
  int AddCmnt2Koho(short entry, const WCHAR* text);
  // Moves one entry; 0 when the positions are equal.
  int moveKoho(unsigned short from, unsigned short to);
  // The entry's notation and tail kana into out (101 units); its length.
  int getHyokiAtKoho(int entry, WCHAR* out);
  // The reading and attributes of the clause being listed.
  unsigned char* KohoYomi() const;
  unsigned char* KohoYomiAtr() const;
  // The current word's information bytes as an entry holds them (20, the
  // last 0).
  void WordInfo20(BYTE* out) const;
  // An entry written for the current word takes the class byte, the ending
  // length and the connection class of the current row (a dictionary word
  // of the row table's first slot only).
  void SetRowClassBytes(HTBL& entry, DWORD flags) const;
  // The word-information record of the clause `offset` clauses after the
  // current one (-1 the one before), or null.
  HTBL2* KohoClauseRecord(int offset) const;
  // The entry's display text (notation and the hiragana of its tail, with
  // the kana filter when `filtered`) into out (room for 101 units); its
  // length.
  int KohoDisplayText(const HTBL& entry, WCHAR* out, bool filtered);

  // ---- Duplicate checks and width variants (analysis_same_check.cpp) ------
  // 1 when the current word may be written, 0 when the list shows it
  // already (the entry there may take its information), -1 refused.
  short SameCheck(short len, int report, int sub, short* pos, short* subPos);
  short SameCheckSub(WCHAR* entryText, WCHAR* newText, short len, int report, int sub, short* pos,
                     short* subPos);
  // Width unification of a notation in place (at most 100 units): 0 only
  // when the unified text would not fit.
  int zenHanUnityHyoki(WCHAR* notation, short* len, short kind);
  // 1 when width variants of the candidate are made.
  short chkMakeZenHanHyoki(const WCHAR* notation, short len, DWORD flags, const BYTE* info, int sub,
                           const unsigned char* attr, short readLen, BYTE hyokiKind);
  // Turns the notation into its full-width (full 1) or half-width variant
  // in place; 1 when it changed.
  int makeZenHanHyoki(int full, WCHAR* notation, short* len);

  // ---- Derived candidates (analysis_jikoho_derive.cpp) --------------------
  // Each answers 0 when done (also when nothing applied), -1 when the list
  // cannot grow.
  short ReconvOrgMake(const WCHAR* text);
  short KakkoKohoMake();
  short KataMake();
  short MitoZzbufSet(short len, const unsigned char* reading, const unsigned char* attr);
  short MitoWrite(short len, const unsigned char* reading, const unsigned char* attr);
  // The length left after a trailing particle of the first `len` codes, 0
  // when none (`skip` particle matches are passed over first).
  short JosiCheck(short len, const unsigned char* reading, short skip, const unsigned char* attr);
  short alphaHenkanMake();
  short atoHenkanMake(unsigned short kind, unsigned short keyTop);
  // One after-conversion candidate; 0 only when its write failed.
  int addAtoHenkanHyoki(DWORD form, short len, const unsigned char* source, short sourceLen);
  // The current word becomes a derived candidate without notation.
  void SetDerivedWord();

  // ---- Candidate placement (analysis_koho_pos.cpp) ------------------------
  // Where the entry just filled in at the end of the list goes (0 to its
  // count); may mark it as a variant (priority 0xFFFFFFFF).
  short GetKohoPos(short len, int sub, const short* mainPos);
  short jikoho_dynamic_exchange(int kind, short len, short start, short& pos);
  // The personal-name rules of an unlearned word (around the clause's
  // neighbours); they move p.
  void PlaceByName(short len, short start, short& p);
  // 1 when the reading is a personal suffix and the notation (given in
  // bytes) one of its listed forms.
  static int check_ninshou_setsubisi(const unsigned char* reading, short len,
                                     const unsigned char* notation, short bytes);
  // 0 when the strings are equal up to the case of Latin letters (each
  // width on its own), else 1.
  static int kohoBufStricmp(const WCHAR* a, int lenA, const WCHAR* b, int lenB);

  // ---- Candidate list assembly (analysis_jikoho.cpp) ----------------------
  short SortKoho();
  short ZzbufSet(short maxStem);
  // The current word with its comments and substitutes: 1, or -1 when the
  // list cannot grow.
  short SetKohoBufSub(short len);
  // One comment record of the word whose main entry is at *mainPos:
  // attaches its text and writes its substitutes; plainCount counts the
  // plain comments of the word. 0 go on, 1 no further record is read, -1
  // when the list cannot grow.
  short SetKohoBufSubCmnt(const tagCMNTGET& record, short len, short* mainPos, int* plainCount);
  void adjustYoureiIDinKoho();
  // Rebuilds the alternative analyses of a clause whose candidate was
  // taken: 1, or 0 when there is no row table or more than six were found.
  int JikohoUpdateWideTblLast(short clause);

  // ---- Address forms (analysis_addr.cpp) ----------------------------------
  // The current word as a candidate, once per address form it derives:
  // 0 derived, 1 written unchanged, -1 when the list cannot grow.
  short SepAddDeriveAddress(short n);
  // 1 when the engine's output clause was turned into its first address
  // form.
  int SepOutDeriveAddress(const unsigned char* yomi, short n);
  // Puts the prefecture stored for the clause in front of a notation that
  // lacks one (the buffer holds 4 more units); 1.
  int SepGetFullAddress(short clause, WCHAR* notation);

  // =========================================================================
  // Members, in their fixed order.

  // 1. Links.
  CConvertEngine* m_pEngine{};  // not owned; every method reads the session settings through it
  CManager* m_pManager{};       // not owned; receives the error events
  CCmntManager* m_pCmntMng{};   // owned; also handed back to the creator
  CQuibDic* m_pDic{};           // not owned; every dictionary request goes through it

  // 2. Similar-homophone mode (proof-reading).
  LONG m_nDouongoMode{};
  std::vector<std::u16string> m_vDouongoHyoki{};

  // 3. The reading, borrowed from the engine during a segmentation.
  unsigned char* m_pYomi{};     // reading codes
  unsigned char* m_pYomiAtr{};  // per code: 0x08 half width, 0x10 fixed form, 0x20 alphabet
                                // mode, 0x80 the second kind of fixed form
  WORD* m_pYomiMark{};          // per code a mark; 0xFFFF none

  // 4. Route slots: the B answers of the route being examined (4r, 4r+1,
  // 4r+2) and its last slot (4r+3).
  SHORT m_nRouteSlot[kRouteSlots]{};

  // 5. Answer word records.
  TANGO_INF m_aTangoA[kRouteCount]{};
  TANGO_INF m_aTangoB[kSlotCount]{};
  TANGO_INF m_aTangoKh[kSlotCount]{};

  // 6. Row answers (answer set 3).
  BYTE m_aHinVecRow[kSlotCount][kHinVecLen]{};
  SHORT m_nAnsRow[kAnsRowCount]{};                // row numbers; -1 no row
  BYTE m_byKohoRow[kSlotCount][kKohoRowCount]{};  // candidate rows; kNoRow none
  BYTE m_byKoyuNot[kSlotCount]{};                 // proper-noun exclusion code per slot

  // 7. Selection work of clause segmentation.
  SHORT m_nSelSlot[2]{};  // [0] the chosen slot, [1] the competing slot of route 1
  SHORT m_nSelRouteBest[kRouteCount]{};
  SHORT m_nSelRouteSecond[kRouteCount]{};
  SHORT m_nSlotScore[kSlotCount]{};       // dependency total of each slot
  SHORT m_nSlotScoreFront[kSlotCount]{};  // the same with clause 0 on clause 1
  SHORT m_nSlotValue[kSlotCount]{};       // clause 2 on clause 3 of each slot
  SHORT m_nRouteValue[kRouteCount]{};     // clause 1 on clause 2 of each route's best slot
  // Marks of the evaluation within a route and of the final comparison: 0
  // none; the slot's own number | 0x40 when the dependency correction
  // applied to it; the winner's number | 0x10 when it lost to that slot.
  SHORT m_nSlotMark[kSlotCount]{};
  SHORT m_nSlotMarkEx[kSlotCount]{};

  // 8. The B answers: two routes of four clause slots.
  KHSUB m_aAnsB[kSlotCount]{};

  // 9. The candidate-row table (kKhTblRows rows); null outside the work
  // memory.
  KHTBL* m_pKhTbl{};

  // 10. Phrase-assembly state.
  SHORT m_nKohoCur{};    // the current row: the row last written or parsed
  SHORT m_nCurLen{};     // length of the word being looked up, from the phrase start
  SHORT m_nMaxLen{};     // reading left after the phrase start, at most 60
  SHORT m_nStepCnt{};    // lengths looked up for the phrase
  SHORT m_nExtraMode{};  // 1: a numeral prefix or a numeral was recognised
  SHORT m_nAffix{};      // low nibble the numeral prefix (1-9); high nibble 0xF numeral mode
  static constexpr int kNumeralMode = 0xF0;
  SHORT m_nSuusiLen{};   // the numeral's length in numeral mode
  SHORT m_nSaveLen{};    // the state to resume after a failed numeral test
  SHORT m_nSaveAffix{};
  SHORT m_nAffixFreeLen{};  // length of the last hit without prefix or numeral
  // The picker's memory of the row the dictionary last confirmed (-1 none),
  // the class, record and notation kind it was confirmed with.
  SHORT m_nDicChkRow{};
  SHORT m_nDicChkCls{};
  BYTE m_byDicChkRec[kHinVecLen]{};
  BYTE m_byDicChkKind{};
  BYTE m_byUnionHin[kHinVecLen]{};  // the union of the vectors of the longest rows
  BYTE m_byAnsHit[kHinVecLen]{};    // the hit record of the picked word
  BYTE m_byHitKoyu{};               // its proper-noun byte

  // 11. Ancillary-word parse.
  const FUZO_TABLE* m_pFuzoTbl{};             // the set chosen by ParseFuzoInit
  WORD m_nFuzoStack{};                        // parse records ever pushed (wraps)
  FUZO_STACK m_aFuzoStack[kFuzoStackSize]{};  // the ring
  FUZO_STACK m_FuzoWork{};                    // the current parse record
  SHORT m_nFuzoEnd{};                         // the end E of the extension under way
  BYTE m_byJiritsuConn[kFuzoClassLen]{};      // connection class of the independent word
  SHORT m_nFuzoCur{};                         // ring slot that completed a word; -1 none
  BYTE m_byFuzoConn[kFuzoClassLen]{};         // class bytes of that word

  // 12. Phrase-analysis counters.
  SHORT m_nSettouCnt{};   // prefix words the phrase took
  SHORT m_nSuusiState{};  // the numeral conversion's last answer; -1 off for the phrase
  SHORT m_nSusiKohoCnt{};  // numeral notations made for the current lookup
  unsigned char m_szSusiYomiBuf[kSusiYomiRoom]{};  // digits parsed from a kana numeral
  SHORT m_nKoteiLen{};    // length of the fixed form looked up
  SHORT m_nNameLen{};     // longest reading the dependency test tried as a proper name
  SHORT m_nNameFlag{};    // 1 when that reading is a personal name
  LONG m_bNameSwitch{};   // proper names are tried (the pick of a third trial)
  LONG m_nAltPick{};      // the alternative pick under way (low byte: its slot), 0 none
  BYTE m_byKohoList[kKohoRowCount]{};  // candidate order list, kNoRow after its end
  SHORT m_nKohoListCnt{};
  SHORT m_nKohoFirst{};  // first row of the phrase
  SHORT m_nKohoEnd{};    // row after its last

  // 13. Co-occurrence selection state.
  SHORT m_nCatSelState{};  // kCatReset after a reset, kCatPreKaku after a pre-confirmed clause
  static constexpr SHORT kCatReset = 0x1000;
  static constexpr SHORT kCatPreKaku = 0x1014;
  SHORT m_nCatSavedSel[2]{};
  SHORT m_nCatSavedNext[2]{};
  SHORT m_nCatSavedBest[2]{};
  SHORT m_nCatSavedSecond[2]{};
  SHORT m_nCatBun{};     // the slot whose clauses are matched
  SHORT m_nCatPass{};    // 1 selection; 6, 7, 8 the re-analysis passes
  static constexpr SHORT kPassKakari = 6;
  static constexpr SHORT kPassKaku = 7;
  static constexpr SHORT kPassKousei = 8;
  SHORT m_nCatResult{};  // best level recorded for the slot
  SHORT m_nCatKh1Mode{};
  SHORT m_nCatKh2Mode{};
  SHORT m_nCatMatLevel{};
  SHORT m_nCatMatKind{};
  SHORT m_nCatMatSide{};
  // How the selection's walk of a slot's row pairs tries the class lists
  // (CatMatBunsetu): kCatClassDeferred in its first walk (m_bCatClassSeen:
  // one was met), then kCatClassOwnWord; kCatClassNever elsewhere.
  BYTE m_byCatClassWalk = 0;
  bool m_bCatClassSeen = false;
  SHORT m_nKyoRow1{};  // rows of the pair being matched
  SHORT m_nKyoRow2{};
  DWORD m_dwCatMatFlags{};
  DWORD m_dwCatExactHit{};
  SHORT m_nCatAnsEnd{};

  // 14. Answer records of segmentation; a candidate slot whose first byte
  // is 0 is empty.
  KHSUB m_aAnsA[kRouteCount]{};
  KHSUB m_AnsCur{};
  KHSUB m_aKohoCur[kKohoCurCount]{};
  KHSUB m_aKohoA[kRouteCount][kKohoCurCount]{};
  KHSUB m_aKohoB[kSlotCount][kKohoBCount]{};
  // The alternative candidate set aside for the clause after the current
  // one, and per route for the clause after its A answer (byState 0 none).
  KHSUB m_AgnAns{};
  KHSUB m_aGroupAgnAns[kRouteCount]{};

  // 15. Category results of co-occurrence selection.
  CAT_KH m_aCatCur[kRouteCount]{};  // answer set 0, by route
  CAT_KH m_aCatA[kSlotCount]{};
  CAT_KH m_aCatB[kSlotCount]{};
  CAT_KH m_aCatKh[kSlotCount]{};
  CAT_KH* m_pCatKh1{};  // the results that receive the pair's first and second word
  CAT_KH* m_pCatKh2{};
  CCatTng* m_apCatTngRow[kSlotCount]{};  // word slot of each slot's row answer

  // 16. Co-occurrence word slots.
  CCatTngMng m_aCatTng{};

  // 17. Segmentation work.
  SHORT m_nParaStep{};               // slot number + 1 of the phrase to analyse next; 0 none
  SHORT m_nParaOfs{};                // offset of that phrase from the route start
  SHORT m_nSettogoOut{};             // prefix pieces of the current clause already output
  SHORT m_nParaStop{};               // no longer word can exist at the phrase start
  SHORT m_nSlotValid[kSlotCount]{};  // 1: the slot may be chosen
  SHORT m_nRouteValid[kRouteCount]{};
  SHORT m_nRouteBest[kRouteCount]{};  // chosen slot of each route; -1 none
  SHORT m_nUraLen[kSlotCount]{};      // length offered for the third trial
  SHORT m_nUraFlag[kSlotCount]{};     // bit 0: it may take a longer phrase
  SHORT m_nUraSrc[kRouteCount]{};     // slot copied into the third trial; -1 none
  // 1: the slot's boundary is the next shorter pick, offered where no
  // boundary rule named one for the route's third slot.
  SHORT m_nNextShorter[kSlotCount]{};
  SHORT m_nUraLenSel[kRouteCount]{};
  PRE_KAKU* m_pPreKaku{};  // the pre-confirmed clause record in use
  LONG m_bPickFallback{};
  // The seed row of the current reading stands for no committed clause
  // (the reading itself begins with ancillary words): it answers only
  // where no independent word at the start reaches beyond its run.
  LONG m_bLooseSeed{};
  // Slots (one bit each) whose phrase holds a seed after a typed symbol.
  DWORD m_dwSymbolSeeds{};
  LONG m_bSeedTrial{};  // the pick runs without its loose seed
  // Per slot, the ancillary run of a loose seed that gave way to a word in
  // the slot's pick (realln 0: none); the slot's alternative picks answer
  // with it (PickOverLooseRunForAlt).
  KHTBL m_aLooseRun[kSlotCount]{};
  SHORT m_nYomiPosCur{};  // reading position of the current clause
  // The longest word end among the candidates of each route's A answer
  // ([0], [1]) with a second value per route ([2], [3]), and the current
  // clause's copies of them.
  SHORT m_nGroupMaxJiritsu[2 * kRouteCount]{};
  SHORT m_nNowMaxJiritsu{};
  SHORT m_nNowMaxJiritsu2{};

  // 18. The word of the current clause.
  TANGO_INF m_TangoCur{};

  // 19. Special answer (answer set 10).
  SHORT m_nAnsSpWork[2]{};
  KHSUB m_AnsSp{};
  TANGO_INF m_TangoSp{};

  // 20. Co-occurrence matching work.
  CAT_LOC m_CatLoc1{};
  CAT_LOC m_CatLoc2{};
  unsigned char m_szCatLastYomi[kLookYomiMax + 1]{};
  KHSUB m_CatLastKoho{};
  const unsigned char* m_pCatPreYomi{};
  SHORT m_nCatPreLen{};
  BYTE m_abyCatZokPair[2]{};  // (class, value) of the other word a class entry matched

  // 21. The re-analyser (owned).
  CAgnCat* m_pAgnCat{};

  // 22. Segmentation counters.
  SHORT m_nKnblst[kRouteCount]{};  // start of each route in the reading
  SHORT m_nYomiLen{};              // end of the reading to segment
  SHORT m_nKnbNext{};              // carried from run to run
  SHORT m_nLastSepKind{};          // -1 after a full reset
  SHORT m_nSaveKnblst[kRouteCount]{};
  SHORT m_nSaveKnbNext{};
  SHORT m_nSaveYomiPos{};
  SHORT m_bSaveValid{};
  SHORT m_nKeepKnblst[kRouteCount]{};
  SHORT m_nKeepKnbNext{};
  SHORT m_nMitorokuLen{};
  SHORT m_nMitorokuPos{};  // where the unregistered word of the chosen slot starts
  SHORT m_nJinmeiSel{};
  // Per slot: its trial is still worth analysing in the kernel call under
  // way. One set per analyser, so that sessions segmenting on their own
  // threads never share it.
  LONG m_bSlotTry[kSlotCount]{};

  // 23. Segmentation exception rules and their learner.
  EXCEPT m_Except{};
  EXC_GAK m_ExcGak{};

  // 24. Segmentation start flags (0 after NakaInit) and the proof-reading
  // state words.
  SHORT m_nSepFirst{};  // 1: the next run starts a new reading
  SHORT m_nDicChk{};    // 1: the dictionary check of the reading was made

  // 25. The learned ancillary-word output table, newest first.
  FUZO_OUT m_aFuzoOut[kFuzoOutCount]{};

  // 26. Co-occurrence dictionary results.
  SHORT m_nCatSide{};  // 0 the first side, 1 the second, 2 the case pass's third
  KHSUB* m_pCatKoho{};
  const unsigned char* m_pCatYomi{};
  const unsigned char* m_pCatYomiAtr{};
  SHORT m_nCatLookPhase{};
  DWORD m_dwCatTango{};
  BYTE m_abyProNounImi[14]{};  // seven (class, value) pairs

  // 27. Co-occurrence buffers, allocated by NakaNewMemory; m_pCatWork is
  // non-null exactly while they exist and points at the first.
  void* m_pCatWork{};
  KYO_BUF* m_pKyoTbl{};         // kKyoBufCount records
  KYO_TBL* m_pKyoBuf{};         // kKyoBufRows rows
  KYO_TBL* m_pKyoWork{};        // kKyoWorkRows rows
  BYTE* m_pCatBufL{};           // kCatBufLSize bytes
  BYTE* m_pCatBufS{};           // kCatBufSSize bytes
  SHORT m_anKyoBufOrder[12]{};  // buffer numbers, most recently used first
  SHORT m_anKyoBufSide[3]{};    // the current buffer of each side
  WORD m_wCatBufLUsed{};
  SHORT m_nKyoBufUsed{};

  // 28. The request record of the analysis entry; its first word is the
  // engine's last error after each request.
  tagANLPAC m_AnlPac{};

  // 29. Lookup state of DicGet.
  BYTE m_byKinshiMask{};  // the forbidden-boundary mask and class bytes of the phrase
  BYTE m_byKinshiHin{};
  SHORT m_nKinshiFlag{};
  SHORT m_nLookStart{};  // first and last reading position of the span (inclusive)
  SHORT m_nLookEnd{};
  SHORT m_nKkrKind{};                           // dependency kind of the filter: 0 none, 1, 2
  SHORT m_nLookMode{};                          // 0 to 14
  BYTE m_byLookHin[kHinVecLen]{};               // part-of-speech vector of the hit
  // Classes of bytes 14 and 15 that a word found may have besides those of
  // the filter: a context pass looks a numeral before a counter up by them
  // alone. Zero but for the span of such a lookup.
  BYTE m_byKkrCls[2]{};
  BYTE m_byKkrHin[kKkrHinLen]{};                // the part of speech a word found must meet
  BYTE m_byWordInfo[kWordInfoLen]{};            // information bytes of the hit's word
  BYTE m_byHyokiKind{};                         // notation-kind byte of the hit
  unsigned char m_szLookYomi[kLookYomiRoom]{};  // the span, zero-terminated

  // 30. The current word, with the rest of the lookup state.
  LONG m_nImiCount{};
  BYTE m_abyImi[kImiMax]{};
  BUN_DATA m_WordData{};  // capacity 64 from the constructor
  DWORD m_dwWordPriority{};
  SHORT m_nGokanLen{};  // stem length of the last part-of-speech hit
  WCHAR m_wzHyoki[kHyokiUnits]{};
  // The notation, or a TAB-separated list of them, that notation-match
  // lookups compare with.
  WCHAR m_wzHyokiMatch[kHyokiUnits + 1]{};
  DWORD m_dwWordInfo{};
  DWORD m_dwCatWord{};
  SHORT m_nHyokiLen{};
  SHORT m_nHyokiMax{};    // longest notation lookup mode 2 accepts
  SHORT m_nKakariNo{};    // dependency number of lookup mode 9
  BYTE m_byKugiriInfo{};  // returned by lookup modes 12 and 13
  BYTE m_byCatExtInfo{};
  // Candidate-list counters: the extra reading length the duplicate check
  // leaves for the entry being written, the kana-filter result a maker
  // hands the writer for its candidates (0 none), the filter result of the
  // current notation, and the dependency code of the word being listed.
  SHORT m_nKohoExtra{};
  SHORT m_nKohoGivenFilter{};
  SHORT m_nKohoFilter{};
  SHORT m_nKohoKakari{};
  LONG m_bNochkEnd{};     // 1: the unchecked notation enumeration can give no more
  SHORT m_nNochkPhase{};  // its phase, 0 to 3

  // 31. The learning block (kLearnBlockSize bytes; null until read).
  BYTE* m_pLearnBlock{};
  SHORT m_nLearnState{};  // 0 not read, 1 read

  // 32. Bracket and symbol conversion: the working copy of the built-in
  // extended-symbol table (learning reorders it) and the output buffer of
  // the notation lists. Both owned.
  WCHAR* m_pKigouExData{};
  WCHAR* m_pHenkanBuf{};

  // 33. Bracket alignment: the backup of the partner clause an alignment
  // changed: its stem notation length in bytes (0: no backup), its stem
  // notation and its word-information entry.
  SHORT m_nAlignKakkoLen{};
  WCHAR m_wzAlignKakkoHyoki[101]{};
  HTBL2 m_AlignKakkoHtbl{};

  // 34. A word-information work entry.
  HTBL2 m_Htbl2{};

  // 35. Proof-reading replacement state (0 after NakaInit) and postal-code
  // learning (the learning block stores both).
  // The correction-tip data offered its alternatives (1), and the tip
  // kind (0 to 3) of each of them in order.
  LONG m_bKouseiRep{};
  LONG m_nKouseiRepKind[4]{};
  // The tip kinds, most recently chosen first (defaults 0, 1, 2, 3): the
  // order the correction-tip data lists its alternatives in.
  LONG m_nPostalOrder[4]{};
  SHORT m_nPostalFreq[8]{};  // learned region codes in order

  // 35a. Proof-reading: the clause position below which the comment data
  // is run (a match over several clauses lowers it to its start, so that
  // it is reported once).
  LONG m_nKouseiCmntLimit{};

  // 35b. The style check's finding: the reading offset inside the clause
  // of the sentence end it classified (0 none), and the one of the plain
  // end a style-change comment points to; the jump request adds the
  // clause's offset in the composition.
  mutable short m_nBuntaiPos{};
  short m_nBuntaiPosSaved{};

  // 36. Owned objects.
  CSiji* m_pSiji{};
  CCatMng* m_pCatMng1{};  // answer sets 21 and 22 read through them
  CCatMng* m_pCatMng2{};
  tag_GAK_WORK* m_pGakuWork{};  // the learning run in progress (only during GakuMain)
  CBunmyaku* m_pBunmyaku{};
  CRecover* m_pRecover{};
  CAddrMgr* m_pAddrMgr{};
};

#endif  // QUIB_CE_NAKA_ANALYSIS_H
