// CSubstLearn: following the text committed after a discarded conversion,
// and the tests and dictionary search that decide on a proposal.
#include "ce/soto/subst_learn.h"

#include <algorithm>
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/naka/yomi_kana.h"
#include "ce/soto/correct_by_history.h"
#include "common/dic_request.h"
#include "platform/char_kind.h"
#include "platform/core/quib_dic.h"
#include "platform/ucs_width.h"

namespace {

// Tested as "present plus new >= 5", so an insertion may bring the count to four at most;
// splitting a clause in the middle can then add one more.
constexpr int kMaxClauses = 5;       // a longer followed text is no substitution
// One counter runs through the default, name and place sets of a proposal, so a costly first
// search leaves less for the others.
constexpr int kMaxCalls = 100;       // spelling searches per proposal, after the first
constexpr int kMaxYomi = 32;         // reading bytes of a word
constexpr int kMaxHyoki = 100;       // notation units of a word
constexpr int kMaxEntries = 400;     // entries read per lookup
constexpr size_t kMaxCache = 500;    // results kept per dictionary set
constexpr int kCheckEntries = 9;     // entries of the reading the proposal must not be among
// At most 101 units are taken from an entry, which leaves the last one of the buffer out of use.
constexpr int kHyokiBufUnits = 102;  // notation buffer of a lookup
// The name and the place dictionaries, each at the front of a set of its
// own: a word found there gets that entry's part of speech.
constexpr char kNamesDic[] = "quib20_names.dic";
constexpr char kPlacesDic[] = "quib20_places.dic";

// Reading codes no word starts with: the prolonged-sound and sound marks.

// Class bits of a UCSToAscii code in place.
constexpr DWORD kCodeKatakana = kClassKatakana << 16;
// A UCSToAscii code holds the reading byte in bits 0 to 7, the sound mark in bits 8 to 15 and the
// class bits above them.
constexpr DWORD kCodeLetter = kClassLetter << 16;
constexpr DWORD kCodeDigit = kClassDigit << 16;
constexpr DWORD kCodeClasses = 0xFF0000;

// Folds ASCII letters only. Kana reading codes lie above 0x7F and must come through unchanged.
unsigned char Lower(unsigned char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// Looks at no terminator: both sides must hold n bytes, so callers compare the lengths first.
bool EqualNoCase(const unsigned char* a, const unsigned char* b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

// The reading-code counterpart of one unit (its byte and its sound mark),
// or "" when it has none.
std::string Counterpart(char16_t c, WORD symbols) {
  const DWORD code = UCSToAscii(static_cast<WCHAR>(c), symbols);
  if ((code & kCodeClasses) == 0) return std::string();
  // Base byte first, then the mark, the order readings use: a code ending in 0xDEB6 gives the two
  // bytes B6 DE.
  std::string out(1, static_cast<char>(code & 0xFF));
  const unsigned char mark = static_cast<unsigned char>((code >> 8) & 0xFF);
  if (mark != 0) out += static_cast<char>(mark);
  return out;
}

// A null dictionary reads as a failed request, so the callers need no test of their own.
int Common(CQuibDic* dic, DWORD code, tagCMNPAC& record) {
  return dic != nullptr ? dic->CallDicCmn(code, &record) : 0;
}

// The default dictionary set, -1 when it cannot be asked.
int DefaultSet(CQuibDic* dic) {
  tagCMNPAC record = {};
  return Common(dic, DICCMN_GET_DEFAULT_DIC, record) ? static_cast<int>(record.dwParam) : -1;
}

// Puts the set active before a search back on every way out.
class ActiveSetGuard {
 public:
  ActiveSetGuard(CQuibDic* dic, int previous) : m_dic(dic), m_previous(previous) {}
  ~ActiveSetGuard() {
    // A previous set of -1 means it was not known, and then there is nothing to go back to.
    if (m_previous >= 0) ChangeActiveDicSet(m_dic, m_previous);
  }
  ActiveSetGuard(const ActiveSetGuard&) = delete;
  ActiveSetGuard& operator=(const ActiveSetGuard&) = delete;

 private:
  CQuibDic* m_dic;
  int m_previous;
};

// One lookup of a reading on the active set: prepares it, then reads at
// most `limit` entries; `take` sees each and answers false to stop.
template <typename Take>
int Lookup(CQuibDic* dic, const unsigned char* yomi, int yomiLen, const BYTE (&filter)[kHinsiAnlSize],
           int limit, Take take) {
  // The extra byte keeps the reading zero-ended even at the full 32 bytes; a longer one would be
  // cut.
  unsigned char reading[kMaxYomi + 1] = {};
  std::memcpy(reading, yomi, static_cast<size_t>(std::min(yomiLen, kMaxYomi)));
  // The request gets its own copy, so the caller's filter stays as it was whatever the dictionary
  // writes there.
  BYTE hinsi[kHinsiAnlSize];
  std::memcpy(hinsi, filter, sizeof hinsi);
  BYTE info[kHinsiAnlSize] = {};
  WCHAR hyoki[kHyokiBufUnits] = {};
  tagDICGET get = {};
  get.pYomi = reading;
  get.pwzHyoki = hyoki;
  get.pHinsi = hinsi;
  get.pWordInfo = info;
  tagANLPAC record = {};
  record.pDicGet = &get;
  // Returning 0 here means the reading could not be looked up at all. Once this step succeeds the
  // result is 1, even if no entry follows, and SearchDic caches the two cases differently.
  if (dic->CallDicAnl(DICANL_GET_HINSI, &record) == 0 || get.nResult != DICGET_FOUND) return 0;
  for (int n = 0; n < limit; ++n) {
    tagANLPAC next = {};
    next.pDicGet = &get;
    // Length and result are cleared before each read, so that what the previous entry left behind
    // cannot pass for a new one.
    get.nHyokiLen = 0;
    get.nResult = DICGET_NONE;
    if (dic->CallDicAnl(n == 0 ? DICANL_GET_FIRST : DICANL_GET_NEXT, &next) == 0 ||
        get.nResult != DICGET_FOUND) {
      break;
    }
    const int units = static_cast<int>(std::min<DWORD>(get.nHyokiLen, kHyokiBufUnits - 1));
    // The text lies in the shared buffer and is overwritten by the next read, so `take` must copy
    // whatever it wants to keep.
    if (!take(reinterpret_cast<const char16_t*>(hyoki), units, get.dwHinsiNo)) break;
  }
  return 1;
}

}  // namespace

// ---- Dictionary sets ------------------------------------------------------------

int ChangeActiveDicSet(CQuibDic* dic, int set) {
  // Returns the set that was active before, or -1 when it is unknown or the switch failed. Callers
  // take -1 as "do not search". A negative `set` asks for the active set without changing it.
  if (dic == nullptr) return -1;
  tagCMNPAC active = {};
  int previous = Common(dic, DICCMN_GET_ACTIVE_DIC, active) ? static_cast<int>(active.dwParam) : -1;
  if (previous != -1 && set >= 0) {
    tagCMNPAC change = {};
    change.dwParam = static_cast<DWORD>(set);
    if (Common(dic, DICCMN_SET_ACTIVE_DIC, change)) {
      tagANLPAC check = {};
      // Runs after a successful switch only; its answer does not alter the result.
      dic->CallDicAnl(DICANL_CHECK_DIC, &check);
    } else {
      previous = -1;
    }
  }
  return previous;
}

int FindDicSetByFileName(CQuibDic* dic, const char* fileName) {
  if (dic == nullptr || fileName == nullptr) return -1;
  // Sets are tried in rising order and the first match wins. The user dictionary's name is fetched
  // with the rest but not compared.
  const size_t want = std::strlen(fileName);
  for (int set = 0; set < kDicSetCount; ++set) {
    char user[kDicPathBufferSize] = {};
    char paths[kDicSetFileCount][kDicPathBufferSize] = {};
    tagDICFILESET names = {};
    names.dwDicSetNo = static_cast<DWORD>(set);
    names.pszUserDic = user;
    for (int j = 0; j < kDicSetFileCount; ++j) names.apszDic[j] = paths[j];
    tagCMNPAC record = {};
    record.dwParam = static_cast<DWORD>(set);
    record.pDicFileSet = &names;
    if (!Common(dic, DICCMN_GET_DIC_NAME, record)) continue;
    for (int j = 0; j < kDicSetFileCount; ++j) {
      // The buffer was filled by the dictionary, so its end is forced before any string function
      // reads it.
      paths[j][kDicPathBufferSize - 1] = 0;
      if (paths[j][0] == 0) continue;
      // Only the part after the last slash counts, so the folder a dictionary is installed in does
      // not matter.
      const char* slash = std::strrchr(paths[j], '/');
      const char* name = slash != nullptr ? slash + 1 : paths[j];
      if (std::strlen(name) == want &&
          EqualNoCase(reinterpret_cast<const unsigned char*>(name),
                      reinterpret_cast<const unsigned char*>(fileName), want)) {
        return set;
      }
    }
  }
  return -1;
}

// ---- The followed text ------------------------------------------------------------

int CSubstLearn::CClauseString::GetHyokiLen() const {
  // Counted in UTF-16 units, as are the cursor and all positions here: a surrogate pair counts as
  // two.
  size_t n = 0;
  for (const Clause_tag& c : m_clauses) n += c.Hyoki.size();
  return static_cast<int>(n);
}

char16_t CSubstLearn::CClauseString::HyokiAt(int i) const {
  // Outside the text, on either side, the answer is 0, which forms no surrogate pair; the cursor
  // methods can therefore ask near the edges.
  if (i < 0) return 0;
  for (const Clause_tag& c : m_clauses) {
    if (static_cast<size_t>(i) < c.Hyoki.size()) return c.Hyoki[i];
    i -= static_cast<int>(c.Hyoki.size());
  }
  return 0;
}

void CSubstLearn::CClauseString::GetHyoki(std::u16string& out) const {
  out.clear();
  for (const Clause_tag& c : m_clauses) out += c.Hyoki;
}

void CSubstLearn::CClauseString::GetYomi(std::string& out) const {
  out.clear();
  for (const Clause_tag& c : m_clauses) out += c.Yomi;
}

void CSubstLearn::CClauseString::GetRoma(std::string& out) const {
  out.clear();
  for (const Clause_tag& c : m_clauses) out += c.Roma;
}

int CSubstLearn::CClauseString::Delete(int pos, int count) {
  if (pos < 0) return 0;
  int start = 0;
  // A range may span several clauses. Deleting 2 units at 1 from "AB","CD" first leaves "A" with
  // one still to go, then takes "C" from the second clause, leaving "A","D".
  for (Clause_tag& c : m_clauses) {
    if (count <= 0) break;
    const int len = static_cast<int>(c.Hyoki.size());
    if (pos < start + len) {
      const int from = std::max(pos, start) - start;
      const int n = std::min(count, len - from);
      // Only the notation shrinks; the clause keeps its reading and romaji. Delete and Backspace
      // set Edited for that reason, and IsSearchTarget then stops comparing readings.
      c.Hyoki.erase(static_cast<size_t>(from), static_cast<size_t>(n));
      count -= n;
      // Position and start now count in the shortened text, so the rest of the range begins
      // exactly where the next clause does.
      pos = start + from;
      start += len - n;
      continue;
    }
    start += len;
  }
  // An emptied clause goes together with its reading and no longer counts towards the clause
  // limit.
  m_clauses.erase(std::remove_if(m_clauses.begin(), m_clauses.end(),
                                 [](const Clause_tag& c) { return c.Hyoki.empty(); }),
                  m_clauses.end());
  return 1;
}

int CSubstLearn::CClauseString::Insert(int pos, const std::string& yomi, const std::string& roma,
                                       const std::u16string& hyoki) {
  if (pos < 0) return 0;
  const Clause_tag added{hyoki, yomi, roma};
  int start = 0;
  for (size_t i = 0; i < m_clauses.size(); ++i) {
    const int len = static_cast<int>(m_clauses[i].Hyoki.size());
    // On a clause boundary the new clause goes in front and no reading is lost. A position at or
    // past the end of the text falls through to the append below.
    if (pos == start) {
      m_clauses.insert(m_clauses.begin() + static_cast<long>(i), added);
      return 1;
    }
    if (pos < start + len) {
      // Neither half is the reading that was converted any more.
      const int at = pos - start;
      // The tail is copied before the first half is cut. Inserting "X" at 1 into "ABCD" gives
      // "A","X","BCD", and only "X" still has a reading.
      Clause_tag tail{m_clauses[i].Hyoki.substr(static_cast<size_t>(at)), {}, {}};
      m_clauses[i].Hyoki.resize(static_cast<size_t>(at));
      m_clauses[i].Yomi.clear();
      m_clauses[i].Roma.clear();
      m_clauses.insert(m_clauses.begin() + static_cast<long>(i) + 1, {added, tail});
      return 1;
    }
    start += len;
  }
  m_clauses.push_back(added);
  return 1;
}

// ---- Following -----------------------------------------------------------------------

CSubstLearn::CSubstLearn(CConvertEngine* engine, CQuibDic* dic) : m_pEngine(engine), m_pDic(dic) {}

CSubstLearn::~CSubstLearn() = default;

int CSubstLearn::StartCorrection(const std::string& yomi, const std::vector<short>& yomiStop,
                                 const std::string& roma, const std::u16string& hyoki,
                                 const std::vector<short>& hyokiStop,
                                 const std::vector<HTBL2>& wordInfo) {
  // Discarding again while already following keeps the first discarded conversion as the
  // reference.
  if (Correcting) return 1;
  if (yomi.empty() || hyoki.empty() || yomiStop.empty() || hyokiStop.empty() ||
      wordInfo.empty() || m_pDic == nullptr) {
    return 0;
  }
  Correcting = 1;
  OrgYomi = yomi;
  OrgRoma = roma;
  OrgHyoki = hyoki;
  OrgYomiStop = yomiStop;
  OrgHyokiStop = hyokiStop;
  OrgWordInfo = wordInfo;
  Clauses.Clear();
  // Looked up once per correction; -1 when no set holds the file, and that search is then left
  // out.
  NmDicSetNo = FindDicSetByFileName(m_pDic, kNamesDic);
  TkDicSetNo = FindDicSetByFileName(m_pDic, kPlacesDic);
  ClearCaches();
  return 1;
}

void CSubstLearn::InsertCorrectedString(const std::string& yomi, const std::vector<short>& yomiStop,
                                        const std::string& roma, const std::vector<short>& romaStop,
                                        const std::u16string& hyoki,
                                        const std::vector<short>& hyokiStop,
                                        const std::vector<HTBL2>& wordInfo) {
  if (!Correcting) return;
  // Any proposal belonged to the text before this change, and RunTests only ever switches one on.
  ClearSuggest();
  const int clauses = static_cast<int>(wordInfo.size());
  const int total = Clauses.GetHyokiLen();
  if (Clauses.Count() + clauses >= kMaxClauses || CsrFromEnd < 0 || CsrFromEnd > total) {
    EndCorrection();
    return;
  }
  // A stop outside its text would be no clause of it.
  const auto part = [](const std::string& text, const std::vector<short>& stop, size_t from,
                       size_t to, std::string& out) {
    out.clear();
    // A missing or disordered stop leaves the part empty instead of failing, so a clause can be
    // followed by its notation alone.
    if (to >= stop.size()) return;
    const int a = stop[from], b = stop[to];
    if (a < 0 || b < a || static_cast<size_t>(b) > text.size()) return;
    out = text.substr(static_cast<size_t>(a), static_cast<size_t>(b - a));
  };
  // The cursor is kept as a distance from the end, so inserting before it needs no update: 5 units
  // with the cursor 2 from the end insert at 3.
  int pos = total - CsrFromEnd;
  for (int i = 0; i < clauses; ++i) {
    const size_t at = static_cast<size_t>(i);
    if (at + 1 >= hyokiStop.size()) break;
    const int a = hyokiStop[at], b = hyokiStop[at + 1];
    // A bad notation stop ends the loop, keeping the clauses already inserted; a bad reading stop
    // merely leaves that clause without a reading.
    if (a < 0 || b < a || static_cast<size_t>(b) > hyoki.size()) break;
    const std::u16string notation = hyoki.substr(static_cast<size_t>(a), static_cast<size_t>(b - a));
    std::string reading, romaji;
    part(yomi, yomiStop, at, at + 1, reading);
    if (at + 1 < yomiStop.size() && yomiStop[at] >= 0 && yomiStop[at + 1] >= yomiStop[at]) {
      std::vector<short> ends{0, 0};
      const size_t y0 = static_cast<size_t>(yomiStop[at]), y1 = static_cast<size_t>(yomiStop[at + 1]);
      // romaStop is indexed by reading byte, not by clause: a clause with reading bytes 2 to 4
      // takes its romaji from romaStop[2] to romaStop[4].
      if (y1 < romaStop.size()) {
        ends[0] = romaStop[y0];
        ends[1] = romaStop[y1];
        part(roma, ends, 0, 1, romaji);
      }
    }
    Clauses.Insert(pos, reading, romaji, notation);
    pos += static_cast<int>(notation.size());
  }
  // Text put in before the end counts as an edit, because the clauses in order are then no longer
  // one plain reconversion.
  if (CsrFromEnd != 0) Edited = 1;
  RunTests();
}

void CSubstLearn::Left() {
  if (!Correcting) return;
  const int t = Clauses.GetHyokiLen();
  const int c = CsrFromEnd;
  // The cursor is already in front of the followed text. Moving further leaves it, and what is
  // typed there can no longer be placed.
  if (c >= t) {
    EndCorrection();
    return;
  }
  // Looks at the two units before the cursor, so that it does not stop between the halves of a
  // surrogate pair.
  const bool pair = t - c > 1 && IsSurrogatePair(Clauses.HyokiAt(t - c - 2), Clauses.HyokiAt(t - c - 1));
  CsrFromEnd += pair ? 2 : 1;
}

void CSubstLearn::Right() {
  if (!Correcting) return;
  const int t = Clauses.GetHyokiLen();
  const int c = CsrFromEnd;
  // Distance 0 is the end of the text, and a step beyond it leaves the followed text.
  if (c < 1) {
    EndCorrection();
    return;
  }
  const bool pair = c > 1 && IsSurrogatePair(Clauses.HyokiAt(t - c), Clauses.HyokiAt(t - c + 1));
  CsrFromEnd -= pair ? 2 : 1;
}

void CSubstLearn::Delete() {
  if (!Correcting) return;
  ClearSuggest();
  const int t = Clauses.GetHyokiLen();
  const int c = CsrFromEnd;
  if (c <= 0 || c > t) {
    EndCorrection();
    return;
  }
  const int n = c > 1 && IsSurrogatePair(Clauses.HyokiAt(t - c), Clauses.HyokiAt(t - c + 1)) ? 2 : 1;
  Clauses.Delete(t - c, n);
  // The character after the cursor is gone, so the distance to the end shrinks with it. Backspace
  // removes text in front of the cursor and leaves the distance alone.
  CsrFromEnd -= n;
  Edited = 1;
  Retest();
}

void CSubstLearn::Backspace() {
  if (!Correcting) return;
  ClearSuggest();
  const int t = Clauses.GetHyokiLen();
  const int c = CsrFromEnd;
  // With the cursor at the very front, the deletion would hit text that is not followed.
  if (c < 0 || c >= t) {
    EndCorrection();
    return;
  }
  const int n =
      c < t - 1 && IsSurrogatePair(Clauses.HyokiAt(t - c - 2), Clauses.HyokiAt(t - c - 1)) ? 2 : 1;
  Clauses.Delete(t - c - n, n);
  Edited = 1;
  Retest();
}

void CSubstLearn::Retest() {
  // Once everything is deleted, what is typed next starts afresh and its reading may be compared
  // with the discarded one again.
  if (Clauses.GetHyokiLen() > 0) {
    RunTests();
  } else {
    Edited = 0;
  }
}

void CSubstLearn::RunTests() {
  // The order matters: the second test fills SuggestTango and the third judges it. When the third
  // refuses, the word stays there with SuggestOn 0, and GetCorrectInfo can still report it.
  if (IsSearchTarget() && IsPossibleHyokiForYomi(SuggestTango) && IsSuggestTarget(SuggestTango)) {
    SuggestOn = 1;
  }
}

void CSubstLearn::Undo(int units) {
  if (!Correcting) return;
  const int t = Clauses.GetHyokiLen();
  // Works only at the end of the text and for no more than was followed. If text remains,
  // following goes on; if none remains, it goes on only when no proposal was up. Every other case
  // ends the correction.
  if (t > 0 && CsrFromEnd < 1 && units >= 0 && t >= units) {
    Clauses.Delete(t - units, units);
    if (Clauses.GetHyokiLen() > 0) return;
    if (SuggestOn == 0) return;
  }
  EndCorrection();
}

int CSubstLearn::IsExistTango() const {
  return SuggestOn && !SuggestTango.Yomi.empty() && !SuggestTango.Hyoki.empty() ? 1 : 0;
}

int CSubstLearn::GetCorrectInfo(Info& info) const {
  info = Info{};
  // Unlike IsExistTango this does not ask for SuggestOn but passes it on as State, so a word that
  // was found and then refused is reported with State 0.
  if (!Correcting || SuggestTango.Yomi.empty() || SuggestTango.Hyoki.empty()) return 0;
  info.Yomi = SuggestTango.Yomi;
  info.Hyoki = SuggestTango.Hyoki;
  info.Hinsi = SuggestTango.Hinsi;
  info.State = SuggestOn;
  return 1;
}

void CSubstLearn::StopCorrection() {
  if (Correcting) EndCorrection();
}

void CSubstLearn::EndCorrection() {
  OrgYomi.clear();
  OrgRoma.clear();
  OrgHyoki.clear();
  OrgYomiStop.clear();
  OrgHyokiStop.clear();
  OrgWordInfo.clear();
  SuggestTango = Tango{};
  Clauses.Clear();
  ClearCaches();
  SuggestOn = 0;
  Edited = 0;
  // Everything is back to its idle state, on which StartCorrection relies: it sets neither the
  // cursor nor the proposal itself.
  Correcting = 0;
  CsrFromEnd = 0;
  NmDicSetNo = -1;
  TkDicSetNo = -1;
}

void CSubstLearn::ClearSuggest() {
  SuggestTango = Tango{};
  SuggestOn = 0;
}

void CSubstLearn::ClearCaches() {
  DefCache.clear();
  NmCache.clear();
  TkCache.clear();
}

// ---- The tests -----------------------------------------------------------------------

int CSubstLearn::IsSearchTarget() {
  // Decides from the text alone whether a search is worthwhile. Once an edit has been made, the
  // tests on reading and romaji are left out, since those no longer match the notation.
  std::u16string h;
  Clauses.GetHyoki(h);
  // Nothing is proposed while the dictionaries do not learn.
  const int def = DefaultSet(m_pDic);
  if (def < 0) return 0;
  tagDICFILESET selector = {};
  selector.dwDicSetNo = static_cast<DWORD>(def);
  tagCMNPAC learn = {};
  learn.pDicFileSet = &selector;
  // dwParam goes in as the set number and comes back as the learning mode, 0 meaning off.
  learn.dwParam = static_cast<DWORD>(def);
  if (!Common(m_pDic, DICCMN_GET_GAKU_MODE, learn) || learn.dwParam == 0) return 0;

  if (h.empty() || h == OrgHyoki) return 0;
  // The discarded reading merely written out in kana.
  const WORD symbols = m_pEngine != nullptr ? m_pEngine->ZenkakuCodeRule : 0;
  std::string spelled;
  // One unit without a reading code, such as a kanji, settles that the text is not just the
  // reading, and the comparison is skipped.
  bool every = true;
  for (char16_t c : h) {
    if (c == 0) break;
    const std::string code = Counterpart(c, symbols);
    if (code.empty()) {
      every = false;
      break;
    }
    spelled += code;
  }
  if (every && spelled.size() == OrgYomi.size() &&
      EqualNoCase(reinterpret_cast<const unsigned char*>(spelled.data()),
                  reinterpret_cast<const unsigned char*>(OrgYomi.data()), spelled.size())) {
    return 0;
  }
  std::string y;
  Clauses.GetYomi(y);
  // The same reading converted again: ordinary learning sees to that.
  if (Edited == 0 && y == OrgYomi) return 0;
  // A text ending in kana may carry ancillary words, so it would be no word to learn.
  if (IsFuzokugoAri(h)) return 0;
  if (Edited == 0) {
    // A typing correction belongs to the correction history.
    std::string r;
    Clauses.GetRoma(r);
    CCorrectByHistory::CorrectPattern pattern = CCorrectByHistory::CorrectNone;
    int pos = 0, len = 0;
    // Romaji shows a typing slip most directly, but both sides must have it; otherwise the
    // readings are compared. Originals of one or two bytes are too short to tell a slip from
    // another word and are not tested.
    if (OrgRoma.empty() || r.empty()) {
      if (OrgYomi.size() > 2 && CCorrectByHistory::IsCorrect(OrgYomi, y, pattern, pos, len)) return 0;
    } else if (OrgRoma.size() > 2 && CCorrectByHistory::IsCorrect(OrgRoma, r, pattern, pos, len)) {
      return 0;
    }
  }
  return 1;
}

int CSubstLearn::IsFuzokugoAri(const std::u16string& hyoki) const {
  if (hyoki.empty()) return 0;
  const WORD symbols = m_pEngine != nullptr ? m_pEngine->ZenkakuCodeRule : 0;
  const DWORD code = UCSToAscii(static_cast<WCHAR>(hyoki.back()), symbols);
  const DWORD classes = code & kCodeClasses;
  // Only the last unit is judged. One without a class, such as a kanji, or a letter or digit
  // cannot end an ancillary word.
  if (classes == 0 || (classes & (kCodeLetter | kCodeDigit))) return 0;
  if (classes & kCodeKatakana) {
    // Katakana counts as kana only when the kana filter writes hiragana so.
    const int filter = m_pEngine != nullptr ? m_pEngine->GetCurrentKanaFilterMode() : 0;
    return (filter & 1) ? 1 : 0;
  }
  return 1;
}

void CSubstLearn::CloseDic() {
  // Called while the searched set is still active, and only for a set that was not active before
  // the search, so the one in use beforehand stays open.
  tagCMNPAC record = {};
  Common(m_pDic, DICCMN_CLOSE, record);
}

int CSubstLearn::SearchSet(const std::string& yomi, const std::u16string& hyoki, int& calls,
                           std::vector<SearchTango_tag>& cache, Tango& out) {
  unsigned long hinsi = 0;
  // `out` is written on success only, so a failed search in the name or place set leaves the
  // default set's find as it was.
  if (!IsProperHyokiForYomiMain(reinterpret_cast<const unsigned char*>(yomi.data()),
                                static_cast<int>(yomi.size()), hyoki.data(),
                                static_cast<int>(hyoki.size()), hinsi, calls, cache)) {
    return 0;
  }
  out.Yomi = yomi;
  out.Hyoki = hyoki;
  out.Hinsi = static_cast<int>(hinsi);
  return 1;
}

int CSubstLearn::IsPossibleHyokiForYomi(Tango& out) {
  if (m_pDic == nullptr) return 0;
  std::u16string h;
  Clauses.GetHyoki(h);
  // Leading clauses left as they were, up to the last one that ends in
  // ancillary words, are no part of the word.
  const int n = static_cast<int>(OrgHyokiStop.size()) - 1;
  // Example: stops 0,3,5, the first 3 units unchanged and clause 1 with ancillary words. Then cut
  // is 1 and offset 3, and the word is what follows unit 3, read from OrgYomiStop[1].
  int cut = 0, offset = 0;
  for (int u = 1; u <= n; ++u) {
    const int b = OrgHyokiStop[static_cast<size_t>(u)];
    if (b == 0) continue;
    // The first clause end up to which the texts differ stops the walk; the last cut found before
    // it stands.
    if (b < 0 || static_cast<size_t>(b) > OrgHyoki.size() || static_cast<size_t>(b) > h.size() ||
        h.compare(0, static_cast<size_t>(b), OrgHyoki, 0, static_cast<size_t>(b)) != 0) {
      break;
    }
    if (static_cast<size_t>(u - 1) < OrgWordInfo.size() && OrgWordInfo[u - 1].FuzoYomiLen != 0) {
      cut = u;
      offset = b;
    }
  }
  // The whole original is still there and ends in ancillary words, so no part of it was replaced.
  if (n > 0 && cut == n) return 0;
  const int from = cut < static_cast<int>(OrgYomiStop.size()) ? OrgYomiStop[static_cast<size_t>(cut)] : -1;
  if (from < 0 || static_cast<size_t>(from) > OrgYomi.size()) return 0;
  // The reading comes from the discarded conversion and the notation from the text typed in its
  // place: this pairing is what gets proposed.
  const std::string yomi = OrgYomi.substr(static_cast<size_t>(from));
  const std::u16string hyoki = h.substr(static_cast<size_t>(offset));
  if (yomi.empty() || hyoki.empty()) return 0;

  const int def = DefaultSet(m_pDic);
  if (def < 0) return 0;
  const int prev = ChangeActiveDicSet(m_pDic, def);
  if (prev == -1) return 0;
  // Remembers the set active on entry, so this one guard also covers the switches to the name and
  // place sets below.
  ActiveSetGuard restore(m_pDic, prev);
  int calls = 0;
  int result = SearchSet(yomi, hyoki, calls, DefCache, out);
  if (prev != def) CloseDic();
  // The name and place sets, when they exist, can give the word its part
  // of speech.
  if (NmDicSetNo >= 0 && NmDicSetNo != def && out.Hinsi == 0) {
    if (ChangeActiveDicSet(m_pDic, NmDicSetNo) != -1) {
      // Each set has its own cache, because the same reading can give different entries in each.
      if (SearchSet(yomi, hyoki, calls, NmCache, out)) result = 1;
      if (NmDicSetNo != prev) CloseDic();
    }
  }
  if (TkDicSetNo >= 0 && TkDicSetNo != def && TkDicSetNo != NmDicSetNo && out.Hinsi == 0) {
    if (ChangeActiveDicSet(m_pDic, TkDicSetNo) != -1) {
      if (SearchSet(yomi, hyoki, calls, TkCache, out)) result = 1;
      if (TkDicSetNo != prev) CloseDic();
    }
  }
  // A notation matched piece by piece has no part of speech of its own; if no set supplied one, 9
  // is used.
  if (result == 1 && out.Hinsi == 0) out.Hinsi = 9;
  return result;
}

int CSubstLearn::IsProperHyokiForYomiMain(const unsigned char* yomi, int yomiLen,
                                          const char16_t* hyoki, int hyokiLen,
                                          unsigned long& hinsi, int& calls,
                                          std::vector<SearchTango_tag>& cache) {
  hinsi = 0;
  // Checks whether the notation can be spelled by the reading, as one word or a row of words and
  // plain characters. It recurses on what remains after each word, and the call limit stops a
  // search that branches too much.
  if (yomi == nullptr || hyoki == nullptr || calls > kMaxCalls) return 0;
  if (yomiLen < 1 || yomiLen > kMaxYomi || hyokiLen < 1 || hyokiLen > kMaxHyoki) return 0;
  ++calls;
  const WORD symbols = m_pEngine != nullptr ? m_pEngine->ZenkakuCodeRule : 0;
  for (;;) {
    // The longest beginning of the reading is tried first, so a single word covering everything is
    // found before any split.
    for (int l = yomiLen; l >= 1; --l) {
      // A cut here would part a kana from its sound mark, and no word ends between them.
      if (l < yomiLen && isSonant(yomi[l - 1], yomi[l], 0)) continue;
      int h = hyokiLen;
      while (h > 0) {
        int hitYomi = 0, hitHyoki = 0;
        unsigned long found = 0;
        if (!SearchDic(yomi, l, hyoki, h, hitYomi, hitHyoki, found, cache) || hitHyoki <= 0) break;
        if (hitYomi == yomiLen && hitHyoki == hyokiLen) {
          hinsi = found;
          return 1;
        }
        // The rest's part of speech is dropped: a match made of several pieces returns 1 with
        // hinsi still 0.
        unsigned long rest = 0;
        if (IsProperHyokiForYomiMain(yomi + hitYomi, yomiLen - hitYomi, hyoki + hitHyoki,
                                     hyokiLen - hitHyoki, rest, calls, cache)) {
          return 1;
        }
        // The rest did not work out after this word, so a shorter one is asked for: after a hit of
        // 3 units, at most 2.
        h = hitHyoki - 1;
      }
    }
    // No word starts the notation: its first unit may stand for itself.
    const std::string code = Counterpart(hyoki[0], symbols);
    const int len = static_cast<int>(code.size());
    // The unit needs a reading code, and the reading must begin with it. A kanji has none, so the
    // search fails there.
    if (len == 0 || len > yomiLen ||
        !EqualNoCase(reinterpret_cast<const unsigned char*>(code.data()), yomi,
                     static_cast<size_t>(len))) {
      return 0;
    }
    // Reading and notation end together, so the last unit completes the match.
    if (hyokiLen == 1 && len == yomiLen) return 1;
    yomi += len;
    yomiLen -= len;
    ++hyoki;
    --hyokiLen;
    // One side ran out before the other, so they cannot belong together. Otherwise the loop
    // searches again from the next unit, without counting as a new call.
    if (yomiLen == 0 || hyokiLen == 0) return 0;
  }
}

int CSubstLearn::SearchDic(const unsigned char* yomi, int yomiLen, const char16_t* hyoki,
                           int hyokiLen, int& hitYomiLen, int& hitHyokiLen, unsigned long& hinsi,
                           std::vector<SearchTango_tag>& cache) {
  hitYomiLen = hitHyokiLen = 0;
  hinsi = 0;
  int found = 0;
  // The return value says whether the cache knew the answer; `found` holds that answer, which may
  // be a remembered miss.
  if (SearchCache(yomi, yomiLen, hyoki, hyokiLen, hitYomiLen, hitHyokiLen, hinsi, found, cache)) {
    return found;
  }
  if (m_pDic == nullptr || yomiLen < 1 || yomiLen > kMaxYomi || hyokiLen < 1) return 0;
  const std::string key(reinterpret_cast<const char*>(yomi), static_cast<size_t>(yomiLen));
  const std::u16string asked(hyoki, static_cast<size_t>(hyokiLen));
  BYTE filter[kHinsiAnlSize] = {};
  // A narrower mask than the one in IsSuggestTarget: every bit set here is also set there.
  filter[12] = 0xFE;
  filter[13] = 0xC0;
  filter[14] = 0x08;
  int best = 0;
  unsigned long bestHinsi = 0;
  const int listed = Lookup(m_pDic, yomi, yomiLen, filter, kMaxEntries,
                            [&](const char16_t* text, int units, DWORD number) {
                              // Keeps the longest entry that begins the notation. Asked with 4
                              // units, fitting entries of 2 and 3 give 3, while one of 5 is too
                              // long. Among equal lengths the first one listed wins.
                              if (units > best && units <= hyokiLen &&
                                  asked.compare(0, static_cast<size_t>(units), text,
                                                static_cast<size_t>(units)) == 0) {
                                best = units;
                                bestHinsi = number;
                              }
                              // Reads on after a hit, since a later entry may be longer.
                              return true;
                            });
  SearchTango_tag entry;
  entry.KeyYomiLen = yomiLen;
  entry.Yomi = key;
  if (!listed) {
    // A full cache stops taking results but stays correct; further searches go to the dictionary
    // each time.
    if (cache.size() < kMaxCache) cache.push_back(entry);
    return 0;
  }
  if (best > 0) {
    hitYomiLen = yomiLen;
    hitHyokiLen = best;
    hinsi = bestHinsi;
  }
  entry.HitYomiLen = hitYomiLen;
  entry.KeyHyokiLen = hyokiLen;
  entry.HitHyokiLen = hitHyokiLen;
  entry.Hyoki = asked;
  entry.Hinsi = hinsi;
  // 2 is a hit; 1 means the reading has a listing but nothing in it fits this notation.
  entry.State = best > 0 ? 2 : 1;
  if (cache.size() < kMaxCache) cache.push_back(entry);
  return best > 0 ? 1 : 0;
}

int CSubstLearn::SearchCache(const unsigned char* yomi, int yomiLen, const char16_t* hyoki,
                             int hyokiLen, int& hitYomiLen, int& hitHyokiLen, unsigned long& hinsi,
                             int& found, const std::vector<SearchTango_tag>& cache) const {
  hitYomiLen = hitHyokiLen = 0;
  hinsi = 0;
  found = 0;
  for (const SearchTango_tag& e : cache) {
    if (e.KeyYomiLen != yomiLen || e.Yomi.size() != static_cast<size_t>(yomiLen) ||
        std::memcmp(e.Yomi.data(), yomi, static_cast<size_t>(yomiLen)) != 0) {
      continue;
    }
    // State 0 records that the reading itself could not be looked up, so it answers for any
    // notation.
    if (e.State == 0) return 1;
    // The other states hold for this very notation only, because the longest fitting entry depends
    // on it.
    if (e.KeyHyokiLen == hyokiLen &&
        e.Hyoki.compare(0, std::u16string::npos, hyoki, static_cast<size_t>(hyokiLen)) == 0) {
      if (e.State == 2) {
        found = 1;
        hitYomiLen = e.HitYomiLen;
        hitHyokiLen = e.HitHyokiLen;
        hinsi = e.Hinsi;
      }
      return 1;
    }
  }
  return 0;
}

int CSubstLearn::IsSuggestTarget(const Tango& tango) {
  const std::string& yomi = tango.Yomi;
  const std::u16string& hyoki = tango.Hyoki;
  if (yomi.empty() || hyoki.empty()) return 0;
  const unsigned char first = static_cast<unsigned char>(yomi[0]);
  // These codes only modify the sound before them, so a reading that starts with one was cut out
  // of a longer one.
  if (first == yomi::kChoon || first == yomi::kDakuten || first == yomi::kHandakuten) return 0;
  if (yomi.size() > static_cast<size_t>(kMaxYomi)) return 0;
  static const char kPunctuation[] = "!\"(),.?[]{|}";
  for (char ch : yomi) {
    const unsigned char c = static_cast<unsigned char>(ch);
    const bool allowed = (c >= 0x21 && c <= 0x7E) || (c >= 0xA1 && c <= 0xDF) || (c >= 0xE0 && c <= 0xE4);
    // Rejects the whole reading for a single punctuation code, whether ASCII or one of 0xA1 to
    // 0xA4.
    if (!allowed || (c >= 0xA1 && c <= 0xA4) || (c < 0x80 && std::strchr(kPunctuation, ch) != nullptr)) {
      return 0;
    }
  }
  if (hyoki.size() > static_cast<size_t>(kMaxHyoki)) return 0;
  for (char16_t c : hyoki) {
    // Control characters do not belong in a word.
    if (c < 0x20) return 0;
  }
  if (m_pEngine != nullptr && m_pEngine->GetKouseiPrintStandardUserMode() == 1 &&
      m_pEngine->IsStopKohoByNonPrintStd(reinterpret_cast<const WCHAR*>(hyoki.data()),
                                         static_cast<short>(hyoki.size()), 0x2, nullptr)) {
    return 0;
  }
  const int def = DefaultSet(m_pDic);
  if (def < 0) return 0;
  const int prev = ChangeActiveDicSet(m_pDic, def);
  if (prev == -1) return 0;
  ActiveSetGuard restore(m_pDic, prev);
  BYTE filter[kHinsiAnlSize] = {};
  filter[12] = 0xFE;
  // The wider mask makes this lookup see words that the spelling search leaves out.
  filter[13] = filter[14] = filter[15] = filter[16] = 0xFF;
  // Stays 1 when the reading has no entries at all: an unknown reading is a good reason to
  // propose.
  int result = 1;
  Lookup(m_pDic, reinterpret_cast<const unsigned char*>(yomi.data()), static_cast<int>(yomi.size()),
         filter, kCheckEntries, [&](const char16_t* text, int units, DWORD) {
           // Must match in full, not just at the start. A word among the first nine entries is
           // already easy to reach; one listed further down is still proposed.
           if (static_cast<size_t>(units) == hyoki.size() &&
               hyoki.compare(0, hyoki.size(), text, static_cast<size_t>(units)) == 0) {
             result = 0;
             return false;
           }
           return true;
         });
  return result;
}
