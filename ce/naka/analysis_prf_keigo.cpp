// CAnalysis: the double-honorific check of proof-reading and the frame
// that both honorific checks share. A respectful verb made respectful
// again by れる or られる (おっしゃられる, お読みに + なられる) is commented
// 二重敬語 and offered without the auxiliary; for that the verb takes back
// the inflection the auxiliary had taken over (おっしゃられます becomes
// おっしゃいます).
#include <cstring>
#include <string>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/bunmyaku.h"
#include "ce/naka/bunsetu.h"
#include "ce/naka/keitaiso.h"
#include "ce/naka/prf_keigo.h"
#include "ce/naka/prf_records.h"
#include "ce/naka/yomi_kana.h"
#include "ce/naka/yomi_literal.h"
#include "common/hinsi_view.h"

using namespace yomi;
using namespace yomi::literals;

// ---- The clause as the rows see it ------------------------------------------------

namespace {

// The codes or units from clause pos to the end of its run.
int RunLength(const CBunsetu& view, short pos, bool notation) {
  // GetKakuteiCount splits the clauses into two runs, and text is counted only up to the end of
  // the run that pos lies in.
  const short end = pos < view.GetKakuteiCount() ? view.GetKakuteiCount() : view.GetTotal();
  int n = 0;
  for (short j = pos; j < end; ++j)
    n += notation ? view.GetMentionLen(j) / 2 : view.GetKanaLen(j);
  return n;
}

}  // namespace

// The checks below index the reading by stem and ending without further tests, so they ask this
// first. It guarantees that the ending lies within the ancillary part, the ancillary part within
// the reading, and the clause within its run.
bool PrfKeigoClause::Valid() const {
  return w != nullptr && y != nullptr && m != nullptr && n > 0 && w->FuzoYomiLen <= n &&
         w->EnchoLen <= w->FuzoYomiLen && yAvail >= n && mAvail >= units;
}

// Capped by the clause's own units, so that cutting the notation at this point cannot go past its
// end.
int PrfKeigoClause::StemUnits() const {
  const int t = w->WordHyoLen / 2;
  return t < units ? t : units;
}

std::u16string PrfKeigoClause::Notation() const {
  return std::u16string(reinterpret_cast<const char16_t*>(m), units);
}

// The text may run on into the following clauses of the run, since yAvail and not n is the limit.
// A match that ends exactly at the limit is accepted, unlike in ContinuesAt.
bool PrfKeigoClause::BeginsAt(int k, const unsigned char* codes, int len) const {
  return k >= 0 && k + len <= yAvail && std::memcmp(y + k, codes, len) == 0;
}

// At least one code must follow the match: one code found in a reading of one code is accepted by
// BeginsAt and refused here.
bool PrfKeigoClause::ContinuesAt(int k, const unsigned char* codes, int len) const {
  return k >= 0 && k + len < yAvail && std::memcmp(y + k, codes, len) == 0;
}

// As in ContinuesAt, something must follow in the notation, so a run that consists of s alone does
// not count.
bool PrfKeigoClause::NotationContinues(const std::u16string& s) const {
  return static_cast<int>(s.size()) < mAvail &&
         std::memcmp(m, s.data(), s.size() * sizeof(WCHAR)) == 0;
}

PrfKeigoClause PrfKeigoClauseAt(const CBunsetu& view, short pos) {
  PrfKeigoClause c;
  c.view = &view;
  c.pos = pos;
  if (pos == view.GetCurrentPos()) {
    // The view's own clause: a standalone copy has no other.
    c.w = view.GetWordInfo();
    c.y = view.GetKanaString();
    c.n = view.GetKanaLen();
    c.m = view.GetMentionString();
    c.units = view.GetMentionLen() / 2;
    // Whether the view's clause is the engine's own is seen from the word pointer. Only then do
    // the texts of the following clauses lie behind it; otherwise the limits are those of the
    // clause itself.
    const bool onEngine = view.GetWordInfo(pos) == c.w && c.w != nullptr;
    c.yAvail = onEngine ? RunLength(view, pos, false) : c.n;
    c.mAvail = onEngine ? RunLength(view, pos, true) : c.units;
    return c;
  }
  if (pos < 0 || pos >= view.GetTotal()) return c;
  c.w = view.GetWordInfo(pos);
  c.y = view.GetKanaString(pos);
  c.n = view.GetKanaLen(pos);
  c.m = view.GetMentionString(pos);
  c.units = view.GetMentionLen(pos) / 2;
  c.yAvail = RunLength(view, pos, false);
  c.mAvail = RunLength(view, pos, true);
  return c;
}

// The offsets are counted from the first clause after GetKakuteiCount, and the result is relative
// to that clause. An index equal to GetCount is still accepted; -1 stands for no offset.
int PrfKeigoOffset(const CBunsetu& view, const short* offsets, short pos) {
  const int k = pos - view.GetKakuteiCount();
  if (offsets == nullptr || k < 0 || k > view.GetCount()) return -1;
  return offsets[k] - offsets[0];
}

// ---- Inflection endings --------------------------------------------------------------

namespace {

// A godan conjugation row: the part-of-speech byte and bit that name it and
// its endings in the forms a, i, u, e, o and the euphonic form.
struct GodanGobi {
  int byte;
  BYTE mask;
  // An ending may be null where the row has no such form; getKatuGobi passes the null on and no
  // replacement is made.
  const char16_t* gobi[6];
};
constexpr int GODANGOBI_TABLE_NUM = 13;
constexpr GodanGobi GodanGobiTable[GODANGOBI_TABLE_NUM] = {
    {17, 0x80, {u"わ", u"い", u"う", u"え", u"お", u"っ"}},
    {17, 0x40, {u"か", u"き", u"く", u"け", u"こ", u"い"}},
    {17, 0x20, {u"が", u"ぎ", u"ぐ", u"げ", u"ご", u"い"}},
    {17, 0x10, {u"さ", u"し", u"す", u"せ", u"そ", u"し"}},
    {17, 0x08, {u"た", u"ち", u"つ", u"て", u"と", u"っ"}},
    {17, 0x04, {u"な", u"に", u"ぬ", u"ね", u"の", u"ん"}},
    {17, 0x02, {u"ば", u"び", u"ぶ", u"べ", u"ぼ", u"ん"}},
    {17, 0x01, {u"ま", u"み", u"む", u"め", u"も", u"ん"}},
    {18, 0x80, {u"ら", u"り", u"る", u"れ", u"ろ", u"っ"}},
    {18, 0x40, {u"は", u"ひ", u"ふ", u"へ", nullptr, nullptr}},
    {18, 0x20, {u"わ", u"い", u"う", u"え", u"お", u"っ"}},
    {18, 0x10, {u"か", u"き", u"く", u"け", u"こ", u"い"}},
    {18, 0x08, {u"ら", u"い", u"る", u"れ", u"ろ", u"っ"}},
};

// Indexed by the high digit of a form code less one, as is the ず row below. いたす is indexed by the
// low digit instead, like a godan verb.
constexpr const char16_t* SahenGobiStr[6] = {u"さ", u"し", u"する", u"せ", u"すれ", u"せよ"};
constexpr const char16_t* ZahenGobiStr[6] = {u"ざ", u"じ", u"ずる", u"ぜ", u"ずれ", u"ぜよ"};
constexpr const char16_t* ItasuGobiStr[5] = {u"いたさ", u"いたし", u"いたす", u"いたせ", u"いたそ"};
constexpr char16_t cwzRu[] = u"る";
constexpr char16_t cwzRe[] = u"れ";
constexpr char16_t cwzEmpty[] = u"";

// An ancillary reading that can follow れる or られる and the form the verb
// takes in its place; sorted by length, then by code.
struct LinkGobi {
  Literal yomi;
  WORD len;
  // The code carries two forms: the low digit for godan verbs, with 6 for the euphonic form, and
  // the high digit for する verbs. ﾅｲ has 0x21, which gives か for a か-row verb and し for する; ﾊﾞ has
  // 0x54, which gives け and すれ.
  WORD code;
};
constexpr int LINKGOBI_TABLE_NUM = 53;
constexpr LinkGobi LinkGobiTable[LINKGOBI_TABLE_NUM] = {
    {"ﾀ"_yomi, 1, 0x26},    {"ﾃ"_yomi, 1, 0x26},    {"ﾇ"_yomi, 1, 0x21},    {"ﾓ"_yomi, 1, 0x22},
    {"ﾝ"_yomi, 1, 0x01},    {"ｻｴ"_yomi, 2, 0x22},   {"ｽﾞ"_yomi, 2, 0x21},   {"ｿｳ"_yomi, 2, 0x22},
    {"ﾀｲ"_yomi, 2, 0x22},   {"ﾀｸ"_yomi, 2, 0x22},   {"ﾀﾗ"_yomi, 2, 0x26},   {"ﾀﾘ"_yomi, 2, 0x26},
    {"ﾀﾛ"_yomi, 2, 0x26},   {"ﾀﾞ"_yomi, 2, 0x33},   {"ﾃﾞ"_yomi, 2, 0x33},   {"ﾅｲ"_yomi, 2, 0x21},
    {"ﾅｸ"_yomi, 2, 0x21},   {"ﾅｹ"_yomi, 2, 0x21},   {"ﾅﾗ"_yomi, 2, 0x33},   {"ﾊﾞ"_yomi, 2, 0x54},
    {"ﾏｲ"_yomi, 2, 0x23},   {"ﾏｼ"_yomi, 2, 0x22},   {"ﾏｽ"_yomi, 2, 0x22},   {"ﾏｾ"_yomi, 2, 0x22},
    {"ﾖｳ"_yomi, 2, 0x25},   {"ｿｳﾅ"_yomi, 3, 0x22},  {"ｿｳﾆ"_yomi, 3, 0x22},  {"ﾀｶｯ"_yomi, 3, 0x22},
    {"ﾀｶﾛ"_yomi, 3, 0x22},  {"ﾀｶﾞ"_yomi, 3, 0x22},  {"ﾀｹﾚ"_yomi, 3, 0x22},  {"ﾀﾞｯ"_yomi, 3, 0x33},
    {"ﾀﾞﾛ"_yomi, 3, 0x33},  {"ﾅｶｯ"_yomi, 3, 0x21},  {"ﾅｶﾛ"_yomi, 3, 0x21},  {"ﾈﾊﾞ"_yomi, 3, 0x41},
    {"ﾏｼｮ"_yomi, 3, 0x22},  {"ﾏｽﾚ"_yomi, 3, 0x22},  {"ﾖｳﾆ"_yomi, 3, 0x33},  {"ﾖｳﾅ"_yomi, 3, 0x33},
    {"ｿｳﾀﾞ"_yomi, 4, 0x22}, {"ｿｳﾃﾞ"_yomi, 4, 0x22}, {"ｿｳﾅﾗ"_yomi, 4, 0x22}, {"ﾀｶﾞｯ"_yomi, 4, 0x22},
    {"ﾃﾞｼｮ"_yomi, 4, 0x33}, {"ﾅｶﾞﾗ"_yomi, 4, 0x22}, {"ﾖｳﾀﾞ"_yomi, 4, 0x33}, {"ﾖｳﾃﾞ"_yomi, 4, 0x33},
    {"ﾖｳﾅﾗ"_yomi, 4, 0x33}, {"ｿｳﾀﾞｯ"_yomi, 5, 0x22}, {"ｿｳﾀﾞﾛ"_yomi, 5, 0x22},
    {"ﾖｳﾀﾞｯ"_yomi, 5, 0x33}, {"ﾖｳﾀﾞﾛ"_yomi, 5, 0x33},
};

// Checked when compiling, because a row out of place would be missed without a sign in the walk of
// MakeRareruCutHyoki. Rows with the same length and first code may stand in any order, since the
// walk compares all of them.
constexpr bool LinkGobiSorted() {
  for (int i = 0; i < LINKGOBI_TABLE_NUM; ++i) {
    if (LinkGobiTable[i].yomi.n != LinkGobiTable[i].len) return false;
    if (i == 0) continue;
    const LinkGobi& a = LinkGobiTable[i - 1];
    const LinkGobi& b = LinkGobiTable[i];
    if (a.len > b.len || (a.len == b.len && a.yomi.b[0] > b.yomi.b[0])) return false;
  }
  return true;
}
static_assert(LinkGobiSorted(), "the walk stops at the first longer row or the first greater first code");

// The dictionary part-of-speech code of the godan row of each bit, byte 17
// then byte 18, low bit first.
constexpr BYTE GodanGyouCode[2][8] = {{29, 28, 27, 26, 25, 24, 23, 31}, {0, 0, 0, 30, 23, 31, 32, 30}};

int Bits(BYTE b) {
  int n = 0;
  // Each round removes the lowest bit that is set, so the rounds count the bits.
  for (; b != 0; b &= static_cast<BYTE>(b - 1)) ++n;
  return n;
}

}  // namespace

// p must point behind the verb's own ending. The verb class decides between the two auxiliaries: ﾚ
// alone for some classes (行か + れ), ﾗﾚ for the rest (食べ + られ). The codes left are checked before
// they are read.
int IsReruRareru(const BYTE* hinsi, const unsigned char* p, int avail) {
  if (hinsi == nullptr || p == nullptr || (HinsiView(hinsi).Form() & 0x80) == 0) return 0;
  if (HinsiView(hinsi).VerbClass() & 0xA0) return avail >= 1 && p[0] == kRe ? 1 : 0;
  return avail >= 2 && p[0] == kRa && p[1] == kRe ? 1 : 0;
}

// Gives the ending the verb takes in the form named by code. Null means that the form or the row
// is not known; an empty string is a valid answer and means that the stem stands alone.
const char16_t* getKatuGobi(const PrfKeigoClause& clause, WORD code) {
  if (code == 0 || !clause.Valid()) return nullptr;
  const BYTE* h = clause.H();
  const BYTE b = h[15];
  const int f = code & 0x0F;
  const int upper = (code & 0xF0) >> 4;
  if (b & 0x80) {
    // Two bits can name one row: わ of byte 17 with byte 18's う row (問う),
    // か with byte 18's row of 行く.
    int rows = Bits(h[17]);
    const BYTE remembered = (h[17] == 0x80 || h[17] == 0x40) ? h[17] : 0;
    if (!((h[18] == 0x20 && remembered == 0x80) || (h[18] == 0x10 && remembered == 0x40)))
      rows += Bits(h[18]);
    // With several rows left the ending would be a guess, so nothing is returned. adjustGodanGyou
    // is run beforehand to bring the bits down to one row.
    if (rows != 1) return nullptr;
    const GodanGobi* row = nullptr;
    for (const GodanGobi& r : GodanGobiTable) {
      // When byte 18 names a row it takes precedence, and the byte 17 bit beside it is not used to
      // pick the endings.
      if (h[18] != 0 && r.byte == 17) continue;
      if (h[r.byte] & r.mask) {
        row = &r;
        break;
      }
    }
    if (row == nullptr) return nullptr;
    if (f >= 1 && f <= 5) return row->gobi[f - 1];
    return (code & 0x06) ? row->gobi[5] : nullptr;
  }
  // These verbs change only in two forms: 0x33 gives る and 0x54 gives れ, while 0x22 before ﾏｽ
  // gives the empty ending.
  if (b & 0x44) return f == 3 ? cwzRu : f == 4 ? cwzRe : cwzEmpty;
  if (b & 0x20) {
    // The ancillary part begins with ｲﾀ, so the word is conjugated as いたす, by the low digit.
    if (clause.BeginsAt(clause.Stem(), "ｲﾀ"_yomi.b, 2))
      return f >= 1 && f <= 5 ? ItasuGobiStr[f - 1] : nullptr;
    return upper >= 1 && upper <= 6 ? SahenGobiStr[upper - 1] : nullptr;
  }
  if (b & 0x10) return upper >= 1 && upper <= 6 ? ZahenGobiStr[upper - 1] : nullptr;
  return nullptr;
}

// Strikes out the godan rows that do not belong to the verb and tells whether a bit went. It
// writes into the clause's own HinsiInfo, so whatever reads the word afterwards sees the reduced
// bits.
int adjustGodanGyou(CAnalysis& analysis, const PrfKeigoClause& clause) {
  if (!clause.Valid() || (clause.H()[15] & 0x80) == 0) return 0;
  BYTE* h = clause.w->HinsiInfo;
  int cleared = 0;
  // The analyser leaves both ら rows (0x80 and the special row 0x08 of
  // くださる, おっしゃる) for a stem followed by ら, and both rows ask the
  // dictionaries the same number, so no lookup tells them apart: the
  // respectful mark, which the special-row verbs carry, decides.
  if ((h[18] & 0x88) == 0x88) {
    // Of the value 0x88, a verb with the respectful mark keeps 0x08 and any other keeps 0x80; the
    // remaining bits of the byte are untouched.
    h[18] = static_cast<BYTE>(h[18] & ((h[5] & 0x04) ? ~0x80 : ~0x08));
    cleared = 1;
  }
  CBunmyaku* context = analysis.m_pBunmyaku;
  if (context == nullptr) return cleared;
  const std::string reading(reinterpret_cast<const char*>(clause.y), clause.Stem());
  const std::u16string notation(reinterpret_cast<const char16_t*>(clause.m), clause.StemUnits());
  // A single row needs no lookup, and asking might strike out the only one there is.
  if (Bits(h[17]) + Bits(h[18]) < 2) return cleared;
  for (int k = 0; k < 2; ++k) {
    BYTE& b = h[17 + k];
    for (int bit = 0; bit < 8; ++bit) {
      const BYTE mask = static_cast<BYTE>(1u << bit);
      if ((b & mask) == 0) continue;
      DWORD found = 0;
      // Stem reading and notation are looked up under the code of each row, and a row without an
      // entry loses its bit. If none has an entry, no row is left and getKatuGobi returns null.
      if (context->RepCommonDicGet(reinterpret_cast<const unsigned char*>(reading.c_str()),
                                   reinterpret_cast<const WCHAR*>(notation.c_str()),
                                   GodanGyouCode[k][bit], &found) == 0) {
        b = static_cast<BYTE>(b & ~mask);
        cleared = 1;
      }
    }
  }
  return cleared;
}

// Builds the clause's notation without れる or られる: the stem, the ending the verb needs before what
// follows, then the rest. おっしゃられます has a stem of four units; the two of られ go, ﾏｽ asks for form
// 0x22, and おっしゃ, い and ます are joined. On false, out is left alone.
bool MakeRareruCutHyoki(CAnalysis& analysis, const PrfKeigoClause& clause, short count,
                        const tag_KEITAISO* list, std::u16string& out) {
  if (!clause.Valid() || list == nullptr) return false;
  const int s = clause.Stem(), e = clause.Encho();
  if (!IsReruRareru(clause.H(), clause.y + s + e, clause.yAvail - s - e)) return false;
  WORD k = 0;
  int d = 0;
  const bool auxiliary = count >= 2 && list[1].end != 0 && list[1].end <= clause.n;
  // Nothing inflected follows when the auxiliary itself stands in this form, so the verb takes its
  // dictionary form. Otherwise the piece after the auxiliary decides through the table.
  if (auxiliary && (list[1].cls & 0x21) == 0x20) {
    k = 0x33;
  } else if (auxiliary && count > 2 && list[2].end > list[1].end && list[2].end <= clause.n) {
    d = list[2].end - list[1].end;
    const unsigned char* at = clause.y + list[1].end;
    for (const LinkGobi& row : LinkGobiTable) {
      if (row.len > d) break;
      if (row.len < d) continue;
      // Rows of one length are sorted by first code, so no later row of this length can match. k
      // then stays 0, getKatuGobi returns null and no replacement is built.
      if (at[0] < row.yomi.b[0]) break;
      if (std::memcmp(at, row.yomi.b, d) == 0) {
        k = row.code;
        break;
      }
    }
  }
  // Has to run before getKatuGobi, which gives no ending while more than one row is marked.
  adjustGodanGyou(analysis, clause);
  const char16_t* q = getKatuGobi(clause, k);
  if (q == nullptr || !auxiliary) return false;
  // The units the old ending and the auxiliary occupy: a voicing mark has
  // none of its own.
  int h = 0;
  for (int i = s; i < list[1].end; ++i) {
    if (clause.y[i] != kDakuten && clause.y[i] != kHandakuten) ++h;
  }
  // The volitional う follows the o-row ending directly: the よ of よう goes.
  const int x = (clause.H()[15] & 0x80) && d == 2 &&
                        std::memcmp(clause.y + list[1].end, "ﾖｳ"_yomi.b, 2) == 0
                    ? 1
                    : 0;
  const int t = clause.StemUnits();
  const int m = clause.units;
  // Reading and notation are counted apart, and a notation shorter than the kana to be removed
  // cannot be cut.
  if (t + h + x > m) return false;
  const std::u16string notation = clause.Notation();
  out = notation.substr(0, t) + q + notation.substr(t + h + x);
  return true;
}

// ---- Double-honorific rows -----------------------------------------------------------

namespace {

constexpr char16_t cwzCmntNijyuuKeigoStart[] = u"二重敬語「";
constexpr char16_t cwzCmntNijyuuKeigoEnd[] = u"」＋「れる」";
constexpr char16_t cwzMigiya[] = u"→";
constexpr char16_t cwzCloseMark[] = u"」";
constexpr char16_t cwzNaru[] = u"なる";
constexpr char16_t cwzNa[] = u"な";

// Respectful verbs that take れる themselves (召される).
struct NijyuKeigoExc {
  Literal yomi;
  WORD len;
  const char16_t* hyoki;
};
// The row with the null notation ends the list. The rows must be sorted by length, because the
// walk also stops at the first one longer than the stem.
constexpr NijyuKeigoExc NijyuKeigoException[] = {{"ﾒ"_yomi, 1, u"召"}, {{}, 0, nullptr}};

void SetCut(tag_PRFREPLACE* replace, const std::u16string& cut) {
  // A text that is too long is dropped whole and the record keeps what it had; a shortened
  // notation would replace the clause with a fragment.
  if (replace == nullptr || cut.size() > static_cast<size_t>(tag_PRFREPLACE::kTextMax)) return;
  std::memcpy(replace->wzText, cut.c_str(), (cut.size() + 1) * sizeof(WCHAR));
}

int chkSonkeigoRareru(const PrfKeigoClause& c, short count, const tag_KEITAISO* list) {
  return IsSonkeigoRareru(c, count, list);
}

// The second verb must be なる followed by れる, and the clause before it a respectful form with one
// ancillary code, as in お読みに. Neither clause is enough by itself, so the first clause of all can
// never match.
int chkOgo_Ninarareru(const PrfKeigoClause& c, short count, const tag_KEITAISO* list) {
  if (c.pos < 1 || !c.Valid()) return 0;
  const BYTE* h = c.H();
  if ((h[15] & 0x80) == 0 || (h[18] & 0x80) == 0 || (h[19] & 0x80) == 0) return 0;
  // An ancillary part longer than the ending guarantees a code behind the ending, which the next
  // test reads.
  if (!c.NotationContinues(cwzNa) || c.Fuzo() <= c.Encho()) return 0;
  if (c.y[c.Stem() + c.Encho()] != kRe) return 0;
  if (count > 1 && list != nullptr && (list[1].cls & 0x04)) return 0;
  const PrfKeigoClause p = PrfKeigoClauseAt(*c.view, static_cast<short>(c.pos - 1));
  if (!p.Valid()) return 0;
  const BYTE* ph = p.H();
  if ((ph[5] & 0x05) != 0x05 || !p.Ordinary()) return 0;
  if (p.Encho() != ((ph[14] & 0x02) ? 1 : 0)) return 0;
  return p.Fuzo() == 1 && p.y[p.n - 1] == 0xC6 ? 1 : 0;
}

short getposRareru(const CBunsetu& view, const short* offsets) {
  const PrfKeigoClause c = PrfKeigoClauseAt(view, view.GetCurrentPos());
  if (!c.Valid()) return 0;
  const int at = c.Stem() + c.Encho();
  // Both tests look past the clause as far as its run goes, since the auxiliary may have been
  // split off into the next clause.
  const bool re = at < c.yAvail && c.y[at] == kRe;
  const bool rare = at + 1 < c.yAvail && c.y[at] == kRa && c.y[at + 1] == kRe;
  if (!re && !rare) return 0;
  const int offset = PrfKeigoOffset(view, offsets, c.pos);
  if (offset < 0) return 0;
  // The jump lands on the last kana of the ending, before the auxiliary.
  return static_cast<short>(at + offset - ((c.H()[15] & 0x10) ? 0 : 1));
}

std::u16string mkcmntSonkeigoRareru(CAnalysis& analysis, const CBunsetu& view, short count,
                                    const tag_KEITAISO* list, tag_PRFREPLACE* replace,
                                    tag_PRF_EXPLAININFO& explain) {
  const PrfKeigoClause c = PrfKeigoClauseAt(view, view.GetCurrentPos());
  std::u16string cut;
  const bool made = MakeRareruCutHyoki(analysis, c, count, list, cut);
  // Repeated because MakeRareruCutHyoki can return before its own call, and the dictionary form
  // below needs a single row just the same.
  adjustGodanGyou(analysis, c);
  const char16_t* q = getKatuGobi(c, 0x33);
  // The empty text tells the frame that there is nothing to comment, so explain is not filled in
  // before this point.
  if (q == nullptr) return {};
  const std::u16string stem = c.Notation().substr(0, c.StemUnits());
  explain.kind = PRF_EXPL_NIJUU_KEIGO;
  // With a replacement at hand the comment points to the plain verb, 二重敬語「→おっしゃる」; without one it
  // names the two parts, 二重敬語「おっしゃる」＋「れる」.
  if (made) {
    SetCut(replace, cut);
    return std::u16string(cwzCmntNijyuuKeigoStart) + cwzMigiya + stem + q + cwzCloseMark;
  }
  return std::u16string(cwzCmntNijyuuKeigoStart) + stem + q + cwzCmntNijyuuKeigoEnd;
}

std::u16string mkcmntOgo_Ninarareru(CAnalysis& analysis, const CBunsetu& view, short count,
                                    const tag_KEITAISO* list, tag_PRFREPLACE* replace,
                                    tag_PRF_EXPLAININFO& explain) {
  const PrfKeigoClause c = PrfKeigoClauseAt(view, view.GetCurrentPos());
  const PrfKeigoClause p = PrfKeigoClauseAt(view, static_cast<short>(c.pos - 1));
  if (!p.Valid()) return {};
  std::u16string cut;
  const bool made = MakeRareruCutHyoki(analysis, c, count, list, cut);
  explain.kind = PRF_EXPL_NIJUU_KEIGO;
  if (made) {
    SetCut(replace, cut);
    // The noun-like part comes from the clause before, the verb is always written なる:
    // 二重敬語「→お読みになる」. The replacement text covers only the current clause.
    return std::u16string(cwzCmntNijyuuKeigoStart) + cwzMigiya + p.Notation() + cwzNaru + cwzCloseMark;
  }
  return std::u16string(cwzCmntNijyuuKeigoStart) + p.Notation() + cwzNaru + cwzCmntNijyuuKeigoEnd;
}

int CheckAt(PrfKeigoCheck check, const CBunsetu& view, short count, const tag_KEITAISO* list) {
  return check(PrfKeigoClauseAt(view, view.GetCurrentPos()), count, list);
}

}  // namespace

// The word needs the respectful mark in byte 5 and れる or られる right behind its ending. Words with
// one of the bits 0x70 in byte 15 are left out, and so are those with bit 0x01 in byte 5 unless
// they are godan.
int IsSonkeigoRareru(const PrfKeigoClause& c, short count, const tag_KEITAISO* list) {
  if (!c.Valid() || c.Fuzo() == 0) return 0;
  const BYTE* h = c.H();
  if (h[15] & 0x70) return 0;
  if ((h[5] & 0x04) == 0) return 0;
  if ((h[5] & 0x01) && (h[15] & 0x80) == 0) return 0;
  if (!c.Ordinary()) return 0;
  const int at = c.Stem() + c.Encho();
  if (!IsReruRareru(h, c.y + at, c.yAvail - at)) return 0;
  const int s = c.Stem();
  for (const NijyuKeigoExc* row = NijyuKeigoException; row->hyoki != nullptr && row->len <= s; ++row) {
    // For 召される the stem ﾒ has the row's length of one code and the notation begins with 召, so the
    // verb is not reported.
    if (row->len == s && c.ContinuesAt(0, row->yomi.b, row->len) && c.NotationContinues(row->hyoki))
      return 0;
  }
  if (count >= 2 && list != nullptr && (list[1].cls & 0x04)) return 0;
  return 1;
}

// The order counts, because FirstRow takes the first row whose check accepts. The row of nulls
// ends the walk and must stay last.
const tagPRF_KEIGO_ROW PrfKeigoSimple[] = {
    {chkSonkeigoRareru, mkcmntSonkeigoRareru, getposRareru},
    {chkOgo_Ninarareru, mkcmntOgo_Ninarareru, getposRareru},
    {nullptr, nullptr, nullptr},
};

// ---- The frame ------------------------------------------------------------------------

namespace {

// The first accepting row of a table, or null.
const tagPRF_KEIGO_ROW* FirstRow(const tagPRF_KEIGO_ROW* table, const CBunsetu& view, short count,
                                 const tag_KEITAISO* list) {
  for (const tagPRF_KEIGO_ROW* row = table; row->check != nullptr; ++row) {
    if (CheckAt(row->check, view, count, list)) return row;
  }
  return nullptr;
}

}  // namespace

// A flag of 0 asks without recording: replacement and explanation are filled in as usual, but no
// comment is set. Otherwise the answer is 1 only if PrfSetResult took the comment.
int CAnalysis::PrfChkKeigo(const CBunsetu& clause, short count, const tag_KEITAISO* morphemes,
                           tag_PRFREPLACE& record, tag_PRF_EXPLAININFO& explain, int flag) {
  if (m_pEngine == nullptr || m_pEngine->GetKouseiKeigoMode() == 0) return 0;
  const tagPRF_KEIGO_ROW* row = FirstRow(PrfKeigoSimple, clause, count, morphemes);
  if (row == nullptr) return 0;
  const std::u16string text = row->comment(*this, clause, count, morphemes, &record, explain);
  if (text.empty()) return 0;
  if (flag == 0) return 1;
  return PrfSetResult(clause, clause.GetCurrentPos(), 0, reinterpret_cast<const WCHAR*>(text.c_str())) != 0
             ? 1
             : 0;
}

int CAnalysis::PrfChkKenjougoKondou(const CBunsetu& clause, short count, const tag_KEITAISO* morphemes,
                                    tag_PRFREPLACE& record, tag_PRF_EXPLAININFO& explain, int flag) {
  if (m_pEngine == nullptr || m_pEngine->GetKouseiKenjougoKondouMode() == 0) return 0;
  const tagPRF_KEIGO_ROW* row = FirstRow(PrfKenjougoKondou, clause, count, morphemes);
  if (row == nullptr) return 0;
  // With the double-honorific check on, a くださられる clause is replaced
  // together with its own double honorific.
  PrfKeigoComment comment = row->comment;
  // The row is recognised by its place in the table, so inserting or moving rows in
  // PrfKenjougoKondou requires this index to follow.
  if (row == &PrfKenjougoKondou[2] && m_pEngine->GetKouseiKeigoMode() != 0)
    comment = mkcmntKenjougoKudasaruKeigo;
  const std::u16string text = comment(*this, clause, count, morphemes, &record, explain);
  if (text.empty()) return 0;
  if (flag == 0) return 1;
  return PrfSetResult(clause, clause.GetCurrentPos(), 0, reinterpret_cast<const WCHAR*>(text.c_str())) != 0
             ? 1
             : 0;
}

short CAnalysis::PrfChkKeigoPos(const CBunsetu& clause, short count, const tag_KEITAISO* list) {
  if (m_pEngine == nullptr || m_pEngine->GetKouseiKeigoMode() == 0) return 0;
  const tagPRF_KEIGO_ROW* row = FirstRow(PrfKeigoSimple, clause, count, list);
  const short at = row != nullptr ? row->position(clause, m_pEngine->KanaStopTbl) : 0;
  // The position functions answer 0 when they find no place; a negative value is brought down to
  // the same answer.
  return at > 0 ? at : 0;
}

short CAnalysis::PrfChkKenjougoKondouPos(const CBunsetu& clause, short count,
                                          const tag_KEITAISO* list) {
  if (m_pEngine == nullptr || m_pEngine->GetKouseiKenjougoKondouMode() == 0) return 0;
  const tagPRF_KEIGO_ROW* row = FirstRow(PrfKenjougoKondou, clause, count, list);
  return row != nullptr ? row->position(clause, m_pEngine->KanaStopTbl) : 0;
}

namespace {

// The replacement request of both checks: the clause parsed, the check run
// without a comment, the text's length and the clause it replaces set.
template <typename Check>
int ReplaceInfo(CAnalysis& analysis, CBunsetu& clause, tag_PRFREPLACE& record, Check check) {
  // Zeroed because the checks take an end of 0 as a sign that the piece does not exist.
  tag_KEITAISO list[tag_KEITAISO::kListSize] = {};
  const short count = analysis.PrfParseFuzokugo(clause, list);
  tag_PRF_EXPLAININFO explain;
  if (!check(count, list, explain)) return 0;
  WORD n = 0;
  while (n < tag_PRFREPLACE::kTextMax && record.wzText[n] != 0) ++n;
  record.wTextLen = n;
  // A check can accept a clause without having a replacement for it, and then the text is still
  // empty. The record must therefore come in with an empty text, or an old one would be counted.
  if (n == 0) return 0;
  // The whole clause is replaced, since the new text already contains the unchanged rest of its
  // notation.
  record.wReplaceLen = static_cast<WORD>(clause.GetMentionLen() / 2);
  return 1;
}

}  // namespace

int CAnalysis::PrfGetReplaceInfoKeigo(CBunsetu& clause, tag_PRFREPLACE& record) {
  if (m_pEngine == nullptr || m_pEngine->GetKouseiKeigoMode() == 0) return 0;
  return ReplaceInfo(*this, clause, record, [&](short count, const tag_KEITAISO* list, tag_PRF_EXPLAININFO& e) {
    // The last argument of 0 keeps this request from setting a comment on the clause.
    return PrfChkKeigo(clause, count, list, record, e, 0);
  });
}

int CAnalysis::PrfGetReplaceInfoKenjougoKondou(CBunsetu& clause, tag_PRFREPLACE& record) {
  if (m_pEngine == nullptr || m_pEngine->GetKouseiKenjougoKondouMode() == 0) return 0;
  return ReplaceInfo(*this, clause, record, [&](short count, const tag_KEITAISO* list, tag_PRF_EXPLAININFO& e) {
    return PrfChkKenjougoKondou(clause, count, list, record, e, 0);
  });
}
