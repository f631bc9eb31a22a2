// The engine command layer through a recording entry: what each function
// sends and what it makes of the answer.
#include "shell/eng.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ce/soto/if.h"
#include "shell/eng_exports.h"
#include "support/hosted_test.h"

namespace {

// The packet is copied by value before it is answered, so a record shows what was asked and never
// what came back. Only the addresses in pArg are copied, so following one later needs a buffer
// that is still alive.
struct Sent {
  unsigned short code;
  QUIBCEPACKET packet;
};

// The recording entry: notes each request, lets the test answer it, and
// reports it ran unless told otherwise.
std::vector<Sent> g_sent;
std::function<void(unsigned short, QUIBCEPACKET*)> g_respond;
int g_runs = 1;

// Recording comes first to keep the request apart from the answer. g_runs is returned even when a
// responder has filled the packet, so a test can pair a full answer with a report that the request
// did not run.
int Recorder(unsigned short code, void*, QUIBCEPACKET* packet) {
  g_sent.push_back(Sent{code, *packet});
  if (g_respond) g_respond(code, packet);
  return g_runs;
}

int OtherRecorder(unsigned short, void*, QUIBCEPACKET*) { return 1; }

class EngTest : public quibtest::HostedTest {
 protected:
  void SetUp() override {
    g_sent.clear();
    g_respond = nullptr;
    g_runs = 1;
    previous_ = EngHookCEEntry(Recorder);
  }
  void TearDown() override { EngHookCEEntry(previous_); }

  static std::vector<unsigned short> Codes() {
    std::vector<unsigned short> codes;
    for (const Sent& s : g_sent) codes.push_back(s.code);
    return codes;
  }
  // Needs at least one recorded request, since front() on an empty vector is undefined.
  static const QUIBCEPACKET& First() { return g_sent.front().packet; }

  void* context_ = reinterpret_cast<void*>(0x1234);
  PFN_QUIBCMMU previous_ = nullptr;
};

TEST_F(EngTest, EachFunctionSendsItsRequestsAndFields) {
  QUIBCEPACKET p = {};
  struct Row {
    const char* name;
    std::function<int()> call;
    std::vector<unsigned short> codes;
    // Receives the first packet of the row. The "inactive" row ignores it and looks at g_sent[2],
    // because the word it checks is in the third of its requests.
    std::function<bool(const QUIBCEPACKET&)> fields;
    int result;
  };
  const auto any = [](const QUIBCEPACKET&) { return true; };
  const std::vector<Row> rows = {
      {"inactive", [&] { return EngSetCtxInactive(context_); }, {33, 162, 849},
       [](const QUIBCEPACKET&) { return g_sent[2].packet.wArg[1] == 1; }, 1},
      {"active", [&] { return EngReportCtxActive(context_, true); }, {170},
       [](const QUIBCEPACKET& s) { return s.wArg[0] == 1; }, 1},
      {"open", [&] { return EngSetOpenStatus(context_, true, &(p = {})); }, {1}, any, 1},
      {"close", [&] { return EngSetOpenStatus(context_, false, &(p = {})); }, {2}, any, 1},
      {"mode", [&] { return EngSetMode(context_, 36, 5, &(p = {})); }, {36},
       [](const QUIBCEPACKET& s) { return s.wArg[0] == 5; }, 1},
      {"key", [&] { return EngFeedKey(context_, 0x0161, 0x0020, &(p = {})); }, {352},
       [](const QUIBCEPACKET& s) { return s.wKeyCode == 0x0161 && s.nHanCommitKey == 0x20; }, 1},
      {"mouse", [&] { return EngFeedMouseEvent(context_, 3, 7, true, &(p = {})); }, {352},
       [](const QUIBCEPACKET& s) {
         // A mouse event and a character travel under the same code 352 as a key and differ by
         // wKeyCode: 0x7FFA here, 0x7FFB for the character. The call's 3, 7 and true must arrive
         // as action, position and flag, with the clause at 0.
         return s.wKeyCode == 0x7FFA && s.byMouseAction == 3 && s.nMouseClause == 0 &&
                s.nMousePos == 7 && s.nMouseFlag == 1;
       },
       1},
      {"character", [&] { return EngSendUnicode(context_, u'字', &(p = {})); }, {352},
       [](const QUIBCEPACKET& s) { return s.wKeyCode == 0x7FFB && s.wcDirectChar == u'字'; }, 1},
      {"character held", [&] { return EngSendUnicodeFromVquib(context_, u'字', &(p = {})); },
       {368}, [](const QUIBCEPACKET& s) { return s.wcDirectChar == u'字'; }, 1},
      {"vertical", [&] { return EngSetKeyForVertical(context_, true); }, {305},
       [](const QUIBCEPACKET& s) { return s.wArg[0] == 1; }, 1},
      {"guide", [&] { return EngSelectGuide(context_, 3, &(p = {})); }, {816},
       [](const QUIBCEPACKET& s) { return s.wArg[0] == 3; }, 1},
      {"candidate", [&] { return EngSelectCand(context_, 4, &(p = {})); }, {822},
       [](const QUIBCEPACKET& s) { return s.wArg[0] == 4; }, 1},
      {"candidate ex", [&] { return EngSelectCandEx(context_, 5, &(p = {})); }, {824},
       [](const QUIBCEPACKET& s) { return s.wArg[0] == 5; }, 1},
      {"dictionary", [&] { return EngSelectDicCand(context_, 6, &(p = {})); }, {818}, any, 1},
      {"sibling", [&] { return EngSelectZorvetCand(context_, 7, &(p = {})); }, {819}, any, 1},
      {"shared", [&] { return EngCheckDicShared(context_, 9, &(p = {})); }, {41}, any, 1},
      {"stored", [&] { return EngSetStoredComposition(context_, 4, &(p = {})); }, {296},
       [](const QUIBCEPACKET& s) { return s.wArg[1] == 4; }, 1},
      {"other reading", [&] { return EngSetReconvOtherRead(context_, "\xB1", 1, &(p = {})); },
       {292}, [](const QUIBCEPACKET& s) { return s.wArg[1] == 1 && s.pArg[0] != nullptr; }, 1},
      {"radical sort", [&] { return EngSortCandidateByBusyu(context_, &(p = {})); }, {825}, any,
       1},
      {"redisplay", [&] { return EngReqRedisp(context_, &(p = {})); }, {518}, any, 1},
      {"error", [&] { return EngReqErrorMessage(context_, 20, &(p = {})); }, {519},
       [](const QUIBCEPACKET& s) { return s.wArg[0] == 20; }, 1},
      {"direct", [&] { return EngCallDirect(context_, 1159, &(p = {})); }, {1159}, any, 1},
      {"register", [&] { return EngRegisterWord(context_, "\xB1", u"亜", 3, true); }, {384},
       [](const QUIBCEPACKET& s) { return s.wArg[3] == 3 && s.pArg[1] != nullptr; }, 1},
      {"delete", [&] { return EngRegisterWord(context_, "\xB1", u"亜", 3, false); }, {385}, any,
       1},
      {"kana advice", [&] { return EngGetKanaStateAdvice(context_); }, {1025}, any, 0},
      {"shared memory", [&] { return EngRemoveSharedMemory(context_); }, {1024}, any, 0},
      {"16-bit", [&] { return EngNotify16bitApp(context_), 1; }, {1026}, any, 1},
      {"function keys", [&] { return EngGetAAJFromFKey(context_, 9) == nullptr ? 1 : 0; },
       {309}, [](const QUIBCEPACKET& s) { return s.wArg[0] == 9; }, 1},
      {"maybe keys", [&] { return EngGetMaybeAAJFromFKey(context_, 9) == nullptr ? 1 : 0; },
       {310}, any, 1},
      {"enabled key", [&] { return EngIsEnableStateFKey(context_, 9); }, {319}, any, 0},
      {"extension", [&] { return EngReportChangeExtension(context_, true); }, {171},
       [](const QUIBCEPACKET& s) { return s.wArg[0] == 1; }, 1},
  };
  for (const Row& row : rows) {
    g_sent.clear();
    EXPECT_EQ(row.result, row.call()) << row.name;
    EXPECT_EQ(row.codes, Codes()) << row.name;
    if (!g_sent.empty()) {
      EXPECT_TRUE(row.fields(First())) << row.name << ": fields";
    }
  }
}

TEST_F(EngTest, AnswersAreReadBack) {
  g_respond = [](unsigned short code, QUIBCEPACKET* p) {
    if (code == 74) p->wArg[0] = 65535;
    if (code == 1024) p->wArg[0] = 1;
    // A result kind other than 0 turns these two requests into failures even though the entry
    // returns 1; request 170 gave 1 in the table above with the kind left at 0.
    if (code == 320 || code == 170) p->nResultKind = 1;
    // The codes EngSelectCand and EngSelectCandEx send also serve the list functions;
    // EngGetCandList puts 0xFFFF where a selection puts its candidate number. The answer's words
    // 0, 2 and 3 come back as current 2, total 11 and count 5.
    if (code == 822 || code == 824) {
      p->wArg[0] = 2;
      p->wArg[2] = 11;
      p->wArg[3] = 5;
    }
  };
  // The word has to be widened without a sign: read as a signed 16-bit value, 65535 would be -1,
  // the result kept for a request that did not run.
  EXPECT_EQ(0xFFFF, EngGetActiveDic(context_)) << "65535 is a dictionary number";
  // The record predates the answer, so this 0xFFFF is the function's own word and not the equal
  // value the responder wrote.
  EXPECT_EQ(0xFFFF, First().wArg[0]) << "asked with the query word";
  EXPECT_EQ(1, EngRemoveSharedMemory(context_));
  QUIBCEPACKET p = {};
  EXPECT_EQ(0, EngCheckKey(context_, &p)) << "ran, but the result kind is not 0";
  EXPECT_EQ(0, EngReportCtxActive(context_, true));

  int count = 0, current = 0, total = 0;
  WCHAR text[16];
  BYTE lengths[8], attributes[8];
  g_sent.clear();
  ASSERT_EQ(1, EngGetCandList(context_, &count, lengths, text, attributes, &current));
  EXPECT_EQ(0xFFFF, First().wArg[0]);
  EXPECT_EQ(text, First().pArg[1]);
  EXPECT_EQ(lengths, First().pArg[2]);
  EXPECT_EQ(attributes, First().pArg[3]);
  EXPECT_EQ(5, count);
  EXPECT_EQ(2, current);
  ASSERT_EQ(1, EngGetCandListEx(context_, nullptr, nullptr, nullptr, &total, &count, &current,
                                nullptr));
  EXPECT_EQ(11, total);

  // The responder still fills the packet, with 65535 for request 74, so -1 shows that the entry's
  // return value is tested before the answer is used.
  g_runs = 0;
  EXPECT_EQ(-1, EngGetActiveDic(context_)) << "the request did not run";
  EXPECT_EQ(0, EngSelectCand(context_, 1, &p));
}

TEST_F(EngTest, CompositionStringsByIndex) {
  QUIBCEPACKET p = {};
  const char comp[] = "abc";
  EXPECT_EQ(0, EngSetCompStrA(context_, 7, comp, 3, comp, 3, &p));
  EXPECT_TRUE(g_sent.empty()) << "index 7 sends nothing";
  struct Case {
    int index;
    WORD argument;
  };
  // The engine answers a change it made with 0.
  g_respond = [](unsigned short, QUIBCEPACKET* packet) { packet->wArg[0] = 0; };
  // Three indexes are accepted here and become the request's first word: 9 gives 0, 18 gives 1, 36
  // gives 2. The two lengths differ, 3 and 2, so swapped arguments would show.
  for (const Case& c : {Case{9, 0}, Case{18, 1}, Case{36, 2}}) {
    g_sent.clear();
    EXPECT_EQ(1, EngSetCompStrA(context_, c.index, comp, 3, comp, 2, &(p = {})));
    ASSERT_EQ(1u, g_sent.size());
    EXPECT_EQ(288, g_sent[0].code);
    EXPECT_EQ(c.argument, First().wArg[0]) << "index " << c.index;
    EXPECT_EQ(3, First().wArg[1]);
    EXPECT_EQ(2, First().wArg[2]);
  }
  // The request runs, yet the status in word 0 decides: 0 becomes the result 1, and 0xFFFF becomes
  // 0.
  g_respond = [](unsigned short, QUIBCEPACKET* packet) { packet->wArg[0] = 0xFFFF; };
  EXPECT_EQ(0, EngSetCompStrA(context_, 9, comp, 3, comp, 3, &(p = {}))) << "status not 0";
  g_respond = [](unsigned short, QUIBCEPACKET* packet) { packet->wArg[0] = 0; };

  // The wide form hands the engine 8-bit texts for the string itself and
  // the caller's buffers for attributes and clauses.
  const char16_t wide[] = u"かな";
  g_sent.clear();
  // The 4 passed in counts bytes of the wide text, two units of two bytes. The 4 expected in
  // wArg[1] counts bytes of the converted text; the two agree only because each kana takes two
  // bytes there as well.
  EXPECT_EQ(1, EngSetCompStrW(context_, 9, wide, 4, u"", 0, &(p = {})));
  EXPECT_EQ(nullptr, First().pArg[1]) << "an empty reading goes as none";
  EXPECT_EQ(0, First().wArg[2]);
  EXPECT_EQ(4, First().wArg[1]) << "two characters in two bytes each";
  g_sent.clear();
  EXPECT_EQ(1, EngSetCompStrW(context_, 18, wide, 4, wide, 4, &(p = {})));
  EXPECT_EQ(static_cast<const void*>(wide), First().pArg[0]);
  EXPECT_EQ(4, First().wArg[1]);
}

// The engine reports lengths and the function puts the terminators there, held to the last element
// of each buffer. Answers of 3 and 4 end at notation[3] and reading[4]; answers of 300 and 500 end
// at notation[100] and reading[200].
TEST_F(EngTest, CurrentClauseTextsEndInsideTheirBuffers) {
  struct Case {
    const char* name;
    WORD units, bytes;
    int notationAt, readingAt;
  };
  const Case cases[] = {
      {"lengths as answered", 3, 4, 3, 4},
      {"answers past the buffers", 300, 500, 100, 200},
  };
  for (const Case& c : cases) {
    g_respond = [&](unsigned short, QUIBCEPACKET* p) {
      // Filling all 101 units (202 bytes) and all 201 bytes leaves no zero behind, so a terminator
      // found later was written by the function after the answer.
      std::memset(p->pArg[0], 'x', 202);
      std::memset(p->pArg[1], 'x', 201);
      p->wArg[1] = c.units;
      p->wArg[2] = c.bytes;
      p->wArg[3] = 7;
      p->wArg[4] = 8;
    };
    WCHAR notation[101];
    char reading[201];
    int v1 = 0, v2 = 0;
    ASSERT_EQ(1, EngGetCurClsWordStr(context_, notation, 101, reading, 201, &v1, &v2)) << c.name;
    EXPECT_EQ(0, notation[c.notationAt]) << c.name;
    EXPECT_EQ(0, reading[c.readingAt]) << c.name;
    EXPECT_EQ(7, v1);
    EXPECT_EQ(8, v2);
  }
}

// The result is the count from request 386; 387 follows only when there is a list and the count is
// not 0. The function is told no array size, so a caller with a list must already have room for
// the count.
TEST_F(EngTest, WordStylesAreCountedBeforeTheyAreFetched) {
  struct Case {
    const char* name;
    bool list;
    WORD count;
    std::vector<unsigned short> codes;
  };
  const Case cases[] = {
      {"no list: count only", false, 70, {386}},
      {"a list and no styles", true, 0, {386}},
      {"a list and styles", true, 3, {386, 387}},
  };
  for (const Case& c : cases) {
    g_sent.clear();
    g_respond = [&](unsigned short code, QUIBCEPACKET* p) {
      if (code == 386) p->wArg[0] = c.count;
    };
    tagQUIBDEHINSTR styles[3] = {};
    EXPECT_EQ(c.count, EngGetWordSyleList(context_, c.list ? styles : nullptr)) << c.name;
    EXPECT_EQ(c.codes, Codes()) << c.name;
  }
}

// EngHookCEEntry returns the entry it replaces, which lets a hook be undone later, as TearDown
// does. Null does not clear the pointer but sets it to QUIBcmmu.
TEST_F(EngTest, TheEntryIsHookedAndRestored) {
  EXPECT_EQ(Recorder, EngHookCEEntry(OtherRecorder)) << "the hook in place";
  EXPECT_EQ(OtherRecorder, EngHookCEEntry(nullptr)) << "null restores the engine's entry";
  EXPECT_EQ(QUIBcmmu, g_pfnQUIBcmmu);
  EngHookCEEntry(Recorder);
}

TEST_F(EngTest, ReplacingTheEntryKeepsSixteenCharactersOfTheModuleName) {
  // Old text is put in the field so that a name left in place would show. The NUL at index 16 ends
  // the string after the sixteen characters kept, A to P of the twenty given.
  std::memset(szWorkImeFileName, 'z', sizeof szWorkImeFileName);
  szWorkImeFileName[16] = 0;
  EXPECT_EQ(Recorder, ReplaceQUIBcmmu(OtherRecorder, "ABCDEFGHIJKLMNOPQRST"));
  EXPECT_EQ(std::string("ABCDEFGHIJKLMNOP"), std::string(szWorkImeFileName));
  EXPECT_EQ(OtherRecorder, ReplaceQUIBcmmu(Recorder, nullptr));
  EXPECT_EQ(0, szWorkImeFileName[0]) << "no name";
  EXPECT_EQ(0, QUIBCtxUpdate(nullptr, nullptr, nullptr)) << "no input context to reach";
}

}  // namespace
