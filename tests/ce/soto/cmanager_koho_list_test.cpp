// The candidate list of the focused clause: appending within the table's
// and the text buffer's limits, moving a candidate with its group, the
// pages of the candidate window and the first entry made from the clause.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "key_session.h"

namespace {

using quibtest::Data;
using quibtest::Peer;

// Puts a known list into the candidate table and its text buffer, calls one list routine through
// Peer, and reads the result back from the raw table entries. List fills both stores and Text and
// Texts turn entries back into strings, so a check fails if either an entry's offset or its length
// is wrong. The session and its tables are shared by all steps of a test, so List is called again
// wherever a step needs a fresh start.
class KohoListTest : public quibtest::KeySession {
 protected:
  // HyokiPos is a byte offset into KohoBuf and WordHyoLen a byte count, hence the halving to get
  // UTF-16 units.
  std::u16string Text(int i) const {
    const HTBL& e = ce_->KohoTable[i];
    return std::u16string(reinterpret_cast<const char16_t*>(ce_->KohoBuf + e.HyokiPos),
                          e.WordHyoLen / 2);
  }
  std::vector<std::u16string> Texts() const {
    std::vector<std::u16string> out;
    for (int i = 0; i < Data(session_).m_kohoCount; ++i) out.push_back(Text(i));
    return out;
  }
  void List(const std::vector<std::u16string>& texts) {
    Candidates(texts);
    // KohoBufUsed must equal the bytes of all texts, two per unit, because an append writes its
    // text at that offset. One 字 gives 2, so the next text starts at byte 2.
    int used = 0;
    for (const auto& t : texts) used += static_cast<int>(2 * t.size());
    ce_->KohoBufUsed = static_cast<short>(used);
  }
};

TEST_F(KohoListTest, AppendingStopsAtFourHundredEntriesAndAtTheEndOfTheTextBuffer) {
  List(std::vector<std::u16string>(399, u"字"));
  EXPECT_EQ(1, Peer::KohoListAdd(session_, 1, u"後", 0, 399)) << "the 400th entry";
  EXPECT_EQ(400, Data(session_).m_kohoCount);
  EXPECT_EQ(0, Peer::KohoListAdd(session_, 1, u"外", 0, 400)) << "no 401st";
  EXPECT_EQ(400, Data(session_).m_kohoCount);
  EXPECT_EQ(u"後", Text(399));
  EXPECT_EQ(0x4000000u, ce_->KohoTable[399].TangoNo) << "marked as appended";

  // A one-unit text asks for 15 bytes of room and takes 2.
  const struct {
    short used;
    int added;
  } cases[] = {{CConvertEngine::kKohoBufMaxBytes - 15, 1}, {CConvertEngine::kKohoBufMaxBytes - 14, 0}};
  for (const auto& c : cases) {
    List({u"字"});
    // The size requested is one byte below the accepted row's used count, so that append needs
    // more room than was asked for here.
    ASSERT_EQ(1, ce_->ResizeKohoBuf(CConvertEngine::kKohoBufMaxBytes - 16));
    ce_->KohoBufUsed = c.used;
    EXPECT_EQ(c.added, Peer::KohoListAdd(session_, 1, u"後", 0, 1)) << c.used;
    if (c.added == 0) continue;
    EXPECT_EQ(2, ce_->KohoTable[1].WordHyoLen);
    EXPECT_EQ(c.used, ce_->KohoTable[1].HyokiPos);
    EXPECT_EQ(c.used + 2, ce_->KohoBufUsed);
  }

  // An entry's length is one byte: a longer text is kept to 127 units.
  List({u"字"});
  // 200 units would be 400 bytes. The largest whole number of units a byte-sized length can hold
  // is 127, which is 254 bytes.
  const std::u16string longText(200, u'長');
  ASSERT_EQ(1, Peer::KohoListAdd(session_, 200, reinterpret_cast<const WCHAR*>(longText.c_str()), 0, 1));
  EXPECT_EQ(254, ce_->KohoTable[1].WordHyoLen);
  EXPECT_EQ(2 + 254, ce_->KohoBufUsed);
}

TEST_F(KohoListTest, AMovedGroupHeadTakesItsMembersAndEveryMemberFindsItsHead) {
  // Two groups (key 5: A a1 a2, key 7: B b1) and an entry whose link word
  // holds a usage-example id, not a head.
  auto setUp = [&] {
    List({u"A", u"a1", u"a2", u"B", u"b1", u"C"});
    const DWORD member = 0x1000000;
    // A member carries its head's number plus the member bit, and its GroupTop is the head's index
    // counted from 1: A at index 0 gives 1, B at index 3 gives 4. C lacks the member bit, so its
    // 0x7FFF must survive every move unchanged.
    const struct {
      DWORD tangoNo;
      SHORT groupTop;
    } rows[] = {{5, 0}, {member | 5, 1}, {member | 5, 1}, {7, 0}, {member | 7, 4}, {9, 0x7FFF}};
    for (int i = 0; i < 6; ++i) {
      ce_->KohoTable[i].TangoNo = rows[i].tangoNo;
      ce_->KohoTable[i].GroupTop = rows[i].groupTop;
    }
  };
  auto links = [&] {
    std::vector<SHORT> out;
    for (int i = 0; i < 6; ++i) out.push_back(ce_->KohoTable[i].GroupTop);
    return out;
  };
  // Moving A from 0 to 5 puts its group at 3 to 5, so its members' links go from 1 to 4, while B
  // slides to 0 and b1's link drops from 4 to 1.
  const struct {
    const char* what;
    short from, to;
    std::vector<std::u16string> order;
    std::vector<SHORT> groupTop;
  } cases[] = {
      {"forwards: the group ends at the target", 0, 5, {u"B", u"b1", u"C", u"A", u"a1", u"a2"},
       {0, 1, 0x7FFF, 0, 4, 4}},
      {"backwards: the group starts at the target", 3, 0, {u"B", u"b1", u"A", u"a1", u"a2", u"C"},
       {0, 1, 0, 3, 3, 0x7FFF}},
      {"onto itself", 2, 2, {u"A", u"a1", u"a2", u"B", u"b1", u"C"}, {0, 1, 1, 0, 4, 0x7FFF}},
  };
  for (const auto& c : cases) {
    setUp();
    Peer::KohoListShift(session_, c.from, c.to);
    EXPECT_EQ(c.order, Texts()) << c.what;
    EXPECT_EQ(c.groupTop, links()) << c.what;
  }
  List({u"A"});
  Peer::KohoListShift(session_, 0, 0);
  EXPECT_EQ(std::vector<std::u16string>{u"A"}, Texts()) << "a list of one";
}

TEST_F(KohoListTest, PagesHoldWhatFitsAtLeastOneCandidateAndGoBackFromTheFirst) {
  // Widths are the notation's bytes and 4: 6, 6, 6, 22, 6, 6; a page takes
  // 20 bytes and at most three candidates.
  List({u"あ", u"い", u"う", u"えええええええええ", u"お", u"か"});
  Data(session_).m_kohoPageWidth = 20;
  Data(session_).m_kohoPageMax = 3;
  // Only the cursor is set here; the page bounds stay from the call before. The expectations below
  // therefore depend on their order.
  auto page = [&](int cursor) {
    Data(session_).m_kohoCurrent = static_cast<WORD>(cursor);
    Peer::SnppSet(session_);
    return std::make_pair(int{Data(session_).m_kohoPageTop}, int{Data(session_).m_kohoPageEnd});
  };
  // Three candidates take 18 of the 20 bytes and also reach the limit of three.
  EXPECT_EQ(std::make_pair(0, 3), page(0));
  EXPECT_EQ(std::make_pair(3, 4), page(3)) << "too wide for a page: alone on its own";
  EXPECT_EQ(std::make_pair(4, 6), page(4));
  EXPECT_EQ(std::make_pair(3, 4), page(3)) << "back from the first of a page: the page before";
  EXPECT_EQ(std::make_pair(0, 3), page(2)) << "laid out again from the first candidate";
}

TEST_F(KohoListTest, TheFirstEntryIsTheClauseUnlessAShortListIsBeingExtended) {
  Clauses({{u"ｶﾝｼﾞ", u"漢字"}});
  HTBL2& w = ce_->WordInfo[0];
  w.TangoNo = 0x1234;
  w.Kakari = 3;
  w.TangoFlag = 2;
  w.TangoExt[0] = 7;
  w.TangoExt[1] = 8;
  // Two entries are already present, so the count of 1 below shows that the list was started
  // afresh.
  List({u"前", u"次"});
  Peer::SetSepKohoData(session_, 0);
  ASSERT_EQ(1, ce_->KohoCount);
  const HTBL& e = ce_->KohoTable[0];
  EXPECT_EQ(u"漢字", Text(0));
  EXPECT_EQ(0x1234u, e.TangoNo);
  EXPECT_EQ(3, e.Kakari);
  ASSERT_EQ(2, e.CmntLen) << "the word's extra bytes lie behind its notation";
  // 漢字 takes four bytes, so the extra bytes follow at offsets 4 and 5.
  EXPECT_EQ(7, ce_->KohoBuf[e.HyokiPos + 4]);
  EXPECT_EQ(8, ce_->KohoBuf[e.HyokiPos + 5]);

  List({u"前", u"次"});
  // Both the reading state and the extend mode are set before the call. The count still falls from
  // 2 to 1, but entry 0 is not overwritten with 漢字.
  Data(session_).m_editState = kEditClauseReading;
  ce_->SetKohoExtendMode(1);
  Peer::SetSepKohoData(session_, 0);
  EXPECT_EQ(1, ce_->KohoCount);
  EXPECT_EQ(u"前", Text(0)) << "the short list's first entry stays";
}

}  // namespace
