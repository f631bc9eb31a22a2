// The input-context store: contexts and their sub-blocks are handles with
// counted locks, a destroyed context locks to null, a resized sub-block
// keeps its contents, the message buffer is delivered to the context's
// window, and the composition, candidate and guide-line readers answer in
// UTF-16 from blocks of either width.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/core/win/win_layer_api.h"
#include "platform/imm.h"
#include "platform/windows.h"
#include "support/hosted_test.h"

namespace {

// One message as it reached the window, kept so that tests can check both the order and the
// parameters.
struct Seen {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};
// Global because the window procedure is a plain function that has no access to the fixture. SetUp
// empties it, and the exact counts in the tests depend on that.
std::vector<Seen> g_seen;

// Only the kinds the tests ask about are recorded; messages from creating the window would upset
// the counts. Everything still goes on to the default procedure.
LRESULT Recorder(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_IME_NOTIFY || m == WM_APP || m == WM_IME_COMPOSITION) g_seen.push_back({m, w, l});
  return DefWindowProcA(h, m, w, l);
}

// Read through Properties when the layer asks, so a test can switch between 8-bit and UTF-16
// blocks while a context exists.
DWORD g_properties = 0;
DWORD Properties() { return g_properties; }
std::vector<std::vector<DWORD>> g_notices;
// Keeps the three words of a notice in the order action, index, value, the order the expected
// lists use.
BOOL Notify(HIMC, DWORD action, DWORD index, DWORD value) {
  g_notices.push_back({action, index, value});
  return 1;
}

class ImmStore : public quibtest::HostedTest {
 protected:
  void SetUp() override {
    quibwin::testing::ForceMode(true);
    g_seen.clear();
    g_notices.clear();
    g_properties = 0;
    // 64 is the size of the private block, which the first test reads back from a new context.
    ImeEntryTable table{64, Properties, Notify};
    ImmSetImeEntries(&table);
  }
  // The entries go first, so the window is destroyed without an input method in place. Tests that
  // did not call Window have nothing to destroy.
  void TearDown() override {
    ImmSetImeEntries(nullptr);
    if (window_ != nullptr) DestroyWindow(window_);
  }

  HWND Window() {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = Recorder;
    wc.lpszClassName = "QuibImmTestWindow";
    // The result is not checked: if the class is still there from an earlier test, it has the same
    // name and procedure and serves as well.
    RegisterClassExA(&wc);
    window_ = CreateWindowExA(0, "QuibImmTestWindow", "", WS_POPUP, 0, 0, 10, 10, nullptr,
                              nullptr, nullptr, nullptr);
    return window_;
  }

  // Writes one part of the composition block: its bytes at `at`, with
  // the record's length and offset words set.
  static void Put(HIMC imc, DWORD lengthField, DWORD offsetField, DWORD at, const void* bytes,
                  DWORD size, DWORD length) {
    LPINPUTCONTEXT ic = ImmLockIMC(imc);
    // The size is the same on each call, so parts written earlier survive and a test can build a
    // block from several calls. The handle does not change, and the pointer is taken only after
    // the resize.
    ImmReSizeIMCC(ic->hCompStr, 1024);
    auto* block = static_cast<BYTE*>(ImmLockIMCC(ic->hCompStr));
    std::memcpy(block + at, bytes, size);
    // The length is passed apart from the byte count because UTF-16 strings are counted in
    // characters: 10 bytes with the terminator are recorded as 4.
    std::memcpy(block + lengthField, &length, 4);
    std::memcpy(block + offsetField, &at, 4);
    ImmUnlockIMCC(ic->hCompStr);
    ImmUnlockIMC(imc);
  }

  HWND window_ = nullptr;
};

TEST_F(ImmStore, ContextsLockWithCountsAndADestroyedOneLocksToNull) {
  HIMC imc = ImmCreateContext();
  ASSERT_NE(nullptr, imc);
  LPINPUTCONTEXT first = ImmLockIMC(imc);
  ASSERT_NE(nullptr, first);
  // A second lock gives the same address and raises the count, so two unlocks succeed and the
  // third has nothing to release.
  EXPECT_EQ(first, ImmLockIMC(imc));
  EXPECT_TRUE(ImmUnlockIMC(imc));
  EXPECT_TRUE(ImmUnlockIMC(imc));
  EXPECT_FALSE(ImmUnlockIMC(imc)) << "no lock is left";

  // The sub-blocks: the standard records carry their size; the private
  // block has the size the input method asked for.
  EXPECT_EQ(sizeof(COMPOSITIONSTRING), ImmGetIMCCSize(first->hCompStr));
  EXPECT_EQ(64u, ImmGetIMCCSize(first->hPrivate));
  auto* comp = static_cast<COMPOSITIONSTRING*>(ImmLockIMCC(first->hCompStr));
  EXPECT_EQ(sizeof(COMPOSITIONSTRING), comp->dwSize);
  EXPECT_EQ(1u, ImmGetIMCCLockCount(first->hCompStr));
  ImmLockIMCC(first->hCompStr);
  EXPECT_EQ(2u, ImmGetIMCCLockCount(first->hCompStr));
  ImmUnlockIMCC(first->hCompStr);
  ImmUnlockIMCC(first->hCompStr);
  EXPECT_EQ(0u, ImmGetIMCCLockCount(first->hCompStr));

  // The handle is copied out now, because the context's memory may not be read once it is
  // destroyed.
  HIMCC sub = first->hCompStr;
  EXPECT_TRUE(ImmDestroyContext(imc));
  EXPECT_EQ(nullptr, ImmLockIMC(imc));
  EXPECT_EQ(nullptr, ImmLockIMCC(sub)) << "its sub-blocks are freed";
  EXPECT_FALSE(ImmDestroyContext(imc));
  EXPECT_FALSE(ImmGetOpenStatus(imc));

  // A new context may reuse the slot; the old handle stays stale.
  HIMC next = ImmCreateContext();
  ASSERT_NE(nullptr, next);
  // Even when the slot is used again the handles must differ, or the old one would open the new
  // context.
  EXPECT_NE(imc, next);
  EXPECT_EQ(nullptr, ImmLockIMC(imc));
  EXPECT_NE(nullptr, ImmLockIMC(next));
  ImmUnlockIMC(next);
  ImmDestroyContext(next);
  EXPECT_EQ(nullptr, ImmLockIMC(nullptr));
  // The address of the fixture is valid memory but not a context. A null result means that a
  // handle is checked before it is used.
  EXPECT_EQ(nullptr, ImmLockIMC(reinterpret_cast<HIMC>(this)));
}

TEST_F(ImmStore, AResizedSubBlockKeepsItsContents) {
  HIMCC block = ImmCreateIMCC(100);
  auto* bytes = static_cast<BYTE*>(ImmLockIMCC(block));
  // The values 1 to 100 leave out 0, so bytes lost in the resize can't be mistaken for the zeros
  // of new memory.
  for (int i = 0; i < 100; ++i) bytes[i] = static_cast<BYTE>(i + 1);
  ImmUnlockIMCC(block);
  ASSERT_EQ(block, ImmReSizeIMCC(block, 1000));
  EXPECT_EQ(1000u, ImmGetIMCCSize(block));
  // The block is locked again, because the address from before the resize may no longer hold.
  bytes = static_cast<BYTE*>(ImmLockIMCC(block));
  for (int i = 0; i < 100; ++i) ASSERT_EQ(i + 1, bytes[i]) << i;
  EXPECT_EQ(0, bytes[999]) << "new bytes are zero";
  ImmUnlockIMCC(block);
  // Null is the success result here.
  EXPECT_EQ(nullptr, ImmDestroyIMCC(block));
  EXPECT_EQ(nullptr, ImmLockIMCC(block));
}

TEST_F(ImmStore, GenerateMessageSendsTheBufferToTheContextWindowInOrder) {
  HWND window = Window();
  HIMC imc = ImmCreateContext();
  // The call returns the context that was bound before, and this window had none.
  EXPECT_EQ(nullptr, ImmAssociateContext(window, imc));
  EXPECT_EQ(imc, ImmGetContext(window));
  LPINPUTCONTEXT ic = ImmLockIMC(imc);
  EXPECT_EQ(window, ic->hWnd);
  // The new buffer has room for 3 messages, but it is dwNumMsgBuf that tells how many are to be
  // sent.
  ic->hMsgBuf = ImmReSizeIMCC(ic->hMsgBuf, 3 * sizeof(TRANSMSG));
  auto* messages = static_cast<TRANSMSG*>(ImmLockIMCC(ic->hMsgBuf));
  messages[0] = {WM_IME_NOTIFY, IMN_OPENCANDIDATE, 1};
  messages[1] = {WM_APP, 7, -1};
  messages[2] = {WM_IME_COMPOSITION, 0, 0x1B8};
  ImmUnlockIMCC(ic->hMsgBuf);
  ic->dwNumMsgBuf = 3;
  ImmUnlockIMC(imc);

  EXPECT_TRUE(ImmGenerateMessage(imc));
  ASSERT_EQ(3u, g_seen.size());
  EXPECT_EQ(static_cast<UINT>(WM_IME_NOTIFY), g_seen[0].message);
  EXPECT_EQ(IMN_OPENCANDIDATE, g_seen[0].wParam);
  EXPECT_EQ(static_cast<UINT>(WM_APP), g_seen[1].message);
  EXPECT_EQ(-1, g_seen[1].lParam);
  EXPECT_EQ(static_cast<UINT>(WM_IME_COMPOSITION), g_seen[2].message);
  ic = ImmLockIMC(imc);
  // The count is back at 0, so another call would not send the same messages twice.
  EXPECT_EQ(0u, ic->dwNumMsgBuf);
  ImmUnlockIMC(imc);
  ImmDestroyContext(imc);
  EXPECT_EQ(nullptr, ImmGetContext(window)) << "a destroyed context is unbound";
}

TEST_F(ImmStore, OpenAndConversionChangesTellTheInputMethodAndTheWindow) {
  HWND window = Window();
  HIMC imc = ImmCreateContext();
  ImmAssociateContext(window, imc);
  EXPECT_TRUE(ImmSetOpenStatus(imc, 1));
  EXPECT_TRUE(ImmGetOpenStatus(imc));
  // Setting the same state again succeeds, but adds neither a notice nor a message; the lists
  // below hold only the first call.
  EXPECT_TRUE(ImmSetOpenStatus(imc, 1)) << "no change: nothing sent";
  DWORD conversion = 0, sentence = 0;
  EXPECT_TRUE(ImmGetConversionStatus(imc, &conversion, &sentence));
  EXPECT_EQ(0x19u, conversion) << "a new context: hiragana, full width, romaji";
  EXPECT_EQ(0x8u, sentence) << "predictive phrases";
  // Both words change in one call, which gives two notices and two messages, conversion before
  // sentence.
  EXPECT_TRUE(ImmSetConversionStatus(imc, 0x1B, 0x4));
  EXPECT_TRUE(ImmGetConversionStatus(imc, &conversion, &sentence));
  EXPECT_EQ(0x1Bu, conversion);
  EXPECT_EQ(0x4u, sentence);
  // Each notice carries the word before the change.
  const std::vector<std::vector<DWORD>> notices = {
      {NI_CONTEXTUPDATED, 0, IMC_SETOPENSTATUS},
      {NI_CONTEXTUPDATED, 0x19, IMC_SETCONVERSIONMODE},
      {NI_CONTEXTUPDATED, 0x8, IMC_SETSENTENCEMODE}};
  EXPECT_EQ(notices, g_notices);
  ASSERT_EQ(3u, g_seen.size());
  EXPECT_EQ(IMN_SETOPENSTATUS, g_seen[0].wParam);
  EXPECT_EQ(IMN_SETCONVERSIONMODE, g_seen[1].wParam);
  EXPECT_EQ(IMN_SETSENTENCEMODE, g_seen[2].wParam);
  ImmDestroyContext(imc);
}

TEST_F(ImmStore, CompositionStringsAnswerUtf16FromBlocksOfEitherWidth) {
  HIMC imc = ImmCreateContext();
  // UTF-16 blocks: lengths in characters.
  g_properties = IME_PROP_UNICODE;
  const std::u16string text = u"漢字かな";
  Put(imc, offsetof(COMPOSITIONSTRING, dwCompStrLen), offsetof(COMPOSITIONSTRING, dwCompStrOffset),
      200, text.c_str(), 10, 4);
  const BYTE attributes[] = {1, 1, 2, 2};
  Put(imc, offsetof(COMPOSITIONSTRING, dwCompAttrLen),
      offsetof(COMPOSITIONSTRING, dwCompAttrOffset), 300, attributes, 4, 4);
  // The entries are clause boundaries, here 0 to 2 and 2 to 4. Their length is in bytes, 3 words
  // of 4, unlike that of the string.
  const DWORD clauses[] = {0, 2, 4};
  Put(imc, offsetof(COMPOSITIONSTRING, dwCompClauseLen),
      offsetof(COMPOSITIONSTRING, dwCompClauseOffset), 400, clauses, 12, 12);
  // Without a buffer the call returns the size needed in bytes: 4 units of 2.
  EXPECT_EQ(8, ImmGetCompositionStringW(imc, GCS_COMPSTR, nullptr, 0));
  WCHAR buffer[8] = {};
  EXPECT_EQ(8, ImmGetCompositionStringW(imc, GCS_COMPSTR, buffer, sizeof buffer));
  EXPECT_EQ(text, std::u16string(buffer, 4));
  // 5 bytes have room for 2 whole units, so 4 are written and the odd byte is left.
  EXPECT_EQ(4, ImmGetCompositionStringW(imc, GCS_COMPSTR, buffer, 5)) << "whole units that fit";
  EXPECT_EQ(0, ImmGetCompositionStringW(imc, GCS_RESULTSTR, buffer, sizeof buffer));
  // An unknown index gives an error, which differs from the 0 of a part that is merely empty.
  EXPECT_EQ(IMM_ERROR_GENERAL, ImmGetCompositionStringW(imc, 0x40, buffer, sizeof buffer));

  // 8-bit blocks (code page 932): converted, attributes and clause
  // offsets by character.
  g_properties = 0;
  // The literal is split because a and b are hex digits and would be read as part of the last
  // escape. Two characters of 2 bytes and two of 1 make 6 bytes.
  const char sjis[] = "\x8a\xbf\x8e\x9a" "ab";  // 漢字ab
  Put(imc, offsetof(COMPOSITIONSTRING, dwCompStrLen), offsetof(COMPOSITIONSTRING, dwCompStrOffset),
      200, sjis, 6, 6);
  const BYTE byteAttributes[] = {1, 1, 1, 1, 2, 2};
  Put(imc, offsetof(COMPOSITIONSTRING, dwCompAttrLen),
      offsetof(COMPOSITIONSTRING, dwCompAttrOffset), 300, byteAttributes, 6, 6);
  const DWORD byteClauses[] = {0, 4, 6};
  Put(imc, offsetof(COMPOSITIONSTRING, dwCompClauseLen),
      offsetof(COMPOSITIONSTRING, dwCompClauseOffset), 400, byteClauses, 12, 12);
  EXPECT_EQ(8, ImmGetCompositionStringW(imc, GCS_COMPSTR, buffer, sizeof buffer));
  EXPECT_EQ(u"漢字ab", std::u16string(buffer, 4));
  BYTE attr[8] = {};
  // The characters begin at bytes 0, 2, 4 and 5, so the six byte attributes shrink to 1, 1, 2, 2.
  EXPECT_EQ(4, ImmGetCompositionStringW(imc, GCS_COMPATTR, attr, sizeof attr));
  EXPECT_EQ((std::vector<BYTE>{1, 1, 2, 2}), std::vector<BYTE>(attr, attr + 4));
  DWORD offsets[3] = {};
  EXPECT_EQ(12, ImmGetCompositionStringW(imc, GCS_COMPCLAUSE, offsets, sizeof offsets));
  // Byte 4 is where the third character starts and byte 6 is the end, so 0, 4, 6 turn into 0, 2,
  // 4.
  EXPECT_EQ((std::vector<DWORD>{0, 2, 4}), std::vector<DWORD>(offsets, offsets + 3));
  ImmDestroyContext(imc);
  EXPECT_EQ(0, ImmGetCompositionStringW(imc, GCS_COMPSTR, buffer, sizeof buffer));
}

TEST_F(ImmStore, CandidateListsAndGuideLinesAnswerUtf16) {
  HIMC imc = ImmCreateContext();
  LPINPUTCONTEXT ic = ImmLockIMC(imc);
  // One list of two 8-bit candidates after a standard header.
  ic->hCandInfo = ImmReSizeIMCC(ic->hCandInfo, 256);
  auto* info = static_cast<BYTE*>(ImmLockIMCC(ic->hCandInfo));
  auto* head = reinterpret_cast<CANDIDATEINFO*>(info);
  head->dwCount = 1;
  head->dwOffset[0] = sizeof(CANDIDATEINFO);
  auto* list = reinterpret_cast<DWORD*>(info + sizeof(CANDIDATEINFO));
  const DWORD listSize = 256 - sizeof(CANDIDATEINFO);
  // The list is filled in as 32-bit words: 0 is its size, 2 the count, 3 the selection, and from 6
  // on come the string offsets. These count from the start of the list, not of the block, and 40
  // lies behind both offsets.
  list[0] = listSize;
  list[2] = 2;
  list[3] = 1;
  list[6] = 40;
  list[7] = 44;
  // 3 bytes are copied so that the terminator comes along.
  std::memcpy(reinterpret_cast<BYTE*>(list) + 40, "\x8a\xbf", 3);
  std::memcpy(reinterpret_cast<BYTE*>(list) + 44, "ab", 3);
  ImmUnlockIMCC(ic->hCandInfo);
  ic->hGuideLine = ImmReSizeIMCC(ic->hGuideLine, 64);
  auto* guide = static_cast<GUIDELINE*>(ImmLockIMCC(ic->hGuideLine));
  guide->dwLevel = 4;
  guide->dwStrLen = 2;
  guide->dwStrOffset = 40;
  std::memcpy(reinterpret_cast<BYTE*>(guide) + 40, "ab", 3);
  ImmUnlockIMCC(ic->hGuideLine);
  ImmUnlockIMC(imc);

  const DWORD size = ImmGetCandidateListW(imc, 0, nullptr, 0);
  // 24 bytes of fixed fields, two offsets of 4, then 4 and 6 bytes for the strings with their
  // UTF-16 terminators make 42.
  ASSERT_EQ(24u + 8u + 4u + 6u, size);
  std::vector<BYTE> copy(size);
  auto* out = reinterpret_cast<CANDIDATELIST*>(copy.data());
  // One byte too few gives 0, not a shortened list.
  EXPECT_EQ(0u, ImmGetCandidateListW(imc, 0, out, size - 1));
  EXPECT_EQ(size, ImmGetCandidateListW(imc, 0, out, size));
  EXPECT_EQ(2u, out->dwCount);
  EXPECT_EQ(1u, out->dwSelection);
  EXPECT_EQ(u"漢", std::u16string(reinterpret_cast<const char16_t*>(copy.data() + out->dwOffset[0])));
  EXPECT_EQ(u"ab", std::u16string(reinterpret_cast<const char16_t*>(copy.data() + out->dwOffset[1])));
  EXPECT_EQ(0u, ImmGetCandidateListW(imc, 1, nullptr, 0)) << "one list only";

  // The level itself is returned, with no buffer needed. The 4 two lines below is a size: 2 units
  // of 2 bytes.
  EXPECT_EQ(4u, ImmGetGuideLineW(imc, GGL_LEVEL, nullptr, 0));
  WCHAR text[4] = {};
  EXPECT_EQ(4u, ImmGetGuideLineW(imc, GGL_STRING, text, sizeof text));
  EXPECT_EQ(u"ab", std::u16string(text, 2));
  ImmDestroyContext(imc);
}

}  // namespace

namespace {

// The layer's keyboard state: what is set reads back through every reader.
TEST(KeyboardState, PressedAndToggledBitsReadBack) {
  BYTE keys[256] = {};
  keys[VK_SHIFT] = 0x80;
  keys[0x15] = 0x01;  // the kana key, toggled
  ASSERT_TRUE(SetKeyboardState(keys));
  // The top bit of the key's byte becomes the top bit of the 16-bit result, which makes it
  // negative; hence the cast on the expected value.
  EXPECT_EQ(static_cast<SHORT>(0x8000), GetKeyState(VK_SHIFT));
  EXPECT_EQ(static_cast<SHORT>(0x8000), GetAsyncKeyState(VK_SHIFT));
  EXPECT_EQ(1, GetKeyState(0x15));
  // The toggled bit is visible through GetKeyState only.
  EXPECT_EQ(0, GetAsyncKeyState(0x15));
  // A key number outside the table of 256 answers 0.
  EXPECT_EQ(0, GetKeyState(300));
  BYTE back[256];
  ASSERT_TRUE(GetKeyboardState(back));
  EXPECT_EQ(0, std::memcmp(keys, back, sizeof keys));
  EXPECT_FALSE(GetKeyboardState(nullptr));
  // The keyboard state is shared by the whole process, so it is cleared for the tests that follow.
  std::memset(keys, 0, sizeof keys);
  SetKeyboardState(keys);
}

}  // namespace
