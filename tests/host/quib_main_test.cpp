// Runs the built `quib` program the way a user does.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/host_registry.h"
#include "host_test_util.h"
#include "modules/kanjiinfo/kanjiinfo_format.h"
#include "quib_test_paths.h"

using quibhost_test::TempDir;
using quibhost_test::WriteText;

namespace {

const std::string kQuib = QUIB_TEST_BINARY_DIR "/bin/quib";

using quibtest::Quoted;

// Runs quib with the arguments (already quoted), after the environment
// settings `env` ("NAME=value ..."); returns the exit code and the output,
// standard error included.
int RunQuib(const std::string& args, std::string* output, const std::string& env = "") {
  std::string command = env + " " + Quoted(kQuib) + " " + args + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return -1;
  output->clear();
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output->append(buffer, n);
  int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The standard output of `quib convert ARGS` over the default configuration;
// ARGS are quoted as needed and may redirect standard input and error.
std::string ConvertOutput(const std::string& args) {
  const std::string command =
      Quoted(kQuib) + " --config " + Quoted(quibhost::DefaultConfigPath()) + " convert " + args;
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    ADD_FAILURE() << "cannot run " << command;
    return out;
  }
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  pclose(pipe);
  return out;
}

// The lines of `out` that end in a line feed.
std::vector<std::string> Lines(const std::string& out) {
  std::vector<std::string> lines;
  for (size_t at = 0, end; (end = out.find('\n', at)) != std::string::npos; at = end + 1) {
    lines.push_back(out.substr(at, end - at));
  }
  return lines;
}

TEST(QuibCommand, HostCheckLoadsBothLibraries) {
  std::string config = quibhost::DefaultConfigPath();
  std::string out;
  ASSERT_EQ(0, RunQuib("--config " + Quoted(config) + " host-check", &out)) << out;
  const std::string lib = QUIB_TEST_LIB_DIR;
  EXPECT_NE(std::string::npos,
            out.find("quibx3core.so: " + lib +
                     "/quibx3core.so loaded; MV_SetCommonFuncTable, SetWinRegFuncTbl called\n"))
      << out;
  EXPECT_NE(std::string::npos,
            out.find("quibx3de.so: " + lib + "/quibx3de.so loaded; MV_SetCommonFuncTable called\n"))
      << out;
}

// A conversion opens no window: the libraries that draw and show them are
// not even loaded (loading them took most of a one-shot run's start). The
// loader's own log names every file the process opens.
TEST(QuibCommand, AConversionLoadsNoWindowLibrary) {
  TempDir dir;
  std::string out;
  ASSERT_EQ(0, RunQuib("--config " + Quoted(quibhost::DefaultConfigPath()) + " convert あ", &out,
                       "LD_DEBUG=files LD_DEBUG_OUTPUT=" + Quoted(dir.File("ld"))))
      << out;
  std::string log;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    if (entry.path().filename().string().rfind("ld.", 0) == 0) log += quibhost_test::ReadText(entry.path().string());
  }
  ASSERT_NE(std::string::npos, log.find("quibx3core.so")) << "the loader logged the core's loading";
  for (const char* gui : {"libgdk-3", "libpango", "libcairo", "libfontconfig"}) {
    EXPECT_EQ(std::string::npos, log.find(gui)) << gui << " loaded for a conversion";
  }
}

TEST(QuibCommand, MissingModuleFolderFailsNamingThePath) {
  TempDir dir;
  std::string config = dir.File("quib.conf");
  WriteText(config, "[ModulePath]\nServerModules = " + dir.File("no-such-folder") + "/\n");
  std::string out;
  EXPECT_NE(0, RunQuib("--config " + Quoted(config) + " host-check", &out));
  EXPECT_NE(std::string::npos, out.find(dir.File("no-such-folder"))) << out;
}

TEST(QuibCommand, CommandLineAnswers) {
  TempDir dir;
  const struct {
    const char* what;
    std::string args;
    int code;
    std::string expected;
  } cases[] = {
      {"version", "--version", 0, std::string("quib ") + QUIB_VERSION + "\n"},
      {"help lists the verbs", "--help", 0, "host-check"},
      {"no verb", "", 2, "usage: quib"},
      {"unknown verb", "frobnicate", 2, "unknown verb frobnicate"},
      {"unknown option", "--frob host-check", 2, "unknown option --frob"},
      {"--config without a file", "--config", 2, "--config needs a file name"},
      {"convert without a reading", "convert", 2, "name at least one reading"},
      {"convert with no candidates to show", "convert --candidates 0 かな", 2,
       "--candidates needs a count"},
      {"type with an argument it does not know", "type --frob", 2, "quib type: unknown option --frob"},
      {"the editor's help names the window's options", "type --help", 0, "--windows [--user FILE]"},
      {"type setting options of no window", "type --set INCREMENTAL_MODE=1", 2, "go with --windows"},
      {"type setting an option that is none", "type --windows --set INCREMENTAL=1", 2,
       "--set needs the name of an option request"},
      {"type setting an option out of range", "type --windows --set INCREMENTAL_MODE=65536", 2,
       "needs a value of 0 to 65535"},
      {"type with a point that is none", "type --windows --at 3", 2, "--at needs a point X,Y"},
      {"type placing windows it does not have", "type --at 1,2", 2, "go with --windows"},
      {"type keeping a desktop for the window", "type --windows --desktop d", 2, "go with --windows"},
      {"help lists the input-method window", "--help", 0, "ime [--user FILE] [--document TEXT"},
      {"ime without keys", "ime", 2, "usage: quib ime"},
      {"ime --menu alone lists the menu's items", "ime --menu", 0, "menu: "},
      {"ime with a key code, which no keyboard key types", "ime 0x0391", 2, "no key of the keyboard"},
      {"ime with a cursor but no document", "ime --cursor 1 a", 2, "usage: quib ime"},
      {"ime with a cursor past the document", "ime --document かな --cursor 3 a", 2, "past the document"},
      {"missing configuration file", "--config " + Quoted(dir.File("none.conf")) + " host-check", 1,
       dir.File("none.conf")},
  };
  for (const auto& c : cases) {
    std::string out;
    EXPECT_EQ(c.code, RunQuib(c.args, &out)) << c.what << ": " << out;
    EXPECT_NE(std::string::npos, out.find(c.expected)) << c.what << ": " << out;
  }
}

// Columns a line takes on a terminal: a CJK character (three UTF-8 bytes
// here) two, anything else one.
size_t Columns(const std::string& line) {
  size_t columns = 0;
  for (unsigned char c : line) {
    if ((c & 0xC0) != 0x80) columns += c >= 0xE0 ? 2 : 1;
  }
  return columns;
}

// Every verb names an option it does not have and shows its usage within
// 80 columns; a verb mistyped is answered with the nearest.
TEST(QuibCommand, WrongCommandLinesNameWhatWasWrong) {
  const struct {
    std::string args;
    std::string expected;
  } cases[] = {
      {"convert --bogus かな", "quib convert: unknown option --bogus"},
      {"type --bogus", "quib type: unknown option --bogus"},
      {"type --windows --bogus", "quib type: unknown option --bogus"},
      {"keys --bogus a", "quib keys: unknown option --bogus"},
      {"ime --bogus a", "quib ime: unknown option --bogus"},
      {"dic lookup かみ --bogus", "quib dic lookup: unknown option --bogus"},
      {"dic add かみ 紙 名詞 --user u.dic --bogus", "quib dic add: unknown option --bogus"},
      {"dic --bogus", "quib dic: unknown option --bogus"},
      {"ref --bogus 犬", "quib ref: unknown option --bogus"},
      {"palette --bogus 1", "quib palette: unknown option --bogus"},
      {"host-check --bogus", "quib host-check: unknown option --bogus"},
      {"session-check --bogus", "quib session-check: unknown option --bogus"},
      {"type --user", "quib type: --user needs a file name"},
      {"conver きょう", "unknown verb conver; did you mean convert?"},
      {"sesion-check", "did you mean session-check?"},
      {"dicc lookup かみ", "did you mean dic?"},
  };
  for (const auto& c : cases) {
    std::string out;
    EXPECT_EQ(2, RunQuib(c.args, &out)) << c.args << ": " << out;
    EXPECT_NE(std::string::npos, out.find(c.expected)) << c.args << ": " << out;
    for (const std::string& line : Lines(out)) EXPECT_LE(Columns(line), 80u) << c.args << ": " << line;
  }
  std::string out;
  EXPECT_EQ(2, RunQuib("frobnicate", &out));
  EXPECT_EQ(std::string::npos, out.find("did you mean")) << "nothing near: " << out;
}

// Runs quib with standard error captured and standard output redirected
// as `redirect` says (">/dev/full", ">&-", "<FOLDER").
int RunQuibRedirected(const std::string& args, const std::string& redirect, std::string* errors) {
  const std::string command = Quoted(kQuib) + " --config " + Quoted(quibhost::DefaultConfigPath()) + " " + args +
                              " 2>&1 " + redirect;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return -1;
  errors->clear();
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) errors->append(buffer, n);
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Answers that cannot be written, and input that cannot be read, fail the
// run with a message: a script reading the exit status knows they are lost.
TEST(QuibCommand, OutputAndInputThatFailAreNamed) {
  TempDir dir;
  const struct {
    const char* args;
    std::string redirect;
    const char* expected;
  } cases[] = {
      {"convert きょう", ">/dev/full", "quib convert: standard output cannot be written: no space left on the device"},
      {"keys a", ">/dev/full", "quib keys: standard output cannot be written: no space left on the device"},
      {"dic lookup かみ", ">/dev/full", "quib dic: standard output cannot be written: no space left"},
      {"--version", ">/dev/full", "quib: standard output cannot be written"},
      {"convert --help", ">/dev/full", "quib convert: standard output cannot be written"},
      {"convert きょう", ">&-", "quib convert: standard output cannot be written: it is closed"},
      {"convert -", "<" + dir.path(), "quib convert: standard input cannot be read after line 0"},
      {"convert -", "<&-", "quib convert: standard input cannot be read after line 0: it is closed"},
  };
  for (const auto& c : cases) {
    std::string errors;
    EXPECT_EQ(1, RunQuibRedirected(c.args, c.redirect, &errors)) << c.args << " " << c.redirect << ": " << errors;
    EXPECT_NE(std::string::npos, errors.find(c.expected)) << c.args << " " << c.redirect << ": " << errors;
  }
}

// quib --help fits a terminal of 80 columns and names every verb with a
// short line; quib VERB --help gives the verb's whole text, also wrapped,
// whatever else stands on the line.
TEST(QuibCommand, HelpFitsEightyColumnsAndEachVerbExplainsItself) {
  std::string out;
  ASSERT_EQ(0, RunQuib("--help", &out));
  for (const std::string& line : Lines(out)) EXPECT_LE(Columns(line), 80u) << line;
  for (const char* verb : {"convert", "type", "keys", "ime", "dic", "ref", "palette", "host-check",
                           "session-check"}) {
    EXPECT_NE(std::string::npos, out.find(std::string("\n  ") + verb)) << verb << " in:\n" << out;
    std::string whole;
    EXPECT_EQ(0, RunQuib(std::string(verb) + " --help", &whole)) << verb;
    EXPECT_EQ(0u, whole.find(std::string("usage: quib ") + verb)) << whole;
    for (const std::string& line : Lines(whole)) EXPECT_LE(Columns(line), 80u) << verb << ": " << line;
  }
  ASSERT_EQ(0, RunQuib("convert --clauses --help", &out));
  EXPECT_EQ(0u, out.find("usage: quib convert")) << out;
  ASSERT_EQ(0, RunQuib("type --help", &out));
  EXPECT_NE(std::string::npos, out.find("a digit chooses")) << out;
  // The session's key table follows, every key by its name: the keys of
  // Japanese keyboards too, and never a raw key code.
  for (const char* key : {"Hiragana: kana lock toggle", "Hankaku/Zenkaku: input method off",
                          "Romaji: romaji / kana input", "Ctrl+@: half-width", "Ctrl+[: cancel"}) {
    EXPECT_NE(std::string::npos, out.find(key)) << key << " in:\n" << out;
  }
  EXPECT_EQ(std::string::npos, out.find("0x")) << out;
}

TEST(QuibCommand, ConfigComesFromTheEnvironmentWhenNotGiven) {
  TempDir dir;
  std::string config = dir.File("env.conf");
  WriteText(config, "[ModulePath]\nServerModules = /from/the/environment/\n");
  std::string out;
  EXPECT_EQ(1, RunQuib("host-check", &out, "QUIB_CONFIG=" + Quoted(config))) << out;
  EXPECT_NE(std::string::npos, out.find("/from/the/environment/")) << out;
}

TEST(QuibCommand, SessionCheckMakesThePrivateUserFolderAndASession) {
  TempDir dir;
  const std::string users = dir.File("data/quibx3/users");
  const std::string config = dir.File("quib.conf");
  WriteText(config, std::string("[ModulePath]\nServerModules = ") + QUIB_TEST_LIB_DIR +
                        "/\nUsersDir = " + users + "/\n");
  std::string out;
  ASSERT_EQ(0, RunQuib("--config " + Quoted(config) + " session-check", &out)) << out;
  for (const std::string& line :
       {"desktop: opened on " + users + "\n", std::string("session: created"),
        std::string("input characters up to 100"), std::string("session: destroyed (1)\n"),
        std::string("desktop: closed (1)\n"), std::string("session-check: ok\n")}) {
    EXPECT_NE(std::string::npos, out.find(line)) << line << " in:\n" << out;
  }
  struct stat st;
  for (const std::string& folder : {dir.File("data"), dir.File("data/quibx3"), users}) {
    ASSERT_EQ(0, stat(folder.c_str(), &st)) << folder;
    EXPECT_EQ(0700u, st.st_mode & 0777u) << folder;
  }
}

TEST(QuibCommand, SessionCheckNeedsAUserFolder) {
  TempDir dir;
  const std::string config = dir.File("quib.conf");
  WriteText(config, std::string("[ModulePath]\nServerModules = ") + QUIB_TEST_LIB_DIR + "/\n");
  std::string out;
  EXPECT_EQ(1, RunQuib("--config " + Quoted(config) + " session-check", &out));
  EXPECT_NE(std::string::npos, out.find("no ModulePath/UsersDir")) << out;
}

TEST(QuibCommand, KeysAreSentToASessionOneByOne) {
  const std::string config = Quoted(quibhost::DefaultConfigPath());
  std::string out;
  ASSERT_EQ(0, RunQuib("--config " + config + " keys F7 U+5B57 k a n j i", &out)) << out;
  for (const std::string& line : {
           std::string("on: ok\n  mode \"あ連Ｒ漢\", guide \"\"\n"),
           std::string(
               "F7 (0x0127): kind 0x1"),  // no function while empty: back to the application
           std::string("U+5B57 (0x7FFB): kind 0x2,"),
           std::string("reading \"\" romaji 0, result \"字\"\n"),  // committed alone
           // The romaji wait until they form kana; each kana keeps the
           // offset of its romaji, the voiced mark inside the unit of ｼ.
           std::string("k (0x006B): kind 0x0,"),
           std::string("reading \"ｶ\" romaji 0,2, result \"\"\n"
                       "  mode \"あ連Ｒ漢\", guide \"\"\nn (0x006E)"),
           std::string("composition \"かんじ\", reading \"ｶﾝｼﾞ\" romaji 0,2,3,-1,5, result \"\"\n"),
       }) {
    EXPECT_NE(std::string::npos, out.find(line)) << line << " in:\n" << out;
  }
  // The direct-character key with no character types nothing.
  ASSERT_EQ(0, RunQuib("--config " + config + " keys a 0x7FFB enter", &out)) << out;
  EXPECT_NE(std::string::npos, out.find("0x7FFB (0x7FFB): kind 0x0, composition \"あ\", reading \"ｱ\"")) << out;
  EXPECT_NE(std::string::npos, out.find("result \"あ\"\n")) << out;
  EXPECT_EQ(2, RunQuib("--config " + config + " keys frob", &out));
  EXPECT_NE(std::string::npos, out.find("unknown key frob")) << out;
  EXPECT_EQ(2, RunQuib("--config " + config + " keys", &out));
}

// `quib ime` types into an application window of the input method: the
// first key starts the composition, the compositions are those of
// `quib keys`, and the commit is the line `quib convert` prints.
TEST(QuibCommand, ImeTypesIntoAWindowAsTheSessionConverts) {
  const std::string config = Quoted(quibhost::DefaultConfigPath());
  std::string out;
  ASSERT_EQ(0, RunQuib("--config " + config + " ime w a t a s h i h a g a k u s e i d e s u space enter", &out))
      << out;
  const std::string converted = ConvertOutput("わたしはがくせいです");
  ASSERT_FALSE(converted.empty());
  EXPECT_NE(std::string::npos, out.find("enter: taken\n")) << out;
  EXPECT_NE(std::string::npos, out.find("  result \"" + converted.substr(0, converted.size() - 1) + "\"\n"))
      << converted << " in:\n" << out;
  const size_t first = out.find("w: taken\n  messages WM_IME_STARTCOMPOSITION(0x0, 0x0)* WM_IME_COMPOSITION(");
  EXPECT_NE(std::string::npos, first) << out;

  std::string keys;
  ASSERT_EQ(0, RunQuib("--config " + config + " ime k a n j i space", &out)) << out;
  ASSERT_EQ(0, RunQuib("--config " + config + " keys k a n j i space", &keys)) << keys;
  for (const char* name : {"k", "a", "n", "j", "i", "space"}) {
    // `quib keys`: `k (0x006B): kind 0x0, composition "ｋ", ...`
    const size_t line = keys.find(std::string(name) + " (0x");
    ASSERT_NE(std::string::npos, line) << name;
    const size_t from = keys.find("composition \"", line);
    const std::string composition = keys.substr(from, keys.find('"', from + 13) + 1 - from);
    const size_t mine = out.find(std::string(name) + ": taken\n");
    ASSERT_NE(std::string::npos, mine) << name << " in:\n" << out;
    EXPECT_EQ(out.find("  " + composition + " attributes", mine), out.find("  composition \"", mine))
        << name << ": " << composition << " in:\n" << out;
  }
}

// The answer of one key of `quib keys`: its line and the indented lines
// after it, by their first word (mode, clauses, side, list).
struct KeyAnswer {
  std::string key, line;
  std::map<std::string, std::string> parts;
};

std::vector<KeyAnswer> KeyAnswers(const std::string& out) {
  std::vector<KeyAnswer> answers;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (line.compare(0, 2, "  ") == 0 && !answers.empty()) {
      const size_t space = line.find(' ', 2);
      answers.back().parts[line.substr(2, space - 2)] = line.substr(space + 1);
    } else if (line.find(" (0x") != std::string::npos) {
      answers.push_back({line.substr(0, line.find(" (0x")), line, {}});
    }
  }
  return answers;
}

// The answers of `quib keys KEYS` on the build's configuration, its whole
// output in `out`.
std::vector<KeyAnswer> DefaultKeys(const std::string& keys, std::string* out) {
  EXPECT_EQ(0, RunQuib("--config " + Quoted(quibhost::DefaultConfigPath()) + " keys " + keys, out)) << *out;
  return KeyAnswers(*out);
}

// The candidates of a `list [...]` line, and its selection and group.
struct ShownList {
  std::vector<std::u16string> candidates;
  int selected = -1;
  std::string group;
};

ShownList ParseList(const std::string& text) {
  ShownList list;
  const size_t close = text.find("], selected ");
  if (text.empty() || text[0] != '[' || close == std::string::npos) return list;
  for (size_t at = 1; at < close;) {
    const size_t end = text.find('"', at + 1);
    list.candidates.push_back(quibhost::Utf8ToUtf16(text.substr(at + 1, end - at - 1)));
    at = end + 2;
  }
  list.selected = std::atoi(text.c_str() + close + 12);
  list.group = text.substr(text.find("group ") + 6);
  return list;
}

// The small dictionary's words of きしゃ: the window opens, the head sort
// puts the current candidate first, then those of its first character,
// then the rest by how common their first character is (the configured
// kanji information's ordering numbers); pressed again it shows the list
// as it was. Whatever order the dictionary gives them.
TEST(QuibCommand, KeysShowTheOpenListAndItsHeadSort) {
  std::string out;
  ASSERT_EQ(0, RunQuib("--config " + Quoted(quibhost::DefaultConfigPath()) +
                           " keys k i s h a space space space ctrl+pagedown ctrl+pagedown",
                       &out))
      << out;
  const std::vector<KeyAnswer> answers = KeyAnswers(out);
  ASSERT_EQ(10u, answers.size()) << out;
  EXPECT_EQ(0u, answers[4].parts.count("clauses")) << "reading input shows no clauses:\n" << out;
  EXPECT_EQ(1u, answers[5].parts.count("clauses")) << out;
  ASSERT_EQ(1u, answers[7].parts.count("list")) << "the list is open by the third space:\n" << out;
  const ShownList before = ParseList(answers[7].parts.at("list"));
  ASSERT_GE(before.candidates.size(), 3u) << out;
  ASSERT_GE(before.selected, 0);
  EXPECT_EQ("(-1, -1)", before.group) << "no group range while unsorted";
  const std::u16string current = before.candidates[before.selected];
  EXPECT_EQ("[" + quibhost::Utf16ToUtf8(current) + "], cursor " +
                std::to_string(current.size()),
            answers[7].parts.at("clauses"));

  const ShownList sorted = ParseList(answers[8].parts.at("list"));
  ASSERT_EQ(before.candidates.size(), sorted.candidates.size()) << out;
  EXPECT_EQ(current, sorted.candidates[0]) << out;
  EXPECT_EQ(0, sorted.selected);
  EXPECT_NE("(-1, -1)", sorted.group) << "sorted, the range of the current group is reported";
  size_t k = 1;
  while (k < sorted.candidates.size() && sorted.candidates[k][0] == current[0]) ++k;
  kanjiinfo::Table kanji;
  std::string error;
  ASSERT_TRUE(kanji.LoadFile(QUIB_TEST_KANJIINFO_DATA, &error)) << error;
  auto orderOf = [&](char16_t c) {
    const uint8_t* r = kanji.Find(c);
    return r != nullptr ? kanjiinfo::ReadU16(kanjiinfo::Table::Info(r) + kanjiinfo::kSortNo) : 0;
  };
  for (size_t i = k + 1; i < sorted.candidates.size(); ++i) {
    const char16_t a = sorted.candidates[i - 1][0], b = sorted.candidates[i][0];
    // Known characters by their ordering numbers; the others by code.
    if (orderOf(a) > 0 && orderOf(b) > 0 && orderOf(a) != orderOf(b)) {
      EXPECT_LT(orderOf(a), orderOf(b)) << out;
    } else if (orderOf(a) == 0 || orderOf(b) == 0) {
      EXPECT_LE(a, b) << out;
    }
  }
  std::vector<std::u16string> a = before.candidates, b = sorted.candidates;
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  EXPECT_EQ(a, b) << "the same candidates";

  const ShownList again = ParseList(answers[9].parts.at("list"));
  EXPECT_EQ(before.candidates, again.candidates) << "the order before the sort:\n" << out;
  EXPECT_EQ("(-1, -1)", again.group);
}

// Convert pages the open list forward, Shift+Convert back, each to the top
// of its page, and the clause shows the candidate selected.
TEST(QuibCommand, KeysPageTheOpenList) {
  std::string out;
  ASSERT_EQ(0, RunQuib("--config " + Quoted(quibhost::DefaultConfigPath()) +
                           " keys k o u space space convert convert shift+convert",
                       &out))
      << out;
  std::vector<KeyAnswer> answers = KeyAnswers(out);
  ASSERT_EQ(8u, answers.size()) << out;
  const ShownList open = ParseList(answers[4].parts["list"]);
  const int page = ParseList(answers[5].parts["list"]).selected;
  ASSERT_GT(page, open.selected) << "the next page starts behind the selection:\n" << out;
  ASSERT_GT(open.candidates.size(), 2u * page) << "a list of three pages:\n" << out;
  const int selected[] = {page, 2 * page, page};
  for (int i = 0; i < 3; ++i) {
    const ShownList list = ParseList(answers[5 + i].parts["list"]);
    EXPECT_EQ(open.candidates, list.candidates) << answers[5 + i].key;
    EXPECT_EQ(selected[i], list.selected) << answers[5 + i].key << ":\n" << out;
    EXPECT_EQ("[" + quibhost::Utf16ToUtf8(open.candidates[selected[i]]) + "]",
              answers[5 + i].parts["clauses"].substr(0, answers[5 + i].parts["clauses"].find(',')))
        << answers[5 + i].key;
  }
}

// The focus moves to the second clause and Enter commits what is shown.
TEST(QuibCommand, KeysShowTheClausesAndTheFocus) {
  std::string out;
  ASSERT_EQ(0, RunQuib("--config " + Quoted(quibhost::DefaultConfigPath()) +
                           " keys w a t a s h i h a k i s h a d e s u space shift+right enter",
                       &out))
      << out;
  std::vector<KeyAnswer> answers = KeyAnswers(out);
  ASSERT_EQ(21u, answers.size()) << out;
  const std::string converted = answers[18].parts["clauses"];
  const std::string moved = answers[19].parts["clauses"];
  ASSERT_EQ('[', converted[0]) << "the first clause has the focus:\n" << out;
  const size_t bar = converted.find("]|");
  ASSERT_NE(std::string::npos, bar) << out;
  const std::string first = converted.substr(1, bar - 1);
  const std::string rest = converted.substr(bar + 2, converted.find(", cursor") - bar - 2);
  EXPECT_EQ(first + "|[" + rest + "], cursor " +
                std::to_string(quibhost::Utf8ToUtf16(first + rest).size()),
            moved)
      << "the focus on the second clause, the cursor behind it";
  EXPECT_NE(std::string::npos, answers[20].line.find("result \"" + first + rest + "\""))
      << out;
}

// 見れる drops the ら of 見られる: the converted clause carries the
// proof-reading comment, and the correction is offered as a side candidate
// of the correcting kind (4). With the check off there is neither.
TEST(QuibCommand, KeysCommentARaLessPotentialAndOfferItsCorrection) {
  struct Case {
    const char* settings;
    bool checked;
  } cases[] = {{"", true}, {"--set PROOF_RANUKI_KIND=0 ", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    std::string out;
    ASSERT_EQ(0, RunQuib("--config " + Quoted(quibhost::DefaultConfigPath()) + " keys " +
                             c.settings + "m i r e r u space",
                         &out))
        << out;
    std::vector<KeyAnswer> answers = KeyAnswers(out);
    ASSERT_EQ(7u, answers.size()) << out;
    KeyAnswer& converted = answers[6];
    EXPECT_EQ("[見れる], cursor 3", converted.parts["clauses"]) << out;
    if (c.checked) {
      EXPECT_NE(std::string::npos, converted.line.find("見れる≪ら抜き表現≫")) << out;
      EXPECT_EQ("\"ら抜き表現\"", converted.parts["comment"]) << out;
      EXPECT_EQ("[\"見られる\" 0x4]", converted.parts["side"]) << out;
    } else {
      EXPECT_EQ(std::string::npos, converted.line.find("≪")) << out;
      EXPECT_EQ(0u, converted.parts.count("comment")) << out;
      EXPECT_EQ(0u, converted.parts.count("side")) << out;
    }
  }
}

// A date typed over several clauses is offered in the session's date format
// as a side candidate of the correcting kind (4) while the date offer is on,
// with the particle behind it carried over; off, nothing is offered.
TEST(QuibCommand, KeysOfferATypedDateInTheSessionsFormat) {
  const std::string date = "2 0 0 6 n e n 5 g a t s u 3 n i c h i ";
  const struct {
    std::string keys;
    const char* clauses;
    const char* side;  // null: none expected
  } cases[] = {
      {"--set DATE_FORMAT_CONV_MODE=1 " + date, "[２００６]|年|５|月|３|日, cursor 4",
       "[\"2006/05/03\" 0x4]"},
      {"--set DATE_FORMAT_CONV_MODE=1 " + date + "n i ", "[２００６]|年|５|月|３|日に, cursor 4",
       "[\"2006/05/03に\" 0x4]"},
      {"--set DATE_FORMAT_CONV_MODE=0 " + date, "[２００６]|年|５|月|３|日, cursor 4", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    std::string out;
    std::vector<KeyAnswer> answers = DefaultKeys(c.keys + "space", &out);
    ASSERT_FALSE(answers.empty()) << out;
    KeyAnswer& converted = answers.back();
    EXPECT_EQ(c.clauses, converted.parts["clauses"]) << out;
    if (c.side != nullptr) {
      EXPECT_EQ(c.side, converted.parts["side"]) << out;
    } else {
      EXPECT_EQ(0u, converted.parts.count("side")) << out;
    }
  }
}

// The grammar and style checks through the libraries: a double negation
// is commented in the composition; with the colloquial check on, けど is
// commented and its written form offered as a correcting side candidate;
// with the plain style wanted, a polite sentence end is commented.
TEST(QuibCommand, KeysCommentNegationColloquialAndStyle) {
  const struct {
    const char* keys;
    const char* comment;
    const char* side;  // null: none expected
  } cases[] = {
      {"s h i n a i w a k e d e h a n a i space", "否定の連続", nullptr},
      {"--set PROOF_BROKEN_KIND=1 i k u k e d o space", "くだけた表現", "[\"行くけれど\" 0x4]"},
      {"--set PROOF_BUNTAI_KIND=2 k a k i m a s u . space", "ですます調", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    std::string out;
    std::vector<KeyAnswer> answers = DefaultKeys(c.keys, &out);
    ASSERT_FALSE(answers.empty()) << out;
    KeyAnswer& converted = answers.back();
    EXPECT_NE(std::string::npos, converted.line.find(std::string("≪") + c.comment + "≫")) << out;
    if (c.side != nullptr) {
      EXPECT_EQ(c.side, converted.parts["side"]) << out;
    }
  }
}

// Spoken contractions, ra-less potentials and the superfluous さ of a
// causative as the grammar parses them: each converted clause is
// commented, and its written form is offered as a correcting side
// candidate; a hypothetical that only looks like one is left alone.
TEST(QuibCommand, KeysCommentColloquialAndRaLessFormsWithTheirWrittenForms) {
  const std::string colloquial = "--set PROOF_BROKEN_KIND=1 ";
  const struct {
    std::string keys;
    const char* clauses;
    const char* comment;  // null: none expected
    const char* side;
  } cases[] = {
      {colloquial + "m i t e r u", "[見てる], cursor 3", "くだけた表現", "[\"見ている\" 0x4]"},
      {colloquial + "y o n d e r u", "[読んでる], cursor 4", "くだけた表現", "[\"読んでいる\" 0x4]"},
      {colloquial + "m i t e r e b a", "[見てれば], cursor 4", "くだけた表現", "[\"見ていれば\" 0x4]"},
      {colloquial + "k a k a n a k y a", "[書かなきゃ], cursor 5", "くだけた表現", "[\"書かなくては\" 0x4]"},
      {colloquial + "k a k a n a k y a i i", "[書かなきゃいい], cursor 7", "くだけた表現",
       "[\"書かなければいい\" 0x4]"},
      {colloquial + "y o m u n d a", "[読むんだ], cursor 4", "くだけた表現", "[\"読むのだ\" 0x4]"},
      {colloquial + "t a b e t y a u", "[食べちゃう], cursor 5", "くだけた表現", "[\"食べてしまう\" 0x4]"},
      {colloquial + "t a b e t y a", "[食べちゃ], cursor 4", "くだけた表現", "[\"食べては\" 0x4]"},
      {colloquial + "y o n j a u", "[読んじゃう], cursor 5", "くだけた表現", "[\"読んでしまう\" 0x4]"},
      {"k o r e r u", "[来れる], cursor 3", "ら抜き表現", "[\"来られる\" 0x4]"},
      {"k o r e n a i", "[来れない], cursor 4", "ら抜き表現", "[\"来られない\" 0x4]"},
      {"t a b e r e r u", "[食べれる], cursor 4", "ら抜き表現", "[\"食べられる\" 0x4]"},
      {"t a b e r e b a", "[食べれば], cursor 4", nullptr, nullptr},
      {"--set PROOF_MODE=1 --set PROOF_SAIRE_KIND=1 y o m a s a s e r u", "[読まさせる], cursor 5",
       "さ入れ表現", "[\"読ませる\" 0x4]"},
      // Commented as to be corrected: the correction request rewrites the
      // clause, so no side candidate is offered.
      {"--set PROOF_SAIRE_KIND=2 y o m a s a s e t a", "[読まさせた], cursor 5", "さ入れ訂正", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    std::string out;
    std::vector<KeyAnswer> answers = DefaultKeys(c.keys + " space", &out);
    ASSERT_FALSE(answers.empty()) << out;
    KeyAnswer& converted = answers.back();
    EXPECT_EQ(c.clauses, converted.parts["clauses"]) << out;
    if (c.comment != nullptr) {
      EXPECT_EQ(std::string("\"") + c.comment + "\"", converted.parts["comment"]) << out;
      EXPECT_EQ(c.side, converted.parts["side"]) << out;
    } else {
      EXPECT_EQ(0u, converted.parts.count("comment")) << out;
      EXPECT_EQ(0u, converted.parts.count("side")) << out;
    }
  }
}

// The comment records the system dictionary carries (tools/data/
// comment_records.txt), one of each kind that shows in the composition or
// beside its list, each with its setting on and then off: the comment
// behind the word and, where the kind corrects, the right form beside it;
// a usage example stored by number (kind 6) beside the open list.
TEST(QuibCommand, KeysShowTheDictionarysCommentOfEachKind) {
  const struct {
    const char* kind;
    const char* on;   // the setting that shows it
    const char* off;  // the same setting off
    const char* keys;
    const char* clauses;
    const char* comment;  // null: only the side candidate
    const char* side;     // null: not checked
    const char* example = nullptr;  // a usage example beside the list
  } cases[] = {
      {"1 wrong kana", "PROOF_KOUSEI_KANA_KIND=1", "PROOF_KOUSEI_KANA_KIND=0",
       "k o n n n i t i w a", "[こんにちわ], cursor 5", "「こんにちは」の誤り", nullptr},
      {"2 permitted kana", "PROOF_KOUSEI_KANA_KIND=1", "PROOF_KOUSEI_KANA_KIND=0",
       "u n a d u i t a", "[うなづいた], cursor 5", "「うなずいた」が本則", nullptr},
      {"3 historical kana", "PROOF_KOUSEI_KANA_KIND=1", "PROOF_KOUSEI_KANA_KIND=0",
       "t e f u t e f u", "[てふてふ], cursor 4", "歴史的仮名遣い", nullptr},
      {"4 trademark", "PROOF_SYOUHYOU_KIND=1", "PROOF_SYOUHYOU_KIND=0", "h o t t i k i s u",
       "[ホッチキス], cursor 5", "商標名", nullptr},
      {"5 misuse", "PROOF_GOYOU_KIND=1", "PROOF_GOYOU_KIND=0", "o m e i b a n k a i",
       "[汚名]|挽回, cursor 2", "「汚名挽回」の誤用", nullptr},
      {"6 usage example stored by number", "PROOF_KOUSEI_YOUREI_KIND=1",
       "PROOF_KOUSEI_YOUREI_KIND=0", "k a m i space space", "[紙], cursor 1", nullptr, nullptr,
       "\"紙\": \"紙を折る\" \"白い紙\""},
      {"8 misreading", "PROOF_KOUSEI_KANA_KIND=1", "PROOF_KOUSEI_KANA_KIND=0",
       "s o u s a t u", "[相殺], cursor 2", "「そうさい」の誤読", nullptr},
      {"9 misreading in a context", "PROOF_KOUSEI_KANA_KIND=1", "PROOF_KOUSEI_KANA_KIND=0",
       "n i n k i n o n a i", "[人気の]|ない, cursor 3", "「ひとけ」の誤読", nullptr},
      {"10 name change", "PROOF_KOUSEI_NAME_CHANGE_KIND=1", "PROOF_KOUSEI_NAME_CHANGE_KIND=0",
       "b i r u m a", "[ビルマ], cursor 3", "地名変更「→ミャンマー」", "[\"ミャンマー\" 0x4]"},
      {"11 misuse with its right form", "PROOF_GOYOU_KIND=1", "PROOF_GOYOU_KIND=0",
       "m a t o w o e t a", "[的を]|得た, cursor 2", "「的を得る」の誤用", "[\"射た\" 0x4]"},
      {"12 correction tip", "POSTAL_CODE_PRESENTATION_MODE=1", "POSTAL_CODE_PRESENTATION_MODE=0",
       "w a - p u r o", "[ワープロ], cursor 4", nullptr, "[\"ワードプロセッサー\" 0x20]"},
      {"13 how-to", "PROOF_KOUSEI_HOW_TO_KIND=2", "PROOF_KOUSEI_HOW_TO_KIND=0",
       "y a k u b u s o k u", "[役不足], cursor 3", "使い方に注意", nullptr},
      {"16 colloquial", "PROOF_BROKEN_KIND=1", "PROOF_BROKEN_KIND=0", "y a p p a r i",
       "[やっぱり], cursor 4", "くだけた表現", "[\"やはり\" 0x4]"},
  };
  for (const auto& c : cases) {
    for (const bool on : {true, false}) {
      SCOPED_TRACE(std::string(c.kind) + (on ? ", on" : ", off"));
      std::string out;
      std::vector<KeyAnswer> answers = DefaultKeys(
          std::string("--set PROOF_MODE=1 --set ") + (on ? c.on : c.off) + " " + c.keys + " space",
          &out);
      ASSERT_FALSE(answers.empty()) << out;
      KeyAnswer& converted = answers.back();
      EXPECT_EQ(c.clauses, converted.parts["clauses"]) << out;
      if (!on) {
        EXPECT_EQ(0u, converted.parts.count("comment")) << out;
        EXPECT_EQ(0u, converted.parts.count("side")) << out;
        if (c.example != nullptr) EXPECT_EQ(std::string::npos, out.find(c.example)) << out;
        continue;
      }
      if (c.example != nullptr) {
        EXPECT_NE(std::string::npos, converted.parts["examples"].find(c.example)) << out;
      }
      if (c.comment != nullptr) {
        EXPECT_NE(std::string::npos, converted.line.find(std::string("≪") + c.comment)) << out;
      }
      if (c.side != nullptr) EXPECT_EQ(c.side, converted.parts["side"]) << out;
    }
  }
}

// 今日 carries a date keyword: the conversion keeps the word, and its
// list offers today's date right behind it, unless date keywords are off.
TEST(QuibCommand, KeysOfferTheDateOfADateKeywordBehindItsWord) {
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on ? "date keywords on" : "date keywords off");
    std::string out;
    std::vector<KeyAnswer> answers = DefaultKeys(
        std::string("--set DATE_KEYWORD_CONV_MODE=") + (on ? "1" : "0") + " k y o u space space",
        &out);
    ASSERT_GE(answers.size(), 2u) << out;
    EXPECT_EQ("[今日], cursor 2", answers[answers.size() - 2].parts["clauses"]) << out;
    const ShownList list = ParseList(answers.back().parts["list"]);
    ASSERT_GE(list.candidates.size(), 2u) << out;
    EXPECT_EQ(u"今日", list.candidates[0]) << out;
    const std::u16string second = list.candidates[1];
    const bool date = second.size() == 10 && second[4] == u'/' && second[7] == u'/' &&
                      std::all_of(second.begin(), second.begin() + 4,
                                  [](char16_t c) { return c >= u'0' && c <= u'9'; });
    EXPECT_EQ(on, date) << out;
    if (on) EXPECT_EQ("\"今日の日付\"", answers.back().parts["comment"]) << out;
  }
}

// The words of ほしょう share a homophone group in the small dictionary:
// with the hint on, the converted word offers the others beside it, its
// own notation first.
TEST(QuibCommand, KeysOfferTheSimilarHomophonesOfAGroup) {
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on ? "hint on" : "hint off");
    std::string out;
    ASSERT_EQ(0, RunQuib("--config " + Quoted(quibhost::DefaultConfigPath()) + " keys " +
                             (on ? "--set PROOF_DOUONGO_SITEKI_MODE=1 " : "") + "h o s h o u space",
                         &out))
        << out;
    std::vector<KeyAnswer> answers = KeyAnswers(out);
    ASSERT_FALSE(answers.empty()) << out;
    KeyAnswer& converted = answers.back();
    if (!on) {
      EXPECT_EQ(std::string::npos, converted.parts["side"].find("よく似た同音語")) << out;
      continue;
    }
    const std::string clauses = converted.parts["clauses"];
    const size_t open = clauses.find('[');
    const std::string word = clauses.substr(open + 1, clauses.find(']') - open - 1);
    const std::string side = converted.parts["side"];
    const std::string head = "[\"【" + word + "／";
    const std::string tail = "】よく似た同音語\" 0x200]";
    ASSERT_EQ(0u, side.find(head)) << out;
    ASSERT_GE(side.size(), head.size() + tail.size()) << out;
    EXPECT_EQ(tail, side.substr(side.size() - tail.size())) << out;
    for (const char* w : {"保証", "保障", "補償"}) {
      EXPECT_NE(std::string::npos, side.find(w)) << w << "\n" << out;
    }
    // Three entries, two separators.
    size_t separators = 0;
    for (size_t at = side.find("／"); at != std::string::npos; at = side.find("／", at + 1))
      ++separators;
    EXPECT_EQ(2u, separators) << out;
  }
}

TEST(QuibCommand, KeysDelimitAClauseByUnitsAndByRomaji) {
  // Without wrapping the delimiter stops at the end of the reading,
  // whatever clauses the dictionary made of it.
  std::string out;
  ASSERT_EQ(0, RunQuib("--config " + Quoted(quibhost::DefaultConfigPath()) +
                           " keys --set TOGGLE_BREAD_CLAUSE_MODE=0 k a n j i space right right"
                           " right left ctrl+shift+left",
                       &out))
      << out;
  std::vector<KeyAnswer> answers = KeyAnswers(out);
  ASSERT_EQ(11u, answers.size()) << out;
  EXPECT_EQ("[かんじ], cursor 3", answers[8].parts["clauses"]) << out;
  EXPECT_EQ("[かん]|じ, cursor 2", answers[9].parts["clauses"]) << "a kana unit left:\n" << out;
  EXPECT_EQ("[か]|んじ, cursor 1", answers[10].parts["clauses"])
      << "k-a-n|j-i stepped left by one romaji letter is k-a|n-j-i:\n"
      << out;
}

TEST(QuibCommand, KeysDeleteTheFocusedClause) {
  std::string out;
  ASSERT_EQ(0, RunQuib("--config " + Quoted(quibhost::DefaultConfigPath()) +
                           " keys w a t a s h i h a g a k u s e i d e s u space shift+delete",
                       &out))
      << out;
  std::vector<KeyAnswer> answers = KeyAnswers(out);
  ASSERT_EQ(22u, answers.size()) << out;
  // [first]|second|...: the first clause goes, reading and all, and the
  // next takes the focus.
  const std::string converted = answers[20].parts["clauses"];
  const size_t bar = converted.find("]|");
  ASSERT_TRUE(converted[0] == '[' && bar != std::string::npos) << out;
  const std::string rest = converted.substr(bar + 2, converted.find(", cursor") - bar - 2);
  const std::string after = answers[21].parts["clauses"];
  const size_t next = rest.find('|');
  const std::string expected =
      next == std::string::npos ? "[" + rest + "]" : "[" + rest.substr(0, next) + "]" + rest.substr(next);
  EXPECT_EQ(expected, after.substr(0, after.find(", cursor"))) << out;
  std::string plain = rest;
  plain.erase(std::remove(plain.begin(), plain.end(), '|'), plain.end());
  EXPECT_NE(std::string::npos, answers[21].line.find("composition \"" + plain + "\"")) << out;
}

TEST(QuibCommand, KeysUndoACommit) {
  std::string out;
  ASSERT_EQ(0, RunQuib("--config " + Quoted(quibhost::DefaultConfigPath()) +
                           " keys w a t a s h i h a g a k u s e i d e s u space enter ctrl+bs f12",
                       &out))
      << out;
  std::vector<KeyAnswer> answers = KeyAnswers(out);
  ASSERT_EQ(24u, answers.size()) << out;
  const std::string converted = answers[20].parts["clauses"];
  const std::string& committed = answers[21].line;
  const size_t at = committed.find("result \"");
  ASSERT_NE(std::string::npos, at) << out;
  const std::string text = committed.substr(at + 8, committed.size() - at - 9);
  ASSERT_FALSE(text.empty()) << out;
  // The host is told to delete the committed text, as long as it was.
  EXPECT_NE(std::string::npos, answers[22].line.find("kind 0x3,")) << out;
  EXPECT_NE(std::string::npos, answers[22].line.find("result \"" + text + "\"")) << out;
  // The clauses come back as they were converted, the focus where it was.
  EXPECT_NE(std::string::npos, answers[23].line.find("composition \"" + text + "\"")) << out;
  EXPECT_EQ(converted, answers[23].parts["clauses"]) << out;
}

// A ra-less form corrected at the commit comes back by undo as it was
// converted, over the reading typed, not as the correction.
TEST(QuibCommand, KeysUndoACommitTheProofReadingCorrected) {
  std::string out;
  ASSERT_EQ(0, RunQuib("--config " + Quoted(quibhost::DefaultConfigPath()) +
                           " keys --set PROOF_MODE=1 --set PROOF_RANUKI_KIND=2"
                           " m i r e r u space enter ctrl+bs",
                       &out))
      << out;
  std::vector<KeyAnswer> answers = KeyAnswers(out);
  ASSERT_EQ(9u, answers.size()) << out;
  ASSERT_EQ("[見れる], cursor 3", answers[6].parts["clauses"]) << out;
  ASSERT_NE(std::string::npos, answers[7].line.find("result \"見られる\"")) << "corrected at the commit:\n"
                                                                       << out;
  EXPECT_EQ("[見れる], cursor 3", answers[8].parts["clauses"]) << out;
  EXPECT_NE(std::string::npos, answers[8].line.find("reading \"ﾐﾚﾙ\"")) << out;
}

// After-conversion on the system dictionary: the romaji command again
// steps through the case forms, katakana again shortens its head, half
// width after the romaji converts the romaji, hiragana turns a converted
// clause into its kana.
TEST(QuibCommand, KeysAfterConversion) {
  const struct {
    std::string keys;
    int typed;  // keys before the first after-conversion
    std::vector<std::string> clauses;
  } cases[] = {
      {"d o g f9 f9 f9 f9", 3, {"[ｄｏｇ]", "[ＤＯＧ]", "[Ｄｏｇ]", "[ｄｏｇ]"}},
      {"k a n j i f7 f7", 5, {"[カンジ]", "[カンじ]"}},
      {"k a n j i f9 f8", 5, {"[ｋａｎｊｉ]", "[kanji]"}},
  };
  for (const auto& c : cases) {
    std::string out;
    ASSERT_EQ(0, RunQuib("--config " + Quoted(quibhost::DefaultConfigPath()) + " keys " + c.keys,
                         &out))
        << out;
    std::vector<KeyAnswer> answers = KeyAnswers(out);
    ASSERT_EQ(c.typed + c.clauses.size(), answers.size()) << out;
    for (size_t i = 0; i < c.clauses.size(); ++i) {
      const std::string shown = answers[c.typed + i].parts["clauses"];
      EXPECT_EQ(c.clauses[i], shown.substr(0, shown.find(", cursor"))) << c.keys << "\n" << out;
    }
  }
  // F6 on a converted clause: its notation becomes the hiragana of its
  // reading, the clauses behind stay.
  std::string out;
  ASSERT_EQ(0, RunQuib("--config " + Quoted(quibhost::DefaultConfigPath()) +
                           " keys w a t a s h i h a g a k u s e i d e s u space f6",
                       &out))
      << out;
  std::vector<KeyAnswer> answers = KeyAnswers(out);
  ASSERT_EQ(22u, answers.size()) << out;
  auto behind = [](const std::string& shown) {
    const size_t from = shown.find(']');
    return shown.substr(from, shown.find(", cursor") - from);
  };
  const std::string before = answers[20].parts["clauses"], after = answers[21].parts["clauses"];
  EXPECT_EQ(behind(before), behind(after)) << out;
  EXPECT_EQ(0u, after.find("[わたし")) << out;
  EXPECT_NE(0u, before.find("[わたし")) << "it was converted:\n" << out;
}

// Re-reading on the system's keys: F11 reads the typed kana as their romaji
// letters, and again as kana.
TEST(QuibCommand, KeysReReadTheReadingAsLettersAndBack) {
  std::string out;
  ASSERT_EQ(0, RunQuib("--config " + Quoted(quibhost::DefaultConfigPath()) + " keys k a n j i f11 f11",
                       &out))
      << out;
  std::vector<KeyAnswer> answers = KeyAnswers(out);
  ASSERT_EQ(7u, answers.size()) << out;
  EXPECT_NE(std::string::npos, answers[5].line.find("reading \"kanji\"")) << out;
  EXPECT_NE(std::string::npos, answers[5].line.find("composition \"ｋａｎｊｉ\"")) << out;
  EXPECT_NE(std::string::npos, answers[6].line.find("reading \"ｶﾝｼﾞ\"")) << out;
  EXPECT_NE(std::string::npos, answers[6].line.find("composition \"かんじ\"")) << out;
}

// With a desktop, what is committed is kept as a host keeps it: the redo
// of the last commit asks for the histories, the answer to them makes the
// last sentence the composition as one clause, the older one follows as a
// candidate with its own reading, and what is committed keeps the clauses
// it was first committed as.
TEST(QuibCommand, KeysWithADesktopRedoTheLastCommit) {
  TempDir dir;
  std::string out;
  ASSERT_EQ(0, RunQuib("--config " + Quoted(quibhost::DefaultConfigPath()) + " keys --desktop " +
                           Quoted(dir.File("desktop")) +
                           " w a t a s h i h a space enter g a k u s e i d e s u space enter"
                           " ctrl+f8 space enter",
                       // The sanitizer runtime's TLS hook misreads a block the
                       // desktop's thread leaves (not a leak); the leak check runs.
                       &out, "ASAN_OPTIONS=intercept_tls_get_addr=0"))
      << out;
  std::vector<KeyAnswer> answers = KeyAnswers(out);
  ASSERT_GE(answers.size(), 6u) << out;
  auto result = [](const KeyAnswer& a) {
    const size_t at = a.line.find("result \"") + 8;
    return a.line.substr(at, a.line.rfind('"') - at);
  };
  // The last five answers: the second commit, ctrl+f8, the answer to the
  // histories, space and enter.
  const size_t n = answers.size();
  const auto firstEnter = std::find_if(answers.begin(), answers.end(),
                                       [](const KeyAnswer& a) { return a.key == "enter"; });
  ASSERT_NE(answers.end(), firstEnter) << out;
  const std::string first = result(*firstEnter), second = result(answers[n - 5]);
  ASSERT_FALSE(first.empty()) << out;
  ASSERT_FALSE(second.empty()) << out;
  EXPECT_EQ("ctrl+f8", answers[n - 4].key) << out;
  EXPECT_NE(std::string::npos, answers[n - 4].line.find("kind 0x11")) << "the histories are asked for";
  EXPECT_EQ("(histories)", answers[n - 3].key) << out;
  EXPECT_NE(std::string::npos, answers[n - 3].line.find("composition \"" + second + "\"")) << out;
  EXPECT_EQ(0u, answers[n - 3].parts["clauses"].find("[" + second + "], cursor"))
      << "one clause\n" << out;
  EXPECT_NE(std::string::npos, answers[n - 2].line.find("composition \"" + first + "\"")) << out;
  EXPECT_NE(std::string::npos, answers[n - 2].line.find("reading \"ﾜﾀｼﾊ\""))
      << "its own reading\n" << out;
  EXPECT_EQ(first, result(answers[n - 1])) << out;
  EXPECT_EQ(firstEnter->parts["committed"], answers[n - 1].parts["committed"])
      << "as many clauses as it was first committed as\n" << out;
  // The same for a sentence of more than one clause.
  TempDir other;
  ASSERT_EQ(0, RunQuib("--config " + Quoted(quibhost::DefaultConfigPath()) + " keys --desktop " +
                           Quoted(other.File("desktop")) +
                           " w a t a s h i h a g a k u s e i d e s u space enter ctrl+f8 enter",
                       &out, "ASAN_OPTIONS=intercept_tls_get_addr=0"))
      << out;
  answers = KeyAnswers(out);
  ASSERT_GE(answers.size(), 4u) << out;
  KeyAnswer once = answers[answers.size() - 4];
  KeyAnswer again = answers.back();
  ASSERT_EQ("enter", once.key) << out;
  ASSERT_EQ("enter", again.key) << out;
  EXPECT_NE("1 clauses", once.parts["committed"]) << "a sentence of clauses\n" << out;
  EXPECT_EQ(result(once), result(again)) << out;
  EXPECT_EQ(once.parts["committed"], again.parts["committed"]) << out;
  // Without a desktop nothing is kept: the redo finds nothing to ask for.
  ASSERT_EQ(0, RunQuib("--config " + Quoted(quibhost::DefaultConfigPath()) +
                           " keys w a t a s h i h a space enter ctrl+f8",
                       &out))
      << out;
  answers = KeyAnswers(out);
  EXPECT_EQ(std::string::npos, out.find("(histories)")) << out;
}

// The alphabet shift on the system's keys: Shift capitals typed in
// hiragana input stay letters, and the lower-case letter that follows
// three of them is kana again.
TEST(QuibCommand, KeysTypeShiftCapitalsAsLetters) {
  std::string out;
  ASSERT_EQ(0, RunQuib("--config " + Quoted(quibhost::DefaultConfigPath()) +
                           " keys --set ROMAN_SHIFT_AUTO_EIJI_MODE=1 shift+J shift+I shift+S a",
                       &out))
      << out;
  std::vector<KeyAnswer> answers = KeyAnswers(out);
  ASSERT_FALSE(answers.empty()) << out;
  EXPECT_NE(std::string::npos, answers.back().line.find("composition \"JISあ\"")) << out;
  ASSERT_EQ(0, RunQuib("--config " + Quoted(quibhost::DefaultConfigPath()) +
                           " keys shift+J shift+I shift+S a",
                       &out))
      << out;
  answers = KeyAnswers(out);
  ASSERT_FALSE(answers.empty()) << out;
  EXPECT_EQ(std::string::npos, answers.back().line.find("composition \"JISあ\""))
      << "the shift is a setting\n" << out;
}

// Completion conversion through a desktop: Tab asks the host for its
// histories, and the host's answer makes the earlier commit that the typed
// reading begins the composition. The user's own commit stays first even
// where the prediction dictionary holds the same word behind a cheaper one
// (懐疑, chosen as the second candidate, behind 会議; 今日 behind 協会 in
// the full dictionaries).
TEST(QuibCommand, KeysWithADesktopCompleteFromTheHistory) {
  const struct {
    const char* commit;  // keys that convert what is committed
    const char* typed;   // keys typed before Tab
  } cases[] = {
      {"k y o u h a space", "k y o"},
      {"k a i g i space space", "k a i"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.commit);
    TempDir dir;
    std::string out;
    ASSERT_EQ(0, RunQuib("--config " + Quoted(quibhost::DefaultConfigPath()) + " keys --desktop " +
                             Quoted(dir.File("desktop")) +
                             " --set AUTO_ABBREV_FREQUENCY=2 --set AVVREV_ADD_RIREKI=1 " + c.commit +
                             " enter " + c.typed + " tab",
                         &out, "ASAN_OPTIONS=intercept_tls_get_addr=0"))
        << out;
    std::vector<KeyAnswer> answers = KeyAnswers(out);
    const auto firstEnter = std::find_if(answers.begin(), answers.end(),
                                         [](const KeyAnswer& a) { return a.key == "enter"; });
    ASSERT_NE(answers.end(), firstEnter) << out;
    const size_t at = firstEnter->line.find("result \"") + 8;
    const std::string committed = firstEnter->line.substr(at, firstEnter->line.rfind('"') - at);
    ASSERT_FALSE(committed.empty()) << out;
    ASSERT_GE(answers.size(), 2u) << out;
    EXPECT_EQ("tab", answers[answers.size() - 2].key) << out;
    EXPECT_NE(std::string::npos, answers[answers.size() - 2].line.find("kind 0x11")) << out;
    EXPECT_EQ("(histories)", answers.back().key) << out;
    // The completion ends where the typed reading ends inside the clause's
    // ancillary words (今日は typed as きょ completes to 今日).
    const std::string& line = answers.back().line;
    const size_t from = line.find("composition \"") + 13;
    const std::string shown = line.substr(from, line.find('"', from) - from);
    EXPECT_FALSE(shown.empty()) << out;
    EXPECT_EQ(0u, committed.find(shown)) << "a completion from the earlier commit\n" << out;
    EXPECT_NE(0u, shown.find("\xE3\x81")) << "not the typed kana\n" << out;
  }
}

// A conversion of a mistyped reading thrown away, then the reading typed
// right, converted and committed: the answer of the commit hands back the
// correction history holding that typing error.
TEST(QuibCommand, KeysLearnATypingErrorFromACorrectedCommit) {
  std::string out;
  ASSERT_EQ(0, RunQuib("--config " + Quoted(quibhost::DefaultConfigPath()) +
                           " keys --set USE_CORRECT_HISTORY_MODE=1"
                           " k i a s h a space esc k a i s h a space enter",
                       &out))
      << out;
  std::vector<KeyAnswer> answers = KeyAnswers(out);
  ASSERT_FALSE(answers.empty()) << out;
  EXPECT_EQ("enter", answers.back().key) << out;
  EXPECT_EQ("history: 1 records", answers.back().parts["correction"]) << out;
  for (size_t i = 0; i + 1 < answers.size(); ++i) {
    EXPECT_EQ(0u, answers[i].parts.count("correction")) << answers[i].key << "\n" << out;
  }
}

// Completion while typing, through the real libraries: a commit of two
// clauses that form one phrase (東京|学校) completes とう typed after it,
// shown beside the composition and offered as the prediction side
// candidate, which Shift+Enter commits. Without that commit, or with the
// histories left out of completion (the setting's default), the reading
// gets no such completion (the prediction dictionary may offer its own).
TEST(QuibCommand, KeysCompleteWhatWasCommittedBeforeAndCommitTheSideCandidate) {
  const std::string config = "--config " + Quoted(quibhost::DefaultConfigPath());
  auto keys = [&](const std::string& args) {
    TempDir dir;
    std::string out;
    EXPECT_EQ(0, RunQuib(config + " keys --desktop " + Quoted(dir.File("desktop")) +
                             " --set AUTO_ABBREV_FREQUENCY=2 " + args,
                         &out, "ASAN_OPTIONS=intercept_tls_get_addr=0"))
        << out;
    return out;
  };
  // What the answer of key `key` shows in its `part` line; "" none.
  auto shown = [](const std::vector<KeyAnswer>& answers, const std::string& key,
                  const std::string& part) {
    for (auto a = answers.rbegin(); a != answers.rend(); ++a) {
      if (a->key != key) continue;
      const auto it = a->parts.find(part);
      return it == a->parts.end() ? std::string() : it->second;
    }
    return std::string("(no answer)");
  };
  const std::string commit = "t o u k y o u g a k k o u space enter ";

  std::string out = keys("--set AVVREV_ADD_RIREKI=1 " + commit + "t o u Shift+Enter");
  std::vector<KeyAnswer> answers = KeyAnswers(out);
  // The committed text, quoted as the answers print it.
  std::string result;
  for (const KeyAnswer& a : answers) {
    if (a.key != "enter") continue;
    const size_t at = a.line.find("result \"") + 7;
    result = a.line.substr(at, a.line.rfind('"') - at + 1);
  }
  ASSERT_GT(result.size(), 2u) << out;  // the committed text, quoted
  EXPECT_EQ(result, shown(answers, "u", "completion")) << out;
  EXPECT_EQ("[" + result + " 0x80]", shown(answers, "u", "side")) << out;
  ASSERT_EQ("Shift+Enter", answers.back().key) << out;
  EXPECT_NE(std::string::npos, answers.back().line.find("result " + result)) << out;

  for (const std::string& args :
       {std::string("--set AVVREV_ADD_RIREKI=1 t o u"), commit + "t o u"}) {
    out = keys(args);
    EXPECT_NE(result, shown(KeyAnswers(out), "u", "completion")) << args << "\n" << out;
  }
}

// The completion's dictionaries through the real libraries: today's date
// for this year's digits and ねん (as the setting asks), a postal code's
// address, and a word of the prediction module's dictionary.
TEST(QuibCommand, KeysShowCompletionsFromTheDateThePostalCodesAndThePredictions) {
  const std::string config = "--config " + Quoted(quibhost::DefaultConfigPath());
  const std::time_t now = std::time(nullptr);
  std::tm local = {};
  localtime_r(&now, &local);
  const std::string year = std::to_string(local.tm_year + 1900);
  std::string yearKeys;
  for (char c : year) yearKeys += std::string(1, c) + " ";
  const struct {
    std::string args;
    std::string begins;  // what the completion begins with; "" none
  } cases[] = {
      {"--set ABBREV_CURRECT_DATE_MODE=1 " + yearKeys + "n e n", year},
      {"--set ABBREV_CURRECT_DATE_MODE=0 " + yearKeys + "n e n", ""},
      {"1 0 0 - 0 0 0 1", "東京都千代田区千代田"},
      {"--set AUTO_ABBREV_FREQUENCY=2 k o n p y u", "コンピュ"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    std::string out;
    ASSERT_EQ(0, RunQuib(config + " keys --desktop " + Quoted(dir.File("desktop")) + " " + c.args,
                         &out, "ASAN_OPTIONS=intercept_tls_get_addr=0"))
        << out;
    // The completion of the last answer that offers one.
    std::string shown;
    for (const KeyAnswer& a : KeyAnswers(out)) {
      const auto it = a.parts.find("completion");
      if (it != a.parts.end()) shown = it->second;
    }
    if (c.begins.empty()) {
      EXPECT_EQ("", shown) << c.args << "\n" << out;
    } else {
      EXPECT_EQ(0u, shown.find("\"" + c.begins)) << c.args << "\n" << out;
    }
  }
}

TEST(QuibCommand, KeysSendOptionRequestsFirst) {
  const std::string config = Quoted(quibhost::DefaultConfigPath());
  std::string out;
  ASSERT_EQ(0, RunQuib("--config " + config + " keys --set SPELL_CHECK_MODE=1 a", &out)) << out;
  EXPECT_NE(std::string::npos, out.find("\nset SPELL_CHECK_MODE=1: answer 0x")) << out;
  EXPECT_LT(out.find("on: ok"), out.find("set SPELL_CHECK_MODE")) << "after kanji-on";
  const struct {
    const char* args;
    const char* message;
  } refused[] = {
      {"--set FROB=1 a", "the name of an option request"},
      {"--set SPELL_CHECK_MODE a", "the name of an option request"},
      {"--set SPELL_CHECK_MODE=70000 a", "a value of 0 to 65535"},
      {"--set", "--set needs NAME=VALUE"},
      {"--user", "--user needs a file name"},
  };
  for (const auto& c : refused) {
    EXPECT_EQ(2, RunQuib("--config " + config + " keys " + c.args, &out)) << c.args;
    EXPECT_NE(std::string::npos, out.find(c.message)) << c.args << ": " << out;
  }
}

// Association (function 107) asks the association module of the configured
// module folder: ours lists the other words of 車's group of juman-dic
// (vehicles, in the domain of traffic), the tests' scripted module its fixture
// thesaurus, and without a module the session offers no association list.
TEST(QuibCommand, KeysListTheWordsTheAssociationModuleRelates) {
  TempDir dir;
  namespace fs = std::filesystem;
  // Module folders of the build's libraries, one with the scripted
  // association module, one with none.
  for (const char* folder : {"scripted", "none"}) {
    ASSERT_TRUE(fs::create_directory(dir.File(folder)));
    for (const fs::directory_entry& e : fs::directory_iterator(QUIB_TEST_LIB_DIR)) {
      const std::string name = e.path().filename().string();
      if (name.compare(0, 8, "quib20se") != 0) fs::create_symlink(e.path(), dir.File(folder) + "/" + name);
    }
  }
  fs::create_symlink(QUIB_TEST_BINARY_DIR "/tests/scripted_assoc/quib20se.so", dir.File("scripted/quib20se.so"));
  const struct {
    const char* modules;  // "": the build's own folder
    std::vector<std::u16string> listed;
  } cases[] = {
      {"", {u"車", u"オートバイ", u"汽車", u"電車"}},
      {"scripted", {u"車", u"人力車", u"牛車", u"荷車"}},
      {"none", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(*c.modules ? c.modules : "the build's module");
    std::string conf = quibhost_test::ReadText(quibhost::DefaultConfigPath());
    if (*c.modules) {
      const size_t at = conf.find("\nServerModules = ");
      ASSERT_NE(std::string::npos, at);
      conf.replace(at + 1, conf.find('\n', at + 1) - at - 1, "ServerModules = " + dir.File(c.modules) + "/");
    }
    WriteText(dir.File("quib.conf"), conf);
    std::string out;
    // The first conversion of くるま is 車.
    ASSERT_EQ(0, RunQuib("--config " + Quoted(dir.File("quib.conf")) + " keys k u r u m a space 0x036B", &out))
        << out;
    std::vector<KeyAnswer> answers = KeyAnswers(out);
    ASSERT_FALSE(answers.empty()) << out;
    KeyAnswer& asked = answers.back();
    ASSERT_EQ("0x036B", asked.key) << out;
    EXPECT_EQ("[車], cursor 1", asked.parts["clauses"]) << out;
    const ShownList list = ParseList(asked.parts["list"]);
    if (c.listed.empty()) {
      EXPECT_TRUE(list.candidates.empty()) << out;
      continue;
    }
    if (c.modules[0] == 0) {
      // Our module's group is long: its words are looked for, not its order.
      for (const std::u16string& word : c.listed)
        EXPECT_NE(list.candidates.end(), std::find(list.candidates.begin(), list.candidates.end(), word))
            << quibhost::Utf16ToUtf8(word) << " in " << out;
    } else {
      EXPECT_EQ(c.listed, list.candidates) << out;
    }
  }
}

// Writes users/quib.conf: the build's configuration with `users` as the
// users' folder, whose registry gets the reference dictionaries, the
// Japanese one under `japaneseTitle`.
void WriteUsersConfig(const TempDir& users, const std::string& japaneseTitle) {
  std::string conf = quibhost_test::ReadText(quibhost::DefaultConfigPath());
  const auto replace = [&](const std::string& key, const std::string& value) {
    const size_t at = conf.find("\n" + key + " = ");
    ASSERT_NE(std::string::npos, at) << key;
    conf.replace(at + 1, conf.find('\n', at + 1) - at - 1, key + " = " + value);
  };
  replace("UsersDir", users.path() + "/");
  replace("JapaneseTitle", japaneseTitle);
  WriteText(users.File("quib.conf"), conf);
}

// The sessions of the command line carry the dictionary reference,
// registered under its titles in the users' folder as the input method's
// sessions have it, a conversion that reads every candidate list too;
// not a run that reads the lists in a fresh session for each item.
TEST(QuibCommand, EverySessionCarriesTheReference) {
  const struct {
    const char* verb;
    bool registered;
  } cases[] = {{"convert きしゃ", true},
               {"convert --candidates 3 きしゃ", true},
               {"convert --no-learn きしゃ", true},
               {"convert --no-learn --candidates 3 きしゃ", false},
               {"keys k i s h a space space", true},
               {"type < /dev/null", true}};
  for (const auto& c : cases) {
    const char* verb = c.verb;
    SCOPED_TRACE(verb);
    TempDir users;
    WriteUsersConfig(users, "RegisteredBySession");
    std::string out;
    EXPECT_EQ(0, RunQuib("--config " + Quoted(users.File("quib.conf")) + " " + verb, &out)) << out;
    const std::string store = users.File(quibhost::kQuibRegistryFileName);
    const bool registered = std::filesystem::exists(store) &&
                            quibhost_test::ReadText(store).find("RegisteredBySession") != std::string::npos;
    EXPECT_EQ(c.registered, registered) << out;
  }
}

// Every line of standard input gets its line of output, in order, even the
// one that is no reading: that one is empty and standard error names it.
TEST(QuibCommand, RefPrintsTheEntriesOfEachWordWithTheDictionarysTitle) {
  // The build's configuration with a users' folder of the test's own, whose
  // registry gets the dictionaries under the configured titles.
  TempDir users;
  WriteUsersConfig(users, "edict J-E (registered)");
  const std::string config = Quoted(users.File("quib.conf"));
  const struct {
    const char* words;
    int status;
    std::vector<std::string> shown;
  } cases[] = {
      {"今日", 0, {"今日: edict J-E (registered)", "今日【きょう】", "today; this day"}},
      // Its own form is no key of the English list (whose nearest entry is
      // unrelated): the base form's entry is shown.
      {"studied", 0, {"studied: English-Japanese", "学ぶ【まなぶ】"}},
      {"今日 ぬぇぽ", 1, {"今日: edict J-E", "ぬぇぽ: found in no reference dictionary"}},
      {"zzqqxx", 1, {"zzqqxx: found in no reference dictionary"}},
      // The record/index dictionary gives no text through the exports: its
      // registered title alone.
      {"記憶装置", 0, {"記憶装置: Computing terms (compdic)\n"}},
      {"", 2, {"usage: quib ref WORD..."}},
      // The converted clause's entry, then its list once the background
      // run over it has finished, each candidate with the dictionaries
      // holding it.
      {"--convert きしゃ", 0,
       {"記者: edict J-E", "reporter", "candidates of 記者:\n  記者\tedict J-E",
        "\n  騎射\n", "\n  キシャ\n"}},
      {"--convert", 2, {"usage: quib ref WORD... | --convert READING"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words);
    std::string out;
    EXPECT_EQ(c.status, RunQuib("--config " + config + " ref " + c.words, &out));
    for (const std::string& text : c.shown) EXPECT_NE(std::string::npos, out.find(text)) << out;
  }
}

// A reference dictionary or module that cannot be used is named with the
// cause before anything is looked up; a word not found is named by its
// length when it is long or holds control characters; a reading longer than
// a composition holds is refused, not cut.
TEST(QuibCommand, RefNamesWhatItCannotUse) {
  TempDir dir;
  const std::string base = quibhost_test::ReadText(quibhost::DefaultConfigPath());
  WriteText(dir.File("garbage.drt"), std::string("QRICHDIC") + std::string(4000, '\x5A'));
  WriteText(dir.File("empty.drt"), "");
  mkdir(dir.File("folder.drt").c_str(), 0700);
  WriteText(dir.File("notlib.so"), "x\n");
  const struct {
    const char* key;
    std::string value;
    std::string expected;
  } cases[] = {
      {"JapaneseDic", dir.File("garbage.drt"),
       "Reference/JapaneseDic: " + dir.File("garbage.drt") + " cannot be used: not a reference dictionary, or a damaged one"},
      {"JapaneseDic", dir.File("empty.drt"),
       "Reference/JapaneseDic: " + dir.File("empty.drt") + " cannot be used: not a reference dictionary, or a damaged one"},
      {"JapaneseDic", dir.File("folder.drt"), "Reference/JapaneseDic: " + dir.File("folder.drt") + " is a folder, not a file"},
      {"RichModule", dir.File("notlib.so"), "Reference/RichModule: " + dir.File("notlib.so") + " is not a library that loads"},
  };
  for (const auto& c : cases) {
    std::string conf = base;
    const size_t at = conf.find(std::string("\n") + c.key + " = ");
    ASSERT_NE(std::string::npos, at) << c.key;
    conf.replace(at + 1, conf.find('\n', at + 1) - at - 1, std::string(c.key) + " = " + c.value);
    WriteText(dir.File("quib.conf"), conf);
    std::string out;
    EXPECT_EQ(1, RunQuib("--config " + Quoted(dir.File("quib.conf")) + " ref 犬", &out)) << c.value << ": " << out;
    EXPECT_NE(std::string::npos, out.find("quib ref: " + c.expected)) << out;
    EXPECT_EQ(std::string::npos, out.find("found in no reference dictionary")) << out;
  }
  std::string longWord;
  for (int i = 0; i < 40000; ++i) longWord += "あ";
  std::string out;
  EXPECT_EQ(1, RunQuib("ref " + longWord, &out));
  EXPECT_NE(std::string::npos, out.find("quib ref: the word of 40000 characters: found in no reference dictionary"))
      << out.substr(0, 200);
  EXPECT_LT(out.size(), 1000u);
  EXPECT_EQ(1, RunQuib("ref " + Quoted("ab\x1B[7mREVERSED"), &out));
  EXPECT_EQ(std::string::npos, out.find('\x1B')) << "no escape sequence reaches the terminal";
  EXPECT_NE(std::string::npos, out.find("the word of 14 characters")) << out;
  EXPECT_EQ(1, RunQuib("ref --convert " + longWord.substr(0, 3000), &out));
  EXPECT_NE(std::string::npos, out.find("quib ref: the reading is longer than one composition holds")) << out;
}

TEST(QuibCommand, ConvertAnswersEveryLineInOrder) {
  TempDir dir;
  const std::string errors = dir.File("errors.txt");
  const std::string input = dir.File("input.txt");
  WriteText(input, "かな\n\xff\nkana\n");
  const std::string out = ConvertOutput("- <" + Quoted(input) + " 2>" + Quoted(errors));
  ASSERT_EQ(3, std::count(out.begin(), out.end(), '\n')) << out;
  const size_t first = out.find('\n');
  EXPECT_EQ('\n', out[first + 1]) << "the second line is empty:\n" << out;
  const std::string message = quibhost_test::ReadText(errors);
  EXPECT_NE(std::string::npos, message.find("line 2 of 1 bytes that are not UTF-8: not UTF-8")) << message;
}

// Letters and digits come out half width, as text holds them, unless the
// session's own width is asked for (full width in kana input).
TEST(QuibCommand, ConvertGivesLettersAndDigitsHalfWidth) {
  const std::vector<std::string> half = Lines(ConvertOutput("abcのね 2024ねん 2>/dev/null"));
  ASSERT_EQ(2u, half.size());
  EXPECT_EQ(0u, half[0].find("abc")) << half[0];
  EXPECT_EQ(0u, half[1].find("2024")) << half[1];
  const std::vector<std::string> session =
      Lines(ConvertOutput("--session-width abcのね 2024ねん 2>/dev/null"));
  ASSERT_EQ(2u, session.size());
  EXPECT_EQ(0u, session[0].find("ａｂｃ")) << session[0];
  EXPECT_EQ(0u, session[1].find("２０２４")) << session[1];
}

// Typed at a person's pace, each answer is the same and ends with the time
// its requests took, the pauses between its keys left out.
TEST(QuibCommand, ConvertTypedWithPausesTellsTheTimeOfItsRequests) {
  const std::string reading = "わたしはがくせいです";
  const std::vector<std::string> plain = Lines(ConvertOutput(reading + " 2>/dev/null"));
  const auto start = std::chrono::steady_clock::now();
  const std::vector<std::string> paused =
      Lines(ConvertOutput("--key-pause 100 " + reading + " 2>/dev/null"));
  const double wall = std::chrono::duration<double, std::milli>(
                          std::chrono::steady_clock::now() - start).count();
  ASSERT_EQ(1u, plain.size());
  ASSERT_EQ(2u, paused.size());
  EXPECT_EQ(plain[0], paused[0]);
  ASSERT_EQ(0u, paused[1].find("time\t")) << paused[1];
  const double told = atof(paused[1].c_str() + 5);
  EXPECT_GT(told, 0.0);
  // Ten kana, the conversion and the commit after the line's first request.
  EXPECT_GE(wall - told, 12 * 100.0) << "the pauses are not in the time told";
  EXPECT_EQ(std::string(), ConvertOutput("--key-pause 0 " + reading + " 2>/dev/null"));
}

// After a te-form the auxiliary verb is written in kana (いただく,
// ください), and a clause of できる after the formal noun こと too, over the
// small dictionary, whatever the analyser chose for them.
TEST(QuibCommand, ConvertWritesAuxiliaryVerbsAsTheContextAsks) {
  const std::vector<std::string> lines =
      Lines(ConvertOutput("ほんをよんでいただく しらべてください しらべることができる 2>/dev/null"));
  EXPECT_EQ((std::vector<std::string>{"本を読んでいただく", "調べてください", "調べることができる"}),
            lines);
}

// A homophone follows the field of the text around it, over the small
// dictionary's field data: what was committed before (a sentence that ends
// closes its scope, so the next sentence's own words decide) and the word
// it stands beside in a parallel phrase.
TEST(QuibCommand, ConvertChoosesHomophonesByTheFieldOfTheText) {
  EXPECT_EQ((std::vector<std::string>{"野球の試合を観戦した。", "病院の患者が感染した。"}),
            Lines(ConvertOutput("やきゅうのしあいをかんせんした。 びょういんのかんじゃがかんせんした。 "
                                "2>/dev/null")));
  EXPECT_EQ((std::vector<std::string>{"汽車と電車"}),
            Lines(ConvertOutput("きしゃとでんしゃ 2>/dev/null")));
  // と before a word that begins with か is no とか (記者とか|目|ラマン), in
  // a session of its own: after 汽車と電車 the open scope's field (traffic)
  // would rightly make it 汽車.
  EXPECT_EQ((std::vector<std::string>{"記者とカメラマン"}),
            Lines(ConvertOutput("きしゃとかめらまん 2>/dev/null")));
}

// One session carries what a reading committed into the next: after
// 汽車と電車 the field of traffic makes きしゃ 汽車 again. --no-learn gives
// every reading a session of its own, so the second converts as it does
// alone; a user dictionary, which is named to learn into, refuses it.
TEST(QuibCommand, ConvertWithoutLearningConvertsEachReadingAsAlone) {
  const std::string both = "きしゃとでんしゃ きしゃとかめらまん 2>/dev/null";
  EXPECT_EQ((std::vector<std::string>{"汽車と電車", "汽車とカメラマン"}), Lines(ConvertOutput(both)));
  EXPECT_EQ((std::vector<std::string>{"汽車と電車", "記者とカメラマン"}),
            Lines(ConvertOutput("--no-learn " + both)));
  std::string out;
  EXPECT_EQ(2, RunQuib("convert --no-learn --user u.dic かな", &out));
  EXPECT_NE(std::string::npos, out.find("--no-learn and --user")) << out;
}

// Words the text lists together are converted as one series, over the
// small dictionary (火曜 beside 月曜, not 歌謡).
TEST(QuibCommand, ConvertKeepsTheWordsOfASeriesTogether) {
  EXPECT_EQ((std::vector<std::string>{"月曜と火曜に行く"}),
            Lines(ConvertOutput("げつようとかようにいく 2>/dev/null")));
}

// Readings typed with a common slip are mended before the conversion, over
// the small dictionary: a doubled vowel is cut (juuuyou), ﾆｮ typed for ﾝﾖ
// is read as ﾝﾖ (kinyoubi). The keys show the mended reading under the
// converted composition; with the recovery switched off the slip stays.
TEST(QuibCommand, MistypedReadingsAreRecoveredBeforeTheyAreConverted) {
  EXPECT_EQ((std::vector<std::string>{"重要", "金曜日"}),
            Lines(ConvertOutput("juuuyou kinyoubi 2>/dev/null")));
  const std::string config = "--config " + Quoted(quibhost::DefaultConfigPath());
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on ? "recovery on" : "recovery off");
    std::string out;
    ASSERT_EQ(0, RunQuib(config + " keys" + (on ? "" : " --set AUTO_REC_MODE=0") + " j u u u y o u space",
                         &out))
        << out;
    const std::vector<KeyAnswer> answers = KeyAnswers(out);
    ASSERT_FALSE(answers.empty()) << out;
    ASSERT_EQ("space", answers.back().key) << out;
    const std::string& line = answers.back().line;
    if (on) {
      EXPECT_NE(std::string::npos, line.find("composition \"重要\", reading \"ｼﾞｭｳﾖｳ\"")) << out;
    } else {
      EXPECT_EQ(std::string::npos, line.find("重要")) << out;
      EXPECT_NE(std::string::npos, line.find("reading \"ｼﾞｭｳｳﾖｳ\"")) << out;
    }
  }
}

// A counter after a numeral is written with the kanji that counts the noun
// before it (歌 is counted in 曲, the analyser's own choice being 局; 車 in
// 台, where a numeral fused with its counter is otherwise 四代), over the
// small dictionary.
TEST(QuibCommand, ConvertWritesTheCounterTheCountedNounCalls) {
  const struct {
    const char* reading;
    const char* counter;  // the end of the converted line
  } cases[] = {
      {"うたをにきょくうたった", "二曲歌った"},
      {"くるまをよんだい", "四台"},
      {"よんだい", "四代"},
      {"さんだいめ", "三代目"},
  };
  for (const auto& c : cases) {
    // One command per reading: the adjuster remembers what was committed.
    const std::vector<std::string> lines = Lines(ConvertOutput(std::string(c.reading) + " 2>/dev/null"));
    ASSERT_EQ(1u, lines.size()) << c.reading;
    const std::string end = c.counter;
    EXPECT_TRUE(lines[0].size() >= end.size() &&
                lines[0].compare(lines[0].size() - end.size(), end.size(), end) == 0)
        << c.reading << ": " << lines[0];
  }
}

// With --candidates every answer is a block a coprocess can read without
// knowing the clause count: the text, one line per clause (never empty, so
// never taken for the end), an empty line. The first candidates of the
// clauses spell the text, and a line that fails still closes its block.
TEST(QuibCommand, ConvertWithCandidatesAnswersInBlocks) {
  TempDir dir;
  const std::string input = dir.File("input.txt");
  WriteText(input, "きょう\n\xff\nわたしはきょう\n");
  const std::string out = ConvertOutput("--candidates 3 - <" + Quoted(input) + " 2>/dev/null");
  const std::vector<std::string> lines = Lines(out);
  size_t at = 0;
  for (int block = 0; block < 3; ++block) {
    ASSERT_LT(at, lines.size()) << "block " << block << " is missing:\n" << out;
    const std::string text = lines[at++];
    std::string spelled;
    for (; at < lines.size() && !lines[at].empty(); ++at) {
      const std::string& clause = lines[at];
      ASSERT_EQ('\t', clause[0]) << "block " << block << ":\n" << out;
      ASSERT_GT(clause.size(), 1u) << "a clause without a candidate in block " << block;
      spelled += clause.substr(1, clause.find('\t', 1) - 1);
    }
    ASSERT_LT(at, lines.size()) << "block " << block << " has no closing line:\n" << out;
    ++at;
    EXPECT_EQ(text, spelled) << "block " << block << ":\n" << out;
    if (block == 1) {
      EXPECT_EQ("", text) << "the line that is no reading";
    }
  }
  EXPECT_EQ(lines.size(), at) << "nothing after the three blocks:\n" << out;
}

// The lists are the session's own: each clause of the small dictionary's
// わたしはきょう offers more than its first candidate, the kana behind the
// word follow every candidate, and the first ones spell the text.
TEST(QuibCommand, ConvertReadsTheCandidateListOfEveryClause) {
  const std::string out = ConvertOutput("--candidates 3 わたしはきょう 2>/dev/null");
  const std::vector<std::string> lines = Lines(out);
  ASSERT_EQ(4u, lines.size()) << "the text, two clauses, the closing line:\n" << out;
  std::string spelled;
  for (size_t i = 1; i <= 2; ++i) {
    const std::string& clause = lines[i];
    ASSERT_EQ('\t', clause[0]) << out;
    EXPECT_NE(std::string::npos, clause.find('\t', 1)) << "more than one candidate:\n" << out;
    spelled += clause.substr(1, clause.find('\t', 1) - 1);
  }
  EXPECT_EQ(lines[0], spelled) << out;
  EXPECT_NE(std::string::npos, lines[1].find("\tわたしは")) << "the kana follow the word:\n" << out;
}

// Every candidate carries the kana behind its own word, which may end at
// another place of the reading than the first one's (会員 of かいいん
// against かい with いん behind it), so each spells the clause's reading;
// every list offers the reading in hiragana and katakana; a postal code
// among other text stays as typed, its address a candidate; ゔ stays one
// character. Over the small dictionary: the wanted text is reachable by
// choosing one candidate of each clause, the first answer holds `first`.
TEST(QuibCommand, ConvertOffersCandidatesThatSpellTheirReading) {
  const struct {
    const char* reading;
    const char* reachable;
    const char* first;
  } cases[] = {
      {"かいいん", "会員", ""},
      {"いきました", "行きました", ""},
      {"しました", "しました", ""},
      {"たべにいきましょう", "食べに行きましょう", ""},
      {"ばんごう100-0001", "番号東京都千代田区千代田", "100-0001"},
      {"ゔぃっつ", "ヴィッツ", "ゔぃっつ"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reading);
    const std::vector<std::string> lines =
        Lines(ConvertOutput(std::string("--readings --candidates 400 ") + c.reading + " 2>/dev/null"));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_NE(std::string::npos, lines[0].find(c.first)) << lines[0];
    std::set<size_t> ends = {0};  // where the chosen candidates so far end in `reachable`
    const std::string wanted = c.reachable;
    for (size_t i = 1; i + 1 < lines.size(); ++i) {
      std::vector<std::string> fields;
      for (size_t at = 0, tab;; at = tab + 1) {
        tab = lines[i].find('\t', at);
        fields.push_back(lines[i].substr(at, tab == std::string::npos ? tab : tab - at));
        if (tab == std::string::npos) break;
      }
      ASSERT_GE(fields.size(), 2u) << lines[i];
      const std::string& reading = fields[0];
      const std::vector<std::string> candidates(fields.begin() + 1, fields.end());
      const bool kana = std::none_of(reading.begin(), reading.end(),
                                     [](char b) { return static_cast<unsigned char>(b) < 0x80; });
      if (kana) {
        EXPECT_NE(candidates.end(), std::find(candidates.begin(), candidates.end(), reading))
            << "the hiragana: " << lines[i];
        EXPECT_EQ(std::string::npos, lines[i].find("゛")) << lines[i];
      }
      std::set<size_t> next;
      for (size_t end : ends) {
        for (const std::string& candidate : candidates) {
          if (wanted.compare(end, candidate.size(), candidate) == 0) next.insert(end + candidate.size());
        }
      }
      ends = next;
    }
    EXPECT_TRUE(ends.count(wanted.size())) << "not reachable:\n" << [&] {
      std::string all;
      for (const std::string& line : lines) all += line + "\n";
      return all;
    }();
  }
}

// A clause never ends between a kana and its voicing mark (または is no
// word of またぱん), and with the recovery of typing slips switched off
// (--set, as a host sets its options) the kana typed are the kana
// converted. The recovery, on in a new session, may convert a mended
// reading instead: over the small dictionary, which lacks ぱん, ぱ as ば.
TEST(QuibCommand, ConvertKeepsVoicingMarksAndWithoutRecoveryTheKanaTyped) {
  const std::string off = "--no-learn --set AUTO_REC_MODE=0 ";
  EXPECT_EQ((std::vector<std::string>{"また|ぱん", "また|バカ", "または|ぱん"}),
            Lines(ConvertOutput(off + "--clauses またぱん またばか またはぱん 2>/dev/null")));
  // The clause readings of --readings, joined.
  const auto readings = [](const std::string& options) {
    const std::vector<std::string> lines =
        Lines(ConvertOutput(options + "--readings --candidates 1 またぱん 2>/dev/null"));
    std::string joined;
    for (size_t i = 1; i < lines.size(); ++i) joined += lines[i].substr(0, lines[i].find('\t'));
    return joined;
  };
  EXPECT_EQ("またぱん", readings(off));
  EXPECT_EQ("またばん", readings("--no-learn "));
  std::string out;
  EXPECT_EQ(1, RunQuib("--config " + Quoted(quibhost::DefaultConfigPath()) +
                           " convert --set AUTO_REC_MODE=7 かな",
                       &out));
  EXPECT_NE(std::string::npos, out.find("refused option request 71")) << out;
}

std::string Repeated(const std::string& piece, size_t times) {
  std::string out;
  for (size_t i = 0; i < times; ++i) out += piece;
  return out;
}

size_t Occurrences(const std::string& text, const std::string& piece) {
  size_t n = 0;
  for (size_t at = 0; (at = text.find(piece, at)) != std::string::npos; at += piece.size()) ++n;
  return n;
}

// A line longer than a composition holds (100 characters) converts in
// pieces, as a user commits a full composition and types on: nothing of it
// is dropped. Small kana and digits come out as typed, so their count is
// exact; a sentence loses at most the occurrences a commit cuts through,
// and romaji cut inside a unit are not committed as letters.
TEST(QuibCommand, ConvertLosesNoCharacterOfALongLine) {
  TempDir dir;
  const std::string input = dir.File("input.txt");
  const std::string small = Repeated("ぁぃぅぇぉ", 200);  // 1,000 kana
  const std::string digits = Repeated("0123456789", 100);
  const std::string longLine = Repeated("ゐゑ", 5000);  // 10,000 kana, 30 KB
  WriteText(input, small + "\n" + digits + "\n" + Repeated("わたしはきょう", 143) + "\n" +
                       Repeated("watashihakyou", 80) + "\n" + longLine + "\n");
  const std::vector<std::string> lines =
      Lines(ConvertOutput("- <" + Quoted(input) + " 2>/dev/null"));
  ASSERT_EQ(5u, lines.size());
  EXPECT_EQ(small, lines[0]);
  EXPECT_EQ(digits, lines[1]);
  // 1,001 kana: about ten compositions, each cut able to spoil one or two
  // sentences.
  EXPECT_GE(Occurrences(lines[2], "私は今日"), 143u - 20u) << lines[2];
  EXPECT_GE(Occurrences(lines[3], "私は今日"), 80u - 12u) << lines[3];
  EXPECT_EQ(lines[3].end(), std::find_if(lines[3].begin(), lines[3].end(), [](char c) {
              return isalpha(static_cast<unsigned char>(c));
            })) << "no romaji committed as letters: " << lines[3];
  EXPECT_EQ(longLine.size(), lines[4].size());
  EXPECT_TRUE(longLine == lines[4]) << "the 30 KB line comes back whole";
}

// A full composition is committed up to a clause boundary the conversion
// found, never where the limit falls: a sentence repeated past 100 kana
// converts as the sentence alone does, each time (cut inside わたし it
// came out as 共和他紙, inside きょう as 廃位).
TEST(QuibCommand, ALongLineIsCutOnlyBetweenClauses) {
  TempDir dir;
  const std::string input = dir.File("input.txt");
  const std::vector<std::pair<std::string, size_t>> sentences = {
      {"わたしはきょう", 30}, {"watashihakyou", 30}, {"kyouhaiitenkidesune", 20}};
  std::string text;
  for (const auto& s : sentences) text += s.first + "\n" + Repeated(s.first, s.second) + "\n";
  WriteText(input, text);
  const std::vector<std::string> lines =
      Lines(ConvertOutput("--no-learn - <" + Quoted(input) + " 2>/dev/null"));
  ASSERT_EQ(2 * sentences.size(), lines.size());
  for (size_t i = 0; i < sentences.size(); ++i) {
    EXPECT_EQ(Repeated(lines[2 * i], sentences[i].second), lines[2 * i + 1])
        << sentences[i].first << " alone: " << lines[2 * i];
  }
}

// The resident memory of `pid` in kB (VmRSS), -1 when unknown.
long ResidentKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.compare(0, 6, "VmRSS:") == 0) return std::stol(line.substr(6));
  }
  return -1;
}

// quib convert as a coprocess converts line after line: its memory after
// many lines stays where it was after the first lines, in one session and
// with --no-learn, a session a line (each session's association groups
// were kept for good, megabytes a session).
void ExpectFlatMemory(const char* option, int first, int more) {
  SCOPED_TRACE(option);
  int toChild[2], fromChild[2];
  ASSERT_EQ(0, pipe(toChild));
  ASSERT_EQ(0, pipe(fromChild));
  const std::string config = quibhost::DefaultConfigPath();
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    dup2(toChild[0], 0);
    dup2(fromChild[1], 1);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 2);
    for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1], null}) close(fd);
    // Freed memory is handed back at once rather than held in quarantine,
    // so that what the run keeps is what it holds. Nor does the sanitizer
    // record where each block was allocated: its store of those call
    // stacks is never freed and gains a kilobyte or two a session (the
    // program's own memory stays flat), a growth of the checker's own.
    setenv("ASAN_OPTIONS", "quarantine_size_mb=0:thread_local_quarantine_size_kb=0:malloc_context_size=0", 1);
    if (option[0] != 0) {
      execl(kQuib.c_str(), kQuib.c_str(), "--config", config.c_str(), "convert", option, "-",
            static_cast<char*>(nullptr));
    } else {
      execl(kQuib.c_str(), kQuib.c_str(), "--config", config.c_str(), "convert", "-",
            static_cast<char*>(nullptr));
    }
    _exit(127);
  }
  close(toChild[0]);
  close(fromChild[1]);
  FILE* in = fdopen(toChild[1], "w");
  FILE* out = fdopen(fromChild[0], "r");
  ASSERT_TRUE(in && out);
  const char* readings[] = {"わたしはきょう", "かみにかく", "watashihagakusei", "あしたはあめ"};
  char answer[4096];
  const auto convert = [&](int lines) {
    for (int i = 0; i < lines; ++i) {
      fprintf(in, "%s\n", readings[i % 4]);
      fflush(in);
      if (!fgets(answer, sizeof answer, out)) return false;
    }
    return true;
  };
  ASSERT_TRUE(convert(first));
  const long early = ResidentKb(pid);
  ASSERT_TRUE(convert(more));
  const long late = ResidentKb(pid);
  fclose(in);
  fclose(out);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_GT(early, 0);
  EXPECT_LE(late - early, 1024) << "kB after " << first << " lines: " << early << ", after "
                                << first + more << ": " << late;
}

TEST(QuibCommand, ConvertMemoryStaysFlatOverManyLines) {
  ExpectFlatMemory("", 100, 2000);
  ExpectFlatMemory("--no-learn", 50, 300);
}

// A palette that cannot open its display ends at once, and quib palette
// says why and fails, as it does when no display is set at all.
TEST(QuibCommand, PaletteWithADisplayItCannotOpenEnds) {
  for (const std::string display : {"nohost:0", "/nonexistent/socket"}) {
    std::string out;
    const time_t start = time(nullptr);
    EXPECT_EQ(1, RunQuib("palette", &out, "DISPLAY=" + display + " timeout 60")) << display << ": " << out;
    EXPECT_LT(time(nullptr) - start, 20) << display;
    EXPECT_NE(std::string::npos, out.find("clickpalette: cannot open the display " + display)) << out;
    EXPECT_NE(std::string::npos, out.find("quib palette: the palette could not run")) << out;
  }
}

// A menu that a key opens takes the keys after it, under a display as
// without one, and closes when they end: the scripted front ends never
// wait for a keyboard.
TEST(QuibCommand, AMenuAKeyOpensTakesTheKeysAfterIt) {
  const std::string xvfb = Quoted(std::string(QUIB_TEST_SOURCE_DIR) + "/tests/support/with_xvfb.sh");
  TempDir dir;
  const std::string keys = dir.File("keys.in");
  WriteText(keys, "a\x1b[19;2~a\x04");  // a, Shift+F8, a, Ctrl-D as a terminal sends them
  for (const std::string& display : {std::string("env -u DISPLAY timeout 60"), "timeout 60 " + xvfb}) {
    std::string out;
    EXPECT_EQ(0, RunQuib("ime a shift+F8 a", &out, display)) << display << ": " << out;
    EXPECT_NE(std::string::npos, out.find("shift+F8: taken\na: to the menu\n")) << display << ": " << out;
    EXPECT_EQ(0, RunQuib("type --windows < " + Quoted(keys), &out, display)) << display << ": " << out;
  }
}

// A picture of the screen that cannot be written fails the run, naming why;
// a path that is no regular file is never replaced by a picture.
TEST(QuibCommand, TypeSnapshotThatCannotBeWrittenFails) {
  TempDir dir;
  const std::string keys = dir.File("keys.in");
  WriteText(keys, "a\x04");
  mkdir(dir.File("folder.png").c_str(), 0700);
  ASSERT_EQ(0, mkfifo(dir.File("pipe.png").c_str(), 0600));
  const struct {
    std::string path;
    std::string why;
  } cases[] = {
      {dir.File("missing/s.png"), "there is no folder " + dir.File("missing")},
      {dir.File("folder.png"), "it is a folder"},
      {dir.File("pipe.png"), "it is not a regular file"},
  };
  for (const auto& c : cases) {
    std::string out;
    EXPECT_EQ(1, RunQuib("type --windows --snapshot " + Quoted(c.path) + " < " + Quoted(keys), &out,
                         "env -u DISPLAY"))
        << c.path << ": " << out;
    EXPECT_NE(std::string::npos,
              out.find("quib type: the picture of the screen cannot be written to " + c.path + ": " + c.why))
        << out;
  }
  struct stat st;
  ASSERT_EQ(0, lstat(dir.File("pipe.png").c_str(), &st));
  EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe is still there";
  std::string out;
  EXPECT_EQ(0, RunQuib("type --windows --snapshot " + Quoted(dir.File("s.png")) + " < " + Quoted(keys), &out,
                       "env -u DISPLAY"))
      << out;
  EXPECT_TRUE(std::filesystem::exists(dir.File("s.png")));
}

// quib dic over a configuration whose system-dictionary folder holds a
// copy of the build's small dictionary (and no full one) and a damaged file.
class QuibDicCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* folder : {"systemdic", "users", "outside"}) {
      mkdir(dir_.File(folder).c_str(), 0700);
    }
    std::filesystem::copy_file(QUIB_TEST_SMALL_DIC, dir_.File("systemdic/quib20_small.dic"));
    WriteText(dir_.File("systemdic/broken.dic"), std::string(4096, 'x'));
    WriteText(dir_.File("outside/x.dic"), "x");
    WriteText(config_, std::string("[ModulePath]\nServerModules = ") + QUIB_TEST_LIB_DIR +
                           "/\nSystemdicDir = " + dir_.File("systemdic") +
                           "/\nUsersDir = " + dir_.File("users") + "/\n");
  }
  int Dic(const std::string& args, std::string* out) { return Quib("dic " + args, out); }
  int Quib(const std::string& args, std::string* out) {
    return RunQuib("--config " + Quoted(config_) + " " + args, out);
  }

  TempDir dir_;
  const std::string config_ = dir_.File("quib.conf");
};

TEST_F(QuibDicCommand, LookupPrintsTheWordsOfAReadingBestFirst) {
  std::string out;
  ASSERT_EQ(0, Dic("lookup かみ", &out)) << out;
  EXPECT_NE(std::string::npos, out.find("quib20_small.dic (the small test dictionary")) << out;
  EXPECT_NE(std::string::npos, out.find("神\t名詞\n髪\t名詞\n紙\t名詞\n")) << out;
  // Katakana reads the same; a verb is found from its stem.
  ASSERT_EQ(0, Dic("lookup カク", &out)) << out;
  EXPECT_NE(std::string::npos, out.find("各\t接頭語\n")) << out;
  EXPECT_NE(std::string::npos, out.find("書く\tカ行五段\n")) << out;
  ASSERT_EQ(0, Dic("lookup かみ --dic quib20_small.dic", &out)) << out;
  EXPECT_EQ(0u, out.find("神\t名詞\n")) << "named, the dictionary is not announced: " << out;
}

// A conversion of かみこ thrown away, then かみ written as 髪 and し as 子
// (wherever the list ranks it), one commit each: the answer of the second commit proposes かみこ → 髪子
// (a reading other than the discarded one, so a substitution), Shift+Enter
// registers it in the user dictionary, and かみこ converts to 髪子 from then
// on.
TEST_F(QuibDicCommand, KeysLearnAWordFromASubstitutionAndRegisterIt) {
  std::string out;
  // Where the dictionary's data ranks 子 among the candidates of し, asked
  // of a user dictionary of its own so that the run below starts afresh.
  ASSERT_EQ(0, Dic("add くいぶ 久伊部 名詞 --user probe.dic", &out)) << out;
  ASSERT_EQ(0, Quib("keys --user probe.dic s i space space space", &out)) << out;
  const std::vector<KeyAnswer> probe = KeyAnswers(out);
  ASSERT_FALSE(probe.empty()) << out;
  const auto list = probe.back().parts.find("list");
  ASSERT_NE(probe.back().parts.end(), list) << "the list is open by the third space:\n" << out;
  const ShownList shown = ParseList(list->second);
  const auto child = std::find(shown.candidates.begin(), shown.candidates.end(), u"子");
  ASSERT_NE(shown.candidates.end(), child) << out;
  const int presses = 3 + static_cast<int>(child - shown.candidates.begin()) - shown.selected;
  ASSERT_GT(presses, 1) << "子 is not the first candidate of し:\n" << out;
  ASSERT_EQ(0, Dic("add くいぶ 久伊部 名詞 --user mine.dic", &out)) << out;
  std::string keys = "k a m i k o space esc k a m i space space enter s i";
  for (int i = 0; i < presses; ++i) keys += " space";
  keys += " enter shift+enter";
  ASSERT_EQ(0, Quib("keys --user mine.dic --set SUBST_LEARN_MODE=1 " + keys, &out)) << out;
  std::vector<KeyAnswer> answers = KeyAnswers(out);
  ASSERT_GE(answers.size(), 2u) << out;
  const KeyAnswer& commit = answers[answers.size() - 2];
  ASSERT_EQ("enter", commit.key) << out;
  EXPECT_NE(std::string::npos, commit.line.find("result \"子\"")) << out;
  ASSERT_EQ(1u, commit.parts.count("proposal")) << out;
  EXPECT_EQ("\"ｶﾐｺ\" -> \"髪子\", part of speech 9", commit.parts.at("proposal")) << out;
  EXPECT_EQ("shift+enter", answers.back().key) << out;
  EXPECT_NE(std::string::npos, answers.back().line.find("kind 0x0,")) << "the engine's key\n" << out;
  EXPECT_EQ("hidden", answers.back().parts["proposal"]) << out;
  for (size_t i = 0; i + 2 < answers.size(); ++i) {
    EXPECT_EQ(0u, answers[i].parts.count("proposal")) << answers[i].key << "\n" << out;
  }
  ASSERT_EQ(0, Quib("convert --user mine.dic かみこ", &out)) << out;
  EXPECT_NE(std::string::npos, out.find("髪子\n")) << out;
  // Without the setting nothing is proposed.
  ASSERT_EQ(0, Quib("keys --user mine.dic --set SUBST_LEARN_MODE=0 " + keys, &out)) << out;
  EXPECT_EQ(std::string::npos, out.find("proposal")) << out;
}

// A spelling the user picked from the candidates of a word of several
// spellings (子ども of 子供) is the one a later conversion of the session
// gives while learning is on, and not once the user has switched learning
// off (the learning mode needs a user dictionary: without one nothing is
// learned).
TEST_F(QuibDicCommand, KeysKeepTheSpellingTheUserPickedWhileLearning) {
  std::string out;
  ASSERT_EQ(0, Quib("keys k o d o m o space space space space space space space space", &out)) << out;
  // How many presses of space bring 子ども up.
  int presses = 0, spaces = 0;
  for (const KeyAnswer& a : KeyAnswers(out)) {
    if (a.key != "space") continue;
    ++spaces;
    const auto clauses = a.parts.find("clauses");
    if (clauses != a.parts.end() && clauses->second.compare(0, 11, "[子ども]") == 0) {
      presses = spaces;
      break;
    }
  }
  ASSERT_GT(presses, 1) << "子ども among the candidates, not the first:\n" << out;
  std::string keys = "k o d o m o";
  for (int i = 0; i < presses; ++i) keys += " space";
  keys += " enter k o d o m o space";
  for (const bool learning : {true, false}) {
    SCOPED_TRACE(learning ? "learning on" : "learning off");
    const std::string user = learning ? "on.dic" : "off.dic";
    ASSERT_EQ(0, Dic("add くいぶ 久伊部 名詞 --user " + user, &out)) << out;
    ASSERT_EQ(0, Quib("keys --user " + user + (learning ? " " : " --set GAKU_MODE=0 ") + keys, &out))
        << out;
    const std::vector<KeyAnswer> answers = KeyAnswers(out);
    ASSERT_FALSE(answers.empty()) << out;
    const auto clauses = answers.back().parts.find("clauses");
    ASSERT_NE(answers.back().parts.end(), clauses) << out;
    EXPECT_EQ(learning, clauses->second.compare(0, 11, "[子ども]") == 0) << out;
  }
}

// 勉強できる is one clause for a new user. Once the user has split it
// before できる and chosen 出来る from the list, a new session divides it
// there (what was learned went into the user dictionary and came back);
// choosing できる again makes it one clause again. With learning switched
// off nothing is learned.
TEST_F(QuibDicCommand, KeysDivideAClauseBeforeAnAuxiliaryVerbOnceTheUserChoseItsKanji) {
  const std::string typed = "b e n k y o u d e k i r u space";
  const std::string pickKana = typed + " shift+right space enter";
  std::string out;
  auto answer = [&](const std::string& keys) {
    EXPECT_EQ(0, Quib("keys --user mine.dic " + keys, &out)) << out;
    const std::vector<KeyAnswer> answers = KeyAnswers(out);
    return answers.empty() ? KeyAnswer() : answers.back();
  };
  auto last = [&](const std::string& keys, const std::string& part) {
    KeyAnswer a = answer(keys);
    if (part != "result") return a.parts[part];
    const size_t at = a.line.find("result ");
    return at == std::string::npos ? a.line : a.line.substr(at);
  };
  // The user splits the clause before できる, opens the second clause's
  // list and moves to 出来 wherever the dictionary's data ranks it.
  auto pickKanji = [&](const std::string& options) {
    const std::string toList = options + typed + " left left left space shift+right space";
    const ShownList shown = ParseList(answer(toList).parts["list"]);
    const auto at = std::find(shown.candidates.begin(), shown.candidates.end(), u"出来");
    EXPECT_NE(shown.candidates.end(), at) << out;
    std::string keys = toList;
    for (int i = shown.selected, to = static_cast<int>(at - shown.candidates.begin()); i != to;
         i += i < to ? 1 : -1) {
      keys += i < to ? " down" : " up";
    }
    return keys + " enter";
  };
  ASSERT_EQ(0, Dic("add くいぶ 久伊部 名詞 --user mine.dic", &out)) << out;
  EXPECT_EQ("[勉強できる], cursor 5", last(typed, "clauses")) << out;
  EXPECT_EQ("result \"勉強出来る\"", last(pickKanji(""), "result")) << out;
  EXPECT_EQ("[勉強]|出来る, cursor 2", last(typed, "clauses")) << out;
  EXPECT_EQ("result \"勉強できる\"", last(pickKana, "result")) << out;
  EXPECT_EQ("[勉強できる], cursor 5", last(typed, "clauses")) << out;

  EXPECT_EQ("result \"勉強出来る\"", last(pickKanji("--set GAKU_MODE=0 "), "result")) << out;
  EXPECT_EQ("[勉強できる], cursor 5", last(typed, "clauses")) << "learning off\n" << out;
}

TEST_F(QuibDicCommand, AddMakesTheUserDictionaryAndTheWordIsFoundThere) {
  std::string out;
  ASSERT_EQ(0, Dic("add くいぶ 久伊部 名詞 --user mine.dic", &out)) << out;
  EXPECT_NE(std::string::npos, out.find("made the user dictionary " + dir_.File("users/mine.dic")))
      << out;
  ASSERT_EQ(0, Dic("add くいぶ 杭部 1 --user mine.dic", &out)) << out;
  ASSERT_EQ(0, Dic("lookup くいぶ --user mine.dic", &out)) << out;
  EXPECT_NE(std::string::npos, out.find("久伊部\t名詞\n")) << out;
  EXPECT_NE(std::string::npos, out.find("杭部\t名詞\n")) << out;
  EXPECT_EQ(1, Dic("add くいぶ 久伊部 名詞 --user mine.dic", &out));
  EXPECT_NE(std::string::npos, out.find("registered already (registration error 9)")) << out;
}

TEST_F(QuibDicCommand, KeysShowTheCommentOfTheConvertedWord) {
  std::string out;
  ASSERT_EQ(0, Dic("add くいぶ 久伊部 名詞 --user mine.dic --comment 254:駅の名前", &out)) << out;
  ASSERT_EQ(0, Quib("keys --user mine.dic --set WORD_COMMENT_MODE=1 k u i b u space", &out)) << out;
  std::vector<KeyAnswer> answers = KeyAnswers(out);
  ASSERT_EQ(6u, answers.size()) << out;
  EXPECT_EQ("\"駅の名前\"", answers[5].parts["comment"]) << out;
  EXPECT_NE(std::string::npos, answers[5].line.find("久伊部≪駅の名前≫")) << out;
  for (size_t i = 0; i < 5; ++i)
    EXPECT_EQ(0u, answers[i].parts.count("comment")) << "no comment while typing: " << out;
}

// The window's composition attributes carry the input-method manager's
// meaning: the focused clause (and its comment) is the target clause 01,
// the other converted clauses and comments 02, typed kana 00.
TEST_F(QuibDicCommand, ImeAttributesMarkTheFocusedClauseAsTheTarget) {
  std::string out;
  ASSERT_EQ(0, Dic("add くいぶ 久伊部 名詞 --user mine.dic --comment 254:駅の名前", &out)) << out;
  ASSERT_EQ(0, Quib("ime --user mine.dic k u i b u h a k a m i space shift+right shift+left ctrl+right", &out))
      << out;
  struct Case {
    const char* key;
    const char* composition;
  };
  const Case cases[] = {
      {"m", "\"くいぶはかｍ\" attributes 000000000000 "},
      {"space", "\"久伊部は≪駅の名前≫神\" attributes 0101010101010101010102 "},
      {"shift+right", "\"久伊部は≪駅の名前≫神\" attributes 0202020202020202020201 "},
      {"shift+left", "\"久伊部は≪駅の名前≫神\" attributes 0101010101010101010102 "},
      {"ctrl+right", "\"久伊部は≪駅の名前≫神\" attributes 0202020202020202020201 "},
  };
  size_t at = 0;
  for (const Case& c : cases) {
    at = out.find(std::string("\n") + c.key + ": taken\n", at);
    ASSERT_NE(std::string::npos, at) << c.key << " in:\n" << out;
    const size_t line = out.find("  composition ", at);
    ASSERT_NE(std::string::npos, line) << out;
    EXPECT_EQ(line + 14, out.find(c.composition, line)) << c.key << " in:\n" << out;
  }
}

TEST_F(QuibDicCommand, AddAttachesCommentsToTheNewWord) {
  std::string out;
  ASSERT_EQ(0, Dic("add くいぶ 久伊部 名詞 --user mine.dic --comment 254:駅の名前 --comment "
                   "255:旧名:杭部:くい部",
                   &out))
      << out;
  EXPECT_NE(std::string::npos, out.find("comment 254:駅の名前: added")) << out;
  EXPECT_NE(std::string::npos, out.find("comment 255:旧名:杭部:くい部: added")) << out;
  const struct {
    const char* what;
    std::string comment;
    std::string expected;
  } refused[] = {
      {"no text field", "254", "KIND:TEXT"},
      {"a kind past 255", "300:x", "a kind of 1 to 255"},
      {"a kind that is no number", "a:x", "a kind of 1 to 255"},
      {"six substitutions", "255:x:1:2:3:4:5:6", "at most five substitutions"},
      {"an empty substitution", "255:x::y", "a substitution is empty"},
      {"a text of 101 characters", "255:" + std::string(101, 'x'), "longer than 100 characters"},
      {"an escape sequence in the text", "254:ab\x1B[2Jc", "the comment text holds a control character"},
      {"a control character in a substitution", "255:x:a\x07" "b", "a substitution holds a control character"},
  };
  for (const auto& c : refused) {
    EXPECT_EQ(2, Dic("add かみ 紙 名詞 --user mine.dic --comment " + Quoted(c.comment), &out))
        << c.what << ": " << out;
    EXPECT_NE(std::string::npos, out.find(c.expected)) << c.what << ": " << out;
    EXPECT_EQ(std::string::npos, out.find('\x1B')) << c.what << ": " << out;
  }
  EXPECT_EQ(2, Dic("lookup くいぶ --comment 254:x", &out)) << "only a new word takes one";
}

TEST_F(QuibDicCommand, ClearErrors) {
  const struct {
    const char* what;
    std::string args;
    int code;
    std::string expected;
  } cases[] = {
      {"no reading", "lookup", 2, "usage: quib dic lookup"},
      {"not kana", "lookup 今日", 2, "is not written in hiragana or katakana"},
      {"unknown option", "lookup かみ --frob", 2, "unknown option --frob"},
      {"no subcommand", "", 2, "usage: quib dic lookup"},
      {"missing dictionary", "lookup かみ --dic none.dic", 1,
       dir_.File("systemdic/none.dic") + ": no such dictionary file"},
      {"damaged dictionary", "lookup かみ --dic broken.dic", 1,
       dir_.File("systemdic/broken.dic") + " is not a dictionary"},
      {"outside the folders", "lookup かみ --dic " + dir_.File("outside/x.dic"), 1,
       "lies outside the dictionary folders"},
      {"add without --user", "add かみ 紙 名詞", 2, "quib dic add: --user names the dictionary to register in"},
      {"unknown part of speech", "add かみ 紙 名刺 --user u.dic", 2, "no part of speech '名刺'"},
      {"a system dictionary as the user's",
       "add かみ 紙 名詞 --user " + dir_.File("systemdic/quib20_small.dic"), 1,
       "is a system dictionary"},
  };
  for (const auto& c : cases) {
    std::string out;
    EXPECT_EQ(c.code, Dic(c.args, &out)) << c.what << ": " << out;
    EXPECT_NE(std::string::npos, out.find(c.expected)) << c.what << ": " << out;
  }
}

// Messages that name what is wrong: a dictionary another process is busy
// with, a folder given as a dictionary, text that is not UTF-8, a key that
// is no character, and arguments too long to echo.
TEST_F(QuibDicCommand, BusyFilesFoldersAndBadTextAreNamedPlainly) {
  std::string out;
  ASSERT_EQ(0, Dic("add くいぶ 久伊部 名詞 --user busy.dic", &out)) << out;
  mkdir(dir_.File("users/folder.dic").c_str(), 0700);
  mkdir(dir_.File("systemdic/folder.dic").c_str(), 0700);
  ASSERT_EQ(0, mkfifo(dir_.File("users/pipe.dic").c_str(), 0600));
  // Another open file of the user dictionary holds the write lock, as
  // another process's engine does while it registers.
  const std::string busy = dir_.File("users/busy.dic");
  int fd = open(busy.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  struct flock lock = {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  ASSERT_EQ(0, fcntl(fd, F_OFD_SETLK, &lock));
  const std::string longReading = [] {
    std::string s;
    for (int i = 0; i < 10000; ++i) s += "あ";
    return s;
  }();
  const struct {
    const char* what;
    std::string args;
    int code;
    std::string expected;
  } cases[] = {
      {"a registration into a busy user dictionary", "dic add くいぶ 杭部 名詞 --user busy.dic", 1,
       busy + " is in use by another process"},
      {"a lookup in a busy user dictionary", "dic lookup かみ --user busy.dic", 1,
       busy + " is in use by another process"},
      {"a folder as the user dictionary", "dic add かみ 紙 名詞 --user folder.dic", 1,
       dir_.File("users/folder.dic") + " is a folder, not a dictionary file"},
      {"a folder as a system dictionary", "dic lookup かみ --dic folder.dic", 1,
       dir_.File("systemdic/folder.dic") + " is a folder, not a dictionary file"},
      {"a named pipe as the user dictionary", "dic lookup かみ --user pipe.dic", 1,
       dir_.File("users/pipe.dic") + " is not a regular file"},
      {"a control character as a key", "keys U+001B", 2,
       "U+001B is a control character, not text"},
      {"a notation that is not UTF-8", "dic add かみ " + Quoted("\xC3\x28") + " 名詞 --user u.dic",
       2, "the notation is not valid UTF-8 (2 bytes)"},
      {"a reading that is not UTF-8", "dic lookup " + Quoted("\xC3\x28"), 2,
       "the reading is not valid UTF-8 (2 bytes)"},
      {"half of a surrogate pair as a key", "keys U+D800", 2,
       "U+D800 is half of a surrogate pair, not a character"},
      {"the other half", "keys a U+DFFF", 2, "U+DFFF is half of a surrogate pair"},
      {"a reading too long to echo", "dic lookup " + longReading, 2,
       "the reading of 10000 characters is longer than a dictionary key"},
      {"an option too long to echo", "dic lookup かみ --" + std::string(5000, 'x'), 2,
       "unknown option of 5002 characters"},
      {"a part of speech too long to echo",
       "dic add かみ 紙 " + std::string(300, 'p') + " --user u.dic", 2,
       "no part of speech of 300 characters"},
      {"a key name with a control character", "keys " + Quoted("a\x1B[2J"), 2,
       "unknown key of 5 characters"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.code, Quib(c.args, &out)) << c.what << ": " << out;
    EXPECT_NE(std::string::npos, out.find(c.expected)) << c.what << ": " << out;
    for (const std::string& echo : {std::string(100, 'x'), std::string(100, 'p'),
                                    longReading.substr(0, 300), std::string("\x1B")}) {
      EXPECT_EQ(std::string::npos, out.find(echo)) << c.what << ": the argument is not echoed";
    }
  }
  close(fd);
  ASSERT_EQ(0, Dic("add くいぶ 杭部 名詞 --user busy.dic", &out)) << "free again: " << out;
  EXPECT_FALSE(std::filesystem::exists(dir_.File("users/u.dic"))) << "no refused add made a file";
}

// A user dictionary that convert, type and keys cannot use stops them
// before anything converts, with one message naming the file and the
// cause, as quib dic names it: a session never opens without a dictionary
// it was given. The engine goes by its owner's permission bits, so modes
// 000 and 400 tell the same for every user, root included.
TEST_F(QuibDicCommand, SessionsStopOnADictionaryTheyCannotUse) {
  std::string out;
  ASSERT_EQ(0, Dic("add くいぶ 久伊部 名詞 --user mine.dic", &out)) << out;
  const std::string users = dir_.File("users/"), mine = users + "mine.dic";
  mkdir((users + "folder.dic").c_str(), 0700);
  ASSERT_EQ(0, mkfifo((users + "pipe.dic").c_str(), 0600));
  WriteText(users + "empty.dic", "");
  WriteText(users + "cut.dic", quibhost_test::ReadText(mine).substr(0, 1000));
  WriteText(users + "cut60.dic", quibhost_test::ReadText(mine).substr(0, 60000));
  std::string flipped = quibhost_test::ReadText(mine);
  for (size_t i = 0; i < 200; ++i) flipped[1024 + i * 97] ^= 0x5A;
  WriteText(users + "flipped.dic", flipped);
  ASSERT_EQ(0, symlink("/etc/passwd", (users + "passwd.dic").c_str()));
  std::filesystem::copy_file(mine, dir_.File("outside/mine.dic"));
  for (const char* mode : {"000", "400"}) {
    const std::string copy = users + mode + ".dic";
    std::filesystem::copy_file(mine, copy);
    chmod(copy.c_str(), static_cast<mode_t>(std::stoi(mode, nullptr, 8)));
  }
  const std::string small = dir_.File("systemdic/quib20_small.dic");
  const struct {
    const char* what;
    std::string user;
    int code;
    std::string expected;
  } cases[] = {
      {"a folder", "folder.dic", 1, users + "folder.dic is a folder, not a dictionary file"},
      {"a named pipe", "pipe.dic", 1, users + "pipe.dic is not a regular file"},
      {"an empty file", "empty.dic", 1, users + "empty.dic is not a dictionary (damaged"},
      {"a truncated dictionary", "cut.dic", 1, users + "cut.dic is not a dictionary (damaged"},
      {"a dictionary whose header holds but not its tables", "cut60.dic", 1,
       "the dictionary set with the user dictionary " + users + "cut60.dic could not be opened"},
      {"bytes changed inside its tables", "flipped.dic", 1,
       "the dictionary set with the user dictionary " + users + "flipped.dic could not be opened"},
      {"a system dictionary", small, 1, small + " is a system dictionary, not a user dictionary"},
      {"a link out of the folders", "passwd.dic", 1,
       users + "passwd.dic (a link to /etc/passwd) lies outside the dictionary folders"},
      {"a path outside the folders", dir_.File("outside/mine.dic"), 1,
       dir_.File("outside/mine.dic") + " lies outside the dictionary folders"},
      {"no such file", "none.dic", 1, users + "none.dic: no such user dictionary"},
      {"mode 000", "000.dic", 1, users + "000.dic: cannot be tested (permission denied)"},
      {"mode 400: converts, learns nothing", "400.dic", 0,
       users + "400.dic cannot be written by you: it converts, but nothing will be learned"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.code, Quib("convert --user " + Quoted(c.user) + " くいぶ", &out)) << c.what << ": " << out;
    EXPECT_NE(std::string::npos, out.find("quib convert: " + c.expected)) << c.what << ": " << out;
    EXPECT_EQ(c.code == 0, out.find("久伊部") != std::string::npos)
        << c.what << ": converts with the dictionary or not at all: " << out;
    EXPECT_EQ(1, std::count(out.begin(), out.end(), '\n') - (c.code == 0 ? 1 : 0) -
                     (out.find("the small test dictionary") != std::string::npos ? 1 : 0))
        << c.what << ": one message: " << out;
  }
  EXPECT_EQ(1, Quib("keys --user 000.dic a", &out)) << out;
  EXPECT_NE(std::string::npos, out.find("quib keys: " + users + "000.dic: cannot be tested (permission denied)"))
      << out;
  // The system dictionary read by nobody: convert stops, dic names it.
  chmod(small.c_str(), 0);
  EXPECT_EQ(1, Quib("convert わたし", &out)) << out;
  EXPECT_NE(std::string::npos, out.find("quib convert: " + small + ": cannot be tested (permission denied)"))
      << out;
  EXPECT_EQ(1, Dic("lookup かみ", &out)) << out;
  EXPECT_NE(std::string::npos, out.find(small + ": cannot be tested (permission denied)")) << out;
  chmod(small.c_str(), 0644);
}

// As another user, a system dictionary that only its owner may read stops
// quib convert, and quib dic names the permission. Run as root (as CI is),
// quib runs as nobody; otherwise, or where nobody cannot reach the build,
// the test is skipped.
TEST_F(QuibDicCommand, AnotherUserWithoutPermissionIsToldSo) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run quib as another user";
  const std::string asNobody = "setpriv --reuid=65534 --regid=65534 --clear-groups";
  std::string out;
  chmod(dir_.path().c_str(), 0755);
  for (const char* folder : {"systemdic", "users"}) chmod(dir_.File(folder).c_str(), 0755);
  chmod(config_.c_str(), 0644);
  if (RunQuib("--config " + Quoted(config_) + " --version", &out, asNobody) != 0) {
    GTEST_SKIP() << "nobody cannot run the built quib here: " << out;
  }
  const std::string small = dir_.File("systemdic/quib20_small.dic");
  chmod(small.c_str(), 0600);
  const struct {
    std::string args;
    std::string expected;
  } cases[] = {
      {"convert わたしはがくせいです", "quib convert: " + small + ": cannot be tested (permission denied)"},
      {"dic lookup かみ", "quib dic lookup: " + small + ": cannot be tested (permission denied)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(1, RunQuib("--config " + Quoted(config_) + " " + c.args, &out, asNobody)) << out;
    EXPECT_NE(std::string::npos, out.find(c.expected)) << out;
    EXPECT_EQ(std::string::npos, out.find("engine error")) << out;
  }
  // A user dictionary nobody may write, and a new one in a folder that
  // nobody's user may not write: each named as a permission, never as
  // damage or as the engine's bare failure.
  chmod(small.c_str(), 0644);
  const std::string users = dir_.File("users");
  ASSERT_EQ(0, Dic("add ぬぬぬぬ 基語 名詞 --user ro.dic", &out)) << out;
  chmod((users + "/ro.dic").c_str(), 0444);
  ASSERT_EQ(0, chown(users.c_str(), 65534, 65534));
  chmod(users.c_str(), 0500);
  const struct {
    std::string args;
    std::string expected;
  } writes[] = {
      {"dic add くいぶ 久伊部 名詞 --user ro.dic",
       "quib dic add: the word was not registered: " + users + "/ro.dic: permission denied"},
      {"dic add くいぶ 久伊部 名詞 --user new.dic",
       "quib dic add: " + users + "/new.dic: the user dictionary could not be made (permission denied for the folder " +
           users + ")"},
  };
  for (const auto& c : writes) {
    EXPECT_EQ(1, RunQuib("--config " + Quoted(config_) + " " + c.args, &out, asNobody)) << out;
    EXPECT_NE(std::string::npos, out.find(c.expected)) << out;
    EXPECT_EQ(std::string::npos, out.find("damaged")) << out;
    EXPECT_EQ(std::string::npos, out.find("engine error")) << out;
  }
  chmod(users.c_str(), 0700);
}

// A journal left by a change that did not finish, found beside a backup the
// user copied over the dictionary since, is set aside and named; the
// backup is used as it is.
TEST_F(QuibDicCommand, AJournalOfAnotherFileIsSetAsideAndNamed) {
  std::string out;
  ASSERT_EQ(0, Dic("add くいぶ 久伊部 名詞 --user mine.dic", &out)) << out;
  const std::string mine = dir_.File("users/mine.dic");
  const std::string backup = quibhost_test::ReadText(mine);
  // The journal of a change of another state of the file: one range that
  // would write zeros over the start of the headers.
  std::string ranges = std::string("\0\0\3\0\0\0\0\x10", 8) + std::string(16, '\0');
  const auto be = [](uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                       static_cast<char>(v)};
  };
  const auto crc = [](const std::string& bytes) {
    uint32_t c = ~0u;
    for (unsigned char b : bytes) {
      c ^= b;
      for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
  };
  const std::string other(1024, 'o');
  WriteText(mine + "-journal", "QUIBJNL2" + be(static_cast<uint32_t>(backup.size())) + be(1) +
                                   be(static_cast<uint32_t>(ranges.size())) + be(crc(ranges)) + be(crc(other)) +
                                   be(1024) + ranges);
  EXPECT_EQ(0, Dic("lookup くいぶ --user mine.dic", &out)) << out;
  EXPECT_NE(std::string::npos, out.find("久伊部")) << out;
  EXPECT_NE(std::string::npos, out.find("quib dic lookup: " + mine + ": the journal of a change that did not finish belongs to another state")) << out;
  EXPECT_NE(std::string::npos, out.find("kept as " + mine + "-journal.stale")) << out;
  EXPECT_EQ(backup, quibhost_test::ReadText(mine)) << "the file is used as the user put it";
  EXPECT_EQ(0, Dic("lookup くいぶ --user mine.dic", &out)) << out;
  EXPECT_EQ(std::string::npos, out.find("journal")) << "said once: " << out;
}

// Side files that cannot be read or saved are each named once, with what
// is lost; a save that failed fails the run.
TEST_F(QuibDicCommand, SideFilesThatCannotBeUsedAreNamed) {
  const std::string good = QUIB_TEST_BINARY_DIR "/kanjiinfo/kanjiinfo.dat";
  if (access(good.c_str(), R_OK) != 0) GTEST_SKIP() << "no kanji table in this build: " << good;
  std::string table = quibhost_test::ReadText(good);
  table[12] ^= 1;
  WriteText(dir_.File("bad.dat"), table);
  const std::string base = quibhost_test::ReadText(config_);
  const auto withConfig = [&](const std::string& extra) {
    WriteText(config_, base + extra);
  };
  const std::string kanji = std::string("[KanjiInfo]\nModule = ") + QUIB_TEST_LIB_DIR + "/quibkanjiinfo.so\nData = ";
  const struct {
    const char* what;
    std::string config;
    std::string expected;
  } cases[] = {
      {"a damaged kanji table", kanji + dir_.File("bad.dat") + "\n",
       "quib keys: KanjiInfo/Data: " + dir_.File("bad.dat") + " cannot be used"},
      {"a missing kanji table", kanji + dir_.File("none.dat") + "\n",
       "quib keys: KanjiInfo/Data: " + dir_.File("none.dat") + ": no such file"},
      {"a missing spell-check dictionary",
       std::string("[SpellCheck]\nModule = ") + QUIB_TEST_LIB_DIR + "/quibspell.so\nDictionary = " + dir_.File("none.dic") + "\n",
       "quib keys: the spell-check dictionary " + dir_.File("none.dic") + " is missing"},
  };
  std::string out;
  for (const auto& c : cases) {
    withConfig(c.config);
    EXPECT_EQ(0, Quib("keys a", &out)) << c.what << ": " << out;
    EXPECT_EQ(1u, Occurrences(out, c.expected)) << c.what << ": " << out;
  }
  withConfig("");
  // Histories damaged: set aside, named, and the run starts empty.
  const std::string desk = dir_.File("desk");
  mkdir(desk.c_str(), 0700);
  WriteText(desk + "/quibrh.bin", std::string(25680, '\x5A'));
  EXPECT_EQ(0, Quib("keys --desktop " + Quoted(desk) + " a", &out)) << out;
  EXPECT_EQ(1u, Occurrences(out, "quib keys: the history file " + desk + "/quibrh.bin is damaged")) << out;
  EXPECT_TRUE(std::filesystem::exists(desk + "/quibrh.bin.damaged"));
  EXPECT_EQ(0, Quib("keys --desktop " + Quoted(desk) + " a", &out)) << out;
  EXPECT_EQ(std::string::npos, out.find("damaged")) << "a damage set aside before is not named again: " << out;
}

// A NUL byte in a line of standard input is refused for that line, as no
// reading carries one; the lines around it convert.
TEST_F(QuibDicCommand, ALineWithANulIsRefused) {
  const std::string input = dir_.File("input.txt");
  WriteText(input, std::string("かみ\nてす\0と\nかみ\n", 25));
  std::string out;
  EXPECT_EQ(1, Quib("convert - < " + Quoted(input), &out)) << out;
  EXPECT_EQ(1u, Occurrences(out, "quib convert: line 2")) << out;
  EXPECT_NE(std::string::npos, out.find("holds a NUL byte")) << out;
  EXPECT_EQ(std::string::npos, out.find("てす\n")) << "never cut at the NUL: " << out;
}

// A full disk is named, by quib dic and by a conversion whose learning
// cannot be saved, and what the dictionary held before survives. The user
// folder is a 512 KB memory file system, filled up; where mounting is not
// allowed the test is skipped.
TEST_F(QuibDicCommand, AFullDiskIsNamedAndLosesNothing) {
  const std::string users = dir_.File("users");
  if (mount("tmpfs", users.c_str(), "tmpfs", 0, "size=512k,mode=0700") != 0) {
    GTEST_SKIP() << "cannot mount a small file system here: " << strerror(errno);
  }
  struct Unmount {
    std::string path;
    ~Unmount() { umount2(path.c_str(), MNT_DETACH); }
  } unmount{users};
  std::string out;
  ASSERT_EQ(0, Dic("add くいぶ 久伊部 名詞 --user mine.dic", &out)) << out;
  const std::string desk = users + "/desk";
  ASSERT_EQ(0, Quib("keys --desktop " + Quoted(desk) + " k a m i space enter", &out)) << out;
  // The rest of the file system taken by a filler.
  const std::string filler = users + "/filler";
  {
    FILE* f = fopen(filler.c_str(), "w");
    ASSERT_TRUE(f);
    const std::string block(4096, 'x');
    while (fwrite(block.data(), 1, block.size(), f) == block.size() && fflush(f) == 0) {
    }
    fclose(f);
  }
  const struct {
    const char* what;
    std::string args;
    std::string expected;
  } cases[] = {
      {"a word into the dictionary", "dic add くいべ 杭部 名詞 --user mine.dic",
       "quib dic add: the word was not registered: " + users + "/mine.dic"},
      {"a new dictionary", "dic add かみ 紙 名詞 --user new.dic",
       "quib dic add: " + users + "/new.dic: the user dictionary could not be made"},
      {"learning while converting", "convert --user mine.dic くいぶ かみ",
       "quib convert: what is learned cannot be saved: " + users + "/mine.dic"},
      {"learning from keys", "keys --user mine.dic k u i b u space enter",
       "quib keys: what is learned cannot be saved: " + users + "/mine.dic"},
      {"the histories of a desktop", "keys --desktop " + Quoted(desk) + " k u i b u space enter",
       "quib keys: the desktop's histories cannot be saved: " + desk + "/quibrh.bin"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(1, Quib(c.args, &out)) << c.what << ": " << out;
    EXPECT_NE(std::string::npos, out.find(c.expected)) << c.what << ": " << out;
    EXPECT_NE(std::string::npos, out.find("no space left on the device")) << c.what << ": " << out;
    EXPECT_EQ(1u, Occurrences(out, "no space left")) << c.what << ": said once: " << out;
  }
  EXPECT_FALSE(std::filesystem::exists(users + "/new.dic")) << "no half-made dictionary is left";
  unlink(filler.c_str());
  ASSERT_EQ(0, Dic("lookup くいぶ --user mine.dic", &out)) << out;
  EXPECT_NE(std::string::npos, out.find("久伊部\t名詞")) << "the word registered before: " << out;
  ASSERT_EQ(0, Dic("add くいべ 杭部 名詞 --user mine.dic", &out)) << "room again: " << out;
}

// Learning in a long session ends as in sessions of one choice each: the
// same choices made in one `quib keys` session and in a session each leave
// every reading offering in a new session the word committed for it last.
// Within one session the word before a clause is its context, so a pair
// learned there offers a reading's word again after the same word; the
// word committed as offered is the reading's last too. The keys that reach
// each word are found by replaying the choices before it on a copy.
TEST_F(QuibDicCommand, TheLastChoiceLeadsAfterALongKeysSessionAsAfterShortOnes) {
  struct Choice {
    const char* romaji;
    std::string word;
  };
  const std::vector<std::vector<Choice>> plans = {
      {{"kikann", "期間"}, {"kisya", "汽車"}, {"kikann", "帰還"}, {"kisya", "記者"}, {"kikann", "期間"},
       {"kisya", "汽車"}},
      {{"hasi", "橋"}, {"hosyou", "保障"}, {"hasi", "箸"}, {"hosyou", "補償"}, {"hasi", "橋"}, {"hosyou", "保障"}},
  };
  std::string out;
  ASSERT_EQ(0, Dic("add くいぶ 久伊部 名詞 --user pristine.dic", &out)) << out;
  const std::string users = dir_.File("users") + "/";
  const auto copy = [&](const char* from, const char* to) {
    std::filesystem::copy_file(users + from, users + to, std::filesystem::copy_options::overwrite_existing);
  };
  const auto letters = [](const char* romaji) {
    std::string keys;
    for (const char* c = romaji; *c; ++c) keys += std::string(" ") + *c;
    return keys;
  };
  // The compositions the conversion key shows, in order, in quib keys' answers.
  const auto shown = [](const std::string& answers) {
    std::vector<std::string> words;
    const std::string head = "space (0x0020): kind ";
    for (const std::string& line : Lines(answers)) {
      const size_t at = line.find("composition \"");
      if (line.compare(0, head.size(), head) != 0 || at == std::string::npos) continue;
      const size_t from = at + 13;
      words.push_back(line.substr(from, line.find('"', from) - from));
    }
    return words;
  };
  for (const auto& plan : plans) {
    for (bool oneSession : {true, false}) {
      const std::string what = std::string(plan[0].romaji) + (oneSession ? ", one session" : ", a session each");
      copy("pristine.dic", "u.dic");
      std::string session;  // the keys of the one session so far
      std::map<std::string, std::string> last;
      for (const Choice& c : plan) {
        const int kTries = 8;
        std::string probe = letters(c.romaji);
        for (int i = 0; i < kTries; ++i) probe += " space";
        copy(oneSession ? "pristine.dic" : "u.dic", "probe.dic");
        ASSERT_EQ(0, Quib("keys --user probe.dic" + session + probe, &out)) << what << ": " << out;
        std::vector<std::string> words = shown(out);
        ASSERT_GE(words.size(), size_t{kTries}) << what << ": " << out;
        words.erase(words.begin(), words.end() - kTries);
        const auto found = std::find(words.begin(), words.end(), c.word);
        ASSERT_NE(words.end(), found) << what << ": " << c.word << " is not offered: " << out;
        std::string step = letters(c.romaji);
        for (auto w = words.begin(); w <= found; ++w) step += " space";
        step += " enter";
        if (oneSession) {
          session += step;
        } else {
          ASSERT_EQ(0, Quib("keys --user u.dic" + step, &out)) << what << ": " << out;
        }
        last[c.romaji] = c.word;
      }
      if (oneSession) ASSERT_EQ(0, Quib("keys --user u.dic" + session, &out)) << what << ": " << out;
      for (const auto& [romaji, word] : last) {
        ASSERT_EQ(0, Quib("convert --user u.dic " + romaji, &out)) << what << ": " << out;
        const std::vector<std::string> lines = Lines(out);  // the last is the answer
        EXPECT_EQ(word, lines.empty() ? "" : lines.back()) << what << ": " << romaji << " in a new session: " << out;
      }
    }
  }
}

}  // namespace
