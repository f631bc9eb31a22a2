// CAnalysis: the corrections a proof-reading pass offers. Each unconfirmed
// clause contributes its own notation or the replacement its correcting
// checks give; the choice groups of the replacements expand into up to 8
// corrected texts of the whole composition, offered as side candidates
// with the alternatives that replace nothing. A chosen correction teaches
// the order of the correction tips and, when it reaches back over text
// already committed, brings those committed clauses back into the
// composition.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "ce/byway_candidate_mgr.h"
#include "ce/convert_engine.h"
#include "ce/naka/agn_cat.h"
#include "ce/naka/analysis.h"
#include "ce/naka/bunsetu.h"
#include "ce/naka/cmnt_kind.h"
#include "ce/naka/cmnt_manager.h"
#include "ce/naka/kousei_cmnt_data.h"
#include "ce/naka/prf_records.h"
#include "ce/naka/session_link.h"

namespace {

constexpr int kTextMax = tag_PRFREPLACE::kTextMax;
constexpr int kVariantMax = 8;
constexpr int kRounds = 100;
constexpr int kChunkUnits = 100;
constexpr int kSideMax = 8;

// An alternative that replaces nothing (a homophone of a clause).
struct NotReplaceKoho {
  std::u16string text;
  DWORD flags;
  // Counted from the first unconfirmed clause, so it compares directly with PreBunsetuNum.
  int clause;
};

const WCHAR* W(const std::u16string& s) { return reinterpret_cast<const WCHAR*>(s.c_str()); }

// Appends `n` units through the session's kana filter, chunk by chunk (a
// chunk never ends inside a surrogate pair); false when the text would
// pass its room.
bool PutFiltered(const CConvertEngine* ce, std::u16string& text, size_t at, const WCHAR* from,
                 int n) {
  // Cuts the text back to `at` first, which is how a replacement takes away what earlier clauses
  // have written. After a false return the text is only partly built, and the caller has to drop
  // it.
  text.resize(at);
  int chunks = 0;
  while (n > 0 && chunks++ < kChunkUnits) {
    int units = std::min(n, kChunkUnits);
    // With a high surrogate as its 100th unit the chunk takes 99, and the whole pair opens the
    // next one.
    if (units == kChunkUnits && from[units - 1] >= 0xD800 && from[units - 1] <= 0xDBFF) --units;
    WCHAR chunk[kChunkUnits + 2] = {};
    std::memcpy(chunk, from, units * sizeof(WCHAR));
    int filtered = units;
    // When the filter is missing or reports 0, the count is set back to the chunk's own length, as
    // the call may have changed it.
    if (ce == nullptr || ce->FilterKanaString(chunk, units, &filtered, 1) == 0) filtered = units;
    if (text.size() + filtered > static_cast<size_t>(kTextMax)) return false;
    text.append(reinterpret_cast<const char16_t*>(chunk), filtered);
    from += units;
    n -= units;
  }
  return true;
}

// The variants of a text with choice groups, at most 8: the last group of
// a variant opens first; its first alternative stays, each other makes a
// new variant.
std::vector<std::u16string> ExpandGroups(const std::u16string& text) {
  std::vector<std::u16string> v{text};
  for (int round = 0; round < kRounds; ++round) {
    int pick = -1;
    size_t open = 0;
    for (size_t i = 0; i < v.size(); ++i) {
      const size_t o = v[i].rfind(PRF_GROUP_OPEN);
      // The rightmost opening mark has no other one behind it, so the next closing mark is its
      // own, even when groups are nested. On a tie the earlier variant is taken.
      if (o != std::u16string::npos && (pick < 0 || o > open)) {
        pick = static_cast<int>(i);
        open = o;
      }
    }
    if (pick < 0) break;
    // Has to be a copy: push_back below may move the vector's strings.
    const std::u16string s = v[pick];
    size_t close = s.find(PRF_GROUP_CLOSE, open);
    const std::u16string after = close == std::u16string::npos ? u"" : s.substr(close + 1);
    // A group that is never closed runs to the end of the text, with nothing after it.
    if (close == std::u16string::npos) close = s.size();
    const std::u16string before = s.substr(0, open);
    std::u16string first;
    size_t from = open + 1;
    // `from <= close` lets an empty last alternative through: a separator right before the closing
    // mark yields an empty piece.
    for (int alt = 0; alt < kRounds && from <= close; ++alt) {
      size_t end = s.find(PRF_GROUP_SEPARATOR, from);
      if (end == std::u16string::npos || end > close) end = close;
      const std::u16string piece = s.substr(from, end - from);
      if (alt == 0) {
        first = piece;
      } else if (v.size() < static_cast<size_t>(kVariantMax)) {
        v.push_back(before + piece + after);
      }
      if (end >= close) break;
      from = end + 1;
    }
    v[pick] = before + first + after;
  }
  return v;
}

}  // namespace

void CAnalysis::ClearProofCorrectString() {
  CBywayCandidateMgr* side = m_pManager != nullptr ? SessionBywayCandidateMgr(m_pManager) : nullptr;
  if (side != nullptr) side->Reset();
}

// Runs the correcting checks in a fixed order on one clause and returns 1 if one of them filled
// the record. Flags are only added here, so the caller must hand in a cleared record. Some checks
// rewrite the clause while they work; it is restored before the return, so the caller still reads
// the original notation.
int CAnalysis::PrfGetKouseiReplaceInfo(CBunsetu& clause, tag_PRFREPLACE& record,
                                       int correcting) {
  CConvertEngine* ce = m_pEngine;
  if (ce == nullptr) return 0;
  const short P = clause.GetCurrentPos();
  const short F = clause.GetKakuteiCount();
  // ProofCorrectMain reads this flag to decide whether the choice teaches an order, so a value
  // from an earlier clause must not survive.
  m_bKouseiRep = 0;
  record.wLeadLen = 0;
  // `broken` is kept apart from `replaced`: it does not hold back the keigo check or the date, but
  // it does stop the context correction further down.
  bool replaced = false, ranuki = false, saire = false, broken = false, any = false;
  if (ce->HenMode != 2) {
    if (ce->GetKouseiBrokenMode() != 0 && PrfCorrectBroken(clause, &record)) {
      record.dwFlags |= PRF_REP_TEXT;
      broken = any = true;
    }
    const int ranukiMode = ce->GetKouseiRanukiMode(), saireMode = ce->GetKouseiSaireMode();
    // A check set to 2 is tried before one set to 1: with ranuki at 1 and saire at 2, saire goes
    // first. At equal settings ranuki does, and saire runs only if ranuki finds nothing.
    for (int mode : {2, 1}) {
      if (ranukiMode == mode && PrfCorrectRanuki(clause, &record)) {
        record.dwFlags |= PRF_REP_TEXT;
        replaced = ranuki = any = true;
      } else if (saireMode == mode && PrfCorrectSaire(clause, &record)) {
        record.dwFlags |= PRF_REP_TEXT;
        replaced = saire = any = true;
      }
    }
    if (ce->GetKouseiKeigoMode() != 0 && !replaced && PrfGetReplaceInfoKeigo(clause, record)) {
      record.dwFlags |= PRF_REP_TEXT;
      replaced = any = true;
    }
    if (ce->GetKouseiKenjougoKondouMode() == 1 && PrfGetReplaceInfoKenjougoKondou(clause, record)) {
      record.dwFlags |= PRF_REP_TEXT;
      replaced = any = true;
    }
  }

  // Of the name changes that match here, the one starting earliest.
  const short index = static_cast<short>(P - F);
  CCmntManager* mng = m_pCmntMng;
  short earliest = P;
  for (CKouseiCmntData* d = mng != nullptr ? mng->getKouseiCmntFirstAt(index) : nullptr;
       d != nullptr; d = mng->getKouseiCmntNextAt(index)) {
    if (d->GetKind() == CMNT_NAME_CHANGE && d->DoProof(this, ce, clause))
      earliest = std::min(earliest, d->getMatchStartPos());
  }
  // True while the user is picking candidates for this very clause; entries of kind 14 are then
  // passed over.
  const bool choosing =
      m_pManager != nullptr && index == ce->PreBunsetuNum && SessionChoosingCandidates(m_pManager);
  for (CKouseiCmntData* d = mng != nullptr ? mng->getKouseiCmntFirstAt(index) : nullptr;
       d != nullptr; d = mng->getKouseiCmntNextAt(index)) {
    const WORD kind = d->GetKind();
    if (kind == 10 && d->getMatchStartPos() > earliest) continue;
    if (kind == 14 && choosing) continue;
    // The first entry that delivers a replacement ends the walk, so the manager's order decides
    // between several.
    if (d->GetReplaceInfo(this, ce, clause, record, correcting, replaced ? 1 : 0)) {
      // Kind 14 counts as found but not as replaced, so the context correction and the date may
      // still follow.
      if (kind != 14) replaced = true;
      any = true;
      break;
    }
  }

  // Tried for the first unconfirmed clause only, and only when nothing has replaced text so far.
  if (ce->HenMode != 2 && ce->GetDecCorrectMode() != 0 && P == F && !replaced && !broken &&
      m_pAgnCat != nullptr && m_pAgnCat->AgnKouseiMain(&record) != 0) {
    record.dwFlags |= PRF_REP_CONTEXT | PRF_REP_TEXT;
    replaced = any = true;
  }
  const short E = static_cast<short>(
      F + (m_pManager != nullptr ? SessionGetRealMikakuteiWordNum(m_pManager) : 0));
  // Left to the last unconfirmed clause (E is one past it), because the date replacement covers
  // the text of all unconfirmed clauses up to there.
  if (ce->DateFormatConv == 1 && !replaced && P + 1 == E && PrfChkDateFormatConv(clause) &&
      PrfGetReplaceInfoDateFormatConv(clause, record)) {
    record.dwFlags |= PRF_REP_TEXT;
    any = true;
  }

  // The corrections above rewrote the clause itself: put it back.
  if (ranuki) {
    PrfRestoreRanuki(clause);
    // Measured after the restore, so that it counts the units of the notation that the corrected
    // text replaces, not those of the rewritten clause.
    record.wReplaceLen = static_cast<WORD>(clause.GetMentionLen() / 2);
  } else if (saire) {
    PrfRestoreSaire(clause);
    record.wReplaceLen = static_cast<WORD>(clause.GetMentionLen() / 2);
  }
  // This correction was applied first, so it is undone last.
  if (broken) {
    PrfRestoreBroken(clause, &record);
    record.wReplaceLen = static_cast<WORD>(clause.GetMentionLen() / 2);
  }
  return any ? 1 : 0;
}

// Builds one corrected text by walking the unconfirmed clauses from left to right, then refills
// the side candidates: first the variants of that text, then the alternatives that replace
// nothing. Returns 1 when there was a replacement or an alternative, and 0 also when the text
// outgrew its room.
int CAnalysis::UpdateProofCorrectString(int correcting) {
  CConvertEngine* ce = m_pEngine;
  CBywayCandidateMgr* side = m_pManager != nullptr ? SessionBywayCandidateMgr(m_pManager) : nullptr;
  if (ce == nullptr || side == nullptr) return 0;
  CBunsetu view(ce, m_pManager);
  const short F = view.GetKakuteiCount();
  const short E = static_cast<short>(F + SessionGetRealMikakuteiWordNum(m_pManager));
  std::vector<unsigned char> room(sizeof(tag_PRFREPLACE));
  auto& record = *reinterpret_cast<tag_PRFREPLACE*>(room.data());
  std::u16string corrected;
  std::vector<NotReplaceKoho> entries;
  DWORD merged = 0;
  bool something = false;
  WORD reachBack = 0;
  for (short P = F; P < E; ++P) {
    m_nKouseiCmntLimit = E;
    view.SetCurrentPos(P);
    const int M = view.GetMentionLen() / 2;
    // One record serves all clauses, and PrfGetKouseiReplaceInfo relies on it being zero.
    std::memset(&record, 0, sizeof record);
    const int found = PrfGetKouseiReplaceInfo(view, record, correcting);
    DWORD flags = record.dwFlags;
    const size_t written = corrected.size();
    // Flags of exactly PRF_REP_ALT mean an alternative without a replacement; such a clause
    // contributes its own notation below.
    if (found == 1 && flags != PRF_REP_ALT) {
      if (flags & PRF_REP_ALT) {
        entries.push_back({std::u16string(reinterpret_cast<const char16_t*>(record.wzAltText)),
                           flags, P - F});
        flags &= ~static_cast<DWORD>(PRF_REP_ALT);
      }
      merged |= flags;
      something = true;
      // N is where the replacement starts. With 10 units written, M and wReplaceLen 3 and wLeadLen
      // 4, it is 6: the last four units written are replaced too. With 2 written and wLeadLen 5 it
      // is -3: the text starts at 0 and reaches 3 units into committed text.
      int N = static_cast<int>(written) + M - record.wReplaceLen - record.wLeadLen;
      if (N < 0) {
        reachBack = static_cast<WORD>(-N);
        N = 0;
      }
      // A text past its room offers nothing, and no correction of an
      // earlier text may stay on offer.
      if (N + record.wTextLen > kTextMax ||
          !PutFiltered(ce, corrected, N, record.wzText, record.wTextLen)) {
        side->Reset();
        return 0;
      }
    } else {
      if (static_cast<int>(written) + M > kTextMax ||
          !PutFiltered(ce, corrected, written, view.GetMentionString(), M)) {
        side->Reset();
        return 0;
      }
      if (flags & PRF_REP_ALT) {
        entries.push_back({std::u16string(reinterpret_cast<const char16_t*>(record.wzAltText)),
                           flags, P - F});
      }
    }
  }

  side->Reset();
  if (something) {
    // Replacements that set no flag of their own are offered as plain text corrections.
    const DWORD type = merged != 0 ? merged : PRF_REP_TEXT;
    // All variants share the same type and reach-back; they differ in their text only.
    for (const std::u16string& v : ExpandGroups(corrected))
      side->Add(W(v), type, reachBack, 0, nullptr, 0, 0, 0);
  }
  // The cursor goes to the first alternative for a clause behind the current one, else to the
  // first for a clause before it. With PreBunsetuNum 1, one corrected text and alternatives for
  // clauses 0, 1 and 2 at positions 1 to 3, it lands on 3. An alternative for the current clause
  // itself never draws it.
  int cursor = -1, before = -1;
  for (const NotReplaceKoho& e : entries) {
    // The limit counts the corrected variants as well, so eight of them leave no room for
    // alternatives.
    if (side->GetDataNum() >= kSideMax) break;
    const int at = side->GetDataNum();
    if (!side->Add(W(e.text), e.flags, 0, static_cast<DWORD>(e.clause), nullptr, 0, 0, 0)) continue;
    if (cursor < 0 && e.clause > ce->PreBunsetuNum) cursor = at;
    if (before < 0 && e.clause < ce->PreBunsetuNum) before = at;
  }
  if (cursor < 0) cursor = before;
  if (IsYokunitaDouongoKohoMode() && cursor >= 0) side->SetCursorPos(cursor);
  return something || !entries.empty() ? 1 : 0;
}

// Moves the chosen kind to the front and keeps the others in their order: choosing kind 2 from
// {0,1,2,3} gives {2,0,1,3}. Nothing is learned unless 1 to 4 candidates were offered and the
// cursor is on one of the four slots.
void CAnalysis::LearnKouseiRepOrder(int cursor, int offered) {
  if (offered <= 0 || offered >= 5 || cursor < 0 || cursor > 3) return;
  const LONG kind = m_nKouseiRepKind[cursor];
  if (kind < 0 || kind > 3) return;
  for (int j = 0; j < 4; ++j) {
    if (m_nPostalOrder[j] != kind) continue;
    for (int i = j; i > 0; --i) m_nPostalOrder[i] = m_nPostalOrder[i - 1];
    m_nPostalOrder[0] = kind;
    return;
  }
}

// Returns the number of committed units taken back, or 0 when there is nothing to take back or it
// cannot be done. All checks come before the first write to the composition, so a return of 0
// leaves its strings and tables as they were.
int CAnalysis::ProofCorrectMain() {
  CConvertEngine* ce = m_pEngine;
  CBywayCandidateMgr* side = m_pManager != nullptr ? SessionBywayCandidateMgr(m_pManager) : nullptr;
  if (ce == nullptr || side == nullptr) return 0;
  const int k = side->GetCursor();
  if (m_bKouseiRep && GetGakuMode(GetDefaultDic()) != 0) LearnKouseiRepOrder(k, side->GetDataNum());
  // Cleared once used, so that a second call does not teach the same choice again.
  m_bKouseiRep = 0;

  CBywayCandidateStr chosen;
  if (!side->GetBywayCandidateStr(k, &chosen)) return 0;
  // Whatever the field's name suggests, the value is used as the reach-back in units.
  const int r = chosen.m_wKind;
  const CBunsetu view(ce, m_pManager);
  const int K = view.GetKakuteiCount();
  if (r == 0 || K <= 0 || ce->CurBunsetuNum <= 0 || ce->KAI_KanaStopTbl == nullptr) return 0;
  // The committed clauses that end where the reach-back does.
  int i = K - 1;
  // The reach-back must end exactly on a clause boundary. With committed stops {0,4,10,14} and r =
  // 5, the distances are 4, then 10, so i is 1 and two clauses move. With r = 3, 10 passes 6
  // without a match and the function gives up.
  for (; i >= 0; --i) {
    const int bytes = ce->KAI_MentionStopTbl[K] - ce->KAI_MentionStopTbl[i];
    if (bytes == 2 * r) break;
    if (bytes > 2 * r) return 0;
  }
  if (i < 0) return 0;
  const int m = K - i;
  const int R = ce->KAI_KanaStopTbl[K] - ce->KAI_KanaStopTbl[i];
  const int N = 2 * r;
  const int T = ce->PreBunsetuNum + ce->CurBunsetuNum;
  const int kana = ce->PreKanaLen + ce->CurKanaLen;
  const int roma = ce->PreRomaLen + ce->CurRomaLen;
  const int notation = ce->PreMentionLen + ce->CurMentionLen;
  // Everything must fit after the insertion. R is added to the romaji too, because the kana bytes
  // fill in for them.
  if (R < 0 || T + m > CE_MAX_BUNSETU || kana + R > CE_MAX_KANA || roma + R > CE_MAX_ROMA ||
      notation + N > 200)
    return 0;

  const int kaiKana = ce->KAI_KanaStopTbl[i];
  // Each string is first shifted up by the inserted length and then filled at the front; the other
  // order would overwrite text still to be moved.
  std::memmove(ce->KanaString + R, ce->KanaString, kana);
  std::memcpy(ce->KanaString, ce->KAI_KanaString + kaiKana, R);
  std::memmove(ce->RomaString + R, ce->RomaString, roma);
  std::memcpy(ce->RomaString, ce->KAI_KanaString + kaiKana, R);
  std::memmove(ce->KanaAttribute + R, ce->KanaAttribute, kana);
  std::memcpy(ce->KanaAttribute, ce->KAI_KanaAttribute + kaiKana, R);
  std::memmove(ce->KanaReadSource + R, ce->KanaReadSource, kana);
  std::memset(ce->KanaReadSource, 0, R);
  std::memmove(ce->MentionString + N, ce->MentionString, notation);
  std::memcpy(ce->MentionString, ce->KAI_MentionString + ce->KAI_MentionStopTbl[i], N);

  // Runs downwards because the entries move up within the same array. T itself is included, as a
  // stop table has one entry more than there are clauses.
  for (int t = T; t >= 0; --t) {
    ce->KanaStopTbl[t + m] = ce->KanaStopTbl[t];
    ce->MentionStopTbl[t + m] = ce->MentionStopTbl[t];
  }
  // The new stops count backwards from the old first one. If that was 0, stops {0,4,10,14} with K
  // = 3 and m = 2 give -10 and -4.
  for (int t = 0; t < m; ++t) {
    ce->KanaStopTbl[t] = static_cast<short>(ce->KanaStopTbl[m] + ce->KAI_KanaStopTbl[K - m + t] -
                                            ce->KAI_KanaStopTbl[K]);
    ce->MentionStopTbl[t] = static_cast<short>(
        ce->MentionStopTbl[m] + ce->KAI_MentionStopTbl[K - m + t] - ce->KAI_MentionStopTbl[K]);
  }
  for (int t = kana; t >= 0; --t) ce->RomaAdjust[t + R] = ce->RomaAdjust[t];
  const short first = ce->RomaAdjust[R];
  // The moved bytes map one to one, as 12-bit distances back from `first`: with first 0 and R 3
  // they are 0xFFD, 0xFFE and 0xFFF. Bytes 0xDE and 0xDF get -1 instead of a position.
  for (int t = 0; t < R; ++t) {
    const unsigned char c = ce->KanaString[t];
    ce->RomaAdjust[t] = c == 0xDE || c == 0xDF || first == -1
                            ? static_cast<short>(-1)
                            : static_cast<short>((t + first - R) & 0xFFF);
  }
  for (int t = T - 1; t >= 0; --t) {
    ce->WordInfo[t + m] = ce->WordInfo[t];
    ce->WideTbl[t + m] = ce->WideTbl[t];
  }
  for (int t = 0; t < m; ++t) {
    ce->WordInfo[t] = ce->KAI_WordInfo[i + t];
    ce->WideTbl[t] = ce->KAI_WordInfo[i + t];
  }
  // Tables with one byte per clause must shift along with the clauses, or their entries would
  // belong to the wrong ones. The clauses brought back start at zero.
  unsigned char* clauseTables[] = {ce->CatStatetbl,  ce->CatPostbl,         ce->CatOwnptbl,
                                   ce->CatOthptbl,   ce->CatOwnLentbl,      ce->CatOthLentbl,
                                   ce->Yl1stKohoTbl, ce->PastYlmaxDicKohoTbl, ce->PastYlmaxAllKohoTbl,
                                   ce->bunGakuTblDic};
  for (unsigned char* t : clauseTables) {
    if (t == nullptr) continue;
    std::memmove(t + m, t, std::min(T, CE_MAX_BUNSETU - m));
    std::memset(t, 0, m);
  }
  if (ce->bunGakuTbl != nullptr) {
    std::memmove(ce->bunGakuTbl + m, ce->bunGakuTbl,
                 std::min(T, CE_MAX_BUNSETU - m) * sizeof(short));
    std::fill(ce->bunGakuTbl, ce->bunGakuTbl + m, 0);
  }

  // The moved clauses belong to the composition now.
  ce->KaiBunsetuCnt = static_cast<short>(i);
  // The committed side now ends at clause i. Its strings are not erased, only its counts shrink.
  ce->KaiYomiLen = ce->KAI_KanaStopTbl[i];
  ce->KaiHyokiLen = ce->KAI_MentionStopTbl[i];
  // The clauses join the part before the current one, so the current clause stays the same while
  // its index grows by m.
  ce->PreBunsetuNum = static_cast<short>(ce->PreBunsetuNum + m);
  ce->PreKanaLen = static_cast<short>(ce->PreKanaLen + R);
  ce->PreRomaLen = static_cast<short>(ce->PreRomaLen + R);
  ce->PreMentionLen = static_cast<short>(ce->PreMentionLen + N);
  ce->KanaStopTbl[0] = static_cast<short>(-ce->PreKanaLen);
  ce->MentionStopTbl[0] = static_cast<short>(-ce->PreMentionLen);
  ce->RomaAdjust[0] = static_cast<short>(-ce->PreRomaLen & 0xFFF);
  // These pointers are derived from the Pre counts and must be set after them.
  ce->pKanaString = ce->KanaString + ce->PreKanaLen;
  ce->pKanaAttribute = ce->KanaAttribute + ce->PreKanaLen;
  ce->pKanaReadSource = ce->KanaReadSource + ce->PreKanaLen;
  ce->pRomaAdjust = ce->RomaAdjust + ce->PreKanaLen;
  ce->pRomaString = ce->RomaString + ce->PreRomaLen;
  ce->pMentionString = ce->MentionString + ce->PreMentionLen;
  ce->pKanaStopTbl = ce->KanaStopTbl + ce->PreBunsetuNum;
  ce->pMentionStopTbl = ce->MentionStopTbl + ce->PreBunsetuNum;
  ce->pWordInfo = ce->WordInfo + ce->PreBunsetuNum;
  SessionSetCompositionLengths(m_pManager, static_cast<short>(kana + R),
                               static_cast<short>(notation + N));
  return r;
}
