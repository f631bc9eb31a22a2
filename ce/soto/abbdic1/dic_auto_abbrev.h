// CDicAutoAbbrev: the session's completion object. Over the completions
// from the decision histories (CAutoAbbrev) it offers completions from
// dictionaries: the forward-match dictionary sets of the dictionary engine
// (postal codes their main use), the prediction-dictionary module, and the
// current date and time in the session's date formats.
//
// The session manager makes one on first use and, before each use, sets its
// histories and pending commit (CAbbrev), its incremental settings, the
// automatic-completion mode and the dictionary completion mode. It asks
// through four entry points, each of which consults the sources in a fixed
// order: the completion shown while typing (GetAutoAbbrevString), the first
// candidate (GetAbbrevFirst, which can keep a candidate and give it again
// without a search), the candidate list (GetAbbrevList), and whether the
// next request needs the dictionary engine (GetDefaultDicAccessRequest).
//
// Word numbers of dictionary completions carry 0x400000 and 0x80000, the
// source in 0xF000 (0x1000 forward match, 0x2000 prediction, 0x3000 date and
// time) and an index in 0xFFF; the session hands them back to expand, learn
// or delete the word. 0x8000000 marks a notation that is not the
// dictionary's own (changed by the kana filter, and every date).
//
// dic_auto_abbrev.cpp   construction, modes, the entry points, word services
// date_abbrev.cpp       the date and time candidates
// dic_sources.cpp       the match objects of the forward-match and prediction
//                       sources
#ifndef QUIB_CE_SOTO_ABBDIC1_DIC_AUTO_ABBREV_H
#define QUIB_CE_SOTO_ABBDIC1_DIC_AUTO_ABBREV_H

#include <string>
#include <vector>

#include "ce/qbtime_calendar.h"
#include "ce/soto/auto_abbrev.h"
#include "common/htbl.h"

class CQuibDic;
class CQuibDar;
class CAddrDerive;
struct tag_CE_DECDATA;
class CDicMatch;
class CForwardMatch;
class CPredictDic;
class CDicSetInfo;
namespace dicmatch {
class CDicEngine;
class CQuibDicEngine;
class CQuibDarEngine;
struct tagDARSETINFO;
}  // namespace dicmatch

// Per automatic-completion mode (the rows of caAutoAbbrevParameter): 0 the
// typed length below which no prediction is shown (and the lower bound of
// the length tests); 1 the upper bound of the required length; 2/3 the
// display-length ratio; 4 the least notation length of a prediction.
extern const int caDicAutoAbbrevParameter[3][5];

class CDicAutoAbbrev : public CAutoAbbrev {
 public:
  static constexpr DWORD kSourceMask = 0xF000;
  static constexpr DWORD kSourceFwdMatch = 0x1000;
  static constexpr DWORD kSourcePredict = 0x2000;
  static constexpr DWORD kSourceDate = 0x3000;
  static constexpr DWORD kIndexMask = 0xFFF;
  static constexpr DWORD kTangoNotOwn = 0x8000000;
  static constexpr int kMaxList = 100;

  // Where the last automatic completion or first candidate came from.
  enum ResultSource { kResultNone = 0, kResultHistory, kResultPredict, kResultFwdMatch, kResultDate };

  // One date or time candidate.
  struct AbbDateKoho {
    std::string yomi;  // reading code
    std::u16string hyoki;
    std::u16string comment;
    HTBL2 info;
  };

  CDicAutoAbbrev(CConvertEngine* engine, CQuibDic* dic, CQuibDar* dar, CDecisionHistory* history0,
                 CDecisionHistory* history1, CAbbrevDeleteWord* deleteList, int mode);
  ~CDicAutoAbbrev() override;

  void Init();

  // ---- Modes and results ----
  void SetDicAbbrevMode(unsigned short mode);
  unsigned short GetDicAbbrevMode() const { return m_wDicAbbrevMode; }
  int GetSmartDicAbbrevMode() const { return m_nSmartMode; }
  int IsDicAbbrevEnable() const;
  int setDicAbbrevResult(int value);
  void clearDicAbbrevResult();
  // The result alone, keeping the prediction's failed key string.
  void ResetDicAbbrevResult() { m_nDicAbbrevResult = 0; }
  int GetDicAbbrevResult() const { return m_nDicAbbrevResult; }
  int GetResultSource() const { return m_nResultSource; }
  // 1 a history completion; for a dictionary one 2 (word kind bit 0x02), 3
  // (bit 0x01) or 0.
  int GetResultWordKind() const { return m_nResultWordKind; }
  // Whether the completion shown while typing holds a result.
  int HasAutoAbbrevResult() const { return m_nSavedHyokiLen > 0; }
  int GetAbbrevOffset() const { return m_nSuffixLen; }

  // ---- Entry points ----
  // The completion shown while typing; 1 with notation (and, with the
  // comment setting, its comment appended to comment) written.
  int GetAutoAbbrevString(const unsigned char* reading, const unsigned char* attributes,
                          int length, const unsigned char* romaji, int romajiLength, int pending,
                          const std::vector<unsigned char*>* possibleKana, WCHAR* notation,
                          std::u16string* comment);
  // The first candidate; with null outputs it is published as the engine's
  // current candidate. keep 1 keeps it for the next call with keep 0.
  int GetAbbrevFirst(const unsigned char* reading, int length, const unsigned char* attributes,
                     const unsigned char* romaji, int romajiLength, int pending,
                     const std::vector<unsigned char*>* possibleKana, WCHAR* notation,
                     HTBL2* info, int keep);
  // Fills the table bound with SetKohoList; the number of candidates.
  int GetAbbrevList(const unsigned char* reading, int length, const unsigned char* attributes,
                    const unsigned char* romaji, int romajiLength, short* textUsed);
  // 1 when the coming request needs the dictionary engine (the session
  // then waits for its background analysis).
  int GetDefaultDicAccessRequest(const unsigned char* reading, const unsigned char* attributes,
                                 int length, const unsigned char* romaji, int romajiLength,
                                 const std::vector<unsigned char*>* possibleKana) const;

  // ---- Word services, by word number ----
  int GetDicAbbrevWordKanaLen(DWORD id);
  const unsigned char* GetDicAbbrevWordKanaString(DWORD id);
  void GetDicAbbrevWordInfo(DWORD id, HTBL2* info);
  int LearnDicAbbrevWord(DWORD id);
  int DeleteDicAbbrevWord(DWORD id);
  int CopyHitDicList(int* list);
  // The prediction module's list of the dictionaries its searches hit (a
  // leading value, a current entry and 30 slots) when it has reported a new
  // one since the last call, else null; reading it clears the report.
  const dicmatch::tagDARSETINFO* TakeNewHitDicList();
  // A side list's hit-dictionary block rebuilt from such a list: one entry
  // for each slot that holds one (its reading, notation, value and slot
  // number, no hits counted yet), the leading value and the current entry
  // taken over; the block's narrowing is left for the caller to set.
  static void FillHitDicBlock(const dicmatch::tagDARSETINFO& list, CDicSetInfo* block);
  // The narrowing of the prediction searches (CQuibDarEngine's).
  void SetNarrowDicOption(int on, unsigned long dictionary);
  const dicmatch::CDicEngine* PredictEngine() const { return m_pPredictEngine; }
  // Forgets the dictionaries the forward-match searches hit, before a new
  // round of incremental candidates.
  void ClearHitDicListAe();
  int CloseForwardMatchDic();
  // Whether a committed notation is a postal code's.
  int IsZipHyoki(const WCHAR* notation, int units, int flag) {
    return ::IsZipHyoki(notation, units, flag);
  }
  // The decision data of a committed postal code: its address as a word of
  // several clauses; 1 when a record was made.
  int GetAutoDecisionData(const unsigned char* reading, int length,
                          std::vector<tag_CE_DECDATA*>& data);

  // The session's decision-history apply mode, copied in by the session.
  short AbbrevApplyMode = 0;

  // ---- Hooks and helpers ----
  int isAlphaDicAbbrevEnable(const unsigned char*, const unsigned char*, int, const unsigned char*,
                             int, const std::vector<unsigned char*>*) const {
    return 0;
  }
  int isDicAbbrevStartChar(const unsigned char*, const unsigned char*, int, const unsigned char*,
                           int, const std::vector<unsigned char*>*) const {
    return 0;
  }
  int isAlphaDicAbbrevEnableDicChk(const unsigned char* reading, const unsigned char* attributes,
                                   int length, const unsigned char* romaji, int romajiLength,
                                   const std::vector<unsigned char*>* possibleKana) const;
  int chkDefaultDicPreSearch(const unsigned char* reading, const unsigned char* attributes,
                             int length) const;
  int getAlphaDicSetNo() const;
  static int syncDicSetSetting(int) { return 1; }
  int calculateDicDispYomiLen(int length) const;
  int chkDicAbbrevLen(int typed, int readingLength, int notationLength) const;
  int chkDicAbbrevHyoki(const unsigned char* reading, int n, const WCHAR* notation, int m,
                        int wordKind);
  int getDicAbbrevKohoData(CDicMatch* match, int i, WCHAR* notation, HTBL2* info);
  int restoreDecorationWordInfo(WCHAR* notation, HTBL2* info);
  int updateDicAbbrevMode(const unsigned char* reading, const unsigned char* attributes,
                          int length, const unsigned char* romaji, int romajiLength,
                          const std::vector<unsigned char*>* possibleKana);
  // Date candidates may be offered: incremental candidates off, or on
  // without a narrowed dictionary and outside spreadsheet-function input.
  int IsDateAbbrevAllowed() const;

  // ---- Date and time candidates (date_abbrev.cpp) ----
  void InitDateAbbrev();
  int MakeKohoList(const qbtime::Time_tag& now, const std::vector<DWORD>& formats,
                   std::vector<AbbDateKoho>& out);
  int AddDateKoho(qbtime::TimeEx_tag& time, DWORD code, int index,
                  std::vector<AbbDateKoho>& out);
  int GetCurrentDateString(int mode, const unsigned char* reading, int length,
                           const unsigned char* attributes, const unsigned char* romaji,
                           int romajiLength, int pending,
                           const std::vector<unsigned char*>* possibleKana, WCHAR* notation,
                           std::u16string* comment, HTBL2* info, int& decided);
  int GetCurrentDateList(int position, const unsigned char* reading, int length,
                         const unsigned char* romaji, int romajiLength, short* textUsed);
  int GetCurrentDateKanaLen(DWORD id) const;
  const unsigned char* GetCurrentDateKanaString(DWORD id) const;
  int GetCurrentDateComment(DWORD id, std::u16string& comment) const;
  void GetCurrentDateWordInfo(DWORD id, HTBL2* info) const;
  const std::vector<AbbDateKoho>& DateKoho() const { return m_dateKoho; }

  // ---- Forward-match and prediction sources (dic_sources.cpp) ----
  int createForwardMatchDic();
  int activateForwardMatchDic(int setNo);
  int destroyForwardMatchDic();
  const WCHAR* searchForwardMatchDic(const unsigned char* reading, int length,
                                     const unsigned char* attributes, const unsigned char* romaji,
                                     int romajiLength, int pending,
                                     const std::vector<unsigned char*>* possibleKana);
  int getFirstForwardMatchKoho(const unsigned char* reading, int length, int wantData);
  int getForwardMatchFirst(const unsigned char* reading, int length, WCHAR* notation,
                           HTBL2* info, int wantData);
  int optimizeForwardMatchFirst(const unsigned char* reading, int length, WCHAR* notation,
                                HTBL2* info);
  int getForwardMatchList(const unsigned char* reading, int length, const unsigned char* romaji,
                          int romajiLength, short* textUsed);
  int chkDeriveAddressHyoki(int index, const unsigned char* reading, int length);
  int addDeriveAddressKoho(CAddrDerive& derive, WCHAR* notation, HTBL2& info,
                           const unsigned char* reading, int length, int withComment, int index,
                           int* position, int* existing, int first);
  int addDicYomiCmnt2Koho(CDicMatch* match, int index, int position);
  int isZipDicAbbrevEnable(const unsigned char* reading, const unsigned char* attributes,
                           int length, const unsigned char* romaji, int romajiLength,
                           const std::vector<unsigned char*>* possibleKana) const;
  int getZipDicSetNo() const;
  int createPredictDic();
  int activatePredictDic();
  int destroyPredictDic();
  const WCHAR* searchPredictDic(const unsigned char* reading, int length,
                                const unsigned char* attributes, const unsigned char* romaji,
                                int romajiLength, int pending,
                                const std::vector<unsigned char*>* possibleKana, int show);
  int getFirstPredictDicKoho(const unsigned char* reading, int length, int pending, int restrict,
                             int wantData);
  int getPredictDicFirst(const unsigned char* reading, int length, int pending, WCHAR* notation,
                         HTBL2* info, int wantData);
  int getPredictDicList(const unsigned char* reading, int length, const unsigned char* romaji,
                        int romajiLength, short* textUsed);

 protected:
  const int* DicParam() const;
  // The candidate's kept copy: notation length, word number, part of
  // speech, route, inflection ending, dependency and comment byte.
  static void CopyKeptFields(const HTBL2& from, HTBL2& to);
  // The typed reading and keys after the suffix, as the last setAbbrevYomi
  // stored them.
  struct TypedQuery {
    const unsigned char* reading;
    int length;
    const unsigned char* keys;
    int keyLength;
  };
  TypedQuery QueryAfterSuffix() const;
  // One common request to the dictionary engine (the session's handle).
  virtual int CallDic(unsigned long code, tagCMNPAC* record) const;
  void ApplyPredictComment(int position, DWORD word, DWORD kind, const tagCMNTPAC& record);
  // Two zero bytes after the text used, as the list's readers expect.
  void TerminateKohoText();

  CQuibDic* m_pQuibDic;
  dicmatch::CDicEngine* m_pFwdEngine = nullptr;  // owned (a CQuibDicEngine)
  dicmatch::CDicEngine* m_pPredictEngine = nullptr;  // owned (a CQuibDarEngine)
  CForwardMatch* m_pForwardMatch = nullptr;
  CPredictDic* m_pPredictDic = nullptr;
  int m_nResultSource = kResultNone;
  int m_nResultWordKind = 0;
  std::u16string m_keptHyoki;  // empty: no kept candidate
  HTBL2 m_keptInfo;
  int m_bDicAbbrevEnable = 0;
  unsigned short m_wDicAbbrevMode = 6;
  int m_nSmartMode = 0;
  int m_nDicAbbrevResult = 0;
  std::vector<AbbDateKoho> m_dateKoho;
  qbtime::Time_tag m_dateStamp{};
};

#endif  // QUIB_CE_SOTO_ABBDIC1_DIC_AUTO_ABBREV_H
