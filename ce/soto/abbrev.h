// CAbbrev: completions of the reading being typed, taken from the two
// decision histories (the clauses the user committed, newest first). A
// completion is a run of consecutive committed clauses whose reading begins
// with what was typed; its notation is their stored notation with the
// attached words of each clause written in hiragana.
//
// abbrev.cpp          the typed reading (bracket suffix, extra kana of a
//                     pending pre-commit, voiced-mark tolerance) and the
//                     building of one candidate from a run of clauses
// abbrev_search.cpp   the search of both histories and its ranking
// abbrev_list.cpp     the candidate table of all completions
// abbrev_aa.cpp       the letter-case variants of the candidate table
//
// Word number of a history candidate: bit 31, bit 30 the history, bit 22,
// bits 13-16 the clause count, bit 12 found through the extra kana, bits
// 0-10 the position of its first clause. A dictionary completion carries
// both 0x400000 and 0x80000.
#ifndef QUIB_CE_SOTO_ABBREV_H
#define QUIB_CE_SOTO_ABBREV_H

#include <vector>

#include "common/dic_request.h"
#include "common/win_type.h"

class CConvertEngine;
class CDecisionHistory;
class CDecisionBunsetu;
class CAbbrevDeleteWord;
class CCmntManager;
struct HTBL;
struct HTBL2;
struct PRE_KAKU;

// One hit of the history search.
struct tag_S_SEARCHRESULT {
  int nHistory;
  int nPosition;
  int nWordNum;    // clauses the reading matched
  int nUsed;       // clauses the candidate built from it used (0 until built)
  int nStatus;     // CDecisionHistory::GetLastSearchStatus
  int nExtraKana;  // found through the pre-commit's reading
  DWORD dwEval;
};

// What the completion reads and writes of the session manager's list state.
// The manager binds its own (SetSessionState); until then the object keeps
// one of its own with everything off.
struct AbbrevSessionState {
  DWORD historyWord = 0;  // decision-history word behind a dictionary completion shown first
  int fixedFirst = 0;     // the list keeps its first candidate in place
  short listState = 0;
  short listSubState = 0;
  int spreadsheetMode = 0;  // spreadsheet-function input
  int narrowed = 0;         // incremental candidates narrowed to one dictionary
  // Letter-case forms of the list.
  DWORD aaExpand = 0;      // the list carries every form
  DWORD aaSrcIndex = 0;    // the candidate selected ...
  DWORD aaMappedIndex = 0;  // ... and where it went
  BYTE aaStep = 0;         // 0-4: the form shown, an index into the kinds
  short aaWidthMode = 0;   // 0 off, 5 full width, 7 half width
  short aaRefIndex = 0;    // the candidate whose notation decides the next form
  WCHAR aaRefNotation[101] = {};
  CCmntManager* cmntManager = nullptr;  // usage-example comments of the list
};

class CAbbrev {
 public:
  static constexpr int kMaxYomi = 32;
  static constexpr int kMaxRoma = 300;
  static constexpr int kMaxYomiCopy = 200;
  static constexpr int kMaxHyoki = 100;
  static constexpr int kMaxClauses = 15;
  static constexpr int kMaxPosition = 2047;

  // Word-number bits.
  static constexpr DWORD kTangoHistory = 0x80000000u;
  static constexpr DWORD kTangoLearning = 0x40000000u;
  static constexpr DWORD kTangoAbbrev = 0x400000u;
  static constexpr DWORD kTangoDic = 0x80000u;
  static constexpr DWORD kTangoExtraKana = 0x1000u;
  static constexpr DWORD kTangoCmnt = 0x800000u;
  static constexpr DWORD kTangoCaseForm = 0x8000000u;
  static constexpr DWORD kFlagHistory = 0x2000000u;  // flag word: a history candidate

  CAbbrev(CConvertEngine* engine, CDecisionHistory* history0, CDecisionHistory* history1,
          CAbbrevDeleteWord* deleteList);
  virtual ~CAbbrev();
  CAbbrev(const CAbbrev&) = delete;
  CAbbrev& operator=(const CAbbrev&) = delete;

  void SetHistory(CDecisionHistory* history0, CDecisionHistory* history1,
                  CAbbrevDeleteWord* deleteList);
  void SetPreKaku(const PRE_KAKU* record, unsigned char kind);
  void SetFirstGetMode(int mode) { m_nFirstGetMode = mode; }
  // The calling thread's two matching switches of the history clauses.
  static void SetAbbrevMode(int caseFold, int dakutenYure);
  const WCHAR* GetSuffixMentionString() const { return m_pSuffixMention; }
  // The typed part kept in front of the last search's completions: its
  // reading bytes and notation units.
  int GetSuffixKanaLen() const { return m_nSuffixLen; }
  int GetSuffixHyokiLen() const { return m_nSuffixMentionLen; }
  void SetSessionState(AbbrevSessionState* state) {
    m_pSession = state != nullptr ? state : &m_ownSession;
  }
  // While set, the list keeps its first candidate in place when it sorts.
  void SetFixedFirst(int fixed) { m_pSession->fixedFirst = fixed; }

  int setAbbrevYomi(const unsigned char* reading, int length, const unsigned char* attributes,
                    const unsigned char* romaji, int romajiLength,
                    const std::vector<unsigned char*>* possibleKana);
  int getAbbrevSuffixLen(const unsigned char* reading, int length, const unsigned char* romaji,
                         int romajiLength) const;
  static int IsAbbrevSuffixChar(unsigned char a, unsigned char b);
  // Kana whose voiced (or semi-voiced) form is typed as a mark key after it.
  static bool TakesVoicedMark(unsigned char c) {
    return c == 0xB3 || (c >= 0xB6 && c <= 0xC4) || (c >= 0xCA && c <= 0xCE);
  }
  unsigned char* getExtraKanaString(const unsigned char* reading, int length);
  void setDakutenYure(const unsigned char* reading, int length, const unsigned char* romaji,
                      int romajiLength, const std::vector<unsigned char*>* possibleKana);
  void restoreDakutenYure();

  int getAbbrevKoho(int history, int position, int count, int extraKana, WCHAR* notation,
                    HTBL2* info);
  int getAbbrevKohoEx(int history, int position, int wordNum, int status, int extraKana,
                      WCHAR* notation, HTBL2* info);
  int getWordNumMax(const tag_S_SEARCHRESULT* hit, int flag);
  int isDeleteKoho(const WCHAR* notation, int length) const;
  void updateAddressDeriveMode(int count, const WCHAR* notation, const HTBL2* info);
  void outAbbrevKoho(const WCHAR* notation, const HTBL2* info);

  // ---- The search (abbrev_search.cpp) ----
  int GetAbbrevFirst(const unsigned char* reading, int length, const unsigned char* attributes,
                     const unsigned char* romaji, int romajiLength, int reserved,
                     const std::vector<unsigned char*>* possibleKana, WCHAR* notation,
                     HTBL2* info, int checkSame, int automatic);
  void initEvalValue();
  DWORD getEvalValueAt(int history, int position, int wordNum, int status);
  int chkPreKakuKyoki(int history, int position, CDecisionBunsetu* clause);
  int chkValidAbbrevKoho(int history, int position, int wordNum, int status, int extraKana,
                         int checkSame, WCHAR* notation, HTBL2* info);
  void setSearchResult(int history, int position, int wordNum, int used, int status,
                       int extraKana, DWORD evaluation);
  void setTopSearchResult(int history, int position);
  int adjustTopSearchResult();
  int isKatakanaAbbrevKoho(const tag_S_SEARCHRESULT* hit);
  int isYomiMatchAbbrevKoho(const tag_S_SEARCHRESULT* hit, const unsigned char* reading,
                            int length);

  // ---- The candidate list (abbrev_list.cpp) ----
  void SetKohoList(int count, HTBL* table, int capacity, unsigned char* text, int textSize);
  int addKohoToList(int position, int connection, const WCHAR* notation, const HTBL2* info);
  int addCmnt2Koho(short index, const WCHAR* comment);
  void setKohoOrder2Koho(short index, DWORD order, DWORD wordNumber);
  int isSameKohoExist(const WCHAR* notation, const HTBL2* info, int byWordNumber, int* index);
  int isHyokiIncludeKoho(const WCHAR* notation, const HTBL2* info, int index) const;
  int getKohoPos(int history, int position, const WCHAR* notation, const HTBL2* info);
  int getAddressKohoPos(const WCHAR* notation, const HTBL2* info, int* firstMatch);
  int isZenHanSameKohoBuf(const WCHAR* a, int n, const WCHAR* b, int m, int& unified) const;
  int addAllKohoToList(int history, int position, int wordNum, int status, int extraKana,
                       WCHAR* notation, HTBL2* info);
  int GetAbbrevList(const unsigned char* reading, int length, const unsigned char* attributes,
                    const unsigned char* romaji, int romajiLength, short* textUsed);
  void selectKohoList();
  void sortAbbrevKohoByLength(short count);
  int narrowDicAbbrevKoho(int count);
  int isSameKohoGroup(int a, int b) const;
  int GetNextKohoGroup(int index) const;
  int GetPrevKohoGroup(int index) const;
  int getNormalKohoMaxWidth() const;
  int GetAbbrevDecorationShortLen(const WCHAR* notation, const HTBL2* info) const;
  int GetKohoCount() const { return m_nKohoCount; }
  const BYTE* GetOccurrence() const { return m_pOccurrence; }

  // ---- Letter-case variants (abbrev_aa.cpp) ----
  int expandAaAbbrevKoho(int count);
  int convertAaAbbrevKoho(int count);

  // Incremental settings the session manager writes.
  int m_nSubMode = 1;
  int m_nIncreMode = 0;
  int m_nNarrowFlag = 0;
  int m_nPredictOff = 0;
  int m_nZipOff = 0;
  int m_nDicKohoFlag = 0;
  int m_nFirstKohoKind = 0;
  short m_nApplyMode = 0;
  int m_nFwdMatchFlag = 0;
  int m_nAddressMode = 0;  // 0 none, 1 full address, 2 without the prefecture

 protected:
  // The clause at position of a history into view; 0 when none.
  int FetchClause(int history, int position, CDecisionBunsetu* view) const;
  CDecisionHistory* History(int h) const {
    return h == 0 ? m_pHistory0 : h == 1 ? m_pHistory1 : nullptr;
  }
  int PossibleKanaFlag() const;
  int TypedLen() const;  // reading after the suffix, one more for pending romaji
  int PreStemLen() const;
  int IsDicKoho(DWORD tangoNo) const { return (tangoNo & kTangoAbbrev) && (tangoNo & kTangoDic); }
  // The environment-dependent and print-standard tests that keep a
  // candidate out.
  int IsStoppedKoho(const WCHAR* notation, int length, const HTBL2* info) const;
  int setAbbrevSuffix();
  int SearchPass(const unsigned char* reading, int n, const unsigned char* romaji, int m,
                 int extraKana, int checkSame, WCHAR* notation, HTBL2* info, int* repeat);
  // Candidate text helpers.
  // Entry i's notation into out (room for 128 units, NUL-terminated); its
  // units. The text buffer holds units at any byte offset.
  int KohoNotation(int i, WCHAR* out) const;
  void WriteKohoNotation(int i, const WCHAR* text, int units);
  // Removes entry i (with its notation bytes when text is set).
  void RemoveKoho(int i, bool text);
  // The first clause of a history candidate's word number; 0 when none.
  int FetchFirstClause(DWORD tangoNo, CDecisionBunsetu* view) const;

  CConvertEngine* m_pEngine;
  CDecisionHistory* m_pHistory0;
  CDecisionHistory* m_pHistory1;
  CAbbrevDeleteWord* m_pDeleteList;
  const PRE_KAKU* m_pPreKaku = nullptr;
  unsigned char m_nPreKakuKind = 0;
  AbbrevSessionState m_ownSession;
  AbbrevSessionState* m_pSession = &m_ownSession;

  // The typed reading: copies of the caller's, since a later call may reuse
  // them (first-get mode 0, accepting the shown completion).
  unsigned char m_yomiCopy[kMaxYomiCopy + 1] = {};
  unsigned char m_attrCopy[kMaxYomiCopy + 1] = {};
  unsigned char m_romaCopy[kMaxRoma + 1] = {};
  const unsigned char* m_pYomi = nullptr;
  int m_nYomiLen = 0;
  const unsigned char* m_pAttr = nullptr;
  const unsigned char* m_pRoma = nullptr;
  int m_nRomaLen = 0;
  const std::vector<unsigned char*>* m_pPossibleKana = nullptr;
  std::vector<unsigned char*> m_ownPossibleKana;
  int m_bOwnPossibleKana = 0;
  int m_nSuffixLen = 0;
  WCHAR* m_pSuffixMention = nullptr;
  int m_nSuffixMentionLen = 0;
  int m_aClauseEnd[kMaxClauses + 1] = {};

  // The search.
  int m_nChosenHistory = -1;
  int m_aBestPos[2] = {-1, -1};
  int m_aBestWordNum[2] = {};
  int m_aBestUsed[2] = {};
  int m_aBestStatus[2] = {};
  DWORD m_aBestEval[2] = {};
  int m_aBestExtraKana[2] = {};
  std::vector<tag_S_SEARCHRESULT> m_results;
  int m_bAutoSearch = 0;
  int m_bHit = 0;
  int m_nConnectFlag = 0;
  int m_nFirstGetMode = 1;

  // The candidate list.
  HTBL* m_pKohoTable = nullptr;
  int m_nKohoMax = 0;
  int m_nKohoCount = 0;
  unsigned char* m_pKohoBuf = nullptr;
  int m_nKohoBufSize = 0;
  int m_nKohoBufUsed = 0;
  BYTE* m_pOccurrence = nullptr;
  std::vector<tagCMNTPAC> m_cmntRecords;
};

// 1 when the first n bytes (units) are equal, also for n of 0 or less.
int ucharncmp(const unsigned char* a, const unsigned char* b, int n);
int wcharncmp(const WCHAR* a, const WCHAR* b, int n);
// 1 when the notation is a postal code: digits with a hyphen (-, － or −)
// as the fourth unit; with full set it must be 8 units.
int IsZipHyoki(const WCHAR* notation, int length, int full);

#endif  // QUIB_CE_SOTO_ABBREV_H
