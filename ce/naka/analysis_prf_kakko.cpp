// CAnalysis: bracket alignment. When the user picks a notation for a
// clause that is one bracket, the partner bracket clause takes the matching
// bracket; the analyser keeps one backup of what the partner had, so that a
// later pick that breaks the pair gives it back.
#include <algorithm>
#include <cstring>

#include "ce/convert_engine.h"
#include "ce/naka/analysis.h"
#include "ce/naka/bunsetu.h"
#include "ce/naka/kakko_hyoki.h"

namespace {

bool InList(const char16_t* list, WCHAR c) {
  for (int k = 0; list[k] != 0; ++k) {
    if (list[k] == c) return true;
  }
  return false;
}

// The reading of clause i without its ancillary part.
short StemYomiLen(const CBunsetu& view, short i) {
  const HTBL2* w = view.GetWordInfo(i);
  const short n = view.GetKanaLen(i);
  return w == nullptr ? 0 : static_cast<short>(n - w->FuzoYomiLen);
}

}  // namespace

int CAnalysis::AlignKakko(CBunsetu& view, short limit) {
  const short pos = view.GetCurrentPos();
  const unsigned char* yomi = view.GetKanaString(pos);
  if (yomi == nullptr || !IsKakkoYomi(yomi, StemYomiLen(view, pos))) return 0;
  const unsigned char a = yomi[0];
  const bool opens = IsOpenKakko(a) != 0;

  // The partner: the matching bracket clause at the same depth, skipping
  // clauses typed as they stand and bracket clauses of other kinds.
  short partner = -1;
  int depth = 1;
  const short step = opens ? 1 : -1;
  for (short i = static_cast<short>(pos + step); opens ? i < view.GetTotal() : i >= limit;
       i = static_cast<short>(i + step)) {
    const unsigned char* attr = view.GetKanaAttribute(i);
    const unsigned char* y = view.GetKanaString(i);
    if (y == nullptr || (attr != nullptr && (attr[0] & 0x10))) continue;
    if (!IsKakkoYomi(y, StemYomiLen(view, i))) continue;
    if (y[0] == a) {
      ++depth;
    } else if (opens ? IsMatchKakko(a, y[0]) : IsMatchKakko(y[0], a)) {
      --depth;
    }
    if (depth == 0) {
      partner = i;
      break;
    }
  }
  if (partner < 0 || partner < limit || !view.IsReplacable(partner)) return 0;

  HTBL2* own = view.GetWordInfo(pos);
  HTBL2* other = view.GetWordInfo(partner);
  const WCHAR* ownText = view.GetMentionString(pos);
  const WCHAR* otherText = view.GetMentionString(partner);
  if (own == nullptr || other == nullptr || ownText == nullptr || otherText == nullptr) return 0;
  const int otherUnits = view.GetMentionLen(partner) / 2;
  const int otherStem = std::min<int>(other->WordHyoLen / 2, otherUnits);
  const WCHAR match = own->WordHyoLen == 2 ? GetMatchKakkoHyoki(ownText[0]) : 0;
  const bool pair = other->WordHyoLen == 2 && otherUnits >= 1 &&
                    InList(opens ? kCloseKakkoHyoki : kOpenKakkoHyoki, otherText[0]) && match != 0;

  WCHAR text[CTmpBunsetu::kHyokiMax + 1] = {};
  if (pair) {
    if (m_nAlignKakkoLen == 0) {
      std::memset(m_wzAlignKakkoHyoki, 0, sizeof m_wzAlignKakkoHyoki);
      std::memcpy(m_wzAlignKakkoHyoki, otherText, otherStem * sizeof(WCHAR));
      m_nAlignKakkoLen = static_cast<SHORT>(other->WordHyoLen);
      m_AlignKakkoHtbl = *other;
    }
    const int rest = otherUnits - otherStem;
    if (1 + rest > CTmpBunsetu::kHyokiMax) return 0;
    text[0] = match;
    std::memcpy(text + 1, otherText + otherStem, rest * sizeof(WCHAR));
    if (!view.ReplaceMentionString(partner, text)) return 0;
    other = view.GetWordInfo(partner);
    if (other != nullptr) {
      other->WordHyoLen = 2;
      other->TangoNo = 0x08000000;
    }
    return 1;
  }
  if (m_nAlignKakkoLen != 0) {
    // The pair broke: the partner gets back what it had.
    const int backed = m_nAlignKakkoLen / 2;
    const int rest = otherUnits - otherStem;
    if (backed + rest > CTmpBunsetu::kHyokiMax) return 0;
    std::memcpy(text, m_wzAlignKakkoHyoki, backed * sizeof(WCHAR));
    std::memcpy(text + backed, otherText + otherStem, rest * sizeof(WCHAR));
    if (view.ReplaceMentionString(partner, text)) {
      other = view.GetWordInfo(partner);
      if (other != nullptr) *other = m_AlignKakkoHtbl;
    }
  }
  return 0;
}

short CAnalysis::PrfAlignKakko(short clause) {
  if (m_pEngine == nullptr) return 0;
  CBunsetu view(m_pEngine, m_pManager);
  view.SetCurrentPos(static_cast<short>(view.GetKakuteiCount() + clause));
  return static_cast<short>(AlignKakko(view, view.GetKakuteiCount()));
}

short CAnalysis::PrfAlignAllKakko(short count) {
  if (m_pEngine == nullptr) return 0;
  CBunsetu view(m_pEngine, m_pManager);
  const short first = view.GetKakuteiCount();
  short aligned = 0;
  for (short i = 0; i < first + count; ++i) {
    m_nAlignKakkoLen = 0;
    view.SetCurrentPos(i);
    if (AlignKakko(view, static_cast<short>(first + m_pEngine->PreBunsetuNum))) aligned = 1;
  }
  m_nAlignKakkoLen = 0;
  return aligned;
}
