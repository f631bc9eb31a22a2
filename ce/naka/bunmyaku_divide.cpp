// CBunmyaku: the division of a clause at an auxiliary verb or a formal
// noun that the segmentation left inside its ancillary words (勉強できる,
// 読んだもの), and the test whether two clauses could be joined into one.
//
// Both rewrite the engine's clause tables in place. Every trial first
// takes a snapshot of everything it may change (the stops, both
// word-information arrays, the six per-clause tables, the notation buffer
// and the three counts) and puts it back when it fails, so that a failed
// trial leaves the engine as it found it.
#include <cstring>
#include <memory>
#include <new>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/bunmyaku.h"
#include "ce/naka/bunmyaku_work.h"
#include "ce/naka/rep_pack.h"
#include "ce/naka/rep_tables.h"
#include "ce/naka/session_link.h"
#include "ce/naka/yomi_kana.h"
#include "common/hinsi_view.h"

namespace {

constexpr DWORD kDivNever = 0x3000000;   // a clause that must not be divided
constexpr int kTableLen = 101;      // entries of the per-clause tables
constexpr int kMentionLen = 201;    // bytes of the notation buffer
constexpr int kLastDivisible = 98;  // a clause further on is never divided
constexpr int kKanaUnits = 100;     // kana notation of an ancillary reading, at most
constexpr int kDivTypes = 18;

bool Has(BYTE b, BYTE bits) { return (b & bits) != 0; }
bool Verb(const BYTE* p) { return Has(p[15], 0xFC) || Has(p[16], 0xF8); }
bool Predicate(const BYTE* p) { return Verb(p) || Has(p[15], 0x03) || Has(p[16], 0x03) || Has(p[14], 0x02); }

bool CarriesKind(const HTBL2& w, DWORD kind) {
  for (DWORD id : w.BunRep.Ids) {
    if (BUN_REP::HasKind(id, kind)) return true;
  }
  return false;
}

// The six per-clause byte tables of the engine, in the snapshot's order.
void CatTables(CConvertEngine* ce, unsigned char* out[6]) {
  out[0] = ce->CatStatetbl;
  out[1] = ce->CatPostbl;
  out[2] = ce->CatOwnptbl;
  out[3] = ce->CatOthptbl;
  out[4] = ce->CatOwnLentbl;
  out[5] = ce->CatOthLentbl;
}

// Entry `to` of every table takes entry `from`; the notation stop only
// when `stops` says so.
void MoveEntry(CConvertEngine* ce, short* yomiStop, short* hyokiStop, int from, int to, bool hyoki) {
  yomiStop[to] = yomiStop[from];
  if (hyoki) hyokiStop[to] = hyokiStop[from];
  ce->WordInfo[to] = ce->WordInfo[from];
  if (ce->WideTbl != nullptr) ce->WideTbl[to] = ce->WideTbl[from];
  unsigned char* cat[6];
  CatTables(ce, cat);
  for (unsigned char* t : cat) {
    if (t != nullptr) t[to] = t[from];
  }
}

}  // namespace

// ---- Snapshots -------------------------------------------------------------------

void CBunmyaku::RepDivPushPopWordInfo(BUNSETU_INFO_BACK* back, int direction) {
  CConvertEngine* ce = m_pEngine;
  if (back == nullptr || ce == nullptr || ce->WordInfo == nullptr) return;
  unsigned char* cat[6];
  CatTables(ce, cat);
  const bool save = direction == 1;
  auto copy = [save](void* engine, void* kept, size_t n) {
    if (engine == nullptr) return;
    if (save)
      std::memcpy(kept, engine, n);
    else
      std::memcpy(engine, kept, n);
  };
  copy(m_pnYomiStop, back->anYomiStop, sizeof back->anYomiStop);
  copy(m_pnHyokiStop, back->anHyokiStop, sizeof back->anHyokiStop);
  for (int i = 0; i < kTableLen; ++i) {
    if (save) {
      back->WordInfo[i] = ce->WordInfo[i];
      if (ce->WideTbl != nullptr) back->WideTbl[i] = ce->WideTbl[i];
    } else {
      ce->WordInfo[i] = back->WordInfo[i];
      if (ce->WideTbl != nullptr) ce->WideTbl[i] = back->WideTbl[i];
    }
  }
  for (int t = 0; t < 6; ++t) copy(cat[t], back->aucCat[t], kTableLen);
  copy(m_pucHyoki, back->aucMention, kMentionLen);
  if (save) {
    back->nParNum = m_pnParNum != nullptr ? *m_pnParNum : 0;
    back->nHyokiLen = m_pnHyokiLen != nullptr ? *m_pnHyokiLen : 0;
    back->nProcParNum = m_nProcParNum;
  } else {
    if (m_pnParNum != nullptr) *m_pnParNum = back->nParNum;
    if (m_pnHyokiLen != nullptr) *m_pnHyokiLen = back->nHyokiLen;
    m_nProcParNum = back->nProcParNum;
  }
}

// ---- The pass ---------------------------------------------------------------------

int CBunmyaku::RepDivideMain() {
  m_nPassKind = kPassDivide;
  CConvertEngine* ce = m_pEngine;
  if (ce == nullptr || m_pnParNum == nullptr) return 1;
  // Only the types the user's learning allows are tried. With none allowed
  // no clause can divide, and the two snapshots of every clause table (some
  // 50 KB, filled again for each clause) are neither made nor filled.
  const bool anyAllowed = AnyDivisionLearned();
  std::unique_ptr<BUNSETU_INFO_BACK> back, pair;
  if (anyAllowed) {
    back.reset(new (std::nothrow) BUNSETU_INFO_BACK());
    pair.reset(new (std::nothrow) BUNSETU_INFO_BACK());
    if (back == nullptr || pair == nullptr) return 1;
  }
  m_pBunsetuBack = back.get();
  m_pBunsetuBack2 = pair.get();
  const bool hostFirst =
      ce->Manager != nullptr && SessionHostCompositionCandidate(ce->Manager) >= 1;
  // A division adds a clause: the count is read again on every turn.
  for (short p = m_nTopPar; p < m_nTopPar + m_nProcParNum; ++p) {
    m_nCurPar = p;
    if (p == m_nTopPar && hostFirst) continue;
    if (ce->bunGakuTbl != nullptr && ce->bunGakuTbl[p] != 0) continue;
    if (p > kLastDivisible) {
      ce->WordInfo[p].BunRep.Ids.push_back(kDivNever);
      continue;
    }
    if (m_nMgrState == kEditKugiri && p == m_nTopPar) continue;
    if (!anyAllowed) continue;
    RepDivPushPopWordInfo(m_pBunsetuBack2, 1);
    WORD t = 0;
    if (!RepDivCheckMain(&t, 0, 1)) continue;
    ce->WordInfo[p].BunRep.Ids.push_back(t | kDivFirst);
    ce->WordInfo[p + 1].BunRep.Ids.push_back(t | kDivSecond);
    // A second half that hides another such word was a wrong reading of
    // the whole: the clause stays as it was and is never tried again.
    m_nCurPar = static_cast<short>(p + 1);
    WORD t2 = 0;
    if (!RepDivCheckMain(&t2, 0, 1)) continue;
    RepDivPushPopWordInfo(m_pBunsetuBack2, 0);
    ce->WordInfo[p].BunRep.Ids.push_back(kDivNever);
  }
  m_pBunsetuBack = nullptr;
  m_pBunsetuBack2 = nullptr;
  return 1;
}

bool CBunmyaku::AnyDivisionLearned() const {
  if (m_pBunLearn == nullptr) return false;
  for (int t = 0; t < kDivTypes; ++t) {
    if (m_pBunLearn->abyDivCancel[t] != 0) return true;
  }
  return false;
}

int CBunmyaku::RepDivCheckMain(WORD* type, int checkOnly, int learnedOnly) {
  const short c = m_nCurPar;
  CConvertEngine* ce = m_pEngine;
  if (ce == nullptr || m_pucYomi == nullptr || m_apnSpdIndex[2] == nullptr || c < 0 || c > kLastDivisible ||
      m_pnParNum == nullptr || c >= m_nTopPar + *m_pnParNum)
    return 0;
  const HTBL2& w = ce->WordInfo[c];
  const short len = w.FuzoYomiLen;
  if (len <= 2 || CarriesKind(w, kDivNever)) return 0;
  const short end = BunGetParYomiEnd(c);
  const short start = static_cast<short>(end - len);
  if (start < BunGetParYomiFrom(c)) return 0;
  for (short i = len; i >= 1; --i) {
    const short q = static_cast<short>(end - i);
    const unsigned char b = m_pucYomi[q];
    for (short r = RepCommonGetIndex(m_apnSpdIndex[2], b);
         r > 0 && r < kRepDivRows && RepDivPack[r].wType != 0; ++r) {
      const REP_PACK& row = RepDivPack[r];
      m_pCurRepPack = &row;
      if (learnedOnly == 1 &&
          (m_pBunLearn == nullptr || row.wType >= kDivTypes || m_pBunLearn->abyDivCancel[row.wType] == 0))
        continue;
      // The condition reading begins the tail or is all of it.
      if (row.ucCYm[0] != b || i < row.nCYmL || std::memcmp(row.ucCYm, m_pucYomi + q, row.nCYmL) != 0)
        continue;
      if (RepDivCheckGokanBunsetu(m_pucYomi + start, static_cast<short>(len - i)) != 1) continue;
      if (Has(HinsiView(w.HinsiInfo).VerbClass(), hinbit::kAdjective) && i == len) continue;
      if (row.wType == 2) {
        if (i <= row.nSYmL) continue;
        const short after = static_cast<short>(q + row.nCYmL);
        if (after < end && m_pucYomi[after] == yomi::kNi) continue;
      }
      if (RepDivCheckRensetu(i) != 1) continue;
      if (type != nullptr) *type = row.wType;
      if (checkOnly != 1) return 1;
      RepDivPushPopWordInfo(m_pBunsetuBack, 0);
      if (learnedOnly == 0 && m_pKugirimaeInfo != nullptr) {
        m_pKugirimaeInfo->nPostYomiLen = i;
        m_pKugirimaeInfo->nPostStemLen = row.nSYmL;
        m_pKugirimaeInfo->nPostFuzoLen = static_cast<short>(i - row.nSYmL);
      }
      return 1;
    }
  }
  return 0;
}

int CBunmyaku::RepDivCheckGokanBunsetu(const unsigned char* part, short len) {
  const REP_PACK* row = m_pCurRepPack;
  if (row == nullptr || m_pEngine == nullptr) return 0;
  const BYTE* pos = m_pEngine->WordInfo[m_nCurPar].HinsiInfo;
  switch (row->wType) {
    case 0:
      return 0;
    case 1:
    case 2:
      return RepAuxChkPreItada(len, part, pos);
    case 3:
    case 4:
    case 5:
      return RepAuxChkPreItas(len, pos);
    case 10:
      return RepFmlChkPreMono(len, part, pos);
    case 13:
      return RepFmlChkPreYou(len, part, pos);
    default:
      return row->wType > 16 ? 0 : 1;
  }
}

int CBunmyaku::RepDivCheckRensetu(short tail) {
  if (m_pBunsetuBack == nullptr) return 0;
  RepDivPushPopWordInfo(m_pBunsetuBack, 1);
  if (!RepDivShiftRestBunsetuBackward()) return 0;
  if (RepDivSetNewInfo(tail) && BunChkFuzoParse(m_nCurPar) &&
      BunChkFuzoParse(static_cast<short>(m_nCurPar + 1)))
    return 1;
  RepDivPushPopWordInfo(m_pBunsetuBack, 0);
  return 0;
}

int CBunmyaku::RepDivShiftRestBunsetuBackward() {
  CConvertEngine* ce = m_pEngine;
  if (ce == nullptr || m_pnParNum == nullptr || m_pnYomiStop == nullptr || m_pnHyokiStop == nullptr) return 0;
  // The last entry written is that of the stops after the last clause,
  // one further on: it must stay inside the 101-entry tables.
  const int last = m_nTopPar + *m_pnParNum;
  if (last >= kTableLen - 1 || m_nCurPar < m_nTopPar || m_nCurPar >= last) return 0;
  for (int k = last; k >= m_nCurPar; --k) MoveEntry(ce, m_pnYomiStop, m_pnHyokiStop, k, k + 1, k > m_nCurPar);
  return 1;
}

int CBunmyaku::RepDivSetNewInfo(short tail) {
  CConvertEngine* ce = m_pEngine;
  const short c = m_nCurPar;
  if (ce == nullptr || m_pAnalysis == nullptr || m_pBunsetuBack == nullptr || m_pCurRepPack == nullptr)
    return 0;
  const REP_PACK& row = *m_pCurRepPack;
  HTBL2& w = ce->WordInfo[c];
  if (tail <= 0 || tail > w.FuzoYomiLen) return 0;
  w.FuzoYomiLen = static_cast<BYTE>(w.FuzoYomiLen - tail);
  w.Kakari = 0;
  m_pnYomiStop[c + 1] = static_cast<short>(m_pnYomiStop[c + 2] - tail);
  ++*m_pnParNum;
  ++m_nProcParNum;
  *m_pnHyokiLen = m_pnHyokiStop[m_nTopPar + *m_pnParNum];

  // The first half: its stem and the kana of what is left of its
  // ancillary reading.
  const short fuzoLen = w.FuzoYomiLen;
  const unsigned char* fuzo = m_pucYomi + BunGetParYomiEnd(c) - fuzoLen;
  WCHAR kana[kKanaUnits + 1] = {};
  const short units = fuzoLen > 0 ? m_pAnalysis->Yomi2Hyoki(fuzo, static_cast<unsigned short>(fuzoLen), kana,
                                                            kKanaUnits, 0, 1, nullptr)
                                  : 0;
  if (units < 0) return 0;
  const short stemLen = w.WordHyoLen;
  const short split = static_cast<short>(m_pnHyokiStop[c] + stemLen + 2 * units);
  if (split > m_pnHyokiStop[c + 2]) return 0;
  unsigned char stem[2 * kHyokiLimit + 2];
  if (stemLen > static_cast<short>(sizeof stem)) return 0;
  std::memcpy(stem, BunGetParHyoki(c), stemLen);
  m_pnHyokiStop[c + 1] = split;
  if (!BunDicChgHyoki(c, stem, stemLen, fuzo, fuzoLen, 0)) return 0;
  const BYTE* before = m_pBunsetuBack->WordInfo[c].HinsiInfo;
  if (Has(HinsiView(w.HinsiInfo).NounClass(), hinbit::kSahenNoun) &&
      Has(HinsiView(w.HinsiInfo).VerbClass(), hinbit::kSahenVerb) &&
      Has(HinsiView(before).NounClass(), hinbit::kSahenNoun))
    HinsiView(w.HinsiInfo).VerbClass() = 0;
  if (!BunSetParInfo(m_apParInfo[0], c)) return 0;

  // The second half: the hidden word, found in the dictionaries.
  BUN_PAR_INFO* second = m_apParInfo[1];
  HTBL2& n = ce->WordInfo[c + 1];
  second->nParPos = c;
  n.WordHyoLen = static_cast<BYTE>(m_pnHyokiStop[c + 2] - m_pnHyokiStop[c + 1]);
  n.FuzoYomiLen = 0;
  n.EnchoLen = 0;
  if (!BunSetParInfo(second, static_cast<short>(c + 1))) return 0;
  if (!RepCommonReplace(second, static_cast<short>(c + 1))) return 0;
  HinsiView(n.HinsiInfo).Form() = row.byRIf;
  if (Predicate(n.HinsiInfo))
    n.Route = 0x20;
  else if (Has(HinsiView(n.HinsiInfo).NounClass(),
               hinbit::kNoun | hinbit::kSahenNoun | hinbit::kNumeral | hinbit::kCounterKinds) ||
           Has(HinsiView(n.HinsiInfo).OtherClass(), hinbit::kAdverb | hinbit::kTariAdjectival))
    n.Route = 0x80;
  else
    n.Route = 0x40;
  n.EnchoLen = row.byRGL;
  n.Kakari = 0;
  n.MaxJiritsuLen = 0;
  n.JiritsuLen = 0;
  n.WordSrc = 0;
  n.KanaFilterMark1 = 0;
  n.Settogo = 0;
  n.BunRep.Clear();
  unsigned char* cat[6];
  CatTables(ce, cat);
  for (unsigned char* t : cat) {
    if (t != nullptr) t[c + 1] = 0;
  }
  return 1;
}

// ---- Joining -----------------------------------------------------------------------

int CBunmyaku::RepConnectChechkMain(short pos) {
  if (m_pBunsetuBack == nullptr) return 0;
  RepDivPushPopWordInfo(m_pBunsetuBack, 1);
  const short cur = m_nCurPar;
  RepCnnShiftRestBunsetuForward(pos);
  int r = RepCnnSetNewInfo(pos);
  if (r == 1) r = BunChkFuzoParse(pos) ? 1 : 0;
  RepDivPushPopWordInfo(m_pBunsetuBack, 0);
  m_nCurPar = cur;
  return r;
}

int CBunmyaku::RepCnnShiftRestBunsetuForward(short pos) {
  CConvertEngine* ce = m_pEngine;
  if (ce == nullptr || m_pnParNum == nullptr) return 1;
  for (int k = pos + 1; k < m_nTopPar + *m_pnParNum && k + 1 < kTableLen; ++k)
    MoveEntry(ce, m_pnYomiStop, m_pnHyokiStop, k + 1, k, true);
  return 1;
}

int CBunmyaku::RepCnnSetNewInfo(short pos) {
  CConvertEngine* ce = m_pEngine;
  if (ce == nullptr || m_pnParNum == nullptr || m_pBunsetuBack == nullptr || pos < 0 ||
      pos + 2 >= kTableLen || m_nTopPar + *m_pnParNum < 2)
    return 0;
  const BUNSETU_INFO_BACK& saved = *m_pBunsetuBack;
  HTBL2& w = ce->WordInfo[pos];
  const int added = saved.anYomiStop[pos + 2] - saved.anYomiStop[pos + 1];
  if (added < 0 || w.FuzoYomiLen + added > 0xFF) return 0;
  w.FuzoYomiLen = static_cast<BYTE>(w.FuzoYomiLen + added);
  w.Kakari = 0;
  --*m_pnParNum;
  --m_nProcParNum;
  *m_pnHyokiLen = m_pnHyokiStop[m_nTopPar + *m_pnParNum];

  const short fuzoLen = w.FuzoYomiLen;
  unsigned char* fuzo = m_pucYomi + BunGetParYomiEnd(pos) - fuzoLen;
  const short stemLen = w.WordHyoLen;
  unsigned char stem[2 * kHyokiLimit + 2];
  if (stemLen > static_cast<short>(sizeof stem) || stemLen > BunGetParHyokiLen(pos)) return 0;
  std::memcpy(stem, BunGetParHyoki(pos), stemLen);
  if (!BunDicChgHyoki(pos, stem, stemLen, fuzo, fuzoLen, 0)) return 0;

  // A sahen noun joined to the verb after it is the sahen verb.
  const HTBL2& first = saved.WordInfo[pos];
  if (Has(HinsiView(first.HinsiInfo).NounClass(), hinbit::kSahenNoun) && first.FuzoYomiLen == 0) {
    if (Verb(saved.WordInfo[pos + 1].HinsiInfo)) {
      HinsiView(w.HinsiInfo).NounClass() = 0;
      HinsiView(w.HinsiInfo).VerbClass() = hinbit::kSahenVerb;
      HinsiView(w.HinsiInfo).Form() = 0x20;
      w.Route = 0x80;
    } else {
      HinsiView(w.HinsiInfo).VerbClass() = 0;
    }
  }
  if (Predicate(w.HinsiInfo) && HinsiView(w.HinsiInfo).Form() == 0) {
    short ending = 0;
    const short readLen = BunGetParYomiLen(pos);
    const BYTE form = RepCommonGetKatuyo(w.HinsiInfo, BunGetParYomi(pos),
                                         static_cast<short>(readLen - fuzoLen), fuzoLen, &ending);
    if (form != 0xFF) {
      HinsiView(w.HinsiInfo).Form() = form;
      w.EnchoLen = static_cast<BYTE>(ending);
    } else {
      w.EnchoLen = 0;
    }
  }
  return 1;
}
