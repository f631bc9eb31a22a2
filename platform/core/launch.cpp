/*
 * Starts programs by full path and opens help files and web pages. The launchers refuse to work in
 * the log-on process, join a plain file name to the product or network folder and meet in
 * StartInFolder, which checks the path against the folder once more before it calls CreateProcess.
 * Argument text is cut into a list by Arguments, and ProgramCommandLine quotes each item again for
 * the started program. The product folder and the log-on flag are process-wide state read at each
 * call, so they must be set before a launcher is used.
 */
#include "platform/core/launch.h"

#include <strings.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/app_detect.h"
#include "platform/core/shared_data.h"
#include "platform/core/system_query.h"
#include "platform/core/user_setup.h"
#include "platform/folder.h"
#include "platform/windows.h"

namespace {

constexpr int kShowNormalNoActivate = 10;
constexpr DWORD kIdleWait = 5000;
constexpr size_t kMaxAddress = 2048;
const char kProtectedModeText[] =
    "Internet Explorerで保護モードを有効にして使用している場合など、\n"
    "スタンダード権限を持たないアプリケーション上で、この機能は利用できません。";

const char* ProductFolder() { return lpShared ? lpShared->szInstallFolder : ""; }

bool InLogOn() { return fIsWINLOGON != 0; }

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// A folder that is a full path: a drive path, a network path or a root.
bool IsFullFolder(const char* folder) {
  // The order of the tests keeps the reads inside the string: for "C", folder[1] is the
  // terminator, so folder[2] is not touched. A drive without a separator, as in "C:tools", is
  // refused because it depends on the current folder.
  if (!folder || !*folder) return false;
  if (folder[0] == '/' || (folder[0] == '\\' && folder[1] == '\\')) return true;
  return folder[1] == ':' && IsSeparator(folder[2]);
}

// A file name of its own: no folder part, no "." or "..", nothing that is
// not printable.
bool IsPlainName(const char* name) {
  if (!name || !*name || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) {
    return false;
  }
  // Refusing separators and colons keeps a name from leaving the folder it is joined to. Bytes
  // from 0x80 up pass, so names need not be ASCII.
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p) {
    if (*p < 0x20 || *p == '"' || *p == ':' || IsSeparator(static_cast<char>(*p))) return false;
  }
  return true;
}

char* NewText(const std::string& text) {
  char* copy = new char[text.size() + 1];
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

std::string Joined(const char* folder, const char* name) {
  std::string path = folder;
  if (!path.empty() && !IsSeparator(path.back())) path += '\\';
  return path + name;
}

// One argument as a command line carries it: quoted when it holds a blank
// or a quotation mark, backslashes before a quotation mark doubled, so
// that the program gets back exactly this text as one argument.
std::string Quoted(const std::string& argument) {
  // An empty argument must be quoted too, or it would vanish from the command line.
  if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) return argument;
  std::string out = "\"";
  size_t backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are held back until the next character shows their meaning. Before a quotation
    // mark they are doubled and one more escapes the mark, so one backslash and a mark become
    // three backslashes and a mark; before other characters they stay as they are.
    if (c == '"')
      out.append(backslashes * 2 + 1, '\\');
    else
      out.append(backslashes, '\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, '\\');
  return out + "\"";
}

// Runs of blanks count as one separator, and quotation marks do not group: /a "b c" gives the
// three items /a, "b and c". An argument that holds a blank has to come through
// LaunchQuibProgramArgs.
std::vector<std::string> Arguments(const char* text) {
  std::vector<std::string> out;
  std::string current;
  for (const char* p = text ? text : ""; *p; ++p) {
    if (*p == ' ' || *p == '\t') {
      if (!current.empty()) out.push_back(current);
      current.clear();
    } else {
      current += *p;
    }
  }
  if (!current.empty()) out.push_back(current);
  return out;
}

}  // namespace

char* MakeFullPathToQuibDir(const char* name) {
  if (!name) return nullptr;
  return NewText(std::string(ProductFolder()) + "\\" + name);
}

char* MakeFullPathToQuibLibraryDir(const char* name) { return MakeFullPathToQuibDir(name); }

char* MakeFullPathToQuibDir2(const char* name, const char* arguments) {
  if (!name) return nullptr;
  return NewText("\"" + std::string(ProductFolder()) + "\\" + name + "\" " +
                 (arguments ? arguments : ""));
}

char* MakeFullPathToLanDir(const char* name) {
  if (!name) return nullptr;
  char* path = new char[MV_PATH_SIZE]();
  char folder[MV_PATH_SIZE] = {};
  GetMVPath("QUIBLAN", folder, sizeof folder);
  const std::string joined = std::string(folder) + "\\" + name;
  // A joined path that does not fit with its terminator leaves the zeroed buffer as an empty
  // string; only a missing name gives null.
  if (joined.size() < MV_PATH_SIZE) std::memcpy(path, joined.c_str(), joined.size() + 1);
  return path;
}

std::string ProgramCommandLine(const char* path, const char* arguments) {
  return ProgramCommandLine(path, Arguments(arguments));
}

std::string ProgramCommandLine(const char* path, const std::vector<std::string>& arguments) {
  std::string line = Quoted(path ? path : "");
  for (const std::string& argument : arguments) line += " " + Quoted(argument);
  return line;
}

namespace {

int StartInFolder(const char* folder, const char* path, const std::vector<std::string>& arguments, int show,
                  int wait) {
  if (!IsFullFolder(folder) || !path) return 0;
  const size_t n = std::strlen(folder);
  // The comparison ignores case, as Windows paths do.
  if (strncasecmp(path, folder, n) != 0) return 0;
  const char* rest = path + n;
  while (IsSeparator(*rest)) ++rest;
  // The folder must end at a separator. With folder C:\Quib, the path C:\Quibtool.exe leaves
  // "tool.exe", which would pass as a plain name, so it is refused here. A folder that itself ends
  // in a separator needs no second one.
  if (rest == path + n && !IsSeparator(folder[n - 1])) return 0;
  // The rest must be a file directly in the folder, which rules out subfolders and "..".
  if (!IsPlainName(rest)) return 0;

  const std::string commandLine = ProgramCommandLine(path, arguments);
  // CreateProcess takes a writable command line, hence the copy with its own terminator.
  std::vector<char> line(commandLine.begin(), commandLine.end());
  line.push_back(0);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = static_cast<WORD>(show);
  PROCESS_INFORMATION process{};
  // Passing the path separately names the program exactly, so Windows does not search for it from
  // the command line.
  if (!CreateProcess(path, line.data(), nullptr, nullptr, FALSE, CREATE_NEW_PROCESS_GROUP, nullptr,
                     nullptr, &startup, &process)) {
    return 0;
  }
  // The result is not looked at: a program that is still busy after the wait counts as started.
  if (wait) WaitForInputIdle(process.hProcess, kIdleWait);
  // Closing the two handles only gives up this process's hold on them; the program runs on.
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return 1;
}

}  // namespace

int StartProgramInFolder(const char* folder, const char* path, const char* arguments, int show,
                         int wait) {
  return StartInFolder(folder, path, Arguments(arguments), show, wait);
}

int LaunchQuibProgram(const char* name) { return LaunchQuibProgramEx(name, nullptr, 0, 0); }

int LaunchQuibProgramEx(const char* name, const char* arguments, int wait, int hidden) {
  if (InLogOn() || !IsPlainName(name)) return 0;
  const std::string path = Joined(ProductFolder(), name);
  return StartProgramInFolder(ProductFolder(), path.c_str(), arguments,
                              hidden ? SW_HIDE : kShowNormalNoActivate, wait);
}

// Skips Arguments, so items holding blanks stay whole.
int LaunchQuibProgramArgs(const char* name, const std::vector<std::string>& arguments, int wait, int hidden) {
  if (InLogOn() || !IsPlainName(name)) return 0;
  const std::string path = Joined(ProductFolder(), name);
  return StartInFolder(ProductFolder(), path.c_str(), arguments, hidden ? SW_HIDE : kShowNormalNoActivate, wait);
}

int IsInQuibFolder(const char* name) {
  const char* folder = ProductFolder();
  // The file is looked up with stat, so only a folder starting with "/" can answer 1; a drive path
  // gives 0. The test also ensures that path.back() below has a character to read.
  if (!IsPlainName(name) || folder[0] != '/') return 0;
  std::string path = folder;
  if (path.back() != '/') path += '/';
  path += name;
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) ? 1 : 0;
}

DWORD GetFileVersion(const char* path) {
  if (!path) return 0;
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSize(path, &handle);
  if (size == 0) return 0;
  std::vector<BYTE> block(size);
  DWORD* fixed = nullptr;
  UINT length = 0;
  // VerQueryValue sets fixed to point into block, so block must live until the value is read. The
  // length test covers the third DWORD: version 3.5 reads as 0x00030005.
  if (!GetFileVersionInfo(path, handle, size, block.data()) ||
      !VerQueryValue(block.data(), "\\", reinterpret_cast<LPVOID*>(&fixed), &length) || !fixed ||
      length < 3 * sizeof(DWORD)) {
    return 0;
  }
  return fixed[2];  // the most-significant half of the file version
}

int LaunchLanProgramEx(const char* name, DWORD minimumVersion, const char* arguments, int wait,
                       int hidden) {
  if (InLogOn() || !IsPlainName(name)) return 0;
  char folder[MV_PATH_SIZE] = {};
  GetMVPath("QUIBLAN", folder, sizeof folder);
  const std::string path = Joined(folder, name);
  // GetFileVersion gives 0 for a file it cannot read, so a program without a version is refused
  // whenever a minimum is set.
  if (minimumVersion && GetFileVersion(path.c_str()) < minimumVersion) return 0;
  return StartProgramInFolder(folder, path.c_str(), arguments,
                              hidden ? SW_HIDE : kShowNormalNoActivate, wait);
}

bool IsSafeWebAddress(const char* target) {
  if (!target || strncasecmp(target, "https://", 8) != 0) return false;
  const size_t n = std::strlen(target);
  if (n <= 8 || n > kMaxAddress || IsSeparator(target[8]) || target[8] == '?' || target[8] == '#') {
    return false;
  }
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(target); *p; ++p) {
    // Only 0x21 to 0x7E pass, so other characters must arrive already encoded.
    if (*p <= 0x20 || *p >= 0x7F || std::strchr("\"'\\<>`^{}|", *p)) return false;
  }
  return true;
}

void ExecuteRelatedApl(HWND window, const char* target) {
  if (InLogOn() || !IsSafeWebAddress(target)) return;
  ShellExecute(window, "open", target, nullptr, nullptr, SW_SHOWNORMAL);
}

void LaunchQuibHelp(const char* file, UINT command, DWORD_PTR data) {
  if (InLogOn() || !file) return;
  char extension[MV_PATH_SIZE] = {};
  _splitpath(file, nullptr, nullptr, nullptr, extension);
  const std::string path = Joined(ProductFolder(), file);
  // HtmlHelp serves .chm files in either case; other extensions go to WinHelp. In protected mode
  // the user gets a message instead, and for DOS prompts and Windows 3.x applications nothing
  // opens.
  if (strncasecmp(extension, ".CHM", 4) == 0) {
    if (GetMlUserCPPProtectedMode()) {
      MessageBoxOnProtectMode(nullptr);
    } else if (!fIsNTDOSPrompt && !fIs95DOSPrompt && !fIsWin3xxApp) {
      HtmlHelp(nullptr, path.c_str(), command, data);
    }
    return;
  }
  if (!WinHelp(nullptr, path.c_str(), command, data)) WinHelp(nullptr, file, command, data);
}

int IsIEonProtectMode() {
  try {
    HMODULE frame = LoadLibrary("IEFRAME.DLL");
    if (!frame) return 0;
    typedef LONG (*QueryFn)(BOOL * result);
    FARPROC proc = GetProcAddress(frame, "IEIsProtectedModeProcess");
    if (!proc) return 0;
    BOOL result = FALSE;
    // The function answers with an HRESULT, so nonzero means that result was not filled in. This
    // and the failures above count as not protected.
    if (reinterpret_cast<QueryFn>(reinterpret_cast<void (*)()>(proc))(&result) != 0) return 0;
    return result ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

int IsLILProcess() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return 0;
  BYTE buffer[256] = {};
  DWORD size = 0;
  int low = 0;
  if (GetTokenInformation(token, TokenIntegrityLevel, buffer, sizeof buffer, &size)) {
    // The label's SID follows the record's pointer to it.
    PSID sid = *reinterpret_cast<PSID*>(buffer);
    // The integrity level is the SID's last sub-authority. S-1-16-4096 has one, so index 0 is read
    // and gives 0x1000, below the medium level 0x2000, and the answer is 1. Testing for a zero
    // count keeps the index from wrapping round.
    PUCHAR count = sid ? GetSidSubAuthorityCount(sid) : nullptr;
    PDWORD level = count && *count ? GetSidSubAuthority(sid, *count - 1u) : nullptr;
    low = level && *level < 0x2000 ? 1 : 0;
  }
  CloseHandle(token);
  return low;
}

void MessageBoxOnProtectMode(HWND owner) {
  MessageBox(owner, kProtectedModeText, "QUIB", MB_ICONINFORMATION);
}
