// CCmntManager, the comment manager of a session (made by the analyser),
// and CCmntString, the comment texts shown after composition clauses.
// Declared with what the session layer calls of them; the proof-reading
// and comments subsystem defines them.
#ifndef QUIB_CE_NAKA_CMNT_MANAGER_H
#define QUIB_CE_NAKA_CMNT_MANAGER_H

#include "platform/win_type.h"

struct HTBL;
struct tagCMNTGET;
class CYoureiComment;

// The comment texts shown after composition clauses.
class CCmntString {
 public:
  // Length of the comment shown after a composition clause (0 none).
  int getCmntStrLen(short clause);
  void clearKouseiCmntStr(short clause);
  // The word-comment part of a clause's comment text (behind its
  // proof-reading part): its length (0 none) and its start (null none).
  int getWordCmntStrLen(short clause);
  const WCHAR* getWordCmntStr(short clause);
  // The display text of one comment record into out (101 units); 1 when a
  // text was made.
  int MakeCmntStr(const tagCMNTGET& record, WCHAR* out, int withPrefix, int withSubst);
};

class CCmntManager : public CCmntString {
 public:
  virtual ~CCmntManager();

  // Clears the word comment kept for a clause.
  virtual void clearWordCmntStr(short clause);

  // Clears the comments (0 after the analyser is made).
  void initCmnt(short kind);
  // Drops the comments of the first n clauses (they were committed).
  void moveCmntLeft(short n);
  void initYoureiCmnt();
  // Adds a usage-example comment built from a comment record.
  void addYoureiCmnt(const tagCMNTGET& record, int flag);
  // Re-reads the comments of all clauses when comment mode is on.
  void updateAllCmnt(int flag);
  // The comment of a clause becomes the text of its candidate.
  void updateCmnt(short clause, const WCHAR* text);
  // Orders the usage-example comments by the candidate table.
  void sortYoureiCmnt(const HTBL* table, short count);
  // The usage-example comments of the current candidates.
  CYoureiComment* getYoureiCmnt() const;
  // The usage-example identifier and sub-identifier of a comment record
  // (0 when it has none).
  int getYoureiID(const tagCMNTGET& record);
  int getYoureiSubID(const tagCMNTGET& record);
};

#endif  // QUIB_CE_NAKA_CMNT_MANAGER_H
