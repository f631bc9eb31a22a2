// CAgnCat: the dependency matcher. For one pair of a dependent and a
// governing clause it looks up the co-occurrence data of both (their
// first and second candidates), and matches every pair of entries in a
// fixed order of strength; a match reaches AgnChgKkrMain through the
// analyser's result step, which rewrites the clauses.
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

constexpr short kNoMatch = 2;
constexpr short kFixed = 1;
constexpr short kFree = 2;
constexpr DWORD kPlainWord = 0x80000000;

bool HasLearned(const CAT_LOC& l) { return l.wGakList != 0 || l.wGakTbl != 0; }

}  // namespace

bool CAgnCat::AgnMatInit(short kakari, short uke, short pass, short kakariFix, short ukeFix) {
  CAnalysis* a = m_pAnalysis;
  if (a == nullptr || a->m_pCatMng1 == nullptr || a->m_pCatMng2 == nullptr) return false;
  m_sUke = uke;
  m_sKakari = kakari;
  a->m_nCatPass = pass;
  a->m_pCatMng1->nAnsSet = ANS_CAT1;
  a->m_pCatMng2->nAnsSet = ANS_CAT2;
  a->m_nCatResult = 0;
  a->m_nCatKh1Mode = kakariFix;
  a->m_nCatKh2Mode = ukeFix;
  a->SepInitCat(ANS_A);
  a->SepInitCat(ANS_B);
  a->m_pCatKh1 = a->GetCat(ANS_A, 0);
  a->m_pCatKh2 = a->GetCat(ANS_B, 0);
  if (a->m_pCatKh1 == nullptr || a->m_pCatKh2 == nullptr) return false;
  if (!a->m_aCatTng.Secure(&a->m_pCatKh1->pTng)) return false;
  if (!a->m_aCatTng.Secure(&a->m_pCatKh2->pTng)) {
    a->m_aCatTng.Release(&a->m_pCatKh1->pTng);
    return false;
  }
  return true;
}

void CAgnCat::AgnMatPointAt(short side, KHSUB* rec, unsigned char* reading, unsigned char* attributes) {
  CAnalysis* a = m_pAnalysis;
  a->m_nCatSide = side;
  a->m_pCatKoho = rec;
  a->m_pCatYomi = reading;
  a->m_pCatYomiAtr = attributes;
  a->m_nLookStart = 0;
  a->m_nLookEnd = static_cast<SHORT>(rec->byStemEnd - 1);
}

void CAgnCat::AgnMatRelease() {
  CAnalysis* a = m_pAnalysis;
  if (a == nullptr) return;
  if (a->m_pCatKh1 != nullptr) a->m_aCatTng.Release(&a->m_pCatKh1->pTng);
  if (a->m_pCatKh2 != nullptr) a->m_aCatTng.Release(&a->m_pCatKh2->pTng);
}

short CAgnCat::AgnKkrMatMain(short kakari, short uke) {
  CAnalysis* a = m_pAnalysis;
  if (a == nullptr || a->m_pCatWork == nullptr || kakari < 0 || uke < 0 || kakari >= kBunInfo ||
      uke >= kBunInfo)
    return kNoMatch;
  a->m_dwCatMatFlags = 0;
  a->m_dwCatExactHit = 0;
  if (!AgnKkrMatInit(kakari, uke)) return kNoMatch;
  short c = kNoMatch;
  const BYTE k = m_aBunInfo[kakari].byKakari;
  if (k & 0x44) {
    m_sKakariMode = 1;
    if (AgnKkrGetKakari()) c = AgnKkrMatSub();
  }
  if (a->m_nCatKh1Mode != kFixed && (c == kNoMatch || a->m_nCatResult != 3) && (k & 0x04)) {
    m_sKakariMode = 2;
    if (AgnKkrGetKakari()) {
      const short r = AgnKkrMatSub();
      if (r != kNoMatch) c = r;
    }
  }
  AgnMatRelease();
  return c;
}

short CAgnCat::AgnKkrMatInit(short kakari, short uke) {
  // A dependent before the changeable clauses, or one a pair already
  // decided, keeps its word; so does a governing clause a pair decided.
  short kakariFix = kakari < m_sCnvTop || m_aBunInfo[kakari].byCatPos != 0 ? kFixed : kFree;
  short ukeFix = m_aBunInfo[uke].byCatPos != 0 ? kFixed : kFree;
  if (m_pSiji != nullptr && m_pSiji->m_bRunning) {
    kakariFix = kFixed;
    ukeFix = kFree;
  }
  return AgnMatInit(kakari, uke, CAnalysis::kPassKakari, kakariFix, ukeFix) ? 1 : 0;
}

short CAgnCat::AgnKkrGetSide(short side) {
  CAnalysis* a = m_pAnalysis;
  const short index = side == 0 ? m_sKakari : m_sUke;
  const short mode = side == 0 ? m_sKakariMode : m_sUkeMode;
  CCatMng* mng = side == 0 ? a->m_pCatMng1 : a->m_pCatMng2;
  unsigned char** reading = side == 0 ? &m_pKakariYomi : &m_pUkeYomi;
  unsigned char** attributes = side == 0 ? &m_pKakariAttr : &m_pUkeAttr;
  KHSUB* first = &m_aKouseiAns[side == 0 ? 0 : 2];
  KHSUB* second = first + 1;
  // 1.
  const DWORD id1 = AgnSetKohoStruct(reading, attributes, first, index, 0, 0);
  if (id1 == kNoKoho) return 0;
  const DWORD id2 = AgnSetKohoStruct(reading, attributes, second, index, 1, 0);
  // 2.
  std::memset(mng->wzAnsHyoki, 0, sizeof mng->wzAnsHyoki);
  if (mode == 1) {
    WCHAR* stem = nullptr;
    const short ns = AgnStemNotation(index, &stem);
    if (stem != nullptr && ns > 0 && ns <= kHyokiMax) std::memcpy(mng->wzAnsHyoki, stem, ns * sizeof(WCHAR));
  }
  KHSUB* rec = mode == 1 ? first : second;
  const DWORD id = mode == 1 ? id1 : id2;
  if (id == kNoKoho) return 0;
  // 3.
  mng->pAns = first;
  mng->pKoho = rec;
  // 4. The first candidate only through the clause's own particle or
  // predicate.
  const AGN_BUN_INFO& b = m_aBunInfo[index];
  if (mode == 1 && (side == 0 ? !(b.byKakari & 0x40) : !(b.byUke & 0xC0))) return 0;
  // 5.
  AgnMatPointAt(side, rec, *reading, *attributes);
  a->m_dwCatTango = id;
  if (a->CatChkLenDicGet() != 1 || !a->CatChkLenReject(rec, first, *reading, mng)) return 0;
  // 6.
  const bool fixed = (side == 0 ? a->m_nCatKh1Mode : a->m_nCatKh2Mode) == kFixed;
  return (fixed ? a->CatDicTango() : a->CatDicKoho()) == 1 ? 1 : 0;
}

short CAgnCat::AgnKkrGetKakari() { return AgnKkrGetSide(0); }

short CAgnCat::AgnKkrGetUke() { return AgnKkrGetSide(1); }

short CAgnCat::AgnKkrMatSub() {
  CAnalysis* a = m_pAnalysis;
  const BYTE u = m_aBunInfo[m_sUke].byUke;
  short result = kNoMatch;
  if (u & 0xCC) {
    m_sUkeMode = 1;
    if (AgnChkRejectReigaiYomi(m_sUke, m_sUkeMode) && AgnKkrGetUke()) {
      result = AgnKkrMatBunsetu();
      if (a->m_nCatResult == 3) return result;
    }
  }
  if (a->m_nCatKh2Mode == kFixed || (result != kNoMatch && a->m_nCatResult == 3) || !(u & 0x0C))
    return result;
  m_sUkeMode = 2;
  if (AgnChkRejectReigaiYomi(m_sUke, m_sUkeMode) && AgnKkrGetUke()) {
    const short r = AgnKkrMatBunsetu();
    if (r != kNoMatch) return r;
  }
  return result;
}

short CAgnCat::AgnKkrMatBunsetu() {
  CAnalysis* a = m_pAnalysis;
  if (a == nullptr || a->m_pCatWork == nullptr || a->m_pCatMng2 == nullptr) return kNoMatch;
  const KHSUB* g = a->m_pCatMng2->pKoho;
  const bool repeatedVerb = g != nullptr && (HinsiView(g->abyHinsi).Level() & 3) != 0;
  a->m_pCatPreYomi = nullptr;
  a->m_nCatPreLen = 0;
  short result = kNoMatch;
  const auto hasData = [&](short r) { return a->m_pKyoBuf[r].byRowState == 1; };
  const bool nearResolver = m_pSiji != nullptr && m_pSiji->m_bRunning &&
                            m_pSiji->m_sUkePos - m_pSiji->m_sSijiPos <= 2;
  for (short d = 0; d < kKyoWorkRows && a->m_pKyoBuf[d].byRowState != kKyoRowEnd; ++d) {
    CAT_LOC A{};
    if (hasData(d)) a->CatGetLoc(&A, d);
    for (short e = kGoverningRows; e < kGoverningRows + kKyoWorkRows && a->m_pKyoBuf[e].byRowState != kKyoRowEnd;
         ++e) {
      CAT_LOC B{};
      if (hasData(e)) a->CatGetLoc(&B, e);
      if ((!HasLearned(A) && !hasData(e)) || (!HasLearned(B) && !hasData(d))) continue;
      a->m_nKyoRow1 = d;
      a->m_nKyoRow2 = e;
      // An entry that needs the verb repeated is met only after a repeat.
      if (!repeatedVerb && (HinsiView(a->m_pKyoBuf[e].abyHin).Level() & 3) &&
          !AgnChkDosiYomiRenzoku(m_sKakari, m_sUke))
        continue;
      a->m_CatLoc1 = A;
      a->m_CatLoc2 = B;
      const short r = nearResolver ? a->CatMatHyoki(&a->m_CatLoc1, &a->m_CatLoc2)
                                   : AgnKkrMatHyoki(&a->m_CatLoc1, &a->m_CatLoc2);
      if (r != kNoMatch) {
        result = r;
        if (a->m_nCatResult == 3) return result;
      }
    }
  }
  return result;
}

short CAgnCat::AgnKkrMatHyoki(CAT_LOC* dependent, CAT_LOC* governing) {
  CAnalysis* a = m_pAnalysis;
  if (a == nullptr || dependent == nullptr || governing == nullptr) return kNoMatch;
  const CAT_LOC& A = *dependent;
  const CAT_LOC& B = *governing;
  a->m_nCatMatLevel = 3;
  a->m_dwCatMatFlags = 0;
  short r = kNoMatch;
  // Each matcher runs only when the blocks it reads are present.
  const auto tryMatch = [&](bool present, short side, auto&& call) {
    if (!present || r != kNoMatch) return;
    a->m_nCatMatSide = side;
    r = call();
  };
  tryMatch(A.wGakTbl, 1, [&] { return a->CatMatGak(A.wGakTbl, 0x40, 0x80); });
  tryMatch(B.wGakTbl, 2, [&] { return a->CatMatGak(B.wGakTbl, 0x40, 0x80); });
  tryMatch(A.wGakList, 1, [&] { return a->CatMatGak(A.wGakList, 0x80, 0); });
  tryMatch(B.wGakList, 2, [&] { return a->CatMatGak(B.wGakList, 0x80, 0); });
  if (r != kNoMatch || a->m_nCatResult == 2) return r;
  a->m_nCatMatLevel = 2;
  tryMatch(A.wSpKey && B.wSpList, 1, [&] { return a->CatMatSp(A.wSpKey, B.wSpList); });
  tryMatch(A.wStKey && B.wStList, 1, [&] { return a->CatMatSt(A.wStKey, B.wStList); });
  tryMatch(B.wStKey && A.wStList, 2, [&] { return a->CatMatSt(B.wStKey, A.wStList); });
  if (r != kNoMatch || a->m_nCatResult == 1) return r;
  a->m_nCatMatLevel = 1;
  tryMatch(A.wGakTbl, 1, [&] { return a->CatMatGak(A.wGakTbl, 0x40, 0x40); });
  tryMatch(B.wGakTbl, 2, [&] { return a->CatMatGak(B.wGakTbl, 0x40, 0x40); });
  tryMatch(B.wYogenKey && A.wYogenList, 2, [&] { return a->CatMatYogen(B.wYogenKey, A.wYogenList); });
  // No class lists: a class chooses only between the words of the clauses
  // the dependency selection paired, never here, where a pass tries every
  // governing clause and a class of the dependent's codes would replace
  // words the usage order chose (電話を切る, 性能の向上).
  return r;
}

short CAgnCat::AgnChkRejectReigaiYomi(short index, short) {
  CAnalysis* a = m_pAnalysis;
  if (index <= 0 || a == nullptr || m_sUke <= 0) return 0;
  KHSUB* before = &m_aKouseiAns[4];
  KHSUB* governing = &m_aKouseiAns[5];
  unsigned char* r4 = nullptr;
  unsigned char* a4 = nullptr;
  unsigned char* r5 = nullptr;
  unsigned char* a5 = nullptr;
  if (AgnSetKohoStruct(&r4, &a4, before, static_cast<short>(m_sUke - 1), 0, 0) == kNoKoho) return 0;
  const DWORD id = AgnSetKohoStruct(&r5, &a5, governing, m_sUke, m_sUkeMode != 1 ? 1 : 0, 0);
  if (id == kNoKoho || r4 == nullptr || r5 == nullptr) return 0;
  // The check reads the clause before's codes just in front of the governing
  // clause's reading. They lie apart when the clause before is a committed
  // clause (its reading is in the committed text), so it reads a copy of the
  // two readings back to back, never the bytes that happen to precede.
  unsigned char both[2 * 256 + 1] = {};
  std::memcpy(both, r4, before->realln);
  std::memcpy(both + before->realln, r5, governing->realln);
  const short far = a->CatChkFarYogenReject(before, governing, both + before->realln);
  a->m_pCatPreYomi = nullptr;  // it pointed into the copy
  if (!far) return 0;
  const HTBL2* w = AgnGetWordInfo(static_cast<short>(m_sUke - 1));
  if (w == nullptr) return 0;
  if (w->Kakari == 8) {
    // After a word that modifies the next one only a predicate of its own
    // first candidate governs.
    const BYTE* p = governing->abyHinsi;
    if (m_sUkeMode != 1 || !(p[15] != 0 || (p[16] & 0xFB) != 0 || (p[14] & 2))) return 0;
  }
  if (w->TangoNo == kPlainWord) return HinsiView(w->HinsiInfo).NounClass() != 0 ? 1 : 0;
  return 1;
}

short CAgnCat::AgnChkDosiYomiRenzoku(short kakari, short uke) {
  unsigned char* r = nullptr;
  const short n = AgnGetKanaString(uke, &r);
  const int stem = n - AncillaryLen(uke);
  if (r == nullptr || stem <= 0) return 0;
  const auto repeats = [&](short i) {
    const HTBL2* w = AgnGetWordInfo(i);
    unsigned char* q = nullptr;
    const short m = AgnGetKanaString(i, &q);
    return w != nullptr && q != nullptr && (HinsiView(w->HinsiInfo).VerbClass() & 0xC0) &&
           m - AncillaryLen(i) == stem && std::memcmp(q, r, stem) == 0;
  };
  if (uke - kakari > 2 && repeats(static_cast<short>(uke - 1))) return 1;
  if (uke - kakari > 3 && repeats(static_cast<short>(uke - 2))) return 1;
  return 0;
}
