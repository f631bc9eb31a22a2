// CAutoAbbrev: deciding whether to show the first completion while typing.
#include "ce/soto/auto_abbrev.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "ce/decision_bunsetu.h"
#include "ce/decision_history.h"
#include "common/htbl.h"
#include "common/text_units.h"

// Picks a single completion for the reading being typed, and keeps enough state to reproduce or
// withdraw it later. GetAutoAbbrevString runs the base search, may swap in the best of history 0,
// and lets chkDisplayAutoAbbrevStringNow judge the result against the thresholds of the current
// mode. A completion that passes is copied from the search members (m_aBest..., m_nChosenHistory)
// into the saved ones, which a later GetAbbrevFirst uses to rebuild the same candidate. The saved
// result, the failed romaji and the list of passed-over notations outlive a call, so the tests
// read what the latest search and the latest display left behind.
const int caAutoAbbrevParameter[3][9] = {
    {3, 4, 3, 2, 3, 4, 1, 1, 2},
    {2, 3, 3, 2, 3, 4, 1, 1, 2},
    {2, 2, 2, 2, 3, 3, 1, 1, 1},
};

namespace {

constexpr int kWorkRows = 300;
constexpr int kWorkText = 16000;

// Tests the CJK Unified and CJK Compatibility Ideographs blocks. Other characters, such as the
// iteration mark 0x3005, do not count as ideographs.
bool IsIdeograph(WCHAR c) { return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF); }

}  // namespace

CAutoAbbrev::CAutoAbbrev(CConvertEngine* engine, CDecisionHistory* history0,
                         CDecisionHistory* history1, CAbbrevDeleteWord* deleteList, int mode)
    : CAbbrev(engine, history0, history1, deleteList) {
  Init();
  clearAutoAbbrevResult();
  SetAutoAbbrevMode(mode);
}

CAutoAbbrev::~CAutoAbbrev() {
  for (S_DISABLED_KOHO& d : m_disabled) delete[] d.pHyoki;
}

// A mode outside 0 to 2 becomes 0, which keeps Param() inside the three rows of the table.
void CAutoAbbrev::SetAutoAbbrevMode(int mode) { m_nMode = mode >= 0 && mode <= 2 ? mode : 0; }

// Forgets the result, the failed romaji and the display position, but leaves the mode and
// m_disabled alone, so the counts of passed-over completions survive.
void CAutoAbbrev::Init() {
  clearAutoAbbrevResult();
  m_bHit = 0;
  clearSearchFailRomaString();
  m_nFirstDispLen = 0;
  m_bSuspend = 0;
  m_nDispHistory = -1;
  m_nDispPos = -1;
}

void CAutoAbbrev::SuspendAutoAbbrev() {
  Init();
  // Set after Init, which resets the flag; the suspension therefore lasts until the next Init.
  m_bSuspend = 1;
}

void CAutoAbbrev::NotifyCeStatus(int) {}

// Drops the suffix part from the front of the committed text, because the rest is what gets looked
// up in the disabled list. The offset is clamped to the text; when nothing remains after the
// suffix, searchDisabledKoho refuses the length and no entry changes.
void CAutoAbbrev::NotifyConfirmation(const WCHAR* notation, int length) {
  if (notation == nullptr) return;
  const int s = m_nSuffixMentionLen;
  reEnableKoho(notation + std::min(s, std::max(length, 0)), length - s);
}

// Counts kana rather than bytes: a sound mark joins the byte before it when that byte can carry
// it. The bytes CA DF B1 give 2, since DF merges with CA. An empty or null reading also gives 1,
// not 0.
int CAutoAbbrev::getWcharKanaLen(const unsigned char* reading, int n) {
  if (n <= 1 || reading == nullptr) return 1;
  int k = 1;
  for (int i = 1; i < n; ++i) {
    const unsigned char c = reading[i];
    const unsigned char b = reading[i - 1];
    if (c == 0xDE && TakesVoicedMark(b)) continue;
    if (c == 0xDF && b >= 0xCA && b <= 0xCE) continue;
    ++k;
  }
  return k;
}

int CAutoAbbrev::GetAutoAbbrevString(const unsigned char* reading,
                                     const unsigned char* attributes, int n,
                                     const unsigned char* romaji, int m, int pending,
                                     const std::vector<unsigned char*>* possibleKana,
                                     WCHAR* notation) {
  if (notation == nullptr) return 0;
  notation[0] = 0;
  if (m_bSuspend) return 0;
  if (n > 200 || m > kMaxRoma) {
    clearAutoAbbrevResult();
    return 0;
  }
  const int* col = Param();
  // The saved result still describes the previous display here. Only a completion from history 1
  // can be counted as passed over.
  const bool passedOverShown = m_nSavedHyokiLen > 0 && m_nSavedHistory == 1;
  // The length test skips the search only when reading and romaji are both short. In mode 0
  // (threshold 3), 2 reading bytes with 3 romaji bytes are still searched.
  if (chkSearchFailRomaString(romaji, m) != 1 && !(n < col[0] && m < col[0])) {
    HTBL2 info;
    setDakutenYure(reading, n, romaji, m, possibleKana);
    const int r = CAbbrev::GetAbbrevFirst(reading, n, attributes, romaji, m, pending, possibleKana,
                                          notation, &info, 0, 1);
    if (!m_bHit && n > 0) setSearchFailRomaString(romaji, m);
    restoreDakutenYure();
    if (r) {
      // WordHyoLen is in bytes, and the notation is counted in two-byte units.
      int len = info.WordHyoLen / 2;
      if (m_nChosenHistory == 1 && isDisabledKoho(notation, len) && m_aBestPos[0] >= 0) {
        // Passed over twice: history 0's best takes its place.
        const int k = getAbbrevKohoEx(0, m_aBestPos[0], m_aBestWordNum[0], m_aBestStatus[0],
                                      m_aBestExtraKana[0], notation, &info);
        len = info.WordHyoLen / 2;
        // The rebuilt candidate must reach the word count the search recorded for history 0;
        // otherwise nothing is shown and the saved result is dropped.
        if (k < m_aBestWordNum[0] || k == 0 || (m_nFwdMatchFlag && IsZipHyoki(notation, len, 0))) {
          notation[0] = 0;
          clearAutoAbbrevResult();
          return 0;
        }
        // From here on the search members must describe the candidate of history 0, because the
        // display tests and setAutoAbbrevResult read them.
        m_nChosenHistory = 0;
        m_aBestUsed[0] = k;
        updateAddressDeriveMode(k, notation, &info);
      }
      // wcharncmp serves as an equality test here: nonzero means the same text. The earlier
      // completion counts as passed over only when the new one differs, and this must come before
      // setAutoAbbrevResult overwrites m_savedHyoki.
      if (passedOverShown &&
          (m_nSavedHyokiLen != len || !wcharncmp(m_savedHyoki, notation, len)))
        disableKoho(m_savedHyoki, m_nSavedHyokiLen, m_nFirstDispLen);
      if (chkDisplayAutoAbbrevStringNow(reading, attributes, n, romaji, m, possibleKana, notation,
                                        &info)) {
        setAutoAbbrevResult(notation, len);
        return 1;
      }
      notation[0] = 0;
      clearAutoAbbrevResult();
      return 0;
    }
    notation[0] = 0;
  }
  // Reached when the search was skipped or found nothing; a completion from history 1 that was on
  // display counts as passed over here too.
  if (passedOverShown) disableKoho(m_savedHyoki, m_nSavedHyokiLen, m_nFirstDispLen);
  clearAutoAbbrevResult();
  return 0;
}

int CAutoAbbrev::GetAbbrevFirst(const unsigned char* reading, int length,
                                const unsigned char* attributes, const unsigned char* romaji,
                                int romajiLength, int pending,
                                const std::vector<unsigned char*>* possibleKana, WCHAR* notation,
                                HTBL2* info, int checkSame) {
  // The shortcut needs a saved result whose reading and romaji lengths equal the current ones. The
  // result is used up either way: it is cleared after the rebuild, and if the rebuild gives no
  // clause a normal search follows.
  if (checkSame == 0 && m_nSavedHistory >= 0 && m_nYomiLen == m_nSavedYomiLen &&
      m_nRomaLen == m_nSavedRomaLen) {
    // Accepting the completion on screen gives exactly that candidate.
    const int h = m_nSavedHistory;
    WCHAR ownNote[2 * kMaxHyoki + 1] = {};
    HTBL2 ownInfo;
    WCHAR* nb = notation != nullptr ? notation : ownNote;
    HTBL2* ib = info != nullptr ? info : &ownInfo;
    const int used = m_aSavedUsed[h];
    const int k = getAbbrevKoho(h, m_aSavedPos[h], used, m_aSavedExtraKana[h], nb, ib);
    if (k >= 1) {
      // A caller that passes neither buffer gets the candidate through outAbbrevKoho instead of
      // through its arguments.
      if (notation == nullptr && info == nullptr) outAbbrevKoho(nb, ib);
      updateAddressDeriveMode(used, nb, ib);
    }
    clearAutoAbbrevResult();
    if (k >= 1) return 1;
    setDakutenYure(reading, length, romaji, romajiLength, possibleKana);
    const int r = CAbbrev::GetAbbrevFirst(reading, length, attributes, romaji, romajiLength,
                                          pending, possibleKana, notation, info, 0, 0);
    restoreDakutenYure();
    return r;
  }
  return CAbbrev::GetAbbrevFirst(reading, length, attributes, romaji, romajiLength, pending,
                                 possibleKana, notation, info, checkSame, 0);
}

int CAutoAbbrev::GetAbbrevList(const unsigned char* reading, int length,
                               const unsigned char* attributes, const unsigned char* romaji,
                               int romajiLength, short* textUsed) {
  // m_bAutoSearch works once: it is cleared before the list is built, so the next call does not
  // set the variation up again unless the flag has been raised anew.
  if (m_bAutoSearch) setDakutenYure(reading, length, romaji, romajiLength, m_pPossibleKana);
  m_bAutoSearch = 0;
  const int r = CAbbrev::GetAbbrevList(reading, length, attributes, romaji, romajiLength, textUsed);
  restoreDakutenYure();
  return r;
}

int CAutoAbbrev::chkDisplayAutoAbbrevStringNow(const unsigned char* reading,
                                               const unsigned char* attributes, int n,
                                               const unsigned char* romaji, int m,
                                               const std::vector<unsigned char*>* possibleKana,
                                               const WCHAR* notation, const HTBL2* info) {
  const int* col = Param();
  const int K = getWcharKanaLen(reading, n);
  if (K - m_nSuffixLen < col[0]) return 0;
  // A completion already displayed stays without passing the remaining tests again, so it does not
  // vanish as the reading grows towards it.
  if (chkSameAutoAbbrevHyoki()) return 1;
  if (isDeleteKoho(notation, info->WordHyoLen / 2)) return 0;
  if (!chkAutoAbbrevLen(reading, n, notation)) return 0;
  std::unique_ptr<HTBL[]> table(new (std::nothrow) HTBL[kWorkRows]);
  std::unique_ptr<unsigned char[]> text(new (std::nothrow) unsigned char[kWorkText + 2]());
  if (!table || !text) return 0;
  // Lends the base class a temporary list. The chosen completion goes in first, so that row 0 and
  // m_pOccurrence[0] belong to it while the list search fills in the rest.
  SetKohoList(0, table.get(), kWorkRows, text.get(), kWorkText);
  int result = 0;
  if (m_pOccurrence != nullptr && addKohoToList(0, 2, notation, info)) {
    m_pOccurrence[0] = 0;
    short used = 0;
    setDakutenYure(reading, n, romaji, m, possibleKana);
    CAbbrev::GetAbbrevList(reading, n, attributes, romaji, m, &used);
    restoreDakutenYure();
    // A choice from history 1 that the list search did not count is credited with 2 occurrences,
    // which meets the occurrence thresholds of all three modes.
    if (m_nChosenHistory == 1 && m_pOccurrence[0] == 0) m_pOccurrence[0] = 2;
    result = chkAlphabetMode(attributes, n) || chkAnkAutoAbbrevHyoki(reading, n, K) ||
                     chkKanjiAutoAbbrevHyoki(n, K)
                 ? 1
                 : 0;
  }
  // The work table goes: the list must be bound again before it is used.
  SetKohoList(0, nullptr, 0, nullptr, 0);
  return result;
}

// Compares history and position, not text. m_nDispHistory and m_nDispPos survive
// clearAutoAbbrevResult, so a completion can return after a moment without display, provided the
// reading is no shorter than at the first display since Init.
int CAutoAbbrev::chkSameAutoAbbrevHyoki() const {
  if (m_nYomiLen < m_nFirstDispLen || m_nChosenHistory < 0) return 0;
  return m_nChosenHistory == m_nDispHistory && m_aBestPos[m_nChosenHistory] == m_nDispPos ? 1 : 0;
}

int CAutoAbbrev::chkAutoAbbrevLen(const unsigned char* reading, int n, const WCHAR* notation) {
  const int* col = Param();
  if (quibtext::UnitLength(notation, kMaxHyoki) - m_nSuffixMentionLen < col[5]) return 0;
  const int h = m_nChosenHistory;
  int T = 0;
  if (h >= 0) {
    CDecisionBunsetu clause;
    const int used = m_aBestUsed[h];
    // Adds up the kana of the clauses the completion uses, stepping down one history position per
    // clause, and stops at the first one that cannot be fetched.
    for (int i = 0; i < used; ++i) {
      if (!FetchClause(h, m_aBestPos[h] - i, &clause)) break;
      const int bytes = i < used - 1 ? clause.GetKanaLen(0, 0) : clause.GetKanaLen(1, 0);
      if (bytes > 0) T += getWcharKanaLen(clause.GetKanaString(), bytes);
    }
  }
  const int Y = getWcharKanaLen(reading + m_nSuffixLen, n - m_nSuffixLen);
  if (Y < col[0]) return 0;
  return isProperAbbrevYomiLen(Y, isExistPossibleKana(), T);
}

// The gain required grows with the typed length but has a floor. In mode 0, 3 typed kana give
// max(2, 3) = 3, so the completion needs 6 kana in total; 6 typed give max(4, 3) = 4, so it needs
// 10. Possible kana raise the floor by one.
int CAutoAbbrev::calculateGainYomiLen(int typed, int possible) const {
  const int* col = Param();
  return std::max(typed * col[3] / col[4], col[2] + (possible ? 1 : 0));
}

int CAutoAbbrev::isProperAbbrevYomiLen(int typed, int possible, int total) const {
  return total >= typed + calculateGainYomiLen(typed, possible) ? 1 : 0;
}

int CAutoAbbrev::chkAlphabetMode(const unsigned char* attributes, int n) const {
  const int* col = Param();
  if (m_pOccurrence == nullptr || m_pOccurrence[0] < col[7] || n - m_nSuffixLen < col[0] ||
      PossibleKanaFlag() || attributes == nullptr)
    return 0;
  for (int i = 0; i < n; ++i) {
    // Both bits of 0x30 must be set on every byte; a single byte without them rules this test out.
    if ((attributes[i] & 0x30) != 0x30) return 0;
  }
  return 1;
}

int CAutoAbbrev::chkAnkAutoAbbrevHyoki(const unsigned char* reading, int n, int K) const {
  const int* col = Param();
  if (m_pOccurrence == nullptr || m_nKohoCount < 1) return 0;
  if (K - m_nSuffixLen < col[0] || m_pOccurrence[0] < col[7]) return 0;
  WCHAR first[128];
  const int firstLen = KohoNotation(0, first);
  if (firstLen > 0 && ((first[0] >= 0x3041 && first[0] <= 0x3093) || IsIdeograph(first[0])))
    return 0;
  // N becomes the longest run before the first ideograph among the listed notations, sound marks
  // not counted. If the first notation is longer than N and the reading is too, the typing has
  // gone past that run: with N = 3, a reading of 4 kana is refused.
  int N = 0;
  WCHAR text[128];
  for (int i = 0; i < m_nKohoCount; ++i) {
    const int units = KohoNotation(i, text);
    int c = 0;
    for (int k = 0; k < units && !IsIdeograph(text[k]); ++k) {
      if (text[k] != 0xFF9E && text[k] != 0xFF9F) ++c;
    }
    N = std::max(N, c);
  }
  if (firstLen > N && getWcharKanaLen(reading, n) > N) return 0;
  if (K - m_nSuffixLen >= col[1]) return 1;
  // Reached only when the typed length is just below the second threshold: exactly 3 kana in mode
  // 0 and 2 in mode 1. In mode 2 the two thresholds are equal, so the loop is not reached. One
  // byte from the accepted ranges is then proof enough.
  for (int i = m_nSuffixLen; i < n; ++i) {
    const unsigned char c = reading[i];
    if ((c <= 0x7E && c != '.' && c != ',') || (c >= 0xA7 && c <= 0xAB) || c == 0xB0) return 1;
  }
  return 0;
}

// The tests run from strongest to weakest evidence, and the first that succeeds decides. The top
// bit of the evaluation of history 0 comes before the length check, so it can pass a reading that
// is otherwise too short.
int CAutoAbbrev::chkKanjiAutoAbbrevHyoki(int n, int K) {
  const int* col = Param();
  const int h = m_nChosenHistory;
  if (h < 0 || m_pOccurrence == nullptr || m_nKohoCount < 1) return 0;
  if (h == 0 && (m_aBestEval[0] & 0x80000000u)) return 1;
  if (K - m_nSuffixLen < col[1]) return 0;
  if (m_aBestExtraKana[h]) return 1;
  if (m_aBestPos[0] >= 0 && m_aBestPos[1] >= 0) {
    // Both histories agree on the first clause.
    CDecisionBunsetu a;
    CDecisionBunsetu b;
    if (FetchClause(0, m_aBestPos[0], &a) && FetchClause(1, m_aBestPos[1], &b)) {
      const int la = a.GetMentionLen(0, 0);
      if (la == b.GetMentionLen(0, 0) && la <= kMaxHyoki) {
        WCHAR na[kMaxHyoki + 1] = {};
        WCHAR nb[kMaxHyoki + 1] = {};
        a.GetMentionString(na);
        b.GetMentionString(nb);
        if (wcharncmp(na, nb, la)) return 1;
      }
    }
  }
  // A choice from history 1 within positions 0 to 29 is accepted without the occurrence and
  // agreement tests.
  if (h == 1 && m_aBestPos[1] <= 29) return 1;
  if (m_pOccurrence[0] < col[8]) return 0;
  // Agreement: how many listed completions read on like the chosen one.
  unsigned char R[kMaxHyoki + 1] = {};
  CDecisionHistory* history = History(h);
  if (history == nullptr) return 0;
  history->GetTotalKanaString(m_aBestPos[h], m_aBestUsed[h], R, n);
  // Compares beyond the typed length by one byte, or more with possible kana, so agreement means
  // the completions also continue alike.
  const int span = std::min(n + 1 + PossibleKanaFlag(), kMaxHyoki);
  int agreeing = 1;
  int previous = 0;
  DWORD previousFirst = 0xFFFFFFFFu;
  for (int i = 1; i < m_nKohoCount; ++i) {
    const DWORD t = m_pKohoTable[i].TangoNo;
    const DWORD first = t & (kTangoLearning | 0x7FF);
    // Consecutive rows with the same history and starting position reuse the previous verdict,
    // which saves fetching the same reading again.
    if (first != previousFirst || i == 1) {
      previous = 0;
      CDecisionHistory* other = History((t & kTangoLearning) ? 1 : 0);
      if ((t & kTangoHistory) && !IsDicKoho(t) && other != nullptr) {
        unsigned char E[kMaxHyoki + 1] = {};
        other->GetTotalKanaString(static_cast<int>(t & 0x7FF), static_cast<int>((t >> 13) & 0xF), E,
                                  n);
        previous = 1;
        for (int k = 0; k < span && previous; ++k) previous = R[k] != 0 && R[k] == E[k];
      }
      previousFirst = first;
    }
    agreeing += previous;
  }
  // Up to an eighth of the list, rounded down, may disagree. With 16 rows 14 must agree, counting
  // the chosen one; with 7 or fewer all must.
  return m_nKohoCount / 8 + agreeing >= m_nKohoCount ? 1 : 0;
}

void CAutoAbbrev::setSearchFailRomaString(const unsigned char* romaji, int m) {
  if (romaji == nullptr || m < 1 || m > kMaxRoma) return;
  // A failed romaji that is a shorter beginning of the stored one leaves the stored one in place;
  // any other replaces it.
  if (m < m_nFailRomaLen && std::memcmp(romaji, m_failRoma, m) == 0) return;
  std::memcpy(m_failRoma, romaji, m);
  m_failRoma[m] = 0;
  m_nFailRomaLen = m;
}

// Returns 1 when the stored failure is a prefix of the typed romaji: after "kx" failed, "kxa" is
// not searched. A suffix appearing where the last search had none clears the memory, since that
// failure was for a search without it.
int CAutoAbbrev::chkSearchFailRomaString(const unsigned char* romaji, int m) {
  if (romaji == nullptr) return 0;
  if (m_nSuffixLen == 0 && getAbbrevSuffixLen(romaji, m, romaji, m) > 0) {
    clearSearchFailRomaString();
    return 0;
  }
  if (m < 1 || m > kMaxRoma || m_nFailRomaLen <= 0 || m_nFailRomaLen > m) return 0;
  return std::memcmp(romaji, m_failRoma, m_nFailRomaLen) == 0 ? 1 : 0;
}

void CAutoAbbrev::clearSearchFailRomaString() {
  m_nFailRomaLen = 0;
  m_failRoma[0] = 0;
}

int CAutoAbbrev::searchDisabledKoho(const WCHAR* notation, int n) const {
  if (notation == nullptr || n < 1 || n > kMaxHyoki) return -1;
  for (size_t i = 0; i < m_disabled.size(); ++i) {
    const S_DISABLED_KOHO& d = m_disabled[i];
    if (d.nHyokiLen == n && wcharncmp(d.pHyoki, notation, n)) return static_cast<int>(i);
  }
  return -1;
}

int CAutoAbbrev::isDisabledKoho(const WCHAR* notation, int n) const {
  const int i = searchDisabledKoho(notation, n);
  return i >= 0 && m_disabled[i].wCount > 1 ? 1 : 0;
}

void CAutoAbbrev::disableKoho(const WCHAR* notation, int n, int readingLength) {
  if (notation == nullptr || n < 1 || n > kMaxHyoki) return;
  const int i = searchDisabledKoho(notation, n);
  if (i >= 0) {
    // The copy takes over the pHyoki pointer, and erase frees nothing because the struct has no
    // destructor. Moving the entry to the back keeps the vector in order of last use, so the front
    // is the one to evict at 20 entries. The count stops at 100.
    S_DISABLED_KOHO d = m_disabled[i];
    if (d.wCount <= 99) ++d.wCount;
    m_disabled.erase(m_disabled.begin() + i);
    m_disabled.push_back(d);
    return;
  }
  if (m_disabled.size() >= kMaxDisabled) {
    delete[] m_disabled.front().pHyoki;
    m_disabled.erase(m_disabled.begin());
  }
  S_DISABLED_KOHO d{1, static_cast<short>(readingLength), new WCHAR[n + 1],
                    static_cast<short>(n)};
  std::memcpy(d.pHyoki, notation, n * sizeof(WCHAR));
  d.pHyoki[n] = 0;
  m_disabled.push_back(d);
}

void CAutoAbbrev::reEnableKoho(const WCHAR* notation, int n) {
  const int i = searchDisabledKoho(notation, n);
  if (i < 0) return;
  // The text must be freed before the erase, which would lose the only pointer to it.
  delete[] m_disabled[i].pHyoki;
  m_disabled.erase(m_disabled.begin() + i);
}

// Must run while the search members still describe the completion shown. m_nFirstDispLen is set
// once and keeps its value until Init, even when a different completion follows.
void CAutoAbbrev::setAutoAbbrevResult(const WCHAR* notation, int n) {
  if (m_nFirstDispLen == 0) m_nFirstDispLen = m_nYomiLen;
  m_nSavedSuffixLen = m_nSuffixLen;
  m_nSavedYomiLen = m_nYomiLen;
  m_nSavedRomaLen = m_nRomaLen;
  m_nSavedHistory = m_nChosenHistory;
  for (int h = 0; h < 2; ++h) {
    m_aSavedPos[h] = m_aBestPos[h];
    m_aSavedWordNum[h] = m_aBestWordNum[h];
    m_aSavedUsed[h] = m_aBestUsed[h];
    m_aSavedStatus[h] = m_aBestStatus[h];
    m_aSavedExtraKana[h] = m_aBestExtraKana[h];
    m_aSavedEval[h] = m_aBestEval[h];
  }
  m_nDispHistory = m_nChosenHistory;
  m_nDispPos = m_nChosenHistory >= 0 ? m_aBestPos[m_nChosenHistory] : -1;
  n = std::clamp(n, 0, static_cast<int>(kMaxHyoki));
  std::memcpy(m_savedHyoki, notation, n * sizeof(WCHAR));
  m_savedHyoki[n] = 0;
  m_nSavedHyokiLen = n;
}

void CAutoAbbrev::clearAutoAbbrevResult() {
  m_nSavedSuffixLen = -1;
  m_nSavedYomiLen = -1;
  m_nSavedRomaLen = -1;
  // -1 here is what disables the shortcut in GetAbbrevFirst.
  m_nSavedHistory = -1;
  for (int h = 0; h < 2; ++h) {
    m_aSavedPos[h] = -1;
    m_aSavedWordNum[h] = 0;
    m_aSavedUsed[h] = 0;
    m_aSavedStatus[h] = 1;
    m_aSavedExtraKana[h] = 0;
    m_aSavedEval[h] = 0;
  }
  m_savedHyoki[0] = 0;
  m_nSavedHyokiLen = 0;
}
