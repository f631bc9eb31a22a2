// The tips' requests reach the engine through the input method's escape
// entry: the key line of a function tip comes from the engine's key
// assignment, and picking a line of an information tip selects it there.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/core/dual_string.h"
#include "platform/imm.h"
#include "platform/windows.h"
#include "shell/ime_entry.h"
#include "shell/menu_keys.h"
#include "shell/win_ui_ctrlr_fixture.h"
#include "ui/func_tool_tip.h"
#include "ui/info_tip.h"

namespace {

class TipEscapeTest : public WinUICtrlrTest {
 protected:
  void SetUp() override {
    WinUICtrlrTest::SetUp();
    // The context as the input method leaves it once it is set up.
    Initialised().reset();
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcA;
    wc.cbWndExtra = 32;
    wc.lpszClassName = "QuibTipEscapeWindow";
    ASSERT_NE(0, RegisterClassExA(&wc));
    // The user-interface window holds the context; the palette names it.
    ui_ = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    palette_ = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, nullptr,
                               nullptr, nullptr, nullptr);
    SetWindowLongA(ui_, 0, reinterpret_cast<LONG_PTR>(imc_));
    SetWindowLongA(palette_, 8, reinterpret_cast<LONG_PTR>(ui_));
    ImmSetImeEscape(ImeEscape);
    g_requests.clear();
  }
  void TearDown() override {
    ImmSetImeEscape(nullptr);
    DestroyWindow(palette_);
    DestroyWindow(ui_);
    UnregisterClassA("QuibTipEscapeWindow", nullptr);
    WinUICtrlrTest::TearDown();
  }
  // A reading being typed: conversion has its keys in that state.
  void TypeReading() {
    ImmSetOpenStatus(imc_, TRUE);
    BYTE state[256] = {};
    SetKeyboardState(state);
    {
      CWinUICtrlr ui(imc_, false, false);
      ASSERT_EQ(1, ui.SetOpenStatus(true));
    }
    for (BYTE key : {'K', 'A'}) {
      CWinUICtrlr ui(imc_, false, false);
      const BYTE ch = static_cast<BYTE>(key - 'A' + 'a');
      if (ui.IsKeyToProcess(key, ch, 0, state)) ui.ProcessKey(key, ch, 0, state);
    }
  }
  std::vector<Request> RequestsOf(unsigned short code) const {
    std::vector<Request> found;
    std::copy_if(g_requests.begin(), g_requests.end(), std::back_inserter(found),
                 [code](const Request& r) { return r.code == code; });
    return found;
  }

  HWND ui_ = nullptr;
  HWND palette_ = nullptr;
  HINSTANCE instance_ = reinterpret_cast<HINSTANCE>(1);
};

TEST_F(TipEscapeTest, TheConversionKeysComeFromTheEnginesAssignment) {
  ASSERT_NO_FATAL_FAILURE(TypeReading());
  g_requests.clear();
  CFuncToolTip tip;
  tip.SetFuncNo(8);
  // The pointer on the button, in the palette's client coordinates.
  SetCursorPos(150, 150);
  RECT button{40, 40, 60, 60};
  tip.Open(instance_, palette_, nullptr, &button, 1, "name");
  const std::vector<Request> asked = RequestsOf(309);
  ASSERT_EQ(1u, asked.size()) << "the key request reaches the engine as its own request";
  EXPECT_EQ(8, asked[0].arg);
  char space[64] = {};
  keycodeToString(0x20, space);
  ASSERT_NE('\0', space[0]);
  EXPECT_EQ("[" + std::string(space) + "]", tip.m_szKeyLine) << "Space is the first key of conversion";
  tip.Close();
}

TEST_F(TipEscapeTest, PickingALineSelectsItInTheEngine) {
  CInfoTipMulti tip;
  for (const char16_t* line : {u"一", u"二", u"三", u"四", u"五"}) {
    tip.AddStr(reinterpret_cast<const WCHAR*>(line), -1);
  }
  tip.m_bSelectable = 1;
  POINT at{150, 150};
  tip.Open(instance_, ui_, &at, nullptr);
  tip.selectCursor(3);
  const std::vector<Request> picked = RequestsOf(829);
  ASSERT_EQ(1u, picked.size());
  EXPECT_EQ(3, picked[0].arg);
  tip.Close();
}

// The information tip's footer names the engine's keys of two functions
// after its label, within its bytes: the longest label (100 bytes of
// two-byte characters) leaves no room for them, one two-byte character less
// leaves the start of a key name.
TEST_F(TipEscapeTest, TheInformationTipsFooterNamesTheEnginesKeysWithinItsBytes) {
  ASSERT_NO_FATAL_FAILURE(TypeReading());
  char space[64] = {};
  keycodeToString(0x20, space);
  ASSERT_NE('\0', space[0]);
  auto footer = [this](const std::string& label) {
    CInfoTipMulti tip;
    tip.AddStr(reinterpret_cast<const WCHAR*>(u"候補"), -1);
    tip.m_nKeyFuncNo = 8;
    tip.SetFuncNo2(label.c_str(), 8, 8);
    POINT at{150, 150};
    tip.Open(instance_, ui_, &at, nullptr);
    const std::string text = tip.m_szFooter;
    tip.Close();
    return text;
  };
  EXPECT_EQ("label : " + std::string(space) + " " + space, footer("label"));
  const std::u16string wide(50, u'漢');
  const std::string longest = CDualString(reinterpret_cast<const WCHAR*>(wide.c_str())).GetStringA();
  ASSERT_EQ(100u, longest.size());
  EXPECT_EQ(longest + " : ", footer(longest)) << "cut within the footer's bytes";
  const std::string shorter = longest.substr(0, 98);
  EXPECT_EQ(shorter + " : " + std::string(space).substr(0, 2), footer(shorter));
  EXPECT_EQ(static_cast<size_t>(CInfoTipMulti::kFooterBytes), footer(shorter).size());
}

}  // namespace
