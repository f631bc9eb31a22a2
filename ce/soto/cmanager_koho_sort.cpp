// CManager: the sort orders of a shown candidate list and its restore
// point, and the switches that turn them on and off.
//
// A sort orders the candidates by the key character of their notations:
// the first character (code and head sorts, the radical sort) or the last
// (tail sort), a surrogate pair counting as one character. The first phase
// is a stable selection sort by that key; the head and tail sorts then put
// the current candidate first, followed by every candidate with its key
// character, and the radical sort those written with a character of the
// chosen radical. With the kanji-information library the head, tail and
// radical sorts order known characters by the library's ordering numbers
// instead of their codes.
//
// The order in force before a sort is kept, with the decision-history
// positions of its candidates, until the sort is switched off; switching
// off restores it, except after a radical sort, whose order stays.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "ce/convert_engine.h"
#include "ce/soto/cmanager.h"
#include "ce/soto/kse_if.h"
#include "common/text_units.h"
#include "platform/cm_wcs.h"

using quibtext::IsHighSurrogate;
using quibtext::IsLowSurrogate;

namespace {

constexpr DWORD kGroupMember = 0x1000000;
constexpr unsigned short kSentinel = 0xFFFF;  // above every key a pass can take
constexpr int kRadicalTableBytes = 1600;

enum SortKind : int { kSortOff = 0, kSortCode = 1, kSortHead = 2, kSortTail = 3, kSortRadical = 4 };

// The key character of a notation: one unit, or a pair, then 0. An empty
// notation has the key 0.
struct Key {
  unsigned short u[3] = {0, 0, 0};
};

Key KeyOf(const unsigned short* text, int len, bool last) {
  Key k;
  if (text == nullptr || len <= 0) return k;
  if (!last) {
    k.u[0] = text[0];
    if (IsHighSurrogate(text[0]) && len >= 2) k.u[1] = text[1];
  } else if (len >= 2 && IsLowSurrogate(text[len - 1])) {
    k.u[0] = text[len - 2];
    k.u[1] = text[len - 1];
  } else {
    k.u[0] = text[len - 1];
  }
  return k;
}

bool SameKey(const Key& a, const Key& b) { return a.u[0] == b.u[0] && a.u[1] == b.u[1]; }

}  // namespace

// ---- The sort -------------------------------------------------------------------------------

int CManager::KohoSortCmpChar(unsigned short* a, unsigned short* b, short* noA, short* noB,
                              int kind) {
  if ((kind == kSortHead || kind == kSortTail || kind == kSortRadical) && m_pKseIF != nullptr &&
      m_pKseIF->LoadTELib() && noA != nullptr && noB != nullptr) {
    unsigned char info[CKseIF::kInfoSize];
    auto number = [&](unsigned short* ch, short* no) {
      if (*no != -1) return;
      std::memset(info, 0, sizeof info);
      short err = 0;
      *no = m_pKseIF->GetKanjiInfo(ch, info, &err)
                ? static_cast<short>(info[CKseIF::kSortNoOffset] |
                                     info[CKseIF::kSortNoOffset + 1] << 8)
                : 0;
    };
    number(a, noA);
    number(b, noB);
    if (*noA > 0 && *noB > 0 && *noA != *noB) return *noA < *noB ? -1 : 1;
  }
  if (a[0] != b[0]) return a[0] < b[0] ? -1 : 1;
  // A key without a second unit holds 0 there: it sorts before one with.
  if (a[1] != b[1]) return a[1] < b[1] ? -1 : 1;
  return 0;
}

int CManager::KohoBakaSort(int kind, int current, int count, unsigned short** texts,
                           unsigned short* lens, unsigned short* order, short* sortNo) {
  if (count <= 0 || texts == nullptr || lens == nullptr || order == nullptr) return 0;
  const bool last = kind == kSortTail;
  std::vector<Key> keys(count);
  for (int i = 0; i < count; ++i) keys[i] = KeyOf(texts[i], lens[i], last);
  std::vector<char> taken(count, 0);
  std::vector<unsigned short> phase1;
  phase1.reserve(count);
  if (sortNo != nullptr) std::fill(sortNo, sortNo + count, static_cast<short>(-1));

  // Phase 1: each pass takes, in list order, the candidates of the
  // smallest key left.
  while (static_cast<int>(phase1.size()) < count) {
    Key best;
    best.u[0] = kSentinel;
    short bestNo = -1;
    short* bestNoRef = &bestNo;
    std::vector<unsigned short> run;
    for (int i = 0; i < count; ++i) {
      if (taken[i]) continue;
      short* no = sortNo != nullptr ? &sortNo[i] : nullptr;
      const int c = KohoSortCmpChar(best.u, keys[i].u, bestNoRef, no, kind);
      if (c < 0) continue;
      if (c > 0) {
        best = keys[i];
        bestNoRef = no;
        run.clear();
      }
      run.push_back(static_cast<unsigned short>(i));
    }
    if (run.empty()) return 0;
    for (unsigned short i : run) {
      taken[i] = 1;
      phase1.push_back(i);
    }
  }
  if (kind == kSortCode) {
    std::copy(phase1.begin(), phase1.end(), order);
    return 1;
  }

  // Phase 2: the matching candidates first, in the phase-1 order.
  std::fill(taken.begin(), taken.end(), 0);
  int n = 0;
  Key match;
  std::vector<WCHAR> radicalChars;
  bool anyMatch = false;
  if (kind == kSortHead || kind == kSortTail) {
    if (current >= 0 && current < count) {
      order[n++] = static_cast<unsigned short>(current);
      taken[current] = 1;
      match = keys[current];
      anyMatch = true;
    }
  } else if (kind == kSortRadical && m_pKseIF != nullptr) {
    radicalChars.assign(CKseIF::kRadicalCharsBytes / 2 + 1, 0);
    short err = 0;
    anyMatch = m_pKseIF->GetKanjiDataByBusyu(m_busyuNo, m_busyuSubNo,
                                             reinterpret_cast<unsigned short*>(radicalChars.data()),
                                             &err) != 0;
    radicalChars.back() = 0;  // the search never runs past the buffer
  }
  if (anyMatch) {
    for (unsigned short i : phase1) {
      if (taken[i]) continue;
      bool hit = false;
      if (kind == kSortRadical) {
        for (int u = 0; u < lens[i] && !hit; ++u) {
          hit = texts[i][u] != 0 && wcschr(radicalChars.data(), texts[i][u]) != nullptr;
        }
      } else {
        hit = SameKey(keys[i], match);
      }
      if (hit) {
        order[n++] = i;
        taken[i] = 1;
      }
    }
  }
  if (m_pKseIF != nullptr) m_pKseIF->Term();
  for (unsigned short i : phase1) {
    if (!taken[i]) order[n++] = i;
  }
  return 1;
}

void CManager::KohoListSort(int kind) {
  CConvertEngine* ce = m_pConvertEngine;
  if (m_kohoCount == 0 || kind < kSortOff || kind > kSortRadical || ce == nullptr ||
      ce->KohoTable == nullptr || ce->KohoBuf == nullptr)
    return;
  const short kept = m_wndRequest;
  if (kind != m_kohoSortKind) MarkKohoGroupRange();
  if (kind == kSortRadical) {
    m_kohoSorted = 1;
  } else {
    m_busyuNo = 0;
    m_busyuSubNo = 0;
    m_busyuWndKey = 0;
    delete[] m_pBusyuData;
    m_pBusyuData = nullptr;
  }
  const int count = std::min<int>(m_kohoCount, ce->KohoCount);
  HTBL* t = ce->KohoTable;

  if (kind == kSortOff) {
    if (m_kohoSortKind == kSortRadical) {
      // The radical order stays; only its ordering numbers go.
      m_kohoSortKind = kSortOff;
      for (int i = 0; i < count; ++i) t[i].SortKey = 0;
      return;
    }
    RestoreKohoSortOrg();
    m_kohoCurrent = 0;
    JikohoDsp();
    if (kept < 0) m_candContentsChanged = 1;
    m_kohoSortKind = kSortOff;
    if (kept == kWndDirect) CnvZCandProc();
    return;
  }

  // The notations as aligned copies (a notation may start at an odd byte
  // behind a word comment), their lengths and decision-history positions.
  std::vector<HTBL> copy;
  std::vector<std::u16string> notation;
  std::vector<unsigned short*> texts;
  std::vector<unsigned short> lens, order;
  std::vector<short> history, sortNo;
  const int historyCount = m_pDecHisWork != nullptr ? std::min(count, cmanager::kDecHisWorkEntries) : 0;
  try {
    copy.assign(t, t + count);
    notation.resize(count);
    texts.resize(count);
    lens.resize(count);
    order.resize(count);
    for (int i = 0; i < count; ++i) {
      int units = t[i].WordHyoLen / 2;
      if (t[i].HyokiPos + 2 * units > ce->KohoBufMax) units = 0;
      notation[i].resize(units + 1);
      std::memcpy(&notation[i][0], ce->KohoBuf + t[i].HyokiPos, 2 * units);
      texts[i] = reinterpret_cast<unsigned short*>(&notation[i][0]);
      lens[i] = static_cast<unsigned short>(units);
    }
    history.assign(m_pDecHisWork.get(), m_pDecHisWork.get() + historyCount);
    if (kind >= kSortHead && m_pKseIF != nullptr) sortNo.resize(count);
    SaveKohoSortOrg();
  } catch (const std::bad_alloc&) {
    return;
  }
  if (!KohoBakaSort(kind, m_kohoCurrent, count, texts.data(), lens.data(), order.data(),
                    sortNo.empty() ? nullptr : sortNo.data()))
    return;
  std::vector<int> newIndex(count);
  for (int i = 0; i < count; ++i) newIndex[order[i]] = i;
  for (int i = 0; i < count; ++i) {
    const int from = order[i];
    t[i] = copy[from];
    t[i].SortKey = sortNo.empty() ? 0 : std::max<short>(sortNo[from], 0);
    if (i < historyCount && from < historyCount) m_pDecHisWork[i] = history[from];
    // A group member points at its head where the head now stands.
    if ((t[i].TangoNo & kGroupMember) && t[i].GroupTop > 0 && t[i].GroupTop <= count)
      t[i].GroupTop = static_cast<SHORT>(newIndex[t[i].GroupTop - 1] + 1);
  }
  if (m_editState == kEditClauseReading) {
    NextHen(0, 0);
  } else {
    m_kohoCurrent = 0;
    JikohoDsp();
  }
  if (m_wndRequest < 0) m_candContentsChanged = 1;
  m_kohoSortKind = static_cast<WORD>(kind);
}

// ---- The restore point ----------------------------------------------------------------------

void CManager::SaveKohoSortOrg() {
  ClearKohoSortOrg();
  const CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr || ce->KohoTable == nullptr) return;
  const int count = std::min<int>(m_kohoCount, ce->KohoCount);
  m_kohoSortOrg.assign(ce->KohoTable, ce->KohoTable + count);
  if (m_pDecHisWork != nullptr) {
    m_kohoSortOrgHis.assign(m_pDecHisWork.get(),
                            m_pDecHisWork.get() + std::min(count, cmanager::kDecHisWorkEntries));
  }
}

void CManager::RestoreKohoSortOrg() {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr || ce->KohoTable == nullptr) return;
  const int count = std::min<int>(m_kohoCount, ce->KohoCount);
  if (!m_kohoSortOrg.empty()) {
    const int n = std::min<int>(count, static_cast<int>(m_kohoSortOrg.size()));
    std::copy(m_kohoSortOrg.begin(), m_kohoSortOrg.begin() + n, ce->KohoTable);
    if (m_pDecHisWork != nullptr && !m_kohoSortOrgHis.empty()) {
      std::copy(m_kohoSortOrgHis.begin(), m_kohoSortOrgHis.end(), m_pDecHisWork.get());
    }
  }
  for (int i = 0; i < count; ++i) ce->KohoTable[i].SortKey = 0;
  ClearKohoSortOrg();
}

void CManager::ClearKohoSortOrg() {
  std::vector<HTBL>().swap(m_kohoSortOrg);
  std::vector<short>().swap(m_kohoSortOrgHis);
}

// ---- The switches ---------------------------------------------------------------------------

void CManager::KohoSortSwitch(int kind) {
  if (m_spellChkMode) return;
  KohoListSort(m_kohoSortKind == kind ? kSortOff : kind);
  ResetDrmSearchInfo();
  SaveDicPtrCnt();
}

void CManager::KohoCodeSortOnOff() { KohoSortSwitch(kSortCode); }
void CManager::KohoHeadSortOnOff() { KohoSortSwitch(kSortHead); }
void CManager::KohoTailSortOnOff() { KohoSortSwitch(kSortTail); }

void CManager::KohoBusyuSort(QUIBCEPACKET* packet) {
  if (packet == nullptr) return;
  packet->wArg[0] = m_requestArgument;
  if (m_spellChkMode) return;
  m_busyuNo = static_cast<short>(packet->wArg[1]);
  m_busyuSubNo = static_cast<short>(packet->wArg[2]);
  if (m_busyuNo == 0 && m_busyuSubNo == 0) {
    KohoListSort(kSortOff);
  } else {
    MarkKohoGroupRange();
    KohoListSort(kSortRadical);
  }
  ResetDrmSearchInfo();
  SaveDicPtrCnt();
}

void CManager::KohoBusyuSortOnOff() {
  CConvertEngine* ce = m_pConvertEngine;
  if (m_spellChkMode || ce == nullptr || ce->KohoTable == nullptr || ce->KohoBuf == nullptr) return;
  // 1. The notations of the list, joined; nothing without a CJK ideograph.
  const int count = std::min<int>(m_kohoCount, ce->KohoCount);
  std::u16string joined;
  for (int i = 0; i < count; ++i) {
    int units = ce->KohoTable[i].WordHyoLen / 2;
    const int pos = ce->KohoTable[i].HyokiPos;
    if (pos + 2 * units > ce->KohoBufMax) units = 0;
    const size_t at = joined.size();
    joined.resize(at + units);
    std::memcpy(&joined[at], ce->KohoBuf + pos, 2 * units);
  }
  const bool ideograph = std::any_of(joined.begin(), joined.end(), [](char16_t c) {
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF);
  });
  if (!ideograph) return;
  // 2. Pressed again: off.
  if (m_kohoSortKind == kSortRadical) {
    KohoListSort(kSortOff);
  } else {
    // 3. The radicals of the list, for the host to offer.
    MarkKohoGroupRange();
    if (m_pKseIF == nullptr) return;
    if (m_kohoSortKind != kSortOff) {
      KohoListSort(kSortOff);
      ResetDrmSearchInfo();
    }
    if (m_pBusyuData == nullptr) m_pBusyuData = new (std::nothrow) BYTE[kRadicalTableBytes];
    if (m_pBusyuData != nullptr) {
      std::memset(m_pBusyuData, 0, kRadicalTableBytes);
      short err = 0;
      const short units = static_cast<short>(std::min<size_t>(joined.size(), 0x7FFF));
      if (!m_pKseIF->GetBusyuDataByKanji(reinterpret_cast<const unsigned short*>(joined.data()),
                                         units, m_pBusyuData, kRadicalTableBytes, &err)) {
        delete[] m_pBusyuData;
        m_pBusyuData = nullptr;
      }
    }
    m_pKseIF->Term();
    if (m_pBusyuData != nullptr) m_kohoSortKind = kSortRadical;
  }
  // 4. The list goes to the host again.
  m_candContentsChanged = 1;
  SaveDicPtrCnt();
}
