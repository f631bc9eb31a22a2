// CBunmyaku: the normal pass, which re-chooses a clause's candidate by the
// field of discourse of the text around it (the committed text in the
// field memory and the clauses of this conversion before it), and the
// stocked dictionary search that the numeral and parallel passes share.
#include <cstring>
#include <new>

#include "ce/naka/bunmyaku.h"
#include "ce/naka/bunmyaku_work.h"
#include "common/htbl.h"

namespace {

// A fitting candidate lies in the second table.

}  // namespace

int CBunmyaku::BunNmlChkDefaultHinsi(unsigned char* info) {
  if (info == nullptr) return 0;
  if ((m_nPassKind == kPassNormal && (info[10] & 0x40)) ||
      (m_nPassKind == kPassParallel && (info[10] & 0x20)))
    return 0;
  if (info[13] != 0 || (info[15] & 0x20)) return 1;
  return (info[14] & 0x23) == 0 && info[15] == 0 && (info[16] == 0 || info[16] == 4) ? 1 : 0;
}

short CBunmyaku::BunNmlChkApplicable(BUN_PAR_INFO* par) {
  if (par->pWordInfo == nullptr || !BunNmlChkDefaultHinsi(par->pWordInfo->HinsiInfo) ||
      par->nParKind == 2)
    return kResNotApplicable;
  if (!(par->wParFlags & kFieldAllowed)) return kResFieldLocked;
  if (BunNmlGetCurrentBunyaNo() == 0) return kResNotApplicable;
  par->nNmlSearch = par->nStemDifLen != 0 ? kSearchStem | kSearchLong : kSearchStem;
  return 1;
}

int CBunmyaku::BunNmlGetCurrentBunyaNo() {
  const BUN_BUNYA_DATA* m = m_pBunyaData;
  if (m == nullptr) return 0;
  m_szBunya[0] = m->byNmlBunya;
  BYTE counts[BUN_BUNYA_DATA::kFields];
  std::memcpy(counts, m->abyWideOpen, sizeof counts);
  // The clauses of this conversion before the current one count as an
  // open scope would.
  for (short p = 0; p < m_nCurPar; ++p) {
    const BUN_DATA& data = m_WordInfo[p].BunData;
    short pos = 0;
    for (;;) {
      BYTE field = 0, flags = 0, weight = 0;
      if (!BunDicGetNml(data, &field, &flags, &weight, &pos)) return 0;
      if (field == 0) break;
      if (counts[field - 1] + weight <= 254) counts[field - 1] = static_cast<BYTE>(counts[field - 1] + weight);
      if (!(flags & 0x80)) break;
    }
  }
  // A field needs 5; the lower field wins a tie.
  int best = 4;
  for (int k = 1; k <= BUN_BUNYA_DATA::kFields; ++k) {
    if (counts[k - 1] > best) {
      best = counts[k - 1];
      m_szBunya[0] = static_cast<BYTE>(k);
    }
  }
  std::memcpy(m_szBunya + 1, m->abyBunyaList, BUN_BUNYA_DATA::kFields);
  m_szBunya[20] = 0;
  return m_szBunya[0] == 0 ? 0 : static_cast<int>(std::strlen(reinterpret_cast<const char*>(m_szBunya)));
}

int CBunmyaku::BunNmlMatchDefault(BUN_PAR_INFO* par) {
  if (m_szBunya[0] == 0 || par->pWordInfo == nullptr) return 0;
  const BUN_DATA& data = par->pWordInfo->BunData;
  short pos = 0;
  for (;;) {
    BYTE field = 0, flags = 0;
    if (!BunDicGetNml(data, &field, &flags, nullptr, &pos) || field == 0) return 0;
    for (int i = 0; i < static_cast<int>(sizeof m_szBunya) && m_szBunya[i] != 0; ++i) {
      if (m_szBunya[i] == field) {
        m_byMatchBunya = field;
        return 1;
      }
    }
    if (!(flags & 0x80)) return 0;
  }
}

short CBunmyaku::BunNmlRirAruzivStock(BUN_PAR_INFO* par, short kind, int mode) {
  par->nSearchMode = kind;
  const bool second = kind == kSearchLong;
  JIKOHO_TBL*& table = second ? par->pJikoho2 : par->pJikoho;
  short& count = second ? par->nJikohoNum2 : par->nJikohoNum;
  if (table == nullptr) {
    table = new (std::nothrow) JIKOHO_TBL[kJikohoMax]();
    if (table == nullptr) return 0;
    count = 0;
  }
  const bool stockable =
      m_nPassKind == kPassNormal || m_nPassKind == kPassParallel || m_nPassKind == kPassNumeral;
  if (stockable && (par->wStockFlags & kind)) {
    if (mode == 1) return kResFound;
    return BunRirAruzivBuf(par, table, count) ? kResFound : 0;
  }
  if (BunRirAruzivDic(par, table, &count, mode)) {
    if (mode == 0 && second) par->nMatchKoho = static_cast<short>(par->nMatchKoho + kSecondTable);
    par->wStockFlags = static_cast<WORD>(par->wStockFlags | kind);
    return kResFound;
  }
  par->wStockFlags = static_cast<WORD>(par->wStockFlags | kind);
  return kResNotFound;
}

// Exchanges the clause's candidate for its matched one and records the
// field that decided.
short CBunmyaku::BunNmlExchange(BUN_PAR_INFO* par) {
  if (!BunDicChgJikoho(par)) return kResExchangeFailed;
  par->pWordInfo->BunRep.Ids.push_back(kRepNormal + m_byMatchBunya);
  par->nParKind = 2;
  return kResExchanged;
}

short CBunmyaku::BunNormalMain() {
  m_nPassKind = kPassNormal;
  BUN_PAR_INFO* par = m_apParInfo[0];
  if (par == nullptr) return kResNotApplicable;
  short r = BunNmlChkApplicable(par);
  if (r == kResNotApplicable) return r;
  if (r != kResFieldLocked) {
    if (BunNmlMatchDefault(par)) {
      par->pWordInfo->BunRep.Ids.push_back(kRepNormal + m_byMatchBunya);
      par->nParKind = 2;
      return kResFits;
    }
    // The search looks for the current field alone.
    m_szBunya[1] = 0;
    r = BunNmlRirAruzivStock(par, kSearchStem, 0);
    if (r == kResFound) return BunNmlExchange(par);
  }
  // The lengthened stem (a stem whose reading the dictionary holds longer).
  if (!(par->nNmlSearch & kSearchLong) || par->pWordInfo == nullptr ||
      !HAS_HOMO1_SHGN(par->pWordInfo->BunData))
    return r;
  if (!(par->wParFlags & kLongFieldAllowed)) return kResLongLocked;
  r = BunNmlRirAruzivStock(par, kSearchLong, 0);
  return r == kResFound ? BunNmlExchange(par) : r;
}
