#include "host/convert_session.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace quibhost {

namespace {

// The keys of the default assignment that drive a conversion.
constexpr WORD kConvertKey = QUIBCE_KEY_SPACE;
// The direct candidate list: it opens the list of the focused clause and
// keeps the candidate the clause shows (the convert-and-show key would
// step to the next one first).
constexpr WORD kCandidateListKey = QUIBCE_KEY_FUNCTION | 242;
constexpr WORD kNextClauseKey = QUIBCE_KEY_SHIFT | QUIBCE_KEY_RIGHT;
constexpr WORD kCommitKey = QUIBCE_KEY_ENTER;
constexpr WORD kCancelKey = QUIBCE_KEY_ESC;  // discards the composition

// Request 824 writes its list into buffers that come without a size: 100
// units per candidate, one length and one information byte per candidate,
// for as many candidates as the candidate table may hold (400 rows).
constexpr int kListRows = 512;
constexpr int kListUnits = 100;

constexpr DWORD kUseDictionary = 1;  // use flag of a set's dictionary

bool IsHiragana(char16_t c) { return c >= 0x3041 && c <= 0x3096; }
bool IsKatakana(char16_t c) { return c >= 0x30A1 && c <= 0x30F6; }
// Marks a reading may hold besides kana: the long-vowel mark, the comma and
// full stop, the middle dot, and full-width ! and ?.
bool IsReadingMark(char16_t c) {
  return c == 0x30FC || c == 0x3001 || c == 0x3002 || c == 0x30FB || c == 0xFF01 || c == 0xFF1F;
}

bool FileExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

bool KeysOfReading(const std::string& line, std::vector<KeyPress>* keys, std::string* error) {
  keys->clear();
  if (!IsUtf8(line)) {
    *error = "not UTF-8 (" + std::to_string(line.size()) + " bytes)";
    return false;
  }
  const std::u16string text = Utf8ToUtf16(line);
  if (text.empty()) {
    *error = "an empty reading";
    return false;
  }
  const bool romaji = std::all_of(text.begin(), text.end(),
                                  [](char16_t c) { return c > 0x20 && c < 0x7F; });
  for (char16_t c : text) {
    KeyPress key;
    if (romaji) {
      // A printable ASCII character is the key of that character.
      key.code = static_cast<WORD>(c);
      if (c >= 'A' && c <= 'Z') key.code |= QUIBCE_KEY_SHIFT;
    } else if (IsHiragana(c) || IsKatakana(c) || IsReadingMark(c)) {
      key.code = QUIBCE_KEY_DIRECT_CHAR;
      key.character = IsKatakana(c) ? static_cast<WCHAR>(c - 0x60) : static_cast<WCHAR>(c);
    } else {
      *error = "not a reading in hiragana, katakana or romaji";
      return false;
    }
    keys->push_back(key);
  }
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
  // The name and address dictionaries go with the full dictionary.
  out->names.clear();
  out->places.clear();
  if (out->systems[0] == full) {
    if (FileExists(folder + "quib20_names.dic")) out->names = folder + "quib20_names.dic";
    if (FileExists(folder + "quib20_places.dic")) out->places = folder + "quib20_places.dic";
  }
  out->user.clear();
  if (!user.empty()) {
    out->user = DictionaryPath(user, ConfiguredFolder(host, "UsersDir"));
    if (!FileExists(out->user)) {
      *error = out->user + ": no such user dictionary";
      return false;
    }
  }
  return true;
}

ConvertSession::ConvertSession(Host& host) : host_(host) {}

ConvertSession::~ConvertSession() { Close(); }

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
  if (dictionaries.systems.size() + extra > static_cast<size_t>(QUIBOP_DICSET_FILES)) {
    *error = "a dictionary set takes at most ten system dictionaries";
    return false;
  }
  // Dictionary set 0: the user dictionary is the set's own file, the
  // system dictionaries its files in search order. Sets 1 and 2 have no
  // user dictionary of their own: what is learned goes to set 0's.
  DefaultOpenParm(&parm_);
  paths_[0] = dictionaries.systems;
  FillSet(&sets_[0], &paths_[0], dictionaries.user);
  parm_.pDicSet[0] = &sets_[0];
  const std::string* front[] = {nullptr, &dictionaries.names, &dictionaries.places};
  for (int n = 1; n < 3; ++n) {
    if (front[n]->empty()) continue;
    paths_[n] = {*front[n]};
    paths_[n].insert(paths_[n].end(), dictionaries.systems.begin(), dictionaries.systems.end());
    FillSet(&sets_[n], &paths_[n], "");
    parm_.pDicSet[n] = &sets_[n];
  }

  // A session without a desktop: nothing converted here goes into the
  // typing history.
  session_ = core.CreateSession(&parm_, nullptr, nullptr, host_.FileManager(), 0);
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
  session_ = nullptr;
}

bool ConvertSession::Key(const KeyPress& key, QUIBCEPACKET* packet) {
  *packet = QUIBCEPACKET{};
  packet->wKeyCode = key.code;
  packet->wcDirectChar = key.character;
  return session_ && host_.core().CommunicateSession(QUIBCE_REQ_KEY, session_, packet, nullptr);
}

bool ConvertSession::Request(unsigned short code, QUIBCEPACKET* packet) {
  return session_ && host_.core().CommunicateSession(code, session_, packet, nullptr);
}

std::u16string ConvertSession::CompositionText(const QUIBCEPACKET& packet) {
  if (packet.pCompText == nullptr) return std::u16string();
  return std::u16string(reinterpret_cast<const char16_t*>(packet.pCompText), packet.wCompLen);
}

bool ConvertSession::CandidateList(std::vector<std::u16string>* candidates, int* current) {
  candidates->clear();
  std::vector<WCHAR> text(kListRows * kListUnits);
  std::vector<BYTE> lengths(kListRows), infos(kListRows);
  QUIBCEPACKET packet = {};
  packet.wArg[0] = QUIBCE_ARG_QUERY;
  packet.pArg[1] = text.data();
  packet.pArg[2] = lengths.data();
  packet.pArg[3] = infos.data();
  if (!Request(QUIBCE_REQ_SET_KOHO_NO_EXT_ML_DATA_EX, &packet)) return false;
  if (current) *current = packet.wArg[0];
  const int count = std::min<int>(packet.wArg[3], kListRows);
  size_t at = 0;
  for (int i = 0; i < count; ++i) {
    const size_t n = std::min<size_t>(lengths[i], kListUnits);
    if (at + n > text.size()) break;
    candidates->emplace_back(reinterpret_cast<const char16_t*>(text.data() + at), n);
    at += n;
  }
  return true;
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
  for (const KeyPress& key : keys) {
    if (!Key(key, &packet)) return fail("the session refused a key of the reading");
    if (packet.nResultKind == QUIBCE_RES_COMMIT) {
      return fail("the session committed text while the reading was typed");
    }
  }
  if (!Key(KeyPress{kConvertKey, 0}, &packet)) return fail("the session refused to convert");
  std::vector<std::vector<std::u16string>> lists;
  if (candidates > 0 && packet.wDisplayValid && packet.pCompClause != nullptr) {
    const int clauses = packet.wCompClauseCount;
    // Each clause's start and the end of the last, in characters.
    const std::vector<DWORD> starts(packet.pCompClause, packet.pCompClause + clauses + 1);
    // Each clause in turn: focus it, open its list directly (the clause
    // keeps the candidate it shows), read the list. Where the session does
    // not move the focus, or the composition shows other than it did, the
    // lists stop there; the clauses not read stand alone, and what is
    // committed is what the conversion showed.
    for (int i = 0; i < clauses; ++i) {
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
      if (!CandidateList(&list, nullptr)) list.clear();
      if (list.size() > static_cast<size_t>(candidates)) list.resize(candidates);
      lists.push_back(list);
    }
  }
  if (!Key(KeyPress{kCommitKey, 0}, &packet)) return fail("the session refused to commit");
  if (packet.nResultKind != QUIBCE_RES_COMMIT && (packet.wChangeBits & QUIBCE_CHG_CANDCLOSE)) {
    // The key took the candidate of a list left open; the next commits.
    if (!Key(KeyPress{kCommitKey, 0}, &packet)) return fail("the session refused to commit");
  }
  if (packet.nResultKind != QUIBCE_RES_COMMIT || packet.pResultText == nullptr ||
      packet.wResultLen == 0) {
    return fail("nothing was committed");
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
  if (candidates > 0) {
    out->listsRead = std::min(lists.size(), out->clauses.size());
    for (size_t i = 0; i < out->clauses.size(); ++i) {
      ConvertedClause& clause = out->clauses[i];
      clause.candidates = i < out->listsRead && !lists[i].empty()
                              ? lists[i]
                              : std::vector<std::u16string>{clause.text};
      // The list names the clause's words without the kana behind them
      // (私 for 私は): those follow every candidate.
      const std::u16string& first = clause.candidates[0];
      if (first.size() < clause.text.size() && clause.text.compare(0, first.size(), first) == 0) {
        const std::u16string tail = clause.text.substr(first.size());
        for (std::u16string& candidate : clause.candidates) candidate += tail;
      }
    }
  }
  return true;
}

}  // namespace quibhost
