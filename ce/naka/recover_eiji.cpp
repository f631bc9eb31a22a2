// CRecover: English words typed in romaji. The letters of a word typed in
// Latin letters become kana syllable by syllable, with the letters that
// form no syllable left in the reading. Clause by clause, where the jump
// checks find something suspicious, a run of keys that ends inside a
// syllable's key run is converted again up to that point; when the result
// is a word of the dictionaries it replaces the kana, the keys after it are
// converted again, and its characters are marked so that the romaji rules
// leave them alone.
#include <algorithm>
#include <cstring>
#include <new>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/recover.h"
#include "ce/naka/recover_text.h"

using namespace recover_text;

namespace {

constexpr short kInUnit = 0xFF;   // a converted character sharing the keys before it
constexpr int kOut = 256;         // room of one conversion's output
constexpr short kLookNochk = 7;   // the lookup mode that answers whether a reading is a word
constexpr int kLongestWord = 16;
constexpr int kLongestReading = 197;

// The work area of one search.
struct ROMAKANA {
  // KeyAttr and KeyInAttr are indexed by the key's place in the engine's key buffer. The arrays
  // below describe one converted run and count from its start.
  unsigned char KeyAttr[CRecover::kKeyMax + 1];
  unsigned char KeyInAttr[CRecover::kKeyMax + 1];
  // Relative to the first key of the run (ks in RecEijiWordChk), so RomaRecover adds ks before
  // storing it in the engine.
  short KeyIndex[kOut + 1];
  unsigned char Yomi[kOut + 1];
  unsigned char Attr[kOut + 1];
  unsigned char InAttr[kOut + 1];
};

// The class passes the work area as plain bytes because the struct is local to this file; the
// pointer must come from the ROMAKANA that RecEiji makes.
ROMAKANA* Work(unsigned char* work) { return reinterpret_cast<ROMAKANA*>(work); }

}  // namespace

// Checks the preconditions, spreads the attributes over the keys and lets RecEijiCore search.
// Returns 1 when at least one word replaced kana in the engine's buffers, else 0.
int CRecover::RecEiji() {
  CConvertEngine& ce = *m_pEngine;
  if (ce.RomaRecoverAuto == 0 || (ce.InputAttr & 0x04) || ce.CurKanaLen > kLongestReading ||
      ce.CurRomaLen > kKeyMax || m_pEijiMark == nullptr)
    return 0;
  // Value-initialised, so a key that no character covers has attribute 0.
  ROMAKANA* work = new (std::nothrow) ROMAKANA();
  if (work == nullptr) return 0;
  // Each key gets the attribute bytes of the character its run made.
  for (int i = 0; i < ce.CurKanaLen; ++i) {
    // An entry of -1 shares the keys of the character before it, so a run lasts up to the next
    // entry that is not -1. With indexes 0, -1, 3 and five keys, entry 0 covers keys 0 to 2 and
    // entry 2 covers keys 3 and 4.
    if (ce.pRomaAdjust[i] == -1) continue;
    int j = i + 1;
    while (j < ce.CurKanaLen && ce.pRomaAdjust[j] == -1) ++j;
    const int from = KeyIndex(ce.pRomaAdjust[i]);
    const int to = j < ce.CurKanaLen ? KeyIndex(ce.pRomaAdjust[j]) : ce.CurRomaLen;
    for (int k = std::max(0, from); k < std::min<int>(to, kKeyMax); ++k) {
      work->KeyAttr[k] = ce.pKanaAttribute[i];
      work->KeyInAttr[k] = ce.pKanaReadSource != nullptr ? ce.pKanaReadSource[i] : 0;
    }
  }
  const int found = RecEijiCore(reinterpret_cast<unsigned char*>(work));
  // The checks' positions were only a guide for this search.
  m_nJmpCnt = 0;
  delete work;
  return found;
}

// Converts the whole key buffer afresh with zero attributes and answers 1 when the result differs
// from the current reading; RecEijiCore then leaves the reading alone. Only the shorter of the two
// lengths is compared, so a difference in length alone does not count.
int CRecover::IsEijiChecked() {
  CConvertEngine& ce = *m_pEngine;
  unsigned char out[kOut + 1] = {}, attr[kOut + 1] = {}, in[kOut + 1] = {};
  short index[kOut + 2] = {};
  unsigned char keyAttr[kKeyMax + 1] = {}, keyIn[kKeyMax + 1] = {};
  short produced = 0, consumed = 0;
  ce.RomaKanaEx(ce.pRomaString, keyAttr, keyIn, static_cast<short>(ce.CurRomaLen | 0x8000), out, attr, in,
                &produced, &consumed, index, 0);
  if (produced <= 0) return 0;
  const int n = std::min<int>(produced, ce.CurKanaLen);
  return std::memcmp(out, ce.pKanaString, n) != 0 ? 1 : 0;
}

// Copies the current clauses into the snapshot and runs four jump checks from clause c on. It must
// be called again after the reading or its stops change, because GetEijiYomiLenMin reads the
// snapshot and the engine's RecJumpPos.
int CRecover::RecEijiChkAvail(short c) {
  CConvertEngine& ce = *m_pEngine;
  // The clause stops must end exactly at the end of the reading, and the counts must stay within
  // these limits, before anything is copied.
  if (ce.pKanaStopTbl[ce.CurBunsetuNum] != ce.CurKanaLen || ce.CurBunsetuNum > 99 || ce.CurMentionLen > 200)
    return 0;
  RecSetCopyToRecChg(ce.CurBunsetuNum);
  // Only whether something is found counts: the list starts empty each time.
  m_nJmpCnt = 0;
  // Each check runs even when an earlier one has already hit; the results are combined only
  // afterwards.
  const int a = RecJmpMitoEijiChk(c);
  const int b = RecJmpMitoNormalChk(c);
  const int d = RecJmpShortYomiChk(c);
  const int e = RecJmpShortGokanChk(c);
  return a || b || d || e ? 1 : 0;
}

// The suspicious position must lie from 0 to 16 characters behind the clause start, with no
// character that IsYomiNG rejects between them. A position on the start itself passes.
int CRecover::RecIsPossibleEiji(short start) const {
  const CConvertEngine& ce = *m_pEngine;
  const int j = ce.RecJumpPos;
  if (j < start || j > start + kLongestWord) return 0;
  for (int p = start; p < j && p < ce.CurKanaLen; ++p) {
    if (IsYomiNG(ce.pKanaString[p])) return 0;
  }
  return 1;
}

// Answers how many characters, counted from the start of clause c, the run must reach at least; 0
// sets no lower limit. It walks over known clauses until one of them, or the first unknown clause,
// decides.
int CRecover::GetEijiYomiLenMin(short c) const {
  const CConvertEngine& ce = *m_pEngine;
  const REC_CHG& chg = *pRecChg;
  const short* stop = ce.pKanaStopTbl;
  const int count = std::min<int>(chg.RecBunCnt, ce.CurBunsetuNum);
  const int s = stop[c];
  if (c >= count) return stop[c + 1] - s;
  const unsigned char* y = ce.pKanaString;
  for (int e = c; e < count; ++e) {
    const HTBL2& w = chg.RecHtbl[e];
    if (!IsUnknown(w)) {
      if (w.TangoNo & 0x20000000) return stop[e + 1] - s;
      const int j = ce.RecJumpPos;
      // The character at the jump position is included: with s = 3 and j = 5 the answer is 3. The
      // position may equal the clause's end, so the answer can be one more than the clause's
      // length.
      if (j > s && j <= stop[c + 1]) return j - s + 1;
      if (e == count - 1 || stop[e + 1] > s + 15) return stop[c + 1] - s;
      continue;
    }
    if (e == c && c > 0 && (IsAsciiLetter(y[s]) || y[s] == kN) && s + 1 < ce.CurKanaLen &&
        y[s + 1] >= kKanaFirst && IsNumeral(chg.RecHtbl[c - 1]))
      return IsSmallKana(y[s + 1]) ? 0 : 3;
    // The known clauses before the unknown one must be covered. With stops 0, 3, 5, 9 and c = 1,
    // if clause 1 is passed over and clause 2 is unknown, the answer is 5 - 3 = 2. If clause c
    // itself is unknown, it is 0.
    return stop[e] - s;
  }
  return stop[c + 1] - s;
}

// Answers 1 when the n characters are a word. It borrows the analyser's lookup buffer and mode:
// the mode is put back, but the buffer keeps this reading. n must leave room for the closing zero.
int CRecover::LookUp(const unsigned char* reading, int n) {
  if (m_pAnalysis == nullptr || n <= 0 || n >= static_cast<int>(sizeof m_pAnalysis->m_szLookYomi)) return 0;
  m_pAnalysis->DicGetInit();
  std::memcpy(m_pAnalysis->m_szLookYomi, reading, n);
  m_pAnalysis->m_szLookYomi[n] = 0;
  const short mode = m_pAnalysis->m_nLookMode;
  m_pAnalysis->m_nLookMode = kLookNochk;
  const int hit = m_pAnalysis->DicGet() == 1 ? 1 : 0;
  m_pAnalysis->m_nLookMode = mode;
  return hit;
}

// Finishes a conversion that left keys over: they are converted again as
// the end of the input, and what still forms nothing is kept as typed.
static void RomaKanaEndSet(CConvertEngine& ce, const unsigned char* keys, const unsigned char* keyAttr,
                           const unsigned char* keyIn, int count, unsigned char* out, unsigned char* attr,
                           unsigned char* in, short* produced, short* consumed, short* index) {
  if (*consumed >= count || *produced >= kOut) return;
  unsigned char o[kOut + 1] = {}, a[kOut + 1] = {}, f[kOut + 1] = {};
  short idx[kOut + 2] = {};
  short made = 0, used = 0;
  const int rest = count - *consumed;
  // The character produced last is passed as the one before, so that the second conversion
  // continues from the first.
  ce.RomaKanaEx(keys + *consumed, keyAttr + *consumed, keyIn + *consumed, static_cast<short>(rest | 0x8000), o, a,
                f, &made, &used, idx, *produced > 0 ? out[*produced - 1] : 0);
  for (int i = 0; i < made && *produced < kOut; ++i) {
    out[*produced] = o[i];
    attr[*produced] = a[i];
    in[*produced] = f[i];
    // The second conversion counts from its own first key, so the keys already consumed are added:
    // index 1 after 4 consumed keys becomes 5. This has to happen before *consumed is raised
    // below.
    index[*produced] = idx[i] == kInUnit ? kInUnit : static_cast<short>(idx[i] + *consumed);
    ++*produced;
  }
  *consumed = static_cast<short>(*consumed + used);
  // Each key still left becomes a character of its own, with its own attributes and key index.
  for (int k = *consumed; k < count && *produced < kOut; ++k) {
    out[*produced] = keys[k];
    attr[*produced] = keyAttr[k];
    in[*produced] = keyIn[k];
    index[*produced] = static_cast<short>(k);
    ++*produced;
  }
  *consumed = static_cast<short>(count);
}

// Looks for a word that starts at m_nNewCsr. It tries the longest run of keys first and drops one
// key at a time, so the longest acceptable word wins. Returns 1 once RomaRecover has put a word
// into the reading.
int CRecover::RecEijiWordChk(int min, unsigned char* area) {
  CConvertEngine& ce = *m_pEngine;
  ROMAKANA& work = *Work(area);
  const unsigned char* y = ce.pKanaString;
  const int len = ce.CurKanaLen, keyLen = ce.CurRomaLen;
  const int s = m_nNewCsr;
  // A word can only start at a character that begins a key run; inside a run there is no key to
  // start from.
  if (len > kLongestReading || s >= len || ce.pRomaAdjust[s] == -1) return 0;
  const int ks = KeyIndex(ce.pRomaAdjust[s]);
  int me = ks;
  if (min != 0) {
    if (min > kLongestWord) return 0;
    // Turns the minimum from characters into a key. With s = 4 and min = 3 it takes character 6,
    // or the next one that begins a run; if that one starts at key 9, no run ending before key 9
    // is tried.
    int p = s + min - 1;
    while (p < len && ce.pRomaAdjust[p] == -1) ++p;
    if (p >= len) return 0;
    me = KeyIndex(ce.pRomaAdjust[p]);
  }
  int e = s;
  while (e < len && e < s + 15 && !IsYomiNG(y[e])) ++e;
  if (e == s) return 0;
  // The end must not split a character group made by one key run, so it moves on to the next run;
  // the last key is the one before that run.
  int q = e;
  while (q < len && ce.pRomaAdjust[q] == -1) ++q;
  int ke = (q < len ? KeyIndex(ce.pRomaAdjust[q]) : keyLen) - 1;
  if (ke < me) return 0;
  int answer = 0;
  // The run keeps at least two keys, because ke stays above ks.
  for (; ke > ks; --ke) {
    // A run that ends where a character begins converts to what is there.
    bool begins = ke + 1 == keyLen;
    for (int p = s; p < len && !begins; ++p) {
      if (ce.pRomaAdjust[p] == -1 || KeyIndex(ce.pRomaAdjust[p]) != ke + 1) continue;
      // A small tsu from a doubled consonant has the first of the two keys to itself. For "tta"
      // with the tsu at key 0 and the next character at key 1, a run ending at key 0 still cuts
      // the typed syllable, so it is tried.
      const bool afterTsu = p > 0 && y[p - 1] == kSmallTu && ce.pRomaAdjust[p - 1] != -1 &&
                            KeyIndex(ce.pRomaAdjust[p - 1]) == ke;
      if (!afterTsu) begins = true;
    }
    if (!begins) {
      short produced = 0, consumed = 0;
      const int n = ke - ks + 1;
      work.KeyIndex[0] = 0;
      // The count goes in without the 0x8000 bit, so keys that form no syllable yet may be left
      // over; the branches below deal with them.
      ce.RomaKanaEx(ce.pRomaString + ks, work.KeyAttr + ks, work.KeyInAttr + ks, static_cast<short>(n), work.Yomi,
                    work.Attr, work.InAttr, &produced, &consumed, work.KeyIndex, s > 0 ? y[s - 1] : 0);
      const int left = n - consumed;
      const unsigned char lastKey = ce.pRomaString[ke];
      // A single n left at the end stays a letter, unless more than two characters were produced
      // and one of them is a letter; then it becomes kN. After one kana, as in "sun", it stays n.
      if (left == 1 && (lastKey == 'n' || lastKey == 'N') && produced < kOut) {
        bool letter = false;
        for (int i = 0; i < produced; ++i) letter = letter || IsAsciiLetter(work.Yomi[i]);
        work.Yomi[produced] = produced > 2 && letter ? static_cast<unsigned char>(kN) : lastKey;
        work.Attr[produced] = work.KeyAttr[ke];
        work.InAttr[produced] = work.KeyInAttr[ke];
        work.KeyIndex[produced] = static_cast<short>(n - 1);
        ++produced;
      } else if (left > 0) {
        RomaKanaEndSet(ce, ce.pRomaString + ks, work.KeyAttr + ks, work.KeyInAttr + ks, n, work.Yomi, work.Attr,
                       work.InAttr, &produced, &consumed, work.KeyIndex);
      }
      const int m = produced;
      bool look = m > 1 && m <= kLongestWord;
      // Two characters are little evidence, so they are looked up only when neither is kana, or
      // when the word opens the reading and its first code is kN or lies in 0xA6 to 0xAF.
      if (look && m <= 2) {
        const bool noKana = !IsKana(work.Yomi[0]) && !IsKana(work.Yomi[1]);
        const bool start = s == 0 && (work.Yomi[0] == kN || (work.Yomi[0] >= 0xA6 && work.Yomi[0] <= 0xAF));
        look = noKana || start;
      }
      // A run containing a character with the kFixed attribute is not looked up.
      for (int i = 0; look && i < m; ++i) look = !(work.Attr[i] & kFixed);
      // The lookup comes first because RomaRecover changes the reading. If RomaRecover refuses,
      // shorter runs are still tried. After a success the loop must end, since len and the key
      // positions were taken from the old reading.
      if (look && LookUp(work.Yomi, m) && RomaRecover(s, m, ks, ke, area)) {
        answer = 1;
        break;
      }
    }
    if (ke - 1 < me) break;
  }
  if (m_pAnalysis != nullptr) m_pAnalysis->DicGetInit();
  return answer;
}

// Replaces the reading from s on: the n characters of the word, made from keys ks to ke, then the
// remaining keys converted anew. The keys themselves do not change. Returns 0 with the old reading
// in place when the word cannot be kept.
int CRecover::RomaRecover(int s, int n, int ks, int ke, unsigned char* area) {
  CConvertEngine& ce = *m_pEngine;
  ROMAKANA& work = *Work(area);
  const int oldLen = ce.CurKanaLen, keyLen = ce.CurRomaLen;
  unsigned char saved[kYomiMax + 1] = {};
  std::memcpy(saved, ce.pKanaString, oldLen);
  // The rest of the keys converted again behind the word.
  unsigned char o[kOut + 1] = {}, a[kOut + 1] = {}, f[kOut + 1] = {};
  short idx[kOut + 2] = {};
  short made = 0, used = 0;
  const int rest = keyLen - ke - 1;
  if (rest > 0) {
    unsigned char keyAttr[kKeyMax + 1] = {}, keyIn[kKeyMax + 1] = {};
    std::memcpy(keyAttr, work.KeyAttr + ke + 1, rest);
    std::memcpy(keyIn, work.KeyInAttr + ke + 1, rest);
    // The word's last character is passed as context for what follows it.
    ce.RomaKanaEx(ce.pRomaString + ke + 1, keyAttr, keyIn, static_cast<short>(rest), o, a, f, &made, &used, idx,
                  work.Yomi[n - 1]);
    if (used < rest) RomaKanaEndSet(ce, ce.pRomaString + ke + 1, keyAttr, keyIn, rest, o, a, f, &made, &used, idx);
  }
  const int newLen = s + n + made;
  // Tested before the first write, so nothing needs undoing here. The text kept before the current
  // reading counts too: with PreKanaLen 20 the new reading may have at most 180 characters.
  if (newLen > std::min(kYomiMax, kYomiMax - ce.PreKanaLen) || m_nInfCnt >= kRecords) return 0;
  std::memcpy(ce.pKanaString + s, work.Yomi, n);
  std::memcpy(ce.pKanaString + s + n, o, made);
  ce.pKanaString[newLen] = 0;
  ce.CurKanaLen = static_cast<short>(newLen);
  // The step is recorded against the reading the pass started from.
  const int srcPos = s + n - 1 + (m_pSrc->YomiLen - oldLen);
  bool keep = RecSetInf(static_cast<short>(srcPos), static_cast<short>(s + n - 1), REC_INF::kEiji, 0,
                        static_cast<short>(n), static_cast<short>(newLen - oldLen)) != 0;
  if (!keep) m_bInfFail = 1;
  // A refused word has its step filled in already, but m_nInfCnt is raised only further down, so
  // the step is not counted.
  if (keep && n <= 2 && IsEijiException(s + n, made, idx)) keep = false;
  if (!keep) {
    // Only the text and its length have been changed so far, so restoring these two is enough. Key
    // indexes, attributes, marks and stops are written only once the word is kept.
    std::memcpy(ce.pKanaString, saved, oldLen);
    ce.pKanaString[oldLen] = 0;
    ce.CurKanaLen = static_cast<short>(oldLen);
    return 0;
  }
  ++m_nInfCnt;
  for (int i = 0; i < n; ++i) {
    // Back to positions in the engine's key buffer: index 2 in a run starting at key 6 becomes 8.
    // The characters behind the word add ke + 1 instead.
    ce.pRomaAdjust[s + i] =
        work.KeyIndex[i] == kInUnit ? static_cast<short>(-1) : static_cast<short>(work.KeyIndex[i] + ks);
    ce.pKanaAttribute[s + i] = work.Attr[i];
    if (ce.pKanaReadSource != nullptr) ce.pKanaReadSource[s + i] = work.InAttr[i];
  }
  for (int i = 0; i < made; ++i) {
    ce.pRomaAdjust[s + n + i] = idx[i] == kInUnit ? static_cast<short>(-1) : static_cast<short>(idx[i] + ke + 1);
    ce.pKanaAttribute[s + n + i] = a[i];
    if (ce.pKanaReadSource != nullptr) ce.pKanaReadSource[s + n + i] = f[i];
  }
  // The entry behind the last character holds the key count and so closes the last key run.
  ce.pRomaAdjust[newLen] = static_cast<short>(keyLen);
  SetRomaRecAtr(s, n);
  ModifyStopTbl(s + n + 1);
  return 1;
}

// Answers 1 when a word of at most two characters has to be refused because of the text behind it.
// `index` belongs to that text, with entry 0 for the first character after the word.
int CRecover::IsEijiException(int start, int count, const short* index) {
  const CConvertEngine& ce = *m_pEngine;
  const unsigned char* y = ce.pKanaString + start;
  int r = 0;
  while (r < count && start + r < ce.CurKanaLen && !IsYomiNG(y[r])) ++r;
  // Two or fewer usable characters behind the word are too few to judge by, so the word is
  // accepted.
  if (r <= 2) return 0;
  r = std::min(r, 32);
  // A word of one or two letters stays letters only when a dictionary
  // word of three characters or more begins what follows it.
  for (int m = 3; m <= r; ++m) {
    // A prefix must not end inside a group that shares keys, so such lengths are skipped. The test
    // of m against r comes first and keeps index[m] within the converted characters.
    const bool runStart = m >= r || index[m] != kInUnit;
    if (runStart && LookUp(y, m)) return 0;
  }
  return 1;
}

// The marks are indexed by position in the new reading. Later words of the pass start behind this
// one, so marks already set keep their places.
void CRecover::SetRomaRecAtr(int position, int n) {
  if (m_pEijiMark == nullptr) return;
  for (int i = position; i < std::min(position + n, kYomiMax + 1); ++i) m_pEijiMark[i] = 1;
}

void CRecover::ModifyStopTbl(int from) {
  CConvertEngine& ce = *m_pEngine;
  const CONV_STATE& src = *m_pSrc;
  const int a = ce.CurKanaLen, b = src.YomiLen;
  if (a == b) return;
  int ea = a, eb = b;
  // Walks back from both ends over the tail that the new reading and the source share. `from`
  // keeps the walk from running back into the word.
  while (ea > from && eb > from && ce.pKanaString[ea - 1] == src.Yomi[eb - 1]) {
    --ea;
    --eb;
  }
  const int diff = a - b;
  for (int i = 0; i <= ce.CurBunsetuNum; ++i) {
    if (ce.pKanaStopTbl[i] > eb - 1) ce.pKanaStopTbl[i] = static_cast<short>(ce.pKanaStopTbl[i] + diff);
  }
}

// Goes through the clauses from the pass's start position, using the jump checks to choose where
// RecEijiWordChk is tried. One call can recover several words. When clauses were searched without
// a hit, the state saved in m_pSave is put back.
int CRecover::RecEijiCore(unsigned char* area) {
  CConvertEngine& ce = *m_pEngine;
  if (IsEijiChecked()) return 0;
  // Entry c of the stop table is where clause c starts, so this finds the first clause that does
  // not start before m_nStartPos.
  int c = 0;
  while (c < ce.CurBunsetuNum && ce.pKanaStopTbl[c] < m_nStartPos) ++c;
  if (c >= ce.CurBunsetuNum || !RecEijiChkAvail(static_cast<short>(c))) return 0;
  if (c >= pRecChg->RecBunCnt) {
    RecSetPopConvState(m_pSave);
    return 0;
  }
  bool found = false;
  for (; c < pRecChg->RecBunCnt && c < ce.CurBunsetuNum; ++c) {
    const int start = ce.pKanaStopTbl[c];
    // Once the clause lies behind the last suspicious position, the checks run again from here; if
    // they find nothing more, the search ends.
    if (start > ce.RecJumpPos && !RecEijiChkAvail(static_cast<short>(c))) break;
    if (!RecIsPossibleEiji(static_cast<short>(start))) continue;
    // RecEijiWordChk takes its start from this cursor, so it must be set before the call.
    m_nNewCsr = static_cast<short>(start);
    if (!RecEijiWordChk(GetEijiYomiLenMin(static_cast<short>(c)), area)) continue;
    found = true;
    // RomaRecover raised the count for this word, so the newest record is the word's own.
    const REC_INF* word = m_pInf[m_nInfCnt - 1];
    // The search resumes behind the next character that IsYomiNG rejects, so the text directly
    // following the word is not searched again. If there is no such character, the pass is
    // finished.
    int p = word->NewPos + word->NewLen;
    while (p < ce.CurKanaLen && !IsYomiNG(ce.pKanaString[p])) ++p;
    if (p >= ce.CurKanaLen) return 1;
    while (c + 1 < ce.CurBunsetuNum && ce.pKanaStopTbl[c + 1] <= p) ++c;
    // The word changed the reading and the stops, so the snapshot and the jump position are
    // renewed before the loop moves to the next clause. Finding nothing there still leaves the
    // words already recovered in place.
    if (c + 1 < ce.CurBunsetuNum && !RecEijiChkAvail(static_cast<short>(c + 1))) return 1;
  }
  if (found) return 1;
  RecSetPopConvState(m_pSave);
  return 0;
}
