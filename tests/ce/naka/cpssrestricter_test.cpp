// The particle-boundary restricter: which splits of a word into a shorter
// word and a particle each particle's rules refuse, the exempt pairs
// (built in and learned, shared by the whole process), the words before
// the tested one, and misuse and a failed set-up that answer "reasonable"
// instead of ending the process.
#include "ce/naka/cpssrestricter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "ce/naka/yomi_text.h"

// Reaches the restricter's set-up for the tests.
class CPssRestricterTestPeer {
 public:
  // Back to the state before the first use.
  static void Reset() {
    CPssRestricter& r = CPssRestricter::singletonInstance;
    std::lock_guard<std::mutex> hold(r.m_lock);
    r.idVector.clear();
    r.m_ka = r.m_da = r.m_te = r.m_to = r.m_ni = r.m_no = r.m_mo = r.m_yori = nullptr;
    r.inactivations.clear();
    r.targetString.clear();
    r.isNotInitialized = true;
  }
  static void SetFactory(CPssRestricter::Factory f) { CPssRestricter::s_factory = f; }
};

namespace {

using quibtest::Yomi;

CKohoCommon Analysis(int len, int stem, int bound, BYTE kind = 0x80) {
  CKohoCommon a{};
  a.byState = KHSTATE_COMPLETE;
  a.byKind = kind;
  a.realln = static_cast<BYTE>(len);
  a.byStemEnd = static_cast<BYTE>(stem);
  a.byGobiEnd = static_cast<BYTE>(bound);
  return a;
}

const BYTE* Codes(const std::string& s) { return reinterpret_cast<const BYTE*>(s.data()); }

constexpr UCHAR kUntouched = 0xEE;

// The restricter's id for the reading read as a word of `shorter` codes
// plus a particle, against a word of `longer` codes; 0 when reasonable.
int Verdict(const std::u16string& kana, int shorter, int longer, BYTE kind = 0x80) {
  const std::string y = Yomi(kana);
  const int len = static_cast<int>(y.size());
  const CKohoCommon kcs = Analysis(len, shorter, shorter, kind);
  const CKohoCommon kcl = Analysis(len, longer, longer);
  const CKohoCommon none = Analysis(0, 0, 0);
  UCHAR id = kUntouched;
  const bool ok = CPssRestricter::pssIsReasonable(false, Codes(y), Codes(y), 0, &none, &none, &kcs,
                                                  &kcl, Codes(y) + len, &id);
  EXPECT_EQ(ok, id == kUntouched) << "an id is written exactly when the split is refused";
  return ok ? 0 : id;
}

TEST(CPssRestricter, EachParticleRefusesItsOwnSplits) {
  CPssRestricter::clearLearning();
  struct Case {
    const char16_t* kana;
    int shorter, longer;
    int id;
  } cases[] = {
      {u"ﾏﾂｶﾉ", 2, 3, 1},       // ka-no
      {u"ﾏﾂｶﾞﾉ", 2, 4, 0},      // ga is always reasonable
      {u"ﾏﾂｶﾓﾉ", 2, 3, 1},      // ka-mo before more reading
      {u"ﾏﾂｶﾓ", 2, 3, 0},       // ... but not at the end of the reading
      {u"ﾏﾂｶﾓ!", 2, 3, 0},      // ... nor before punctuation
      {u"ﾏﾂｶﾓ､", 2, 3, 0},      //
      {u"ﾏﾂｶﾓｼﾚ", 2, 3, 0},     // ... nor before "shire"
      {u"ﾏﾂｶﾄｲｳ", 2, 3, 1},     // "ka to iu" refused while the final "to" is missing
      {u"ﾏﾂｶﾄｲｳﾄ", 2, 3, 0},    // ... and reasonable once it is there
      {u"ﾏﾂﾀﾉ", 2, 3, 0},       // plain ta
      {u"ﾏﾂﾀﾞﾉｱ", 2, 4, 2},     // da-no
      {u"ﾏﾂﾃﾃﾞｱ", 2, 3, 3},     // te-de
      {u"ﾏﾂﾃﾞﾉ", 2, 4, 0},      // de is not te
      {u"ﾏﾂﾄｶﾞｱ", 2, 3, 4},     // to-ga
      {u"ﾏﾂﾆﾄｱ", 2, 3, 5},      // ni-to
      {u"ﾏﾂﾉｦｱ", 2, 3, 6},      // no-wo
      {u"ﾏﾂﾓｶﾞｱ", 2, 3, 7},     // mo-ga
      {u"ﾏﾂﾖﾘｶﾞﾅｲｱ", 2, 4, 8},  // yori-ga-nai
      {u"ﾏﾂﾖﾘﾉﾅｲ", 2, 4, 8},    // yori-no-nai
      {u"ﾏﾂﾖﾉ", 2, 3, 0},       // yo without ri
      {u"ﾏﾂｶ", 2, 3, 0},        // nothing follows the particle
      {u"ｷｸｶﾉ", 2, 3, 0},       // a built-in pair
      {u"ﾏｴﾉﾓ", 2, 3, 0},       // another
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.id, Verdict(c.kana, c.shorter, c.longer)) << Yomi(c.kana);
  }
  // After a word of class 0x20 only "te" is examined.
  EXPECT_EQ(0, Verdict(u"ﾏﾂｶﾉ", 2, 3, 0x20));
  EXPECT_EQ(3, Verdict(u"ﾏﾂﾃﾃﾞｱ", 2, 3, 0x20));
}

TEST(CPssRestricter, ALearnedPairHoldsUntilTheLearningIsCleared) {
  CPssRestricter::clearLearning();
  ASSERT_EQ(1, Verdict(u"ﾏﾂｶﾉ", 2, 3));
  const std::string stem = Yomi(u"ﾏﾂｶ");
  CPssRestricter::notifySelectionOfOtherCandidate(Codes(stem), 3, 2);
  CPssRestricter::notifySelectionOfOtherCandidate(Codes(stem), 3, 2);  // once is enough
  EXPECT_EQ(0, Verdict(u"ﾏﾂｶﾉ", 2, 3));
  EXPECT_EQ(0, Verdict(u"ﾏﾂｶﾓﾉ", 2, 3)) << "the pair, whatever follows it";
  // Another session of the process sees the same pairs.
  int other = -1;
  std::thread([&] { other = Verdict(u"ﾏﾂｶﾉ", 2, 3); }).join();
  EXPECT_EQ(0, other);
  CPssRestricter::clearLearning();
  EXPECT_EQ(1, Verdict(u"ﾏﾂｶﾉ", 2, 3));
  EXPECT_EQ(0, Verdict(u"ｷｸｶﾉ", 2, 3)) << "the built-in pairs stay";
  EXPECT_EQ(0, Verdict(u"ﾏｴﾉﾓ", 2, 3));
}

TEST(CPssRestricter, TheWordsBeforeComeFromTheClausesAsTheFlagSays) {
  CPssRestricter::clearLearning();
  // "nani" before the tested word makes its "ka" a question.
  const std::string y = Yomi(u"ﾅﾆﾏﾂｶﾉ");
  const BYTE* start = Codes(y);
  const BYTE* word = start + 2;
  const BYTE* em = start + y.size();
  const CKohoCommon nani = Analysis(2, 2, 2), none = Analysis(0, 0, 0);
  const CKohoCommon kcs = Analysis(4, 2, 2), kcl = Analysis(4, 3, 3);
  struct Case {
    const char* name;
    bool altPick;
    const BYTE *gyfa, *gyfb;
    unsigned offset;
    const CKohoCommon *acls, *bcls;
    int id;
  } cases[] = {
      {"the word before is the later clause", false, start, start, 2, &none, &nani, 0},
      {"offset 0: no word before is examined", false, start, word, 0, &nani, &none, 1},
      {"alternative pick: the earlier clause is the word before", true, start, word, 0, &nani,
       &none, 0},
      {"alternative pick with one clause: none", true, word, word, 0, &nani, &nani, 1},
  };
  for (const Case& c : cases) {
    UCHAR id = kUntouched;
    const bool ok = CPssRestricter::pssIsReasonable(c.altPick, c.gyfa, c.gyfb, c.offset, c.acls,
                                                    c.bcls, &kcs, &kcl, em, &id);
    EXPECT_EQ(c.id, ok ? 0 : id) << c.name;
  }
}

TEST(CPssRestricter, ASpanLongerThanTheOldWorkCopyIsRead) {
  CPssRestricter::clearLearning();
  const std::string y = Yomi(std::u16string(296, u'ｱ') + u"ﾏﾂｶﾉ");
  const CKohoCommon before = Analysis(0, 0, 0), kcs = Analysis(4, 2, 2), kcl = Analysis(4, 3, 3);
  UCHAR id = kUntouched;
  EXPECT_FALSE(CPssRestricter::pssIsReasonable(false, Codes(y), Codes(y), 296, &before, &before,
                                               &kcs, &kcl, Codes(y) + y.size(), &id));
  EXPECT_EQ(1, id);
}

TEST(CPssRestricter, MisuseIsReportedAndAnsweredAsReasonable) {
  CPssRestricter::clearLearning();
  const std::string y = Yomi(u"ﾏﾂｶﾉ");
  const BYTE* s = Codes(y);
  const CKohoCommon kcs = Analysis(4, 2, 2), kcl = Analysis(4, 3, 3), other = Analysis(3, 3, 3);
  struct Case {
    const char* name;
    const BYTE *gyfa, *gyfb, *em;
    unsigned offset;
    const CKohoCommon* kcl;
  } cases[] = {
      {"the reading ends where it starts", s, s, s, 0, &kcl},
      {"the later clause before the earlier one", s + 1, s, s + 4, 0, &kcl},
      {"the word runs past the reading", s, s, s + 4, 2, &kcl},
      {"two analyses of different lengths", s, s, s + 4, 0, &other},
  };
  for (const Case& c : cases) {
    const int before = pssr::MisuseCount();
    UCHAR id = kUntouched;
    EXPECT_TRUE(CPssRestricter::pssIsReasonable(false, c.gyfa, c.gyfb, c.offset, &kcs, &kcs, &kcs,
                                                c.kcl, c.em, &id))
        << c.name;
    EXPECT_EQ(kUntouched, id) << c.name;
    EXPECT_EQ(before + 1, pssr::MisuseCount()) << c.name;
  }
  UCHAR id = kUntouched;
  EXPECT_TRUE(
      CPssRestricter::pssIsReasonable(false, s, s, 0, &kcs, &kcs, &kcs, &kcl, s + 4, nullptr));
  EXPECT_TRUE(
      CPssRestricter::pssIsReasonable(false, s, s, 0, nullptr, &kcs, &kcs, &kcl, s + 4, &id));
  EXPECT_EQ(kUntouched, id);

  const int before = pssr::MisuseCount();
  CPssRestricter::notifySelectionOfOtherCandidate(s, 2, 2);
  CPssRestricter::notifySelectionOfOtherCandidate(s, 3, 0);
  CPssRestricter::notifySelectionOfOtherCandidate(nullptr, 3, 2);
  EXPECT_EQ(before + 3, pssr::MisuseCount());
  EXPECT_EQ(1, Verdict(u"ﾏﾂｶﾉ", 2, 3)) << "nothing was learned";
}

// Makes the restricters until the fifth, which fails as an allocation
// would.
std::unique_ptr<pssr::Restricter> FailingAtTheFifth(BYTE particle, BYTE id) {
  if (particle == pssr::kIdNi) throw std::bad_alloc();
  return pssr::NewRestricter(particle, id);
}

TEST(CPssRestricter, AFailedSetUpLeavesNothingHalfBuiltAndIsTriedAgain) {
  CPssRestricterTestPeer::Reset();
  CPssRestricterTestPeer::SetFactory(FailingAtTheFifth);
  const int before = pssr::MisuseCount();
  EXPECT_EQ(0, Verdict(u"ﾏﾂｶﾉ", 2, 3)) << "no restricter to ask: reasonable";
  EXPECT_EQ(before + 1, pssr::MisuseCount());
  // The four restricters made before the failure were released (the leak
  // checker would say otherwise); the next use builds everything.
  CPssRestricterTestPeer::SetFactory(pssr::NewRestricter);
  EXPECT_EQ(1, Verdict(u"ﾏﾂｶﾉ", 2, 3));
  EXPECT_EQ(5, Verdict(u"ﾏﾂﾆﾄｱ", 2, 3)) << "the fifth restricter exists now";
  EXPECT_EQ(0, Verdict(u"ｷｸｶﾉ", 2, 3));
}

TEST(CPssRestricter, SessionsOnTheirOwnThreadsShareItSafely) {
  CPssRestricter::clearLearning();
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t, &wrong] {
      const std::string stem = Yomi(t % 2 ? u"ﾏﾂｶ" : u"ｽｷﾞｶ");
      for (int i = 0; i < 300; ++i) {
        if (Verdict(u"ｷｸｶﾉ", 2, 3) != 0) ++wrong;
        CPssRestricter::notifySelectionOfOtherCandidate(Codes(stem), 3, 2);
        if (i % 50 == 0) CPssRestricter::clearLearning();
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(0, wrong.load());
}

}  // namespace
