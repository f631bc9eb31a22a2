// What the reference window shows in reference mode: lookups through the
// input method, the history of results, the record of the current hit, the
// not-found message, the dictionary switch and the copied text. The
// reference objects are the system's; the dictionaries behind them are
// engines of the test that hold their records as tag text.
#include "ui/drm_reference.h"

#include <gtest/gtest.h>

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "common/quibce_packet.h"
#include "platform/imm.h"
#include "reference/drm_engine.h"
#include "reference/drm_if.h"
#include "reference/drm_search_result.h"
#include "ui/cand_accessor.h"
#include "support/cand_block.h"
#include "support/drm_test_dics.h"
#include "support/hosted_test.h"
#include "support/memory_settings.h"

namespace {

using quibtest::RecordEngine;
using quibtest::Result;
using quibtest::TwoDicIF;

// The input method's side of the lookup escape: the interface of the test
// with its keyword result.
TwoDicIF* g_drm = nullptr;
// Set to 0 by a test before a call, it shows afterwards whether an escape was sent at all.
UINT g_lastEscape = 0;
WORD g_lastTarget = 0;
std::u16string g_lastKeyword;

// Notes what was asked and hands back the interface of the running test, whatever the keyword. The
// result of the lookup is the one already stored in that interface, so a test has to store it with
// Keyword before it consults.
LRESULT AnswerLookup(HIMC, UINT escape, LPVOID data) {
  g_lastEscape = escape;
  auto* packet = static_cast<QUIBCEPACKET*>(data);
  g_lastTarget = packet->wArg[6];
  // Copied into a string because the test reads it after the call, when the packet may be gone.
  g_lastKeyword = packet->pArg[3] ? static_cast<const WCHAR*>(packet->pArg[3]) : u"";
  packet->pDrmIF = g_drm;
  packet->wArg[0] = 1;
  return 1;
}

class DrmReferenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The escape reaches the fixture through this global, so it has to be set before a lookup and
    // cleared again before m_drm is destroyed.
    g_drm = &m_drm;
    ImmSetImeEscape(AnswerLookup);
    m_context = ImmCreateContext();
  }
  void TearDown() override {
    ImmDestroyContext(m_context);
    ImmSetImeEscape(nullptr);
    g_drm = nullptr;
  }
  // Stores the result that the next lookup will find; a second call replaces it, which is how a
  // test changes the answer between two lookups.
  void Keyword(const CDrmSearchResult& result) { m_drm.SetKeywordSearchResult(&result, 1); }

  TwoDicIF m_drm;
  HIMC m_context = nullptr;
};

TEST_F(DrmReferenceTest, AKeywordLookupShowsTheTitleAndTheRecordOfItsHit) {
  // The key 7 is the position given in the hit below. The records supply the body under it and the
  // keywords supply the title.
  m_drm.first.m_records[7] = u"<BL>きょう</BL>\r\n今日の<IL>entry</IL>";
  m_drm.first.m_keywords[7] = u"今日";
  Keyword(Result(u"今日", {{"first.dic", 7}}));
  CDrmReference ref;
  // The third argument is the reset, which makes the window look again even if it shows something.
  // The null at the end names no dictionary, so the first hit becomes the current one.
  ASSERT_EQ(1, ref.ConsultDrmDic(m_context, 0, 1, 0xFFFF, u"今日", nullptr));
  EXPECT_EQ(0xC3Cu, g_lastEscape);
  EXPECT_EQ(0xFFFF, g_lastTarget);
  EXPECT_EQ(&m_drm, ref.GetDrmIF());
  // The lookup has just chosen the hit; its record is read and split into lines here, so the text
  // must not be read earlier.
  ASSERT_EQ(1, ref.getContentString(m_context));
  EXPECT_EQ(&m_drm.first, ref.GetDrmEngine());
  ASSERT_EQ(2u, ref.Text().GetLineCount());
  EXPECT_EQ(u"きょう", ref.Text().GetLine(0)->GetStringW());
  EXPECT_EQ(u"今日のentry", ref.Text().GetLine(1)->GetStringW());
  ASSERT_EQ(1, ref.getKeywordString());
  EXPECT_EQ(u"今日", ref.GetTitle()->GetStringW());
  // Tags are gone from the copy, and the last line too is ended by a line break, though the record
  // has none there.
  EXPECT_EQ(u"きょう\r\n今日のentry\r\n", ref.GetCurrentCommentData());
  // Without reset, a window that shows something does not look again.
  g_lastEscape = 0;
  EXPECT_EQ(1, ref.ConsultDrmDic(m_context, 0, 0, 0xFFFF, u"明日", nullptr));
  EXPECT_EQ(0u, g_lastEscape);
}

TEST_F(DrmReferenceTest, AKeywordWithoutAHitShowsTheNotFoundMessageCutToTheLongestKeyword) {
  struct Case {
    const char* name;
    const char16_t* keyword;
    std::u16string title;
  };
  const Case cases[] = {
      {"a keyword that fits", u"kw", u"kw"},
      {"longer than every dictionary's longest (6)", u"abcdefghij", u"abcdef\u2026"},
  };
  for (const Case& c : cases) {
    Keyword(Result(c.keyword, {}));
    CDrmReference ref;
    ASSERT_EQ(1, ref.ConsultDrmDic(m_context, 0, 1, 0xFFFF, reinterpret_cast<const WCHAR*>(c.keyword), nullptr))
        << c.name;
    ASSERT_EQ(1, ref.getContentString(m_context)) << c.name;
    EXPECT_EQ(1, ref.IsNotFoundShown()) << c.name;
    ASSERT_EQ(1u, ref.Text().GetLineCount()) << c.name;
    EXPECT_EQ(u"「" + c.title + u"」が見つかりません。", ref.Text().GetLine(0)->GetStringW()) << c.name;
    EXPECT_EQ(c.title, ref.GetTitle()->GetStringW()) << c.name;
  }
  // No context, no lookup; no dictionary to name in the drop-down area.
  CDrmReference none;
  // Without a current dictionary the name is null, while the drop-down still gets a text to show,
  // so the two cannot stand in for each other.
  EXPECT_EQ(nullptr, none.getSelectDicTitle());
  EXPECT_EQ("\x81\x69\x8A\x59\x93\x96\x82\xB7\x82\xE9\x8E\xAB\x8F\x91\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1\x81\x6A",
            none.getDropDownTitle());
  EXPECT_EQ(0, none.ConsultDrmDic(nullptr, 0, 1, 0xFFFF, u"kw", nullptr));
}

TEST_F(DrmReferenceTest, ALinkReloadsItsKeywordInTheSameDictionaryAndEntriesInContextFollowRightClicks) {
  m_drm.second.m_records[2] = u"today";
  // A link carries a position, not a word: position 3 in the dictionary shown is turned into this
  // keyword, which is then looked up.
  m_drm.second.m_keywords[3] = u"明日";
  Keyword(Result(u"今日", {{"first.dic", 7}, {"second.dic", 2}}));
  CDrmReference ref;
  ASSERT_EQ(1, ref.ConsultDrmDic(m_context, 0, 1, 0xFFFF, u"今日", "second.dic"));
  ASSERT_EQ(1, ref.getContentString(m_context));
  EXPECT_EQ(0, ref.IsKwicExist());
  // The first argument says what was clicked. With 3 the index 5 is kept for the entry in context;
  // the click with 1 further down drops it again.
  ref.SetKwicFromClick(3, 5);
  EXPECT_EQ(1, ref.IsKwicExist());
  EXPECT_EQ(5u, ref.GetKwicIndex());
  ref.SetKwicFromClick(1, 0);
  EXPECT_EQ(0, ref.IsKwicExist()) << "a right click elsewhere";

  // The answer for the new keyword has to be in place before the link is followed.
  Keyword(Result(u"明日", {{"first.dic", 8}, {"second.dic", 9}}));
  ASSERT_EQ(1, ref.FollowLink(m_context, 3));
  EXPECT_EQ(u"明日", g_lastKeyword);
  EXPECT_EQ(2, ref.History().GetHistoryCount());
  EXPECT_STREQ("second.dic", ref.getCurrentDrmInfo()->GetDicName()) << "the same dictionary";
  // The hit in first.dic comes first in the result, at 8, so a 9 shows that the dictionary was
  // carried over to the new lookup.
  EXPECT_EQ(9, ref.getCurrentDrmInfo()->GetPosition());
}

TEST_F(DrmReferenceTest, TheDataCheckTakesTheResultOfTheCandidateShown) {
  quibtest::CandBlock block;
  block.Texts({u"今日", u"京", u"強"});
  block.selection = 1;
  block.WriteTo(m_context);
  // One slot for each candidate, made before the results are stored by candidate index. Slot 0
  // stays without a result.
  m_drm.SetIndexBuf(3);
  const CDrmSearchResult kyou = Result(u"京", {{"second.dic", 4}});
  m_drm.SetSearchResult(1, &kyou, 1);
  const CDrmSearchResult none = Result(u"強", {});
  m_drm.SetSearchResult(2, &none, 1);
  m_drm.SetQuibStatus(7);
  CNormalCandAccessor accessor;

  CDrmReference ref;
  ref.SetDrmIF(&m_drm);
  CDrmReference::CheckState state;
  state.refreshRunning = true;
  // Each of the first two calls has one reason to refuse: here the timer, and next the unfinished
  // search. Neither may leave an entry in the history, as the null check after them shows.
  EXPECT_EQ(0, ref.CheckData(m_context, &accessor, state)) << "no data while the refresh timer runs";
  state.refreshRunning = false;
  m_drm.SetSearchStatus(DRM_STATUS_INCOMPLETE);
  EXPECT_EQ(0, ref.CheckData(m_context, &accessor, state)) << "the search is still running";
  EXPECT_EQ(nullptr, ref.GetCurrentHistory());
  m_drm.SetSearchStatus(DRM_STATUS_FOUND);
  ASSERT_EQ(1, ref.CheckData(m_context, &accessor, state)) << "the selected candidate's result";
  EXPECT_EQ(4, ref.getCurrentDrmInfo()->GetPosition());
  // The index of the candidate whose result was taken, equal to the selection in the block.
  EXPECT_EQ(1, ref.m_nOrgCandIndex);
  EXPECT_EQ(1, ref.CheckData(m_context, &accessor, state)) << "a shown entry is data";

  // The candidate under the mouse: its result is empty, which a visible
  // window does not take.
  CDrmReference hover;
  hover.SetDrmIF(&m_drm);
  state.mouseShown = true;
  // The list number counts from 1, so 3 is candidate 2, whose result is empty; the mouse takes
  // precedence over the selection at 1.
  state.listNo = 3;
  state.visible = true;
  EXPECT_EQ(0, hover.CheckData(m_context, &accessor, state));
  // The candidate under the mouse is noted although its result was refused.
  EXPECT_EQ(2, hover.m_nHoverCand);
  state.visible = false;
  ASSERT_EQ(1, hover.CheckData(m_context, &accessor, state)) << "a hidden one shows that nothing was found";
  EXPECT_TRUE(hover.GetCurrentSearchResult()->IsEmpty());
}

TEST_F(DrmReferenceTest, TheContentChangesOnlyWhenTheRefreshFindsAnotherHit) {
  quibtest::CandBlock block;
  block.Texts({u"今日", u"京"});
  block.selection = 1;
  block.WriteTo(m_context);
  m_drm.SetIndexBuf(2);
  const CDrmSearchResult kyou = Result(u"京", {{"second.dic", 4}});
  const CDrmSearchResult today = Result(u"今日", {{"second.dic", 6}});
  m_drm.SetSearchResult(0, &today, 1);
  m_drm.SetSearchResult(1, &kyou, 1);
  m_drm.SetQuibStatus(7);
  CNormalCandAccessor accessor;
  CDrmReference ref;
  ref.SetDrmIF(&m_drm);
  ASSERT_EQ(1, ref.CheckData(m_context, &accessor, {}));
  DWORD word = 0;
  // Puts one line into the text, so that the line count tells whether a refresh has released it: 1
  // means kept, 0 means released.
  ref.Text().analyzeTagStringW(u"shown", word);
  EXPECT_EQ(CDrmReference::kRefreshSame, ref.Refresh(m_context, &accessor, {})) << "the same candidate";
  EXPECT_EQ(1u, ref.Text().GetLineCount());

  block.selection = 0;
  block.WriteTo(m_context);
  // The selection is now candidate 0, whose hit is at 6 instead of 4, so the hit shown and the new
  // one differ and the content has to be built again.
  EXPECT_EQ(CDrmReference::kRefreshRebuild, ref.Refresh(m_context, &accessor, {}));
  EXPECT_EQ(6, ref.getCurrentDrmInfo()->GetPosition());
  EXPECT_EQ(0u, ref.Text().GetLineCount()) << "released for the new hit";

  // Nothing to show yet: keep waiting.
  const CDrmSearchResult empty = Result(u"今日", {});
  m_drm.SetSearchResult(0, &empty, 1);
  // An empty result for the same candidate does not count as another hit, so nothing is torn down
  // for it.
  EXPECT_EQ(CDrmReference::kRefreshWait, ref.Refresh(m_context, &accessor, {}));
}

TEST_F(DrmReferenceTest, TheHistoryKeepsThirtyResultsAndReturnsToTheFirstSearch) {
  CDrmReference ref;
  for (int i = 0; i < 35; ++i) {
    const std::u16string keyword = u"k" + std::u16string(1, static_cast<char16_t>(u'A' + i));
    // The position is the number of the search, 1 to 35, so the expectations below can tell which
    // result is current.
    CDrmSearchResult result = Result(keyword.c_str(), {{"first.dic", i + 1}});
    ref.AddHistory(&result);
  }
  // Five more than fit were added. The newest is current, so stepping back gives 34, and the first
  // search stays reachable, as its keyword and position 1 show further down.
  EXPECT_EQ(30, ref.History().GetHistoryCount());
  EXPECT_EQ(0, ref.CanJumpToNextResult());
  ASSERT_EQ(1, ref.JumpToPrevResult());
  EXPECT_EQ(34, ref.getCurrentDrmInfo()->GetPosition());
  EXPECT_EQ(1, ref.CanJumpToNextResult());
  ASSERT_EQ(1, ref.JumpToNextResult());
  EXPECT_EQ(35, ref.getCurrentDrmInfo()->GetPosition());
  EXPECT_EQ(0, ref.JumpToNextResult()) << "nothing after the newest";
  ASSERT_NE(nullptr, ref.GetOrgKeyword());
  EXPECT_EQ(u"kA", std::u16string(ref.GetOrgKeyword()));
  ASSERT_EQ(1, ref.ReturnToOrgResult());
  EXPECT_EQ(1, ref.getCurrentDrmInfo()->GetPosition());
  // Null means that there is no earlier search to return to, so a caller must test for it before
  // using the keyword.
  EXPECT_EQ(nullptr, ref.GetOrgKeyword()) << "back at the first search";
}

TEST_F(DrmReferenceTest, ChangingTheDictionaryShowsTheSameResultInTheOther) {
  m_drm.first.m_records[3] = u"one";
  m_drm.second.m_records[9] = u"two";
  Keyword(Result(u"kw", {{"first.dic", 3}, {"second.dic", 9}}));
  CDrmReference ref;
  ASSERT_EQ(1, ref.ConsultDrmDic(m_context, 0, 1, 0xFFFF, u"kw", nullptr));
  ASSERT_EQ(1, ref.getContentString(m_context));
  EXPECT_EQ(u"one", ref.Text().GetLine(0)->GetStringW());

  EXPECT_STREQ("first.dic", ref.getSelectDicTitle()) << "the drop-down names the shown dictionary";
  // Names are compared without regard to case, so this counts as the dictionary shown, and neither
  // the history nor the text changes.
  EXPECT_EQ(0, ref.ChangeDic("FIRST.DIC")) << "the dictionary shown already";
  EXPECT_EQ(1, ref.History().GetHistoryCount());
  EXPECT_EQ(0, ref.ChangeDic("third.dic")) << "no hit there";
  // The same result is entered in the history a second time with the other hit current, so a step
  // back returns to the dictionary left. The text is released at once and stays empty until
  // getContentString reads the new record.
  ASSERT_EQ(1, ref.ChangeDic("second.dic"));
  EXPECT_EQ(2, ref.History().GetHistoryCount());
  EXPECT_EQ(0u, ref.Text().GetLineCount()) << "the content is built again";
  ASSERT_EQ(1, ref.getContentString(m_context));
  EXPECT_EQ(u"two", ref.Text().GetLine(0)->GetStringW());
  EXPECT_EQ("second.dic", ref.getDropDownTitle());
  // A dictionary named in the lookup makes its hit the current one.
  CDrmReference named;
  ASSERT_EQ(1, named.ConsultDrmDic(m_context, 0, 1, 0xFFFF, u"kw", "second.dic"));
  EXPECT_STREQ("second.dic", named.getCurrentDrmInfo()->GetDicName());
}

TEST(DrmSwitchStatusTest, TheMaximiseButtonStepsThePagesThenSwitchesOrReturns) {
  // Three pages: the next page twice, then the usage examples when there
  // are any, else back to the first page.
  struct Case {
    const char* name;
    int page;
    bool examples;
    // 3 steps to the next page, 2 goes to the usage examples, 4 returns to the first page, 1 opens
    // the reference and 0 offers nothing. With three pages, page 2 is the last, counted from 0,
    // and there the examples are preferred to the return.
    int status;
  };
  const Case cases[] = {
      {"first page", 0, true, 3}, {"second page", 1, true, 3}, {"last page with examples", 2, true, 2},
      {"last page without", 2, false, 4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.status, DrmSwitchStatus(true, true, 3, c.page, c.examples, false)) << c.name;
  }
  EXPECT_EQ(2, DrmSwitchStatus(true, true, 1, 0, true, false)) << "one page with examples";
  // With a single page there is no first page to return to, so the result is 0 and not 4.
  EXPECT_EQ(0, DrmSwitchStatus(true, true, 1, 0, false, false)) << "one page, nothing else";
  EXPECT_EQ(1, DrmSwitchStatus(true, false, 1, 0, true, true)) << "homonym mode, reference has a result";
  EXPECT_EQ(0, DrmSwitchStatus(true, false, 1, 0, true, false));
  // This is decided first: several pages, examples and a result are all at hand and do not matter.
  EXPECT_EQ(0, DrmSwitchStatus(false, true, 3, 0, true, true)) << "reference disabled";
}

// 8-bit records convert through the host's code page.
class DrmReferenceCopyTest : public quibtest::HostedTest {};

TEST_F(DrmReferenceCopyTest, TheCopiedTextLeavesResourcesOutButKeepsExternalCharacters) {
  quibtest::MemoryProfileStore store;
  SetProfileStore(&store);
  const char* file = "/dics/first.DIS";
  store.Put(file, "Gaiji", "Count", "17");
  // The names g0 to g16 make seventeen, the number given as Count, so &g16; is found as the last
  // of them.
  for (int i = 0; i < 17; ++i) store.Put(file, "Gaiji", "Name" + std::to_string(i), "g" + std::to_string(i));
  CDrmReference ref;
  ref.SetPlayback(1);
  ref.Text().SetDisPath(file);
  // The attribute word is passed by reference from one piece of text to the next, so both calls
  // share it and it has to start at 0.
  DWORD word = 0;
  ref.Text().analyzeTagStringW(u"a<IMG source=\"2\" />b", word);
  // The external character of index 16 has a word of 0x110.
  ref.Text().analyzeTagString("x&g16;y", word);
  SetProfileStore(nullptr);
  ASSERT_EQ(2u, ref.Text().GetLineCount());
  // The literal is split because a hexadecimal escape takes in all the hex digits after it, and
  // "b" is one. The picture takes up one character, 0x0001, in the line.
  EXPECT_EQ(std::u16string(u"a\x0001" u"b"), ref.Text().GetLine(0)->GetStringW());
  ASSERT_EQ(0x110u, ref.Text().GetLineAttrs(1)[1]);
  // The picture's character is dropped from the copy, while the external character leaves a blank.
  // Its word is 0x100 plus the index 16, so the bit 0x10 is set in it and must not by itself make
  // it a resource.
  EXPECT_EQ(u"ab\r\n" u"x y\r\n", ref.GetCurrentCommentData());
  ref.freeBuffer(false);
  EXPECT_EQ(u"", ref.GetCurrentCommentData());
}

}  // namespace

namespace {

// The input method of the flexible search: only "行く" has a hit, and the
// reading list offers it as the one other form of anything.
struct FormsScript {
  std::u16string lastLookup;
  // Counts the requests for the list of other forms; an unchanged count shows that the keyword was
  // accepted or refused without one.
  int formLists = 0;
  WORD formCount = 1;
} g_forms;

// Plays three escapes. The lookup builds a result for its keyword, the second reports how many
// other forms there are and their lengths, and the third delivers the text of one form, which the
// caller then looks up in turn.
LRESULT AnswerForms(HIMC, UINT escape, LPVOID data) {
  auto* packet = static_cast<QUIBCEPACKET*>(data);
  if (escape == CDrmReference::kConsultEscape) {
    g_forms.lastLookup = static_cast<const WCHAR*>(packet->pArg[3]);
    // Drops the result of the lookup before, so a hit on an earlier form cannot be taken for one
    // on this keyword.
    g_drm->SetKeywordSearchResult(nullptr, 1);
    CDrmSearchResult result;
    result.SetSearchKeyword(static_cast<const WCHAR*>(packet->pArg[3]));
    if (g_forms.lastLookup == u"行く") {
      CDrmFindInfo hit;
      hit.SetDicName("first.dic");
      hit.SetPosition(5);
      result.AddFindInfo(&hit);
    }
    g_drm->SetKeywordSearchResult(&result, 1);
    packet->pDrmIF = g_drm;
    // Reports success even if nothing was found, so the caller has to look into the result to
    // learn whether there is a hit.
    packet->wArg[0] = 1;
  } else if (escape == CDrmReference::kKeywordFormsEscape) {
    ++g_forms.formLists;
    auto* lengths = static_cast<DWORD*>(packet->pArg[3]);
    // The caller's array has 512 entries, of which 1 to 511 are filled here; each length is 2, the
    // two characters of 行く.
    for (int i = 1; i < 512; ++i) lengths[i] = 2;
    packet->wArg[3] = g_forms.formCount;
    packet->wArg[0] = 0;
  } else if (escape == CDrmReference::kKeywordFormEscape) {
    std::u16string form = u"行く";
    // Copied without an ending null, so the length from the list is what tells the caller where
    // the form stops.
    std::copy(form.begin(), form.end(), static_cast<WCHAR*>(packet->pArg[0]));
    packet->wArg[0] = 1;
  }
  return 1;
}

class DrmReferenceSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_drm = &m_drm;
    // Clears the count of lists and puts the number of forms back to 1, which one of the tests
    // raises to 600.
    g_forms = FormsScript();
    ImmSetImeEscape(AnswerForms);
    m_context = ImmCreateContext();
  }
  void TearDown() override {
    ImmDestroyContext(m_context);
    ImmSetImeEscape(nullptr);
    g_drm = nullptr;
  }
  TwoDicIF m_drm;
  HIMC m_context = nullptr;
};

TEST_F(DrmReferenceSearchTest, ASelectionIsSearchedWithoutItsLineBreakInAFormThatHasAHit) {
  // A window that searches a selection shows a result already.
  CDrmReference ref;
  ref.SetDrmIF(&m_drm);
  // The text is cut at the line break to 行った. That finds nothing, so the forms are listed once and
  // the one offered, 行く, is looked up and gives the hit at 5.
  ASSERT_EQ(1, ref.SearchText(m_context, u"行った\r\n次"));
  EXPECT_EQ(1, g_forms.formLists) << "行った has no hit of its own";
  EXPECT_EQ(u"行く", g_forms.lastLookup);
  EXPECT_EQ(5, ref.getCurrentDrmInfo()->GetPosition());

  std::u16string kept = u"行く";
  EXPECT_EQ(1, ref.IsKeywordExistFlexible(m_context, kept));
  EXPECT_EQ(1, g_forms.formLists) << "a keyword with a hit needs no other form";
}

TEST_F(DrmReferenceSearchTest, LongKeywordsAndLongFormListsAreBounded) {
  CDrmReference ref;
  ref.SetDrmIF(&m_drm);
  // One more than the longest keyword allowed. The check comes before the forms are requested, so
  // the count stays at 0.
  std::u16string tooLong(513, u'あ');
  EXPECT_EQ(0, ref.IsKeywordExistFlexible(m_context, tooLong));
  EXPECT_EQ(0, g_forms.formLists) << "513 characters are not looked up flexibly";
  EXPECT_EQ(std::u16string(513, u'あ'), tooLong) << "nor replaced";

  std::u16string longest(512, u'あ');
  EXPECT_EQ(1, ref.IsKeywordExistFlexible(m_context, longest));
  // The keyword is passed by reference and replaced by the form that has the hit, so a caller that
  // needs its original text must keep a copy.
  EXPECT_EQ(u"行く", longest);

  // However many forms the list reports, entry 511 is the last one read.
  g_forms.formCount = 600;
  std::u16string other = u"来た";
  EXPECT_EQ(1, ref.IsKeywordExistFlexible(m_context, other)) << "and no read beyond the array";
  // One list for the keyword of 512 characters and one for 来た; the keyword of 513 asked for none.
  EXPECT_EQ(2, g_forms.formLists);
}

}  // namespace
