// The derived key tables of the session data block and request 178, which
// exchanges its customisable parts.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ce/soto/cmanager.h"
#include "ce/soto/if.h"
#include "manager_peer.h"
#include "support/hosted_test.h"

namespace {

using quibtest::Data;

// The tests here open a session with QUIBopen, send it request 178 or 1159 through QUIBcmmu, and
// compare the answer with the session's data block, m_pMapData. Custom builds the request:
// argument 0 stores the caller's tables in the block and 0x8000 copies them out. Selector 0
// carries the key assignment rows, from which the block also derives the vertical-writing rows and
// the per-state F-key table, and selector 2 carries the romaji rules. The outcome comes back in
// the argument word. Each test gets its own session, so tables stored by one do not reach the
// next.
class CustomDataTest : public quibtest::HostedTest {
 protected:
  void SetUp() override {
    QUIBOPENPARM parm;
    std::memset(&parm, 0xFF, sizeof parm);
    parm.dwSharedMap = 0;
    session_ = static_cast<CManager*>(QUIBopen(&parm, nullptr, mng(), 0));
    ASSERT_NE(nullptr, session_);
  }
  void TearDown() override { QUIBclose(session_); }

  // Request 178 on a fresh packet: the argument word, the selector, two
  // count words and the pointers.
  WORD Custom(WORD argument, WORD selector, std::vector<WORD> words, std::vector<void*> ptrs) {
    // Zeroed first, so words and pointers the caller leaves out go in as 0 and null.
    QUIBCEPACKET packet = {};
    packet.wArg[0] = argument;
    packet.wArg[1] = selector;
    for (size_t i = 0; i < words.size(); ++i) packet.wArg[2 + i] = words[i];
    for (size_t i = 0; i < ptrs.size(); ++i) packet.pArg[i] = ptrs[i];
    // The call itself returns 1 even for a refused request; the refusal shows as 0xFFFF in the
    // argument word, which is why that word is handed back.
    EXPECT_EQ(1, QUIBcmmu(QUIBCE_REQ_SET_QUIB_CSTM_DATA, session_, &packet));
    return packet.wArg[0];
  }

  CManager* session_ = nullptr;
};

TEST_F(CustomDataTest, AssignmentRowsGoInAndOutAndTurnForVerticalWriting) {
  FKEYINDEX index[16];
  for (FKEYINDEX& g : index) g = {0xFFFF, 0xFFFF};
  // A group is a start row and an end row, the end not included: {0, 3} covers rows 0 to 2.
  index[0] = {0, 3};
  index[15] = {0, 3};  // the last group's end counts the rows in use
  // A row holds up to four keys, 0xFFFF marking an empty slot, followed by the function number
  // they trigger.
  FKEYASSIGNDATA rows[3] = {
      {{QUIBCE_KEY_UP, static_cast<WORD>(QUIBCE_KEY_LEFT | QUIBCE_KEY_SHIFT), QUIBCE_KEY_RIGHT,
        0xFFFF},
       2},  // a vertical number
      {{QUIBCE_KEY_DOWN, static_cast<WORD>(QUIBCE_KEY_UP | QUIBCE_KEY_CTRL), 0xFFFF, 0xFFFF}, 27},
      {{QUIBCE_KEY_UP, QUIBCE_KEY_DOWN, 0xFFFF, 0xFFFF}, 100},  // not turned
  };
  EXPECT_EQ(0, Custom(0, 0, {16, 3}, {index, rows}));
  const SESSION_DATA_BLOCK* b = Data(session_).m_pMapData;
  EXPECT_EQ(0, std::memcmp(b->FKeyAssign, rows, sizeof rows));
  EXPECT_EQ(3, FKeyAssignCount(b));
  // Turning maps Up to Right, Right to Down, Down to Left and Left to Up. Modifier bits stay on
  // the turned key, so Shift+Left becomes Shift+Up, and empty slots stay 0xFFFF. Whether a row
  // turns depends on its function number: 2 and 27 do, 100 keeps its arrows.
  const FKEYASSIGNDATA expected[3] = {
      {{QUIBCE_KEY_RIGHT, static_cast<WORD>(QUIBCE_KEY_UP | QUIBCE_KEY_SHIFT), QUIBCE_KEY_DOWN,
        0xFFFF},
       2},
      {{QUIBCE_KEY_LEFT, static_cast<WORD>(QUIBCE_KEY_RIGHT | QUIBCE_KEY_CTRL), 0xFFFF, 0xFFFF},
       27},
      {{QUIBCE_KEY_UP, QUIBCE_KEY_DOWN, 0xFFFF, 0xFFFF}, 100},
  };
  for (int r = 0; r < 3; ++r) {
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(expected[r].wKey[k], b->VFKeyAssign[r].wKey[k]) << "row " << r << " key " << k;
    }
  }

  FKEYINDEX indexOut[16] = {};
  FKEYASSIGNDATA rowsOut[3] = {};
  // Reading back must give the rows as they were sent, not the turned ones.
  EXPECT_EQ(0, Custom(0x8000, 0, {16, 3}, {indexOut, rowsOut}));
  EXPECT_EQ(0, std::memcmp(indexOut, index, sizeof index));
  EXPECT_EQ(0, std::memcmp(rowsOut, rows, sizeof rows));
}

TEST_F(CustomDataTest, CountsBeyondTheTablesAreCut) {
  // Counts of 17 entries and 801 rows read 16 and 800: exactly the table.
  std::vector<FKEYINDEX> index(17, FKEYINDEX{0xFFFF, 0xFFFF});
  index[15] = {0, 0x7FFF};  // more rows in use than the table holds
  std::vector<FKEYASSIGNDATA> rows(801, FKEYASSIGNDATA{{QUIBCE_KEY_UP, 0xFFFF, 0xFFFF, 0xFFFF}, 2});
  EXPECT_EQ(0, Custom(0, 0, {17, 801}, {index.data(), rows.data()}));
  // The last row of the table was sent as Up, so Right here shows that it was both stored and
  // turned. The answer 0 above shows that oversized counts are cut and not refused.
  EXPECT_EQ(QUIBCE_KEY_RIGHT, Data(session_).m_pMapData->VFKeyAssign[799].wKey[0]);
}

TEST_F(CustomDataTest, FunctionKeyTableAgreesWithTheKeyByKeySearch) {
  // The per-state F-key numbers are filled in through an index of each
  // group; a key listed in several rows still takes its first row's number.
  constexpr WORD kF1 = QUIBCE_KEY_F_BASE + 1;
  constexpr WORD kShiftF2 = (QUIBCE_KEY_F_BASE + 2) | QUIBCE_KEY_SHIFT;
  FKEYINDEX index[16];
  for (FKEYINDEX& g : index) g = {0xFFFF, 0xFFFF};
  index[0] = {0, 3};
  index[1] = {2, 4};
  index[15] = {0, 4};
  FKEYASSIGNDATA rows[4] = {
      {{0xFFFF, kF1, 0xFFFF, 0xFFFF}, 145},
      {{kShiftF2, kF1, 0xFFFF, 0xFFFF}, 146},
      {{kF1, 0xFFFF, 0xFFFF, 0xFFFF}, 147},
      {{kShiftF2, 0xFFFF, 0xFFFF, 0xFFFF}, 148},
  };
  // Compares each cell of the derived table with a direct search for the same key. The ASSERT
  // leaves just the lambda, so the checks after a failed call still run.
  auto agrees = [&](const char* table) {
    const SESSION_DATA_BLOCK* b = Data(session_).m_pMapData;
    // One bit per state, in the order of FKeyInfo's first index: entry 1 is bit 0x1, entry 2 is
    // bit 0x2. Reordering either side alone breaks the comparison.
    const DWORD stateBits[SESSION_MODE_STATES] = {0x100000, 0x1,    0x2,    0x4,    0x8,
                                                  0x10,     0x20,   0x4000, 0x8000, 0x10000,
                                                  0x20000,  0x40000, 0x200000};
    // The order gives the column blocks of a table row: plain keys first, then Shift, Ctrl and
    // both. Shift+F2 is therefore at SESSION_FKEYS + 1.
    const WORD modifiers[4] = {0, QUIBCE_KEY_SHIFT, QUIBCE_KEY_CTRL,
                               QUIBCE_KEY_CTRL | QUIBCE_KEY_SHIFT};
    for (int i = 0; i < SESSION_MODE_STATES; ++i) {
      for (int m = 0; m < 4; ++m) {
        for (int j = 0; j < SESSION_FKEYS; ++j) {
          const WORD key = static_cast<WORD>(QUIBCE_KEY_F_BASE + 1 + j + modifiers[m]);
          ASSERT_EQ(static_cast<WORD>(quibtest::Peer::GetFkeynoFromAAJ(session_, key, stateBits[i])),
                    b->FKeyInfo[i][m * SESSION_FKEYS + j])
              << table << ": state " << i << " modifiers " << m << " F" << j + 1;
        }
      }
    }
  };
  agrees("built-in table");
  EXPECT_EQ(0, Custom(0, 0, {16, 4}, {index, rows}));
  agrees("host's table");
  const WORD* kanjiInput = Data(session_).m_pMapData->FKeyInfo[1];
  // F1 stands in rows 0, 1 and 2 of group 0, in different slots; row 0 wins with 145.
  EXPECT_EQ(145, kanjiInput[0]) << "F1's first row";
  EXPECT_EQ(146, kanjiInput[SESSION_FKEYS + 1]) << "Shift+F2 in group 0";
  // Group 1 covers rows 2 and 3, so row 1 with 146 is out of its reach and row 3 gives 148.
  EXPECT_EQ(148, Data(session_).m_pMapData->FKeyInfo[2][SESSION_FKEYS + 1])
      << "group 1 starts past Shift+F2's first row";
  EXPECT_EQ(147, Data(session_).m_pMapData->FKeyInfo[2][0]) << "F1 in group 1";
}

TEST_F(CustomDataTest, FunctionKeyInformationIsAddressedByRequest1159) {
  QUIBCEPACKET packet = {};
  // A value other than 0, so that the 0 checked below must have been written by the request.
  packet.wArg[0] = 77;
  ASSERT_EQ(1, QUIBcmmu(QUIBCE_REQ_FUNCTION_KEY_INFO, session_, &packet));
  EXPECT_EQ(Data(session_).m_pMapData->FKeyInfo, packet.pArg[0]);
  EXPECT_EQ(0, packet.wArg[0]);
  // Pins the table's byte offset in the block; a change in the size of the members before it fails
  // here.
  EXPECT_EQ(17412, reinterpret_cast<BYTE*>(packet.pArg[0]) -
                       reinterpret_cast<BYTE*>(Data(session_).m_pMapData));
}

TEST_F(CustomDataTest, RomajiRulesGoOutAndComeBack) {
  DWORD count = 0, flags = 0;
  std::vector<DWORD> buckets(96);
  std::vector<tag_RomaKanaRule> rules(kRKMaxRules);
  std::vector<WCHAR> pool(kRKPoolUnits);
  // Words 262, 264 and 266 give the room of the buckets, rules and pool.
  const WORD n = Custom(0x8000, 2, {0, 96, 550, 3300},
                        {&count, &flags, buckets.data(), rules.data(), pool.data()});
  const tag_RomaKanaInfo& area = Data(session_).m_pMapData->RomaKana;
  // Fatal on a mismatch, because n is the length of the comparisons that follow.
  ASSERT_EQ(area.dwNumber, n);
  EXPECT_EQ(n, count);
  EXPECT_EQ(area.dwFlags, flags);
  EXPECT_EQ(0, std::memcmp(rules.data(), area.Rule, n * sizeof(tag_RomaKanaRule)));
  EXPECT_EQ(0, std::memcmp(buckets.data(), area.dwIndex, sizeof area.dwIndex));
  EXPECT_EQ(0xFFFF, Custom(0x8000, 2, {0, 96, 550, 1},
                           {&count, &flags, buckets.data(), rules.data(), pool.data()}))
      << "a pool buffer too small is refused";

  // Two rules of our own: "ka" -> ｶ, "ki" -> ｷ.
  const WCHAR text[] = {u'k', u'a', 0xFF76, u'k', u'i', 0xFF77};
  std::vector<DWORD> b(96, 0);
  // Buckets are indexed by a rule's first character less 0x20, so 'k' (0x6B) takes bucket 75. The
  // entry packs two numbers, here 0 in the high word and 2 in the low word, for the two rules
  // starting at rule 0.
  b['k' - 0x20] = 0 << 16 | 2;
  // A rule is a position in the pool, the length of its letters and the length of its kana. "ka"
  // and ｶ take units 0 to 2, so the second rule starts at 3.
  tag_RomaKanaRule two[2] = {{0, 2, 1}, {3, 2, 1}};
  DWORD newCount = 2, newFlags = kRKFlagCaseless;
  // The answer is the number of rules sent, 2, although the block ends up holding more.
  EXPECT_EQ(2, Custom(0, 2, {}, {&newCount, &newFlags, b.data(), two, const_cast<WCHAR*>(text)}));
  // The punctuation rules of the session's kind are put back beside them.
  EXPECT_LT(2u, Data(session_).m_pMapData->RomaKana.dwNumber);
  EXPECT_EQ(0xFFFF, Custom(0, 3, {}, {})) << "an unknown selector";
}

}  // namespace
