// CRecover: the positions of the command that moves the cursor to the next
// likely reading error. The first request for a reading segments it, finds
// up to ten places (the doubled vowels of the cut rules, letters left in
// kana, unknown or very short clauses, suspicious grammar, stray symbols,
// and the proof-reading findings), sorts them from the end backwards and
// jumps to the first; each further request on the same reading moves on,
// coming back to the end of the reading after the last.
#include <algorithm>
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/recover.h"
#include "ce/naka/recover_text.h"

using namespace recover_text;

namespace {

// RecJmpShortGokanChk wants a row to equal the independent part of a clause in length and bytes; a
// mere beginning does not count.
const std::vector<std::string>& InJumpYomi() {
  static const std::vector<std::string> rows =
      CodeTable({u"ｷｮ", u"ｼｬ", u"ｼｭ", u"ｼｮ", u"ﾁｬ", u"ﾁｮ", u"ｼﾞｬ", u"ｼﾞｭ", u"ｼﾞｮ"});
  return rows;
}

// Compared as beginnings by RecJmpGrammarChk1: a following clause that starts with one of these is
// not taken as a suspicious neighbour.
const std::vector<std::string>& OutSetuzoku() {
  static const std::vector<std::string> rows = CodeTable({u"ﾏﾀﾊ", u"ｵﾖﾋﾞ", u"ﾓｼｸﾊ"});
  return rows;
}

// Symbols that RecJmpKigoChk passes over even when they stand alone as a clause.
bool IsOutKigo(unsigned char c) {
  static const unsigned char kSymbols[] = {'?', '+', kNakaguro, '/', 0xA2, 0xA3, '[', ']', '{', '}', '(', ')'};
  for (unsigned char s : kSymbols) {
    if (c == s) return true;
  }
  return false;
}

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Gives 0 without a snapshot, so loops bounded by it never reach the accessors below, which use
// pRecChg untested and expect a clause index below this count.
int CRecover::JmpClauseCount() const { return pRecChg != nullptr ? pRecChg->RecBunCnt : 0; }
int CRecover::JmpStart(int c) const { return pRecChg->RecKanaStop[c]; }
int CRecover::JmpEnd(int c) const { return pRecChg->RecKanaStop[c + 1]; }
const HTBL2& CRecover::JmpRec(int c) const { return pRecChg->RecHtbl[c]; }
BYTE CRecover::JmpFlag(int c) const { return pRecChg->RecCatKind[c]; }

// The end of the reading is a valid position, hence the test against CurKanaLen with >. Duplicates
// are accepted and take up a slot until RecJmpSortJumpPos removes them, so a check can fill the
// list with repeats.
int CRecover::RecJmpSetJumpPos(short position) {
  const CConvertEngine* ce = m_pEngine;
  if (m_nJmpCnt >= kJumps || position < 0 || ce == nullptr || position > ce->CurKanaLen) return 0;
  m_anJmpPos[m_nJmpCnt++] = position;
  return 1;
}

// Answers a repeated request from the stored list. With sorted positions 8, 5, 0 and the index at
// 1, the next request gives 0, the one after it 8, and then 5 again. A changed length or text
// returns 0, which makes RecJmpMain start a new search.
int CRecover::RecJmpPreChk() {
  CConvertEngine& ce = *m_pEngine;
  const int len = ce.CurKanaLen;
  if (m_nJmpCnt <= 0 || len != m_nJmpYomiLen || len > kYomiMax ||
      std::memcmp(ce.pKanaString, m_abyJmpYomi, len) != 0)
    return 0;
  m_nJmpIdx = static_cast<short>(m_nJmpIdx + 1 >= m_nJmpCnt ? 0 : m_nJmpIdx + 1);
  ce.RecJumpPos = static_cast<short>(std::clamp<int>(m_anJmpPos[m_nJmpIdx], 0, len));
  return 1;
}

void CRecover::RecJmpMain() {
  CConvertEngine& ce = *m_pEngine;
  if (ce.pKanaString == nullptr || ce.pKanaStopTbl == nullptr || pRecChg == nullptr) return;
  // Has to come before the resets below, since it compares the current reading with the copy that
  // they overwrite.
  if (RecJmpPreChk()) return;
  const int len = std::clamp<int>(ce.CurKanaLen, 0, kYomiMax);
  m_nJmpCnt = 0;
  // The end and the start are seeded first, so the list begins with two entries.
  // RecJmpSetAutoJumpPositions relies on this: a count of 2 there means that nothing has been
  // found yet.
  RecJmpSetJumpPos(static_cast<short>(len));
  RecJmpSetJumpPos(0);
  m_nJmpIdx = 1;
  m_nJmpState = 1;
  m_nJmpYomiLen = static_cast<short>(len);
  std::memcpy(m_abyJmpYomi, ce.pKanaString, len);
  // Sets up the kept prefix in pRecChg that the segmentation then continues from.
  RecSetNewYomiJmpStart();
  if (m_pAnalysis != nullptr && len > 0 && m_pAnalysis->SepRecNewYomi(*this) == 1) {
    // A held leading clause is left out of the clause checks by starting them at clause 1.
    RecJmpSetAutoJumpPositions(static_cast<short>(LeadingClauseHeld() ? 1 : 0), 1);
  } else {
    // The two seeds stay in the list with the index at 1, so after a failed segmentation the
    // cursor goes to the start, and the next request on the same reading goes to the end.
    ce.RecJumpPos = 0;
    m_nJmpState = 2;
  }
}

// Works in stages: letters left in the reading and the cut rules come first, and the weaker clause
// checks run only if those added nothing to the two seeds.
int CRecover::RecJmpSetAutoJumpPositions(short first, int /*flag*/) {
  CConvertEngine& ce = *m_pEngine;
  RecJmpMitoEijiChk(first);
  if (m_nJmpCnt <= 9) RecJmpInputOrgChk();
  if (m_nJmpCnt <= 2) {
    using Check = int (CRecover::*)(short);
    static const Check kChecks[] = {&CRecover::RecJmpMitoNormalChk, &CRecover::RecJmpShortYomiChk,
                                    &CRecover::RecJmpShortHyokiChk, &CRecover::RecJmpGrammarChk1,
                                    &CRecover::RecJmpShortGokanChk, &CRecover::RecJmpRareYomiChk,
                                    &CRecover::RecJmpGrammarChk2,   &CRecover::RecJmpKigoChk};
    // The order is the priority. The count is tested again before each check, since one check can
    // add several positions and fill the list.
    for (Check check : kChecks) {
      if (m_nJmpCnt <= 9) (this->*check)(first);
    }
    if (JmpClauseCount() > ce.CurBunsetuNum && m_pAnalysis != nullptr) {
      // Puts the new clauses into the engine's own tables before SepProofRead is called; it
      // happens only when the segmentation gave more clauses than the engine held.
      RecSetCopyFromRecChg(static_cast<short>(JmpClauseCount()));
      m_pAnalysis->SepProofRead(6, 0, nullptr);
    }
  }
  RecJmpSortJumpPos();
  return m_nJmpCnt > 1 ? 1 : 0;
}

// Descending order puts the end of the reading at index 0 and the last suspicious place at index
// 1, where the first jump goes. For example 8, 0, 5, 5 becomes 8, 5, 0 and the cursor is sent to
// 5. Sorting must precede unique, which drops only neighbouring repeats.
void CRecover::RecJmpSortJumpPos() {
  std::sort(m_anJmpPos, m_anJmpPos + m_nJmpCnt, [](short a, short b) { return a > b; });
  m_nJmpCnt = static_cast<short>(std::unique(m_anJmpPos, m_anJmpPos + m_nJmpCnt) - m_anJmpPos);
  m_nJmpIdx = static_cast<short>(m_nJmpCnt > 1 ? 1 : 0);
  if (m_pEngine != nullptr && m_nJmpCnt > 0) m_pEngine->RecJumpPos = m_anJmpPos[m_nJmpIdx];
}

// Scans the whole reading without regard to clauses and marks the last byte of a matching row: a
// three-byte row found at position 4 gives 6.
int CRecover::RecJmpInputOrgChk() {
  const CConvertEngine& ce = *m_pEngine;
  const int len = ce.CurKanaLen;
  int found = 0;
  for (int p = 0; p < len; ++p) {
    for (const std::string& row : RecoverCutTable()) {
      if (Begins(ce.pKanaString + p, len - p, row) &&
          RecJmpSetJumpPos(static_cast<short>(p + static_cast<int>(row.size()) - 1)))
        found = 1;
    }
  }
  return found;
}

// from and ahead keep neighbour access inside the snapshot: a check that reads clause i + 1 passes
// ahead 1, one that reads i - 1 passes from 1. With 4 clauses and ahead 1, i runs from 0 to 2. The
// loop goes on after a find, so a check can add places in several clauses.
int CRecover::RecJmpEachClause(short c, int from, int ahead, const JmpClauseCheck& check) {
  CConvertEngine& ce = *m_pEngine;
  int found = 0;
  for (int i = std::max<int>(c, from); i + ahead < JmpClauseCount(); ++i) {
    if (check(i, ce, ce.pKanaString, ce.CurKanaLen)) found = 1;
  }
  return found;
}

// Sets the cursor at once as well as recording the place; a full list or a position out of range
// changes neither. RecJmpSortJumpPos later overrides the cursor with the sorted choice.
int CRecover::RecJmpMoveTo(int position) {
  if (!RecJmpSetJumpPos(static_cast<short>(position))) return 0;
  m_pEngine->RecJumpPos = static_cast<short>(position);
  return 1;
}

int CRecover::RecJmpMitoEijiChk(short c) {
  return RecJmpEachClause(c, 0, 0, [&](int i, CConvertEngine& ce, const unsigned char* y, int len) {
    const HTBL2& w = JmpRec(i);
    const bool unknown = ((w.TangoNo & kUnregistered) && !(Info(w, 9) & 0x04)) || (w.TangoNo & 0x04000000);
    if (!unknown) return false;
    bool found = false;
    for (int p = JmpStart(i); p < std::min(JmpEnd(i), len); ++p) {
      if (!IsAsciiLetter(y[p]) || (ce.pKanaAttribute[p] & kFixed)) continue;
      // Only the last letter of a run qualifies, and only if the next character begins a key run
      // of its own. A letter at 2 followed by such a kana at 3 gives position 3, even when 3
      // belongs to the next clause.
      if (p + 1 < len && ce.pRomaAdjust[p + 1] != -1 && !IsAsciiLetter(y[p + 1]) && RecJmpMoveTo(p + 1))
        found = true;
    }
    return found;
  });
}

int CRecover::RecJmpMitoNormalChk(short c) {
  return RecJmpEachClause(c, 0, 0, [&](int i, CConvertEngine& ce, const unsigned char* y, int len) {
    if (!IsUnknown(JmpRec(i))) return false;
    const int s = JmpStart(i), e = std::min(JmpEnd(i), len);
    bool plain = s < e;
    for (int p = s; p < e && plain; ++p) plain = IsKana(y[p]) || IsYomiKabe(y[p]);
    if (!plain) return false;
    // The target is the end of the clause's first key run: with the start at 3 and an index of -1
    // at 4, the cursor goes to 5. It may run on to the end of the reading.
    int p = s + 1;
    while (p < len && ce.pRomaAdjust[p] == -1) ++p;
    return RecJmpMoveTo(p) != 0;
  });
}

// Finds clauses of one to three characters, not counting a closing wall character, that came from
// a single key run. The cursor goes behind the clause, or to its start when a wall closes it.
int CRecover::RecJmpShortYomiChk(short c) {
  return RecJmpEachClause(c, 0, 0, [&](int i, CConvertEngine& ce, const unsigned char* y, int len) {
    const int s = JmpStart(i), e = std::min(JmpEnd(i), len), l = e - s;
    if (l <= 0 || !IsKana(y[s])) return false;
    const bool wall = l >= 2 && IsYomiKabe(y[e - 1]);
    const int body = wall ? l - 1 : l;
    if (body < 1 || body > 3) return false;
    // A single run means that each character after the first has the index -1.
    bool oneRun = true;
    for (int p = s + 1; p < s + body; ++p) oneRun = oneRun && ce.pRomaAdjust[p] == -1;
    if (!oneRun) return false;
    return RecJmpMoveTo(wall ? s : e) != 0;
  });
}

int CRecover::RecJmpShortHyokiChk(short c) {
  return RecJmpEachClause(c, 0, 1, [&](int i, CConvertEngine&, const unsigned char* y, int) {
    const HTBL2& w = JmpRec(i);
    const int s = JmpStart(i), e = JmpEnd(i);
    if (e <= s || !IsKana(y[s])) return false;
    const bool wall = IsYomiKabe(y[e - 1]);
    // WordHyoLen is in bytes, so at most 2 means one UTF-16 unit. A closing wall counts as one
    // character of ending and is allowed for.
    const bool oneUnit = w.WordHyoLen <= 2 && (w.FuzoYomiLen == 0 || (w.FuzoYomiLen == 1 && wall));
    if (!(Info(w, 14) & 0x08) && !oneUnit) return false;
    return RecJmpSetJumpPos(static_cast<short>(wall ? s : e)) != 0;
  });
}

// Judges pairs of neighbouring clauses whose first has no ending; the place recorded is the start
// of the second. Two rules may record the same place, which the final sort reduces to one.
int CRecover::RecJmpGrammarChk1(short c) {
  static const std::string kKudasa = Codes(u"ｸﾀﾞｻ");
  return RecJmpEachClause(c, 0, 1, [&](int i, CConvertEngine&, const unsigned char* y, int len) {
    auto outSetuzoku = [&](int k) {
      const int s = JmpStart(k);
      for (const std::string& row : OutSetuzoku()) {
        if (Begins(y + s, len - s, row)) return true;
      }
      return false;
    };
    bool found = false;
    const HTBL2& w = JmpRec(i);
    const HTBL2& nx = JmpRec(i + 1);
    const int s = JmpStart(i), ns = JmpStart(i + 1);
    const bool kana = s < len && IsKana(y[s]);
    const bool nextKana = ns < len && IsKana(y[ns]);
    const bool noFuzo = w.FuzoYomiLen == 0;
    if ((Info(w, 13) & 0xCC) && noFuzo && kana) {
      const BYTE g = Info(nx, 15), h = Info(nx, 16);
      const bool a1 = (g > 3 || h > 7 || (g & 0x03) || (h & 0x03)) && !(g & 0x30);
      const bool a2 = ((g & 0x30) || (Info(nx, 14) & 0x02)) && nx.WordHyoLen < 3;
      if (a1 || a2) {
        const int independent = (JmpEnd(i + 1) - ns) - nx.FuzoYomiLen;
        // A clause beginning with kO before these four codes (the voicing mark counts as one) is
        // left alone. The return ends the pair altogether, so the two rules further down are not
        // tried for it either.
        if ((g & 0x80) && independent == 4 && y[s] == kO && Begins(y + ns, len - ns, kKudasa)) return found;
        if (RecJmpSetJumpPos(static_cast<short>(ns))) found = true;
      }
      const bool b1 = (Info(nx, 14) & (0x40 | 0x10 | 0x80)) ||
                      (Info(nx, 13) >= 64 && Info(nx, 12) >= 2 && !(Info(w, 13) >= 64 && Info(w, 12) > 1));
      if (b1 && nextKana && !outSetuzoku(i + 1) && RecJmpSetJumpPos(static_cast<short>(ns))) found = true;
    }
    if (Info(w, 13) >= 64 && Info(w, 12) >= 2 && noFuzo && kana && nextKana &&
        !(Info(nx, 13) >= 64 && Info(nx, 12) > 1) && !(JmpFlag(i) && JmpFlag(i + 1)) && !outSetuzoku(i + 1) &&
        RecJmpSetJumpPos(static_cast<short>(ns)))
      found = true;
    return found;
  });
}

int CRecover::RecJmpShortGokanChk(short c) {
  return RecJmpEachClause(c, 0, 0, [&](int i, CConvertEngine& ce, const unsigned char* y, int len) {
    const HTBL2& w = JmpRec(i);
    const int s = JmpStart(i);
    const int independent = (JmpEnd(i) - s) - w.FuzoYomiLen;
    if (s >= len || !IsKana(y[s]) || JmpFlag(i) != 0 || independent <= 0) return false;
    bool row = false;
    for (const std::string& r : InJumpYomi()) {
      row = row || (static_cast<int>(r.size()) == independent && std::memcmp(y + s, r.data(), r.size()) == 0);
    }
    if (!row) return false;
    bool found = false;
    // One matching clause adds each key run start from the end of its independent part to the end
    // of the reading, until the list is full, so it can leave no room for the checks after it.
    for (int p = s + independent; p < len && m_nJmpCnt < kJumps; ++p) {
      if (ce.pRomaAdjust[p] != -1 && RecJmpMoveTo(p)) found = true;
    }
    return found;
  });
}

int CRecover::RecJmpRareYomiChk(short c) {
  return RecJmpEachClause(c, 0, 1, [&](int i, CConvertEngine&, const unsigned char* y, int len) {
    const HTBL2& w = JmpRec(i);
    const HTBL2& nx = JmpRec(i + 1);
    const int s = JmpStart(i), e = JmpEnd(i);
    // The second test guarantees that y[e], the first character of the next clause, lies inside
    // the reading.
    if (e - s < 2 || e >= len) return false;
    const unsigned char a = y[e - 1];
    const unsigned char b = e - s >= 3 ? y[e - 2] : 0;
    const bool kanaAfter = IsKana(y[e]);
    bool add = false;
    if (!(Info(w, 15) & 0x80) && w.FuzoYomiLen > 1 && b == kTa && a == kDakuten && kanaAfter) add = true;
    if ((Info(w, 13) & 0xCC) && w.FuzoYomiLen == 2 && b == kSmallTu && a == kTe && kanaAfter) add = true;
    if ((Info(w, 13) & 0xCC) && w.FuzoYomiLen == 0 && (Info(nx, 13) & 0xCC) && y[e] == kO) {
      const int at = pRecChg->RecMentionStop[i + 1];
      // RecHyoki is a byte array, so the unit is put together low byte first: 0x4A and 0x30 give
      // 0x304A, which is お. An offset at the end of the notation gives 0 and matches nothing.
      const char16_t first = at + 1 < pRecChg->RecHyokiLen
                                 ? static_cast<char16_t>(pRecChg->RecHyoki[at] | (pRecChg->RecHyoki[at + 1] << 8))
                                 : 0;
      if (first == u'お' || first == u'御') add = true;
    }
    return add && RecJmpSetJumpPos(static_cast<short>(e));
  });
}

// Compares a clause with the one before it, so it starts at clause 1 and records the boundary
// between them. Pairs in which both clauses are flagged are passed over.
int CRecover::RecJmpGrammarChk2(short c) {
  return RecJmpEachClause(c, 1, 0, [&](int i, CConvertEngine& ce, const unsigned char* y, int len) {
    if (JmpFlag(i - 1) && JmpFlag(i)) return false;
    const HTBL2& prev = JmpRec(i - 1);
    const HTBL2& w = JmpRec(i);
    const int s = JmpStart(i);
    if (s <= 0 || s >= len) return false;
    const unsigned char b = y[s], e = y[s - 1];
    bool add = false;
    if ((Info(prev, 13) & 0xCC) && prev.FuzoYomiLen == 0 && w.WordHyoLen <= 2 && IsKana(b)) {
      const int k = (JmpEnd(i) - s) - w.FuzoYomiLen;
      const bool runs = s + 2 < len && (ce.pRomaAdjust[s + 1] == -1 || ce.pRomaAdjust[s + 2] == -1);
      // An independent part of three characters counts as short only if one of the two characters
      // after its first shares a key run with the character before it.
      const bool shortWord = k == 1 || k == 2 || (k == 3 && runs);
      const BYTE b13 = Info(w, 13);
      if (shortWord && (IsSmallKana(e) || (b13 >= 64 && !(b13 & 0x0C)) || ((b13 & 0xCC) && k == 1 && b == kI)))
        add = true;
    }
    // This second rule stops after clause 20.
    if (i <= 20 && ((Info(prev, 15) & (0x80 | 0x40 | 0x20 | 0x03)) || (Info(prev, 16) & 0x03)) &&
        (Info(w, 15) & 0xC0) && IsKana(b) && Info(w, 23) == 8)
      add = true;
    return add && RecJmpSetJumpPos(static_cast<short>(s));
  });
}

// Handles clauses of one character, or one followed by a wall. Leaving out the last clause lets
// the numeral test read clause i + 1.
int CRecover::RecJmpKigoChk(short c) {
  return RecJmpEachClause(c, 0, 1, [&](int i, CConvertEngine&, const unsigned char* y, int len) {
    const int s = JmpStart(i), e = std::min(JmpEnd(i), len), l = e - s;
    if (!(l == 1 || (l == 2 && IsYomiKabe(y[s + 1])))) return false;
    const unsigned char first = y[s];
    if (IsDigit(first) || IsOutKigo(first)) return false;
    // A lone currency sign directly before a numeral belongs to the amount and is no place to jump
    // to.
    if (l == 1 && (first == '\\' || first == '$') && IsNumeral(JmpRec(i + 1))) return false;
    return RecJmpSetJumpPos(static_cast<short>(s)) != 0;
  });
}
