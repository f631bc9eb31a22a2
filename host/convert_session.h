// One session that converts readings to committed text the way a host
// drives it: it types the reading as keys, converts, reads the candidate
// lists it is asked for, and commits, all through the core library's
// exports. `quib convert`, `quib type` and the conversion benchmark use it.
#ifndef QUIB_HOST_CONVERT_SESSION_H
#define QUIB_HOST_CONVERT_SESSION_H

#include <time.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/key_names.h"
#include "common/drm_if_data.h"
#include "host/quibhost.h"

namespace quibhost {

// A line of input as a user types it, in pieces: the keys of one
// composition, which is converted and committed, then the characters that
// no composition holds (kanji, symbols outside the reading's code, a
// character beyond the first plane as its two halves), each committed as
// it stands by a direct character. A piece may have no keys (a line that
// begins with such a character).
struct ReadingPiece {
  std::vector<KeyPress> keys;
  std::vector<KeyPress> after;
};

// Whether a run of ASCII letters is romaji: the romaji machine turns every
// letter of it into kana.
using RomajiTest = std::function<bool(const std::u16string& letters)>;

// The pieces of one line. A line of printable ASCII alone is romaji, each
// character its key. In any other line kana are direct characters
// (katakana as the hiragana of the same reading, since the reading is what
// is typed), a run of letters is typed as romaji keys when the line holds
// no kana and `romaji` says so, and as letters (direct characters, which
// the session keeps as typed) otherwise, digits are their keys, and every
// other character the reading
// holds is a direct character. False, with the reason, only for an empty
// line or text that is not UTF-8.
bool PiecesOfReading(const std::string& line, const RomajiTest& romaji,
                     std::vector<ReadingPiece>* pieces, std::string* error);

// The keys of a line that one composition holds (its only piece). False,
// with the reason, for a line that needs more than one piece.
bool KeysOfReading(const std::string& line, std::vector<KeyPress>* keys, std::string* error);

// One clause of a committed conversion: its text, its reading (the kana
// it was typed as; empty when the session gave none) and, when asked for,
// the first candidates of its list in the list's order, each with the kana
// behind its word, or the text alone when its list could not be read.
struct ConvertedClause {
  std::u16string text;
  std::vector<std::u16string> candidates;
  std::u16string reading = {};
};

struct Conversion {
  std::u16string text;  // the committed text
  std::vector<ConvertedClause> clauses;
  size_t listsRead = 0;  // clauses, from the first, whose lists were read
};

// The dictionary files a session converts with, given to it in its open
// parameters: dictionary set 0 (the system dictionaries and the user
// dictionary), and, when named, set 1 with the person-name dictionary and
// set 2 with the address dictionary in front of the system dictionaries,
// which name and address conversion (F2, F3) use.
struct SessionDictionaries {
  std::vector<std::string> systems;  // one to nine system dictionaries
  std::string user;                  // empty: none
  // Initialised, so that a list that names only the two above stays
  // complete.
  std::string names = {};            // empty: no set 1
  std::string places = {};           // empty: no set 2
  // The dictionary reference: the rich-dictionary module and one Japanese
  // and one English reference dictionary (absolute paths). An empty module
  // leaves the session without a reference.
  std::string referenceModule = {};
  std::string referenceJapanese = {};
  std::string referenceEnglish = {};
  // Their titles, registered for them in the user's registry store when the
  // session opens.
  std::string referenceJapaneseTitle = {};
  std::string referenceEnglishTitle = {};
  // A record/index dictionary of the Japanese list (its stem, which the
  // index and data files extend) and the record manager that keeps it;
  // empty: none.
  std::string recordModule = {};
  std::string recordDic = {};
  std::string recordTitle = {};
  // The spell-check module and its dictionary (absolute paths) and the
  // user's word list; an empty module leaves the session without spelling
  // candidates.
  std::string spellModule = {};
  std::string spellDictionary = {};
  std::string spellWords = {};
  // The kanji-information module and its table (absolute paths); empty:
  // the session has no kanji information.
  std::string kanjiModule = {};
  std::string kanjiData = {};
  // The completion's dictionaries (absolute paths; empty: none): the
  // postal-code dictionary quiby7.dic, which set 0 names after its system
  // dictionaries, and the prediction module's dictionary, which the open
  // parameters' abbreviation record names.
  std::string postal = {};
  std::string predict = {};
};

class ConvertSession {
 public:
  explicit ConvertSession(Host& host);
  ~ConvertSession();
  ConvertSession(const ConvertSession&) = delete;
  ConvertSession& operator=(const ConvertSession&) = delete;

  // Opens the session on the dictionaries and switches it on. The host's
  // libraries must be loaded.
  bool Open(const SessionDictionaries& dictionaries, std::string* error);
  void Close();
  // Makes Latin letters and digits of the converted text half width (the
  // session's width unification for those two groups), and every symbol
  // and space of a line the width it stands in the line (ConvertLine sets
  // the unification's symbol lists for each line). A session keeps by
  // default the width letters and digits were typed in, full width in kana
  // input, and gives symbols the width of the dictionary's notation.
  bool HalfWidthLettersAndDigits(std::string* error);
  // Adds the clause's reading in hiragana and in katakana to the end of
  // every candidate list (the after-conversion forms of the list), so
  // that the kana typed can always be chosen.
  bool KanaCandidates(std::string* error);

  // Types `keys`, converts and commits. Keys that a full composition does
  // not take go into a new one once what it holds is committed, so that
  // none is lost: committed but for its last two clauses, whose reading
  // begins the new one (the limit may have cut the word they hold). With `candidates` > 0 the first
  // that many candidates of every clause are read before the commit, as
  // far as the session lets the keys focus a clause and open and leave its
  // list (`listsRead` says how far). On failure the composition is
  // cancelled so the next line starts afresh.
  bool Convert(const std::vector<KeyPress>& keys, int candidates, Conversion* out,
               std::string* error);

  // Converts one line as a user types it: each piece of it (above) is
  // typed, converted and committed, the characters between pieces are
  // committed as they stand, and `out` holds all of it. A character the
  // session refuses is kept as typed and named in `notes`.
  bool ConvertLine(const std::string& line, int candidates, Conversion* out, std::string* error,
                   std::vector<std::string>* notes);
  // Typing as a person does: `ms` of idle before every request of a line
  // but its first (0, the default: none), so that the analysis each typed
  // character starts runs while the user would pause.
  void SetKeyPause(int ms) { keyPauseMs_ = ms; }
  // The time the requests of the last ConvertLine took, in ms, the pauses
  // left out, and the line's set-up too (the Enter that starts a reading of
  // its own, the symbol widths): what is timed is the reading typed,
  // converted and committed.
  double LineMs() const { return lineMs_; }
  // Whether the session's romaji machine turns every letter of `letters`
  // into kana (asked of a second session without dictionaries).
  bool IsRomaji(const std::u16string& letters);

  // A desktop on `folder` for the session opened after it, as a host keeps
  // one: what the session commits goes into the desktop's histories, which
  // are saved in the folder when the session closes. Call before Open.
  bool OpenDesktop(const std::string& folder, std::string* error);
  // The history files of the desktop found damaged since it opened, each
  // once: the desktop set them aside (as NAME.damaged) and started empty.
  std::vector<std::string> DamagedHistories();
  // Closes the desktop, which saves its histories; false, with the file and
  // the cause in `why`, when a write of the save was refused (a full disk,
  // a read-only folder): what was committed is not kept there. True also
  // without a desktop.
  bool CloseDesktop(std::string* why);
  // With a desktop: keeps what an answer committed in its histories, as
  // the answer's history bits ask.
  void StoreCommit(const QUIBCEPACKET& packet);
  // With a desktop, for an answer that asks for the histories (result
  // kind 17): hands the session copies of both (request 294); true with
  // that request's answer in *answer.
  bool HandOverHistories(const QUIBCEPACKET& packet, QUIBCEPACKET* answer);

  // One key request; false when the session refused the request.
  bool Key(const KeyPress& key, QUIBCEPACKET* packet);
  // One request on the packet as the caller filled it.
  bool Request(unsigned short code, QUIBCEPACKET* packet);
  // The candidate list of the clause in focus as request 824 gives it: the
  // words, and in `endings` (when given) for each the length in reading
  // bytes of the clause's kana that follow it (its inflection ending and
  // the words behind it), which the list leaves off.
  bool CandidateList(std::vector<std::u16string>* candidates, int* current,
                     std::vector<int>* endings = nullptr);
  // Types `keys` and converts, leaving the conversion shown with the first
  // clause in focus; `clauses` gets the texts of its clauses.
  bool TypeAndConvert(const std::vector<KeyPress>& keys, std::vector<std::u16string>* clauses,
                      std::string* error);
  // Opens the candidate list of the clause in focus.
  bool OpenCandidateList();
  // Sends cancel keys until the composition is empty (a few at most).
  void Cancel();

  // Whether a write of the libraries was refused since Open or the last
  // call that answered true: what the session learned could not be saved
  // (a full disk). `why` names the file and the cause.
  bool LearningLost(std::string* why);

  void* session() const { return session_; }
  // The answer of the request that switched the session on (the mode text
  // it starts with); its pointers hold until the next request.
  const QUIBCEPACKET& opening_packet() const { return opening_; }

 private:
  // The composition a packet shows.
  static std::u16string CompositionText(const QUIBCEPACKET& packet);
  // The reading code of one clause of the composition a packet shows.
  static std::string ClauseReading(const QUIBCEPACKET& packet, int clause);
  // Converts the composition typed so far, reads the first `candidates` of
  // each clause's list (none for 0) and commits it into `out`. With
  // `carried`, a conversion of two clauses or more keeps its last two (one
  // of two) back as their reading, to be typed on, and `carried` gets the
  // kana that reading shows (0 when everything was committed).
  bool CommitComposition(int candidates, Conversion* out, std::string* error,
                         size_t* carried = nullptr);
  // Moves the focus of the conversion shown to `clause` (`starts` are the
  // clauses' starts and the end of the last, `listOpen` whether the focused
  // clause's list is open); false when the session did not follow.
  bool FocusClause(int clause, const std::vector<DWORD>& starts, bool listOpen,
                   QUIBCEPACKET* packet);

  // Commits one direct character alone (no composition open) and appends
  // what the session committed; false when it took nothing.
  bool CommitAlone(const KeyPress& key, Conversion* out);

  // Sets the unification's symbol lists so that the symbols of `line`
  // keep the width they stand in there.
  bool SymbolsAsTyped(const std::u16string& line);

  // ConvertLine's work, timed by it.
  bool ConvertLineTimed(const std::string& line, int candidates, Conversion* out,
                        std::string* error, std::vector<std::string>* notes);
  // One request: within a line, after the pause and timed.
  bool Communicate(unsigned short code, QUIBCEPACKET* packet);

  Host& host_;
  int keyPauseMs_ = 0;
  bool inLine_ = false;       // within ConvertLine
  bool lineStarted_ = false;  // the line's first request was made
  bool settingUp_ = false;    // the line's set-up, paused for but not timed
  double lineMs_ = 0;
  DesktopData* desktop_ = nullptr;
  std::string desktopFolder_;
  timespec desktopOpened_ = {};
  std::vector<std::string> damagedReported_;
  bool symbolsAsTyped_ = false;
  long writeFailures_ = 0;  // the host's refused writes already reported
  void* session_ = nullptr;
  void* probe_ = nullptr;  // the romaji machine's session, opened on first use
  // Open parameters and the texts they point to live as long as the session.
  // Fills one dictionary set's record with the files, in search order.
  void FillSet(QUIBOPENDICSET* set, std::vector<std::string>* files, const std::string& user);

  QUIBOPENPARM parm_;
  QUIBOPENDICSET sets_[3];
  // The reference block and the paths it points to.
  DRMIFDATA_EX drm_;
  std::string drmPaths_[5];
  SPELLCHECKDATA spell_;
  std::string spellPaths_[3];
  // The kanji-information paths and the array the parameters point to.
  std::string ksePaths_[2];
  char* kseData_[2] = {};
  // The paths each set's record points into: files, then the user file.
  std::vector<std::string> paths_[3];
  // The abbreviation record and its path; the session uses the record as
  // scratch, so each Open fills it again.
  QUIBOPENABBREV abbrev_ = {};
  std::string predictPath_;
  QUIBCEPACKET opening_ = {};
};

// The configured folder of `key` in section ModulePath, ending in "/"
// ("" when none is configured).
std::string ConfiguredFolder(Host& host, const char* key);
// A dictionary named on the command line: a bare name lies in `folder`,
// anything else is a path (made absolute).
std::string DictionaryPath(const std::string& name, const std::string& folder);

// The dictionaries of a session by the command line's rules: the user
// dictionary `user` (a bare name lies in the configured "UsersDir"), and
// the full system dictionary of "SystemdicDir", else the small one (a note
// on standard error says so, prefixed by `who`), and the
// kanji-information files of the configuration where they are there.
bool DefaultDictionaries(Host& host, const std::string& user, const char* who,
                         SessionDictionaries* out, std::string* error);

// The reference module and dictionaries of the configuration's section
// "Reference" (RichModule, JapaneseDic, EnglishDic) into `out`; false, with
// the reason, when the module or a dictionary is not named or not there.
// Their titles are JapaneseTitle and EnglishTitle (else the file's name).
// The record/index dictionary RecordDic (a stem: STEM + "I.IDX" and
// STEM + "D.DIC") with its RecordTitle and the record manager RecordModule
// are taken when named, and checked the same way.
// `check` says how much of each reference dictionary is read: all of it
// (what `quib ref` names a damaged file by), or only its header.
enum class ReferenceCheck { kWhole, kHeader };
bool ReferenceDictionaries(Host& host, SessionDictionaries* out, std::string* error,
                           ReferenceCheck check = ReferenceCheck::kWhole);
// Adds the configured reference dictionaries to `out`, registered under
// their titles; without them (or when they cannot be registered, which is
// said on standard error under `who`) `out` stays without a reference.
void AddSessionReference(Host& host, const char* who, SessionDictionaries* out);
// Registers those reference dictionaries in the users' registry store, where
// a session and the input method find them and their titles.
bool RegisterSessionReference(const SessionDictionaries& dictionaries, std::string* error);
// The kanji-information module and table of the configuration's section
// "KanjiInfo" (Module, Data) into `out`, checked the same way.
bool KanjiInformation(Host& host, SessionDictionaries* out, std::string* error);

}  // namespace quibhost

#endif  // QUIB_HOST_CONVERT_SESSION_H
