// Candidates of a clause as a host sees them over CommunicateSession, on
// the small system dictionary: reconversion (the text's reading converted
// anew, the notation the host hands back first among the candidates, also
// when the dictionary ranks it lower) and the spelling candidates of a word
// typed as letters, from the spell-check module over hunspell; and a clause
// the user delimits by hand, shown from the focus and converted to end where
// they put its delimiter.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ce/convert_engine.h"
#include "ce/soto/cmanager.h"
#include "ce/soto/manager_peer.h"
#include "host/convert_session.h"
#include "host/key_names.h"
#include "host/quibhost.h"
#include "modules/api/reading_code.h"
#include "system/host_on_own_folders.h"
#include "quib_test_paths.h"

namespace {

using quibhost_test::TempDir;

class ClauseCandidatesSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    quibhost_test::HostWithEmptyUserDic(dir_, &host_);
    if (HasFatalFailure()) return;
    Open(false);
  }
  // A new session; with `spell`, on the spell-check module with checking on.
  void Open(bool spell) {
    quibhost::SessionDictionaries dictionaries{{System()}, User()};
    if (spell) {
      dictionaries.spellModule = QUIB_TEST_LIB_DIR "/quibspell.so";
      dictionaries.spellDictionary = "/usr/share/hunspell/en_US.dic";
      dictionaries.spellWords = dir_.File("users/spell_words.txt");
    }
    session_.reset(new quibhost::ConvertSession(host_));
    std::string error;
    ASSERT_TRUE(session_->Open(dictionaries, &error)) << error;
    if (spell) {
      QUIBCEPACKET p = {};
      p.wArg[0] = 1;
      ASSERT_TRUE(session_->Request(QUIBCE_REQ_SET_SPELL_CHECK_MODE, &p));
    }
  }
  QUIBCEPACKET Keys(const std::string& names) {
    QUIBCEPACKET packet = {};
    size_t at = 0;
    while (at < names.size()) {
      size_t end = names.find(' ', at);
      if (end == std::string::npos) end = names.size();
      quibhost::KeyPress key;
      std::string error;
      EXPECT_TRUE(quibhost::ParseKeyName(names.substr(at, end - at), &key, &error)) << error;
      EXPECT_TRUE(session_->Key(key, &packet));
      at = end + 1;
    }
    return packet;
  }
  std::string System() { return dir_.File("systemdic/quib20_small.dic"); }
  std::string User() { return dir_.File("users/user.dic"); }

  // The first candidate of a plain conversion of the reading.
  std::u16string Converted(const std::string& kana) {
    quibhost::Conversion out;
    std::string error;
    std::vector<std::string> notes;
    EXPECT_TRUE(session_->ConvertLine(kana, 1, &out, &error, &notes)) << error;
    return out.text;
  }

  TempDir dir_;
  quibhost::Host host_;
  std::unique_ptr<quibhost::ConvertSession> session_;
};

TEST_F(ClauseCandidatesSystemTest, TheHostsNotationComesFirstThoughTheDictionaryRanksItLower) {
  std::string reading;
  ASSERT_TRUE(quibhost::KanaToReadingCode(u"きしゃ", &reading));
  std::u16string notation = u"汽車";
  // The dictionary's own order puts another word of the reading first.
  ASSERT_NE(u"汽車", Converted("きしゃ"));
  std::vector<std::u16string> list;
  QUIBCEPACKET p = {};
  p.wArg[1] = static_cast<WORD>(reading.size());
  p.wArg[2] = static_cast<WORD>(notation.size());
  p.pArg[0] = &reading[0];
  p.pArg[1] = &notation[0];
  ASSERT_TRUE(session_->Request(QUIBCE_REQ_SET_RE_CONVERT_STRING, &p));
  EXPECT_EQ(0, p.wArg[0]);
  ASSERT_NE(nullptr, p.pCompText);
  EXPECT_EQ(u"汽車", std::u16string(reinterpret_cast<const char16_t*>(p.pCompText), p.wCompLen));
  int current = -1;
  ASSERT_TRUE(session_->CandidateList(&list, &current));
  ASSERT_GE(list.size(), 2u);
  EXPECT_EQ(u"汽車", list[0]);
  EXPECT_NE(u"汽車", list[1]);
  ASSERT_NE(nullptr, p.pManager);
  EXPECT_EQ(1, CManagerTestPeer::Data(static_cast<CManager*>(p.pManager)).m_reCnvMatch);
}

TEST_F(ClauseCandidatesSystemTest, AWordTypedAsLettersGetsItsSpellingCandidates) {
  Open(true);
  // Typed in romaji, read again as its letters and converted; the
  // analyser parts the letters, so the first clause is stretched over all
  // of them and converted again, and the next step builds its list.
  QUIBCEPACKET p = Keys("r e c i e v e f11 space right right right right right space space");
  ASSERT_NE(nullptr, p.pManager);
  auto& d = CManagerTestPeer::Data(static_cast<CManager*>(p.pManager));
  EXPECT_EQ(2, d.m_spellChkResult);
  EXPECT_EQ(1, d.m_spellDecoration);
  EXPECT_EQ(u"ｒｅｃｅｉｖｅ", std::u16string(reinterpret_cast<const char16_t*>(d.m_kohoDecoStr)))
      << "the first suggestion decorates the list";
  // The other-candidates switch lists the suggestions.
  p = Keys("0x03F6");
  std::vector<std::u16string> list;
  int current = -1;
  ASSERT_TRUE(session_->CandidateList(&list, &current));
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(u"ｒｅｃｅｉｖｅ", list[0]);
  EXPECT_EQ(1, d.m_spellChkMode);
}

TEST_F(ClauseCandidatesSystemTest, AClauseConvertsToEndWhereItsDelimiterWasMoved) {
  // The small dictionary divides the reading 私|派が|ク|背|位です (reading
  // ends 3, 6, 7, 8, 12); each case delimits from there, the shown part up
  // to the delimiter is the reading at the focus, and the conversion's
  // focused clause ends at the delimiter (a reading position of the whole
  // composition), the clauses behind it still covering the rest of the
  // reading.
  const struct {
    const char* keys;
    std::u16string shown;
    short end;
  } cases[] = {
      {"right", u"わたしは", 4},
      {"right right", u"わたしはが", 6},
      {"left", u"わた", 2},
      {"shift+right right", u"はがく", 7},
      {"shift+right left", u"は", 4},
      {"right space right", u"わたしはが", 6},
      {"right space left", u"わたし", 3},
      {"shift+right right space shift+left right", u"わたしは", 4},
      // Set, converted and set again: each conversion keeps the end last set.
      {"right space right space right", u"わたしはがく", 7},
      {"left space left", u"わ", 1},
      {"right space left space left", u"わた", 2},
      {"right right right right", u"わたしはがくせ", 8},
      {"right right right right space left", u"わたしはがく", 7},
      {"shift+right right space right", u"はがくせ", 8},
      {"shift+right right space shift+left shift+right left", u"はが", 6},
      {"shift+right shift+right right space shift+left left", u"は", 4},
  };
  for (const auto& c : cases) {
    Open(false);
    QUIBCEPACKET p = Keys("w a t a s h i h a g a k u s e i d e s u space");
    ASSERT_NE(nullptr, p.pConvertEngine);
    const auto* ce = static_cast<const CConvertEngine*>(p.pConvertEngine);
    ASSERT_EQ((std::vector<short>{0, 3, 6, 7, 8, 12}),
              std::vector<short>(ce->KanaStopTbl, ce->KanaStopTbl + 6));
    p = Keys(c.keys);
    auto& d = CManagerTestPeer::Data(static_cast<CManager*>(p.pManager));
    ASSERT_EQ(kEditKugiri, d.m_editState) << c.keys;
    const short focus = ce->PreBunsetuNum;
    ASSERT_TRUE(p.wDisplayValid && p.wCompClauseCount > focus) << c.keys;
    const std::u16string text(reinterpret_cast<const char16_t*>(p.pCompText), p.wCompLen);
    const DWORD from = p.pCompClause[focus], to = p.pCompClause[focus + 1];
    EXPECT_EQ(c.shown, text.substr(from, to - from)) << c.keys;
    EXPECT_EQ(c.end, ce->PreKanaLen + d.m_yomiCsr) << c.keys << ": the delimiter";
    p = Keys("space");
    EXPECT_EQ(kEditConverted, d.m_editState) << c.keys;
    EXPECT_EQ(focus, ce->PreBunsetuNum) << c.keys;
    EXPECT_EQ(c.end, ce->PreKanaLen + ce->pKanaStopTbl[1]) << c.keys << ": the focused clause's end";
    EXPECT_EQ(12, ce->PreKanaLen + ce->pKanaStopTbl[ce->CurBunsetuNum]) << c.keys << ": the whole reading stays";
  }
}

// A candidate chosen for a clause behind the first stays chosen when the
// first clause is resized and converted again: only the delimited reading
// is converted anew.
TEST_F(ClauseCandidatesSystemTest, AResizedClauseLeavesTheChoiceBehindIt) {
  const auto last = [](const QUIBCEPACKET& p) {
    const std::u16string text(reinterpret_cast<const char16_t*>(p.pCompText), p.wCompLen);
    const WORD n = p.wCompClauseCount;
    return n == 0 ? text : text.substr(p.pCompClause[n - 1], p.pCompClause[n] - p.pCompClause[n - 1]);
  };
  for (const char* resize : {"right", "left", "right right left"}) {
    Open(false);
    QUIBCEPACKET p = Keys("w a t a s h i h a g a k u s e i d e s u space");
    const std::u16string shown = last(p);
    p = Keys("shift+right shift+right shift+right shift+right space space");
    const std::u16string chosen = last(p);
    ASSERT_NE(shown, chosen) << "the last clause shows another candidate";
    Keys("shift+left shift+left shift+left shift+left");
    p = Keys(std::string(resize) + " space");
    EXPECT_EQ(chosen, last(p)) << resize;
  }
}

}  // namespace
