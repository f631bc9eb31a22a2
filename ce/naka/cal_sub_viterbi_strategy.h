// ccc::CalSub_viterbiStrategy: the search strategy of the connection-cost
// calculator. An ancillary reading is split into known ancillary words in
// every way, each word expanded into its alternatives (classes and
// subsidiary words), and the cheapest analysis is found by a Viterbi pass
// over the lattice of alternatives.
#ifndef QUIB_CE_NAKA_CAL_SUB_VITERBI_STRATEGY_H
#define QUIB_CE_NAKA_CAL_SUB_VITERBI_STRATEGY_H

#include <exception>

#include "ce/naka/cal_strategy.h"

namespace ccc {

// Thrown when one ancillary part makes more alternatives than
// HUZOKUGO_CREATE_MAX_NUM; caught by the calculator, never outside it.
class HuzokugoMoreThanTheGreatestPatternException : public std::exception {};

class CalSub_viterbiStrategy : public CalStrategy {
 public:
  static constexpr short HUZOKUGO_CREATE_MAX_NUM = 1000;

  explicit CalSub_viterbiStrategy(const short* table);
  ~CalSub_viterbiStrategy() override;

  void huzokugo_analyzer(Column& column, const short* reading, int length, int depth) override;
  void tango_analyzer(Lattice& lattice, unsigned start, int& best, int& wordCostSum, Path* path,
                      std::vector<std::string>* lines) override;
  // One column per segment [id], its alternatives in table order. Throws
  // HuzokugoMoreThanTheGreatestPatternException past the limit.
  void supplement_analyzer(Lattice& columns, const std::vector<CostKey>& segments);

  // Alternatives made so far for the current ancillary part.
  int huzokugo_create_count = 0;

 private:
  void AddSegmentation(Column& column);

  // The ancillary words chosen so far in the current ancillary part. A
  // member rather than process-wide: the calculator's lock covers it.
  std::vector<CostKey> m_segments;
};

}  // namespace ccc

#endif  // QUIB_CE_NAKA_CAL_SUB_VITERBI_STRATEGY_H
