// The comment manager's usage-example comments and its proof-reading
// comment data: identifiers of the examples, their lines, their order by
// the candidate table; the list of comment-data objects by clause, and the
// run of a clause's objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/htbl.h"
#include "ce/naka/analysis.h"
#include "ce/naka/bunsetu.h"
#include "ce/naka/cmnt_manager.h"
#include "ce/naka/kousei_cmnt_data.h"
#include "ce/naka/prf_records.h"
#include "ce/naka/cmnt_record.h"
#include "ce/soto/key_session.h"
#include "ce/yourei_comment.h"

namespace {

using quibtest::Data;

using Record = quibtest::CmntRecord;

// Copies each line into a string of its own, so the result does not depend on the manager keeping
// the comment.
std::vector<std::u16string> Lines(const CYoureiComment& c) {
  std::vector<std::u16string> out;
  for (int i = 0; i < c.GetYoureiLineNum(); ++i) out.emplace_back(c.GetYoureiStr(i));
  return out;
}

// The first text gets identifier 0x7FFF and each new text the next lower one, while the
// sub-identifier counts up within a text. The second argument decides about repeats: 0 skips a
// pair that is already there, 1 adds it again under the next sub-identifier, here 2.
TEST(CmntManagerTest, ExamplesOfOneTextShareTheirIdentifier) {
  CCmntManager m(nullptr, nullptr, nullptr);
  EXPECT_EQ(nullptr, m.getYoureiCmnt());
  const Record a(7, u"保証", {u"保証人"});
  m.addYoureiCmnt(a.get, 0);
  m.addYoureiCmnt(a.get, 0);
  ASSERT_NE(nullptr, m.getYoureiCmnt());
  ASSERT_EQ(1u, m.getYoureiCmnt()->size()) << "the same pair is not added twice";
  EXPECT_EQ(0x7FFF, (*m.getYoureiCmnt())[0]->GetYoureiID());
  EXPECT_EQ(1, (*m.getYoureiCmnt())[0]->GetYoureiSubID());
  m.addYoureiCmnt(a.get, 1);
  ASSERT_EQ(2u, m.getYoureiCmnt()->size()) << "again: once more";
  EXPECT_EQ(0x7FFF, (*m.getYoureiCmnt())[1]->GetYoureiID());
  EXPECT_EQ(2, (*m.getYoureiCmnt())[1]->GetYoureiSubID());

  const Record b(7, u"保障", {u"安全保障"}), empty(15, u"", {u"x"});
  EXPECT_EQ(0x7FFE, m.getYoureiID(b.get)) << "the next text counts down";
  EXPECT_EQ(0x7FFF, m.getYoureiID(a.get));
  EXPECT_EQ(3, m.getYoureiSubID(empty.get));
  // A record of kind 6 brings its numbers along as the two characters of its text, identifier
  // first, so nothing is counted for it.
  const Record stored(6, std::u16string{static_cast<char16_t>(12), static_cast<char16_t>(3)});
  EXPECT_EQ(12, m.getYoureiID(stored.get));
  EXPECT_EQ(3, m.getYoureiSubID(stored.get));
  EXPECT_EQ(0, m.getYoureiID(Record(255, u"x").get));

  // Clearing restarts the numbering too: the text that was given 0x7FFE above now takes 0x7FFF.
  m.initYoureiCmnt();
  EXPECT_EQ(nullptr, m.getYoureiCmnt());
  EXPECT_EQ(0x7FFF, m.getYoureiID(b.get)) << "the texts went with the comments";
}

TEST(CmntManagerTest, ExampleLinesAndTheirAttributes) {
  CCmntManager m(nullptr, nullptr, nullptr);
  // The attribute is joined on as a separate character because e and f are hex digits and would be
  // read as part of a \x05 escape in the same literal.
  const std::u16string escaped = std::u16string(u"\x1B") + char16_t{0x05} + u"ef";
  // The line separator is a backslash followed by the letter n, two characters. The entries are
  // joined before they are split, so the first one yields two lines, and the last one only ends
  // "ef".
  const Record r(7, u"見出し", {u"ab\\ncd\\n", escaped, u"\\n"});
  m.addYoureiCmnt(r.get, 0);
  ASSERT_NE(nullptr, m.getYoureiCmnt());
  const CYoureiComment& c = *(*m.getYoureiCmnt())[0];
  EXPECT_EQ(u"見出し", std::u16string(c.GetMidashiStr()));
  EXPECT_EQ((std::vector<std::u16string>{u"ab", u"cd", u"ef"}), Lines(c));
  EXPECT_EQ(0, c.GetYoureiStrAttrib(0));
  // The escape character and its attribute are taken out of the text. 0x05 has bit 0 and bit 2
  // set, which gives 1 + 256.
  EXPECT_EQ(257, c.GetYoureiStrAttrib(2));

  // The attribute of an escape's character: bit 0 alone gives 1, the
  // next two bits add 256 or 512.
  const struct {
    WCHAR a;
    // Two set bits of one pair cancel out: 0x03 gives 0, and 0x0D, with both upper bits set, keeps
    // only the 1 of bit 0.
    int attribute;
  } cases[] = {{0x00, 0}, {0x01, 1}, {0x03, 0}, {0x04, 256}, {0x05, 257}, {0x09, 513}, {0x0D, 1}};
  for (const auto& c2 : cases) EXPECT_EQ(c2.attribute, CCmntManager::getCmntAttribute(c2.a)) << c2.a;

  // A record without heading or without lines makes no comment.
  CCmntManager n(nullptr, nullptr, nullptr);
  n.addYoureiCmnt(Record(7, u"", {u"x"}).get, 0);
  n.addYoureiCmnt(Record(7, u"見出し").get, 0);
  EXPECT_EQ(nullptr, n.getYoureiCmnt());
}

TEST(CmntManagerTest, LinesPastTheConcatenationBufferAreCutNotOverrun) {
  CCmntManager m(nullptr, nullptr, nullptr);
  std::vector<std::u16string> lines;
  for (char16_t c : std::u16string(u"abcde")) lines.push_back(std::u16string(100, c) + u"\\n");
  // Five lines of 102 units: 510, more than the 501 units the manager
  // joins; the last is cut short rather than written past the buffer.
  const Record r(7, u"長い", lines);
  m.addYoureiCmnt(r.get, 0);
  ASSERT_NE(nullptr, m.getYoureiCmnt());
  const std::vector<std::u16string> got = Lines(*(*m.getYoureiCmnt())[0]);
  ASSERT_EQ(5u, got.size());
  EXPECT_EQ(std::u16string(100, u'd'), got[3]);
  // Four lines of 100 characters with their two-character separators fill 408 of the 501 units,
  // which leaves 93 for the fifth. It loses its separator but still counts as a line.
  EXPECT_EQ(std::u16string(93, u'e'), got[4]);
}

TEST(CmntManagerTest, ExamplesFollowTheOrderOfTheirFirstCandidate) {
  CCmntManager m(nullptr, nullptr, nullptr);
  const Record a(7, u"A", {u"a"}), b(7, u"B", {u"b"}), c(7, u"C", {u"c"});
  m.addYoureiCmnt(a.get, 0);  // 0x7FFF
  m.addYoureiCmnt(b.get, 0);  // 0x7FFE
  m.addYoureiCmnt(c.get, 0);  // 0x7FFD
  HTBL rows[4];
  for (HTBL& row : rows) row.clear();
  rows[0].GroupTop = 0x7FFE, rows[0].GroupSub = 1;
  rows[1].GroupTop = 0x7FFF, rows[1].GroupSub = 1;
  rows[1].TangoNo = 0x01000000;  // a substitute: takes no part
  rows[2].GroupTop = 0x7FFF, rows[2].GroupSub = 1;
  rows[3].GroupTop = 0x7FFE, rows[3].GroupSub = 1;

  m.sortYoureiCmnt(rows, 1);
  EXPECT_EQ(3u, m.getYoureiCmnt()->size()) << "one row changes nothing";
  // Sorting also filters. B comes first through row 0 and A second through row 2; the repeat of B
  // in row 3 adds nothing, and C is dropped.
  m.sortYoureiCmnt(rows, 4);
  ASSERT_EQ(2u, m.getYoureiCmnt()->size()) << "C names no row";
  EXPECT_EQ(0x7FFE, (*m.getYoureiCmnt())[0]->GetYoureiID());
  EXPECT_EQ(0x7FFF, (*m.getYoureiCmnt())[1]->GetYoureiID());

  CCmntManager one(nullptr, nullptr, nullptr);
  // Numbering belongs to the manager: as the first text here, C gets 0x7FFF instead of the 0x7FFD
  // it had above.
  one.addYoureiCmnt(c.get, 0);
  one.sortYoureiCmnt(rows, 4);
  EXPECT_EQ(1u, one.getYoureiCmnt()->size()) << "one comment stays, named or not";
}

// The clause indexes of a list, in order.
std::vector<int> Clauses(CKouseiCmntDataList& list) {
  std::vector<int> out;
  // The list keeps the walking position itself, so a second walk must not be started inside this
  // one.
  for (CKouseiCmntData* d = list.first(); d != nullptr; d = list.next()) out.push_back(d->GetClause());
  return out;
}

TEST(KouseiCmntDataListTest, ObjectsStayInClauseOrder) {
  CKouseiCmntDataList list;
  const Record misuse(5, u"誤用"), tip(12, u"ヒント"), user(255, u"x");
  for (int k : {5, 1, 3}) list.appendAt(nullptr, k, misuse.get);
  list.appendAt(nullptr, 3, tip.get);
  list.appendAt(nullptr, 2, user.get);  // no proof-reading kind: nothing
  EXPECT_EQ((std::vector<int>{1, 3, 3, 5}), Clauses(list));
  ASSERT_NE(nullptr, list.getFirst(3));
  // getNext goes on from the object getFirst stopped at, so this call has to come before the two
  // getNext calls: they give the tip and then null.
  EXPECT_EQ(5, list.getFirst(3)->GetKind());
  EXPECT_EQ(12, list.getNext(3)->GetKind()) << "added later, after the first of its clause";
  EXPECT_EQ(nullptr, list.getNext(3));
  EXPECT_EQ(nullptr, list.getFirst(2)) << "none of clause 2, though later clauses have some";

  CKouseiCmntDataList moved;
  for (int k : {0, 1, 2, 4}) moved.appendAt(nullptr, k, misuse.get);
  moved.moveLeft(0);
  EXPECT_EQ((std::vector<int>{0, 1, 2, 4}), Clauses(moved));
  // Clause numbers drop by two: 0 and 1 fall off the front, 2 becomes 0 and 4 becomes 2.
  moved.moveLeft(2);
  EXPECT_EQ((std::vector<int>{0, 2}), Clauses(moved));
  // Unlike moveLeft, clearing one clause leaves the numbers of the others alone.
  moved.clearAt(0);
  EXPECT_EQ((std::vector<int>{2}), Clauses(moved));
  // Removes clause 3 and everything after it, here both objects of clause 3 and the one of clause
  // 5.
  list.clearFrom(3);
  EXPECT_EQ((std::vector<int>{1}), Clauses(list));
}

TEST(KouseiCmntDataTest, ARecordOfSixSubstitutionsIsOfNoKindAndNeverMatches) {
  Record six(5, u"誤用", {u"a", u"b", u"c", u"d", u"e"});
  // Only the count is raised; five texts were supplied. The object still enters the list, but
  // reports kind 0 instead of the record's 5.
  six.get.wRelatedCount = 6;
  CKouseiCmntDataList list;
  list.appendAt(nullptr, 0, six.get);
  ASSERT_NE(nullptr, list.getFirst(0));
  EXPECT_EQ(0, list.getFirst(0)->GetKind());
  CBunsetu view(nullptr, nullptr);
  EXPECT_EQ(0, list.getFirst(0)->DoProof(nullptr, nullptr, view));
}

TEST(KouseiCmntDataTest, FieldsAndHalfWidthReadings) {
  // The field length runs up to the comma, or to the end of the text when there is none.
  EXPECT_EQ(3, CKouseiCmntData::GetKouseiDataField(u"abc,de"));
  EXPECT_EQ(2, CKouseiCmntData::GetKouseiDataField(u"ab"));
  // The literal is split because the digit 1 would otherwise extend the hex escape. Each
  // half-width character becomes one byte, U+FF71 giving 0xB1, and a zero byte follows. The caller
  // frees the array with delete[].
  unsigned char* r = CKouseiCmntData::HalfWidthWideCharToChar(u"\xFF71" u"1", 2);
  ASSERT_NE(nullptr, r);
  EXPECT_EQ(0xB1, r[0]);
  EXPECT_EQ('1', r[1]);
  EXPECT_EQ(0, r[2]);
  delete[] r;
  EXPECT_EQ(nullptr, CKouseiCmntData::HalfWidthWideCharToChar(u"\x3042", 1));
}

// A comment-data object whose condition holds with a match that starts at
// a given clause, and that records the comments it sets.
class Matching : public CKouseiCmntData {
 public:
  Matching(const tagCMNTGET& record, short clause, short start, bool replace,
           std::vector<int>* set)
      : CKouseiCmntData(nullptr, clause, record), start_(start), replace_(replace), set_(set) {}
  bool IsValidID() const override { return true; }
  // Holds whatever the arguments are, and reports the match start and replacement flag chosen by
  // the test, so PrfChkKouseiCmnt can be checked without real comment conditions.
  int DoCheck(const CAnalysis*, const CConvertEngine*, const CBunsetu&) override {
    m_nMatchStart = start_;
    m_bReplaceAvail = replace_ ? 1 : 0;
    return 1;
  }
  int SetComment(const CAnalysis*, const CConvertEngine*, const CBunsetu&, tag_PRF_EXPLAININFO&,
                 int, const tag_KEITAISO*) override {
    // Records the match start rather than the clause, since two objects of the same clause can
    // only be told apart by it.
    set_->push_back(start_);
    return 1;
  }

 private:
  short start_;
  bool replace_;
  std::vector<int>* set_;
};

class PrfChkKouseiCmntTest : public quibtest::KeySession {
 protected:
  void SetUp() override {
    KeySession::SetUp();
    ce_->PreKakuFlg = 0;
    // Makes clauses 0 to 4, so the highest clause the tests run exists. This is the session's own
    // member, not the list helper above.
    Clauses({{u"ｱ", u"亜"}, {u"ｲ", u"意"}, {u"ｳ", u"宇"}, {u"ｴ", u"絵"}, {u"ｵ", u"尾"}});
    analysis_ = Data(session_).m_pAnalysis;
    ASSERT_NE(nullptr, analysis_);
    list_ = &Data(session_).m_pCmntManager->KouseiCmntDataList();
    list_->init();
  }
  // Runs the objects of clause k; the flags into *flags.
  int Run(short k, DWORD* flags) {
    tag_PRF_EXPLAININFO explain;
    CBunsetu view(ce_, session_, k);
    return analysis_->PrfChkKouseiCmnt(view, *flags, 0, nullptr, explain);
  }
  void Add(WORD kind, short clause, short start, bool replace = false) {
    // Moves the list's position to the end first, so that objects stand in the order they were
    // added.
    list_->first();
    while (list_->next() != nullptr) {
    }
    list_->append(new Matching(Record(kind, u"x").get, clause, start, replace, &set_));
  }

  CAnalysis* analysis_ = nullptr;
  CKouseiCmntDataList* list_ = nullptr;
  std::vector<int> set_;
};

TEST_F(PrfChkKouseiCmntTest, OfTwoNameChangesOnlyTheEarlierMatchSpeaks) {
  // The later match is added first, which shows that the match start decides and not the order in
  // the list.
  Add(10, 4, 4);
  Add(10, 4, 2);
  DWORD flags = 0xFF;
  EXPECT_EQ(1, Run(4, &flags));
  EXPECT_EQ((std::vector<int>{2}), set_);
  // The bits set beforehand are cleared, and a name change sets none of its own.
  EXPECT_EQ(0u, flags);
}

TEST_F(PrfChkKouseiCmntTest, TheReplacementBitsOfTheCommentsSet) {
  const struct {
    const char* what;
    WORD kind;
    bool replace;
    // Kind 5 gives 2 and kind 11 gives 1 without a replacement being reported; kind 12 gives 1
    // only when the check reported one.
    DWORD flags;
  } cases[] = {
      {"a misuse to insert", 5, false, 2},
      {"a misuse with its replacement list", 11, false, 1},
      {"a correction found", 12, true, 1},
      {"a tip without one", 12, false, 0},
  };
  for (const auto& c : cases) {
    // The list and the record of set comments outlive a case, so both are emptied before the next
    // object is added.
    list_->init();
    set_.clear();
    Add(c.kind, 1, 1, c.replace);
    DWORD flags = 0;
    EXPECT_EQ(1, Run(1, &flags)) << c.what;
    EXPECT_EQ(c.flags, flags) << c.what;
  }
  DWORD flags = 0;
  EXPECT_EQ(0, Run(2, &flags)) << "a clause without objects";
}

TEST_F(PrfChkKouseiCmntTest, NoHomophoneHintWhileItsCandidatesAreChosen) {
  Add(14, 0, 0);
  DWORD flags = 0;
  // Only the edit state differs between the two runs. The object stays in the list while it is
  // held back, and speaks once the state changes.
  Data(session_).m_editState = kEditCandidateList;
  EXPECT_EQ(0, Run(0, &flags)) << "the list of the focused clause is open";
  Data(session_).m_editState = kEditConverted;
  EXPECT_EQ(1, Run(0, &flags));
}

}  // namespace
