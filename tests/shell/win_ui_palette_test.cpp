// The palette, guide, task-bar, tray and title requests of the controller:
// each answers the value it had, changes it unless only asked, and tells
// the windows.
#include "shell/win_ui_palette.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/core/prof_item_table.h"
#include "platform/core/shared_data.h"
#include "shell/ime_blocks.h"
#include "shell/request_locks.h"
#include "shell/win_ui_ctrlr.h"
#include "win_ui_ctrlr_fixture.h"

namespace {

// As the first argument this asks for the current value without changing it. Some requests also
// answer it, as -1 in a WORD, when they refuse.
constexpr WORD kQuery = 0xFFFF;

// Handlers write their answers over the arguments, so a packet is built anew for each request. The
// fields not given are zero, the pointers included.
QUIBCEPACKET Packet(WORD argument, WORD second = 0) {
  QUIBCEPACKET p{};
  p.wArg[0] = argument;
  p.wArg[1] = second;
  return p;
}

// Holds one controller and the pointer to its private block. The two belong together: whoever
// replaces the controller must fetch info_ again, as Renew does.
class WinUIPaletteTest : public WinUICtrlrTest {
 protected:
  void SetUp() override {
    WinUICtrlrTest::SetUp();
    ui_ = Initialised();
    // Drops the notices raised by initialising, which would otherwise make Raised true before a
    // test has asked for anything.
    ui_->FlushMessage();
    info_ = ui_->GetQuibInfo();
  }
  void TearDown() override {
    // The controller works on the base fixture's input context, so it has to go before the base is
    // torn down.
    ui_.reset();
    WinUICtrlrTest::TearDown();
  }
  // A fresh controller, so that the notices raised show on their own.
  void Renew() {
    // Reset first: assigning the new controller directly would construct it while the old one is
    // still alive.
    ui_.reset();
    ui_ = std::make_unique<CWinUICtrlr>(imc_, false, false);
    info_ = ui_->GetQuibInfo();
  }
  // Looks at the current controller's notices, so a check for false means something only if no
  // earlier request raised the same bit since the last Renew or flush.
  bool Raised(DWORD bit) const { return (ui_->GetNotifyFlags() & bit) != 0; }

  std::unique_ptr<CWinUICtrlr> ui_;
  _tagQUIBINFO* info_ = nullptr;
};

TEST_F(WinUIPaletteTest, DockingRemembersTheSideBeforeAndRestoresIt) {
  info_->bTaskBarEnable = 1;
  info_->dwStatusTaskBarEdge = 0;

  // Back to a side before, with none remembered: nothing docks, side 3.
  QUIBCEPACKET p = Packet(1, 0x8000);
  EXPECT_EQ(1, ui_->SetTaskBarMode(&p));
  EXPECT_EQ(0, p.wArg[0]) << "the previous state is answered";
  EXPECT_EQ(0, p.wArg[1]);
  EXPECT_EQ(0u, info_->bStatusTaskBar);
  EXPECT_EQ(3u, info_->dwStatusTaskBarEdge);

  struct Step {
    WORD on, side;
    DWORD docked, edge, saved;
  };
  // The steps build on each other, since Renew replaces the controller while the block keeps its
  // values. Going from side 2 to side 1 saves 2; the request with 0x8000 then takes that 2 and
  // saves 1, so the two sides swap.
  const Step steps[] = {
      {1, 2, 1, 2, static_cast<DWORD>(-1)},  // docked from undocked: nothing to remember
      {1, 1, 1, 1, 2},
      {1, 0x8000, 1, 2, 1},  // back to side 2
  };
  for (const Step& s : steps) {
    Renew();
    p = Packet(s.on, s.side);
    ui_->SetTaskBarMode(&p);
    EXPECT_EQ(s.docked, info_->bStatusTaskBar) << "side " << s.side;
    EXPECT_EQ(s.edge, info_->dwStatusTaskBarEdge) << "side " << s.side;
    EXPECT_EQ(s.saved, info_->adwSavedTaskBarEdge[0]) << "side " << s.side;
    EXPECT_TRUE(Raised(kNotifyPrivate3));
  }
  EXPECT_EQ(static_cast<DWORD>(-1), info_->adwSavedTaskBarEdge[1]) << "the guide keeps its own";

  // A query answers without a change or a notice.
  Renew();
  p = Packet(kQuery, 0);
  ui_->SetTaskBarMode(&p);
  EXPECT_EQ(1, p.wArg[0]);
  EXPECT_EQ(2, p.wArg[1]);
  EXPECT_FALSE(Raised(kNotifyPrivate3));

  // Disabling undocks both windows and tells them; while disabled, docking
  // (or asking) answers -1.
  info_->bGuideTaskBar = 1;
  p = Packet(0);
  ui_->SetTaskBarEnable(&p);
  EXPECT_EQ(1, p.wArg[0]);
  EXPECT_EQ(0u, info_->bStatusTaskBar);
  EXPECT_EQ(0u, info_->bGuideTaskBar);
  EXPECT_TRUE(Raised(kNotifyPrivate3));
  p = Packet(1, 1);
  ui_->SetFKGTaskBarMode(&p);
  // Here the value is the refusal, -1 as a WORD, and not a query.
  EXPECT_EQ(kQuery, p.wArg[0]);
  EXPECT_EQ(0u, info_->bGuideTaskBar);
  p = Packet(0, 1);
  ui_->SetFKGTaskBarMode(&p);
  EXPECT_EQ(0, p.wArg[0]) << "undocking is always allowed";
}

// Docking is already enabled here, so the request changes no setting, and yet it must undock the
// window and raise the notice.
TEST_F(WinUIPaletteTest, EnablingDockingUndocksADockedWindow) {
  info_->bTaskBarEnable = 1;
  info_->bStatusTaskBar = 1;
  QUIBCEPACKET p = Packet(1);
  ui_->SetTaskBarEnable(&p);
  EXPECT_EQ(0u, info_->bStatusTaskBar);
  EXPECT_EQ(1u, info_->bTaskBarEnable);
  EXPECT_TRUE(Raised(kNotifyPrivate3));
}

TEST_F(WinUIPaletteTest, TheGuideChangesOnlyWhileThePaletteShowsOrTheContextIsOpen) {
  // Either condition is enough to allow a change, so both are switched off first. The refused
  // request still answers the old value.
  lpShared->nPaletteShow = 0;
  ImmSetOpenStatus(imc_, FALSE);
  Renew();
  info_->bFKGuideMode = 0;
  info_->bFKGuideFlag = 0;
  QUIBCEPACKET p = Packet(1);
  ui_->SetFuncKeyGuideMode(&p);
  EXPECT_EQ(0, p.wArg[0]);
  EXPECT_EQ(0u, info_->bFKGuideMode);
  EXPECT_FALSE(Raised(kNotifyPrivate3));

  ImmSetOpenStatus(imc_, TRUE);
  // Renewed after opening, so that the notice checked below comes from the guide request.
  Renew();
  p = Packet(1);
  ui_->SetFuncKeyGuideMode(&p);
  EXPECT_EQ(0, p.wArg[0]);
  EXPECT_EQ(1u, info_->bFKGuideMode);
  EXPECT_EQ(1u, info_->bFKGuideFlag);
  EXPECT_TRUE(Raised(kNotifyPrivate3));
  // The context form clears the guide's flag as well, unlike the general form further down.
  p = Packet(0);
  ui_->SetFuncKeyGuideModeContext(&p);
  EXPECT_EQ(1, p.wArg[0]);
  EXPECT_EQ(0u, info_->bFKGuideFlag);
  // The general form turns the mode off but leaves the guide's flag.
  info_->bFKGuideMode = 1;
  info_->bFKGuideFlag = 1;
  p = Packet(0);
  ui_->SetFuncKeyGuideMode(&p);
  EXPECT_EQ(0u, info_->bFKGuideMode);
  EXPECT_EQ(1u, info_->bFKGuideFlag);
}

TEST_F(WinUIPaletteTest, ValuesAreAnsweredThenStoredAsTheirKindWants) {
  info_->dwClickPaletteMode = 0;
  QUIBCEPACKET p = Packet(7);
  // One argument fills two fields: 7 becomes 1 in the mode and stays 7 in the sub-mode. The plain
  // form below has no sub-mode to give and stores -1.
  ui_->SetClickPaletteModeEx(&p);
  EXPECT_EQ(1u, info_->dwClickPaletteMode) << "on or off";
  EXPECT_EQ(7u, info_->dwClickPaletteSubMode);
  p = Packet(0);
  ui_->SetClickPaletteMode(&p);
  EXPECT_EQ(1, p.wArg[0]);
  EXPECT_EQ(static_cast<DWORD>(-1), info_->dwClickPaletteSubMode);

  p = Packet(5);
  ui_->SetAutoAbbrevPutCtxt(&p);
  EXPECT_EQ(5u, info_->dwClickPalettePut) << "kept as given";

  struct Hand {
    WORD set;
    WORD answer;  // what the next query answers
  };
  // Each value differs from the one before, and 0 comes last, so a request that fails to store
  // shows in the next query.
  const Hand hands[] = {{1, 1}, {2, 2}, {0, 0}};
  for (const Hand& h : hands) {
    p = Packet(h.set);
    ui_->SetHandPaletteStatus(&p);
    p = Packet(kQuery);
    ui_->SetHandPaletteStatus(&p);
    EXPECT_EQ(h.answer, p.wArg[0]) << "hand palette " << h.set;
  }

  Renew();
  // Stored as on or off: 3 becomes 1.
  p = Packet(3);
  ui_->SetTrayMode(&p);
  EXPECT_EQ(1u, info_->dwTrayMode);
  EXPECT_TRUE(Raised(kNotifyPrivate3));

  Renew();
  EXPECT_EQ(1, ui_->SelectImeMenuItem(12, 0));
  EXPECT_EQ(12u, info_->nMenuRequest);
  EXPECT_TRUE(Raised(kNotifyPrivate2));
}

// Twenty letters go in and the first sixteen, A to P, come back, with the NUL behind them. A null
// title empties the stored one.
TEST_F(WinUIPaletteTest, TitlesKeepSixteenBytes) {
  ui_->SetCandTitle("ABCDEFGHIJKLMNOPQRST");
  EXPECT_STREQ("ABCDEFGHIJKLMNOP", CandTitleForTest());
  ui_->SetCandTitle(nullptr);
  EXPECT_STREQ("", CandTitleForTest());
}

TEST(FunctionKeyGuideTest, SetsTwoToSixShowOnlyWhatTheyAgreeOn) {
  std::vector<WORD> rows(7 * 60);
  for (size_t s = 0; s < 7; ++s) {
    // Sets 0 and 1 hold values of their own, so position 59 of set 1 is 159. Sets 2 to 6 all hold
    // the bare position and agree until the next line changes one entry.
    for (size_t i = 0; i < 60; ++i) rows[s * 60 + i] = static_cast<WORD>(s < 2 ? 100 * s + i : i);
  }
  rows[5 * 60 + 17] = 999;
  WORD codes[60];
  // Set 4 is asked for and the odd entry is in set 5. Position 17 still comes out as 0xFFFF,
  // because sets 2 to 6 are compared with one another.
  FKGSetCodes(rows.data(), 4, codes);
  for (size_t i = 0; i < 60; ++i) EXPECT_EQ(i == 17 ? 0xFFFF : i, codes[i]) << "position " << i;
  FKGSetCodes(rows.data(), 1, codes);
  EXPECT_EQ(159, codes[59]) << "set 1 as it is";
}

TEST_F(WinUIPaletteTest, GuideRecordsCarryTheirKeysAndRefuseAMissingTable) {
  std::vector<WORD> rows(7 * 60, 0xFFFF);
  info_->pFuncKeyRows = rows.data();
  // Room for 60 records of 40 bytes; the filler shows any field that was not written.
  std::vector<BYTE> out(60 * 40, 0xCC);
  QUIBCEPACKET p = Packet(0);
  p.pArg[0] = out.data();
  EXPECT_EQ(0, ui_->GetFKGResource(&p));
  EXPECT_EQ(0, p.wArg[0]);
  // Each group value covers 15 records. Record 17 is the third key of the second group: (289 + 2)
  // | 0x400 = 1315. The keys stay below 0x400, so the OR never mixes the two parts.
  const DWORD groups[4] = {0, 0x400, 0x1000, 0x1400};
  for (size_t r = 0; r < 60; ++r) {
    DWORD key = 0;
    std::memcpy(&key, out.data() + r * 40, 4);
    EXPECT_EQ((289 + r % 15) | groups[r / 15], key) << "record " << r << ": no text";
    EXPECT_EQ(0, out[r * 40 + 8]);
  }
  // The sets run from 0 to 6, so 7 is the first one out of range.
  p = Packet(7);
  EXPECT_EQ(-1, ui_->GetFKGResource(&p));
  EXPECT_EQ(kQuery, p.wArg[0]);
  // Set 0 worked above, so this refusal is due to the missing table alone.
  info_->pFuncKeyRows = nullptr;
  p = Packet(0);
  EXPECT_EQ(-1, ui_->GetFKGResource(&p));
}

TEST_F(WinUIPaletteTest, ThePalettesProfileSettingsAreStoredForEveryProcess) {
  struct Case {
    int (CWinUICtrlr::*handler)(QUIBCEPACKET*);
    size_t offset;
    WORD given;
    DWORD stored;
    // The default lets a row name its notice only when it differs.
    DWORD notice = kNotifyPrivate3;
  };
  // Two of the settings are on or off, so 5 and 2 are stored as 1; the others keep the number
  // given.
  const Case cases[] = {
      {&CWinUICtrlr::SetPaletteBkMode, 392, 3, 3},
      {&CWinUICtrlr::SetPaletteButtonGrayout, 396, 5, 1},
      {&CWinUICtrlr::SetPaletteGradationPattern, 452, 7, 7},
      {&CWinUICtrlr::SetSpellToolTip, 468, 2, 1},
      {&CWinUICtrlr::SetCaretTooltipMode, 364, 2, 2, kNotifyPrivate1},  // the mode tip at the caret
  };
  for (const Case& c : cases) {
    Renew();
    QUIBCEPACKET p = Packet(c.given);
    (ui_.get()->*c.handler)(&p);
    // The offset counts from the start of the profile block, whose shared copy begins 1280 bytes
    // into lpShared: offset 392 is read at 1672. Both copies must hold the new value.
    EXPECT_EQ(c.stored, SharedField<DWORD>(lpShared, 1280 + c.offset)) << "offset " << c.offset;
    EXPECT_EQ(c.stored, SharedField<DWORD>(Prof, c.offset)) << "offset " << c.offset;
    EXPECT_TRUE(Raised(c.notice)) << "offset " << c.offset;
    // Without a second renewal the notice from storing would still be raised when the query is
    // checked.
    Renew();
    p = Packet(kQuery);
    (ui_.get()->*c.handler)(&p);
    EXPECT_EQ(c.stored, p.wArg[0]) << "offset " << c.offset;
    EXPECT_FALSE(Raised(c.notice)) << "a question changes nothing";
  }

  DWORD colours[3] = {0x112233, 0x445566, 0x778899};
  QUIBCEPACKET p = Packet(0);
  for (int i = 0; i < 3; ++i) p.pArg[i] = &colours[i];
  ui_->SetPaletteColor(&p);
  DWORD back[3] = {};
  // The same three pointers serve both ways: a setting reads the colours through them, and a query
  // writes the current ones there.
  p = Packet(kQuery);
  for (int i = 0; i < 3; ++i) p.pArg[i] = &back[i];
  ui_->SetPaletteColor(&p);
  EXPECT_EQ(0, p.wArg[0]);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(colours[i], back[i]) << "colour " << i;
}

// A caret-tip setting that takes a new value marks the shared settings as
// changed, for the user-interface window to hand on; the same value again
// (also one stored as 0/1) and a question leave the mark alone.
TEST_F(WinUIPaletteTest, ACaretTipSettingThatChangesMarksTheSharedSettings) {
  struct Case {
    int (CWinUICtrlr::*handler)(QUIBCEPACKET*);
    WORD given;
    DWORD marked;
  };
  const Case cases[] = {
      {&CWinUICtrlr::SetCaretTooltipMode, 2, 0},
      {&CWinUICtrlr::SetCaretTooltipMode, kQuery, 0},
      {&CWinUICtrlr::SetCaretTooltipMode, 3, 1},
      {&CWinUICtrlr::SetCaretTooltipModeEx, 7, 0},
      {&CWinUICtrlr::SetCaretTooltipModeEx, kQuery, 0},
      {&CWinUICtrlr::SetCaretTooltipModeEx, 0, 1},
  };
  for (const Case& c : cases) {
    // Every row starts from mode 2, extension 1 and no mark, so the rows do not depend on their
    // order. For the extension 7 is stored as 1 and changes nothing, while 0 does.
    SetSharedField<DWORD>(Prof, 364, 2);
    SetSharedField<DWORD>(lpShared_Common, kCaretTipExtension, 1);
    lpShared->bSettingsChanged = 0;
    QUIBCEPACKET p = Packet(c.given);
    (ui_.get()->*c.handler)(&p);
    EXPECT_EQ(c.marked, lpShared->bSettingsChanged) << "given " << c.given;
  }
}

}  // namespace
