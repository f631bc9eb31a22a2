// CManager: the candidate list of the focused clause. The engine holds the
// entries (KohoTable) and their texts (KohoBuf); the manager holds its own
// count, cursor and page of them. Here: the first entry made from the
// clause as it stands, the ordinary list the analyser writes behind it,
// candidates appended by the manager's own sources, moves of a candidate
// with the members of its group, case forms of a text and the pages of
// the candidate window.
#include <algorithm>
#include <cstring>
#include <vector>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/soto/cmanager.h"

namespace {

constexpr DWORD kAppendedKoho = 0x4000000;     // appended by KohoListAdd
constexpr DWORD kTakeClauseHinsi = 0x200000;   // take the clause's part of speech
constexpr DWORD kGroupMember = 0x1000000;      // belongs to the group of an entry before it
constexpr DWORD kGroupKey = 0x1FFFF;           // what a member shares with its head
constexpr int kAppendRoom = 13;                // bytes asked beyond an appended text
constexpr int kKohoWidthExtra = 4;             // a candidate's width on a page beyond its text
constexpr int kTangoExtMax = 12;               // extra word bytes of an entry

bool SameGroup(const HTBL& head, const HTBL& member) {
  return (member.TangoNo & kGroupMember) && (member.TangoNo & kGroupKey) == (head.TangoNo & kGroupKey);
}

}  // namespace

void CManager::SetSepKohoData(short keep) {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady() || ce->KohoTable == nullptr || ce->KohoBuf == nullptr) return;
  ce->KohoCount = 1;
  if (keep == 0) {
    // A short first list that is being extended keeps its first entry.
    if (m_editState == kEditClauseReading && ce->KohoExtendMode != 0) return;
    HTBL& e = ce->KohoTable[0];
    e.clear();
    const HTBL2& w = ce->pWordInfo[0];
    // The clause's notation up to its first stop, within the buffer.
    int bytes = ce->pMentionStopTbl[1] - ce->pMentionStopTbl[0];
    bytes = std::max(0, std::min(bytes, std::min<int>(kNotationBytes, ce->KohoBufMax)));
    std::memcpy(ce->KohoBuf, ce->pMentionString, bytes & ~1);
    e.WordHyoLen = w.WordHyoLen;
    e.FuzoYomiLen = w.FuzoYomiLen;
    e.TangoNo = w.TangoNo;
    e.Route = w.Route;
    e.EnchoLen = w.EnchoLen;
    e.Kakari = w.Kakari;
    e.ExtByte1 = w.ExtByte1;
    e.ExtByte2 = w.ExtByte2;
    e.KohoSrc = w.KohoSrc;
    e.KohoInfo = w.KohoInfo;
    std::memcpy(e.HinsiInfo, w.HinsiInfo, sizeof e.HinsiInfo);
    e.TangoAttr = w.TangoAttr;
    e.BunData = w.BunData;
    e.RowFlag = 0;
    e.KohoYomiTextLen = 0;
    e.HyokiPos = 0;
    // The word's extra bytes lie behind the notation, as the writer keeps
    // them; never more than the record holds or the buffer takes.
    int extra = std::min<int>(w.TangoFlag, kTangoExtMax);
    if (e.WordHyoLen + extra > ce->KohoBufMax) extra = 0;
    e.CmntLen = static_cast<BYTE>(extra);
    if (extra > 0) std::memcpy(ce->KohoBuf + e.WordHyoLen, w.TangoExt, extra);
    ce->KohoBufUsed = static_cast<short>(std::min<int>(e.WordHyoLen + extra, ce->KohoBufMax));
  }
  m_youreiDspFlg = 0;
}

void CManager::NextHenNormal1st(short keep) {
  CConvertEngine* ce = m_pConvertEngine;
  if (!ReadingReady() || ce->CurBunsetuNum <= 0) return;
  // An extended list adds the width variants of the automatic kinds.
  const bool widen = ce->KohoExtendMode != 0;
  const DWORD savedMode = ce->KohoZnhnAddMode, savedSub = ce->KohoZnhnAddUser;
  if (widen) ce->KohoZnhnAddMode |= ce->KohoZnhnAddAutoMode;
  SetSepKohoData(keep);
  KakariReport(static_cast<short>(ce->PreBunsetuNum + 1));
  ce->SepaYomiEnd = ce->pKanaStopTbl[1];
  SepamainCall(2, 0);
  HTBL2& w = ce->pWordInfo[0];
  if (w.BunRep.BunRepGet(nullptr, 0x1000000) || w.BunRep.BunRepGet(nullptr, 0x2000000)) {
    w.MaxJiritsuLen = static_cast<BYTE>(ce->OutMaxJiritsuLen);
    w.JiritsuLen = static_cast<BYTE>(ce->OutJiritsuLen);
  }
  const short end = ce->pKanaStopTbl[1];
  if (m_svfkactr != 0 && ChkSvfkactr(end, ce->pRomaAdjust[end]) == 0) {
    m_svMaxJiritsuLen = ce->OutMaxJiritsuLen;
    m_svJiritsuLen = ce->OutJiritsuLen;
    w.MaxJiritsuLen = static_cast<BYTE>(ce->OutMaxJiritsuLen);
    w.JiritsuLen = static_cast<BYTE>(ce->OutJiritsuLen);
    // No clause-length learning outside the normal dictionary set.
    if (ce->ActDicFileNo != ce->SysDicFileNo) {
      m_svMaxJiritsuLen = m_svJiritsuLen = 0;
      w.MaxJiritsuLen = w.JiritsuLen = 0;
    }
  }
  m_kohoCount = static_cast<WORD>(std::max<short>(ce->KohoCount, 0));
  if (m_pAnalysis != nullptr) m_pAnalysis->sepainit(0, 0, 0);
  if (widen) {
    ce->KohoZnhnAddMode = savedMode;
    ce->KohoZnhnAddUser = savedSub;
  }
}

void CManager::EmptyKohoList() {
  CConvertEngine* ce = m_pConvertEngine;
  m_kohoCount = 0;
  ce->KohoCount = 0;
  ce->KohoBufUsed = 0;
}

int CManager::KohoListAdd(short len, const WCHAR* text, unsigned long kind, short pos) {
  CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr || text == nullptr || len < 0) return 0;
  const int c = m_kohoCount;
  if (!ce->ResizeKohoTable(c + 1)) return 0;
  if (!ce->ResizeKohoBuf(ce->KohoBufUsed + 2 * len + kAppendRoom)) return 0;
  // An entry's length is one byte: a longer text is kept to what it holds.
  const int bytes = std::min(2 * len, 254);
  std::memcpy(ce->KohoBuf + ce->KohoBufUsed, text, bytes);
  HTBL& e = ce->KohoTable[c];
  e.clear();
  e.WordHyoLen = static_cast<BYTE>(bytes);
  e.TangoNo = static_cast<DWORD>(kind) | kAppendedKoho;
  e.HyokiPos = static_cast<WORD>(ce->KohoBufUsed);
  if ((kind & kTakeClauseHinsi) && ReadingReady()) {
    std::memcpy(e.HinsiInfo, ce->pWordInfo[0].HinsiInfo, sizeof e.HinsiInfo);
    e.TangoAttr = ce->pWordInfo[0].TangoAttr;
  }
  ce->KohoBufUsed = static_cast<short>(ce->KohoBufUsed + bytes);
  m_kohoCount = static_cast<WORD>(c + 1);
  ce->KohoCount = static_cast<short>(c + 1);
  KohoListShift(static_cast<short>(c), pos);
  return 1;
}

void CManager::KohoListShift(short from, short to) {
  CConvertEngine* ce = m_pConvertEngine;
  const int n = m_kohoCount;
  if (ce == nullptr || ce->KohoTable == nullptr || from == to || n < 2) return;
  if (from < 0 || from >= n || to < 0 || to >= n) return;
  HTBL* t = ce->KohoTable;
  // The block: the entry and the members of its group right behind it.
  int k = 1;
  while (from + k < n && SameGroup(t[from], t[from + k])) ++k;
  // Moved back, the block starts at `to`; moved forward, it ends there
  // (a single entry lands on `to` either way). A target inside the block
  // moves nothing.
  if (from < to && to < from + k) return;
  const int at = from < to ? to - k + 1 : to;
  // Where each entry goes: the block to `at`, the others keep their order.
  std::vector<int> order;  // order[new index] = old index
  order.reserve(n);
  for (int i = 0; i < n; ++i) {
    if (i < from || i >= from + k) order.push_back(i);
  }
  std::vector<int> block;
  for (int i = from; i < from + k; ++i) block.push_back(i);
  order.insert(order.begin() + at, block.begin(), block.end());
  std::vector<int> newIndex(n);
  for (int i = 0; i < n; ++i) newIndex[order[i]] = i;
  // Every group member points at its head where the head now stands (its
  // link is 1-based); the block's members at the block's first entry.
  std::vector<HTBL> moved(t, t + n);
  for (int i = 0; i < n; ++i) {
    HTBL& e = moved[i];
    if ((e.TangoNo & kGroupMember) && e.GroupTop >= 1 && e.GroupTop <= n)
      e.GroupTop = static_cast<SHORT>(newIndex[e.GroupTop - 1] + 1);
  }
  for (int i = 1; i < k; ++i) moved[from + i].GroupTop = static_cast<SHORT>(at + 1);
  for (int i = 0; i < n; ++i) t[i] = moved[order[i]];
}

int CManager::GetAaHenKohoStr(int kind, WCHAR* out, const WCHAR* in, int len) {
  if (out == nullptr || in == nullptr || len <= 0) return 1;
  if (kind == 0) {
    std::memmove(out, in, len * sizeof(WCHAR));
  } else {
    CConvertEngine::UCSCapitalCvtString(kind - 1, in, len, out);
  }
  return 1;
}

void CManager::SetJy_27() { m_editState = m_kohoWndFlg ? kEditCandidateList : kEditConverted; }

int CManager::KohoWidth(int i) const {
  const CConvertEngine* ce = m_pConvertEngine;
  if (ce == nullptr || ce->KohoTable == nullptr || i < 0 || i >= ce->KohoCount) return kKohoWidthExtra;
  return ce->KohoTable[i].WordHyoLen + kKohoWidthExtra;
}

int CManager::KohoPageFrom(int top) const {
  const int n = m_kohoCount;
  int end = top, sum = 0;
  while (end < n && end - top < m_kohoPageMax) {
    sum += KohoWidth(end);
    if (sum > m_kohoPageWidth) break;
    ++end;
  }
  // A page holds at least one candidate, however wide.
  if (end == top) end = top + 1;
  return end;
}

void CManager::SnppSet() {
  const int c = m_kohoCurrent, n = m_kohoCount;
  int t = m_kohoPageTop, e = m_kohoPageEnd;
  if (n <= 0) return;
  if (c >= e) {
    do {
      t = e;
      e = e < n ? KohoPageFrom(t) : t + 1;
    } while (e <= c && e < n);
  }
  if (c < t) {
    // Back before the page: the page ends at the old top, and the pages
    // before it are laid out afresh from the first candidate.
    const int oldTop = t;
    int start = 0;
    for (;;) {
      const int end = KohoPageFrom(start);
      if (end >= oldTop) break;
      start = end;
    }
    t = start;
    e = oldTop;
    if (c < t) {
      // A jump back by more than a page: the page that holds the cursor.
      t = 0;
      e = KohoPageFrom(0);
      while (e <= c && e < n) {
        t = e;
        e = KohoPageFrom(t);
      }
    }
  }
  m_kohoPageTop = static_cast<WORD>(std::max(0, t));
  m_kohoPageEnd = static_cast<WORD>(std::max(0, std::min(e, n)));
}
