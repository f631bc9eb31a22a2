// Dictionary work for the command line, over the engine's exports only
// (DicEngine): one engine object whose dictionary set 0 holds the
// dictionaries a command names, and the few things a person asks of it:
// the words of a reading, a new word, the part-of-speech names of word
// registration.
//
// Every operation answers false with a message in plain words when the
// engine refuses; the message names the file and the engine's error, or
// says that another process is busy with the file.
#ifndef QUIB_HOST_DIC_TOOL_H
#define QUIB_HOST_DIC_TOOL_H

#include <time.h>

#include <string>
#include <utility>
#include <vector>

#include "host/dic_engine.h"

namespace quibhost {

// The use flag of a set's dictionary.
constexpr DWORD kUseDictionary = 1;

class Host;

// Checks the dictionaries a session is to open the way `quib dic` checks
// them, before anything converts: each system dictionary must be one,
// readable; the user dictionary (none when empty) must be a user
// dictionary, and one the engine opens and reads. False, with one message
// naming the file and the cause. `readOnly` (may be null) says whether the user dictionary cannot be
// written by this user: it converts, but nothing is learned.
bool CheckSessionDictionaries(Host& host, const std::vector<std::string>& systems,
                              const std::string& user, bool* readOnly, std::string* error);

// Now, by the clock the file system stamps status changes with.
timespec CoarseNow();
// Whether the status of the file at `path` changed (it was made, renamed,
// linked) at `since` or after; false when there is no such file.
bool ChangedSince(const std::string& path, const timespec& since);

// A line for the user when opening the user dictionary `user` in this
// process found the journal beside it written for another state of the
// file and set it aside; "" when not.
std::string StaleJournalNote(const std::string& user);

// One word as a lookup answers it.
struct DicWord {
  std::u16string notation;        // with the ending of its dictionary form for a stem
  DWORD hinsi = 0;                // part-of-speech number 1 to 70 of word registration; 0 none
  BYTE form[kHinsiAnlSize] = {};  // its part of speech in the analyser's form
  bool stem = false;              // a stem found under the reading less its ending
};

// What a file is, as the engine's file test tells it.
enum class DicFileState {
  kMissing,
  kNotDictionary,  // no dictionary of a known kind: damaged, or another file
  kSystem,
  kUser,
};

// A plain description of an engine error word ("file not found", ...).
std::string DicErrorText(DWORD error);

class DicTool {
 public:
  // The host must have loaded the libraries before Start.
  explicit DicTool(Host& host);
  ~DicTool();
  DicTool(const DicTool&) = delete;
  DicTool& operator=(const DicTool&) = delete;

  // Makes the engine's dictionary manager and gives it the configured
  // system-dictionary and user folders.
  bool Start(std::string* error);
  // What the file at `path` is.
  bool CheckFile(const std::string& path, DicFileState* state, std::string* error);
  // What the file at `path` is, as CheckFile tells it, and false, with one
  // message naming the file and the cause, where a command cannot use it:
  // a folder, no regular file, outside the configured dictionary folders
  // (after its links are followed), no dictionary (damaged, or another
  // kind of file), or a test that failed (no permission, in use).
  bool Examine(const std::string& path, DicFileState* state, std::string* error);
  // A new, empty user dictionary.
  bool MakeUserDic(const std::string& path, std::string* error);
  // Set 0 made of the user dictionary (may be empty) and the system
  // dictionaries (at least one), and made the active set.
  bool OpenSet(const std::string& user, const std::vector<std::string>& systems,
               std::string* error);
  // The words of a reading (reading code), in the set's order.
  bool Lookup(const std::string& reading, std::vector<DicWord>* words, std::string* error);
  // The inflecting words whose dictionary form is the reading: verbs and
  // adjectives are stored as stems (書く as か with a godan part of
  // speech), so the reading less the ending of a dictionary form (く, る,
  // い, する, ...) is looked up and the words whose class ends that way are
  // kept, their notation followed by the ending. Longest stem first.
  bool LookupStems(const std::string& reading, std::vector<DicWord>* words, std::string* error);
  // Registers a word in the set's user dictionary; on failure `code` (when
  // given) receives the registration's error word.
  bool Register(const std::string& reading, const std::u16string& notation, DWORD hinsi,
                std::string* error, DWORD* code = nullptr);
  // Attaches a comment record to a word of the set (the utility command
  // 525 on the set opened for writing); the engine keeps it in the user
  // dictionary.
  bool AddComment(const std::string& reading, const std::u16string& notation, DWORD hinsi,
                  const tagCMNTPAC& comment, std::string* error);
  // The 70 part-of-speech names of word registration, by number, in UTF-8.
  bool PartOfSpeechNames(std::vector<std::pair<DWORD, std::string>>* names, std::string* error);
  // Closes the active set (its user dictionary is written back).
  bool Close(std::string* error);

  DicEngine& engine() { return engine_; }

 private:
  // The words of a reading that pass the part-of-speech filter (bytes 12
  // to 16 of an analysis form), appended.
  bool Collect(const std::string& reading, const BYTE* filter, std::vector<DicWord>* words,
               std::string* error);
  // A failure of the engine in words: `what` with the engine's error, or
  // with the operating system's cause when a file call the engine made
  // since the operation began was refused for one (no permission, a full
  // disk).
  // A cause on the file `named` leaves its name out.
  std::string Failed(const std::string& what, DWORD error, const std::string& named = "",
                     bool write = false) const;
  // The cause the operating system gave for a refused file call since the
  // operation began ("" when none): "FILE: permission denied", or
  // "permission denied" when the file is `named`. With `write`, a file
  // `named` that may not be written, or a new one in a folder that may not
  // be, is named as a permission too.
  std::string FileCause(const std::string& named = "", bool write = false) const;
  // Whether the operation since Begin failed because another process held
  // the file locked (or holds `path` now).
  bool Busy(const std::string& path) const;
  // Marks the start of an operation for FileCause.
  void Begin();

  bool opened_ = false;
  std::string user_;  // the user dictionary of the set, "" for none
  long failureMark_ = 0;  // the host's file failures before the operation

  Host& host_;
  DicEngine engine_;
};

}  // namespace quibhost

#endif  // QUIB_HOST_DIC_TOOL_H
