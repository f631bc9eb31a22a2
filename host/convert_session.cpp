#include "host/convert_session.h"

#include <dirent.h>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>
#include <utility>
#include <vector>

#include "common/text_units.h"
#include "host/dic_tool.h"
#include "host/reference_registry.h"
#include "modules/api/reading_code.h"
#include "modules/kanjiinfo/kanjiinfo_format.h"
#include "modules/richdic/richdic_format.h"

using quibtext::IsSurrogate;

namespace quibhost {

namespace {

// The keys of the default assignment that drive a conversion.
constexpr WORD kConvertKey = QUIBCE_KEY_SPACE;
// The direct candidate list: it opens the list of the focused clause and
// keeps the candidate the clause shows (the convert-and-show key would
// step to the next one first).
constexpr WORD kCandidateListKey = QUIBCE_KEY_FUNCTION | 242;
constexpr WORD kNextClauseKey = QUIBCE_KEY_SHIFT | QUIBCE_KEY_RIGHT;
constexpr WORD kPreviousClauseKey = QUIBCE_KEY_SHIFT | QUIBCE_KEY_LEFT;
// Commits the clauses up to the focused one; the rest stay converted.
constexpr WORD kCommitUpToFocusKey = QUIBCE_KEY_DOWN;
constexpr WORD kCommitKey = QUIBCE_KEY_ENTER;
constexpr WORD kCancelKey = QUIBCE_KEY_ESC;  // discards the composition
constexpr WORD kBackspaceKey = QUIBCE_KEY_BACKSPACE;
// The user-interface request of a packet that asks for the bell: the
// session refused what the key asked.
constexpr WORD kBell = 0x0001;

// Request 824 writes its list into buffers that come without a size: 100
// units per candidate, one length and one information byte per candidate,
// for as many candidates as the candidate table may hold (400 rows).
constexpr int kCandidateRows = 512;
constexpr int kCandidateUnits = 100;

constexpr size_t kCompReadingBytes = 200;  // a composition's reading at most
// A symbol list of the width unification: the unifiable symbols, at most 38,
// and its end.
constexpr size_t kSymbolList = 40;

bool IsHiragana(char16_t c) { return c >= 0x3041 && c <= 0x3096; }
bool IsKatakana(char16_t c) { return c >= 0x30A1 && c <= 0x30FA; }
bool IsLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
// A letter as the composition shows romaji still waiting for their unit
// (either width).
bool IsRomajiShown(char16_t c) {
  return IsLetter(c) || (c >= 0xFF21 && c <= 0xFF3A) || (c >= 0xFF41 && c <= 0xFF5A);
}
bool IsControl(char16_t c) { return c < 0x20 || c == 0x7F; }

// Whether the reading's one-byte code holds the character: printable
// ASCII and the space, the full-width forms of ASCII (but the three that
// keep their width), half-width katakana, and the kana marks and
// punctuation of the one-byte code. Anything else is committed alone.
bool HeldByReading(char16_t c) {
  if (c >= 0x20 && c <= 0x7E) return true;
  if (c >= 0xFF01 && c <= 0xFF5E) return c != 0xFF02 && c != 0xFF07 && c != 0xFF3C;
  if (c >= 0xFF61 && c <= 0xFF9F) return true;
  switch (c) {
    case 0x3000: case 0x3001: case 0x3002: case 0x300C: case 0x300D:
    case 0x309B: case 0x309C: case 0x30FB: case 0x30FC:
    case 0x2019: case 0x201D: case 0xFFE5:
      return true;
    default:
      return IsHiragana(c) || IsKatakana(c);
  }
}

KeyPress DirectKey(char16_t c) { return KeyPress{QUIBCE_KEY_DIRECT_CHAR, static_cast<WCHAR>(c)}; }

// The key of a printable ASCII character: itself, capitals with Shift.
KeyPress AsciiKey(char16_t c) {
  KeyPress key;
  key.code = static_cast<WORD>(c);
  if (c >= u'A' && c <= u'Z') key.code |= QUIBCE_KEY_SHIFT;
  return key;
}

// A character the front end keeps as typed without the session: a
// control character, which no reading or commit carries.
KeyPress KeptAsTyped(char16_t c) { return KeyPress{0, static_cast<WCHAR>(c)}; }

void AppendClause(Conversion* out, const std::u16string& text) {
  out->text += text;
  out->clauses.push_back(ConvertedClause{text, {text}});
}

bool FileExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The kanji-information table's header and size, which the module checks
// again, with every record, when a session first opens the table: reading
// the 2 MB whole here cost every session more than the rest of its start.
bool UsableKanjiTable(const std::string& path, std::string* why) {
  std::ifstream in(path, std::ios::binary);
  struct stat st;
  std::string damage;
  if (!in || stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    damage = "cannot open " + path;
  } else {
    uint8_t header[kanjiinfo::kHeaderSize] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    // A file shorter than a header is refused by its size alone.
    const uint64_t size = in.gcount() < static_cast<std::streamsize>(sizeof header)
                              ? static_cast<uint64_t>(in.gcount())
                              : static_cast<uint64_t>(st.st_size);
    if (kanjiinfo::CheckHeader(header, size, &damage)) return true;
  }
  *why = "KanjiInfo/Data: " + path + " cannot be used (" + damage + ")";
  return false;
}

// The rich-dictionary module: a library with the reference entries.
bool UsableReferenceModule(const std::string& path, std::string* error) {
  void* module = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
  if (module == nullptr) {
    const char* why = dlerror();
    *error = "Reference/RichModule: " + path + " is not a library that loads (" + (why ? why : "") + ")";
    return false;
  }
  const bool entries = dlsym(module, "RT_Open") != nullptr && dlsym(module, "RT_IsKeywordExist") != nullptr;
  dlclose(module);
  if (!entries) *error = "Reference/RichModule: " + path + " is not a rich-dictionary module (no RT_Open)";
  return entries;
}

// A reference dictionary as the module reads it: whole and undamaged, or,
// for `ReferenceCheck::kHeader`, its header only (which the module checks
// again, with the rest, when a search first opens it).
bool UsableReferenceDictionary(const std::string& path, ReferenceCheck check, std::string* why) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes;
  std::streamoff size = -1;
  if (in) {
    in.seekg(0, std::ios::end);
    size = in.tellg();
    if (size >= 0 && static_cast<uint64_t>(size) <= richdic::kFileMax) {
      const bool whole = check == ReferenceCheck::kWhole;
      bytes.resize(static_cast<size_t>(whole ? size : std::min<std::streamoff>(size, richdic::kHeaderSize)));
      in.seekg(0);
      in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
  }
  if (!in) {
    *why = "it cannot be read";
    return false;
  }
  richdic::View view;
  if (check == ReferenceCheck::kWhole ? view.Parse(bytes.data(), bytes.size(), why)
                                      : richdic::CheckHeader(bytes.data(), static_cast<uint64_t>(size), why)) {
    return true;
  }
  *why = "not a reference dictionary, or a damaged one (" + *why + ")";
  return false;
}

}  // namespace

bool PiecesOfReading(const std::string& line, const RomajiTest& romaji,
                     std::vector<ReadingPiece>* pieces, std::string* error) {
  pieces->clear();
  if (!IsUtf8(line)) {
    *error = "not UTF-8 (" + std::to_string(line.size()) + " bytes)";
    return false;
  }
  // A NUL would cut the line wherever text is passed on as a C string:
  // the line is refused whole rather than converted in part.
  if (line.find('\0') != std::string::npos) {
    *error = "holds a NUL byte, which no reading carries";
    return false;
  }
  const std::u16string text = Utf8ToUtf16(line);
  if (text.empty()) {
    *error = "an empty reading";
    return false;
  }
  pieces->emplace_back();
  const auto piece = [&]() -> ReadingPiece& {
    // A piece that has characters after it is closed: keys start a new one.
    if (!pieces->back().after.empty()) pieces->emplace_back();
    return pieces->back();
  };
  const bool ascii = std::all_of(text.begin(), text.end(),
                                 [](char16_t c) { return c >= 0x20 && c < 0x7F; });
  // A line that holds kana is a reading already: its letters are the ones
  // the text holds (a user switches to letters to type them), so romaji is
  // asked of letters only where no kana stands beside them.
  const bool kanaLine = std::any_of(text.begin(), text.end(),
                                    [](char16_t c) { return IsHiragana(c) || IsKatakana(c); });
  for (size_t i = 0; i < text.size();) {
    const char16_t c = text[i];
    if (ascii) {
      // A romaji line: every character its key; a space (which would
      // convert) is the character.
      piece().keys.push_back(c == u' ' ? DirectKey(c) : AsciiKey(c));
      ++i;
    } else if (IsLetter(c)) {
      size_t end = i;
      while (end < text.size() && IsLetter(text[end])) ++end;
      const std::u16string run = text.substr(i, end - i);
      const bool kana = !kanaLine && romaji && romaji(run);
      for (char16_t letter : run) piece().keys.push_back(kana ? AsciiKey(letter) : DirectKey(letter));
      i = end;
    } else if (IsDigit(c)) {
      piece().keys.push_back(AsciiKey(c));
      ++i;
    } else if (IsKatakana(c) && c <= 0x30F6) {
      piece().keys.push_back(DirectKey(static_cast<char16_t>(c - 0x60)));
      ++i;
    } else if (HeldByReading(c)) {
      piece().keys.push_back(DirectKey(c));
      ++i;
    } else {
      std::vector<KeyPress>& after = pieces->back().after;
      if (IsControl(c)) {
        after.push_back(KeptAsTyped(c));
      } else if (IsSurrogate(c) && i + 1 < text.size() && IsSurrogate(text[i + 1])) {
        // A character beyond the first plane: both halves, the way the
        // session commits a pair.
        after.push_back(DirectKey(c));
        after.push_back(DirectKey(text[++i]));
      } else {
        after.push_back(DirectKey(c));
      }
      ++i;
    }
  }
  return true;
}

bool KeysOfReading(const std::string& line, std::vector<KeyPress>* keys, std::string* error) {
  keys->clear();
  std::vector<ReadingPiece> pieces;
  if (!PiecesOfReading(line, nullptr, &pieces, error)) return false;
  if (pieces.size() != 1 || !pieces[0].after.empty()) {
    *error = "holds characters that one composition cannot hold";
    return false;
  }
  *keys = pieces[0].keys;
  return true;
}

std::string ConfiguredFolder(Host& host, const char* key) {
  const char* value = host.config().Get("ModulePath", key);
  std::string folder = value ? value : "";
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

std::string DictionaryPath(const std::string& name, const std::string& folder) {
  if (name.find('/') == std::string::npos) return folder + name;
  if (name[0] == '/') return name;
  char cwd[4096];
  if (!getcwd(cwd, sizeof cwd)) return name;
  return std::string(cwd) + "/" + name;
}

bool DefaultDictionaries(Host& host, const std::string& user, const char* who,
                         SessionDictionaries* out, std::string* error) {
  const std::string folder = ConfiguredFolder(host, "SystemdicDir");
  const std::string full = folder + "quib20.dic", small = folder + "quib20_small.dic";
  out->systems.clear();
  if (FileExists(full)) {
    out->systems.push_back(full);
  } else if (FileExists(small)) {
    fprintf(stderr, "%s: system dictionary %s (the small test dictionary: %s is not built; ./run.sh builds it)\n",
            who, small.c_str(), full.c_str());
    out->systems.push_back(small);
  } else {
    *error = "no system dictionary: neither " + full + " nor " + small + " exists";
    return false;
  }
  // The completion's dictionaries: the whole ones beside the full
  // dictionary when run.sh built them, else the small ones of every build.
  for (auto [field, name] : {std::pair<std::string*, const char*>{&out->postal, "quiby7.dic"},
                             {&out->predict, "quib20_predict.dic"}}) {
    field->clear();
    if (FileExists(folder + name)) {
      *field = folder + name;
    } else if (FileExists(folder + "small/" + name)) {
      *field = folder + "small/" + name;
    }
  }
  // The name and address dictionaries go with the full dictionary.
  out->names.clear();
  out->places.clear();
  if (out->systems[0] == full) {
    if (FileExists(folder + "quib20_names.dic")) out->names = folder + "quib20_names.dic";
    if (FileExists(folder + "quib20_places.dic")) out->places = folder + "quib20_places.dic";
  }
  // The spell-check module, when the configuration names it and its
  // dictionary by absolute paths that exist; the word list lies in the
  // user folder.
  out->spellModule.clear();
  out->spellDictionary.clear();
  out->spellWords.clear();
  const char* module = host.config().Get("SpellCheck", "Module");
  const char* dictionary = host.config().Get("SpellCheck", "Dictionary");
  const char* words = host.config().Get("SpellCheck", "WordList");
  if (module != nullptr && *module != 0 && dictionary != nullptr && *dictionary != 0 &&
      !(module[0] == '/' && FileExists(module) && dictionary[0] == '/' && FileExists(dictionary))) {
    // Configured, but not there: the sessions would offer no spelling
    // candidates without a word.
    const bool moduleThere = module[0] == '/' && FileExists(module);
    fprintf(stderr, "%s: the spell-check %s %s is %s: no spelling candidates are offered\n", who,
            moduleThere ? "dictionary" : "module", moduleThere ? dictionary : module,
            (moduleThere ? dictionary : module)[0] != '/' ? "not an absolute path" : "missing");
  } else if (module != nullptr && module[0] == '/' && dictionary != nullptr && dictionary[0] == '/') {
    out->spellModule = module;
    out->spellDictionary = dictionary;
    if (words != nullptr && words[0] != 0 && std::strchr(words, '/') == nullptr) {
      out->spellWords = ConfiguredFolder(host, "UsersDir") + words;
    }
  }
  out->user = user.empty() ? "" : DictionaryPath(user, ConfiguredFolder(host, "UsersDir"));
  // Every file is checked as `quib dic` checks it, so that a session never
  // opens without a dictionary it was given and converts in silence.
  std::vector<std::string> systems = out->systems;
  for (const std::string* other : {&out->names, &out->places}) {
    if (!other->empty()) systems.push_back(*other);
  }
  bool readOnly = false;
  if (!CheckSessionDictionaries(host, systems, out->user, &readOnly, error)) return false;
  if (readOnly) {
    fprintf(stderr, "%s: %s cannot be written by you: it converts, but nothing will be learned\n", who,
            out->user.c_str());
  }
  const std::string stale = StaleJournalNote(out->user);
  if (!stale.empty()) fprintf(stderr, "%s: %s\n", who, stale.c_str());
  // Every session has the kanji information a user's has, where the build
  // made its files. The reference is added by the verbs that carry it
  // (AddSessionReference): every candidate list read starts a background
  // search over the reference dictionaries.
  std::string why;
  SessionDictionaries links;
  const char* table = host.config().Get("KanjiInfo", "Data");
  if (KanjiInformation(host, &links, &why) && UsableKanjiTable(links.kanjiData, &why)) {
    out->kanjiModule = links.kanjiModule;
    out->kanjiData = links.kanjiData;
  } else if (table != nullptr && *table != 0) {
    // Configured but not usable: candidates would lose their kanji order
    // and notes without a word.
    fprintf(stderr, "%s: %s: the kanji information is not used, so candidates are neither sorted nor described by their kanji\n",
            who, why.c_str());
  }
  return true;
}

namespace {

// The files a configuration section names, each an absolute path to a file
// that is there; `fields` are set only when all are.
bool ConfiguredFiles(Host& host, const char* section, const std::vector<const char*>& keys,
                     const std::vector<std::string*>& fields, std::string* error) {
  std::vector<std::string> values;
  for (const char* key : keys) {
    const char* value = host.config().Get(section, key);
    if (!value || !*value) {
      *error = std::string("no ") + section + "/" + key + " in " + host.config_path();
      return false;
    }
    struct stat st;
    if (value[0] != '/' || stat(value, &st) != 0 || !S_ISREG(st.st_mode)) {
      *error = std::string(section) + "/" + key + ": " + value +
               (value[0] != '/'               ? " is not an absolute path"
                : stat(value, &st) != 0       ? ": no such file"
                : S_ISDIR(st.st_mode)         ? " is a folder, not a file"
                                              : " is not a regular file");
      return false;
    }
    values.push_back(value);
  }
  for (size_t i = 0; i < fields.size(); ++i) *fields[i] = values[i];
  return true;
}

}  // namespace

bool ReferenceDictionaries(Host& host, SessionDictionaries* out, std::string* error,
                           ReferenceCheck check) {
  if (!ConfiguredFiles(host, "Reference", {"RichModule", "JapaneseDic", "EnglishDic"},
                       {&out->referenceModule, &out->referenceJapanese, &out->referenceEnglish},
                       error)) {
    return false;
  }
  const auto title = [&](const char* key, const std::string& file) {
    const char* value = host.config().Get("Reference", key);
    return value && *value ? std::string(value) : file.substr(file.rfind('/') + 1);
  };
  // A module that is no library, or a dictionary the module would refuse
  // (or whose header it would, with kHeader), is named now: the session
  // would only find nothing in it.
  if (!UsableReferenceModule(out->referenceModule, error)) return false;
  for (const auto& [key, file] : {std::pair<const char*, const std::string*>{"JapaneseDic", &out->referenceJapanese},
                                  {"EnglishDic", &out->referenceEnglish}}) {
    std::string why;
    if (!UsableReferenceDictionary(*file, check, &why)) {
      *error = std::string("Reference/") + key + ": " + *file + " cannot be used: " + why;
      return false;
    }
  }
  out->referenceJapaneseTitle = title("JapaneseTitle", out->referenceJapanese);
  out->referenceEnglishTitle = title("EnglishTitle", out->referenceEnglish);
  const char* module = host.config().Get("Reference", "RecordModule");
  const char* stem = host.config().Get("Reference", "RecordDic");
  if ((!module || !*module) && (!stem || !*stem)) return true;
  std::string index;
  if (!ConfiguredFiles(host, "Reference", {"RecordModule"}, {&out->recordModule}, error)) return false;
  if (!stem || stem[0] != '/' || !FileExists((std::string(stem) + "I.IDX").c_str()) ||
      !FileExists((std::string(stem) + "D.DIC").c_str())) {
    *error = std::string("Reference/RecordDic: ") + (stem ? stem : "") +
             ": not the absolute stem of an index (I.IDX) and a data file (D.DIC)";
    return false;
  }
  out->recordDic = stem;
  out->recordTitle = title("RecordTitle", out->recordDic);
  return true;
}

void AddSessionReference(Host& host, const char* who, SessionDictionaries* out) {
  SessionDictionaries reference;
  std::string error;
  // A configuration without the reference leaves the session without one.
  // The dictionaries' headers are enough here: reading them whole made
  // every one-shot conversion read and check megabytes it seldom uses.
  if (!ReferenceDictionaries(host, &reference, &error, ReferenceCheck::kHeader)) return;
  if (!RegisterSessionReference(reference, &error)) {
    fprintf(stderr, "%s: without the dictionary reference: %s\n", who, error.c_str());
    return;
  }
  for (auto field : {&SessionDictionaries::referenceModule, &SessionDictionaries::referenceJapanese,
                     &SessionDictionaries::referenceEnglish, &SessionDictionaries::referenceJapaneseTitle,
                     &SessionDictionaries::referenceEnglishTitle, &SessionDictionaries::recordModule,
                     &SessionDictionaries::recordDic, &SessionDictionaries::recordTitle}) {
    out->*field = reference.*field;
  }
}

bool RegisterSessionReference(const SessionDictionaries& dictionaries, std::string* error) {
  std::vector<RegisteredReference> registered = {
      {dictionaries.referenceJapanese, dictionaries.referenceJapaneseTitle, false},
      {dictionaries.referenceEnglish, dictionaries.referenceEnglishTitle, true}};
  if (!dictionaries.recordDic.empty()) {
    registered.push_back(
        {dictionaries.recordDic + "D.DIC", dictionaries.recordTitle, false, dictionaries.recordDic + "I.IDX"});
  }
  return RegisterReferenceDictionaries(registered, error);
}

bool KanjiInformation(Host& host, SessionDictionaries* out, std::string* error) {
  return ConfiguredFiles(host, "KanjiInfo", {"Module", "Data"}, {&out->kanjiModule, &out->kanjiData},
                         error);
}

ConvertSession::ConvertSession(Host& host) : host_(host) {}

bool ConvertSession::Open(const SessionDictionaries& dictionaries, std::string* error) {
  Close();
  const CoreExports& core = host_.core();
  if (!core.CreateSession || !core.CommunicateSession || !core.DestroySession) {
    *error = "the core library lacks the session exports";
    return false;
  }
  // A set's name or address dictionary stands in front of the system
  // dictionaries, so the set takes one file more.
  const size_t extra = dictionaries.names.empty() && dictionaries.places.empty() ? 0 : 1;
  const size_t postal = dictionaries.postal.empty() ? 0 : 1;
  if (dictionaries.systems.size() + std::max(extra, postal) > static_cast<size_t>(QUIBOP_DICSET_FILES)) {
    *error = "a dictionary set takes at most ten system dictionaries";
    return false;
  }
  // Dictionary set 0: the user dictionary is the set's own file, the
  // system dictionaries its files in search order. Sets 1 and 2 have no
  // user dictionary of their own: what is learned goes to set 0's.
  DefaultOpenParm(&parm_);
  paths_[0] = dictionaries.systems;
  // Naming the postal-code dictionary in set 0 hands it to the completion.
  if (!dictionaries.postal.empty()) paths_[0].push_back(dictionaries.postal);
  FillSet(&sets_[0], &paths_[0], dictionaries.user);
  parm_.pDicSet[0] = &sets_[0];
  if (!dictionaries.predict.empty()) {
    predictPath_ = dictionaries.predict;
    abbrev_ = QUIBOPENABBREV{};
    abbrev_.pPath[0] = &predictPath_[0];
    abbrev_.dwValue[0] = 1;
    parm_.pAbbrevData = &abbrev_;
  }
  const std::string* front[] = {nullptr, &dictionaries.names, &dictionaries.places};
  for (int n = 1; n < 3; ++n) {
    if (front[n]->empty()) continue;
    paths_[n] = {*front[n]};
    paths_[n].insert(paths_[n].end(), dictionaries.systems.begin(), dictionaries.systems.end());
    FillSet(&sets_[n], &paths_[n], "");
    parm_.pDicSet[n] = &sets_[n];
  }
  if (!dictionaries.referenceModule.empty()) {
    // The session takes the titles from the registry, and refuses a
    // dictionary missing there once any is registered.
    if (!RegisterSessionReference(dictionaries, error)) return false;
    // Both lists with their use flag, the reference on, the rich module
    // only, English keywords in ASCII; the dictionaries add their own
    // search targets.
    drm_ = DRMIFDATA_EX{};
    drmPaths_[0] = dictionaries.referenceModule;
    drmPaths_[1] = dictionaries.referenceJapanese;
    drmPaths_[2] = dictionaries.referenceEnglish;
    drm_.pRichModule = &drmPaths_[0][0];
    drm_.pJpnDic[0] = &drmPaths_[1][0];
    drm_.pEngDic[0] = &drmPaths_[2][0];
    drm_.dwJpnFlag[0] = drm_.dwEngFlag[0] = 1;
    if (!dictionaries.recordDic.empty()) {
      // The record/index dictionary is named by its stem.
      drmPaths_[3] = dictionaries.recordModule;
      drmPaths_[4] = dictionaries.recordDic;
      drm_.pRecordModule = &drmPaths_[3][0];
      drm_.pJpnDic[1] = &drmPaths_[4][0];
      drm_.dwJpnFlag[1] = 1;
    }
    drm_.dwEnable = 1;
    drm_.wEnabledType = 3;
    drm_.dwEngStatus = 0x0002;
    parm_.pDrmData = &drm_;
  }
  if (!dictionaries.kanjiModule.empty()) {
    ksePaths_[0] = dictionaries.kanjiModule;
    ksePaths_[1] = dictionaries.kanjiData;
    kseData_[0] = &ksePaths_[0][0];
    kseData_[1] = &ksePaths_[1][0];
    parm_.pKseData = kseData_;
  }

  if (!dictionaries.spellModule.empty()) {
    spell_ = SPELLCHECKDATA{};
    spellPaths_[0] = dictionaries.spellModule;
    spellPaths_[1] = dictionaries.spellDictionary;
    spellPaths_[2] = dictionaries.spellWords;
    spell_.pLibPath = &spellPaths_[0][0];
    spell_.pDicPath[0] = &spellPaths_[1][0];
    spell_.pDicPath[1] = &spellPaths_[2][0];
    spell_.pDicPath[2] = nullptr;
    parm_.pSpellCheck = &spell_;
  }

  writeFailures_ = host_.LastWriteFailure().number;
  // Without a desktop nothing converted here goes into the typing
  // history.
  session_ = core.CreateSession(&parm_, desktop_, nullptr, host_.FileManager(), 0);
  if (!session_) {
    *error = "CreateSession failed";
    return false;
  }
  opening_ = QUIBCEPACKET{};
  if (!core.CommunicateSession(QUIBCE_REQ_KANJI_ON, session_, &opening_, nullptr)) {
    *error = "the session refused to switch on";
    Close();
    return false;
  }
  return true;
}

void ConvertSession::FillSet(QUIBOPENDICSET* set, std::vector<std::string>* files,
                             const std::string& user) {
  std::memset(set, 0xFF, sizeof *set);
  const size_t count = files->size();
  files->push_back(user);
  for (int k = 0; k < QUIBOP_DICSET_FILES; ++k) {
    const bool given = k < static_cast<int>(count);
    set->pFile[k] = given ? &(*files)[k][0] : static_cast<char*>(QuibOpNoPointer());
    set->dwFileFlag[k] = given ? kUseDictionary : 0;
  }
  set->pUserTitle = static_cast<WCHAR*>(QuibOpNoPointer());
  set->pSetFile = user.empty() ? static_cast<char*>(QuibOpNoPointer()) : &files->back()[0];
  set->pDicFolder = static_cast<char*>(QuibOpNoPointer());
  set->pDicFolder2 = nullptr;
}

void ConvertSession::Close() {
  if (session_) host_.core().DestroySession(session_);
  if (probe_) host_.core().DestroySession(probe_);
  session_ = nullptr;
  probe_ = nullptr;
}

ConvertSession::~ConvertSession() {
  Close();
  std::string ignored;
  CloseDesktop(&ignored);
}

bool ConvertSession::CloseDesktop(std::string* why) {
  if (!desktop_) return true;
  // The desktop saves its histories as it closes.
  const long before = host_.LastWriteFailure().number;
  host_.core().CloseDesktop(desktop_);
  desktop_ = nullptr;
  const FileFailure failure = host_.LastWriteFailure();
  if (failure.number == before) return true;
  // The save writes a new file beside the history file: the history file
  // is what the user knows.
  std::string path = failure.path;
  const std::string kNew = ".new";
  if (path.size() > kNew.size() && path.compare(path.size() - kNew.size(), kNew.size(), kNew) == 0) {
    path.resize(path.size() - kNew.size());
  }
  *why = (path.empty() ? desktopFolder_ : path) + ": " + FileErrorText(failure.error);
  return false;
}

std::vector<std::string> ConvertSession::DamagedHistories() {
  std::vector<std::string> found;
  DIR* folder = desktopFolder_.empty() ? nullptr : opendir(desktopFolder_.c_str());
  if (folder == nullptr) return found;
  const std::string kAside = ".damaged";
  for (dirent* entry; (entry = readdir(folder)) != nullptr;) {
    const std::string name = entry->d_name;
    if (name.size() <= kAside.size() || name.compare(name.size() - kAside.size(), kAside.size(), kAside) != 0) continue;
    const std::string path = desktopFolder_ + "/" + name.substr(0, name.size() - kAside.size());
    // Set aside by this desktop: the file was linked under the name since
    // it opened.
    if (!ChangedSince(desktopFolder_ + "/" + name, desktopOpened_)) continue;
    if (std::find(damagedReported_.begin(), damagedReported_.end(), path) != damagedReported_.end()) continue;
    damagedReported_.push_back(path);
    found.push_back(path);
  }
  closedir(folder);
  std::sort(found.begin(), found.end());
  return found;
}

bool ConvertSession::OpenDesktop(const std::string& folder, std::string* error) {
  const CoreExports& core = host_.core();
  if (!core.OpenDesktop || !core.CloseDesktop || !core.GetHistory || !core.GetGakuHistory ||
      !core.StoreHistory || !core.StoreHistoryWithoutYomi || !core.StoreGakuHistory ||
      !core.ResetGakuHistory) {
    *error = "the core library lacks the desktop exports";
    return false;
  }
  if (desktop_) core.CloseDesktop(desktop_);
  desktopFolder_ = folder;
  while (desktopFolder_.size() > 1 && desktopFolder_.back() == '/') desktopFolder_.pop_back();
  desktopOpened_ = CoarseNow();
  damagedReported_.clear();
  desktop_ = core.OpenDesktop(folder.c_str(), host_.FileManager(), kSaveBothHistories);
  if (!desktop_) {
    *error = "cannot open a desktop on " + folder;
    return false;
  }
  return true;
}

void ConvertSession::StoreCommit(const QUIBCEPACKET& packet) {
  if (!desktop_ || !session_ || packet.nResultKind == 0 || packet.wResultLen == 0 ||
      !packet.pResultText) {
    return;
  }
  const CoreExports& core = host_.core();
  QUIBCEPACKET copy = packet;
  const WORD bits = packet.wHistoryBits;
  if (bits & 0x01) {
    if (bits & 0x08) {
      core.StoreHistoryWithoutYomi(desktop_, session_, packet.pResultText, packet.wResultLen);
    } else {
      core.StoreHistory(desktop_, session_, &copy);
    }
  }
  if (bits & 0x02) {
    core.StoreGakuHistory(desktop_, session_, &copy);
  } else {
    core.ResetGakuHistory(desktop_);
  }
}

bool ConvertSession::HandOverHistories(const QUIBCEPACKET& packet, QUIBCEPACKET* answer) {
  if (!desktop_ || !session_ || packet.nResultKind != QUIBCE_RES_DECISION_DATA) return false;
  const CoreExports& core = host_.core();
  // Linear copies that the host frees once the session has taken its own.
  tag_DecData* history = core.GetHistory(desktop_);
  tag_DecData* learning = core.GetGakuHistory(desktop_);
  *answer = QUIBCEPACKET{};
  answer->pArg[0] = history;
  answer->pArg[1] = learning;
  const bool ran = Request(QUIBCE_REQ_SET_RESULT_STC_CLASS, answer);
  answer->pArg[0] = answer->pArg[1] = nullptr;
  std::free(history);
  std::free(learning);
  return ran;
}

bool ConvertSession::LearningLost(std::string* why) {
  const FileFailure failure = host_.LastWriteFailure();
  if (failure.number == writeFailures_) return false;
  writeFailures_ = failure.number;
  *why = (failure.path.empty() ? "" : failure.path + ": ") + FileErrorText(failure.error);
  return true;
}

bool ConvertSession::HalfWidthLettersAndDigits(std::string* error) {
  // The unification switch, then half width (1) for the groups of
  // letters (selector 1) and digits (selector 2).
  const struct {
    unsigned short code;
    WORD value, selector;
  } settings[] = {{QUIBCE_REQ_SET_ZNHN_HYK_MODE, 1, 0},
                  {QUIBCE_REQ_SET_ZNHN_HYK_TYPE, 1, 1},
                  {QUIBCE_REQ_SET_ZNHN_HYK_TYPE, 1, 2}};
  for (const auto& setting : settings) {
    QUIBCEPACKET packet = {};
    packet.wArg[0] = setting.value;
    packet.wArg[1] = setting.selector;
    if (!Request(setting.code, &packet) || packet.wArg[0] == QUIBCE_ARG_REFUSED) {
      *error = "the session refused the half-width setting";
      return false;
    }
  }
  symbolsAsTyped_ = true;
  return true;
}

bool ConvertSession::KanaCandidates(std::string* error) {
  const WORD kAddHiragana = 0x01, kAddKatakana = 0x02;
  QUIBCEPACKET packet = {};
  packet.wArg[0] = kAddHiragana | kAddKatakana;
  if (!Request(QUIBCE_REQ_SET_KOHO_ATHEN_ADD_MODE, &packet) || packet.wArg[0] == QUIBCE_ARG_REFUSED) {
    *error = "the session refused the kana candidates";
    return false;
  }
  return true;
}

bool ConvertSession::SymbolsAsTyped(const std::u16string& line) {
  // The reading codes of the ASCII symbols and the space, in the two lists
  // of the session's symbol unification: half width for those the line
  // holds half width, full width for those it holds full width only. The
  // learned list goes (a symbol stands in one list at most); the symbols
  // the line does not hold keep the width of their notation.
  unsigned char half[kSymbolList] = {}, full[kSymbolList] = {}, none[1] = {};
  size_t halves = 0, fulls = 0;
  const auto has = [](const unsigned char* list, size_t n, unsigned char c) {
    return std::find(list, list + n, c) != list + n;
  };
  for (char16_t c : line) {
    if (c == u' ' || (c > 0x20 && c < 0x7F && !IsLetter(c) && !IsDigit(c))) {
      const auto code = static_cast<unsigned char>(c);
      if (!has(half, halves, code) && halves + 1 < sizeof half) half[halves++] = code;
    }
  }
  for (char16_t c : line) {
    char16_t narrow = c == 0x3000 ? u' ' : (c >= 0xFF01 && c <= 0xFF5E) ? static_cast<char16_t>(c - 0xFEE0) : 0;
    if (narrow == 0 || IsLetter(narrow) || IsDigit(narrow)) continue;
    const auto code = static_cast<unsigned char>(narrow);
    if (!has(half, halves, code) && !has(full, fulls, code) && fulls + 1 < sizeof full) full[fulls++] = code;
  }
  const struct {
    WORD selector;
    unsigned char* list;
  } lists[] = {{2, none}, {0, half}, {1, full}};
  for (const auto& l : lists) {
    QUIBCEPACKET packet = {};
    packet.wArg[0] = 1;
    packet.wArg[1] = l.selector;
    packet.pArg[0] = l.list;
    if (!Request(QUIBCE_REQ_SET_ZNHN_HYK_KGO_STR, &packet) || packet.wArg[0] == QUIBCE_ARG_REFUSED)
      return false;
  }
  return true;
}

bool ConvertSession::IsRomaji(const std::u16string& letters) {
  const CoreExports& core = host_.core();
  if (!session_) return false;
  if (!probe_) {
    // The same settings, no dictionaries: only its romaji machine is asked.
    QUIBOPENPARM parm;
    DefaultOpenParm(&parm);
    probe_ = core.CreateSession(&parm, nullptr, nullptr, host_.FileManager(), 0);
    QUIBCEPACKET packet = {};
    if (!probe_ || !core.CommunicateSession(QUIBCE_REQ_KANJI_ON, probe_, &packet, nullptr)) {
      if (probe_) core.DestroySession(probe_);
      probe_ = nullptr;
      return false;
    }
  }
  const auto send = [&](const KeyPress& key, QUIBCEPACKET* packet) {
    *packet = QUIBCEPACKET{};
    packet->wKeyCode = key.code;
    packet->wcDirectChar = key.character;
    return core.CommunicateSession(QUIBCE_REQ_KEY, probe_, packet, nullptr) != 0;
  };
  QUIBCEPACKET packet;
  bool sent = true;
  for (char16_t c : letters) sent = sent && send(AsciiKey(c), &packet);
  // A kana after the run ends its last unit (n becomes ん, a lone k stays).
  sent = sent && send(DirectKey(u'あ'), &packet);
  bool kana = sent && packet.wDisplayValid && packet.pCompReading != nullptr;
  if (kana) {
    const auto* reading = static_cast<const unsigned char*>(packet.pCompReading);
    for (size_t i = 0; i < std::min<size_t>(packet.wCompReadLen, kCompReadingBytes); ++i) {
      if (reading[i] < 0x80 && IsLetter(reading[i])) kana = false;
    }
  }
  for (int i = 0; i < 4; ++i) {
    if (!send(KeyPress{kCancelKey, 0}, &packet)) break;
    if (packet.wDisplayValid && packet.wCompLen == 0 && packet.wCompReadLen == 0) break;
  }
  return kana;
}

bool ConvertSession::CommitAlone(const KeyPress& key, Conversion* out) {
  QUIBCEPACKET packet;
  if (!Key(key, &packet)) return false;
  if (packet.nResultKind != QUIBCE_RES_COMMIT && packet.wDisplayValid && packet.wCompLen > 0) {
    // Held after all: the composition commits it.
    if (!Key(KeyPress{kCommitKey, 0}, &packet)) return false;
  }
  if (packet.nResultKind != QUIBCE_RES_COMMIT || packet.pResultText == nullptr ||
      packet.wResultLen == 0) {
    return false;
  }
  AppendClause(out, std::u16string(reinterpret_cast<const char16_t*>(packet.pResultText),
                                   packet.wResultLen));
  return true;
}

bool ConvertSession::ConvertLine(const std::string& line, int candidates, Conversion* out,
                                 std::string* error, std::vector<std::string>* notes) {
  inLine_ = true;
  lineStarted_ = false;
  lineMs_ = 0;
  // The line's set-up is the host's, not the user's typing: it keeps its
  // pauses, so that the first key still comes after an idle, but not its
  // time. ConvertLineTimed ends it.
  settingUp_ = true;
  const bool converted = ConvertLineTimed(line, candidates, out, error, notes);
  settingUp_ = false;
  inLine_ = false;
  return converted;
}

bool ConvertSession::ConvertLineTimed(const std::string& line, int candidates, Conversion* out,
                                      std::string* error, std::vector<std::string>* notes) {
  *out = Conversion();
  // Each line is a reading of its own, as a line a user begins after
  // pressing Enter: the Enter key over an empty composition goes to the
  // application, and the session forgets the clause committed last, to
  // which a line that begins with a particle would otherwise be joined.
  // (Switching the session off and on would do it too, but it closes the
  // dictionaries, and a session switched on again converted worse.)
  QUIBCEPACKET packet;
  if (!Key(KeyPress{kCommitKey, 0}, &packet)) {
    *error = "the session refused to start a new reading";
    return false;
  }
  std::vector<ReadingPiece> pieces;
  const RomajiTest romaji = [this](const std::u16string& letters) { return IsRomaji(letters); };
  if (!PiecesOfReading(line, romaji, &pieces, error)) return false;
  if (symbolsAsTyped_ && !SymbolsAsTyped(Utf8ToUtf16(line))) {
    *error = "the session refused the symbol widths";
    return false;
  }
  settingUp_ = false;
  // Lists are read from the first clause on, as far as every clause
  // before had its list read.
  bool listsWhole = true;
  const auto took = [&](size_t clauses, size_t read) {
    if (listsWhole) out->listsRead += read;
    if (read < clauses) listsWhole = false;
  };
  for (const ReadingPiece& piece : pieces) {
    if (!piece.keys.empty()) {
      Conversion part;
      if (!Convert(piece.keys, candidates, &part, error)) return false;
      out->text += part.text;
      out->clauses.insert(out->clauses.end(), part.clauses.begin(), part.clauses.end());
      took(part.clauses.size(), candidates > 0 ? part.listsRead : 0);
    }
    for (const KeyPress& key : piece.after) {
      const std::u16string typed(1, key.character);
      // The low half of a pair joins the clause of its high half.
      const bool low = key.character >= 0xDC00 && key.character <= 0xDFFF && !out->clauses.empty() &&
                       !out->text.empty() && out->text.back() >= 0xD800 && out->text.back() <= 0xDBFF;
      if (key.code != 0 && low) {
        Conversion half;
        if (CommitAlone(key, &half)) {
          out->text += half.text;
          out->clauses.back().text += half.text;
          out->clauses.back().candidates = {out->clauses.back().text};
          continue;
        }
      }
      if (key.code == 0 || !CommitAlone(key, out)) {
        AppendClause(out, typed);
        char shown[16];
        snprintf(shown, sizeof shown, "U+%04X", static_cast<unsigned>(key.character));
        notes->push_back(std::string(shown) + " is kept as typed: the session does not take it");
      }
      took(1, candidates > 0 ? 1 : 0);
    }
  }
  if (out->text.empty()) {
    *error = "nothing was committed";
    return false;
  }
  return true;
}

bool ConvertSession::Communicate(unsigned short code, QUIBCEPACKET* packet) {
  if (!session_) return false;
  if (!inLine_) return host_.core().CommunicateSession(code, session_, packet, nullptr);
  if (lineStarted_ && keyPauseMs_ > 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(keyPauseMs_));
  }
  lineStarted_ = true;
  const auto start = std::chrono::steady_clock::now();
  const bool answered = host_.core().CommunicateSession(code, session_, packet, nullptr);
  if (!settingUp_) {
    lineMs_ +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  return answered;
}

bool ConvertSession::Key(const KeyPress& key, QUIBCEPACKET* packet) {
  *packet = QUIBCEPACKET{};
  packet->wKeyCode = key.code;
  packet->wcDirectChar = key.character;
  return Communicate(QUIBCE_REQ_KEY, packet);
}

bool ConvertSession::Request(unsigned short code, QUIBCEPACKET* packet) {
  return Communicate(code, packet);
}

std::string ConvertSession::ClauseReading(const QUIBCEPACKET& packet, int clause) {
  if (packet.pCompReading == nullptr || packet.pCompReadingClause == nullptr || clause < 0 ||
      clause >= packet.wCompClauseCount) {
    return std::string();
  }
  const DWORD from = packet.pCompReadingClause[clause], to = packet.pCompReadingClause[clause + 1];
  if (from > to || to > packet.wCompReadLen) return std::string();
  return std::string(reinterpret_cast<const char*>(packet.pCompReading) + from, to - from);
}

std::u16string ConvertSession::CompositionText(const QUIBCEPACKET& packet) {
  if (packet.pCompText == nullptr) return std::u16string();
  return std::u16string(reinterpret_cast<const char16_t*>(packet.pCompText), packet.wCompLen);
}

bool ConvertSession::CandidateList(std::vector<std::u16string>* candidates, int* current,
                                   std::vector<int>* endings) {
  candidates->clear();
  if (endings) endings->clear();
  std::vector<WCHAR> text(kCandidateRows * kCandidateUnits);
  std::vector<BYTE> lengths(kCandidateRows), infos(kCandidateRows);
  QUIBCEPACKET packet = {};
  packet.wArg[0] = QUIBCE_ARG_QUERY;
  packet.pArg[1] = text.data();
  packet.pArg[2] = lengths.data();
  packet.pArg[3] = infos.data();
  if (!Request(QUIBCE_REQ_SET_KOHO_NO_EXT_ML_DATA_EX, &packet)) return false;
  if (current) *current = packet.wArg[0];
  const int count = std::min<int>(packet.wArg[3], kCandidateRows);
  size_t at = 0;
  for (int i = 0; i < count; ++i) {
    const size_t n = std::min<size_t>(lengths[i], kCandidateUnits);
    if (at + n > text.size()) break;
    candidates->emplace_back(reinterpret_cast<const char16_t*>(text.data() + at), n);
    if (endings) endings->push_back(infos[i]);
    at += n;
  }
  return true;
}

bool ConvertSession::TypeAndConvert(const std::vector<KeyPress>& keys,
                                    std::vector<std::u16string>* clauses, std::string* error) {
  clauses->clear();
  QUIBCEPACKET packet;
  size_t shown = 0;
  for (const KeyPress& key : keys) {
    if (!Key(key, &packet)) {
      *error = "the session refused a key of the reading";
      Cancel();
      return false;
    }
    // A full composition takes no more: the rest of the reading would be
    // lost without a word.
    const size_t now = packet.wDisplayValid ? packet.wCompLen : shown;
    if ((packet.wUIRequest & kBell) && shown > 0 && now <= shown) {
      *error = "the reading is longer than one composition holds (" + std::to_string(shown) +
               " characters were taken of " + std::to_string(keys.size()) + " keys)";
      Cancel();
      return false;
    }
    shown = now;
  }
  if (!Key(KeyPress{kConvertKey, 0}, &packet) || !packet.wDisplayValid ||
      packet.pCompClause == nullptr || packet.wCompClauseCount == 0) {
    *error = "the session did not convert the reading";
    Cancel();
    return false;
  }
  const std::u16string text = CompositionText(packet);
  for (int i = 0; i < packet.wCompClauseCount; ++i) {
    const DWORD from = packet.pCompClause[i], to = packet.pCompClause[i + 1];
    if (from <= to && to <= text.size()) clauses->push_back(text.substr(from, to - from));
  }
  return true;
}

bool ConvertSession::OpenCandidateList() {
  QUIBCEPACKET packet;
  return Key(KeyPress{kCandidateListKey, 0}, &packet);
}

void ConvertSession::Cancel() {
  for (int i = 0; i < 4; ++i) {
    QUIBCEPACKET packet;
    if (!Key(KeyPress{kCancelKey, 0}, &packet)) return;
    if (packet.wDisplayValid && packet.wCompLen == 0 && packet.wCompReadLen == 0) return;
  }
}

bool ConvertSession::Convert(const std::vector<KeyPress>& keys, int candidates, Conversion* out,
                             std::string* error) {
  *out = Conversion();
  if (!session_) {
    *error = "no session";
    return false;
  }
  QUIBCEPACKET packet;
  auto fail = [&](const std::string& why) {
    *error = why;
    Cancel();
    return false;
  };
  // Lists are read from the first clause on, as far as every clause before
  // had its list read.
  bool listsWhole = true;
  const auto append = [&](const Conversion& part) {
    out->text += part.text;
    out->clauses.insert(out->clauses.end(), part.clauses.begin(), part.clauses.end());
    if (listsWhole) out->listsRead += part.listsRead;
    if (part.listsRead < part.clauses.size()) listsWhole = false;
  };
  // The composition's length as the session last showed it, pending
  // romaji included.
  size_t shown = 0;
  for (size_t i = 0; i < keys.size(); ++i) {
    if (!Key(keys[i], &packet)) return fail("the session refused a key of the reading");
    if (packet.nResultKind == QUIBCE_RES_COMMIT && packet.pResultText != nullptr &&
        packet.wResultLen > 0) {
      // Text the session commits while the reading is typed (a character
      // it does not hold commits what stands before it).
      const std::u16string early(reinterpret_cast<const char16_t*>(packet.pResultText),
                                 packet.wResultLen);
      Conversion part;
      part.text = early;
      part.clauses.push_back(ConvertedClause{early, {early}});
      part.listsRead = candidates > 0 ? 1 : 0;
      append(part);
    }
    const size_t now = packet.wDisplayValid ? packet.wCompLen : shown;
    // A full composition takes no more: the session rings and leaves it
    // as it was, or, for a romaji unit that no longer fits, drops the
    // letters still waiting. As a user does then, convert and commit what
    // is there and type the rest, the dropped letters again, into a new
    // reading. A key that an empty composition refuses is not retried.
    if ((packet.wUIRequest & kBell) && shown > 0 && now <= shown) {
      size_t dropped = std::min(shown - now, i);
      if (dropped == 0 && keys[i].code != QUIBCE_KEY_DIRECT_CHAR) {
        // Refused with romaji of an unfinished unit waiting at the end:
        // they are taken back and typed again with the rest, so that the
        // unit is not committed as letters.
        const std::u16string text = CompositionText(packet);
        size_t waiting = 0;
        while (waiting < i && waiting + 1 < text.size() &&
               IsRomajiShown(text[text.size() - 1 - waiting])) {
          ++waiting;
        }
        for (size_t k = 0; k < waiting; ++k) {
          if (!Key(KeyPress{kBackspaceKey, 0}, &packet)) return fail("the session refused a key of the reading");
        }
        dropped = waiting;
      }
      // What is committed ends where a clause of the conversion ends: the
      // last clause may be a word the limit cut in two, so its reading
      // stays in the composition and the keys after it join it.
      Conversion part;
      size_t carried = 0;
      if (!CommitComposition(candidates, &part, error, &carried)) return fail(*error);
      append(part);
      shown = carried;
      i -= dropped + 1;  // the loop's step types key i - dropped next
      continue;
    }
    shown = now;
  }
  Conversion part;
  if (!CommitComposition(candidates, &part, error)) return fail(*error);
  append(part);
  return true;
}

bool ConvertSession::CommitComposition(int candidates, Conversion* out, std::string* error,
                                       size_t* carried) {
  *out = Conversion();
  if (carried) *carried = 0;
  QUIBCEPACKET packet;
  if (!Key(KeyPress{kConvertKey, 0}, &packet)) {
    *error = "the session refused to convert";
    return false;
  }
  const bool shownClauses = packet.wDisplayValid && packet.pCompClause != nullptr;
  const int clauses = shownClauses ? packet.wCompClauseCount : 0;
  // Each clause's start and the end of the last, in characters.
  const std::vector<DWORD> starts =
      shownClauses ? std::vector<DWORD>(packet.pCompClause, packet.pCompClause + clauses + 1)
                   : std::vector<DWORD>();
  // The clauses kept back: the last, which the limit may have cut, and
  // the one before it, which the analyser may have joined to the cut
  // word's first kana (きょう|わ of きょうわたし); some clause is committed.
  const int kept = carried == nullptr ? 0 : std::min(2, clauses - 1);
  const bool carry = kept > 0;
  std::vector<std::vector<std::u16string>> lists;
  if (candidates > 0 && shownClauses) {
    // Each clause in turn: focus it, open its list directly (the clause
    // keeps the candidate it shows), read the list. Where the session does
    // not move the focus, or the composition shows other than it did, the
    // lists stop there; the clauses not read stand alone, and what is
    // committed is what the conversion showed.
    for (int i = 0; i < clauses - kept; ++i) {
      if (i > 0) {
        // The session shows the cursor behind the focused clause.
        if (!Key(KeyPress{kNextClauseKey, 0}, &packet)) break;
        if (!(packet.wChangeBits & QUIBCE_CHG_CURSOR) || packet.wCursorPos != starts[i + 1]) break;
      }
      const std::u16string shown = CompositionText(packet);
      if (!Key(KeyPress{kCandidateListKey, 0}, &packet)) break;
      if (!packet.wDisplayValid || CompositionText(packet) != shown) break;
      // A clause of fewer than three candidates shows no window; its list
      // is read all the same.
      std::vector<std::u16string> list;
      std::vector<int> endings;
      if (!CandidateList(&list, nullptr, &endings)) list.clear();
      if (list.size() > static_cast<size_t>(candidates)) list.resize(candidates);
      // Each word is followed by as many of the clause's last reading
      // bytes as its row says: words of one list may end at different
      // places of the reading (会員 of かいいん, かい with いん behind it).
      const std::string reading = ClauseReading(packet, i);
      for (size_t k = 0; k < list.size(); ++k) {
        const size_t e = static_cast<size_t>(endings[k]);
        if (e == 0) continue;
        std::u16string kana;
        if (e <= reading.size() && ReadingCodeToKana(reading.substr(reading.size() - e), &kana)) {
          list[k] += kana;
        }
      }
      lists.push_back(list);
    }
  }
  // The reading of the clauses kept back, once the others are committed.
  std::string keptReading;
  bool committedAll = true;
  if (carry && FocusClause(clauses - kept - 1, starts, !lists.empty(), &packet)) {
    // The key that commits up to the focused clause leaves the rest
    // converted in the composition.
    for (int i = clauses - kept; i < clauses; ++i) keptReading += ClauseReading(packet, i);
    if (!Key(KeyPress{kCommitUpToFocusKey, 0}, &packet)) {
      *error = "the session refused to commit";
      return false;
    }
    committedAll = !(packet.wDisplayValid && packet.wCompLen > 0);
  } else if (!Key(KeyPress{kCommitKey, 0}, &packet)) {
    *error = "the session refused to commit";
    return false;
  }
  if (committedAll && packet.nResultKind != QUIBCE_RES_COMMIT &&
      (packet.wChangeBits & QUIBCE_CHG_CANDCLOSE)) {
    // The key took the candidate of a list left open; the next commits.
    if (!Key(KeyPress{kCommitKey, 0}, &packet)) {
      *error = "the session refused to commit";
      return false;
    }
  }
  if (packet.nResultKind != QUIBCE_RES_COMMIT || packet.pResultText == nullptr ||
      packet.wResultLen == 0) {
    *error = "nothing was committed";
    return false;
  }
  out->text.assign(reinterpret_cast<const char16_t*>(packet.pResultText), packet.wResultLen);
  // The clause boundaries of the result, in characters: one more entry
  // than clauses, the first 0 and the last the text's length.
  const int n = packet.wResultClauseCount;
  if (packet.pResultClause != nullptr && n > 0) {
    out->clauses.resize(n);
    for (int i = 0; i < n; ++i) {
      const DWORD from = packet.pResultClause[i], to = packet.pResultClause[i + 1];
      if (from <= to && to <= out->text.size()) {
        out->clauses[i].text = out->text.substr(from, to - from);
      }
    }
  } else {
    out->clauses.assign(1, ConvertedClause{out->text, {}});
  }
  // Each clause's reading, from the result's reading and its clause
  // boundaries in bytes.
  if (packet.pResultReading != nullptr && packet.pResultReadingClause != nullptr &&
      n == static_cast<int>(out->clauses.size())) {
    const std::string reading(reinterpret_cast<const char*>(packet.pResultReading),
                              packet.wResultReadLen);
    for (int i = 0; i < n; ++i) {
      const DWORD from = packet.pResultReadingClause[i], to = packet.pResultReadingClause[i + 1];
      if (from <= to && to <= reading.size()) {
        ReadingCodeToKana(reading.substr(from, to - from), &out->clauses[i].reading);
      }
    }
  }
  if (candidates > 0) {
    out->listsRead = std::min(lists.size(), out->clauses.size());
    for (size_t i = 0; i < out->clauses.size(); ++i) {
      ConvertedClause& clause = out->clauses[i];
      clause.candidates = i < out->listsRead && !lists[i].empty()
                              ? lists[i]
                              : std::vector<std::u16string>{clause.text};
    }
  }
  if (!committedAll) {
    // Taking the conversion of what is left back leaves its reading to
    // type on (the answer's pointers are read above: the next request ends
    // them).
    std::u16string kana;
    QUIBCEPACKET back;
    if (!ReadingCodeToKana(keptReading, &kana) || kana.empty() ||
        !Key(KeyPress{kBackspaceKey, 0}, &back) || !back.wDisplayValid || back.wCompLen == 0) {
      *error = "the session did not keep the reading of the last clauses";
      return false;
    }
    *carried = kana.size();
  }
  return true;
}

bool ConvertSession::FocusClause(int clause, const std::vector<DWORD>& starts, bool listOpen,
                                 QUIBCEPACKET* packet) {
  // The session shows the cursor behind the focused clause. An open list
  // is closed by moving the focus off its clause and back.
  const DWORD target = starts[clause + 1];
  if (listOpen && !Key(KeyPress{kNextClauseKey, 0}, packet)) return false;
  for (size_t step = 0; step < starts.size(); ++step) {
    if (!packet->wDisplayValid) return false;
    if (packet->wCursorPos == target) return true;
    const WORD key = packet->wCursorPos < target ? kNextClauseKey : kPreviousClauseKey;
    if (!Key(KeyPress{key, 0}, packet)) return false;
  }
  return packet->wDisplayValid && packet->wCursorPos == target;
}

}  // namespace quibhost
