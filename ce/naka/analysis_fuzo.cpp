// CAnalysis: the ancillary-word grammar: the choice of the table set, the
// two table lookups, and the incremental parses that phrase assembly runs
// on every candidate row each time it extends the analysed span by one
// reading code: the inflection ending of a stem row and the chain of
// ancillary words of a complete row.
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/expression_style.h"
#include "ce/naka/analysis.h"
#include "ce/naka/yomi_kana.h"
#include "common/hinsi_view.h"

namespace {

using namespace yomi;

// A colloquial or regional style.
bool Colloquial(int style) { return (style & 0x1000) != 0 || (style & 0xFC) != 0; }

bool OneOf(unsigned char c, std::initializer_list<unsigned char> codes) {
  for (unsigned char k : codes) {
    if (c == k) return true;
  }
  return false;
}

// An exact lookup among rows in key order: the entries of the row whose key
// is the text, and whether the row after it (or after where it would be)
// begins with the text.
struct RowSearch {
  int match = -1;  // the row found, -1 none
  int next = 0;    // the row the continuation test looks at
};

RowSearch FindRow(const unsigned char* rows, const uint32_t* at, int first, int last,
                  const unsigned char* text) {
  int lo = first, hi = last + 1;
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    const int c = FuzoKeyCompare(rows + at[mid], text);
    if (c == 0) return RowSearch{mid, mid + 1};
    if (c < 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  return RowSearch{-1, lo};
}

// 1 when the text is a proper prefix of the row's key.
int BeginsKey(const unsigned char* row, const unsigned char* text) {
  int n = 0;
  for (; text[n] != 0; ++n) {
    if (row[n] != text[n] || (row[n] & 0xF0) == kFuzoRowTerminator) return 0;
  }
  return (row[n] & 0xF0) != kFuzoRowTerminator ? 1 : 0;
}

// The text of a lookup, terminated; false when it is longer than any key
// can be.
constexpr int kTextMax = 63;
bool CopyText(unsigned char* out, const unsigned char* text, int len) {
  if (len <= 0 || len > kTextMax) return false;
  std::memcpy(out, text, len);
  out[len] = 0;
  return true;
}

}  // namespace

void CAnalysis::ParseFuzoInit() {
  const short henMode = m_pEngine != nullptr ? m_pEngine->HenMode : 0;
  const short style = m_pEngine != nullptr ? m_pEngine->ExpressionStyle : 0;
  m_pFuzoTbl = FuzoTableForStyle(henMode, style);
  m_nFuzoStack = 0;
}

int CAnalysis::SearchKatuGobi(unsigned char (*out)[kKatuEntryLen], int* more,
                              const unsigned char* text, WORD len) {
  *more = 0;
  const FUZO_TABLE* set = m_pFuzoTbl;
  unsigned char key[kTextMax + 1];
  if (set == nullptr || set->nKatuRows == 0 || !CopyText(key, text, len)) return 0;
  const int rows = set->nKatuRows;
  const RowSearch found = FindRow(set->pRows, set->pKatuAt, 0, rows - 1, key);
  int count = 0;
  if (found.match >= 0) {
    const unsigned char* row = set->KatuRow(found.match);
    count = FuzoRowEntryCount(row);
    if (count > kFuzoRowEntries) count = kFuzoRowEntries;
    std::memcpy(out, FuzoRowEntries(row), count * kKatuEntryLen);
  }
  *more = found.next < rows ? BeginsKey(set->KatuRow(found.next), key) : 0;
  return count;
}

int CAnalysis::SearchFuzokugo(FUZODATA* out, int* more, const unsigned char* text, WORD len) {
  *more = 0;
  const FUZO_TABLE* set = m_pFuzoTbl;
  unsigned char key[kTextMax + 1];
  if (set == nullptr || set->nFuzoRows == 0 || !CopyText(key, text, len)) return 0;
  const int rows = set->nFuzoRows;
  // The first-byte index narrows the search to the rows of the text's
  // first code. Readings hold no code below 0x20; the index has no entry
  // past 0xFF, so the rows of the first byte 0xFF run to the last row.
  const int c = key[0];
  if (c < kFuzoIndexFirst) return 0;
  const int first = set->pFuzoIndex[c - kFuzoIndexFirst];
  const int last = c - kFuzoIndexFirst + 1 < kFuzoIndexCount
                       ? set->pFuzoIndex[c - kFuzoIndexFirst + 1]
                       : rows - 1;
  if (first == last && first < rows - 1) return 0;
  if (first >= rows || last >= rows || first > last) return 0;
  const RowSearch found = FindRow(set->pRows, set->pFuzoAt, first, last, key);
  int count = 0;
  if (found.match >= 0) {
    const unsigned char* row = set->FuzoRow(found.match);
    count = FuzoRowEntryCount(row);
    if (count > kFuzoRowEntries) count = kFuzoRowEntries;
    const unsigned char* entry = FuzoRowEntries(row);
    for (int i = 0; i < count; ++i, entry += kFuzoEntryLen) {
      std::memcpy(out[i].abyClass, entry + 2, kFuzoClassLen);
      out[i].wFuzoNo = static_cast<WORD>(entry[0] | entry[1] << 8);
    }
  }
  *more = found.next < rows ? BeginsKey(set->FuzoRow(found.next), key) : 0;
  return count;
}

// ---- The inflection ending of a stem row -------------------------------------

void CAnalysis::ParseKatuGobi(KHTBL* row, const unsigned char* yomi) {
  const int stemEnd = row->byStemEnd;
  const int end = row->byParseEnd;
  // A stem row of kind 0x30 keeps its last syllable in the ending.
  int from = stemEnd;
  if (row->byKind == KHKIND_STEM)
    from = stemEnd >= 2 && yomi[stemEnd - 1] == kDakuten ? stemEnd - 2 : stemEnd - 1;
  if (from < 0 || end <= from) return;
  unsigned char entries[kFuzoRowEntries][kKatuEntryLen];
  int more = 0;
  const int count = SearchKatuGobi(entries, &more, yomi + from, static_cast<WORD>(end - from));
  const BYTE* hin = row->abyHinsi;
  const short self = static_cast<short>(row - m_pKhTbl);
  for (int i = 0; i < count; ++i) {
    const unsigned char* e = entries[i];
    if (row->byKind == KHKIND_STEM) {
      if ((e[1] & HinsiView(hin).VerbClass() & 0x0C) == 0) continue;
    } else {
      const int a = HinsiView(hin).OtherClass() & e[0], b = HinsiView(hin).VerbClass() & e[1],
                d = HinsiView(hin).VerbClass2() & e[2];
      if ((a & 0x03) == 0 && (b & 0xF3) == 0 && (d & 0xFB) == 0) continue;
      if (KatuGobiDropped(e, b, d, stemEnd, end, yomi)) continue;
    }
    std::memcpy(m_byJiritsuConn, e, kKatuEntryLen);
    m_nKohoCur = self;
    KohoMake(2);
  }
  if (count == 0 && more == 0) row->byState = KHSTATE_CLOSED;
}

// The ending rules that drop an ending the class masks accept (Y the
// phrase's reading, S the stem end, E the end).
bool CAnalysis::KatuGobiDropped(const unsigned char* entry, int b, int d, int s, int e,
                                const unsigned char* y) const {
  (void)entry;
  const int style = Style();
  auto at = [&](int k) -> unsigned char { return k >= 0 && k < e ? y[k] : 0; };
  if (b & 0x02) {
    if (y[0] == kI && s == 1) {
      const bool allowed = (style == kStyleHT || style == kStyleKT) ? OneOf(at(1), {kI, kKa, kKu})
                           : style == kStyleCS                      ? OneOf(at(1), {kI, kKa})
                                                                    : at(1) == kI;
      if (!allowed) return true;
    }
    if ((s == 1 || e - s == 1) && at(s) == kChoon) {
      const unsigned char last = at(s - 1);
      const bool siKi = last == kSi || last == kKi ||
                        (last == kDakuten && (at(s - 2) == kSi || at(s - 2) == kKi));
      if (!siKi) return true;
    }
    if (s == 3 && at(0) == kTi && at(1) == kSmallYa && at(2) == kU) {
      if (at(3) != kKu && e == 4) return true;
      if (at(3) != kKa && at(4) != kSmallTu && e == 5) return true;
    }
  }
  if ((b & 0x40) && y[0] == kU && s == 1 && (at(1) == kRo || at(1) == kYo)) return true;
  if (style == kStyleCH && (d & 0x01) &&
      ((at(s - 1) != kSmallYa && at(s) == kA) || (at(s - 1) == kSmallYa && at(s) == kE)))
    return true;
  if ((style == kStyleCH || style == kStyleHT || style == kStyleKT) && (b & 0x40) && s > 1 &&
      at(s - 1) == kSmallTu && OneOf(at(s), {kRu, kRe, kRo, kYo}))
    return true;
  if (style == kStyleCS && (b & 0x02) && y[0] == kE && s == 1 && at(1) != kKa && at(1) != kI)
    return true;
  return false;
}

// ---- The ancillary words of a complete row -------------------------------------

int CAnalysis::ParseFuzokugo(KHTBL* row, const unsigned char* yomi) {
  const WORD pushed = m_nFuzoStack;
  ParseFuzoFirst(row, yomi);
  if (ParseFuzoCore(row, yomi)) {
    FuzoSetKoho(row, pushed);
    return 1;
  }
  row->byState = KHSTATE_CLOSED;
  return 0;
}

void CAnalysis::ParseFuzoFirst(const KHTBL* row, const unsigned char*) {
  m_nFuzoCur = -1;
  std::memset(m_byFuzoConn, 0, sizeof m_byFuzoConn);
  FuzoHinSet(row, m_byJiritsuConn);
}

namespace {

// Takes the newest word out of a parse record's histories.
void DropLastFuzo(FUZO_STACK* record) {
  const int last = kFuzoHistoryLen - 1;
  std::memmove(record->abyEnd, record->abyEnd + 1, last);
  std::memmove(record->abyEndClass, record->abyEndClass + 1, last);
  std::memmove(record->abyFinal, record->abyFinal + 1, last);
  record->abyEnd[last] = record->abyEndClass[last] = record->abyFinal[last] = 0;
  if (record->byCount > 0) --record->byCount;
  record->nLastFuzo = -1;
}

// A longer ancillary word that takes the place of a shorter one from the
// same start (とか for と) leaves the row no record of the shorter word's
// end, and a shortened row drops the longer word whole (記者とか → 記者),
// so 記者と + カメラマン is never tried. Where the row still shows the
// shorter parse and that word may end a phrase, the parse stays as a closed
// row of its own in a free row of the slot (none is taken from another
// row). Seed rows (no word before the particles) are left alone.
void KeepShorterParse(KHTBL* table, int first, int end, const KHTBL& row,
                      const FUZO_STACK& shorter) {
  if (table == nullptr || row.byStemEnd == 0 || shorter.byCount == 0 ||
      (shorter.abyEnd[0] & 0x40) != 0)
    return;
  if (row.byFuzoCnt != shorter.byCount || row.realln != (shorter.abyEnd[0] & 0x3F) ||
      std::memcmp(row.abyFuzoEnd, shorter.abyEnd, kFuzoHistoryLen) != 0)
    return;
  for (int r = first; r < end; ++r) {
    KHTBL& copy = table[r];
    if (&copy == &row || copy.byState != KHSTATE_FREE) continue;
    copy = row;
    copy.byState = KHSTATE_CLOSED;
    copy.byParseEnd = row.realln;
    return;
  }
}

}  // namespace

int CAnalysis::ParseFuzoCore(const KHTBL* row, const unsigned char* yomi) {
  if (row->byFuzoReach == 0) {
    // The row's first parse: the first word starts at its inflection end.
    m_FuzoWork = FUZO_STACK{};
    m_FuzoWork.byStart = row->byGobiEnd;
    m_FuzoWork.nPrevFuzo = -1;
    m_FuzoWork.nLastFuzo = -1;
    m_FuzoWork.abyEndClass[0] = row->abyFuzoClass[0];
    return FuzoCheck(row, yomi);
  }
  // The open parses its last extension pushed.
  int any = 0;
  for (int slot = row->byStackFirst % kFuzoStackSize;; slot = (slot + 1) % kFuzoStackSize) {
    m_FuzoWork = m_aFuzoStack[slot];
    if (m_FuzoWork.bDone) {
      // A longer word from the same start takes the place of the one this
      // record completed: that word leaves the histories and the count.
      m_FuzoWork.bDone = 0;
      DropLastFuzo(&m_FuzoWork);
      const WORD before = m_nFuzoStack;
      if (FuzoCheck(row, yomi)) {
        any = 1;
        const FUZO_STACK& pushed = m_aFuzoStack[static_cast<WORD>(m_nFuzoStack - 1) % kFuzoStackSize];
        if (m_nFuzoStack != before && pushed.bDone)
          KeepShorterParse(m_pKhTbl, m_nKohoFirst, m_nKohoEnd, *row, m_aFuzoStack[slot]);
      }
    }
    // A pending word goes on; after a completed one a new word starts.
    m_FuzoWork = m_aFuzoStack[slot];
    any |= FuzoCheck(row, yomi);
    if (slot == row->byStackLast % kFuzoStackSize) break;
  }
  return any;
}

int CAnalysis::FuzoCheck(const KHTBL* row, const unsigned char* yomi) {
  if (m_FuzoWork.bDone) {
    m_FuzoWork.bDone = 0;
    m_FuzoWork.byStart = row->byFuzoReach;
    m_FuzoWork.nPrevFuzo = m_FuzoWork.nLastFuzo;
    m_FuzoWork.nLastFuzo = -1;
  }
  const int start = m_FuzoWork.byStart;
  const int end = row->byParseEnd;
  // An ancillary word never crosses the engine's boundary position (the
  // end of a committed clause put in front of the reading).
  const int at = ParaPos();
  const int boundary = m_pEngine != nullptr ? m_pEngine->m_nFuzoPreLen : 0;
  if (at + start < boundary && at + end - 1 >= boundary) return 0;
  if (end <= start) return 0;
  FUZODATA words[kFuzoRowEntries];
  int more = 0;
  const int count = SearchFuzokugo(words, &more, yomi + start, static_cast<WORD>(end - start));
  for (int i = 0; i < count; ++i) {
    FUZODATA& word = words[i];
    if ((word.abyClass[0] & 0x01) == 0) word.abyClass[0] &= static_cast<BYTE>(~0x24);
    if (FuzoRensetuOK(row, &word, yomi)) {
      FuzoSetFuzoKoho(row, &word, 1);
      return 1;
    }
  }
  if (more) {
    FuzoSetFuzoKoho(row, nullptr, 0);
    return 1;
  }
  return 0;
}

void CAnalysis::FuzoSetFuzoKoho(const KHTBL* row, const FUZODATA* word, int withWord) {
  const int slot = m_nFuzoStack % kFuzoStackSize;
  FUZO_STACK record = m_FuzoWork;
  if (withWord && word != nullptr) {
    m_nFuzoCur = static_cast<SHORT>(slot);
    std::memcpy(m_byFuzoConn, word->abyClass, kFuzoClassLen);
    record.bDone = 1;
    record.nLastFuzo = static_cast<SHORT>(word->wFuzoNo);
    const int last = kFuzoHistoryLen - 1;
    std::memmove(record.abyEnd + 1, record.abyEnd, last);
    std::memmove(record.abyEndClass + 1, record.abyEndClass, last);
    std::memmove(record.abyFinal + 1, record.abyFinal, last);
    record.abyEnd[0] = static_cast<BYTE>(row->byParseEnd | (FuzoEndOK(word->abyClass) ? 0 : kFuzoNoPhraseEnd));
    record.abyEndClass[0] = word->abyClass[5];
    record.abyFinal[0] = word->abyClass[6];
    ++record.byCount;
  } else {
    record.bDone = 0;
    record.nLastFuzo = -1;
  }
  m_aFuzoStack[slot] = record;
  ++m_nFuzoStack;
}

void CAnalysis::FuzoSetKoho(KHTBL* row, WORD pushed) {
  const int end = row->byParseEnd;
  row->byStackFirst = static_cast<BYTE>(pushed % kFuzoStackSize);
  row->byStackLast = static_cast<BYTE>(static_cast<WORD>(m_nFuzoStack - 1) % kFuzoStackSize);
  row->byFuzoReach = static_cast<BYTE>(end);
  if (m_nFuzoCur != -1) {
    const FUZO_STACK& done = m_aFuzoStack[m_nFuzoCur];
    row->realln = static_cast<BYTE>(end);
    std::memcpy(row->abyFuzoEnd, done.abyEnd, kFuzoHistoryLen);
    std::memcpy(row->abyFuzoClass, done.abyEndClass, kFuzoHistoryLen);
    std::memcpy(row->abyFuzoFinal, done.abyFinal, kFuzoHistoryLen);
    row->byFuzoCnt = done.byCount;
    if (row->byKind & 0xC0) {
      // The inflection state before this word is kept, four deep.
      std::memmove(row->abyPrevState2, row->abyPrevState, sizeof row->abyPrevState2);
      std::memcpy(row->abyPrevState, row->abyHinsi + 17, sizeof row->abyPrevState);
      if (done.nPrevFuzo == -1) std::memcpy(row->abyHinsi + 17, m_byFuzoConn, 3);
      if (row->abyFuzoEnd[1] == 0) row->byFuzoOneBit = m_byFuzoConn[4] & 0x01;
    }
  }
  if ((HinsiView(row->abyHinsi).OtherClass() & hinbit::kSingleKanji) ||
      (HinsiView(row->abyHinsi).NounClass() & 0x03))
    row->byState = KHSTATE_CLOSED;
}

void CAnalysis::FuzoHinSet(const KHTBL* row, unsigned char* out) {
  const BYTE* h = row->abyHinsi;
  std::memset(out, 0, kFuzoClassLen);
  if (h[14] & 0x80) out[0] |= 0x80;
  if ((h[14] & 0x7C) || (h[13] & 0x03)) out[0] |= 0x40;
  if (h[13] & 0xCC) out[0] |= 0x20;
  if (h[13] & 0x20) out[0] |= 0x10;
  out[1] =
      static_cast<unsigned char>((h[14] & 0x03) + ((h[15] & 0x80) && (h[18] & 0x40) ? 0x08 : 0));
  out[2] = h[15];
  out[3] = h[16];
  out[4] = h[19];
  if ((row->byKind & 0x80) && ((h[15] & 0x33) || (h[16] & 0x03) || (h[14] & 0x03))) out[4] = 1;
  // A seed that stands for no committed clause stands for whatever word
  // the user committed before the piece: a noun, or a verb's euphonic form
  // (書い|た, 書い|てしまった), the one verb form whose endings (た, て,
  // たら, たり, ちゃ) no noun takes. The godan class with the euphonic form
  // lets only the words made for that form join (its variant bit keeps
  // out the words of the plain ren'you form: ます, たい).
  if (LooseSeedRow(row)) {
    out[2] |= 0x80;
    out[4] |= 0x42;
  }
}

// ---- Connection tests ------------------------------------------------------------

int CAnalysis::FuzoRensetuOK(const KHTBL* row, const FUZODATA* word, const unsigned char* yomi) {
  if (m_FuzoWork.nPrevFuzo == -1)
    return FuzoJiritugoRensetuOK(word->abyClass) && !JiritugoRensetuException(row, yomi);
  return m_pFuzoTbl != nullptr ? FuzoMayFollow(*m_pFuzoTbl, m_FuzoWork.nPrevFuzo, word->wFuzoNo)
                               : 0;
}

int CAnalysis::FuzoJiritugoRensetuOK(const unsigned char* f) {
  const unsigned char* j = m_byJiritsuConn;
  const int x = f[2] & j[2];
  if (f[0] & j[0]) return 1;
  if ((f[1] & j[1]) == 0 && x == 0 && (f[3] & j[3]) == 0) return 0;
  if ((f[4] & j[4] & 0xFD) == 0) return 0;
  if (x & 0x7C) {
    if (Colloquial(Style()) && (j[4] & 0x0C)) {
      // A contracted form (0x08 or 0x04 with the variant bit 0x02) takes
      // only words made for it.
      const int bit = (j[4] & 0x08) ? 0x08 : 0x04;
      if ((j[4] & 0x02) && (f[4] & 0x02) && (f[4] & bit)) return 1;
      if ((j[4] & 0x02) || (f[4] & 0x02)) return 0;
      return (f[4] & bit) ? 1 : 0;
    }
    if ((x & 0x08) == 0 && (x & 0x04) == 0) return 1;
    if ((f[4] & 0x02) == 0 || (f[4] & 0x80) == 0) return 1;
    return (j[4] & 0x02) && (j[4] & 0x80) ? 1 : 0;
  }
  if (f[3] & j[3] & 0x20) return 1;
  if ((f[4] ^ j[4]) & 0x02) return 0;
  if ((j[1] & 0x08) == 0) return 1;
  return (f[1] & 0x08) ? 1 : 0;
}

int CAnalysis::FuzoEndOK(const unsigned char* f) {
  const int c = f[5];
  if ((c & 0x01) == 0 && (c == 0x80 || c == 8 || (c & 0x02))) {
    const int style = Style();
    const bool excepted = (c == 8 && (style & kStyleLiterary)) || (c == 10 && Colloquial(style));
    if (!excepted) return 0;
  }
  return (f[6] & 0x01) == 0 ? 1 : 0;
}

short CAnalysis::Style() const { return m_pEngine != nullptr ? m_pEngine->ExpressionStyle : 0; }

// The union of the part-of-speech vectors of the phrase's rows that end at
// `end` with their stem ending at `stemEnd` (-1: the longest stem among
// them).
void CAnalysis::GetTotalHin(short end, short stemEnd, unsigned char* out) {
  std::memset(out, 0, kHinVecLen);
  if (m_pKhTbl == nullptr) return;
  const int first = m_nKohoFirst < 0 ? 0 : m_nKohoFirst;
  const int last = m_nKohoEnd > kKhTblRows ? kKhTblRows : m_nKohoEnd;
  if (stemEnd == -1) {
    for (int r = last - 1; r >= first; --r) {
      const KHTBL& row = m_pKhTbl[r];
      if (row.realln == end && row.byStemEnd > stemEnd) stemEnd = row.byStemEnd;
    }
  }
  for (int r = last - 1; r >= first; --r) {
    const KHTBL& row = m_pKhTbl[r];
    if (row.realln != end || row.byStemEnd != stemEnd) continue;
    for (int b = 0; b < kHinVecLen; ++b) out[b] |= row.abyHinsi[b];
  }
}
