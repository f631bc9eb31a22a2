// Key-validity and string-conversion requests: the key-code lists, the
// function-number switches and key queries, the string converters through
// their requests, numerals, forms of the current reading, the exchange
// words, data blocks, side candidates and session flags.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "ce/byway_candidate_mgr.h"
#include "ce/convert_engine.h"
#include "ce/correct_history.h"
#include "ce/soto/cmanager.h"
#include "key_session.h"
#include "manager_peer.h"

namespace {

using quibtest::Data;
using quibtest::KeySession;
using quibtest::kQuery;
using quibtest::kRefused;

// Sends the key and string requests with a full set of arguments and checks the answer words, the
// output buffers and the session state behind them. Call fills a fresh packet, passes it to
// QUIBcmmu and returns it, so a test can look at any answer word; Answer serves the requests with
// a single word. Many setters answer the value that was there before, so the rows of a test form a
// sequence in which each answer confirms the step before it. Peer, Data and the engine are used to
// prepare a state or to check that a request reached it.
class KeyStringTest : public KeySession {
 protected:
  // A request with its argument, words 258 to 262 and pointers 288, 292.
  QUIBCEPACKET Call(unsigned short code, WORD argument, WORD w258, WORD w260, WORD w262,
                    const void* in, void* out) {
    QUIBCEPACKET p = {};
    p.wArg[0] = argument;
    p.wArg[1] = w258;
    p.wArg[2] = w260;
    p.wArg[3] = w262;
    // The packet has one pointer type for input and output, so the const of an input has to be
    // cast away.
    p.pArg[0] = const_cast<void*>(in);
    p.pArg[1] = out;
    // The return value says only that the request was handled. A refusal also returns 1 and shows
    // in wArg[0].
    EXPECT_EQ(1, QUIBcmmu(code, session_, &p)) << "request " << code;
    return p;
  }
};

TEST_F(KeyStringTest, KeyCodeLists) {
  for (unsigned short code : {QUIBCE_REQ_SET_SKEY_CODE, QUIBCE_REQ_SET_TKEY_CODE}) {
    EXPECT_EQ(0xFFFE, Call(code, 1, 0, 2, 0, nullptr, nullptr).wArg[0]) << "an empty entry";
    // Argument 0 stores the last word at index 2 and answers the old entry, here still empty. Any
    // other argument used here reads.
    EXPECT_EQ(0xFFFE, Call(code, 0, 0, 2, 0x0141, nullptr, nullptr).wArg[0]);
    EXPECT_EQ(0x0141, Call(code, 1, 0, 2, 0, nullptr, nullptr).wArg[0]);
    EXPECT_EQ(0x0141, Call(code, 7, 0, 2, 0x0999, nullptr, nullptr).wArg[0]) << "only reads";
    Call(code, 0, 0, 2, 0xFFFE, nullptr, nullptr);
    const WORD* list = code == QUIBCE_REQ_SET_SKEY_CODE ? Data(session_).m_sKeyCode
                                                        : Data(session_).m_tKeyCode;
    // An empty entry is 0xFFFF in the list but 0xFFFE in the answers, so the two must not be
    // compared directly.
    EXPECT_EQ(0xFFFF, list[2]) << "stored as empty";
    EXPECT_EQ(0xFFFE, Call(code, 1, 0, 2, 0, nullptr, nullptr).wArg[0]) << "emptied again";
    EXPECT_EQ(kRefused, Call(code, 1, 0, 4, 0, nullptr, nullptr).wArg[0]) << "index 4";
  }
}

TEST_F(KeyStringTest, FunctionNumberSwitches) {
  EXPECT_EQ(kRefused, Call(QUIBCE_REQ_FKEY_VALID, 0, 256, 0, 0, nullptr, nullptr).wArg[0]);
  // Argument 0 allows the number and 1 blocks it, the reverse of FKVget, which gives 1 for an
  // allowed number. The answer is the setting before the call: 1, since 255 started out blocked.
  EXPECT_EQ(1, Call(QUIBCE_REQ_FKEY_VALID, 0, 255, 0, 0, nullptr, nullptr).wArg[0]);
  EXPECT_EQ(0, Call(QUIBCE_REQ_FKEY_VALID, kQuery, 255, 0, 0, nullptr, nullptr).wArg[0]);
  EXPECT_EQ(1, session_->FKVget(255));
  EXPECT_EQ(0, Call(QUIBCE_REQ_FKEY_VALID, 1, 255, 0, 0, nullptr, nullptr).wArg[0]);
  EXPECT_EQ(0, session_->FKVget(255));
  EXPECT_EQ(kRefused, Call(QUIBCE_REQ_FKEY_VALID, 2, 255, 0, 0, nullptr, nullptr).wArg[0]);

  // The machine-switch permission carries number 88 with it.
  EXPECT_EQ(1, Answer(QUIBCE_REQ_IM_VALID, 0));
  // The request names no function number, yet 88 follows it in both directions.
  EXPECT_EQ(1, session_->FKVget(88));
  EXPECT_EQ(kRefused, Answer(QUIBCE_REQ_IM_VALID, 2));
  EXPECT_EQ(0, Answer(QUIBCE_REQ_IM_VALID, 1));
  EXPECT_EQ(0, session_->FKVget(88));
}

TEST_F(KeyStringTest, KeysOfAFunctionNumber) {
  // Number 89 (off) has keys in kanji input; 8 (convert) has none in state
  // 1 but may not run there, so the other groups are searched.
  QUIBCEPACKET p = Call(QUIBCE_REQ_GET_AAJ_FROM_FKEY, 89, 0, 0, 0, nullptr, nullptr);
  ASSERT_EQ(0, p.wArg[0]);
  const WORD* keys = static_cast<const WORD*>(p.pArg[0]);
  ASSERT_NE(nullptr, keys);
  EXPECT_NE(0xFFFF, keys[0]);
  // The first request looks only where the number may run in the present state and answers 1 for
  // none; the next one searches the other groups as well.
  EXPECT_EQ(1, Call(QUIBCE_REQ_GET_AAJ_FROM_FKEY, 8, 0, 0, 0, nullptr, nullptr).wArg[0]);
  EXPECT_EQ(0, Call(QUIBCE_REQ_GET_MAYBE_AAJ_FROM_FKEY, 8, 0, 0, 0, nullptr, nullptr).wArg[0]);
  EXPECT_EQ(0, Answer(QUIBCE_REQ_IS_ENABLE_STATE_FKEY, 8));
  EXPECT_EQ(1, Answer(QUIBCE_REQ_IS_ENABLE_STATE_FKEY, 89));

  // Thirteen states with four keys each, so the keys of state s start at 4 * s.
  WORD table[13 * 4];
  WORD extra[13 * 4];
  std::memset(table, 0, sizeof table);
  EXPECT_EQ(0, Call(QUIBCE_REQ_GET_KANJI_KEY_ALL_TBL, 0, 0, 0, 0, nullptr, nullptr).wArg[0])
      << "no tables: nothing written";
  QUIBCEPACKET t = {};
  t.pArg[0] = table;
  t.pArg[1] = extra;
  ASSERT_EQ(1, QUIBcmmu(QUIBCE_REQ_GET_KANJI_KEY_ALL_TBL, session_, &t));
  EXPECT_EQ(0, t.wArg[0]);
  EXPECT_EQ(keys[0], table[4]) << "number 89 in kanji input, the second state";
  for (int s = 0; s < 13; ++s) {
    // The state bits in the order of the table's rows: the off state first, then kanji input.
    const unsigned long bits[13] = {0x100000, 0x1,     0x2,    0x4,     0x8,     0x10,    0x20,
                                    0x4000,   0x8000,  0x10000, 0x20000, 0x40000, 0x200000};
    // The second table is not for one number: its first row belongs to 226 and the other twelve to
    // 227.
    for (const auto& [n, out] : {std::pair<unsigned short, const WORD*>{89, table},
                                 std::pair<unsigned short, const WORD*>{s == 0 ? 226 : 227, extra}}) {
      const WORD* expected = nullptr;
      const bool found = session_->GetPAAJsFromFkeynoI(n, bits[s], &expected) == 1;
      // A state without keys must hold 0xFFFF. The first table was zeroed, so a row left unwritten
      // would show up here.
      EXPECT_EQ(found ? expected[0] : 0xFFFF, out[4 * s]) << "number " << n << ", state " << s;
    }
  }
}

TEST_F(KeyStringTest, StringConversions) {
  struct Case {
    const char* what;
    unsigned short code;
    std::u16string in;
    WORD capacity;
    WORD answer;
    std::u16string out;
  };
  const Case cases[] = {
      {"to full width", QUIBCE_REQ_STR_TO_ZEN_STR_CONVERT, u"ab1ｶﾞ", 100, 1, u"ａｂ１ガ"},
      {"to half width", QUIBCE_REQ_STR_TO_HAN_STR_CONVERT, u"ＡＢガ", 100, 1, u"ABｶﾞ"},
      {"nothing to change", QUIBCE_REQ_STR_TO_HAN_STR_CONVERT, u"漢字", 100, 0, u"漢字"},
      {"a surrogate pair passes", QUIBCE_REQ_STR_TO_ZEN_STR_CONVERT, u"a\U0001F600b", 100, 1,
       u"ａ\U0001F600ｂ"},
      {"an output one unit too small", QUIBCE_REQ_STR_TO_HAN_STR_CONVERT, u"ガ", 1, 0xFFFF, u"ガ"},
  };
  for (const Case& c : cases) {
    WCHAR out[128] = {};
    // The input length goes into wArg[1] and the capacity into wArg[3], both in UTF-16 units. The
    // answer is 1 for a changed text, 0 for an unchanged one and 0xFFFF when the result does not
    // fit: ガ becomes two units, ｶ and ﾞ, and with room for one the input comes back as it was.
    const QUIBCEPACKET p = Call(c.code, 0, static_cast<WORD>(c.in.size()), 0, c.capacity,
                                c.in.c_str(), out);
    EXPECT_EQ(c.answer, p.wArg[0]) << c.what;
    EXPECT_EQ(c.out, std::u16string(out, p.wArg[2])) << c.what;
    EXPECT_EQ(0, out[c.capacity]) << c.what << ": nothing past the capacity";
  }
  // Case conversion: every type keeps the length; types above 6 refused.
  const std::u16string text = u"quib \U0001F600x";
  WCHAR out[32] = {};
  QUIBCEPACKET p = Call(QUIBCE_REQ_STR_TO_CAPS_CONVERT, 4, static_cast<WORD>(text.size()), 0, 0,
                        text.c_str(), out);
  // The surrogate pair counts as two units and is left alone, so the eight units of input give
  // eight of output.
  EXPECT_EQ(u"QUIB \U0001F600X", std::u16string(out, p.wArg[2]));
  EXPECT_EQ(kRefused,
            Call(QUIBCE_REQ_STR_TO_CAPS_CONVERT, 7, 1, 0, 0, text.c_str(), out).wArg[0]);
  EXPECT_EQ(kRefused,
            Call(QUIBCE_REQ_STR_TO_ZEN_STR_CONVERT, 0, 1, 0, 10, nullptr, out).wArg[0]);
}

TEST_F(KeyStringTest, ReadingConversions) {
  const unsigned char reading[] = {0xB6, 0xDE, 0xDD, 'a'};  // ｶﾞﾝa
  WCHAR out[32] = {};
  QUIBCEPACKET p = Call(QUIBCE_REQ_READ_TO_ZEN_STR_CONVERT, 0, 4, 0, 0, reading, out);
  // Four bytes give three characters, because 0xB6 and the voiced mark 0xDE join into が.
  EXPECT_EQ(u"がんａ", std::u16string(out, p.wArg[0])) << "0: hiragana";
  EXPECT_EQ(p.wArg[0], p.wArg[2]);
  p = Call(QUIBCE_REQ_READ_TO_ZEN_STR_CONVERT_OLD, 1, 4, 0, 0, reading, out);
  EXPECT_EQ(u"ガンａ", std::u16string(out, p.wArg[0])) << "1: katakana, also as request 132";
  EXPECT_EQ(kRefused, Call(QUIBCE_REQ_READ_TO_ZEN_STR_CONVERT, 2, 4, 0, 0, reading, out).wArg[0]);
  // The array holds four bytes, so the length must be refused before any input is read.
  EXPECT_EQ(kRefused, Call(QUIBCE_REQ_READ_TO_ZEN_STR_CONVERT, 0, 201, 0, 0, reading, out).wArg[0])
      << "longer than a reading";
  p = Call(QUIBCE_REQ_READ_TO_HAN_STR_CONVERT, 0, 4, 0, 0, reading, out);
  // In half width the voiced mark stays a character of its own, so the count is the four bytes.
  EXPECT_EQ(4, p.wArg[0]);
  EXPECT_EQ(u"ｶﾞﾝa", std::u16string(out, 4));

  // A text to reading code goes through Shift-JIS.
  const std::u16string text = u"カンa";
  unsigned char read[32] = {};
  p = Call(QUIBCE_REQ_STR_TO_READ_CONVERT, 0, 3, 0, 32, text.c_str(), read);
  EXPECT_EQ(3, p.wArg[0]);
  EXPECT_EQ(0xB6, read[0]);
  EXPECT_EQ(0xDD, read[1]);
  EXPECT_EQ('a', read[2]);

  // Character classes, one word per character.
  WORD classes[8] = {};
  p = Call(QUIBCE_REQ_CHECK_CODE_STR, 0, 3, 0, 0, text.c_str(), classes);
  EXPECT_EQ(3, p.wArg[0]);
  // Only one bit is tested per character, so further class bits may be set.
  EXPECT_EQ(0x01, classes[0] & 0x01) << "katakana";
  EXPECT_EQ(0x02, classes[2] & 0x02) << "a letter";
}

TEST_F(KeyStringTest, NumeralsAreCheckedBeforeTheFormatter) {
  WCHAR out[128] = {};
  const struct {
    const char* what;
    WORD kind;
    const char* digits;
  } refused[] = {
      {"kind 4", 4, "12"},
      {"14 digits", 0, "12345678901234"},
      {"no digits", 0, ""},
      {"not a digit", 0, "1a"},
  };
  for (const auto& c : refused) {
    // The digits are passed without a length, so they end at their zero.
    EXPECT_EQ(kRefused, Call(QUIBCE_REQ_SUSI_CONVR, c.kind, 0, 0, 0, c.digits, out).wArg[0])
        << c.what;
  }
  // 13 digits pass the checks and are formatted.
  EXPECT_EQ(13, Call(QUIBCE_REQ_SUSI_CONVR, 2, 0, 0, 0, "1234567890123", out).wArg[0]);
  EXPECT_EQ(std::u16string(u"一二三四五六七八九〇一二三"), std::u16string(out, out + 13));
  EXPECT_EQ(0, out[13]);
}

TEST_F(KeyStringTest, FormsOfTheCurrentReading) {
  // "かん" typed as "kan".
  Compose(1);
  const unsigned char reading[] = {0xB6, 0xDD};
  ce_->KanaString[0] = reading[0];
  ce_->KanaString[1] = reading[1];
  ce_->KanaAttribute[0] = ce_->KanaAttribute[1] = 1;
  // Three letters without a zero behind them; CurRomaLen gives the length. The offsets 0, 2 and 3
  // split them into "ka" and "n".
  std::memcpy(ce_->RomaString, "kan", 3);
  ce_->RomaAdjust[0] = 0;
  ce_->RomaAdjust[1] = 2;
  ce_->RomaAdjust[2] = 3;
  ce_->CurKanaLen = 2;
  ce_->CurRomaLen = 3;
  const struct {
    WORD form;
    std::u16string out;
  } cases[] = {
      {11, u"kan"}, {12, u"カン"}, {13, u"かん"}, {14, u"ｶﾝ"}, {15, u"ｋａｎ"}, {127, u"かん"},
  };
  for (const auto& c : cases) {
    WCHAR out[32] = {};
    const QUIBCEPACKET p = Call(QUIBCE_REQ_GET_ATOHENKAN_STRING, c.form, 0, 0, 0, nullptr, out);
    EXPECT_EQ(c.out, std::u16string(out, p.wArg[0])) << "form " << c.form;
  }
  WCHAR out[8] = {};
  EXPECT_EQ(kRefused, Call(QUIBCE_REQ_GET_ATOHENKAN_STRING, 16, 0, 0, 0, nullptr, out).wArg[0]);
}

TEST_F(KeyStringTest, ExchangeWordsKeepTheirMasks) {
  const struct {
    unsigned short code;
    WORD start, set, stored;
  } cases[] = {
      {QUIBCE_REQ_SET_AP_EXT_ML_XCHG_TYPE1, 0, 0xFF, 0x0C},
      {QUIBCE_REQ_SET_AP_EXT_ML_XCHG_TYPE2, 8, 7, 0},
      {QUIBCE_REQ_SET_AP_EXT_ML_XCHG_TYPE3, 3, 7, 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.start, Answer(c.code, kQuery));
    // Setting answers the old word, and the next query shows what the mask let through: 0xFF
    // becomes 0x0C, while 7 becomes 0 for the second type and 3 for the third.
    EXPECT_EQ(c.start, Answer(c.code, c.set));
    EXPECT_EQ(c.stored, Answer(c.code, kQuery));
  }
}

TEST_F(KeyStringTest, DataBlocksOfTheHost) {
  std::vector<BYTE> navi(SESSION_NAVI_SIZE, 0x5A);
  EXPECT_EQ(0, Call(QUIBCE_REQ_UPDATE_NAVI_DATA, 0, 0, 0, 0, navi.data(), nullptr).wArg[0]);
  // The last byte is checked because it shows that the block was copied to its end.
  EXPECT_EQ(0x5A, Data(session_).m_pMapData->NaviData[SESSION_NAVI_SIZE - 1]);
  EXPECT_EQ(0, Call(QUIBCE_REQ_UPDATE_NAVI_DATA, 0, 0, 0, 0, nullptr, nullptr).wArg[0]);

  // Starts from the engine's present data, so that the request changes this one field and nothing
  // else.
  S_VARAZ_COMMONDATA common = *ce_->GetVarAzCommonData();
  common.ZnhnLrnData = 0x12345;
  Call(QUIBCE_REQ_UPDATE_VARAZ_CMN_DATA, 0, 0, 0, 0, &common, nullptr);
  EXPECT_EQ(0x12345u, ce_->GetVarAzCommonData()->ZnhnLrnData);
  // The request has to update two copies, the engine's and the one in the session's data block.
  EXPECT_EQ(0x12345u, Data(session_).m_pMapData->CommonData.ZnhnLrnData);

  // Without an area the valid ring is cleared in place.
  BYTE* area = Data(session_).m_pMapData->CorrectHistory;
  {
    CCorrectHistory ring;
    ASSERT_TRUE(ring.SetData(area, SESSION_CORRECT_SIZE));
    // The record goes in through the base class ring. It gives the clearing below something to
    // remove, as an empty ring would pass in any case.
    ASSERT_TRUE(static_cast<CRing&>(ring).AddRecord("abc", 3));
  }
  EXPECT_EQ(0, Call(QUIBCE_REQ_UPDATE_CORRECT_HISTORY_DATA, 0, 0, 0, 0, nullptr, nullptr).wArg[0]);
  // A second object on the same bytes, so it sees what the request left there and not the state of
  // the first object.
  CCorrectHistory ring;
  ASSERT_TRUE(ring.SetData(area, SESSION_CORRECT_SIZE));
  EXPECT_EQ(0, ring.SetCurrentPosition(CRing::Newest)) << "no record left";
  EXPECT_EQ(1u, Data(session_).m_pMapData->dwCorrectValid);
  // An area the host hands in that is no ring is not taken as one.
  std::vector<BYTE> blank(SESSION_CORRECT_SIZE, 0);
  Call(QUIBCE_REQ_UPDATE_CORRECT_HISTORY_DATA, 0, 0, 0, 0, blank.data(), nullptr);
  EXPECT_EQ(0u, Data(session_).m_pMapData->dwCorrectValid);
}

TEST_F(KeyStringTest, SideCandidatesAndFlags) {
  CBywayCandidateMgr* list = Data(session_).m_pBywayCandidateMgr;
  ASSERT_NE(nullptr, list);
  list->Add(u"一", 1, 0, 0, nullptr, 0, 0, 0);
  list->Add(u"二", 1, 0, 0, nullptr, 0, 0, 0);
  QUIBCEPACKET p = Call(QUIBCE_REQ_SELECT_BYWAY_CANDIDATE, 1, 0, 0, 0, nullptr, nullptr);
  EXPECT_EQ(0, p.wArg[0]);
  EXPECT_EQ(1, list->GetCursor());
  ASSERT_NE(nullptr, p.pExtra);
  EXPECT_EQ(3, p.pExtra->nBywayEvent) << "changed";
  // The list holds two entries, 0 and 1, so 5 is outside it.
  EXPECT_EQ(kRefused, Answer(QUIBCE_REQ_SELECT_BYWAY_CANDIDATE, 5));
  // Number 198 steps back to the first entry and 199 forward to the second.
  quibtest::Peer::Run(session_, 198);
  EXPECT_EQ(0, list->GetCursor());
  quibtest::Peer::Run(session_, 199);
  EXPECT_EQ(1, list->GetCursor());
  EXPECT_EQ(kRefused, Answer(QUIBCE_REQ_NARROW_INCREMENTAL_KOHO, 'a')) << "nothing narrowed";

  EXPECT_EQ(0, Answer(QUIBCE_REQ_SET_CSR_DATA, 1));
  EXPECT_EQ(1, Answer(QUIBCE_REQ_SET_CSR_DATA, kQuery));
  EXPECT_EQ(kRefused, Answer(QUIBCE_REQ_SET_CSR_DATA, 2));
  // The answer is the old value 1, which also shows that the refused 2 was not stored.
  EXPECT_EQ(1, Answer(QUIBCE_REQ_SET_CSR_DATA, 0));
  Send(QUIBCE_REQ_MV_APL_ON, 1);
  EXPECT_EQ(1, Data(session_).m_mvApl);
  Send(QUIBCE_REQ_MV_APL_OFF, 0);
  // The off request needs argument 1 to act; the flag's new value is not taken from the argument.
  EXPECT_EQ(1, Data(session_).m_mvApl) << "0 does nothing";
  Send(QUIBCE_REQ_MV_APL_OFF, 1);
  EXPECT_EQ(0, Data(session_).m_mvApl);
  EXPECT_EQ(kRefused, Answer(QUIBCE_REQ_SET_BUNMYAKU_SCORE, kQuery)) << "no context analyser";
}

}  // namespace
