// The lines `quib keys` prints of an answer, over hand-made answers and
// side-candidate exports of the test's own.
#include "host/keys_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using quibhost::ReportClauses;
using quibhost::ReportCompletion;
using quibhost::ReportList;
using quibhost::ReportSideCandidates;

TEST(KeysReport, ClausesWithTheFocusedOneInBrackets) {
  const std::u16string text = u"私は記者です";
  DWORD starts[] = {0, 2, 6};
  WORD attrs[] = {1, 1, 2, 2, 2, 2};
  QUIBCEPACKET packet = {};
  packet.wDisplayValid = 1;
  packet.pCompText = const_cast<WCHAR*>(text.c_str());
  packet.wCompLen = static_cast<WORD>(text.size());
  packet.pCompAttr = attrs;
  packet.pCompClause = starts;
  packet.wCompClauseCount = 2;
  packet.wCursorPos = 6;
  EXPECT_EQ("clauses 私は|[記者です], cursor 6", ReportClauses(packet));
  // The part being delimited is the focus of the delimiting state.
  std::fill(attrs, attrs + 2, 8);
  std::fill(attrs + 2, attrs + 6, 3);
  EXPECT_EQ("clauses [私は]|記者です, cursor 6", ReportClauses(packet));
  // Typed, the part up to the delimiter shows as unconverted, the rest of
  // the delimited reading as input; behind a focused clause an unconverted
  // one is reading not yet converted.
  const struct {
    WORD first, second;
    const char* line;
  } focus[] = {
      {3, 0, "clauses [私は]|記者です, cursor 6"},
      {2, 3, "clauses [私は]|記者です, cursor 6"},
      {1, 3, "clauses 私は|[記者です], cursor 6"},
  };
  for (const auto& c : focus) {
    std::fill(attrs, attrs + 2, c.first);
    std::fill(attrs + 2, attrs + 6, c.second);
    EXPECT_EQ(c.line, ReportClauses(packet)) << c.first << " " << c.second;
  }
  // Reading input (typed attributes) shows no clauses.
  std::fill(attrs, attrs + 6, 0);
  EXPECT_EQ("", ReportClauses(packet));
  std::fill(attrs, attrs + 6, 1);
  starts[2] = 7;  // past the composition: nothing is made up
  EXPECT_EQ("", ReportClauses(packet));
  packet.wCompClauseCount = 0;
  EXPECT_EQ("", ReportClauses(packet));
}

// The side-candidate exports over a list of the test's own.
std::vector<std::pair<std::u16string, int>> g_side;
int SideCount(void*) { return static_cast<int>(g_side.size()); }
int SideText(void*, int index, WCHAR** text, int* type) {
  if (index < 0 || index >= static_cast<int>(g_side.size())) return 0;
  const std::u16string& t = g_side[index].first;
  *text = static_cast<WCHAR*>(std::malloc((t.size() + 1) * sizeof(WCHAR)));
  std::memcpy(*text, t.c_str(), (t.size() + 1) * sizeof(WCHAR));
  *type = g_side[index].second;
  return 1;
}

TEST(KeysReport, SideCandidatesAsTheExportsGiveThem) {
  quibhost::CoreExports core;
  core.GetBywayCandidate_DataNum = SideCount;
  core.GetBywayCandidate_StrAndType = SideText;
  g_side = {{u"漢字", 0x40}, {u"感じ\n", 0x280}};
  int list = 0;
  QUIBCEEXTRA extra = {};
  extra.pBywayCandidateMgr = &list;
  QUIBCEPACKET packet = {};
  packet.wDisplayValid = 1;
  packet.pExtra = &extra;
  const struct {
    SHORT event;
    std::string line;
  } cases[] = {
      {1, "side [\"漢字\" 0x40, \"感じ\\x0A\" 0x280]"},
      {3, "side [\"漢字\" 0x40, \"感じ\\x0A\" 0x280]"},
      {2, ""},  // gone
      {0, ""},
  };
  for (const auto& c : cases) {
    extra.nBywayEvent = c.event;
    EXPECT_EQ(c.line, ReportSideCandidates(core, packet)) << "event " << c.event;
  }
  extra.nBywayEvent = 1;
  g_side.clear();
  EXPECT_EQ("", ReportSideCandidates(core, packet));
}

TEST(KeysReport, TheOpenListWithItsSelectionAndGroupRange) {
  quibhost::TypeScreen screen;
  QUIBCEPACKET packet = {};
  packet.dwKohoGroupRange = 0x00050002;
  EXPECT_EQ("", ReportList(screen, packet)) << "no list open";
  screen.listOpen = true;
  // The whole list is reported, not the page the editor shows.
  screen.allCandidates = {u"記者", u"汽車"};
  screen.candidates = {u"汽車"};
  screen.selectedIndex = 1;
  screen.selected = 0;
  EXPECT_EQ("list [\"記者\" \"汽車\"], selected 1, group (2, 5)", ReportList(screen, packet));
  packet.dwKohoGroupRange = 0xFFFFFFFF;
  EXPECT_EQ("list [\"記者\" \"汽車\"], selected 1, group (-1, -1)", ReportList(screen, packet));
}

TEST(KeysReport, TheCompletionOfferedBesideTheComposition) {
  QUIBCEPACKET packet = {};
  WCHAR text[120] = {};
  packet.pAbbrevText = text;
  packet.wDisplayValid = 1;
  EXPECT_EQ("", ReportCompletion(packet)) << "empty: none offered";
  std::memcpy(text, u"会議室", 6);
  EXPECT_EQ("completion \"会議室\"", ReportCompletion(packet));
  packet.wDisplayValid = 0;
  EXPECT_EQ("", ReportCompletion(packet)) << "not filled by this request";
  // A text without its terminator is read no further than the session's
  // room.
  packet.wDisplayValid = 1;
  for (WCHAR& c : text) c = u'あ';
  std::string cut;
  for (int i = 0; i < 101; ++i) cut += "あ";
  EXPECT_EQ("completion \"" + cut + "\"", ReportCompletion(packet));
  packet.pAbbrevText = nullptr;
  EXPECT_EQ("", ReportCompletion(packet));
}

}  // namespace
