// The contextual word adjuster's context analyzers (which kanji of a counter
// family the neighbourhood calls for) and its replacers (what a reading is
// rewritten to).
#include <algorithm>
#include <utility>
#include <vector>

#include "ce/naka/contextual_word_adjuster.h"

namespace cwa {

// ---- ContextAnalyzer ---------------------------------------------------------------------------

ContextAnalyzer::ContextAnalyzer(int maxFollowing, int maxPreceding, int aging)
    : maxFollowingClauses(maxFollowing),
      maxPrecedingClauses(maxPreceding),
      blankAging(aging),
      clausesSinceBoundary(0) {}

ContextAnalyzer::~ContextAnalyzer() = default;

utf16_t ContextAnalyzer::getContext(const CBunmyakuAdaptor& view) const {
  // 1. The following clauses, up to the end of the first phrase that calls
  // for something.
  utf16_t f = 0;
  const std::vector<Clause*>& following = view.getFollowingClauses();
  for (int i = 0; i < static_cast<int>(following.size()) && i < maxFollowingClauses; ++i) {
    const Clause& c = *following[i];
    const utf16_t k = contextOf(c);
    if (f == 0) {
      if (k == 0) continue;
      f = k;
      if (c.isFollowedByPunctuation()) break;
    } else {
      if (k != 0 && k != f) return 0;
      if (c.isFollowedByPunctuation()) break;
    }
  }
  // 2. The preceding clauses; a phrase end after one of them, once a kanji
  // is known, stops the reading and leaves the history unread.
  utf16_t p = 0;
  bool readHistory = true;
  const std::vector<Clause*>& preceding = view.getPrecedingClauses();
  for (int i = 0; i < static_cast<int>(preceding.size()) && i < maxPrecedingClauses; ++i) {
    const Clause& c = *preceding[i];
    const utf16_t k = contextOf(c);
    if (p == 0) {
      p = k;
      continue;
    }
    if (c.isFollowedByPunctuation()) {
      readHistory = false;
      break;
    }
    if (k != 0 && k != p) return 0;
  }
  // 3. The history shares one window with the preceding clauses: a commit
  // counts only while fewer than maxPrecedingClauses clauses lie between.
  if (readHistory) {
    std::vector<std::pair<int, utf16_t>> history;
    for (const auto& [kanji, age] : confirmedContexts) history.emplace_back(age, kanji);
    std::sort(history.begin(), history.end());
    const int window = maxPrecedingClauses - static_cast<int>(preceding.size());
    for (const auto& [age, kanji] : history) {
      if (age > window) continue;
      if (p == 0) {
        p = kanji;
      } else if (kanji != p && age < clausesSinceBoundary) {
        return 0;  // a conflict within the target's own phrase
      }
    }
  }
  // 4. The decision.
  if (f == p || f == 0) return p;
  if (p == 0) return f;
  const Clause* t = view.getTargetClause();
  return t != nullptr && t->isFollowedByPunctuation() ? p : 0;
}

void ContextAnalyzer::notifyConfirmation(const Clause& cls) {
  for (auto it = confirmedContexts.begin(); it != confirmedContexts.end();) {
    if (++it->second > maxPrecedingClauses) {
      it = confirmedContexts.erase(it);
    } else {
      ++it;
    }
  }
  ++clausesSinceBoundary;
  const utf16_t k = contextOf(cls);
  if (k != 0) confirmedContexts[k] = 1;
  if (cls.isFollowedByPunctuation()) clausesSinceBoundary = 1;
}

void ContextAnalyzer::notifyBlank() {
  for (auto& entry : confirmedContexts) entry.second += blankAging;
  clausesSinceBoundary = 1;
}

void ContextAnalyzer::clear() {
  confirmedContexts.clear();
  clausesSinceBoundary = 0;
}

// ---- Replacer ----------------------------------------------------------------------------------

Replacer::Replacer(int id, const ContextAnalyzer* ca,
                   std::map<utf16_t, const ReplacementInformation*>& rim)
    : replacerId(id), isEnabled(true), contextAnalyzer(ca) {
  CWA_CHECK(ca);
  replacementInformationMap.swap(rim);
}

Replacer::~Replacer() = default;

bool Replacer::isReplaceableSurface(const utf16_t* s) const {
  if (!isEnabled) return false;
  for (const auto& entry : replacementInformationMap) {
    if (utf16strcmp(entry.second->surface, s) == 0) return true;
  }
  return false;
}

bool Replacer::doReplacement(const Clause* cls, const CBunmyakuAdaptor& view) const {
  CWA_CHECK(cls);
  if (!isEnabled) return false;
  const utf16_t k = contextAnalyzer->getContext(view);
  if (k == 0) return false;
  const auto it = replacementInformationMap.find(k);
  if (it == replacementInformationMap.end()) return false;
  const ReplacementInformation* ri = it->second;
  CWA_CHECK(ri);
  view.setClauseCwaStatus(cls, static_cast<uint8_t>(replacerId & 0xFF));
  // A clause fixed already keeps its notation, but records the replacer the
  // context chose, so that a later choice of the user still teaches it.
  if (view.isClauseFixed(*cls)) return false;
  if (view.replaceClauseWith(cls, *ri)) return true;
  view.setClauseCwaStatus(cls, CS_NOT_ADJUSTED);
  return false;
}

}  // namespace cwa
