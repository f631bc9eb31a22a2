// The dictionary-match engines over a stand-in entry point that records
// every request with the fields the engines fill and answers from a script.
#include "ce/soto/fwdmatch/dic_engine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// One call as the engine sent it. The fields are copied before the script answers, so they show
// what went into the request and not what the script wrote back into the record.
struct Request {
  unsigned long code;
  DWORD set;
  DWORD mode;  // search mode, or 0/1 first/next comment
  LONG lParam;
  DWORD narrow;
  LONG narrowNo;
  void* data1;
  void* data2;
};

// Answers a request: non-zero for success; may write the record's out
// fields.
using Script = std::function<int(unsigned long code, tagCMNPAC& record)>;

// Overrides the one virtual call through which the engine's requests pass, so Open, Search,
// GetComment and Close run their real code against a script. The AE record is handed to the same
// Script type as a tagCMNPAC&, which lets both engines share it.
template <class Engine, class Pac, class Handle>
class Recording : public Engine {
 public:
  // The cast gives the null pointer the handle type that the engine's constructor takes. A null
  // handle is enough here because CallCmn below answers in its place.
  Recording() : Engine(static_cast<Handle*>(nullptr)) {}
  std::vector<Request> requests;
  // Until a test sets its own script, each request succeeds and the record stays as the engine
  // filled it.
  Script script = [](unsigned long, tagCMNPAC&) { return 1; };

 protected:
  int CallCmn(unsigned long code, Pac* r) override {
    // Recorded before the script runs, because the script may overwrite these same fields. data1
    // and data2 keep only addresses, so tests compare them for identity and do not look at what
    // they point to.
    requests.push_back({code, r->dwParam, r->dwOldParam, r->lParam, r->dwNarrowDic,
                        r->lNarrowDicNo, r->pData1, r->pData2});
    return script(code, *r);
  }
};

using DicEngine = Recording<dicmatch::CQuibDicEngine, tagCMNPAC, CQuibDic>;
using DarEngine = Recording<dicmatch::CQuibDarEngine, tagCMNPAC_AE, CQuibDar>;

// Reduces the recording to its codes in sending order, so that one comparison checks both which
// requests went out and their sequence.
std::vector<unsigned long> Codes(const std::vector<Request>& requests) {
  std::vector<unsigned long> codes;
  for (const Request& r : requests) codes.push_back(r.code);
  return codes;
}

TEST(DicEngineTest, OpenSendsTheCheckAndTheFileSetOnceAndAFailedOpenLeavesItClosed) {
  DicEngine engine;
  ASSERT_TRUE(engine.Open(3));
  EXPECT_EQ(Codes(engine.requests), (std::vector<unsigned long>{83, 76}));
  // The check, request 83, already carries the set number in dwParam, before request 76 hands over
  // the file set.
  EXPECT_EQ(engine.requests[0].set, 3u);
  ASSERT_NE(engine.Record().pDicFileSet, nullptr);
  EXPECT_EQ(engine.Record().pDicFileSet->dwDicSetNo, 3u);
  EXPECT_NE(engine.Record().pDicFileSet->pszUserDic, nullptr);
  EXPECT_TRUE(engine.IsOpen());

  engine.requests.clear();
  // The number differs from the open set's 3, yet the call succeeds without a request, so an
  // engine has to be closed before it can change sets.
  EXPECT_TRUE(engine.Open(5));
  EXPECT_TRUE(engine.requests.empty()) << "an open engine asks nothing";

  EXPECT_TRUE(engine.Close());
  EXPECT_EQ(Codes(engine.requests), (std::vector<unsigned long>{80}));
  EXPECT_FALSE(engine.IsOpen());
  engine.requests.clear();
  EXPECT_TRUE(engine.Close()) << "a closed engine closes without a request";
  EXPECT_TRUE(engine.requests.empty());

  // Only request 76 fails, so the check has already passed when Open breaks off. The 16 written to
  // dwError must come back from GetLastError.
  engine.script = [](unsigned long code, tagCMNPAC& r) {
    if (code != 76) return 1;
    r.dwError = 16;
    return 0;
  };
  EXPECT_FALSE(engine.Open(2));
  EXPECT_FALSE(engine.IsOpen());
  // The file set must be gone from the record too, not just the open flag.
  EXPECT_EQ(engine.Record().pDicFileSet, nullptr);
  EXPECT_EQ(engine.GetLastError(), 16);
}

TEST(DicEngineTest, SearchFillsTheRequestAndKeepsTheStatusOfTheLastGoodOne) {
  DicEngine engine;
  tagTANGO word{};
  unsigned char reading[] = "abc";
  // Both buffers belong to the caller. The engine passes their addresses on as pData1 and pData2,
  // so they have to live as long as searches are made.
  engine.SetWordBuffer(&word);
  engine.SetSearchYomi(reading);
  ASSERT_TRUE(engine.Open(4));
  engine.requests.clear();
  // A search answers through the record: dwParam2 comes back as the status and a non-zero lParam
  // says that the word has comments.
  engine.script = [](unsigned long, tagCMNPAC& r) {
    r.dwParam2 = 3;
    r.lParam = 1;
    return 1;
  };
  // 99 is a value the script does not give, so the 3 expected below can only come from the answer.
  unsigned long status = 99;
  ASSERT_TRUE(engine.Search(dicmatch::DIC_LIST_NEXTYOMI, &status));
  ASSERT_EQ(engine.requests.size(), 1u);
  const Request& r = engine.requests[0];
  EXPECT_EQ(r.code, 78u);
  EXPECT_EQ(r.set, 4u);
  EXPECT_EQ(r.mode, dicmatch::DIC_LIST_NEXTYOMI);
  EXPECT_EQ(r.data1, &word);
  EXPECT_EQ(r.data2, reading);
  EXPECT_EQ(status, 3u);
  EXPECT_TRUE(engine.HasComment());
  // This engine has no hit list to give; the other engine's list is tested further down.
  EXPECT_EQ(engine.GetHitDicList(), nullptr);

  engine.script = [](unsigned long, tagCMNPAC&) { return 0; };
  EXPECT_FALSE(engine.Search(dicmatch::DIC_LIST_START, &status));
  EXPECT_EQ(status, 3u) << "a failed search leaves the status";
  // Unlike the status, the comment flag of the earlier good search is dropped, so comments cannot
  // be asked for after a failure.
  EXPECT_FALSE(engine.HasComment());
}

// Three comments of kinds 2, 129 (written the dictionary tools' way) and 7.
int ThreeComments(unsigned long code, tagCMNPAC& r, int* served) {
  // The search reports a word, status 0, with its comment flag set; without that flag GetComment
  // would not send request 79 at all.
  if (code == 78) {
    r.dwParam2 = 0;
    r.lParam = 1;
    return 1;
  }
  if (code != 79) return 1;
  // A mode of 0 asks for the first comment and restarts the walk, so one script serves several
  // GetComment calls in a row.
  if (r.dwOldParam == 0) *served = 0;
  auto* c = static_cast<tagCMNTPAC*>(r.pData2);
  // The end of the comments is a successful request with dwParam2 set to 1, not a failed one.
  if (*served == 3) {
    r.dwParam2 = 1;
    return 1;
  }
  // The digit 1 is written as \x31 because in "\x7F1" the compiler would read the 1 as part of the
  // hexadecimal escape. The second text goes with kind 254, and the engine turns that pair into
  // kind 129 with the value 12.
  static const char16_t* texts[] = {u"x", u"\x7F\x7F\x31;12", u"y"};
  static const WORD kinds[] = {2, 254, 7};
  c->wKind = kinds[*served];
  // The added 1 copies the terminating zero as well.
  std::char_traits<char16_t>::copy(c->wzCmnt, texts[*served],
                                   std::char_traits<char16_t>::length(texts[*served]) + 1);
  ++*served;
  r.dwParam2 = 0;
  return 1;
}

TEST(DicEngineTest, CommentsAreReadUpToTheKindAskedAndOnlyForAWordThatHasThem) {
  DicEngine engine;
  tagTANGO word{};
  unsigned char reading[] = "a";
  engine.SetWordBuffer(&word);
  engine.SetSearchYomi(reading);
  ASSERT_TRUE(engine.Open(0));
  tagCMNTPAC record{};

  engine.script = [](unsigned long, tagCMNPAC& r) {
    r.lParam = 0;
    r.dwParam2 = 0;
    return 1;
  };
  ASSERT_TRUE(engine.Search(dicmatch::DIC_LIST_START, nullptr));
  engine.requests.clear();
  EXPECT_FALSE(engine.GetComment(129, record));
  EXPECT_TRUE(engine.requests.empty()) << "a word without comments is not asked";

  int served = 0;
  engine.script = [&](unsigned long code, tagCMNPAC& r) { return ThreeComments(code, r, &served); };
  ASSERT_TRUE(engine.Search(dicmatch::DIC_LIST_START, nullptr));
  engine.requests.clear();
  // The walk passes kind 2, finds 129 in the second comment and stops, so the third comment is not
  // requested.
  EXPECT_TRUE(engine.GetComment(129, record));
  ASSERT_EQ(Codes(engine.requests), (std::vector<unsigned long>{79, 79}));
  EXPECT_EQ(engine.requests[0].mode, 0u);
  EXPECT_EQ(engine.requests[1].mode, 1u);
  EXPECT_EQ(engine.requests[1].data2, &record);
  // The first unit holds the number 12 itself, not the character '1'.
  EXPECT_EQ(record.wzCmnt[0], 12) << "the display start length as a value";

  engine.requests.clear();
  EXPECT_FALSE(engine.GetComment(5, record));
  EXPECT_EQ(engine.requests.size(), 4u) << "three comments and the answer that there is no more";

  engine.requests.clear();
  // This overload steps through the comments without choosing a kind: true asks for the first and
  // false for the next, at one request each.
  EXPECT_TRUE(engine.GetComment(record, true));
  EXPECT_EQ(record.wKind, 2);
  EXPECT_TRUE(engine.GetComment(record, false));
  // The script served kind 254, so the conversion applies to this overload as well.
  EXPECT_EQ(record.wKind, 129);
  EXPECT_EQ(engine.requests.size(), 2u);
}

TEST(DicEngineTest, LearnAndDeleteSendTheWordOfTheCaller) {
  DicEngine engine;
  ASSERT_TRUE(engine.Open(6));
  engine.requests.clear();
  tagTANGO word{};
  EXPECT_TRUE(engine.LearnWord(&word));
  EXPECT_TRUE(engine.DeleteWord(&word));
  ASSERT_EQ(Codes(engine.requests), (std::vector<unsigned long>{81, 82}));
  EXPECT_EQ(engine.requests[0].data1, &word);
  // The set number comes from the Open call, since DeleteWord is given only the word.
  EXPECT_EQ(engine.requests[1].set, 6u);
}

TEST(DarEngineTest, OpenHandsOverAnInformationBlockThatCloseTakesBackAndFrees) {
  DarEngine engine;
  engine.script = [](unsigned long code, tagCMNPAC& r) {
    if (code == dicmatch::kDarOpenSetInfo) {
      // The module hangs entries of its own on the block.
      auto* info = static_cast<dicmatch::tagDARSETINFO*>(r.pData1);
      // The block arrives with -1 as its set number, before the module has put anything on it.
      EXPECT_EQ(info->lSetNo, -1);
      // Each entry is three C allocations: the entry and its two data blocks. Once hung on the
      // block they are the engine's to release, and the test keeps no pointer to them.
      auto make = [] {
        auto* e = static_cast<dicmatch::tagDARSETENTRY*>(std::calloc(1, sizeof(dicmatch::tagDARSETENTRY)));
        e->pData1 = std::malloc(8);
        e->pData2 = std::malloc(16);
        return e;
      };
      info->pCommon = make();
      info->apEntry[0] = make();
      // Slots 1 to 28 are left alone, so the release has to get past unfilled slots to reach this
      // entry.
      info->apEntry[29] = make();
    }
    return 1;
  };
  ASSERT_TRUE(engine.Open(1));
  EXPECT_EQ(Codes(engine.requests), (std::vector<unsigned long>{83, 76, 88}));
  ASSERT_NE(engine.DicSetInfo(), nullptr);
  EXPECT_EQ(engine.requests[2].data1, engine.DicSetInfo());
  // The new block is reported once.
  EXPECT_EQ(engine.TakeNewDicSetInfo(), engine.DicSetInfo());
  // Taking the block clears the report but not the block itself, which DicSetInfo still returned
  // above.
  EXPECT_EQ(engine.TakeNewDicSetInfo(), nullptr);
  engine.requests.clear();
  EXPECT_TRUE(engine.Close());
  // The set is closed with request 80 first, and only then is the block taken back with 89.
  EXPECT_EQ(Codes(engine.requests), (std::vector<unsigned long>{80, 89}));
  EXPECT_EQ(engine.DicSetInfo(), nullptr);  // the entries are freed (the leak check sees it)

  // A block released before it was read is not reported.
  ASSERT_TRUE(engine.Open(1));
  EXPECT_TRUE(engine.Close());
  EXPECT_EQ(engine.TakeNewDicSetInfo(), nullptr);

  // A failing request 88 closes the engine but keeps the block until the
  // next release; the module has handed nothing over.
  engine.script = [](unsigned long code, tagCMNPAC&) { return code == 88 ? 0 : 1; };
  EXPECT_FALSE(engine.Open(1));
  EXPECT_FALSE(engine.IsOpen());
  EXPECT_NE(engine.DicSetInfo(), nullptr);
  // A block counts as new only after request 88 has succeeded, so this one is not reported
  // although DicSetInfo returns it.
  EXPECT_EQ(engine.TakeNewDicSetInfo(), nullptr);
}

TEST(DarEngineTest, NarrowingOptionAndItsFieldsInSearchAndComment) {
  // One call of SetNarrowDicOption and the state expected after it. Dictionary 254 is turned into
  // the number -1, an unknown number leaves the old one, and switching off clears the flag but
  // keeps the number.
  struct Case {
    int on;
    unsigned long dictionary;
    int narrow;
    int number;
  };
  // From narrowing on to dictionary 7.
  const Case cases[] = {
      {1, 254, 1, -1},  // none of the dictionaries
      {1, 40, 1, 7},    // not a dictionary: unchanged
      {0, 3, 0, 7},     // off
      {1, 29, 1, 29},
  };
  for (const Case& c : cases) {
    DarEngine engine;
    // Starting from 7 makes an ignored number visible: {0, 3} must leave 7, while {1, 29} must
    // replace it.
    engine.SetNarrowDicOption(1, 7);
    engine.SetNarrowDicOption(c.on, c.dictionary);
    EXPECT_EQ(engine.IsNarrowDic(), c.narrow) << c.on << "," << c.dictionary;
    EXPECT_EQ(engine.GetNarrowDicNo(), c.number) << c.on << "," << c.dictionary;
  }

  DarEngine engine;
  tagTANGO word{};
  unsigned char reading[] = "a";
  engine.SetWordBuffer(&word);
  engine.SetSearchYomi(reading);
  ASSERT_TRUE(engine.Open(2));
  engine.SetNarrowDicOption(1, 254);
  // Static storage lets the captureless lambda below name the list and keeps it valid for as long
  // as the engine may point to it.
  static int list[dicmatch::kHitDicCount] = {};
  list[4] = 1;
  // The search hands its hit list back through pData3, and request 79 reports at once that there
  // are no comments.
  engine.script = [](unsigned long code, tagCMNPAC& r) {
    if (code == 78) {
      r.lParam = 1;
      r.pData3 = list;
    }
    if (code == 79) r.dwParam2 = 1;
    return 1;
  };
  engine.requests.clear();
  ASSERT_TRUE(engine.Search(dicmatch::DIC_LIST_START, nullptr));
  EXPECT_EQ(engine.requests[0].narrow, 1u);
  EXPECT_EQ(engine.requests[0].narrowNo, -1);
  EXPECT_EQ(engine.GetHitDicList()[4], 1);
  tagCMNTPAC record{};
  EXPECT_FALSE(engine.GetComment(129, record));
  EXPECT_EQ(engine.requests.back().lParam, 1) << "comments carry the narrowing flag";

  // A search that brings no list must give zeros, neither a null pointer nor the earlier list with
  // its 1 at index 4.
  engine.script = [](unsigned long, tagCMNPAC& r) {
    r.pData3 = nullptr;
    return 1;
  };
  ASSERT_TRUE(engine.Search(dicmatch::DIC_LIST_START, nullptr));
  for (int i = 0; i < dicmatch::kHitDicCount; ++i) EXPECT_EQ(engine.GetHitDicList()[i], 0) << i;
}

TEST(DarEngineTest, WithoutTheModuleNothingOpens) {
  // The engine itself and not a Recording, so its own CallCmn has to cope with the null handle.
  dicmatch::CQuibDarEngine engine(nullptr);
  EXPECT_FALSE(engine.Open(0));
  EXPECT_FALSE(engine.IsOpen());
  EXPECT_TRUE(engine.Close());
}

}  // namespace
