/*
 * Runs each dictionary search as a loop: the engine lists one word into the match object's
 * buffers, the word is tested, and what passes is stored as a heap object owned by the result
 * vector. The status and the tests together choose the listing mode of the next request.
 * SetDicSetNo comes before Open, Open before a search, and the index getters then read the hits
 * that search left. Learning and deleting go the other way, copying a stored hit back into the
 * word buffer before calling the engine. SearchEx follows the same loop but keeps at most one hit
 * and reports it to its owner.
 */
#include "ce/soto/fwdmatch/dic_match.h"

#include <algorithm>
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/soto/abbdic1/dic_auto_abbrev.h"
#include "ce/soto/cmanager.h"
#include "ce/soto/fwdmatch/dic_engine.h"
#include "common/hinsi_view.h"
#include "common/htbl.h"
#include "common/text_units.h"
#include "platform/core/mv_sjis.h"

namespace {

constexpr DWORD kWordIdBase = 0x480000;  // both dictionary-completion bits
// These two kinds are what unofficialSystemComment makes from the leading numbers 1 and 2, as 128
// + 1 and 128 + 2.
constexpr WORD kCmntDispStart = 129;
constexpr WORD kCmntWordComp = 130;

bool IsUpper(unsigned char c) { return c >= 'A' && c <= 'Z'; }
bool IsLetter(unsigned char c) { return IsUpper(c) || (c >= 'a' && c <= 'z'); }
// Changes 'A' to 'Z' alone ('A', 65, becomes 97); kana codes pass through as they are, so it can
// run over a whole mixed reading.
unsigned char Lower(unsigned char c) { return IsUpper(c) ? static_cast<unsigned char>(c + 32) : c; }
bool IsVoicedMark(unsigned char c) { return c == 0xDE || c == 0xDF; }

bool HasItems(const std::vector<unsigned char*>* list) { return list != nullptr && !list->empty(); }

// A comma list of rising positions after a leading 0 ("2,4" gives 0,2,4);
// false when a number is missing or does not rise.
bool ReadStops(const WCHAR* text, std::vector<DWORD>& stops) {
  // With the 0 in front, clause k runs from stops[k] to stops[k + 1], and the clause count is the
  // size less one.
  stops.assign(1, 0);
  const int n = quibtext::UnitLength(text, static_cast<int>(kCmntTextUnits) - 1);
  int prev = 0;
  // The bound is <= so that a trailing comma gets one more round: in "2," n is 2, from becomes 2,
  // the piece is empty and the list is refused. An empty text fails the same way.
  for (int from = 0; from <= n;) {
    int to = from;
    while (to < n && text[to] != u',') ++to;
    // An empty piece has to stop here, because atoiW takes a length below 1 to mean the whole
    // text.
    if (to == from) return false;
    const int pos = atoiW(text + from, to - from);
    // atoiW gives 0 for anything that is not a number and prev starts at 0, so this one test
    // refuses stray characters, zero, negative numbers and repeats such as "2,2".
    if (pos <= prev) return false;
    stops.push_back(static_cast<DWORD>(pos));
    prev = pos;
    from = to + 1;
  }
  return true;
}

}  // namespace

// ---- Free functions ----

int atoiW(const WCHAR* text, int length) {
  if (text == nullptr) return 0;
  if (length < 1) length = quibtext::UnitLength(text, 0x7FFFFFFF);
  int start = 0;
  bool negative = false;
  if (length > 0 && text[0] == u'-') {
    negative = true;
    start = 1;
  }
  // Unsigned arithmetic: a long run of digits wraps instead of overflowing.
  unsigned value = 0;
  unsigned weight = 1;
  // Adds the digits from last to first: "12" is 2 * 1, then 1 * 10. One stray character drops the
  // whole value, so "12a" gives 0, not 12.
  for (int i = length - 1; i >= start; --i) {
    if (text[i] < u'0' || text[i] > u'9') return 0;
    value += static_cast<unsigned>(text[i] - u'0') * weight;
    weight *= 10;
  }
  return negative ? -static_cast<int>(value) : static_cast<int>(value);
}

// Does not stop at a NUL that both sides share, so both must have n readable bytes. Equality
// ignores case but the sign does not: "a" against "B" gives 1, since 97 is above 66.
int yomincmp(const unsigned char* a, const unsigned char* b, int n) {
  for (int i = 0; i < n; ++i) {
    if (Lower(a[i]) == Lower(b[i])) continue;
    return a[i] > b[i] ? 1 : -1;
  }
  return 0;
}

int unofficialSystemComment(tagCMNTPAC* record) {
  if (record == nullptr || (record->wKind != 254 && record->wKind != 255)) return 0;
  WCHAR* text = record->wzCmnt;
  // Ending the text in its last unit first bounds the scans below, even for a record that fills
  // the whole array.
  text[kCmntTextUnits - 1] = 0;
  if (text[0] != 0x7F || text[1] != 0x7F) return 0;
  short digits = 0;
  const WORD n = CAnalysis::__atoi__(text + 2, &digits);
  // The digit count doubles as an offset: the number starts at unit 2, so the ';' has to stand at
  // 2 + digits.
  if (digits == 0 || text[2 + digits] != u';' || n < 1 || n > 4) return 0;
  // For 7F 7F "1;5" the kind becomes 129, from is 4 and the text shrinks to "5". Numbers 3 and 4
  // rewrite the record as well though the function then answers 0, so 0 does not mean an untouched
  // record.
  record->wKind = static_cast<WORD>(128 + n);
  record->dwMark = 0;
  const int from = 3 + digits;
  const int rest = quibtext::UnitLength(text + from, static_cast<int>(kCmntTextUnits) - 1 - from);
  std::memmove(text, text + from, rest * sizeof(WCHAR));
  text[rest] = 0;
  if (record->wKind == kCmntDispStart) {
    short count = 0;
    // The number is read in full before text[0] is overwritten, because its first digit sits in
    // that same unit. "5" ends as the unit 5 followed by 0.
    const WORD start = CAnalysis::__atoi__(text, &count);
    text[0] = start;
    text[count] = 0;
  }
  return record->wKind == kCmntDispStart || record->wKind == kCmntWordComp ? 1 : 0;
}

// ---- Search results ----

CSearchResult::CSearchResult(const unsigned char* reading, int readingLength,
                             const WCHAR* notation, int notationLength) {
  // A refused hit keeps empty strings and validity 0; a constructor cannot return failure, so
  // setSearchResult asks IsValid afterwards.
  if (reading == nullptr || notation == nullptr || readingLength < 1 ||
      readingLength > kMaxYomi || notationLength < 1 || notationLength > kMaxHyoki)
    return;
  m_yomi.assign(reinterpret_cast<const char*>(reading), readingLength);
  m_hyoki.assign(notation, notationLength);
  m_bValid = 1;
}

CRirAruzivResult::CRirAruzivResult(const unsigned char* reading, int readingLength,
                                   const WCHAR* notation, int notationLength, int hinsi,
                                   int kind)
    : CSearchResult(reading, readingLength, notation, notationLength),
      m_nHinsi(hinsi),
      m_nTangoKind(kind) {
  m_nResultKind = 0;
}

CPredictRirAruzivResult::CPredictRirAruzivResult(const unsigned char* reading,
                                                 int readingLength, const WCHAR* notation,
                                                 int notationLength, int hinsi, int kind,
                                                 int dispStart)
    : CRirAruzivResult(reading, readingLength, notation, notationLength, hinsi, kind),
      m_nDispStartLen(dispStart) {
  // The base constructor has already set kind 0, so this has to run after it.
  m_nResultKind = 1;
}

// Each early return leaves validity at 0, even when the stop vectors are already filled, so
// nothing may use the stops before IsValid has been asked.
CWordCompSearchResult::CWordCompSearchResult(const WCHAR* notation, const tagCMNTPAC* record) {
  if (notation == nullptr || record == nullptr || record->wRelatedCount < 2 ||
      record->wRelatedCount > kCmntRelatedCount)
    return;
  if (!ReadStops(record->awzRelated[0], m_MentionStopVec) ||
      !ReadStops(record->awzRelated[1], m_KanaStopVec) ||
      m_MentionStopVec.size() != m_KanaStopVec.size())
    return;
  // Stops 0, 2, 4 give 3 - 1 = 2 clauses, and the same number indexes the last stop, which is the
  // total length.
  const WORD clauses = static_cast<WORD>(m_MentionStopVec.size() - 1);
  // The limit is one above the maximum so that an overlong notation shows up as 101 and is refused
  // instead of being cut to 100.
  const int hyokiLen = quibtext::UnitLength(notation, kMaxHyoki + 1);
  if (hyokiLen < 1 || hyokiLen > kMaxHyoki ||
      hyokiLen != static_cast<int>(m_MentionStopVec[clauses]))
    return;
  // The clauses' readings, each converted to reading code into what is
  // left of the buffer.
  unsigned char yomi[kMaxYomi + 1] = {};
  int units = 0;
  int bytes = 0;
  for (int k = 2; k < record->wRelatedCount; ++k) {
    const WCHAR* piece = record->awzRelated[k];
    const int n = quibtext::UnitLength(piece, static_cast<int>(kCmntTextUnits) - 1);
    units += n;
    if (units > kMaxYomi) return;
    bytes += static_cast<int>(UCS2toSJIS(piece, static_cast<DWORD>(n), yomi + bytes,
                                         static_cast<DWORD>(kMaxYomi - bytes)));
  }
  // Each unit must have become one byte: the reading stops count units, and this makes them byte
  // offsets into the joined reading as well. Reading stops "2,4" need 4 units and 4 bytes.
  if (units != static_cast<int>(m_KanaStopVec[clauses]) || bytes != units || bytes < 1) return;
  m_wClauseNum = clauses;
  m_yomi.assign(reinterpret_cast<const char*>(yomi), bytes);
  m_hyoki.assign(notation, hyokiLen);
  m_nResultKind = 2;
  m_bValid = 1;
}

// ---- CDicMatch ----

CDicMatch::CDicMatch(dicmatch::CDicEngine* engine, CConvertEngine* convertEngine, int kind)
    : m_pDicEngine(engine), m_pConvertEngine(convertEngine), m_nDicKind(kind) {}

// The derived part is gone by now, so the call names its class. The hits are freed here; the
// engine is not, as this object does not own it.
CDicMatch::~CDicMatch() { CDicMatch::clearSearchResult(); }

int CDicMatch::Init() {
  clearSearchResult();
  return 1;
}

// Drops the hits before closing the set; the answer is that of Close.
int CDicMatch::Exit() {
  Init();
  return Close();
}

// Stores the number and nothing more; it reaches the engine at the next Open.
int CDicMatch::SetDicSetNo(int set) {
  m_nDicSetNo = set;
  return 1;
}

// Result sends its index through this test, which is why the getters can answer 0 or null for -1
// or for one past the last hit.
bool CDicMatch::isValidSearchResultIndex(int i) const {
  return i >= 0 && i < static_cast<int>(m_vecpSearchResult.size());
}

// Pointers handed out by the string and stop getters point into the hits and are dead after this,
// so a caller must not keep them across a new search.
void CDicMatch::clearSearchResult() {
  for (CSearchResult* r : m_vecpSearchResult) delete r;
  m_vecpSearchResult.clear();
}

int CDicMatch::GetKanaLen(int i) {
  const CSearchResult* r = Result(i);
  return r != nullptr ? r->GetYomiLen() : 0;
}

const unsigned char* CDicMatch::GetKanaString(int i) {
  const CSearchResult* r = Result(i);
  return r != nullptr ? r->GetYomi() : nullptr;
}

// The caller's buffer needs 33 bytes, 32 of reading and the NUL. It is emptied first, so a bad
// index leaves an empty string.
int CDicMatch::GetKanaString(int i, unsigned char* out) {
  if (out == nullptr) return 0;
  out[0] = 0;
  const CSearchResult* r = Result(i);
  if (r == nullptr) return 0;
  std::memcpy(out, r->GetYomi(), r->GetYomiLen() + 1);
  return r->GetYomiLen();
}

int CDicMatch::GetMentionLen(int i) {
  const CSearchResult* r = Result(i);
  return r != nullptr ? r->GetHyokiLen() : 0;
}

const WCHAR* CDicMatch::GetMentionString(int i) {
  const CSearchResult* r = Result(i);
  return r != nullptr ? r->GetHyoki() : nullptr;
}

// The caller's buffer needs 101 units; the count is turned into bytes for the copy, terminator
// included.
int CDicMatch::GetMentionString(int i, WCHAR* out) {
  if (out == nullptr) return 0;
  out[0] = 0;
  const CSearchResult* r = Result(i);
  if (r == nullptr) return 0;
  std::memcpy(out, r->GetHyoki(), (r->GetHyokiLen() + 1) * sizeof(WCHAR));
  return r->GetHyokiLen();
}

int CDicMatch::GetWordInfo(int i, HTBL2* info) {
  if (info == nullptr) return 0;
  info->clear();
  const CSearchResult* r = Result(i);
  if (r == nullptr) return 0;
  // Counted in bytes, not units; the longest notation, 100 units, gives 200 and still fits the
  // BYTE.
  info->WordHyoLen = static_cast<BYTE>(2 * r->GetHyokiLen());
  // Kind 4096 and index 2 give 0x481002. Search keeps at most 300 hits, so the index ends at 0x12B
  // and does not reach the kind's bits.
  info->TangoNo = kWordIdBase + static_cast<DWORD>(m_nDicKind) + static_cast<DWORD>(i);
  // Hits of several clauses report part of speech 0 and so take the else branch.
  if (r->GetHinsiNo() == 5)
    HinsiView(info->HinsiInfo).ProperKind() = 0x10;
  else
    HinsiView(info->HinsiInfo).NounClass() = 0x80;
  info->Route = 0x80;
  return 1;
}

WORD CDicMatch::GetClauseNum(int i) {
  const CSearchResult* r = Result(i);
  return r != nullptr ? static_cast<WORD>(r->GetClauseNum()) : 0;
}

// Null for a hit that is not a word of several clauses, as well as for a bad index.
const std::vector<DWORD>* CDicMatch::GetKanaStopVec(int i) {
  const CSearchResult* r = Result(i);
  return r != nullptr ? r->GetKanaStopVec() : nullptr;
}

const std::vector<DWORD>* CDicMatch::GetMentionStopVec(int i) {
  const CSearchResult* r = Result(i);
  return r != nullptr ? r->GetMentionStopVec() : nullptr;
}

int CDicMatch::GetTangoKind(int i) {
  const CSearchResult* r = Result(i);
  return r != nullptr ? r->GetTangoKind() : 0;
}

// Hits that are not prediction words answer 0 here, the same as a bad index.
int CPredictDic::GetDispStartKanaLen(int i) {
  const CSearchResult* r = Result(i);
  return r != nullptr ? r->GetDispStartLen() : 0;
}

// ---- CDicFwdMatch ----

CDicFwdMatch::CDicFwdMatch(dicmatch::CDicEngine* engine, CConvertEngine* convertEngine, int kind)
    : CDicMatch(engine, convertEngine, kind) {
  // The word record points at this object's own arrays and the engine keeps a pointer to the
  // record, so the object must stay at its address while the engine uses it.
  m_Tango.pYomi = m_szTangoYomi;
  m_Tango.pwzHyoki = m_wzTangoHyoki;
  if (m_pDicEngine != nullptr) m_pDicEngine->SetWordBuffer(&m_Tango);
  clearSearchFailRomaString();
}

// The set is closed here because Close is pure in the base class, whose destructor could not call
// it. The engine therefore has to outlive this object.
CDicFwdMatch::~CDicFwdMatch() {
  clearSearchResult();
  CDicFwdMatch::Close();
}

int CDicFwdMatch::Open() {
  return m_pDicEngine != nullptr && m_pDicEngine->Open(m_nDicSetNo) ? 1 : 0;
}

int CDicFwdMatch::Close() { return m_pDicEngine != nullptr && m_pDicEngine->Close() ? 1 : 0; }

int CDicFwdMatch::IsOpen() const {
  return m_pDicEngine != nullptr && m_pDicEngine->IsOpen() ? 1 : 0;
}

// The engine keeps the pointer, not a copy, so later requests read whatever this buffer then
// holds. More than 32 bytes are refused, which leaves the last byte for the NUL; a negative length
// becomes an empty reading.
int CDicFwdMatch::setSearchData(const unsigned char* reading, int length) {
  if (reading == nullptr || length > CSearchResult::kMaxYomi || m_pDicEngine == nullptr) return 0;
  if (length < 0) length = 0;
  for (int i = 0; i < length; ++i) m_szSearchYomi[i] = Lower(reading[i]);
  m_szSearchYomi[length] = 0;
  m_pDicEngine->SetSearchYomi(m_szSearchYomi);
  return 1;
}

// Overlong input is cut to the buffers, not refused. The pointers are set again because WordBuffer
// lets other code aim the record elsewhere.
int CDicFwdMatch::setTangoInfo(const unsigned char* reading, const WCHAR* notation, int hinsi) {
  if (reading == nullptr || notation == nullptr) return 0;
  const int n = quibtext::UnitLength(reading, static_cast<int>(sizeof m_szTangoYomi) - 1);
  std::memcpy(m_szTangoYomi, reading, n);
  m_szTangoYomi[n] = 0;
  const int m = quibtext::UnitLength(notation, CSearchResult::kMaxHyoki);
  std::memcpy(m_wzTangoHyoki, notation, m * sizeof(WCHAR));
  m_wzTangoHyoki[m] = 0;
  m_Tango.pYomi = m_szTangoYomi;
  m_Tango.pwzHyoki = m_wzTangoHyoki;
  m_Tango.dwHinsi = static_cast<DWORD>(hinsi);
  return 1;
}

// The word buffer holds the last word listed, which need not be hit i, so the hit is copied into
// it before the engine is called.
int CDicFwdMatch::LearnWord(int i) {
  if (!IsOpen() || !isValidSearchResultIndex(i)) return 0;
  const CSearchResult* r = m_vecpSearchResult[i];
  setTangoInfo(r->GetYomi(), r->GetHyoki(), r->GetHinsiNo());
  return m_pDicEngine->LearnWord(&m_Tango) ? 1 : 0;
}

int CDicFwdMatch::DeleteWord(int i) {
  if (!IsOpen() || !isValidSearchResultIndex(i)) return 0;
  const CSearchResult* r = m_vecpSearchResult[i];
  setTangoInfo(r->GetYomi(), r->GetHyoki(), r->GetHinsiNo());
  return m_pDicEngine->DeleteWord(&m_Tango) ? 1 : 0;
}

// The comments belong to the word just listed, so both searches read them before they ask for the
// next word.
int CDicFwdMatch::getCommentData(int kind, tagCMNTPAC* record) {
  if (m_pDicEngine == nullptr || record == nullptr) return 0;
  return m_pDicEngine->GetComment(kind, *record) ? 1 : 0;
}

int CDicFwdMatch::getDicDispStartLen() {
  tagCMNTPAC record{};
  if (!getCommentData(kCmntDispStart, &record)) return 0;
  // The first unit is the number itself, 5 and not '5', the form unofficialSystemComment gives
  // kind 129. Without such a comment the length is 0, which holds back no word.
  return record.wzCmnt[0];
}

void CDicFwdMatch::ClearHitDicListAe() { std::memset(m_anHitDicList, 0, sizeof m_anHitDicList); }

// OR-ing keeps the marks of earlier hits of the same search. The forward-match engine answers null
// for its list, which leaves the array as it was.
void CDicFwdMatch::mergeHitDicListAe(const int* list) {
  if (list == nullptr) return;
  for (int i = 0; i < dicmatch::kHitDicCount; ++i)
    if (list[i] != 0) m_anHitDicList[i] |= list[i];
}

void CDicFwdMatch::clearSearchFailRomaString() {
  m_nSearchFailRomaLen = 0;
  m_szSearchFailRoma[0] = 0;
}

// Keys that do not fit leave the earlier failed string in place.
void CDicFwdMatch::setSearchFailRomaString(const unsigned char* keys, int length) {
  if (keys == nullptr || length < 0 || length > kMaxRoma) return;
  std::memcpy(m_szSearchFailRoma, keys, length);
  m_szSearchFailRoma[length] = 0;
  m_nSearchFailRomaLen = length;
}

// Longer input that begins with keys that found nothing cannot find anything either: after a
// failed "kx", "kxa" is skipped, while the shorter "k" is searched again. An empty failed string
// matches nothing.
bool CDicFwdMatch::chkSearchFailRomaString(const unsigned char* keys, int length) const {
  return keys != nullptr && length >= 1 && length <= kMaxRoma && m_nSearchFailRomaLen > 0 &&
         m_nSearchFailRomaLen <= length &&
         std::memcmp(keys, m_szSearchFailRoma, m_nSearchFailRomaLen) == 0;
}

// Records whether the last typed kana may still receive a voiced mark. The flag is reset first, so
// input by romaji always leaves it off.
void CDicFwdMatch::updateDakutenYure(const unsigned char* reading, int n) {
  m_bDakutenYure = 0;
  if (!m_bKanaKeyInput || reading == nullptr || n < 1) return;
  const unsigned char c = reading[n - 1];
  // These are the half-width kana codes that a voiced mark can follow.
  if (c == 0xB3 || (c >= 0xB6 && c <= 0xC4) || (c >= 0xCA && c <= 0xCE)) m_bDakutenYure = 1;
}

int CDicFwdMatch::isValidSearchResultYomi(const unsigned char* reading, int n,
                                          const std::vector<unsigned char*>* possibleKana) const {
  return m_bForwardMatch ? isForwardMatchResultYomi(reading, n, possibleKana)
                         : isCompleteMatchResultYomi(reading, n, possibleKana);
}

// Possible kana mean that the last syllable is still being typed, so no entry counts as complete
// then.
int CDicFwdMatch::isCompleteMatchResultYomi(const unsigned char* reading, int n,
                                            const std::vector<unsigned char*>* possibleKana) const {
  return yomincmp(m_szTangoYomi, reading, n) == 0 && !HasItems(possibleKana) ? 1 : 0;
}

int CDicFwdMatch::isForwardMatchResultYomi(const unsigned char* reading, int n,
                                           const std::vector<unsigned char*>* possibleKana) const {
  // An entry that differs from the typed reading within its length does not
  // begin with it, whichever way it differs.
  if (yomincmp(m_szTangoYomi, reading, n) != 0) return 0;
  const int entryLen = quibtext::UnitLength(m_szTangoYomi, static_cast<int>(sizeof m_szTangoYomi) - 1);
  // A voiced mark right after what was typed belongs to another kana,
  // unless a kana key was typed that the mark may still follow.
  auto markRefuses = [&](int at) {
    return !m_bDakutenYure && at < entryLen && IsVoicedMark(m_szTangoYomi[at]);
  };
  if (!HasItems(possibleKana)) return markRefuses(n) ? 0 : 1;
  // An entry that ends where the typed part ends has no room for any of the possible kana.
  if (entryLen == n) return 0;
  // The entry must go on with one of these kana. With n = 2 and a one-byte kana, byte 2 is
  // compared and byte 3 is then tested for a voiced mark. The first kana that fits whole decides;
  // later ones are not tried.
  for (const unsigned char* p : *possibleKana) {
    if (p == nullptr) continue;
    const int len = quibtext::UnitLength(p, CSearchResult::kMaxYomi + 1);
    bool whole = true;
    for (int j = 0; j < len && whole; ++j) {
      const int at = n + j;
      if (at >= entryLen) {
        whole = false;
        break;
      }
      const unsigned char e = m_szTangoYomi[at];
      // m_bIgnoreCase governs this comparison alone; the typed part before it was compared by
      // yomincmp, which ignores case regardless.
      whole = e == p[j] || (m_bIgnoreCase && IsLetter(e) && IsLetter(p[j]) && Lower(e) == Lower(p[j]));
    }
    if (!whole) continue;
    return markRefuses(n + len) ? 0 : 1;
  }
  return 0;
}

int CDicFwdMatch::chkDataAvailable(const tagTANGO& word) const {
  const unsigned char* reading = word.pYomi;
  const WCHAR* notation = word.pwzHyoki;
  if (reading == nullptr || notation == nullptr) return 0;
  const CManager* manager = m_pConvertEngine != nullptr ? m_pConvertEngine->Manager : nullptr;
  if ((word.dwKind & 0x01) && reading[0] >= 0xA6 && reading[0] <= 0xE4) {
    // The two punctuation codes go through the manager so that they are compared in the form the
    // session uses; without a manager the plain codes serve.
    const unsigned char comma = manager != nullptr ? manager->CnvKanaKanKutouten(0xA4) : 0xA4;
    const unsigned char stop = manager != nullptr ? manager->CnvKanaKanKutouten(0xA1) : 0xA1;
    for (int i = 0; reading[i] != 0 && i < CSearchResult::kMaxYomi + 1; ++i)
      if (reading[i] == comma || reading[i] == stop) return 0;
  }
  // Without a convert engine there are no session settings to ask, so a word that passed the
  // punctuation test is accepted.
  if (m_pConvertEngine == nullptr) return 1;
  const CConvertEngine& e = *m_pConvertEngine;
  // Words with kind bit 0x01 face this test outright, those with bit 0x02 only when the user mode
  // is 1. Both settings must be active before the notation itself is examined.
  if (((word.dwKind & 0x01) || ((word.dwKind & 0x02) && e.GetKouseiEnvDepCharModeUser() == 1)) &&
      e.GetKouseiEnvDepCharMode() == 4 && e.GetKouseiEnvDepCharKind() != 0 &&
      e.ChkCharCode(notation, 0x400000, nullptr, 0))
    return 0;
  const int n = quibtext::UnitLength(notation, CSearchResult::kMaxHyoki + 1);
  if (e.IsStopKohoByNonPrintStd(notation, static_cast<short>(n), word.dwKind, nullptr)) return 0;
  return 1;
}

int CDicFwdMatch::setSearchResult() {
  // Both limits lie above what a result accepts, so a buffer filled without a terminator measures
  // too long and makes an invalid hit.
  const int yomiLen = quibtext::UnitLength(m_szTangoYomi, static_cast<int>(sizeof m_szTangoYomi));
  const int hyokiLen = quibtext::UnitLength(m_wzTangoHyoki, CSearchResult::kMaxHyoki + 1);
  CSearchResult* r = nullptr;
  // The owner must have set the result kind: the initial -1 falls to the default and no word is
  // ever stored.
  switch (m_nResultKind) {
    case 0:
      r = new CRirAruzivResult(m_szTangoYomi, yomiLen, m_wzTangoHyoki, hyokiLen,
                               static_cast<int>(m_Tango.dwHinsi), static_cast<int>(m_Tango.dwKind));
      break;
    case 1: {
      const int dispStart = getDicDispStartLen();
      r = new CPredictRirAruzivResult(m_szTangoYomi, yomiLen, m_wzTangoHyoki, hyokiLen,
                                      static_cast<int>(m_Tango.dwHinsi),
                                      static_cast<int>(m_Tango.dwKind), dispStart);
      break;
    }
    case 2: {
      tagCMNTPAC record{};
      // A word of several clauses takes its reading and stops from the comment record, so without
      // that record there is no hit.
      if (!getWordCompData(&record)) return 0;
      m_wzTangoHyoki[CSearchResult::kMaxHyoki] = 0;
      r = new CWordCompSearchResult(m_wzTangoHyoki, &record);
      break;
    }
    default:
      return 0;
  }
  // A record that does not add up is no hit.
  if (!r->IsValid()) {
    delete r;
    return 0;
  }
  // From here the vector owns the hit and clearSearchResult deletes it.
  m_vecpSearchResult.push_back(r);
  return 1;
}

// The lengths are checked before anything changes, and a refusal makes both searches end with 1
// and no hits. The dictionary marks are emptied here so that they describe one search.
int CDicFwdMatch::StartSearch(const unsigned char* reading, int length, int keyLength) {
  if (length > CSearchResult::kMaxYomi || keyLength > kMaxRoma) return 0;
  if (!setSearchData(reading, length)) return 0;
  updateDakutenYure(reading, length);
  ClearHitDicListAe();
  return 1;
}

int CDicFwdMatch::Search(const unsigned char* reading, int length, const unsigned char*,
                         int keyLength, int, const std::vector<unsigned char*>* possibleKana) {
  clearSearchResult();
  if (!IsOpen()) {
    m_nLastError = 1;
    return 0;
  }
  // Input that cannot be searched is an empty result, not an error; 0 is kept for a set that is
  // not open.
  if (!StartSearch(reading, length, keyLength)) return 1;
  unsigned long mode = dicmatch::DIC_LIST_START;
  int hits = 0;
  int skips = 0;
  while (hits < kMaxHits && skips < kMaxSkips) {
    unsigned long status = 0;
    // A failed request is the ordinary end of the list as well as the answer to an error.
    if (!m_pDicEngine->Search(mode, &status)) break;
    if (status == 0) {
      if (isValidSearchResultYomi(reading, length, possibleKana)) {
        if (chkDataAvailable(m_Tango) && setSearchResult()) {
          // The engine's list describes its last request, so it has to be merged before the next
          // one.
          mergeHitDicListAe(m_pDicEngine->GetHitDicList());
          ++hits;
        }
        // The reading fits even when this word was refused, so the other words under it are still
        // worth asking for. A reading that does not fit is left as a whole instead.
        mode = dicmatch::DIC_LIST_ONLY;
      } else {
        mode = dicmatch::DIC_LIST_NEXTYOMI;
      }
    } else if (status == 1 || status == 2) {
      mode = dicmatch::DIC_LIST_NEXTYOMI;
    } else if (status == 3) {
      // Skipped entries have a limit of their own, since they add no hits and would not end the
      // loop through kMaxHits.
      ++skips;
      mode = dicmatch::DIC_LIST_NEXT;
    } else {
      break;
    }
  }
  return 1;
}

int CDicFwdMatch::SearchEx(const unsigned char* reading, int length, const unsigned char* keys,
                           int keyLength, int pending,
                           const std::vector<unsigned char*>* possibleKana, CDicAutoAbbrev* owner) {
  if (owner == nullptr) return 0;
  // The old hit goes before any early return, so no return below leaves an outdated one behind.
  clearSearchResult();
  // Kana and pending letters count together: two kana and one pending letter make 3. The owner's
  // mode is clamped because it picks a row of the parameter table.
  const int typed = (reading != nullptr ? CAutoAbbrev::getWcharKanaLen(reading, length) : 0) + pending;
  const int mode = std::clamp(owner->GetAutoAbbrevMode(), 0, 2);
  if (typed < caDicAutoAbbrevParameter[mode][0]) {
    // Below the minimum length the typing counts as started afresh, so the remembered failure and
    // the owner's result are both dropped.
    if (m_nSearchFailRomaLen > 0) clearSearchFailRomaString();
    if (owner->GetDicAbbrevResult() != 0) owner->clearDicAbbrevResult();
    return 1;
  }
  if (chkSearchFailRomaString(keys, keyLength)) return 1;
  if (!IsOpen()) {
    m_nLastError = 1;
    return 0;
  }
  if (!StartSearch(reading, length, keyLength)) return 1;
  unsigned long mode2 = dicmatch::DIC_LIST_START;
  int valid = 0;
  int skips = 0;
  bool stored = false;
  while (!stored && valid < kMaxValidReadings && skips < kMaxSkips) {
    unsigned long status = 0;
    if (!m_pDicEngine->Search(mode2, &status)) break;
    if (status == 1 || status == 2) {
      mode2 = dicmatch::DIC_LIST_NEXTYOMI;
      continue;
    }
    if (status == 3) {
      ++skips;
      mode2 = dicmatch::DIC_LIST_NEXT;
      continue;
    }
    if (status != 0) break;
    if (!isValidSearchResultYomi(reading, length, possibleKana)) {
      mode2 = dicmatch::DIC_LIST_NEXTYOMI;
      continue;
    }
    ++valid;
    // Set before the tests below, so that each of their continues asks for another word under the
    // same reading.
    mode2 = dicmatch::DIC_LIST_ONLY;
    const int entryLen = quibtext::UnitLength(m_szTangoYomi, CSearchResult::kMaxYomi + 1);
    const int notationLen = quibtext::UnitLength(m_wzTangoHyoki, CSearchResult::kMaxHyoki + 1);
    // A word that asks for 4 typed characters is passed over at 3 and taken at 4.
    if (getDicDispStartLen() > typed) continue;
    if (!owner->chkDicAbbrevHyoki(reading, length, m_wzTangoHyoki, notationLen,
                                  static_cast<int>(m_Tango.dwKind)))
      continue;
    if (owner->GetDicAbbrevResult() == 0 && !owner->HasAutoAbbrevResult()) {
      // With nothing shown yet, the pending letters must still be letters
      // in the word's reading.
      bool letters = true;
      for (int j = 0; j < pending && letters; ++j) {
        // With length 3 and 2 pending letters, bytes 3 and 4 of the entry must both be letters.
        const int at = length + j;
        letters = at < entryLen && IsLetter(m_szTangoYomi[at]);
      }
      if (!letters) continue;
    }
    if (!chkDataAvailable(m_Tango) || !setSearchResult()) continue;
    // The owner is told only after the hit is stored, so its result does not refer to a hit that
    // was refused.
    owner->setDicAbbrevResult(length - owner->GetAbbrevOffset());
    mergeHitDicListAe(m_pDicEngine->GetHitDicList());
    stored = true;
  }
  // Remembered only when no reading fitted. A word refused by the tests above may pass once more
  // is typed, so those keys must be searched again.
  if (valid == 0) setSearchFailRomaString(keys, keyLength);
  if (!stored) owner->ResetDicAbbrevResult();
  return 1;
}

// Lists the words under the reading until one has exactly this notation, and leaves that word in
// the word buffer. The stored hits are not touched.
int CDicFwdMatch::getSameKoho(const unsigned char* reading, int length, const WCHAR* notation,
                              int notationLength) {
  if (!IsOpen()) {
    m_nLastError = 1;
    return 0;
  }
  if (length > CSearchResult::kMaxYomi) return 1;
  if (!setSearchData(reading, length) || notation == nullptr) return 0;
  unsigned long mode = dicmatch::DIC_LIST_START;
  for (;;) {
    unsigned long status = 0;
    // Unlike Search, any status other than 0 ends the walk: the word is wanted under this very
    // reading, so no further reading is tried.
    if (!m_pDicEngine->Search(mode, &status) || status != 0) return 0;
    const int n = quibtext::UnitLength(m_wzTangoHyoki, CSearchResult::kMaxHyoki + 1);
    if (n == notationLength && std::memcmp(m_wzTangoHyoki, notation, n * sizeof(WCHAR)) == 0)
      return 1;
    mode = dicmatch::DIC_LIST_ONLY;
  }
}

int CDicFwdMatch::getSameKohoComment(tagCMNTPAC* record, tagCMNTGET* result, bool first) {
  if (record == nullptr || result == nullptr || m_pDicEngine == nullptr) return 0;
  // Both kinds are cleared first, so a failed read leaves 0 and not the kind of the comment
  // before.
  record->wKind = 0;
  result->wKind = 0;
  if (!m_pDicEngine->GetComment(*record, first)) return 0;
  result->wKind = record->wKind;
  result->dwMark = record->dwMark;
  result->wRelatedCount = record->wRelatedCount;
  std::memcpy(result->wzCmnt, record->wzCmnt, sizeof result->wzCmnt);
  // The comment text is copied but the extra words are only pointed at, so the record must live,
  // and not be read into again, as long as the result is used.
  for (int k = 0; k < kCmntRelatedCount; ++k) result->apwzRelated[k] = record->awzRelated[k];
  return 1;
}
