// CAnalysis: small questions on one converted clause that the grammar and
// style checks of proof-reading share: is its word a noun, a formal noun
// (こと, ため, はず after a modifier), does it end a sentence, is a morpheme
// of its list a conjunctive particle. None changes anything.
#include <cstring>

#include "ce/naka/analysis.h"
#include "ce/naka/bunsetu.h"
#include "ce/naka/keitaiso.h"
#include "ce/naka/yomi_literal.h"
#include "common/hinsi_view.h"
#include "platform/mstring.h"

namespace {

using namespace yomi;
using namespace yomi::literals;

bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// Conjunctive particles, shortest first.
constexpr Literal SetuzokujosiTable[] = {
    "ｼ"_yomi,   "ﾃ"_yomi,   "ﾃﾞ"_yomi,  "ｶﾞ"_yomi,   "ﾊﾞ"_yomi,   "ｶﾗ"_yomi,
    "ﾀﾒ"_yomi,  "ﾀﾘ"_yomi,  "ﾅﾘ"_yomi,  "ﾃﾓ"_yomi,   "ﾃﾞﾓ"_yomi,  "ﾃﾞﾊ"_yomi,
    "ｸｾﾆ"_yomi, "ｹﾄﾞ"_yomi, "ｹﾚﾄﾞ"_yomi, "ﾓﾉﾅﾗ"_yomi, "ｹﾚﾄﾞﾓ"_yomi, "ﾄｺﾛﾃﾞ"_yomi};
constexpr WORD SETUZOKUJOSI_TABLE_NUM = 18;
static_assert(sizeof SetuzokujosiTable / sizeof SetuzokujosiTable[0] == SETUZOKUJOSI_TABLE_NUM);

// Adverbial particles, shortest first.
constexpr Literal FukujosiTable[] = {"ﾔﾗ"_yomi, "ｼｶ"_yomi, "ﾎｶ"_yomi, "ﾎﾄﾞ"_yomi, "ﾊﾞｶﾘ"_yomi};
constexpr WORD FUKUJOSI_TABLE_NUM = 5;
static_assert(sizeof FukujosiTable / sizeof FukujosiTable[0] == FUKUJOSI_TABLE_NUM);

// Formal nouns: a reading and one of its notations, by first reading code.
struct KeishikiMeishi {
  Literal yomi;
  const char16_t* hyoki;
};
constexpr KeishikiMeishi KeishikiMeishiData[] = {
    {"ｱｲﾀﾞ"_yomi, u"間"},   {"ｱｲﾀﾞ"_yomi, u"あいだ"}, {"ｱﾀﾘ"_yomi, u"辺り"},
    {"ｱﾀﾘ"_yomi, u"あたり"}, {"ｱﾄ"_yomi, u"後"},       {"ｱﾏﾘ"_yomi, u"余り"},
    {"ｲｼﾞｮｳ"_yomi, u"以上"}, {"ｳｴ"_yomi, u"上"},       {"ｳﾁ"_yomi, u"内"},
    {"ｵﾘｶﾗ"_yomi, u"折柄"},  {"ｵﾘｶﾗ"_yomi, u"折から"}, {"ｶｷﾞﾘ"_yomi, u"限り"},
    {"ｶﾀ"_yomi, u"方"},      {"ｶﾝ"_yomi, u"間"},       {"ｸﾗｲ"_yomi, u"位"},
    {"ｸﾞﾗｲ"_yomi, u"位"},    {"ｸﾚ"_yomi, u"暮れ"},     {"ｺﾄ"_yomi, u"こと"},
    {"ｺﾄ"_yomi, u"事"},      {"ｺﾛ"_yomi, u"頃"},       {"ｺﾛ"_yomi, u"ころ"},
    {"ｺﾞﾄ"_yomi, u"毎"},     {"ｺﾞﾄｷ"_yomi, u"如き"},   {"ｺﾞﾄｷ"_yomi, u"ごとき"},
    {"ｺﾞﾄｸ"_yomi, u"如く"},  {"ｺﾞﾄｸ"_yomi, u"ごとく"}, {"ｻｲ"_yomi, u"際"},
    {"ｻﾅｶ"_yomi, u"さなか"}, {"ｻﾅｶ"_yomi, u"最中"},    {"ｻﾏ"_yomi, u"様"},
    {"ｼﾞﾌﾞﾝ"_yomi, u"時分"}, {"ｽｴ"_yomi, u"末"},       {"ｽﾝｾﾞﾝ"_yomi, u"寸前"},
    {"ﾀﾋﾞ"_yomi, u"度"},     {"ﾀﾒ"_yomi, u"為"},       {"ﾀﾒ"_yomi, u"ため"},
    {"ﾂﾓﾘ"_yomi, u"つもり"}, {"ﾃﾏｴ"_yomi, u"手前"},    {"ﾄｵﾘ"_yomi, u"通り"},
    {"ﾄｵﾘ"_yomi, u"とおり"}, {"ﾄｷ"_yomi, u"時"},       {"ﾄｷ"_yomi, u"とき"},
    {"ﾄｺﾛ"_yomi, u"所"},     {"ﾄｺﾛ"_yomi, u"ところ"}, {"ﾄｼ"_yomi, u"年"},
    {"ﾄﾀﾝ"_yomi, u"途端"},   {"ﾄﾀﾝ"_yomi, u"とたん"}, {"ﾄﾁｭｳ"_yomi, u"途中"},
    {"ﾉﾁ"_yomi, u"後"},      {"ﾉﾁ"_yomi, u"のち"},     {"ﾊｽﾞ"_yomi, u"筈"},
    {"ﾊｽﾞ"_yomi, u"はず"},   {"ﾊﾝﾒﾝ"_yomi, u"反面"},   {"ﾊﾞｱｲ"_yomi, u"場合"},
    {"ﾊﾞﾝ"_yomi, u"晩"},     {"ﾋ"_yomi, u"日"},        {"ﾌｳ"_yomi, u"風"},
    {"ﾌﾞﾝ"_yomi, u"分"},     {"ﾍﾝ"_yomi, u"辺"},       {"ﾎｳ"_yomi, u"方"},
    {"ﾎｳ"_yomi, u"ほう"},    {"ﾎｶ"_yomi, u"外"},       {"ﾎｶ"_yomi, u"他"},
    {"ﾎｶ"_yomi, u"ほか"},    {"ﾎﾄﾞ"_yomi, u"程"},      {"ﾎﾄﾞ"_yomi, u"ほど"},
    {"ﾏｴ"_yomi, u"前"},      {"ﾏｷﾞﾜ"_yomi, u"間際"},   {"ﾏｷﾞﾜ"_yomi, u"まぎわ"},
    {"ﾏﾏ"_yomi, u"侭"},      {"ﾏﾏ"_yomi, u"儘"},       {"ﾏﾏ"_yomi, u"まま"},
    {"ﾏﾝﾏ"_yomi, u"まんま"}, {"ﾑﾈ"_yomi, u"旨"},       {"ﾓﾉ"_yomi, u"物"},
    {"ﾓﾉ"_yomi, u"もの"},    {"ﾕｴ"_yomi, u"故"},       {"ﾕｴ"_yomi, u"ゆえ"},
    {"ﾖ"_yomi, u"夜"},       {"ﾖｳ"_yomi, u"様"},       {"ﾖｼ"_yomi, u"由"},
    {"ﾜｹ"_yomi, u"訳"}};
constexpr WORD KEISHIKI_NUM = 82;
static_assert(sizeof KeishikiMeishiData / sizeof KeishikiMeishiData[0] == KEISHIKI_NUM);

constexpr Literal cszNioite = "ﾆｵｲﾃ"_yomi;
constexpr char16_t cwzNioite[] = u"において";

// One clause as these tests read it: the current clause of a view, or
// another clause of the same composition.
struct ClauseWord {
  const HTBL2* w = nullptr;
  const unsigned char* y = nullptr;  // the reading (it runs on into the next clauses)
  short n = 0;                       // the reading's length
  const WCHAR* m = nullptr;          // the notation (it runs on too)
};

ClauseWord Current(const CBunsetu& c) {
  return {c.GetWordInfo(), c.GetKanaString(), c.GetKanaLen(), c.GetMentionString()};
}

ClauseWord At(const CBunsetu& c, short i) {
  return {c.GetWordInfo(i), c.GetKanaString(i), c.GetKanaLen(i), c.GetMentionString(i)};
}

// The prefix matches of the tables against a clause's continuing text.
bool Matches(const Literal& row, const unsigned char* s) {
  return s != nullptr && ystrcmp(row.b, s) >= 0;
}
bool MatchesW(const char16_t* row, const WCHAR* s) {
  return s != nullptr && ystrcmp_w(reinterpret_cast<const WCHAR*>(row), s) >= 0;
}

bool IsNoun(const ClauseWord& c) {
  const HTBL2* w = c.w;
  if (w == nullptr || c.y == nullptr) return false;
  const DWORD no = w->TangoNo;
  const BYTE* h = w->HinsiInfo;
  if (PrfNormalWord(no)) {
    if (h[13] & (0x80 | 0x20 | 0x08 | 0x04)) {
      if (h[4] & 0x80) return false;
      // において is written like a noun but is a compound particle.
      const int stem = c.n - w->FuzoYomiLen;
      if ((h[13] & 0x80) && stem == cszNioite.n && w->WordHyoLen == 8 && Matches(cszNioite, c.y) &&
          MatchesW(cwzNioite, c.m)) {
        return false;
      }
      return true;
    }
    return (h[13] & 0x40) != 0 && w->EnchoLen == 0 && (h[4] & 0x80) == 0;
  }
  if (no & 0x3C000000) return no != 0x84000000;
  // A word of no dictionary: a run of letters or a closing mark with
  // ancillary words behind it stands as a noun.
  if (no != 0x80000000 || w->FuzoYomiLen == 0 || c.n <= 0) return false;
  return IsLetter(c.y[0]) || PrfIsMigi(c.y[0]);
}

// A row of a table sorted by length that has length `len` and matches s;
// the scan ends at the first longer row.
template <size_t N>
bool InTable(const Literal (&table)[N], short len, const unsigned char* s) {
  for (const Literal& row : table) {
    if (row.n > len) return false;
    if (row.n == len && Matches(row, s)) return true;
  }
  return false;
}

bool Conjugated(BYTE g, BYTE bit) { return (g & bit) != 0 && (g & 0x01) == 0; }

}  // namespace

bool CAnalysis::IsMeishi(const CBunsetu& clause) const { return IsNoun(Current(clause)); }

bool CAnalysis::IsKeishikiMeishi(const CBunsetu& clause, int strict) const {
  const ClauseWord c = Current(clause);
  const short pos = clause.GetCurrentPos();
  if (pos <= 0 || c.w == nullptr || c.y == nullptr || c.n <= 0 || c.w->FuzoYomiLen == 0) return false;
  const int stem = c.n - c.w->FuzoYomiLen;
  if (stem > 5 || !PrfNormalWord(c.w->TangoNo) || HinsiView(c.w->HinsiInfo).NounClass() < 0x40) return false;
  for (const KeishikiMeishi& row : KeishikiMeishiData) {
    if (row.yomi.b[0] < c.y[0]) continue;
    if (row.yomi.b[0] > c.y[0]) break;
    if (row.yomi.n != stem || !Matches(row.yomi, c.y) || !MatchesW(row.hyoki, c.m)) continue;
    const ClauseWord p = At(clause, static_cast<short>(pos - 1));
    if (p.w == nullptr) return false;
    if (HinsiView(p.w->HinsiInfo).OtherClass() & hinbit::kAdnominal) return true;
    if (strict) {
      if (IsNoun(p) && p.w->FuzoYomiLen != 0 && p.n > 0 && p.y[p.n - 1] == "ﾉ"_yomi.b[0]) return true;
      return p.w->TangoNo <= 0x1FFFF && p.w->Kakari == 8;
    }
    return !(IsNoun(p) && p.w->FuzoYomiLen == 0);
  }
  return false;
}

bool CAnalysis::PrfIsBunmatu(const CBunsetu& clause) const {
  const ClauseWord c = Current(clause);
  const short pos = clause.GetCurrentPos();
  if (pos + 1 < clause.GetTotal()) {
    const ClauseWord next = At(clause, static_cast<short>(pos + 1));
    if (next.y != nullptr && next.n > 0) {
      const unsigned char b = next.y[0];
      // Whatever cannot begin the sentence's next words ends this one.
      const bool goesOn = b > 0xA5 || IsDigit(b) || IsLetter(b) || b == '(' || b == '[' ||
                          b == '{' || b == "｢"_yomi.b[0];
      if (!goesOn) return true;
    }
  }
  if (c.y == nullptr || c.n <= 0) return false;
  const unsigned char last = c.y[c.n - 1];
  return !(last > 0xA5 || IsDigit(last) || IsLetter(last));
}

bool CAnalysis::IsSetuzokuJosi(const CBunsetu& clause, short i, const tag_KEITAISO* list) const {
  const ClauseWord c = Current(clause);
  if (i < 1 || list == nullptr || c.y == nullptr) return false;
  const BYTE g = list[i - 1].cls, cls = list[i].cls;
  const short start = PrfPieceStart(list, i), e = PrfPieceLen(list, i);
  const unsigned char* s = c.y + start;
  const bool last = i + 1 >= tag_KEITAISO::kListSize || list[i + 1].end == 0;
  // のに, ので and んで after an attributive or conclusive form.
  if ((g & 0x30) != 0 && (g & 0x01) == 0 && start < c.n && (s[0] == "ﾉ"_yomi.b[0] || s[0] == "ﾝ"_yomi.b[0])) {
    const int rest = c.n - start;
    if (rest == 2 && Matches("ﾉﾆ"_yomi, s)) return true;
    if (rest == 3 && (Matches("ﾉﾃﾞ"_yomi, s) || Matches("ﾝﾃﾞ"_yomi, s))) return true;
  }
  if (cls == 0x11) return true;
  if (cls == 0x05) return Conjugated(g, 0x20) && last;
  if (cls == 0x21 && start < c.n && s[0] == "ﾆ"_yomi.b[0]) {
    // ずに
    return i > 1 && g == 0x40 && PrfPieceLen(list, static_cast<short>(i - 1)) == 2 &&
           Matches("ｽﾞ"_yomi, c.y + PrfPieceStart(list, static_cast<short>(i - 1)));
  }
  if (cls != 0x01) return false;
  if (e == 4 && Matches("ﾅｶﾞﾗ"_yomi, s)) return true;
  if (e == 2 && Matches("ﾅﾗ"_yomi, s) && Conjugated(g, 0x20)) return true;
  if (Conjugated(g, 0x40) &&
      ((e == 2 && (Matches("ｯﾃ"_yomi, s) || Matches("ﾁｬ"_yomi, s))) || (e == 3 && Matches("ﾁｬｱ"_yomi, s)))) {
    return true;
  }
  return g != 0 && (g & 0x01) == 0 && InTable(SetuzokujosiTable, e, s);
}

bool CAnalysis::IsSetuzokuJosiCustom(const CBunsetu& clause, short i, const tag_KEITAISO* list) const {
  const ClauseWord c = Current(clause);
  if (i < 0 || list == nullptr || c.y == nullptr || list[i].cls != 0x01) return false;
  return !InTable(FukujosiTable, PrfPieceLen(list, i), c.y + PrfPieceStart(list, i));
}
