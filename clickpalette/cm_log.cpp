/*
 * Filters messages by level and sends the rest to syslog, with a copy to an optional sink.
 * Cmlog_Initialize sets the level and facility and should run before Cmlog_OpenLog, which passes
 * the facility on. Cmlog_SetSignal installs one hook that serves both normal exit and the caught
 * signals.
 */
#include "clickpalette/cm_log.h"

#include <signal.h>
#include <strings.h>
#include <syslog.h>
#include <unistd.h>

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "clickpalette/cm_wcs.h"
#include "clickpalette/cv_conv.h"

namespace {

// Logging is set up once at start-up and read from every module and from
// the signal handler; the palette has one thread, so nothing guards it.
int g_level = kCmlogNone;
int g_facility = LOG_DAEMON;  // 24
const char* g_userName = "(Unknown)";
void (*g_callback)(int) = nullptr;
void (*g_sink)(int, const char*) = nullptr;
bool g_atExitRegistered = false;

// The values are syslog facility numbers already shifted left by three, so a priority of 0 to 7
// fits below them: DAEMON is 3 << 3 = 24.
const struct {
  const char* name;
  int value;
} kFacilities[] = {
    {"KERN", 0},     {"USER", 8},      {"MAIL", 16},    {"DAEMON", 24},  {"AUTH", 32},
    {"SYSLOG", 40},  {"LPR", 48},      {"NEWS", 56},    {"UUCP", 64},    {"CRON", 72},
    {"AUTHPRIV", 80}, {"FTP", 88},     {"LOCAL0", 128}, {"LOCAL1", 136}, {"LOCAL2", 144},
    {"LOCAL3", 152}, {"LOCAL4", 160},  {"LOCAL5", 168}, {"LOCAL6", 176}, {"LOCAL7", 184},
};

const struct {
  const char* name;
  int value;
} kLevels[] = {{"none", kCmlogNone}, {"low", kCmlogLow}, {"middle", kCmlogMiddle},
               {"high", kCmlogHigh}};

// Signals caught so that the end-of-run hook also runs when the process is
// ended from outside; 16 and 24 are SIGSTKFLT and SIGXCPU.
const int kCaught[] = {SIGHUP, SIGQUIT, SIGILL, SIGABRT, SIGBUS, SIGFPE,
                       SIGSEGV, SIGTERM, 16, 24};

void Write(int priority, const char* text) {
  // The mask keeps a priority from spilling into the facility bits; 6 with facility 24 gives 30.
  // The text goes through "%s" so that percent signs in it are not read as a format.
  syslog((priority & 7) | g_facility, "%s", text);
  if (g_sink) g_sink(priority & 7, text);
}

void AtExit() {
  if (g_callback) g_callback(0);
}

// The hook runs first; then the default action is restored and the signal sent again, so the
// parent sees the process die of that signal. Exit handlers do not run on that path, so AtExit
// does not call the hook a second time.
void Catch(int signo) {
  if (g_callback) g_callback(signo);
  signal(signo, SIG_DFL);
  kill(getpid(), signo);
}

}  // namespace

const char* Cmlog_Initialize(const char* level, const char* facility) {
  if (level && level[0]) {
    if (isdigit(static_cast<unsigned char>(level[0]))) {
      g_level = static_cast<int>(strtol(level, nullptr, 0));
    } else {
      // An unknown name matches nothing and leaves the level as it was.
      for (const auto& l : kLevels) {
        if (strcasecmp(level, l.name) == 0) g_level = l.value;
      }
    }
  }
  if (facility && facility[0]) {
    if (isdigit(static_cast<unsigned char>(facility[0]))) {
      // A number is given unshifted: "3" becomes 24 and "16" becomes 128.
      g_facility = static_cast<int>(strtol(facility, nullptr, 0) << 3) & 0x3F8;
    } else {
      for (const auto& f : kFacilities) {
        if (strcasecmp(facility, f.name) == 0) g_facility = f.value;
      }
    }
  }
  const char* name = getenv("LOGNAME");
  if (!name) name = getenv("USER");
  // The environment's own string is kept, not a copy.
  g_userName = name ? name : "(Unknown)";
  return g_userName;
}

void Cmlog_SetSignal(void (*callback)(int)) {
  // Registered once, or a second call would make the hook run twice at exit; the hook itself can
  // still be replaced.
  if (!g_atExitRegistered) {
    atexit(AtExit);
    g_atExitRegistered = true;
  }
  g_callback = callback;
  signal(SIGINT, SIG_IGN);
  // Writing to a closed pipe then fails with an error instead of ending the process.
  signal(SIGPIPE, SIG_IGN);
  for (int s : kCaught) signal(s, Catch);
}

// syslog keeps the ident pointer, so the string must stay alive as long as logging goes on.
void Cmlog_OpenLog(const char* ident) { openlog(ident, LOG_PID, g_facility); }

bool Cmlog_NeedLog(int level) { return level <= g_level; }

int Cmlog_SysLog(int level, int priority, const char* format, ...) {
  if (!Cmlog_NeedLog(level)) return 1;
  char text[4096];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  Write(priority, text);
  return 0;
}

int Cmlog_LocLog(int level, int priority, const char* format, ...) {
  if (!Cmlog_NeedLog(level)) return 1;
  char text[4096];  // cut at 4,095 bytes
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  char* local = nullptr;
  // When conversion fails nothing is written, and the result is 1 as for a filtered message.
  if (!Cvcnv_Utf8ToLocale(text, &local, nullptr, nullptr)) return 1;
  Write(priority, local);
  free(local);
  return 0;
}

void Cmlog_LogArg(int level, int priority, int intCount, const int32_t* ints, int strCount,
                  const void* strings, int stride, int textOffset, int lengthOffset) {
  if (!Cmlog_NeedLog(level)) return;
  const size_t kLine = 80;
  std::string line = std::to_string(intCount) + ":";
  for (int i = 0; i < intCount && ints; ++i) {
    char item[16];
    snprintf(item, sizeof item, "0x%x,", static_cast<unsigned>(ints[i]));
    // Values that would push the line past 80 characters are dropped, but the count in front still
    // tells how many there were. Values 1 and 255 give "2:0x1,0xff,".
    if (line.size() + strlen(item) > kLine) break;
    line += item;
  }
  Write(priority, line.c_str());
  Write(priority, (std::to_string(strCount) + ":").c_str());
  for (int i = 0; i < strCount && strings; ++i) {
    const WCHAR* text;
    int length = -1;
    // Stride 0 means a plain array of text pointers, with length left at -1. Otherwise strings
    // points at records of stride bytes, each holding a text pointer and an int length at the
    // given offsets.
    if (stride == 0) {
      text = static_cast<const WCHAR* const*>(strings)[i];
    } else {
      const char* record = static_cast<const char*>(strings) + static_cast<size_t>(i) * stride;
      memcpy(&text, record + textOffset, sizeof text);
      memcpy(&length, record + lengthOffset, sizeof length);
    }
    char rendered[78];  // at most 77 characters
    Wcs2CharStr(rendered, sizeof rendered, text, length);
    Write(priority, ("\"" + std::string(rendered) + "\"").c_str());
  }
}

const char* Cmlog_GetUserName() { return g_userName; }
int CmlogP_GetLevel() { return g_level; }
int CmlogP_GetFacility() { return g_facility; }
void CmlogP_SetSink(void (*sink)(int, const char*)) { g_sink = sink; }
