// The forward-match (postal code) and prediction sources of the completion
// object over listing engines: the first hit, address forms, the list with
// reading comments, postal-code readings and their decision data, and the
// prediction's typed-length rules, first candidate and list.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../../history_block.h"
#include "../../reading_text.h"
#include "ce/abbrev_delete_word.h"
#include "ce/convert_engine.h"
#include "ce/decision_history.h"
#include "ce/soto/abbdic1/dic_auto_abbrev.h"
#include "common/ce_decdata.h"
#include "completion_fixture.h"
#include "support/host_fixture.h"

namespace {

using quibtest::Clause;
using quibtest::CommentRecord;
using quibtest::HistoryBlock;
using quibtest::ListedWord;
using quibtest::ListEngine;
using quibtest::R;
using quibtest::U;

// Opens the completion object's protected state to the tests and swaps its two dictionary engines
// for listing ones, whose words a test can replace between searches. It also answers the
// dictionary-name request from `sets`, so no installed dictionary is needed.
class SourcesPeer : public CDicAutoAbbrev {
 public:
  using CDicAutoAbbrev::CDicAutoAbbrev;
  ListEngine fwd;
  ListEngine predict;
  // The file lists of the dictionary sets that request 2 answers.
  std::vector<std::vector<std::string>> sets = std::vector<std::vector<std::string>>(10);

  // The objects built over the old engines go first, then the engines themselves, and only then
  // are the members put in their place. From here on the engine pointers refer to members of this
  // object, which must never be deleted through them.
  void UseListEngines() {
    destroyForwardMatchDic();
    destroyPredictDic();
    delete m_pFwdEngine;
    delete m_pPredictEngine;
    m_pFwdEngine = &fwd;
    m_pPredictEngine = &predict;
    predict.open = true;
  }
  // Runs before `fwd` and `predict` are destroyed and before the base destructor. Clearing the
  // pointers keeps the base from reaching engines that were not allocated with new.
  ~SourcesPeer() override {
    destroyForwardMatchDic();
    destroyPredictDic();
    m_pFwdEngine = nullptr;
    m_pPredictEngine = nullptr;
  }
  CForwardMatch* ForwardMatch() { return m_pForwardMatch; }
  CPredictDic* Predict() { return m_pPredictDic; }
  int KohoCount() const { return m_nKohoCount; }
  std::u16string Koho(int i) const {
    WCHAR text[256] = {};
    const int n = KohoNotation(i, text);
    return std::u16string(text, text + n);
  }
  // The comment text lies in the text buffer behind the entry's notation and a further CmntLen
  // bytes. Those lengths are added as offsets, while KohoYomiTextLen is used as a count of
  // characters.
  std::u16string Comment(int i) const {
    const HTBL& e = m_pKohoTable[i];
    const auto* c = reinterpret_cast<const WCHAR*>(m_pKohoBuf + e.HyokiPos + e.WordHyoLen + e.CmntLen);
    return std::u16string(c, c + e.KohoYomiTextLen);
  }
  const HTBL& Row(int i) const { return m_pKohoTable[i]; }
  void SetSmartMode(int mode) { m_nSmartMode = mode; }

 protected:
  // Only the name request is answered; any other code returns 0. The set number indexes `sets`
  // unchecked, so it must stay below 10. An empty set still returns 1 and leaves the caller's name
  // array as it was.
  int CallDic(unsigned long code, tagCMNPAC* record) const override {
    if (code != DICCMN_GET_DIC_NAME) return 0;
    tagDICFILESET& names = *record->pDicFileSet;
    const auto& files = sets[names.dwDicSetNo];
    for (size_t j = 0; j < files.size(); ++j) {
      std::strcpy(names.apszDic[j], files[j].c_str());
      names.adwDicFlag[j] = 1;
    }
    return 1;
  }
};

class DicSourcesTest : public quibtest::CompletionFixture<SourcesPeer> {
 protected:
  DicSourcesTest() {
    engine_.WordCommentMode = 1;
    Build({});
  }
  // MakeObject supplies a new completion object, so the listing engines and the empty candidate
  // list have to be installed again after it. Tests that need a history call this a second time
  // with their own clauses.
  void Build(const std::vector<Clause>& h0) {
    MakeObject(h0);
    abbrev_->UseListEngines();
    abbrev_->SetKohoList(0, table_.data(), static_cast<int>(table_.size()), text_.data(),
                         static_cast<int>(text_.size()));
  }
  // Passes the same text as reading and as typed keys, with nothing pending. The lengths are
  // bytes, which equal characters here because the postal codes are plain ASCII.
  const WCHAR* SearchFwd(const std::string& typed) {
    return abbrev_->searchForwardMatchDic(U(typed), static_cast<int>(typed.size()), nullptr,
                                          U(typed), static_cast<int>(typed.size()), 0, nullptr);
  }

  quibtest::HostFixture host_;  // clause readings of addresses convert through the host
  // Storage for the candidate list: 200 rows and 20000 bytes of text. The object writes its
  // entries here, and the peer's accessors read them back through the object's own pointers.
  std::vector<HTBL> table_ = std::vector<HTBL>(200);
  std::vector<unsigned char> text_ = std::vector<unsigned char>(20000);
};

// ---- Forward match ----

TEST_F(DicSourcesTest, TheFirstHitPrefersAReadingThatGoesOnPastTheTypedOne) {
  // The exact match stands at index 0 and the longer reading at index 1, so an answer of index 1
  // shows that length decides, not the order in the engine.
  abbrev_->fwd.words = {{"123", u"三桁"}, {"1234567", u"七桁"}};
  ASSERT_EQ(abbrev_->activateForwardMatchDic(0), 1);
  const WCHAR* first = SearchFwd("123");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(std::u16string(first), u"七桁");
  EXPECT_EQ(abbrev_->ForwardMatch()->m_nFirstKohoIndex, 1);

  // The engine's words are replaced without activating again; the next search already works on the
  // new list.
  abbrev_->fwd.words = {{"123", u"三桁"}};
  first = SearchFwd("123");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(std::u16string(first), u"三桁") << "the second pass takes a reading as long as the typed one";

  // Published without outputs, the first candidate is the engine's current one.
  ASSERT_EQ(abbrev_->getForwardMatchFirst(U("123"), 3, nullptr, nullptr, 0), 1);
  EXPECT_EQ(std::u16string(engine_.OutHyoki), u"三桁");
  EXPECT_EQ(engine_.OutWordInfo.TangoNo, 0x481000u);
}

TEST_F(DicSourcesTest, AnAddressIsOfferedInTheFormsTheAddressSettingAsks) {
  const std::u16string full = u"東京都千代田区千代田";
  abbrev_->fwd.words = {{"100-0001", full, 5}};
  abbrev_->SetSmartMode(1);
  ASSERT_EQ(abbrev_->activateForwardMatchDic(0), 1);

  // With setting 1 only the short form is offered: the ten-character address loses its first three
  // characters, 東京都, and seven remain.
  engine_.AddrOutputMode = 1;
  ASSERT_NE(SearchFwd("100-0001"), nullptr);
  WCHAR notation[201] = {};
  HTBL2 info;
  ASSERT_EQ(abbrev_->getForwardMatchFirst(U("100-0001"), 8, notation, &info, 0), 1);
  EXPECT_EQ(std::u16string(notation), u"千代田区千代田") << "the shortened form";
  ASSERT_EQ(deleteList_.AddAbbrevDeleteWord(u"千代田区千代田", 7), 1);
  EXPECT_EQ(SearchFwd("100-0001"), nullptr) << "the short form the user deleted: no hit is taken";
  // The deletion is taken back because the list below expects the short form among its entries.
  ASSERT_EQ(deleteList_.RemoveAbbrevDeleteWord(u"千代田区千代田", 7), 1);

  // With setting 2 one hit yields two entries, the full address and the short one.
  engine_.AddrOutputMode = 2;
  ASSERT_NE(SearchFwd("100-0001"), nullptr);
  short used = 0;
  const std::string r = "100-0001";
  EXPECT_EQ(abbrev_->getForwardMatchList(U(r), 8, U(r), 8, &used), 2);
  std::vector<std::u16string> listed = {abbrev_->Koho(0), abbrev_->Koho(1)};
  // Sorting leaves the order of the two forms out of the check. 千 has a lower character code than
  // 東, so the short form comes first in the expected value.
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (std::vector<std::u16string>{u"千代田区千代田", full}));
}

TEST_F(DicSourcesTest, ReadingCommentsOnlyForShortTypedReadingsAndOnceForAListedHit) {
  abbrev_->fwd.words = {{"1234567", u"七桁"}, {"12345678", u"八桁"}};
  abbrev_->SetSmartMode(1);
  ASSERT_EQ(abbrev_->activateForwardMatchDic(0), 1);
  short used = 0;
  // Empties the list, searches, then lists, in that order, because the list is made from the hits
  // of the last search. EXPECT is used since a gtest ASSERT cannot return from a lambda that
  // yields a value.
  auto list = [&](const std::string& typed) {
    abbrev_->SetKohoList(0, table_.data(), 200, text_.data(), 20000);
    EXPECT_NE(SearchFwd(typed), nullptr);
    return abbrev_->getForwardMatchList(U(typed), static_cast<int>(typed.size()), U(typed),
                                        static_cast<int>(typed.size()), &used);
  };
  // The longer reading first, then every hit in order; each gets its
  // reading as comment.
  ASSERT_EQ(list("1234567"), 2);
  EXPECT_EQ(abbrev_->Koho(0), u"八桁");
  EXPECT_EQ(abbrev_->Comment(0), u"12345678") << "seven typed bytes: the reading as comment";
  EXPECT_EQ(abbrev_->Comment(1), u"1234567");
  // Only the eight-digit entry is left, so the typed reading now equals the stored one and the hit
  // comes from the same-length case.
  abbrev_->fwd.words = {{"12345678", u"八桁"}};
  ASSERT_EQ(list("12345678"), 1);
  EXPECT_EQ(abbrev_->Comment(0), u"") << "eight typed bytes: no reading comments";

  // A hit already in the list gets its reading comment and is not added.
  abbrev_->fwd.words = {{"1234567", u"七桁"}};
  abbrev_->SetKohoList(0, table_.data(), 200, text_.data(), 20000);
  ASSERT_NE(SearchFwd("1234567"), nullptr);
  HTBL2 info;
  WCHAR notation[201] = {};
  // Fetches hit 0 and adds it by hand, so the list call below meets a word that is already there.
  // Its result of 1 counts the whole list, not the entries it added.
  ASSERT_EQ(abbrev_->getDicAbbrevKohoData(abbrev_->ForwardMatch(), 0, notation, &info), 1);
  ASSERT_EQ(abbrev_->addKohoToList(0, 0, notation, &info), 1);
  EXPECT_EQ(abbrev_->getForwardMatchList(U("1234567"), 7, U("1234567"), 7, &used), 1);
  EXPECT_EQ(abbrev_->Comment(0), u"1234567");
}

// ---- Postal codes ----

TEST_F(DicSourcesTest, PostalCodeReadings) {
  struct Case {
    const char* reading;
    unsigned short mode;
    int incremental;
    bool pending;
    int zip;
  };
  // Besides digits, a hyphen is needed: 1234567 is refused. With it, eight or seven bytes pass,
  // and six, as in 123-45, pass only in incremental mode. Mode 4, a pending letter or a letter
  // among the digits each turn the answer to 0.
  const Case cases[] = {
      {"123-4567", 6, 0, false, 1}, {"1234567", 6, 0, false, 0}, {"123-456", 6, 0, false, 1},
      {"123-45", 6, 0, false, 0},   {"123-45", 6, 1, false, 1},  {"123-4567", 4, 0, false, 0},
      {"123-4567", 6, 0, true, 0},  {"12a-4567", 6, 0, false, 0},
  };
  for (const Case& c : cases) {
    abbrev_->SetDicAbbrevMode(c.mode);
    abbrev_->m_nIncreMode = c.incremental;
    // The pending list holds a pointer into this string, so the string has to live until the call
    // below is done.
    std::string letter = "a";
    std::vector<unsigned char*> list = {reinterpret_cast<unsigned char*>(letter.data())};
    const int n = static_cast<int>(std::strlen(c.reading));
    EXPECT_EQ(abbrev_->isZipDicAbbrevEnable(U(c.reading), nullptr, n, nullptr, 0,
                                            c.pending ? &list : nullptr),
              c.zip)
        << c.reading << " mode " << c.mode << " incremental " << c.incremental;
  }
}

// The answer is the number of the set that holds the file, or -1 when none does. Set 0 is a valid
// answer, so callers must compare with -1 and not with zero.
TEST_F(DicSourcesTest, ThePostalCodeDictionaryIsFoundByItsFileName) {
  EXPECT_EQ(abbrev_->getZipDicSetNo(), -1);
  abbrev_->sets[2] = {"/usr/share/quib/dic/xquiby7.dic", "/usr/share/quib/dic/quib.dic"};
  EXPECT_EQ(abbrev_->getZipDicSetNo(), -1) << "a name that only ends like it";
  // The file is second in its set, so its place among the set's files does not matter. Set 2 still
  // holds the near miss and is passed over.
  abbrev_->sets[4] = {"/usr/share/quib/dic/quib.dic", "/usr/share/quib/dic/quiby7.dic"};
  EXPECT_EQ(abbrev_->getZipDicSetNo(), 4);
  // Sets 1 and 4 both match now, and the lower number wins.
  abbrev_->sets[1] = {"QUIBY7.DIC"};
  EXPECT_EQ(abbrev_->getZipDicSetNo(), 1) << "the name alone, in capitals";
}

TEST_F(DicSourcesTest, ThreeClausesOfAnAddressMakeTheDecisionDataOfACommittedPostalCode) {
  abbrev_->sets[0] = {"/dic/quiby7.dic"};
  // The first two strings give the running ends of the three clauses. In the notation, lengths 3,
  // 4 and 3 end at 3, 7 and 10; in the reading, 6, 5 and 4 end at 6, 11 and 15, the voicing mark
  // counting as a character.
  abbrev_->fwd.words = {
      {"100-0001", u"東京都千代田区千代田", 5, 0,
       {CommentRecord(130, u"", {u"3,7,10", u"6,11,15", u"ﾄｳｷｮｳﾄ", u"ﾁﾖﾀﾞｸ", u"ﾁﾖﾀﾞ"})}}};
  std::vector<tag_CE_DECDATA*> data;
  ASSERT_EQ(abbrev_->GetAutoDecisionData(U("100-0001"), 8, data), 1);
  ASSERT_EQ(data.size(), 1u);
  const tag_CE_DECDATA& d = *data[0];
  EXPECT_EQ(d.CEBunsetuCnt, 3);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(d.CEKanaString)), R(u"ﾄｳｷｮｳﾄﾁﾖﾀﾞｸﾁﾖﾀﾞ"));
  EXPECT_EQ(std::u16string(d.CEMentionString), u"東京都千代田区千代田");
  // The stop tables hold one value more than there are clauses, starting with 0. Clause k runs
  // from entry k up to entry k + 1, so the second clause's reading covers 6 to 11.
  EXPECT_EQ(std::vector<DWORD>(d.CEKanaStopTbl, d.CEKanaStopTbl + 4), (std::vector<DWORD>{0, 6, 11, 15}));
  EXPECT_EQ(std::vector<DWORD>(d.CEMentionStopTbl, d.CEMentionStopTbl + 4),
            (std::vector<DWORD>{0, 3, 7, 10}));
  // Notation lengths in bytes: 3, 4 and 3 characters of two bytes each.
  const int bytes[] = {6, 8, 6};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(d.CEWordInfoTbl[k].TangoNo, 0x84000000u) << k;
    EXPECT_EQ(d.CEWordInfoTbl[k].HinsiInfo[13], 0x80) << k;
    EXPECT_EQ(d.CEWordInfoTbl[k].WordHyoLen, bytes[k]) << k;
  }
  EXPECT_EQ(abbrev_->IsDicAbbrevEnable(), 0);
  EXPECT_EQ(abbrev_->ForwardMatch()->m_bForwardMatch, 1) << "the object is set back";
  initializeCeDecisionData(data);

  EXPECT_EQ(abbrev_->GetAutoDecisionData(U("100-0002"), 8, data), 0) << "no entry of that code";
  EXPECT_TRUE(data.empty());
  // The engine still lists 100-0001, so this failure can only come from the file name no longer
  // being found.
  abbrev_->sets[0].clear();
  EXPECT_EQ(abbrev_->GetAutoDecisionData(U("100-0001"), 8, data), 0) << "no postal-code dictionary";
}

// ---- Predictions ----

TEST_F(DicSourcesTest, HowMuchMustBeTypedBeforeAPrediction) {
  abbrev_->predict.words = {{R(u"ｶｲｷﾞｼﾂ"), u"会議室"}};
  struct Case {
    const char* name;
    int mode;
    short applyMode;
    std::u16string typed;
    const char* keys;
    int pending;
    bool shown;
  };
  // The voicing mark takes a byte but is not counted as a kana: ｶｲｷﾞ is four bytes and three kana,
  // ｶｲｷﾞｼ five bytes and four kana. Mode 0 therefore refuses the first and accepts the second.
  const Case cases[] = {
      {"mode 0: three kana", 0, 0, u"ｶｲｷﾞ", "kaigi", 0, false},
      {"mode 0: four kana", 0, 0, u"ｶｲｷﾞｼ", "kaigisi", 0, true},
      {"mode 2: two kana", 2, 0, u"ｶｲ", "kai", 0, true},
  };
  for (const Case& c : cases) {
    abbrev_->SetAutoAbbrevMode(c.mode);
    abbrev_->m_nApplyMode = c.applyMode;
    // Drops the hits of the previous case so that they cannot pass for a result of this one.
    abbrev_->clearDicAbbrevResult();
    const std::string r = R(c.typed);
    const WCHAR* shown = abbrev_->searchPredictDic(U(r), static_cast<int>(r.size()), nullptr,
                                                   U(c.keys), static_cast<int>(std::strlen(c.keys)),
                                                   c.pending, nullptr, 1);
    EXPECT_EQ(shown != nullptr, c.shown) << c.name;
  }
  // The first candidate: one kana and a pending letter make the least typed
  // length of mode 2, but one kana is searched only while the history is
  // applied as completions.
  const std::string one = R(u"ｶ");
  // Mode 2 is still set from the last case above, and this loop depends on it. The apply modes
  // that let a single kana through, 1 and 3, are those with the lowest bit set.
  for (short apply : {0, 1, 2, 3}) {
    abbrev_->m_nApplyMode = apply;
    const WCHAR* first = abbrev_->searchPredictDic(U(one), 1, nullptr, U("kai"), 3, 1, nullptr, 0);
    EXPECT_EQ(first != nullptr, apply == 1 || apply == 3) << "apply mode " << apply;
  }

  // Two kana in mode 2 gave a prediction above, so the null result here is due to this flag alone.
  // The loop's last search left a hit, which the refused search has to clear.
  abbrev_->m_nPredictOff = 1;
  const std::string r = R(u"ｶｲ");
  EXPECT_EQ(abbrev_->searchPredictDic(U(r), 2, nullptr, U("kai"), 3, 0, nullptr, 1), nullptr);
  EXPECT_EQ(abbrev_->Predict()->GetSearchHitNum(), 0) << "prediction off clears the hits";
}

TEST_F(DicSourcesTest, ADisplayStartLengthKeepsAPredictionBackWhileLessIsTyped) {
  // The literal is split after the second 0x7F because a hex escape would otherwise take in the
  // digit 1. The 5 behind the semicolon is the display start length. The second word does not
  // begin with ｶｲｷﾞ, which leaves one hit.
  abbrev_->predict.words = {
      {R(u"ｶｲｷﾞｼﾂ"), u"会議室", 0, 0, {CommentRecord(254, u"\x7F\x7F" u"1;5")}},
      {R(u"ｶｲｼｬ"), u"会社"}};
  const std::string r = R(u"ｶｲｷﾞ");
  ASSERT_NE(abbrev_->searchPredictDic(U(r), 4, nullptr, U(r), 4, 0, nullptr, 0), nullptr);
  ASSERT_EQ(abbrev_->Predict()->GetSearchHitNum(), 1);
  // The search itself found the word; the length is checked only when a first candidate is chosen.
  // Four bytes make three kana, and 3 + 0 is below 5. With two pending letters 3 + 2 reaches 5,
  // and the result 0 is the index of the hit.
  EXPECT_EQ(abbrev_->getFirstPredictDicKoho(U(r), 4, 0, 1, 0), -1) << "3 typed, display from 5";
  EXPECT_EQ(abbrev_->getFirstPredictDicKoho(U(r), 4, 2, 1, 0), 0) << "with two pending letters";
  EXPECT_EQ(abbrev_->getFirstPredictDicKoho(U(r), 4, 0, 0, 0), 0) << "unrestricted";
}

TEST_F(DicSourcesTest, APredictionAlreadyListedPassesItsCommentAndOrderKeyToTheEntry) {
  Build({{u"ｶｲｷﾞｼﾂ", u"会議室"}});
  // Both words carry the same order key, so the different priorities checked below come from one
  // being listed already and the other being new.
  abbrev_->predict.words = {
      {R(u"ｶｲｷﾞｼﾂ"), u"会議室", 0, 0,
       {CommentRecord(254, u"部屋"), CommentRecord(131, u"", {}, 0x00050007u)}},
      {R(u"ｶｲｷﾞﾁｭｳ"), u"会議中", 0, 0, {CommentRecord(131, u"", {}, 0x00050007u)}}};
  const std::string r = R(u"ｶｲｷﾞ");
  WCHAR notation[201] = {};
  HTBL2 info;
  // The qualified call runs the base class's version, which takes the candidate from the history.
  // It is added as entry 0 before the prediction search, so the prediction meets it in the list.
  ASSERT_EQ(abbrev_->CAutoAbbrev::GetAbbrevFirst(U(r), 4, nullptr, U(r), 4, 0, nullptr, notation,
                                                 &info, 0),
            1);
  ASSERT_EQ(abbrev_->addKohoToList(0, 0, notation, &info), 1);
  ASSERT_NE(abbrev_->searchPredictDic(U(r), 4, nullptr, U(r), 4, 0, nullptr, 0), nullptr);
  short used = 0;
  // The result counts the whole list: the history's entry and the one word that was added.
  EXPECT_EQ(abbrev_->getPredictDicList(U(r), 4, U(r), 4, &used), 2);
  EXPECT_EQ(abbrev_->Koho(0), u"会議室");
  EXPECT_EQ(abbrev_->Comment(0), u"部屋") << "the comment goes to the history's entry";
  EXPECT_EQ(abbrev_->Row(0).TangoNo & 0x48F000u, 0x482000u) << "which takes the prediction's word";
  EXPECT_EQ(abbrev_->Row(0).Priority, 16u) << "and keeps the order of a history entry";
  EXPECT_EQ(abbrev_->Koho(1), u"会議中");
  EXPECT_EQ(abbrev_->Row(1).TangoNo & 0x48F000u, 0x482000u);
  // The key 0x00050007 has 5 in its upper half and 7 in its lower half; the entry holds them
  // exchanged, as 0x00070005.
  EXPECT_EQ(abbrev_->Row(1).Priority, 0x70005u) << "the order key, its halves in memory order";
}

TEST_F(DicSourcesTest, WithoutThePredictionModuleNothingIsPredicted) {
  // A plain object is built here because the peer would bring its listing engines along. The
  // fixture's history has no clauses, so no completion can come from there either, and each call
  // has to report nothing found or done.
  CDicAutoAbbrev plain(&engine_, nullptr, nullptr, history_.get(), nullptr, &deleteList_, 2);
  const std::string r = R(u"ｶｲｷﾞ");
  EXPECT_EQ(plain.searchPredictDic(U(r), 4, nullptr, U(r), 4, 0, nullptr, 1), nullptr);
  WCHAR notation[201] = {};
  EXPECT_EQ(plain.GetAutoAbbrevString(U(r), nullptr, 4, U(r), 4, 0, nullptr, notation, nullptr), 0);
  EXPECT_EQ(plain.LearnDicAbbrevWord(0x482000u), 0);
  EXPECT_EQ(plain.DeleteDicAbbrevWord(0x482000u), 0);
}

}  // namespace
