// The proof-reading comment data of dictionary words: the match records
// (the ancillary-word pattern, the reading and notation before the word,
// the corrected form already written); the comments of misuse, misreading
// and kana usage, with the misuse's insertion into the text and its
// replacements inflected like the clause; name changes, correction tips,
// how-to and colloquial comments, and homophone groups.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ce/convert_engine.h"
#include "ce/convert_katu_fuzo_data.h"
#include "ce/kousei_mode.h"
#include "ce/naka/analysis.h"
#include "ce/naka/bunsetu.h"
#include "ce/naka/cmnt_kind.h"
#include "ce/naka/cmnt_record.h"
#include "ce/naka/douongo_cmnt_data.h"
#include "ce/naka/keitaiso.h"
#include "ce/naka/kousei_cmnt_kinds.h"
#include "ce/naka/prf_fixture.h"
#include "ce/naka/prf_records.h"
#include "common/minor_hinsi.h"

namespace {

using quibtest::CmntRecord;
using quibtest::PrfTest;
using quibtest::W;

// Reading codes of a half-width katakana or ASCII text.
std::vector<unsigned char> Y(const std::u16string& s) {
  std::vector<unsigned char> out;
  // Half-width katakana starts at U+FF61, which maps to code 0xA1, so ﾀ (U+FF80) becomes 0xC0.
  // Lower values are kept but cut to one byte, so full-width kana or kanji passed here would turn
  // into unrelated codes.
  for (char16_t c : s) out.push_back(static_cast<unsigned char>(c >= 0xFF61 ? c - 0xFF61 + 0xA1 : c));
  // The zero ends the text for the code that reads it; a caller that joins two results has to drop
  // the first one's zero, as Tail does.
  out.push_back(0);
  return out;
}

// There are two ways to a result. Goyou builds one comment object whose matching steps a test
// calls directly. Add puts a record into the session's list and Run then goes through
// PrfChkKouseiCmnt, which leaves its message in the comment text of a clause. List and text
// outlive a Run, so a loop that reuses a clause clears both before its next case.
class KouseiCmntTest : public PrfTest {
 protected:
  // A misuse object of clause k whose only match record is `record`.
  std::unique_ptr<CGoyouCmntData> Goyou(short k, const std::u16string& record,
                                        const std::u16string& text = u"正") {
    // The record is a local that ends with this function while the object goes on to the caller,
    // so the object must not depend on it after construction.
    CmntRecord r(CMNT_GOYOU, text, {record});
    return std::make_unique<CGoyouCmntData>(analysis_, k, r.get, 1);
  }
  // Runs the comment data of clause k as the pass does; 1 when commented.
  int Run(short k, int count = 0, const tag_KEITAISO* morphemes = nullptr,
          DWORD* flags = nullptr) {
    CBunsetu view(ce_, session_, k);
    DWORD f = 0;
    tag_PRF_EXPLAININFO explain;
    // 100 lies above every clause number used here. A misuse that matches lowers the limit to the
    // clause where its match starts, so 100 after a run shows that nothing lowered it. Without the
    // reset, the limit of an earlier run would carry over into this one.
    analysis_->m_nKouseiCmntLimit = 100;
    const int r = analysis_->PrfChkKouseiCmnt(view, f, count, morphemes, explain);
    if (flags != nullptr) *flags = f;
    return r;
  }
  // The record is filed under clause k and stays there until the list's init(). A second Add for
  // the same clause without it would leave both records to be met by the next Run.
  void Add(short k, const CmntRecord& r) {
    cmnt_->KouseiCmntDataList().appendAt(analysis_, k, r.get);
  }
  void TearDown() override {
    // The list is emptied before the base class takes down the session the records were made for.
    // The null test covers a test that ends without cmnt_ having been set.
    if (cmnt_ != nullptr) cmnt_->KouseiCmntDataList().init();
    PrfTest::TearDown();
  }
};

// ---- The ancillary-word pattern ---------------------------------------------------

TEST_F(KouseiCmntTest, AncillaryPatterns) {
  // literal is the number of codes matched one by one and katu the number matched through a
  // bracket list: ﾀ[ﾗﾘﾙﾚﾛ] on ﾀﾘ gives 1 for ﾀ and 1 for ﾘ. A negation mark counts in neither. A
  // failed match leaves both at 0, even if its first code fitted. An excluded group has to be
  // there in full to refuse: ^ﾏｽ refuses ﾃﾏｽ and ﾃﾏｽﾖ but lets ﾃﾏ pass.
  const struct {
    const char* what;
    std::u16string pattern, fuzo;
    int match, literal, katu;
  } cases[] = {
      {"an alternative after a literal", u"ﾀ[ﾗﾘﾙﾚﾛ]", u"ﾀﾘ", 1, 1, 1},
      {"an alternative not listed", u"ﾀ[ﾗﾘﾙﾚﾛ]", u"ﾀﾏ", 0, 0, 0},
      {"an empty list", u"ﾀ[]", u"ﾀﾘ", 0, 0, 0},
      {"a list left open", u"ﾀ[ﾘ", u"ﾀﾘ", 0, 0, 0},
      {"a literal past the ancillary part", u"ﾀﾘﾀ", u"ﾀﾘ", 0, 0, 0},
      {"a negation in the ancillary part", u"ﾃ!", u"ﾃﾅｲ", 1, 1, 0},
      {"no negation", u"ﾃ!", u"ﾃﾏｽ", 0, 0, 0},
      {"a character after the negation mark", u"ﾃ!ｲ", u"ﾃﾅｲ", 0, 0, 0},
      {"an excluded continuation", u"ﾃ^ﾏｽ", u"ﾃﾏｽ", 0, 0, 0},
      {"a continuation not excluded", u"ﾃ^ﾏｽ", u"ﾃﾏ", 1, 1, 0},
      {"the second excluded group", u"ﾃ^ﾅｲ^ﾏｽ", u"ﾃﾏｽﾖ", 0, 0, 0},
  };
  for (const auto& c : cases) {
    // The notation is 書 in all cases and only the reading varies, so the result can come only from
    // the codes after ｶ.
    Clauses({{u"ｶ" + c.fuzo, u"書"}});
    Word(0, 1, static_cast<int>(c.fuzo.size()));
    auto d = Goyou(0, u",00,,");
    CBunsetu view(ce_, session_, 0);
    short end = 0;
    const std::vector<unsigned char> p = Y(c.pattern);
    EXPECT_EQ(c.match, d->bChkMatchFuzo(analysis_, view, p.data(), &end)) << c.what;
    EXPECT_EQ(c.literal, d->GetFuzoCount()) << c.what;
    EXPECT_EQ(c.katu, d->GetKatuCount()) << c.what;
    // The match stays inside clause 0, so the end position is still that clause, whether the
    // pattern fits or not.
    EXPECT_EQ(0, end) << c.what;
  }
}

// Past its ancillary part a pattern reads the next clause: an alternative
// tests its first code (nothing after the last clause), a negation must
// be the next clause's な or 無, and the match then ends there.
TEST_F(KouseiCmntTest, APatternReadsIntoTheNextClauseAndNoFurther) {
  // Two things besides the spelling decide a negation: bit 0x02 in byte 15 of the next word, and a
  // stem of one code. The end moves to clause 1 only for a negation. The bracket list that finds ｲ
  // at the start of ｲｸ matches too, but leaves the end at clause 0.
  const struct {
    const char* what;
    std::u16string pattern, nextReading, nextNotation;
    int nextStem;
    BYTE byte15;
    int match;
    short end;
  } cases[] = {
      {"a negation written 無", u"ﾃ!", u"ﾅｲ", u"無い", 1, 0x02, 1, 1},
      {"a negation written な", u"ﾃ!", u"ﾅｲ", u"ない", 1, 0x02, 1, 1},
      {"a word of another class", u"ﾃ!", u"ﾅｲ", u"無い", 1, 0x00, 0, 0},
      {"a longer word", u"ﾃ!", u"ﾅｲ", u"無い", 2, 0x02, 0, 0},
      {"another notation", u"ﾃ!", u"ﾅｲ", u"亡い", 1, 0x02, 0, 0},
      {"the next clause's first code", u"ﾃ[ｲ]", u"ｲｸ", u"行く", 1, 0x00, 1, 0},
      {"not the next clause's first code", u"ﾃ[ｸ]", u"ｲｸ", u"行く", 1, 0x00, 0, 0},
  };
  for (const auto& c : cases) {
    Clauses({{u"ｶﾃ", u"書て"}, {c.nextReading, c.nextNotation}});
    Word(0, 1, 1);
    // The stem length is set through the number of codes left after it. For ﾅｲ a nextStem of 1
    // leaves 1 code, so the stem is ﾅ; a nextStem of 2 leaves none, so all of ﾅｲ is the stem and
    // the negation is refused although byte 15 holds 0x02.
    Word(1, 1, static_cast<int>(c.nextReading.size()) - c.nextStem, 0, 0x10, {{15, c.byte15}});
    auto d = Goyou(0, u",00,,");
    CBunsetu view(ce_, session_, 0);
    short end = 0;
    const std::vector<unsigned char> p = Y(c.pattern);
    EXPECT_EQ(c.match, d->bChkMatchFuzo(analysis_, view, p.data(), &end)) << c.what;
    EXPECT_EQ(c.end, end) << c.what;
  }
  // The last clause: nothing follows, so neither finds its code.
  Clauses({{u"ｶﾃ", u"書て"}});
  Word(0, 1, 1);
  CBunsetu view(ce_, session_, 0);
  auto d = Goyou(0, u",00,,");
  short end = 0;
  // The vector returned by Y is a temporary that lives until the end of the full expression, so
  // its data can be read during the call; a pointer kept beyond the statement would dangle.
  EXPECT_EQ(0, d->bChkMatchFuzo(analysis_, view, Y(u"ﾃ[ｲ]").data(), &end));
  EXPECT_EQ(0, d->bChkMatchFuzo(analysis_, view, Y(u"ﾃ!").data(), &end));
}

// ---- The reading and notation before the word --------------------------------------

TEST_F(KouseiCmntTest, TheTextBeforeTheWord) {
  // A record holds the ancillary pattern, a two-digit number, the reading and the notation wanted
  // before the word; slashes split the last two into parts, matched backwards from the commented
  // clause. With 14 and byte 14 of とても at 0x80, the search from clause 3 steps over clause 2,
  // finds ｶﾞｲ in clause 1 and ｲｷ in clause 0: start 0, skipped 1. With 04, or with byte 14 at 0,
  // it fails and the start stays at 3.
  const struct {
    const char* what;
    std::vector<quibtest::KeySession::Clause> clauses;
    std::u16string record;
    BYTE modifier14;  // byte 14 of the clause before the commented one
    int match;
    short start;
    int skipped;
  } cases[] = {
      {"two parts over two clauses", {{u"ｲｷ", u"生き"}, {u"ｶﾞｲ", u"甲斐"}, {u"ｦ", u"を"}},
       u",04,ｲｷ/ｶﾞｲ,生き/甲斐", 0, 1, 0, 0},
      {"the second part in kana", {{u"ｲｷ", u"生き"}, {u"ｶﾞｲ", u"がい"}, {u"ｦ", u"を"}},
       u",04,ｲｷ/ｶﾞｲ,生き/甲斐", 0, 1, 0, 0},
      {"the second part in another kanji", {{u"ｲｷ", u"生き"}, {u"ｶﾞｲ", u"害"}, {u"ｦ", u"を"}},
       u",04,ｲｷ/ｶﾞｲ,生き/甲斐", 0, 0, 2, 0},
      {"two parts need both patterns", {{u"ｲｷ", u"生き"}, {u"ｶﾞｲ", u"甲斐"}, {u"ｦ", u"を"}},
       u",04,ｲｷ/ｶﾞｲ,", 0, 0, 2, 0},
      {"a reading over two clauses", {{u"ｲ", u"胃"}, {u"ｷｶﾞｲ", u"機械"}, {u"ｦ", u"を"}},
       u",00,ｲｷｶﾞｲ,", 0, 1, 0, 0},
      {"a notation in half-width katakana", {{u"ﾃｽﾄ", u"ﾃｽﾄ"}, {u"ｦ", u"を"}},
       u",00,,テスト", 0, 1, 0, 0},
      {"one modifier stepped over", {{u"ｲｷ", u"生き"}, {u"ｶﾞｲ", u"甲斐"}, {u"ﾄﾃﾓ", u"とても"},
                                     {u"ｦ", u"を"}},
       u",14,ｲｷ/ｶﾞｲ,生き/甲斐", 0x80, 1, 0, 1},
      {"no step without the flag", {{u"ｲｷ", u"生き"}, {u"ｶﾞｲ", u"甲斐"}, {u"ﾄﾃﾓ", u"とても"},
                                    {u"ｦ", u"を"}},
       u",04,ｲｷ/ｶﾞｲ,生き/甲斐", 0x80, 0, 3, 0},
      {"no step over a clause that modifies nothing",
       {{u"ｲｷ", u"生き"}, {u"ｶﾞｲ", u"甲斐"}, {u"ﾄﾃﾓ", u"とても"}, {u"ｦ", u"を"}},
       u",14,ｲｷ/ｶﾞｲ,生き/甲斐", 0x00, 0, 3, 0},
      {"the first clause has nothing before it", {{u"ｦ", u"を"}}, u",00,ｦ,", 0, 0, 0, 0},
  };
  Mode(CKouseiMode::KOUSEI_GOYOU, 1);
  for (const auto& c : cases) {
    Clauses(c.clauses);
    const short last = static_cast<short>(c.clauses.size() - 1);
    for (short k = 0; k <= last; ++k) {
      // The whole notation is given as the stem with nothing after it, which suits the empty
      // ancillary pattern of these records.
      Word(k, static_cast<int>(c.clauses[k].notation.size()), 0);
      // Only the clause directly before the commented one gets the case's modifier byte; the
      // others are set to 0, so a step over any other clause would show as an error.
      ce_->WordInfo[k].HinsiInfo[14] = k == last - 1 ? c.modifier14 : 0;
    }
    auto d = Goyou(last, c.record);
    CBunsetu view(ce_, session_, last);
    // A match in the case before has lowered the limit, so it is raised again; otherwise a case
    // that should not match could not be told from one that did.
    analysis_->m_nKouseiCmntLimit = 100;
    EXPECT_EQ(c.match, d->DoProof(analysis_, ce_, view)) << c.what;
    EXPECT_EQ(c.match ? c.start : last, d->getMatchStartPos()) << c.what;
    EXPECT_EQ(c.skipped, d->IsModifierSkipped()) << c.what;
    // A match over several clauses is reported once: from its start.
    EXPECT_EQ(c.match ? c.start : 100, analysis_->m_nKouseiCmntLimit) << c.what;
  }
}

TEST_F(KouseiCmntTest, TheCorrectedFormAlreadyWritten) {
  // The record's text names two accepted forms, 新名 and 別名. 新 followed by 名が with a stem of 1 unit
  // reads 新名 up to the end of the stem, so the first form is found across the clause border. 別名
  // with a stem of 1 unit ends at 別, because 名 then belongs to the ancillary part, and the form is
  // not found.
  const struct {
    const char* what;
    std::vector<quibtest::KeySession::Clause> clauses;
    int stemUnits;
    int written;
  } cases[] = {
      {"the first form over two clauses", {{u"ｼﾝ", u"新"}, {u"ﾒｲｶﾞ", u"名が"}}, 1, 1},
      {"the second form in the word", {{u"ﾍﾞﾂﾒｲｶﾞ", u"別名が"}}, 2, 1},
      {"the ancillary part is not the word", {{u"ﾍﾞﾂﾒｲ", u"別名"}}, 1, 0},
      {"another form", {{u"ｷｭｳ", u"旧"}, {u"ﾒｲ", u"名"}}, 1, 0},
  };
  for (const auto& c : cases) {
    Clauses(c.clauses);
    const short last = static_cast<short>(c.clauses.size() - 1);
    for (short k = 0; k < last; ++k) Word(k, static_cast<int>(c.clauses[k].notation.size()), 0);
    Word(last, c.stemUnits, 0);
    auto d = Goyou(last, u",00,,", u"新名/別名");
    CBunsetu view(ce_, session_, last);
    EXPECT_EQ(c.written, d->bIsSeikaiInclude(analysis_, view)) << c.what;
  }
}

// ---- Messages ---------------------------------------------------------------------

TEST_F(KouseiCmntTest, MisuseAndMisreadingComments) {
  Mode(CKouseiMode::KOUSEI_GOYOU, 1);
  Mode(CKouseiMode::KOUSEI_KANA, 1);
  Clauses({{u"ｲｷ", u"生き"}, {u"ｶﾞｲ", u"甲斐"}, {u"ｦ", u"を"}});
  Word(0, 2, 0);
  Word(1, 2, 0);
  Word(2, 1, 0);
  {
    CmntRecord r(CMNT_GOYOU, u"生きがい", {u",04,ｲｷ/ｶﾞｲ,生き/甲斐"});
    Add(2, r);
    DWORD flags = 0;
    EXPECT_EQ(1, Run(2, 0, nullptr, &flags));
    // The comment goes to the clause where the match ends; the driver may
    // insert it into the text.
    EXPECT_EQ(u"「生きがい」の誤用", Comment(2));
    EXPECT_EQ(2u, flags);
    // The match reaches back two clauses from the を that carries the comment, to 生き in clause 0.
    EXPECT_EQ(0, analysis_->m_nKouseiCmntLimit);
    // Both calls are needed before clause 2 is used again: init() drops the record, which would
    // otherwise match once more, and clearKouseiCmntStr drops the message, which would otherwise
    // still be there to compare with.
    cmnt_->KouseiCmntDataList().init();
    cmnt_->clearKouseiCmntStr(2);
  }
  {
    CmntRecord r(CMNT_GODOKU_AI, u"いきがい", {u",04,ｲｷ/ｶﾞｲ,生き/甲斐"});
    Add(2, r);
    EXPECT_EQ(1, Run(2));
    EXPECT_EQ(u"「いきがい」の誤読", Comment(2));
    EXPECT_EQ(100, analysis_->m_nKouseiCmntLimit) << "a misreading reports every clause";
    cmnt_->KouseiCmntDataList().init();
    cmnt_->clearKouseiCmntStr(2);
  }
  // More than five substitution strings: no match records, never a match.
  CmntRecord many(CMNT_GOYOU, u"正", {u",00,,", u",00,,", u",00,,", u",00,,", u",00,,", u",00,,"});
  Add(2, many);
  // None of the six strings asks for anything in the text, and misuse checking is still on, so the
  // 0 comes from their number alone.
  EXPECT_EQ(0, Run(2));
  EXPECT_EQ(u"", Comment(2));
}

TEST_F(KouseiCmntTest, KanaComments) {
  Mode(CKouseiMode::KOUSEI_KANA, 1);
  // 言った: stem ｲ, ending ｯ, past ﾀ chained to it; a noun shows no ending.
  const tag_KEITAISO verb[] = {{2, 0x80}, {3, 0x20}, {0, 0}};
  const struct {
    const char* what;
    WORD kind;
    bool isVerb;
    std::u16string comment;
  } cases[] = {
      {"wrong kana on a verb", CMNT_KANA, true, u"「ゆった」の誤り"},
      {"wrong kana on a noun", CMNT_KANA, false, u"「ゆ」の誤り"},
      {"a permitted variant", CMNT_KANA_PERMIT, false, u"「ゆ」が本則"},
      {"historical kana", CMNT_KANA_HIST, true, u"歴史的仮名遣い"},
      {"a kana misreading", CMNT_GODOKU, true, u"「ゆった」の誤読"},
  };
  for (const auto& c : cases) {
    Clauses({{u"ｲｯﾀ", u"言った"}});
    if (c.isVerb) {
      // Two codes follow the stem and one of them is the ending, so the correct stem ゆ takes over
      // ｯ and ﾀ and the message shows ゆった. The noun below has the same two codes but no ending,
      // and its message shows ゆ alone.
      Word(0, 1, 2, 1, 0x10, {{15, 0x80}});
    } else {
      Word(0, 1, 2);
    }
    CmntRecord r(c.kind, u"ゆ");
    Add(0, r);
    // The same two morphemes are passed for the noun cases, so it is the word's own data, not this
    // list, that keeps the ending out of their messages.
    EXPECT_EQ(1, Run(0, 2, verb)) << c.what;
    EXPECT_EQ(c.comment, Comment(0)) << c.what;
    cmnt_->KouseiCmntDataList().init();
    cmnt_->clearKouseiCmntStr(0);
  }
  // A word the dictionary marks (byte 6 bit 0x08) is marked as commented
  // by wrong kana and by a misreading, not by a permitted variant.
  for (WORD kind : {CMNT_KANA, CMNT_GODOKU, CMNT_KANA_PERMIT}) {
    Clauses({{u"ｲﾇ", u"犬"}});
    // The entry is held by reference because the run changes it: the marks are read back from
    // TangoNo and byte 9 afterwards.
    HTBL2& w = Word(0, 1, 0, 0, 0x10, {{6, 0x08}});
    CmntRecord r(kind, u"いぬ");
    Add(0, r);
    EXPECT_EQ(1, Run(0)) << kind;
    const bool marked = kind != CMNT_KANA_PERMIT;
    EXPECT_EQ(marked, (w.TangoNo & 0x80000000u) != 0) << kind;
    EXPECT_EQ(marked, (w.HinsiInfo[9] & 0x08) != 0) << kind;
    cmnt_->KouseiCmntDataList().init();
    cmnt_->clearKouseiCmntStr(0);
  }
  // A word of a higher level (byte 12) and the literary style take none.
  Clauses({{u"ｲﾇ", u"犬"}});
  Word(0, 1, 0, 0, 0x10, {{12, 2}});
  CmntRecord r(CMNT_KANA, u"いぬ");
  Add(0, r);
  EXPECT_EQ(0, Run(0));
  // Each obstacle is removed before the next is set, so the two zeros have separate causes. The
  // last run, with neither in place, shows that the same record does give a comment.
  ce_->WordInfo[0].HinsiInfo[12] = 0;
  ce_->ExpressionStyle = 8192;
  EXPECT_EQ(0, Run(0));
  ce_->ExpressionStyle = 0;
  EXPECT_EQ(1, Run(0));
}

TEST_F(KouseiCmntTest, AMisuseCommentInsertedIntoTheText) {
  Mode(CKouseiMode::KOUSEI_GOYOU, 1);
  // The inserted text is the clause followed by the message between ≪ and ≫. For a one-unit
  // comment this adds 8 units (≪「犬」の誤用≫), so 92 units reach exactly 100 and are accepted, while 93
  // make 101 and are refused. A comment of 2 units adds 9, so 95 units come to 104.
  const struct {
    const char* what;
    std::u16string notation, comment;
    int built;
    std::u16string text;
  } cases[] = {
      {"a short clause", u"狗", u"犬", 1, u"狗≪「犬」の誤用≫"},
      {"exactly 100 units", std::u16string(92, u'亜'), u"犬", 1,
       std::u16string(92, u'亜') + u"≪「犬」の誤用≫"},
      {"one unit more", std::u16string(93, u'亜'), u"犬", 0, u""},
      {"95 units and a comment of 2", std::u16string(95, u'亜'), u"子犬", 0, u""},
  };
  for (const auto& c : cases) {
    Clauses({{u"ｸｦ", c.notation}});
    Word(0, static_cast<int>(c.notation.size()), 1);
    auto d = Goyou(0, u"ｦ,00,,", c.comment);
    CBunsetu view(ce_, session_, 0);
    tag_PRFREPLACE record{};
    EXPECT_EQ(c.built, d->GetReplaceInfo(analysis_, ce_, view, record, 0, 0)) << c.what;
    EXPECT_EQ(c.text, std::u16string(record.wzText)) << c.what;
    // The length of the clause is expected even when no text was built, so it does not tell
    // whether there is a replacement; the return value and the flags do.
    EXPECT_EQ(c.notation.size(), record.wReplaceLen) << c.what;
    EXPECT_EQ(c.built ? PRF_REP_TEXT : 0u, record.dwFlags) << c.what;
  }
}

// ---- Replacements of a misuse ------------------------------------------------------

// The part-of-speech table of a word of `number` standing in `forms`.
std::vector<BYTE> Table(int number, BYTE forms) {
  CMinorHinsi h;
  h.SetHinsiNo(number);
  // The table is copied so that byte 19, which holds the forms the word stands in, can be changed
  // without touching the table inside h.
  std::vector<BYTE> t(h.GetHinsitbl(), h.GetHinsitbl() + HINSI_TBL_SIZE);
  t[19] = forms;
  return t;
}

CConvertKatuFuzoData Tail(const std::u16string& ending, const std::u16string& fuzo) {
  std::vector<unsigned char> e = Y(ending), f = Y(fuzo);
  // The ending's zero goes, so that ending and ancillary words lie in one unbroken run closed by
  // the second zero. ｲ and ﾀ become B2 C0 00, and the two lengths, 1 and 1, tell where the ending
  // stops.
  e.pop_back();
  e.insert(e.end(), f.begin(), f.end());
  CConvertKatuFuzoData d;
  d.SetKatuFuzo(static_cast<int>(ending.size()), static_cast<int>(fuzo.size()), e.data());
  return d;
}

// A word put in place of another takes over its inflection and ancillary
// words where it can, else it stands in its conclusive form.
TEST_F(KouseiCmntTest, AReplacementTakesOverTheInflection) {
  // The return value says whether the tail was carried over. Ending ｲ with ﾀ, moved from a word of
  // number 23 to 読 of number 29, becomes んだ: the ending changes with the new word and た is voiced.
  // With carryOff set the result is the conclusive 読む, and a closing comma survives as 読む、. A noun
  // has no inflection to take the tail, so 本 stands alone and the result is 0.
  const struct {
    const char* what;
    std::u16string yomi, hyoki;
    int number;
    int fromNumber;
    BYTE fromForms;
    std::u16string ending, fuzo;
    int carryOff;
    int carried;
    std::u16string out;
  } cases[] = {
      {"a past carried over", u"ﾖ", u"読", 29, 23, 0x42, u"ｲ", u"ﾀ", 0, 1, u"読んだ"},
      {"carrying off", u"ﾖ", u"読", 29, 23, 0x42, u"ｲ", u"ﾀ", 1, 0, u"読む"},
      {"a final comma is kept", u"ﾖ", u"読", 29, 23, 0x42, u"ｲ", u"ﾀ､", 1, 0, u"読む、"},
      {"a noun for a verb", u"ﾎﾝ", u"本", 1, 23, 0x42, u"ｲ", u"ﾀ", 0, 0, u"本"},
      {"あらない is ない", u"ｱ", u"あ", 30, 30, 0x80, u"ﾗ", u"ﾅｲ", 0, 1, u"ない"},
  };
  for (const auto& c : cases) {
    const std::vector<BYTE> table = Table(c.fromNumber, c.fromForms);
    const CConvertKatuFuzoData tail = Tail(c.ending, c.fuzo);
    WCHAR out[101] = {};
    EXPECT_EQ(c.carried, analysis_->CvtKatuFuzo(Y(c.yomi).data(), W(c.hyoki), c.number, &tail,
                                                table.data(), 0, c.carryOff, nullptr, out, 1))
        << c.what;
    EXPECT_EQ(c.out, std::u16string(out)) << c.what;
  }
  // Without a table there is nothing to carry.
  WCHAR out[101] = {};
  const CConvertKatuFuzoData tail = Tail(u"ｲ", u"ﾀ");
  // The reading is null as well; notation and number are enough for the conclusive form, which is
  // written although the call returns 0.
  EXPECT_EQ(0, analysis_->CvtKatuFuzo(nullptr, W(u"読"), 29, &tail, nullptr, 0, 0, nullptr, out, 1));
  EXPECT_EQ(u"読む", std::u16string(out));
}

TEST_F(KouseiCmntTest, AMisuseOffersItsReplacements) {
  Mode(CKouseiMode::KOUSEI_GOYOU, 1);
  // Several replacements go into one text as open mark, entries with a separator between them,
  // close mark. A single replacement is written without any marks, so code that reads the text has
  // to handle both shapes.
  const std::u16string o(1, PRF_GROUP_OPEN), b(1, PRF_GROUP_SEPARATOR), c(1, PRF_GROUP_CLOSE);
  // The text holds the misused expression, the number of entries, and then the entries as reading,
  // notation and class joined by colons. A slash in the notation divides a prefix from the word,
  // so 良い/書物 is offered as 良い書物. An entry without its class yields no replacement.
  const struct {
    const char* what;
    std::u16string text;
    int built;
    std::u16string replacement;
  } cases[] = {
      {"one entry", u"本,1,ｼｮﾓﾂ:書物:1", 1, u"書物"},
      {"two entries", u"本,2,ｼｮﾓﾂ:書物:1,ﾄｼｮ:図書:1", 1, o + u"書物" + b + u"図書" + c},
      {"a prefix", u"本,1,ｼｮﾓﾂ:良い/書物:1", 1, u"良い書物"},
      {"a reading after its slash", u"本,1,ｼｮ/ｼｮﾓﾂ:書物:1", 1, u"書物"},
      {"no class", u"本,1,ｼｮﾓﾂ:書物", 0, u""},
  };
  for (const auto& k : cases) {
    Clauses({{u"ｺﾉ", u"この"}, {u"ﾎﾝ", u"本"}});
    Word(0, 2, 0);
    Word(1, 1, 0);
    const std::vector<BYTE> noun = Table(1, 0);
    // This overwrites the word's whole part-of-speech table, so it has to come after Word, which
    // sets bytes of the same table.
    std::copy(noun.begin(), noun.end(), ce_->WordInfo[1].HinsiInfo);
    CmntRecord r(CMNT_GOYOU_EX, k.text, {u",00,ｺﾉ,"});
    CGoyouExCmntData d(analysis_, 1, r.get);
    CBunsetu view(ce_, session_, 1);
    tag_PRFREPLACE record{};
    EXPECT_EQ(k.built, d.GetReplaceInfo(analysis_, ce_, view, record, 1, 0)) << k.what;
    EXPECT_EQ(k.replacement, std::u16string(record.wzText)) << k.what;
    if (k.built) {
      // Only 本, the commented clause, is counted as replaced; the two units of この are reported
      // apart as the lead.
      EXPECT_EQ(1, record.wReplaceLen) << k.what;
      EXPECT_EQ(2, record.wLeadLen) << k.what << ": この of the match before the clause";
      EXPECT_EQ(static_cast<DWORD>(PRF_REP_TEXT), record.dwFlags) << k.what;
    }
  }
  // The comment names the misused expression.
  Clauses({{u"ｺﾉ", u"この"}, {u"ﾎﾝ", u"本"}});
  Word(0, 2, 0);
  Word(1, 1, 0);
  CmntRecord r(CMNT_GOYOU_EX, u"この本,1,ｼｮﾓﾂ:書物:1", {u",00,ｺﾉ,"});
  Add(1, r);
  DWORD flags = 0;
  EXPECT_EQ(1, Run(1, 0, nullptr, &flags));
  EXPECT_EQ(u"「この本」の誤用", Comment(1));
  // A misuse that brings replacements sets 1, while the plain misuse in
  // MisuseAndMisreadingComments sets 2.
  EXPECT_EQ(1u, flags);
}

// ---- Name changes -----------------------------------------------------------------

TEST_F(KouseiCmntTest, NameChanges) {
  Mode(CKouseiMode::KOUSEI_NAMECHANGE, 1);
  struct C {
    std::u16string reading, notation;
    int stemUnits, fuzo;
    BYTE byte13;
  };
  const C seiron{u"ｾｲﾛﾝ", u"セイロン", 4, 0, 0};
  // Byte 13 at 0x80 on a neighbour is not enough to hold the comment back: 前 has it but needs の,
  // and 紅茶 has it but no longer counts once の stands between it and the name. A ・ in between does
  // not break the link to ティー. In 新セイロン the neighbour has no such bit; there the text wanted by
  // the record is already written.
  const struct {
    const char* what;
    std::vector<C> clauses;  // the last one is commented
    std::u16string text;
    std::u16string comment;  // empty: none
  } cases[] = {
      {"the name alone", {seiron}, u"スリランカ", u"地名変更「→スリランカ」"},
      {"旧 before it", {{u"ｷｭｳ", u"旧", 1, 0, 0x80}, seiron}, u"スリランカ", u""},
      {"昔の before it", {{u"ﾑｶｼﾉ", u"昔の", 1, 1, 0x80}, seiron}, u"スリランカ", u""},
      {"昔は before it", {{u"ﾑｶｼﾊ", u"昔は", 1, 1, 0x80}, seiron}, u"スリランカ", u""},
      {"前の before it", {{u"ﾏｴﾉ", u"前の", 1, 1, 0x80}, seiron}, u"スリランカ", u""},
      {"前 alone before it", {{u"ﾏｴ", u"前", 1, 0, 0x80}, seiron}, u"スリランカ",
       u"地名変更「→スリランカ」"},
      {"紅茶 after it", {seiron, {u"ｺｳﾁｬ", u"紅茶", 2, 0, 0x80}}, u"スリランカ", u""},
      {"・ティー after it", {seiron, {u"･", u"・", 1, 0, 0}, {u"ﾃｨｰ", u"ティー", 3, 0, 0x80}},
       u"スリランカ", u""},
      {"の and 紅茶 after it", {{u"ｾｲﾛﾝﾉ", u"セイロンの", 4, 1, 0}, {u"ｺｳﾁｬ", u"紅茶", 2, 0, 0x80}},
       u"スリランカ", u"地名変更「→スリランカ」"},
      {"ミス before サイゴン", {{u"ﾐｽ", u"ミス", 2, 0, 0x80}, {u"ｻｲｺﾞﾝ", u"サイゴン", 4, 0, 0}},
       u"ホーチミン", u""},
      {"the new name already written", {{u"ｼﾝ", u"新", 1, 0, 0}, seiron}, u"新セイロン", u""},
  };
  for (const auto& k : cases) {
    std::vector<quibtest::KeySession::Clause> clauses;
    for (const C& c : k.clauses) clauses.push_back({c.reading, c.notation});
    // The commented clause is the old name: the last, or the first when a
    // word follows it.
    const bool follows = k.clauses.size() > 1 && k.clauses[0].reading.rfind(u"ｾｲﾛﾝ", 0) == 0;
    // The prefix test also takes セイロンの, so with 紅茶 behind it clause 0 is commented. For 旧 and セイロン
    // the first reading is another word and clause 1 is commented. The name alone gives 0 on
    // either path.
    const short at = follows ? 0 : static_cast<short>(k.clauses.size() - 1);
    Clauses(clauses);
    for (short i = 0; i < static_cast<short>(k.clauses.size()); ++i)
      Word(i, k.clauses[i].stemUnits, k.clauses[i].fuzo, 0, 0x10, {{13, k.clauses[i].byte13}});
    CmntRecord r(CMNT_NAME_CHANGE, k.text, {u"10,,"});
    Add(at, r);
    EXPECT_EQ(k.comment.empty() ? 0 : 1, Run(at)) << k.what;
    EXPECT_EQ(k.comment, Comment(at)) << k.what;
    cmnt_->KouseiCmntDataList().init();
    cmnt_->clearKouseiCmntStr(at);
  }
}

TEST_F(KouseiCmntTest, ANameChangeReplacesTheOldNameUnlessOnlyItsReadingChanged) {
  Mode(CKouseiMode::KOUSEI_NAMECHANGE, 1);
  const std::u16string o(1, PRF_GROUP_OPEN), b(1, PRF_GROUP_SEPARATOR), c(1, PRF_GROUP_CLOSE);
  // The number at the head of the record picks the heading of the comment. The note in 甲(注) is
  // shown in the comment but left out of the replacement, and the clause's に follows the closing
  // mark once for both names. When the old name starts in the clause before, both clauses are
  // replaced: 大宮 and 市に make 4 units.
  const struct {
    const char* what;
    std::u16string record, text, comment;
    int built;
    std::u16string replacement;
    int replaced;
  } cases[] = {
      {"two new names, one annotated", u"20,,", u"甲(注)/乙", u"名称変更「→甲(注)/乙」", 1,
       o + u"甲" + b + u"乙" + c + u"に", 2},
      {"an old form before the word", u"06,ｵｵﾐﾔ,大宮", u"さいたま", u"合併「大宮市→さいたま」",
       1, u"さいたまに", 4},
      {"a municipality read anew", u"02,ｵｵﾐﾔ,大宮", u"おおみや市", u"読み変更「おおみやし→おおみや市」",
       0, u"", 0},
  };
  for (const auto& k : cases) {
    Clauses({{u"ｵｵﾐﾔ", u"大宮"}, {u"ｼﾆ", u"市に"}});
    Word(0, 2, 0);
    Word(1, 1, 1);
    CmntRecord r(CMNT_NAME_CHANGE, k.text, {k.record});
    Add(1, r);
    EXPECT_EQ(1, Run(1)) << k.what;
    EXPECT_EQ(k.comment, Comment(1)) << k.what;
    CKouseiCmntData* d = cmnt_->getKouseiCmntFirstAt(1);
    ASSERT_NE(nullptr, d);
    CBunsetu view(ce_, session_, 1);
    tag_PRFREPLACE record{};
    EXPECT_EQ(k.built, d->GetReplaceInfo(analysis_, ce_, view, record, 1, 0)) << k.what;
    EXPECT_EQ(k.replacement, std::u16string(record.wzText)) << k.what;
    EXPECT_EQ(k.replaced, record.wReplaceLen) << k.what;
    // d was taken from this list, so the list is emptied only after the last use of d.
    cmnt_->KouseiCmntDataList().init();
    cmnt_->clearKouseiCmntStr(1);
  }
}

// ---- Correction tips, how-to and colloquial comments -------------------------------

TEST_F(KouseiCmntTest, CorrectionTips) {
  Mode(CKouseiMode::KOUSEI_MODE, 1);
  ce_->CorrectTipMode = 1;
  const std::u16string o(1, PRF_GROUP_OPEN), b(1, PRF_GROUP_SEPARATOR), c(1, PRF_GROUP_CLOSE);
  // Kind 2 picks from four forms, numbered 0 to 3: the address without its first N units, the
  // string R with the full address, R with the shortened address, and R alone. With N 2, 東京港区
  // shortens to 港区. With N 0 nothing is cut, so 0 and 2 drop out and 1 and 3 remain; with R empty
  // only 0 remains. order gives the sequence, and a 0 that occurs twice in it does not offer 港区
  // twice.
  const struct {
    const char* what;
    std::u16string text;
    std::vector<std::u16string> strings;
    std::vector<LONG> order;
    std::u16string replacement;
    std::vector<LONG> offered;
  } cases[] = {
      {"kind 0, two strings", u"0", {u"甲", u"乙"}, {0, 1, 2, 3}, o + u"甲" + b + u"乙" + c + u"に", {}},
      {"kind 0, one string", u"0", {u"甲"}, {0, 1, 2, 3}, u"甲に", {}},
      {"kind 1", u"1", {}, {0, 1, 2, 3}, u"ﾄｳｷｮｳｺｳｸ 東京港区に", {}},
      {"kind 2, N 2, reversed order", u"2", {u"2", u"R"}, {3, 2, 1, 0},
       o + u"R" + b + u"R 港区" + b + u"R 東京港区" + b + u"港区" + c + u"に", {3, 2, 1, 0}},
      {"kind 2, N 0", u"2", {u"0", u"R"}, {0, 1, 2, 3}, o + u"R 東京港区" + b + u"R" + c + u"に",
       {1, 3}},
      {"kind 2, N 0, rotated", u"2", {u"0", u"R"}, {1, 2, 3, 0}, o + u"R 東京港区" + b + u"R" + c + u"に",
       {1, 3}},
      {"kind 2, no permutation", u"2", {u"2", u""}, {0, 0, 1, 2}, u"港区に", {0}},
  };
  for (const auto& k : cases) {
    Clauses({{u"ﾄｳｷｮｳｺｳｸﾆ", u"東京港区に"}});
    Word(0, 4, 1);
    std::copy(k.order.begin(), k.order.end(), analysis_->m_nPostalOrder);
    // A kind 2 case sets this to 1, so without the reset the check below could pass on the value
    // left by the case before.
    analysis_->m_bKouseiRep = 0;
    CmntRecord r(CMNT_CORRECT_TIP, k.text, k.strings);
    Add(0, r);
    CKouseiCmntData* d = cmnt_->getKouseiCmntFirstAt(0);
    ASSERT_NE(nullptr, d);
    CBunsetu view(ce_, session_, 0);
    tag_PRFREPLACE record{};
    EXPECT_EQ(1, d->GetReplaceInfo(analysis_, ce_, view, record, 1, 0)) << k.what;
    EXPECT_EQ(k.replacement, std::u16string(record.wzText)) << k.what;
    EXPECT_EQ(static_cast<DWORD>(PRF_REP_TIP), record.dwFlags) << k.what;
    EXPECT_EQ(5, record.wReplaceLen) << k.what;
    // Kinds 0 and 1 give no numbered forms, so for them nothing is checked here. For kind 2 only
    // as many numbers as the case lists are compared.
    if (!k.offered.empty()) {
      EXPECT_EQ(1, analysis_->m_bKouseiRep) << k.what;
      EXPECT_EQ(k.offered, std::vector<LONG>(analysis_->m_nKouseiRepKind,
                                             analysis_->m_nKouseiRepKind + k.offered.size()))
          << k.what;
    }
    tag_PRFREPLACE again{};
    EXPECT_EQ(0, d->GetReplaceInfo(analysis_, ce_, view, again, 1, 1))
        << k.what << ": another check replaced the clause already";
    cmnt_->KouseiCmntDataList().init();
  }
  // Tips of a whole input do not apply to a conversion of two clauses.
  Clauses({{u"ﾄｳｷｮｳ", u"東京"}, {u"ｺｳｸ", u"港区"}});
  Word(0, 2, 0);
  Word(1, 2, 0);
  CmntRecord r(CMNT_CORRECT_TIP, u"1");
  Add(1, r);
  CBunsetu view(ce_, session_, 1);
  EXPECT_EQ(0, cmnt_->getKouseiCmntFirstAt(1)->DoProof(analysis_, ce_, view));
}

TEST_F(KouseiCmntTest, AHowToCommentExplains) {
  // Both modes fill the explanation; only mode 2 also writes a comment on the clause.
  for (int mode : {1, 2}) {
    Mode(CKouseiMode::KOUSEI_HOWTO, mode);
    Clauses({{u"ｲﾇ", u"犬"}});
    Word(0, 1, 0);
    // The first string is the match record; those after it are pieces of the explanation's body,
    // joined in order without a separator.
    CmntRecord r(CMNT_HOWTO, u"犬の使い方", {u",00,,", u"本文の", u"続き"});
    Add(0, r);
    CBunsetu view(ce_, session_, 0);
    DWORD flags = 0;
    tag_PRF_EXPLAININFO explain;
    analysis_->m_nKouseiCmntLimit = 100;
    // The pass is called directly because Run keeps the explanation in a local of its own and
    // would lose it.
    EXPECT_EQ(1, analysis_->PrfChkKouseiCmnt(view, flags, 0, nullptr, explain)) << mode;
    EXPECT_EQ(PRF_EXPL_HOWTO, explain.kind) << mode;
    EXPECT_EQ(u"本文の続き", explain.first) << mode;
    EXPECT_EQ(u"犬の使い方", explain.second) << mode;
    EXPECT_EQ(mode == 2 ? u"使い方に注意" : u"", Comment(0)) << mode;
    cmnt_->KouseiCmntDataList().init();
    cmnt_->clearKouseiCmntStr(0);
  }
}

TEST_F(KouseiCmntTest, ColloquialComments) {
  Mode(CKouseiMode::KOUSEI_BROKEN, 1);
  // A comment and a replacement are separate results: しかし is still commented, but it gets no
  // replacement because the standard form equals what is written. For すいません the record's す plus
  // the unchanged tail would give the same word again, so the expected すみません also needs い turned
  // into み.
  const struct {
    const char* what;
    std::vector<quibtest::KeySession::Clause> clauses;
    int stemUnits, fuzo;
    std::u16string text, pattern;
    int commented;
    std::u16string replacement;
  } cases[] = {
      {"すいません", {{u"ｽｲﾏｾﾝ", u"すいません"}}, 1, 4, u"す", u"ｲﾏｾﾝ,00,,", 1, u"すみません"},
      {"すいません after を", {{u"ｺﾚｦ", u"これを"}, {u"ｽｲﾏｾﾝ", u"すいません"}}, 1, 4, u"す",
       u"ｲﾏｾﾝ,00,,", 0, u""},
      {"でも first", {{u"ﾃﾞﾓ", u"でも"}}, 2, 0, u"しかし", u",00,,", 1, u"しかし"},
      {"でも after kana", {{u"ｲﾇ", u"いぬ"}, {u"ﾃﾞﾓ", u"でも"}}, 2, 0, u"しかし", u",00,,", 0, u""},
      {"the standard form written", {{u"ｼｶｼ", u"しかし"}}, 3, 0, u"しかし", u",00,,", 1, u""},
  };
  for (const auto& k : cases) {
    Clauses(k.clauses);
    const short at = static_cast<short>(k.clauses.size() - 1);
    for (short i = 0; i < at; ++i) Word(i, 1, 1);
    Word(at, k.stemUnits, k.fuzo);
    CmntRecord r(CMNT_BROKEN, k.text, {k.pattern});
    Add(at, r);
    DWORD flags = 0;
    EXPECT_EQ(k.commented, Run(at, 0, nullptr, &flags)) << k.what;
    EXPECT_EQ(k.commented ? u"くだけた表現" : u"", Comment(at)) << k.what;
    CBunsetu view(ce_, session_, at);
    tag_PRFREPLACE record{};
    // This is called even where Run gave no comment, so the object has to refuse a replacement by
    // itself, as it does for すいません after を and for でも after another clause.
    const int built = cmnt_->getKouseiCmntFirstAt(at)->GetReplaceInfo(analysis_, ce_, view, record, 1, 0);
    EXPECT_EQ(k.replacement.empty() ? 0 : 1, built) << k.what;
    EXPECT_EQ(k.replacement, std::u16string(record.wzText)) << k.what;
    cmnt_->KouseiCmntDataList().init();
    cmnt_->clearKouseiCmntStr(at);
  }
}

// ---- Homophone groups ----------------------------------------------------------------

TEST(DouongoCmntDataTest, GroupNumbers) {
  // own takes numbers that are bare or follow #; all takes these and also the ones after $, which
  // only refer to a group. A 0 is left out without ending the list, so 0/3 still gives 3. Any
  // other character after a number ends the reading: 4x/5 never gets to 5. A text of 101 units
  // yields nothing at all.
  const struct {
    std::u16string text;
    std::vector<int> own, all;
  } cases[] = {
      {u"#12/$30", {12}, {12, 30}},
      {u"12/7", {12, 7}, {12, 7}},
      {u"$5", {}, {5}},
      {u"0/3", {3}, {3}},
      {u"4,99", {4}, {4}},
      {u"4x/5", {4}, {4}},
      {u"", {}, {}},
      {std::u16string(101, u'1'), {}, {}},
  };
  for (const auto& c : cases) {
    std::vector<int> own, all;
    CDouongoCmntData::GetIdList(reinterpret_cast<const WCHAR*>(c.text.c_str()), own, all);
    EXPECT_EQ(c.own, own);
    EXPECT_EQ(c.all, all);
  }
  CmntRecord r(CMNT_DOUONGO, u"#12/$30");
  // The pair test is not symmetric: it looks for one of this object's own numbers, here 12, among
  // all the numbers of the other text, so a $12 there counts while this object's own $30 does not.
  CDouongoCmntData d(nullptr, 0, r.get);
  EXPECT_EQ(1, d.IsPair(u"#12"));
  EXPECT_EQ(1, d.IsPair(u"$12"));
  EXPECT_EQ(1, d.IsPair(u"5/12"));
  EXPECT_EQ(0, d.IsPair(u"30")) << "30 is only referred to";
}

}  // namespace
