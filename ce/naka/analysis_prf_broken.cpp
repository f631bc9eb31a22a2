// CAnalysis: the colloquial-expression check of proof-reading: spoken
// contractions in a converted clause (見てる for 見ている, なんだ for なのだ,
// けど for けれど, 知らん for 知らない, 行っちゃう for 行ってしまう, 行っちゃ for
// 行っては) are commented; the correction rewrites the clause's reading
// into the written form and makes its notation anew, and the restore puts
// the clause back as it was.
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/bunsetu.h"
#include "ce/naka/keitaiso.h"
#include "ce/naka/prf_records.h"
#include "ce/naka/yomi_kana.h"
#include "ce/naka/yomi_literal.h"
#include "common/hinsi_view.h"
#include "platform/mstring.h"

using namespace yomi;
using namespace yomi::literals;

namespace {

// Held as char16_t and cast to const WCHAR* in PrfChkBroken, so the code relies on WCHAR being 16
// bits wide.
constexpr char16_t wzBrokenMessage[] = u"くだけた表現";

// Tested against the word's TangoNo in PrfChkBroken: a word that carries this bit gets no finding
// of this check, whatever its reading holds.
constexpr DWORD kNoCorrection = 0x01000000;

}  // namespace

// A contraction: its colloquial and written readings, how far back from
// the morpheme's end the rewrite starts (-1: never rewritten) and the
// reading code that must stand there.
struct tagBROKEN_PACK {
  const unsigned char* broken;
  const unsigned char* written;
  // The codes that stand before the start must be the same in both readings, because the rewrite
  // leaves them in place: ｹﾄﾞ to ｹﾚﾄﾞ with 2 here keeps ｹ and writes ﾚﾄﾞ over ﾄﾞ.
  SHORT back;
  // Compared with the working reading at the start position just before the rewrite, so a position
  // that no longer fits the reading stops the correction instead of overwriting other codes.
  BYTE check;
};

namespace {

// Lengths count half-width codes, and a voiced mark is a code of its own: ﾁｬ has two codes but ｼﾞｬ
// has three, which is why their rows step back 2 and 3.
constexpr Literal kChya = "ﾁｬ"_yomi, kTeha = "ﾃﾊ"_yomi, kTteha = "ｯﾃﾊ"_yomi, kJya = "ｼﾞｬ"_yomi, kTesima = "ﾃｼﾏ"_yomi,
                  kDesima = "ﾃﾞｼﾏ"_yomi, kNn = "ﾝ"_yomi, kNai = "ﾅｲ"_yomi, kTtya = "ｯﾁｬ"_yomi,
                  kKedo = "ｹﾄﾞ"_yomi, kKeredo = "ｹﾚﾄﾞ"_yomi, kChyatt = "ﾁｬｯ"_yomi,
                  kTesimatt = "ﾃｼﾏｯ"_yomi, kChyaa = "ﾁｬｱ"_yomi, kNakya = "ﾅｷｬ"_yomi,
                  kNakuteha = "ﾅｸﾃﾊ"_yomi, kNakereba = "ﾅｹﾚﾊﾞ"_yomi, kJyatt = "ｼﾞｬｯ"_yomi,
                  kDesimatt = "ﾃﾞｼﾏｯ"_yomi, kJyaa = "ｼﾞｬｱ"_yomi, kBakkari = "ﾊﾞｯｶﾘ"_yomi,
                  kBakari = "ﾊﾞｶﾘ"_yomi;

// Serves ﾁｬ and ｼﾞｬ that are not followed by an ending of ちゃう. The ｼﾞｬ row is commented but left
// unrewritten by its -1. The null row ends the scan in IsMorphDefined.
const tagBROKEN_PACK ChaTehaPack[] = {
    {kChya.b, kTeha.b, 2, kChya.b[0]},
    {kJya.b, kJya.b, -1, kJya.b[0]},
    {nullptr, nullptr, 0, 0},
};
// Has the same colloquial readings as ChaTehaPack; which pack applies is decided by the following
// morpheme, looked up in ChauTesimauNextTable.
const tagBROKEN_PACK ChauTesimauPack[] = {
    {kChya.b, kTesima.b, 2, kChya.b[0]},
    {kJya.b, kDesima.b, 3, kJya.b[0]},
    {nullptr, nullptr, 0, 0},
};
const tagBROKEN_PACK HiteiNnPack[] = {
    {kNn.b, kNai.b, 1, kNn.b[0]},
    {nullptr, nullptr, 0, 0},
};
// っちゃ keeps its っ (言っちゃ is 言っては). The two ﾅｷｬ rows stand together: the second one serves before an
// adjective (なければいい).
constexpr int kNakyaRow = 4;
// Rows must stay in order of length, since the lookup gives up at the first longer one. The lookup
// returns the first match, so row 5 is reached just through the step from kNakyaRow in
// PrfCorrectBrokenSub. Inserting a row above the ﾅｷｬ pair means changing kNakyaRow too.
const tagBROKEN_PACK BrokenPack[] = {
    {kTtya.b, kTteha.b, 3, kTtya.b[0]},       {kKedo.b, kKeredo.b, 2, kKedo.b[1]},
    {kChyatt.b, kTesimatt.b, 3, kChyatt.b[0]}, {kChyaa.b, kTeha.b, 3, kChyaa.b[0]},
    {kNakya.b, kNakuteha.b, 2, kNakya.b[1]},   {kNakya.b, kNakereba.b, 2, kNakya.b[1]},
    {kJyatt.b, kDesimatt.b, 4, kJyatt.b[0]},   {kJyaa.b, kJyaa.b, -1, kJyaa.b[0]},
    {kBakkari.b, kBakari.b, 3, kBakkari.b[2]}, {nullptr, nullptr, 0, 0},
};
// Nine rows and the null terminator.
static_assert(sizeof BrokenPack / sizeof BrokenPack[0] == 10);

}  // namespace

// The row of a table (sorted by length) or a pack that has `length` codes
// and matches the reading; -1 when none (or past 16 codes).
int IsMorphDefined(const unsigned char* reading, unsigned short length, const Literal* table, short count);
int IsMorphDefined(const unsigned char* reading, unsigned short length, const tagBROKEN_PACK* pack);

namespace {

// Reading tables, shortest first.
constexpr Literal ChauTesimauNextTable[] = {"ｲ"_yomi, "ｳ"_yomi, "ｴ"_yomi, "ｵ"_yomi, "ﾜ"_yomi};
constexpr WORD CHAU_TESIMAU_NEXT_TABLE_NUM = 5;
// Morphemes after which ﾝ is taken as the negative ない. ﾏｾ is missing here and listed in
// HatuonPreNnNGTable, so the ん of ません, when it follows a ﾏｾ morpheme, is reported neither as の nor
// as ない.
constexpr Literal HiteiNnPrevTable[] = {"ｾ"_yomi, "ﾚ"_yomi, "ｻｾ"_yomi, "ﾗﾚ"_yomi};
constexpr WORD HITEI_NN_PREV_TABLE_NUM = 4;
// Followers that mark a literary ん, as in んとす or んばかり, where a rewrite to ない would be wrong.
constexpr Literal HiteiNnNextNGTable[] = {"ｺﾄ"_yomi, "ﾄｼ"_yomi, "ﾄｽ"_yomi, "ﾊﾞｶﾘ"_yomi};
constexpr WORD HITEI_NN_NEXT_NG_TABLE_NUM = 4;
// The same んとす family when the parse splits it: ﾄ is one morpheme and the form of する, looked up in
// the next table, is another.
constexpr Literal HiteiNnNextNGTableTo[] = {"ﾄ"_yomi};
constexpr WORD HITEI_NN_NEXT_NG_TABLE_TO_NUM = 1;
constexpr Literal HiteiNnNextNGTableToNext[] = {"ｼ"_yomi, "ｽ"_yomi, "ｻﾚ"_yomi, "ｽﾙ"_yomi, "ｽﾚ"_yomi};
constexpr WORD HITEI_NN_NEXT_NG_TABLE_TO_NEXT_NUM = 5;
constexpr Literal HatuonTable[] = {"ﾓﾝ"_yomi};
constexpr WORD HATUON_TABLE_NUM = 1;
// The row number is the answer here: PrfIsBrokenHatuon takes 0 as the bare ﾝ and 1 as ﾅﾝ, so the
// order must not change.
constexpr Literal HatuonChkTable[] = {"ﾝ"_yomi, "ﾅﾝ"_yomi};
constexpr Literal HatuonPreNnNGTable[] = {"ﾚ"_yomi, "ｾ"_yomi, "ﾏｾ"_yomi, "ﾗﾚ"_yomi, "ｻｾ"_yomi};
constexpr WORD HATUON_PRENNNG_TABLE_NUM = 5;
constexpr Literal HatuonNannTable[] = {"ﾀﾞ"_yomi, "ﾀﾞﾛ"_yomi, "ﾃﾞｽ"_yomi, "ﾃﾞｼｮ"_yomi};
constexpr WORD HATUON_NANN_TABLE_NUM = 4;
// Contracted ている forms that the parse delivers as one morpheme, such as てろ; the missing い belongs
// before their last code.
constexpr Literal InukiTable[] = {"ﾃｯ"_yomi, "ﾃﾚ"_yomi, "ﾃﾛ"_yomi, "ﾃﾞｯ"_yomi, "ﾃﾞﾚ"_yomi, "ﾃﾞﾛ"_yomi};
constexpr WORD INUKI_TABLE_NUM = 6;
constexpr Literal InukiTeTable[] = {"ﾃ"_yomi, "ﾃﾞ"_yomi};
constexpr WORD INUKI_TE_TABLE_NUM = 2;
// What may follow a separate ﾃ or ﾃﾞ for it to count as a shortened ている: 見てる is ﾃ with ﾙ after it,
// 見てない is ﾃ with ﾅｲ.
constexpr Literal InukiNextTable[] = {"ﾀ"_yomi,   "ﾃ"_yomi,   "ﾙ"_yomi,   "ﾀﾗ"_yomi,  "ﾀﾘ"_yomi,
                                      "ﾅｲ"_yomi,  "ﾏｼ"_yomi,  "ﾏｽ"_yomi,  "ﾏｾ"_yomi,  "ﾅｶｯ"_yomi,
                                      "ﾅｹﾚ"_yomi, "ﾏｼｮ"_yomi, "ﾗﾚﾙ"_yomi, "ﾗﾚﾚ"_yomi, "ﾗﾚﾛ"_yomi};
constexpr WORD INUKI_NEXT_TABLE_NUM = 15;
static_assert(sizeof ChauTesimauNextTable / sizeof ChauTesimauNextTable[0] == CHAU_TESIMAU_NEXT_TABLE_NUM);
static_assert(sizeof HiteiNnPrevTable / sizeof HiteiNnPrevTable[0] == HITEI_NN_PREV_TABLE_NUM);
static_assert(sizeof HiteiNnNextNGTable / sizeof HiteiNnNextNGTable[0] == HITEI_NN_NEXT_NG_TABLE_NUM);
static_assert(sizeof HiteiNnNextNGTableTo / sizeof HiteiNnNextNGTableTo[0] == HITEI_NN_NEXT_NG_TABLE_TO_NUM);
static_assert(sizeof HiteiNnNextNGTableToNext / sizeof HiteiNnNextNGTableToNext[0] ==
              HITEI_NN_NEXT_NG_TABLE_TO_NEXT_NUM);
static_assert(sizeof HatuonTable / sizeof HatuonTable[0] == HATUON_TABLE_NUM);
static_assert(sizeof HatuonPreNnNGTable / sizeof HatuonPreNnNGTable[0] == HATUON_PRENNNG_TABLE_NUM);
static_assert(sizeof HatuonNannTable / sizeof HatuonNannTable[0] == HATUON_NANN_TABLE_NUM);
static_assert(sizeof InukiTable / sizeof InukiTable[0] == INUKI_TABLE_NUM);
static_assert(sizeof InukiTeTable / sizeof InukiTeTable[0] == INUKI_TE_TABLE_NUM);
static_assert(sizeof InukiNextTable / sizeof InukiNextTable[0] == INUKI_NEXT_TABLE_NUM);

// Words in which a ん or a てる-like reading is regular: a stem notation,
// the reading it begins, the stem's length and the morpheme end that the
// finding stands at.
struct BrokenUnAppli {
  const char16_t* hyoki;
  Literal yomi;
  WORD stemLen;
  WORD position;
};
// The position is the end of the suspect morpheme in codes. In ｹｯｼﾃﾅｲ the ﾃ ends at 4; in
// ﾀﾞﾝｼﾞﾃﾅｲ, with two voiced marks, it ends at 6. 断 stands twice for each reading because the stem
// may be written 断 (3 codes) or 断じ (5 codes).
constexpr BrokenUnAppli BrokenUnAppliTable[] = {
    {u"う", "ｳﾙﾝ"_yomi, 1, 3},          {u"か", "ｶｽﾝ"_yomi, 1, 3},         {u"く", "ｸﾙﾝ"_yomi, 1, 3},
    {u"し", "ｼｸﾝ"_yomi, 1, 3},          {u"す", "ｽｸﾝ"_yomi, 1, 3},         {u"つ", "ﾂﾙﾝ"_yomi, 1, 3},
    {u"ひ", "ﾋﾙﾝ"_yomi, 1, 3},          {u"ふ", "ﾌｸﾝ"_yomi, 1, 3},         {u"む", "ﾑｸﾝ"_yomi, 1, 3},
    {u"ゆ", "ﾕﾙﾝ"_yomi, 1, 3},          {u"つ", "ﾂｸﾞﾝ"_yomi, 1, 4},        {u"ぬか", "ﾇｶﾙﾝ"_yomi, 2, 4},
    {u"決", "ｹｯｼﾃﾅｲ"_yomi, 2, 4},       {u"決", "ｹｯｼﾃﾅｶ"_yomi, 2, 4},      {u"断", "ﾀﾞﾝｼﾞﾃﾅｲ"_yomi, 3, 6},
    {u"断", "ﾀﾞﾝｼﾞﾃﾅｶ"_yomi, 3, 6},     {u"断じ", "ﾀﾞﾝｼﾞﾃﾅｲ"_yomi, 5, 6}, {u"断じ", "ﾀﾞﾝｼﾞﾃﾅｶ"_yomi, 5, 6}};
constexpr WORD BROKEN_UNAPPLI_TABLE_NUM = 18;
static_assert(sizeof BrokenUnAppliTable / sizeof BrokenUnAppliTable[0] == BROKEN_UNAPPLI_TABLE_NUM);

// The working reading holds at most this many codes (its area keeps a
// terminating 0).
constexpr int kWorkYomiMax = sizeof(tag_PRFREPLACE::szWorkYomi) - 1;
// Counted in UTF-16 units. Local notation buffers add one for the terminating 0, and longer
// notations are refused, not cut.
constexpr int kNotationMax = 100;

// What a detector found: up to five reading positions, in the order
// found, each with the pack row that matched; a finding past the fifth
// still counts.
struct Found {
  static constexpr int kMax = 5;
  short pos[kMax] = {};
  short row[kMax] = {};
  int n = 0;
  // With six findings n becomes 6 while five slots are filled, so loops over the slots must go by
  // Recorded(), not by n.
  void Add(int p, int r = 0) {
    if (n < kMax) {
      pos[n] = static_cast<short>(p);
      row[n] = static_cast<short>(r);
    }
    ++n;
  }
  int Recorded() const { return n < kMax ? n : kMax; }
  // Either array may be null, which is how PrfChkBroken asks for a plain yes or no. Slots past the
  // recorded ones are not written, so a caller must zero its arrays first: the corrections take
  // position 0 as an empty slot.
  bool Hand(short* positions, short* rows) const {
    for (int k = 0; k < Recorded(); ++k) {
      if (positions != nullptr) positions[k] = pos[k];
      if (rows != nullptr) rows[k] = row[k];
    }
    return n > 0;
  }
};

// A view of a clause through the pointers its getters return, with nothing copied here. Take a new
// one, or fetch the pointers again, after the reading or notation has been replaced.
struct Clause {
  const HTBL2* w;
  const unsigned char* y;
  int n;
  const WCHAR* m;
};

// Refuses an empty reading and an ancillary part longer than the reading, so n minus FuzoYomiLen
// is a stem length of zero or more. The notation may still be null; users of m check it
// themselves.
bool Read(const CBunsetu& c, Clause& out) {
  out = {c.GetWordInfo(), c.GetKanaString(), c.GetKanaLen(), c.GetMentionString()};
  return out.w != nullptr && out.y != nullptr && out.n > 0 && out.n >= out.w->FuzoYomiLen;
}

// Record i's piece of the reading.
struct Piece {
  const unsigned char* s = nullptr;
  int len = 0;
};
// An index outside the list, the end mark (end 0) or a span outside the reading gives an empty
// piece. Callers can therefore ask for i + 1 or i + 2 without testing whether such a record
// exists.
Piece PieceOf(const Clause& c, const tag_KEITAISO* list, short count, int i) {
  if (i < 0 || i >= count || i >= tag_KEITAISO::kListSize || list[i].end == 0) return {};
  const int at = PrfPieceStart(list, static_cast<short>(i));
  const int len = PrfPieceLen(list, static_cast<short>(i));
  if (at < 0 || len <= 0 || at + len > c.n) return {};
  return {c.y + at, len};
}

// An empty piece matches nothing, so a missing neighbour behaves like one that is not in the
// table. N comes from the array itself, which keeps the count and the table in step.
template <size_t N>
int Defined(const Piece& p, const Literal (&table)[N]) {
  return p.s == nullptr ? -1 : IsMorphDefined(p.s, static_cast<unsigned short>(p.len), table, static_cast<short>(N));
}
int Defined(const Piece& p, const tagBROKEN_PACK* pack) {
  return p.s == nullptr ? -1 : IsMorphDefined(p.s, static_cast<unsigned short>(p.len), pack);
}

int PackLen(const unsigned char* s) { return static_cast<int>(std::strlen(reinterpret_cast<const char*>(s))); }

// The matches of a pack on the records from 1 on, each with the piece of
// the record after it (none for the last).
template <typename Take>
void EachPackMatch(const Clause& c, const tag_KEITAISO* list, short count, const tagBROKEN_PACK* pack,
                   Take take) {
  // Record 0 is passed over because it is the word itself; contractions are looked for in the
  // morphemes after it.
  for (int i = 1; i < count && i < tag_KEITAISO::kListSize && list[i].end != 0; ++i) {
    const int row = Defined(PieceOf(c, list, count, i), pack);
    if (row >= 0) take(i, row, PieceOf(c, list, count, i + 1));
  }
}

// The position a pack row's rewrite starts at.
int PackPosition(const tag_KEITAISO* list, int i, const tagBROKEN_PACK& row) {
  // For ｹﾄﾞ ending at 6 with back 2 this gives 4, the index of ﾄ. A row with back -1 gives end +
  // 1, which is no rewrite position; PrfCorrectBrokenSub skips such rows before using it.
  return list[i].end - row.back;
}

// The prologue and epilogue every detector shares: the clause read, what
// `find` adds, the positions (and pack rows) handed to the caller.
template <typename Find>
bool Detect(const CBunsetu& clause, const tag_KEITAISO* list, short* positions, short* rows, Find find) {
  Clause c;
  if (list == nullptr || !Read(clause, c)) return false;
  Found found;
  find(c, found);
  return found.Hand(positions, rows);
}

}  // namespace

int IsMorphDefined(const unsigned char* reading, unsigned short length, const Literal* table, short count) {
  if (reading == nullptr || table == nullptr || length > 16) return -1;
  for (short k = 0; k < count; ++k) {
    // Relies on the ascending lengths: for a one-code piece, InukiNextTable is left at its fourth
    // row, ﾀﾗ.
    if (table[k].n > length) return -1;
    // The piece is not terminated at its own end, as the reading runs on behind it. So the length
    // is compared separately and the row's text, which is terminated, goes first in the
    // comparison.
    if (table[k].n == length && ystrcmp(table[k].b, reading) >= 0) return k;
  }
  return -1;
}

int IsMorphDefined(const unsigned char* reading, unsigned short length, const tagBROKEN_PACK* pack) {
  if (reading == nullptr || pack == nullptr || length > 16) return -1;
  for (int k = 0; pack[k].broken != nullptr; ++k) {
    const int n = PackLen(pack[k].broken);
    if (n > length) return -1;
    if (n == length && ystrcmp(pack[k].broken, reading) >= 0) return k;
  }
  return -1;
}

// Returns 1 when the clause is one of the listed words and the finding stands at that row's
// position, so the caller drops the finding. The last argument is not used. Position 4, a reading
// that begins ｹｯｼﾃﾅｲ, a two-code stem and the stem notation 決 give 1.
short CAnalysis::PrfBrokenIsTaishougai(const CBunsetu& clause, short position, short) const {
  Clause c;
  if (!Read(clause, c) || c.m == nullptr) return 0;
  // WordHyoLen is in bytes, while the table's notations are measured in 16-bit units, hence the
  // halving.
  const int stem = c.n - c.w->FuzoYomiLen, units = c.w->WordHyoLen / 2;
  for (const BrokenUnAppli& row : BrokenUnAppliTable) {
    if (row.position != position) continue;
    const int rowUnits = static_cast<int>(std::char_traits<char16_t>::length(row.hyoki));
    if (stem == row.stemLen && c.n >= row.yomi.n && ystrcmp(row.yomi.b, c.y) >= 0 && units == rowUnits &&
        std::memcmp(c.m, row.hyoki, rowUnits * sizeof(WCHAR)) == 0)
      return 1;
  }
  return 0;
}

// Positions are the places where ｲ is to be inserted, straight after ﾃ or ﾃﾞ. For ﾐﾃﾙ parsed as ﾐ,
// ﾃ, ﾙ the ﾃ ends at 2 and 2 is reported; for ﾐﾃﾛ with ﾃﾛ as one morpheme, the end 3 less 1 gives
// 2 as well.
bool CAnalysis::PrfIsBrokenInuki(const CBunsetu& clause, short count, const tag_KEITAISO* list,
                                 short* positions) const {
  return Detect(clause, list, positions, nullptr, [&](const Clause& c, Found& found) {
    for (int i = 1; i < count && i < tag_KEITAISO::kListSize && list[i].end != 0; ++i) {
      const Piece p = PieceOf(c, list, count, i);
      if (Defined(p, InukiTable) >= 0) found.Add(list[i].end - 1);
      if (Defined(p, InukiTeTable) < 0 || list[i].cls != 0x11) continue;
      const Piece q = PieceOf(c, list, count, i + 1);
      if (q.s == nullptr) break;
      if (Defined(q, InukiNextTable) >= 0 && PrfBrokenIsTaishougai(clause, static_cast<short>(list[i].end), 1) != 1)
        found.Add(list[i].end);
    }
  });
}

// Positions point at the ﾝ itself, which the correction overwrites with ﾉ. A ﾝ is the last code of
// its morpheme in all three cases: ﾓﾝ, the bare ﾝ and ﾅﾝ before a form of だ or です.
bool CAnalysis::PrfIsBrokenHatuon(const CBunsetu& clause, short count, const tag_KEITAISO* list,
                                  short* positions) const {
  return Detect(clause, list, positions, nullptr, [&](const Clause& c, Found& found) {
    for (int i = 1; i < count && i < tag_KEITAISO::kListSize && list[i].end != 0; ++i) {
      const Piece p = PieceOf(c, list, count, i);
      if (Defined(p, HatuonTable) >= 0) found.Add(list[i].end - 1);
      const int chk = Defined(p, HatuonChkTable);
      if (chk == 0) {
        // ん for の: after the word itself only where the word allows it.
        if (i == 1) {
          if ((HinsiView(c.w->HinsiInfo).Form() & 0x10) != 0 &&
              PrfBrokenIsTaishougai(clause, static_cast<short>(list[i].end), 2) != 1)
            found.Add(list[0].end);
        } else if (Defined(PieceOf(c, list, count, i - 1), HatuonPreNnNGTable) < 0) {
          found.Add(list[i].end - 1);
        }
      } else if (chk == 1 && Defined(PieceOf(c, list, count, i + 1), HatuonNannTable) >= 0) {
        found.Add(list[i].end - 1);
      }
    }
  });
}

// These readings are contractions by themselves, so neighbours are not consulted. The ﾅｷｬ match
// comes back as kNakyaRow; the choice between なくては and なければ is left to the correction.
bool CAnalysis::PrfIsBrokenMorph(const CBunsetu& clause, short count, const tag_KEITAISO* list, short* positions,
                                 short* rows) const {
  return Detect(clause, list, positions, rows, [&](const Clause& c, Found& found) {
    EachPackMatch(c, list, count, BrokenPack,
                  [&](int i, int row, const Piece&) { found.Add(PackPosition(list, i, BrokenPack[row]), row); });
  });
}

bool CAnalysis::PrfIsBrokenHiteiNn(const CBunsetu& clause, short count, const tag_KEITAISO* list,
                                   short* positions, short* rows) const {
  return Detect(clause, list, positions, rows, [&](const Clause& c, Found& found) {
    // 〜ねばならん and the like keep their ん.
    const short pos = clause.GetCurrentPos();
    // The ば stands at the end of the clause before this one, so the previous clause's reading is
    // read too. The first clause has none and is judged by itself.
    bool afterBa = false;
    if (pos > 0) {
      const unsigned char* y = clause.GetKanaString(static_cast<short>(pos - 1));
      const short n = clause.GetKanaLen(static_cast<short>(pos - 1));
      afterBa = EndsY(y, n, "ﾊﾞ"_yomi);
    }
    const BYTE* h = c.w->HinsiInfo;
    EachPackMatch(c, list, count, HiteiNnPack, [&](int i, int row, const Piece& next) {
      // Directly after the word, its own part-of-speech bits decide, and both groups must be set;
      // further on, the preceding morpheme must be one of the listed endings.
      const bool counts = i == 1 ? (h[15] & 0xC0) != 0 && (h[19] & 0x80) != 0
                                 : Defined(PieceOf(c, list, count, i - 1), HiteiNnPrevTable) >= 0;
      if (!counts || afterBa || Defined(next, HiteiNnNextNGTable) >= 0) return;
      if (Defined(next, HiteiNnNextNGTableTo) >= 0 &&
          Defined(PieceOf(c, list, count, i + 2), HiteiNnNextNGTableToNext) >= 0)
        return;
      found.Add(PackPosition(list, i, HiteiNnPack[row]), row);
    });
  });
}

// A ﾁｬ or ｼﾞｬ counts here when an ending of ちゃう follows: ﾁｬ with ｳ after it is てしまう.
// PrfIsBrokenChaTeha takes the opposite case, so one morpheme is not reported by both.
bool CAnalysis::PrfIsBrokenChauTesimau(const CBunsetu& clause, short count, const tag_KEITAISO* list,
                                       short* positions, short* rows) const {
  return Detect(clause, list, positions, rows, [&](const Clause& c, Found& found) {
    EachPackMatch(c, list, count, ChauTesimauPack, [&](int i, int row, const Piece& next) {
      if (Defined(next, ChauTesimauNextTable) >= 0) found.Add(PackPosition(list, i, ChauTesimauPack[row]), row);
    });
  });
}

// Takes ﾁｬ and ｼﾞｬ at the end of the clause or before anything but an ending of ちゃう. The test must
// stay the reverse of the one in PrfIsBrokenChauTesimau.
bool CAnalysis::PrfIsBrokenChaTeha(const CBunsetu& clause, short count, const tag_KEITAISO* list, short* positions,
                                   short* rows) const {
  return Detect(clause, list, positions, rows, [&](const Clause& c, Found& found) {
    EachPackMatch(c, list, count, ChaTehaPack, [&](int i, int row, const Piece& next) {
      if (next.s == nullptr || Defined(next, ChauTesimauNextTable) < 0)
        found.Add(PackPosition(list, i, ChaTehaPack[row]), row);
    });
  });
}

// Runs the six detectors without asking for positions and sets one result for each kind found, so
// a clause with both なんだ and けど gets two with the same message. The engine's mode setting switches
// the whole check off.
int CAnalysis::PrfChkBroken(const CBunsetu& clause, short count, const tag_KEITAISO* list) {
  const HTBL2* w = clause.GetWordInfo();
  if (m_pEngine == nullptr || m_pEngine->GetKouseiBrokenMode() == 0 || w == nullptr ||
      (w->TangoNo & kNoCorrection) != 0)
    return 0;
  const bool found[] = {PrfIsBrokenInuki(clause, count, list, nullptr),
                        PrfIsBrokenHatuon(clause, count, list, nullptr),
                        PrfIsBrokenMorph(clause, count, list, nullptr, nullptr),
                        PrfIsBrokenHiteiNn(clause, count, list, nullptr, nullptr),
                        PrfIsBrokenChauTesimau(clause, count, list, nullptr, nullptr),
                        PrfIsBrokenChaTeha(clause, count, list, nullptr, nullptr)};
  int result = 0;
  for (bool f : found) {
    if (f) result |= PrfSetResult(clause, clause.GetCurrentPos(), 0, reinterpret_cast<const WCHAR*>(wzBrokenMessage));
  }
  return result;
}

namespace {

// The working reading of a correction: its codes, its stem and ancillary
// lengths. Every rewrite is made on a copy and checked whole before the
// clause takes it.
struct Work {
  // Invariants: y[n] is 0, and n equals stem plus fuzo when the record was filled by
  // PrfCorrectBroken. Edits change n and fuzo together and leave stem alone, because contractions
  // are rewritten in the ancillary part.
  unsigned char y[kWorkYomiMax + 1] = {};
  int n = 0;
  int stem = 0;
  int fuzo = 0;

  static Work From(const tag_PRFREPLACE& r) {
    Work w;
    w.n = static_cast<int>(strnlen(reinterpret_cast<const char*>(r.szWorkYomi), kWorkYomiMax));
    std::memcpy(w.y, r.szWorkYomi, w.n);
    w.stem = r.nWorkGokanLen;
    w.fuzo = r.nWorkFuzoLen;
    return w;
  }
  // The area is cleared first, since From finds the length by the first 0 and a shorter reading
  // would otherwise keep the tail of the older one.
  void To(tag_PRFREPLACE& r) const {
    std::memset(r.szWorkYomi, 0, sizeof r.szWorkYomi);
    std::memcpy(r.szWorkYomi, y, n);
    r.nWorkGokanLen = static_cast<SHORT>(stem);
    r.nWorkFuzoLen = static_cast<SHORT>(fuzo);
  }
  // Replaces `len` codes at `at` by `text`: false, and nothing changed,
  // when the span is not inside the reading or the result would not fit.
  bool Splice(int at, int len, const unsigned char* text, int textLen) {
    if (at < 0 || len < 0 || at + len > n || n - len + textLen > kWorkYomiMax) return false;
    // The tail must move before the text is written, or a longer text would overwrite it; the two
    // ranges can overlap, so memmove is needed.
    std::memmove(y + at + textLen, y + at + len, n - at - len);
    std::memcpy(y + at, text, textLen);
    n += textLen - len;
    y[n] = 0;
    fuzo += textLen - len;
    return true;
  }
};

}  // namespace

// The clause takes the working reading, its ancillary length and a
// notation made of its stem notation and the ancillary reading in
// hiragana; the record gets the new text. Anything refused puts the
// clause back as it was.
static int TakeWork(CConvertEngine* ce, CBunsetu& clause, tag_PRFREPLACE* record, const Work& work) {
  HTBL2* w = clause.GetWordInfo();
  const WCHAR* m = clause.GetMentionString();
  if (ce == nullptr || w == nullptr || m == nullptr || work.stem < 0 || work.stem > work.n) return 0;
  const int units = w->WordHyoLen / 2;
  // The stem notation must lie within the clause's present notation, as that is where it is copied
  // from.
  if (units > kNotationMax || units > clause.GetMentionLen() / 2) return 0;
  WCHAR text[kNotationMax + 1] = {};
  std::memcpy(text, m, units * sizeof(WCHAR));
  // A kana code makes at most one unit.
  if (units + (work.n - work.stem) > kNotationMax) return 0;
  const int added = ce->ReadToStringW(1, work.y + work.stem, work.n - work.stem, text + units);
  if (added < 0 || units + added > kNotationMax) return 0;
  text[units + added] = 0;

  // What to put back when the clause refuses a part.
  unsigned char oldYomi[CTmpBunsetu::kYomiMax + 1] = {};
  const int oldN = clause.GetKanaLen();
  if (oldN > CTmpBunsetu::kYomiMax) return 0;
  std::memcpy(oldYomi, clause.GetKanaString(), oldN);
  // Taken before the replacement, for afterwards the clause would report the length of the new
  // notation.
  const WORD previous = static_cast<WORD>(clause.GetMentionLen() / 2);

  if (!clause.ReplaceKanaString(work.y)) return 0;
  if (!clause.ReplaceMentionString(text)) {
    clause.ReplaceKanaString(oldYomi);
    return 0;
  }
  // Fetched again because the replacements may have changed what the earlier pointer refers to.
  w = clause.GetWordInfo();
  w->FuzoYomiLen = static_cast<BYTE>(work.fuzo);
  // Written after both replacements succeeded, so a refused step leaves the last accepted reading
  // in the record, and the next step starts from that. wReplaceLen and wTextLen are in units,
  // unlike wSaveHyokiLen, which is in bytes.
  if (record != nullptr) {
    record->wReplaceLen = previous;
    std::memcpy(record->wzText, text, (units + added + 1) * sizeof(WCHAR));
    record->wTextLen = static_cast<WORD>(units + added);
    work.To(*record);
  }
  return 1;
}

// Overwrites one code by one, so lengths and the morpheme ends in the list stay valid for the step
// after it. A single position without ﾝ drops the whole correction; the changes so far were made
// on the copy.
int CAnalysis::PrfCorrectBrokenHatuon(CBunsetu& clause, short count, const tag_KEITAISO* list,
                                      tag_PRFREPLACE* record) {
  short positions[Found::kMax] = {};
  if (record == nullptr || !PrfIsBrokenHatuon(clause, count, list, positions)) return 0;
  Work work = Work::From(*record);
  for (int k = Found::kMax - 1; k >= 0; --k) {
    const int p = positions[k];
    if (p == 0) continue;
    if (p < 0 || p >= work.n || work.y[p] != kN) return 0;
    work.y[p] = kNo;
  }
  return TakeWork(m_pEngine, clause, record, work);
}

int CAnalysis::PrfCorrectBrokenInuki(CBunsetu& clause, short count, const tag_KEITAISO* list,
                                     tag_PRFREPLACE* record) {
  short positions[Found::kMax] = {};
  if (record == nullptr || !PrfIsBrokenInuki(clause, count, list, positions)) return 0;
  Work work = Work::From(*record);
  static constexpr unsigned char kI[] = {"ｲ"_yomi.b[0]};
  // Goes from the last position to the first: an insertion shifts the codes behind it, and the
  // positions still to come lie before it.
  for (int k = Found::kMax - 1; k >= 0; --k) {
    const int p = positions[k];
    if (p == 0) continue;
    // Confirms that the insertion point stands right behind ﾃ, or behind ﾃ and a voiced mark for
    // で. Anything else means the positions do not fit the working reading.
    const bool te = (p >= 1 && p <= work.n && work.y[p - 1] == "ﾃ"_yomi.b[0]) ||
                    (p >= 2 && p <= work.n && work.y[p - 2] == "ﾃ"_yomi.b[0] && work.y[p - 1] == kDakuten);
    if (!te || !work.Splice(p, 0, kI, 1)) return 0;
  }
  return TakeWork(m_pEngine, clause, record, work);
}

// Whether the morpheme that starts at `end` of the working reading is いい
// or a form of よい: the grammar keeps なきゃいい in one clause, where the
// adjective is no clause of its own.
static bool AdjectiveIiFollows(const tag_KEITAISO* list, const Work& work, int end) {
  for (int k = 0; k + 1 < tag_KEITAISO::kListSize && list[k].end != 0; ++k) {
    if (list[k].end != end || list[k + 1].end <= end || list[k + 1].end > work.n) continue;
    const int len = list[k + 1].end - end;
    const unsigned char* y = work.y + end;
    return (len == 2 && y[0] == "ｲ"_yomi.b[0] && y[1] == "ｲ"_yomi.b[0]) || y[0] == "ﾖ"_yomi.b[0];
  }
  return false;
}

// Rewrites every recorded match of one pack on a copy, then hands it to TakeWork. The rows must
// come from the same pack as `pack`, as they are indexes into it. One mismatch or overflow gives
// up all rewrites of the call.
int CAnalysis::PrfCorrectBrokenSub(CBunsetu& clause, short, const tag_KEITAISO* list, tag_PRFREPLACE* record,
                                   const tagBROKEN_PACK* pack, const short* positions, const short* rows) {
  if (record == nullptr || list == nullptr || pack == nullptr) return 0;
  Work work = Work::From(*record);
  // なきゃ before いい or よい is なければ, whether the adjective is the next
  // clause or the next morpheme.
  bool beforeIi = false;
  const short next = static_cast<short>(clause.GetCurrentPos() + 1);
  if (next < clause.GetTotal()) {
    const HTBL2* n = clause.GetWordInfo(next);
    const unsigned char* y = clause.GetKanaString(next);
    // The next clause counts when it is an adjective whose stem reading is one code, ｲ or ﾖ, which
    // covers いい and よい with their endings.
    beforeIi =
        n != nullptr && y != nullptr && (HinsiView(n->HinsiInfo).VerbClass() & hinbit::kAdjective) != 0 &&
        clause.GetKanaLen(next) - n->FuzoYomiLen == 1 && (y[0] == "ｲ"_yomi.b[0] || y[0] == "ﾖ"_yomi.b[0]);
  }
  int rewritten = 0;
  // Last position first, since rewrites may change the length and would shift the positions behind
  // them.
  for (int k = Found::kMax - 1; k >= 0; --k) {
    const int p = positions[k];
    if (p == 0) continue;
    int r = rows[k];
    if (pack[r].back < 0) continue;
    // The row number has this meaning in BrokenPack alone, so the pack is compared as well. Both
    // ﾅｷｬ rows have the same back, so the position stays right after the step to the next row: ﾅｷｬ
    // becomes ﾅｹﾚﾊﾞ instead of ﾅｸﾃﾊ.
    if (pack == BrokenPack && r == kNakyaRow && (beforeIi || AdjectiveIiFollows(list, work, p + pack[r].back)))
      ++r;
    const tagBROKEN_PACK& row = pack[r];
    if (p < 0 || p >= work.n || work.y[p] != row.check) return 0;
    const int f = PackLen(row.broken), w = PackLen(row.written);
    const int kept = f - row.back;  // codes of the colloquial reading before the position
    // For ﾅｷｬ, f is 3 and back 2, so one code is kept; of the written ﾅｸﾃﾊ the remaining three
    // codes ｸﾃﾊ replace ｷｬ.
    if (kept < 0 || kept > w || !work.Splice(p, row.back, row.written + kept, w - kept)) return 0;
    ++rewritten;
  }
  // When the matches were all rows that are not rewritten, such as じゃ, the clause is left alone
  // and 0 is returned.
  return rewritten != 0 ? TakeWork(m_pEngine, clause, record, work) : 0;
}

namespace {

// A pack correction: its detector and its pack.
using PackDetector = bool (CAnalysis::*)(const CBunsetu&, short, const tag_KEITAISO*, short*, short*) const;

}  // namespace

// Detects again to get the positions, as the check does not store them. The arrays start zeroed so
// that unused slots read as position 0 and are skipped.
static int CorrectWithPack(CAnalysis& a, CBunsetu& clause, short count, const tag_KEITAISO* list,
                           tag_PRFREPLACE* record, PackDetector detect, const tagBROKEN_PACK* pack) {
  short positions[Found::kMax] = {}, rows[Found::kMax] = {};
  if (!(a.*detect)(clause, count, list, positions, rows)) return 0;
  return a.PrfCorrectBrokenSub(clause, count, list, record, pack, positions, rows);
}

int CAnalysis::PrfCorrectBrokenMorph(CBunsetu& clause, short count, const tag_KEITAISO* list,
                                     tag_PRFREPLACE* record) {
  return CorrectWithPack(*this, clause, count, list, record, &CAnalysis::PrfIsBrokenMorph, BrokenPack);
}
int CAnalysis::PrfCorrectBrokenHiteiNn(CBunsetu& clause, short count, const tag_KEITAISO* list,
                                       tag_PRFREPLACE* record) {
  return CorrectWithPack(*this, clause, count, list, record, &CAnalysis::PrfIsBrokenHiteiNn, HiteiNnPack);
}
int CAnalysis::PrfCorrectBrokenChauTesimau(CBunsetu& clause, short count, const tag_KEITAISO* list,
                                           tag_PRFREPLACE* record) {
  return CorrectWithPack(*this, clause, count, list, record, &CAnalysis::PrfIsBrokenChauTesimau, ChauTesimauPack);
}
int CAnalysis::PrfCorrectBrokenChaTeha(CBunsetu& clause, short count, const tag_KEITAISO* list,
                                       tag_PRFREPLACE* record) {
  return CorrectWithPack(*this, clause, count, list, record, &CAnalysis::PrfIsBrokenChaTeha, ChaTehaPack);
}

// Saves the clause, then runs six corrections in turn, each starting from the reading the last
// accepted one left in the record. Returns nonzero when at least one of them changed the clause.
int CAnalysis::PrfCorrectBroken(CBunsetu& clause, tag_PRFREPLACE* record) {
  Clause c;
  if (record == nullptr || m_pEngine == nullptr || !Read(clause, c) || c.m == nullptr) return 0;
  // The clause as it was, for the restore.
  const int units = clause.GetMentionLen() / 2;
  if (units > kNotationMax || c.n > kWorkYomiMax) return 0;
  // The save comes before the style test, so the record holds the clause's present state for
  // PrfRestoreBroken even when nothing is corrected.
  std::memset(record->wzSaveHyoki, 0, sizeof record->wzSaveHyoki);
  std::memcpy(record->wzSaveHyoki, c.m, units * sizeof(WCHAR));
  record->wSaveHyokiLen = static_cast<WORD>(units * 2);
  std::memset(record->szSaveYomi, 0, sizeof record->szSaveYomi);
  std::memcpy(record->szSaveYomi, c.y, c.n);
  record->wSaveYomiLen = static_cast<WORD>(c.n);
  record->wSaveFuzoLen = c.w->FuzoYomiLen;
  // Regional and literary styles keep their own forms.
  if (m_pEngine->ExpressionStyle != 0) return 0;

  tag_KEITAISO list[tag_KEITAISO::kListSize] = {};
  short count = PrfParseFuzokugo(clause, list);
  std::memset(record->szWorkYomi, 0, sizeof record->szWorkYomi);
  std::memcpy(record->szWorkYomi, c.y, c.n);
  // The stem length is set once here; the corrections change the ancillary length and leave this
  // one as it is.
  record->nWorkGokanLen = static_cast<SHORT>(c.n - c.w->FuzoYomiLen);
  record->nWorkFuzoLen = c.w->FuzoYomiLen;

  int done = PrfCorrectBrokenHatuon(clause, count, list, record);
  // Uses the list parsed before the ん correction, which is possible because that one keeps every
  // length.
  done |= PrfCorrectBrokenInuki(clause, count, list, record);
  using Correction = int (CAnalysis::*)(CBunsetu&, short, const tag_KEITAISO*, tag_PRFREPLACE*);
  for (Correction step : {&CAnalysis::PrfCorrectBrokenMorph, &CAnalysis::PrfCorrectBrokenHiteiNn,
                          &CAnalysis::PrfCorrectBrokenChauTesimau, &CAnalysis::PrfCorrectBrokenChaTeha}) {
    // The い insertion and the pack rewrites can move the morpheme ends, so the changed clause is
    // parsed anew before each step; with the old list the positions would point at wrong codes.
    std::memset(list, 0, sizeof list);
    count = PrfParseFuzokugo(clause, list);
    done |= (this->*step)(clause, count, list, record);
  }
  return done;
}

// A saved reading length of 0 means that nothing was saved, and the clause is left untouched.
int CAnalysis::PrfRestoreBroken(CBunsetu& clause, tag_PRFREPLACE* record) {
  if (record == nullptr || record->wSaveYomiLen == 0) return 0;
  WCHAR hyoki[kNotationMax + 1] = {};
  const int units = record->wSaveHyokiLen / 2;
  if (units > kNotationMax) return 0;
  std::memcpy(hyoki, record->wzSaveHyoki, units * sizeof(WCHAR));
  // One code longer than the saved area, so the reading is terminated even when the area is full.
  unsigned char yomi[sizeof record->szSaveYomi + 1] = {};
  std::memcpy(yomi, record->szSaveYomi, std::min<size_t>(record->wSaveYomiLen, sizeof record->szSaveYomi));
  if (!clause.ReplaceMentionString(hyoki) || !clause.ReplaceKanaString(yomi)) return 0;
  // The ancillary length goes back too; the stem length is derived from it, so the restored
  // reading would otherwise be split at the wrong code.
  HTBL2* w = clause.GetWordInfo();
  if (w != nullptr) w->FuzoYomiLen = static_cast<BYTE>(record->wSaveFuzoLen);
  return 1;
}
