/*
 * Sorts a word's comment records by kind and decides whether each may be shown. The small
 * predicates look at the record alone, while bIsValidCmnt also asks the engine for the setting
 * that belongs to the kind. For a trademark it goes on to compare the record's substitutions with
 * the notation of the following clause. IsSameCommentExist stands apart from the records and
 * searches a line-feed separated text for an equal line. Nothing here keeps state or changes a
 * record.
 */
#include "ce/naka/cmnt_kind.h"

#include <cstring>

#include "ce/convert_engine.h"
#include "ce/naka/bunsetu.h"
#include "common/text_units.h"

namespace {

// A trademark whose substitution the next clause already spells out is not
// worth a comment: {substitution, notation the next clause begins with}.
struct SyouhyouException {
  const WCHAR* subst;
  const WCHAR* next;
};
constexpr SyouhyouException apwzSyouhyouException[] = {
    {u"コーラ飲料", u"飲料"},
};

// 1 when the trademark record names a substitution that the clause after
// `clause` already begins with.
int SyouhyouExceptionApplies(const tagCMNTGET& record, const CConvertEngine* engine, int clause) {
  if (clause < 0 || record.wKind != CMNT_SYOUHYOU || record.wRelatedCount == 0) return 0;
  // The view's constructor takes a non-const engine, hence the cast; the view is only queried
  // here.
  CBunsetu view(const_cast<CConvertEngine*>(engine), nullptr);
  if (clause + 1 >= view.GetCount()) return 0;
  // GetMentionString counts from the committed clauses on, whereas `clause` does not. With 3
  // committed clauses and clause 1, the next clause is number 5.
  const short next = static_cast<short>(view.GetKakuteiCount() + clause + 1);
  const WCHAR* notation = view.GetMentionString(next);
  if (notation == nullptr) return 0;
  // The composition's notation runs on behind the clause, so the test
  // may read into the clauses after it, never past the composition.
  const int used = engine->PreMentionLen + engine->CurMentionLen;
  // The lengths and the pointer difference are in bytes, the room in 16-bit units. With 40 bytes
  // used and the notation at byte 32, 4 units may be compared.
  const int room =
      (used - static_cast<int>(reinterpret_cast<const unsigned char*>(notation) - engine->MentionString)) / 2;
  // The count comes from the record, so it is capped at the size of apwzRelated.
  const int count =
      record.wRelatedCount < kCmntRelatedCount ? record.wRelatedCount : kCmntRelatedCount;
  for (int i = 0; i < count; ++i) {
    const WCHAR* s = record.apwzRelated[i];
    if (s == nullptr) continue;
    for (const SyouhyouException& e : apwzSyouhyouException) {
      const int n = quibtext::UnitLength(e.next);
      const size_t units = quibtext::UnitLength(s);
      // The substitution must match in full, but the notation only at its beginning, so a next
      // clause 飲料水 counts too. The room test has to come before the second memcmp.
      if (units == quibtext::UnitLength(e.subst) && std::memcmp(s, e.subst, units * sizeof(WCHAR)) == 0 &&
          n <= room && std::memcmp(notation, e.next, n * sizeof(WCHAR)) == 0)
        return 1;
    }
  }
  return 0;
}

}  // namespace

int bIsNormalCmnt(const tagCMNTGET& record) {
  return record.wKind == CMNT_SYOUHYOU || record.wKind == CMNT_USER1 || record.wKind == CMNT_USER2
             ? 1
             : 0;
}

int bIsKouseiDataCmnt(const tagCMNTGET& record) {
  switch (record.wKind) {
    case CMNT_KANA:
    case CMNT_KANA_PERMIT:
    case CMNT_KANA_HIST:
    case CMNT_GOYOU:
    case CMNT_GODOKU:
    case CMNT_GODOKU_AI:
    case CMNT_NAME_CHANGE:
    case CMNT_GOYOU_EX:
    case CMNT_CORRECT_TIP:
    case CMNT_HOWTO:
    case CMNT_DOUONGO:
    case CMNT_BROKEN:
      return 1;
    default:
      return 0;
  }
}

int bIsYoureiCmnt(const tagCMNTGET& record) {
  return record.wKind == CMNT_YOUREI_ID || record.wKind == CMNT_YOUREI_TEXT ||
                 record.wKind == CMNT_PRINT_STD
             ? 1
             : 0;
}

int bIsAutoSubstCmnt(const tagCMNTGET& record) {
  // The count is checked before the first substitution is read. A count above the array size
  // rejects the record instead of being cut down.
  return (record.wKind == CMNT_USER1 || record.wKind == CMNT_USER2) && record.dwMark != 0 &&
                 record.wRelatedCount >= 1 && record.wRelatedCount <= kCmntRelatedCount &&
                 record.apwzRelated[0] != nullptr
             ? 1
             : 0;
}

int bIsKatakanaGodokuCmnt(const tagCMNTGET& record) {
  if (record.wKind != CMNT_GODOKU) return 0;
  for (int i = 0; i < static_cast<int>(kCmntTextUnits) && record.wzCmnt[i] != 0; ++i) {
    // The range runs from small ァ to small ヶ. The long-vowel mark 0x30FC lies outside it and does
    // not count as a letter by itself.
    if (record.wzCmnt[i] >= 0x30A1 && record.wzCmnt[i] <= 0x30F6) return 1;
  }
  return 0;
}

int bIsValidCmnt(const tagCMNTGET& record, const CConvertEngine* engine, int clause) {
  const CConvertEngine* ce = engine;
  // Kinds without a case below stay on. With a null engine, each kind that depends on a setting is
  // off.
  int on = 1;
  switch (record.wKind) {
    case CMNT_KANA:
    case CMNT_KANA_PERMIT:
    case CMNT_KANA_HIST:
    case CMNT_GODOKU:
    case CMNT_GODOKU_AI:
      on = ce != nullptr && ce->GetKouseiKanaMode() != 0;
      break;
    case CMNT_SYOUHYOU:
      on = ce != nullptr && ce->GetKouseiSyouhyouMode() != 0 &&
           !SyouhyouExceptionApplies(record, ce, clause);
      break;
    case CMNT_GOYOU:
    case CMNT_GOYOU_EX:
      on = ce != nullptr && ce->GetKouseiGoyouMode() != 0;
      break;
    case CMNT_YOUREI_ID:
      on = ce != nullptr && ce->GetKouseiYoureiMode() != 0;
      break;
    case CMNT_YOUREI_TEXT:
      // No setting is asked here, because the example lines are the record's own substitutions and
      // without them there is nothing to show.
      on = record.wRelatedCount != 0;
      break;
    case CMNT_NAME_CHANGE:
      on = ce != nullptr && ce->GetKouseiNameChangeMode() != 0;
      break;
    case CMNT_CORRECT_TIP:
      on = ce != nullptr && ce->GetCorrectTipMode() != 0;
      break;
    case CMNT_HOWTO:
      on = ce != nullptr && ce->GetKouseiHowToMode() != 0;
      break;
    case CMNT_DOUONGO:
      on = ce != nullptr && ce->GetKouseiDouongoSitekiMode() != 0;
      break;
    case CMNT_PRINT_STD:
      // Only the value 1 switches this kind on, unlike the settings above, where anything but 0
      // does.
      on = ce != nullptr && ce->GetKouseiPrintStandardMode() == 1;
      break;
    case CMNT_BROKEN:
      on = ce != nullptr && ce->GetKouseiBrokenMode() == 1;
      break;
    case CMNT_USER1:
    case CMNT_USER2:
      on = ce != nullptr && ce->WordCommentMode != 0;
      break;
    default:
      break;  // 0 and 17 to 253 (132 a date keyword) are not switched
  }
  return on ? 1 : 0;
}

int IsSameCommentExist(const WCHAR* text, short length, const WCHAR* comments, short commentsLen) {
  if (text == nullptr || comments == nullptr || length < 0) return 0;
  int start = 0;
  // The loop runs one step past the last unit so that a final comment without a line feed is
  // compared too. For "AB", line feed, "C" (length 4), i = 2 closes "AB" and i = 4 closes "C". An
  // empty text equals an empty line, and so also matches an empty list.
  for (int i = 0; i <= commentsLen; ++i) {
    if (i < commentsLen && comments[i] != 0x000A) continue;
    if (i - start == length && std::memcmp(comments + start, text, sizeof(WCHAR) * length) == 0)
      return 1;
    start = i + 1;
  }
  return 0;
}
