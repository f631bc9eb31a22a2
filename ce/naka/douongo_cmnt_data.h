// CDouongoCmntData: the comment data of a homophone group (kind 14). Words
// of one reading that are easily confused carry numbered groups; when one
// of them is converted, the other words of its reading that share a group
// with it are offered as a hint beside the clause: 【A／B】よく似た同音語.
#ifndef QUIB_CE_NAKA_DOUONGO_CMNT_DATA_H
#define QUIB_CE_NAKA_DOUONGO_CMNT_DATA_H

#include <string>
#include <vector>

#include "ce/naka/cmnt_kind.h"
#include "ce/naka/kousei_cmnt_data.h"

class CDouongoCmntData : public CKouseiCmntData {
 public:
  CDouongoCmntData(const CAnalysis* analysis, short clause, const tagCMNTGET& record);

  int DoCheck(const CAnalysis* analysis, const CConvertEngine* engine,
              const CBunsetu& clause) override;
  // Sets no comment text: the hint is the replacement's alternative.
  int SetComment(const CAnalysis*, const CConvertEngine*, const CBunsetu&, tag_PRF_EXPLAININFO&,
                 int, const tag_KEITAISO*) override {
    return 1;
  }
  using CKouseiCmntData::getReplaceInfo;
  int getReplaceInfo(CAnalysis* analysis, CConvertEngine* engine, const CBunsetu& clause,
                     tag_PRFREPLACE& record, int replaced) override;
  bool IsValidID() const override { return m_wKind == CMNT_DOUONGO; }

  // The group numbers of a group text ("#12/$30": 12 an own group, 30 one
  // only referred to) appended to the two lists.
  static void GetIdList(const WCHAR* text, std::vector<int>& own, std::vector<int>& all);
  // 1 when one of this word's own groups is among the groups of `text`.
  int IsPair(const WCHAR* text) const;
  // The clause's notation, then the dictionary words of its reading that
  // share a group with it; the list's size (0 when the lookup failed).
  int MakeDouongoList(CAnalysis* analysis, CConvertEngine* engine, const CBunsetu& clause);

  // The homophones, the clause's own notation first.
  const std::vector<std::u16string>& GetDouongoList() const { return m_vDouongo; }
  const std::vector<int>& GetOwnIds() const { return m_vOwn; }
  const std::vector<int>& GetAllIds() const { return m_vAll; }

 private:
  std::vector<std::u16string> m_vDouongo;
  std::vector<int> m_vOwn;
  std::vector<int> m_vAll;
};

#endif  // QUIB_CE_NAKA_DOUONGO_CMNT_DATA_H
