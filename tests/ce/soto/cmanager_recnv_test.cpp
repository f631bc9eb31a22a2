// A composition set from a known reading and notation, the reconversion
// of a text the host hands back (the notation the user had chosen comes
// first among the new candidates) and the change of the focused clause's
// reading.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ce/naka/yomi_text.h"
#include "dic_session.h"
#include "edit_session.h"

namespace {

using quibtest::Data;
using quibtest::Peer;

constexpr DWORD kPlainClause = 0x84000000;

// The lengths passed on may differ from the real text. Longer ones get padded buffers, and a
// length of 0 still comes with a valid pointer, so a refusal rests on the length alone.
class FakeCompositionTest : public quibtest::EditSession {
 protected:
  // Sets ｶﾝｼﾞｦｶｸ / 漢字を書く with the given clause stops.
  int Fake(short n, std::vector<short> kana, std::vector<short> hyoki, short len = 7,
           short bytes = 10) {
    std::string reading = "\xB6\xDD\xBC\xDE\xA6\xB6\xB8";
    reading.resize(len > 7 ? len : 7, '\xB1');
    std::u16string notation = u"漢字を書く";
    // The notation length is in bytes, two to a unit, so 202 bytes need 101 units.
    notation.resize(bytes > 10 ? bytes / 2 : 5, u'亜');
    // An empty vector is passed as a null table, which is how a caller says that it knows no
    // clause stops.
    return Peer::CnvFake(session_, len, reinterpret_cast<unsigned char*>(&reading[0]), bytes,
                                  &notation[0], n, kana.empty() ? nullptr : kana.data(),
                                  hyoki.empty() ? nullptr : hyoki.data());
  }
};

// Stops run from 0 to the end of their text, rising at each step, with the reading in kana bytes
// and the notation in text bytes. {0, 5, 7} and {0, 6, 10} give 漢字を with 5 and 6, and 書く with 2
// and 4. Stops that break the rule do not refuse the text; they are set aside and it becomes one
// clause.
TEST_F(FakeCompositionTest, TheClausesAreTakenAsGivenOrAsOneWhenTheStopsAreUnsound) {
  const struct {
    const char* what;
    short n;
    std::vector<short> kana, hyoki;
    std::vector<short> kanaEnds, notationBytes;  // of the clauses set
  } cases[] = {
      {"two clauses", 2, {0, 5, 7}, {0, 6, 10}, {5, 7}, {6, 4}},
      {"no tables", 0, {}, {}, {7}, {10}},
      {"stops not rising", 2, {0, 5, 5}, {0, 6, 10}, {7}, {10}},
      {"reading stops short of the reading", 2, {0, 5, 6}, {0, 6, 10}, {7}, {10}},
      {"notation stops past the notation", 2, {0, 5, 7}, {0, 6, 12}, {7}, {10}},
      {"more clauses than a composition holds", 101, {0, 5, 7}, {0, 6, 10}, {7}, {10}},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(1, Fake(c.n, c.kana, c.hyoki)) << c.what;
    EXPECT_EQ(kEditConverted, Data(session_).m_editState) << c.what;
    EXPECT_EQ("\xB6\xDD\xBC\xDE\xA6\xB6\xB8", Reading()) << c.what;
    EXPECT_EQ(u"漢字を書く", Notation()) << c.what;
    ASSERT_EQ(static_cast<short>(c.kanaEnds.size()), ce_->CurBunsetuNum) << c.what;
    for (size_t i = 0; i < c.kanaEnds.size(); ++i) {
      EXPECT_EQ(c.kanaEnds[i], ce_->pKanaStopTbl[i + 1]) << c.what << " " << i;
      EXPECT_EQ(c.notationBytes[i], ce_->pWordInfo[i].WordHyoLen) << c.what << " " << i;
      EXPECT_EQ(kPlainClause, ce_->pWordInfo[i].TangoNo) << c.what << " " << i;
      EXPECT_EQ(0, ce_->CatStatetbl[i]) << c.what;
    }
    // Knblst at the full reading length means that the analyser has no kana left to take.
    EXPECT_EQ(7, ce_->Knblst) << c.what << ": nothing is left to analyse";
    EXPECT_EQ(c.kanaEnds[0], Data(session_).m_svfkactr) << c.what << ": the first clause's context";
  }
}

TEST_F(FakeCompositionTest, ATextTheCompositionCannotHoldSetsNothing) {
  // Something must already be typed, so that a refusal can be seen to leave it alone. It is set
  // once, before the loop, because it has to survive each case.
  SetPlainReading(3);
  const struct {
    const char* what;
    short len, bytes;
  } cases[] = {
      {"201 reading bytes", 201, 10},
      {"202 notation bytes", 7, 202},
      {"no reading", 0, 10},
      {"no notation", 7, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(0, Fake(0, {}, {}, c.len, c.bytes)) << c.what;
    EXPECT_EQ(std::string(3, '\xB1'), Reading()) << c.what << ": the reading typed stays";
    EXPECT_EQ(kEditReading, Data(session_).m_editState) << c.what;
  }
}

// The host passes one clause and a different notation, so the two clauses and the text expected
// here can only come from the analyser, not from the composition set at the start.
TEST_F(FakeCompositionTest, ReconversionConvertsTheTextAnew) {
  ce_->HenMode = 0;
  Script({{4, u"漢字を"}, {3, u"書く"}});
  std::string reading = "\xB6\xDD\xBC\xDE\xA6\xB6\xB8";
  std::u16string notation = u"感じを欠く";
  short kana[] = {0, 7}, hyoki[] = {0, 10};
  Peer::ReCnvProc(session_, 7, reinterpret_cast<unsigned char*>(&reading[0]), 10, &notation[0], 1,
                           kana, hyoki);
  // One call of the analyser for each of the two scripted clauses.
  EXPECT_EQ(2, calls_) << "the analyser ran over the reading";
  EXPECT_EQ(u"漢字を書く", Notation());
  EXPECT_EQ(2, ce_->CurBunsetuNum);
  EXPECT_EQ(kEditConverted, Data(session_).m_editState);
  // Both flags must be back at 0 when the call returns.
  EXPECT_EQ(0, Data(session_).m_reCnvBusy);
  EXPECT_EQ(0, Data(session_).m_noKohoDsp);
}

// Reconversion over a dictionary: the words of the reading are the user's.
class ReconversionTest : public quibtest::DicSession {
 protected:
  // The base fixture must come first, since Register needs its session and dictionary. ｶﾝ gets
  // three words, so the wanted one can stand somewhere other than first.
  void SetUp() override {
    DicSession::SetUp();
    for (const char16_t* w : {u"缶", u"管", u"間"}) Register(u"ｶﾝ", w);
    for (const char16_t* w : {u"監理", u"管理"}) Register(u"ｶﾝﾘ", w);
  }
  // Request 291 with the reading and notation; the candidates after it.
  std::vector<std::u16string> Reconvert(const std::u16string& kana,
                                        const std::u16string& notation) {
    std::string reading = quibtest::Yomi(kana);
    std::u16string text = notation;
    QUIBCEPACKET p = {};
    // The request takes the reading in bytes and the notation in UTF-16 units, unlike CnvFake,
    // which takes the notation in bytes.
    p.wArg[1] = static_cast<WORD>(reading.size());
    p.wArg[2] = static_cast<WORD>(text.size());
    p.pArg[0] = &reading[0];
    p.pArg[1] = &text[0];
    // EXPECT is used because gtest's ASSERT macros work only in functions that return void.
    EXPECT_EQ(1, QUIBcmmu(QUIBCE_REQ_SET_RE_CONVERT_STRING, session_, &p));
    EXPECT_EQ(0, p.wArg[0]);
    return CandidateTexts();
  }
  void ChangeReading(const std::u16string& kana) {
    std::string reading = quibtest::Yomi(kana);
    Peer::CnvReadAny(session_, 0, static_cast<short>(reading.size()),
                              reinterpret_cast<unsigned char*>(&reading[0]));
  }
};

// A candidate matches if the requested notation equals it or begins with it. m_reCnvHitLen is the
// matched length in bytes, so 管 within 管轄 gives 2, not 4.
TEST_F(ReconversionTest, TheRequestedNotationComesFirst) {
  const struct {
    const char* what;
    std::u16string reading, notation;
    std::u16string first;
    short match, hitLen;
  } cases[] = {
      {"a candidate of the list", u"ｶﾝ", u"間", u"間", 1, 2},
      {"a longer notation that begins with a candidate", u"ｶﾝ", u"管轄", u"管", 1, 2},
      {"no candidate is the notation", u"ｶﾝ", u"漢", u"", 0, 0},
  };
  for (const auto& c : cases) {
    // Cleared so that a match found in the previous case cannot stand in for this one.
    Data(session_).m_reCnvMatch = 0;
    const std::vector<std::u16string> list = Reconvert(c.reading, c.notation);
    ASSERT_GE(list.size(), 3u) << c.what;
    if (!c.first.empty()) {
      EXPECT_EQ(c.first, list[0]) << c.what;
      EXPECT_EQ(c.first, Notation()) << c.what << ": shown";
    }
    EXPECT_EQ(c.match, Data(session_).m_reCnvMatch) << c.what;
    EXPECT_EQ(c.hitLen, Data(session_).m_reCnvHitLen) << c.what;
    EXPECT_EQ(1, Data(session_).m_reCnvFlg) << c.what;
    Send(QUIBCE_REQ_KANJI_OFF);
    Send(QUIBCE_REQ_KANJI_ON);
  }
}

// After a reading change the target is no longer the requested 管理人 but the 4 bytes matched from
// it, and the comparison is exact. m_reCnvMatch becomes 2 while the new reading offers no such
// candidate and returns to 1 once it does.
TEST_F(ReconversionTest, AfterAReadingChangeOnlyTheMatchedNotationItselfCounts) {
  // 管理 begins the requested 管理人: matched, and it is what a new reading
  // must give exactly.
  ASSERT_EQ(u"管理", Reconvert(u"ｶﾝﾘ", u"管理人")[0]);
  ASSERT_EQ(4, Data(session_).m_reCnvHitLen);
  ChangeReading(u"ｶﾝ");
  EXPECT_EQ(2, Data(session_).m_reCnvMatch) << "管 begins 管理 but is not it";
  EXPECT_EQ("\xB6\xDD", Reading());
  // The matched notation must outlast the failed change, or going back to the first reading could
  // not find it again.
  ChangeReading(u"ｶﾝﾘ");
  EXPECT_EQ(1, Data(session_).m_reCnvMatch);
  EXPECT_EQ(u"管理", CandidateTexts()[0]);
  EXPECT_EQ(u"管理", Notation());
}

TEST_F(ReconversionTest, AReadingChangePastTwoHundredBytesDoesNothing) {
  // 監理|缶: the focused clause's three reading bytes and two behind it.
  Reconvert(u"ｶﾝﾘｶﾝ", u"監理缶");
  // The second clause is needed because the limit counts the kana behind the focused clause as
  // well as the new reading.
  ASSERT_EQ(2, ce_->CurBunsetuNum);
  const std::string before = Reading();
  const std::u16string shown = Notation();
  std::string reading(199, '\xB1');
  // The new reading replaces only the 3 bytes of the focused clause, so 199 and the 2 of ｶﾝ make
  // 201, one too many. Reading and notation must both stay, not just the text shown.
  Peer::CnvReadAny(session_, 0, 199, reinterpret_cast<unsigned char*>(&reading[0]));
  EXPECT_EQ(before, Reading()) << "201 bytes in all";
  EXPECT_EQ(shown, Notation());
  // Two hundred in all is taken.
  Peer::CnvReadAny(session_, 0, 198, reinterpret_cast<unsigned char*>(&reading[0]));
  // Ten bytes are enough to tell the new reading from the old one, which began with ｶﾝﾘ.
  EXPECT_EQ(std::string(10, '\xB1'), Reading().substr(0, 10));
}

}  // namespace
