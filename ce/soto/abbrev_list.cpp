// CAbbrev: the candidate table of all completions of the typed reading.
// Entry 0 is the completion already on screen; the other history
// completions follow in an order that keeps variants of one word together.
//
// Entry fields used here: the order value is HTBL::Priority (16 history, 9
// date, 0x40000 other dictionary completions; lower sorts first), the flag
// word is HTBL::KohoSrc (kFlagHistory), the usage-example id and sub-id are
// GroupTop and GroupSub. An entry's text is its notation, CmntLen kept
// bytes, then KohoYomiTextLen comment units (line feed between comments).
#include <algorithm>
#include <cstring>
#include <memory>

#include "ce/convert_engine.h"
#include "ce/decision_bunsetu.h"
#include "ce/decision_history.h"
#include "ce/naka/analysis.h"
#include "ce/naka/cmnt_kind.h"
#include "ce/naka/cmnt_manager.h"
#include "ce/naka/sep_addr.h"
#include "ce/soto/abbrev.h"
#include "common/htbl.h"
#include "platform/mstring.h"
#include "platform/ucs_width.h"

namespace {

// Room for the text of KohoNotation: up to 127 units and the terminating zero.
constexpr int kNoteRoom = 128;
constexpr DWORD kOrderHistory = 16;
constexpr DWORD kOrderDate = 9;
constexpr DWORD kOrderDic = 0x40000;

// A dictionary completion whose bits 12-15 hold 2. isSameKohoExist lets such a word take over the
// entry of another completion with the same notation.
bool IsPredictKoho(DWORD t) {
  return (t & CAbbrev::kTangoAbbrev) && (t & CAbbrev::kTangoDic) && (t & 0xF000) == 0x2000;
}

// Columns a character takes: one when its UCSToAscii code is 0x10000 or more with bit 0x800000
// clear, otherwise two. So 0x10041 counts one, while 0x82A0 and 0x810041 count two.
int Width(WCHAR c) {
  const DWORD a = UCSToAscii(c, 0);
  return a >= 0x10000 && !(a & 0x800000) ? 1 : 2;
}

int WidthOf(const WCHAR* text, int n) {
  int w = 0;
  for (int i = 0; i < n; ++i) w += Width(text[i]);
  return w;
}

// Brings a unit to full width and small letters, so 0xFF21 becomes 0xFF41. getAddressKohoPos
// compares first units this way to avoid converting whole notations that cannot match.
WCHAR FoldFirst(WCHAR c, WORD rule) {
  c = UCSHanToUCSZen(c, 0, rule);
  if ((c >= 0x41 && c <= 0x5A) || (c >= 0xFF21 && c <= 0xFF3A)) c = static_cast<WCHAR>(c + 32);
  return c;
}

// Length of a leading prefecture name, judged by its last character (県, 府, 都 or 道) at the third or
// fourth unit: 東京都 gives 3, 神奈川県 gives 4. The name itself is not looked up; 0 means no mark was
// found there.
int PrefectureEnd(const WCHAR* e, int m) {
  auto isMark = [](WCHAR c) { return c == 0x770C || c == 0x5E9C || c == 0x90FD || c == 0x9053; };
  if (m > 2 && isMark(e[2])) return 3;
  if (m > 3 && isMark(e[3])) return 4;
  return 0;
}

}  // namespace

int CAbbrev::KohoNotation(int i, WCHAR* out) const {
  const HTBL& e = m_pKohoTable[i];
  const int n = std::min(e.WordHyoLen / 2, kNoteRoom - 1);
  std::memcpy(out, m_pKohoBuf + e.HyokiPos, n * sizeof(WCHAR));
  out[n] = 0;
  return n;
}

// Leaves WordHyoLen alone, so the caller must not pass more units than the entry has, or the text
// behind it is overwritten.
void CAbbrev::WriteKohoNotation(int i, const WCHAR* text, int units) {
  std::memcpy(m_pKohoBuf + m_pKohoTable[i].HyokiPos, text, units * sizeof(WCHAR));
}

// Decodes history and position from the word number: 0xC0402005 is position 5 of history 1.
// Dictionary completions are refused, as their low bits are not taken as a clause position.
int CAbbrev::FetchFirstClause(DWORD t, CDecisionBunsetu* view) const {
  if (!(t & kTangoHistory) || IsDicKoho(t)) return 0;
  return FetchClause((t & kTangoLearning) ? 1 : 0, static_cast<int>(t & 0x7FF), view);
}

// The table and text stay the caller's; the occurrence array belongs to this object and is made
// anew, zeroed, on each call. With a nonzero count the used text size is carried over from before,
// so it must already describe the buffer passed in.
void CAbbrev::SetKohoList(int count, HTBL* table, int capacity, unsigned char* text,
                          int textSize) {
  m_pKohoTable = table;
  m_nKohoMax = capacity;
  m_nKohoCount = count;
  m_pKohoBuf = text;
  m_nKohoBufSize = textSize;
  if (count == 0) m_nKohoBufUsed = 0;
  delete[] m_pOccurrence;
  m_pOccurrence = capacity >= 0 ? new (std::nothrow) BYTE[capacity + 1]() : nullptr;
}

// Inserts at p, clamped to the list, but appends the text at the end of the buffer, so text order
// and table order differ and HyokiPos is the link between them. Returns 0 when the table or the
// text is full, or when one of the arrays is absent.
int CAbbrev::addKohoToList(int p, int connection, const WCHAR* notation, const HTBL2* info) {
  if (m_pKohoTable == nullptr || m_pKohoBuf == nullptr || m_pOccurrence == nullptr) return 0;
  // Stopping two bytes short keeps room for the zero unit that GetAbbrevList writes behind the
  // text.
  if (m_nKohoCount >= m_nKohoMax || m_nKohoBufUsed + info->WordHyoLen >= m_nKohoBufSize - 2)
    return 0;
  p = std::clamp(p, 0, m_nKohoCount);
  // Moves from the end down so that no entry is overwritten before it is copied. The occurrence
  // counts must move with their entries.
  for (int k = m_nKohoCount; k > p; --k) {
    m_pKohoTable[k] = m_pKohoTable[k - 1];
    m_pOccurrence[k] = m_pOccurrence[k - 1];
  }
  HTBL& e = m_pKohoTable[p];
  e.clear();
  e.HyokiPos = static_cast<WORD>(m_nKohoBufUsed);
  e.WordHyoLen = info->WordHyoLen;
  std::memcpy(m_pKohoBuf + m_nKohoBufUsed, notation, info->WordHyoLen);
  m_nKohoBufUsed += info->WordHyoLen;
  e.TangoNo = info->TangoNo;
  e.FuzoYomiLen = info->FuzoYomiLen;
  e.EnchoLen = info->EnchoLen;
  e.Route = info->Route;
  std::memcpy(e.HinsiInfo, info->HinsiInfo, HINSI_TBL_SIZE);
  e.Kakari = info->Kakari;
  // A connection of 1 makes the entry provisional: its count starts at 0, and selectKohoList drops
  // it unless isSameKohoExist meets the same notation again and raises the count.
  m_pOccurrence[p] = connection != 1 ? 1 : 0;
  if (IsDicKoho(e.TangoNo))
    e.Priority = (e.TangoNo & 0xF000) == 0x3000 ? kOrderDate : kOrderDic;
  else
    e.Priority = kOrderHistory;
  ++m_nKohoCount;
  return 1;
}

// Adds a comment behind the ones entry i already has. Returns 0 just when the text buffer lacks
// room; a call with nothing to do returns 1. A comment already present, or one with at most one
// unit left to store, sets kTangoCmnt and leaves the text alone.
int CAbbrev::addCmnt2Koho(short i, const WCHAR* comment) {
  if (m_pEngine == nullptr || m_pEngine->WordCommentMode == 0) return 1;
  if (comment == nullptr || i < 0 || i >= m_nKohoCount || m_pKohoBuf == nullptr) return 1;
  HTBL& e = m_pKohoTable[i];
  int n = 0;
  while (n < kMaxHyoki && comment[n] != 0) ++n;
  const int have = e.KohoYomiTextLen;
  const int at = e.HyokiPos + e.WordHyoLen + e.CmntLen;
  WCHAR present[kMaxHyoki + 1] = {};
  std::memcpy(present, m_pKohoBuf + at, std::min(have, kMaxHyoki) * sizeof(WCHAR));
  if (IsSameCommentExist(comment, static_cast<short>(n), present, static_cast<short>(have))) {
    e.TangoNo |= kTangoCmnt;
    return 1;
  }
  int need = 2 * n + (have > 0 ? 2 : 0);
  if (m_pKohoBuf == m_pEngine->KohoBuf) {
    // Growing may move the engine's buffer, so pointer and size are read again. Entries hold
    // offsets and stay valid.
    if (!m_pEngine->ResizeKohoBuf(need + m_nKohoBufUsed + 1)) return 0;
    m_pKohoBuf = m_pEngine->KohoBuf;
    m_nKohoBufSize = m_pEngine->KohoBufMax;
  } else if (need + m_nKohoBufUsed + 1 > m_nKohoBufSize) {
    // A buffer of the caller's own cannot grow.
    return 0;
  }
  // Limits the comment text of an entry to 100 units with the line feed: with 60 present, a
  // comment of 50 is cut to 39, and 60 + 1 + 39 = 100.
  if (have + n > 99) n = 99 - have;
  if (n <= 1) {
    e.TangoNo |= kTangoCmnt;
    return 1;
  }
  need = 2 * n + (have > 0 ? 2 : 0);
  const int end = at + 2 * have;
  // Opens a gap right behind the entry's present comments. With the notation at 10, 6 bytes long,
  // and nothing kept behind it, the gap starts at 16; a comment of 4 units needs 8 bytes, so an
  // entry that began at 16 now begins at 24.
  std::memmove(m_pKohoBuf + end + need, m_pKohoBuf + end, m_nKohoBufUsed - end);
  m_nKohoBufUsed += need;
  for (int k = 0; k < m_nKohoCount; ++k) {
    if (m_pKohoTable[k].HyokiPos >= end) m_pKohoTable[k].HyokiPos += static_cast<WORD>(need);
  }
  unsigned char* out = m_pKohoBuf + end;
  if (have > 0) {
    const WCHAR lf = 0x000A;
    std::memcpy(out, &lf, sizeof lf);
    out += 2;
  }
  std::memcpy(out, comment, n * sizeof(WCHAR));
  e.KohoYomiTextLen = static_cast<BYTE>(have + (have > 0 ? 1 : 0) + n);
  e.TangoNo |= kTangoCmnt;
  return 1;
}

// Applies an order value when wordNumber is a dictionary completion; the entry's own number is not
// tested. An unset or general dictionary order is replaced outright, and a history order is kept.
// An order of 0x20000 accepts 16 to 0x1FFFF, and the remaining ones can just go down, so 12
// becomes 10 but not 14.
void CAbbrev::setKohoOrder2Koho(short i, DWORD order, DWORD wordNumber) {
  if (!IsDicKoho(wordNumber) || i < 0 || i >= m_nKohoCount) return;
  DWORD& v = m_pKohoTable[i].Priority;
  if (v == 0 || v == kOrderDic) {
    v = order;
  } else if (v == kOrderHistory) {
  } else if (v == 0x20000) {
    if (order == kOrderHistory)
      v = kOrderHistory;
    else if (order >= 17 && order <= 0x1FFFF)
      v = order;
  } else if (order < v) {
    v = order;
  }
}

// Looks for an entry with this notation and returns 1 when found. A match on the word number alone
// leaves *index at -1, so callers must check it before use. A match on equal text also raises the
// entry's occurrence count, which saves a provisional entry from selectKohoList.
int CAbbrev::isSameKohoExist(const WCHAR* notation, const HTBL2* info, int byWordNumber,
                             int* index) {
  if (index != nullptr) *index = -1;
  if (m_pKohoTable == nullptr || m_pKohoBuf == nullptr || notation == nullptr || info == nullptr)
    return 0;
  const int n = info->WordHyoLen / 2;
  WCHAR text[kNoteRoom];
  for (int j = 0; j < m_nKohoCount; ++j) {
    HTBL& e = m_pKohoTable[j];
    if (byWordNumber && e.TangoNo == info->TangoNo) return 1;
    const int m = e.WordHyoLen / 2;
    // An entry with FuzoYomiLen set still has an open tail, so it is compared as a beginning of a
    // longer notation. The others must have the same length.
    if (e.FuzoYomiLen == 0 ? m != n : m >= n) continue;
    KohoNotation(j, text);
    // wcharncmp returns 1 for equal text, the opposite sense of yystrcmp_w below.
    if (!wcharncmp(text, notation, m)) continue;
    if (m == n) {
      // The entry keeps its place and text but takes over the identity of the predicted dictionary
      // word.
      if (!IsPredictKoho(e.TangoNo) && (e.TangoNo & kTangoAbbrev) && IsPredictKoho(info->TangoNo)) {
        e.TangoNo = info->TangoNo;
        e.Kakari = info->Kakari;
        e.Route = info->Route;
        std::memcpy(e.HinsiInfo, info->HinsiInfo, HINSI_TBL_SIZE);
      }
      if (m_pOccurrence != nullptr && m_pOccurrence[j] < 255) ++m_pOccurrence[j];
      if (index != nullptr) *index = j;
      return 1;
    }
    const int t = e.FuzoYomiLen;
    if (byWordNumber && t > 0 && t < m_nYomiLen && m_pYomi != nullptr) {
      // The open tail written in hiragana completes the entry's notation.
      WCHAR kana[2 * kMaxYomi + 2] = {};
      const int k = SingleByteToWideCharWithCpatchRule(
          reinterpret_cast<const char*>(m_pYomi + m_nYomiLen - t), t, kana, 1, 0);
      WCHAR rest[kNoteRoom] = {};
      std::memcpy(rest, notation + m, (n - m) * sizeof(WCHAR));
      // With an entry of 4 units, a new notation of 6 and FuzoYomiLen 2, the last two reading
      // bytes in hiragana must equal units 4 and 5 of the new notation.
      if (k == n - m && yystrcmp_w(kana, rest) == 0) {
        if (index != nullptr) *index = j;
        return 1;
      }
    }
  }
  return 0;
}

// Returns 1 when entry i's notation is a proper beginning of the new one; equal lengths give 0.
int CAbbrev::isHyokiIncludeKoho(const WCHAR* notation, const HTBL2* info, int i) const {
  if (i < 0 || i >= m_nKohoCount) return 0;
  const HTBL& e = m_pKohoTable[i];
  if (e.WordHyoLen >= info->WordHyoLen) return 0;
  WCHAR text[kNoteRoom];
  const int m = KohoNotation(i, text);
  return wcharncmp(text, notation, m);
}

// Finds the place that keeps variants of one word together. It walks up from the end and compares
// first clauses: one that begins with the new clause's whole notation is an exact match, one that
// shares just the stem is a loose match. The new entry goes behind the match, so an exact match at
// 2 below an unrelated entry 3 gives 3. With no match it looks for a neighbouring clause, and
// failing that returns the end of the list.
int CAbbrev::getKohoPos(int h, int p, const WCHAR* notation, const HTBL2* info) {
  if (m_bAutoSearch || m_nKohoCount <= 1) return m_nKohoCount;
  CDecisionBunsetu a;
  CDecisionBunsetu b;
  if (FetchClause(h, p, &a)) {
    WCHAR an[kMaxHyoki + 1] = {};
    a.GetMentionString(an);
    const int aLen = std::min(a.GetMentionLen(0, 0), kMaxHyoki);
    const int aStem = std::min(a.GetGokanMentionLen(), kMaxHyoki);
    int result = -1;
    int exact = 0;
    for (int k = m_nKohoCount - 1; k >= 0;) {
      bool matched = false;
      if (FetchFirstClause(m_pKohoTable[k].TangoNo, &b) && b.GetGokanMentionLen() == aStem) {
        WCHAR bn[kMaxHyoki + 1] = {};
        b.GetMentionString(bn);
        const int bLen = std::min(b.GetMentionLen(0, 0), kMaxHyoki);
        if (bLen >= aLen && wcharncmp(bn, an, aLen)) {
          exact = 1;
          result = k + 1;
          matched = true;
        } else if (wcharncmp(bn, an, aStem)) {
          // A loose match further up must not replace the place an exact match already gave.
          if (exact == 1) break;
          result = k + 1;
          matched = true;
        }
        // Entry k is a shorter form of the new notation, so the walk goes on by one. If the entry
        // above matches too, the new one lands before the shorter form; otherwise it stays behind
        // it.
        if (matched && result > 1 && isHyokiIncludeKoho(notation, info, k)) {
          --k;
          continue;
        }
      }
      if (exact == 1 || (!matched && result >= 0)) break;
      const DWORD first = m_pKohoTable[k].TangoNo & (kTangoLearning | 0x7FF);
      int next = k - 1;
      // Passes over the other entries built from the same first clause, which would give the same
      // comparison.
      while (next >= 0 && (m_pKohoTable[next].TangoNo & (kTangoLearning | 0x7FF)) == first &&
             (m_pKohoTable[next].TangoNo & kTangoHistory) && !IsDicKoho(m_pKohoTable[next].TangoNo))
        --next;
      k = next;
    }
    if (result >= 0) return result;
  }
  // Before the completion that continues it, when the two form one phrase.
  for (int i = 0; i < m_nKohoCount; ++i) {
    const DWORD t = m_pKohoTable[i].TangoNo;
    if (!(t & kTangoHistory) || IsDicKoho(t)) continue;
    // Positions count from the newest clause, so p - 1 was committed right after p. Entry 0 is
    // excluded because nothing may go in front of the completion on screen.
    if (static_cast<int>((t >> 30) & 1) == h && static_cast<int>(t & 0x7FF) == p - 1) {
      if (i > 0 && History(h) != nullptr && History(h)->ChkConnectionForward(p, 2, 0) > 0)
        return i;
      break;
    }
  }
  return m_nKohoCount;
}

// Compares two notations after bringing copies of both to full width. unified becomes 1 when
// either conversion reports 1, which lets the caller tell a width variant from text that already
// agreed. Notations over kMaxHyoki units give 0, as the copies have no room for them.
int CAbbrev::isZenHanSameKohoBuf(const WCHAR* a, int n, const WCHAR* b, int m,
                                 int& unified) const {
  unified = 0;
  if (m_pEngine == nullptr || n < 0 || m < 0 || n > kMaxHyoki || m > kMaxHyoki) return 0;
  WCHAR ua[kMaxHyoki + 1] = {};
  WCHAR ub[kMaxHyoki + 1] = {};
  std::memcpy(ua, a, n * sizeof(WCHAR));
  std::memcpy(ub, b, m * sizeof(WCHAR));
  short na = static_cast<short>(n);
  short nb = static_cast<short>(m);
  if (m_pEngine->UCSZenUnityString(ua, na, ua, &na, kMaxHyoki, 0) == 1) unified = 1;
  if (m_pEngine->UCSZenUnityString(ub, nb, ub, &nb, kMaxHyoki, 0) == 1) unified = 1;
  return CAnalysis::kohoBufStricmp(ua, na, ub, nb) == 0 ? 1 : 0;
}

// Finds the place of an address among entries that differ from it in width or in having a
// prefecture. The typed part in front is left out of the comparison. Variants form a run, and the
// new entry goes behind it, at the first entry that does not belong. Returns -1 when there is no
// related entry or the text agrees without conversion; addAllKohoToList then asks getKohoPos.
int CAbbrev::getAddressKohoPos(const WCHAR* notation, const HTBL2* info, int* firstMatch) {
  if (firstMatch != nullptr) *firstMatch = -1;
  const int s = m_nSuffixMentionLen;
  const WCHAR* T = notation + s;
  const int L = info->WordHyoLen / 2 - s;
  if (L < 1 || m_pEngine == nullptr) return -1;
  const int P = GetPrefectureLen(T, static_cast<short>(L));
  const WORD rule = m_pEngine->ZenkakuCodeRule;
  int first = -1;
  WCHAR text[kNoteRoom];
  for (int i = 0; i < m_nKohoCount; ++i) {
    const HTBL& e = m_pKohoTable[i];
    const int units = KohoNotation(i, text);
    if (units <= s) {
      if (first >= 0) return i;
      continue;
    }
    const WCHAR* E = text + s;
    const int M = units - s;
    const int mp = PrefectureEnd(E, M);
    const bool open = e.FuzoYomiLen != 0;
    int unified = 0;
    if (open ? M < L : M == L) {
      if (FoldFirst(E[0], rule) == FoldFirst(T[0], rule) &&
          isZenHanSameKohoBuf(E, M, T, L, unified)) {
        if (first < 0) {
          first = i;
          if (firstMatch != nullptr) *firstMatch = i;
        }
        if (unified == 0) return -1;
        continue;
      }
      if (first >= 0) return i;
      continue;
    }
    // Compares what follows the prefecture on both sides: 東京都港区 (5 units, prefecture 3) against 港区
    // (2 units, none) leaves 2 and 2, and the remainders agree.
    if (open ? M - mp < L - P : M - mp == L - P) {
      if (M - mp > 0 && L - P > 0 && FoldFirst(E[mp], rule) == FoldFirst(T[P], rule) &&
          isZenHanSameKohoBuf(E + mp, M - mp, T + P, L - P, unified)) {
        if (first < 0) first = i;
        const int setting = m_pEngine->AddrOutputMode;
        const bool learnedFull = setting == 2 && m_pEngine->AddrOutputLearned == 0;
        const bool fullFirst =
            m_nAddressMode == 1 || (m_nAddressMode == 0 && (setting == 0 || learnedFull));
        const bool shortFirst = m_nAddressMode == 2 || (m_nAddressMode == 0 && !fullFirst);
        // When the new entry is the form to be shown first, it goes before its counterpart, though
        // not before entry 0. Otherwise the walk continues and it ends up behind.
        if ((fullFirst && P > 0) || (shortFirst && P == 0)) return std::max(i, 1);
        continue;
      }
      if (first >= 0) return i;
      continue;
    }
    if (first >= 0) return i;
  }
  return first >= 0 ? m_nKohoCount : -1;
}

// Lists one hit with its longer and shorter variants, from the longest run of connected clauses
// down to the w clauses the reading matched. Each is built, checked against the stop and delete
// tests, and inserted unless its notation is present. Returns 0 when the history is absent, the
// extra-kana test fails or the list has no room, and the caller then ends its current pass.
int CAbbrev::addAllKohoToList(int h, int p, int w, int status, int X, WCHAR* notation,
                              HTBL2* info) {
  CDecisionHistory* history = History(h);
  if (history == nullptr) return 0;
  if (X) {
    CDecisionBunsetu clause;
    // A hit through the extra kana counts just when its stem is as long as the pending
    // pre-commit's.
    if (!FetchClause(h, p, &clause) || clause.GetGokanLen() != PreStemLen()) return 0;
  }
  const int D = std::max(history->GetForwardConnectionLen(p, w, status, 0, 0), w);
  int i = -1;
  for (int d = D; d >= w; --d) {
    const int c = history->ChkConnectionForward(p, d, 0);
    // Longer runs need a connection between their clauses; the matched run itself is tried
    // regardless.
    if (d > w && c == 0) continue;
    const int k = getAbbrevKoho(h, p, d, X, notation, info);
    if (k == 0) break;
    // A candidate built from another number of clauses than asked is passed over, so it is not
    // entered under the wrong count.
    if (k != d) continue;
    const int len = info->WordHyoLen / 2;
    if (IsStoppedKoho(notation, len, info) || isDeleteKoho(notation, len)) continue;
    int j = -1;
    if (isSameKohoExist(notation, info, 0, &j) == 1) {
      // The notation is already listed, perhaps from the dictionary; it is marked as known to the
      // history too.
      if (j >= 0) m_pKohoTable[j].KohoSrc |= kFlagHistory;
      continue;
    }
    if (m_nFwdMatchFlag) {
      if (IsZipHyoki(notation, len, 0)) continue;
      i = getAddressKohoPos(notation, info, nullptr);
    }
    if (i < 0) {
      i = getKohoPos(h, p, notation, info);
      // Position 0 belongs to the completion on screen, so a result below 1 is turned into the end
      // of the list.
      if (i < 1 || i > m_nKohoCount) i = m_nKohoCount;
    }
    if (!addKohoToList(i, c, notation, info)) return 0;
    m_pKohoTable[i].KohoSrc |= kFlagHistory;
    ++i;  // shorter variants of the same hit follow it
  }
  return 1;
}

// Rebuilds the list around entry 0, whose text the caller has put at the start of the buffer. The
// variants of the shown hit come first, then the best hit of history 0 if the shown one is from
// history 1, then the remaining hits of both histories. Selection and sorting finish it. The
// search state of the last GetAbbrevFirst must still be in place, since its reading and best hits
// are used here. Returns the number of entries, 1 when nothing can be added.
int CAbbrev::GetAbbrevList(const unsigned char* reading, int /*length*/,
                           const unsigned char* /*attributes*/, const unsigned char* romaji,
                           int romajiLength, short* textUsed) {
  if (m_pKohoTable == nullptr || m_pKohoBuf == nullptr || m_pOccurrence == nullptr) return 1;
  m_nKohoCount = 1;
  m_nKohoBufUsed = m_pKohoTable[0].WordHyoLen;
  if (textUsed != nullptr) *textUsed = static_cast<short>(m_nKohoBufUsed);
  const DWORD t0 = m_pKohoTable[0].TangoNo;
  DWORD t = t0;
  if (IsDicKoho(t0)) {
    // A dictionary completion has no clause position, so the history word behind it tells which
    // hit to start from.
    t = m_pSession->historyWord;
    if (t == 0 || IsDicKoho(t)) return 1;
  }
  const int skipH = (t & kTangoLearning) ? 1 : 0;
  const int skipP = static_cast<int>(t & 0x7FF);
  std::unique_ptr<WCHAR[]> notation(new (std::nothrow) WCHAR[2 * kMaxHyoki + 1]());
  std::unique_ptr<HTBL2> info(new (std::nothrow) HTBL2());
  if (!notation || !info) return 1;
  // The romaji length is compared with that of the stored reading to notice a list request that
  // does not belong to the last search.
  if (!(t0 & kTangoAbbrev) || romajiLength != m_nRomaLen || reading == nullptr ||
      m_pYomi == nullptr)
    return 1;
  // The reading is the one the last search stored (the caller's is the
  // same typing; its length is not passed on).
  const int s = m_nSuffixLen;
  const unsigned char* yomi = m_pYomi + s;
  const int n = m_nYomiLen - s;
  const unsigned char* roma = romaji;
  int m = romajiLength;
  if (romajiLength > 0 && roma != nullptr) {
    roma += std::min(s, romajiLength);
    m -= std::min(s, romajiLength);
  }
  // Changes the matching state until restoreDakutenYure at the end, so an early return added
  // between the two must restore it as well.
  setDakutenYure(yomi, n, roma, m, m_pPossibleKana);

  int ok = addAllKohoToList(skipH, skipP, m_aBestWordNum[skipH], m_aBestStatus[skipH],
                            m_aBestExtraKana[skipH], notation.get(), info.get());
  if (ok && skipH == 1 && m_pHistory0 != nullptr && m_aBestPos[0] >= 0)
    ok = addAllKohoToList(0, m_aBestPos[0], m_aBestWordNum[0], m_aBestStatus[0],
                          m_aBestExtraKana[0], notation.get(), info.get());
  if (ok) {
    std::unique_ptr<unsigned char[]> extra(getExtraKanaString(yomi, n));
    // Pass 0 searches with the pre-commit's extra kana and without romaji, pass 1 with the plain
    // reading. Without an extra string just pass 1 runs.
    for (int pass = extra ? 0 : 1; pass < 2; ++pass) {
      const int X = pass == 0 ? 1 : 0;
      const unsigned char* sr = X ? extra.get() : yomi;
      const int sn = X ? static_cast<int>(std::strlen(reinterpret_cast<char*>(extra.get()))) : n;
      const unsigned char* sro = X ? nullptr : roma;
      const int sm = X ? 0 : m;
      bool failed = false;
      for (int h = 1; h >= 0 && !failed; --h) {
        CDecisionHistory* history = History(h);
        if (history == nullptr || m_pEngine == nullptr || m_pEngine->AbbrevAddRireki == 0) continue;
        if (h == 1 && m_bAutoSearch) continue;
        if (h == 0 && m_nNarrowFlag == 1) continue;
        for (int start = 0; start <= kMaxPosition;) {
          const int p = history->SearchByYomiRomaji(sr, sn, sro, sm, m_pPossibleKana, start, 14);
          if (p < 0 || p > kMaxPosition) break;
          // The shown hit was expanded above, so it is skipped here.
          if (!(h == skipH && p == skipP) &&
              !addAllKohoToList(h, p, history->GetLastSearchWordNum(),
                                history->GetLastSearchStatus(), X, notation.get(), info.get())) {
            failed = true;
            break;
          }
          // Continues behind this hit, towards older clauses. The limit of 2047 is the largest
          // position the word number can hold.
          start = p + 1;
        }
      }
    }
  }
  // Must run before the sort, which swaps table entries without their occurrence counts;
  // afterwards the counts would belong to other entries.
  selectKohoList();
  if (textUsed != nullptr) *textUsed = static_cast<short>(m_nKohoBufUsed);
  if (m_nKohoBufUsed + 2 <= m_nKohoBufSize) {
    // The closing zero unit is not counted in the used size, so text added later overwrites it.
    m_pKohoBuf[m_nKohoBufUsed] = 0;
    m_pKohoBuf[m_nKohoBufUsed + 1] = 0;
  }
  sortAbbrevKohoByLength(static_cast<short>(m_nKohoCount));
  restoreDakutenYure();
  return m_nKohoCount;
}

// With text set, closes the gap the notation leaves: removing 6 bytes at 10 moves an entry from 16
// to 10. Without it the bytes stay and no offset changes.
void CAbbrev::RemoveKoho(int i, bool text) {
  if (text) {
    const int pos = m_pKohoTable[i].HyokiPos;
    const int len = m_pKohoTable[i].WordHyoLen;
    std::memmove(m_pKohoBuf + pos, m_pKohoBuf + pos + len, m_nKohoBufUsed - pos - len);
    m_nKohoBufUsed -= len;
    for (int k = 0; k < m_nKohoCount; ++k) {
      if (k != i && m_pKohoTable[k].HyokiPos > pos)
        m_pKohoTable[k].HyokiPos -= static_cast<WORD>(len);
    }
  }
  for (int k = i; k + 1 < m_nKohoCount; ++k) {
    m_pKohoTable[k] = m_pKohoTable[k + 1];
    m_pOccurrence[k] = m_pOccurrence[k + 1];
  }
  --m_nKohoCount;
}

// Drops provisional entries whose count is still 0. Entry 0 is exempt, and i stays put after a
// removal because the next entry has moved into its slot.
void CAbbrev::selectKohoList() {
  if (m_pOccurrence == nullptr) return;
  for (int i = 1; i < m_nKohoCount;) {
    if (m_pOccurrence[i] == 0)
      RemoveKoho(i, true);
    else
      ++i;
  }
}

// Sorts by Priority; length plays no part. A history entry, or one with order 0, does not give way
// to the entry behind it, though it can move up past a dictionary entry. Orders 0x40000, 16, 9
// become 16, 9, 0x40000: the 9 passes the dictionary entry but stops behind the 16.
void CAbbrev::sortAbbrevKohoByLength(short n) {
  const AbbrevSessionState& st = *m_pSession;
  const int first = st.fixedFirst || (st.listState == 2 && st.listSubState == 1) ? 1 : 0;
  for (int i = first; i < n - 1; ++i) {
    for (int g = n - 2; g >= i; --g) {
      const DWORD v = m_pKohoTable[g].Priority;
      if (v != 0 && v != kOrderHistory && m_pKohoTable[g + 1].Priority < v)
        std::swap(m_pKohoTable[g], m_pKohoTable[g + 1]);
    }
  }
  CCmntManager* cm = st.cmntManager;
  if (cm != nullptr) {
    cm->initYoureiCmnt();
    for (int i = 0; i < n; ++i) {
      HTBL& e = m_pKohoTable[i];
      // Until now GroupTop is a 1-based index into m_cmntRecords; it is replaced by the manager's
      // id. Doing this after the sort registers the comments in the final list order.
      if (e.GroupTop <= 0 || e.GroupTop > static_cast<int>(m_cmntRecords.size())) continue;
      const tagCMNTPAC& r = m_cmntRecords[e.GroupTop - 1];
      tagCMNTGET get{};
      get.wKind = r.wKind;
      std::memcpy(get.wzCmnt, r.wzCmnt, sizeof get.wzCmnt);
      get.dwMark = r.dwMark;
      get.wRelatedCount = r.wRelatedCount;
      for (int k = 0; k < kCmntRelatedCount; ++k) get.apwzRelated[k] = r.awzRelated[k];
      cm->addYoureiCmnt(get, 0);
      e.GroupTop = static_cast<SHORT>(cm->getYoureiID(get));
      e.GroupSub = static_cast<SHORT>(cm->getYoureiSubID(get));
    }
  }
  m_cmntRecords.clear();
}

// Keeps the dictionary completions among the first n entries and closes the gaps, moving entries
// beyond n down as well. With n = 4 and dictionary, history, dictionary, history, other, the table
// begins dictionary, dictionary, other and the result is 2. m_nKohoCount is not updated here.
int CAbbrev::narrowDicAbbrevKoho(int n) {
  n = std::min(n, m_nKohoCount);
  int kept = 0;
  int removed = 0;
  for (int i = 0; i < m_nKohoCount; ++i) {
    if (i < n && !IsDicKoho(m_pKohoTable[i].TangoNo)) {
      ++removed;
      continue;
    }
    if (i < n) ++kept;
    if (removed > 0) m_pKohoTable[i - removed] = m_pKohoTable[i];
  }
  return kept;
}

int CAbbrev::isSameKohoGroup(int, int) const { return 0; }

// Steps to the following entry and wraps to 0 after the last. With no list, or a first entry
// without a word number, the index comes back unchanged.
int CAbbrev::GetNextKohoGroup(int i) const {
  if (m_pKohoTable == nullptr || m_nKohoCount == 0 || m_pKohoTable[0].TangoNo == 0) return i;
  return i + 1 >= m_nKohoCount ? 0 : i + 1;
}

int CAbbrev::GetPrevKohoGroup(int i) const {
  if (m_pKohoTable == nullptr || m_nKohoCount == 0 || m_pKohoTable[0].TangoNo == 0) return i;
  const int r = i == 0 ? m_nKohoCount - 1 : i - 1;
  // An index from beyond the list would give a step outside it; i is returned instead.
  return r >= 0 && r < m_nKohoCount ? r : i;
}

int CAbbrev::getNormalKohoMaxWidth() const {
  int best = 0;
  WCHAR text[kNoteRoom];
  for (int i = 0; i < m_nKohoCount; ++i)
    best = std::max(best, WidthOf(text, KohoNotation(i, text)));
  return best;
}

// Number of units to show so that the notation fits the widest entry of the list, or 6 columns if
// that is more. Whole clauses are dropped from the end first, then single characters. m_aClauseEnd
// must describe this same notation. With a limit of 10 and full-width clauses ending at 3, 6 and
// 8, the widths are 16, 12 and 6, so 3 is returned.
int CAbbrev::GetAbbrevDecorationShortLen(const WCHAR* notation, const HTBL2* info) const {
  int a = info->WordHyoLen / 2;
  int i = 1;
  int measured = a;
  if (!IsDicKoho(info->TangoNo)) {
    i = static_cast<int>((info->TangoNo >> 13) & 0xF);
    if (i >= 1) measured = std::min(m_aClauseEnd[i], a);
  }
  int W = WidthOf(notation, measured);
  if (W <= 6) return a;
  const int B = std::max(getNormalKohoMaxWidth(), 6);
  if (W > B) {
    while (i > 1) {
      const int end = m_aClauseEnd[i - 1];
      const int w2 = WidthOf(notation, end);
      // A remainder under 4 columns would say too little, so the length reached so far is returned
      // even if it is too wide.
      if (w2 < 4) return a;
      a = end;
      --i;
      if (w2 <= B) break;
    }
  }
  // Reached with a single long clause or a wide tail behind the last clause: 8 full-width
  // characters against a limit of 10 are cut to 5.
  if (WidthOf(notation, a) > B) {
    int w = 0;
    int k = 0;
    while (k < a && w + Width(notation[k]) <= B) w += Width(notation[k++]);
    a = k;
  }
  return a;
}
