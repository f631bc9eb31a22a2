// The honorific checks of proof-reading: double honorifics (おっしゃられる,
// お読みになられる) and humble words used for the other person's action
// (伺われる, 伺っていただく). Each check is an ordered table of rows {check,
// comment maker, position}; the first row whose check accepts the clause
// decides. The pieces below are shared by the two checks' files and read
// by their tests.
#ifndef QUIB_CE_NAKA_PRF_KEIGO_H
#define QUIB_CE_NAKA_PRF_KEIGO_H

#include <string>
#include <vector>

#include "common/htbl.h"
#include "common/win_type.h"

class CAnalysis;
class CBunsetu;
struct tag_KEITAISO;
struct tag_PRFREPLACE;
struct tag_PRF_EXPLAININFO;

// One clause of a view, read by its number: the rows look at the clause at
// the view's position and at the clauses before it. The reading and the
// notation run on into the following clauses of the same run (the decided
// clauses, or the composition); `yAvail` and `mAvail` count the codes and
// units from the clause's start to the end of that run.
struct PrfKeigoClause {
  const CBunsetu* view = nullptr;
  short pos = -1;
  HTBL2* w = nullptr;
  const unsigned char* y = nullptr;
  int n = 0;
  const WCHAR* m = nullptr;
  int units = 0;
  int yAvail = 0;
  int mAvail = 0;

  // False for a clause out of range or whose lengths do not fit together;
  // every test gives 0 for it.
  bool Valid() const;
  const BYTE* H() const { return w->HinsiInfo; }
  int Fuzo() const { return w->FuzoYomiLen; }
  int Encho() const { return w->EnchoLen; }
  int Stem() const { return n - w->FuzoYomiLen; }
  // Stem notation units, never past the clause's notation.
  int StemUnits() const;
  bool Ordinary() const { return (w->TangoNo & 0x01000000) == 0; }
  std::u16string Notation() const;
  // The reading at offset k of the clause begins with the codes (and may go
  // on), or continues with them (at least one more code follows in the run).
  bool BeginsAt(int k, const unsigned char* codes, int len) const;
  bool ContinuesAt(int k, const unsigned char* codes, int len) const;
  bool NotationContinues(const std::u16string& s) const;
};
PrfKeigoClause PrfKeigoClauseAt(const CBunsetu& view, short pos);
// The reading offset of clause pos in the composition; -1 for a decided
// clause or one past the end.
int PrfKeigoOffset(const CBunsetu& view, const short* offsets, short pos);

// ---- Inflection endings and the notation without れる/られる ----------------

// 1 when the auxiliary れる or られる begins at p (avail codes there) for a
// word with these part-of-speech bytes.
int IsReruRareru(const BYTE* hinsi, const unsigned char* p, int avail);
// The ending of the clause's verb in conjugation form `code`, or null.
const char16_t* getKatuGobi(const PrfKeigoClause& clause, WORD code);
// Settles a godan verb whose bytes 17 and 18 name several rows by asking
// the dictionaries; 1 when a row bit was cleared in the clause's entry.
int adjustGodanGyou(CAnalysis& analysis, const PrfKeigoClause& clause);
// The clause notation without the auxiliary; false when none can be made.
bool MakeRareruCutHyoki(CAnalysis& analysis, const PrfKeigoClause& clause, short count,
                        const tag_KEITAISO* list, std::u16string& out);
// The double-honorific test of a clause; the くださる maker uses it too.
int IsSonkeigoRareru(const PrfKeigoClause& clause, short count, const tag_KEITAISO* list);

// ---- The humble-word tables and their matching --------------------------------

struct tagKENJOUGO_TABLE;
extern const tagKENJOUGO_TABLE ctblReplaceKenjougoRareru[];
extern const tagKENJOUGO_TABLE ctblReplaceKenjougoItadaku[];

struct KenjougoMatch {
  const char16_t* replace = nullptr;  // the row's replacement list
  std::u16string key;                 // the key's notation
  int prefix = 0;                     // the prefix clause お/ご may precede
  int split = 0;                      // matched over the previous clause and this one
  int particle = 0;                   // particles that keep the くださる row silent
};
int SearchKenjougoTable(const tagKENJOUGO_TABLE* table, const PrfKeigoClause& clause,
                        KenjougoMatch* out);
// The clause and the one before it form a humble word written over two
// clauses (お目に + かかる).
int SearchDivideTangoTable(const PrfKeigoClause& clause);
// The clause before is the prefix お, ご or 御 standing alone.
int IsPrevSettoujiOgo(const PrfKeigoClause& clause);
// Clauses from the first of the humble expression to this one; 0 when no
// row matches.
int cntKenjougoBunsetu(const PrfKeigoClause& clause, const tagKENJOUGO_TABLE* table);
// Appends the units as reading codes (ASCII as itself, half-width katakana
// as 0xA1 to 0xDF); 0 at the first unit that is neither.
int CvtHankanaToYomi(const char16_t* text, int units, std::string& out);

// ---- Confusion checks ------------------------------------------------------------

int IsTeItadaku(const PrfKeigoClause& clause, int* teLen);
int IsKenjougoTe(const PrfKeigoClause& clause, int* teLen, int* particle);
int IsItadakuBunsetu(const PrfKeigoClause& clause);
int IsPrevJyoshiWoNi(const CBunsetu& view, short pos, int particle);

// ---- Replacement candidates -----------------------------------------------------

struct tagPRF_REPLACEKOHO {
  std::vector<std::string> readings;
  std::vector<std::u16string> notations;
  int code = 0;
};
void DivideSlash(const std::u16string& text, std::vector<std::u16string>& out);
void ParseReplaceKoho(const std::u16string& list, std::vector<tagPRF_REPLACEKOHO>& out);

// The rows of the two checks, in their order. A comment maker gives the
// comment, empty when it has nothing to report.
using PrfKeigoCheck = int (*)(const PrfKeigoClause&, short, const tag_KEITAISO*);
using PrfKeigoComment = std::u16string (*)(CAnalysis&, const CBunsetu&, short, const tag_KEITAISO*,
                                           tag_PRFREPLACE*, tag_PRF_EXPLAININFO&);
using PrfKeigoPosition = short (*)(const CBunsetu&, const short*);
struct tagPRF_KEIGO_ROW {
  PrfKeigoCheck check;
  PrfKeigoComment comment;
  PrfKeigoPosition position;
};
extern const tagPRF_KEIGO_ROW PrfKeigoSimple[];
extern const tagPRF_KEIGO_ROW PrfKenjougoKondou[];
// The くださる row's maker when the double-honorific check is on too.
std::u16string mkcmntKenjougoKudasaruKeigo(CAnalysis& analysis, const CBunsetu& view, short count,
                                           const tag_KEITAISO* list, tag_PRFREPLACE* replace,
                                           tag_PRF_EXPLAININFO& explain);

#endif  // QUIB_CE_NAKA_PRF_KEIGO_H
