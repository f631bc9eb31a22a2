// The session's completion object: the order of its sources, the kept
// first candidate, the candidate builders, the word services, and today's
// date and time as completions on a fixed clock.
#include "ce/soto/abbdic1/dic_auto_abbrev.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../../fixed_clock.h"
#include "../../history_block.h"
#include "../../reading_text.h"
#include "ce/abbrev_delete_word.h"
#include "ce/byway_candidate_mgr.h"
#include "ce/convert_engine.h"
#include "ce/decision_history.h"
#include "ce/qbtime_format.h"
#include "ce/soto/fwdmatch/dic_engine.h"
#include "ce/soto/fwdmatch/dic_match.h"
#include "common/varaz_commondata.h"
#include "completion_fixture.h"

namespace {

using qbtime::MakeFormatCode;
using quibtest::Clause;
using quibtest::FixedClock;
using quibtest::HistoryBlock;
using quibtest::ListEngine;
using quibtest::R;
using quibtest::U;

// Leaves out a part of a format code, so (kNone, kNone, 3) is a time alone.
constexpr int kNone = 0xFF;

// Opens the object's protected parts to the tests and lets them swap its engine, so searches run
// over a word list the test controls.
class Peer : public CDicAutoAbbrev {
 public:
  using CDicAutoAbbrev::CDicAutoAbbrev;
  // Puts a listing engine in place of the forward-match engine.
  ListEngine* UseListEngine() {
    // Has to come before the delete, so that nothing built over the old engine is left when that
    // engine goes.
    destroyForwardMatchDic();
    delete m_pFwdEngine;
    auto* e = new ListEngine;
    m_pFwdEngine = e;
    // The completion object holds the new engine in place of the old one; the test merely borrows
    // the pointer and must not delete it.
    return e;
  }
  CForwardMatch* ForwardMatch() { return m_pForwardMatch; }
  int SuffixMentionLen() const { return m_nSuffixMentionLen; }
  int KohoCount() const { return m_nKohoCount; }
  // Built from the returned length and not from a terminator.
  std::u16string Koho(int i) const {
    WCHAR text[256] = {};
    const int n = KohoNotation(i, text);
    return std::u16string(text, text + n);
  }
  // Does no range check, so i must lie below KohoCount().
  DWORD KohoWord(int i) const { return m_pKohoTable[i].TangoNo; }
};

class DicAutoAbbrevTest : public quibtest::CompletionFixture<Peer> {
 protected:
  // Gives every test one date format, the date with weekday and time, and an object over an empty
  // history. Tests that need clauses call Build again.
  DicAutoAbbrevTest() {
    engine_.NowDateGuess = 1;
    SetFormats({MakeFormatCode(5, 0, 3)});
    Build({});
  }

  // The codes must fit the list's fixed array, as nothing here checks their number. The settings
  // live in the engine, so they survive a later Build.
  void SetFormats(const std::vector<DWORD>& codes) {
    S_VARAZ_DATEFORMATLIST list{};
    list.Count = static_cast<DWORD>(codes.size());
    for (size_t i = 0; i < codes.size(); ++i) list.Format[i] = codes[i];
    engine_.SetDateFormatList(&list);
  }

  // Replaces the completion object, so an engine put in by UseListEngine or a candidate kept by
  // First is gone afterwards.
  void Build(const std::vector<Clause>& h0) { MakeObject(h0); }

  // The completion shown while typing reading with keys (the reading when
  // none are given).
  int Auto(const std::string& reading, std::u16string* shown = nullptr,
           const std::string* keys = nullptr) {
    const std::string k = keys != nullptr ? *keys : reading;
    // Zeroed, so a search that writes nothing reads back as an empty string.
    WCHAR notation[201] = {};
    const int r = abbrev_->GetAutoAbbrevString(U(reading), nullptr, static_cast<int>(reading.size()),
                                               U(k), static_cast<int>(k.size()), 0, nullptr,
                                               notation, nullptr);
    // Copied whatever the return value is: a completion can be found and still answer 0 because it
    // is not to be shown by itself.
    if (shown != nullptr) *shown = notation;
    return r;
  }

  // With keep 1 the candidate found is held by the object and answers later calls without a
  // search. No candidate gives an empty string.
  std::u16string First(const std::string& reading, int keep, HTBL2* info = nullptr) {
    WCHAR notation[201] = {};
    HTBL2 own;
    if (!abbrev_->GetAbbrevFirst(U(reading), static_cast<int>(reading.size()), nullptr, U(reading),
                                 static_cast<int>(reading.size()), 0, nullptr, notation,
                                 info != nullptr ? info : &own, keep))
      return u"";
    return notation;
  }

};

// ---- The order of the sources ----

TEST_F(DicAutoAbbrevTest, AnOpenForwardMatchDictionaryOutsidePostalModeShowsNothingByItself) {
  Build({{u"ｶｲｷﾞｼﾂ", u"会議室"}, {u"｡", u"。"}});
  std::u16string shown;
  ASSERT_EQ(Auto(R(u"ｶｲｷﾞ"), &shown), 1) << "the history completes while no dictionary is open";
  EXPECT_EQ(shown, u"会議室");
  EXPECT_EQ(abbrev_->GetResultSource(), CDicAutoAbbrev::kResultHistory);

  // From here on just the source changes; reading and history stay as they were when the
  // completion was found.
  abbrev_->UseListEngine();
  ASSERT_EQ(abbrev_->activateForwardMatchDic(0), 1);
  EXPECT_EQ(abbrev_->IsDicAbbrevEnable(), 1);
  EXPECT_EQ(Auto(R(u"ｶｲｷﾞ"), &shown), 0);
  EXPECT_EQ(shown, u"");
  EXPECT_EQ(abbrev_->GetSmartDicAbbrevMode(), 0);

  // The list is the forward-match dictionary's alone: the history's
  // completion stays out.
  std::vector<HTBL> table(20);
  std::vector<unsigned char> text(4000);
  // The object writes its candidates into these two vectors, so they must stay alive and unresized
  // while the list is in use.
  abbrev_->SetKohoList(0, table.data(), 20, text.data(), 4000);
  short used = 0;
  const std::string r = R(u"ｶｲｷﾞ");
  EXPECT_EQ(abbrev_->GetAbbrevList(U(r), 4, nullptr, U(r), 4, &used), 0);
}

TEST_F(DicAutoAbbrevTest, ADateIsShownByItselfOnlyAfterFourCharacters) {
  FixedClock clock(2006, 5, 3, 9, 5);
  std::u16string shown;
  // Result 0 refers to showing alone: the source and the text are filled in even for three
  // characters.
  EXPECT_EQ(Auto("200", &shown), 0) << "three characters";
  EXPECT_EQ(abbrev_->GetResultSource(), CDicAutoAbbrev::kResultDate);
  EXPECT_EQ(shown, u"2006年5月3日(水) 9時05分") << "found all the same";
  EXPECT_EQ(Auto("2006", &shown), 1);
  EXPECT_EQ(abbrev_->GetResultSource(), CDicAutoAbbrev::kResultDate);

  engine_.NowDateGuess = 0;
  EXPECT_EQ(Auto("2006", &shown), 0);
  EXPECT_EQ(abbrev_->GetResultSource(), CDicAutoAbbrev::kResultNone);
  EXPECT_EQ(shown, u"");
}

TEST_F(DicAutoAbbrevTest, AKeptFirstCandidateIsGivenAgainUntilItIsDeleted) {
  Build({{u"ｶｲｷﾞｼﾂ", u"会議室"}, {u"｡", u"。"}});
  // Kept candidates decorate a candidate list: the completion must not be
  // one of its candidates.
  std::vector<HTBL> table(10);
  std::vector<unsigned char> text(2000);
  abbrev_->SetKohoList(0, table.data(), 10, text.data(), 2000);
  HTBL2 info;
  // Counted in bytes: two characters of two bytes. The three of 会議室 give 6 further down.
  info.WordHyoLen = 4;
  ASSERT_EQ(abbrev_->addKohoToList(0, 0, u"会議", &info), 1);
  // This call keeps the candidate that the rest of the test relies on.
  ASSERT_EQ(First(R(u"ｶｲｷﾞ"), 1, &info), u"会議室");
  const DWORD word = info.TangoNo;

  // Another history: a search would find nothing now.
  CDecisionHistory* none = nullptr;
  // Taking the history away separates the two paths: whatever is still returned must be the kept
  // candidate.
  abbrev_->SetHistory(none, none, &deleteList_);
  HTBL2 again;
  EXPECT_EQ(First(R(u"ｶｲｷﾞ"), 0, &again), u"会議室") << "given without a search";
  EXPECT_EQ(again.TangoNo, word);
  EXPECT_EQ(again.WordHyoLen, 6);

  // With null outputs it becomes the engine's current candidate.
  ASSERT_EQ(abbrev_->GetAbbrevFirst(nullptr, 0, nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr, 0),
            1);
  EXPECT_EQ(std::u16string(engine_.OutHyoki), u"会議室");
  EXPECT_EQ(engine_.OutWordInfo.TangoNo, word);

  // The length is in characters, unlike WordHyoLen. A kept candidate is held against this list
  // before it is given again, so a deletion takes effect at once.
  ASSERT_EQ(deleteList_.AddAbbrevDeleteWord(u"会議室", 3), 1);
  EXPECT_EQ(First(R(u"ｶｲｷﾞ"), 0), u"") << "deleted: searched again, and nothing is found";
  abbrev_->SetHistory(history_.get(), none, &deleteList_);
  ASSERT_EQ(deleteList_.RemoveAbbrevDeleteWord(u"会議室", 3), 1);
  // The word is no longer deleted and the history is back, so a fresh search succeeds.
  EXPECT_EQ(First(R(u"ｶｲｷﾞ"), 0), u"会議室") << "the kept candidate was dropped, the search finds it";
}

// ---- The two routines every dictionary candidate passes ----

TEST_F(DicAutoAbbrevTest, ADictionaryCandidateIsRefusedPastOneHundredUnitsWithItsSuffix) {
  ListEngine* engine = abbrev_->UseListEngine();
  // Exactly at the limit by itself; the bracket typed in front is what takes it to 101.
  const std::u16string hundred(100, u'語');
  engine->words = {{R(u"ｱｲ"), hundred}, {R(u"ｱｳ"), u"会う"}};
  ASSERT_EQ(abbrev_->activateForwardMatchDic(0), 1);
  CForwardMatch* match = abbrev_->ForwardMatch();
  const std::string typed = "(" + R(u"ｱ");
  // Splits off the opening bracket, so the searches below use ｱ alone. What the code calls the
  // suffix stands in front of the notation, as （会う shows.
  ASSERT_EQ(abbrev_->setAbbrevYomi(U(typed), 2, nullptr, U(typed), 2, nullptr), 1);
  ASSERT_EQ(abbrev_->SuffixMentionLen(), 1);
  const std::string a = R(u"ｱ");
  ASSERT_EQ(match->Search(U(a), 1, U(a), 1, 0, nullptr), 1);
  // Both words count as hits; the length limit applies when a candidate is fetched, not while
  // searching.
  ASSERT_EQ(match->GetSearchHitNum(), 2);

  WCHAR notation[201] = {};
  HTBL2 info;
  EXPECT_EQ(abbrev_->getDicAbbrevKohoData(match, 0, notation, &info), 0) << "101 units";
  EXPECT_EQ(abbrev_->chkDicAbbrevHyoki(U(a), 1, hundred.c_str(), 100, 0), 0);
  ASSERT_EQ(abbrev_->getDicAbbrevKohoData(match, 1, notation, &info), 1);
  EXPECT_EQ(std::u16string(notation), u"（会う");
  // Three characters of two bytes, the bracket included.
  EXPECT_EQ(info.WordHyoLen, 6);
  // 0x481000 marks a forward-match word and the low digits hold the index of the hit, here 1.
  EXPECT_EQ(info.TangoNo, 0x481001u);
  EXPECT_EQ(abbrev_->getDicAbbrevKohoData(match, 2, notation, &info), 0) << "no such hit";

  EXPECT_EQ(abbrev_->chkDicAbbrevHyoki(U(a), 1, u"会う", 2, 0), 1);
  ASSERT_EQ(deleteList_.AddAbbrevDeleteWord(u"会う", 2), 1);
  EXPECT_EQ(abbrev_->chkDicAbbrevHyoki(U(a), 1, u"会う", 2, 0), 0) << "the user deleted it";
  EXPECT_EQ(abbrev_->chkDicAbbrevHyoki(U(a), 32, u"会う", 2, 0), 0) << "33 bytes with the suffix";
}

TEST_F(DicAutoAbbrevTest, APredictionSearchKeepsOneHitAndDoesNotRepeatKeysThatFoundNothing) {
  ListEngine engine;
  // Opened by hand, because this engine is given straight to the prediction object and not
  // activated through the completion object.
  engine.open = true;
  engine.words = {{R(u"ｶｲｷﾞ"), u"会議"}, {R(u"ｶｶﾘ"), u"係"}, {R(u"ｶｶﾘﾁｮｳ"), u"係長"}};
  CPredictDic predict(&engine, &engine_, 8192);
  predict.m_nResultKind = 1;
  // Pending is the number of typed keys at the end that are not yet kana: in "kakun" the n, so the
  // reading is still ｶｸ.
  auto search = [&](const std::u16string& typed, const char* keys, int pending) {
    const std::string r = R(typed);
    return predict.SearchEx(U(r), static_cast<int>(r.size()), U(keys),
                            static_cast<int>(std::strlen(keys)), pending, nullptr, abbrev_.get());
  };
  ASSERT_EQ(search(u"ｶｶ", "kaka", 0), 1);
  // 係長 begins with ｶｶ as well, but the search ends at the first word accepted.
  ASSERT_EQ(predict.GetSearchHitNum(), 1) << "the first word that passes";
  EXPECT_EQ(std::u16string(predict.GetMentionString(0)), u"係");
  EXPECT_EQ(abbrev_->GetDicAbbrevResult(), 2);

  abbrev_->clearDicAbbrevResult();
  engine.searches = 0;
  // The return value is 1 even without a hit, so the hit count has to be asked separately.
  ASSERT_EQ(search(u"ｶｸ", "kaku", 0), 1);
  EXPECT_EQ(predict.GetSearchHitNum(), 0);
  EXPECT_GT(engine.searches, 0);
  engine.searches = 0;
  // Longer keys can only narrow a search, so keys that begin with a failed string are answered
  // without asking the engine.
  ASSERT_EQ(search(u"ｶｸ", "kakun", 1), 1);
  EXPECT_EQ(engine.searches, 0) << "kaku found nothing: kakun is not searched";
  // Once the failed keys are forgotten, the very same call reaches the engine again.
  predict.clearSearchFailRomaString();
  ASSERT_EQ(search(u"ｶｸ", "kakun", 1), 1);
  EXPECT_GT(engine.searches, 0);

  engine.searches = 0;
  ASSERT_EQ(search(u"ｶ", "k", 0), 1);
  EXPECT_EQ(engine.searches, 0) << "one character: below the least typed length of mode 2";
  ASSERT_EQ(search(u"ｶｸ", "kaku", 0), 1);
  EXPECT_GT(engine.searches, 0) << "a short reading forgot the failed keys";
}

// ---- The prediction module's list of the dictionaries it hit ----

// A side list's block rebuilt from the list: stale entries go, one entry
// per filled slot in slot order, the leading value and the current entry
// taken over (into the block's own current entry when it has one).
TEST(DicAutoAbbrevHitDicTest, TheModulesListReplacesTheEntriesOfASideListsBlock) {
  char reading0[] = "\xB6\xB2";  // ｶｲ
  char16_t notation0[] = u"会";
  char reading29[] = "\xBA\xDD";  // ｺﾝ
  char16_t notation29[] = u"今";
  char readingMain[] = "\xB1";  // ｱ
  char16_t notationMain[] = u"亜";
  // The entries point to the arrays above and do not copy them, so those have to live as long as
  // the list is read.
  dicmatch::tagDARSETENTRY first{reading0, 7, notation0};
  dicmatch::tagDARSETENTRY last{reading29, 9, notation29};
  dicmatch::tagDARSETENTRY current{readingMain, 3, notationMain};
  dicmatch::tagDARSETINFO list{};
  list.lSetNo = 4;
  // Slot 29 is filled before slot 0 and the slots between stay null. The result must follow slot
  // order, skip the gaps and keep each slot number.
  list.apEntry[29] = &last;
  list.apEntry[0] = &first;

  CDicSetInfo block;
  // A stale entry, allocated here and left to the block; it must have disappeared after the fill.
  block.DicList.push_back(new CDicInfo{"x", u"古", 1, 5, 2});
  block.nHitTotal = 6;
  block.nEndValue = 0xFF;
  block.fNonAbbrev = 1;
  CDicAutoAbbrev::FillHitDicBlock(list, &block);
  EXPECT_EQ(4, block.nSetNo);
  EXPECT_EQ(0, block.nHitTotal);
  // Was 0xFF before, so the fill has reset it.
  EXPECT_EQ(-1, block.nEndValue);
  EXPECT_EQ(1, block.fNonAbbrev) << "set apart from the hits";
  EXPECT_EQ(nullptr, block.pMainDic) << "the list has no current entry";
  ASSERT_EQ(2u, block.DicList.size());
  const struct {
    std::string reading;
    std::u16string notation;
    int value, slot;
  } expected[] = {{"\xB6\xB2", u"会", 7, 0}, {"\xBA\xDD", u"今", 9, 29}};
  for (size_t i = 0; i < 2; ++i) {
    const CDicInfo& got = *block.DicList[i];
    EXPECT_EQ(expected[i].reading, got.Yomi) << i;
    EXPECT_EQ(expected[i].notation, got.Hyoki) << i;
    EXPECT_EQ(expected[i].value, got.HitValue) << i;
    EXPECT_EQ(expected[i].slot, got.DicNo) << i;
    EXPECT_EQ(0, got.HitCnt) << i;
  }

  // With a current entry, and again into the block's own one.
  list.pCommon = &current;
  // The first round has to create the block's current entry, the second to write into the one that
  // exists. The list still has two entries afterwards, so a repeated fill replaces and does not
  // append.
  for (int round = 0; round < 2; ++round) {
    CDicAutoAbbrev::FillHitDicBlock(list, &block);
    ASSERT_NE(nullptr, block.pMainDic) << round;
    EXPECT_EQ("\xB1", block.pMainDic->Yomi) << round;
    EXPECT_EQ(u"亜", block.pMainDic->Hyoki) << round;
    EXPECT_EQ(3, block.pMainDic->HitValue) << round;
    EXPECT_EQ(2u, block.DicList.size()) << round;
  }
}

// ---- Word services ----

TEST_F(DicAutoAbbrevTest, DateWordsAreNeitherLearnedNorDeletedAndOtherIdsNameNothing) {
  FixedClock clock(2006, 5, 3, 9, 5);
  HTBL2 info;
  ASSERT_EQ(First("2006", 0, &info), u"2006年5月3日(水) 9時05分");
  const DWORD date = info.TangoNo;
  // Date candidates carry 0x483000 in their id with the index in the low 12 bits, so this is
  // candidate 0.
  EXPECT_EQ(date, 0x8C483000u);
  // Answers 1 though there is nothing to delete, while learning the same word answers 0.
  EXPECT_EQ(abbrev_->DeleteDicAbbrevWord(date), 1);
  EXPECT_EQ(abbrev_->LearnDicAbbrevWord(date), 0);
  // Guards the indexing of element 0 in the lines that follow.
  ASSERT_FALSE(abbrev_->DateKoho().empty());
  EXPECT_EQ(abbrev_->GetDicAbbrevWordKanaLen(date),
            static_cast<int>(abbrev_->DateKoho()[0].yomi.size()));
  // Both sides are plain pointers, so this compares addresses: the string returned is the
  // candidate's own buffer and no copy.
  EXPECT_EQ(abbrev_->GetDicAbbrevWordKanaString(date),
            reinterpret_cast<const unsigned char*>(abbrev_->DateKoho()[0].yomi.c_str()));
  HTBL2 copy;
  abbrev_->GetDicAbbrevWordInfo(date, &copy);
  EXPECT_EQ(copy.TangoNo, date);
  EXPECT_EQ(copy.KohoSrc, 9u);
  std::u16string comment;
  EXPECT_EQ(abbrev_->GetCurrentDateComment(date, comment), 1);
  EXPECT_EQ(comment, u"現在日時");

  struct Case {
    DWORD id;
    const char* name;
  };
  // Each id breaks one step of the lookup. 0x80403000 lacks the bit 0x80000, 0x484005 has source
  // digit 4, 0x481000 names a source that is not set up, and 0x483FFF asks for index 4095.
  const Case others[] = {{0x80403000u, "no dictionary bit"},
                         {0x484005u, "no such source"},
                         {0x481000u, "no forward-match object"},
                         {0x483FFFu, "a date index past the last"}};
  for (const Case& c : others) {
    EXPECT_EQ(abbrev_->GetDicAbbrevWordKanaLen(c.id), 0) << c.name;
    EXPECT_EQ(abbrev_->GetDicAbbrevWordKanaString(c.id), nullptr) << c.name;
    HTBL2 untouched;
    // A marker value: an id that names nothing must leave the caller's structure as it was.
    untouched.TangoNo = 77;
    abbrev_->GetDicAbbrevWordInfo(c.id, &untouched);
    EXPECT_EQ(untouched.TangoNo, 77u) << c.name;
  }
  EXPECT_EQ(abbrev_->GetDicAbbrevWordKanaLen(0x482000u), 0) << "no prediction hits";
  // Starts with a 1 so that the 0 expected below must have been written by the call.
  int hits[30] = {1};
  EXPECT_EQ(abbrev_->CopyHitDicList(hits), 1) << "the searches made the prediction object";
  EXPECT_EQ(hits[0], 0);
  EXPECT_EQ(abbrev_->LearnDicAbbrevWord(0x481000u), 1) << "forward-match words learn nothing";
  EXPECT_EQ(abbrev_->DeleteDicAbbrevWord(0x481000u), 1);
  EXPECT_EQ(abbrev_->LearnDicAbbrevWord(0x482000u), 0) << "no prediction module";
  EXPECT_EQ(abbrev_->DeleteDicAbbrevWord(0x80403000u), 0);
  // Closing succeeds even though no forward-match dictionary was opened.
  EXPECT_EQ(abbrev_->CloseForwardMatchDic(), 1);
}

TEST_F(DicAutoAbbrevTest, TheDictionaryAccessRequestAsksForNothingWhileTheLetterHooksAnswerNo) {
  const std::string readings[] = {R(u"ｶｲ"), "abc", "123-4567", std::string(40, 'a'), ""};
  // Kana, letters, a postal code, a text of 40 bytes and an empty one: none of them may lead to a
  // request.
  for (const std::string& r : readings)
    EXPECT_EQ(abbrev_->GetDefaultDicAccessRequest(U(r), nullptr, static_cast<int>(r.size()), U(r),
                                                  static_cast<int>(r.size()), nullptr),
              0)
        << r;
  // The base case passes, and each of the next two calls changes a single argument to make it
  // fail.
  EXPECT_EQ(abbrev_->chkDicAbbrevLen(4, 10, 1), 1);
  EXPECT_EQ(abbrev_->chkDicAbbrevLen(1, 10, 1), 0) << "below the least typed length of mode 2";
  EXPECT_EQ(abbrev_->chkDicAbbrevLen(4, 10, 0), 0) << "no notation";
  EXPECT_EQ(abbrev_->calculateDicDispYomiLen(25), 2);
}

// ---- The list ----

TEST_F(DicAutoAbbrevTest, AListOfMoreThanOneHundredIsCutToOneHundred) {
  // The date formats that begin with the year or the month, each with two
  // weekday forms and the time, in both widths: far more than 100 texts
  // that begin with "2".
  FixedClock clock(2002, 2, 2, 2, 2);
  std::vector<DWORD> codes;
  // Fourteen date forms with two weekday forms give 28 codes. Each yields several texts, and the
  // full-width setting below doubles them.
  for (int f : {3, 4, 5, 6, 7, 14, 16, 17, 18, 19, 20, 22, 24, 26})
    for (int w : {0, 1}) codes.push_back(MakeFormatCode(f, w, 3));
  SetFormats(codes);
  engine_.ZenDateKoho = 1;
  HTBL2 info;
  const std::u16string first = First("2", 1, &info);
  ASSERT_FALSE(first.empty());
  std::set<std::u16string> matching;
  // Counts different texts, not candidates, since one text can occur with several readings.
  // Full-width candidates are included because their readings still begin with an ASCII 2.
  for (const auto& k : abbrev_->DateKoho())
    if (!k.yomi.empty() && k.yomi[0] == '2') matching.insert(k.hyoki);
  // Without this the limit of 100 could be met simply because there was nothing to cut.
  ASSERT_GT(matching.size(), 100u);

  // Room for 400 entries, so it is the limit and not the buffer that ends the list.
  std::vector<HTBL> table(400);
  std::vector<unsigned char> text(40000);
  abbrev_->SetKohoList(0, table.data(), 400, text.data(), 40000);
  // The kept first candidate already takes a place in the list. The 100 below includes it, and its
  // text must not appear a second time.
  ASSERT_EQ(abbrev_->addKohoToList(0, 0, first.c_str(), &info), 1);
  short used = 0;
  EXPECT_EQ(abbrev_->GetAbbrevList(U("2"), 1, nullptr, U("2"), 1, &used), 100);
  EXPECT_EQ(abbrev_->KohoCount(), 100);
  std::set<std::u16string> listed;
  for (int i = 0; i < 100; ++i) {
    // The mask drops the index and the high bits: 0x8C483000 & 0x48F000 leaves 0x483000, the mark
    // of a date candidate.
    EXPECT_EQ(abbrev_->KohoWord(i) & 0x48F000u, 0x483000u) << i;
    listed.insert(abbrev_->Koho(i));
  }
  EXPECT_EQ(listed.size(), 100u) << "each text once";
}

// ---- Date and time candidates ----

TEST_F(DicAutoAbbrevTest, OneCodeGivesTheWholeTextTheDateWithAndWithoutItsWeekdayAndTheTime) {
  FixedClock clock(2006, 5, 3, 9, 5);
  std::vector<CDicAutoAbbrev::AbbDateKoho> out;
  // Year, month, day, weekday, hour, minute, second; the second 3 is Wednesday, counted from
  // Sunday as 0.
  const qbtime::Time_tag now{2006, 5, 3, 3, 9, 5, 0};
  ASSERT_GT(abbrev_->MakeKohoList(now, {MakeFormatCode(5, 0, 3)}, out), 0);
  std::vector<std::u16string> texts;
  // A text appears once for each of its readings, one after another, so dropping neighbours that
  // repeat leaves one of each.
  for (const auto& k : out)
    if (texts.empty() || texts.back() != k.hyoki) texts.push_back(k.hyoki);
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"2006年5月3日(水) 9時05分", u"2006年5月3日(水)",
                                                u"2006年5月3日", u"9時05分"}));
  for (size_t i = 0; i < out.size(); ++i) {
    EXPECT_EQ(out[i].info.TangoNo, 0x8C483000u + i);
    // The time alone is tested first, because it contains 時 as well and would otherwise count as
    // date and time.
    EXPECT_EQ(out[i].comment, out[i].hyoki == u"9時05分"        ? u"現在時刻"
                              : out[i].hyoki.find(u'時') != std::u16string::npos ? u"現在日時"
                                                                    : u"今日の日付");
  }
  // The list is added to and not cleared, and the return value is its whole size. A weekday
  // without a date voids the entire code, even its time.
  EXPECT_EQ(abbrev_->MakeKohoList(now, {MakeFormatCode(kNone, 0, 3)}, out),
            static_cast<int>(out.size()))
      << "a weekday and a time without a date add nothing";

  engine_.ZenDateKoho = 1;
  std::vector<CDicAutoAbbrev::AbbDateKoho> both;
  abbrev_->MakeKohoList(now, {MakeFormatCode(5, 0, 3)}, both);
  // Each candidate is followed at once by its full-width twin, so candidate i moves to 2 * i and
  // its twin to 2 * i + 1, with the same reading and comment.
  ASSERT_EQ(both.size(), 2 * out.size());
  for (size_t i = 0; i < out.size(); ++i) {
    EXPECT_EQ(both[2 * i].hyoki, out[i].hyoki);
    EXPECT_EQ(both[2 * i + 1].yomi, out[i].yomi);
    EXPECT_EQ(both[2 * i + 1].comment, out[i].comment);
    EXPECT_NE(both[2 * i + 1].hyoki, out[i].hyoki) << "full width";
    EXPECT_EQ(both[2 * i + 1].hyoki.size(), out[i].hyoki.size());
  }
  EXPECT_EQ(both[1].hyoki.substr(0, 5), u"２００６年");
}

TEST_F(DicAutoAbbrevTest, TypedReadingsThatCompleteADate) {
  FixedClock clock(2006, 5, 3, 9, 5);
  // A format of the time alone leaves 9時05分 as the one text that can be found.
  SetFormats({MakeFormatCode(kNone, kNone, 3)});
  std::u16string shown;
  Auto("9", &shown);
  // Fatal on failure, because the next line reads the first candidate.
  ASSERT_EQ(shown, u"9時05分");
  const std::string whole = abbrev_->DateKoho()[0].yomi;  // as the digits read
  ASSERT_EQ(whole.substr(0, 3), R(u"9ｼﾞ"));
  struct Case {
    const char* name;
    std::string reading;
    std::string keys;
    bool found;
  };
  // Reading and keys are separate because the same ｼ can have two futures: typed as "si" it is
  // finished and cannot become ｼﾞ, but typed on a kana key it may still get its mark.
  const Case cases[] = {
      {"the beginning of a reading", "9", "9", true},
      {"a whole reading", whole, "9zi05hun", true},
      {"past the reading", whole + R(u"ﾏ"), "9zi05hunma", false},
      {"romaji that ends before a voiced mark", R(u"9ｼ"), "9si", false},
      {"a kana key that a mark may follow", R(u"9ｼ"), R(u"9ｼ"), true},
      {"the counter reading of the hour", R(u"ｸｼﾞ"), "kuzi", true},
  };
  for (const Case& c : cases) {
    Auto(c.reading, &shown, &c.keys);
    // Judged by the text and not by the return value, which stays 0 for readings as short as "9".
    EXPECT_EQ(!shown.empty(), c.found) << c.name;
    if (c.found) {
      EXPECT_EQ(shown, u"9時05分") << c.name;
    }
  }
}

TEST_F(DicAutoAbbrevTest, LongDateReadingsAreCutToWhatFitsAfterTheSuffix) {
  FixedClock clock(2026, 12, 14, 23, 47);
  int decided = 0;
  WCHAR notation[201] = {};
  auto longest = [&](const std::string& typed) {
    // Discards the candidates built before. Within the same minute they would otherwise be used
    // again, still cut for the earlier input.
    abbrev_->InitDateAbbrev();
    abbrev_->GetCurrentDateString(0, U(typed), static_cast<int>(typed.size()), nullptr, U(typed),
                                  static_cast<int>(typed.size()), 0, nullptr, notation, nullptr,
                                  nullptr, decided);
    size_t most = 0;
    for (const auto& k : abbrev_->DateKoho()) most = std::max(most, k.yomi.size());
    return most;
  };
  EXPECT_EQ(longest("2026"), 32u);
  // The bracket takes one of the 32 bytes, which leaves 31 for the reading. The notation checked
  // next is complete: only readings are cut.
  EXPECT_EQ(longest("(2026"), 31u);
  EXPECT_EQ(std::u16string(notation), u"（2026年12月14日(月) 23時47分");
}

TEST_F(DicAutoAbbrevTest, TheCandidatesAreBuiltOnceAMinute) {
  std::u16string shown;
  {
    // The clock lives in its own block, so it is gone before the next one is set.
    FixedClock clock(2006, 5, 3, 9, 5, 10);
    ASSERT_EQ(Auto("2006", &shown), 1);
    EXPECT_EQ(shown, u"2006年5月3日(水) 9時05分");
  }
  const size_t built = abbrev_->DateKoho().size();
  // New formats alone do not cause a rebuild; the candidates stay until the minute changes.
  SetFormats({MakeFormatCode(kNone, kNone, 3)});
  {
    // Forty seconds later but still 9:05, so the old date text is found although the formats no
    // longer contain a date.
    FixedClock clock(2006, 5, 3, 9, 5, 50);
    ASSERT_EQ(Auto("2006", &shown), 1) << "the same minute: the candidates of before";
    EXPECT_EQ(abbrev_->DateKoho().size(), built);
  }
  {
    FixedClock clock(2006, 5, 3, 9, 6, 0);
    EXPECT_EQ(Auto("2006", &shown), 0) << "the next minute: built again from the new formats";
    ASSERT_EQ(Auto("9", &shown), 0) << "one character";
    // The text shows the new minute, so it comes from the rebuilt candidates.
    EXPECT_EQ(shown, u"9時06分");
    ASSERT_FALSE(abbrev_->DateKoho().empty());
    // The time alone gives fewer candidates than date, weekday and time together, so the old ones
    // were replaced and not added to.
    EXPECT_LT(abbrev_->DateKoho().size(), built);
    EXPECT_EQ(abbrev_->DateKoho()[0].info.TangoNo, 0x8C483000u) << "numbered from 0 again";
  }
}

}  // namespace
