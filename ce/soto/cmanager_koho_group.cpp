// CManager: candidate groups of a shown list, the jumps between them and
// the range the packet reports, the named groups of association
// conversion, the test whether the first two candidates read alike, and
// the usage-example switches of the candidate window.
//
// Unsorted, a group is a run of candidates of one part of speech with one
// ancillary reading; sorted, the candidates that share their key
// character. The variant forms at the end of an unsorted list (other
// scripts and widths of the reading) form groups of their own, an ASCII
// form apart from the others.
#include <algorithm>
#include <cstring>
#include <vector>

#include "ce/associate_data_mgr.h"
#include "ce/convert_engine.h"
#include "ce/koho_group_list.h"
#include "ce/soto/auto_abbrev.h"
#include "ce/soto/cmanager.h"
#include "common/hinsi_view.h"
#include "platform/mstring.h"

namespace {

constexpr DWORD kVariantWord = 0x8000000;  // a variant form of the reading, no dictionary word
constexpr int kSortTail = 3;
constexpr short kRangeNone = -1;
constexpr int kClauseUnits = 100;

// A variant entry's kind of variant: 4 other width, 5 and 6 other scripts
// (the kinds of a notation changed after conversion).
int VariantNibble(const HTBL& e) {
  if (e.TangoNo != kVariantWord) return 0;
  const int nibble = HinsiView(e.HinsiInfo).AutoKind();
  return nibble >= hinbit::kAutoAlphabet && nibble <= hinbit::kAutoHiragana ? nibble : 0;
}

// The usage-example display state after the on (column 0) and the off
// (column 1) command.
constexpr short kYoureiNext[5][2] = {{1, 0}, {2, 3}, {1, 4}, {1, 3}, {2, 4}};

}  // namespace

void CManager::MarkKohoGroupRange() {
  m_kohoGroupNext = -1;
  m_kohoGroupPrev = 0;
}

WCHAR CManager::KohoUnit(int i, bool last) const {
  const CConvertEngine* ce = m_pConvertEngine;
  const HTBL& e = ce->KohoTable[i];
  const int units = e.WordHyoLen / 2;
  if (units == 0 || e.HyokiPos + 2 * units > ce->KohoBufMax) return 0;
  WCHAR c = 0;
  std::memcpy(&c, ce->KohoBuf + e.HyokiPos + (last ? 2 * (units - 1) : 0), sizeof c);
  return c;
}

int CManager::isSameKohoGroup(int a, int b) {
  const CConvertEngine* ce = m_pConvertEngine;
  const int count = ce != nullptr && ce->KohoTable != nullptr ? std::min<int>(m_kohoCount, ce->KohoCount) : 0;
  if (a < 0 || b < 0 || a >= count || b >= count) return 0;
  const HTBL& ea = ce->KohoTable[a];
  const HTBL& eb = ce->KohoTable[b];
  if (m_kohoSortKind != 0) {
    if (VariantNibble(ea) && VariantNibble(eb)) return 1;
    const bool last = m_kohoSortKind == kSortTail;
    return KohoUnit(a, last) == KohoUnit(b, last) ? 1 : 0;
  }
  // Unsorted, only the run of variants at the end of the list counts.
  int run = count;
  while (run > 0 && VariantNibble(ce->KohoTable[run - 1])) --run;
  auto variantClass = [&](int i) {
    if (i < run) return 0;
    const int nibble = VariantNibble(ce->KohoTable[i]);
    if (nibble != 4) return 1;
    return KohoUnit(i, false) < 0x7F ? 3 : 2;
  };
  if (ea.FuzoYomiLen != eb.FuzoYomiLen) return 0;
  const CHinsiConstView pa(ea.HinsiInfo), pb(eb.HinsiInfo);
  if ((pa.Address1() & 0x10) != (pb.Address1() & 0x10)) return 0;
  if ((pa.Address1() & 0x10) && pa.Address2() != pb.Address2()) return 0;
  return variantClass(a) == variantClass(b) ? 1 : 0;
}

short CManager::GetNextHinKoho(short from, short forward) {
  const CConvertEngine* ce = m_pConvertEngine;
  const int count = ce != nullptr && ce->KohoTable != nullptr ? std::min<int>(m_kohoCount, ce->KohoCount) : 0;
  // Completions and association candidates keep their groups in their
  // stores.
  if (m_decHisReplicaFlg && m_decHisApplyMode == 1) {
    if (m_pAutoAbbrev == nullptr) return 0;
    return static_cast<short>(forward ? m_pAutoAbbrev->GetNextKohoGroup(from)
                                      : m_pAutoAbbrev->GetPrevKohoGroup(from));
  }
  if (m_assocShown && m_kohoSortKind == 0) {
    if (m_pAssociateDataMgr == nullptr) return 0;
    std::vector<short> numbers(count);
    for (int i = 0; i < count; ++i) numbers[i] = ce->KohoTable[i].AssocKohoNo;
    const int no = forward ? m_pAssociateDataMgr->GetNextIndex(from, numbers.data(), count)
                           : m_pAssociateDataMgr->GetPrevIndex(from, numbers.data(), count);
    if (no == -1) return from;
    for (int i = 0; i < count; ++i) {
      if (numbers[i] == no) return static_cast<short>(i);
    }
    return from;
  }
  if (forward) {
    for (int i = from + 1; i < count; ++i) {
      if (!isSameKohoGroup(i, from)) return static_cast<short>(i);
    }
    return 0;
  }
  int i = from - 1;
  while (i >= 0 && isSameKohoGroup(i, from)) --i;
  if (i < 0) i = count - 1;
  while (i > 0 && isSameKohoGroup(i - 1, i)) --i;
  return static_cast<short>(std::max(i, 0));
}

int CManager::JmpNextHinKoho(short forward) {
  const short n = GetNextHinKoho(static_cast<short>(m_kohoCurrent), forward);
  if (n < 0 || n >= m_kohoCount || n == static_cast<short>(m_kohoCurrent)) return 0;
  if (n < m_kohoCurrent) {
    m_kohoPageTop = 0;
    m_kohoPageEnd = 0;
  }
  m_kohoCurrent = static_cast<WORD>(n);
  for (;;) {
    const WORD top = m_kohoPageTop;
    SnppSet();
    if (m_kohoPageTop == top) break;
  }
  return 1;
}

DWORD CManager::GetKohoGroupRange() {
  auto answer = [this] {
    return static_cast<DWORD>(static_cast<WORD>(m_kohoGroupNext)) |
           static_cast<DWORD>(static_cast<WORD>(m_kohoGroupPrev)) << 16;
  };
  if (m_editState != kEditCandidateList || m_kohoCount <= 1 ||
      (m_kohoGroupNext == kRangeNone && m_kohoGroupPrev == kRangeNone))
    return answer();
  if (m_kohoSortKind == 0) {
    m_kohoGroupNext = m_kohoGroupPrev = kRangeNone;
    return answer();
  }
  const short c = static_cast<short>(m_kohoCurrent);
  const short next = m_kohoGroupNext, prev = m_kohoGroupPrev;
  if (next != kRangeNone) {
    // Inside: after prev and before next, the range wrapping past the end
    // of the list when prev is not below next.
    const bool inside = prev < next ? (c > prev && c < next) : (c > prev || c < next);
    if (inside) return answer();
  }
  const short s = GetNextHinKoho(GetNextHinKoho(c, 0), 1);
  const short n = GetNextHinKoho(c, 1);
  if (next == kRangeNone && c == s && s == n) {
    // The whole list is one group.
    m_kohoGroupNext = m_kohoGroupPrev = kRangeNone;
  } else {
    m_kohoGroupNext = n;
    m_kohoGroupPrev = static_cast<short>(s == 0 ? m_kohoCount - 1 : s - 1);
  }
  return answer();
}

void CManager::clearKohoGroupList() {
  if (m_pKohoGroupList != nullptr) m_pKohoGroupList->Clear();
}

void CManager::addKohoGropuList(const WCHAR* heading, unsigned long first) {
  if (m_pKohoGroupList != nullptr) m_pKohoGroupList->Add(heading, static_cast<DWORD>(first));
}

int CManager::SetJyflg2menu() {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady() || ce->CurBunsetuNum <= 0 || ce->KohoTable == nullptr ||
      std::min<int>(m_kohoCount, ce->KohoCount) < 2)
    return 0;
  const int clauseEnd = ce->pKanaStopTbl[1];
  // A candidate's notation followed by the kana it leaves of the clause,
  // every kana shown as typed in hiragana.
  auto shown = [&](int k, WCHAR* out) {
    const HTBL& e = ce->KohoTable[k];
    int units = std::min(e.WordHyoLen / 2, kClauseUnits);
    if (e.HyokiPos + 2 * units > ce->KohoBufMax) units = 0;
    std::memcpy(out, ce->KohoBuf + e.HyokiPos, 2 * units);
    const int tail = std::min<int>(e.FuzoYomiLen, clauseEnd);
    if (tail > 0) {
      const int start = clauseEnd - tail;
      const short roma = ce->pRomaAdjust[start];
      WCHAR kana[2 * CE_MAX_KANA + 1] = {};
      const int n = ce->InhyMake_w(1, tail, ce->pKanaString + start, ce->pKanaAttribute + start,
                                   ce->pKanaReadSource + start,
                                   ce->pRomaString + (roma >= 0 ? roma : 0),
                                   ce->pRomaAdjust + start, kana);
      const int take = std::min(n, 2 * CE_MAX_KANA - units);
      std::memcpy(out + units, kana, 2 * take);
      units += take;
    }
    out[units] = 0;
    return units;
  };
  WCHAR first[3 * CE_MAX_KANA + 2] = {}, second[3 * CE_MAX_KANA + 2] = {};
  const int a = shown(0, first), b = shown(1, second);
  return a == b && yystrcmp_w(first, second) == 0 ? 1 : 0;
}

void CManager::YoureiCommentSwitch(short request) {
  m_youreiReq = request;
  const short state = m_youreiDspFlg >= 0 && m_youreiDspFlg <= 4 ? m_youreiDspFlg : 0;
  m_youreiDspFlg = kYoureiNext[state][request == 1 ? 0 : 1];
  if (m_editState == kEditCandidateList) m_candContentsChanged = 1;
  SysDisp();
  SaveDicPtrCnt();
}

void CManager::YoureiCommentOn() { YoureiCommentSwitch(1); }
void CManager::YoureiCommentOff() { YoureiCommentSwitch(2); }
