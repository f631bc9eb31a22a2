// A committed clause as the learners after a commit see it, made by a test:
// its reading, notation, typed romaji with the romaji offset of every code
// and of the end, input attributes and word information; and its
// description in a learning run.
#ifndef QUIB_TESTS_CE_NAKA_LEARN_CLAUSE_H
#define QUIB_TESTS_CE_NAKA_LEARN_CLAUSE_H

#include <algorithm>
#include <string>
#include <vector>

#include "ce/naka/gak_par.h"
#include "common/htbl.h"

namespace quibtest {

struct LearnClause {
  std::string yomi;
  std::u16string hyoki;
  std::string roma;
  std::vector<short> romaPos;
  std::vector<unsigned char> attr;
  HTBL2 word;
};

// Slot 0 (the clause being learned) has the romaji of its word, the other
// slots that of the whole clause.
inline void DescribeClause(tag_GAK_PAR& p, LearnClause& c, int slot) {
  p.Clear();
  p.pYomi = reinterpret_cast<const unsigned char*>(c.yomi.data());
  p.nYomiLen = static_cast<short>(c.yomi.size());
  p.pHyoki = c.hyoki.data();
  p.nHyokiLen = static_cast<short>(2 * c.hyoki.size());
  p.pWordInfo = &c.word;
  p.pRoma = reinterpret_cast<const unsigned char*>(c.roma.data());
  p.pRomaPos = c.romaPos.data();
  p.pYomiAttr = c.attr.data();
  p.pYomiAttr2 = c.attr.data();
  const size_t word = c.word.FuzoYomiLen <= c.yomi.size() ? c.yomi.size() - c.word.FuzoYomiLen : 0;
  p.nRomaLen = static_cast<short>(slot == 0 ? std::min(word, c.roma.size()) : c.roma.size());
}

}  // namespace quibtest

#endif  // QUIB_TESTS_CE_NAKA_LEARN_CLAUSE_H
