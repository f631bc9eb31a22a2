/*
 * Reads a private copy of a ring of committed clauses through one cursor and answers searches and
 * phrase-length questions about it. Fetching a clause by index moves that cursor, so even a lookup
 * changes state the other methods share, and m_nIndex must stay in step with it. The searches run
 * one loop from newer to older clauses and leave details of a match in m_nLastStatus and
 * m_nLastWordNum. The length methods try growing runs with the connection checks, which answer
 * both by their result and by m_bBreak, to be read before the next check.
 */
#include "ce/decision_history.h"

#include <cstring>
#include <new>

namespace {

constexpr int kNoLimit = CDecisionBunsetu::kNoLimit;
// Longer stems are never offered from the history.
constexpr int kMaxStem = 32;
// A search gives up at this many inconsistent clauses rather than walk a
// damaged history to its end.
constexpr int kMaxInconsistent = 11;
// With neither bit set, a clause whose reading ends before the typed one is accepted alone; with
// either, the clauses after it must take the rest.
constexpr int kSearchMask = CDecisionBunsetu::kCmpWhole | CDecisionBunsetu::kCmpExtend;

bool IsOpenBracket(unsigned char c) { return c == '(' || c == '[' || c == '{' || c == 0xA2; }
bool IsCloseBracket(unsigned char c) { return c == ')' || c == ']' || c == '}' || c == 0xA3; }
bool IsEndMark(unsigned char c) { return c == '?' || c == '!'; }
bool IsAsciiAlnum(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A reading that starts an address: "http", "ftp", or h ｯ t p (a romaji
// "tt" typed into the reading).
bool StartsUrl(const unsigned char* r, int length) {
  auto starts = [&](const char* prefix, int n) {
    return length >= n && std::memcmp(r, prefix, n) == 0;
  };
  return starts("http", 4) || starts("ftp", 3) || starts("h\xAFtp", 4);
}

int KanaLen(CDecisionBunsetu& v) { return v.GetKanaLen(0, kNoLimit); }

}  // namespace

CDecisionHistory::CDecisionHistory(tag_DecData* block, int source, int* ok) : m_nSource(source) {
  if (block != nullptr) m_pCopy.reset(new (std::nothrow) tag_DecData);
  if (m_pCopy) {
    // Init gets the copy, so the cursor works on bytes the host cannot change later. If Init
    // refuses them the copy is dropped, and the null m_pCopy makes clause lookups answer 0.
    std::memcpy(m_pCopy.get(), block, sizeof(tag_DecData));
    if (!Init(m_pCopy.get())) m_pCopy.reset();
  }
  if (!m_pCopy) {
    if (ok != nullptr) *ok = 0;
    return;
  }
  m_bBreak = 1;
  initBunsetuPos();
}

CDecisionHistory::~CDecisionHistory() = default;

int CDecisionHistory::initBunsetuPos() {
  if (SetCurrentPosition(0)) {
    m_nIndex = 0;
    return 1;
  }
  m_nIndex = -1;
  return 0;
}

int CDecisionHistory::GetDecisionBunsetu(int n, CDecisionBunsetu* view) {
  if (view == nullptr || n < 0 || n > kMaxIndex || !m_pCopy) return 0;
  if (m_nIndex == -1 && !initBunsetuPos()) return 0;
  if (n != m_nIndex) {
    // From the cursor forward when that is the shorter way, else back from
    // the newest record.
    if (n == 0 || (n < m_nIndex && m_nIndex - n >= n)) {
      // With the cursor at 10, clause 4 is six steps off but four from the newest, so the walk
      // restarts; clause 7 is three steps off and is reached from the cursor.
      if (!initBunsetuPos()) return 0;
    } else if (n < m_nIndex) {
      while (m_nIndex > n) {
        if (!SetCurrentPosition(2)) {
          initBunsetuPos();
          return 0;
        }
        --m_nIndex;
      }
    }
    while (m_nIndex < n) {
      if (!SetCurrentPosition(1)) return 0;
      ++m_nIndex;
    }
  }
  // The position lies just past a record, whose last two bytes hold its total length, high byte
  // first: 1 and 4 give 260, so the record begins 260 bytes before p.
  const unsigned long p = GetCurrentPosition();
  if (p <= 7) return 0;
  const BYTE* ring = m_pCopy->Ring;
  const unsigned long total = ring[p - 2] * 256ul + ring[p - 1];
  // A record that wraps around the end of the ring cannot be read, nor one
  // shorter than any record.
  if (p < total || total < DECISION_OVERHEAD + 2) return 0;
  view->setBunsetuData(n, m_nSource, ring + (p - total), static_cast<int>(total));
  return 1;
}

CDecisionBunsetu* CDecisionHistory::GetDecisionBunsetu(int n) {
  auto* view = new (std::nothrow) CDecisionBunsetu();
  if (view != nullptr && !GetDecisionBunsetu(n, view)) {
    delete view;
    view = nullptr;
  }
  return view;
}

// The fetch comes first because the other tests read the view. A reading length above 0 lets the
// connection checks look at r[0] without a test of their own.
bool CDecisionHistory::UsableClause(int n, CDecisionBunsetu& view) {
  return GetDecisionBunsetu(n, &view) && view.IsValidData() && KanaLen(view) > 0 &&
         view.GetGokanLen() <= kMaxStem;
}

template <typename Match>
int CDecisionHistory::Search(int start, Match match) {
  m_nLastStatus = -1;
  m_nLastWordNum = 0;
  if (start > kMaxIndex) return -1;
  int inconsistent = 0;
  CDecisionBunsetu view;
  for (int n = start; n <= kMaxIndex; ++n) {
    if (!GetDecisionBunsetu(n, &view)) return -1;
    if (!view.IsValidData()) {
      if (++inconsistent == kMaxInconsistent) return -1;
      continue;
    }
    if (KanaLen(view) == 0 || view.GetGokanLen() > kMaxStem) continue;
    if (match(n, view)) return n;
  }
  return -1;
}

int CDecisionHistory::SearchByYomiRomaji(const unsigned char* reading, int length,
                                         const unsigned char* romaji, int romajiLength,
                                         const std::vector<unsigned char*>* continuations,
                                         int start, int flags) {
  // Romaji that holds kana bytes is no romaji to compare with notations.
  bool romajiUsable = romaji != nullptr && romajiLength > 0;
  for (int i = 0; romajiUsable && i < romajiLength; ++i) {
    if (romaji[i] >= 0xA6 && romaji[i] <= 0xE4) romajiUsable = false;
  }
  return Search(start, [&](int n, CDecisionBunsetu& view) {
    if (view.CmpWithYomi(reading, length, continuations, flags)) {
      const int status = view.GetLastCmpStatus();
      if (!(flags & kSearchMask) || status != -1) {
        m_nLastStatus = status;
        m_nLastWordNum = 1;
        return true;
      }
      // The typed reading goes on beyond this clause: the clauses that
      // followed it must take the rest.
      const int kana = KanaLen(view);
      if (length <= kana) return false;
      // Five typed codes against a clause of two leave three for clause n - 1, the next newer one.
      // Depth 1 stands for clause n itself, so a match there gives a run of 2, and the nested call
      // sets m_nLastStatus from the clause where the reading ends.
      const int run =
          CmpSentenceByYomi(reading + kana, length - kana, continuations, n - 1, 1, flags);
      if (run < 2) return false;
      m_nLastWordNum = run;
      return true;
    }
    if (romajiUsable && view.CmpWithRomaji(romaji, romajiLength, flags)) {
      m_nLastStatus = view.GetLastCmpStatus();
      m_nLastWordNum = 1;
      return true;
    }
    return false;
  });
}

int CDecisionHistory::SearchByHyoki(const WCHAR* notation, int count, int start, int flags) {
  return Search(start, [&](int, CDecisionBunsetu& view) {
    if (!view.CmpWithHyoki(notation, count, flags)) return false;
    m_nLastStatus = view.GetLastCmpStatus();
    return true;
  });
}

int CDecisionHistory::SearchByYomiHyoki(const unsigned char* reading, int length,
                                        const WCHAR* notation, int count, int start, int flags) {
  return Search(start, [&](int, CDecisionBunsetu& view) {
    if (!view.CmpWithYomiHyoki(reading, length, notation, count, flags)) return false;
    m_nLastStatus = view.GetLastCmpStatus();
    return true;
  });
}

// Each level takes one clause's reading off the front and passes the rest to the next newer
// clause. The level where the reading ends answers depth + 1, which comes back unchanged; a
// mismatch on the way makes the whole run 0. The depth test caps a run at 15 clauses.
int CDecisionHistory::CmpSentenceByYomi(const unsigned char* reading, int length,
                                        const std::vector<unsigned char*>* continuations, int n,
                                        int depth, int flags) {
  if (n < 0 || depth >= kMaxRun) return 0;
  CDecisionBunsetu view;
  if (!UsableClause(n, view) || view.GetKugiriInfo() == 5) return 0;
  if (!view.CmpWithYomi(reading, length, continuations, flags)) return 0;
  const int status = view.GetLastCmpStatus();
  if (status == -1) {
    const int kana = KanaLen(view);
    if (length <= kana) return 0;
    return CmpSentenceByYomi(reading + kana, length - kana, continuations, n - 1, depth + 1, flags);
  }
  m_nLastStatus = status;
  return depth + 1;
}

// The flag starts at 1, so a later return of either check means "stop" unless its own path clears
// the flag.
int CDecisionHistory::StartRun(bool outOfRange, int n) {
  m_bBreak = 1;
  if (outOfRange) return 0;
  if (n > 0) return -1;
  m_bBreak = 0;
  return 2;
}

// Goes from the oldest clause of the run, s, to its newest, s - n + 1; the first rule that settles
// the matter returns. With s = 3, length 4 uses clauses 3 to 0 and length 5 is out of range.
int CDecisionHistory::ChkConnectionForward(int s, int n, int mode) {
  const int start = StartRun(n > kMaxRun || s < n - 1, n);
  if (start >= 0) return start;
  int result = 2;
  int depth = 0;
  bool url = false;
  CDecisionBunsetu view;
  for (int i = 0; i < n; ++i) {
    const bool last = i == n - 1;
    if (!UsableClause(s - i, view)) return 0;
    unsigned char t[20];
    view.GetHinsi(t);
    const unsigned char* r = view.GetKanaString();
    const int kana = KanaLen(view);
    const int stem = view.GetGokanLen();
    if (i == 0) url = StartsUrl(r, kana);
    const bool josi = view.IsJosi(t) != 0;
    if (josi && !(kana == 1 && r[0] == 0xC9)) result = 1;
    if (view.GetKugiriInfo() == 5 && (i > 0 || mode == 1)) return 0;
    for (int pos = 0; pos < kana; ++pos) {
      const unsigned char c = r[pos];
      if (IsEndMark(c) && pos < stem) return i == 0 ? result : 0;
      if (url || !IsDecisionPunct(c)) continue;
      if (n == 1 && stem == 1) return result;
      // Punctuation past the stem closes the phrase: the run passes if this is its last clause and
      // fails if it goes on.
      if (pos >= stem) return last ? result : 0;
      if (pos > 0 && IsAsciiAlnum(r[pos - 1])) continue;  // 3.5, www.example
      return i == 0 ? result : 0;
    }
    if (josi && (n == 1 || last)) {
      // A run may not stop on a particle, but a further clause can complete it, so longer runs
      // stay open.
      m_bBreak = 0;
      return 0;
    }
    if (kana == 1 && (IsDecisionPunct(r[0]) || IsEndMark(r[0]))) return 0;
    // An opening bracket may come first or inside a pair already open. For "(", an ordinary clause
    // and ")", the depth goes 1, 1, 0: length 2 fails with the flag cleared, length 3 passes at
    // the closing bracket, and length 4 fails there with the flag still 1.
    if (kana == 1 && IsOpenBracket(r[0])) {
      if (i > 0 && depth == 0) return 0;
      ++depth;
    } else if (IsCloseBracket(r[0])) {
      if (--depth < 0) return 0;
      if (depth == 0) return last ? result : 0;
    }
    if (!last) continue;
    if (kana == 1 && (r[0] == '/' || r[0] == 0xA5 || r[0] == ' ') &&
        view.GetMentionString()[0] != u'/') {
      m_bBreak = 0;
      return 0;
    }
    // The clause that follows the run may bind the last one to it.
    CDecisionBunsetu next;
    // Ending here would part the last clause from its follower, so this length is refused with the
    // flag cleared and a longer run can take the follower in. After the newest clause s - n is -1
    // and the lookup finds nothing.
    if (GetDecisionBunsetu(s - n, &next)) {
      unsigned char nt[20];
      next.GetHinsi(nt);
      const bool bound = (t[13] == 0x01 && (nt[13] & 0x20)) ||
                         (t[13] == 0x20 && (nt[13] & 0x04) && !(nt[13] & 0xC0));
      const bool urlGoesOn = url && KanaLen(next) == 1 && next.GetMentionLen(0, kNoLimit) >= 1 &&
                             next.GetMentionString()[0] == u'/';
      if (bound || urlGoesOn) {
        m_bBreak = 0;
        return 0;
      }
    }
  }
  m_bBreak = 0;
  return depth == 0 ? result : 0;
}

int CDecisionHistory::GetForwardConnectionLen(int s, int count, int flagA, int flagB, int flagC) {
  int best = 1;
  // Keeps the longest accepted length, not the first, stepping over lengths that fail. A set break
  // flag ends the loop only once count is reached.
  for (int n = 1; n <= s + 1; ++n) {
    if (ChkConnectionForward(s, n, 0) > 0) best = n;
    if (m_bBreak && n >= count) break;
  }
  if (best <= count || flagB || m_nSource == CDecisionBunsetu::kSourceLearning) return best;

  // A run longer than asked for: look for a natural end inside it.
  const int want = flagA ? count : count + 1;
  int result = 0;
  bool predicate = false;
  bool dependent = false;
  int particles = 0;
  CDecisionBunsetu view;
  for (int j = 0; j < best; ++j) {
    const int m = j + 1;
    if (!GetDecisionBunsetu(s - j, &view)) return best;
    const unsigned char* r = view.GetKanaString();
    const int kana = KanaLen(view);
    if (j == 0 && kana > 0 && IsOpenBracket(r[0])) return best;
    unsigned char t[20];
    view.GetHinsi(t);
    if (view.IsJosi(t) && m >= want && ++particles >= 2 && result > 0) return result;
    if (ChkConnectionForward(s, m, 0) == 0) {
      if ((predicate || dependent) && m >= want) return result;
      continue;
    }
    const bool conjugating = CDecisionBunsetu::IsConjugating(t);
    if (result > 0 && m > want) {
      if (!(t[13] & 0xCC) && (t[14] & 0x7C) && kana > 0 && r[0] >= 0xA6 && r[0] <= 0xE4) {
        return result;
      }
      if (dependent && t[13] == 0) return result;
      if (predicate && !conjugating) return result;
      if (!predicate && conjugating && t[13] == 0) return result;
    }
    const int code = view.GetKakariByJidura(0, kNoLimit);
    const bool predicative = conjugating || (t[14] & 0x80);
    // Both marks can first be set at m == want. One clause further dependent lapses, while
    // predicate lasts only as long as the following clauses are predicative with code 2 as well.
    if (m == want) {
      if (!flagC) dependent = code == 8;
      predicate = code == 2 && predicative;
    } else {
      dependent = false;
      predicate = predicate && predicative && code == 2;
    }
    result = m;
    if (kana > view.GetGokanLen() && m >= want && !predicate && !dependent) return m;
  }
  return result;
}

// Goes from the newest clause of the run, s, to older ones. Punctuation and closing brackets
// therefore pass only in clause s, apart from a mark after a letter or digit in a stem, and a lone
// opening bracket only in the oldest clause.
int CDecisionHistory::ChkConnectionBackward(int s, int n) {
  const int start = StartRun(n > kMaxRun || s + n - 1 > kMaxIndex, n);
  if (start >= 0) return start;
  int result = 2;
  CDecisionBunsetu view;
  for (int i = 0; i < n; ++i) {
    const bool last = i == n - 1;
    if (!UsableClause(s + i, view)) return 0;
    unsigned char t[20];
    view.GetHinsi(t);
    const unsigned char* r = view.GetKanaString();
    const int kana = KanaLen(view);
    const int stem = view.GetGokanLen();
    const bool josi = view.IsJosi(t) != 0;
    if (josi && !(kana == 1 && r[0] == 0xC9)) result = 1;
    if (view.GetKugiriInfo() == 5) return last ? result : 0;
    for (int pos = 0; pos < kana; ++pos) {
      const unsigned char c = r[pos];
      if (IsEndMark(c) && pos < stem) return i == 0 ? result : 0;
      if (!IsDecisionPunct(c)) continue;
      if (pos < stem && pos > 0 && IsAsciiAlnum(r[pos - 1])) continue;
      return i == 0 ? result : 0;
    }
    if (kana == 1 && i > 0 && (IsDecisionPunct(r[0]) || IsEndMark(r[0]))) return 0;
    if (kana == 1 && IsOpenBracket(r[0]) && !last) return 0;
    if (IsCloseBracket(r[0])) return i == 0 ? result : 0;
    if (last && ((kana == 1 && (r[0] == '/' || r[0] == 0xA5 || r[0] == ' ')) || josi)) {
      // A phrase cannot begin with a separator or a particle, but an older clause may supply its
      // start, so the flag is cleared.
      m_bBreak = 0;
      return 0;
    }
  }
  m_bBreak = 0;
  return result;
}

int CDecisionHistory::GetBackwardConnectionLen(int s, int flag) {
  int best = 1;
  for (int n = 1; s >= 0; ++n) {
    if (ChkConnectionBackward(s, n) > 0) best = n;
    if (m_bBreak || n > s) break;
  }
  // A longer run from the committed-string history is answered as 1 unless flag is set; one from
  // the learning history is answered as measured.
  if (best > 1 && flag == 0 && m_nSource == CDecisionBunsetu::kSourceHistory) return 1;
  return best;
}

int CDecisionHistory::TotalKana(int s, int n, unsigned char* buffer, int limit) {
  int total = 0;
  CDecisionBunsetu view;
  for (int i = 0; i < n; ++i) {
    if (!GetDecisionBunsetu(s - i, &view)) break;
    int length = KanaLen(view);
    // Only the last clause is cut. With readings of 4 and 5 codes and a limit of 7, the last one
    // is measured against the 3 left.
    if (i == n - 1) length = view.GetKanaLen(1, limit == kNoLimit ? kNoLimit : limit - total);
    if (buffer != nullptr && length > 0) std::memcpy(buffer + total, view.GetKanaString(), length);
    total += length;
  }
  if (buffer != nullptr) buffer[total] = 0;
  return total;
}

int CDecisionHistory::GetTotalKanaLen(int s, int n, int limit) {
  return TotalKana(s, n, nullptr, limit);
}

int CDecisionHistory::GetTotalKanaString(int s, int n, unsigned char* buffer, int limit) {
  return TotalKana(s, n, buffer, limit);
}
