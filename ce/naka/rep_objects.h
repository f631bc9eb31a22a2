// The replacement rules of the system dictionary as objects: a rule
// (CRepManage) has one premise on the clause's reading, one substitute
// word and one or more condition sets; a set holds when every condition
// in it holds. The reader (CRepDataEx) owns every object; rules, sets and
// "or" conditions only point at them. Readings are byte vectors and
// notations UTF-16 vectors, each closed by one 0 element.
#ifndef QUIB_CE_NAKA_REP_OBJECTS_H
#define QUIB_CE_NAKA_REP_OBJECTS_H

#include <vector>

#include "common/win_type.h"

class CBunmyaku;
struct BUN_PAR_INFO;
struct HTBL2;

using RepYomi = std::vector<BYTE>;
using RepHyoki = std::vector<WCHAR>;

// What a premise or a reading condition compares.
enum RepMatchTarget : int {
  kRepTargetWhole = 1,  // the whole clause reading (notation)
  kRepTargetStem = 2,   // the stem
  kRepTargetFuzo = 3,   // the ancillary reading (notation)
  kRepTargetAfter = 4,  // the reading after the premise's
};
enum RepMatchType : int {
  kRepMatchExact = 1,
  kRepMatchPrefix = 2,
  kRepMatchSuffix = 3,
  kRepMatchLength = 4,
};
// Bits: a trailing full stop, a trailing comma may follow.
enum RepPermitKutoten : int { kRepPermitNone = 0, kRepPermitKuten = 1, kRepPermitTouten = 2 };
enum RepCondBunsetu : int { kRepBunExists = 1, kRepBunFirst = 2, kRepBunLast = 3 };

// The kind of a rule id (bits 12 to 14): 1, 2, 4, 16, 32 or 64; 0 for
// any other value.
int GetRepIDKind(DWORD id);

// Terminated copies. The byte form of a notation reads `length` bytes as
// little-endian units and refuses more than 100 units (0).
int CopyUcharStr2YomiArr(const BYTE* bytes, int length, RepYomi& out);
int CopyWcharStr2HyokiArr(const WCHAR* units, int length, RepHyoki& out);
int CopyUcharStr2HyokiArr(const BYTE* bytes, int length, RepHyoki& out, int mode);
// 0 equal, 1 a greater (or a without elements), -1 smaller (or b without
// elements), element by element over a's size.
int CompareVector(const RepYomi& a, const RepYomi& b);
int CompareVector(const RepHyoki& a, const RepHyoki& b);
// 1 when TAB item TAB occurs in list.
int CompareVectorIncluded(const RepHyoki& list, const RepHyoki& item);

class CRepPremise {
 public:
  CRepPremise(const BYTE* reading, int length, int target, int matchType, int permit);
  // 1 matches, 2 does not (next rule), 3 sorts after the clause (stop).
  int RepPremCompYomi(const BUN_PAR_INFO* par) const;

  int m_bAvail = 0;
  RepYomi m_vecYomi;
  RepMatchTarget m_eMatchTarget{};
  RepMatchType m_eMatchType{};
  RepPermitKutoten m_ePermitKutoten{};
};

class CRepSubstitute {
 public:
  CRepSubstitute(const BYTE* reading, int length, const WCHAR* notation, int units, BYTE hinsi,
                 DWORD index);
  int SetRepID(DWORD id);
  int Kind() const { return GetRepIDKind(m_dwRepID); }

  // Puts the substitute into the current clause; 1 when applied or
  // already shown.
  int AfterSatisfiedCondSet(CBunmyaku* b);
  // 1 when the stem notation H is what the substitute shows.
  int IsExpectedHyoki(CBunmyaku* b, const RepYomi& y, const RepHyoki& h, const HTBL2* w) const;
  int SearcDic(CBunmyaku* b);
  int SubstituteKoho(CBunmyaku* b);
  // Appends value with the class of the substitute's kind to the word's
  // replacement ids (nothing for kind 64).
  int SetRepResult(HTBL2* w, DWORD value) const;

  int m_bAvail = 0;
  RepYomi m_vecYomi;
  RepHyoki m_vecHyoki;
  BYTE m_byHinsi = 0;
  DWORD m_dwIndex = 0;
  DWORD m_dwRepID = 0;
};

class CRepCondition {
 public:
  CRepCondition(int mode, int target);
  virtual ~CRepCondition() = default;
  CRepCondition(const CRepCondition&) = delete;
  CRepCondition& operator=(const CRepCondition&) = delete;

  virtual int SetCondition(CRepCondition* child);
  virtual int SetPremise(CRepPremise* premise);
  virtual int SetSubstitute(CRepSubstitute* substitute);
  virtual int SetTargetParInfo(CBunmyaku* b);
  virtual int ChkAvail();
  virtual int IsApplicablePre(CBunmyaku* b);
  virtual int IsRefferable(CBunmyaku* b);
  virtual int IsApplicable(CBunmyaku* b) = 0;

  int m_bAvail = 0;
  short m_nTarget = 0;
  int m_bPositive = 0;
  CRepPremise* m_pPremise = nullptr;
  CRepSubstitute* m_pSubstitute = nullptr;
  BUN_PAR_INFO* m_pTargetParInfo = nullptr;

 protected:
  // Met: the test result equals the mode.
  int Met(int test) const { return (test != 0 ? 1 : 0) == m_bPositive ? 1 : 0; }
};

class CRepConditionBunsetu : public CRepCondition {
 public:
  CRepConditionBunsetu(int mode, int target, int test);
  int IsApplicable(CBunmyaku* b) override;
  RepCondBunsetu m_eBunsetu{};
};

class CRepConditionYomi : public CRepCondition {
 public:
  CRepConditionYomi(int mode, int target, int matchTarget, int matchType, int permit,
                    const BYTE* reading, int length);
  int IsApplicable(CBunmyaku* b) override;
  RepYomi m_vecYomi;
  short m_nLen = 0;
  RepMatchTarget m_eMatchTarget{};
  RepMatchType m_eMatchType{};
  RepPermitKutoten m_ePermitKutoten{};
};

class CRepConditionHyoki : public CRepCondition {
 public:
  CRepConditionHyoki(int mode, int target, int matchTarget, int matchType, const WCHAR* notation,
                     int length);
  int IsApplicable(CBunmyaku* b) override;
  RepHyoki m_vecHyoki;
  short m_nLen = 0;
  RepMatchTarget m_eMatchTarget{};
  RepMatchType m_eMatchType{};
};

class CRepConditionSpecial : public CRepCondition {
 public:
  CRepConditionSpecial(int mode, int target, DWORD group, DWORD item);
  int IsApplicable(CBunmyaku* b) override;

  // The numbered tests of the eight groups (rep_special.cpp).
  int RepCondSpChkHinsi(CBunmyaku* b);
  int RepCondSpChkVec(CBunmyaku* b);
  int RepCondSpChkKatuyo(CBunmyaku* b);
  int RepCondSpChkKakari(CBunmyaku* b);
  int RepCondSpChkSetuji(CBunmyaku* b);
  int RepCondSpChkReplace(CBunmyaku* b);
  int RepCondSpChkPremiseYomi(CBunmyaku* b);
  int RepCondSpChkCommon(CBunmyaku* b);
  int RepCondSpChkPreIsYomiNumber(CBunmyaku* b);
  int RepCondSpChkNextIsYomiNumber(CBunmyaku* b);
  int RepCondSpChkPreShusiNi(CBunmyaku* b);
  int RepCondSpChkPreHyoukiKatakana(CBunmyaku* b);
  int RepCondSpChkTargetFuzoIncludeKigo(CBunmyaku* b);
  int RepCondSpChkTargetStemPreSame(CBunmyaku* b);
  int RepCondSpChkKakuteiCodeIsYomiNumber(CBunmyaku* b);
  int RepCondSpChkRepAuxChkPreDeki(CBunmyaku* b);
  int RepCondSpChkTypeUkete(CBunmyaku* b);

  DWORD m_dwGroup = 0;
  DWORD m_dwItem = 0;
};

class CRepConditionOr : public CRepCondition {
 public:
  CRepConditionOr(int mode, int target);
  int SetCondition(CRepCondition* child) override;
  int ChkAvail() override;
  int IsApplicable(CBunmyaku* b) override;
  std::vector<CRepCondition*> m_vecpCondition;  // not owned
};

class CRepConditionSet {
 public:
  explicit CRepConditionSet(int mode);
  int SetPremise(CRepPremise* premise);
  int SetSubstitute(CRepSubstitute* substitute);
  int SetCondition(CRepCondition* condition);
  int ChkAvail();
  // 1 when every condition holds.
  int IsApplicable(CBunmyaku* b);

  int m_bAvail = 1;
  int m_bApply = 0;
  std::vector<CRepCondition*> m_vecpCondition;
  CRepPremise* m_pPremise = nullptr;
  CRepSubstitute* m_pSubstitute = nullptr;
};

class CRepManage {
 public:
  int SetRepID(DWORD id);
  int SetPremise(CRepPremise* premise);
  int SetSubstitute(CRepSubstitute* substitute);
  int SetConditionSet(CRepConditionSet* set);
  int ChkAvail();

  int m_bAvail = 1;
  DWORD m_dwRepID = 0;
  CRepPremise* m_pPremise = nullptr;
  CRepSubstitute* m_pSubstitute = nullptr;
  std::vector<CRepConditionSet*> m_vecpCondSet;
};

#endif  // QUIB_CE_NAKA_REP_OBJECTS_H
