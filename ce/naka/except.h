// EXCEPT: the segmentation exception rules found in the reading under
// conversion: the dictionaries' rules are searched code by code through
// the dictionary engine (analysis requests 268 to 272), the pending ones
// kept in a ring of kExceptRing, and the rule being applied steers where
// the next clause ends. One per analyser.
#ifndef QUIB_CE_NAKA_EXCEPT_H
#define QUIB_CE_NAKA_EXCEPT_H

#include "common/dic_request.h"

class CConvertEngine;
class CQuibDic;

constexpr int kExceptRing = 16;
// Longest occurrence whose cancellation the dictionary engine keeps.
constexpr int kExceptOccurrenceMax = 64;
// The code fed for the end of the reading and for every code that is no
// kana.
constexpr unsigned char kExceptOtherCode = 0xA0;

// An index wrapped into 0..n-1 (one turn either way).
short LoopHosei(short i, short n);
// The conversion-mode bit that a rule's mode mask must contain; 0 (no
// rule applies) while another dictionary set than the system's is active.
BYTE hen_mode(const CConvertEngine* engine);

struct EXCEPT {
  // Starts the rules of a reading at `pos`; asks the engine whether it has
  // exception data.
  void init(short pos, const CConvertEngine* engine, CQuibDic* dic);
  // Feeds the reading from where the last search stopped up to len (and
  // the end of the reading when `final`); the codes newly searched.
  WORD search(const unsigned char* yomi, WORD len, WORD final);
  // Takes the next pending rule (after dropping the head when `next`).
  void load_rule(short next);
  // The expected boundary was made / the rule is given up.
  void success();
  void cancel();
  // No rules over the reading up to len.
  void skip(const unsigned char* yomi, WORD len);
  // n codes left the front of the reading (committed in conversion mode 2,
  // or a prepended committed clause removed).
  void hosei(WORD n);
  void komagireHosei(WORD n);
  // The requests; all but InitExc answer 0 while no exception data exist.
  int InitExc(tagEXCGET* get);
  int SearchExc(tagEXCGET* get);
  int GetExc(tagEXCGET* get);
  int GetExcCancel(tagEXCGET* get);
  int SetExcCancel(tagEXCGET* get);
  int Request(DWORD code, tagEXCGET* get);

  WORD nRuleEnd;    // rules may start before this position
  WORD nSearchPos;  // the reading has been searched up to here
  WORD nRulePos;    // start of the rule at the head of the ring
  WORD nHead;       // ring indices 0-15: empty when equal, full when nHead is one after nTail
  WORD nTail;
  WORD aRuleId[kExceptRing];   // rule numbers of the pending rules
  WORD aRuleLen[kExceptRing];  // their reading lengths
  WORD aRuleGap[kExceptRing];  // distance of each rule's start from the one before
  WORD nStepCnt;               // clause lengths of the rule being applied
  SHORT nStep;                 // its clause being checked (-1 before the first)
  BYTE abyStep[2];             // its clause lengths
  DWORD bAvail;                // 1 once the rules were loaded (request 268)
  tagEXCGET ExcGet;            // the record of the search and get requests
  tagANLPAC AnlPac;            // the request packet
  const CConvertEngine* pEngine;
  CQuibDic* pDic;
  WORD nState;     // 0 none; 1 boundary at nExpect first; 2 next clause nStepLen to nExpect;
                   // 4 a rule that starts a clause needs a boundary at nExpect
  WORD nExpect;    // the boundary position the rule expects
  SHORT nLastHit;  // the last boundary at which a rule succeeded (-1 none)
  WORD nStepLen;   // the length of the clause the rule expects next
};

#endif  // QUIB_CE_NAKA_EXCEPT_H
