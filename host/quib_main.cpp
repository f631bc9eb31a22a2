// The `quib` command line: runs the libraries through the development host.
//
//   quib [--config FILE] VERB [ARGS...]
//
// Every verb is one row of kVerbs; a verb gets a Host whose configuration is
// already loaded. Errors go to stderr in plain words; the exit code is 0 on
// success, 1 when the work failed and 2 for a wrong command line.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <type_traits>
#include <vector>

#include "host/convert_session.h"
#include "host/dic_tool.h"
#include "host/display_check.h"
#include "host/ime_client.h"
#include "host/key_names.h"
#include "host/keys_report.h"
#include "host/option_requests.h"
#include "host/palette_daemon.h"
#include "host/quibhost.h"
#include "host/terminal_window.h"
#include "host/type_frontend.h"
#include "modules/api/reading_code.h"

namespace {

using quibhost::Shown;

const int kExitFailure = 1;
const int kExitUsage = 2;

struct VerbContext {
  quibhost::Host& host;
  const std::vector<std::string>& args;  // the arguments after the verb
};

typedef int (*VerbFn)(VerbContext& context);

struct Verb {
  const char* name;
  const char* usage;    // arguments, for the help text
  const char* summary;  // a short line for quib --help
  const char* details;  // the whole text for quib VERB --help
  VerbFn run;
};

std::string Join(const std::vector<std::string>& items, const char* separator) {
  std::string out;
  for (const std::string& item : items) {
    if (!out.empty()) out += separator;
    out += item;
  }
  return out;
}

// A wrong command line: "quib VERB: what", then the verb's usage wrapped
// to the terminal's 80 columns; the usage exit code.
int UsageError(const std::string& command, const std::string& what);

// What an argument that no option of a verb has is called.
std::string UnknownOption(const std::string& arg) { return "unknown option" + quibhost::Described(arg, false); }

bool IsOption(const std::string& arg) { return arg.size() > 2 && arg.compare(0, 2, "--") == 0; }

// Standard input as the run found it: a descriptor that was closed is held
// by /dev/null, so that no file opened later takes it.
bool g_stdinClosed = false;
// The cause of the first write to standard output a verb saw fail (0:
// none seen), for the message at the end.
int g_outputError = 0;

// Loads both libraries for a verb; false, with the reason on stderr, when
// that fails.
bool LoadLibraries(quibhost::Host& host, const char* verb) {
  std::string error;
  if (host.LoadLibraries(&error)) return true;
  fprintf(stderr, "quib %s: %s\n", verb, error.c_str());
  return false;
}

int HostCheck(VerbContext& context) {
  if (!context.args.empty()) {
    return UsageError("host-check", IsOption(context.args[0]) ? UnknownOption(context.args[0]) : "takes no arguments");
  }
  if (!LoadLibraries(context.host, "host-check")) return kExitFailure;
  printf("config: %s\n", context.host.config_path().c_str());
  for (const quibhost::LoadedLibrary& lib : context.host.libraries()) {
    printf("%s: %s loaded; %s called\n", lib.file.c_str(), lib.path.c_str(),
           Join(lib.setup_calls, ", ").c_str());
  }
  printf("host-check: ok\n");
  return 0;
}

// Makes a folder and its missing parents, each readable by its owner only
// (the user folder holds the user's typing history). True when it exists.
bool MakePrivateFolder(const std::string& path, std::string* error) {
  for (size_t i = 1; i <= path.size(); ++i) {
    if (i < path.size() && path[i] != '/') continue;
    const std::string part = path.substr(0, i);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      *error = part + ": " + strerror(errno);
      return false;
    }
  }
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    *error = path + " is not a folder";
    return false;
  }
  return true;
}

int SessionCheck(VerbContext& context) {
  if (!context.args.empty()) {
    return UsageError("session-check",
                      IsOption(context.args[0]) ? UnknownOption(context.args[0]) : "takes no arguments");
  }
  quibhost::Host& host = context.host;
  if (!LoadLibraries(host, "session-check")) return kExitFailure;
  const quibhost::CoreExports& core = host.core();
  if (!core.OpenDesktop || !core.CloseDesktop || !core.CreateSession || !core.DestroySession ||
      !core.GetSessionStatus) {
    fprintf(stderr, "quib session-check: the core library lacks the session exports\n");
    return kExitFailure;
  }
  const char* configured = host.config().Get("ModulePath", "UsersDir");
  if (!configured || !*configured) {
    fprintf(stderr, "quib session-check: no ModulePath/UsersDir folder in %s\n",
            host.config_path().c_str());
    return kExitFailure;
  }
  std::string folder = configured;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  std::string error;
  if (!MakePrivateFolder(folder, &error)) {
    fprintf(stderr, "quib session-check: user folder %s\n", error.c_str());
    return kExitFailure;
  }

  DesktopData* desktop = core.OpenDesktop(folder.c_str(), host.FileManager(), quibhost::kSaveBothHistories);
  if (!desktop) {
    fprintf(stderr, "quib session-check: OpenDesktop(%s) failed\n", folder.c_str());
    return kExitFailure;
  }
  printf("desktop: opened on %s\n", folder.c_str());
  QUIBOPENPARM parm;
  quibhost::DefaultOpenParm(&parm);
  void* session = core.CreateSession(&parm, desktop, nullptr, host.FileManager(), 0);
  if (!session) {
    fprintf(stderr, "quib session-check: CreateSession failed\n");
    core.CloseDesktop(desktop);
    return kExitFailure;
  }
  printf("session: created with default open parameters\n");
  QUIBOPENPARM status;
  quibhost::DefaultOpenParm(&status);
  const int got = core.GetSessionStatus(session, &status);
  printf(
      "status: %d; input characters up to %u, space key %u, romaji recovery "
      "%u, "
      "punctuation %u\n",
      got, QuibOpWord(&status, 52), QuibOpByte(&status, 50), QuibOpByte(&status, 37),
      QuibOpByte(&status, 35));
  const int destroyed = core.DestroySession(session);
  printf("session: destroyed (%d)\n", destroyed);
  const int closed = core.CloseDesktop(desktop);
  printf("desktop: closed (%d)\n", closed);
  if (got != 1 || destroyed != 1 || closed != 1) {
    fprintf(stderr, "quib session-check: a session call failed\n");
    return kExitFailure;
  }
  printf("session-check: ok\n");
  return 0;
}

struct KeysArgs {
  std::vector<std::string> names;  // the keys, as named
  std::vector<quibhost::KeyPress> keys;
  std::string user;
  std::string desktop;  // --desktop DIR: keep what is committed there as a host does
  std::vector<std::pair<std::string, WORD>> options;  // --set NAME=VALUE, in order
  std::vector<unsigned short> codes;
};

// The NAME=VALUE of --set: an option request and its value.
bool ParseOptionRequest(const std::string& value, std::string* name, QbImeOption* option, std::string* error) {
  const size_t eq = value.find('=');
  unsigned short code = 0;
  char* end = nullptr;
  const long number = eq != std::string::npos ? strtol(value.c_str() + eq + 1, &end, 0) : -1;
  if (eq == std::string::npos || !quibhost::OptionRequestCode(value.substr(0, eq), &code)) {
    *error = "--set needs the name of an option request and a value (SPELL_CHECK_MODE=1):" +
             quibhost::Described(value, false);
    return false;
  }
  if (end == value.c_str() + eq + 1 || *end || number < 0 || number > 0xFFFF) {
    *error = "--set " + value.substr(0, eq) + " needs a value of 0 to 65535";
    return false;
  }
  *name = value.substr(0, eq);
  *option = {code, static_cast<uint16_t>(number)};
  return true;
}

bool ParseKeysArgs(const std::vector<std::string>& args, KeysArgs* out, std::string* error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--user" || arg == "--set" || arg == "--desktop") {
      if (i + 1 >= args.size()) {
        *error = arg + " needs " +
                 (arg == "--user" ? "a file name" : arg == "--desktop" ? "a folder" : "NAME=VALUE");
        return false;
      }
      const std::string& value = args[++i];
      if (arg == "--user") {
        out->user = value;
        continue;
      }
      if (arg == "--desktop") {
        out->desktop = value;
        continue;
      }
      std::string name;
      QbImeOption option;
      if (!ParseOptionRequest(value, &name, &option, error)) return false;
      out->options.emplace_back(name, option.value);
      out->codes.push_back(option.request);
      continue;
    }
    if (IsOption(arg)) {
      *error = UnknownOption(arg);
      return false;
    }
    quibhost::KeyPress key;
    if (!quibhost::ParseKeyName(arg, &key, error)) return false;
    out->names.push_back(arg);
    out->keys.push_back(key);
  }
  if (out->keys.empty()) {
    *error = "name at least one key (see quib --help)";
    return false;
  }
  return true;
}

// Names each history file the desktop found damaged (and set aside) once.
void NoteDamagedHistories(quibhost::ConvertSession& session, const char* who) {
  for (const std::string& path : session.DamagedHistories()) {
    fprintf(stderr, "%s: the history file %s is damaged: what it held is lost, the histories start empty, and the damaged file is kept as %s.damaged\n",
            who, path.c_str(), path.c_str());
  }
}

// Closes the session's desktop, which saves its histories; false, having
// said what is lost, when the save failed.
bool SaveDesktop(quibhost::ConvertSession& session, const char* who) {
  std::string why;
  if (session.CloseDesktop(&why)) return true;
  fprintf(stderr, "%s: the desktop's histories cannot be saved: %s; what this run committed is not kept in them\n",
          who, why.c_str());
  return false;
}

// Opens the session on the configured dictionaries with the dictionary
// reference where the configuration has one. A candidate list starts the
// reference's search on its worker thread: the first one reads the
// reference dictionaries, a later one costs well under a millisecond.
bool OpenWithReference(quibhost::Host& host, quibhost::ConvertSession& session, const std::string& user,
                       const char* who, quibhost::SessionDictionaries* dictionaries, std::string* error) {
  if (!quibhost::DefaultDictionaries(host, user, who, dictionaries, error)) return false;
  quibhost::AddSessionReference(host, who, dictionaries);
  return session.Open(*dictionaries, error);
}

int Keys(VerbContext& context) {
  KeysArgs args;
  std::string error;
  if (!ParseKeysArgs(context.args, &args, &error)) return UsageError("keys", error);
  quibhost::Host& host = context.host;
  if (!LoadLibraries(host, "keys")) return kExitFailure;
  const quibhost::CoreExports& core = host.core();
  // A session of its own on the configured dictionaries; without a desktop
  // nothing typed here is kept.
  quibhost::SessionDictionaries dictionaries;
  quibhost::ConvertSession session(host);
  if (!args.desktop.empty() && !MakePrivateFolder(args.desktop, &error)) {
    fprintf(stderr, "quib keys: desktop folder %s\n", error.c_str());
    return kExitFailure;
  }
  if ((!args.desktop.empty() && !session.OpenDesktop(args.desktop, &error)) ||
      !OpenWithReference(host, session, args.user, "quib keys", &dictionaries, &error)) {
    fprintf(stderr, "quib keys: %s\n", error.c_str());
    return kExitFailure;
  }
  NoteDamagedHistories(session, "quib keys");
  // The mode text, the guide line and the open candidate list as the host
  // shows them: a packet carries each only when it changed.
  quibhost::TypeScreen screen;
  auto trimmed = [](const std::u16string& text) {
    const size_t first = text.find_first_not_of(u' ');
    if (first == std::u16string::npos) return std::u16string();
    return text.substr(first, text.find_last_not_of(u' ') - first + 1);
  };
  auto showLines = [&] {
    const std::u16string m = trimmed(screen.mode), g = trimmed(screen.guide);
    printf("  mode \"%s\", guide \"%s\"\n", Shown(m.c_str(), m.size()).c_str(),
           Shown(g.c_str(), g.size()).c_str());
  };
  screen.Update(session.opening_packet(), session);
  printf("on: ok\n");
  showLines();
  for (size_t i = 0; i < args.options.size(); ++i) {
    QUIBCEPACKET packet = {};
    packet.wArg[0] = args.options[i].second;
    if (!session.Request(args.codes[i], &packet)) {
      printf("set %s: request failed\n", args.options[i].first.c_str());
      return kExitFailure;
    }
    printf("set %s=%u: answer 0x%04X\n", args.options[i].first.c_str(), args.options[i].second,
           packet.wArg[0]);
  }
  auto show = [&](const std::string& name, WORD code, QUIBCEPACKET& packet) {
    const bool result = packet.nResultKind != 0 && packet.wResultLen != 0;
    printf("%s (0x%04X): kind 0x%X, composition \"%s\", reading \"%s\" romaji %s, result \"%s\"\n",
           name.c_str(), code, static_cast<unsigned>(packet.nResultKind) & 0xFFFF,
           packet.wDisplayValid ? Shown(packet.pCompText, packet.wCompLen).c_str() : "",
           quibhost::ShownReading(packet).c_str(), quibhost::ShownRomajiOffsets(packet).c_str(),
           result ? Shown(packet.pResultText, packet.wResultLen).c_str() : "");
    screen.Update(packet, session);
    showLines();
    if (result) printf("  committed %u clauses\n", static_cast<unsigned>(packet.wResultClauseCount));
    for (const std::string& line : {quibhost::ReportClauses(packet),
                                    quibhost::ReportSideCandidates(core, packet),
                                    quibhost::ReportExamples(core, packet),
                                    quibhost::ReportList(screen, packet),
                                    quibhost::ReportComment(packet),
                                    quibhost::ReportCompletion(packet),
                                    quibhost::ReportCorrectionHistory(packet),
                                    quibhost::ReportSubstitution(packet)}) {
      if (!line.empty()) printf("  %s\n", line.c_str());
    }
    session.StoreCommit(packet);
  };
  bool ok = true;
  for (size_t i = 0; ok && i < args.keys.size(); ++i) {
    QUIBCEPACKET packet;
    if (!session.Key(args.keys[i], &packet)) {
      printf("%s: request failed\n", args.names[i].c_str());
      ok = false;
      break;
    }
    show(args.names[i], args.keys[i].code, packet);
    // A desktop answers a request for its histories at once, as a host
    // does; the session's answer to them is shown as a key's.
    QUIBCEPACKET second;
    if (session.HandOverHistories(packet, &second)) {
      show("(histories)", QUIBCE_REQ_SET_RESULT_STC_CLASS, second);
    }
  }
  // What the session learned is saved as it closes; a refused write (a
  // full disk) lost it, and the run fails, as convert's and type's do.
  session.Close();
  if (session.LearningLost(&error)) {
    fprintf(stderr, "quib keys: what is learned cannot be saved: %s\n", error.c_str());
    ok = false;
  }
  if (!SaveDesktop(session, "quib keys")) ok = false;
  return ok ? 0 : kExitFailure;
}

// ----- quib convert ------------------------------------------------------------

// The options of `quib convert`.
struct ConvertArgs {
  std::vector<std::string> readings;  // "-": one per line of standard input
  int candidates = 0;
  bool clauses = false;
  // Letters, digits and symbols in the width the session gives them (full
  // width in kana input) rather than letters and digits half width, as
  // written text mostly holds them, and symbols as wide as they are typed.
  bool sessionWidth = false;
  // Each reading in a session of its own, so that nothing one reading
  // commits (its words, pairs and joins learned in the session) changes
  // how the next converts, and a set of readings scores the same in any
  // order.
  bool noLearn = false;
  // Each clause line of --candidates begins with the clause's reading.
  bool clauseReadings = false;
  std::string user;
  // Typed as a person types: this many ms of idle before every key but a
  // line's first, and each answer followed by the time its requests took.
  int keyPause = 0;
  // --set NAME=VALUE: option requests sent to every session when it opens
  // (AUTO_REC_MODE=0 converts without the recovery of typing slips).
  std::vector<QbImeOption> options;
};

bool ParseConvertArgs(const std::vector<std::string>& args, ConvertArgs* out, std::string* error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // The number after an option, from 1 to `most`.
    const auto number = [&](long most, const char* what, int* value) {
      char* end = nullptr;
      const long n = i + 1 < args.size() ? strtol(args[i + 1].c_str(), &end, 10) : -1;
      if (!end || *end || n < 1 || n > most) {
        *error = arg + " needs " + what + " of 1 to " + std::to_string(most);
        return false;
      }
      *value = static_cast<int>(n);
      ++i;
      return true;
    };
    if (arg == "--candidates") {
      if (!number(400, "a count", &out->candidates)) return false;
    } else if (arg == "--key-pause") {
      if (!number(1000, "a time in ms", &out->keyPause)) return false;
    } else if (arg == "--clauses") {
      out->clauses = true;
    } else if (arg == "--session-width") {
      out->sessionWidth = true;
    } else if (arg == "--no-learn") {
      out->noLearn = true;
    } else if (arg == "--readings") {
      out->clauseReadings = true;
    } else if (arg == "--user") {
      if (i + 1 >= args.size()) {
        *error = "--user needs a file name";
        return false;
      }
      out->user = args[++i];
    } else if (arg == "--set") {
      if (i + 1 >= args.size()) {
        *error = "--set needs NAME=VALUE";
        return false;
      }
      std::string name;
      QbImeOption option;
      if (!ParseOptionRequest(args[++i], &name, &option, error)) return false;
      out->options.push_back(option);
    } else if (IsOption(arg)) {
      *error = UnknownOption(arg);
      return false;
    } else {
      out->readings.push_back(arg);
    }
  }
  if (out->readings.empty()) {
    *error = "name at least one reading, or - to read them from standard input";
    return false;
  }
  if (out->clauseReadings && out->candidates == 0) {
    *error = "--readings goes with --candidates";
    return false;
  }
  if (out->noLearn && !out->user.empty()) {
    *error = "--no-learn and --user: a user dictionary is named to learn into";
    return false;
  }
  return true;
}

// Sends each option request to the session; false when it refuses one.
bool SetOptions(quibhost::ConvertSession& session, const std::vector<QbImeOption>& options,
                std::string* error) {
  for (const QbImeOption& option : options) {
    QUIBCEPACKET packet = {};
    packet.wArg[0] = option.value;
    if (!session.Request(option.request, &packet) || packet.wArg[0] == QUIBCE_ARG_REFUSED) {
      *error = "the session refused option request " + std::to_string(option.request) + " = " +
               std::to_string(option.value);
      return false;
    }
  }
  return true;
}

// Converts each reading in one session (with --no-learn, each in a fresh one) and prints the committed text, one
// line per reading, flushed at once so that a script can keep the command
// open as a coprocess. A reading that fails prints an empty line, and the
// message on standard error names it; the run goes on.
int Convert(VerbContext& context) {
  ConvertArgs args;
  std::string error;
  if (!ParseConvertArgs(context.args, &args, &error)) return UsageError("convert", error);
  quibhost::Host& host = context.host;
  if (!LoadLibraries(host, "convert")) return kExitFailure;
  quibhost::SessionDictionaries dictionaries;
  quibhost::ConvertSession session(host);
  auto open = [&] {
    if (session.Open(dictionaries, &error) &&
        (args.sessionWidth || session.HalfWidthLettersAndDigits(&error)) &&
        session.KanaCandidates(&error) && SetOptions(session, args.options, &error)) {
      return true;
    }
    fprintf(stderr, "quib convert: %s\n", error.c_str());
    return false;
  };
  if (!quibhost::DefaultDictionaries(host, args.user, "quib convert", &dictionaries, &error)) {
    fprintf(stderr, "quib convert: %s\n", error.c_str());
    return kExitFailure;
  }
  // The session carries the dictionary reference as the input method's
  // sessions do: a candidate list read starts a search on the reference's
  // worker thread, which costs a run under a millisecond an item. A run
  // that reads the lists in a session an item (--no-learn) would open the
  // reference for every item, some milliseconds each: it goes without.
  if (!(args.noLearn && args.candidates != 0)) quibhost::AddSessionReference(host, "quib convert", &dictionaries);
  session.SetKeyPause(args.keyPause);
  if (!open()) return kExitFailure;
  bool fresh = true;  // the session has converted nothing yet
  bool allConverted = true, listsNoted = false, learningLost = false;
  // A write refused under the session (a full disk) loses what it learns:
  // said once, and the run fails.
  auto learning = [&] {
    std::string why;
    if (!learningLost && session.LearningLost(&why)) {
      fprintf(stderr, "quib convert: what is learned cannot be saved: %s\n", why.c_str());
      learningLost = true;
    }
  };
  // Answers that cannot be written (a full disk, a reader gone) end the
  // run: every later one would be lost too. main names the failure.
  bool outputLost = false;
  auto flush = [&] {
    errno = 0;
    if (fflush(stdout) != 0 || ferror(stdout)) {
      if (!outputLost) g_outputError = errno;
      outputLost = true;
    }
  };
  // With --key-pause each answer ends with the time of its requests.
  auto printTime = [&] {
    if (args.keyPause > 0) printf("time\t%.3f\n", session.LineMs());
  };
  auto convertOne = [&](const std::string& line, const std::string& where) {
    if (args.noLearn && !fresh && !open()) {
      allConverted = false;
      printf(args.candidates > 0 ? "\n\n" : "\n");
      flush();
      return;
    }
    fresh = false;
    quibhost::Conversion conversion;
    std::string why;
    std::vector<std::string> notes;
    const bool converted = session.ConvertLine(line, args.candidates, &conversion, &why, &notes);
    for (const std::string& note : notes) {
      fprintf(stderr, "quib convert: %s%s: %s\n", where.c_str(), quibhost::Described(line).c_str(),
              note.c_str());
    }
    if (!converted) {
      fprintf(stderr, "quib convert: %s%s: %s\n", where.c_str(),
              quibhost::Described(line).c_str(), why.c_str());
      allConverted = false;
      printf(args.candidates > 0 ? "\n\n" : "\n");
      printTime();
      flush();
      return;
    }
    std::string shown;
    if (args.clauses && !conversion.clauses.empty()) {
      for (const quibhost::ConvertedClause& clause : conversion.clauses) {
        if (!shown.empty()) shown += '|';
        shown += quibhost::Utf16ToUtf8(clause.text);
      }
    } else {
      shown = quibhost::Utf16ToUtf8(conversion.text);
    }
    printf("%s\n", shown.c_str());
    if (args.candidates > 0 && conversion.listsRead < conversion.clauses.size() && !listsNoted) {
      fprintf(stderr,
              "quib convert: %s%s: the session let %zu of %zu candidate lists be read; a clause "
              "whose list was not read shows its own text alone (noted once)\n",
              where.c_str(), quibhost::Described(line).c_str(), conversion.listsRead,
              conversion.clauses.size());
      listsNoted = true;
    }
    if (args.candidates > 0) {
      // One line per clause, its candidates after a tab each (with
      // --readings after the clause's reading); an empty line closes the
      // answer.
      for (const quibhost::ConvertedClause& clause : conversion.clauses) {
        std::string line = args.clauseReadings ? quibhost::Utf16ToUtf8(clause.reading) : "";
        for (const std::u16string& candidate : clause.candidates) {
          line += '\t' + quibhost::Utf16ToUtf8(candidate);
        }
        printf("%s\n", line.c_str());
      }
      printf("\n");
    }
    printTime();
    flush();
    learning();
  };
  bool inputLost = false;
  if (args.readings.size() == 1 && args.readings[0] == "-") {
    std::string line;
    long number = 0;
    for (int c; !outputLost && (c = getchar()) != EOF;) {
      if (c != '\n') {
        line += static_cast<char>(c);
        continue;
      }
      ++number;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      convertOne(line, "line " + std::to_string(number));
      line.clear();
    }
    // A read that fails is not the end of the input: what follows it is
    // lost, and the run says so.
    if (ferror(stdin) || g_stdinClosed) {
      const int cause = errno;
      fprintf(stderr, "quib convert: standard input cannot be read after line %ld: %s\n", number,
              g_stdinClosed ? "it is closed" : quibhost::FileErrorText(cause).c_str());
      inputLost = true;
    } else if (!line.empty() && !outputLost) {
      convertOne(line, "line " + std::to_string(number + 1));
    }
  } else {
    for (size_t i = 0; !outputLost && i < args.readings.size(); ++i) {
      convertOne(args.readings[i], "argument " + std::to_string(i + 1));
    }
  }
  session.Close();
  learning();
  return allConverted && !learningLost && !inputLost ? 0 : kExitFailure;
}

// ----- quib type ---------------------------------------------------------------

// The caret of `quib type --windows` is one text line high, with its top
// left at the point given or its bottom left at the terminal window's
// lower left.
constexpr int kCaretHeight = 16;
// Farther than any screen reaches from a point on it.
constexpr int kPastTheScreen = 65536;

// An application window's input method over the default dictionaries,
// with a user folder that lives as long as the command: nothing typed
// through it is kept. The client goes before its folder.
struct ImeWithTempFolder {
  struct Folder {
    std::string path;
    ~Folder() {
      if (path.empty()) return;
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  } folder;
  quibhost::ImeClient client;

  explicit ImeWithTempFolder(quibhost::Host& host) : client(host) {}
  // False with the reason printed under "quib VERB". Every session of the
  // input method starts with the option requests.
  bool Open(quibhost::Host& host, const std::string& user, const char* verb,
            const std::vector<QbImeOption>& options = {}) {
    std::string error;
    quibhost::SessionDictionaries dictionaries;
    const std::string command = std::string("quib ") + verb;
    if (!quibhost::DefaultDictionaries(host, user, command.c_str(), &dictionaries, &error)) {
      fprintf(stderr, "%s: %s\n", command.c_str(), error.c_str());
      return false;
    }
    // The input method reads the reference dictionaries the users' store
    // registers; a configuration without them leaves reference off.
    quibhost::SessionDictionaries reference;
    std::string ignored;
    if (quibhost::ReferenceDictionaries(host, &reference, &ignored, quibhost::ReferenceCheck::kHeader) &&
        !quibhost::RegisterSessionReference(reference, &error)) {
      fprintf(stderr, "%s: %s\n", command.c_str(), error.c_str());
      return false;
    }
    std::string name = std::string("/tmp/quib-") + verb + "-XXXXXX";
    if (mkdtemp(name.data()) == nullptr) {
      fprintf(stderr, "%s: no user folder can be made: %s\n", command.c_str(), strerror(errno));
      return false;
    }
    folder.path = name;
    if (!client.Open(name + "/", dictionaries.user, dictionaries.systems, dictionaries.predict, options, &error)) {
      fprintf(stderr, "%s: %s\n", command.c_str(), error.c_str());
      return false;
    }
    return true;
  }
};

// Says so when the input method's windows cannot reach the display they
// are meant for and are drawn off-screen instead.
void NoteUnreachableDisplay(quibhost::Host& host, const char* who) {
  std::string display;
  if (quibhost::DisplayUnreachable(host, &display)) {
    fprintf(stderr, "%s: the display %s cannot be opened: the input method's windows are drawn off-screen, where no one sees them\n",
            who, display.c_str());
  }
}

// `quib type --windows`: the editor over an application window of the
// system side.
int TypeInWindow(quibhost::Host& host, const std::string& user, const std::vector<QbImeOption>& options, bool haveAt,
                 int atX, int atY, const std::string& snapshot) {
  NoteUnreachableDisplay(host, "quib type");
  ImeWithTempFolder ime(host);
  if (!ime.Open(host, user, "type", options)) return kExitFailure;
  quibhost::ImeClient& client = ime.client;
  // The application window is what the user types into: the terminal's
  // own window with the caret on its last line, or a window from the point
  // of --at to the screen's far edges (where the system side cuts it) with
  // the caret at that point. The composition's lines wrap inside it.
  quibhost::ScreenRect window{atX, atY, atX + kPastTheScreen, atY + kPastTheScreen};
  int x = atX, y = atY;
  const char* terminal = getenv("WINDOWID");
  if (!haveAt && terminal != nullptr && quibhost::TerminalWindowRect(terminal, &window)) {
    x = window.left;
    y = window.bottom - kCaretHeight;
    haveAt = true;
  }
  if (haveAt) {
    client.SetWindow(window.left, window.top, window.right, window.bottom);
    client.SetCaret(x, y, x + 1, y + kCaretHeight);
  }
  // The window starts in Japanese input, as an application asks for it.
  client.SetOpen(true);
  const int status = quibhost::RunTypeFrontEnd(client, STDIN_FILENO, STDOUT_FILENO, snapshot);
  client.Close();
  // The last picture shows what the input method leaves on the screen once
  // its window is gone.
  std::string why;
  if (status == 0 && !snapshot.empty() && !client.Snapshot(snapshot, &why)) {
    fprintf(stderr, "quib type: the picture of the screen cannot be written to %s: %s\n", snapshot.c_str(), why.c_str());
    return kExitFailure;
  }
  return status;
}

int Type(VerbContext& context) {
  std::string user, desktop, snapshot;
  bool windows = false, haveAt = false;
  int atX = 0, atY = 0;
  std::vector<QbImeOption> options;
  const std::vector<std::string>& args = context.args;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool valued = arg == "--user" || arg == "--set" || arg == "--desktop" || arg == "--at" || arg == "--snapshot";
    if (valued && (i + 1 >= args.size() || args[i + 1].empty())) {
      return UsageError("type", arg + " needs " +
                                    (arg == "--set"  ? "NAME=VALUE"
                                     : arg == "--at" ? "a point X,Y"
                                     : arg == "--desktop" ? "a folder"
                                                          : "a file name"));
    }
    if (arg == "--user") {
      user = args[++i];
    } else if (arg == "--set") {
      std::string name, error;
      QbImeOption option;
      if (!ParseOptionRequest(args[++i], &name, &option, &error)) return UsageError("type", error);
      options.push_back(option);
    } else if (arg == "--desktop") {
      desktop = args[++i];
    } else if (arg == "--windows") {
      windows = true;
    } else if (arg == "--at") {
      if (!quibhost::ParseScreenPoint(args[i + 1], &atX, &atY)) {
        return UsageError("type", "--at needs a point X,Y, not" + quibhost::Described(args[i + 1], false));
      }
      haveAt = true;
      ++i;
    } else if (arg == "--snapshot") {
      snapshot = args[++i];
    } else {
      return UsageError("type", IsOption(arg) ? UnknownOption(arg) : "takes no argument" + quibhost::Described(arg, false));
    }
  }
  // The window's input method keeps no desktop, and only it has windows
  // to place or picture.
  if ((windows && !desktop.empty()) || (!windows && (haveAt || !snapshot.empty() || !options.empty()))) {
    fprintf(stderr, "quib type: --set, --at and --snapshot go with --windows, --desktop without it\n");
    return kExitUsage;
  }
  quibhost::Host& host = context.host;
  if (!LoadLibraries(host, "type")) return kExitFailure;
  if (windows) return TypeInWindow(host, user, options, haveAt, atX, atY, snapshot);
  quibhost::SessionDictionaries dictionaries;
  quibhost::ConvertSession session(host);
  std::string error;
  if (!desktop.empty() && !MakePrivateFolder(desktop, &error)) {
    fprintf(stderr, "quib type: desktop folder %s\n", error.c_str());
    return kExitFailure;
  }
  if ((!desktop.empty() && !session.OpenDesktop(desktop, &error)) ||
      !OpenWithReference(host, session, user, "quib type", &dictionaries, &error)) {
    fprintf(stderr, "quib type: %s\n", error.c_str());
    return kExitFailure;
  }
  NoteDamagedHistories(session, "quib type");
  const int status = quibhost::RunTypeFrontEnd(session, STDIN_FILENO, STDOUT_FILENO);
  // What the session learned last is saved as it closes.
  session.Close();
  bool saved = true;
  if (status == 0 && session.LearningLost(&error)) {
    fprintf(stderr, "quib type: what is learned cannot be saved: %s\n", error.c_str());
    saved = false;
  }
  if (!SaveDesktop(session, "quib type")) saved = false;
  return status == 0 && !saved ? kExitFailure : status;
}

// ----- quib ime ----------------------------------------------------------------

// Opens an application window of the system side on the libraries, types
// the keys on the 106-key keyboard and prints after each what the input
// method did: the messages, the composition, the result, the open
// candidate lists, the guide line and the modes.
int Ime(VerbContext& context) {
  const std::vector<std::string>& args = context.args;
  std::vector<std::string> names;
  std::vector<quibhost::WindowsKey> keys;
  std::string document, user;
  long cursor = -1;
  bool haveDocument = false, menu = false;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--menu") {
      menu = true;
    } else if (args[i] == "--user" && i + 1 < args.size()) {
      user = args[++i];
    } else if (args[i] == "--document" && i + 1 < args.size()) {
      document = args[++i];
      haveDocument = true;
    } else if (args[i] == "--cursor" && i + 1 < args.size()) {
      char* end = nullptr;
      cursor = std::strtol(args[++i].c_str(), &end, 10);
      if (end == args[i].c_str() || *end != 0 || cursor < 0) {
        return UsageError("ime", "--cursor needs a number of characters");
      }
    } else if (args[i] == "--user" || args[i] == "--document" || args[i] == "--cursor") {
      return UsageError("ime", args[i] + " needs " + (args[i] == "--cursor" ? "a number" : args[i] == "--user" ? "a file name" : "a text"));
    } else if (args[i].compare(0, 2, "--") == 0) {
      return UsageError("ime", UnknownOption(args[i]));
    } else {
      quibhost::WindowsKey key;
      std::string error;
      if (!quibhost::ParseWindowsKeyName(args[i], &key, &error)) return UsageError("ime", error);
      names.push_back(args[i]);
      keys.push_back(key);
    }
  }
  if (keys.empty() && !menu) return UsageError("ime", "name at least one key");
  if (cursor >= 0 && !haveDocument) return UsageError("ime", "--cursor goes with --document");
  if (haveDocument && !quibhost::IsUtf8(document)) {
    fprintf(stderr, "quib ime: the document is not UTF-8\n");
    return kExitUsage;
  }
  const std::u16string text = quibhost::Utf8ToUtf16(document);
  if (cursor > static_cast<long>(text.size())) {
    fprintf(stderr, "quib ime: --cursor is past the document's %zu characters\n", text.size());
    return kExitUsage;
  }
  quibhost::Host& host = context.host;
  if (!LoadLibraries(host, "ime")) return kExitFailure;
  NoteUnreachableDisplay(host, "quib ime");
  ImeWithTempFolder ime(host);
  if (!ime.Open(host, user, "ime")) return kExitFailure;
  quibhost::ImeClient& client = ime.client;
  if (haveDocument) client.SetDocument(text, cursor < 0 ? static_cast<int>(text.size()) : static_cast<int>(cursor));
  // The window starts in Japanese input, as an application asks for it.
  client.SetOpen(true);
  client.TakeMessages();
  // A menu that a key opens takes the keys after it, as at a keyboard, and
  // closes when they end.
  size_t next = 0;
  std::vector<std::string> toMenu;
  client.KeysWhileWaiting([&](quibhost::WindowsKey* key) {
    if (next >= keys.size()) return 0;
    toMenu.push_back(names[next]);
    *key = keys[next++];
    return 1;
  });
  while (next < keys.size()) {
    const size_t i = next++;
    toMenu.clear();
    const bool taken = client.Type(keys[i]);
    printf("%s: %s\n", names[i].c_str(), taken ? "taken" : "passed to the window");
    for (const std::string& name : toMenu) printf("%s: to the menu\n", name.c_str());
    std::string line = "  messages";
    for (const QbImeMessage& m : client.TakeMessages()) line += " " + quibhost::MessageName(m) + (m.toUIWindow ? "*" : "");
    printf("%s\n", line.c_str());
    const quibhost::ImeComposition c = client.Composition();
    std::string attributes, clauses;
    for (unsigned char a : c.attributes) {
      char hex[4];
      snprintf(hex, sizeof hex, "%02X", a);
      attributes += hex;
    }
    for (unsigned offset : c.clauses) clauses += (clauses.empty() ? "" : ",") + std::to_string(offset);
    printf("  composition \"%s\" attributes %s clauses %s cursor %d reading \"%s\"\n",
           Shown(reinterpret_cast<const WCHAR*>(c.text.c_str()), c.text.size()).c_str(),
           attributes.empty() ? "-" : attributes.c_str(), clauses.empty() ? "-" : clauses.c_str(), c.cursor,
           Shown(reinterpret_cast<const WCHAR*>(c.reading.c_str()), c.reading.size()).c_str());
    printf("  result \"%s\"\n", Shown(reinterpret_cast<const WCHAR*>(c.result.c_str()), c.result.size()).c_str());
    for (const quibhost::ImeCandidateList& l : client.CandidateLists()) {
      std::string page;
      for (const std::u16string& s : l.page) {
        page += (page.empty() ? "\"" : " \"") + Shown(reinterpret_cast<const WCHAR*>(s.c_str()), s.size()) + "\"";
      }
      printf("  list %u: count %u, selection %u, page start %u, page size %u [%s]\n", l.index, l.count,
             l.selection, l.pageStart, l.pageSize, page.c_str());
    }
    const std::u16string guide = client.GuideLine();
    const QbImeStatus status = client.Status();
    printf("  guide \"%s\"\n", Shown(reinterpret_cast<const WCHAR*>(guide.c_str()), guide.size()).c_str());
    printf("  open %d, conversion 0x%X, sentence 0x%X\n", status.open, status.conversion, status.sentence);
  }
  if (menu) {
    std::vector<quibhost::ImeMenuItem> items;
    if (!client.MenuItems(&items)) {
      fprintf(stderr, "quib ime: the input method lists no menu\n");
      return kExitFailure;
    }
    printf("menu: %zu items\n", items.size());
    for (const quibhost::ImeMenuItem& item : items) {
      printf("  type 0x%X, state 0x%X, id %u \"%s\"\n", item.type, item.state, item.id,
             Shown(reinterpret_cast<const WCHAR*>(item.text.c_str()), item.text.size()).c_str());
    }
  }
  client.KeysWhileWaiting(nullptr);
  client.Close();
  return 0;
}

// ----- quib palette ------------------------------------------------------------

// Runs the click palette as its aux daemon does and commits each text it
// sends, printing it as `quib keys` prints a commit.
int Palette(VerbContext& context) {
  quibhost::PaletteRun run;
  const std::vector<std::string>& args = context.args;
  for (size_t i = 0; i < args.size(); i += 2) {
    int* target = args[i] == "--page" ? &run.page : args[i] == "--commits" ? &run.commits : nullptr;
    char* end = nullptr;
    long value = target && i + 1 < args.size() ? strtol(args[i + 1].c_str(), &end, 10) : -1;
    if (!target) return UsageError("palette", IsOption(args[i]) ? UnknownOption(args[i]) : "takes no argument" + quibhost::Described(args[i], false));
    if (!end || *end || value < 0 || (target == &run.page && value > 9)) {
      return UsageError("palette", args[i] + (target == &run.page ? " needs a page of 1 to 9" : " needs a count"));
    }
    *target = static_cast<int>(value);
  }
  quibhost::Host& host = context.host;
  const char* program = host.config().Get("ModulePath", "ClickPalette");
  const char* extension = host.config().Get("ModulePath", "ClickPaletteExtension");
  run.program = program ? program : "";
  run.extension = extension ? extension : "";
  if (!LoadLibraries(host, "palette")) return kExitFailure;
  const quibhost::CoreExports& core = host.core();
  QUIBOPENPARM parm;
  quibhost::DefaultOpenParm(&parm);
  void* session = core.CreateSession ? core.CreateSession(&parm, nullptr, nullptr, host.FileManager(), 0) : nullptr;
  QUIBCEPACKET packet = {};
  if (!session || !core.CommunicateSession(QUIBCE_REQ_KANJI_ON, session, &packet, nullptr)) {
    fprintf(stderr, "quib palette: no session on the core library\n");
    if (session) core.DestroySession(session);
    return kExitFailure;
  }
  run.onCommit = [&](const std::u16string& text) {
    // A palette's text is committed as the input method commits any text
    // from outside the engine: what is being composed is cancelled (key
    // function 243), and the text itself is the result, never typed into
    // the composition.
    packet = QUIBCEPACKET{};
    packet.wKeyCode = QUIBCE_KEY_FUNCTION | 243;
    unsigned kind = 0;
    if (core.CommunicateSession(QUIBCE_REQ_KEY, session, &packet, nullptr)) {
      kind = static_cast<unsigned>(packet.nResultKind) & 0xFFFF;
    }
    const std::string shown = Shown(reinterpret_cast<const WCHAR*>(text.c_str()), text.size());
    printf("commit \"%s\": kind 0x%X, result \"%s\"\n", shown.c_str(), kind, shown.c_str());
    fflush(stdout);
  };
  std::string error;
  int status = quibhost::RunPalette(run, &error);
  if (status != 0) fprintf(stderr, "quib palette: %s\n", error.c_str());
  core.DestroySession(session);
  return status == 0 ? 0 : kExitFailure;
}

// ----- quib dic --------------------------------------------------------------

// The options of `quib dic`: the reading and the other positional
// arguments, the system dictionaries (--dic, repeatable) and the user
// dictionary (--user).
struct DicArgs {
  std::vector<std::string> positional;
  std::vector<std::string> dics;
  std::string user;
  std::vector<std::string> comments;  // --comment KIND:TEXT[:SUBST...] (add only)
};

bool ParseDicArgs(const std::vector<std::string>& args, size_t from, DicArgs* out,
                  std::string* error) {
  for (size_t i = from; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--comment") {
      if (i + 1 >= args.size()) {
        *error = "--comment needs KIND:TEXT[:SUBSTITUTION...]";
        return false;
      }
      out->comments.push_back(args[++i]);
    } else if (arg == "--dic" || arg == "--user") {
      if (i + 1 >= args.size()) {
        *error = arg + " needs a file name";
        return false;
      }
      if (arg == "--dic") {
        out->dics.push_back(args[++i]);
      } else {
        out->user = args[++i];
      }
    } else if (IsOption(arg)) {
      *error = UnknownOption(arg);
      return false;
    } else {
      out->positional.push_back(arg);
    }
  }
  return true;
}

bool FileExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// Says that opening the user dictionary set a journal of another state of
// it aside, when it did.
void NoteStaleJournal(const std::string& user, const char* who) {
  const std::string note = quibhost::StaleJournalNote(user);
  if (!note.empty()) fprintf(stderr, "%s: %s\n", who, note.c_str());
}

// Tests a dictionary file through the engine; on failure prints why.
bool CheckDicFile(quibhost::DicTool& tool, const std::string& path, quibhost::DicFileState* state,
                  const char* verb) {
  std::string error;
  if (tool.Examine(path, state, &error)) return true;
  fprintf(stderr, "quib dic %s: %s\n", verb, error.c_str());
  return false;
}

// The system dictionaries of a command: those named with --dic, else the
// full system dictionary, else the small one (saying which on stderr).
bool SystemDics(quibhost::DicTool& tool, quibhost::Host& host, const DicArgs& args,
                const char* verb, std::vector<std::string>* paths) {
  const std::string folder = quibhost::ConfiguredFolder(host, "SystemdicDir");
  if (args.dics.empty()) {
    const std::string full = folder + "quib20.dic";
    const std::string small = folder + "quib20_small.dic";
    if (FileExists(full)) {
      fprintf(stderr, "quib dic %s: system dictionary %s\n", verb, full.c_str());
      paths->push_back(full);
    } else if (FileExists(small)) {
      fprintf(stderr,
              "quib dic %s: system dictionary %s (the small test dictionary: "
              "%s is not built; "
              "./run.sh builds it)\n",
              verb, small.c_str(), full.c_str());
      paths->push_back(small);
    } else {
      fprintf(stderr, "quib dic %s: no system dictionary: neither %s nor %s exists\n", verb,
              full.c_str(), small.c_str());
      return false;
    }
  } else {
    for (const std::string& name : args.dics) paths->push_back(quibhost::DictionaryPath(name, folder));
  }
  for (const std::string& path : *paths) {
    quibhost::DicFileState state;
    if (!CheckDicFile(tool, path, &state, verb)) return false;
    if (state == quibhost::DicFileState::kMissing) {
      fprintf(stderr, "quib dic %s: %s: no such dictionary file\n", verb, path.c_str());
      return false;
    }
    if (state == quibhost::DicFileState::kUser) {
      fprintf(stderr, "quib dic %s: %s is a user dictionary; name it with --user\n", verb,
              path.c_str());
      return false;
    }
  }
  return true;
}

// The reading of a command in reading code; false (with the reason) for
// anything but kana.
bool ReadingOf(const std::string& text, std::string* reading, std::string* error) {
  reading->clear();
  if (!quibhost::IsUtf8(text)) {
    *error = "the reading is not valid UTF-8 (" + std::to_string(text.size()) + " bytes)";
    return false;
  }
  if (text.empty() || !quibhost::KanaToReadingCode(quibhost::Utf8ToUtf16(text), reading)) {
    *error = "the reading" + quibhost::Described(text) + " is not written in hiragana or katakana";
    return false;
  }
  if (reading->size() > quibhost::kMaxReadingBytes) {
    *error = "the reading" + quibhost::Described(text) +
             " is longer than a dictionary key (32 kana and marks)";
    return false;
  }
  return true;
}

// Starts the engine for a dic verb: the libraries, the manager and the
// part-of-speech names.
bool StartDic(quibhost::Host& host, quibhost::DicTool& tool, const char* verb,
              std::vector<std::pair<DWORD, std::string>>* names) {
  std::string label = std::string("dic ") + verb;
  if (!LoadLibraries(host, label.c_str())) return false;
  std::string error;
  if (!tool.Start(&error) || !tool.PartOfSpeechNames(names, &error)) {
    fprintf(stderr, "quib dic %s: %s\n", verb, error.c_str());
    return false;
  }
  return true;
}

std::string PosName(const std::vector<std::pair<DWORD, std::string>>& names, DWORD number) {
  for (const auto& entry : names) {
    if (entry.first == number && !entry.second.empty()) return entry.second;
  }
  return number == 0 ? "-" : "#" + std::to_string(number);
}

int DicLookup(quibhost::Host& host, const std::vector<std::string>& all) {
  DicArgs args;
  std::string error;
  if (!ParseDicArgs(all, 1, &args, &error) || args.positional.size() != 1 ||
      !args.comments.empty()) {
    return UsageError("dic lookup", (!error.empty()            ? error
                                           : !args.comments.empty() ? std::string("--comment goes with add")
                                                                    : std::string("name one reading")));
  }
  std::string reading;
  if (!ReadingOf(args.positional[0], &reading, &error)) {
    fprintf(stderr, "quib dic lookup: %s\n", error.c_str());
    return kExitUsage;
  }
  quibhost::DicTool tool(host);
  std::vector<std::pair<DWORD, std::string>> names;
  if (!StartDic(host, tool, "lookup", &names)) return kExitFailure;
  std::vector<std::string> systems;
  if (!SystemDics(tool, host, args, "lookup", &systems)) return kExitFailure;
  std::string user;
  if (!args.user.empty()) {
    user = quibhost::DictionaryPath(args.user, quibhost::ConfiguredFolder(host, "UsersDir"));
    quibhost::DicFileState state;
    if (!CheckDicFile(tool, user, &state, "lookup")) return kExitFailure;
    if (state != quibhost::DicFileState::kUser) {
      fprintf(stderr, "quib dic lookup: %s: %s\n", user.c_str(),
              state == quibhost::DicFileState::kMissing ? "no such dictionary file"
                                                        : "not a user dictionary");
      return kExitFailure;
    }
  }
  // The words of the reading itself, then the verbs and adjectives whose
  // dictionary form it is (stored as stems).
  std::vector<quibhost::DicWord> words, stems;
  const bool looked = tool.OpenSet(user, systems, &error) && tool.Lookup(reading, &words, &error) &&
                     tool.LookupStems(reading, &stems, &error);
  NoteStaleJournal(user, "quib dic lookup");
  if (!looked) {
    fprintf(stderr, "quib dic lookup: %s\n", error.c_str());
    return kExitFailure;
  }
  tool.Close(&error);
  words.insert(words.end(), stems.begin(), stems.end());
  for (const quibhost::DicWord& word : words) {
    printf("%s\t%s\n", quibhost::Utf16ToUtf8(word.notation).c_str(),
           PosName(names, word.hinsi).c_str());
  }
  if (words.empty())
    fprintf(stderr, "quib dic lookup: no word reads %s\n", args.positional[0].c_str());
  return 0;
}

// A comment record from KIND:TEXT[:SUBSTITUTION...]: a kind 1 to 255, a
// text of at most 100 characters (may be empty) and at most five
// substitutions of 1 to 100 characters.
bool ParseComment(const std::string& spec, tagCMNTPAC* out, std::string* error) {
  std::vector<std::string> fields;
  for (size_t from = 0;;) {
    const size_t colon = spec.find(':', from);
    fields.push_back(spec.substr(from, colon == std::string::npos ? std::string::npos : colon - from));
    if (colon == std::string::npos) break;
    from = colon + 1;
  }
  *out = tagCMNTPAC{};
  const std::string& kind = fields[0];
  char* end = nullptr;
  const long k = kind.empty() ? 0 : strtol(kind.c_str(), &end, 10);
  if (fields.size() < 2 || kind.empty() || *end != 0 || k < 1 || k > 255) {
    *error = "a comment is KIND:TEXT[:SUBSTITUTION...] with a kind of 1 to 255";
    return false;
  }
  if (fields.size() > 2 + kCmntRelatedCount) {
    *error = "a comment takes at most five substitutions";
    return false;
  }
  out->wKind = static_cast<WORD>(k);
  for (size_t i = 1; i < fields.size(); ++i) {
    if (!quibhost::IsUtf8(fields[i])) {
      *error = "a comment field is not valid UTF-8 (" + std::to_string(fields[i].size()) + " bytes)";
      return false;
    }
    const std::u16string text = quibhost::Utf8ToUtf16(fields[i]);
    // A line feed parts the lines of a comment; no other control code is
    // taken (an escape sequence would reach whatever shows the comment).
    if (std::any_of(text.begin(), text.end(), [](char16_t c) { return (c < 0x20 && c != u'\n') || c == 0x7F; })) {
      *error = i == 1 ? "the comment text holds a control character" : "a substitution holds a control character";
      return false;
    }
    if (text.size() > kCmntTextUnits - 1 || (i >= 2 && text.empty())) {
      *error = i == 1 ? "the comment text is longer than 100 characters"
                      : "a substitution is empty or longer than 100 characters";
      return false;
    }
    WCHAR* to = i == 1 ? out->wzCmnt : out->awzRelated[i - 2];
    std::copy(text.begin(), text.end(), to);
  }
  out->wRelatedCount = static_cast<WORD>(fields.size() - 2);
  return true;
}

int DicAdd(quibhost::Host& host, const std::vector<std::string>& all) {
  DicArgs args;
  std::string error;
  if (!ParseDicArgs(all, 1, &args, &error) || args.positional.size() != 3 || args.user.empty()) {
    return UsageError("dic add", (!error.empty()                  ? error
                                        : args.positional.size() != 3 ? std::string("name a reading, a notation and a part of speech")
                                                                      : std::string("--user names the dictionary to register in")));
  }
  std::string reading;
  if (!ReadingOf(args.positional[0], &reading, &error)) {
    fprintf(stderr, "quib dic add: %s\n", error.c_str());
    return kExitUsage;
  }
  if (!quibhost::IsUtf8(args.positional[1])) {
    fprintf(stderr, "quib dic add: the notation is not valid UTF-8 (%zu bytes)\n",
            args.positional[1].size());
    return kExitUsage;
  }
  const std::u16string notation = quibhost::Utf8ToUtf16(args.positional[1]);
  if (notation.empty()) {
    fprintf(stderr, "quib dic add: the notation is empty\n");
    return kExitUsage;
  }
  std::vector<tagCMNTPAC> comments(args.comments.size());
  for (size_t i = 0; i < args.comments.size(); ++i) {
    if (!ParseComment(args.comments[i], &comments[i], &error)) {
      fprintf(stderr, "quib dic add: %s\n", error.c_str());
      return kExitUsage;
    }
  }
  quibhost::DicTool tool(host);
  std::vector<std::pair<DWORD, std::string>> names;
  if (!StartDic(host, tool, "add", &names)) return kExitFailure;
  // The part of speech: a name of the registration list or its number.
  const std::string& pos = args.positional[2];
  DWORD hinsi = 0;
  for (const auto& entry : names) {
    if (entry.second == pos || std::to_string(entry.first) == pos) hinsi = entry.first;
  }
  if (hinsi == 0) {
    std::string known;
    for (const auto& entry : names) {
      if (!entry.second.empty()) known += " " + entry.second;
    }
    fprintf(stderr,
            "quib dic add: no part of speech%s; give a number 1 to 70 or "
            "one of:%s\n",
            quibhost::Described(pos).c_str(), known.c_str());
    return kExitUsage;
  }
  std::vector<std::string> systems;
  if (!SystemDics(tool, host, args, "add", &systems)) return kExitFailure;
  const std::string user = quibhost::DictionaryPath(args.user, quibhost::ConfiguredFolder(host, "UsersDir"));
  quibhost::DicFileState state;
  if (!CheckDicFile(tool, user, &state, "add")) return kExitFailure;
  if (state == quibhost::DicFileState::kSystem) {
    fprintf(stderr, "quib dic add: %s is a system dictionary, not a user dictionary\n",
            user.c_str());
    return kExitFailure;
  }
  if (state == quibhost::DicFileState::kMissing) {
    // The configured user folder is made as session-check makes it.
    const std::string users = quibhost::ConfiguredFolder(host, "UsersDir");
    if (!users.empty() && user.compare(0, users.size(), users) == 0 &&
        !MakePrivateFolder(users.substr(0, users.size() - 1), &error)) {
      fprintf(stderr, "quib dic add: user folder %s\n", error.c_str());
      return kExitFailure;
    }
    if (!tool.MakeUserDic(user, &error)) {
      fprintf(stderr, "quib dic add: %s\n", error.c_str());
      return kExitFailure;
    }
    fprintf(stderr, "quib dic add: made the user dictionary %s\n", user.c_str());
  }
  const bool registered = tool.OpenSet(user, systems, &error) && tool.Register(reading, notation, hinsi, &error);
  NoteStaleJournal(user, "quib dic add");
  if (!registered) {
    fprintf(stderr, "quib dic add: %s\n", error.c_str());
    return kExitFailure;
  }
  printf("%s\t%s\t%s: registered in %s\n", args.positional[0].c_str(), args.positional[1].c_str(),
         PosName(names, hinsi).c_str(), user.c_str());
  for (size_t i = 0; i < comments.size(); ++i) {
    if (!tool.AddComment(reading, notation, hinsi, comments[i], &error)) {
      fprintf(stderr, "quib dic add: %s\n", error.c_str());
      return kExitFailure;
    }
    printf("comment %s: added\n", args.comments[i].c_str());
  }
  return 0;
}

int Dic(VerbContext& context) {
  const std::vector<std::string>& args = context.args;
  if (!args.empty() && args[0] == "lookup") return DicLookup(context.host, args);
  if (!args.empty() && args[0] == "add") return DicAdd(context.host, args);
  if (args.empty()) return UsageError("dic", "name lookup or add");
  return UsageError("dic", (IsOption(args[0]) ? UnknownOption(args[0]) : "no command" + quibhost::Described(args[0], false)) +
                               "; the commands are lookup and add");
}

// The exports of the reference results the ref verb reads.
struct ReferenceExports {
  int (*GetDicCount)(void* handle, int language) = nullptr;
  int (*GetDic)(void* handle, int language, int index, char* name, DWORD* use) = nullptr;
  int (*IsThereResultInThisDic)(void* handle, const char* dicName) = nullptr;
  int (*GetDicTitle)(void* handle, int language, int index, WCHAR* out) = nullptr;
  int (*GetDicType)(void* handle, int language, int index, char* name, int nameLength, char* title,
                    int titleLength) = nullptr;
  int (*GetRecordLengthW2)(void* handle, int language, const char* dicName) = nullptr;
  int (*GetRecordW2)(void* handle, int language, const char* dicName, WCHAR* buffer,
                     int size) = nullptr;

  bool Load(const quibhost::Host& host) {
    bool all = true;
    const auto bind = [&](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(host.CoreSymbol(name));
      all = all && fn != nullptr;
    };
    bind(GetDicCount, "DRMIF_GetDicCount");
    bind(GetDic, "DRMIF_GetDic");
    bind(IsThereResultInThisDic, "DRMIF_IsThereResultInThisDic");
    bind(GetDicTitle, "DRMIF_GetDicTitle");
    bind(GetDicType, "DRMIF_GetDicType");
    bind(GetRecordLengthW2, "DRMIF_GetRecordLengthW2");
    bind(GetRecordW2, "DRMIF_GetRecordW2");
    return all;
  }
};

// Request 828 for a free keyword, or for slot `slot` of the clause or the
// open list without one; the reference interface when it found something.
void* ConsultReference(quibhost::ConvertSession& session, const std::u16string* keyword,
                       unsigned short slot) {
  QUIBCEPACKET packet = {};
  packet.wArg[0] = slot;
  packet.wArg[6] = 0xFFFF;  // no joined clauses
  if (keyword != nullptr) packet.pArg[3] = const_cast<char16_t*>(keyword->c_str());
  if (!session.Request(QUIBCE_REQ_CONSULT_DRM_DIC, &packet) || packet.wArg[6] == 0) {
    return nullptr;
  }
  return packet.pDrmIF;
}

// The title a dictionary of the list is registered under, else the one its
// file carries.
std::u16string DictionaryTitle(void* handle, const ReferenceExports& drm, int language, int index) {
  char name[260] = {};
  char registered[260] = {};
  drm.GetDicType(handle, language, index, name, sizeof name, registered, sizeof registered);
  if (registered[0] != 0) return quibhost::Utf8ToUtf16(registered);
  WCHAR title[260] = {};
  drm.GetDicTitle(handle, language, index, title);
  return reinterpret_cast<const char16_t*>(title);
}

// The titles of the reference dictionaries that hold the last result, with
// each one's entry when `entries` is given.
std::vector<std::u16string> ReferenceHits(void* handle, const ReferenceExports& drm,
                                          std::vector<std::u16string>* entries) {
  std::vector<std::u16string> titles;
  for (int language = 0; language < 2; ++language) {
    for (int i = 0, n = drm.GetDicCount(handle, language); i < n; ++i) {
      char name[260] = {};
      DWORD use = 0;
      if (!drm.GetDic(handle, language, i, name, &use) ||
          !drm.IsThereResultInThisDic(handle, name)) {
        continue;
      }
      const std::u16string title = DictionaryTitle(handle, drm, language, i);
      if (entries == nullptr) {
        titles.push_back(title);
        continue;
      }
      const int length = drm.GetRecordLengthW2(handle, language, name);
      std::u16string entry(static_cast<size_t>(std::max(length, 0)) + 1, u'\0');
      drm.GetRecordW2(handle, language, name, &entry[0], static_cast<int>(entry.size()));
      entry.resize(std::char_traits<char16_t>::length(entry.c_str()));
      // A dictionary whose engine gives no UTF-16 text (a record/index
      // one) is listed with its title alone.
      titles.push_back(title);
      entries->push_back(entry);
    }
  }
  return titles;
}

// Prints, for each reference dictionary that holds the last result, its
// title and the entry under `label`; false when none does.
bool PrintEntries(void* handle, const ReferenceExports& drm, const std::string& label) {
  if (handle == nullptr) return false;
  std::vector<std::u16string> entries;
  const std::vector<std::u16string> titles = ReferenceHits(handle, drm, &entries);
  for (size_t i = 0; i < titles.size(); ++i) {
    std::u16string entry = entries[i];
    // Every line of the entry indented under its dictionary.
    for (size_t at = 0; (at = entry.find(u'\n', at)) != std::u16string::npos; at += 3) {
      entry.replace(at, 1, u"\n  ");
    }
    printf("%s: %s\n", label.c_str(), quibhost::Utf16ToUtf8(titles[i]).c_str());
    if (!entry.empty()) printf("  %s\n", quibhost::Utf16ToUtf8(entry).c_str());
  }
  return !titles.empty();
}

// Converts `reading`, prints the entries of its focused clause (searched at
// once), then opens the clause's candidate list, waits for the background
// run over it and prints each candidate with the titles of the dictionaries
// that hold it. False when the clause is found nowhere.
bool PrintConversionReference(quibhost::ConvertSession& session, const ReferenceExports& drm,
                              const std::string& reading, std::string* error) {
  std::vector<quibhost::KeyPress> keys;
  std::vector<std::u16string> clauses;
  if (!quibhost::KeysOfReading(reading, &keys, error) ||
      !session.TypeAndConvert(keys, &clauses, error)) {
    return false;
  }
  const std::string clause = quibhost::Utf16ToUtf8(clauses[0]);
  const bool found = PrintEntries(ConsultReference(session, nullptr, 0), drm, clause);
  if (!found) *error = clause + ": found in no reference dictionary";
  std::vector<std::u16string> candidates;
  if (!session.OpenCandidateList() || !session.CandidateList(&candidates, nullptr)) {
    session.Cancel();
    if (found) *error = "the candidate list of " + clause + " could not be read";
    return false;
  }
  // Reading the list started the run; request 831 tells its status, and a
  // finished run (3 or 4) is what request 828 then reports slot by slot.
  // The wait is bounded like the session's own wait for the worker.
  for (int waited = 0; waited < 10000; waited += 5) {
    QUIBCEPACKET packet = {};
    if (!session.Request(QUIBCE_REQ_CHECK_DRM_MODE, &packet)) break;
    const short status = static_cast<short>(packet.wArg[3]);
    if (status == 3 || status == 4 || status < 0) break;
    usleep(5000);
  }
  printf("candidates of %s:\n", clause.c_str());
  for (size_t i = 0; i < candidates.size(); ++i) {
    std::string line = "  " + quibhost::Utf16ToUtf8(candidates[i]);
    if (void* handle = ConsultReference(session, nullptr, static_cast<unsigned short>(i))) {
      for (const std::u16string& title : ReferenceHits(handle, drm, nullptr)) {
        line += (line.find('\t') == std::string::npos ? "\t" : ", ") + quibhost::Utf16ToUtf8(title);
      }
    }
    printf("%s\n", line.c_str());
  }
  session.Cancel();
  return found;
}

int Ref(VerbContext& context) {
  std::vector<std::string> args = context.args;
  const bool convert = !args.empty() && args[0] == "--convert";
  if (convert) args.erase(args.begin());
  for (const std::string& word : args) {
    if (IsOption(word)) return UsageError("ref", UnknownOption(word));
  }
  if (args.empty()) return UsageError("ref", convert ? "--convert needs a reading" : "name at least one word");
  if (convert && args.size() != 1) return UsageError("ref", "--convert takes one reading");
  for (const std::string& word : args) {
    if (word.empty() || !quibhost::IsUtf8(word) || word[0] == '-') {
      fprintf(stderr, "quib ref: not a word:%s\n", quibhost::Described(word).c_str());
      return kExitUsage;
    }
  }
  quibhost::Host& host = context.host;
  if (!LoadLibraries(host, "ref")) return kExitFailure;
  ReferenceExports drm;
  if (!drm.Load(host)) {
    fprintf(stderr, "quib ref: the core library lacks the reference exports\n");
    return kExitFailure;
  }
  quibhost::SessionDictionaries dictionaries;
  quibhost::ConvertSession session(host);
  std::string error;
  if (!quibhost::DefaultDictionaries(host, "", "quib ref", &dictionaries, &error) ||
      !quibhost::ReferenceDictionaries(host, &dictionaries, &error) ||
      !session.Open(dictionaries, &error)) {
    fprintf(stderr, "quib ref: %s\n", error.c_str());
    return kExitFailure;
  }
  if (convert) {
    if (!PrintConversionReference(session, drm, args[0], &error)) {
      fprintf(stderr, "quib ref: %s\n", error.c_str());
      return kExitFailure;
    }
    return 0;
  }
  int status = 0;
  for (const std::string& word : args) {
    const std::u16string keyword = quibhost::Utf8ToUtf16(word);
    if (!PrintEntries(ConsultReference(session, &keyword, 0), drm, word)) {
      // A long word, or one with control characters, is named by its length.
      const std::string described = quibhost::Described(word, false);
      const std::string named = described.rfind(" of ", 0) == 0 ? "the word" + described : described.substr(1);
      fprintf(stderr, "quib ref: %s: found in no reference dictionary\n", named.c_str());
      status = kExitFailure;
    }
  }
  return status;
}

const Verb kVerbs[] = {
    {"convert",
     "[--candidates N [--readings]] [--clauses] [--session-width] [--key-pause MS] "
     "[--set NAME=VALUE]... [--no-learn | --user FILE] READING... | -",
     "convert readings and print the committed text of each",
     "converts each reading (kana or romaji, with any symbols, digits and letters) in one "
     "session, typed as keys, converted and committed through the exports as a host does, and "
     "prints the committed text, a line each; - reads one reading a line from standard input and "
     "answers each at once. --clauses puts | between the clauses; --candidates N follows each "
     "answer with a line per clause holding its first N candidates (its own kana in hiragana and "
     "katakana among them), and --readings names each clause's reading there; --session-width "
     "leaves letters, digits and symbols in the width the session gives them; --key-pause MS "
     "types as a person does (MS of idle before every key of a line but its first) and follows "
     "each answer with a time line (the line's requests, pauses and the host's set-up left "
     "out); --set NAME=VALUE "
     "sends an option request to every session it opens (AUTO_REC_MODE=0: no recovery of "
     "typing slips); --no-learn "
     "converts each reading in a fresh session, so that none learns from what another "
     "committed; --user FILE converts with that user dictionary and learns into it (without it "
     "nothing is kept after the run)",
     Convert},
    {"type",
     "[--user FILE] [--desktop DIR] | --windows [--user FILE] [--set NAME=VALUE]... [--at X,Y] "
     "[--snapshot FILE.png]",
     "an editor in the terminal: type, convert, choose candidates, commit",
     "an editor in the terminal over one session (the verb when none is given on a terminal). "
     "Keys: romaji or kana type the reading; Space converts and steps through the candidates; "
     "Enter commits; a digit chooses that candidate of the open list and commits up to the "
     "clause in focus; Left and Right shorten and "
     "lengthen the clause in focus; Shift+Right and Ctrl+Right (Shift+Left, Ctrl+Left) move the "
     "focus; Down commits up to the clause in focus; Escape cancels; Backspace takes back the "
     "clause's conversion; F6, F7 and F8 turn the clause into hiragana, katakana and half-width "
     "katakana, F9 and F10 into the letters as typed, full and half width; Ctrl-C copies the side "
     "candidate, as the key table says. The screen is drawn on the terminal (/dev/tty, else "
     "standard error) and standard output holds only the typed text: Ctrl-D, the end of the "
     "input or SIGINT, SIGTERM or SIGHUP ends the editor and prints the text committed in the "
     "session followed by the composition not yet committed, as shown (it is printed, not "
     "committed: nothing is learned from it); after a signal the exit code is 128 and its "
     "number. "
     "docs/keys.md lists every key of the session's key table. With --windows, the keys go to "
     "an application window of the input method as `quib ime` types them, every session of the "
     "input method starts with the option requests --set names as `quib keys` does "
     "(INCREMENTAL_MODE=1: the incremental candidates), and its windows open at the terminal "
     "window's lower left (WINDOWID) or at X,Y; the terminal's Menu key lists the items of the "
     "input method's menu with their numbers and opens a line for the number of one; --snapshot writes the window layer's picture "
     "of the screen to FILE.png after every key and every change",
     Type},
    {"keys", "[--user FILE] [--desktop DIR] [--set NAME=VALUE]... KEYS...",
     "send named keys to a session and print each answer",
     "sends keys to a new session on the configured dictionaries (a, space, enter, F7, "
     "shift+right, ctrl+pagedown, U+5B57, 0x032F ...) after the option requests of --set (a "
     "request's name without QUIBCE_REQ_SET_, such as SPELL_CHECK_MODE=1) and prints each "
     "answer with the mode text and guide line, the clauses and cursor, the side candidates and "
     "the open candidate list after it; with --desktop, what is committed is kept in the "
     "histories of a desktop on DIR",
     Keys},
    {"ime", "[--user FILE] [--document TEXT --cursor N] [--menu] KEYS...",
     "type keys into an application window of the input method",
     "types keys into an application window of the input method as the system would (the key "
     "names of keys, on the Japanese 106-key keyboard) and prints after each the messages it "
     "caused ('*': handed to the input method's window), the composition with its attributes, "
     "clauses and cursor, the result, the open candidate lists, the guide line and the modes; "
     "with --document, the window answers reconversion from TEXT with the cursor at N; with "
     "--menu, the items of the input method's top menu follow the keys (alone, it lists them)",
     Ime},
    {"dic", "lookup READING | add READING NOTATION POS --user FILE",
     "look a reading up in the dictionaries, or register a word",
     "lookup READING [--dic FILE]... [--user FILE] prints the words of a reading (hiragana or "
     "katakana), a line each with the notation and the part of speech, in the order the "
     "dictionary lists them (the order its candidates start from before learning and context), "
     "then the verbs and adjectives whose dictionary form the reading is. add READING NOTATION "
     "POS --user FILE [--dic FILE]... [--comment KIND:TEXT[:SUBST...]]... registers a word in a "
     "user dictionary, made when missing; POS is a name of the word-registration list (名詞, "
     "カ行五段, 形容詞, ...) or its number 1 to 70",
     Dic},
    {"ref", "WORD... | --convert READING",
     "look words up in the reference dictionaries",
     "looks words up in the reference dictionaries and prints each one's entries with the "
     "dictionaries' titles; with --convert, converts a reading, prints the entries of its first "
     "clause and then that clause's candidates, each with the dictionaries that hold it",
     Ref},
    {"palette", "[--page N] [--commits N]", "open the click palette and commit what is clicked",
     "opens the click palette (--page: 1 hiragana ... 9 face marks) and commits every text "
     "clicked in it into a session, printing each; ends when the palette is closed or after "
     "--commits texts",
     Palette},
    {"host-check", "", "load both libraries and call their set-up exports",
     "loads both libraries and calls their set-up exports, naming each (a developer's check)",
     HostCheck},
    {"session-check", "", "open a desktop and a session and close both",
     "opens a desktop on the user folder, makes and reads a session, closes both (a developer's "
     "check)",
     SessionCheck},
};

// Appends `text` to `out` wrapped at kHelpWidth columns, every line after
// the first indented by `indent` spaces (the first starts at column
// `column`). Widths count characters, a wide one as two.
constexpr size_t kHelpWidth = 80;

size_t ColumnsOf(const std::string& word) {
  size_t columns = 0;
  for (size_t i = 0; i < word.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(word[i]);
    if ((c & 0xC0) == 0x80) continue;  // continuation byte
    columns += c >= 0xE0 ? 2 : 1;       // three-byte UTF-8 here is CJK
  }
  return columns;
}

void AppendWrapped(std::string* out, const std::string& text, size_t column, size_t indent) {
  size_t at = column;
  size_t i = 0;
  bool first = true;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    size_t end = text.find(' ', i);
    if (end == std::string::npos) end = text.size();
    if (end == i) break;
    const std::string word = text.substr(i, end - i);
    const size_t width = ColumnsOf(word);
    if (!first && at + 1 + width > kHelpWidth) {
      *out += "\n" + std::string(indent, ' ');
      at = indent;
    } else if (!first) {
      *out += ' ';
      ++at;
    }
    *out += word;
    at += width;
    first = false;
    i = end;
  }
  *out += '\n';
}

std::string VerbHelp(const Verb& verb, bool whole) {
  std::string out;
  const std::string head = std::string("quib ") + verb.name;
  if (whole) {
    out += "usage: ";
    AppendWrapped(&out, head + (*verb.usage ? " " : "") + verb.usage, 7, 7 + head.size() + 1);
    out += "\n";
    AppendWrapped(&out, verb.details, 0, 0);
    if (verb.run == Type) out += std::string("\n") + quibhost::kSessionKeysHelp;
  } else {
    out += "  ";
    AppendWrapped(&out, head.substr(5) + (*verb.usage ? " " : "") + verb.usage, 2,
                  2 + head.size() - 5 + 1);
    out += "      ";
    AppendWrapped(&out, verb.summary, 6, 6);
  }
  return out;
}

void PrintHelp(FILE* out) {
  std::string text =
      "usage: quib [--config FILE] VERB [ARGS...]\n"
      "       quib --version | --help\n"
      "\n"
      "options:\n"
      "  --config FILE  ";
  AppendWrapped(&text, std::string("host configuration (default: $QUIB_CONFIG, else ") +
                           QUIB_DEFAULT_CONFIG + ")",
                17, 17);
  text +=
      "  --version      print the version\n"
      "  --help         print this help\n"
      "\n"
      "verbs:\n";
  fputs(text.c_str(), out);
  for (const Verb& verb : kVerbs) fputs(VerbHelp(verb, false).c_str(), out);
  fprintf(out, "\nquib VERB --help prints one verb's whole text.\n");
}

const Verb* FindVerb(const std::string& name) {
  for (const Verb& verb : kVerbs) {
    if (name == verb.name) return &verb;
  }
  return nullptr;
}

// The edits (a character put in, left out or changed, two neighbours
// swapped) that turn `a` into `b`.
size_t EditDistance(const std::string& a, const std::string& b) {
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j) {
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] != b[j - 1] ? 1 : 0)});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

// The verb a mistyped name most likely meant: the nearest within two
// edits, or the only verb the name begins; null when none is near.
const Verb* NearestVerb(const std::string& name) {
  const Verb* nearest = nullptr;
  size_t best = 3;
  for (const Verb& verb : kVerbs) {
    const size_t distance = EditDistance(name, verb.name);
    if (distance < best) {
      best = distance;
      nearest = &verb;
    }
  }
  if (nearest != nullptr || name.size() < 2) return nearest;
  for (const Verb& verb : kVerbs) {
    if (std::string(verb.name).compare(0, name.size(), name) != 0) continue;
    if (nearest != nullptr) return nullptr;
    nearest = &verb;
  }
  return nearest;
}

int UsageError(const std::string& command, const std::string& what) {
  const std::string verb = command.substr(0, command.find(' '));
  const Verb* found = FindVerb(verb);
  std::string text = "quib " + command + ": ";
  AppendWrapped(&text, what, text.size(), 2);
  if (found != nullptr) {
    const std::string head = "quib " + verb;
    text += "usage: ";
    AppendWrapped(&text, head + (*found->usage ? " " : "") + found->usage, 7, 7 + head.size() + 1);
  }
  fputs(text.c_str(), stderr);
  return kExitUsage;
}

// Makes sure standard input, output and error are open: a closed one would
// be taken by the next file the run opens (a dictionary receiving the
// answers as its bytes). One that was closed is held by /dev/null; true
// for each in `closed`.
void HoldStandardStreams(bool closed[3]) {
  for (int fd = 0; fd < 3; ++fd) {
    closed[fd] = fcntl(fd, F_GETFD) < 0 && errno == EBADF;
    if (!closed[fd]) continue;
    const int held = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (held >= 0 && held != fd) {
      dup2(held, fd);
      close(held);
    }
  }
}

// The verb's status once its output is written: answers that could not be
// written (a full disk, a closed output) fail the run, which says so.
int FinishOutput(const std::string& who, int status, bool closed) {
  errno = 0;
  bool failed = fflush(stdout) != 0;
  int cause = errno;
  failed = ferror(stdout) || failed;
  if (fclose(stdout) != 0 && !failed) {
    failed = true;
    cause = errno;
  }
  if (!closed && !failed) return status;
  if (cause == 0) cause = g_outputError;
  fprintf(stderr, "%s: standard output cannot be written: %s\n", who.c_str(),
          closed ? "it is closed" : cause != 0 ? quibhost::FileErrorText(cause).c_str() : "a write failed");
  return status == 0 ? kExitFailure : status;
}

}  // namespace

int main(int argc, char** argv) {
  bool closed[3];
  HoldStandardStreams(closed);
  g_stdinClosed = closed[0];
  std::string config_path;
  int i = 1;
  for (; i < argc && argv[i][0] == '-'; ++i) {
    std::string arg = argv[i];
    if (arg == "--version") {
      printf("quib %s\n", QUIB_VERSION);
      return FinishOutput("quib", 0, closed[1]);
    }
    if (arg == "--help" || arg == "-h") {
      PrintHelp(stdout);
      return FinishOutput("quib", 0, closed[1]);
    }
    if (arg == "--config") {
      if (i + 1 >= argc) {
        fprintf(stderr, "quib: --config needs a file name\n");
        return kExitUsage;
      }
      config_path = argv[++i];
    } else if (arg.compare(0, 9, "--config=") == 0) {
      config_path = arg.substr(9);
    } else {
      fprintf(stderr, "quib: unknown option%s (see quib --help)\n",
              quibhost::Described(arg, false).c_str());
      return kExitUsage;
    }
  }
  // On a terminal, `quib` alone is the editor.
  const bool interactive = i >= argc && isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
  if (i >= argc && !interactive) {
    PrintHelp(stderr);
    return kExitUsage;
  }
  const Verb* verb = FindVerb(interactive ? "type" : argv[i]);
  if (!verb) {
    const Verb* nearest = NearestVerb(argv[i]);
    fprintf(stderr, "quib: unknown verb%s%s (see quib --help)\n",
            quibhost::Described(argv[i], false).c_str(),
            nearest != nullptr ? (std::string("; did you mean ") + nearest->name + "?").c_str() : "");
    return kExitUsage;
  }
  for (int k = i + 1; k < argc; ++k) {
    if (strcmp(argv[k], "--help") == 0 || strcmp(argv[k], "-h") == 0) {
      fputs(VerbHelp(*verb, true).c_str(), stdout);
      return FinishOutput(std::string("quib ") + verb->name, 0, closed[1]);
    }
  }
  if (config_path.empty()) config_path = quibhost::DefaultConfigPath();

  quibhost::Host host;
  std::string error;
  if (!host.LoadConfig(config_path, &error)) {
    fprintf(stderr, "quib: %s\n", error.c_str());
    return kExitFailure;
  }
  std::vector<std::string> args;
  if (!interactive) args.assign(argv + i + 1, argv + argc);
  VerbContext context{host, args};
  return FinishOutput(std::string("quib ") + verb->name, verb->run(context), closed[1]);
}
