// CDicAutoAbbrev: construction, modes, the four entry points with the order
// in which they consult the sources, the kept candidate and the word
// services.
#include "ce/soto/abbdic1/dic_auto_abbrev.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "ce/abbrev_delete_word.h"
#include "ce/byway_candidate_mgr.h"
#include "ce/convert_engine.h"
#include "ce/soto/fwdmatch/dic_engine.h"
#include "ce/soto/fwdmatch/dic_match.h"
#include "common/text_units.h"

// Chooses between date, history and dictionary candidates for a typed reading and answers later
// questions about the chosen word. GetAutoAbbrevString updates the dictionary mode, picks the
// completion to show and records its source in m_nResultSource. GetAbbrevFirst uses that source to
// fetch the same candidate with its word data, and GetAbbrevList extends the first candidate to a
// full list. The word services decode an id into a source and an index and pass it to the object
// that produced it. A candidate fetched with keep set is stored in m_keptHyoki and m_keptInfo, and
// the next GetAutoAbbrevString drops it.
const int caDicAutoAbbrevParameter[3][5] = {
    {4, 5, 4, 10, 1},
    {3, 4, 3, 10, 1},
    {2, 3, 1, 10, 1},
};

namespace {

constexpr int kMaxYomiInput = 200;  // a longer reading ends the request

// Both bits are required; an id with only one of them is not handled by the word services below.
bool IsDicWord(DWORD id) {
  return (id & CAbbrev::kTangoAbbrev) != 0 && (id & CAbbrev::kTangoDic) != 0;
}

}  // namespace

CDicAutoAbbrev::CDicAutoAbbrev(CConvertEngine* engine, CQuibDic* dic, CQuibDar* dar,
                               CDecisionHistory* history0, CDecisionHistory* history1,
                               CAbbrevDeleteWord* deleteList, int mode)
    : CAutoAbbrev(engine, history0, history1, deleteList, mode), m_pQuibDic(dic) {
  auto* fwd = new (std::nothrow) dicmatch::CQuibDicEngine(dic);
  auto* predict = new (std::nothrow) dicmatch::CQuibDarEngine(dar);
  // The engines are taken as a pair or not at all. If one allocation fails the other engine is
  // deleted, so the object never works with just one of them.
  if (fwd == nullptr || predict == nullptr) {
    delete fwd;
    delete predict;
  } else {
    m_pFwdEngine = fwd;
    m_pPredictEngine = predict;
  }
  Init();
  SetDicAbbrevMode(6);
}

// The match objects are destroyed before the engines, so that none of them outlives its engine.
CDicAutoAbbrev::~CDicAutoAbbrev() {
  destroyForwardMatchDic();
  destroyPredictDic();
  delete m_pFwdEngine;
  delete m_pPredictEngine;
}

void CDicAutoAbbrev::Init() {
  clearDicAbbrevResult();
  InitDateAbbrev();
  m_nResultSource = kResultNone;
  m_bDicAbbrevEnable = 0;
  m_nSmartMode = 0;
  m_nAddressMode = 0;
  CAutoAbbrev::Init();
}

// Picks the limits for the current mode; a mode outside 0 to 2 uses the nearest row. Columns 0 and
// 1 bound the number of kana that must be typed, columns 2 and 3 are the fraction of the reading
// that is asked for, and column 4 is the shortest notation accepted.
const int* CDicAutoAbbrev::DicParam() const {
  return caDicAutoAbbrevParameter[std::clamp(m_nMode, 0, 2)];
}

// ---- Modes and results ----

void CDicAutoAbbrev::SetDicAbbrevMode(unsigned short mode) {
  // Bit 0x04 is forced on in spreadsheet mode: mode 2 is then stored as 6, while the constructor's
  // 6 has the bit already.
  m_wDicAbbrevMode = static_cast<unsigned short>(mode | (m_pSession->spreadsheetMode ? 0x04 : 0));
}

// The flag counts only while both the engine and the match object exist, so callers that see a
// non-zero result may rely on m_pForwardMatch.
int CDicAutoAbbrev::IsDicAbbrevEnable() const {
  return m_pFwdEngine != nullptr && m_pForwardMatch != nullptr ? m_bDicAbbrevEnable : 0;
}

// The first non-zero value sticks until clearDicAbbrevResult, and the value held before is
// returned. After 1 has been set, a call with 2 returns 1 and changes nothing.
int CDicAutoAbbrev::setDicAbbrevResult(int value) {
  const int before = m_nDicAbbrevResult;
  if (before == 0) m_nDicAbbrevResult = value;
  return before;
}

void CDicAutoAbbrev::clearDicAbbrevResult() {
  m_nDicAbbrevResult = 0;
  if (m_pPredictDic != nullptr) m_pPredictDic->clearSearchFailRomaString();
}

int CDicAutoAbbrev::IsDateAbbrevAllowed() const {
  // Outside the incremental mode dates are allowed regardless; inside it, neither narrowing nor
  // spreadsheet mode may be on.
  return !m_nIncreMode || (!m_pSession->narrowed && !m_pSession->spreadsheetMode) ? 1 : 0;
}

void CDicAutoAbbrev::SetNarrowDicOption(int on, unsigned long dictionary) {
  // The cast gives null for a missing engine or one of another type, and the option is then
  // ignored.
  if (auto* dar = dynamic_cast<dicmatch::CQuibDarEngine*>(m_pPredictEngine))
    dar->SetNarrowDicOption(on, dictionary);
}

// ---- Hooks and helpers ----

int CDicAutoAbbrev::isAlphaDicAbbrevEnableDicChk(const unsigned char* reading,
                                                 const unsigned char* attributes, int length,
                                                 const unsigned char* romaji, int romajiLength,
                                                 const std::vector<unsigned char*>* possibleKana) const {
  return isAlphaDicAbbrevEnable(reading, attributes, length, romaji, romajiLength, possibleKana) &&
                 chkDefaultDicPreSearch(reading, attributes, length)
             ? 1
             : 0;
}

int CDicAutoAbbrev::chkDefaultDicPreSearch(const unsigned char*, const unsigned char*,
                                           int length) const {
  // Accepts lengths from the mode's minimum to 32, so 4 to 32 in mode 0.
  return length >= DicParam()[0] && length < 33 ? 1 : 0;
}

int CDicAutoAbbrev::getAlphaDicSetNo() const {
  auto record = std::unique_ptr<tagCMNPAC>(new (std::nothrow) tagCMNPAC());
  if (!record) return -1;
  CallDic(DICCMN_GET_DEFAULT_DIC, record.get());
  return static_cast<int>(record->dwParam);
}

int CDicAutoAbbrev::calculateDicDispYomiLen(int length) const {
  const int* p = DicParam();
  return length * p[2] / p[3];
}

// Asks for a share of the whole reading, kept between the mode's two limits. In mode 0 a reading
// of 13 kana gives 13 * 4 / 10 = 5, and one of 5 kana gives 2, which is raised to 4. The division
// rounds down.
int CDicAutoAbbrev::chkDicAbbrevLen(int typed, int readingLength, int notationLength) const {
  const int* p = DicParam();
  if (notationLength < p[4]) return 0;
  const int d = std::clamp(calculateDicDispYomiLen(readingLength), p[0], p[1]);
  return typed >= d ? 1 : 0;
}

// Returns 1 when the word may be offered. The text is put together as it would be shown, with
// prefix and kana filter, before the delete list is asked, because a deletion applies to the
// finished text.
int CDicAutoAbbrev::chkDicAbbrevHyoki(const unsigned char*, int n, const WCHAR* notation, int m,
                                      int) {
  if (n < 1 || n + m_nSuffixLen > kMaxYomi || m < 1 || notation == nullptr) return 0;
  int L = m + m_nSuffixMentionLen;
  if (L > kMaxHyoki) return 0;
  std::unique_ptr<WCHAR[]> text(new (std::nothrow) WCHAR[2 * L + 1]());
  if (!text) return 0;
  if (m_nSuffixMentionLen > 0)
    std::memcpy(text.get(), m_pSuffixMention, m_nSuffixMentionLen * sizeof(WCHAR));
  std::memcpy(text.get() + m_nSuffixMentionLen, notation, m * sizeof(WCHAR));
  if (m_pEngine != nullptr) {
    int filtered = L;
    if (m_pEngine->FilterKanaString(text.get(), L, &filtered, 0)) L = filtered;
  }
  return isDeleteKoho(text.get(), L) ? 0 : 1;
}

// Fills notation and info for hit i, or returns 0 when the index or the total length is out of
// range. The notation buffer needs room for kMaxHyoki units and the terminator.
int CDicAutoAbbrev::getDicAbbrevKohoData(CDicMatch* match, int i, WCHAR* notation, HTBL2* info) {
  if (match == nullptr || notation == nullptr || info == nullptr || i < 0 ||
      i >= match->GetSearchHitNum())
    return 0;
  const int M = match->GetMentionLen(i);
  const int s = m_nSuffixMentionLen;
  if (M + s < 1 || M + s > kMaxHyoki) return 0;
  if (s > 0) std::memcpy(notation, m_pSuffixMention, s * sizeof(WCHAR));
  match->GetMentionString(i, notation + s);
  int filtered = M;
  // Only the dictionary's part is filtered; the prefix in front of it stays as it is.
  const int changed =
      m_pEngine != nullptr ? m_pEngine->FilterKanaString(notation + s, M, &filtered, 0) : 0;
  notation[s + (changed ? filtered : M)] = 0;
  // GetWordInfo fills the record, so the corrections for the filter and the prefix have to follow
  // it.
  match->GetWordInfo(i, info);
  if (changed) {
    info->WordHyoLen = static_cast<BYTE>(2 * filtered);
    // Marks the text as differing from the dictionary's entry; DeleteDicAbbrevWord then leaves the
    // dictionary alone.
    info->TangoNo |= kTangoNotOwn;
  }
  // Adds the prefix in bytes: a filtered word of 5 units behind a prefix of 2 gives 10 + 4 = 14.
  info->WordHyoLen = static_cast<BYTE>(info->WordHyoLen + 2 * s);
  return 1;
}

// KohoSrc is not among the copied fields, so the target keeps its own value; both callers clear
// the target first.
void CDicAutoAbbrev::CopyKeptFields(const HTBL2& from, HTBL2& to) {
  to.WordHyoLen = from.WordHyoLen;
  to.FuzoYomiLen = from.FuzoYomiLen;
  to.TangoNo = from.TangoNo;
  std::memcpy(to.HinsiInfo, from.HinsiInfo, HINSI_TBL_SIZE);
  to.Route = from.Route;
  to.EnchoLen = from.EnchoLen;
  to.Kakari = from.Kakari;
  to.TangoFlag = from.TangoFlag;
}

// Hands out the candidate that GetAbbrevFirst stored with keep set. Either output may be null; a
// local one stands in, and the result then also goes through outAbbrevKoho.
int CDicAutoAbbrev::restoreDecorationWordInfo(WCHAR* notation, HTBL2* info) {
  if (m_keptHyoki.empty()) return 0;
  WCHAR ownNotation[2 * kMaxHyoki + 1] = {};
  HTBL2 ownInfo;
  WCHAR* nb = notation != nullptr ? notation : ownNotation;
  HTBL2* ib = info != nullptr ? info : &ownInfo;
  const int n = std::min(static_cast<int>(m_keptHyoki.size()), 2 * kMaxHyoki);
  std::memcpy(nb, m_keptHyoki.data(), n * sizeof(WCHAR));
  nb[n] = 0;
  ib->clear();
  CopyKeptFields(m_keptInfo, *ib);
  // The word may have been put on the delete list since it was kept. It is then forgotten, so the
  // caller goes on to a fresh search.
  if (isDeleteKoho(nb, n)) {
    m_keptHyoki.clear();
    m_keptInfo.clear();
    return 0;
  }
  if (notation == nullptr || info == nullptr) outAbbrevKoho(nb, ib);
  return 1;
}

// ---- Mode update and the dictionary access request ----

int CDicAutoAbbrev::updateDicAbbrevMode(const unsigned char* reading,
                                        const unsigned char* attributes, int length,
                                        const unsigned char* romaji, int romajiLength,
                                        const std::vector<unsigned char*>* possibleKana) {
  // The mode is judged by what follows the prefix, so reading, attributes and keys are moved past
  // it together. A negative prefix length is passed on as an error.
  const int s = getAbbrevSuffixLen(reading, length, romaji, romajiLength);
  if (s < 0) return s;
  const unsigned char* r = reading != nullptr ? reading + s : nullptr;
  const unsigned char* a = attributes != nullptr ? attributes + s : nullptr;
  // Keys shorter than the prefix are used whole; m below makes the same choice, so pointer and
  // length stay in step.
  const unsigned char* k = romaji != nullptr && romajiLength >= s ? romaji + s : romaji;
  const int n = length - s;
  const int m = romajiLength >= s ? romajiLength - s : romajiLength;
  // A smart mode ends as soon as the reading no longer meets its condition. This comes before the
  // enabled test below, so a dictionary opened for a postal code is not taken as still open.
  if ((m_nSmartMode != 0 && n > kMaxYomi) ||
      (m_nSmartMode == 1 && !isZipDicAbbrevEnable(r, a, n, k, m, possibleKana)) ||
      (m_nSmartMode == 2 && !isAlphaDicAbbrevEnable(r, a, n, k, m, possibleKana))) {
    m_bDicAbbrevEnable = 0;
    m_nSmartMode = 0;
  }
  const int enabled = IsDicAbbrevEnable();
  if (enabled != 0 || n > kMaxYomi) return enabled;
  // A start character opens the dictionary with the smart mode left as it is. It is tested before
  // the postal code and so wins over it.
  if (isDicAbbrevStartChar(r, a, n, k, m, possibleKana)) return activateForwardMatchDic(0);
  if (!isZipDicAbbrevEnable(r, a, n, k, m, possibleKana))
    return isAlphaDicAbbrevEnableDicChk(r, a, n, k, m, possibleKana);
  const int set = getZipDicSetNo();
  if (set < 0) return set;
  const int activated = activateForwardMatchDic(0);
  // The mode is entered only once the dictionary is really active.
  if (activated) m_nSmartMode = 1;
  return activated;
}

// Tells whether the alphabet dictionary would be needed for this reading, without changing any
// mode. It uses the same prefix handling as updateDicAbbrevMode and the same order of tests, and
// the two should be kept in step.
int CDicAutoAbbrev::GetDefaultDicAccessRequest(const unsigned char* reading,
                                               const unsigned char* attributes, int length,
                                               const unsigned char* romaji, int romajiLength,
                                               const std::vector<unsigned char*>* possibleKana) const {
  const int s = getAbbrevSuffixLen(reading, length, romaji, romajiLength);
  if (s < 0) return 0;
  const unsigned char* r = reading != nullptr ? reading + s : nullptr;
  const unsigned char* a = attributes != nullptr ? attributes + s : nullptr;
  const unsigned char* k = romaji != nullptr && romajiLength >= s ? romaji + s : romaji;
  const int n = length - s;
  const int m = romajiLength >= s ? romajiLength - s : romajiLength;
  if (m_bSuspend || n > kMaxYomiInput || m > kMaxRoma) return 0;
  if (m_nSmartMode != 0 &&
      (n > kMaxYomi || (m_nSmartMode == 2 && !isAlphaDicAbbrevEnable(r, a, n, k, m, possibleKana))))
    return 0;
  if (!IsDicAbbrevEnable() && n <= kMaxYomi) {
    // These two cases lead to the forward-match dictionary instead, so they ask for no access
    // here.
    if (isDicAbbrevStartChar(r, a, n, k, m, possibleKana) ||
        isZipDicAbbrevEnable(r, a, n, k, m, possibleKana))
      return 0;
    if (isAlphaDicAbbrevEnable(r, a, n, k, m, possibleKana)) return 1;
  }
  return m_nSmartMode == 2 ? 1 : 0;
}

// ---- The completion shown while typing ----

int CDicAutoAbbrev::GetAutoAbbrevString(const unsigned char* reading,
                                        const unsigned char* attributes, int n,
                                        const unsigned char* romaji, int m, int pending,
                                        const std::vector<unsigned char*>* possibleKana,
                                        WCHAR* notation, std::u16string* comment) {
  // What the last request left behind is dropped before any early return, because GetAbbrevFirst
  // reads m_nResultSource and the kept candidate.
  m_nResultSource = kResultNone;
  m_nResultWordKind = 0;
  if (!m_keptHyoki.empty()) {
    m_keptHyoki.clear();
    m_keptInfo.clear();
  }
  if (notation == nullptr) return 0;
  notation[0] = 0;
  if (comment != nullptr) comment->clear();
  if (m_bSuspend) {
    m_bDicAbbrevEnable = 0;
    m_nSmartMode = 0;
    return 0;
  }
  if (n > kMaxYomiInput || m > kMaxRoma) {
    clearAutoAbbrevResult();
    clearDicAbbrevResult();
    return 0;
  }
  // The mode has to be settled before the search, since it can open or close the dictionary that
  // searchForwardMatchDic uses.
  updateDicAbbrevMode(reading, attributes, n, romaji, m, possibleKana);
  const WCHAR* F =
      searchForwardMatchDic(reading, n, attributes, romaji, m, pending, possibleKana);
  m_nFwdMatchFlag = F != nullptr ? 1 : 0;
  // An open forward-match dictionary outside the postal-code mode shows
  // nothing by itself.
  if (IsDicAbbrevEnable() && m_nSmartMode == 0) return 0;

  if (IsDateAbbrevAllowed() && m_pEngine != nullptr && m_pEngine->NowDateGuess == 1) {
    int decided = 0;
    if (GetCurrentDateString(1, reading, n, attributes, romaji, m, pending, possibleKana, notation,
                             comment, nullptr, decided)) {
      m_nResultSource = kResultDate;
      // A short date match returns 0 and so is not shown, but the source is already recorded as
      // date and no other source is tried.
      return decided;
    }
  }
  if (CAutoAbbrev::GetAutoAbbrevString(reading, attributes, n, romaji, m, pending, possibleKana,
                                       notation)) {
    m_nResultSource = kResultHistory;
    m_nResultWordKind = 1;
    return 1;
  }
  const WCHAR* P =
      searchPredictDic(reading, n, attributes, romaji, m, pending, possibleKana, 1);
  // Without a dictionary hit the request ends here. With one, the history gets a second chance
  // through GetAbbrevFirst, and a candidate found there is preferred to the dictionary word.
  if (P == nullptr && F == nullptr) return 0;
  HTBL2 info;
  if (CAutoAbbrev::GetAbbrevFirst(reading, n, attributes, romaji, m, pending, possibleKana,
                                  notation, &info, 0)) {
    m_nResultSource = kResultHistory;
    m_nResultWordKind = 1;
    return 1;
  }
  // The prediction dictionary wins when both have a hit; source and object below follow the same
  // choice.
  const WCHAR* T = P != nullptr ? P : F;
  const int source = P != nullptr ? kResultPredict : kResultFwdMatch;
  CForwardMatch* object =
      P != nullptr ? static_cast<CForwardMatch*>(m_pPredictDic) : m_pForwardMatch;
  const int kind = object != nullptr ? object->GetTangoKind(object->m_nFirstKohoIndex) : 0;
  // The limit is one unit above the maximum, so an overlong text shows up as t > kMaxHyoki and is
  // refused rather than cut.
  const int t = quibtext::UnitLength(T, kMaxHyoki + 1);
  if (t < 1 || t > kMaxHyoki) return 0;
  clearAutoAbbrevResult();
  const int s = m_nSuffixMentionLen;
  // Writes prefix, word and terminator. It is a separate step because the optimizing below works
  // on the same buffer, and the plain text has to be written again when that fails.
  auto write = [&] {
    if (s > 0) std::memcpy(notation, m_pSuffixMention, s * sizeof(WCHAR));
    std::memcpy(notation + s, T, t * sizeof(WCHAR));
    int filtered = t;
    const int changed =
        m_pEngine != nullptr ? m_pEngine->FilterKanaString(notation + s, t, &filtered, 0) : 0;
    notation[s + (changed ? filtered : t)] = 0;
  };
  write();
  if (source == kResultFwdMatch) {
    info.clear();
    info.WordHyoLen = static_cast<BYTE>(2 * (s + t));
    if (!optimizeForwardMatchFirst(reading, n, notation, &info)) {
      write();
      m_nAddressMode = 0;
    }
    m_nDicKohoFlag = 1;
  }
  m_nResultSource = source;
  // Bit 0x02 takes precedence: kinds 2 and 3 give 2, kind 1 gives 3, and a kind with neither bit
  // gives 0.
  m_nResultWordKind = (kind & 0x02) ? 2 : (kind & 0x01) ? 3 : 0;
  return 1;
}

// ---- The first candidate ----

int CDicAutoAbbrev::GetAbbrevFirst(const unsigned char* reading, int n,
                                   const unsigned char* attributes, const unsigned char* romaji,
                                   int m, int pending,
                                   const std::vector<unsigned char*>* possibleKana,
                                   WCHAR* notation, HTBL2* info, int keep) {
  m_nAddressMode = 0;
  m_nFirstKohoKind = 0;
  if (m_nFirstGetMode == 0) {
    // The typed reading of the previous search.
    reading = m_pYomi;
    n = m_nYomiLen;
    attributes = m_pAttr;
    romaji = m_pRoma;
    m = m_nRomaLen;
    possibleKana = m_bOwnPossibleKana ? &m_ownPossibleKana : nullptr;
  }
  // A stored candidate is returned before any search; a call with keep set skips this, since it is
  // about to store a new one.
  if (keep == 0 && restoreDecorationWordInfo(notation, info)) return 1;
  // An open dictionary outside the smart modes is the only source, and its candidate is not kept.
  if (IsDicAbbrevEnable() && m_nSmartMode == 0)
    return keep ? 0 : getForwardMatchFirst(reading, n, notation, info, 0);
  searchPredictDic(reading, n, attributes, romaji, m, pending, possibleKana, 0);

  int found = 0;
  // Date and history are asked only if the completion shown came from them or no source is
  // recorded. After a dictionary completion both are skipped, so the word fetched matches the one
  // on display. With keep set each source may answer.
  if (IsDateAbbrevAllowed() && m_pEngine != nullptr && m_pEngine->NowDateGuess == 1 &&
      (keep || m_nResultSource == kResultNone || m_nResultSource == kResultDate)) {
    int decided = 0;
    found = GetCurrentDateString(0, reading, n, attributes, romaji, m, pending, possibleKana,
                                 notation, nullptr, info, decided);
  }
  if (!found && (keep || m_nResultSource == kResultNone || m_nResultSource == kResultHistory))
    found = CAutoAbbrev::GetAbbrevFirst(reading, n, attributes, romaji, m, pending, possibleKana,
                                        notation, info, keep);
  if (!found) found = getPredictDicFirst(reading, n, pending, notation, info, keep);
  if (!found) {
    // The forward-match dictionary comes last, and only in a smart mode without keep.
    if (m_nSmartMode != 0 && keep == 0)
      return getForwardMatchFirst(reading, n, notation, info, 0) ? 1 : 0;
    return 0;
  }
  if (keep) {
    // Stored with the same limit of 2 * kMaxHyoki units that restoreDecorationWordInfo uses when
    // it copies the text back.
    if (notation != nullptr) m_keptHyoki.assign(notation, quibtext::UnitLength(notation, 2 * kMaxHyoki));
    if (info != nullptr) {
      m_keptInfo.clear();
      CopyKeptFields(*info, m_keptInfo);
    }
  }
  return 1;
}

// ---- The candidate list ----

int CDicAutoAbbrev::GetAbbrevList(const unsigned char* reading, int, const unsigned char* attributes,
                                  const unsigned char* romaji, int romajiLength, short* textUsed) {
  // The reading the last search stored decides the length.
  const int n = m_nYomiLen;
  if (m_pKohoTable == nullptr || m_pKohoBuf == nullptr || m_pOccurrence == nullptr)
    return m_nKohoCount;
  if (IsDicAbbrevEnable() && m_nSmartMode == 0)
    return getForwardMatchList(reading, n, romaji, romajiLength, textUsed);
  int count = 0;
  // The candidate already at the head of the list decides how the rest is built, so
  // GetAbbrevFirst's result must be in place by now.
  const DWORD first = m_nKohoCount > 0 ? m_pKohoTable[0].TangoNo : 0;
  const bool firstIsDic = m_nKohoCount > 0 && IsDicWord(first);
  if (firstIsDic && (first & kSourceMask) == kSourceFwdMatch) {
    // Only the first candidate is kept, and the used text shrinks to its length, so the search
    // further down refills the list behind it.
    m_nKohoCount = 1;
    m_nKohoBufUsed = m_pKohoTable[0].WordHyoLen;
    if (textUsed != nullptr) *textUsed = static_cast<short>(m_nKohoBufUsed);
    count = 1;
  } else {
    std::unique_ptr<WCHAR[]> work;
    // The work buffer is allocated inside the condition, after the other tests have passed. If
    // that fails the ordinary history list below is used instead.
    const bool dates = IsDateAbbrevAllowed() && m_pEngine != nullptr &&
                       m_pEngine->NowDateGuess == 1 && firstIsDic &&
                       (first & kSourceMask) == kSourceDate &&
                       (work.reset(new (std::nothrow) WCHAR[2 * kMaxHyoki + 1]()), work != nullptr);
    if (dates) {
      // The date at the head is removed too; GetCurrentDateList adds it again together with the
      // other matching dates.
      m_nKohoCount = 0;
      m_nKohoBufUsed = 0;
      if (textUsed != nullptr) *textUsed = 0;
      // restoreDakutenYure below undoes this, so no return may be placed between the two calls.
      setDakutenYure(reading, n, romaji, romajiLength, m_pPossibleKana);
      m_nResultSource = kResultNone;
      // The base keeps its own copy of the list; the search below replaces
      // it, so it searches with a copy of this one.
      std::vector<std::vector<unsigned char>> copy;
      std::vector<unsigned char*> list;
      const bool haveList = m_bOwnPossibleKana && m_pPossibleKana != nullptr;
      if (haveList) {
        for (const unsigned char* p : *m_pPossibleKana) {
          const size_t len = p != nullptr ? std::strlen(reinterpret_cast<const char*>(p)) : 0;
          // Each reading is copied with its own terminating 0; a null entry becomes an empty
          // string.
          copy.emplace_back(p != nullptr ? p : reinterpret_cast<const unsigned char*>(""),
                            (p != nullptr ? p : reinterpret_cast<const unsigned char*>("")) + len);
          copy.back().push_back(0);
        }
        // The pointers are collected only after the last push_back, because appending the
        // terminator can move a reading's bytes.
        for (auto& c : copy) list.push_back(c.data());
      }
      HTBL2 info;
      // The base extends a list that already has its first candidate, so it runs only when the
      // history gave one and it could be inserted.
      if (CAutoAbbrev::GetAbbrevFirst(reading, n, attributes, romaji, romajiLength, 0,
                                      haveList ? &list : nullptr, work.get(), &info, 0) &&
          addKohoToList(0, 0, work.get(), &info))
        CAutoAbbrev::GetAbbrevList(reading, n, attributes, romaji, romajiLength, textUsed);
      // Position 0 puts the dates in front of the history candidates, and they are added even when
      // the history found none.
      GetCurrentDateList(0, reading, n, romaji, romajiLength, textUsed);
      restoreDakutenYure();
    } else {
      CAutoAbbrev::GetAbbrevList(reading, n, attributes, romaji, romajiLength, textUsed);
    }
    count = getPredictDicList(reading, n, romaji, romajiLength, textUsed);
  }
  // In a smart mode the forward-match words join the list last, before narrowing and sorting.
  if (m_nSmartMode != 0) count = getForwardMatchList(reading, n, romaji, romajiLength, textUsed);
  if (m_nNarrowFlag == 1 || (m_pEngine != nullptr && m_pEngine->AbbrevAddRireki == 0))
    count = narrowDicAbbrevKoho(count);
  sortAbbrevKohoByLength(static_cast<short>(count));
  // The cut comes after the sort, so the candidates beyond kMaxList are those the sort placed
  // last.
  count = std::min(count, kMaxList);
  // The count is stored before the expansion and again after it, since both steps below may change
  // the number of candidates.
  m_nKohoCount = count;
  count = convertAaAbbrevKoho(expandAaAbbrevKoho(count));
  m_nKohoCount = count;
  return count;
}

// ---- Word services ----

int CDicAutoAbbrev::GetDicAbbrevWordKanaLen(DWORD id) {
  // The id carries the source and the index within that source's results. An id without the
  // dictionary bits, or with an unknown source, gives 0.
  if (!IsDicWord(id)) return 0;
  const int i = static_cast<int>(id & kIndexMask);
  switch (id & kSourceMask) {
    case kSourcePredict:
      return m_pPredictDic != nullptr ? m_pPredictDic->GetKanaLen(i) : 0;
    case kSourceFwdMatch:
      return m_pForwardMatch != nullptr ? m_pForwardMatch->GetKanaLen(i) : 0;
    case kSourceDate:
      return GetCurrentDateKanaLen(id);
    default:
      return 0;
  }
}

// The string belongs to the source object and must be copied if it is to outlast that object's
// results.
const unsigned char* CDicAutoAbbrev::GetDicAbbrevWordKanaString(DWORD id) {
  if (!IsDicWord(id)) return nullptr;
  const int i = static_cast<int>(id & kIndexMask);
  switch (id & kSourceMask) {
    case kSourcePredict:
      return m_pPredictDic != nullptr ? m_pPredictDic->GetKanaString(i) : nullptr;
    case kSourceFwdMatch:
      return m_pForwardMatch != nullptr ? m_pForwardMatch->GetKanaString(i) : nullptr;
    case kSourceDate:
      return GetCurrentDateKanaString(id);
    default:
      return nullptr;
  }
}

// *info stays untouched when the id is no dictionary word or its source is gone.
void CDicAutoAbbrev::GetDicAbbrevWordInfo(DWORD id, HTBL2* info) {
  if (!IsDicWord(id) || info == nullptr) return;
  const int i = static_cast<int>(id & kIndexMask);
  switch (id & kSourceMask) {
    case kSourcePredict:
      if (m_pPredictDic != nullptr) m_pPredictDic->GetWordInfo(i, info);
      break;
    case kSourceFwdMatch:
      if (m_pForwardMatch != nullptr) m_pForwardMatch->GetWordInfo(i, info);
      break;
    case kSourceDate:
      GetCurrentDateWordInfo(id, info);
      break;
    default:
      break;
  }
}

int CDicAutoAbbrev::LearnDicAbbrevWord(DWORD id) {
  if (!IsDicWord(id)) return 0;
  switch (id & kSourceMask) {
    case kSourcePredict:
      // Activation has to succeed first, because the next line uses m_pPredictDic without a null
      // test.
      if (!activatePredictDic()) return 0;
      return m_pPredictDic->LearnWord(static_cast<int>(id & kIndexMask));
    // Forward-match words have nothing to learn and report success; dates fall to the default and
    // report 0.
    case kSourceFwdMatch:
      return 1;
    default:
      return 0;
  }
}

int CDicAutoAbbrev::DeleteDicAbbrevWord(DWORD id) {
  // A notation that is not the dictionary's own (a date, a filtered word)
  // is no dictionary word to delete.
  if (id & kTangoNotOwn) return 1;
  if (!IsDicWord(id)) return 0;
  switch (id & kSourceMask) {
    case kSourcePredict:
      if (!activatePredictDic()) return 0;
      return m_pPredictDic->DeleteWord(static_cast<int>(id & kIndexMask));
    case kSourceFwdMatch:
      // Reports success although nothing is removed from the forward-match dictionary.
      return 1;
    default:
      return 0;
  }
}

int CDicAutoAbbrev::CopyHitDicList(int* list) {
  if (m_pPredictDic == nullptr || list == nullptr) return 0;
  // The caller's array must hold kHitDicCount ints.
  std::memcpy(list, m_pPredictDic->HitDicList(), dicmatch::kHitDicCount * sizeof(int));
  return 1;
}

const dicmatch::tagDARSETINFO* CDicAutoAbbrev::TakeNewHitDicList() {
  auto* dar = dynamic_cast<dicmatch::CQuibDarEngine*>(m_pPredictEngine);
  return dar != nullptr ? dar->TakeNewDicSetInfo() : nullptr;
}

namespace {

// The module's strings are read no further than a path's length.
constexpr size_t kHitDicTextRoom = 260;

// Copies the texts into strings of their own, so the result does not depend on the module's
// memory. A null text becomes an empty string, and one without a terminator is cut at 260 units.
void CopyHitDicEntry(const dicmatch::tagDARSETENTRY& from, CDicInfo* to) {
  const auto* reading = static_cast<const char*>(from.pData1);
  to->Yomi.assign(reading != nullptr ? reading : "",
                  reading != nullptr ? strnlen(reading, kHitDicTextRoom) : 0);
  const auto* notation = static_cast<const char16_t*>(from.pData2);
  size_t units = 0;
  while (notation != nullptr && units < kHitDicTextRoom && notation[units] != 0) ++units;
  to->Hyoki.assign(notation != nullptr ? notation : u"", units);
  to->HitValue = static_cast<int>(from.dwParam);
  to->HitCnt = 0;
}

}  // namespace

// Rebuilds the block from a hit list. The block owns its CDicInfo objects, so the old ones are
// deleted before the list is cleared.
void CDicAutoAbbrev::FillHitDicBlock(const dicmatch::tagDARSETINFO& list, CDicSetInfo* block) {
  if (block == nullptr) return;
  for (CDicInfo* info : block->DicList) delete info;
  block->DicList.clear();
  block->nEndValue = -1;
  block->nHitTotal = 0;
  block->nSetNo = list.lSetNo;
  for (int slot = 0; slot < dicmatch::kHitDicCount; ++slot) {
    if (list.apEntry[slot] == nullptr) continue;
    auto info = std::make_unique<CDicInfo>();
    CopyHitDicEntry(*list.apEntry[slot], info.get());
    // Empty slots are skipped, so the position in DicList is not the slot number: with slots 0 and
    // 3 filled, position 1 holds DicNo 3.
    info->DicNo = slot;
    block->DicList.push_back(info.get());
    // Ownership is given up only after push_back has succeeded; if it throws, the unique_ptr still
    // frees the entry.
    info.release();
  }
  if (list.pCommon != nullptr) {
    // The main entry is created once and then overwritten; without pCommon the previous one stays.
    if (block->pMainDic == nullptr) block->pMainDic = new CDicInfo();
    CopyHitDicEntry(*list.pCommon, block->pMainDic);
  }
}

void CDicAutoAbbrev::ClearHitDicListAe() {
  if (m_pForwardMatch != nullptr) m_pForwardMatch->ClearHitDicListAe();
}

// Both dictionaries are closed even when the first one fails. One that does not exist counts as
// closed, so 0 means that at least one Close failed.
int CDicAutoAbbrev::CloseForwardMatchDic() {
  int ok = 1;
  if (m_pPredictDic != nullptr && !m_pPredictDic->Close()) ok = 0;
  if (m_pForwardMatch != nullptr && !m_pForwardMatch->Close()) ok = 0;
  return ok;
}
