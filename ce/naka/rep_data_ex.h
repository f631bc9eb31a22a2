// CRepDataEx: the reader of the system dictionary's replacement-rule
// block, made by the first context pass that finds a readable block. It
// turns the block into rule objects, indexes the rules by the first
// character of their premise, applies them to the target clause and
// learns from the word the user commits.
#ifndef QUIB_CE_NAKA_REP_DATA_EX_H
#define QUIB_CE_NAKA_REP_DATA_EX_H

#include <cstdint>
#include <vector>

#include "ce/naka/rep_objects.h"
#include "common/win_type.h"

class CAnalysis;
class CBunmyaku;
class CConvertEngine;
class CRepLearn;

class CRepDataEx {
 public:
  static constexpr int kSpeedSlots = 45;  // ｱ (0xB1) to ﾝ (0xDD)

  CRepDataEx(CConvertEngine* engine, CAnalysis* analysis, CBunmyaku* bunmyaku);
  // Reads a block handed over directly (the constructor's steps after the
  // fetch); used by the constructor and by tools that check a block.
  CRepDataEx(const BYTE* block, DWORD size, CBunmyaku* bunmyaku);
  ~CRepDataEx();
  CRepDataEx(const CRepDataEx&) = delete;
  CRepDataEx& operator=(const CRepDataEx&) = delete;

  // The first rule whose premise starts with `c`; -1 none.
  int GetSpeedIndex(BYTE c) const;

  // Each reads its part at or after the cursor and moves it on: 1, or 0
  // when the bytes are not a rule block.
  int RepDataReadHeader(DWORD size, const BYTE* data, DWORD& cursor);
  int RepDataReadOffsetTable(DWORD size, const BYTE* data, DWORD& cursor);
  int RepDataReadPremiseBlock(DWORD size, const BYTE* data, DWORD& cursor);
  int RepDataReadSubstituteBlock(DWORD size, const BYTE* data, DWORD& cursor);
  int RepDataReadConditionBlock(DWORD size, const BYTE* data, DWORD& cursor);
  int RepDataReadConditionSetBlock(DWORD size, const BYTE* data, DWORD& cursor);
  int RepDataReadManageSetBlock(DWORD size, const BYTE* data, DWORD& cursor);

  // The rules for the target clause: 0x210 when one replaced the clause
  // or found it showing its word, else 0.
  short RepDataReplaceMain();
  // Learning from a committed word (notationLength in bytes); 0 when the
  // notation is longer than 100 units.
  int RepDataLearn(const unsigned char* reading, int readingLength, const BYTE* notation,
                   int notationLength, HTBL2* w);

  CConvertEngine* m_pEngine = nullptr;
  CAnalysis* m_pAnalysis = nullptr;
  CBunmyaku* m_pBunmyaku = nullptr;
  int m_bReady = 0;
  std::vector<CRepManage*> m_vecpManage;
  std::vector<CRepPremise*> m_vecpPremise;
  std::vector<CRepSubstitute*> m_vecpSubstitute;
  std::vector<CRepCondition*> m_vecpCondition;
  std::vector<CRepConditionSet*> m_vecpCondSet;
  DWORD m_adwBlockOffset[5] = {};
  int m_anSpeedIndex[kSpeedSlots];
  DWORD m_nCurManage = 0;
  CRepLearn* m_pRepLearn = nullptr;

 private:
  void Init();
  int ReadAll(DWORD size, const BYTE* data);
  // The frame shared by the five blocks: the record callback reads one
  // record between `at` and `end` (the record's end) and must leave `at`
  // at `end`.
  template <typename ReadRecord>
  int ReadBlock(int which, DWORD size, const BYTE* data, DWORD& cursor, ReadRecord record);
};

#endif  // QUIB_CE_NAKA_REP_DATA_EX_H
