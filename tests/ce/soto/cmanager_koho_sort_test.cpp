// The sort orders of a shown candidate list: the stable two-phase sort of
// the key characters, the order numbers of the kanji-information library,
// the restore point with the decision-history positions, the group links,
// the switches and the radical sort.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ce/soto/kse_if.h"
#include "key_session.h"
#include "modules/fake_kanjiinfo/fake_kanjiinfo.h"
#include "quib_test_paths.h"

namespace {

using quibtest::Data;
using quibtest::Peer;

constexpr short kWndShown = static_cast<short>(0x8011);

class KohoSortTest : public quibtest::KeySession {
 protected:
  void TearDown() override {
    KeySession::TearDown();
    if (module_ != nullptr) dlclose(module_);
  }

  // A clause ｷｼｬ whose open list holds `texts`, the cursor on `current`.
  void List(const std::vector<std::u16string>& texts, WORD current = 0) {
    Clauses({{u"ｷｼｬ", texts[0]}});
    Candidates(texts, current);
    for (size_t i = 0; i < texts.size(); ++i) ce_->KohoTable[i].FuzoYomiLen = 0;
    Data(session_).m_editState = kEditCandidateList;
    Data(session_).m_wndRequest = kWndShown;
  }
  // The order KohoBakaSort gives, as indices of `texts`.
  std::vector<int> Order(int kind, int current, const std::vector<std::u16string>& texts,
                         std::vector<short>* numbers = nullptr) {
    std::vector<std::u16string> copies = texts;
    std::vector<unsigned short*> pointers;
    std::vector<unsigned short> lens, order(texts.size());
    for (auto& t : copies) {
      pointers.push_back(reinterpret_cast<unsigned short*>(&t[0]));
      lens.push_back(static_cast<unsigned short>(t.size()));
    }
    if (numbers != nullptr) numbers->assign(texts.size(), 0);
    EXPECT_EQ(1, Peer::KohoBakaSort(session_, kind, current, static_cast<int>(texts.size()),
                                    pointers.data(), lens.data(), order.data(),
                                    numbers != nullptr ? numbers->data() : nullptr));
    return std::vector<int>(order.begin(), order.end());
  }
  // The session's kanji-information link over the stand-in library, which
  // knows `chars` with their ordering numbers and radicals.
  FakeKanjiControl* Library(const std::u16string& chars, const std::vector<short>& numbers,
                            const std::vector<short>& radicals) {
    module_ = dlopen(QUIB_TEST_FAKE_KANJIINFO, RTLD_NOW);
    EXPECT_NE(module_, nullptr) << dlerror();
    if (module_ == nullptr) return nullptr;
    auto control = reinterpret_cast<FakeKanjiControlFn>(dlsym(module_, "FakeKanjiControlBlock"));
    FakeKanjiControl* fake = control();
    *fake = FakeKanjiControl{};
    fake->startResult = 1;
    for (size_t i = 0; i < chars.size(); ++i) {
      fake->chars[i] = chars[i];
      fake->sortNo[i] = numbers[i];
      fake->radical[i] = radicals[i];
    }
    fake->count = static_cast<int>(chars.size());
    auto* link = new CKseIF(mng(), 0);
    link->Init(QUIB_TEST_FAKE_KANJIINFO);
    Data(session_).m_pKseIF = link;
    return fake;
  }

  // The session's link over the kanji-information module and its table
  // built from kanjidic.
  void RealLibrary() {
    auto* link = new CKseIF(mng(), 0);
    link->Init(QUIB_TEST_KANJIINFO_MODULE);
    link->SetDicFile(QUIB_TEST_KANJIINFO_DATA);
    Data(session_).m_pKseIF = link;
  }

  void* module_ = nullptr;
};

TEST_F(KohoSortTest, KeysOrderTheListStablyAndTheCurrentCandidateLeadsItsKey) {
  const struct {
    const char* what;
    int kind, current;
    std::vector<std::u16string> texts;
    std::vector<int> order;
  } cases[] = {
      {"code: equal first characters keep their order", 1, 3, {u"b1", u"a1", u"c1", u"b2", u"a2"},
       {1, 4, 0, 3, 2}},
      {"head: the current candidate, its first character, then by code", 2, 3,
       {u"b1", u"a1", u"c1", u"b2", u"a2"}, {3, 0, 1, 4, 2}},
      {"head: the current candidate leads even when its key is the largest", 2, 2,
       {u"b1", u"a1", u"c1", u"c2"}, {2, 3, 1, 0}},
      {"tail: by the last character", 3, 1, {u"xa", u"yb", u"za", u"wb"}, {1, 3, 0, 2}},
      {"tail without a current candidate in the list: by code alone", 3, -1,
       {u"xb", u"ya", u"za"}, {1, 2, 0}},
      {"a pair at the start is one key: the same high unit is not enough", 2, 0,
       {u"\U0002000Bx", u"\U00020000y", u"\U0002000Bz", u"丈"}, {0, 2, 3, 1}},
      {"a pair sorts after a single unit below the surrogates", 1, 0,
       {u"\U0002000Bx", u"丈", u"\U0002000By"}, {1, 0, 2}},
      {"a pair at the end is one key", 3, 0, {u"a\U0002000B", u"b\U00020000", u"c\U0002000B"},
       {0, 2, 1}},
      {"an empty notation sorts first", 1, 0, {u"b", u"", u"a"}, {1, 2, 0}},
      {"radical without the library: the code order, nothing drawn forward", 4, 1,
       {u"b1", u"a1", u"b2"}, {1, 0, 2}},
  };
  for (const auto& c : cases) {
    List({u"記者"});
    EXPECT_EQ(c.order, Order(c.kind, c.current, c.texts)) << c.what;
  }
}

TEST_F(KohoSortTest, OrderingNumbersOrderKnownCharactersForHeadTailAndRadicalSortsOnly) {
  List({u"記者"});
  // 公 ranks before 交, which the code order reverses; 後 is unknown.
  FakeKanjiControl* fake = Library(u"公交", {5, 9}, {12, 8});
  ASSERT_NE(fake, nullptr);
  const std::vector<std::u16string> texts = {u"交声", u"公正", u"後世", u"交差"};
  std::vector<short> numbers;
  EXPECT_EQ((std::vector<int>{2, 1, 0, 3}), Order(2, 2, texts, &numbers));
  EXPECT_EQ((std::vector<short>{9, 5, 0, 9}), numbers) << "each looked up once: unknown is 0";
  const int lookups = fake->infoCalls;
  EXPECT_EQ(fake->starts, fake->ends) << "every library session is ended";
  EXPECT_EQ((std::vector<int>{0, 3, 1, 2}), Order(1, 2, texts, &numbers)) << "code order";
  EXPECT_EQ(lookups, fake->infoCalls) << "the code sort never asks the library";

  // Through the switch: the code sort stores no ordering numbers either.
  List({u"後世", u"交声", u"公正"});
  Peer::Run(session_, 141);
  EXPECT_EQ((std::vector<std::u16string>{u"交声", u"公正", u"後世"}), CandidateTexts());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(0, ce_->KohoTable[i].SortKey);
  Peer::Run(session_, 141);
  Peer::Run(session_, 142);  // head sort
  EXPECT_EQ((std::vector<std::u16string>{u"後世", u"公正", u"交声"}), CandidateTexts());
  EXPECT_EQ(5, ce_->KohoTable[1].SortKey);
  EXPECT_EQ(9, ce_->KohoTable[2].SortKey);
}

TEST_F(KohoSortTest, OnAndOffRestoresTheOrderWithHistoryPositionsAndGroupLinks) {
  List({u"b", u"a", u"c", u"a2"}, 2);
  // Candidate 3 is a member of the group of candidate 1.
  ce_->KohoTable[3].TangoNo = 0x1000000;
  ce_->KohoTable[3].GroupTop = 2;
  auto& d = Data(session_);
  d.m_pDecHisWork.reset(new short[cmanager::kDecHisWorkEntries]());
  for (int i = 0; i < 4; ++i) d.m_pDecHisWork[i] = static_cast<short>(100 + i);
  const std::vector<std::u16string> before = CandidateTexts();
  for (int fno : {141, 142, 143}) {
    Peer::Run(session_, fno);
    EXPECT_NE(0, d.m_kohoSortKind);
    EXPECT_EQ(0, d.m_kohoCurrent) << "the cursor goes to the first candidate";
    const std::vector<std::u16string> sorted = CandidateTexts();
    for (int i = 0; i < 4; ++i) {
      // Each position follows its candidate: b 100, a 101, c 102, a2 103.
      const int original = static_cast<int>(
          std::find(before.begin(), before.end(), sorted[i]) - before.begin());
      EXPECT_EQ(100 + original, d.m_pDecHisWork[i]) << "fn " << fno << ", " << i;
      if (sorted[i] == u"a2") {
        const int head = static_cast<int>(std::find(sorted.begin(), sorted.end(), u"a") - sorted.begin());
        EXPECT_EQ(head + 1, ce_->KohoTable[i].GroupTop) << "fn " << fno << ": the member points at its head";
      }
    }
    Peer::Run(session_, fno);  // pressed again: off
    EXPECT_EQ(0, d.m_kohoSortKind);
    EXPECT_EQ(before, CandidateTexts()) << "fn " << fno;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(100 + i, d.m_pDecHisWork[i]);
    EXPECT_EQ(2, ce_->KohoTable[3].GroupTop);
  }
  // One sort straight after another: the first sort's order is the
  // restore point.
  Peer::Run(session_, 141);
  const std::vector<std::u16string> byCode = CandidateTexts();
  Peer::Run(session_, 143);
  Peer::KohoListSort(session_, 0);
  EXPECT_EQ(byCode, CandidateTexts());
}

TEST_F(KohoSortTest, TheSwitchesDoNothingWhileSpellingCandidatesShow) {
  List({u"b", u"a"});
  Data(session_).m_spellChkMode = 1;
  for (int fno : {141, 142, 143, 96}) Peer::Run(session_, fno);
  EXPECT_EQ(0, Data(session_).m_kohoSortKind);
  EXPECT_EQ((std::vector<std::u16string>{u"b", u"a"}), CandidateTexts());
}

TEST_F(KohoSortTest, RadicalSortNeedsKanjiAndTheLibraryAndOffKeepsItsOrder) {
  auto& d = Data(session_);
  // Kana only: nothing, not even with the library.
  List({u"きしゃ", u"キシャ"});
  FakeKanjiControl* fake = Library(u"橋箸端", {30, 40, 20}, {75, 118, 117});
  ASSERT_NE(fake, nullptr);
  Peer::Run(session_, 96);
  EXPECT_EQ(0, d.m_kohoSortKind);
  EXPECT_EQ(nullptr, d.m_pBusyuData);
  EXPECT_EQ(0, fake->busCalls);

  // With kanji: the radicals of the list for the host to offer.
  List({u"端", u"はし", u"箸", u"橋"});
  Peer::Run(session_, 96);
  ASSERT_EQ(4, d.m_kohoSortKind);
  ASSERT_NE(nullptr, d.m_pBusyuData);
  EXPECT_EQ(1, d.m_pBusyuData[75]);
  EXPECT_EQ(1, d.m_pBusyuData[118]);
  EXPECT_EQ(0, d.m_pBusyuData[76]);
  // The host's choice: radical 75 first, the rest in code order with
  // their ordering numbers (known characters by number).
  QUIBCEPACKET packet = {};
  packet.wArg[1] = 75;
  Peer::KohoBusyuSort(session_, &packet);
  EXPECT_EQ(75, fake->lastRadical);
  EXPECT_EQ((std::vector<std::u16string>{u"橋", u"はし", u"端", u"箸"}), CandidateTexts());
  EXPECT_EQ(1, d.m_kohoSorted);
  EXPECT_EQ(30, ce_->KohoTable[0].SortKey);
  // Off after a radical sort: the order stays, its numbers go.
  Peer::Run(session_, 96);
  EXPECT_EQ(0, d.m_kohoSortKind);
  EXPECT_EQ((std::vector<std::u16string>{u"橋", u"はし", u"端", u"箸"}), CandidateTexts());
  for (int i = 0; i < 4; ++i) EXPECT_EQ(0, ce_->KohoTable[i].SortKey);
  EXPECT_EQ(fake->starts, fake->ends);
}

TEST_F(KohoSortTest, WithoutTheLibraryTheRadicalSortStopsAfterItsKanjiTest) {
  List({u"橋", u"はし"});
  Data(session_).m_kohoGroupPrev = 3;
  Data(session_).m_kohoGroupNext = 5;
  Peer::Run(session_, 96);
  EXPECT_EQ(0, Data(session_).m_kohoSortKind);
  EXPECT_EQ(nullptr, Data(session_).m_pBusyuData);
  EXPECT_EQ(-1, Data(session_).m_kohoGroupNext) << "the group range is marked afresh";
  EXPECT_EQ(0, Data(session_).m_kohoGroupPrev);
}

TEST_F(KohoSortTest, ALibraryThatDoesNotLoadIsTriedOnce) {
  CKseIF link(mng(), 0);
  link.Init("/nonexistent/kanjiinfo.so");
  unsigned short ch[2] = {u'橋', 0};
  unsigned char info[CKseIF::kInfoSize];
  EXPECT_EQ(0, link.GetKanjiInfo(ch, info, nullptr));
  EXPECT_FALSE(link.LoadTELib());
  CKseIF missing(mng(), 0);
  const std::string other = std::string(QUIB_TEST_LIB_DIR) + "/quibrichdic.so";
  missing.Init(other.c_str());  // loads, but has none of the entries
  EXPECT_FALSE(missing.LoadTELib());
  EXPECT_FALSE(missing.LoadTELib());
  // A bare name is not looked for along the loader's path.
  CKseIF bare(mng(), 0);
  bare.Init("fake_kanjiinfo.so");
  EXPECT_FALSE(bare.LoadTELib());
}

// A table the library refuses is not offered again at every character of
// a sort: the refusal holds until the file changes.
TEST_F(KohoSortTest, ARefusedTableIsTriedAgainOnlyOnceItsFileChanges) {
  FakeKanjiControl* fake = Library(u"橋", {1}, {75});
  ASSERT_NE(nullptr, fake);
  fake->startResult = 0;
  const std::string table = ::testing::TempDir() + "refused_kanjiinfo.dat";
  FILE* f = std::fopen(table.c_str(), "wb");
  ASSERT_NE(nullptr, f);
  std::fputs("damaged", f);
  std::fclose(f);
  CKseIF* link = Data(session_).m_pKseIF;
  link->SetDicFile(table.c_str());
  unsigned short ch[2] = {u'橋', 0};
  unsigned char info[CKseIF::kInfoSize];
  for (int i = 0; i < 5; ++i) EXPECT_EQ(0, link->GetKanjiInfo(ch, info, nullptr));
  EXPECT_EQ(1, fake->starts) << "asked once for the same file";
  EXPECT_EQ(0, fake->infoCalls);
  // The table replaced: asked again, and served.
  f = std::fopen(table.c_str(), "wb");
  ASSERT_NE(nullptr, f);
  std::fputs("the table made again", f);
  std::fclose(f);
  fake->startResult = 1;
  EXPECT_EQ(1, link->GetKanjiInfo(ch, info, nullptr));
  EXPECT_EQ(2, fake->starts);
  link->Term();
  std::remove(table.c_str());
}

TEST_F(KohoSortTest, TheOpenParametersNameTheLibrary) {
  char library[] = QUIB_TEST_FAKE_KANJIINFO;
  char data[] = "kanji.dat";
  char* paths[2] = {library, data};
  QUIBOPENPARM parm;
  std::memset(&parm, 0xFF, sizeof parm);
  parm.dwSharedMap = 0;
  parm.pKseData = paths;
  auto* session = static_cast<CManager*>(QUIBopen(&parm, nullptr, mng(), 0));
  ASSERT_NE(nullptr, session);
  CKseIF* link = Data(session).m_pKseIF;
  ASSERT_NE(nullptr, link);
  EXPECT_TRUE(link->LoadTELib());
  QUIBclose(session);
  EXPECT_EQ(nullptr, Data(session_).m_pKseIF) << "none without the paths";
}

TEST_F(KohoSortTest, RadicalsOfTheLibraryOutsideTheTableAreIgnored) {
  List({u"記者"});
  FakeKanjiControl* fake = Library(u"橋箸", {1, 2}, {75, 1600});
  ASSERT_NE(fake, nullptr);
  unsigned char table[1600] = {};
  const unsigned short text[] = {u'橋', u'箸', 0xD840, 0xDC0B};
  EXPECT_EQ(1, Data(session_).m_pKseIF->GetBusyuDataByKanji(text, 4, table, sizeof table, nullptr));
  EXPECT_EQ(1, table[75]);
  EXPECT_EQ(3, fake->busCalls) << "a surrogate pair is one character";
}

// With the module built from kanjidic: the radicals of はし's candidates,
// and radical 75 (tree) bringing 橋 forward.
TEST_F(KohoSortTest, TheKanjiModuleSortsTheCandidatesOfHashiByRadical) {
  RealLibrary();
  auto& d = Data(session_);
  List({u"端", u"箸", u"はし", u"嘴", u"橋"});
  Peer::Run(session_, 96);
  ASSERT_EQ(4, d.m_kohoSortKind);
  ASSERT_NE(nullptr, d.m_pBusyuData);
  EXPECT_NE(0, d.m_pBusyuData[75] & 1) << "橋's radical";
  EXPECT_NE(0, d.m_pBusyuData[117] & 1) << "端's radical";
  EXPECT_NE(0, d.m_pBusyuData[118] & 1) << "箸's radical";
  QUIBCEPACKET packet = {};
  packet.wArg[1] = 75;
  Peer::KohoBusyuSort(session_, &packet);
  const std::vector<std::u16string> texts = CandidateTexts();
  ASSERT_EQ(5u, texts.size());
  EXPECT_EQ(u"橋", texts[0]);
}

// The head sort of こうせい's candidates with 後世 current: 後世 and the
// other candidate of its first character first, the rest by how common
// their first character is; the code order puts 交 before 公.
TEST_F(KohoSortTest, TheKanjiModuleOrdersTheHeadSortByFrequency) {
  RealLibrary();
  const std::vector<std::u16string> texts = {u"構成", u"公正", u"更生", u"後世",
                                             u"厚生", u"交声", u"後生", u"恒星"};
  List(texts, 3);
  Peer::Run(session_, 142);
  const std::vector<std::u16string> sorted = CandidateTexts();
  ASSERT_EQ(texts.size(), sorted.size());
  EXPECT_EQ(u"後世", sorted[0]);
  EXPECT_EQ(u"後生", sorted[1]);
  auto at = [&](const char16_t* t) { return std::find(sorted.begin(), sorted.end(), t) - sorted.begin(); };
  EXPECT_LT(at(u"公正"), at(u"交声"));
  for (size_t i = 3; i < sorted.size(); ++i) {
    EXPECT_GT(ce_->KohoTable[i - 1].SortKey, 0) << i - 1;
    EXPECT_LE(ce_->KohoTable[i - 1].SortKey, ce_->KohoTable[i].SortKey) << i;
  }
  Peer::Run(session_, 142);  // off
  Peer::Run(session_, 141);  // code order
  const std::vector<std::u16string> byCode = CandidateTexts();
  EXPECT_GT(std::find(byCode.begin(), byCode.end(), u"公正") - byCode.begin(),
            std::find(byCode.begin(), byCode.end(), u"交声") - byCode.begin());
}

}  // namespace
