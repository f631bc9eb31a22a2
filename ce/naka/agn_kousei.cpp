// CAgnCat: the correction of the clause confirmed just before. Given the
// clause the user converts now, it matches the co-occurrence data of the
// saved candidates of the confirmed clause with those of the focused
// clause, keeps the best pair (AgnChgKouseiMain, called by the analyser's
// result step for every match), confirms it against learned pairs,
// variant notations and the kanji of the confirmed notation, and proposes
// a replacement that spans the confirmed clause and the current input up
// to the focused clause. It only proposes: no clause of the engine
// changes, only the saved candidate entries take the best pair's words.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "ce/convert_engine.h"
#include "ce/naka/agn_cat.h"
#include "ce/naka/analysis.h"
#include "ce/naka/cat_chk.h"
#include "ce/naka/cat_kh.h"
#include "ce/naka/cat_mng.h"
#include "ce/naka/khsub.h"
#include "ce/naka/kyo_buf.h"
#include "ce/naka/kyo_tbl.h"
#include "ce/naka/prf_records.h"
#include "common/hinsi_view.h"

namespace {

// AgnChgKouseiMain and AgnKouseiMatBunsetu return this on every path, even after a pair was
// recorded. The outcome travels through m_sRepState and the other members that AgnKouseiSetBest
// writes, so the return value says nothing about success.
constexpr short kNoMatch = 2;
// This also splits m_aKouseiAns: entries 0 to 5 belong to the confirmed clause and 6 to 11 to the
// focused one, so candidate 2 of the focused clause sits at 8.
constexpr short kTries = 6;           // candidates of each clause
constexpr int kPartUnits = 101;       // a converted reading part of the replacement

// A nonzero p[15] is enough, but a p[16] of exactly 4 does not count by itself: it is below 8 and
// has neither low bit set.
bool Conjugates(const BYTE* p) { return p[15] >= 4 || p[16] >= 8 || (p[15] & 3) || (p[16] & 3); }

bool Same(const WCHAR* a, short na, const WCHAR* b, short nb) {
  return na == nb && (na == 0 || std::memcmp(a, b, na * sizeof(WCHAR)) == 0);
}

// Counts the differing bits among the two low ones, so the result is 0 to 2. For 1 and 2 the xor
// is 3 and the result 2; for 3 and 1 the result is 1.
int OkuriDiffers(BYTE x, BYTE y) {
  const int d = (x ^ y) & 3;
  return (d & 1) + ((d >> 1) & 1);
}

}  // namespace

// WordHyoLen counts bytes, so 6 gives a stem of 3 units. Without a word, or with length 0, the
// whole notation is the stem. The minimum keeps a stored length from reaching past the clause's
// text. Nothing ends the text after the stem, so callers must go by the returned length.
short CAgnCat::AgnStemNotation(short index, WCHAR** notation) {
  const short n = AgnGetMentionString(index, notation);
  const HTBL2* w = AgnGetWordInfo(index);
  const short stem = w != nullptr && w->WordHyoLen != 0 ? static_cast<short>(w->WordHyoLen / 2) : n;
  return std::min(stem, n);
}

// ---- Recording a match ------------------------------------------------------------

short CAgnCat::AgnChgKouseiMain() {
  // AgnKouseiMatBunsetu sets the two row numbers before it calls the matcher. They index m_pKyoBuf
  // below, hence the range tests.
  CAnalysis* a = m_pAnalysis;
  CConvertEngine* ce = m_pEngine;
  if (a == nullptr || ce == nullptr || a->m_pCatWork == nullptr || m_pUserCat == nullptr ||
      m_pRepPairs == nullptr || a->m_nKyoRow1 < 0 || a->m_nKyoRow1 >= kKyoBufRows ||
      a->m_nKyoRow2 < 0 || a->m_nKyoRow2 >= kKyoBufRows)
    return kNoMatch;
  const short level = a->m_nCatMatLevel;
  // 1. Learned matches in the first try, the others in the second.
  if ((m_sRepPass == 0) != (level == 3)) return kNoMatch;
  const KYO_TBL& D = a->m_pKyoBuf[a->m_nKyoRow1];
  const KYO_TBL& G = a->m_pKyoBuf[a->m_nKyoRow2];
  WCHAR d[kHyokiUnits], g[kHyokiUnits];
  const short nd = AgnRowNotation(a, D, d), ng = AgnRowNotation(a, G, g);
  // 2-3.
  const bool cancelled = AgnPairCancelled(a, d, g);
  // The first try only collects. A pushed pair that is still open after the second try makes
  // AgnKouseiRun drop the correction, so a cancelled pair, which would not be picked later, must
  // not be pushed.
  if (m_sRepPass == 0) {
    if (!cancelled) m_pUserCat->Push(d, nd, g, ng);
    return kNoMatch;
  }
  // 4. A pair met again, as the first match of its matcher call.
  const bool met = !cancelled && m_pUserCat->Pick(d, nd, g, ng) != 0;
  // m_lMatHit becomes 1 at the end of this method, so a later match of the same matcher call does
  // not count as learned.
  const bool learned = met && m_lMatHit == 0;
  // 5.
  AGN_REP_PAIRS& p = *m_pRepPairs;
  // Weak and cancelled pairs are stored too. AgnKouseiConfirm searches this list for pairs that
  // support the best one.
  if (p.sNum < AGN_REP_PAIRS::kPairs) {
    std::memcpy(p.awzKakari[p.sNum], d, (nd + 1) * sizeof(WCHAR));
    std::memcpy(p.awzUke[p.sNum], g, (ng + 1) * sizeof(WCHAR));
    p.asKakariLen[p.sNum] = nd;
    p.asUkeLen[p.sNum] = ng;
    ++p.sNum;
  } else {
    // One past the capacity marks the list as incomplete, and AgnKouseiConfirm then refuses a best
    // pair that needs support from it. Exactly kPairs entries still count as complete.
    p.sNum = AGN_REP_PAIRS::kPairs + 1;
  }
  // 6. The kind of the pair: 2 strong, 1 weak.
  short kind = 2;
  // The flag stays set for the rest of the run: one cancelled pair blocks the proposal in step 14
  // unless the best pair is a learned one.
  if (cancelled) m_lRepCancel = 1;
  const short u = m_sUke;
  // The engine's own-notation tables start at clause m_sPrevNum: with m_sPrevNum 3, clause 5 uses
  // entry 2.
  const short du = static_cast<short>(u - m_sPrevNum);
  const BYTE state = AgnGetCatState(u);
  bool ownDiffers = false;
  if ((state == 1 || state == 2) && du >= 0 && ce->SepAgain.CatOwnptbl != nullptr &&
      ce->SepAgain.CatOwnLentbl != nullptr && ce->SepAgain.CatValbuf != nullptr) {
    const int len = ce->SepAgain.CatOwnLentbl[du];
    const unsigned char* own = ce->SepAgain.CatValbuf + ce->SepAgain.CatOwnptbl[du];
    // CatOwnLentbl counts bytes and ng units, so 3 units match a length of 6. Testing the lengths
    // first keeps memcmp inside both texts.
    ownDiffers = len != 2 * ng || std::memcmp(own, g, len) != 0;
  }
  if (a->m_dwCatExactHit == 0 || cancelled || ownDiffers) kind = 1;
  // 7. With okurigana mode 3 a pair of the same kanji that keeps more of
  // the present okurigana wins over the best one.
  const HTBL2* wk = AgnGetWordInfo(m_sKakari);
  const HTBL2* wu = AgnGetWordInfo(u);
  if (m_sOkuriMode == 3 && kind == 2 && m_sRepState == 2 && wk != nullptr && wu != nullptr &&
      AgnKouseiChkSameHyoki(d, nd, p.wzBestKakari, p.sBestKakariLen) != 0 &&
      AgnKouseiChkSameHyoki(g, ng, p.wzBestUke, p.sBestUkeLen) != 0) {
    // These entries hold the best pair's words, because AgnKouseiSetBest copied them in when it
    // recorded the pair.
    const HTBL2* bk = SavedKakari(m_sRepKakariKoho);
    const HTBL2* bu = SavedUke(m_sRepUkeKoho);
    const int best = (bk != nullptr ? OkuriDiffers(bk->HinsiInfo[9], wk->HinsiInfo[9]) : 0) +
                     (bu != nullptr ? OkuriDiffers(bu->HinsiInfo[9], wu->HinsiInfo[9]) : 0);
    const int now = OkuriDiffers(D.abyHin[9], wk->HinsiInfo[9]) + OkuriDiffers(G.abyHin[9], wu->HinsiInfo[9]);
    // Lowering the state lets this strong pair win in step 11. If the best pair differs from the
    // present okurigana in 2 bits and this one in 1, the state drops from 2 to 1 and kind 2
    // outranks it.
    if (now < best) m_sRepState = 1;
  }
  // 8. Later matches of the same call only confirm a weak best pair.
  if (m_lMatHit != 0 && kind > 1 && m_sRepState == 1 &&
      !(Same(d, nd, p.wzBestKakari, p.sBestKakariLen) && Same(g, ng, p.wzBestUke, p.sBestUkeLen)))
    return kNoMatch;
  // 9.
  if (kind == 2 && level == 1 && m_sRepState == 1 && m_sRepLevel == 2) kind = 1;
  // A weak level 2 pair beats a strong level 1 pair: the state drops from 2 to 1, the kinds are
  // then equal, and level 2 exceeds 1. The line before is the counterpart: a strong level 1 pair
  // is made weak so that it does not displace a weak level 2 pair.
  if (kind == 1 && m_sRepState == 2 && m_sRepLevel == 1 && level == 2) m_sRepState = 1;
  // 10. The confirmed clause already reads so.
  WCHAR* stem = nullptr;
  const short ns = AgnStemNotation(m_sKakari, &stem);
  // Kind 3 outranks a strong pair, and steps 7 and 9 lower state 2 only. AgnKouseiRun goes on with
  // state 2 alone, so a recorded pair of this kind ends the run without a proposal.
  if (stem != nullptr && Same(stem, ns, d, nd)) kind = 3;
  // 11.
  if (kind > m_sRepState || (kind == m_sRepState && level > m_sRepLevel) ||
      (kind == m_sRepState && level == m_sRepLevel && learned && m_lRepLearned == 0))
    AgnKouseiSetBest(kind, level, learned, d, nd, g, ng);
  // 12.
  m_lMatHit = 1;
  return kNoMatch;
}

// Returns a pointer into the engine's table, not a copy, so writes through it change the saved
// candidate. It is null for a koho outside 0 to 5, which includes the -1 that stands for no best
// pair.
HTBL2* CAgnCat::SavedKakari(short koho) {
  CConvertEngine* ce = m_pEngine;
  return ce != nullptr && ce->KAI_WideTblLast != nullptr && koho >= 0 && koho < kTries
             ? &ce->KAI_WideTblLast[koho]
             : nullptr;
}

HTBL2* CAgnCat::SavedUke(short koho) {
  CConvertEngine* ce = m_pEngine;
  return ce != nullptr && ce->WideTblTop != nullptr && koho >= 0 && koho < kTries ? &ce->WideTblTop[koho]
                                                                                : nullptr;
}

// The kana notation of an ancillary reading and the readings after it,
// at most kPartUnits units; -1 when it would be longer.
short CAgnCat::AgnKouseiKana(const unsigned char* reading, int n, WCHAR* out) {
  // An empty reading gives length 0 and leaves out unwritten, without a terminator.
  // AgnKouseiSetBest copies by length, so it does not read the buffer then.
  if (n <= 0 || reading == nullptr) return 0;
  if (n > kPartUnits || m_pAnalysis == nullptr) return -1;
  return m_pAnalysis->Yomi2Hyoki(reading, static_cast<unsigned short>(n), out,
                                 static_cast<unsigned short>(n), 0, 1, nullptr);
}

void CAgnCat::AgnKouseiSetBest(short kind, short level, bool learned, const WCHAR* d, short nd,
                               const WCHAR* g, short ng) {
  CAnalysis* a = m_pAnalysis;
  // The replacement: D, the confirmed clause's ancillary reading and the
  // current clauses before the focused one in kana, G, and the focused
  // clause's ancillary reading in kana.
  unsigned char between[2 * kNotationBytes];
  int nb = 0;
  const KHSUB* kr = a->m_pCatMng1 != nullptr ? a->m_pCatMng1->pKoho : nullptr;
  const KHSUB* ur = a->m_pCatMng2 != nullptr ? a->m_pCatMng2->pKoho : nullptr;
  // The bytes after the stem are the ancillary reading: realln 9 and byStemEnd 6 give 3 bytes from
  // offset 6.
  if (kr != nullptr && m_pKakariYomi != nullptr && kr->realln > kr->byStemEnd) {
    nb = kr->realln - kr->byStemEnd;
    std::memcpy(between, m_pKakariYomi + kr->byStemEnd, nb);
  }
  // The loop is empty when the focused clause is the first of the input; then just the confirmed
  // clause's ancillary reading stands between the two words.
  for (short i = m_sCnvTop; i < m_sUke; ++i) {
    unsigned char* r = nullptr;
    const short n = AgnGetKanaString(i, &r);
    if (r == nullptr || n <= 0) continue;
    if (nb + n > static_cast<int>(sizeof between)) return;
    std::memcpy(between + nb, r, n);
    nb += n;
  }
  WCHAR mid[kPartUnits + 1], tail[kPartUnits + 1];
  const short nm = AgnKouseiKana(between, nb, mid);
  const short nt = ur != nullptr && m_pUkeYomi != nullptr && ur->realln > ur->byStemEnd
                       ? AgnKouseiKana(m_pUkeYomi + ur->byStemEnd, ur->realln - ur->byStemEnd, tail)
                       : 0;
  // A correction whose parts would not fit is not recorded.
  if (nm < 0 || nt < 0 || nd + nm + ng + nt > kRepUnits) return;
  // Members are written only after the last early return, so a pair that does not fit leaves the
  // earlier best pair, its text and its state as they were.
  WCHAR* out = m_wzRepHyoki;
  std::memcpy(out, d, nd * sizeof(WCHAR));
  std::memcpy(out + nd, mid, nm * sizeof(WCHAR));
  std::memcpy(out + nd + nm, g, ng * sizeof(WCHAR));
  std::memcpy(out + nd + nm + ng, tail, nt * sizeof(WCHAR));
  // With nd 2, nm 1, ng 2 and nt 1 the parts start at 0, 2, 3 and 5 and the terminator lands at 6.
  // At the full length of kRepUnits it needs one unit more.
  out[nd + nm + ng + nt] = 0;
  m_sRepState = kind;
  m_lRepLearned = learned ? 1 : 0;
  m_sRepLevel = level;
  AGN_REP_PAIRS& p = *m_pRepPairs;
  std::memcpy(p.wzBestKakari, d, (nd + 1) * sizeof(WCHAR));
  std::memcpy(p.wzBestUke, g, (ng + 1) * sizeof(WCHAR));
  p.sBestKakariLen = nd;
  p.sBestUkeLen = ng;
  // This length is also the offset of the focused word in the text, and AgnKouseiUnifyZnhnMain
  // relies on that.
  m_sRepKakariLen = static_cast<short>(nd + nm);
  m_sRepUkeLen = static_cast<short>(ng + nt);
  // The loop counters of AgnKouseiRun are members so that this method, reached through the
  // matcher, can note which two candidates gave the pair.
  m_sRepKakariKoho = m_sRepKakariTry;
  m_sRepUkeKoho = m_sRepUkeTry;
  m_sRepKakariTbl = a->m_nKyoRow1;
  m_sRepUkeTbl = a->m_nKyoRow2;
  const KYO_TBL& D = a->m_pKyoBuf[a->m_nKyoRow1];
  const KYO_TBL& G = a->m_pKyoBuf[a->m_nKyoRow2];
  // Both records must be filled before take copies from them.
  a->CatGetKyoTbl2CatKh(&m_KakariTng, &D, &G);
  a->CatGetKyoTbl2CatKh(&m_UkeTng, &G, &D);
  // The saved candidates take the pair's words.
  const auto take = [](HTBL2* w, const CCatTng& t, short units) {
    if (w == nullptr) return;
    w->WordHyoLen = static_cast<BYTE>(2 * units);
    w->TangoNo = t.tango.dwInfo;
    std::memcpy(w->HinsiInfo, t.abyHin, sizeof w->HinsiInfo);
    // Clamping comes before the narrowing to a byte, so a negative count is stored as 0 and not as
    // a large number.
    w->TangoFlag = static_cast<BYTE>(std::clamp<int>(t.tango.nImiCount, 0, kImiMax));
    std::memcpy(w->TangoExt, t.tango.abyImi, sizeof w->TangoExt);
  };
  // The entries are written at once and not after the run: step 7 of later matches, the repeated
  // lookup in AgnKouseiConfirm and the notation unification read the pair's words from them.
  take(SavedKakari(m_sRepKakariKoho), m_KakariTng, nd);
  take(SavedUke(m_sRepUkeKoho), m_UkeTng, ng);
}

// ---- The pass ---------------------------------------------------------------------

short CAgnCat::AgnKouseiMatInit(short kakari, short uke) {
  // After a result of 1 the caller must call AgnMatRelease, as AgnKouseiMain does when the run is
  // over.
  return AgnMatInit(kakari, uke, CAnalysis::kPassKousei, 2, 2) ? 1 : 0;
}

// One side's lookup of candidate `koho` of clause `index`: the candidate
// must read the clause's ancillary words as the present word does.
short CAgnCat::AgnKouseiGetSide(short side, short index, HTBL2* cand, KHSUB* rec, short koho) {
  CAnalysis* a = m_pAnalysis;
  CCatMng* mng = side == 0 ? a->m_pCatMng1 : a->m_pCatMng2;
  const HTBL2* cur = AgnGetWordInfo(index);
  if (cand == nullptr || cur == nullptr || mng == nullptr || cand->Route == 0) return 0;
  // Equal lengths mean that the candidate and the present word cut the clause's reading at the
  // same point. With 2 against 1 the candidate's stem would end one byte earlier.
  if (cand->FuzoYomiLen != cur->FuzoYomiLen) return 0;
  // The lengths in EnchoLen are compared only when both words conjugate and neither has the sahen
  // bit; in other cases a difference is accepted.
  if (Conjugates(cand->HinsiInfo) && Conjugates(cur->HinsiInfo) &&
      !(HinsiView(cand->HinsiInfo).VerbClass() & hinbit::kSahenVerb) &&
      !(HinsiView(cur->HinsiInfo).VerbClass() & hinbit::kSahenVerb) &&
      cand->EnchoLen != cur->EnchoLen)
    return 0;
  KHSUB* first = side == 0 ? &m_aKouseiAns[0] : &m_aKouseiAns[kTries];
  // Candidate 0 sets the start of the side's answers, so the candidates must be taken from 0
  // upwards. AgnKouseiRun clears pAns before each try and skips the side while it is null.
  if (koho == 0) mng->pAns = first;
  WCHAR* stem = nullptr;
  const short ns = std::min<short>(AgnStemNotation(index, &stem), kHyokiMax);
  // Without clearing, a stem of 2 units after one of 4 would keep the last two units of the
  // earlier text.
  std::memset(mng->wzAnsHyoki, 0, sizeof mng->wzAnsHyoki);
  if (stem != nullptr) std::memcpy(mng->wzAnsHyoki, stem, ns * sizeof(WCHAR));
  unsigned char** reading = side == 0 ? &m_pKakariYomi : &m_pUkeYomi;
  unsigned char** attributes = side == 0 ? &m_pKakariAttr : &m_pUkeAttr;
  // The call receives the reading and attribute pointers by address, so the manager and the
  // matcher are pointed at the record only once it has succeeded.
  if (AgnSetKohoStruct(reading, attributes, rec, index, koho, 1) == 0xFFFFFFFF) return 0;
  mng->pKoho = rec;
  AgnMatPointAt(side, rec, *reading, *attributes);
  // The dictionary lookup runs only when the length check gave 1, and both must give 1 for the
  // candidate to be matched.
  return a->CatChkLenDicGet() == 1 && a->CatDicKoho() == 1 ? 1 : 0;
}

short CAgnCat::AgnKouseiGetKakari(short, short koho) {
  if (m_pEngine == nullptr || koho < 0 || koho >= kTries) return 0;
  return AgnKouseiGetSide(0, m_sKakari, SavedKakari(koho), &m_aKouseiAns[koho], koho);
}

short CAgnCat::AgnKouseiGetUke(short, short koho) {
  if (m_pEngine == nullptr || koho < 0 || koho >= kTries) return 0;
  if (!AgnKouseiGetSide(1, m_sUke, SavedUke(koho), &m_aKouseiAns[kTries + koho], koho)) return 0;
  // This follows the lookup because it works on m_pCatMng2, whose pKoho the lookup has just set.
  m_pAnalysis->CatGetFloatDefaultHyoki(1, m_pAnalysis->m_pCatMng2);
  return 1;
}

short CAgnCat::AgnKouseiMatBunsetu() {
  CAnalysis* a = m_pAnalysis;
  if (a == nullptr || a->m_pCatWork == nullptr || a->m_pCatMng1 == nullptr) return kNoMatch;
  // These are cleared for each pair of candidates; otherwise an exact hit of the pair before could
  // make a match look strong in AgnChgKouseiMain.
  a->m_dwCatMatFlags = 0;
  a->m_nCatPreLen = 0;
  a->m_dwCatExactHit = 0;
  const BYTE* v = catchk::Vec(a->m_pCatMng1->pKoho);
  // The choice of the outer side fixes the order in which pairs are met. That matters for ties: a
  // pair equal to the best one in kind and level replaces it only if it is the first learned one.
  const bool governingOuter = v != nullptr && (Conjugates(v) || (v[14] & 2));
  const short outerFirst = governingOuter ? kGoverningRows : 0;
  const short innerFirst = governingOuter ? 0 : kGoverningRows;
  const auto hasData = [&](short r) { return a->m_pKyoBuf[r].byRowState == 1; };
  const auto learnedSections = [](const CAT_LOC& l) { return l.wGakList != 0 || l.wGakTbl != 0; };
  for (short o = outerFirst; o < outerFirst + kKyoWorkRows && a->m_pKyoBuf[o].byRowState != kKyoRowEnd; ++o) {
    CAT_LOC lo{};
    if (hasData(o)) a->CatGetLoc(&lo, o);
    for (short i = innerFirst; i < innerFirst + kKyoWorkRows && a->m_pKyoBuf[i].byRowState != kKyoRowEnd;
         ++i) {
      CAT_LOC li{};
      if (hasData(i)) a->CatGetLoc(&li, i);
      // When both rows have data the pair goes through. When one has data, that row must have
      // learned sections. When neither has, both locations are zero and the pair is skipped.
      if (!((learnedSections(lo) || hasData(i)) && (learnedSections(li) || hasData(o)))) continue;
      // Whatever the loop order, row 1 and location 1 stay with the confirmed clause. They are set
      // before CatMatHyoki because AgnChgKouseiMain reads the rows during the matching.
      a->m_nKyoRow1 = governingOuter ? i : o;
      a->m_nKyoRow2 = governingOuter ? o : i;
      a->m_CatLoc1 = governingOuter ? li : lo;
      a->m_CatLoc2 = governingOuter ? lo : li;
      a->CatMatHyoki(&a->m_CatLoc1, &a->m_CatLoc2);
    }
  }
  return kNoMatch;
}

void CAgnCat::AgnKouseiUnifyZnhnMain(short kakari, short uke) {
  CConvertEngine* ce = m_pEngine;
  CAnalysis* a = m_pAnalysis;
  if (ce == nullptr || a == nullptr || ce->ZnhnHykMode == 0) return;
  const auto unify = [&](short index, HTBL2* w, short at, short* partLen) {
    if (w == nullptr) return;
    unsigned char* reading = nullptr;
    unsigned char* attributes = nullptr;
    const short n = AgnGetKanaString(index, &reading);
    AgnGetKanaAttribute(index, &attributes);
    // The cap keeps the stem reading from getting a negative length.
    const int fuzo = w->FuzoYomiLen > n ? n : w->FuzoYomiLen;
    const short stemYomi = static_cast<short>(n - fuzo);
    const short stemUnits = static_cast<short>(w->WordHyoLen / 2);
    if (reading == nullptr || stemUnits <= 0 || stemUnits > kHyokiMax || at + stemUnits > kRepUnits) return;
    WCHAR stem[kHyokiUnits] = {};
    std::memcpy(stem, m_wzRepHyoki + at, stemUnits * sizeof(WCHAR));
    // The word's code and classes are only read: the candidate keeps them.
    short made = w->WordHyoLen;
    DWORD tango = w->TangoNo;
    BYTE hinsi[HINSI_TBL_SIZE];
    std::memcpy(hinsi, w->HinsiInfo, sizeof hinsi);
    if (a->SepUniExchgZnhnHyoki(reading, stemYomi, stem, &made, &tango, hinsi, attributes, stemYomi,
                                w->TangoAttr) != 1)
      return;
    // The new length is in bytes, so an odd value cannot be a whole number of units. The
    // replacement text is still unchanged at this point.
    if (made < 1 || made > 2 * kHyokiMax || (made & 1)) return;
    const short units = static_cast<short>(made / 2);
    const short diff = static_cast<short>(units - stemUnits);
    const short total = static_cast<short>(m_sRepKakariLen + m_sRepUkeLen);
    const int rest = total - (at + stemUnits);
    if (rest < 0 || total + diff > kRepUnits || *partLen + diff > kClauseUnits) return;
    // Example: at 0, a stem of 2 units, a new one of 3 and a total of 6. Then rest is 4, those
    // units move from offset 2 to 3, and the part grows by 1. The ranges overlap, which is why
    // memmove is used.
    if (diff != 0)
      std::memmove(m_wzRepHyoki + at + units, m_wzRepHyoki + at + stemUnits, rest * sizeof(WCHAR));
    std::memcpy(m_wzRepHyoki + at, stem, units * sizeof(WCHAR));
    w->WordHyoLen = static_cast<BYTE>(made);
    *partLen = static_cast<short>(*partLen + diff);
  };
  unify(kakari, SavedKakari(m_sRepKakariKoho), 0, &m_sRepKakariLen);
  // This must come second: m_sRepKakariLen already holds the change made by the first call, so it
  // gives the present offset of the focused word.
  unify(uke, SavedUke(m_sRepUkeKoho), m_sRepKakariLen, &m_sRepUkeLen);
  // The moves above do not carry the terminator along, so it is set again from the final lengths.
  m_wzRepHyoki[m_sRepKakariLen + m_sRepUkeLen] = 0;
}

short CAgnCat::AgnKouseiMain(tag_PRFREPLACE* record) {
  // A kouseiScript that is set replaces the whole method, so none of the row or matcher state
  // below is prepared.
  if (kouseiScript) return static_cast<short>(kouseiScript(record));
  CConvertEngine* ce = m_pEngine;
  CAnalysis* a = m_pAnalysis;
  // 1.
  if (ce == nullptr || a == nullptr || a->m_pCatWork == nullptr || ce->HenMode != 0 ||
      ce->PreKakuFlg == 0 || ce->KAI_WordInfo == nullptr || ce->KaiWideCnt == 0 ||
      ce->KaiBunsetuCnt <= 0 || ce->CurBunsetuNum <= 0)
    return 0;
  // 2.
  AgnSetCurrentView(0);
  m_sOkuriMode = a->GetOkuriMode();
  a->CatBufInit();
  // 3. The row: the committed clauses, then every clause of the input.
  m_sPrevNum = m_sCnvTop = ce->KaiBunsetuCnt;
  // With 3 committed clauses, 2 before the focused one and 4 from it on, the row has 9 clauses, K
  // is 2 and U is 5.
  m_sBunNum = static_cast<short>(m_sCnvTop + ce->PreBunsetuNum + ce->CurBunsetuNum);
  if (m_sBunNum > kRowMax - 1) {
    // A row that is too long drops the committed clauses. K then becomes -1 and the method returns
    // 0 below, so no correction is tried.
    m_sPrevNum = m_sCnvTop = 0;
    m_sBunNum = static_cast<short>(ce->PreBunsetuNum + ce->CurBunsetuNum);
  }
  // 4.
  if (a->GetActiveDic() != a->GetDefaultDic()) return 0;
  // 5.
  const short K = static_cast<short>(m_sCnvTop - 1);
  const short U = static_cast<short>(m_sCnvTop + ce->PreBunsetuNum);
  if (K < 0 || U < 0 || U >= m_sBunNum) return 0;
  if (!AgnKouseiMatInit(K, U)) return 0;
  const short result = AgnKouseiRun(K, U, record);
  AgnMatRelease();
  return result;
}

short CAgnCat::AgnKouseiRun(short K, short U, tag_PRFREPLACE* record) {
  CConvertEngine* ce = m_pEngine;
  CAnalysis* a = m_pAnalysis;
  if (AgnGetCatState(K) != 0) return 0;
  const HTBL2* wk = AgnGetWordInfo(K);
  const HTBL2* wu = AgnGetWordInfo(U);
  if (wk == nullptr || wu == nullptr) return 0;
  // 6.
  const HTBL2* before = K > 0 ? AgnGetWordInfo(static_cast<short>(K - 1)) : nullptr;
  if (before != nullptr && (HinsiView(before->HinsiInfo).NounClass() & hinbit::kNumeral) &&
      (HinsiView(wk->HinsiInfo).NounClass() & hinbit::kCounter)) return 0;
  // 7.
  const BYTE* pk = wk->HinsiInfo;
  const BYTE* pu = wu->HinsiInfo;
  if (wk->WordHyoLen == 0 || (wk->TangoNo & 0x3E790000) || (wk->TangoNo & 0x01000000) || (pk[9] & 8) ||
      (pk[6] & 8) || (pk[7] & (0x0F | 0x10 | 0x80)))
    return 0;
  // The focused clause gets a looser test: its mask lacks the bits 0x02010000, and byte 7 of its
  // word data is not looked at.
  if (wu->WordHyoLen == 0 || (wu->TangoNo & 0x3C780000) || (wu->TangoNo & 0x01000000) || (pu[9] & 8) ||
      (pu[6] & 8))
    return 0;
  // 8.
  m_wzRepHyoki[0] = 0;
  m_sRepState = m_sRepLevel = 0;
  m_lRepLearned = 0;
  m_sRepKakariLen = m_sRepUkeLen = 0;
  m_lRepCancel = 0;
  // -1 stands for no candidate; SavedKakari and SavedUke answer it with null.
  m_sRepKakariKoho = m_sRepUkeKoho = m_sRepKakariTbl = m_sRepUkeTbl = -1;
  // The two unique_ptr objects own the tables and the members only borrow them. Each member is set
  // to null before its table is freed.
  std::unique_ptr<AGN_REP_PAIRS> pairs(new (std::nothrow) AGN_REP_PAIRS());
  std::unique_ptr<CDecCorrectUserCat> userCat(new (std::nothrow) CDecCorrectUserCat());
  if (pairs == nullptr || userCat == nullptr) return 0;
  m_pRepPairs = pairs.get();
  m_pUserCat = userCat.get();
  // 9. Two tries over up to six candidates of each clause.
  for (m_sRepPass = 0; m_sRepPass < 2; ++m_sRepPass) {
    a->m_pCatMng1->pAns = nullptr;
    a->m_pCatMng2->pAns = nullptr;
    for (m_sRepKakariTry = 0; m_sRepKakariTry < kTries; ++m_sRepKakariTry) {
      if (!AgnKouseiGetKakari(0, m_sRepKakariTry) || a->m_pCatMng1->pAns == nullptr ||
          !a->CatChkLenReject(a->m_pCatMng1->pKoho, a->m_pCatMng1->pAns, m_pKakariYomi, a->m_pCatMng1))
        continue;
      for (m_sRepUkeTry = 0; m_sRepUkeTry < kTries; ++m_sRepUkeTry) {
        if (!AgnKouseiGetUke(0, m_sRepUkeTry) || a->m_pCatMng2->pAns == nullptr ||
            !a->CatChkLenReject(a->m_pCatMng2->pKoho, a->m_pCatMng2->pAns, m_pUkeYomi, a->m_pCatMng2) ||
            !a->CatChkYomiReject(0))
          continue;
        // At most 36 pairs of candidates are matched in each try.
        AgnKouseiMatBunsetu();
      }
    }
  }
  // 10. A learned pair of the first try not met again cancels.
  if (m_sRepState == 2 && m_pUserCat->IsExist()) m_sRepState = 0;
  m_pUserCat = nullptr;
  userCat.reset();
  // A weak pair (1) and a confirmed clause that already reads so (3) both end as no proposal.
  if (m_sRepState != 2) m_sRepState = 0;
  // The stored pairs are freed after this call because AgnKouseiConfirm reads them through
  // m_pRepPairs.
  bool ok = m_sRepState == 2 && AgnKouseiConfirm(K, U);
  // 16.
  m_pRepPairs = nullptr;
  pairs.reset();
  if (!ok) {
    m_wzRepHyoki[0] = 0;
    return 0;
  }
  if (record != nullptr) {
    const short n = static_cast<short>(m_sRepKakariLen + m_sRepUkeLen);
    std::memcpy(record->wzText, m_wzRepHyoki, n * sizeof(WCHAR));
    record->wzText[n] = 0;
    record->wTextLen = static_cast<WORD>(n);
    // The current notation up to the end of the focused clause, and the
    // confirmed clause's notation.
    WCHAR* p = nullptr;
    int units = 0;
    // The confirmed clause is not part of this sum. If it has 3 units and the current clauses up
    // to U have 2 and 4, wReplaceLen is 6 and wLeadLen 3.
    for (short i = m_sCnvTop; i <= U; ++i) units += AgnGetMentionString(i, &p);
    record->wReplaceLen = static_cast<WORD>(units);
    record->wLeadLen = static_cast<WORD>(AgnGetMentionString(K, &p));
  }
  (void)ce;
  return 1;
}

// Steps 11 to 15: the best pair is confirmed against the confirmed
// notation's kanji, the stored pairs, the variant notations, the
// cancellations and the sizes.
bool CAgnCat::AgnKouseiConfirm(short K, short U) {
  CConvertEngine* ce = m_pEngine;
  CAnalysis* a = m_pAnalysis;
  AGN_REP_PAIRS& p = *m_pRepPairs;
  WCHAR* n = nullptr;
  const short L = AgnStemNotation(K, &n);
  if (n == nullptr) return false;
  const WCHAR* B = p.wzBestKakari;
  const short nB = p.sBestKakariLen;
  // 11.
  const short O = AgnKouseiChkSameHyoki(n, L, B, nB);
  // Codes 2 and 3 mean that the proposal contains the confirmed stem's kanji in order, so it would
  // not correct them. A stem without kanji gets one of these codes too and is refused. Code 0 goes
  // on directly; code 1 needs support from the stored pairs.
  if (O == 2 || O == 3) return false;
  bool confirmed = false;
  bool taken[AGN_REP_PAIRS::kPairs] = {};
  if (O == 1) {
    if (p.sNum < 1 || p.sNum > AGN_REP_PAIRS::kPairs) return false;
    bool any = false;
    for (short i = 0; i < p.sNum; ++i) {
      // Support comes from a stored pair whose first word has more kanji than the best one and
      // contains its kanji, and whose second word agrees in kanji with the best pair's.
      if (AgnKouseiChkSameHyoki(p.awzKakari[i], p.asKakariLen[i], B, nB) != 1 ||
          AgnKouseiChkSameHyoki(p.awzUke[i], p.asUkeLen[i], p.wzBestUke, p.sBestUkeLen) == 0)
        continue;
      const short s = AgnKouseiChkSameHyoki(n, L, p.awzKakari[i], p.asKakariLen[i]);
      if (s == 2 || s == 3) return false;
      taken[i] = any = true;
    }
    if (!any) return false;
    confirmed = true;
  }
  // 12.
  if (!AgnKouseiGetKakari(0, m_sRepKakariKoho) || !AgnKouseiGetUke(0, m_sRepUkeKoho)) return false;
  // 13. Variant notations: a code shared by the proposed and the
  // confirmed notation cancels.
  std::unique_ptr<CDecCorrectIhyokiTable> fresh(new (std::nothrow) CDecCorrectIhyokiTable());
  std::unique_ptr<CDecCorrectIhyokiTable> old(new (std::nothrow) CDecCorrectIhyokiTable());
  if (fresh == nullptr || old == nullptr) return false;
  m_pIhyokiNew = fresh.get();
  m_pIhyokiOld = old.get();
  // The entries of both sides, each side's up to its end marker.
  for (short r = 0; r < 2 * kKyoWorkRows; ++r) {
    // The end marker of the first side moves r to just before kGoverningRows, and the loop's
    // increment then lands on the other side's first row. The second marker ends the scan.
    if (a->m_pKyoBuf[r].byRowState == kKyoRowEnd) {
      if (r >= kGoverningRows) break;
      r = kGoverningRows - 1;
      continue;
    }
    WCHAR x[kHyokiUnits];
    const short nx = AgnRowNotation(a, a->m_pKyoBuf[r], x);
    bool mark1 = false;
    if (confirmed) {
      for (short i = 0; i < p.sNum && !mark1; ++i)
        mark1 = taken[i] && AgnKouseiChkSameHyoki(p.awzKakari[i], p.asKakariLen[i], x, nx) != 0;
    } else {
      mark1 = AgnKouseiChkSameHyoki(B, nB, x, nx) != 0;
    }
    // A row can carry both marks. Its codes then go to both tables, and one that is not ignored
    // can cancel the proposal.
    const bool mark2 = AgnKouseiChkSameHyoki(n, L, x, nx) != 0;
    if (!mark1 && !mark2) continue;
    CAT_LOC loc{};
    a->CatGetLoc(&loc, r);
    if (loc.wCodeList == 0) continue;
    const unsigned char* data = a->m_pCatBufL;
    short at = static_cast<short>(loc.wCodeList);
    const short count = CAnalysis::CatMatGetKyokiKosu(data, &at);
    // Codes are two bytes, high byte first: 0x20 and 0x35 give 0x2035. The bound keeps a wrong
    // count from reading past the buffer.
    for (short c = 0; c < count && at + 1 < kCatBufLSize; ++c, at = static_cast<short>(at + 2)) {
      const WORD code = static_cast<WORD>((data[at] << 8) | data[at + 1]);
      if (mark1) m_pIhyokiNew->Push(code);
      if (mark2) m_pIhyokiOld->Push(code);
    }
  }
  const bool shared = m_pIhyokiOld->Check(m_pIhyokiNew) != 0;
  // The members are cleared here because the tables they borrow are freed when this method
  // returns.
  m_pIhyokiNew = m_pIhyokiOld = nullptr;
  if (shared) return false;
  // 14.
  if (m_lRepCancel != 0 && m_lRepLearned == 0) return false;
  // 15.
  AgnKouseiUnifyZnhnMain(K, U);
  unsigned char* r = nullptr;
  const int prevReading = AgnGetKanaString(K, &r);
  const int curReading = ce->CurKanaLen + ce->PreKanaLen;
  if (prevReading + curReading > kNotationBytes) return false;
  WCHAR* w = nullptr;
  int upTo = 0;
  for (short i = m_sCnvTop; i <= U; ++i) upTo += AgnGetMentionString(i, &w);
  const int total = ce->PreMentionLen + ce->CurMentionLen;
  // The engine's lengths are in bytes and the others in units, hence the factors of 2. A total of
  // 20 with 6 units replaced by 8 gives 20 - 12 + 16 = 24. The unification comes first because it
  // can change the two part lengths.
  if (total - 2 * upTo + 2 * (m_sRepKakariLen + m_sRepUkeLen) > kNotationBytes) return false;
  if (ce->PreBunsetuNum + ce->CurBunsetuNum > kRowMax - 1) return false;
  return true;
}
