// CAnalysis: the lookups of the comment reading, the comments of the
// candidate being listed, the similar-homophone candidate mode and the run
// of a clause's proof-reading comment data.
#include <algorithm>
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/bunsetu.h"
#include "ce/naka/cmnt_kind.h"
#include "ce/naka/cmnt_manager.h"
#include "ce/naka/douongo_cmnt_data.h"
#include "ce/naka/session_link.h"
#include "common/hinsi_view.h"
#include "platform/mstring.h"

namespace {

constexpr DWORD kWordBits = 0x1FFFF;
constexpr DWORD kNoCmntBits = 0x8F710000;  // current words that carry no dictionary comment
constexpr BYTE kSentencePunct[] = {',', '.', 0xA1, 0xA4};

}  // namespace

// Prepares a dictionary lookup for clause k, counted from the first clause that is not yet fixed,
// and returns its word bits, or 0 when it cannot. The reading and notation pointers refer to
// members of this object, so the next call overwrites what an earlier lookup points to.
DWORD CAnalysis::SetDicgetForCmnt(short k, tagDICGET* lookup, int any) {
  CConvertEngine* ce = m_pEngine;
  if (lookup == nullptr || ce == nullptr || ce->WordInfo == nullptr || k < 0 ||
      k >= std::min<int>(ce->PreBunsetuNum + ce->CurBunsetuNum, CE_MAX_BUNSETU))
    return 0;
  const HTBL2& w = ce->WordInfo[k];
  CBunsetu view(ce, m_pManager);
  const short at = static_cast<short>(view.GetKakuteiCount() + k);
  const unsigned char* reading = view.GetKanaString(at);
  const int length = view.GetKanaLen(at);
  // The ancillary codes are cut off because the dictionary holds the word alone: a reading of 5
  // with FuzoYomiLen 2 leaves 3 codes and a terminator at index 3. The clamp keeps the copy inside
  // the buffer.
  const int stem = std::clamp<int>(length - w.FuzoYomiLen, 0, kLookYomiMax);
  if (reading != nullptr) std::memcpy(m_szLookYomi, reading, stem);
  m_szLookYomi[reading != nullptr ? stem : 0] = 0;
  lookup->pYomi = m_szLookYomi;

  BYTE* c = lookup->pHinsi;
  if (c != nullptr) {
    const BYTE* h = w.HinsiInfo;
    // With any set, a filter of all ones puts no limit on the word class. Otherwise only bytes 10
    // to 18 are taken from the clause, and the steps below widen or narrow them.
    if (any) {
      std::memset(c, 0xFF, kWordInfoLen);
    } else {
      std::memset(c, 0, kWordInfoLen);
      std::memcpy(c + 10, h + 10, 9);
      if (!(h[15] & 0x80) && !(h[16] & 0xC0)) c[17] = c[18] = 0;
      // A value above 63 means that bit 0x40 or 0x80 is set, and either one then admits both: 0x45
      // becomes 0xC5.
      if (c[13] > 63) c[13] |= 0xC0;
      if (w.TangoNo == 0x10000000 && c[13] == 0) c[13] = 1;
      if (h[13] > 63 && (h[7] & 0x0F) >= 3 && (h[7] & 0x0F) <= 6) c[13] |= 0x0F;
      // A clause of the word alone (or with one punctuation mark) takes any
      // word class of its reading.
      const int tail = length - stem;
      const bool bare =
          w.FuzoYomiLen == 0 ||
          (tail == 1 && reading != nullptr &&
           std::find(std::begin(kSentencePunct), std::end(kSentencePunct), reading[stem]) !=
               std::end(kSentencePunct));
      if (bare && (h[13] != 0 || h[14] != 0 || (h[15] & 0x46))) {
        c[13] |= 0xEF;
        c[14] = 0xFF;
        c[15] |= 0x46;
      }
      if (h[13] & 0xEC) c[13] |= 0xEC;
    }
  }
  lookup->dwInfo = w.TangoNo & kWordBits;
  lookup->pwzHyoki = m_wzHyoki;
  return lookup->dwInfo;
}

// Tells whether the dictionary word in lookup is the word of clause k: first by notation (or
// number), then by part of speech. With oneClause set, a candidate row ending at the same stem
// must fit as well.
int CAnalysis::CmntTangoMatch(short k, const tagDICGET& lookup, int oneClause) {
  CConvertEngine* ce = m_pEngine;
  if (ce == nullptr || ce->WordInfo == nullptr || lookup.pWordInfo == nullptr) return 0;
  const HTBL2& w = ce->WordInfo[k];
  CBunsetu view(ce, m_pManager);
  const short at = static_cast<short>(view.GetKakuteiCount() + k);
  // Such prefecture words are compared by number, with bit 0x08000000 ignored: 0x123 and
  // 0x08000123 match.
  if ((lookup.pWordInfo[5] & 0x40) && (HinsiView(w.HinsiInfo).Attr() & hinbit::kPrefecture)) {
    if (((lookup.dwInfo ^ w.TangoNo) & ~0x08000000u) != 0) return 0;
  } else {
    const WCHAR* notation = view.GetMentionString(at);
    // WordHyoLen counts bytes and CmpDicHyoki takes two-byte units, so 6 is passed as 3.
    if (notation == nullptr || w.WordHyoLen > view.GetMentionLen(at) ||
        CmpDicHyoki(&lookup, notation, w.WordHyoLen / 2) != 1)
      return 0;
  }
  // The word's part of speech must fit the clause: the analyser's filter
  // and current word are borrowed for the test and given back.
  BYTE savedWord[kWordInfoLen], savedFilter[kKkrHinLen];
  // HinMatch works on these members. There must be no return between this copy and the one that
  // puts them back, or the analyser would go on with the dictionary's word.
  std::memcpy(savedWord, m_byWordInfo, sizeof savedWord);
  std::memcpy(savedFilter, m_byKkrHin, sizeof savedFilter);
  std::memcpy(m_byWordInfo, lookup.pWordInfo, kWordInfoLen);
  if (lookup.pHinsi != nullptr) std::memcpy(m_byKkrHin, lookup.pHinsi, kWordInfoLen);
  int match = 0;
  if (oneClause) {
    const int stem = static_cast<int>(mstrlen(lookup.pYomi));
    const unsigned char* reading = view.GetKanaString(at);
    for (int i = 0; m_pKhTbl != nullptr && reading != nullptr && i < m_nKohoListCnt && !match; ++i) {
      if (m_byKohoList[i] == kNoRow) continue;
      KHTBL& row = m_pKhTbl[m_byKohoList[i]];
      if (row.byStemEnd != stem) continue;
      match = SetDicHin(0, &row, 0, reading) == 1 && HinMatch() != -1;
    }
  } else {
    match = HinMatch() != -1;
  }
  std::memcpy(m_byWordInfo, savedWord, sizeof savedWord);
  std::memcpy(m_byKkrHin, savedFilter, sizeof savedFilter);
  return match ? 1 : 0;
}

// Fetches the next comment worth listing for the current word and returns 1, or 0 when there are
// no more. Only the first request of a call made with first set uses GetCmntFirst; a skipped
// record leads on to GetCmntNext. m_szLookYomi must already hold the reading.
int CAnalysis::ReadCmntData(tagCMNTGET* record, int first) {
  CConvertEngine* ce = m_pEngine;
  if (record == nullptr || (m_dwWordInfo & kNoCmntBits) != 0) return 0;
  for (int ask = first;; ask = 0) {
    CCmntString::Lookup walk;
    WCHAR notation[kHyokiUnits] = {};
    std::memcpy(walk.condition, m_byWordInfo, kWordInfoLen);
    tagDICGET& lookup = walk.get;
    lookup.pYomi = m_szLookYomi;
    lookup.pwzHyoki = notation;
    lookup.dwInfo = m_dwWordInfo & kWordBits;
    *record = tagCMNTGET{};
    const int ok = ask ? GetCmntFirst(&lookup, record, 0) : GetCmntNext(&lookup, record);
    if (!ok || lookup.nResult == DICGET_NONE) return 0;
    if (!bIsValidCmnt(*record, ce, -1) || record->wRelatedCount > kCmntRelatedCount) continue;
    if (bIsNormalCmnt(*record)) return 1;
    if (bIsKouseiDataCmnt(*record)) {
      if (m_pCmntMng != nullptr && ce != nullptr) m_pCmntMng->SetKouseiCmntClause(ce->PreBunsetuNum);
      // A katakana misreading makes the list offer the katakana notation;
      // the other proof-reading data waits for the clause's check.
      if (bIsKatakanaGodokuCmnt(*record)) return 1;
      continue;
    }
    if (bIsYoureiCmnt(*record)) {
      if (m_pCmntMng != nullptr) m_pCmntMng->addYoureiCmnt(*record, 0);
      return 1;
    }
    // Date keywords are listed too; a record of another kind falls through to the next request.
    if (record->wKind == CMNT_DATE_KEYWORD) return 1;
  }
}

// ---- The similar-homophone candidate mode ---------------------------------------------

void CAnalysis::StartYokunitaDouongoKohoMode() {
  if (m_nDouongoMode) m_vDouongoHyoki.clear();
  if (m_pCmntMng == nullptr || m_pEngine == nullptr) return;
  const short k = m_pEngine->PreBunsetuNum;
  // The first homophone data of the clause decides: its list is taken over and the search ends.
  // Data of another class still turns the mode on, with an empty list.
  for (CKouseiCmntData* d = m_pCmntMng->getKouseiCmntFirstAt(k); d != nullptr;
       d = m_pCmntMng->getKouseiCmntNextAt(k)) {
    if (d->GetKind() != CMNT_DOUONGO) continue;
    m_nDouongoMode = 1;
    const auto* group = dynamic_cast<const CDouongoCmntData*>(d);
    m_vDouongoHyoki = group != nullptr ? group->GetDouongoList() : std::vector<std::u16string>{};
    return;
  }
}

void CAnalysis::EndYokunitaDouongoKohoMode() {
  m_nDouongoMode = 0;
  m_vDouongoHyoki.clear();
}

// ---- The proof-reading comment data of a clause -------------------------------------

int CAnalysis::PrfChkKouseiCmnt(CBunsetu& clause, DWORD& flags, int count,
                                const tag_KEITAISO* morphemes, tag_PRF_EXPLAININFO& explain) {
  // Flags describe this clause alone, so they start from 0 and are then collected over its data.
  flags = 0;
  CCmntManager* mng = m_pCmntMng;
  if (mng == nullptr) return 0;
  const short index = static_cast<short>(clause.GetCurrentPos() - clause.GetKakuteiCount());
  // Of the name changes that match here, only the one starting earliest
  // speaks: the others would repeat it from a later clause.
  short earliest = clause.GetCurrentPos();
  for (CKouseiCmntData* d = mng->getKouseiCmntFirstAt(index); d != nullptr;
       d = mng->getKouseiCmntNextAt(index)) {
    // The search starts from the clause's own position. At position 5, with matches from 3 and 4,
    // earliest becomes 3 and the loop below drops the one from 4.
    if (d->GetKind() == CMNT_NAME_CHANGE && d->DoProof(this, m_pEngine, clause))
      earliest = std::min(earliest, d->getMatchStartPos());
  }
  const CManager* manager = m_pEngine != nullptr ? m_pEngine->Manager : nullptr;
  int result = 0;
  for (CKouseiCmntData* d = mng->getKouseiCmntFirstAt(index); d != nullptr;
       d = mng->getKouseiCmntNextAt(index)) {
    if (!d->DoProof(this, m_pEngine, clause)) continue;
    const WORD kind = d->GetKind();
    if (kind == 10 && d->getMatchStartPos() > earliest) continue;
    // Homophone hints would only repeat the candidates being chosen from.
    if (kind == 14 && m_pEngine != nullptr && index == m_pEngine->PreBunsetuNum &&
        manager != nullptr && SessionChoosingCandidates(manager))
      continue;
    // Data that sets no comment changes neither the result nor the flags.
    if (!d->SetComment(this, m_pEngine, clause, explain, count, morphemes)) continue;
    result = 1;
    // An available replacement takes precedence over the kind. Bits add up over the data: one
    // replaceable item and one of kind 5 without a replacement give 3.
    if (d->IsReplaceAvailable()) {
      flags |= 1;
    } else if (kind == 5) {
      flags |= 2;
    } else if (kind == 11) {
      flags |= 1;
    }
  }
  return result;
}
