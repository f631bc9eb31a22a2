// CCmntString: reading the comment records of a clause's dictionary word
// after a conversion step, and the automatic substitution that a marked
// user comment asks for.
#include <algorithm>
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/bunsetu.h"
#include "ce/naka/cmnt_kind.h"
#include "ce/naka/cmnt_string.h"
#include "common/hinsi_view.h"
#include "common/text_units.h"

namespace {

// Word-number bits of a clause.
constexpr DWORD kCmntFlag = 0x00800000;       // the clause's word shows a comment
constexpr DWORD kAutoSubstFlag = 0x01000000;  // a user comment replaced the stem
constexpr DWORD kUnreadBits = 0x8F700000;     // words that are read only on a rule below

}  // namespace

int CCmntString::SearchAllCmntAt(short k, int oneClause) {
  CConvertEngine* ce = m_pEngine;
  CAnalysis* a = m_pAnalysis;
  if (ce == nullptr || a == nullptr || ce->WordInfo == nullptr || k < 0 || k >= ClauseCount())
    return 0;
  m_byCmntShown[k] = 0;
  HTBL2& w = ce->WordInfo[k];
  const int autoSubstitute = oneClause == 0 && (w.TangoNo & kCmntFlag) == 0;
  clearWordCmntStr(k);

  // Words that are not plain dictionary words carry comments only in
  // these cases.
  const DWORD t = w.TangoNo;
  if (t & kUnreadBits) {
    const bool read = ((t & 0x04000000) && (t & kCmntFlag)) ||
                      ((HinsiView(w.HinsiInfo).Attr() & hinbit::kPrefecture) && (t & 0x08000000)) ||
                      ((HinsiView(w.HinsiInfo).Attr2() & 0x08) && (t & 0x80000000));
    if (!read) return 0;
  }
  if ((w.HinsiInfo[10] & 0x82) == 0x82) return 0;

  Lookup walk;
  tagDICGET& lookup = walk.get;
  BYTE* condition = walk.condition;
  const BYTE* info = walk.info;
  a->SetDicgetForCmnt(k, &lookup, oneClause);
  BYTE kept[kWordInfoLen];
  std::memcpy(kept, condition, sizeof kept);

  int result = 0;
  for (int first = 1;; first = 0) {
    std::memcpy(condition, kept, sizeof kept);
    if (!(first ? a->GetFirst(&lookup, nullptr) : a->GetNext(&lookup, nullptr))) return 0;
    if (lookup.nResult == DICGET_NONE) return result;
    if ((info[10] & 0x82) == 0x82) return 0;
    if (!a->CmntTangoMatch(k, lookup, oneClause)) continue;
    // The comments of the word found, asked with its own part of speech.
    std::memcpy(condition, info, kWordInfoLen);
    const DWORD found = lookup.dwInfo;
    for (int firstCmnt = 1;; firstCmnt = 0) {
      tagCMNTGET record{};
      lookup.dwInfo = found;
      const int ok = firstCmnt ? a->GetCmntFirst(&lookup, &record, 0)
                               : a->GetCmntNext(&lookup, &record);
      if (!ok) return 0;
      if (lookup.nResult == DICGET_NONE) break;
      if (!bIsValidCmnt(record, ce, k)) continue;
      if (!SetCmntInfo(k, &record, autoSubstitute,
                       reinterpret_cast<const unsigned char (*)[20]>(w.HinsiInfo), &result))
        return result;
    }
    lookup.dwInfo = found;
  }
}

int CCmntString::SetCmntInfo(short k, const tagCMNTGET* record, int autoSubstitute,
                             const unsigned char (*info)[20], int* shown) {
  CConvertEngine* ce = m_pEngine;
  if (record == nullptr || shown == nullptr || ce == nullptr || ce->WordInfo == nullptr || k < 0 ||
      k >= ClauseCount())
    return 0;
  if (record->wRelatedCount > kCmntRelatedCount) {
    *shown = 0;
    return 0;
  }
  bool substitute = autoSubstitute && bIsAutoSubstCmnt(*record);
  if (substitute) {
    // A substitution the session would keep out of the candidates is not
    // made behind the user's back either.
    const WCHAR* s = record->apwzRelated[0];
    const short n = static_cast<short>(quibtext::UnitLength(s, kTextMax + 1));
    const BYTE* bytes = info != nullptr ? *info : nullptr;
    const DWORD current = m_pAnalysis != nullptr ? m_pAnalysis->m_dwWordInfo : 0;
    if ((ce->GetKouseiEnvDepCharMode() == 4 && ce->GetKouseiEnvDepCharKind() != 0 &&
         ce->ChkCharCode(s, current, bytes, 0)) ||
        ce->IsStopKohoByNonPrintStd(s, n, 0, bytes))
      substitute = false;
  }
  WCHAR text[kTextMax + 1];
  if (!substitute) {
    if (MakeCmntStr(*record, text, 0, m_bGuideLine) && addWordCmntStr(k, text)) {
      ce->WordInfo[k].TangoNo |= kCmntFlag;
      m_byCmntShown[k] = 1;
      *shown = 1;
    }
    return 1;
  }
  if (SetAutoSubstWord(k, record, text)) *shown = 1;
  return 0;
}

int CCmntString::SetAutoSubstWord(short k, const tagCMNTGET* record, WCHAR* text) {
  CConvertEngine* ce = m_pEngine;
  if (record == nullptr || text == nullptr || ce == nullptr || ce->WordInfo == nullptr)
    return 0;
  if (record->wRelatedCount < 1 || record->wRelatedCount > kCmntRelatedCount) return 0;
  const WCHAR* s = record->apwzRelated[0];
  const int len = quibtext::UnitLength(s, kTextMax + 1);
  if (len == 0 || len > kTextMax) return 0;
  WCHAR stem[kTextMax + 1];
  std::memcpy(stem, s, len * sizeof(WCHAR));
  stem[len] = 0;
  short units = static_cast<short>(len);
  if (ce->ZnhnHykMode != 0 && ce->ZnhnHykExtraflg[1] != 0 && m_pAnalysis != nullptr &&
      ce->IsExecBunsetuStr(stem, units, kAutoSubstFlag, k, nullptr) == 0 &&
      m_pAnalysis->zenHanUnityHyoki(stem, &units, 0)) {
    stem[units] = 0;
  } else {
    units = static_cast<short>(len);
    std::memcpy(stem, s, len * sizeof(WCHAR));
    stem[len] = 0;
  }
  if (units == 0 || !SubstituteGokanString(k, stem)) return 0;
  ce->WordInfo[k].TangoNo |= kCmntFlag | kAutoSubstFlag;
  m_byCmntShown[k] = 1;
  if (MakeCmntStr(*record, text, 1, 0)) setWordCmntStr(k, text);
  return 1;
}

int CCmntString::SubstituteGokanString(short k, const WCHAR* stem) {
  CConvertEngine* ce = m_pEngine;
  if (ce == nullptr || ce->WordInfo == nullptr || k < 0 || k >= ClauseCount()) return 0;
  const int c = quibtext::UnitLength(stem, kTextMax + 1);
  if (c == 0 || c > kTextMax) return 0;
  CBunsetu view(ce, ce->Manager);
  const short at = static_cast<short>(view.GetKakuteiCount() + k);
  const WCHAR* notation = view.GetMentionString(at);
  const int units = view.GetMentionLen(at) / 2;
  HTBL2& w = ce->WordInfo[k];
  const int f = std::min<int>(w.WordHyoLen / 2, units);
  if (notation == nullptr || units - f + c > kTextMax) return 0;
  // The new notation of the clause: the stem, then what followed the old
  // one. The view keeps the composition's offsets and lengths consistent
  // and refuses a composition past its 200 bytes.
  WCHAR replaced[kTextMax + 1];
  std::memcpy(replaced, stem, c * sizeof(WCHAR));
  std::memcpy(replaced + c, notation + f, (units - f) * sizeof(WCHAR));
  replaced[c + units - f] = 0;
  if (!view.ReplaceMentionString(at, replaced)) return 0;
  w.WordHyoLen = static_cast<BYTE>(2 * c);
  HinsiView(w.HinsiInfo).Attr2() &= static_cast<BYTE>(~0x20);
  w.HinsiInfo[4] |= 0x03;
  return 1;
}
