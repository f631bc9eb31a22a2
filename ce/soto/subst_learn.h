// CSubstLearn: learns words from substitutions. When the user throws a
// conversion away and then produces the wanted text another way (typing
// another reading, converting it in other pieces, or editing the committed
// text with the cursor keys, Delete and BackSpace), the learner follows the
// text committed after the cancel. When that text is a plausible notation
// of the discarded reading, spelled by dictionary words of that reading,
// and the dictionaries do not already offer it, the learner proposes the
// discarded reading with the new notation as a word to register.
//
// One per session, made on the first discarded conversion while the
// setting is on. Readings are reading-code bytes, notations UTF-16. Every
// dictionary request goes through the session's dictionary handle; the
// active dictionary set is put back on every way out of a search.
#ifndef QUIB_CE_SOTO_SUBST_LEARN_H
#define QUIB_CE_SOTO_SUBST_LEARN_H

#include <string>
#include <vector>

#include "common/htbl.h"

class CConvertEngine;
class CQuibDic;

// The first dictionary set (0-9) that holds a dictionary file of that name
// (compared without letter case, path left off), -1 when none does.
int FindDicSetByFileName(CQuibDic* dic, const char* fileName);
// Makes `set` the active dictionary set (checking its dictionaries); the set
// active before, -1 on failure. A negative set changes nothing and answers
// the active one.
int ChangeActiveDicSet(CQuibDic* dic, int set);

class CSubstLearn {
 public:
  // The proposed word; `Hinsi` is the registration part-of-speech number the
  // dictionary gave, 9 when several words spell the notation.
  struct Tango {
    std::string Yomi;
    std::u16string Hyoki;
    int Hinsi = 0;
  };
  // What the session reads out of the learner.
  struct Info {
    std::string Yomi;
    std::u16string Hyoki;
    int Hinsi = 0;
    int State = 0;
  };
  // One lookup result kept for the rest of a correction. State: 0 the
  // reading is in no dictionary, 1 no entry of it starts the notation, 2
  // found.
  struct SearchTango_tag {
    int KeyYomiLen = 0;
    int HitYomiLen = 0;
    std::string Yomi;
    int KeyHyokiLen = 0;
    int HitHyokiLen = 0;
    std::u16string Hyoki;
    unsigned long Hinsi = 0;
    int State = 0;
  };

  // The text committed since the cancel, clause by clause. A clause split by
  // an insertion keeps its notation parts but no longer has a reading or
  // romaji.
  class CClauseString {
   public:
    struct Clause_tag {
      std::u16string Hyoki;
      std::string Yomi;
      std::string Roma;
    };

    int GetHyokiLen() const;
    // The unit at notation position i over all clauses, 0 beyond the end.
    char16_t HyokiAt(int i) const;
    void GetHyoki(std::u16string& out) const;
    void GetYomi(std::string& out) const;
    void GetRoma(std::string& out) const;
    // Removes `count` notation units from `pos` on, across clause ends, then
    // every clause left without notation; 0 for a negative pos.
    int Delete(int pos, int count);
    // Inserts a clause at notation position `pos`: before the clause that
    // starts there, inside one by splitting it, appended at or past the end.
    // 0 for a negative pos.
    int Insert(int pos, const std::string& yomi, const std::string& roma,
               const std::u16string& hyoki);
    void Clear() { m_clauses.clear(); }
    int Count() const { return static_cast<int>(m_clauses.size()); }
    const Clause_tag& At(int i) const { return m_clauses[i]; }

   private:
    std::vector<Clause_tag> m_clauses;
  };

  // The engine gives the kana filter and the print-standard check (both
  // off without one).
  CSubstLearn(CConvertEngine* engine, CQuibDic* dic);
  virtual ~CSubstLearn();
  CSubstLearn(const CSubstLearn&) = delete;
  CSubstLearn& operator=(const CSubstLearn&) = delete;

  // Starts following from a discarded conversion; the stop tables have one
  // entry per clause and the end (the notation's in units). 1 when a
  // correction runs (also one that already ran).
  int StartCorrection(const std::string& yomi, const std::vector<short>& yomiStop,
                      const std::string& roma, const std::u16string& hyoki,
                      const std::vector<short>& hyokiStop, const std::vector<HTBL2>& wordInfo);
  // A commit: its clauses go in at the correction cursor and the tests run.
  // The romaji stops give one offset per reading position.
  void InsertCorrectedString(const std::string& yomi, const std::vector<short>& yomiStop,
                             const std::string& roma, const std::vector<short>& romaStop,
                             const std::u16string& hyoki, const std::vector<short>& hyokiStop,
                             const std::vector<HTBL2>& wordInfo);
  // Keys the application got while no composition was open.
  void Left();
  void Right();
  void Delete();
  void Backspace();
  // The commit of `units` notation units was taken back.
  void Undo(int units);
  void CancelSuggest() { SuggestOn = 0; }
  int IsExistTango() const;
  int GetCorrectInfo(Info& info) const;
  void StopCorrection();
  void EndCorrection();

  // The three tests a proposal has to pass, in this order.
  int IsSearchTarget();
  int IsFuzokugoAri(const std::u16string& hyoki) const;
  int IsPossibleHyokiForYomi(Tango& out);
  int IsSuggestTarget(const Tango& tango);

  int IsProperHyokiForYomiMain(const unsigned char* yomi, int yomiLen, const char16_t* hyoki,
                               int hyokiLen, unsigned long& hinsi, int& calls,
                               std::vector<SearchTango_tag>& cache);
  int SearchDic(const unsigned char* yomi, int yomiLen, const char16_t* hyoki, int hyokiLen,
                int& hitYomiLen, int& hitHyokiLen, unsigned long& hinsi,
                std::vector<SearchTango_tag>& cache);
  int SearchCache(const unsigned char* yomi, int yomiLen, const char16_t* hyoki, int hyokiLen,
                  int& hitYomiLen, int& hitHyokiLen, unsigned long& hinsi, int& found,
                  const std::vector<SearchTango_tag>& cache) const;

  // State, read by the session and the tests.
  int Correcting = 0;
  int CsrFromEnd = 0;  // units from the correction cursor to the end of the followed text
  int NmDicSetNo = -1;
  int TkDicSetNo = -1;
  std::string OrgYomi;
  std::string OrgRoma;
  std::u16string OrgHyoki;
  std::vector<short> OrgYomiStop;
  std::vector<short> OrgHyokiStop;
  std::vector<HTBL2> OrgWordInfo;
  int Edited = 0;
  Tango SuggestTango;
  int SuggestOn = 0;
  std::vector<SearchTango_tag> DefCache;
  std::vector<SearchTango_tag> NmCache;
  std::vector<SearchTango_tag> TkCache;
  CClauseString Clauses;

 private:
  void ClearSuggest();
  void ClearCaches();
  // After an edit: the tests again when text is left.
  void Retest();
  void RunTests();
  // Runs one search of IsPossibleHyokiForYomi on the active set.
  int SearchSet(const std::string& yomi, const std::u16string& hyoki, int& calls,
                std::vector<SearchTango_tag>& cache, Tango& out);
  void CloseDic();

  CConvertEngine* m_pEngine;
  CQuibDic* m_pDic;
};

#endif  // QUIB_CE_SOTO_SUBST_LEARN_H
