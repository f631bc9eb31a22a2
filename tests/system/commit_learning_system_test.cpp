// Typing, converting, stepping through the candidates and committing, as a
// host does it over CommunicateSession with the built libraries, and what
// the commit learns: the candidate committed comes first the next time in
// a new session on the same user dictionary, a committed pair of words is
// a learned pair there for the co-occurrence selection, and a user
// dictionary that cannot be written stops that learning but not the session.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ce/convert_engine.h"
#include "host/convert_session.h"
#include "host/dic_tool.h"
#include "host/host_test_util.h"
#include "system/host_on_own_folders.h"
#include "host/quibhost.h"
#include "modules/api/reading_code.h"

namespace {

using quibhost::KeyPress;
using quibhost_test::TempDir;

constexpr DWORD kNoun = 1;  // registration number of 名詞

// A host over a configuration of its own: the built libraries, a copy of
// the small system dictionary and a user dictionary holding two words of
// the reading くいぶ, which no system dictionary knows.
class CommitLearningSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    quibhost_test::HostWithEmptyUserDic(dir_, &host_, [this](quibhost::DicTool& tool) {
      std::string error;
      ASSERT_TRUE(tool.OpenSet(User(), {System()}, &error)) << error;
      std::string reading;
      ASSERT_TRUE(quibhost::KanaToReadingCode(u"くいぶ", &reading));
      for (const char16_t* word : {u"久伊部", u"杭部"}) {
        ASSERT_TRUE(tool.Register(reading, word, kNoun, &error)) << error;
      }
      ASSERT_TRUE(tool.Close(&error)) << error;
    });
  }

  std::string System() { return dir_.File("systemdic/quib20_small.dic"); }
  std::string User() { return dir_.File("users/user.dic"); }

  // A new session on the two dictionaries, switched on.
  void Open() {
    session_.reset(new quibhost::ConvertSession(host_));
    std::string error;
    ASSERT_TRUE(session_->Open({{System()}, User()}, &error)) << error;
  }
  QUIBCEPACKET Key(WORD code) {
    QUIBCEPACKET packet;
    EXPECT_TRUE(session_->Key(KeyPress{code, 0}, &packet));
    return packet;
  }
  // Types the reading and converts it: the answer to the conversion key.
  QUIBCEPACKET Convert(const char* reading) {
    std::vector<KeyPress> keys;
    std::string error;
    EXPECT_TRUE(quibhost::KeysOfReading(reading, &keys, &error)) << error;
    QUIBCEPACKET packet;
    for (const KeyPress& key : keys) EXPECT_TRUE(session_->Key(key, &packet));
    return Key(QUIBCE_KEY_SPACE);
  }
  // The clauses as shown after Convert.
  std::u16string Converted(const char* reading = "くいぶ") { return Shown(Convert(reading)); }
  static std::u16string Shown(const QUIBCEPACKET& p) {
    if (p.pCompText == nullptr) return u"";
    return std::u16string(reinterpret_cast<const char16_t*>(p.pCompText), p.wCompLen);
  }
  static std::u16string Committed(const QUIBCEPACKET& p) {
    if (p.nResultKind != QUIBCE_RES_COMMIT || p.pResultText == nullptr) return u"";
    return std::u16string(reinterpret_cast<const char16_t*>(p.pResultText), p.wResultLen);
  }
  // The learning bits of the last committed clause.
  static CConvertEngine* Engine(const QUIBCEPACKET& p) {
    return static_cast<CConvertEngine*>(p.pConvertEngine);
  }
  CConvertEngine* Engine() { return Engine(session_->opening_packet()); }
  static int LearningBits(const QUIBCEPACKET& p) {
    return static_cast<const CConvertEngine*>(p.pConvertEngine)->PreKakuGaku;
  }
  // The other word of the reading.
  static std::u16string Other(const std::u16string& word) {
    return word == u"久伊部" ? u"杭部" : u"久伊部";
  }
  // From the converted clause, steps with the conversion key until the
  // clause shows `wanted` (at most four presses) and commits it.
  QUIBCEPACKET StepAndCommit(const std::u16string& wanted) {
    std::u16string shown;
    for (int i = 0; i < 4 && shown != wanted; ++i) shown = Shown(Key(QUIBCE_KEY_SPACE));
    EXPECT_EQ(wanted, shown) << "the conversion key steps to it";
    return Key(QUIBCE_KEY_ENTER);
  }

  // The side candidates the answer to a key offers.
  std::vector<std::u16string> Side(const QUIBCEPACKET& p) {
    const quibhost::CoreExports& core = host_.core();
    std::vector<std::u16string> out;
    const auto* extra = static_cast<const QUIBCEEXTRA*>(p.pExtra);
    if (extra == nullptr || extra->pBywayCandidateMgr == nullptr) return out;
    for (int i = 0; i < core.GetBywayCandidate_DataNum(extra->pBywayCandidateMgr); ++i) {
      WCHAR* text = nullptr;
      int type = 0;
      if (!core.GetBywayCandidate_StrAndType(extra->pBywayCandidateMgr, i, &text, &type)) continue;
      out.emplace_back(reinterpret_cast<const char16_t*>(text));
      free(text);
    }
    return out;
  }

  TempDir dir_;
  quibhost::Host host_;
  std::unique_ptr<quibhost::ConvertSession> session_;
};

TEST_F(CommitLearningSystemTest, TheCommittedCandidateComesFirstInTheNextSession) {
  Open();
  const std::u16string first = Converted();
  ASSERT_TRUE(first == u"久伊部" || first == u"杭部") << "a word of the user dictionary";
  const std::u16string other = Other(first);
  const QUIBCEPACKET p = StepAndCommit(other);
  EXPECT_EQ(other, Committed(p));
  ASSERT_EQ(4, p.wResultReadLen) << "ｸｲﾌﾞ";
  EXPECT_EQ(0, std::memcmp(p.pResultReading, "\xB8\xB2\xCC\xDE", 4));
  ASSERT_EQ(1, p.wResultClauseCount);
  EXPECT_EQ(3u, p.pResultClause[1]);
  EXPECT_EQ(4u, p.pResultReadingClause[1]);
  // The learning bits of the committed clause: chosen from the list (0x100)
  // and recorded as the choice (0x1000).
  EXPECT_EQ(0x1100, LearningBits(p) & 0x1100);
  session_->Close();

  Open();
  EXPECT_EQ(other, Converted()) << "learned across sessions";
  // And back again.
  EXPECT_EQ(first, Committed(StepAndCommit(first)));
  session_->Close();
  Open();
  EXPECT_EQ(first, Converted());
  EXPECT_EQ(0, LearningBits(Key(QUIBCE_KEY_ENTER)) & 0x100) << "not chosen from the list";
}

// Choosing again: the word committed last for a reading comes first the
// next time, in the same session and in a new one, whether each choice had
// a session of its own or all were made in one long session. Choices made
// one straight after another keep the committed word before each as its
// context, as a user typing on does; a look between two choices (converted
// and cancelled) ends that context.
TEST_F(CommitLearningSystemTest, TheLastChoiceLeadsHoweverLongTheSession) {
  struct Step {
    const char* reading;
    std::u16string word;
  };
  const struct {
    const char* name;
    bool look;  // the session shows the word just chosen, looked at between two choices
    std::vector<Step> steps;
  } cases[] = {
      {"きしゃ twice", true, {{"きしゃ", u"汽車"}, {"きしゃ", u"貴社"}}},
      {"きしゃ and back", true, {{"きしゃ", u"貴社"}, {"きしゃ", u"汽車"}, {"きしゃ", u"貴社"}}},
      {"はし to and fro", true, {{"はし", u"端"}, {"はし", u"箸"}, {"はし", u"端"}, {"はし", u"箸"}}},
      {"ほしょう, a third word last",
       true,
       {{"ほしょう", u"補償"}, {"ほしょう", u"保障"}, {"ほしょう", u"補償"}, {"ほしょう", u"保証"}}},
      // A reading converted again right after its own commit is a re-choice:
      // the earlier word is no context that brings the replaced one back.
      {"きかん and back, straight on", false, {{"きかん", u"期間"}, {"きかん", u"帰還"}, {"きかん", u"期間"}}},
      {"はし to and fro, straight on",
       false,
       {{"はし", u"端"}, {"はし", u"箸"}, {"はし", u"端"}, {"はし", u"箸"}}},
      // After 期間 the pair learned at the second step offers 汽車 again;
      // committed as offered, it is the reading's last word.
      {"きしゃ offered by the word before it",
       false,
       {{"きかん", u"期間"}, {"きしゃ", u"汽車"}, {"きかん", u"帰還"}, {"きしゃ", u"記者"}, {"きかん", u"期間"},
        {"きしゃ", u"汽車"}}},
      {"ほしょう offered by the word before it",
       false,
       {{"はし", u"橋"}, {"ほしょう", u"保障"}, {"はし", u"箸"}, {"ほしょう", u"補償"}, {"はし", u"橋"},
        {"ほしょう", u"保障"}}},
  };
  const std::string pristine = dir_.File("pristine.dic");
  std::filesystem::copy_file(User(), pristine);
  // Steps from the converted clause to `wanted` and commits it.
  const auto choose = [this](const char* reading, const std::u16string& wanted) {
    std::u16string shown = Converted(reading);
    for (int i = 0; i < 8 && shown != wanted; ++i) shown = Shown(Key(QUIBCE_KEY_SPACE));
    EXPECT_EQ(wanted, shown) << reading << ": the conversion key steps to it";
    return Committed(Key(QUIBCE_KEY_ENTER));
  };
  const auto cancel = [this] {
    Key(QUIBCE_KEY_ESC);
    Key(QUIBCE_KEY_ESC);
  };
  for (bool oneSession : {true, false}) {
    for (const auto& c : cases) {
      const std::string what = std::string(c.name) + (oneSession ? ", one session" : ", a session each");
      std::filesystem::copy_file(pristine, User(), std::filesystem::copy_options::overwrite_existing);
      Open();
      // The last word committed for each reading, in the order first met.
      std::vector<Step> last;
      for (const Step& step : c.steps) {
        if (!oneSession) {
          session_->Close();
          Open();
        }
        EXPECT_EQ(step.word, choose(step.reading, step.word)) << what;
        const auto known = std::find_if(last.begin(), last.end(), [&](const Step& s) {
          return std::string(s.reading) == step.reading;
        });
        if (known == last.end()) {
          last.push_back(step);
        } else {
          known->word = step.word;
        }
        if (!oneSession || !c.look || &step == &c.steps.back()) continue;
        // Between two choices the session shows the one just made first.
        EXPECT_EQ(step.word, Converted(step.reading)) << what;
        cancel();
      }
      // Within the session the word before a clause may choose for it; of
      // one reading alone the last word leads there too.
      if (last.size() == 1) {
        EXPECT_EQ(last[0].word, Converted(last[0].reading)) << what << ": in the same session";
        cancel();
      }
      session_->Close();
      Open();
      for (const Step& l : last) {
        EXPECT_EQ(l.word, Converted(l.reading)) << what << ": " << l.reading << " in a new session";
        cancel();
      }
      session_->Close();
    }
  }
}

TEST_F(CommitLearningSystemTest, AFailingWriteStopsTheLearningButNotTheSession) {
  Open();
  const std::u16string first = Converted();
  const std::u16string other = Other(first);
  // The commit's learning write fails; later writes go through.
  const long before = host_.WriteCount();
  host_.FailWritesFrom(1);
  EXPECT_EQ(other, Committed(StepAndCommit(other))) << "the text is committed all the same";
  host_.FailWritesFrom(0);
  EXPECT_GT(host_.WriteCount(), before) << "the commit wrote";
  // The session goes on: the next reading converts and commits.
  const std::u16string again = Converted();
  EXPECT_TRUE(again == first || again == other);
  EXPECT_EQ(again, Committed(Key(QUIBCE_KEY_ENTER)));
  session_->Close();

  Open();
  EXPECT_EQ(first, Converted()) << "the user dictionary is as it was";
}

// The co-occurrence selection shares the analyser's fields with
// segmentation, so it must leave a conversion as the dependency selection
// made it when it finds no pair, and when the pair it finds names the words
// that are first anyway: the small dictionary pairs 学校 に with 行く (from
// the language model's trigrams), a class list of 書く relates 紙 to it, and
// it holds no pair for くいぶ. A class list marks the word whose codes it
// read as its evidence only, not as a word it chose.
TEST_F(CommitLearningSystemTest, ASelectionThatChangesNoWordChangesNoConversion) {
  const struct {
    const char* reading;
    std::vector<int> related;  // clauses that hold a co-occurrence result
    int evidence;              // the clause marked as a class list's evidence
  } cases[] = {
      {"きょうはとうきょうのがっこうにいく", {2, 3}, -1},  // 今日は|東京の|学校に|行く
      {"くいぶをたべる", {}, -1},
      {"かみをかく", {0, 1}, 0},
  };
  for (const auto& c : cases) {
    Open();
    Engine()->m_byCatMode = 0;
    const std::u16string off = Converted(c.reading);
    session_->Close();
    Open();
    Engine()->m_byCatMode = 1;
    EXPECT_EQ(off, Converted(c.reading)) << c.reading;
    for (int i = 0; i < 4; ++i) {
      const bool related =
          std::find(c.related.begin(), c.related.end(), i) != c.related.end();
      EXPECT_EQ(related, Engine()->CatStatetbl[i] != 0) << c.reading << ", clause " << i;
      EXPECT_EQ(i == c.evidence, (Engine()->CatStatetbl[i] & kCatStateClassEvidence) != 0)
          << c.reading << ", clause " << i;
    }
    session_->Close();
  }
}

// The engine's co-occurrence selection, its learning and the re-analysis
// of a converted sentence follow the default set's AI-learning mode
// (request 70): on as a session opens, off while the mode is 0, on again
// for either mode that learns.
TEST_F(CommitLearningSystemTest, TheSelectionAndItsLearningFollowTheSetsAiLearningMode) {
  Open();
  EXPECT_EQ(1, Engine()->m_byCatMode) << "on by default";
  EXPECT_EQ(1, Engine()->CatGakuSw);
  EXPECT_EQ(1, Engine()->m_byRepAgain);
  for (int mode : {0, 1, 0, 2}) {
    QUIBCEPACKET packet = {};
    packet.wArg[0] = static_cast<WORD>(mode);
    ASSERT_TRUE(session_->Request(QUIBCE_REQ_SET_CAT_LEARN_SW, &packet)) << mode;
    EXPECT_EQ(mode != 0 ? 1 : 0, Engine()->m_byCatMode) << "mode " << mode;
    EXPECT_EQ(mode != 0 ? 1 : 0, Engine()->CatGakuSw) << "mode " << mode;
    EXPECT_EQ(mode != 0 ? 1 : 0, Engine()->m_byRepAgain) << "mode " << mode;
  }
}

// Replacement learning follows the default set's learning mode (request
// 6): on as a session opens, off while the user switches learning off.
TEST_F(CommitLearningSystemTest, ReplacementLearningFollowsTheSetsLearningMode) {
  Open();
  EXPECT_EQ(1, Engine()->RepGakuMode) << "on by default";
  for (int mode : {0, 1, 0}) {
    QUIBCEPACKET packet = {};
    packet.wArg[0] = static_cast<WORD>(mode);
    ASSERT_TRUE(session_->Request(QUIBCE_REQ_SET_GAKU_MODE, &packet)) << mode;
    EXPECT_EQ(mode, Engine()->RepGakuMode) << "mode " << mode;
  }
  session_->Close();
  Open();
  EXPECT_EQ(1, Engine()->RepGakuMode) << "a new session takes the set's mode again";
}

// A pair of clauses committed in one session is a learned pair of the user
// dictionary in the next: converting the same reading with the
// co-occurrence selection on (as it is by default) finds it (a relation of
// the first clause) and puts its word before the word that word learning
// alone would show. Request 70 lets the default set learn every pair.
TEST_F(CommitLearningSystemTest, ACommittedPairIsFoundAsLearnedInANewSession) {
  Open();
  QUIBCEPACKET mode = {};
  mode.wArg[0] = 2;  // every pair the learner finds worth keeping
  ASSERT_TRUE(session_->Request(QUIBCE_REQ_SET_CAT_LEARN_SW, &mode));
  const std::u16string sentence = Converted("くいぶをたべる");
  const std::u16string tail = u"を食べる";
  ASSERT_GT(sentence.size(), tail.size());
  ASSERT_EQ(tail, sentence.substr(sentence.size() - tail.size())) << "the noun with を, then 食べる";
  const std::u16string first = sentence.substr(0, sentence.size() - tail.size());
  const std::u16string paired = Other(first);
  EXPECT_EQ(paired + tail, Committed(StepAndCommit(paired + tail)));
  session_->Close();

  // The word alone, committed as the other word: word learning now puts
  // the other word first.
  Open();
  const std::u16string alone = Converted();
  EXPECT_EQ(first, Committed(alone == first ? Key(QUIBCE_KEY_ENTER) : StepAndCommit(first)));
  session_->Close();

  Open();
  Engine()->m_byCatMode = 0;
  EXPECT_EQ(first + tail, Converted("くいぶをたべる")) << "without the selection, word learning";
  session_->Close();
  Open();
  EXPECT_EQ(paired + tail, Converted("くいぶをたべる")) << "the learned pair";
  EXPECT_NE(0, Engine()->CatStatetbl[0] & 0x0F) << "the clause holds a co-occurrence result";
}

// A learned pair four clauses apart, beyond the co-occurrence selection's
// three-clause window, is found by the re-analysis of the converted
// sentence. A first session commits 箸で食べる with pair learning on; a
// second commits はし as 橋, so that word learning shows 橋 first.
// はしでたかいごはんをたべる then keeps 橋 without the re-analysis and takes
// 箸 with it (on by default with the selection).
TEST_F(CommitLearningSystemTest, ALearnedPairAcrossFourClausesIsFoundByTheReAnalysis) {
  auto commitAs = [&](const char* reading, const std::u16string& wanted) {
    const std::u16string shown = Converted(reading);
    return Committed(shown == wanted ? Key(QUIBCE_KEY_ENTER) : StepAndCommit(wanted));
  };
  Open();
  QUIBCEPACKET mode = {};
  mode.wArg[0] = 2;  // every pair the learner finds worth keeping
  ASSERT_TRUE(session_->Request(QUIBCE_REQ_SET_CAT_LEARN_SW, &mode));
  ASSERT_EQ(u"箸で食べる", commitAs("はしでたべる", u"箸で食べる"));
  session_->Close();
  Open();
  ASSERT_EQ(u"橋", commitAs("はし", u"橋"));
  session_->Close();

  Open();
  Engine()->m_byRepAgain = 0;
  EXPECT_EQ(u"橋で高いご飯を食べる", Converted("はしでたかいごはんをたべる")) << "without the re-analysis";
  session_->Close();
  Open();
  EXPECT_EQ(u"箸で高いご飯を食べる", Converted("はしでたかいごはんをたべる"));
}

// A demonstrative takes the notation committed before it: the user picks
// 懐疑 (the dictionary's second word of かいぎ) for かいぎを, then この
// かいぎをしらべる shows 懐疑 again; with the demonstrative resolver switched
// off by its request, the dictionary's first word. Word learning is off,
// so that only the resolver can bring 懐疑 forward.
TEST_F(CommitLearningSystemTest, ADemonstrativesNounTakesTheNotationCommittedBefore) {
  for (WORD resolver : {1, 0}) {
    SCOPED_TRACE(resolver);
    Open();
    QUIBCEPACKET request = {};
    request.wArg[0] = 0;
    ASSERT_TRUE(session_->Request(QUIBCE_REQ_SET_GAKU_MODE, &request));
    request = {};
    request.wArg[0] = resolver;
    ASSERT_TRUE(session_->Request(QUIBCE_REQ_SET_SIJI_SYOUOU_MODE, &request));
    ASSERT_EQ(u"会議を", Converted("かいぎを")) << "the dictionary's first word";
    ASSERT_EQ(u"懐疑を", Committed(StepAndCommit(u"懐疑を")));
    EXPECT_EQ(resolver == 1 ? u"この懐疑を調べる" : u"この会議を調べる", Converted("このかいぎをしらべる"));
    session_->Close();
  }
}

// The small dictionary's rule block shows 学校 for がっこう after a noun. The
// user dictionary holds another word of the reading, 学行, which comes
// first by itself; the rule exchanges it and records its id. The user's
// choice of 学行 over the rule's word stands in the next session: the
// replacement learning cancelled the rule's substitute.
TEST_F(CommitLearningSystemTest, TheDictionarysRuleChangesAClauseAndTheUsersChoiceStands) {
  {
    std::string error, reading;
    quibhost::DicTool tool(host_);
    ASSERT_TRUE(tool.Start(&error)) << error;
    ASSERT_TRUE(tool.OpenSet(User(), {System()}, &error)) << error;
    ASSERT_TRUE(quibhost::KanaToReadingCode(u"がっこう", &reading));
    ASSERT_TRUE(tool.Register(reading, u"学行", kNoun, &error)) << error;
    ASSERT_TRUE(tool.Close(&error)) << error;
  }
  auto ids = [&] { return Engine()->WordInfo[1].BunRep.Ids; };
  // Moves the focus to the second clause, steps it to `wanted` and commits
  // the sentence.
  auto commitWith = [&](const std::u16string& wanted) {
    Key(static_cast<WORD>(QUIBCE_KEY_SHIFT | QUIBCE_KEY_RIGHT));
    std::u16string shown;
    for (int i = 0; i < 8 && shown != u"東京の" + wanted; ++i) shown = Shown(Key(QUIBCE_KEY_SPACE));
    EXPECT_EQ(u"東京の" + wanted, shown);
    return Committed(Key(QUIBCE_KEY_ENTER));
  };
  Open();
  EXPECT_EQ(u"東京の学校", Converted("とうきょうのがっこう"));
  // Exchanged by the context pass, by the rule of substitute 0.
  EXPECT_EQ((std::vector<DWORD>{0x80000000u, 0x100000u}), ids());
  EXPECT_EQ(u"東京の学行", commitWith(u"学行"));
  session_->Close();

  Open();
  EXPECT_EQ(u"東京の学行", Converted("とうきょうのがっこう")) << "the user's word stands";
  // The rule, cancelled for its substitute, records its id with the
  // cancel mark and leaves the clause.
  EXPECT_EQ((std::vector<DWORD>{0x40100000u}), ids());
}

// The clause committed just before is corrected by the clause that follows
// it. The small dictionary pairs 結果 を with 返す, a pair its corpus counts
// often enough to mark it for the correction of confirmed text, and holds
// other words of けっか; a first session commits 結果を返す with pair
// learning on, as first shown (so it learns no pair: see the next test). In
// a later session the user commits けっかを as 欠課を, then converts
// かえす: with the correction of confirmed text on, proof-reading offers
// 結果を返す beside the conversion, spanning the confirmed clause and the
// clause converted now. It only proposes: the conversion still shows 返す.
// With the correction off nothing is offered.
TEST_F(CommitLearningSystemTest, TheClauseCommittedBeforeIsCorrectedByTheClauseAfterIt) {
  // Commits the converted reading as `wanted`, stepping to it if need be.
  auto commitAs = [&](const char* reading, const std::u16string& wanted) {
    const std::u16string shown = Converted(reading);
    return Committed(shown == wanted ? Key(QUIBCE_KEY_ENTER) : StepAndCommit(wanted));
  };
  Open();
  QUIBCEPACKET learn = {};
  learn.wArg[0] = 2;
  ASSERT_TRUE(session_->Request(QUIBCE_REQ_SET_CAT_LEARN_SW, &learn));
  ASSERT_EQ(u"結果を返す", commitAs("けっかをかえす", u"結果を返す"));
  session_->Close();

  for (WORD mode : {1, 0}) {
    SCOPED_TRACE(mode);
    Open();
    QUIBCEPACKET correct = {};
    correct.wArg[0] = mode;
    ASSERT_TRUE(session_->Request(QUIBCE_REQ_SET_DEC_CORRECT_MODE, &correct));
    ASSERT_EQ(u"欠課を", commitAs("けっかを", u"欠課を"));
    const QUIBCEPACKET packet = Convert("かえす");
    EXPECT_EQ(u"返す", Shown(packet));
    const std::vector<std::u16string> offered = Side(packet);
    const bool found = std::find(offered.begin(), offered.end(), u"結果を返す") != offered.end();
    EXPECT_EQ(mode == 1, found) << offered.size() << " side candidates";
    session_->Close();
  }
}

// A pair the user learned by choosing a candidate speaks for the pair they
// chose. Committing the first candidates learns no pair (nothing was
// chosen), which is why the proposal above comes from the dictionary's pair
// alone. Here the user steps from 結果を返す to 欠課を返す and commits it: the
// pair (欠課, 返す) is learned, and the dictionary's pair (結果, 返す) that they
// turned down is cancelled. Later, 欠課を committed and かえす converted with
// the correction on, the correction meets the learned pair in its first
// try, which no dictionary pair confirms in its second, and offers no
// 結果を返す.
TEST_F(CommitLearningSystemTest, APairLearnedByChoosingWithholdsTheCorrectionItTurnedDown) {
  Open();
  QUIBCEPACKET learn = {};
  learn.wArg[0] = 2;
  ASSERT_TRUE(session_->Request(QUIBCE_REQ_SET_CAT_LEARN_SW, &learn));
  ASSERT_EQ(u"結果を返す", Converted("けっかをかえす"));
  ASSERT_EQ(u"欠課を返す", Shown(Key(QUIBCE_KEY_SPACE)));
  ASSERT_EQ(u"欠課を返す", Committed(Key(QUIBCE_KEY_ENTER)));
  session_->Close();

  Open();
  QUIBCEPACKET correct = {};
  correct.wArg[0] = 1;
  ASSERT_TRUE(session_->Request(QUIBCE_REQ_SET_DEC_CORRECT_MODE, &correct));
  const std::u16string shown = Converted("けっかを");
  ASSERT_EQ(u"欠課を", Committed(shown == u"欠課を" ? Key(QUIBCE_KEY_ENTER) : StepAndCommit(u"欠課を")));
  const QUIBCEPACKET packet = Convert("かえす");
  EXPECT_EQ(u"返す", Shown(packet));
  const std::vector<std::u16string> offered = Side(packet);
  EXPECT_EQ(offered.end(), std::find(offered.begin(), offered.end(), u"結果を返す"));
}

}  // namespace
