// The open-time settings and the whole-state exchange with the open
// parameters.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ce/convert_engine.h"
#include "ce/soto/cmanager.h"
#include "ce/soto/if.h"
#include "manager_peer.h"
#include "support/hosted_test.h"

namespace {

using quibtest::Data;

// Each test fills parm_, opens a session with it and then looks at the result, either through
// Status() or directly in the session's data. The destructor closes whatever session_ still points
// to, so a test that closes the session itself must set session_ back to null.
class AllStateTest : public quibtest::HostedTest {
 protected:
  AllStateTest() { Blank(&parm_); }
  ~AllStateTest() override {
    if (session_ != nullptr) QUIBclose(session_);
  }
  // A field left at all ones counts as not given, so a test sets only the fields it is about.
  // dwSharedMap is the exception and is set to 0.
  static void Blank(QUIBOPENPARM* p) {
    std::memset(p, 0xFF, sizeof *p);
    p->dwSharedMap = 0;
  }
  CManager* Open() {
    // The previous pointer is overwritten without being closed, so close an open session before
    // calling this again.
    session_ = static_cast<CManager*>(QUIBopen(&parm_, nullptr, mng(), 0));
    return session_;
  }
  QUIBOPENPARM Status() {
    QUIBOPENPARM status;
    // Blanking first means that a field the call does not fill reads back as 0xFF or 0xFFFF and
    // cannot pass for a real setting.
    Blank(&status);
    EXPECT_EQ(1, QUIBgetAllState(session_, &status));
    return status;
  }

  QUIBOPENPARM parm_;
  CManager* session_ = nullptr;
};

TEST_F(AllStateTest, BlankRecordLeavesTheDefaults) {
  ASSERT_NE(nullptr, Open());
  QUIBOPENPARM s = Status();
  EXPECT_EQ(100, QuibOpWord(&s, 52)) << "maximum input characters";
  EXPECT_EQ(15, QuibOpByte(&s, 50)) << "space key";
  EXPECT_EQ(2, QuibOpByte(&s, 37)) << "romaji recovery";
  EXPECT_EQ(15, QuibOpByte(&s, 35)) << "punctuation, read by its request";
  EXPECT_EQ(0, QuibOpByte(&s, 34)) << "Shift-JIS in the record's coding";
  EXPECT_EQ(15, QuibOpWord(&s, 190)) << "all four automatic width kinds";
  EXPECT_EQ(3, QuibOpWord(&s, 654)) << "environment-dependent characters: mode 8";
  // 0xFFFF is also what Blank() put there, so this value means that no setting came back.
  EXPECT_EQ(0xFFFF, QuibOpWord(&s, 560)) << "dictionary requests answer nothing yet";
}

TEST_F(AllStateTest, OpenParametersAreAppliedWithTheirRanges) {
  // readBack equals value when the setting is accepted; otherwise it is the value the session
  // keeps. For example, 29 input characters reads back as the default 100.
  const struct {
    const char* what;
    int offset;
    bool isWord;
    WORD value;
    WORD readBack;
  } cases[] = {
      {"input characters: 30 is the lowest", 52, true, 30, 30},
      {"input characters: 29 is ignored", 52, true, 29, 100},
      {"input characters: 101 is ignored", 52, true, 101, 100},
      {"error message off", 44, false, 0, 0},
      {"romaji repair kinds above 7 are refused", 47, false, 8, 7},
      {"space key", 50, false, 5, 5},
      {"automatic width kinds 1 and 4", 190, true, 5, 5},
      {"environment-dependent characters 0 is mode 1", 654, true, 0, 0},
      {"punctuation kind", 35, false, 6, 6},
      {"width unification on", 160, true, 1, 1},
      {"katakana width: full", 162, true, 2, 2},
      {"comment-word learning", 148, true, 1, 1},
      {"shift-space: 255 is not given", 212, true, 255, 24},
      {"dictionary completion: any value", 234, true, 300, 300},
  };
  // Every row gets a fresh record and a fresh session, so a setting from one row cannot hide a
  // failure in the next.
  for (const auto& c : cases) {
    Blank(&parm_);
    if (c.isWord) {
      QuibOpSetWord(&parm_, c.offset, c.value);
    } else {
      QuibOpSetByte(&parm_, c.offset, static_cast<BYTE>(c.value));
    }
    ASSERT_NE(nullptr, Open()) << c.what;
    QUIBOPENPARM s = Status();
    const WORD got = c.isWord ? QuibOpWord(&s, c.offset) : QuibOpByte(&s, c.offset);
    EXPECT_EQ(c.readBack, got) << c.what;
    QUIBclose(session_);
    session_ = nullptr;
  }
}

TEST_F(AllStateTest, ReadStateAppliedAgainChangesNothing) {
  QuibOpSetByte(&parm_, 34, 2);  // ku-ten code system
  QuibOpSetWord(&parm_, 52, 40);
  QuibOpSetWord(&parm_, 82, 3);  // writing-style proof-reading
  ASSERT_NE(nullptr, Open());
  QUIBOPENPARM first = Status();
  ASSERT_EQ(1, QUIBchangeAllState(session_, &first));
  QUIBOPENPARM second = Status();
  // Only the four option arrays are compared, not the whole record.
  EXPECT_EQ(0, std::memcmp(first.byOption, second.byOption, sizeof first.byOption));
  EXPECT_EQ(0, std::memcmp(first.wOption, second.wOption, sizeof first.wOption));
  EXPECT_EQ(0, std::memcmp(first.wDicOption, second.wDicOption, sizeof first.wDicOption));
  EXPECT_EQ(0, std::memcmp(first.wOption3, second.wOption3, sizeof first.wOption3));
  // Two equal reads would also result if both settings had been lost at the open, so the opened
  // values are checked by themselves.
  EXPECT_EQ(40, QuibOpWord(&second, 52));
  EXPECT_EQ(3, QuibOpWord(&second, 82));
}

TEST_F(AllStateTest, TextsAndListsOfTheRecord) {
  WCHAR mark[] = u"[*";
  WCHAR fullWidthSymbols[] = u"！＃";  // full-width forms stand for their ASCII symbols
  WORD former[5] = {0, 0, 0xB1, 0, 0};
  WORD disabled[9] = {3, 5, 0xFFFF, 0, 0, 0, 0, 0, 0};
  // The count comes first, then that many formats; the remaining entries are zero.
  S_VARAZ_DATEFORMATLIST dates = {2, {0x0001FF01, 0x00FFFF05}};
  parm_.pCmntMark[0] = mark;
  parm_.pKigo1 = fullWidthSymbols;
  parm_.pFormerKanaKeys = former;
  parm_.pExpressionDisabled = disabled;
  parm_.pDateFormat = &dates;
  ASSERT_NE(nullptr, Open());
  CConvertEngine* ce = Data(session_).m_pConvertEngine;
  EXPECT_EQ(std::u16string(u"[*"), std::u16string(Data(session_).m_cmntMark[0]));
  EXPECT_EQ(std::string("!#"), std::string(reinterpret_cast<char*>(ce->ZnhnZenKigo)));
  EXPECT_EQ(0xB1, ce->FormerKanaKeys[2]);
  EXPECT_EQ(0, ce->FormerKanaKeys[0]) << "all five are taken when one is non-zero";
  EXPECT_EQ(5, ce->ExpressionDisabled[1]);

  // The caller supplies the buffers, and the query writes the texts and the list into them.
  WCHAR markOut[8] = {};
  WCHAR symbolsOut[40] = {};
  S_VARAZ_DATEFORMATLIST datesOut = {};
  QUIBOPENPARM s;
  Blank(&s);
  s.pCmntMark[0] = markOut;
  s.pKigo1 = symbolsOut;
  s.pDateFormat = &datesOut;
  ASSERT_EQ(1, QUIBgetAllState(session_, &s));
  EXPECT_EQ(std::u16string(u"[*"), std::u16string(markOut));
  // The symbols come back in the ASCII form they were stored in, not in the full-width form that
  // was passed.
  EXPECT_EQ(std::u16string(u"!#"), std::u16string(symbolsOut));
  // The whole structure is compared, so the entries after the two used ones must still be zero.
  EXPECT_EQ(0, std::memcmp(&dates, &datesOut, sizeof dates));
}

TEST_F(AllStateTest, AbbreviationRecordIsLeftNamingTheSpreadsheetDictionary) {
  // The file name is joined with the kind of separator the folder itself uses. A folder without
  // one gets none, hence "dicexcelfnw.dar", and no folder gives an empty string, not a null
  // pointer.
  const struct {
    const char* folder;
    const char* path;
  } cases[] = {
      {"/usr/share/quib/dic", "/usr/share/quib/dic/excelfnw.dar"},
      {"C:\\dic", "C:\\dic\\excelfnw.dar"},
      {"dic", "dicexcelfnw.dar"},
      {nullptr, ""},
  };
  for (const auto& c : cases) {
    QUIBOPENDICSET set0;
    std::memset(&set0, 0xFF, sizeof set0);
    set0.pDicFolder =
        c.folder ? const_cast<char*>(c.folder) : static_cast<char*>(QuibOpNoPointer());
    QUIBOPENABBREV record;
    // The filler is neither null, 0 nor 1, so the values checked below can only come from the
    // open.
    std::memset(&record, 0x11, sizeof record);
    Blank(&parm_);
    parm_.pDicSet[0] = &set0;
    parm_.pAbbrevData = &record;
    ASSERT_NE(nullptr, Open());
    ASSERT_NE(nullptr, record.pPath[0]);
    EXPECT_EQ(std::string(c.path), std::string(record.pPath[0])) << c.path;
    EXPECT_EQ(nullptr, record.pHead);
    EXPECT_EQ(nullptr, record.pPath[1]);
    EXPECT_EQ(1u, record.dwValue[0]);
    EXPECT_EQ(0u, record.dwValue[29]);
    QUIBclose(session_);
    session_ = nullptr;
  }
}

TEST_F(AllStateTest, MStyleKeyboardSwitchesKanaInputOff) {
  ASSERT_NE(nullptr, Open());
  // Kana input starts switched on so that the change to 0 can be seen.
  Data(session_).m_pConvertEngine->KanaInputMode = 1;
  session_->FKval(81);
  session_->FKval(68);
  QUIBOPENPARM change;
  // With everything else blank, dwRomaTypeM is the only setting this change asks for.
  Blank(&change);
  change.dwRomaTypeM = 1;
  ASSERT_EQ(1, QUIBchangeAllState(session_, &change));
  EXPECT_EQ(1u, Data(session_).m_pMapData->dwRomaTypeM);
  EXPECT_EQ(0, Data(session_).m_pConvertEngine->KanaInputMode);
  EXPECT_EQ(1, session_->FKVget(81)) << "function 81 is disabled";
  EXPECT_EQ(1, session_->FKVget(68)) << "function 68 is disabled";
}

TEST_F(AllStateTest, AssociationDictionariesAreCopied) {
  char first[] = "/dic/assoc1.dic";
  QUIBOPENDICLIST list;
  std::memset(&list, 0, sizeof list);
  list.pPath[0] = first;
  // The list mixes a real path, the "no pointer" value and an empty string; the last two both end
  // up as empty names.
  list.pPath[1] = QuibOpNoPointer();
  list.pPath[2] = const_cast<char*>("");
  list.dwValue[0] = 7;
  parm_.pSynDic = &list;
  ASSERT_NE(nullptr, Open());
  first[1] = 'X';  // the caller's string may go right after the open
  // If only the pointer had been kept, this would now read "/Xic/assoc1.dic".
  EXPECT_EQ("/dic/assoc1.dic", Data(session_).m_synPath[0]);
  EXPECT_EQ("", Data(session_).m_synPath[1]);
  EXPECT_EQ("", Data(session_).m_synPath[2]);
  EXPECT_EQ(7u, Data(session_).m_synValue[0]);
  // The flag marks the names as pending; kanji-on hands them to the association module when it
  // binds it.
  EXPECT_EQ(1, Data(session_).m_bSynDataSet);
}

}  // namespace
