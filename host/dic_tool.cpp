/*
 * Turns dictionary tasks into engine commands, and the engine's refusals into messages a person
 * can act on. An operation typically marks the host's latest file failure, fills a zeroed request
 * record that points to local buffers, sends it through DicEngine and, when refused, looks for a
 * lock, then a system cause, then falls back to the engine's error word. Order matters: Start
 * makes the manager and sets the folders, OpenSet builds set 0 and makes it active, and lookups
 * and registrations then work on that set. CheckSessionDictionaries runs this path on a tool of
 * its own.
 */
#include "host/dic_tool.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "host/convert_session.h"
#include "host/quibhost.h"
#include "modules/api/reading_code.h"
#include "platform/cm_functable.h"
#include "dic/quib_file.h"

namespace quibhost {

namespace {

// Collect opens the set with this value; AddComment uses the next one, which is the same with one
// more bit.
constexpr DWORD kOpenRead = 0x80000000u;
constexpr DWORD kOpenReadWrite = 0xC0000000u;

// One path in a path buffer of the records.
struct PathBuffer {
  char text[kDicPathBufferSize] = {};
  bool Set(const std::string& path) {
    // The path and its ending zero must both fit, so the longest path accepted is one byte shorter
    // than the buffer. A refused path leaves the buffer as it was.
    if (path.size() >= sizeof text) return false;
    memcpy(text, path.c_str(), path.size() + 1);
    return true;
  }
};

// True when another process holds a lock on the file that keeps a writer
// out: it is busy with the file, which is not damaged for that.
bool HeldElsewhere(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  // A file that cannot be opened for reading counts as not held; its cause is left for FileCause
  // to find.
  if (fd < 0) return false;
  // The zeroes matter: start and length 0 cover the whole file, and the query requires a process
  // id of 0.
  struct flock lock = {};
  // The query places no lock. It asks whether a write lock could be had, because both read and
  // write locks conflict with one; the answer overwrites l_type, which becomes F_UNLCK when
  // nothing is in the way.
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  const bool held = fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
  close(fd);
  return held;
}

std::string InUse(const std::string& path) {
  return path + " is in use by another process; try again when it is done";
}

std::string TooLong(const std::string& path) {
  return "the path" + Described(path) + " is longer than 260 bytes";
}


// The registration's own error words (common command 32).
std::string RegisterErrorText(DWORD code) {
  // These numbers have their own meanings and must not go through DicErrorText: 3 is a lack of
  // room here but a missing file there.
  switch (code) {
    case 1:
      return "the reading's record is full";
    case 2:
      return "a block of the user dictionary is full";
    case 3:
      return "no room left in the user dictionary";
    case 4:
      return "no dictionary set or no user dictionary";
    case 5:
      return "the notation is too long or holds a control character";
    case 6:
      return "the user dictionary could not be written, or it is damaged";
    case 7:
      return "the reading is longer than 32 bytes";
    case 8:
      return "the reading holds a character a reading may not hold";
    case 9:
      return "the word is registered already";
    case 10:
      return "a reading may not begin with that character";
    default:
      return "the engine refused the word";
  }
}

}  // namespace

// A word without a case still gets a general text, and Failed prints the number beside it so that
// it can be told apart.
std::string DicErrorText(DWORD error) {
  switch (error) {
    case 1:
      return "bad argument, or a path outside the configured dictionary folders";
    case 3:
      return "file not found";
    case 4:
      return "the file exists already";
    case 5:
      return "already open";
    case 6:
      return "not a dictionary, or a damaged one";
    case 7:
      return "wrong dictionary version";
    case 9:
      return "exists already";
    case 10:
      return "not found";
    case 11:
      return "no room";
    case 12:
    case 14:
      return "a block is full";
    case 15:
      return "the record is full";
    case 16:
      return "no such dictionary set";
    case 17:
      return "the set has no user dictionary";
    case 19:
      return "reading longer than 32 bytes";
    case 20:
      return "a character not allowed in a reading";
    case 21:
      return "a bad first character of a reading";
    case 22:
      return "notation longer than 100 characters";
    case 23:
      return "control character in a notation";
    case 24:
      return "out of memory";
    case 28:
      return "system words are inaccessible";
    default:
      return "the operation failed";
  }
}

DicTool::DicTool(Host& host) : host_(host), engine_(host) {}

// FileCause and Busy take a failure as belonging to this operation only when its number differs
// from the mark. With a mark of 4, a last failure still numbered 4 is old news, while 5 came after
// this call. Without a fresh mark, an earlier refusal would be blamed for a later error.
void DicTool::Begin() { failureMark_ = host_.LastFileFailure().number; }

// Two sources are tried in turn: a file failure the host noted since Begin, then the state of the
// named file itself. The second is needed because a refusal the engine decides by itself leaves no
// failed system call behind.
std::string DicTool::FileCause(const std::string& named, bool write) const {
  const FileFailure failure = host_.LastFileFailure();
  if (failure.number != failureMark_ && IsFileFault(failure.error)) {
    // Another file than the one asked about must be named, such as a journal beside the
    // dictionary; the caller's message already carries `named`.
    const bool other = !failure.path.empty() && failure.path != named;
    return (other ? failure.path + ": " : "") + FileErrorText(failure.error);
  }
  // The engine refuses a file its owner may not read (or, to change it,
  // write) before it asks the system, whoever runs it; and a new file in a
  // folder its owner may not write.
  struct stat st;
  if (named.empty()) return "";
  if (stat(named.c_str(), &st) == 0) {
    // The mode bits are tested as well as access() because the superuser passes access()
    // regardless of them. With mode 0444 and `write` set, access() succeeds for root, but the
    // clear S_IWUSR bit still gives the permission text.
    if (S_ISREG(st.st_mode) &&
        ((st.st_mode & S_IRUSR) == 0 || access(named.c_str(), R_OK) != 0 ||
         (write && ((st.st_mode & S_IWUSR) == 0 || access(named.c_str(), W_OK) != 0)))) {
      return FileErrorText(EACCES);
    }
    return "";
  }
  // Saved at once, since the stat of the folder below may overwrite errno.
  const bool missing = errno == ENOENT;
  const size_t slash = named.rfind('/');
  // "u.dic" gives ".", "/u.dic" gives "/" and "/d/u.dic" gives "/d".
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : named.substr(0, slash);
  // Making a file needs both write and search permission on its folder. This applies just to a
  // name that does not exist yet; a stat that failed for another reason gets no cause here.
  if (write && missing && stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
      ((st.st_mode & S_IWUSR) == 0 || access(folder.c_str(), W_OK | X_OK) != 0)) {
    return FileErrorText(EACCES) + " for the folder " + folder;
  }
  return "";
}

// Whether `path` (its folder, which must exist) lies in `folder` or below.
static bool InFolder(const std::string& path, const std::string& folder) {
  if (folder.empty()) return false;
  const size_t slash = path.rfind('/');
  const std::string parent = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  char where[PATH_MAX], top[PATH_MAX];
  // The folder is resolved rather than the file, so a file that has yet to be made can be judged
  // too. A folder that does not resolve counts as outside.
  if (realpath(parent.c_str(), where) == nullptr || realpath(folder.c_str(), top) == nullptr) return false;
  const std::string a = where, b = top;
  // The separator after the prefix is required: "/d/dicts" begins with "/d/dic", but its next
  // character is "t", so it is not inside.
  return a == b || (a.size() > b.size() && a.compare(0, b.size(), b) == 0 && a[b.size()] == '/');
}

bool DicTool::Busy(const std::string& path) const {
  // The engine gave up waiting for another process's lock in this
  // operation (the host notes the refusal), or one is held now.
  const FileFailure failure = host_.LastFileFailure();
  if (failure.number != failureMark_ && failure.error == EAGAIN) return true;
  return !path.empty() && HeldElsewhere(path);
}

// The most exact explanation wins: a system cause first, then for error 1 the folder test, and
// last the engine's word with its text. Error 3 without a cause ends as "(engine error 3: file not
// found)". Callers test Busy beforehand where a lock deserves its own message.
std::string DicTool::Failed(const std::string& what, DWORD error, const std::string& named,
                            bool write) const {
  const std::string cause = FileCause(named, write);
  if (!cause.empty()) return what + " (" + cause + ")";
  // The engine gives one code for a bad argument and a path outside its
  // folders: the host can tell them apart.
  if (error == 1 && !named.empty()) {
    const std::string system = ConfiguredFolder(host_, "SystemdicDir");
    const std::string users = ConfiguredFolder(host_, "UsersDir");
    if (!InFolder(named, system) && !InFolder(named, users)) {
      return what + " (it lies outside the dictionary folders of " + host_.config_path() +
             ": SystemdicDir " + system + ", UsersDir " + users + ")";
    }
    return what + " (engine error 1: a bad argument)";
  }
  return what + " (engine error " + std::to_string(error) + ": " + DicErrorText(error) + ")";
}

DicTool::~DicTool() = default;

bool DicTool::Start(std::string* error) {
  Begin();
  // Tested first because a command without a library answers 0 and leaves the record untouched,
  // which would be reported as engine error 0.
  if (engine_.library_path().empty()) {
    *error = "the dictionary engine library is not loaded";
    return false;
  }
  tagCMNPAC r{};
  // The manager must exist before it can be given the folders below.
  if (!engine_.CallDicCmn(DICCMN_INIT, &r)) {
    *error = Failed("the dictionary engine did not start", r.dwError);
    return false;
  }
  PathBuffer system, users;
  const char* systemDir = host_.config().Get("ModulePath", "SystemdicDir");
  const char* usersDir = host_.config().Get("ModulePath", "UsersDir");
  // A folder missing from the configuration is passed as empty text, not as a null pointer.
  if (!system.Set(systemDir ? systemDir : "") || !users.Set(usersDir ? usersDir : "")) {
    *error = "a configured dictionary folder is longer than 260 bytes";
    return false;
  }
  r = tagCMNPAC{};
  r.pData1 = system.text;
  r.pData2 = users.text;
  engine_.CallDicCmn(DICCMN_SET_FOLDERS, &r);
  return true;
}

// True means that the test ran, not that the file is usable: a missing file and one that is no
// dictionary are both answers in `state`.
bool DicTool::CheckFile(const std::string& path, DicFileState* state, std::string* error) {
  Begin();
  PathBuffer file;
  if (!file.Set(path)) {
    *error = TooLong(path);
    return false;
  }
  tagDICCHECK check{};
  tagCMNPAC r{};
  r.pszDicPath = file.text;
  r.pData1 = &check;
  // The lock is asked about before the error word is put into text, so a file that is merely busy
  // is not described as faulty.
  if (!engine_.CallDicCmn(DICCMN_CHECK_FILE, &r)) {
    *error = Busy(path) ? InUse(path) : path + ": " + Failed("cannot be tested", r.dwError, path);
    return false;
  }
  // The fields are read in this order because each presumes the one before: a kind is told only
  // for a dictionary, and a dictionary only for a file that exists.
  if (!check.bExist) {
    *state = DicFileState::kMissing;
  } else if (!check.bQuibDic) {
    *state = DicFileState::kNotDictionary;
  } else {
    *state = check.dwUserFlag ? DicFileState::kUser : DicFileState::kSystem;
  }
  return true;
}

// Builds on CheckFile and adds the reasons the engine's answer does not give. A true result can
// still carry kMissing, when there is no file at all, so callers must look at the state as well.
bool DicTool::Examine(const std::string& path, DicFileState* state, std::string* error) {
  // A link is judged by the file it leads to: the engine opens that one.
  std::string file = path, named = path;
  struct stat st;
  // lstat is needed here, as stat would follow the link and never report one.
  if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    char target[PATH_MAX];
    // realpath fails for a link whose target does not exist, which would otherwise be reported as
    // a plain missing file.
    if (realpath(path.c_str(), target) == nullptr) {
      *error = path + " is a link to no file";
      return false;
    }
    file = target;
    named = path + " (a link to " + file + ")";
  }
  if (!CheckFile(file, state, error)) {
    // Keeps the link in the message, since the text from CheckFile knows just the target.
    if (file != path) *error = named + ": " + *error;
    return false;
  }
  if (*state == DicFileState::kNotDictionary) {
    // The engine could not read it while another process held it.
    *error = Busy(file) ? (file != path ? named + ": " : std::string()) + InUse(file)
                        : named + " is not a dictionary (damaged, or another kind of file)";
    return false;
  }
  // A known dictionary, or a missing file that the system does not find either, is a settled
  // answer. What remains is a file the system sees and the engine reports as missing.
  if (*state != DicFileState::kMissing || stat(file.c_str(), &st) != 0) return true;
  // There, but the engine does not see it.
  if (S_ISDIR(st.st_mode)) {
    *error = named + " is a folder, not a dictionary file";
  } else if (!S_ISREG(st.st_mode)) {
    *error = named + " is not a regular file (a pipe, a device or a socket), not a dictionary";
  } else {
    *error = named + " lies outside the dictionary folders of " + host_.config_path() +
             " (SystemdicDir " + ConfiguredFolder(host_, "SystemdicDir") + ", UsersDir " +
             ConfiguredFolder(host_, "UsersDir") + "); the engine opens dictionaries only there";
  }
  return false;
}

bool CheckSessionDictionaries(Host& host, const std::vector<std::string>& systems,
                              const std::string& user, bool* readOnly, std::string* error) {
  // Set before anything can fail, so the caller has a defined value on every return, including
  // when there is no user dictionary.
  if (readOnly) *readOnly = false;
  // The tool is local, so its engine object ends when this function returns and no state passes to
  // the session.
  DicTool tool(host);
  if (!tool.Start(error)) return false;
  for (const std::string& path : systems) {
    DicFileState state;
    if (!tool.Examine(path, &state, error)) return false;
    if (state == DicFileState::kMissing) {
      *error = path + ": no such system dictionary";
      return false;
    }
    if (state == DicFileState::kUser) {
      *error = path + " is a user dictionary, not a system dictionary";
      return false;
    }
  }
  if (user.empty()) return true;
  DicFileState state;
  if (!tool.Examine(user, &state, error)) return false;
  // A user dictionary whose header passes but whose tables do not (cut
  // short, bytes changed) would leave the session converting without it in
  // silence: the set is opened and read once, as `quib dic lookup` does.
  std::string reading;
  std::vector<DicWord> words;
  // The tests run left to right and stop at the first failure. The reading itself does not matter:
  // an empty list of words passes, because the lookup serves to make the engine open the set and
  // read its tables.
  if (state == DicFileState::kUser &&
      (!KanaToReadingCode(u"\u3042", &reading) || !tool.OpenSet(user, systems, error) ||
       !tool.Lookup(reading, &words, error))) {
    return false;
  }
  std::string ignored;
  // Closed before the permission tests below. What Close says is dropped, as the reading has
  // already proved itself by now.
  if (state == DicFileState::kUser) tool.Close(&ignored);
  // A missing or system file skipped the trial opening above and is refused here with a message of
  // its own.
  if (state == DicFileState::kMissing) {
    *error = user + ": no such user dictionary";
    return false;
  }
  if (state == DicFileState::kSystem) {
    *error = user + " is a system dictionary, not a user dictionary";
    return false;
  }
  // As the engine judges it: the owner's write permission, and the
  // system's answer for whoever runs it.
  struct stat st;
  if (readOnly) {
    *readOnly = access(user.c_str(), W_OK) != 0 ||
                (stat(user.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0);
  }
  return true;
}

// The finer realtime clock can run ahead of the coarse one by up to a tick. A change made just
// after a fine reading could then carry an earlier stamp and go unnoticed.
timespec CoarseNow() {
  timespec now = {};
  clock_gettime(CLOCK_REALTIME_COARSE, &now);
  return now;
}

bool ChangedSince(const std::string& path, const timespec& since) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return false;
  // An equal stamp counts as changed, because the coarse clock stands still between ticks. Against
  // 100 s and 5 ns, a stamp of 100 s and 5 ns or of 101 s and 0 ns passes, while 100 s and 4 ns
  // does not. The status time is used because a rename can leave the modification time alone.
  return st.st_ctim.tv_sec > since.tv_sec ||
         (st.st_ctim.tv_sec == since.tv_sec && st.st_ctim.tv_nsec >= since.tv_nsec);
}

namespace {
// When the process began: a journal set aside since was set aside by it.
const timespec g_processStart = CoarseNow();
}  // namespace

std::string StaleJournalNote(const std::string& user) {
  if (user.empty()) return "";
  // The engine's name for a journal that belongs to another state of the
  // file: the dictionary's name, "-journal", ".stale".
  const std::string stale = user + "-journal.stale";
  // A journal set aside by an earlier run has a stamp from before this process began, so the note
  // is not repeated on every start.
  if (!ChangedSince(stale, g_processStart)) return "";
  return user + ": the journal of a change that did not finish belongs to another state of the "
                "file (a copy put in its place since?): the file is used as it is, nothing was "
                "undone, and the journal is kept as " + stale;
}

bool DicTool::MakeUserDic(const std::string& path, std::string* error) {
  Begin();
  PathBuffer file;
  if (!file.Set(path)) {
    *error = TooLong(path);
    return false;
  }
  static const WCHAR kTitle[] = u"ユーザー辞書";
  tagCMNPAC r{};
  r.pszDicPath = file.text;
  r.lParam = 1;  // a user dictionary
  r.pData2 = const_cast<WCHAR*>(kTitle);
  // On failure the write flag makes FileCause examine the folder, since the file itself need not
  // exist yet.
  if (!engine_.CallDicCmn(DICCMN_MAKE_DIC_FILE, &r)) {
    *error = path + ": " + Failed("the user dictionary could not be made", r.dwError, path, true);
    return false;
  }
  return true;
}

// Takes three commands: store the names, ask whether a set came out of them, make it active. The
// second is needed because success of the first does not prove that the files could be used.
bool DicTool::OpenSet(const std::string& user, const std::vector<std::string>& systems,
                      std::string* error) {
  Begin();
  // The upper bound also keeps the loop below inside the fixed arrays of paths and flags.
  if (systems.empty() || systems.size() > static_cast<size_t>(kDicSetFileCount)) {
    *error = "a dictionary set takes one to ten system dictionaries";
    return false;
  }
  PathBuffer userPath;
  PathBuffer paths[kDicSetFileCount];
  tagDICFILESET names{};
  names.dwDicSetNo = 0;
  // The record holds pointers, not text, so the buffers are declared beside it and stay in place
  // for all the commands that use it.
  names.pszUserDic = userPath.text;
  if (!userPath.Set(user)) {
    *error = TooLong(user);
    return false;
  }
  // Every slot gets a valid pointer. The unused ones lead to empty text, and their flags stay 0.
  for (int i = 0; i < kDicSetFileCount; ++i) names.apszDic[i] = paths[i].text;
  for (size_t i = 0; i < systems.size(); ++i) {
    if (!paths[i].Set(systems[i])) {
      *error = TooLong(systems[i]);
      return false;
    }
    names.adwDicFlag[i] = kUseDictionary;
  }
  tagCMNPAC r{};
  r.pDicFileSet = &names;
  if (!engine_.CallDicCmn(DICCMN_SET_DIC_NAME, &r)) {
    *error = Failed("the dictionary set could not be made", r.dwError);
    return false;
  }
  // The names stay stored even when the set could not be built from them.
  r = tagCMNPAC{};
  r.pDicFileSet = &names;
  if (!engine_.CallDicCmn(DICCMN_IS_DIC_SET_EXIST, &r) || r.lParam == 0) {
    // Called without a name, so the file at fault, which may be any of the set's, is named in the
    // cause.
    const std::string cause = FileCause();
    *error = "the dictionary set could not be built from its files" +
             (cause.empty() ? std::string() : " (" + cause + ")");
    return false;
  }
  r = tagCMNPAC{};
  r.dwParam = 0;
  if (!engine_.CallDicCmn(DICCMN_SET_ACTIVE_DIC, &r)) {
    *error = Failed("set 0 could not be made the active set", r.dwError);
    return false;
  }
  // Recorded after the last command has succeeded, so later messages name a user dictionary that
  // is really part of the active set.
  user_ = user;
  return true;
}

// The shared path of Lookup and LookupStems. Words are added to what `words` already holds, and
// those added before a failure stay there.
bool DicTool::Collect(const std::string& reading, const BYTE* filter, std::vector<DicWord>* words,
                      std::string* error) {
  Begin();
  // The open command goes out once for the tool; later lookups reuse the opened set.
  if (!opened_) {
    tagCMNPAC open{};
    open.dwParam = kOpenRead;
    if (!engine_.CallDicCmn(DICCMN_OPEN, &open)) {
      // The system dictionaries passed their checks before: a set that does
      // not open is most often its user dictionary's fault, which is named.
      *error = !user_.empty() && Busy(user_) ? InUse(user_)
               : !user_.empty() ? Failed("the dictionary set with the user dictionary " + user_ + " could not be opened",
                                         open.dwError)
                                : Failed("the dictionary set could not be opened", open.dwError);
      return false;
    }
    opened_ = true;
  }
  DicGetRecord lookup(reading, filter);
  // Each step of the walk writes over the same record, so every word is copied out before the next
  // command runs.
  bool ok = lookup.Walk(engine_, [&]() {
    DicWord word;
    word.notation = lookup.Notation();
    word.hinsi = lookup.get.dwHinsiNo;
    memcpy(word.form, lookup.form, sizeof word.form);
    words->push_back(word);
  });
  if (!ok) {
    *error = !user_.empty() && Busy(user_)
                 ? InUse(user_)
                 : Failed("the lookup failed", lookup.record.dwError);
    return false;
  }
  return true;
}

bool DicTool::Lookup(const std::string& reading, std::vector<DicWord>* words, std::string* error) {
  // Collect appends, so without this the words of an earlier call would remain.
  words->clear();
  // Every part of speech passes.
  BYTE filter[kHinsiAnlSize] = {};
  for (int k = 12; k <= 16; ++k) filter[k] = 0xFF;
  return Collect(reading, filter, words, error);
}

namespace {

// The ending of a dictionary form after a stored stem, by the stem's
// class: the class bits of the analysis form (byte 15, and for godan verbs
// the conjugation row in bytes 17 and 18), the ending in reading code and
// in hiragana, and for the classes stored once per changing syllable (来
// under く, こ and き; する under す, し, せ and さ) the syllable that the
// dictionary form's stem ends in.
struct StemEnding {
  BYTE classMask;  // byte 15
  int rowByte;     // 17 or 18, 0 for none
  BYTE rowMask;
  const char* ending;
  const char16_t* kana;
  unsigned char stemLast;  // 0 for any
};
// Each class has one bit of its own in byte 15, so LookupStems can join them into a single filter.
constexpr BYTE kRowGodan = 0x80, kRowIchidan = 0x40, kRowSahen = 0x20, kRowZahen = 0x10, kRowSuru = 0x08,
               kRowKahen = 0x04, kRowAdjective = 0x02;
// Several rows share an ending, such as the two for う in bytes 17 and 18, so the ending alone does
// not settle the class. A voiced kana takes two bytes in reading code: ぐ is B8 DE, against B8 for
// く. The longest ending, ずる, therefore takes three.
const StemEnding kStemEndings[] = {
    {kRowGodan, 17, 0x80, "\xB3", u"う", 0},     {kRowGodan, 17, 0x40, "\xB8", u"く", 0},
    {kRowGodan, 17, 0x20, "\xB8\xDE", u"ぐ", 0}, {kRowGodan, 17, 0x10, "\xBD", u"す", 0},
    {kRowGodan, 17, 0x08, "\xC2", u"つ", 0},     {kRowGodan, 17, 0x04, "\xC7", u"ぬ", 0},
    {kRowGodan, 17, 0x02, "\xCC\xDE", u"ぶ", 0}, {kRowGodan, 17, 0x01, "\xD1", u"む", 0},
    {kRowGodan, 18, 0x80, "\xD9", u"る", 0},     {kRowGodan, 18, 0x40, "\xCC", u"ふ", 0},
    {kRowGodan, 18, 0x20, "\xB3", u"う", 0},     {kRowGodan, 18, 0x10, "\xB8", u"く", 0},
    {kRowGodan, 18, 0x08, "\xD9", u"る", 0},     {kRowIchidan, 0, 0, "\xD9", u"る", 0},
    {kRowSahen, 0, 0, "\xBD\xD9", u"する", 0},   {kRowZahen, 0, 0, "\xBD\xDE\xD9", u"ずる", 0},
    {kRowAdjective, 0, 0, "\xB2", u"い", 0},     {kRowKahen, 0, 0, "\xD9", u"る", 0xB8},
    {kRowSuru, 0, 0, "\xD9", u"る", 0xBD},
};

}  // namespace

// Splits the reading into stem and ending, looks up the stem, and keeps a word when one row of
// kStemEndings fits both its class bits and the ending. For かく the last byte is split off, か is
// looked up, and a godan word of the く row, stored as 書, becomes 書く.
bool DicTool::LookupStems(const std::string& reading, std::vector<DicWord>* words,
                          std::string* error) {
  words->clear();
  // Only inflecting classes pass.
  BYTE filter[kHinsiAnlSize] = {};
  filter[15] = kRowGodan | kRowIchidan | kRowSahen | kRowZahen | kRowSuru | kRowKahen | kRowAdjective;
  // Three bytes is the longest ending in the table. Endings are tried from long to short, and the
  // unsigned counter stops at 0 without wrapping.
  for (size_t length = 3; length >= 1; --length) {
    // Leaves at least one byte of stem, which stem.back() below relies on.
    if (reading.size() <= length) continue;
    const std::string stem = reading.substr(0, reading.size() - length);
    const std::string ending = reading.substr(stem.size());
    bool any = false;
    // Saves an engine lookup for an ending no row has. For a reading ending in ぐ, one byte gives
    // just the mark DE and is skipped, while two bytes give B8 DE and match.
    for (const StemEnding& e : kStemEndings) any = any || ending == e.ending;
    if (!any) continue;
    std::vector<DicWord> found;
    if (!Collect(stem, filter, &found, error)) return false;
    for (DicWord& word : found) {
      for (const StemEnding& e : kStemEndings) {
        if (ending != e.ending || !(word.form[15] & e.classMask)) continue;
        if (e.rowByte != 0 && !(word.form[e.rowByte] & e.rowMask)) continue;
        // Such a word is stored under several stems, of which one belongs to the dictionary form:
        // 来る is accepted from the stem く (B8) and rejected from こ or き.
        if (e.stemLast != 0 && static_cast<unsigned char>(stem.back()) != e.stemLast) continue;
        word.notation += e.kana;
        word.stem = true;
        words->push_back(word);
        // One match is enough. The notation was extended in place, so a word with the bits of two
        // う rows would otherwise be added again with う twice.
        break;
      }
    }
  }
  return true;
}

// Refusals have their own text here instead of going through Failed, because the error word
// follows the registration's numbering. `code` is written on failure alone.
bool DicTool::Register(const std::string& reading, const std::u16string& notation, DWORD hinsi,
                       std::string* error, DWORD* code) {
  Begin();
  // The record takes pointers to writable text, so it gets copies and the caller's strings stay as
  // they are.
  std::string key = reading;
  std::u16string text = notation;
  tagTANGO word{reinterpret_cast<unsigned char*>(key.data()), text.data(), hinsi, TANGO_KIND_USER};
  tagCMNPAC r{};
  r.pData1 = &word;
  if (engine_.CallDicCmn(DICCMN_APPEND_WORD, &r)) return true;
  if (code != nullptr) *code = r.dwError;
  const std::string cause = FileCause(user_, true);
  // A lock comes first, then a system cause, then the error word. The user dictionary's path is
  // put before the cause unless the cause already starts with it, as one about a journal beside it
  // does.
  const std::string why = !user_.empty() && Busy(user_) ? InUse(user_)
                          : !cause.empty() ? (cause.compare(0, user_.size(), user_) == 0 ? cause : user_ + ": " + cause)
                                           : RegisterErrorText(r.dwError);
  *error = "the word was not registered: " + why + " (registration error " +
           std::to_string(r.dwError) + ")";
  return false;
}

// Uses the utility commands, which open the set for writing by themselves, so the steps are open,
// append and close. The word is identified by reading, notation and part of speech together.
bool DicTool::AddComment(const std::string& reading, const std::u16string& notation, DWORD hinsi,
                         const tagCMNTPAC& comment, std::string* error) {
  Begin();
  std::string key = reading;
  std::u16string text = notation;
  tagTANGO word{reinterpret_cast<unsigned char*>(key.data()), text.data(), hinsi, TANGO_KIND_USER};
  tagCMNTPAC record = comment;
  tagDICSET selector{};
  // The same set number that OpenSet fills and makes active.
  selector.lDicSetNo = 0;
  tagUTPAC r{};
  r.pDicSet = &selector;
  r.dwParam1 = kDicVersionStandard;
  r.dwParam2 = kOpenReadWrite;
  if (!engine_.CallDicUtl(DICUTL_OPEN, &r)) {
    *error = Failed("the dictionary set could not be opened for writing", r.dwError);
    return false;
  }
  r = tagUTPAC{};
  r.pDicSet = &selector;
  r.pTango = &word;
  r.pData1 = &record;
  const bool added = engine_.CallDicUtl(DICUTL_APPEND_CMNT, &r) != 0;
  // The result and the error word are kept aside because the record is cleared and used again for
  // the close.
  const DWORD code = r.dwError;
  r = tagUTPAC{};
  r.pDicSet = &selector;
  // Sent whether or not the comment was added, so a refused append does not skip the close.
  engine_.CallDicUtl(DICUTL_CLOSE, &r);
  if (!added) {
    *error = !user_.empty() && Busy(user_) ? InUse(user_)
                                           : Failed("the comment was not added", code, user_, true);
    return false;
  }
  return true;
}

bool DicTool::PartOfSpeechNames(std::vector<std::pair<DWORD, std::string>>* names,
                                std::string* error) {
  tagHINSTR list[kHinsiCount] = {};
  tagCMNPAC r{};
  r.pData1 = list;
  if (!engine_.CallDicCmn(DICCMN_GET_REGISTER_WORD_STYLE, &r)) {
    *error = Failed("the part-of-speech names are not available", r.dwError);
    return false;
  }
  // The names are Shift-JIS; the host's own converter makes them text.
  auto toWide = reinterpret_cast<CMFT_SjisToWcsFn>(host_.FuncTable()->slot[CMFT_SJIS_TO_WCS / 4]);
  names->clear();
  for (const tagHINSTR& entry : list) {
    // One byte longer than the field and zeroed, so a name that fills the whole field still ends
    // in a zero.
    char name[sizeof entry.szName + 1] = {};
    memcpy(name, entry.szName, sizeof entry.szName);
    WCHAR* wide = nullptr;
    std::string text;
    // A name that cannot be converted is left empty instead of failing the list, so the numbers of
    // all entries still reach the caller.
    if (toWide != nullptr && toWide(name, &wide, "?", 0) > 0 && wide != nullptr) {
      text = Utf16ToUtf8(wide);
    }
    // The converter allocates the wide text and it is released here on each turn; freeing a null
    // pointer does nothing.
    free(wide);
    names->emplace_back(entry.dwHinsiNo, text);
  }
  return true;
}

// No file is named to Failed, so a cause noted by the host carries the path of the file that was
// refused.
bool DicTool::Close(std::string* error) {
  Begin();
  tagCMNPAC r{};
  if (engine_.CallDicCmn(DICCMN_CLOSE, &r)) return true;
  *error = Failed("the dictionary set could not be closed", r.dwError);
  return false;
}

}  // namespace quibhost
