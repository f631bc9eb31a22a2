// CCmntString: the store of the clauses' comment texts and the display
// texts of comment records.
#include "ce/naka/cmnt_string.h"

#include <algorithm>
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/cmnt_kind.h"
#include "ce/naka/session_link.h"
#include "common/text_units.h"

// Keeps the comment texts of up to 100 clauses back to back in one buffer and builds the display
// text of a comment record. The add and clear methods for both parts of a clause's text go through
// insertCmntBuf, which opens or closes the gap and shifts the start table; they then fill the gap
// and correct the proof-reading length themselves. Clause k's length is simply the distance from
// its start to the next one, so the buffer, the start table and m_nKouseiLen must change together.
// MakeCmntStr and MakeSubstStr only format and leave this store untouched.
const WCHAR* const CCmntString::cwzCmntSyouhyou = u"商標名";
const WCHAR* const CCmntString::pwzCmntSubst = u"置換：";
const WCHAR* const CCmntString::pwzCmntSubstOnly = u"置換候補有り";
const WCHAR* const CCmntString::pwzCmntSubstMark = u"→";
const WCHAR* const CCmntString::pwzCmntSubstDelimiter = u"，";

namespace {

constexpr WCHAR kLineFeed = 0x000A;

// Copies at most max units of text into out and ends it; the length.
int CopyText(WCHAR* out, const WCHAR* text, int max) {
  // The closing 0 comes on top of max, so out needs room for max + 1 units.
  const int n = quibtext::UnitLength(text, max);
  std::memcpy(out, text, n * sizeof(WCHAR));
  out[n] = 0;
  return n;
}

// Both width-unification settings of the session are on.
bool WidthUnification(const CConvertEngine* ce) {
  return ce != nullptr && ce->ZnhnHykMode != 0 && ce->ZnhnHykExtraflg[1] != 0;
}

}  // namespace

CCmntString::CCmntString(CConvertEngine* engine, CAnalysis* analysis, CQuibDic* dic)
    : m_pEngine(engine),
      m_pAnalysis(analysis),
      m_pDic(dic),
      m_wzCmntBuf{},
      m_nCmntPos{},
      m_nKouseiLen{},
      m_bGuideLine(0),
      m_byCmntShown{} {}

CCmntString::~CCmntString() = default;

// Without an engine the count is 0, which makes the adding methods refuse. The upper limit of 100
// keeps index k + 1 inside the start table, which has 101 entries.
short CCmntString::ClauseCount() const {
  const CConvertEngine* ce = m_pEngine;
  if (ce == nullptr) return 0;
  return static_cast<short>(std::clamp(ce->PreBunsetuNum + ce->CurBunsetuNum, 0, kClauseMax));
}

int CCmntString::GuideLineMode() const {
  const CConvertEngine* ce = m_pEngine;
  return ce != nullptr && ce->Manager != nullptr && SessionCommentInGuideLine(ce->Manager) ? 1 : 0;
}

// Clause k keeps its own start, since that is also where the text of clause k - 1 ends. The later
// starts collapse onto it, so clause k and those after it become empty while the earlier texts
// stay as they are.
void CCmntString::initCmnt(short k) {
  if (k < 0 || k >= kClauseMax) return;
  if (k == 0) {
    std::memset(m_wzCmntBuf, 0, sizeof m_wzCmntBuf);
    std::memset(m_nCmntPos, 0, sizeof m_nCmntPos);
    std::memset(m_nKouseiLen, 0, sizeof m_nKouseiLen);
    std::memset(m_byCmntShown, 0, sizeof m_byCmntShown);
    return;
  }
  const int from = std::clamp<int>(m_nCmntPos[k], 0, kBufUnits);
  std::fill(m_wzCmntBuf + from, m_wzCmntBuf + kBufUnits, WCHAR{0});
  for (int i = k + 1; i <= kClauseMax; ++i) m_nCmntPos[i] = m_nCmntPos[k];
  for (int i = k; i < kClauseMax; ++i) {
    m_nKouseiLen[i] = 0;
    m_byCmntShown[i] = 0;
  }
}

// The text is not ended at the clause's border: the pointer runs on into the following clauses up
// to the buffer's closing 0. Callers have to take the length from getCmntStrLen.
const WCHAR* CCmntString::getCmntStr(short k) const {
  if (k < 0 || k >= kClauseMax || m_nCmntPos[k] < 0 || m_nCmntPos[k] >= kBufUnits) return nullptr;
  return m_wzCmntBuf + m_nCmntPos[k];
}

const WCHAR* CCmntString::getWordCmntStr(short k) const {
  const WCHAR* text = getCmntStr(k);
  if (text == nullptr) return nullptr;
  const int at = m_nCmntPos[k] + std::max<int>(0, m_nKouseiLen[k]);
  return at < kBufUnits ? m_wzCmntBuf + at : nullptr;
}

// An empty clause has the same start as its successor and so gives 0. A start table that is out of
// order or range also gives 0 rather than a negative length.
int CCmntString::getCmntStrLen(short k) const {
  if (k < 0 || k >= ClauseCount() || k >= kClauseMax) return 0;
  const int from = m_nCmntPos[k], to = m_nCmntPos[k + 1];
  if (from < 0 || from > kBufUnits || to > kBufUnits || to < from) return 0;
  return to - from;
}

int CCmntString::getKouseiCmntStrLen(short k) const {
  if (k < 0 || k >= ClauseCount() || k >= kClauseMax || m_nCmntPos[k] < 0) return 0;
  return m_nKouseiLen[k];
}

int CCmntString::getWordCmntStrLen(short k) const {
  if (k < 0 || k >= kClauseMax || m_nCmntPos[k] < 0) return 0;
  return std::max(0, getCmntStrLen(k) - m_nKouseiLen[k]);
}

// The answer is the signed number of units really moved, which may be less than n. A closing gap
// takes the units in front of pos, which is why deleteCmntBuf passes pos + n together with -n. The
// caller must fill an opened gap, as the old units still stand there.
short CCmntString::insertCmntBuf(short k, short pos, short n) {
  const short count = ClauseCount();
  if (n == 0 || k < 0 || k >= count) return 0;
  const int end = m_nCmntPos[count];
  if (end < 0 || end >= kBufUnits || pos < 0 || pos > end) return 0;
  const int own = getCmntStrLen(k);
  int m = n;
  // One unit stays reserved for the closing 0. With end 190 and 20 units wanted, m is cut to 10
  // and the end moves to 200, the last index.
  if (m > 0 && end + m >= kBufUnits) {
    m = kBufUnits - 1 - end;
    if (m <= 1) return 0;
  }
  if (m < 0 && pos + m < 0) return 0;
  if (m > 0) {
    // The composition's characters and every other clause's comment must
    // still fit the display.
    const CConvertEngine* ce = m_pEngine;
    // The mention lengths count bytes, two to a character.
    const int L = ce != nullptr ? (ce->PreMentionLen + ce->CurMentionLen) / 2 : 0;
    if (GuideLineMode()) {
      int others = 0;
      for (short i = 0; i < count; ++i) {
        if (i != k && getCmntStrLen(i) > 0) ++others;
      }
      if (L + others + 1 > kTextMax) return 0;
      // In the guide line the other comments cost one mark each however long they are, so only
      // this clause's own text is held to 100 units.
      if (m + own > kTextMax) {
        m = kTextMax - own;
        if (m <= 1) return 0;
      }
    } else {
      int S = L;
      for (short i = 0; i < count; ++i) {
        const int len = getCmntStrLen(i);
        if (i != k && len > 0) S += len + 2;
      }
      // Inline example: 20 characters of composition and one other comment of 10 units give S =
      // 32. For a clause without text, 80 new units would make 114, so m is cut to 66.
      if (m + S + own + 2 > kTextMax) {
        m = kTextMax - 2 - own - S;
        if (m <= 0) return 0;
      }
    }
  }
  // A clause can lose no more than it owns; otherwise the next start would fall before its own.
  if (m < 0 && own + m < 0) return 0;
  // The moved block includes the closing 0. Clause k's start stays put and the later ones shift by
  // m, so even a gap at the very end of its text belongs to clause k.
  std::memmove(m_wzCmntBuf + pos + m, m_wzCmntBuf + pos, (end - pos + 1) * sizeof(WCHAR));
  for (int i = k + 1; i <= kClauseMax; ++i) m_nCmntPos[i] = static_cast<SHORT>(m_nCmntPos[i] + m);
  return static_cast<short>(m);
}

// New text goes in front of what the clause has. Adding "AB" to the word comment "XY" opens 3
// units and gives "AB", a line feed and "XY", with a proof-reading length of 3. As the first text
// it gets no line feed, and its length is 2.
int CCmntString::addKouseiCmntStr(short k, const WCHAR* text) {
  const int m = quibtext::UnitLength(text, kTextMax);
  if (m == 0) return 1;
  if (k < 0 || k >= ClauseCount()) return 0;
  if (HasText(k)) {
    if (IsSameCommentExist(text, static_cast<short>(m), getCmntStr(k),
                           static_cast<short>(m_nKouseiLen[k])))
      return 1;
    const int at = m_nCmntPos[k];
    const short gap = insertCmntBuf(k, static_cast<short>(at), static_cast<short>(m + 1));
    if (gap == 0) return 0;
    // The gap may have been clipped. Its last unit is kept for the line feed, so the text gives
    // way and the separator stays.
    std::memcpy(m_wzCmntBuf + at, text, (gap - 1) * sizeof(WCHAR));
    m_wzCmntBuf[at + gap - 1] = kLineFeed;
    m_nKouseiLen[k] = static_cast<SHORT>(m_nKouseiLen[k] + gap);
    return 1;
  }
  const int at = m_nCmntPos[k];
  const short gap = insertCmntBuf(k, static_cast<short>(at), static_cast<short>(m));
  if (gap == 0) return 0;
  std::memcpy(m_wzCmntBuf + at, text, gap * sizeof(WCHAR));
  m_nKouseiLen[k] = gap;
  return 1;
}

int CCmntString::clearKouseiCmntStr(short k) {
  const int len = getCmntStrLen(k);
  if (len == 0 || m_nKouseiLen[k] == 0) return len;
  const int r = deleteCmntBuf(k, m_nCmntPos[k], m_nKouseiLen[k]);
  m_nKouseiLen[k] = 0;
  return r;
}

// Appends at the end of the clause's text, and looks for a repeat only in the word part, so the
// same words in the proof-reading part do not count.
int CCmntString::addWordCmntStr(short k, const WCHAR* text) {
  const int m = quibtext::UnitLength(text, kTextMax);
  if (m == 0) return 1;
  if (k < 0 || k >= ClauseCount()) return 0;
  const int len = getCmntStrLen(k);
  if (len == 0) {
    const int at = m_nCmntPos[k];
    const short gap = insertCmntBuf(k, static_cast<short>(at), static_cast<short>(m));
    if (gap == 0) return 0;
    std::memcpy(m_wzCmntBuf + at, text, gap * sizeof(WCHAR));
    return 1;
  }
  if (IsSameCommentExist(text, static_cast<short>(m), getWordCmntStr(k),
                         static_cast<short>(len - m_nKouseiLen[k])))
    return 1;
  const int at = m_nCmntPos[k + 1];
  const short gap = insertCmntBuf(k, static_cast<short>(at), static_cast<short>(m + 1));
  if (gap == 0) return 0;
  m_wzCmntBuf[at] = kLineFeed;
  std::memcpy(m_wzCmntBuf + at + 1, text, (gap - 1) * sizeof(WCHAR));
  // Equality means that only a proof-reading part stood here, so the new line feed is the border
  // between the parts and is counted to the first. Between two word comments it stays in the word
  // part.
  if (m_nKouseiLen[k] == len) m_nKouseiLen[k] = static_cast<SHORT>(m_nKouseiLen[k] + 1);
  return 1;
}

int CCmntString::setWordCmntStr(short k, const WCHAR* text) {
  clearWordCmntStr(k);
  return addWordCmntStr(k, text);
}

// With "AB", a line feed and "XY" the length is 5 and the first part 3. Three units go from offset
// 2, leaving "AB" and a proof-reading length of 2, the state before the word comment was added.
int CCmntString::clearWordCmntStr(short k) {
  const int len = getCmntStrLen(k);
  const int part = len > 0 ? m_nKouseiLen[k] : 0;
  if (len <= part) return len;
  if (part == 0) return deleteCmntBuf(k, m_nCmntPos[k], static_cast<short>(len));
  // The word part goes with the line feed in front of it.
  const int r = deleteCmntBuf(k, static_cast<short>(m_nCmntPos[k] + part - 1),
                              static_cast<short>(len - part + 1));
  m_nKouseiLen[k] = static_cast<SHORT>(part - 1);
  return r;
}

// Must run while the engine's clause count still includes the committed clauses, because the count
// locates the end of the texts.
void CCmntString::moveCmntLeft(short n) {
  const short c = ClauseCount();
  if (n >= c) {
    initCmnt(0);
    return;
  }
  if (n < 1) return;
  const int from = m_nCmntPos[n], end = m_nCmntPos[c];
  if (from < 0 || end < from || end >= kBufUnits) {
    initCmnt(0);
    return;
  }
  std::memmove(m_wzCmntBuf, m_wzCmntBuf + from, (end - from + 1) * sizeof(WCHAR));
  for (int i = 1; i <= c - n; ++i) m_nCmntPos[i] = static_cast<SHORT>(m_nCmntPos[n + i] - from);
  for (int i = 0; i < c - n; ++i) {
    m_nKouseiLen[i] = m_nKouseiLen[n + i];
    m_byCmntShown[i] = m_byCmntShown[n + i];
  }
  // The table has to be moved first, since initCmnt clears from the new start of clause c - n.
  // With starts 0, 4, 4, 9 and n = 1 the new ones are 0, 0, 5, and the buffer is zeroed from 5.
  initCmnt(static_cast<short>(c - n));
}

const WCHAR* CCmntString::getSystemCmntStr(const tagCMNTGET& record) {
  return record.wKind == CMNT_SYOUHYOU ? cwzCmntSyouhyou : nullptr;
}

int CCmntString::MakeSubstStr(const tagCMNTGET& record, WCHAR* text) const {
  // Room for the text, the arrow and five substitutions with commas.
  constexpr int kWorkUnits = kTextMax + 1 + 5 * (kTextMax + 1);
  WCHAR work[kWorkUnits + 1];
  int n = CopyText(work, text, kTextMax);
  work[n++] = *pwzCmntSubstMark;
  WCHAR kept[5][kTextMax + 1] = {};
  int lens[5] = {};
  bool first = true;
  const int count = std::min<int>(record.wRelatedCount, kCmntRelatedCount);
  for (int j = 0; j < count; ++j) {
    const WCHAR* s = record.apwzRelated[j];
    // Measuring up to 101 units tells a text of exactly 100 from one that is too long.
    const int len = quibtext::UnitLength(s, kTextMax + 1);
    if (len == 0 || len > kTextMax) continue;  // remembered as empty
    short units = static_cast<short>(len);
    std::memcpy(kept[j], s, len * sizeof(WCHAR));
    kept[j][len] = 0;
    // Width is unified before the comparison, so two substitutions that differ only in width can
    // count as repeats. If the conversion fails, the original length is used again.
    if (WidthUnification(m_pEngine) && m_pAnalysis != nullptr &&
        !m_pAnalysis->zenHanUnityHyoki(kept[j], &units, 0))
      units = static_cast<short>(len);
    lens[j] = units;
    bool repeat = false;
    for (int i = 0; i < j && !repeat; ++i) {
      repeat = lens[i] == units && std::memcmp(kept[i], kept[j], units * sizeof(WCHAR)) == 0;
    }
    if (repeat) continue;
    if (!first) work[n++] = *pwzCmntSubstDelimiter;
    std::memcpy(work + n, kept[j], units * sizeof(WCHAR));
    n += units;
    first = false;
  }
  // The list is built at full length in work and cut only here, so the last substitution shown may
  // be incomplete.
  n = std::min(n, kTextMax);
  std::memcpy(text, work, n * sizeof(WCHAR));
  text[n] = 0;
  return 1;
}

// out is emptied first, so a refused record leaves an empty string behind the answer 0.
int CCmntString::MakeCmntStr(const tagCMNTGET& record, WCHAR* out, int withPrefix,
                             int withSubstitutions) const {
  if (out == nullptr) return 0;
  out[0] = 0;
  const bool user = record.wKind == CMNT_USER1 || record.wKind == CMNT_USER2;
  if (!user) {
    if (record.wKind < 1 || record.wKind > 16 || bIsKouseiDataCmnt(record)) return 0;
    const WCHAR* builtIn = getSystemCmntStr(record);
    if (builtIn == nullptr) return 0;
    CopyText(out, builtIn, kTextMax);
    if (withSubstitutions && record.wRelatedCount != 0) MakeSubstStr(record, out);
  } else if (record.wzCmnt[0] != 0) {
    CopyText(out, record.wzCmnt, kTextMax);
    if (withSubstitutions && record.wRelatedCount != 0) MakeSubstStr(record, out);
  } else {
    // A user comment without a text of its own says only that a
    // substitution exists, prefixed or not.
    CopyText(out, pwzCmntSubstOnly, kTextMax);
    return 1;
  }
  if (!withPrefix) return 1;
  // Prefix and text can come to 103 units, more than out holds, so they are joined here and cut to
  // 100; the end of the text is lost, not the prefix.
  WCHAR joined[2 * kTextMax + 1];
  int n = CopyText(joined, pwzCmntSubst, kTextMax);
  n += CopyText(joined + n, out, kTextMax);
  CopyText(out, joined, std::min(n, kTextMax));
  return 1;
}

int CCmntString::IsCmntShown(short k) const {
  return k >= 0 && k < kClauseMax && m_byCmntShown[k] != 0 ? 1 : 0;
}
