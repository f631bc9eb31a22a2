// CCorrectByHistory: the recorder of typing errors.
#include "ce/soto/correct_by_history.h"

#include <algorithm>
#include <exception>

#include "ce/correct_history.h"

namespace {

// Measured in bytes, and applied to both romaji strings, both whole readings and, in
// AddCorrectItem, the mistyped part cut out for the word.
constexpr int kMinText = 3;  // shorter readings or romaji prove nothing
// Words that the analysis did not choose: taken from the committed-string
// history, or added to the list outside it (and after-conversion words).
constexpr DWORD kHistoryWord = 0x400000, kAddedWord = 0x4000000;

// The value at `i` of a stop table, or false when the table is too short.
bool At(const std::vector<short>& table, int i, int* value) {
  // On failure `value` keeps what it had, so callers use it only after a true answer.
  if (i < 0 || static_cast<size_t>(i) >= table.size()) return false;
  *value = table[i];
  return true;
}

}  // namespace

// Works on the offsets as given and subtracts the first one only when storing: entries 5, -1, 7
// give 0, 0, 2. Nothing is cleared here, so a caller wanting a fresh table passes an empty one.
void MakeRomaStopTable(std::vector<short>& out, const short* romaAdjust, int count) {
  if (romaAdjust == nullptr || count < 0) return;
  int previous = 0, base = 0;
  for (int i = 0; i < count; ++i) {
    int v = romaAdjust[i];
    // Tested before the mask, since -1 has all the 0x0F00 bits too and would otherwise be taken as
    // an offset. As the very first entry it repeats the initial 0.
    if (v == -1) {
      v = previous;
    } else if ((v & 0x0F00) == 0x0F00) {
      // 0x0FFE becomes 0xFFFE, which is -2 as a short; a value that is already negative in 16 bits
      // does not change.
      v = static_cast<short>(static_cast<unsigned short>(v) | 0xF000);
    }
    if (i == 0) base = v;
    if (v < base) return;
    out.push_back(static_cast<short>(v - base));
    // Kept before the subtraction of `base`, so that a following -1 goes through the same
    // subtraction.
    previous = v;
  }
}

// Bad arguments return 0 and leave an earlier discarded conversion in place. A failure while
// copying clears all three members instead, so that romaji, reading and table never stem from
// different conversions.
int CCorrectByHistory::SetCancelConvertString(const unsigned char* roma, int romaLen,
                                              const short* romaAdjust, const unsigned char* kana,
                                              int kanaLen) {
  if (roma == nullptr || romaAdjust == nullptr || kana == nullptr || romaLen < 0 || kanaLen < 0) {
    return 0;
  }
  try {
    m_canceledRoma.assign(reinterpret_cast<const char*>(roma), romaLen);
    m_canceledYomi.assign(reinterpret_cast<const char*>(kana), kanaLen);
    m_canceledRomaStop.clear();
    // One entry more than there are kana bytes, for the offset of the end; `romaAdjust` must hold
    // that many.
    MakeRomaStopTable(m_canceledRomaStop, romaAdjust, kanaLen + 1);
  } catch (const std::exception&) {
    ClearCanceledString();
    return 0;
  }
  return 1;
}

int CCorrectByHistory::SetKakuteiString(const unsigned char* roma, int romaLen,
                                        const short* romaAdjust, const unsigned char* kana,
                                        int kanaLen, const short* kanaStop,
                                        const unsigned short* hyoki, int hyokiUnits,
                                        const short* hyokiStop, const HTBL2* wordInfo,
                                        int clauseCount, int skip, CCorrectHistory& history) {
  if (roma == nullptr || romaAdjust == nullptr || kana == nullptr || kanaStop == nullptr ||
      hyoki == nullptr || hyokiStop == nullptr || wordInfo == nullptr || romaLen < 0 ||
      kanaLen < 0 || hyokiUnits < 1 || clauseCount < 1 || skip) {
    ClearCanceledString();
    return 0;
  }
  // All work is done on local copies that are moved into the members only after the check, so an
  // exception leaves the previous commit whole.
  try {
    std::string romaji(reinterpret_cast<const char*>(roma), romaLen);
    std::string reading(reinterpret_cast<const char*>(kana), kanaLen);
    std::u16string notation(reinterpret_cast<const char16_t*>(hyoki), hyokiUnits);
    std::vector<short> readingStop, notationStop, romajiStop;
    std::vector<HTBL2> words(wordInfo, wordInfo + clauseCount);
    for (int i = 0; i <= clauseCount; ++i) {
      // Stops are rebased to the first clause, and the notation's bytes become UTF-16 units: byte
      // stops 4, 8, 14 give 0, 2, 5.
      readingStop.push_back(static_cast<short>(kanaStop[i] - kanaStop[0]));
      notationStop.push_back(static_cast<short>((hyokiStop[i] - hyokiStop[0]) / 2));
    }
    MakeRomaStopTable(romajiStop, romaAdjust, kanaLen + 1);
    // Has to run before the discarded strings are cleared, as it compares the commit with them.
    // The answer is ignored because the commit is kept for the BackSpace watch either way.
    CheckCorrect(romaji, romajiStop, reading, readingStop, notation, notationStop, words, history);
    ClearCanceledString();
    m_kakuteiRoma = std::move(romaji);
    m_kakuteiYomi = std::move(reading);
    m_kakuteiHyoki = std::move(notation);
    m_kakuteiRomaStop = std::move(romajiStop);
    m_kakuteiYomiStop = std::move(readingStop);
    m_kakuteiHyokiStop = std::move(notationStop);
    m_kakuteiWordInfo = std::move(words);
  } catch (const std::exception&) {
    // The commit is abandoned; the discarded conversion stays.
    return 0;
  }
  m_kakuteiRecording = 1;
  return 1;
}

// Walks both strings to a place where they differ and asks which single edit would make their
// tails equal. Equal strings answer 0 with CorrectNone.
int CCorrectByHistory::IsCorrect(const std::string& a, const std::string& b,
                                 CorrectPattern& pattern, int& pos, int& len) {
  pattern = CorrectNone;
  pos = 0;
  len = 0;
  const size_t n = a.size(), m = b.size();
  // A start equal to the string's length is an empty tail; one beyond it would make compare throw,
  // so the calls below never step further than the length.
  auto rest = [&](size_t i, size_t j) { return a.compare(i, std::string::npos, b, j) == 0; };
  for (size_t i = 0;; ++i) {
    if (i >= std::max(n, m)) return 0;
    // One string has ended: "ka" against "kan" is CorrectInsert at 2, one past the end of the
    // mistyped string.
    if (i == std::min(n, m)) {
      if (m == n + 1) {
        pattern = CorrectInsert;
      } else if (n == m + 1) {
        pattern = CorrectDelete;
      } else {
        return 0;
      }
      pos = static_cast<int>(i);
      len = 1;
      return 1;
    }
    if (a[i] == b[i]) continue;
    // "kna" against "kan" differs at 1 with the two letters crossed and nothing behind them, so it
    // is CorrectSwap at 1 with length 2.
    if (i + 1 < n && i + 1 < m && a[i + 1] == b[i] && a[i] == b[i + 1]) {
      if (rest(i + 2, i + 2)) {
        pattern = CorrectSwap;
        pos = static_cast<int>(i);
        len = 2;
        return 1;
      }
      continue;  // the walk goes on behind the swapped pair's first place
    }
    // Equal tails fix how the lengths relate, so at most one of the three tests can hold. "kaan"
    // against "kan" is CorrectDelete at 2, the second of the doubled letters; "kn" against "kan"
    // is CorrectInsert at 1.
    if (rest(i + 1, i + 1)) {
      pattern = CorrectReplace;
    } else if (rest(i + 1, i)) {
      pattern = CorrectDelete;
    } else if (rest(i, i + 1)) {
      pattern = CorrectInsert;
    } else {
      return 0;
    }
    pos = static_cast<int>(i);
    len = 1;
    return 1;
  }
}

// Locates the error in the discarded romaji, then tries the committed clauses from left to right
// whose romaji it touches. The first record stored ends the search, so a commit adds at most one.
int CCorrectByHistory::CheckCorrect(const std::string& romaji,
                                    const std::vector<short>& romajiStop,
                                    const std::string& reading,
                                    const std::vector<short>& readingStop,
                                    const std::u16string& notation,
                                    const std::vector<short>& notationStop,
                                    const std::vector<HTBL2>& wordInfo,
                                    CCorrectHistory& history) {
  // Only a commit equal in both strings counts as unchanged. If just the romaji differs, the check
  // goes on, and AddCorrectItem refuses the word when its two readings turn out equal.
  if (m_canceledRoma.empty() || m_canceledYomi.empty() ||
      (m_canceledRoma == romaji && m_canceledYomi == reading)) {
    return 0;
  }
  const bool tooShort = m_canceledRoma.size() < kMinText || m_canceledYomi.size() < kMinText ||
                        romaji.size() < kMinText || reading.size() < kMinText;
  const long difference =
      static_cast<long>(m_canceledRoma.size()) - static_cast<long>(romaji.size());
  CorrectPattern pattern = CorrectNone;
  int pos = 0, len = 0;
  if (difference > 1 || difference < -1 || !IsCorrect(m_canceledRoma, romaji, pattern, pos, len) ||
      tooShort) {
    return 0;
  }
  const int end = pos + len;
  // The last stop is the end of the reading and starts no clause, hence one less than the table's
  // size.
  const int clauses = std::min<int>(static_cast<int>(wordInfo.size()),
                                    static_cast<int>(readingStop.size()) - 1);
  for (int h = 0; h < clauses; ++h) {
    const int s = readingStop[h], e = readingStop[h + 1];
    int rs = 0, re = 0;
    // A clause that runs past the romaji table is not recorded.
    if (!At(romajiStop, s, &rs) || !At(romajiStop, e, &re)) continue;
    // Overlap of two half-open ranges: with clauses at 0-4 and 4-8, a swap at 3-5 touches both, a
    // wrong character at 3 only the first.
    if (!(rs < end && pos < re)) continue;
    const HTBL2& w = wordInfo[h];
    // The stem ends at `k` in the reading and at `rk` in the romaji; the conjugation ending takes
    // the next EnchoLen bytes of the reading.
    const int k = e - w.FuzoYomiLen;
    int rk = 0, rEnding = 0;
    if (!At(romajiStop, k, &rk) || !At(romajiStop, k + w.EnchoLen, &rEnding)) continue;
    if (!(pos < rk)) continue;  // the error lies in the ancillary words
    // The error begins before `rk` here, so only a swap, being two long, can reach across the
    // stem's end. With rk 4 and rEnding 6, a swap at 3 ends at 5 and the ending is stored as well.
    const int withEnding = rk < end && end <= rEnding ? 1 : 0;
    if (AddCorrectItem(romaji, romajiStop, reading, readingStop, notation, notationStop, wordInfo,
                       h, withEnding, history)) {
      return 1;
    }
  }
  return 0;
}

// Cuts the corrected word out of the commit by its stops, and the mistyped one out of the
// discarded reading by length. For a committed reading of 10 bytes, a clause at 2-7 with one
// ancillary byte and a discarded reading of 9, the corrected stem has 4 bytes and the mistyped one
// 9 - 2 - 3 - 1 = 3.
int CCorrectByHistory::AddCorrectItem(const std::string& /*romaji*/,
                                      const std::vector<short>& /*romajiStop*/,
                                      const std::string& reading,
                                      const std::vector<short>& readingStop,
                                      const std::u16string& notation,
                                      const std::vector<short>& notationStop,
                                      const std::vector<HTBL2>& wordInfo, int clause,
                                      int withEnding, CCorrectHistory& history) {
  int s = 0, next = 0, hyokiAt = 0;
  if (clause < 0 || static_cast<size_t>(clause) >= wordInfo.size() ||
      !At(readingStop, clause, &s) || !At(readingStop, clause + 1, &next) ||
      !At(notationStop, clause, &hyokiAt)) {
    return 0;
  }
  const HTBL2& w = wordInfo[clause];
  const int stem = next - s - w.FuzoYomiLen;
  const int n = stem + (withEnding ? w.EnchoLen : 0);
  if (stem <= 0 || n <= 0 || s < 0 || static_cast<size_t>(s) > reading.size()) return 0;
  CCorrectHistory::tag_Record record;
  record.strCorrectYomi = reading.substr(s, n);
  if (hyokiAt < 0 || static_cast<size_t>(hyokiAt) > notation.size()) return 0;
  // WordHyoLen counts bytes, the string UTF-16 units.
  record.strHyoki = notation.substr(hyokiAt, w.WordHyoLen / 2);
  // The text behind the word is taken to be as long in both readings.
  const int m = static_cast<int>(m_canceledYomi.size()) - s -
                (static_cast<int>(reading.size()) - next) - w.FuzoYomiLen +
                (withEnding ? w.EnchoLen : 0);
  // A clause start past the discarded reading throws: the commit is
  // abandoned by the caller.
  record.strYomi = m_canceledYomi.substr(s, std::max(m, 0));
  // A negative length was raised to 0 above and gives an empty reading, which the size test
  // refuses. Equal readings mean the error does not show in this word.
  if (record.strYomi.size() < kMinText || (w.TangoNo & (kHistoryWord | kAddedWord)) ||
      record.strYomi == record.strCorrectYomi) {
    return 0;
  }
  // The stem alone, even when the stored readings include the ending.
  record.nGokanLen = stem;
  record.byHinsi = w.TangoAttr;
  return history.AddRecord(record) ? 1 : 0;
}

// Counts BackSpaces as UTF-16 units of the notation and looks for a clause starting where the
// remaining text ends. With stops 0, 2, 5 the third leaves 2, so the second clause becomes the
// discarded conversion; the fourth leaves 1, inside the first clause, and clears it; the fifth
// takes the whole commit.
void CCorrectByHistory::RecordCorrection() {
  if (m_kakuteiRecording != 1 || m_kakuteiHyoki.empty()) return;
  ++m_backspaceCount;
  const int c = static_cast<int>(m_kakuteiYomiStop.size()) - 1;
  int total = 0;
  if (c < 1 || !At(m_kakuteiHyokiStop, c, &total)) {
    ClearCanceledString();
    return;
  }
  if (total < m_backspaceCount) {
    // Drops the commit but not the discarded conversion, so what the earlier BackSpaces took back
    // can still be compared with the next commit.
    StopRecordBackspace();  // back past the whole commit
    return;
  }
  const int remain = total - m_backspaceCount;
  int boundary = -1;
  for (int i = c - 1; i >= 0; --i) {
    int at = 0;
    if (!At(m_kakuteiHyokiStop, i, &at)) break;
    if (at == remain) {
      boundary = i;
      break;
    }
    if (at < remain) break;  // inside clause i
  }
  if (boundary < 0) {
    ClearCanceledString();
    return;
  }
  try {
    const int from = m_kakuteiYomiStop[boundary];
    if (from < 0 || static_cast<size_t>(from) >= m_kakuteiYomi.size()) {
      ClearCanceledString();
      return;
    }
    const int to = static_cast<int>(m_kakuteiYomi.size());
    int first = 0, last = 0;
    // The romaji table may have ended early. Once the entry at `to` is found, the indexes of the
    // loop below are in range too.
    if (!At(m_kakuteiRomaStop, from, &first) || !At(m_kakuteiRomaStop, to, &last) ||
        last < first || static_cast<size_t>(last) > m_kakuteiRoma.size()) {
      ClearCanceledString();
      return;
    }
    m_canceledYomi = m_kakuteiYomi.substr(from);
    m_canceledRomaStop.clear();
    for (int k = from; k <= to; ++k) {
      // Rebased to 0 to fit the romaji, which is cut at `first`.
      m_canceledRomaStop.push_back(static_cast<short>(m_kakuteiRomaStop[k] - first));
    }
    m_canceledRoma = m_kakuteiRoma.substr(first, last - first);
  } catch (const std::exception&) {
    ClearCanceledString();
  }
}

void CCorrectByHistory::StopRecordCorrection() {
  // During a watch the discarded strings may come from RecordCorrection, and the next commit still
  // needs them.
  if (m_kakuteiRecording == 1) return;
  ClearCanceledString();
}

// Without a counted BackSpace the commit's strings stay, but RecordCorrection passes over them
// while the flag is 0.
void CCorrectByHistory::StopRecordBackspace() {
  m_kakuteiRecording = 0;
  if (m_backspaceCount > 0) {
    m_backspaceCount = 0;
    ClearKakuteiString();
  }
}

// Empty strings are themselves the mark for "nothing discarded" that CheckCorrect tests.
void CCorrectByHistory::ClearCanceledString() {
  m_canceledYomi.clear();
  m_canceledRoma.clear();
  m_canceledRomaStop.clear();
}

// Leaves the watch flag and the BackSpace count alone; the empty notation is enough to make
// RecordCorrection return.
void CCorrectByHistory::ClearKakuteiString() {
  m_kakuteiRoma.clear();
  m_kakuteiYomi.clear();
  m_kakuteiHyoki.clear();
  m_kakuteiRomaStop.clear();
  m_kakuteiYomiStop.clear();
  m_kakuteiHyokiStop.clear();
  m_kakuteiWordInfo.clear();
}

int CCorrectByHistory::LearnCorrectHistory(int index, CCorrectHistory& history) {
  return history.Learn(index);
}
