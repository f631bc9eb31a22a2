// CBunmyaku: the synchronised-word pass. Once the user has committed one
// spelling of a word family (子供, 子ども), a later clause of the family is
// written the same way. It runs for every clause before the other passes
// and leaves the clause a target, so they may still work on it.
#include <algorithm>
#include <new>

#include "ce/naka/analysis.h"
#include "ce/naka/bunmyaku.h"
#include "ce/naka/bunmyaku_work.h"
#include "common/htbl.h"

namespace {

// Added to the matched id to form the entry pushed into BunRep.Ids: id 5 gives 0x90005. A 16-bit
// id can't carry out of the range 0x90000 to 0x9FFFF.
constexpr DWORD kRepSync = 0x90000;
constexpr short kFullMatch = 528;
constexpr short kPartialMatch = 1;
constexpr short kNoMatch = 2;
// An entry that counts only for the clause's present word.
constexpr BYTE kPresentOnly = 0x01;

// The clamp keeps a slot number inside the five-element id, group and sub arrays; a negative count
// acts as an empty history.
int History(const BUN_BUNYA_DATA& m) { return std::clamp<int>(m.sSyncRirekiNum, 0, 5); }

}  // namespace

// A clause with nParKind 2, the value the predicate pass sets when it settles one, is left out,
// and so is any clause while the history is empty.
int CBunmyaku::SyncChkApplicable() {
  const BUN_PAR_INFO* rec = m_apParInfo[0];
  if (rec == nullptr || rec->pWordInfo == nullptr || rec->nParKind == 2 || m_pBunyaData == nullptr)
    return 0;
  const BUN_DATA& d = rec->pWordInfo->BunData;
  // Both flag bytes are read below, so the smaller of the two lengths must be at least 2.
  const int n = std::min<int>(d.DataLen, d.BufSize);
  if (d.pData == nullptr || n <= 1 || !(d.pData[1] & 0x01) || !(d.pData[0] & 0x20)) return 0;
  return History(*m_pBunyaData) > 0 ? 1 : 0;
}

// The history is the outer loop, newest first, so a partial match on a newer id ends the search
// before an older id is tried. With history 7, 9 and a word holding 7 under another sub and 9
// under the same sub, the result is partial. Only a full match sets m_nSyncId.
short CBunmyaku::SyncMatchIDNoInFirstGp(const BUN_DATA& data, unsigned char* hinsi,
                                         BUN_PAR_INFO* par, int present) {
  const BUN_BUNYA_DATA& m = *m_pBunyaData;
  for (int h = 0; h < History(m); ++h) {
    bool partial = false;
    short pos = 0;
    for (;;) {
      BYTE group = 0, sub = 0, flags = 0;
      WORD id = 0;
      if (!BunDicGetSync(data, &group, &id, &sub, &flags, &pos) || id == 0) break;
      if (present != 0 || !(flags & kPresentOnly)) {
        if (id == m.ausSyncId[h]) {
          if (sub == m.abySyncSub[h]) {
            m_nSyncId = id;
            return kFullMatch;
          }
          partial = true;
        }
        // Another member of the same group, conjugated as this clause is.
        if (group != 0 && group == m.abySyncGroup[h] &&
            BunDicSetHinsiHosei(hinsi, par, 1, nullptr) != 0)
          partial = true;
      }
      // Bit 0x80 marks that another entry follows; pos carries the place in the data from one call
      // to the next.
      if (!(flags & 0x80)) break;
    }
    if (partial) return kPartialMatch;
  }
  return kNoMatch;
}

// Candidates are collected one hit at a time and the first full match is exchanged in at once. On
// failure the table keeps what was collected, which SynchroLearnMain then hands to
// SyncMatchIDNoInNextGp.
int CBunmyaku::SyncRirAruziv(BUN_PAR_INFO* par) {
  if (!BunDicSetCondition(par)) return 0;
  if (par->pJikoho == nullptr) {
    par->pJikoho = new (std::nothrow) JIKOHO_TBL[kJikohoMax]();
    if (par->pJikoho == nullptr) return 0;
  }
  par->nJikohoNum = 0;
  CAnalysis& a = *m_pAnalysis;
  HTBL2* w = par->pWordInfo;
  for (;;) {
    const short r = BunDicGet();
    if (r == 2) return 0;
    BYTE ending = 0;
    if (r == 1 && BunPushCorrectedHit(par, &ending)) {
      const short at = static_cast<short>(par->nJikohoNum - 1);
      if (SyncMatchIDNoInFirstGp(par->pJikoho[at].data, a.m_byKkrHin, par, 0) == kFullMatch) {
        par->nMatchKoho = at;
        if (!BunDicChgJikoho(par)) return 0;
        // The corrected ending length reaches the clause only after the exchange has succeeded.
        if (w->EnchoLen != ending) w->EnchoLen = ending;
        return 1;
      }
      if (par->nJikohoNum >= kJikohoMax) return 0;
    }
    a.m_nLookMode = CAnalysis::kLookNext;
  }
}

// Finds what SyncRirAruziv passed over: a candidate that is partial for the newest id but full for
// an older one. Here partial matches don't count, and a newer id beats an earlier candidate.
int CBunmyaku::SyncMatchIDNoInNextGp(BUN_PAR_INFO* par, short count, JIKOHO_TBL* table) {
  const BUN_BUNYA_DATA& m = *m_pBunyaData;
  if (count <= 0 || table == nullptr || History(m) == 0) return 0;
  for (int h = 0; h < History(m); ++h) {
    for (short i = 0; i < std::min<short>(count, kJikohoMax); ++i) {
      short pos = 0;
      for (;;) {
        BYTE group = 0, sub = 0, flags = 0;
        WORD id = 0;
        if (!BunDicGetSync(table[i].data, &group, &id, &sub, &flags, &pos) || id == 0) break;
        if (!(flags & kPresentOnly) && id == m.ausSyncId[h] && sub == m.abySyncSub[h]) {
          m_nSyncId = id;
          par->nMatchKoho = i;
          return BunDicChgJikoho(par) ? 1 : 0;
        }
        if (!(flags & 0x80)) break;
      }
    }
  }
  return 0;
}

// The present word is tested first. No match ends the pass without a dictionary search, a full
// match keeps the word, and a partial one starts the search for a better spelling.
short CBunmyaku::SynchroLearnMain() {
  BUN_PAR_INFO* rec = m_apParInfo[0];
  if (rec == nullptr || rec->pWordInfo == nullptr || m_pAnalysis == nullptr) return kResNotApplicable;
  if (m_pAnalysis->GetGakuMode(m_pAnalysis->GetDefaultDic()) == 0 ||
      !HAS_HOMO2_SYNC(rec->pWordInfo->BunData) || !SyncChkApplicable())
    return kResNotApplicable;
  const short r =
      SyncMatchIDNoInFirstGp(rec->pWordInfo->BunData, rec->pWordInfo->HinsiInfo, rec, 1);
  if (r == kNoMatch) return kResNotApplicable;
  short result = kResFits;
  if (r != kFullMatch) {
    if (SyncRirAruziv(rec)) {
      result = kResExchanged;
    } else if (SyncMatchIDNoInNextGp(rec, rec->nJikohoNum, rec->pJikoho)) {
      result = kResExchanged;
    } else {
      return kResNotFound;
    }
  }
  // Reached only after a full match, on the present word or on a candidate, so m_nSyncId belongs
  // to this clause.
  rec->pWordInfo->BunRep.Ids.push_back(kRepSync + m_nSyncId);
  // The other passes may still re-choose the clause.
  rec->nParKind = 1;
  return result;
}
