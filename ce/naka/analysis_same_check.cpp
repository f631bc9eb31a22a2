// CAnalysis: the duplicate check of the candidate writer and the width
// variants of a notation. Two candidates are the same when their display
// texts (notation and the hiragana of the uncovered tail) are equal,
// however the reading is split between word and tail; the check then keeps
// the better information in the entry already listed.
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/koho_text.h"
#include "ce/naka/yomi_kana.h"
#include "common/hinsi_view.h"
#include "platform/core/ucs_unity.h"

using namespace kohotext;
using namespace yomi;

namespace {

constexpr int kWorkUnits = 102;  // a display text and its terminator, with room

// Appends a zero-terminated byte list to set while it stays within 39 bytes.
void AddSymbols(unsigned char* set, const unsigned char* more) {
  const size_t have = std::strlen(reinterpret_cast<char*>(set));
  const size_t add = std::strlen(reinterpret_cast<const char*>(more));
  if (have + add > 39) return;
  std::memcpy(set + have, more, add + 1);
}

bool SurrogatePairFirst(const WCHAR* s, int n) {
  return n > 1 && s[0] >= 0xD800 && s[0] <= 0xDBFF && s[1] >= 0xDC00 && s[1] <= 0xDFFF;
}

}  // namespace

short CAnalysis::SameCheck(short len, int report, int sub, short* pos, short* subPos) {
  WCHAR entryText[kWorkUnits];
  WCHAR newText[kWorkUnits];
  return SameCheckSub(entryText, newText, len, report, sub, pos, subPos);
}

short CAnalysis::SameCheckSub(WCHAR* entryText, WCHAR* newText, short len, int report, int sub,
                              short* pos, short* subPos) {
  CConvertEngine* ce = m_pEngine;
  const DWORD flags0 = m_dwWordInfo;
  m_nKohoExtra = 0;
  const unsigned char* clause = KohoYomi();
  if (ce == nullptr || clause == nullptr || m_nYomiLen < 0 || m_nYomiLen > kLookYomiRoom - 1)
    return 1;

  if (MaxTest(m_nHyokiLen, m_nKohoCur, clause) == -1) return -1;
  // The converted text ends at 200 bytes: a surrogate pair cannot start at
  // byte 198.
  if (ce->PreMentionLen == 198 && SurrogatePairFirst(m_wzHyoki, m_nHyokiLen)) return -1;

  const short n = ce->KohoCount;
  const short main = sub && pos != nullptr ? *pos : 0;
  const int units = m_nHyokiLen;

  // A sub-candidate that repeats the current candidate: entry 0 stands for
  // it, and its main candidate comes right behind.
  if (sub && n > 0) {
    const HTBL& e0 = ce->KohoTable[0];
    WCHAR first[kHyokiUnits];
    const bool same = IsSub(e0) &&
                      (e0.TangoNo & kRunningNumber) == (m_dwWordInfo & kRunningNumber) &&
                      e0.WordHyoLen == 2 * units && e0.HyokiPos == 0;
    if (same) ReadUnits(ce->KohoBuf, units, first);
    if (same && std::memcmp(first, m_wzHyoki, sizeof(WCHAR) * units) == 0) {
      if (subPos != nullptr) *subPos = 0;
      if (pos != nullptr && *pos > 1) {
        moveKoho(static_cast<unsigned short>(*pos), 1);
        *pos = 1;
      }
      return 0;
    }
  }

  // The new display text: the notation as the writer will store it, then
  // the hiragana of the tail.
  BYTE info[kAnsHinVecLen];
  WordInfo20(info);
  std::memcpy(newText, m_wzHyoki, sizeof(WCHAR) * units);
  short newUnits = static_cast<short>(units);
  {
    DWORD remadeInfo = m_dwWordInfo;
    const DWORD flags = m_dwWordInfo | (sub ? kSubKoho : 0);
    if (ce->ZnhnUnityStage != 4 && !((flags & 0x20000000) && (flags & kRunningNumber) <= 6) &&
        SepUniChkRemakeZenHanHyoki(newText, newUnits, flags, info, sub, KohoYomiAtr(), m_nYomiLen))
      SepUniRemakeZnhnHyoki(newText, &newUnits, &remadeInfo);
  }
  const short newHyoki = newUnits;
  const int tail = m_nYomiLen - len;
  if (tail > 0 && newUnits < kHyokiMax) {
    int t = Yomi2Hyoki(clause + len, static_cast<unsigned short>(tail), newText + newUnits,
                       static_cast<unsigned short>(kHyokiMax - newUnits), 0, 1, nullptr);
    if (ce->GetCurrentKanaFilterMode() != 0) {
      int f = t;
      if (ce->FilterKanaString(newText + newUnits, t, &f, 1) != 0 && newUnits + f <= kHyokiMax)
        t = f;
    }
    newUnits = static_cast<short>(newUnits + t);
  }
  newText[newUnits] = 0;

  if (sub &&
      ce->IsExecBunsetuStr(newText, newHyoki, m_dwWordInfo | kSubKoho, ce->PreBunsetuNum, nullptr))
    return 1;

  for (short k = sub ? main : 0; k < n; ++k) {
    HTBL& e = ce->KohoTable[k];
    if (report && !sub && pos != nullptr) *pos = k;
    if (sub && k > main && !IsSub(e)) return 1;
    const int eUnits = e.WordHyoLen / 2;
    WCHAR eFirst = 0;
    if (eUnits > 0) ReadUnits(ce->KohoBuf + e.HyokiPos, 1, &eFirst);
    if (newHyoki != 0 && eUnits != 0 && eFirst != newText[0]) continue;

    const int T = e.FuzoYomiLen;
    if (!sub && !IsSub(e) && T != tail && eUnits == newHyoki) {
      ReadUnits(ce->KohoBuf + e.HyokiPos, eUnits, entryText);
      if (std::memcmp(entryText, newText, sizeof(WCHAR) * eUnits) == 0) {
        // The same notation with a different split of the reading.
        if (tail < T) {
          if (e.RowFlag < T - tail) e.RowFlag = static_cast<BYTE>(T - tail);
        } else if (m_nKohoExtra < tail - T) {
          m_nKohoExtra = static_cast<SHORT>(tail - T);
        }
      }
    }
    const int eLen = KohoDisplayText(e, entryText, true);
    if (eLen != newUnits || std::memcmp(entryText, newText, sizeof(WCHAR) * eLen) != 0) continue;

    // The same display text.
    if (m_dwWordInfo == kDerived) return 0;
    if (!sub && !report && (m_dwWordInfo & kRunningNumber) != 0 && (m_byWordInfo[7] & 0x0F) != 0 &&
        !((e.TangoNo & kDerived) && !(flags0 & kDerived)))
      return 0;
    // The same text split apart (時に as one word against 時 with に
    // behind it): the list shows the same characters and either commits
    // the same text, so the user would only see it twice. The one listed
    // first stays.
    if (!sub && !IsSub(e) && eUnits != newHyoki) return 0;
    if (eUnits != newHyoki) continue;

    // A true duplicate.
    if (sub) {
      if (k == main) return 0;
      if (!IsSub(e)) return 1;
      if (subPos != nullptr) *subPos = k;
      return 0;
    }
    if (IsSub(e)) continue;
    if (report) {
      if ((e.TangoNo & 0x8F700000) && !(flags0 & 0x8F700000)) e.TangoNo = flags0;
    } else {
      if (((e.TangoNo & 0x40000000) && !(flags0 & 0x40000000)) ||
          ((e.TangoNo & 0x80000000) && !(flags0 & 0x80000000)))
        e.TangoNo = flags0;
      bool refill = (e.TangoNo & kDerived) && !(flags0 & kDerived);
      const HTBL2* record = KohoClauseRecord(0);
      if (k != 0 && record != nullptr) {
        for (const BYTE bit : {0x08, 0x04}) {
          refill = refill || ((HinsiView(record->HinsiInfo).NounClass() & bit) &&
                              !(HinsiView(e.HinsiInfo).NounClass() & bit) && (m_byWordInfo[13] & bit));
        }
      }
      if (refill) {
        // The dictionary word takes the place of the derived candidate.
        e.TangoNo = flags0;
        WordInfo20(e.HinsiInfo);
        for (int b = 13; b <= 16; ++b) e.HinsiInfo[b] &= m_byKkrHin[b];
        e.TangoAttr = m_byHyokiKind;
        SetRowClassBytes(e, flags0);
      }
    }
    e.KohoInfo |= CConvertEngine::GetKohoInfo(m_dwWordInfo, info, 0);
    return 0;
  }
  return 1;
}

// ---- Width unification and variants -------------------------------------------

int CAnalysis::zenHanUnityHyoki(WCHAR* notation, short* len, short kind) {
  const CConvertEngine* ce = m_pEngine;
  if (ce == nullptr || ce->ZnhnHykMode == 0 || notation == nullptr || len == nullptr) return 1;
  WCHAR out[kHyokiUnits + 8];
  short outLen = 0;
  const int r = ce->UCSZenOrHanUnityString(notation, *len, out, &outLen, kHyokiMax, kind);
  if (r != 0) {
    std::memcpy(notation, out, sizeof(WCHAR) * outLen);
    notation[outLen] = 0;
    *len = outLen;
  }
  return r == -1 ? 0 : 1;
}

short CAnalysis::chkMakeZenHanHyoki(const WCHAR* notation, short len, DWORD flags, const BYTE* info,
                                    int sub, const unsigned char*, short, BYTE hyokiKind) {
  const CConvertEngine* ce = m_pEngine;
  if (ce == nullptr || info == nullptr) return 0;
  if ((flags & 0x20000000) || (info[6] & 0x20) || sub ||
      ce->IsExecBunsetuStr(notation, len, flags | (sub ? kSubKoho : 0), ce->PreBunsetuNum,
                           nullptr) ||
      ((info[14] & 0x08) && hyokiKind == 0x46))
    return 0;
  if (ce->m_bZnhnVariantAll) return 1;
  if ((info[7] & 0x1F) != 0) return ce->KohoZnhnAddUser != 0 && ce->GetKohoExtendMode() == 1;
  return 1;
}

int CAnalysis::makeZenHanHyoki(int full, WCHAR* notation, short* len) {
  const CConvertEngine* ce = m_pEngine;
  if (ce == nullptr || notation == nullptr || len == nullptr) return 0;
  DWORD cw = ce->KohoZnhnAddMode;
  if (cw == 0) return 0;
  const short stage = ce->ZnhnUnityStage;
  if (stage == 4) {
    // A variant of a notation with letters (or else digits) also turns its
    // digits (and its symbols) the way its letters (digits) go.
    if (SepUniIsIncluded(notation, *len, 1, nullptr, nullptr)) {
      cw = (cw & ~0x00030000u) | (cw & 0x300) << 8;
      cw = (cw & ~0x03000000u) | (cw & 0x300) << 16;
    } else if (SepUniIsIncluded(notation, *len, 2, nullptr, nullptr)) {
      cw = (cw & ~0x03000000u) | (cw & 0x30000) << 8;
    }
  }
  unsigned char set[CConvertEngine::kKigoSize + 1] = {};
  std::memcpy(set, full ? ce->ZnhnZenKigo : ce->ZnhnHanKigo, CConvertEngine::kKigoSize);
  set[CConvertEngine::kKigoMax] = 0;
  if (stage == 4) {
    AddSymbols(set, ce->ZnhnLrnKigo);
    AddSymbols(set, ce->ZnhnOtherKigo);
  } else if (stage == 2) {
    AddSymbols(set, full ? ce->ZnhnLrnKigoOther : ce->ZnhnLrnKigoLearned);
  }
  const bool unified = ce->ZnhnHykMode != 0;
  DWORD mask;
  bool useSet;
  if (full) {
    mask = 0x02000000 | (cw & 0x200) | (cw & 0x20000);
    if (!(unified && (ce->ZnhnHykType & 0x01))) mask |= cw & 0x02;
    useSet = (cw & 0x02000000) != 0;
  } else {
    mask = 0x01000000 | (cw & 0x100) | (cw & 0x10000);
    if (!(unified && (ce->ZnhnHykType & 0x02))) mask |= cw & 0x01;
    useSet = (cw & 0x01000000) != 0;
  }
  if (!useSet) set[0] = 0;
  if ((mask & 0x00FFFFFF) == 0 && set[0] == 0) return 0;
  static constexpr unsigned char kNone[] = "";
  WCHAR out[kHyokiUnits + 8];
  short outLen = 0;
  const int r = UCSZorHUnityString(notation, *len, out, &outLen, kHyokiMax, ce->ZenkakuCodeRule,
                                   mask, full ? kNone : set, full ? set : kNone);
  if (r != 1) return 0;
  if (unified && !zenHanUnityHyoki(out, &outLen, 0)) return 0;
  std::memcpy(notation, out, sizeof(WCHAR) * outLen);
  notation[outLen] = 0;
  *len = outLen;
  return 1;
}
