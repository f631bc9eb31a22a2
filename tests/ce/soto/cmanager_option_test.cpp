// The option-request contract: queries, accepted changes answering the
// previous value, refusals, and the setters that do more than store.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ce/convert_engine.h"
#include "ce/soto/cmanager.h"
#include "ce/soto/if.h"
#include "manager_peer.h"
#include "support/hosted_test.h"

namespace {

using quibtest::Data;
using quibtest::Peer;

class OptionTest : public quibtest::HostedTest {
 protected:
  void SetUp() override {
    QUIBOPENPARM parm;
    std::memset(&parm, 0xFF, sizeof parm);
    parm.dwSharedMap = 0;
    session_ = static_cast<CManager*>(QUIBopen(&parm, nullptr, mng(), 0));
    ASSERT_NE(nullptr, session_);
  }
  void TearDown() override { QUIBclose(session_); }

  WORD Request(WORD code, WORD argument, WORD selector = 0, void* pointer = nullptr) {
    QUIBCEPACKET packet = {};
    packet.wArg[0] = argument;
    packet.wArg[1] = selector;
    packet.pArg[0] = pointer;
    EXPECT_EQ(1, QUIBcmmu(code, session_, &packet));
    changeBits_ = packet.wChangeBits;
    return packet.wArg[0];
  }

  CManager* session_ = nullptr;
  WORD changeBits_ = 0;  // the change bits the last request reported
};

TEST_F(OptionTest, SettersAnswerByTheContract) {
  const struct {
    const char* what;
    WORD code;
    WORD argument;
    WORD answer;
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
    EXPECT_EQ(c.after, Request(c.code, QUIBCE_ARG_QUERY)) << c.what << " (query afterwards)";
  }
}

TEST_F(OptionTest, ChangesWhileConvertingAreRefusedOnlyWhereMarked) {
  Data(session_).m_inputState = 2;  // converting
  EXPECT_EQ(QUIBCE_ARG_REFUSED, Request(QUIBCE_REQ_SET_KUTOUTEN_TRANS_KIND, 5))
      << "marked: refused";
  EXPECT_EQ(13, Request(QUIBCE_REQ_SET_KUTOUTEN_TRANS_KIND, QUIBCE_ARG_QUERY))
      << "a query still answers";
  EXPECT_EQ(15, Request(QUIBCE_REQ_SET_SPACE_FNC, 4)) << "not marked: taken";
  EXPECT_EQ(QUIBCE_ARG_REFUSED, Request(QUIBCE_REQ_SET_PROOF_JOSHI_KIND, 3))
      << "a proof kind is refused";
  EXPECT_EQ(1, Request(QUIBCE_REQ_SET_DEC_CORRECT_MODE, 0))
      << "but correction of confirmed text is taken";
  Data(session_).m_inputState = 0;
}

TEST_F(OptionTest, PunctuationSwitchInvertsThePunctuationInForce) {
  EXPECT_EQ(15, Request(QUIBCE_REQ_SET_KUTO_DATA, QUIBCE_ARG_QUERY));
  EXPECT_EQ(15, Request(QUIBCE_REQ_SET_KUTO_DATA, 9));
  EXPECT_EQ(9, Request(QUIBCE_REQ_SET_KUTO_DATA, QUIBCE_ARG_QUERY));
  EXPECT_EQ(1, Request(QUIBCE_REQ_SET_KUTO_MODE, 0)) << "the switch answers its previous value";
  EXPECT_NE(0, changeBits_ & 0x0100) << "the mode text changed";
  EXPECT_EQ(1, Request(QUIBCE_REQ_SET_KUTO_MODE, QUIBCE_ARG_QUERY)) << "and stays on";
  EXPECT_EQ(6, Request(QUIBCE_REQ_SET_KUTO_DATA, QUIBCE_ARG_QUERY))
      << "the four bits in force are inverted";
  EXPECT_EQ(QUIBCE_ARG_REFUSED, Request(QUIBCE_REQ_SET_KUTO_DATA, 16));
}

TEST_F(OptionTest, EnvironmentDependentCharactersUseTheirOwnValues) {
  CKouseiMode* modes = Data(session_).m_pConvertEngine->KouseiMode;
  EXPECT_EQ(3, Request(QUIBCE_REQ_SET_PROOF_ENV_DEP_CHAR_MODE, QUIBCE_ARG_QUERY))
      << "the default mode 8";
  EXPECT_EQ(3, Request(QUIBCE_REQ_SET_PROOF_ENV_DEP_CHAR_MODE, 0));
  EXPECT_EQ(1, modes->GetOrgMode(CKouseiMode::KOUSEI_ENVDEPCHAR));
  EXPECT_EQ(0, Request(QUIBCE_REQ_SET_PROOF_ENV_DEP_CHAR_MODE, 3));
  EXPECT_EQ(8, modes->GetOrgMode(CKouseiMode::KOUSEI_ENVDEPCHAR));
  EXPECT_EQ(QUIBCE_ARG_REFUSED, Request(QUIBCE_REQ_SET_PROOF_ENV_DEP_CHAR_MODE, 5));
  EXPECT_EQ(8, modes->GetOrgMode(CKouseiMode::KOUSEI_ENVDEPCHAR));
}

TEST_F(OptionTest, CommentMarksAreAtMostSevenCharacters) {
  WCHAR mark[16] = u"<<";
  EXPECT_EQ(0, Request(QUIBCE_REQ_SET_PROOF_COMMENT_MARK_STR, 0, 1, mark));
  WCHAR out[16] = {};
  Request(QUIBCE_REQ_SET_PROOF_COMMENT_MARK_STR, QUIBCE_ARG_QUERY, 1, out);
  EXPECT_EQ(std::u16string(u"<<"), std::u16string(out));
  WCHAR tooLong[16] = u"12345678";
  EXPECT_EQ(0, Request(QUIBCE_REQ_SET_PROOF_COMMENT_MARK_STR, 0, 1, tooLong))
      << "a longer mark is ignored without a refusal";
  Request(QUIBCE_REQ_SET_PROOF_COMMENT_MARK_STR, QUIBCE_ARG_QUERY, 1, out);
  EXPECT_EQ(std::u16string(u"<<"), std::u16string(out));
  EXPECT_EQ(QUIBCE_ARG_REFUSED, Request(QUIBCE_REQ_SET_PROOF_COMMENT_MARK_STR, 0, 2, mark))
      << "only two marks";
  Request(QUIBCE_REQ_SET_PROOF_COMMENT_INDX_MARK_STR, QUIBCE_ARG_QUERY, 0, out);
  EXPECT_EQ(std::u16string(u"※"), std::u16string(out));
}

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

TEST_F(OptionTest, WidthSettingsKeepTheirFields) {
  CConvertEngine* ce = Data(session_).m_pConvertEngine;
  EXPECT_EQ(0, Request(QUIBCE_REQ_SET_ZNHN_HYK_TYPE, 4, 1));
  EXPECT_EQ(0, Request(QUIBCE_REQ_SET_ZNHN_HYK_TYPE, 3, 2))
      << "a value other than 1, 2, 4 leaves its field 0";
  EXPECT_EQ(0x00000400u, ce->ZnhnHykType);
  EXPECT_EQ(QUIBCE_ARG_REFUSED, Request(QUIBCE_REQ_SET_ZNHN_HYK_TYPE, 1, 3));
  EXPECT_EQ(0, Request(QUIBCE_REQ_SET_KOHO_ZNHN_ADD_MODE, 2, 3));
  EXPECT_EQ(0x02000000u, ce->KohoZnhnAddMode);
  EXPECT_EQ(15, Request(QUIBCE_REQ_SET_KOHO_ZNHN_ADD_AUTO_MODE, 5)) << "all four kinds at start";
  EXPECT_EQ(0x00030003u, ce->KohoZnhnAddAutoMode);
}

TEST_F(OptionTest, AutoAlphaInputListOrdersLongestFirst) {
  AUTO_ALPHAINPUT_DATA a = {1, 0, "abc"};
  AUTO_ALPHAINPUT_DATA b = {2, 0, "abcd"};
  AUTO_ALPHAINPUT_DATA c = {3, 0, "ab"};
  AUTO_ALPHAINPUT_DATA empty = {4, 0, ""};
  AUTO_ALPHAINPUT_DATA* list[50] = {&a, &b, &c, &empty, &a};
  EXPECT_EQ(0, Request(QUIBCE_REQ_SET_AUTO_ALPHA_INPUT_LIST, 0, 0, list));
  EXPECT_EQ(1, Data(session_).m_autoAlphaOrder[0]);
  EXPECT_EQ(0, Data(session_).m_autoAlphaOrder[1]);
  EXPECT_EQ(2, Data(session_).m_autoAlphaOrder[2]);
  EXPECT_EQ(0xFFFF, Data(session_).m_autoAlphaOrder[3]) << "an empty text ends the list";
  AUTO_ALPHAINPUT_DATA copies[3] = {};
  AUTO_ALPHAINPUT_DATA* out[50] = {&copies[0], &copies[1], &copies[2]};
  Request(QUIBCE_REQ_SET_AUTO_ALPHA_INPUT_LIST, QUIBCE_ARG_QUERY, 0, out);
  EXPECT_EQ(3u, copies[2].dwValue1);
  EXPECT_STREQ("ab", copies[2].szText);
}

TEST_F(OptionTest, SiblingComponentItemsAreBitsOneToEleven) {
  EXPECT_EQ(1, Request(QUIBCE_REQ_SET_ZORVET_EXEC_TYPE, QUIBCE_ARG_QUERY, 11))
      << "item 11 is switched on at open";
  EXPECT_EQ(0, Request(QUIBCE_REQ_SET_ZORVET_EXEC_TYPE, 1, 4));
  EXPECT_EQ(1, Request(QUIBCE_REQ_SET_ZORVET_EXEC_TYPE, 0, 4));
  EXPECT_EQ(QUIBCE_ARG_REFUSED, Request(QUIBCE_REQ_SET_ZORVET_EXEC_TYPE, 2, 4));
  EXPECT_EQ(QUIBCE_ARG_REFUSED, Request(QUIBCE_REQ_SET_ZORVET_EXEC_TYPE, 1, 12));
}

}  // namespace

TEST_F(OptionTest, TheRequestIndexAndTheOptionTablesKnowTheSameCodes) {
  // An option row of the index that no option table answers, or a table
  // row that the index never routes to, is a setter nobody reaches.
  for (unsigned code = 0; code <= 0xFFFF; ++code) {
    QUIBCEPACKET packet = {};
    const bool indexed =
        CManager::KindOf(static_cast<unsigned short>(code)) == CManager::RequestKind::kOption;
    const bool tabled = Peer::OptionRequest(session_, static_cast<unsigned short>(code), &packet,
                                            QUIBCE_ARG_QUERY) != 0;
    EXPECT_EQ(indexed, tabled) << "request " << code;
  }
}
