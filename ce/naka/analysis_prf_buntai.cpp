// CAnalysis: the sentence-style check of proof-reading. A clause that ends
// a sentence politely (です, ます) or plainly (だ, a plain form, an
// imperative) is classified; by the style setting a change from one to the
// other is commented (1), or every polite end (2) or every plain end (3).
// The pass walks the clauses from the last to the first; a plain end waits
// in its state for the polite one before it.
#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/bunsetu.h"
#include "ce/naka/keitaiso.h"
#include "ce/naka/prf_records.h"
#include "ce/naka/yomi_literal.h"
#include "platform/mstring.h"

namespace {

using namespace yomi;
using namespace yomi::literals;

constexpr char16_t wzBuntaiMessage[] = u"文体が変化";
constexpr char16_t wzKeitaiMessage[] = u"ですます調";
constexpr char16_t wzJyoutaiMessage[] = u"である調";

// The polite endings, shortest first.
constexpr Literal DesuTable[] = {"ﾃﾞｼ"_yomi, "ﾃﾞｽ"_yomi, "ﾃﾞｼｮ"_yomi};
constexpr WORD DESU_TABLE_NUM = 3;
static_assert(sizeof DesuTable / sizeof DesuTable[0] == DESU_TABLE_NUM);
// PrfIsKeitai tests for row index 0 to find ﾏｾ, so that row has to stay first. Row also relies on
// the lengths never falling from one row to the next.
constexpr Literal MasuTable[] = {"ﾏｾ"_yomi, "ﾏｼ"_yomi, "ﾏｽ"_yomi, "ﾏｼｮ"_yomi, "ﾏｽﾚ"_yomi};
constexpr WORD MASU_TABLE_NUM = 5;
static_assert(sizeof MasuTable / sizeof MasuTable[0] == MASU_TABLE_NUM);
constexpr Literal cszDesi = "ﾃﾞｼ"_yomi;
constexpr Literal cszNasai = "ﾅｻｲ"_yomi;
constexpr Literal cszSoudesu = "ｿｳﾃﾞｽ"_yomi;

constexpr unsigned char kStop = "｡"_yomi.b[0];

// A null s matches nothing. No length is passed in, so callers compare the piece length with the
// row's n first when the whole piece has to match.
bool Matches(const Literal& row, const unsigned char* s) {
  return s != nullptr && ystrcmp(row.b, s) >= 0;
}

// Record i is there and reads exactly `r`.
bool Reads(const unsigned char* y, const tag_KEITAISO* list, short count, short i, const Literal& r) {
  return i < count && PrfPieceLen(list, i) == r.n && Matches(r, y + PrfPieceStart(list, i));
}

// A row of `table` (sorted by length) of length len that matches s: its
// index, -1 when none.
template <size_t N>
int Row(const Literal (&table)[N], short len, const unsigned char* s) {
  for (size_t k = 0; k < N; ++k) {
    // All later rows are at least as long, so the search can stop. In MasuTable a piece of two
    // codes is tried against ﾏｾ, ﾏｼ and ﾏｽ, and ﾏｼｮ then ends the search.
    if (table[k].n > len) return -1;
    if (table[k].n == len && Matches(table[k], s)) return static_cast<int>(k);
  }
  return -1;
}

// The first reading code of the clause after the view's current one (0
// when it is the last).
unsigned char NextFirst(const CBunsetu& clause) {
  // An empty or null reading also gives 0, which equals none of the marks IsMeirei looks for.
  const short next = static_cast<short>(clause.GetCurrentPos() + 1);
  if (next >= clause.GetTotal() || clause.GetKanaLen(next) <= 0) return 0;
  const unsigned char* y = clause.GetKanaString(next);
  return y != nullptr ? y[0] : 0;
}

}  // namespace

// Returns true for a polite clause and leaves in m_nBuntaiPos the offset in the reading just after
// the polite ending. When it returns false, m_nBuntaiPos is unchanged, so a caller can go on to
// PrfChkJoutai.
bool CAnalysis::PrfIsKeitai(const CBunsetu& clause, unsigned short count,
                            const tag_KEITAISO* list) const {
  const HTBL2* w = clause.GetWordInfo();
  const unsigned char* y = clause.GetKanaString();
  if (w == nullptr || y == nullptr || list == nullptr || count == 0) return false;
  const BYTE* h = w->HinsiInfo;
  const short n = static_cast<short>(count);
  // Finds the last record without bit 0x01. It stays -1 when every record has the bit, and 0 means
  // that only such records follow the word.
  short last = -1;
  for (short i = static_cast<short>(n - 1); i >= 0 && last < 0; --i) {
    if ((list[i].cls & 0x01) == 0) last = i;
  }
  // A polite word by itself (ございます).
  if (last == 0 && (h[15] & 0x80) && (h[18] & 0x08) && (h[19] & 0x9B) == 0) {
    m_nBuntaiPos = static_cast<short>(list[0].end);
    return true;
  }
  if (n < 2) return false;
  // Record 0 is the word itself, so endings are looked for from record 1 on. Going backwards, the
  // ending nearest the clause end sets the position.
  for (short i = static_cast<short>(n - 1); i >= 1; --i) {
    if (list[i].cls & 0x01) continue;
    const unsigned char* s = y + PrfPieceStart(list, i);
    const short g = PrfPieceLen(list, i);
    if (Row(DesuTable, g, s) >= 0 || (g == 3 && Matches(cszNasai, s)) ||
        (g == 5 && Matches(cszSoudesu, s))) {
      m_nBuntaiPos = static_cast<short>(list[i].end);
      return true;
    }
    if (const int row = Row(MasuTable, g, s); row >= 0) {
      // ません: the position follows the ん.
      const bool nu = row == 0 && i + 1 < n && PrfPieceLen(list, static_cast<short>(i + 1)) == 1 &&
                      (s[2] == "ﾝ"_yomi.b[0] || s[2] == "ﾇ"_yomi.b[0]);
      // With the pieces ｲｷ, ﾏｾ and ﾝ the ends are 2, 4 and 5. Row gives 0 for ﾏｾ, s[2] is the ﾝ,
      // and the position becomes 5 instead of 4.
      m_nBuntaiPos = static_cast<short>(list[nu ? i + 1 : i].end);
      return true;
    }
  }
  // でした, でして, でしたら after a word whose ending is two codes.
  if (n >= 3 && (h[14] & 0x02) && (list[0].cls & 0x40) && w->EnchoLen == 2 &&
      PrfPieceLen(list, 1) == 1 && list[0].end >= 2 && Matches(cszDesi, y + list[0].end - 2) &&
      (Reads(y, list, n, 2, "ﾀ"_yomi) || Reads(y, list, n, 2, "ﾃ"_yomi) ||
       Reads(y, list, n, 2, "ﾀﾗ"_yomi))) {
    // ﾃﾞｼ is split across two records here: ﾃﾞ is the last two codes of record 0 and ｼ is the one
    // code of record 1. If record 0 ends at 4, the compare starts at offset 2 and the position is
    // 5, before the ﾀ, ﾃ or ﾀﾗ.
    m_nBuntaiPos = static_cast<short>(list[1].end);
    return true;
  }
  return false;
}

// Tells whether record i closes the clause as an imperative, either by its own class bit 0x04 or,
// for a bare word, by the punctuation around it. It sets no position; PrfChkJoutai does that.
bool CAnalysis::IsMeirei(const CBunsetu& clause, short i, const tag_KEITAISO* list) const {
  const HTBL2* w = clause.GetWordInfo();
  const unsigned char* y = clause.GetKanaString();
  if (w == nullptr || y == nullptr || list == nullptr || i < 0) return false;
  const BYTE* h = w->HinsiInfo;
  const BYTE cls = list[i].cls;
  // No count is passed in, so the records are counted up to the first one whose end is 0, or to
  // kListSize at most.
  const short count = [&] {
    short c = 0;
    while (c < tag_KEITAISO::kListSize && list[c].end != 0) ++c;
    return c;
  }();
  if (cls & 0x04) {
    // 行けば is a condition, not 行け.
    if ((cls & 0x08) && Reads(y, list, count, static_cast<short>(i + 1), "ﾊﾞ"_yomi)) return false;
    // Only a first record whose word has bit 0x40 in h[13] needs more proof: it must have a
    // non-empty ending.
    return i != 0 || (h[13] & 0x40) == 0 || w->EnchoLen != 0;
  }
  // A word with no ending shows nothing in its form, so a sentence mark has to confirm it. The
  // full stops may close this clause or open the next one, while '!' and '?' count only at the
  // start of the next.
  if (i == 0 && (h[15] & 0x40) && (h[3] & 0x02) && w->EnchoLen == 0) {
    const short n = clause.GetKanaLen();
    const unsigned char last = n > 0 ? y[n - 1] : 0;
    const unsigned char next = NextFirst(clause);
    return last == kStop || last == '.' || next == '!' || next == '.' || next == '?' ||
           next == kStop;
  }
  return false;
}

// Accepts only a clause that PrfIsBunmatu takes as a sentence end. On success m_nBuntaiPos holds
// the offset where the plain form ends, usually before the particles that follow it.
bool CAnalysis::PrfChkJoutai(const CBunsetu& clause, unsigned short count,
                             const tag_KEITAISO* list) const {
  const HTBL2* w = clause.GetWordInfo();
  const unsigned char* y = clause.GetKanaString();
  if (w == nullptr || y == nullptr || list == nullptr || count == 0 || !PrfIsBunmatu(clause))
    return false;
  const BYTE* h = w->HinsiInfo;
  const short n = static_cast<short>(count);
  // Steps back over trailing records with bit 0x01 but stops at record 0, even if that one has the
  // bit too.
  short i = static_cast<short>(n - 1);
  while (i >= 1 && (list[i].cls & 0x01)) --i;
  if (IsMeirei(clause, i, list)) {
    const bool stem = i == 0 && (h[15] & 0x40) && (h[3] & 0x02) && (list[0].cls & 0x04);
    // For such a word the position goes back before its ending: an end of 3 with an EnchoLen of 1
    // gives 2.
    m_nBuntaiPos = static_cast<short>(stem ? list[0].end - w->EnchoLen : list[i].end);
    return true;
  }
  if (i == 0) {
    // An inflecting word that passes goes on to the class tests further down. Everything else is
    // settled inside the else branch, which always returns.
    if (PrfInflects(h) && ((h[13] & 0x40) == 0 || w->EnchoLen != 0)) {
      // す alone (する's stem) ends nothing.
      if ((h[15] & 0x08) && list[0].end == 1 && y[0] == "ｽ"_yomi.b[0]) return false;
    } else {
      // A noun: か, のだ-like の, なの after it end a plain sentence.
      if (!IsMeishi(clause) && w->TangoNo != 0x80000000) return false;
      const short e = list[0].end;
      if (Reads(y, list, n, 1, "ｶ"_yomi) && (list[1].cls & 0x03) != 0) {
        m_nBuntaiPos = e;
        return true;
      }
      if (Reads(y, list, n, 1, "ﾉ"_yomi) && n > 2 && list[2].cls == 0x03) {
        m_nBuntaiPos = static_cast<short>(list[1].end);
        return true;
      }
      if (Reads(y, list, n, 1, "ﾅﾉ"_yomi)) {
        if (n <= 2 || list[2].cls == 0x03 || (Reads(y, list, n, 2, "ﾆ"_yomi) && list[2].cls == 0x21) ||
            Reads(y, list, n, 2, "ﾃﾞ"_yomi)) {
          // ﾅﾉ is one record of two codes, and the position falls between them. After a noun
          // ending at 3 the record ends at 5, so the position is 4.
          m_nBuntaiPos = static_cast<short>(list[1].end - 1);
          return true;
        }
      }
      return false;
    }
  }
  const BYTE c = list[i].cls;
  const BYTE b = i + 1 < n ? list[i + 1].cls : 0;
  const bool lastRecord = i + 1 >= n;
  // With no record after it, a form ends the sentence only if it has bit 0x20. With one after it,
  // the form needs bit 0x10 or 0x20 and the next class must not be 0.
  if (lastRecord || (c & 0x30) == 0 || b == 0) {
    if (lastRecord && (c & 0x20)) {
      m_nBuntaiPos = static_cast<short>(list[i].end);
      return true;
    }
    return false;
  }
  // Once ﾉ follows with another record behind it, that record alone decides, and the position
  // includes the ﾉ. A ﾉ in last place falls through to the tests below.
  if ((c & 0x10) && i + 2 < n && (b & 0x01) && Reads(y, list, n, static_cast<short>(i + 1), "ﾉ"_yomi)) {
    if (list[i + 2].cls != 0x03) return false;
    m_nBuntaiPos = static_cast<short>(list[i + 1].end);
    return true;
  }
  if ((b & 0x03) == 0x03 || ((c & 0x10) && Reads(y, list, n, static_cast<short>(i + 1), "ﾃﾓ"_yomi)) ||
      IsSetuzokuJosiCustom(clause, static_cast<short>(i + 1), list) || b == 0x05) {
    m_nBuntaiPos = static_cast<short>(list[i].end);
    return true;
  }
  return false;
}

// Returns 1 for polite, 2 for plain and 0 for neither. Polite is tried first, so it wins when both
// would fit. The style setting plays no part here, and m_nBuntaiPos is not reset first.
short CAnalysis::PrfGetBuntai(const CBunsetu& clause, short count, const tag_KEITAISO* list) const {
  if (count <= 0) return 0;
  const auto n = static_cast<unsigned short>(count);
  if (PrfIsKeitai(clause, n, list)) return 1;
  return PrfChkJoutai(clause, n, list) ? 2 : 0;
}

int CAnalysis::ChkBuntaiSub(const CBunsetu& clause, unsigned short kind, tag_PRF_STATE& state) {
  if (kind == 0 || m_pEngine == nullptr) return 0;
  const int mode = m_pEngine->GetKouseiBuntaiMode();
  const short position = clause.GetCurrentPos();
  if (mode == 1) {
    if (kind == 2) {
      // A later call overwrites this, so the plain end nearest before the text already walked is
      // kept. With plain ends at clauses 8 and 5 and a polite one at 2, the comment goes to clause
      // 5.
      state.buntaiKind = 2;
      state.buntaiPos = position;
      // PrfChkBuntai clears m_nBuntaiPos for the next clause, so the offset of the waiting plain
      // end is kept apart.
      m_nBuntaiPosSaved = m_nBuntaiPos;
      return 0;
    }
    if (state.buntaiKind != 2) return 0;
    // Clearing the state gives one comment per change: further polite clauses report nothing until
    // another plain end is met.
    state.buntaiKind = 0;
    return PrfSetResult(clause, static_cast<short>(state.buntaiPos), 0, wzBuntaiMessage);
  }
  if (kind == 1) return mode == 3 ? 0 : PrfSetResult(clause, position, 0, wzKeitaiMessage);
  return mode == 2 ? 0 : PrfSetResult(clause, position, 0, wzJyoutaiMessage);
}

int CAnalysis::PrfChkBuntai(const CBunsetu& clause, short count, const tag_KEITAISO* list,
                            tag_PRF_STATE& state) {
  // Clears the offset left by the previous clause, since the checks below write it only when they
  // succeed.
  m_nBuntaiPos = 0;
  if (count <= 0 || m_pEngine == nullptr) return 0;
  const auto n = static_cast<unsigned short>(count);
  unsigned short kind = 0;
  if (PrfIsKeitai(clause, n, list)) {
    // Mode 2 skips the plain check because ChkBuntaiSub would drop its result. In mode 1 a plain
    // end is only stored in state, so the call still returns 0.
    kind = 1;
  } else if (m_pEngine->GetKouseiBuntaiMode() != 2 && PrfChkJoutai(clause, n, list)) {
    kind = 2;
  }
  return ChkBuntaiSub(clause, kind, state) != 0 ? 1 : 0;
}
