// CManager: the reference keyword of a candidate or clause and the search
// of one reference dictionary for it. The search runs call these for every
// dictionary of a slot's language, on the host's thread or on the
// reference worker; they read the engine's clause data without a lock and
// watch the search status, so that a stop ends a search early.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "ce/associate_data_mgr.h"
#include "ce/convert_engine.h"
#include "ce/soto/cmanager.h"
#include "platform/ucs_width.h"
#include "reference/drm_engine.h"
#include "reference/drm_if.h"
#include "reference/drm_keyword.h"

struct CManager::DrmSpan {
  std::u16string text;
  int stem = 0;    // characters before the ending
  int ending = 0;  // the ancillary part of the last clause
  // For a candidate other than the one under the cursor: where its clause's
  // ancillary part (read from the reading) lies in the text.
  int readStart = 0;
  int readLen = 0;
};

namespace {

constexpr int kDisplayKeywordMax = 100;
constexpr int kMentionBytes = 200;  // the composition's notation
constexpr WCHAR kHiraganaA = 0x3042;
constexpr int kSearchByForms = 0;   // Dic_SearchKeywordW: the keyword as it stands
constexpr int kSearchByMode = 1;    // ... by the dictionary's own search mode

bool IsHiragana(WCHAR c) { return (c >= 0x3041 && c <= 0x309E) || (c >= 0x30FC && c <= 0x30FE); }

bool Stopped(int status) {
  return status == DRM_STATUS_STOPPED || status == DRM_STATUS_NOT_FOUND || status == DRM_STATUS_OFF;
}

bool Hit(int position) { return position != 0 && position != -1; }

// Composition text of the clauses [from, to) counted from the focused one.
std::u16string ClauseText(const CConvertEngine* ce, int from, int to) {
  const int start = ce->pMentionStopTbl[from], end = ce->pMentionStopTbl[to];
  const long front = ce->pMentionString - ce->MentionString;
  if (start < 0 || end < start || front + end > kMentionBytes) return {};
  return std::u16string(reinterpret_cast<const char16_t*>(ce->pMentionString + start),
                        (end - start) / 2);
}

// Characters of clause j's ancillary part in the composition: its notation
// beyond the stem.
int ClauseEnding(const CConvertEngine* ce, int j) {
  const int bytes = ce->pMentionStopTbl[j + 1] - ce->pMentionStopTbl[j];
  return std::max(0, bytes - ce->pWordInfo[j].WordHyoLen) / 2;
}

}  // namespace

bool CManager::GetDrmSpan(unsigned slot, int join, DrmSpan* span) {
  CConvertEngine* ce = m_pConvertEngine;
  *span = DrmSpan();
  if (ce == nullptr || ce->pKanaString == nullptr || ce->pMentionString == nullptr) return false;
  if (m_editState == kEditReading) {
    WCHAR reading[2 * CE_MAX_KANA + 2];
    int units = 0;
    ce->inhyget_w(0, ce->CurKanaLen, reading, &units);
    span->text.assign(reinterpret_cast<const char16_t*>(reading), std::max(0, units));
    span->stem = static_cast<int>(span->text.size());
    return true;
  }
  if (join < 1 || join > ce->CurBunsetuNum || join > CE_MAX_BUNSETU) return false;
  if (m_editState == kEditCandidateList) {
    if (slot >= m_kohoCount || ce->KohoTable == nullptr ||
        static_cast<int>(slot) >= ce->KohoCount) {
      return false;
    }
    // The candidate's word, read no further than the text buffer's end.
    const HTBL& row = ce->KohoTable[slot];
    const int word = std::max(0, std::min<int>(row.WordHyoLen, ce->KohoBufMax - row.HyokiPos) / 2);
    span->text.assign(reinterpret_cast<const char16_t*>(ce->KohoBuf + row.HyokiPos), word);
    int ending = 0;
    if (slot == m_kohoCurrent) {
      // The candidate stands in the composition: its ancillary part is what
      // follows the word there.
      const std::u16string clause = ClauseText(ce, 0, 1);
      if (static_cast<int>(clause.size()) > word) {
        span->text += clause.substr(word);
        ending = static_cast<int>(clause.size()) - word;
      }
    } else {
      // Another candidate: the kana of the reading its word leaves.
      const int clauseEnd = ce->pKanaStopTbl[1];
      const int from = std::max(0, clauseEnd - row.FuzoYomiLen);
      WCHAR kana[2 * CE_MAX_KANA + 2];
      ending = clauseEnd > from && clauseEnd <= CE_MAX_KANA
                   ? ce->hkcvt_w(1, ce->pKanaString + from, clauseEnd - from, kana)
                   : 0;
      span->text.append(reinterpret_cast<const char16_t*>(kana), ending);
      span->readStart = word;
      span->readLen = ending;
    }
    if (join > 1) {
      span->text += ClauseText(ce, 1, join);
      ending = ClauseEnding(ce, join - 1);
    }
    span->ending = std::min(ending, static_cast<int>(span->text.size()));
    span->stem = static_cast<int>(span->text.size()) - span->ending;
    return true;
  }
  span->text = ClauseText(ce, 0, join);
  span->ending = std::min(ClauseEnding(ce, join - 1), static_cast<int>(span->text.size()));
  span->stem = static_cast<int>(span->text.size()) - span->ending;
  return true;
}

int CManager::checkKeyword(unsigned slot, int length, const WCHAR* keyword, WCHAR* half,
                           WCHAR* full, int join) {
  if (m_pDrmIF == nullptr || m_pDrmIF->GetSearchStatus() == DRM_STATUS_OFF) return -1;
  DrmSpan span;
  if (keyword != nullptr) {
    span.text = reinterpret_cast<const char16_t*>(keyword);
  } else if (!GetDrmSpan(slot, join, &span)) {
    // No text: nothing is English or hiragana.
    if (half != nullptr) half[0] = 0;
    if (full != nullptr) full[0] = 0;
    return 1;
  }
  const int n = length < 0 ? static_cast<int>(span.text.size())
                           : std::min(length, static_cast<int>(span.text.size()));
  const bool outputs = half != nullptr || full != nullptr;
  bool english = m_pDrmIF->CheckEnglishDicStatus(DRM_ENGLISH_ASCII) != 0;
  bool hiragana = true;
  int written = 0;
  for (int i = 0; i < n; ++i) {
    WCHAR e = span.text[i];
    // Kana that another candidate only borrows from the reading do not
    // make it English.
    if (i >= span.readStart && i < span.readStart + span.readLen) e = kHiraganaA;
    const WCHAR d = static_cast<WCHAR>(UCSZenToUCSHan(e, keyword != nullptr ? 1 : 0, 0) & 0xFFFF);
    if (english && d >= 32 && d <= 126) {
      if (half != nullptr) half[written] = d;
      if (full != nullptr) full[written] = UCSHanToUCSZen(e, 0, 0);
      ++written;
    } else {
      english = false;
    }
    if (!IsHiragana(e)) hiragana = false;
    if (outputs && Stopped(m_pDrmIF->GetSearchStatus())) return -1;
  }
  if (half != nullptr) half[written] = 0;
  if (full != nullptr) full[written] = 0;
  return (english ? 0 : 1) | (hiragana ? 2 : 0);
}

int CManager::searchKeyword(CDrmEngine* engine, unsigned slot, const WCHAR* keyword, DWORD info,
                            int join, int* exact) {
  if (engine == nullptr) return -1;
  DrmSpan span;
  if (keyword != nullptr) {
    span.text = reinterpret_cast<const char16_t*>(keyword);
    span.stem = static_cast<int>(span.text.size());
  } else if (!GetDrmSpan(slot, join, &span)) {
    return -1;
  }
  const int stem = span.stem, ending = span.ending, whole = stem + ending;
  const int most = engine->GetKeywordMaxLen();
  if (stem <= 0 || stem > most || ending < 0 || ending > most || whole > most) return -1;

  std::vector<WCHAR> half(whole + 1), full(whole + 1);
  const int kind = checkKeyword(slot, whole, keyword, half.data(), full.data(), join);
  if (kind < 0) return 0;
  const bool english = (kind & 1) == 0, hiragana = (kind & 2) != 0;

  int error = 0;
  engine->OpenDic(nullptr, &error);
  bool skip = false;
  if (m_decHisReplicaFlg && (m_decHisApplyMode == 1 || m_decHisApplyMode == 2) &&
      engine->CheckTargetAdd(1) == 0) {
    skip = true;
  } else if (info & DRM_INFO_CLASS_A) {
    skip = engine->CheckTargetAdd(2) == 0;
  } else if (info & DRM_INFO_CLASS_B) {
    skip = engine->CheckTargetAdd(8) == 0;
  } else if (info & DRM_INFO_CLASS_C) {
    skip = engine->CheckTargetAdd(16) == 0;
  }
  if (skip) {
    engine->CloseDic(0);
    return -1;
  }

  // One attempt: the text as it stands, then its English base forms, then
  // the dictionary's own search mode.
  auto attempt = [&](const WCHAR* text) {
    engine->Dic_SetCurrentIndex(0);
    // An English list answers a word it lacks with its nearest entry; that
    // is no hit here, or the base forms below would never be tried and an
    // unrelated entry would be shown. Japanese look-ups are exact: their
    // hits are taken as they come.
    int found = engine->Dic_SearchKeywordW(text, kSearchByForms);
    if (english && Hit(found) && !holdsKeyword(engine, text, found)) found = -1;
    if (!Hit(found)) {
      if (isHankakuAlphabet(text)) {
        found = searchOriginalForm(engine, text, 0);
      } else if (isZenkakuAlphabet(text)) {
        found = searchOriginalForm(engine, text, 1);
      }
    }
    if (!Hit(found) && engine->GetSearchMode() != 0) {
      found = engine->Dic_SearchKeywordW(text, kSearchByMode);
    }
    return found;
  };

  if (!english) {
    if (engine->CheckTargetAdd(4) == 0 && hiragana) return -1;
    // Conjugation classes come from the slot, or with several clauses from
    // the last clause's own record.
    DWORD classes = info;
    if (keyword == nullptr && join > 1 && m_editState != kEditReading) {
      const HTBL2& last = m_pConvertEngine->pWordInfo[join - 1];
      classes = DrmSearchInfoWord(last.FuzoYomiLen, last.TangoNo, last.HinsiInfo);
    }
    std::u16string text = span.text.substr(0, whole);
    int found = attempt(reinterpret_cast<const WCHAR*>(text.c_str()));
    const std::u16string stemText = span.text.substr(0, stem);
    if (classes & DRM_INFO_INFLECTED) {
      for (int bit = 0; bit < kGobiCount && !Hit(found); ++bit) {
        if (!(classes & (1u << bit))) continue;
        text = stemText + reinterpret_cast<const char16_t*>(g_cwzGobi[bit]);
        found = attempt(reinterpret_cast<const WCHAR*>(text.c_str()));
      }
    } else if (!Hit(found) && ending != 0) {
      found = attempt(reinterpret_cast<const WCHAR*>(stemText.c_str()));
    }
    return Hit(found) ? found : -1;
  }

  if (exact != nullptr) *exact = 0;
  // An English hit is exact when the text as typed is the dictionary's key.
  const std::u16string typed = span.text.substr(0, whole);
  const WCHAR* typedText = reinterpret_cast<const WCHAR*>(typed.c_str());
  const auto check = [&](int found) {
    if (exact != nullptr) *exact = Hit(found) && engine->Dic_IsKeywordExactW(typedText) ? 1 : 0;
    return found;
  };
  int found = check(attempt(half.data()));
  if (!Hit(found)) found = check(attempt(full.data()));
  if (!Hit(found)) {
    // Letter-case variants of the stem's forms.
    std::vector<WCHAR> halfStem(half.begin(), half.begin() + std::min(stem, whole));
    std::vector<WCHAR> fullStem(full.begin(), full.begin() + std::min(stem, whole));
    halfStem.push_back(0);
    fullStem.push_back(0);
    std::vector<WCHAR> variant(whole + 1);
    int step = 0;
    while (!Hit(found) &&
           generateEngKeyword(halfStem.data(), fullStem.data(), variant.data(), &step)) {
      found = check(attempt(variant.data()));
    }
  }
  return Hit(found) ? found : -1;
}

int CManager::getSelectKoho(unsigned slot, WCHAR* out, DWORD /*info*/, int join) {
  if (out == nullptr) return 0;
  out[0] = 0;
  DrmSpan span;
  if (!GetDrmSpan(slot, join, &span)) return 0;
  std::u16string keyword = span.text.substr(0, span.stem + span.ending);
  CConvertEngine* ce = m_pConvertEngine;
  if (m_editState == kEditCandidateList && m_assocShown && m_pAssociateDataMgr != nullptr) {
    CAssociateData data = {};
    const HTBL& row = ce->KohoTable[slot];
    if (m_pAssociateDataMgr->GetData(static_cast<unsigned long>(row.AssocKohoNo), data) &&
        data.pWide != nullptr) {
      keyword.clear();
      for (int i = 0; data.pWide[i] != 0 && i <= kDisplayKeywordMax; ++i) keyword += data.pWide[i];
    }
  }
  const int n = static_cast<int>(keyword.size());
  if (n < 1 || n > kDisplayKeywordMax) return 0;
  std::memcpy(out, keyword.data(), n * sizeof(WCHAR));
  out[n] = 0;
  return n;
}
