// The dictionary, registration and learning requests of a session, through
// CommunicateSession on the development host with the built libraries: the
// session names its dictionary set, makes a user dictionary and registers
// words, and the host's own dictionary tool (what `quib dic lookup` runs)
// finds them in the file afterwards.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ce/convert_engine.h"
#include "ce/soto/cmanager.h"
#include "ce/soto/manager_peer.h"
#include "host/dic_tool.h"
#include "host/host_test_util.h"
#include "system/host_on_own_folders.h"
#include "host/quibhost.h"
#include "modules/api/reading_code.h"

namespace {

using quibhost_test::TempDir;
using quibtest::Data;

constexpr WORD kRefused = 0xFFFF;
constexpr WORD kQuery = 0xFFFF;
constexpr WORD kNoun = 1;  // registration number of 名詞
// くいぶ in Shift-JIS, as a host hands a reading to request 384.
const unsigned char kKuibuSjis[] = {0x82, 0xAD, 0x82, 0xA2, 0x82, 0xD4, 0};

// A host over a configuration of its own: the built libraries, a
// system-dictionary folder holding a copy of the small dictionary, a user
// folder and an outside folder that no configuration names.
class DictionaryRequestsSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    quibhost_test::HostOnOwnFolders(dir_, &host_, {"outside"});
    if (HasFatalFailure()) return;
    quibhost::DefaultOpenParm(&parm_);
    session_ = host_.core().CreateSession(&parm_, nullptr, nullptr, host_.FileManager(), 0);
    ASSERT_NE(nullptr, session_);
    Send(QUIBCE_REQ_KANJI_ON);
    ASSERT_NE(nullptr, engine_);
  }
  void TearDown() override {
    if (session_ != nullptr) {
      EXPECT_EQ(1, host_.core().DestroySession(session_));
    }
  }

  std::string System() { return dir_.File("systemdic/quib20_small.dic"); }
  std::string User(const std::string& name) { return dir_.File("users/" + name); }

  QUIBCEPACKET Send(unsigned short code, WORD argument = 0, WORD selector = 0,
                    std::vector<void*> pointers = {}, WORD word262 = 0) {
    QUIBCEPACKET packet = {};
    packet.wArg[0] = argument;
    packet.wArg[1] = selector;
    packet.wArg[3] = word262;
    for (size_t i = 0; i < pointers.size() && i < QUIBCE_ARG_PTRS; ++i) {
      packet.pArg[i] = pointers[i];
    }
    EXPECT_EQ(1, host_.core().CommunicateSession(code, session_, &packet, nullptr));
    if (packet.pManager != nullptr) manager_ = static_cast<CManager*>(packet.pManager);
    if (packet.pConvertEngine != nullptr) {
      engine_ = static_cast<CConvertEngine*>(packet.pConvertEngine);
    }
    return packet;
  }
  WORD Answer(unsigned short code, WORD argument = 0, WORD selector = 0,
              std::vector<void*> pointers = {}, WORD word262 = 0) {
    return Send(code, argument, selector, std::move(pointers), word262).wArg[0];
  }

  // Request 34 makes a user dictionary (kind 1) with an 8-bit title.
  WORD MakeUserDic(const std::string& path) {
    std::string name = path;
    return Answer(QUIBCE_REQ_DIC_MAKE, 1, 0, {name.data(), title_});
  }
  // Request 42 names set `set`: a user dictionary and the small system
  // dictionary; word 332 is left null.
  WORD NameSet(WORD set, const std::string& user) {
    std::string u = user, s = System();
    return Answer(QUIBCE_REQ_SET_FILENAME, 0, set, {u.data(), s.data()});
  }
  // A user dictionary named as set 0.
  void UserSet(const std::string& name = "mine.dic") {
    ASSERT_EQ(0, MakeUserDic(User(name)));
    ASSERT_EQ(0, NameSet(0, User(name)));
  }

  // The words of a reading (kana) in the user dictionary, as quib dic
  // lookup finds them.
  std::vector<std::u16string> Lookup(const std::u16string& kana, const std::string& user) {
    std::string reading;
    if (!quibhost::KanaToReadingCode(kana, &reading)) reading.assign(kana.begin(), kana.end());
    return LookupCode(reading, user);
  }
  std::vector<std::u16string> LookupCode(const std::string& reading, const std::string& user) {
    quibhost::DicTool tool(host_);
    std::string error;
    std::vector<quibhost::DicWord> words;
    EXPECT_TRUE(tool.Start(&error)) << error;
    EXPECT_TRUE(tool.OpenSet(user, {System()}, &error)) << error;
    EXPECT_TRUE(tool.Lookup(reading, &words, &error)) << error;
    tool.Close(&error);
    std::vector<std::u16string> notations;
    for (const auto& w : words) notations.push_back(w.notation);
    return notations;
  }
  static bool Has(const std::vector<std::u16string>& words, const std::u16string& w) {
    for (const auto& x : words) {
      if (x == w) return true;
    }
    return false;
  }

  TempDir dir_;
  quibhost::Host host_;
  QUIBOPENPARM parm_;
  void* session_ = nullptr;
  CManager* manager_ = nullptr;
  CConvertEngine* engine_ = nullptr;
  char title_[8] = "mine";
};

TEST_F(DictionaryRequestsSystemTest, ARegisteredWordIsFoundInTheUserDictionary) {
  UserSet();
  WCHAR notation[] = u"久伊部";
  EXPECT_EQ(0, Answer(QUIBCE_REQ_TAN_TOROKU, 0, 0,
                      {const_cast<unsigned char*>(kKuibuSjis), notation}, kNoun));
  EXPECT_TRUE(Has(Lookup(u"くいぶ", User("mine.dic")), u"久伊部"));
  // A second registration of the same word is the engine's refusal, by its
  // own code (9: registered already).
  EXPECT_EQ(9, Answer(QUIBCE_REQ_TAN_TOROKU, 0, 0,
                      {const_cast<unsigned char*>(kKuibuSjis), notation}, kNoun));
  // The UTF-16 form of the request, and deletion under any part of speech.
  WCHAR reading[] = u"くいぶ";
  WCHAR other[] = u"杭部";
  EXPECT_EQ(0, Answer(QUIBCE_REQ_TAN_TOROKU_EX, 0, 0, {reading, other}, kNoun));
  EXPECT_TRUE(Has(Lookup(u"くいぶ", User("mine.dic")), u"杭部"));
  EXPECT_EQ(0, Answer(QUIBCE_REQ_TAN_DELETE_EX, 0, 0, {reading, other}, 0xFFFF));
  const auto after = Lookup(u"くいぶ", User("mine.dic"));
  EXPECT_FALSE(Has(after, u"杭部"));
  EXPECT_TRUE(Has(after, u"久伊部"));
}

TEST_F(DictionaryRequestsSystemTest, ALetterReadingIsRegisteredInBothCasesUnderAlphabetMode0) {
  UserSet();
  const struct {
    WORD mode;
    const char* reading;
    const char16_t* notation;
    bool swappedFound;
  } cases[] = {
      {0, "qb", u"キュービー", true},
      {1, "xy", u"エックスワイ", false},
  };
  for (const auto& c : cases) {
    ASSERT_NE(kRefused, Answer(QUIBCE_REQ_SET_EIJI_REG_TYPE, c.mode, 0)) << c.reading;
    EXPECT_EQ(c.mode, Answer(QUIBCE_REQ_SET_EIJI_REG_TYPE, kQuery, 0));
    std::string reading = c.reading;
    std::u16string notation = c.notation;
    EXPECT_EQ(0, Answer(QUIBCE_REQ_TAN_TOROKU, 0, 0, {reading.data(), notation.data()}, kNoun))
        << c.reading;
    std::string swapped = reading;
    for (char& ch : swapped) ch = static_cast<char>(ch ^ 0x20);
    EXPECT_TRUE(Has(LookupCode(reading, User("mine.dic")), notation)) << c.reading;
    EXPECT_EQ(c.swappedFound, Has(LookupCode(swapped, User("mine.dic")), notation))
        << c.reading << " as " << swapped;
  }
}

TEST_F(DictionaryRequestsSystemTest, DictionaryPathsStayInsideTheConfiguredFolders) {
  const std::string outside = dir_.File("outside/stolen.dic");
  EXPECT_EQ(kRefused, MakeUserDic(outside));
  EXPECT_FALSE(std::filesystem::exists(outside)) << "nothing is created outside";
  EXPECT_EQ(kRefused, MakeUserDic(dir_.File("users/../outside/up.dic")));
  EXPECT_FALSE(std::filesystem::exists(dir_.File("outside/up.dic")));
  EXPECT_EQ(0, MakeUserDic(User("mine.dic")));
  EXPECT_TRUE(std::filesystem::exists(User("mine.dic")));
  // A set may name a user dictionary outside, but nothing is written there.
  EXPECT_EQ(0, NameSet(0, outside));
  WCHAR notation[] = u"久伊部";
  EXPECT_NE(0, Answer(QUIBCE_REQ_TAN_TOROKU, 0, 0,
                      {const_cast<unsigned char*>(kKuibuSjis), notation}, kNoun));
  EXPECT_FALSE(std::filesystem::exists(outside));
  // Making is refused while converting, whatever the path.
  Data(manager_).m_inputState = 2;
  EXPECT_EQ(kRefused, MakeUserDic(User("other.dic")));
  EXPECT_FALSE(std::filesystem::exists(User("other.dic")));
}

TEST_F(DictionaryRequestsSystemTest, SwitchingTheDefaultSetClearsTheLearningTable) {
  ASSERT_EQ(0, MakeUserDic(User("a.dic")));
  ASSERT_EQ(0, MakeUserDic(User("b.dic")));
  ASSERT_EQ(0, NameSet(0, User("a.dic")));
  ASSERT_EQ(0, NameSet(1, User("b.dic")));
  EXPECT_EQ(1, Answer(QUIBCE_REQ_CHECK_DIC_SET_VALID, 0, 1));
  EXPECT_EQ(0, Answer(QUIBCE_REQ_CHECK_DIC_SET_VALID, 0, 2));
  ASSERT_NE(nullptr, engine_->bunGakuTbl);
  auto learned = [&]() {
    for (int i = 0; i < 3; ++i) {
      engine_->bunGakuTbl[i] = 5;
      engine_->bunGakuTblDic[i] = 9;
    }
  };
  // The set in force: its number comes back, nothing is cleared.
  learned();
  engine_->PreKakuFlg = 1;
  EXPECT_EQ(0, Answer(QUIBCE_REQ_SET_SYS_DFILE_NO, 0));
  EXPECT_EQ(5, engine_->bunGakuTbl[0]);
  EXPECT_EQ(1, engine_->PreKakuFlg);
  // Another set: the previous one answers, both numbers follow and the
  // learning table of the clauses starts again under the new set.
  EXPECT_EQ(0, Answer(QUIBCE_REQ_SET_SYS_DFILE_NO, 1));
  EXPECT_EQ(1, Answer(QUIBCE_REQ_SET_SYS_DFILE_NO, kQuery));
  EXPECT_EQ(1, engine_->SysDicFileNo);
  EXPECT_EQ(1, engine_->ActDicFileNo);
  EXPECT_EQ(0, engine_->PreKakuFlg);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(0, engine_->bunGakuTbl[i]) << i;
    EXPECT_EQ(1, engine_->bunGakuTblDic[i]) << i;
  }
  EXPECT_EQ(1, Answer(QUIBCE_REQ_GET_ACT_DFILE_NO));
}

TEST_F(DictionaryRequestsSystemTest, ModeRequestsAnswerThePreviousValue) {
  UserSet();
  const struct {
    const char* what;
    unsigned short code;
    WORD value;
    bool whileConverting;
  } cases[] = {
      {"learning of set 0", QUIBCE_REQ_SET_GAKU_FILE, 0, false},
      {"learning of the default set", QUIBCE_REQ_SET_GAKU_MODE, 0, false},
      {"okurigana", QUIBCE_REQ_SET_OKURI_MODE, 2, false},
      {"sharing", QUIBCE_REQ_SET_DIC_SHARED_MODE, 1, false},
      {"take-in of set 0", QUIBCE_REQ_SET_DIC_TAKE_IN_MODE, 1, false},
      {"co-occurrence learning", QUIBCE_REQ_SET_CAT_LEARN_SW, 1, false},
      {"alphabet registration", QUIBCE_REQ_SET_EIJI_REG_TYPE, 0, false},
      {"full-width code rule", QUIBCE_REQ_SET_ZENKAKU_CODE_RULE, 5, true},
  };
  for (const auto& c : cases) {
    Data(manager_).m_inputState = 1;
    const WORD before = Answer(c.code, kQuery);
    ASSERT_NE(kRefused, before) << c.what;
    Data(manager_).m_inputState = 2;
    const WORD converting = Answer(c.code, c.value);
    Data(manager_).m_inputState = 1;
    if (c.whileConverting) {
      EXPECT_EQ(before, converting) << c.what << ": taken while converting";
    } else {
      EXPECT_EQ(kRefused, converting) << c.what << ": refused while converting";
      EXPECT_EQ(before, Answer(c.code, c.value)) << c.what << ": the previous value";
    }
    EXPECT_EQ(c.value, Answer(c.code, kQuery)) << c.what;
  }
  EXPECT_EQ(5, engine_->ZenkakuCodeRule) << "the engine follows the rule";
  EXPECT_EQ(2, Send(QUIBCE_REQ_KANJI_ON).wOkuriganaMode) << "the session keeps the okurigana mode";
  // A set that cannot exist is refused.
  EXPECT_EQ(kRefused, Answer(QUIBCE_REQ_SET_GAKU_FILE, 1, 12));
}

TEST_F(DictionaryRequestsSystemTest, NamesTitlesAndFlagsOfASet) {
  UserSet();
  // The set's names come back into buffers of the host; a null flag array
  // gave the system dictionary flag 1 and the others 0.
  char user[kDicPathBufferSize] = {};
  std::vector<std::vector<char>> names(10, std::vector<char>(kDicPathBufferSize));
  std::vector<void*> pointers = {user};
  for (auto& n : names) pointers.push_back(n.data());
  DWORD flags[10];
  std::fill(std::begin(flags), std::end(flags), 7u);
  pointers.push_back(flags);
  EXPECT_EQ(0, Answer(QUIBCE_REQ_SET_FILENAME, kQuery, 0, pointers));
  EXPECT_EQ(User("mine.dic"), std::string(user));
  EXPECT_EQ(System(), std::string(names[0].data()));
  EXPECT_EQ(1u, flags[0]);
  EXPECT_EQ(0u, flags[1]);
  // The set's title is the host's to give and read.
  WCHAR title[] = u"わたしの辞書";
  WCHAR read[kDicTitleUnits] = {};
  EXPECT_EQ(0, Answer(QUIBCE_REQ_SET_FILE_USER_TITLE, 0, 0, {title}));
  EXPECT_EQ(0, Answer(QUIBCE_REQ_SET_FILE_USER_TITLE, kQuery, 0, {read}));
  EXPECT_EQ(std::u16string(title), std::u16string(read));
  // The title of one file, and the registration list of 70 entries.
  std::string file = User("mine.dic");
  WCHAR fileTitle[kDicTitleUnits] = {};
  EXPECT_EQ(0, Answer(QUIBCE_REQ_GET_FILE_TO_TITLE, 0, 0, {file.data(), fileTitle}));
  EXPECT_EQ(u"mine", std::u16string(fileTitle));
  EXPECT_EQ(70, Answer(QUIBCE_REQ_GET_TAN_HIN_NUM));
  EXPECT_EQ(kRefused, Answer(QUIBCE_REQ_GET_TAN_HIN_SET)) << "no room given";
}

TEST_F(DictionaryRequestsSystemTest, NamingThePostalCodeDictionaryMakesItACompletionFile) {
  // Completion dictionaries of the engine as request 149 reads them.
  auto completion = [&]() {
    std::vector<std::vector<char>> names(10, std::vector<char>(kDicPathBufferSize));
    std::vector<void*> pointers = {nullptr};
    for (auto& n : names) pointers.push_back(n.data());
    EXPECT_EQ(0, Answer(QUIBCE_REQ_SET_ABBREV_FILENAME, kQuery, 0, pointers));
    return std::string(names[0].data());
  };
  ASSERT_EQ(0, MakeUserDic(User("mine.dic")));
  const struct {
    const char* name;
    bool postal;
  } cases[] = {{"systemdic/xquiby7.dic", false}, {"systemdic/quiby7.dic", true}};
  for (const auto& c : cases) {
    std::string user = User("mine.dic"), system = System(), second = dir_.File(c.name);
    ASSERT_EQ(0,
              Answer(QUIBCE_REQ_SET_FILENAME, 0, 0, {user.data(), system.data(), second.data()}));
    EXPECT_EQ(c.postal ? second : std::string(), completion()) << c.name;
  }
}

TEST_F(DictionaryRequestsSystemTest, FunctionNumber58DeletesTheClauseWordOnYes) {
  UserSet();
  WCHAR reading[] = u"くいぶ";
  WCHAR notation[] = u"杭部";
  ASSERT_EQ(0, Answer(QUIBCE_REQ_TAN_TOROKU_EX, 0, 0, {reading, notation}, kNoun));
  ASSERT_TRUE(Has(Lookup(u"くいぶ", User("mine.dic")), u"杭部"));
  // The word as the converted clause of the composition, the way
  // conversion leaves it.
  std::string code;
  ASSERT_TRUE(quibhost::KanaToReadingCode(u"くいぶ", &code));
  const short kana = static_cast<short>(code.size()), mention = 4;
  std::memcpy(engine_->KanaString, code.data(), code.size());
  std::memcpy(engine_->MentionString, notation, mention);
  engine_->KanaStopTbl[0] = 0;
  engine_->KanaStopTbl[1] = kana;
  engine_->MentionStopTbl[0] = 0;
  engine_->MentionStopTbl[1] = mention;
  engine_->PreBunsetuNum = 0;
  engine_->CurBunsetuNum = 1;
  engine_->PreKanaLen = engine_->PreMentionLen = 0;
  engine_->CurKanaLen = kana;
  engine_->CurMentionLen = mention;
  HTBL2& word = engine_->WordInfo[0];
  word.WordHyoLen = mention;
  word.FuzoYomiLen = 0;
  word.HinsiInfo[6] = 0;
  word.ExtByte1 = word.ExtByte2 = 0;
  word.TangoNo = 1;  // a user dictionary word
  Data(manager_).m_inputState = 2;
  Data(manager_).m_editState = kEditConverted;
  auto key = [&](WORD k) {
    QUIBCEPACKET packet = {};
    packet.wKeyCode = k;
    EXPECT_EQ(1, host_.core().CommunicateSession(QUIBCE_REQ_KEY, session_, &packet, nullptr));
    return Data(manager_).m_inputState;
  };
  const WORD f58 = static_cast<WORD>(QUIBCE_KEY_FUNCTION | 58);
  EXPECT_EQ(7, key(f58)) << "the host is asked";
  EXPECT_EQ(2, key('N'));
  EXPECT_TRUE(Has(Lookup(u"くいぶ", User("mine.dic")), u"杭部")) << "no keeps the word";
  EXPECT_EQ(7, key(f58));
  EXPECT_EQ(2, key('Y'));
  EXPECT_FALSE(Has(Lookup(u"くいぶ", User("mine.dic")), u"杭部"));
}

}  // namespace
