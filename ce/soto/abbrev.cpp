// CAbbrev: the typed reading and the building of one completion from a run
// of history clauses.
#include "ce/soto/abbrev.h"

#include <algorithm>
#include <cstring>

#include "ce/abbrev_delete_word.h"
#include "ce/convert_engine.h"
#include "ce/decision_bunsetu.h"
#include "ce/decision_history.h"
#include "ce/header/pre_kaku.h"
#include "ce/naka/sep_addr.h"
#include "ce/soto/cmanager.h"
#include "common/hinsi_view.h"
#include "common/htbl.h"

namespace {

// IsSuffixByte searches this table for reading bytes and key bytes alike, so a new entry changes
// what getAbbrevSuffixLen splits off and which readings getExtraKanaString refuses.
constexpr unsigned char kSuffixChars[] = {'(',  '{',  '[',  0xA2, ')',  '}', ']', 0xA3, '<',
                                          '>',  '/',  0xA5, 0xA1, 0xA4, '.', ',', '?',  '!'};

bool IsSuffixByte(unsigned char c) {
  return std::find(std::begin(kSuffixChars), std::end(kSuffixChars), c) != std::end(kSuffixChars);
}

}  // namespace

// Returns 1 for equal, the reverse of memcmp. A count of zero or less counts as equal and leaves
// both pointers unread.
int ucharncmp(const unsigned char* a, const unsigned char* b, int n) {
  if (n <= 0) return 1;
  return std::memcmp(a, b, n) == 0 ? 1 : 0;
}

int wcharncmp(const WCHAR* a, const WCHAR* b, int n) {
  if (n <= 0) return 1;
  return std::memcmp(a, b, n * sizeof(WCHAR)) == 0 ? 1 : 0;
}

// Accepts three digits, a hyphen, then digits, each half or full width. With full zero a partial
// code passes too: "123-4" gives 1, and so does length 0. With full set the length must be exactly
// 8.
int IsZipHyoki(const WCHAR* notation, int length, int full) {
  if (full && length != 8) return 0;
  if (notation == nullptr && length > 0) return 0;
  for (int i = 0; i < length; ++i) {
    const WCHAR c = notation[i];
    if (i == 3) {
      if (c != 0x002D && c != 0xFF0D && c != 0x2212) return 0;
    } else if (!((c >= u'0' && c <= u'9') || (c >= 0xFF10 && c <= 0xFF19))) {
      return 0;
    }
  }
  return 1;
}

CAbbrev::CAbbrev(CConvertEngine* engine, CDecisionHistory* history0, CDecisionHistory* history1,
                 CAbbrevDeleteWord* deleteList)
    : m_pEngine(engine), m_pHistory0(history0), m_pHistory1(history1), m_pDeleteList(deleteList) {
  initEvalValue();
}

// Frees only what this object allocated: the two arrays and the copied kana strings. The engine,
// histories and delete list were handed in and stay with their owner.
CAbbrev::~CAbbrev() {
  delete[] m_pOccurrence;
  delete[] m_pSuffixMention;
  for (unsigned char* s : m_ownPossibleKana) delete[] s;
}

void CAbbrev::SetHistory(CDecisionHistory* history0, CDecisionHistory* history1,
                         CAbbrevDeleteWord* deleteList) {
  m_pHistory0 = history0;
  m_pHistory1 = history1;
  m_pDeleteList = deleteList;
}

// Only the pointer is kept, so the record must outlive its use here. A null record forces the kind
// to 0.
void CAbbrev::SetPreKaku(const PRE_KAKU* record, unsigned char kind) {
  m_pPreKaku = record;
  m_nPreKakuKind = record != nullptr ? kind : 0;
}

// Both switches are static members of CDecisionBunsetu, so the setting reaches beyond this CAbbrev
// object.
void CAbbrev::SetAbbrevMode(int caseFold, int dakutenYure) {
  CDecisionBunsetu::m_bCaseFold = caseFold;
  CDecisionBunsetu::m_bDakutenYure = dakutenYure;
}

// The 0 or 1 is used in arithmetic: a pending set of possible kana counts as one more typed
// character.
int CAbbrev::PossibleKanaFlag() const {
  return m_pPossibleKana != nullptr && !m_pPossibleKana->empty() ? 1 : 0;
}

// Length to be matched after the leading brackets: 5 reading bytes with 1 bracket and a
// possible-kana list give 5 - 1 + 1 = 5.
int CAbbrev::TypedLen() const { return m_nYomiLen - m_nSuffixLen + PossibleKanaFlag(); }

int CAbbrev::PreStemLen() const {
  return m_pPreKaku != nullptr ? m_pPreKaku->byYomiLen - m_pPreKaku->byFuzoLen : 0;
}

// Rejects positions outside 0 to kMaxPosition, which lets callers pass p - i or p + 1 without
// checking the ends of the history.
int CAbbrev::FetchClause(int history, int position, CDecisionBunsetu* view) const {
  CDecisionHistory* h = History(history);
  if (h == nullptr || position < 0 || position > kMaxPosition) return 0;
  return h->GetDecisionBunsetu(position, view) ? 1 : 0;
}

// Input is taken over only while m_nFirstGetMode is set. Otherwise the arguments are ignored and
// the suffix is worked out again from the reading already stored. The result is that of
// setAbbrevSuffix.
int CAbbrev::setAbbrevYomi(const unsigned char* reading, int length,
                           const unsigned char* attributes, const unsigned char* romaji,
                           int romajiLength, const std::vector<unsigned char*>* possibleKana) {
  if (m_nFirstGetMode != 0) {
    // Lengths are clamped before any copy, and the terminator goes at index m_nYomiLen, so the
    // buffer needs kMaxYomiCopy + 1 bytes. Null input becomes length zero.
    m_nYomiLen = std::clamp(length, 0, kMaxYomiCopy);
    m_nRomaLen = std::clamp(romajiLength, 0, kMaxRoma);
    if (reading == nullptr) m_nYomiLen = 0;
    if (romaji == nullptr) m_nRomaLen = 0;
    if (m_nYomiLen > 0) std::memcpy(m_yomiCopy, reading, m_nYomiLen);
    m_yomiCopy[m_nYomiLen] = 0;
    if (attributes != nullptr && m_nYomiLen > 0) std::memcpy(m_attrCopy, attributes, m_nYomiLen);
    if (m_nRomaLen > 0) std::memcpy(m_romaCopy, romaji, m_nRomaLen);
    m_romaCopy[m_nRomaLen] = 0;
    m_pYomi = m_yomiCopy;
    m_pAttr = attributes != nullptr ? m_attrCopy : nullptr;
    m_pRoma = m_romaCopy;
    for (unsigned char* s : m_ownPossibleKana) delete[] s;
    m_ownPossibleKana.clear();
    m_bOwnPossibleKana = 0;
    m_pPossibleKana = nullptr;
    if (possibleKana != nullptr) {
      for (const unsigned char* s : *possibleKana) {
        // A null entry is stored as an empty string, which keeps the copied list the same size and
        // order as the caller's.
        const size_t n = s != nullptr ? std::strlen(reinterpret_cast<const char*>(s)) : 0;
        unsigned char* copy = new unsigned char[n + 1];
        if (n > 0) std::memcpy(copy, s, n);
        copy[n] = 0;
        m_ownPossibleKana.push_back(copy);
      }
      m_pPossibleKana = &m_ownPossibleKana;
      m_bOwnPossibleKana = 1;
    }
  }
  return setAbbrevSuffix();
}

int CAbbrev::IsAbbrevSuffixChar(unsigned char a, unsigned char b) {
  return IsSuffixByte(a) || IsSuffixByte(b) ? 1 : 0;
}

// The "suffix" is a run at the start of the reading: "(ab" gives 1. A reading made up of such
// characters alone gives 0, since nothing would be left to complete. -1 means the run is longer
// than kMaxYomi.
int CAbbrev::getAbbrevSuffixLen(const unsigned char* reading, int n, const unsigned char* romaji,
                                int m) const {
  if (n < 1 || reading == nullptr) return 0;
  int i = 0;
  while (i < n) {
    const unsigned char r = reading[i];
    // The key at the same index is tested beside the reading byte. Where the keys are missing or
    // shorter, the reading byte stands in for it.
    const unsigned char k = m < 1 || romaji == nullptr || i >= m ? r : romaji[i];
    if (!IsAbbrevSuffixChar(r, k)) break;
    // Arrows and double slashes are typed as text, not as brackets.
    const unsigned char next = i + 1 < n ? reading[i + 1] : 0;
    // Stopping here keeps what was counted before: "(//a" gives 1, and "//a" gives 0.
    if ((r == '<' && (next == '-' || next == 0xB0)) || (r == 0xA5 && next == 0xA5) ||
        (r == '/' && next == '/'))
      break;
    ++i;
  }
  if (i >= n) return 0;
  if (i > kMaxYomi) return -1;
  return i;
}

int CAbbrev::setAbbrevSuffix() {
  m_nSuffixLen = 0;
  m_nSuffixMentionLen = 0;
  const int s = getAbbrevSuffixLen(m_pYomi, m_nYomiLen, m_pRoma, m_nRomaLen);
  if (s < 0) return 0;
  m_nSuffixLen = s;
  // Allocated on first use and reused for later readings; the destructor frees it. The extra
  // element holds the terminator.
  if (m_pSuffixMention == nullptr) {
    m_pSuffixMention = new (std::nothrow) WCHAR[kMaxHyoki + 1]();
    if (m_pSuffixMention == nullptr) return 0;
  }
  int n = s > 0 && m_pEngine != nullptr ? m_pEngine->hkcvt_w(1, m_pYomi, s, m_pSuffixMention) : 0;
  if (n > 0) {
    // Unification works in place and may change the length, so n is taken again from unified
    // before the terminator is written.
    short unified = static_cast<short>(n);
    const int r = m_pEngine->UCSZenOrHanUnityString(m_pSuffixMention, static_cast<short>(n),
                                                    m_pSuffixMention, &unified,
                                                    static_cast<short>(kMaxHyoki - n), 0);
    if (r < 0) return 0;
    n = unified;
  }
  m_nSuffixMentionLen = n;
  m_pSuffixMention[n] = 0;
  return 1;
}

// Joins the pre-commit word's reading to the typed one, for a record of a listed kind without
// attached words. The caller owns the result and must release it with delete[]. Null means no
// joined reading applies, it would exceed kMaxYomi, or allocation failed.
unsigned char* CAbbrev::getExtraKanaString(const unsigned char* reading, int n) {
  if (reading == nullptr || n < 1 || IsAbbrevSuffixChar(reading[0], reading[0])) return nullptr;
  if (m_pPreKaku == nullptr || m_pPreKaku->byFuzoLen != 0) return nullptr;
  switch (m_nPreKakuKind) {
    case 4:
    case 6:
    case 16:
    case 20:
    case 22:
    case 32:
      break;
    default:
      return nullptr;
  }
  const int pre = std::min<int>(m_pPreKaku->byYomiLen, kPreKakuYomiMax);
  if (pre + n > kMaxYomi) return nullptr;
  unsigned char* s = new (std::nothrow) unsigned char[pre + n + 1];
  if (s == nullptr) return nullptr;
  std::memcpy(s, m_pPreKaku->abyYomi, pre);
  std::memcpy(s + pre, reading, n);
  s[pre + n] = 0;
  return s;
}

// Only ever turns the flag on, judging by the last key and the last reading byte. The flag is
// static, so it stays on until restoreDakutenYure or SetAbbrevMode clears it.
void CAbbrev::setDakutenYure(const unsigned char* reading, int n, const unsigned char* romaji,
                             int m, const std::vector<unsigned char*>*) {
  if (reading == nullptr || romaji == nullptr || n < 1 || m < 1) return;
  const unsigned char key = romaji[m - 1];
  if (key >= 0xA6 && key <= 0xDF && TakesVoicedMark(reading[n - 1]))
    CDecisionBunsetu::m_bDakutenYure = 1;
}

void CAbbrev::restoreDakutenYure() { CDecisionBunsetu::m_bDakutenYure = 0; }

// Builds the candidate from clause p onwards, stepping down through p - 1, p - 2, since later
// clauses sit at lower positions. Returns the number of clauses actually written, which may be
// below count when the text runs out of room, or 0 on failure.
int CAbbrev::getAbbrevKoho(int history, int p, int count, int extraKana, WCHAR* notation,
                           HTBL2* info) {
  if (notation == nullptr || info == nullptr || m_pEngine == nullptr) return 0;
  info->clear();
  const unsigned char* yomi = m_pYomi;
  int yomiLen = m_nYomiLen;
  const unsigned char* roma = m_pRoma;
  int romaLen = m_nRomaLen;
  const int pk = PossibleKanaFlag();
  // L counts characters written to notation, C the reading bytes used up by finished clauses, and
  // R the typed length that falls to the last clause.
  int L = 0;
  int C = 0;
  int R = CDecisionBunsetu::kNoLimit;
  int K = std::min(count, kMaxClauses);
  // Entry 0 is where the first clause starts, after the brackets; entry i + 1 is where clause i
  // ends.
  m_aClauseEnd[0] = m_nSuffixMentionLen;
  CDecisionBunsetu clause;
  const bool unify = m_pEngine->ZnhnHykMode != 0 && m_pEngine->AbbrevZnhnAddConv != 0 &&
                     m_pEngine->AbbrevZnhnAaConvUser != 0 && !m_pSession->spreadsheetMode;
  for (int i = 0; i < K; ++i) {
    if (!FetchClause(history, p - i, &clause)) return 0;
    if (i == 0) info->TangoNo = clause.GetHyokiNo();
    // With extraKana the first stem belongs to the pre-commit word, so only the attached words are
    // written. A first clause without any has nothing to offer and fails.
    const bool skipStem = i == 0 && extraKana;
    int stem = clause.GetGokanLen();
    int stemMention = clause.GetGokanMentionLen();
    if (skipStem) {
      if (clause.GetFuzoLen() == 0) return 0;
      stem = 0;
      stemMention = 0;
    } else if (stem < 1 || stemMention < 1) {
      return 0;
    }
    if (i == 0 && m_nSuffixLen > 0) {
      // The bracket form the user chose last time, when the clause before
      // this one is the same bracket.
      const WCHAR* suffix = m_pSuffixMention;
      // suffix may hold a pointer obtained from this view, so the view has to stay alive until the
      // memcpy below. Equal mention lengths are required because m_nSuffixMentionLen characters
      // are copied.
      CDecisionBunsetu before;
      if (FetchClause(history, p + 1, &before) && before.GetKanaLen(0, 0) == m_nSuffixLen &&
          ucharncmp(before.GetKanaString(), m_pYomi, m_nSuffixLen) &&
          before.GetMentionLen(0, 0) == m_nSuffixMentionLen) {
        suffix = before.GetMentionString();
      }
      std::memcpy(notation + L, suffix, m_nSuffixMentionLen * sizeof(WCHAR));
      L += m_nSuffixMentionLen;
      yomi += m_nSuffixLen;
      yomiLen -= m_nSuffixLen;
      if (romaLen > 0) {
        roma += std::min(m_nSuffixLen, romaLen);
        romaLen -= std::min(m_nSuffixLen, romaLen);
      }
    }
    // Checked before anything is copied, and with the full attached length, even though the last
    // clause may write less of it.
    bool stop = L + stemMention + clause.GetFuzoLen() > kMaxHyoki;
    int N = 0;
    if (!stop) {
      if (!skipStem)
        std::memcpy(notation + L, clause.GetGokanMentionString(), stemMention * sizeof(WCHAR));
      int A = clause.GetFuzoLen();
      // Only the last clause has its attached words cut to the typed reading. With 8 reading
      // bytes, 1 bracket, no possible kana and C at 3, R is 4; a 2-byte stem then passes 2 to
      // GetLastFuzoLen.
      if (i == K - 1) {
        R = m_nYomiLen + pk - m_nSuffixLen - C;
        A = clause.GetLastFuzoLen(R - stem);
      }
      N = stemMention;
      if (A > 0) {
        WCHAR kana[2 * kMaxHyoki + 2] = {};
        // The attached words follow the clause's own stem, also when the
        // stem is the pre-commit word's and is not written.
        const int k = m_pEngine->hkcvt_w(1, clause.GetKanaString() + clause.GetGokanLen(), A, kana);
        // The converted length can differ from A, so room is checked again. On a stop the stem is
        // already in the buffer, but L has not moved and the final terminator cuts it off.
        if (L + N + k > kMaxHyoki) {
          stop = true;
        } else {
          std::memcpy(notation + L + N, kana, k * sizeof(WCHAR));
          N += k;
        }
      }
      if (!stop && unify) {
        short unified = static_cast<short>(N);
        if (m_pEngine->UCSZenOrHanUnityString(notation + L, static_cast<short>(N), notation + L,
                                              &unified, static_cast<short>(kMaxHyoki - L), 0) < 0)
          stop = true;
        else
          N = unified;
      }
      if (!stop) {
        L += N;
        // A skipped stem is not part of the typed reading, so only its attached bytes count as
        // used.
        C += skipStem ? A : clause.GetKanaLen(0, 0);
        m_aClauseEnd[i + 1] = L;
        continue;
      }
    }
    // The clause does not fit: the candidate ends with the one before it.
    K = i;
    // The view now holds the clause that did not fit. Reloading the previous one makes the word
    // class, route and Kakari below describe the clause that really ends the candidate.
    if (i > 0) FetchClause(history, p - i + 1, &clause);
    R = m_nYomiLen + pk - m_nSuffixLen - C;
    break;
  }
  // With extraKana a single clause would be just the attached words of the pre-commit word, so at
  // least two are required.
  if (K < 1 || (extraKana && K == 1)) return 0;
  int filtered = L;
  const int filter = m_pEngine->ZnhnHykMode != 0 ? 1 : 0;
  if (m_pEngine->FilterKanaString(notation, L, &filtered, filter) != 0) L = filtered;
  if (m_pEngine->AbbrevZnhnAddConv != 0 && !m_pSession->spreadsheetMode &&
      m_pEngine->AbbrevZnhnAaConvUser != 0 && yomi != nullptr && roma != nullptr) {
    unsigned char capitals[100] = {};
    if (CManager::chkCapitalInYomi(yomi, static_cast<short>(yomiLen), roma,
                                   static_cast<short>(romaLen), capitals))
      CManager::replaceHyoki2Capital(notation, static_cast<short>(L), capitals);
  }
  notation[L] = 0;
  // Stored in bytes, so readers halve it. The BYTE cast holds the value only up to L = 127.
  info->WordHyoLen = static_cast<BYTE>(2 * L);
  info->FuzoYomiLen = 0;
  // Clears bits 12 to 16 of the first clause's number, then puts the clause count in bits 13 to
  // 16: K = 3 adds 0x6000.
  info->TangoNo = (info->TangoNo & ~0x1F000u) | (static_cast<DWORD>(K & 0xF) << 13) |
                  (extraKana ? kTangoExtraKana : 0);
  clause.GetHinsi(info->HinsiInfo);
  info->Route = static_cast<BYTE>(clause.GetRoute());
  info->EnchoLen = 0;
  info->Kakari = static_cast<BYTE>(clause.GetKakariByJidura(1, R));
  return K;
}

// Tries the longest connected run first and shortens it until a candidate is not on the delete
// list. w is the shortest run allowed.
int CAbbrev::getAbbrevKohoEx(int history, int p, int w, int status, int extraKana,
                             WCHAR* notation, HTBL2* info) {
  CDecisionHistory* h = History(history);
  if (h == nullptr) return 0;
  if (extraKana) {
    CDecisionBunsetu clause;
    if (!FetchClause(history, p, &clause) || clause.GetGokanLen() != PreStemLen()) return 0;
  }
  // GetForwardConnectionLen may report less than w, so w is the floor for the first try.
  int c = std::max(h->GetForwardConnectionLen(p, w, status, 0, m_nConnectFlag), w);
  for (;;) {
    const int K = getAbbrevKoho(history, p, c, extraKana, notation, info);
    if (K > 0 && !isDeleteKoho(notation, info->WordHyoLen / 2)) return K;
    // Continues from the count really written, so each try is shorter than the last. With w = 1
    // and a deleted run of 4, it tries 3 if ChkConnectionForward gives more than 1 there, else 2,
    // and finally 1 without that check. A failed build gives -1 and ends the search.
    int next = K - 1;
    while (next > w && h->ChkConnectionForward(p, next, 0) <= 1) --next;
    if (next < w || (next == w && c == w)) return 0;
    c = next;
  }
}

// Extends the hit as far as the history connects, but never below its own nWordNum, which is also
// the answer without a history.
int CAbbrev::getWordNumMax(const tag_S_SEARCHRESULT* hit, int flag) {
  if (hit == nullptr) return 0;
  CDecisionHistory* h = History(hit->nHistory);
  if (h == nullptr) return hit->nWordNum;
  return std::max(hit->nWordNum,
                  h->GetForwardConnectionLen(hit->nPosition, hit->nWordNum, hit->nStatus, flag, 0));
}

// Deleting a word also hides it behind brackets: with 1 bracket character and n = 3, all 3
// characters are looked up first, then the last 2.
int CAbbrev::isDeleteKoho(const WCHAR* notation, int n) const {
  if (m_pDeleteList == nullptr || notation == nullptr || n < 1 || n > kMaxHyoki) return 0;
  if (m_pDeleteList->ChkAbbrevDeleteWord(notation, n)) return 1;
  const int s = m_nSuffixMentionLen;
  if (s > 0 && n - s >= 1 && m_pDeleteList->ChkAbbrevDeleteWord(notation + s, n - s)) return 1;
  return 0;
}

// The mode is reset first, so every early return leaves 0. A single place-name clause gets 1 if
// GetPrefectureLen finds a match in the text after the brackets, otherwise 2.
void CAbbrev::updateAddressDeriveMode(int count, const WCHAR* notation, const HTBL2* info) {
  m_nAddressMode = 0;
  if (notation == nullptr || info == nullptr) return;
  const WCHAR* text = notation + m_nSuffixMentionLen;
  const int length = info->WordHyoLen / 2 - m_nSuffixMentionLen;
  if (count != 1 || !m_nFwdMatchFlag || !(HinsiView(info->HinsiInfo).ProperKind() & hinbit::kPlaceName) ||
      length < 1 || text[0] == 0x682A)
    return;
  // Called with full as 0, so even a partly formed postal code keeps the mode at 0.
  if (IsZipHyoki(text, length, 0)) return;
  m_nAddressMode = GetPrefectureLen(text, static_cast<short>(length)) > 0 ? 1 : 2;
}

void CAbbrev::outAbbrevKoho(const WCHAR* notation, const HTBL2* info) {
  if (m_pEngine == nullptr || notation == nullptr || info == nullptr) return;
  CConvertEngine& ce = *m_pEngine;
  ce.OutWordInfo = *info;
  // These resets must follow the whole-struct copy above, which would otherwise bring back the
  // values held in info.
  ce.OutWordInfo.BunData.clear();
  ce.OutWordInfo.BunRep.Clear();
  ce.OutWordInfo.TangoFlag = 0;
  // The length comes from the terminator, capped at kMaxHyoki, not from WordHyoLen. OutHyokiLen is
  // in bytes: 3 characters give 6.
  int n = 0;
  while (n < kMaxHyoki && notation[n] != 0) ++n;
  std::memcpy(ce.OutHyoki, notation, n * sizeof(WCHAR));
  ce.OutHyoki[n] = 0;
  ce.OutHyokiLen = static_cast<short>(2 * n);
  ce.OutKohoSrc = CConvertEngine::kKohoSrcAbbrev;
}
