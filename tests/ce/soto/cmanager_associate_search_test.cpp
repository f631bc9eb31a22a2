// The association search over the scripted association module: binding the
// module, the key and its two passes, the filter, and the candidates it
// stores (order, groups, explanations, the okurigana styles, the limit).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "assoc_session.h"
#include "ce/associate_data_mgr.h"
#include "ce/convert_engine.h"
#include "ce/soto/associate_search.h"
#include "ce/soto/cmanager.h"
#include "common/dic_request.h"
#include "dic_session.h"
#include "platform/mv_osdepend.h"

namespace {

using P = CManagerTestPeer;
using quibtest::Data;

std::vector<BYTE> Filter(std::vector<int> numbers) {
  numbers.push_back(0);
  BYTE filter[kAssocFilterBytes + 1];
  const int n = MakeAssociateFilter(numbers.size() > 1 ? numbers.data() : nullptr, filter);
  EXPECT_EQ(0, filter[n]);
  return std::vector<BYTE>(filter, filter + n);
}

std::vector<BYTE> Range(BYTE from, BYTE to) {
  std::vector<BYTE> r;
  for (int b = from; b <= to; ++b) r.push_back(static_cast<BYTE>(b));
  return r;
}

std::vector<BYTE> Join(std::initializer_list<std::vector<BYTE>> parts) {
  std::vector<BYTE> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

TEST(AssociateFilter, NumbersBringTheirRelatedNumbersOnceEach) {
  const std::vector<BYTE> general = Join({{0x01}, Range(0x09, 0x16), {0x27, 0x28}});
  // 25 brings 9, 12, 35; 3 the general set, whose 9 and 12 are there already.
  EXPECT_EQ(Join({{0x19, 0x09, 0x0C, 0x23, 0x03, 0x01, 0x0A, 0x0B}, Range(0x0D, 0x16),
                  {0x27, 0x28, 0xF0}}),
            Filter({25, 3}));
  EXPECT_EQ(Join({{0xF0}, general}), Filter({})) << "no table: every general number";
  EXPECT_EQ((std::vector<BYTE>{0x27, 0x0B, 0x0C, 0xF0}), Filter({39}));
  // Many numbers: the filter stops at 32 bytes.
  std::vector<int> many;
  for (int n = 43; n < 43 + 40; ++n) many.push_back(n);
  EXPECT_EQ(static_cast<size_t>(kAssocFilterBytes), Filter(many).size());
}

class AssociateSearchTest : public quibtest::AssocSession {
 protected:
  // Looks the current clause up as function number 107 does, filling the
  // store; the store's notations in order.
  std::vector<std::u16string> Lookup(const std::u16string& notation, int* found = nullptr) {
    Clauses({{u"ｱ", notation}});
    int span = 0;
    const int f = P::GetAssociate(session_, 1, &span);
    if (found != nullptr) *found = f;
    return Stored();
  }
  std::vector<std::u16string> Stored() const {
    std::vector<std::u16string> out;
    CAssociateDataMgr* store = Data(session_).m_pAssociateDataMgr;
    CAssociateData d;
    for (unsigned long i = 0; store != nullptr && store->GetData(i, d); ++i) {
      out.emplace_back(d.pHyoki != nullptr ? d.pHyoki : u"");
    }
    return out;
  }
  CAssociateData At(unsigned long i) const {
    CAssociateData d;
    EXPECT_TRUE(Data(session_).m_pAssociateDataMgr->GetData(i, d));
    return d;
  }
};

TEST_F(AssociateSearchTest, WidthUnificationLeavesTheSessionsSettingsAsTheyWere) {
  const struct {
    const char* what;
    DWORD type;
    std::u16string in, out;
  } cases[] = {
      {"no letter mode: the first", 0, u"ＡＢ", u"AB"},
      {"the second letter mode", 0x200, u"AB", u"ＡＢ"},
      {"letters as learned, nothing learned: unchanged", 0x400, u"ＡＢ", u"ＡＢ"},
      {"with a kanji: the first mode too", 0, u"車ＡＢ", u"車AB"},
      {"the second mode with a kanji", 0x200, u"車AB", u"車ＡＢ"},
  };
  for (const auto& c : cases) {
    ce_->ZnhnHykType = c.type | 0x40000;
    ce_->ZnhnLrnData = 0;
    std::memcpy(ce_->ZnhnZenKigo, "-", 2);
    std::memcpy(ce_->ZnhnLrnKigoOther, "+", 2);
    WCHAR out[kAssocKeyUnits + 1];
    UnifyAssociateWidth(ce_, reinterpret_cast<const WCHAR*>(c.in.c_str()), out);
    EXPECT_EQ(c.out, std::u16string(reinterpret_cast<const char16_t*>(out))) << c.what;
    EXPECT_EQ(c.type | 0x40000, ce_->ZnhnHykType) << c.what;
    EXPECT_STREQ("-", reinterpret_cast<const char*>(ce_->ZnhnZenKigo)) << c.what;
    EXPECT_STREQ("+", reinterpret_cast<const char*>(ce_->ZnhnLrnKigoOther)) << c.what;
  }
}

TEST_F(AssociateSearchTest, TheModuleIsBoundAtKanjiOnOnce) {
  EXPECT_NE(nullptr, Data(session_).m_pDsyEngine);
  EXPECT_EQ(1, control_->initializes);
  EXPECT_EQ(1, control_->kanjiOn);
  // The open parameters' setting is replayed: no dictionaries, on-memory off.
  EXPECT_EQ(1, control_->onMemoryOff);
  EXPECT_EQ(0, control_->onMemoryOn + control_->setDics);
  Send(QUIBCE_REQ_KANJI_ON);
  EXPECT_EQ(1, control_->initializes) << "bound already";
}

TEST_F(AssociateSearchTest, BindingReplaysTheDictionariesTheOpenParametersNamed) {
  // Unbound again, with association dictionaries and on-memory use left
  // pending, as a session opened with them has them.
  cmanager::SessionData& d = Data(session_);
  QbFreeLibrary(d.m_hDsyModule);
  d.m_hDsyModule = nullptr;
  d.m_pDsyEngine = nullptr;
  d.m_pDsyContext = nullptr;
  Send(QUIBCE_REQ_KANJI_OFF);
  d.m_synPath[0] = "/dic/assoc0.dic";
  d.m_synValue[0] = 5;
  d.m_synPath[2] = "/dic/assoc2.dic";
  d.m_bSynDataSet = 1;
  d.m_dsyOnMemoryPending = 1;
  const QUIBCEPACKET on = Send(QUIBCE_REQ_KANJI_ON);
  EXPECT_NE(0, on.wChangeBits & QUIBCE_CHG_MODETEXT) << "kanji-on still reports its mode";
  EXPECT_EQ(2, control_->initializes);
  EXPECT_EQ(1, control_->onMemoryOn);
  EXPECT_EQ(2, control_->setDics);
  EXPECT_STREQ("/dic/assoc0.dic", control_->setDicNames[0]);
  EXPECT_EQ(5u, control_->setDicFlags[0]);
  EXPECT_STREQ("/dic/assoc2.dic", control_->setDicNames[2]);
  EXPECT_TRUE(d.m_synPath[0].empty()) << "the pending names are freed";
  // Replayed once only; request 151 reads the names back.
  Send(QUIBCE_REQ_KANJI_OFF);
  Send(QUIBCE_REQ_KANJI_ON);
  EXPECT_EQ(2, control_->setDics);
  char names[10][kDicPathBufferSize] = {};
  DWORD flags[10] = {};
  QUIBCEPACKET query = {};
  query.wArg[0] = quibtest::kQuery;
  for (int i = 0; i < 10; ++i) query.pArg[1 + i] = names[i];
  query.pArg[11] = flags;
  QUIBcmmu(QUIBCE_REQ_SET_ASSOCIATE_DIC_FILENAME, session_, &query);
  EXPECT_NE(quibtest::kRefused, query.wArg[0]);
  EXPECT_STREQ("/dic/assoc2.dic", names[2]);
  EXPECT_EQ(5u, flags[0]);
}

TEST_F(AssociateSearchTest, KeysLongerThan64UnitsAreNeverSearched) {
  const std::u16string long64(64, u'亜');
  control_->key[0] = u'\u2020';  // nothing matches
  Lookup(long64 + u'亜');
  EXPECT_TRUE(Searched().empty());
  Lookup(long64);
  ASSERT_FALSE(Searched().empty());
  EXPECT_EQ(long64, Searched()[0]);
}

TEST_F(AssociateSearchTest, TheSecondPassSearchesVariantKanjiInTheirStandardForms) {
  Put(u"啞然", control_->key);
  Head(u"啞然", 1, u"驚き");
  Word(1, u"呆然");
  int found = 0;
  const std::vector<std::u16string> stored = Lookup(u"唖然", &found);
  EXPECT_EQ(1, found);
  // The check and then the fetch each search twice.
  EXPECT_EQ((std::vector<std::u16string>{u"唖然", u"啞然", u"唖然", u"啞然"}), Searched());
  EXPECT_EQ((std::vector<std::u16string>{u"唖然", u"啞然", u"呆然"}), stored)
      << "the clause's own notation as typed, the headword, its word";
}

TEST_F(AssociateSearchTest, OwnNotationThenHeadwordsThenTheSameSenseAheadOfTheRest) {
  Put(u"車", control_->key);
  Put(u"辞書甲", control_->names[0]);
  Head(u"車", 0x00000001, u"乗り物");
  Head(u"カー", 0x01000002, u"外来語");
  Word(1, u"自動車", kAssocWordOffered, 0, u"エンジンで走る車", "ｼﾞﾄﾞｳｼｬ");
  Word(1, u"汽車", kAssocWordOffered, 7);
  Word(1, u"車", kAssocWordOffered, 7);  // the headword's own sense
  Word(1, u"オートバイ", kAssocWordOffered, 0);
  Word(0x01000002, u"自家用車");
  int found = 0;
  EXPECT_EQ((std::vector<std::u16string>{u"車", u"カー", u"汽車", u"自動車", u"オートバイ",
                                         u"自家用車"}),
            Lookup(u"車", &found));
  EXPECT_EQ(1, found);
  // The groups begin with the first candidate and after those added before.
  CSupConceptData g;
  CAssociateDataMgr* store = Data(session_).m_pAssociateDataMgr;
  ASSERT_TRUE(store->GetScptData(0, g));
  EXPECT_EQ(u"乗り物", std::u16string(g.pHyoki));
  EXPECT_EQ(0u, g.dwPos);
  ASSERT_TRUE(store->GetScptData(1, g));
  EXPECT_EQ(u"外来語", std::u16string(g.pHyoki));
  EXPECT_EQ(5u, g.dwPos);
  // A word with an explanation: the dictionary's name and the broader term
  // head it; its reading, end form and group are kept.
  const CAssociateData car = At(3);
  ASSERT_NE(nullptr, car.pWide);
  EXPECT_EQ(u"《辞書甲》\\n■乗り物\\nエンジンで走る車", std::u16string(car.pWide));
  EXPECT_STREQ("ｼﾞﾄﾞｳｼｬ", reinterpret_cast<const char*>(car.pYomi));
  EXPECT_EQ(u"自動車", std::u16string(car.pWide2));
  EXPECT_EQ(1u, car.dwGroupId);
  EXPECT_EQ(nullptr, At(5).pWide) << "no explanation, no heading";
  // The end-form mode finds the headword and leaves the store alone.
  int span = 0;
  EXPECT_EQ(1, P::GetAssociate(session_, 0, &span));
  EXPECT_EQ(u"車", std::u16string(store->GetEndForm()));
  EXPECT_EQ(6u, store->GetDataNum());
}

TEST_F(AssociateSearchTest, WithoutHeadwordsThereAreNoCandidates) {
  control_->key[0] = u'\u2020';
  int found = 0;
  EXPECT_TRUE(Lookup(u"車", &found).empty());
  EXPECT_EQ(2, found) << "none";
}

TEST_F(AssociateSearchTest, TheFourHundredthCandidateEndsEveryPass) {
  Head(u"語", 1, u"一");
  Head(u"句", 2, u"二");
  Word(2, u"文");
  control_->generated = 500;
  const std::vector<std::u16string> stored = Lookup(u"語");
  ASSERT_EQ(400u, stored.size());
  EXPECT_EQ(u"語", stored[0]);
  EXPECT_EQ(u"句", stored[1]);
  EXPECT_EQ(u"語三九八", stored[399]) << "語 itself merged with the clause's own";
  CSupConceptData g;
  EXPECT_FALSE(Data(session_).m_pAssociateDataMgr->GetScptData(1, g)) << "句's group never began";
}

// A chosen association candidate leaves its record to the clause: the
// clause's record follows the candidate shown, stays when the candidates are
// looked up again, goes with the clause into the commit, and is dropped when
// a new composition begins.
TEST_F(AssociateSearchTest, AChosenCandidateLeavesItsRecordToTheClause) {
  Put(u"車", control_->key);
  Head(u"車", 1, u"乗り物");
  Word(1, u"自動車", kAssocWordOffered, 0, u"", "ｼﾞﾄﾞｳｼｬ");
  Word(1, u"汽車", kAssocWordOffered, 0, u"", "ｷｼｬ");
  Clauses({{u"ｸﾙﾏ", u"車"}});
  Key(quibtest::VirtualKey(107));
  ASSERT_EQ(1, Data(session_).m_assocShown);
  CAssociateDataMgr* records = Data(session_).m_pAssocBunStore;
  ASSERT_NE(nullptr, records);
  auto record = [&](short index) {
    CAssociateData d;
    return records->GetData(static_cast<unsigned long>(index - 1), d) && d.pHyoki != nullptr
               ? std::u16string(d.pHyoki)
               : std::u16string(u"(none)");
  };
  const std::vector<std::u16string> candidates = Stored();
  ASSERT_GE(candidates.size(), 3u);
  ASSERT_EQ(1, ce_->WordInfo[0].AssocIdx) << "the first candidate shown";
  EXPECT_EQ(candidates[0], record(1));
  Key(QUIBCE_KEY_SPACE);
  EXPECT_EQ(1, ce_->WordInfo[0].AssocIdx) << "the clause keeps its one record";
  EXPECT_EQ(candidates[1], record(1));
  EXPECT_EQ(1u, records->GetDataNum());
  // Every lookup refills the candidate store; the clause's record stays.
  Data(session_).m_pAssociateDataMgr->Clear();
  EXPECT_EQ(candidates[1], record(1));
  // The commit carries the record's index to the committed clause.
  const QUIBCEPACKET p = Key(QUIBCE_KEY_ENTER);
  EXPECT_EQ(QUIBCE_RES_COMMIT, p.nResultKind);
  EXPECT_EQ(1, ce_->DEC_WordInfo[0].AssocIdx);
  EXPECT_EQ(candidates[1], record(1));
  // A new composition holds no clause with a record.
  Key('a');
  EXPECT_EQ(0u, records->GetDataNum());
}

// The okurigana mode comes from the dictionary engine: a dictionary
// session, whose association engine is swapped for the scripted one.
class AssociateOkuriTest : public quibtest::DicSession {
 protected:
  void SetUp() override {
    DicSession::SetUp();
    module_ = dlopen((quibtest::ScriptedAssocDir() + "/quib20se.so").c_str(), RTLD_NOW);
    ASSERT_NE(nullptr, module_) << dlerror();
    control_ = reinterpret_cast<ScriptedAssocControlFn>(dlsym(module_, "ScriptedAssocControlBlock"))();
    std::memset(control_, 0, sizeof *control_);
    auto construct = reinterpret_cast<QBSE_ConstructFn>(dlsym(module_, "QBSE_Construct"));
    cmanager::SessionData& d = Data(session_);
    if (d.m_hDsyModule != nullptr) QbFreeLibrary(d.m_hDsyModule);
    d.m_hDsyModule = QbLoadLibrary((quibtest::ScriptedAssocDir() + "/quib20se.so").c_str());
    d.m_pDsyEngine = construct();
    d.m_pDsyContext = nullptr;
    ce_->AssociateConvMode = 1;
    quibtest::PutText(u"送", control_->key);
    ScriptedAssocHead& h = control_->heads[control_->headCount++];
    quibtest::PutText(u"送", h.notation);
    h.id = 1;
    h.hinsi = 1;
    const struct {
      const char16_t* text;
      DWORD flags;
    } words[] = {
        {u"甲", kAssocWordOffered},
        {u"乙", kAssocWordOffered | kAssocWordOkuri | kAssocWordOkuri1},
        {u"丙", kAssocWordOffered | kAssocWordOkuri | kAssocWordOkuri0},
        {u"丁", kAssocWordOffered | kAssocWordOkuri | kAssocWordOkuri2},
        {u"戊", kAssocWordOkuri | kAssocWordOkuri0},  // never offered
    };
    for (const auto& w : words) {
      ScriptedAssocWord& f = control_->words[control_->wordCount++];
      f.head = 1;
      quibtest::PutText(w.text, f.notation);
      f.hinsi = 1;
      f.flags = w.flags;
    }
  }
  void TearDown() override {
    DicSession::TearDown();
    if (module_ != nullptr) dlclose(module_);
  }
  void* module_ = nullptr;
  ScriptedAssocControl* control_ = nullptr;
};

TEST_F(AssociateOkuriTest, WordsTiedToAnOkuriganaStyleFollowTheMode) {
  const struct {
    WORD mode;
    std::vector<std::u16string> kept;
  } cases[] = {
      {3, {u"送", u"甲", u"乙", u"丙", u"丁"}},
      {1, {u"送", u"甲", u"乙"}},
      {0, {u"送", u"甲", u"丙"}},
      {2, {u"送", u"甲", u"丁"}},
  };
  for (const auto& c : cases) {
    tagCMNPAC r = {};
    r.dwParam = c.mode;
    ASSERT_TRUE(Data(session_).m_pQuibDic->CallDicCmn(DICCMN_SET_OKURI, &r)) << c.mode;
    Clauses({{u"ｵｸ", u"送"}});
    int span = 0;
    EXPECT_EQ(1, P::GetAssociate(session_, 1, &span)) << c.mode;
    std::vector<std::u16string> stored;
    CAssociateData d;
    for (unsigned long i = 0; Data(session_).m_pAssociateDataMgr->GetData(i, d); ++i) {
      stored.emplace_back(d.pHyoki);
    }
    EXPECT_EQ(c.kept, stored) << "okurigana mode " << c.mode;
  }
}

}  // namespace
