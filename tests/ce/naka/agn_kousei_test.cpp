// The correction of the confirmed clause: the committed 橋の is read again
// beside the clause converted now, 持ち方, whose co-occurrence data names
// 箸; what confirms or cancels the proposal; and the record it fills.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ce/naka/prf_records.h"
#include "agn_fixture.h"

namespace ctxtest {
namespace {

// Stored-part flag bits of the blocks a row's data may hold.
constexpr WORD kStKey = 0x0800, kStList = 0x0400, kCodeList = 0x0002;
const Bytes kNothing = {0x00, 0x00, 0x00};
// Condition bytes: the first word takes の, a relation exact enough for
// the correction (0x10000).
const Bytes kNo = {0x00, 0x81, 0x00};
const Bytes kKey = {0x12, 0x34};

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
Bytes Flags(WORD f) { return {static_cast<BYTE>(f >> 8), static_cast<BYTE>(f)}; }
// A learned pair of the user part: the partner's reading, notation and
// part-of-speech number, under the condition that the first word takes の.
Bytes Learned(const std::u16string& yomi, const std::u16string& hyoki, BYTE number) {
  const std::string y = Yomi(yomi);
  Bytes e = {0x80, 1, 0, static_cast<BYTE>(y.size())};
  e.insert(e.end(), y.begin(), y.end());
  e.push_back(static_cast<BYTE>(2 * hyoki.size()));
  for (char16_t u : hyoki) {
    e.push_back(static_cast<BYTE>(u >> 8));
    e.push_back(static_cast<BYTE>(u));
  }
  e.push_back(number);
  return Cat({e, kNo, kNo});
}
constexpr BYTE kNounNumber = 1;  // the user part-of-speech number of a plain noun
// A variant-code block of one code.
Bytes Code(WORD code) { return {1, static_cast<BYTE>(code >> 8), static_cast<BYTE>(code)}; }

class AgnKouseiTest : public AgnTest {
 protected:
  AgnKouseiTest() { WorkMemory(); }

  // A word of the reading with its co-occurrence parts.
  FakeCatWord& CatWord(const std::u16string& yomi, const std::u16string& hyoki, DWORD handle,
                       const Pos& pos, const Bytes& stored, const Bytes& user = {}) {
    FakeCatWord& w = FakeCatScript::Word(yomi, handle, hyoki);
    SetPos(w.info, pos);
    Bytes parts = stored;
    parts.insert(parts.end(), user.begin(), user.end());
    w.parts = Keep(parts);
    w.sysLen = static_cast<DWORD>(stored.size());
    w.userLen = static_cast<DWORD>(user.size());
    return w;
  }

  // The sentence committed before ends with ﾊｼﾉ as `confirmed`; its saved
  // candidates are the notations given (stem ﾊｼ, ancillary ﾉ). The user
  // converts ﾓﾁｶﾀ now.
  void Sentence(const std::u16string& confirmed, const std::vector<std::u16string>& saved) {
    words_.clear();
    Committed({{u"ﾊｼﾉ", confirmed + u"の"}});
    HTBL2& k = engine_.KAI_WordInfo[0];
    k.WordHyoLen = static_cast<BYTE>(2 * confirmed.size());
    k.FuzoYomiLen = 1;
    k.Route = 0x20;
    SetPos(k.HinsiInfo, {{13, kNoun13}});
    for (size_t i = 0; i < saved.size(); ++i) {
      HTBL2& c = engine_.KAI_WideTblLast[i];
      c = k;
      c.WordHyoLen = static_cast<BYTE>(2 * saved[i].size());
      c.TangoNo = static_cast<DWORD>(100 + i);
    }
    engine_.KaiWideCnt = static_cast<short>(saved.size());
    Clauses({{u"ﾓﾁｶﾀ", u"持ち方"}});
    engine_.WordInfo[0].Route = 0x20;
    engine_.WideTblTop[0] = engine_.WordInfo[0];
  }

  // 箸 and 持ち方 share a key; 橋 has no data.
  void Words(const Bytes& hashiCodes = {}, const Bytes& bridgeCodes = {}, const Bytes& wayUser = {}) {
    CatWord(u"ﾊｼ", u"橋", 100, {{13, kNoun13}},
            bridgeCodes.empty() ? Bytes{} : Cat({Flags(kCodeList), bridgeCodes}));
    CatWord(u"ﾊｼ", u"箸", 101, {{13, kNoun13}},
            Cat({Flags(static_cast<WORD>(kStKey | (hashiCodes.empty() ? 0 : kCodeList))), kKey, hashiCodes}));
    CatWord(u"ﾓﾁｶﾀ", u"持ち方", 200, {{13, kNoun13}}, Cat({Flags(kStList), {1}, kKey, kNo, kNothing}),
            wayUser);
    Install();
  }

  std::u16string Text(const tag_PRFREPLACE& r) {
    return std::u16string(reinterpret_cast<const char16_t*>(r.wzText), r.wTextLen);
  }
};

TEST_F(AgnKouseiTest, TheFollowingClauseProposesAnotherSavedCandidate) {
  Sentence(u"橋", {u"橋", u"箸"});
  Words();
  tag_PRFREPLACE record{};
  ASSERT_EQ(1, A().AgnKouseiMain(&record));
  EXPECT_EQ(u"箸の持ち方", Text(record));
  EXPECT_EQ(3, record.wReplaceLen) << "the current notation up to the focused clause";
  EXPECT_EQ(2, record.wLeadLen) << "the confirmed clause's notation";
  // It only proposes: the clauses stay as they are.
  EXPECT_EQ(u"持ち方", Notation());
  EXPECT_EQ(0, std::memcmp(engine_.KAI_MentionString, u"橋の", 4));
  // Without a record the pass only reports.
  EXPECT_EQ(1, A().AgnKouseiMain(nullptr));
}

TEST_F(AgnKouseiTest, NothingIsProposedWhereTheConfirmedKanjiAllStay) {
  // A kana notation holds no kanji that 箸 could lack; the same word is
  // no correction either.
  for (const std::u16string& confirmed : {std::u16string(u"はし"), std::u16string(u"箸")}) {
    Sentence(confirmed, {confirmed, u"箸"});
    Words();
    tag_PRFREPLACE record{};
    EXPECT_EQ(0, A().AgnKouseiMain(&record)) << confirmed.size();
    EXPECT_EQ(0, record.wTextLen);
  }
}

TEST_F(AgnKouseiTest, ASharedVariantCodeCancelsAndTheIgnoredRangesDoNot) {
  const struct {
    WORD code;
    short result;
  } cases[] = {{0x2001, 0}, {0x1234, 1}, {0xA123, 1}};
  for (const auto& c : cases) {
    Sentence(u"橋", {u"橋", u"箸"});
    Words(Code(c.code), Code(c.code));
    EXPECT_EQ(c.result, A().AgnKouseiMain(nullptr)) << std::hex << c.code;
  }
}

TEST_F(AgnKouseiTest, ALearnedPairOfTheFirstTryMustBeMetAgain) {
  // 持ち方 learned with 箸: met again by the shared key, and so learned.
  Sentence(u"橋", {u"橋", u"箸"});
  Words({}, {}, Learned(u"ﾊｼ", u"箸", kNounNumber));
  EXPECT_EQ(1, A().AgnKouseiMain(nullptr));
  EXPECT_EQ(1u, A().m_lRepLearned);
  // 持ち方 learned with 端, which nothing else relates: the proposal of 箸
  // goes.
  Sentence(u"橋", {u"橋", u"箸"});
  CatWord(u"ﾊｼ", u"端", 102, {{13, kNoun13}}, {});
  Words({}, {}, Learned(u"ﾊｼ", u"端", kNounNumber));
  EXPECT_EQ(0, A().AgnKouseiMain(nullptr));
}

TEST_F(AgnKouseiTest, ThePassNeedsAConfirmedClauseAndPlainConversion) {
  Sentence(u"橋", {u"橋", u"箸"});
  Words();
  engine_.HenMode = 2;
  EXPECT_EQ(0, A().AgnKouseiMain(nullptr)) << "automatic conversion";
  engine_.HenMode = 0;
  engine_.KaiWideCnt = 0;
  EXPECT_EQ(0, A().AgnKouseiMain(nullptr)) << "no saved candidates";
  engine_.KaiWideCnt = 2;
  engine_.CatStatetbl[0] = 0;
  engine_.KAI_CatStatetbl[0] = 1;
  EXPECT_EQ(0, A().AgnKouseiMain(nullptr)) << "the confirmed clause was decided by a pair";
  engine_.KAI_CatStatetbl[0] = 0;
  DWORD previous = 0;
  ASSERT_EQ(1, analysis_.SetActiveDic(1, &previous));
  EXPECT_EQ(0, A().AgnKouseiMain(nullptr)) << "another dictionary set is active";
  analysis_.SetActiveDic(previous, &previous);
  EXPECT_EQ(1, A().AgnKouseiMain(nullptr));
}

// The proposal must leave the input within its limits: the confirmed
// clause's reading and the input's at most 200 bytes, the notation after
// the replacement at most 200 bytes, the row at most 99 clauses (past that
// the confirmed clause is no longer in it). Clauses after the focused one
// take no part in the matching, so they set the sizes. A refusal writes
// nothing.
TEST_F(AgnKouseiTest, AProposalThatWouldPassTheInputsLimitsIsNotOffered) {
  const struct {
    const char* what;
    int readingBytes, notationUnits, clauses;
    short result;
  } cases[] = {
      // ﾊｼﾉ and ﾓﾁｶﾀ take 7 reading bytes.
      {"reading at 200 bytes", 193, 1, 1, 1},
      {"reading at 201 bytes", 194, 1, 1, 0},
      // 持ち方 (6 bytes) becomes 箸の持ち方 (10 bytes).
      {"notation at 200 bytes after the change", 1, 95, 1, 1},
      {"notation at 202 bytes after the change", 1, 96, 1, 0},
      // One committed clause, 持ち方 and clauses of no notation.
      {"99 clauses", 1, 0, 97, 1},
      {"100 clauses", 1, 0, 98, 0},
  };
  for (const auto& c : cases) {
    Sentence(u"橋", {u"橋", u"箸"});
    std::vector<Clause> clauses = {{u"ﾓﾁｶﾀ", u"持ち方"}};
    for (int i = 0; i < c.clauses; ++i) {
      const std::u16string reading(i == 0 ? c.readingBytes : 1, u'ｱ');
      clauses.push_back({reading, std::u16string(i == 0 ? c.notationUnits : 0, u'亜')});
    }
    Clauses(clauses);
    engine_.WordInfo[0].Route = 0x20;
    engine_.WideTblTop[0] = engine_.WordInfo[0];
    Words();
    tag_PRFREPLACE record{};
    EXPECT_EQ(c.result, A().AgnKouseiMain(&record)) << c.what;
    EXPECT_EQ(c.result == 1 ? 5 : 0, record.wTextLen) << c.what;
  }
}

}  // namespace
}  // namespace ctxtest
