// CAnalysis: the modifier-chain check of proof-reading: three or more
// clauses that modify one another with a noun joined by の among them (as
// in 赤い大きな犬の小屋), whose relations a reader cannot tell apart, are
// commented on the clause the chain ends on. The pass walks the clauses
// from the last to the first and keeps the chain in its state.
#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/bunsetu.h"
#include "ce/naka/keitaiso.h"
#include "ce/naka/prf_records.h"
#include "ce/naka/yomi_kana.h"
#include "ce/naka/yomi_literal.h"
#include "common/hinsi_view.h"
#include "platform/mstring.h"

namespace {

using namespace yomi;
using namespace yomi::literals;

constexpr char16_t wzAimaiMessage[] = u"修飾語の連続";

// A class byte that also carries bit 0x01 is a particle here, so it fails whatever other bits are
// set: 0x11 is not accepted for bit 0x10, while 0x10 alone is.
bool Conjugated(BYTE g, BYTE bit) { return (g & bit) != 0 && (g & 0x01) == 0; }
bool MatchesW(const char16_t* row, const WCHAR* s) {
  // A result of 0 or more counts as a match, so a row also matches a longer text that begins with
  // it. Clause texts run on into the next clauses, which is why callers compare lengths separately
  // wherever the end matters.
  return s != nullptr && ystrcmp_w(row, s) >= 0;
}
bool Matches(const Literal& row, const unsigned char* s) {
  return s != nullptr && ystrcmp(row.b, s) >= 0;
}

// Compound particles of the に関する kind: the reading, the
// part-of-speech bits of byte 15 it goes with, its kana and kanji stem.
struct JyosiSoutou {
  Literal yomi;
  // Tested against the VerbClass byte of the word, so a word with the same reading but another
  // conjugation class is refused.
  BYTE mask;
  const char16_t* kana;
  const char16_t* kanji;
};
constexpr JyosiSoutou JyosiSoutouData[] = {
    {"ｵｹﾙ"_yomi, 0x40, u"おけ", u"於け"},
    {"ｶﾝｽﾙ"_yomi, 0x20, u"かん", u"関"},
    {"ｶｶﾜﾙ"_yomi, 0x80, u"かかわ", u"関わ"},
};
constexpr WORD JYOSI_NUM = 3;
// Adding or removing a row without changing the count stops the build here.
static_assert(sizeof JyosiSoutouData / sizeof JyosiSoutouData[0] == JYOSI_NUM);

// Words that follow と as one clause (と言う, と思う, と考える), by length.
constexpr Literal ToTukiWordData[] = {"ｲ"_yomi,  "ｶ"_yomi,   "ｲｴ"_yomi,  "ｵﾓ"_yomi,
                                      "ｶﾀ"_yomi, "ｵﾓｴ"_yomi, "ｲｯﾃｲ"_yomi};
constexpr WORD TOTUKI_NUM = 7;
static_assert(sizeof ToTukiWordData / sizeof ToTukiWordData[0] == TOTUKI_NUM);

// Notations and readings that modify nothing a reader could mistake.
constexpr const char16_t* apwzHyokiExceptionData[] = {u"ある", u"ない", u"なく"};
constexpr WORD HYOKI_EXCEPTION_NUM = 3;
static_assert(sizeof apwzHyokiExceptionData / sizeof apwzHyokiExceptionData[0] ==
              HYOKI_EXCEPTION_NUM);
constexpr Literal aYomiExceptionData[] = {
    "ｱﾉ"_yomi,   "ｶﾉ"_yomi,   "ｺﾉ"_yomi,    "ｿﾉ"_yomi,    "ｺﾝﾅ"_yomi,   "ｿﾝﾅ"_yomi,
    "ｶｸﾅﾙ"_yomi, "ｺﾉｶﾝﾉ"_yomi, "ｺﾉｼｭﾉ"_yomi, "ｿﾉｶﾝﾉ"_yomi, "ｿﾉｼｭﾉ"_yomi};
constexpr WORD YOMI_EXCEPTION_NUM = 11;
static_assert(sizeof aYomiExceptionData / sizeof aYomiExceptionData[0] == YOMI_EXCEPTION_NUM);

constexpr Literal cszNiyoru = "ﾆﾖﾙ"_yomi;

bool HyokiException(const WCHAR* notation) {
  for (const char16_t* row : apwzHyokiExceptionData) {
    if (MatchesW(row, notation)) return true;
  }
  return false;
}

}  // namespace

// True for a noun followed by に alone. The end of the first morpheme is the index of the code
// behind the word: for a five-code noun list[0].end is 5 and y[5] must be に. The index is checked
// against the clause length first, because the reading continues with the next clause. A normal
// dictionary word must also split into exactly two morphemes.
bool CAnalysis::IsMeishiNi(const CBunsetu& clause, unsigned short count,
                           const tag_KEITAISO* list) const {
  const HTBL2* w = clause.GetWordInfo();
  const unsigned char* y = clause.GetKanaString();
  if (w == nullptr || y == nullptr || list == nullptr || !IsMeishi(clause) || w->FuzoYomiLen != 1)
    return false;
  if (list[0].end >= clause.GetKanaLen() || y[list[0].end] != yomi::kNi) return false;
  return !PrfNormalWord(w->TangoNo) || count == 2;
}

// The same test for の, but read from the end of the clause. For a normal dictionary word the
// second of exactly two morphemes must be a particle (bit 0x01), so a の that belongs to something
// else does not count.
bool CAnalysis::IsMeishiNo(const CBunsetu& clause, unsigned short count,
                           const tag_KEITAISO* list) const {
  const HTBL2* w = clause.GetWordInfo();
  const unsigned char* y = clause.GetKanaString();
  const short n = clause.GetKanaLen();
  if (w == nullptr || y == nullptr || n <= 0 || !IsMeishi(clause) || w->FuzoYomiLen != 1 ||
      y[n - 1] != yomi::kNo) {
    return false;
  }
  return !PrfNormalWord(w->TangoNo) || (count == 2 && list != nullptr && (list[1].cls & 0x01) != 0);
}

// The ancillary part must be the three codes of による and nothing more. The morpheme list is not
// needed; the parameters keep the signature in line with the sibling tests.
bool CAnalysis::IsNiyoru(const CBunsetu& clause, unsigned short, const tag_KEITAISO*) const {
  const HTBL2* w = clause.GetWordInfo();
  const unsigned char* y = clause.GetKanaString();
  const short n = clause.GetKanaLen();
  return w != nullptr && y != nullptr && IsMeishi(clause) && w->FuzoYomiLen == cszNiyoru.n &&
         EndsY(y, n, cszNiyoru);
}

// The clause is the verb alone, such as 関する, with its に left at the end of the clause before.
// PrfChkSyusyoku therefore has to remember this answer until it reaches that clause.
bool CAnalysis::IsNikansuru(const CBunsetu& clause, unsigned short, const tag_KEITAISO*) const {
  const HTBL2* w = clause.GetWordInfo();
  const unsigned char* y = clause.GetKanaString();
  const WCHAR* m = clause.GetMentionString();
  if (w == nullptr || y == nullptr) return false;
  for (const JyosiSoutou& row : JyosiSoutouData) {
    if (row.yomi.n == clause.GetKanaLen() && (row.mask & HinsiView(w->HinsiInfo).VerbClass()) != 0 &&
        Matches(row.yomi, y) && (MatchesW(row.kana, m) || MatchesW(row.kanji, m))) {
      return true;
    }
  }
  return false;
}

// True when the clause can modify a noun: either its word is adnominal, or its last morpheme is a
// conjugated form with bit 0x10. ある, ない, なく and the pointing words such as この are taken out.
bool CAnalysis::IsRentai(const CBunsetu& clause, unsigned short count,
                         const tag_KEITAISO* list) const {
  const HTBL2* w = clause.GetWordInfo();
  const unsigned char* y = clause.GetKanaString();
  const WCHAR* m = clause.GetMentionString();
  if (count == 0 || w == nullptr || y == nullptr || list == nullptr) return false;
  const int units = w->WordHyoLen / 2;
  if (HinsiView(w->HinsiInfo).OtherClass() & hinbit::kAdnominal) {
    // A word that modifies by itself, but ある, ない and この, その...
    if (units == 2 && HyokiException(m)) return false;
    for (const Literal& row : aYomiExceptionData) {
      // Equal length together with a prefix match makes this an exact comparison, so a longer
      // clause that merely begins with この is kept.
      if (row.n == clause.GetKanaLen() && Matches(row, y)) return false;
    }
    return true;
  }
  const BYTE last = list[count - 1].cls;
  if (!Conjugated(last, 0x10)) return false;
  // The word itself covers one notation unit here, and the two-unit rows are compared with the
  // text that runs on behind it, so the ending is included.
  if (units == 1 && HyokiException(m)) return false;
  if (count == 1) return true;
  const unsigned char* tail = y + PrfPieceStart(list, static_cast<short>(count - 1));
  if (PrfPieceLen(list, static_cast<short>(count - 1)) == 2 &&
      (Matches("ｱﾙ"_yomi, tail) || Matches("ﾅｲ"_yomi, tail) || Matches("ﾅｸ"_yomi, tail))) {
    // A closing ある, ない or なく modifies only when the morpheme before it has the form of bit 0x80.
    // The single-morpheme case has already returned, so count - 2 is never negative.
    return Conjugated(list[count - 2].cls, 0x80);
  }
  return true;
}

// Both the reading and the notation must begin with と, and the word behind it must be one of the
// table.
bool CAnalysis::IsJyoshiTukiWord(const CBunsetu& clause) const {
  const HTBL2* w = clause.GetWordInfo();
  const unsigned char* y = clause.GetKanaString();
  const WCHAR* m = clause.GetMentionString();
  const short n = clause.GetKanaLen();
  if (w == nullptr || y == nullptr || m == nullptr || n <= 1 || y[0] != yomi::kTo || m[0] != u'と')
    return false;
  // The stem still includes と, hence the - 1 below. With four codes of which one is ancillary, the
  // stem is 3 and the two codes after と are compared with rows of length 2, such as ｵﾓ.
  const int stem = n - w->FuzoYomiLen;
  for (const Literal& row : ToTukiWordData) {
    // This early end relies on the rows being sorted by length; a shorter row placed after a
    // longer one would not be found.
    if (row.n > stem - 1) break;
    if (row.n == stem - 1 && Matches(row, y + 1)) return true;
  }
  return false;
}

// True for a modifier that may open a chain in reading order but not stand inside it.
// PrfChkSyusyoku refuses such a clause while the chain holds fewer than two links and accepts it
// as the closing one.
bool CAnalysis::IsRentaiStartOnly(const CBunsetu& clause, unsigned short count,
                                  const tag_KEITAISO* list) const {
  const HTBL2* w = clause.GetWordInfo();
  const unsigned char* y = clause.GetKanaString();
  if (w == nullptr || y == nullptr || list == nullptr || count == 0) return false;
  if (!Conjugated(list[count - 1].cls, 0x10))
    return (HinsiView(w->HinsiInfo).OtherClass() & hinbit::kAdnominal) != 0 && IsJyoshiTukiWord(clause);
  if (IsJyoshiTukiWord(clause)) return true;
  for (short i = 1; i + 1 < static_cast<short>(count); ++i) {
    if ((list[i].cls & 0x01) == 0) continue;
    const unsigned char* s = y + PrfPieceStart(list, i);
    const short e = PrfPieceLen(list, i);
    const bool te = (e == 1 && Matches("ﾃ"_yomi, s)) || (e == 2 && Matches("ﾃﾞ"_yomi, s));
    // The first particle between the first and the last morpheme decides, and later ones are not
    // looked at. Only て or で behind a form of bit 0x40 leaves the clause usable anywhere in the
    // chain.
    return !(Conjugated(list[i - 1].cls, 0x40) && te);
  }
  return false;
}

// Checks the clause at the chain's end: noun with の and adnominal words pass by themselves, while
// anything else needs a noun as the next clause. The last clause of the text therefore fails in
// that case.
bool CAnalysis::ConfirmRentai(const CBunsetu& clause) const {
  const HTBL2* w = clause.GetWordInfo();
  const unsigned char* y = clause.GetKanaString();
  const short n = clause.GetKanaLen();
  if (w == nullptr || y == nullptr || n <= 0) return false;
  const bool noun = IsMeishi(clause);
  if (noun && w->FuzoYomiLen == 1 && y[n - 1] == yomi::kNo) return true;
  if (!noun && (HinsiView(w->HinsiInfo).OtherClass() & hinbit::kAdnominal) != 0) return true;
  const short next = static_cast<short>(clause.GetCurrentPos() + 1);
  if (next >= clause.GetTotal() || m_pEngine == nullptr) return false;
  CBunsetu after(m_pEngine, m_pManager, next);
  return IsMeishi(after);
}

int CAnalysis::PrfIsSyusyoku(const CBunsetu& clause, short count, const tag_KEITAISO* list) const {
  const auto n = static_cast<unsigned short>(count);
  // による on a formal noun is not counted as a modifier.
  if (IsNiyoru(clause, n, list)) return !IsKeishikiMeishi(clause, 0);
  return IsRentai(clause, n, list);
}

// Called clause by clause from the last to the first. For 赤い大きな犬の小屋 the clause 犬の starts the chain
// with length 1 and becomes its head, 大きな makes it 2, and 赤い finds a length above 1 and closes it
// with the comment.
int CAnalysis::PrfChkSyusyoku(const CBunsetu& clause, short count, const tag_KEITAISO* list,
                              tag_PRF_STATE& state) {
  const HTBL2* w = clause.GetWordInfo();
  if (w == nullptr || list == nullptr || m_pEngine == nullptr) return 0;
  const auto n = static_cast<unsigned short>(count);
  const short position = clause.GetCurrentPos();
  const bool pendingNi = state.syusyokuNi != 0;
  // The flag lives for one call only, so it reaches just the clause directly before に関する in the
  // text.
  state.syusyokuNi = 0;
  if (!pendingNi) {
    // A noun before a noun inside the chain (東京大学の) neither breaks nor
    // lengthens it.
    if (state.syusyokuLen > 0 && count < 2 && IsMeishi(clause) && w->FuzoYomiLen == 0 &&
        position + 1 < clause.GetTotal()) {
      CBunsetu next(m_pEngine, m_pManager, static_cast<short>(position + 1));
      if (IsMeishi(next)) return 0;
    }
    // に関する, における: the noun before them joins the chain.
    if (IsNikansuru(clause, n, list)) {
      state.syusyokuNi = 1;
      // The head is the 関する clause, not the noun in front of it; line by line below, a pending に
      // keeps this value when the noun starts the chain.
      if (state.syusyokuLen == 0) state.syusyokuHead = position;
      return 0;
    }
  }
  const bool formal = IsMeishi(clause) && IsKeishikiMeishi(clause, 0);
  bool modifier = false;
  if (!formal) {
    // After に関する only a noun with に can continue; any other clause breaks the chain further down.
    modifier = pendingNi ? IsMeishiNi(clause, n, list)
                         : IsNiyoru(clause, n, list) ||
                               (IsRentai(clause, n, list) &&
                                !(state.syusyokuLen <= 1 && IsRentaiStartOnly(clause, n, list)));
  }
  // Only a modifier closes the chain. A noun with の merely lengthens it, so chains longer than
  // three links wait for the next modifier.
  if (state.syusyokuLen > 1 && modifier) {
    const bool withNo = state.syusyokuNo != 0;
    state.syusyokuLen = 0;
    state.syusyokuNo = 0;
    CBunsetu head(m_pEngine, m_pManager, static_cast<short>(state.syusyokuHead));
    // Without a の link, or when the head ends a sentence or modifies no noun, the chain is dropped
    // silently. It was cleared above in either case, so the next clause starts afresh.
    if (withNo && !PrfIsBunmatu(head) && ConfirmRentai(head))
      return PrfSetResult(clause, static_cast<short>(state.syusyokuHead), 0, wzAimaiMessage);
    return 0;
  }
  bool no = false;
  if (!modifier) {
    if (pendingNi || formal || !IsMeishiNo(clause, n, list)) {
      state.syusyokuLen = 0;
      state.syusyokuNo = 0;
      return 0;
    }
    no = true;
  }
  if (no) state.syusyokuNo = 1;
  const bool first = state.syusyokuLen == 0;
  ++state.syusyokuLen;
  if (!first) return 0;
  if (!pendingNi) state.syusyokuHead = position;
  CBunsetu start(m_pEngine, m_pManager, static_cast<short>(state.syusyokuHead));
  // The first link is checked at once; an unsuitable one puts the length back to 0 and the next
  // clause may become the head instead.
  if (PrfIsBunmatu(start) || !ConfirmRentai(start)) state.syusyokuLen = 0;
  return 0;
}
