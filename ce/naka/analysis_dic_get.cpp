// CAnalysis: the lookup driver DicGet, the notation-checked lookups and
// the comment prefix.
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/bunmyaku.h"
#include "ce/naka/cmnt_kind.h"
#include "common/hinsi_view.h"
#include "common/text_units.h"
#include "platform/mstring.h"

namespace {

constexpr WCHAR kTab = 0x0009;
constexpr WCHAR kCmntMark = 0x007F;  // begins a comment text that carries its own kind
constexpr WCHAR kSemicolon = 0x003B;
constexpr WCHAR kComma = 0x002C;

// Lookup modes.
enum : short {
  kModeHinsi = 1,
  kModeHyokiMax = 2,
  kModeFirstWord = 6,
  kModeNochkStart = 7,
  kModeNochkNext = 8,
  kModeKakari = 9,
  kModeHyoki = 10,
  kModeReplace = 11,
  kModeKugiri = 12,
  kModeCatExt = 13,
  kModeReplaceList = 14,
};

bool SameUnits(const WCHAR* a, int na, const WCHAR* b, int nb) {
  return na == nb && (na == 0 || std::memcmp(a, b, na * sizeof(WCHAR)) == 0);
}

}  // namespace

int CAnalysis::DicGet() {
  switch (m_nLookMode) {
    case kModeHinsi:
      return DicGetHinsi();
    case kModeHyokiMax:
    case kModeHyoki:
    case kModeReplace:
    case kModeReplaceList:
      return DicGetHyoki();
    case kModeFirstWord:
      return DicGetFirstWord();
    case kModeNochkStart:
      m_nNochkPhase = 0;
      m_bNochkEnd = 0;
      return DicGetHyokiNochk();
    case kModeNochkNext:
      return m_bNochkEnd ? -1 : DicGetHyokiNochk();
    case kModeKakari:
      return DicGetKakari();
    case kModeKugiri:
    case kModeCatExt:
      return DicGetKugiri();
    default:
      return -1;
  }
}

// Mode 1: the parts of speech of every word of the span, in the
// dictionaries and in the automatic registration store.
int CAnalysis::DicGetHinsi() {
  std::memset(m_byLookHin, 0, sizeof m_byLookHin);
  BYTE info[kWordInfoLen] = {};
  tagDICGET get{};
  get.pYomi = m_szLookYomi;
  get.pWordInfo = info;
  if (!GetHinsi(&get)) return -1;
  int answer = -1;
  if (get.nResult == DICGET_FOUND) {
    for (int b = 12; b <= 16; ++b) m_byLookHin[b] |= info[b];
    m_byLookHin[10] = info[10];
    m_byLookHin[11] = 0xFF;
    m_nGokanLen = static_cast<SHORT>(get.nGokanLen);
    answer = 1;
  } else if (get.nResult == DICGET_PREFIX) {
    answer = 0;
  }
  if (!GetAutoHinsi(&get)) return -1;
  if (get.nResult == DICGET_FOUND) {
    for (int b = 12; b <= 16; ++b) m_byLookHin[b] |= info[b];
    m_byLookHin[10] &= info[10];
    m_nGokanLen = static_cast<SHORT>(get.nGokanLen);
    answer = 1;
  } else if (answer == -1 && get.nResult == DICGET_PREFIX) {
    answer = 0;
  }
  if (m_pEngine != nullptr && m_pEngine->HenMode == 1 && (info[13] & 0xC0) != 0) m_nGokanLen = 0;
  return answer;
}

// Mode 6: the first word of the span, whatever its part of speech.
int CAnalysis::DicGetFirstWord() {
  BYTE filter[kKkrHinLen];
  std::memset(filter, 0xFF, sizeof filter);
  BYTE info[kWordInfoLen] = {};
  tagDICGET get{};
  get.pYomi = m_szLookYomi;
  get.pHinsi = filter;
  get.pwzHyoki = m_wzHyoki;
  get.pWordInfo = info;
  if (!GetFirst(&get, nullptr)) return -1;
  return get.nResult == DICGET_FOUND ? 1 : -1;
}

// Mode 9: the dependency information of the span.
int CAnalysis::DicGetKakari() {
  if (m_pEngine != nullptr && m_pEngine->HenMode == 1) return -1;
  BYTE info[kWordInfoLen] = {};
  tagDICGET get{};
  get.pYomi = m_szLookYomi;
  get.pWordInfo = info;
  if (!GetKakari(&get, static_cast<WORD>(m_nKakariNo)) || get.nResult != DICGET_FOUND) return -1;
  std::memset(m_byWordInfo, 0, kHinVecLen);
  m_byWordInfo[3] = static_cast<BYTE>(info[0] & 0xC8);
  for (int k = 0; k < 4; ++k) m_byWordInfo[13 + k] = info[1 + k];
  m_byWordInfo[17] = info[5];
  m_byWordInfo[18] = info[6];
  return 1;
}

// Modes 12 and 13: the segmentation or the category extension information
// of the current word.
int CAnalysis::DicGetKugiri() {
  BYTE info[kWordInfoLen] = {};
  tagDICGET get{};
  get.pYomi = m_szLookYomi;
  get.pHinsi = m_byKkrHin;
  get.dwInfo = m_dwWordInfo;
  get.pwzHyoki = m_wzHyoki;
  get.pWordInfo = info;
  const int ok = m_nLookMode == kModeKugiri ? GetKugiriInfo(&get, &m_byKugiriInfo)
                                            : GetCatExtInfo(&get, &m_byCatExtInfo);
  if (!ok || get.nResult != DICGET_FOUND) return -1;
  std::memcpy(m_byWordInfo, info, sizeof m_byWordInfo);
  m_nHyokiLen = static_cast<SHORT>(get.nHyokiLen);
  m_dwWordInfo = get.dwInfo;
  return 1;
}

// Modes 2, 10, 11 and 14: the first word of the span whose notation fits
// the mode and whose part of speech fits the dependency filter, from the
// automatic registration store or the dictionaries, whichever has the
// higher priority.
int CAnalysis::DicGetHyoki() {
  const bool compound = m_pEngine != nullptr && m_pEngine->HenMode == 1;
  const int passes = compound ? 2 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    // In the compound-word mode a first loose pass takes any word whose
    // proper-noun kind fits; the part of speech is not tested.
    const bool loose = passes == 2 && pass == 0;
    BYTE filter[kKkrHinLen] = {};
    if (loose) {
      const short sub = m_pEngine->FukugougoTransKind;
      const BYTE mask = sub == 1 ? 0xE0 : sub == 2 ? 0x10 : 0xFE;
      filter[12] = static_cast<BYTE>(HinsiView(m_byKkrHin).ProperKind() & mask);
    } else {
      std::memcpy(filter, m_byKkrHin, kHinVecLen);
    }

    // The automatic registration store.
    BYTE autoImi[kImiMax] = {};
    BYTE autoInfo[kWordInfoLen] = {};
    WCHAR autoHyoki[kHyokiUnits] = {};
    tagDICGET store{};
    store.pYomi = m_szLookYomi;
    store.pHinsi = filter;
    store.pwzHyoki = autoHyoki;
    store.pWordInfo = autoInfo;
    tagIMIGET storeImi{};
    storeImi.pImi = autoImi;
    storeImi.dwImiSize = kImiMax;
    storeImi.pImi2 = m_WordData.pData;
    storeImi.dwImi2Size = 0;
    if (!GetAutoFirst(&store, &storeImi)) return -1;
    bool storeFound = false;
    while (store.nResult == DICGET_FOUND) {
      std::memcpy(m_byWordInfo, autoInfo, sizeof m_byWordInfo);
      m_byHyokiKind = static_cast<BYTE>(store.dwHinsiNo);
      if (DicGetHyokiMatch(&store) && (loose || HinMatch() != -1)) {
        storeFound = true;
        break;
      }
      storeImi.dwImiSize = kImiMax;
      storeImi.dwImi2Size = 0;
      if (!GetAutoNext(&store, &storeImi)) return -1;
    }

    // The dictionaries: the first word that fits, or where the filter asks
    // for a verbal noun's use with する, the one likeliest with it.
    const int take = loose || !(HinsiView(filter).VerbClass() & hinbit::kSahenVerb)
                         ? 0
                         : LikeliestWithSuru(filter);
    if (take < 0) return -1;
    int fitting = 0;
    BYTE info[kWordInfoLen] = {};
    tagDICGET dic;
    tagIMIGET imi;
    BeginDicWalk(filter, info, &dic, &imi);
    if (!GetFirst(&dic, &imi)) return -1;
    bool dicFound = false;
    while (dic.nResult == DICGET_FOUND) {
      std::memcpy(m_byWordInfo, info, sizeof m_byWordInfo);
      m_byHyokiKind = static_cast<BYTE>(dic.dwHinsiNo);
      if (DicGetHyokiMatch(&dic) && (loose || HinMatch() != -1) && fitting++ == take) {
        m_dwWordInfo = dic.dwInfo;
        m_nImiCount = static_cast<LONG>(imi.dwImiSize);
        m_nHyokiLen = static_cast<SHORT>(dic.nHyokiLen);
        m_WordData.DataLen = static_cast<short>(imi.dwImi2Size);
        m_dwWordPriority = dic.dwTimeInfo;
        dicFound = true;
        break;
      }
      if (!NextDicWord(&dic, &imi)) return -1;
    }

    if (storeFound && (!dicFound || dic.dwTimeInfo < store.dwTimeInfo)) {
      m_dwWordInfo = store.dwInfo;
      const int n = quibtext::UnitLength(autoHyoki, kHyokiMax);
      std::memcpy(m_wzHyoki, autoHyoki, n * sizeof(WCHAR));
      m_wzHyoki[n] = 0;
      m_nHyokiLen = static_cast<SHORT>(n);
      // The store word's meaning codes go with its count.
      m_nImiCount = static_cast<LONG>(storeImi.dwImiSize);
      std::memcpy(m_abyImi, autoImi, sizeof m_abyImi);
      m_WordData.clear();
      m_dwWordPriority = store.dwTimeInfo;
      std::memcpy(m_byWordInfo, autoInfo, sizeof m_byWordInfo);
      m_byHyokiKind = static_cast<BYTE>(store.dwHinsiNo);
      return 1;
    }
    if (dicFound) return 1;
  }
  return -1;
}

// The place, among the dictionaries' words of the span that fit the
// filter, of the one the analyser reads with する: the word with the
// lowest する cost byte (the likeliest with する), the first of a tie. The
// first word leads as it stands where the user chose it (it carries a
// time stamp) or where it carries no する cost byte (a user's word, or a
// verb of the する row); a later word without one is passed over. -1 when
// a lookup fails.
int CAnalysis::LikeliestWithSuru(BYTE* filter) {
  BYTE info[kWordInfoLen] = {};
  tagDICGET dic;
  tagIMIGET imi;
  BeginDicWalk(filter, info, &dic, &imi);
  if (!GetFirst(&dic, &imi)) return -1;
  int fitting = 0, best = 0;
  BYTE bestCost = 0;
  while (dic.nResult == DICGET_FOUND) {
    std::memcpy(m_byWordInfo, info, sizeof m_byWordInfo);
    m_byHyokiKind = static_cast<BYTE>(dic.dwHinsiNo);
    if (DicGetHyokiMatch(&dic) && HinMatch() != -1) {
      m_WordData.DataLen = static_cast<short>(imi.dwImi2Size);
      BYTE cost = 0;
      if (!CBunmyaku::BunDicGetSuruCost(m_WordData, &cost)) cost = 0;
      if (fitting == 0) {
        if (dic.dwTimeInfo != 0 || cost == 0) return 0;
        bestCost = cost;
      } else if (cost != 0 && cost < bestCost) {
        best = fitting;
        bestCost = cost;
      }
      ++fitting;
    }
    if (!NextDicWord(&dic, &imi)) return -1;
  }
  return best;
}

// A walk of the dictionaries' words of the looked-up span, read into the
// analyser's notation, meaning and word-data buffers.
void CAnalysis::BeginDicWalk(BYTE* filter, BYTE* info, tagDICGET* dic, tagIMIGET* imi) {
  *dic = tagDICGET{};
  dic->pYomi = m_szLookYomi;
  dic->pHinsi = filter;
  dic->pwzHyoki = m_wzHyoki;
  dic->pWordInfo = info;
  *imi = tagIMIGET{};
  imi->pImi = m_abyImi;
  imi->dwImiSize = kImiMax;
  imi->pImi2 = m_WordData.pData;
  imi->dwImi2Size = static_cast<DWORD>(m_WordData.BufSize);
}

// The walk's next word, the buffers' room given back first.
bool CAnalysis::NextDicWord(tagDICGET* dic, tagIMIGET* imi) {
  imi->dwImiSize = kImiMax;
  imi->dwImi2Size = static_cast<DWORD>(m_WordData.BufSize);
  return GetNext(dic, imi) != 0;
}

// Modes 7 and 8: the next word of the span whose notation fits the mode,
// one per call: the store's words first, then the dictionaries'.
int CAnalysis::DicGetHyokiNochk() {
  BYTE filter[kKkrHinLen];
  std::memset(filter, 0xFF, sizeof filter);
  BYTE info[kWordInfoLen] = {};
  tagDICGET get;
  tagIMIGET imi;
  BeginDicWalk(filter, info, &get, &imi);
  auto request = [&](int (CAnalysis::*call)(tagDICGET*, tagIMIGET*)) {
    imi.dwImiSize = kImiMax;
    imi.dwImi2Size = static_cast<DWORD>(m_WordData.BufSize);
    if ((this->*call)(&get, &imi)) return true;
    m_bNochkEnd = 1;
    return false;
  };
  auto accept = [&]() {
    if (!DicGetHyokiMatch(&get)) return false;
    SetGetHyokiResult(&get, &imi);
    return true;
  };

  if (m_nNochkPhase == 0) {
    if (!request(&CAnalysis::GetAutoFirst)) return -1;
    if (get.nResult == DICGET_FOUND) {
      m_nNochkPhase = 1;
      if (accept()) return 1;
    } else {
      m_nNochkPhase = 2;
    }
  }
  if (m_nNochkPhase == 1) {
    for (;;) {
      if (!request(&CAnalysis::GetAutoNext)) return -1;
      if (get.nResult != DICGET_FOUND) break;
      if (accept()) return 1;
    }
    m_nNochkPhase = 2;
  }
  if (m_nNochkPhase == 2) {
    if (!request(&CAnalysis::GetFirst)) return -1;
    m_nNochkPhase = 3;
    if (get.nResult != DICGET_FOUND) return -1;
    if (accept()) return 1;
  }
  for (;;) {
    if (!request(&CAnalysis::GetNext)) return -1;
    if (get.nResult != DICGET_FOUND) return -1;
    if (accept()) return 1;
  }
}

void CAnalysis::SetGetHyokiResult(const tagDICGET* get, const tagIMIGET* imi) {
  m_dwWordInfo = get->dwInfo;
  m_nImiCount = static_cast<LONG>(imi->dwImiSize);
  m_nHyokiLen = static_cast<SHORT>(get->nHyokiLen);
  m_WordData.DataLen = static_cast<short>(imi->dwImi2Size);
  m_dwWordPriority = get->dwTimeInfo;
  if (get->pWordInfo != nullptr) std::memcpy(m_byWordInfo, get->pWordInfo, sizeof m_byWordInfo);
  m_byHyokiKind = static_cast<BYTE>(get->dwHinsiNo);
}

// ---- Notation tests ---------------------------------------------------------

int CAnalysis::IsHyokiRefused(const tagDICGET* get) {
  const CConvertEngine* ce = m_pEngine;
  if (ce == nullptr) return 0;
  if (ce->GetKouseiEnvDepCharMode() == 4 && ce->GetKouseiEnvDepCharKind() != 0 &&
      ChkCharCode(get))
    return 1;
  return ce->IsStopKohoByNonPrintStd(get->pwzHyoki, static_cast<short>(get->nHyokiLen), 0,
                                     get->pWordInfo)
             ? 1
             : 0;
}

int CAnalysis::DicGetHyokiMatch(const tagDICGET* get) {
  if (IsHyokiRefused(get)) return 0;
  switch (m_nLookMode) {
    case kModeHyokiMax:
      return static_cast<int>(get->nHyokiLen) <= m_nHyokiMax && get->nHyokiLen <= kHyokiMax ? 1 : 0;
    case kModeHyoki:
      return HyokiMatch(get);
    case kModeReplace:
      return HyokiMatchReplace(get);
    case kModeReplaceList:
      return HyokiMatchReplace2(get);
    default:
      return 1;
  }
}

int CAnalysis::HyokiMatch(const tagDICGET* get) {
  const CConvertEngine* ce = m_pEngine;
  if (ce == nullptr || ce->m_bHyokiChkInhibit) return 0;
  if (ce->GetKouseiRanukiMode() == 2 && ce->m_bHyokiTargetOne) {
    return get->pWordInfo != nullptr && (get->pWordInfo[3] & 0x01) != 0 && get->nHyokiLen > 0 &&
                   get->pwzHyoki[0] == ce->m_wzHyokiTarget[0]
               ? 1
               : 0;
  }
  const int units = ce->m_nHyokiTargetLen / static_cast<int>(sizeof(WCHAR));
  return CmpDicHyoki(get, ce->m_wzHyokiTarget, units < kHyokiUnits ? units : kHyokiMax);
}

int CAnalysis::CmpDicHyoki(const tagDICGET* get, const WCHAR* target, int targetLen) {
  const WCHAR* hyoki = get->pwzHyoki;
  int n = static_cast<int>(get->nHyokiLen);
  WCHAR unified[kHyokiUnits];
  const CConvertEngine* ce = m_pEngine;
  const BYTE* info = get->pWordInfo;
  if (ce != nullptr && ce->ZnhnHykMode != 0 && info != nullptr && (info[6] & 0x20) == 0 &&
      ((info[7] & 0x1F) == 0 || ce->m_bZnhnUnityAll != 0)) {
    short unifiedLen = 0;
    if (n <= kHyokiMax && ce->UCSZenOrHanUnityString(hyoki, static_cast<short>(n), unified,
                                                     &unifiedLen, kHyokiMax, 1) >= 0) {
      hyoki = unified;
      n = unifiedLen;
    }
  }
  return SameUnits(hyoki, n, target, targetLen) ? 1 : 0;
}

int CAnalysis::HyokiMatchReplace(const tagDICGET* get) {
  const int n = quibtext::UnitLength(m_wzHyokiMatch, kHyokiUnits);
  return SameUnits(get->pwzHyoki, static_cast<int>(get->nHyokiLen), m_wzHyokiMatch, n) ? 1 : 0;
}

int CAnalysis::HyokiMatchReplace2(const tagDICGET* get) {
  const int listLen = quibtext::UnitLength(m_wzHyokiMatch, kHyokiUnits + 1);
  const int n = static_cast<int>(get->nHyokiLen);
  const int patternLen = n + 2;
  if (n > kHyokiMax || listLen < patternLen) return 0;
  WCHAR pattern[kHyokiUnits + 2];
  pattern[0] = kTab;
  std::memcpy(pattern + 1, get->pwzHyoki, n * sizeof(WCHAR));
  pattern[n + 1] = kTab;
  for (int at = 0; at + patternLen <= listLen; ++at) {
    if (std::memcmp(m_wzHyokiMatch + at, pattern, patternLen * sizeof(WCHAR)) == 0) return 1;
  }
  return 0;
}

// ---- Comment texts ------------------------------------------------------------

WORD CAnalysis::__atoi__(const WCHAR* text, short* count) {
  WORD value = 0;
  short digits = 0;
  while (text[digits] >= u'0' && text[digits] <= u'9') {
    value = static_cast<WORD>(value * 10 + (text[digits] - u'0'));
    ++digits;
  }
  if (count != nullptr) *count = digits;
  return value;
}

// A user comment (kinds 254 and 255) whose text begins with 0x7F names
// its own kind: "0x7F n;text" makes kind n (1 to 16) with the text after
// the semicolon, "0x7F 0x7F n;text" kind 128 + n (n 1 to 4). A kind-6
// text holds two numbers "a,b", kept as two units.
void CAnalysis::ParseCmntPrefix(tagCMNTGET* cmnt) {
  if ((cmnt->wKind != CMNT_USER1 && cmnt->wKind != CMNT_USER2) || cmnt->wzCmnt[0] != kCmntMark) return;
  WCHAR* text = cmnt->wzCmnt;
  text[kCmntTextUnits - 1] = 0;  // a text always ends within its area
  auto keepFrom = [text](int from) {
    const int n = mstrlen_w(text + from);
    std::memmove(text, text + from, (n + 1) * sizeof(WCHAR));
  };
  short digits = 0;
  const WORD kind = __atoi__(text + 1, &digits);
  if (digits > 0 && kind >= 1 && kind <= 16) {
    cmnt->wKind = kind;
    cmnt->dwMark = 0;
    if (text[1 + digits] == kSemicolon) keepFrom(2 + digits);
    if (kind == 6) {
      // "a,b", a possibly empty. Without a comma there is no second number
      // either: both are 0.
      WORD first = 0, second = 0;
      const WCHAR* comma = mstrchr_w(text, kComma);
      if (comma != nullptr) {
        first = __atoi__(text, nullptr);
        second = __atoi__(comma + 1, nullptr);
      }
      text[0] = first;
      text[1] = second;
      text[2] = 0;
    }
    return;
  }
  if (text[1] == kCmntMark) {
    const WORD n = __atoi__(text + 2, &digits);
    if (digits > 0 && n >= 1 && n <= 4 && text[2 + digits] == kSemicolon) {
      cmnt->wKind = static_cast<WORD>(128 + n);
      cmnt->dwMark = 0;
      keepFrom(3 + digits);
    }
  }
}
