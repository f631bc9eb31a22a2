// The two records that a proof-reading check hands the driver: the
// replacement record of a clause (a corrected text for the clause and how
// much of the composition it replaces) and an explanation request (which
// explanation table the view shows, and the texts its placeholders take).
#ifndef QUIB_CE_NAKA_PRF_RECORDS_H
#define QUIB_CE_NAKA_PRF_RECORDS_H

#include <string>

#include "common/win_type.h"

// Type bits of a replacement; the driver merges them into the type of the
// side candidates it offers.
enum : DWORD {
  PRF_REP_CONTEXT = 0x002,  // from the context replacement rules (with PRF_REP_TEXT)
  PRF_REP_TEXT = 0x004,     // a replacement text is present
  PRF_REP_TIP = 0x020,      // the replacement is a correction tip
  PRF_REP_ALT = 0x200,      // the alternative text is present
};

// Units that mark choice groups inside a replacement text: the first
// alternative stays in the main text, the others make further variants.
enum : WCHAR {
  PRF_GROUP_OPEN = 0x0001,
  PRF_GROUP_SEPARATOR = 0x0002,
  PRF_GROUP_CLOSE = 0x0003,
};

// Owned by the caller (on its stack) and cleared to zero before each check
// that may fill it.
struct tag_PRFREPLACE {
  static constexpr int kTextMax = 1000;

  WCHAR wzText[kTextMax + 1];  // the replacement, NUL-terminated
  WORD wTextLen;               // its units
  // Notation characters the text replaces, counted back from the end of
  // the clause checked (it may reach over earlier clauses), and further
  // characters before those: the earlier clauses of a match over several
  // clauses, or committed text the context replacement covers.
  WORD wReplaceLen;
  WORD wLeadLen;
  // The clause as the colloquial-expression correction found it.
  WCHAR wzSaveHyoki[101];
  WORD wSaveHyokiLen;  // bytes
  unsigned char szSaveYomi[62];
  WORD wSaveYomiLen;
  WORD wSaveFuzoLen;
  // The reading that correction rewrites, its stem and ancillary lengths.
  unsigned char szWorkYomi[62];
  SHORT nWorkGokanLen;
  SHORT nWorkFuzoLen;
  DWORD dwFlags;  // PRF_REP_*
  // A second text for the clause that does not replace it (a homophone).
  WCHAR wzAltText[kTextMax + 2];
};

// Explanation kinds, each with its table.
enum : LONG {
  PRF_EXPL_NONE = 0,
  PRF_EXPL_RANUKI = 1,
  PRF_EXPL_SAIRE = 2,
  PRF_EXPL_NIJUU_KEIGO = 3,
  PRF_EXPL_OGO_ITADAKU = 4,
  PRF_EXPL_OGO_KUDASARU = 5,
  PRF_EXPL_KENJOU_ITADAKU = 6,
  PRF_EXPL_KENJOU_KUDASARU = 7,
  PRF_EXPL_KENJOU_RARERU = 8,
  PRF_EXPL_HOWTO = 9,
};

struct tag_PRF_EXPLAININFO {
  LONG kind = PRF_EXPL_NONE;
  std::u16string first;   // what a table row's placeholder takes
  std::u16string second;  // what the heading's placeholder takes
};

// What the checks with state carry from clause to clause while a pass walks
// the clauses last to first; a finding goes to the clause remembered here.
struct tag_PRF_STATE {
  // Negation: a pending first word, the second word, where it stands.
  LONG hiteiPending = 0;
  LONG hiteiSecond = 0;
  LONG hiteiPos = 0;
  // Modifier chain: its length, the ni-pending and no flags, its head.
  LONG syusyokuLen = 0;
  LONG syusyokuNi = 0;
  LONG syusyokuNo = 0;
  LONG syusyokuHead = 0;
  // Repeated particle: the running count, the particle, its first clause.
  LONG jyoshiCount = 0;
  LONG jyoshiIndex = 0;
  LONG jyoshiPos = 0;
  // Style: the pending kind (2 a style change waits for its clause) and
  // where.
  LONG buntaiKind = 0;
  LONG buntaiPos = 0;
};

#endif  // QUIB_CE_NAKA_PRF_RECORDS_H
