// CDouongoCmntData: the comment data of a homophone group (kind 14): the
// other words of the clause's reading that share a group with its word.
// STAND-IN until the homophone comments land: declared with the list that
// the similar-homophone candidate mode copies, always empty; the map from
// kinds to classes does not make it yet.
#ifndef QUIB_CE_NAKA_DOUONGO_CMNT_DATA_H
#define QUIB_CE_NAKA_DOUONGO_CMNT_DATA_H

#include <string>
#include <vector>

#include "ce/naka/kousei_cmnt_data.h"

class CDouongoCmntData : public CKouseiCmntData {
 public:
  using CKouseiCmntData::CKouseiCmntData;
  bool IsValidID() const override { return m_wKind == 14; }
  // The homophones, the clause's own notation first.
  const std::vector<std::u16string>& GetDouongoList() const { return m_vDouongo; }

 private:
  std::vector<std::u16string> m_vDouongo;
};

#endif  // QUIB_CE_NAKA_DOUONGO_CMNT_DATA_H
