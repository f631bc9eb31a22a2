/*
 * Checks how the engine splits, builds and converts verb and adjective endings together with the
 * ancillary words behind them. A word's conjugation number selects a row of endings, and a byte of
 * form bits says which forms it stands in. CConvertKatuFuzoData carries the ending and the
 * ancillary words as one run of bytes with two lengths. The tests go from the rule tables and this
 * record to the lookup in both directions, and then to ConvertKatuFuzo, which moves a pair from
 * one number to another.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ce/convert_engine.h"
#include "ce/convert_katu_fuzo_data.h"
#include "ce/katu_tables.h"
#include "common/minor_hinsi.h"
#include "reading_text.h"

namespace {

using quibtest::R;
using quibtest::U;

std::string Katu(const CConvertKatuFuzoData& d) {
  return std::string(reinterpret_cast<const char*>(d.Katu()), d.KatuLen());
}

std::string Fuzo(const CConvertKatuFuzoData& d) {
  return std::string(reinterpret_cast<const char*>(d.Fuzo()), d.FuzoLen());
}

TEST(KatuTablesTest, StoredSizesMatchTheRuleData) {
  // Each table as it is stored: a number byte and nine forms, a form a
  // length byte and its bytes or 0xFF when absent.
  int conj = 0;
  for (const KatuTableRow& row : KatuTbl) {
    conj += 1;
    // A two-byte ending counts three bytes and an absent one counts one. A changed, added or
    // dropped ending therefore shows up in the total as soon as its length differs.
    for (const KatuText& f : row.form) conj += f.present() ? 1 + f.len : 1;
  }
  EXPECT_EQ(conj, 374);
  int fuzo = 0;
  int perForm[KATU_FORMS] = {};
  for (const FuzoKatuEntry& e : FuzoKatuTbl) {
    EXPECT_EQ(e.kind, 1);
    fuzo += 3 + e.text.len;
    ++perForm[e.form];
  }
  EXPECT_EQ(fuzo, 1486);
  // The counts add up to 264 entries, which account for 792 of the 1486 bytes at three fixed bytes
  // each. Counting by form catches an entry filed under the wrong form, which the byte total
  // cannot see.
  const int expected[KATU_FORMS] = {38, 18, 71, 18, 65, 1, 47, 3, 3};
  for (int f = 0; f < KATU_FORMS; ++f) EXPECT_EQ(perForm[f], expected[f]) << "form " << f;
}

TEST(KatuFuzoDataTest, LengthLimits) {
  // One byte more than the largest accepted pair of 30 and 30, so the 30 and 31 split reads within
  // the string.
  const std::string bytes(61, '\xB1');
  CConvertKatuFuzoData d;
  EXPECT_EQ(d.SetKatuFuzo(30, 31, U(bytes)), 0);
  EXPECT_EQ(d.KatuLen() + d.FuzoLen(), 0);
  EXPECT_EQ(d.SetKatuFuzo(30, 30, U(bytes)), 1);
  // The two lengths add up to 4, so a check of the sum alone would let this pair through.
  EXPECT_EQ(d.SetKatuFuzo(-1, 5, U(bytes)), 0) << "a negative length is refused";
  EXPECT_EQ(d.SetKatu(31, U(bytes)), 0);
  EXPECT_EQ(d.SetFuzo(31, U(bytes)), 0);

  ASSERT_EQ(d.SetKatuFuzo(1, 2, U(R(u"ｲﾀﾞ"))), 1);
  // The ending grows from one byte to two, so the stored ancillary words have to shift by one byte
  // or be overwritten.
  ASSERT_EQ(d.SetKatu(2, U(R(u"ｷﾏ"))), 1);
  EXPECT_EQ(Fuzo(d), R(u"ﾀﾞ")) << "the ancillary words move behind the new ending";
  // Two parts of 30 bytes, the colon and a terminator need 62 bytes.
  unsigned char text[64];
  d.GetKatuFuzoString(text);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(text)), R(u"ｷﾏ:ﾀﾞ"));
}

TEST(KatuTest, FormsOfAnEnding) {
  struct Case {
    const char* name;
    int number;
    std::u16string text;
    int result;
    int forms;
    int matched;
  };
  // The form bits run from 0x80 for the irrealis through 0x40 continuative, 0x20 conclusive, 0x10
  // attributive and 0x08 hypothetical to 0x04 imperative, and 0x02 marks a variant. The matched
  // count is in bytes of the ending. It can be 0 on success, because some forms of number 33 have
  // an empty ending.
  const Case cases[] = {
      {"ka row continuative", 23, u"ｷﾏｽ", 1, 0x40, 1},
      {"ka row unvoiced euphonic", 23, u"ｲﾀ", 1, 0x42, 1},
      {"one-row imperative exception", 33, u"ﾖ", 1, 0x04, 1},
      {"volitional is no imperative", 33, u"ﾖｳ", 1, 0xC0, 0},
      {"conclusive and attributive", 35, u"ｽﾙ", 1, 0x30, 2},
      {"hypothetical and imperative", 23, u"ｹ", 1, 0x0C, 1},
      {"nothing matches", 23, u"ﾏ", 0, 0, 0},
      {"non-conjugating before sa", 1, u"ｻｾ", 0, 0, 0},
      {"non-conjugating with a single sa", 1, u"ｻ", 1, 0, 0},
      {"suru noun before shi", 9, u"ｼﾀ", 1, 0, 0},
      {"no row, not a noun", 14, u"ｼ", 1, 0, 0},
  };
  for (const Case& c : cases) {
    std::string text = R(c.text);
    // Start values that no row expects, so a failed lookup must be seen to write both outputs as
    // well.
    unsigned char forms = 0xEE;
    int matched = -1;
    EXPECT_EQ(
        CConvertEngine::getKatu(c.number, U(text), static_cast<int>(text.size()), &forms, &matched),
        c.result)
        << c.name;
    EXPECT_EQ(forms, c.forms) << c.name;
    EXPECT_EQ(matched, c.matched) << c.name;
  }
}

TEST(KatuTest, EndingOfAForm) {
  struct Case {
    const char* name;
    unsigned char forms;
    int number;
    int result;
    std::u16string ending;
  };
  // When several bits are set, one form has to win: 0x84 gives the imperative ending and not the
  // irrealis one. An empty ending is a success for number 23 in form 0x01 but a failure where the
  // number has no such form.
  const Case cases[] = {
      {"suru conclusive", 0x20, 35, 1, u"ｽﾙ"},
      {"adjective has no imperative", 0x04, 37, 0, u""},
      {"no ending at all", 0x01, 23, 1, u""},
      {"imperative wins over irrealis", 0x84, 23, 1, u"ｹ"},
      {"voiced euphonic of ma row", 0x82, 29, 1, u"ﾝ"},
      {"volitional", 0x22, 23, 1, u"ｺ"},
      {"no row", 0x20, 1, 0, u""},
  };
  for (const Case& c : cases) {
    CConvertKatuFuzoData out;
    // The old ending is there to be replaced, and on failure it must be cleared rather than left
    // behind.
    out.SetKatuFuzo(1, 1, U(R(u"ﾜﾈ")));
    EXPECT_EQ(CConvertEngine::getOutKatu(c.forms, c.number, &out), c.result) << c.name;
    EXPECT_EQ(Katu(out), R(c.ending)) << c.name;
    EXPECT_EQ(Fuzo(out), R(u"ﾈ")) << c.name << ": the ancillary words stay";
  }
  CConvertKatuFuzoData out;
  EXPECT_EQ(CConvertEngine::GetSyuusiKatu(23, &out), 1);
  EXPECT_EQ(Katu(out), R(u"ｸ"));
  // The record still holds the ending of number 23, so the empty result shows that an empty
  // conclusive ending overwrites it.
  EXPECT_EQ(CConvertEngine::GetSyuusiKatu(39, &out), 1);
  EXPECT_EQ(Katu(out), "");
}

TEST(KatuTest, AddingForms) {
  unsigned char set = 0x80;
  EXPECT_EQ(CConvertEngine::cnvKatuType(&set, 2), 1);
  EXPECT_EQ(set, 0xC0);
  EXPECT_EQ(CConvertEngine::cnvKatuType(&set, 3), 1);
  EXPECT_EQ(set, 0x42) << "a variant replaces the set";
  EXPECT_EQ(CConvertEngine::cnvKatuType(&set, 4), 0);
  EXPECT_EQ(set, 0x42) << "a variant stands alone";
  // The set still holds the variant 0x42, which has just refused an addition, so it is emptied
  // before type 9 is tried.
  set = 0;
  EXPECT_EQ(CConvertEngine::cnvKatuType(&set, 9), 1);
  EXPECT_EQ(set, 0);
}

// The part-of-speech table of a word of `number` standing in `forms`.
struct Table {
  unsigned char t[HINSI_TBL_SIZE];
  Table(int number, unsigned char forms) {
    CMinorHinsi h;
    h.SetHinsiNo(number);
    // The bytes are copied because h ends with the constructor. t is an array member, so sizeof
    // gives the whole table and not a pointer size.
    std::memcpy(t, h.GetHinsitbl(), sizeof t);
    // Byte 19 holds the forms the word stands in. It has to be set after the copy, which would
    // overwrite it.
    t[19] = forms;
  }
};

TEST(KatuTest, ConvertEndingAndAncillaryWords) {
  struct Case {
    const char* name;
    int fromNumber;
    unsigned char fromForms;
    std::u16string ending;
    std::u16string fuzo;
    int keep;
    int toNumber;
    int result;
    std::u16string outEnding;
    std::u16string outFuzo;
    int outForms;
  };
  // In the first row the ending and "ta" of number 23 in form 0x42 become the nasal ending and
  // "da" of number 29, and the form byte becomes 0x82. A result of 0 still fills the output: the
  // ending falls back to the conclusive one and the ancillary words are dropped. An outForms of -1
  // leaves the form byte unchecked.
  const Case cases[] = {
      {"ka row ita to ma row nda", 23, 0x42, u"ｲ", u"ﾀ", 0, 29, 1, u"ﾝ", u"ﾀﾞ", 0x82},
      {"ka row ita to one-row ta", 23, 0x42, u"ｲ", u"ﾀ", 0, 33, 1, u"", u"ﾀ", 0x40},
      {"ka row ita to ra row tta", 23, 0x42, u"ｲ", u"ﾀ", 0, 30, 1, u"ｯ", u"ﾀ", 0x42},
      {"ma row nda to ka row ita", 29, 0x82, u"ﾝ", u"ﾀﾞ", 0, 23, 1, u"ｲ", u"ﾀ", 0x42},
      {"ma row nda to one-row ta", 29, 0x82, u"ﾝ", u"ﾀﾞ", 0, 33, 1, u"", u"ﾀ", 0x40},
      {"causative kept: seru to saseru", 23, 0x80, u"ｶ", u"ｾﾙ", 1, 33, 1, u"", u"ｻｾﾙ", 0x80},
      {"causative not kept", 23, 0x80, u"ｶ", u"ｾﾙ", 0, 33, 0, u"ﾙ", u"", -1},
      {"one-row volitional to ka row", 33, 0x40, u"", u"ﾖｳ", 0, 23, 1, u"ｺ", u"ｳ", 0x22},
      {"negative to suru", 23, 0x80, u"ｶ", u"ﾅｲ", 0, 35, 1, u"ｼ", u"ﾅｲ", 0x80},
      {"causative to suru", 23, 0x80, u"ｶ", u"ｾﾙ", 1, 35, 1, u"ｻ", u"ｾﾙ", 0x80},
      {"same word keeps everything", 23, 0x42, u"ｲ", u"ﾀ", 0, 23, 1, u"ｲ", u"ﾀ", -1},
      {"noun for a verb: conclusive only", 23, 0x42, u"ｲ", u"ﾀ", 0, 1, 0, u"", u"", -1},
      {"word without ending", 23, 0x42, u"ｲ", u"ﾀ", 0, 15, 0, u"", u"", -1},
  };
  for (const Case& c : cases) {
    Table from(c.fromNumber, c.fromForms);
    CConvertKatuFuzoData in;
    std::string e = R(c.ending);
    std::string a = R(c.fuzo);
    // The record takes one run with the ending first, and the lengths count bytes, so a voiced
    // kana counts as two.
    in.SetKatuFuzo(static_cast<int>(e.size()), static_cast<int>(a.size()), U(e + a));
    CConvertKatuFuzoData out;
    unsigned char forms = 0xEE;
    EXPECT_EQ(CConvertEngine::ConvertKatuFuzo(from.t, &in, 0, c.toNumber, &out, &forms, c.keep),
              c.result)
        << c.name;
    EXPECT_EQ(Katu(out), R(c.outEnding)) << c.name;
    EXPECT_EQ(Fuzo(out), R(c.outFuzo)) << c.name;
    if (c.outForms >= 0) {
      EXPECT_EQ(forms, c.outForms) << c.name;
    }
  }
}

TEST(KatuTest, ConvertWithoutATable) {
  CConvertKatuFuzoData in;
  in.SetKatuFuzo(1, 1, U(R(u"ｲﾀ")));
  CConvertKatuFuzoData out;
  unsigned char forms = 0;
  EXPECT_EQ(CConvertEngine::ConvertKatuFuzo(nullptr, &in, 0, 29, &out, &forms, 0), 0);
  EXPECT_EQ(Katu(out), R(u"ﾑ")) << "the conclusive ending of the new word";
  EXPECT_EQ(CConvertEngine::ConvertKatuFuzo(nullptr, &in, 0, 241, &out, &forms, 0), 1);
  EXPECT_EQ(Fuzo(out), R(u"ﾀ")) << "number 241 keeps everything";
  EXPECT_EQ(CConvertEngine::ConvertKatuFuzo(nullptr, nullptr, 0, 29, &out, &forms, 0), 0);

  // The record may be converted in place.
  Table from(23, 0x42);
  // Source and target are the same record, so the ancillary words must be read before the new
  // ending is written over them. The earlier calls wrote to out, so in still holds its first
  // contents.
  EXPECT_EQ(CConvertEngine::ConvertKatuFuzo(from.t, &in, 0, 29, &in, &forms, 0), 1);
  EXPECT_EQ(Katu(in), R(u"ﾝ"));
  EXPECT_EQ(Fuzo(in), R(u"ﾀﾞ"));
}

TEST(KatuTest, FormsThatTheAncillaryWordsNeed) {
  CConvertKatuFuzoData in;
  in.SetKatuFuzo(1, 2, U(R(u"ｶﾅｲ")));
  // The result is what the ancillary words ask for, limited to the forms in byte 19: the negative
  // asks for 0x80, which a word standing in 0x40 cannot supply.
  EXPECT_EQ(CConvertEngine::getInKatu(Table(23, 0x80).t, &in, 0), 0x80);
  EXPECT_EQ(CConvertEngine::getInKatu(Table(23, 0x40).t, &in, 0), 0)
      << "the word does not stand in the irrealis";
  in.SetFuzo(2, U(R(u"ﾀﾞ")));
  EXPECT_EQ(CConvertEngine::getInKatu(Table(29, 0x82).t, &in, 0), 0x82);
  in.SetFuzo(1, U("x"));
  EXPECT_EQ(CConvertEngine::getInKatu(Table(23, 0x24).t, &in, 0), 0x24)
      << "ancillary words without kana: the word's own forms";
  in.SetFuzo(2, U(R(u"ﾏｽ")));
  EXPECT_EQ(CConvertEngine::getInKatu(Table(1, 0x20).t, &in, 0), 0x20) << "not a verb";
}

TEST(KatuTest, DictionaryFormOfAWord) {
  CConvertEngine ce(nullptr);
  WCHAR out[128] = {};
  EXPECT_EQ(ce.GetSyuusikeiHyoki(out, u"書", 1, 23), 1);
  EXPECT_EQ(std::u16string(out), u"書く");
  EXPECT_EQ(ce.GetSyuusikeiHyoki(out, u"勉強", 2, 35), 1);
  EXPECT_EQ(std::u16string(out), u"勉強する");
  // A number without a conjugation row returns the stem as it is. The buffer still holds the
  // longer previous result, so the terminator must be written too.
  EXPECT_EQ(ce.GetSyuusikeiHyoki(out, u"山", 1, 1), 1);
  EXPECT_EQ(std::u16string(out), u"山");
}

}  // namespace
