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
#include "platform/builtin_module.h"
#include "platform/core/app_detect.h"
#include "platform/core/launch.h"
#include "platform/core/prof_item_table.h"
#include "platform/core/shared_data.h"
#include "platform/core/win/win_layer_api.h"
#include "platform/tick_clock.h"
#include "platform/prof_registry.h"
#include "platform/windows.h"
#include "shell/eng.h"
#include "shell/engine.h"
#include "recording_ui_ctrlr.h"
#include "shell/local_context.h"
#include "shell/local_engine.h"
#include "shell/helper_links.h"
#include "shell/key_settings.h"
#include "shell/ui_info.h"
#include "shell/win_ui_tools.h"
#include "shell_engine_fixture.h"

#include "win_ui_ctrlr_fixture.h"

namespace {

TEST_F(WinUICtrlrTest, InitialisingSetsUpEveryBlockAndAsksForTheFunctionKeyTable) {
  auto ui = Initialised();
  ASSERT_TRUE(ui->IsValid());
  const _tagQUIBINFO* info = ui->GetQuibInfo();
  // The low byte comes first in memory: 51 55 49 42 reads as the four letters. The second
  // signature works the same way.
  EXPECT_EQ(0x42495551u, info->dwSignature) << "QUIB";
  EXPECT_EQ(0x30324251u, info->dwMinorSignature) << "QB20";
  // The modes are the engine's, set from the context's words.
  EXPECT_EQ(1u, info->bRomanInput);
  EXPECT_EQ(1u, info->dwInputMode);
  // Every ImmLockIMC needs its own unlock, here on the next line, or the context's lock count
  // stays raised.
  EXPECT_EQ(IME_CMODE_NATIVE | IME_CMODE_FULLSHAPE | IME_CMODE_ROMAN, ImmLockIMC(imc_)->fdwConversion);
  ImmUnlockIMC(imc_);
  EXPECT_EQ(3u, info->dwStatusTaskBarEdge);
  EXPECT_EQ(1u, info->dwExplainWord);
  EXPECT_NE(nullptr, info->pEngineContext);
  EXPECT_NE(nullptr, ui->GetEngCtx());
  // The fixture clears g_codes after making the engine and before this controller exists, so the
  // request found here was sent while the controller was set up.
  EXPECT_NE(std::find(g_codes.begin(), g_codes.end(), 1159), g_codes.end()) << "function-key table";

  LPINPUTCONTEXT ic = ui->GetInputContext();
  EXPECT_EQ(85 * sizeof(TRANSMSG), ImmGetIMCCSize(ic->hMsgBuf)) << "exactly 85 messages";
  EXPECT_EQ(sizeof(_tagQUIBINFO), ImmGetIMCCSize(ic->hPrivate));
  // 6836 is 3556 + 3280: the first header's part up to its private offset, then the whole wide
  // part. Both numbers are checked on their own below, so a change to either layout shows up here
  // too.
  EXPECT_EQ(6836u, ImmGetIMCCSize(ic->hCompStr));
  EXPECT_EQ(1620u, ImmGetIMCCSize(ic->hGuideLine));
  // Bit 2 is INIT_CONVERSION and bit 4 is INIT_SENTENCE; other bits may be set as well, so they
  // are masked off.
  EXPECT_EQ(6u, ic->fdwInit & 6) << "conversion and sentence words initialised";

  EXPECT_EQ(30u, info->dwCandCapacity);
  EXPECT_EQ(9040u, info->dwCandStringSize);
  // The allocated block must fit the two capacities in the private block, since those decide
  // whether a later list needs a larger one.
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
  // 284 - 28 leaves 256 bytes for the guide text, which is 128 UTF-16 units: 127 characters and
  // the terminator.
  EXPECT_EQ(284u, ui->GetGuideLineBlock()->header.dwPrivateOffset);
  // Zero is a length, while the IMM errors are negative, so this also shows that the store accepts
  // the block.
  EXPECT_EQ(0, ImmGetCompositionStringW(imc_, GCS_COMPSTR, nullptr, 0)) << "no text yet";
}

TEST_F(WinUICtrlrTest, LaterControllersFindTheBlockUntilTheContextIsTornDown) {
  // Destroying the controller leaves the private block in the input context, which is what lets
  // the next one be built without the set-up argument.
  Initialised().reset();
  {
    CWinUICtrlr again(imc_, false, false);
    EXPECT_TRUE(again.IsValid());
    EXPECT_EQ(0x42495551u, again.GetQuibInfo()->dwSignature);
    // Tearing down ends the controller's validity at once, yet GetQuibInfo still answers, so the
    // cleared pointers can be read through the same object.
    again.DeinitIMC();
    EXPECT_FALSE(again.IsValid());
    EXPECT_EQ(nullptr, again.GetQuibInfo()->pEngineContext);
    EXPECT_EQ(nullptr, again.GetQuibInfo()->pHistory);
  }
  // Read after the inner scope has ended, because the controller may hold its locks until its
  // destructor has run.
  EXPECT_EQ(0u, ImmGetIMCCLockCount(ImmLockIMC(imc_)->hPrivate)) << "every block unlocked";
  ImmUnlockIMC(imc_);

  // Without the signature, on a context never set up, on a destroyed or
  // null handle: thrown, or a tolerated controller that is not valid.
  HIMC fresh = ImmCreateContext();
  // The three handles are a context torn down above, one never set up and none at all. The first
  // had valid signatures before, so its failure shows that DeinitIMC took them away.
  for (HIMC handle : {imc_, fresh, static_cast<HIMC>(nullptr)}) {
    CWinUICError* error = nullptr;
    try {
      CWinUICtrlr failing(handle, false, false);
    } catch (CWinUICError* e) {
      error = e;
    }
    EXPECT_NE(nullptr, error);
    // The error is thrown as a pointer, so whoever catches it has to delete it.
    delete error;
    CWinUICtrlr tolerated(handle, true, false);
    EXPECT_FALSE(tolerated.IsValid());
  }
  // C++ runs no destructor for an object whose constructor threw, so the constructor must give
  // back its own locks before it throws.
  EXPECT_EQ(0u, ImmGetIMCCLockCount(ImmLockIMC(fresh)->hCompStr));
  ImmUnlockIMC(fresh);
  ImmDestroyContext(fresh);
  // The handle is already destroyed here. With tolerance asked for, the factory answers null and
  // does not hand out an invalid controller.
  EXPECT_EQ(nullptr, NewWinUICtrlr(fresh, true, false));
}

TEST_F(WinUICtrlrTest, CompositionAndResultSequences) {
  struct Case {
    const char* what;
    // The composing flag is the state before the flush. The two lengths stand for what the text
    // writers left, and decide whether an end message follows.
    DWORD composing, composition, result;  // before: composing flag; lengths written
    DWORD bits;
    std::vector<TRANSMSG> messages;
    DWORD composingAfter;
  };
  const LPARAM comp = GCS_COMPSTR | GCS_CURSORPOS | GCS_DELTASTART | GCS_COMPATTR | GCS_COMPCLAUSE;
  const LPARAM result = GCS_RESULTSTR | GCS_RESULTCLAUSE;
  // A start message comes first only when the composing flag was 0, and an end message last only
  // when no composition text remains. In the second row the flag is 0 and the lengths are 0 and 2,
  // so start, result and end all follow and the flag ends at 0. The last row has a result length
  // too, but without the result bit its flags are not sent.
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
  // Uses up the notices raised by the set-up, so that the first case sees only its own bits.
  ui->FlushMessage(static_cast<TRANSMSGLIST*>(nullptr));
  for (const Case& c : cases) {
    // The flag is written directly, which keeps a case from depending on what the case before it
    // left behind.
    ui->GetQuibInfo()->bComposing = c.composing;
    SetLengths(*ui, c.composition, c.result);
    ui->RaiseNotify(c.bits);
    MessageList list(16);
    // The list comes in with its capacity in uMsgCount, and Messages() reads that same field as
    // the count of messages, so the flush has to store the number it wrote there.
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
  // The steps share one controller and the list state carries over. A change or close without an
  // open list sends nothing, and neither does a second open. When close and open are raised
  // together, the close goes first, so the list is open again afterwards. The last step names its
  // bits in another order than its messages: the order is the flush's own, with the second word's
  // notices after those of the first.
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
  // Three notices are waiting and there is room for two. Private 4 goes before private 1 whatever
  // their numbers, so private 2 is the one lost.
  MessageList small(2);
  EXPECT_EQ(2, ui->FlushMessage(small.list));
  EXPECT_EQ((std::vector<TRANSMSG>{Private(4), Private(1)}), small.Messages());
}

TEST_F(WinUICtrlrTest, SavedNoticesComeBackAndACallersListLeavesTheBufferAlone) {
  auto ui = Initialised();
  ui->FlushMessage(static_cast<TRANSMSGLIST*>(nullptr));
  ui->RaiseNotify(kNotifyPrivate4, kNotify2CopiedString);
  // Saving keeps both words of pending bits. Restoring puts them back in place of what was raised
  // in between and does not merge the two, so the guide-line, status and language-bar notices are
  // gone.
  ui->SaveNotifyUI();
  ui->RaiseNotify(kNotifyGuideLine | kNotifyStatus, kNotify2LangBar);
  ui->RestoreNotifyUI();
  // kNotifySecondWord in the first word tells that the second word holds bits as well.
  EXPECT_EQ(kNotifyPrivate4 | kNotifySecondWord, ui->GetNotifyFlags());
  EXPECT_EQ(kNotify2CopiedString, ui->GetNotifyFlags2());

  // The buffer stays locked across the flush, so the pointer is still good for the comparison
  // after it. The copy covers all 85 messages, the full size checked in the first test.
  const auto* buffer = static_cast<const BYTE*>(ImmLockIMCC(ui->GetInputContext()->hMsgBuf));
  const std::vector<BYTE> before(buffer, buffer + 85 * sizeof(TRANSMSG));
  MessageList list(8);
  EXPECT_EQ(2, ui->FlushMessage(list.list));
  EXPECT_EQ((std::vector<TRANSMSG>{Private(4), Private(17)}), list.Messages());
  EXPECT_EQ(before, std::vector<BYTE>(buffer, buffer + before.size()));
  // The context's own message count must stay 0 too, or the same notices could be delivered a
  // second time from the buffer.
  EXPECT_EQ(0u, ui->GetInputContext()->dwNumMsgBuf);
  ImmUnlockIMCC(ui->GetInputContext()->hMsgBuf);
}

TEST_F(WinUICtrlrTest, ADestroyedControllerDeliversItsNoticesToTheContextWindow) {
  // The notices of a controller destroyed without a caller's list go to the window tied to the
  // context, so the window has to be in place first.
  ImmAssociateContext(ClientWindow(), imc_);
  Initialised().reset();
  // The controller just destroyed delivered the notices of its set-up; they are not part of what
  // is checked.
  g_delivered.clear();
  {
    CWinUICtrlr ui(imc_, false, false);
    // No composition text and a result of 2 units: the context was not composing, so the commit is
    // wrapped in its own start and end, and the private notice follows the whole sequence.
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
    // The notice is raised on purpose after the teardown, so that the destructor has something
    // pending which it must not send.
    ui.RaiseNotify(kNotifyPrivate4);
  }
  EXPECT_TRUE(g_delivered.empty());
}

// Candidate information of `n` candidates "c0", "c1", ...
void FillCandidates(CCandidateInfo& info, size_t n, const char16_t* prefix = u"c") {
  info.reading = CDualString("\xB6\xDD\xBC\xDE");
  info.candidates.clear();
  for (size_t i = 0; i < n; ++i) {
    CCandidateWord word;
    // The digit is the index modulo 10, so in a list of 12 the candidates 0 and 10 share the text
    // "c0". Checks on the text have to reduce the index in the same way.
    word.text = CDualString(std::u16string(prefix) + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)));
    word.secondText = CDualString(u"note");
    word.nAttribute = static_cast<int>(i);
    // The highest 16-bit value, chosen because it reads back as 0xFFFFFFFF when sign-extended and
    // as 0x0000FFFF when not.
    word.wValues[0] = 0xFFFF;
    info.candidates.push_back(word);
  }
}

std::u16string ListText(const CANDIDATELIST* list, DWORD i) {
  const auto* base = reinterpret_cast<const BYTE*>(list);
  // The offsets in the array count in bytes from the start of the list, not from the string area.
  return reinterpret_cast<const char16_t*>(base + CandListArray(list, kCandWideText)[i]);
}

TEST_F(WinUICtrlrTest, CandidateListsOpenGrowAndPage) {
  auto ui = Initialised();
  ui->FlushMessage();  // the notices of the modes set up
  CCandidateInfo info;
  struct Open {
    size_t count;
    bool wide;
    DWORD pageSize, columns, capacity, strings;
  };
  // The rows run in order on one controller. 30 candidates just fit the first block; the 31st
  // makes it grow by one entry and by 264 bytes of strings (9304 - 9040). The last row needs far
  // less but keeps those capacities. The wide form shows 7 columns, and its page of 35 makes 5
  // rows of them.
  const Open opens[] = {
      {12, false, 9, 1, 30, 9040}, {30, true, 35, 7, 30, 9040}, {31, false, 9, 1, 31, 9304},
      {5, false, 9, 1, 31, 9304},  // a grown block stays grown
  };
  for (const Open& o : opens) {
    FillCandidates(info, o.count);
    ui->OpenCandList(o.wide, true, info, 0);
    const CANDIDATELIST* list = ui->GetCandList();
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(o.count, list->dwCount);
    EXPECT_EQ(o.pageSize, list->dwPageSize);
    int page = 0, columns = 0;
    ui->GetCandListSize(page, columns);
    EXPECT_EQ(static_cast<int>(o.columns), columns);
    EXPECT_EQ(o.capacity, ui->GetQuibInfo()->dwCandCapacity) << o.count;
    EXPECT_EQ(o.strings, ui->GetQuibInfo()->dwCandStringSize) << o.count;
    // Growing replaces the block behind hCandInfo, so the list pointer is fetched anew on each
    // round and the size is compared with the capacities recorded.
    EXPECT_EQ(CandInfoBlockSize(o.capacity, o.strings), ImmGetIMCCSize(ui->GetInputContext()->hCandInfo));
    // The texts are where the arrays say, after the extension.
    EXPECT_EQ(u"c" + std::u16string(1, static_cast<char16_t>(u'0' + (o.count - 1) % 10)), ListText(list, o.count - 1));
    EXPECT_EQ(0xFFFFFFFFu, CandListArray(list, kCandValue1)[0]) << "16-bit values sign-extended";
    EXPECT_EQ(o.count - 1, CandListArray(list, kCandAttribute)[o.count - 1]);
    EXPECT_GE(CandListArray(list, kCandWideText)[0], CandListExt(list)->dwStringOffset);
  }
  // The reader of the store hands the list out in UTF-16.
  std::vector<BYTE> copy(ImmGetCandidateListW(imc_, 0, nullptr, 0));
  // The call without a buffer gave the size needed; zero would mean that the store found no list
  // to read.
  ASSERT_FALSE(copy.empty());
  ImmGetCandidateListW(imc_, 0, reinterpret_cast<CANDIDATELIST*>(copy.data()), static_cast<DWORD>(copy.size()));
  EXPECT_EQ(5u, reinterpret_cast<CANDIDATELIST*>(copy.data())->dwCount);

  MessageList list(8);
  // The four opens set the same pending bits again and again, so a single flush gives one open and
  // one change notice.
  ui->FlushMessage(list.list);
  EXPECT_EQ((std::vector<TRANSMSG>{Notify(IMN_OPENCANDIDATE, 1), Notify(IMN_CHANGECANDIDATE, 1)}), list.Messages());

  // Selection hints: 12 candidates, pages of 9.
  FillCandidates(info, 12);
  ui->OpenCandList(false, true, info, 0);
  struct Move {
    int to;
    DWORD hint, pageStart;
  };
  // The hint depends on where the selection came from, so the order of the moves matters: 8
  // reached from 0 gives 0xFFFF0000, but 8 reached from 9 gives 0x3F. In these rows one step back
  // gives 0x3F and a longer jump 0xFFFF0000, while one step forward gives 0x3E, or 0x41003E when
  // it turns the page. The page start is the index rounded down to a multiple of 9: 8 gives 0,
  // while 9 and 11 give 9.
  const Move moves[] = {{1, 0x3E, 0}, {0, 0x3F, 0}, {8, 0xFFFF0000, 0}, {9, 0x41003E, 9}, {8, 0x3F, 0},
                        {11, 0xFFFF0000, 9}, {10, 0x3F, 9}};
  for (const Move& m : moves) {
    ui->UpdateCandListSelection(m.to);
    EXPECT_EQ(static_cast<DWORD>(m.to), ui->GetCandList()->dwSelection);
    EXPECT_EQ(m.hint, CandListExt(ui->GetCandList())->dwDisplayHint) << m.to;
    EXPECT_EQ(m.pageStart, ui->GetCandList()->dwPageStart) << m.to;
  }
  const DWORD hint = CandListExt(ui->GetCandList())->dwDisplayHint;
  // With 12 candidates the last index is 11. The selection stays at 10 and the hint keeps its
  // value.
  ui->UpdateCandListSelection(12);  // past the last: nothing
  EXPECT_EQ(10u, ui->GetCandList()->dwSelection);
  EXPECT_EQ(hint, CandListExt(ui->GetCandList())->dwDisplayHint);

  EXPECT_EQ(0, ui->SetCandidatePageSize(13));
  // The page is worked out again around the selection: with pages of 4, candidate 10 lies on the
  // page that starts at 8.
  EXPECT_EQ(1, ui->SetCandidatePageSize(4));
  EXPECT_EQ(8u, ui->GetCandList()->dwPageStart);
  // A page start has to be the index of a candidate, so 12 is refused and 11 is taken.
  EXPECT_EQ(0, ui->SetCandidatePageStart(12));
  EXPECT_EQ(1, ui->SetCandidatePageStart(11));

  ui->CloseCandList();
  EXPECT_EQ(0u, ui->GetCandList()->dwCount);
  // Takes away the notice of the close, so that the check below sees only what the two calls on
  // the closed list raise.
  ui->FlushMessage(list.list);
  ui->UpdateCandListSelection(1);
  ui->CloseCandList();
  EXPECT_EQ(0u, ui->GetNotifyFlags()) << "a closed list changes nothing";
}

TEST_F(WinUICtrlrTest, AListWhoseTextsOverrunItsStringAreaIsEmptied) {
  auto ui = Initialised();
  CCandidateInfo info;
  // 30 candidates of 200 units overrun the 9,040 bytes of the area.
  FillCandidates(info, 30, std::u16string(199, u'字').c_str());
  ui->OpenCandList(false, true, info, 0);
  EXPECT_EQ(0u, ui->GetCandList()->dwCount);
  // An emptied list must not be announced, or the windows would open on nothing.
  EXPECT_EQ(0u, ui->GetNotifyFlags() & kNotifyOpenCand);
}

TEST_F(WinUICtrlrTest, CompositionHeadersKeepBothWidthsAndTheirBounds) {
  lpShared_Common->bUnicode = 1;
  auto ui = Initialised();
  ASSERT_TRUE(ui->IsWide());
  const std::u16string text = u"漢字変換";
  // The engine's own attribute values. The wide part keeps them as they are, while the first
  // header gets the IMM's: 19 becomes 1 (target converted), 5 becomes 0 (input) and 10 becomes 2
  // (converted).
  const unsigned char attributes[] = {19, 19, 5, 10};
  // Two clauses are given by three boundaries, the last one being the text's length. That makes 3
  // entries of 4 bytes, the 12 bytes of dwCompClauseLen checked below.
  const int clauses[] = {0, 2, 4};
  CDualCompStr composition(text.c_str(), 4, 2, clauses, attributes, 4, 2);
  CDualCompStr reading("\xB6\xDD\xBC\xDE\xCD\xDD\xB6\xDD", 8, 0, nullptr, nullptr, 0, 0);
  CCompositionInfo info;
  info.pComposition = &composition;
  info.pReading = &reading;
  // One value more than there are clauses: 7 and 8 are stored, and the 9 must not appear.
  info.clauseByte0 = {7, 8, 9};
  ui->UpdateComposition(info);
  const QuibCompStrBlock* b = ui->GetCompStrBlock();
  EXPECT_EQ(4u, b->header.dwCompStrLen) << "characters";
  EXPECT_EQ(8u, b->wide.header.dwCompStrLen) << "bytes";
  EXPECT_EQ((std::vector<BYTE>{1, 1, 0, 2}), std::vector<BYTE>(b->compAttr, b->compAttr + 4));
  EXPECT_EQ((std::vector<BYTE>{19, 19, 5, 10}), std::vector<BYTE>(b->wide.abCompAttr, b->wide.abCompAttr + 4));
  EXPECT_EQ(12u, b->header.dwCompClauseLen);
  EXPECT_EQ((std::vector<BYTE>{7, 8, 0}), std::vector<BYTE>(b->wide.clauses.abClauseBytesA, b->wide.clauses.abClauseBytesA + 3))
      << "one byte per clause";
  // The reading goes in with 8 half-width characters, the voiced mark being one of its own. The
  // wide part joins that mark to the letter before it and holds 7 full-width characters; the first
  // part keeps the half-width form.
  EXPECT_EQ(u"カンジヘンカン", std::u16string(reinterpret_cast<const char16_t*>(b->wide.wzCompReadStr)));
  EXPECT_EQ(u"ｶﾝｼﾞﾍﾝｶﾝ", std::u16string(reinterpret_cast<const char16_t*>(b->compReadStr)));
  WCHAR out[16] = {};
  // The store answers in bytes, so 8 stands for the 4 characters compared next.
  EXPECT_EQ(8, ImmGetCompositionStringW(imc_, GCS_COMPSTR, out, sizeof out));
  EXPECT_EQ(text, std::u16string(reinterpret_cast<const char16_t*>(out), 4));

  // Two updates in one operation: the smaller change start stays.
  CDualCompStr later(text.c_str(), 4, 2, clauses, attributes, 4, 3);
  info.pComposition = &later;
  ui->UpdateComposition(info);
  // The pending start was 2 and the new one is 3, so the smaller stays. The update after it brings
  // 1, which is smaller and replaces it. An application that redraws from this position thus
  // misses no change.
  EXPECT_EQ(2u, b->header.dwDeltaStart);
  EXPECT_EQ(2u, b->wide.header.dwDeltaStart);
  CDualCompStr earlier(text.c_str(), 4, 2, clauses, attributes, 4, 1);
  info.pComposition = &earlier;
  ui->UpdateComposition(info);
  EXPECT_EQ(1u, b->header.dwDeltaStart);

  // A 150-unit result is cut to 101 units in both headers.
  const std::u16string longText(150, u'あ');
  CDualCompStr result(longText.c_str(), 150, 0, nullptr, nullptr, 150, 0);
  CCommitStringInfo commit;
  commit.pResult = &result;
  // There is one kind for each of the 150 units, so the kinds have to be cut along with the text.
  commit.clauseKinds.assign(150, 3);
  commit.fontType = static_cast<SpecialFontType>(2);
  ui->CommitString(commit);
  EXPECT_EQ(101u, b->header.dwResultStrLen);
  // 101 units of 2 bytes. The count of clause bytes below is 102, one more than the units kept.
  EXPECT_EQ(202u, b->wide.header.dwResultStrLen);
  EXPECT_EQ(102u, b->wide.clauses.dwResultClauseByteCount);
  EXPECT_EQ(u"MorvWabunMark", std::u16string(reinterpret_cast<const char16_t*>(b->wide.clauses.wzFontName)));
  // The name's 13 letters and its terminator, at 2 bytes each.
  EXPECT_EQ(28u, b->wide.clauses.dwFontNameSize);
  // The composition bits of the earlier updates are still pending, so only the two raised by the
  // commit are looked at.
  EXPECT_EQ(kNotifyResult | kNotifyPrivate4, ui->GetNotifyFlags() & (kNotifyResult | kNotifyPrivate4));
  // A later composition update clears the result parts.
  ui->UpdateComposition(info);
  EXPECT_EQ(0u, b->header.dwResultStrLen);
  EXPECT_EQ(0u, b->wide.header.dwResultStrLen);
}

TEST_F(WinUICtrlrTest, TypedKeysFillTheContextsCompositionAsTheSessionShowsIt) {
  Initialised().reset();
  // The engine's context object is kept in the private block and outlives the controller it was
  // read through. The short-lived controller is gone before the first key, so it holds no lock
  // while the others work.
  auto* context = [this] {
    CWinUICtrlr ui(imc_, false, false);
    return dynamic_cast<CLocalContext*>(ui.GetQuibInfo()->pEngineContext);
  }();
  ASSERT_NE(nullptr, context);
  {
    CWinUICtrlr ui(imc_, false, false);
    ASSERT_EQ(1, context->SetOpenStatus(true, ui, 1));
  }
  for (WORD code : {WORD{'k'}, WORD{'a'}, WORD{'n'}, WORD{'j'}, WORD{'i'}, WORD{QUIBCE_KEY_SPACE}}) {
    // A new controller serves each key. The composition therefore has to carry over in the input
    // context and the engine's context, not in the controller.
    CWinUICtrlr ui(imc_, false, false);
    quibtest::TestKeyEvent key(code);
    EXPECT_EQ(1, context->ProcessKey(key, ui, 1));
  }
  // What the conversion gives depends on the dictionary in the build, so the expected text comes
  // from a plain engine session fed with the same keys and is not written down here.
  const std::u16string expected = quibtest::SessionComposition("kanji", QUIBCE_KEY_SPACE);
  ASSERT_FALSE(expected.empty());
  // The first call asks for the size in bytes; half of it is the number of UTF-16 units to make
  // room for.
  const LONG bytes = ImmGetCompositionStringW(imc_, GCS_COMPSTR, nullptr, 0);
  std::u16string text(static_cast<size_t>(bytes) / 2, u'\0');
  ImmGetCompositionStringW(imc_, GCS_COMPSTR, text.data(), static_cast<DWORD>(bytes));
  EXPECT_EQ(expected, text);
}

uint64_t g_now = 1000000;
// Returns the variable itself, so time moves only when the test adds to g_now.
uint64_t FakeClock() { return g_now; }

// Handles what is waiting in the thread's queue and returns without blocking. The timer that
// removes an error line does its work from here.
void DrainMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

// Fills the caller's object and hands the same one back, so the call can stand inside an argument
// list. The kind ends up in dwGuideKind, and the 3 in dwGuideCount.
CGuideLineInfo& Info(CGuideLineInfo& info, DWORD kind) {
  info.dwValue8 = kind;
  info.dwMode = 3;
  info.text = CDualString(u"情報");
  info.extraText = u"注釈";
  return info;
}

TEST_F(WinUICtrlrTest, GuideLinesAreCutToTheirRoomAndAnEmptyOneTakesTheShownOneAway) {
  auto ui = Initialised();
  ui->FlushMessage();
  CGuideLineInfo info;
  const std::u16string long200(200, u'案');
  // 200 units go in and 127 are kept, in the guide line's own string as well as in the private
  // copy. The last unit of the room is for the terminator.
  ui->UpdateGuideLine(1, 2, CDualCompStr(long200.c_str(), 200, 0, nullptr, nullptr, 0, 0), Info(info, 0x100));
  const QuibGuideLineBlock* g = ui->GetGuideLineBlock();
  EXPECT_EQ(127u, g->header.dwStrLen);
  EXPECT_EQ(127u, g->nGuideChars);
  EXPECT_EQ(std::u16string(127, u'案'), std::u16string(reinterpret_cast<const char16_t*>(g->text.w)));
  EXPECT_EQ(std::u16string(127, u'案'), std::u16string(reinterpret_cast<const char16_t*>(g->wzGuideText)));
  EXPECT_EQ(22, g->abGuideAttr[126]) << "no attributes given";
  EXPECT_EQ(0x100u, g->dwGuideKind);
  EXPECT_EQ(3u, g->dwGuideCount);
  EXPECT_EQ(u"情報", std::u16string(reinterpret_cast<const char16_t*>(g->wzGuideCells)));
  // The extra text has 2 characters, so its single clause runs from offset 0 to offset 2.
  EXPECT_EQ(2, g->awCommentOffsets[1]) << "the extra text as one clause";
  std::vector<WCHAR> read(128);
  // 127 characters make 254 bytes; the buffer of 256 leaves room for a terminator.
  EXPECT_EQ(127u * 2, ImmGetGuideLineW(imc_, GGL_STRING, read.data(), 256));
  ui->ClearCommentGuideLineBit();
  // The update and the clearing both happened before this flush, and together they give a single
  // guide-line notice.
  EXPECT_EQ(0u, g->dwGuideKind);
  MessageList list(4);
  ui->FlushMessage(list.list);
  EXPECT_EQ(std::vector<TRANSMSG>{Notify(IMN_GUIDELINE)}, list.Messages());

  const CDualCompStr empty;
  // The level 1 and index 2 passed in are not stored with an empty text: the header goes back to
  // zero throughout, and a notice goes out because a line was showing.
  ui->UpdateGuideLine(1, 2, empty, Info(info, 0x100));
  EXPECT_EQ(0u, g->header.dwLevel);
  EXPECT_EQ(0u, g->header.dwIndex);
  EXPECT_EQ(0u, g->header.dwStrLen);
  EXPECT_EQ(0u, g->nGuideChars);
  EXPECT_EQ(0u, g->dwGuideKind);
  EXPECT_EQ(u"情報", std::u16string(reinterpret_cast<const char16_t*>(g->wzGuideCells))) << "rewritten all the same";
  EXPECT_EQ(kNotifyGuideLine, ui->GetNotifyFlags());
  ui->FlushMessage();
  // The same call again, but now no line is showing, so there is nothing to take away and no
  // notice is raised.
  ui->UpdateGuideLine(1, 2, empty, info);
  EXPECT_EQ(0u, ui->GetNotifyFlags()) << "nothing was shown";
}

TEST_F(WinUICtrlrTest, AnErrorLineGoesAfterTwoSecondsOfTheLayersClock) {
  // The false clock must be in place before the error is shown, so that the start and the end of
  // the two seconds are read from the same source.
  quib::SetTickSource(FakeClock);
  ImmAssociateContext(ClientWindow(), imc_);
  Initialised().reset();
  CGuideLineInfo info;
  {
    CWinUICtrlr ui(imc_, false, false);
    ui.ShowErrorMessage(3, 0, CDualString(u"変換できません"), Info(info, 8));
    EXPECT_EQ(1u, ui.GetQuibInfo()->bGuideOpen);
  }
  // Showing the line sent a notice of its own when the controller was destroyed; only the removal
  // is of interest from here on.
  g_delivered.clear();
  // One millisecond short of the limit nothing may happen. The next step makes it exactly 2000,
  // and that already counts as run out.
  g_now += 1999;
  DrainMessages();
  EXPECT_TRUE(g_delivered.empty());
  g_now += 1;
  DrainMessages();
  EXPECT_EQ(std::vector<TRANSMSG>{Notify(IMN_GUIDELINE)}, g_delivered) << "the removal is flushed";
  {
    CWinUICtrlr ui(imc_, false, false);
    EXPECT_EQ(0u, ui.GetQuibInfo()->bGuideOpen);
    EXPECT_EQ(0u, ui.GetGuideLineBlock()->header.dwStrLen);
    EXPECT_EQ(0u, ui.GetGuideLineBlock()->dwGuideKind & 8);
  }
  // Back to the real clock, or later tests would run on time that stands still.
  quib::SetTickSource(nullptr);
}

TEST_F(WinUICtrlrTest, ModeUpdatesRewriteTheContextsWords) {
  auto ui = Initialised();
  LPINPUTCONTEXT ic = ui->GetInputContext();
  // A known start for the conversion word. The update must drop NATIVE and KATAKANA, add FULLSHAPE
  // and keep ROMAN, which is not part of the character type.
  ic->fdwConversion = IME_CMODE_NATIVE | IME_CMODE_KATAKANA | IME_CMODE_ROMAN;
  ui->FlushMessage();
  ui->UpdateInputCharType(11);
  EXPECT_EQ(36u, ui->GetQuibInfo()->dwInputCharType);
  EXPECT_EQ(3u, ui->GetQuibInfo()->dwLettersMode);
  EXPECT_EQ(0u, ui->GetQuibInfo()->dwCharMode);
  EXPECT_EQ(IME_CMODE_FULLSHAPE | IME_CMODE_ROMAN, ic->fdwConversion);
  EXPECT_EQ(kNotifyStatus | kNotifyConversionMode, ui->GetNotifyFlags());

  struct Step {
    void (*update)(CWinUICtrlr&);
    DWORD conversion, sentence, bits;
  };
  // Each step starts from the words the last one left. Setting the same input mode twice raises
  // the status notice both times, but the conversion notice only when the word changes. The
  // incremental mode is silent the second time. SetExtraTransMode(2) switches over on every call,
  // so both calls raise their notice and the flag ends at 0.
  const Step steps[] = {
      {[](CWinUICtrlr& u) { u.UpdateInputMode(3); }, IME_CMODE_FULLSHAPE | IME_CMODE_ROMAN | IME_CMODE_CHARCODE, 0,
       kNotifyStatus | kNotifyConversionMode},
      {[](CWinUICtrlr& u) { u.UpdateInputMode(3); }, IME_CMODE_FULLSHAPE | IME_CMODE_ROMAN | IME_CMODE_CHARCODE, 0,
       kNotifyStatus},
      {[](CWinUICtrlr& u) { u.UpdateKanaInputMode(true); }, IME_CMODE_FULLSHAPE | IME_CMODE_CHARCODE, 0,
       kNotifyStatus | kNotifyConversionMode},
      {[](CWinUICtrlr& u) { u.UpdateConversionMode(2); }, IME_CMODE_FULLSHAPE | IME_CMODE_CHARCODE, IME_SMODE_AUTOMATIC,
       kNotifyStatus | kNotifySentenceMode},
      {[](CWinUICtrlr& u) { u.UpdateIncrementalMode(true); }, IME_CMODE_FULLSHAPE | IME_CMODE_CHARCODE,
       IME_SMODE_AUTOMATIC, kNotifyPrivate7},
      {[](CWinUICtrlr& u) { u.UpdateIncrementalMode(true); }, IME_CMODE_FULLSHAPE | IME_CMODE_CHARCODE,
       IME_SMODE_AUTOMATIC, 0},
      {[](CWinUICtrlr& u) { u.SetExtraTransMode(2); }, IME_CMODE_FULLSHAPE | IME_CMODE_CHARCODE, IME_SMODE_AUTOMATIC,
       kNotifyPrivate3},
      {[](CWinUICtrlr& u) { u.SetExtraTransMode(2); }, IME_CMODE_FULLSHAPE | IME_CMODE_CHARCODE, IME_SMODE_AUTOMATIC,
       kNotifyPrivate3},
      {[](CWinUICtrlr& u) { u.UpdateOkuriganaMode(2); }, IME_CMODE_FULLSHAPE | IME_CMODE_CHARCODE, IME_SMODE_AUTOMATIC,
       kNotifyStatus},
  };
  // Cleared so that IME_SMODE_AUTOMATIC can only come from the conversion mode step.
  ic->fdwSentence = 0;
  for (size_t i = 0; i < sizeof steps / sizeof steps[0]; ++i) {
    ui->FlushMessage();
    steps[i].update(*ui);
    EXPECT_EQ(steps[i].conversion, ic->fdwConversion) << i;
    EXPECT_EQ(steps[i].sentence, ic->fdwSentence) << i;
    EXPECT_EQ(steps[i].bits, ui->GetNotifyFlags()) << i;
  }
  EXPECT_EQ(0u, ui->GetQuibInfo()->bExtraTrans) << "toggled twice";
  EXPECT_EQ(2u, ui->GetQuibInfo()->dwOkuriganaMode);

  // The composition font's character set under the charset setting.
  SetSharedField<int>(Prof, 904, 2);
  // Character set 0 is the ANSI one and is replaced by 128, the Japanese one. The 129 tried next
  // is Korean, a set chosen on purpose, and is left alone.
  ic->lfFont.W.lfCharSet = 0;
  ui->OnCompFontChange();
  EXPECT_EQ(128, ic->lfFont.W.lfCharSet);
  ic->lfFont.W.lfCharSet = 129;
  ui->OnCompFontChange();
  EXPECT_EQ(129, ic->lfFont.W.lfCharSet);
  SetSharedField<int>(Prof, 904, 0);
}

TEST_F(WinUICtrlrTest, WordsForDeletionAreCutToTheDialogsRoom) {
  auto ui = Initialised();
  const std::u16string w64(64, u'語'), w65(65, u'語');
  ui->OpenWordDelDialog(CDualString(w64), 64, 5);
  EXPECT_EQ(w64, std::u16string(reinterpret_cast<const char16_t*>(ui->GetQuibInfo()->wordDel.wzWord)));
  EXPECT_EQ(5u, ui->GetQuibInfo()->wordDel.dwKind);
  EXPECT_EQ(13u, ui->GetQuibInfo()->dwUIRequest);
  // One unit too many: 63 characters and an ellipsis fill the same 64 units that the first word
  // used in full.
  ui->OpenWordDelDialog(CDualString(w65), 65, 0);
  EXPECT_EQ(std::u16string(63, u'語') + u"\u2026",
            std::u16string(reinterpret_cast<const char16_t*>(ui->GetQuibInfo()->wordDel.wzWord)));
  // A special UI being opened takes no new request.
  ui->GetQuibInfo()->bUIRequestBusy = 1;
  // While the busy flag is set the menu's request is dropped, and the number 13 of the word
  // deletion stays.
  ui->ShowGeneralMenu();
  EXPECT_EQ(13u, ui->GetQuibInfo()->dwUIRequest);
}

TEST_F(WinUICtrlrTest, TheCharacterPaletteGetsTheCodeKindAndOnlyACheckedCode) {
  auto ui = Initialised();
  _tagQUIBINFO* info = ui->GetQuibInfo();
  EXPECT_EQ("", CharPaletteOptions(info, ui->GetGuideLineBlock())) << "kanji input";
  // In kanji input no option was given; this mode makes the palette open by code. The kinds 2, 1
  // and 0 become the numbers 3, 1 and 2 on the command line.
  info->dwInputMode = 3;
  const struct {
    DWORD kind;
    const char16_t* typed;
    const char* options;
  } cases[] = {{2, u"", " /CODE:3"}, {1, u"", " /CODE:1"}, {0, u"", " /CODE:2"},
               {2, u"30a2", " /CODE:3:30a2"}, {2, u"\" /X", " /CODE:3"}, {2, u"3 0", " /CODE:3"}};
  CGuideLineInfo none;
  for (const auto& c : cases) {
    info->dwCodeKind = c.kind;
    const std::u16string typed(c.typed);
    // The typed code reaches the options through the guide line's text. It is added only if it
    // reads as a code: a quote or a blank in it would change how the command line is split, so
    // then the kind goes alone.
    ui->UpdateGuideLine(1, 0, CDualCompStr(typed.c_str(), static_cast<int>(typed.size()), 0, nullptr, nullptr, 0, 0),
                        none);
    EXPECT_EQ(c.options, CharPaletteOptions(info, ui->GetGuideLineBlock())) << c.options;
  }
  // This mode asks for the signs. The code kind left by the last case plays no part, and no typed
  // code is added.
  info->dwInputMode = 4;
  EXPECT_EQ(" /SIGN:3", CharPaletteOptions(info, ui->GetGuideLineBlock()));
  EXPECT_EQ(" 2", CharPaletteExOptions(2));
  EXPECT_EQ("", CharPaletteExOptions(7)) << "no page digit";
}

// "/T" goes to the palette while the text module draws, or in the maker's
// word processor when its own setting is on; never for the setting alone.
TEST_F(WinUICtrlrTest, TheWordProcessorsSettingGivesThePaletteTheTextOption) {
  const int wasApp = fIsMvFerndocApp;
  const int wasSetting = SharedField<int>(Prof, keyset::kProfWordProcessorKey);
  const struct {
    int app;
    int setting;
    const char* options;
  } cases[] = {{0, 0, " 2"}, {1, 0, " 2"}, {0, 1, " 2"}, {1, 1, "/T 2"}};
  // Three of the four combinations must leave the option out, so neither the application nor the
  // setting is enough by itself.
  for (const auto& c : cases) {
    fIsMvFerndocApp = c.app;
    SetSharedField<int>(Prof, keyset::kProfWordProcessorKey, c.setting);
    EXPECT_EQ(c.options, CharPaletteExOptions(2)) << "application " << c.app << ", setting " << c.setting;
  }
  // Both values belong to the process and not to the controller, so they are put back for the
  // tests that follow.
  fIsMvFerndocApp = wasApp;
  SetSharedField<int>(Prof, keyset::kProfWordProcessorKey, wasSetting);
}

// The product's pages carry the edition query, on the address the settings
// name or on the built-in one, which the launcher's check lets through.
TEST_F(WinUICtrlrTest, ProductPagesAreTheNamedOrTheBuiltInAddressWithTheEditionQuery) {
  EXPECT_EQ("https://quib.example.org/quib/user.html?p=x3", ProductPageAddress(nullptr, "/quib/user.html"));
  EXPECT_EQ("https://quib.example.org/quibs/?p=x3", ProductPageAddress("", "/quibs/"));
  // A named address is used whole: the built-in page path is left out and only the query is added.
  // Null and the empty string both count as not named.
  EXPECT_EQ("https://example.net/home?p=x3", ProductPageAddress("https://example.net/home", "/quib/user.html"));
  EXPECT_TRUE(IsSafeWebAddress(ProductPageAddress(nullptr, "/quib/user.html").c_str()));
  EXPECT_TRUE(IsSafeWebAddress(ProductPageAddress(nullptr, "/quibs/").c_str()));
}

// The property module as the dialog calls it: what it was given, and the
// profile index it hands back.
LPARAM g_propertyPage = 0;
// The index comes in and goes out through the same pointer, so the fake notes what it was given
// before it writes its own choice.
unsigned long g_propertyGiven = 0;
unsigned long g_propertyChosen = 0;
int g_propertyCalls = 0;
int FakeProperty(HWND, LPARAM argument, HIMC, DWORD, unsigned long* index, void*, int, unsigned long) {
  ++g_propertyCalls;
  g_propertyPage = argument;
  g_propertyGiven = *index;
  *index = g_propertyChosen;
  return 1;
}
FARPROC FakePropertyLookup(const char* name) {
  // Only the one export the dialog asks for is known; other names get null, as from a module
  // without them.
  return std::strcmp(name, "QUIBPropertyEx") == 0 ? reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&FakeProperty))
                                                  : nullptr;
}

// The dialog opens on its page with the index of the context's profile;
// a profile the user picks there becomes the context's; over a console
// window no dialog opens.
TEST_F(WinUICtrlrTest, ThePropertyDialogIsToldTheContextsProfileAndItsChoiceIsTaken) {
  ImmAssociateContext(ClientWindow(), imc_);
  auto ui = Initialised();
  _tagQUIBINFO* info = ui->GetQuibInfo();
  char first[PROFILE_PATH_SIZE] = {}, third[PROFILE_PATH_SIZE] = {};
  ASSERT_EQ(1, GetProfile(0, first, sizeof first, 0));
  ASSERT_EQ(1, GetProfile(2, third, sizeof third, 0));
  ASSERT_NE(0, first[0]);
  // Were the two paths the same, the checks below could not tell a profile that was taken from one
  // that was kept.
  ASSERT_STRNE(first, third);
  std::strcpy(info->szProfileFile, first);

  const auto* system = reinterpret_cast<const BuiltinModule*>(GetModuleHandle("user32.dll"));
  ASSERT_NE(nullptr, system);
  // The table entry must carry the full path the shell builds for this module. The array is the
  // test's to free and is only pointed to by the entry, so it has to live until the table is put
  // back.
  std::unique_ptr<char[]> module(MakeFullPathToQuibDir("QUIB20PR.DLL"));
  const BuiltinModule modules[] = {system[0], system[1], {module.get(), FakePropertyLookup}};
  SetBuiltinModules(modules, 3);
  g_propertyCalls = 0;

  // The dialog hands back the index it was given, as when the user picks no other profile, so the
  // path must stay.
  g_propertyChosen = 0;
  ui->ShowSelectDicDialog();
  ASSERT_EQ(1, g_propertyCalls);
  EXPECT_EQ(3, g_propertyPage) << "the dictionary page";
  EXPECT_EQ(0u, g_propertyGiven) << "the context's profile";
  EXPECT_STREQ(first, info->szProfileFile) << "kept";

  g_propertyChosen = 2;
  ui->ShowPropertyDialog();
  EXPECT_EQ(1, g_propertyPage);
  EXPECT_STREQ(third, info->szProfileFile) << "the chosen profile";

  // An index beyond the list has no path to copy. The profile chosen before stays, where an empty
  // or partial path would leave the context without settings.
  g_propertyChosen = 57;
  ui->ShowPropertyDialog();
  EXPECT_STREQ(third, info->szProfileFile) << "an index the list does not hold changes nothing";

  const int wasConsole = fIsNTDOSPrompt;
  fIsNTDOSPrompt = 1;
  ui->ShowPropertyDialog();
  // The three calls made so far and no fourth.
  EXPECT_EQ(3, g_propertyCalls) << "no dialog over a console window";
  fIsNTDOSPrompt = wasConsole;
  SetBuiltinModules(system, 2);
}

// The kana lock: with the keyboard's own kana key (both settings on) the
// key is pressed and released only when its toggle differs, and the toggle
// is the keyboard's to change; otherwise the toggle is set directly.
TEST_F(WinUICtrlrTest, TheKanaLockIsTheKeyboardsWhenTheSettingsAskForIt) {
  auto ui = Initialised();
  // The setting and the option are shared beyond this controller; both are put back at the end,
  // and the key state is cleared there.
  const int sendKey = SharedField<int>(Prof, keyset::kProfSendKanaKey);
  const BYTE autoLock = OP[keyset::kOpAutoKanaLock];
  const struct {
    // True turns on both settings the keyboard's way depends on. In the first row the lock is off
    // and wanted on: two key events go out, yet the toggle read back is still off, because in this
    // mode the controller leaves it alone. In the fourth row the same wish sends no key and sets
    // the toggle.
    bool keyboard;
    bool lockedBefore;
    bool wanted;
    size_t keys;
    bool lockedAfter;
  } cases[] = {
      {true, false, true, 2, false}, {true, true, true, 0, true},    {true, true, false, 2, true},
      {false, false, true, 0, true}, {false, true, false, 0, false},
  };
  for (const auto& c : cases) {
    SetSharedField<int>(Prof, keyset::kProfSendKanaKey, c.keyboard ? 1 : 0);
    OP[keyset::kOpAutoKanaLock] = c.keyboard ? 1 : 0;
    BYTE state[256] = {};
    // The low bit of a key's state is its toggle; the high bit would mean that the key is held
    // down.
    state[VK_KANA] = c.lockedBefore ? 1 : 0;
    SetKeyboardState(state);
    // Throws away key events left from before, so that the count below is this call's own.
    quibwin::TakeSyntheticKeys();
    ui->SetKanaLock(c.wanted);
    const std::vector<quibwin::SyntheticKey> keys = quibwin::TakeSyntheticKeys();
    const std::string what = std::string(c.keyboard ? "keyboard" : "toggle") + (c.wanted ? " on" : " off");
    ASSERT_EQ(c.keys, keys.size()) << what;
    if (c.keys == 2) {
      EXPECT_EQ(VK_KANA, keys[0].vk) << what;
      // The press has to come before the release.
      EXPECT_EQ(0u, keys[0].flags & KEYEVENTF_KEYUP) << what;
      EXPECT_NE(0u, keys[1].flags & KEYEVENTF_KEYUP) << what;
    }
    EXPECT_EQ(c.lockedAfter, (GetKeyState(VK_KANA) & 1) != 0) << what;
  }
  SetSharedField<int>(Prof, keyset::kProfSendKanaKey, sendKey);
  OP[keyset::kOpAutoKanaLock] = autoLock;
  BYTE cleared[256] = {};
  SetKeyboardState(cleared);
}

// The text-palette dialog's program finds the composition in the common
// block: without the characters of attributes 9 and 10, and cut to the
// area's room before the value word that follows it.
TEST_F(WinUICtrlrTest, TheTextPaletteDialogHandsTheCompositionOnThroughTheCommonBlock) {
  auto ui = Initialised();
  ASSERT_NE(nullptr, lpShared_Common);
  auto* area = static_cast<const char16_t*>(TpArea());
  QuibWideCompStr& w = ui->GetCompStrBlock()->wide;
  auto compose = [&](const std::u16string& text, size_t hidden) {
    std::memcpy(w.wzCompStr, text.c_str(), text.size() * sizeof(WCHAR));
    std::fill(std::begin(w.abCompAttr), std::end(w.abCompAttr), 0);
    // An index past the end of the text hides nothing; the second use passes 200 for a text of 150
    // units.
    if (hidden < text.size()) w.abCompAttr[hidden] = 9;
    // The wide header counts bytes, and the copy above writes no terminator, so this length alone
    // tells where the text ends.
    w.header.dwCompStrLen = static_cast<DWORD>(text.size() * sizeof(WCHAR));
  };
  compose(u"今日Xは", 2);
  ui->ShowTextPaletteDialog();
  EXPECT_EQ(u"今日は", std::u16string(area));

  // Set before the long text goes over: a copy of more than 100 characters would run into this
  // word, and the last check would see it.
  SetTpValue(0x12345678);
  compose(std::u16string(150, u'あ'), 200);
  ui->ShowTextPaletteDialog();
  EXPECT_EQ(std::u16string(100, u'あ'), std::u16string(area)) << "the private block's room";
  EXPECT_EQ(0x12345678u, GetTpValue()) << "the value after the area is kept";
}

// A started helper's window comes to the top when the per-profile word
// asks for it (its last active pop-up when it has one), else it stays
// where it is.
TEST_F(WinUICtrlrTest, AStartedHelpersWindowComesToTheTopWhenTheSettingsAskForIt) {
  auto ui = Initialised();
  // The window is made with the ANSI call, so the title is turned into the code page first. The
  // helper is found by its window, so class and title must both match.
  const std::string title = CDualString(u"QUIB 辞書ﾕｰﾃｨﾘﾃｨ").GetStringA();
  // The helper's dialog class, as the window layer's dialogs register it
  // (taken away again unless it was there before).
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcA;
  wc.lpszClassName = "#32770";
  const bool registered = RegisterClassExA(&wc) != 0;
  HWND helper = CreateWindowExA(0, "#32770", title.c_str(), WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr,
                                nullptr);
  HWND other = CreateWindowExA(0, "#32770", "other", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, helper);
  // Puts the other window on top, so that it shows whether the helper was moved.
  BringWindowToTop(other);
  const INT kept = SharedField<INT>(lpShared, 1656);
  SetSharedField<INT>(lpShared, 1656, 0);
  ui->ShowDicUtility();
  EXPECT_EQ(other, GetTopWindow(nullptr)) << "not asked for";
  SetSharedField<INT>(lpShared, 1656, 1);
  ui->ShowDicUtility();
  EXPECT_EQ(helper, GetTopWindow(nullptr));
  SetSharedField<INT>(lpShared, 1656, kept);
  // Both windows go before the class, since a class cannot be unregistered while a window of it
  // exists.
  DestroyWindow(other);
  DestroyWindow(helper);
  if (registered) UnregisterClassA("#32770", nullptr);
}

TEST_F(WinUICtrlrTest, ChangedSettingsAreReportedOnceToTheMakersApplications) {
  ImmAssociateContext(ClientWindow(), imc_);
  auto ui = Initialised();
  ui->FlushMessage();
  DrainMessages();
  // The same text gives the same number throughout the system, at 0xC000 or above, which is the
  // range the client window records.
  const UINT report = RegisterWindowMessage("Quib Message for Property Change Report");
  ASSERT_NE(0u, report);
  const int kept = fIsMorv4xxApp;
  fIsMorv4xxApp = 1;
  lpShared_Common->dw1304 = 7;
  const struct {
    DWORD generation;
    int posted;
  } steps[] = {{7, 1}, {7, 0}, {8, 1}};
  // The generation 7 is new to this context and is reported, a second look at 7 finds nothing
  // changed, and 8 is reported again.
  for (const auto& step : steps) {
    lpShared_Common->dw1304 = step.generation;
    g_delivered.clear();
    EXPECT_EQ(step.posted, ui->SendPropChange()) << step.generation;
    // The report is posted and not sent, so it reaches the window only when the queue is emptied.
    DrainMessages();
    EXPECT_EQ(static_cast<size_t>(step.posted), g_delivered.size()) << step.generation;
    if (!g_delivered.empty()) {
      EXPECT_EQ(report, g_delivered[0].message);
    }
  }
  // Other applications hear nothing, but the generation is taken.
  fIsMorv4xxApp = 0;
  lpShared_Common->dw1304 = 9;
  EXPECT_EQ(0, ui->SendPropChange());
  // The generation is remembered even when nobody is told, so a change already passed over is not
  // reported later.
  EXPECT_EQ(9u, ui->GetQuibInfo()->dwPropChangeCount);
  fIsMorv4xxApp = kept;
}

TEST_F(WinUICtrlrTest, TheContextOpensAndClosesOnRequest) {
  auto ui = Initialised();
  LPINPUTCONTEXT ic = ui->GetInputContext();
  // Closed directly in the context, so that the first call has something to change and can answer
  // true.
  ic->fOpen = 0;
  EXPECT_TRUE(ui->SetOpenStatusForce());
  EXPECT_EQ(TRUE, ImmGetOpenStatus(imc_));
  EXPECT_FALSE(ui->SetOpenStatusForce()) << "already open";
  // Forgets the requests of the set-up and the opening, so that what is recorded next comes from
  // the closing.
  g_codes.clear();
  ui->SetCloseStatusForce(true);
  EXPECT_EQ(FALSE, ImmGetOpenStatus(imc_));
  EXPECT_FALSE(g_codes.empty()) << "the conversion was cancelled through the engine";
}

}  // namespace
