// The dictionary-match layer: the reading being typed turned into a list of
// dictionary hits for completion and prediction. One match object searches
// one dictionary set through one search engine (dic_engine.h), filters what
// the engine lists by forward or complete matching, by the voiced mark that
// may still follow the last kana, by the pending romaji letters and by the
// session's character settings, and keeps each accepted hit as a search
// result: reading, notation, part of speech, word kind, the display start
// length of a prediction word and, for a word of several clauses, the clause
// stops.
//
// A hit's word id is 0x480000 + the object's kind + the hit index: the
// forward-match dictionary's kind 4096 gives its words the source bits
// 0x1000, the prediction dictionary's 8192 the bits 0x2000.
//
// Dictionary entries and comment records come from files: a record whose
// lengths or clause stops do not add up is an invalid hit (nothing is kept),
// never a crash.
#ifndef QUIB_CE_SOTO_FWDMATCH_DIC_MATCH_H
#define QUIB_CE_SOTO_FWDMATCH_DIC_MATCH_H

#include <string>
#include <vector>

#include "common/dic_request.h"
#include "common/win_type.h"

class CConvertEngine;
class CDicAutoAbbrev;
struct HTBL2;

namespace dicmatch {
class CDicEngine;
}

// One hit. The base answers 0 for everything but validity; the subclasses
// add what their kind of word carries.
class CSearchResult {
 public:
  static constexpr int kMaxYomi = 32;
  static constexpr int kMaxHyoki = 100;

  CSearchResult() = default;
  // A valid result only when the reading is 1 to 32 bytes and the notation
  // 1 to 100 units.
  CSearchResult(const unsigned char* reading, int readingLength, const WCHAR* notation,
                int notationLength);
  virtual ~CSearchResult() = default;
  CSearchResult(const CSearchResult&) = delete;
  CSearchResult& operator=(const CSearchResult&) = delete;

  virtual int IsValid() const { return m_bValid; }
  virtual int GetHinsiNo() const { return 0; }
  virtual int GetTangoKind() const { return 0; }
  virtual int GetDispStartLen() const { return 0; }
  virtual int GetClauseNum() const { return 0; }
  virtual const std::vector<DWORD>* GetKanaStopVec() const { return nullptr; }
  virtual const std::vector<DWORD>* GetMentionStopVec() const { return nullptr; }

  const unsigned char* GetYomi() const {
    return reinterpret_cast<const unsigned char*>(m_yomi.c_str());
  }
  const WCHAR* GetHyoki() const { return m_hyoki.c_str(); }
  int GetYomiLen() const { return static_cast<int>(m_yomi.size()); }
  int GetHyokiLen() const { return static_cast<int>(m_hyoki.size()); }
  int GetResultKind() const { return m_nResultKind; }

 protected:
  int m_nResultKind = -1;
  std::string m_yomi;
  std::u16string m_hyoki;
  BYTE m_bValid = 0;
};

class CRirAruzivResult : public CSearchResult {
 public:
  CRirAruzivResult(const unsigned char* reading, int readingLength, const WCHAR* notation,
                   int notationLength, int hinsi, int kind);
  int GetHinsiNo() const override { return m_nHinsi; }
  int GetTangoKind() const override { return m_nTangoKind; }

 protected:
  int m_nHinsi;
  int m_nTangoKind;
};

class CPredictRirAruzivResult : public CRirAruzivResult {
 public:
  CPredictRirAruzivResult(const unsigned char* reading, int readingLength, const WCHAR* notation,
                          int notationLength, int hinsi, int kind, int dispStart);
  int GetDispStartLen() const override { return m_nDispStartLen; }

 private:
  int m_nDispStartLen;
};

// A word of several clauses: its notation, and reading and notation stops
// from a kind-130 comment record (extra word 0 the notation stops, 1 the
// reading stops, "2,4"; extra words 2 on the clauses' readings).
class CWordCompSearchResult : public CSearchResult {
 public:
  CWordCompSearchResult(const WCHAR* notation, const tagCMNTPAC* record);
  int GetClauseNum() const override { return m_wClauseNum; }
  const std::vector<DWORD>* GetKanaStopVec() const override { return &m_KanaStopVec; }
  const std::vector<DWORD>* GetMentionStopVec() const override { return &m_MentionStopVec; }

 private:
  WORD m_wClauseNum = 0;
  std::vector<DWORD> m_KanaStopVec;
  std::vector<DWORD> m_MentionStopVec;
};

class CDicMatch {
 public:
  CDicMatch(dicmatch::CDicEngine* engine, CConvertEngine* convertEngine, int kind);
  virtual ~CDicMatch();
  CDicMatch(const CDicMatch&) = delete;
  CDicMatch& operator=(const CDicMatch&) = delete;

  virtual int Init();
  virtual int Exit();
  virtual int SetDicSetNo(int set);
  virtual int GetDicSetNo() const { return m_nDicSetNo; }
  virtual int GetLastError(unsigned short*) const { return m_nLastError; }
  virtual int GetSearchHitNum() const { return static_cast<int>(m_vecpSearchResult.size()); }
  virtual int GetKanaLen(int i);
  virtual const unsigned char* GetKanaString(int i);
  virtual int GetKanaString(int i, unsigned char* out);
  virtual int GetMentionLen(int i);
  virtual const WCHAR* GetMentionString(int i);
  virtual int GetMentionString(int i, WCHAR* out);
  virtual int GetWordInfo(int i, HTBL2* info);
  virtual WORD GetClauseNum(int i);
  virtual const std::vector<DWORD>* GetKanaStopVec(int i);
  virtual const std::vector<DWORD>* GetMentionStopVec(int i);
  virtual int GetTangoKind(int i);
  virtual bool isValidSearchResultIndex(int i) const;
  virtual void clearSearchResult();
  virtual int Open() = 0;
  virtual int Close() = 0;
  virtual int IsOpen() const = 0;
  virtual int Search(const unsigned char* reading, int length, const unsigned char* keys,
                     int keyLength, int pending,
                     const std::vector<unsigned char*>* possibleKana) = 0;
  virtual int LearnWord(int) { return 0; }
  virtual int DeleteWord(int) { return 0; }
  virtual int AppendWord(const unsigned char*, const WCHAR*, int) { return 0; }
  virtual int setSearchData(const unsigned char* reading, int length) = 0;
  virtual int setSearchResult() = 0;

  // The fields the owner sets.
  int m_nResultKind = -1;  // 0 dictionary word, 1 prediction word, 2 word of several clauses
  int m_bForwardMatch = 1;
  int m_bKanaKeyInput = 0;  // the last key was a kana key
  int m_bIgnoreCase = 1;

 protected:
  const CSearchResult* Result(int i) const {
    return isValidSearchResultIndex(i) ? m_vecpSearchResult[i] : nullptr;
  }

  dicmatch::CDicEngine* m_pDicEngine;
  CConvertEngine* m_pConvertEngine;
  int m_nDicKind;
  int m_nDicSetNo = -1;
  int m_nLastError = 0;
  std::vector<CSearchResult*> m_vecpSearchResult;
};

class CDicFwdMatch : public CDicMatch {
 public:
  static constexpr int kMaxRoma = 300;
  static constexpr int kMaxHits = 300;
  static constexpr int kMaxSkips = 50;
  static constexpr int kMaxValidReadings = 100;

  CDicFwdMatch(dicmatch::CDicEngine* engine, CConvertEngine* convertEngine, int kind);
  ~CDicFwdMatch() override;

  int Open() override;
  int Close() override;
  int IsOpen() const override;
  int Search(const unsigned char* reading, int length, const unsigned char* keys, int keyLength,
             int pending, const std::vector<unsigned char*>* possibleKana) override;
  int LearnWord(int i) override;
  int DeleteWord(int i) override;
  int setSearchData(const unsigned char* reading, int length) override;
  int setSearchResult() override;

  // The prediction search shown while typing: at most one hit, taken only
  // when the owner's tests accept it.
  int SearchEx(const unsigned char* reading, int length, const unsigned char* keys,
               int keyLength, int pending, const std::vector<unsigned char*>* possibleKana,
               CDicAutoAbbrev* owner);

  int setTangoInfo(const unsigned char* reading, const WCHAR* notation, int hinsi);
  int getCommentData(int kind, tagCMNTPAC* record);
  int getWordCompData(tagCMNTPAC* record) { return getCommentData(130, record); }
  int getDicDispStartLen();
  void ClearHitDicListAe();
  void mergeHitDicListAe(const int* list);
  const int* HitDicList() const { return m_anHitDicList; }
  // The word buffer the engine writes into (the prediction list points it
  // at a hit while it reads the hit's comments).
  tagTANGO& WordBuffer() { return m_Tango; }
  void clearSearchFailRomaString();
  void setSearchFailRomaString(const unsigned char* keys, int length);
  bool chkSearchFailRomaString(const unsigned char* keys, int length) const;
  int getSameKoho(const unsigned char* reading, int length, const WCHAR* notation,
                  int notationLength);
  int getSameKohoComment(tagCMNTPAC* record, tagCMNTGET* result, bool first);

  int isValidSearchResultYomi(const unsigned char* reading, int n,
                              const std::vector<unsigned char*>* possibleKana) const;
  int isCompleteMatchResultYomi(const unsigned char* reading, int n,
                                const std::vector<unsigned char*>* possibleKana) const;
  int isForwardMatchResultYomi(const unsigned char* reading, int n,
                               const std::vector<unsigned char*>* possibleKana) const;
  void updateDakutenYure(const unsigned char* reading, int n);
  int chkDataAvailable(const tagTANGO& word) const;

 protected:
  // Steps 3-4 of both searches; 1 when the search may go on.
  int StartSearch(const unsigned char* reading, int length, int keyLength);

  int m_bDakutenYure = 0;
  tagTANGO m_Tango{};
  unsigned char m_szTangoYomi[34] = {};
  WCHAR m_wzTangoHyoki[101] = {};
  unsigned char m_szSearchYomi[33] = {};
  int m_nSearchFailRomaLen = 0;
  unsigned char m_szSearchFailRoma[kMaxRoma + 1] = {};
  int m_anHitDicList[30] = {};
};

class CForwardMatch : public CDicFwdMatch {
 public:
  using CDicFwdMatch::CDicFwdMatch;
  int m_nFirstKohoIndex = -1;  // the hit the owner took as its first candidate
};

class CPredictDic : public CForwardMatch {
 public:
  using CForwardMatch::CForwardMatch;
  int GetDispStartKanaLen(int i);
};

// The value of the decimal digits of a text (length below 1: all of it); a
// leading '-' makes it negative; any other character gives 0.
int atoiW(const WCHAR* text, int length);
// Compares up to n bytes, capitals taken as small letters: 0 when equal,
// else the sign of the first raw difference.
int yomincmp(const unsigned char* a, const unsigned char* b, int n);
// Turns a comment that the dictionary tools write as kind 254 or 255 with
// a text "\x7F\x7Fn;..." into kind 128 + n (n 1 to 4); for kind 129 the
// leading number becomes the first unit. 1 for kinds 129 and 130.
int unofficialSystemComment(tagCMNTPAC* record);

#endif  // QUIB_CE_SOTO_FWDMATCH_DIC_MATCH_H
