// Address forms of a postal-code conversion: which readings are postal
// codes, which notations are addresses, the full and shortened forms in
// the order the address option asks, and the prefectures kept per clause.
#include "ce/naka/sep_addr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"

namespace {

bool Zip(const std::string& yomi, bool anyLen = false) {
  // The length is passed separately, so the reading is judged by its size and not by a terminator.
  return IsZipYomi(reinterpret_cast<const unsigned char*>(yomi.data()),
                   static_cast<int>(yomi.size()), anyLen);
}

TEST(SepAddr, PostalCodeReadingsHaveAHyphenAfterThreeDigits) {
  EXPECT_TRUE(Zip("123-4567"));
  EXPECT_TRUE(Zip("123-45"));
  EXPECT_TRUE(Zip("123"));
  EXPECT_FALSE(Zip("1234567")) << "the fourth code must be the hyphen";
  EXPECT_FALSE(Zip("123-456")) << "seven codes";
  EXPECT_FALSE(Zip("12a-4567"));
  // With eight codes the length is right, so it is the hyphen in the last place that is refused.
  EXPECT_FALSE(Zip("123-456-"));
  // The same seven codes are refused above. The flag lifts only the limit on the length: 1234
  // still fails, because its fourth code is no hyphen.
  EXPECT_TRUE(Zip("123-456", true)) << "any length of that shape";
  EXPECT_FALSE(Zip("1234", true));
}

TEST(SepAddr, APrefectureIsFoundAtTheStartOfTheNotation) {
  // A length of 0 means no prefecture. The last two cases are near misses: 東京 lacks the final 都,
  // and 京都市 differs from 京都府 only in its third unit.
  const struct {
    std::u16string notation;
    short len;
  } cases[] = {
      {u"東京都港区芝公園", 3}, {u"神奈川県横浜市", 4}, {u"和歌山県", 4},   {u"三重県津市", 3},
      {u"鹿児島県鹿児島市", 4}, {u"北海道札幌市", 3},   {u"港区芝公園", 0}, {u"東京", 0},
      {u"京都市", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.len, GetPrefectureLen(c.notation.c_str(), static_cast<short>(c.notation.size())))
        << std::string(c.notation.size(), '*');
  }
  // Every name of the table is found.
  for (const PrefectureName& p : PrefectureNames) EXPECT_EQ(p.len, GetPrefectureLen(p.name, p.len));
}

// Each test gets a fresh fixture, but within a test the engine's options and the word vector carry
// over from one step to the next.
class AddrDeriveTest : public ::testing::Test {
 protected:
  // An address word as the postal-code dictionary gives it: a place name
  // (byte 12) of the postal-code kind (byte 7), not yet recognised.
  void Vector() {
    // Clearing the whole vector also removes the mark that a successful check leaves in byte 5, so
    // calling this again makes the next check run all its tests.
    std::memset(vec_, 0, sizeof vec_);
    vec_[7] = 3;
    vec_[12] = 0x10;
  }
  bool Derive(CAddrDerive& d, const std::u16string& notation, const std::string& yomi = "123-4567",
              bool mark = true) {
    // 0x5 is the word's info, which comes back in the info of the derived forms. The vector is
    // handed over writable, and the check changes it.
    return d.CheckDeriveAddress(notation.c_str(), static_cast<short>(notation.size()), 0x5, vec_,
                                reinterpret_cast<const unsigned char*>(yomi.data()),
                                static_cast<short>(yomi.size()), mark);
  }
  std::u16string First(CAddrDerive& d, ULONG* info = nullptr) {
    WCHAR out[kAddrUnits];
    short len = 0;
    ULONG i = 0;
    // "-" stands for a form that was refused, which keeps it apart from an empty one; the caller's
    // info is then left untouched.
    if (!d.Get1stData(out, len, i)) return u"-";
    if (info != nullptr) *info = i;
    return std::u16string(out, len);
  }
  std::u16string Second(CAddrDerive& d) {
    WCHAR out[kAddrUnits];
    short len = 0;
    ULONG i = 0;
    return d.Get2ndData(out, len, i) ? std::u16string(out, len) : u"-";
  }

  CConvertEngine engine_{nullptr};
  BYTE vec_[20] = {};
};

TEST_F(AddrDeriveTest, ThePostalWordIsRecognisedOnceAndMarked) {
  CAddrDerive d(&engine_, CAddrDerive::ENFORCE_SETTING);
  Vector();
  EXPECT_TRUE(Derive(d, u"東京都港区芝公園"));
  EXPECT_EQ(0x40, vec_[5]) << "later calls on the word skip the tests";
  // Marked, only the prefecture counts: any reading, any kind.
  vec_[7] = 0;
  EXPECT_TRUE(Derive(d, u"大阪府大阪市", "x"));

  // The reset is needed here: with the mark still in byte 5, the reading without a hyphen would be
  // accepted.
  Vector();
  EXPECT_FALSE(Derive(d, u"東京都港区芝公園", "1234567")) << "no postal-code reading";
  EXPECT_EQ(u"-", First(d)) << "the stored address is cleared by every check";
  vec_[7] = 0x13;  // a word of the user's: still the postal-code kind
  EXPECT_TRUE(Derive(d, u"東京都港区芝公園"));
  // The success just above marked the word again. Without removing the mark, the kind in byte 7
  // would not be looked at.
  vec_[5] = 0;
  vec_[7] = 0x10;
  EXPECT_FALSE(Derive(d, u"東京都港区芝公園")) << "a user word without kind";
  Vector();
  vec_[12] = 0;
  EXPECT_FALSE(Derive(d, u"東京都港区芝公園")) << "no place name";
  Vector();
  EXPECT_FALSE(Derive(d, u"東京都港")) << "at most 4 units is never a formal address";
  // No reset is needed before this one, since a notation without a prefecture is refused with the
  // mark or without it.
  EXPECT_FALSE(Derive(d, u"港区芝公園")) << "no prefecture";
  Vector();
  // The mark is set by hand to pass over the test for at most 4 units, so the refusal comes from
  // having nothing after the prefecture.
  vec_[5] = 0x40;
  EXPECT_FALSE(Derive(d, u"東京都")) << "a prefecture alone has no shortened form";
}

TEST_F(AddrDeriveTest, TheFormsFollowTheAddressModeAndOrder) {
  // The order counts only in mode 2: modes 0 and 1 are given the order that would favour the other
  // form, and still yield their own form alone. The two forced cases likewise set the order
  // against the enforcement, so that the enforcement is seen to win.
  const struct {
    const char* name;
    short mode;
    BYTE order;
    CAddrDerive::ENFORCEMODE enforce;
    std::u16string first, second;
  } cases[] = {
      {"full only", 0, 1, CAddrDerive::ENFORCE_SETTING, u"東京都港区芝公園", u"-"},
      {"shortened only", 1, 0, CAddrDerive::ENFORCE_SETTING, u"港区芝公園", u"-"},
      {"both, full first", 2, 0, CAddrDerive::ENFORCE_SETTING, u"東京都港区芝公園", u"港区芝公園"},
      {"both, shortened first", 2, 1, CAddrDerive::ENFORCE_SETTING, u"港区芝公園",
       u"東京都港区芝公園"},
      {"the full form forced first", 2, 1, CAddrDerive::ENFORCE_FULL, u"東京都港区芝公園",
       u"港区芝公園"},
      {"the shortened form forced first", 2, 0, CAddrDerive::ENFORCE_SHORT, u"港区芝公園",
       u"東京都港区芝公園"},
      {"an unknown mode", 3, 0, CAddrDerive::ENFORCE_SETTING, u"-", u"-"},
  };
  for (const auto& c : cases) {
    // The options are set before the object is made and before the check runs, so each case is
    // complete whichever of the two reads them.
    engine_.AddrOutputMode = c.mode;
    engine_.AddrOutputLearned = c.order;
    CAddrDerive d(&engine_, c.enforce);
    Vector();
    // The check succeeds even for the unknown mode; only fetching the forms fails there.
    ASSERT_TRUE(Derive(d, u"東京都港区芝公園")) << c.name;
    EXPECT_EQ(c.first, First(d)) << c.name;
    EXPECT_EQ(c.second, Second(d)) << c.name;
  }
  engine_.AddrOutputMode = 1;
  CAddrDerive d(&engine_, CAddrDerive::ENFORCE_SETTING);
  Vector();
  ASSERT_TRUE(Derive(d, u"東京都港区芝公園"));
  ULONG info = 0;
  First(d, &info);
  // This is the 0x5 passed in by Derive with the bit 0x08000000 added.
  EXPECT_EQ(0x08000005u, info) << "the shortened form is a derived word";
}

TEST_F(AddrDeriveTest, AClauseKeepsTheFirstPrefectureStoredUntilItIsCleared) {
  CAddrMgr m(&engine_, CAddrDerive::ENFORCE_SETTING);
  EXPECT_FALSE(m.setPrefectureStr(0, u"東京都", 3)) << "no clause yet";
  // The two counts add up: 1 + 2 gives three clauses, numbered 0 to 2, which is why 3 is the first
  // number refused below.
  engine_.PreBunsetuNum = 1;
  engine_.CurBunsetuNum = 2;
  EXPECT_TRUE(m.setPrefectureStr(1, u"東京都", 3));
  // Storing a second prefecture reports success although the first one is kept, so the result does
  // not tell which text the clause holds.
  EXPECT_TRUE(m.setPrefectureStr(1, u"大阪府", 3));
  EXPECT_EQ(std::u16string(u"東京都"), m.getPrefectureStr(1));
  EXPECT_EQ(3u, m.CacheSize()) << "one entry per clause";
  EXPECT_EQ(nullptr, m.getPrefectureStr(0)) << "a clause without prefecture";
  EXPECT_EQ(nullptr, m.getPrefectureStr(3)) << "one past the last clause names no entry";
  EXPECT_EQ(nullptr, m.getPrefectureStr(4)) << "beyond the composition";
  EXPECT_FALSE(m.setPrefectureStr(1, u"東京", 2)) << "a prefecture has 3 or 4 units";

  // A cleared clause keeps its entry and gives an empty string, not the null of a clause that
  // never had a prefecture. It can then take a new one.
  m.clearPrefectureStr(1);
  EXPECT_EQ(std::u16string(), m.getPrefectureStr(1));
  EXPECT_TRUE(m.setPrefectureStr(1, u"神奈川県", 4));
  EXPECT_EQ(std::u16string(u"神奈川県"), m.getPrefectureStr(1));

  // The session's trims.
  m.setPrefectureStr(2, u"京都府", 3);
  // Clause 1 holds 神奈川県 and clause 2 holds 京都府. Dropping clause 1 moves 京都府 to 1, and the shift by
  // one below moves it on to 0.
  m.initializeClauseCacheFocus(1);
  EXPECT_EQ(std::u16string(u"京都府"), m.getPrefectureStr(1)) << "later clauses move up";
  m.moveClauseCacheLeft(1);
  EXPECT_EQ(std::u16string(u"京都府"), m.getPrefectureStr(0));
  m.initializeClauseCache(0);
  EXPECT_EQ(nullptr, m.getPrefectureStr(0));
  engine_.PreBunsetuNum = engine_.CurBunsetuNum = 0;
  m.setPrefectureStr(0, u"東京都", 3);
  EXPECT_EQ(0u, m.CacheSize()) << "an empty composition empties the cache";
}

// A postal code typed among other text may be any number of that shape:
// the clause keeps the code as typed, as a word of no dictionary, and the
// address forms are left to its list.
TEST_F(AddrDeriveTest, TheOutputClauseKeepsThePostalCodeAsTyped) {
  CAnalysis analysis(&engine_, nullptr, nullptr, nullptr);
  // The whole output clause is rebuilt for each call, because a successful call overwrites the
  // notation, the lengths and the word number.
  auto output = [&](const std::string& yomi) {
    const std::u16string full = u"東京都港区芝公園";
    full.copy(engine_.OutHyoki, full.size());
    // The string's copy writes no terminator, so it is added here.
    engine_.OutHyoki[full.size()] = 0;
    // Lengths are in bytes: eight units give 16. The code in full width has eight units too, so
    // the length is 16 after the conversion as well.
    engine_.OutHyokiLen = static_cast<short>(2 * full.size());
    engine_.OutWordInfo.clear();
    engine_.OutWordInfo.WordHyoLen = static_cast<BYTE>(engine_.OutHyokiLen);
    engine_.OutWordInfo.TangoNo = 5;
    engine_.OutWordInfo.HinsiInfo[7] = 3;
    engine_.OutWordInfo.HinsiInfo[12] = 0x10;
    return analysis.SepOutDeriveAddress(reinterpret_cast<const unsigned char*>(yomi.data()),
                                        static_cast<short>(yomi.size()));
  };
  engine_.AddrOutputMode = 1;  // shortened only
  EXPECT_EQ(1, output("123-4567"));
  EXPECT_EQ(std::u16string(u"１２３－４５６７"), engine_.OutHyoki) << "full width: no unification";
  EXPECT_EQ(16, engine_.OutHyokiLen);
  EXPECT_EQ(16, engine_.OutWordInfo.WordHyoLen);
  // The 5 set above is gone. A derived address keeps its word number beside this bit, as in
  // 0x08000005, but the typed code does not.
  EXPECT_EQ(0x08000000u, engine_.OutWordInfo.TangoNo) << "no dictionary word";
  EXPECT_EQ(0, output("1234567")) << "no postal-code reading";
  EXPECT_EQ(std::u16string(u"東京都港区芝公園"), engine_.OutHyoki);
}

TEST_F(AddrDeriveTest, LearningPutsTheStoredPrefectureInFrontOfAShortenedAddress) {
  CAnalysis analysis(&engine_, nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, analysis.m_pAddrMgr);
  engine_.PreBunsetuNum = 0;
  engine_.CurBunsetuNum = 2;
  analysis.m_pAddrMgr->setPrefectureStr(0, u"東京都", 3);
  // The prefecture is put in front within the same buffer, so there is room for 4 more units, the
  // longest prefecture.
  WCHAR notation[kAddrUnits + 4] = u"港区芝公園";
  EXPECT_EQ(1, analysis.SepGetFullAddress(0, notation));
  EXPECT_EQ(std::u16string(u"東京都港区芝公園"), notation);
  // The second call must not add the prefecture again. The result is 1 in all three calls, so only
  // the text shows whether anything was put in front.
  EXPECT_EQ(1, analysis.SepGetFullAddress(0, notation)) << "it begins with a prefecture now";
  EXPECT_EQ(std::u16string(u"東京都港区芝公園"), notation);
  // A clause without a stored prefecture is learned as it was committed.
  WCHAR other[kAddrUnits + 4] = u"港区芝公園";
  EXPECT_EQ(1, analysis.SepGetFullAddress(1, other));
  EXPECT_EQ(std::u16string(u"港区芝公園"), other);
}

}  // namespace
