// CBunsetu: the clause view. Clause i below D is decided clause i of the
// sentence (the KAI buffers); clause i from D on is clause i - D of the
// composition, whose offset tables count from the start of the editable
// part (clauses before it lie at offsets below 0). Every offset read from
// the engine is checked against its buffer before it is used.
#include "ce/naka/bunsetu.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "ce/convert_engine.h"
#include "ce/naka/session_link.h"

namespace {

constexpr int kReadingBytes = CE_MAX_KANA;

// Without the flag or the KAI word table no decided clause is seen, and numbering starts directly
// with the composition.
short DecidedCount(const CConvertEngine* ce) {
  if (ce == nullptr || ce->PreKakuFlg == 0 || ce->KAI_WordInfo == nullptr) return 0;
  return std::max<short>(0, std::min<short>(ce->KaiBunsetuCnt, CE_MAX_BUNSETU));
}

// The sum is formed and limited as an int before it is narrowed, so the result is always within 0
// to CE_MAX_BUNSETU.
short SentenceCount(const CConvertEngine* ce) {
  if (ce == nullptr || !ce->BigBufAllocated) return 0;
  return static_cast<short>(std::max(0, std::min(ce->PreBunsetuNum + ce->CurBunsetuNum, int{CE_MAX_BUNSETU})));
}

}  // namespace

// m_nTotal is computed from the two counts before it, which works because the class declares them
// in this order. The counts are taken once, so a view doesn't notice clauses added to or removed
// from the engine later.
CBunsetu::CBunsetu(CConvertEngine* engine, CManager* manager)
    : m_pEngine(engine),
      m_pManager(manager),
      m_nCount(SentenceCount(engine)),
      m_nKakutei(DecidedCount(engine)),
      m_nTotal(static_cast<short>(m_nCount + m_nKakutei)) {}

CBunsetu::CBunsetu(CConvertEngine* engine, CManager* manager, short i) : CBunsetu(engine, manager) {
  SetCurrentPos(i);
}

// Longer input is cut at 60 codes or 100 units. The arrays start zeroed and have one element more
// than that, so both texts stay terminated.
CBunsetu::CBunsetu(const CBunsetu& base, const unsigned char* reading, const WCHAR* notation,
                   const HTBL2* wordInfo)
    : m_pEngine(base.m_pEngine),
      m_pManager(base.m_pManager),
      m_nCount(base.m_nCount),
      m_nKakutei(base.m_nKakutei),
      m_nTotal(base.m_nTotal) {
  m_pTmp = new (std::nothrow) CTmpBunsetu();
  if (m_pTmp == nullptr) return;
  int n = 0;
  while (reading != nullptr && n < CTmpBunsetu::kYomiMax && reading[n] != 0) {
    m_pTmp->yomi[n] = reading[n];
    ++n;
  }
  int u = 0;
  while (notation != nullptr && u < CTmpBunsetu::kHyokiMax && notation[u] != 0) {
    m_pTmp->hyoki[u] = notation[u];
    ++u;
  }
  if (wordInfo != nullptr) m_pTmp->wordInfo = *wordInfo;
  m_pWordInfo = &m_pTmp->wordInfo;
  m_nKanaLen = static_cast<short>(n);
  m_pKana = m_pTmp->yomi;
  // Notation lengths are in bytes: three units give 6.
  m_nMentionLen = static_cast<short>(2 * u);
  m_pMention = m_pTmp->hyoki;
}

CBunsetu::~CBunsetu() { delete m_pTmp; }

// Turns a clause number into byte offsets from the start of the buffer. With the editable part
// starting at byte 6 and stops -6, -2, 0, the first composition clause gets 0 to 4 and the second
// 4 to 6. The outputs may be written even when the answer is false, so callers must test it first.
bool CBunsetu::Span(short i, bool notation, int* from, int* to) const {
  const CConvertEngine* ce = m_pEngine;
  if (ce == nullptr || m_pTmp != nullptr || i < 0 || i >= m_nTotal) return false;
  if (i < m_nKakutei) {
    const short* stop = notation ? ce->KAI_MentionStopTbl : ce->KAI_KanaStopTbl;
    *from = stop[i];
    *to = stop[i + 1];
  } else {
    const int j = i - m_nKakutei;
    const short* stop = notation ? ce->MentionStopTbl : ce->KanaStopTbl;
    const int base = notation ? static_cast<int>(ce->pMentionString - ce->MentionString)
                              : static_cast<int>(ce->pKanaString - ce->KanaString);
    *from = base + stop[j];
    *to = base + stop[j + 1];
  }
  const int limit = notation ? kNotationBytes : kReadingBytes;
  // Rejects stops that run backwards or leave the buffer, so the getters never form a pointer from
  // them.
  return *from >= 0 && *from <= *to && *to <= limit;
}

// A number out of range is accepted and simply leaves the cached fields null or 0.
void CBunsetu::SetCurrentPos(short i) {
  if (m_pTmp != nullptr) return;
  m_nCurrent = i;
  Refresh();
}

// The cached pointers lead into the engine's buffers and go stale when a clause changes size. Both
// replace methods therefore end by coming back here; another view on the same engine has to be
// repositioned by its owner.
void CBunsetu::Refresh() {
  m_pWordInfo = GetWordInfo(m_nCurrent);
  m_nKanaLen = GetKanaLen(m_nCurrent);
  m_pKana = GetKanaString(m_nCurrent);
  m_nMentionLen = GetMentionLen(m_nCurrent);
  m_pMention = GetMentionString(m_nCurrent);
}

const unsigned char* CBunsetu::GetKanaAttribute() const {
  return m_pTmp != nullptr ? nullptr : GetKanaAttribute(m_nCurrent);
}

// The pointer is to the engine's own table entry, so a write through it changes the clause itself.
HTBL2* CBunsetu::GetWordInfo(short i) const {
  const CConvertEngine* ce = m_pEngine;
  if (ce == nullptr || m_pTmp != nullptr || i < 0 || i >= m_nTotal) return nullptr;
  return i < m_nKakutei ? &ce->KAI_WordInfo[i] : &ce->WordInfo[i - m_nKakutei];
}

// 0 can mean an empty clause or one out of range; GetKanaString tells them apart, being null only
// for the latter.
short CBunsetu::GetKanaLen(short i) const {
  int from = 0, to = 0;
  return Span(i, false, &from, &to) ? static_cast<short>(to - from) : 0;
}

const unsigned char* CBunsetu::GetKanaString(short i) const {
  int from = 0, to = 0;
  if (!Span(i, false, &from, &to)) return nullptr;
  return (i < m_nKakutei ? m_pEngine->KAI_KanaString : m_pEngine->KanaString) + from;
}

const unsigned char* CBunsetu::GetKanaAttribute(short i) const {
  int from = 0, to = 0;
  if (!Span(i, false, &from, &to)) return nullptr;
  return (i < m_nKakutei ? m_pEngine->KAI_KanaAttribute : m_pEngine->KanaAttribute) + from;
}

short CBunsetu::GetMentionLen(short i) const {
  int from = 0, to = 0;
  return Span(i, true, &from, &to) ? static_cast<short>(to - from) : 0;
}

const WCHAR* CBunsetu::GetMentionString(short i) const {
  int from = 0, to = 0;
  if (!Span(i, true, &from, &to)) return nullptr;
  const unsigned char* text = i < m_nKakutei ? m_pEngine->KAI_MentionString : m_pEngine->MentionString;
  return reinterpret_cast<const WCHAR*>(text + from);
}

int CBunsetu::IsKakuteiBunsetu(short i) const {
  return m_pTmp == nullptr && i >= 0 && i < m_nKakutei ? 1 : 0;
}

// A single fixed code blocks the whole clause.
int CBunsetu::IsReplacable(short i) const {
  if (m_pTmp != nullptr || i < m_nKakutei || i >= m_nTotal) return 0;
  const unsigned char* attr = GetKanaAttribute(i);
  const short n = GetKanaLen(i);
  for (int k = 0; attr != nullptr && k < n; ++k) {
    if (attr[k] & kAttrFixed) return 0;
  }
  return 1;
}

// All refusals come before the first write, so a 0 leaves the engine unchanged. The size change e
// drives everything after it: a clause at bytes 4 to 10 given two units has e = -2, and the text
// behind it moves from 10 to 8.
int CBunsetu::ReplaceMentionString(short i, const WCHAR* notation) {
  CConvertEngine* ce = m_pEngine;
  int from = 0, to = 0;
  if (notation == nullptr || i < m_nKakutei || !Span(i, true, &from, &to)) return 0;
  int units = 0;
  while (units <= CTmpBunsetu::kHyokiMax && notation[units] != 0) ++units;
  if (units > CTmpBunsetu::kHyokiMax) return 0;
  const int e = 2 * units - (to - from);
  const int end = ce->PreMentionLen + ce->CurMentionLen;
  // Only growth is checked against the buffer; a shorter notation always fits.
  if (e > 0 && end + e > kNotationBytes) return 0;
  // The text behind must move before the new notation is copied in, or a longer one would
  // overwrite the start of the next clause. The ranges may overlap, hence memmove.
  std::memmove(ce->MentionString + to + e, ce->MentionString + to, std::max(0, end - to));
  std::memcpy(ce->MentionString + from, notation, 2 * units);
  const int j = i - m_nKakutei;
  // Example: the editable part starts at byte 10, the stops are -10, -4, 0, and clause 0 grows by
  // 2. Its start becomes -12 and the editable part starts at 12, so clause 0 spans 0 to 8 and
  // clause 1, its stops untouched, 8 to 12.
  if (j < ce->PreBunsetuNum) {
    // Before the editing point: the editable part starts later.
    for (int k = 0; k <= j; ++k) ce->MentionStopTbl[k] = static_cast<short>(ce->MentionStopTbl[k] - e);
    ce->pMentionString += e;
    ce->PreMentionLen = static_cast<short>(ce->PreMentionLen + e);
  } else {
    // From the editing point on, the start of the editable part stays and only the boundaries
    // behind the clause shift.
    for (int k = j + 1; k <= m_nCount; ++k) ce->MentionStopTbl[k] = static_cast<short>(ce->MentionStopTbl[k] + e);
    ce->CurMentionLen = ce->MentionStopTbl[m_nCount];
  }
  // The session is given the lengths of the whole composition, both sides of the editing point
  // together.
  if (m_pManager != nullptr)
    SessionSetCompositionLengths(m_pManager, static_cast<short>(ce->PreKanaLen + ce->CurKanaLen),
                                 static_cast<short>(ce->PreMentionLen + ce->CurMentionLen));
  SetCurrentPos(m_nCurrent);
  return 1;
}

// Works like ReplaceMentionString, but counts in one-byte codes and keeps three parallel buffers
// in step.
int CBunsetu::ReplaceKanaString(short i, const unsigned char* reading) {
  CConvertEngine* ce = m_pEngine;
  int from = 0, to = 0;
  if (reading == nullptr || i < m_nKakutei || !Span(i, false, &from, &to)) return 0;
  int n = 0;
  while (n <= CTmpBunsetu::kYomiMax && reading[n] != 0) ++n;
  if (n > CTmpBunsetu::kYomiMax) return 0;
  const int e = n - (to - from);
  const int end = static_cast<int>(ce->pKanaString - ce->KanaString) + ce->CurKanaLen;
  if (e > 0 && ce->PreKanaLen + ce->CurKanaLen + e > kReadingBytes) return 0;
  const int tail = std::max(0, end - to);
  // The attribute and source bytes share the reading's offsets, so they
  // move with it; a new code takes the attribute of the clause's first.
  const unsigned char attr = ce->KanaAttribute[from];
  const unsigned char source = ce->KanaReadSource[from];
  std::memmove(ce->KanaString + to + e, ce->KanaString + to, tail);
  std::memmove(ce->KanaAttribute + to + e, ce->KanaAttribute + to, tail);
  std::memmove(ce->KanaReadSource + to + e, ce->KanaReadSource + to, tail);
  std::memcpy(ce->KanaString + from, reading, n);
  // Runs only when the reading grows: from 3 codes to 5 it fills positions 3 and 4, while the
  // first three keep their own attribute and source.
  for (int k = to - from; k < n; ++k) {
    ce->KanaAttribute[from + k] = attr;
    ce->KanaReadSource[from + k] = source;
  }
  const int j = i - m_nKakutei;
  if (j < ce->PreBunsetuNum) {
    for (int k = 0; k <= j; ++k) ce->KanaStopTbl[k] = static_cast<short>(ce->KanaStopTbl[k] - e);
    // The three pointers mark the same editing point in their buffers, so they must move by the
    // same amount as the stops.
    ce->pKanaString += e;
    ce->pKanaAttribute += e;
    ce->pKanaReadSource += e;
    ce->PreKanaLen = static_cast<short>(ce->PreKanaLen + e);
  } else {
    for (int k = j + 1; k <= m_nCount; ++k) ce->KanaStopTbl[k] = static_cast<short>(ce->KanaStopTbl[k] + e);
    ce->CurKanaLen = static_cast<short>(ce->CurKanaLen + e);
  }
  if (m_pManager != nullptr)
    SessionSetCompositionLengths(m_pManager, static_cast<short>(ce->PreKanaLen + ce->CurKanaLen),
                                 static_cast<short>(ce->PreMentionLen + ce->CurMentionLen));
  SetCurrentPos(m_nCurrent);
  return 1;
}
