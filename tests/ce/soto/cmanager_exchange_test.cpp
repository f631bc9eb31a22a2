// The extended data-exchange requests: current numbers the host sets or
// reads, the candidate list, the word data of the current clause and the
// word-information entries of the composition.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ce/convert_engine.h"
#include "ce/soto/cmanager.h"
#include "key_session.h"
#include "manager_peer.h"

namespace {

using quibtest::Data;
using quibtest::KeySession;

using quibtest::kQuery;
using quibtest::kRefused;

// Drives the data-exchange requests through QUIBcmmu and checks the words and buffers they bring
// back. Clauses and Candidates put a composition and its candidate list into the engine, and the
// requests then read or change that state. Where one word goes in and one comes out the tests use
// Answer: kQuery reads, another value sets, and kRefused comes back for a value out of range.
// Where buffers are needed they fill a packet themselves. Calls within a test share one session,
// so each sees what the earlier ones left.
class ExchangeTest : public KeySession {
 protected:
  // The candidate list of request 822 or 824 into buffers of the test.
  struct List {
    WCHAR text[512] = {};
    BYTE lengths[16] = {};
    BYTE infos[16] = {};
    QUIBCEPACKET packet = {};
  };
  // Only the packet is cleared, not the buffers, so a second call into the same List may leave
  // older text behind the new. Read the text by wArg[2], not up to a zero.
  void Fetch(unsigned short code, List& list, bool allBuffers = true) {
    list.packet = {};
    list.packet.wArg[0] = kQuery;
    list.packet.pArg[1] = list.text;
    list.packet.pArg[2] = list.lengths;
    list.packet.pArg[3] = allBuffers ? list.infos : nullptr;
    ASSERT_EQ(1, QUIBcmmu(code, session_, &list.packet));
  }
};

TEST_F(ExchangeTest, CurrentNumbers) {
  Data(session_).m_kigoCount = 10;
  // The rows build on each other and must stay in this order. Setting the symbol code, for
  // instance, puts the symbol number 9 of the first row back to 0, which the sixth row reads.
  const struct {
    const char* what;
    unsigned short code;
    WORD argument, answer;
  } cases[] = {
      {"symbol: below the count", QUIBCE_REQ_SET_KIGO_NO_EXT_ML_DATA, 9, 0},
      {"symbol: query", QUIBCE_REQ_SET_KIGO_NO_EXT_ML_DATA, kQuery, 9},
      {"symbol: the count itself", QUIBCE_REQ_SET_KIGO_NO_EXT_ML_DATA, 10, kRefused},
      {"symbol code", QUIBCE_REQ_SET_KIGO_CODE_NO_EXT_ML_DATA, 0x8180, 0},
      {"symbol code: query", QUIBCE_REQ_SET_KIGO_CODE_NO_EXT_ML_DATA, kQuery, 0x8180},
      {"symbol after a new code", QUIBCE_REQ_SET_KIGO_NO_EXT_ML_DATA, kQuery, 0},
      {"file number", QUIBCE_REQ_SET_FILE_NO_EXT_ML_DATA, 9, 0},
      {"file number: query", QUIBCE_REQ_SET_FILE_NO_EXT_ML_DATA, kQuery, 9},
      {"file number: 10", QUIBCE_REQ_SET_FILE_NO_EXT_ML_DATA, 10, kRefused},
      {"sibling item", QUIBCE_REQ_SET_ZORVET_NO_EXT_ML_DATA, 3, 0},
      {"sibling item: 10", QUIBCE_REQ_SET_ZORVET_NO_EXT_ML_DATA, 10, kRefused},
      {"sibling item: query", QUIBCE_REQ_SET_ZORVET_NO_EXT_ML_DATA, kQuery, 3},
  };
  for (const auto& c : cases) EXPECT_EQ(c.answer, Answer(c.code, c.argument)) << c.what;
}

TEST_F(ExchangeTest, CandidateNumberUpToTheCount) {
  Clauses({{u"ｶﾝｼﾞ", u"漢字"}});
  Candidates({u"漢字", u"感じ", u"幹事"});
  EXPECT_EQ(0, Answer(QUIBCE_REQ_SET_KOHO_NO_EXT_ML_DATA, 3)) << "the count itself is taken";
  EXPECT_EQ(3, Data(session_).m_kohoCurrent);
  EXPECT_EQ(kRefused, Answer(QUIBCE_REQ_SET_KOHO_NO_EXT_ML_DATA, 4));
  EXPECT_EQ(kRefused, Answer(QUIBCE_REQ_SET_KOHO_NO_EXT_ML_DATA_EX, 4));
  // Both refused calls leave the 3 set above in place.
  EXPECT_EQ(3, Data(session_).m_kohoCurrent);
}

TEST_F(ExchangeTest, CandidateListOfTheQuery) {
  Clauses({{u"ｶﾝｼﾞ", u"漢字"}});
  Candidates({u"漢字", u"感じ", u"幹事"}, 1);
  List list;
  Fetch(QUIBCE_REQ_SET_KOHO_NO_EXT_ML_DATA, list);
  EXPECT_EQ(1, list.packet.wArg[0]) << "the current candidate";
  EXPECT_EQ(3, list.packet.wArg[3]);
  // The texts lie end to end without separators, 3 x 2 characters here, so the lengths are needed
  // to split them.
  EXPECT_EQ(6, list.packet.wArg[2]) << "characters in all";
  EXPECT_EQ(u"漢字感じ幹事", std::u16string(list.text, 6));
  EXPECT_EQ(2, list.lengths[2]);
  EXPECT_EQ(2, list.infos[2]) << "row byte 1";

  // The extended list copies nothing unless all three buffers are given.
  List partial;
  Fetch(QUIBCE_REQ_SET_KOHO_NO_EXT_ML_DATA_EX, partial, false);
  // The total is answered even though a buffer is missing, while the text buffer keeps its zeros.
  EXPECT_EQ(6, partial.packet.wArg[2]);
  EXPECT_EQ(0, partial.text[0]);
}

TEST_F(ExchangeTest, ExtendedListAppendsTheKanaEndings) {
  // "かいた": the candidates end in た (ending length 1) or いた (2).
  Clauses({{u"ｶｲﾀ", u"書いた"}});
  Candidates({u"書いた", u"書", u"描"});
  // The ending length counts reading bytes from the end: 2 of ｶｲﾀ gives ｲﾀ, so 書 becomes 書いた and 描
  // becomes 描いた.
  ce_->KohoTable[1].FuzoYomiLen = 2;
  ce_->KohoTable[2].FuzoYomiLen = 2;
  ce_->KohoTable[1].RowFlag = 7;
  Data(session_).m_alwaysShowFuzoku = 1;
  List list;
  Fetch(QUIBCE_REQ_SET_KOHO_NO_EXT_ML_DATA_EX, list);
  EXPECT_EQ(u"書いた書いた描いた", std::u16string(list.text, list.packet.wArg[2]));
  EXPECT_EQ(3, list.lengths[1]);
  EXPECT_EQ(0, list.infos[1]) << "the ending is part of the text now";
  // The query also clears the flag in the engine's own table, not just in the answer.
  EXPECT_EQ(0, ce_->KohoTable[1].RowFlag);
  // Without the option the endings stay off.
  Data(session_).m_alwaysShowFuzoku = 0;
  Fetch(QUIBCE_REQ_SET_KOHO_NO_EXT_ML_DATA_EX, list);
  // The texts come out bare again, 3 + 1 + 1 characters, so the first call did not store the
  // endings in the candidates.
  EXPECT_EQ(u"書いた書描", std::u16string(list.text, list.packet.wArg[2]));
}

TEST_F(ExchangeTest, WordDataOfTheCurrentClause) {
  WCHAR notation[101] = {};
  unsigned char reading[201] = {};
  QUIBCEPACKET p = {};
  p.pArg[0] = notation;
  p.pArg[1] = reading;
  ASSERT_EQ(1, QUIBcmmu(QUIBCE_REQ_GET_WORD_INF_ML_DATA, session_, &p));
  EXPECT_EQ(kRefused, p.wArg[0]) << "no clause";

  Clauses({{u"ｷｮｳ", u"今日"}, {u"ﾊ", u"は"}}, 0);
  Candidates({u"今日", u"京"});
  ce_->WordInfo[0].FuzoYomiLen = 0;
  // Takes away the refusal of the first call, so that the 0 expected below is not mistaken for it.
  p.wArg[0] = 0;
  ASSERT_EQ(1, QUIBcmmu(QUIBCE_REQ_GET_WORD_INF_ML_DATA, session_, &p));
  EXPECT_EQ(0, p.wArg[0]);
  EXPECT_EQ(u"今日", std::u16string(notation, p.wArg[1]));
  EXPECT_EQ(3, p.wArg[2]);
  EXPECT_EQ(0xB7, reading[0]);
  EXPECT_EQ(2, p.wArg[3]) << "the word's notation from its information";
  Data(session_).m_kohoCurrent = 1;
  ASSERT_EQ(1, QUIBcmmu(QUIBCE_REQ_GET_WORD_INF_ML_DATA, session_, &p));
  // 京 is one character where 今日 was two: the answer follows the current candidate, not the
  // clause's notation.
  EXPECT_EQ(1, p.wArg[3]) << "the current candidate's";
  EXPECT_EQ(1, p.wArg[4]);
}

TEST_F(ExchangeTest, WordInformationEntriesFitTheAnswer) {
  Clauses({{u"ｷｮｳ", u"今日"}, {u"ﾊ", u"は"}, {u"ﾊﾚ", u"晴れ"}});
  ce_->WordInfo[1].TangoNo = 77;
  std::vector<HTBL2> entries(3);
  QUIBCEPACKET p = {};
  p.pArg[0] = entries.data();
  ASSERT_EQ(1, QUIBcmmu(QUIBCE_REQ_GET_SEP_CLAUSE_INFO, session_, &p));
  EXPECT_EQ(3 * QUIBCE_HTBL2_SIZE, p.wArg[0]) << "the size of the three entries";
  EXPECT_EQ(77u, entries[1].TangoNo);
  // The length is in bytes: two characters of two bytes.
  EXPECT_EQ(4, entries[0].WordHyoLen);

  // In reading input the answer is 0, and so nothing may be written.
  Compose(1);
  // A marker other than 77, so that a rewritten entry would show.
  entries[1].TangoNo = 5;
  ASSERT_EQ(1, QUIBcmmu(QUIBCE_REQ_GET_SEP_CLAUSE_INFO, session_, &p));
  EXPECT_EQ(0, p.wArg[0]);
  EXPECT_EQ(5u, entries[1].TangoNo);
}

}  // namespace
