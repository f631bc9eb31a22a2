// The case pass: the scope's predicate, the two case-marked clauses before
// it, and the case frames of the predicate's co-occurrence data. 柄を掛ける
// reads 絵を掛ける where a frame wants a place with に and a picture with を.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "agn_fixture.h"

namespace ctxtest {
namespace {

constexpr WORD kCaseFrames = 0x0001;  // the stored part's last block
const Bytes kNi = {0x20, 0x00, 0x00}, kWo = {0x40, 0x00, 0x00}, kGa = {0x80, 0x00, 0x00};
const Bytes kPlace = {0x30, 0x05}, kPicture = {0x20, 0x01};

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// One case: its mode, code pairs and particle mask.
Bytes Case(BYTE mode, const Bytes& codes, const Bytes& josi) {
  return Cat({{mode, static_cast<BYTE>(codes.size() / 2)}, codes, josi});
}
// A unit for every kind of predicate.
Bytes Unit(std::initializer_list<Bytes> cases) {
  Bytes out = {0xFF, static_cast<BYTE>(cases.size())};
  for (const Bytes& c : cases) out.insert(out.end(), c.begin(), c.end());
  return out;
}
// The predicate's stored part: the case-frame block alone.
Bytes Frames(std::initializer_list<Bytes> units) {
  Bytes out = {static_cast<BYTE>(kCaseFrames >> 8), static_cast<BYTE>(kCaseFrames & 0xFF),
               static_cast<BYTE>(units.size())};
  for (const Bytes& u : units) out.insert(out.end(), u.begin(), u.end());
  return out;
}

class AgnKakuTest : public AgnTest {
 protected:
  AgnKakuTest() { WorkMemory(); }

  void CatWord(const std::u16string& yomi, const std::u16string& hyoki, DWORD handle, const Pos& pos,
               const Bytes& stored, const Bytes& imi = {}) {
    FakeCatWord& w = FakeCatScript::Word(yomi, handle, hyoki);
    SetPos(w.info, pos);
    if (!stored.empty()) {
      w.parts = Keep(stored);
      w.sysLen = static_cast<DWORD>(stored.size());
    }
    if (!imi.empty()) {
      w.imi = Keep(imi);
      w.imiLen = static_cast<DWORD>(imi.size());
    }
  }

  // 壁, 柄 (without codes) and 絵, and the predicate 掛ける with `frames`.
  void Words(const Bytes& frames, const Bytes& placeCodes = kPlace) {
    words_.clear();
    CatWord(u"ｶﾍﾞ", u"壁", 100, {{13, kNoun13}}, {}, placeCodes);
    CatWord(u"ｴ", u"柄", 110, {{13, kNoun13}}, {});
    CatWord(u"ｴ", u"絵", 111, {{13, kNoun13}}, {}, kPicture);
    CatWord(u"ｶｹﾙ", u"掛ける", 200, {{15, 0x80}, {17, 0x01}}, frames);
    Install();
  }

  // The clauses before the predicate, the predicate with byte 15 `p15`,
  // and the scope over all of them with its comma segments.
  void Scope(std::vector<Clause> clauses, BYTE p15 = 0x80) {
    clauses.push_back({u"ｶｹﾙ", u"掛ける", -1, -1, {{15, p15}, {17, 0x01}}});
    Clauses(clauses);
    for (size_t i = 0; i < clauses.size(); ++i) {
      engine_.WordInfo[i].Route = 0x20;
      engine_.WideTbl[i].FuzoYomiLen = 0xFF;
    }
    Row();
    A().m_sScopeTop = 0;
    A().m_sScopeEnd = static_cast<short>(clauses.size() - 1);
    ASSERT_EQ(1, A().AgnSetTotenPos(0, A().m_sScopeEnd));
  }

  static std::vector<Clause> WallAndPattern() {
    return {{u"ｶﾍﾞﾆ", u"壁に", 3, 1}, {u"ｴｦ", u"柄を", 1, 1}};
  }
};

TEST_F(AgnKakuTest, AFrameOfTwoCasesChangesTheClausesItNames) {
  const struct {
    const char* what;
    Bytes frames;
    const char16_t* expected;
  } cases[] = {
      {"any word of either case", Frames({Unit({Case(128, kPlace, kNi), Case(128, kPicture, kWo)})}),
       u"壁に絵を掛ける"},
      {"the masks crossed", Frames({Unit({Case(128, kPicture, kWo), Case(128, kPlace, kNi)})}),
       u"壁に絵を掛ける"},
      {"a later unit", Frames({Unit({Case(128, kPlace, kGa), Case(128, kPicture, kWo)}),
                               Unit({Case(128, kPlace, kNi), Case(128, kPicture, kWo)})}),
       u"壁に絵を掛ける"},
      {"a particle no clause takes", Frames({Unit({Case(128, kPlace, kGa), Case(128, kPicture, kWo)})}),
       u"壁に柄を掛ける"},
      {"three cases", Frames({Unit({Case(128, kPlace, kNi), Case(128, kPicture, kWo), Case(128, {}, kGa)})}),
       u"壁に柄を掛ける"},
      {"codes that no word has", Frames({Unit({Case(128, {0x31, 0x01}, kNi), Case(128, kPicture, kWo)})}),
       u"壁に柄を掛ける"},
      {"any value of a class", Frames({Unit({Case(128, {0x30, 0xFF}, kNi), Case(128, kPicture, kWo)})}),
       u"壁に絵を掛ける"},
  };
  for (const auto& c : cases) {
    Words(c.frames);
    Scope(WallAndPattern());
    EXPECT_EQ(c.expected == std::u16string(u"壁に絵を掛ける") ? 1 : 0, A().AgnKakuMain()) << c.what;
    EXPECT_EQ(c.expected, Notation()) << c.what;
  }
}

TEST_F(AgnKakuTest, AMustNotMatchCaseTakesWordsWithoutCodes) {
  // 壁 without codes: "must not match a place" holds, "must match" does not.
  for (const BYTE mode : {32, 128}) {
    Words(Frames({Unit({Case(mode, kPlace, kNi), Case(128, kPicture, kWo)})}), {});
    Scope(WallAndPattern());
    A().AgnKakuMain();
    EXPECT_EQ(mode == 32 ? u"壁に絵を掛ける" : u"壁に柄を掛ける", Notation()) << int{mode};
  }
}

TEST_F(AgnKakuTest, AWeakPredicateIsNotExamined) {
  Words(Frames({Unit({Case(128, kPlace, kNi), Case(128, kPicture, kWo)})}));
  Scope(WallAndPattern(), 0x02);  // a predicate only by its second reading
  EXPECT_EQ(0x40, A().m_aBunInfo[2].byUke);
  EXPECT_EQ(0, A().AgnKakuMain());
  EXPECT_EQ(u"壁に柄を掛ける", Notation());
}

TEST_F(AgnKakuTest, OnlyTheClausesAfterTheLastCommaAreTheCases) {
  const Bytes frames = Frames({Unit({Case(128, kPlace, kNi), Case(128, kPicture, kWo)})});
  const struct {
    const char* what;
    std::vector<Clause> clauses;
    const char16_t* expected;
  } cases[] = {
      {"the clause of the last comma", {{u"ｶﾍﾞﾆ､", u"壁に、", 3, 1}, {u"ｴｦ", u"柄を", 1, 1}},
       u"壁に、絵を掛ける"},
      {"a clause before the last comma",
       {{u"ｶﾍﾞﾆ", u"壁に", 3, 1}, {u"ｱﾉ､", u"あの、", 2, 2, {}}, {u"ｴｦ", u"柄を", 1, 1}},
       u"壁にあの、柄を掛ける"},
      {"the clause right before a lone comma",
       {{u"ｶﾍﾞﾆ", u"壁に", 3, 1}, {u"､", u"、", 0, 0, {}}, {u"ｴｦ", u"柄を", 1, 1}}, u"壁に、絵を掛ける"},
      {"a comma after the second", {{u"ｶﾍﾞﾆ", u"壁に", 3, 1}, {u"ｴｦ､", u"柄を、", 1, 1}},
       u"壁に柄を、掛ける"},
  };
  for (const auto& c : cases) {
    Words(frames);
    Scope(c.clauses);
    A().AgnKakuMain();
    EXPECT_EQ(c.expected, Notation()) << c.what;
  }
}

}  // namespace
}  // namespace ctxtest
