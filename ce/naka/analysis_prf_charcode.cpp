// CAnalysis: the environment-dependent characters of a notation (those
// whose code the session's settings mark as platform-dependent): the plain
// test that the candidate builders use to drop such words, and the
// proof-reading comment 環境依存文字：… that names them.
#include <cstring>
#include <string>
#include <vector>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/bunsetu.h"
#include "ce/naka/prf_charcode.h"
#include "common/dic_request.h"
#include "common/text_units.h"

using quibtext::IsHighSurrogate;
using quibtext::IsLowSurrogate;

namespace {

constexpr char16_t wzEnvDependCodeMessage[] = u"環境依存文字";
constexpr char16_t kSeparator = u'：';
// The comment stops growing here; the caller's area holds 101 units.
constexpr size_t kCommentStop = 99;

}  // namespace

// Returns 1 only after writing a terminated comment to out; every return of 0 leaves out
// untouched. The comment is the message alone or, for a notation of more than one character, the
// message, the separator and the flagged characters in order of appearance.
int PrfGetCharCodeComment(const CConvertEngine& ce, const WCHAR* text, int length, const BYTE* info,
                          DWORD dictionaryFlags, DWORD sourceFlags, WCHAR* out) {
  if (text == nullptr || out == nullptr || length <= 0) return 0;
  static const BYTE kNoInfo[20] = {};
  if (info == nullptr) info = kNoInfo;
  if (ce.GetKouseiEnvDepCharModeUser() == 0) {
    // The user's own words are left alone unless the user asked for them.
    if ((dictionaryFlags & 0x88000000) == 0 && (dictionaryFlags & 0x66000000) != 0) return 0;
    if ((sourceFlags & 0x2) && !(sourceFlags & 0x1)) return 0;
    if (info[7] & 0x1F) return 0;
  }
  // The attribute call takes its length as a short, so a longer notation is examined only up to
  // 32767 units.
  if (length > 0x7FFF) length = 0x7FFF;
  std::vector<WORD> attrs(static_cast<size_t>(length));
  const int summary = ce.GetUCSStringAttribute(1, text, static_cast<short>(length), attrs.data());
  // None of the top three summary bits set means no character needs the closer look below.
  if ((summary & 0xE000) == 0) return 0;
  std::u16string comment;
  for (int i = 0; i < length; ++i) {
    const int width =
        IsHighSurrogate(text[i]) && i + 1 < length && IsLowSurrogate(text[i + 1]) ? 2 : 1;
    if (ce.isNonStandardCode(text[i], attrs[i])) {
      if (comment.empty()) comment = wzEnvDependCodeMessage;
      // Tested before a character is added: at most 98 units plus a surrogate pair make 100, which
      // with the terminator fills the 101 units.
      if (comment.size() >= kCommentStop) break;
      // A notation that is one single character, be it one unit or a pair, gets the bare message,
      // as there is nothing to tell apart.
      if (length > width) {
        bool seen = false;
        for (int j = 0; j + width <= i && !seen; ++j) {
          seen = std::memcmp(text + j, text + i, width * sizeof(WCHAR)) == 0;
        }
        // A length still equal to the message's means no character has been named yet, so the
        // separator goes in first.
        if (comment.size() == std::char_traits<char16_t>::length(wzEnvDependCodeMessage)) {
          comment += kSeparator;
          comment.append(reinterpret_cast<const char16_t*>(text + i), width);
        } else if (!seen) {
          comment.append(reinterpret_cast<const char16_t*>(text + i), width);
        }
      }
    }
    // Steps over the low half of a pair so that it is not tested as a character of its own.
    i += width - 1;
  }
  if (comment.empty()) return 0;
  std::memcpy(out, comment.c_str(), (comment.size() + 1) * sizeof(WCHAR));
  return 1;
}

// Without a lookup the analysis's own current word is tested; with one, the dictionary entry it
// holds.
int CAnalysis::ChkCharCode(const tagDICGET* lookup) {
  const CConvertEngine* ce = m_pEngine;
  if (ce == nullptr) return 0;
  if (lookup == nullptr) return ce->ChkCharCode(m_wzHyoki, m_dwWordInfo, m_byWordInfo, 0);
  if (lookup->pwzHyoki == nullptr) return 0;
  // The engine reads the notation to its terminator.
  std::u16string notation(reinterpret_cast<const char16_t*>(lookup->pwzHyoki),
                          lookup->nHyokiLen < 0x7FFF ? lookup->nHyokiLen : 0x7FFF);
  return ce->ChkCharCode(reinterpret_cast<const WCHAR*>(notation.c_str()), lookup->dwInfo,
                         lookup->pWordInfo, 0);
}

// Returns 1 whether or not a comment was attached, so the result does not tell if anything was
// found.
int CAnalysis::PrfChkCharCode(const CBunsetu& clause) {
  const CConvertEngine* ce = m_pEngine;
  const HTBL2* w = clause.GetWordInfo();
  const WCHAR* notation = clause.GetMentionString();
  if (ce == nullptr || w == nullptr || notation == nullptr) return 1;
  // Lengths are in bytes, hence the halving. Only the word's stem is examined, cut to the clause
  // when the word is recorded as longer.
  int stem = w->WordHyoLen / 2;
  if (stem > clause.GetMentionLen() / 2) stem = clause.GetMentionLen() / 2;
  WCHAR comment[101] = {};
  const DWORD flags = CConvertEngine::GetKohoInfo(w->TangoNo, w->HinsiInfo, 0);
  if (PrfGetCharCodeComment(*ce, notation, stem, w->HinsiInfo, flags, 0, comment))
    PrfSetResult(clause, clause.GetCurrentPos(), 0, comment);
  return 1;
}
