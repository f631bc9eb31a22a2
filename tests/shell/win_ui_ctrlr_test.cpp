// The window controller over a real input context of the store and a
// per-context object on the real engine: construction sets up the blocks
// and asks the engine for its function-key table, later controllers find
// the private block by its signatures, and the pending notifications
// become IME messages in the order and with the guards the windows and
// applications rely on.
#include "shell/win_ui_ctrlr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <memory>
#include <vector>

#include "ce/soto/if.h"
#include "platform/core/win/win_layer_api.h"
#include "platform/windows.h"
#include "shell/eng.h"
#include "shell/engine.h"
#include "shell/local_engine.h"
#include "shell_engine_fixture.h"

// Messages compare and print field by field (found by argument lookup, so
// beside the record's own namespace).
bool operator==(const TRANSMSG& a, const TRANSMSG& b) {
  return a.message == b.message && a.wParam == b.wParam && a.lParam == b.lParam;
}
void PrintTo(const TRANSMSG& m, std::ostream* out) {
  *out << "{" << std::hex << m.message << ", " << m.wParam << ", " << m.lParam << "}";
}

namespace {

std::vector<unsigned short> g_codes;

int Recording(unsigned short code, void* context, QUIBCEPACKET* packet) {
  g_codes.push_back(code);
  return QUIBcmmu(code, context, packet);
}

std::vector<TRANSMSG> g_delivered;

// The input method as the library hands it to the store: UTF-16 blocks.
DWORD UnicodeProperties() { return IME_PROP_UNICODE; }

LRESULT Client(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m >= WM_IME_STARTCOMPOSITION && m <= WM_IME_NOTIFY) g_delivered.push_back({m, w, l});
  return DefWindowProcA(h, m, w, l);
}

// A caller's message list of `capacity` messages.
struct MessageList {
  explicit MessageList(UINT capacity)
      : bytes(sizeof(TRANSMSGLIST) + capacity * sizeof(TRANSMSG)),
        list(reinterpret_cast<TRANSMSGLIST*>(bytes.data())) {
    list->uMsgCount = capacity;
  }
  std::vector<TRANSMSG> Messages() const { return {list->TransMsg, list->TransMsg + list->uMsgCount}; }
  std::vector<unsigned char> bytes;
  TRANSMSGLIST* list;
};

TRANSMSG Notify(WPARAM command, LPARAM value = 0) { return {WM_IME_NOTIFY, command, value}; }
TRANSMSG Private(LPARAM notice) { return {WM_IME_NOTIFY, IMN_PRIVATE, notice}; }
TRANSMSG Composition(LPARAM flags) { return {WM_IME_COMPOSITION, 0, flags}; }
const TRANSMSG kStart{WM_IME_STARTCOMPOSITION, 0, 0};
const TRANSMSG kEnd{WM_IME_ENDCOMPOSITION, 0, 0};


class WinUICtrlrTest : public quibtest::ShellEngineTest {
 protected:
  void SetUp() override {
    ShellEngineTest::SetUp();
    quibwin::testing::ForceMode(true);
    engine_ = std::make_unique<CLocalEngine>(CDualString());
    pEngine = engine_.get();
    g_codes.clear();
    g_delivered.clear();
    EngHookCEEntry(Recording);
    const ImeEntryTable entries{sizeof(_tagQUIBINFO), UnicodeProperties, nullptr};
    ImmSetImeEntries(&entries);
    imc_ = ImmCreateContext();
    ASSERT_NE(nullptr, imc_);
  }
  void TearDown() override {
    {
      CWinUICtrlr last(imc_, true, false);
      last.DeinitIMC();
    }
    ImmDestroyContext(imc_);
    ImmSetImeEntries(nullptr);
    if (window_ != nullptr) DestroyWindow(window_);
    EngHookCEEntry(nullptr);
    pEngine = nullptr;
    engine_.reset();
    ShellEngineTest::TearDown();
  }

  std::unique_ptr<CWinUICtrlr> Initialised() { return std::make_unique<CWinUICtrlr>(imc_, false, true); }

  // Composition lengths of the primary header as the writer leaves them.
  static void SetLengths(CWinUICtrlr& ui, DWORD composition, DWORD result) {
    COMPOSITIONSTRING& h = ui.GetCompStrBlock()->header;
    h.dwCompStrLen = h.dwCompAttrLen = composition;
    h.dwCompClauseLen = composition ? 8 : 0;
    h.dwResultStrLen = result;
    h.dwResultClauseLen = result ? 8 : 0;
  }

  HWND ClientWindow() {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = Client;
    wc.lpszClassName = "QuibCtrlrTestClient";
    RegisterClassExA(&wc);
    window_ = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                              nullptr, nullptr);
    return window_;
  }

  std::unique_ptr<CLocalEngine> engine_;
  HIMC imc_ = nullptr;
  HWND window_ = nullptr;
};

TEST_F(WinUICtrlrTest, InitialisingSetsUpEveryBlockAndAsksForTheFunctionKeyTable) {
  auto ui = Initialised();
  ASSERT_TRUE(ui->IsValid());
  const _tagQUIBINFO* info = ui->GetQuibInfo();
  EXPECT_EQ(0x42495551u, info->dwSignature) << "QUIB";
  EXPECT_EQ(0x30324251u, info->dwMinorSignature) << "QB20";
  EXPECT_EQ(1u, info->bRomanInput);
  EXPECT_EQ(1u, info->bKutotenMode);
  EXPECT_EQ(3u, info->dwStatusTaskBarEdge);
  EXPECT_EQ(1u, info->dwExplainWord);
  EXPECT_NE(nullptr, info->pEngineContext);
  EXPECT_NE(nullptr, ui->GetEngCtx());
  EXPECT_NE(std::find(g_codes.begin(), g_codes.end(), 1159), g_codes.end()) << "function-key table";

  LPINPUTCONTEXT ic = ui->GetInputContext();
  EXPECT_EQ(85 * sizeof(TRANSMSG), ImmGetIMCCSize(ic->hMsgBuf)) << "exactly 85 messages";
  EXPECT_EQ(sizeof(_tagQUIBINFO), ImmGetIMCCSize(ic->hPrivate));
  EXPECT_EQ(6836u, ImmGetIMCCSize(ic->hCompStr));
  EXPECT_EQ(1620u, ImmGetIMCCSize(ic->hGuideLine));
  EXPECT_EQ(6u, ic->fdwInit & 6) << "conversion and sentence words initialised";

  EXPECT_EQ(30u, info->dwCandCapacity);
  EXPECT_EQ(9040u, info->dwCandStringSize);
  EXPECT_EQ(CandInfoBlockSize(30, 9040), ImmGetIMCCSize(ic->hCandInfo));
  const CANDIDATELIST* list = ui->GetCandList();
  EXPECT_EQ(CandListSize(30, 9040), list->dwSize);
  EXPECT_EQ(0u, list->dwCount);
  const QuibCandListExt* ext = CandListExt(list);
  EXPECT_EQ(CandStringAreaOffset(30), ext->dwStringOffset);
  EXPECT_EQ(0xFFFFFFFFu, ext->dwWideList);
  EXPECT_EQ(1u, ext->dwShown);

  // The readers of the store find the parts through the headers written.
  const QuibCompStrBlock* comp = ui->GetCompStrBlock();
  EXPECT_EQ(1316u, comp->header.dwCompStrOffset);
  EXPECT_EQ(3556u, comp->header.dwPrivateOffset);
  EXPECT_EQ(3280u, comp->wide.header.dwSize);
  EXPECT_EQ(812u, comp->wide.header.dwCompStrOffset);
  EXPECT_EQ(528u, comp->wide.header.dwPrivateSize);
  EXPECT_EQ(56u, comp->wide.clauses.dwFontNameOffset);
  EXPECT_EQ(426u, comp->wide.clauses.dwClauseBytesCOffset);
  EXPECT_EQ(28u, ui->GetGuideLineBlock()->header.dwStrOffset);
  EXPECT_EQ(284u, ui->GetGuideLineBlock()->header.dwPrivateOffset);
  EXPECT_EQ(0, ImmGetCompositionStringW(imc_, GCS_COMPSTR, nullptr, 0)) << "no text yet";
}

TEST_F(WinUICtrlrTest, LaterControllersFindTheBlockUntilTheContextIsTornDown) {
  Initialised().reset();
  {
    CWinUICtrlr again(imc_, false, false);
    EXPECT_TRUE(again.IsValid());
    EXPECT_EQ(0x42495551u, again.GetQuibInfo()->dwSignature);
    again.DeinitIMC();
    EXPECT_FALSE(again.IsValid());
    EXPECT_EQ(nullptr, again.GetQuibInfo()->pEngineContext);
    EXPECT_EQ(nullptr, again.GetQuibInfo()->pHistory);
  }
  EXPECT_EQ(0u, ImmGetIMCCLockCount(ImmLockIMC(imc_)->hPrivate)) << "every block unlocked";
  ImmUnlockIMC(imc_);

  // Without the signature, on a context never set up, on a destroyed or
  // null handle: thrown, or a tolerated controller that is not valid.
  HIMC fresh = ImmCreateContext();
  for (HIMC handle : {imc_, fresh, static_cast<HIMC>(nullptr)}) {
    CWinUICError* error = nullptr;
    try {
      CWinUICtrlr failing(handle, false, false);
    } catch (CWinUICError* e) {
      error = e;
    }
    EXPECT_NE(nullptr, error);
    delete error;
    CWinUICtrlr tolerated(handle, true, false);
    EXPECT_FALSE(tolerated.IsValid());
  }
  EXPECT_EQ(0u, ImmGetIMCCLockCount(ImmLockIMC(fresh)->hCompStr));
  ImmUnlockIMC(fresh);
  ImmDestroyContext(fresh);
  EXPECT_EQ(nullptr, NewWinUICtrlr(fresh, true, false));
}

TEST_F(WinUICtrlrTest, CompositionAndResultSequences) {
  struct Case {
    const char* what;
    DWORD composing, composition, result;  // before: composing flag; lengths written
    DWORD bits;
    std::vector<TRANSMSG> messages;
    DWORD composingAfter;
  };
  const LPARAM comp = GCS_COMPSTR | GCS_CURSORPOS | GCS_DELTASTART | GCS_COMPATTR | GCS_COMPCLAUSE;
  const LPARAM result = GCS_RESULTSTR | GCS_RESULTCLAUSE;
  const Case cases[] = {
      {"update and commit, text remains", 0, 3, 2, kNotifyComposition | kNotifyResult,
       {kStart, Composition(comp | result)}, 1},
      {"commit leaving nothing", 0, 0, 2, kNotifyResult, {kStart, Composition(result), kEnd}, 0},
      {"commit while composing", 1, 0, 2, kNotifyResult, {Composition(result), kEnd}, 0},
      {"composition cleared", 1, 0, 0, kNotifyComposition, {Composition(0), kEnd}, 0},
      {"nothing to show, not composing", 0, 0, 0, kNotifyComposition, {}, 0},
      {"candidate moved while composing", 1, 3, 2, kNotifyCandPos, {Composition(comp)}, 1},
  };
  auto ui = Initialised();
  ui->FlushMessage(static_cast<TRANSMSGLIST*>(nullptr));
  for (const Case& c : cases) {
    ui->GetQuibInfo()->bComposing = c.composing;
    SetLengths(*ui, c.composition, c.result);
    ui->RaiseNotify(c.bits);
    MessageList list(16);
    EXPECT_EQ(static_cast<int>(c.messages.size()), ui->FlushMessage(list.list)) << c.what;
    EXPECT_EQ(c.messages, list.Messages()) << c.what;
    EXPECT_EQ(c.composingAfter, ui->GetQuibInfo()->bComposing) << c.what;
    EXPECT_EQ(0u, ui->GetNotifyFlags()) << c.what;
  }
}

TEST_F(WinUICtrlrTest, CandidateNoticesFollowTheListStateAndNoticesKeepTheirOrder) {
  auto ui = Initialised();
  ui->FlushMessage(static_cast<TRANSMSGLIST*>(nullptr));
  struct Step {
    DWORD bits, second;
    std::vector<TRANSMSG> messages;
  };
  const Step steps[] = {
      {kNotifyChangeCand, 0, {}},  // no list open
      {kNotifyCloseCand, 0, {}},
      {kNotifyOpenCand | kNotifyChangeCand, 0, {Notify(IMN_OPENCANDIDATE, 1), Notify(IMN_CHANGECANDIDATE, 1)}},
      {kNotifyOpenCand, 0, {}},  // already open
      {kNotifyCloseCand | kNotifyOpenCand, 0, {Notify(IMN_CLOSECANDIDATE, 1), Notify(IMN_OPENCANDIDATE, 1)}},
      {kNotifyCloseCand, 0, {Notify(IMN_CLOSECANDIDATE, 1)}},
      {kNotifyPrivate15 | kNotifyStatusWndPos | kNotifyPrivate4 | kNotifyStatus | kNotifyGuideLine |
           kNotifySentenceMode | kNotifyConversionMode | kNotifyPrivate1,
       kNotify2LangBar | kNotify2SubstLearn,
       {Notify(IMN_SETCONVERSIONMODE), Notify(IMN_SETSENTENCEMODE), Notify(IMN_GUIDELINE), Private(0),
        Private(4), Private(1), Notify(IMN_SETSTATUSWINDOWPOS), Private(15), Private(16), Private(18)}},
  };
  for (const Step& s : steps) {
    ui->RaiseNotify(s.bits, s.second);
    MessageList list(16);
    ui->FlushMessage(list.list);
    EXPECT_EQ(s.messages, list.Messages()) << std::hex << s.bits;
  }
  // A full list drops the rest silently.
  ui->RaiseNotify(kNotifyPrivate4 | kNotifyPrivate1 | kNotifyPrivate2);
  MessageList small(2);
  EXPECT_EQ(2, ui->FlushMessage(small.list));
  EXPECT_EQ((std::vector<TRANSMSG>{Private(4), Private(1)}), small.Messages());
}

TEST_F(WinUICtrlrTest, SavedNoticesComeBackAndACallersListLeavesTheBufferAlone) {
  auto ui = Initialised();
  ui->FlushMessage(static_cast<TRANSMSGLIST*>(nullptr));
  ui->RaiseNotify(kNotifyPrivate4, kNotify2CopiedString);
  ui->SaveNotifyUI();
  ui->RaiseNotify(kNotifyGuideLine | kNotifyStatus, kNotify2LangBar);
  ui->RestoreNotifyUI();
  EXPECT_EQ(kNotifyPrivate4 | kNotifySecondWord, ui->GetNotifyFlags());
  EXPECT_EQ(kNotify2CopiedString, ui->GetNotifyFlags2());

  const auto* buffer = static_cast<const BYTE*>(ImmLockIMCC(ui->GetInputContext()->hMsgBuf));
  const std::vector<BYTE> before(buffer, buffer + 85 * sizeof(TRANSMSG));
  MessageList list(8);
  EXPECT_EQ(2, ui->FlushMessage(list.list));
  EXPECT_EQ((std::vector<TRANSMSG>{Private(4), Private(17)}), list.Messages());
  EXPECT_EQ(before, std::vector<BYTE>(buffer, buffer + before.size()));
  EXPECT_EQ(0u, ui->GetInputContext()->dwNumMsgBuf);
  ImmUnlockIMCC(ui->GetInputContext()->hMsgBuf);
}

TEST_F(WinUICtrlrTest, ADestroyedControllerDeliversItsNoticesToTheContextWindow) {
  ImmAssociateContext(ClientWindow(), imc_);
  Initialised().reset();
  g_delivered.clear();
  {
    CWinUICtrlr ui(imc_, false, false);
    SetLengths(ui, 0, 2);
    ui.RaiseNotify(kNotifyResult | kNotifyPrivate4);
  }
  const std::vector<TRANSMSG> expected{kStart, Composition(GCS_RESULTSTR | GCS_RESULTCLAUSE), kEnd, Private(4)};
  EXPECT_EQ(expected, g_delivered);
  LPINPUTCONTEXT ic = ImmLockIMC(imc_);
  EXPECT_EQ(0u, ic->dwNumMsgBuf);
  ImmUnlockIMC(imc_);

  // A tolerated controller that is not valid flushes nothing.
  g_delivered.clear();
  {
    CWinUICtrlr ui(imc_, false, false);
    ui.DeinitIMC();
    ui.RaiseNotify(kNotifyPrivate4);
  }
  EXPECT_TRUE(g_delivered.empty());
}

}  // namespace
