// CAnalysis: co-occurrence learning of a committed clause. The clause
// being learned and its neighbours (the clause before it, which may belong
// to the previous commit, and the clause after it) become three learning
// targets; each neighbouring pair whose word classes and particle make a
// relation worth keeping is sent to the dictionary engine, which adds it
// to the words' learned pairs. A pair the user cancelled on the clause is
// recorded as cancelled, and the pair it replaced revived.
#include <algorithm>
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/header/pre_kaku.h"
#include "ce/naka/analysis.h"
#include "ce/naka/gak_par.h"

namespace {

constexpr DWORD kNoCatWord = 0xBE710000;   // word flags of words that learn no pairs
// Shares no bit with kNoCatWord, so dropping these flags never hides a word that learns no pairs.
constexpr DWORD kFlagsDropped = 0x01800000;  // word flags a target does not keep
constexpr int kTargetYomiMax = 60;
constexpr int kTargetStemMax = 32;
constexpr int kTargetHyokiMax = 200;  // bytes

constexpr DWORD kBothNominal = 0x80000;  // a pair joined without a particle
// The same bit as kBothNominal: GakFukaChk sets it for an earlier clause without a particle, and
// GakInfoGet tests it under the other name, so the two values must stay equal.
constexpr DWORD kNoParticle = 0x80000;
constexpr DWORD kGaNo = 0x80800000;

// One clause as a target source: reading, word and notation.
struct CatSource {
  const unsigned char* yomi = nullptr;
  int yomiLen = 0;
  const HTBL2* word = nullptr;
  const WCHAR* hyoki = nullptr;
  int hyokiBytes = 0;
};

// Stores yomiLen uncut although it copies at most kTargetYomiMax codes, so callers have to keep
// the length within that limit for dwYomiLen to match abyYomi.
void Fill(tagGAKTGT* t, DWORD flags, int yomiLen, int fuzoLen, const unsigned char* yomi,
          const BYTE* hinsi, const WCHAR* hyoki, int hyokiBytes) {
  std::memset(t, 0, sizeof *t);
  t->dwFlags = flags & ~kFlagsDropped;
  t->dwYomiLen = static_cast<DWORD>(yomiLen);
  t->dwFuzoLen = static_cast<DWORD>(fuzoLen);
  if (yomi != nullptr) std::memcpy(t->abyYomi, yomi, std::min<int>(yomiLen, kTargetYomiMax));
  std::memcpy(t->abyHinsi, hinsi, kHinsiAnlSize);
  // Bytes become whole characters: 7 bytes give 3, and 240 bytes are cut to 200 and give 100, with
  // the terminator at index 100.
  const int units = std::min(hyokiBytes, kTargetHyokiMax) / 2;
  if (hyoki != nullptr && units > 0) std::memcpy(t->wzHyoki, hyoki, units * sizeof(WCHAR));
  t->wzHyoki[units] = 0;
}

}  // namespace

// Always returns 1; the outcome is left in work.wType and in the dwLearn flag of each pair, which
// GCatMain reads later.
int CAnalysis::GakuSetCatInfo(short clause) {
  if (m_pGakuWork == nullptr || m_pEngine == nullptr) return 1;
  tag_GAK_WORK& work = *m_pGakuWork;
  const tag_GAK_PAR& par = work.pPar[0];
  const WORD t = work.wType;
  // Any bit under 0x6EBF rules the clause out, unless GAKU_FUKUGO and GAKU_KUGIRI are both set.
  const bool kind = (t & GAKU_CAT) && !(t & GAKU_AUTO_REAL) &&
                    (!(t & 0x6EBF) || ((t & GAKU_FUKUGO) && (t & GAKU_KUGIRI)));
  if (!kind || par.pWordInfo == nullptr || par.nYomiLen > kTargetYomiMax ||
      (par.pWordInfo->TangoNo & kNoCatWord)) {
    work.wType = static_cast<WORD>(work.wType & ~GAKU_CAT);
    return 1;
  }
  // The middle target has to be filled first, because GakInfoGet(0) compares targets 0 and 1 and
  // GakInfoGet(1) compares targets 1 and 2.
  GakuSetCatGakTgt(&work.pTgt[1], 0, clause, 1);
  CConvertEngine& ce = *m_pEngine;
  // Must precede the GakInfoGet calls, which consult CatCancelKind. Only the low four bits are the
  // kind: a state of 0x53 gives 3.
  if (ce.CatStatetbl != nullptr && clause >= 0 && clause < CE_MAX_BUNSETU)
    ce.CatCancelKind = static_cast<BYTE>(ce.CatStatetbl[clause] & 0x0F);
  // Cleared beforehand so that a neighbour that is missing or refused leaves the pair unlearned.
  work.pInf[0].dwLearn = 0;
  if (GakuSetCatGakTgt(&work.pTgt[0], -1, clause, 1)) GakInfoGet(0);
  work.pInf[1].dwLearn = 0;
  if (GakuSetCatGakTgt(&work.pTgt[2], 1, clause, 1)) GakInfoGet(1);
  return 1;
}

// Fills target from the clause at clause + relation and returns 1, or returns 0 when that clause
// cannot serve. A nonzero check also applies the learning types and dictionaries of the clauses;
// GKugiMain passes 0 to skip that.
int CAnalysis::GakuSetCatGakTgt(tagGAKTGT* target, int relation, short clause, int check) {
  if (m_pGakuWork == nullptr || m_pEngine == nullptr || target == nullptr) return 0;
  const tag_GAK_WORK& work = *m_pGakuWork;
  CConvertEngine& ce = *m_pEngine;
  const int index = clause + relation;
  const auto gakuType = [&](int n) -> WORD {
    return ce.bunGakuTbl != nullptr && n >= 0 && n < CE_MAX_BUNSETU ? static_cast<WORD>(ce.bunGakuTbl[n])
                                                                    : 0;
  };
  // A clause without an entry counts as being in the default dictionary, so the comparisons below
  // do not refuse it.
  const auto clauseDic = [&](int n) -> DWORD {
    return ce.bunGakuTblDic != nullptr && n >= 0 && n < CE_MAX_BUNSETU ? (ce.bunGakuTblDic[n] & 0x0F)
                                                                       : work.dwDefaultDic;
  };

  if (check) {
    // An earlier clause in this commit must have no learning type of its own and sit in the
    // default dictionary. Clauses of the previous commit have a negative index and skip this test.
    if (relation < 0 && index >= 0 && (gakuType(index) != 0 || clauseDic(index) != work.dwDefaultDic))
      return 0;
    if (relation > 0 && index < work.nCount) {
      const WORD g = gakuType(index);
      const bool other = (g & ~(GAKU_AS_MITOROKU | GAKU_TANGO | GAKU_CAT)) != 0;
      const bool joined = (g & GAKU_FUKUGO) && (g & GAKU_KUGIRI) && work.dwAutoAppend != 1;
      if (other && !joined) return 0;
      if (!(gakuType(clause) & GAKU_CAT)) return 0;
      // Looser than for the earlier clause: another dictionary matters here only when the
      // following clause has a learning type.
      if (clauseDic(index) != work.dwDefaultDic && g != 0) return 0;
    }
  }

  if (relation == 0) {
    const tag_GAK_PAR& par = work.pPar[0];
    const HTBL2* w = par.pWordInfo;
    if (w == nullptr) return 0;
    Fill(target, w->TangoNo, par.nYomiLen, w->FuzoYomiLen, par.pYomi, w->HinsiInfo, par.pHyoki,
         std::min<int>(w->WordHyoLen, par.nHyokiLen));
    return 1;
  }

  const bool history = HistoryValid();
  // The last clause of the previous commit, as the engine recorded it.
  if (index == -1 && history && !(ce.m_PreKaku[0].dwInfo & kNoCatWord)) {
    // This record has no stored notation length, so the characters are counted up to the
    // terminator: three characters give 6 bytes. A record whose flags are blocked falls through to
    // the sources below.
    const PRE_KAKU& p = ce.m_PreKaku[0];
    const int len = std::min<int>(p.byYomiLen, kPreKakuYomiMax);
    int bytes = 0;
    while (bytes / 2 < kHyokiMax && p.wzHyoki[bytes / 2] != 0) bytes += 2;
    Fill(target, p.dwInfo, len, p.byFuzoLen, p.abyYomi, p.abyHinsi, p.wzHyoki, bytes);
    return 1;
  }

  CatSource src;
  // With a carry-over, the clause before clause 1 is read from the LastSave fields and not from
  // entry 0 of the current tables.
  if (relation == -1 && clause == 1 && CarryOver()) {
    src.yomi = ce.LastSaveYomi;
    src.yomiLen = std::min<int>(ce.LastSaveYomiLen, sizeof ce.LastSaveYomi);
    src.word = &ce.LastSaveWordInfo;
    src.hyoki = reinterpret_cast<const WCHAR*>(ce.LastSaveHyoki);
    src.hyokiBytes = std::min<int>(ce.LastSaveHyokiLen, sizeof ce.LastSaveHyoki - 1);
  } else if (index < 0) {
    const short count = HistoryCount();
    // Negative indexes count back from the end of the history: with 4 clauses, -1 is entry 3 and
    // -2 is entry 2. Indexes below -1 can occur because GKugiMain passes the joined word's first
    // clause.
    const int h = count + index;
    if (history && count > 0 && h >= 0) {
      // Clause h runs from its own stop to the next one: stops 0, 3, 7 put clause 1 at offsets 3
      // to 7, length 4. The offsets are checked before any pointer is formed from them.
      const int from = ce.KAI_KanaStopTbl[h], to = ce.KAI_KanaStopTbl[h + 1];
      const int hFrom = ce.KAI_MentionStopTbl[h], hTo = ce.KAI_MentionStopTbl[h + 1];
      if (from >= 0 && from <= to && to <= CE_MAX_KANA && hFrom >= 0 && hFrom <= hTo &&
          hTo <= CE_MAX_KANA) {
        src.yomi = ce.KAI_KanaString + from;
        src.yomiLen = to - from;
        src.word = &ce.KAI_WordInfo[h];
        src.hyoki = reinterpret_cast<const WCHAR*>(ce.KAI_MentionString + hFrom);
        src.hyokiBytes = hTo - hFrom;
      }
    }
  } else if (index < work.nCount) {
    int from = 0, to = 0;
    const int hFrom = ce.MentionStopTbl[index], hTo = ce.MentionStopTbl[index + 1];
    // The stops are relative to pMentionString, so its offset is added to test against the whole
    // buffer: base 40 with stops 6 and 10 is checked as 46 and 50.
    const int hBase = static_cast<int>(ce.pMentionString - ce.MentionString);
    if (ClauseBounds(static_cast<short>(index), &from, &to) && hFrom <= hTo && hBase + hFrom >= 0 &&
        hBase + hTo <= CE_MAX_KANA) {
      src.yomi = ce.pKanaString + from;
      src.yomiLen = to - from;
      src.word = &ce.WordInfo[index];
      src.hyoki = reinterpret_cast<const WCHAR*>(ce.pMentionString + hFrom);
      src.hyokiBytes = hTo - hFrom;
    }
  }
  if (src.word == nullptr) return 0;
  const HTBL2& w = *src.word;
  // The stem is the reading without its particle part: 7 codes with 2 of particle leave 5, while 7
  // with 7 leave 0 and are refused. Overlong readings and notations are refused here too, not cut.
  const int stem = src.yomiLen - w.FuzoYomiLen;
  const int hyokiBytes = std::min<int>(w.WordHyoLen, src.hyokiBytes);
  if (src.yomiLen < 1 || src.yomiLen > kTargetYomiMax || stem < 1 || stem > kTargetStemMax ||
      hyokiBytes < 1 || hyokiBytes > kTargetHyokiMax || (w.TangoNo & kNoCatWord))
    return 0;
  Fill(target, w.TangoNo, src.yomiLen, w.FuzoYomiLen, src.yomi, w.HinsiInfo, src.hyoki, hyokiBytes);
  return 1;
}

// The relation flags of a pair that belong to the clause being learned
// (X) and to its partner (Y).
static DWORD& OwnFlags(tagGAKINF& inf, short pair) { return pair == 0 ? inf.dwRelation2 : inf.dwRelation1; }
// Target 1 is the later side of pair 0 and the earlier side of pair 1, so its flags move from
// dwRelation2 to dwRelation1. When GKugiMain puts a neighbour in that slot, X belongs to the
// neighbour.
static DWORD& OtherFlags(tagGAKINF& inf, short pair) { return pair == 0 ? inf.dwRelation1 : inf.dwRelation2; }

// Returns 0 only for an unusable call; a refused pair still returns 1, so callers must read
// dwLearn. The flag starts at 1 and each refusal clears it.
int CAnalysis::GakInfoGet(short pair) {
  if (m_pGakuWork == nullptr || pair < 0 || pair > 1) return 0;
  tag_GAK_WORK& work = *m_pGakuWork;
  tagGAKINF& inf = work.pInf[pair];
  const tagGAKTGT& earlier = work.pTgt[pair];
  const tagGAKTGT& later = work.pTgt[pair + 1];
  DWORD& X = OwnFlags(inf, pair);
  DWORD& Y = OtherFlags(inf, pair);
  inf.dwLearn = 1;
  // Two clauses of one reading side by side are the same reading converted
  // again, a re-choice, not two words that go together: learned as a pair,
  // the earlier choice would bring the replaced word back after it.
  if (earlier.dwYomiLen == later.dwYomiLen && earlier.dwYomiLen <= sizeof earlier.abyYomi &&
      std::memcmp(earlier.abyYomi, later.abyYomi, earlier.dwYomiLen) == 0) {
    inf.dwLearn = 0;
    return 1;
  }
  const int c = GakHinChk(&earlier), e = GakHinChk(&later);
  const auto stop = [&] {
    inf.dwLearn = 0;
    return 1;
  };
  bool bothNominal = false;
  if (c == 4 || e == 4) return stop();
  if (c == 1) {
    if (e == 1) {
      X |= 0x60000;
    } else if (e == 2) {
      if (GakYogenRentaiChk(&earlier) == 1) {
        X |= 0x40000;
        Y |= 0x700000;
      } else {
        X |= 0x60000;
      }
    } else {
      return stop();
    }
  } else if (e == 1) {
    // GakFukaChk is more than a test: it also adds the particle's flags to X.
    if (GakFukaChk(pair) != 1) return stop();
    // Mirror image of the case above: the class 2 clause is now the earlier one, so X and Y
    // exchange their flags.
    if (c == 2) {
      Y |= 0x40000;
      X |= 0x700000;
    }
  } else {
    if (GakFukaChk(pair) != 1) return stop();
    bothNominal = c == 2 && e == 2 && (X & kBothNominal);
  }
  const BYTE kind = m_pEngine != nullptr ? m_pEngine->CatCancelKind : 0;
  // In mode 1 only particle-less pairs of two class 2 clauses stay learnable, unless the cancel
  // kind is 1, which lets every pair accepted so far through.
  if (work.dwAiMode == 1 && kind != 1 && !bothNominal) inf.dwLearn = 0;
  const DWORD n = earlier.dwYomiLen;
  if (n >= 1 && n <= sizeof earlier.abyYomi && CatChkErrYomi(earlier.abyYomi[n - 1]) != 0)
    inf.dwLearn = 0;
  return 1;
}

// Checks the link between the pair's clauses by the particle ending the earlier one. No particle
// is accepted and flagged; one that CatChkYomiJosi answers with 0 refuses the pair.
int CAnalysis::GakFukaChk(short pair) {
  if (m_pGakuWork == nullptr || pair < 0 || pair > 1) return 0;
  tag_GAK_WORK& work = *m_pGakuWork;
  tagGAKINF& inf = work.pInf[pair];
  const tagGAKTGT& earlier = work.pTgt[pair];
  DWORD& X = OwnFlags(inf, pair);
  const DWORD n = earlier.dwFuzoLen;
  if (n == 0) {
    X |= kNoParticle;
    return 1;
  }
  if (n > earlier.dwYomiLen || earlier.dwYomiLen > sizeof earlier.abyYomi) return 0;
  // The particle is the tail of the reading: length 6 with 2 particle codes passes the codes at 4
  // and 5. The test above keeps this start inside the array.
  const DWORD d = CatChkYomiJosi(earlier.abyYomi + earlier.dwYomiLen - n, static_cast<short>(n));
  if (d == 0) return 0;
  X |= d;
  // Before a class 1 clause either bit of kGaNo is widened to both: 0x00800000 becomes 0x80800000.
  if (GakHinChk(&work.pTgt[pair + 1]) == 1 && (d & kGaNo)) X |= kGaNo;
  return 1;
}

// Sends the prepared pairs first, then records the cancellation and revives the replaced pair.
// Returns 0 as soon as one request fails, skipping the rest.
int CAnalysis::GCatMain() {
  if (m_pGakuWork == nullptr || m_pEngine == nullptr) return 1;
  tag_GAK_WORK& work = *m_pGakuWork;
  CConvertEngine& ce = *m_pEngine;
  if (!RestoreDefaultDic()) return 0;
  if (work.dwAiMode != 0 && (work.pInf[0].dwLearn == 1 || work.pInf[1].dwLearn == 1)) {
    // A predicate's connection bytes keep their highest bit only.
    for (int k = 0; k < 3; ++k) {
      BYTE* h = work.pTgt[k].abyHinsi;
      if (!(h[15] & 0x80)) continue;
      // Bytes 17 and 18 act as one field with 17 ranking higher: if it has any bit, byte 18 ends
      // up zero.
      const int from = h[17] != 0 ? 17 : 18;
      // The loop drops the lowest set bit until one is left: 0x58, 0x50, 0x40. Zero stays zero.
      BYTE top = h[from];
      while (top & (top - 1)) top = static_cast<BYTE>(top & (top - 1));
      h[17] = h[18] = 0;
      h[from] = top;
    }
    // Literary style only holds back the pairs; the cancellation below still goes ahead.
    if (!LiteraryStyleOn() && LrnCat(work.pTgt, work.pInf) == 0) return 0;
  }
  if (ce.CatCancelKind == 0) return 1;
  if (!SetCatCancel(ce.CatCancelHyoki1, ce.CatCancelHyoki2, ce.CatCancelKind)) return 0;
  if (ce.CatCancelKind == 1 || ce.CatCancelKind == 3) {
    WCHAR A[kHyokiUnits] = {};
    WCHAR B[kHyokiUnits] = {};
    const tag_GAK_PAR& par = work.pPar[0];
    const auto wordOf = [](const tag_GAK_PAR& p, WCHAR* out) {
      if (p.pWordInfo == nullptr || p.pHyoki == nullptr) return;
      const int units = std::min<int>({p.pWordInfo->WordHyoLen / 2, p.nHyokiLen / 2, kHyokiMax});
      std::memcpy(out, p.pHyoki, units * sizeof(WCHAR));
      out[units] = 0;
    };
    wordOf(par, A);
    if (ce.CatCancelSub == 4) wordOf(work.pPar[1], B);
    if (ce.CatCancelSub == 8) wordOf(work.pPar[2], B);
    // Stays true only if B is non-empty and differs from the cancelled word. Equality needs the
    // terminators to meet: "AB" against "ABC" breaks at index 2 and counts as different.
    bool other = B[0] != 0;
    for (int i = 0; other && i < kHyokiUnits; ++i) {
      if (B[i] != ce.CatCancelHyoki2[i]) break;
      if (B[i] == 0) other = false;
    }
    if (other) {
      // The replacing pair is revived in both word orders; when B is empty or is the cancelled
      // word, A is paired with CatCancelHyoki2 in one order only.
      if (!ReviveCatCancel(A, B, 1) || !ReviveCatCancel(B, A, 1)) return 0;
    } else if (!ReviveCatCancel(A, ce.CatCancelHyoki2, 1)) {
      return 0;
    }
  }
  return 1;
}
