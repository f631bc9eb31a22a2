/*
 * Turns a help request into a browser process. Aedp_HelpInvoke drops a quick repeat, checks the
 * configured browser, builds the full address and starts the browser through two forks. The last
 * URL and its time are state shared with AedpP_SetHelpClock, which clears it so that the next
 * request goes through.
 */
#include "clickpalette/ae_help.h"

#include <errno.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "clickpalette/cm_conf.h"
#include "clickpalette/cm_log.h"
#include "clickpalette/mf_mfc.h"
#include "clickpalette/mf_win32.h"

namespace {

const char kNoBrowser[] =
    "設定されているブラウザが見つかりません。\n\nプロパティ(環境設定)を起動して\n"
    "[入力・変換-ヘルプ]を確認してください。";
const char kErrorTitle[] = "エラー";
const char kDefaultHelpPath[] = "file:///opt/quibx3/doc/help";

double TimeOfDay() {
  struct timeval tv;
  gettimeofday(&tv, nullptr);
  return static_cast<double>(tv.tv_sec) + tv.tv_usec / 1e6;
}

// The last request, for the 3-second rule; the palette has one thread.
double (*g_clock)() = TimeOfDay;
std::string g_lastUrl;
double g_lastTime = 0;
bool g_asked = false;

bool BeginsWith(const char* text, const char* prefix) {
  return strncmp(text, prefix, strlen(prefix)) == 0;
}

// The path must be absolute, since execv searches no PATH and the caller cuts the program name at
// the last slash. Directories can pass the X_OK test, hence the check for a regular file.
bool Usable(const char* browser) {
  struct stat st;
  return browser && browser[0] == '/' && stat(browser, &st) == 0 && S_ISREG(st.st_mode) &&
         access(browser, X_OK) == 0;
}

}  // namespace

void AedpP_SetHelpClock(double (*clock)()) {
  g_clock = clock ? clock : TimeOfDay;
  g_asked = false;
  g_lastUrl.clear();
}

void Aedp_HelpInvoke(const char* url, void (*errorCallback)()) {
  if (!url) return;
  double now = g_clock();
  // After a request at 10.0 the same URL is dropped at 12.9 and accepted at 13.0. Dropped requests
  // do not extend the time.
  if (g_asked && g_lastUrl == url && now - g_lastTime < 3.0) return;
  g_asked = true;
  g_lastUrl = url;
  g_lastTime = now;

  CWinApp* app = AfxGetApp();
  const char* browser = app ? app->m_pHelpBrowser : nullptr;
  if (!Usable(browser)) {
    if (errorCallback) {
      errorCallback();
    } else {
      CDialog* over = XAfxInnermostDialog();
      MessageBox(over ? over->m_pWidget : nullptr, kNoBrowser, kErrorTitle, MB_ICONEXCLAMATION);
    }
    return;
  }
  const char* slash = strrchr(browser, '/');
  std::string name = slash + 1;
  if (name.empty()) return;

  std::string target = url;
  if (!BeginsWith(url, "http:") && !BeginsWith(url, "https:") && !BeginsWith(url, "file:")) {
    const char* folder = kDefaultHelpPath;
    Cmcnf_GetString(app ? &app->m_Config : nullptr, "ModulePath", "HelpPath", kDefaultHelpPath,
                    &folder);
    // With the folder "/doc/" and the URL "a.html" the target becomes "/doc/a.html".
    std::string base = folder;
    if (base.empty()) return;
    if (base.back() == '/') base.pop_back();
    target = base + "/" + url;
  }

  // The browser is started by path with its own argument vector (no shell),
  // and by a grandchild, so that it is not a child of the palette.
  pid_t first = fork();
  if (first < 0) {
    Cmlog_SysLog(kCmlogLow, 3, "AUX:fork failed(%d).", 294);
    return;
  }
  // The first child exits at once, which keeps the wait below short. _exit skips the exit handlers
  // and stdio buffers copied from the palette.
  if (first == 0) {
    pid_t second = fork();
    if (second < 0) {
      Cmlog_SysLog(kCmlogLow, 3, "AUX:fork failed(%d).", 302);
      _exit(1);
    }
    if (second == 0) {
      char* const argv[] = {const_cast<char*>(name.c_str()), const_cast<char*>(target.c_str()),
                            nullptr};
      execv(browser, argv);
      Cmlog_SysLog(kCmlogLow, 3, "AUX:%s:help browser \"%s %s\" failed(%d,%d).",
                   Cmlog_GetUserName(), browser, target.c_str(), 312, errno);
      _exit(1);
    }
    _exit(0);
  }
  int status;
  // Retrying after a signal makes sure the first child is reaped.
  while (waitpid(first, &status, 0) < 0 && errno == EINTR) {
  }
}
