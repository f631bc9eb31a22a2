// Candidate choice, the co-occurrence learning record, the provisional
// pre-commit clause, the composition's limits of 100 clauses and 200
// notation bytes, and the co-occurrence data a partial commit keeps.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dic_session.h"
#include "key_session.h"

namespace {

using quibtest::Data;
using quibtest::Peer;

// Co-occurrence data of composition clause i: its texts at `at` in the
// text buffer.
void Cat(CConvertEngine* ce, int i, BYTE state, BYTE pos, const std::u16string& own,
         const std::u16string& other, int at) {
  // The two texts lie back to back, so other starts where own ends: with own 会議 (4 bytes) at 6,
  // other starts at 10. Offsets and lengths are stored as single bytes, so they have to stay below
  // 256, and a caller placing several clauses must choose `at` so that their texts do not overlap.
  ce->CatStatetbl[i] = state;
  ce->CatPostbl[i] = pos;
  ce->CatOwnptbl[i] = static_cast<BYTE>(at);
  ce->CatOwnLentbl[i] = static_cast<BYTE>(own.size() * 2);
  ce->CatOthptbl[i] = static_cast<BYTE>(at + own.size() * 2);
  ce->CatOthLentbl[i] = static_cast<BYTE>(other.size() * 2);
  std::memcpy(ce->CatValbuf + at, own.data(), own.size() * 2);
  std::memcpy(ce->CatValbuf + at + own.size() * 2, other.data(), other.size() * 2);
}

// len counts bytes, two to a UTF-16 unit, so it has to be even: 6 bytes give 3 units. Copying the
// bytes avoids reading the byte buffer through a wider pointer.
std::u16string Text(const BYTE* bytes, int len) {
  std::u16string t(len / 2, u'\0');
  std::memcpy(&t[0], bytes, len);
  return t;
}
std::u16string Text1(const CConvertEngine* ce) { return Text(ce->CatLearnKText1, ce->CatLearnKLen1); }
std::u16string Text2(const CConvertEngine* ce) { return Text(ce->CatLearnKText2, ce->CatLearnKLen2); }

class ChoiceTest : public quibtest::KeySession {};
// A partial commit learns its clauses: a session on dictionaries.
class PartialCommitTest : public quibtest::DicSession {};

TEST_F(ChoiceTest, ChoosingTheCandidateOfTheOpenListClosesIt) {
  Clauses({{u"ｷｼｬ", u"記者"}});
  Candidates({u"記者", u"汽車"}, 1);
  Compose(7, static_cast<short>(0x8011));
  Peer::Run(session_, 173);
  EXPECT_EQ(5u, ce_->pWordInfo[0].KohoSrc);
  EXPECT_EQ(kEditConverted, Data(session_).m_editState);
  // Closed means that both the candidate count and the current position are back at zero, while
  // the clause itself stays converted.
  EXPECT_EQ(0, Data(session_).m_kohoCount);
  EXPECT_EQ(0, Data(session_).m_kohoCurrent);
}

TEST_F(ChoiceTest, TheLearningRecordComesFromTheTablesOrFromTheClauseCommittedLast) {
  Clauses({{u"ｼｺﾞﾄ", u"仕事"}, {u"ｶｲｷﾞ", u"会議"}}, 1);
  Cat(ce_, 0, 2, 7, u"仕事", u"を", 0);
  Cat(ce_, 1, 3, 9, u"会議", u"に", 6);
  // The argument counts back from the focus, which is on clause 1: 0 records 会議 itself and 1
  // records 仕事 before it.
  Peer::SetCatLearnK(session_, 0);
  EXPECT_EQ(3, ce_->CatLearnKState);
  EXPECT_EQ(9, ce_->CatLearnKPos);
  EXPECT_EQ(u"会議", Text1(ce_));
  EXPECT_EQ(u"に", Text2(ce_));
  Peer::SetCatLearnK(session_, 1);
  EXPECT_EQ(2, ce_->CatLearnKState);
  EXPECT_EQ(u"仕事", Text1(ce_));
  EXPECT_EQ(u"を", Text2(ce_));

  // On the first clause the previous one is the clause committed last.
  auto& d = Data(session_);
  Clauses({{u"ｼｺﾞﾄ", u"仕事"}});
  // Entry 0 is the state, entry 1 the position and entry 3 the byte length of the clause's own
  // text. Of the 8 bytes 前日にを, the first 4 are therefore 前日 and the remaining 8 - 4 = 4 are にを.
  d.m_kakuCatInfo[0] = 4;
  d.m_kakuCatInfo[1] = 1;
  d.m_kakuCatInfo[3] = 4;
  d.m_kakuCatLen = 8;
  std::memcpy(d.m_kakuCatText, u"前日に", 6);
  std::memcpy(d.m_kakuCatText + 6, u"を", 2);
  Peer::SetCatLearnK(session_, 1);
  EXPECT_EQ(4, ce_->CatLearnKState);
  EXPECT_EQ(1, ce_->CatLearnKPos);
  EXPECT_EQ(u"前日", Text1(ce_));
  EXPECT_EQ(u"にを", Text2(ce_));

  // No state, or texts that do not lie in the buffer: nothing to learn.
  Clauses({{u"ｼｺﾞﾄ", u"仕事"}});
  Cat(ce_, 0, 0, 7, u"仕事", u"を", 0);
  Peer::SetCatLearnK(session_, 0);
  EXPECT_EQ(0, ce_->CatLearnKState);
  Cat(ce_, 0, 2, 7, u"仕事", u"を", 0);
  // The text を takes 2 bytes, so from offset 199 it would end at 201. The state has to stay 0
  // although the clause has a state of its own.
  ce_->CatOthptbl[0] = 199;
  Peer::SetCatLearnK(session_, 0);
  EXPECT_EQ(0, ce_->CatLearnKState) << "a text past the buffer is never copied";
}

TEST_F(PartialCommitTest, OneClauseKeepsItsCooccurrenceAndMoreOnlyTheirLength) {
  auto& d = Data(session_);
  for (short n : {1, 2}) {
    Clauses({{u"ｼｺﾞﾄ", u"仕事"}, {u"ﾉ", u"の"}, {u"ｶｲｷﾞ", u"会議"}});
    // Only clauses 0 and 2 are given data below. Clearing the states first makes sure that の has
    // none, which the check for n == 1 relies on.
    std::memset(ce_->CatStatetbl, 0, 101);
    Cat(ce_, 0, 2, 7, u"仕事", u"を", 0);
    Cat(ce_, 2, 3, 9, u"会議", u"に", 6);
    ASSERT_EQ(1, Peer::BlsiftKaku(session_, n));
    // The clause of 会議 now stands n places earlier, its texts in front.
    const int m = 2 - n;
    EXPECT_EQ(3, ce_->CatStatetbl[m]) << n;
    // 仕事を took the first 6 bytes and の none, so for either n the texts of 会議 move down by 6: its
    // own from 6 to 0, the other from 10 to 4.
    EXPECT_EQ(0, ce_->CatOwnptbl[m]) << n;
    EXPECT_EQ(4, ce_->CatOthptbl[m]) << n;
    EXPECT_EQ(u"会議に", Text(ce_->CatValbuf, 6)) << n;
    EXPECT_EQ(6, d.m_kakuCatLen) << n;
    if (n == 1) {
      EXPECT_EQ(2, d.m_kakuCatInfo[0]) << "one clause keeps its state";
      EXPECT_EQ(u"仕事を", Text(d.m_kakuCatText, 6));
      EXPECT_EQ(0, ce_->CatStatetbl[0]) << "the clause の has none";
    } else {
      EXPECT_EQ(0, d.m_kakuCatInfo[0]) << "two keep only their text length";
    }
  }
  // The next clause's learning takes the clause committed last.
  Clauses({{u"ｼｺﾞﾄ", u"仕事"}, {u"ｶｲｷﾞ", u"会議"}});
  std::memset(ce_->CatStatetbl, 0, 101);
  Cat(ce_, 0, 2, 7, u"仕事", u"を", 0);
  ASSERT_EQ(1, Peer::BlsiftKaku(session_, 1));
  // After the commit 会議 is the first clause, so the record can only come from what the commit
  // itself stored, not from the clause tables.
  Peer::SetCatLearnK(session_, 1);
  EXPECT_EQ(2, ce_->CatLearnKState);
  EXPECT_EQ(u"仕事", Text1(ce_));
  EXPECT_EQ(u"を", Text2(ce_));
}

TEST_F(PartialCommitTest, InAutomaticConversionItMayBeUndone) {
  for (short mode : {0, 2}) {
    Clauses({{u"ｼｺﾞﾄ", u"仕事"}, {u"ｶｲｷﾞ", u"会議"}});
    ce_->HenMode = mode;
    Data(session_).m_undoBubun = 0;
    ASSERT_EQ(1, Peer::BlsiftKaku(session_, 1));
    EXPECT_EQ(mode == 2 ? 1 : 0, Data(session_).m_undoBubun) << "conversion mode " << mode;
  }
}

TEST_F(ChoiceTest, UndoOfACommitMovesTheLearningEntriesBehindTheCommittedClauses) {
  Clauses({{u"ｼｺﾞﾄ", u"仕事"}, {u"ｶｲｷﾞ", u"会議"}, {u"ﾆ", u"に"}});
  for (int i = 0; i < 3; ++i) ce_->bunGakuTbl[i] = static_cast<short>(i + 1);
  ce_->DecBunsetuCnt = 2;
  ce_->DEC_KanaStopTbl[0] = 0;
  ce_->DEC_KanaStopTbl[1] = 4;
  ce_->DEC_WordInfo[0].MaxJiritsuLen = 3;
  ce_->DEC_WordInfo[0].JiritsuLen = 2;
  Data(session_).m_svfkactrRm = 9;
  Peer::BrsiftGaku(session_, 0, 0);
  // The two committed clauses come back in front, so the entries 1, 2, 3 move up by DecBunsetuCnt
  // = 2 and the places they leave are zeroed.
  EXPECT_EQ((std::vector<short>{0, 0, 1, 2, 3}),
            std::vector<short>(ce_->bunGakuTbl, ce_->bunGakuTbl + 5));
  EXPECT_EQ(ce_->SysDicFileNo, ce_->bunGakuTblDic[0]);
  EXPECT_EQ(4, Data(session_).m_svfkactr);
  // It was set to 9 beforehand so that the 0 shows a real reset.
  EXPECT_EQ(0, Data(session_).m_svfkactrRm);
  EXPECT_EQ(3, Data(session_).m_svMaxJiritsuLen);
  EXPECT_EQ(2, Data(session_).m_svJiritsuLen);
}

TEST_F(ChoiceTest, TheProvisionalPreCommitClause) {
  const struct {
    const char* what;
    short henMode, focus;
    int lastReading;  // reading bytes of the last clause
    DWORD word;
    // Expected PreKariFlg: 0 when no clause is taken, 1 when one is taken with its part of speech,
    // 2 when one is taken without it.
    short flag;
  } cases[] = {
      {"converting while typing: the last clause", 2, 0, 60, 0x100, 1},
      {"a last clause of 61 reading bytes: none", 2, 0, 61, 0x100, 0},
      {"a word of its own kind keeps no part of speech", 2, 0, 3, 0x2000000, 2},
      {"otherwise the clause before the focus", 0, 1, 61, 0x100, 1},
      {"with the focus on the first clause: none", 0, 0, 3, 0x100, 0},
  };
  for (const auto& c : cases) {
    Clauses({{u"ｶｲｷﾞ", u"会議"}, {std::u16string(c.lastReading, u'ｱ'), u"亜"}}, c.focus);
    ce_->HenMode = c.henMode;
    ce_->PreKakuFlg = 1;
    ce_->PreKariFlg = 0;
    for (int i = 0; i < 2; ++i) {
      // Both clauses get the same word and part of speech, so only the reading and the notation
      // can tell which of them was taken.
      ce_->WordInfo[i].TangoNo = c.word;
      ce_->WordInfo[i].HinsiInfo[3] = 0x44;
    }
    // The filler makes a cleared table visible: in the cases expecting 0, a table left untouched
    // would still hold 0x77.
    std::memset(ce_->m_PreKaku[1].abyHinsi, 0x77, HINSI_TBL_SIZE);
    Peer::PreKariSet(session_);
    EXPECT_EQ(c.flag, ce_->PreKariFlg) << c.what;
    // Only the 61-byte case in mode 2 clears this flag. In mode 0 the last clause is just as long,
    // but the clause taken is the one before the focus, whose reading has 4 bytes.
    EXPECT_EQ(c.lastReading > 60 && c.henMode == 2 ? 0 : 1, ce_->PreKakuFlg) << c.what;
    const PRE_KAKU& p = ce_->m_PreKaku[1];
    EXPECT_EQ(c.flag == 1 ? 0x44 : 0, p.abyHinsi[3]) << c.what;
    if (c.flag == 1 && c.henMode == 0) {
      EXPECT_EQ(4, p.byYomiLen);
      EXPECT_EQ(u"会議", std::u16string(reinterpret_cast<const char16_t*>(p.wzHyoki)));
    }
  }
}

TEST_F(ChoiceTest, TheHundredAndFirstClauseGoesFirst) {
  std::vector<Clause> clauses(100, Clause{u"ｱ", u"亜"});
  // With the focus on clause 50, 50 clauses lie before it and 50 count as current. CurBunsetuNum
  // covers only the latter.
  Clauses(clauses, 50);
  Peer::EndBstDelCheck(session_, 0);
  EXPECT_EQ(50, ce_->CurBunsetuNum) << "100 clauses fit";
  // The second argument is the number of clauses about to be added: 100 + 1 is one too many, so
  // one current clause goes. Each has one reading byte and two notation bytes, hence 49 and 98
  // below.
  Peer::EndBstDelCheck(session_, 1);
  EXPECT_EQ(49, ce_->CurBunsetuNum);
  EXPECT_EQ(49, ce_->CurKanaLen);
  EXPECT_EQ(49, ce_->CurRomaLen);
  EXPECT_EQ(98, ce_->CurMentionLen);
  // Now 99 + 60 is 59 over the limit, but only 49 current clauses are left to drop, so the count
  // stops at 0.
  Peer::EndBstDelCheck(session_, 60);
  EXPECT_EQ(0, ce_->CurBunsetuNum) << "only the current clauses are dropped";
}

TEST_F(ChoiceTest, TheNotationIsCutAtTwoHundredBytesNeverInsideAPair) {
  const struct {
    const char* what;
    int committedUnits;  // notation of the clause before the focus
    int units;           // the focused clause's notation
    int pairAt;          // unit index of a surrogate pair's high half, -1 none
    short cut;
  } cases[] = {
      {"202 bytes, nothing before: 200", 0, 101, -1, 200},
      {"a pair across 200 bytes: 198", 0, 101, 99, 198},
      {"10 bytes before: 190", 5, 96, -1, 190},
      {"10 bytes before, a pair at the cut: left out whole", 5, 96, 94, 188},
      {"a pair just before the cut stays", 5, 96, 93, 190},
      {"within the limit: unchanged", 5, 80, 79, 160},
  };
  // The room is 200 bytes less the notation before the focus: 5 units leave 190. A pair at unit 94
  // fills bytes 188 to 191 and would be split there, so the cut falls back to 188; one at unit 93
  // ends exactly at 190 and stays.
  for (const auto& c : cases) {
    std::vector<Clause> clauses;
    if (c.committedUnits > 0) clauses.push_back({u"ｱ", std::u16string(c.committedUnits, u'亜')});
    clauses.push_back({u"ｶ", u"課"});
    Clauses(clauses, static_cast<short>(clauses.size() - 1));
    Candidates({u"課", u"下"}, 1);
    std::u16string text(c.units, u'字');
    if (c.pairAt >= 0) {
      text[c.pairAt] = 0xD840;
      text[c.pairAt + 1] = 0xDC0B;
    }
    // The call gets only the text pointer, so the uncut length has to be in place before it.
    ce_->CurMentionLen = static_cast<short>(2 * c.units);
    Peer::Bst1stOverProc(session_, reinterpret_cast<const WCHAR*>(text.data()));
    EXPECT_EQ(c.cut, ce_->CurMentionLen) << c.what;
    // The clause's end in the stop table has to agree with the shortened length, or the clause
    // would reach past its notation.
    EXPECT_EQ(c.cut, ce_->pMentionStopTbl[1]) << c.what;
    // Both bits must be set on candidate 1, also when nothing was cut; the other bits are not
    // checked.
    EXPECT_EQ(0x84000000u, ce_->KohoTable[1].TangoNo & 0x84000000u) << c.what;
  }
}

}  // namespace
