// CAbbrev: the search of both decision histories for the first completion,
// the evaluation of every hit and the order in which hits are tried.
//
// Evaluation value (compared unsigned, larger is better): bits 0-15 the
// complement of the position (newer ranks higher among equal scores), bits
// 24-27 the score, bit 28 history 1's short path, bit 31 the clause follows
// the same word as the pending pre-commit in the history.
#include <algorithm>
#include <cstring>
#include <memory>

#include "ce/convert_engine.h"
#include "ce/decision_bunsetu.h"
#include "ce/decision_history.h"
#include "ce/header/pre_kaku.h"
#include "ce/soto/abbrev.h"
#include "common/hinsi_view.h"
#include "common/htbl.h"
#include "platform/ucs_width.h"

namespace {

// As the top bit of an unsigned value, this outranks whatever score and position lie below it.
constexpr DWORD kCooccur = 0x80000000u;
constexpr int kSearchFlags = 14;

// True when bit 2 or 3 of byte 13 is set and bits 6 and 7 are clear: 0x04 passes, 0x44 does not.
bool IsNounLike(const BYTE* t) { return (t[13] & 0x0C) && !(t[13] & 0xC0); }

}  // namespace

// Position -1 means "no hit". Zero would not do, because 0 is a valid history position and
// SearchPass tests for >= 0.
void CAbbrev::initEvalValue() {
  m_nChosenHistory = -1;
  for (int h = 0; h < 2; ++h) {
    m_aBestPos[h] = -1;
    m_aBestWordNum[h] = 0;
    m_aBestUsed[h] = 0;
    m_aBestEval[h] = 0;
    m_aBestExtraKana[h] = 0;
  }
}

// Returns 1 when the notation must not be offered. The length is in WCHARs, while WordHyoLen is in
// bytes, so callers halve it first. info must already be filled; without an engine nothing is
// stopped.
int CAbbrev::IsStoppedKoho(const WCHAR* notation, int length, const HTBL2* info) const {
  if (m_pEngine == nullptr) return 0;
  const CConvertEngine& ce = *m_pEngine;
  if (ce.GetKouseiEnvDepCharMode() == 4 && ce.GetKouseiEnvDepCharModeUser() == 1 &&
      ce.GetKouseiEnvDepCharKind() != 0 &&
      ce.ChkCharCode(notation, info->TangoNo, info->HinsiInfo, 0) != 0)
    return 1;
  return ce.IsStopKohoByNonPrintStd(notation, static_cast<short>(length), 2, info->HinsiInfo) != 0
             ? 1
             : 0;
}

// Prepares the reading, then runs SearchPass, first with the extra-kana reading if there is one
// and, if that pass asks for it, again with the plain reading. The range check applies to the
// caller's lengths even when m_nFirstGetMode is 0 and the stored reading replaces the arguments.
int CAbbrev::GetAbbrevFirst(const unsigned char* reading, int length,
                            const unsigned char* attributes, const unsigned char* romaji,
                            int romajiLength, int /*reserved*/,
                            const std::vector<unsigned char*>* possibleKana, WCHAR* notation,
                            HTBL2* info, int checkSame, int automatic) {
  m_bAutoSearch = automatic;
  m_nConnectFlag = automatic;
  m_nAddressMode = 0;
  if (length <= 0 || length > kMaxYomi || romajiLength > kMaxRoma) return 0;
  if (m_nFirstGetMode == 0) {
    reading = m_pYomi;
    length = m_nYomiLen;
    attributes = m_pAttr;
    romaji = m_pRoma;
    romajiLength = m_nRomaLen;
    possibleKana = m_bOwnPossibleKana ? &m_ownPossibleKana : nullptr;
  }
  if (!setAbbrevYomi(reading, length, attributes, romaji, romajiLength, possibleKana)) return 0;
  const int s = m_nSuffixLen;
  const unsigned char* yomi = m_pYomi + s;
  const int n = m_nYomiLen - s;
  // Romaji may be shorter than the suffix, so the skip is capped to keep the pointer inside the
  // buffer: suffix 4 with 2 romaji skips 2 and leaves m at 0.
  const int skip = std::min(s, std::max(m_nRomaLen, 0));
  const unsigned char* roma = m_pRoma != nullptr ? m_pRoma + skip : nullptr;
  const int m = std::max(m_nRomaLen - skip, 0);

  // Must be decided before the null pointers are replaced by the local buffers below; afterwards
  // the two cases look alike.
  const bool publish = notation == nullptr && info == nullptr;
  std::unique_ptr<WCHAR[]> ownNotation;
  std::unique_ptr<HTBL2> ownInfo;
  if (notation == nullptr) {
    ownNotation.reset(new (std::nothrow) WCHAR[2 * kMaxHyoki + 1]());
    if (!ownNotation) return 0;
    notation = ownNotation.get();
  }
  if (info == nullptr) {
    ownInfo.reset(new (std::nothrow) HTBL2());
    if (!ownInfo) return 0;
    info = ownInfo.get();
  }

  std::unique_ptr<unsigned char[]> extra(getExtraKanaString(yomi, n));
  bool useExtra = extra != nullptr;
  int result = 0;
  // Runs at most twice, since a repeat requires useExtra and clears it.
  for (;;) {
    setDakutenYure(yomi, n, roma, m, m_pPossibleKana);
    int repeat = 0;
    if (useExtra) {
      const int en = static_cast<int>(std::strlen(reinterpret_cast<char*>(extra.get())));
      result = SearchPass(extra.get(), en, nullptr, 0, 1, checkSame, notation, info, &repeat);
    } else {
      result = SearchPass(yomi, n, roma, m, 0, checkSame, notation, info, &repeat);
    }
    if (result == 0 && repeat && useExtra) {
      useExtra = false;
      continue;
    }
    break;
  }
  if (result && publish) outAbbrevKoho(notation, info);
  // The early returns all come before setDakutenYure, so each path that calls it also gets here.
  restoreDakutenYure();
  return result;
}

// Works in two phases: it gathers and ranks the hits of both histories in m_results, then builds
// them in order until one is acceptable. Returns 1 with notation, info and the m_aBest fields
// describing that hit. On 0, *repeat asks the caller for a pass without extra kana; it is not
// written on every path, so the caller must clear it first.
int CAbbrev::SearchPass(const unsigned char* reading, int n, const unsigned char* romaji, int m,
                        int X, int checkSame, WCHAR* notation, HTBL2* info, int* repeat) {
  m_results.clear();
  m_bHit = 0;
  int found = 0;
  initEvalValue();
  for (int h = 0; h < 2; ++h) {
    CDecisionHistory* history = History(h);
    if (m_pEngine == nullptr || m_pEngine->AbbrevAddRireki == 0 || history == nullptr) continue;
    if (h == 0 && m_nNarrowFlag == 1) continue;
    // A co-occurring hit of the committed-string history wins outright.
    if (h == 1 && m_aBestPos[0] >= 0 && (m_aBestEval[0] & kCooccur)) break;
    // A hit whose clause cannot be fetched is valued 0; it still enters m_results but cannot
    // become the first best.
    DWORD best = 0;
    int last = -1;
    int bestWord = 0;
    int bestStatus = 0;
    for (int start = 0; start <= kMaxPosition;) {
      const int p =
          history->SearchByYomiRomaji(reading, n, romaji, m, m_pPossibleKana, start, kSearchFlags);
      if (p < 0 || p > kMaxPosition) break;
      m_bHit = 1;
      const int w = history->GetLastSearchWordNum();
      const int st = history->GetLastSearchStatus();
      // Checking stops at the first valid hit, yet later hits are still ranked and stored. What
      // this call leaves in notation and info is provisional; the second phase builds them again.
      if (!found) found = chkValidAbbrevKoho(h, p, w, st, X, checkSame, notation, info);
      DWORD e = getEvalValueAt(h, p, w, st);
      // The clause right before the best one, scored within two of it and
      // forming one phrase with it, reads as its continuation.
      const bool connected = last >= 0 && p == last + 1 &&
                             (best & ~0xFFFFu) <= (e & ~0xFFFFu) + 0x2000000u &&
                             history->ChkConnectionForward(p, 2, 1) > 0;
      // Lifts the continuation just above its neighbour. Position 10 with score 7 gives
      // 0x0700FFF5; position 11 with score 5 gives 0x0500FFF4, which is within two, so it becomes
      // 0x0700FFF6. With score 4 it would stay as it is.
      if (connected && e <= best) e = best + 1;
      setSearchResult(h, p, w, 0, st, X, e);
      if (e > best || connected) {
        // A continuation counts as found even if chkValidAbbrevKoho turned it down.
        if (connected) found = 1;
        last = p;
        bestWord = w;
        bestStatus = st;
        best = e;
        if (found == 1 && (e & kCooccur)) break;
      }
      start = p + 1;
    }
    m_aBestPos[h] = last;
    m_aBestWordNum[h] = bestWord;
    m_aBestUsed[h] = bestWord;
    m_aBestStatus[h] = bestStatus;
    m_aBestEval[h] = best;
    m_aBestExtraKana[h] = X;
  }
  // History 1 wins whenever it has a best hit, whatever the two values are. History 0 is chosen
  // only if history 1 was skipped or yielded none.
  m_nChosenHistory = m_aBestPos[1] >= 0 ? 1 : m_aBestPos[0] >= 0 ? 0 : -1;
  if (!found || m_nChosenHistory < 0) {
    *repeat = X;
    return 0;
  }
  // The list is sorted across both histories, so the chosen history's best may not be first. It
  // has to be moved up before adjustTopSearchResult, which examines only the head for replacement.
  setTopSearchResult(m_nChosenHistory, m_aBestPos[m_nChosenHistory]);
  adjustTopSearchResult();
  for (tag_S_SEARCHRESULT& r : m_results) {
    const int k = getAbbrevKohoEx(r.nHistory, r.nPosition, r.nWordNum, r.nStatus, r.nExtraKana,
                                  notation, info);
    if (k == 0) {
      // A multi-clause extra-kana hit that cannot be built ends the whole pass, rather than
      // falling through to the next hit.
      if (r.nExtraKana && r.nWordNum > 1) {
        *repeat = 1;
        return 0;
      }
      continue;
    }
    const int len = info->WordHyoLen / 2;
    if (IsStoppedKoho(notation, len, info) ||
        (checkSame != 0 && isSameKohoExist(notation, info, checkSame, nullptr) == 1) ||
        (m_nFwdMatchFlag && IsZipHyoki(notation, len, 0))) {
      // Wipes the rejected completion so that it is not left in the buffers if no later hit
      // succeeds.
      notation[0] = 0;
      info->clear();
      continue;
    }
    updateAddressDeriveMode(k, notation, info);
    r.nUsed = k;
    const int h = r.nHistory;
    // The accepted hit may be further down the list than the scan's best, so the fields set after
    // the scan are overwritten to match it.
    m_nChosenHistory = h;
    m_aBestPos[h] = r.nPosition;
    m_aBestWordNum[h] = r.nWordNum;
    m_aBestUsed[h] = k;
    m_aBestStatus[h] = r.nStatus;
    m_aBestExtraKana[h] = r.nExtraKana;
    m_aBestEval[h] = r.dwEval;
    return 1;
  }
  return 0;
}

// Builds the value described at the top of the file. An out-of-range position or an unreadable
// clause gives 0.
DWORD CAbbrev::getEvalValueAt(int h, int p, int w, int /*status*/) {
  if (p > kMaxPosition) return 0;
  CDecisionBunsetu clause;
  if (!FetchClause(h, p, &clause)) return 0;
  // Smaller positions give larger values: position 0 yields 0xFFFF, position 5 yields 0xFFFA.
  DWORD low = (~static_cast<DWORD>(p)) & 0xFFFF;
  int score = 7;
  BYTE t[HINSI_TBL_SIZE] = {};
  clause.GetHinsi(t);
  const int T = TypedLen();
  const bool conjugating = CDecisionBunsetu::IsConjugating(t);
  // This branch skips the adjustments below. Bit 28 lies above the score bits, so 0x17000000 beats
  // even a score of 15, 0x0F000000; only co-occurrence ranks higher.
  if (h == 1 && clause.GetKugiriInfo() != 1) {
    if (IsNounLike(t) || clause.IsJosi(t))
      score = 3;
    else
      low |= 0x10000000u;
  } else {
    const int total = History(h)->GetTotalKanaLen(p, w, T);
    if (total <= 2) score = 6;
    // Outside automatic search, a hit no longer than the typed reading loses a point: total 2 with
    // 2 typed scores 5.
    if (m_bAutoSearch == 0 && T == total) --score;
    if (m_pPreKaku != nullptr) {
      switch (m_nPreKakuKind) {
        case 2:
        case 3:
        case 9:
          if (conjugating && !(t[13] & 0x40)) score += 3;
          break;
        case 5:
          if ((t[13] & 0x0F) && !(t[13] & 0xC0)) score -= 4;
          break;
        case 16:
          if (t[13] & 0x04) score += 4;
          break;
        case 20:
          if (IsNounLike(t)) score -= 4;
          break;
        default:
          break;
      }
    }
    const bool bare = t[13] == 0 && !(t[14] & 0x80) && !(t[14] & 0x01);
    if (bare) --score;
    if (conjugating && bare && (t[14] & 0x7C) == 0) --score;
    if (clause.IsJosi(t)) {
      const int k = m_nPreKakuKind;
      score -= m_pPreKaku != nullptr && (k == 4 || k == 6 || k == 16) ? 2 : 8;
    }
    if (IsNounLike(t)) score -= 2;
    if (t[14] & 0x08) score -= 2;
    // The clamp protects the upper bits. A score of 7 less 8 is -1, which shifted by 24 would set
    // bits 28 to 31 and pass for a co-occurrence.
    score = std::clamp(score, 0, 15);
  }
  DWORD value = low | (static_cast<DWORD>(score) << 24);
  // Must stay last: the call reuses clause as scratch space and may leave another position's data
  // in it.
  if (chkPreKakuKyoki(h, p, &clause) == 1) value |= kCooccur;
  return value;
}

// Returns 1 when the entry before the hit, at p + 1 or p + 2, matches the pending pre-commit in
// reading and notation. The caller's clause is overwritten on the way.
int CAbbrev::chkPreKakuKyoki(int h, int p, CDecisionBunsetu* clause) {
  if (m_nSuffixLen > 0 || m_pPreKaku == nullptr || clause == nullptr) return 0;
  if (!FetchClause(h, p, clause)) return 0;
  const int k = clause->GetKugiriInfo();
  const PRE_KAKU& pre = *m_pPreKaku;
  const int yomiLen = std::min<int>(pre.byYomiLen, kPreKakuYomiMax);
  if (yomiLen < 1) return 0;
  const unsigned char lastByte = pre.abyYomi[yomiLen - 1];
  const bool letterOrDigit = (lastByte >= '0' && lastByte <= '9') ||
                             (lastByte >= 'A' && lastByte <= 'Z') ||
                             (lastByte >= 'a' && lastByte <= 'z');
  if (!letterOrDigit && lastByte <= 0xA5) return 0;
  if (!(k == 1 || k == 2 || (k == 4 && clause->GetKanaLen(0, 0) > 0))) return 0;
  if (!FetchClause(h, p + 1, clause)) return 0;
  WCHAR note[kMaxHyoki + 1] = {};
  // byHyokiLen counts bytes. The cap leaves the last element of the zeroed array untouched, so
  // note stays terminated.
  const int units = std::min(pre.byHyokiLen / 2, kMaxHyoki);
  std::memcpy(note, pre.wzHyoki, units * sizeof(WCHAR));
  // Splits the pending reading into body and tail: length 7 with byFuzoLen 2 gives S = 5 and a
  // tail of the last 2 bytes. The minimum keeps S from going negative.
  const int F = std::min<int>(pre.byFuzoLen, yomiLen);
  const int S = yomiLen - F;
  const unsigned char* tail = pre.abyYomi + S;
  BYTE t[HINSI_TBL_SIZE] = {};
  clause->GetHinsi(t);
  // The tail may be stored as a clause of its own, in which case the body is one position further
  // back, or at the end of the body's own clause. ucharncmp is nonzero on equality here, the
  // reverse of strncmp.
  if (clause->IsJosi(t)) {
    if (clause->GetKugiriInfo() == 5 || clause->GetKanaLen(0, 0) != F ||
        !ucharncmp(clause->GetKanaString(), tail, F))
      return 0;
    if (!FetchClause(h, p + 2, clause)) return 0;
  } else {
    if (clause->GetFuzoLen() != F ||
        !ucharncmp(clause->GetKanaString() + clause->GetGokanLen(), tail, F))
      return 0;
  }
  return clause->CmpWithYomiHyoki(pre.abyYomi, S, note, units, 0x11) ? 1 : 0;
}

// Tells whether a hit is worth offering. Two shortcuts accept it without building anything, so a
// return of 1 does not mean that notation and info are filled.
int CAbbrev::chkValidAbbrevKoho(int h, int p, int w, int st, int X, int checkSame,
                                WCHAR* notation, HTBL2* info) {
  CDecisionHistory* history = History(h);
  if (history == nullptr) return 0;
  if (X) {
    CDecisionBunsetu clause;
    if (!FetchClause(h, p, &clause) || clause.GetGokanLen() != PreStemLen()) return 0;
  }
  if (history->GetForwardConnectionLen(p, 1, st, 0, m_nConnectFlag) > w) return 1;
  if (checkSame == 0) {
    // The history holds more kana than was typed, such as 5 against 3, so there is something to
    // complete.
    if (TypedLen() < history->GetTotalKanaLen(p, w, TypedLen())) return 1;
  } else if (m_nKohoCount == 0) {
    return 0;
  }
  if (!getAbbrevKoho(h, p, w, X, notation, info)) return 0;
  const int len = info->WordHyoLen / 2;
  if (IsStoppedKoho(notation, len, info)) return 0;
  if (checkSame != 0 && isSameKohoExist(notation, info, checkSame, nullptr) == 1) return 0;
  if (m_bAutoSearch == 0) {
    // Nothing gained when the completion is just the typed kana.
    WCHAR kana[kMaxHyoki + 1] = {};
    const int k = SingleByteToWideCharWithCpatchRule(reinterpret_cast<const char*>(m_pYomi),
                                                     m_nYomiLen, kana, 1, 0);
    if (k == len && wcharncmp(kana, notation, len)) return 0;
  }
  return 1;
}

// Keeps m_results in descending order of value. Inserting before the first strictly smaller entry
// puts equals in arrival order: 7 added to 9, 7, 3 goes just before the 3.
void CAbbrev::setSearchResult(int h, int p, int w, int used, int st, int X, DWORD e) {
  const tag_S_SEARCHRESULT r = {h, p, w, used, st, X, e};
  auto at = std::find_if(m_results.begin(), m_results.end(),
                         [e](const tag_S_SEARCHRESULT& x) { return x.dwEval < e; });
  m_results.insert(at, r);
}

// Swaps rather than shifts, so the old head takes the vacated slot and the rest may no longer be
// sorted. If nothing matches, the list is unchanged.
void CAbbrev::setTopSearchResult(int h, int p) {
  for (size_t i = 0; i < m_results.size(); ++i) {
    if (m_results[i].nHistory == h && m_results[i].nPosition == p) {
      if (i != 0) std::swap(m_results[0], m_results[i]);
      return;
    }
  }
}

// When the head comes from history 0, has no extra kana and passes isKatakanaAbbrevKoho, promotes
// the first later hit that has the same reading but fails that test. Returns 1 if the head
// changed.
int CAbbrev::adjustTopSearchResult() {
  if (m_results.size() < 2) return 0;
  const tag_S_SEARCHRESULT top = m_results[0];
  if (top.nHistory == 1 || top.nExtraKana || !isKatakanaAbbrevKoho(&top)) return 0;
  CDecisionBunsetu clause;
  if (!FetchClause(0, top.nPosition, &clause) || !clause.IsValidData()) return 0;
  unsigned char key[260] = {};
  clause.GetKanaString(key);
  const int keyLen = clause.GetKanaLen(0, 0);
  for (size_t i = 1; i < m_results.size(); ++i) {
    const tag_S_SEARCHRESULT r = m_results[i];
    if (isYomiMatchAbbrevKoho(&r, key, keyLen) && !isKatakanaAbbrevKoho(&r)) {
      setTopSearchResult(r.nHistory, r.nPosition);
      return 1;
    }
  }
  return 0;
}

// Accepts a kSahenNoun completion written wholly in one kana script, hiragana as well as katakana.
// Mixed scripts, or any other character, give 0.
int CAbbrev::isKatakanaAbbrevKoho(const tag_S_SEARCHRESULT* r) {
  const int n = getWordNumMax(r, 0);
  if (n == 0) return 0;
  WCHAR notation[2 * kMaxHyoki + 1] = {};
  HTBL2 info;
  if (getAbbrevKoho(r->nHistory, r->nPosition, n, r->nExtraKana, notation, &info) != n) return 0;
  if (!(HinsiView(info.HinsiInfo).NounClass() & hinbit::kSahenNoun)) return 0;
  bool katakana = false;
  bool hiragana = false;
  int read = 0;
  for (int i = 0; i < info.WordHyoLen / 2; ++i) {
    const WCHAR c = notation[i];
    ++read;
    // The long-vowel mark occurs with both scripts, so it decides neither; a notation of marks
    // alone fails the final test.
    if (c == 0x30FC) continue;
    if ((c >= 0x30A1 && c <= 0x30F6) || (c >= 0xFF61 && c <= 0xFF9F)) {
      if (hiragana) return 0;
      katakana = true;
    } else if (c >= 0x3041 && c <= 0x3093) {
      if (katakana) return 0;
      hiragana = true;
    } else {
      return 0;
    }
  }
  return read > 0 && (katakana != hiragana) ? 1 : 0;
}

// Consumes the reading clause by clause towards smaller positions and requires it to be used up
// exactly: 5 bytes match clauses of 2 and 3, but not 2 and 4.
int CAbbrev::isYomiMatchAbbrevKoho(const tag_S_SEARCHRESULT* r, const unsigned char* reading,
                                   int length) {
  const int n = getWordNumMax(r, 0);
  int matched = 0;
  int remembered = 0;
  CDecisionBunsetu clause;
  for (int i = 0; i < n && length >= 1; ++i) {
    if (!FetchClause(r->nHistory, r->nPosition - i, &clause) || !clause.IsValidData()) break;
    const int k = clause.GetKanaLen(0, 0);
    if (k > length || !ucharncmp(clause.GetKanaString(), reading, k)) break;
    reading += k;
    length -= k;
    ++matched;
    // Keeps the first nonzero byte 12, ignoring bit 0. If every matched clause has none, the
    // result is 0 despite a full match.
    if (remembered == 0) {
      BYTE t[HINSI_TBL_SIZE] = {};
      clause.GetHinsi(t);
      remembered = t[12] & ~0x01;
    }
  }
  return matched > 0 && length == 0 && remembered != 0 ? 1 : 0;
}
