// The input method driven through the core's system side, as the host's
// application window: keys of the 106-key keyboard in, messages and the
// context's contents out, compared with the session the command line
// drives on the same dictionaries.
#include "host/ime_client.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "host/convert_session.h"
#include "host/key_names.h"
#include "host/option_requests.h"
#include "host/type_frontend.h"
#include "host_test_util.h"

namespace {

constexpr uint32_t kStartComposition = 0x010D;
constexpr uint32_t kComposition = 0x010F;
constexpr uint32_t kKeyDown = 0x0100;
constexpr uint32_t kKeyUp = 0x0101;
constexpr uint32_t kChar = 0x0102;
constexpr int64_t kCompString = 0x0008;
constexpr int64_t kCompAttributes = 0x0010;

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ImeClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(host_.LoadConfig(quibhost::DefaultConfigPath(), &error)) << error;
    ASSERT_TRUE(host_.LoadLibraries(&error)) << error;
    ASSERT_TRUE(quibhost::DefaultDictionaries(host_, "", "test", &dictionaries_, &error)) << error;
    client_ = std::make_unique<quibhost::ImeClient>(host_);
    ASSERT_TRUE(client_->Open(users_.path() + "/", "", dictionaries_.systems, "", {}, &error)) << error;
    client_->SetOpen(true);
    client_->TakeMessages();
  }
  void TearDown() override { client_.reset(); }

  static quibhost::WindowsKey Key(const std::string& name) {
    quibhost::WindowsKey key;
    std::string error;
    EXPECT_TRUE(quibhost::ParseWindowsKeyName(name, &key, &error)) << error;
    return key;
  }
  // The session's composition and result after the same keys.
  std::vector<std::pair<std::u16string, std::u16string>> SessionAnswers(const std::vector<std::string>& names) {
    quibhost::ConvertSession session(host_);
    std::string error;
    EXPECT_TRUE(session.Open(dictionaries_, &error)) << error;
    std::vector<std::pair<std::u16string, std::u16string>> answers;
    for (const std::string& name : names) {
      quibhost::KeyPress press;
      EXPECT_TRUE(quibhost::ParseKeyName(name, &press, &error)) << error;
      QUIBCEPACKET packet;
      EXPECT_TRUE(session.Key(press, &packet)) << name;
      const bool result = packet.nResultKind != 0 && packet.wResultLen != 0;
      answers.emplace_back(packet.wDisplayValid ? std::u16string(packet.pCompText, packet.wCompLen) : u"",
                           result ? std::u16string(packet.pResultText, packet.wResultLen) : u"");
    }
    return answers;
  }

  quibhost::Host host_;
  quibhost::SessionDictionaries dictionaries_;
  quibhost_test::TempDir users_;
  std::unique_ptr<quibhost::ImeClient> client_;
};

TEST_F(ImeClientTest, TheFirstKeyStartsTheCompositionAndSaysWhatChanged) {
  EXPECT_TRUE(client_->Type(Key("k")));
  const std::vector<QbImeMessage> messages = client_->TakeMessages();
  size_t start = messages.size();
  for (size_t i = 0; i < messages.size() && start == messages.size(); ++i) {
    if (messages[i].message == kStartComposition) start = i;
  }
  ASSERT_LT(start + 1, messages.size()) << "a start and a message after it";
  EXPECT_EQ(kComposition, messages[start + 1].message);
  EXPECT_EQ(kCompString | kCompAttributes, messages[start + 1].lParam & (kCompString | kCompAttributes));
  EXPECT_EQ(1, messages[start].toUIWindow) << "the input method's own messages go on to its window";
  EXPECT_EQ(u"ｋ", client_->Composition().text);
}

TEST_F(ImeClientTest, KeysComposeAndCommitAsTheSessionDoes) {
  const std::vector<std::string> names = {"k", "a", "n", "j", "i", "space", "enter"};
  const auto session = SessionAnswers(names);
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_TRUE(client_->Type(Key(names[i]))) << names[i];
    const quibhost::ImeComposition c = client_->Composition();
    EXPECT_EQ(session[i].first, c.text) << names[i];
    if (names[i] == "enter") {
      EXPECT_EQ(session[i].second, c.result);
      EXPECT_FALSE(c.result.empty());
    }
  }
  // The conversion's clauses and its attributes: converted, the focused
  // clause the target.
  EXPECT_TRUE(client_->Type(Key("a")));
  EXPECT_TRUE(client_->Type(Key("space")));
  const quibhost::ImeComposition converted = client_->Composition();
  ASSERT_FALSE(converted.attributes.empty());
  EXPECT_EQ(converted.text.size(), converted.attributes.size());
  ASSERT_GE(converted.clauses.size(), 2u);
  EXPECT_EQ(0u, converted.clauses.front());
  EXPECT_EQ(converted.text.size(), converted.clauses.back());
}

TEST_F(ImeClientTest, AKeyTheInputMethodLeavesGoesToTheWindow) {
  client_->SetOpen(false);
  client_->TakeMessages();
  EXPECT_FALSE(client_->Type(Key("A")));
  std::vector<std::pair<uint32_t, uint64_t>> seen;
  for (const QbImeMessage& m : client_->TakeMessages()) {
    if (m.message >= kKeyDown && m.message <= kChar) seen.emplace_back(m.message, m.wParam);
  }
  const std::vector<std::pair<uint32_t, uint64_t>> expected = {
      {kKeyDown, 0x10}, {kKeyDown, 'A'}, {kChar, 'A'}, {kKeyUp, 'A'}, {kKeyUp, 0x10}};
  EXPECT_EQ(expected, seen) << "Shift held: the capital";
  EXPECT_EQ(0, client_->Status().open);
  EXPECT_TRUE(client_->Composition().text.empty());
}

TEST_F(ImeClientTest, ReconversionReadsTheDocumentTheWindowHolds) {
  EXPECT_TRUE(client_->Type(Key("shift+convert")));
  EXPECT_TRUE(client_->Composition().text.empty()) << "no document: nothing to reconvert";
  client_->SetDocument(u"変換する", 2);
  EXPECT_TRUE(client_->Type(Key("shift+convert")));
  const quibhost::ImeComposition c = client_->Composition();
  EXPECT_EQ(u"ﾍﾝｶﾝｽﾙ", c.reading) << "the reading module's reading";
  EXPECT_FALSE(c.text.empty());
  const std::vector<quibhost::ImeCandidateList> lists = client_->CandidateLists();
  ASSERT_FALSE(lists.empty()) << "the word's candidates are open";
  EXPECT_GT(lists[0].count, 0u);
}

// The candidate list opened by the second convert key closes with the
// commit: the close notice reaches the user-interface window, and the
// screen shows no window of the input method afterwards.
TEST_F(ImeClientTest, ACommitClosesTheCandidateWindow) {
  constexpr uint32_t kNotify = 0x0282;
  constexpr uint64_t kOpenCandidate = 0x0005, kCloseCandidate = 0x0004;
  auto notices = [](const std::vector<QbImeMessage>& messages, uint64_t which) {
    int n = 0;
    for (const QbImeMessage& m : messages) {
      if (m.message == kNotify && m.wParam == which && m.toUIWindow == 1) ++n;
    }
    return n;
  };
  const std::string empty = users_.path() + "/empty.png", after = users_.path() + "/after.png";
  ASSERT_TRUE(client_->Snapshot(empty));
  for (const char* name : {"k", "y", "o", "u", "space", "space"}) EXPECT_TRUE(client_->Type(Key(name))) << name;
  EXPECT_EQ(1, notices(client_->TakeMessages(), kOpenCandidate)) << "the second convert key opens the list";
  ASSERT_FALSE(client_->CandidateLists().empty());
  EXPECT_TRUE(client_->Type(Key("enter")));
  EXPECT_FALSE(client_->Composition().result.empty());
  EXPECT_EQ(1, notices(client_->TakeMessages(), kCloseCandidate)) << "the commit closes the list";
  ASSERT_TRUE(client_->Snapshot(after));
  EXPECT_TRUE(FileBytes(empty) == FileBytes(after)) << "no window of the input method stays on the screen";
}

// An application's menu choice runs the item's row of the input method's
// menu shortly after: the function-key guide's item (a row that runs its
// function) shows the guide; a number no item has changes nothing.
TEST_F(ImeClientTest, AMenuChoiceRunsTheFunctionOfItsRow) {
  constexpr unsigned kGuideItem = 8194;  // in the palette's submenu
  constexpr unsigned kNoItem = 65000;
  constexpr int kMenuRuns = 600;  // ms; the row runs once the menu has closed
  const std::string before = users_.path() + "/before.png", none = users_.path() + "/none.png",
                    guide = users_.path() + "/guide.png";
  ASSERT_TRUE(client_->Snapshot(before));
  EXPECT_TRUE(client_->ChooseMenuItem(kNoItem));
  client_->Settle(kMenuRuns);
  ASSERT_TRUE(client_->Snapshot(none));
  EXPECT_TRUE(FileBytes(before) == FileBytes(none)) << "no row, nothing runs";
  EXPECT_TRUE(client_->ChooseMenuItem(kGuideItem));
  client_->Settle(kMenuRuns);
  ASSERT_TRUE(client_->Snapshot(guide));
  EXPECT_FALSE(FileBytes(before) == FileBytes(guide)) << "the guide shows";
}

// The menu an application asks the input method for, on the window's own
// context: the top menu's rows, separators never two in a row, and the
// end row never listed.
TEST_F(ImeClientTest, TheMenuOfTheWindowsContextListsTheTopMenu) {
  std::vector<quibhost::ImeMenuItem> items;
  ASSERT_TRUE(client_->MenuItems(&items));
  ASSERT_GT(items.size(), 3u);
  constexpr unsigned kSeparator = 0x0002;
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].type == kSeparator) {
      EXPECT_TRUE(items[i].text.empty()) << i;
      EXPECT_FALSE(i + 1 < items.size() && items[i + 1].type == kSeparator) << "two separators at " << i;
    } else {
      EXPECT_FALSE(items[i].text.empty()) << "a row has its text, item " << i;
      EXPECT_NE(0u, items[i].id) << i;
    }
  }
  EXPECT_NE(kSeparator, items.front().type);
  EXPECT_NE(kSeparator, items.back().type);
}

// The window's input method predicts as the session of the command line
// does once it has the prediction dictionary: the side candidates of a
// reading the engine predicts are announced to the user-interface window,
// whether the user's options turn the incremental candidates on or not.
// Each row opens a client of its own.
TEST_F(ImeClientTest, TheWindowsInputMethodPredictsWithThePredictionDictionary) {
  constexpr uint32_t kNotify = 0x0282;
  constexpr uint64_t kPrivate = 0x000E;
  constexpr int64_t kSideCandidates = 12;
  ASSERT_FALSE(dictionaries_.predict.empty()) << "the build makes a prediction dictionary";
  unsigned short incremental = 0;
  ASSERT_TRUE(quibhost::OptionRequestCode("INCREMENTAL_MODE", &incremental));
  const struct {
    bool predict;
    std::vector<QbImeOption> options;
    bool shown;
  } rows[] = {
      {true, {}, true},
      {true, {{incremental, 1}}, true},
      {false, {}, false},
      {false, {{incremental, 1}}, false},
  };
  client_.reset();
  for (const auto& row : rows) {
    SCOPED_TRACE(::testing::Message() << "prediction " << row.predict << ", options " << row.options.size());
    quibhost::ImeClient client(host_);
    std::string error;
    ASSERT_TRUE(client.Open(users_.path() + "/", "", dictionaries_.systems, row.predict ? dictionaries_.predict : "",
                            row.options, &error))
        << error;
    client.SetOpen(true);
    client.TakeMessages();
    bool shown = false;
    for (const char* name : {"k", "o", "n", "p", "y", "u"}) {
      EXPECT_TRUE(client.Type(Key(name))) << name;
      for (const QbImeMessage& m : client.TakeMessages()) {
        shown = shown || (m.message == kNotify && m.wParam == kPrivate && m.lParam == kSideCandidates);
      }
    }
    EXPECT_EQ(row.shown, shown);
  }
}

// The editor of `quib type --windows` against the editor over a session:
// the same bytes from a terminal make the same commits, and the window's
// screen shows the engine's own mode line and the open list.
std::string RunEditor(const std::string& bytes, const std::string& folder,
                      const std::function<int(int, int)>& run) {
  int p[2];
  EXPECT_EQ(0, pipe(p));
  EXPECT_EQ(static_cast<ssize_t>(bytes.size()), write(p[1], bytes.data(), bytes.size()));
  close(p[1]);
  const std::string path = folder + "/screen.txt";
  const int out = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  EXPECT_GE(out, 0);
  EXPECT_EQ(0, run(p[0], out));
  close(p[0]);
  close(out);
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string LastLine(const std::string& screen, const std::string& head) {
  std::string line, last;
  std::istringstream in(screen);
  while (std::getline(in, line)) {
    const size_t at = line.rfind(head);
    // A line ends where the next screen starts too: each is drawn from the
    // top left, the caret left where the session puts it.
    if (at != std::string::npos) last = line.substr(at, line.find("\x1b[H", at) - at);
  }
  return last;
}

TEST_F(ImeClientTest, TheTerminalEditorTypesIntoTheWindowAsIntoASession) {
  // A character typed directly, a reading converted, the next candidate
  // with the list open, and Enter until it is committed.
  const std::string bytes = "\xE5\xAD\x97kyou  \r\r";
  quibhost::ConvertSession session(host_);
  std::string error;
  ASSERT_TRUE(session.Open(dictionaries_, &error)) << error;
  const std::string bySession = RunEditor(bytes, users_.path(), [&](int in, int out) {
    return quibhost::RunTypeFrontEnd(session, in, out, out);
  });
  const std::string byWindow = RunEditor(bytes, users_.path(), [&](int in, int out) {
    return quibhost::RunTypeFrontEnd(*client_, in, out, "", out);
  });
  const std::string committed = LastLine(bySession, "committed: ");
  ASSERT_GT(committed.size(), std::string("committed: 字").size()) << bySession;
  EXPECT_EQ(committed, LastLine(byWindow, "committed: ")) << byWindow;
  EXPECT_EQ("mode: あ連Ｒ漢", LastLine(byWindow, "mode: "));
  EXPECT_NE(std::string::npos, byWindow.find("\n>  2 ")) << "the list open on the second candidate";
  EXPECT_EQ("composition: ", LastLine(byWindow, "composition: "));
}

// The menu line of the Menu key takes the item's digits and Backspace and
// nothing else, and keeps its keys from the input method; Enter closes it,
// and the keys after it are typed again. An editor over a session has no
// menu to choose from.
TEST_F(ImeClientTest, TheMenuKeyOpensALineForTheItemsNumber) {
  // (65000 is no item's number.)
  const std::string bytes = "\x1b[29~65k0\x7f" "000\ra";
  const std::string byWindow = RunEditor(bytes, users_.path(), [&](int in, int out) {
    return quibhost::RunTypeFrontEnd(*client_, in, out, "", out);
  });
  EXPECT_EQ("menu item: 65000", LastLine(byWindow, "menu item: "));
  EXPECT_EQ(std::string::npos, byWindow.find("ｋ")) << "k stays on the line";
  EXPECT_NE(std::string::npos, LastLine(byWindow, "composition: ").find("あ")) << "a composes after Enter";
  quibhost::ConvertSession session(host_);
  std::string error;
  ASSERT_TRUE(session.Open(dictionaries_, &error)) << error;
  const std::string bySession = RunEditor(bytes, users_.path(), [&](int in, int out) {
    return quibhost::RunTypeFrontEnd(session, in, out, out);
  });
  EXPECT_EQ(std::string::npos, bySession.find("menu item:"));
}

}  // namespace
