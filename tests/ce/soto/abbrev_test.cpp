// Completion from the decision histories: the typed reading, one candidate,
// the search and its ranking, the candidate list and the letter-case forms,
// over synthetic history blocks.
#include "ce/soto/abbrev.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../history_block.h"
#include "../reading_text.h"
#include "ce/abbrev_delete_word.h"
#include "ce/convert_engine.h"
#include "ce/decision_history.h"
#include "ce/header/pre_kaku.h"
#include "ce/soto/auto_abbrev.h"
#include "common/htbl.h"

namespace {

using quibtest::Clause;
using quibtest::HistoryBlock;
using quibtest::R;
using quibtest::U;

// Looks at the search state the tests check.
class AbbrevPeer : public CAutoAbbrev {
 public:
  using CAutoAbbrev::CAutoAbbrev;
  const std::vector<tag_S_SEARCHRESULT>& Results() const { return m_results; }
  int Chosen() const { return m_nChosenHistory; }
  int Hit() const { return m_bHit; }
  int SuffixMentionLen() const { return m_nSuffixMentionLen; }
  // The first completion as the candidate command asks for it.
  std::u16string First(const std::u16string& typed, const char* keys = nullptr) {
    // The typed text becomes reading bytes, one byte for each half-width kana. Without explicit
    // keys those bytes also stand for the keys, as in kana input; a test of romaji passes its own
    // key string.
    const std::string r = R(typed);
    const std::string k = keys != nullptr ? std::string(keys) : r;
    WCHAR notation[201] = {};
    HTBL2 info;
    // The call names CAbbrev, so the base search runs and not the GetAbbrevFirst that CAutoAbbrev
    // has for accepting a shown completion.
    if (!CAbbrev::GetAbbrevFirst(U(r), static_cast<int>(r.size()), nullptr, U(k),
                                 static_cast<int>(k.size()), 0, nullptr, notation, &info, 0, 0))
      return u"";
    // WordHyoLen counts bytes, so half of it is the number of UTF-16 units: 会議室 is 6 bytes and 3
    // units.
    return std::u16string(notation, notation + info.WordHyoLen / 2);
  }
};

// One or two histories built from clauses (oldest first), an engine that
// searches them and a delete list.
class AbbrevTest : public ::testing::Test {
 protected:
  AbbrevTest() : engine_(nullptr), deleteList_(nullptr) { engine_.AbbrevAddRireki = 1; }

  // Clauses go in oldest first, while the search counts positions from the newest, so in a list of
  // three the last clause is position 0 and the first is position 2. An empty h1 gives the search
  // a null second history.
  void Build(const std::vector<Clause>& h0, const std::vector<Clause>& h1 = {}) {
    history0_ = Make(h0, 0, block0_);
    history1_ = h1.empty() ? nullptr : Make(h1, 1, block1_);
    abbrev_ = std::make_unique<AbbrevPeer>(&engine_, history0_.get(), history1_.get(),
                                           &deleteList_, 2);
  }

  std::unique_ptr<CDecisionHistory> Make(const std::vector<Clause>& clauses, int source,
                                         std::unique_ptr<HistoryBlock>& block) {
    // The block is held by the fixture and not by this method, because the history is built on the
    // pointer it hands out and is used long after Make returns.
    block = std::make_unique<HistoryBlock>();
    for (const Clause& c : clauses) block->Add(c);
    int ok = 1;
    auto h = std::make_unique<CDecisionHistory>(block->get(), source, &ok);
    EXPECT_EQ(ok, 1);
    return h;
  }

  // Members are destroyed in reverse order, so abbrev_ goes first, then the histories it points
  // to, then their blocks, then the delete list and the engine. Keep that order when adding
  // members.
  CConvertEngine engine_;
  CAbbrevDeleteWord deleteList_;
  std::unique_ptr<HistoryBlock> block0_;
  std::unique_ptr<HistoryBlock> block1_;
  std::unique_ptr<CDecisionHistory> history0_;
  std::unique_ptr<CDecisionHistory> history1_;
  std::unique_ptr<AbbrevPeer> abbrev_;
};

// A full stop: no run of clauses goes through it.
const Clause kStop{u"｡", u"。"};

// The reading length is in reading bytes, the notation length in bytes at two per unit: 東京 gives
// 4. Both lengths are stored in a BYTE and nothing here cuts the texts, so they must fit the
// arrays of the record.
PRE_KAKU PreKaku(const std::u16string& reading, const std::u16string& notation, int attached) {
  PRE_KAKU p{};
  const std::string r = R(reading);
  p.byYomiLen = static_cast<BYTE>(r.size());
  std::memcpy(p.abyYomi, r.data(), r.size());
  p.byFuzoLen = static_cast<BYTE>(attached);
  p.byHyokiLen = static_cast<BYTE>(2 * notation.size());
  std::memcpy(p.wzHyoki, notation.data(), 2 * notation.size());
  return p;
}

// ---- The typed reading and one candidate ----

TEST_F(AbbrevTest, TheBracketSuffixOfATypedReading) {
  Build({{u"ｶｲｷﾞｼﾂ", u"会議室"}});
  // The expected length counts leading bracket or point characters. It is 0 when nothing follows
  // them or when they start an arrow or a double slash, and -1 when there are more than 32.
  const struct {
    const char* name;
    std::string reading;
    int suffix;
  } cases[] = {
      {"two opening brackets and kana", "((" + R(u"ｶｲ"), 2},
      {"a kana bracket and a point", R(u"｢･ｶｲ"), 2},
      {"only suffix characters", "((", 0},
      {"an arrow", "<-" + R(u"ｶｲ"), 0},
      {"a long-vowel arrow", "<" + R(u"ｰｶｲ"), 0},
      {"a double slash", "//" + R(u"ｶｲ"), 0},
      {"no suffix", R(u"ｶｲ"), 0},
      {"32 brackets", std::string(32, '(') + R(u"ｶ"), 32},
      {"33 brackets", std::string(33, '(') + R(u"ｶ"), -1},
  };
  for (const auto& c : cases) {
    const int n = static_cast<int>(c.reading.size());
    EXPECT_EQ(abbrev_->getAbbrevSuffixLen(U(c.reading), n, nullptr, 0), c.suffix) << c.name;
    // A suffix that is too long makes the whole reading unusable: 33 brackets give -1 above and a
    // return of 0 here. A suffix length of 0 is still a valid reading and returns 1.
    EXPECT_EQ(abbrev_->setAbbrevYomi(U(c.reading), n, nullptr, nullptr, 0, nullptr),
              c.suffix < 0 ? 0 : 1)
        << c.name;
  }
  // The search goes on without the brackets and puts them back in front.
  EXPECT_EQ(abbrev_->First(u"((ｶｲ"), u"（（会議室");
}

TEST(AbbrevZipTest, PostalCodeNotations) {
  // With full set, the text must be three digits, a hyphen and four digits, in narrow or wide
  // forms. Without it a beginning is enough, so 123-456 and even the empty text pass, but 1234567
  // fails for want of the hyphen.
  const struct {
    std::u16string text;
    int full;
    int zip;
  } cases[] = {
      {u"123-4567", 1, 1}, {u"１２３－４５６７", 1, 1}, {u"123−4567", 1, 1},
      {u"123-456", 1, 0},  {u"123-456", 0, 1},          {u"1234567", 0, 0},
      {u"12a-4567", 1, 0}, {u"", 0, 1},
  };
  for (const auto& c : cases) {
    const std::u16string& t = c.text;
    EXPECT_EQ(IsZipHyoki(reinterpret_cast<const WCHAR*>(t.data()), static_cast<int>(t.size()), c.full),
              c.zip)
        << std::string(t.begin(), t.end()) << " full " << c.full;
  }
}

TEST_F(AbbrevTest, APendingPreCommitExtendsTheSearchOnlyForTheKindsThatContinue) {
  // 東京へ|行く: typing へい right after committing 東京 finds the run.
  Build({{u"ﾄｳｷｮｳﾍ", u"東京へ", 5, 0, 2}, {u"ｲｸ", u"行く"}});
  const PRE_KAKU tokyo = PreKaku(u"ﾄｳｷｮｳ", u"東京", 0);
  abbrev_->SetPreKaku(&tokyo, 16);
  // The committed reading is put before the typed one, so ﾄｳｷｮｳﾍｲ runs through the first clause
  // into ｲｸ. The 東京 already committed is left out of the result.
  EXPECT_EQ(abbrev_->First(u"ﾍｲ"), u"へ行く");
  abbrev_->SetPreKaku(&tokyo, 5);
  // With kind 5 only ﾍｲ is looked up, and no clause of this history starts with ﾍ.
  EXPECT_EQ(abbrev_->First(u"ﾍｲ"), u"");
  const PRE_KAKU attached = PreKaku(u"ﾄｳｷｮｳﾍ", u"東京へ", 1);
  abbrev_->SetPreKaku(&attached, 16);
  EXPECT_EQ(abbrev_->First(u"ﾍｲ"), u"") << "a pre-commit with attached words";
}

TEST_F(AbbrevTest, AVoicedMarkTypedAsItsOwnKeyStillMatches) {
  Build({{u"ｶﾞｯｺｳ", u"学校"}});
  // The key 0xB6 is ｶ itself, and on a kana keyboard the voiced mark is a separate key still to
  // come, so ｶ may yet become ｶﾞ. With romaji, ka is already a finished ｶ and cannot lead to
  // ｶﾞｯｺｳ.
  EXPECT_EQ(abbrev_->First(u"ｶ", "\xB6"), u"学校") << "kana key";
  EXPECT_EQ(abbrev_->First(u"ｶ", "ka"), u"") << "romaji";
  // The switch is static state that outlives the search; left on, it would loosen later matches on
  // the same thread.
  EXPECT_EQ(CDecisionBunsetu::m_bDakutenYure, 0) << "restored after the search";
}

TEST_F(AbbrevTest, BuildingOneCandidate) {
  const std::u16string forty(40, u'亜');
  Build({{u"ｱ", forty}, {u"ｲ", forty}, {u"ｳ", forty}, {u"ﾃﾞｽ", u"です", 0}});
  // The test calls getAbbrevKoho directly and not through First, so the typed reading has to be
  // set by hand beforehand.
  abbrev_->setAbbrevYomi(U(R(u"ｱ")), 1, nullptr, nullptr, 0, nullptr);
  WCHAR notation[201] = {};
  HTBL2 info;
  // Position 3 is ｱ, the oldest of the four clauses, and the run goes on towards the newer ones.
  // Two clauses make 80 units; adding ｳ would make 120, so the candidate stops at two.
  EXPECT_EQ(abbrev_->getAbbrevKoho(0, 3, 3, 0, notation, &info), 2) << "the third would pass 100";
  EXPECT_EQ(info.WordHyoLen, 160);
  // The clause count sits in four bits from bit 13 and the start position in the low eleven bits,
  // so this candidate reads back as 2 clauses from position 3.
  EXPECT_EQ((info.TangoNo >> 13) & 0xF, 2u);
  EXPECT_EQ(info.TangoNo & 0x7FF, 3u);
  EXPECT_TRUE(info.TangoNo & CAbbrev::kTangoHistory);

  // Found through a pre-commit: the first clause must carry attached words.
  const PRE_KAKU pre = PreKaku(u"ｱ", forty, 0);
  abbrev_->SetPreKaku(&pre, 16);
  // The fourth argument says that the hit came through the pre-commit. The clause ｱ is stem only,
  // so once the committed part is taken off nothing of it is left to start the candidate.
  EXPECT_EQ(abbrev_->getAbbrevKoho(0, 3, 2, 1, notation, &info), 0);
}

TEST_F(AbbrevTest, DeletedNotationsAreRefusedWithAndWithoutTheirBracket) {
  Build({{u"ｶｲｷﾞｼﾂ", u"会議室"}});
  ASSERT_EQ(deleteList_.AddAbbrevDeleteWord(reinterpret_cast<const WCHAR*>(u"会議室"), 3), 1);
  EXPECT_EQ(abbrev_->First(u"ｶｲ"), u"");
  EXPECT_EQ(abbrev_->First(u"(ｶｲ"), u"");
  // The search above leaves a suffix of one bracket recorded, and the checks below run in that
  // state, so they have to stay after it.
  EXPECT_EQ(abbrev_->SuffixMentionLen(), 1);
  EXPECT_EQ(abbrev_->isDeleteKoho(reinterpret_cast<const WCHAR*>(u"「会議室"), 4), 1);
  // A deleted word is matched whole: 会議 is only the beginning of 会議室 and is not refused.
  EXPECT_EQ(abbrev_->isDeleteKoho(reinterpret_cast<const WCHAR*>(u"会議"), 2), 0);
}

// ---- The search and its ranking ----

TEST_F(AbbrevTest, EqualScoresPutTheNewerFirst) {
  // The full stop takes a position of its own, so 会議 is at 2 and not at 1. It also separates the
  // two hits, which keeps the bonus for connected clauses out of the comparison.
  Build({{u"ｶｲｷﾞ", u"会議"}, kStop, {u"ｶｲｼｬ", u"会社"}});
  EXPECT_EQ(abbrev_->First(u"ｶｲ"), u"会社");
  const auto& r = abbrev_->Results();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].nPosition, 0);
  EXPECT_EQ(r[1].nPosition, 2);
  // The score is the high half of dwEval, so only that half is compared here.
  EXPECT_EQ(r[0].dwEval >> 16, r[1].dwEval >> 16) << "same score";
}

TEST_F(AbbrevTest, AHitRightBeforeTheBestThatConnectsToItRanksAboveIt) {
  // No full stop this time: 会議 stands directly before 会社. By age alone 会社 would lead, but 会議 is
  // lifted to just above it, by one in the full dwEval.
  Build({{u"ｶｲｷﾞ", u"会議"}, {u"ｶｲｼｬ", u"会社"}});
  abbrev_->First(u"ｶｲ");
  const auto& r = abbrev_->Results();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].nPosition, 1);
  EXPECT_EQ(r[0].dwEval, r[1].dwEval + 1);
}

TEST_F(AbbrevTest, HistoryOnesBestIsPromotedUnlessHistoryZeroCoOccurs) {
  // 東京 is position 1 and 会議室 follows it at position 0. That neighbourhood is what the second half
  // of the test relies on.
  Build({{u"ﾄｳｷｮｳ", u"東京"}, {u"ｶｲｷﾞｼﾂ", u"会議室"}}, {{u"ｶｲｼｬ", u"会社"}});
  EXPECT_EQ(abbrev_->First(u"ｶｲ"), u"会社");
  EXPECT_EQ(abbrev_->Chosen(), 1);

  // 会議室 followed 東京 before; 東京 was just committed.
  const PRE_KAKU tokyo = PreKaku(u"ﾄｳｷｮｳ", u"東京", 0);
  // With 東京 committed, history 0 has a hit that followed it before. That settles the choice, so
  // the better placed 会社 of history 1 does not even reach the results.
  abbrev_->SetPreKaku(&tokyo, 1);
  EXPECT_EQ(abbrev_->First(u"ｶｲ"), u"会議室");
  EXPECT_EQ(abbrev_->Chosen(), 0);
  for (const auto& r : abbrev_->Results()) EXPECT_EQ(r.nHistory, 0) << "history 1 not searched";
}

TEST_F(AbbrevTest, AKanjiHitGoesBeforeItsKatakanaTwin) {
  constexpr int kNoun = 3;      // part-of-speech byte 12 set
  constexpr int kKatakana = 9;  // byte 13 bit 0x40
  // The katakana clause is the newer one and would win on equal scores, so the expected order can
  // only come from the rule for twins with the same reading.
  Build({{u"ｶｲｷﾞ", u"会議", -1, 0, -1, 1, kNoun}, kStop,
         {u"ｶｲｷﾞ", u"カイギ", -1, 0, -1, 1, kKatakana}});
  EXPECT_EQ(abbrev_->First(u"ｶｲ"), u"会議");
}

TEST_F(AbbrevTest, ACompletionThatAddsNothingIsNotOffered) {
  Build({{u"ｶｲｷﾞ", u"かいぎ"}});
  // The whole reading is typed, and かいぎ is just that reading in hiragana. With ｶｲ typed the same
  // clause still has something to add.
  EXPECT_EQ(abbrev_->First(u"ｶｲｷﾞ"), u"");
  EXPECT_EQ(abbrev_->First(u"ｶｲ"), u"かいぎ");
}

TEST_F(AbbrevTest, AnEmptyPreCommitPassRepeatsWithTheTypedReading) {
  Build({{u"ｶｲｷﾞｼﾂ", u"会議室"}});
  const PRE_KAKU tokyo = PreKaku(u"ﾄｳｷｮｳ", u"東京", 0);
  abbrev_->SetPreKaku(&tokyo, 16);
  // The first pass looks for ﾄｳｷｮｳｶｲ and finds nothing in this history. The second pass drops the
  // pre-commit and finds 会議室 by ｶｲ alone.
  EXPECT_EQ(abbrev_->First(u"ｶｲ"), u"会議室");
}

TEST_F(AbbrevTest, TheMatchingSwitchesBelongToTheSearchingThread) {
  // This sets both switches to the opposite of what the new thread is expected to see, so a value
  // shared between threads would show up. The -1 entries show whether the thread wrote its results
  // at all.
  CAbbrev::SetAbbrevMode(0, 1);
  int other[2] = {-1, -1};
  std::thread t([&] {
    other[0] = CDecisionBunsetu::m_bCaseFold;
    other[1] = CDecisionBunsetu::m_bDakutenYure;
  });
  t.join();
  EXPECT_EQ(other[0], 1);
  EXPECT_EQ(other[1], 0);
  // The switches outlive the fixture, so they are put back for the tests that run later on this
  // thread.
  CAbbrev::SetAbbrevMode(1, 0);
}

// ---- The candidate list ----

// A candidate table bound to the object, with entries added from texts.
class AbbrevListTest : public AbbrevTest {
 protected:
  // Binding starts an empty list over cleared storage, so a test may call it again to begin anew.
  // The vectors must not be resized afterwards, as the object works on their raw pointers.
  void Bind() {
    table_.assign(20, HTBL());
    text_.assign(2002, 0);
    abbrev_->SetKohoList(0, table_.data(), 20, text_.data(), 2000);
  }
  // A connection of 2 is used for an ordinary candidate and 1 for one reached through a particle,
  // which selectKohoList treats differently.
  int Add(int at, int connection, const std::u16string& notation, DWORD tangoNo,
          BYTE openTail = 0) {
    HTBL2 info;
    info.WordHyoLen = static_cast<BYTE>(2 * notation.size());
    info.FuzoYomiLen = openTail;
    info.TangoNo = tangoNo;
    return abbrev_->addKohoToList(at, connection, reinterpret_cast<const WCHAR*>(notation.data()),
                                  &info);
  }
  std::u16string Text(int i) const {
    const HTBL& e = table_[i];
    std::u16string s(e.WordHyoLen / 2, u'\0');
    // HyokiPos is a byte offset into the shared text area, not an index of units, so the text is
    // copied out bytewise.
    std::memcpy(s.data(), text_.data() + e.HyokiPos, e.WordHyoLen);
    return s;
  }
  // History0(1) gives 0x80402001: position 1 in the low eleven bits and a clause count of one from
  // bit 13 up.
  static DWORD History0(int position, int clauses = 1) {
    return 0x80402000u | static_cast<DWORD>(position) | static_cast<DWORD>(clauses) << 13;
  }

  std::vector<HTBL> table_;
  std::vector<unsigned char> text_;
};

TEST_F(AbbrevListTest, ACandidateReachedThroughAParticleStaysOnlyWhenFoundTwice) {
  Build({{u"ｱ", u"亜"}});
  Bind();
  ASSERT_EQ(Add(0, 2, u"会議室", History0(0)), 1);
  ASSERT_EQ(Add(1, 1, u"会議で", History0(1)), 1);
  ASSERT_EQ(Add(2, 1, u"会議は", History0(2)), 1);
  HTBL2 again;
  again.WordHyoLen = 6;
  int index = -1;
  // Finding 会議は again counts as its second occurrence. 会議で stays at one, so selectKohoList drops
  // it and keeps the ordinary 会議室 although that was found only once.
  EXPECT_EQ(abbrev_->isSameKohoExist(reinterpret_cast<const WCHAR*>(u"会議は"), &again, 0, &index), 1);
  EXPECT_EQ(index, 2);
  abbrev_->selectKohoList();
  ASSERT_EQ(abbrev_->GetKohoCount(), 2);
  EXPECT_EQ(Text(0), u"会議室");
  EXPECT_EQ(Text(1), u"会議は") << "its text moved down with it";
}

TEST_F(AbbrevListTest, APredictionCandidateTakesOverTheHistoryEntryItEquals) {
  Build({{u"ｱ", u"亜"}});
  Bind();
  Add(0, 2, u"会議室", History0(0));
  HTBL2 predicted;
  predicted.WordHyoLen = 6;
  predicted.TangoNo = 0x00482005;  // a prediction-dictionary completion
  predicted.Route = 0x40;
  int index = -1;
  EXPECT_EQ(abbrev_->isSameKohoExist(reinterpret_cast<const WCHAR*>(u"会議室"), &predicted, 0,
                                     &index),
            1);
  EXPECT_EQ(index, 0);
  // The entry keeps its place, but its source number and route are now those of the prediction,
  // and the occurrence count rises to 2 without a new entry.
  EXPECT_EQ(table_[0].TangoNo, 0x00482005u);
  EXPECT_EQ(table_[0].Route, 0x40);
  EXPECT_EQ(abbrev_->GetOccurrence()[0], 2);
}

TEST_F(AbbrevListTest, CommentsGoBehindTheirEntryAndAreCutToTheRoomLeft) {
  Build({{u"ｱ", u"亜"}});
  Bind();
  Add(0, 2, u"会議室", History0(0));
  Add(1, 2, u"会社", History0(1));
  const std::u16string sixty(60, u'注');
  EXPECT_EQ(abbrev_->addCmnt2Koho(0, reinterpret_cast<const WCHAR*>(sixty.c_str())), 1);
  EXPECT_EQ(table_[0].KohoYomiTextLen, 60);
  EXPECT_TRUE(table_[0].TangoNo & CAbbrev::kTangoCmnt);
  EXPECT_EQ(Text(1), u"会社") << "the next entry's text moved behind the comment";
  // The same comment again adds nothing; a long second one is cut at 99.
  abbrev_->addCmnt2Koho(0, reinterpret_cast<const WCHAR*>(sixty.c_str()));
  EXPECT_EQ(table_[0].KohoYomiTextLen, 60);
  // KohoYomiTextLen counts units: 60 are in use and the line feed takes one, so 39 of the 60 new
  // units fit below the limit of 100.
  abbrev_->addCmnt2Koho(0, reinterpret_cast<const WCHAR*>(std::u16string(60, u'記').c_str()));
  EXPECT_EQ(table_[0].KohoYomiTextLen, 100) << "60, a line feed and 39";
  EXPECT_EQ(Text(0), u"会議室");
  EXPECT_EQ(Text(1), u"会社");
  engine_.WordCommentMode = 0;
  // With comments off the call still reports success, so the return value does not tell whether
  // anything was added.
  EXPECT_EQ(abbrev_->addCmnt2Koho(1, reinterpret_cast<const WCHAR*>(u"注")), 1);
  EXPECT_EQ(table_[1].KohoYomiTextLen, 0) << "comments are off";
}

TEST_F(AbbrevListTest, ACandidateJoinsTheGroupOfItsStem) {
  Build({{u"ｶｲｷﾞﾊ", u"会議は", 4, 0, 2},
         {u"ｶｲｷﾞﾃﾞ", u"会議で", 4, 0, 2},
         {u"ｶｲｼｬ", u"会社"},
         {u"ｶｲｼﾞｮｳ", u"会場"}});
  Bind();
  Add(0, 2, u"会場", History0(0));
  // The entry numbers must name the real clauses, because the stem lengths come from the history:
  // 会議で is position 2 and its stem is 会議, the same as that of 会議は at position 3.
  Add(1, 2, u"会議で", History0(2));
  Add(2, 2, u"会社", History0(1));
  HTBL2 info;
  info.WordHyoLen = 6;
  EXPECT_EQ(abbrev_->getKohoPos(0, 3, reinterpret_cast<const WCHAR*>(u"会議は"), &info), 2)
      << "right behind 会議で, before 会社";
}

TEST_F(AbbrevListTest, TheFullAddressGoesFirstInAddressModeOne) {
  Build({{u"ｱ", u"亜"}});
  Bind();
  Add(0, 2, u"会議室", History0(0));
  Add(1, 2, u"渋谷区神南", History0(1));
  HTBL2 info;
  info.WordHyoLen = 16;
  const WCHAR* full = reinterpret_cast<const WCHAR*>(u"東京都渋谷区神南");
  abbrev_->m_nAddressMode = 1;
  // 渋谷区神南 is the tail of the full address. Mode 1 puts the full form at 1, in front of it; mode 2
  // puts it at 2, behind it.
  EXPECT_EQ(abbrev_->getAddressKohoPos(full, &info, nullptr), 1);
  abbrev_->m_nAddressMode = 2;
  EXPECT_EQ(abbrev_->getAddressKohoPos(full, &info, nullptr), 2);
}

TEST_F(AbbrevListTest, GroupsWrapAround) {
  Build({{u"ｱ", u"亜"}});
  Bind();
  EXPECT_EQ(abbrev_->GetNextKohoGroup(0), 0) << "empty list";
  Add(0, 2, u"会議室", History0(0));
  Add(1, 2, u"会社", History0(1));
  Add(2, 2, u"会場", History0(2));
  EXPECT_EQ(abbrev_->GetNextKohoGroup(2), 0);
  EXPECT_EQ(abbrev_->GetNextKohoGroup(0), 1);
  EXPECT_EQ(abbrev_->GetPrevKohoGroup(0), 2);
  EXPECT_EQ(abbrev_->GetPrevKohoGroup(2), 1);
}

TEST_F(AbbrevListTest, ATooWideCompletionMarkIsCutAtAClauseBoundary) {
  Build({{u"ｱｱ", u"あああ"}, {u"ｱｱ", u"あああ"}, {u"ｱｱ", u"あああ"}});
  abbrev_->setAbbrevYomi(U(R(u"ｱ")), 1, nullptr, nullptr, 0, nullptr);
  WCHAR notation[201] = {};
  HTBL2 info;
  ASSERT_EQ(abbrev_->getAbbrevKoho(0, 2, 3, 0, notation, &info), 3);
  Bind();
  Add(0, 2, u"ああ", History0(0));
  // The completion is nine units in three clauses of three, while the listed candidate has two
  // units. The cut falls at 3, the end of the first clause, and not inside it.
  EXPECT_EQ(abbrev_->GetAbbrevDecorationShortLen(notation, &info), 3);
}

TEST_F(AbbrevListTest, TheListGathersEveryCompletionOfTheReading) {
  Build({{u"ｶｲｷﾞ", u"会議"}, kStop, {u"ｶｲｼｬ", u"会社"}, kStop});
  WCHAR first[201] = {};
  HTBL2 info;
  const std::string kai = R(u"ｶｲ");
  ASSERT_EQ(abbrev_->CAbbrev::GetAbbrevFirst(U(kai), 2, nullptr, U(kai), 2, 0, nullptr, first,
                                             &info, 0, 0),
            1);
  Bind();
  // The first completion has to be in the list before GetAbbrevList runs; the returned 2 counts it
  // together with the one added.
  ASSERT_EQ(abbrev_->addKohoToList(0, 2, first, &info), 1);
  short used = 0;
  EXPECT_EQ(abbrev_->GetAbbrevList(U(kai), 2, nullptr, U(kai), 2, &used), 2);
  EXPECT_EQ(Text(0), u"会社");
  EXPECT_EQ(Text(1), u"会議");
  // The used size is in bytes: two notations of two units each make 8.
  EXPECT_EQ(used, 8);
}

TEST_F(AbbrevListTest, LetterCaseForms) {
  Build({{u"ｱ", u"亜"}});
  Bind();
  Add(0, 2, u"123", History0(0));
  AbbrevSessionState state;
  state.aaExpand = 1;
  abbrev_->SetSessionState(&state);
  EXPECT_EQ(abbrev_->expandAaAbbrevKoho(1), 1) << "digits have one form";
  Add(1, 2, u"abc", History0(1));
  // 123 keeps its single entry and abc becomes three, so two candidates grow to four.
  EXPECT_EQ(abbrev_->expandAaAbbrevKoho(2), 4);
  EXPECT_EQ(Text(0), u"123");
  EXPECT_EQ(Text(1), u"abc");
  EXPECT_EQ(Text(2), u"ABC");
  EXPECT_EQ(Text(3), u"Abc");
  EXPECT_TRUE(table_[2].TangoNo & CAbbrev::kTangoCaseForm);
  // The state is a local that dies before the fixture's object, so the pointer is taken back here.
  abbrev_->SetSessionState(nullptr);
}

TEST_F(AbbrevListTest, SteppingTheLetterCaseForm) {
  Build({{u"ｱ", u"亜"}});
  Bind();
  Add(0, 2, u"abc", History0(0));
  Add(1, 2, u"xyz", History0(1));
  AbbrevSessionState state;
  state.aaWidthMode = 7;
  state.aaRefIndex = 0;
  std::memcpy(state.aaRefNotation, u"abc", 6);
  abbrev_->SetSessionState(&state);
  EXPECT_EQ(abbrev_->convertAaAbbrevKoho(2), 2);
  EXPECT_EQ(state.aaStep, 2) << "all small is the form shown; all capital is next";
  EXPECT_EQ(Text(0), u"ABC");
  EXPECT_EQ(Text(1), u"XYZ");
  EXPECT_TRUE(table_[1].TangoNo & CAbbrev::kTangoCaseForm);

  // Digits have no other form: the step and the list stay.
  Bind();
  Add(0, 2, u"123", History0(0));
  std::memcpy(state.aaRefNotation, u"123", 6);
  state.aaStep = 1;
  abbrev_->convertAaAbbrevKoho(1);
  EXPECT_EQ(state.aaStep, 1);
  EXPECT_EQ(Text(0), u"123");

  // Without expansion, a selected expanded position maps back to its
  // candidate.
  Bind();
  Add(0, 2, u"123", History0(0));
  Add(1, 2, u"abc", History0(1));
  state.aaExpand = 0;
  // Expanded, the list would be 123, abc, ABC, Abc. Position 2 is ABC, a form of the candidate at
  // index 1, and that is the index expected below.
  state.aaSrcIndex = 2;  // the second form of abc
  EXPECT_EQ(abbrev_->expandAaAbbrevKoho(2), 2);
  EXPECT_EQ(state.aaMappedIndex, 1u);
  abbrev_->SetSessionState(nullptr);
}

TEST_F(AbbrevListTest, OrderValuesSortDictionaryCompletionsBehindTheHistoryOnes) {
  Build({{u"ｱ", u"亜"}});
  Bind();
  Add(0, 2, u"会議室", History0(0));
  Add(1, 2, u"会議録", 0x00481001);  // forward match
  Add(2, 2, u"会議日", 0x00483002);  // date
  Add(3, 2, u"会議中", History0(1));
  // Only the forward match moves behind the history entries; the date completion keeps its place
  // between them. The calls below use the indexes after this sort.
  abbrev_->sortAbbrevKohoByLength(4);
  EXPECT_EQ(Text(0), u"会議室");
  EXPECT_EQ(Text(1), u"会議日");
  EXPECT_EQ(Text(2), u"会議中");
  EXPECT_EQ(Text(3), u"会議録");
  abbrev_->setKohoOrder2Koho(3, 20, 0x00481001);
  EXPECT_EQ(table_[3].Priority, 20u);
  abbrev_->setKohoOrder2Koho(2, 20, History0(1));
  EXPECT_EQ(table_[2].Priority, 16u) << "only dictionary completions take an order";
  // Narrowing drops the two history entries and closes the gaps, so the date completion moves from
  // index 1 to 0.
  EXPECT_EQ(abbrev_->narrowDicAbbrevKoho(4), 2);
  EXPECT_EQ(Text(0), u"会議日");
  EXPECT_EQ(Text(1), u"会議録");
}

}  // namespace
