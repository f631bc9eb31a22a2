// CAnalysis: the clause-boundary selection of one segmentation pass.
//
// The kernel has built up to eight slots (paths of up to three clauses:
// the route's A answer, the slot's B answer, its row answer) in two routes
// of four that share their A answer. The selection scores each slot by its
// reading length (less one per clause that starts with punctuation, times
// 100), lets the dependency values, the restart, feedback and shift rules
// change the scores within a route, evaluates each route, and compares
// the two routes' best slots. It leaves the chosen slot in m_nSelSlot[0]
// and the alternative kept beside it in m_nSelSlot[1].
//
// Fields: m_nRouteSlot is the route under evaluation, m_nSlotValid[s] 1
// when slot s's B and row answers are judged by the full dependency rules
// (0 the reduced ones) and m_nRouteValid the same for a route's A and B
// answers, m_nSlotValue[s] the dependency value of slot s's B answer on its
// row answer and m_nRouteValue that of a route's A answer on its best
// slot's B answer, m_nSelRouteBest/Second the evaluation of each route,
// m_nSlotScore and m_nSlotScoreFront the slots' dependency totals.
#include <algorithm>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/ancillary_price.h"
#include "ce/naka/bunmyaku.h"
#include "ce/naka/sep_hinsi.h"
#include "ce/naka/yomi_kana.h"
#include "ce/naka/yomi_match.h"

namespace {

using namespace yomi;

constexpr short kScoreUnit = 100;  // scores are lengths times this, so that ties break finer
constexpr short kTieBase = 30;     // the score of a tied slot: its dependency value plus this
// A path's price must be lower by more than this many steps of the cost
// bytes to tell paths apart, and the paths it tells apart lie within
// kPriceBand points of dependency value. A path's price sums the words and
// ancillary words of two or three clauses, whose prices already carry what
// each clause lacks (the particle of a bare noun): somewhat more than half a
// decade of probability tells such sums apart, where one word against
// another (the rare word of a lead) needs a decade.
constexpr int kPathPriceMargin = 4;
constexpr int kWordPriceMargin = ancprice::kStepsPerDecade;
// A suffix or a compound's part earns its path ten to twenty points of
// dependency value over the particles and the word they stand before
// (画題|人 against が|大臣): a narrower band never lets the prices weigh
// such a pair.
constexpr short kPriceBand = 20;

short FirstOf(short route) { return static_cast<short>(route * kRouteSlots); }

// Path s reads into the word of its next clause a binding particle (は,
// も) that path t's clause of the same word and particles goes on with:
// 分に|廃位 against 分には|いい, の|廃位 against のは|いい. t pays for the
// particle at the model's pair price after the unit before it, a decade
// and more for は after に or の, which mostly stand before other words;
// the noun s reads across it is priced by its usage anywhere, and the
// predicate after the particle, the word such a particle mostly stands
// before, is no cheaper for it. Where t's next word is a predicate, such
// prices do not tell which path is likelier, nor where s reads the
// particle into a predicate, priced by its usage anywhere as well (人に|
// 走られて against 人には|知られて, してきて|入る against してきては|いる).
// So too where s's clause is the word alone and t's goes on with は
// (たまに|廃位 against たまには|いい): before a noun a bare word pays
// nothing for the particle it goes without (an adverb never does, a noun
// may be a compound's part), while t pays the price of は after any word,
// not after this one (the model follows 最近 and 今回 with は several
// times as often as もう). Not with も, which begins many nouns of
// compounds (関係修復|模索). Before a predicate a bare word is what people
// type (もう|入って, 風呂|入って): there the two predicates' cost bytes tell
// the paths apart, and s's goes only where it is the rarer (最近|走りません
// against 最近は|知りません; もう|入って against もうは|言って stays).
bool TakesParticleOf(CAnalysis& an, short set, short s, short t) {
  const short next = static_cast<short>(set + 1);
  const CKohoCommon* cutS = an.GetAns(set, s);
  const CKohoCommon* cutT = an.GetAns(set, t);
  const CKohoCommon* wordS = an.GetAns(next, s);
  if (cutS == nullptr || cutT == nullptr || wordS == nullptr || cutS->realln == 0 ||
      wordS->realln == 0)
    return false;
  const short at = an.GetYomiPos(set, s);
  if (at != an.GetYomiPos(set, t)) return false;
  // One word, whose run of ancillary words (none, where s's clause is the
  // word alone) t takes further than s.
  const int endS = cutS->realln, endT = cutT->realln;
  const int ownS = std::max(cutS->byStemEnd, cutS->byGobiEnd);
  const int ownT = std::max(cutT->byStemEnd, cutT->byGobiEnd);
  if (ownS != ownT || ownS > endS || endS >= endT) return false;
  const bool bare = ownS == endS;
  if (an.GetYomiPos(next, s) != at + endS || endS + wordS->byStemEnd <= endT) return false;
  // The particle is a binding one (は, も), which sets its clause apart for
  // a predicate to come; s reads it into its next word, t keeps it before
  // a predicate.
  const unsigned char* y = an.GetYomiFrom(set, t);
  if (y == nullptr || endT - endS != 1 || (y[endS] != kHa && y[endS] != kMo)) return false;
  if (bare && y[endS] != kHa) return false;
  const BYTE* vS = an.GetTngVec(next, s);
  const BYTE* vT = an.GetTngVec(next, t);
  if (vS == nullptr || vT == nullptr || an.GetYomiLen(next, t) <= 0 || !sep::IsPredicate(vT))
    return false;
  if (!bare || (sep::IsNominal(vS) && !sep::IsPredicate(vS))) return true;
  if (!sep::IsPredicate(vS)) return false;
  const TANGO_INF* predicateS = an.GetTango(next, s);
  const TANGO_INF* predicateT = an.GetTango(next, t);
  BYTE costS = 0, costT = 0;
  short unused = 0;
  return predicateS != nullptr && predicateT != nullptr &&
         CBunmyaku::BunDicGetCost(predicateS->data, &costS, &unused) &&
         CBunmyaku::BunDicGetCost(predicateT->data, &costT, &unused) && costT >= 1 &&
         costS > costT;
}

}  // namespace

short CAnalysis::SepSelMain() {
  if (m_pEngine == nullptr) return 0;
  const CConvertEngine& ce = *m_pEngine;
  const bool compound = ce.HenMode == 1;
  const short prefix = ce.m_nFuzoPreLen;
  const short style = Style();
  short length[kSlotCount] = {}, score[kSlotCount] = {};
  short fallback[kRouteCount] = {0, kRouteSlots};
  short ties[kRouteCount] = {};
  int tieFlags[kRouteCount][kRouteSlots] = {};
  const auto hasB = [this](short s) { return GetYomiLen(ANS_B, s) > 0; };
  const auto hasRow = [this](short s) { return GetYomiLen(ANS_ROW, s) > 0; };
  const auto setRoute = [this](short route) {
    for (short k = 0; k < 3; ++k) m_nRouteSlot[k] = static_cast<SHORT>(FirstOf(route) + k);
  };
  // Route 1 is evaluated only when its first slot has a B answer.
  const short routes = hasB(kRouteSlots) ? kRouteCount : 1;

  // 1, 2. Fresh marks; every score starts as the slot's length.
  for (short r = 0; r < kRouteCount; ++r) m_nSelRouteBest[r] = m_nSelRouteSecond[r] = -1;
  for (short s = 0; s < kSlotCount; ++s) {
    m_nSlotMark[s] = 0;
    m_nSlotValue[s] = 0;
    length[s] = score[s] = GetYomiLen(ANS_SUM, s);
  }
  // 3. A clause that starts with punctuation costs one, also where it is
  // empty (the path's end).
  for (short s = 0; s < kSlotCount; ++s) {
    for (short set = ANS_A; set <= ANS_ROW; ++set) {
      const short pos = GetYomiPos(set, s);
      if (m_pYomi != nullptr && pos >= 0 && pos < m_nYomiLen && KutouCheck(m_pYomi[pos]))
        --score[s];
    }
  }
  // 4, 5. Which rules judge each slot, and the dependency values.
  SepSelSetCorrectLine(length);
  for (short s = 0; s < kSlotCount; ++s) {
    if (!hasRow(s)) continue;
    const short route = static_cast<short>(s / kRouteSlots);
    setRoute(route);
    short value =
        m_nSlotValid[s] == 1 ? SepSelKakari(ANS_B, ANS_ROW, s) : SepSelKakariLow(ANS_B, ANS_ROW, s);
    SepSelKakariControl(ANS_B, ANS_ROW, s, value);
    short unused = 0;
    if (style & 0x1000) SepSelKakariHanasi(ANS_B, ANS_ROW, s, &value, &unused);
    if (style & 0x2000) SepSelKakariBungo(ANS_B, ANS_ROW, s, &value, &unused);
    m_nSlotValue[s] = value;
    // The partner of the correction: the first slot for the second; the
    // longer of the first two for the third (at equal length the higher
    // value, the second on a tie).
    const short first = FirstOf(route);
    short partner = -1;
    if (s == first + 1) {
      partner = first;
    } else if (s == first + 2) {
      const short a = first, b = static_cast<short>(first + 1);
      if (length[a] != length[b])
        partner = length[a] > length[b] ? a : b;
      else
        partner = m_nSlotValue[a] > m_nSlotValue[b] ? a : b;
    }
    if (partner >= 0 && SepSelKakariHosei(ANS_B, ANS_ROW, s, partner, m_nSlotValue[s]) != 0)
      m_nSlotMark[s] = static_cast<SHORT>(s | 0x40);
  }

  // 6. A reading that continues a committed clause may restart after it.
  setRoute(0);
  if (GetYomiPos(ANS_B, 0) < prefix && hasB(0)) {
    if (hasB(2) && hasRow(2) && GetYomiPos(ANS_ROW, 2) <= prefix)
      fallback[0] = 2;
    else if (hasB(1) && hasRow(1))
      fallback[0] = 1;
    if (!hasB(fallback[0])) fallback[0] = m_nRouteSlot[0];
    SepSelFuzoTatinaori(score, fallback[0]);
  }
  SepSelSusiYuusen(length, score);
  for (short& v : score) {
    if (v != -1) v = static_cast<short>(v * kScoreUnit);
  }

  // A lead of one code that takes a clearly rarer word is no lead.
  for (short r = 0; r < routes; ++r) SepSelRareReach(r, score);

  // 9. Ties within a route: the dependency values decide.
  for (short r = 0; r < routes; ++r) {
    const short f = FirstOf(r);
    setRoute(r);
    ties[r] = CompareLength(score + f, tieFlags[r]);
    if (ties[r] <= 1) continue;
    for (short k = 0; k < kRouteSlots; ++k) score[f + k] = -1;
    // The fourth slot is not among the three compared and stays out.
    for (short k = 0; k < 3; ++k) {
      const short s = static_cast<short>(f + k);
      if (tieFlags[r][k] && hasRow(s)) {
        const int v = m_nSlotValue[s] + kTieBase;
        score[s] = static_cast<short>(v > 0 ? v : 0);
      }
    }
    const short a = f, b = static_cast<short>(f + 1);
    const BYTE* vB = GetTngVec(ANS_B, a);
    const BYTE* vRow = GetTngVec(ANS_ROW, a);
    if (hasRow(a) && hasRow(b) && tieFlags[r][0] && tieFlags[r][1] &&
        GetYomiPos(ANS_B, a) >= prefix && score[a] == score[b] && SepSelGokanchouYuusen(a, b) > 0 &&
        vB != nullptr && vRow != nullptr && !(vB[6] & 0x40) && !(vRow[6] & 0x40))
      ++score[a];
    SepSelPriceTie(r, score, tieFlags[r]);
  }

  // 10. Each route's evaluation.
  for (short r = 0; r < routes; ++r) {
    if (compound) {
      SepSelFukugo(length, score, r);
    } else {
      SepSelFeedBack(r, score, fallback[r], ties[r], tieFlags[r], m_nSlotMark);
      SepSelShiftInRoute(r, score);
    }
    SepSelEvaluate(r, score, fallback[r], ties[r]);
    SepSelChoonRule(r);
  }

  // 11. The final choice, and which alternative is worth keeping.
  const short w = SepSelMainEx(score, m_nSlotMark, fallback);
  short sel = m_nSelRouteBest[w] >= 0 ? m_nSelRouteBest[w] : 0;
  short sel2 = m_nSelRouteSecond[w];
  if (sel2 >= 0 && hasRow(sel2) && m_nSlotScore[sel] - m_nSlotScore[sel2] > 9) {
    const CKohoCommon* row = GetAns(ANS_ROW, sel2);
    const BYTE* v = GetTngVec(ANS_ROW, sel2);
    const unsigned char* y = GetYomiFrom(ANS_ROW, sel2);
    const int n = row->realln;
    if (v != nullptr && y != nullptr && (v[13] == 0 || row->abyFuzoEnd[0] != 0)) {
      const bool sou = (n > 2 && Ends(y, n, {kSo, kU})) || (n > 3 && Ends(y, n, {kSo, kU, kTo}));
      if (!sou && (!sep::IsPredicate(v) || row->abyFuzoEnd[2] == 0)) sel2 = -1;
    }
  }
  if (sel != 0 && !hasRow(sel)) sel2 = -1;
  if (m_bPickFallback && (sel == 2 || sel2 == 2))
    sel2 = -1;
  else if (sel2 != -1 && sel2 / kRouteSlots != sel / kRouteSlots)
    sel2 = -1;

  // 12. A chosen slot with neither a B nor a row answer is the first.
  setRoute(0);
  if (sel != 0 && !hasB(sel) && !hasRow(sel)) sel = 0;
  m_nSelSlot[0] = sel;
  m_nSelSlot[1] = sel2;
  return 0;
}

short CAnalysis::SepSelMainEx(short* score, short* marks, short* fallback) {
  const CConvertEngine& ce = *m_pEngine;
  const bool compound = ce.HenMode == 1;
  const short style = Style();
  SepSelSetTotalKkr(marks);
  short result = 0;
  if (!compound) {
    result = SepSelEvaluate3(marks);
    if (result < 0) return 0;
  }
  const short b0 = m_nSelRouteBest[0], b1 = m_nSelRouteBest[1];
  if (b1 < 0 || b0 < 0) return 0;
  // Routes that do not overlap need no comparison.
  if (GetYomiPos(ANS_ROW, b0) >= GetYomiPos(ANS_END, b1)) return 0;
  if (GetYomiPos(ANS_END, b0) < GetYomiPos(ANS_ROW, b1)) return 1;
  if (GetYomiPos(ANS_END, b0) == GetYomiPos(ANS_ROW, b1) &&
      GetYomiPos(ANS_B, b1) >= GetYomiPos(ANS_ROW, b0))
    return 1;

  for (SHORT& mark : m_nSlotMarkEx) mark = 0;
  if (!compound) {
    for (short r = 0; r < kRouteCount; ++r) {
      const short b = m_nSelRouteBest[r], o = m_nSelRouteBest[1 - r];
      short value =
          m_nRouteValid[r] == 1 ? SepSelKakari(ANS_A, ANS_B, b) : SepSelKakariLow(ANS_A, ANS_B, b);
      SepSelKakariControl(ANS_A, ANS_B, b, value);
      if (GetYomiPos(ANS_B, b) < GetYomiPos(ANS_B, o) &&
          SepSelKakariHosei(ANS_A, ANS_B, b, o, value) != 0)
        m_nSlotMarkEx[b] = static_cast<SHORT>(b | 0x40);
      short unused = 0;
      if (style & 0x1000) SepSelKakariHanasi(ANS_A, ANS_B, b, &value, &unused);
      if (style & 0x2000) SepSelKakariBungo(ANS_A, ANS_B, b, &value, &unused);
      m_nRouteValue[r] = value;
    }
    const bool keep = GetYomiLen(ANS_ROW, b1) > 0 &&
                      GetYomiLen(ANS_SUM, b0) == GetYomiLen(ANS_SUM, b1) &&
                      m_nSlotScore[b1] < m_nSlotScore[b0] - 8;
    if ((result == 0 || result == 3) && !keep) result = SepSelExKugiri(score, fallback);
  }
  if (result > 9) return static_cast<short>(result % 10);
  if (compound) return result == 1 ? 1 : 0;

  SepSelFeedBackAB(m_nSlotMarkEx, score, fallback);
  const short clauses = GetYomiPos(ANS_ROW, b0) == GetYomiPos(ANS_ROW, b1) ? 2 : 3;
  const short cost[kRouteCount] = {
      static_cast<short>(getConnectionCost(ANS_A, ANS_B, b0, clauses, 1)),
      static_cast<short>(getConnectionCost(ANS_A, ANS_B, b1, clauses, 1))};
  for (short i = 0; i < kRouteCount; ++i) {
    const short j = static_cast<short>(1 - i);
    const short bi = m_nSelRouteBest[i], bj = m_nSelRouteBest[j];
    const short r = SepSelShift(ANS_A, ANS_B, bi, bj, cost[i], cost[j]);
    if (r % 10 == 0) continue;
    const short winner = r % 10 == 1 ? bi : bj;
    const short loser = winner == bi ? bj : bi;
    if ((r / 10) % 10 != 0) {
      m_nSlotMarkEx[winner] = 0;
      m_nSlotMarkEx[loser] = static_cast<SHORT>(winner | 0x10);
    } else if (!(m_nSlotMarkEx[winner] & 0x10)) {
      m_nSlotMarkEx[loser] = static_cast<SHORT>(winner | 0x10);
    }
  }
  for (short s = 0; s < kSlotCount; ++s) {
    if (m_nSlotMarkEx[s] == 0) continue;
    m_nSlotScore[s] = static_cast<SHORT>(m_nSlotScore[s] > 6 ? m_nSlotScore[s] - 6 : 0);
    m_nSlotScoreFront[s] = static_cast<SHORT>(m_nSlotScoreFront[s] - 6);
  }
  const short route = result == 1 ? 1 : 0;
  const short mineBest = m_nSelRouteBest[route], otherBest = m_nSelRouteBest[1 - route];
  const SHORT mine = m_nSlotMarkEx[mineBest];
  const SHORT other = m_nSlotMarkEx[otherBest];
  if ((mine & 0x30) && !(other & 0x30)) return static_cast<short>(1 - route);
  // The two routes cut the same stretch into their first clauses
  // differently (夏や|際の against 夏|野菜の); where both bests reach as
  // far and no rule marked the other route's, the model's prices of the
  // three clauses decide when they differ by more than the path margin.
  if (!(other & 0x30) && GetYomiLen(ANS_SUM, b0) == GetYomiLen(ANS_SUM, b1) &&
      GetYomiLen(ANS_ROW, b0) > 0 && GetYomiLen(ANS_ROW, b1) > 0) {
    const int priceMine = SepSelPathPrice(mineBest, ANS_A);
    const int priceOther = SepSelPathPrice(otherBest, ANS_A);
    if (priceMine >= 0 && priceOther >= 0 && priceOther + kPathPriceMargin < priceMine &&
        !TakesParticleOf(*this, ANS_A, otherBest, mineBest))
      return static_cast<short>(1 - route);
  }
  return route;
}

void CAnalysis::SepSelPriceTie(short route, short* score, const int* tieFlags) {
  // The dependency values judge the clauses' kinds, not which words are
  // likely: where paths reach as far and their values lie close, a path
  // whose words and ancillary words the model finds clearly likelier than
  // every other's goes ahead. The feedback and shift rules that follow
  // still judge the slots.
  const short f = FirstOf(route);
  short top = -1;
  for (short k = 0; k < 3; ++k) {
    if (tieFlags[k] && score[f + k] > top) top = score[f + k];
  }
  if (top < 0) return;
  short slots[3] = {}, count = 0;
  int prices[3] = {};
  for (short k = 0; k < 3; ++k) {
    const short s = static_cast<short>(f + k);
    if (!tieFlags[k] || score[s] < 0 || score[s] < top - kPriceBand) continue;
    const int price = SepSelPathPrice(s, ANS_B);
    if (price < 0) return;
    slots[count] = s;
    prices[count++] = price;
  }
  short cheapest = 0;
  for (short i = 1; i < count; ++i) {
    if (prices[i] < prices[cheapest]) cheapest = i;
  }
  // The word that reads across a reading's opening particle already won
  // the pick with a margin of its own (a reading may well begin with its
  // first word); where the path that keeps the particle apart is still
  // the cheaper, no second margin holds it back.
  const int margin = OpeningRunPath(slots[cheapest]) ? 0 : kPathPriceMargin;
  // Two slots may hold one path (the same cut at the same price, as the
  // alternative picks of は|デフォルト do): a copy of the cheapest path is
  // no rival that keeps it from going ahead.
  const auto copy = [&](short i) {
    const short a = slots[i], b = slots[cheapest];
    return prices[i] == prices[cheapest] && GetYomiLen(ANS_B, a) == GetYomiLen(ANS_B, b) &&
           GetYomiLen(ANS_ROW, a) == GetYomiLen(ANS_ROW, b);
  };
  bool rival = false;
  for (short i = 0; i < count; ++i) {
    if (i == cheapest || copy(i)) continue;
    // The path that keeps its topic particle before a predicate goes
    // ahead of the noun read across it: the clause that leaves a particle
    // as common as は to a rare word that begins with it is the unlikelier
    // reading, whatever the values of the dependency on that word.
    if (TakesParticleOf(*this, ANS_B, slots[cheapest], slots[i])) {
      score[slots[i]] = static_cast<short>(top + 1);
      return;
    }
    if (prices[cheapest] + margin >= prices[i]) return;
    rival = true;
  }
  if (rival) score[slots[cheapest]] = static_cast<short>(top + 1);
}

bool CAnalysis::OpeningRunPath(short s) {
  if (!SlotOkIndex(s)) return false;
  const int run = m_aLooseRun[FirstOf(static_cast<short>(s / kRouteSlots))].realln;
  const short len = GetYomiLen(ANS_B, s);
  return run > 0 && GetYomiPos(ANS_B, s) == 0 && len > 0 && len <= run;
}

void CAnalysis::SepSelRareReach(short route, short* score) {
  // Reach wins a route on length alone, one reading code ahead. Where that
  // code makes the path take a word more than a decade rarer than any of a
  // path one code shorter, and the shorter path's prices are no dearer,
  // the extra code more likely belongs to the next clause's word.
  const short f = FirstOf(route);
  short longest = -1, count = 0;
  for (short k = 0; k < 3; ++k) {
    const short s = static_cast<short>(f + k);
    if (score[s] < 0) continue;
    if (longest < 0 || score[s] > score[longest]) {
      longest = s;
      count = 1;
    } else if (score[s] == score[longest]) {
      ++count;
    }
  }
  if (longest < 0 || count != 1 || GetYomiLen(ANS_ROW, longest) <= 0) return;
  const auto shorter = [&](short s) {
    return s != longest && score[s] == score[longest] - kScoreUnit && GetYomiLen(ANS_ROW, s) > 0;
  };
  if (!shorter(f) && !shorter(static_cast<short>(f + 1)) && !shorter(static_cast<short>(f + 2)))
    return;
  const int rareLong = SepSelRarestWord(longest);
  const int priceLong = SepSelPathPrice(longest, ANS_B);
  if (rareLong < 0 || priceLong < 0) return;
  short pick = -1;
  int pickPrice = 0;
  for (short k = 0; k < 3; ++k) {
    const short s = static_cast<short>(f + k);
    if (!shorter(s)) continue;
    const int rare = SepSelRarestWord(s);
    const int price = SepSelPathPrice(s, ANS_B);
    if (rare < 0 || price < 0 || rare + kWordPriceMargin > rareLong || price >= priceLong) continue;
    if (pick < 0 || price < pickPrice) {
      pick = s;
      pickPrice = price;
    }
  }
  if (pick >= 0) score[pick] = static_cast<short>(score[longest] + 1);
}

short CAnalysis::CompareLength(const short* values, int* flags) {
  short high = values[0];
  for (int k = 1; k < 3; ++k) {
    if (values[k] > high) high = values[k];
  }
  short count = 0;
  for (int k = 0; k < 3; ++k) {
    flags[k] = values[k] == high ? 1 : 0;
    count = static_cast<short>(count + flags[k]);
  }
  return count;
}

void CAnalysis::SepSelSetCorrectLine(short*) {
  if (m_pEngine == nullptr || m_pEngine->HenMode == 1) return;
  const short routes = GetYomiLen(ANS_B, kRouteSlots) > 0 ? kRouteCount : 1;
  for (short r = 0; r < routes; ++r) {
    const short f = FirstOf(r);
    for (short k = 0; k < 3; ++k) m_nRouteSlot[k] = static_cast<SHORT>(f + k);
    const short c1 = SepSpdCheck(static_cast<short>(f + 1), f);
    const short c2 = SepSpdCheck(static_cast<short>(f + 2), f);
    const short u = static_cast<short>(SepSpdUra2Chk(r) / 10);
    if (c1 == 1) m_nSlotValid[f + 1] = 0;
    if (c2 == 1 && u != 2) m_nSlotValid[f + 2] = 0;
    if (u == 0 && !m_bPickFallback) m_nSlotValid[f + 2] = 0;
  }
  // Clauses that the reduced rules would misjudge keep the full rules: a
  // word of one ﾄ or ﾆ, one of ｶﾞ, and a word cut back by the first slot's
  // modori length.
  for (short j = 0; j < kSlotCount; ++j) {
    const CKohoCommon* b = GetAns(ANS_B, j);
    const unsigned char* y = GetYomiFrom(ANS_B, j);
    if (b == nullptr || y == nullptr || b->realln == 0) continue;
    const int n = b->realln;
    bool full = (b->byStemEnd == 1 && (Begins(y, n, {kTo}) || Begins(y, n, {kNi}))) ||
                (b->byStemEnd == 2 && Begins(y, n, {kKa, kDakuten}));
    const short f = static_cast<short>(j - j % kRouteSlots);
    const CKohoCommon* fb = GetAns(ANS_B, f);
    const BYTE* fv = GetTngVec(ANS_B, f);
    if (j != f && fb != nullptr && fv != nullptr && fb->realln > 0) {
      const int d = sep::ModoriLen(fv);
      if (d > 0 && b->byStemEnd == fb->byStemEnd - d) full = true;
    }
    if (full) m_nSlotValid[j] = 1;
  }
}

void CAnalysis::SepSelSusiYuusen(short*, short*) {}

short CAnalysis::SepSelGokanchouYuusen(short p, short q) {
  const auto stems = [this](short slot) {
    int sum = 0;
    for (short set = ANS_A; set <= ANS_ROW; ++set) {
      const CKohoCommon* c = GetAns(set, slot);
      const unsigned char* y = GetYomiFrom(set, slot);
      if (c == nullptr || y == nullptr || c->realln == 0) continue;
      const int n = c->realln;
      int a = GetOnsetuLen(y, static_cast<short>(c->byStemEnd));
      // The syllable count read as a byte offset: an adverb ending in ｳｼ
      // with ﾃ after it counts as its longer stem.
      if (IsTotalHinHukusi(set, slot) && n - c->byStemEnd >= 2 && a >= 1 && a + 1 < n &&
          y[a - 1] == kU && y[a] == kSi && y[a + 1] == kTe)
        a += 2;
      if (a == 3 && Begins(y, n, {kMa, kSmallTu, kTa})) a = 1;
      sum += a;
      if (SepSelIsKkrGenten(set, slot) != 0) sum -= 3;
    }
    return sum;
  };
  return static_cast<short>(stems(p) - stems(q));
}

void CAnalysis::SepSelFukugo(const short* lengths, short* score, short route) {
  const short sub = m_pEngine->FukugougoTransKind;
  const bool names = sub == 0 || sub == 1;
  const bool places = sub == 0 || sub == 2;
  const short f = FirstOf(route);
  int w[kRouteSlots] = {};
  bool surname[kRouteSlots] = {};
  for (short k = 0; k < kRouteSlots; ++k) {
    const short j = static_cast<short>(f + k);
    const CKohoCommon* b = GetAns(ANS_B, j);
    const BYTE* vb = GetTngVec(ANS_B, j);
    if (b != nullptr && vb != nullptr && b->realln > 0 && vb[13] >= 64) {
      w[k] = b->realln + 4;
      if (names && IsHinJinmeiAll(vb)) {
        w[k] += 16;
        surname[k] = IsHinJinmeiSei(vb) != 0;
      } else if (places && IsHinTimei(vb)) {
        w[k] += 16;
      }
    }
    const CKohoCommon* row = GetAns(ANS_ROW, j);
    const BYTE* vr = GetTngVec(ANS_ROW, j);
    if (row != nullptr && vr != nullptr && row->realln > 0 && vr[13] >= 64) {
      if (b != nullptr && b->realln == b->byStemEnd) w[k] *= 2;
      w[k] = row->realln + w[k] + 2;
      surname[k] = surname[k] && IsHinJinmeiMei(vr) != 0;
      if (names && IsHinJinmeiAll(vr))
        w[k] += surname[k] ? 26 : 16;
      else if (places && IsHinTimei(vr))
        w[k] += 16;
      if (sub != 2 && row->realln == row->byStemEnd) w[k] *= 2;
    }
    if (m_nSlotValid[j] == 0) w[k] = 0;
  }
  const int firstFront = lengths[f] - GetYomiLen(ANS_ROW, f);
  for (short k = 0; k < kRouteSlots; ++k) {
    if (surname[k]) {
      w[k] = w[k] != 0 && firstFront < lengths[f + k] ? w[k] + 100 : 0;
      continue;
    }
    for (short l = 0; l < kRouteSlots; ++l) {
      for (short m = 0; m < kRouteSlots; ++m) {
        if (l == m || m_nSlotValid[f + l] != 1 || m_nSlotValid[f + m] != 1) continue;
        if (lengths[f + m] < lengths[f + l]) w[m] = 0;
      }
    }
  }
  for (short k = 0; k < kRouteSlots; ++k) score[f + k] = static_cast<short>(score[f + k] + w[k]);
}

void CAnalysis::SepSelShiftInRoute(short route, short* score) {
  const short f = FirstOf(route);
  short longest = 0, count = 0;
  for (short k = 0; k < 3; ++k) {
    const short n = GetYomiLen(ANS_SUM, static_cast<short>(f + k));
    if (n > longest) {
      longest = n;
      count = 1;
    } else if (n == longest) {
      ++count;
    }
  }
  short cost[3] = {-1, -1, -1};
  if (count >= 2) {
    for (short k = 0; k < 3; ++k) {
      const short s = static_cast<short>(f + k);
      if (GetYomiLen(ANS_SUM, s) == longest)
        cost[k] = static_cast<short>(getConnectionCost(ANS_B, ANS_ROW, s, 2, 1));
    }
  }
  for (short ka = 0; ka < 3; ++ka) {
    for (short kb = 0; kb < 3; ++kb) {
      if (ka == kb) continue;
      const short a = static_cast<short>(f + ka), b = static_cast<short>(f + kb);
      SepSelApplyShift(SepSelShift(ANS_B, ANS_ROW, a, b, cost[ka], cost[kb]), a, b, score);
    }
  }
}

void CAnalysis::SepSelApplyShift(short r, short a, short b, short* score) {
  if (r % 10 == 0) return;
  const short winner = r % 10 == 1 ? a : b;
  const short loser = winner == a ? b : a;
  // A firm result (tens digit set) overrides a winner that has itself lost
  // to another slot; a plain one leaves such a winner alone.
  const bool firm = (r / 10) % 10 != 0;
  const bool winnerLost = (m_nSlotMark[winner] & 0x10) != 0;
  if (!firm && winnerLost) return;
  if (!winnerLost || (firm && (m_nSlotMark[winner] & 0x0F) == loser)) m_nSlotMark[winner] = 0;
  m_nSlotMark[loser] = static_cast<SHORT>(winner | 0x10);
  if (r < 100) {
    if (score[winner] <= score[loser]) score[winner] = static_cast<short>(score[loser] + 1);
  } else {
    const short target = score[winner] == -1 ? -1 : static_cast<short>(score[winner] - 1);
    if (score[loser] > target) score[loser] = target;
  }
}

void CAnalysis::SepSelChoonRule(short route) {
  const short b = m_nSelRouteBest[route];
  const short f = FirstOf(route);
  if (b < 0 || b == f || GetYomiLen(ANS_ROW, f) > 0) return;
  if (GetYomiLen(ANS_SUM, f) != GetYomiLen(ANS_SUM, b) - 1) return;
  const short at = GetYomiPos(ANS_ROW, f);
  if (m_pYomi == nullptr || at < 0 || at >= m_nYomiLen || m_pYomi[at] != kChoon) return;
  const CKohoCommon* fb = GetAns(ANS_B, f);
  const CKohoCommon* bb = GetAns(ANS_B, b);
  const CKohoCommon* brow = GetAns(ANS_ROW, b);
  const BYTE* vbb = GetTngVec(ANS_B, b);
  const BYTE* vbrow = GetTngVec(ANS_ROW, b);
  const unsigned char* yf = GetYomiFrom(ANS_B, f);
  const unsigned char* ybrow = GetYomiFrom(ANS_ROW, b);
  if (fb == nullptr || bb == nullptr || vbb == nullptr || yf == nullptr) return;
  const BYTE kind = fb->abyFuzoClass[0];
  bool keep = fb->abyFuzoEnd[0] == 0 || ((kind & 0x30) && !(kind & 0x01));
  if (sep::IsNominal(vbb) && bb->realln == bb->byStemEnd && !(vbb[4] & 0x20) &&
      SepSelIsKkrGenten(ANS_B, b) == 0 && brow != nullptr && ybrow != nullptr) {
    const int nb = GetTangoHyokiLen(ANS_B, b);
    const int nf = GetTangoHyokiLen(ANS_B, f);
    const int rn = brow->realln;
    if (nb < nf &&
        (nb > 1 || (bb->realln == 2 && (Begins(yf, fb->realln, {kU, kE}) ||
                                        Begins(yf, fb->realln, {kSi, kSmallYu})))) &&
        brow->byStemEnd == 2 && (Begins(ybrow, rn, {kKa}) || Begins(ybrow, rn, {kKi})))
      keep = false;
    const TANGO_INF* word = GetTango(ANS_B, b);
    const WCHAR last = word != nullptr && nb > 0 && nb <= kHyokiMax ? word->wzHyoki[nb - 1] : 0;
    const short rowAt = GetYomiPos(ANS_ROW, b);
    const bool katakana = last >= 0x30A1 && last <= 0x30F6;
    const bool choonBefore = rowAt > 0 && m_pYomi[rowAt - 1] == kChoon;
    if ((katakana || choonBefore) && brow->byStemEnd == 3 && Begins(ybrow, rn, {kSu, kRu}))
      keep = false;
  }
  if (fb->bySettouCode != 0 && bb->bySettouCode == 0) keep = false;
  if ((vbrow != nullptr && brow != nullptr && brow->realln > 0 && (vbrow[4] & 0x20)) || keep) {
    m_nSelRouteBest[route] = f;
    m_nSelRouteSecond[route] = -1;
  }
}
