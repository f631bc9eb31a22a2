// CAnalysis: the humble/respectful confusion check of proof-reading. A
// humble word used for the other person's action (伺われる, 拝見なさる,
// 伺っていただく, 伺ってくださる) is commented 謙譲語と尊敬語の混同 and
// offered the respectful words of its row in the humble-word tables, in
// the inflection of the replaced auxiliary or in the form that stands
// before いただく and くださる.
#include <cstring>
#include <string>
#include <vector>

#include "ce/convert_engine.h"
#include "ce/convert_katu_fuzo_data.h"
#include "ce/naka/analysis.h"
#include "ce/naka/bunsetu.h"
#include "ce/naka/keitaiso.h"
#include "ce/naka/prf_keigo.h"
#include "ce/naka/prf_records.h"
#include "ce/naka/yomi_kana.h"
#include "ce/naka/yomi_literal.h"

using namespace yomi;
using namespace yomi::literals;

// ---- The humble-word tables -----------------------------------------------------------

// A humble word: whether the prefix clause お/ご may stand before it, the
// particles that make the くださる form right (2: に), its stem reading, the
// notations that count as it ("N:notation": the first N units decide) and
// its respectful replacements (",count,readings:notations:code,...": the
// pieces split by "/", the last one inflecting as the hexadecimal part of
// speech says).
struct tagKENJOUGO_TABLE {
  // With 1, cntKenjougoBunsetu and the lead length also take in a preceding clause that
  // IsPrevSettoujiOgo accepts, so ご before 拝見 is replaced along with it. With 0, the preceding
  // clause is left alone.
  int prefix;
  // A bit mask handed to IsPrevJyoshiWoNi: 0x01 looks for を, 0x02 for に. The くださる check drops its
  // finding when such a particle stands earlier in the sentence.
  int particle;
  Literal yomi;  // an empty reading ends a table
  // Must equal the clause's stem length exactly, in reading units; a voiced mark is a unit of its
  // own, so ｲﾀﾀﾞ counts 4.
  WORD len;
  // A list of notations ended by nullptr. Rows that share a reading are told apart here alone:
  // ﾊｲｼｮｳ is both 拝承 and 拝誦.
  const char16_t* const* keys;
  // Parsed by ParseReplaceKoho only after a match. A row whose pointer is null is passed over by
  // the search.
  const char16_t* replace;
};

namespace {

constexpr const char16_t* kItadaku[] = {u"3:いただく", u"1:頂く", u"1:戴く", nullptr};
constexpr const char16_t* kUkagau[] = {u"1:伺う", nullptr};
constexpr const char16_t* kOukagai[] = {u"3:お伺い", u"2:お伺", nullptr};
constexpr const char16_t* kUketamawaru[] = {u"5:うけたまわる", u"1:承る", nullptr};
constexpr const char16_t* kHaishou[] = {u"2:拝承する", nullptr};
constexpr const char16_t* kOmeniKakaru[] = {u"5:お目にかかる", u"5:お目に掛かる", u"4:お目に掛る", nullptr};
constexpr const char16_t* kHaiken[] = {u"2:拝見する", nullptr};
constexpr const char16_t* kHaidoku[] = {u"2:拝読する", nullptr};
constexpr const char16_t* kHaishou2[] = {u"2:拝誦する", nullptr};
constexpr const char16_t* kHaichou[] = {u"2:拝聴する", nullptr};
constexpr const char16_t* kHaishaku[] = {u"2:拝借する", nullptr};
constexpr const char16_t* kHaiju[] = {u"2:拝受する", nullptr};
constexpr const char16_t* kSanjou[] = {u"2:参上する", nullptr};
constexpr const char16_t* kChoudai[] = {u"2:頂戴する", nullptr};
constexpr const char16_t* kOchoudai[] = {u"3:お頂戴する", u"3:御頂戴する", nullptr};
constexpr const char16_t* kItasu[] = {u"2:いたす", u"1:致す", nullptr};
constexpr const char16_t* kMairu[] = {u"2:まいる", u"1:参る", nullptr};
constexpr const char16_t* kMousu[] = {u"1:申す", nullptr};
constexpr const char16_t* kMoushiageru[] = {u"4:申しあげる", u"4:申し上げる", u"3:申上げる", nullptr};
constexpr const char16_t* kOmeniKakeru[] = {u"5:お目にかける", u"5:お目に掛ける", nullptr};
constexpr const char16_t* kGoranniIreru[] = {u"5:ご覧に入れる",   u"6:ごらんに入れる", u"5:御覧に入れる",
                                             u"5:ご覧にいれる",   u"6:ごらんにいれる", u"5:御覧にいれる",
                                             nullptr};
constexpr const char16_t* kHaisatsu[] = {u"2:拝察する", nullptr};
constexpr const char16_t* kGohaisatsu[] = {u"3:ご拝察する", u"3:御拝察する", nullptr};

// Shared by the 伺う and お伺い rows. The piece before the slash is copied as it stands, and the last
// piece, such as な, is what CvtKatuFuzo inflects to fit the replaced auxiliary.
constexpr char16_t kUkagauRareru[] =
    u",5,ｵﾀｽﾞﾈﾆ/ﾅ:お尋ねに/な:1E,ｵﾀｽﾞﾈﾆ/ﾅ:お訪ねに/な:1E,ｵｷｷﾆ/ﾅ:お聞きに/な:1E,ｵｲﾃﾞﾆ/ﾅ:おいでに/な:1E,"
    u"ｲﾗｯｼｬ:いらっしゃ:F5";
constexpr char16_t kUketamawaruRareru[] =
    u",4,ｵﾋｷｳｹﾆ/ﾅ:お引き受けに/な:1E,ｵｳｹﾆ/ﾅ:お受けに/な:1E,ｺﾞｼｮｳﾀﾞｸ/ﾅｻ:ご承諾/なさ:F5,ｵｷｷﾆ/ﾅ:お聞きに/な:1E";
// These forms stand directly before いただく or くださる, so nothing is inflected and the code is not
// read. いらっしゃって carries its own て because the て of the humble verb is cut away first.
constexpr char16_t kUkagauItadaku[] =
    u",5,ｵﾀｽﾞﾈ:お尋ね:0,ｵﾀｽﾞﾈ:お訪ね:0,ｵｷｷ:お聞き:0,ｵｲﾃﾞ:おいで:0,ｲﾗｯｼｬｯﾃ:いらっしゃって:0";
constexpr char16_t kUketamawaruItadaku[] = u",4,ｵﾋｷｳｹ:お引き受け:0,ｵｳｹ:お受け:0,ｺﾞｼｮｳﾀﾞｸ:ご承諾:0,ｵｷｷ:お聞き:0";
constexpr char16_t kHaisatsuItadaku[] = u",2,ｺﾞｽｲｻﾂ:ご推察:0,ｵｻｯｼ:お察し:0";

}  // namespace

// Searched by the なさる and れる checks, their comments and their position function. Order matters
// only for rows with the same reading and overlapping notations, since the first match wins.
constexpr tagKENJOUGO_TABLE ctblReplaceKenjougoRareru[] = {
    {0, 0, "ｲﾀﾀﾞ"_yomi, 4, kItadaku,
     u",3,ｵｳｹﾄﾘﾆ/ﾅ:お受け取りに/な:1E,ｵﾒｼｱｶﾞﾘﾆ/ﾅ:お召し上がりに/な:1E,ｵﾉﾐﾆ/ﾅ:お飲みに/な:1E"},
    {0, 0, "ｳｶｶﾞ"_yomi, 4, kUkagau, kUkagauRareru},
    {0, 0, "ｵｳｶｶﾞｲ"_yomi, 6, kOukagai, kUkagauRareru},
    {0, 0, "ｳｹﾀﾏﾜ"_yomi, 5, kUketamawaru, kUketamawaruRareru},
    {1, 0, "ﾊｲｼｮｳ"_yomi, 5, kHaishou, kUketamawaruRareru},
    {0, 0, "ｵﾒﾆｶｶ"_yomi, 5, kOmeniKakaru, u",1,ｵｱｲﾆ/ﾅ:お会いに/な:1E"},
    {1, 0, "ﾊｲｹﾝ"_yomi, 4, kHaiken, u",1,ｺﾞﾗﾝﾆ/ﾅ:ご覧に/な:1E"},
    {1, 0, "ﾊｲﾄﾞｸ"_yomi, 5, kHaidoku, u",1,ｵﾖﾐﾆ/ﾅ:お読みに/な:1E"},
    {1, 0, "ﾊｲｼｮｳ"_yomi, 5, kHaishou2, u",1,ｵﾖﾐﾆ/ﾅ:お読みに/な:1E"},
    {1, 0, "ﾊｲﾁｮｳ"_yomi, 5, kHaichou, u",2,ｵｷｷﾆ/ﾅ:お聞きに/な:1E,ｵｷｷﾆ/ﾅ:お聴きに/な:1E"},
    {1, 0, "ﾊｲｼｬｸ"_yomi, 5, kHaishaku, u",1,ｵｶﾘﾆ/ﾅ:お借りに/な:1E"},
    {1, 0, "ﾊｲｼﾞｭ"_yomi, 5, kHaiju, u",2,ｵｳｹﾄﾘﾆ/ﾅ:お受け取りに/な:1E,ｵｳｹﾆ/ﾅ:お受けに/な:1E"},
    // ｲﾗｯｼｬｯ with the notation いらっしゃ is this row's as it has always
    // been stored.
    {1, 0, "ｻﾝｼﾞｮｳ"_yomi, 6, kSanjou, u",2,ｲﾗｯｼｬｯ:いらっしゃ:F5,ｵｲﾃﾞﾆ/ﾅ:おいでに/な:1E"},
    {0, 0, "ﾁｮｳﾀﾞｲ"_yomi, 6, kChoudai, u",1,ｵｳｹﾄﾘﾆ/ﾅ:お受け取りに/な:1E"},
    {0, 0, "ｵﾁｮｳﾀﾞｲ"_yomi, 7, kOchoudai, u",1,ｵｳｹﾄﾘﾆ/ﾅ:お受け取りに/な:1E"},
    {0, 0, "ｲﾀ"_yomi, 2, kItasu, u",1,ﾅｻ:なさ:F5"},
    {0, 0, "ﾏｲ"_yomi, 2, kMairu, u",2,ｲﾗｯｼｬ:いらっしゃ:F5,ｵｲﾃﾞﾆ/ﾅ:おいでに/な:1E"},
    {0, 0, "ﾓｳ"_yomi, 2, kMousu, u",1,ｵｯｼｬ:おっしゃ:F5"},
    {0, 0, {}, 0, nullptr, nullptr},
};

// Searched for humble words before いただく and くださる. Its replacements are finished forms, unlike
// those of the れる table, so the two tables cannot be exchanged.
constexpr tagKENJOUGO_TABLE ctblReplaceKenjougoItadaku[] = {
    {0, 0, "ｲﾀﾀﾞ"_yomi, 4, kItadaku, u",3,ｵｳｹﾄﾘ:お受け取り:0,ｵﾒｼｱｶﾞﾘ:お召し上がり:0,ｵﾉﾐ:お飲み:0"},
    {0, 2, "ｳｶｶﾞ"_yomi, 4, kUkagau, kUkagauItadaku},
    {0, 2, "ｵｳｶｶﾞｲ"_yomi, 6, kOukagai, kUkagauItadaku},
    {0, 0, "ｳｹﾀﾏﾜ"_yomi, 5, kUketamawaru, kUketamawaruItadaku},
    {1, 0, "ﾊｲｼｮｳ"_yomi, 5, kHaishou, kUketamawaruItadaku},
    {0, 2, "ﾓｳｼｱｹﾞ"_yomi, 6, kMoushiageru, u",1,ｵｯｼｬｯﾃ:おっしゃって:0"},
    {0, 2, "ｵﾒﾆｶｶ"_yomi, 5, kOmeniKakaru, u",1,ｵｱｲ:お会い:0"},
    {0, 2, "ｵﾒﾆｶｹ"_yomi, 5, kOmeniKakeru, u",1,ｵﾐｾ:お見せ:0"},
    {0, 2, "ｺﾞﾗﾝﾆｲﾚ"_yomi, 7, kGoranniIreru, u",1,ｵﾐｾ:お見せ:0"},
    {1, 0, "ﾊｲｹﾝ"_yomi, 4, kHaiken, u",1,ｺﾞﾗﾝ:ご覧:0"},
    {1, 0, "ﾊｲﾄﾞｸ"_yomi, 5, kHaidoku, u",1,ｵﾖﾐ:お読み:0"},
    {1, 0, "ﾊｲｼｮｳ"_yomi, 5, kHaishou2, u",1,ｵﾖﾐ:お読み:0"},
    {1, 0, "ﾊｲﾁｮｳ"_yomi, 5, kHaichou, u",2,ｵｷｷ:お聞き:0,ｵｷｷ:お聴き:0"},
    {1, 0, "ﾊｲｼｬｸ"_yomi, 5, kHaishaku, u",1,ｵｶﾘ:お借り:0"},
    {1, 0, "ﾊｲｻﾂ"_yomi, 4, kHaisatsu, kHaisatsuItadaku},
    {0, 0, "ｺﾞﾊｲｻﾂ"_yomi, 6, kGohaisatsu, kHaisatsuItadaku},
    {1, 0, "ﾊｲｼﾞｭ"_yomi, 5, kHaiju, u",2,ｵｳｹﾄﾘ:お受け取り:0,ｵｳｹ:お受け:0"},
    {0, 0, "ｻﾝｼﾞｮｳ"_yomi, 6, kSanjou, u",2,ｲﾗｯｼｬｯﾃ:いらっしゃって:0,ｵｲﾃﾞ:おいで:0"},
    {0, 0, "ﾁｮｳﾀﾞｲ"_yomi, 6, kChoudai, u",1,ｵｳｹﾄﾘ:お受け取り:0"},
    {0, 0, "ｵﾁｮｳﾀﾞｲ"_yomi, 7, kOchoudai, u",1,ｵｳｹﾄﾘ:お受け取り:0"},
    {0, 0, "ｲﾀ"_yomi, 2, kItasu, u",1,ﾅｻｯﾃ:なさって:0"},
    {0, 0, "ﾏｲ"_yomi, 2, kMairu, u",2,ｲﾗｯｼｬｯﾃ:いらっしゃって:0,ｵｲﾃﾞ:おいで:0"},
    {0, 0, "ﾓｳ"_yomi, 2, kMousu, u",1,ｵｯｼｬｯﾃ:おっしゃって:0"},
    {0, 0, {}, 0, nullptr, nullptr},
};

namespace {

// Compares each hand-written length with the length of its literal, and requires the row after the
// last one to be the empty terminator that stops the search loop.
constexpr bool LengthsAgree(const tagKENJOUGO_TABLE* table, int rows) {
  for (int i = 0; i < rows; ++i) {
    if (table[i].yomi.n != table[i].len) return false;
  }
  return table[rows].yomi.n == 0;
}
// The number leaves out the terminator. Adding a row without raising it fails the build, because
// table[18] would then hold a reading instead of being empty.
static_assert(LengthsAgree(ctblReplaceKenjougoRareru, 18));
static_assert(LengthsAgree(ctblReplaceKenjougoItadaku, 23));

// A humble word written over two clauses: the second clause's stem and
// the first clause's stems that may precede it.
struct DivTangoEntry {
  Literal yomi;
  WORD len;
  const char16_t* hyoki;
};
// Ties a second clause's stem to the first clauses that may precede it. A null hyoki ends both the
// rows and the inner lists, and count gives the number of lists.
struct tagDIVTANGO_TABLE {
  Literal yomi;
  WORD len;
  const char16_t* hyoki;
  WORD count;
  const DivTangoEntry* const* lists;
};
constexpr DivTangoEntry kOme[] = {{"ｵﾒ"_yomi, 2, u"お目"}, {{}, 0, nullptr}};
constexpr DivTangoEntry kGoran[] = {
    {"ｺﾞﾗﾝ"_yomi, 4, u"御覧"}, {"ｺﾞﾗﾝ"_yomi, 4, u"ご覧"}, {"ｺﾞﾗﾝ"_yomi, 4, u"ごらん"}, {{}, 0, nullptr}};
constexpr const DivTangoEntry* kOmeLists[] = {kOme};
constexpr const DivTangoEntry* kGoranLists[] = {kGoran};
// Each spelling of the second clause needs its own row, as the notation is compared as well as the
// reading. Only stems are listed; the に between the parts is checked later, when
// SearchKenjougoTable compares the joined reading.
constexpr tagDIVTANGO_TABLE DivideKenjougo2[] = {
    {"ｶｶ"_yomi, 2, u"かか", 1, kOmeLists},  {"ｶｶ"_yomi, 2, u"掛か", 1, kOmeLists},
    {"ｶｶ"_yomi, 2, u"掛", 1, kOmeLists},    {"ｶｹ"_yomi, 2, u"かけ", 1, kOmeLists},
    {"ｶｹ"_yomi, 2, u"掛け", 1, kOmeLists},  {"ｲﾚ"_yomi, 2, u"入れ", 1, kGoranLists},
    {"ｲﾚ"_yomi, 2, u"いれ", 1, kGoranLists}, {{}, 0, nullptr, 0, nullptr},
};

struct Settouji {
  Literal yomi;
  WORD len;
  const char16_t* hyoki;
};
constexpr Settouji ctblSettoujiOgo[] = {
    {"ｵ"_yomi, 1, u"お"}, {"ｵ"_yomi, 1, u"御"}, {"ｺﾞ"_yomi, 2, u"ご"}, {"ｺﾞ"_yomi, 2, u"御"}};

constexpr char16_t cwzCmntKenjoSonkeiKondou[] = u"謙譲語と尊敬語の混同";
// Texts of this many units or more are refused, so at most 1000 units reach Write.
constexpr int kReplaceLimit = 1001;

// Compares against mAvail, the units available from the clause's start, and not against the
// clause's own end, so a notation may run on beyond the clause.
bool NotationBegins(const PrfKeigoClause& c, const char16_t* s) {
  const int n = static_cast<int>(std::char_traits<char16_t>::length(s));
  return n <= c.mAvail && std::memcmp(c.m, s, n * sizeof(WCHAR)) == 0;
}

// True when one of the upper six bits of h[15] or the upper five bits of h[16] is set. The て-form
// tests rely on it before they look at the form bits in h[19].
bool VerbKind(const BYTE* h) { return (h[15] & 0xFC) != 0 || (h[16] & 0xF8) != 0; }

// At the first clause this asks for position -1, so callers test pos beforehand or Valid() on the
// result before using it.
PrfKeigoClause Prev(const PrfKeigoClause& c) {
  return PrfKeigoClauseAt(*c.view, static_cast<short>(c.pos - 1));
}

// Stops at the first character that is not a digit and gives 0 for an empty string. Leaving the
// loop above 100000 keeps the multiplication from overflowing on a long run of digits.
int DecimalOf(const std::string& digits) {
  int v = 0;
  for (char ch : digits) {
    if (ch < '0' || ch > '9') break;
    v = v * 10 + (ch - '0');
    if (v > 100000) break;
  }
  return v;
}

}  // namespace

// ---- Matching ---------------------------------------------------------------------------

int CvtHankanaToYomi(const char16_t* text, int units, std::string& out) {
  for (int i = 0; i < units; ++i) {
    const char16_t u = text[i];
    if (u >= 0x0020 && u <= 0x007E) {
      out.push_back(static_cast<char>(u));
    } else if (u >= 0xFF61 && u <= 0xFF9F) {
      out.push_back(static_cast<char>(u - 0xFEC0));
    } else {
      return 0;
    }
  }
  return 1;
}

// Tells whether this clause and the one before it are the two halves of a listed word, such as お目に
// + かかる. Both stems must have exactly the listed length and both notations must begin as listed.
// The first clause of the sentence can never match.
int SearchDivideTangoTable(const PrfKeigoClause& c) {
  if (c.pos < 1 || !c.Valid()) return 0;
  const PrfKeigoClause p = Prev(c);
  if (!p.Valid()) return 0;
  const int s = c.Stem(), sp = p.Stem();
  for (const tagDIVTANGO_TABLE* row = DivideKenjougo2; row->hyoki != nullptr; ++row) {
    if (s != row->len || !c.BeginsAt(0, row->yomi.b, row->len) || !NotationBegins(c, row->hyoki)) continue;
    for (int l = 0; l < row->count; ++l) {
      for (const DivTangoEntry* e = row->lists[l]; e->hyoki != nullptr; ++e) {
        if (e->len == sp && p.BeginsAt(0, e->yomi.b, e->len) && NotationBegins(p, e->hyoki)) return 1;
      }
    }
  }
  return 0;
}

int SearchKenjougoTable(const tagKENJOUGO_TABLE* table, const PrfKeigoClause& c, KenjougoMatch* out) {
  KenjougoMatch found;
  // Resets the result before any early return, so a caller that goes on after a failed search
  // reads default values and not those of an earlier match.
  if (out != nullptr) *out = found;
  if (table == nullptr || !c.Valid()) return 0;
  std::string reading;
  std::u16string notation;
  int u = 0;
  // A split word is searched under the joined reading of both clauses, because neither half is in
  // the table by itself.
  if ((c.H()[5] & 0x10) && c.Ordinary() && SearchDivideTangoTable(c)) {
    const PrfKeigoClause p = Prev(c);
    reading.assign(reinterpret_cast<const char*>(p.y), p.n);
    reading.append(reinterpret_cast<const char*>(c.y), c.n);
    notation = p.Notation() + c.Notation();
    // The whole first clause counts, its particle included, but only the stem of the second: ｵﾒﾆ
    // is 3 and ｶｶ is 2, giving the 5 of the row ｵﾒﾆｶｶ.
    u = p.n + c.Stem();
    found.split = 1;
  } else {
    reading.assign(reinterpret_cast<const char*>(c.y), c.n);
    // A key may be longer than the clause: its notation runs on.
    notation.assign(reinterpret_cast<const char16_t*>(c.m), c.mAvail);
    u = c.Stem();
  }
  for (const tagKENJOUGO_TABLE* row = table; row->yomi.n != 0; ++row) {
    // The size test comes before memcmp so that the comparison stays within the reading. Only the
    // stem is compared; endings play no part in finding the row.
    if (row->len != u || u > static_cast<int>(reading.size()) ||
        std::memcmp(reading.data(), row->yomi.b, u) != 0 || row->replace == nullptr)
      continue;
    // A row whose keys all fail does not end the search. For 拝誦 the first ﾊｲｼｮｳ row fails on 拝承,
    // and a later row with the same reading is found.
    for (const char16_t* const* key = row->keys; *key != nullptr; ++key) {
      const std::u16string k(*key);
      const size_t colon = k.find(u':');
      // A key without a colon, or with a length that cannot be converted, ends the whole search
      // with no match instead of skipping to the next key.
      if (colon == std::u16string::npos) return 0;
      std::string digits;
      if (!CvtHankanaToYomi(k.data(), static_cast<int>(colon), digits)) return 0;
      const size_t n = static_cast<size_t>(DecimalOf(digits));
      const std::u16string keyNotation = k.substr(colon + 1);
      // Only the first n units have to agree, which leaves the inflection free: the key "4:申し上げる"
      // compares 申し上げ, so 申し上げて matches as well.
      if (n <= notation.size() && n <= keyNotation.size() && notation.compare(0, n, keyNotation, 0, n) == 0) {
        found.replace = row->replace;
        found.key = keyNotation;
        found.prefix = row->prefix;
        found.particle = row->particle;
        if (out != nullptr) *out = found;
        return 1;
      }
    }
  }
  return 0;
}

// The preceding clause must be the bare prefix, with nothing ancillary and no other text. Reading
// and notation are looked up separately, because 御 is listed under both ｵ and ｺﾞ.
int IsPrevSettoujiOgo(const PrfKeigoClause& c) {
  if (c.pos < 1) return 0;
  const PrfKeigoClause p = Prev(c);
  if (!p.Valid() || (p.H()[13] & 0x03) == 0 || p.Fuzo() != 0) return 0;
  bool reading = false, notation = false;
  for (const Settouji& row : ctblSettoujiOgo) {
    if (p.n == row.len && std::memcmp(p.y, row.yomi.b, row.len) == 0) reading = true;
    if (p.Notation() == row.hyoki) notation = true;
  }
  return reading && notation ? 1 : 0;
}

// Counts the clauses the humble word covers, ending at c; 0 means that c holds none. ご + 拝見 gives
// 2, and お目に + かかる gives 2. The rows that can be split have prefix 0, so the two additions do not
// meet.
int cntKenjougoBunsetu(const PrfKeigoClause& c, const tagKENJOUGO_TABLE* table) {
  KenjougoMatch match;
  if (!SearchKenjougoTable(table, c, &match)) return 0;
  int n = 1;
  PrfKeigoClause at = c;
  if (match.prefix == 1 && IsPrevSettoujiOgo(at)) {
    n = 2;
    at = Prev(at);
  }
  if (match.split == 1) return at.pos < 1 ? n : n + 1;
  return n;
}

// ---- Clause tests of the confusion rows -------------------------------------------------

namespace {

bool IsKudasaru(const PrfKeigoClause& c) {
  if (!c.Valid()) return false;
  const BYTE* h = c.H();
  return (h[15] & 0x80) && (h[18] & 0x08) && c.Stem() == 4 && c.ContinuesAt(0, "ｸﾀﾞｻ"_yomi.b, 4) &&
         c.Ordinary();
}

}  // namespace

// Accepts a verb clause whose ancillary part is て alone or begins with ていただ. On success teLen is
// measured from the end of the stem and includes Encho(), so stem plus teLen is the place just
// after て.
int IsTeItadaku(const PrfKeigoClause& c, int* teLen) {
  if (teLen != nullptr) *teLen = 0;
  if (!c.Valid()) return 0;
  const BYTE* h = c.H();
  if ((h[5] & 0x20) == 0 || !c.Ordinary() || !VerbKind(h) || (h[19] & 0x40) == 0) return 0;
  const int e = c.Encho();
  // Fuzo() includes the Encho() units, so they are taken off before the rest is judged. A rest of
  // 1 must be て, one of 5 or more must begin with the five units ﾃｲﾀﾀﾞ, and 2 to 4 are refused.
  const int r = c.Fuzo() - e;
  const int at = c.Stem() + e;
  if (r == 1) {
    if (c.y[at] != kTe) return 0;
  } else if (r >= 5) {
    if (!c.ContinuesAt(at, "ﾃｲﾀﾀﾞ"_yomi.b, 5)) return 0;
  } else {
    return 0;
  }
  if (teLen != nullptr) *teLen = e + 1;
  return 1;
}

// Accepts a humble word from the いただく table in a form that can precede いただく or くださる. teLen is
// counted from the end of the stem and may be 0. The particle mask is written as soon as a row
// matches, even if the form is refused afterwards, so it only means something when 1 is returned.
int IsKenjougoTe(const PrfKeigoClause& c, int* teLen, int* particle) {
  if (teLen != nullptr) *teLen = 0;
  if (!c.Valid()) return 0;
  const BYTE* h = c.H();
  if ((h[5] & 0x10) == 0 || !c.Ordinary()) return 0;
  KenjougoMatch match;
  if (!SearchKenjougoTable(ctblReplaceKenjougoItadaku, c, &match)) return 0;
  if (particle != nullptr) *particle = match.particle;
  // 申して is recognised by its reading before the general form test. Its stem is ﾓｳ, which leaves
  // ｼﾃ, hence a length of 2.
  if (c.n > 3 && c.ContinuesAt(0, "ﾓｳｼﾃ"_yomi.b, 4)) {
    if (teLen != nullptr) *teLen = 2;
    return 1;
  }
  // A word that is not a verb in the 0x40 form has no て to measure. It is accepted with teLen 0 if
  // its class bits allow it to stand directly before いただく.
  if (!VerbKind(h) || (h[19] & 0x40) == 0) return (h[15] & 0x20) || h[13] != 0 ? 1 : 0;
  const int e = c.Encho();
  if (c.Fuzo() <= e || c.y[c.Stem() + e] != kTe) return 0;
  int t = e + 1;
  // で is written as て followed by a voiced mark, two units in the reading, so the length grows by
  // one more.
  if (c.Fuzo() - e >= 2 && c.y[c.Stem() + e + 1] == kDakuten) t = e + 2;
  if (teLen != nullptr) *teLen = t;
  return 1;
}

// Tells whether the clause is the verb いただく itself, with stem ｲﾀﾀﾞ, or いただける, with stem ｲﾀﾀﾞｹ. The
// answer decides whether the humble word is sought in the preceding clause or in this one.
int IsItadakuBunsetu(const PrfKeigoClause& c) {
  if (!c.Valid() || !c.Ordinary()) return 0;
  const BYTE* h = c.H();
  if ((h[15] & 0x80) && (h[17] & 0x40)) {
    if (c.Stem() != 4 || !c.ContinuesAt(0, "ｲﾀﾀﾞ"_yomi.b, 4)) return 0;
  } else if (h[15] & 0x40) {
    if (c.Stem() != 5 || !c.ContinuesAt(0, "ｲﾀﾀﾞｹ"_yomi.b, 5)) return 0;
  } else {
    return 0;
  }
  int t = 0, particle = 0;
  // いただく is also in the humble-word table, so the clause may itself pass as a humble form. It is
  // then turned down only if four or more ancillary units follow and they open with ｲﾀﾀﾞ again.
  if (!IsKenjougoTe(c, &t, &particle) || c.Fuzo() < 4) return 1;
  return c.ContinuesAt(c.Stem(), "ｲﾀﾀﾞ"_yomi.b, 4) ? 0 : 1;
}

// Walks back from pos, that clause included, looking for a clause that ends in を or に as the mask
// asks. A mask of 0 finds nothing. Invalid clauses are skipped without ending the walk.
int IsPrevJyoshiWoNi(const CBunsetu& view, short pos, int particle) {
  for (short i = pos; i >= 0; --i) {
    const PrfKeigoClause c = PrfKeigoClauseAt(view, i);
    if (!c.Valid()) continue;
    const unsigned char last = c.y[c.n - 1];
    switch (last) {
      // Sentence marks, closing brackets, quotation marks and commas end the walk, so a particle
      // in an earlier phrase does not count. 0xA1, 0xA3 and 0xA4 are the half-width ｡, ｣ and ､.
      case 0xA1: case '.': case '!': case '?': case ')': case '}': case ']':
      case 0xA3: case '"': case '\'': case 0xA4: case ',':
        return 0;
      default:
        break;
    }
    // The last unit counts as a particle only if the clause has an ancillary part beyond Encho();
    // a word that merely ends in に does not qualify.
    if (c.Fuzo() > c.Encho() && (c.H()[5] & 0x08) && c.Ordinary() &&
        (((particle & 0x01) && last == kWo) || ((particle & 0x02) && last == kNi)))
      return 1;
  }
  return 0;
}

// ---- The confusion rows --------------------------------------------------------------

namespace {

int chkKenjougoNasaru(const PrfKeigoClause& c, short count, const tag_KEITAISO* list) {
  if (!c.Valid() || (c.H()[5] & 0x10) == 0 || !c.Ordinary()) return 0;
  if (!SearchKenjougoTable(ctblReplaceKenjougoRareru, c, nullptr) || c.Encho() >= c.Fuzo()) return 0;
  const BYTE* h = c.H();
  const int e = c.Encho();
  // In a class marked by 0x20, なさ must follow the stem at once, as in 拝見なさる. Other classes need
  // the 0x40 form and may have Encho() units in between.
  if (h[15] & 0x20) {
    if (e != 0) return 0;
  } else if ((h[19] & 0x40) == 0) {
    return 0;
  }
  if (c.Fuzo() <= e + 1 || !c.ContinuesAt(c.Stem() + e, "ﾅｻ"_yomi.b, 2)) return 0;
  // Without a second piece, or with one lacking the 0x04 form, the finding stands. With that form
  // it stands only before ﾏｽ, ﾏｼ or ﾏｾ, and the length test keeps the two-unit comparison inside
  // the reading.
  if (count <= 1 || list == nullptr || (list[1].cls & 0x04) == 0) return 1;
  const int at = list[1].end;
  if (at + 2 > c.n) return 0;
  for (const Literal& polite : {"ﾏｽ"_yomi, "ﾏｼ"_yomi, "ﾏｾ"_yomi}) {
    if (std::memcmp(c.y + at, polite.b, 2) == 0) return 1;
  }
  return 0;
}

// Finds a humble verb followed by れる or られる, such as 伺われる. The auxiliary must begin right after
// the stem and the Encho() units. A second piece in the 0x04 form is refused.
int chkKenjougoRareru(const PrfKeigoClause& c, short count, const tag_KEITAISO* list) {
  if (!c.Valid() || (c.H()[5] & 0x10) == 0 || !c.Ordinary()) return 0;
  if (!SearchKenjougoTable(ctblReplaceKenjougoRareru, c, nullptr)) return 0;
  const int at = c.Stem() + c.Encho();
  if (c.Encho() >= c.Fuzo() || !IsReruRareru(c.H(), c.y + at, c.yAvail - at)) return 0;
  if (count > 1 && list != nullptr && (list[1].cls & 0x04)) return 0;
  // Only いただ needs a look at the clause before it; any other humble word is already a finding, and
  // so is いただ at the start of the sentence.
  if (!c.ContinuesAt(0, "ｲﾀﾀﾞ"_yomi.b, 4) || c.pos == 0) return 1;
  // いただかれる after a verb in te-form is the auxiliary いただく itself.
  const PrfKeigoClause p = Prev(c);
  if (!p.Valid()) return 1;
  const BYTE* h = p.H();
  const int e = p.Encho(), r = p.Fuzo() - e;
  const unsigned char* after = p.y + p.Stem() + e;
  const bool te = r == 1 && after[0] == kTe;
  const bool de = r == 2 && after[0] == kTe && after[1] == kDakuten;
  if (VerbKind(h) && (h[19] & 0x40) && (te || de)) return 0;
  // The forms marked 0x82 are accepted with で only, whereas the 0x40 form above goes with either て
  // or で.
  if (VerbKind(h) && (h[19] & 0x82) && de) return 0;
  return 1;
}

// Finds くださる after a humble word or after a verb in て-form, and drops the finding when a particle
// earlier in the sentence makes the wording right. For 伺う the row asks for に; for an ordinary verb
// both を and に count.
int chkKenjougoKudasaru(const PrfKeigoClause& c, short count, const tag_KEITAISO* list) {
  if (c.pos < 1 || !IsKudasaru(c)) return 0;
  if (count > 0 && list != nullptr && (list[0].cls & 0x04)) {
    // くだされば
    if (count < 2 || (list[0].cls & 0x08) == 0 || PrfPieceLen(list, 1) != 2 ||
        !c.BeginsAt(list[0].end, "ﾊﾞ"_yomi.b, 2))
      return 0;
  }
  const PrfKeigoClause p = Prev(c);
  int t = 0, particle = 0;
  if (IsTeItadaku(p, &t)) {
    particle = 3;
  } else if (!IsKenjougoTe(p, &t, &particle)) {
    return 0;
  }
  // Anything between the て and くださる means that the two do not belong together.
  if (p.Fuzo() > t) return 0;
  return IsPrevJyoshiWoNi(*c.view, c.pos, particle) ? 0 : 1;
}

// Handles both divisions of the phrase: いただく as a clause of its own, with the humble word before
// it, or いただ inside the humble word's own ancillary part. Here only を cancels the finding, and the
// particle mask of the row is not used.
int chkKenjougoItadaku(const PrfKeigoClause& c, short, const tag_KEITAISO*) {
  const int own = IsItadakuBunsetu(c);
  if (own && c.pos < 1) return 0;
  const PrfKeigoClause target = own ? Prev(c) : c;
  int t = 0, particle = 0;
  if (!IsTeItadaku(target, &t) && !IsKenjougoTe(target, &t, &particle)) return 0;
  if (own == 0) {
    // Within one clause, four more units must follow the て, and they must be ｲﾀﾀﾞ.
    if (target.Fuzo() < t + 4 || !target.ContinuesAt(target.Stem() + t, "ｲﾀﾀﾞ"_yomi.b, 4)) return 0;
  } else if (target.Fuzo() > t) {
    return 0;
  }
  return IsPrevJyoshiWoNi(*c.view, c.pos, 0x01) ? 0 : 1;
}

// The reading offset of the first clause of an expression that ends n - 1
// clauses after it at `last`; 0 among the decided clauses.
short FirstClauseOffset(const CBunsetu& view, const short* offsets, short last, int n) {
  const short first = static_cast<short>(last - (n - 1));
  if (first < view.GetKakuteiCount()) return 0;
  const int offset = PrfKeigoOffset(view, offsets, first);
  return static_cast<short>(offset < 0 ? 0 : offset);
}

short getposKenjougoRareru(const CBunsetu& view, const short* offsets) {
  const PrfKeigoClause c = PrfKeigoClauseAt(view, view.GetCurrentPos());
  const int n = cntKenjougoBunsetu(c, ctblReplaceKenjougoRareru);
  return n == 0 ? 0 : FirstClauseOffset(view, offsets, c.pos, n);
}

// Steps back from いただく or くださる to the word before it, then gives the offset where the humble word
// begins. An ordinary verb in て-form is in no table, so the offset where its stem ends is given
// instead.
short getposKenjougoItadaku(const CBunsetu& view, const short* offsets) {
  const PrfKeigoClause c = PrfKeigoClauseAt(view, view.GetCurrentPos());
  PrfKeigoClause at = c;
  if (IsItadakuBunsetu(c) || IsKudasaru(c)) {
    if (c.pos < 1) return 0;
    at = Prev(c);
  }
  const int n = cntKenjougoBunsetu(at, ctblReplaceKenjougoItadaku);
  if (n >= 1) return FirstClauseOffset(view, offsets, at.pos, n);
  if (!at.Valid() || (at.H()[5] & 0x20) == 0 || !at.Ordinary()) return 0;
  // The end of the humble verb's stem: where the following clause begins,
  // less the verb's ancillary part.
  const short next = static_cast<short>(at.pos + 1);
  if (next < view.GetKakuteiCount()) return 0;
  const int offset = PrfKeigoOffset(view, offsets, next);
  if (offset < 0) return 0;
  const int end = offset - at.Fuzo();
  return static_cast<short>(end > 0 ? end : 0);
}

// ---- Comments and replacement candidates ------------------------------------------------

void Write(tag_PRFREPLACE* replace, const std::u16string& text) {
  std::memset(replace->wzText, 0, sizeof replace->wzText);
  std::memcpy(replace->wzText, text.data(), text.size() * sizeof(WCHAR));
}

std::u16string Join(const std::vector<std::u16string>& pieces, size_t upTo) {
  std::u16string s;
  for (size_t i = 0; i < upTo && i < pieces.size(); ++i) s += pieces[i];
  return s;
}

// An entry without pieces must be passed over, because the れる builder takes back() of both lists.
bool Usable(const tagPRF_REPLACEKOHO& k) { return !k.readings.empty() && !k.notations.empty(); }

std::u16string Bracketed(const std::u16string& key) { return u"「" + key + u"」"; }

// Builds the replacement for the humble word and what follows it. With twoClause 1 the current
// clause is いただく or くださる and the word replaced is in the clause before; otherwise both are in the
// current clause. Texts that are too long return 0 before anything is written to replace.
int MakeReplaceKenjougoItadaku(CAnalysis& analysis, const CBunsetu& view, short count,
                               const tag_KEITAISO* list, int withCut, int twoClause,
                               tag_PRFREPLACE* replace, tag_PRF_EXPLAININFO& explain) {
  const PrfKeigoClause c = PrfKeigoClauseAt(view, view.GetCurrentPos());
  if (!c.Valid() || replace == nullptr) return 0;
  const bool kudasaru = IsKudasaru(c);
  std::u16string tail;
  PrfKeigoClause target = c;
  if (twoClause == 1) {
    if (c.pos == 0) return 0;
    tail = c.Notation();
    // Only on request, a respectful れる on the following verb is cut from the tail; if the cut
    // fails, the notation is kept whole.
    std::u16string cut;
    if (withCut == 1 && IsSonkeigoRareru(c, count, list) && MakeRareruCutHyoki(analysis, c, count, list, cut))
      tail = cut;
    target = Prev(c);
    if (!target.Valid()) return 0;
  }
  int t = 0, particle = 0;
  if (!IsTeItadaku(target, &t) && !IsKenjougoTe(target, &t, &particle)) t = 0;
  const std::u16string targetNotation = target.Notation();
  // Skips the stem and its て, since each candidate brings the form it needs. For 伺っていただく the stem
  // is 1 unit and t is 2, so the rest starts at 3 with いただく, and お尋ね + いただく results.
  const size_t from = static_cast<size_t>(target.StemUnits() + t);
  const std::u16string rest = from < targetNotation.size() ? targetNotation.substr(from) : u"";

  std::u16string text;
  KenjougoMatch match;
  if (SearchKenjougoTable(ctblReplaceKenjougoItadaku, target, &match)) {
    std::vector<tagPRF_REPLACEKOHO> cands;
    ParseReplaceKoho(match.replace, cands);
    for (size_t i = 0; i < cands.size(); ++i) {
      if (i == 0) text += PRF_GROUP_OPEN;
      if (!Usable(cands[i])) continue;
      if (i > 0) text += PRF_GROUP_SEPARATOR;
      text += Join(cands[i].notations, cands[i].notations.size()) + rest;
      if (twoClause == 1) text += tail;
    }
    if (!cands.empty()) text += PRF_GROUP_CLOSE;
    explain.kind = kudasaru ? PRF_EXPL_KENJOU_KUDASARU : PRF_EXPL_KENJOU_ITADAKU;
    explain.first = Bracketed(match.key);
  } else if ((target.H()[5] & 0x20) && target.Ordinary()) {
    // An ordinary verb has no candidates: its own stem is kept and only the て part is dropped,
    // which gives a single text without group marks.
    text = targetNotation.substr(0, target.StemUnits()) + rest;
    if (twoClause == 1) text += c.Notation();
    explain.kind = kudasaru ? PRF_EXPL_OGO_KUDASARU : PRF_EXPL_OGO_ITADAKU;
  }
  if (static_cast<int>(text.size()) >= kReplaceLimit) return 0;
  Write(replace, text);
  // The replacement also covers text before the current clause, so its length is added up here:
  // the word's own clause if いただく stands apart, then the first half of a split word or the prefix
  // お/ご.
  int lead = 0;
  if (twoClause == 1) lead = target.units;
  const PrfKeigoClause before = Prev(target);
  const int beforeUnits = target.pos >= 1 && before.Valid() ? before.units : 0;
  if (match.split) lead += beforeUnits;
  if (match.prefix == 1 && IsPrevSettoujiOgo(target)) lead += beforeUnits;
  replace->wLeadLen = static_cast<WORD>(lead);
  return 1;
}

// Inflects each candidate of the humble word's row the way the replaced auxiliary was inflected,
// using the part-of-speech bytes and tail the caller prepared. pos is changed in place when the
// second form is tried, so it must be the caller's own copy.
int MakeReplaceKenjougoRareru(CAnalysis& analysis, const CBunsetu& view, int tailLen,
                              tag_PRFREPLACE* replace, BYTE* pos, const CConvertKatuFuzoData& tail,
                              tag_PRF_EXPLAININFO& explain) {
  if (replace == nullptr) return 0;
  replace->wLeadLen = 0;
  replace->wzText[0] = 0;
  const PrfKeigoClause c = PrfKeigoClauseAt(view, view.GetCurrentPos());
  KenjougoMatch match;
  if (!SearchKenjougoTable(ctblReplaceKenjougoRareru, c, &match)) return 0;
  std::vector<tagPRF_REPLACEKOHO> cands;
  ParseReplaceKoho(match.replace, cands);
  // なさる taken as a verb of the row of くださる in a form the converter
  // does not give it: it tries the form 0x40 next.
  const bool nasa = c.ContinuesAt(c.Stem() + c.Encho(), "ﾅｻ"_yomi.b, 2);
  std::u16string text;
  for (size_t i = 0; i < cands.size(); ++i) {
    if (i == 0) text += PRF_GROUP_OPEN;
    const tagPRF_REPLACEKOHO& k = cands[i];
    if (!Usable(k)) continue;
    const unsigned char* reading = reinterpret_cast<const unsigned char*>(k.readings.back().c_str());
    const WCHAR* notation = reinterpret_cast<const WCHAR*>(k.notations.back().c_str());
    WCHAR buffer[101] = {};
    int made = analysis.CvtKatuFuzo(reading, notation, k.code, &tail, pos, tailLen, 0, &view, buffer, 1);
    if (made == 0 && nasa && pos[15] == 0x80 && pos[18] == 0x08 && pos[19] == 0x04) {
      // The new form stays in pos, so the candidates after this one are tried with 0x40 from the
      // start.
      pos[19] = 0x40;
      std::memset(buffer, 0, sizeof buffer);
      made = analysis.CvtKatuFuzo(reading, notation, k.code, &tail, pos, tailLen, 0, &view, buffer, 1);
    }
    // A candidate the converter cannot inflect is left out, and the others are still offered.
    if (made == 0) continue;
    if (i > 0) text += PRF_GROUP_SEPARATOR;
    // The last piece is left out because the buffer already holds it in inflected form: for お尋ねに/な
    // only お尋ねに is copied here.
    text += Join(k.notations, k.notations.size() - 1);
    text += reinterpret_cast<const char16_t*>(buffer);
  }
  if (!text.empty()) text += PRF_GROUP_CLOSE;
  if (static_cast<int>(text.size()) >= kReplaceLimit) return 0;
  Write(replace, text);
  const PrfKeigoClause before = Prev(c);
  const int beforeUnits = c.pos >= 1 && before.Valid() ? before.units : 0;
  int lead = 0;
  if (match.split) lead += beforeUnits;
  if (match.prefix == 1 && IsPrevSettoujiOgo(c)) lead += beforeUnits;
  replace->wLeadLen = static_cast<WORD>(lead);
  explain.kind = PRF_EXPL_KENJOU_RARERU;
  explain.first = Bracketed(match.key);
  return text.empty() ? 0 : 1;
}

// The part-of-speech bytes, the tail and its length that a candidate of
// the れる/なさる rows inflects by.
struct RareruTail {
  BYTE pos[20] = {};
  CConvertKatuFuzoData tail;
  int len = 0;
};

// Copies the bytes of the clause because the callers overwrite the verb class and form, and the
// clause itself must stay unchanged.
RareruTail StartTail(const PrfKeigoClause& c) {
  RareruTail r;
  std::memcpy(r.pos, c.H(), sizeof r.pos);
  return r;
}

std::u16string mkcmntKenjougoRareru(CAnalysis& analysis, const CBunsetu& view, short count,
                                    const tag_KEITAISO* list, tag_PRFREPLACE* replace,
                                    tag_PRF_EXPLAININFO& explain) {
  const PrfKeigoClause c = PrfKeigoClauseAt(view, view.GetCurrentPos());
  if (!c.Valid()) return {};
  RareruTail r = StartTail(c);
  const int e = c.Encho();
  const int s = c.Stem();
  if (count > 1 && list != nullptr && list[0].end == s + e && s + e < c.n && list[1].end > list[0].end &&
      list[1].end <= c.n) {
    const int d = PrfPieceLen(list, 1);
    // k is what the auxiliary has beyond its stem. 0xD7 is ﾗ, so られ takes two units and れ takes
    // one: ﾗﾚﾙ gives 3 - 2 = 1 and ﾚﾙ gives 2 - 1 = 1.
    const int k = c.y[s + e] == 0xD7 ? d - 2 : d - 1;
    // The auxiliary inflects as an ichidan verb of its class.
    r.pos[15] = 0x40;
    r.pos[16] = r.pos[17] = r.pos[18] = 0;
    r.pos[19] = list[1].cls;
    bool nothing = true;
    if (count >= 3) {
      r.len = PrfPieceLen(list, 2);
      nothing = r.len == 0;
    }
    // An auxiliary in the 0x40 form, with none of the 0x34 bits and nothing after it, gets no
    // comment.
    if (nothing && (list[1].cls & 0x34) == 0 && (list[1].cls & 0x40)) return {};
    if (k < 0 || c.Fuzo() - e - d < 0) return {};
    // Hands over the ending and what follows it. For ｳｶｶﾞﾜﾚﾙ the stem is 4, e is 1, d is 2 and k
    // is 1, so the pointer is at 4 + 1 + 2 - 1 = 6, the final ﾙ, with nothing ancillary left.
    r.tail.SetKatuFuzo(k, c.Fuzo() - e - d, c.y + s + e + d - k);
  }
  if (MakeReplaceKenjougoRareru(analysis, view, r.len, replace, r.pos, r.tail, explain) == 1)
    return cwzCmntKenjoSonkeiKondou;
  return {};
}

std::u16string mkcmntKenjougoNasaru(CAnalysis& analysis, const CBunsetu& view, short count,
                                    const tag_KEITAISO* list, tag_PRFREPLACE* replace,
                                    tag_PRF_EXPLAININFO& explain) {
  const PrfKeigoClause c = PrfKeigoClauseAt(view, view.GetCurrentPos());
  if (!c.Valid()) return {};
  RareruTail r = StartTail(c);
  const int e = c.Encho();
  const int s = c.Stem();
  if (count > 1 && list != nullptr && list[0].end == s + e) {
    BYTE cls = 0x20;
    const int j = 2;
    int k = 1;
    bool found = false;
    // Looks for the piece that begins with ﾅｻ. A piece of exactly two units has its ending in the
    // next piece, which then supplies the form; a longer one holds the ending itself, so ﾅｻﾙ
    // leaves k = 1. The piece after the ending gives the tail length.
    for (short i = 1; i < count && i < tag_KEITAISO::kListSize; ++i) {
      const int at = PrfPieceStart(list, i);
      const int len = PrfPieceLen(list, i);
      if (len < 2 || at + 2 > c.n || std::memcmp(c.y + at, "ﾅｻ"_yomi.b, 2) != 0) continue;
      if (len == 2) {
        if (i + 1 < count) {
          cls = list[i + 1].cls;
          k = PrfPieceLen(list, static_cast<short>(i + 1));
        }
        if (i + 2 < count) r.len = PrfPieceLen(list, static_cast<short>(i + 2));
      } else {
        cls = list[i].cls;
        k = len - 2;
        if (i + 1 < count) r.len = PrfPieceLen(list, static_cast<short>(i + 1));
      }
      found = true;
      break;
    }
    if (!found) return {};
    // なさる inflects as a godan verb of the row of くださる.
    r.pos[15] = 0x80;
    r.pos[16] = r.pos[17] = 0;
    r.pos[18] = 0x08;
    r.pos[19] = cls;
    // For ﾊｲｹﾝﾅｻﾙ the ancillary part is 3, so f is 3 - 0 - 2 - 1 = 0 and the ending starts at 4 +
    // 0 + 2 = 6. This counts on なさ standing right after the stem and Encho(), which
    // chkKenjougoNasaru has tested.
    const int f = c.Fuzo() - e - j - k;
    if (k < 0 || f < 0) return {};
    r.tail.SetKatuFuzo(k, f, c.y + s + e + j);
  }
  if (MakeReplaceKenjougoRareru(analysis, view, r.len, replace, r.pos, r.tail, explain) == 1)
    return cwzCmntKenjoSonkeiKondou;
  return {};
}

std::u16string mkcmntKenjougoItadaku(CAnalysis& analysis, const CBunsetu& view, short count,
                                     const tag_KEITAISO* list, tag_PRFREPLACE* replace,
                                     tag_PRF_EXPLAININFO& explain) {
  // The same test as in chkKenjougoItadaku, so the comment is built on the same division into
  // clauses that the check accepted.
  const int two = IsItadakuBunsetu(PrfKeigoClauseAt(view, view.GetCurrentPos()));
  if (replace == nullptr ||
      !MakeReplaceKenjougoItadaku(analysis, view, count, list, 0, two, replace, explain))
    return {};
  return cwzCmntKenjoSonkeiKondou;
}

// くださる is a clause of its own here, so two clauses are always taken and a current position of 0 is
// refused.
std::u16string Kudasaru(CAnalysis& analysis, const CBunsetu& view, short count, const tag_KEITAISO* list,
                        int withCut, tag_PRFREPLACE* replace, tag_PRF_EXPLAININFO& explain) {
  if (view.GetCurrentPos() == 0 || replace == nullptr ||
      !MakeReplaceKenjougoItadaku(analysis, view, count, list, withCut, 1, replace, explain))
    return {};
  return cwzCmntKenjoSonkeiKondou;
}

std::u16string mkcmntKenjougoKudasaru(CAnalysis& analysis, const CBunsetu& view, short count,
                                      const tag_KEITAISO* list, tag_PRFREPLACE* replace,
                                      tag_PRF_EXPLAININFO& explain) {
  return Kudasaru(analysis, view, count, list, 0, replace, explain);
}

}  // namespace

// Differs from the row's own function only in asking for the respectful れる to be cut from the くださる
// clause, so that the offered text does not keep it.
std::u16string mkcmntKenjougoKudasaruKeigo(CAnalysis& analysis, const CBunsetu& view, short count,
                                           const tag_KEITAISO* list, tag_PRFREPLACE* replace,
                                           tag_PRF_EXPLAININFO& explain) {
  return Kudasaru(analysis, view, count, list, 1, replace, explain);
}

// Each row joins a check, the function that writes its comment and candidates, and the one that
// gives the start offset. The three work out the clauses anew, so a change to what a check accepts
// has to be followed in the other two. A row of nulls ends the list.
const tagPRF_KEIGO_ROW PrfKenjougoKondou[] = {
    {chkKenjougoNasaru, mkcmntKenjougoNasaru, getposKenjougoRareru},
    {chkKenjougoRareru, mkcmntKenjougoRareru, getposKenjougoRareru},
    {chkKenjougoKudasaru, mkcmntKenjougoKudasaru, getposKenjougoItadaku},
    {chkKenjougoItadaku, mkcmntKenjougoItadaku, getposKenjougoItadaku},
    {nullptr, nullptr, nullptr},
};

// ---- Parsing a replacement list ----------------------------------------------------------

void DivideSlash(const std::u16string& text, std::vector<std::u16string>& out) {
  size_t start = 0;
  for (size_t slash = text.find(u'/'); slash != std::u16string::npos; slash = text.find(u'/', start)) {
    out.push_back(text.substr(start, slash - start));
    start = slash + 1;
  }
  out.push_back(text.substr(start));
}

// Reads ",count,item,item". In ",1,ﾅｻ:なさ:F5" the commas are at 0 and 2, the count is 1, and the
// item gives the reading ﾅｻ, the notation なさ and the code 0xF5 = 245. A list without both commas
// or a readable count adds nothing to out.
void ParseReplaceKoho(const std::u16string& list, std::vector<tagPRF_REPLACEKOHO>& out) {
  const size_t first = list.find(u',');
  if (first == std::u16string::npos) return;
  const size_t second = list.find(u',', first + 1);
  if (second == std::u16string::npos) return;
  std::string digits;
  if (!CvtHankanaToYomi(list.data() + first + 1, static_cast<int>(second - first - 1), digits)) return;
  const int n = DecimalOf(digits);
  size_t comma = second;
  // Stops at the count or at the end of the list, whichever comes first. An item that is skipped
  // still uses up one of the count.
  for (int i = 0; i < n && comma != std::u16string::npos; ++i) {
    const size_t next = list.find(u',', comma + 1);
    const std::u16string item =
        list.substr(comma + 1, next == std::u16string::npos ? std::u16string::npos : next - comma - 1);
    // Moved on before the item is examined, so that skipping a malformed item does not read it
    // again.
    comma = next;
    const size_t colon = item.find(u':');
    if (colon == std::u16string::npos) continue;
    tagPRF_REPLACEKOHO k;
    std::vector<std::u16string> pieces;
    DivideSlash(item.substr(0, colon), pieces);
    for (const std::u16string& p : pieces) {
      std::string reading;
      if (CvtHankanaToYomi(p.data(), static_cast<int>(p.size()), reading)) k.readings.push_back(reading);
    }
    const size_t colon2 = item.find(u':', colon + 1);
    if (colon2 == std::u16string::npos) continue;
    DivideSlash(item.substr(colon + 1, colon2 - colon - 1), k.notations);
    // Readings and notations are paired piece by piece. A reading that could not be converted was
    // not stored, so the sizes differ and the item is dropped.
    if (k.readings.size() != k.notations.size()) continue;
    std::string code;
    const std::u16string codeText = item.substr(colon2 + 1);
    if (!CvtHankanaToYomi(codeText.data(), static_cast<int>(codeText.size()), code)) continue;
    for (char ch : code) {
      int digit = 0;
      if (ch >= '0' && ch <= '9') digit = ch - '0';
      else if (ch >= 'A' && ch <= 'F') digit = ch - 'A' + 10;
      else if (ch >= 'a' && ch <= 'f') digit = ch - 'a' + 10;
      k.code = k.code * 16 + digit;
    }
    out.push_back(std::move(k));
  }
}
