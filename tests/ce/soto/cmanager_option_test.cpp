// The option-request contract: queries, accepted changes answering the
// previous value, refusals, and the setters that do more than store.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ce/convert_engine.h"
#include "ce/soto/cmanager.h"
#include "ce/soto/if.h"
#include "reference/drm_if.h"
#include "manager_peer.h"
#include "support/hosted_test.h"

namespace {

using quibtest::Data;
using quibtest::Peer;

// Opens a session of its own for each test, so every test starts from the settings at open.
// Options go through Request(), while states that no option can set are written into the session
// with Data().
class OptionTest : public quibtest::HostedTest {
 protected:
  void SetUp() override {
    QUIBOPENPARM parm;
    // Every field of the open record is set to all ones, except the shared map below. The starting
    // values expected by the tests, such as 15 for the space key, are those that an open with this
    // record gives.
    std::memset(&parm, 0xFF, sizeof parm);
    parm.dwSharedMap = 0;
    session_ = static_cast<CManager*>(QUIBopen(&parm, nullptr, mng(), 0));
    ASSERT_NE(nullptr, session_);
  }
  void TearDown() override { QUIBclose(session_); }

  // Sends one option request and returns the answer. wArg[0] carries the argument in and the
  // answer out, so a request that nothing handles returns its own argument. A refusal shows only
  // in that answer: the call itself is expected to return 1 in either case.
  WORD Request(WORD code, WORD argument, WORD selector = 0, void* pointer = nullptr) {
    QUIBCEPACKET packet = {};
    packet.wArg[0] = argument;
    packet.wArg[1] = selector;
    packet.pArg[0] = pointer;
    EXPECT_EQ(1, QUIBcmmu(code, session_, &packet));
    // Overwritten by each request, queries included, so a test has to read it right after the
    // request it is about.
    changeBits_ = packet.wChangeBits;
    return packet.wArg[0];
  }

  CManager* session_ = nullptr;
  WORD changeBits_ = 0;  // the change bits the last request reported
};

// The rows share one session and build on each other, so their order matters. The refused 2 for
// the error message switch must leave it at 1, which the next row then expects as its previous
// value. 0x0105 becomes 5 where the low byte is taken, but is refused as 261 where the whole word
// is compared with the range.
TEST_F(OptionTest, SettersAnswerByTheContract) {
  const struct {
    const char* what;
    WORD code;
    WORD argument;
    WORD answer;
    // For the code without a handler this is the query argument itself, handed back like any other
    // argument; the reserved code refuses even the query.
    WORD after;  // the query's answer afterwards
  } cases[] = {
      {"query of the space key", QUIBCE_REQ_SET_SPACE_FNC, QUIBCE_ARG_QUERY, 15, 15},
      {"8-bit check takes the low byte", QUIBCE_REQ_SET_SPACE_FNC, 0x0105, 15, 5},
      {"16-bit check compares the whole word", QUIBCE_REQ_SET_KUTOUTEN_TRANS_KIND, 0x0105,
       QUIBCE_ARG_REFUSED, 13},
      {"out of range", QUIBCE_REQ_SET_ERR_MES_SW, 2, QUIBCE_ARG_REFUSED, 1},
      {"accepted change answers the previous value", QUIBCE_REQ_SET_ERR_MES_SW, 0, 1, 0},
      {"engine switch", QUIBCE_REQ_SET_AUTO_REC_MODE, 0, 1, 0},
      {"32-bit field through the 16-bit check", QUIBCE_REQ_SET_KAKKO_TRANS_MODE, 0, 1, 0},
      {"execute substitution", QUIBCE_REQ_SET_EXEC_SUBST_MODE, 3, 0, 3},
      {"proof kind: particles, modes 0 to 15", QUIBCE_REQ_SET_PROOF_JOSHI_KIND, 15, 15, 15},
      {"proof kind out of range", QUIBCE_REQ_SET_PROOF_RANUKI_KIND, 3, QUIBCE_ARG_REFUSED, 1},
      {"reserved code", QUIBCE_REQ_RESERVED_53, 7, QUIBCE_ARG_REFUSED, QUIBCE_ARG_REFUSED},
      {"code without a handler keeps its argument", 3, 1234, 1234, QUIBCE_ARG_QUERY},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.answer, Request(c.code, c.argument)) << c.what;
    // Asked after refusals too, which proves that a refused value was not stored.
    EXPECT_EQ(c.after, Request(c.code, QUIBCE_ARG_QUERY)) << c.what << " (query afterwards)";
  }
}

TEST_F(OptionTest, ChangesWhileConvertingAreRefusedOnlyWhereMarked) {
  Data(session_).m_inputState = 2;  // converting
  EXPECT_EQ(QUIBCE_ARG_REFUSED, Request(QUIBCE_REQ_SET_KUTOUTEN_TRANS_KIND, 5))
      << "marked: refused";
  EXPECT_EQ(13, Request(QUIBCE_REQ_SET_KUTOUTEN_TRANS_KIND, QUIBCE_ARG_QUERY))
      << "a query still answers";
  // The answer is the previous value 15 and not the refusal, which shows that the change was
  // accepted during a conversion.
  EXPECT_EQ(15, Request(QUIBCE_REQ_SET_SPACE_FNC, 4)) << "not marked: taken";
  EXPECT_EQ(QUIBCE_ARG_REFUSED, Request(QUIBCE_REQ_SET_PROOF_JOSHI_KIND, 3))
      << "a proof kind is refused";
  EXPECT_EQ(1, Request(QUIBCE_REQ_SET_DEC_CORRECT_MODE, 0))
      << "but correction of confirmed text is taken";
  Data(session_).m_inputState = 0;
}

// The argument of the switch is not stored as its value: sending 0 answers 1 and leaves 1. What
// changes is the punctuation data, whose four bits are inverted, so 9 (1001b) becomes 6 (0110b).
TEST_F(OptionTest, PunctuationSwitchInvertsThePunctuationInForce) {
  EXPECT_EQ(15, Request(QUIBCE_REQ_SET_KUTO_DATA, QUIBCE_ARG_QUERY));
  EXPECT_EQ(15, Request(QUIBCE_REQ_SET_KUTO_DATA, 9));
  EXPECT_EQ(9, Request(QUIBCE_REQ_SET_KUTO_DATA, QUIBCE_ARG_QUERY));
  EXPECT_EQ(1, Request(QUIBCE_REQ_SET_KUTO_MODE, 0)) << "the switch answers its previous value";
  // Must come before the next request, which replaces the stored change bits.
  EXPECT_NE(0, changeBits_ & 0x0100) << "the mode text changed";
  EXPECT_EQ(1, Request(QUIBCE_REQ_SET_KUTO_MODE, QUIBCE_ARG_QUERY)) << "and stays on";
  EXPECT_EQ(6, Request(QUIBCE_REQ_SET_KUTO_DATA, QUIBCE_ARG_QUERY))
      << "the four bits in force are inverted";
  // 15 is the largest value of four bits, so 16 is the first one refused.
  EXPECT_EQ(QUIBCE_ARG_REFUSED, Request(QUIBCE_REQ_SET_KUTO_DATA, 16));
}

// The option's values differ from the modes the engine keeps: 0 is stored as mode 1 and 3 as mode
// 8, and a query translates back. GetOrgMode() is read beside each answer because the answer alone
// would not show the translation.
TEST_F(OptionTest, EnvironmentDependentCharactersUseTheirOwnValues) {
  CKouseiMode* modes = Data(session_).m_pConvertEngine->KouseiMode;
  EXPECT_EQ(3, Request(QUIBCE_REQ_SET_PROOF_ENV_DEP_CHAR_MODE, QUIBCE_ARG_QUERY))
      << "the default mode 8";
  EXPECT_EQ(3, Request(QUIBCE_REQ_SET_PROOF_ENV_DEP_CHAR_MODE, 0));
  EXPECT_EQ(1, modes->GetOrgMode(CKouseiMode::KOUSEI_ENVDEPCHAR));
  EXPECT_EQ(0, Request(QUIBCE_REQ_SET_PROOF_ENV_DEP_CHAR_MODE, 3));
  EXPECT_EQ(8, modes->GetOrgMode(CKouseiMode::KOUSEI_ENVDEPCHAR));
  EXPECT_EQ(QUIBCE_ARG_REFUSED, Request(QUIBCE_REQ_SET_PROOF_ENV_DEP_CHAR_MODE, 5));
  // The refused 5 must not reach the engine in any form, so the stored mode is read again.
  EXPECT_EQ(8, modes->GetOrgMode(CKouseiMode::KOUSEI_ENVDEPCHAR));
}

// The selector picks the mark and the pointer carries the text, in for a change and out for a
// query. The answer is 0 for an accepted text as well as for one that is too long, so only reading
// the mark back tells them apart.
TEST_F(OptionTest, CommentMarksAreAtMostSevenCharacters) {
  WCHAR mark[16] = u"<<";
  EXPECT_EQ(0, Request(QUIBCE_REQ_SET_PROOF_COMMENT_MARK_STR, 0, 1, mark));
  WCHAR out[16] = {};
  Request(QUIBCE_REQ_SET_PROOF_COMMENT_MARK_STR, QUIBCE_ARG_QUERY, 1, out);
  EXPECT_EQ(std::u16string(u"<<"), std::u16string(out));
  // Eight characters, one more than the longest mark taken.
  WCHAR tooLong[16] = u"12345678";
  EXPECT_EQ(0, Request(QUIBCE_REQ_SET_PROOF_COMMENT_MARK_STR, 0, 1, tooLong))
      << "a longer mark is ignored without a refusal";
  Request(QUIBCE_REQ_SET_PROOF_COMMENT_MARK_STR, QUIBCE_ARG_QUERY, 1, out);
  EXPECT_EQ(std::u16string(u"<<"), std::u16string(out));
  EXPECT_EQ(QUIBCE_ARG_REFUSED, Request(QUIBCE_REQ_SET_PROOF_COMMENT_MARK_STR, 0, 2, mark))
      << "only two marks";
  // The index mark has a request of its own; nothing has set it here, so this reads its text at
  // open.
  Request(QUIBCE_REQ_SET_PROOF_COMMENT_INDX_MARK_STR, QUIBCE_ARG_QUERY, 0, out);
  EXPECT_EQ(std::u16string(u"※"), std::u16string(out));
}

// ZnhnOtherKigo lists the symbols that no symbol text has claimed. Giving "~" to one of the texts
// takes it off that list, while the space and the bytes A1 to A5 (｡｢｣､･) stay on it.
TEST_F(OptionTest, SymbolTextsRebuildTheUnclaimedSymbols) {
  CConvertEngine* ce = Data(session_).m_pConvertEngine;
  EXPECT_EQ(std::string(" ~\xA1\xA2\xA3\xA4\xA5"),
            std::string(reinterpret_cast<char*>(ce->ZnhnOtherKigo)));
  unsigned char half[] = "~";
  EXPECT_EQ(0, Request(QUIBCE_REQ_SET_ZNHN_HYK_KGO_STR, 0, 0, half));
  EXPECT_EQ(std::string(" \xA1\xA2\xA3\xA4\xA5"),
            std::string(reinterpret_cast<char*>(ce->ZnhnOtherKigo)));
  unsigned char out[64] = {};
  Request(QUIBCE_REQ_SET_ZNHN_HYK_KGO_STR, QUIBCE_ARG_QUERY, 0, out);
  EXPECT_EQ(std::string("~"), std::string(reinterpret_cast<char*>(out)));
}

// Each 32-bit setting holds one byte per selector, with selector 0 lowest. Value 4 at selector 1
// gives 0x00000400, and value 2 at selector 3 gives 0x02000000. The two requests differ in range:
// selector 3 is refused for the first setting but taken for the second.
TEST_F(OptionTest, WidthSettingsKeepTheirFields) {
  CConvertEngine* ce = Data(session_).m_pConvertEngine;
  EXPECT_EQ(0, Request(QUIBCE_REQ_SET_ZNHN_HYK_TYPE, 4, 1));
  EXPECT_EQ(0, Request(QUIBCE_REQ_SET_ZNHN_HYK_TYPE, 3, 2))
      << "a value other than 1, 2, 4 leaves its field 0";
  // One comparison covers both requests: the 4 arrived in byte 1, and the 3 left byte 2 at zero
  // without touching its neighbour.
  EXPECT_EQ(0x00000400u, ce->ZnhnHykType);
  EXPECT_EQ(QUIBCE_ARG_REFUSED, Request(QUIBCE_REQ_SET_ZNHN_HYK_TYPE, 1, 3));
  EXPECT_EQ(0, Request(QUIBCE_REQ_SET_KOHO_ZNHN_ADD_MODE, 2, 3));
  EXPECT_EQ(0x02000000u, ce->KohoZnhnAddMode);
  EXPECT_EQ(15, Request(QUIBCE_REQ_SET_KOHO_ZNHN_ADD_AUTO_MODE, 5)) << "all four kinds at start";
  // Here one argument sets all the bytes: each of its four bits becomes a byte of value 3 or 0. So
  // 5 (0101b) fills bytes 0 and 2, and the 15 answered above stood for all four filled.
  EXPECT_EQ(0x00030003u, ce->KohoZnhnAddAutoMode);
}

// The order table holds indexes into the list, longest text first: "abcd" (1), "abc" (0), "ab"
// (2), then 0xFFFF as the end.
TEST_F(OptionTest, AutoAlphaInputListOrdersLongestFirst) {
  AUTO_ALPHAINPUT_DATA a = {1, 0, "abc"};
  AUTO_ALPHAINPUT_DATA b = {2, 0, "abcd"};
  AUTO_ALPHAINPUT_DATA c = {3, 0, "ab"};
  AUTO_ALPHAINPUT_DATA empty = {4, 0, ""};
  // The entry after the empty one has a valid text, so the end mark in the order table shows that
  // reading stops at the empty text instead of skipping it.
  AUTO_ALPHAINPUT_DATA* list[50] = {&a, &b, &c, &empty, &a};
  EXPECT_EQ(0, Request(QUIBCE_REQ_SET_AUTO_ALPHA_INPUT_LIST, 0, 0, list));
  EXPECT_EQ(1, Data(session_).m_autoAlphaOrder[0]);
  EXPECT_EQ(0, Data(session_).m_autoAlphaOrder[1]);
  EXPECT_EQ(2, Data(session_).m_autoAlphaOrder[2]);
  EXPECT_EQ(0xFFFF, Data(session_).m_autoAlphaOrder[3]) << "an empty text ends the list";
  AUTO_ALPHAINPUT_DATA copies[3] = {};
  // A query writes into records that the caller supplies; three are given, one for each entry that
  // was taken, and the other pointers stay null.
  AUTO_ALPHAINPUT_DATA* out[50] = {&copies[0], &copies[1], &copies[2]};
  Request(QUIBCE_REQ_SET_AUTO_ALPHA_INPUT_LIST, QUIBCE_ARG_QUERY, 0, out);
  EXPECT_EQ(3u, copies[2].dwValue1);
  EXPECT_STREQ("ab", copies[2].szText);
}

// The selector names the item and the argument is 0 or 1. Item 4 is switched on and off again,
// each time answering the value before; the value 2 and item 12 are the first ones out of range.
TEST_F(OptionTest, SiblingComponentItemsAreBitsOneToEleven) {
  EXPECT_EQ(1, Request(QUIBCE_REQ_SET_ZORVET_EXEC_TYPE, QUIBCE_ARG_QUERY, 11))
      << "item 11 is switched on at open";
  EXPECT_EQ(0, Request(QUIBCE_REQ_SET_ZORVET_EXEC_TYPE, 1, 4));
  EXPECT_EQ(1, Request(QUIBCE_REQ_SET_ZORVET_EXEC_TYPE, 0, 4));
  EXPECT_EQ(QUIBCE_ARG_REFUSED, Request(QUIBCE_REQ_SET_ZORVET_EXEC_TYPE, 2, 4));
  EXPECT_EQ(QUIBCE_ARG_REFUSED, Request(QUIBCE_REQ_SET_ZORVET_EXEC_TYPE, 1, 12));
}


TEST_F(OptionTest, EveryOptionQueriesTakesAndRefusesByItsRow) {
  // Each option of the table: the query, a change answering the previous
  // value, the first value out of range, a change while converting. A
  // proof kind's range is its kind's (-1 here).
  constexpr bool kRefuse = true, kTaken = false;
  // One row per option: the request code, the setter's name for failure messages, the largest
  // value taken, and whether a change is refused during a conversion. A new option belongs here
  // with its real limit, since max + 1 is sent and must be refused.
  const struct {
    WORD code;
    const char* setter;
    int max;
    bool refusedWhileConverting;
  } rows[] = {
      {45, "setSpaceFnc", 31, kTaken},
      {51, "setRmRcvMode", 2, kRefuse},
      {64, "setPreReadSw", 1, kTaken},
      {65, "setKAutoSw", 1, kRefuse},
      {66, "setKohoSw1", 255, kRefuse},
      {67, "setKohoSw2", 1, kRefuse},
      {68, "setErrMesSw", 1, kTaken},
      {69, "setErrBeepSw", 1, kTaken},
      {71, "setAutoRecMode", 1, kRefuse},
      {72, "setAutoRecType1", 7, kRefuse},
      {73, "setAutoRecType2", 15, kRefuse},
      {76, "setAutoRecType3", 15, kRefuse},
      {81, "setProofKouseiYoureiKind", -1, kRefuse},
      {82, "setProofMode", -1, kRefuse},
      {84, "setProofJoshiKind", -1, kRefuse},
      {85, "setProofRanukiKind", -1, kRefuse},
      {86, "setProofBuntaiKind", -1, kRefuse},
      {87, "setProofSyuusyokuKind", -1, kRefuse},
      {88, "setProofUkemiKind", -1, kRefuse},
      {89, "setProofCommentPosMode", 1, kRefuse},
      {90, "setProofHiteiKind", -1, kRefuse},
      {92, "setProofGoyouKind", -1, kRefuse},
      {93, "setProofSyouhyouKind", -1, kRefuse},
      {94, "setProofKouseiKanaKind", -1, kRefuse},
      {95, "setProofKouseiCharCodeKind", -1, kRefuse},
      {96, "setKutoutenTransMode", 1, kRefuse},
      {97, "setKutoutenTransKind", 15, kRefuse},
      {98, "setWideScopeTransMode", 1, kRefuse},
      {100, "setFukugougoTransKind", 2, kRefuse},
      {101, "setTenKeyInputMode", 1, kRefuse},
      {102, "setAutoKanaLock", 1, kRefuse},
      {103, "setBunmyakuTransMode", 1, kRefuse},
      {104, "setKomagireTransMode", 1, kRefuse},
      {105, "setKakkoTransMode", 1, kRefuse},
      {106, "setSijiSyououMode", 1, kRefuse},
      {107, "setAutoAbbrevMode", 1, kRefuse},
      {108, "setAutoAbbrevFrequency", 2, kRefuse},
      {109, "setTenKeyResultMode", 1, kRefuse},
      {111, "setDicAbbrevMode", 7, kRefuse},
      {113, "setSpaceResultMode", 31, kRefuse},
      {114, "setKoteiResultMode", 31, kRefuse},
      {119, "setAutoKanaLockSub", 1, kRefuse},
      {120, "setAutoKanaLockHanMode", 1, kRefuse},
      {121, "setRomanShiftAutoEijiMode", 1, kRefuse},
      {122, "setRomanEijiReadMode", 1, kRefuse},
      {124, "setShiftSpaceResultMode", 31, kRefuse},
      {125, "setExecSubstMode", 3, kRefuse},
      {126, "setUseThreadMode", 1, kRefuse},
      {127, "setEijiSpaceFnoMode", 1, kRefuse},
      {133, "setAddrOutputMode", 2, kRefuse},
      {134, "setProofKouseiCharRestrictKind", -1, kRefuse},
      {135, "setProofKouseiNameChangeKind", -1, kRefuse},
      {136, "setProofKouseiHowToKind", -1, kRefuse},
      {144, "setWordCommentMode", 1, kRefuse},
      {147, "setProofSaireKind", -1, kRefuse},
      {148, "setProofKeigoKind", -1, kRefuse},
      {150, "setAssociateConvMode", 1, kRefuse},
      {152, "setProofBrokenKind", -1, kRefuse},
      {153, "setAssociateConvCheckMode", 1, kRefuse},
      {154, "setUseExplainViewMode", 1, kTaken},
      {155, "setUseCorrectHistoryMode", 1, kTaken},
      {156, "setProofKenjougoKondouMode", -1, kRefuse},
      {157, "setPostalCodePresentationMode", 1, kTaken},
      {159, "setProofDouongoSitekiMode", -1, kRefuse},
      {192, "setZnhnHykMode", 1, kRefuse},
      {200, "setAbbrevZnhnAddConv", 1, kRefuse},
      {201, "setAbbrevZnhnAaConvUser", 1, kRefuse},
      {202, "setAvvrevAddRireki", 1, kRefuse},
      {208, "setKohoAbbrebAddMode", 1, kRefuse},
      {209, "setKohoAthenAddMode", 31, kRefuse},
      {210, "setKohoKeyrvsAddMode", 3, kRefuse},
      {212, "setKohoZnhnAddAutoMode", 15, kRefuse},
      {213, "setDecCorrectMode", -1, kTaken},
      {216, "setSpellCheckMode", 1, kRefuse},
      {218, "setFormerKanaMode", 1, kRefuse},
      {219, "setWrittenKanaFilterMode", 7, kRefuse},
      {221, "setKohoZnhnAddUser", 1, kRefuse},
      {224, "setOffResultStrMode", 1, kTaken},
      {225, "setToggleMoveClauseMode", 1, kTaken},
      {226, "setRevertCurPosSaveMode", 1, kTaken},
      {227, "setToggleBreadClauseMode", 1, kTaken},
      {228, "setKanaAtohenMode", 1, kTaken},
      {229, "setAutoAlphaInputMode", 1, kTaken},
      {231, "setKanaLockFuncDisable", 1, kTaken},
      {232, "SetDateKeywordConvMode", 1, kTaken},
      {233, "SetDateFormatConvMode", 1, kTaken},
      {234, "SetAbbrevCurrectDateMode", 1, kTaken},
      {235, "SetAddZenkakuDateKohoMode", 1, kTaken},
      {237, "SetSubstLearnMode", 1, kTaken},
      {238, "SetIncrementalExKeyMode", 1, kTaken},
      {239, "SetIncrementalMode", 1, kTaken},
      {240, "setProofEnvDepCharMode", 3, kRefuse},
      {241, "setProofEnvDepCharKind", -1, kRefuse},
      {242, "setProofEnvDepCharUserMode", -1, kRefuse},
      {243, "setProofPrintStandardMode", -1, kRefuse},
      {244, "setProofPrintStandardUserMode", -1, kRefuse},
      {305, "setVerticalMode", 1, kTaken},
      {833, "setTpMenuOffMode", 1, kRefuse},
  };
  // All rows run on one session, and a row does not always restore its option: one that refuses
  // changes while converting keeps the new value for the rest of the test. A row must therefore
  // not rely on what an earlier row left.
  for (const auto& r : rows) {
    const WORD before = Request(r.code, QUIBCE_ARG_QUERY);
    // Asserted, unlike the other checks, because everything after it in the row is worked out from
    // this value.
    ASSERT_NE(QUIBCE_ARG_REFUSED, before) << r.setter;
    // Differs from the current value and is 0 or 1, which lies within every limit given in the
    // table. An option at 15 is set to 0, one at 0 is set to 1.
    const WORD value = before == 0 ? 1 : 0;
    EXPECT_EQ(before, Request(r.code, value)) << r.setter;
    EXPECT_EQ(value, Request(r.code, QUIBCE_ARG_QUERY)) << r.setter;
    // Rows with -1 skip the range check, as their limit is not given here. For the others a limit
    // of 15 is tested with 16.
    if (r.max >= 0) {
      EXPECT_EQ(QUIBCE_ARG_REFUSED, Request(r.code, static_cast<WORD>(r.max + 1))) << r.setter;
      EXPECT_EQ(value, Request(r.code, QUIBCE_ARG_QUERY)) << r.setter << ": refused, unchanged";
    }
    // The converting state covers just the one request and is taken back at once, so the queries
    // below and the next row run in the normal state again.
    Data(session_).m_inputState = 2;
    // Tries to put the first value back, which differs from the one in force, so the query
    // afterwards can tell a refusal from an accepted change.
    const WORD converting = Request(r.code, before);
    Data(session_).m_inputState = 0;
    if (r.refusedWhileConverting) {
      EXPECT_EQ(QUIBCE_ARG_REFUSED, converting) << r.setter << " while converting";
      EXPECT_EQ(value, Request(r.code, QUIBCE_ARG_QUERY)) << r.setter;
    } else {
      // An accepted change answers the value it replaces, which is the one set above, and the
      // option is back at its first value afterwards.
      EXPECT_EQ(value, converting) << r.setter << " while converting";
      EXPECT_EQ(before, Request(r.code, QUIBCE_ARG_QUERY)) << r.setter;
    }
  }
}

// The option's 0 and 1 are stored the other way round in m_codeMode: 0 at open is stored as 1, and
// setting 1 stores 0. The value 2 reads back as 2, and 3 is refused.
TEST_F(OptionTest, CodeInputModeExchangesZeroAndOne) {
  EXPECT_EQ(0, Request(QUIBCE_REQ_SET_CODE_MODE, QUIBCE_ARG_QUERY)) << "Shift-JIS at open";
  EXPECT_EQ(1u, Data(session_).m_codeMode);
  EXPECT_EQ(0, Request(QUIBCE_REQ_SET_CODE_MODE, 1));
  EXPECT_EQ(0u, Data(session_).m_codeMode);
  EXPECT_EQ(1, Request(QUIBCE_REQ_SET_CODE_MODE, 2));
  EXPECT_EQ(QUIBCE_ARG_REFUSED, Request(QUIBCE_REQ_SET_CODE_MODE, 3));
  // State 5 is written directly in place of typing a code. It blocks the change but not the query,
  // which still answers the 2 set before.
  Data(session_).m_inputState = 5;
  EXPECT_EQ(QUIBCE_ARG_REFUSED, Request(QUIBCE_REQ_SET_CODE_MODE, 0)) << "while a code is typed";
  EXPECT_EQ(2, Request(QUIBCE_REQ_SET_CODE_MODE, QUIBCE_ARG_QUERY));
  Data(session_).m_inputState = 0;
}

// The steps depend on each other: a half-width mode is refused until half-width input is allowed,
// and withdrawing that permission resets the mode. FKVget() answers 0 for an enabled key and 1 for
// a disabled one, so the two key checks are opposites.
TEST_F(OptionTest, HalfWidthModesNeedHalfWidthInput) {
  EXPECT_EQ(QUIBCE_ARG_REFUSED, Request(QUIBCE_REQ_SET_HAN_MODE, 2)) << "not allowed yet";
  EXPECT_EQ(0, Request(QUIBCE_REQ_SET_SPCS, 1));
  EXPECT_EQ(0, session_->FKVget(108)) << "the half-width keys are enabled";
  // 0x0102 is 258, far beyond the range, but its low byte 2 is taken; the query below confirms it.
  EXPECT_EQ(0, Request(QUIBCE_REQ_SET_HAN_MODE, 0x0102)) << "the low byte counts";
  EXPECT_EQ(2, Request(QUIBCE_REQ_SET_HAN_MODE, QUIBCE_ARG_QUERY));
  EXPECT_EQ(QUIBCE_ARG_REFUSED, Request(QUIBCE_REQ_SET_HAN_MODE, 5));
  // With the machine switch: half-width input starts.
  Data(session_).m_inputState = 1;
  Data(session_).m_inputMachine = 1;
  // The answer 2 is the mode set by the other request, so both work on the same value. This one
  // also moves the input machine from 1 to 2 and the input state from 1 to 3.
  EXPECT_EQ(2, Request(QUIBCE_REQ_SET_HAN_MODE_F, 3));
  EXPECT_EQ(2, Data(session_).m_inputMachine);
  EXPECT_EQ(3, Data(session_).m_inputState);
  Data(session_).m_inputState = 2;
  // State 2 is a composition; the switch of the input machine is refused in it even though the
  // mode 1 is valid.
  EXPECT_EQ(QUIBCE_ARG_REFUSED, Request(QUIBCE_REQ_SET_HAN_MODE_F, 1)) << "composing";
  Data(session_).m_inputState = 0;
  // Switching half-width input off clears the mode and the keys.
  EXPECT_EQ(1, Request(QUIBCE_REQ_SET_SPCS, 0));
  EXPECT_EQ(0, Request(QUIBCE_REQ_SET_HAN_MODE, QUIBCE_ARG_QUERY));
  EXPECT_EQ(1, session_->FKVget(102));
  EXPECT_EQ(QUIBCE_ARG_REFUSED, Request(QUIBCE_REQ_SET_SPCS, 2));
}

// The style is a value looked up from the type, so 7 gives 0x1040 and 256 gives 0x2000. Valid
// types are not one unbroken range: 256 is taken while 255 and 257 are refused, which also shows
// that the whole word is compared and not just its low byte.
TEST_F(OptionTest, ConversionTypeAndColloquialStyle) {
  CConvertEngine* ce = Data(session_).m_pConvertEngine;
  EXPECT_EQ(0, Request(QUIBCE_REQ_SET_CONVERSION_TYPE, 7));
  EXPECT_EQ(0x1040, ce->ExpressionStyle);
  EXPECT_EQ(7, Request(QUIBCE_REQ_SET_CONVERSION_TYPE, 256));
  EXPECT_EQ(0x2000, ce->ExpressionStyle);
  for (WORD bad : {2, 9, 255, 257}) {
    EXPECT_EQ(QUIBCE_ARG_REFUSED, Request(QUIBCE_REQ_SET_CONVERSION_TYPE, bad)) << bad;
  }
  // The engine's list of disabled types, ended by -1. With 3 on it, the request for type 3 is
  // refused.
  ce->ExpressionDisabled[0] = 3;
  ce->ExpressionDisabled[1] = -1;
  EXPECT_EQ(QUIBCE_ARG_REFUSED, Request(QUIBCE_REQ_SET_CONVERSION_TYPE, 3)) << "disabled";
  // A conversion blocks the change even for type 0, which is not on the disabled list.
  Data(session_).m_inputState = 2;
  EXPECT_EQ(QUIBCE_ARG_REFUSED, Request(QUIBCE_REQ_SET_CONVERSION_TYPE, 0));
  Data(session_).m_inputState = 0;
  // The colloquial switch answers with the conversion type it brings.
  EXPECT_EQ(0, Request(QUIBCE_REQ_SET_KOUGOTAI_TRANS_MODE, 1));
  // The switch is kept in its own field, and the engine's ExpressionMode is expected to change
  // along with it.
  EXPECT_EQ(1, ce->KougotaiTransMode);
  EXPECT_EQ(1, ce->ExpressionMode);
  EXPECT_EQ(1, Request(QUIBCE_REQ_SET_KOUGOTAI_TRANS_MODE, QUIBCE_ARG_QUERY));
  EXPECT_EQ(QUIBCE_ARG_REFUSED, Request(QUIBCE_REQ_SET_KOUGOTAI_TRANS_MODE, 2));
}

TEST_F(OptionTest, MStyleKeyboardFlag) {
  CConvertEngine* ce = Data(session_).m_pConvertEngine;
  // Kana input is switched on first, so that its end through the keyboard flag can be seen.
  ce->KanaInputMode = 1;
  EXPECT_EQ(0, Request(QUIBCE_REQ_SET_ROMA_TYPE_M, 1));
  EXPECT_EQ(0, ce->KanaInputMode) << "kana input ends";
  EXPECT_EQ(1, session_->FKVget(68));
  // While the flag is set, kana input cannot be switched on again by its own request either.
  EXPECT_EQ(QUIBCE_ARG_REFUSED, Request(QUIBCE_REQ_SET_KAN_MODE, 1));
  EXPECT_EQ(1, Request(QUIBCE_REQ_SET_ROMA_TYPE_M, 0));
  // Clearing the flag enables a key again; 0 means enabled and 1, as for key 68 above, disabled.
  EXPECT_EQ(0, session_->FKVget(81));
}

TEST_F(OptionTest, SpellCheckOptionsThroughTheirRecord) {
  CConvertEngine* ce = Data(session_).m_pConvertEngine;
  // The record is passed as plain DWORDs, with the kind in the fifth. The array has to reach that
  // far, since the query writes there.
  DWORD fields[5] = {};
  EXPECT_EQ(0, Request(QUIBCE_REQ_SET_SPELL_CHECK_KIND, QUIBCE_ARG_QUERY, 0, fields));
  EXPECT_EQ(1u, fields[4]) << "the kind at open";
  fields[4] = 0;
  Request(QUIBCE_REQ_SET_SPELL_CHECK_KIND, 0, 0, fields);
  EXPECT_EQ(0, ce->SpellCheckKind);
  // The kind was set to 0 just before, so a 2 that was stored or clamped to 1 would show.
  fields[4] = 2;
  Request(QUIBCE_REQ_SET_SPELL_CHECK_KIND, 0, 0, fields);
  EXPECT_EQ(0, ce->SpellCheckKind) << "other kinds are ignored";
  EXPECT_EQ(0, Request(QUIBCE_REQ_SET_SPELL_CHECK_KIND, 0)) << "no record: nothing";
}

// Without the interface the two requests differ: the search mode is refused, while the search
// information answers 0 and is dropped. With one, the settings make a round trip through caller
// records, whose text pointers have to lead to buffers the query can write to.
TEST_F(OptionTest, DictionaryReferenceNeedsItsInterface) {
  QUIBDRMSEARCHINFO info = {};
  info.dwSearchTarget = 5;
  EXPECT_EQ(QUIBCE_ARG_REFUSED, Request(QUIBCE_REQ_SET_DRM_SEARCH_MODE, 1));
  EXPECT_EQ(0, Request(QUIBCE_REQ_SET_DRM_SEARCH_INFO, 0, 0, &info)) << "nothing happens";
  // With an interface (one that holds no dictionary yet): its settings go
  // in and come back.
  Data(session_).m_pDrmIF = new CDrmIF(nullptr, mng(), 0);
  EXPECT_EQ(0, Request(QUIBCE_REQ_SET_DRM_SEARCH_MODE, 1)) << "no dictionary: status -2";
  // Read before the next request on purpose: it shows that the mark 4 found afterwards comes from
  // writing the packet and not from the search mode request.
  EXPECT_EQ(0, Data(session_).m_pDrmIF->GetUIRequest());
  Request(QUIBCE_REQ_SET_HEN_MODE, QUIBCE_ARG_QUERY);  // a request that fills the display
  EXPECT_EQ(4, Data(session_).m_pDrmIF->GetUIRequest()) << "the packet writer's mark";
  Request(QUIBCE_REQ_SET_DRM_SEARCH_INFO, 0, 0, &info);
  // Filled beforehand, so that the terminator the query writes at its start is visible.
  char text[4] = "abc";
  QUIBDRMSEARCHINFO out = {};
  out.pText[0] = text;
  Request(QUIBCE_REQ_SET_DRM_SEARCH_INFO, QUIBCE_ARG_QUERY, 0, &out);
  EXPECT_EQ(5u, out.dwSearchTarget);
  EXPECT_EQ(0, text[0]) << "the query clears the texts";
  QUIBDRMSEARCHINFOEX ex = {};
  char name[8] = "x";
  ex.pJapaneseName[0] = name;
  ex.dwJapaneseFlag[0] = 9;
  ex.wEnabledType = 3;
  ex.dwSearchTarget = 7;
  Request(QUIBCE_REQ_SET_DRM_SEARCH_INFO_EX, 0, 0, &ex);
  EXPECT_EQ(3, Data(session_).m_pDrmIF->GetEnabledType());
  // Both flags are changed before the query so that it has to write them: entry 0 must come back
  // as the stored 9, and entry 1, which holds a stray 5, must be set to 0.
  ex.dwJapaneseFlag[0] = 0;
  ex.dwJapaneseFlag[1] = 5;
  Request(QUIBCE_REQ_SET_DRM_SEARCH_INFO_EX, QUIBCE_ARG_QUERY, 0, &ex);
  EXPECT_STREQ("x", name) << "no dictionary is registered, so any name is listed";
  EXPECT_EQ(9u, ex.dwJapaneseFlag[0]);
  EXPECT_EQ(0u, ex.dwJapaneseFlag[1]) << "past the list";
  EXPECT_EQ(7u, ex.dwSearchTarget);
}

}  // namespace

// Compares two independent lists of codes for all 65536 values a request can have. Adding an
// option to the index or to an option table alone makes this fail, and the message names the code.
TEST_F(OptionTest, TheRequestIndexAndTheOptionTablesKnowTheSameCodes) {
  // An option row of the index that no option table answers, or a table
  // row that the index never routes to, is a setter nobody reaches.
  for (unsigned code = 0; code <= 0xFFFF; ++code) {
    // A fresh packet for each code, so nothing an earlier code wrote can influence the next.
    QUIBCEPACKET packet = {};
    // The loop counter is wider than a request code because a 16-bit one would wrap from 0xFFFF to
    // 0 and never end the loop; hence the cast here and below.
    const bool indexed =
        CManager::KindOf(static_cast<unsigned short>(code)) == CManager::RequestKind::kOption;
    // Probed with the query argument so that the sweep asks each option for its value instead of
    // changing it. A result of 0 means that no option table has a row for the code.
    const bool tabled = Peer::OptionRequest(session_, static_cast<unsigned short>(code), &packet,
                                            QUIBCE_ARG_QUERY) != 0;
    EXPECT_EQ(indexed, tabled) << "request " << code;
  }
}
