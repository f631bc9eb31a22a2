// CRecover: the rules that rewrite a mistyped reading, one position of the
// source reading at a time, with the context checks that keep readings
// that are right as typed. Romaji input: change (N before a vowel or y),
// cut (a doubled long vowel, small tsu or N) and add (the long vowel of
// ｷｭｳ-like syllables). Kana keys: the voiced marks swapped, ﾂ for ｯ, ﾜ for
// ｦ and ｩ for ｳ.
#include <algorithm>
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/naka/recover.h"
#include "ce/naka/recover_text.h"

using namespace recover_text;

namespace {

// One change rule: the codes matched in the source reading, the two codes written in their place,
// and the four lowercase keys that go with them. RecMainChkChg relies on exactly two replacement
// codes and four keys.
struct ChgRow {
  std::string typed, replacement;
  const char* keys;
};

// Row numbers have meaning outside the table. RecChkChgNYO tests row 10 (ﾝﾆｮ) and row 12 (ﾆｮ), and
// the row is stored in the change record, so inserting or reordering rows means updating those
// tests. ｬ and ｮ rows become ﾝﾔ and ﾝﾖ, typed nnya and nnyo.
const std::vector<ChgRow>& ChgTbl() {
  static const std::vector<ChgRow> rows = {
      {Codes(u"ﾝﾝﾅ"), Codes(u"ﾝﾅ"), "nnna"}, {Codes(u"ﾝﾝﾆ"), Codes(u"ﾝﾆ"), "nnni"},
      {Codes(u"ﾝﾝﾉ"), Codes(u"ﾝﾉ"), "nnno"}, {Codes(u"ﾝﾝｱ"), Codes(u"ﾝﾅ"), "nnna"},
      {Codes(u"ﾝﾝｲ"), Codes(u"ﾝﾆ"), "nnni"}, {Codes(u"ﾝﾝｵ"), Codes(u"ﾝﾉ"), "nnno"},
      {Codes(u"ﾝｱ"), Codes(u"ﾝﾅ"), "nnna"},  {Codes(u"ﾝｲ"), Codes(u"ﾝﾆ"), "nnni"},
      {Codes(u"ﾝｵ"), Codes(u"ﾝﾉ"), "nnno"},  {Codes(u"ﾝﾆｬ"), Codes(u"ﾝﾔ"), "nnya"},
      {Codes(u"ﾝﾆｮ"), Codes(u"ﾝﾖ"), "nnyo"}, {Codes(u"ﾆｬ"), Codes(u"ﾝﾔ"), "nnya"},
      {Codes(u"ﾆｮ"), Codes(u"ﾝﾖ"), "nnyo"},
  };
  return rows;
}

// Each row ends in a doubled code, and the cut drops the last one. The order is fixed by checks
// that use row numbers: 13 to 22 are the ｺｵｵ to ｼﾞｲｲ rows, 23 to 27 the rows made of one repeated
// code, and RecChkYoonPostCut uses rows 1 and 3.
const std::vector<std::string>& CutTbl() {
  static const std::vector<std::string> rows = CodeTable({
      u"ｷｭｳｳ", u"ｼｭｳｳ", u"ﾁｭｳｳ", u"ﾆｭｳｳ", u"ﾘｭｳｳ", u"ｷﾞｭｳｳ", u"ｼﾞｭｳｳ", u"ｸｳｳ", u"ｽｳｳ",
      u"ﾂｳｳ", u"ﾇｳｳ", u"ﾌｳｳ", u"ﾕｳｳ", u"ｺｵｵ", u"ﾄｵｵ", u"ﾎｵｵ", u"ｷｲｲ", u"ｼｲｲ",
      u"ﾁｲｲ", u"ﾆｲｲ", u"ﾋｲｲ", u"ﾐｲｲ", u"ｼﾞｲｲ", u"ｲｲｲ", u"ｳｳｳ", u"ｵｵｵ", u"ｯｯ",
      u"ﾝﾝ", u"ｶｱｱ", u"ｸﾞｳｳ", u"ｼｭｷｭｳｳ", u"ｼｭﾁｭｳｳ", u"ｼｭﾘｭｳｳ", u"ｼﾞｭｷｭｳｳ", u"ｼﾞｭﾁｭｳｳ",
      u"ｼﾞｭﾆｭｳｳ",
  });
  return rows;
}

// The two-syllable rows must stay ahead of the short ones: the first match wins, and ｼｭ is a
// prefix of ｼｭｷｭ. Checks elsewhere depend on row 7 being ｼｭ and row 12 being ｼﾞｭ.
const std::vector<std::string>& AddTbl() {
  static const std::vector<std::string> rows =
      CodeTable({u"ｼｭｷｭ", u"ｼｭﾁｭ", u"ｼｭﾘｭ", u"ｼﾞｭｷｭ", u"ｼﾞｭﾁｭ", u"ｼﾞｭﾆｭ", u"ｷｭ", u"ｼｭ", u"ﾁｭ",
                 u"ﾆｭ", u"ﾘｭ", u"ｷﾞｭ", u"ｼﾞｭ"});
  return rows;
}

// Beginnings that allow ｳ to be added even though the clause is a known word. RecChkYoon accepts
// one only when it runs past the end of the clause.
const std::vector<std::string>& AddPlus() {
  static const std::vector<std::string> rows = CodeTable(
      {u"ｼｭｼﾌ", u"ｼｭﾄﾒ", u"ｼｭﾌｸ", u"ｼﾞｭｿｸ", u"ｼｭｲﾂ", u"ｼｭﾘﾋ", u"ｼﾞｭﾖｳﾅ", u"ｼｭｿｸｼ", u"ｼｭｾｲｼ"});
  return rows;
}

// Words starting with ｲ that can rightly follow ﾝ. When the reading after ﾝ begins with one of
// them, ﾝｲ is not turned into ﾝﾆ.
const std::vector<std::string>& OutChgNI() {
  static const std::vector<std::string> rows =
      CodeTable({u"ｲｼﾞｮｳ", u"ｲｺｳ", u"ｲｶﾞｲ", u"ｲﾅｲ", u"ｲﾗｲ", u"ｲｼﾞﾎｳ", u"ｲｼﾞｺﾞ", u"ｲﾄﾞｳﾀｲ",
                 u"ｲﾄﾞｳﾋｮｳ", u"ｲｯﾃ"});
  return rows;
}

// Both values are row numbers in CutTbl and must move with the rows ﾝﾝ and ｯｯ.
constexpr int kCutNn = 27;
constexpr int kCutTt = 26;

bool InRange(unsigned char c, unsigned char lo, unsigned char hi) { return c >= lo && c <= hi; }

}  // namespace

// The rows are handed out in the same order, so the rule number in a cut record can be used as an
// index here.
const std::vector<std::string>& recover_text::RecoverCutTable() { return CutTbl(); }

// ---- Common checks ------------------------------------------------------------

int CRecover::RecChkKotei(int n) const {
  const CONV_STATE& src = *m_pSrc;
  for (int i = 0; i < n; ++i) {
    const int p = m_nSrcCsr + i;
    if (p >= src.YomiLen) break;
    if (src.Attr[p] & kFixed) return 0;
    if (m_bEiji && m_pEijiMark != nullptr && m_pEijiMark[p]) return 0;
  }
  return 1;
}

// A numeral in the clause or in either neighbour blocks the rule, so the ﾂ and ﾜ rules keep clear
// of number readings.
int CRecover::RecChkKanaSusi(int c) const {
  return IsNumeralClause(c) || IsNumeralClause(c - 1) || IsNumeralClause(c + 1) ? 0 : 1;
}

// Keeps kana rewrites apart: the last change recorded since m_nInfStart must lie before the start
// of the previous clause. With clauses starting at 0, 3 and 6, a change at 4 blocks one in the
// third clause, while a change at 2 does not.
int CRecover::RecChkKanaMulti(int c) const {
  if (m_nInfCnt <= m_nInfStart) return 1;
  const REC_INF* last = m_pInf[m_nInfCnt - 1];
  if (last == nullptr) return 1;
  const int from = c < 1 ? 0 : ClauseStart(c - 1);
  return last->SrcPos < from ? 1 : 0;
}

// ---- Change ---------------------------------------------------------------------

int CRecover::RecChkBoin(int row) const {
  const CConvertEngine& ce = *m_pEngine;
  const CONV_STATE& src = *m_pSrc;
  const std::string& typed = ChgTbl()[row].typed;
  // Rows of ﾝ and a vowel only.
  if (typed.size() != 2 || static_cast<unsigned char>(typed[0]) != kN) return 1;
  const unsigned char vowel = static_cast<unsigned char>(typed[1]);
  if (vowel != kA && vowel != kI && vowel != kO) return 1;
  const int cur = m_nSrcCsr, len = src.YomiLen;
  auto at = [&](int p) -> unsigned char { return p >= 0 && p < len ? src.Yomi[p] : 0; };
  const unsigned char x = at(cur + 2), y = at(cur + 3);
  int sc = -1;  // the clause starting at s
  // The first clause starting at or after the cursor must start exactly at the vowel. A clause
  // starting on ﾝ itself, or no further clause, refuses. The loop runs one past the last clause,
  // so the index is tested before pWordInfo is read.
  for (int c = 0; c <= ce.CurBunsetuNum; ++c) {
    if (ClauseStart(c) >= cur) {
      if (ClauseStart(c) != cur + 1 || c == 0 || c >= ce.CurBunsetuNum) return 0;
      sc = c;
      break;
    }
  }
  if (sc < 0) return 0;
  const HTBL2& before = ce.pWordInfo[sc - 1];
  const HTBL2& at_s = ce.pWordInfo[sc];
  if (Info(before, 14) & 0x80) return 0;
  const int s = cur + 1;
  // For ｱ the new clause must be the single code ｱ, or the reading must go on as ｱﾎ or ｱｾｲ. Here x
  // and y are the two codes after the vowel.
  if (vowel == kA) {
    const bool one = ClauseEnd(sc) - ClauseStart(sc) == 1;
    if (!(one || x == kHo || (x == kSe && y == kI))) return 0;
  } else if (vowel == kI) {
    for (const std::string& w : OutChgNI()) {
      if (Begins(src.Yomi + s, len - s, w)) return 0;
    }
    if (IsNumeral(before) && (Info(at_s, 13) & 0x04)) return 0;
    if (sc + 1 < ce.CurBunsetuNum && IsNumeral(at_s) && (Info(ce.pWordInfo[sc + 1], 13) & 0x04) &&
        x == kTi)
      return 0;
  } else if (vowel == kO) {
    // Keeps ｵﾖﾋﾞ after ﾝ. The voiced mark is a code of its own, so the word reaches to cur + 4.
    if (cur + 4 < len && x == kYo && y == kHi && at(cur + 4) == kDakuten) return 0;
  }
  if (sc + 1 < ce.CurBunsetuNum) {
    const HTBL2& next = ce.pWordInfo[sc + 1];
    static const std::string kNasai = Codes(u"ﾅｻｲ");
    const int ns = ClauseStart(sc + 1);
    if ((Info(before, 13) & 0x88) && (Info(at_s, 13) & 0x80) && (Info(next, 15) & 0x80) &&
        (Info(next, 18) & 0x08) && Begins(src.Yomi + ns, len - ns, kNasai))
      return 0;
  }
  // A doubled ﾝ or ｯ right after the vowel is itself a likely typing slip, so the clause split is
  // not relied on here.
  if (cur + 3 < len && (x == kN || x == kSmallTu) && y == x) return 0;
  return 1;
}

// Limits the ﾆｮ and ﾝﾆｮ rows by k, the clause length without its FuzoYomiLen part. A cursor
// outside the clauses gives k = 0, which passes the length tests.
int CRecover::RecChkChgNYO(int row) const {
  const CConvertEngine& ce = *m_pEngine;
  const int c = ClauseAt(m_nSrcCsr);
  const int k = c < 0 ? 0 : (ClauseEnd(c) - ClauseStart(c)) - ce.pWordInfo[c].FuzoYomiLen;
  if (row == 12) {
    const CONV_STATE& src = *m_pSrc;
    const int p = m_nSrcCsr + 2;
    if (k > 3) return 0;
    // ﾆｮ followed by ﾆﾝ is left as typed, even in a short clause.
    if (p + 1 < src.YomiLen && src.Yomi[p] == kNi && src.Yomi[p + 1] == kN) return 0;
    return 1;
  }
  if (row == 10) return k < 5 ? 1 : 0;
  return 1;
}

// Returns 0 when no row matches, 1 when the rewrite was written, and 2 when a row matched but was
// refused, with the matched length in m_nSkip. Nothing is written to the output until the last
// refusal has been passed.
int CRecover::RecMainChkChg() {
  CConvertEngine& ce = *m_pEngine;
  const CONV_STATE& src = *m_pSrc;
  // The first position is excluded, which also makes the look back at cur - 1 below valid.
  if (!(ce.AutoRecTypeRoma & 0x04) || m_nSrcCsr == 0) return 0;
  const int cur = m_nSrcCsr;
  int row = -1;
  const auto& rows = ChgTbl();
  for (size_t r = 0; r < rows.size(); ++r) {
    if (Begins(src.Yomi + cur, src.YomiLen - cur, rows[r].typed)) {
      row = static_cast<int>(r);
      break;
    }
  }
  if (row < 0) return 0;
  const ChgRow& rule = rows[row];
  const int n = static_cast<int>(rule.typed.size());
  auto refuse = [&]() {
    m_nSkip = static_cast<short>(n);
    return 2;
  };
  if (!RecChkKotei(n)) return refuse();
  // With another ﾝ in front, a ﾝﾝ row would start in the middle of a longer run of ﾝ.
  if (static_cast<unsigned char>(rule.typed[0]) == kN && static_cast<unsigned char>(rule.typed[1]) == kN &&
      src.Yomi[cur - 1] == kN)
    return refuse();
  if (!RecChkBoin(row) || !RecChkChgNYO(row)) return refuse();
  const int srcIdx = KeyIndex(src.RomaAdjust[cur]);
  // Finds where the keys of the match end: the key index of the next code that has one. Codes
  // marked -1 have no key start of their own and are passed over; at the end of the reading the
  // key length is used.
  const int afterIdx = [&] {
    for (int p = cur + n; p < src.YomiLen; ++p) {
      if (src.RomaAdjust[p] != -1) return static_cast<int>(KeyIndex(src.RomaAdjust[p]));
    }
    return static_cast<int>(src.RomaLen);
  }();
  if (srcIdx < 0 || afterIdx < srcIdx) return refuse();
  // The match always becomes two codes and four keys. If ﾝｱ took three keys, the kana length stays
  // the same (2 - 2) and the key string grows by one (4 - 3).
  const int keyChange = 4 - (afterIdx - srcIdx);
  if (!Room(2 - n, keyChange)) return refuse();
  // The change is recorded before any output is written, so a failed record leaves the output
  // buffers and cursors as they were.
  if (!RecSetInf(static_cast<short>(cur), m_nNewCsr, REC_INF::kChange, row, static_cast<short>(n),
                 static_cast<short>(2 - n))) {
    m_bInfFail = 1;
    return refuse();
  }
  ++m_nInfCnt;
  const int d = m_nNewCsr;
  for (int i = 0; i < 2; ++i) {
    ce.pKanaString[d + i] = static_cast<unsigned char>(rule.replacement[i]);
    ce.pKanaAttribute[d + i] = src.Attr[cur + i];
    if (ce.pKanaReadSource != nullptr) ce.pKanaReadSource[d + i] = src.InAttr[cur + i];
  }
  const int first = srcIdx + m_nKeyOfs;
  // Two keys belong to each new code: in nnna, ﾝ starts at key 0 and ﾅ at key 2. The entry at d +
  // 2 marks where the following code's keys begin, four after the first.
  ce.pRomaAdjust[d] = static_cast<short>(first);
  ce.pRomaAdjust[d + 1] = static_cast<short>(first + 2);
  ce.pRomaAdjust[d + 2] = static_cast<short>(first + 4);
  // The case of the first typed key decides the case of all four new keys.
  const bool upper = srcIdx < src.RomaLen && IsUpper(src.Roma[srcIdx]);
  for (int i = 0; i < 4; ++i) {
    const char key = rule.keys[i];
    ce.pRomaString[m_nKeyCsr + i] = static_cast<unsigned char>(upper ? key - 'a' + 'A' : key);
  }
  // m_nKeyOfs is the shift from source key index to output key index. It grows by four minus the
  // number of keys replaced, so later codes still point at their own keys.
  m_nKeyOfs = static_cast<short>(m_nKeyOfs + srcIdx - afterIdx + 4);
  m_nSrcCsr = static_cast<short>(m_nSrcCsr + n);
  m_nNewCsr = static_cast<short>(m_nNewCsr + 2);
  m_nKeyCsr = static_cast<short>(m_nKeyCsr + 4);
  return 1;
}

// ---- Cut ------------------------------------------------------------------------

int CRecover::RecChkCutScope(int row, int n) const {
  const CConvertEngine& ce = *m_pEngine;
  const CONV_STATE& src = *m_pSrc;
  const int need = row == kCutNn ? 0x04 : row == kCutTt ? 0x02 : 0x01;
  if (!(ce.AutoRecTypeRoma & need)) return 0;
  const int cur = m_nSrcCsr;
  // For rows of one repeated code, the same code just before or after means a longer run, where
  // dropping one would still leave a doubled code.
  if (row >= 23 && row <= 27) {
    const unsigned char first = src.Yomi[cur];
    if (cur > 0 && src.Yomi[cur - 1] == first) return 0;
    if (cur + n < src.YomiLen && src.Yomi[cur + n] == first) return 0;
  }
  // Keeps ｳｳｳ when the first ｳ stands alone as a clause, unless m_bEiji is set.
  if (row == 24 && !m_bEiji) {
    const int c = ClauseAt(cur);
    if (c >= 0 && ClauseStart(c) == cur && ClauseEnd(c) - ClauseStart(c) == 1) return 0;
  }
  return 1;
}

// Uses the clause split to keep repeated vowels that belong to two words. It returns 0 where the
// repetition falls across a boundary in one of the listed ways.
int CRecover::RecChkCutYomi(int row) const {
  const CConvertEngine& ce = *m_pEngine;
  const CONV_STATE& src = *m_pSrc;
  const int cur = m_nSrcCsr;
  int ci = -1;  // clause ending at the first boundary after the cursor
  for (int c = 0; c < ce.CurBunsetuNum; ++c) {
    if (ClauseEnd(c) > cur) {
      ci = c;
      break;
    }
  }
  const int cb = ci >= 0 ? ClauseEnd(ci) : -1;
  const bool hasNext = ci >= 0 && ci + 1 < ce.CurBunsetuNum;
  const int nextLen = hasNext ? ClauseEnd(ci + 1) - ClauseStart(ci + 1) : 0;
  auto at = [&](int p) -> unsigned char { return p >= 0 && p < src.YomiLen ? src.Yomi[p] : 0; };
  // The split falls after the first ｲ of ｲｲｲ. It is kept when a clause longer than two is followed
  // by the three-code clause ｲｲﾝ, or when ｶ precedes and the next clause has more than two codes.
  if (row == 23 && cb == cur + 1 && hasNext) {
    const int thisLen = ClauseEnd(ci) - ClauseStart(ci);
    if (thisLen > 2 && nextLen == 3 && at(cur + 3) == kN) return 0;
    if (at(cur - 1) == kKa && nextLen > 2) return 0;
  }
  // The split falls as ｷｲ|ｲ or ｼｲ|ｲ. Besides the word flags, the next clause needs a FuzoYomiLen
  // part and more than two codes without it: length 4 with a part of 1 leaves 3 and keeps the
  // reading.
  if ((row == 16 || row == 17) && cb == cur + 2 && hasNext) {
    const HTBL2& w = ce.pWordInfo[ci];
    const HTBL2& next = ce.pWordInfo[ci + 1];
    const int a = next.FuzoYomiLen;
    if (((Info(w, 15) & 0x03) || (Info(w, 16) & 0x03)) && Info(next, 13) >= 64 && a != 0 &&
        nextLen - a > 2)
      return 0;
  }
  // The split falls as ﾆ|ｲｲ, so ﾆ ends one clause and ｲｲ begins the next. The flags needed depend
  // on whether that next clause is just ｲｲ or longer.
  if (row == 19 && cb == cur + 1 && hasNext) {
    const HTBL2& next = ce.pWordInfo[ci + 1];
    const bool b03 = (Info(next, 15) & 0x03) || (Info(next, 16) & 0x03);
    if (nextLen == 2 && b03) return 0;
    if (nextLen >= 3 && (b03 || Info(next, 15) >= 64)) return 0;
  }
  if (row >= 13 && row <= 22 && cur > 2) {
    const unsigned char a = at(cur - 2), b = at(cur - 1);
    if ((a == kN && b == kN) || (a == kSmallTu && b == kSmallTu)) return 0;
  }
  return 1;
}

// Copies the match without its last code, along with the keys before that code. Return values and
// m_nSkip work as in RecMainChkChg, but the first position is allowed and no Room call is needed
// because the output never gets longer than the source match.
int CRecover::RecMainChkCut() {
  CConvertEngine& ce = *m_pEngine;
  const CONV_STATE& src = *m_pSrc;
  const int cur = m_nSrcCsr;
  int row = -1;
  const auto& rows = CutTbl();
  for (size_t r = 0; r < rows.size(); ++r) {
    if (Begins(src.Yomi + cur, src.YomiLen - cur, rows[r])) {
      row = static_cast<int>(r);
      break;
    }
  }
  if (row < 0) return 0;
  const int n = static_cast<int>(rows[row].size());
  auto refuse = [&]() {
    m_nSkip = static_cast<short>(n);
    return 2;
  };
  // The character after the match must start a key run: a cut inside one
  // key's kana would leave that key half used.
  const bool afterStarts = cur + n >= src.YomiLen || src.RomaAdjust[cur + n] != -1;
  if (!RecChkKotei(n) || !RecChkCutScope(row, n) || !RecChkCutYomi(row) || !afterStarts) return refuse();
  const int lastIdx = KeyIndex(src.RomaAdjust[cur + n - 1]);
  const int afterIdx = cur + n < src.YomiLen ? KeyIndex(src.RomaAdjust[cur + n]) : src.RomaLen;
  const int firstIdx = KeyIndex(src.RomaAdjust[cur]);
  if (lastIdx < 0 || firstIdx < 0 || afterIdx < lastIdx) return refuse();
  if (!RecSetInf(static_cast<short>(cur), m_nNewCsr, REC_INF::kCut, row, static_cast<short>(n), -1)) {
    m_bInfFail = 1;
    return refuse();
  }
  ++m_nInfCnt;
  const int d = m_nNewCsr;
  for (int i = 0; i < n - 1; ++i) {
    ce.pKanaString[d + i] = src.Yomi[cur + i];
    ce.pKanaAttribute[d + i] = src.Attr[cur + i];
    if (ce.pKanaReadSource != nullptr) ce.pKanaReadSource[d + i] = src.InAttr[cur + i];
  }
  // Copies n index entries although only n - 1 codes were written. The extra one, from the dropped
  // code, marks the key position where the next code will start. The top four bits are kept and
  // only the low twelve are shifted.
  for (int i = 0; i < n; ++i) {
    const short v = src.RomaAdjust[cur + i];
    ce.pRomaAdjust[d + i] =
        v == -1 ? static_cast<short>(-1) : static_cast<short>((v & 0xF000) | ((KeyIndex(v) + m_nKeyOfs) & 0x0FFF));
  }
  // Keys of the dropped code are left out. If ﾂｳｳ was typed tuuu, the last ｳ starts at key 3 and
  // the next code at key 4, so tuu is copied and m_nKeyOfs falls by one.
  for (int k = firstIdx; k < lastIdx && m_nKeyCsr < kKeyMax; ++k) ce.pRomaString[m_nKeyCsr++] = src.Roma[k];
  m_nKeyOfs = static_cast<short>(m_nKeyOfs + lastIdx - afterIdx);
  m_nSrcCsr = static_cast<short>(m_nSrcCsr + n);
  m_nNewCsr = static_cast<short>(m_nNewCsr + n - 1);
  return 1;
}

// ---- Add --------------------------------------------------------------------------

int CRecover::RecChkAddElse(int row, int c) const {
  if (row != 7 || c < 1) return 0;
  const CConvertEngine& ce = *m_pEngine;
  const CONV_STATE& src = *m_pSrc;
  static const std::string kHen = Codes(u"ﾍﾝ"), kBu = Codes(u"ﾌﾞ");
  const int ps = ClauseStart(c - 1), pe = ClauseEnd(c - 1);
  const int s = ClauseStart(c), e = ClauseEnd(c);
  const int independent = (e - s) - ce.pWordInfo[c].FuzoYomiLen;
  return pe - ps == 4 && Begins(src.Yomi + ps, src.YomiLen - ps, kHen) && independent == 2 &&
                 Begins(src.Yomi + s, src.YomiLen - s, kBu)
             ? 1
             : 0;
}

// Looks at a cut that ended right at the cursor. ｼｭ after a cut ﾆｭｳｳ, and ｼﾞｭ after a cut ｼｭｳｳ,
// are left short; other pairs pass.
int CRecover::RecChkYoonPostCut(int row) const {
  if (m_nInfCnt <= m_nInfStart) return 1;
  const REC_INF* last = m_pInf[m_nInfCnt - 1];
  if (last == nullptr || last->Kind != REC_INF::kCut) return 1;
  const int end = last->SrcPos + static_cast<int>(CutTbl()[last->Rule].size());
  if (end != m_nSrcCsr) return 1;
  if ((last->Rule == 3 && row == 7) || (last->Rule == 1 && row == 12)) return 0;
  return 1;
}

// Refuses ｼｭ or ｼﾞｭ when certain kana and a doubled ﾝ follow. For example, ｼｭﾆﾝﾝ is not given a ｳ,
// since ﾆ is in the ｼｭ list. Positions past the end read as 0 and match nothing.
int CRecover::RecChkYoonPreNNNN(int row, int n) const {
  const CONV_STATE& src = *m_pSrc;
  const int p = m_nSrcCsr + n;
  auto at = [&](int q) -> unsigned char { return q < src.YomiLen ? src.Yomi[q] : 0; };
  const unsigned char c = at(p), d = at(p + 1), e = at(p + 2), f = at(p + 3);
  if (d == kN && e == kN) {
    static const std::string k7 = Codes(u"ｲｴｵｶｸｹｼｾﾁﾃﾆﾊﾋﾜ"), k12 = Codes(u"ｲｶｹｻｼﾅﾆﾌﾓ");
    if (row == 7 && k7.find(static_cast<char>(c)) != std::string::npos) return 0;
    if (row == 12 && k12.find(static_cast<char>(c)) != std::string::npos) return 0;
  }
  // ｻﾞ and ﾀﾞ take two codes, which puts the doubled ﾝ one place later than the test above looks,
  // so all four codes are compared.
  if (row == 7) {
    static const std::string kZann = Codes(u"ｻﾞﾝﾝ"), kDann = Codes(u"ﾀﾞﾝﾝ");
    const unsigned char four[4] = {c, d, e, f};
    if (std::memcmp(four, kZann.data(), 4) == 0 || std::memcmp(four, kDann.data(), 4) == 0) return 0;
  }
  return 1;
}

// Decides whether the syllable at the cursor lacks its ｳ. The order goes from the neighbouring
// codes to the clause split and last to whether the clause is a known word.
int CRecover::RecChkYoon(int row, int n) const {
  const CConvertEngine& ce = *m_pEngine;
  const CONV_STATE& src = *m_pSrc;
  const int cur = m_nSrcCsr, len = src.YomiLen;
  const std::string& r = AddTbl()[row];
  // The same syllable directly before or after is taken as intended repetition and left alone.
  if (cur >= n && std::memcmp(src.Yomi + cur - n, r.data(), n) == 0) return 0;
  if (len - cur >= 2 * n && std::memcmp(src.Yomi + cur + n, r.data(), n) == 0) return 0;
  const int c = ClauseAt(cur);
  if (c < 0) return 0;
  // Apart from the RecChkAddElse case, the syllable has to start its clause.
  if (ClauseStart(c) != cur) return c > 0 && RecChkAddElse(row, c) ? 1 : 0;
  const int clauseLen = ClauseEnd(c) - ClauseStart(c);
  const int follow = len - (cur + n);
  if (follow >= 2) {
    const unsigned char a = src.Yomi[cur + n], b = src.Yomi[cur + n + 1];
    if ((a == kN || a == kSmallTu) && b == a) return 0;
    if (IsSmallKana(a)) return 0;
  }
  if (m_nInfCnt > m_nInfStart && !RecChkYoonPostCut(row)) return 0;
  if (follow >= 3 && !RecChkYoonPreNNNN(row, n)) return 0;
  // When the syllable fills the whole clause there is no longer word to protect, so the ｳ is
  // added.
  if (n >= clauseLen) return 1;
  // A known word longer than the syllable is kept, unless the reading shows that the split cut a
  // listed word short. A three-code clause ｼｭｼ followed by ﾌ matches ｼｭｼﾌ, and 4 > 3 allows the ｳ.
  // An unknown clause needs no such proof.
  if (!IsUnknown(ce.pWordInfo[c])) {
    for (const std::string& plus : AddPlus()) {
      if (Begins(src.Yomi + cur, len - cur, plus) && static_cast<int>(plus.size()) > clauseLen) return 1;
    }
    return 0;
  }
  return 1;
}

// Copies the syllable with its keys and appends one ｳ with one key. Return values and m_nSkip are
// used as in the other two romaji rules.
int CRecover::RecMainChkAdd() {
  CConvertEngine& ce = *m_pEngine;
  const CONV_STATE& src = *m_pSrc;
  if (!(ce.AutoRecTypeRoma & 0x01)) return 0;
  const int cur = m_nSrcCsr;
  int row = -1;
  const auto& rows = AddTbl();
  for (size_t r = 0; r < rows.size(); ++r) {
    const int n = static_cast<int>(rows[r].size());
    if (!Begins(src.Yomi + cur, src.YomiLen - cur, rows[r])) continue;
    // The search goes on after skipping a long row, so a shorter one can still match: in ｼｭｷｭｳ the
    // row ｼｭｷｭ is passed over, but ｼｭ, followed by ｷ, is found.
    if (cur + n < src.YomiLen && src.Yomi[cur + n] == kU) continue;  // already long
    row = static_cast<int>(r);
    break;
  }
  if (row < 0) return 0;
  const int n = static_cast<int>(rows[row].size());
  auto refuse = [&]() {
    m_nSkip = static_cast<short>(n);
    return 2;
  };
  if (!RecChkKotei(n) || !RecChkYoon(row, n) || m_nNewCsr + n + 1 > 198 || !Room(1, 1)) return refuse();
  const int firstIdx = KeyIndex(src.RomaAdjust[cur]);
  int afterIdx = src.RomaLen;
  for (int p = cur + n; p < src.YomiLen; ++p) {
    if (src.RomaAdjust[p] != -1) {
      afterIdx = KeyIndex(src.RomaAdjust[p]);
      break;
    }
  }
  if (firstIdx < 0 || afterIdx < firstIdx) return refuse();
  if (!RecSetInf(static_cast<short>(cur), m_nNewCsr, REC_INF::kAdd, row, static_cast<short>(n), 1)) {
    m_bInfFail = 1;
    return refuse();
  }
  ++m_nInfCnt;
  const int d = m_nNewCsr;
  for (int i = 0; i < n; ++i) {
    ce.pKanaString[d + i] = src.Yomi[cur + i];
    ce.pKanaAttribute[d + i] = src.Attr[cur + i];
    if (ce.pKanaReadSource != nullptr) ce.pKanaReadSource[d + i] = src.InAttr[cur + i];
    const short v = src.RomaAdjust[cur + i];
    ce.pRomaAdjust[d + i] =
        v == -1 ? static_cast<short>(-1) : static_cast<short>((v & 0xF000) | ((KeyIndex(v) + m_nKeyOfs) & 0x0FFF));
  }
  ce.pKanaString[d + n] = kU;
  ce.pKanaAttribute[d + n] = src.Attr[cur + n - 1];
  if (ce.pKanaReadSource != nullptr) ce.pKanaReadSource[d + n] = src.InAttr[cur + n - 1];
  // The new ｳ starts where the next source code's keys would have begun. For ｷｭ typed kyu at key
  // 0, ｳ gets key 3, and raising m_nKeyOfs by one moves the next code to key 4.
  ce.pRomaAdjust[d + n] = static_cast<short>(afterIdx + m_nKeyOfs);
  for (int k = firstIdx; k < afterIdx && m_nKeyCsr < kKeyMax; ++k) ce.pRomaString[m_nKeyCsr++] = src.Roma[k];
  // The added key follows the case of the last key before it.
  const bool upper = afterIdx > 0 && IsUpper(src.Roma[afterIdx - 1]);
  ce.pRomaString[m_nKeyCsr++] = upper ? 'U' : 'u';
  m_nKeyOfs = static_cast<short>(m_nKeyOfs + 1);
  m_nSrcCsr = static_cast<short>(m_nSrcCsr + n);
  m_nNewCsr = static_cast<short>(m_nNewCsr + n + 1);
  return 1;
}

// ---- Kana rules ----------------------------------------------------------------------

int CRecover::ApplyKana(unsigned char to, int rule, bool sourceIndex, bool clearSmall) {
  CConvertEngine& ce = *m_pEngine;
  const CONV_STATE& src = *m_pSrc;
  const int cur = m_nSrcCsr, d = m_nNewCsr;
  if (!RecSetInf(static_cast<short>(cur), static_cast<short>(d), REC_INF::kKana, rule, 1, 0)) {
    m_bInfFail = 1;
    return 0;
  }
  ++m_nInfCnt;
  ce.pKanaString[d] = to;
  ce.pKanaAttribute[d] = src.Attr[cur];
  // clearSmall removes bit 0x02 from the copied input attribute, needed when a small kana becomes
  // a full-size one.
  if (ce.pKanaReadSource != nullptr)
    ce.pKanaReadSource[d] = clearSmall ? static_cast<unsigned char>(src.InAttr[cur] & ~0x02) : src.InAttr[cur];
  const short v = src.RomaAdjust[cur];
  // With sourceIndex false the code gets -1, meaning it has no key start of its own; the two
  // voiced mark rules use this.
  ce.pRomaAdjust[d] = !sourceIndex || v == -1
                          ? static_cast<short>(-1)
                          : static_cast<short>((v & 0xF000) | ((KeyIndex(v) + m_nKeyOfs) & 0x0FFF));
  if (m_nKeyCsr < kKeyMax) ce.pRomaString[m_nKeyCsr++] = to;
  ++m_nSrcCsr;
  ++m_nNewCsr;
  return 1;
}

// Common frame of the kana rules: setting bit, expected code and fixed attribute are tested before
// the context check runs, so a check can rely on the cursor being on its own code. Refusals return
// 0 and leave m_nSkip alone.
int CRecover::RecMainChkKana(BYTE setting, unsigned char from, int (CRecover::*check)() const, unsigned char to,
                             int rule, bool sourceIndex, bool clearSmall) {
  const CONV_STATE& src = *m_pSrc;
  if (!(m_pEngine->AutoRecTypeKana & setting) || src.Yomi[m_nSrcCsr] != from || (src.Attr[m_nSrcCsr] & kFixed) ||
      !(this->*check)())
    return 0;
  return ApplyKana(to, rule, sourceIndex, clearSmall);
}

// Serves both directions, reading the mark under the cursor. A mark with another mark after it is
// left alone.
int CRecover::RecChkHandakuDaku() const {
  const CONV_STATE& src = *m_pSrc;
  const int cur = m_nSrcCsr;
  if (cur == 0) return 0;
  if (cur + 1 < src.YomiLen && (src.Yomi[cur + 1] == kDakuten || src.Yomi[cur + 1] == kHandakuten)) return 0;
  const int c = ClauseAt(cur);
  if (c < 0 || !RecChkKanaMulti(c)) return 0;
  const unsigned char b = src.Yomi[cur - 1], mark = src.Yomi[cur];
  const bool haRow = InRange(b, kHa, kHo);
  // In an unknown clause either mark may be swapped after ﾊ to ﾎ, which take both. After ｶ to ﾄ
  // only ﾟ is swapped, because those kana take ﾞ but not ﾟ.
  if (IsUnknownClause(c) && (haRow || (mark == kHandakuten && InRange(b, kKa, kTo)))) return 1;
  // A known clause is touched only when it is two codes long, such as ﾌ with its mark, and the
  // clause before it is not a numeral.
  if (ClauseEnd(c) - ClauseStart(c) == 2 && haRow && !IsNumeralClause(c - 1)) return 1;
  return 0;
}

int CRecover::RecMainChkHandaku() {
  return RecMainChkKana(0x01, kHandakuten, &CRecover::RecChkHandakuDaku, kDakuten, 1, false, false);
}

int CRecover::RecMainChkDaku() {
  return RecMainChkKana(0x01, kDakuten, &CRecover::RecChkHandakuDaku, kHandakuten, 2, false, false);
}

// Decides whether ﾂ should be ｯ. Both neighbours must be full-size kana from ｱ to ﾝ, so ﾂ before a
// voiced mark is kept.
int CRecover::RecChkTu() const {
  const CConvertEngine& ce = *m_pEngine;
  const CONV_STATE& src = *m_pSrc;
  const int cur = m_nSrcCsr, len = src.YomiLen;
  if (cur == 0 || cur + 1 >= len) return 0;
  const unsigned char before = src.Yomi[cur - 1], after = src.Yomi[cur + 1];
  if (!InRange(before, kA, kN) || !InRange(after, kA, kN)) return 0;
  const int c = ClauseAt(cur);
  if (c < 0 || !RecChkKanaSusi(c) || !RecChkKanaMulti(c)) return 0;
  if (IsUnknownClause(c)) return 1;
  const int s = ClauseStart(c), e = ClauseEnd(c);
  (void)ce;
  // At the end of a known clause ﾂ changes only if the clause has two codes, and ｲﾂ is excepted.
  if (cur == e - 1) return e - s == 2 && before != kI ? 1 : 0;
  // Otherwise ﾂ must be next to last, before an unvoiced ﾀ or ﾃ that ends the clause. A clause ｷﾂﾃ
  // becomes ｷｯﾃ, while ｶﾂﾃ stays.
  if (cur != e - 2) return 0;
  const bool voiced = cur + 2 < len && src.Yomi[cur + 2] == kDakuten;
  if ((after == kTa || after == kTe) && !voiced) {
    static const std::string kKatsute = Codes(u"ｶﾂﾃ");
    const bool katsute = cur >= 1 && cur - 1 + 3 <= len && std::memcmp(src.Yomi + cur - 1, kKatsute.data(), 3) == 0;
    return katsute ? 0 : 1;
  }
  return 0;
}

int CRecover::RecMainChkTu() {
  return RecMainChkKana(0x02, kTu, &CRecover::RecChkTu, kSmallTu, 4, true, false);
}

// Decides whether ﾜ was meant as ｦ, which can happen where ﾜ stands alone or closes a clause. The
// first and last positions of the reading are excluded.
int CRecover::RecChkWa() const {
  const CConvertEngine& ce = *m_pEngine;
  const CONV_STATE& src = *m_pSrc;
  const int cur = m_nSrcCsr, len = src.YomiLen;
  if (cur == 0 || cur + 1 >= len) return 0;
  const unsigned char next = src.Yomi[cur + 1];
  if (!InRange(next, kA, kN)) return 0;
  const int c = ClauseAt(cur);
  if (c < 0 || !RecChkKanaSusi(c) || !RecChkKanaMulti(c)) return 0;
  const int s = ClauseStart(c), e = ClauseEnd(c);
  const int fuzo = ce.pWordInfo[c].FuzoYomiLen;
  // ﾜ is the whole clause apart from its FuzoYomiLen part. It changes unless ﾉ comes before it.
  if (cur == s && (e - s) - fuzo == 1) return src.Yomi[cur - 1] != kNo ? 1 : 0;
  // In other clauses ﾜ must be the last code with no FuzoYomiLen part behind it; the two-code
  // clause ｶﾜ is kept.
  if (cur != e - 1 || fuzo != 0) return 0;
  if (e - s == 2 && src.Yomi[s] == kKa) return 0;
  // When the next clause is itself a lone ﾜ, this one is taken as part of its word and kept.
  if (next == kWa && c + 1 < ce.CurBunsetuNum) {
    const int ns = ClauseStart(c + 1), ne = ClauseEnd(c + 1);
    if ((ne - ns) - ce.pWordInfo[c + 1].FuzoYomiLen == 1) return 0;
  }
  return 1;
}

int CRecover::RecMainChkWa() {
  return RecMainChkKana(0x04, kWa, &CRecover::RecChkWa, kWo, 3, true, false);
}

// After ｬ, ｭ or ｮ a small ｩ is taken as the long vowel ｳ, with no clause check.
int CRecover::RecChkSmall() const {
  const CONV_STATE& src = *m_pSrc;
  const int cur = m_nSrcCsr;
  if (cur == 0) return 0;
  const unsigned char b = src.Yomi[cur - 1];
  return b == kSmallYa || b == kSmallYu || b == kSmallYo ? 1 : 0;
}

int CRecover::RecMainChkSmall() {
  // The only rule that sets clearSmall, since its result ｳ is full size.
  return RecMainChkKana(0x08, kSmallU, &CRecover::RecChkSmall, kU, 5, true, true);
}
