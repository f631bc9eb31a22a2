// CAnalysis: candidate pruning. Readings that the grammar tables accept but
// that are wrong as clause ends (an ancillary tail that swallows the start
// of the next word, an inflected form that cannot end a clause, a row that
// ends inside a word of the following reading) lose their last ancillary
// word, and the shorter row is examined again, or the row is cleared.
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/expression_style.h"
#include "ce/naka/analysis.h"
#include "ce/naka/yomi_kana.h"
#include "common/hinsi_view.h"

namespace {

using namespace yomi;
using Codes = std::initializer_list<unsigned char>;

// Ancillary tails that swallow the start of the next word, and how many of
// their codes after the stem may stay.
struct LongFuzo {
  Codes tail;
  int keep;
};
const LongFuzo kLongFuzo[] = {
    {{kI, kTa, kKa, kSi}, 2},
    {{kKa, kHa, kSi, kTa, kKa, kSi}, 5},
    {{kKa, kRa, kHa, kSi, kNi}, 3},
    {{kKa, kDakuten, kNa, kI, kTo, kKa, kDakuten}, 5},
    {{kSa, kRe, kYo, kU, kTo, kKa, kDakuten}, 5},
    {{kSi, kTa, kI, kTo, kWo}, 4},
    {{kSi, kTe, kHa, kYo, kI}, 3},
    {{kSi, kYa, kSu, kI, kTo, kSi, kNi}, 6},
    {{kSi, kYo, kU, kTe, kDakuten, kSu}, 3},
    {{kSu, kRu, kTo, kKa, kDakuten}, 3},
    {{kTa, kDakuten, kSo, kU, kTo, kSu, kRu}, 5},
    {{kTe, kNo, kNi}, 2},
    {{kTe, kDakuten, kSi, kSmallYo, kU, kKa, kTe, kDakuten}, 6},
    {{kTe, kDakuten, kNo, kNi}, 3},
    {{kTo, kSi, kTe, kTe}, 3},
    {{kTo, kSi, kTe, kTo}, 3},
    {{kTo, kNa, kRu, kTo, kNo}, 4},
    {{kNa, kI, kNi, kHa, kI, kRu}, 4},
    {{kNa, kTo, kSi, kTa, kKa}, 2},
    {{kNa, kTo, kDakuten, kNo, kTe, kDakuten}, 4},
    {{kNa, kTo, kDakuten, kNo, kTo}, 4},
    {{kNa, kTo, kDakuten, kNo, kNi}, 4},
    {{kNi, kSi, kTa, kKa, kSi}, 4},
    {{kNi, kSi, kTa, kKa, kDakuten}, 1},
    {{kNi, kSi, kTe, kTe, kDakuten}, 3},
    {{kNi, kSi, kYo, kU, kKa, kDakuten}, 4},
    {{kNi, kTo, kWo}, 2},
    {{kNi, kTo, kKa, kDakuten}, 3},
    {{kNi, kNo, kMi, kNi}, 3},
    {{kNi, kHa, kI, kRu}, 2},
    {{kNi, kHa, kI, kRu, kNi}, 2},
    {{kNi, kMo, kSi, kYo, kU}, 3},
    {{kNi, kYo, kRi, kNo}, 3},
    {{kNi, kYo, kRi, kMo, kKa, kKa, kDakuten}, 4},
    {{kNo, kHa, kSi, kNi}, 2},
    {{kNo, kHa, kNa, kSmallTu, kTa}, 2},
    {{kHa, kSi, kTa, kKa, kSi}, 4},
    {{kHa, kSi, kTa, kKa, kTe, kDakuten}, 4},
    {{kMo, kTo, kKa, kDakuten}, 2},
    {{kYa, kSu, kI, kTo, kSi, kNi}, 5},
    {{kYo, kRi, kMo, kKa, kKa, kDakuten}, 3},
};

// Words that may not continue a committed clause after the restart
// position: the reading, and whether it matches only as the whole text.
// Sorted by first code, so that the scan by first code reaches each.
struct NoTatinaori {
  Codes yomi;
  bool whole;
};
const NoTatinaori kNoTatinaori[] = {
    {{kI, kSmallTu, kTa}, true},
    {{kI, kSmallTu, kTe}, true},
    {{kI, kTa, kSa}, false},
    {{kI, kTa, kSi}, false},
    {{kI, kTa, kSu}, true},
    {{kI, kTa, kSe}, false},
    {{kI, kTa, kTa, kDakuten}, false},
    {{kKa, kI}, true},
    {{kKa, kDakuten, kTa, kI}, true},
    {{kKi, kTa, kI}, true},
    {{kKo, kTo}, true},
    {{kSi, kTa}, true},
    {{kSi, kTe}, true},
    {{kSi, kNa}, false},
    {{kSi, kYo, kU}, true},
    {{kSu, kKi, kDakuten}, true},
    {{kTe, kDakuten, kKi}, true},
    {{kTo, kO, kRi}, true},
    {{kTo, kKi}, true},
    {{kTo, kDakuten, kKo, kRo}, true},
    {{kTo, kKo, kRo}, true},
    {{kNa, kI}, true},
    {{kNa, kKu}, true},
    {{kNa, kKa, kRo}, false},
    {{kNa, kKi, kSmallYa}, true},
    {{kNa, kKe, kRe}, false},
    {{kMo, kNo}, true},
    {{kYa, kSu}, false},
    {{kWa, kKe}, true},
};

const unsigned char kMigiTbl[] = {0x22, 0x29, 0x3E, 0x5D, 0x7D, kCloseKagi};
const unsigned char kMitTabl1[] = {0x20, 0x21, 0x22, 0x28,      0x29,       0x3F,     0x5B,
                                   0x5D, 0x7B, 0x7D, kOpenKagi, kCloseKagi, kNakaguro};
const unsigned char kMitTabl3[] = {0x23, 0x24, 0x25, 0x26, 0x27, 0x2A, 0x2B,
                                   0x2D, 0x2F, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E,
                                   0x40, 0x5C, 0x5E, 0x5F, 0x7C, 0x7E, kChoon};

template <size_t N>
bool InTable(const unsigned char (&table)[N], unsigned char c) {
  for (unsigned char t : table) {
    if (t == c) return true;
  }
  return false;
}

bool IsKana(unsigned char c) { return c >= kWo && c <= kHandakuten; }
bool IsSmallKana(unsigned char c) { return c >= kSmallA && c <= kSmallTu; }

// The syllables of n codes: a voicing mark and a small kana other than ｯ
// belong to the kana before them.
int Morae(const unsigned char* p, int n) {
  int m = 0;
  for (int k = 0; k < n; ++k) {
    if (!IsVoicingMark(p[k]) && !(IsSmallKana(p[k]) && p[k] != kSmallTu)) ++m;
  }
  return m;
}

// 1 when the n codes from p are the codes.
bool At(const unsigned char* p, int n, Codes codes) {
  if (static_cast<int>(codes.size()) > n) return false;
  int k = 0;
  for (unsigned char c : codes) {
    if (p[k++] != c) return false;
  }
  return true;
}


// The euphonic forms of the grammar's inflection entries: the unvoiced
// one (書い, 行っ, 高かっ), which takes た and て, and the voiced one (泳い,
// 読ん), which takes だ and で.
bool EuphonicForm(BYTE form) { return form == 0x42 || form == 0x82; }

// The forms that ask for an auxiliary and that no other form shares: the
// irrealis alone (書か, 高かろ: ない, れる, う), not one shared with the
// continuative (the one-row verbs' 食べ), and the volitional's stub (書こ:
// う).
bool AuxiliaryForm(BYTE form) { return form == 0x80 || form == 0x22; }

}  // namespace

short CAnalysis::KutouCheck(unsigned char code) { return IsPunctuation(code) ? 1 : 0; }

// ---- Dropping ancillary words ------------------------------------------------------

void CAnalysis::DropFuzo(KHTBL* row, int n) {
  if (n <= 0) return;
  if (n > row->byFuzoCnt) n = row->byFuzoCnt;
  row->byFuzoCnt = static_cast<BYTE>(row->byFuzoCnt - n);
  for (BYTE* list : {row->abyFuzoEnd, row->abyFuzoClass, row->abyFuzoFinal}) {
    std::memmove(list, list + n, kFuzoHistoryLen - n);
    std::memset(list + kFuzoHistoryLen - n, 0, n);
  }
  if (row->byKind == 0x80 || row->byKind == 0x40) {
    for (int i = 0; i < n; ++i) {
      // The inflection state before the dropped word comes back.
      std::memcpy(row->abyHinsi + 17, row->abyPrevState, 3);
      std::memcpy(row->abyPrevState, row->abyPrevState2, 3);
      std::memmove(row->abyPrevState2, row->abyPrevState2 + 3, 6);
      std::memset(row->abyPrevState2 + 6, 0, 3);
    }
  }
  row->realln = row->byFuzoCnt > 0 ? static_cast<BYTE>(row->abyFuzoEnd[0] & 0x3F) : row->byGobiEnd;
}

void CAnalysis::KohoShort(KHTBL* row) {
  if (row->byFuzoCnt == 0) {
    std::memset(row, 0, sizeof *row);
    return;
  }
  DropFuzo(row, 1);
  if (row->byFuzoCnt == 0) {
    if (!(row->byKind & 0x20)) return;
    row->abyFuzoClass[0] = HinsiView(row->abyHinsi).Form();
  }
  CutMizen(row);
}

// Words that may not end a phrase go with the word after them; a bare
// inflected form that cannot end a clause loses its row.
short CAnalysis::CutMizen(KHTBL* row) {
  if (row->byFuzoCnt > 0) {
    int n = 0;
    while (n < kFuzoHistoryLen && n < row->byFuzoCnt && (row->abyFuzoEnd[n] & kFuzoNoPhraseEnd)) ++n;
    DropFuzo(row, n);
    if (row->byFuzoCnt > 0) return 0;
  }
  if (!(row->byKind & 0x20)) return 0;
  const BYTE* h = row->abyHinsi;
  const int f = h[19];
  if ((f & 0xFC) != 0x80 && (f & 0xFC) != 0x08) {
    if (h[15] < 4 && h[16] < 8 && !((h[15] | h[16]) & 0x03) && !(h[14] & 0x03)) return 0;
    if (!(f & 0x02)) return 0;
  }
  const int style = Style();
  if (style == kStyleLiterary && (f & 0xFC) == 0x08) return 0;
  if (((style & 0xFC) || (style & kStyleColloquial)) && f == 10) return 0;
  if (style == 0x1004 && f == 6) return 0;
  if ((style == 0x1004 || style == 0x1008) && (h[15] & 0x02) && f == 0x80) return 0;
  if (style == 0x1008 && (h[14] & 0x02) && f == 0x80) return 0;
  std::memset(row, 0, sizeof *row);
  return 1;
}

short CAnalysis::FuzoCut(KHTBL* row) {
  const int from = row->byStemEnd, to = row->abyFuzoEnd[0] & 0x3F;
  if (m_pYomi == nullptr || to <= from) return -1;
  const unsigned char* tail = m_pYomi + ParaPos() + from;
  for (const LongFuzo& f : kLongFuzo) {
    if (static_cast<int>(f.tail.size()) == to - from && At(tail, to - from, f.tail))
      return static_cast<short>(f.keep);
  }
  return -1;
}

// ---- Around the restart position ----------------------------------------------------

short CAnalysis::IsTatinaoriFuzokugo(const unsigned char* text, short len) {
  int a = len;
  if (len > 0 && !IsKana(text[len - 1])) --a;
  if (a <= 1) return 1;
  for (const NoTatinaori& e : kNoTatinaori) {
    const unsigned char first = *e.yomi.begin();
    if (first < text[0]) continue;
    if (first > text[0]) break;
    const int k = static_cast<int>(e.yomi.size());
    const bool fits = (k < a && text[k] != kDakuten) || (k == a && e.whole);
    if (fits && At(text, k, e.yomi)) return len >= 3 && At(text, len, {kSi, kTa, kI}) ? 1 : 0;
  }
  if (len >= 2 && At(text, len, {kYo, kU})) return PreKakuSaveDep() == 8 ? 0 : 1;
  return 1;
}

short CAnalysis::IsTatinaoriException(const KHTBL* row, short pos) {
  const CConvertEngine* ce = m_pEngine;
  if (ce == nullptr || ce->m_nPreKakuSaveKind == 0 || m_pYomi == nullptr) return 0;
  const short restart = ce->m_nFuzoPreLen;
  const int e = pos + row->realln - restart;
  const short slot = static_cast<short>(m_nParaStep - 1);
  const unsigned char* t = m_pYomi + restart;
  if (SlotOkIndex(slot) && m_aAnsB[slot].realln == 0 &&
      SearchFuzoOut(m_pYomi + pos, static_cast<short>(e), &m_aAnsB[slot], row) != 0)
    return 1;
  if (IsInputEnd(row, pos)) return 0;
  const int tail = row->realln - row->byGobiEnd;
  const unsigned char before = restart >= 1 ? m_pYomi[restart - 1] : 0;
  if (e > 0 && t[0] == kTa && !(e > 1 && t[1] == kDakuten) && PreKakuSaveDep() == 2) return 1;
  if (e == 1) return t[0] == kNo && tail >= 2 && before == kTe ? 1 : 0;
  if (e == 2) {
    if (At(t, 2, {kKa, kDakuten})) return before == kMo || (before == kTo && tail >= 3) ? 1 : 0;
    if (At(t, 2, {kTe, kDakuten}) && tail >= 4 && restart >= 2 && m_pYomi[restart - 2] == kKa)
      return before == kRa ? 1 : 0;
  }
  return 0;
}

short CAnalysis::IsInputEnd(const KHTBL* row, short pos) {
  const int x = pos + row->realln;
  if (m_pYomi == nullptr || x >= m_nYomiLen) return 1;
  if (m_pYomiAtr != nullptr && (m_pYomiAtr[x] & 0x10)) return 1;
  if ((x >= 1 && KutouCheck(m_pYomi[x - 1])) || KutouCheck(m_pYomi[x])) return 1;
  return InTable(kMitTabl1, m_pYomi[x]) || InTable(kMitTabl3, m_pYomi[x]) ? 1 : 0;
}

BYTE CAnalysis::PreKakuSaveDep() const {
  return m_pEngine != nullptr ? m_pEngine->m_byPreKakuSaveDep : 0;
}

// ---- The pruning of one row ---------------------------------------------------------

void CAnalysis::KillKoho(KHTBL* row) {
  if (m_pYomi == nullptr) return;
  for (int guard = 0; guard <= kFuzoHistoryLen + 1; ++guard) {
    if (KillKohoStep(row) != KillVerdict::kRestart) return;
  }
}

// The end class of an adnominal ancillary word (the の of 僕の).
constexpr BYTE kEndAdnominal = 0x41;
// The end class of a word that ends a sentence (よ, かよ, ね).
constexpr BYTE kEndTerm = 0x01;

// One pass over the rules; kRestart after a shortening that starts over.
CAnalysis::KillVerdict CAnalysis::KillKohoStep(KHTBL* row) {
  const short pos = ParaPos();
  const unsigned char* y = m_pYomi + pos;  // the phrase's reading
  const int style = Style();
  const bool colloquial = (style & kStyleColloquial) != 0;
  const bool literary = style == kStyleLiterary;
  const short restart = m_pEngine != nullptr ? m_pEngine->m_nFuzoPreLen : 0;
  auto kill = [row]() {
    std::memset(row, 0, sizeof *row);
    return KillVerdict::kDone;
  };
  auto shortenAndRestart = [this, row]() {
    KohoShort(row);
    return row->byState == KHSTATE_FREE ? KillVerdict::kDone : KillVerdict::kRestart;
  };
  // Codes of the reading, 0 outside it.
  auto code = [this](int at) -> unsigned char {
    return at >= 0 && at < m_nYomiLen ? m_pYomi[at] : 0;
  };

  // 1.
  if (row->realln == 0) return kill();
  // The row's length, the next position, the last code and the next code,
  // taken again after each shortening; `shorten` answers whether the row
  // is gone.
  int len = 0, e = 0;
  unsigned char b = 0, c = 0;
  auto take = [&]() {
    len = row->realln;
    e = pos + len;
    b = code(e - 1);
    c = code(e);
  };
  auto shorten = [&]() {
    KohoShort(row);
    take();
    return row->byState == KHSTATE_FREE;
  };
  take();
  // 2. A clause ends only at a marked position.
  if (e < m_nYomiLen && m_pYomiMark != nullptr && m_pYomiMark[e] == 0xFFFF) {
    if (shorten()) return KillVerdict::kDone;
    CutMizen(row);
    if (row->byState == KHSTATE_FREE) return KillVerdict::kDone;
    take();
  }
  // The ん that stands for の before a noun (僕んち) leans on a noun that is
  // a clause of its own, so it would only ever end its clause with a stray
  // ん glued to its noun (怪異ん of かいいん, 番長ん of はおん): it goes
  // wherever the row ends. Other words that may not end a phrase stay at
  // the reading's end, as a reading typed so far ends with them (読んでい).
  if (row->byFuzoCnt > 0 && (row->abyFuzoEnd[0] & kFuzoNoPhraseEnd) &&
      row->abyFuzoClass[0] == kEndAdnominal && b == kN) {
    CutMizen(row);
    if (row->byState == KHSTATE_FREE) return KillVerdict::kDone;
    take();
  }
  const BYTE* h = row->abyHinsi;
  // A euphonic form only ever stands before its ending (た, て, たり, ちゃ),
  // so a row that ends in one with nothing after it ends no clause: つい
  // is no 付い, ついさっき no 付い + さっき, しんもでる no 死ん + モデル. Where
  // the user asks for it, the form stays: at an end the user fixed, in a
  // clause the user sized, and in the candidate list of a clause that ends
  // the reading, as one may commit it and type its ending as the next
  // piece (書い, then た).
  const int sepKind = m_pEngine != nullptr ? m_pEngine->m_nSepKind : 0;
  const bool readingEnd = e >= m_nYomiLen;
  const bool userEnd = !readingEnd && m_pYomiAtr != nullptr && (m_pYomiAtr[e] & 0x10);
  if (row->byFuzoCnt == 0 && row->byGobiEnd > row->byStemEnd && EuphonicForm(h[19]) &&
      sepKind != 3 && !(sepKind == 2 && readingEnd) && !userEnd)
    return kill();
  // Nor does an irrealis or a volitional's stub with nothing after it end
  // a clause before more reading (かかさっき is no 書か + さっき): each only
  // stands before its auxiliary. At the reading's end the pick weighs it
  // against a bare noun of the same stretch, as a reading typed so far may
  // end with it.
  if (row->byFuzoCnt == 0 && row->byGobiEnd > row->byStemEnd && AuxiliaryForm(h[19]) &&
      sepKind != 3 && !readingEnd && !userEnd)
    return kill();
  // 3. The next code inside the reading, typed like the last one.
  if (e < m_nYomiLen && m_pYomiAtr != nullptr && m_pYomiAtr[e - 1] == m_pYomiAtr[e]) {
    bool toEight = false;
    // 3.1 A code that cannot start a word.
    if (e != restart && ((c == kWo && !literary) || c == kSmallYu || c == kSmallTu || c == kN) &&
        !KutouCheck(b)) {
      const unsigned char c1 = code(e + 1), c2 = code(e + 2);
      const bool goesOn =
          (c == kSmallTu && c1 == kSu) || (colloquial && c == kN && c1 == kNa && c2 == kKa) ||
          (style == 0x1080 && c == kSmallTu && c1 == kKo) ||
          ((style == 0x1008 || style == 0x1010 || style == 0x1020) && c == kN && c1 == kNa &&
           (c2 == kRa || c2 == kRi || c2 == kRu || c2 == kRe || c2 == kRo || c2 == kSmallTu)) ||
          (colloquial && c == kN && c1 == kTo && c2 == kKi);
      if (!goesOn && shorten()) return KillVerdict::kDone;
    }
    // 3.2
    if (len - row->byGobiEnd == 1 &&
        !(h[15] < 4 && h[16] < 8 && !((h[15] | h[16]) & 0x03) && !(h[14] & 0x02)) &&
        !(h[15] & 0x02) && b == kMo && c == kNo && !(row->byGobiEnd == 2 && At(y, len, {kI, kI})) &&
        (row->byStemEnd != row->byGobiEnd || !(h[15] & 0x40)) && shorten())
      return KillVerdict::kDone;
    // 3.3 A bare word before a long-vowel mark. One or two syllables
    // before ｰ are mostly the start of a loanword that the mark lengthens
    // (ｶﾚｰ, not 彼 + ｰ; ｳｲｰﾝ, not 浮い + ｰ), which a longer row reads
    // or the kana stay.
    if (row->byFuzoCnt == 0 && c == kChoon &&
        (row->byGobiEnd == 1 || (row->byGobiEnd == 2 && (b == kDakuten || b == kHandakuten)) ||
         (row->byGobiEnd >= 2 && IsSmallKana(b)) || Morae(y, row->byGobiEnd) == 2) &&
        shorten())
      return KillVerdict::kDone;
    // 3.4, 3.5
    if (len - row->byGobiEnd >= 2 && code(e - 2) == kTa && b == kNi && c != kSu && c != kSo &&
        c != kTi && c != kTo && shorten())
      return KillVerdict::kDone;
    if (len - row->byGobiEnd >= 3 && code(e - 3) == kYo && code(e - 2) == kU && b == kNo &&
        IsKana(c) && shorten())
      return KillVerdict::kDone;
    // 3.6 A word that may end before ﾖ or ｮ. A row that ends in ﾖ before
    // more kana mostly reads the start of the next word (よく, 予定, 余地
    // after a noun or a particle), but not where that ﾖ is the
    // sentence-final particle after a predicate's terminal or imperative
    // form (いいよ|きっと, 食べたよ|昨日, やめろよ): it ends its clause there,
    // and cutting it off left the kana to a word of its own (いい|世|きっと).
    // Before ｳ the long syllable よう mostly reads a word (関する|要望,
    // しない|様に), so the rule stands there.
    const BYTE before = row->byFuzoCnt > 0 ? row->abyFuzoClass[1] : 0;
    const bool finalYo = b == kYo && c != kU && row->byFuzoCnt > 0 &&
                         row->abyFuzoClass[0] == kEndTerm && !(before & 0x01) && (before & 0x24);
    if (!(row->abyFuzoClass[0] == 3 || (row->abyFuzoFinal[0] & 0x02))) {
      const bool toSeven = style == 0x1004 && row->byFuzoCnt == 0 && h[19] == 6;
      if (!toSeven && (len == row->byStemEnd || (b != kYo && b != kSmallYo) || !IsKana(c) ||
                       (len - row->byGobiEnd > 2 && code(e - 2) == kSe && b == kYo) || finalYo))
        toEight = true;
    }
    // 3.7 The next code must be able to start a word.
    if (!toEight) {
      if (!InTable(kMitTabl1, c) && !KutouCheck(c) && !InTable(kMitTabl3, c) && c != kChoon &&
          c != kSmallTu) {
        const bool exception =
            colloquial && b == kNo && c == kYa && code(e + 1) == kMe && (h[15] >= 4 || h[16] >= 8);
        if (!exception) return shortenAndRestart();
      }
    }
    // 3.8
    const bool moTu = e >= 2 && e < m_nYomiLen && code(e - 1) == kMo && c == kTu;
    if (row->byFuzoCnt >= 2 && moTu &&
        (code(e - 2) == kWo || (code(e - 2) == kNo && h[15] < 0x40)) && shorten())
      return KillVerdict::kDone;
  }
  // 4. Two commas.
  len = row->realln;
  if (len > 0 && KutouCheck(y[len - 1]) && row->byGobiEnd < len && len >= 2 &&
      KutouCheck(y[len - 2]))
    return shortenAndRestart();
  // 5. Reading patterns from the phrase start.
  const int s = row->byStemEnd;
  if (len >= 3 && s == 2 && At(y, len, {kNi, kE, kN})) return shortenAndRestart();
  if (len >= 3 && s == 1 && At(y, len, {kNi, kKa, kHa})) return shortenAndRestart();
  if ((h[15] & 0x20) && len >= 3 && At(y + s, len - s, {kSi, kYo, kKu})) return shortenAndRestart();
  if (((h[13] & 0x04) || len == 5) && len - (row->bySuusiLen + row->bySettouLen) > 4 &&
      At(y + len - 5, 5, {kHu, kDakuten, kN, kNo, kNi}))
    return shortenAndRestart();
  // 6. Numerals and counters.
  if (KillKohoSusi(pos, row) == 1) return kill();
  // 7.
  if ((h[16] & 0x01) && row->byGobiEnd == 2 && len == 2 && y[1] == kChoon) return kill();
  // 8.
  if ((h[15] & 0x80) && style == 0x1008) {
    if (len > 3 &&
        (At(y, len, {kTo, kDakuten, kN, kNa}) || At(y, len, {kTo, kDakuten, kMi, kNa})) &&
        code(pos + 4) != kRa)
      return kill();
    if (len > 4 && At(y, len, {kSi, kDakuten, kSmallYo, kN, kNa}) && code(pos + 5) != kRa)
      return kill();
  }
  // 9. A bare word without ending.
  if (row->byStemEnd == row->byGobiEnd && row->byFuzoCnt == 0) {
    BYTE* v = row->abyHinsi;
    if (row->byKind == 0x20 || row->byKind == 0x30) {
      bool toTen = false;
      if (!(v[15] & 0x40) && !((v[14] | v[15] | v[16]) & 0x03)) {
        if (!(v[15] & 0x3C)) return kill();
        if (v[19] & 0x7C)
          toTen = true;
        else
          return kill();
      }
      if (!toTen) {
        const bool adjective = (v[15] & 0x02) || (v[16] & 0x03);
        v[14] &= 0x03;
        v[15] &= 0x42;
        v[16] &= 0x03;
        const bool endsSi = (len >= 1 && y[len - 1] == kSi) ||
                            (len >= 2 && y[len - 2] == kSi && y[len - 1] == kDakuten);
        if (adjective && ((style != 0 && style != kStyleLiterary) || !endsSi)) {
          v[15] &= 0x40;
          v[16] = 0;
        }
      }
    } else if (row->byKind >= 0x80 && row->byKind <= 0x9F) {
      v[15] = 0;
      v[16] = 0;
    }
  }
  // 10.
  if (row->byKind == 0x80 && ((h[15] & 0x33) || (h[16] & 0x03) || (h[14] & 0x03)) &&
      row->byFuzoCnt > 0) {
    BYTE* v = row->abyHinsi;
    if (!row->byFuzoOneBit) {
      v[14] &= 0xFC;
      v[15] = 0;
      v[16] = 0;
    } else if (v[17] > 31) {
      v[15] &= 0x03;
      v[16] = 0;
    }
  }
  // 11. Rows with ancillary words.
  if (row->byFuzoCnt > 0) {
    const short keep = FuzoCut(row);
    if (keep >= 0) {
      while (row->byFuzoCnt > 0 && row->realln - row->byStemEnd > keep) DropFuzo(row, 1);
    }
    if (KillKohoFuzoRules(row, pos) == 1) return kill();
    if (row->byState == KHSTATE_FREE) return KillVerdict::kDone;
  } else if ((colloquial && KillKohoHanasiKatu(row, pos) == 1) ||
             (literary && KillKohoBungoKatu(row, pos) == 1)) {
    // 12.
    return kill();
  }
  // 13. A clause of fixed length covers the whole reading.
  if (m_pEngine != nullptr && m_pEngine->m_nSepKind == 3 && row->realln < m_nYomiLen) return kill();
  // 14. Across the restart position.
  if (m_pEngine == nullptr || m_pEngine->m_nKomagireKind != 2) {
    if (pos < restart && pos + row->realln - 1 >= restart) {
      if (IsTatinaoriFuzokugo(m_pYomi + restart, static_cast<short>(pos + row->realln - restart)) ==
              0 ||
          IsTatinaoriException(row, pos) == 1)
        return shortenAndRestart();
    }
  }
  // 15.
  if (pos + row->realln >= restart) return KillVerdict::kDone;
  return kill();
}
