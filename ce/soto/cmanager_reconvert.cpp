// CManager: reconversion of text in the host's document and the document
// feed (requests 290 to 293).
//
// The host cuts the text around the cursor into units (a notation, a
// reading and a part-of-speech code each) and hands them over as one
// reading string, one notation string and two offset arrays. Request 290
// chooses the range to reconvert around the cursor, converts it with up to
// two independent words of context before it, commits the context clauses
// and reports the range it kept; request 291 sets a reconverted text with
// its candidates, 292 gives the current clause another reading, and 293
// (sent after the first typed character of a new composition) converts and
// commits the clause before the cursor and keeps the clause after it as
// following context.
//
// Every unit array is checked before use: the offsets start at 0, rise
// strictly and stay within the lengths the host gives; anything else is
// refused with the answer words zeroed.
#include <cstring>
#include <vector>

#include "ce/convert_engine.h"
#include "ce/naka/link_mrp.h"
#include "ce/soto/cmanager.h"

namespace {

constexpr WORD kRefused = QUIBCE_ARG_REFUSED;
// A reconverted range holds at most this many notation units and reading
// bytes.
constexpr int kRangeUnits = 100;
// Both limits match what CnvFake accepts: 200 reading bytes, and 200 notation bytes, which are 100
// units. A longer range would make it return 0 with no composition set.
constexpr int kRangeReading = 200;
// Guide messages of a refused exact request: the range does not end where
// the selection does, or the reading there is unusable.
constexpr short kMsgRangeEnd = 20;
constexpr short kMsgBadReadingSel = 21;
constexpr short kMsgBadReading = 22;

// The upper group, 392 to 414, gets extra treatment in CheckReConvertString when its reading
// contains a blank.
bool Independent(short code) { return (code >= 1 && code <= 78) || (code >= 392 && code <= 414); }
bool NotationSpace(WCHAR c) { return c == 0x0020 || c == 0x3000; }
bool Control(WCHAR c) { return c < 0x0020; }
bool ReadingInvalid(unsigned char b) { return CConvertEngine::GetYomiCharKindA(b) == 0; }

// The clause tables of the editable part, through the engine's current-part
// pointers.
const short* KanaStops(const CConvertEngine* ce) {
  // Either way index 0 is the first clause after the committed context, so callers count clauses
  // and reading bytes from there.
  return ce->pKanaStopTbl != nullptr ? ce->pKanaStopTbl : ce->KanaStopTbl + ce->PreBunsetuNum;
}
const short* MentionStops(const CConvertEngine* ce) {
  return ce->pMentionStopTbl != nullptr ? ce->pMentionStopTbl
                                        : ce->MentionStopTbl + ce->PreBunsetuNum;
}
const HTBL2* Words(const CConvertEngine* ce) {
  return ce->pWordInfo != nullptr ? ce->pWordInfo : ce->WordInfo + ce->PreBunsetuNum;
}

}  // namespace

// ---- The units of a request ---------------------------------------------------------

bool CManager::ReconvUnits::Load(QUIBCEPACKET* packet) {
  // The pointers are borrowed from the packet, not copied, so a write through reading or notation
  // changes the host's text. The fields are filled even when Sound fails; use them only after a
  // true result.
  readingLen = packet->wArg[1];
  notationLen = packet->wArg[2];
  count = packet->wArg[3];
  cursor = packet->wArg[4];
  selection = packet->wArg[5];
  reading = static_cast<unsigned char*>(packet->pArg[0]);
  notation = static_cast<WCHAR*>(packet->pArg[1]);
  ro = static_cast<const int32_t*>(packet->pArg[2]);
  no = static_cast<const int32_t*>(packet->pArg[3]);
  codes = static_cast<const int16_t*>(packet->pArg[4]);
  return Sound();
}

// The offset arrays hold count + 1 entries. Strict rising means no unit is empty: offsets 0, 2, 2
// are refused. Cursor, selection and the range of the codes are not checked here.
bool CManager::ReconvUnits::Sound() const {
  if (readingLen == 0 || notationLen == 0 || count == 0) return false;
  if (reading == nullptr || notation == nullptr || ro == nullptr || no == nullptr ||
      codes == nullptr) {
    return false;
  }
  if (ro[0] != 0 || no[0] != 0) return false;
  for (int i = 0; i < count; ++i) {
    if (ro[i + 1] <= ro[i] || no[i + 1] <= no[i]) return false;
  }
  // The offsets index the texts: they stay within the given lengths.
  return ro[count] <= readingLen && no[count] <= notationLen;
}

bool CManager::ReconvUnits::AllSpaces(int unit) const {
  for (int i = no[unit]; i < no[unit + 1]; ++i) {
    if (!NotationSpace(notation[i])) return false;
  }
  return true;
}

bool CManager::ReconvUnits::HasSpace(int unit) const {
  for (int i = no[unit]; i < no[unit + 1]; ++i) {
    if (NotationSpace(notation[i])) return true;
  }
  return false;
}

int CManager::CheckReconvApiPack(QUIBCEPACKET* packet) {
  ReconvUnits u;
  return u.Load(packet) ? 1 : 0;
}

// ---- Unit searches ------------------------------------------------------------------

int CManager::GetCursorSyutaPos(int position, int count, const int32_t* offsets) {
  // A position on a boundary belongs to the unit after it: with offsets 0, 2, 5, position 1 gives
  // 0 and position 2 gives 1. Position 5 gives 2, the count, which is not a unit, so callers must
  // allow for that.
  for (int i = 0; i < count; ++i) {
    if (position < offsets[i + 1]) return i;
  }
  return count;
}

// Returns 1 only for an independent word strictly before k. With 0, out is merely a fallback (k
// itself, a later independent word, or 0), so a caller that ignores the result has to check out's
// range itself.
int CManager::GetPrevJirituPos(int k, int end, const int16_t* codes, int* out) {
  *out = 0;
  if (k <= 0) return 0;
  for (int i = k - 1; i >= 0; --i) {
    if (Independent(codes[i])) {
      *out = i;
      return 1;
    }
  }
  if (Independent(codes[k])) {
    *out = k;
    return 0;
  }
  const int last = (end == 0 ? 1 : end) - 1;
  for (int i = k < last ? k : last; i <= last; ++i) {
    if (Independent(codes[i])) {
      *out = i;
      return 0;
    }
  }
  return 0;
}

int CManager::GetNextJirituPos(int k, int end, const int16_t* codes, int* out) {
  for (int i = k + 1; i < end; ++i) {
    if (Independent(codes[i])) {
      *out = i;
      return 1;
    }
  }
  for (int i = k; i >= 0; --i) {
    if (Independent(codes[i])) {
      *out = i;
      return 0;
    }
  }
  *out = 0;
  return 0;
}

// Takes the longest run from start that fits both limits. If that falls short of end, it backs up
// to the last independent word inside the run, so the cut comes before a word. With notation
// offsets 0, 40, 80, 120 the run stops at unit 2, and the answer is 1 if unit 1 is independent. A
// first unit that is too long alone gives start, an empty range.
int CManager::GetRcnvEposLight(int start, int end, const int32_t* no, const int32_t* ro,
                               const int16_t* codes) {
  if (end - start > kRangeUnits) end = start + kRangeUnits;
  int i = start;
  for (int j = end; j > start; --j) {
    if (no[j] - no[start] <= kRangeUnits && no[j] <= no[end] &&
        ro[j] - ro[start] <= kRangeReading && ro[j] <= ro[end]) {
      i = j;
      break;
    }
  }
  if (i == end || i <= start + 1) return i;
  for (int j = i - 1; j > start; --j) {
    if (Independent(codes[j])) return j;
  }
  return i;
}

// Answers with a reading offset, not a unit. Forward, it is the first blank or unusable byte in
// units first to last - 1, or ro[last] when there is none. Backward, it is the last such byte, or
// ro[first] - 1 when there is none. Units whose notation is all spaces are skipped, since a blank
// reading is normal there.
int CManager::CheckMukouYomi(const ReconvUnits& u, int first, int last, int backward) {
  if (!backward) {
    for (int k = first; k < last; ++k) {
      if (u.AllSpaces(k)) continue;
      for (int i = u.ro[k]; i < u.ro[k + 1]; ++i) {
        if (u.reading[i] == 0x20 || ReadingInvalid(u.reading[i])) return i;
      }
    }
    return u.ro[last];
  }
  int answer = u.ro[last + 1] - 1;
  for (int k = last - 1; k >= first; --k) {
    if (!u.AllSpaces(k)) {
      for (int i = u.ro[k + 1] - 1; i >= u.ro[k]; --i) {
        if (u.reading[i] == 0x20 || ReadingInvalid(u.reading[i])) return i;
      }
    }
    answer = u.ro[k] - 1;
  }
  return answer;
}

// Turns a reading length into a number of clauses. With stops 0, 4, 10, a length of 4 gives 1 and
// returns 1; a length of 6 gives 2 and returns 0, rounded up to the clause that contains it. A
// length past the last stop gives the clause count and returns 0.
int CManager::IsSameQUIBReadKugiri(int n, int* out) {
  CConvertEngine* ce = m_pConvertEngine;
  const short* stops = KanaStops(ce);
  const int clauses = ce->CurBunsetuNum < CE_MAX_BUNSETU ? ce->CurBunsetuNum : int{CE_MAX_BUNSETU};
  for (int i = 0; i <= clauses; ++i) {
    if (stops[i] == n) {
      *out = i;
      return 1;
    }
    if (stops[i] > n) {
      *out = i < clauses ? i : clauses;
      return 0;
    }
  }
  *out = clauses;
  return 0;
}

// Passes units first to end - 1 as a single clause, which ReCnvProc then converts afresh. Reading
// lengths are in bytes; notation offsets are in units and are doubled to bytes here.
void CManager::SetCompositionFromSyuta(const ReconvUnits& u, int first, int end) {
  const short reading = static_cast<short>(u.ro[end] - u.ro[first]);
  const short notation = static_cast<short>((u.no[end] - u.no[first]) * sizeof(WCHAR));
  short kanaStops[2] = {0, reading}, hyokiStops[2] = {0, notation};
  ReCnvProc(reading, u.reading + u.ro[first], notation, u.notation + u.no[first], 1, kanaStops,
            hyokiStops);
}

// Here a is the first unit after the kept composition and n the conversion's clause that follows
// it. Out and the flag are preset to "no following text", so an early return leaves a valid
// answer.
int CManager::SetDocFeedSfixInfo(const ReconvUnits& u, int a, int end, int n, int* out) {
  CConvertEngine* ce = m_pConvertEngine;
  *out = a;
  m_sfixFlag = 0;
  const int at = ce->PreBunsetuNum + n;
  const bool linked = n >= 0 && n < ce->CurBunsetuNum && at < CE_MAX_BUNSETU &&
                      ce->CatStatetbl[at] != 0 && (ce->CatPostbl[at] & 0x0C) != 0;
  if (!((n == 0 && ce->CurBunsetuNum != 0) || linked)) return 0;
  const short* kanaStops = KanaStops(ce);
  const short* mentionStops = MentionStops(ce);
  const unsigned char* kana = ce->pKanaString != nullptr ? ce->pKanaString : ce->KanaString;
  const unsigned char* mention =
      ce->pMentionString != nullptr ? ce->pMentionString : ce->MentionString;
  // The clause, located in the engine's buffers, must lie inside them.
  const long readStart = (kana - ce->KanaString) + kanaStops[n];
  const int readLen = kanaStops[n + 1] - kanaStops[n];
  const long noteStart = (mention - ce->MentionString) + mentionStops[n];
  const int noteBytes = mentionStops[n + 1] - mentionStops[n];
  if (readLen < 0 || readLen > kSfixReading || noteBytes < 0 || noteBytes > kSfixNotation * 2 ||
      readStart < 0 || readStart + readLen > CE_MAX_KANA || noteStart < 0 ||
      noteStart + noteBytes > CE_MAX_KANA) {
    return 0;
  }
  std::memcpy(m_sfixYomi, ce->KanaString + readStart, readLen);
  m_sfixYomi[readLen] = 0;
  std::memcpy(m_sfixHyoki, ce->MentionString + noteStart, noteBytes);
  const int units = noteBytes / 2;
  m_sfixHyoki[units] = 0;
  m_sfixYomiLen = static_cast<short>(readLen);
  m_sfixHyokiLen = static_cast<short>(units * 2);
  // The clause is the host's following text, or the start of it.
  if (u.no[end] - u.no[a] < units) return 0;
  // The conversion may have changed the notation; a clause that no longer equals the host's text
  // is not reported. The flag then stays 0 and ReconvAnswer gives length 0, although the buffer
  // has been filled.
  if (std::memcmp(m_sfixHyoki, u.notation + u.no[a], units * sizeof(WCHAR)) != 0) return 0;
  // Rounds up to a whole unit: with units of 2 and 3 characters after a, a clause of 3 characters
  // ends after the second unit.
  int k = a;
  while (k < end && u.no[k] - u.no[a] < units) ++k;
  *out = k;
  m_sfixFlag = 1;
  return 1;
}

// ---- Answers --------------------------------------------------------------------------------

void CManager::ReconvAnswer(QUIBCEPACKET* packet) {
  CConvertEngine* ce = m_pConvertEngine;
  // The two pointers are set whatever the state; words 12 and 13, counted in characters, tell the
  // host whether there is text behind them. The pointers refer to live buffers, not copies.
  for (int w = 6; w <= 13; ++w) packet->wArg[w] = 0;
  packet->pArg[5] = ce != nullptr ? ce->DEC_MentionString : nullptr;
  packet->pArg[6] = m_sfixHyoki;
  if (ce != nullptr && ce->PreKakuFlg) {
    packet->wArg[12] = static_cast<WORD>(ce->DecHyokiLen / 2);
  }
  if (m_sfixFlag) packet->wArg[13] = static_cast<WORD>(m_sfixHyokiLen / 2);
}

void CManager::ReconvRefuse(QUIBCEPACKET* packet, int switched, BYTE kind, short message) {
  ReconvAnswer(packet);
  // ReconvAnswer may have filled these two from a committed context or a following clause, and a
  // refusal must report neither.
  packet->wArg[12] = packet->wArg[13] = 0;
  packet->wArg[0] = kRefused;
  // Undoes the mode change made by CheckReConvertString. Kind holds the low seven bits of the
  // typing shift from before; the top bit is kept as it is now.
  if (switched) {
    m_inputMachine = 2;
    m_modeRedisplay = 1;
    statusInit();
    m_typingShift = static_cast<signed char>((m_typingShift & 0x80) | kind);
    m_reconvSwitched = 0;
  }
  // Cleared before emeseg is called, so that the change bits raised by the message itself survive,
  // limited to 0x0680.
  m_uiRequest[0] = m_uiRequest[1] = 0;
  m_changeBits = 0;
  m_guideSel &= 0x00FF;
  if (message != 0) {
    emeseg(message);
    m_changeBits &= 0x0680;
  }
}

// ---- Request 290 ----------------------------------------------------------------------------

void CManager::CheckReConvertString(QUIBCEPACKET* packet, unsigned short exactFlag) {
  CConvertEngine* ce = m_pConvertEngine;
  ReconvUnits u;
  const bool exact = exactFlag != 0;
  int switched = 0;
  BYTE kind = 0;
  if (ce == nullptr || !u.Load(packet)) {
    ReconvRefuse(packet, 0, 0, 0);
    return;
  }
  // Half-width direct input reconverts in kanji input.
  if (m_inputState == 3) {
    m_inputMachine = 1;
    m_modeRedisplay = 1;
    kind = static_cast<BYTE>(m_typingShift & 0x7F);
    m_typingShift = static_cast<signed char>(m_typingShift & 0x80);
    statusInit();
    // Stays set after success: SetReConvertString finishes the mode change when it finds this flag
    // and then clears it.
    m_reconvSwitched = 1;
    switched = 1;
  }
  auto refuse = [&](short message) { ReconvRefuse(packet, switched, kind, message); };
  if (m_inputState != 1) return refuse(0);

  const int count = u.count;
  const int32_t* ro = u.ro;
  const int32_t* no = u.no;
  int c = u.cursor, s = u.selection, limit = count;
  bool moved = false;
  // A cursor past the text falls back to the start of the last unit, but only when the request is
  // not exact.
  if (c >= no[count]) {
    if (exact) return refuse(0);
    c = no[count - 1];
    moved = true;
  } else if (c + s > no[count]) {
    if (exact) return refuse(0);
    s = no[count] - c;
  } else if (exact) {
    // An exact request must end on a unit boundary. With offsets 0, 2, 5, 7 and the cursor at 2, a
    // selection of 3 ends at 5 and sets limit to 2; a selection of 2 ends at 4 and is refused.
    int j = count;
    while (j >= 1 && no[j] != c + s) --j;
    if (j < 1) return refuse(0);
    limit = j;
  }
  // Kept because c may move back a unit below, while the clauses to keep are chosen from the place
  // the host gave.
  const int cursor3 = c;
  const bool exactSel = exact && s > 0;

  // The unit of the cursor; a cursor at a line end takes the line before.
  int unit = GetCursorSyutaPos(c, count, no);
  int lineStart = 0;
  if (!exactSel) {
    for (int k = unit; k >= 1; --k) {
      if (Control(u.notation[no[k - 1]])) {
        lineStart = k;
        break;
      }
    }
    // The cursor stands on a line break that follows text: the unit before becomes the target and
    // the break ends the range. As unit is at least 1, c - 1 is a valid index.
    if (unit >= 1 && Control(u.notation[c]) && !Control(u.notation[c - 1])) {
      limit = unit;
      c = no[unit - 1];
      unit -= 1;
    }
  }
  if (u.reading[ro[unit]] == 0x20 && !u.AllSpaces(unit)) {
    return refuse(s > 0 ? kMsgBadReadingSel : kMsgBadReading);
  }

  // The target unit and the start of the context before it.
  int t, start;
  if (exactSel) {
    start = t = unit;
  } else {
    t = 0;
    // Picks the last independent word that starts at or before the cursor; t stays 0 when there is
    // none.
    for (int k = 0; k < limit && no[k] <= c; ++k) {
      if (Independent(u.codes[k])) t = k;
    }
    bool sp = false;
    if (u.codes[t] >= 392 && u.codes[t] <= 414) {
      for (int i = ro[t]; i < ro[t + 1]; ++i) sp = sp || u.reading[i] <= 0x20;
    }
    const bool as = u.AllSpaces(t) && (t == 0 || !u.HasSpace(t - 1));
    // A word with a blank in its reading cannot be the target, so the range begins after it and
    // takes no context across it.
    if (sp && !as) {
      t = t + 1;
      start = t;
    } else if (Independent(u.codes[t])) {
      // The cursor sits exactly at the start of a space unit: the unit before the space is taken
      // and the space ends the range. The lineStart test keeps this from reaching back over a line
      // break.
      if (sp && t > lineStart && as && !moved && no[t] >= c) {
        limit = t;
        t = t - 1;
      }
      start = t;
      int p = 0;
      if (GetPrevJirituPos(t, limit, u.codes, &p)) {
        start = p;
        int q = 0;
        if (GetPrevJirituPos(p, limit, u.codes, &q)) start = q;
      }
      // A bad byte in the context drops all of it. One at exactly ro[start] passes here and is
      // caught by the forward check below.
      if (CheckMukouYomi(u, start, t, 1) > ro[start]) start = t;
    } else {
      start = t = unit;
    }
  }
  if (t >= limit) return refuse(0);

  int end = GetRcnvEposLight(start, limit, no, ro, u.codes);
  if (s > 0 && no[end] < c + s && start != t) {
    start = t;
    end = GetRcnvEposLight(t, end, no, ro, u.codes);
  }
  if (exactSel && end != limit) return refuse(kMsgRangeEnd);

  int j = CheckMukouYomi(u, start, end, 0);
  // The first bad byte lies in the context, so the context goes and the target is checked on its
  // own.
  if (start != t && j < ro[t]) {
    start = t;
    j = CheckMukouYomi(u, t, end, 0);
  }
  int f = end;
  if (j < ro[end]) {
    // A unit that starts with the bad byte is left out, but one with the byte further in is kept.
    // With reading offsets 0, 4, 10, a bad byte at 4 gives f = 1 and one at 6 gives f = 2; the
    // loops below then blank the unusable bytes.
    f = start;
    while (f < end && ro[f] < j) ++f;
    if (exactSel && f != limit) return refuse(kMsgBadReadingSel);
    for (int i = ro[start]; i < ro[f]; ++i) {
      if (ReadingInvalid(u.reading[i])) u.reading[i] = 0x20;
    }
    for (int i = no[start]; i < no[f]; ++i) {
      if (Control(u.notation[i])) u.notation[i] = 0x20;
    }
  }
  if (f == start) return refuse(0);

  // Convert with the context; its clauses are committed when they end on
  // a clause boundary of the conversion, else it is converted without.
  for (;;) {
    // An earlier pass or request may have left committed context, which must be gone before the
    // new text is set.
    SetPreKakuFlg(0);
    SetbDocFeedAddMode(0);
    SetCompositionFromSyuta(u, start, f);
    const int context = ro[t] - ro[start];
    if (context == 0) break;
    // The first clause runs over the border between context and target, for example context 4 with
    // a first clause of 6. They cannot be parted, so the target is moved back to take in the
    // context.
    if (context < KanaStops(ce)[1]) {
      t = start;
      break;
    }
    int n = 0;
    // The context ends on a clause border, so its n clauses are committed and the remaining
    // clauses start at unit t.
    if (IsSameQUIBReadKugiri(context, &n)) {
      KakuteiBun(static_cast<short>(n));
      break;
    }
    int p = 0;
    GetPrevJirituPos(t, f, u.codes, &p);
    // No border at the target: the nearest independent word before it is tried, which makes the
    // target longer and the context shorter.
    if (p > start && p < t && IsSameQUIBReadKugiri(ro[p] - ro[start], &n)) {
      t = p;
      KakuteiBun(static_cast<short>(n));
      break;
    }
    // Without context the next pass leaves at the zero test, so the loop runs at most twice.
    start = t;
    f = GetRcnvEposLight(t, f, no, ro, u.codes);
  }

  // The clauses that stay in the composition.
  const int k = f - t;
  int n = 1;
  if (s > 0) {
    // Measured in characters from the start of the target to the end of the selection: target at
    // 4, cursor at 6 and selection 3 give 5.
    const int selected = s + (no[t] < cursor3 ? cursor3 - no[t] : 0);
    int g = t + k;
    for (int i = t; i < t + k; ++i) {
      if (no[i + 1] - no[t] >= selected) {
        g = i + 1;
        break;
      }
    }
    int length = ro[g] - ro[t];
    while (length > ce->CurKanaLen && g > t + 1) {
      --g;
      length = ro[g] - ro[t];
    }
    IsSameQUIBReadKugiri(length, &n);
    // The last clause is dropped when it carries bit 0x04 in the top byte of TangoNo, a bit that
    // the plain clauses set by CnvFake also have. At least one clause stays.
    if (n >= 2 && n - 1 < CE_MAX_BUNSETU && ((Words(ce)[n - 1].TangoNo >> 24) & 0x04)) --n;
  } else {
    const int cu = GetCursorSyutaPos(cursor3, f, no);
    const int length = ro[cu < f ? cu + 1 : f] - ro[t];
    // Without a selection, clauses are kept up to the end of the cursor's unit; if that lies
    // within the first clause, n stays 1.
    if (length > KanaStops(ce)[1]) IsSameQUIBReadKugiri(length, &n);
  }
  if (n < 0) n = 0;
  if (n > CE_MAX_BUNSETU) n = CE_MAX_BUNSETU;
  // Only the length is cut. The clause count and stop tables still describe the whole conversion,
  // and SetDocFeedSfixInfo needs them to read clause n.
  ce->CurKanaLen = KanaStops(ce)[n];
  int h = t + k;
  // Converts the kept reading length back to units, rounding up: with unit starts 0, 3, 6 and a
  // length of 6, h is two units after t.
  for (int i = t; i < t + k; ++i) {
    if (ro[i] - ro[t] >= ce->CurKanaLen) {
      h = i;
      break;
    }
  }
  int after = h;
  SetDocFeedSfixInfo(u, h, t + k, n, &after);
  quibFlash();
  if (exactSel && h != limit) return refuse(kMsgRangeEnd);

  ReconvAnswer(packet);
  // Words 6 and 7 are a position and length in characters; words 8 to 11 are unit numbers, with 9
  // a count of units.
  packet->wArg[6] = static_cast<WORD>(no[t]);
  packet->wArg[7] = static_cast<WORD>(no[h] - no[t]);
  packet->wArg[8] = static_cast<WORD>(t);
  packet->wArg[9] = static_cast<WORD>(h - t);
  packet->wArg[10] = static_cast<WORD>(start);
  packet->wArg[11] = static_cast<WORD>(after);
  // After a mode switch the pending requests and change bits are left standing.
  if (!switched) {
    m_uiRequest[0] = m_uiRequest[1] = 0;
    m_changeBits = 0;
  }
}

// ---- Requests 291 and 292 -------------------------------------------------------------------

void CManager::SetReConvertString(QUIBCEPACKET* packet, unsigned short /*a*/) {
  const WORD readingLen = packet->wArg[1], notationLen = packet->wArg[2];
  const auto* reading = static_cast<const unsigned char*>(packet->pArg[0]);
  const auto* notation = static_cast<const WCHAR*>(packet->pArg[1]);
  if ((m_inputState != 1 && m_inputState != 2) || readingLen == 0 || notationLen == 0 ||
      reading == nullptr || notation == nullptr) {
    packet->wArg[0] = kRefused;
    return;
  }
  if (m_reconvSwitched) {
    modmsg();
    const short expected = GetExpectInputModeKanaState();
    if (expected == 1) AutoKanaLock(16);
    if (expected == 0) AutoKanaLock(32);
    m_reconvSwitched = 0;
  }
  // Longer texts are cut to the member buffers, which keep one more element for the terminator.
  const int r = readingLen < kReconvReading ? readingLen : kReconvReading;
  const int n = notationLen < kReconvNotation ? notationLen : kReconvNotation;
  for (int i = 0; i < r; ++i) {
    m_reconvYomi[i] = ReadingInvalid(reading[i]) ? 0x20 : reading[i];
  }
  m_reconvYomi[r] = 0;
  for (int i = 0; i < n; ++i) m_reconvHyoki[i] = Control(notation[i]) ? 0x20 : notation[i];
  m_reconvHyoki[n] = 0;
  // Both lengths must be set before ReCnvCandProc, which compares the matched candidate with
  // m_reconvHyokiLen. CnvReadAny later reads m_reconvHyoki again, so the copy has to outlast this
  // request.
  m_reconvYomiLen = static_cast<short>(r);
  m_reconvHyokiLen = static_cast<short>(n * sizeof(WCHAR));
  if (m_inputState == 2) quibFlash();
  short kanaStops[2] = {0, m_reconvYomiLen}, hyokiStops[2] = {0, m_reconvHyokiLen};
  ReCnvCandProc(m_reconvYomiLen, m_reconvYomi, m_reconvHyokiLen, m_reconvHyoki, 1, kanaStops,
                hyokiStops, packet->wArg[10]);
  m_reconvFlag = 1;
  // Makes a later CnvReadAny look for the host's notation among the candidates of the new reading.
  m_reCnvFlg = 1;
}

void CManager::SetChangeRead(QUIBCEPACKET* packet, unsigned short a) {
  const WORD length = packet->wArg[1];
  auto* reading = static_cast<unsigned char*>(packet->pArg[0]);
  if (reading == nullptr || length > CE_MAX_KANA) {
    packet->wArg[0] = kRefused;
    return;
  }
  // Any mode other than the redo's 0x2000 is treated as a plain reading change. A zero length
  // reaches CnvReadAny, which returns with nothing changed.
  CnvReadAny(static_cast<short>(a), static_cast<short>(length), reading);
}

// ---- Request 293 ----------------------------------------------------------------------------

void CManager::SetDocumentFeedString(QUIBCEPACKET* packet, unsigned short /*a*/) {
  CConvertEngine* ce = m_pConvertEngine;
  ReconvUnits u;
  // The answer is prepared before the checks, so a refusal already has its words zeroed.
  ReconvAnswer(packet);
  packet->wArg[12] = packet->wArg[13] = 0;
  if (ce == nullptr || !u.Load(packet) || m_inputState != 2 || m_editState != kEditReading) {
    packet->wArg[0] = kRefused;
    return;
  }
  // Acts only when exactly one character has been typed, either still pending or already in the
  // romaji string. It is saved as a key first because CnvFake clears the composition; KanTransMain
  // enters it again behind the committed clause.
  if (m_pendingRoma + ce->CurRomaLen == 1) {
    // The typed character, rebuilt as its key.
    const bool pending = m_pendingRoma == 1;
    const unsigned char byte = pending ? m_ibuf[0] : ce->RomaString[ce->PreRomaLen];
    const unsigned char flags = pending ? m_ibufSrc[0] : ce->KanaAttribute[ce->PreKanaLen];
    WORD key = byte;
    if (flags & 0x01) key |= 0x4000;
    if (flags & 0x02) key |= QUIBCE_KEY_SHIFT;
    if (flags & 0x04) key |= 0x0200;

    // Terminated copies of the texts, with unusable reading bytes and
    // control characters as spaces.
    std::vector<unsigned char> reading(u.reading, u.reading + u.readingLen);
    reading.push_back(0);
    std::vector<WCHAR> notation(u.notation, u.notation + u.notationLen);
    notation.push_back(0);
    for (int i = 0; i < u.readingLen; ++i) {
      if (ReadingInvalid(reading[i])) reading[i] = 0x20;
    }
    for (int i = 0; i < u.notationLen; ++i) {
      if (Control(notation[i])) notation[i] = 0x20;
    }
    std::vector<int> ro(u.ro, u.ro + u.count + 1), no(u.no, u.no + u.count + 1);
    std::vector<WORD> codes(u.codes, u.codes + u.count);

    CLinkMrp builder(m_pAnalysis);
    SetPreKakuFlg(0);
    SetbDocFeedAddMode(0);
    int rs = 0, rl = 0, ns = 0, nl = 0;
    HTBL2* record = nullptr;
    // Argument -1 asks for the clause before the cursor. The ranges that come back are checked
    // before they are used as offsets into the copies; rs and rl are bytes, ns and nl characters.
    if (builder.CreateBunsetu(notation.data(), reading.data(), u.count, u.cursor, no.data(),
                              ro.data(), codes.data(), -1, rs, rl, ns, nl, record) &&
        record != nullptr && rs >= 0 && rl > 0 && rs + rl <= u.readingLen && ns >= 0 && nl > 0 &&
        ns + nl <= u.notationLen && rl <= CE_MAX_KANA && nl * 2 <= CE_MAX_KANA) {
      short kanaStops[2] = {0, static_cast<short>(rl)};
      short hyokiStops[2] = {0, static_cast<short>(nl * 2)};
      CnvFake(static_cast<short>(rl), reading.data() + rs, static_cast<short>(nl * 2),
              notation.data() + ns, 1, kanaStops, hyokiStops);
      // Replaces the plain record that CnvFake gave the clause. It has to happen before
      // KakuteiBun, so that the clause is committed with the builder's word data.
      ce->WordInfo[ce->PreBunsetuNum] = *record;
      for (int i = 0; i < CE_WIDE_ENTRIES; ++i) ce->WideTblLast[i].clear();
      ce->WideTblLast[0] = *record;
      KakuteiBun(1);
      quibFlash();
      m_keyCode = key;
      KanTransMain();
    }
    // The clause after the cursor is looked up even when there was none before it.
    record = nullptr;
    if (builder.CreateBunsetu(notation.data(), reading.data(), u.count, u.cursor, no.data(),
                              ro.data(), codes.data(), 1, rs, rl, ns, nl, record) &&
        rs >= 0 && rl >= 0 && rs + rl <= u.readingLen && ns >= 0 && nl >= 0 &&
        ns + nl <= u.notationLen) {
      m_sfixYomiLen = static_cast<short>(rl);
      m_sfixHyokiLen = static_cast<short>(nl * 2);
      // Leaves room for the terminators: nl * 2 is even, so the test allows at most kSfixNotation
      // - 1 characters. The add mode is turned on only when the texts were copied.
      if (rl <= kSfixReading - 1 && nl * 2 <= kSfixNotation * 2 - 1) {
        std::memcpy(m_sfixYomi, reading.data() + rs, rl);
        m_sfixYomi[rl] = 0;
        std::memcpy(m_sfixHyoki, notation.data() + ns, nl * sizeof(WCHAR));
        m_sfixHyoki[nl] = 0;
        SetbDocFeedAddMode(1);
      }
    }
  }
  // Filled again, because committing the clause may have changed the context that word 12 reports.
  ReconvAnswer(packet);
}
