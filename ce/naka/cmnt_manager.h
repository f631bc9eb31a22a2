// CCmntManager: the comment object of a session, made and owned by the
// analyser and handed to the session manager.
//
// Beyond the comment texts of its base (CCmntString) it keeps a flag per
// clause that says proof-reading comment data was read for the clause, the
// list of those data objects (CKouseiCmntDataList), and the usage-example
// comments of the words being converted, which the session shows beside
// the candidate list in the order of the candidates.
//
// Comment reading runs inside the conversion step, which may run on the
// session's analysis thread: the manager is touched only within an
// analysis step or by a request-thread reader that has waited for the
// thread, like the clause buffers.
#ifndef QUIB_CE_NAKA_CMNT_MANAGER_H
#define QUIB_CE_NAKA_CMNT_MANAGER_H

#include <string>
#include <vector>

#include "ce/naka/cmnt_string.h"
#include "ce/naka/kousei_cmnt_data.h"
#include "common/win_type.h"

struct HTBL;
struct tagCMNTGET;
class CYoureiComment;

class CCmntManager : public CCmntString {
 public:
  // Identifiers of the usage examples carried in records count down from
  // here in the order their texts are first seen.
  static constexpr int kYoureiTextIdTop = 0x7FFF;

  CCmntManager(CConvertEngine* engine, CAnalysis* analysis, CQuibDic* dic);
  ~CCmntManager() override;

  int clearWordCmntStr(short k) override;
  int SetCmntInfo(short k, const tagCMNTGET* record, int autoSubstitute,
                  const unsigned char (*info)[20], int* shown) override;

  // Clears the comments from clause k on (0: all).
  void initCmnt(short k);
  // Drops the comments of the first n clauses (they were committed).
  void moveCmntLeft(short n);

  // Re-reads the comments of the clauses (all, or from the current clause
  // on): 1 when some clause has a comment.
  int updateAllCmnt(int all);
  // The chosen candidate's own comment becomes the clause's, then the
  // clause's word is read again: 1 when a comment was set.
  int updateCmnt(short clause, const WCHAR* text);

  // The proof-reading flag of a clause: comment data was read for it.
  int IsKouseiCmntClause(short k) const;
  void SetKouseiCmntClause(short k);
  // The comment-data objects of clause k, null at the end.
  CKouseiCmntData* getKouseiCmntFirstAt(short k) { return m_KouseiList.getFirst(k); }
  CKouseiCmntData* getKouseiCmntNextAt(short k) { return m_KouseiList.getNext(k); }
  CKouseiCmntDataList& KouseiCmntDataList() { return m_KouseiList; }

  // ---- Usage examples -------------------------------------------------------
  // The identifier and sub-identifier of a record's usage example (0 for
  // other kinds); the identifier is 0 when a new text cannot be kept.
  int getYoureiID(const tagCMNTGET& record);
  int getYoureiSubID(const tagCMNTGET& record) const;
  // Adds the usage-example comment of a record unless one of its pair is
  // there; with `again` a text seen before is added once more under the
  // next sub-identifier.
  void addYoureiCmnt(const tagCMNTGET& record, int again);
  void addYoureiCmntByID(int id, int subId);
  void addYoureiCmntByCmntData(int id, int subId, const tagCMNTGET& record);
  // The comments, or null when there are none.
  const std::vector<CYoureiComment*>* getYoureiCmnt() const;
  // Drops the comments no candidate row names and orders the others by
  // their first row.
  void sortYoureiCmnt(const HTBL* table, short rows);
  int cmpYourei(const CYoureiComment* a, const CYoureiComment* b) const;
  void initYoureiCmnt();
  // The attribute of an example line from the character behind an escape.
  static int getCmntAttribute(WCHAR a);

 private:
  BYTE m_byKouseiFlag[kClauseMax];
  CKouseiCmntDataList m_KouseiList;
  std::vector<CYoureiComment*> m_vYourei;  // owned
  std::vector<std::u16string> m_vYoureiText;
  const HTBL* m_pSortTable = nullptr;
  short m_nSortRows = 0;
};

#endif  // QUIB_CE_NAKA_CMNT_MANAGER_H
