// CCmntManager, the comment manager of a session (made by the analyser),
// and CCmntString, the comment texts shown after composition clauses.
// Declared with what the session layer calls of them; the proof-reading
// and comments subsystem defines them.
#ifndef QUIB_CE_NAKA_CMNT_MANAGER_H
#define QUIB_CE_NAKA_CMNT_MANAGER_H

struct HTBL;
struct tagCMNTGET;
class CYoureiComment;

// The comment texts shown after composition clauses.
class CCmntString {
 public:
  // Length of the comment shown after a composition clause (0 none).
  int getCmntStrLen(short clause);
  void clearKouseiCmntStr(short clause);
};

class CCmntManager : public CCmntString {
 public:
  virtual ~CCmntManager();

  // Clears the word comment kept for a clause.
  virtual void clearWordCmntStr(short clause);

  // Clears the comments (0 after the analyser is made).
  void initCmnt(short kind);
  void initYoureiCmnt();
  // Adds a usage-example comment built from a comment record.
  void addYoureiCmnt(const tagCMNTGET& record, int flag);
  // Re-reads the comments of all clauses when comment mode is on.
  void updateAllCmnt(int flag);
  // Orders the usage-example comments by the candidate table.
  void sortYoureiCmnt(const HTBL* table, short count);
  // The usage-example comments of the current candidates.
  CYoureiComment* getYoureiCmnt() const;
};

#endif  // QUIB_CE_NAKA_CMNT_MANAGER_H
