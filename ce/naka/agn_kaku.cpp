// CAgnCat: the case pass. After a scope's dependency pairs, the scope's
// predicate and the two case-marked clauses nearest before it are matched
// against the case frames of the predicate's co-occurrence data: units
// that name, for two cases, the particles they take and the semantic codes
// their nouns must or must not have. A fitting frame rewrites the clauses
// through AgnChgKakuMain.
//
// The frames come from dictionary files: every read stays inside the
// section that holds them.
#include <algorithm>
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/naka/agn_cat.h"
#include "ce/naka/analysis.h"
#include "ce/naka/cat_kh.h"
#include "ce/naka/cat_mng.h"
#include "ce/naka/khsub.h"
#include "ce/naka/kyo_buf.h"
#include "ce/naka/kyo_tbl.h"
#include "ce/naka/siji.h"
#include "common/hinsi_view.h"

namespace {

// AgnKakuMatMain and the functions that compare units answer with these two values, while the
// lookup steps answer 1 or 0; test against kFits, because kNoFit is also non-zero.
constexpr short kFits = 1;
constexpr short kNoFit = 2;
constexpr DWORD kJosiAny = 0xFF700000;   // every particle but の
constexpr DWORD kJosiCase = 0xFF400000;  // the case particles and は
// These must stay one and two times kKyoWorkRows, since AgnKakuGetImi places its row at side *
// kKyoWorkRows. The predicate's rows start at 0.
constexpr short kRowsX = 64, kRowsY = 128;
constexpr int kOwnEntryMax = 2048;  // meaning data and notation of a clause's own entry
// Where a clause's own entry goes in the data area: X's behind the
// predicate's, Y's behind X's.
constexpr int kOwnAtX = 4096 + 2;
// This is kOwnAtX + kOwnEntryMax (4098 + 2048), so an entry shorter than the maximum ends before
// Y's begins.
constexpr int kOwnAtY = 6146;

// Case modes of a frame.
constexpr BYTE kNoneMatch = 16;   // none of the words may match
constexpr BYTE kNotMatch = 32;    // the word must not match
constexpr BYTE kOwnMatch = 64;    // the clause's own word must match
constexpr BYTE kAnyMatch = 128;   // any co-occurrence word may match

// 0xFF is a wildcard on the a side only, so the frame's code must come first: (0x12, 0xFF) fits
// (0x12, 0x34) but not (0x13, 0x34).
bool CodeFits(BYTE a0, BYTE a1, BYTE b0, BYTE b1) {
  return (a0 == 0xFF || a0 == b0) && (a1 == 0xFF || a1 == b1);
}

}  // namespace

// One case of a frame, read from the section: its mode, its code pairs
// and its particle mask.
struct CAgnCat::KakuCase {
  BYTE mode = 0;
  // Points into m_pCatBufL and owns nothing; it holds two bytes for each of the pairs.
  const BYTE* codes = nullptr;
  int pairs = 0;
  DWORD josi = 0;
};

// Walks back from the predicate: the nearest usable clause becomes Y and the next one X. Clauses
// that cannot depend on a predicate are stepped over, but once a second usable clause is found the
// search ends, whether or not the comma rule accepts it.
short CAgnCat::AgnKakuMain() {
  if (!AgnSetYogenPos(&m_sYogen1, &m_sYogen2, m_sScopeTop, m_sScopeEnd)) return 0;
  const short p = m_sYogen1;
  // Two clauses must fit between the scope's start and the predicate.
  if (!(m_aBunInfo[p].byUke & 0x88) || p - m_sScopeTop < 2) return 0;
  // The last comma of the scope.
  short L = -1;
  for (short t = 0; t < 10 && m_asToten[t] != -1; ++t) {
    if (m_asToten[t] < m_sScopeEnd) L = m_asToten[t];
  }
  short x = -1, y = -1;
  for (short i = static_cast<short>(p - 1); i >= m_sScopeTop; --i) {
    const AGN_BUN_INFO& b = m_aBunInfo[i];
    const HTBL2* w = AgnGetWordInfo(i);
    if (!(b.byKakari & 0x88) || w == nullptr ||
        (HinsiView(w->HinsiInfo).OtherClass() & hinbit::kAdjectivalNoun))
      continue;
    if (y < 0) {
      // Y has to lie after the last comma. With the comma on clause 3, Y may be 4 but not 3, while
      // X may still be 3.
      if (L >= i) return 0;
      y = i;
      continue;
    }
    // Before the last comma only the clause right before a lone comma.
    if (i >= L || (i == L - 1 && (m_aBunInfo[L].byKugiri & kKugiriLoneComma) && b.byKugiri == 0)) x = i;
    break;
  }
  return x >= 0 && y >= 0 && AgnKakuMatMain(x, y, p) == kFits ? 1 : 0;
}

// Tries the predicate's first candidate (0x80), then its second (0x08). The clauses are looked up
// once: if they fail under the first candidate the second is not tried, and if they succeed but no
// frame fits, their rows are used again. AgnMatRelease runs even after a failed init.
short CAgnCat::AgnKakuMatMain(short x, short y, short p) {
  CAnalysis* a = m_pAnalysis;
  if (a == nullptr || a->m_pCatWork == nullptr) return kNoFit;
  short result = kNoFit;
  if (AgnKakuMatInit(x, y, p)) {
    const BYTE u = m_aBunInfo[p].byUke;
    bool asked = false, cases = false;
    bool done = false;
    if (u & 0x80) {
      m_sUkeMode = 1;
      if (AgnKakuGetUke()) {
        asked = true;
        cases = AgnKakuGetKakari() == 1;
        if (!cases || AgnKakuMatBunsetu() == kFits) {
          result = cases ? kFits : kNoFit;
          done = true;
        }
      }
    }
    if (!done && (u & 0x08)) {
      m_sUkeMode = 2;
      // asked is still false when the first candidate had no frames or was not allowed; only then
      // are the clauses looked up here.
      if (AgnKakuGetUke() && (cases || (!asked && AgnKakuGetKakari() == 1)) && AgnKakuMatBunsetu() == kFits)
        result = kFits;
    }
  }
  AgnMatRelease();
  return result;
}

short CAgnCat::AgnKakuMatInit(short x, short y, short p) {
  CAnalysis* a = m_pAnalysis;
  if (a == nullptr || a->m_pCatMng1 == nullptr || a->m_pCatMng2 == nullptr) return 0;
  m_sKakuX = x;
  m_sKakuY = y;
  m_sUke = p;
  a->m_nCatPass = CAnalysis::kPassKaku;
  a->m_pCatMng1->nAnsSet = ANS_CAT1;
  a->m_pCatMng2->nAnsSet = ANS_CAT2;
  // Clearing every result gives the word slots back, the third's too.
  a->SepInitCat(-1);
  a->m_pCatKh1 = a->GetCat(ANS_A, 0);
  a->m_pCatKh2 = a->GetCat(ANS_B, 0);
  m_pKakuTng = a->GetCat(ANS_ROW, 0);
  if (a->m_pCatKh1 == nullptr || a->m_pCatKh2 == nullptr || m_pKakuTng == nullptr) return 0;
  // The third slot is for the predicate. AgnMatRelease returns only the first two, so this one
  // stays held until the next clearing.
  return a->m_aCatTng.Secure(&a->m_pCatKh1->pTng) && a->m_aCatTng.Secure(&a->m_pCatKh2->pTng) &&
                 a->m_aCatTng.Secure(&m_pKakuTng->pTng)
             ? 1
             : 0;
}

// Looks the predicate up as side 0 and succeeds only if some row has a tail section, which is
// where the frames are. The record and reading it leaves in the members are what AgnKakuMatBunsetu
// later classifies.
short CAgnCat::AgnKakuGetUke() {
  CAnalysis* a = m_pAnalysis;
  if (m_sUkeMode != 1 && m_sUkeMode != 2) return 0;
  KHSUB* rec = &m_aKouseiAns[m_sUkeMode == 1 ? 4 : 5];
  m_pKakuKhsub = rec;
  if (AgnSetKohoStruct(&m_pKakuYomi, &m_pKakuAttr, rec, m_sUke, m_sUkeMode == 1 ? 0 : 1, 0) == kNoKoho)
    return 0;
  AgnMatPointAt(0, rec, m_pKakuYomi, m_pKakuAttr);
  if (a->CatChkLenDicGet() != 1 || a->CatDicKoho() != 1) return 0;
  for (short r = 0; r < kKyoWorkRows && a->m_pKyoBuf[r].byRowState != kKyoRowEnd; ++r) {
    if (a->m_pKyoBuf[r].byRowState != 1) continue;
    m_KakuLoc = CAT_LOC{};
    a->CatGetLoc(&m_KakuLoc, r);
    if (m_KakuLoc.wTail != 0) return 1;
  }
  return 0;
}

short CAgnCat::AgnKakuGetKakari() {
  const auto mode = [&](short i) -> short {
    const BYTE k = m_aBunInfo[i].byKakari;
    // The first candidate wins when both bits are set.
    return (k & 0x80) ? 1 : (k & 0x08) ? 2 : 0;
  };
  m_sKakuModeX = mode(m_sKakuX);
  m_sKakuModeY = mode(m_sKakuY);
  if (m_sKakuModeX == 0 || m_sKakuModeY == 0) return 0;
  if (!AgnKakuGetKakariX() || !AgnKakuGetKakariY()) return 0;
  // One of the two clauses must carry a case particle or は. Masks of 0x00100000 and 0x00200000
  // each pass kJosiAny in AgnKakuGetCase, yet together they fail here.
  return ((m_ulJosiX | m_ulJosiY) & kJosiCase) != 0 ? 1 : 0;
}

short CAgnCat::AgnKakuGetKakariX() { return AgnKakuGetCase(1); }

short CAgnCat::AgnKakuGetKakariY() { return AgnKakuGetCase(2); }

// Fills one side's candidate record, particle mask and co-occurrence rows. A failure at any step
// means the frames are not tried with these clauses.
short CAgnCat::AgnKakuGetCase(short side) {
  CAnalysis* a = m_pAnalysis;
  const short index = side == 1 ? m_sKakuX : m_sKakuY;
  const short mode = side == 1 ? m_sKakuModeX : m_sKakuModeY;
  CCatMng* mng = side == 1 ? a->m_pCatMng1 : a->m_pCatMng2;
  // X uses records 0 and 1, Y 2 and 3, the predicate 4 and 5; Y's second candidate is therefore
  // record 3.
  KHSUB* rec = &m_aKouseiAns[(side == 1 ? 0 : 2) + (mode == 1 ? 0 : 1)];
  unsigned char** reading = side == 1 ? &m_pKakariYomi : &m_pUkeYomi;
  unsigned char** attributes = side == 1 ? &m_pKakariAttr : &m_pUkeAttr;
  DWORD& josi = side == 1 ? m_ulJosiX : m_ulJosiY;
  std::memset(static_cast<void*>(rec), 0, sizeof *rec);
  mng->pKoho = rec;
  const DWORD id = AgnSetKohoStruct(reading, attributes, rec, index, mode == 1 ? 0 : 1, 0);
  if (id == kNoKoho || *reading == nullptr) return 0;
  // What follows the stem in the reading is taken as the particle part.
  josi = a->CatChkYomiJosi(*reading + rec->byStemEnd, static_cast<short>(rec->realln - rec->byStemEnd));
  if (!(josi & kJosiAny)) return 0;
  AgnMatPointAt(side, rec, *reading, *attributes);
  a->m_dwCatTango = id;
  if (a->CatChkLenDicGet() != 1) return 0;
  const bool substituted = m_pSiji != nullptr && (m_pSiji->m_sMode & CSiji::kModeSubstitute) &&
                           m_pSiji->m_sSijiPos == index;
  // Clauses from m_sCnvTop on may still change, so all their candidates are looked up. An earlier
  // clause, or one the resolver substituted, keeps its word and gets a single row made from its
  // own entry.
  if (index >= m_sCnvTop && !substituted) return a->CatDicKoho() == 1 ? 1 : 0;
  return AgnKakuGetImi(index, side);
}

// Builds by hand the row a lookup would have left: meaning codes at a fixed place in the data
// area, the notation right behind them, and one row pointing at both.
short CAgnCat::AgnKakuGetImi(short index, short side) {
  CAnalysis* a = m_pAnalysis;
  const HTBL2* w = AgnGetWordInfo(index);
  if (a == nullptr || a->m_pCatWork == nullptr || w == nullptr || side < 1 || side > 2) return 0;
  const int at = side == 2 ? kOwnAtY : kOwnAtX;
  // The clause's own codes with room for the pronoun pairs the lookup adds.
  BYTE block[kCatImiRoom] = {};
  // Codes come in pairs, so an odd length loses its last byte: 7 becomes 6, three pairs.
  const int own = std::min<int>(w->TangoFlag, sizeof w->TangoExt) & ~1;
  std::memcpy(block, w->TangoExt, own);
  tagIMIGET imi = {};
  imi.pImi = block;
  imi.dwImiSize = static_cast<DWORD>(own);
  std::memcpy(a->m_byWordInfo, w->HinsiInfo, kWordInfoLen);
  const short d = a->CatDicGetImi(&imi);
  WCHAR* stem = nullptr;
  const short units = AgnStemNotation(index, &stem);
  // The first limit keeps X's entry out of Y's area, the second keeps either inside the buffer. d
  // already includes whatever the lookup added.
  if (d <= 0 || stem == nullptr || d + 2 * units >= kOwnEntryMax || at + d + 2 * units > kCatBufLSize) return 0;
  std::memcpy(a->m_pCatBufL + at, block, d);
  std::memcpy(a->m_pCatBufL + at + d, stem, 2 * units);
  const short r = static_cast<short>(side * kKyoWorkRows);
  KYO_TBL& row = a->m_pKyoBuf[r];
  row = KYO_TBL{};
  row.byRowState = 1;
  // AgnKakuMatUnitSub recognises the clause's own word by comparing this number with TangoNo.
  row.dwWordInfo = w->TangoNo;
  row.byImiLen = static_cast<BYTE>(own);
  row.nHyokiLen = units;
  row.byHasImi = 1;
  row.byExt = kKyoDicRow;
  row.nLinkRow = -1;
  row.wSysStart = row.wUsrStart = row.wImiStart = static_cast<WORD>(at);
  row.wDataStart = row.wHyokiStart = static_cast<WORD>(at + d);
  std::memcpy(row.abyHin, w->HinsiInfo, std::min(sizeof row.abyHin, sizeof w->HinsiInfo));
  // Ends the block after one row, so that scans do not run on into rows of an earlier lookup.
  a->m_pKyoBuf[r + 1].byRowState = kKyoRowEnd;
  return 1;
}

// Returns a single bit to be tested against a unit's kinds byte. The order matters, as the first
// check that hits decides; 0x80 stands for none of them and for unusable input.
DWORD CAgnCat::AgnChkYogenType(const KHSUB* rec, const unsigned char* reading) {
  if (rec == nullptr || reading == nullptr) return 0x80;
  const int from = rec->byGobiEnd;
  const short n = static_cast<short>(rec->realln - from);
  const unsigned char* aux = reading + from;
  const BYTE c19 = HinsiView(rec->abyHinsi).Form();
  if (n < 0) return 0x80;
  if (CAnalysis::CatChkYomiYogenMode(aux, n, c19, 1)) return 0x40;
  if (CAnalysis::CatChkYomiYogenMode(aux, n, c19, 2)) return 0x20;
  if (CAnalysis::CatChkYomiYogenKibo(aux, n, c19)) return 0x08;
  if (CAnalysis::CatChkYomiYogenTeido(aux, n, c19)) return 0x10;
  if (CAnalysis::CatChkYomiYogenKekka(aux, n, c19)) return 0x04;
  return 0x80;
}

short CAgnCat::AgnKakuMatBunsetu() {
  CAnalysis* a = m_pAnalysis;
  a->m_pCatPreYomi = nullptr;
  a->m_nCatPreLen = 0;
  m_lYogenType = AgnChkYogenType(m_pKakuKhsub, m_pKakuYomi);
  for (short r = 0; r < kKyoWorkRows && a->m_pKyoBuf[r].byRowState != kKyoRowEnd; ++r) {
    if (a->m_pKyoBuf[r].byRowState != 1) continue;
    m_KakuLoc = CAT_LOC{};
    a->CatGetLoc(&m_KakuLoc, r);
    if (m_KakuLoc.wTail == 0) continue;
    m_sKakuTblNo = r;
    // The section runs to the end of the stored part.
    const int end = std::min<int>(a->m_pKyoBuf[r].wUsrStart, kCatBufLSize);
    int cursor = m_KakuLoc.wTail;
    if (cursor >= end) continue;
    const int units = a->m_pCatBufL[cursor++];
    for (int u = 0; u < units; ++u) {
      const short fit = AgnKakuMatUnitMain(&cursor, end);
      if (fit == kFits) return kFits;
      // Only this row is given up; the next row's section is still tried.
      if (cursor < 0) break;  // a unit ran past its section
    }
  }
  return kNoFit;
}

// One unit at *cursor; the cursor moves past it, or to -1 when the unit
// does not fit its section.
short CAgnCat::AgnKakuMatUnitMain(int* cursor, int end) {
  const BYTE* data = m_pAnalysis->m_pCatBufL;
  // A unit is a kinds byte, a case count, then for each case a mode, a pair count, the pairs and
  // three particle bytes. Two cases with 1 and 2 pairs take 2 + 7 + 9 = 18 bytes. The cursor is
  // set to -1 first so that every early return reports a broken unit.
  int c = *cursor;
  *cursor = -1;
  if (c + 2 > end) return kNoFit;
  const BYTE kinds = data[c++];
  const int count = data[c++];
  KakuCase cases[2];
  for (int i = 0; i < count; ++i) {
    if (c + 2 > end) return kNoFit;
    KakuCase k;
    k.mode = data[c++];
    k.pairs = data[c++];
    k.codes = data + c;
    c += 2 * k.pairs;
    // Also covers the pairs just skipped, which are not read before this check.
    if (c + 3 > end) return kNoFit;
    // The three bytes fill the top 24 bits, matching the layout of the clause masks: 0x40, 0, 0
    // gives 0x40000000.
    k.josi = static_cast<DWORD>(data[c]) << 24 | static_cast<DWORD>(data[c + 1]) << 16 |
             static_cast<DWORD>(data[c + 2]) << 8;
    c += 3;
    // Further cases are parsed only to move the cursor past them.
    if (i < 2) cases[i] = k;
  }
  *cursor = c;
  // Only frames of two cases for this kind of predicate.
  if (count != 2 || !(kinds & (m_lYogenType & 0xFF))) return kNoFit;
  const KakuCase& one = cases[0];
  const KakuCase& two = cases[1];
  // Clause order is free: the frame is tried as written, then with its cases swapped. Each case
  // must share at least one particle bit with its clause.
  if ((one.josi & m_ulJosiX) && (two.josi & m_ulJosiY) && AgnKakuMatUnitSub(one, two) == kFits) return kFits;
  if ((two.josi & m_ulJosiX) && (one.josi & m_ulJosiY) && AgnKakuMatUnitSub(two, one) == kFits) return kFits;
  return kNoFit;
}

short CAgnCat::AgnKakuMatUnitSub(const KakuCase& cx, const KakuCase& cy) {
  CAnalysis* a = m_pAnalysis;
  if (cy.mode == kNoneMatch || cy.mode == kNotMatch) {
    const BYTE pos = m_aBunInfo[m_sUke].byCatPos;
    // A negative condition on Y is refused when the predicate's byCatPos has bit 4 with Y one
    // clause before it, or bit 8 with Y two before.
    if ((m_sUke - m_sKakuY == 1 && (pos & 4)) || (m_sUke - m_sKakuY == 2 && (pos & 8))) return kNoFit;
  }
  const HTBL2* wx = AgnGetWordInfo(m_sKakuX);
  // Visits one side's block and stops at the first non-zero answer, so 0 means "go on".
  const auto rows = [&](short base, auto&& each) -> short {
    for (short r = base; r < base + kKyoWorkRows && a->m_pKyoBuf[r].byRowState != kKyoRowEnd; ++r) {
      const short v = each(r);
      if (v != 0) return v;
    }
    return 0;
  };
  const short found = rows(kRowsX, [&](short d) -> short {
    CAT_LOC A{};
    if (a->m_pKyoBuf[d].byRowState == 1) a->CatGetLoc(&A, d);
    // Unless any word may match, only the row of X's own word counts.
    if (cx.mode != kAnyMatch &&
        !(m_sKakuModeX == 1 && wx != nullptr && a->m_pKyoBuf[d].dwWordInfo == wx->TangoNo))
      return 0;
    // Modes that need a positive match cannot be met without meaning codes; the negative ones go
    // on.
    if (A.wImi == 0 && (cx.mode == kAnyMatch || cx.mode == kOwnMatch)) return 0;
    // The row numbers are stored before AgnChgKakuMain runs, so at that point they name the
    // matched pair.
    a->m_nKyoRow1 = d;
    if (AgnKakuMatZok(cx, A.wImi, kRowsX) != kFits) return 0;
    return rows(kRowsY, [&](short e) -> short {
      CAT_LOC B{};
      if (a->m_pKyoBuf[e].byRowState == 1) a->CatGetLoc(&B, e);
      const HTBL2* wy = AgnGetWordInfo(m_sKakuY);
      if (cy.mode != kAnyMatch &&
          !(m_sKakuModeY == 1 && wy != nullptr && a->m_pKyoBuf[e].dwWordInfo == wy->TangoNo))
        return 0;
      if (B.wImi == 0 && (cy.mode == kAnyMatch || cy.mode == kOwnMatch)) return 0;
      a->m_nKyoRow2 = e;
      if (AgnKakuMatZok(cy, B.wImi, kRowsY) != kFits) return 0;
      // 3 means the pair matched but was not rewritten. It ends both scans like 1 does, and the
      // frame then counts as not fitting.
      return AgnChgKakuMain() == 1 ? 1 : 3;
    });
  });
  return found == 1 ? kFits : kNoFit;
}

short CAgnCat::AgnKakuMatZok(const KakuCase& k, WORD section, short base) {
  if (k.mode == kNoneMatch) return AgnKakuMatZokNothing(k, base);
  // A word without codes has nothing that could match.
  if (k.mode == kNotMatch && section == 0) return kFits;
  bool match = false;
  const BYTE* data = m_pAnalysis->m_pCatBufL;
  if (section != 0 && section < kCatBufLSize) {
    // The stored count is cut to the pairs that fit between the section and the end of the buffer.
    const int pairs = std::min<int>(data[section], (kCatBufLSize - section - 1) / 2);
    for (int i = 0; i < pairs && !match; ++i) {
      const BYTE s0 = data[section + 1 + 2 * i], s1 = data[section + 2 + 2 * i];
      for (int j = 0; j < k.pairs && !match; ++j) match = CodeFits(k.codes[2 * j], k.codes[2 * j + 1], s0, s1);
    }
  }
  if (k.mode == kNotMatch) return match ? kNoFit : kFits;
  return match ? kFits : kNoFit;
}

// Unlike the other modes this looks at every word of the side, not just the current row, and one
// match anywhere refuses the frame.
short CAgnCat::AgnKakuMatZokNothing(const KakuCase& k, short base) {
  CAnalysis* a = m_pAnalysis;
  if (a->m_pKyoBuf[base].byRowState == kKyoRowEnd) return kFits;
  const BYTE* data = a->m_pCatBufL;
  for (short r = base; r < base + kKyoWorkRows && a->m_pKyoBuf[r].byRowState != kKyoRowEnd; ++r) {
    if (a->m_pKyoBuf[r].byRowState != 1) continue;
    CAT_LOC l{};
    a->CatGetLoc(&l, r);
    if (l.wImi == 0 || l.wImi >= kCatBufLSize || k.pairs == 0) continue;
    const int pairs = std::min<int>(data[l.wImi], (kCatBufLSize - l.wImi - 1) / 2);
    for (int j = 0; j < k.pairs; ++j) {
      // A wildcard first code refuses as soon as a row with a meaning section is met, whatever the
      // second code is.
      if (k.codes[2 * j] == 0xFF) return kNoFit;
      for (int i = 0; i < pairs; ++i) {
        if (CodeFits(k.codes[2 * j], k.codes[2 * j + 1], data[l.wImi + 1 + 2 * i], data[l.wImi + 2 + 2 * i]))
          return kNoFit;
      }
    }
  }
  return kFits;
}
