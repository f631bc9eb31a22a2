// The `quib` command line: runs the libraries through the development host.
//
//   quib [--config FILE] VERB [ARGS...]
//
// Every verb is one row of kVerbs; a verb gets a Host whose configuration is
// already loaded. Errors go to stderr in plain words; the exit code is 0 on
// success, 1 when the work failed and 2 for a wrong command line.
#include <errno.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/key_names.h"
#include "host/quibhost.h"

namespace {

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
  const char* summary;  // one line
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
    fprintf(stderr, "quib host-check: takes no arguments\n");
    return kExitUsage;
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
    fprintf(stderr, "quib session-check: takes no arguments\n");
    return kExitUsage;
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

  // Both histories are kept, as a desktop of an ordinary input context does.
  const int kSaveBoth = 3;
  void* desktop = core.OpenDesktop(folder.c_str(), host.FileManager(), kSaveBoth);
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
      "status: %d; input characters up to %u, space key %u, romaji recovery %u, "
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

// Text for a report line: printable as it is, control characters escaped.
std::string Shown(const WCHAR* text, size_t length) {
  if (text == nullptr) return "";
  std::u16string units;
  for (size_t i = 0; i < length && text[i] != 0; ++i) units += text[i];
  std::string out;
  for (char c : quibhost::Utf16ToUtf8(units)) {
    if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(c));
      out += escaped;
    } else {
      out += c;
    }
  }
  return out;
}

int Keys(VerbContext& context) {
  if (context.args.empty()) {
    fprintf(stderr, "quib keys: name at least one key (see quib --help)\n");
    return kExitUsage;
  }
  std::vector<quibhost::KeyPress> keys;
  for (const std::string& name : context.args) {
    quibhost::KeyPress key;
    std::string error;
    if (!quibhost::ParseKeyName(name, &key, &error)) {
      fprintf(stderr, "quib keys: %s\n", error.c_str());
      return kExitUsage;
    }
    keys.push_back(key);
  }
  quibhost::Host& host = context.host;
  if (!LoadLibraries(host, "keys")) return kExitFailure;
  const quibhost::CoreExports& core = host.core();
  if (!core.CreateSession || !core.CommunicateSession || !core.DestroySession) {
    fprintf(stderr, "quib keys: the core library lacks the session exports\n");
    return kExitFailure;
  }
  // A session of its own, without a desktop: nothing typed here is kept.
  QUIBOPENPARM parm;
  quibhost::DefaultOpenParm(&parm);
  void* session = core.CreateSession(&parm, nullptr, nullptr, host.FileManager(), 0);
  if (!session) {
    fprintf(stderr, "quib keys: CreateSession failed\n");
    return kExitFailure;
  }
  const unsigned short kReqOn = 1, kReqKey = 352;
  QUIBCEPACKET packet = {};
  int ok = core.CommunicateSession(kReqOn, session, &packet, nullptr);
  printf("on: %s\n", ok ? "ok" : "failed");
  for (size_t i = 0; ok && i < keys.size(); ++i) {
    packet = QUIBCEPACKET{};
    packet.wKeyCode = keys[i].code;
    packet.wcDirectChar = keys[i].character;
    ok = core.CommunicateSession(kReqKey, session, &packet, nullptr);
    if (!ok) {
      printf("%s: request failed\n", context.args[i].c_str());
      break;
    }
    const bool result = packet.nResultKind != 0 && packet.wResultLen != 0;
    printf("%s (0x%04X): kind 0x%X, composition \"%s\", result \"%s\"\n", context.args[i].c_str(),
           keys[i].code, static_cast<unsigned>(packet.nResultKind) & 0xFFFF,
           packet.wDisplayValid ? Shown(packet.pCompText, packet.wCompLen).c_str() : "",
           result ? Shown(packet.pResultText, packet.wResultLen).c_str() : "");
  }
  core.DestroySession(session);
  return ok ? 0 : kExitFailure;
}

const Verb kVerbs[] = {
    {"host-check", "", "load both libraries and call their set-up exports", HostCheck},
    {"session-check", "", "open a desktop on the user folder, make and read a session, close both",
     SessionCheck},
    {"keys", "KEYS...",
     "send keys to a new session and print each answer (a, space, enter, F7, ...)", Keys},
};

void PrintHelp(FILE* out) {
  fprintf(out,
          "usage: quib [--config FILE] VERB [ARGS...]\n"
          "       quib --version | --help\n"
          "\n"
          "options:\n"
          "  --config FILE  host configuration (default: $QUIB_CONFIG, else %s)\n"
          "  --version      print the version\n"
          "  --help         print this help\n"
          "\n"
          "verbs:\n",
          QUIB_DEFAULT_CONFIG);
  for (const Verb& verb : kVerbs) {
    std::string head = std::string(verb.name) + (*verb.usage ? " " : "") + verb.usage;
    fprintf(out, "  %-20s %s\n", head.c_str(), verb.summary);
  }
}

const Verb* FindVerb(const std::string& name) {
  for (const Verb& verb : kVerbs) {
    if (name == verb.name) return &verb;
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  std::string config_path;
  int i = 1;
  for (; i < argc && argv[i][0] == '-'; ++i) {
    std::string arg = argv[i];
    if (arg == "--version") {
      printf("quib %s\n", QUIB_VERSION);
      return 0;
    }
    if (arg == "--help" || arg == "-h") {
      PrintHelp(stdout);
      return 0;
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
      fprintf(stderr, "quib: unknown option %s (see quib --help)\n", arg.c_str());
      return kExitUsage;
    }
  }
  if (i >= argc) {
    PrintHelp(stderr);
    return kExitUsage;
  }
  const Verb* verb = FindVerb(argv[i]);
  if (!verb) {
    fprintf(stderr, "quib: unknown verb %s (see quib --help)\n", argv[i]);
    return kExitUsage;
  }
  if (config_path.empty()) config_path = quibhost::DefaultConfigPath();

  quibhost::Host host;
  std::string error;
  if (!host.LoadConfig(config_path, &error)) {
    fprintf(stderr, "quib: %s\n", error.c_str());
    return kExitFailure;
  }
  std::vector<std::string> args(argv + i + 1, argv + argc);
  VerbContext context{host, args};
  return verb->run(context);
}
