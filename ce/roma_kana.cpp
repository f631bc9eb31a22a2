/*
 * Converts typed romaji to kana with a table of rules that the caller supplies, and edits that
 * table in place. Each rule is a record pointing into a shared text pool, where its romaji is
 * followed by its kana; a word per first unit leads to the rules that begin with it. SearchKana
 * narrows a run of candidate rules held in m_dwSearchPos and m_dwCandidates, and both the edits
 * and RomaToKana act on what the last search left there. Init must attach a table first. The byte
 * classes wrap the wide ones, import older rule formats and collect possible kana for an
 * unfinished key.
 */
#include "ce/roma_kana.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

namespace {

constexpr WCHAR kHalfKanaFirst = 0xFF61;  // reading code 0xA1
constexpr WCHAR kHalfKanaLast = 0xFF9F;   // reading code 0xDF
// Both ranges hold 63 codes in the same order, so adding the distance from the first code converts
// either way: 0xB1 is 0x10 past 0xA1 and becomes 0xFF71.
constexpr BYTE kReadingKanaFirst = 0xA1;
constexpr BYTE kReadingKanaLast = 0xDF;
// First units 0x20 to 0x7F have a word in dwIndex: number of the first rule in the high half,
// count of rules in the low half. The word for 'e' is at 0x65 - 0x20 = 69. Rules with another
// first unit have no bucket and are found by scanning.
constexpr WCHAR kFirstBucketUnit = 0x20;
constexpr WCHAR kLastBucketUnit = 0x7F;

bool IsVowel(WCHAR u) { return u == 'a' || u == 'e' || u == 'i' || u == 'o' || u == 'u'; }

}  // namespace

// ---- CRomaKana: table ------------------------------------------------------

CRomaKana::CRomaKana()
    : m_pInfo(nullptr), m_dwSearchPos(0), m_dwCandidates(0), m_nError(kErrNone) {}

// The table stays the property of whoever passed it to Init, so there is nothing to free, and it
// must live as long as this object uses it.
CRomaKana::~CRomaKana() = default;

WCHAR CRomaKana::ToSmall(WCHAR unit) {
  return unit >= 'A' && unit <= 'Z' ? WCHAR(unit - 'A' + 'a') : unit;
}

// The edits shift text and records within one array, so source and target overlap and memcpy would
// not do.
void CRomaKana::CopyBuffer(void* dst, const void* src, size_t bytes) {
  std::memmove(dst, src, bytes);
}

// The limit keeps loops inside Rule even if the count in the caller's block goes out of range
// after Init.
DWORD CRomaKana::Count() const { return m_pInfo ? std::min(m_pInfo->dwNumber, kRKMaxRules) : 0; }

int CRomaKana::GetNumber() const { return int(Count()); }

// On success *text points into the pool itself, so an insertion or erasure can move other text
// under it. On failure the outputs are not set.
bool CRomaKana::RuleText(DWORD index, const WCHAR** text, DWORD* romaLen, DWORD* kanaLen) const {
  if (index >= Count()) return false;
  const tag_RomaKanaRule& rule = m_pInfo->Rule[index];
  const DWORD offset = rule.wOffset, rl = rule.byRomaLen, kl = rule.byKanaLen;
  if (offset + rl + kl > kRKPoolUnits) return false;
  *text = m_pInfo->wcText + offset;
  *romaLen = rl;
  *kanaLen = kl;
  return true;
}

// Unit k of a rule's text (its romaji, then its kana); -1 past its end.
int CRomaKana::RuleUnit(DWORD index, DWORD k) const {
  const WCHAR* text;
  DWORD rl, kl;
  // The -1 is lower than any unit, so the scan in SearchKana steps over a rule whose text has
  // already ended.
  if (!RuleText(index, &text, &rl, &kl) || k >= rl + kl) return -1;
  return text[k];
}

// Because the texts lie one behind the other in rule order, the end of the last rule is the end of
// the used pool.
DWORD CRomaKana::PoolEnd() const {
  const DWORD n = Count();
  if (n == 0) return 0;
  const tag_RomaKanaRule& last = m_pInfo->Rule[n - 1];
  return DWORD(last.wOffset) + last.byRomaLen + last.byKanaLen;
}

namespace {

// The structure every edit relies on: the count within the table, every
// record's lengths in range, the texts following each other from the start
// of the pool, and every bucket inside the rules.
bool IsSound(const tag_RomaKanaInfo& info) {
  if (info.dwNumber > kRKMaxRules) return false;
  DWORD offset = 0;
  for (DWORD i = 0; i < info.dwNumber; ++i) {
    const tag_RomaKanaRule& rule = info.Rule[i];
    // No gap or overlap is accepted: if the first two rules take 1+1 and 2+1 units, their offsets
    // must be 0 and 2 and the third starts at 5. InsertRule, EraseRule and PoolEnd count on this.
    if (rule.wOffset != offset) return false;
    if (rule.byRomaLen < 1 || rule.byRomaLen > kRKMaxRoma) return false;
    if (rule.byKanaLen < 1 || rule.byKanaLen > kRKMaxKana) return false;
    offset += rule.byRomaLen + rule.byKanaLen;
    if (offset > kRKPoolUnits) return false;
  }
  for (DWORD b = 0; b < kRKBuckets; ++b) {
    // Both halves are at most 0xFFFF, so their sum cannot overflow a DWORD.
    const DWORD start = info.dwIndex[b] >> 16, n = info.dwIndex[b] & 0xFFFF;
    if (start + n > info.dwNumber) return false;
  }
  return true;
}

}  // namespace

bool CRomaKana::IsTableSound() const { return m_pInfo && IsSound(*m_pInfo); }

// The object is detached first, so a refused table leaves it without one. An empty table is either
// filled with the default rules or cleared, depending on its flag; a table with rules must pass
// IsSound.
int CRomaKana::Init(tag_RomaKanaInfo* info) {
  m_pInfo = nullptr;
  m_dwSearchPos = 0;
  m_dwCandidates = 0;
  if (!info || info->dwNumber > kRKMaxRules) return 0;
  if (info->dwNumber == 0) {
    if (info->dwFlags & kRKFlagFillDefault) {
      *info = stRKDefault;  // the default's flags replace the table's
    } else {
      // EraseAll works through m_pInfo, so the table has to be attached before the call.
      m_pInfo = info;
      EraseAll();
    }
  } else if (!IsSound(*info)) {
    return 0;
  }
  m_pInfo = info;
  return 1;
}

// The buckets must go to zero together with the count, or edits would go on counting from old
// starts. The flags and the pool text stay; with no rules PoolEnd is 0 and new text overwrites the
// old.
int CRomaKana::EraseAll() {
  if (!m_pInfo) return 0;
  m_pInfo->dwNumber = 0;
  std::memset(m_pInfo->dwIndex, 0, sizeof m_pInfo->dwIndex);
  m_pInfo->Rule[0].wOffset = 0;
  m_dwSearchPos = 0;
  m_dwCandidates = 0;
  return 1;
}

// ---- CRomaKana: search -------------------------------------------------------

int CRomaKana::SearchKana(const WCHAR* romaji, DWORD len, DWORD from) {
  if (!m_pInfo || !romaji) return 0;
  const DWORD count = Count();
  // A `from` of 0 starts over with the whole table. A larger one goes on from the candidates of
  // the last search, which is right only if that search matched the same first `from` units and
  // the table was not edited in between.
  if (from == 0) {
    m_dwSearchPos = 0;
    m_dwCandidates = count;
  }
  if (len > kRKMaxRoma || len == 0) {
    m_dwCandidates = 0;
    return 0;
  }
  // Only the input is folded here; the rules are compared as stored, and SetRomaConstruction
  // stores them folded when this flag is set.
  const bool caseless = Flags() & kRKFlagCaseless;
  for (DWORD k = from; k < len && m_dwCandidates > 0; ++k) {
    const WCHAR unit = caseless ? ToSmall(romaji[k]) : romaji[k];
    // The bucket answers the first unit without a scan. Even an empty bucket has a meaningful
    // start: it is where the first rule for that unit would be inserted.
    if (k == 0 && unit >= kFirstBucketUnit && unit <= kLastBucketUnit) {
      const DWORD word = m_pInfo->dwIndex[unit - kFirstBucketUnit];
      const DWORD start = std::min(word >> 16, count);
      m_dwSearchPos = start;
      m_dwCandidates = std::min(word & 0xFFFF, count - start);
      continue;
    }
    // The candidates are sorted by their unit k: find the run that equals
    // the unit; the first greater one (or the end) is where it would go.
    const DWORD end = std::min(m_dwSearchPos + m_dwCandidates, count);
    DWORD j = m_dwSearchPos;
    bool found = false;
    for (; j < end; ++j) {
      const int ruleUnit = RuleUnit(j, k);
      if (ruleUnit == unit) {
        found = true;
        break;
      }
      // The run is sorted, so no later candidate can match once a greater unit is met. With ka and
      // ki, a search for ku passes both and ends behind ki.
      if (ruleUnit > int(unit)) break;
    }
    if (!found) {
      m_dwSearchPos = j;  // where a rule with this prefix would go
      m_dwCandidates = 0;
      break;
    }
    DWORD runEnd = j + 1;
    while (runEnd < end && RuleUnit(runEnd, k) == unit) ++runEnd;
    m_dwSearchPos = j;
    m_dwCandidates = runEnd - j;
  }
  // A hit needs a single candidate whose romaji is exactly as long as the key. With ka and ki in
  // the table, k leaves two candidates and no hit, while ka leaves one and hits. Callers tell
  // "unfinished" from "no such rule" by whether m_dwCandidates is above 0.
  if (m_dwCandidates != 1) return 0;
  const WCHAR* text;
  DWORD rl, kl;
  return RuleText(m_dwSearchPos, &text, &rl, &kl) && rl == len ? 1 : 0;
}

// ---- CRomaKana: editing the rules ---------------------------------------------

void CRomaKana::InsertRule(DWORD pos, const WCHAR* text, DWORD romaLen, DWORD kanaLen) {
  tag_RomaKanaInfo& t = *m_pInfo;
  // The caller must have checked that a record and the text fit, and `pos` must be the sorted
  // place that SearchKana found. Count and pool end are read now because the steps below change
  // what they are computed from.
  const DWORD count = Count();
  const DWORD poolEnd = PoolEnd();
  const DWORD length = romaLen + kanaLen;
  // Example: a and i with one kana each have offsets 0 and 2. Inserting e with one kana at 1 takes
  // offset 2, moves the text of i up to 4, and the loop below changes its record to match.
  const DWORD offset = pos < count ? t.Rule[pos].wOffset : poolEnd;
  CopyBuffer(t.wcText + offset + length, t.wcText + offset, (poolEnd - offset) * sizeof(WCHAR));
  CopyBuffer(t.wcText + offset, text, length * sizeof(WCHAR));
  CopyBuffer(t.Rule + pos + 1, t.Rule + pos, (count - pos) * sizeof(tag_RomaKanaRule));
  t.Rule[pos].wOffset = WORD(offset);
  t.Rule[pos].byRomaLen = BYTE(romaLen);
  t.Rule[pos].byKanaLen = BYTE(kanaLen);
  for (DWORD i = pos + 1; i <= count; ++i) t.Rule[i].wOffset = WORD(t.Rule[i].wOffset + length);
  t.dwNumber = count + 1;
  // One more rule under the first unit's bucket; every later bucket starts
  // one rule further on (all of them for a first unit below the buckets).
  const WCHAR first = text[0];
  // In the same example the word for e goes from 0x10000 (start 1, no rules) to 0x10001, and the
  // words for f and beyond gain 0x10000. A first unit above the buckets changes none of them.
  for (DWORD b = 0; b < kRKBuckets; ++b) {
    const WCHAR unit = WCHAR(kFirstBucketUnit + b);
    if (unit == first) {
      t.dwIndex[b] += 1;
    } else if (unit > first) {
      t.dwIndex[b] += 0x10000;
    }
  }
}

// Takes out rule `pos`, which must exist, and undoes the bookkeeping of InsertRule. Positions from
// earlier searches are stale afterwards.
void CRomaKana::EraseRule(DWORD pos) {
  tag_RomaKanaInfo& t = *m_pInfo;
  const DWORD count = Count();
  const DWORD poolEnd = PoolEnd();
  // The record is copied and its first unit read before anything moves, because the shifts below
  // overwrite both places.
  const tag_RomaKanaRule rule = t.Rule[pos];
  const DWORD length = DWORD(rule.byRomaLen) + rule.byKanaLen;
  const WCHAR first = t.wcText[rule.wOffset];
  const DWORD offset = rule.wOffset;
  CopyBuffer(t.wcText + offset, t.wcText + offset + length,
             (poolEnd - offset - length) * sizeof(WCHAR));
  CopyBuffer(t.Rule + pos, t.Rule + pos + 1, (count - pos - 1) * sizeof(tag_RomaKanaRule));
  // What the table no longer uses is zero again, so that a table edited
  // back to its former rules is the same image.
  std::memset(t.wcText + poolEnd - length, 0, length * sizeof(WCHAR));
  std::memset(&t.Rule[count - 1], 0, sizeof(tag_RomaKanaRule));
  for (DWORD i = pos; i + 1 < count; ++i) t.Rule[i].wOffset = WORD(t.Rule[i].wOffset - length);
  t.dwNumber = count - 1;
  if (t.dwNumber == 0) t.Rule[0].wOffset = 0;
  for (DWORD b = 0; b < kRKBuckets; ++b) {
    const WCHAR unit = WCHAR(kFirstBucketUnit + b);
    if (unit == first) {
      // The low half is tested first, since taking 1 from a zero count would borrow from the start
      // in the high half.
      if (t.dwIndex[b] & 0xFFFF) t.dwIndex[b] -= 1;
    } else if (unit > first) {
      if (t.dwIndex[b] >> 16) t.dwIndex[b] -= 0x10000;
    }
  }
}

int CRomaKana::SetRomaConstruction(const WCHAR* romaji, DWORD romaLen, const WCHAR* kana,
                                   DWORD kanaLen, DWORD flags) {
  // The comma expression stores the error code and then returns 0. The refusals up to the pool
  // check come before any erasing, so they leave the rules as they were.
  if (!IsTableSound()) return m_nError = kErrNoTable, 0;
  if (!romaji || !kana || romaLen == 0 || kanaLen == 0 || romaLen > kRKMaxRoma ||
      kanaLen > kRKMaxKana)
    return m_nError = kErrLength, 0;
  if (Count() >= kRKMaxRules) return m_nError = kErrFull, 0;
  // The pool keeps one unit spare.
  if (PoolEnd() + romaLen + kanaLen > kRKPoolUnits - 1) return m_nError = kErrPoolFull, 0;

  WCHAR text[kRKMaxRoma + kRKMaxKana];
  const bool caseless = Flags() & kRKFlagCaseless;
  for (DWORD i = 0; i < romaLen; ++i) text[i] = caseless ? ToSmall(romaji[i]) : romaji[i];
  std::memcpy(text + romaLen, kana, kanaLen * sizeof(WCHAR));

  if (flags & kReplace) {
    // Every rule that is a prefix of the new romaji (itself included), and
    // every rule that begins with it, makes way.
    for (DWORD l = 1; l <= romaLen; ++l) {
      // Each length is searched from the start because an erasure shifts the positions an ongoing
      // search relies on.
      if (SearchKana(text, l, 0)) EraseRule(m_dwSearchPos);
    }
    // What is left now are longer rules: when k is set, ka, ki and the rest go one at a time, with
    // a new search after each erasure.
    SearchKana(text, romaLen, 0);
    while (m_dwCandidates > 0) {
      EraseRule(m_dwSearchPos);
      SearchKana(text, romaLen, 0);
    }
  }
  // No rule may be the beginning of another, or RomaToKana could not tell when a key is complete.
  // Growing the prefix by one unit finds shorter rules: with ka present, kan is refused at length
  // 2 with kErrPrefix, and ka itself with kErrSame.
  for (DWORD l = 1; l <= romaLen; ++l) {
    if (SearchKana(text, l, l - 1)) return m_nError = (l == romaLen ? kErrSame : kErrPrefix), 0;
  }
  // Candidates left after the full romaji are longer rules that begin with it, such as ka when k
  // is being added.
  if (m_dwCandidates > 0) return m_nError = kErrPrefix, 0;
  // With no candidates left, m_dwSearchPos is the place where the search failed, which keeps the
  // table sorted.
  InsertRule(m_dwSearchPos, text, romaLen, kanaLen);
  m_nError = kErrNone;
  return 1;
}

int CRomaKana::EraseRomaConstruction(const WCHAR* romaji, DWORD len) {
  if (!IsTableSound() || !romaji) return 0;
  if (!SearchKana(romaji, len, 0)) return 0;
  EraseRule(m_dwSearchPos);
  return 1;
}

// *kanaLen is output only and is not read as a room, so `kana` must hold kRKMaxKana units. No
// terminator is written.
int CRomaKana::GetRomaConstruction(const WCHAR* romaji, DWORD len, WCHAR* kana, DWORD* kanaLen) {
  if (!m_pInfo || !romaji || !kana || !kanaLen) return 0;
  if (!SearchKana(romaji, len, 0)) return 0;
  const WCHAR* text;
  DWORD rl, kl;
  if (!RuleText(m_dwSearchPos, &text, &rl, &kl)) return 0;
  std::memcpy(kana, text + rl, kl * sizeof(WCHAR));
  *kanaLen = kl;
  return 1;
}

// Replaces the whole attached table, flags included, with one given in parts. The new table is
// built and checked apart, so a refusal or a failed allocation leaves the current one untouched.
int CRomaKana::AddStructFormat(DWORD count, DWORD flags, const DWORD* buckets,
                               const tag_RomaKanaRule* records, const WCHAR* pool) {
  if (!m_pInfo || !buckets || !records || !pool) return 0;
  if (count < 1 || count > kRKMaxRules) return 0;
  // The records must be sound before anything is read through them.
  tag_RomaKanaInfo* next = new (std::nothrow) tag_RomaKanaInfo();
  if (!next) return 0;
  next->dwNumber = count;
  next->dwFlags = flags;
  std::memcpy(next->dwIndex, buckets, sizeof next->dwIndex);
  std::memcpy(next->Rule, records, count * sizeof(tag_RomaKanaRule));
  int ok = 0;
  if (IsSound(*next)) {
    // The end of the last record tells how many pool units are in use, and only these are read
    // from the caller; the rest stay zero from the value-initialised block.
    const tag_RomaKanaRule& last = next->Rule[count - 1];
    const DWORD used = DWORD(last.wOffset) + last.byRomaLen + last.byKanaLen;
    std::memcpy(next->wcText, pool, used * sizeof(WCHAR));
    *m_pInfo = *next;
    m_dwSearchPos = 0;
    m_dwCandidates = 0;
    ok = 1;
  }
  delete next;
  return ok;
}

// ---- CRomaKana: conversion ------------------------------------------------------

namespace {

// The output side of one conversion: kana units, their boundary positions
// and the room left.
class KanaOutput {
 public:
  // `room` counts kana units without the terminator, so `kana` and, when given, `positions` need
  // room + 1 elements.
  KanaOutput(WCHAR* kana, short* positions, DWORD room)
      : kana_(kana), positions_(positions), room_(room) {
    if (positions_) positions_[0] = 0;
  }

  // Puts out the units for the source span [from, to); false when they do
  // not fit.
  bool Put(const WCHAR* units, DWORD n, DWORD to) {
    // count_ does not exceed room_, so the subtraction cannot wrap. A rule's kana goes out whole
    // or not at all.
    if (n > room_ - count_) return false;
    for (DWORD i = 0; i < n; ++i) {
      kana_[count_ + i] = units[i];
      // positions_[k] is the source offset that belongs to the boundary before kana unit k, or -1
      // inside one rule's kana. If kya gives two units, the entries are 0, -1, 3.
      if (positions_) positions_[count_ + i + 1] = i + 1 < n ? -1 : short(to);
    }
    count_ += n;
    return true;
  }

  // Takes back the last unit (to replace it).
  void Drop() { --count_; }

  DWORD Count() const { return count_; }

  void Finish(DWORD converted) {
    if (positions_) positions_[count_] = short(converted);
    kana_[count_] = 0;
  }

 private:
  WCHAR* kana_;
  short* positions_;
  DWORD room_;
  DWORD count_ = 0;
};

}  // namespace

// Returns how many source units were converted. *kanaLen brings in the room and takes out the
// units written, and `dst` needs one unit more for the terminator. [p, p + i) is the prefix being
// matched; `converted` moves on only when its kana has been put out, so an unfinished key or a
// full buffer leaves the rest for the caller.
int CRomaKana::RomaToKana(const WCHAR* src, WCHAR* dst, DWORD len, DWORD* kanaLen, short* positions,
                          const BYTE* marks, DWORD flags) {
  if (!kanaLen) return 0;
  const DWORD room = *kanaLen;
  *kanaLen = 0;
  if (!dst) return 0;
  dst[0] = 0;
  if (positions) positions[0] = 0;
  if (!m_pInfo || !src) return 0;

  const bool strict = flags & kStrict;
  const bool caseless = Flags() & kRKFlagCaseless;
  KanaOutput out(dst, positions, room);
  DWORD p = 0;
  DWORD i = 1;
  DWORD converted = 0;

  // Puts out the kana of the rule the last search found, for [p, p + n).
  auto putRule = [&](DWORD n) {
    const WCHAR* text;
    DWORD rl, kl;
    return RuleText(m_dwSearchPos, &text, &rl, &kl) && out.Put(text + rl, kl, p + n);
  };

  while (p + i <= len) {
    int hit;
    if (marks && marks[p + i - 1]) {
      // A character typed with the mark flag: the key is searched afresh
      // with the marker in front of that character.
      WCHAR key[kRKMaxRoma + 1];
      // The prefix is cut so that it, the marker and the character fit into `key`. For y and a
      // marked a the key has three units, but a hit still consumes two source characters, which is
      // why putRule gets i and not the key length.
      const DWORD n = std::min<DWORD>(i - 1, kRKMaxRoma - 1);
      std::memcpy(key, src + p, n * sizeof(WCHAR));
      key[n] = kRKMarked;
      key[n + 1] = src[p + i - 1];
      hit = SearchKana(key, n + 2, 0);
    } else {
      // Passing i - 1 continues the search of the previous round instead of repeating it; when i
      // is 1 it starts afresh.
      hit = SearchKana(src + p, i, i - 1);
    }
    if (hit) {
      if (!putRule(i)) break;
      p += i;
      i = 1;
      converted = p;
      continue;
    }
    // Rules still begin with the prefix: the rest of the input may complete
    // one of them.
    if (m_dwCandidates > 0 && i <= kRKMaxRoma - 1) {
      ++i;
      continue;
    }

    // No rule for the longest prefix: the first character alone may still
    // be a nasal (n before a consonant) or a doubled consonant.
    const WCHAR c = src[p];
    bool done = false;
    bool stop = false;
    if (p + 1 < len) {
      // The three-unit key allows a rule for one following character, as m before b, and is tried
      // before the general one. Either way a single source character is consumed: in nka the n
      // gives its kana and ka is matched next.
      const WCHAR nasal3[3] = {c, kRKNasal, src[p + 1]};
      const WCHAR nasal2[2] = {c, kRKNasal};
      if (SearchKana(nasal3, 3, 0) || SearchKana(nasal2, 2, 0)) {
        if (!putRule(1)) break;
        done = true;
      } else {
        const WCHAR following = src[p + 1];
        const bool doubled = caseless ? ToSmall(c) == ToSmall(following) : c == following;
        if (doubled && strict) {
          // The doubled consonant must lead to a vowel at the end of the
          // input, over nothing but more of the same consonant.
          const WCHAR lc = ToSmall(c);
          if (len < 3 || !IsVowel(ToSmall(src[len - 1]))) {
            stop = true;
          } else if (len > 3) {
            for (DWORD j = 2; j + 3 <= len && !stop; ++j) {
              if (ToSmall(src[j]) != lc) stop = true;
            }
            // For kkya the loop above has nothing to check, src[2] is y, and so kya must be a
            // rule. For kkka src[2] is k and the last three are not looked up.
            if (!stop && ToSmall(src[len - 2]) != lc) {
              const WCHAR last3[3] = {ToSmall(src[len - 3]), ToSmall(src[len - 2]),
                                      ToSmall(src[len - 1])};
              if (!SearchKana(last3, 3, 0)) stop = true;
            }
          }
        }
        if (stop) break;
        if (doubled) {
          // Only the first of the two is consumed, so with a doubled rule for k, kka gives the
          // small tsu for offset 0 to 1 and then ka from offset 1.
          const WCHAR twice[2] = {c, kRKDouble};
          if (SearchKana(twice, 2, 0)) {
            if (!putRule(1)) break;
            done = true;
          }
        }
      }
    }
    // A character that no rule explains ends a strict conversion; otherwise it goes out as typed
    // and matching restarts behind it.
    if (!done) {
      if (strict) break;
      if (!out.Put(&c, 1, p + 1)) break;
    }
    p += 1;
    i = 1;
    converted = p;
  }

  if (flags & kFlush) {
    const DWORD pending = converted;
    DWORD q = converted;
    while (q < len && out.Put(src + q, 1, q + 1)) ++q;
    converted = q;
    // A trailing n (any character with a nasal rule) left pending becomes
    // its kana. Only a character that was put out as typed is replaced.
    const WCHAR last = len > 0 ? src[len - 1] : 0;
    // The conditions make sure that the last unit put out is the last source character as typed,
    // which is what Drop takes back. For kan, ka is converted, n is put out, then replaced by the
    // kana of its nasal rule; in strict mode n stays.
    if (pending < len && q == len && !(strict && (last == 'N' || last == 'n'))) {
      const WCHAR nasal2[2] = {last, kRKNasal};
      if (SearchKana(nasal2, 2, 0)) {
        const WCHAR* text;
        DWORD rl, kl;
        if (RuleText(m_dwSearchPos, &text, &rl, &kl)) {
          out.Drop();
          // If the kana is too long for the room, the character goes back, which fits because Drop
          // has just freed its place.
          if (!out.Put(text + rl, kl, len)) out.Put(&last, 1, len);
        }
      }
    }
  }

  out.Finish(converted);
  *kanaLen = out.Count();
  return int(converted);
}

// ---- CRomaKanaA -------------------------------------------------------------------

void CRomaKanaA::ASCIItoUCS2(const unsigned char* src, WCHAR* dst, DWORD n) {
  // Bytes outside the kana range keep their value, so romaji, the marker bytes and the former-kana
  // codes pass through; ConvertFormerKana has to run afterwards to deal with the last.
  for (DWORD i = 0; i < n; ++i) {
    const BYTE b = src[i];
    dst[i] = b >= kReadingKanaFirst && b <= kReadingKanaLast
                 ? WCHAR(kHalfKanaFirst + (b - kReadingKanaFirst))
                 : WCHAR(b);
  }
}

// Units outside the half-width range are cut to their low byte, so former kana must go through
// RestoreFormerKana first.
void CRomaKanaA::UCS2toASCII(const WCHAR* src, unsigned char* dst, DWORD n) {
  for (DWORD i = 0; i < n; ++i) {
    const WCHAR u = src[i];
    dst[i] = u >= kHalfKanaFirst && u <= kHalfKanaLast
                 ? static_cast<unsigned char>(kReadingKanaFirst + (u - kHalfKanaFirst))
                 : static_cast<unsigned char>(u & 0xFF);
  }
}

int CRomaKanaA::CheckFormerKana(const unsigned char* text, DWORD n) {
  for (DWORD i = 0; i < n; ++i) {
    if (text[i] >= kFormerKanaCodeFirst && text[i] < kFormerKanaCodeFirst + kFormerKanaCount)
      return 1;
  }
  return 0;
}

int CRomaKanaA::CheckFormerKana2(const WCHAR* text, DWORD n) {
  for (DWORD i = 0; i < n; ++i) {
    if (text[i] >= kRKFormerKanaFirst && text[i] < kRKFormerKanaFirst + kFormerKanaCount) return 1;
  }
  return 0;
}

void CRomaKanaA::ConvertFormerKana(WCHAR* text, DWORD n) {
  for (DWORD i = 0; i < n; ++i) {
    if (text[i] >= kFormerKanaCodeFirst && text[i] < kFormerKanaCodeFirst + kFormerKanaCount)
      text[i] = WCHAR(kRKFormerKanaFirst + (text[i] - kFormerKanaCodeFirst));
  }
}

void CRomaKanaA::RestoreFormerKana(WCHAR* text, DWORD n) {
  for (DWORD i = 0; i < n; ++i) {
    if (text[i] >= kRKFormerKanaFirst && text[i] < kRKFormerKanaFirst + kFormerKanaCount)
      text[i] = WCHAR(kFormerKanaCodeFirst + (text[i] - kRKFormerKanaFirst));
  }
}

// The lengths are checked before the conversion because the work arrays hold just the largest
// rule.
int CRomaKanaA::SetRomaConstruction(const unsigned char* romaji, DWORD romaLen,
                                    const unsigned char* kana, DWORD kanaLen, DWORD flags) {
  if (!m_pInfo) return m_nError = kErrNoTable, 0;
  if (!romaji || !kana || romaLen == 0 || kanaLen == 0 || romaLen > kRKMaxRoma ||
      kanaLen > kRKMaxKana)
    return m_nError = kErrLength, 0;
  WCHAR wromaji[kRKMaxRoma], wkana[kRKMaxKana];
  ASCIItoUCS2(romaji, wromaji, romaLen);
  ASCIItoUCS2(kana, wkana, kanaLen);
  ConvertFormerKana(wkana, kanaLen);
  if (!CRomaKana::SetRomaConstruction(wromaji, romaLen, wkana, kanaLen, flags)) return 0;
  // The flag tells the reading side that units have to be turned back into byte codes. It is set
  // after the rule is in, so a refused rule does not set it.
  if (CheckFormerKana(kana, kanaLen)) m_pInfo->dwFlags |= kRKFlagFormerKana;
  return 1;
}

int CRomaKanaA::EraseRomaConstruction(const unsigned char* romaji, DWORD len) {
  if (!m_pInfo || !romaji || len == 0 || len > kRKMaxRoma) return 0;
  WCHAR wromaji[kRKMaxRoma];
  ASCIItoUCS2(romaji, wromaji, len);
  return CRomaKana::EraseRomaConstruction(wromaji, len);
}

int CRomaKanaA::GetRomaConstruction(const unsigned char* romaji, DWORD len, unsigned char* kana,
                                    DWORD* kanaLen) {
  if (!m_pInfo || !romaji || !kana || !kanaLen || len == 0 || len > kRKMaxRoma) return 0;
  WCHAR wromaji[kRKMaxRoma], wkana[kRKMaxKana];
  ASCIItoUCS2(romaji, wromaji, len);
  DWORD n = 0;
  if (!CRomaKana::GetRomaConstruction(wromaji, len, wkana, &n)) return 0;
  n = std::min(n, kRKMaxKana);
  if (Flags() & kRKFlagFormerKana) RestoreFormerKana(wkana, n);
  UCS2toASCII(wkana, kana, n);
  *kanaLen = n;
  return 1;
}

// Same contract as the wide version, but in bytes: `kana` needs room + 1 bytes, and positions and
// marks go by romaji bytes as they are. If memory runs out the result is empty and the return 0.
int CRomaKanaA::RomaToKana(const unsigned char* romaji, unsigned char* kana, DWORD len,
                           DWORD* kanaLen, short* positions, const BYTE* marks, DWORD flags) {
  if (!kanaLen) return 0;
  const DWORD room = *kanaLen;
  *kanaLen = 0;
  if (!kana) return 0;
  kana[0] = 0;
  if (!m_pInfo || !romaji) return 0;
  try {
    // A romaji unit gives at most one rule's kana, so the work area need
    // not be larger than that however large the caller's room.
    const DWORD work = DWORD(std::min<uint64_t>(room, uint64_t(len) * kRKMaxKana));
    std::vector<WCHAR> wromaji(size_t(len) + 1), wkana(size_t(work) + 1);
    ASCIItoUCS2(romaji, wromaji.data(), len);
    DWORD n = work;
    const int converted =
        CRomaKana::RomaToKana(wromaji.data(), wkana.data(), len, &n, positions, marks, flags);
    if (Flags() & kRKFlagFormerKana) RestoreFormerKana(wkana.data(), n);
    UCS2toASCII(wkana.data(), kana, n);
    kana[n] = 0;
    *kanaLen = n;
    return converted;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

// Adds without kReplace, so a rule that clashes with an existing one is refused and the older one
// stays. Both strings must be terminated.
int CRomaKanaA::SetRule8(const char* romaji, const char* kana) {
  return SetRomaConstruction(
      reinterpret_cast<const unsigned char*>(romaji), DWORD(std::strlen(romaji)),
      reinterpret_cast<const unsigned char*>(kana), DWORD(std::strlen(kana)), 0);
}

namespace {

// Reading-code bytes of the rules that the older format always had.
constexpr char kSmallTsuByte = char(0xAF);

struct OldRule {
  const char* romaji;
  const char* kana;  // reading code
};

// a ｱ, i ｲ, u ｳ, e ｴ, o ｵ, n{30} ﾝ, n' ﾝ, nn ﾝ, - ｰ
const OldRule kOldBaseRules[] = {
    {"a", "\xB1"},     {"i", "\xB2"},  {"u", "\xB3"},  {"e", "\xB4"}, {"o", "\xB5"},
    {"n\036", "\xDD"}, {"n'", "\xDD"},  {"nn", "\xDD"},  {"-", "\xB0"},
};

}  // namespace

// Builds rules from the older packed table, whose first record is skipped and whose last is
// followed by a letter word of 0 or 0xFFFF. Rules already present win over later ones, so the base
// rules go in first. Refused rules are passed over.
int CRomaKanaA::AddOldStruct(const RMKN_TBL* table) {
  if (!m_pInfo) return 0;
  for (const OldRule& rule : kOldBaseRules) SetRule8(rule.romaji, rule.kana);
  if (!table) return 1;
  static const char kVowels[5] = {'a', 'i', 'u', 'e', 'o'};
  for (const RMKN_TBL* rec = table + 1;; ++rec) {
    const WORD roma = WORD(rec->Roma[0] | (rec->Roma[1] << 8));
    if (roma == 0 || roma == 0xFFFF) break;
    const WORD small = WORD(rec->Small[0] | (rec->Small[1] << 8));
    char consonants[4] = {};
    int nc = 0;
    // Letters are packed five bits each, with a as 1 and the first letter in bits 10 to 14. The
    // word 0x2C00 is k (0x0B) and 0x2F20 is ky (0x0B, 0x19). Bit 15 asks for a doubled-consonant
    // rule as well.
    consonants[nc++] = char(((roma >> 10) & 0x1F) + 0x60);
    if ((roma >> 5) & 0x1F) consonants[nc++] = char(((roma >> 5) & 0x1F) + 0x60);
    if (roma & 0x1F) consonants[nc++] = char((roma & 0x1F) + 0x60);
    if (roma & 0x8000) {
      const char twice[3] = {consonants[0], char(kRKDouble), 0};
      const char tsu[2] = {kSmallTsuByte, 0};
      SetRule8(twice, tsu);
    }
    for (int v = 0; v < 5; ++v) {
      const BYTE code = rec->Kana[v];
      if (code == 0) continue;
      char kana[8] = {};
      int nk = 0;
      if (small & 0x8000) kana[nk++] = kSmallTsuByte;
      // The low six bits choose the kana, bit 7 the second set of kana and bit 6 a small kana
      // behind it.
      const int c = code & 0x3F;
      if (code & 0x80) {
        if (c >= '0' && c <= '4') {
          kana[nk++] = char(kFormerKanaCodeFirst + (c - '0'));
        } else if (c == '5') {
          // 0xA6 is the half-width wo, which takes no sound mark.
          kana[nk++] = char(0xA6);
        } else if (c >= '6' && c <= ':') {
          // The five codes from '6' are ha to ho, 0xCA to 0xCE, each followed by the semi-voiced
          // mark 0xDF.
          kana[nk++] = char(0xCA + (c - '6'));
          kana[nk++] = char(0xDF);
        } else {
          // The remaining codes are voiced: 0x06 gives 0xB6 0xDE, ka with the voiced mark.
          kana[nk++] = char(c + 0xB0);
          kana[nk++] = char(0xDE);
        }
      } else if (c >= ';' && c <= '?') {
        // Adding 0xA5 to these five would give 0xE0 to 0xE4, past the last kana code 0xDF, so they
        // stand for the former kana.
        kana[nk++] = char(kFormerKanaCodeFirst + (c - ';'));
      } else {
        // Plain kana: 0x11 gives 0xB6, ka.
        kana[nk++] = char(c + 0xA5);
      }
      // `small` holds three bits per vowel, a in the lowest, which leaves bit 15 for the leading
      // small tsu. For kya the code 0x52 gives 0xB7, ki, and a field of 5 gives 0xAC, small ya.
      if (code & 0x40) kana[nk++] = char(0xA7 + ((small >> (3 * v)) & 0x7));
      char romaji[6] = {};
      std::memcpy(romaji, consonants, nc);
      romaji[nc] = kVowels[v];
      SetRomaConstruction(reinterpret_cast<const unsigned char*>(romaji), DWORD(nc + 1),
                          reinterpret_cast<const unsigned char*>(kana), DWORD(nk), 0);
    }
  }
  return 1;
}

// The five marks are erased first because SetRule8 does not replace a rule. A clear bit therefore
// leaves its mark without one, and flags of 0 remove all five.
int CRomaKanaA::AddOldKutouten(BYTE flags) {
  if (!m_pInfo) return 0;
  static const char* const kMarks[] = {".", ",", "[", "]", "/"};
  for (const char* mark : kMarks) {
    EraseRomaConstruction(reinterpret_cast<const unsigned char*>(mark), 1);
  }
  if (flags & 0x8) SetRule8(",", "\xA4");
  if (flags & 0x4) SetRule8(".", "\xA1");
  if (flags & 0x2) {
    SetRule8("[", "\xA2");
    SetRule8("]", "\xA3");
  }
  if (flags & 0x1) SetRule8("/", "\xA5");
  return 1;
}

namespace {

struct OptionalRule {
  int word;  // 0 for a, 1 for b, 2 for c
  WORD bit;
  // Octal escapes end after three digits; a hexadecimal one would swallow a following a, b or e.
  const char* romaji;
  const char* kana;  // reading code
};

// In the romaji, \035 (29) marks the next character as typed with the mark
// flag and \036 (30) is the nasal marker.
// clang-format off
const OptionalRule kOptionalRules[] = {
    {0, 0x01, "mn",      "\xDD"},  // ﾝ
    {0, 0x02, "m\036b",  "\xDD"},
    {0, 0x04, "m\036m",  "\xDD"},
    {0, 0x08, "m\036p",  "\xDD"},
    {0, 0x10, "n-",      "\xDD"},
    {0, 0x20, ";",       "\xDD"},
    {1, 0x01, "x",       "\xB0"},  // ｰ
    {1, 0x02, "\\",      "\xB0"},
    {1, 0x04, "^",       "\xB0"},
    {2, 0x01, "\035a",   "\xA7"},  // ｧ
    {2, 0x01, "\035i",   "\xA8"},  // ｨ
    {2, 0x01, "\035u",   "\xA9"},  // ｩ
    {2, 0x01, "\035e",   "\xAA"},  // ｪ
    {2, 0x01, "\035o",   "\xAB"},  // ｫ
    {2, 0x02, "y\035a",  "\xAC"},  // ｬ
    {2, 0x02, "y\035i",  "\xA8"},  // ｨ
    {2, 0x02, "y\035u",  "\xAD"},  // ｭ
    {2, 0x02, "y\035e",  "\xAA"},  // ｪ
    {2, 0x02, "y\035o",  "\xAE"},  // ｮ
    {2, 0x04, "t\035u",  "\xAF"},  // ｯ
    {2, 0x08, "\035z",   "\xAF"},
};
// clang-format on

}  // namespace

// Brings every optional rule in line with its bit, so a call can also switch rules off. Several
// rows may share a bit: bit 0x01 of the third word covers five small vowels. With a first word of
// 0x11, mn and n- are added and the other four rules of that word erased.
int CRomaKanaA::AddOldRule(WORD a, WORD b, WORD c) {
  if (!m_pInfo) return 0;
  const WORD words[3] = {a, b, c};
  for (const OptionalRule& rule : kOptionalRules) {
    if (words[rule.word] & rule.bit) {
      SetRule8(rule.romaji, rule.kana);
    } else {
      // The erasure goes by romaji alone, whatever kana the rule gives.
      EraseRomaConstruction(reinterpret_cast<const unsigned char*>(rule.romaji),
                            DWORD(std::strlen(rule.romaji)));
    }
  }
  return 1;
}

// ---- CRomaKanaAbbrevA ----------------------------------------------------------------

CRomaKanaAbbrevA::CRomaKanaAbbrevA() : m_bPossibleList(false), m_dwDeepest(0) {}

CRomaKanaAbbrevA::~CRomaKanaAbbrevA() = default;

void CRomaKanaAbbrevA::EnablePossibleKanaList() {
  m_bPossibleList = true;
  m_dwDeepest = 0;
  clearPossibleKanaList();
}

void CRomaKanaAbbrevA::DisablePossibleKanaList() { m_bPossibleList = false; }

// Swapping with an empty list also releases the old storage, which clear() need not do.
void CRomaKanaAbbrevA::clearPossibleKanaList() { KanaList().swap(m_PossibleList); }

// Keeps the list sorted and free of duplicates, since several rules can give the same kana.
// Returns 1 if at least one of the strings was new.
int CRomaKanaAbbrevA::InsertString(const std::string& s, bool withSmallTsu) {
  int inserted = 0;
  auto insert = [&](const std::string& text) {
    auto at = std::lower_bound(m_PossibleList.begin(), m_PossibleList.end(), text);
    if (at != m_PossibleList.end() && *at == text) return;
    m_PossibleList.insert(at, text);
    inserted = 1;
  };
  insert(s);
  if (withSmallTsu) insert(std::string(1, char(kSmallTsu)) + s);
  return inserted;
}

int CRomaKanaAbbrevA::insertPossibleKanaList(const unsigned char* s) {
  return insertPossibleKanaList(s, 0);
}

int CRomaKanaAbbrevA::insertPossibleKanaList(const unsigned char* s, int withSmallTsu) {
  if (!s) return 0;
  try {
    return InsertString(reinterpret_cast<const char*>(s), withSmallTsu != 0);
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

// Answers like the base search and, while the list is enabled, notes the kana an unfinished key
// could still become. A hit, a dead end or a search that has not narrowed the table adds nothing.
int CRomaKanaAbbrevA::SearchKana(const WCHAR* romaji, DWORD len, DWORD from) {
  const int hit = CRomaKanaA::SearchKana(romaji, len, from);
  if (!m_bPossibleList || hit || m_dwCandidates == 0 || m_dwCandidates >= Count()) return hit;
  try {
    // A longer key makes the guesses for the shorter one obsolete: what k suggested is dropped
    // when ky is searched. Searches of the same length add to the list.
    if (len > m_dwDeepest) {
      clearPossibleKanaList();
      m_dwDeepest = len;
    }
    const DWORD first = m_dwSearchPos, end = m_dwSearchPos + m_dwCandidates;
    // After a single character, a nasal rule (n before a consonant) and a
    // doubled rule (kk) are possibilities, unless a two-character rule
    // repeats the character (nn), which the typist would have meant.
    bool nasal = false, doubled = false;
    if (len == 1) {
      const WCHAR key = (Flags() & kRKFlagCaseless) ? ToSmall(romaji[0]) : romaji[0];
      bool repeated = false;
      for (DWORD j = first; j < end; ++j) {
        const WCHAR* text;
        DWORD rl, kl;
        if (!RuleText(j, &text, &rl, &kl)) continue;
        if (text[rl - 1] == kRKNasal) nasal = true;
        if (text[rl - 1] == kRKDouble) doubled = true;
        // The candidates already share the first character, so comparing the second is enough to
        // recognise nn.
        if (rl == 2 && text[1] == key) repeated = true;
      }
      if (repeated) nasal = doubled = false;
    }
    bool smallTsu = false;
    for (DWORD j = first; j < end; ++j) {
      const WCHAR* text;
      DWORD rl, kl;
      if (!RuleText(j, &text, &rl, &kl)) continue;
      const WCHAR last = text[rl - 1];
      if (last == kRKDouble) {
        // From here on each candidate is entered twice, plain and with a small tsu in front. Only
        // those behind the doubled rule in table order are affected, and the rule itself adds no
        // entry.
        if (doubled) smallTsu = true;
        continue;
      }
      if (last == kRKNasal && !nasal) continue;
      WCHAR kana[kRKMaxKana];
      std::memcpy(kana, text + rl, kl * sizeof(WCHAR));
      if (Flags() & kRKFlagFormerKana) RestoreFormerKana(kana, kl);
      unsigned char bytes[kRKMaxKana];
      UCS2toASCII(kana, bytes, kl);
      InsertString(std::string(reinterpret_cast<const char*>(bytes), kl), smallTsu);
    }
    // The typed characters are offered too, so the list has an entry even when every candidate was
    // passed over.
    std::string typed(len, '\0');
    for (DWORD k = 0; k < len; ++k) typed[k] = char(romaji[k] & 0xFF);
    InsertString(typed, smallTsu);
  } catch (const std::bad_alloc&) {
    // The list stays as far as it got; the search answer stands.
  }
  return hit;
}

// Runs a conversion for the sake of its searches, which fill the list. The returned list belongs
// to this object and changes with the next call.
const CRomaKanaAbbrevA::KanaList* CRomaKanaAbbrevA::RomaToPossibleKanaList(
    const unsigned char* romaji, const unsigned char* attributes, DWORD len) {
  EnablePossibleKanaList();
  try {
    std::vector<BYTE> marks(len + 1, 0);
    if (attributes) {
      // Bit 0x02 of an attribute is the mark flag; the other bits are ignored.
      for (DWORD k = 0; k < len; ++k) marks[k] = attributes[k] & 0x02;
    }
    unsigned char kana[kPossibleKanaRoom + 1];
    DWORD kanaLen = kPossibleKanaRoom;
    const int converted =
        CRomaKanaA::RomaToKana(romaji, kana, len, &kanaLen, nullptr, marks.data(), 0);
    DisablePossibleKanaList();
    // Nothing converted means the key is unfinished and the collected possibilities are the
    // answer. Otherwise the result is one string, the converted kana: ka followed by k returns ka
    // alone, since no flush was asked for.
    if (converted == 0) return &m_PossibleList;
    if (kanaLen == 0) return nullptr;
    m_Result.assign(1, std::string(reinterpret_cast<const char*>(kana), kanaLen));
    return &m_Result;
  } catch (const std::bad_alloc&) {
    // Collecting must also stop on this path, or later ordinary searches would go on adding to the
    // list.
    DisablePossibleKanaList();
    clearPossibleKanaList();
    return &m_PossibleList;
  }
}
