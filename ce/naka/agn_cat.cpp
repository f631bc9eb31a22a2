// CAgnCat: the object, the clause view over the previous and the current
// clauses, and the clause records that the re-analysis passes read.
#include "ce/naka/agn_cat.h"

#include <cstring>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/khsub.h"
#include "ce/naka/siji.h"
#include "ce/naka/yomi_kana.h"
#include "common/hinsi_view.h"

namespace {

using namespace yomi;

constexpr BYTE kNoCandidate = 0xFF;       // ancillary length of an entry without one
constexpr DWORD kExcluded = 0x86000000;   // word-id flags that keep a clause out of pairs
constexpr DWORD kJosiMask = 0xFF700000;   // every particle but の
constexpr DWORD kOneByteJosi = 0x78600000;
constexpr DWORD kTwoByteJosi = 0x87000000;

constexpr unsigned char kOpenCorner = 0xA2;
constexpr unsigned char kCloseCorner = 0xA3;

bool IsComma(unsigned char c) { return c == ',' || c == kTen; }
bool IsStop(unsigned char c) { return c == '.' || c == kMaru; }

// The boundary bits of a reading.
BYTE KugiriOf(const unsigned char* r, short n) {
  if (r == nullptr || n <= 0) return 0;
  BYTE k = 0;
  const unsigned char b0 = r[0], bn = r[n - 1];
  // Brackets, ! and ? count only as the first byte, commas and stops only as the last, so a
  // reading that opens with "(" and ends with a comma gets both bits.
  if (b0 == ')' || b0 == ']' || b0 == '}' || b0 == kCloseCorner) k |= CAgnCat::kKugiriClose;
  if (b0 == '(' || b0 == '[' || b0 == '{' || b0 == kOpenCorner) k |= CAgnCat::kKugiriOpen;
  if (b0 == '!') k |= CAgnCat::kKugiriExcl;
  if (b0 == '?') k |= CAgnCat::kKugiriQuest;
  // The lone and the closing bit exclude each other: "," by itself is a lone comma, and a longer
  // reading that ends in "," has a closing one. The pairing rules below treat the two differently.
  if (IsComma(bn)) k |= n == 1 ? CAgnCat::kKugiriLoneComma : CAgnCat::kKugiriComma;
  if (IsStop(bn)) k |= n == 1 ? CAgnCat::kKugiriLoneStop : CAgnCat::kKugiriStop;
  return k;
}

// The ancillary length of an entry, or -1 when it has no candidate. An
// entry longer than its clause's reading is read as all ancillary.
int Fuzo(const HTBL2* w, short n) {
  if (w == nullptr || w->FuzoYomiLen == kNoCandidate) return -1;
  // The cap keeps n - fuzo from going negative: a length of 5 in a reading of 3 bytes counts as 3,
  // which leaves an empty stem.
  return w->FuzoYomiLen > n ? n : w->FuzoYomiLen;
}

const BYTE* Pos(const HTBL2* w) { return w->HinsiInfo; }

}  // namespace

CAgnCat::CAgnCat(CConvertEngine* engine, CAnalysis* analysis)
    : m_pAnalysis(analysis), m_pEngine(engine) {
  m_wzRepHyoki[0] = 0;
}

// ---- The view -----------------------------------------------------------------------

bool CAgnCat::Substituted(short index) const {
  // True for the one clause that the CSiji object replaces while its substitute bit is set. The
  // getters for reading, attributes, notation and word ask this first, so the rules see the
  // replacement without a change to the engine's tables.
  return m_pSiji != nullptr && (m_pSiji->m_sMode & CSiji::kModeSubstitute) != 0 &&
         index == m_pSiji->m_sSijiPos;
}

// Stores pointers into the engine's tables and no copies, so later changes to their contents show
// through the view. AgnGetMentionString, AgnGetWordInfo and the two Cat getters read from it, and
// AgnSetBunsetuPos uses its BunsetuNo in HenMode 2.
void CAgnCat::AgnSetCurrentView(short bunsetuNo) {
  CConvertEngine* ce = m_pEngine;
  if (ce == nullptr) return;
  SepAgainInfo& info = ce->SepAgain;
  info.pHyokiLen = &ce->CurMentionLen;
  info.MentionString = ce->MentionString;
  info.MentionStopTbl = ce->MentionStopTbl;
  info.WordInfo = ce->WordInfo;
  info.CatStatetbl = ce->CatStatetbl;
  info.CatPostbl = ce->CatPostbl;
  info.CatOwnptbl = ce->CatOwnptbl;
  info.CatOthptbl = ce->CatOthptbl;
  info.CatOwnLentbl = ce->CatOwnLentbl;
  info.CatOthLentbl = ce->CatOthLentbl;
  info.CatValbuf = ce->CatValbuf;
  info.BunsetuNo = bunsetuNo;
}

// The reading bytes of a clause, or its attribute bytes (one per reading
// byte); their count.
short CAgnCat::AgnGetYomiBytes(short index, bool attributes, unsigned char** out) {
  CConvertEngine* ce = m_pEngine;
  unsigned char* p = nullptr;
  short n = 0;
  // Three sources are tried in turn: the substituted clause, the previous clauses in the KAI_
  // tables, and the current clauses, whose tables start again at 0. With m_sPrevNum 2, index 3 is
  // current clause 1. A missing buffer gives a null pointer and a count of 0.
  if (Substituted(index)) {
    const CPUChar& v = attributes ? m_pSiji->m_SubAttr : m_pSiji->m_SubYomi;
    p = v.pData;
    n = v.nLen;
  } else if (ce != nullptr && index < m_sPrevNum) {
    unsigned char* buf = attributes ? ce->KAI_KanaAttribute : ce->KAI_KanaString;
    if (buf != nullptr && ce->KAI_KanaStopTbl != nullptr) {
      // A clause runs from its own stop entry to the next one, so the table needs an entry after
      // the last clause.
      p = buf + ce->KAI_KanaStopTbl[index];
      n = static_cast<short>(ce->KAI_KanaStopTbl[index + 1] - ce->KAI_KanaStopTbl[index]);
    }
  } else if (ce != nullptr && ce->KanaString != nullptr && ce->KanaStopTbl != nullptr) {
    unsigned char* buf = attributes ? ce->KanaAttribute : ce->KanaString;
    const short d = static_cast<short>(index - m_sPrevNum);
    // The current stop offsets count from pKanaString, which may stand further on in KanaString.
    // The same distance is applied to the attribute buffer, because attributes run parallel to the
    // reading.
    const int base = ce->pKanaString != nullptr ? static_cast<int>(ce->pKanaString - ce->KanaString) : 0;
    if (buf != nullptr) {
      p = buf + base + ce->KanaStopTbl[d];
      n = static_cast<short>(ce->KanaStopTbl[d + 1] - ce->KanaStopTbl[d]);
    }
  }
  if (out != nullptr) *out = p;
  return n;
}

short CAgnCat::AgnGetKanaString(short index, unsigned char** reading) {
  return AgnGetYomiBytes(index, false, reading);
}

short CAgnCat::AgnGetKanaAttribute(short index, unsigned char** attributes) {
  return AgnGetYomiBytes(index, true, attributes);
}

// Works like the reading getter, except that current clauses come from the SepAgain view, so
// AgnSetCurrentView has to run first. The result counts characters, not bytes.
short CAgnCat::AgnGetMentionString(short index, WCHAR** notation) {
  CConvertEngine* ce = m_pEngine;
  unsigned char* p = nullptr;
  int bytes = 0;
  if (Substituted(index)) {
    p = m_pSiji->m_SubHyoki.pData;
    bytes = m_pSiji->m_SubHyoki.nLen;
  } else if (ce != nullptr && index < m_sPrevNum) {
    if (ce->KAI_MentionString != nullptr && ce->KAI_MentionStopTbl != nullptr) {
      p = ce->KAI_MentionString + ce->KAI_MentionStopTbl[index];
      bytes = ce->KAI_MentionStopTbl[index + 1] - ce->KAI_MentionStopTbl[index];
    }
  } else if (ce != nullptr && ce->SepAgain.MentionString != nullptr &&
             ce->SepAgain.MentionStopTbl != nullptr) {
    const SepAgainInfo& v = ce->SepAgain;
    const short d = static_cast<short>(index - m_sPrevNum);
    const int base = ce->pMentionString != nullptr && ce->MentionString != nullptr
                         ? static_cast<int>(ce->pMentionString - ce->MentionString)
                         : 0;
    p = v.MentionString + base + v.MentionStopTbl[d];
    bytes = v.MentionStopTbl[d + 1] - v.MentionStopTbl[d];
  }
  if (notation != nullptr) *notation = reinterpret_cast<WCHAR*>(p);
  // The stop tables hold byte offsets: stops 4 and 10 are 6 bytes apart, which is 3 characters.
  return static_cast<short>(bytes / 2);
}

// Returns the stored entry itself, so a write through the pointer changes it. Negative indexes
// give null, but the caller has to keep the index below the number of clauses.
HTBL2* CAgnCat::AgnGetWordInfo(short index) {
  CConvertEngine* ce = m_pEngine;
  if (Substituted(index)) return &m_pSiji->m_SubWordInfo;
  if (ce == nullptr || index < 0) return nullptr;
  if (index < m_sPrevNum) return ce->KAI_WordInfo != nullptr ? &ce->KAI_WordInfo[index] : nullptr;
  HTBL2* w = ce->SepAgain.WordInfo;
  return w != nullptr ? &w[index - m_sPrevNum] : nullptr;
}

// WideTbl begins at the conversion top: its entry 0 belongs to clause m_sCnvTop, and earlier
// clauses have none.
HTBL2* CAgnCat::AgnGetWideInfo(short index) {
  CConvertEngine* ce = m_pEngine;
  if (ce == nullptr || ce->WideTbl == nullptr || index < m_sCnvTop) return nullptr;
  return &ce->WideTbl[index - m_sCnvTop];
}

BYTE CAgnCat::AgnGetCatState(short index) {
  CConvertEngine* ce = m_pEngine;
  if (ce == nullptr || index < 0) return 0;
  const unsigned char* t = index < m_sPrevNum ? ce->KAI_CatStatetbl : ce->SepAgain.CatStatetbl;
  return t != nullptr ? t[index < m_sPrevNum ? index : index - m_sPrevNum] : 0;
}

BYTE CAgnCat::AgnGetCatPos(short index) {
  CConvertEngine* ce = m_pEngine;
  if (ce == nullptr || index < 0) return 0;
  const unsigned char* t = index < m_sPrevNum ? ce->KAI_CatPostbl : ce->SepAgain.CatPostbl;
  return t != nullptr ? t[index < m_sPrevNum ? index : index - m_sPrevNum] : 0;
}

// Describes one candidate of a clause in khsub and returns its TangoNo, or kNoKoho when there is
// none. With mode 0, candidate is a switch between the word in use and the clause's wide entry.
// With another mode it is an index into a candidate list, which for the clause just before
// m_sCnvTop is KAI_WideTblLast.
DWORD CAgnCat::AgnSetKohoStruct(unsigned char** reading, unsigned char** attributes, KHSUB* khsub,
                                short index, short candidate, short mode) {
  CConvertEngine* ce = m_pEngine;
  HTBL2* w = nullptr;
  if (mode != 0) {
    HTBL2* list = ce == nullptr ? nullptr : index == m_sCnvTop - 1 ? ce->KAI_WideTblLast : ce->WideTblTop;
    if (list != nullptr && candidate >= 0 && candidate < CE_WIDE_ENTRIES) w = &list[candidate];
  } else if (candidate != 0) {
    w = AgnGetWideInfo(index);
  } else {
    w = AgnGetWordInfo(index);
  }
  // The reading and attribute pointers are set even when the call then ends in kNoKoho.
  const short n = AgnGetKanaString(index, reading);
  AgnGetKanaAttribute(index, attributes);
  if (khsub == nullptr) return kNoKoho;
  // Cleared before the candidate is checked, so a failed call leaves a zeroed structure.
  std::memset(static_cast<void*>(khsub), 0, sizeof *khsub);
  const int fuzo = Fuzo(w, n);
  if (fuzo < 0) return kNoKoho;
  khsub->byState = KHSTATE_CLOSED;
  khsub->byKind = w->Route;
  khsub->realln = static_cast<BYTE>(n);
  // Both ends count from the start of the reading: with 6 bytes, 2 of them ancillary, and EnchoLen
  // 1, the stem ends at 4 and byGobiEnd is 5.
  khsub->byStemEnd = static_cast<BYTE>(n - fuzo);
  khsub->byGobiEnd = static_cast<BYTE>(n - fuzo + w->EnchoLen);
  khsub->byKakari = w->Kakari;
  std::memcpy(khsub->abyHinsi, w->HinsiInfo, sizeof khsub->abyHinsi);
  return w->TangoNo;
}

// ---- The row and the clause records -------------------------------------------

void CAgnCat::AgnSetBunsetuPos() {
  CConvertEngine* ce = m_pEngine;
  if (ce == nullptr) return;
  // Previous clauses join the row only when PreKakuFlg is set and their word table exists.
  const bool previous = ce->PreKakuFlg != 0 && ce->KAI_WordInfo != nullptr;
  m_sPrevNum = previous ? ce->KaiBunsetuCnt : 0;
  // The row holds the previous clauses, then PreBunsetuNum clauses, then those being converted.
  // With counts 3, 1 and 4, m_sPrevNum is 3, m_sCnvTop is 4 and m_sBunNum is 8.
  m_sCnvTop = static_cast<short>(m_sPrevNum + ce->PreBunsetuNum);
  m_sBunNum = static_cast<short>(m_sCnvTop + ce->CurBunsetuNum);
  // A row that reaches kRowMax gives up its previous clauses, and the indexes start at the current
  // ones.
  if (m_sBunNum >= kRowMax) {
    m_sPrevNum = 0;
    m_sCnvTop = ce->PreBunsetuNum;
    m_sBunNum = static_cast<short>(ce->PreBunsetuNum + ce->CurBunsetuNum);
  }
  // In HenMode 2 the top moves on by the view's clause number but not past the end of the row:
  // from top 4 in a row of 8, clause 2 gives 6 and clause 9 gives 8.
  if (ce->HenMode == 2) {
    const int top = m_sCnvTop + ce->SepAgain.BunsetuNo;
    m_sCnvTop = static_cast<short>(top < m_sBunNum ? top : m_sBunNum);
  }
}

void CAgnCat::AgnSetBunsetuInfo() {
  // The classifiers add bits with |=, so each pass has to start from zeroed records. Row positions
  // and view must be set before it.
  std::memset(m_aBunInfo, 0, sizeof m_aBunInfo);
  // Past the records nothing is classified.
  const short last = m_sBunNum < kBunInfo ? m_sBunNum : static_cast<short>(kBunInfo);
  for (short i = 0; i < last; ++i) {
    unsigned char* r = nullptr;
    const short n = AgnGetKanaString(i, &r);
    const HTBL2* w = AgnGetWordInfo(i);
    // The order matters: AgnSetKakari reads this clause's byKugiri, AgnSetKkrJosi reads byKakari,
    // and AgnSetUke reads the byKugiri of the clause before. The boundary is set ahead of the null
    // test because KugiriOf accepts a missing reading.
    AgnSetKugiri(i, r, n);
    if (w == nullptr || r == nullptr || n <= 0) continue;
    AgnSetKakari(i, r, n, w);
    AgnSetKkrJosi(i, r, n, w);
    AgnSetUke(i, r, n, w);
    AgnSetCatPos(i);
  }
}

void CAgnCat::AgnSetKugiri(short index, const unsigned char* reading, short n) {
  m_aBunInfo[index].byKugiri = KugiriOf(reading, n);
}

bool CAgnCat::AgnSetChkYomiJosiNo(const unsigned char* r, short n, BYTE fuzo, BYTE kugiri) {
  if (fuzo >= 1 && n >= 1 && r[n - 1] == kNo) return true;
  // Here the last byte is the comma and の stands before it. More than one ancillary byte is
  // required so that の belongs to the ancillary part and not to the stem.
  return fuzo > 1 && n >= 2 && (kugiri & kKugiriComma) != 0 && r[n - 2] == kNo;
}

bool CAgnCat::AgnSetChkYomiKeiyodosi(const unsigned char* r, short n) {
  if (r == nullptr || n <= 0) return false;
  // Matches な, or だ, which takes two bytes in reading code: た and the voiced mark.
  return r[0] == kNa || (n >= 2 && r[0] == kTa && r[1] == kDakuten);
}

// Holds for a word with one of the 0xCC bits in byte 13 or bit 2 in byte 14. A word with the
// latter is refused when its ancillary part starts with な or だ, whatever byte 13 says.
bool CAgnCat::AgnSetCanModify(const BYTE* pos, const unsigned char* anc, short a) {
  const bool adjectival = (pos[14] & 2) != 0;
  const bool keiyodosi = adjectival && AgnSetChkYomiKeiyodosi(anc, a);
  if (pos[13] & 0xCC) return !keiyodosi;
  return adjectival && !keiyodosi;
}

void CAgnCat::AgnSetKakari(short index, const unsigned char* r, short n, const HTBL2* w) {
  AGN_BUN_INFO& b = m_aBunInfo[index];
  // The last clause has nothing after it to modify, and a closing stop ends the sentence.
  if (index >= m_sBunNum - 1 || (w->TangoNo & kExcluded) != 0 || (b.byKugiri & kKugiriStop)) return;
  // The next clause's record is not filled yet: its boundary is read from
  // its reading.
  unsigned char* next = nullptr;
  const short nn = AgnGetKanaString(static_cast<short>(index + 1), &next);
  if (KugiriOf(next, nn) & (kKugiriLoneStop | kKugiriExcl | kKugiriQuest)) return;
  const int fuzo = Fuzo(w, n);
  // A clause ending in の leaves here, before its wide entry is looked at, so it gets neither mark.
  if (fuzo < 0 || AgnSetChkYomiJosiNo(r, n, static_cast<BYTE>(fuzo), b.byKugiri)) return;
  // The wide entry is judged before the word in use, so it can earn its own mark even if that word
  // fails the next test.
  if (index >= m_sCnvTop) AgnSetKakariEx(index);
  if (!AgnSetCanModify(Pos(w), r + n - fuzo, static_cast<short>(fuzo))) return;
  // When a clause ends in a comma, a single ancillary byte is the comma itself, so at least one
  // more is needed.
  if (fuzo >= 2 || (fuzo == 1 && !(b.byKugiri & kKugiriComma))) b.byKakari |= 0x80;
}

// Applies the test of AgnSetCanModify to the wide entry, with that entry's own ancillary length.
// Its mark 0x08 is the word's 0x80 moved down four bits.
void CAgnCat::AgnSetKakariEx(short index) {
  const HTBL2* w = AgnGetWideInfo(index);
  unsigned char* r = nullptr;
  const short n = AgnGetKanaString(index, &r);
  const int fuzo = Fuzo(w, n);
  if (fuzo < 0 || r == nullptr) return;
  if (AgnSetCanModify(Pos(w), r + n - fuzo, static_cast<short>(fuzo))) m_aBunInfo[index].byKakari |= 0x08;
}

void CAgnCat::AgnSetKkrJosi(short index, const unsigned char* r, short n, const HTBL2* w) {
  AGN_BUN_INFO& b = m_aBunInfo[index];
  if (!(b.byKakari & 0x88) || m_pAnalysis == nullptr) return;
  // 0x40 (or 0x04): the ancillary words are one particle, optionally
  // followed by は and a comma.
  const auto single = [&](int a) -> bool {
    const DWORD code = m_pAnalysis->CatChkYomiJosi(r + n - a, static_cast<short>(a));
    b.ulJosi |= code & kJosiMask;
    // The particle's code tells how many reading bytes it takes; 0 means that no particle of one
    // or two bytes was found.
    const int e = (code & kOneByteJosi) ? 1 : (code & kTwoByteJosi) ? 2 : 0;
    const bool comma = (b.byKugiri & kKugiriComma) != 0;
    // For a one-byte particle, one ancillary byte passes, two pass if the second is は or the
    // comma, and three pass if は and the comma follow it.
    return e >= 1 && (a == e || (a == e + 1 && (comma || r[n - 1] == kHa)) ||
                      (a == e + 2 && comma && r[n - 2] == kHa));
  };
  if (b.byKakari & 0x80) {
    const int a = Fuzo(w, n);
    if (a <= 0) return;
    if (single(a)) b.byKakari |= 0x40;
  }
  if (b.byKakari & 0x08) {
    const int a = Fuzo(AgnGetWideInfo(index), n);
    if (a <= 0) return;
    if (single(a)) b.byKakari |= 0x04;
  }
  // ulJosi gathers the particles of both the word and the wide entry, so one found in either keeps
  // both marks. With none besides の the clause loses them.
  if (b.ulJosi == 0) b.byKakari = 0;
}

// Turns away stems that are not to be paired with the clause before. The stem is the reading
// without its ancillary bytes, or the whole reading when the entry has no candidate.
bool CAgnCat::AgnSetUkeChkYomi(short index, const unsigned char* r, short n, const HTBL2* w) {
  if (index <= 0) return false;
  const int fuzo = Fuzo(w, n);
  const int d = n - (fuzo < 0 ? 0 : fuzo);
  unsigned char* pr = nullptr;
  const short pn = AgnGetKanaString(static_cast<short>(index - 1), &pr);
  const HTBL2* pw = AgnGetWordInfo(static_cast<short>(index - 1));
  // Matches a stem that is exactly the first byte or exactly both bytes: stemIs(kI, kE) takes い
  // and いえ but not a longer stem.
  const auto stemIs = [&](unsigned char a, unsigned char b) {
    return (d == 1 && r[0] == a) || (d == 2 && r[0] == a && r[1] == b);
  };
  if (d > 1 && r[0] == kO && r[1] == kMo) return false;
  if (pr != nullptr && pn >= 1 && pr[pn - 1] == kTo && stemIs(kI, kE)) return false;
  if (pw != nullptr && stemIs(kA, kE) && (HinsiView(pw->HinsiInfo).VerbClass() & 0xE0) && pw->Kakari == 2)
    return false;
  return true;
}

// Refuses clauses that hold just one character once marks and punctuation are set aside. The
// voiced mark is a byte of its own, so だ with a comma is 3 bytes and fails. The clause before is
// tested in a similar way, so index must be at least 1.
bool CAgnCat::AgnSetUkeChkLen(short index, const unsigned char* r, short n) {
  const BYTE k = m_aBunInfo[index].byKugiri;
  const bool ends = (k & (kKugiriStop | kKugiriComma)) != 0;
  if (n == 1) return false;
  if (n == 2 && (ends || r[1] == kDakuten)) return false;
  if (n == 3 && ends && r[1] == kDakuten) return false;
  unsigned char* pr = nullptr;
  const short pn = AgnGetKanaString(static_cast<short>(index - 1), &pr);
  if (pn == 1) return false;
  if (pn == 2 && pr != nullptr && (pr[1] == kDakuten || pr[1] == kHandakuten)) return false;
  return true;
}

void CAgnCat::AgnSetUke(short index, const unsigned char* r, short n, const HTBL2* w) {
  if (index <= 0 || (w->TangoNo & kExcluded) != 0) return;
  // No pair reaches across a sentence end. The record of the clause before is already filled,
  // because the clauses are handled in ascending order.
  if (m_aBunInfo[index - 1].byKugiri & (kKugiriStop | kKugiriLoneStop | kKugiriExcl | kKugiriQuest))
    return;
  if (!AgnSetUkeChkYomi(index, r, n, w) || !AgnSetUkeChkLen(index, r, n)) return;
  // The checks on the reading apply to both entries, but the wide one is classified separately,
  // whatever the word's own bits turn out to be.
  if (index >= m_sCnvTop) AgnSetUkeEx(index);
  AGN_BUN_INFO& b = m_aBunInfo[index];
  const BYTE* pos = Pos(w);
  // The first matching group wins, so a word with bits from both groups gets 0x80 and not 0x40.
  if (pos[15] & 0xE0) {
    b.byUke |= 0x80;
  } else if ((pos[15] & 0x13) || (pos[16] & 3) || (pos[14] & 2)) {
    b.byUke |= 0x40;
  } else if (index == m_sBunNum - 1 && (pos[13] & 0x40)) {
    const int fuzo = Fuzo(w, n);
    // The last clause may also receive without those bits if nothing follows its stem but one
    // closing mark. It gets 0xA0, which is 0x80 with 0x20 to tell the case apart.
    if (fuzo == 0 || (fuzo == 1 && (b.byKugiri & (kKugiriStop | kKugiriComma)))) b.byUke |= 0xA0;
  }
}

// The bits 0x08 and 0x04 repeat the word's 0x80 and 0x40 four places lower, so both results fit in
// one byUke.
void CAgnCat::AgnSetUkeEx(short index) {
  const HTBL2* w = AgnGetWideInfo(index);
  if (w == nullptr || w->FuzoYomiLen == kNoCandidate) return;
  if (HinsiView(w->HinsiInfo).VerbClass() & 0xE0)
    m_aBunInfo[index].byUke |= 0x08;
  else if (HinsiView(w->HinsiInfo).VerbClass() & hinbit::kAdjective)
    m_aBunInfo[index].byUke |= 0x04;
}

void CAgnCat::AgnSetCatPos(short index) {
  // The position is taken over only with a nonzero state; otherwise byCatPos keeps the 0 from the
  // start of the pass.
  if (AgnGetCatState(index) != 0) m_aBunInfo[index].byCatPos = AgnGetCatPos(index);
}
